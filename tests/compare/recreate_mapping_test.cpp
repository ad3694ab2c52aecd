/*
 * Runs the engine's table re-creation mapping on a source and a target table, both named dbo.T,
 * and checks which old column feeds which new one. A test adds columns to Src and Tgt, passes both
 * tables to MapRecreateTable or ConfigRecreateTable, then reads TargetName and Keep from the
 * source columns and the alerts from the fixture. Columns can be paired by position as well as by
 * name, so the order of the AddCol calls matters.
 */
#include "sync_test_support.h"

namespace {

class RecreateMapping : public SyncFixture {
protected:
    void SetUp() override {
        SyncFixture::SetUp();
        Src = AddObject<TBaseTable>(Source->Tables(), "T", "dbo", otTable);
        Tgt = AddObject<TBaseTable>(Target->Tables(), "T", "dbo", otTable);
    }
    TBaseTable* Src = nullptr;
    TBaseTable* Tgt = nullptr;
};

// One renamed column at the second place of both tables; Level and Says are the severity and the
// wording expected in the alert.
struct TNameCase {
    const char* Name;
    const char* SourceName;
    const char* TargetName;
    TErrorState Level;
    const char* Says;
};

void PrintTo(const TNameCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class RecreateMappingNames : public RecreateMapping, public ::testing::WithParamInterface<TNameCase> {};

TEST_P(RecreateMappingNames, RenamedColumnAtTheSamePlaceIsCopiedWithAnAlert) {
    const TNameCase& C = GetParam();
    AddCol(Src, "id");
    TColumn* New = AddCol(Src, C.SourceName);
    AddCol(Tgt, "id");
    AddCol(Tgt, C.TargetName);
    Engine->MapRecreateTable(Src, Tgt);
    EXPECT_EQ(New->TargetName, QStringLiteral("[%1]").arg(C.TargetName));
    // The three-argument arg fills the places in one pass: for the Unrelated row the text names
    // "zq", then different, then "price".
    const QString Text = QStringLiteral("Recreating dbo.T, importing data from target column \"%1\" with %2 name to "
                                        "source \"%3\"")
                             .arg(C.TargetName, C.Says, C.SourceName);
    const TAlertListItem* A = AlertStarting(Text);
    ASSERT_NE(A, nullptr) << AlertTexts().join('\n').toStdString();
    EXPECT_EQ(A->AlertType, C.Level);
    EXPECT_EQ(A->Header, "Change of name");
    // The old column now feeds the renamed one, so it must not be reported as dropped as well.
    EXPECT_EQ(AlertsContaining("DROPPING COLUMN"), 0);
}

// Robert and Rupert share the Soundex code R163, which makes them a pair that sounds alike without
// being equal.
const TNameCase NameCases[] = {
    {"Unrelated", "price", "zq", esBad, "different"},
    {"SoundsAlike", "Robert", "Rupert", esWarning, "similar"},
};

INSTANTIATE_TEST_SUITE_P(Names, RecreateMappingNames, ::testing::ValuesIn(NameCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(RecreateMapping, NewNotNullColumnsGetTheHooksDefaultAndOneAlertPerTable) {
    Engine->GenerateDefaults = true;
    AddCol(Src, "id");
    TColumn* N1 = AddCol(Src, "n1");
    TColumn* N2 = AddCol(Src, "n2");
    TColumn* Nullable = AddCol(Src, "maybe");
    Nullable->Nullable = true;
    AddCol(Tgt, "id");
    Engine->MapRecreateTable(Src, Tgt);
    EXPECT_TRUE(N1->Keep);
    // A default is stored in TargetName as a bare expression, where a paired column would hold a
    // bracketed name such as [id].
    EXPECT_EQ(N1->TargetName, "0");
    EXPECT_TRUE(N2->Keep);
    // A new column that accepts NULL needs no value for the old rows, so it stays out of the copy.
    EXPECT_FALSE(Nullable->Keep);
    EXPECT_EQ(AlertsContaining("one or more columns is NOT NULL with no default value"), 1);
    EXPECT_EQ(AlertStarting("Recreating dbo.T, one or more")->Header, "No default value");
}

TEST_F(RecreateMapping, EachOldOnlyColumnIsReportedDroppedUnlessComputed) {
    AddCol(Src, "id");
    AddCol(Tgt, "id");
    AddCol(Tgt, "old1");
    // Three old columns find no partner, but this computed one must not count, which leaves old1
    // and old2 for the total of 2.
    AddCol(Tgt, "calc")->Computed = true;
    AddCol(Tgt, "old2");
    Engine->MapRecreateTable(Src, Tgt);
    EXPECT_EQ(AlertsContaining("DROPPING COLUMN"), 2);
    const TAlertListItem* A = AlertStarting("Recreating dbo.T, DROPPING COLUMN \"old1\" and data may be lost.");
    ASSERT_NE(A, nullptr);
    EXPECT_EQ(A->AlertType, esBad);
    EXPECT_TRUE(A->IsDrop);
    EXPECT_EQ(AlertsContaining("\"calc\""), 0);
}

// The old order is b, a, c. Pairing by position first would feed a from b, so the equal name has
// to win, and a mere move raises no alert.
TEST_F(RecreateMapping, MovedColumnsAreCopiedFromWhereTheyWere) {
    TColumn* A = AddCol(Src, "a");
    TColumn* B = AddCol(Src, "b");
    TColumn* C = AddCol(Src, "c");
    AddCol(Tgt, "b");
    AddCol(Tgt, "a");
    AddCol(Tgt, "c");
    Engine->MapRecreateTable(Src, Tgt);
    for (TColumn* Col : {A, B, C}) {
        EXPECT_EQ(Col->TargetName, u'[' + Col->ColName + u']') << Col->ColName.toStdString();
        EXPECT_TRUE(Col->Keep);
    }
    EXPECT_EQ(AlertTexts(), QStringList());
}

TEST_F(RecreateMapping, SizeChangesWarnOrRefuse) {
    // A column that shrinks is still copied, with the truncation alert.
    TColumn* Shrunk = AddCol(Src, "name", "varchar", 10);
    AddCol(Tgt, "name", "varchar", 50);
    // An old MAX column does not feed a renamed column of limited size.
    TColumn* Limited = AddCol(Src, "notes2", "varchar", 100);
    // notes and notes2 share the second place and would be candidates for a rename; the size of -1
    // against 100 is what keeps them apart.
    AddCol(Tgt, "notes", "varchar", -1);
    Engine->MapRecreateTable(Src, Tgt);

    EXPECT_EQ(Shrunk->TargetName, "[name]");
    EXPECT_TRUE(Shrunk->Keep);
    const TAlertListItem* A = AlertStarting("Recreating dbo.T will truncate data for column \"name\".");
    ASSERT_NE(A, nullptr);
    EXPECT_EQ(A->AlertType, esFatal);
    // The trailing space belongs to the header text, and the comparison is exact.
    EXPECT_EQ(A->Header, "Change of size ");

    EXPECT_TRUE(Limited->TargetName.isEmpty());
    EXPECT_EQ(AlertsContaining("DROPPING COLUMN \"notes\""), 1);
    EXPECT_EQ(AlertsContaining("truncate data for column \"notes2\""), 0);
}

// A plain TMakeScriptEngine pairs nothing, not even id, which has the same name and place in both
// tables. The columns are checked after each of the two calls because both work on the same
// objects.
TEST_F(RecreateMapping, BaseHooksCopyNoData) {
    TMakeScriptEngine Base;
    TColumn* Id = AddCol(Src, "id");
    TColumn* Name = AddCol(Src, "name");
    AddCol(Tgt, "id");
    AddCol(Tgt, "nome");
    Base.MapRecreateTable(Src, Tgt);
    for (const TColumn* C : {Id, Name}) {
        EXPECT_FALSE(C->Keep) << C->ColName.toStdString();
        EXPECT_TRUE(C->TargetName.isEmpty());
    }
    Base.ConfigRecreateTable(Src, Tgt);
    for (const TColumn* C : {Id, Name}) {
        EXPECT_FALSE(C->Keep) << C->ColName.toStdString();
        EXPECT_TRUE(C->TargetName.isEmpty());
    }
}

// id and name have swapped places and are paired by name. Only then is extra matched with other,
// which sits at the same fourth place and is still free.
TEST_F(RecreateMapping, ConfigPairsByNameThenByPosition) {
    TColumn* Id = AddCol(Src, "id");
    TColumn* Name = AddCol(Src, "name", "varchar", 20);
    TColumn* Code = AddCol(Src, "code", "int");
    TColumn* Extra = AddCol(Src, "extra", "int");
    Extra->Nullable = true;
    AddCol(Tgt, "name", "varchar", 20);
    AddCol(Tgt, "id");
    AddCol(Tgt, "code", "bigint", 8);
    AddCol(Tgt, "other", "int");
    Engine->ConfigRecreateTable(Src, Tgt);

    EXPECT_EQ(Id->TargetName, "[id]");
    EXPECT_EQ(Name->TargetName, "[name]");
    EXPECT_TRUE(Id->Keep);
    // Same name, another type: no partner, and said so.
    EXPECT_EQ(Code->NonScriptState, 2);
    EXPECT_EQ(AlertsContaining("\"code\" has an incompatible data type"), 1);
    // Same place, compatible, same size: copied by position.
    EXPECT_EQ(Extra->TargetName, "[other]");
    EXPECT_EQ(Extra->NonScriptState, 0);
    // Left over in the old table: the old code column.
    EXPECT_EQ(AlertsContaining("DROPPING COLUMN \"code\""), 1);
    // The total of 1 proves that other was used up by extra and is not reported as lost.
    EXPECT_EQ(AlertsContaining("DROPPING COLUMN"), 1);
}

} // namespace
