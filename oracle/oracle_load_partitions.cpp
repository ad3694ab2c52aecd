/*
 * Loads Oracle partition metadata from the catalog views into the schema objects already in
 * memory. The query builders write one Select for partitions and one for subpartitions, joined by
 * Union All, with a column layout that stays the same for all server versions. The Read functions
 * then pick the values out by column number, so a builder and its reader have to change together.
 * LOB and index rows are collected per owning object and nested before they are handed over, while
 * table rows go straight into the table's list. LoadPartitions runs the steps in order and shares
 * one row count among them for progress and cancelling.
 */
#include "oracle/oracle_load.h"

#include "core/base/errors.h"
#include "core/model/base_list.h"
#include "oracle/oracle_physical_connect.h"
#include "platform/dac/db_query.h"
#include "schema/oracle/oracle_column.h"
#include "schema/oracle/oracle_keys.h"
#include "schema/oracle/oracle_schema.h"
#include "schema/oracle/oracle_storage.h"
#include "schema/oracle/oracle_table.h"

#include <QHash>

#include <map>
#include <vector>

namespace {

// Shown as the progress caption, both while rows are read and for the closing 100 percent call.
const QString KPartitions = QStringLiteral("Loading Partitions");

// Turns the word DEFAULT, in any letter case, into a null string, so that a size left to the
// default looks the same as one that was not given. Other text passes unchanged: "Default" gives
// an empty result, "65536" stays "65536".
QString ClearDefault(const QString& Value) {
    return Value.compare(QLatin1String("DEFAULT"), Qt::CaseInsensitive) == 0 ? QString() : Value;
}

// Looks the text up as a whole. Text that is not among the keys leaves Current in place, so the
// null retention that is selected for servers below 11 does not overwrite the value the partition
// started with.
TRetention RetentionOf(const QString& Text, TRetention Current) {
    static const QHash<QString, TRetention> KKinds = {
        {QStringLiteral("YES"), reYes},        {QStringLiteral("No"), reNo},   {QStringLiteral("AUTO"), reAuto},
        {QStringLiteral("MIN"), reMin},        {QStringLiteral("MAX"), reMax}, {QStringLiteral("DEFAULT"), reDefault},
        {QStringLiteral("INVALID"), reInvalid}};
    return KKinds.value(Text, Current);
}

// Text outside the table yields cfOff. That includes the null compress_for that StorageChoices
// selects for servers below 11.
TCompressFor CompressForOf(const QString& Text) {
    static const QHash<QString, TCompressFor> KKinds = {{QStringLiteral("BASIC"), cfBasic},
                                                        {QStringLiteral("OLTP"), cfOLTP},
                                                        {QStringLiteral("QUERY LOW"), cfQueryLow},
                                                        {QStringLiteral("QUERY HIGH"), cfQueryHigh},
                                                        {QStringLiteral("ARCHIVE LOW"), cfArchiveLow},
                                                        {QStringLiteral("ARCHIVE HIGH"), cfArchiveHigh}};
    return KKinds.value(Text, cfOff);
}

// Builds the LOB query with 37 columns, numbered 0 to 36, whatever the version. A column that a
// server lacks is replaced by a null under the same name, because ReadLobPartition reads by
// position and a dropped column would shift all the later ones. Filter is either empty or a
// complete WHERE clause on p.table_owner.
QStringList LobPartitionQuery(TOracleVersion V, const QString& Filter) {
    const bool V11 = V >= svo11i;
    const bool V112 = V >= svo11_2i;
    // First half: one row per LOB partition. The subpartition columns are null here, and the empty
    // subpartition_name is what later marks the row as a partition.
    QStringList L{QStringLiteral("Select p.table_owner, p.table_name, p.column_name, p.lob_name, p.partition_name,"),
                  QStringLiteral("p.lob_partition_name, p.lob_indpart_name, null as lob_indsubpart_name,"),
                  QStringLiteral("p.partition_position, null as subpartition_position, null as subpartition_name,"),
                  QStringLiteral("null as lob_subpartition_name, p.tablespace_name, p.composite,"),
                  QStringLiteral("p.chunk, p.pctversion, p.cache, p.in_row, p.initial_extent, p.next_extent, "
                                 "p.min_extents, p.max_extents,")};
    L << (V11 ? QStringLiteral("p.max_size, p.retention, p.minretention,")
              : QStringLiteral("null as max_size, null as retention, null as minretention,"));
    L << QStringLiteral("p.pct_increase, p.freelists, p.freelist_groups, p.logging, p.buffer_pool,");
    L << (V112 ? QStringLiteral("p.flash_cache, p.cell_flash_cache,")
               : QStringLiteral("null as flash_cache, null as cell_flash_cache,"));
    // Three cases: from 11.2 all five columns are real, on 11 only segment_created is null, and
    // below 11 all five are null.
    L << (V112  ? QStringLiteral("p.encrypt, p.compression, p.deduplication, p.securefile, p.segment_created")
          : V11 ? QStringLiteral("p.encrypt, p.compression, p.deduplication, p.securefile, null as segment_created")
                : QStringLiteral("null as encrypt, null as compression, null as deduplication, null as securefile, "
                                 "null as segment_created"));
    L << QStringLiteral("From sys.all_lob_partitions p");
    if (!Filter.isEmpty()) L << Filter;
    // Second half: one row per LOB subpartition. Its partition_name is null, so lob_partition_name
    // is the only link back to the parent partition, and the partition position has to come from
    // the joined view l.
    L << QStringLiteral("Union All")
      << QStringLiteral("Select p.table_owner, p.table_name, p.column_name, p.lob_name, null as partition_name,")
      << QStringLiteral("p.lob_partition_name, null as lob_indpart_name, p.lob_indsubpart_name,")
      << QStringLiteral("l.partition_position, p.subpartition_position, p.subpartition_name,")
      << QStringLiteral("p.lob_subpartition_name, p.tablespace_name, null as composite,");
    if (V112) {
        L << QStringLiteral("p.chunk, p.pctversion, p.cache, p.in_row, p.initial_extent, p.next_extent, p.min_extents,")
          << QStringLiteral("p.max_extents, p.max_size, p.retention, p.minretention, p.pct_increase, p.freelists,")
          << QStringLiteral("p.freelist_groups, p.logging, p.buffer_pool, p.flash_cache, p.cell_flash_cache,")
          << QStringLiteral("p.encrypt, p.compression, p.deduplication, p.securefile, p.segment_created");
    } else {
        // Below 11.2 the numeric storage columns of this half are cast to text. Oracle rejects a
        // Union All whose matching columns belong to different type groups, so these casts depend
        // on the types of the same columns in the first half. Each cast needs its alias to keep
        // the column name readable.
        L << QStringLiteral("p.chunk, p.pctversion, p.cache, p.in_row, cast(p.initial_extent as varchar2(40)) as "
                            "initial_extent, cast(p.next_extent as varchar2(40)) as next_extent, cast(p.min_extents as "
                            "varchar2(40)) as min_extents,");
        if (V11)
            L << QStringLiteral("cast(p.max_extents as varchar2(40)) as max_extents, cast(p.max_size as varchar2(40)) "
                                "as max_size, p.retention, cast(p.minretention as varchar2(40)) as minretention, "
                                "cast(p.pct_increase as varchar2(40)) as pct_increase,")
              << QStringLiteral("cast(p.freelists as varchar2(40)) as freelists, cast(p.freelist_groups as "
                                "varchar2(40)) as freelist_groups, p.logging, p.buffer_pool, null as flash_cache, null "
                                "as cell_flash_cache,")
              << QStringLiteral("p.encrypt, p.compression, p.deduplication, p.securefile, null as segment_created");
        else
            L << QStringLiteral("cast(p.max_extents as varchar2(40)) as max_extents, null as max_size, null as "
                                "retention, null as minretention, cast(p.pct_increase as varchar2(40)) as "
                                "pct_increase, cast(p.freelists as varchar2(40)) as freelists,")
              << QStringLiteral("cast(p.freelist_groups as varchar2(40)) as freelist_groups, p.logging, "
                                "p.buffer_pool, null as flash_cache, null as cell_flash_cache,")
              << QStringLiteral("null as encrypt, null as compression, null as deduplication, null as securefile, "
                                "null as segment_created");
    }
    // The join adds the parent's position to a subpartition row. As an inner join it drops
    // subpartitions that have no visible partition row.
    L << QStringLiteral("From sys.all_lob_subpartitions p inner join sys.all_lob_partitions l")
      << QStringLiteral("On p.table_owner = l.table_owner and p.table_name = l.table_name and p.column_name = "
                        "l.column_name and p.lob_partition_name = l.lob_partition_name");
    // The same filter text serves both halves, which works only while the main view is called p in
    // each of them. It has to follow the On condition because it starts with WHERE.
    if (!Filter.isEmpty()) L << Filter;
    // The sort covers the combined result, so it uses bare column names without the p prefix.
    // Oracle sorts nulls last when ascending, which puts a partition's own row, with its null
    // subpartition_position, after the rows of its subpartitions.
    L << QStringLiteral("Order by table_name, table_owner, column_name, lob_partition_name, partition_position, "
                        "subpartition_position");
    return L;
}

// The lines both halves of the index and table partition queries share after the extents.
void StorageChoices(QStringList& L, TOracleVersion V, bool Table) {
    // Appends the columns from max_size to segment_created, which are columns 12 to 21 for an
    // index and 12 to 22 for a table. Both halves of a query must call this with the same
    // arguments, or their column lists no longer match.
    const bool V10 = V >= svo10i;
    const bool V11 = V >= svo11i;
    const bool V112 = V >= svo11_2i;
    L << (V11 ? QStringLiteral("p.max_size,") : QStringLiteral("null as max_size,"));
    L << QStringLiteral("p.pct_increase, p.freelists, p.freelist_groups, p.logging, p.buffer_pool,");
    L << (V112 ? QStringLiteral("p.flash_cache, p.cell_flash_cache,")
               : QStringLiteral("null as flash_cache, null as cell_flash_cache,"));
    // Tables have one column more than indexes, compress_for, placed between compression and
    // segment_created. This is why the table reader's numbers run one ahead of the index reader's
    // from segment_created on. On 10 only compression is real, and below 10 all three are null.
    if (Table) {
        L << (V112  ? QStringLiteral("p.compression, p.compress_for, p.segment_created,")
              : V11 ? QStringLiteral("p.compression, p.compress_for, null as segment_created,")
              : V10 ? QStringLiteral("p.compression, null as compress_for, null as segment_created,")
                    : QStringLiteral("null as compression, null as compress_for, null as segment_created,"));
    } else {
        L << (V11 ? QStringLiteral("p.compression,") : QStringLiteral("null as compression,"));
        L << (V112 ? QStringLiteral("p.segment_created,") : QStringLiteral("null as segment_created,"));
    }
}

// Builds the index query with 29 columns, 0 to 28, for ReadIndexPartition. The layout up to column
// 20 must stay equal to that of TablePartitionQuery, since ReadCommonPartition reads both.
QStringList IndexPartitionQuery(TOracleVersion V, const QString& Filter) {
    const QString Interval = V >= svo11_2i ? QStringLiteral("p.interval") : QStringLiteral("null as interval");
    QStringList L{QStringLiteral("Select p.index_owner, p.index_name, p.partition_name,"),
                  QStringLiteral("p.partition_position, null as subpartition_position, null as subpartition_name,"),
                  QStringLiteral("p.tablespace_name, p.composite, p.initial_extent, p.next_extent, p.min_extent, "
                                 "p.max_extent,")};
    StorageChoices(L, V, false);
    L << QStringLiteral("p.high_value, p.high_value_length,")
      << QStringLiteral("p.pct_free, p.ini_trans, p.max_trans, p.parameters,") << Interval
      << QStringLiteral("From sys.all_ind_partitions p");
    if (!Filter.isEmpty()) L << Filter;
    // Subpartition rows keep their parent's partition_name here, unlike the LOB query, so that
    // name can serve as the nesting key. Composite and parameters are null because this half fills
    // them with placeholders.
    L << QStringLiteral("Union All") << QStringLiteral("Select p.index_owner, p.index_name, p.partition_name,")
      << QStringLiteral("l.partition_position, p.subpartition_position, p.subpartition_name,")
      << QStringLiteral("p.tablespace_name, null as composite, p.initial_extent, p.next_extent, p.min_extent, "
                        "p.max_extent,");
    StorageChoices(L, V, false);
    L << QStringLiteral("p.high_value, p.high_value_length,")
      << QStringLiteral("p.pct_free, p.ini_trans, p.max_trans, null as parameters,") << Interval
      << QStringLiteral("From sys.all_ind_subpartitions p inner join sys.all_ind_partitions l")
      << QStringLiteral("On p.index_owner = l.index_owner and p.index_name = l.index_name and p.partition_name = "
                        "l.partition_name");
    if (!Filter.isEmpty()) L << Filter;
    L << QStringLiteral("Order by index_name, index_owner, partition_name, partition_position, subpartition_position");
    return L;
}

// Builds the table query with 30 columns, 0 to 29, for ReadTablePartition. Compared with the index
// query it adds compress_for and pct_used and has no parameters column.
QStringList TablePartitionQuery(TOracleVersion V, const QString& Filter) {
    const QString Interval = V >= svo11_2i ? QStringLiteral("p.interval") : QStringLiteral("null as interval");
    QStringList L{QStringLiteral("Select p.table_owner, p.table_name, p.partition_name,"),
                  QStringLiteral("p.partition_position, null as subpartition_position, null as subpartition_name,"),
                  QStringLiteral("p.tablespace_name, p.composite, p.initial_extent, p.next_extent, p.min_extent, "
                                 "p.max_extent,")};
    StorageChoices(L, V, true);
    L << QStringLiteral("p.high_value, p.high_value_length, p.pct_free, p.pct_used, p.ini_trans, p.max_trans,")
      << Interval << QStringLiteral("From sys.all_tab_partitions p");
    if (!Filter.isEmpty()) L << Filter;
    L << QStringLiteral("Union All") << QStringLiteral("Select p.table_owner, p.table_name, p.partition_name,")
      << QStringLiteral("l.partition_position, p.subpartition_position, p.subpartition_name,")
      << QStringLiteral("p.tablespace_name, null as composite, p.initial_extent, p.next_extent, p.min_extent, "
                        "p.max_extent,");
    StorageChoices(L, V, true);
    L << QStringLiteral("p.high_value, p.high_value_length, p.pct_free, p.pct_used, p.ini_trans, p.max_trans,")
      << Interval << QStringLiteral("From sys.all_tab_subpartitions p inner join sys.all_tab_partitions l")
      << QStringLiteral("On p.table_owner = l.table_owner and p.table_name = l.table_name and p.partition_name = "
                        "l.partition_name");
    if (!Filter.isEmpty()) L << Filter;
    // Within one table the rows run by partition position, and nulls sort last. A partition at
    // position 1 with two subpartitions therefore arrives as subpartition 1, subpartition 2, then
    // the partition itself, and the table's flat list keeps that order.
    L << QStringLiteral("Order by table_name, table_owner, partition_position, subpartition_position");
    return L;
}

// Fills P from the current row of LobPartitionQuery. It moves no cursor and adds P to no list; the
// caller does both.
void ReadLobPartition(const TOracleRead& R, TOraclePartition& P) {
    // TNesting::HandTo looks at this type to choose the name that parents are found by, so it must
    // be set before the partition is handed over.
    P.PartitionItemType = piLob;
    P.WriteOwner(R.Name(0, QStringLiteral("Partition owner is null")));
    P.WriteName(R.Name(1, QStringLiteral("Partition name is null")));
    P.Column = R.Str(2, QStringLiteral("Partition column is null"));
    P.LobName = R.Name(3);
    P.Partition = R.Str(4);
    P.LobPartition = R.Str(5);
    P.LobIndexPartition = R.Str(6);
    P.Subpartition = R.Str(10);
    // A filled subpartition name means the row came from the second half of the query. Position is
    // then the place within the parent, from column 9; otherwise it is the partition's own place,
    // from column 8.
    if (!P.Subpartition.isEmpty()) {
        P.LobIndexSubPartition = R.Str(7);
        P.LobSubpartition = R.Str(11);
        P.Position = R.Int(9, 0);
    } else {
        P.Position = R.Int(8, 0);
    }
    P.Tablespace = R.Name(12);
    P.Composite = R.Is(13, "YES");
    P.Chunk = R.Int(14, 0);
    P.PCTVersion = R.Int(15, 0);
    const QString Cache = R.Str(16);
    // CACHEREADS is a third state beside yes and no. Other text, or none, counts as lcmNo.
    P.Cache = Cache == u"YES" ? lcmYes : Cache == u"CACHEREADS" ? lcmCacheReads : lcmNo;
    P.InRow = R.Is(17, "YES");
    P.InitialExtent = ClearDefault(R.Str(18));
    P.NextExtent = ClearDefault(R.Str(19));
    P.MinExtent = ClearDefault(R.Str(20));
    P.MaxExtent = ClearDefault(R.Str(21));
    P.MaxSize = ClearDefault(R.Str(22));
    P.Retention = RetentionOf(R.Str(23), P.Retention);
    P.MinRetention = R.Str(24);
    P.PCTIncrease = ClearDefault(R.Str(25));
    P.Freelists = R.Str(26);
    P.FreelistGroups = R.Str(27);
    P.Logging = R.Is(28, "YES");
    P.BufferPool = R.Str(29);
    P.FlashCache = R.Str(30);
    P.CellFlashCache = R.Str(31);
    const QString Encrypt = R.Str(32);
    // Keeps an explicit NO apart from a missing value: the null selected for servers below 11 ends
    // as leNone, not leNo. Compression and Deduplication below follow the same rule.
    P.Encrypt = Encrypt == u"YES" ? leYes : Encrypt == u"NO" ? leNo : leNone;
    const QString Compression = R.Str(33);
    P.Compression = Compression == u"LOW"      ? lcLow
                    : Compression == u"MEDIUM" ? lcMedium
                    : Compression == u"HIGH"   ? lcHigh
                    : Compression == u"NO"     ? lcNo
                                               : lcNone;
    const QString Dedup = R.Str(34);
    P.Deduplication = Dedup == u"LOB" ? ldLob : Dedup == u"NO" ? ldNo : ldNone;
    P.SecureFile = R.Is(35, "YES");
    P.SegmentCreated = R.Is(36, "YES");
}

// Columns 0 to 20, which index and table partitions share.
void ReadCommonPartition(const TOracleRead& R, TOraclePartition& P) {
    // The name written here is that of the index or table, from column 1. The partition's own name
    // goes into Partition.
    P.WriteOwner(R.Name(0, QStringLiteral("Partition owner is null")));
    P.WriteName(R.Name(1, QStringLiteral("Partition name is null")));
    P.Partition = R.Str(2);
    P.Subpartition = R.Str(5);
    // Chooses between the two position columns: 3 for a partition, 4 for a subpartition.
    // Subpartition has to be read before this line.
    P.Position = R.Int(P.Subpartition.isEmpty() ? 3 : 4, 0);
    P.Tablespace = R.Name(6);
    P.Composite = R.Is(7, "YES");
    P.InitialExtent = ClearDefault(R.Str(8));
    P.NextExtent = ClearDefault(R.Str(9));
    P.MinExtent = ClearDefault(R.Str(10));
    P.MaxExtent = ClearDefault(R.Str(11));
    P.MaxSize = ClearDefault(R.Str(12));
    P.PCTIncrease = ClearDefault(R.Str(13));
    P.Freelists = R.Str(14);
    P.FreelistGroups = R.Str(15);
    P.Logging = R.Is(16, "YES");
    P.BufferPool = R.Str(17);
    P.FlashCache = R.Str(18);
    P.CellFlashCache = R.Str(19);
    const QString Compression = R.Str(20);
    // Uses the same Compression field as LOB partitions but a different set of words. A null, as
    // selected for indexes below 11 and tables below 10, becomes lcNone.
    P.Compression = Compression == u"ENABLED" ? lcEnabled : Compression == u"DISABLED" ? lcDisabled : lcNone;
}

// Reads columns 21 to 28 after the shared part. The numbers hold only for a query built with
// StorageChoices in its index form.
void ReadIndexPartition(const TOracleRead& R, TOraclePartition& P) {
    P.PartitionItemType = piIndex;
    ReadCommonPartition(R, P);
    P.SegmentCreated = R.Is(21, "YES");
    P.HighValue = R.Str(22);
    P.HighValueLength = R.Int(23, 0);
    P.PCTFree = R.Int(24, 0);
    P.IniTrans = R.Int(25, 0);
    P.MaxTrans = R.Int(26, 0);
    P.Parameters = R.Str(27);
    P.Interval = R.Is(28, "YES");
}

// Reads columns 21 to 29 after the shared part, starting with compress_for, which index rows do
// not have. SegmentCreated is thus column 22 here and 21 for an index.
void ReadTablePartition(const TOracleRead& R, TOraclePartition& P) {
    P.PartitionItemType = piTable;
    ReadCommonPartition(R, P);
    P.CompressFor = CompressForOf(R.Str(21));
    P.SegmentCreated = R.Is(22, "YES");
    P.HighValue = R.Str(23);
    P.HighValueLength = R.Int(24, 0);
    P.PCTFree = R.Int(25, 0);
    P.PCTUsed = R.Int(26, 0);
    P.IniTrans = R.Int(27, 0);
    P.MaxTrans = R.Int(28, 0);
    P.Interval = R.Is(29, "YES");
}

// Entries of one owner (a LOB or an index) in query order, subpartitions nested under the partition of their
// partition name; one whose partition is missing stays an entry of its own.
struct TNesting {
    // Partitions in the order their rows arrived. Ownership stays here until HandTo releases them,
    // so leaving the load early frees what was collected.
    std::vector<std::unique_ptr<TOraclePartition>> Top;
    // Subpartitions paired with the name of their parent. They have to wait because the sort
    // delivers them before the parent's row.
    std::vector<std::pair<QString, std::unique_ptr<TOraclePartition>>> Subs;

