#include "core/base/usage_trace.h"
#include "core/project/base_project.h"
#include "core/project/closing_flags.h"
#include "core/project/message_bus.h"
#include "core/project/on_completion.h"
#include "core/project/process_events.h"
#include "core/project/project_factory.h"
#include "core/project/project_list.h"
#include "core/settings/system_settings.h"
#include "platform/os/settings_store.h"
#include "shell/command_line.h"
#include "shell/master_form.h"
#include "shell/program_entry.h"
#include "shell/project_manager_form.h"
#include "shell/tab_manager.h"
#include "tests/shell/shell_test_support.h"
#include "ui/compare/ui_compare_registration.h"
#include "ui/project_edit/edit_project.h"
#include "ui/project_edit/ui_project_edit_registration.h"
#include "ui/projects/project_manager.h"
#include "ui/projects/ui_projects_registration.h"
#include "ui/script/ui_script_registration.h"
#include "widgets/msg_dialog.h"
#include "widgets/new_button.h"

#include <QComboBox>
#include <QDir>
#include <QLockFile>
#include <QPointer>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Answers the program's questions and notes whether the window was still there when a message was shown.
struct TSeeingPrompt : TAnswerPrompt {
    void ShowMessage(const QString& Text) override {
        Shown.append(Window && Window->isVisible());
        TAnswerPrompt::ShowMessage(Text);
    }
    QPointer<QWidget> Window;
    QList<bool> Shown;
};

// The program with its forms over a fresh home, started and past its start-up, its questions put to Prompt; its
// flags are reset when it goes.
class ProgramClose : public testing::Test {
protected:
    void TearDown() override {
        Entry.reset();
        SetProgramClosing(false);
        SetThreadClosing(false);
        SetThreadCloseRequested(false);
        SetListSaveFailed(false);
        ResetCommandLineState();
    }
    // The main window, or null.
    TfMaster* Start() {
        RegisterUICompareLibrary();
        RegisterUIScriptLibrary();
        RegisterUIProjectEditLibrary();
        RegisterUIProjectsLibrary();
        ClearTraces();
        if (!Dir.isValid()) return nullptr;
        Home = std::make_unique<TFreshHome>(Dir.path() + "/home");
        const QString Folder = Dir.path() + "/Projects/";
        const QString StoreFile = Dir.path() + "/store.ini";
        TSettingsStore(StoreFile).WriteString(kProgramKey, kProjectFolderValue, Folder);
        TSystemSettings S;
        S.WriteProjectFolder(Folder);
        S.WriteStartupMsgState(2);
        S.WriteShowStartupNotice(false);
        S.WriteAutoSaveProject(false);
        S.MBounds = {40, 30, 1200, 800};
        QDir().mkpath(Folder);
        if (!S.Save()) return nullptr;
        TEntryOptions O;
        O.Arguments = QStringList{"SQLQRV_SM"};
        O.StoreFileName = StoreFile;
        O.Prompt = &Prompt;
        Entry = std::make_unique<TProgramEntry>(O);
        if (!Entry->Start()) return nullptr;
        if (!PumpUntil([&] { return TraceToText().contains("119,") || Entry->Closed(); })) return nullptr;
        PumpFor(50);
        return Entry->Master();
    }
    QTemporaryDir Dir;
    std::unique_ptr<TFreshHome> Home;
    TSeeingPrompt Prompt;
    std::unique_ptr<TProgramEntry> Entry;
};

