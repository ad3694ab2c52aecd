/*
 * Queues drop and create steps on a TAssemblyRig, runs GoMakeScripts and compares the marker lines
 * it wrote, so the expected lists state which steps survive and in what order. Steps are queued in
 * an order that differs from the expected one wherever a test is about sorting. An entry made by
 * NewScript can carry both a drop and a create, while NewDropScript and NewCreateScript queue one
 * side. The last tests cover repeated runs, errors from the dialect and the transaction texts
 * around the blocks.
 */
#include "script_fixture.h"

#include "core/options/options.h"
#include "core/options/script_options.h"
#include "core/settings/system_settings.h"

#include <gtest/gtest.h>

namespace {

// A run clears the sections even when there is nothing to write, so the stale line must vanish. A
// manager without a queue accepts the call too.
TEST(ScriptAssembly, AnEmptyQueueWritesNothing) {
    TAssemblyRig R;
    R.Manager.Script() << "stale";
    R.Manager.GoMakeScripts();
    EXPECT_TRUE(R.Manager.All().isEmpty());
    R.Manager.WriteDependentList(nullptr);
    EXPECT_NO_THROW(R.Manager.GoMakeScripts());
}

// The index goes with its table. Both halves of its re-creation are removed, since a kept create
// would refer to a table that is no longer there.
TEST(ScriptAssembly, ATableDropRemovesTheRecreationOfItsIndex) {
    TAssemblyRig R;
    auto* T = R.Pool.Named<TBaseTable>("T");
    auto* IX = R.Pool.Named<TIndex>("IX");
    R.Manager.NewScript(IX, T, IX, T, tdDropIndex, tdCreateTableItem, false);
    R.Manager.NewDropScript(T, T, tdDropTable);
    R.Manager.GoMakeScripts();
    EXPECT_EQ(R.Lines(), QStringList{"DROP T"});
    ASSERT_EQ(R.AlertCount("Droppping Table"), 1);
    EXPECT_EQ(R.Alerts.AlertItem(0)->Msg, "DROP Table T may cause loss of data");
    EXPECT_EQ(R.Alerts.AlertItem(0)->AlertType, esBad);
}

// PT hangs on the dropped table T and needs no drop of its own. PU belongs to U, which stays, so
// its drop is still written.
TEST(ScriptAssembly, DroppingATableDropsItsPropertiesWithIt) {
    TAssemblyRig R;
    auto* T = R.Pool.Named<TBaseTable>("T");
    auto* U = R.Pool.Named<TBaseTable>("U");
    R.Manager.NewDropScript(R.Pool.Named<TExtendedProperty>("PT"), T, tdDropProperty);
    R.Manager.NewDropScript(R.Pool.Named<TExtendedProperty>("PU"), U, tdDropProperty);
    R.Manager.NewDropScript(T, T, tdDropTable);
    R.Manager.GoMakeScripts();
    EXPECT_EQ(R.Lines(), (QStringList{"DROP PU", "DROP T"}));
}

// The catalog is queued first, yet its drop has to wait until the index that uses it is gone,
// while its create has to come before that index is created again.
TEST(ScriptAssembly, CatalogsAreDroppedAfterTheirFullTextIndexesAndCreatedBeforeThem) {
    TAssemblyRig R;
    auto* T = R.Pool.Named<TBaseTable>("T");
    auto* Cat = R.Pool.Named<TCatalog>("CAT");
    auto* Fti = R.Pool.Named<TBaseView>("FTI");
    R.Manager.NewScript(Cat, nullptr, Cat, nullptr, tdDropCatalog, tdCreateCatalog, false);
    R.Manager.NewScript(Fti, T, Fti, T, tdDropFullTextIndex, tdCreateFullTextIndex, false);
    R.Manager.GoMakeScripts();
    EXPECT_EQ(R.Lines(), (QStringList{"DROP FTI", "DROP CAT", "CREATE CAT", "CREATE FTI"}));
}

// The second re-creation of one index loses its drop; with no dependency lists the drops keep their order.
TEST(ScriptAssembly, AStepThatLostItsDropIsCreatedOnce) {
    TAssemblyRig R;
    R.Manager.WriteSourceDependents(nullptr);
    R.Manager.UseTargetDependents(nullptr);
    auto* T = R.Pool.Named<TBaseTable>("T");
    auto* IX = R.Pool.Named<TIndex>("IX");
    // A second object with the same name stands for the source side, as source and target are
    // separate models.
    auto* SourceIX = R.Pool.Named<TIndex>("IX");
    R.Manager.NewScript(SourceIX, T, IX, T, tdDropIndex, tdCreateTableItem, false);
    R.Manager.NewScript(SourceIX, T, IX, T, tdDropIndex, tdAlterTableItem, false);
    R.Manager.GoMakeScripts();
    // The first step gives DROP and CREATE; the second keeps just its CREATE, so three lines come
    // from four halves.
    EXPECT_EQ(R.Lines(), (QStringList{"DROP IX", "CREATE IX", "CREATE IX"}));
}

TEST(ScriptAssembly, OfTwoDropsDifferingOnlyInTheirIdOneStays) {
    TAssemblyRig R;
    auto* V = R.Pool.Named<TBaseView>("V");
    R.Manager.NewDropScript(V, V, tdDropView);
    R.Manager.NewScript(nullptr, nullptr, V, V, tdDropView, tdNone, true);
    // The queue accepts both entries, so the duplicate is removed during GoMakeScripts and not
    // when it is queued.
    ASSERT_EQ(R.Queue.Count(), 2);
    R.Manager.GoMakeScripts();
    EXPECT_EQ(R.Lines(), QStringList{"DROP V"});
}

// SourceV is a different object from V with the same name, and its create must still be removed.
// The index and trigger drops name V as their parent and go with it, while the create of W is
// unrelated and stays.
TEST(ScriptAssembly, DroppingAViewRemovesItsCreatesAndTheDropsOfItsIndexesAndTriggers) {
    TAssemblyRig R;
    auto* V = R.Pool.Named<TBaseView>("V");
    auto* SourceV = R.Pool.Named<TBaseView>("V");
    auto* W = R.Pool.Named<TBaseView>("W");
    R.Manager.NewDropScript(V, V, tdDropView);
    R.Manager.NewDropScript(R.Pool.Named<TIndex>("IX"), V, tdDropViewIndex);
    R.Manager.NewDropScript(R.Pool.Named<TTrigger>("TR"), V, tdDropViewTrigger);
    R.Manager.NewCreateScript(SourceV, SourceV, tdCreateView);
    R.Manager.NewCreateScript(W, W, tdCreateView);
    R.Manager.GoMakeScripts();
    EXPECT_EQ(R.Lines(), (QStringList{"DROP V", "CREATE W"}));
}

// K is queued for dropping twice, once as half of a re-creation and once alone, and is written
// once. Its drop moves behind P1 and P2 but stays ahead of IX, which was queued first. Its create
// follows that of X although it was queued earlier.
TEST(ScriptAssembly, ARecreatedKeyWithAPlainDropOfItIsDroppedAfterThePropertiesAndCreatedLast) {
    TAssemblyRig R;
    auto* T = R.Pool.Named<TBaseTable>("T");
    auto* U = R.Pool.Named<TBaseTable>("U");
    auto* Key = R.Pool.Named<TForeignKey>("K");
    auto* SourceKey = R.Pool.Named<TForeignKey>("K");
    R.Manager.NewDropScript(R.Pool.Named<TIndex>("IX"), T, tdDropIndex);
    R.Manager.NewScript(SourceKey, T, Key, T, tdDropRefFK, tdCreateRefFK, false);
    R.Manager.NewDropScript(R.Pool.Named<TExtendedProperty>("P1"), U, tdDropProperty);
    R.Manager.NewDropScript(R.Pool.Named<TExtendedProperty>("P2"), U, tdDropProperty);
    R.Manager.NewDropScript(Key, T, tdDropRefFK);
    R.Manager.NewCreateScript(R.Pool.Named<TBaseView>("X"), nullptr, tdCreateView);
    R.Manager.GoMakeScripts();
    EXPECT_EQ(R.Lines(), (QStringList{"DROP P1", "DROP P2", "DROP K", "DROP IX", "CREATE X", "CREATE K"}));
}

// The queue order P, GRANT, V comes out reversed: objects first, then permissions, then extended
// properties.
TEST(ScriptAssembly, PropertyCreatesComeAfterEveryOtherCreate) {
    TAssemblyRig R;
    auto* T = R.Pool.Named<TBaseTable>("T");
    R.Manager.NewCreateScript(R.Pool.Named<TExtendedProperty>("P"), T, tdCreateExtProp);
    R.Manager.NewCreateScript(R.Pool.Named<TBaseView>("GRANT"), nullptr, tdCreatePerm);
    R.Manager.NewCreateScript(R.Pool.Named<TBaseView>("V"), nullptr, tdCreateView);
    R.Manager.GoMakeScripts();
    EXPECT_EQ(R.Lines(), (QStringList{"CREATE V", "CREATE GRANT", "CREATE P"}));
}

// The stop goes ahead of everything whether it is queued as a create or as a drop. In the first
// rig CREATE STOP comes even before DROP X, although drops otherwise precede creates.
TEST(ScriptAssembly, TheStopOfDdlTriggersIsWrittenFirst) {
    TAssemblyRig R;
    R.Manager.NewDropScript(R.Pool.Named<TBaseView>("X"), nullptr, tdDropView);
    R.Manager.NewCreateScript(R.Pool.Named<TBaseView>("V"), nullptr, tdCreateView);
    R.Manager.NewCreateScript(R.Pool.Named<TTrigger>("STOP"), nullptr, tdStopDDLTrigger);
    R.Manager.GoMakeScripts();
    EXPECT_EQ(R.Lines(), (QStringList{"CREATE STOP", "DROP X", "CREATE V"}));

    TAssemblyRig D;
    D.Manager.NewDropScript(D.Pool.Named<TBaseView>("X"), nullptr, tdDropView);
    D.Manager.NewDropScript(D.Pool.Named<TTrigger>("STOP"), nullptr, tdStopDDLTrigger);
    D.Manager.GoMakeScripts();
    EXPECT_EQ(D.Lines(), (QStringList{"DROP STOP", "DROP X"}));
}

// Both steps name T as their table, and the stop is queued second, so the expected order comes
// from a move and not from the queue.
TEST(ScriptAssembly, AVersioningStopMovesBeforeTheComputedColumnDropOfItsTable) {
    TAssemblyRig R;
    auto* T = R.Pool.Named<TBaseTable>("T");
    auto* C = R.Pool.Named<TColumn>("C");
    C->Computed = true;
    R.Manager.NewDropScript(C, T, tdDropComputedColumn);
    R.Manager.NewDropScript(R.Pool.Named<TIndex>("VER"), T, tdStopIndexVer);
    R.Manager.GoMakeScripts();
    EXPECT_EQ(R.Lines(), (QStringList{"DROP VER", "DROP C"}));
}

// They would be lost otherwise; they keep the order of the sorted list, by action and then by queue position.
TEST(ScriptAssembly, StepsOfNoPhaseAreWrittenLast) {
    TAssemblyRig R;
    R.Manager.NewCreateScript(R.Pool.Named<TBaseView>("R"), nullptr, tdRefreshObjMod);
    R.Manager.NewCreateScript(R.Pool.Named<TBaseView>("V"), nullptr, tdCreateView);
    R.Manager.NewCreateScript(R.Pool.Named<TBaseView>("PKG"), nullptr, tdAlterPackage);
    R.Manager.NewCreateScript(R.Pool.Named<TBaseView>("W"), nullptr, tdCreateView);
    // V refers to W, so W has to be created first although it was queued later. The list starts
    // with W, V for that reason.
    AddDependency(R.SourceDeps, "V", "W");
    R.Manager.GoMakeScripts();
    // PKG and R belong to no phase. R was queued first but follows PKG, because the action is
    // compared before the queue position.
    EXPECT_EQ(R.Lines(), (QStringList{"CREATE W", "CREATE V", "CREATE PKG", "CREATE R"}));
}

TEST(ScriptAssembly, DataLossAndTransactionAlertsAreRaisedOnce) {
    TAssemblyRig R;
    // The fake passes this value on during a step describe, so at least one step has to reach
    // Describe for the transaction alert. Here that is the drop of Gone.
    R.Manager.MemType = 1;
    auto* T = R.Pool.Named<TBaseTable>("T");
    auto* Gone = R.Pool.Named<TBaseTable>("Gone");
    auto* C = R.Pool.Named<TColumn>("C");
    auto* Computed = R.Pool.Named<TColumn>("K");
    C->InTable = T;
    Computed->InTable = T;
    Computed->Computed = true;
    // A column drop is queued through the create side, with the source column and its table.
    R.Manager.NewCreateScript(C, T, tdDropColumn);
    R.Manager.NewCreateScript(Computed, T, tdDropColumn);
    // A plain drop names the target table: it must warn as well.
    R.Manager.NewDropScript(Gone, Gone, tdDropTable);
    R.Manager.GoMakeScripts();
    EXPECT_EQ(R.AlertCount("Droppping Table"), 1);
    // C is counted and the computed K is not, so two column drops give one alert.
    ASSERT_EQ(R.AlertCount("Droppping Column"), 1);
    ASSERT_EQ(R.AlertCount("Transactions Disabled"), 1);
    // The alerts are looked up by header, so the test does not depend on the order in which they
    // were raised.
    for (int I = 0; I < R.Alerts.Count(); ++I) {
        const TAlertListItem* A = R.Alerts.AlertItem(I);
        if (A->Header == "Droppping Column") {
            EXPECT_EQ(A->Msg, "T is DROPPING COLUMN \"C\" and data may be lost.");
        }
        if (A->Header == "Transactions Disabled") {
            EXPECT_EQ(A->Msg, "Some scripts require transactions to be disabled.");
            EXPECT_EQ(A->AlertType, esWarning);
        }
    }
    // Column drops only record their change; the table-items step writes it.
    EXPECT_EQ(R.Lines(), QStringList{"DROP Gone"});
}

TEST(ScriptAssembly, TableItemStepsAreWrittenByTheDialectsTableItems) {
    TAssemblyRig R;
    auto* T = R.Pool.Named<TBaseTable>("T");
    // Neither a drop nor a plain create: this action is handed to DescribeTableItems, which the
    // fake marks with ITEMS.
    R.Manager.NewScript(T, T, T, T, tdNone, tdUpdateTableCreates, false);
    R.Manager.GoMakeScripts();
    EXPECT_EQ(R.Lines(), QStringList{"ITEMS T"});

    TAssemblyRig F;
    F.Manager.FailTableItems = true;
    auto* U = F.Pool.Named<TBaseTable>("U");
    F.Manager.NewScript(U, U, U, U, tdNone, tdUpdateTableCreates, false);
    EXPECT_THROW(F.Manager.GoMakeScripts(), std::runtime_error);
    // The exception reaches the caller, but a line naming the stage and the row has been added to
    // the script first.
    EXPECT_TRUE(F.Manager.Script().contains("Error during Describe Table Items - row 0"));
}

// The four steps cover a view, a property, a foreign key and a drop. After a successful run none
// of them is written again, and the lines of the first run are cleared.
TEST(ScriptAssembly, ASecondRunOverTheSameQueueWritesNothing) {
    TAssemblyRig R;
    auto* T = R.Pool.Named<TBaseTable>("T");
    R.Manager.NewCreateScript(R.Pool.Named<TBaseView>("V"), nullptr, tdCreateView);
    R.Manager.NewCreateScript(R.Pool.Named<TExtendedProperty>("P"), T, tdCreateExtProp);
    R.Manager.NewCreateScript(R.Pool.Named<TForeignKey>("K"), T, tdCreateRefFK);
    R.Manager.NewDropScript(R.Pool.Named<TBaseView>("X"), nullptr, tdDropView);
    R.Manager.GoMakeScripts();
    EXPECT_EQ(R.Lines(), (QStringList{"DROP X", "CREATE V", "CREATE K", "CREATE P"}));
    R.Manager.GoMakeScripts();
    EXPECT_TRUE(R.Lines().isEmpty()) << R.Lines().join(u'|').toStdString();
}

TEST(ScriptAssembly, ADialectErrorKeepsWhatWasWrittenAndReachesTheCaller) {
    TAssemblyRig R;
    for (const char* Name : {"A", "B", "C"})
        R.Manager.NewCreateScript(R.Pool.Named<TBaseView>(Name), nullptr, tdCreateView);
    // A is call 1 and succeeds, B throws at call 2, and C is never reached.
    R.Manager.FailAtCall = 2;
    EXPECT_THROW(R.Manager.GoMakeScripts(), std::runtime_error);
    // The row is counted from 0, so B is row 1. The trailing space is part of the line.
    EXPECT_EQ(R.Manager.Script(), (QStringList{"CREATE A", "Error at row 1 "}));
    // The failed run must not leave a transaction counted as open.
    EXPECT_EQ(R.Manager.TransactionCount(), 0);
    // Nothing of the failed run is left behind: the next run writes every step once.
    R.Manager.FailAtCall = 0;
    // Unlike after a successful run, A is written again: a failed run does not count its finished
    // steps as done.
    R.Manager.GoMakeScripts();
    EXPECT_EQ(R.Lines(), (QStringList{"CREATE A", "CREATE B", "CREATE C"}));
    EXPECT_EQ(R.Manager.TransactionCount(), 0);
}

// One combination of switches with the full text expected for two views, A and B.
struct TFramingRow {
    const char* Name;
    bool TransTexts;
    bool SingleTransaction;
    bool NoExec;
    bool AsSingleScript;
    QStringList Expected;
};
void PrintTo(const TFramingRow& Row, std::ostream* Os) {
    *Os << Row.Name;
}

class ScriptAssemblyFraming : public testing::TestWithParam<TFramingRow> {};

TEST_P(ScriptAssemblyFraming, BlocksGetTheDialectsTransactionTexts) {
    const TFramingRow& Row = GetParam();
    TAssemblyRig R;
    TOptions Options;
    Options.WriteOptionsType(otSSComp);
    Options.ReadScriptOptions()->SetUseTransactions(true);
    Options.ReadScriptOptions()->SetSingleTransaction(Row.SingleTransaction);
    TSystemSettings Settings;
    Settings.WriteNoExec(Row.NoExec);
    // The installed pointer refers to a local object, so it is reset below before Settings goes
    // out of scope; later tests would otherwise read a dead object.
    InstallScriptSettings(&Settings);
    R.Manager.WriteOptions(&Options);
    R.Manager.WithTransTexts = Row.TransTexts;
    R.Manager.AsSingleScript = Row.AsSingleScript;
    R.Manager.NewCreateScript(R.Pool.Named<TBaseView>("A"), nullptr, tdCreateView);
    R.Manager.NewCreateScript(R.Pool.Named<TBaseView>("B"), nullptr, tdCreateView);
    R.Manager.GoMakeScripts();
    InstallScriptSettings(nullptr);
    // All is compared instead of Lines, because Lines leaves out the very marker lines under test.
    EXPECT_EQ(R.Manager.All(), Row.Expected);
}

// Without dialect texts no frame appears. Separate blocks each end with a bottom text; a single
// transaction has one start text and no bottoms; NoExec with it returns to a bottom per block;
// AsSingleScript puts a top before each block too.
INSTANTIATE_TEST_SUITE_P(
    Modes, ScriptAssemblyFraming,
    testing::Values(
        TFramingRow{"NoTexts", false, true, false, false, {"CREATE A", "CREATE B"}},
        TFramingRow{"Blocks", true, false, false, false, {"CREATE A", "-- bottom", "CREATE B", "-- bottom"}},
        TFramingRow{"SingleTransaction", true, true, false, false, {"-- start", "CREATE A", "CREATE B"}},
        TFramingRow{"NoExecSplitsAgain", true, true, true, false, {"CREATE A", "-- bottom", "CREATE B", "-- bottom"}},
        TFramingRow{"AsSingleScript",
                    true,
                    false,
                    false,
                    true,
                    {"-- top", "CREATE A", "-- bottom", "-- top", "CREATE B", "-- bottom"}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
