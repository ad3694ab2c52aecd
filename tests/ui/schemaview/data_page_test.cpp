#include "core/settings/system_settings.h"
#include "tests/support/sqlserver_model_builder.h"
#include "tests/ui/schemaview/details_rig.h"
#include "ui/schemaview/zoom_detail.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>

TEST(DataPage, TheDataTabStartsTheTimerAndARunWithinFiveMinutesIsReused) {
    TDetailsRig R;
    R.Form->SetObject(R.Orders);
    R.Form->SelectTab(dtData);
    EXPECT_TRUE(R.Form->FocusTimer->isActive());
    EXPECT_EQ(R.Form->FocusTimer->interval(), 300);
    R.Form->RefreshData(false);
    ASSERT_EQ(R.Requests.size(), 1u);
    EXPECT_EQ(R.Requests[0].Query, R.Form->DataSQL->text());
    EXPECT_EQ(R.Form->ActiveLoads, 1);
    TDataRows* Rows = R.LastRows();
    TDetailsRig::Header(Rows, {"id", "note"});
    TDetailsRig::Row(Rows, {"1", "a"});
    TDetailsRig::Row(Rows, {"2", "b"});
    TDetailsRig::Deliver(Rows, dsDone);
    EXPECT_EQ(R.Form->ActiveLoads, 0);
    EXPECT_EQ(R.Form->DataModel->rowCount(), 2);
    EXPECT_EQ(R.Form->LastStatus, "Finished loading sales.orders");

    R.ShowData(R.Lines);
    EXPECT_EQ(R.Requests.size(), 2u);
    TDetailsRig::Deliver(R.LastRows(), dsDone);
    R.Now = R.Now.addSecs(4 * 60);
    R.ShowData(R.Orders);
    EXPECT_EQ(R.Requests.size(), 2u);
    EXPECT_EQ(R.Form->DataModel->rowCount(), 2);
    EXPECT_EQ(R.Form->DataModel->index(1, 1).data().toString(), "b");

    // Six whole minutes after the run: the rows stay, the status says they are old.
    R.Now = R.Now.addSecs(2 * 60);
    R.ShowData(R.Orders);
    EXPECT_EQ(R.Requests.size(), 2u);
    EXPECT_EQ(R.Form->LastStatus, "sales.orders data is more than 5 minutes old - use Refersh to update");
    EXPECT_EQ(R.Form->DataModel->rowCount(), 2);
    // Refresh runs it again.
    R.Form->RefreshData(true);
    EXPECT_EQ(R.Requests.size(), 3u);
}

TEST(DataPage, ElevenCachedRunsArePrunedToTenBeforeTheNextIsAdded) {
    TDetailsRig R;
    std::vector<TMySQLTable*> Tables;
    for (int I = 0; I < 12; ++I) {
        Tables.push_back(MySqlModel::AddTable(*R.Schema, QStringLiteral("t%1").arg(I)));
        MySqlModel::AddColumn(Tables.back(), "id", "int");
    }
    for (int I = 0; I < 11; ++I) {
        R.ShowData(Tables[size_t(I)]);
        TDetailsRig::Deliver(R.LastRows(), dsDone);
        R.Now = R.Now.addSecs(1);
    }
    ASSERT_EQ(R.Form->DataList.size(), 11u);
    R.ShowData(Tables[11]);
    EXPECT_EQ(R.Form->DataList.size(), 11u);
    EXPECT_EQ(R.Form->IndexOfDataRows(Tables[0]), -1);
    EXPECT_GE(R.Form->IndexOfDataRows(Tables[1]), 0);
    EXPECT_GE(R.Form->IndexOfDataRows(Tables[11]), 0);
}

TEST(DataPage, RowLimitFromTheLimiterAndTheRowsBox) {
    TDetailsRig R;
    R.ShowData(R.Orders);
    EXPECT_EQ(R.Requests.back().MaxRecords, 1000);
    TDetailsRig::Deliver(R.LastRows(), dsDone);
    R.Form->eRows->setText("abc");
    R.Form->RefreshData(true);
    EXPECT_EQ(R.Requests.back().MaxRecords, -1);
    EXPECT_EQ(R.Form->bApplyLimit->property("ImageIndex").toInt(), 26);
    EXPECT_EQ(R.Form->bApplyLimit->toolTip(), "Click to turn off the row limiter");
    // The limiter down: no limit.
    R.Form->eRows->setText("5");
    TDetailsRig::Deliver(R.LastRows(), dsDone);
    R.Form->bApplyLimit->click();
    EXPECT_EQ(R.Requests.back().MaxRecords, -1);
    EXPECT_EQ(R.Form->bApplyLimit->property("ImageIndex").toInt(), 20);
    EXPECT_EQ(R.Form->bApplyLimit->toolTip(), "Click to turn on the row limiter");
    // Ignored while a run loads.
    const size_t Sent = R.Requests.size();
    R.Form->bApplyLimit->click();
    EXPECT_TRUE(R.Form->bApplyLimit->isChecked());
    EXPECT_EQ(R.Requests.size(), Sent);
}

