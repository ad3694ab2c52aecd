/*
 * Checks how the compare engine pairs the columns of two tables, by position and by name, and what
 * that means for the table's status. The fixture makes a new project for a test, Tables() fills
 * one table T on each side, and Compare() leaves a table result with two "Columns" groups, the
 * second reached by passing true to SubGroup. Options and column changes must be in place before
 * Compare() runs. The expected rows are written "source/target", with an empty half for a missing
 * partner.
 */
#include "compare_test_support.h"

namespace {

class CompareEngineColumns : public CompareFixture {
protected:
    void SetUp() override { MakeProject("TSQL2016Schema", "TSQL2016Schema"); }

    // One table T on each side with the given column names.
    void Tables(std::initializer_list<const char*> SourceCols, std::initializer_list<const char*> TargetCols) {
        SourceTable = AddTable(Source, "T");
        TargetTable = AddTable(Target, "T");
        for (const char* C : SourceCols)
            AddColumn(SourceTable, C);
        for (const char* C : TargetCols)
            AddColumn(TargetTable, C);
    }

    TCompareResult* TableResult() { return Group("Tables")->Result(0); }

    // The rows of a column group as "source/target" names.
    static QStringList Rows(const TCompareResultGroup* G) {
        // Names are read from the linked objects, so a row without a partner shows as "b/" or
        // "/b".
        QStringList R;
        for (TPersistent* Item : *G->Results()) {
            const auto* Row = As<TCompareResult>(Item);
            R << NameOf(Row->Source) + u'/' + NameOf(Row->Target);
        }
        return R;
    }

    static QStringList Names(const TBaseList* Cols) {
        QStringList R;
        for (TPersistent* Item : *Cols)
            R << As<TColumn>(Item)->ColName;
        return R;
    }

