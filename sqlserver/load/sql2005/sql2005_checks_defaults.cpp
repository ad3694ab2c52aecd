// Default constraints, stand-alone defaults and rules with the columns bound to them, and check constraints.

#include "sqlserver/load/sql2005_levels.h"
#include "sqlserver/load/sql2005_load.h"

#include "core/options/options.h"
#include "platform/dac/db_query.h"
#include "schema/sqlserver/sqlserver_code.h"
#include "schema/sqlserver/sqlserver_column.h"
#include "schema/sqlserver/sqlserver_index.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "schema/sqlserver/sqlserver_table.h"
#include "sqlserver/connect/sql_physical_connect.h"

#include <functional>
#include <memory>

namespace {

// Leading and trailing blanks and control characters go, as the definition texts are compared trimmed.
QString TrimDefinition(const QString& Value) {
    // First and Last bound the part to keep, with Last one past its end. For "\r\n (0) " they end
    // at 3 and 6, which leaves "(0)". In a text of blanks only, First runs up to Last and the
    // result is empty. Unlike QString::trimmed, this also removes control characters such as NUL
    // but keeps a non-breaking space.
    qsizetype First = 0;
    qsizetype Last = Value.size();
    while (First < Last && Value.at(First) <= u' ')
        ++First;
    while (Last > First && Value.at(Last - 1) <= u' ')
        --Last;
    return Value.mid(First, Last - First);
}

// Looks for the server's column id, not the position in the list. The two differ once a column has
// been dropped: with ids 1 and 3 left, id 3 sits at index 1.
TSQLBaseColumn* ColumnAt(const TBaseTable& Table, int ColPos) {
    for (TPersistent* Item : *Table.Columns()) {
        auto* Col = dynamic_cast<TSQLBaseColumn*>(Item);
        if (Col && Col->ColPos == ColPos) return Col;
    }
    return nullptr;
}

// Every column of the schema's tables and, when asked, of its table types.
void ForEachColumn(TBaseSchema& Schema, bool WithTableTypes, const std::function<void(TSQLBaseColumn&)>& Visit) {
    // The lists are being iterated while Visit runs, so a visitor may change a column but must not
    // add or remove any.
    auto VisitTable = [&](const TBaseTable& Table) {
        for (TPersistent* Item : *Table.Columns())
            if (auto* Col = dynamic_cast<TSQLBaseColumn*>(Item)) Visit(*Col);
    };
    for (TPersistent* Item : *Schema.Tables())
        if (auto* Table = dynamic_cast<TBaseTable*>(Item)) VisitTable(*Table);
    if (!WithTableTypes) return;
    for (TPersistent* Item : *Schema.UDTs())
        if (auto* Type = dynamic_cast<TSQL2008UDT*>(Item)) VisitTable(*Type->ReadTable());
}

// Scans the list from the start, so the order of the objects does not matter. An unknown ID gives
// null, which callers have to check.
template <class T> T* FindByID(const TBaseList& List, int ID) {
    for (TPersistent* Item : List) {
        auto* Object = dynamic_cast<T*>(Item);
        if (Object && Object->ID == ID) return Object;
    }
    return nullptr;
}

// The stand-alone defaults or rules (objects of a type without a parent) with their text.
QStringList BoundObjectLines(const QString& Where) {
    // ReadBoundObjectRow reads these columns by position, so the two have to change together. The
    // condition comes last so that callers can append an AND filter and an Order by.
    return {QStringLiteral("Select obj.object_id, obj.name, s.name as owner,"),
            QStringLiteral("obj.modify_date, txt.definition"),
            QStringLiteral("From sys.objects obj WITH (NOLOCK)"),
            QStringLiteral("Left Join sys.schemas s WITH (NOLOCK)"),
            QStringLiteral("On obj.schema_id = s.schema_id"),
            QStringLiteral("Left Join sys.sql_modules txt WITH (NOLOCK)"),
            QStringLiteral("On obj.object_id = txt.object_id"),
            Where};
}

} // namespace