TEST(DataPage, TheWorkersExtraRowPastTheLimitIsDropped) {
    TDetailsRig R;
    R.Layout.FilterRows = 3;
    R.ShowData(R.Orders);
    TDataRows* Rows = R.LastRows();
    TDetailsRig::Header(Rows, {"id"});
    for (int I = 0; I < 4; ++I)
        TDetailsRig::Row(Rows, {QString::number(I)});
    TDetailsRig::Deliver(Rows, dsDone);
    EXPECT_EQ(Rows->RowCount(), 3);
}

TEST(DataPage, AnExecuteMessageThenASelectShowsBoth) {
    TDetailsRig R;
    R.Form->SetQuery("UPDATE t SET a = 1;\nSELECT * FROM t", false);
    R.Form->RunQuery();
    ASSERT_EQ(R.Requests.size(), 1u);
    TDataRows* Rows = R.LastRows();
    TRowData Msg;
    Msg.ColData = {{"1 row(s) affected"}, {"0"}};
    TDetailsRig::Deliver(Rows, dsExecute, &Msg, QString(), 1);
    EXPECT_EQ(R.Form->ActiveLoads, 0);
    EXPECT_EQ(R.Form->LastStatus, "Query execution complete");
    EXPECT_TRUE(R.Form->mMsg->isVisible());
    EXPECT_TRUE(R.Form->mMsg->toPlainText().contains("1 row(s) affected"));
    EXPECT_FALSE(R.Form->vtData->isVisible());
    TDetailsRig::Header(Rows, {"a"});
    TDetailsRig::Row(Rows, {"1"});
    TDetailsRig::Deliver(Rows, dsDone);
    EXPECT_TRUE(R.Form->vtData->isVisible());
    EXPECT_TRUE(R.Form->mMsg->isVisible());
    EXPECT_EQ(R.Form->mMsg->height(), 70);
    EXPECT_EQ(R.Form->DataModel->rowCount(), 1);
}

// A column the provider read as NULL is a warning of the query: noted, while the rows show; a plain print is not.
TEST(DataPage, AQuerysWarningIsNotedBesideItsRows) {
    TDetailsRig R;
    R.ShowData(R.Orders);
    TDataRows* Rows = R.LastRows();
    TDetailsRig::Header(Rows, {"id", "doc"});
    TDetailsRig::Row(Rows, {"1", "(null)"});
    TRowData Warning, Print;
    Warning.ColData = {{"The column doc of type SYS.XMLTYPE has no text form here and is left out (read as NULL)"},
                       {"2"}};
    Print.ColData = {{"printed"}, {"0"}};
    TDetailsRig::Deliver(Rows, dsPrint, &Warning);
    TDetailsRig::Deliver(Rows, dsPrint, &Print);
    TDetailsRig::Deliver(Rows, dsDone);
    EXPECT_EQ(R.Notes, QStringList{Warning.ColData[0].Text});
    EXPECT_EQ(R.Form->DataModel->rowCount(), 1);
}

TEST(DataPage, TheGridCountsRowsAtTheHundredthAndAtTheEnd) {
    TDetailsRig R;
    R.ShowData(R.Orders);
    TDataRows* Rows = R.LastRows();
    TDetailsRig::Header(Rows, {"id"});
    int Changes = 0;
    QObject::connect(R.Form->DataModel, &QAbstractItemModel::rowsInserted, [&] { ++Changes; });
    for (int I = 0; I < 99; ++I)
        TDetailsRig::Row(Rows, {QString::number(I)});
    EXPECT_EQ(R.Form->DataModel->rowCount(), 0);
    TDetailsRig::Row(Rows, {"99"});
    EXPECT_EQ(R.Form->DataModel->rowCount(), 100);
    for (int I = 100; I < 150; ++I)
        TDetailsRig::Row(Rows, {QString::number(I)});
    EXPECT_EQ(R.Form->DataModel->rowCount(), 100);
    TDetailsRig::Deliver(Rows, dsDone);
    EXPECT_EQ(R.Form->DataModel->rowCount(), 150);
    EXPECT_EQ(Changes, 1);
}

