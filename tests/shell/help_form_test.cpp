/*
 * Shows the help tab with a real browser view and checks which page it loads, what it says when a
 * load fails, and how it works inside the tab manager. Most tests get a ready form from ShownHelp,
 * then let the event loop run until the title, the text or the progress bar shows that the load
 * has ended. The wait is needed because the view loads and answers asynchronously. The browser
 * factory is shared by the process, so the test that replaces it puts it back at once.
 */
#include "core/project/message_ids.h"
#include "shell/help_form.h"
#include "tests/shell/shell_test_support.h"
#include "tests/shell/tab_test_support.h"
#include "widgets/html_view.h"

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A help page made ready as the tab shows it.
std::unique_ptr<TfHelp> ShownHelp(int HelpID, const QString& Site, const QString& Snapshot) {
    // The steps follow the life of a tab: create, size, load, show, and then the activation
    // message. That message is handed over directly, since no tab manager stands behind the form
    // here.
    auto Help = std::make_unique<TfHelp>(Site, Snapshot);
    Help->resize(640, 480);
    Help->Load(nullptr, HelpID);
    Help->show();
    TMessageRec M = MakeMessageRec(ZM_TabActivated, 0, 0);
    Help->HandleMessage(M);
    return Help;
}

TEST(ShellFormsHelp, EmbeddedPageShowsWithoutNetwork) {
    // The .invalid domain is reserved and does not resolve, so the page shown must be one the
    // program carries.
    auto Help = ShownHelp(1, "http://help.invalid/", "http://help.invalid/snap");
    ASSERT_TRUE(Help->HV);
    EXPECT_FALSE(Help->lLoading->isVisible());
    ASSERT_TRUE(PumpUntil([&] { return Help->HV->Title() == "SSL set-up"; }, 20000)) << Help->HV->Title().toStdString();
    QString Text;
    // The view gives the text later through the callback, so the test pumps events until it has
    // arrived.
    Help->HV->PageText([&](const QString& T) { Text = T; });
    ASSERT_TRUE(PumpUntil([&] { return !Text.isEmpty(); }, 10000));
    EXPECT_TRUE(Text.contains("Connecting with SSL"));
}

TEST(ShellFormsHelp, SnapshotIDLoadsTheSnapshotPageAndAFailedLoadSaysSo) {
    QTemporaryDir Dir;
    QFile F(Dir.filePath("snap.html"));
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write("<html><head><title>Snapshots</title></head><body>snap</body></html>");
    F.close();
    const QString Missing = "http://127.0.0.1:1/help";
    // ID 9996 picks the third argument as the page to load, here a local file, while the help site
    // stays unreachable.
    auto Help = ShownHelp(9996, Missing, QUrl::fromLocalFile(Dir.filePath("snap.html")).toString());
    QStringList Notes;
    // Set after the form is up, so notes are collected from this point on.
    Help->ShowNote = [&](const QString& T, int) { Notes.append(T); };
    ASSERT_TRUE(Help->HV);
    // Loaded to its end (the progress bar goes), so the next load is not mistaken for this one's end.
    ASSERT_TRUE(PumpUntil([&] { return Help->HV->Title() == "Snapshots" && Help->PB->isHidden(); }, 20000));
    EXPECT_TRUE(Notes.isEmpty());
    // Home is the help site, missing here: the note says the page cannot be loaded.
    Help->bHomeClick();
    ASSERT_TRUE(PumpUntil([&] { return !Notes.isEmpty(); }, 20000));
    EXPECT_TRUE(Notes.front().startsWith("Cannot load page at this time.\r\n")) << Notes.front().toStdString();
}

// The page's text once the view gives it.
QString PageTextOf(THtmlView* View) {
    // Stays empty if the view gives nothing within ten seconds; the checks on the text then fail.
    QString Text;
    View->PageText([&](const QString& T) { Text = T; });
    PumpUntil([&] { return !Text.isEmpty(); }, 10000);
    return Text;
}

