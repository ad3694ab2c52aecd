/*
 * Checks the message dialogs: the number each answer returns, the size and place of the dialog,
 * and the ways a waiting call can end. The blocking calls return only once answered, so the step
 * that answers is queued first with Soon and runs from inside the wait, where it finds the dialog
 * by the name it was opened under. Other tests use a dialog object directly or take the answer
 * through a callback. Transitions, the closing flag and the quiet and automation modes outlive a
 * single test, so whatever changes them puts them back.
 */
#include "core/project/closing_flags.h"
#include "core/project/process_events.h"
#include "widgets/dimmer.h"
#include "widgets/img_mgr.h"
#include "widgets/msg_dialog.h"
#include "widgets/new_button.h"
#include "widgets/new_edit.h"
#include "widgets/notes.h"
#include "widgets/tab_painter.h"

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QPointer>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QVariantMap>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A shown area standing in for a tab.
class MsgDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        Tab = std::make_unique<QWidget>();
        Tab->setObjectName(QStringLiteral("Tab"));
        Tab->resize(800, 600);
        Tab->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Tab.get()));
        Tab->activateWindow();
        // Without fades a closed dialog does not linger, which lets the tests check for leftovers
        // straight after an answer.
        SetHideTransitions(true);
    }
    void TearDown() override {
        SetHideTransitions(false);
        Tab.reset();
        // Objects released with deleteLater go only when this event is delivered. Flushing it here
        // keeps them out of the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Runs Step once the waiting call has shown its dialog.
    static void Soon(std::function<void()> Step) { QTimer::singleShot(0, std::move(Step)); }
    // Gives null when the name is not open or belongs to something other than a TfMsgDialog.
    static TfMsgDialog* Dialog(const QString& Name) { return qobject_cast<TfMsgDialog*>(OpenDialog(Name)); }

    std::unique_ptr<QWidget> Tab;
};

enum class TAnswer { Button2, Button3, Button4, Enter, Escape };

// One case: the button set, the way it is answered and the number the call must return. In the
// table below 1 is OK, 2 Cancel, 6 Yes or Save, and 7 No or Discard.
struct TButtonRow {
    const char* Name;
    TBtnType Type;
    TAnswer Answer;
    int Expected;
};

// GoogleTest finds this through the type's namespace and prints the case name in a failure instead
// of the raw bytes.
void PrintTo(const TButtonRow& Row, std::ostream* Os) {
    *Os << Row.Name;
}

class MsgDialogButtons : public MsgDialogs, public ::testing::WithParamInterface<TButtonRow> {};

} // namespace

TEST_P(MsgDialogButtons, AnswerGivesTheButtonsResult) {
    const TButtonRow Row = GetParam();
    Soon([&] {
        TfMsgDialog* D = Dialog(QStringLiteral("ask"));
        ASSERT_NE(D, nullptr);
        switch (Row.Answer) {
        case TAnswer::Button2:
            D->bMsgDlgB2->click();
            break;
        case TAnswer::Button3:
            D->bMsgDlgB3->click();
            break;
        case TAnswer::Button4:
            D->bMsgDlgB4->click();
            break;
        case TAnswer::Enter:
            // The key goes to the widget with the focus, as a real press would, and to the dialog
            // itself when nothing has it.
            QTest::keyClick(D->focusWidget() ? D->focusWidget() : D, Qt::Key_Return);
            break;
        case TAnswer::Escape:
            QTest::keyClick(D->focusWidget() ? D->focusWidget() : D, Qt::Key_Escape);
            break;
        }
    });
    // ShowMsgOK takes no button set, so the bttMsgOK case needs its own call.
    const int Result = Row.Type == bttMsgOK ? ShowMsgOK(QStringLiteral("ask"), Tab.get(), nullptr,
                                                        QStringLiteral("Title"), QStringLiteral("Question"))
                                            : ShowMsgDlg(QStringLiteral("ask"), Tab.get(), nullptr,
                                                         QStringLiteral("Title"), QStringLiteral("Question"), Row.Type);
    EXPECT_EQ(Result, Row.Expected);
    // The name has to be free again after the answer, as each case opens its dialog under "ask".
    EXPECT_EQ(OpenDialog(QStringLiteral("ask")), nullptr);
}

