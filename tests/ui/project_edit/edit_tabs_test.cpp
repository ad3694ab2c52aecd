#include "core/project/project_list.h"
#include "startup/startup.h"
#include "tests/shell/shell_test_support.h"
#include "tests/shell/tab_test_support.h"
#include "tests/support/covered_controls.h"
#include "tests/ui/project_edit/test_data_source.h"
#include "ui/project_edit/edit_page.h"
#include "ui/project_edit/edit_project.h"
#include "ui/project_edit/ui_project_edit_registration.h"
#include "widgets/msg_dialog.h"
#include "widgets/new_button.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The tab manager with the editor's own builders, as the program registers them.
class EditTabs : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAllLibraries();
        Saved = DataSourcePageFactory();
        ASSERT_TRUE(Dir.isValid());
        H.Settings.WriteProjectFolder(Dir.path() + "/");
        RegisterUIProjectEditLibrary();
    }
    void TearDown() override { DataSourcePageFactory() = Saved; }
    TfEditProject* EditorOf(TProjectListItem* Item) {
        TTabItem* T = H.Mgr->GetTab(H.Mgr->FindTab(Item, ttProjectEdit));
        return T ? dynamic_cast<TfEditProject*>(T->Form) : nullptr;
    }

    QTemporaryDir Dir;
    TTabHarness H;
    std::function<TDataSourcePage*(QWidget*)> Saved;
};

TEST_F(EditTabs, EditDuplicateAndAFailedImport) {
    TProjectListItem* A = H.AddItem("Shop");
    H.Mgr->Command(ttProjectEdit, A);
    TfEditProject* Editor = EditorOf(A);
    ASSERT_TRUE(Editor);
    EXPECT_EQ(Editor->CurPMItem, A);
    EXPECT_EQ(H.Mgr->GetTab(H.Mgr->FindTab(A, ttProjectEdit))->TabHint, "Project never saved");

    // A duplicate is a new entry of the list with its own editor tab; the source keeps its tab.
    const int Before = H.PM.List.Count();
    H.Mgr->Command(ttProjectDup, A);
    ASSERT_EQ(H.PM.List.Count(), Before + 1);
    TProjectListItem* Dup = H.PM.List.GetItem(Before);
    ASSERT_TRUE(Dup);
    EXPECT_TRUE(Dup->IsDup);
    EXPECT_NE(Dup->ProjectName, A->ProjectName);
    EXPECT_EQ(Dup->LastRun, 0);
    TTabItem* DupTab = H.Mgr->GetTab(H.Mgr->FindTab(Dup, ttProjectEdit));
    ASSERT_TRUE(DupTab);
    EXPECT_EQ(DupTab->TabType, ttProjectEdit);
    EXPECT_EQ(DupTab->TabHint, "Creating duplicate of Shop");
    EXPECT_TRUE(EditorOf(A));

    // A file that does not import: its entry goes and no tab is left, shown or hidden.
    TProjectListItem* Bad = H.AddItem("Broken");
    Bad->ProjectFilename = QDir(Dir.path()).filePath("missing.wkf");
    const int Count = H.PM.List.Count();
    const int Tabs = H.Bar.count();
    H.Mgr->Command(ttProjectImport, Bad);
    EXPECT_EQ(H.PM.List.Count(), Count - 1);
    EXPECT_EQ(H.PM.Deleted.size(), 1);
    EXPECT_EQ(H.Bar.count(), Tabs);
}

