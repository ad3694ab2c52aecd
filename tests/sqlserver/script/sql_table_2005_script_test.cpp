/*
 * Fills an in-memory SQL Server table at a chosen level, runs a table writer over it and compares
 * the script text with a golden file. The tests cover memory-optimised, system-versioned,
 * partitioned and FileTable storage, plus change tracking and lock escalation. A rig's model and
 * options are filled in before the writer describes them, and the writer takes its level from the
 * rig at the moment it is made. Tests that look beyond the text read the script manager, or the
 * rig's alert list and step queue, after the describing calls.
 */
#include "sql_table_fixture.h"

#include "schema/sqlserver/sqlserver_base.h"

using namespace SqlTableFixture;

namespace {

// Uses EXPECT_NE because the ASSERT macros need a void function, so a failed cast is reported but
// the null is still returned. Callers use the result at once, so the rig's level must give a table
// derived from TSQL2008Table.
TSQL2008Table* Table8(TTableRig& Rig) {
    auto* T = dynamic_cast<TSQL2008Table*>(Rig.Table);
    EXPECT_NE(T, nullptr);
    return T;
}

// A memory-optimised dbo.T with a hash primary key.
void MakeMemoryTable(TTableRig& Rig) {
    TSQL2008Table* T = Table8(Rig);
    T->IsMemoryOpt = true;
    T->DuraDesc = QStringLiteral("SCHEMA_AND_DATA");
    Rig.AddColumn(QStringLiteral("ID"), QStringLiteral("int"), 4, false);
    auto* Key = AddIndex(T, QStringLiteral("PK_T"), itHashIndex, {QStringLiteral("ID")});
    // The type itHashIndex does not say that the index is the primary key, so that is flagged
    // apart. The flag and the bucket count are set only when the level's index class is a
    // TSQL2014Index.
    if (auto* K14 = dynamic_cast<TSQL2014Index*>(Key)) {
        K14->IsPrimaryKey = true;
        K14->Bucket_count = 1024;
    }
    Key->FillFactor = 80;
}

// A system-versioned dbo.T with its period columns and history table.
void MakeVersionedTable(TTableRig& Rig) {
    // The period names set here, ValidFrom and ValidTo, must match the columns that
    // AddPeriodColumns creates. That call also adds ID, the column PK_T is built on.
    MakeVersioned(Table8(Rig));
    AddPeriodColumns(Rig);
    AddIndex(Rig.Table, QStringLiteral("PK_T"), itPrimary, {QStringLiteral("ID")})->IsClustered = true;
}

// A failed ASSERT_NE leaves only this helper; the calling test carries on without the partition.
void AddPartition(TSQL2008Table* T, int Number, TDataCompression Kind) {
    auto* P = NewItem<TSQLTablePartition>(T->ReadPartitions());
    ASSERT_NE(P, nullptr);
    P->Partition = Number;
    P->Compression = Kind;
}

} // namespace

TEST(SqlTableStorage, MemoryOptimisedAt2014WritesKeysInlineAndLeavesTheTransaction) {
    TTableRig Rig(2014);
    MakeMemoryTable(Rig);
    TScriptManager Manager;
    // Built by hand because Rig.Writer passes a null manager, and this test reads StopTransaction
    // from the manager after Describe.
    auto W = std::make_unique<TSQLSvr2012TableScript>(Rig.Source.get(), &Manager, nullptr, Rig.Table, Rig.Target.get());
    W->WriteOptions(Rig.Options.get());
    W->GenScriptMode = gsmDisplay;
    W->GenScriptAs = 2014;
    ASSERT_TRUE(W->Describe());
    EXPECT_TRUE(Manager.StopTransaction);
    EXPECT_EQ(W->IsMemType(), 1);
    EXPECT_GOLDEN("sqlserver", "table/memory_2014.sql", W->ScriptAsText());
}

struct TVersionRow {
    int Level;
};
// googletest finds this by name and prints the level in failure messages instead of the raw bytes
// of the struct.
void PrintTo(const TVersionRow& R, std::ostream* Os) {
    *Os << R.Level;
}

class SqlTableVersioned : public testing::TestWithParam<TVersionRow> {};

TEST_P(SqlTableVersioned, PeriodAndVersioningByLevel) {
    TTableRig Rig(GetParam().Level);
    MakeVersionedTable(Rig);
    auto W = Rig.LevelWriter(gsmDisplay);
    ASSERT_TRUE(W->Describe());
    // Each level has its own golden file, so level 2016 is compared with table/versioned_2016.sql.
    EXPECT_GOLDEN("sqlserver", QStringLiteral("table/versioned_%1.sql").arg(GetParam().Level), W->ScriptAsText());
}

INSTANTIATE_TEST_SUITE_P(Levels, SqlTableVersioned,
                         testing::Values(TVersionRow{2013}, TVersionRow{2014}, TVersionRow{2016}, TVersionRow{2017},
                                         TVersionRow{2019}),
                         [](const testing::TestParamInfo<TVersionRow>& I) {
                             // Test name suffixes must be unique and may hold only letters, digits
                             // and underscores; level 2013 becomes L2013.
                             return "L" + std::to_string(I.param.Level);
                         });

