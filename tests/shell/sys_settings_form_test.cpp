/*
 * Runs the settings dialog as a user would and checks what reaches the live settings, the settings
 * file, the store and the message receivers. The shared fixture starts the whole program over a
 * temporary store and folder, and the dialog is opened through its menu action. A derived fixture
 * adds a loopback web service, whose keys must be in the store before the program starts. The last
 * test builds the dialog without a main window, so that a recorder can receive messages under the
 * project manager's name. A dialog goes away through the event loop, so tests that open another,
 * or check after it closes, pump first.
 */
#include "shell/sys_settings_form.h"

#include "core/base/usage_trace.h"
#include "core/project/closing_flags.h"
#include "core/project/message_ids.h"
#include "core/settings/project_groups.h"
#include "core/settings/system_settings.h"
#include "platform/os/settings_store.h"
#include "shell/command_line.h"
#include "shell/master_form.h"
#include "shell/program_entry.h"
#include "shell/reg_details.h"
#include "shell/user_prompt.h"
#include "tests/shell/shell_test_support.h"
#include "tests/support/loopback_servers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMetaProperty>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Takes the messages delivered under the receiver name it is built with and keeps number and
// WParam of each, in order of arrival. It has to exist before the action whose messages a test
// wants to see.
class TRecorder : public TMessageReceiver {
public:
    explicit TRecorder(const QString& Name) : TMessageReceiver(Name) {}
    void HandleMessage(TMessageRec& Message) override { Got.append({Message.Msg, Message.WParam}); }
    QList<QPair<int, qintptr>> Got;
    // Each comparison adds 0 or 1, so with messages 5, 7, 5 in Got, Count(5) gives 2. WParam plays
    // no part in the count.
    int Count(int Msg) const {
        int N = 0;
        for (const auto& [M, W] : Got)
            N += M == Msg;
        return N;
    }
};

// Check boxes and the settings they store.
// ("cbUpdates" has a test of its own: it depends on the web service.)
const std::pair<const char*, const char*> kChecks[] = {
    {"cbSavePass", "SavePassWithServer"},
    {"cbAutoRefresh", "AutoRefreshAfterCompare"},
    {"cbTabs", "SQLDisplayTabs"},
    {"cbAutoChkMap", "AutoCheckDM"},
    {"cbHideTrans", "HideTrans"},
    {"cbAutoSave", "AutoSaveProject"},
    {"cbPersistFilter", "AutoPersistFilters"},
    {"cbServerSide", "ServerSide"},
    {"cbPSTextFilter", "NoPersistTextFilter"},
    {"cbAutoRunTab", "AutoJumpToRun"},
    {"cbAllowMove", "AllowTabMove"},
    {"cbTab", "TabHistoryAsLastFocus"},
    {"cbXact", "XActState"},
    {"cbSingleXAct", "XActSingle"},
    {"cbNoExec", "NoExec"},
    {"cbAllowDelete", "AllowDelete"},
    {"cbFormatFile", "FormatProjectXML"},
    {"cbPGSort", "PGIgnoreCaseSort"},
    {"cbKeepSwitch", "KeepSwitchState"},
};

// Reads a setting by its property name, which lets one table drive many settings. The name must be
// a declared property of the gadget: indexOfProperty gives -1 for an unknown one, and there is
// then no property to read.
QVariant Prop(const TSystemSettings& S, const char* Name) {
    const QMetaObject& M = TSystemSettings::staticMetaObject;
    return M.property(M.indexOfProperty(Name)).readOnGadget(&S);
}
// Counterpart of Prop. The table test uses it to bring the settings into a known state before the
// dialog opens and loads them.
void SetProp(TSystemSettings& S, const char* Name, const QVariant& V) {
    const QMetaObject& M = TSystemSettings::staticMetaObject;
    M.property(M.indexOfProperty(Name)).writeOnGadget(&S, V);
}

