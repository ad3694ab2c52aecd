/*
 * Operates the installer's window, TfMain, as a user would and compares its controls with what
 * ends up on disk. Pages run from 0 to 5: release notes, licence, app folder, data folders,
 * options, finish; the tests click through them or jump with MakePage. Entering page 5 carries out
 * the install through the engine F.MC. TWizard keeps a temporary home alive around the window, and
 * saved values are read back through a new TSystemSettings, so that memory cannot stand in for the
 * file.
 */
#include "configurator/conf_base.h"
#include "configurator/config_form.h"
#include "configurator_test_support.h"
#include "core/settings/system_settings.h"
#include "platform/os/settings_store.h"
#include "shell/reg_details.h"
#include "tests/support/loopback_servers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTcpServer>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

namespace {

// A wizard shown offscreen in its own home, with no pauses between the finish steps.
struct TWizard {
    // Home is declared before Form, so it is set up first and removed last; the window reads its
    // folders and settings from there.
    TTempHome Home;
    std::unique_ptr<TfMain> Form;
    void Show() {
        Form = std::make_unique<TfMain>();
        // The pause must be set before page 5 is entered, where the finish steps run.
        Form->StepPauseMs = 0;
        Form->show();
        QApplication::processEvents();
    }
    int Page() const { return Form->PageList->currentIndex(); }
    // A disabled button ignores the click, so a page check after Next also shows that the button
    // was enabled.
    void Next() { QTest::mouseClick(Form->bAction, Qt::LeftButton); }
    void Prev() { QTest::mouseClick(Form->bPrev, Qt::LeftButton); }
    // Puts a picture of the window into the current directory; a picture that cannot be written
    // fails the test.
    void Save(const QString& Name) {
        const QPixmap Shot = Form->grab();
        EXPECT_TRUE(Shot.save(QDir::currentPath() + QLatin1Char('/') + Name));
    }
};

// A missing file gives an empty string, so a check that some text is absent needs a check for
// content before it.
QString FileText(const QString& FileName) {
    QFile F(FileName);
    return F.open(QIODevice::ReadOnly) ? QString::fromUtf8(F.readAll()) : QString();
}

} // namespace

