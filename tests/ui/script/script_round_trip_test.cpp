/*
 * Drives the compare and script tabs against real MariaDB databases, from a saved project to the
 * changed server. SaveRoad writes the project file, Compare runs it through the tab manager, and
 * the script tab is then opened from the compare tab or by command. The project list item is the
 * state they share: it carries the passwords, the run and the flags for running, scripting and
 * updated. Runs go on in the background, so the tests pump the event loop until a flag or a row
 * shows the end. Most tests then ask the databases themselves what the script did.
 */
#include "core/model/base_object.h"
#include "core/model/compare_results.h"
#include "core/project/base_project.h"
#include "core/project/data_compare_project.h"
#include "core/project/message_ids.h"
#include "core/settings/base_connection.h"
#include "core/settings/file_schema.h"
#include "mysql/mysql_library.h"
#include "shell/remember_dialog.h"
#include "startup/startup.h"
#include "tests/mysql/mysql_test_db.h"
#include "tests/shell/shell_test_support.h"
#include "tests/shell/tab_test_support.h"
#include "ui/compare/alerts_form.h"
#include "ui/compare/schema_compare_form.h"
#include "ui/compare/ui_compare_registration.h"
#include "ui/script/result_rows.h"
#include "ui/script/script_tab.h"
#include "ui/script/std_data_display.h"
#include "ui/script/ui_script_registration.h"
#include "widgets/editor/zelvo_edit.h"
#include "widgets/grad_button.h"
#include "widgets/msg_dialog.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The road through the tab manager: compare two databases, script the differences, run the script on the target
// through the control unit, and compare again.
class ScriptRoundTrip : public testing::Test {
protected:
    // Registration is needed once for the whole suite; the two form libraries are registered in
    // SetUp, once per test, after the settings are filled.
    static void SetUpTestSuite() {
        RegisterAllLibraries();
        RegisterMySQLLibrary();
    }
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        H.Settings.WriteProjectFolder(Dir.path() + "/");
        // Marks the first schema compare as already done, so that each test starts from the same
        // settings.
        H.Settings.DoneFirstSchema = true;
        RegisterUICompareLibrary();
        RegisterUIScriptLibrary();
        Item = H.AddItem("Road");
        // This file does not exist yet: SaveRoad writes it, and its folder and project name have
        // to lead to this same path.
        Item->ProjectFilename = Dir.filePath("Road.wkf");
        Item->SourceType = Item->TargetType = SettingsTypes::ctMySQL;
        // The item is set up as a known, saved project, although its file follows later in the
        // test.
        Item->IsNew = false;
        Item->WriteSaved(true);
        H.Host.resize(1200, 760);
    }
    // Lets work that is still queued run while the harness and the folder exist, because the
    // members are destroyed after TearDown.
    void TearDown() override { PumpFor(20); }

    // TargetPort: a port other than the server's, for a target that cannot be reached.
    void SaveRoad(const TMySQLTestDb& Src, const TMySQLTestDb& Tgt, int TargetPort = 0) {
        // P lives for this call alone: the run takes its data from the saved file, so a change
        // made after SaveProject would not reach it.
        TSchemaCompareProject P;
        P.WriteFilePath(Dir.path());
        P.WriteProjectName("Road");
        // The type names come before the connections are read, because they decide the class of
        // each connection; the casts to TMySQLConnection below rest on them.
        P.WriteSourceType("TMySQLConnection");
        P.WriteTargetType("TMySQLConnection");
        P.CreateOptions();
        Src.Fill(*static_cast<TMySQLConnection*>(P.ReadSourceConnection()));
        Tgt.Fill(*static_cast<TMySQLConnection*>(P.ReadTargetConnection()));
        // The port is changed after Fill, which would otherwise put the server's own port back.
        // Zero leaves it as it is.
        if (TargetPort) static_cast<TMySQLConnection*>(P.ReadTargetConnection())->Port = TargetPort;
        ASSERT_TRUE(P.SaveProject()) << P.ProcessError.toStdString();
    }
    // Returns null when the item has no tab of this kind or its form is of another class, so
    // callers assert the result before they use it.
    template <class T> T* Shown(TTabType Kind) {
        TTabItem* Tab = H.Mgr->GetTab(H.Mgr->FindTab(Item, Kind));
        auto* F = Tab ? qobject_cast<T*>(Tab->Form) : nullptr;
        if (!F) return nullptr;
        // The form has to be the visible page of the host, or focus, key presses and visibility
        // checks would not act on it as they do in the program.
        H.Host.addWidget(F);
        H.Host.setCurrentWidget(F);
        H.Host.show();
        return F;
    }
    // The form comes back for a failed run too, since the tab exists from the start of the
    // command; null means that no tab was found. Whether the compare worked is read from
    // Item->AlertMsg.
    TfSchemaCompare* Compare(const TMariaDbTestServer& Server) {
        // The passwords are set before the command because it starts the run at once. They are set
        // again on each call, so a test that spoils one does so after Compare.
        Item->SourcePassword = Item->TargetPassword = Server.Password;
        H.Mgr->Command(ttSchemaCompare, Item);
        TfSchemaCompare* F = Shown<TfSchemaCompare>(ttSchemaCompare);
        if (F) PumpUntil([&] { return !Item->Running; }, 60000);
        return F;
    }
    bool HasDifference() const {
        auto* P = dynamic_cast<TSchemaCompareProject*>(Item->RunProject.get());
        // No run, or a run without results, counts as a difference. A final check that nothing
        // differs therefore cannot pass just because the compare produced nothing.
        return !P || !P->CompareResults() || P->CompareResults()->HasDifference();
    }
    // Execute with the confirmation answered OK; the dialog's title is handed back.
    QString Execute(TfSvrSync* S) {
        QString Title;
        // The answer is queued before the click, because the click itself leads into the
        // confirmation and the timer has to fire while that is open. The lambda holds Title by
        // reference, so it must have run before Execute returns.
        QTimer::singleShot(0, [&] {
            PumpUntil([&] { return S->ConfirmDlg && S->ConfirmDlg->isVisible(); }, 5000);
            // If the dialog did not come up within the wait, Title stays empty and the caller's
            // comparison of the title fails.
            if (!S->ConfirmDlg) return;
            Title = S->ConfirmDlg->lTitle->text();
            // The box draws its own panel over the dimmed tab: beside the title is the box's colour, not the script.
            PumpFor(20);
            const QImage Shot = S->grab().toImage();
            // The point lies 2 pixels inside the title's right edge and 2 below its top, mapped to
            // the tab's coordinates because the picture is of the tab and not of the dialog.
            const QPoint Beside = S->ConfirmDlg->lTitle->mapTo(S, QPoint(S->ConfirmDlg->lTitle->width() - 2, 2));
            OwnPanel = Shot.pixelColor(Beside) == S->ConfirmDlg->palette().color(QPalette::Window);
            Shot.save(QDir::currentPath() + "/script_confirm.png");
            QTest::mouseClick(S->ConfirmDlg->bOK, Qt::LeftButton);
        });
        QTest::mouseClick(S->bSync, Qt::LeftButton);
        return Title;
    }
    void CloseTab(TTabType Kind) {
        // A tab's ID and its place in the bar are different numbers: FindTab gives the ID,
        // IndexOfID the place. An item without such a tab gives a negative place and nothing is
        // closed.
        const int I = H.Mgr->IndexOfID(H.Mgr->FindTab(Item, Kind));
        // The tab is asked first and closed when it agrees, so a form that refuses to close stays
        // open here as well.
        if (I >= 0 && H.Mgr->RequestCloseTab(I)) H.Mgr->InternalCloseTab(I);
        PumpFor(20);
    }

    QTemporaryDir Dir;
    TTabHarness H;
    TProjectListItem* Item = nullptr;
    // Set by Execute, which already returns the title: true when the pixel beside the title had
    // the dialog's window colour.
    bool OwnPanel = false;
};

} // namespace

