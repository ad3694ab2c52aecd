/*
 * Tests an overlay that darkens a widget while a wait text or dialog is up, and the note panels
 * that appear inside a main window. The overlay tests read back the fade levels, the grabbed
 * pixels and the enabled state of locked controls. The note tests check where notes are placed,
 * how they step aside for the pointer and what a click on them does. Both kinds depend on
 * process-wide settings (hidden transitions, main form, link opener, quiet mode), which have to be
 * put back so that one test can't influence the next.
 */
#include "core/project/process_events.h"
#include "widgets/dimmer.h"
#include "widgets/notes.h"

#include "tests/support/covered_controls.h"

#include <QCursor>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

class DimmingOverlay : public ::testing::Test {
protected:
    // Waits until the window is exposed, since the tests compare grabbed pixels and sizes of a
    // window that is really on screen.
    void SetUp() override {
        Area = std::make_unique<QWidget>();
        Area->resize(400, 300);
        Area->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Area.get()));
    }
    // Hidden transitions are a global switch that some tests turn on, so it is reset here whatever
    // the test did. Posted deferred deletes are then run by hand, so that objects released with
    // deleteLater go now and not in the middle of a later test.
    void TearDown() override {
        SetHideTransitions(false);
        Area.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::unique_ptr<QWidget> Area;
};

// To is included only if a step lands on it: Range(1, 150, 9) gives 1, 10, ... 145, which is 17
// values.
QList<int> Range(int From, int To, int Step) {
    QList<int> Out;
    for (int A = From; A <= To; A += Step)
        Out << A;
    return Out;
}

} // namespace

TEST_F(DimmingOverlay, FadeStepsGrowWithTheWidth) {
    auto* Overlay = new TfDimmer(Area.get());
    Overlay->ShowWait(Area.get(), true, nullptr, false, QString());
    // The area is 400 wide and fades in by 1 per step, while a width of 1500 takes steps of 9.
    EXPECT_EQ(Overlay->LastFadeIn(), Range(1, 150, 1));
    EXPECT_EQ(TfDimmer::FadeInLevels(1500, 150, true), Range(1, 150, 9));
    // Steps of 4 from 150 down to 2 make (150 - 2) / 4 + 1 = 38 levels. At a width of 2000 the
    // step is 16, hence 134 as the second level.
    EXPECT_EQ(TfDimmer::FadeOutLevels(400, 150).size(), 38); // 150, 146, ... 2
    EXPECT_EQ(TfDimmer::FadeOutLevels(2000, 150).first(), 150);
    EXPECT_EQ(TfDimmer::FadeOutLevels(2000, 150)[1], 134);
    // The fade runs on timer steps and ends at full darkening.
    QTRY_COMPARE(Overlay->Alpha(), 150);
    // Grabbed only after the fade has ended, since an earlier picture would be lighter. Black at
    // 150 of 255 leaves 105/255 of the colour below, so a red of 240 becomes about 98; the
    // tolerance of 2 covers rounding.
    const QImage Dark = Overlay->grab().toImage();
    const QColor Pixel = Dark.pixelColor(5, 5);
    const QColor Under = Area->palette().color(QPalette::Window);
    EXPECT_NEAR(Pixel.red(), Under.red() * (255 - 150) / 255, 2) << "black at alpha 150 over the copy";
    Overlay->Close();
}

TEST_F(DimmingOverlay, HideTransOnDrawsOneStepInAndOneFrameOut) {
    SetHideTransitions(true);
    auto* Overlay = new TfDimmer(Area.get());
    Overlay->ShowWait(Area.get(), true, nullptr, false, QString());
    // Instead of 150 levels there is one, the final darkness. Closing likewise shows a single
    // frame at 2, the level on which the stepped fade-out for this width ends.
    EXPECT_EQ(Overlay->LastFadeIn(), QList<int>{150});
    Overlay->CloseWithAni();
    EXPECT_EQ(Overlay->LastFadeOut(), QList<int>{2});
    Overlay->Close();
}