TEST(ConfigWizard, WalkedPageByPageInstallsAndConfigures) {
    TWizard W;
    W.Show();
    TfMain& F = *W.Form;
    // When loading fails, the text in the release notes box is printed with the failure.
    ASSERT_TRUE(F.HasLoaded) << F.reRelNotes->toPlainText().toStdString();
    EXPECT_EQ(W.Page(), 0);
    EXPECT_TRUE(F.bUninstall->isVisible());
    EXPECT_TRUE(F.reRelNotes->toPlainText().contains(QStringLiteral("SQL QRV")));

    W.Next();
    EXPECT_EQ(W.Page(), 1);
    EXPECT_FALSE(F.bUninstall->isVisible());
    EXPECT_FALSE(F.bAction->isEnabled()) << "not before I Agree";
    EXPECT_FALSE(F.reLic->toPlainText().isEmpty());
    F.cbLicAgree->click();
    EXPECT_TRUE(F.bAction->isEnabled());
    // Going back and forward again must not lose the agreement, so the button on page 1 is enabled
    // at once the second time.
    W.Prev();
    EXPECT_TRUE(F.bUninstall->isVisible());
    W.Next();
    EXPECT_TRUE(F.bAction->isEnabled()) << "still agreed";

    W.Next();
    ASSERT_EQ(W.Page(), 2);
    EXPECT_EQ(F.eAppFolder->text(), W.Home / QStringLiteral(".local/share/SQL Zelvo V6/"));
    const QString App = F.eAppFolder->text();
    // An empty app folder blocks the way on, and setting the text again opens it without leaving
    // the page.
    F.eAppFolder->clear();
    EXPECT_FALSE(F.bAction->isEnabled());
    F.eAppFolder->setText(App);
    EXPECT_TRUE(F.bAction->isEnabled());

    W.Next();
    ASSERT_EQ(W.Page(), 3);
    EXPECT_EQ(F.eDataFolder->text(), W.Home / QStringLiteral("Documents/SQL QRVSM/"));
    W.Next();
    ASSERT_EQ(W.Page(), 4);
    EXPECT_EQ(F.bAction->text(), QStringLiteral("&Install"));
    EXPECT_TRUE(F.bAction->isEnabled());
    EXPECT_FALSE(F.lWarning2->isVisible());
    // The index itself is what gets saved: ReadDefaultProjectType has to give 2 at the end.
    F.cbDefaultProjectType->setCurrentIndex(2);

    // This click does the installing, and the results are in place when it returns, so no waiting
    // is needed.
    W.Next();
    ASSERT_EQ(W.Page(), 5);
    EXPECT_TRUE(F.InstalledOK);
    EXPECT_FALSE(F.HadIssue);
    const QString Done[5] = {QStringLiteral("App Folder created and Application installed"),
                             QStringLiteral("Project folder created"), QStringLiteral("Report folder created"),
                             QStringLiteral("Temp folder created"), QStringLiteral("Settings saved")};
    for (int I = 0; I < 5; ++I) {
        SCOPED_TRACE(I);
        EXPECT_TRUE(F.lStatus[I]->isVisible());
        EXPECT_EQ(F.lStatus[I]->text(), Done[I]);
        // The kind property tells which picture a step shows: 2 after a step that worked, 3 after
        // one that failed, as the last test expects.
        EXPECT_EQ(F.lStatusPic[I]->property("kind").toInt(), 2);
    }
    EXPECT_EQ(F.lMessage->text(), QStringLiteral("SQL QRV has been installed and configured."));
    EXPECT_TRUE(F.cbExecute->isVisible());
    EXPECT_TRUE(F.cbExecute->isChecked());
    EXPECT_FALSE(F.bAction->isVisible());
    EXPECT_FALSE(F.bPrev->isVisible());
    EXPECT_TRUE(F.bCancel->isEnabled());
    W.Save(QStringLiteral("configurator_finish.png"));

    EXPECT_TRUE(QFileInfo(App + QStringLiteral("SQLQRV_SM")).isExecutable());
    EXPECT_EQ(F.MC->ExecFilename, App + QStringLiteral("SQLQRV_SM"));
    TSystemSettings Saved;
    // The project folder tells Load where SystemSettings.xml lies, so it comes first.
    Saved.WriteProjectFolder(W.Home / QStringLiteral("Documents/SQL QRVSM/"));
    ASSERT_TRUE(Saved.Load());
    EXPECT_EQ(Saved.ReadDefaultProjectType(), 2);
    EXPECT_TRUE(Saved.ResetReports());
    EXPECT_EQ(TSettingsStore().ReadString(kProgramKey, kAppLocationValue), App);
    // The store's own file must be in the list too, so that the loop below covers it along with
    // the installed files.
    EXPECT_TRUE(F.MC->WrittenPaths.contains(TSettingsStore::DefaultFileName()));
    for (const QString& P : F.MC->WrittenPaths)
        EXPECT_TRUE(W.Home.Holds(P)) << P.toStdString();
}