// A target that refuses the connection: the run's tab stays where the automatic switch put it, no longer marked
// running, and shows the server's text that the project list shows.
TEST_F(ScriptRoundTrip, AFailedRunShowsTheServersTextInItsTab) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb Src(server), Tgt(server);
    // The source stays reachable and the target gets port 1, so the failure belongs to the target
    // and the alert has to say so.
    SaveRoad(Src, Tgt, 1);
    H.Settings.WriteAutoJumpToRun(true);
    H.Host.show();
    TfSchemaCompare* F = Compare(server);
    ASSERT_TRUE(F);
    EXPECT_TRUE(Item->AlertMsg.startsWith("In Target: Can't connect to server on '127.0.0.1'"))
        << Item->AlertMsg.toStdString();
    const int Index = H.Mgr->IndexOfID(H.Mgr->FindTab(Item, ttSchemaCompare));
    ASSERT_GE(Index, 0);
    EXPECT_EQ(H.Bar.currentIndex(), Index);
    EXPECT_TRUE(H.Bar.isTabEnabled(Index));
    EXPECT_EQ(TTabManager::TagOf(&H.Bar, Index), 0);
    const auto* Page = F->findChild<QLabel*>("RunFailure");
    ASSERT_TRUE(Page);
    EXPECT_TRUE(Page->isVisible());
    // A widget's geometry is given in its parent's coordinates, so being equal to the form's rect
    // means that the failure text covers the whole tab.
    EXPECT_EQ(Page->geometry(), F->rect());
    // The label holds HTML, so the alert is escaped in the same way before it is looked for.
    EXPECT_TRUE(Page->text().contains(Item->AlertMsg.toHtmlEscaped())) << Page->text().toStdString();
    PumpFor(20);
    F->grab().save(QDir::currentPath() + "/failed_run_tab.png");
}

TEST_F(ScriptRoundTrip, ScriptRunsOnTheTargetAndTheReCompareIsClean) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb Src(server), Tgt(server);
    ASSERT_EQ(Src.RunFixture("roundtrip_src.sql"), QString());
    ASSERT_EQ(Tgt.RunFixture("roundtrip_tgt.sql"), QString());
    SaveRoad(Src, Tgt);
    TfSchemaCompare* F = Compare(server);
    ASSERT_TRUE(F) << Item->AlertMsg.toStdString();
    // Compare hands back a form even when the run fails, so the message is checked before any
    // result is trusted.
    ASSERT_EQ(Item->AlertMsg, "Schema Compare Complete");
    ASSERT_TRUE(HasDifference());

    // F9 on the compare tab opens the script tab with the engine's script.
    F->setFocus();
    QTest::keyClick(F, Qt::Key_F9);
    TfSvrSync* S = Shown<TfSvrSync>(ttScript);
    ASSERT_TRUE(S);
    const QString Script = S->ScriptText();
    EXPECT_TRUE(Script.contains("only_src")) << Script.toStdString();
    EXPECT_TRUE(S->lServer->text().contains("Using ") && S->lServer->text().endsWith(" : SOURCE"))
        << S->lServer->text().toStdString();
    EXPECT_TRUE(S->lDatabase->text().contains(" :  TARGET")) << S->lDatabase->text().toStdString();
    auto* P = dynamic_cast<TSchemaCompareProject*>(Item->RunProject.get());
    ASSERT_TRUE(P);
    // The label is HTML, hence the escaped name. With no switch active the database named is the
    // target's, the one the script will change.
    EXPECT_TRUE(S->lDatabase->text().contains(P->ReadTargetConnection()->DisplayName().toHtmlEscaped()));
    EXPECT_TRUE(S->bSync->isEnabled());
    // A script not run is work the tab holds, until it runs.
    const TTabItem* ScriptTab = H.Mgr->GetTab(H.Mgr->FindTab(Item, ttScript));
    ASSERT_TRUE(ScriptTab && ScriptTab->HoldsWork);
    EXPECT_TRUE(ScriptTab->HoldsWork());

    int Finished = 0;
    // The tab's own handler is wrapped, not replaced: Old is copied while the lambda is built,
    // before the assignment overwrites it, and is called so that the tab still does its work at
    // the end of a run.
    S->Rows->OnFinished = [&, Old = S->Rows->OnFinished] {
        ++Finished;
        Old();
    };
    EXPECT_EQ(Execute(S), "Execute Change Script on Target");
    EXPECT_TRUE(OwnPanel);
    // Waiting for the counter instead of Running means that the tab's handler has been entered,
    // and it runs to its end within the same call before the wait can look again.
    ASSERT_TRUE(PumpUntil([&] { return Finished > 0; }, 60000));
    ASSERT_FALSE(S->Rows->Rows().isEmpty());
    EXPECT_EQ(S->Rows->Rows().last().Text, "*** Script completed ***");
    EXPECT_EQ(S->lErrors->text(), "0 Errors");
    // Three marks of a finished run: the item is no longer scripting, it counts as updated so its
    // compare is out of date, and the tab holds no unsaved work.
    EXPECT_FALSE(Item->Scripting);
    EXPECT_TRUE(Item->Updated);
    EXPECT_FALSE(ScriptTab->HoldsWork());
    PumpFor(50);
    S->grab().save(QDir::currentPath() + "/script_tab_run.png");

    // A script runs once per tab: a second click and F9 run nothing.
    EXPECT_FALSE(S->bSync->isEnabled());
    const qsizetype RowsAfter = S->Rows->Rows().size();
    QTest::mouseClick(S->bSync, Qt::LeftButton);
    QTest::keyClick(S, Qt::Key_F9);
    // Run is called directly as well, since the disabled button alone would not show that the
    // method itself refuses a second run.
    S->Run();
    // A run started by mistake would need the event loop to deliver its rows, so it gets 200 ms
    // before the count is compared.
    PumpFor(200);
    EXPECT_EQ(S->Rows->Rows().size(), RowsAfter);
    EXPECT_EQ(Finished, 1);

    // Auto Refresh down and the script tab closed: the compare tab refreshes itself and nothing differs.
    QTest::mouseClick(S->bAutoRefresh, Qt::LeftButton);
    EXPECT_TRUE(Item->AutoRefresh);
    CloseTab(ttScript);
    // All three are needed: Updated falls when the new compare replaces the old state, Running
    // covers the run, and FPending a refresh that is asked for but not yet finished.
    ASSERT_TRUE(PumpUntil([&] { return !Item->Updated && !Item->Running && !F->FPending; }, 60000));
    // The same form pointer shows that the tab was refreshed in place and not closed and opened
    // again.
    EXPECT_EQ(H.Mgr->GetTab(H.Mgr->FindTab(Item, ttSchemaCompare))->Form, F);
    EXPECT_EQ(Item->AlertMsg, "Schema Compare Complete");
    EXPECT_FALSE(HasDifference());
    EXPECT_TRUE(F->aScript->isEnabled());
}

