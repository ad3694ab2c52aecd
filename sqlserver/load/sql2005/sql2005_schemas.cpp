// Database schemas, which also give the loader and the dialect mapper their schema names, and sequences.

#include "core/base/errors.h"
#include "sqlserver/load/sql2005_load.h"

#include "core/options/options.h"
#include "schema/mapper/data_map_list.h"
#include "schema/sqlserver/sqlserver_code.h"
#include "schema/sqlserver/sqlserver_objects.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "sqlserver/connect/sql_physical_connect.h"

#include <memory>

bool TSQL2005Load::FetchSchemas() {
    Trace(3171);
    auto* S = dynamic_cast<TSQLSvrSchema*>(Schema());
    if (!S || !PhysicalConnect) return false;
    try {
        S->SchemasList = PhysicalConnect->ReadSchemaList();
    } catch (const std::exception& E) {
        // the list stays as it was
        LogSkipped("listing the schemas", E);
    }
    TSQLFamilyQuery F;
    F.FamilyName = QStringLiteral("Schema");
    F.AlertName = QStringLiteral("Schemas");
    F.ProgressText = QStringLiteral("Loading Schemas");
    F.Lines = {QStringLiteral("Select s.schema_id, s.name, dp.name as owner"),
               QStringLiteral("From sys.schemas s WITH (NOLOCK)"),
               QStringLiteral("Left Join sys.database_principals dp WITH (NOLOCK)"),
               QStringLiteral("On s.principal_id = dp.principal_id")};
    F.FilterName = QStringLiteral("s.name");
    F.FilterOwner = LoadSystemDatabases() ? QStringLiteral("dp.name") : QStringLiteral("s.name");
    F.OrderBy = QStringLiteral("Order By s.name");
    const auto* Compare =
        LoadOptions ? dynamic_cast<const TSQLSvrCompareOptions*>(LoadOptions->ReadCompareOptions()) : nullptr;
    const bool DboIsUser = Compare && !Compare->IgnoreDBO();
    return RunFamily(F, [&] {
        auto Item = std::make_unique<TDBSchema>();
        Item->ID = ColInt(0);
        Item->SchemaName = TextOr(1, Item->ReadName(), esBad,
                                  QStringLiteral("Schema Name is Null for Database Schema ID %1 ").arg(Item->ID));
        Item->WriteName(Item->SchemaName);
        Item->Principal = TextOr(2, Item->Principal, esIgnore, QString());
        const QString Lower = Item->SchemaName.toLower();
        FSchemaList << Lower;
        if (S->FuncMapList) S->FuncMapList->SchemaList() << Lower;
        Item->IsSystem = Item->ID < 5 || Item->ID > 16383;
        if (DboIsUser && Item->ID == 1) Item->IsSystem = false;
        S->ReadSchemas()->Add(Item.release());
    });
}

bool TSQL2005Load::FetchSequences() {
    auto* S = dynamic_cast<TSQLSvrSchema*>(Schema());
    if (!S) return false;
    TSQLFamilyQuery F;
    F.Code = 3167;
    F.FamilyName = QStringLiteral("Sequence");
    F.AlertName = QStringLiteral("Sequences");
    F.ProgressText = QStringLiteral("Loading Sequences");
    F.Total = 10;
    F.Lines = {
        QStringLiteral("SELECT s.object_id, s.name, ss.name as owner,"),
        QStringLiteral("s.modify_date, s.principal_id, s.schema_id, s.start_value, s.increment, s.minimum_value,"),
        QStringLiteral("s.maximum_value, s.is_cycling, s.is_cached, s.cache_size, s.precision, s.scale, "),
        QStringLiteral("s.current_value, s.is_exhausted, dp.name, tp.name, sstp.name"),
        QStringLiteral("FROM sys.sequences s WITH (NOLOCK)"),
        QStringLiteral("LEFT JOIN sys.schemas ss WITH (NOLOCK)"),
        QStringLiteral("  ON s.schema_id = ss.schema_id"),
        QStringLiteral("LEFT JOIN sys.database_principals dp WITH (NOLOCK)"),
        QStringLiteral("  ON s.principal_id = dp.principal_id"),
        QStringLiteral("LEFT JOIN sys.types tp WITH (NOLOCK)"),
        QStringLiteral("  ON s.user_type_id = tp.user_type_id"),
        QStringLiteral("LEFT JOIN sys.schemas sstp WITH (NOLOCK)"),
        QStringLiteral("  ON tp.schema_id = sstp.schema_id")};
    F.FilterName = QStringLiteral("s.name");
    F.FilterOwner = QStringLiteral("ss.name");
    F.OrderBy = QStringLiteral("Order By s.name");
    return RunFamily(F, [&] {
        auto Seq = std::make_unique<TSequence>();
        Seq->ID = ColInt(0);
        Seq->WriteName(TextOr(1, Seq->ReadName(), esBad, QStringLiteral("Name is Null Sequence ID %1").arg(Seq->ID)));
        const QString Name = Seq->ReadName();
        Seq->WriteOwner(TextOr(2, Name, esIgnore, QString()));
        Seq->Principal = TextOr(17, Seq->Principal, esIgnore, QString());
        Seq->Modified = DateTimeOr(3, Seq->Modified, esIgnore, QString());
        Read64(6, Seq->StartValue, QStringLiteral("StartValue is Null in Sequence %1").arg(Name));
        Read64(7, Seq->Increment, QStringLiteral("Increment is Null in Sequence %1").arg(Name));
        Read64(8, Seq->Minimum, QStringLiteral("Minimum is Null in Sequence %1").arg(Name));
        Read64(9, Seq->Maximum, QStringLiteral("Maximum is Null in Sequence %1").arg(Name));
        Seq->isCycling = ColBool(10);
        Seq->isCached = ColBool(11);
        Seq->CacheSize = IntOr(12, Seq->CacheSize, esIgnore, QString());
        Seq->SysType = ColText(18);
        Seq->UserType = ColText(19);
        Seq->Size = TextOr(13, QString(), esIgnore, QString()) + QStringLiteral(", ") +
                    TextOr(14, QString(), esIgnore, QString());
        Read64(15, Seq->CurrentValue, QStringLiteral("CurrentValue is Null in Sequence %1").arg(Name));
        Seq->IsExhausted =
            BoolOr(16, Seq->IsExhausted, esBad, QStringLiteral("IsExhausted is Null in Sequence %1").arg(Name));
        S->ReadSequences()->Add(Seq.release());
    });
}