TEST_F(DimmingOverlay, WaitTextBreaksOnlyWhenUpdated) {
    auto* Overlay = new TfDimmer(Area.get());
    // The text given to ShowWait is kept as it is. Only UpdateWaitMsg turns commas and bars into
    // line breaks.
    Overlay->ShowWait(Area.get(), true, nullptr, true, QStringLiteral("a,b|c"));
    EXPECT_EQ(Overlay->WaitText(), QStringLiteral("a,b|c"));
    ASSERT_NE(Overlay->WaitPanel(), nullptr);
    // The wait panel keeps its 500 by 250 size even though the area is only 400 wide.
    EXPECT_EQ(Overlay->WaitPanel()->size(), QSize(500, 250));
    Overlay->UpdateWaitMsg(QStringLiteral("a,b|c"));
    EXPECT_EQ(Overlay->WaitText(), QStringLiteral("a\nb\nc"));
    Overlay->Close();
}

TEST_F(DimmingOverlay, LockPanelKeepsDisabledControlsDisabled) {
    QWidget Panel(Area.get());
    auto* Enabled = new QPushButton(&Panel);
    auto* Disabled = new QPushButton(&Panel);
    Disabled->setEnabled(false);
    // A tag of its own lets the test see the mark that locking leaves: 10 is added to the tag of a
    // control that was already disabled (3 becomes 13) and taken off again on closing. The enabled
    // button's tag stays 0.
    SetControlTag(Disabled, 3);
    auto* Overlay = new TfDimmer(Area.get());
    Overlay->ShowWait(Area.get(), true, &Panel, false, QString());
    EXPECT_FALSE(Enabled->isEnabled());
    EXPECT_FALSE(Disabled->isEnabled());
    EXPECT_EQ(ControlTag(Disabled), 13);
    EXPECT_EQ(ControlTag(Enabled), 0);
    Overlay->Close();
    // Unlocking must not simply enable everything: only the button that was enabled before comes
    // back.
    EXPECT_TRUE(Enabled->isEnabled());
    EXPECT_FALSE(Disabled->isEnabled());
    EXPECT_EQ(ControlTag(Disabled), 3);
}

TEST_F(DimmingOverlay, ResizeRecentresTheDialogUnlessDragged) {
    auto* Overlay = new TfDimmer(Area.get());
    Overlay->FMakeDlgCenter = true;
    auto* Dialog = new QWidget(Overlay);
    Dialog->resize(100, 60);
    Overlay->ShowDlg2(Area.get(), Dialog);
    // Horizontally the dialog is centred, (600 - 100) / 2 = 250. Vertically a third of the spare
    // height goes above it, (450 - 60) / 3 = 130.
    Area->resize(600, 450);
    EXPECT_EQ(Overlay->size(), QSize(600, 450));
    EXPECT_EQ(Dialog->pos(), QPoint(250, 130));
    // Once marked as moved, the dialog keeps its place. At 700 by 500 it would otherwise go to x =
    // 300.
    Overlay->MarkMoved();
    Area->resize(700, 500);
    EXPECT_EQ(Dialog->pos(), QPoint(250, 130));
    Overlay->Close();
}

// A tab dimmed before it was laid out (no size yet) shows its darkened picture once it has one, not black.
TEST_F(DimmingOverlay, AnAreaWithoutASizeYetIsDimmedOnceItHasOne) {
    auto* Tab = new QWidget(Area.get());
    Tab->setAutoFillBackground(true);
    QPalette Pal = Tab->palette();
    // A white background with a known value makes an undarkened, a darkened and a black picture
    // easy to tell apart.
    Pal.setColor(QPalette::Window, Qt::white);
    Tab->setPalette(Pal);
    Tab->setGeometry(0, 0, 0, 0);
    Tab->show();
    auto* Overlay = new TfDimmer(Tab);
    auto* Dialog = new QWidget(Overlay);
    Dialog->resize(100, 60);
    // With transitions hidden the overlay goes straight to full darkness, so the pixel check
    // needn't wait for a timed fade.
    SetHideTransitions(true);
    Overlay->ShowDlg2(Tab, Dialog);
    // The size arrives only after the overlay is up, so the picture of the tab has to be taken in
    // reaction to this resize.
    Tab->resize(400, 300);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    const QColor Behind = Overlay->grab().toImage().pixelColor(5, 5);
    // White under the overlay's 150 of 255 black.
    EXPECT_NEAR(Behind.red(), 105, 3);
    EXPECT_NEAR(Behind.green(), 105, 3);
    Overlay->Close();
}

