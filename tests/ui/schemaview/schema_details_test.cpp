#include "core/project/message_ids.h"
#include "core/settings/filter_list.h"
#include "core/settings/system_settings.h"
#include "tests/support/sqlserver_model_builder.h"
#include "tests/ui/schemaview/details_rig.h"
#include "widgets/editor/zelvo_edit.h"

#include <QLabel>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
const QStringList KAllTabs = {"SQL",         "Columns",  "Indexes",  "Foreign Keys",
                              "Constraints", "Triggers", "FullText", "Data"};
} // namespace

TEST(SchemaDetails, TabsByKindAndSource) {
    TDetailsRig R;
    R.Form->SetObject(R.Orders);
    EXPECT_EQ(ShownTabs(*R.Form), KAllTabs);
    R.Form->SetObject(R.View);
    EXPECT_EQ(ShownTabs(*R.Form), QStringList({"SQL", "Data"}));
    EXPECT_EQ(R.Form->DataSQL->text(), "SELECT * FROM `sales`.`v`");
    R.Form->SetObject(R.Proc);
    EXPECT_EQ(ShownTabs(*R.Form), QStringList({"SQL"}));
    EXPECT_EQ(R.Form->SelectedTabID(), int(dtSQL));

    // A snapshot shows a view's text only.
    R.Item.SourceType = SettingsTypes::ctSnapshot;
    R.Form->SetObject(R.View);
    EXPECT_EQ(ShownTabs(*R.Form), QStringList({"SQL"}));
    R.Form->SetObject(R.Orders);
    EXPECT_FALSE(ShownTabs(*R.Form).contains("Data"));
}

TEST(SchemaDetails, SqlServerLevelsAndFileTables) {
    TDetailsRig R;
    for (TSQLServerVersion Level : {sv7, sv8, sv10}) {
        auto S = SqlModel::NewSchema(Level);
        S->FSchemaVersion = Level;
        TSQLTable* T = SqlModel::AddTable(*S, "dbo", "t");
        TfSchemaDetails F;
        F.CurPMItem = &R.Item;
        F.SetScriptMgr(S.get(), R.Options.get());
        F.SetObject(T);
        EXPECT_EQ(ShownTabs(F).contains("FullText"), Level == sv10) << int(Level);
    }
    auto S = SqlModel::NewSchema(sv10);
    auto* FT = new TSQLFileTable;
    S->Tables()->Add(FT);
    FT->WriteOwner("dbo");
    FT->WriteName("docs]x");
    TfSchemaDetails F;
    F.CurPMItem = &R.Item;
    F.SetScriptMgr(S.get(), R.Options.get());
    F.SetObject(FT);
    EXPECT_EQ(ShownTabs(F), QStringList({"SQL", "Data"}));
    // The closing bracket inside the name is doubled.
    EXPECT_EQ(F.DataSQL->text(), "SELECT * from [dbo].[docs]]x]");
}

TEST(SchemaDetails, SelectedTabKeptAcrossTablesAndGridModes) {
    TDetailsRig R;
    R.Form->SetObject(R.Orders);
    R.Form->SelectTab(dtIndexes);
    EXPECT_EQ(R.Form->CurrentDisplayMode(), gdmIndex);
    EXPECT_EQ(R.Form->PageList->currentWidget(), R.Form->pColumns);
    EXPECT_EQ(R.Form->GridModel->rowCount(), 1);
    R.Form->SetObject(R.Lines);
    EXPECT_EQ(R.Form->SelectedTabID(), int(dtIndexes));
    EXPECT_EQ(R.Form->GridModel->index(0, 3).data().toString(), "Primary Key");
    R.Form->SetObject(R.Proc);
    EXPECT_EQ(R.Form->SelectedTabID(), int(dtSQL));
    EXPECT_EQ(R.Form->PageList->currentWidget(), R.Form->pSQL);
    // A view after a grid tab shows its SQL.
    R.Form->SetObject(R.Orders);
    R.Form->SelectTab(dtColumns);
    R.Form->SetObject(R.View);
    EXPECT_EQ(R.Form->SelectedTabID(), int(dtSQL));
}

TEST(SchemaDetails, ShortTabOrderAndLayoutRoundTrip) {
    TDetailsRig R;
    R.Layout.DetailTabOrder = "10";
    R.Layout.SearchOptions = "TFTFT";
    R.Layout.ReplaceOptions = "FTFTF";
    R.Layout.FilterRows = 250;
    R.Layout.ActiveRowFilter = false;
    R.Layout.AppendClip = true;
    R.Form->SetObject(R.Orders);
    EXPECT_EQ(R.Form->TabIndexOfID(1), 0);
    EXPECT_EQ(R.Form->TabIndexOfID(0), 1);
    for (int ID = 2; ID < 8; ++ID)
        EXPECT_EQ(R.Form->TabIndexOfID(ID), ID);
    EXPECT_TRUE(R.Form->aCaseSensitive->isChecked());
    EXPECT_FALSE(R.Form->aWholeWords->isChecked());
    EXPECT_TRUE(R.Form->aKeepFilter->isChecked());
    EXPECT_EQ(R.Form->eRows->text(), "250");
    EXPECT_TRUE(R.Form->bApplyLimit->isChecked());
    EXPECT_EQ(R.Form->bApplyLimit->toolTip(), "Click to turn on the row limiter");
    EXPECT_EQ(R.Form->bApplyLimit->property("ImageIndex").toInt(), 20);
    EXPECT_TRUE(R.Form->aAppendClip->isChecked());

    R.Form->eRows->setText("abc");
    R.Form->SaveLayout();
    EXPECT_EQ(R.Layout.DetailTabOrder, "10234567");
    EXPECT_EQ(R.Layout.SearchOptions, "TFTFT");
    // The fifth letter (prompt) is always written as "T".
    EXPECT_EQ(R.Layout.ReplaceOptions, "FTFTT");
    EXPECT_EQ(R.Layout.FilterRows, 1000);
    EXPECT_FALSE(R.Layout.ActiveRowFilter);
}