// Searches the whole widget tree below W by object name and by type, so a control of the right
// name but another class counts as missing. EXPECT does not end the test, and the name in its text
// tells which row of the table failed.
template <class T> T* Child(QWidget* W, const char* Name) {
    T* C = W->findChild<T*>(QLatin1String(Name));
    EXPECT_NE(C, nullptr) << Name;
    return C;
}

// The real main window over a temporary store and project folder; the dialog opened by Preferences.
class SysSettings : public testing::Test {
protected:
    // The order counts: the store file and the settings file are written first, and only then does
    // Start run the program that reads them. After a failed ASSERT here the test body does not
    // run, but TearDown still does.
    void SetUp() override {
        ClearTraces();
        ASSERT_TRUE(Dir.isValid());
        // The trailing slash belongs to the value, since file names are simply appended to it, as
        // in ProjectFolder + "SystemSettings.xml".
        ProjectFolder = Dir.path() + "/Projects/";
        StoreFile = Dir.path() + "/store.ini";
        TSettingsStore Store(StoreFile);
        Store.WriteString(kProgramKey, kProjectFolderValue, ProjectFolder);
        // Gives the program the CA file of the test certificates, for the tests that speak TLS
        // with a loopback server.
        Store.WriteString(kProgramKey, kWebCAFileValue, TestCertificates().CAFile);
        BeforeStart(Store);
        TSystemSettings S;
        S.WriteProjectFolder(ProjectFolder);
        // Start-up messages and the automatic update check stay out of the run, because tests
        // count the questions asked and compare the notes shown.
        S.WriteStartupMsgState(2);
        S.WriteShowStartupNotice(false);
        S.WriteAutoUpdateCheck(false);
        QDir().mkpath(ProjectFolder);
        ASSERT_TRUE(S.Save());
        TEntryOptions O;
        O.Arguments = QStringList{"SQLQRV_SM"};
        O.StoreFileName = StoreFile;
        // The program gets a pointer to a member of the fixture, so it has to end before Prompt
        // does. TearDown sees to that by resetting Entry.
        O.Prompt = &Prompt;
        Entry = std::make_unique<TProgramEntry>(O);
        ASSERT_TRUE(Entry->Start());
        M = Entry->Master();
        // Start-up goes on in the event loop after Start returns, and the tests begin once the
        // trace holds this mark. The wait relies on ClearTraces at the top of SetUp: a mark left
        // by an earlier test would end it at once.
        ASSERT_TRUE(PumpUntil([] { return TraceToText().contains("119,"); }));
    }
    // The program ends first, since its shutdown can still change the closing flags. Those flags,
    // the command line state and the traces belong to the process and not to the fixture, so the
    // next test would otherwise start in a program marked as closing.
    void TearDown() override {
        Entry.reset();
        SetProgramClosing(false);
        SetThreadClosing(false);
        SetThreadCloseRequested(false);
        ResetCommandLineState();
        ClearTraces();
    }
    // Lets a derived fixture add store keys before the program starts. The default adds none, so
    // plain SysSettings tests run with no web service configured.
    virtual void BeforeStart(TSettingsStore&) {}
    // Finds the action by its exact caption and triggers it. The dialog is not modal: trigger
    // returns while it is open, and it is then found as a child of the main window. The result is
    // null after a recorded failure, so callers assert on it before use.
    TfSysSettings* Open() {
        for (QAction* A : M->pAppOptions->actions())
            if (A->text() == "Preferences") A->trigger();
        auto* D = M->findChild<TfSysSettings*>();
        EXPECT_NE(D, nullptr);
        if (D) {
            EXPECT_TRUE(D->isVisible());
        }
        return D;
    }
    QString ReadFile(const QString& Name) {
        QFile F(Name);
        return F.open(QIODevice::ReadOnly) ? QString::fromUtf8(F.readAll()) : QString();
    }

    // Declared first and therefore destroyed last, so the folder is removed after everything that
    // used files in it.
    QTemporaryDir Dir;
    QString ProjectFolder, StoreFile;
    TAnswerPrompt Prompt;
    std::unique_ptr<TProgramEntry> Entry;
    // Belongs to Entry and is valid only until TearDown resets that.
    TfMaster* M = nullptr;
};

