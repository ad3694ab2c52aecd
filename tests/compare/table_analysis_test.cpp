/*
 * Checks when a changed table can be altered in place and when it has to be recreated, and which
 * steps and alerts follow. Each test fills the columns of dbo.T on both sides; Analyse then builds
 * a comparison result by hand, as the compare would, and passes it to ScriptModifiedTable.
 * Verdicts come from the ReCreate flag, the queued step texts and the alert texts. Two tests go
 * around Analyse: one calls Table_RecreateTest for a single column, the other ScriptReCreateTable
 * for the order of steps. Columns must be filled before Analyse, because the result is built from
 * them at that moment.
 */
#include "core/model/constraint.h"
#include "core/model/general_definition.h"
#include "sync_test_support.h"

namespace {

// The defaults describe a NOT NULL int of size 4 without a default value, so {"n"} alone is the
// hardest kind of column to add to a table with data.
struct TColSpec {
    const char* Name;
    const char* Type = "int";
    int Size = 4;
    bool Nullable = false;
    const char* Default = "";
};

class TableAnalysis : public SyncFixture {
protected:
    void SetUp() override {
        SyncFixture::SetUp();
        Src = AddObject<TBaseTable>(Source->Tables(), "T", "dbo", otTable);
        Tgt = AddObject<TBaseTable>(Target->Tables(), "T", "dbo", otTable);
        ScriptOptions()->SetAllowAutoMap(true);
    }
    static void Fill(TBaseTable* Table, std::initializer_list<TColSpec> Cols) {
        for (const TColSpec& C : Cols) {
            TColumn* Col = AddCol(Table, C.Name, C.Type, C.Size);
            Col->Nullable = C.Nullable;
            Col->DefaultValue = QString::fromLatin1(C.Default);
        }
    }
    // A column found only in the source is osDeleted, one found only in the target osAdded. For a
    // pair, each difference adds its field name and a comma: int 4 against varchar 10 gives
    // "DataType,RawSize," and turns osSame into osModified.
    TCompareResult* ColumnResult(TColumn* S, TColumn* T) {
        TCompareResult* R = Result(S && T ? osSame : S ? osDeleted : osAdded, S, T);
        if (!S || !T) return R;
        if (S->ColName != T->ColName) R->ModFieldsList += QStringLiteral("ColName,");
        if (S->DataType() != T->DataType()) R->ModFieldsList += QStringLiteral("DataType,");
        if (S->RawSize() != T->RawSize()) R->ModFieldsList += QStringLiteral("RawSize,");
        if (S->Nullable != T->Nullable) R->ModFieldsList += QStringLiteral("Nullable,");
        if (S->DefaultValue != T->DefaultValue) R->ModFieldsList += QStringLiteral("DefaultValue,");
        if (!R->ModFieldsList.isEmpty()) R->Status = osModified;
        return R;
    }
    TCompareResultGroup* NewGroup(TCompareResult* Owner, const char* Name, bool ByName = false) {
        auto* G = new TCompareResultGroup;
        G->ObjectType = QString::fromLatin1(Name);
        G->ColNamesList = ByName;
        // The fixture's Results vector already owns these entries; a group that owned them too
        // would delete them a second time.
        G->Results()->OwnsObjects = false;
        Owner->Properties()->Add(G);
        return G;
    }
    // The table's result with both column groups the compare makes, and an empty index group after them.
    TCompareResult* TableResult() {
        TCompareResult* R = Result(osModified, Src, Tgt, true);
        R->ColumnModified = true;
        // The two groups can disagree about the same columns. With source a, b and target b, a,
        // the positional group holds two ColName differences while the group by name holds two
        // unchanged pairs. When one table is longer, its extra positions are paired with null.
        TCompareResultGroup* ByPos = NewGroup(R, "Columns");
        TCompareResultGroup* ByName = NewGroup(R, "Columns", true);
        NewGroup(R, "Indexes");
        const int N = std::max(Src->Columns()->Count(), Tgt->Columns()->Count());
        for (int I = 0; I < N; ++I)
            ByPos->Results()->Add(
                ColumnResult(I < Src->Columns()->Count() ? Src->Columns()->Item<TColumn>(I) : nullptr,
                             I < Tgt->Columns()->Count() ? Tgt->Columns()->Item<TColumn>(I) : nullptr));
        for (TPersistent* P : *Src->Columns()) {
            auto* S = static_cast<TColumn*>(P);
            ByName->Results()->Add(ColumnResult(S, Engine->FindCol(S, Tgt)));
        }
        // Target columns without a source partner come last, since the loop above walks the source
        // columns alone.
        for (TPersistent* P : *Tgt->Columns())
            if (!Engine->FindCol(static_cast<TColumn*>(P), Src))
                ByName->Results()->Add(ColumnResult(nullptr, static_cast<TColumn*>(P)));
        return R;
    }
    // Returns the ReCreate flag, not the return value of ScriptModifiedTable. Each call builds a
    // new result from the columns as they stand.
    bool Analyse(bool CheckOnly = false) {
        bool ReCreate = false;
        Engine->ScriptModifiedTable(TableResult(), ReCreate, CheckOnly);
        return ReCreate;
    }
    bool Queued(const QString& Step) const { return StepTexts().contains(Step); }

