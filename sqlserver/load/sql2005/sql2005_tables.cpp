// Tables, table types and system tables: the first families of a load, which every later family finds its tables in.

#include "core/base/errors.h"
#include "sqlserver/load/sql2005_levels.h"
#include "sqlserver/load/sql2005_load.h"

#include "platform/dac/db_error.h"
#include "platform/dac/db_query.h"
#include "schema/sqlserver/sqlserver_code.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "schema/sqlserver/sqlserver_table.h"
#include "sqlserver/connect/sql_physical_connect.h"

#include <memory>

namespace {

// Picks the table class for the server version; a version not listed gets the 2016 class.
// AllowMemoryBased makes a difference for svAZ12 only. ReadTableRow later casts the result to
// TSQL2008Table to fill the storage fields, so a class added here for a version with 2008 storage
// must derive from it.
std::unique_ptr<TSQLTable> NewTable(TSQLServerVersion V, bool AllowMemoryBased) {
    switch (V) {
    case sv9:
        return std::make_unique<TSQL2005Table>();
    case svAZ:
        return std::make_unique<TSQLAzureTable>();
    case sv10:
        return std::make_unique<TSQL2008Table>();
    case svAZ12:
        if (AllowMemoryBased) return std::make_unique<TSQLAzure12MTable>();
        return std::make_unique<TSQLAzure12Table>();
    case sv11:
        return std::make_unique<TSQL2012Table>();
    case sv14:
        return std::make_unique<TSQL2014Table>();
    default:
        return std::make_unique<TSQL2016Table>();
    }
}

// Only the two Azure versions have classes of their own; every other version shares the 2008
// class.
std::unique_ptr<TSQL2008UDT> NewTableType(TSQLServerVersion V) {
    if (V == svAZ) return std::make_unique<TSQLAzureUDT>();
    if (V == svAZ12) return std::make_unique<TSQLAzure12UDT>();
    return std::make_unique<TSQL2008UDT>();
}

// An unknown code leaves the table's LockEscalation as it was constructed.
void MapLockEscalation(TSQLTable& Table, int Code) {
    switch (Code) {
    case 0:
        Table.LockEscalation = leTable;
        break;
    case 1:
        Table.LockEscalation = leDisable;
        break;
    case 2:
        Table.LockEscalation = leAuto;
        break;
    default:
        break;
    }
}

} // namespace

