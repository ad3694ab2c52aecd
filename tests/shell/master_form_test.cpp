/*
 * Starts the whole program over a temporary settings store and project folder and checks the main
 * window: start-up order, settings, tabs, keys, messages, closing and the small dialogs. The
 * MasterForm fixture writes the store, Start builds a TProgramEntry, and StartAndSettle runs
 * events until the start-up trace is complete. Questions go to TFakePrompt, which records them and
 * answers as the test wants. The entry owns the window, so a TfMaster pointer is good until the
 * next start or the end of the entry. Closing flags, traces, tab builders and command-line state
 * are shared by the process and have to be put back.
 */
#include "shell/master_form.h"
#include "widgets/notes.h"

#include "core/base/errors.h"
#include "core/base/usage_trace.h"
#include "core/crypto/stored_password.h"
#include "core/model/compare_results.h"
#include "core/persist/base_xml.h"
#include "core/project/base_project.h"
#include "core/project/closing_flags.h"
#include "core/project/message_ids.h"
#include "core/project/on_completion.h"
#include "core/project/process_events.h"
#include "core/project/project_list.h"
#include "core/project/save_queue.h"
#include "core/settings/base_connection.h"
#include "core/settings/system_settings.h"
#include "mysql/mysql_library.h"
#include "platform/os/settings_store.h"
#include "schema/sqlserver/sqlserver_rules.h"
#include "shell/command_line.h"
#include "shell/feedback_form.h"
#include "shell/help_form.h"
#include "shell/program_entry.h"
#include "shell/project_manager_form.h"
#include "shell/reg_details.h"
#include "shell/remember_dialog.h"
#include "shell/small_forms.h"
#include "shell/sys_settings_form.h"
#include "shell/tab_manager.h"
#include "shell/user_prompt.h"
#include "shell/web/web_access.h"
#include "tests/mysql/mysql_test_db.h"
#include "tests/shell/project_manager_stand_in.h"
#include "tests/shell/shell_test_support.h"
#include "tests/shell/tab_test_support.h"
#include "widgets/control_helpers.h"
#include "widgets/html_view.h"
#include "widgets/msg_dialog.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

#include <sys/stat.h>

// Declared outside the unnamed namespace, since a function declared in there would be local to
// this source and could not be linked to its definition elsewhere.
QString ProbeOraclePlaceholderPassword();

namespace {

// Takes the place of the user. A question is recorded before OnConfirm runs, and Answer is read
// after it, so a callback can count the current question and still choose the answer to it.
class TFakePrompt : public IUserPrompt {
public:
    bool Confirm(const QString& Text) override {
        Questions.append(Text);
        if (OnConfirm) OnConfirm();
        return Answer;
    }
    void ShowMessage(const QString& Text) override { Messages.append(Text); }
    QStringList Questions, Messages;
    bool Answer = true;
    std::function<void()> OnConfirm;
};

// One start of the program over a temporary machine store and project folder.
class MasterForm : public testing::Test {
protected:
    // The store names the project folder, but the folder itself is not created here: a first start
    // has to make it.
    void SetUp() override {
        ClearTraces();
        ASSERT_TRUE(Dir.isValid());
        ProjectFolder = Dir.path() + "/Projects/";
        StoreFile = Dir.path() + "/store.ini";
        TSettingsStore Store(StoreFile);
        Store.WriteString(kProgramKey, kProjectFolderValue, ProjectFolder);
    }
    void TearDown() override {
        // The program ends first, while the prompt, the store file and the folder it was started
        // with still exist. Closing it can set the flags that the lines below clear for the next
        // test.
        Entry.reset();
        SetStoredPasswordKey(QString(), QString());
        SetKeyStateHook(nullptr);
        SetProgramClosing(false);
        SetThreadClosing(false);
        SetThreadCloseRequested(false);
        ResetCommandLineState();
        ClearTraces();
    }

    TfMaster* Start(const QStringList& Params = {}) {
        // Ends an earlier program before the next is built, which makes window pointers from the
        // previous start invalid.
        Entry.reset();
        TEntryOptions O;
        O.Arguments = QStringList{"SQLQRV_SM"} + Params;
        O.StoreFileName = StoreFile;
        // The entry keeps using the fixture's prompt while it runs, so the prompt must outlive it.
        O.Prompt = &Prompt;
        Entry = std::make_unique<TProgramEntry>(O);
        EXPECT_TRUE(Entry->Start());
        return Entry->Master();
    }
    // Runs the start-up messages to their end.
    TfMaster* StartAndSettle(const QStringList& Params = {}) {
        TfMaster* M = Start(Params);
        // Trace code 119 marks the end of the start-up messages. A program that closes itself
        // would not record it, so Closed() ends the wait as well. The short pump afterwards lets
        // messages posted at the very end run.
        EXPECT_TRUE(PumpUntil([this] { return TraceToText().contains("119,") || Entry->Closed(); }));
        PumpFor(30);
        return M;
    }
    // Writes the text as it is, so a test can also supply a file that is not valid XML.
    void WriteSettings(const QString& Body) {
        QDir().mkpath(ProjectFolder);
        QFile F(ProjectFolder + "SystemSettings.xml");
        // An ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(Body.toUtf8());
    }
    // The settings as a finished start-up leaves them: no questions.
    void WriteQuietSettings() {
        TSystemSettings S;
        S.WriteProjectFolder(ProjectFolder);
        // State 2 together with the notice switched off is what a start leaves behind after both
        // questions were answered.
        S.WriteStartupMsgState(2);
        S.WriteShowStartupNotice(false);
        S.MBounds = {40, 30, 900, 700};
        QDir().mkpath(ProjectFolder);
        ASSERT_TRUE(S.Save());
    }
    // The next question is shown as the window shows it, its picture saved, and answered (No unless Yes).
    void AnswerOnScreen(TfMaster* M, const QString& Picture, bool Yes = false) {
        Prompt.Answer = Yes;
        Prompt.OnConfirm = [this, M, Picture, Yes] {
            // Queued before Confirm is called, because Confirm does not return until a button is
            // pressed. The timer then fires inside the dialog's own event loop.
            QTimer::singleShot(0, [M, Picture, Yes] {
                PumpUntil([] { return OpenDialog("startup") != nullptr; });
                auto* Box = qobject_cast<TfMsgDialog*>(OpenDialog("startup"));
                if (!Box) return;
                PumpFor(300);
                M->grab().save(QDir::currentPath() + "/" + Picture);
                (Yes ? Box->bMsgDlgB3 : Box->bMsgDlgB4)->click();
            });
            TDialogPrompt(M->pBasePanel).Confirm(Prompt.Questions.last());
        };
    }
    // Gives the place of a code in the order of recording, counted from 1. With the trace
    // "119,722,118," the code 118 is at index 2 of 3 and gives 1, 722 gives 2 and 119 gives 3. A
    // code that was not recorded gives -1.
    int IndexInTrace(int Code) const {
        // TraceToText is newest first; the position from the end is the order of recording.
        const QStringList Codes = TraceToText().split(',', Qt::SkipEmptyParts);
        const qsizetype I = Codes.indexOf(QString::number(Code));
        return I < 0 ? -1 : int(Codes.size() - I);
    }

