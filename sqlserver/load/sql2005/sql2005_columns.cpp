// Columns of the tables and table types already loaded: one query for the database, walked in step with the lists.

#include "sqlserver/load/sql2005/sql2005_columns.h"
#include "core/base/errors.h"

#include "sqlserver/load/sql2005_levels.h"
#include "sqlserver/load/sql2005_load.h"

#include "core/options/options.h"
#include "platform/dac/db_error.h"
#include "platform/dac/db_query.h"
#include "schema/sqlserver/sqlserver_code.h"
#include "schema/sqlserver/sqlserver_column.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "schema/sqlserver/sqlserver_table.h"
#include "sqlserver/connect/sql_physical_connect.h"

#include <algorithm>
#include <iterator>
#include <memory>

namespace {

// Loads the columns of tables and table types already in the schema with one main query, sorted so
// that its rows merge with those lists in a single forward pass. FetchColumns counts defaults and
// rules, composes the select from those counts and the server level, and has ReadColumnRow turn
// each matching row into a column object. The reader goes by position, so the select list and the
// reader must change together; default, rule and sparse columns that do not apply are selected as
// null to hold their places. Stage, shared by both methods, records the last step reached for the
// error alert.
std::unique_ptr<TSQLColumn> NewColumn(TSQLServerVersion V) {
    switch (V) {
    case sv9:
        return std::make_unique<TSQL2005Column>();
    case svAZ:
        return std::make_unique<TSQLAzureColumn>();
    case sv10:
    case sv11:
    case sv14:
        return std::make_unique<TSQL2008Column>();
    case svAZ12:
        return std::make_unique<TSQLAzure12Column>();
    // A level without a case of its own gets the 2016 class, so a new level needs a case here only
    // if it needs another class.
    default:
        return std::make_unique<TSQL2016Column>();
    }
}

// View columns keep the 2008 class from 2008 on and the Azure class on both Azure levels.
std::unique_ptr<TSQLColumn> NewViewColumn(TSQLServerVersion V) {
    if (V == sv9) return std::make_unique<TSQL2005Column>();
    if (IsAzureLevel(V)) return std::make_unique<TSQLAzureColumn>();
    return std::make_unique<TSQL2008Column>();
}

} // namespace

// Gives positions 0 to 16 of the row and ends in a comma, so the caller must add at least one more
// expression, and must join the aliases col and icol. The identity text is put together from seed
// and increment: seed 1 and increment 10 give "(1, 10)". It is null for other columns, and
// ReadColumnRow sets Identity by whether the text is empty.
QStringList SQLColumnSelectHead(const QString& ObjectAlias) {
    return {QStringLiteral("Select ") + ObjectAlias +
                QStringLiteral(".object_id, col.column_id, col.name as columnname,"),
            QStringLiteral("col.user_type_id as datatype,"),
            QStringLiteral("col.system_type_id as basetype, col.max_length, col.precision, col.scale,"),
            QStringLiteral("Case When (col.user_type_id = col.system_type_id) and (col.is_computed != 1) Then "
                           "col.collation_name Else Null End as collation,"),
            QStringLiteral("col.is_nullable, col.default_object_id as defaultid, col.rule_object_id as ruleid,"),
            QStringLiteral("Case col.is_identity"),
            QStringLiteral("When 1 Then '(' + Cast(icol.seed_value As varchar(30))  + ', ' + "
                           "Cast(icol.increment_value As varchar(30)) + ')' End As IdentityValue,"),
            QStringLiteral("COLUMNPROPERTY(col.object_id, col.name, N'IsIdNotForRepl') as NotForReplication,"),
            QStringLiteral("col.is_computed, col.is_rowguidcol AS GuidCol, col.is_ansi_padded,")};
}