// Builds one query for all user tables, with columns and joins chosen by version and options, and
// hands each table to ReadTableRow. From 2008 storage on, a partitioned table spans several rows.
// Returns false on a missing connection or schema, on cancel, or when the query itself fails; a
// single unreadable table only raises an alert.
bool TSQL2005Load::LoadTables() {
    Trace(3112);
    if (!PhysicalConnect) return false;
    // A family that is switched off counts as loaded, so the caller goes on with the rest.
    if (PhysicalConnect->IsStopLoad(QStringLiteral("Table"))) return true;
    if (CancelProcess(QStringLiteral("Loading Tables"), 1, 1)) return false;
    TSQLSvrBaseSchema* S = SQLSchemaOf(*this);
    if (!S) return false;
    bool Result = true;
    try {
        const TSQLServerVersion V = ServerVersion();
        const bool AllowMemory = S->ReadAllowMemoryBased();
        TDbQuery* Query = Q();
        // With the count at 0, the filegroup joins and names are left out of this query, and the
        // spatial index query follows the same member.
        if (IgnoresFileGroups() || V == svAZ) {
            FTotalFileGroups = 0;
        } else {
            // A count that fails keeps the joins out of the query.
            try {
                Query->Close();
                Query->SQL().clear();
                Query->SQL() << QStringLiteral("Select Count(*) From sys.filegroups WITH (NOLOCK)");
                Query->Open();
                if (!Query->Eof()) FTotalFileGroups = ColInt(0);
            } catch (const EDbError& E) {
                // Without the count the filegroups stay out of the query.
                LogSkipped("counting the filegroups", E);
            }
            Query->Close();
        }
        const bool Groups = FTotalFileGroups > 0;
        const bool Storage = Has2008Storage(V);
        const bool Temporal = Has2016Tables(V);

        QStringList& SQL = Query->SQL();
        SQL.clear();
        SQL << QStringLiteral("Select tbl.object_id, tbl.name, s.name as owner,")
            << QStringLiteral("dp.name as principal, tbl.modify_date,");
        // The nulls in the other branch hold the places of fields 5 to 7. The same is done for
        // each optional group below, so that, for example, lock_escalation is field 12 with or
        // without filegroups.
        if (Groups)
            SQL << QStringLiteral(
                "dspace.name as tablegroup, textdsspace.name as textimagegroup, icol.column_id as partitioncol,");
        else
            SQL << QStringLiteral("null as tablegroup, null as textimagegroup, null as partitioncol,");
        // Field 8 says whether the table counts as a system object. When system databases are
        // loaded it is 1 for tables shipped with the server and, if extended properties are read,
        // for tables carrying the tools-support property, such as sysdiagrams. Otherwise it is a
        // constant 0.
        if (LoadSystemDatabases()) {
            SQL << QStringLiteral("CAST(Case When tbl.is_ms_shipped = 1 Then 1");
            if (S->FIgnoreExtendedProperties) {
                SQL << QStringLiteral("Else 0 End AS bit) As IsMSShipped");
            } else {
                SQL << QStringLiteral("When (Select major_id From sys.extended_properties WITH (NOLOCK) Where major_id "
                                      "= tbl.object_id And minor_id = 0 And class = 1 ")
                    << QStringLiteral("And name = N'microsoft_database_tools_support') IS Not Null Then 1 Else 0 End "
                                      "AS bit) As IsMSShipped");
            }
        } else {
            SQL << QStringLiteral("CAST(0 As bit) As IsMSShipped");
        }
        // Servers without this storage get no fields here, so what follows moves up to position 9.
        // ReadTableRow tests the same Has2008Storage and reads nothing past field 8 for them.
        if (Storage) {
            if (Groups)
                SQL << QStringLiteral(", fspace.name as filestream, par.data_compression, par.partition_number");
            else
                SQL << QStringLiteral(", null as filestream, null as data_compression, null as partition_number");
            SQL << QStringLiteral(", tbl.lock_escalation, trk.is_track_columns_updated_on");
        }
        // Fields 14 to 16. The reader repeats this condition before it uses them.
        if (HasMemoryTables(V) && AllowMemory)
            SQL << QStringLiteral(", tbl.is_memory_optimized, tbl.durability, tbl.durability_desc");
        else
            SQL << QStringLiteral(", null as is_memory_optimized, null as durability, null as durability_desc");
        // Fields 17 to 28, which the reader takes under the same version test. A new column has to
        // go at the end of its group, with the numbers after it adjusted in ReadTableRow.
        if (Temporal)
            SQL << QStringLiteral(
                       ", tbl.temporal_type, tbl.history_table_id, tbl.is_remote_data_archive_enabled, tbl.is_external")
                << QStringLiteral(", per.name as periodname") << QStringLiteral(", per.period_type")
                << QStringLiteral(", per.start_column_id") << QStringLiteral(", per.end_column_id")
                << QStringLiteral(", rdat.remote_table_name") << QStringLiteral(", rdat.filter_predicate")
                << QStringLiteral(", rdat.migration_direction") << QStringLiteral(", rdat.is_migration_paused");
        SQL << QStringLiteral("From sys.tables tbl WITH (NOLOCK)")
            << QStringLiteral("Left Join sys.schemas s WITH (NOLOCK)")
            << QStringLiteral("On tbl.schema_id = s.schema_id")
            << QStringLiteral("Left Join sys.database_principals dp WITH (NOLOCK)")
            << QStringLiteral("On tbl.principal_id = dp.principal_id");
        // Index ID 0 is the heap and 1 the clustered index. A table has one or the other, so the
        // join yields one row and the data space where the table's rows live. Indexes above 1
        // would multiply the rows.
        if (Groups)
            SQL << QStringLiteral("Left Join sys.indexes idx WITH (NOLOCK)")
                << QStringLiteral("On tbl.object_id = idx.object_id") << QStringLiteral("And idx.index_id <= 1")
                << QStringLiteral("Left Join sys.data_spaces as dspace WITH (NOLOCK)")
                << QStringLiteral("On idx.data_space_id = dspace.data_space_id")
                << QStringLiteral("Left Join sys.data_spaces as textdsspace WITH (NOLOCK)")
                << QStringLiteral("On tbl.lob_data_space_id = textdsspace.data_space_id")
                << QStringLiteral("Left Join sys.index_columns icol WITH (NOLOCK)")
                << QStringLiteral("On idx.object_id = icol.object_id And idx.index_id = icol.index_id")
                << QStringLiteral("And icol.partition_ordinal != 0");
        // The join to sys.partitions gives one row per partition, again limited to the heap or
        // clustered index. This is why the row reader has to consume a run of rows.
        if (Storage) {
            if (Groups)
                SQL << QStringLiteral("Left Join sys.filegroups as fspace WITH (NOLOCK)")
                    << QStringLiteral("On tbl.filestream_data_space_id = fspace.data_space_id")
                    << QStringLiteral("Left Join sys.partitions as par WITH (NOLOCK)")
                    << QStringLiteral("On tbl.object_id = par.object_id") << QStringLiteral("And par.index_id <=1");
            SQL << QStringLiteral("Left Join sys.change_tracking_tables as trk WITH (NOLOCK)")
                << QStringLiteral("On tbl.object_id = trk.object_id");
            if (Temporal)
                SQL << QStringLiteral("Left Join sys.periods as per WITH (NOLOCK)")
                    << QStringLiteral("On tbl.object_id = per.object_id")
                    << QStringLiteral("Left Join sys.remote_data_archive_tables as rdat WITH (NOLOCK)")
                    << QStringLiteral("On tbl.object_id = rdat.object_id");
        }
        // This condition is always present, so the filters added after it can start with And.
        SQL << QStringLiteral("Where OBJECTPROPERTY(tbl.object_id, N'TableIsFake') = 0");
        AddSystemObjectFilter(QStringLiteral("tbl"));
        const QString Filter = PhysicalConnect->GetObjFilterQuery(QStringLiteral("tbl.name"), QStringLiteral("s.name"));
        if (!Filter.isEmpty()) Query->SQL() << QStringLiteral(" AND ") + Filter;
        // FileTables are loaded by their own family.
        if (V >= sv11) Query->SQL() << QStringLiteral("And tbl.is_filetable = 0");
        // The order keeps a table's partition rows together; ReadTablePartitions and SkipTableRows
        // both stop at the first row with another object ID.
        Query->SQL() << QStringLiteral("Order By tbl.object_id");
        Query->Open();
        for (int I = 1; !Query->Eof(); ++I) {
            // The cancel check runs on every second table only. A cancel ends the loop and makes
            // the result false, but tables read so far stay in the schema.
            if (I % 2 == 0 && CancelProcess(QStringLiteral("Loading Tables"), I, 1)) {
                Result = false;
                break;
            }
            // The return value is not used: a failed table has already raised its own alert, and
            // the query has been moved past its rows, so the load carries on with the next table.
            ReadTableRow(false);
            // From 2008 on the row reader moves past the table's partition rows itself.
            if (!Storage) Query->Next();
        }
    } catch (const std::exception& E) {
        AddAlert(ExceptionText(E), esBad, QStringLiteral("Tables"));
        Result = false;
    }
    CloseQ();
    if (CancelProcess(QStringLiteral("Tables Loaded"), 1, 1)) Result = false;
    return Result;
}