// Two passes use different values, so a control that ignores its setting and shows a fixed default
// fails in at least one of them. Each pass writes the settings, compares the dialog with them,
// enters new values, saves and reads the settings back. The second pass sets its own start values
// and does not depend on what the first one stored.
TEST_F(SysSettings, EveryControlLoadsAndStores) {
    TSystemSettings& S = *M->Settings();
    for (int Pass = 0; Pass < 2; ++Pass) {
        SCOPED_TRACE(Pass);
        const bool On = Pass == 0;
        for (const auto& [Box, Property] : kChecks)
            SetProp(S, Property, On);
        S.WriteDefaultProjectType(On ? 2 : 3);
        S.WriteTabDisplay(On ? tnsProject : tnsDB);
        S.WriteTabStops(On ? 4 : 15);
        S.WriteConnectionTimeOut(On ? 11 : 12);
        S.WriteCommandTimeout(On ? 21 : 22);
        S.WriteEmail_Host(On ? "mail.a" : "mail.b");
        S.WriteEmail_Port(On ? 587 : 465);
        S.WriteEmail_User(On ? "ua" : "ub");
        S.WriteEmail_password(On ? "pa" : "pb");
        S.WriteEmail_TLS(On ? 3 : 1);
        S.WriteEmail_Sender(On ? "a@x" : "b@x");
        S.WriteHTTP_Proxy_Active(On);
        S.WriteHTTP_Proxy(On ? "proxy.a" : "proxy.b");
        S.WriteHTTP_User(On ? "pua" : "pub");
        S.WriteHTTP_Password(On ? "ppa" : "ppb");
        S.WriteHTTP_Port(On ? 3128 : 8080);
        S.WriteHTTP_Proxy_Type(On ? 1 : 3);
        TfSysSettings* D = Open();
        ASSERT_NE(D, nullptr);
        for (const auto& [Box, Property] : kChecks)
            EXPECT_EQ(Child<QCheckBox>(D, Box)->isChecked(), On) << Box;
        EXPECT_EQ(D->cbDefaultProjectType->currentIndex(), On ? 2 : 3);
        // The index does not have to follow the order of the enum: tnsProject is shown as 1 and
        // tnsDB as 0, and the save below has to map them back the same way.
        EXPECT_EQ(D->cbTabStyle->currentIndex(), On ? 1 : 0);
        EXPECT_EQ(D->eTabs->value(), On ? 4 : 15);
        EXPECT_EQ(D->eConTimeOut->text(), On ? "11" : "12");
        EXPECT_EQ(D->eCmdTimeOut->text(), On ? "21" : "22");
        EXPECT_EQ(D->eHost->text(), On ? "mail.a" : "mail.b");
        EXPECT_EQ(D->sePort->value(), On ? 587 : 465);
        EXPECT_EQ(D->eUser->text(), On ? "ua" : "ub");
        EXPECT_EQ(D->eEmailPass->text(), On ? "pa" : "pb");
        EXPECT_EQ(D->eEmailPass->echoMode(), QLineEdit::Password);
        // The setting is the index in the list: 3 shows explicit TLS, 1 shows implicit TLS, and
        // index 2, chosen below, is stored as 2. Reordering the list would change the meaning of
        // settings already stored. The proxy's authentication list works the same way.
        EXPECT_EQ(D->cbTLS->currentText(), On ? "Use Explicit TLS" : "Use Implicit TLS");
        EXPECT_EQ(D->eSender->text(), On ? "a@x" : "b@x");
        EXPECT_EQ(D->cbProxy->isChecked(), On);
        // The server field follows the check box. In the second pass it is greyed, yet it still
        // has to show the stored text.
        EXPECT_EQ(D->eProxyServer->isEnabled(), On);
        EXPECT_EQ(D->eProxyServer->text(), On ? "proxy.a" : "proxy.b");
        EXPECT_EQ(D->eUserName->text(), On ? "pua" : "pub");
        EXPECT_EQ(D->ePassword->text(), On ? "ppa" : "ppb");
        EXPECT_EQ(D->ePort->text(), On ? "3128" : "8080");
        EXPECT_EQ(D->cbAuth->currentText(), On ? "Basic" : "NTLM");
        // isHidden looks only at the widget's own state. isVisible would also be false for a
        // control on a page that is not in front.
        EXPECT_FALSE(D->cbMySQLExt->isHidden());

        // Store the opposite of what was loaded.
        for (const auto& [Box, Property] : kChecks)
            Child<QCheckBox>(D, Box)->setChecked(!On);
        D->cbDefaultProjectType->setCurrentIndex(1);
        D->cbTabStyle->setCurrentIndex(On ? 0 : 1);
        D->eTabs->setValue(7);
        D->eConTimeOut->setText("45");
        // Not a number, so the save stores 30 and not the 21 or 22 that was loaded.
        D->eCmdTimeOut->setText("abc");
        D->eHost->setText("smtp.new");
        D->sePort->setValue(2525);
        D->eUser->setText("newuser");
        D->eEmailPass->setText("newpass");
        D->cbTLS->setCurrentIndex(2);
        D->eSender->setText("new@x");
        // In the first pass this switches the proxy off. The server name entered next is stored
        // all the same, so turning the proxy off loses no data.
        D->cbProxy->setChecked(!On);
        D->eProxyServer->setText("proxy.new");
        D->eUserName->setText("pnew");
        D->ePassword->setText("ppnew");
        // The first pass enters "x12", which is no number, and the stored 3128 stays. The second
        // enters 9999, which replaces 8080. A bad port therefore keeps the old value, while a bad
        // time-out falls back to 30.
        D->ePort->setText(On ? "x12" : "9999");
        D->cbAuth->setCurrentIndex(2);
        D->bSave->click();
        // Waits until the dialog is deleted and not just hidden; otherwise Open in the next pass
        // could find the old one.
        ASSERT_TRUE(PumpUntil([&] { return M->findChild<TfSysSettings*>() == nullptr; }));
        for (const auto& [Box, Property] : kChecks)
            EXPECT_EQ(Prop(S, Property).toBool(), !On) << Property;
        EXPECT_EQ(S.ReadDefaultProjectType(), 1);
        EXPECT_EQ(S.ReadTabDisplay(), On ? tnsDB : tnsProject);
        EXPECT_EQ(S.ReadTabStops(), 7);
        EXPECT_EQ(S.ReadConnectionTimeOut(), 45);
        EXPECT_EQ(S.ReadCommandTimeout(), 30) << "a time-out that is not a number";
        EXPECT_EQ(S.ReadEmail_Host(), "smtp.new");
        EXPECT_EQ(S.ReadEmail_Port(), 2525);
        EXPECT_EQ(S.ReadEmail_User(), "newuser");
        EXPECT_EQ(S.ReadEmail_password(), "newpass");
        EXPECT_EQ(S.ReadEmail_TLS(), 2);
        EXPECT_EQ(S.ReadEmail_Sender(), "new@x");
        EXPECT_EQ(S.ReadHTTP_Proxy_Active(), !On);
        EXPECT_EQ(S.ReadHTTP_Proxy(), "proxy.new");
        EXPECT_EQ(S.ReadHTTP_User(), "pnew");
        EXPECT_EQ(S.ReadHTTP_Password(), "ppnew");
        EXPECT_EQ(S.ReadHTTP_Port(), On ? 3128 : 9999) << "a bad proxy port keeps the stored one";
        EXPECT_EQ(S.ReadHTTP_Proxy_Type(), 2);
    }
    // The main window saved the file on 11034; the passwords in it are enciphered.
    const QString Xml = ReadFile(ProjectFolder + "SystemSettings.xml");
    // ReadFile gives an empty string for a file it cannot open, and these two checks would hold
    // for that as well. The two checks on the password tags below prove that the file was read.
    EXPECT_FALSE(Xml.contains("newpass"));
    EXPECT_FALSE(Xml.contains("ppnew"));
    EXPECT_TRUE(Xml.contains("<Email_password>!"));
    EXPECT_TRUE(Xml.contains("<HTTP_Password>!"));
}