// The script saved for a MySQL target is what the server's own client runs: UTF-8 without a mark, LF line ends.
TEST_F(ScriptRoundTrip, SavedScriptRunsWithTheMariaDBClient) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb Src(server), Tgt(server);
    ASSERT_EQ(Src.RunFixture("roundtrip_src.sql"), QString());
    ASSERT_EQ(Tgt.RunFixture("roundtrip_tgt.sql"), QString());
    SaveRoad(Src, Tgt);
    TfSchemaCompare* F = Compare(server);
    ASSERT_TRUE(F) << Item->AlertMsg.toStdString();
    ASSERT_TRUE(HasDifference());
    F->setFocus();
    QTest::keyClick(F, Qt::Key_F9);
    TfSvrSync* S = Shown<TfSvrSync>(ttScript);
    ASSERT_TRUE(S);
    const QString File = Dir.filePath("road_sync.sql");
    ASSERT_TRUE(S->SQLDetail->SaveScript(File));
    QFile Saved(File);
    ASSERT_TRUE(Saved.open(QIODevice::ReadOnly));
    const QByteArray Bytes = Saved.readAll();
    // The two byte sequences are the marks of UTF-8 and of little-endian UTF-16.
    EXPECT_FALSE(Bytes.startsWith("\xEF\xBB\xBF") || Bytes.startsWith("\xFF\xFE"));
    // UTF-16 without a mark would still be found here, because each ASCII letter would bring a
    // zero byte with it.
    EXPECT_FALSE(Bytes.contains('\0'));
    EXPECT_FALSE(Bytes.contains("\r\n"));
    // The editor's text may hold CRLF, so a copy is brought to LF first; beyond the line ends, the
    // file has to match the text exactly.
    EXPECT_EQ(QString::fromUtf8(Bytes), QString(S->ScriptText()).replace("\r\n", "\n"));

    QProcess Client;
    QStringList Args{"--batch", "--host=" + server.Host, "--port=" + QString::number(server.Port),
                     "--user=" + server.User, "--password=" + server.Password};
    // The certificate option is passed on when the test server names one; otherwise the client
    // keeps its own defaults.
    if (!server.SslCa.isEmpty()) Args << "--ssl-ca=" + server.SslCa;
    Args << Tgt.Name();
    // The file becomes the client's standard input, and this has to be set before start. The
    // database name, last of the arguments, decides where the statements run.
    Client.setStandardInputFile(File);
    Client.start("mariadb", Args);
    ASSERT_TRUE(Client.waitForStarted(10000)) << "the mariadb client (package mariadb-client) is missing";
    ASSERT_TRUE(Client.waitForFinished(60000));
    // An exit code has a meaning only after a normal exit, so a crash is ruled out first.
    EXPECT_EQ(Client.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(Client.exitCode(), 0) << Client.readAllStandardError().toStdString();

    // The target now matches the source.
    CloseTab(ttScript);
    // The client ran the script outside the program, so the item does not know that the target has
    // changed and the compare is refreshed by hand.
    F->aRefresh->trigger();
    ASSERT_TRUE(PumpUntil([&] { return !Item->Running && !F->FPending; }, 60000));
    EXPECT_EQ(Item->AlertMsg, "Schema Compare Complete");
    EXPECT_FALSE(HasDifference());
}

