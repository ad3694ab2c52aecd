/*
 * Reads Oracle's data dictionary into the schema objects: tables, their external-table details,
 * their columns, and the tables an interrupted rebuild left behind. The query builders return SQL
 * whose select list is read by position, so a column added to a select list shifts the indexes in
 * the matching reader. LoadTables fills S->Tables() and then calls LoadExternalTables, which only
 * adds to tables already in that list. LoadColumns likewise attaches columns to listed tables,
 * first collecting LOB, varray and REF rows in hashes keyed by owner, table and column.
 * ReadRebuildLeftovers works on the list so filled. The loaders return false when the user
 * cancels, and the catch blocks of LoadTables and LoadColumns return what FamilyFailed gives.
 */
#include "oracle/oracle_load.h"

#include "core/base/errors.h"
#include "core/base/shared_routines.h"
#include "core/model/base_list.h"
#include "oracle/oracle_physical_connect.h"
#include "oracle/oracle_script.h"
#include "platform/dac/db_query.h"
#include "schema/oracle/oracle_column.h"
#include "schema/oracle/oracle_keys.h"
#include "schema/oracle/oracle_schema.h"
#include "schema/oracle/oracle_table.h"

#include <QHash>
#include <QRegularExpression>

#include <optional>

namespace {

const QString KTables = QStringLiteral("Loading Tables");
const QString KColumns = QStringLiteral("Loading Columns");

// Matching is exact and case-sensitive. A null column arrives as an empty text and falls through
// to ptNone, as does the dictionary's NONE for a table without subpartitions.
TPartitionType PartitionTypeOf(const QString& Text) {
    if (Text == u"RANGE") return ptRange;
    if (Text == u"HASH") return ptHash;
    if (Text == u"SYSTEM") return ptSystem;
    if (Text == u"LIST") return ptList;
    if (Text == u"REFERENCE") return ptReference;
    return ptNone;
}

// The caller has already seen that compression is enabled and the text is not empty, so a text
// outside the map, BASIC among them, becomes cfBasic rather than cfOff. The map is static and so
// is built once, not for each table row.
TCompressFor CompressForOf(const QString& Text) {
    static const QHash<QString, TCompressFor> KKinds = {{QStringLiteral("OLTP"), cfOLTP},
                                                        {QStringLiteral("QUERY LOW"), cfQueryLow},
                                                        {QStringLiteral("QUERY HIGH"), cfQueryHigh},
                                                        {QStringLiteral("ARCHIVE LOW"), cfArchiveLow},
                                                        {QStringLiteral("ARCHIVE HIGH"), cfArchiveHigh},
                                                        {QStringLiteral("DIRECT LOAD ONLY"), cfDirectLoadOnly},
                                                        {QStringLiteral("FOR ALL OPERATIONS"), cfForAllOperations}};
    return KKinds.value(Text, cfBasic);
}

// Storage values reading DEFAULT mean the server's default: no clause.
QString StorageText(const QString& Value) {
    // Both DEFAULT and default give an empty text, while a number such as 65536 comes back
    // unchanged.
    return Value.compare(QLatin1String("DEFAULT"), Qt::CaseInsensitive) == 0 ? QString() : Value;
}

// Names the server made up (SYS_LOB..., SYS_IL...) are not compared.
QString WithoutSystemName(const QString& Name) {
    // Only the first four characters decide, in either case: SYS_LOB0000012345C00002$$ becomes
    // empty, ORDERS_LOB stays. Names shorter than four characters cannot match and are kept.
    return Name.left(4).compare(QLatin1String("SYS_"), Qt::CaseInsensitive) == 0 ? QString() : Name;
}

// Compares the lowercased start of a table's comment with the texts Oracle writes on materialized
// view log tables. An empty comment gives false. A match does not drop the table from the list;
// LoadTables only sets Hidden from it.
bool IsSnapshotLogComment(const QString& Comment) {
    const QString C = Comment.toLower();
    return C.startsWith(u"snapshot log for master table") || C.startsWith(u"temporary updatable snapshot log") ||
           C.startsWith(u"log of updates to snapshot table");
}

// Builds the one-row-per-table query that LoadTables reads at positions 0 to 48. COALESCE falls
// back on ptbl because a partitioned table has null storage attributes of its own and keeps its
// defaults in all_part_tables. The extent columns are cast to text because their def_ counterparts
// there are text, which may hold the word DEFAULT, and COALESCE needs matching types.
QStringList TableQuery(TOracleVersion V, const QString& Filter) {
    QStringList L{
        QStringLiteral("Select tbls.table_name, tbls.owner, com.comments,"),
        QStringLiteral("COALESCE(tbls.tablespace_name, ptbl.def_tablespace_name),"),
        QStringLiteral("tbls.cluster_owner, tbls.cluster_name, tbls.iot_type, tbls.iot_name,"),
        QStringLiteral("COALESCE(tbls.pct_free, ptbl.def_pct_free), COALESCE(tbls.pct_used, ptbl.def_pct_used),"),
        QStringLiteral("COALESCE(tbls.ini_trans, ptbl.def_ini_trans), COALESCE(tbls.max_trans, ptbl.def_max_trans),"),
        QStringLiteral("COALESCE(cast(tbls.initial_extent as varchar2(40)), ptbl.def_initial_extent),"),
        QStringLiteral("COALESCE(cast(tbls.next_extent as varchar2(40)), ptbl.def_next_extent),"),
        QStringLiteral("COALESCE(cast(tbls.min_extents as varchar2(40)), ptbl.def_min_extents),"),
        QStringLiteral("COALESCE(cast(tbls.max_extents as varchar2(40)), ptbl.def_max_extents),"),
        QStringLiteral("COALESCE(cast(tbls.pct_increase as varchar2(40)), ptbl.def_pct_increase),"),
        QStringLiteral("COALESCE(tbls.freelists, ptbl.def_freelists),"),
        QStringLiteral("COALESCE(tbls.freelist_groups, ptbl.def_freelist_groups),"),
        QStringLiteral("tbls.logging, tbls.degree, tbls.instances, tbls.cache, tbls.table_lock,"),
        QStringLiteral("tbls.table_type_owner, tbls.table_type, tbls.temporary, tbls.duration,"),
        QStringLiteral("tbls.secondary, tbls.nested,"),
    };
    // A column the server's version lacks is replaced by a null with the same alias, never left
    // out, so the positions stay fixed: read_only is at 30 and buffer_pool at 31 on 10g and 11g
    // alike.
    L << (V < svo11i ? QStringLiteral("null as read_only,") : QStringLiteral("atbl.read_only,"));
    L << QStringLiteral("COALESCE(atbl.buffer_pool, ptbl.def_buffer_pool),");
    if (V < svo11_2i)
        L << QStringLiteral("null as flash_cache, null as cell_flash_cache,");
    else
        L << QStringLiteral("COALESCE(atbl.flash_cache, ptbl.def_flash_cache),")
          << QStringLiteral("COALESCE(atbl.cell_flash_cache, ptbl.def_cell_flash_cache),");
    L << QStringLiteral("tbls.row_movement, tbls.dependencies, COALESCE(atbl.compression, tbls.compression),");
    L << (V < svo11i ? QStringLiteral("null as compress_for,")
                     : QStringLiteral("COALESCE(atbl.compress_for, tbls.compress_for),"));
    L << QStringLiteral("ptbl.partitioning_type, ptbl.subpartitioning_type, ptbl.partition_count,")
      << QStringLiteral("ptbl.def_subpartition_count,");
    L << (V < svo11i ? QStringLiteral("null as ref_ptn_constraint_name, null as interval,")
                     : QStringLiteral("ptbl.ref_ptn_constraint_name, ptbl.interval,"));
    L << QStringLiteral("ntbl.parent_table_name, ntbl.parent_table_column, ntbl.return_type");
    // The comma leads here because the line before ends the list without one. The type of a queue
    // table lands at position 47 and partitioned at 48; before 10i position 47 is null, so the
    // test on it in LoadTables passes over no row.
    L << (V < svo10i ? QStringLiteral(",null as qtype") : QStringLiteral(",qt.type as qtype"));
    // all_all_tables lists object tables as well as relational ones, whereas all_tables has
    // relational ones only. The joins are therefore left joins, and an object table simply gets
    // null from atbl.
    L << QStringLiteral(",tbls.partitioned") << QStringLiteral("From sys.all_all_tables tbls")
      << QStringLiteral("Left Join sys.all_tables atbl") << QStringLiteral("On tbls.owner = atbl.owner")
      << QStringLiteral("And tbls.table_name = atbl.table_name") << QStringLiteral("Left Join all_part_tables ptbl")
      << QStringLiteral("On tbls.owner = ptbl.owner") << QStringLiteral("And tbls.table_name = ptbl.table_name")
      << QStringLiteral("Left Join all_nested_tables ntbl") << QStringLiteral("On tbls.owner = ntbl.owner")
      << QStringLiteral("And tbls.table_name = ntbl.table_name");
    // Must be present under the same condition that selects qt.type above, or the alias qt would
    // be unknown to the server.
    if (V >= svo10i)
        L << QStringLiteral("Left Join all_queue_tables qt") << QStringLiteral("On tbls.owner = qt.owner")
          << QStringLiteral("And tbls.table_name = qt.queue_table");
    // The conditions leave out tables in the recycle bin, storage tables of nested tables,
    // secondary objects of domain indexes, and object tables with system-generated identifiers.
    // Since a WHERE is already there, the filter appended next has to begin with AND, which is
    // what LoadTables passes to ObjFilter.
    L << QStringLiteral("Left Join all_tab_comments com") << QStringLiteral("On tbls.owner = com.owner")
      << QStringLiteral("And tbls.table_name = com.table_name") << QStringLiteral("And com.table_type = 'TABLE'")
      << QStringLiteral("Where tbls.dropped <> 'YES' AND") << QStringLiteral("      tbls.nested = 'NO' AND")
      << QStringLiteral("      NVL(tbls.object_id_type,'$') <> 'SYSTEM GENERATED' AND")
      << QStringLiteral("      tbls.secondary = 'N'");
    if (!Filter.isEmpty()) L << Filter;
    L << QStringLiteral("Order By tbls.table_name, tbls.owner");
    return L;
}

// Gives one row per location file, with the table's own attributes repeated on each. The left join
// keeps an external table that has no location. There is no WHERE in the text, so the filter must
// bring its own. The order keeps a table's rows together, which the grouping loop in
// LoadExternalTables depends on.
QStringList ExternalQuery(const QString& Filter) {
    QStringList L{QStringLiteral("Select etbl.owner, etbl.table_name, etbl.type_name,"),
                  QStringLiteral("etbl.default_directory_name, etbl.access_parameters,"),
                  QStringLiteral("etbl.reject_limit, eloc.location"),
                  QStringLiteral("From sys.all_external_tables etbl"),
                  QStringLiteral("Left Join sys.all_external_locations eloc"),
                  QStringLiteral("On etbl.owner = eloc.owner"),
                  QStringLiteral("And etbl.table_name = eloc.table_name")};
    if (!Filter.isEmpty()) L << Filter;
    L << QStringLiteral("Order By etbl.table_name, etbl.owner");
    return L;
}

// The catalog column list both halves of the column query's union select.
const char* const KColumnList =
    "OWNER, TABLE_NAME, COLUMN_NAME, DATA_TYPE, DATA_TYPE_MOD, DATA_TYPE_OWNER, DATA_LENGTH, DATA_PRECISION, "
    "DATA_SCALE, NULLABLE, COLUMN_ID, DEFAULT_LENGTH, DATA_DEFAULT, NUM_DISTINCT, LOW_VALUE, HIGH_VALUE, DENSITY, "
    "NUM_NULLS, CHARACTER_SET_NAME, CHAR_COL_DECL_LENGTH, AVG_COL_LEN, CHAR_LENGTH, CHAR_USED, V80_FMT_IMAGE, "
    "DATA_UPGRADED, HIDDEN_COLUMN, VIRTUAL_COLUMN, SEGMENT_COLUMN_ID, INTERNAL_COLUMN_ID, QUALIFIED_COL_NAME";

// Gives one row per column, read by LoadColumns at positions 0 to 22. The single arg call fills
// both %1 marks with the same list, which keeps the two halves of the UNION ALL equal in number
// and order of columns. Nested tables are joined on the qualified name, the other views on the
// plain column name.
QStringList ColumnQuery(const QString& Filter) {
    const QString List = QLatin1String(KColumnList);
    QStringList L{QStringLiteral("Select cols.owner, cols.table_name, cols.column_id, cols.qualified_col_name,"),
                  QStringLiteral("cols.data_type_owner, cols.data_type, cols.data_type_mod, cols.data_length,"),
                  QStringLiteral("cols.data_precision, cols.data_scale, cols.char_length, cols.char_used,"),
                  QStringLiteral("cols.nullable, cols.data_default, cols.virtual_column, cols.hidden_column,"),
                  QStringLiteral("nest.table_name as nest_table_name, nest.return_type as nest_return_type,"),
                  QStringLiteral("COALESCE(attr.substitutable, nest.element_substitutable) as substitutable,"),
                  QStringLiteral("cons.cons_type_owner, cons.cons_type_name, cons.cons_type_only, com.comments"),
                  QStringLiteral("FROM (SELECT %1 FROM sys.all_tab_cols UNION ALL SELECT %1 FROM "
                                 "sys.all_nested_table_cols) cols")
                      .arg(List),
                  QStringLiteral("Left Join sys.all_nested_tables nest"),
                  QStringLiteral("On cols.owner = nest.table_type_owner"),
                  QStringLiteral("And cols.table_name = nest.parent_table_name"),
                  QStringLiteral("And cols.qualified_col_name = nest.parent_table_column"),
                  QStringLiteral("Left Join sys.all_obj_colattrs attr"),
                  QStringLiteral("On cols.owner = attr.owner"),
                  QStringLiteral("And cols.table_name = attr.table_name"),
                  QStringLiteral("And cols.column_name = attr.column_name"),
                  QStringLiteral("Left Join sys.all_cons_obj_columns cons"),
                  QStringLiteral("On cols.owner = cons.owner"),
                  QStringLiteral("And cols.table_name = cons.table_name"),
                  QStringLiteral("And cols.column_name = cons.column_name"),
                  QStringLiteral("Left Join sys.all_col_comments com"),
                  QStringLiteral("On cols.owner = com.owner"),
                  QStringLiteral("And cols.table_name = com.table_name"),
                  QStringLiteral("And cols.column_name = com.column_name")};
    if (!Filter.isEmpty()) L << Filter;
    // Sorting by table and owner brings a table's columns together, so LoadColumns looks the table
    // up once per run of rows. Sorting by column_id makes it add the columns in their position
    // order.
    L << QStringLiteral("Order By cols.table_name, cols.owner, cols.column_id");
    return L;
}

// REF columns with their scope, read at positions 0 to 6. The first three form the key under which
// LoadColumns stores the row.
QStringList RefQuery(const QString& Filter) {
    QStringList L{QStringLiteral("Select r.owner, r.table_name, r.column_name, r.with_rowid,"),
                  QStringLiteral("r.is_scoped, r.scope_table_owner, r.scope_table_name"),
                  QStringLiteral("From sys.all_refs r")};
    if (!Filter.isEmpty()) L << Filter;
    L << QStringLiteral("Order By r.table_name, r.owner, r.column_name");
    return L;
}

// Selects LOB attributes at positions 0 to 19 for ReadLob, with nulls holding the places a server
// version cannot fill. There are three steps: before 11i neither securefile nor segment_created is
// read, on 11i itself only securefile, and on later versions both.
QStringList LobQuery(TOracleVersion V, const QString& Filter) {
    QStringList L{QStringLiteral("Select l.owner, l.table_name, l.column_name, l.segment_name,"),
                  QStringLiteral("l.tablespace_name, l.index_name, l.chunk, l.pctversion, l.retention,"),
                  QStringLiteral("l.freepools, l.cache, l.logging,")};
    L << (V < svo11i ? QStringLiteral("null as encrypt, null as compression, null as deduplication,")
                     : QStringLiteral("l.encrypt, l.compression, l.deduplication,"));
    L << QStringLiteral("l.in_row, l.Format, l.partitioned,");
    if (V < svo11i)
        L << QStringLiteral("null as securefile, null as segment_created");
    else if (V == svo11i)
        L << QStringLiteral("l.securefile, null as segment_created");
    else
        L << QStringLiteral("l.securefile, l.segment_created");
    L << QStringLiteral("From sys.all_lobs l");
    if (!Filter.isEmpty()) L << Filter;
    L << QStringLiteral("Order By l.table_name, l.owner, l.column_name");
    return L;
}

// Varray columns at positions 0 to 8. LoadColumns takes the key from the first three and
// ReadVArray reads the rest.
QStringList VArrayQuery(const QString& Filter) {
    QStringList L{QStringLiteral("Select v.owner, v.parent_table_name, v.parent_table_column,"),
                  QStringLiteral("v.type_owner, v.type_name, v.lob_name, v.storage_spec,"),
                  QStringLiteral("v.return_type, v.element_substitutable"), QStringLiteral("From sys.all_varrays v")};
    if (!Filter.isEmpty()) L << Filter;
    L << QStringLiteral("Order By v.parent_table_name, v.owner, v.parent_table_column");
    return L;
}

// One REF row, copied by value into a hash until its column turns up. The scope names are filled
// only when Scoped is true and stay empty otherwise.
struct TRefRow {
    bool RowID = false;
    bool Scoped = false;
    QString ScopedOwner;
    QString ScopedName;
};

// Joins the three parts with dots, as in HR.EMP.PHOTO. An empty column name gives the prefix
// HR.EMP. with its trailing dot, which LoadColumns uses to build many keys from one table. Every
// writer and reader of the detail hashes has to pass names in the same quoted or unquoted form, or
// the lookups miss.
QString ColumnKey(const QString& Owner, const QString& Table, const QString& Column) {
    return Owner + u'.' + Table + u'.' + Column;
}

// Str(I, NullMsg) for a column whose few values repeat row after row (type names): a text met before is handed out
// again, shared, instead of being made anew for every row.
QString RepeatedStr(const TOracleRead& R, int I, const QString& NullMsg, QList<QString>& Seen) {
    // A null skips the search and goes straight to Str, so NullMsg is still applied.
    if (!R.IsNull(I))
        for (const QString& Text : Seen)
            if (R.Reads(I, Text)) return Text;
    QString Text = R.Str(I, NullMsg);
    // The limit of 32 bounds the search made for each row. Once the list is full, a new text is
    // still returned, only not remembered. Empty texts are not stored either.
    if (!Text.isEmpty() && Seen.size() < 32) Seen << Text;
    return Text;
}

// Builds one LOB description from the current row of LobQuery and hands it to the caller, who owns
// it. Positions 0 to 2 are the key and are read by the caller. The version picks the class: up to
// and including 11i it is TOracle8Lob, from 11.2 on TOracle11Lob.
std::unique_ptr<TOracleLob> ReadLob(const TOracleRead& R, TOracleVersion V) {
    std::unique_ptr<TOracleLob> Lob;
    if (V < svo11_2i)
        Lob = std::make_unique<TOracle8Lob>();
    else
        Lob = std::make_unique<TOracle11Lob>();
    Lob->Segment = WithoutSystemName(R.Str(3));
    Lob->Tablespace = R.Name(4);
    Lob->Index = WithoutSystemName(R.Str(5));
    Lob->Chunk = R.Int(6, 0);
    Lob->PCTVersion = R.Int(7, 10);
    Lob->Retention = R.Int(8, 0);
    Lob->Freepools = R.Int(9, 0);
    // A text other than these three leaves Cache at the value the new object was created with.
    const QString Cache = R.Str(10);
    if (Cache == u"YES")
        Lob->Cache = lcmYes;
    else if (Cache == u"NO")
        Lob->Cache = lcmNo;
    else if (Cache == u"CACHEREADS")
        Lob->Cache = lcmCacheReads;
    Lob->Logging = R.Is(11, "YES");
    // NO and null are kept apart here and in the next two attributes: NO means the server reported
    // the feature as off, while null, as selected for servers before 11i, means there is nothing
    // to report and becomes the None value.
    const QString Encrypt = R.Str(12);
    Lob->Encrypt = Encrypt == u"YES" ? leYes : Encrypt == u"NO" ? leNo : leNone;
    const QString Compression = R.Str(13);
    Lob->Compression = Compression == u"LOW"      ? lcLow
                       : Compression == u"MEDIUM" ? lcMedium
                       : Compression == u"HIGH"   ? lcHigh
                       : Compression == u"NO"     ? lcNo
                                                  : lcNone;
    const QString Dedup = R.Str(14);
    Lob->Deduplication = Dedup == u"LOB" ? ldLob : Dedup == u"NO" ? ldNo : ldNone;
    Lob->InRow = R.Is(15, "YES");
    const QString Format = R.Str(16);
    Lob->Format = Format == u"ENDIAN SPECIFIC" ? lfSpecific : Format == u"ENDIAN NEUTRAL" ? lfNeutral : lfNA;
    Lob->Partitioned = R.Is(17, "YES");
    Lob->SecureFile = R.Is(18, "YES");
    Lob->SegmentCreated = R.Is(19, "YES");
    return Lob;
}

// Reads positions 3 to 8 of the current VArrayQuery row into a new object owned by the caller. The
// flags are true only on the exact text shown, so a null reads as false.
std::unique_ptr<TOracleVArray> ReadVArray(const TOracleRead& R) {
    auto V = std::make_unique<TOracleVArray>();
    V->TypeOwner = R.Name(3);
    V->TypeName = R.Name(4);
    V->LobName = R.Name(5);
    V->DefaultStorage = R.Is(6, "DEFAULT");
    V->ReturnValue = R.Is(7, "VALUE");
    V->Substitutable = R.Is(8, "Y");
    return V;
}

} // namespace