TEST(DataPage, LongValuesInCellHintZoomAndCopies) {
    TDetailsRig R;
    R.ShowData(R.Orders);
    TDataRows* Rows = R.LastRows();
    const QString Long = QString(600, u'x');
    TDetailsRig::Header(Rows, {"id", "empty", "note"});
    TDetailsRig::Row(Rows, {"a", "", "c"});
    TDetailsRig::Row(Rows, {"1", "", Long});
    TDetailsRig::Deliver(Rows, dsDone);
    TDataGridModel* M = R.Form->DataModel;
    EXPECT_EQ(M->index(1, 2).data().toString().size(), 512);
    const QString Hint = M->index(1, 2).data(Qt::ToolTipRole).toString();
    EXPECT_EQ(Hint, QString(100, u'x') + "...");
    // The header's face is the shared gradient, white at the top and light blue at the bottom.
    QHeaderView* H = R.Form->vtData->horizontalHeader();
    const QImage Face = H->grab().toImage();
    const QColor Top = Face.pixelColor(H->sectionPosition(1) + 2, 1);
    EXPECT_GE(std::min({Top.red(), Top.green(), Top.blue()}), 250);
    const QColor Bottom = Face.pixelColor(H->sectionPosition(1) + 2, Face.height() - 2);
    EXPECT_GT(Bottom.blue(), Bottom.red() + 20);

    QGuiApplication::clipboard()->setText("old");
    R.Form->vtData->setCurrentIndex(M->index(1, 2));
    R.Form->CopyCell();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), Long);
    // A second copy of the same object appends after a space.
    R.Form->vtData->setCurrentIndex(M->index(0, 0));
    R.Form->CopyCell();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), Long + " a");

    R.Form->vtData->clearSelection();
    R.Form->vtData->selectRow(0);
    R.Form->CopySelectedRows();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "a,c");
    R.Form->aIncHead->setChecked(true);
    R.Form->CopySelectedRows();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "id,empty,note\r\na,c");

    TSystemSettings Settings;
    Settings.WriteTabStops(3);
    R.Form->Settings = &Settings;
    R.Form->vtData->setCurrentIndex(M->index(1, 2));
    R.Form->ZoomCell();
    ASSERT_TRUE(R.Form->FZoom);
    EXPECT_TRUE(R.Form->FZoom->DataSQL->text().contains(Long));
    EXPECT_EQ(R.Form->FZoom->DataSQL->tabWidth(), 3);
    R.Form->DlgSubsResult(nullptr, QString(), 0);
    EXPECT_FALSE(R.Form->FZoom);
}

TEST(DataPage, CancelAnswersPleaseStopAndErrorsShowTheServerText) {
    TDetailsRig R;
    R.ShowData(R.Orders);
    TDataRows* Rows = R.LastRows();
    TDetailsRig::Header(Rows, {"id"});
    R.Form->CancelLoadClick();
    EXPECT_EQ(TDetailsRig::Row(Rows, {"1"}), dsPleaseStop);
    EXPECT_EQ(Rows->RowCount(), 0);

    // The stopped run still loads until the worker ends it; Refresh keeps it meanwhile.
    R.Form->RefreshData(true);
    EXPECT_EQ(R.LastRows(), Rows);
    TDetailsRig::Deliver(Rows, dsStopped);
    EXPECT_EQ(R.Form->LastStatus, "Stopped data load");
    EXPECT_EQ(R.Form->ActiveLoads, 0);
    R.Form->RefreshData(true);
    ASSERT_EQ(R.Requests.size(), 2u);
    TDataRows* Second = R.LastRows();
    TRowData Err;
    Err.ColData = {{"Table 'sales.orders' doesn't exist"}, {"1"}};
    EXPECT_EQ(TDetailsRig::Deliver(Second, dsError, &Err), dsPleaseStop);
    EXPECT_TRUE(Second->HasError());
    EXPECT_TRUE(R.Form->AnyFailedDataRows());
    EXPECT_TRUE(R.Form->mMsg->toPlainText().contains("doesn't exist"));
}

