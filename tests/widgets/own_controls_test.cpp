#include "widgets/grad_button.h"
#include "widgets/group_color.h"
#include "widgets/new_button.h"
#include "widgets/new_edit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

void PrintColor(const QColor& C, std::ostream* Os) {
    *Os << "(" << C.red() << ", " << C.green() << ", " << C.blue() << ")";
}

} // namespace

QT_BEGIN_NAMESPACE
inline void PrintTo(const QColor& C, std::ostream* Os) {
    PrintColor(C, Os);
}
QT_END_NAMESPACE

TEST(OwnControls, ColourArithmeticKeepsTheEndsAndScalesLightness) {
    EXPECT_EQ(LightenColor(QColor(255, 255, 255), 25), QColor(255, 255, 255));
    EXPECT_EQ(DarkenColor(QColor(0, 0, 0), 25), QColor(0, 0, 0));
    EXPECT_EQ(DarkenColor(QColor(40, 120, 200), 360), QColor(0, 0, 0));
    EXPECT_EQ(LightenColor(QColor(128, 128, 128), 25), QColor(137, 137, 137));
    // A coloured value keeps its hue: lightening a blue leaves blue the largest channel.
    const QColor Blue = LightenColor(QColor(40, 80, 160), 40);
    EXPECT_GT(Blue.blue(), Blue.green());
    EXPECT_GT(Blue.green(), Blue.red());
    EXPECT_EQ(ColorFromBGR(0x00FF8000), QColor(0, 128, 255));
}

TEST(OwnControls, GoDarkThenGoLightComesBackOneStepDarker) {
    TGroupColor Set(QColor(128, 128, 128), QColor(128, 128, 128), QColor(128, 128, 128), QColor(128, 128, 128), 40,
                    QColor(1, 2, 3));
    int Changes = 0;
    Set.OnChange = [&] { ++Changes; };
    Set.GoDark();
    Set.GoLight();
    const double L = 128 / 255.0 * (1 - (25.0 / 360) * (25.0 / 360));
    const int Expected = int(std::lround(L * 255));
    EXPECT_EQ(Set.StartColor(), QColor(Expected, Expected, Expected));
    EXPECT_EQ(Set.EndColor(), QColor(Expected, Expected, Expected));
    EXPECT_EQ(Set.MidPosition(), 40);
    EXPECT_EQ(Set.Border(), QColor(1, 2, 3));
    EXPECT_EQ(Changes, 8);
    // Setting the same value is no change.
    Set.SetMidPosition(40);
    EXPECT_EQ(Changes, 8);
}

TEST(OwnControls, FillGroupColorTurnsAtTheMidPosition) {
    const QColor Start(255, 0, 0), MidTo(250, 0, 0), MidFrom(0, 0, 255), End(0, 0, 250);
    TGroupColor Set(Start, MidTo, MidFrom, End, 50, QColor());
    QImage Img(10, 30, QImage::Format_RGB32);
    Img.fill(Qt::white);
    {
        QPainter P(&Img);
        FillGroupColor(P, Img.rect(), Set);
    }
    EXPECT_GT(Img.pixelColor(5, 14).red(), 200);
    EXPECT_EQ(Img.pixelColor(5, 14).blue(), 0);
    EXPECT_GT(Img.pixelColor(5, 15).blue(), 200);
    EXPECT_EQ(Img.pixelColor(5, 15).red(), 0);
    // MidPosition 0: one gradient from start to end.
    Set.SetMidPosition(0);
    {
        QPainter P(&Img);
        FillGroupColor(P, Img.rect(), Set);
    }
    EXPECT_EQ(Img.pixelColor(5, 0), Start);
    EXPECT_GT(Img.pixelColor(5, 29).blue(), 200);
}

TEST(OwnControls, GroupFrameRoundsItsCorners) {
    QImage Img(20, 12, QImage::Format_ARGB32);
    Img.fill(QColor(10, 20, 30));
    const TGroupColor Face = ButtonFaceColors();
    DrawGroupFrame(Img, Img.rect(), &Face, Face.Border());
    EXPECT_EQ(Img.pixelColor(0, 0), QColor(10, 20, 30)) << "the corner keeps what lay under it";
    EXPECT_EQ(Img.pixelColor(1, 0), LightenColor(Face.Border(), 20));
    EXPECT_EQ(Img.pixelColor(18, 11), LightenColor(Face.Border(), 10));
    EXPECT_EQ(Img.pixelColor(10, 0), Face.Border());
}

TEST(OwnControls, AutoBrightScaleIsClamped) {
    TGradButton Button;
    Button.SetAutoBrightScale(300);
    EXPECT_EQ(Button.AutoBrightScale(), 255);
    Button.SetAutoBrightScale(-300);
    EXPECT_EQ(Button.AutoBrightScale(), -255);
    Button.SetAutoBrightScale(12);
    EXPECT_EQ(Button.AutoBrightScale(), 12);
}

TEST(OwnControls, NewButtonFaceFollowsItsState) {
    QWidget Host;
    auto* Button = new TNewButton(QStringLiteral("&Yes"), &Host);
    Button->setGeometry(10, 10, 80, 30);
    Host.resize(120, 60);
    Host.show();
    Host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Host));
    EXPECT_EQ(Button->FaceColors().StartColor(), QColor(200, 219, 238));
    EXPECT_EQ(Button->FaceColors().Border(), QColor(155, 185, 224));
    const QImage Face = Button->grab().toImage();
    EXPECT_NEAR(Face.pixelColor(40, 1).blue(), 238, 1) << "top of the blue gradient";
    EXPECT_NEAR(Face.pixelColor(40, 1).red(), 200, 1);
    EXPECT_EQ(Face.pixelColor(40, 0), QColor(155, 185, 224)) << "framed in the set's border";
    Button->setEnabled(false);
    EXPECT_EQ(Button->FaceColors().StartColor(), QColor(224, 224, 224));
    // "&Y" is the caption's mnemonic, drawn underlined rather than as "&".
    EXPECT_EQ(QKeySequence::mnemonic(Button->text()), QKeySequence(Qt::ALT | Qt::Key_Y));
}

TEST(OwnControls, ReadOnlyEditIgnoresPaste) {
    QWidget Host;
    auto* Edit = new TNewEdit(&Host);
    Host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Host));
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    Edit->setText(QStringLiteral("kept"));
    Edit->setReadOnly(true);
    Edit->setFocus();
    QTest::keyClick(Edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Edit->text(), QStringLiteral("kept"));
    std::unique_ptr<QMenu> Menu(Edit->CreateMenu());
    for (QAction* Action : Menu->actions())
        if (Action->objectName() == QLatin1String("edit-paste")) Action->trigger();
    EXPECT_EQ(Edit->text(), QStringLiteral("kept"));
    // Editable, the same keys paste.
    Edit->setReadOnly(false);
    Edit->selectAll();
    QTest::keyClick(Edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Edit->text(), QStringLiteral("pasted"));
}

TEST(OwnControls, EditTakesItsColourFromItsState) {
    TNewEdit Edit;
    EXPECT_TRUE(Edit.styleSheet().contains(QStringLiteral("#808080")));
    Edit.setEnabled(false);
    EXPECT_TRUE(Edit.styleSheet().contains(QStringLiteral("#c0c0c0")));
    Edit.setEnabled(true);
    EXPECT_TRUE(Edit.styleSheet().contains(QStringLiteral("#ffffff")));
}