    // Members are destroyed from the bottom up, so the program goes before the prompt it points
    // to, and the folder goes last.
    QTemporaryDir Dir;
    QString ProjectFolder, StoreFile;
    TFakePrompt Prompt;
    std::unique_ptr<TProgramEntry> Entry;
};

// The shell's tests run without the form libraries: the project manager is the stand-in.
TfProjectManagerStandIn* StandIn(TfMaster* M) {
    auto* PM = dynamic_cast<TfProjectManagerStandIn*>(M->TabMgr()->ProjectManager());
    EXPECT_TRUE(PM);
    return PM;
}

// Compares the pixels with the first one and stops at the first difference. The area is clipped to
// the picture and must overlap it, since the first pixel is read without a further check.
bool NotOneColour(const QImage& Image, const QRect& Area) {
    const QRect R = Area.intersected(Image.rect());
    const QRgb First = Image.pixel(R.topLeft());
    for (int Y = R.top(); Y <= R.bottom(); ++Y)
        for (int X = R.left(); X <= R.right(); ++X)
            if (Image.pixel(X, Y) != First) return true;
    return false;
}

TEST_F(MasterForm, FirstStartBuildsTheWindowAndAsksWhileThePMTabComesUp) {
    // These values must be in the store before the start, because the program installs them as it
    // comes up. The digest suffix is left out so that its default can be checked too.
    TSettingsStore Store(StoreFile);
    Store.WriteString(kProgramKey, "Stored Key", "SITE-KEY-TEXT");
    Store.WriteString(kProgramKey, "Temp Login Password", "Site#Temp1");
    Store.WriteString(kProgramKey, "Oracle Placeholder Password", "Site#Ora1");
    Store.WriteString(kProgramKey, "Script Digest Prefix", "pre");
    bool PMAtFirstQuestion = false;
    Prompt.OnConfirm = [&] {
        // Pumps events during the first question alone, as a real message box would with its own
        // loop.
        if (Prompt.Questions.size() == 1) {
            // A question box runs its own loop: the posted start of the project manager gets through meanwhile.
            PumpFor(30);
            PMAtFirstQuestion = Entry->Master()->TabMgr()->ProjectManager() != nullptr;
        }
    };
    TfMaster* M = StartAndSettle();
    ASSERT_TRUE(M);
    // Secrets are installed from the store before anything is read; an absent one keeps its default.
    EXPECT_EQ(StoredKeyText(0), "SITE-KEY-TEXT");
    // The second key is not in the store, so the built-in default has to be in force.
    EXPECT_EQ(StoredKeyText(1), DefaultStoredPassPhrase());
    EXPECT_EQ(TempLoginPassword(), "Site#Temp1");
    EXPECT_EQ(ProbeOraclePlaceholderPassword(), "Site#Ora1");
    EXPECT_EQ(ScriptDigestAffixes().Prefix, "pre");
    EXPECT_EQ(ScriptDigestAffixes().Suffix, TScriptDigestAffixes().Suffix);

    EXPECT_TRUE(M->isVisible());
    // Edited projects can wait for the background saver while the window lives.
    EXPECT_TRUE(SaveQueue());
    EXPECT_EQ(M->tbMaster->tabText(0), "Project Manager");
    EXPECT_EQ(TTabManager::TagOf(M->tbMaster, 0), 1);
    EXPECT_EQ(M->windowTitle(), "SQL Zelvo");
    EXPECT_TRUE(M->bOptions->isEnabled());
    EXPECT_TRUE(M->bHelp->isEnabled());

    // 11035, 11094 (the project manager tab), 11062, in this order.
    EXPECT_LT(IndexInTrace(118), IndexInTrace(722));
    EXPECT_LT(IndexInTrace(722), IndexInTrace(119));
    // Both first-start questions are answered Yes, the prompt's default. The first switches on the
    // jump to a run, the second the moving of tabs.
    ASSERT_EQ(Prompt.Questions.size(), 2);
    EXPECT_TRUE(PMAtFirstQuestion);
    EXPECT_TRUE(M->Settings()->ReadAutoJumpToRun());
    EXPECT_TRUE(M->Settings()->ReadAllowTabMove());
    EXPECT_EQ(M->Settings()->ReadStartupMsgState(), 2);
    EXPECT_FALSE(M->Settings()->ReadShowStartupNotice());
    // The answer takes effect on the tab bar in this same start, not after the next one.
    EXPECT_TRUE(M->tbMaster->isMovable());

    // The missing project folder was created and said so, as news in the information colour, not as an error.
    EXPECT_TRUE(QDir(ProjectFolder).exists());
    const QString Created = "Created the project folder " + M->Settings()->ReadProjectFolder();
    EXPECT_TRUE(M->TabMgr()->ShownAlerts().contains(Created)) << M->TabMgr()->ShownAlerts().join('\n').toStdString();
    const QList<TClearPanel*> Notes = ShowingNotes();
    // The alert text alone does not tell its kind or its place, so the panel itself is looked up
    // by its message.
    const auto Note = std::find_if(Notes.begin(), Notes.end(), [&](TClearPanel* N) { return N->FMsg == Created; });
    ASSERT_NE(Note, Notes.end());
    // An information note, since making the folder is normal on a first start.
    EXPECT_EQ((*Note)->Kind(), nkInfo);
    // It sits below the row of tabs and the top-right buttons, which stay free to click.
    EXPECT_GE((*Note)->y(), M->gpTabPanel->geometry().bottom());
    // Both rectangles have to be in the window's coordinates to be compared, so the button's
    // corner is mapped to the window first.
    for (const QAbstractButton* B : {M->bOptions, M->bHelp, M->bFeedback})
        EXPECT_FALSE((*Note)->geometry().intersects(QRect(B->mapTo(M, QPoint(0, 0)), B->size())))
            << B->objectName().toStdString();
    EXPECT_FALSE(M->TabMgr()->ShownAlerts().contains("Cannot load System Settings"));

    QStringList Menu;
    // Separators are actions too and would add empty texts to the list.
    for (const QAction* A : M->pAppOptions->actions())
        if (!A->isSeparator()) Menu.append(A->text());
    EXPECT_EQ(Menu, (QStringList{"Preferences", "Bulk Project Tools", "Check for Updates", "Release Notes", "About",
                                 "Move to Default Screen"}));

    // A known size before the picture is taken. The pump lets the new layout be painted.
    M->resize(1000, 700);
    PumpFor(30);
    const QImage Shot = M->grab().toImage();
    Shot.save(QDir::currentPath() + "/shell_master_form.png");
    EXPECT_GE(Shot.width(), 875);
    EXPECT_GE(Shot.height(), 650);
    EXPECT_EQ(M->gpTabPanel->height(), 33);
    // A row of tabs that was not painted would come out in a single colour.
    EXPECT_TRUE(NotOneColour(Shot, M->gpTabPanel->geometry()));
    // The top-right buttons show a picture, no letter, and say which menu they open.
    const std::pair<const QAbstractButton*, QString> Tips[] = {
        {M->bOptions, "Options"}, {M->bHelp, "Help"}, {M->bFeedback, "Provide us with feedback"}};
    for (const auto& [B, Tip] : Tips) {
        const QRect Area(B->mapTo(M, QPoint(0, 0)), B->size());
        EXPECT_TRUE(NotOneColour(Shot, Area)) << B->objectName().toStdString();
        EXPECT_TRUE(B->text().isEmpty()) << B->objectName().toStdString();
        EXPECT_EQ(B->toolTip(), Tip);
    }
}

// Each first-start answer is in the settings file once given, so a window started after it does not ask it again,
// and writing it keeps what another window saved meanwhile.
TEST_F(MasterForm, EachFirstStartAnswerIsKeptWhenGiven) {
    // Reads the file into a new settings object, so the checks see what was saved and not what the
    // window holds in memory.
    const auto OnDisk = [this] {
        auto S = std::make_unique<TSystemSettings>();
        S->WriteProjectFolder(ProjectFolder);
        EXPECT_TRUE(S->Load());
        return S;
    };
    bool AutoSaveBefore = false;
    Prompt.OnConfirm = [&] {
        // While the second question is open, the first answer must already be on disk: state 1 and
        // the jump switched on. The notice is still on, because its question has not been answered
        // yet.
        if (Prompt.Questions.size() != 2) return;
        const auto S = OnDisk();
        EXPECT_EQ(S->ReadStartupMsgState(), 1);
        EXPECT_TRUE(S->ReadAutoJumpToRun());
        EXPECT_TRUE(S->ReadShowStartupNotice());
        // Another window saves a preference of its own while this one asks.
        AutoSaveBefore = S->ReadAutoSaveProject();
        // The opposite of whatever the file held, so the later check does not depend on the
        // default. A window that wrote back its own older copy of all settings would undo it.
        S->WriteAutoSaveProject(!AutoSaveBefore);
        EXPECT_TRUE(S->Save());
    };
    TfMaster* M = StartAndSettle();
    ASSERT_TRUE(M);
    ASSERT_EQ(Prompt.Questions.size(), 2);
    const auto S = OnDisk();
    EXPECT_EQ(S->ReadStartupMsgState(), 2);
    EXPECT_TRUE(S->ReadAllowTabMove());
    EXPECT_FALSE(S->ReadShowStartupNotice());
    EXPECT_EQ(S->ReadAutoSaveProject(), !AutoSaveBefore);
    // A window started now, this one still open, asks nothing.
    TFakePrompt LaterPrompt;
    TEntryOptions O;
    O.Arguments = QStringList{"SQLQRV_SM"};
    O.StoreFileName = StoreFile;
    O.Prompt = &LaterPrompt;
    // The first program has already recorded 119. Without this the wait below would end at once.
    ClearTraces();
    auto Later = std::make_unique<TProgramEntry>(O);
    ASSERT_TRUE(Later->Start());
    EXPECT_TRUE(PumpUntil([&] { return TraceToText().contains("119,") || Later->Closed(); }));
    PumpFor(30);
    EXPECT_TRUE(LaterPrompt.Questions.isEmpty()) << LaterPrompt.Questions.join('\n').toStdString();
    Later.reset();
}

// A first start on a clean home names the project folder it made in the machine settings, and leaves App Location
// for the configurator to choose; a settings file that cannot be written is a warning, and the start goes on.
TEST_F(MasterForm, FirstStartWritesTheProjectFolderIntoTheMachineSettings) {
    // A home of its own below the temporary folder, so the real documents folder stays untouched.
    const TFreshHome Home(Dir.path() + "/home");
    ASSERT_TRUE(QDir(Home.Path).exists());
    // SetUp's store names a project folder. Without the store the program has to fall back to the
    // default folder below Documents.
    ASSERT_TRUE(QFile::remove(StoreFile));
    const QString Expected = Home.Path + "/Documents/SQL QRVSM/";

    TfMaster* M = StartAndSettle();
    ASSERT_TRUE(M);
    EXPECT_EQ(M->Settings()->ReadProjectFolder(), Expected);
    EXPECT_TRUE(QDir(Expected).exists());
    {
        const TSettingsStore Store(StoreFile);
        EXPECT_EQ(Store.ReadString(kProgramKey, kProjectFolderValue), Expected);
        // The start writes the project folder into the store but leaves the application's location
        // unset.
        EXPECT_FALSE(Store.ValueExists(kProgramKey, kAppLocationValue));
    }
    EXPECT_FALSE(M->TabMgr()->ShownAlerts().join('\n').contains("machine settings"));

    // A settings path below a plain file cannot be written.
    QFile Blocker(Dir.path() + "/blocker");
    ASSERT_TRUE(Blocker.open(QIODevice::WriteOnly));
    Blocker.close();
    StoreFile = Dir.path() + "/blocker/store.ini";
    // Ends the first program, so M has to be taken anew.
    M = StartAndSettle();
    ASSERT_TRUE(M);
    const QString Warning = "The machine settings " + StoreFile + " cannot be written";
    EXPECT_TRUE(M->TabMgr()->ShownAlerts().contains(Warning)) << M->TabMgr()->ShownAlerts().join('\n').toStdString();
    const QList<TClearPanel*> Notes = ShowingNotes();
    const auto Note = std::find_if(Notes.begin(), Notes.end(), [&](TClearPanel* N) { return N->FMsg == Warning; });
    ASSERT_NE(Note, Notes.end());
    EXPECT_EQ((*Note)->Kind(), nkWarning);
    // The warning does not stop the program.
    EXPECT_FALSE(Entry->Closed());
}

// A first start in a fresh home under the usual umask: reports and scripts go below the project folder and the log
// into it, as the README and the help say; nothing lands loose in the documents folder, and the settings file is
// readable by its owner alone.
TEST_F(MasterForm, FirstStartPutsItsFoldersWhereTheReadmeSays) {
    const TFreshHome Home(Dir.path() + "/home");
    ASSERT_TRUE(QFile::remove(StoreFile));
    // Under 022 an ordinary new file is readable by all. Finding 0600 later therefore shows that
    // the program sets the mode itself.
    const mode_t KeptMask = umask(022);
    // Puts the mask back even when a failed ASSERT leaves the test early; it holds for the whole
    // process.
    const auto RestoreMask = qScopeGuard([KeptMask] { umask(KeptMask); });
    const QString Projects = Home.Path + "/Documents/SQL QRVSM/";

    TfMaster* M = StartAndSettle();
    ASSERT_TRUE(M);
    for (const char* Sub : {"Reports", "Script"})
        EXPECT_TRUE(QDir(Projects + Sub).exists()) << Sub;
    TfSysSettings* D = M->ShowSysSettings();
    ASSERT_TRUE(D);
    PumpFor(50);
    EXPECT_EQ(D->eReportFolder->text(), Projects + "Reports/");
    EXPECT_EQ(D->eScriptFolder->text(), Projects + "Script/");
    D->grab().save(QDir::currentPath() + "/first_start_folders.png");
    D->bClose->click();
    // The dialog goes away through the event loop, so the window is closed once the dialog is
    // really gone.
    ASSERT_TRUE(PumpUntil([M] { return M->findChild<TfSysSettings*>() == nullptr; }));
    M->close();
    ASSERT_TRUE(Entry->Closed());

    // Read after the close, from the file, with the project folder set first so that Load knows
    // where to look.
    TSystemSettings Saved;
    Saved.WriteProjectFolder(Projects);
    ASSERT_TRUE(Saved.Load());
    EXPECT_EQ(Saved.ReadReportfolder(), Projects + "Reports/");
    EXPECT_EQ(Saved.ReadScriptfolder(), Projects + "Script/");
    EXPECT_EQ(Saved.ReadLogFolder(), Projects);
    struct stat St {};
    ASSERT_EQ(stat(QFile::encodeName(Projects + "SystemSettings.xml").constData(), &St), 0);
    // The mask keeps the permission bits and drops the file type, which st_mode holds as well.
    EXPECT_EQ(St.st_mode & 0777, 0600u);
    // Hidden entries are listed too, so a stray dot file in Documents would also fail the test.
    EXPECT_EQ(QDir(Home.Path + "/Documents").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"SQL QRVSM"});
}