TEST(SqlTableStorage, FileGroupsCompressionAndTheAzureClose) {
    TCaseLog Log;
    {
        TTableRig Rig(2008);
        Rig.TableOptions()->SetIgnoreFileGroups(false);
        TSQL2008Table* T = Table8(Rig);
        Rig.AddColumn(QStringLiteral("ID"), QStringLiteral("int"), 4, false);
        Rig.AddColumn(QStringLiteral("Qty"), QStringLiteral("int"), 4);
        T->SetFileGroup(QStringLiteral("DATA"));
        T->SetTextFileGroup(QStringLiteral("BLOBS"));
        AddPartition(T, 1, dcPage);
        AddPartition(T, 2, dcRow);
        auto W = Rig.Writer<TSQLSvr2012TableScript>(gsmDisplay);
        // Called directly instead of through Describe, so the log holds the storage text without
        // the rest of the table.
        W->DescribeStorageOptions(T);
        Log.Add(QStringLiteral("two partitions, all-int columns"), W->ScriptAsText());
        // Only writers made from here on see 2006. The schema and table stay as built for 2008, so
        // both cases describe the same model.
        Rig.Level = 2006;
        auto Azure = Rig.Writer<TSQLSvr2012TableScript>(gsmDisplay);
        Azure->DescribeStorageOptions(T);
        Log.Add(QStringLiteral("2006 close"), Azure->ScriptAsText());
    }
    {
        TTableRig Rig(2008);
        Rig.TableOptions()->SetIgnoreFileGroups(false);
        TSQL2008Table* T = Table8(Rig);
        // A raw size of -1 is how SQL Server records varbinary(max), which gives this table the
        // large-value column that the all-int table lacks.
        Rig.AddColumn(QStringLiteral("Doc"), QStringLiteral("varbinary"), -1);
        T->SetFileGroup(QStringLiteral("DATA"));
        T->SetTextFileGroup(QStringLiteral("BLOBS"));
        T->Filestream = QStringLiteral("FS");
        auto W = Rig.Writer<TSQLSvr2012TableScript>(gsmDisplay);
        W->DescribeStorageOptions(T);
        Log.Add(QStringLiteral("large values and a stream"), W->ScriptAsText());
        Rig.TableOptions()->SetIgnoreFileGroups(true);
        auto Hidden = Rig.Writer<TSQLSvr2012TableScript>(gsmDisplay);
        Hidden->DescribeStorageOptions(T);
        // The alert list belongs to the rig, so the text added here also carries any alert raised
        // by the first writer of this block.
        Log.Add(QStringLiteral("file groups ignored"), Hidden->ScriptAsText() + Rig.AlertText());
    }
    EXPECT_GOLDEN("sqlserver", "table/storage.sql", Log.Text);
}

TEST(SqlTableProperties, ChangeTrackingWarnsOncePerWriterAndLockEscalationNeedsForce) {
    TTableRig Rig(2008);
    TSQL2008Table* T = Table8(Rig);
    T->ChangesTrack = true;
    T->LockEscalation = leTable;
    auto W = Rig.Writer<TSQLSvr2012TableScript>();
    W->DescribeOtherTableProperties(false);
    // The repeated call must add neither a second alert nor a second step; both counts are checked
    // at the end, after all the calls on this writer.
    W->DescribeOtherTableProperties(false);
    W->DescribeTableProperties(false);
    TCaseLog Log;
    Log.Add(QStringLiteral("tracking twice, escalation 1 unforced"), W->ScriptAsText());
    // Clears the writer's text so the forced case is logged alone. The alerts and steps live in
    // the rig and are still counted below.
    W->ClearAllScript();
    W->DescribeTableProperties(true);
    Log.Add(QStringLiteral("escalation 1 forced"), W->ScriptAsText());
    EXPECT_GOLDEN("sqlserver", "table/properties.sql", Log.Text);
    ASSERT_EQ(Rig.Alerts.Count(), 1);
    EXPECT_EQ(Rig.Alerts.AlertItem(0)->AlertType, esFatal);
    EXPECT_EQ(Rig.Alerts.AlertItem(0)->Header, QStringLiteral("Not Supported"));
    ASSERT_EQ(Rig.Steps.Count(), 1);
    EXPECT_EQ(Rig.Steps.Item<TDependItem>(0)->CreateAction, tdAlterDBChangeTrack);
    EXPECT_EQ(Rig.Steps.Item<TDependItem>(0)->TgtDepend, T);
}

TEST(SqlTableStorage, FileTableWithCompressionEscapesItsDirectory) {
    TTableRig Rig(2012);
    // A FileTable sits in a list of the schema, apart from Rig.Table, so it is handed to the
    // writer as the object to describe.
    auto* FileTable = NewItem<TSQLFileTable>(dynamic_cast<TSQL2012Schema*>(Rig.Source.get())->ReadFileTables());
    ASSERT_NE(FileTable, nullptr);
    FileTable->WriteOwner(QStringLiteral("dbo"));
    FileTable->WriteName(QStringLiteral("Docs"));
    // Inside a T-SQL literal the quote must be doubled, as O''Brien Docs, or the string would end
    // after the O.
    FileTable->Directory = QStringLiteral("O'Brien Docs");
    FileTable->FTCollation = QStringLiteral("Latin1_General_CI_AS");
    AddPartition(FileTable, 0, dcPage);
    auto W = Rig.Writer<TSQLSvr2012TableScript>(gsmDisplay, FileTable);
    ASSERT_TRUE(W->Describe());
    EXPECT_GOLDEN("sqlserver", "table/file_table.sql", W->ScriptAsText());
}
