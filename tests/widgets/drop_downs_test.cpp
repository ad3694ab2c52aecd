/*
 * Tests where drop-down popups are placed and how the button and combo controls open and close
 * them. Placement is a pure calculation on rectangles, tested by table against a fixed monitor.
 * The other tests work on a real, active window: a control owns a host popup that takes in the
 * given panel, and counters on OnDropped and OnClosed show that each opening and closing is
 * reported once. Where the focus goes after a close depends on what caused it, so the tests move
 * it away first.
 */
#include "widgets/drop_down.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct TPlaceRow {
    const char* Name;
    QRect Control;
    bool Beside;
    QRect Expected;
};

void PrintTo(const TPlaceRow& Row, std::ostream* Os) {
    *Os << Row.Name;
}

class DropPlacementRows : public ::testing::TestWithParam<TPlaceRow> {};

// A fixed monitor makes the expected rectangles independent of the screen the tests run on.
const QRect CMonitor(0, 0, 1920, 1080);

} // namespace

TEST_P(DropPlacementRows, FollowTheRule) {
    const TPlaceRow Row = GetParam();
    EXPECT_EQ(DropPlacement(Row.Control, QSize(300, 200), Row.Beside, CMonitor), Row.Expected);
}

// BottomRight would reach y 1040 + 22 + 200 = 1262, past 1080, so it opens upwards at 1040 - 200 =
// 840, with its right edge on the field's: 1700 + 150 - 300 = 1550. PastTheMonitor aligned that
// way would still end at 2000, so it is pushed back to 1920 - 300 = 1620. Beside a control at the
// right, the popup flips to the left, 1700 - 300 = 1400. At the bottom it lines up with the
// control's lower edge, 1000 + 22 - 200 = 822.
INSTANTIATE_TEST_SUITE_P(
    Table, DropPlacementRows,
    ::testing::Values(TPlaceRow{"BelowFits", QRect(100, 100, 120, 22), false, QRect(100, 122, 300, 200)},
                      // A field at the bottom right of the screen: upwards and right-aligned to the field.
                      TPlaceRow{"BottomRight", QRect(1700, 1040, 150, 22), false, QRect(1550, 840, 300, 200)},
                      TPlaceRow{"PastTheMonitor", QRect(1800, 100, 200, 22), false, QRect(1620, 122, 300, 200)},
                      TPlaceRow{"BesideFits", QRect(100, 100, 120, 22), true, QRect(220, 100, 300, 200)},
                      TPlaceRow{"BesideAtTheRight", QRect(1700, 100, 120, 22), true, QRect(1400, 100, 300, 200)},
                      TPlaceRow{"BesideAtTheBottom", QRect(100, 1000, 120, 22), true, QRect(220, 822, 300, 200)}),
    [](const ::testing::TestParamInfo<TPlaceRow>& Info) { return std::string(Info.param.Name); });

namespace {

class DropDowns : public ::testing::Test {
protected:
    // The window must be active and not just visible, because the focus checks have no effect in
    // an inactive one.
    void SetUp() override {
        Form = std::make_unique<QWidget>();
        Form->resize(500, 300);
        Other = new QLineEdit(Form.get());
        Other->setGeometry(300, 10, 100, 22);
        Button = new TPanelDropButton(Form.get());
        Button->setText(QStringLiteral("Filter"));
        Button->setGeometry(10, 10, 80, 24);
        Button->setFocusPolicy(Qt::StrongFocus);
        Panel = new TDropPanel(Form.get());
        Panel->resize(200, 120);
        Panel->hide();
        Button->SetDropDownPanel(Panel);
        Button->OnDropped = [this] { ++Dropped; };
        Button->OnClosed = [this] { ++Closed; };
        Form->show();
        Form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    }
    void TearDown() override { Form.reset(); }
    // A press the window system sends to the popup for a point outside it.
    void PressAt(QWidget* Target, const QPoint& Local) {
        // The point goes from the target to the screen and then to the host. For (5, 5) on the 24
        // pixel high button, with the host right below it, that is (5, -19), outside the popup.
        TDropDownPanel* Host = Button->PanelForm();
        QTest::mousePress(Host, Qt::LeftButton, {}, Host->mapFromGlobal(Target->mapToGlobal(Local)));
    }