// Reads the table rows into S->Tables(), then completes the external ones. When loading of tables
// is switched off it returns true with the list untouched, which callers see as success.
// S->Queues() has to be filled beforehand for the queue check below to find anything.
bool TOracleLoad::LoadTables() {
    if (PhysicalConnect->IsStopLoad(QStringLiteral("Table"))) return true;
    try {
        TOracleSchema* S = OracleSchema();
        const TOracleVersion V = PhysicalConnect->ServerVersion();
        // TableQuery already has a WHERE, so the filter is asked for with a leading AND;
        // LoadExternalTables asks for WHERE instead.
        TDbQuery& Q = OpenCatalog(TableQuery(
            V, ObjFilter(QStringLiteral("tbls.table_name"), QStringLiteral("tbls.owner"), QStringLiteral(" AND "))));
        const TOracleRead R{*this, Q};
        int Row = 0;
        int Total = 1000;
        for (; !Q.Eof(); Q.Next()) {
            if (RowProgress(KTables, ++Row, Total, true)) return false;
            // A non-null queue type marks a queue table, which is not listed as an ordinary table.
            if (!R.IsNull(47)) continue;
            const QString Name = R.Name(0, QStringLiteral("Table name is null"));
            const QString Owner = R.Name(1, QStringLiteral("Table owner is null"));
            // Tables known as queues under the same owner and name are passed over too. Before
            // 10i, where the queue type is null, this is the check that can still catch them.
            if (S->Queues()->GetDict(Owner + u'.' + Name)) continue;
            auto T = std::make_unique<TOracleTable>();
            T->UseOraName = true;
            T->WriteName(Name);
            T->WriteOwner(Owner);
            T->ID = T->OraID();
            T->SystemObject = false;
            const QString Comment = R.Str(2);
            if (!R.IsNull(2))
                AddProperty(T->Properties(), Name, Owner, QStringLiteral("Table"), QStringLiteral("Table"), QString(),
                            Comment);
            T->SetFileGroup(R.Name(3, QString(), T->GetFileGroup()));
            T->Cluster = R.Name(5);
            T->ClusterOwner = R.Name(4);
            const QString IOT = R.Str(6);
            // An ordinary heap table has no IOT type, so empty means off. What is neither IOT nor
            // IOT_OVERFLOW is taken as a mapping table.
            if (IOT.isEmpty())
                T->IOTType = itOff;
            else if (IOT == u"IOT")
                T->IOTType = itBase;
            else if (IOT == u"IOT_OVERFLOW")
                T->IOTType = itOverflow;
            else
                T->IOTType = itMapping;
            // Has to be set here, because the overflow row itself is dropped at the end of the
            // loop and leaves no entry in the list to tell that one was met.
            if (T->IOTType == itOverflow) FOverflowSeen = true;
            // For these two kinds iot_name names the index-organized table they belong to, so it
            // is required; for other tables IOTName is left alone.
            if (T->IOTType == itOverflow || T->IOTType == itMapping)
                T->IOTName = R.Name(7, QStringLiteral("Table IOT name is null"));
            // The value the new object already holds is passed as the fallback for a null column,
            // here and in the similar reads below, so the defaults live in TOracleTable and not in
            // this loop.
            T->PCTFree = R.Int(8, T->PCTFree);
            T->PCTUsed = R.Int(9, T->PCTUsed);
            T->IniTrans = R.Int(10, T->IniTrans);
            T->MaxTrans = R.Int(11, T->MaxTrans);
            T->InitialExtent = StorageText(R.Str(12, QString(), T->InitialExtent));
            T->NextExtent = StorageText(R.Str(13, QString(), T->NextExtent));
            T->MinExtent = StorageText(R.Str(14, QString(), T->MinExtent));
            T->MaxExtent = StorageText(R.Str(15, QString(), T->MaxExtent));
            T->PCTIncrease = StorageText(R.Str(16, QString(), T->PCTIncrease));
            T->Freelists = R.Int(17, T->Freelists);
            T->FreelistGroups = R.Int(18, T->FreelistGroups);
            T->Logging = R.Is(19, "YES");
            T->Degree = R.Str(20, QString(), T->Degree);
            T->Instances = R.Str(21, QString(), T->Instances);
            T->Cache = R.Is(22, "Y");
            T->TableLock = R.Is(23, "ENABLED");
            // Both parts of the type name must be there for the table to count as an object table;
            // with one missing, neither is set.
            if (!R.IsNull(24) && !R.IsNull(25)) {
                T->TypeOwner = R.Name(24);
                T->TypeName = R.Name(25);
            }
            T->Temporary = R.Is(26, "Y");
            const QString Duration = R.Str(27);
            // The duration is null for a permanent table. SYS$SESSION keeps rows until the session
            // ends; another text, normally SYS$TRANSACTION, gives tdTransaction.
            T->Duration = Duration.isEmpty() ? tdOff : Duration == u"SYS$SESSION" ? tdSession : tdTransaction;
            T->Secondary = R.Is(28, "Y");
            T->IsReadOnly = R.Is(30, "YES");
            T->RowMovement = R.Is(34, "ENABLED");
            T->Dependencies = R.Is(35, "ENABLED");
            T->Compression = R.Is(36, "ENABLED");
            const QString CompressFor = R.Str(37);
            // Depends on Compression having been set two lines up. ENABLED with QUERY LOW gives
            // cfQueryLow, ENABLED with BASIC gives cfBasic, and a disabled or null compression
            // gives cfOff whatever the text says.
            T->CompressFor = !CompressFor.isEmpty() && T->Compression ? CompressForOf(CompressFor) : cfOff;
            T->BufferPool = R.Str(31, QString(), T->BufferPool);
            T->FlashCache = R.Str(32, QString(), T->FlashCache);
            T->CellFlashCache = R.Str(33, QString(), T->CellFlashCache);
            T->Nested = R.Is(29, "YES");
            T->IsPartitioned = R.Is(48, "YES");
            T->PartitionType = PartitionTypeOf(R.Str(38));
            T->PartitionSubType = PartitionTypeOf(R.Str(39));
            T->PartitionCount = R.Int(40, T->PartitionCount);
            T->PartitionSubCount = R.Int(41, T->PartitionSubCount);
            T->PartitionConstraint = R.Str(42, QString(), T->PartitionConstraint);
            T->PartitionInterval = R.Str(43, QString(), T->PartitionInterval);
            T->Hidden = IsSnapshotLogComment(Comment);
            // an overflow segment's storage goes with its table's definition, never as a table of its own
            if (T->Nested || T->IOTType == itOverflow) continue;
            // Taken into a variable first because the order in which call arguments are evaluated
            // is not fixed: with both in one call, release() could empty T before DisplayName()
            // ran. The key must equal the Owner.Name text that LoadExternalTables and LoadColumns
            // look up.
            const QString Key = T->DisplayName();
            S->Tables()->AddDict(Key, T.release());
        }
        if (CancelProcess(KTables, 90, 100)) return false;
        // Runs after the table rows are read to the end, since it finds its tables in the list
        // just filled. It has no try of its own, so its exceptions end in the catch below.
        if (!LoadExternalTables(Row, Total)) return false;
        return !CancelProcess(KTables, 100, 100);
    } catch (const std::exception& E) {
        return FamilyFailed(E, QStringLiteral("Load Tables"));
    }
}