// Turns the current row into a table and adds it to the schema, returning false if that fails. It
// serves two row layouts, chosen by SystemRow. For user tables with 2008 storage it also moves the
// query past all of the table's rows, on success and on failure; in the other cases the caller
// moves on.
bool TSQL2005Load::ReadTableRow(bool SystemRow) {
    TSQLSvrBaseSchema* S = SQLSchemaOf(*this);
    if (!S) return false;
    const TSQLServerVersion V = ServerVersion();
    // A system table's row holds only object_id, name, owner and modify_date.
    const bool Partitioned = !SystemRow && Has2008Storage(V);
    TDbQuery* Query = Q();
    auto Table = NewTable(V, S->ReadAllowMemoryBased());
    Table->ParentSchema = S;
    // ID, Name and Moved are declared outside the try block because the handler needs them to name
    // the table and to find out how far the query got.
    int ID = 0;
    QString Name;
    bool Moved = false;
    try {
        ID = ColInt(0);
        Table->ID = ID;
        // A null name raises an alert and is replaced by \"-1\", so the table is still loaded
        // under a visible placeholder; the owner is treated the same way.
        Name = TextOr(1, QStringLiteral("-1"), esBad, QStringLiteral("Table Name is Null for Table ID %1").arg(ID));
        Table->WriteName(Name);
        Table->WriteOwner(
            TextOr(2, QStringLiteral("-1"), esBad, QStringLiteral("Owner is Null for Table %1").arg(Name)));
        if (SystemRow) {
            // System rows carry no principal column, so the modify date is field 3 here and field
            // 4 for user tables.
            IfNotNullDateTime(3, Table->Modified);
            Table->SystemObject = true;
        } else {
            Table->Principal = TextOr(3, QString(), esIgnore, QString());
            IfNotNullDateTime(4, Table->Modified);
            // Azure levels get the fixed group name whatever the query returned. Elsewhere a null
            // name, which is also what the placeholder columns deliver, becomes the schema's
            // default filegroup without an alert.
            if (IsAzureLevel(V)) {
                Table->SetFileGroup(QStringLiteral("primary"));
                Table->SetTextFileGroup(QStringLiteral("primary"));
            } else {
                Table->SetFileGroup(TextOr(5, S->FDefaultFileGroup, esIgnore, QString()));
                Table->SetTextFileGroup(TextOr(6, S->FDefaultFileGroup, esIgnore, QString()));
                Table->DefaultFileGroup = S->FDefaultFileGroup;
                Table->PartitionCol = TextOr(7, QString(), esIgnore, QString());
            }
            Table->SystemObject = ColBool(8);
        }
        auto* T2008 = dynamic_cast<TSQL2008Table*>(Table.get());
        // The cast must succeed whenever Partitioned is true, because ReadTablePartitions is what
        // moves the query on for such tables.
        if (Partitioned && T2008) {
            T2008->Filestream = TextOr(9, QString(), esIgnore, QString());
            MapLockEscalation(*T2008, ColInt(12));
            // Field 13 carries two facts through the left join. Null means the table has no change
            // tracking row; 0 means changes are tracked without the updated columns; 1 means the
            // columns are tracked too.
            T2008->ChangesTrack = !Query->Field(13).IsNull();
            if (T2008->ChangesTrack) T2008->ChangesTrackColumn = ColBool(13);
            if (HasMemoryTables(V) && S->ReadAllowMemoryBased()) {
                T2008->IsMemoryOpt = BoolOr(14, false, esIgnore, QString());
                T2008->Durability = ColInt(15);
                // The description is kept for memory-optimised tables only; the others get an
                // empty string even when the server returns a text.
                T2008->DuraDesc = T2008->IsMemoryOpt ? TextOr(16, QString(), esIgnore, QString()) : QString();
            }
            if (Has2016Tables(V)) {
                T2008->TemporalType = IntOr(17, 0, esIgnore, QString());
                // An ID that is null is stored as -1, so a table without a history table can be
                // told from one with a real object ID. The period column IDs below use the same
                // marker.
                T2008->FHistoryTable_ID = IntOr(18, -1, esIgnore, QString());
                T2008->Is_RDA_Enabled = BoolOr(19, false, esIgnore, QString());
                T2008->IsExternal = BoolOr(20, false, esIgnore, QString());
                T2008->PeriodName = TextOr(21, QString(), esIgnore, QString());
                T2008->PeriodType = IntOr(22, 0, esIgnore, QString());
                T2008->FPerColStart = IntOr(23, -1, esIgnore, QString());
                T2008->FPerColEnd = IntOr(24, -1, esIgnore, QString());
                // The period column names follow once the columns are loaded.
                T2008->PerColumnStart.clear();
                T2008->PerColumnEnd.clear();
                T2008->RDTableName = TextOr(25, QString(), esIgnore, QString());
                T2008->FilterPredicate = TextOr(26, QString(), esIgnore, QString());
                T2008->MigrationDir = IntOr(27, 0, esIgnore, QString());
                T2008->MigrationState = BoolOr(28, false, esIgnore, QString());
            }
            // Goes last because it moves the query off the row that all the reads above depend on.
            // Moved is passed by reference, so it is right even if the call throws halfway.
            ReadTablePartitions(*T2008, Moved);
        }
        // The list takes ownership and files the table under its object ID, the key later families
        // use to find their owner.
        S->Tables()->AddByID(ID, Table.release());
        return true;
    } catch (const std::exception& E) {
        // Left out silently, the table would look missing to a compare and a sync could create or drop it.
        AddAlert(QStringLiteral("Table ID %1 (%2) could not be read: %3").arg(ID).arg(Name, ExceptionText(E)), esBad,
                 QStringLiteral("Tables"));
    }
    // Without this the outer loop would meet the failed table's remaining rows and try to read it
    // again for each of them.
    if (Partitioned) SkipTableRows(ID, Moved);
    return false;
}