// Bulk Project Tools closes every tab: the tabs holding work are named first, and No keeps every tab open.
TEST_F(MasterForm, BulkProjectToolsAsksBeforeClosingTabsThatHoldWork) {
    WriteQuietSettings();
    TfMaster* M = StartAndSettle();
    // The project manager is tab 0, so the stubs become tabs 1, 2 and 3. Help gets no HoldsWork
    // and must not be named in the question.
    OpenStubTab(M->TabMgr(), "Edit Shop");
    M->TabMgr()->ItemAt(1)->HoldsWork = [] { return true; };
    OpenStubTab(M->TabMgr(), "Help");
    OpenStubTab(M->TabMgr(), "SS: shop - shop_test");
    M->TabMgr()->ItemAt(3)->HoldsWork = [] { return true; };
    QAction* Bulk = nullptr;
    for (QAction* A : M->pAppOptions->actions())
        if (A->text() == "Bulk Project Tools") Bulk = A;
    ASSERT_TRUE(Bulk);

    // The question as the window shows it; No.
    AnswerOnScreen(M, "bulk_tools_asks.png");
    // Returns after the question has been answered, so the checks can follow directly.
    Bulk->trigger();
    ASSERT_EQ(Prompt.Questions.size(), 1);
    EXPECT_EQ(Prompt.Questions[0], "Bulk Project Tools closes every open tab. These tabs hold work that is not saved "
                                   "or not run:\r\n\r\nEdit Shop\r\nSS: shop - shop_test\r\n\r\nClose them and open "
                                   "the tools?");
    EXPECT_EQ(M->tbMaster->count(), 4);
    EXPECT_EQ(StandIn(M)->BulkToolsShown(), 0);

    // Yes closes them and opens the tools; with nothing held there is nothing to ask.
    Prompt.OnConfirm = nullptr;
    Prompt.Answer = true;
    Bulk->trigger();
    EXPECT_EQ(M->tbMaster->count(), 1);
    EXPECT_EQ(StandIn(M)->BulkToolsShown(), 1);
    OpenStubTab(M->TabMgr(), "Help");
    Bulk->trigger();
    // Still two questions after three triggers: with just the help tab open nothing holds work,
    // and the tools open straight away.
    EXPECT_EQ(Prompt.Questions.size(), 2);
    EXPECT_EQ(M->tbMaster->count(), 1);
    EXPECT_EQ(StandIn(M)->BulkToolsShown(), 2);
}

TEST_F(MasterForm, EveryButtonAndMenuItemReachesATabThatSaysItIsNotBuilt) {
    WriteQuietSettings();
    TfMaster* M = StartAndSettle();
    M->bHelpClick();
    // The help tab is opened by way of the event loop, so the test waits for the second tab.
    PumpUntil([M] { return M->tbMaster->count() == 2; });
    M->bFeedbackClick();
    // Items left out would close the tabs, move the window or wait in a dialog that nobody ends
    // here.
    for (QAction* A : M->pAppOptions->actions())
        if (!A->isSeparator() && A->text() != "Move to Default Screen" && A->text() != "Bulk Project Tools" &&
            A->text() != "Release Notes" && A->text() != "About")
            A->trigger();
    QStringList Tabs;
    for (int I = 0; I < M->tbMaster->count(); ++I)
        Tabs.append(M->tbMaster->tabText(I));
    // Preferences opens the settings dialog, "Check for Updates" answers with a note.
    // Feedback drops its panel; Release Notes and About wait dimmed (ShellForms).
    EXPECT_EQ(Tabs, (QStringList{"Project Manager", "Help"}));
    EXPECT_NE(M->findChild<QDialog*>("fSysSettings"), nullptr);
    EXPECT_TRUE(M->ShownNotes().contains("Check for updates is not set up: no web service is configured"));
    const TTabItem* Help = M->TabMgr()->ItemAt(1);
    ASSERT_TRUE(Help && Help->Form);
    EXPECT_EQ(Help->Form->objectName(), "fHelp");
    EXPECT_EQ(M->tbMaster->tabToolTip(1), "Display help");
    // No question once the start-up notices were answered; an empty project list asks for a new project.
    EXPECT_TRUE(Prompt.Questions.isEmpty());
    EXPECT_EQ(StandIn(M)->StatusText(), "The project list and the project editor are not built yet.");
}

TEST_F(MasterForm, AutomationWithoutTheFormLibraryNeverAsksAndSaysSo) {
    // No quiet settings are written, so an ordinary start would ask its two questions here. A
    // project name on the command line must suppress them.
    TfMaster* M = StartAndSettle({"Nightly Compare"});
    EXPECT_TRUE(M->isVisible());
    EXPECT_TRUE(Prompt.Questions.isEmpty());
    EXPECT_EQ(CLIProjectNames(), QStringList{"Nightly Compare"});
    EXPECT_TRUE(M->ShownNotes().contains("Command-line runs need the project manager's form library."));
    EXPECT_FALSE(Entry->Closed());
}

