/*
 * Feeds the Oracle schema load scripted partition rows and checks where they end up in the model.
 * Three tests give TOracleFamilyLoad a server level and, per query, its opening words, a shared
 * default row and the overrides that matter; they check its result before reading the schema tree.
 * Entries then flattens a partition list to text, so that names, positions and nesting are
 * compared in one go. Table partitions are expected in one flat list, index and LOB partitions
 * with their subpartitions nested. The last test makes one query fail and reads the alerts
 * instead.
 */
#include "tests/oracle/oracle_scene.h"

#include "core/model/base_list.h"
#include "schema/oracle/oracle_column.h"
#include "schema/oracle/oracle_keys.h"
#include "schema/oracle/oracle_storage.h"
#include "schema/oracle/oracle_table.h"
#include "tests/support/qstring_printer.h"

#include <gtest/gtest.h>

namespace {

using TValues = QMap<QString, QString>;

// Puts text into the double quotes that scripted rows use for string values. Numbers and NULL are
// passed without it, which keeps the text "NULL" apart from a real NULL.
QString Q(const char* Text) {
    return u'"' + QString::fromUtf8(Text) + u'"';
}

// Every column NULL unless named: the readers' defaults are under test too.
TCatalogRow Nulls(const char* Names, const QMap<QString, QString>& Defaults) {
    TCatalogRow Row;
    // Splitting is on single spaces, so the joined literals in the callers need their trailing
    // blank; without it, two column names would run together into one. A default whose key is not
    // in the list of names is ignored, as the lookup goes from name to default.
    for (const QString& N : QString::fromLatin1(Names).split(u' '))
        Row.Columns.emplace_back(N + QStringLiteral(" WideString"), Defaults.value(N, QStringLiteral("NULL")));
    return Row;
}

// With no override, a row describes a partition of SCOTT.T in DATA_TS with pct_free 10, and every
// other column is NULL.
const TCatalogRow& TablePartitionRows() {
    // Built on the first call and kept until the program ends, so the tests can hand out its
    // address.
    static const TCatalogRow K = Nulls(
        "table_owner table_name partition_name partition_position subpartition_position subpartition_name "
        "tablespace_name composite initial_extent next_extent min_extent max_extent max_size pct_increase freelists "
        "freelist_groups logging buffer_pool flash_cache cell_flash_cache compression compress_for segment_created "
        "high_value high_value_length pct_free pct_used ini_trans max_trans interval",
        {{"table_owner", Q("SCOTT")}, {"table_name", Q("T")}, {"tablespace_name", Q("DATA_TS")}, {"pct_free", "10"}});
    return K;
}

// The rows carry no table name: a partition has to reach its index through index_owner and
// index_name, here SCOTT.T_IX unless a test overrides them.
const TCatalogRow& IndexPartitionRows() {
    static const TCatalogRow K = Nulls(
        "index_owner index_name partition_name partition_position subpartition_position subpartition_name "
        "tablespace_name composite initial_extent next_extent min_extent max_extent max_size pct_increase freelists "
        "freelist_groups logging buffer_pool flash_cache cell_flash_cache compression segment_created high_value "
        "high_value_length pct_free ini_trans max_trans parameters interval",
        {{"index_owner", Q("SCOTT")}, {"index_name", Q("T_IX")}});
    return K;
}

// Defaults to the NOTES column of SCOTT.EMP. The names of the table's partition and of the LOB's
// own partition are separate columns, as are the two subpartition names.
const TCatalogRow& LobPartitionRows() {
    static const TCatalogRow K = Nulls(
        "table_owner table_name column_name lob_name partition_name lob_partition_name lob_indpart_name "
        "lob_indsubpart_name partition_position subpartition_position subpartition_name lob_subpartition_name "
        "tablespace_name composite chunk pctversion cache in_row initial_extent next_extent min_extents max_extents "
        "max_size retention minretention pct_increase freelists freelist_groups logging buffer_pool flash_cache "
        "cell_flash_cache encrypt compression deduplication securefile segment_created",
        {{"table_owner", Q("SCOTT")}, {"table_name", Q("EMP")}, {"column_name", Q("NOTES")}});
    return K;
}

// One query serves both tables and indexes. The object_type column tells them apart, and for a
// table lvl tells partition keys (1) from subpartition keys (2).
const TCatalogRow& KeyColumnRows() {
    static const TCatalogRow K = Nulls("owner name object_type column_name column_position lvl",
                                       {{"owner", Q("SCOTT")}, {"name", Q("T")}, {"object_type", Q("TABLE")}});
    return K;
}

// Meant for lists of TOraclePartition. Keeps the list's order and calls itself for nested entries,
// so a partition P1 at position 1 that holds P1_S1 gives P1:1[P1_S1:1].
QStringList Entries(const TBaseList* List) {
    QStringList Out;
    for (TPersistent* P : *List) {
        const auto* E = dynamic_cast<TOraclePartition*>(P);
        // The subpartition name wins when there is one, because such an entry can carry the name
        // of its parent partition too.
        QString Text =
            (E->Subpartition.isEmpty() ? E->Partition : E->Subpartition) + u':' + QString::number(E->Position);
        // Brackets appear only when something is nested, so a bare P2:2 also proves that no
        // subpartition was filed under P2.
        if (E->SubPartitions()->Count() > 0) Text += u'[' + Entries(E->SubPartitions()).join(u' ') + u']';
        Out << Text;
    }
    return Out;
}

// Six partition rows are answered, and five belong to loaded tables: four to T and one to H. The
// subpartitions of T must sit beside P1 and P2 in the same list, not below P1.
TEST(OracleLoadPartitions, TablePartitionsStayFlatInQueryOrder) {
    // The empty override set in the first query stands for the unchanged default table T; H is
    // added next to it. The row for GONE names a table that was not loaded and must be dropped
    // without ending the load.
    const TOracleFamilyLoad L(
        QStringLiteral("12"), QString(),
        {{QStringLiteral("Select tbls.table_name"), &TableRows(), {{}, {{"table_name", Q("H")}}}},
         {QStringLiteral("Select p.table_owner, p.table_name, p.partition_name"),
          &TablePartitionRows(),
          {{{"table_name", Q("GONE")}, {"partition_name", Q("X")}, {"partition_position", "1"}},
           {{"table_name", Q("H")}, {"partition_name", Q("H1")}, {"partition_position", "1"}},
           {{"partition_name", Q("P1")},
            {"partition_position", "1"},
            {"composite", Q("YES")},
            {"high_value", Q("100")},
            {"compression", Q("DISABLED")},
            {"compress_for", Q("OLTP")}},
           {{"partition_name", Q("P1")},
            {"partition_position", "1"},
            {"subpartition_name", Q("P1_S1")},
            {"subpartition_position", "1"}},
           {{"partition_name", Q("P1")},
            {"partition_position", "1"},
            {"subpartition_name", Q("P1_S2")},
            {"subpartition_position", "2"}},
           {{"partition_name", Q("P2")}, {"partition_position", "2"}, {"high_value", Q("MAXVALUE")}}}}});
    // Stops here with the load's own error text, since everything below reads the loaded schema.
    ASSERT_TRUE(L.Result) << L.Scene->Load->ErrorMsg().toStdString();
    const auto* T = dynamic_cast<TOracleTable*>(L.Schema()->Tables()->GetDict(QStringLiteral("SCOTT.T")));
    ASSERT_NE(T, nullptr);
    // one flat list; the schema's final sort orders it by position
    QStringList Flat = Entries(T->Partitions());
    // Sorting the text frees the check from the list's order. The colon sorts before the
    // underscore, so P1:1 comes ahead of P1_S1:1.
    Flat.sort();
    EXPECT_EQ(Flat, (QStringList{QStringLiteral("P1:1"), QStringLiteral("P1_S1:1"), QStringLiteral("P1_S2:2"),
                                 QStringLiteral("P2:2")}));
    const TOraclePartition* P1 = nullptr;
    // Three rows carry the partition name P1, so the empty Subpartition is what singles out the
    // partition itself.
    for (TPersistent* P : *T->Partitions())
        if (auto* E = dynamic_cast<TOraclePartition*>(P); E && E->Partition == u"P1" && E->Subpartition.isEmpty())
            P1 = E;
    ASSERT_NE(P1, nullptr);
    EXPECT_EQ(P1->PartitionItemType, piTable);
    EXPECT_EQ(P1->HighValue, QStringLiteral("100"));
    EXPECT_EQ(P1->Compression, lcDisabled);
    // A partition keeps compress_for even when its compression is DISABLED. For a whole table the
    // same pair of values reads as cfOff, so the two mappings must not be merged.
    EXPECT_EQ(P1->CompressFor, cfOLTP);
    EXPECT_TRUE(P1->Composite);
    EXPECT_EQ(P1->Tablespace, QStringLiteral("DATA_TS"));
    EXPECT_EQ(P1->PCTFree, 10);
    // The row leaves pct_used NULL, which reads as 0, while the 10 above comes from the shared
    // default row.
    EXPECT_EQ(P1->PCTUsed, 0);
    // a hash partition has no bound
    const auto* H = dynamic_cast<TOracleTable*>(L.Schema()->Tables()->GetDict(QStringLiteral("SCOTT.H")));
    // One entry exactly: the rows of T and GONE must not have landed on H.
    ASSERT_EQ(H->Partitions()->Count(), 1);
    // Qt treats a null and an empty QString as equal, so this checks for no text and not for
    // nullness.
    EXPECT_EQ(H->Partitions()->Item<TOraclePartition>(0)->HighValue, QString());
}

// The row of subpartition P1_S1 comes before the row of its partition P1, so nesting must not
// depend on the order in which rows arrive. The row for OTHER_IX has no loaded index to go to.
TEST(OracleLoadPartitions, IndexSubpartitionsNestUnderTheirPartition) {
    // The same rows are used at both levels and must give the same tree. Only the query text may
    // differ, which the last check compares: p.flash_cache has to be present for 12 and absent for
    // 11_1.
    for (const char* Level : {"11_1", "12"}) {
        const TOracleFamilyLoad L(
            QLatin1String(Level), QString(),
            {{QStringLiteral("Select tbls.table_name"), &TableRows(), {{}}},
             {QStringLiteral("Select inds.owner"), &IndexRows(), {{{"partitioned", Q("YES")}}}},
             {QStringLiteral("Select p.index_owner"),
              &IndexPartitionRows(),
              {{{"partition_name", Q("P1")},
                {"partition_position", "1"},
                {"subpartition_name", Q("P1_S1")},
                {"subpartition_position", "1"}},
               {{"partition_name", Q("P1")}, {"partition_position", "1"}, {"compression", Q("DISABLED")}},
               {{"partition_name", Q("P2")}, {"partition_position", "2"}},
               {{"index_name", Q("OTHER_IX")}, {"partition_name", Q("Z")}}}},
             {QStringLiteral("Select p.owner, p.name, p.object_type"),
              &KeyColumnRows(),
              {{{"name", Q("T_IX")}, {"object_type", Q("INDEX")}, {"column_name", Q("C")}, {"column_position", "1"}},
               {{"column_name", Q("C")}, {"column_position", "1"}, {"lvl", "1"}},
               {{"column_name", Q("D")}, {"column_position", "1"}, {"lvl", "2"}}}}});
        ASSERT_TRUE(L.Result) << L.Scene->Load->ErrorMsg().toStdString();
        const auto* T = dynamic_cast<TOracleTable*>(L.Schema()->Tables()->GetDict(QStringLiteral("SCOTT.T")));
        ASSERT_NE(T, nullptr);
        ASSERT_EQ(T->Indexes()->Count(), 1);
        const auto* Index = T->Indexes()->Item<TOracleIndex>(0);
        // The level is printed on failure, as the loop runs the same check twice.
        EXPECT_EQ(Entries(Index->Partitions()), (QStringList{QStringLiteral("P1:1[P1_S1:1]"), QStringLiteral("P2:2")}))
            << Level;
        // Compression comes from P1's own row; the P1_S1 row that arrived earlier has NULL there
        // and must not decide it.
        EXPECT_EQ(Index->Partitions()->Item<TOraclePartition>(0)->Compression, lcDisabled);
        EXPECT_EQ(Index->Partitions()->Item<TOraclePartition>(0)->PartitionItemType, piIndex);
        // The INDEX row has a NULL lvl and still counts as a partition key of the index.
        ASSERT_EQ(Index->PartitionCols()->Count(), 1);
        EXPECT_EQ(Index->PartitionCols()->Item<TBaseColumn>(0)->ColName, QStringLiteral("C"));
        // Both TABLE rows have column_position 1, so lvl alone decides: C at level 1 becomes the
        // partition key, D at level 2 the subpartition key.
        ASSERT_EQ(T->PartitionCols()->Count(), 1);
        ASSERT_EQ(T->SubpartitionCols()->Count(), 1);
        EXPECT_EQ(T->SubpartitionCols()->Item<TBaseColumn>(0)->ColName, QStringLiteral("D"));
        // 11.1 has no flash cache
        EXPECT_EQ(L.Asked(QStringLiteral("Select p.index_owner")).contains(QLatin1String("p.flash_cache")),
                  QLatin1String(Level) == u"12");
    }
}

// The rows for GONE and ENAME must leave nothing behind; of the five rows, the three for NOTES
// make up the whole expected result.
TEST(OracleLoadPartitions, LobPartitionsOfLoadedLobColumnsOnly) {
    const TOracleFamilyLoad L(
        QStringLiteral("12"), QString(),
        {{QStringLiteral("Select p.table_owner, p.table_name, p.column_name"),
          &LobPartitionRows(),
          {{{"column_name", Q("GONE")}, {"lob_partition_name", Q("X")}},
           {{"column_name", Q("ENAME")}, {"lob_partition_name", Q("Y")}},
           {{"lob_partition_name", Q("LP1")},
            {"subpartition_name", Q("SP1")},
            {"lob_subpartition_name", Q("LSP1")},
            {"partition_position", "1"},
            {"subpartition_position", "1"}},
           {{"lob_partition_name", Q("LP1")},
            {"partition_name", Q("P1")},
            {"partition_position", "1"},
            {"cache", Q("CACHEREADS")},
            {"retention", Q("AUTO")},
            {"initial_extent", Q("DEFAULT")}},
           {{"lob_partition_name", Q("LP2")}, {"partition_name", Q("P2")}, {"partition_position", "2"}}}}});
    ASSERT_TRUE(L.Result) << L.Scene->Load->ErrorMsg().toStdString();
    const auto* Emp = dynamic_cast<TOracleTable*>(L.Schema()->Tables()->GetDict(QStringLiteral("SCOTT.EMP")));
    ASSERT_NE(Emp, nullptr);
    const TOracleColumn* Notes = nullptr;
    for (TPersistent* P : *Emp->Columns())
        if (auto* C = dynamic_cast<TOracleColumn*>(P); C && C->ColName == u"NOTES") Notes = C;
    ASSERT_NE(Notes, nullptr);
    // The partitions hang from the column's Lob object and not from the column, so it has to exist
    // before they are read.
    ASSERT_NE(Notes->Lob(), nullptr);
    // the subpartition came first in the server's order, and still nests under its partition
    EXPECT_EQ(Entries(Notes->Lob()->Partitions()),
              (QStringList{QStringLiteral("P1:1[SP1:1]"), QStringLiteral("P2:2")}));
    const auto* P1 = Notes->Lob()->Partitions()->Item<TOraclePartition>(0);
    EXPECT_EQ(P1->PartitionItemType, piLob);
    EXPECT_EQ(P1->Cache, lcmCacheReads);
    EXPECT_EQ(P1->Retention, reAuto);
    // An extent given as the word DEFAULT reads as no value, the same rule that applies to whole
    // tables.
    EXPECT_EQ(P1->InitialExtent, QString());
    // Entries printed SP1, the table's name for the subpartition. The LOB's own name for it is
    // held apart in LobSubpartition.
    EXPECT_EQ(P1->SubPartitions()->Item<TOraclePartition>(0)->LobSubpartition, QStringLiteral("LSP1"));
}

// One failure gives two alerts, the inner step first and then the enclosing partition step, and
// LoadSchema returns false. A failing tablespace query, by contrast, only warns.
TEST(OracleLoadPartitions, FailingQueryEndsTheLoadWithItsAlerts) {
    TOracleScene S;
    // Statement supplies the SQL that belongs to this opening, and the failure is set before
    // UseFull, the order these tests keep throughout.
    S.Fail(S.Statement(QStringLiteral("Select p.table_owner, p.table_name, p.partition_name")),
           QStringLiteral("ORA-00942: table or view does not exist"));
    S.UseFull();
    EXPECT_FALSE(S.Load->LoadSchema());
    EXPECT_EQ(S.Alerts(),
              (QStringList{QStringLiteral("Within:Table Partition - ORA-00942: table or view does not exist"),
                           QStringLiteral("Within:Load Partitions - ORA-00942: table or view does not exist")}));
}

} // namespace