// Reads all rows of one table and stops on the first row of the next. With filegroups in use each
// row becomes a partition entry; with filegroups ignored there is at most one entry, made only to
// carry compression.
void TSQL2005Load::ReadTablePartitions(TSQL2008Table& Table, bool& Moved) {
    const TSQLServerVersion V = ServerVersion();
    const bool IgnoreGroups = IgnoresFileGroups();
    const bool KeepCompression = IgnoreGroups && !IgnoresDataCompression();
    // Entries of memory-optimised tables are numbered 0 and not by the partition number in field
    // 11.
    const bool NoNumbers = Table.IsMemoryOpt && HasMemoryTables(V);
    TDbQuery* Query = Q();
    bool Made = false;
    while (!Query->Eof() && ColInt(0) == Table.ID) {
        // With filegroups ignored one entry still carries a compressed table's compression.
        const bool Compressed = KeepCompression && !Made && !Query->Field(10).IsNull() && ColInt(10) > 0;
        // With filegroups ignored and compression kept, rows with compression 0, 2, 2 work out
        // like this: the first is passed over, the second makes the entry, and the third is passed
        // over because Made is set.
        if (Compressed || !IgnoreGroups) {
            auto Entry = std::make_unique<TSQLTablePartition>();
            Entry->Partition = NoNumbers ? 0 : ColInt(11);
            try {
                Entry->Compression = TDataCompression(ColInt(10));
            } catch (const EDbError& Skipped) {
                // An unreadable compression leaves the entry's default.
                LogSkipped("reading a partition's compression", Skipped);
            }
            Table.ReadPartitions()->Add(Entry.release());
            Made = true;
        }
        Query->Next();
        // Set only after Next has succeeded, so it states that the table's first row is behind the
        // query.
        Moved = true;
    }
}