// Expects the query to be open on its first row. It returns how many objects were added, which
// FirstCount does not affect. Stopped is only ever set to true here, so the caller has to start it
// as false.
int TSQL2005Load::ReadBoundObjects(const QString& ProgressText, int FirstCount, TBaseList& Into,
                                   const std::function<std::unique_ptr<TSQLDefinition>()>& Make, bool& Stopped) {
    TDbQuery* Query = Q();
    int Taken = 0;
    for (int I = FirstCount; !Query->Eof(); ++I) {
        // Cancelling is offered on even counts only. Starting at 0 asks before the first row,
        // while starting at 1 asks first before the second row.
        if (I % 2 == 0 && CancelProcess(ProgressText, I, 1)) {
            Stopped = true;
            break;
        }
        // Make decides the concrete class, so that defaults and rules can share this loop. The
        // object belongs to the unique_ptr until the list takes it.
        std::unique_ptr<TSQLDefinition> Object = Make();
        ReadBoundObjectRow(*Object);
        Into.Add(Object.release());
        ++Taken;
        Query->Next();
    }
    return Taken;
}

void TSQL2005Load::ReadBoundObjectRow(TSQLDefinition& Object) {
    Object.ID = ColInt(0);
    // The fallback for a null is the object's present value, so whatever Make filled in survives,
    // with an alert.
    Object.WriteName(TextOr(1, Object.ReadName(), esBad, QStringLiteral("Name is Null in ")));
    Object.WriteOwner(TextOr(2, Object.ReadOwner(), esBad, QStringLiteral("Owner is Null in ")));
    Object.SystemObject = false;
    IfNotNullDateTime(3, Object.Modified);
    // The text comes through a left join to sys.sql_modules and can be null, for instance for an
    // encrypted module; that raises an alert but keeps the object.
    Object.Definition = TrimDefinition(TextOr(4, Object.Definition, esBad, QStringLiteral("Definition is Null in ")));
}

