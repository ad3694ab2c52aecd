#include "widgets/img_mgr.h"
#include "widgets/new_splitter.h"
#include "widgets/tab_painter.h"

#include <QLabel>
#include <QTest>
#include <QVariantMap>
#include <gtest/gtest.h>
#include <memory>

namespace {

int AddTab(QTabBar& Bar, const QString& Caption, int Tag) {
    const int Index = Bar.addTab(Caption);
    Bar.setTabData(Index, QVariantMap{{QStringLiteral("ID"), Index + 1}, {QStringLiteral("Tag"), Tag}});
    if (auto* Painter = qobject_cast<TTabBarPainter*>(&Bar)) Painter->Relayout();
    return Index;
}

struct TWidthRow {
    const char* Name;
    bool Close;
    int Tag;
    int Fixed;
    int Extra; // expected width less the caption's width
};

void PrintTo(const TWidthRow& Row, std::ostream* Os) {
    *Os << Row.Name;
}

class TabWidths : public ::testing::TestWithParam<TWidthRow> {};

} // namespace

TEST_P(TabWidths, FollowTheTable) {
    const TWidthRow Row = GetParam();
    TTabBarPainter Bar;
    Bar.SetShowCloseButtons(Row.Close);
    Bar.SetFixedTabSize(Row.Fixed);
    const int Index = AddTab(Bar, QStringLiteral("Schema Compare"), Row.Tag);
    const int Caption = Bar.CalcTabWidth(Index);
    const QSize Size = Bar.tabRect(Index).size();
    if (Row.Fixed > 0)
        EXPECT_EQ(Size.width(), std::min(Row.Fixed + 40, Caption + 26));
    else
        EXPECT_EQ(Size.width(), Caption + Row.Extra);
    EXPECT_EQ(Size.height(), Bar.BarHeight() - 7);
}

INSTANTIATE_TEST_SUITE_P(Table, TabWidths,
                         ::testing::Values(TWidthRow{"Plain", false, 0, 0, 18}, TWidthRow{"Closable", true, 0, 0, 33},
                                           TWidthRow{"ManagerClosable", true, 1, 0, 15},
                                           TWidthRow{"ManagerPlain", false, 1, 0, 18},
                                           TWidthRow{"FixedWide", false, 0, 200, 0},
                                           TWidthRow{"FixedNarrow", false, 0, 20, 0}),
                         [](const ::testing::TestParamInfo<TWidthRow>& Info) { return std::string(Info.param.Name); });

TEST(TabPainter, ImageWidensTheTabAndCloseRectSitsTopRight) {
    TTabBarPainter Bar;
    const int Index = AddTab(Bar, QStringLiteral("Tab"), 0);
    const int Without = Bar.tabRect(Index).width();
    Bar.setTabIcon(Index, QIcon(TfImgMgr::Instance().plSmall.Image(1)));
    EXPECT_EQ(Bar.tabRect(Index).width(), Without + Bar.iconSize().width() + 2);
    EXPECT_EQ(TTabBarPainter::CloseRect(QRect(100, 0, 80, 26)), QRect(160, 5, 15, 15));
}

TEST(TabPainter, RunningTabIsLightenedUnlessSelected) {
    TTabBarPainter Bar;
    const QColor State(60, 170, 60);
    Bar.SetTabStateColor(TGroupColor(State, State, State, State, 0, QColor(20, 90, 20)));
    AddTab(Bar, QStringLiteral("Projects"), 1);
    const int Running = AddTab(Bar, QStringLiteral("Running"), 20);
    Bar.resize(400, Bar.BarHeight());
    Bar.setCurrentIndex(0);
    Bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Bar));
    const QPoint Probe = Bar.tabRect(Running).topLeft() + QPoint(Bar.tabRect(Running).width() - 3, 2);
    EXPECT_EQ(Bar.grab().toImage().pixelColor(Probe), LightenColor(State, 75));
    Bar.setCurrentIndex(Running);
    EXPECT_EQ(Bar.grab().toImage().pixelColor(Probe), State);
}

TEST(TabPainter, ProjectManagerTabHasNoCloseButton) {
    TTabBarPainter Bar;
    Bar.SetShowCloseButtons(true);
    Bar.SetCloseImage(TfImgMgr::Instance().Picture(QStringLiteral("Close")));
    const int Manager = AddTab(Bar, QStringLiteral("Projects"), 1);
    const int Other = AddTab(Bar, QStringLiteral("Other"), 0);
    EXPECT_FALSE(Bar.HasCloseButton(Manager));
    EXPECT_TRUE(Bar.HasCloseButton(Other));
    Bar.resize(400, Bar.BarHeight());
    Bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Bar));
    QList<int> Closed;
    QObject::connect(&Bar, &QTabBar::tabCloseRequested, [&](int I) { Closed << I; });
    QTest::mouseClick(&Bar, Qt::LeftButton, {}, TTabBarPainter::CloseRect(Bar.tabRect(Manager)).center());
    QTest::mouseClick(&Bar, Qt::LeftButton, {}, TTabBarPainter::CloseRect(Bar.tabRect(Other)).center());
    EXPECT_EQ(Closed, QList<int>{Other});
}

TEST(TabPainter, MidPositionOutOfRangeBecomesFifty) {
    TTabBarPainter Bar;
    Bar.SetTabColor(TGroupColor(Qt::white, Qt::white, Qt::white, Qt::white, 140, Qt::black));
    EXPECT_EQ(Bar.TabColor().MidPosition(), 50);
    Bar.SetBackground(TGroupColor(Qt::white, Qt::white, Qt::white, Qt::white, 0, Qt::black));
    EXPECT_EQ(Bar.Background().MidPosition(), 50);
    Bar.SetTabColor(TGroupColor(Qt::white, Qt::white, Qt::white, Qt::white, 0, Qt::black));
    EXPECT_EQ(Bar.TabColor().MidPosition(), 0);
}

TEST(TabPainter, SplitterDrawsNineDots) {
    const QList<int> Dots = TNewSplitter::DotPositions(100);
    ASSERT_EQ(Dots.size(), 9);
    EXPECT_EQ(Dots.first(), 34);
    EXPECT_EQ(Dots.last() + 2, 68);
    TSplitterBox Box(Qt::Horizontal);
    Box.addWidget(new QLabel(QStringLiteral("left")));
    Box.addWidget(new QLabel(QStringLiteral("right")));
    Box.resize(300, 100);
    Box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Box));
    TNewSplitter* Handle = Box.Handle(1);
    ASSERT_NE(Handle, nullptr);
    const QImage Img = Handle->grab().toImage();
    const int Middle = Handle->width() / 2 - 1;
    EXPECT_EQ(Img.pixelColor(Middle, 34), Handle->DotsColor);
    EXPECT_EQ(Img.pixelColor(Middle, 38), Handle->DotsColor);
    EXPECT_NE(Img.pixelColor(Middle, 36), Handle->DotsColor);
}

TEST(TabPainter, ManualResizeWaitsForVisible) {
    TSplitterBox Box(Qt::Horizontal);
    Box.addWidget(new QLabel(QStringLiteral("left")));
    Box.addWidget(new QLabel(QStringLiteral("right")));
    Box.resize(300, 100);
    TNewSplitter* Handle = Box.Handle(1);
    Handle->AllowDelayedSize = true;
    Handle->ManualResize(120, 10);
    EXPECT_EQ(Handle->LastManPosition, QPoint());
    Box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Box));
    QTRY_COMPARE(Handle->LastManPosition.x(), 120);
    EXPECT_EQ(Box.widget(0)->width(), 120);
}