TEST_F(ScriptRoundTrip, RowBreakingANewUniqueKeyIsOneErrorRowThatLeadsToItsLine) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb Src(server), Tgt(server);
    Src.Exec("CREATE TABLE u (id INT NOT NULL PRIMARY KEY, v INT, UNIQUE KEY uq_v (v))");
    Tgt.Exec("CREATE TABLE u (id INT NOT NULL PRIMARY KEY, v INT)");
    // Both rows hold v = 5, so adding the unique key of the source has to fail on the server.
    Tgt.Exec("INSERT INTO u VALUES (1, 5), (2, 5)");
    SaveRoad(Src, Tgt);
    // With the warning hidden the script starts without the confirmation, so no dialog has to be
    // answered.
    H.Settings.WriteHideStructureWarning(true);
    TfSchemaCompare* F = Compare(server);
    ASSERT_TRUE(F) << Item->AlertMsg.toStdString();
    F->aScript->trigger();
    TfSvrSync* S = Shown<TfSvrSync>(ttScript);
    ASSERT_TRUE(S);
    S->aRunScript->trigger();
    ASSERT_TRUE(PumpUntil([&] { return !S->Rows->Running(); }, 60000));
    int ErrorRow = -1, Errors = 0;
    for (int I = 0; I < S->Rows->Rows().size(); ++I)
        if (S->Rows->Rows()[I].IsError) {
            ErrorRow = I;
            ++Errors;
        }
    ASSERT_EQ(Errors, 1);
    const int Line = TResultRows::LineOf(S->Rows->Rows()[ErrorRow].Text);
    ASSERT_GT(Line, 0) << S->Rows->Rows()[ErrorRow].Text.toStdString();
    EXPECT_EQ(S->lErrors->text(), "1 Error");
    // The view's row number is the index into Rows, which is why ErrorRow can be used for both.
    const QModelIndex Cell = S->grResults->model()->index(ErrorRow, 0);
    // The row has to be scrolled into view first: the click goes to a point on the viewport, and
    // visualRect gives a usable one just for a visible cell.
    S->grResults->scrollTo(Cell);
    const QPoint At = S->grResults->visualRect(Cell).center();
    // The view takes a double click on the row it was pressed on.
    QTest::mouseClick(S->grResults->viewport(), Qt::LeftButton, {}, At);
    QTest::mouseDClick(S->grResults->viewport(), Qt::LeftButton, {}, At);
    int CaretLine = 0, CaretIndex = 0;
    S->seScript->getCursorPosition(&CaretLine, &CaretIndex);
    EXPECT_EQ(CaretLine + 1, Line);
    // The error row shows all its lines once the run has ended.
    EXPECT_GT(S->grResults->rowHeight(ErrorRow), S->grResults->verticalHeader()->defaultSectionSize());
    PumpFor(50);
    S->grab().save(QDir::currentPath() + "/script_tab_error.png");
    // The rows are kept: the check fails unless the table still holds both.
    EXPECT_NO_THROW(Tgt.Exec("DO IF((SELECT COUNT(*) FROM u) = 2, 1, (SELECT 1 UNION SELECT 2))"));
}

TEST_F(ScriptRoundTrip, RefusedLoginIsOneErrorRowAndTheRunEnds) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb Src(server), Tgt(server);
    Src.Exec("CREATE TABLE only_here (id INT)");
    SaveRoad(Src, Tgt);
    H.Settings.WriteHideStructureWarning(true);
    TfSchemaCompare* F = Compare(server);
    ASSERT_TRUE(F) << Item->AlertMsg.toStdString();
    F->aScript->trigger();
    TfSvrSync* S = Shown<TfSvrSync>(ttScript);
    ASSERT_TRUE(S);
    // The item holds the password the run gives its connection.
    Item->TargetPassword = "not-the-password";
    S->aRunScript->trigger();
    ASSERT_TRUE(PumpUntil([&] { return !S->Rows->Running(); }, 60000));
    QString All;
    for (const TResultRow& R : S->Rows->Rows())
        All += R.Text + u'\n';
    // Exactly two rows: the server's refusal and the closing row. The collected text is printed
    // when the count is wrong.
    ASSERT_EQ(S->Rows->Rows().size(), 2) << All.toStdString();
    EXPECT_TRUE(S->Rows->Rows()[0].IsError);
    EXPECT_FALSE(S->Rows->Rows()[0].Text.isEmpty());
    EXPECT_FALSE(Item->Scripting);
}

namespace {
// Adds a way to look up one compare result by object name, for tests that check how a difference
// was judged before it is scripted.
class CompareScripts : public ScriptRoundTrip {
protected:
    // Goes through the groups in order and returns the first result whose object has this name, or
    // null without a run or a match. The result belongs to the run, so the pointer must not be
    // used after another compare.
    const TCompareResult* ResultOf(const QString& Name) const {
        auto* P = dynamic_cast<TSchemaCompareProject*>(Item->RunProject.get());
        if (!P || !P->CompareResults()) return nullptr;
        for (TPersistent* G : *P->CompareResults()->ResultGroups())
            for (TPersistent* R : *static_cast<TCompareResultGroup*>(G)->Results()) {
                auto* C = static_cast<TCompareResult*>(R);
                // An object found on one side alone has a null Source or Target, so the name is
                // taken from the source when there is one and otherwise from the target.
                const auto* O = dynamic_cast<const TBaseObject*>(C->Source ? C->Source : C->Target);
                if (O && O->OraName() == Name) return C;
            }
        return nullptr;
    }
};
} // namespace