// Calls the two focus handlers directly instead of moving the focus. FolderExit does the work: it
// completes ".../Other" to ".../Other/" and proposes Reports, Temp and Script below it.
TEST_F(SysSettings, NewProjectFolderProposesSubfoldersAndRevertRestores) {
    TfSysSettings* D = Open();
    ASSERT_NE(D, nullptr);
    const QString Report = D->eReportFolder->text();
    D->FolderEnter(D->eDataFolder);
    D->eDataFolder->setText(Dir.path() + "/Other");
    D->FolderExit(D->eDataFolder);
    const QString New = Dir.path() + "/Other/";
    EXPECT_EQ(D->eDataFolder->text(), New);
    EXPECT_EQ(D->eReportFolder->text(), New + "Reports/");
    EXPECT_EQ(D->eTempLocation->text(), New + "Temp/");
    EXPECT_EQ(D->eScriptFolder->text(), New + "Script/");
    // The new folder holds no settings file, so the project list needs no refresh. The next test
    // has such a file and expects true.
    EXPECT_FALSE(D->FRefreshPM);
    EXPECT_TRUE(D->bRevertReport->isVisibleTo(D));
    // Takes back one proposal only. The report field gets the text it had on opening, while Temp
    // and Script stay under the new folder, which is why the save creates those two.
    D->bRevertReport->click();
    EXPECT_EQ(D->eReportFolder->text(), Report);
    EXPECT_FALSE(D->eDataFolder->styleSheet().isEmpty()) << "a folder that does not exist shows pale red";
    // Saving creates the missing folders.
    D->bSave->click();
    // Checked without running the event loop, so the folders have to be made within the click
    // itself.
    EXPECT_TRUE(QDir(New + "Script").exists());
    EXPECT_TRUE(QDir(New + "Temp").exists());
}

