// Triggers of tables, views and the database, T-SQL and CLR, filed under their parents.

#include "sqlserver/load/sql2005_levels.h"
#include "sqlserver/load/sql2005_load.h"

#include "connect/load_support.h"
#include "core/options/compare_options.h"
#include "core/options/options.h"
#include "platform/dac/db_query.h"
#include "schema/sqlserver/sqlserver_code.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "sqlserver/connect/sql_physical_connect.h"

#include <memory>

namespace {

// Loads the T-SQL and the CLR triggers in two separate passes, building one object per trigger and
// filing it under its table, its view or the database. In both passes the query joins a trigger to
// its parent, the row code fills the object, ReadTriggerOwner picks the kind of parent, and
// FileTrigger either files the object or destroys it. Both queries sort by parent id and then
// trigger id, and the cursors live for a whole pass. The T-SQL pass chooses the trigger class by
// server version and gets one row per event; the CLR pass gets its events as three columns of a
// single row.
std::unique_ptr<TSQLTrigger> NewTrigger(TSQLServerVersion V) {
    if (V == svAZ) return std::make_unique<TSQLAZTrigger>();
    if (V == sv9 || V == sv10 || V == sv11) return std::make_unique<TSQL2005Trigger>();
    return std::make_unique<TSQL2014Trigger>();
}

// The cursor of the parent list a trigger is filed in.
struct TTriggerCursors {
    // The positions are separate because sorting by parent id mixes tables and views in one
    // result; with a shared position, a view's trigger would move the place reached among the
    // tables.
    int Table = 0;
    int View = 0;
    int Database = 0;
    // Hands out a reference, so a position moved while filing one trigger is still there for the
    // next trigger of the same kind. An owner that is neither table nor view uses the database
    // position.
    int& Of(TTriggerOwner Owner) {
        if (Owner == toTable) return Table;
        if (Owner == toView) return View;
        return Database;
    }
};

} // namespace

// Column N holds OBJECTPROPERTY(parent_id, 'IsTable'), which has three outcomes: 1 for a table, 0
// for another object, here a view, and null when the parent id names no object, as with a database
// trigger. The null has to be tested first, since a bool alone cannot tell the third case from the
// second.
TTriggerOwner TSQL2005Load::ReadTriggerOwner(int N) {
    if (Q()->Field(N).IsNull()) return toDB;
    return ColBool(N) ? toTable : toView;
}

// Takes the trigger by value, so on false it is destroyed on return and the caller must drop any
// raw pointer to it. On true the parent's list holds it and such a pointer stays usable.
bool TSQL2005Load::FileTrigger(std::unique_ptr<TSQLTrigger> Trigger, int& Cursor) {
    // MapTriggers takes the trigger only when it files it; a trigger of a parent that is not loaded goes.
    if (!MapTriggers(Trigger.get(), Cursor)) return false;
    // Gives up ownership only after MapTriggers has accepted the object; without this the
    // unique_ptr would delete a trigger that the schema still holds.
    Trigger.release();
    return true;
}

