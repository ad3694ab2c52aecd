/*
 * Implements Oracle users, roles, tablespaces, grants and comments. Users, roles and tablespaces
 * create their child lists when they are built and hold them until they are destroyed. Grants
 * start in a pending list, and AssignPermissions moves each match to the object it names, passing
 * on ownership. The TransStr and SetTableView overrides act when an object is copied from another
 * model, setting AbortCopy for what is not carried over. The placeholder password is shared by the
 * whole process and is read and written under one lock.
 */
#include "schema/oracle/oracle_security.h"

#include "core/model/server_kind.h"

#include "core/base/text_rules.h"
#include "core/model/base_table.h"
#include "schema/oracle/oracle_code.h"
#include "schema/oracle/oracle_keys.h"
#include "schema/oracle/oracle_table.h"

#include <QMutex>
#include <QMutexLocker>

namespace {

QMutex PasswordLock;
// Returns a reference to the shared text, so a caller must hold PasswordLock for as long as it
// uses it.
QString& PlaceholderPassword() {
    static QString Value = QStringLiteral("CHANGEME");
    return Value;
}

} // namespace

// The result is copied before the lock is released, so a later change does not alter the text a
// caller already has.
QString OraclePlaceholderPassword() {
    QMutexLocker Lock(&PasswordLock);
    return PlaceholderPassword();
}

void SetOraclePlaceholderPassword(const QString& Value) {
    QMutexLocker Lock(&PasswordLock);
    PlaceholderPassword() = Value;
}

// ---- users and roles

TOracleUser::TOracleUser()
    : FAssignedRoles(std::make_unique<TBaseList>(QStringLiteral("Assigned Roles"), TOracleAssignedRole::StaticClass())),
      FQuotas(std::make_unique<TBaseList>(QStringLiteral("Quotas"), TOracleQuota::StaticClass())) {}

TOracleUser::~TOracleUser() = default;

QString TOracleUser::NoCompareList() const {
    return TBaseDefinition::NoCompareList() + QStringLiteral(" Password, Definition, Permissions, ");
}

TOracleRole::TOracleRole()
    : FAssignedRoles(
          std::make_unique<TBaseList>(QStringLiteral("Assigned Roles"), TOracleAssignedRole::StaticClass())) {}

TOracleRole::~TOracleRole() = default;

QString TOracleRole::TransStr(const QString& Value, const QString& PropName, const TPersistent* ObjClass,
                              TDataMapList* AFuncMapList) {
    // Another server's roles are database roles with members, not Oracle's: none is carried over, as before an
    // Oracle schema kept roles in its files and compares.
    if (ObjClass && !dynamic_cast<const TOracleRole*>(ObjClass)) AbortCopy = true;
    // Runs even when AbortCopy has just been set, so the flag is what tells the copy to stop, not
    // the returned text.
    return TRole::TransStr(Value, PropName, ObjClass, AFuncMapList);
}

// ---- tablespaces

TOracleCatalog::TOracleCatalog()
    : FFiles(std::make_unique<TBaseList>(QStringLiteral("Catalog Files"), TOracleDatafile::StaticClass())) {}

TOracleCatalog::~TOracleCatalog() = default;

// ---- grants

int TOraclePermission::SortPermission(const TPersistent* Item1, const TPersistent* Item2) {
    const auto* A = As<TOraclePermission>(Item1);
    const auto* B = As<TOraclePermission>(Item2);
    if (!A || !B) return 0;
    // One arg call with all six texts fills the markers in a single pass, so a "%1" inside a name
    // stays as it is; chained calls would replace it. ProtectType is padded to two characters, 5
    // becoming " 5", to line up with 10.
    auto Key = [](const TOraclePermission* P) {
        return QStringLiteral("%1 %2 %3 %4 %5 %6")
            .arg(P->User, P->Grantor, P->ActionName, QString::asprintf("%2d", P->ProtectType), P->Column,
                 P->Hierarchy ? QStringLiteral("-1") : QStringLiteral("0"));
    };
    return LocaleCompareText(Key(A), Key(B));
}