// The chosen folder already has a settings file. Prompt answers yes, so the file's tab stops and
// mail host replace the current ones, while the folders are taken from the dialog.
TEST_F(SysSettings, FolderWithSettingsFileLoadsItKeepingTheTypedFolders) {
    const QString Other = Dir.path() + "/Other/";
    {
        TSystemSettings S;
        S.WriteProjectFolder(Other);
        S.WriteTabStops(9);
        S.WriteEmail_Host("from.file");
        QDir().mkpath(Other);
        ASSERT_TRUE(S.Save());
    }
    TRecorder Forms("fRecorder");
    TfSysSettings* D = Open();
    ASSERT_NE(D, nullptr);
    // Stands in for the folder picker, which would wait for a user. It returns a path without the
    // closing slash, and the setting read back at the end has one.
    D->ChooseFolder = [&](const QString& Title, const QString&) {
        EXPECT_EQ(Title, "Set Primary Project Folder");
        return Dir.path() + "/Other";
    };
    D->bBrowseData->click();
    EXPECT_TRUE(D->FRefreshPM);
    EXPECT_TRUE(D->ChangedProjectFolder);
    D->eReportFolder->setText(Dir.path() + "/MyReports");
    D->bSave->click();
    // Ours, then the main window's own on 11034 with 1.
    ASSERT_EQ(Prompt.Questions.size(), 2) << Prompt.Questions.join("|").toStdString();
    EXPECT_TRUE(Prompt.Questions[0].startsWith("The project folder you selected has a settings file."));
    EXPECT_EQ(Prompt.Questions[1], "Update the project list to use your new project folder path ?");
    TSystemSettings& S = *M->Settings();
    EXPECT_EQ(S.ReadTabStops(), 9);
    EXPECT_EQ(S.ReadEmail_Host(), "from.file");
    EXPECT_EQ(S.ReadProjectFolder(), Other);
    // The report folder is the typed one with a slash added. The script folder was not touched by
    // hand and is the one proposed under the new project folder.
    EXPECT_EQ(S.ReadReportfolder(), Dir.path() + "/MyReports/");
    EXPECT_EQ(S.ReadScriptfolder(), Other + "Script/");
    // QList::value gives a default pair for an index outside the list, so a recorder that received
    // nothing fails the comparison instead of breaking off the run.
    EXPECT_EQ(Forms.Got.value(Forms.Got.size() - 1), (QPair<int, qintptr>{ZM_SaveSettings, 1}));
    EXPECT_EQ(TSettingsStore(StoreFile).ReadString(kProgramKey, kProjectFolderValue), Other);
}