// Adds external attributes and locations to tables already in the list. The outer loop starts a
// table, the inner one consumes that table's rows. Row and Total come in by reference so that the
// progress count runs on from the table rows. Returns false only when the user cancels.
bool TOracleLoad::LoadExternalTables(int& Row, int& Total) {
    TOracleSchema* S = OracleSchema();
    TDbQuery& Q = OpenCatalog(ExternalQuery(
        ObjFilter(QStringLiteral("etbl.table_name"), QStringLiteral("etbl.owner"), QStringLiteral("WHERE "))));
    const TOracleRead R{*this, Q};
    while (!Q.Eof()) {
        if (RowProgress(KTables, ++Row, Total, true)) return false;
        const QString Owner = R.Name(0, QStringLiteral("External table owner is null"));
        const QString Name = R.Name(1, QStringLiteral("External table name is null"));
        auto* T = dynamic_cast<TOracleTable*>(S->Tables()->GetDict(Owner + u'.' + Name));
        // The external table may be absent from the list, for instance because LoadTables passed
        // over it. Each of its rows is then skipped singly, and Next is needed here because the
        // outer loop does not advance by itself.
        if (!T) {
            Q.Next();
            continue;
        }
        T->ExternalName = R.Name(2, QString(), T->ExternalName);
        T->ExternalDirectory = R.Str(3, QString(), T->ExternalDirectory);
        T->ExternalAccess = R.Str(4, QString(), T->ExternalAccess);
        T->ExternalRejectLimit = R.Str(5, QString(), T->ExternalRejectLimit);
        // Emptied first because the inner loop appends, starting with the current row.
        T->ExternalLocations.clear();
        // the table's row is taken whatever its type text; its followers while they name the same table
        bool First = true;
        while (!Q.Eof()) {
            if (!First) {
                // Breaks without advancing, so the outer loop finds the first row of the next
                // table still current. With rows A/f1, A/f2, B/g1 the inner loop takes f1 and f2,
                // stops on g1, and the outer loop then starts B there. That row is counted only
                // once, as progress is stepped after this test.
                if (R.Name(2) != T->ExternalName || R.Name(0) + u'.' + R.Name(1) != T->DisplayName()) break;
                if (RowProgress(KTables, ++Row, Total, true)) return false;
            }
            First = false;
            T->ExternalLocations << R.Str(6, QStringLiteral("External location is null"));
            Q.Next();
        }
    }
    return true;
}