namespace {

// Gives each test a fresh 800 by 500 main form, which is where notes go when they are shown
// without a parent. The expected positions are computed from that width.
class Notes : public ::testing::Test {
protected:
    void SetUp() override {
        Main = std::make_unique<QWidget>();
        Main->resize(800, 500);
        Main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Main.get()));
        SetNoteMainForm(Main.get());
    }
    // The globals are cleared before the form is destroyed, so that no pointer to a dead window
    // stays behind. The link opener has to go as well, because it refers to a local list of a test
    // that has already ended.
    void TearDown() override {
        SetNoteMainForm(nullptr);
        SetNoteLinkOpener(nullptr);
        Main.reset();
    }
    std::unique_ptr<QWidget> Main;
};

} // namespace

TEST_F(Notes, NotesStackInTheTopRightCorner) {
    ShowNoteMsg(nullptr, QStringLiteral("first"), QPixmap(), 10000);
    ShowNoteMsg(nullptr, QStringLiteral("second"), QPixmap(), 10000);
    // An empty text shows nothing, so the count below stays at 2.
    ShowNoteMsg(Main.get(), QString(), QPixmap(), 10000);
    const QList<TClearPanel*> Shown = ShowingNotes();
    ASSERT_EQ(Shown.size(), 2);
    // x is 800 - 350 - 10 = 440. The second note starts 10 pixels under the first: 10 + 50 + 10 =
    // 70.
    EXPECT_EQ(Shown[0]->geometry(), QRect(440, 10, 350, 50));
    EXPECT_EQ(Shown[1]->geometry(), QRect(440, 70, 350, 50));
    // An ended note and a destroyed one free their places.
    Shown[0]->EndDisplay();
    ShowNoteMsg(nullptr, QStringLiteral("third"), QPixmap(), 10000);
    // The third note takes the gap at the top although the second still stands at 70, so places
    // are searched from the top and not appended after the last note.
    EXPECT_EQ(ShowingNotes().last()->y(), 10);
    // Deletes a note behind the list's back: ShowingNotes must drop it by itself. Shown is a copy
    // taken earlier, and its second pointer must not be used after this.
    delete Shown[1];
    ShowingNotes().last()->EndDisplay();
    ShowNoteMsg(nullptr, QStringLiteral("fourth"), QPixmap(), 10000);
    ASSERT_EQ(ShowingNotes().size(), 1);
    EXPECT_EQ(ShowingNotes().first()->y(), 10);
}