// The program with its forms over a fresh home: an edited project's editor is asked at every close of the program,
// the window's and an On Completion list's "Close SQL Zelvo", with its tab in front, while the program still runs; the
// question speaks of the program closing; Cancel keeps the program and the edit as they were, and Save writes the edit
// before the program ends.
TEST_F(ProgramClose, AnEditedProjectIsAskedAtEveryCloseUntilItIsSaved) {
    Prompt.Answer = false;
    TfMaster* M = Start();
    ASSERT_TRUE(M);
    TTabManager* Tabs = M->TabMgr();
    ASSERT_TRUE(Tabs && Tabs->ProjectManager());

    // A project saved once, then edited.
    if (M->tbMaster->count() < 2) Tabs->ProjectManager()->NewProject();
    ASSERT_TRUE(PumpUntil([&] { return M->tbMaster->count() == 2; }));
    auto* Editor = dynamic_cast<TfEditProject*>(Tabs->ItemAt(1)->Form);
    ASSERT_TRUE(Editor);
    ASSERT_TRUE(Editor->Save(false));
    const QString File = Editor->Project()->FullFileName();
    Editor->cbPlay->setCurrentIndex(2);
    ASSERT_TRUE(Editor->HasUnsavedEdits());
    M->tbMaster->setCurrentIndex(0);
    PumpFor(50);

    int Asked = 0;
    bool InFront = false, ClosingWhenAsked = true;
    QString Question;
    // The close lets pending events run before it asks: the question is looked for on a timer, never waited for.
    QTimer Watch;
    Watch.setInterval(20);
    const auto Answer = [&](TNewButton* TfMsgDialog::*Button, const char* Picture) {
        Watch.disconnect();
        QObject::connect(&Watch, &QTimer::timeout, [&, Button, Picture] {
            auto* Box = qobject_cast<TfMsgDialog*>(OpenDialog("SaveEdits"));
            if (!Box) return;
            Watch.stop();
            ++Asked;
            InFront = M->tbMaster->currentIndex() == 1 && Editor->isVisible();
            ClosingWhenAsked = ProgramClosing();
            Question = Box->lMsgDlgInfo->toPlainText();
            PumpFor(300);
            if (Picture) M->grab().save(QDir::currentPath() + "/" + Picture);
            (Box->*Button)->click();
        });
        Watch.start();
    };
    // The project's last run ends its On Completion list with Close SQL Zelvo.
    TProjectListItem* Item = Tabs->ItemAt(1)->ProjectItem;
    ASSERT_TRUE(Item);
    Item->RunProject = std::make_unique<TSchemaCompareProject>();
    TOnCompletion* List = Item->RunProject->OnCompletion();
    List->Active = true;
    List->ActiveLog = true;
    List->ActualLogFilename = Dir.filePath("oc.log");
    TCompleteItem* CloseStep = List->Add();
    CloseStep->ActionID = 20;

    // The window's close, the list's, the window's again; Cancel to each.
    for (int Request = 1; Request <= 3; ++Request) {
        InFront = false;
        Question.clear();
        const bool ByList = Request == 2;
        Answer(&TfMsgDialog::bMsgDlgB4, Request == 1 ? "program_close_asks.png"
                                        : ByList     ? "on_completion_close_asks.png"
                                                     : nullptr);
        if (ByList) {
            M->tbMaster->setCurrentIndex(0);
            PumpFor(50);
            Tabs->PerformOnComplete(Item, CloseStep, 0);
        } else {
            M->close();
        }
        EXPECT_EQ(Asked, Request);
        EXPECT_TRUE(InFront);
        EXPECT_TRUE(Question.endsWith("Save them before SQL Zelvo closes?")) << Question.toStdString();
        EXPECT_FALSE(ClosingWhenAsked);
        EXPECT_FALSE(Entry->Closed());
        EXPECT_FALSE(ProgramClosing());
        EXPECT_EQ(M->tbMaster->count(), 2);
        EXPECT_EQ(Editor->cbPlay->currentIndex(), 2);
        EXPECT_TRUE(Editor->HasUnsavedEdits());
    }
    EXPECT_EQ(ReadUtf16Log(List->ActualLogFilename).count("SQL Zelvo stays open"), 1);
    Item->RunProject.reset();

    Answer(&TfMsgDialog::bMsgDlgB2, nullptr);
    M->close();
    EXPECT_EQ(Asked, 4);
    ASSERT_TRUE(Entry->Closed());
    std::unique_ptr<TBaseProject> Saved;
    ASSERT_EQ(OpenProjectFile(File, ptSchemaCompare, Saved), psNone);
    EXPECT_EQ(int(Saved->SoundOnDone), 2);
    EXPECT_TRUE(Prompt.Questions.isEmpty()) << Prompt.Questions.join('\n').toStdString();
}

// The window's close finds the list held by another writer past its wait: the failed save is said in a message while
// the window is still there (a note would go with it), with what it could not write said to be lost, and the program
// still ends.
TEST_F(ProgramClose, ASaveTheCloseCannotMakeIsSaidInTheWindow) {
    TfMaster* M = Start();
    ASSERT_TRUE(M);
    auto* PM = dynamic_cast<TfProjectManager*>(M->TabMgr() ? M->TabMgr()->ProjectManager() : nullptr);
    ASSERT_TRUE(PM);
    PM->LockWait = std::chrono::milliseconds(300);
    const QString ListFile = PM->ListFileName();
    ASSERT_FALSE(ListFile.isEmpty());
    QLockFile Held(ListFile + ".lock");
    ASSERT_TRUE(Held.tryLock(0));
    Prompt.Questions.clear();
    Prompt.Window = M;
    M->close();
    ASSERT_TRUE(Entry->Closed());
    const QStringList Said = Prompt.Questions.filter("Cannot save project details at this time.");
    ASSERT_EQ(Said.size(), 1) << Prompt.Questions.join('\n').toStdString();
    EXPECT_TRUE(Said[0].contains("The project list " + ListFile + " is being written by another program"))
        << Said[0].toStdString();
    EXPECT_TRUE(Said[0].contains("the changes are lost")) << Said[0].toStdString();
    EXPECT_EQ(Prompt.Shown, QList<bool>{true});
}

} // namespace