// Works in three passes: default constraints go straight to their columns, stand-alone defaults go
// into the schema's list, and columns bound to one of those then take its name. Tables, table
// types and their columns have to be loaded first. A missing connection or schema is a failure,
// whereas a stop requested for this kind of object returns true.
bool TSQL2005Load::FetchDefaults() {
    Trace(3128);
    if (!PhysicalConnect) return false;
    if (PhysicalConnect->IsStopLoad(QStringLiteral("Default"))) return true;
    TSQLSvrBaseSchema* SQLSchema = SQLSchemaOf(*this);
    if (!SQLSchema) return false;
    bool Result = true;
    // Goes into the alert to show how far the load got: 0 and 2 cover preparing and opening the
    // two queries, 1 and 3 reading their rows, and 4 binding the columns.
    int Stage = 0;
    TDbQuery* Query = Q();
    try {
        const TSQLServerVersion V = ServerVersion();
        const bool SystemObjects = LoadSystemDatabases();
        const TBaseTableOptions* TableOptions = LoadOptions ? LoadOptions->ReadTableOptions() : nullptr;
        const bool DropSystemNames = TableOptions && TableOptions->IgnoreSystemDefaultNames();
        // Joining the owners is needed only to tell table types from tables, so it is left out
        // when there are no table types to fill.
        const bool WithTypes = V >= svAZ && FTotalUTT >= 1;
        TBaseList* Tables = SQLSchema->Tables();
        TBaseList* UDTs = SQLSchema->UDTs();

        // Merge steps: the rows come by owner id, tables first, and both lists are in ascending id order.
        int TableCursor = 0;
        int TypeCursor = 0;
        auto FindTableByID = [&](int ID) -> TBaseTable* {
            Trace(3127);
            // A match leaves the cursor in place, because the next row may belong to the same
            // table. With tables 10 and 30 and rows for 10, 10, 20 and 30, the cursor stays on 10
            // twice, moves to 30 and returns null for 20, then matches 30. The cursor never goes
            // back, so rows out of order would lose their table.
            while (TableCursor < Tables->Count()) {
                auto* Table = Tables->Item<TBaseTable>(TableCursor);
                if (Table && Table->ID == ID) return Table;
                if (Table && ID < Table->ID) return nullptr;
                ++TableCursor;
            }
            return nullptr;
        };
        // The ids start again from low values when the table-type rows begin, hence a cursor of
        // its own. The comparison uses the ID of the type's inner table, as that is the object the
        // constraint names as its parent.
        auto FindTableTypeByID = [&](int ID) -> TBaseTable* {
            while (TypeCursor < UDTs->Count()) {
                auto* Type = UDTs->Item<TSQL2008UDT>(TypeCursor);
                if (Type && Type->UDTType == utTableType) {
                    TUDTTable* Table = Type->ReadTable();
                    if (Table->ID == ID) return Table;
                    if (ID < Table->ID) return nullptr;
                }
                ++TypeCursor;
            }
            return nullptr;
        };

        Query->Close();
        QStringList& SQL = Query->SQL();
        SQL.clear();
        // When types are not joined, objecttype is still selected as a constant 0. That keeps
        // is_system_named at position 6 in both forms and sends each row to the tables.
        SQL << QStringLiteral("Select obj.parent_object_id, obj.parent_column_id, obj.name,")
            << QStringLiteral("s.name as owner, obj.definition")
            << (WithTypes ? QStringLiteral(", Case When tbl.type in (N'U', N'S') Then 0 Else 1 End as objecttype")
                          : QStringLiteral(", 0 as objecttype"))
            << QStringLiteral(",obj.is_system_named")
            << QStringLiteral("From sys.default_constraints obj WITH (NOLOCK)")
            << QStringLiteral("Left Join sys.schemas s WITH (NOLOCK)")
            << QStringLiteral("On obj.schema_id = s.schema_id");
        // The objects view has to match the load: sys.all_objects also lists system objects, which
        // sys.objects leaves out. Both branches open a Where, so the conditions added below can
        // begin with AND.
        if (WithTypes)
            SQL << (SystemObjects ? QStringLiteral("Inner Join sys.all_objects tbl WITH (NOLOCK)")
                                  : QStringLiteral("Inner Join sys.objects tbl WITH (NOLOCK)"))
                << QStringLiteral("On obj.parent_object_id = tbl.object_id")
                << QStringLiteral("WHERE ((OBJECTPROPERTY(obj.parent_object_id, N'TableIsFake') = 0) Or (tbl.type = "
                                  "N'TT'))");
        else
            SQL << QStringLiteral("WHERE OBJECTPROPERTY(obj.parent_object_id, N'TableIsFake') = 0");
        // Built once and used again for the stand-alone defaults, which works because both queries
        // call the object obj and its schema s.
        const QString Filter = PhysicalConnect->GetObjFilterQuery(QStringLiteral("obj.name"), QStringLiteral("s.name"));
        if (!Filter.isEmpty()) SQL << QStringLiteral(" AND ") + Filter;
        // Shipped constraints are dropped unless system databases are loaded. In the joined form,
        // those of table types are kept whatever their flag says.
        if (!SystemObjects)
            SQL << (WithTypes
                        ? QStringLiteral("And CAST(Case When obj.is_ms_shipped = 1  And tbl.type != N'TT' Then 1 ")
                        : QStringLiteral("And CAST(Case When obj.is_ms_shipped = 1 Then 1 "))
                << QStringLiteral("Else 0 end AS bit) = 0");
        // Both cursors depend on this order: tables before types, and ascending owner ids within
        // each group.
        SQL << (WithTypes ? QStringLiteral("ORDER BY objecttype, obj.parent_object_id, obj.parent_column_id")
                          : QStringLiteral("ORDER BY obj.parent_object_id, obj.parent_column_id"));
        Query->Open();
        Stage = 1;
        for (int I = 0; !Query->Eof(); ++I) {
            if (I % 2 == 0 && CancelProcess(QStringLiteral("Loading Defaults"), I, 1)) {
                Result = false;
                break;
            }
            const int ParentID = ColInt(0);
            // Position 5 is objecttype: 0 looks among the tables, 1 among the table types.
            TBaseTable* Owner = FTotalUTT > 0 && ColInt(5) > 0 ? FindTableTypeByID(ParentID) : FindTableByID(ParentID);
            // A table or column the load left out.
            TSQLBaseColumn* Col = Owner ? ColumnAt(*Owner, ColInt(1)) : nullptr;
            if (Col) {
                auto* SQLCol = dynamic_cast<TSQLColumn*>(Col);
                if (SQLCol && (dynamic_cast<TSQL2005Column*>(Col) || dynamic_cast<TSQLAzureColumn*>(Col)))
                    SQLCol->DefaultNameIsSys = ColBool(6);
                // The name is turned off only when the server generated it and the options ignore
                // such names. DefaultNameIsSys must be set before this line. The name itself is
                // still stored below.
                Col->AllowDefaultName = !(SQLCol && SQLCol->DefaultNameIsSys && DropSystemNames);
                Col->WriteDefaultName(
                    TextOr(2, Col->ReadDefaultName(), esBad, QStringLiteral("Column.DefaultName is Null in ")));
                Col->WriteDefaultOwner(
                    TextOr(3, Col->ReadDefaultOwner(), esBad, QStringLiteral("Column.DefaultOwner is Null in ")));
                Col->DefaultValue =
                    TextOr(4, Col->DefaultValue, esBad, QStringLiteral("Column.DefaultValue is Null in "));
            }
            Query->Next();
        }

        Stage = 2;
        Query->Close();
        SQL.clear();
        // Default constraints have type D as well; they differ from stand-alone defaults by having
        // a parent object.
        SQL << BoundObjectLines(QStringLiteral("Where obj.type = N'D' And Not (obj.parent_object_id > 0)"));
        if (!Filter.isEmpty()) SQL << QStringLiteral(" AND ") + Filter;
        SQL << QStringLiteral("Order by obj.object_id");
        Query->Open();
        Stage = 3;
        bool Stopped = false;
        const int Taken = ReadBoundObjects(
            QStringLiteral("Loading Defaults"), 0, *SQLSchema->ReadDefaults(),
            [] { return std::make_unique<TSQLDefault>(); }, Stopped);
        // Result is only ever lowered, so a stop in the first pass still returns false even if
        // this one runs to its end.
        if (Stopped) Result = false;

        Stage = 4;
        Query->Close();
        // With no stand-alone default read there is nothing to bind, and the walk over all columns
        // is saved.
        if (Taken > 0) {
            const TBaseList& Defaults = *SQLSchema->ReadDefaults();
            ForEachColumn(*SQLSchema, true, [&](TSQLBaseColumn& Col) {
                // A name set by the constraint pass wins; only columns that have a DefaultID and
                // no name yet are looked up.
                if (Col.DefaultID <= 0 || !Col.ReadDefaultName().isEmpty()) return;
                if (const auto* Default = FindByID<TSQLDefault>(Defaults, Col.DefaultID)) {
                    Col.WriteDefaultName(Default->ReadName());
                    Col.WriteDefaultOwner(Default->ReadOwner());
                    // The value becomes a reference to the default, not its definition: owner dbo
                    // and name Zero give "[dbo].[Zero]".
                    Col.DefaultValue =
                        QStringLiteral("[") + Default->ReadOwner() + QStringLiteral("].[") + Default->ReadName() + u']';
                }
            });
        }
    } catch (const std::exception& E) {
        AddAlert(QStringLiteral("%1 :%2 %3")
                     .arg(ExceptionText(E))
                     .arg(Stage)
                     .arg(QString::number(PhysicalConnect->CommandTimeout())),
                 esBad, QStringLiteral("Defaults"));
        Result = false;
    }
    CloseQ();
    return Result;
}

