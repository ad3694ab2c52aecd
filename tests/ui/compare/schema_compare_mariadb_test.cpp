/*
 * Runs whole schema compares of two MariaDB databases built from SQL fixtures and checks the
 * resulting tab: counts, texts, filtering, selection, closing midway, layout and the first-compare
 * tips. MakeRoad creates the databases and saves a project file over them, and it must come before
 * any run. A command to the tab manager then opens the tab and starts the work in the background.
 * The tests pump events until the item is no longer Running and, where the tab's own state
 * matters, until FPending has dropped too. H.Host plays the main window, holding the forms and
 * being the thing photographed.
 */
#include "core/model/base_object.h"
#include "core/model/compare_results.h"
#include "core/model/schema.h"
#include "core/project/base_project.h"
#include "core/project/message_ids.h"
#include "core/settings/base_connection.h"
#include "core/settings/filter_list.h"
#include "mysql/mysql_library.h"
#include "shell/remember_dialog.h"
#include "startup/startup.h"
#include "tests/mysql/mysql_test_db.h"
#include "tests/shell/shell_test_support.h"
#include "tests/shell/tab_test_support.h"
#include "ui/compare/compare_display.h"
#include "ui/compare/compare_item_form.h"
#include "ui/compare/schema_compare_form.h"
#include "ui/compare/ui_compare_registration.h"
#include "widgets/dimmer.h"
#include "widgets/drop_down.h"
#include "widgets/drop_panels_cntr.h"
#include "widgets/editor/zelvo_cmp_panel.h"
#include "widgets/grad_button.h"
#include "widgets/grad_panel.h"
#include "widgets/msg_dialog.h"
#include "widgets/new_splitter.h"

#include "ui/compare/result_view.h"
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A compare run of two databases through the tab manager, the real tab builder, the control unit and the engine.
class SchemaCompareMariaDB : public testing::Test {
protected:
    // googletest calls this once for each suite, and more than one suite in this file uses the
    // fixture, so both registrations must bear being repeated in one process.
    static void SetUpTestSuite() {
        RegisterAllLibraries();
        RegisterMySQLLibrary();
    }
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        H.Settings.WriteProjectFolder(Dir.path() + "/");
        // The first-time help is tested on its own.
        H.Settings.DoneFirstSchema = true;
        RegisterUICompareLibrary();
        // The item is added before its file exists. MakeRoad writes Road.wkf to this same path
        // later, so the two names must stay in step.
        Item = H.AddSavedMySQLItem("Road", Dir.filePath("Road.wkf"));
        H.Host.resize(1200, 760);
    }
    // Gives queued events a chance to run while the databases, the tabs and the folder still
    // exist.
    void TearDown() override { PumpFor(20); }

    // Two databases of their own from the fixtures, and Road.wkf over them; they live until the test ends.
    void MakeRoad(const TMariaDbTestServer& S, const QString& SrcFixture, const QString& TgtFixture) {
        // Only the address is kept: the server belongs to the test, and Server() may not be called
        // before this line has run.
        FServer = &S;
        Src = std::make_unique<TMySQLTestDb>(S);
        Tgt = std::make_unique<TMySQLTestDb>(S);
        // RunFixture answers with the error text, so an empty string is success. An ASSERT here
        // leaves only this helper, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
        ASSERT_EQ(Src->RunFixture(SrcFixture), QString());
        ASSERT_EQ(Tgt->RunFixture(TgtFixture), QString());
        SaveRoad("Road");
    }
    // The project file Name.wkf over the two databases.
    void SaveRoad(const QString& Name) {
        QString Error;
        EXPECT_TRUE(SaveMySQLCompareProject(
            Dir.path(), Name,
            [&](TMySQLConnection& SrcSide, TMySQLConnection& TgtSide) {
                Src->Fill(SrcSide);
                Tgt->Fill(TgtSide);
            },
            Error))
            << Error.toStdString();
    }
    // Runs the item; the tab's form, with every wait text the dimmer showed on the way.
    TfSchemaCompare* Run(QStringList* WaitTexts = nullptr) {
        Item->SourcePassword = Item->TargetPassword = Server().Password;
        H.Mgr->Command(ttSchemaCompare, Item);
        TTabItem* T = H.Mgr->GetTab(H.Mgr->FindTab(Item, ttSchemaCompare));
        // Null tells the caller that no compare tab came up; callers then print the item's
        // AlertMsg as the reason.
        if (!T) return nullptr;
        auto* F = qobject_cast<TfSchemaCompare*>(T->Form);
        if (!F) return nullptr;
        // Puts the form into the stacked host and makes it current, so that it gets a real size
        // and can be grabbed.
        H.Host.addWidget(F);
        H.Host.setCurrentWidget(F);
        H.Host.show();
        QTimer Poll;
        // Collects each text once, in the order first seen. A text replaced within a millisecond
        // may be missed, so tests can rely on some loader texts arriving but not on particular
        // ones.
        QObject::connect(&Poll, &QTimer::timeout, [&] {
            if (WaitTexts && F->DimForm && !WaitTexts->contains(F->DimForm->WaitText()))
                WaitTexts->append(F->DimForm->WaitText());
        });
        Poll.start(1);
        // The toolbar is locked while the tab waits.
        EXPECT_FALSE(F->bSync->isEnabled());
        // Read before events are pumped for the run, so the list begins with the text the tab
        // itself opened with.
        if (WaitTexts && F->DimForm) {
            WaitTexts->append(F->DimForm->WaitText());
            F->grab().save(QDir::currentPath() + "/schema_compare_waiting.png");
        }
        // A timeout is not reported here; callers notice it because AlertMsg is not the completion
        // text.
        PumpUntil([&] { return !Item->Running; }, 60000);
        Poll.stop();
        return F;
    }
    const TMariaDbTestServer& Server() { return *FServer; }
    // A second project over the same databases, as a user makes one.
    TProjectListItem* AddSecondRoad() {
        // The file is written first, then the item that points to it. The databases are the first
        // project's, so both compares should look alike.
        SaveRoad("Road2");
        TProjectListItem* I = H.AddSavedMySQLItem("Road2", Dir.filePath("Road2.wkf"));
        I->SourcePassword = I->TargetPassword = Server().Password;
        return I;
    }
    // Selects the tab as the main window does: the bar, then the manager shows the tab's form.
    void Select(int TabID) {
        // The tab being left has to be read before the bar moves; -1 stands for none.
        const int From = H.Bar.currentIndex() >= 0 ? H.Mgr->ItemAt(H.Bar.currentIndex())->TabID : -1;
        H.Bar.setCurrentIndex(H.Mgr->IndexOfID(TabID));
        H.Mgr->UpdateTabDetail(From, TabID);
    }

    // Declared before the harness, so the folder with the project files outlives the tab manager
    // that works on them.
    QTemporaryDir Dir;
    TTabHarness H;
    TProjectListItem* Item = nullptr;
    const TMariaDbTestServer* FServer = nullptr;
    std::unique_ptr<TMySQLTestDb> Src, Tgt;
};