// Brings the query to the next table after a failure. If three rows exist and none was passed, the
// first Next leaves row 1 and the loop leaves rows 2 and 3. If ID could not be read it is still 0,
// and that first Next alone ensures that the load advances.
void TSQL2005Load::SkipTableRows(int ID, bool Moved) {
    TDbQuery* Query = Q();
    try {
        // Past the row that failed, then past the rest of the table's partition rows.
        if (!Moved && !Query->Eof()) Query->Next();
        while (!Query->Eof() && ColInt(0) == ID)
            Query->Next();
    } catch (const std::exception& Skipped) {
        // The next row's reader reports it in turn.
        LogSkipped("skipping a table's rows", Skipped);
    }
}

// Loads user-defined table types, one per row. Two IDs matter: the type is stored under its
// user_type_id, while the object_id of the table behind it goes to AddTable.
bool TSQL2005Load::FetchTableTypes() {
    Trace(3113);
    if (!PhysicalConnect) return false;
    if (PhysicalConnect->IsStopLoad(QStringLiteral("User Defined Type"))) return true;
    TSQLSvrBaseSchema* S = SQLSchemaOf(*this);
    if (!S) return false;
    bool Result = true;
    try {
        const TSQLServerVersion V = ServerVersion();
        TDbQuery* Query = Q();
        Query->Close();
        QStringList& SQL = Query->SQL();
        SQL.clear();
        SQL << QStringLiteral("Select tbl.object_id, tbl.name, s.name as owner, tts.user_type_id");
        // Adds field 4, which the reader below looks at from sv14 on.
        if (HasMemoryTables(V)) SQL << QStringLiteral(", is_memory_optimized");
        SQL << QStringLiteral("From sys.table_types tts") << QStringLiteral("Inner Join sys.objects tbl")
            << QStringLiteral("On tts.type_table_object_id = tbl.object_id")
            << QStringLiteral("Left Join sys.schemas s WITH (NOLOCK)")
            << QStringLiteral("On tbl.schema_id = s.schema_id");
        const QString Filter = PhysicalConnect->GetObjFilterQuery(QStringLiteral("tbl.name"), QStringLiteral("s.name"));
        // Starts with Where because this query has no condition of its own, unlike the one in
        // LoadTables.
        if (!Filter.isEmpty()) SQL << QStringLiteral(" WHERE ") + Filter;
        SQL << QStringLiteral("Order By tbl.object_id");
        Query->Open();
        for (int I = 0; !Query->Eof(); ++I) {
            // Counting starts at 0, so a cancel is noticed before the first type is read.
            if (I % 2 == 0 && CancelProcess(QStringLiteral("Loading Tables"), I, 1)) {
                Result = false;
                break;
            }
            auto Type = NewTableType(V);
            // Azure 12 selects the flag but has no memory-optimised table types to show.
            const bool IsMemoryOpt = V >= sv14 && BoolOr(4, false, esIgnore, QString());
            // Read before the other fields, because their alert texts name the type by this ID.
            Type->ID = ColInt(3);
            const QString Owner =
                TextOr(2, QString(), esBad, QStringLiteral("Table Owner is Null for UDT ID %1").arg(Type->ID));
            const QString Name =
                TextOr(1, QString(), esBad, QStringLiteral("Table Name is Null for UDT ID %1").arg(Type->ID));
            const int TableID = IntOr(0, -1, esBad, QStringLiteral("Table ID is Null for UDT ID %1").arg(Type->ID));
            Type->AddTable(TableID, Name, Owner, IsMemoryOpt);
            ++FTotalUTT;
            S->UDTs()->Add(Type.release());
            Query->Next();
        }
    } catch (const std::exception& E) {
        AddAlert(ExceptionText(E), esBad, QStringLiteral("UDT Tables"));
        Result = false;
    }
    CloseQ();
    return Result;
}