// Reads the stand-alone rules and then names them in the columns bound to them. The query has no
// sort order and needs none, since FindByID searches the whole list for each column.
bool TSQL2005Load::FetchRules() {
    Trace(3129);
    if (!PhysicalConnect) return false;
    if (PhysicalConnect->IsStopLoad(QStringLiteral("Rule"))) return true;
    TSQLSvrBaseSchema* SQLSchema = SQLSchemaOf(*this);
    if (!SQLSchema) return false;
    bool Result = true;
    TDbQuery* Query = Q();
    try {
        Query->Close();
        QStringList& SQL = Query->SQL();
        SQL.clear();
        SQL << BoundObjectLines(QStringLiteral("WHERE obj.type = N'R' And Not (obj.parent_object_id > 0)"));
        const QString Filter = PhysicalConnect->GetObjFilterQuery(QStringLiteral("obj.name"), QStringLiteral("s.name"));
        if (!Filter.isEmpty()) SQL << QStringLiteral(" AND ") + Filter;
        Query->Open();
        bool Stopped = false;
        // Counting starts at 1 here, so the first row is read before cancelling is offered.
        ReadBoundObjects(
            QStringLiteral("Loading Rules"), 1, *SQLSchema->ReadRules(), [] { return std::make_unique<TSQLRule>(); },
            Stopped);
        if (Stopped) Result = false;
        Query->Close();
        // Also after a stop: the rules read so far name their columns.
        {
            const TBaseList& Rules = *SQLSchema->ReadRules();
            // Only table columns are visited, not those of table types. A rule gives its name and
            // owner to the column, while its definition stays with the rule in the list.
            ForEachColumn(*SQLSchema, false, [&](TSQLBaseColumn& Col) {
                if (Col.RuleID <= 0 || !Col.RuleName.isEmpty()) return;
                if (const auto* Rule = FindByID<TSQLRule>(Rules, Col.RuleID)) {
                    Col.RuleName = Rule->ReadName();
                    Col.RuleOwner = Rule->ReadOwner();
                }
            });
        }
    } catch (const std::exception& E) {
        AddAlert(ExceptionText(E), esBad, QStringLiteral("Rules"));
        Result = false;
    }
    CloseQ();
    return Result;
}