// Two-button sets use buttons 3 and 4, and Save, Discard and Cancel use 2 to 4, so button 3 means
// Yes in one set and Discard in the other. Escape gives Cancel, 2, where the set has one, and No,
// 7, for Yes and No. The names become part of the test names, so they must be unique and hold no
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Sets, MsgDialogButtons,
    ::testing::Values(TButtonRow{"YesNoYes", bttYesNo, TAnswer::Button3, 6},
                      TButtonRow{"YesNoNo", bttYesNo, TAnswer::Button4, 7},
                      TButtonRow{"YesNoEnter", bttYesNo, TAnswer::Enter, 6},
                      TButtonRow{"YesNoEscape", bttYesNo, TAnswer::Escape, 7},
                      TButtonRow{"OKCancelOK", bttOKCancel, TAnswer::Button3, 1},
                      TButtonRow{"OKCancelCancel", bttOKCancel, TAnswer::Button4, 2},
                      TButtonRow{"MsgOK", bttMsgOK, TAnswer::Enter, 1},
                      TButtonRow{"SaveDiscardCancelSave", bttSaveDiscardCancel, TAnswer::Button2, 6},
                      TButtonRow{"SaveDiscardCancelDiscard", bttSaveDiscardCancel, TAnswer::Button3, 7},
                      TButtonRow{"SaveDiscardCancelEscape", bttSaveDiscardCancel, TAnswer::Escape, 2}),
    [](const ::testing::TestParamInfo<TButtonRow>& Info) { return std::string(Info.param.Name); });

TEST_F(MsgDialogs, CaptionsFollowTheButtonSet) {
    TfMsgDialog D;
    // One dialog goes through several sets in a row, so each call has to reset what the set before
    // it showed or hid.
    D.SetBtnStyle(bttYesNo);
    EXPECT_EQ(D.bMsgDlgB3->text(), QStringLiteral("&Yes"));
    EXPECT_EQ(D.bMsgDlgB4->text(), QStringLiteral("&No"));
    EXPECT_TRUE(D.bMsgDlgB1->isHidden());
    // A plain message: one OK, never the replace prompt's captions.
    D.SetBtnStyle(bttOK);
    for (TNewButton* B : {D.bMsgDlgB1, D.bMsgDlgB2, D.bMsgDlgB3})
        EXPECT_TRUE(B->isHidden()) << B->text().toStdString();
    EXPECT_FALSE(D.bMsgDlgB4->isHidden());
    EXPECT_EQ(D.bMsgDlgB4->text(), QStringLiteral("&OK"));
    D.SetBtnStyle(bttMsgReplace);
    EXPECT_FALSE(D.bMsgDlgB1->isHidden());
    EXPECT_EQ(D.RetResult[0], 10);
    EXPECT_EQ(D.RetResult[2], 12);
    // A value outside the known sets has to throw before the name is registered, or "bad" would
    // stay open with nobody to answer it.
    EXPECT_THROW(InternalShowMsg(QStringLiteral("bad"), Tab.get(), nullptr, QString(), QString(), QPoint(-1, -1),
                                 TBtnType(8), false, dkMessage, QString(), QString(), 0, true),
                 std::exception);
    EXPECT_EQ(OpenDialog(QStringLiteral("bad")), nullptr);
}