TEST_F(MasterForm, DamagedSettingsFileAlertsAndKeepsDefaults) {
    // The text breaks off inside a closing tag. The state 2 before the break must not be taken as
    // loaded settings.
    WriteSettings("<SystemSettings><StartupMsgState>2</Start");
    TfMaster* M = StartAndSettle();
    EXPECT_TRUE(M->TabMgr()->ShownAlerts().contains("Cannot load System Settings"));
    EXPECT_EQ(M->Settings()->ReadConnectionTimeOut(), 30);
    // The project folder comes from the store and survives the damaged file. cleanPath removes a
    // difference in the closing slash.
    EXPECT_EQ(QDir::cleanPath(M->Settings()->ReadProjectFolder()), QDir::cleanPath(ProjectFolder));
}

// A folder that keeps no owner-only mode is named where the user looks and in the error log, from whichever thread
// wrote there; after the program's end no one is told.
TEST_F(MasterForm, AFolderWithoutOwnerOnlyModesIsNamedInANoteAndTheErrorLog) {
    WriteQuietSettings();
    TfMaster* M = StartAndSettle();
    // The start installs this callback, and code that saves files can call it from any thread.
    ASSERT_TRUE(OwnerOnlyRefused());
    const QString Text =
        QStringLiteral("The folder /media/stick keeps no owner-only file mode (Operation not "
                       "permitted): the files saved there can be read by other users of this machine.");
    // The worker has ended before the wait begins, but its note reaches the window through the
    // event loop of the main thread.
    std::thread([&] { OwnerOnlyRefused()(Text); }).join();
    EXPECT_TRUE(PumpUntil([&] { return M->ShownNotes().contains(Text); }, 5000))
        << M->ShownNotes().join('|').toStdString();
    QFile Log(ErrorLogFileName(M->Settings()));
    ASSERT_TRUE(Log.open(QIODevice::ReadOnly)) << Log.fileName().toStdString();
    EXPECT_TRUE(QString::fromUtf8(Log.readAll()).contains(Text));
    Entry.reset();
    // The callback is taken out with the program, so a late call has no dead window to reach.
    EXPECT_FALSE(OwnerOnlyRefused());
}

TEST_F(MasterForm, QuietRunStaysHiddenSavesNothingAndFailsClearly) {
    // Start and not StartAndSettle, because a quiet run closes itself and its first moments have
    // to be seen: the window must be hidden from the beginning.
    TfMaster* M = Start({"proj", "/Q"});
    EXPECT_FALSE(M->isVisible());
    ASSERT_TRUE(PumpUntil([this] { return Entry->Closed(); }));
    EXPECT_FALSE(M->isVisible());
    // The project manager used in these tests cannot run projects, so the quiet run ends with the
    // failure code.
    EXPECT_EQ(Entry->ExitCode(), -1);
    // Exec on a program that has already closed returns the exit code instead of waiting in an
    // event loop.
    EXPECT_EQ(Entry->Exec(), -1);
    EXPECT_FALSE(QFile::exists(ProjectFolder + "SystemSettings.xml"));
    EXPECT_TRUE(Prompt.Questions.isEmpty());
}

TEST_F(MasterForm, HomeHeldSkipsTheRunsAndAQuietRunEnds) {
    // Makes the program see the Home key as held down for as long as the hook is set; TearDown
    // removes it.
    SetKeyStateHook([](int Key) { return Key == Qt::Key_Home; });
    TfMaster* M = Start({"proj", "/Q"});
    ASSERT_TRUE(PumpUntil([this] { return Entry->Closed(); }));
    EXPECT_EQ(Entry->ExitCode(), -1);
    EXPECT_FALSE(M->isVisible());

    // Without /Q the window stays and nothing runs.
    SetProgramClosing(false);
    M = StartAndSettle({"proj"});
    EXPECT_TRUE(M->isVisible());
    EXPECT_FALSE(Entry->Closed());
    // The note would appear if a run had been tried, so its absence shows that the key skipped the
    // run.
    EXPECT_FALSE(M->ShownNotes().contains("Command-line runs need the project manager's form library."));
}

TEST_F(MasterForm, CloseSavesThePlacementAndTheNextStartRestoresIt) {
    WriteQuietSettings();
    TfMaster* M = StartAndSettle();
    M->setGeometry(120, 90, 960, 720);
    PumpFor(20);
    // The window system may change the position or size that was asked for, so the real geometry
    // is the one to compare with.
    const QRect Normal = M->geometry();
    M->close();
    ASSERT_TRUE(Entry->Closed());
    EXPECT_EQ(Entry->ExitCode(), 0);
    TSystemSettings Saved;
    Saved.WriteProjectFolder(ProjectFolder);
    ASSERT_TRUE(Saved.Load());
    // The place is stored as left, top, width and height: a window at 120, 90 of 960 by 720 gives
    // "120,90,960,720".
    EXPECT_EQ(Saved.ReadStBounds(),
              QString("%1,%2,%3,%4").arg(Normal.x()).arg(Normal.y()).arg(Normal.width()).arg(Normal.height()));
    EXPECT_FALSE(Saved.ReadIsMaximised());
    EXPECT_EQ(Saved.ReadMonitorPlacement(), 0);

    M = StartAndSettle();
    EXPECT_EQ(M->geometry(), Normal);
    // The pump lets the maximised state take hold before the close saves it.
    M->showMaximized();
    PumpFor(30);
    M->close();
    ASSERT_TRUE(Entry->Closed());

    M = StartAndSettle();
    EXPECT_TRUE(M->isMaximized());
    // The geometry from before maximising must be kept too, so that restoring the window leads
    // back to it.
    EXPECT_EQ(M->normalGeometry(), Normal);
    Entry.reset();
    // The background saver exists no longer than the window.
    EXPECT_FALSE(SaveQueue());
}

// A close that a tab refuses leaves the program as it was, and the next request asks again: Cancel keeps the edit
// however often the user closes.
TEST_F(MasterForm, ACloseThatATabRefusesLeavesTheProgramAsItWasAndTheNextAsksAgain) {
    WriteQuietSettings();
    TfMaster* M = StartAndSettle();
    OpenStubTab(M->TabMgr(), "Other");
    OpenStubTab(M->TabMgr(), "Edits");
    bool Refuse = true;
    int Asked = 0;
    M->TabMgr()->ItemAt(2)->CanClose = [&] {
        ++Asked;
        return !Refuse;
    };
    // Starts on the first tab, so that the move to the refusing tab 2 can be seen.
    M->tbMaster->setCurrentIndex(0);

    // Two rounds, because a flag left up by the first refused close could let the second one
    // through without asking.
    for (int Request = 1; Request <= 2; ++Request) {
        M->close();
        EXPECT_TRUE(M->isVisible());
        EXPECT_FALSE(Entry->Closed());
        // Once per request: neither skipped nor asked twice.
        EXPECT_EQ(Asked, Request);
        EXPECT_FALSE(ProgramClosing());
        EXPECT_FALSE(ThreadCloseRequested());
        // The tab "Other" did not refuse, yet it must still be open.
        EXPECT_EQ(M->tbMaster->count(), 3);
        EXPECT_EQ(M->tbMaster->currentIndex(), 2);
        EXPECT_EQ(M->BaseCaption(), "");
    }
    // The bus works again.
    PostToMaster(MakeTextMessage(ZM_ShowNote, 0, 0, "still open"));
    PumpFor(20);
    EXPECT_TRUE(M->ShownNotes().contains("still open"));

    Refuse = false;
    M->close();
    EXPECT_EQ(Asked, 3);
    EXPECT_TRUE(Entry->Closed());
    EXPECT_TRUE(ProgramClosing());
}

// The close asks every tab holding work before any tab closes and while the program still runs: a script never run
// is named, an editor asks its own question, and No or Cancel to either keeps every tab open.
TEST_F(MasterForm, TheCloseAsksEveryTabHoldingWorkBeforeAnyCloses) {
    WriteQuietSettings();
    TfMaster* M = StartAndSettle();
    OpenStubTab(M->TabMgr(), "Edit Shop");
    TTabItem* Editor = M->TabMgr()->ItemAt(1);
    // ClosingWhenAsked starts as true, so a later false can only come from the callback having run
    // while the program was not yet closing.
    bool Refuse = true, ClosingWhenAsked = true;
    int Asked = 0, CloseQueries = 0;
    Editor->HoldsWork = [] { return true; };
    // The two hooks stand for different moments: AskBeforeClose is asked while every tab is still
    // open, CanClose as the tab itself closes.
    Editor->AskBeforeClose = [&] {
        ++Asked;
        ClosingWhenAsked = ProgramClosing();
        return !Refuse;
    };
    Editor->CanClose = [&] {
        ++CloseQueries;
        return true;
    };
    OpenStubTab(M->TabMgr(), "Help");
    OpenStubTab(M->TabMgr(), "SS: shop - shop_test");
    M->TabMgr()->ItemAt(3)->HoldsWork = [] { return true; };

    // The unrun script is named as the window shows it; No leaves the user on the tab they were on.
    const TTabItem* Help = M->TabMgr()->ItemAt(2);
    ASSERT_TRUE(Help && Help->Form);
    M->tbMaster->setCurrentIndex(2);
    ASSERT_TRUE(PumpUntil([Help] { return Help->Form->isVisible(); }));
    AnswerOnScreen(M, "close_names_unrun_script.png");
    M->close();
    // One question naming the script alone. The editor holds work too, but it has a question of
    // its own.
    ASSERT_EQ(Prompt.Questions.size(), 1);
    EXPECT_EQ(Prompt.Questions[0], "SQL Zelvo closes every open tab as it exits. These tabs hold work that is not "
                                   "saved or not run:\r\n\r\nSS: shop - shop_test\r\n\r\nClose them and exit?");
    EXPECT_FALSE(Entry->Closed());
    EXPECT_EQ(M->tbMaster->count(), 4);
    // After No to the script there is no point in asking the editor.
    EXPECT_EQ(Asked, 0);
    PumpFor(100);
    // Looked at after a pause, so a tab switch that was merely posted would show up as well.
    EXPECT_EQ(M->tbMaster->currentIndex(), 2);
    EXPECT_TRUE(Help->Form->isVisible());
    M->grab().save(QDir::currentPath() + "/close_no_keeps_tab.png");

    // Yes to the script; the editor's own Cancel then keeps every tab, and shows the editor.
    Prompt.OnConfirm = nullptr;
    Prompt.Answer = true;
    M->close();
    // The script is asked about again, since the earlier No settled nothing for later closes.
    EXPECT_EQ(Prompt.Questions.size(), 2);
    EXPECT_EQ(Asked, 1);
    EXPECT_FALSE(ClosingWhenAsked);
    EXPECT_FALSE(Entry->Closed());
    EXPECT_EQ(M->tbMaster->count(), 4);
    EXPECT_EQ(M->tbMaster->currentIndex(), 1);

    // Both agree: the editor is not asked again as it closes.
    Refuse = false;
    M->close();
    EXPECT_EQ(Asked, 2);
    // The editor agreed through AskBeforeClose, so its CanClose is skipped and the user does not
    // get the same question twice.
    EXPECT_EQ(CloseQueries, 0);
    EXPECT_TRUE(Entry->Closed());
}