// The tab's close button on an edited project asks; Cancel keeps the tab with the edit, Save then writes it.
TEST_F(EditTabs, ClosingAnEditedTabAsksAndCancelKeepsTheEdit) {
    TProjectListItem* A = H.AddItem("Shop");
    H.Mgr->Command(ttProjectEdit, A);
    TfEditProject* Editor = EditorOf(A);
    ASSERT_TRUE(Editor);
    ASSERT_TRUE(Editor->Save(false));
    const QString File = A->ProjectFilename;
    ASSERT_TRUE(QFile::exists(File));
    H.Host.resize(1200, 800);
    H.Host.setCurrentWidget(Editor);
    H.Host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&H.Host));
    Editor->eProjectName->setFocus();
    Editor->eProjectName->selectAll();
    QTest::keyClicks(Editor->eProjectName, "ShopWest");
    const auto CloseTab = [&] {
        const int Index = H.Mgr->IndexOfID(H.Mgr->FindTab(A, ttProjectEdit));
        if (Index >= 0) emit H.Bar.tabCloseRequested(Index);
        QTest::qWait(20);
    };
    QString Question;
    const auto Answer = [&](bool Save) {
        QTimer::singleShot(0, [&, Save] {
            PumpUntil([] { return OpenDialog("SaveEdits") != nullptr; }, 5000);
            auto* Box = qobject_cast<TfMsgDialog*>(OpenDialog("SaveEdits"));
            if (!Box) return;
            Question = Box->lMsgDlgInfo->toPlainText();
            QTest::qWait(300);
            if (!Save) H.Host.grab().save(QDir::currentPath() + "/edit_close_asks.png");
            (Save ? Box->bMsgDlgB2 : Box->bMsgDlgB4)->click();
        });
    };
    Answer(false);
    CloseTab();
    // Its own close speaks of the tab, the program's of the program.
    EXPECT_TRUE(Question.endsWith("Save them before the tab closes?")) << Question.toStdString();
    ASSERT_EQ(EditorOf(A), Editor);
    EXPECT_EQ(Editor->eProjectName->text(), "ShopWest");
    EXPECT_FALSE(QFile::exists(QDir(Dir.path()).filePath("ShopWest.wkf")));
    Answer(true);
    CloseTab();
    EXPECT_FALSE(EditorOf(A));
    EXPECT_EQ(A->ProjectName, "ShopWest");
    EXPECT_TRUE(QFile::exists(QDir(Dir.path()).filePath("ShopWest.wkf")));
}

// A project file that one bad value made unreadable opens as a new project: neither auto save at the tab's close nor
// a Save writes over the file unless the user agrees to replace it; a Save under another name keeps it.
TEST_F(EditTabs, AFileThatFailedToLoadIsReplacedOnlyWhenTheUserSaysSo) {
    H.Settings.WriteAutoSaveProject(true);
    const QString File = WriteStoredCompareProject(Dir.path(), "Stored", "TMySQLConnection", "my1");
    ASSERT_FALSE(File.isEmpty());
    QByteArray Damaged;
    {
        QFile F(File);
        ASSERT_TRUE(F.open(QIODevice::ReadOnly));
        Damaged = F.readAll();
    }
    const QRegularExpression Number("<GroupID>[0-9-]+</GroupID>");
    ASSERT_TRUE(Number.match(QString::fromUtf8(Damaged)).hasMatch());
    Damaged = QString::fromUtf8(Damaged).replace(Number, "<GroupID>two</GroupID>").toUtf8();
    const auto WriteDamaged = [&] {
        QFile F(File);
        ASSERT_TRUE(F.open(QIODevice::WriteOnly | QIODevice::Truncate));
        F.write(Damaged);
    };
    WriteDamaged();
    const auto OnDisk = [](const QString& Name) {
        QFile F(Name);
        return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
    };
    TProjectListItem* A = H.AddSavedMySQLItem("Stored", File);
    const auto Open = [&] {
        H.Mgr->Command(ttProjectEdit, A);
        return EditorOf(A);
    };
    TfEditProject* Editor = Open();
    ASSERT_TRUE(Editor);
    ASSERT_EQ(Editor->LastNote, "The project Stored failed to load. A new project has been created.");
    const auto CloseTab = [&] {
        const int Index = H.Mgr->IndexOfID(H.Mgr->FindTab(A, ttProjectEdit));
        if (Index >= 0) emit H.Bar.tabCloseRequested(Index);
        QTest::qWait(20);
    };

    // Auto save at the close leaves the file as it was.
    CloseTab();
    EXPECT_FALSE(EditorOf(A));
    EXPECT_TRUE(OnDisk(File) == Damaged);

    // An explicit Save says what it replaces; Cancel writes nothing.
    Editor = Open();
    ASSERT_TRUE(Editor);
    H.Host.resize(1200, 800);
    H.Host.setCurrentWidget(Editor);
    H.Host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&H.Host));
    QString Asked;
    const auto Answer = [&](bool Replace) {
        QTimer::singleShot(0, [&, Replace] {
            PumpUntil([] { return OpenDialog("ReplaceUnread") != nullptr; }, 5000);
            auto* Box = qobject_cast<TfMsgDialog*>(OpenDialog("ReplaceUnread"));
            if (!Box) return;
            Asked = Box->lMsgDlgInfo->toPlainText();
            QTest::qWait(300);
            if (!Replace) H.Host.grab().save(QDir::currentPath() + "/edit_replace_unread.png");
            (Replace ? Box->bMsgDlgB3 : Box->bMsgDlgB4)->click();
        });
    };
    Answer(false);
    EXPECT_FALSE(Editor->Save(false));
    EXPECT_TRUE(Asked.startsWith("The project file " + QDir::toNativeSeparators(File) + " could not be read"))
        << Asked.toStdString();
    EXPECT_TRUE(OnDisk(File) == Damaged);

    // Another name keeps the damaged file; the former name asks again, and OK replaces it.
    Editor->eProjectName->setText("Stored copy");
    Asked.clear();
    ASSERT_TRUE(Editor->Save(false));
    EXPECT_TRUE(Asked.isEmpty());
    EXPECT_TRUE(OnDisk(File) == Damaged);
    EXPECT_FALSE(OnDisk(QDir(Dir.path()).filePath("Stored copy.wkf")).isEmpty());
    Editor->eProjectName->setText("Stored");
    Answer(true);
    ASSERT_TRUE(Editor->Save(false));
    EXPECT_FALSE(Asked.isEmpty());
    EXPECT_TRUE(OnDisk(File) != Damaged);
    EXPECT_FALSE(OnDisk(File).isEmpty());
}