    TBaseTable* Src = nullptr;
    TBaseTable* Tgt = nullptr;
};

// The result is put together by hand so that the trigger group comes before the columns. Expecting
// exactly one step proves that whatever was queued earlier for this table is gone once the
// recreation is chosen.
TEST_F(TableAnalysis, PositionalDifferenceUnderPreservedOrderRecreatesFromAClearedQueue) {
    TableOptions()->SetPreserveColumnOrder(true);
    Fill(Src, {{"a"}, {"b"}});
    Fill(Tgt, {{"b"}, {"a"}});
    TCompareResult* R = Result(osModified, Src, Tgt, true);
    // A step queued for this table before its columns come up.
    TCompareResultGroup* Triggers = NewGroup(R, "Triggers");
    auto* Trigger = AddObject<TTrigger>(Src->Triggers(), "tr", "dbo", otTrigger);
    Triggers->Results()->Add(Result(osDeleted, Trigger, nullptr));
    TCompareResultGroup* ByPos = NewGroup(R, "Columns");
    for (int I = 0; I < 2; ++I)
        ByPos->Results()->Add(ColumnResult(Src->Columns()->Item<TColumn>(I), Tgt->Columns()->Item<TColumn>(I)));
    bool ReCreate = false;
    EXPECT_TRUE(Engine->ScriptModifiedTable(R, ReCreate, false));
    EXPECT_TRUE(ReCreate);
    EXPECT_EQ(StepTexts(), QStringList{"tdNone/tdRecreateTable:dbo.T"});
}

struct TNewColumnCase {
    const char* Name;
    TColSpec Column;
    bool Identity;
    bool Recreates;
};

void PrintTo(const TNewColumnCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class TableAnalysisNewColumn : public TableAnalysis, public ::testing::WithParamInterface<TNewColumnCase> {};

// Exactly one of the two steps must be queued: the table is recreated or column n is added in
// place. Only the plain NOT NULL case recreates; a default, nullability, identity or the timestamp
// type each makes the in-place add possible. GenerateDefaults stays false, so the engine supplies
// no value of its own.
TEST_P(TableAnalysisNewColumn, ANotNullColumnWithoutDefaultRecreates) {
    const TNewColumnCase& C = GetParam();
    Fill(Src, {{"id"}, C.Column});
    Fill(Tgt, {{"id"}});
    Src->Columns()->Item<TColumn>(1)->Identity = C.Identity;
    EXPECT_EQ(Analyse(), C.Recreates);
    EXPECT_EQ(Queued("tdNone/tdRecreateTable:dbo.T"), C.Recreates);
    EXPECT_EQ(Queued("tdNone/tdCreateColumn:n"), !C.Recreates);
}

const TNewColumnCase NewColumnCases[] = {
    {"NotNull", {"n"}, false, true},
    {"WithDefault", {"n", "int", 4, false, "0"}, false, false},
    {"Nullable", {"n", "int", 4, true}, false, false},
    {"Identity", {"n"}, true, false},
    {"Timestamp", {"n", "timestamp", 8}, false, false},
};

INSTANTIATE_TEST_SUITE_P(Columns, TableAnalysisNewColumn, ::testing::ValuesIn(NewColumnCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// These are the columns of the NotNull case above, so the answer is still true, but the queue must
// not receive the recreation.
TEST_F(TableAnalysis, CheckOnlyAnswersWithoutQueuingTheRecreation) {
    Fill(Src, {{"id"}, {"n"}});
    Fill(Tgt, {{"id"}});
    EXPECT_TRUE(Analyse(true));
    EXPECT_FALSE(Queued("tdNone/tdRecreateTable:dbo.T"));
}

// Column x is nullable and could be added in place, so the recreation is expected because neither
// y nor z survives.
TEST_F(TableAnalysis, DroppingEveryColumnRecreates) {
    Fill(Src, {{"x", "varchar", 10, true}});
    Fill(Tgt, {{"y"}, {"z"}});
    EXPECT_TRUE(Analyse());
    const TAlertListItem* A = AlertStarting("All columns in Target Table dbo.T are to be dropped or modified.");
    ASSERT_NE(A, nullptr) << AlertTexts().join('\n').toStdString();
    EXPECT_EQ(A->AlertType, esBad);
}

// newname and oldname agree in position, type, size and nullability, which makes them a rename.
// The step carries the new name, the old one is kept in ReverseName, and no drop may be queued,
// since that would lose the data.
TEST_F(TableAnalysis, ARenamedColumnIsAutomaticallyMappedAndRenamed) {
    Fill(Src, {{"id"}, {"newname"}});
    Fill(Tgt, {{"id"}, {"oldname"}});
    EXPECT_FALSE(Analyse());
    EXPECT_EQ(AlertsContaining("Column newname in dbo.T was automatically mapped to oldname and will be renamed"), 1);
    EXPECT_TRUE(Queued("tdNone/tdAlterColumn:newname"));
    EXPECT_FALSE(Queued("tdNone/tdDropColumn:oldname"));
    TColumn* New = Src->Columns()->Item<TColumn>(1);
    EXPECT_TRUE(New->IsSchemaMapped);
    EXPECT_EQ(New->ReverseName, "oldname");
    EXPECT_TRUE(Src->IsSchemaMapped());
}

// Both names exist on both sides, so nothing was renamed. Unlike the first test, this one does not
// ask for column order to be preserved, and the swap alone queues nothing.
TEST_F(TableAnalysis, SwappedNamesAreNotAutoMapped) {
    Fill(Src, {{"a"}, {"b"}});
    Fill(Tgt, {{"b"}, {"a"}});
    EXPECT_FALSE(Analyse());
    EXPECT_EQ(AlertsContaining("automatically mapped"), 0);
    EXPECT_EQ(StepTexts(), QStringList());
}

// Going from 20 to 10 rules out the mapping. Left unmapped, newname is a NOT NULL column without a
// default, as in the NotNull case.
TEST_F(TableAnalysis, AShrinkingColumnIsNotAutoMappedButRecreated) {
    Fill(Src, {{"id"}, {"newname", "varchar", 10}});
    Fill(Tgt, {{"id"}, {"oldname", "varchar", 20}});
    EXPECT_TRUE(Analyse());
    EXPECT_EQ(AlertsContaining("automatically mapped"), 0);
    EXPECT_TRUE(Queued("tdNone/tdRecreateTable:dbo.T"));
    EXPECT_TRUE(Src->Columns()->Item<TColumn>(1)->IsRecreate);
}

TEST_F(TableAnalysis, AChangeFromALargeTypeRecreatesOnlyWhenTheEngineNamesIt) {
    for (const bool Named : {false, true}) {
        // A second pass needs new schemas and a new engine. LargeTypes is set after this call
        // because the replaced engine takes its value with it.
        SetUp();
        Engine->LargeTypes = Named ? QStringLiteral(",text,") : QString();
        Fill(Src, {{"c", "varchar", 100}});
        Fill(Tgt, {{"c", "text", 16}});
        EXPECT_EQ(Analyse(), Named);
        EXPECT_EQ(Queued("tdNone/tdAlterColumn:c"), !Named);
    }
}

struct TRecreateTestCase {
    const char* Name;
    const char* BaseType;
    bool SourceNullable;
    bool TargetNullable;
    const char* Default;
    TErrorState Level;
    const char* Text;
};

void PrintTo(const TRecreateTestCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class TableAnalysisRecreateTest : public TableAnalysis, public ::testing::WithParamInterface<TRecreateTestCase> {};

// Both columns have data type int, and BaseType is set separately on the source, so the recorded
// differences are limited to nullability and the default. Case NotNullWithDefault, for example,
// yields "Nullable,DefaultValue,". The alert list is asserted first because the last line reads
// its item 0.
TEST_P(TableAnalysisRecreateTest, NullabilityChangesForceARecreateWithTheirAlert) {
    const TRecreateTestCase& C = GetParam();
    Fill(Src, {{"c", "int", 4, C.SourceNullable, C.Default}});
    Fill(Tgt, {{"c", "int", 4, C.TargetNullable}});
    Src->Columns()->Item<TColumn>(0)->BaseType = QString::fromLatin1(C.BaseType);
    TCompareResult* R = ColumnResult(Src->Columns()->Item<TColumn>(0), Tgt->Columns()->Item<TColumn>(0));
    EXPECT_TRUE(Engine->Table_RecreateTest(R, QString(), false));
    ASSERT_EQ(AlertTexts(), QStringList{QString::fromLatin1(C.Text)});
    EXPECT_EQ(Engine->Alerts()->AlertItem(0)->AlertType, C.Level);
}

// Texts are compared whole, so a changed word in an alert fails here. Becoming NOT NULL is a
// warning when a default exists and esBad when there is none, as existing NULL values then cannot
// be copied.
const TRecreateTestCase RecreateTestCases[] = {
    {"TimestampNowNullable", "timestamp", true, false, "", esWarning,
     "Timestamp Column c in dbo.T is has changed forcing a Table Create."},
    {"TimestampNotNullWithDefault", "timestamp", false, true, "0", esWarning,
     "Column c in dbo.T is now Not Null forcing a Table Create."},
    {"NotNullWithDefault", "", false, true, "0", esWarning,
     "Column c in dbo.T is now Not Null forcing a Table Create."},
    {"NotNull", "", false, true, "", esBad,
     "Column c in dbo.T is now Not Null requiring a Table Create. Any NULL values from target will fail."},
};

INSTANTIATE_TEST_SUITE_P(Alerts, TableAnalysisRecreateTest, ::testing::ValuesIn(RecreateTestCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// Keys that touch the table are dropped before it is rebuilt, since a table still referenced by a
// foreign key cannot be dropped. fkO exists on both sides and is created again after the table;
// fkOwn exists only in the target, so its create action is tdNone and it does not return.
TEST_F(TableAnalysis, ARecreationQueuesItsStepsInOrder) {
    Fill(Src, {{"id"}, {"pid"}});
    Fill(Tgt, {{"id"}, {"pid"}});
    auto* Parent = AddObject<TBaseTable>(Target->Tables(), "P", "dbo", otTable);
    AddObject<TBaseTable>(Source->Tables(), "P", "dbo", otTable);
    auto AddKey = [](TBaseTable* On, const char* Name, const TBaseTable* Refs, const char* Col) {
        auto* K = new TForeignKey;
        K->KeyName = QString::fromLatin1(Name);
        K->FKTable = On;
        K->RefTableName = Refs->ReadName();
        K->RefTableOwner = Refs->ReadOwner();
        auto* KC = new TConstraintCol;
        KC->ColName = QString::fromLatin1(Col);
        K->Columns()->Add(KC);
        On->ForeignKeys()->Add(K);
    };
    // The table's own key, and a key of another table that references it, on both sides.
    AddKey(Tgt, "fkOwn", Parent, "pid");
    auto* Other = AddObject<TBaseTable>(Target->Tables(), "O", "dbo", otTable);
    AddKey(Other, "fkO", Tgt, "tid");
    auto* SrcOther = AddObject<TBaseTable>(Source->Tables(), "O", "dbo", otTable);
    AddKey(SrcOther, "fkO", Src, "tid");

    TCompareResult* R = Result(osModified, Src, Tgt, true);
    Engine->ScriptReCreateTable(R, tdRecreateTable);
    EXPECT_EQ(StepTexts(), QStringList({"tdDropRefFK/tdCreateRefFK:fkO", "tdDropRefFK/tdNone:fkOwn",
                                        "tdNone/tdRecreateTable:dbo.T", "tdNone/tdCreateRefFK:fkO"}));
    EXPECT_EQ(AlertTexts().value(0),
              "The Target Table dbo.T will be recreated and any data is copied to the new table");
    // The column mapping ran last: the same-named columns are copied.
    EXPECT_EQ(Src->Columns()->Item<TColumn>(0)->TargetName, "[id]");
}

} // namespace