TEST_F(CompareScripts, RequestsDependencySwitchesAndTheReCreatePretest) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb Src(server), Tgt(server);
    // a collation change re-creates the first table; the second only gains a column
    Src.Exec("CREATE TABLE a_coll (id INT, s VARCHAR(10)) COLLATE utf8mb4_bin");
    Tgt.Exec("CREATE TABLE a_coll (id INT, s VARCHAR(10)) COLLATE utf8mb4_general_ci");
    Src.Exec("CREATE TABLE b_col (id INT, extra INT)");
    Tgt.Exec("CREATE TABLE b_col (id INT)");
    SaveRoad(Src, Tgt);
    H.Settings.WriteHideStructureWarning(true);
    TfSchemaCompare* F = Compare(server);
    ASSERT_TRUE(F) << Item->AlertMsg.toStdString();
    const TCompareResult* Coll = ResultOf("a_coll");
    const TCompareResult* Col = ResultOf("b_col");
    ASSERT_TRUE(Coll && Col);
    EXPECT_EQ(Coll->Status, osModified);
    EXPECT_TRUE(Coll->ForceDropCreate);
    // Both tables count as modified; ForceDropCreate is what tells the table that must be rebuilt
    // from the one that takes an ALTER.
    EXPECT_EQ(Col->Status, osModified);
    EXPECT_FALSE(Col->ForceDropCreate);

    // Depend ON / OFF and Allow Drop are stored on the item.
    EXPECT_EQ(F->bIgnoreDep->text(), "Depend ON");
    QTest::mouseClick(F->bIgnoreDep, Qt::LeftButton);
    EXPECT_EQ(F->bIgnoreDep->text(), "Depend OFF");
    EXPECT_TRUE(Item->IgnoreDependents);
    QTest::mouseClick(F->bAllowDrops, Qt::LeftButton);
    EXPECT_TRUE(Item->AllowDependDrops);
    EXPECT_EQ(F->bAllowDrops->toolTip(), "Dependent Drops ARE Active");
    // Turning the dependents back on must leave the drop setting alone: the two are separate flags
    // on the item.
    QTest::mouseClick(F->bIgnoreDep, Qt::LeftButton);
    EXPECT_EQ(F->bIgnoreDep->text(), "Depend ON");
    EXPECT_FALSE(Item->IgnoreDependents);
    EXPECT_TRUE(Item->AllowDependDrops);

    // Nothing selected: no script tab.
    const int Selected = F->CurrentTotalSelected;
    // The count is set to 0 in place of clearing the selection by hand, and restored afterwards,
    // because the later request in this test needs it.
    F->CurrentTotalSelected = 0;
    F->aScript->trigger();
    // A negative ID from FindTab means that the item has no tab of this kind.
    EXPECT_LT(H.Mgr->FindTab(Item, ttScript), 0);
    F->CurrentTotalSelected = Selected;

    // A deployed item scripts nothing until it is compared again.
    Item->Updated = true;
    F->aScript->trigger();
    EXPECT_LT(H.Mgr->FindTab(Item, ttScript), 0);
    // The flag is taken back by hand, since no script has run; left set, it would also block the
    // request that follows.
    Item->Updated = false;

    // A request disables Script until the script tab closes.
    F->aScript->trigger();
    ASSERT_GE(H.Mgr->FindTab(Item, ttScript), 0);
    EXPECT_FALSE(F->aScript->isEnabled());
    CloseTab(ttScript);
    EXPECT_LT(H.Mgr->FindTab(Item, ttScript), 0);
    EXPECT_TRUE(F->aScript->isEnabled());
}

TEST_F(CompareScripts, RefreshTwiceIsOneRunAndSingleOpensTheSingleScriptTab) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb Src(server), Tgt(server);
    Src.Exec("CREATE TABLE only_src (id INT)");
    SaveRoad(Src, Tgt);
    TfSchemaCompare* F = Compare(server);
    ASSERT_TRUE(F) << Item->AlertMsg.toStdString();

    // Shift+F9: the single-object script tab, with Script off until it closes.
    F->aSingleScript->trigger();
    // The single script has a tab kind of its own, so it is looked up and closed under
    // ttSingleScript and not ttScript.
    TfSvrSync* S = Shown<TfSvrSync>(ttSingleScript);
    ASSERT_TRUE(S);
    EXPECT_TRUE(Item->AsSingleScript);
    EXPECT_TRUE(S->ScriptText().contains("only_src")) << S->ScriptText().toStdString();
    EXPECT_FALSE(F->aScript->isEnabled());
    CloseTab(ttSingleScript);
    EXPECT_TRUE(F->aScript->isEnabled());

    // The second press finds the first refresh under way.
    int Runs = 0;
    // Counts the refreshes and passes each on to the old handler, without which the compare would
    // not run and the wait below would prove nothing.
    F->OnRefresh = [&, Old = F->OnRefresh](bool FromAction) {
        ++Runs;
        Old(FromAction);
    };
    // The target gets the missing table behind the program's back, so the last check can succeed
    // only if the refresh has read the database again.
    Tgt.Exec("CREATE TABLE only_src (id INT)");
    F->aRefresh->trigger();
    F->aRefresh->trigger();
    ASSERT_TRUE(PumpUntil([&] { return !Item->Running && !F->FPending; }, 60000));
    EXPECT_EQ(Runs, 1);
    // The refresh must leave no special run style behind on the item, or the next run would
    // inherit it.
    EXPECT_EQ(Item->RunStyle, ProjectListTypes::rsNormal);
    EXPECT_FALSE(HasDifference());
}