// A new project saved under the name of a project file already on disk (one a deleted project left) asks before it
// replaces it: Cancel writes nothing, OK replaces it; after that the file is the project's own and a save asks no
// more. The same holds for a saved project renamed onto such a file.
TEST_F(EditTabs, ASaveOverAnotherProjectsFileAsksFirst) {
    H.Settings.WriteAutoSaveProject(true);
    const QByteArray Left = "<left by a deleted project/>";
    const auto Plant = [&](const QString& Name) {
        QFile F(QDir(Dir.path()).filePath(Name + ".wkf"));
        EXPECT_TRUE(F.open(QIODevice::WriteOnly | QIODevice::Truncate));
        F.write(Left);
        return F.fileName();
    };
    const auto OnDisk = [](const QString& Name) {
        QFile F(Name);
        return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
    };
    const QString File = Plant("Shop");
    TProjectListItem* A = H.AddItem("Shop");
    H.Mgr->Command(ttProjectEdit, A);
    TfEditProject* Editor = EditorOf(A);
    ASSERT_TRUE(Editor);
    H.Host.resize(1200, 800);
    H.Host.setCurrentWidget(Editor);
    H.Host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&H.Host));
    Editor->eProjectName->setText("Shop");
    QString Asked;
    bool Pictured = false;
    const auto Answer = [&](bool Replace) {
        QTimer::singleShot(0, [&, Replace] {
            PumpUntil([] { return OpenDialog("ReplaceOther") != nullptr; }, 5000);
            auto* Box = qobject_cast<TfMsgDialog*>(OpenDialog("ReplaceOther"));
            if (!Box) return;
            Asked = Box->lMsgDlgInfo->toPlainText();
            QTest::qWait(300);
            if (!Replace && !Pictured) H.Host.grab().save(QDir::currentPath() + "/edit_replace_other.png");
            Pictured = true;
            (Replace ? Box->bMsgDlgB3 : Box->bMsgDlgB4)->click();
        });
    };
    Answer(false);
    EXPECT_FALSE(Editor->Save(false));
    EXPECT_TRUE(Asked.startsWith("The project file " + QDir::toNativeSeparators(File) +
                                 " already exists and is not this project's"))
        << Asked.toStdString();
    EXPECT_EQ(OnDisk(File), Left);
    Answer(true);
    ASSERT_TRUE(Editor->Save(false));
    EXPECT_FALSE(Asked.isEmpty());
    const QByteArray Mine = OnDisk(File);
    EXPECT_NE(Mine, Left);
    EXPECT_FALSE(Mine.isEmpty());
    Asked.clear();
    ASSERT_TRUE(Editor->Save(false));
    EXPECT_TRUE(Asked.isEmpty()) << Asked.toStdString();

    // Renamed onto another left file: asked again; Cancel keeps both files as they were.
    const QString Other = Plant("Orders");
    Editor->eProjectName->setText("Orders");
    Answer(false);
    EXPECT_FALSE(Editor->Save(false));
    EXPECT_FALSE(Asked.isEmpty());
    EXPECT_EQ(OnDisk(Other), Left);
    EXPECT_FALSE(OnDisk(File).isEmpty());

    // The editor's note about the name leaves the name box and the other controls free.
    H.AddItem("Stock");
    Editor->eProjectName->setText("Stock");
    Editor->Save(false);
    ASSERT_TRUE(Editor->LastNote.startsWith("Your project name already exists")) << Editor->LastNote.toStdString();
    ASSERT_FALSE(ShowingNotes().isEmpty());
    TClearPanel* Note = ShowingNotes().last();
    EXPECT_TRUE(Note->parentWidget()->isAncestorOf(Editor->eProjectName));
    EXPECT_EQ(NoteLeavesControlsFree(Note), QString());
    H.Host.grab().save(QDir::currentPath() + "/edit_name_note.png");
    for (TClearPanel* N : ShowingNotes())
        N->EndDisplay();
}