// Loads the columns of the listed tables in two stages: the LOB, varray and REF rows go into
// hashes, then the column rows are streamed and each takes its details by key. LoadTables must
// have run, as rows of tables not in the list are passed over; with an empty list nothing is
// queried.
bool TOracleLoad::LoadColumns() {
    TOracleSchema* S = OracleSchema();
    if (S->Tables()->Count() == 0) return true;
    std::unique_ptr<TDbQuery> QRef;
    std::unique_ptr<TDbQuery> QLob;
    std::unique_ptr<TDbQuery> QVar;
    // These hashes own what they point to until a column takes it. They hold raw pointers because
    // QHash copies its values and a unique_ptr cannot be copied, so each way out after this has to
    // call FreeLeft.
    QHash<QString, TOracleLob*> Lobs;
    QHash<QString, TOracleVArray*> VArrays;
    // Deletes the details no column claimed. Clearing the hashes makes a second call harmless: if
    // something throws after the FreeLeft at the end of the loop, the catch block calls it again
    // on empty hashes instead of deleting twice.
    auto FreeLeft = [&] {
        qDeleteAll(Lobs);
        qDeleteAll(VArrays);
        Lobs.clear();
        VArrays.clear();
    };
    try {
        const TOracleVersion V = PhysicalConnect->ServerVersion();
        QLob = PhysicalConnect->CreateQuery();
        QLob->SQL() = LobQuery(V, ColFilter(QStringLiteral("l.column_name"), QStringLiteral("l.owner")));
        QLob->Open();
        for (const TOracleRead R{*this, *QLob}; !QLob->Eof(); QLob->Next()) {
            const QString Key = ColumnKey(R.Name(0), R.Name(1), R.Name(2));
            std::unique_ptr<TOracleLob> Lob = ReadLob(R, V);
            // The first row for a key wins. With a repeated key Lob is not released, so its
            // unique_ptr frees the duplicate; inserting it anyway would overwrite and leak the
            // earlier pointer.
            if (!Lobs.contains(Key)) Lobs.insert(Key, Lob.release());
        }
        QVar = PhysicalConnect->CreateQuery();
        QVar->SQL() = VArrayQuery(ColFilter(QStringLiteral("v.parent_table_column"), QStringLiteral("v.owner")));
        QVar->Open();
        for (const TOracleRead R{*this, *QVar}; !QVar->Eof(); QVar->Next()) {
            const QString Key = ColumnKey(R.Name(0), R.Name(1), R.Name(2));
            std::unique_ptr<TOracleVArray> VArray = ReadVArray(R);
            if (!VArrays.contains(Key)) VArrays.insert(Key, VArray.release());
        }
        // REF rows by key as well: their order (by column name) is not the column rows' order (by column id)
        QRef = PhysicalConnect->CreateQuery();
        QRef->SQL() = RefQuery(ColFilter(QStringLiteral("r.column_name"), QStringLiteral("r.owner")));
        QRef->Open();
        QHash<QString, TRefRow> Refs;
        for (const TOracleRead R{*this, *QRef}; !QRef->Eof(); QRef->Next()) {
            TRefRow Ref;
            const QString Key = ColumnKey(R.Name(0, QStringLiteral("Scope table owner is null")),
                                          R.Name(1, QStringLiteral("Scope table name is null")),
                                          R.Name(2, QStringLiteral("Scope table column is null")));
            Ref.RowID = R.Is(3, "YES");
            Ref.Scoped = R.Is(4, "YES");
            if (Ref.Scoped) {
                Ref.ScopedOwner = R.Name(5, QStringLiteral("Scope table owner is null"));
                Ref.ScopedName = R.Name(6, QStringLiteral("Scope table name is null"));
            }
            // As with the other two hashes, the first row for a key is kept, though here by value,
            // so nothing needs freeing.
            if (!Refs.contains(Key)) Refs.insert(Key, Ref);
        }
        // the detail queries are read to their ends first, so the column rows stream instead of waiting in
        // memory while another query takes the connection
        TDbQuery& Q = OpenCatalog(
            ColumnQuery(ColFilter(QStringLiteral("cols.qualified_col_name"), QStringLiteral("cols.owner"))));
        const TOracleRead R{*this, Q};
        int Row = 0;
        int Total = S->Tables()->Count();
        // the table is looked up, and its names quoted, only when the row's owner or table changes, told by the
        // bytes of those two, compared row after row without decoding
        std::string OwnerBytes;
        std::string TableBytes;
        QString TableText;
        QString NameMsg;
        QString TypeMsg;
        bool Looked = false;
        TBaseColumnObject* Table = nullptr;
        TBaseTable* AsTable = nullptr;
        // the detail key of a column: the table's part, then the column name, in one buffer reused row after row
        QString Key;
        qsizetype KeyPrefix = 0;
        QList<QString> TypeTexts;
        // Lets a schema with no LOB, varray or REF columns skip building a key for each row. It is
        // worked out before the loop, while the hashes are still full.
        const bool HasDetails = !Refs.isEmpty() || !Lobs.isEmpty() || !VArrays.isEmpty();
        for (; !Q.Eof(); Q.Next()) {
            if (RowProgress(KColumns, ++Row, Total, false)) {
                FreeLeft();
                return false;
            }
            // Both comparisons are made into variables on purpose. Nothing else fills the two
            // buffers, so the call also has to remember the row's bytes; joined with &&, a change
            // of owner would skip the second call and leave the old table name in TableBytes.
            const bool SameOwner = R.SameBytes(0, OwnerBytes);
            const bool SameTable = R.SameBytes(1, TableBytes);
            // Looked forces the lookup on the first row, when the buffers hold nothing yet. A
            // table that is not found is remembered as null, so its other rows are skipped without
            // searching again.
            if (!Looked || !SameOwner || !SameTable) {
                Looked = true;
                TableText = QuoteOracleName(R.Str(0)) + u'.' + QuoteOracleName(R.Str(1));
                Table = dynamic_cast<TBaseColumnObject*>(S->Tables()->GetDict(TableText));
                // clusters in the list take columns but no comments
                AsTable = dynamic_cast<TBaseTable*>(Table);
                if (Table) {
                    // Example: for HR.EMP the buffer holds HR.EMP. and KeyPrefix is 7. Column
                    // PHOTO is appended to give HR.EMP.PHOTO, and the next column cuts back to 7
                    // characters before adding its own name.
                    Key = ColumnKey(Table->ReadOwner(), Table->ReadName(), QString());
                    KeyPrefix = Key.size();
                }
                NameMsg = QStringLiteral("Column name is null for table %1").arg(TableText);
                TypeMsg = QStringLiteral("Column datatype is null for table %1").arg(TableText);
            }
            if (!Table) continue;
            // Hidden columns and those without a position, such as the ones Oracle adds for its
            // own use, do not become column objects.
            if (R.Is(15, "YES") || R.IsNull(2)) continue;
            auto C = std::make_unique<TOracleColumn>();
            // rows without a position were passed over above
            C->ColPos = R.Int(2, 0);
            C->ColName = R.Name(3, NameMsg);
            C->WriteDataType(RepeatedStr(R, 5, TypeMsg, TypeTexts));
            // Oracle puts precision and time zone inside the type name. TIMESTAMP(6) WITH TIME
            // ZONE is kept whole in SizeType while the data type becomes plain TIMESTAMP. The full
            // text must be saved before WriteDataType replaces it.
            if (C->DataType().startsWith(u"TIMESTAMP")) {
                C->SizeType = C->DataType();
                C->WriteDataType(QStringLiteral("TIMESTAMP"));
            }
            // XMLTYPE comes with an owner in the dictionary, like a user's type. Leaving UDTOwner
            // empty sends it down the branch for built-in types, so its name is not quoted below.
            if (C->DataType() != u"XMLTYPE") C->UDTOwner = R.Name(4);
            C->DataTypeMod = R.Str(6);
            if (!C->UDTOwner.isEmpty()) {
                C->WriteDataType(QuoteOracleName(C->DataType()));
            } else {
                // Zero and negative numbers are real scales, as in NUMBER(10,-2), so null needs a
                // value outside Oracle's range of -84 to 127; -99 serves for both precision and
                // scale.
                C->Precision = R.Int(8, -99);
                C->Scale = R.Int(9, -99);
                // Length in bytes goes to FRaw and length in characters to SetRawSize. A
                // VARCHAR2(10 CHAR) in a character set of up to four bytes gives 40 and 10.
                C->FRaw = R.Int(7, -1);
                C->SetRawSize(R.Int(10, -1));
                // Only these two types can be declared in either bytes or characters. B means
                // bytes, and anything else is taken as CHAR.
                if (C->DataType() == u"CHAR" || C->DataType() == u"VARCHAR2")
                    C->SizeType = R.Is(11, "B") ? QStringLiteral("BYTE") : QStringLiteral("CHAR");
            }
            C->Nullable = R.Is(12, "Y");
            C->DefaultValue = R.Str(13);
            C->VirtualColumn = R.Is(14, "YES");
            C->HiddenColumn = R.Is(15, "YES");
            C->NestTable = R.Name(16);
            C->NestReturnType = R.Str(17);
            C->Substitutable = R.Is(18, "Y");
            // The flag above is false for both N and null; the raw text is kept as well so that
            // the two can still be told apart.
            C->SubsValue = R.Str(18);
            C->ConsTypeOwner = R.Name(19);
            C->ConsTypeName = R.Name(20);
            C->ConsTypeOnly = R.Is(21, "Y");
            if (!R.IsNull(22) && AsTable)
                AddProperty(AsTable->Properties(), R.Name(1, QStringLiteral("Column Table Name is null")),
                            R.Name(0, QStringLiteral("Column owner is null")), QStringLiteral("Table"),
                            QStringLiteral("Column"), C->ColName, R.Str(22));
            if (HasDetails) {
                Key.truncate(KeyPrefix);
                Key += C->ColName;
                if (auto Ref = Refs.constFind(Key); Ref != Refs.constEnd()) {
                    C->RowID = Ref->RowID;
                    C->Scoped = Ref->Scoped;
                    C->ScopedOwner = Ref->ScopedOwner;
                    C->ScopedName = Ref->ScopedName;
                }
                // take removes the pointer from the hash as it hands it to the column, so FreeLeft
                // cannot delete it later. Reading it with value() instead would leave the column
                // holding a deleted object. A missing key gives null and the column stays without
                // a LOB.
                if (TOracleLob* Lob = Lobs.take(Key)) C->WriteLob(Lob);
                if (TOracleVArray* VArray = VArrays.take(Key)) C->WriteVArray(VArray);
            }
            C->InTable = AsTable;
            // The raw pointer is kept because C is empty after release, and the column is still
            // needed for the nested table entry.
            TOracleColumn* Column = C.release();
            Table->Columns()->Add(Column);
            if (!Column->NestTable.isEmpty()) S->NestedTables()->AddDict(Column->ColName, Column);
        }
        FreeLeft();
        const bool Stop = CancelProcess(KColumns, 100, 100);
        return !Stop;
    } catch (const std::exception& E) {
        FreeLeft();
        return FamilyFailed(E, QStringLiteral("Load Columns"));
    }
}