// The On Completion step "Close SQL Zelvo" closes as the window's close does: every tab holding work is asked before
// any closes, a tab that opens while a question waits is asked too, and Cancel or No keeps every tab open and the run's
// log says the program stayed open.
TEST_F(MasterForm, CloseSQLZelvoOfAnOnCompletionListAsksAsTheWindowsCloseDoes) {
    WriteQuietSettings();
    TfMaster* M = StartAndSettle();
    TTabManager* Tabs = M->TabMgr();
    OpenStubTab(Tabs, "Edit Shop");
    TTabItem* Editor = Tabs->ItemAt(1);
    bool Refuse = true, OpenMeanwhile = false;
    int Asked = 0, TabsWhenAsked = 0;
    Editor->HoldsWork = [] { return true; };
    Editor->AskBeforeClose = [&] {
        ++Asked;
        // Taken at the moment of asking, to prove that no tab had been closed by then.
        TabsWhenAsked = M->tbMaster->count();
        // A compare's On Completion makes its script while the question waits.
        if (OpenMeanwhile) Tabs->ItemAt(OpenStubTab(Tabs, "SS: made meanwhile"))->HoldsWork = [] { return true; };
        return !Refuse;
    };
    OpenStubTab(Tabs, "Help");
    OpenStubTab(Tabs, "SS: shop - shop_test");
    Tabs->ItemAt(3)->HoldsWork = [] { return true; };
    const TTabItem* Help = Tabs->ItemAt(2);
    M->tbMaster->setCurrentIndex(2);
    ASSERT_TRUE(PumpUntil([Help] { return Help->Form->isVisible(); }));

    // A run whose list ends with Close SQL Zelvo, logging.
    TProjectListItem* Item = StandIn(M)->ProjectList()->Add();
    auto Run = std::make_unique<TSchemaCompareProject>();
    // List and Close are plain pointers into the project. Moving the project into the item below
    // changes its owner, not its place, so they stay usable.
    TOnCompletion* List = Run->OnCompletion();
    List->Active = true;
    List->ActiveLog = true;
    List->ActualLogFilename = Dir.filePath("oc.log");
    TCompleteItem* Close = List->Add();
    Close->ActionID = 20;
    Item->RunProject = std::move(Run);
    const QString StayedOpen = "On Completion: the close was called off; SQL Zelvo stays open";

    // The script is named as the window shows it, Yes; the editor is asked while every tab is open, Cancel.
    AnswerOnScreen(M, "on_completion_close_names_unrun_script.png", true);
    // Performs the closing step directly, without a real compare before it.
    Tabs->PerformOnComplete(Item, Close, 0);
    ASSERT_EQ(Prompt.Questions.size(), 1);
    EXPECT_EQ(Prompt.Questions[0], "SQL Zelvo closes every open tab as it exits. These tabs hold work that is not "
                                   "saved or not run:\r\n\r\nSS: shop - shop_test\r\n\r\nClose them and exit?");
    EXPECT_EQ(Asked, 1);
    // The project manager and the three stubs.
    EXPECT_EQ(TabsWhenAsked, 4);
    EXPECT_FALSE(Entry->Closed());
    EXPECT_FALSE(ProgramClosing());
    EXPECT_EQ(M->tbMaster->count(), 4);
    // The log grows with every attempt: one line after the first refusal and two after the second.
    EXPECT_EQ(ReadUtf16Log(List->ActualLogFilename).count(StayedOpen), 1)
        << ReadUtf16Log(List->ActualLogFilename).toStdString();

    // The editor agrees, and a script tab opens while it asks: that one is named too; No keeps everything.
    Prompt.OnConfirm = [this] { Prompt.Answer = Prompt.Questions.size() < 3; };
    Refuse = false;
    OpenMeanwhile = true;
    Tabs->PerformOnComplete(Item, Close, 0);
    ASSERT_EQ(Prompt.Questions.size(), 3);
    EXPECT_EQ(Prompt.Questions[2], "SQL Zelvo closes every open tab as it exits. These tabs hold work that is not "
                                   "saved or not run:\r\n\r\nSS: made meanwhile\r\n\r\nClose them and exit?");
    // The editor agreed the second time, but the tab that opened meanwhile was turned down, so the
    // close was still called off.
    EXPECT_EQ(Asked, 2);
    EXPECT_FALSE(Entry->Closed());
    EXPECT_EQ(M->tbMaster->count(), 5);
    EXPECT_EQ(ReadUtf16Log(List->ActualLogFilename).count(StayedOpen), 2);

    // Yes to all: the program ends, and no tab closed before the last answer.
    OpenMeanwhile = false;
    Prompt.OnConfirm = nullptr;
    Prompt.Answer = true;
    Tabs->PerformOnComplete(Item, Close, 0);
    EXPECT_EQ(Asked, 3);
    // Four tabs plus the one opened during the earlier question: all were open when the last
    // answer was given.
    EXPECT_EQ(TabsWhenAsked, 5);
    EXPECT_TRUE(Entry->Closed());
    EXPECT_EQ(Entry->ExitCode(), 0);
}

