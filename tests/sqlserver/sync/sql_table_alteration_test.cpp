/*
 * Checks which steps the script engine queues for changed and dropped tables, and which
 * differences make it re-create a table instead of altering it. The tests build source and target
 * tables in the rig, wrap them in compare results and pass these to the engine, then read the
 * queue back as strings such as "drop:tdDropTable" with the object's name. In these results
 * osDeleted goes with an object found only on the source, which has to be created, and osAdded
 * with one found only on the target, which has to be dropped. The queue belongs to the engine and
 * keeps growing, so tests that loop clear it on each pass.
 */
#include "tests/sqlserver/sync/alter_rig.h"

#include <functional>
#include <ostream>

namespace {

using SqlTableAlterSteps = SqlAlterRig;

// One storage difference between two otherwise equal tables, and the options it meets.
struct TStorageCase {
    const char* Name;
    // Gets the source table first and the target second. Options may be null, which means that the
    // row compares storage in full.
    std::function<void(TSQL2008Table*, TSQL2008Table*)> Change;
    std::function<void(TSQLSvrTableOptions*)> Options;
    bool Recreates;
};

void PrintTo(const TStorageCase& C, std::ostream* Os) {
    *Os << C.Name;
}

// The rig is already a GoogleTest fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class SqlTableAlterStorage : public SqlTableAlterSteps, public ::testing::WithParamInterface<TStorageCase> {};

TEST_P(SqlTableAlterStorage, RecreatesOnlyForStorageTheOptionsDoNotIgnore) {
    const TStorageCase& C = GetParam();
    auto [S, T] = Tables();
    C.Change(S, T);
    // Storage is compared unless a row says otherwise.
    TableOptions()->SetIgnoreFileGroups(false);
    TableOptions()->SetIgnoreDataCompression(false);
    if (C.Options) C.Options(TableOptions());
    TCompareResult* R = Result(osModified, S, T);
    // The answer and the queue are checked against the same flag: a true result must come with a
    // queued tdRecreateTable, and a false one must leave none behind.
    EXPECT_EQ(Analyse(R), C.Recreates);
    EXPECT_EQ(Steps().contains(u"create:tdRecreateTable dbo.t"_qs), C.Recreates)
        << Steps().join(u" | "_qs).toStdString();
}

const auto FileGroup = [](TSQL2008Table* S, TSQL2008Table*) { S->SetFileGroup(QStringLiteral("FG2")); };
// Both tables get a partition and only its compression differs, so the row does not turn into a
// test of partitioned against unpartitioned.
const auto Compressed = [](TSQL2008Table* S, TSQL2008Table* T) {
    Partition(S, dcPage);
    Partition(T, dcNone);
};
const auto IgnoreGroups = [](TSQLSvrTableOptions* O) { O->SetIgnoreFileGroups(true); };

// Two rows are less obvious. A file group named "primary", in lower case, equals one that is not
// set. Ignoring file groups also silences a compression difference, although IgnoreDataCompression
// stays false in that row.
const TStorageCase StorageCases[] = {
    {"FileGroup", FileGroup, nullptr, true},
    {"FileGroupIgnored", FileGroup, IgnoreGroups, false},
    {"PrimaryNamedOrDefault", [](TSQL2008Table* S, TSQL2008Table*) { S->SetFileGroup(QStringLiteral("primary")); },
     nullptr, false},
    {"CompressedOneSide", Compressed, nullptr, true},
    {"CompressionIgnored", Compressed, [](TSQLSvrTableOptions* O) { O->SetIgnoreDataCompression(true); }, false},
    {"CompressionUnderIgnoredGroups", Compressed, IgnoreGroups, false},
    {"MemoryOptimised", [](TSQL2008Table* S, TSQL2008Table*) { S->IsMemoryOpt = true; }, nullptr, true},
    {"ChangeTrackingAlone", [](TSQL2008Table* S, TSQL2008Table*) { S->ChangesTrack = true; }, nullptr, false},
};

INSTANTIATE_TEST_SUITE_P(Tables, SqlTableAlterStorage, ::testing::ValuesIn(StorageCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(SqlTableAlterSteps, ChangeTrackingOrLockEscalationAloneIsOneAlter) {
    // The plus sign turns each lambda into a plain function pointer. Two lambdas have different
    // types, and the braced list needs a single one.
    for (auto Change :
         {+[](TSQL2008Table* S) { S->ChangesTrack = true; }, +[](TSQL2008Table* S) { S->LockEscalation = leAuto; }}) {
        Engine->Steps()->Clear();
        auto [S, T] = Tables();
        Change(S);
        bool ReCreate = false;
        // ReCreate is an output: the call succeeds and leaves it false, so the change is scripted
        // as the one alter step and not as a new table.
        EXPECT_TRUE(Engine->ScriptModifiedTable(Result(osModified, S, T), ReCreate, false));
        EXPECT_FALSE(ReCreate);
        EXPECT_EQ(Steps(), QStringList{u"create:tdAlterTableItemEx dbo.t"_qs});
    }
}

TEST_F(SqlTableAlterSteps, HistoryTableFollowsItsTableUnlessItsColumnsChanged) {
    auto [S, T] = Tables();
    S->TemporalType = T->TemporalType = 1;
    TCompareResult* R = Result(osModified, S, T);
    EXPECT_FALSE(Analyse(R));
    EXPECT_TRUE(Steps().isEmpty());
    // The same result is analysed twice without clearing the queue. The first pass must queue
    // nothing, as checked above, for the count of one below to belong to the second pass.
    R->ColumnModified = true;
    Analyse(R);
    EXPECT_EQ(Steps().filter(u"tdCreateEarlyArchiveObject"_qs).size(), 1);
    EXPECT_TRUE(Steps().filter(u"tdRecreateTable"_qs).isEmpty());
}

// A null type means that the column is missing on that side, and its size is then unused.
struct TColumnCase {
    const char* Name;
    TObjectStatus Status;
    const char* SrcType;
    int SrcSize;
    const char* TgtType;
    int TgtSize;
    bool Recreates;
};

void PrintTo(const TColumnCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class SqlTableAlterColumn : public SqlTableAlterSteps, public ::testing::WithParamInterface<TColumnCase> {};

TEST_P(SqlTableAlterColumn, OnlyAShrinkingSizeOrANewLargeColumnRecreates) {
    const TColumnCase& C = GetParam();
    auto [S, T] = Tables();
    TColumn* SC = C.SrcType ? AddColumn(S, u"c"_qs, QString::fromLatin1(C.SrcType), C.SrcSize) : nullptr;
    TColumn* TC = C.TgtType ? AddColumn(T, u"c"_qs, QString::fromLatin1(C.TgtType), C.TgtSize) : nullptr;
    TCompareResult* R = Result(C.Status, SC, TC);
    // For a modified column the test looks at the changed fields, listed by name with a comma
    // after each. A new column has no such list, as there is nothing to compare it with.
    if (C.Status == osModified) R->ModFieldsList = QStringLiteral("RawSize,");
    EXPECT_EQ(Engine->Table_RecreateTest(R, QString(), false), C.Recreates);
}

// Size -1 stands for max and counts as the largest size, not the smallest: going from -1 to 100
// shrinks the column and re-creates the table, while 50 to -1 widens it. The last two rows exist
// on the source only; the new ntext column forces the re-creation, the new int does not.
const TColumnCase ColumnCases[] = {
    {"Widened", osModified, "varchar", 100, "varchar", 50, false},
    {"ToMax", osModified, "varchar", -1, "varchar", 50, false},
    {"FromMax", osModified, "varchar", 100, "varchar", -1, true},
    {"Narrowed", osModified, "varchar", 50, "varchar", 100, true},
    {"NewNtext", osDeleted, "ntext", 16, nullptr, 0, true},
    {"NewNullableInt", osDeleted, "int", 4, nullptr, 0, false},
};

INSTANTIATE_TEST_SUITE_P(Columns, SqlTableAlterColumn, ::testing::ValuesIn(ColumnCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// One result goes through four states, each undoing or adding a single condition: ROWGUIDCOL on
// the target only, no difference, g as the partitioning column, and last the status osSame, which
// wins although g still partitions the table.
TEST_F(SqlTableAlterSteps, RowGuidAndPartitioningColumnsForceTheRecreation) {
    auto [S, T] = Tables();
    TSQL2008Column* SC = AddColumn(S, u"g"_qs, u"uniqueidentifier"_qs, 16);
    TSQL2008Column* TC = AddColumn(T, u"g"_qs, u"uniqueidentifier"_qs, 16);
    TC->GUIDCol = true;
    TCompareResult* R = Result(osModified, SC, TC);
    EXPECT_TRUE(Engine->Table_RecreateTest(R, QString(), false)) << "the target loses its ROWGUIDCOL";
    TC->GUIDCol = false;
    EXPECT_FALSE(Engine->Table_RecreateTest(R, QString(), false));
    // The name is in brackets here while the column is plain g, so the comparison has to treat the
    // two as equal.
    S->PartitionCol = QStringLiteral("[g]");
    EXPECT_TRUE(Engine->Table_RecreateTest(R, QString(), false));
    R->Status = osSame;
    EXPECT_FALSE(Engine->Table_RecreateTest(R, QString(), false)) << "an unchanged column forces nothing";
}

TEST_F(SqlTableAlterSteps, IndexCategoryPicksTheCreateAction) {
    auto [S, T] = Tables();
    auto* Pk = AddIndex(S, u"pk"_qs, itPrimary);
    auto* Plain = AddIndex(S, u"ix"_qs, itIndex);
    auto* Pxml = AddIndex(S, u"px"_qs, itPXML);
    auto* Sec = AddIndex(S, u"sx"_qs, itXML);
    Sec->XMLSecondaryType = QStringLiteral("P");
    // Has the same index type and secondary type as the one before. What sets it apart is its
    // class and the XML_Second_Name, and these must lead to tdCreateSecSecXMLIndex instead of
    // tdCreateSecXMLIndex.
    auto* Path = AddIndex<TSQL2014Index>(S, u"sp"_qs, itXML);
    Path->XMLSecondaryType = QStringLiteral("P");
    Path->XML_Second_Name = QStringLiteral("px_path");
    const std::vector<std::pair<TIndex*, TDescription>> Cases = {{static_cast<TIndex*>(Pk), tdCreateTablePK},
                                                                 {Plain, tdCreateTableItem},
                                                                 {Pxml, tdCreatePXMLIndex},
                                                                 {Sec, tdCreateSecXMLIndex},
                                                                 {static_cast<TIndex*>(Path), tdCreateSecSecXMLIndex}};
    for (const auto& [I, Action] : Cases)
        EXPECT_EQ(TSQLSvr_MakeScriptEngine::IndexCreateAction(I), Action) << I->IndexName().toStdString();
    EXPECT_EQ(TSQLSvr_MakeScriptEngine::IndexCategory(S), 0) << "an object that is no index";
}

// SQL Server drops the secondary XML indexes together with their primary one, so a later drop of
// sx would fail. With px first a single step is queued; with sx first both are, and sx goes before
// px.
TEST_F(SqlTableAlterSteps, PrimaryXMLIndexDropTakesItsSecondaryWhenItComesFirst) {
    for (bool PrimaryFirst : {true, false}) {
        Engine->Steps()->Clear();
        auto [S, T] = Tables();
        auto* Pxml = AddIndex(T, u"px"_qs, itPXML);
        auto* Sec = AddIndex(T, u"sx"_qs, itXML);
        Sec->XMLSecondaryType = QStringLiteral("P");
        TCompareResult* R = Result(osModified, S, T);
        TCompareResultGroup* G = Group(R, "Indexes");
        TCompareResult* RP = Result(osAdded, nullptr, Pxml);
        TCompareResult* RS = Result(osAdded, nullptr, Sec);
        G->Results()->Add(PrimaryFirst ? RP : RS);
        G->Results()->Add(PrimaryFirst ? RS : RP);
        Analyse(R);
        if (PrimaryFirst)
            EXPECT_EQ(Steps(), QStringList{u"drop:tdDropXMLIndex px"_qs});
        else
            EXPECT_EQ(Steps(), (QStringList{u"drop:tdDropSecXMLIndex sx"_qs, u"drop:tdDropXMLIndex px"_qs}));
    }
}

// SQL Server requires a unique key on a table with a FILESTREAM column, so the key cannot just be
// dropped and added again. The change has to go through a new table.
TEST_F(SqlTableAlterSteps, ClusteredUniqueKeyOfAFilestreamTableRecreatesFromAClearedQueue) {
    auto [S, T] = Tables();
    TSQL2008Column* G = AddColumn(S, u"g"_qs, u"uniqueidentifier"_qs, 16);
    AddColumn(S, u"f"_qs, u"varbinary"_qs, -1)->IsFilestream = true;
    AddColumn(T, u"g"_qs, u"uniqueidentifier"_qs, 16);
    AddColumn(T, u"f"_qs, u"varbinary"_qs, -1)->IsFilestream = true;
    // Both keys take the column name from the source's g and come out alike; the
    // ConstraintModified flag set below is what marks them as changed.
    auto MakeKey = [G](TBaseTable* Table) {
        auto* K = new TSQL2005Constraint;
        K->ConstraintName = QStringLiteral("uq_g");
        K->ConstraintType = ctUnique;
        K->IsClustered = true;
        K->InTable = Table;
        auto* Col = new TConstraintCol;
        Col->ColName = G->ColName;
        K->Columns()->Add(Col);
        Table->Constraints()->Add(K);
        return K;
    };
    TCompareResult* R = Result(osModified, S, T);
    // A step queued for the table before its key comes up is discarded with the re-creation.
    auto* Ext = new TExtendedProperty;
    Ext->PropName = QStringLiteral("MS_Description");
    S->Properties()->Add(Ext);
    Group(R, "Extended Properties")->Results()->Add(Result(osDeleted, Ext, nullptr));
    TCompareResult* K = Result(osModified, MakeKey(S), MakeKey(T));
    K->ConstraintModified = true;
    Group(R, "Constraints")->Results()->Add(K);
    Analyse(R);
    EXPECT_EQ(Steps().filter(u"tdRecreateTable"_qs).size(), 1) << Steps().join(u" | "_qs).toStdString();
    EXPECT_TRUE(Steps().filter(u"tdDropConstraint"_qs).isEmpty());
    // The property's step would still be in the queue if the re-creation had only been added
    // behind it.
    EXPECT_TRUE(Steps().filter(u"tdCreateExtProp"_qs).isEmpty());
}

TEST_F(SqlTableAlterSteps, AzureKeyIsNotDroppedButItsReferencingKeysAreRescripted) {
    // Replaces the schemas of the rig, so it has to come before the tables are made.
    MakeProject(new TSQLAzureSchema, new TSQLAzureSchema);
    auto [S, T] = Tables<TSQLAzureTable>(1, 7);
    auto* Pk = AddIndex<TSQLAZIndex>(T, u"pk_t"_qs, itPrimary);
    // The child refers to its parent by table id; 7 is the id given to the target table above.
    AddReferencingKey<TSQLAzureTable>(Target->Tables(), 7, u"pk_t"_qs);
    TCompareResult* R = Result(osModified, S, T);
    Group(R, "Indexes")->Results()->Add(Result(osAdded, nullptr, Pk));
    Analyse(R);
    EXPECT_EQ(Alerts(), QStringList{u"Cannot Drop PK: Cannot drop Primary Key on Azure Table "_qs + T->DisplayName()});
    EXPECT_EQ(Engine->Alerts()->AlertItem(0)->AlertType, esBad);
    // The primary key itself gets an alert and no drop step, yet the foreign key that refers to it
    // is still dropped and created again, in that order.
    EXPECT_EQ(Steps(), (QStringList{u"drop:tdDropRefFK fk_child_t"_qs, u"create:tdCreateRefFK fk_child_t"_qs}));
}

TEST_F(SqlTableAlterSteps, DroppedTableLosesBindingsReferencingKeysTriggersKeysThenItself) {
    auto [S, T] = Tables(1, 7);
    TSQL2008Column* Ruled = AddColumn(T, u"r"_qs, u"int"_qs, 4);
    Ruled->RuleName = QStringLiteral("[dbo].[positive]");
    // A default given as an object name is a binding and needs a step of its own before the drop.
    // The expression ((0)) on the next column belongs to the table and goes with it, so column i
    // has no step in the expected list.
    AddColumn(T, u"d"_qs, u"int"_qs, 4)->DefaultValue = QStringLiteral("[dbo].[zero]");
    AddColumn(T, u"i"_qs, u"int"_qs, 4)->DefaultValue = QStringLiteral("((0))");
    auto* Child = AddTo<TSQL2008Table>(Target->Tables(), u"child"_qs, 8);
    auto* Fk = new TForeignKey;
    Fk->KeyName = QStringLiteral("fk_child_t");
    // Matches the target table's id, which is how the engine finds the keys of other tables that
    // point at it. SQL Server refuses to drop a table while such a key exists, so fk_child_t must
    // go first.
    Fk->RefTableID = 7;
    Fk->FKTable = Child;
    Child->ForeignKeys()->Add(Fk);
    Engine->ScriptDropTable(Result(osAdded, nullptr, T));
    // The order is part of the check. The steps for the triggers and the table's own keys are
    // expected although this test adds neither to the table.
    EXPECT_EQ(Steps(),
              (QStringList{u"drop:tdDropRule r"_qs, u"drop:tdDropDefault d"_qs, u"drop:tdDropRefFK fk_child_t"_qs,
                           u"drop:tdDropAllTriggers "_qs + T->DisplayName(),
                           u"drop:tdDropAllFKs "_qs + T->DisplayName(), u"drop:tdDropTable "_qs + T->DisplayName()}));
}

} // namespace