    TBaseTable* SourceTable = nullptr;
    TBaseTable* TargetTable = nullptr;
};

TEST_F(CompareEngineColumns, AMovedColumnIsAnOrderDifference) {
    Tables({"a", "b", "c"}, {"a", "c", "b"});
    ASSERT_TRUE(Compare());
    TCompareResult* R = TableResult();
    EXPECT_EQ(R->Status, osColOrderDiffers);
    EXPECT_FALSE(R->GetSelected());
    EXPECT_FALSE(Group("Tables")->Modified);
    // The walk by position finds c opposite b, leaves source b alone, pairs c with c and ends with
    // target b alone. The walk by name pairs all three, which is why this counts as a mere order
    // difference and isn't selected.
    EXPECT_EQ(Rows(SubGroup(R, "Columns")), QStringList({"a/a", "b/", "c/c", "/b"}));
    EXPECT_EQ(Rows(SubGroup(R, "Columns", true)), QStringList({"a/a", "b/b", "c/c"}));
    // The by-name pass sorts the lists and puts them back in position order.
    EXPECT_EQ(Names(SourceTable->Columns()), QStringList({"a", "b", "c"}));
    EXPECT_EQ(Names(TargetTable->Columns()), QStringList({"a", "c", "b"}));
}

TEST_F(CompareEngineColumns, PreservedColumnOrderMakesItAModification) {
    // The lists are those of the previous test, so this option alone turns the order difference
    // into a modification.
    TableOptions()->SetPreserveColumnOrder(true);
    Tables({"a", "b", "c"}, {"a", "c", "b"});
    ASSERT_TRUE(Compare());
    EXPECT_EQ(TableResult()->Status, osModified);
    EXPECT_TRUE(TableResult()->ColumnModified);
}

TEST_F(CompareEngineColumns, AReplacedColumnPairsByPositionOnly) {
    Tables({"a", "b"}, {"a", "x"});
    ASSERT_TRUE(Compare());
    TCompareResult* R = TableResult();
    EXPECT_EQ(R->Status, osModified);
    const TCompareResultGroup* Positional = SubGroup(R, "Columns");
    // By position b and x form one modified pair; by name they have nothing in common and split
    // into two rows. In these results osDeleted marks what only the source has and osAdded what
    // only the target has.
    EXPECT_EQ(Rows(Positional), QStringList({"a/a", "b/x"}));
    EXPECT_EQ(Positional->Result(1)->Status, osModified);
    EXPECT_TRUE(Positional->Result(1)->ColumnModified);
    const TCompareResultGroup* ByName = SubGroup(R, "Columns", true);
    EXPECT_EQ(Rows(ByName), QStringList({"a/a", "b/", "/x"}));
    EXPECT_EQ(ByName->Result(1)->Status, osDeleted);
    EXPECT_EQ(ByName->Result(2)->Status, osAdded);
    EXPECT_TRUE(As<TBaseColumnObject>(SourceTable)->HasColDiff);
}

TEST_F(CompareEngineColumns, AnAddedColumnEndsTheList) {
    Tables({"a", "b"}, {"a", "b", "c"});
    ASSERT_TRUE(Compare());
    EXPECT_EQ(Rows(SubGroup(TableResult(), "Columns")), QStringList({"a/a", "b/b", "/c"}));
    EXPECT_EQ(TableResult()->Status, osModified);
}

TEST_F(CompareEngineColumns, HiddenColumnsTakeNoPart) {
    Tables({"a", "h", "b"}, {"a", "b"});
    // Index 1 is "h". If it took part, the source would have one column more and "b" would no
    // longer face "b".
    As<TColumn>(SourceTable->Columns()->Items(1))->HiddenColumn = true;
    ASSERT_TRUE(Compare());
    EXPECT_EQ(TableResult()->Status, osSame);
    EXPECT_EQ(Rows(SubGroup(TableResult(), "Columns")), QStringList({"a/a", "b/b"}));
    // For a table found the same the by-name group holds no rows, so code reading it has to allow
    // for an empty group.
    EXPECT_EQ(SubGroup(TableResult(), "Columns", true)->GetResultCount(), 0);
}

TEST_F(CompareEngineColumns, NameCaseFoldsWithTheOption) {
    Tables({"ID"}, {"id"});
    CompareOptions()->SetIgnoreObjectNameCase(true);
    ASSERT_TRUE(Compare());
    EXPECT_EQ(TableResult()->Status, osSame);
    // The same project is compared again with only the option changed. TableResult() is called
    // anew because it must fetch the row of the latest compare.
    CompareOptions()->SetIgnoreObjectNameCase(false);
    ASSERT_TRUE(Compare());
    EXPECT_EQ(TableResult()->Status, osModified);
}

TEST_F(CompareEngineColumns, ATimestampChangeForcesATableRecreate) {
    Tables({"a", "b"}, {"a", "b"});
    // SQL Server can't alter a column to or from timestamp in place, so the flag on the column's
    // result must also reach the source table. The change from int to bigint below can be altered
    // and must set neither.
    As<TColumn>(TargetTable->Columns()->Items(1))->WriteDataType("timestamp");
    ASSERT_TRUE(Compare());
    const TCompareResult* Col = SubGroup(TableResult(), "Columns")->Result(1);
    EXPECT_TRUE(Col->ForceTableRecreate);
    EXPECT_TRUE(SourceTable->MustRecreate);

    // Starts from new schemas so that the MustRecreate flag set above can't carry over; Tables()
    // then points the fixture at the new tables.
    MakeProject("TSQL2016Schema", "TSQL2016Schema");
    Tables({"a"}, {"a"});
    As<TColumn>(TargetTable->Columns()->Items(0))->WriteDataType("bigint");
    ASSERT_TRUE(Compare());
    EXPECT_FALSE(SubGroup(TableResult(), "Columns")->Result(0)->ForceTableRecreate);
    EXPECT_FALSE(SourceTable->MustRecreate);
}

TEST_F(CompareEngineColumns, SortingByNameKeepsTheListsSortedByName) {
    TableOptions()->SetSortColumnsBy(scColumnName);
    Tables({"c", "a", "b"}, {"c", "b", "a"});
    ASSERT_TRUE(Compare());
    // With this option the engine's sorting lasts: the position order isn't put back after the
    // compare, as it is in the default case.
    EXPECT_EQ(Names(SourceTable->Columns()), QStringList({"a", "b", "c"}));
    EXPECT_EQ(Names(TargetTable->Columns()), QStringList({"a", "b", "c"}));
}

} // namespace