TEST(ConfigWizard, NewProjectFolderSuggestsTheOthersAndRevertRestores) {
    TWizard W;
    W.Show();
    TfMain& F = *W.Form;
    // Goes straight to the folder page without the licence and app folder pages before it.
    F.MakePage(3);
    const QString OldReport = F.eReportFolder->text();
    const QString OldTemp = F.eTempLocation->text();
    const QString OldScript = F.eScriptFolder->text();
    const QString P = W.Home / QStringLiteral("work");
    // Takes the place of the folder dialog, which would wait for a user. It also checks that the
    // dialog would open at the current data folder.
    F.ChooseFolder = [&](const QString& Title, const QString& Start) {
        EXPECT_EQ(Title, QStringLiteral("Set Primary Project Folder"));
        EXPECT_EQ(Start, F.eDataFolder->text());
        return P;
    };
    F.bBrowseDataFolderClick();
    // The chosen path has no closing slash and gets one. The other three fields then follow the
    // new folder, and a revert button appears beside each because it held another value before.
    EXPECT_EQ(F.eDataFolder->text(), P + QLatin1Char('/'));
    EXPECT_EQ(F.eReportFolder->text(), P + QStringLiteral("/Reports/"));
    EXPECT_EQ(F.eTempLocation->text(), P + QStringLiteral("/Temp/"));
    EXPECT_EQ(F.eScriptFolder->text(), P + QStringLiteral("/Script/"));
    EXPECT_TRUE(F.bRevertRep->isVisible());
    EXPECT_TRUE(F.bRevertTemp->isVisible());
    EXPECT_TRUE(F.bRevertScript->isVisible());
    W.Save(QStringLiteral("configurator_folders.png"));
    QTest::mouseClick(F.bRevertRep, Qt::LeftButton);
    QTest::mouseClick(F.bRevertTemp, Qt::LeftButton);
    QTest::mouseClick(F.bRevertScript, Qt::LeftButton);
    EXPECT_EQ(F.eReportFolder->text(), OldReport);
    EXPECT_EQ(F.eTempLocation->text(), OldTemp);
    EXPECT_EQ(F.eScriptFolder->text(), OldScript);
    EXPECT_FALSE(F.bRevertRep->isVisible());

    // None set before and the plain folders exist: the suggestions move below SQL QRVSM (Temp below Temp/QRVSM).
    const QString Q = W.Home / QStringLiteral("data/");
    // With these folders present the plain names are taken. For <home>/data/ the report suggestion
    // becomes data/SQL QRVSM/Reports/ instead of data/Reports/, and Temp becomes data/Temp/QRVSM/.
    for (const char* Sub : {"Reports", "Temp", "Script"})
        QDir().mkpath(Q + QLatin1String(Sub));
    F.eReportFolder->clear();
    F.eTempLocation->clear();
    F.eScriptFolder->clear();
    F.ApplyDataFolder(Q);
    EXPECT_EQ(F.eReportFolder->text(), Q + QStringLiteral("SQL QRVSM/Reports/"));
    EXPECT_EQ(F.eTempLocation->text(), Q + QStringLiteral("Temp/QRVSM/"));
    EXPECT_EQ(F.eScriptFolder->text(), Q + QStringLiteral("SQL QRVSM/Script/"));

    // The same folder again changes nothing.
    F.eReportFolder->setText(QStringLiteral("/kept/"));
    F.ApplyDataFolder(Q);
    EXPECT_EQ(F.eReportFolder->text(), QStringLiteral("/kept/"));

    // One click puts back the app folder as well as the four data folders, although the app folder
    // sits on another page.
    QTest::mouseClick(F.bDefault, Qt::LeftButton);
    EXPECT_EQ(F.eAppFolder->text(), W.Home / QStringLiteral(".local/share/SQL Zelvo V6/"));
    EXPECT_EQ(F.eDataFolder->text(), W.Home / QStringLiteral("Documents/SQL QRVSM/"));
    EXPECT_EQ(F.eReportFolder->text(), W.Home / QStringLiteral("Documents/SQL QRVSM/Reports/"));
    EXPECT_EQ(F.eScriptFolder->text(), W.Home / QStringLiteral("Documents/SQL QRVSM/Script/"));
    EXPECT_EQ(F.eTempLocation->text(), W.Home / QStringLiteral(".local/share/SQL QRVSM/Temp/"));
}