int TOraclePermission::TempSortPermission(const TPersistent* Item1, const TPersistent* Item2) {
    const auto* A = As<TOraclePermission>(Item1);
    const auto* B = As<TOraclePermission>(Item2);
    if (!A || !B) return 0;
    // Name comes before owner here, so grants on objects of the same name stand together across
    // owners.
    return LocaleCompareText(A->Name + u' ' + A->Owner, B->Name + u' ' + B->Owner);
}

bool TOraclePermission::AssignPermissions(TBaseList* Item1, void* Item2, void* /*Item3*/) {
    // The void pointer must have been made from a TBaseList pointer, as the cast cannot check it.
    auto* Pending = static_cast<TBaseList*>(Item2);
    if (!Item1 || !Pending) return false;
    // Only the first item is tested: if it is no TBaseObject, the whole list is skipped and the
    // call still reports success.
    if (Item1->Count() == 0 || !As<TBaseObject>(Item1->Items(0))) return true;
    for (TPersistent* Item : *Item1) {
        auto* Obj = As<TBaseObject>(Item);
        if (!Obj) continue;
        const QString Key = Obj->DisplayName();
        // Each pass takes one grant and then searches from the start, since extracting changes the
        // list being walked. An object with three grants needs four passes, the last finding none.
        for (;;) {
            TOraclePermission* Grant = nullptr;
            for (TPersistent* P : *Pending)
                if (auto* G = As<TOraclePermission>(P); G && G->Owner + u'.' + G->Name == Key) {
                    Grant = G;
                    break;
                }
            if (!Grant) break;
            if (As<TBaseUser>(Obj)) Grant->Name.clear();
            TBaseList* Target = nullptr;
            if (auto* Table = As<TOracleTable>(Obj))
                Target = Table->Permissions();
            else if (auto* Sequence = As<TOracleSequence>(Obj))
                Target = Sequence->Permissions();
            else if (auto* Def = As<TGeneralDefinition>(Obj))
                Target = Def->Permissions();
            // The pending list gives the grant up; an object without a permission list frees it.
            Pending->Extract(Grant);
            // Either way the grant has left Pending by now; if it stayed there, the next pass
            // would find it again and the loop would not end.
            if (Target)
                Target->Add(Grant);
            else
                delete Grant;
        }
    }
    return true;
}

// ---- comments

void TOracleExtendedProperty::SetTableView(TPersistent* TableViewObject, TPersistent* OriginalObject) {
    TExtendedProperty::SetTableView(TableViewObject, OriginalObject);
    // Oracle's COMMENT statement has no form for constraints or indexes, so such comments from
    // another model are dropped.
    if (IsOtherModelClass(this, OriginalObject) &&
        (SameText(OwnerType, u"constraint") || SameText(OwnerType, u"index")))
        AbortCopy = true;
}

QString TOracleExtendedProperty::TransStr(const QString& Value, const QString& APropName, const TPersistent* ObjClass,
                                          TDataMapList* AFuncMapList) {
    QString R = TExtendedProperty::TransStr(Value, APropName, ObjClass, AFuncMapList);
    if (!IsOtherModelClass(this, ObjClass) || !SameText(APropName, u"propname")) return R;
    // Converted comments carry no name; their owner fields arrived before this one.
    if (SameText(OwnerType, u"column")) {
        OwnerName = QuoteOracleName(OwnerName);
        Parent = QuoteOracleName(Parent);
    } else {
        // Outside columns the owner is itself the parent: a comment with OwnerType "table" and
        // OwnerName EMP ends with Parent as the quoted EMP, ParentType "table" and no OwnerName.
        // Parent must be set before OwnerName is cleared.
        Parent = QuoteOracleName(OwnerName);
        OwnerName.clear();
        ParentType = OwnerType;
    }
    return QString();
}