// An editor asks with its tab in front: at a refresh of its project's compare, which closes the project's other tabs,
// the refreshed tab comes back after the answer; before a close of every tab, Cancel keeps every tab and the editor
// shown, and an answer given there is not asked again as the tab closes.
TEST_F(EditTabs, AnEditorAsksWithItsTabInFront) {
    H.Settings.WriteAutoSaveProject(false);
    TProjectListItem* A = H.AddItem("Shop");
    H.Mgr->Command(ttProjectEdit, A);
    TfEditProject* Editor = EditorOf(A);
    ASSERT_TRUE(Editor);
    ASSERT_TRUE(Editor->Save(false));
    Editor->eProjectName->setText("ShopWest");
    H.PlainBuilder(ttSchemaCompare);
    ASSERT_GT(H.Mgr->NewTab(ttSchemaCompare, A), 0);
    TTabItem* Compare = H.Mgr->GetTab(H.Mgr->FindTab(A, ttSchemaCompare));
    ASSERT_TRUE(Compare);
    H.Host.resize(1200, 800);
    H.Host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&H.Host));
    H.Mgr->ShowTabNow(Compare->TabID);
    ASSERT_EQ(H.Host.currentWidget(), Compare->Form);

    int Asked = 0;
    bool InFront = false;
    // The answer by its button: B3 Discard, B4 Cancel.
    const auto Answer = [&](TNewButton* TfMsgDialog::*Button, const char* Picture) {
        QTimer::singleShot(0, [&, Button, Picture] {
            PumpUntil([] { return OpenDialog("SaveEdits") != nullptr; }, 5000);
            auto* Box = qobject_cast<TfMsgDialog*>(OpenDialog("SaveEdits"));
            if (!Box) return;
            ++Asked;
            InFront = H.Host.currentWidget() == Editor && H.Bar.currentIndex() == H.Mgr->IndexOfID(Editor->TabID);
            QTest::qWait(300);
            if (Picture) H.Host.grab().save(QDir::currentPath() + "/" + Picture);
            (Box->*Button)->click();
        });
    };
    const auto Cancel = &TfMsgDialog::bMsgDlgB4;
    const auto Discard = &TfMsgDialog::bMsgDlgB3;

    Answer(Cancel, "edit_asks_in_front.png");
    H.Mgr->CloseItemTabsBut(A, Compare->Form);
    EXPECT_EQ(Asked, 1);
    EXPECT_TRUE(InFront);
    EXPECT_EQ(EditorOf(A), Editor);
    EXPECT_EQ(H.Host.currentWidget(), Compare->Form);
    EXPECT_EQ(H.Bar.currentIndex(), H.Mgr->IndexOfID(Compare->TabID));

    QStringList Named;
    const auto Confirm = [&](const QStringList& Tabs) {
        Named << Tabs;
        return true;
    };
    InFront = false;
    Answer(Cancel, nullptr);
    EXPECT_FALSE(H.Mgr->AskBeforeClosingAll(Confirm));
    EXPECT_EQ(Asked, 2);
    EXPECT_TRUE(InFront);
    EXPECT_TRUE(Named.isEmpty());
    EXPECT_EQ(H.Bar.count(), 3);
    EXPECT_EQ(H.Host.currentWidget(), Editor);
    EXPECT_FALSE(Editor->FormClosing);

    Answer(Discard, nullptr);
    EXPECT_TRUE(H.Mgr->AskBeforeClosingAll(Confirm));
    EXPECT_EQ(Asked, 3);
    EXPECT_TRUE(H.Mgr->RequestCloseTab(H.Mgr->IndexOfID(Editor->TabID)));
    QTest::qWait(50);
    EXPECT_EQ(Asked, 3);
}

} // namespace