    std::unique_ptr<QWidget> Form;
    QLineEdit* Other = nullptr;
    TPanelDropButton* Button = nullptr;
    TDropPanel* Panel = nullptr;
    int Dropped = 0;
    int Closed = 0;
};

} // namespace

TEST_F(DropDowns, ButtonDropsItsPanelBelowAndFiresEachEventOnce) {
    QTest::mouseClick(Button, Qt::LeftButton);
    TDropDownPanel* Host = Button->PanelForm();
    ASSERT_TRUE(Button->IsPanelVisible());
    EXPECT_EQ(Dropped, 1);
    EXPECT_EQ(Panel->parentWidget(), Host);
    EXPECT_EQ(Panel->pos(), QPoint(1, 1));
    // The host adds one pixel on the left and top only, so a 200 by 120 panel gives 201 by 121.
    EXPECT_EQ(Host->size(), QSize(201, 121));
    EXPECT_EQ(Host->pos(), Button->mapToGlobal(QPoint(0, Button->height())));
    EXPECT_EQ(Panel->FDropDownPanel, Host);
    EXPECT_EQ(Panel->FPopupControl, Button);
    Button->HidePanel();
    EXPECT_FALSE(Button->IsPanelVisible());
    EXPECT_EQ(Closed, 1);
}

TEST_F(DropDowns, ClickingTheOpenButtonClosesIt) {
    QTest::mouseClick(Button, Qt::LeftButton);
    ASSERT_TRUE(Button->IsPanelVisible());
    PressAt(Button, QPoint(5, 5));
    EXPECT_FALSE(Button->IsPanelVisible());
    // Without this attribute Qt could replay the closing press to the button below, which would
    // drop the panel again at once.
    EXPECT_TRUE(Button->PanelForm()->testAttribute(Qt::WA_NoMouseReplay));
    EXPECT_EQ(Closed, 1);
}

TEST_F(DropDowns, OutsideClickAndEscapeCloseWithFocusBackDeactivationWithout) {
    // The focus is put elsewhere before each round, so that finding it on the button afterwards
    // proves the close has moved it.
    Other->setFocus();
    QTest::mouseClick(Button, Qt::LeftButton);
    ASSERT_TRUE(Button->IsPanelVisible());
    PressAt(Other, QPoint(5, 5));
    EXPECT_FALSE(Button->IsPanelVisible());
    EXPECT_EQ(QApplication::focusWidget(), Button);

    Other->setFocus();
    Button->ShowPanel();
    QTest::keyClick(Button->PanelForm(), Qt::Key_Escape);
    EXPECT_FALSE(Button->IsPanelVisible());
    EXPECT_EQ(QApplication::focusWidget(), Button);

    Other->setFocus();
    Button->ShowPanel();
    // Stands in for switching to another application. The close may come through the event loop,
    // hence the retrying check, and the focus must not be pulled back to the button.
    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    QTRY_VERIFY(!Button->IsPanelVisible());
    EXPECT_NE(QApplication::focusWidget(), Button);
    EXPECT_EQ(Closed, 3);
}

