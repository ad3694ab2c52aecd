/*
 * Checks which source object the compare engine pairs with which target object. A test fills the
 * Source and Target schemas, sets options or owner mappings, runs the compare and reads the rows
 * of a result group, mostly as "source|target" text. An object without a partner shows up as a row
 * with one side empty. Options and mappings are set before the run that should see them; some
 * tests change an option and compare the same lists again.
 */
#include "compare_test_support.h"

#include "core/model/general_definition.h"
#include "schema/oracle/oracle_registration.h"
#include "schema/sqlserver/sqlserver_objects.h"
#include "schema/sqlserver/sqlserver_schema.h"

namespace {

class CompareEngineMatching : public CompareFixture {
protected:
    void SetUp() override { MakeProject("TSQL2016Schema", "TSQL2016Schema"); }

    // The pairs of the "Tables" group as "source|target" display names.
    QStringList TablePairs() const {
        QStringList R;
        for (TPersistent* Item : *Group("Tables")->Results()) {
            const auto* Row = As<TCompareResult>(Item);
            // An absent side adds no text, so an unpaired source reads "x.A|" and an unpaired
            // target "|dbo.B". Rows keep the order of the group, so the expected lists check the
            // sorting as well.
            R << NameOf(Row->Source) + u'|' + NameOf(Row->Target);
        }
        return R;
    }