TEST(ConfigWizard, ProxyFieldsFollowTheSwitchAndTheirValuesAreKept) {
    TWizard W;
    W.Show();
    TfMain& F = *W.Form;
    F.MakePage(4);
    EXPECT_FALSE(F.eProxyServer->isEnabled());
    EXPECT_FALSE(F.ePort->isEnabled());
    F.cbProxy->click();
    EXPECT_TRUE(F.eProxyServer->isEnabled());
    EXPECT_TRUE(F.ePassword->isEnabled());
    EXPECT_TRUE(F.cbAuth->isEnabled());
    EXPECT_EQ(F.ePassword->echoMode(), QLineEdit::Password);
    // Remembered because "x1" is no number: leaving the field with it must keep the old port in
    // the settings.
    const int StoredPort = F.MC->SystemSettings->ReadHTTP_Port();
    F.eProxyServer->setText(QStringLiteral("proxy.local"));
    F.eUserName->setText(QStringLiteral("me"));
    F.ePassword->setText(QStringLiteral("Secret-77"));
    F.ePort->setText(QStringLiteral("x1"));
    F.cbAuth->setCurrentIndex(1);
    // The handler for leaving a field is called directly, so the test does not depend on focus
    // changes in an offscreen window.
    F.eUserNameExit();
    EXPECT_EQ(F.MC->SystemSettings->ReadHTTP_Port(), StoredPort);
    F.ePort->setText(QStringLiteral("8080"));
    F.eUserNameExit();
    EXPECT_EQ(F.MC->SystemSettings->ReadHTTP_Port(), 8080);
    // The field is left invalid on purpose before the install, which must still save the last
    // valid port, 8080, and report no issue.
    F.ePort->setText(QStringLiteral("x1"));

    W.Next();
    ASSERT_EQ(W.Page(), 5);
    EXPECT_FALSE(F.HadIssue) << F.lStatus[4]->text().toStdString();
    EXPECT_EQ(F.lStatus[4]->text(), QStringLiteral("Settings saved"));
    const QString File = W.Home / QStringLiteral("Documents/SQL QRVSM/SystemSettings.xml");
    const QString Text = FileText(File);
    // This has to come first: without the file, the next check would pass on an empty text.
    ASSERT_FALSE(Text.isEmpty());
    EXPECT_FALSE(Text.contains(QStringLiteral("Secret-77"))) << "never in clear";
    EXPECT_TRUE(Text.contains(QStringLiteral(">!"))) << Text.toStdString();
    TSystemSettings Saved;
    Saved.WriteProjectFolder(W.Home / QStringLiteral("Documents/SQL QRVSM/"));
    ASSERT_TRUE(Saved.Load());
    EXPECT_TRUE(Saved.ReadHTTP_Proxy_Active());
    EXPECT_EQ(Saved.ReadHTTP_Proxy(), QStringLiteral("proxy.local"));
    EXPECT_EQ(Saved.ReadHTTP_User(), QStringLiteral("me"));
    // The password comes back as it was typed, although the file does not hold it in that form.
    EXPECT_EQ(Saved.ReadHTTP_Password(), QStringLiteral("Secret-77"));
    EXPECT_EQ(Saved.ReadHTTP_Port(), 8080);
    EXPECT_EQ(Saved.ReadHTTP_Proxy_Type(), 1);

    // A second run shows them again.
    TfMain Again;
    Again.show();
    QApplication::processEvents();
    // This second window has had no input, so its values come from the file saved by the first.
    EXPECT_TRUE(Again.cbProxy->isChecked());
    EXPECT_EQ(Again.ePassword->text(), QStringLiteral("Secret-77"));
    EXPECT_EQ(Again.ePort->text(), QStringLiteral("8080"));
}

TEST(ConfigWizard, RunningProgramHoldsTheInstallUntilItEnds) {
    TWizard W;
    // A copy of the program elsewhere (another install, a build of it) does not hold this install.
    TSleepingProgram Elsewhere(W.Home / QStringLiteral("old"));
    ASSERT_TRUE(Elsewhere.Running());
    W.Show();
    TfMain& F = *W.Form;
    F.MakePage(4);
    EXPECT_TRUE(F.bAction->isEnabled());
    EXPECT_FALSE(F.lWarning2->isVisible());

    // The copy runs in the folder named in the window, which is the one the install would write
    // to.
    TSleepingProgram Running(F.eAppFolder->text());
    ASSERT_TRUE(Running.Running());
    // The page looks for a running program when it is entered, so it is entered again now that one
    // runs. From then on RunTimer repeats the check.
    F.MakePage(4);
    EXPECT_FALSE(F.bAction->isEnabled());
    EXPECT_TRUE(F.lWarning2->isVisible());
    EXPECT_EQ(F.lWarning2->text(),
              QStringLiteral("SQL QRV is currently running. Please close the application before proceeding"));
    EXPECT_TRUE(F.RunTimer->isActive());
    // One tick by hand shows that the timer alone does not free the button while the program runs.
    F.RunTimerTimer();
    EXPECT_FALSE(F.bAction->isEnabled()) << "still running";
    Running.Stop();
    // The timer needs the event loop to fire, so the test waits in WaitFor. Once the button is
    // free the timer has to be off again.
    ASSERT_TRUE(WaitFor([&] { return F.bAction->isEnabled(); }, 5000));
    EXPECT_FALSE(F.RunTimer->isActive());
}