// Without a help site Home shows the help pages the program carries, and their links lead from page to page.
TEST(ShellFormsHelp, WithoutAHelpSiteTheProgramsOwnPagesShow) {
    auto Help = ShownHelp(0, "", "");
    QStringList Notes;
    Help->ShowNote = [&](const QString& T, int) { Notes.append(T); };
    ASSERT_TRUE(Help->HV);
    // Title and progress bar are tested together: the title can change before the load has ended.
    ASSERT_TRUE(PumpUntil([&] { return Help->HV->Title() == "SQL Zelvo Help" && Help->PB->isHidden(); }, 20000))
        << Help->HV->Title().toStdString();
    EXPECT_EQ(Help->HV->Url(), QUrl(COfflineHelp));
    const QString Contents = PageTextOf(Help->HV);
    for (const char* Page : {"A schema compare", "A data compare", "The command line", "Where files go"})
        EXPECT_TRUE(Contents.contains(Page)) << Page << "\n" << Contents.toStdString();
    // Gives the view time to paint before the picture is taken.
    PumpFor(200);
    Help->grab().save("help_offline.png");

    // Clicks the link inside the page, so the view follows it as it would for a user.
    Help->HV->RunJavaScript("document.querySelector('a[href=\"command_line.html\"]').click();");
    ASSERT_TRUE(PumpUntil([&] { return Help->HV->Title() == "The command line" && Help->PB->isHidden(); }, 20000));
    const QString Commands = PageTextOf(Help->HV);
    EXPECT_TRUE(Commands.contains("Exit codes of a quiet run")) << Commands.toStdString();
    EXPECT_TRUE(Commands.contains("/Q")) << Commands.toStdString();
    PumpFor(200);
    Help->grab().save("help_command_line.png");
    EXPECT_TRUE(Notes.isEmpty()) << Notes.join('\n').toStdString();
#ifndef QT_DEBUG
    EXPECT_TRUE(Help->bDevTools->isHidden());
#endif
}

TEST(ShellFormsHelp, FailingBrowserFactorySaysSo) {
    // Kept so that the real factory can return as soon as the form has tried the throwing one;
    // other tests in the process need it.
    const THtmlView::TFactory Saved = THtmlView::Factory();
    THtmlView::Factory() = [](QWidget*) -> QWebEngineView* { throw std::runtime_error("no browser"); };
    auto Help = ShownHelp(0, "http://help.invalid/", "");
    THtmlView::Factory() = Saved;
    // The exception must not leave the form: there is no view, and the loading label carries the
    // message.
    EXPECT_EQ(Help->HV, nullptr);
    EXPECT_EQ(Help->lLoading->text(), "Failed to configure Chrome Browser. Check for DLLs");
}

TEST(ShellFormsHelp, CtrlWReleasedInTheViewAsksToCloseTheTab) {
    // Listens under the project manager's name and records the messages sent to it.
    TBusRecorder PM("fProjectManager");
    auto Help = ShownHelp(1, "http://help.invalid/", "");
    ASSERT_TRUE(Help->HV);
    QKeyEvent Up(QEvent::KeyRelease, Qt::Key_W, Qt::ControlModifier);
    // Sent to the widget inside the view, because that one has the keyboard focus while a page is
    // read, not the form.
    QCoreApplication::sendEvent(Help->HV->ViewWidget(), &Up);
    ASSERT_TRUE(PumpUntil([&] { return PM.Count(ZM_CloseItemTabs) == 1; }));
    EXPECT_EQ(PM.Got.back(), (QList<int>{ZM_CloseItemTabs, 3, 0}));
}

TEST(ShellFormsHelp, HelpCommandOpensOneHelpTab) {
    TTabHarness H;
    H.Mgr->Command(ttHelp, nullptr, nullptr, 1);
    // The tab bar already holds one tab, so the help tab is the second, at index 1.
    ASSERT_EQ(H.Bar.count(), 2);
    EXPECT_EQ(H.Bar.tabText(1), "Help");
    EXPECT_EQ(H.Bar.tabToolTip(1), "Display help");
    auto* Help = qobject_cast<TfHelp*>(H.Mgr->ItemAt(1)->Form);
    ASSERT_TRUE(Help);
    EXPECT_EQ(Help->CustomHelpID, 1);
    // Moves away first, so that the repeated command can be seen to select the existing tab
    // instead of adding another.
    H.Mgr->SelectTab(0);
    H.Mgr->Command(ttHelp, nullptr, nullptr, 1);
    EXPECT_EQ(H.Bar.count(), 2);
    EXPECT_EQ(H.Bar.currentIndex(), 1);
}

} // namespace