    // Call this once all rows are read. It first indexes the partitions by name, then attaches the
    // waiting subpartitions, and last gives up ownership of the top entries to Target. With Top
    // holding P1 and Subs holding (P1, A) and (P9, B), A goes under P1 and B follows P1 in Target.
    void HandTo(TBaseList* Target) {
        // Holds plain pointers to the objects, not to the slots of Top, so they stay valid when
        // Top grows in the loop below. Entries appended there are not indexed and cannot become
        // parents.
        QHash<QString, TOraclePartition*> ByName;
        for (const auto& P : Top)
            ByName.insert(P->PartitionItemType == piLob ? P->LobPartition : P->Partition, P.get());
        for (auto& [Parent, Sub] : Subs) {
            if (TOraclePartition* P = ByName.value(Parent))
                P->SubPartitions()->Add(Sub.release());
            else
                Top.push_back(std::move(Sub));
        }
        for (auto& P : Top)
            Target->Add(P.release());
        // After the releases Top holds only null pointers, so both lists are emptied to leave
        // nothing that could be handed over again.
        Top.clear();
        Subs.clear();
    }
};

// Finds the column by exact name and returns it only if it has a LOB. The first column with that
// name ends the search, so null means either no such column or one without a LOB.
TOracleColumn* LobColumn(const TOracleTable* T, const QString& Name) {
    for (TPersistent* P : *T->Columns())
        if (auto* C = dynamic_cast<TOracleColumn*>(P); C && C->ColName == Name) return C->Lob() ? C : nullptr;
    return nullptr;
}

} // namespace