// The pictures are for people to look at and go to the working folder; whether the save succeeded
// is not checked.
void Shoot(QWidget* W, const QString& Name) {
    W->grab().save(QDir::currentPath() + "/" + Name);
}

// Meant for a grouped model. In the flat style the top rows are the results themselves and have no
// count.
QStringList GroupRows(const TCompareResultModel& M) {
    QStringList L;
    for (int R = 0; R < M.rowCount(); ++R)
        // The count and name, without the selection summary.
        L.append(M.data(M.index(R, 0)).toString().section(QStringLiteral(" ("), 0, 0));
    return L;
}

} // namespace

TEST_F(SchemaCompareMariaDB, FirstSightOfTheRoadCompare) {
    ZELVO_REQUIRE_MARIADB(server);
    ASSERT_NO_FATAL_FAILURE(MakeRoad(server, "roundtrip_src.sql", "roundtrip_tgt.sql"));
    QStringList Waits;
    TfSchemaCompare* F = Run(&Waits);
    ASSERT_TRUE(F) << Item->AlertMsg.toStdString();
    ASSERT_EQ(Item->AlertMsg, "Schema Compare Complete");
    ASSERT_FALSE(Waits.isEmpty());
    EXPECT_EQ(Waits.first(), "Waiting for compare results...");
    // The loaders' messages reached the dimmer before the result came.
    QStringList FromLoaders = Waits;
    // Takes away the two general wait texts; whatever is left must have come from the loaders.
    FromLoaders.removeAll("Waiting for compare results...");
    FromLoaders.removeAll("Waiting for results..");
    EXPECT_FALSE(FromLoaders.isEmpty()) << Waits.join("|").toStdString();
    EXPECT_FALSE(F->DimForm);
    EXPECT_TRUE(F->bSync->isEnabled());

    auto* P = dynamic_cast<TSchemaCompareProject*>(Item->RunProject.get());
    ASSERT_TRUE(P && P->CompareResults());
    const QString SrcDb = P->ReadSourceConnection()->ShortDisplayName();
    const QString TgtDb = P->ReadTargetConnection()->ShortDisplayName();
    EXPECT_EQ(H.Bar.tabText(1), "SC: " + SrcDb + " - " + TgtDb);
    EXPECT_EQ(H.Bar.tabToolTip(1), "Schema Compare: " + P->ReadSourceConnection()->DisplayName() + " - " +
                                       P->ReadTargetConnection()->DisplayName());
    // Adds up the engine's own groups independently of the tab, then holds the four counters and
    // the group rows against the sums.
    int Same = 0, NIT = 0, Diff = 0, NIS = 0;
    QStringList Kinds;
    for (TPersistent* G : *P->CompareResults()->ResultGroups()) {
        auto* Group = dynamic_cast<TCompareResultGroup*>(G);
        // Empty and unsupported groups have no row in the tree, so counting them would break the
        // comparison with GroupRows below.
        if (!Group || Group->GetResultCount() == 0 || Group->NotSupportedGroup) continue;
        // The totals are read straight from the group and have to be calculated first.
        Group->CalcTotals();
        Same += Group->TotalSame;
        NIT += Group->TotalNotInTarget;
        Diff += Group->TotalModified;
        NIS += Group->TotalNotInSource;
        // Equal and different objects together make the group's count: 7 and 3 give a row that
        // starts with "10".
        Kinds.append(QStringLiteral("%1 %2").arg(Group->TotalSame + Group->TotalDifferent).arg(Group->ObjectType));
    }
    EXPECT_EQ(F->iSum->text(), QStringLiteral(" %1").arg(Same));
    EXPECT_EQ(F->iAdded->text(), QStringLiteral(" %1").arg(NIT));
    EXPECT_EQ(F->iDiff->text(), QStringLiteral(" %1").arg(Diff));
    EXPECT_EQ(F->iDelete->text(), QStringLiteral(" %1").arg(NIS));
    // Guards the test itself: with no differences the counters would agree without proving much.
    EXPECT_GT(NIT + Diff + NIS, 0);
    EXPECT_EQ(GroupRows(*F->Model), Kinds);

    // The table only in the source.
    const TResult* OnlySrc = nullptr;
    for (const auto& R : F->Records.ResultList)
        if (R->SourceName == "only_src") OnlySrc = R.get();
    ASSERT_TRUE(OnlySrc);
    const QModelIndex Status = F->Model->IndexOf(OnlySrc, rcStatus);
    EXPECT_EQ(F->Model->data(Status, Qt::ToolTipRole).toString(), "Object found in Source only - it will be created");
    // An object that would be created is selected for the script without the user doing anything.
    EXPECT_TRUE(F->Model->data(Status, TCompareResultModel::SelectedRole).toBool());

    EXPECT_EQ(F->lProject->text(), "Schema Compare: Road");
    EXPECT_EQ(F->iSource->toolTip(), "MySQL Source");
    EXPECT_EQ(F->iTarget->toolTip(), "MySQL Target");
    EXPECT_EQ(F->lSource->toolTip(), "Actual Version: " + P->SourceSchema()->ServerVersion);
    EXPECT_FALSE(P->SourceSchema()->ServerVersion.isEmpty());
    EXPECT_EQ(F->bDirection->toolTip(), "Change compare and scripting direction");

    // The first row is focused; a timer interval later both CREATE texts show.
    const TResult* First = F->Model->RecordAt(F->vtResults->currentIndex());
    ASSERT_TRUE(First);
    // Focus goes to the first result and not to the group row above it, since only a result has
    // definitions to show.
    EXPECT_EQ(F->vtResults->currentIndex(), F->Model->FirstResultRow());
    ASSERT_TRUE(PumpUntil([&] { return F->CD && !F->CD->isHidden(); }, 5000));
    EXPECT_EQ(F->CD->TabsMode, tmoMySQL);
    const QString Left = F->CD->defCompare->LeftText.join(QLatin1Char('\n'));
    const QString Right = F->CD->defCompare->RightText.join(QLatin1Char('\n'));
    // An object found on one side only has no definition on the other, so each text is checked
    // only where its object exists.
    if (First->CResult->Source) {
        EXPECT_TRUE(Left.contains("CREATE")) << Left.toStdString();
    }
    if (First->CResult->Target) {
        EXPECT_TRUE(Right.contains("CREATE")) << Right.toStdString();
    }
    PumpFor(50);
    Shoot(F, "schema_compare_tab.png");

    // Style 2 groups by kind of difference instead of by object type, so the first row ends in
    // "Not in Target" whatever its count is.
    F->ChangeGroupStyle(2);
    QStringList Diffs = GroupRows(*F->Model);
    ASSERT_GE(Diffs.size(), 4);
    EXPECT_TRUE(Diffs[0].endsWith("Not in Target"));
    PumpFor(50);
    Shoot(F, "schema_compare_tab_differences.png");
    F->ChangeGroupStyle(0);
    EXPECT_FALSE(F->Model->Grouped());
    // Ungrouped, every result is a top row of its own.
    EXPECT_EQ(F->Model->rowCount(), int(F->Records.ResultList.size()));
    PumpFor(50);
    Shoot(F, "schema_compare_tab_flat.png");
}