TEST_F(MsgDialogs, SizeAndPlaceInTheParent) {
    // This call does not wait, so the dialog can be measured at once. Taking it out of its parent
    // gives the pointer sole ownership and keeps the next findChild from returning this one.
    auto Show = [&](QWidget* On, const QPoint& Point) {
        InternalShowMsg(QStringLiteral("x"), On, nullptr, QStringLiteral("T"), QStringLiteral("M"), Point, bttMsgOK,
                        false, dkMessage, QString(), QString(), 0, true);
        TfMsgDialog* D = On->findChild<TfMsgDialog*>();
        D->setParent(nullptr);
        return std::unique_ptr<TfMsgDialog>(D);
    };
    auto Centred = Show(Tab.get(), QPoint(-1, -1));
    EXPECT_EQ(Centred->size(), QSize(430, 179));
    EXPECT_EQ(Centred->pos(), QPoint((800 - 430) / 2, 140)); // (600 - 179) / 3 = 140.33
    auto NearEdges = Show(Tab.get(), QPoint(700, 550));
    // From x 700 a width of 430 would end at 1130, beyond 800, so the dialog is pulled back to
    // 365, leaving a margin of 5. From y 550 it would end at 729, beyond 600, so it goes above the
    // point with a gap of 12, at 359.
    EXPECT_EQ(NearEdges->pos(), QPoint(800 - 430 - 5, 550 - 179 - 12));
    auto Negative = Show(Tab.get(), QPoint(-20, -30));
    // Only (-1, -1) asks for centring; other negative points are moved to the margin of 5.
    EXPECT_EQ(Negative->pos(), QPoint(5, 5));
    QWidget Narrow(Tab.get());
    Narrow.setGeometry(0, 0, 300, 120);
    Narrow.show();
    auto Small = Show(&Narrow, QPoint(-1, -1));
    // The parent is smaller than 430 by 179, so the dialog shrinks to 2 less than the parent each
    // way.
    EXPECT_EQ(Small->size(), QSize(298, 118));
}

TEST_F(MsgDialogs, MessageTextSizesThePanel) {
    TfMsgDialog D;
    D.SetInfoText(QStringLiteral("one<br>two<BR>three"));
    // One spare line is added: (3 + 1) x 18 = 72. That fits the body of 105, so the panel keeps
    // its 177.
    EXPECT_EQ(D.InfoTextHeight(), 72);
    EXPECT_EQ(D.lMsgDlgInfo->toPlainText(), QStringLiteral("one\ntwo\nthree"));
    EXPECT_EQ(D.pMsgDlg->minimumHeight(), 177);
    // Six lines: 7 x 18 = 126 against a body of 105.
    D.SetInfoText(QStringLiteral("1<br>2<br>3<br>4<br>5<br>6"));
    EXPECT_EQ(D.pMsgDlg->minimumHeight(), 177 + 126 - 105);
    QStringList Twenty;
    for (int I = 0; I < 20; ++I)
        Twenty << QString::number(I);
    D.SetInfoText(Twenty.join(QStringLiteral("<Br>")));
    // Twenty lines would need 21 x 18 = 378, making the panel 177 + 378 - 105 = 450, so staying
    // under 400 shows that the growth is capped.
    EXPECT_LT(D.pMsgDlg->minimumHeight(), 400);
}

TEST_F(MsgDialogs, EditDialogGivesTheTextOnlyForYes) {
    // Starts filled to show that No empties the value and does not just leave it alone.
    QString Value = QStringLiteral("old");
    Soon([&] { Dialog(QStringLiteral("NameEdit"))->bNo->click(); });
    ShowEditDlg(QStringLiteral("NameEdit"), Tab.get(), nullptr, QStringLiteral("Name"), QStringLiteral("New name"),
                QStringLiteral("initial"), Value);
    EXPECT_TRUE(Value.isEmpty());
    Soon([&] {
        TfMsgDialog* D = Dialog(QStringLiteral("NameEdit"));
        EXPECT_EQ(D->eEdit->text(), QStringLiteral("initial"));
        D->eEdit->setText(QStringLiteral("typed"));
        QTest::keyClick(D->eEdit, Qt::Key_Return);
    });
    ShowEditDlg(QStringLiteral("NameEdit"), Tab.get(), nullptr, QStringLiteral("Name"), QStringLiteral("New name"),
                QStringLiteral("initial"), Value);
    EXPECT_EQ(Value, QStringLiteral("typed"));
}