// Counts one row and returns true when the load should stop. The cancel check runs only on every
// tenth row: at Count 10 CancelProcess is called, at 11 it is skipped by the short-circuit.
bool TOracleLoad::PartitionProgress(int& Count) {
    ++Count;
    return Count % 10 == 0 && CancelProcess(KPartitions, Count, 500);
}

// Needs the tables, their columns with LOBs and the loader's indexes to be in place already,
// because rows whose owner is not found are skipped without a message. Returns false when
// cancelled. Steps that were finished by then keep what they added, while a LOB or index step
// stopped midway adds nothing.
bool TOracleLoad::LoadPartitions() {
    TOracleSchema* S = OracleSchema();
    const TOracleVersion V = PhysicalConnect->ServerVersion();
    int Count = 0;
    // Names the step in progress for the catch block. The general name means that no separate
    // alert is raised for the step.
    QString Reader = QStringLiteral("Load Partitions");
    try {
        // 1. LOB partitions, by table and column
        Reader = QStringLiteral("LOB PArtition");
        {
            TDbQuery& Q = OpenCatalog(
                LobPartitionQuery(V, ObjFilter(QString(), QStringLiteral("p.table_owner"), QStringLiteral("WHERE "))));
            const TOracleRead R{*this, Q};
            // Grouping by object means that a LOB's rows need not be adjacent. The map sorts by
            // pointer, which has no effect on the result since each group goes into its own LOB's
            // list.
            std::map<TOracleLob*, TNesting> ByLob;
            for (; !Q.Eof(); Q.Next()) {
                if (PartitionProgress(Count)) return false;
                const QString Owner = R.Name(0, QStringLiteral("Partition owner is null"));
                const QString Table = R.Name(1, QStringLiteral("Partition owner name is null"));
                auto* T = dynamic_cast<TOracleTable*>(S->Tables()->GetDict(Owner + u'.' + Table));
                if (!T) continue;
                TOracleColumn* C = LobColumn(T, R.Name(2, QStringLiteral("Partition column name is null")));
                if (!C) continue;
                auto P = std::make_unique<TOraclePartition>();
                ReadLobPartition(R, *P);
                TNesting& N = ByLob[C->Lob()];
                // The parent key for a subpartition is column 5, lob_partition_name, matching the
                // LobPartition name that HandTo indexes for LOB entries.
                if (P->Subpartition.isEmpty())
                    N.Top.push_back(std::move(P));
                else
                    N.Subs.emplace_back(R.Str(5, QStringLiteral("Partition name is null")), std::move(P));
            }
            for (auto& [Lob, N] : ByLob)
                N.HandTo(Lob->Partitions());
        }
        // 2. Index partitions, by the loader's indexes
        Reader = QStringLiteral("Index Partition");
        {
            TDbQuery& Q = OpenCatalog(IndexPartitionQuery(
                V, ObjFilter(QString(), QStringLiteral("p.index_owner"), QStringLiteral("WHERE "))));
            const TOracleRead R{*this, Q};
            std::map<TOracleIndex*, TNesting> ByIndex;
            for (; !Q.Eof(); Q.Next()) {
                if (PartitionProgress(Count)) return false;
                const QString Key = R.Name(0, QStringLiteral("Partition owner is null")) + u'.' +
                                    R.Name(1, QStringLiteral("Partition name is null"));
                auto* Index = dynamic_cast<TOracleIndex*>(Indexes->GetDict(Key));
                if (!Index) continue;
                auto P = std::make_unique<TOraclePartition>();
                ReadIndexPartition(R, *P);
                TNesting& N = ByIndex[Index];
                // Here the parent key is the partition name, which both halves of the index query
                // select.
                if (P->Subpartition.isEmpty())
                    N.Top.push_back(std::move(P));
                else
                    N.Subs.emplace_back(P->Partition, std::move(P));
            }
            for (auto& [Index, N] : ByIndex)
                N.HandTo(Index->Partitions());
        }
        // 3. Table partitions, flat in query order
        Reader = QStringLiteral("Table Partition");
        {
            // No TNesting is used for tables: partitions and subpartitions end up side by side in
            // one list, and a filled Subpartition tells them apart.
            TDbQuery& Q = OpenCatalog(TablePartitionQuery(
                V, ObjFilter(QString(), QStringLiteral("p.table_owner"), QStringLiteral("WHERE "))));
            const TOracleRead R{*this, Q};
            for (; !Q.Eof(); Q.Next()) {
                const QString Key = R.Name(0, QStringLiteral("Partition owner is null")) + u'.' +
                                    R.Name(1, QStringLiteral("Partition name is null"));
                auto* T = dynamic_cast<TOracleTable*>(S->Tables()->GetDict(Key));
                if (!T) continue;
                auto* P = new TOraclePartition;
                ReadTablePartition(R, *P);
                T->Partitions()->Add(P);
            }
        }
        // Back to the general name, so a failure in the two remaining steps is reported by
        // FamilyFailed alone.
        Reader = QStringLiteral("Load Partitions");
        // 4. Subpartition templates
        {
            QStringList L{QStringLiteral("Select p.user_name, p.table_name, p.subpartition_name,"),
                          QStringLiteral("p.subpartition_position, p.tablespace_name, p.high_bound"),
                          QStringLiteral("From sys.all_subpartition_templates p")};
            // This view names its owner column user_name, so the filter is built on that instead
            // of table_owner.
            if (const QString F = ObjFilter(QString(), QStringLiteral("p.user_name"), QStringLiteral("WHERE "));
                !F.isEmpty())
                L << F;
            L << QStringLiteral("Order by p.table_name, p.user_name, p.subpartition_name, p.subpartition_position");
            TDbQuery& Q = OpenCatalog(L);
            const TOracleRead R{*this, Q};
            for (; !Q.Eof(); Q.Next()) {
                if (PartitionProgress(Count)) return false;
                const QString Owner = R.Name(0, QStringLiteral("Partition owner is null"));
                const QString Table = R.Name(1, QStringLiteral("Partition owner name is null"));
                auto* T = dynamic_cast<TOracleTable*>(S->Tables()->GetDict(Owner + u'.' + Table));
                if (!T) continue;
                auto* Template = new TOracleSubpartitionTemplate;
                // A template carries the owner and name of its table; the name of the subpartition
                // it describes is kept in Subpartition.
                Template->WriteOwner(Owner);
                Template->WriteName(Table);
                Template->Subpartition = R.Str(2);
                Template->Position = R.Int(3, 0);
                Template->Tablespace = R.Name(4);
                Template->HighBound = R.Str(5);
                T->SubpartitionTemplates()->Add(Template);
            }
        }
        // 5. Partition key columns of tables and indexes
        {
            const QString F = ObjFilter(QString(), QStringLiteral("p.owner"), QStringLiteral("WHERE "));
            // Reads partition and subpartition keys in one pass. The constant lvl tells the two
            // views apart, 1 for partition keys and 2 for subpartition keys, and sorting by it
            // before column_position keeps the columns of each key in sequence.
            QStringList L{QStringLiteral("Select p.owner, p.name, p.object_type, p.column_name, p.column_position, 1 "
                                         "as lvl"),
                          QStringLiteral("From sys.all_part_key_columns p")};
            if (!F.isEmpty()) L << F;
            L << QStringLiteral("Union All")
              << QStringLiteral("Select p.owner, p.name, p.object_type, p.column_name, p.column_position, 2 as lvl")
              << QStringLiteral("From sys.all_subpart_key_columns p");
            if (!F.isEmpty()) L << F;
            L << QStringLiteral("Order by object_type, name, owner, lvl, column_position");
            TDbQuery& Q = OpenCatalog(L);
            const TOracleRead R{*this, Q};
            for (; !Q.Eof(); Q.Next()) {
                if (PartitionProgress(Count)) return false;
                const QString Type = R.Str(2, QStringLiteral("Partition type is null"));
                const QString Key = R.Name(0) + u'.' + R.Name(1);
                TBaseList* Level1 = nullptr;
                TBaseList* Level2 = nullptr;
                // Only INDEX is looked up among the indexes; any other object type is tried as a
                // table.
                if (Type == u"INDEX") {
                    if (auto* Index = dynamic_cast<TOracleIndex*>(Indexes->GetDict(Key))) {
                        Level1 = Index->PartitionCols();
                        Level2 = Index->SubpartitionCols();
                    }
                } else if (auto* T = dynamic_cast<TOracleTable*>(S->Tables()->GetDict(Key))) {
                    Level1 = T->PartitionCols();
                    Level2 = T->SubpartitionCols();
                }
                // Both lists are set together, so testing Level1 is enough to know that the owner
                // was found and Level2 can be used too.
                if (!Level1) continue;
                TBaseList* Target =
                    R.Int(5, 1, QStringLiteral("Partition column level is null")) != 1 ? Level2 : Level1;
                // The list states which class it stores, so the same code can fill table and index
                // key lists. Made owns the new object until the list receives it, and if it is not
                // a TBaseColumn it is freed and the row skipped.
                std::unique_ptr<TPersistent> Made = TBaseList::GetNewObject(Target->StoreClass());
                auto* Col = dynamic_cast<TBaseColumn*>(Made.get());
                if (!Col) continue;
                Col->ColName = R.Str(3, QStringLiteral("Partition column is null"));
                Col->ColPos = R.Int(4, 0, QStringLiteral("Partition column position is null"));
                Target->Add(Made.release());
            }
        }
        // A cancel noticed at this last progress call also makes the result false, although all
        // the rows have been added by then.
        return !CancelProcess(KPartitions, 100, 100);
    } catch (const std::exception& E) {
        // A failure in steps 1 to 3 first adds an alert under that step's name. FamilyFailed is
        // then called in either case, and its answer becomes the result.
        if (Reader != QStringLiteral("Load Partitions")) AddAlert(ExceptionText(E), esBad, Reader);
        return FamilyFailed(E, QStringLiteral("Load Partitions"));
    }
}
