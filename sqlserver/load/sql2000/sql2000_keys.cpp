// The 7.0/2000 foreign keys and the object dependencies the server records.

#include "sqlserver/load/sql_load.h"

#include "core/base/errors.h"
#include "core/model/base_schema.h"
#include "core/model/base_table.h"
#include "core/model/column.h"
#include "core/model/constraint.h"
#include "core/model/permission.h"
#include "core/settings/base_connection.h"
#include "platform/dac/db_query.h"
#include "sqlserver/connect/sql_physical_connect.h"

namespace {

// Columns of the key query.
enum : int {
    KOwner,
    KReference,
    KKeyName,
    KFKey,
    KRKey,
    KKeyNo,
    KIndexName,
    KUpdate,
    KDelete,
    KNotTrusted,
    KNotRepl,
    KDisabled
};

// A key column named after the table's column with catalog id ColID; null when there is none.
std::unique_ptr<TConstraintCol> KeyColumn(TBaseTable* Table, int ColID, int KeyNo) {
    for (TPersistent* Item : *Table->Columns()) {
        auto* Col = dynamic_cast<TColumn*>(Item);
        if (!Col || Col->ColPos != ColID) continue;
        auto Key = std::make_unique<TConstraintCol>();
        Key->ColName = Col->ColName;
        Key->ColPos = KeyNo;
        return Key;
    }
    return nullptr;
}

} // namespace