// Returns false on cancel, on a missing connection or schema, and on a caught exception. Columns
// attached before a cancel or failure stay on their tables, so a false result can leave the schema
// partly filled.
bool TSQL2005Load::FetchColumns() {
    Trace(3116);
    // The step a failure is reported with.
    int Stage = 0;
    if (CancelProcess(QStringLiteral("Loading Columns"), 1, 1)) return false;
    TSQLSvrBaseSchema* S = SQLSchemaOf(*this);
    if (!PhysicalConnect || !S) return false;
    bool Result = true;
    try {
        const TSQLServerVersion V = ServerVersion();
        const bool SystemObjects = LoadSystemDatabases();
        const TBaseTableOptions* TableOptions = LoadOptions ? LoadOptions->ReadTableOptions() : nullptr;
        TDbQuery* Query = Q();
        int BoundDefaults = 0;
        int DefaultConstraints = 0;
        int BoundRules = 0;
        // Borrows the same query object that later runs the main select, so it closes it before
        // changing the text and again after reading the number. No row counts as 0.
        auto Count = [&](const QString& Statement) {
            Query->Close();
            Query->SQL().clear();
            Query->SQL() << Statement;
            Query->Open();
            const int N = Query->Eof() ? 0 : ColInt(0);
            Query->Close();
            return N;
        };
        // The counts keep the default and rule joins out of the query when there is nothing to join.
        try {
            // A type D object without a parent is a standalone default that can be bound to
            // columns; a default constraint has its table as parent. Constraints are counted
            // separately only when no standalone default exists, because the sys.objects join used
            // otherwise finds both kinds.
            BoundDefaults = Count(QStringLiteral("Select Count(*) From sys.objects obj WITH (NOLOCK) Where obj.type = "
                                                 "N'D' And Not (obj.parent_object_id > 0)"));
            Stage = 1;
            if (BoundDefaults == 0) {
                Stage = 2;
                DefaultConstraints =
                    Count(QStringLiteral("Select Count(*) From sys.default_constraints WITH (NOLOCK)"));
            }
            Stage = 3;
            BoundRules = Count(QStringLiteral("Select Count(*) From sys.objects obj WITH (NOLOCK) Where obj.type = "
                                              "N'R' And Not (obj.parent_object_id > 0)"));
            Stage = 4;
        } catch (const std::exception& E) {
            // A failed count does not stop the load: counts not yet taken stay 0, and the main
            // query leaves out the joins that depend on them.
            LogSkipped("counting the bound defaults and rules", E);
            Stage = 5;
            Query->Close();
        }
        Stage = 6;

        QStringList& SQL = Query->SQL();
        SQL.clear();
        SQL << SQLColumnSelectHead(QStringLiteral("tbl"));
        // Here colDefault can be either kind of default. For a constraint the owner is null and
        // the text is filled; for a bound default the owner is filled and the text is null.
        // ReadColumnRow tells them apart by the null text at position 19.
        if (BoundDefaults > 0)
            SQL << QStringLiteral("colDefault.name as DefaultName, Case When (OBJECTPROPERTY(colDefault.object_id, "
                                  "N'IsDefaultCnst') != 0) Then Null Else ds.name End AS DefaultOwner,")
                << QStringLiteral("Case When (OBJECTPROPERTY(colDefault.object_id, N'IsDefaultCnst') != 0) Then "
                                  "defaultText.text Else Null End AS DefaultText,");
        else if (DefaultConstraints > 0)
            SQL << QStringLiteral("colDefault.name as DefaultName, null As DefaultOwner, null AS DefaultText,");
        else
            SQL << QStringLiteral("null as DefaultName, null as DefaultOwner, null as DefaultText,");
        if (BoundRules > 0)
            SQL << QStringLiteral("colRule.name as RuleName, rs.name as RuleOwner,");
        else
            SQL << QStringLiteral("null as RuleName, null as RuleOwner,");
        // ReadColumnRow does not read datatypeowner at position 28, but it must stay: the sparse
        // flags at 29 to 31, objecttype at 32 and the 2016 columns are all counted from behind it.
        SQL << QStringLiteral("ccol.definition, col.xml_collection_id,")
            << QStringLiteral("xml.name as CollectionName, xs.name as CollectionOwner,")
            << QStringLiteral("col.is_xml_document, ccol.is_persisted,") << QStringLiteral("'' as datatypeowner");
        if (Has2008Storage(V))
            SQL << QStringLiteral(", col.is_sparse, col.is_column_set, col.is_filestream,");
        else
            SQL << QStringLiteral(", null as is_sparse, null as is_column_set, null as is_filestream,");
        // The value is 0 for user and system tables and 1 for table types. As the first sort key
        // it puts all table rows ahead of the table type rows, so each of the two walks below gets
        // its own ascending run of object ids.
        SQL << QStringLiteral("Case When tbl.type in (N'U', N'S') Then 0 Else 1 End as objecttype");
        // These nine expressions take positions 33 to 41, after everything the other levels
        // select, so they shift no earlier position. The key name comes last, at 41, behind the
        // two masking columns.
        if (Has2016Tables(V))
            SQL << QStringLiteral(", col.generated_always_type") << QStringLiteral(", col.is_hidden")
                << QStringLiteral(", col.encryption_type") << QStringLiteral(", col.encryption_algorithm_name")
                << QStringLiteral(", col.column_encryption_key_id")
                << QStringLiteral(", col.column_encryption_key_database_name") << QStringLiteral(", mc.is_masked")
                << QStringLiteral(", mc.masking_function") << QStringLiteral(", cek.name");
        // Only the join to the columns is an inner one, so an object without columns gives no row.
        // The others are left joins, because a column must still appear when it is not computed,
        // has no identity or has no default.
        SQL << (SystemObjects ? QStringLiteral("From sys.all_objects tbl WITH (NOLOCK)")
                              : QStringLiteral("From sys.objects tbl WITH (NOLOCK)"))
            << QStringLiteral("Left Join sys.schemas s WITH (NOLOCK)")
            << QStringLiteral("On tbl.schema_id = s.schema_id")
            << (SystemObjects ? QStringLiteral("Inner Join sys.all_columns col WITH (NOLOCK)")
                              : QStringLiteral("Inner Join sys.columns col WITH (NOLOCK)"))
            << QStringLiteral("On tbl.object_id = col.object_id")
            << QStringLiteral("Left Join sys.computed_columns ccol WITH (NOLOCK)")
            << QStringLiteral("On tbl.object_id = ccol.object_id And col.column_id = ccol.column_id")
            << QStringLiteral("Left Join sys.identity_columns icol WITH (NOLOCK)")
            << QStringLiteral("On tbl.object_id = icol.object_id And col.column_id = icol.column_id");
        // These tests must mirror the ones that chose the select list above; an alias selected
        // there without its join here makes the statement fail.
        if (BoundDefaults > 0)
            SQL << QStringLiteral("Left Join sys.objects colDefault WITH (NOLOCK)")
                << QStringLiteral("On col.default_object_id = colDefault.object_id")
                << QStringLiteral("Left Join syscomments defaultText WITH (NOLOCK)")
                << QStringLiteral("On colDefault.object_id = defaultText.id")
                << QStringLiteral("Left Join sys.schemas ds WITH (NOLOCK)")
                << QStringLiteral("On colDefault.schema_id = ds.schema_id");
        else if (DefaultConstraints > 0)
            SQL << QStringLiteral("Left Join sys.default_constraints colDefault WITH (NOLOCK)")
                << QStringLiteral("On col.default_object_id = colDefault.object_id");
        if (BoundRules > 0)
            SQL << QStringLiteral("Left Join sys.objects colRule WITH (NOLOCK)")
                << QStringLiteral("On col.rule_object_id = colRule.object_id")
                << QStringLiteral("Left Join sys.schemas rs WITH (NOLOCK)")
                << QStringLiteral("On colRule.schema_id = rs.schema_id");
        SQL << QStringLiteral("Left Join sys.xml_schema_collections xml WITH (NOLOCK)")
            << QStringLiteral("On col.xml_collection_id = xml.xml_collection_id")
            << QStringLiteral("Left Join sys.schemas xs WITH (NOLOCK)")
            << QStringLiteral("On xml.schema_id = xs.schema_id");
        const QString ColFilter = PhysicalConnect->GetColFilterQuery(QStringLiteral("Col.Name"));
        const bool NoReplColumn = TableOptions && TableOptions->IgnoreReplicationSettings();
        // The mc and cek aliases are selected whenever Has2016Tables holds, but joined only inside
        // this branch. That works as long as each level with 2016 tables also compares as svAZ or
        // above.
        if (V >= svAZ) {
            if (Has2016Tables(V))
                SQL << QStringLiteral("Left Join sys.masked_columns mc WITH (NOLOCK)")
                    << QStringLiteral("On col.object_id = mc.object_id and col.column_id = mc.column_id")
                    << QStringLiteral("Left Join sys.column_encryption_keys cek WITH (NOLOCK)")
                    << QStringLiteral("On col.column_encryption_key_id = cek.column_encryption_key_id");
            SQL << QStringLiteral("Where tbl.type in (N'U', N'S', N'TT')");
            // Table types are exempt from the shipped test, so a TT object flagged is_ms_shipped
            // still delivers its columns.
            if (!SystemObjects)
                SQL << QStringLiteral("And CAST(Case When tbl.is_ms_shipped = 1 And tbl.type != N'TT' Then 1")
                    << QStringLiteral("Else 0 end AS bit) = 0");
        } else {
            SQL << QStringLiteral("Where tbl.type in (N'U', N'S')");
            if (!SystemObjects)
                SQL << QStringLiteral("And CAST(Case When tbl.is_ms_shipped = 1 Then 1")
                    << QStringLiteral("Else 0 end AS bit) = 0");
        }
        if (!ColFilter.isEmpty()) SQL << QStringLiteral(" AND ") + ColFilter;
        // SQL Server replication adds msrepl_tran_version to tables that have updatable
        // subscriptions, so the column is dropped along with the other replication settings.
        if (NoReplColumn) SQL << QStringLiteral(" And col.name <> 'msrepl_tran_version'");
        // The shorter order is enough below svAZ: the filter there admits only types U and S, so
        // objecttype would be 0 in each row.
        SQL << (V >= svAZ ? QStringLiteral("Order By objecttype, tbl.object_id, col.column_id")
                          : QStringLiteral("Order By tbl.object_id, col.column_id"));
        Stage = 7;
        Query->Open();
        Stage = 8;

        // Reads the current row, so each loop condition has to test Eof before calling it.
        auto ObjectType = [&] { return ColInt(32); };
        // PartitionCol can hold a column position as text: if it is "3", the row with ColPos 3
        // replaces it with that column's name. The column is built completely before release()
        // hands it to the table's list, so an exception while reading leaks nothing.
        auto Attach = [&](TSQLTable& Table) {
            std::unique_ptr<TSQLColumn> Column = ReadColumnRow(Stage);
            Column->InTable = &Table;
            // Azure keeps the partitioning column as its id.
            if (!IsAzureLevel(V) && QString::number(Column->ColPos) == Table.PartitionCol)
                Table.PartitionCol = Column->ColName;
            Table.Columns()->Add(Column.release());
        };

        // The list must ascend by ID to match the query order. With tables 10 and 30 and rows 10,
        // 10, 20, 30, the first table takes two rows, row 20 has no loaded table and is skipped,
        // and table 30 takes the last one. A table out of order would find its rows already
        // passed.
        TBaseList* Tables = S->Tables();
        const int TableCount = Tables->Count();
        for (int I = 0; I < TableCount; ++I) {
            if (I % 2 == 0 && CancelProcess(QStringLiteral("Loading Columns"), I, 1)) {
                Result = false;
                break;
            }
            // The first table type row ends this walk and stays current, so the table type walk
            // can start from it.
            if (Query->Eof() || ObjectType() > 0) break;
            auto* Table = Tables->Item<TSQLTable>(I);
            if (!Table) continue;
            Stage = 9;
            while (!Query->Eof() && ColInt(0) < Table->ID && ObjectType() <= 0)
                Query->Next();
            Stage = 10;
            while (!Query->Eof() && ColInt(0) == Table->ID && ObjectType() <= 0) {
                Stage = 11;
                Attach(*Table);
                Stage = 12;
                Query->Next();
            }
            ClearTextFileGroup(Table);
            Stage = 13;
        }
        Stage = 14;
        // Columns of objects that are not loaded tables.
        while (Result && !Query->Eof() && ObjectType() < 1)
            Query->Next();
        Stage = 15;

        TBaseList* UDTs = S->UDTs();
        // By now the remaining rows are all table type rows, so these loops compare ids only and
        // need no objecttype test.
        if (Result && V >= svAZ && UDTs->Count() > 0) {
            const int TypeCount = UDTs->Count();
            for (int I = 0; I < TypeCount; ++I) {
                if (I % 2 == 0 && CancelProcess(QStringLiteral("Loading UDT Column Info"), I, 1)) {
                    Result = false;
                    break;
                }
                Stage = 16;
                if (Query->Eof()) break;
                if (auto* Type = UDTs->Item<TSQLUDT>(I)) {
                    // The rows carry the object id of the table behind the type, so the match uses
                    // that table's ID instead of the type's own, and the list must ascend by it.
                    TUDTTable* Table = Type->ReadTable();
                    Stage = 17;
                    while (!Query->Eof() && ColInt(0) < Table->ID)
                        Query->Next();
                    Stage = 18;
                    while (!Query->Eof() && ColInt(0) == Table->ID) {
                        Stage = 19;
                        Attach(*Table);
                        Stage = 20;
                        Query->Next();
                        Stage = 21;
                    }
                }
                Stage = 22;
            }
        }
        Stage = 23;
    } catch (const std::exception& E) {
        Result = false;
        const QString Msg = ExceptionText(E);
        // The number after the message is the last Stage. ReadColumnRow writes 39 to 42 into the
        // same variable, so 40, for example, places the failure among the rule, identity,
        // replication, GUID or persisted fields of a row.
        AddAlert(Msg + u' ' + QString::number(Stage), esBad, QStringLiteral("Columns"));
        try {
            ThreadShowMsg(QStringLiteral("Error at %1, Cmd Timeout: %2, FR:%3\r\n%4")
                              .arg(Stage)
                              .arg(QString::number(PhysicalConnect->CommandTimeout()))
                              .arg(PhysicalConnect->FetchRows(PhysicalConnect->Q()))
                              .arg(Msg));
        } catch (const EZelvoError& Skipped) {
            // The alert above holds the error; only the progress note is lost.
            LogSkipped("the column load's progress note", Skipped);
        }
    }
    // Reached after success, cancel and a caught failure alike, so the query does not stay open
    // for the next loader. The cancel check after it can still turn a complete load into false.
    CloseQ();
    if (CancelProcess(QStringLiteral("Columns Loaded"), 1, 1)) Result = false;
    return Result;
}