TEST_F(CompareScripts, SwitchedScriptRunsOnTheSourceAndTwoSwitchesReturnToNormal) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb Src(server), Tgt(server);
    Src.Exec("CREATE TABLE both_t (id INT)");
    // The target is ahead of the source here, by one column and one table, so just the reversed
    // script has something to add, and its effect can be seen in the source.
    Tgt.Exec("CREATE TABLE both_t (id INT, only_tgt_col INT)");
    Tgt.Exec("CREATE TABLE only_tgt (id INT)");
    SaveRoad(Src, Tgt);
    H.Settings.WriteHideStructureWarning(true);
    TfSchemaCompare* F = Compare(server);
    ASSERT_TRUE(F) << Item->AlertMsg.toStdString();

    // Two switches: normal again, DidSwitch cleared.
    QTest::mouseClick(F->bDirection, Qt::LeftButton);
    EXPECT_TRUE(Item->SwitchActive());
    EXPECT_TRUE(F->lWarnSwitch->isVisibleTo(F));
    // The second click goes to the other button: bSDirection is the one on show while the sides
    // are switched, and bDirection is hidden.
    QTest::mouseClick(F->bSDirection, Qt::LeftButton);
    EXPECT_FALSE(Item->SwitchActive());
    EXPECT_FALSE(Item->DidSwitch);
    EXPECT_FALSE(F->lWarnSwitch->isVisibleTo(F));
    EXPECT_TRUE(F->bDirection->isVisibleTo(F));
    EXPECT_FALSE(F->iDelete->toolTip().contains("Don't forget"));

    QTest::mouseClick(F->bDirection, Qt::LeftButton);
    ASSERT_TRUE(Item->SwitchActive());
    // The reversed row: the target named first, the warning below, the reversed count hint.
    EXPECT_EQ(F->lWarnSwitch->text(), "Deploying changes affects Source DB");
    EXPECT_TRUE(F->lWarnSwitch->isVisibleTo(F));
    EXPECT_TRUE(F->bSDirection->isVisibleTo(F));
    EXPECT_FALSE(F->bDirection->isVisibleTo(F));
    // The switched row has labels of its own, which have to carry the same texts as the normal
    // row; only their places differ, target on the left and source on the right.
    EXPECT_EQ(F->lSTarget->text(), F->lTarget->text());
    EXPECT_EQ(F->lSSource->text(), F->lSource->text());
    EXPECT_LT(F->lSTarget->x(), F->bSDirection->x());
    EXPECT_GT(F->lSSource->x(), F->bSDirection->x());
    EXPECT_TRUE(F->iDelete->toolTip().endsWith("Don't forget Source is the database that will be changed!!"));
    PumpFor(50);
    F->grab().save(QDir::currentPath() + "/compare_reversed.png");
    F->aScript->trigger();
    TfSvrSync* S = Shown<TfSvrSync>(ttScript);
    ASSERT_TRUE(S);
    auto* P = dynamic_cast<TSchemaCompareProject*>(Item->RunProject.get());
    ASSERT_TRUE(P);
    EXPECT_TRUE(S->lServer->text().endsWith(" : TARGET")) << S->lServer->text().toStdString();
    EXPECT_TRUE(S->lDatabase->text().endsWith(" :  SOURCE")) << S->lDatabase->text().toStdString();
    // This is the check that matters most: the connection the script will change has to be the
    // source's, whatever the labels say.
    EXPECT_EQ(S->UpdatedConnection(), P->ReadSourceConnection());
    EXPECT_TRUE(S->ScriptText().contains("only_tgt")) << S->ScriptText().toStdString();
    S->aRunScript->trigger();
    ASSERT_TRUE(PumpUntil([&] { return !S->Rows->Running(); }, 60000));
    EXPECT_EQ(S->lErrors->text(), "0 Errors");
    // The source now has what only the target had.
    EXPECT_NO_THROW(Src.Exec("SELECT only_tgt_col FROM both_t"));
    EXPECT_NO_THROW(Src.Exec("SELECT id FROM only_tgt"));
    // A deployed item cannot switch until it is compared again.
    QTest::mouseClick(F->bDirection, Qt::LeftButton);
    // The click had no effect: a second switch would have turned this to false.
    EXPECT_TRUE(Item->SwitchActive());

    CloseTab(ttScript);
    // Closing the compare tab is what puts the switch back, so the compare that follows runs in
    // the normal direction.
    CloseTab(ttSchemaCompare);
    EXPECT_FALSE(Item->SwitchActive());
    ASSERT_TRUE(Compare(server));
    EXPECT_FALSE(HasDifference());
}

TEST_F(ScriptRoundTrip, ClosingWhileRunningAsksAndYesStopsTheRunAndClosesTheTab) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb Src(server), Tgt(server);
    Src.Exec("CREATE TABLE only_here (id INT)");
    SaveRoad(Src, Tgt);
    H.Settings.WriteHideStructureWarning(true);
    TfSchemaCompare* F = Compare(server);
    ASSERT_TRUE(F) << Item->AlertMsg.toStdString();
    F->aScript->trigger();
    TfSvrSync* S = Shown<TfSvrSync>(ttScript);
    ASSERT_TRUE(S);
    // A first batch that outlasts the close wait, and a second one that must not run.
    S->seScript->setText("DO SLEEP(2);\nCREATE TABLE after_stop (id INT);\n");
    S->aRunScript->trigger();
    ASSERT_TRUE(PumpUntil([&] { return Item->Scripting; }, 5000));
    // The pointer turns null when the form is deleted, so the test can ask whether the tab is gone
    // without touching freed memory.
    QPointer<TfSvrSync> Guard(S);

    // Finds the box by its name and clicks the visible button with this text; false means that the
    // box or the button did not appear. It can be called after FormCloseQuery because that returns
    // false at once and leaves the question open.
    const auto Answer = [&](const QString& Button) {
        QObject* Dlg = nullptr;
        if (!PumpUntil([&] { return (Dlg = OpenDialog("CloseScript1")) != nullptr; }, 5000)) return false;
        for (QPushButton* B : Dlg->findChildren<QPushButton*>())
            if (B->text().remove(u'&') == Button && B->isVisible()) {
                QTest::mouseClick(B, Qt::LeftButton);
                return true;
            }
        return false;
    };
    // No keeps the tab and the run.
    EXPECT_FALSE(S->FormCloseQuery());
    ASSERT_TRUE(Answer("No"));
    PumpFor(50);
    EXPECT_TRUE(Guard);
    EXPECT_TRUE(Item->Scripting);
    // Yes stops the run and closes the tab; the item is no longer scripting.
    EXPECT_FALSE(S->FormCloseQuery());
    ASSERT_TRUE(Answer("Yes"));
    ASSERT_TRUE(PumpUntil([&] { return !Guard; }, 10000));
    EXPECT_FALSE(Item->Scripting);
    EXPECT_TRUE(Item->Updated);
    EXPECT_LT(H.Mgr->FindTab(Item, ttScript), 0);
    // The first batch may still be sleeping on the server when the tab has gone. 2500 ms outlasts
    // its 2 seconds, so a second batch, were it sent, would have created the table by now.
    PumpFor(2500);
    // The query has to fail because the table does not exist.
    EXPECT_ANY_THROW(Tgt.Exec("SELECT id FROM after_stop"));
}

TEST_F(ScriptRoundTrip, StopRequestEndsTheRunBeforeItsNextBatch) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb Src(server), Tgt(server);
    Src.Exec("CREATE TABLE only_here (id INT)");
    SaveRoad(Src, Tgt);
    H.Settings.WriteHideStructureWarning(true);
    TfSchemaCompare* F = Compare(server);
    ASSERT_TRUE(F) << Item->AlertMsg.toStdString();
    F->aScript->trigger();
    TfSvrSync* S = Shown<TfSvrSync>(ttScript);
    ASSERT_TRUE(S);
    S->seScript->setText("DO SLEEP(1);\nCREATE TABLE after_stop (id INT);\n");
    S->aRunScript->trigger();
    ASSERT_TRUE(PumpUntil([&] { return Item->Scripting; }, 5000));
    // The request carries the item's ID, which tells the script tab that the stop is meant for its
    // run.
    BroadcastToForms(MakeMessageRec(ZM_StopScript, 0, Item->ID), false);
    ASSERT_TRUE(PumpUntil([&] { return !S->Rows->Running(); }, 10000));
    // A stop is not an error: the closing row is the plain one, without a count.
    EXPECT_EQ(S->Rows->Rows().last().Text, "*** Script completed ***");
    EXPECT_FALSE(Item->Scripting);
    // The running batch is allowed to finish; what must not happen is the start of the next.
    EXPECT_ANY_THROW(Tgt.Exec("SELECT id FROM after_stop"));
}

