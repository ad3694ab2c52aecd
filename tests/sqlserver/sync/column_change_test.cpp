/*
 * Checks the bit mask that names the statements a changed column needs, and the split of a table's
 * queued column changes into ordered groups. For the mask, each row changes one aspect of two
 * otherwise equal columns, or the options, and compares the complete value, so a surplus bit fails
 * just as a lost one does. For the groups, a fixture queues changes of several tables in a mixed
 * order, takes out those of one table pair, and looks at both the groups and what remains queued.
 */
#include "sqlserver/sync/column_change.h"

#include "compare/script_manager.h"
#include "core/options/options.h"
#include "core/options/table_options.h"
#include "core/settings/map_list.h"
#include "schema/sqlserver/sqlserver_column.h"
#include "schema/sqlserver/sqlserver_table.h"
#include "startup/startup.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

using namespace ColumnBits;

namespace {

// Setup receives the source column, the target column and the table options, in that order; a
// swapped pair would turn an add into a drop.
struct TBitsRow {
    const char* Name;
    std::function<void(TSQL2008Column&, TSQL2008Column&, TBaseTableOptions&)> Setup;
    unsigned Expected;
};
// GoogleTest finds this overload through the argument's type and prints the row's name in a
// failure instead of its bytes.
void PrintTo(const TBitsRow& R, std::ostream* Os) {
    *Os << R.Name;
}

class SqlTableItemsBits : public ::testing::TestWithParam<TBitsRow> {
protected:
    static void SetUpTestSuite() { RegisterAllLibraries(); }
};

TEST_P(SqlTableItemsBits, NameTheStatementsAColumnNeeds) {
    TOptions Options;
    // The option type is set before ReadTableOptions() is dereferenced for the row's Setup.
    Options.WriteOptionsType(otSSComp);
    TSQL2008Column Source, Target;
    // Both sides share the name "c", so cbRename appears only in the row that changes it.
    Source.ColName = Target.ColName = "c";
    GetParam().Setup(Source, Target, *Options.ReadTableOptions());
    // The null argument is the owner map: these rows compare owners as they are written.
    EXPECT_EQ(SQLColumnBindingBits(&Source, &Target, &Options, nullptr, true), GetParam().Expected);
}

// A default in parentheses, such as "(0)", is written inline, while "[dbo].[d]" names a bound
// default object. The two forms need different statements and so have different bits.
const TBitsRow BitsRows[] = {
    {"Identical", [](auto&, auto&, auto&) {}, 0},
    {"DefaultOnlyInTarget", [](auto&, auto& T, auto&) { T.DefaultValue = "(0)"; }, cbDropDefault},
    {"BoundDefaultOnlyInTarget", [](auto&, auto& T, auto&) { T.DefaultValue = "[dbo].[d]"; }, cbUnbindDefault},
    {"DefaultsDiffer",
     [](auto& S, auto& T, auto&) {
         S.DefaultValue = "(1)";
         T.DefaultValue = "(0)";
     },
     cbChangeDefault},
    {"BoundDefaultReplaces",
     [](auto& S, auto& T, auto&) {
         // The source's form picks the bit. A bound object replacing an inline default gives
         // cbChangeDefaultObject alone, without a separate drop bit.
         S.DefaultValue = "[dbo].[d]";
         T.DefaultValue = "(0)";
     },
     cbChangeDefaultObject},
    {"DefaultOnlyInSource", [](auto& S, auto&, auto&) { S.DefaultValue = "(1)"; }, cbAddDefault},
    {"BoundDefaultOnlyInSource", [](auto& S, auto&, auto&) { S.DefaultValue = "[dbo].[d]"; }, cbAddDefaultObject},
    {"DefaultCaseIgnored",
     [](auto& S, auto& T, auto&) {
         // The two texts differ only in letter case, and no option is touched to make them equal.
         S.DefaultValue = "(getdate())";
         T.DefaultValue = "(GETDATE())";
     },
     0},
    {"DefaultsIgnored",
     [](auto& S, auto&, auto& O) {
         // The default exists on one side only, which without the option gives cbAddDefault.
         S.DefaultValue = "(1)";
         O.SetIgnoreDefaults(true);
     },
     0},
    {"DefaultNamesIgnored",
     [](auto& S, auto& T, auto& O) {
         // The values are equal, so the differing names DF_a and DF_b are the only thing the
         // option has to hide.
         S.DefaultValue = T.DefaultValue = "(1)";
         S.WriteDefaultName("DF_a");
         T.WriteDefaultName("DF_b");
         O.SetIgnoreDefaultNames(true);
     },
     0},
    {"RuleInSource", [](auto& S, auto&, auto&) { S.RuleName = "r"; }, cbBindRule},
    {"RuleOnlyInTarget", [](auto&, auto& T, auto&) { T.RuleName = "r"; }, cbDropRule},
    {"Renamed", [](auto& S, auto&, auto&) { S.ColName = "d"; }, cbRename},
    {"RowGuidInSource", [](auto& S, auto&, auto&) { S.GUIDCol = true; }, cbAddRowGuid},
    {"RowGuidInTarget", [](auto&, auto& T, auto&) { T.GUIDCol = true; }, cbDropRowGuid},
    {"NotForReplicationInTarget", [](auto&, auto& T, auto&) { T.NotForReplication = true; }, cbDropNotForRepl},
    {"NotForReplicationIgnored",
     [](auto&, auto& T, auto& O) {
         // The same target without the option gives cbDropNotForRepl in the row above.
         T.NotForReplication = true;
         O.SetIgnoreNotForReplication(true);
     },
     0},
    {"SparseInSource", [](auto& S, auto&, auto&) { S.IsSparse = true; }, cbAddSparse},
    {"FilestreamInTarget", [](auto&, auto& T, auto&) { T.IsFilestream = true; }, cbDropFilestream},
    {"ColumnSetInSource", [](auto& S, auto&, auto&) { S.IsColumnSet = true; }, cbAddColumnSet},
    {"MaskAdded",
     [](auto& S, auto&, auto&) {
         S.IsMasked = true;
         S.MaskFunction = "default()";
     },
     cbMaskSource},
    {"MaskRemoved",
     [](auto&, auto& T, auto&) {
         T.IsMasked = true;
         T.MaskFunction = "default()";
     },
     cbMaskTarget},
    {"Collation",
     [](auto& S, auto& T, auto&) {
         S.Collation = "Latin1_General_CI_AS";
         T.Collation = "Latin1_General_BIN";
     },
     cbCollation},
    {"CollationIgnored",
     [](auto& S, auto&, auto& O) {
         // Only the source names a collation; the option hides a one-sided difference too.
         S.Collation = "Latin1_General_BIN";
         O.SetIgnoreCollation(true);
     },
     0},
    {"XmlCollectionOnBothSides",
     [](auto& S, auto& T, auto&) {
         // Two different collections set one bit for each side, and the mask holds both.
         S.CollectionName = "a";
         T.CollectionName = "b";
     },
     cbSourceCollection | cbTargetCollection},
};
// Row names become part of the test names, so they must be unique and made of plain letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Rows, SqlTableItemsBits, ::testing::ValuesIn(BitsRows),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(SqlTableItemsBitsMapping, CollectionOwnersCompareAfterMapping) {
    // This test has no fixture, so it does the registration that SetUpTestSuite does for the rows.
    RegisterAllLibraries();
    TOptions Options;
    Options.WriteOptionsType(otSSComp);
    TSQL2008Column Source, Target;
    // The collection name is equal on both sides, which leaves the owner as the only difference.
    // Unmapped, "sales" against "dbo" sets both bits; once the map turns "sales" into "dbo", the
    // same columns give 0.
    Source.CollectionName = Target.CollectionName = "x";
    Source.CollectionOwner = "sales";
    Target.CollectionOwner = "dbo";
    EXPECT_EQ(SQLColumnBindingBits(&Source, &Target, &Options, nullptr, true), cbSourceCollection | cbTargetCollection);
    TMapList Map;
    Map.WriteActive(true);
    TMapItem* Item = Map.Add();
    Item->WriteSourceName("sales");
    Item->WriteTargetName("dbo");
    EXPECT_EQ(SQLColumnBindingBits(&Source, &Target, &Options, &Map, true), 0u);
}