TEST_F(SchemaCompareMariaDB, SourceAgainstACopyOfItselfIsEqual) {
    ZELVO_REQUIRE_MARIADB(server);
    // The same fixture on both sides gives two separate databases with the same content.
    ASSERT_NO_FATAL_FAILURE(MakeRoad(server, "roundtrip_src.sql", "roundtrip_src.sql"));
    TfSchemaCompare* F = Run();
    ASSERT_TRUE(F) << Item->AlertMsg.toStdString();
    ASSERT_EQ(Item->AlertMsg, "Schema Compare Complete");
    EXPECT_EQ(F->bDirection->toolTip(), "Schema equal - Nothing to script");
    EXPECT_FALSE(F->bDirection->isEnabled());
    // Shows that objects were really compared; an empty result would also have no differences.
    EXPECT_NE(F->iSum->text(), " 0");
    for (TGradButton* B : {F->iAdded, F->iDiff, F->iDelete})
        EXPECT_EQ(B->text(), " 0");
}

TEST_F(SchemaCompareMariaDB, ClosedWhileLoadingStopsTheWorkersAndGetsNoCallback) {
    ZELVO_REQUIRE_MARIADB(server);
    ASSERT_NO_FATAL_FAILURE(MakeRoad(server, "roundtrip_src.sql", "roundtrip_tgt.sql"));
    // Starts the compare by hand, because Run would pump until it had finished and leave nothing
    // to interrupt.
    Item->SourcePassword = Item->TargetPassword = server.Password;
    H.Mgr->Command(ttSchemaCompare, Item);
    TTabItem* T = H.Mgr->GetTab(H.Mgr->FindTab(Item, ttSchemaCompare));
    ASSERT_TRUE(T);
    // The pointer clears itself when the form is destroyed, so the test can ask later whether it
    // has gone.
    QPointer<TfSchemaCompare> F = qobject_cast<TfSchemaCompare*>(T->Form);
    ASSERT_TRUE(F);
    EXPECT_TRUE(F->FPending);
    // Closing must take effect at once: Running and the project are checked before any event is
    // pumped.
    EXPECT_TRUE(H.Mgr->CloseTab(T->TabID));
    EXPECT_FALSE(Item->Running);
    EXPECT_FALSE(Item->RunProject);
    PumpFor(300);
    // A deleteLater is carried out only through its own event, which is sent here by hand so that
    // the form is surely gone when the pointer is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(F.isNull());
    // One more wait for a late callback from a worker. Had one got through, AlertMsg would now say
    // that the compare completed.
    PumpFor(200);
    EXPECT_NE(Item->AlertMsg, "Schema Compare Complete");
}