// A window of buttons down the right and a tree of rows on the left: notes take the space that holds neither, clear
// of each other; one there stays under the pointer and ends at a click.
TEST_F(Notes, NotesTakeSpaceThatHoldsNoControl) {
    // The buttons start at y 10, 40, 70 and 100 and the last one ends at 125. They take the corner
    // where the first note would otherwise stand.
    for (int I = 0; I < 4; ++I) {
        auto* B = new QPushButton(QStringLiteral("B%1").arg(I), Main.get());
        B->setObjectName(B->text());
        B->setGeometry(620, 10 + I * 30, 170, 26);
        B->show();
    }
    auto* Wide = new QPushButton(QStringLiteral("Wide"), Main.get());
    Wide->setObjectName("Wide");
    // This leaves y 126 to 199 free above the wide button, 74 pixels, which is room for one note
    // of height 50 but not for two. The second must therefore go below it.
    Wide->setGeometry(300, 200, 490, 30);
    Wide->show();
    QStandardItemModel Model;
    for (int I = 0; I < 12; ++I)
        Model.appendRow(new QStandardItem(QStringLiteral("row %1").arg(I)));
    auto* Tree = new QTreeView(Main.get());
    Tree->setObjectName("Tree");
    Tree->setModel(&Model);
    Tree->setGeometry(0, 0, 280, 500);
    Tree->show();
    // Lets the event loop show and lay out the new controls before the notes look for free space.
    QTest::qWait(20);
    ShowNoteMsg(nullptr, QStringLiteral("first"), QPixmap(), 10000);
    ShowNoteMsg(nullptr, QStringLiteral("second"), QPixmap(), 10000);
    ShowNoteAtControl(Wide, QStringLiteral("third, below a control"));
    const QList<TClearPanel*> Shown = ShowingNotes();
    ASSERT_EQ(Shown.size(), 3);
    for (const TClearPanel* Note : Shown) {
        const std::string Msg = Note->FMsg.toStdString();
        EXPECT_TRUE(Main->rect().contains(Note->geometry())) << Msg;
        EXPECT_EQ(ControlsUnder(Main.get(), Note->geometry()), QStringList()) << Msg;
        for (const TClearPanel* Other : Shown)
            EXPECT_TRUE(Other == Note || !Other->geometry().intersects(Note->geometry())) << Msg;
    }
    // Still the top-right corner where the buttons end; the next one past the wide button.
    EXPECT_EQ(Shown[0]->x(), 440);
    EXPECT_GT(Shown[0]->y(), 125);
    EXPECT_LT(Shown[0]->geometry().bottom(), Wide->y());
    EXPECT_EQ(Shown[1]->x(), 440);
    EXPECT_GT(Shown[1]->y(), Wide->geometry().bottom());
    EXPECT_GT(Shown[2]->y(), Wide->geometry().bottom());
    Main->grab().save(QDir::currentPath() + "/notes_free_space.png");
    // Nothing lies under this note, so with the pointer on it there is no reason to move: it must
    // still be at Home and can be clicked.
    QCursor::setPos(Main->mapToGlobal(Shown[0]->geometry().center()));
    Shown[0]->FollowPointer();
    EXPECT_EQ(Shown[0]->geometry(), Shown[0]->Home());
    QTest::mouseClick(Shown[0], Qt::LeftButton);
    EXPECT_FALSE(Shown[0]->isVisible());
}

// A window full of controls (an editor, a tree of rows): the note takes its corner, and while the pointer is over a
// control it covers it stands aside, off the pointer, and comes back once the pointer leaves its place.
TEST_F(Notes, ANoteStepsAsideWhileThePointerIsOverWhatItCovers) {
    // Each case builds one kind of control that will fill the window. The model is declared
    // outside the loop because the tree built by the second case refers to it.
    struct TCase {
        const char* Name;
        std::function<QWidget*(QWidget*)> Make;
    };
    QStandardItemModel Model;
    for (int I = 0; I < 60; ++I)
        Model.appendRow(new QStandardItem(QStringLiteral("row %1").arg(I)));
    const TCase Cases[] = {{"Editor", [](QWidget* P) { return new QPlainTextEdit(QStringLiteral("text"), P); }},
                           {"Rows", [&](QWidget* P) {
                                auto* T = new QTreeView(P);
                                T->setModel(&Model);
                                return T;
                            }}};
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        QWidget* Full = Case.Make(Main.get());
        // The control covers the whole form, so no free space is left and the note falls back to
        // the top right corner.
        Full->setGeometry(Main->rect());
        Full->show();
        QTest::qWait(20);
        ShowNoteMsg(nullptr, QStringLiteral("Check for updates is not set up: no web service is configured"), QPixmap(),
                    10000, true, nkInfo);
        TClearPanel* Note = ShowingNotes().last();
        const QRect Home = Note->geometry();
        EXPECT_EQ(Home, QRect(440, 10, 350, 50));
        EXPECT_EQ(Note->Home(), Home);
        const QPoint Over = Home.center();
        QCursor::setPos(Main->mapToGlobal(Over));
        // The note has to notice the pointer by itself here, so the test waits up to two seconds
        // instead of calling FollowPointer.
        ASSERT_TRUE(QTest::qWaitFor([&] { return Note->geometry() != Home; }, 2000));
        EXPECT_FALSE(Note->geometry().contains(Over));
        EXPECT_TRUE(Main->rect().contains(Note->geometry()));
        EXPECT_NE(Main->childAt(Over), Note);
        if (QString(Case.Name) == "Rows") Main->grab().save(QDir::currentPath() + "/notes_step_aside.png");
        // Within its place it stays aside; out of it, it is back.
        QCursor::setPos(Main->mapToGlobal(Home.topLeft() + QPoint(3, 3)));
        // Called directly so that the note decides for the new pointer position right now.
        // Otherwise the next check could pass merely because the note hadn't looked yet.
        Note->FollowPointer();
        EXPECT_NE(Note->geometry(), Home);
        // This point is still over the big control but outside the note's home, and leaving the
        // home is what brings the note back.
        QCursor::setPos(Main->mapToGlobal(QPoint(100, 400)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return Note->geometry() == Home; }, 2000));
        // Ended before the next case, whose note could not get the same corner while this one held
        // it.
        Note->EndDisplay();
        delete Full;
    }
}