    // The cast is unchecked, so Schema has to be one of the SQL Server schemas made in SetUp.
    void AddSchemaNames(TBaseSchema* Schema, std::initializer_list<const char*> Names) {
        for (const char* N : Names)
            AddItem<TDBSchema>(static_cast<TSQLSvrSchema*>(Schema)->ReadSchemas(), N);
    }
};

TEST_F(CompareEngineMatching, TheFirstFittingTargetWins) {
    AddTable(Source, "A", "x");
    AddTable(Source, "A", "y");
    AddTable(Target, "A", "y");
    ASSERT_TRUE(Compare());
    EXPECT_EQ(TablePairs(), QStringList({"x.A|", "y.A|y.A"}));
}

// With owners ignored z.A fits both sources. y.A was added first and gets it, although x.A is the
// first row of the result: pairing follows the list, the rows follow the sort order.
TEST_F(CompareEngineMatching, IgnoredOwnersPairTheFirstSourceInListOrder) {
    CompareOptions()->SetIgnoreOwners(true);
    AddTable(Source, "A", "y");
    AddTable(Source, "A", "x");
    AddTable(Target, "A", "z");
    ASSERT_TRUE(Compare());
    EXPECT_EQ(TablePairs(), QStringList({"x.A|", "y.A|z.A"}));
}

TEST_F(CompareEngineMatching, NameCaseAndOwnerCaseFoldTogether) {
    CompareOptions()->SetIgnoreObjectNameCase(false);
    AddTable(Source, "Orders", "DBO");
    AddTable(Target, "orders", "dbo");
    ASSERT_TRUE(Compare());
    // Name and owner both differ by case only. The one option decides for both, so the second run
    // turns two one-sided rows into one pair.
    EXPECT_EQ(TablePairs(), QStringList({"DBO.Orders|", "|dbo.orders"}));
    CompareOptions()->SetIgnoreObjectNameCase(true);
    ASSERT_TRUE(Compare());
    EXPECT_EQ(TablePairs(), QStringList({"DBO.Orders|dbo.orders"}));
}

TEST_F(CompareEngineMatching, AMySQLTargetPairsNamesWhateverTheirCase) {
    MakeProject("TMySQLSchema", "TMySQLSchema", otMySQLComp, "TMySQLConnection", "TMySQLConnection");
    CompareOptions()->SetIgnoreObjectNameCase(false);
    AddTable(Source, "Orders", "");
    AddTable(Target, "orders", "");
    ASSERT_TRUE(Compare());
    EXPECT_EQ(TablePairs(), QStringList({"Orders|orders"}));

    // The schema list still follows the option.
    TBaseList S(QStringLiteral("Schemas"), TBaseObject::StaticClass()),
        T(QStringLiteral("Schemas"), TBaseObject::StaticClass());
    AddItem(&S, "Sales");
    AddItem(&T, "sales");
    TOrderList Pairs;
    ASSERT_TRUE(Engine->MatchSchemas(&S, &T, Pairs));
    // A match would give a single entry. Two entries, each lacking a side, mean that "Sales" and
    // "sales" were kept apart.
    ASSERT_EQ(Pairs.size(), 2u);
    EXPECT_TRUE(!Pairs[0].Source || !Pairs[0].Target);
}

TEST_F(CompareEngineMatching, AMappedOwnerPairsOnlyWithItsTarget) {
    AddSchemaNames(Source, {"sales"});
    AddSchemaNames(Target, {"sales", "sales_v2"});
    Map("sales", "sales_v2");
    AddTable(Source, "T", "sales");
    AddTable(Target, "T", "sales");
    AddTable(Target, "T", "sales_v2");
    ASSERT_TRUE(Compare());
    // The target's own sales.T has the owner and name of the source table, yet the mapping takes
    // precedence and leaves it unpaired.
    EXPECT_EQ(TablePairs(), QStringList({"sales.T|sales_v2.T", "|sales.T"}));
    EXPECT_EQ(Group("Tables")->Result(0)->Status, osSame);
}

TEST_F(CompareEngineMatching, MapItemsOfVanishedSchemasAreIgnoredForTheRunOnly) {
    AddSchemaNames(Source, {"sales"});
    AddSchemaNames(Target, {"sales_v2"});
    Map("gone", "sales_v2");
    Map("sales", "missing");
    Map("sales", "sales_v2");
    ASSERT_TRUE(Compare());
    // One of the three items lacks its source schema and one its target schema. The project keeps
    // all three, while the engine's own list holds just the usable one, sales to sales_v2.
    EXPECT_EQ(Project->ReadMapList()->Count(), 3);
    EXPECT_EQ(Engine->MapList()->Count(), 1);
    ASSERT_EQ(Source->SchemaAlerts()->Count(), 1);
    EXPECT_EQ(Source->SchemaAlerts()->AlertItem(0)->Msg,
              "The source schema no longer has \"gone\" and the associated mapping has been ignored");
    EXPECT_EQ(Source->SchemaAlerts()->AlertItem(0)->Header, "Source Schema Mapping change");
    ASSERT_EQ(Target->SchemaAlerts()->Count(), 1);
    EXPECT_EQ(Target->SchemaAlerts()->AlertItem(0)->Msg,
              "The target schema no longer has \"missing\" and the associated mapping has been ignored");
}

TEST_F(CompareEngineMatching, SchemasMappedElsewhereNeverPairBySameName) {
    AddSchemaNames(Source, {"sales"});
    AddSchemaNames(Target, {"sales", "sales_v2"});
    Map("sales", "sales_v2");
    ASSERT_TRUE(Compare());
    const TCompareResultGroup* G = Group("Schemas");
    ASSERT_EQ(G->GetResultCount(), 2);
    EXPECT_EQ(NameOf(G->Result(0)->Source), "sales");
    EXPECT_EQ(NameOf(G->Result(0)->Target), "sales_v2");
    EXPECT_EQ(G->Result(1)->Source, nullptr);
    EXPECT_EQ(NameOf(G->Result(1)->Target), "sales");
}

TEST_F(CompareEngineMatching, EmptyOwnerSubstitutesStayWritten) {
    AddTable(Source, "A", "dbo");
    TBaseTable* T = AddTable(Target, "A", "");
    // The engine is built by hand because the empty-owner members must be set on it before
    // CompareSchemas runs. The substitute "dbo" makes the pair and can still be read from T
    // afterwards.
    Engine = std::make_unique<TCompareEngine>(Project.get());
    Engine->SetStopConvert(true);
    Engine->FTgtEmptyOwnerActive = true;
    Engine->FTargetEmptyOwner = QStringLiteral("dbo");
    ASSERT_TRUE(Engine->CompareSchemas());
    EXPECT_EQ(TablePairs(), QStringList({"dbo.A|dbo.A"}));
    EXPECT_EQ(T->SortOWner(), "dbo");
}

TEST_F(CompareEngineMatching, MappedSubObjectOwnersPairAndTheHookAnswerStays) {
    AddSchemaNames(Source, {"sales"});
    AddSchemaNames(Target, {"sales_v2"});
    Map("sales", "sales_v2");
    TBaseTable* S = AddTable(Source, "T", "sales");
    TBaseTable* T = AddTable(Target, "T", "sales_v2");
    auto* ST = AddItem<TBaseObject>(S->Triggers(), "trg", "sales");
    auto* TT = AddItem<TBaseObject>(T->Triggers(), "trg", "sales_v2");
    ASSERT_TRUE(Compare());
    const TCompareResult* Table = Group("Tables")->Result(0);
    EXPECT_EQ(Table->Status, osSame) << Table->ModFieldsList.toStdString();
    const TCompareResultGroup* Triggers = SubGroup(Table, "Triggers");
    ASSERT_EQ(Triggers->GetResultCount(), 1);
    EXPECT_EQ(Triggers->Result(0)->Source, ST);
    EXPECT_EQ(Triggers->Result(0)->Target, TT);
    EXPECT_EQ(Triggers->Result(0)->Status, osSame);
    // The hooks are gone, their answers stay.
    EXPECT_FALSE(bool(ST->OnWantOwner));
    // The trigger was added with owner sales, but its sort owner now gives the mapped name, even
    // with the hook removed.
    EXPECT_EQ(ST->SortOWner(), "sales_v2");
    EXPECT_TRUE(TT->IsTgt);
}

TEST_F(CompareEngineMatching, PairsSortByNameAndOwnerIgnoringCase) {
    TBaseObject A, B;
    A.WriteName("Item");
    A.WriteOwner("X");
    B.WriteName("item");
    B.WriteOwner("x");
    // Each item has just one side, so the comparison must take name and owner from whichever side
    // is set. The items point at A and B, so the names written below reach them too.
    const TOrderItem P(&A, nullptr), Q(nullptr, &B);
    EXPECT_EQ(TOrderItem::SortOrderItemNameOwner(&P, &Q), 0);
    // Letters beyond ASCII fold too.
    A.WriteName(QStringLiteral("\u00C4rger"));
    B.WriteName(QStringLiteral("\u00E4rger"));
    EXPECT_EQ(TOrderItem::SortOrderItemNameOwner(&P, &Q), 0);

    AddTable(Source, "c");
    AddTable(Source, "a");
    AddTable(Target, "B");
    ASSERT_TRUE(Compare());
    // Rows of both sides share one order that ignores case. By character code B would come before
    // a.
    EXPECT_EQ(TablePairs(), QStringList({"dbo.a|", "|dbo.B", "dbo.c|"}));
}

} // namespace