TEST_F(MasterForm, KeysWorkAcrossTabs) {
    WriteQuietSettings();
    TfMaster* M = StartAndSettle();
    for (const char* Caption : {"One", "Two", "Three"})
        OpenStubTab(M->TabMgr(), Caption);
    // Sends both halves of a key stroke to the tab bar, so it does not matter whether the window
    // acts on the press or on the release.
    auto Press = [M](int Key, Qt::KeyboardModifiers Mods) {
        QKeyEvent Down(QEvent::KeyPress, Key, Mods);
        QCoreApplication::sendEvent(M->tbMaster, &Down);
        QKeyEvent Up(QEvent::KeyRelease, Key, Mods);
        QCoreApplication::sendEvent(M->tbMaster, &Up);
    };
    Press(Qt::Key_1, Qt::AltModifier);
    EXPECT_EQ(M->tbMaster->currentIndex(), 1);
    // Alt with a digit picks the tab of that index. There are four tabs, so 5 has no target and
    // the selection stays.
    Press(Qt::Key_5, Qt::AltModifier);
    EXPECT_EQ(M->tbMaster->currentIndex(), 1);
    // Alt+0 goes to the project manager, which Ctrl+W must not close: the count stays at 4. On tab
    // 3 the same key closes the tab.
    Press(Qt::Key_0, Qt::AltModifier);
    Press(Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(M->tbMaster->count(), 4);
    Press(Qt::Key_3, Qt::AltModifier);
    Press(Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(M->tbMaster->count(), 3);
    Press(Qt::Key_F11, Qt::NoModifier);
    ASSERT_TRUE(M->FeedbackForm());
    EXPECT_TRUE(M->FeedbackForm()->pFeedbackPanel->isVisible());
}

TEST_F(MasterForm, CtrlTabWalksTheHistoryWithoutReorderingIt) {
    WriteQuietSettings();
    TfMaster* M = StartAndSettle();
    for (const char* Caption : {"One", "Two", "Three"})
        OpenStubTab(M->TabMgr(), Caption);
    // Focus order, newest first: Three, Two, One, Project Manager.
    const QList<int> Before = M->TabHistory();
    ASSERT_EQ(Before.size(), 4);
    // Three steps from the newest tab lead to the oldest. Control stays held, as the modifier on
    // both events says.
    for (int I = 0; I < 3; ++I) {
        QKeyEvent Tab(QEvent::KeyPress, Qt::Key_Tab, Qt::ControlModifier);
        QCoreApplication::sendEvent(M, &Tab);
        QKeyEvent TabUp(QEvent::KeyRelease, Qt::Key_Tab, Qt::ControlModifier);
        QCoreApplication::sendEvent(M, &TabUp);
    }
    // Steps taken while Control is held must not count as visits, or the walk would swing between
    // the two newest tabs.
    EXPECT_EQ(M->TabHistory(), Before);
    EXPECT_EQ(M->tbMaster->tabText(M->tbMaster->currentIndex()), "Project Manager");
    // Letting go of Control ends the walk, and now the chosen tab moves to the front of the
    // history.
    QKeyEvent CtrlUp(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    QCoreApplication::sendEvent(M, &CtrlUp);
    EXPECT_EQ(M->TabHistory().front(), 0);
}

TEST_F(MasterForm, FastTabSwitchesCostOneTabUpdate) {
    WriteQuietSettings();
    TfMaster* M = StartAndSettle();
    OpenStubTab(M->TabMgr(), "One");
    OpenStubTab(M->TabMgr(), "Two");
    // Updates still due from opening the tabs must be over before the count is taken as the
    // starting point.
    PumpUntil([M] { return M->BaseCaption().isEmpty() && M->TabMgr()->UpdateCount() > 0; });
    PumpFor(100);
    const int Before = M->TabMgr()->UpdateCount();
    // No events run between these switches, so the updates they ask for have to merge into one.
    for (int I = 0; I < 20; ++I)
        M->tbMaster->setCurrentIndex(I % 3);
    PumpUntil([M, Before] { return M->TabMgr()->UpdateCount() > Before; });
    PumpFor(100);
    EXPECT_EQ(M->TabMgr()->UpdateCount(), Before + 1);
}

TEST_F(MasterForm, AProjectFolderChangeWithARefusingTabLeavesTheListAlone) {
    WriteQuietSettings();
    TfMaster* M = StartAndSettle();
    TfProjectManagerStandIn* PM = StandIn(M);
    const int AtStart = PM->ListChanges(); // the list its start loaded
    OpenStubTab(M->TabMgr(), "Edits");
    // This tab refuses to close, which must hold back the change of the project list.
    M->TabMgr()->ItemAt(1)->CanClose = [] { return false; };
    OpenStubTab(M->TabMgr(), "Other");
    // With 1 as its parameter the message leads to the question about the project list; with 2,
    // further down, no question comes.
    TMessageRec Change = MakeMessageRec(ZM_SaveSettings, 1, 0);
    M->HandleMessage(Change);
    EXPECT_TRUE(M->ShownNotes().last().startsWith("One or more tabs is still open"));
    EXPECT_EQ(PM->ListChanges(), AtStart);
    EXPECT_TRUE(Prompt.Questions.isEmpty());
    // The other tab was closed all the same.
    EXPECT_EQ(M->tbMaster->count(), 2);

    M->TabMgr()->ItemAt(1)->CanClose = nullptr;
    M->HandleMessage(Change);
    EXPECT_EQ(M->tbMaster->count(), 1);
    EXPECT_EQ(PM->ListChanges(), AtStart + 3);
    EXPECT_EQ(Prompt.Questions, QStringList{"Update the project list to use your new project folder path ?"});
    TMessageRec NoQuestion = MakeMessageRec(ZM_SaveSettings, 2, 0);
    M->HandleMessage(NoQuestion);
    // Still the one question from before.
    EXPECT_EQ(Prompt.Questions.size(), 1);
}

TEST_F(MasterForm, TheProjectManagerTabStaysFirst) {
    WriteQuietSettings();
    TfMaster* M = StartAndSettle();
    OpenStubTab(M->TabMgr(), "One");
    OpenStubTab(M->TabMgr(), "Two");
    // Tries to move the first tab away, then below to put another in front of it. Both moves must
    // be undone, while a move among the other tabs stands.
    M->tbMaster->moveTab(0, 2);
    EXPECT_EQ(M->tbMaster->tabText(0), "Project Manager");
    M->tbMaster->moveTab(2, 0);
    EXPECT_EQ(M->tbMaster->tabText(0), "Project Manager");
    M->tbMaster->moveTab(1, 2);
    EXPECT_EQ(M->tbMaster->tabText(2), "One");
}

TEST_F(MasterForm, ClosingARunTabSelectsItsEditorAndClosesItsScriptTab) {
    WriteQuietSettings();
    TfMaster* M = StartAndSettle();
    TTabManager* T = M->TabMgr();
    // Builds an empty widget for the three tab types, so the tab rules can be tested without their
    // real forms.
    const auto Plain = [](TTabManager&, TTabItem& I, TProjectListItem*, int) { I.Form = new QWidget; };
    for (TTabType K : {ttProjectEdit, ttSchemaCompare, ttScript})
        RegisterTabBuilder(K, Plain);
    TFakeProjectManager List;
    TProjectListItem* A = List.List.Add();
    A->ID = 1;
    TProjectListItem* B = List.List.Add();
    B->ID = 2;
    for (TProjectListItem* I : {A, B}) {
        // Marked as existing and saved.
        I->IsNew = false;
        I->WriteSaved(true);
    }
    A->RunProject = std::make_unique<TSchemaCompareProject>();
    T->Command(ttProjectEdit, A);
    T->NewTab(ttSchemaCompare, A);
    T->Command(ttScript, A);
    T->Command(ttProjectEdit, B);
    // The project manager, the editor, compare and script of A, and the editor of B.
    ASSERT_EQ(M->tbMaster->count(), 5);
    T->SelectTab(T->FindTab(A, ttSchemaCompare));
    PumpFor(50);

    // The signal that the tab bar gives when the cross on a tab is clicked.
    emit M->tbMaster->tabCloseRequested(T->IndexOfID(T->FindTab(A, ttSchemaCompare)));
    PumpFor(50);
    // The compare tab took its script tab with it; both editors and the project manager remain.
    EXPECT_EQ(M->tbMaster->count(), 3);
    EXPECT_EQ(T->FindTab(A, ttScript), -1);
    // Not the neighbour the tab bar would pick, but the item's own editor.
    EXPECT_EQ(T->ItemAt(M->tbMaster->currentIndex())->ProjectItem, A);
    EXPECT_EQ(T->ItemAt(M->tbMaster->currentIndex())->TabType, ttProjectEdit);
    // The builders are registered for the whole process, so they are removed for later tests.
    for (TTabType K : {ttProjectEdit, ttSchemaCompare, ttScript})
        RegisterTabBuilder(K, {});
    // The tabs point to items of the local list, which goes away at the end of this test, before
    // TearDown ends the window.
    T->CloseAll(A);
    T->CloseAll(B);
}

TEST(MasterFormColour, ALowColourScreenWarnsOnce) {
    TSystemSettings S;
    // 24 bits are enough. 16 bits warn once, and the settings remember it, so the same check says
    // nothing the second time.
    EXPECT_FALSE(TfMaster::LowColourCheck(24, &S));
    EXPECT_TRUE(TfMaster::LowColourCheck(16, &S));
    EXPECT_FALSE(TfMaster::LowColourCheck(16, &S));
    EXPECT_TRUE(S.NoWarnColor());
}

// Receivers of one project item.
class TItemForm : public TMessageReceiver {
public:
    TItemForm(const QString& Name, int ID) : TMessageReceiver(Name), ID(ID) {}
    void HandleMessage(TMessageRec& Message) override {
        // Keeps the messages meant for its own item, so a broadcast can be checked by who took it.
        if (IsForItem(Message, ID)) Got.append(Message.Msg);
    }
    int ID;
    QList<int> Got;
};

TEST_F(MasterForm, MessagesCarryTheirTextsAndStayWithTheirItem) {
    WriteQuietSettings();
    TfMaster* M = StartAndSettle();
    {
        // The variable is overwritten before the event loop runs. The note must show the earlier
        // text, so the message cannot depend on the sender's string.
        QString Text = QStringLiteral("Saved %1 objects").arg(3);
        PostToMaster(MakeTextMessage(ZM_ShowNote, 0, 0, Text));
        Text = "overwritten by the sender";
    }
    PumpFor(20);
    EXPECT_TRUE(M->ShownNotes().contains("Saved 3 objects"));

    TItemForm A("fItemA", 7), B("fItemB", 8);
    // The last number, 7, is the item. The broadcast is open to both receivers, but just the first
    // one has that ID.
    BroadcastToForms(MakeMessageRec(ZM_RunState, 0, 7), false);
    EXPECT_EQ(A.Got, QList<int>{ZM_RunState});
    EXPECT_TRUE(B.Got.isEmpty());

    // While closing the bus delivers nothing; the window's own posts still run.
    SetProgramClosing(true);
    PostToMaster(MakeTextMessage(ZM_ShowNote, 0, 0, "by the bus"));
    // Posted to the window itself and not over the bus; its trace code 133 must be the newest
    // entry.
    M->PostToSelf(ZM_BetaDone);
    PumpFor(20);
    SetProgramClosing(false);
    EXPECT_FALSE(M->ShownNotes().contains("by the bus"));
    EXPECT_TRUE(TraceToText().startsWith("133,"));
}

TEST_F(MasterForm, ExceptionsOfEventHandlersReachTheErrorHandler) {
    WriteQuietSettings();
    TfMaster* M = StartAndSettle();
    // Queued, so that the exception is thrown from the event loop as in a real handler, and not
    // through the test.
    QMetaObject::invokeMethod(
        qApp, [] { throw EZelvoError("handler failed"); }, Qt::QueuedConnection);
    PumpFor(20);
    EXPECT_EQ(M->ErrorHandler().TotalErrorCount, 1);
    // The error is counted once the main thread has handled the posted message.
    PostError("posted from a worker");
    PumpFor(20);
    EXPECT_EQ(M->ErrorHandler().TotalErrorCount, 2);
}

} // namespace

TEST_F(MasterForm, ATabSwitchIsRefusedWhileAHostedFormWaits) {
    WriteQuietSettings();
    TfMaster* M = StartAndSettle();
    OpenStubTab(M->TabMgr(), "One");
    M->tbMaster->setCurrentIndex(1);
    auto* Form = new QDialog(M->pBasePanel);
    Form->resize(200, 100);
    int DuringWait = -1;
    // Set before the wait begins, so it fires inside the loop of ShowDimModal, where the switch is
    // tried.
    QTimer::singleShot(0, [&] {
        M->tbMaster->setCurrentIndex(0);
        DuringWait = M->tbMaster->currentIndex();
        // Ends the wait. The number is what ShowDimModal returns.
        Form->done(1);
    });
    EXPECT_EQ(ShowDimModal("EP", M->pBasePanel, nullptr, Form), 1);
    EXPECT_EQ(DuringWait, 1);
    // The same switch works again once the form is gone.
    M->tbMaster->setCurrentIndex(0);
    EXPECT_EQ(M->tbMaster->currentIndex(), 0);
}

// ---- the small forms ----

using ShellForms = MasterForm;

TEST_F(ShellForms, FeedbackNeedsATextAndSendsTheRecordOnce) {
    WriteQuietSettings();
    TfMaster* M = StartAndSettle();
    M->bFeedbackClick();
    TfGeneral* F = M->FeedbackForm();
    ASSERT_TRUE(F);
    EXPECT_TRUE(F->pFeedbackPanel->isVisible());
    ASSERT_EQ(F->FeedbackList().size(), 1u);
    TFeedbackData* R = F->Feedback();
    // Blanks do not count as a text: nothing may be written into the record.
    F->eComment->setPlainText("   ");
    F->bSendClick();
    EXPECT_TRUE(M->ShownNotes().contains("Please enter some feedback"));
    EXPECT_EQ(R->Comment, "");

    // Ticked: the picture goes as lower-case hexadecimal JPEG text.
    F->eComment->setPlainText("The compare is fast");
    F->rbBug->setChecked(true);
    F->cbScreenCap->setChecked(true);
    F->cbContact->setChecked(true);
    F->eEmail->setText("me@example.com");
    ClearTraces();
    F->bSendClick();
    EXPECT_EQ(R->Comment, "The compare is fast");
    // 3 is the type of the bug button.
    EXPECT_EQ(R->FeedBackType, 3);
    EXPECT_TRUE(R->SendImage);
    EXPECT_TRUE(R->AllowContact);
    EXPECT_EQ(R->Email, "me@example.com");
    EXPECT_EQ(R->ScreenCap, QString::fromLatin1(F->OriginalJpeg().toHex()));
    EXPECT_TRUE(R->ScreenCap.startsWith("ffd8")); // a JPEG
    EXPECT_TRUE(F->eComment->toPlainText().isEmpty());
    // Sending sets the form back to its defaults, so the next feedback does not inherit the
    // choices of the last.
    EXPECT_TRUE(F->rbThought->isChecked());
    EXPECT_FALSE(F->cbScreenCap->isChecked());
    EXPECT_FALSE(F->pFeedbackPanel->isVisible());
    // 11048 reaches the main window, which hands the record on and marks it sent.
    ASSERT_TRUE(PumpUntil([&] { return R->Sent; }));

    // Not ticked: no picture field.
    M->bFeedbackClick();
    // Opening the panel again uses the same record, so R still points to the current one. Its old
    // picture has to be emptied.
    ASSERT_EQ(F->FeedbackList().size(), 1u);
    F->eComment->setPlainText("Another thought");
    F->bSendClick();
    EXPECT_EQ(R->ScreenCap, "");
    EXPECT_FALSE(R->SendImage);
}

struct TRememberCase {
    const char* Name;
    TRememberMode Mode;
    bool IsSwitch;
    const char* Title;
    // The beginning of the text is enough, as the full text is longer.
    const char* TextStart;
    bool OK;
    // The caption of the second button: "&Close" where there is nothing to decide, "&Cancel"
    // beside OK.
    const char* Other;
    bool Logo;
};

class ShellFormsRemember : public testing::TestWithParam<TRememberCase> {};

TEST_P(ShellFormsRemember, FillsTitleTextButtonsAndLogo) {
    const TRememberCase& C = GetParam();
    TfRemberDlg D;
    D.Load(C.Mode, C.IsSwitch);
    // Shown before the checks, because the parts of a hidden window all report that they are not
    // visible.
    D.show();
    EXPECT_EQ(D.lTitle->text(), C.Title);
    EXPECT_TRUE(D.mInfo->toPlainText().startsWith(C.TextStart)) << D.mInfo->toPlainText().toStdString();
    EXPECT_EQ(D.bOK->isVisible(), C.OK);
    EXPECT_EQ(D.bCancel->text(), C.Other);
    EXPECT_EQ(D.iLogo->isVisible(), C.Logo);
    EXPECT_EQ(D.cbNoShow->text(), "Do not show again");
}

// The switched row must speak of the SOURCE in title and text, since the script then changes that
// side.
INSTANTIATE_TEST_SUITE_P(
    Modes, ShellFormsRemember,
    testing::Values(TRememberCase{"Beta", rmBeta, false, "Version 6 - BETA Version",
                                  "This version is still under development!", false, "&Close", true},
                    TRememberCase{"SchemaScript", rmSchemaScript, false, "Execute Change Script on Target",
                                  "This process WILL change your target database schema!", true, "&Cancel", false},
                    TRememberCase{"SchemaScriptSwitched", rmSchemaScript, true, "Execute Change Script on SOURCE",
                                  "This process WILL change your SOURCE database schema!", true, "&Cancel", false},
                    TRememberCase{"DataScript", rmDataScript, false, "Execute Change Script on Target",
                                  "This process WILL change your target database data!", true, "&Cancel", false},
                    TRememberCase{"FirstSchema", rmFirstSchema, false, "First Time Schema Compare Help",
                                  "Click Display button to change the Compare layout.", false, "&Close", false}),
    [](const testing::TestParamInfo<TRememberCase>& I) { return std::string(I.param.Name); });

TEST_F(ShellForms, ReleaseNotesAndAboutWaitDimmedAndRefuseATabSwitch) {
    WriteQuietSettings();
    TfMaster* M = StartAndSettle();
    OpenStubTab(M->TabMgr(), "One");
    M->tbMaster->setCurrentIndex(0);
    for (const char* Which : {"fReleaseNotes", "fStartUp"}) {
        bool Dimmed = false;
        int IndexDuring = -1;
        QString Text;
        // Runs while the dialog waits. It has to be set first, because the call that shows the
        // dialog does not return before accept.
        QTimer::singleShot(50, M, [&] {
            Dimmed = IsDimModalActive(QString());
            M->tbMaster->setCurrentIndex(1);
            IndexDuring = M->tbMaster->currentIndex();
            auto* D = M->findChild<QDialog*>(Which);
            ASSERT_TRUE(D);
            // One of the two casts fits, depending on which dialog is open.
            if (auto* N = qobject_cast<TfReleaseNotes*>(D)) Text = N->reRelNotes->toPlainText();
            if (auto* A = qobject_cast<TfStartUp*>(D)) Text = A->lProductName->text();
            D->accept();
        });
        const int Result = QString(Which) == "fReleaseNotes" ? M->ShowReleaseNotes() : M->ShowAbout();
        EXPECT_EQ(Result, QDialog::Accepted) << Which;
        EXPECT_TRUE(Dimmed) << Which;
        EXPECT_EQ(IndexDuring, 0) << Which;
        EXPECT_TRUE(Text.startsWith("SQL Zelvo")) << Text.toStdString();
        // With the dialog gone the window must no longer be dimmed.
        EXPECT_FALSE(IsDimModalActive(QString()));
    }
}

// In-window dialogs draw their own panel over the dimmed window: the texts and buttons sit on the dialog's face,
// under a title strip when the form has a title, and the window behind is its darkened picture, never black.
TEST_F(ShellForms, AboutAndTheTipsBoxDrawTheirOwnPanel) {
    WriteQuietSettings();
    TfMaster* M = StartAndSettle();
    M->resize(1000, 700);
    PumpFor(50);
    struct TSeen {
        QImage Shot;
        QPoint Face;
        QString Title;
    };
    const auto Look = [M](QDialog* D) {
        // Returned with an empty picture when the dialog does not sit in the expected panel; that
        // is checked after both waits.
        TSeen Seen;
        auto* Panel = qobject_cast<QFrame*>(D->parentWidget());
        if (!Panel || Panel->objectName() != "pDimModal") return Seen;
        if (auto* T = Panel->findChild<QLabel*>("lDimModalTitle"); T && T->isVisible()) Seen.Title = T->text();
        // A point 3 pixels from the lower left corner, where the dialog's own face shows and no
        // control covers it.
        Seen.Face = D->mapTo(M, QPoint(3, D->height() - 3));
        Seen.Shot = M->grab().toImage();
        return Seen;
    };
    TSeen About, Tips;
    QTimer::singleShot(100, M, [&] {
        auto* D = M->findChild<TfStartUp*>("fStartUp");
        ASSERT_TRUE(D);
        About = Look(D);
        D->accept();
    });
    M->ShowAbout();
    // The pointer turns null if the dialog is deleted during the wait. Deleting on close is
    // switched off so that the caller can still read it.
    QPointer<TfRemberDlg> Dlg = new TfRemberDlg(M->pBasePanel);
    Dlg->setAttribute(Qt::WA_DeleteOnClose, false);
    Dlg->Load(rmFirstSchema, false);
    QTimer::singleShot(100, M, [&] {
        Tips = Look(Dlg);
        Dlg->accept();
    });
    ShowDimModal("tips", M->pBasePanel, nullptr, Dlg);
    // Back with its owner after the wait, for the caller to read.
    ASSERT_TRUE(Dlg);
    // During the wait the dialog was a child of the dimming panel; now it must be with its first
    // parent again.
    EXPECT_EQ(Dlg->parentWidget(), M->pBasePanel);
    delete Dlg;
    const QColor Face(244, 250, 255);
    for (const TSeen* Seen : {&About, &Tips}) {
        ASSERT_FALSE(Seen->Shot.isNull()) << "no dialog panel";
        EXPECT_EQ(Seen->Shot.pixelColor(Seen->Face), Face);
        // A point of the window outside the dialog. It may be dark, but it must be brighter than
        // 40 of 255.
        EXPECT_GT(qGray(Seen->Shot.pixel(20, 600)), 40) << "the window behind is black";
    }
    EXPECT_EQ(About.Title, "About SQL Zelvo");
    EXPECT_EQ(Tips.Title, QString()) << "the tips box carries its title in its own label";
    About.Shot.save("about.png");
    Tips.Shot.save("tips_box.png");
}

TEST_F(ShellForms, ARememberDialogWaitingWhileTheProgramClosesAnswersCancel) {
    WriteQuietSettings();
    TfMaster* M = StartAndSettle();
    QPointer<TfRemberDlg> Dlg = new TfRemberDlg(M->pBasePanel);
    Dlg->setAttribute(Qt::WA_DeleteOnClose, false);
    Dlg->Load(rmSchemaScript, false);
    // Closes the window while the question about the change script is open. The wait must end with
    // Cancel, so that the script does not count as agreed to.
    QTimer::singleShot(50, M, [M] { M->close(); });
    EXPECT_EQ(ShowDimModal("warndlg1", M->pBasePanel, nullptr, Dlg), mrCancel);
    EXPECT_TRUE(Entry->Closed());
    EXPECT_FALSE(IsDimModalActive(QString()));
    delete Dlg;
}

TEST(ShellFormsNotes, MissingNotesSayTheyCannotBeLoaded) {
    TfReleaseNotes N;
    N.Load(":/no/such/notes.html");
    EXPECT_EQ(N.reRelNotes->toPlainText(), "SQL Zelvo Release Notes\nError loading data..");
    // Without a name the program's own notes are loaded and replace the error text.
    N.Load();
    EXPECT_TRUE(N.reRelNotes->toPlainText().contains("Version 6.0"));
}

// A compare tab that lists what its result holds, group by group.
class TResultListForm : public QPlainTextEdit, public IRunTab {
public:
    void SetTabID(int ID) override { FTabID = ID; }
    void SetProject(TBaseProject* P) override { FProject = P; }
    void SetCurPMItem(TProjectListItem* I) override { FItem = I; }
    void Pending(bool) override { setPlainText("Processing..."); }
    void Load() override {
        QStringList Lines{QString("Schema compare of %1 (tab %2)").arg(FItem ? FItem->ProjectName : "?").arg(FTabID),
                          ""};
        auto* P = dynamic_cast<TSchemaCompareProject*>(FProject);
        // Without a project of this type, or without results, the heading is all that is shown.
        if (P && P->CompareResults())
            for (TPersistent* G : *P->CompareResults()->ResultGroups()) {
                auto* Group = dynamic_cast<TCompareResultGroup*>(G);
                // Groups that are empty get no line.
                if (!Group || !Group->Results() || Group->Results()->Count() == 0) continue;
                // One counter for each status, with the status number as the index, so the numbers
                // must stay within 0 to 4.
                int N[5] = {};
                for (TPersistent* R : *Group->Results())
                    if (auto* C = dynamic_cast<TCompareResult*>(R)) ++N[int(C->Status)];
                // A different column order counts as a change: two modified and one reordered
                // object give 3 changed.
                Lines.append(QString("%1: %2 same, %3 only in source, %4 only in target, %5 changed")
                                 .arg(Group->ObjectType)
                                 .arg(N[osSame])
                                 .arg(N[osAdded])
                                 .arg(N[osDeleted])
                                 .arg(N[osModified] + N[osColOrderDiffers]));
            }
        setPlainText(Lines.join('\n'));
    }
    QString Caption() const override { return "Compare " + (FItem ? FItem->ProjectName : QString()); }
    QString Hint() const override { return FItem ? FItem->AlertMsg : QString(); }

private:
    int FTabID = -1;
    TBaseProject* FProject = nullptr;
    TProjectListItem* FItem = nullptr;
};

TEST_F(ShellForms, RunWindowAfterTheRoadRun) {
    ZELVO_REQUIRE_MARIADB(server);
    RegisterMySQLLibrary();
    TMySQLTestDb Src(server), Tgt(server);
    // An empty text is the sign of success; otherwise the failure prints the error.
    ASSERT_EQ(Src.RunFixture("roundtrip_src.sql"), QString());
    ASSERT_EQ(Tgt.RunFixture("roundtrip_tgt.sql"), QString());
    WriteQuietSettings();
    TfMaster* M = StartAndSettle();
    M->resize(1000, 640);
    TSchemaCompareProject P;
    P.WriteFilePath(ProjectFolder);
    P.WriteProjectName("Road");
    P.WriteSourceType("TMySQLConnection");
    P.WriteTargetType("TMySQLConnection");
    P.CreateOptions();
    // The casts rely on the source and target types written above: CreateOptions has to come after
    // them and before the connections are filled.
    Src.Fill(*static_cast<TMySQLConnection*>(P.ReadSourceConnection()));
    Tgt.Fill(*static_cast<TMySQLConnection*>(P.ReadTargetConnection()));
    ASSERT_TRUE(P.SaveProject());
    TFakeProjectManager List;
    TProjectListItem* Item = List.List.Add();
    Item->ID = 7;
    Item->ProjectName = "Road";
    // The item points to the file that SaveProject has just written.
    Item->ProjectFilename = ProjectFolder + "Road.wkf";
    Item->SourceType = Item->TargetType = SettingsTypes::ctMySQL;
    Item->SourcePassword = Item->TargetPassword = server.Password;
    Item->IsNew = false;
    Item->WriteSaved(true);
    TTabManager* T = M->TabMgr();
    // The manager now works with the local list. It has to be given its own list back before this
    // test ends.
    T->SetProjectManagerLink(&List);
    T->SetMasterProjectList(&List.List);
    RegisterTabBuilder(ttSchemaCompare,
                       [](TTabManager&, TTabItem& I, TProjectListItem*, int) { I.Form = new TResultListForm; });
    T->Command(ttSchemaCompare, Item);
    // The compare runs in the background, so the item's flag is watched, for up to a minute.
    ASSERT_TRUE(PumpUntil([&] { return !Item->Running; }, 60000));
    EXPECT_EQ(Item->AlertMsg, "Schema Compare Complete");
    T->Command(ttHelp, nullptr, nullptr, 1);
    ASSERT_EQ(M->tbMaster->count(), 3);
    auto* Help = qobject_cast<TfHelp*>(T->ItemAt(2)->Form);
    ASSERT_TRUE(Help);
    // For the picture alone: a help page that is late does not fail the test.
    PumpUntil([&] { return Help->HV && Help->HV->Title() == "SSL set-up"; }, 20000);
    T->SelectTab(T->FindTab(Item, ttSchemaCompare));
    PumpFor(300);
    EXPECT_EQ(M->tbMaster->tabText(M->tbMaster->currentIndex()), "Compare Road");
    const QImage Shot = M->grab().toImage();
    Shot.save(QDir::currentPath() + "/tab_manager_run.png");
    // Undone before the local objects go: first the builder, then the tabs that point to the item,
    // and last the links to the list.
    RegisterTabBuilder(ttSchemaCompare, {});
    T->CloseAll(Item);
    T->SetProjectManagerLink(T->ProjectManager());
    T->SetMasterProjectList(T->ProjectManager()->ProjectList());
}
