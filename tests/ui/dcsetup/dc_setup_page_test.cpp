/*
 * Tests the project settings dialog and the data compare setup page that uses the same project
 * options. The dialog cases set a mode and all flags, change some controls, close the dialog and
 * check the result code and the stored options. For the page, a fixture replaces the global
 * control unit command with a recorder, so no database is needed: Open loads and shows the page,
 * its schema requests are collected, and Answer hands back fresh schemas as if both connections
 * had replied. The last tests check the selection key and the column widths as plain functions.
 */
#include "tests/ui/dcsetup/dc_setup_world.h"

#include "core/options/data_map_options.h"
#include "core/project/message_ids.h"
#include "core/project/project_list.h"
#include "jobs/control_unit.h"
#include "tests/support/qstring_printer.h"
#include "ui/dcsetup/data_selection.h"
#include "ui/dcsetup/data_settings.h"
#include "ui/dcsetup/dc_setup_rules.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

#include <ostream>

namespace {

using TP = TDataCompareProject;
using namespace DCSetupRules;

// ---- project settings

struct TSettingsCase {
    const char* Name;
    int FromMode;
    // Runs after Load and before the dialog closes, so it acts on controls that already show the
    // project's state.
    std::function<void(TfDataSettings&)> Change;
    bool ResetDown;
    int Code;
    // May be null when the result code is all there is to check.
    std::function<void(const TP&)> Check;
};
void PrintTo(const TSettingsCase& C, std::ostream* Os) {
    *Os << C.Name;
}
class DataSettingsDone : public testing::TestWithParam<TSettingsCase> {};

TEST_P(DataSettingsDone, SavesAndAnswersTheCode) {
    const TSettingsCase& C = GetParam();
    TDCSetupWorld W;
    TP& P = W.Project;
    P.WriteUpdateMode(C.FromMode);
    // All flags start out set, so a flag that a case expects to be off must have been cleared by
    // the dialog. The loop relies on these constants being consecutive numbers.
    for (int S = TP::AutoReload; S <= TP::Designtime; ++S)
        P.SetSelectionFlag(S, true);
    TfDataSettings D;
    D.FProject = &P;
    QList<int> Codes;
    D.FOnResult = [&](QObject*, const QString&, int R) { Codes << R; };
    D.Load();
    C.Change(D);
    if (C.ResetDown) D.bReset->click();
    D.bClose->click();
    // Compares the whole list, so a second or a missing answer fails as well.
    EXPECT_EQ(Codes, QList<int>({C.Code}));
    EXPECT_TRUE(P.ShownSettings);
    if (C.Check) C.Check(P);
}

// The code tells the caller what to do next: 3 after a change to automatic mode or to the
// inclusion of views, 2 after a reset alone, otherwise 1. If a reset and a views change come
// together, 3 wins.
const TSettingsCase SettingsCases[] = {
    {"AutomaticToManual", 1, [](TfDataSettings& D) { D.rbManual->click(); }, false, 1,
     [](const TP& P) {
         EXPECT_EQ(P.UpdateMode(), 2);
         for (int S : {6, 7, 8, 9, 13, 14, 15})
             EXPECT_FALSE(P.GetSelectionFlag(S)) << S;
         // Not every flag is cleared by the change to manual mode; this one survives.
         EXPECT_TRUE(P.GetSelectionFlag(TP::HideMapTables));
     }},
    {"ManualToAutomatic", 2, [](TfDataSettings& D) { D.rbAuto->click(); }, false, 3,
     [](const TP& P) { EXPECT_EQ(P.UpdateMode(), 1); }},
    {"OnlyIncludeViewsEvenWithReset", 2, [](TfDataSettings& D) { D.cbIncludeViews->click(); }, true, 3,
     [](const TP& P) { EXPECT_TRUE(P.ReadOptions()->DataMapOptions()->IncludeViews()); }},
    {"ResetAlone", 2, [](TfDataSettings&) {}, true, 2, nullptr},
    {"NothingChanged", 3, [](TfDataSettings&) {}, false, 1,
     [](const TP& P) { EXPECT_TRUE(P.GetSelectionFlag(TP::Designtime)); }},
    {"AllThreeRemoveChecks", 2,
     [](TfDataSettings& D) {
         for (QCheckBox* B : {D.cbRemInSrc, D.cbRemDiff, D.cbRemInTgt})
             B->setChecked(true);
     },
     false, 1,
     [](const TP& P) {
         // All three remove checks together are stored as CheckNone and none of them as CheckAll.
         // With only some ticked, both summary flags are off and the single flags decide.
         EXPECT_TRUE(P.GetSelectionFlag(TP::Selection_CheckNone));
         EXPECT_FALSE(P.GetSelectionFlag(TP::Selection_CheckAll));
     }},
    {"NoRemoveCheck", 2,
     [](TfDataSettings& D) {
         for (QCheckBox* B : {D.cbRemInSrc, D.cbRemDiff, D.cbRemInTgt})
             B->setChecked(false);
     },
     false, 1,
     [](const TP& P) {
         EXPECT_FALSE(P.GetSelectionFlag(TP::Selection_CheckNone));
         EXPECT_TRUE(P.GetSelectionFlag(TP::Selection_CheckAll));
     }},
    {"TwoRemoveChecks", 2,
     [](TfDataSettings& D) {
         // Sets each box explicitly instead of clicking it, so the case does not depend on the
         // state Load gave it.
         D.cbRemInSrc->setChecked(true);
         D.cbRemDiff->setChecked(true);
         D.cbRemInTgt->setChecked(false);
     },
     false, 1,
     [](const TP& P) {
         EXPECT_FALSE(P.GetSelectionFlag(TP::Selection_CheckNone));
         EXPECT_FALSE(P.GetSelectionFlag(TP::Selection_CheckAll));
         EXPECT_TRUE(P.GetSelectionFlag(TP::Selection_RCSource));
         EXPECT_FALSE(P.GetSelectionFlag(TP::Selection_RCTarget));
     }},
    {"StorageOff", 2,
     [](TfDataSettings& D) {
         for (QCheckBox* B : {D.cbSaveIdentical, D.cbSaveInSrc, D.cbSaveDiff, D.cbSaveInTgt})
             B->setChecked(false);
         // The notice may already count as visible or may sit on a page that is not the current
         // one. Both are accepted here; after ChangeItem(3) it has to show.
         EXPECT_TRUE(D.lNoSave->isVisibleTo(&D) || !D.lNoSave->parentWidget()->isVisibleTo(&D));
         D.ChangeItem(3);
         EXPECT_TRUE(D.lNoSave->isVisibleTo(&D));
         EXPECT_TRUE(D.lNoSaveInfo->isVisibleTo(&D));
     },
     false, 1,
     [](const TP& P) {
         EXPECT_FALSE(P.StoreIdenticalData || P.StoreInSourceData || P.StoreDiffData || P.StoreInTargetData);
     }},
};
INSTANTIATE_TEST_SUITE_P(DataSettings, DataSettingsDone, testing::ValuesIn(SettingsCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// The button only changes the controls: the project still reports mode 1 afterwards because the
// dialog is never closed. The alert it raises disappears when another page is chosen.
TEST(DataSettings, ModesEnableTheirBoxesAndV5StyleSavesOnlyOnDone) {
    TDCSetupWorld W;
    TfDataSettings D;
    D.FProject = &W.Project;
    D.Load();
    EXPECT_TRUE(D.rbAuto->isChecked());
    EXPECT_FALSE(D.cbReload->isEnabled());
    D.bV5->click();
    EXPECT_TRUE(D.rbSemi->isChecked());
    EXPECT_TRUE(D.cbReload->isEnabled() && D.cbReload->isChecked() && D.cbHideMapping->isChecked());
    EXPECT_FALSE(D.cbCheck->isChecked());
    EXPECT_TRUE(D.sAlert->isVisibleTo(&D));
    EXPECT_EQ(W.Project.UpdateMode(), 1);
    D.ChangeItem(2);
    EXPECT_FALSE(D.sAlert->isVisibleTo(&D));
}

// ---- the page over a recording host

class DataSetupPage : public testing::Test {
protected:
    // ControlUnitCommand returns a reference to a handler shared by the whole program. The old one
    // is saved here and put back in TearDown, otherwise later tests would call a lambda whose
    // fixture is gone.
    void SetUp() override {
        Saved = ControlUnitCommand();
        ControlUnitCommand() = [this](TCUAction A, TProjectListItem*, TBaseConnection* C, TJobCaller*, TPersistent*,
                                      const QVector<TEventRec>& E) {
            // A null connection is recorded as false, the same as a source connection.
            Requests << qMakePair(int(A), C && C->IsTarget);
            // Each request must name the event that carries its answer. With an empty list,
            // value(0) yields a default record, so the check fails instead of crashing.
            EXPECT_EQ(E.value(0).EventName, u"GetSchemaConnectComplete");
            return true;
        };
        Item.ID = 42;
        // Reads the member at each call, so a test can change Valid while the page is open.
        Page.ValidateConnections = [this] { return Valid; };
        Page.SendToEditor = [this](int Msg, int WParam) { Sent << qMakePair(Msg, WParam); };
        Page.resize(1000, 600);
    }
    void TearDown() override { ControlUnitCommand() = Saved; }
    // The project goes into the list item; stored ones are already mapped.
    void Open(bool Mapped, int Mode) {
        // Maps while the world still holds the project. The tests go on using W.Project after the
        // move below, now as the project of the list item.
        if (Mapped) W.Map();
        W.Project.WriteUpdateMode(Mode);
        W.Project.ShownSettings = true;
        Item.EditProject = std::move(W.Holder);
        Page.Load({&Item, &W.Project, nullptr, nullptr});
        Page.NowShow();
    }
    // Both sides answer with fresh copies of the world's schemas.
    void Answer() {
        // The schemas are released from this temporary world before it is destroyed, so the page
        // can keep using them.
        TDCSetupWorld Fresh;
        Page.GetSchemaConnectComplete(Item.ID, Fresh.Project.ReleaseSourceSchema(), csiSource, QString());
        Page.GetSchemaConnectComplete(Item.ID, Fresh.Project.ReleaseTargetSchema(), csiTarget, QString());
    }
    TControlUnitCommand Saved;
    QList<QPair<int, bool>> Requests;
    QList<QPair<int, int>> Sent;
    bool Valid = true;
    // The page is declared last and therefore destroyed first, before the item and the world it
    // refers to.
    TDCSetupWorld W;
    TProjectListItem Item;
    TfDataSelection Page;
};

TEST_F(DataSetupPage, AStoredManualProjectShowsItsTablesAndLoadsNothing) {
    Open(true, 2);
    EXPECT_TRUE(Requests.isEmpty());
    EXPECT_TRUE(Page.Loaded);
    EXPECT_EQ(Page.vtMapped->model()->rowCount(), W.Project.MappedTables()->Count());
    EXPECT_EQ(Page.lTitle->text(), u"Select Tables & Views for Data Compare - Manual project");
    EXPECT_EQ(Page.lUnmap->text(), u"3 selected tables. Click Select Tables to choose more tables");
}

TEST_F(DataSetupPage, ColumnsShowTheirCaptionsAndCellsWhenThePageIsShownAfterItsLoad) {
    Open(true, 2);
    Page.show();
    // The test needs the real window, because widths and row heights are only meaningful once it
    // has been laid out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Page));
    QTreeView* View = Page.vtMapped;
    const QFontMetrics Metrics(View->font());
    // Column 0 is left out. The others need room for their caption and for the longest line of
    // every cell plus 8 pixels, so a text 50 pixels wide needs a column of at least 58. Header and
    // cells are measured with their own fonts.
    for (int C = 1; C < 6; ++C) {
        const QString Caption = View->model()->headerData(C, Qt::Horizontal).toString();
        EXPECT_GE(View->columnWidth(C), View->header()->fontMetrics().horizontalAdvance(Caption) + 8) << C;
        for (int R = 0; R < View->model()->rowCount(); ++R)
            for (const QString& Line : View->model()->index(R, C).data().toString().split(u'\n'))
                EXPECT_GE(View->columnWidth(C), Metrics.horizontalAdvance(Line) + 8) << C << " " << Line.toStdString();
    }
    // Rows of a readable height: one line of text and its margins at least.
    EXPECT_GE(View->visualRect(View->model()->index(0, 1)).height(), Metrics.height() + 8);
}

TEST_F(DataSetupPage, AnAutomaticProjectLoadsBothSidesAtItsShowing) {
    Open(true, 1);
    // The source is requested first and the target second; the flag in each pair tells which side
    // is meant.
    EXPECT_EQ(Requests, (QList<QPair<int, bool>>{{taLoadDataSchema, false}, {taLoadDataSchema, true}}));
    EXPECT_TRUE(Page.Running);
    Answer();
    EXPECT_TRUE(Page.Loaded);
    EXPECT_FALSE(Page.Running);
    // NoKey is the one table without an index.
    EXPECT_EQ(Page.lKeys->text(), u"No Compare for 1 without index. Click Select Index");
    EXPECT_EQ(Page.lUnmap->text(), u"All mapped Tables shown");
    const int Orders = W.Row(QStringLiteral("Orders"));
    EXPECT_EQ(Page.vtMapped->model()->index(Orders, 4).data().toString(), u"4 of 4");
    EXPECT_EQ(Page.vtMapped->model()->index(Orders, 4).data(Qt::ToolTipRole).toString(),
              u"4 mapped Columns out of possible 4 Columns");
    // Pretends that one column was mapped last time. The tooltip then reports the change from 1 to
    // 4, with the singular for 1.
    W.Pair(QStringLiteral("Orders"))->LastColCount = 1;
    EXPECT_EQ(Page.vtMapped->model()->index(Orders, 4).data(Qt::ToolTipRole).toString(),
              u"Mapping changed to 4 mapped Columns from 1 mapped Column out of 4 Columns");
    // Wide has one mapped column; the 4 is the source total with p, q and r, not the target's 3.
    EXPECT_EQ(Page.vtMapped->model()->index(W.Row(QStringLiteral("Wide")), 4).data().toString(), u"1 of 4");
}

TEST_F(DataSetupPage, TheFirstChangeOfAnAutomaticProjectSwitchesItToManual) {
    Open(false, 1);
    Answer();
    const int NoKey = W.Row(QStringLiteral("NoKey"));
    ASSERT_GE(NoKey, 0);
    // The row is both focused and selected, so the toggle has a definite row to act on.
    Page.SetFocusedRow(NoKey);
    Page.vtMapped->selectionModel()->select(Page.vtMapped->model()->index(NoKey, 0),
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    Page.ToggleSelection();
    EXPECT_FALSE(W.Pair(QStringLiteral("NoKey"))->ReadSelected());
    // The toggle takes effect and, in addition, the editor gets one message, the mode becomes
    // manual and the settings button is highlighted.
    EXPECT_EQ(Sent, (QList<QPair<int, int>>{{ZM_RunState, 1}}));
    EXPECT_EQ(W.Project.UpdateMode(), 2);
    EXPECT_FALSE(Page.bSettings->styleSheet().isEmpty());
    // The notice is given once.
    Page.ToggleSelection();
    EXPECT_EQ(Sent.size(), 1);
}

TEST_F(DataSetupPage, TheCheckAllPictureOnlySwitchesAnAutomaticProject) {
    Open(false, 1);
    Answer();
    // Sets where the picture is drawn. The border between its halves lies at 36, which is 16 to
    // the right of this x: 25 and 30 fall on the selecting side, 40 on the deselecting side.
    Page.CBPoint = QPoint(20, 3);
    const int Selected = W.Project.SelectedMapped();
    Page.HeaderClick(0, 30);
    EXPECT_EQ(W.Project.SelectedMapped(), Selected);
    EXPECT_EQ(W.Project.UpdateMode(), 2);
    // The first click was used up by the change to manual mode; from now on clicks change the
    // selection.
    Page.HeaderClick(0, 40);
    EXPECT_EQ(W.Project.SelectedMapped(), 0);
    Page.HeaderClick(0, 25);
    EXPECT_EQ(W.Project.SelectedMapped(), Selected);
    // Exactly at the border neither selects nor deselects: it sorts by selection.
    Page.HeaderClick(0, 36);
    EXPECT_EQ(W.Project.SelectedMapped(), Selected);
    const int Last = Page.vtMapped->model()->rowCount() - 1;
    // The sort direction is left open, so NoKey may end up first or last.
    EXPECT_TRUE(Page.RowTable(0)->SrcTable == u"NoKey" || Page.RowTable(Last)->SrcTable == u"NoKey");
}

TEST_F(DataSetupPage, ReloadKeepsTheKeyedSelectedTables) {
    Open(false, 2);
    Answer();
    // A manual project's new pairs start unselected; the user picks Orders.
    EXPECT_FALSE(W.Pair(QStringLiteral("Orders"))->ReadSelected());
    // Only Orders is selected by hand, so the reload has one table to keep and one to leave alone.
    W.Pair(QStringLiteral("Orders"))->WriteSelected(true);
    W.Pair(QStringLiteral("Wide"))->WriteSelected(false);
    Page.bRefreshClick();
    // Two requests came from opening the unmapped project and two more from the refresh. The pairs
    // are looked up again after the second answer, since new schemas have arrived.
    EXPECT_EQ(Requests.size(), 4);
    Answer();
    EXPECT_TRUE(W.Pair(QStringLiteral("Orders"))->ReadSelected());
    EXPECT_FALSE(W.Pair(QStringLiteral("Wide"))->ReadSelected());
}

TEST_F(DataSetupPage, InvalidOrSnapshotConnectionsLoadNothing) {
    // Has to be set before Open, which already shows the page and would send the requests.
    Valid = false;
    Open(false, 1);
    EXPECT_TRUE(Requests.isEmpty());
    EXPECT_EQ(Page.lLoad->text(), u"Please set the connection data first");
    Valid = true;
    // Connections now count as valid, so the snapshot type of the source is the only thing left to
    // stop the load. One side is enough.
    W.Project.WriteSourceType(QStringLiteral("TSnapshotConnection"));
    Page.bRefreshClick();
    EXPECT_TRUE(Requests.isEmpty());
    EXPECT_EQ(Page.lLoad->text(), u"Snapshots do not contain data and cannot be used in a data compare");
}

TEST_F(DataSetupPage, AnswersForAnotherItemAreIgnored) {
    Open(false, 1);
    TDCSetupWorld Other;
    // The answer carries a foreign item number. It must neither mark the source as received nor
    // reach the project.
    Page.GetSchemaConnectComplete(Item.ID + 1, Other.Project.ReleaseSourceSchema(), csiSource, QString());
    EXPECT_FALSE(Page.FReceivedSrc);
    EXPECT_FALSE(W.Project.SourceDataSchema());
}

TEST(DataSetupPageRules, SelectionKeysKeepOwnerAndNameApart) {
    TDCTable A, B;
    A.SrcOwner = A.TgtOwner = QStringLiteral("ab");
    A.SrcTable = A.TgtTable = QStringLiteral("c");
    B.SrcOwner = B.TgtOwner = QStringLiteral("a");
    B.SrcTable = B.TgtTable = QStringLiteral("bc");
    // Joined without a separator, both would read "abc" ("ab" + "c" and "a" + "bc"), and a reload
    // could restore the selection of the wrong table.
    EXPECT_NE(SelectionKey(A), SelectionKey(B));
    B.TgtOwner = QStringLiteral("x");
    // The target owner is added after a slash because it differs, while the equal table names
    // appear once. Character 0x1F separates owner and table.
    EXPECT_EQ(SelectionKey(B), QStringLiteral("a/x") + QChar(0x1F) + QStringLiteral("bc"));
}

TEST(DataSetupPageRules, ColumnWidths) {
    // A quarter of the page width, rounded down, up to a limit of 150: 600 gives 150 and 599 gives
    // 149.
    EXPECT_EQ(PageColumnWidths(600, 75).C[4], 150);
    EXPECT_EQ(PageColumnWidths(599, 75).C[4], 149);
    EXPECT_EQ(PageColumnWidths(1000, 75).C[1], 180);
    const TPageWidths W = PageColumnWidths(1000, 75);
    // Column 2 gets half of what the fixed parts leave over: 1000 - 60 - 180 - 150 - 75 = 535, and
    // integer division makes that 267.
    EXPECT_EQ(W.C[2], (1000 - 60 - 180 - 150 - 75) / 2);
    EXPECT_EQ(KeyColumnWidths(600).C[0], 150);
    EXPECT_EQ(KeyColumnWidths(599).C[0], 149);
    EXPECT_EQ(ColColumnWidths(800).C[2], 66);
}

} // namespace