bool TSQLLoad::FetchForeignKeys() {
    return RunFamilyFrame(1917, QString(), QStringLiteral("Foreign Key"), [this] {
        auto* S = dynamic_cast<TBaseSchema*>(Schema());
        TBaseList* Tables = S->Tables();
        if (Tables->Count() == 0) return true;
        QStringList Lines{
            QStringLiteral("Select owner.id as ownerid, reference.id as referenceid, foreignkey.name as KeyName,"),
            QStringLiteral(
                "sysforeignkeys.fkey, sysforeignkeys.rkey, sysforeignkeys.keyno, sysindexes.name as IndexName,"),
            QStringLiteral("ObjectProperty(sysforeignkeys.constid, 'CnstIsUpdateCascade') AS IsUpdateCascade,"),
            QStringLiteral("ObjectProperty(sysforeignkeys.constid, 'CnstIsDeleteCascade') AS IsDeleteCascade,"),
            QStringLiteral("ObjectProperty(sysforeignkeys.constid, 'CnstIsNotTrusted') as NotTrusted,"),
            QStringLiteral("ObjectProperty(sysforeignkeys.constid, 'CnstIsNotRepl') as NotReplicated,"),
            QStringLiteral("ObjectProperty(sysforeignkeys.constid, 'CnstIsDisabled') as Disabled"),
            QStringLiteral("From dbo.sysforeignkeys WITH (NOLOCK)"),
            QStringLiteral("Inner Join dbo.sysobjects as foreignkey WITH (NOLOCK)"),
            QStringLiteral("On sysforeignkeys.constid = foreignkey.id"),
            QStringLiteral("Inner Join dbo.sysobjects as owner WITH (NOLOCK)"),
            QStringLiteral("On sysforeignkeys.fkeyid = owner.id"),
            QStringLiteral("Inner Join dbo.sysobjects reference WITH (NOLOCK)"),
            QStringLiteral("On sysforeignkeys.rkeyid = reference.id"),
            QStringLiteral("Inner Join sysreferences WITH (NOLOCK)"),
            QStringLiteral("On sysforeignkeys.constid = sysreferences.constid"),
            QStringLiteral("Inner Join sysindexes WITH (NOLOCK)"),
            QStringLiteral("On sysreferences.rkeyid = sysindexes.id And sysreferences.rkeyindid = sysindexes.indid")};
        if (LoadSystemDatabases())
            Lines << QStringLiteral("Where OBJECTPROPERTY(owner.id, 'IsMSShipped') = 0")
                  << QStringLiteral("And OBJECTPROPERTY(owner.id, 'IsSystemTable') = 0")
                  << QStringLiteral("And OBJECTPROPERTY(owner.id, 'TableIsFake') = 0");
        else
            Lines << QStringLiteral("Where OBJECTPROPERTY(owner.id, 'TableIsFake') = 0");
        Lines << QStringLiteral("Order by owner.id, sysforeignkeys.constid, sysforeignkeys.keyno");
        TDbQuery* Query = OpenQ(Lines);
        const TBaseConnection* Settings = PhysicalConnect->ConnectInfo();
        const bool SchemaFiltered = Settings && !Settings->ReadSchemaToInclude().isEmpty();
        const auto IntOrMinus = [&](int N) { return Query->Field(N).IsNull() ? -1 : ColInt(N); };
        for (int I = 0; I < Tables->Count(); ++I) {
            if (I % 10 == 0 && CancelProcess(QStringLiteral("Loading Foreign Keys"), I, Tables->Count())) return false;
            if (Query->Eof()) break;
            auto* Table = Tables->Item<TBaseTable>(I);
            if (!Table) throw EZelvoError(QStringLiteral("The table list holds an object that is not a table"));
            const QString TableName = Table->ReadName();
            while (!Query->Eof() && ColInt(KOwner) < Table->ID)
                Query->Next();
            while (!Query->Eof() && IntOrMinus(KOwner) == Table->ID) {
                auto Key = std::make_unique<TForeignKey>();
                Key->KeyName = TextOr(KKeyName, QString(), esBad,
                                      QStringLiteral("Key Name for a ForeignKey is Null for Table %1").arg(TableName));
                const QString& Name = Key->KeyName;
                Key->FKTable = Table;
                Key->FKIndex =
                    TextOr(KIndexName, QString(), esBad,
                           QStringLiteral("Index for a ForeignKey %1 is Null for Table %2").arg(Name, TableName));
                Key->UpdateAction = ColInt(KUpdate) == 1 ? raCascade : raNone;
                Key->DeleteAction = ColInt(KDelete) == 1 ? raCascade : raNone;
                Key->NotTrusted = IntOr(KNotTrusted, -1, esBad,
                                        QStringLiteral("Not Trusted State for ForeignKey %1 is Null for Table %2")
                                            .arg(Name, TableName)) == 1;
                Key->NotReplicatedFK =
                    IntOr(KNotRepl, -1, esBad,
                          QStringLiteral("Not Replicated State for ForeignKey %1 is Null for Table %2")
                              .arg(Name, TableName)) == 1;
                Key->Disabled =
                    IntOr(
                        KDisabled, -1, esBad,
                        QStringLiteral("Disables State for ForeignKey %1 is Null for Table %2").arg(Name, TableName)) ==
                    1;
                Key->RefTableID = IntOr(
                    KReference, -1, esBad,
                    QStringLiteral("Reference Table ID for ForeignKey %1 is Null for Table %2").arg(Name, TableName));
                Key->RefTable = dynamic_cast<TBaseTable*>(ObjectWithID(Tables, IntOrMinus(KReference)));
                const auto SameKey = [&](int RefID) {
                    return !Query->Eof() && ColText(KKeyName) == Name && IntOrMinus(KReference) == RefID;
                };
                if (!Key->RefTable) {
                    if (SchemaFiltered)
                        AddAlert(QStringLiteral("Foreign Key Reference %1 has possibly been excluded due to Schema "
                                                "filter. This FK is ignored.")
                                     .arg(Name),
                                 esWarning, Name);
                    else
                        AddAlert(QStringLiteral("The reference table ID could not be located for the ") + Name +
                                     QStringLiteral(" foreign key"),
                                 esBad, QStringLiteral("Foreign Key"));
                    while (SameKey(Key->RefTableID))
                        Query->Next();
                    continue;
                }
                for (; SameKey(Key->RefTable->ID); Query->Next()) {
                    const int FKey =
                        IntOr(KFKey, -1, esBad, QStringLiteral("FK Column ID is Null for Table %1").arg(TableName));
                    const int FPos =
                        IntOr(KKeyNo, -1, esBad,
                              QStringLiteral("FK ColPos for ForeignKey is Null in Table %1").arg(TableName));
                    if (auto Col = KeyColumn(Table, FKey, FPos)) Key->Columns()->Add(Col.release());
                    const int RKey =
                        IntOr(KRKey, -1, esBad, QStringLiteral("FK Col ID is Null in Table %1").arg(TableName));
                    const int RPos =
                        IntOr(KKeyNo, -1, esBad,
                              QStringLiteral("FK ColPos in ForeignKey is Null in Table %1").arg(TableName));
                    if (auto Col = KeyColumn(Key->RefTable, RKey, RPos)) Key->References()->Add(Col.release());
                }
                Table->ForeignKeys()->Add(Key.release());
            }
        }
        return true;
    });
}