// The queued changes of a table: c1 altered, c2 and a computed c4 added, c3 dropped, and one change elsewhere.
class SqlTableItemsGroups : public ::testing::Test {
protected:
    // The position is passed in, so that the order in the queue can differ from the order in the
    // table.
    TSQL2008Column* Column(TSQL2008Table& T, const char* Name, int Pos, bool Computed = false) {
        auto* C = new TSQL2008Column;
        C->ColName = Name;
        C->ColPos = Pos;
        C->Computed = Computed;
        C->InTable = &T;
        T.Columns()->Add(C);
        return C;
    }
    // A null source column means a drop and a null target column an add; the matching table is
    // then null too. Action is 1 for an add, 2 for an alteration and 3 for a drop.
    void Queue(TColumn* S, TColumn* T, int Action) {
        auto* Item = new TChangeItem;
        Item->SrcItem = S;
        Item->TgtItem = T;
        Item->SrcTable = S ? S->InTable : nullptr;
        Item->TgtTable = T ? T->InTable : nullptr;
        Item->Action = Action;
        Alter.Add(Item);
    }
    void SetUp() override {
        // Queued almost backwards: the computed add first and the drop after the alteration. A
        // split that merely kept the queue's order would fail.
        Queue(Column(Src, "c4", 4, true), nullptr, 1);
        Queue(Column(Src, "c2", 2), nullptr, 1);
        Queue(Column(Src, "c1", 1), Column(Tgt, "c1", 1), 2);
        Queue(nullptr, Column(Tgt, "c3", 3), 3);
        Queue(Column(Other, "x", 1), nullptr, 1);
    }
    static QStringList Names(const TColumnChangeGroup& G) {
        QStringList N;
        for (const auto& C : G.Items)
            N << (C->SrcItem ? C->SrcItem : C->TgtItem)->DisplayName();
        return N;
    }