TEST_F(DropDowns, DropComboTextKeysAndClicks) {
    auto* Combo = new TDropCombo(Form.get());
    Combo->setGeometry(10, 100, 200, 22);
    Combo->show();
    auto* Choices = new TDropPanel(Form.get());
    Choices->resize(200, 100);
    Choices->hide();
    Combo->SetDropDownPanel(Choices);
    int Drops = 0, Closes = 0;
    Combo->OnDropped = [&] { ++Drops; };
    Combo->OnClosed = [&] { ++Closes; };
    Combo->SetText(QStringLiteral("Sales"));
    // The spy starts after the first SetText, so it would see only the repeat. Setting the same
    // text again must not emit a change.
    QSignalSpy Changed(Combo, &QLineEdit::textChanged);
    Combo->SetText(QStringLiteral("Sales"));
    EXPECT_EQ(Changed.count(), 0);
    // Editable: only the button drops.
    QTest::mouseClick(Combo, Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_FALSE(Combo->Showing());
    QTest::mouseClick(Combo, Qt::LeftButton, {}, Combo->ButtonRect().center());
    EXPECT_TRUE(Combo->Showing());
    Combo->HidePanel();
    // Read-only: any click drops.
    Combo->setReadOnly(true);
    QTest::mouseClick(Combo, Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_TRUE(Combo->Showing());
    Combo->HidePanel();
    // The field is still read-only here. Down opens the panel, and Escape and Up sent to the combo
    // itself close it.
    Combo->setFocus();
    QTest::keyClick(Combo, Qt::Key_Down);
    EXPECT_TRUE(Combo->Showing());
    QTest::keyClick(Combo, Qt::Key_Escape);
    EXPECT_FALSE(Combo->Showing());
    Combo->ShowPanel();
    QTest::keyClick(Combo, Qt::Key_Up);
    EXPECT_FALSE(Combo->Showing());
    // The four drops are the button click, the read-only click, Down and ShowPanel. The four
    // closes are HidePanel twice, Escape and Up.
    EXPECT_EQ(Drops, 4);
    EXPECT_EQ(Closes, 4);
}

TEST_F(DropDowns, NewButtonDropsOnceAndGradientHeaderPaints) {
    auto* Drop = new TPanelNewButton(Form.get());
    Drop->setGeometry(100, 10, 80, 24);
    Drop->show();
    auto* Options = new TDropPanel(Form.get());
    Options->resize(100, 50);
    Options->hide();
    Drop->SetDropDownPanel(Options);
    int Drops = 0;
    Drop->OnDropped = [&] { ++Drops; };
    Drop->click();
    EXPECT_TRUE(Drop->PanelForm()->isVisible());
    EXPECT_EQ(Drops, 1);
    // A second click on the same button closes the panel instead of dropping it anew.
    Drop->click();
    EXPECT_FALSE(Drop->PanelForm()->isVisible());

    QImage Img(60, 20, QImage::Format_RGB32);
    QPainter P(&Img);
    DrawGradientHeader(P, Img.rect(), false, false, true, true);
    P.end();
    EXPECT_EQ(Img.pixelColor(10, 1).red(), 254) << "the top half starts white";
    // Row 10 is the first of the lower half of the 20 pixel high header, where a second colour
    // begins. Column 0 below is the border, which is why the fill is sampled at column 10.
    EXPECT_EQ(Img.pixelColor(10, 10), QColor(235, 245, 252));
    EXPECT_EQ(Img.pixelColor(0, 5), QColor(99, 146, 206));
    // The painter was ended above, as it has to be before it can begin again. The other flags give
    // a different fill on the same image.
    P.begin(&Img);
    DrawGradientHeader(P, Img.rect(), false, true, false, false);
    P.end();
    EXPECT_EQ(Img.pixelColor(10, 5), QColor(167, 200, 233));
}

TEST_F(DropDowns, PopupTakingTheFocusStaysOpenAFocusChangeClosesIt) {
    auto* Combo = new TDropCombo(Form.get());
    Combo->setGeometry(10, 100, 200, 22);
    Combo->show();
    auto* Choices = new TDropPanel(Form.get());
    Choices->resize(200, 100);
    Choices->hide();
    Combo->SetDropDownPanel(Choices);
    Combo->setFocus();
    ASSERT_TRUE(Combo->SetFocusOnDrop);
    Combo->ShowPanel();
    // Gives focus events set off by the popup time to arrive. Checking at once could pass before a
    // wrong close had happened.
    QTest::qWait(50);
    EXPECT_TRUE(Combo->Showing());
    // This time the focus goes to another field of the form, not to the popup, and that must close
    // it.
    Other->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(!Combo->Showing());
}