namespace {

TEST_F(CompareEngineMatching, OracleTablespacesMapToTheTargetUsersDefault) {
    RegisterOracleClasses();
    MakeProject("TOracle12Schema", "TOracle12Schema", otOraComp, "TOracleConnection", "TOracleConnection");
    AddItem<TBaseUser>(Source->Users(), "SCOTT");
    // This default supplies the tablespace in the second run: S is mapped from USERS to TS_TGT,
    // which equals T's file group, so FileGroup drops out of the modified fields.
    AddItem<TBaseUser>(Target->Users(), "SCOTT")->DefaultSchema = "TS_TGT";
    TBaseTable* S = AddTable(Source, "T", "SCOTT");
    TBaseTable* T = AddTable(Target, "T", "SCOTT");
    S->SetFileGroup("USERS");
    T->SetFileGroup("TS_TGT");
    ASSERT_TRUE(Compare()) << Engine->ErrorMsg().toStdString();
    EXPECT_TRUE(Group("Tables")->Result(0)->ModFieldsList.contains("FileGroup"));

    Options()->ReadScriptOptions()->SetAutoMapTablespaces(true);
    ASSERT_TRUE(Compare()) << Engine->ErrorMsg().toStdString();
    EXPECT_EQ(S->MappedTablespace, "TS_TGT");
    const TCompareResult* R = Group("Tables")->Result(0);
    EXPECT_FALSE(R->ModFieldsList.contains("FileGroup")) << R->ModFieldsList.toStdString();
}

} // namespace