// Merges one sorted result with the schema's lists: it walks the tables, then the table types, and
// each takes its own rows as the query moves forward. Both lists have to be in ascending id order,
// because a row that has been passed is not seen again.
bool TSQL2005Load::FetchCheckConstraints() {
    Trace(3117);
    TSQLSvrBaseSchema* SQLSchema = SQLSchemaOf(*this);
    if (!PhysicalConnect || !SQLSchema) return false;
    bool Result = true;
    TDbQuery* Query = Q();
    try {
        const TSQLServerVersion V = ServerVersion();
        const bool WithTypes = Has2008Storage(V) && FTotalUTT >= 1;
        const TBaseTableOptions* TableOptions = LoadOptions ? LoadOptions->ReadTableOptions() : nullptr;
        Query->Close();
        QStringList& SQL = Query->SQL();
        SQL.clear();
        // TakeRows and ObjectType read these columns by position. The constant 0 that stands in
        // for objecttype keeps position 7 valid when no types are joined.
        SQL << QStringLiteral("Select cc.parent_object_id, cc.object_id, cc.name,")
            << QStringLiteral("cc.definition, cc.is_not_trusted, cc.is_disabled,")
            << QStringLiteral("cc.is_not_for_replication")
            << (WithTypes ? QStringLiteral(", Case When tbl.type in (N'U', N'S') Then 0 Else 1 End as objecttype")
                          : QStringLiteral(", 0 as objecttype"))
            << QStringLiteral("From sys.check_constraints cc WITH (NOLOCK)");
        if (WithTypes)
            SQL << (LoadSystemDatabases() ? QStringLiteral("Inner Join sys.all_objects tbl WITH (NOLOCK)")
                                          : QStringLiteral("Inner Join sys.objects tbl WITH (NOLOCK)"))
                << QStringLiteral("On cc.parent_object_id = tbl.object_id");
        // Constraints not meant for replication are left out by the server here, so NotReplicated
        // stays false for the rows that do arrive.
        if (TableOptions && TableOptions->IgnoreReplicationSettings())
            SQL << QStringLiteral("Where cc.is_not_for_replication <> 1");
        // Sorting by owner is what the merge needs; the name only fixes the order of the checks
        // within one table.
        SQL << (WithTypes ? QStringLiteral("Order By objecttype, cc.parent_object_id, cc.name")
                          : QStringLiteral("Order By cc.parent_object_id, cc.name"));
        Query->Open();

        auto ObjectType = [&] { return ColInt(7); };
        // Rows of one owner, in name order, into its check constraints.
        auto TakeRows = [&](TBaseTable& Table, bool TableTypeRows) {
            // A table's skip stops at the table-type rows, which follow in their own id order.
            while (!Query->Eof() && ColInt(0) < Table.ID && (TableTypeRows || ObjectType() <= 0))
                Query->Next();
            while (!Query->Eof() && ColInt(0) == Table.ID && (TableTypeRows || ObjectType() <= 0)) {
                auto Check = std::make_unique<TSQL2005Constraint>();
                Check->ConstraintName =
                    TextOr(2, Check->ConstraintName, esBad, QStringLiteral("ConstraintName is Null in "));
                Check->ConstraintType = ctCheck;
                Check->CheckClause = TextOr(3, Check->CheckClause, esBad, QStringLiteral("CheckClause is Null in "));
                Check->NotTrusted = BoolOr(4, false, esBad, QStringLiteral("NotTrusted is Null in "));
                Check->Disabled = BoolOr(5, false, esBad, QStringLiteral("Disabled is Null in "));
                Check->NotReplicated = BoolOr(6, false, esBad, QStringLiteral("NotReplicated is Null in "));
                Check->SetConstraintGroup(QString());
                // The check points back to its table without owning it, while the table's list
                // holds the check.
                Check->InTable = &Table;
                Table.CheckConstraints()->Add(Check.release());
                Query->Next();
            }
        };

        TBaseList* Tables = SQLSchema->Tables();
        const int TableCount = Tables->Count();
        for (int I = 0; I < TableCount; ++I) {
            if (I % 2 == 0 && CancelProcess(QStringLiteral("Loading Check Constraints"), I, 1)) {
                Result = false;
                break;
            }
            // The end has to be tested before ObjectType, which reads the current row.
            if (Query->Eof()) break;
            // Tables sort before types, so the first table-type row means that no table has checks
            // left.
            if (Has2008Storage(V) && ObjectType() > 0) break;
            if (auto* Table = Tables->Item<TBaseTable>(I)) TakeRows(*Table, false);
        }

        TBaseList* UDTs = SQLSchema->UDTs();
        // Checks of tables the load left out would otherwise hold the table types' checks back.
        if (Result && WithTypes)
            while (!Query->Eof() && ObjectType() <= 0)
                Query->Next();
        // Rows can be left over with no table type to receive them; they are then dropped when the
        // query closes.
        if (FTotalUTT > 0 && Has2008Storage(V) && !Query->Eof() && ObjectType() > 0 && UDTs->Count() > 0) {
            const int TypeCount = UDTs->Count();
            for (int I = 0; I < TypeCount; ++I) {
                if (I % 2 == 0 && CancelProcess(QStringLiteral("Loading Check Constraints"), I, 1)) {
                    Result = false;
                    break;
                }
                if (Query->Eof()) break;
                // Only table-type rows remain at this point, so TakeRows is told to leave out the
                // objecttype test and goes by owner id alone.
                if (auto* Type = UDTs->Item<TSQL2008UDT>(I)) TakeRows(*Type->ReadTable(), true);
            }
        }
    } catch (const std::exception& E) {
        AddAlert(ExceptionText(E), esBad, QStringLiteral("Check Constraints"));
        Result = false;
    }
    // Reached after an exception as well, so the shared query is closed on both paths.
    CloseQ();
    return Result;
}