// Loads the system tables through the same row reader as user tables, with the short layout of
// four fields. It adds to the list that LoadTables filled, and restores the ID order at the end.
bool TSQL2005Load::FetchSystemTables() {
    Trace(3114);
    TSQLSvrBaseSchema* S = SQLSchemaOf(*this);
    if (!PhysicalConnect || !S) return false;
    bool Result = true;
    try {
        TDbQuery* Query = Q();
        Query->Close();
        Query->SQL().clear();
        // ReadTableRow(true) expects exactly this order: object ID, name, owner, modify date.
        Query->SQL() << QStringLiteral("Select tbl.object_id, tbl.name, s.name as owner, tbl.modify_date")
                     << QStringLiteral("From sys.all_objects tbl WITH (NOLOCK)")
                     << QStringLiteral("Left Join sys.schemas s WITH (NOLOCK)")
                     << QStringLiteral("On tbl.schema_id = s.schema_id") << QStringLiteral("Where tbl.type = N'S'")
                     << QStringLiteral("And OBJECTPROPERTY(tbl.object_id, 'TableIsFake') = 0")
                     << QStringLiteral("Order By tbl.object_id");
        Query->Open();
        for (int I = 1; !Query->Eof(); ++I) {
            if (I % 2 == 0 && CancelProcess(QStringLiteral("Loading System Tables"), I, 1)) {
                Result = false;
                break;
            }
            ReadTableRow(true);
            // A system table has one row and the reader never moves the query for it, even after a
            // failure, so this call is needed in both cases.
            Query->Next();
        }
        // The system tables take their places among the user tables, which later families walk by ID.
        if (Result) S->Tables()->SortIDList();
    } catch (const std::exception& E) {
        AddAlert(ExceptionText(E), esBad, QStringLiteral("System Tables"));
        Result = false;
    }
    CloseQ();
    return Result;
}