// A plain file stands where a folder is needed, so "file/sub" cannot be created, whatever rights
// the user running the test has.
TEST_F(SysSettings, UncreatableFolderKeepsTheDialogOpen) {
    QFile Blocker(Dir.path() + "/file");
    ASSERT_TRUE(Blocker.open(QIODevice::WriteOnly));
    Blocker.close();
    TfSysSettings* D = Open();
    ASSERT_NE(D, nullptr);
    D->eScriptFolder->setText(Dir.path() + "/file/sub");
    D->bSave->click();
    // The dialog is meant to stay, so there is no event to wait for. The fixed time gives a wrong
    // close the chance to show.
    PumpFor(30);
    ASSERT_FALSE(M->ShownNotes().isEmpty());
    EXPECT_EQ(M->ShownNotes().last(), "Your Script path " + Dir.path() +
                                          "/file/sub cannot be created (and does not appear to exist). Save failed");
    EXPECT_TRUE(D->isVisible());
    // Compared with a closing slash, the form in which the settings keep folders.
    EXPECT_NE(M->Settings()->ReadScriptfolder(), Dir.path() + "/file/sub/");
}

TEST_F(SysSettings, TestEmailGoesToTheServerAndCancelKeepsTheSettings) {
    TLoopbackSmtpServer Server(false, true);
    ASSERT_TRUE(Server.Start());
    TSystemSettings& S = *M->Settings();
    S.WriteEmail_Host("old.host");
    TfSysSettings* D = Open();
    ASSERT_NE(D, nullptr);
    D->Master->setCurrentIndex(2);
    D->eHost->setText("127.0.0.1");
    D->sePort->setValue(Server.serverPort());
    D->eUser->setText("mailer");
    D->eEmailPass->setText("dialog-pass");
    D->cbTLS->setCurrentIndex(3);
    D->eSender->setText("zelvo@example.test");
    // This has no at sign, so the click only sets the label. The single mail counted at the end
    // shows that nothing was sent for it.
    D->eSendTo->setText("nobody");
    D->bTestEmail->click();
    EXPECT_EQ(D->lWaitDe->text(), "Invalid Test Email Address ");
    D->eSendTo->setText("dba@example.test");
    D->bTestEmail->click();
    EXPECT_EQ(D->lWaitDe->text(), "Attempting to send Test Email");
    // The button is off while the mail is on its way, which rules out a second send, and its
    // return is the sign the wait below looks for.
    EXPECT_FALSE(D->bTestEmail->isEnabled());
    ASSERT_TRUE(PumpUntil([&] { return D->bTestEmail->isEnabled(); }, 20000));
    EXPECT_EQ(D->lWaitDe->text(), "Mail sent");
    ASSERT_EQ(Server.Mails.size(), 1);
    EXPECT_TRUE(Server.Mails[0].Data.contains("Subject: Test Email from SQL Zelvo"));
    EXPECT_TRUE(Server.Mails[0].Encrypted);
    EXPECT_EQ(S.ReadEmail_Host(), "old.host") << "the test e-mail stores nothing";
    // The picture is written to the directory the test runs in.
    const QImage Shot = D->grab().toImage();
    EXPECT_TRUE(Shot.save("sys_settings_email.png"));
    D->bClose->click();
    ASSERT_TRUE(PumpUntil([&] { return M->findChild<TfSysSettings*>() == nullptr; }));
    EXPECT_EQ(S.ReadEmail_Host(), "old.host");
    EXPECT_EQ(S.ReadEmail_password(), "");
}