TEST_F(MsgDialogs, ReplaceDialogReturnsOnlyItsFiveOptions) {
    QString Find = QStringLiteral("a"), Replace = QStringLiteral("b");
    // frDown and frShowHelp have no control in the dialog. They are here to show what happens to
    // such flags on each way out.
    TDFindOptions Options = FindOption(frMatchCase) | FindOption(frDown) | FindOption(frShowHelp);
    Soon([&] {
        TfMsgDialog* D = Dialog(QStringLiteral("rep"));
        // Edited before the cancel, so the unchanged Find below shows that the edit is thrown
        // away.
        D->eFind->setText(QStringLiteral("changed"));
        D->bRepCancel->click();
    });
    EXPECT_EQ(ShowReplaceDlg(QStringLiteral("rep"), Tab.get(), nullptr, QStringLiteral("Replace"), Find, Replace,
                             Options, true),
              2);
    EXPECT_EQ(Find, QStringLiteral("a"));
    EXPECT_EQ(Replace, QStringLiteral("b"));
    EXPECT_EQ(Options, FindOption(frMatchCase) | FindOption(frDown) | FindOption(frShowHelp));
    Soon([&] {
        TfMsgDialog* D = Dialog(QStringLiteral("rep"));
        EXPECT_TRUE(D->cbCase->isChecked());
        D->eFind->setText(QStringLiteral("x"));
        D->eReplace->setText(QStringLiteral("y"));
        D->cbRegEx->setChecked(true);
        D->bReplace->click();
    });
    EXPECT_EQ(ShowReplaceDlg(QStringLiteral("rep"), Tab.get(), nullptr, QStringLiteral("Replace"), Find, Replace,
                             Options, true),
              10);
    EXPECT_EQ(Find, QStringLiteral("x"));
    EXPECT_EQ(Replace, QStringLiteral("y"));
    // The result is built from the dialog's own boxes and not merged into the old value, so frDown
    // and frShowHelp are gone. A caller that needs them has to add them again.
    EXPECT_EQ(Options, FindOption(frMatchCase) | FindOption(frRegEx));
}

TEST_F(MsgDialogs, AsyncDialogShowsOnceAndAnswersThroughItsCallback) {
    QList<int> Answers;
    // The callback closes the dialog itself by name. It writes to Answers by reference, so that
    // list has to live as long as the dialog can be answered.
    auto OnClose = [&](QObject*, const QString& Name, int Result) {
        Answers << Result;
        CloseMsgDlg(Name);
    };
    ShowMsgAsync(QStringLiteral("CloseScript1"), Tab.get(), nullptr, QStringLiteral("Close"), QStringLiteral("Save?"),
                 OnClose, bttYesNo);
    // The same name is still open, so this second call adds no dialog and the callback runs once.
    ShowMsgAsync(QStringLiteral("CloseScript1"), Tab.get(), nullptr, QStringLiteral("Close"), QStringLiteral("Save?"),
                 OnClose, bttYesNo);
    EXPECT_EQ(Tab->findChildren<TfMsgDialog*>().size(), 1);
    Dialog(QStringLiteral("CloseScript1"))->bMsgDlgB3->click();
    EXPECT_EQ(Answers, QList<int>{6});
    EXPECT_EQ(OpenDialog(QStringLiteral("CloseScript1")), nullptr);
    // The name is free as soon as the dialog is closed, but the widgets may wait for their
    // deferred delete, so that is flushed before they are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Tab->findChildren<TfMsgDialog*>().isEmpty());
    EXPECT_TRUE(Tab->findChildren<TfDimmer*>().isEmpty());
}

TEST_F(MsgDialogs, RemovingTheNameEndsTheWaitWithZeroAndNoOverlayLeft) {
    // Ends the wait from outside, with no button pressed. The result is then 0, which none of the
    // answers in the table above gives, so a caller can tell the two apart.
    Soon([] { UnregisterDialog(QStringLiteral("RunScript1")); });
    EXPECT_EQ(ShowMsgDlg(QStringLiteral("RunScript1"), Tab.get(), nullptr, QStringLiteral("Run"),
                         QStringLiteral("Run it?"), bttYesNo),
              0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Tab->findChildren<TfDimmer*>().isEmpty());
    EXPECT_TRUE(Tab->findChildren<TfMsgDialog*>().isEmpty());
}