// Returns true when triggers are switched off, as nothing went wrong, and false on a missing
// connection or schema, a cancel or an error. Triggers filed before a cancel or an error stay in
// the schema.
bool TSQL2005Load::FetchTriggers() {
    Trace(3145);
    if (!PhysicalConnect) return false;
    if (PhysicalConnect->IsStopLoad(QStringLiteral("Trigger"))) return true;
    TSQLSvrBaseSchema* S = SQLSchemaOf(*this);
    if (!S) return false;
    const TSQLServerVersion V = ServerVersion();
    const bool SystemObjects = LoadSystemDatabases();
    // Both option sets may be null. Without table options, neither the replication nor the
    // shipped-trigger condition is added; without compare options, INSTEAD OF triggers are kept
    // and the firing order is not read.
    const TBaseTableOptions* TableOptions = LoadOptions ? LoadOptions->ReadTableOptions() : nullptr;
    const TBaseCompareOptions* CompareOptions = LoadOptions ? LoadOptions->ReadCompareOptions() : nullptr;
    const bool NoReplication = TableOptions && TableOptions->IgnoreReplicationSettings();
    const bool ReadOrder = CompareOptions && !CompareOptions->IgnoreDML_TriggerOrder();
    bool Result = true;
    try {
        QStringList SQL;
        // The row loop reads by position, so a column added or moved here shifts the numbers
        // below. The definition and its two flags come from sys.sql_modules first and from
        // sys.system_sql_modules when that has none.
        SQL << QStringLiteral("Select t.object_id, t.name, t.parent_id, t.modify_date,")
            << QStringLiteral("ISNULL(sm.uses_quoted_identifier, ssm.uses_quoted_identifier) as quoted,")
            << QStringLiteral("ISNULL(sm.uses_ansi_nulls, ssm.uses_ansi_nulls) as ansi_nulls,")
            << QStringLiteral("ISNULL(sm.definition, ssm.definition) as definition,")
            << QStringLiteral("CAST(OBJECTPROPERTY(t.parent_id, N'IsTable') as bit) as TableTrigger,");
        // Adds the shipped flag as column 8. The next piece starts with its own comma, so the
        // parent's schema becomes column 9 and its name column 10.
        AddShippedColumn(SQL, QStringLiteral("t"));
        SQL << QStringLiteral(", s.name as parent_owner, p.name as parent_name,")
            << QStringLiteral("t.parent_class, t.is_disabled, is_instead_of_trigger")
            << QStringLiteral(",te.is_first, te.is_last, te.event_group_type, te.event_group_type_desc, te.type_desc")
            << QStringLiteral("From sys.triggers t WITH (NOLOCK)")
            << QStringLiteral("Left Join sys.trigger_events te WITH (NOLOCK)")
            << QStringLiteral("On t.object_id = te.object_id")
            << QStringLiteral("Left Join sys.sql_modules sm WITH (NOLOCK)")
            << QStringLiteral("On t.object_id = sm.object_id")
            << QStringLiteral("Left Join sys.system_sql_modules ssm WITH (NOLOCK)")
            << QStringLiteral("On t.object_id = ssm.object_id")
            << (SystemObjects ? QStringLiteral("Left Join sys.all_objects p WITH (NOLOCK)")
                              : QStringLiteral("Left Join sys.objects p WITH (NOLOCK)"))
            << QStringLiteral("On t.parent_id = p.object_id") << QStringLiteral("Left Join sys.schemas s WITH (NOLOCK)")
            << QStringLiteral("On p.schema_id = s.schema_id") << QStringLiteral("Where t.type = N'TR'");
        const QString Filter = PhysicalConnect->GetObjFilterQuery(QStringLiteral("t.name"), QStringLiteral("s.name"));
        if (!Filter.isEmpty()) SQL << QStringLiteral(" AND ") + Filter;
        if (NoReplication) SQL << QStringLiteral(" AND t.name NOT like 'sp_MSsync%'");
        // While replication is compared, the shipped replication triggers of tables stay.
        if (!SystemObjects && dynamic_cast<const TCustomSQLSvrTableOptions*>(TableOptions))
            SQL << (NoReplication
                        ? QStringLiteral("And CAST(Case When t.is_ms_shipped = 1 Then 1")
                        : QStringLiteral("And CAST(Case When t.is_ms_shipped = 1 AND t.parent_class = 0 Then 1"))
                << QStringLiteral("Else 0 end AS bit) = 0");
        if (CompareOptions && CompareOptions->IgnoreINSTEAD_Triggers())
            SQL << QStringLiteral("And is_instead_of_trigger = 0");
        // The order also keeps the event rows of one trigger together. If they were scattered, the
        // comparison with LastID would take a later event row for a new trigger and file a second
        // object with the same id.
        SQL << QStringLiteral("Order By t.parent_id, t.object_id");
        TDbQuery* Query = OpenQ(SQL);

        TTriggerCursors Cursors;
        // One row per event: the rows after a trigger's first belong to it while the id stays.
        int LastID = -1;
        // Points at the trigger of the latest id without owning it, or is null when that trigger
        // was not filed.
        TSQLTrigger* Current = nullptr;
        // Adds the event of the current row to the trigger and clears nothing, so events add up
        // over the rows. A trigger for INSERT and UPDATE gives two rows: the first builds the
        // object and sets IsInsert, the second sets only IsUpdate. The event is null when the left
        // join finds none, and the event name of a DDL trigger matches none of the three flags.
        auto ReadEvent = [&] {
            if (!Current || Query->Field(18).IsNull()) return;
            const QString Event = ColText(18).toUpper();
            if (Event == QLatin1String("INSERT")) Current->IsInsert = true;
            if (Event == QLatin1String("UPDATE")) Current->IsUpdate = true;
            if (Event == QLatin1String("DELETE")) Current->IsDelete = true;
        };
        for (int N = 1; !Query->Eof(); Query->Next()) {
            // N counts triggers, not rows, because event rows skip the increment. The cancel check
            // runs while N is even, so about every second trigger offers a chance to stop.
            if (N % 2 == 0 && CancelProcess(QStringLiteral("Loading Triggers"), N, 1)) {
                Result = false;
                break;
            }
            const int ID = ColInt(0);
            // This also covers further rows of a trigger that was not filed: Current is null then,
            // ReadEvent does nothing, and the trigger is not built again.
            if (ID == LastID) {
                ReadEvent();
                continue;
            }
            ++N;
            auto Trigger = NewTrigger(V);
            Trigger->HasExtDef = true;
            Trigger->ID = ID;
            Trigger->WriteName(
                TextOr(1, Trigger->ReadName(), esBad, QStringLiteral("Name is Null in Trigger ID %1").arg(ID)));
            // A parent class of 0 marks a trigger of the database itself, which has no parent
            // schema or name and becomes a DDL trigger below.
            const bool HasParent = ColInt(11) != 0;
            // sys.triggers has no schema column, so the trigger takes the schema of its parent.
            if (HasParent && !Query->Field(9).IsNull()) Trigger->WriteOwner(ColText(9));
            IfNotNullDateTime(3, Trigger->Modified);
            IfNotNullBool(4, Trigger->Quoted);
            IfNotNullBool(5, Trigger->AnsiNulls);
            // The server's text as it stands: a trigger's name is not corrected.
            Trigger->Definition = ColText(6);
            // An empty definition is the sole sign of encryption used here. The flag must be set
            // before the placeholder text goes in, or the definition would no longer be empty.
            Trigger->Encrypted = Trigger->Definition.isEmpty();
            if (Trigger->Encrypted) Trigger->Definition = QStringLiteral("-- Trigger is encrypted");
            Trigger->ParentID = ColInt(2);
            Trigger->TriggerOwner = ReadTriggerOwner(7);
            Trigger->TriggerType = ttSQL;
            Trigger->SystemObject = ColBool(8);
            // The catalog stores the opposite, is_disabled, hence the negation.
            Trigger->Enabled = !ColBool(12);
            if (HasParent && !Query->Field(9).IsNull() && !Query->Field(10).IsNull()) {
                Trigger->OwnerOwner = ColText(9);
                Trigger->OwnerName = ColText(10);
            }
            if (!HasParent) Trigger->ObjectType = otDDLTrigger;
            Trigger->IsInsteadOf = ColBool(13);
            LastID = ID;
            Current = Trigger.get();
            if (ReadOrder) {
                Trigger->FIsFirst = ColBool(14);
                Trigger->FIsLast = ColBool(15);
                Trigger->FGroupType = ColInt(16);
                Trigger->FGroupTypeDesc = ColText(17);
            }
            // The first row's event counts whether or not the order is read.
            ReadEvent();
            // Copied out before the move: the order in which the arguments below are evaluated is
            // not fixed, so reading the owner through Trigger there could hit an emptied pointer.
            const TTriggerOwner Owner = Trigger->TriggerOwner;
            // A refused trigger is already destroyed here, so Current must not go on pointing at
            // it when the next event row arrives.
            if (!FileTrigger(std::move(Trigger), Cursors.Of(Owner))) Current = nullptr;
        }
    } catch (const std::exception& E) {
        AddAlert(ExceptionText(E), esBad, QStringLiteral("Triggers"));
        Result = false;
    }
    // Reached after a normal end, a cancel and a caught exception alike, so the query is closed in
    // all three cases.
    CloseQ();
    return Result;
}