    // The queued items point at these tables and their columns, so the tables are declared first
    // and outlive the queue.
    TSQL2008Table Src, Tgt, Other;
    TBaseList Alter{"Alter", TChangeItem::StaticClass()};
};

TEST_F(SqlTableItemsGroups, DropsThenAltersThenAddsWithComputedColumnsLast) {
    const auto Groups = TakeColumnChangeGroups(Alter, &Src, &Tgt, false);
    ASSERT_EQ(Groups.size(), 3u);
    EXPECT_EQ(Groups[0].Action, 3);
    // A dropped column exists only in the target, so its group is tied to the target table.
    EXPECT_EQ(Groups[0].Table, &Tgt);
    EXPECT_EQ(Names(Groups[0]), QStringList{"c3"});
    EXPECT_EQ(Names(Groups[1]), QStringList{"c1"});
    // c4 was queued before c2 but is computed, and a computed column may use the plain ones, so it
    // goes last.
    EXPECT_EQ(Names(Groups[2]), (QStringList{"c2", "c4"}));
    ASSERT_EQ(Groups[2].Added.size(), 2u) << "both adds go into one statement";
    EXPECT_EQ(Groups[2].Added.back()->ColName, "c4");
    ASSERT_EQ(Alter.Count(), 1) << "the other table's change stays queued";
    EXPECT_EQ(static_cast<TChangeItem*>(Alter.Items(0))->SrcTable, &Other);
}

TEST_F(SqlTableItemsGroups, ColumnsScriptedOneByOneCollectNoAddList) {
    // The last argument asks for one statement per column. The grouping stays the same, but no
    // shared add list is collected.
    const auto Groups = TakeColumnChangeGroups(Alter, &Src, &Tgt, true);
    ASSERT_EQ(Groups.size(), 3u);
    EXPECT_TRUE(Groups[2].Added.empty());
    // The change still queued has a null target table, so this also checks that a null argument
    // does not match a null table.
    EXPECT_TRUE(TakeColumnChangeGroups(Alter, nullptr, nullptr, false).empty());
}

} // namespace