namespace {

using SchemaCompareFilterMariaDB = SchemaCompareMariaDB;

// Filtered rows stay in ResultList with Visible off, so they are skipped here. An object that
// exists only in the target goes by its target name.
QStringList ShownNames(TfSchemaCompare* F) {
    QStringList L;
    for (const auto& R : F->Records.ResultList)
        if (R->Visible) L << (R->SourceName.isEmpty() ? R->TargetName : R->SourceName);
    return L;
}

TEST_F(SchemaCompareFilterMariaDB, FindBoxDeepSearchAndADeselectionKeptOverARun) {
    ZELVO_REQUIRE_MARIADB(server);
    ASSERT_NO_FATAL_FAILURE(MakeRoad(server, "roundtrip_src.sql", "roundtrip_tgt.sql"));
    TfSchemaCompare* F = Run();
    ASSERT_TRUE(F) << Item->AlertMsg.toStdString();
    // With deep search the definitions count too: the view reading the table is kept.
    F->eFind->setText("only_src");
    QTest::keyClick(F->eFind, Qt::Key_Return);
    PumpFor(50);
    // v_def does not carry the word in its name; only its definition mentions the table.
    EXPECT_EQ(ShownNames(F), (QStringList{"only_src", "v_def"}));
    QTest::keyClick(F->eFind, Qt::Key_Return, Qt::ShiftModifier);
    PumpFor(50);
    QTest::keyClick(F->eFind, Qt::Key_Right);
    // After Shift+Return and Right the search no longer looks into definitions, so v_def drops
    // out.
    EXPECT_EQ(ShownNames(F), QStringList{"only_src"});
    F->eFindRightButtonClick();
    PumpFor(50);
    EXPECT_GT(ShownNames(F).size(), 10);

    // A word only in a view's definition: found by a deep search alone.
    F->vtResults->setCurrentIndex(F->Model->FirstResultRow());
    const QModelIndex Before = F->vtResults->currentIndex();
    // The second flag is the deep search, the only one that differs between the two calls. Without
    // it the word is not found, and a miss leaves the focus where it was.
    F->FindText("cascaded", false, false, false, true);
    EXPECT_EQ(F->vtResults->currentIndex(), Before);
    F->FindText("cascaded", false, true, false, true);
    const TResult* Found = F->Model->RecordAt(F->vtResults->currentIndex());
    ASSERT_TRUE(Found);
    EXPECT_EQ(Found->SourceName, "v_opt");

    // A deselected row stays deselected when the project runs again.
    TResult* Row = nullptr;
    for (const auto& R : F->Records.ResultList)
        if (R->SourceName == "parent") Row = R.get();
    // The row has to start selected, or the click below would select it instead.
    ASSERT_TRUE(Row && Row->Selected);
    F->WantCheckRow(Row, rcSelect, 0);
    ASSERT_FALSE(Row->Selected);
    // Closing takes the form and its records with it, so F and Row are not used after this line.
    ASSERT_TRUE(H.Mgr->CloseAll(Item));
    PumpFor(50);
    TfSchemaCompare* Again = Run();
    ASSERT_TRUE(Again);
    const TResult* After = nullptr;
    for (const auto& R : Again->Records.ResultList)
        if (R->SourceName == "parent") After = R.get();
    ASSERT_TRUE(After);
    // The new tab built its records afresh, so the deselection must have been kept outside the old
    // one. The tab's record and the engine's result both have to carry it.
    EXPECT_FALSE(After->Selected);
    EXPECT_FALSE(After->CResult->GetSelected());
}

TEST_F(SchemaCompareFilterMariaDB, TablesHiddenAndATextRowFromThePanelRunOnePassWhenItCloses) {
    ZELVO_REQUIRE_MARIADB(server);
    ASSERT_NO_FATAL_FAILURE(MakeRoad(server, "roundtrip_src.sql", "roundtrip_tgt.sql"));
    TfSchemaCompare* F = Run();
    ASSERT_TRUE(F) << Item->AlertMsg.toStdString();
    ASSERT_TRUE(F->CompareItem);
    TfDPCntr* E = F->CompareItem->fFilterTree;
    // Index 0 is Exclude: what matches a condition is hidden, and several conditions join with Or.
    F->CompareItem->cbFilterAction->setCurrentIndex(0);
    E->ChangeFilterAction(0);
    int Tables = 0;
    for (const auto& R : F->Records.ResultList) {
        // One side may be missing, so the object is taken from whichever side has it.
        const TBasicObject* O = R->CResult->Source ? R->CResult->Source : R->CResult->Target;
        // Counted before any filter is set, because the expected number of hidden rows is worked
        // out from it at the end.
        Tables += static_cast<const TBaseObject*>(O)->ObjectType == otTable;
    }
    ASSERT_GT(Tables, 0);
    // The message F4 sends drops the panel; the Check cell of Tables hides them.
    TMessageRec Drop = MakeMessageRec(ZM_FilterPanel, 0, Item->ID);
    // The same message opens and closes the panel, so Drop is sent again further down.
    F->HandleMessage(Drop);
    ASSERT_TRUE(F->bFilter->IsPanelVisible());
    ASSERT_FALSE(E->ButtonsMain.empty());
    // The click below goes to row 0 of the filter tree, so Tables must really be the first entry.
    ASSERT_EQ(E->ButtonsMain[0].Kind, otTable);
    const QRect Check = E->vtFilter->visualRect(E->vtFilter->model()->index(0, 0));
    QTest::mouseClick(E->vtFilter->viewport(), Qt::LeftButton, {}, Check.center());
    // A text row: Add, the name of one view, Enter; under Exclude it joins with Or.
    E->bTextFilter->click();
    const TFilterRowPanel& Row = E->CalcItems.back();
    EXPECT_EQ(Row.cbRowAction->currentText(), "Or");
    QTest::keyClicks(Row.eValue, "v_opt");
    QTest::keyClick(Row.eValue, Qt::Key_Return);
    // Two conditions by now: the unchecked Tables and the text row.
    ASSERT_EQ(F->CompareFilter->Count(), 2);
    PumpFor(20);
    Shoot(F->bFilter->PanelForm(), "compare_filter_panel.png");
    // F4 again closes it, and the pass runs once.
    F->HandleMessage(Drop);
    EXPECT_FALSE(F->bFilter->IsPanelVisible());
    PumpFor(100);
    const QStringList Shown = ShownNames(F);
    EXPECT_FALSE(Shown.contains("v_opt"));
    // The other view stays, so the text row hid the one it names and not every view.
    EXPECT_TRUE(Shown.contains("v_def"));
    for (const auto& R : F->Records.ResultList)
        if (R->Visible) {
            const TBasicObject* O = R->CResult->Source ? R->CResult->Source : R->CResult->Target;
            EXPECT_NE(static_cast<const TBaseObject*>(O)->ObjectType, otTable) << R->SourceName.toStdString();
        }
    // All tables plus the single view v_opt: with 12 tables the label would say 13.
    EXPECT_EQ(F->lFilter->text(), QStringLiteral("%1 objects filtered from results").arg(Tables + 1));
}

// The first compare's tips box, as the tab manager shows it when the compare tab is selected: the tab behind is its
// dimmed picture, laid out, not black.
TEST_F(SchemaCompareMariaDB, TheFirstCompareTipsBoxLeavesTheTabBehindVisible) {
    ZELVO_REQUIRE_MARIADB(server);
    ASSERT_NO_FATAL_FAILURE(MakeRoad(server, "roundtrip_src.sql", "roundtrip_tgt.sql"));
    TfSchemaCompare* F = Run();
    ASSERT_TRUE(F) << Item->AlertMsg.toStdString();
    // Makes the tips due again; the fixture had marked them as already seen.
    H.Settings.DoneFirstSchema = false;
    H.Settings.WriteHideFirstSchema(false);
    // Moves to another tab first, so that selecting the compare tab later is a real change.
    Select(H.Mgr->ItemAt(0)->TabID);
    PumpFor(20);
    // Polled, never waited for inside: the box's own wait must go on meanwhile.
    QImage Shot;
    int Seen = 0;
    QTimer Poll;
    QObject::connect(&Poll, &QTimer::timeout, [&] {
        auto* D = F->FToken.isEmpty() ? nullptr : qobject_cast<TfRemberDlg*>(OpenDialog(F->FToken));
        // Only ticks with the box open count. The 20th, about 400 ms after it is first seen, takes
        // the picture, which leaves time for everything to be drawn.
        if (!D || ++Seen < 20) return;
        Poll.stop();
        Shot = H.Host.grab().toImage();
        D->bOK->click();
    });
    // Must run before the tab is selected, because that brings up the box and only this timer
    // closes it.
    Poll.start(20);
    Select(H.Mgr->FindTab(Item, ttSchemaCompare));
    // The setting changes once the box has been answered, so it serves as the sign that the whole
    // exchange is over.
    ASSERT_TRUE(PumpUntil([&] { return H.Settings.DoneFirstSchema; }, 10000));
    ASSERT_FALSE(Shot.isNull());
    Shot.save(QDir::currentPath() + "/first_schema_tips_tab.png");
    // The toolbar's corner, the tree's bottom corner and the right edge: dimmed, not black.
    for (const QPoint At : {QPoint(5, 5), QPoint(5, Shot.height() - 5), QPoint(Shot.width() - 5, Shot.height() / 2)}) {
        // On a scale from 0 to 255 an undrawn area would be near 0 and an undimmed light one near
        // 255; between 30 and 200 it is drawn and dimmed.
        const int Grey = qGray(Shot.pixel(At));
        EXPECT_GT(Grey, 30) << "black at " << At.x() << "," << At.y();
        EXPECT_LT(Grey, 200) << "not dimmed at " << At.x() << "," << At.y();
    }
}

// A later compare, run while another tab shows, fills its tree with its columns once its tab is selected, as wide
// as the first compare's.
TEST_F(SchemaCompareMariaDB, ALaterCompareTabsColumnsFillTheTree) {
    ZELVO_REQUIRE_MARIADB(server);
    ASSERT_NO_FATAL_FAILURE(MakeRoad(server, "roundtrip_src.sql", "roundtrip_tgt.sql"));
    H.Host.show();
    TfSchemaCompare* First = Run();
    ASSERT_TRUE(First) << Item->AlertMsg.toStdString();
    PumpFor(50);
    // The even widths round toward zero: a pixel or two may be left.
    const int FirstWidth = First->vtResults->header()->length();
    EXPECT_NEAR(FirstWidth, First->vtResults->viewport()->width(), 3);

    // Keeps the first tab in front, so the second compare runs and finishes in a form that has not
    // been shown yet.
    H.Settings.WriteAutoJumpToRun(false);
    TProjectListItem* Second = AddSecondRoad();
    // Run is not used here, as it would bring the tab to the front at once.
    H.Mgr->Command(ttSchemaCompare, Second);
    ASSERT_TRUE(PumpUntil([&] { return !Second->Running; }, 60000));
    ASSERT_EQ(Second->AlertMsg, "Schema Compare Complete");
    Select(H.Mgr->FindTab(Second, ttSchemaCompare));
    PumpFor(50);
    auto* F = qobject_cast<TfSchemaCompare*>(H.Mgr->GetTab(H.Mgr->FindTab(Second, ttSchemaCompare))->Form);
    ASSERT_TRUE(F);
    ASSERT_TRUE(F->isVisible());
    // Both views must be equally wide before their column widths can be compared.
    EXPECT_EQ(F->vtResults->viewport()->width(), First->vtResults->viewport()->width());
    EXPECT_NEAR(F->vtResults->header()->length(), FirstWidth, 3);
    Shoot(F, "compare_second_tab.png");
}

} // namespace