TEST_F(MsgDialogs, ClosingFlagEndsTheWaitWithTwoAndNoFade) {
    // Fades are turned on again here; with them off, an empty LastFadeOut would prove nothing
    // about the closing flag.
    SetHideTransitions(false);
    QPointer<TfDimmer> Overlay;
    Soon([&] {
        Overlay = Dialog(QStringLiteral("startup"))->Dimmer;
        SetThreadClosing(true);
    });
    const int Result =
        ShowMsgDlg(QStringLiteral("startup"), Tab.get(), nullptr, QStringLiteral("T"), QStringLiteral("M"), bttYesNo);
    // The flag is not tied to this dialog, so it is cleared before the checks; left on, it would
    // end the waits of later tests too.
    SetThreadClosing(false);
    EXPECT_EQ(Result, 2);
    // Deferred deletes are not flushed before this point, since the overlay has to be alive for
    // the checks on it.
    ASSERT_FALSE(Overlay.isNull());
    EXPECT_TRUE(Overlay->LastFadeOut().isEmpty());
    EXPECT_TRUE(Overlay->Closing());
}

TEST_F(MsgDialogs, NestedWaitsUnwindInnermostFirst) {
    QStringList Order;
    Soon([&] {
        // Queued before the inner dialog opens, so it runs inside the inner wait. Outer is
        // answered first, yet its call cannot return while the inner one is still on the stack
        // above it: the inner 7 comes out first, and the outer 6 is kept until then.
        Soon([&] {
            Dialog(QStringLiteral("outer"))->bMsgDlgB3->click();
            Soon([&] { Dialog(QStringLiteral("inner"))->bMsgDlgB4->click(); });
        });
        const int Inner = ShowMsgDlg(QStringLiteral("inner"), Tab.get(), nullptr, QStringLiteral("Inner"),
                                     QStringLiteral("?"), bttYesNo);
        Order << QStringLiteral("inner %1").arg(Inner);
    });
    const int Outer =
        ShowMsgDlg(QStringLiteral("outer"), Tab.get(), nullptr, QStringLiteral("Outer"), QStringLiteral("?"), bttYesNo);
    Order << QStringLiteral("outer %1").arg(Outer);
    EXPECT_EQ(Order, (QStringList{QStringLiteral("inner 7"), QStringLiteral("outer 6")}));
}

TEST_F(MsgDialogs, QuietAutomationAnswersAtOnce) {
    SetAutomationMode(true);
    SetQuietMode(true);
    QDialog Form;
    EXPECT_EQ(ShowDimModal(QStringLiteral("EP"), Tab.get(), nullptr, &Form), 1);
    EXPECT_FALSE(Form.isVisible());
    // Nothing is shown and the answer is 2, neither Yes (6) nor No (7), so a caller that tests for
    // 6 does not go ahead.
    EXPECT_EQ(ShowMsgDlg(QStringLiteral("q"), Tab.get(), nullptr, QStringLiteral("T"), QStringLiteral("M"), bttYesNo),
              2);
    EXPECT_EQ(ShowMsgOK(QStringLiteral("q"), Tab.get(), nullptr, QStringLiteral("T"), QStringLiteral("M")), 1);
    EXPECT_TRUE(Tab->findChildren<TfMsgDialog*>().isEmpty());
    SetQuietMode(false);
    SetAutomationMode(false);
}

TEST_F(MsgDialogs, DimModalIsActiveExactlyWhileItWaits) {
    auto* Form = new QDialog(Tab.get());
    Form->resize(300, 200);
    EXPECT_FALSE(IsDimModalActive(QString()));
    // Each flag starts at the opposite of what is expected, so the checks fail if the queued step
    // never runs.
    bool DuringAny = false, DuringNamed = false, OtherName = true;
    Soon([&] {
        DuringAny = IsDimModalActive(QString());
        DuringNamed = IsDimModalActive(QStringLiteral("EP"));
        OtherName = IsDimModalActive(QStringLiteral("other"));
        EXPECT_TRUE(Form->isVisible());
        // Centred in the area, inside its panel.
        EXPECT_EQ(Form->mapTo(Tab.get(), QPoint(0, 0)), QPoint(250, 200));
        Form->done(6);
    });
    EXPECT_EQ(ShowDimModal(QStringLiteral("EP"), Tab.get(), nullptr, Form), 6);
    EXPECT_TRUE(DuringAny);
    EXPECT_TRUE(DuringNamed);
    EXPECT_FALSE(OtherName);
    EXPECT_FALSE(IsDimModalActive(QString()));
    EXPECT_FALSE(Form->isVisible());
    Soon([&] { Form->reject(); });
    // The same form is shown a second time, so the first call must leave it alive. A rejected form
    // gives 2 and not Qt's own 0, the number that ShowMsgDlg returns for a wait ended without an
    // answer.
    EXPECT_EQ(ShowDimModal(QStringLiteral("EP"), Tab.get(), nullptr, Form), 2);
    EXPECT_THROW(ShowDimModal(QStringLiteral("EP"), nullptr, nullptr, Form), std::exception);
}