bool TSQLLoad::FetchDependencies() {
    return RunFamilyFrame(1915, QString(), QStringLiteral("SQL Server Dependency Load"), [this] {
        auto* S = dynamic_cast<TBaseSchema*>(Schema());
        QStringList Lines{
            QStringLiteral("Select Distinct sysobjects1.id, sysdepends.depid,"),
            QStringLiteral("Case When sysobjects1.xtype = 'V' Then 0 When sysobjects1.xtype in ('RF', 'P', 'X') Then 1 "
                           "When sysobjects1.xtype = 'TR' Then 2 Else 3 End as ViewType"),
            QStringLiteral("From dbo.sysdepends WITH (NOLOCK)"),
            QStringLiteral("Inner Join dbo.sysobjects as sysobjects1 WITH (NOLOCK) ON"),
            QStringLiteral("sysdepends.id = sysobjects1.id"),
            QStringLiteral("Where sysobjects1.xtype in ('V','P','TF', 'FN', 'IF','TR')")};
        if (LoadSystemDatabases()) Lines << QStringLiteral("And sysobjects1.status > -1");
        Lines << QStringLiteral("Order by ViewType, sysobjects1.id");
        TDbQuery* Query = OpenQ(Lines);
        const std::pair<TBaseList*, int> Kinds[] = {{S->Views(), 0}, {S->Procedures(), 1}, {S->Functions(), 3}};
        const int Total = S->Views()->Count() + S->Procedures()->Count() + S->Functions()->Count();
        const auto IntOrMinus = [&](int N) { return Query->Field(N).IsNull() ? -1 : ColInt(N); };
        int I = 0;
        for (const auto& [List, Kind] : Kinds) {
            for (TPersistent* Item : *List) {
                if (I % 10 == 0 && CancelProcess(QStringLiteral("Loading Dependencies"), I, Total - 1)) return true;
                ++I;
                if (Query->Eof()) return true;
                auto* Object = dynamic_cast<TBaseObject*>(Item);
                if (!Object) continue;
                const std::pair<int, int> At{Kind, Object->ID};
                // Rows of objects that were not loaded (triggers among them) are passed over.
                while (!Query->Eof() && std::pair{IntOrMinus(2), IntOrMinus(0)} < At)
                    Query->Next();
                for (; !Query->Eof() && std::pair{IntOrMinus(2), IntOrMinus(0)} == At; Query->Next()) {
                    const int Referenced = IntOrMinus(1);
                    // An object's reference to itself is no dependency.
                    if (Referenced == Object->ID) continue;
                    auto Pair = std::make_unique<TDependency>();
                    Pair->ReferencingID = Object->ID;
                    Pair->ReferencedID = Referenced;
                    S->DependencyList()->Add(Pair.release());
                }
            }
        }
        return true;
    });
}
