/*
 * Turns the dependency rows of the data dictionary into TDependency links between objects already
 * in the schema. LoadDependencies reads each row, drops system owners and self references, and
 * asks Find for both ends; Find picks the dictionary through ListOfType and looks up owner and
 * name. Both ends must be loaded, so this family has to run after those whose objects it links.
 */
#include "oracle/oracle_load.h"

#include "core/base/errors.h"
#include "core/model/base_list.h"
#include "core/model/permission.h"
#include "oracle/oracle_physical_connect.h"
#include "platform/dac/db_query.h"
#include "schema/oracle/oracle_keys.h"
#include "schema/oracle/oracle_schema.h"

namespace {

bool Is(const QString& Text, const char* Word) {
    return Text.compare(QLatin1String(Word), Qt::CaseInsensitive) == 0;
}

// The type words are compared exactly, as the dictionary spells them. A type without a list here,
// SYNONYM for one, gives null, and its dependencies are dropped.
TBaseList* ListOfType(const TOracleSchema* S, const QString& Type) {
    if (Type == u"TYPE") return S->UDTs();
    if (Type == u"PACKAGE") return S->Packages();
    if (Type == u"PACKAGE BODY") return S->PackageBodies();
    if (Type == u"TABLE") return S->Tables();
    if (Type == u"VIEW") return S->Views();
    if (Type == u"TRIGGER") return S->Triggers();
    if (Type == u"PROCEDURE") return S->Procedures();
    if (Type == u"FUNCTION") return S->Functions();
    if (Type == u"SEQUENCE") return S->Sequences();
    return nullptr;
}

TBaseObject* Find(const TOracleSchema* S, const QString& Owner, const QString& Name, const QString& Type) {
    TBaseList* List = ListOfType(S, Type);
    // The key is quoted the same way as when the objects were filed; any other spelling would find
    // nothing.
    return List ? dynamic_cast<TBaseObject*>(List->GetDict(QuoteOracleName(Owner) + u'.' + QuoteOracleName(Name)))
                : nullptr;
}

} // namespace

bool TOracleLoad::LoadDependencies() {
    try {
        TOracleSchema* S = OracleSchema();
        QStringList L{QStringLiteral("SELECT dep.owner, dep.name, dep.type, dep.REFERENCED_OWNER, dep.REFERENCED_NAME, "
                                     "dep.REFERENCED_TYPE, dep.DEPENDENCY_TYPE"),
                      QStringLiteral("FROM sys.all_dependencies dep")};
        const QString Users = ObjFilter(QString(), QStringLiteral("dep.owner"), QStringLiteral("WHERE "));
        if (!Users.isEmpty()) {
            L << Users;
            // A row is wanted when either end lies in the filtered schemas. The OR needs no
            // brackets because the query has no other condition.
            const QString Used = ObjFilter(QString(), QStringLiteral("dep.REFERENCED_OWNER"), QStringLiteral("OR "));
            if (!Used.isEmpty()) L << Used;
        }
        L << QStringLiteral("Order by dep.owner, dep.name, dep.type");
        TDbQuery& Q = OpenCatalog(L);
        const TOracleRead R{*this, Q};
        for (; !Q.Eof(); Q.Next()) {
            const QString Owner = R.Str(0);
            const QString Name = R.Str(1);
            const QString Type = R.Str(2);
            const QString RefOwner = R.Str(3);
            const QString RefName = R.Str(4);
            const QString RefType = R.Str(5);
            if (Is(Owner, "SYS") || Is(Owner, "PUBLIC") || Is(Owner, "XDB") || Is(Type, "UNDEFINED") ||
                Is(RefOwner, "PUBLIC") || Is(RefType, "UNDEFINED") || Is(RefOwner, "XDB") ||
                Is(RefType, "NON-EXISTENT") || Is(RefOwner, "SYS"))
                continue;
            // The type is not part of these names: the body and the head of package HR.PKG both
            // give "HR"."PKG", which is what the comparison below relies on.
            const QString Referencing = u'"' + Owner + QStringLiteral("\".\"") + Name + u'"';
            const QString Referenced = u'"' + RefOwner + QStringLiteral("\".\"") + RefName + u'"';
            // a package or type body on its own package or type head
            if (Referencing == Referenced) continue;
            TBaseObject* User = Find(S, Owner, Name, Type);
            TBaseObject* Used = Find(S, RefOwner, RefName, RefType);
            if (!User || !Used) continue;
            // Made only after all checks have passed, so no skipped row leaves an object behind.
            auto* D = new TDependency;
            D->ReferencingName = Referencing;
            D->ReferencedName = Referenced;
            D->ReferencingObject = User;
            D->ReferencingID = User->OraID();
            D->ReferencedObject = Used;
            D->ReferencedID = Used->OraID();
            D->DependencyID = D->ReferencedID;
            // Both objects take over the same identifiers the link carries, so that the link can
            // be matched to them by ID.
            User->ID = D->ReferencingID;
            Used->ID = D->ReferencedID;
            S->DependencyList()->Add(D);
        }
        return !CancelProcess(QStringLiteral("Loading Dependencies"), 100, 100);
    } catch (const std::exception& E) {
        return FamilyFailed(E, QStringLiteral("Load Deps"));
    }
}