TEST_F(MsgDialogs, DialogOverADimmedTabWithNotes) {
    QWidget Window;
    Window.resize(900, 560);
    auto* Bar = new TTabBarPainter(&Window);
    Bar->SetShowCloseButtons(true);
    Bar->SetCloseImage(TfImgMgr::Instance().Picture(QStringLiteral("Close")));
    const QColor Green(120, 200, 110);
    Bar->SetTabStateColor(TGroupColor(Green, Green, Green, Green, 0, QColor(40, 130, 40)));
    for (const auto& [Caption, Tag] :
         {std::pair{"Project Manager", 1}, std::pair{"Sales Compare", 20}, std::pair{"Deploy Script", 0}}) {
        const int Index = Bar->addTab(QLatin1String(Caption));
        Bar->setTabData(Index, QVariantMap{{QStringLiteral("ID"), Index + 1}, {QStringLiteral("Tag"), Tag}});
    }
    Bar->Relayout();
    Bar->setCurrentIndex(2);
    Bar->setGeometry(0, 0, 900, Bar->BarHeight());
    auto* TabArea = new QWidget(&Window);
    TabArea->setObjectName(QStringLiteral("DeployTab"));
    TabArea->setGeometry(0, Bar->BarHeight(), 900, 560 - Bar->BarHeight());
    TabArea->setAutoFillBackground(true);
    auto* Script = new QTextEdit(TabArea);
    Script->setGeometry(10, 10, 880, 480);
    Script->setPlainText(QStringLiteral("CREATE TABLE dbo.Orders (\n    ID int NOT NULL,\n    Placed datetime NULL\n)\n"
                                        "GO\nALTER TABLE dbo.Orders ADD CONSTRAINT PK_Orders PRIMARY KEY (ID)\nGO\n"));
    auto* Run = new TNewButton(QStringLiteral("&Run Script"), TabArea);
    Run->setGeometry(790, 495, 100, 26);
    Window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
    // The notes belong to the whole window while the dialog dims only TabArea, which is why they
    // can stay bright. The main form is set before the notes are shown and cleared again below,
    // because Window is a local.
    SetNoteMainForm(&Window);
    ShowNoteMsg(nullptr, QStringLiteral("Script saved to Orders.sql"), QPixmap(), 10000);
    ShowNoteMsg(nullptr, QStringLiteral("Compare finished: 12 differences"), QPixmap(), 10000);
    QImage Shot;
    Soon([&] {
        for (TClearPanel* Note : ShowingNotes())
            Note->raise();
        QTest::qWait(200);
        // The picture has to be taken before the click, since the answer takes the dialog and the
        // dimming away. The wait before it lets the raised notes and the overlay be painted.
        Shot = Window.grab().toImage();
        Dialog(QStringLiteral("RunScript1"))->bMsgDlgB4->click();
    });
    EXPECT_EQ(ShowMsgDlg(QStringLiteral("RunScript1"), TabArea, nullptr, QStringLiteral("Run Script"),
                         QStringLiteral("Run the script against Sales on SERVER1?"), bttYesNo),
              7);
    SetNoteMainForm(nullptr);
    ASSERT_FALSE(Shot.isNull());
    // Leaves the picture in the working directory for a look by eye. The result of save is not
    // checked, so a folder that cannot be written to does not fail the test.
    Shot.save(QDir::currentPath() + QStringLiteral("/dialogs_over_tab.png"));
    // The tab is darkened around the dialog; the notes stay bright.
    const QColor Dimmed = Shot.pixelColor(40, 300);
    EXPECT_LT(Dimmed.red(), 160);
    // A neutral grey has equal green and blue, so more green than blue shows the note's own colour
    // at this point.
    EXPECT_GT(Shot.pixelColor(900 - 200, 30).green(), Shot.pixelColor(900 - 200, 30).blue());
}