TEST(ConfigWizard, NetTestAnswersOkOrFailed) {
    TTempHome Home;
    TLoopbackHttpsServer Server;
    ASSERT_TRUE(Server.Start());
    ASSERT_TRUE(TestCertificates().Error.isEmpty());
    QTcpServer Closed;
    ASSERT_TRUE(Closed.listen(QHostAddress::LocalHost));
    // Listening and closing again yields a port number on which nothing answers, so the second
    // case is refused at once instead of running into a timeout.
    const quint16 ClosedPort = Closed.serverPort();
    Closed.close();
    TSettingsStore Store;
    Store.WriteString(kProgramKey, kWebServiceActionsValue, QStringLiteral("e1, f2, v3"));
    Store.WriteString(kProgramKey, kWebServiceIDKeyValue, QStringLiteral("id key"));
    // The loopback server shows a test certificate, and this file names the authority that vouches
    // for it; without it the first case could not connect.
    Store.WriteString(kProgramKey, kWebCAFileValue, TestCertificates().CAFile);
    const std::pair<QString, QString> Cases[] = {
        {QStringLiteral("https://") + Server.Site() + QStringLiteral("/svc/post"), QStringLiteral("Connect - OK")},
        {QStringLiteral("https://127.0.0.1:%1/svc/post").arg(ClosedPort), QStringLiteral("Connect Failed")}};
    for (const auto& [Url, Expected] : Cases) {
        SCOPED_TRACE(Url.toStdString());
        // Written before the window is made, so each case gets a new window that finds its own
        // address in the store.
        Store.WriteString(kProgramKey, kWebServiceUrlValue, Url);
        TfMain F;
        F.StepPauseMs = 0;
        F.show();
        QApplication::processEvents();
        QTest::mouseClick(F.lTest, Qt::LeftButton);
        // The click returns before the answer is there. The label stays disabled during the test,
        // and its being enabled again marks the end, so the wait goes by that and not by the text.
        EXPECT_FALSE(F.lTest->isEnabled());
        ASSERT_TRUE(WaitFor([&] { return F.lTest->isEnabled(); }, 30000));
        EXPECT_EQ(F.lTest->text(), Expected);
        EXPECT_FALSE(F.gWait->isVisible());
    }
}

TEST(ConfigWizard, FinishSaysNotInstalledWithoutTheProgram) {
    TWizard W;
    W.Show();
    TfMain& F = *W.Form;
    F.eAppFolder->setText(W.Home / QStringLiteral("app/"));
    // A folder with the program's name keeps the program from being written, so the first finish
    // step fails.
    QDir().mkpath(W.Home / QStringLiteral("app/SQLQRV_SM"));
    F.MakePage(5);
    EXPECT_FALSE(F.InstalledOK);
    // HadIssue tells that some step failed, InstalledOK whether the program is there. Here both
    // point to failure, so the offer to start the program is hidden.
    EXPECT_TRUE(F.HadIssue);
    EXPECT_EQ(F.lStatusPic[0]->property("kind").toInt(), 3);
    EXPECT_EQ(F.lMessage->text(), QStringLiteral("SQL QRV has NOT been installed."));
    EXPECT_FALSE(F.cbExecute->isVisible());
    EXPECT_TRUE(F.MC->ExecFilename.isEmpty()) << "Quit starts nothing";
}