// Finds tables whose names mark them as leftovers of a rebuild, matches each with the table it
// came from, and has it measured. Tables and columns must be loaded first. A first pass marks the
// leftovers, so that the second never takes one leftover as the origin of another.
bool TOracleLoad::ReadRebuildLeftovers() {
    TOracleSchema* S = OracleSchema();
    // the copy a rebuild fills and the old table it sets aside: their names carry a digest of their table's whole
    // name, or, as older versions named them, its hash, which many names share
    static const QRegularExpression Named(
        QStringLiteral(R"x(^"?zelvo_(?:old_([0-9a-f]{12})|([0-9a-f]{12})_\d{1,3})"?$)x"));
    static const QRegularExpression Hashed(
        QStringLiteral(R"x(^"?zelvo_(?:old_(-?\d{1,10})|(-?\d{1,10})_\d{1,3})"?$)x"));
    // Each pattern has two alternatives and only one of its groups is filled. For
    // zelvo_old_0123456789ab it is the first, for zelvo_0123456789ab_7 the second; both give
    // 0123456789ab.
    const auto Captured = [](const QRegularExpressionMatch& M) {
        return M.captured(1).isEmpty() ? M.captured(2) : M.captured(1);
    };
    std::vector<TOracleTable*> Found;
    for (TPersistent* Item : *S->Tables())
        if (auto* T = dynamic_cast<TOracleTable*>(Item)) {
            // The two patterns cannot both match one name: a digest has exactly 12 hexadecimal
            // digits, a hash at most 10 decimal ones with an optional minus.
            if (const QRegularExpressionMatch M = Named.match(T->ReadName()); M.hasMatch()) {
                T->FRebuildDigest = Captured(M);
                Found.push_back(T);
            } else if (const QRegularExpressionMatch H = Hashed.match(T->ReadName()); H.hasMatch()) {
                T->FRebuildNameHash = Captured(H).toInt();
                Found.push_back(T);
            }
        }
    if (Found.empty()) return true;
    // Runs a counting query and returns its number, or -1 when there is no row or the query fails.
    // A failure is logged and the query closed, so one unreadable table does not stop the work on
    // the others; -1 has to be read as unknown, not as empty.
    const auto Number = [&](const QString& Sql) -> qint64 {
        try {
            TDbQuery& Q = OpenCatalog({Sql});
            const qint64 N = Q.Eof() ? -1 : Q.Field(0).AsInt64();
            Q.Close();
            return N;
        } catch (const std::exception& E) {
            CloseQuietly(PhysicalConnect->Q());
            LogSkipped("counting the rows of a table a rebuild left", E);
            return -1;
        }
    };
    const auto Ref = [](const TOracleTable* T) {
        return QuoteOracleName(T->ReadOwner()) + u'.' + QuoteOracleName(T->ReadName());
    };
    for (TOracleTable* L : Found) {
        TOracleTable* Own = nullptr;
        int Candidates = 0;
        // Looks for the origin among tables of the same owner that are not marked as leftovers. A
        // digest is compared with the digest of the candidate's name, otherwise the older hash is
        // used. Candidates counts the matches, since Own alone would only show the last one.
        for (TPersistent* Item : *S->Tables())
            if (auto* T = dynamic_cast<TOracleTable*>(Item); T && T != L && T->ReadOwner() == L->ReadOwner() &&
                                                             T->FRebuildDigest.isEmpty() && !T->FRebuildNameHash) {
                if (!L->FRebuildDigest.isEmpty()
                        ? NameDigest(T->ReadName()) == L->FRebuildDigest
                        : TBaseTable::RebuildNameHashOf(T->ReadName()) == L->FRebuildNameHash) {
                    Own = T;
                    ++Candidates;
                }
            }
        // an older name matches its table for certain only where no other name has its hash: the compare tells
        if (Candidates > 1) Own = nullptr;
        // a table of the user's that merely has such a name is left as any other
        if (Own && !L->HoldsColumnsOf(*Own)) {
            // Clearing both marks makes it an ordinary table again, which also lets it be
            // considered as the origin of leftovers still to be handled.
            L->FRebuildDigest.clear();
            L->FRebuildNameHash.reset();
            continue;
        }
        // Empty when no origin was found or when several names shared the hash.
        L->FRebuildOf = Own ? Own->ReadName() : QString();
        // Three counts are offered: the rows in the leftover, whether the origin has a row at all,
        // and the leftover's rows missing from the origin. ROWNUM = 1 makes the second return 0 or
        // 1 without reading the whole table. With no origin the last two texts are empty.
        MeasureRebuildLeftover(*L, Own, Number, QStringLiteral("SELECT COUNT(*) FROM %1").arg(Ref(L)),
                               Own ? QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ROWNUM = 1").arg(Ref(Own))
                                   : QString(),
                               Own ? QStringLiteral("SELECT COUNT(*) FROM %1 zelvo_l WHERE %2")
                                         .arg(Ref(L), TOracleScript::RowMissingFrom(*Own, *L, Ref(Own)))
                                   : QString());
        // where the table is missing, or the name has only a hash, the compare tells which table it is
        if (Own && !L->FRebuildNameHash) AlertInterruptedRebuild(*L, L->ReadName());
    }
    return true;
}