TEST(SchemaDetails, TextCommandsActOnTheQueryEditorWithoutTabBar) {
    TDetailsRig R;
    R.Form->SetObject(R.Orders);
    EXPECT_EQ(R.Form->GetWhatSQL(), R.Form->SQLText);
    R.Form->SelectTab(dtColumns);
    EXPECT_EQ(R.Form->GetWhatSQL(), nullptr);
    R.Form->SelectTab(dtData);
    EXPECT_EQ(R.Form->GetWhatSQL(), R.Form->DataSQL);

    TfSchemaDetails Q;
    Q.resize(1000, 600);
    Q.SetQuery("SELECT 1", false);
    EXPECT_EQ(Q.GetWhatSQL(), Q.DataSQL);
    EXPECT_EQ(Q.DataSQL->text(), "SELECT 1");
    EXPECT_FALSE(Q.pResults->isVisible());
    // The search bar sits in the strip when the tab bar is hidden, with Replace for editable text.
    EXPECT_EQ(Q.pSmallPanel->parentWidget(), Q.pActions);
    EXPECT_FALSE(Q.bReplace->isHidden());
}

TEST(SchemaDetails, RefreshMessageOnlyForItsOwnItem) {
    TDetailsRig R;
    TMessageRec M;
    M.Msg = ZM_RunAgain;
    M.LParam = 99;
    R.Form->HandleMessage(M);
    EXPECT_FALSE(R.Form->DoingRefresh);
    M.LParam = R.Item.ID;
    R.Form->HandleMessage(M);
    EXPECT_TRUE(R.Form->DoingRefresh);
    R.Form->SetObject(R.Orders);
    EXPECT_EQ(R.Form->Details, nullptr);
}

TEST(SchemaDetails, UnknownSchemaClassIsAnInternalError) {
    TBaseSchema Plain;
    TfSchemaDetails F;
    try {
        F.SetScriptMgr(&Plain, nullptr);
        FAIL() << "no error";
    } catch (const EZelvoError& E) {
        EXPECT_EQ(QString::fromUtf8(E.what()), "Internal Error: Unknown schema class");
    }
    EXPECT_FALSE(F.ScriptManager);
}

TEST(SchemaDetails, TabCharactersStayInBothEditorsOnlyWithTheSetting) {
    auto Schema = MySqlModel::NewSchema("s");
    for (const bool Keep : {false, true}) {
        TSystemSettings Settings;
        Settings.WriteSQLDisplayTabs(Keep);
        TfSchemaDetails F;
        F.Settings = &Settings;
        F.SetScriptMgr(Schema.get(), nullptr);
        EXPECT_EQ(F.SQLText->indentationsUseTabs(), Keep);
        EXPECT_EQ(F.DataSQL->indentationsUseTabs(), Keep);
        EXPECT_TRUE(F.DataSQL->autoIndent());
    }
}

TEST(SchemaDetails, SearchBarBelow860PixelsGoesIntoTheStrip) {
    TDetailsRig R;
    R.Form->SetObject(R.Orders);
    EXPECT_EQ(R.Form->pSmallPanel->parentWidget(), R.Form->pTop);
    EXPECT_TRUE(R.Form->pActions->isHidden());
    R.Form->resize(800, 700);
    QApplication::processEvents();
    EXPECT_EQ(R.Form->pSmallPanel->parentWidget(), R.Form->pActions);
    EXPECT_FALSE(R.Form->pActions->isHidden());
    // Read-only text: no Replace, no Paste.
    EXPECT_TRUE(R.Form->bReplace->isHidden());
    EXPECT_FALSE(R.Form->aPaste->isEnabled());
}

TEST(SchemaDetails, FilterAndSearchHighlights) {
    TDetailsRig R;
    TFilterList Filter;
    TFilterItem* F = Filter.Add();
    F->FilterObject = fioData;
    F->FilterOperator = foContains;
    F->Value = "orders";
    TFilterItem* Other = Filter.Add();
    Other->FilterObject = fioObjectName;
    Other->Value = "x";
    R.Form->SchemaFilter = &Filter;
    R.Form->SetObject(R.Orders);
    EXPECT_TRUE(R.Form->SearchHighlightActive);
    EXPECT_EQ(R.Form->SQLText->SearchTermCount(), 1);
    R.Form->SetSearchHighlight("id", false, true);
    EXPECT_EQ(R.Form->SQLText->SearchTermCount(), 2);
    // A mouse press keeps them while "Keep Filter Highlighting" is checked; a key clears them.
    R.Form->aKeepFilter->setChecked(true);
    QTest::mouseClick(R.Form->SQLText->viewport(), Qt::LeftButton);
    EXPECT_EQ(R.Form->SQLText->SearchTermCount(), 2);
    QTest::keyClick(R.Form->SQLText, Qt::Key_Right);
    EXPECT_EQ(R.Form->SQLText->SearchTermCount(), 0);
    EXPECT_FALSE(R.Form->SearchHighlightActive);
    R.Form->SetFilterHighlight();
    R.Form->aKeepFilter->setChecked(false);
    QTest::mouseClick(R.Form->SQLText->viewport(), Qt::LeftButton);
    EXPECT_EQ(R.Form->SQLText->SearchTermCount(), 0);
}