TEST(DataPage, NoPasswordSendsNothingAndCountsTheLoadDown) {
    TDetailsRig R;
    R.Item.SourcePassword.clear();
    R.ShowData(R.Orders);
    EXPECT_TRUE(R.Requests.empty());
    EXPECT_TRUE(R.Notes.contains("There is no password for this connection"));
    EXPECT_EQ(R.Form->ActiveLoads, 0);
    EXPECT_TRUE(R.Form->PB->isHidden());
    EXPECT_FALSE(R.Form->AnyActiveDataRows());
    // With the password given, the next visit runs the query.
    R.Item.SourcePassword = "pw";
    R.ShowData(R.Orders);
    EXPECT_EQ(R.Requests.size(), 1u);
    TDetailsRig::Deliver(R.LastRows(), dsDone);
    // A command the control unit refuses is counted down alike.
    R.Accept = false;
    R.Form->RefreshData(true);
    EXPECT_EQ(R.Form->ActiveLoads, 0);
    EXPECT_FALSE(R.Form->AnyActiveDataRows());
}

TEST(DataPage, AFreedRunReceivesNothing) {
    TDetailsRig R;
    R.ShowData(R.Orders);
    std::shared_ptr<const bool> Alive = R.LastRows()->AliveFlag();
    EXPECT_TRUE(*Alive);
    R.Form.reset();
    EXPECT_FALSE(*Alive);
}

TEST(DataPage, ViewNamesAreQuotedSoTheyRunNothingElse) {
    TDetailsRig R;
    R.View->WriteName("v; DROP TABLE u`");
    R.ShowData(R.View);
    ASSERT_EQ(R.Requests.size(), 1u);
    EXPECT_EQ(R.Requests[0].Query, "SELECT * FROM `sales`.`v; DROP TABLE u```");
}

TEST(DataPage, StepsSplitAtGoLinesOnly) {
    TDetailsRig R;
    auto S = SqlModel::NewSchema(sv10);
    TfSchemaDetails F;
    F.CurPMItem = &R.Item;
    F.SetScriptMgr(S.get(), R.Options.get());
    F.SetQuery("SELECT 'CATEGORY' AS c\nGO\nSELECT 2\nGO\n", false);
    TStepData Step;
    int Steps = 0;
    Step.OnStep = [&](void*, bool, int) { ++Steps; };
    F.StepQuery(&Step, false);
    ASSERT_EQ(R.Requests.size(), 1u);
    EXPECT_EQ(R.Requests[0].Query.trimmed(), "SELECT 'CATEGORY' AS c");
    EXPECT_EQ(R.Requests[0].MaxRecords, 10);
    EXPECT_FALSE(Step.AtEOQ);
    F.StepQuery(&Step, false);
    ASSERT_EQ(R.Requests.size(), 2u);
    EXPECT_EQ(R.Requests[1].Query.trimmed(), "SELECT 2");
    EXPECT_TRUE(Step.AtEOQ);
    EXPECT_EQ(Steps, 2);
}

TEST(DataPage, ExecQueryRunsTheWholeTextOnTheChosenSideWithPrints) {
    TDetailsRig R;
    auto P = std::make_unique<TSchemaCompareProject>();
    P->WriteSourceType("TMySQLConnection");
    P->WriteTargetType("TMySQLConnection");
    TBaseConnection* Target = P->ReadTargetConnection();
    TBaseConnection* Source = P->ReadSourceConnection();
    R.Item.RunProject = std::move(P);
    R.Form->SetQuery("SELECT 1;\nSELECT 2", false);
    R.Form->ExecQuery(true);
    ASSERT_EQ(R.Requests.size(), 1u);
    EXPECT_EQ(R.Requests[0].Connection, Target);
    EXPECT_EQ(R.Requests[0].Query, "SELECT 1;\nSELECT 2");
    EXPECT_EQ(R.Requests[0].MaxRecords, 10);
    TRowData Print;
    Print.ColData = {{"printed"}};
    TDetailsRig::Deliver(R.LastRows(), dsPrint, &Print);
    EXPECT_TRUE(R.Form->mMsg->toPlainText().contains("printed"));
    TDetailsRig::Deliver(R.LastRows(), dsDone);
    R.Form->ExecQuery(false);
    EXPECT_EQ(R.Requests.back().Connection, Source);

    R.Item.RunProject.reset();
    R.Form->ExecQuery(false);
    EXPECT_EQ(R.Requests.size(), 2u);
    EXPECT_TRUE(R.Form->mMsg->toPlainText().contains("No Project defined"));
}
