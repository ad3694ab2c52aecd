// T-SQL stored procedures and their numbered variants (name;2, name;3).

#include "core/base/errors.h"
#include "sqlserver/load/sql2005_levels.h"
#include "sqlserver/load/sql2005_load.h"

#include "connect/load_support.h"
#include "core/options/options.h"
#include "platform/dac/db_query.h"
#include "schema/sqlserver/sqlserver_code.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "sqlserver/connect/sql_physical_connect.h"

#include <memory>

namespace {

std::unique_ptr<TSQLStoredProcedure> NewProcedure(TSQLServerVersion V) {
    switch (V) {
    case svAZ:
        return std::make_unique<TSQLStoredProcedure>();
    case svAZ12:
        return std::make_unique<TSQLAzureStoredProcedure>();
    case sv9:
    case sv10:
    case sv11:
        return std::make_unique<TSQL2005StoredProcedure>();
    default:
        return std::make_unique<TSQL2014StoredProcedure>();
    }
}

// Natively compiled modules: sv14 and later, not Azure.
bool HasNativeCompile(TSQLServerVersion V) {
    return V >= sv14;
}

} // namespace

bool TSQL2005Load::FetchProcedures() {
    Trace(3139);
    if (!PhysicalConnect) return false;
    if (PhysicalConnect->IsStopLoad(QStringLiteral("Stored Procedure"))) return true;
    TSQLSvrBaseSchema* S = SQLSchemaOf(*this);
    if (!S) return false;
    const TSQLServerVersion V = ServerVersion();
    const bool Native = HasNativeCompile(V);

    TSQLFamilyQuery F;
    F.AlertName = QStringLiteral("Procedures");
    F.ProgressText = QStringLiteral("Loading Procedures");
    F.Lines << QStringLiteral("Select p.object_id, p.name, s.name as owner,")
            << QStringLiteral("dp.name as principal, p.modify_date,")
            << QStringLiteral("ISNULL(sm.uses_quoted_identifier, ssm.uses_quoted_identifier) as quoted,")
            << QStringLiteral("ISNULL(sm.uses_ansi_nulls, ssm.uses_ansi_nulls) as ansi_nulls,")
            << QStringLiteral("ISNULL(sm.definition, ssm.definition) as definition,");
    AddShippedColumn(F.Lines, QStringLiteral("p"));
    if (Native) F.Lines << QStringLiteral(", sm.uses_native_compilation");
    // sys.objects when system objects are wanted, as it has always been read, though it looks the wrong way round.
    F.Lines << (LoadSystemDatabases() ? QStringLiteral("From sys.objects p WITH (NOLOCK)")
                                      : QStringLiteral("From sys.all_objects p WITH (NOLOCK)"))
            << QStringLiteral("Left Join sys.schemas s WITH (NOLOCK)") << QStringLiteral("On p.schema_id = s.schema_id")
            << QStringLiteral("Left Join sys.database_principals dp WITH (NOLOCK)")
            << QStringLiteral("On p.principal_id = dp.principal_id")
            << QStringLiteral("Left Join sys.sql_modules sm WITH (NOLOCK)")
            << QStringLiteral("On p.object_id = sm.object_id")
            << QStringLiteral("Left Join sys.system_sql_modules ssm WITH (NOLOCK)")
            << QStringLiteral("On p.object_id = ssm.object_id") << QStringLiteral("Where p.type = N'P'");
    F.Lines << SystemObjectClause(QStringLiteral("p"));
    F.FilterName = QStringLiteral("p.name");
    F.FilterOwner = QStringLiteral("s.name");
    F.FilterPrefix = QStringLiteral(" AND ");
    const TBaseTableOptions* TableOptions = LoadOptions ? LoadOptions->ReadTableOptions() : nullptr;
    // Procedures replication creates for its own use.
    if (TableOptions && TableOptions->IgnoreReplicationSettings())
        F.AfterFilter << QStringLiteral(" AND p.name NOT like 'sp_MScft%'")
                      << QStringLiteral(" AND p.name NOT like 'sp_MSsync%'");
    F.OrderBy = QStringLiteral("Order By p.object_id");

    bool Result = RunFamily(F, [&] {
        auto Procedure = NewProcedure(V);
        Procedure->ParentSchema = S;
        Procedure->HasExtDef = true;
        Procedure->ProcedureType = ptSQL;
        if (!ReadModuleHead(*Procedure, QStringLiteral("Name is Null in Stored Procedures ID %1"))) return;
        if (!ReadModuleDefinition(*Procedure, 7)) Procedure->Definition = QStringLiteral("-- Procedure is Encrypted");
        Procedure->SystemObject = ColBool(8);
        if (Native) Procedure->NativeCompile = ColBool(9);
        S->Procedures()->Add(Procedure.release());
    });
    if (CancelProcess(QStringLiteral("Procedures Loaded"), 1, 1)) Result = false;
    return Result;
}

bool TSQL2005Load::FetchNumberedProcedures() {
    Trace(3140);
    const TSQLServerVersion V = ServerVersion();
    if (IsAzureLevel(V)) return true;
    TSQLSvrBaseSchema* S = SQLSchemaOf(*this);
    if (!PhysicalConnect || !S) return false;
    // A server that refuses the catalog view has no numbered procedures to give.
    try {
        OpenQ({QStringLiteral("Select np.object_id, np.procedure_number, np.definition"),
               QStringLiteral("From sys.numbered_procedures np WITH (NOLOCK)"),
               QStringLiteral("Order By np.object_id, np.procedure_number")});
    } catch (const std::exception& E) {
        LogSkipped("reading the numbered procedures", E);
        CloseQ();
        return true;
    }
    bool Result = true;
    try {
        WalkByID(*S->Procedures(), QStringLiteral("Loading Numbered Procedures"), Result, [&](TBaseObject& Object) {
            auto* Procedure = dynamic_cast<TSQLStoredProcedure*>(&Object);
            if (!Procedure) return;
            Procedure->AddNumberedProcedure(ColInt(1), ColText(2));
            Procedure->ProcedureType = ptNumbered;
        });
    } catch (const std::exception& E) {
        AddAlert(ExceptionText(E), esBad, QStringLiteral("Numbered Procedures"));
        Result = false;
    }
    CloseQ();
    return Result;
}