TEST_F(ScriptRoundTrip, CancelRunsNothingAndKeepsTheDoNotShowBox) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb Src(server), Tgt(server);
    Src.Exec("CREATE TABLE only_here (id INT)");
    SaveRoad(Src, Tgt);
    TfSchemaCompare* F = Compare(server);
    ASSERT_TRUE(F) << Item->AlertMsg.toStdString();
    F->aScript->trigger();
    TfSvrSync* S = Shown<TfSvrSync>(ttScript);
    ASSERT_TRUE(S);
    // The dialog is shown only while this setting is off, so the test would have nothing to cancel
    // otherwise.
    ASSERT_FALSE(H.Settings.HideStructureWarning());
    QTimer::singleShot(0, [&] {
        PumpUntil([&] { return S->ConfirmDlg && S->ConfirmDlg->isVisible(); }, 5000);
        if (!S->ConfirmDlg) return;
        // The box is ticked before Cancel, to show that the choice is stored even though the
        // script is not run.
        S->ConfirmDlg->cbNoShow->setChecked(true);
        QTest::mouseClick(S->ConfirmDlg->bCancel, Qt::LeftButton);
    });
    QTest::mouseClick(S->bSync, Qt::LeftButton);
    PumpFor(100);
    EXPECT_TRUE(H.Settings.HideStructureWarning());
    EXPECT_TRUE(S->Rows->Rows().isEmpty());
    EXPECT_FALSE(Item->Scripting);
    // A cancelled run does not use up the tab's one run, so Execute stays available.
    EXPECT_TRUE(S->bSync->isEnabled());
    EXPECT_ANY_THROW(Tgt.Exec("SELECT id FROM only_here"));
}

TEST_F(ScriptRoundTrip, NewDatabaseTabPreviewsTheScriptAndRunFromTmpCreatesIt) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb Probe(server);
    auto C = std::make_unique<TMySQLConnection>();
    Probe.Fill(*C);
    // The name is derived from the test database's own, so it differs from run to run as that one
    // does.
    const QString Name = Probe.Name() + "_new";
    C->CreateInfo = Name + ",,NONE,NONE";
    const QString Server = C->ReadServerName();
    // The item gets a plain pointer and the test keeps the ownership.
    Item->TmpConnect = C.get();
    // The item does not own it: it must not point at it once the test ends.
    struct TForget {
        TProjectListItem* I;
        // Forget is declared after C and so destroyed before it, also when an ASSERT leaves the
        // test early: the item lets go of the connection before it is freed.
        ~TForget() { I->TmpConnect = nullptr; }
    } Forget{Item};
    // Preview: the tab shows the script and runs nothing until asked
    Item->ScriptDisplay = ProjectListTypes::sdAlways;
    H.Mgr->Command(ttNewDB, Item);
    TfSvrSync* S = Shown<TfSvrSync>(ttNewDB);
    ASSERT_TRUE(S);
    EXPECT_EQ(S->Caption(), "Preview Script for " + Server);
    EXPECT_EQ(S->lServer->text(), "Target Server: " + Server.toHtmlEscaped());
    EXPECT_TRUE(S->ScriptText().contains("CREATE DATABASE `" + Name + "`")) << S->ScriptText().toStdString();
    // There is no compare tab behind a new database, so the button for refreshing one is not
    // offered.
    EXPECT_FALSE(S->bAutoRefresh->isVisibleTo(S));
    EXPECT_TRUE(S->bSync->isEnabled());

    // Runs the script over the connection in Item->TmpConnect, which therefore has to live until
    // the wait below is over.
    S->RunFromTmp();
    ASSERT_TRUE(PumpUntil([&] { return !S->Rows->Running() && !Item->Scripting; }, 60000));
    EXPECT_EQ(S->lErrors->text(), "0 Errors");
    // The table is created under the new database's full name, which works only if the script has
    // created that database.
    EXPECT_NO_THROW(Probe.Exec("CREATE TABLE `" + Name + "`.probe (id INT)"));
    // The new database is not one of the test's own objects, so it is dropped here by hand.
    Probe.Exec("DROP DATABASE `" + Name + "`");
    // A new-database tab closes without telling a compare tab.
    CloseTab(ttNewDB);
    EXPECT_LT(H.Mgr->FindTab(Item, ttNewDB), 0);
}