// Describes the query in F and leaves running it to RunFamily, with the lambda filling one trigger
// from the current row. The start follows FetchTriggers: switched off counts as success, no
// connection or schema as failure.
bool TSQL2005Load::FetchCLRTriggers() {
    Trace(3146);
    if (!PhysicalConnect) return false;
    if (PhysicalConnect->IsStopLoad(QStringLiteral("Trigger"))) return true;
    if (!SQLSchemaOf(*this)) return false;

    TSQLFamilyQuery F;
    F.AlertName = QStringLiteral("CLR Triggers");
    F.ProgressText = QStringLiteral("Loading CLR Triggers");
    // The events are joined three times, once per event type, so a trigger for INSERT and DELETE
    // still gives one row, with columns 7 and 8 true and 9 false. The inner joins to the assembly
    // views drop a trigger that has no assembly row.
    F.Lines << QStringLiteral("Select t.object_id, t.name, t.parent_id, p.name as parent_name,")
            << QStringLiteral("s.name as owner, t.modify_date, t.is_instead_of_trigger,")
            << QStringLiteral("CAST(ISNULL(tei.object_id,0) AS bit) AS InsertTrigger,")
            << QStringLiteral("CAST(ISNULL(ted.object_id,0) AS bit) AS DeleteTrigger,")
            << QStringLiteral("CAST(ISNULL(teu.object_id,0) AS bit) AS UpdateTrigger,")
            << QStringLiteral("CAST(OBJECTPROPERTY(t.parent_id, N'IsTable') as bit) as TableTrigger,")
            << QStringLiteral("a.name as assembly, am.assembly_class, am.assembly_method,")
            << QStringLiteral("Case When am.execute_as_principal_id = -2 Then N'OWNER'")
            << QStringLiteral("When am.execute_as_principal_id Is Null Then N'CALLER'")
            << QStringLiteral("When am.execute_as_principal_id = p.schema_id Then N'SELF'")
            << QStringLiteral("Else edp.name End As execute_as,");
    AddShippedColumn(F.Lines, QStringLiteral("t"));
    F.Lines << QStringLiteral(", t.parent_class, t.is_disabled") << QStringLiteral("From sys.triggers t WITH (NOLOCK)")
            << QStringLiteral("Left Join sys.objects p WITH (NOLOCK)") << QStringLiteral("On t.parent_id = p.object_id")
            << QStringLiteral("Left Join sys.schemas s WITH (NOLOCK)") << QStringLiteral("On p.schema_id = s.schema_id")
            << QStringLiteral("Left Join sys.trigger_events tei WITH (NOLOCK)")
            << QStringLiteral("On t.object_id = tei.object_id And tei.type = 1")
            << QStringLiteral("Left Join sys.trigger_events ted WITH (NOLOCK)")
            << QStringLiteral("On t.object_id = ted.object_id And ted.type = 3")
            << QStringLiteral("Left Join sys.trigger_events teu WITH (NOLOCK)")
            << QStringLiteral("On t.object_id = teu.object_id And teu.type = 2")
            << QStringLiteral("Inner Join sys.assembly_modules am WITH (NOLOCK)")
            << QStringLiteral("On t.object_id = am.object_id")
            << QStringLiteral("Left Join sys.database_principals edp WITH (NOLOCK)")
            << QStringLiteral("On am.execute_as_principal_id = edp.principal_id")
            << QStringLiteral("Inner Join sys.assemblies a WITH (NOLOCK)")
            << QStringLiteral("On am.assembly_id = a.assembly_id") << QStringLiteral("Where t.type = N'TA'");
    F.FilterName = QStringLiteral("t.name");
    F.FilterOwner = QStringLiteral("s.name");
    // The query already has a Where for the trigger type, so a filter has to continue it with AND.
    F.FilterPrefix = QStringLiteral(" AND ");
    // Unlike the T-SQL pass, this looks at no table options: shipped triggers are left out
    // whenever system databases are not being loaded.
    if (!LoadSystemDatabases())
        F.AfterFilter << QStringLiteral("And CAST(Case When t.is_ms_shipped = 1 Then 1")
                      << QStringLiteral("Else 0 end AS bit) = 0");
    F.OrderBy = QStringLiteral("Order By t.parent_id, t.object_id");

    // Declared outside the lambda and captured by reference, so the positions last from row to
    // row.
    TTriggerCursors Cursors;
    return RunFamily(F, [&] {
        // CLR triggers use the base class at every server version.
        auto Trigger = std::make_unique<TSQLTrigger>();
        Trigger->ID = ColInt(0);
        Trigger->WriteName(
            TextOr(1, Trigger->ReadName(), esBad, QStringLiteral("Name is Null in Trigger ID %1").arg(Trigger->ID)));
        if (!Q()->Field(4).IsNull()) Trigger->WriteOwner(ColText(4));
        IfNotNullDateTime(5, Trigger->Modified);
        Trigger->ParentID = ColInt(2);
        Trigger->TriggerOwner = ReadTriggerOwner(10);
        Trigger->TriggerType = ttCLR;
        Trigger->SystemObject = ColBool(15);
        Trigger->Encrypted = false;
        Trigger->Enabled = !ColBool(17);
        // Column 10 is null for a trigger of the database, which therefore gets no parent name.
        if (!Q()->Field(3).IsNull() && !Q()->Field(4).IsNull() && !Q()->Field(10).IsNull()) {
            Trigger->OwnerOwner = ColText(4);
            Trigger->OwnerName = ColText(3);
        }
        Trigger->ExecuteAs =
            TextOr(14, Trigger->ExecuteAs, esBad, QStringLiteral("ExecuteAs is Null in %1").arg(Trigger->ReadName()));
        Trigger->IsInsteadOf = ColBool(6);
        Trigger->IsInsert = ColBool(7);
        Trigger->IsDelete = ColBool(8);
        Trigger->IsUpdate = ColBool(9);
        Trigger->Assembly = ColText(11);
        Trigger->AssemblyClass = ColText(12);
        Trigger->AssemblyMethod = ColText(13);
        // What a CLR trigger runs is named by assembly, class and method, so there is no T-SQL
        // text to keep.
        Trigger->Definition.clear();
        if (ColInt(16) == 0) Trigger->ObjectType = otDDLTrigger;
        const TTriggerOwner Owner = Trigger->TriggerOwner;
        // The result can be ignored because no later row refers back to this trigger.
        FileTrigger(std::move(Trigger), Cursors.Of(Owner));
    });
}