// "Check for Updates" and the background check, against a loopback service.
class UpdateCheck : public SysSettings {
protected:
    // The server starts first because the stored address is taken from it. A failed ASSERT leaves
    // only this hook and SetUp goes on, but the recorded failure still keeps the test body from
    // running.
    void BeforeStart(TSettingsStore& Store) override {
        ASSERT_TRUE(Server.Start());
        Store.WriteString(kProgramKey, kWebServiceUrlValue, "https://" + Server.Site() + "/svc");
        // The version check sends the last of these names, seen as "action=v" in the request body.
        Store.WriteString(kProgramKey, kWebServiceActionsValue, "e,f,v");
        Store.WriteString(kProgramKey, kWebServiceIDKeyValue, "k");
    }
    // Runs one check from start to answer. Reply and status are set before the request can go out,
    // and the count of notes is taken before any new one can come. A check that never became
    // pending would end the wait at once, hence the ASSERT before it.
    void Run(bool Background, const QByteArray& Answer, int Status = 200) {
        Server.Answer = Answer;
        Server.Status = Status;
        Notes = M->ShownNotes().size();
        if (Background)
            M->StartBackgroundUpdateCheck();
        else
            M->CheckForUpdates();
        ASSERT_TRUE(M->VersionCheckPending());
        ASSERT_TRUE(PumpUntil([&] { return !M->VersionCheckPending(); }, 20000));
    }
    // Skips the notes that were there when Run began: with 3 before and 4 now, mid(3) leaves the
    // one from the last check.
    QStringList NewNotes() const { return M->ShownNotes().mid(Notes); }
    TLoopbackHttpsServer Server;
    qsizetype Notes = 0;
};

TEST_F(UpdateCheck, BackgroundCheckAnswers) {
    // floor drops the time of day, so the next check is due from midnight. With 46027.6 as the
    // present, Today is 46027; a confirmed version gives 46028 and a new one 46034.
    const double Today = std::floor(NowAsDays());
    Run(true, "ok:confirmed this is the latest version. 6.0");
    EXPECT_TRUE(NewNotes().isEmpty());
    EXPECT_DOUBLE_EQ(M->Settings()->ReadNextCheck(), Today + 1);
    Run(true, "ok:Version 6.1<BR>is out<br>now");
    // The "ok:" in front is cut off, and <BR> becomes a line break in either case of letters.
    EXPECT_EQ(NewNotes(), QStringList{"Just received the latest update info and \r\nVersion 6.1\r\nis out\r\nnow"});
    EXPECT_DOUBLE_EQ(M->Settings()->ReadNextCheck(), Today + 7);
    Run(false, "ok:confirmed this is the latest version.");
    EXPECT_EQ(NewNotes(),
              QStringList{"Just received the latest update info and \r\nconfirmed this is the latest version."})
        << "a manual check always answers";
    Run(false, "", 500);
    ASSERT_EQ(NewNotes().size(), 1);
    EXPECT_EQ(NewNotes()[0], "Check for updates failed. Try visiting https://" + Server.Site());
    // Four runs made four requests, so the one answered with status 500 was not tried again.
    ASSERT_EQ(Server.Requests.size(), 4);
    EXPECT_TRUE(Server.Requests[0].Body.contains("&action=v&"));
}

TEST_F(UpdateCheck, TheUpdatesBoxFollowsItsSetting) {
    for (const bool On : {true, false}) {
        M->Settings()->WriteAutoUpdateCheck(On);
        TfSysSettings* D = Open();
        ASSERT_NE(D, nullptr);
        EXPECT_TRUE(D->cbUpdates->isEnabled());
        EXPECT_EQ(D->cbUpdates->isChecked(), On);
        D->cbUpdates->setChecked(!On);
        D->bSave->click();
        ASSERT_TRUE(PumpUntil([&] { return M->findChild<TfSysSettings*>() == nullptr; }));
        EXPECT_EQ(M->Settings()->ReadAutoUpdateCheck(), !On);
    }
}