// A source snapshot holding a table of a class this program does not know reads without it: the compare tab and
// the script tab show the critical alert, and the script creates what is new but drops no target table.
TEST_F(ScriptRoundTrip, AnUnknownClassInTheSourceSnapshotIsAlertedAndDropsNothing) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb Src(server), Tgt(server);
    // Both tables exist on both sides. Once the snapshot loses gone, that table looks as if it
    // were in the target alone, which would normally call for a DROP.
    for (const char* Statement : {"CREATE TABLE keep (id INT)", "CREATE TABLE gone (id INT)"}) {
        Src.Exec(Statement);
        Tgt.Exec(Statement);
    }
    Src.Exec("CREATE TABLE fresh (id INT)");
    SaveRoad(Src, Tgt);
    // This first compare serves to load the source schema, from which the snapshot is then
    // written.
    ASSERT_TRUE(Compare(server)) << Item->AlertMsg.toStdString();
    auto* P = dynamic_cast<TSchemaCompareProject*>(Item->RunProject.get());
    ASSERT_TRUE(P && P->SourceSchema());
    // the source as a snapshot, its table gone written as a class of a later version
    const QString Snapshot = Dir.filePath("source.szs");
    {
        TFileSchema Header;
        Header.LoadType = ltMySQL;
        Header.WriteSchema(P->SourceSchema());
        ASSERT_TRUE(Header.Save(Snapshot)) << Header.ErrorMsg.toStdString();
        // Takes the schema out of Header before Header is destroyed, because the run still holds
        // it.
        Header.WriteSchema(nullptr);
        QFile F(Snapshot);
        ASSERT_TRUE(F.open(QIODevice::ReadOnly));
        QByteArray Bytes = F.readAll();
        F.close();
        // The search goes backwards from the table's name to the nearest class attribute before
        // it, so it is the entry of gone that changes and not another table's.
        const qsizetype At = Bytes.lastIndexOf("Class=\"MySQLTable\"", Bytes.indexOf("<Name>gone</Name>"));
        ASSERT_GT(At, 0);
        // 18 is the length of the text Class="MySQLTable" with both quotes. The new text is
        // longer, so the whole file is written again.
        Bytes.replace(At, 18, "Class=\"MySQLFutureTable\"");
        ASSERT_TRUE(F.open(QIODevice::WriteOnly | QIODevice::Truncate));
        F.write(Bytes);
    }
    // The old compare tab has to go first, so that the next Compare loads the project file written
    // below.
    CloseTab(ttSchemaCompare);
    {
        TSchemaCompareProject Road;
        Road.WriteFilePath(Dir.path());
        Road.WriteProjectName("Road");
        Road.WriteSourceType("TSnapshotConnection");
        Road.WriteTargetType("TMySQLConnection");
        Road.CreateOptions();
        // The cast relies on the source type written above; the target remains the live database.
        static_cast<TSnapshotConnection*>(Road.ReadSourceConnection())->WriteFilename(Snapshot);
        Tgt.Fill(*static_cast<TMySQLConnection*>(Road.ReadTargetConnection()));
        ASSERT_TRUE(Road.SaveProject()) << Road.ProcessError.toStdString();
    }
    // The item keeps its own copy of the source kind, which has to agree with the project file.
    Item->SourceType = SettingsTypes::ctSnapshot;
    TfSchemaCompare* F = Compare(server);
    ASSERT_TRUE(F) << Item->AlertMsg.toStdString();
    ASSERT_EQ(Item->AlertMsg, "Schema Compare Complete");
    ASSERT_TRUE(F->fAlerts);
    EXPECT_GE(F->fAlerts->Critical, 1);
    // The alerts are joined into one text, so the checks do not depend on which entry holds which
    // words.
    const QString Listed = F->fAlerts->VisibleTexts().join(u'\n');
    EXPECT_TRUE(Listed.contains("The source was read without some of its objects (Tables)")) << Listed.toStdString();
    EXPECT_TRUE(Listed.contains("\"gone\"")) << Listed.toStdString();

    F->aScript->trigger();
    TfSvrSync* S = Shown<TfSvrSync>(ttScript);
    ASSERT_TRUE(S);
    const QString Script = S->ScriptText();
    EXPECT_TRUE(Script.contains("`fresh`")) << Script.toStdString();
    // This is the harm the alert guards against: a table the program could not read must not be
    // taken for one that was removed.
    EXPECT_FALSE(Script.contains("DROP TABLE")) << Script.toStdString();
    ASSERT_TRUE(S->fAlerts);
    EXPECT_TRUE(S->fAlerts->VisibleTexts().join(u'\n').contains("gone"))
        << S->fAlerts->VisibleTexts().join(u'\n').toStdString();
}

TEST_F(ScriptRoundTrip, DataScriptFileRunsOnTheTarget) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb Src(server), Tgt(server);
    QFile File(Dir.filePath("Road_data.sql"));
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    // The last row statement finds no row: the run warns with its line.
    File.write("CREATE TABLE from_file (id INT);\nINSERT INTO from_file VALUES (1);\n"
               "UPDATE from_file SET id=2 WHERE id=1;\nDELETE from from_file WHERE id=5;\n");
    File.close();
    auto P = std::make_unique<TDataCompareProject>();
    P->WriteProjectName("Road");
    P->WriteFilePath(Dir.path() + "/");
    P->WriteSourceType("TMySQLConnection");
    P->WriteTargetType("TMySQLConnection");
    P->CreateOptions();
    Src.Fill(*static_cast<TMySQLConnection*>(P->ReadSourceConnection()));
    Tgt.Fill(*static_cast<TMySQLConnection*>(P->ReadTargetConnection()));
    // The run is put on the item directly, without a compare or a tab, so the item's kind and
    // passwords are set by hand as well.
    Item->RunProject = std::move(P);
    Item->ProjectType = ptDataCompare;
    Item->SourcePassword = Item->TargetPassword = server.Password;
    TfSvrSync S(&H.Settings);
    // The file name has to be set before Load, which then takes the script from that file;
    // FScriptFromFile confirms it.
    S.DataScriptFilename = File.fileName();
    S.Load(Item, {}, false, true);
    ASSERT_TRUE(S.SQLDetail->FScriptFromFile);
    ASSERT_TRUE(S.bSync->isEnabled());
    S.Run();
    // A short script may already have ended at this point, so either state is right: still marked
    // as scripting, or no longer running.
    EXPECT_TRUE(Item->DataScripting || !S.Rows->Running());
    ASSERT_TRUE(PumpUntil([&] { return !S.Rows->Running(); }, 60000));
    EXPECT_EQ(S.lErrors->text(), "0 Errors, 1 Warning");
    QStringList Warned;
    for (const TResultRow& R : S.Rows->Rows())
        if (R.IsWarning) Warned << R.Text;
    EXPECT_EQ(Warned, QStringList("No row was changed (Line:4)\r\nIn: DELETE from from_file WHERE id=5;"));
    EXPECT_FALSE(Item->DataScripting);
    // A data run sets the data flag and leaves Updated alone, so the item is not marked as having
    // a changed structure.
    EXPECT_TRUE(Item->DataUpdated);
    EXPECT_FALSE(Item->Updated);
    EXPECT_NO_THROW(Tgt.Exec("SELECT id FROM from_file"));
    // The table is in the target and not in the source, which shows which of the two connections
    // the run used.
    EXPECT_ANY_THROW(Src.Exec("SELECT id FROM from_file"));
}