TEST_F(Notes, LinkNoteOpensOnlyWebLinks) {
    QList<QUrl> Opened;
    // Records the addresses instead of handing them to the desktop, so no browser starts during
    // the test.
    SetNoteLinkOpener([&](const QUrl& Url) { Opened << Url; });
    // The markup splits into four parts: the text before the tag, the address up to the semicolon,
    // the label after it, and the text after the closing tag.
    ShowNoteMsg(nullptr, QStringLiteral("text<a>https://x;Link</a>after"), QPixmap(), 10000);
    TClearPanel* Note = ShowingNotes().last();
    EXPECT_EQ(Note->FMsg, QStringLiteral("text"));
    EXPECT_EQ(Note->FClickRef, QStringLiteral("https://x"));
    EXPECT_EQ(Note->FClickJump, QStringLiteral("Link"));
    EXPECT_EQ(Note->PostMsg, QStringLiteral("after"));
    // Painting is what fills FClickRefZone, so the note is grabbed before the zone is used as a
    // click target.
    Note->grab();
    ASSERT_FALSE(Note->FClickRefZone.isEmpty());
    QTest::mouseClick(Note, Qt::LeftButton, {}, Note->FClickRefZone.center());
    EXPECT_EQ(Opened, QList<QUrl>{QUrl(QStringLiteral("https://x"))});
    EXPECT_FALSE(Note->isVisible());
    // A click elsewhere only ends the note; other schemes are never opened.
    ShowNoteMsg(nullptr, QStringLiteral("run<a>file:///bin/sh;here</a>"), QPixmap(), 10000);
    Note = ShowingNotes().last();
    Note->grab();
    QTest::mouseClick(Note, Qt::LeftButton, {}, Note->FClickRefZone.center());
    // The count is still 1, from the https link above, so the file address did not reach the
    // opener.
    EXPECT_EQ(Opened.size(), 1);
    // "\n" breaks lines in notes.
    ShowNoteMsg(nullptr, QStringLiteral("a\\nb"), QPixmap(), 10000);
    // The source text holds a backslash and the letter n as two characters; the note turns them
    // into one real line break.
    EXPECT_EQ(ShowingNotes().last()->FMsg, QStringLiteral("a\nb"));
}

TEST_F(Notes, QuietModeShowsNone) {
    SetQuietMode(true);
    ShowNoteMsg(nullptr, QStringLiteral("hidden"), QPixmap(), 10000);
    // Switched off before the check, since TearDown doesn't reset it and later tests need their
    // notes. findChildren lists hidden widgets too, so an empty result means that no panel was
    // even created.
    SetQuietMode(false);
    EXPECT_TRUE(Main->findChildren<TClearPanel*>().isEmpty());
}
