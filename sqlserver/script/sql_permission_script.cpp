#include "sqlserver/script/sql_permission_script.h"

#include "core/base/errors.h"
#include "core/model/base_table.h"
#include "core/model/general_definition.h"
#include "schema/sqlserver/sqlserver_base.h"
#include "sqlserver/script/sql_object_support.h"

#include <memory>

using namespace SqlObjectText;

namespace {

QString ActionOf(const TSQLPermission* P) {
    return P->ActionName.isEmpty() ? P->ActionAsString() : P->ActionName;
}

} // namespace

bool TSQLSvrPermissionScript::PermissionsIgnored() const {
    const TBaseCompareOptions* C = CompareOpts(FOptions);
    return C && C->IgnorePermissions();
}

QString TSQLSvrPermissionScript::OnClause(const TSQLPermission* P, bool Stored) const {
    const auto* Obj = dynamic_cast<const TBaseObject*>(FScriptObject);
    // A permission of the database granted to the user or role itself names no securable.
    if (!Obj || Obj->ReadName() == P->User) return QString();
    QString Text = QStringLiteral(" ON ");
    if (!P->OwnerClass.isEmpty() && GenScriptAs > 2000) Text += P->OwnerClass + QStringLiteral("::");
    const bool NoOwner = Obj->ReadOwner().isEmpty() || !P->IncludeOwner;
    return Text + (Stored ? StoredObjectName(Obj, NoOwner) : ScriptObjectName(Obj, NoOwner));
}

bool TSQLSvrPermissionScript::Describe() {
    if (PermissionsIgnored() || GenScriptAs == 2006) return true;
    ClearAllScript();
    if (!FScriptObject || !PermissionList) return false;
    try {
        QStringList ObjectPerms;
        QStringList DatabasePerms;
        const int Count = PermissionList->Count();
        for (int I = 0; I < Count;) {
            const auto* P = dynamic_cast<const TSQLPermission*>(PermissionList->Items(I));
            ++I;
            if (!P) continue;
            QString Text = (P->ProtectType == 206 ? QStringLiteral("DENY ") : QStringLiteral("GRANT ")) + ActionOf(P);
            if (!P->Column.isEmpty()) {
                QStringList Columns = {QuoteName(P->Column)};
                if (HasColumns)
                    for (; I < Count; ++I) {
                        const auto* Next = dynamic_cast<const TSQLPermission*>(PermissionList->Items(I));
                        if (!Next || Next->Column.isEmpty() || Next->User != P->User || ActionOf(Next) != ActionOf(P) ||
                            Next->ProtectType != P->ProtectType)
                            break;
                        Columns << QuoteName(Next->Column);
                    }
                Text += QStringLiteral(" (") + Columns.join(QStringLiteral(", ")) + u')';
            }
            Text += OnClause(P, false) + QStringLiteral(" TO ") + QuoteName(P->User);
            if (P->ProtectType == 204) Text += QStringLiteral(" WITH GRANT OPTION");
            (P->DatabasePermission ? DatabasePerms : ObjectPerms) << Text;
        }
        if (ShowHints && Count > 0) {
            AddStr(QStringLiteral("-- Permissions"));
            DoShowPrint(QStringLiteral("Permissions"), false);
        }
        for (const QStringList* List : {&ObjectPerms, &DatabasePerms}) {
            for (const QString& Line : *List)
                TBaseScript::AddStr(Line, teNone);
            if (!List->isEmpty() && WithGO) AddGo(nullptr);
        }
    } catch (const EZelvoError& E) {
        LogSkipped("scripting a permission", E);
        return false;
    }
    return true;
}

bool TSQLSvrPermissionScript::DescribeDrop(TBasicObject* SchemaTargetObject) {
    ClearAllScript();
    if (PermissionsIgnored()) return true;
    const auto* P = dynamic_cast<const TSQLPermission*>(SchemaTargetObject);
    if (!P || !dynamic_cast<const TBaseObject*>(FScriptObject)) return false;
    try {
        QString Text;
        if (!P->Column.isEmpty()) Text += QStringLiteral(" (") + QuoteName(P->Column) + u')';
        Text += OnClause(P, true) + QStringLiteral(" TO ") + QuoteName(P->User);
        if (P->ProtectType == 204)
            AddStr(QStringLiteral("REVOKE GRANT OPTION FOR ") + ActionOf(P) + Text + QStringLiteral(" CASCADE "), teGO);
        AddStr(QStringLiteral("REVOKE ") + ActionOf(P) + Text, teGO);
    } catch (const EZelvoError& E) {
        LogSkipped("scripting a permission drop", E);
        return false;
    }
    return true;
}

// ---- the writer base's permission texts

namespace {

TBaseList* PermissionsOf(TBasicObject* Object) {
    if (auto* Def = dynamic_cast<TGeneralDefinition*>(Object)) return Def->Permissions();
    if (auto* Sub = dynamic_cast<TSQLBaseObject*>(Object)) return Sub->ReadPermissions();
    if (auto* Table = dynamic_cast<TBaseTable*>(Object)) return Table->Permissions();
    return nullptr;
}

std::unique_ptr<TSQLSvrPermissionScript> PermissionWriterFor(TSQLSvrScript& Origin, TBaseList* List) {
    auto Writer = std::make_unique<TSQLSvrPermissionScript>(Origin.ReadSchema(), Origin.ScriptMgr(), Origin.MapList(),
                                                            Origin.ReadScriptObject(), Origin.ReadTargetSchema());
    Writer->WriteOptions(Origin.Options());
    Writer->SetItems(&Origin);
    Writer->PermissionList = List;
    return Writer;
}

bool PermissionsIgnoredBy(const TOptions* Options) {
    const TBaseCompareOptions* C = CompareOpts(Options);
    return C && C->IgnorePermissions();
}

} // namespace

bool TSQLSvrScript::DescribePermissions() {
    if (PermissionsIgnoredBy(FOptions)) return true;
    TBaseList* List = PermissionsOf(FScriptObject);
    if (!List) return false;
    auto Writer = PermissionWriterFor(*this, List);
    const bool Done = Writer->Describe();
    AddAllStrs(Writer.get(), true, false);
    return Done;
}

bool TSQLSvrScript::DescribePermission(TPermission* Perm) {
    if (PermissionsIgnoredBy(FOptions) || !Perm) return true;
    TBaseList One(QStringLiteral("DP"), TSQLPermission::StaticClass());
    One.OwnsObjects = false;
    One.Add(Perm);
    auto Writer = PermissionWriterFor(*this, &One);
    const bool Done = Writer->Describe();
    AddAllStrs(Writer.get(), true, false);
    return Done;
}

bool TSQLSvrScript::DescribeDropPermission(TPermission* Perm) {
    if (PermissionsIgnoredBy(FOptions) || !Perm) return true;
    auto Writer = PermissionWriterFor(*this, nullptr);
    const bool Done = Writer->DescribeDrop(Perm);
    AddAllStrs(Writer.get(), true, false);
    return Done;
}