namespace {

// The roads by which a compare tab is first shown.
enum class TFirstShow { ProjectManager, Editor, ShownWhileItRuns, SelectedAfterItFinished };

struct TFirstShowCase {
    const char* Name;
    TFirstShow Road;
};

// googletest finds this by argument type and prints the case's name in messages instead of its raw
// bytes.
void PrintTo(const TFirstShowCase& C, std::ostream* Out) {
    *Out << C.Name;
}

// What a user sees laid out: the column widths, the status line's parts and the split.
struct TShownLayout {
    QList<int> Widths;
    QList<QRect> Status;
    QList<int> Split;
};

// Hidden parts are left out, so a caller that needs the whole line must check the count as well.
QList<QWidget*> StatusParts(TfSchemaCompare* F) {
    QList<QWidget*> L;
    for (QWidget* W : std::initializer_list<QWidget*>{F->lProject, F->iSource, F->lSource, F->bDirection, F->lTarget,
                                                      F->iTarget, F->lSelected})
        if (W->isVisible()) L.append(W);
    return L;
}

// Takes plain values, so a picture of the layout from before a refresh can be held against the one
// after it.
TShownLayout ShownLayout(TfSchemaCompare* F) {
    TShownLayout S;
    for (int C = 0; C < rcColumnCount; ++C)
        S.Widths.append(F->vtResults->header()->sectionSize(C));
    for (QWidget* W : StatusParts(F))
        S.Status.append(W->geometry());
    S.Split = F->MainSplit->sizes();
    return S;
}

class CompareTabFirstShow : public SchemaCompareMariaDB, public testing::WithParamInterface<TFirstShowCase> {};

// Each road shows the tab laid out as a refresh lays it out, and the first-compare tips over the drawn result.
TEST_P(CompareTabFirstShow, LaidOutAsAfterARefreshWithTheTipsOverTheResult) {
    ZELVO_REQUIRE_MARIADB(server);
    ASSERT_NO_FATAL_FAILURE(MakeRoad(server, "roundtrip_src.sql", "roundtrip_tgt.sql"));
    // More rows than the tree shows at once, as a real schema has.
    for (int I = 0; I < 40; ++I)
        Src->Exec(QStringLiteral("CREATE TABLE many_%1 (id INT NOT NULL PRIMARY KEY)").arg(I, 2, 10, QLatin1Char('0')));
    const TFirstShowCase& C = GetParam();
    // The main window shows the selected tab's form once the selection has settled.
    auto LastID = std::make_shared<int>(-1);
    // Stands in for the main window. The inner call is queued, so the form is switched only after
    // the bar's signal has returned, with the tab that is current by then. LastID is shared by
    // both lambdas and starts at -1 for no earlier tab.
    const QMetaObject::Connection Shows = QObject::connect(&H.Bar, &QTabBar::currentChanged, &H.Host, [this, LastID] {
        QMetaObject::invokeMethod(
            &H.Host,
            [this, LastID] {
                const TTabItem* T = H.Mgr->ItemAt(H.Bar.currentIndex());
                if (!T) return;
                H.Mgr->UpdateTabDetail(*LastID, T->TabID);
                *LastID = T->TabID;
            },
            Qt::QueuedConnection);
    });
    H.Host.resize(1600, 970);
    H.Host.show();
    // Each road starts from the first tab, so the compare tab is never in front beforehand.
    H.Mgr->SelectTab(0);
    H.Settings.DoneFirstSchema = false;
    H.Settings.WriteHideFirstSchema(false);
    // Only this road jumps to the compare as soon as it starts; the others leave that setting off.
    H.Settings.WriteAutoJumpToRun(C.Road == TFirstShow::ShownWhileItRuns);
    if (C.Road == TFirstShow::Editor) {
        H.PlainBuilder(ttProjectEdit);
        H.Mgr->Command(ttProjectEdit, Item);
    } else if (C.Road == TFirstShow::SelectedAfterItFinished) {
        // Another tab stays in front, so the compare's tab must remain hidden until it is selected
        // below.
        OpenStubTab(H.Mgr.get(), "Other");
    }
    PumpFor(20);

    // The tips box, polled: its own wait goes on meanwhile.
    QImage Behind;
    // Starts as true, so the check further down also fails if the box was never seen.
    bool PendingBehind = true;
    int RowsBehind = 0, Seen = 0;
    TfSchemaCompare* F = nullptr;
    QTimer Poll;
    QObject::connect(&Poll, &QTimer::timeout, [&] {
        // F is still null while the command below is being carried out, and the timer may already
        // fire then.
        auto* D = F && !F->FToken.isEmpty() ? qobject_cast<TfRemberDlg*>(OpenDialog(F->FToken)) : nullptr;
        if (!D || ++Seen < 20) return;
        Poll.stop();
        // The state is taken while the box is still open; after the click it could no longer show
        // what lay behind the tips.
        PendingBehind = F->FPending;
        RowsBehind = F->Model->rowCount();
        Behind = H.Host.grab().toImage();
        D->bOK->click();
    });
    Poll.start(20);
    Item->SourcePassword = Item->TargetPassword = server.Password;
    H.Mgr->Command(ttSchemaCompare, Item);
    TTabItem* T = H.Mgr->GetTab(H.Mgr->FindTab(Item, ttSchemaCompare));
    ASSERT_TRUE(T);
    F = qobject_cast<TfSchemaCompare*>(T->Form);
    ASSERT_TRUE(F);
    // The ID is copied because the tab is selected by it much later, after events have been
    // pumped.
    const int TabID = T->TabID;
    // The end of the run is not enough: the tab must also have taken in the result before its
    // layout counts.
    ASSERT_TRUE(PumpUntil([&] { return !Item->Running && !F->FPending; }, 60000)) << Item->AlertMsg.toStdString();
    ASSERT_EQ(Item->AlertMsg, "Schema Compare Complete");
    if (C.Road == TFirstShow::SelectedAfterItFinished) {
        PumpFor(50);
        // Shows that this road really tests a tab whose result arrived while it was hidden.
        EXPECT_FALSE(F->isVisible());
        H.Mgr->SelectTab(TabID);
    }
    ASSERT_TRUE(PumpUntil([&] { return H.Settings.DoneFirstSchema; }, 10000));
    ASSERT_FALSE(Behind.isNull());
    Behind.save(QDir::currentPath() + QStringLiteral("/compare_first_tips_%1.png").arg(C.Name));
    // Tips shown over a tab that is still waiting would hide the very thing they explain.
    EXPECT_FALSE(PendingBehind) << "the tips came before the result";
    EXPECT_GT(RowsBehind, 0);
    // The toolbar's corner, a row of the tree and the right edge: dimmed, not black.
    for (const QPoint At : {QPoint(5, 5), QPoint(60, 100), QPoint(Behind.width() - 5, Behind.height() / 2)}) {
        const int Grey = qGray(Behind.pixel(At));
        EXPECT_GT(Grey, 30) << "black at " << At.x() << "," << At.y();
        EXPECT_LT(Grey, 200) << "not dimmed at " << At.x() << "," << At.y();
    }

    PumpFor(100);
    ASSERT_TRUE(F->isVisible());
    // Measured after the tips have gone and before the refresh, which is the moment a user first
    // sees the tab.
    const TShownLayout First = ShownLayout(F);
    Shoot(F, QStringLiteral("compare_first_show_%1.png").arg(C.Name));
    // The tree starts at its top, the first group row in view above the focused first table.
    const QRect FirstRow = F->vtResults->visualRect(F->Model->index(0, 0));
    EXPECT_EQ(F->vtResults->verticalScrollBar()->value(), 0);
    EXPECT_GE(FirstRow.top(), 0) << FirstRow.top();
    // The row is looked up by its first column, since the current index may stand in another one.
    EXPECT_TRUE(F->vtResults->viewport()->rect().contains(
        F->vtResults->visualRect(F->vtResults->currentIndex().siblingAtColumn(0))));
    QHeaderView* Head = F->vtResults->header();
    EXPECT_NEAR(Head->length(), F->vtResults->viewport()->width(), 3);
    // Every kind's name beside its picture; MySQL has no owners, so their columns are narrow.
    const QFontMetrics M = F->vtResults->fontMetrics();
    for (const auto& R : F->Records.ResultList) {
        const QString Kind = F->Model->CellText(*R, rcType);
        // The name's width in the view's own font plus 22 pixels for the picture beside it,
        // checked for every result so that the longest kind decides.
        EXPECT_GE(Head->sectionSize(rcType), M.horizontalAdvance(Kind) + 22) << Kind.toStdString();
    }
    for (int Owner : {int(rcSourceOwner), int(rcTargetOwner)}) {
        // Bounded on both sides: narrow enough not to take room from the names, yet not squeezed
        // to nothing.
        EXPECT_LT(Head->sectionSize(Owner), 130) << Owner;
        EXPECT_GT(Head->sectionSize(Owner), 60) << Owner;
    }
    // The status line's parts side by side, the project's name whole.
    const QList<QWidget*> Parts = StatusParts(F);
    // All seven parts have to be visible; a hidden one would otherwise slip past the overlap
    // check.
    ASSERT_EQ(Parts.size(), 7);
    for (int A = 0; A < Parts.size(); ++A) {
        EXPECT_TRUE(F->gpInfo->rect().contains(Parts[A]->geometry())) << Parts[A]->objectName().toStdString();
        // Starting from A + 1 tests each pair once: seven parts make 21 pairs.
        for (int B = A + 1; B < Parts.size(); ++B)
            EXPECT_FALSE(Parts[A]->geometry().intersects(Parts[B]->geometry()))
                << Parts[A]->objectName().toStdString() << " over " << Parts[B]->objectName().toStdString();
    }
    EXPECT_GE(F->lProject->width(), F->lProject->sizeHint().width());

    // The wait that follows relies on Running or FPending being set by the time this returns;
    // otherwise it would end at once and the layout would be compared with itself.
    F->RefreshClick(true);
    ASSERT_TRUE(PumpUntil([&] { return !Item->Running && !F->FPending; }, 60000)) << Item->AlertMsg.toStdString();
    PumpFor(100);
    const TShownLayout Refreshed = ShownLayout(F);
    // Exact equality, without the few pixels allowed above: the same window and data should give
    // the same layout.
    EXPECT_EQ(First.Widths, Refreshed.Widths);
    EXPECT_EQ(First.Status, Refreshed.Status);
    EXPECT_EQ(First.Split, Refreshed.Split);
    // Without this, tab changes while the fixture is being torn down would still queue calls to
    // the tab manager.
    QObject::disconnect(Shows);
}

// The names also go into the picture files and the test names, so they must differ from each other
// and consist of letters, digits or underscores.
const TFirstShowCase FirstShowCases[] = {
    {"ProjectManager", TFirstShow::ProjectManager},
    {"Editor", TFirstShow::Editor},
    {"ShownWhileItRuns", TFirstShow::ShownWhileItRuns},
    {"SelectedAfterItFinished", TFirstShow::SelectedAfterItFinished},
};

// Names the tests after their road instead of by number, so a failure tells which way of opening
// the tab is broken.
INSTANTIATE_TEST_SUITE_P(Roads, CompareTabFirstShow, testing::ValuesIn(FirstShowCases),
                         [](const testing::TestParamInfo<TFirstShowCase>& I) { return std::string(I.param.Name); });

} // namespace