// Without a web service the box is off and greyed with the reason, and a save keeps what was stored; "Reset
// Warnings" says how many hidden boxes show again.
TEST_F(SysSettings, UpdatesBoxWithoutAServiceAndWhatResetWarningsReset) {
    TSystemSettings& S = *M->Settings();
    S.WriteAutoUpdateCheck(true);
    // Two hidden flags are set here and the label counts two; the ResetReports setting does not
    // add to the number.
    S.WriteHideFirstSchema(true);
    S.WriteHideDataWarning(true);
    S.WriteResetReports(true);
    TfSysSettings* D = Open();
    ASSERT_NE(D, nullptr);
    EXPECT_FALSE(D->cbUpdates->isEnabled());
    EXPECT_FALSE(D->cbUpdates->isChecked());
    EXPECT_EQ(D->cbUpdates->toolTip(), "No web service is configured, so SQL Zelvo cannot check for software updates.");
    EXPECT_TRUE(D->lResetWarns->text().isEmpty());
    D->bResetWarns->click();
    EXPECT_EQ(D->lResetWarns->text(), "2 hidden warnings and tips show again, and so does the start-up notice.");
    // The reset works on the settings at the click and does not wait for Save. That is why the
    // second click, still in the same dialog, finds nothing hidden.
    EXPECT_FALSE(S.HideFirstSchema());
    EXPECT_FALSE(S.HideDataWarning());
    EXPECT_TRUE(S.ReadShowStartupNotice());
    D->Master->setCurrentIndex(1);
    PumpFor(30);
    D->grab().save("preferences_general.png");
    D->bResetWarns->click();
    EXPECT_EQ(D->lResetWarns->text(), "No warning or tip was hidden. The start-up notice shows again.");
    D->bSave->click();
    ASSERT_TRUE(PumpUntil([&] { return M->findChild<TfSysSettings*>() == nullptr; }));
    EXPECT_TRUE(S.ReadAutoUpdateCheck()) << "the stored choice waits for a web service";
}

TEST_F(SysSettings, CheckForUpdatesWithoutAServiceSaysSo) {
    M->CheckForUpdates();
    // No request is started, and the note is there as soon as the call returns, without running
    // the event loop.
    EXPECT_FALSE(M->VersionCheckPending());
    ASSERT_FALSE(M->ShownNotes().isEmpty());
    EXPECT_EQ(M->ShownNotes().last(), "Check for updates is not set up: no web service is configured");
}

// Without the main window: the dialog alone over its own settings, a recorder in the project manager's place.
TEST(SysSettingsAlone, OnlyTheGroupSortPostsTheResort) {
    QTemporaryDir Dir;
    TSystemSettings S;
    // All four folders name one that exists, so the save is not held up by a folder it would have
    // to create.
    S.WriteProjectFolder(Dir.path() + "/");
    S.WriteReportfolder(Dir.path() + "/");
    S.WriteTempfolder(Dir.path() + "/");
    S.WriteScriptfolder(Dir.path() + "/");
    TRecorder PM("fProjectManager");
    TAnswerPrompt Prompt;
    for (const bool ChangeSort : {false, true}) {
        SCOPED_TRACE(ChangeSort);
        TfSysSettings D(&S, &Prompt);
        D.Load(nullptr);
        D.findChild<QCheckBox*>("cbAutoSave")->toggle();
        D.eTabs->setValue(D.eTabs->value() + 1);
        if (ChangeSort) D.findChild<QCheckBox*>("cbPGSort")->toggle();
        D.bSaveClick();
        // The messages are posted, so they reach the recorder only once the event loop runs.
        PumpFor(50);
        // PM lives through both rounds, so its counts add up. The first round brings one
        // ZM_SaveSettings, the second makes it two, and only the second, which toggles cbPGSort,
        // brings a ZM_ResortGroups.
        EXPECT_EQ(PM.Count(ZM_ResortGroups), ChangeSort ? 1 : 0);
        EXPECT_EQ(PM.Count(ZM_SaveSettings), ChangeSort ? 2 : 1);
    }
}

} // namespace