// Reads the current row without moving on, so the caller must call Next itself. With ViewRow set
// it reads nothing beyond position 31, so a view query can end there but has to keep the same
// order up to that point.
std::unique_ptr<TSQLColumn> TSQL2005Load::ReadColumnRow(int& Stage, bool ViewRow) {
    Trace(ViewRow ? 3137 : 3115);
    const TSQLServerVersion V = ServerVersion();
    TDbQuery* Query = Q();
    std::unique_ptr<TSQLColumn> Col = ViewRow ? NewViewColumn(V) : NewColumn(V);
    Col->ID = ColInt(0);
    Col->ColPos = ColInt(1);
    Col->ColName = TextOr(2, Col->ColName, esBad, QStringLiteral("ColName is Null in "));
    const int UserType = ColInt(3);
    Col->WriteDataType(SQLSystemTypeName(UserType));
    // An id without a system type name is a user type: DataType is empty and UDTType holds the id,
    // while -1 marks a system type. BaseType is resolved from system_type_id in both cases.
    Col->UDTType = Col->DataType().isEmpty() ? UserType : -1;
    Col->BaseType = SQLSystemTypeName(ColInt(4));
    Col->Precision = ColInt(6);
    Col->Scale = ColInt(7);
    // The display sizes follow from the type, precision and scale, so they go first.
    Col->SetRawSize(ColInt(5));
    Col->Computed = ColBool(14);
    Col->ComputedValue = TextOr(22, QString(), esIgnore, QString());
    // Has to follow the SetRawSize call above, which would otherwise put the length from the row
    // back. View rows keep their length even when computed.
    if (Col->Computed && !ViewRow) Col->SetRawSize(0);
    Stage = 39;
    Col->Collation = TextOr(8, QString(), esIgnore, QString());
    Col->Nullable = ColBool(9);
    Col->DefaultID = ColInt(10);
    if (Col->DefaultID != 0) {
        const QString Name = TextOr(17, QString(), esIgnore, QString());
        const QString Owner = TextOr(18, QString(), esIgnore, QString());
        Col->WriteDefaultName(Name);
        Col->WriteDefaultOwner(Owner);
        // No text: a bound default object, shown by its name.
        Col->DefaultValue = Query->Field(19).IsNull()
                                ? QStringLiteral("[") + Owner + QStringLiteral("].[") + Name + QStringLiteral("]")
                                : ColText(19);
    } else {
        Col->WriteDefaultName(QString());
        Col->WriteDefaultOwner(QString());
        Col->DefaultValue.clear();
    }
    Stage = 40;
    Col->RuleID = ColInt(11);
    // An id of 0 means that no rule is bound; the names are then cleared instead of being read
    // from the joined columns.
    if (Col->RuleID != 0) {
        Col->RuleName = TextOr(20, QString(), esIgnore, QString());
        Col->RuleOwner = TextOr(21, QString(), esIgnore, QString());
    } else {
        Col->RuleName.clear();
        Col->RuleOwner.clear();
    }
    Col->IdentitySettings = TextOr(12, QString(), esIgnore, QString());
    Col->Identity = !Col->IdentitySettings.isEmpty();
    Col->NotForReplication = ColInt(13) == 1;
    Col->GUIDCol = ColBool(15);
    Col->Persisted = ColBool(27);
    Stage = 42;
    // On svAZ the padding flag and the XML collection fields keep the values the column was
    // constructed with.
    if (V != svAZ) {
        Col->AnsiPadded = ColBool(16);
        Col->CollectionID = ColInt(23);
        Stage = 41;
        if (Col->CollectionID != 0) {
            Col->CollectionName = TextOr(24, QString(), esIgnore, QString());
            Col->CollectionOwner = TextOr(25, QString(), esIgnore, QString());
        } else {
            Col->CollectionName.clear();
            Col->CollectionOwner.clear();
        }
        // The flag counts only for a column whose own type is xml, and the null test comes first
        // so that ColBool is not called on a null field.
        Col->IsXMLDocument =
            !Query->Field(26).IsNull() && Col->DataType().toLower() == QStringLiteral("xml") && ColBool(26);
    }
    // The cast gives null for a class that does not derive from TSQL2008Column, so the flags below
    // are read only into objects that have them.
    auto* C2008 = dynamic_cast<TSQL2008Column*>(Col.get());
    if (C2008 && (V == sv10 || V >= sv11)) {
        C2008->IsSparse = ColBool(29);
        C2008->IsColumnSet = ColBool(30);
        C2008->IsFilestream = ColBool(31);
    }
    if (C2008 && Has2016Tables(V) && !ViewRow) {
        // Encryption and masking are read in separate blocks, so a database error in the first
        // still lets the second run. Fields assigned before the error keep what was read, and
        // exceptions other than EDbError leave the method.
        try {
            C2008->GenAlwaysType = ColInt(33);
            C2008->IsHidden = ColBool(34);
            C2008->EncType = ColInt(35);
            C2008->EncName = TextOr(36, QString(), esIgnore, QString());
            C2008->FColEncKeyID = IntOr(37, 0, esIgnore, QString());
            C2008->ColKeyDB = TextOr(38, QString(), esIgnore, QString());
            C2008->ColEncKey = TextOr(41, QString(), esIgnore, QString());
        } catch (const EDbError& E) {
            // A server without the 2016 column facts keeps their defaults.
            LogSkipped("reading the 2016 column facts", E);
        }
        try {
            C2008->IsMasked = BoolOr(39, false, esIgnore, QString());
            C2008->MaskFunction = TextOr(40, QString(), esIgnore, QString());
        } catch (const EDbError& E) {
            // A server without masking keeps the column unmasked.
            LogSkipped("reading column masking", E);
        }
    }
    return Col;
}

// A null pointer or a table of another class is ignored, because the cast then gives null.
void TSQL2005Load::ClearTextFileGroup(TBaseTable* Table) {
    auto* T = dynamic_cast<TSQL2005Table*>(Table);
    if (T && !T->CanHaveTextImage()) T->SetTextFileGroup(QString());
}
