/*
 * Paints a tab bar entirely by itself: the background and base lines first, then each tab in a
 * colour group picked from its tag, the selection and the mouse position. Mouse moves keep the hot
 * index that painting and colour choice read, and a left release inside the close rectangle asks
 * for that tab to be closed. Setters that affect tab sizes call updateGeometry, while the purely
 * visual ones just repaint.
 */
#include "widgets/tab_painter.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVariantMap>
#include <cmath>

namespace {

TGroupColor Plain(const QColor& Face, const QColor& Border) {
    return TGroupColor(Face, Face, Face, Face, 0, Border);
}

} // namespace

// White scales to L = 240 and takes the fixed 50. Past that branch darker colours get larger
// values, up to black with L = 0 and trunc(pow(ln 255, 7.5) / 255) = 1480, so the result is not
// limited to 100.
int HighlightPercent(const QColor& Color) {
    const int L = Color.toHsl().lightness() * 240 / 255;
    if (255 - L <= 30) return 50;
    return int(std::trunc(std::pow(std::log(double(255 - L)), 7.5) / 255));
}

TTabBarPainter::TTabBarPainter(QWidget* Parent) : QTabBar(Parent) {
    // Without tracking, moves arrive just while a button is held, and no tab would turn hot on
    // hover.
    setMouseTracking(true);
    setDrawBase(false);
    setExpanding(false);
    const QColor Back = ColorFromBGR(16116191), Border = ColorFromBGR(14404026);
    FBackground = TGroupColor(Back, Back, Back, Back, 50, Back);
    FTabColor = Plain(Qt::white, Border);
    FTabHotColor = Plain(ColorFromBGR(16380138), ColorFromBGR(1358329));
    FTabSelectColor = Plain(Qt::white, Border);
    FTabStateColor = Plain(Qt::white, Border);
    FTabState2Color = Plain(Qt::white, Border);
    FBaseBorder = Border;
}

void TTabBarPainter::Changed() {
    update();
    emit PainterChanged();
}

// The range check corrects the stored copy, so the caller's group keeps its own mid position.
void TTabBarPainter::SetGroup(TGroupColor& Field, const TGroupColor& Value, bool IsBackground) {
    Field.Assign(Value);
    const int Mid = Value.MidPosition();
    if (IsBackground ? (Mid <= 0 || Mid > 100) : (Mid < 0 || Mid > 100)) Field.SetMidPosition(50);
    Changed();
}

void TTabBarPainter::SetBackground(const TGroupColor& Value) {
    SetGroup(FBackground, Value, true);
}
void TTabBarPainter::SetTabColor(const TGroupColor& Value) {
    SetGroup(FTabColor, Value, false);
}
void TTabBarPainter::SetTabHotColor(const TGroupColor& Value) {
    SetGroup(FTabHotColor, Value, false);
}
void TTabBarPainter::SetTabSelectColor(const TGroupColor& Value) {
    SetGroup(FTabSelectColor, Value, false);
}
void TTabBarPainter::SetTabStateColor(const TGroupColor& Value) {
    SetGroup(FTabStateColor, Value, false);
}
void TTabBarPainter::SetTabState2Color(const TGroupColor& Value) {
    SetGroup(FTabState2Color, Value, false);
}
void TTabBarPainter::SetBaseBorder(const QColor& Value) {
    FBaseBorder = Value;
    update();
}
void TTabBarPainter::SetTabTopMargin(int Value) {
    FTabTopMargin = Value;
    updateGeometry();
    update();
}
void TTabBarPainter::SetFixedTabSize(int Value) {
    FFixedTabSize = Value;
    updateGeometry();
    update();
}
// Widths depend on the close button switch and not on the image, so a repaint is enough.
void TTabBarPainter::SetCloseImage(const QPixmap& Value) {
    FCloseImage = Value;
    update();
}
void TTabBarPainter::SetShowCloseButtons(bool Value) {
    FShowCloseButtons = Value;
    updateGeometry();
    update();
}
void TTabBarPainter::SetBarHeight(int Value) {
    FBarHeight = Value;
    updateGeometry();
}

void TTabBarPainter::Relayout() {
    // Re-setting the icon size is the bar's own way to lay its tabs out again.
    setIconSize(iconSize());
}

// A tab without data, or without the entry, has tag 0.
int TTabBarPainter::TabTag(const QTabBar* Bar, int Index) {
    return Bar->tabData(Index).toMap().value(QStringLiteral("Tag")).toInt();
}

int TTabBarPainter::CalcTabWidth(int Index) const {
    return fontMetrics().horizontalAdvance(tabText(Index));
}

// QRect::right() is the last pixel inside, hence the + 1. A tab with right() = 99 and top() = 0
// gives x 80..94 and y 5..19, a square of 15 pixels.
QRect TTabBarPainter::CloseRect(const QRect& R) {
    return QRect(QPoint(R.right() + 1 - 20, R.top() + 5), QPoint(R.right() + 1 - 5 - 1, R.top() + 20 - 1));
}

bool TTabBarPainter::HasCloseButton(int Index) const {
    return FShowCloseButtons && !FCloseImage.isNull() && TabTag(this, Index) != 1;
}

// With FFixedTabSize below 1 the width fits the content: 60 pixels of text, close buttons and no
// icon give 60 + 18 + 15 = 93, or 75 for tag 1. Otherwise the setting is a cap: at 100 the same
// text gives min(140, 86) = 86.
QSize TTabBarPainter::tabSizeHint(int Index) const {
    int Width;
    if (FFixedTabSize < 1) {
        Width = CalcTabWidth(Index) + 18;
        if (FShowCloseButtons) Width += 15;
        if (!tabIcon(Index).isNull()) Width += iconSize().width() + 2;
        if (TabTag(this, Index) == 1 && FShowCloseButtons) Width -= 18;
    } else {
        Width = std::min(FFixedTabSize + 40, CalcTabWidth(Index) + 26);
    }
    return QSize(Width, FBarHeight - FTabTopMargin);
}

// Equal to the size hint, so the bar does not squeeze tabs to make them fit.
QSize TTabBarPainter::minimumTabSizeHint(int Index) const {
    return tabSizeHint(Index);
}

TGroupColor TTabBarPainter::TabColors(int Index) const {
    const int Tag = TabTag(this, Index);
    const bool Selected = Index == currentIndex(), Hot = Index == FHotIndex;
    // These tags win over the hot and selected colours. Group is a copy, so lightening it leaves
    // the stored colours alone; under the mouse the end colour is lightened by 10 instead of 75,
    // which makes the hover visible.
    if (Tag == 20 || Tag == 21) {
        TGroupColor Group = Tag == 20 ? FTabStateColor : FTabState2Color;
        if (!Selected) {
            Group.SetStartColor(LightenColor(Group.StartColor(), 75));
            Group.SetEndColor(LightenColor(Group.EndColor(), Hot ? 10 : 75));
        }
        return Group;
    }
    if (Selected && !Hot) return FTabSelectColor;
    if (Hot) return FTabHotColor;
    return FTabColor;
}

void TTabBarPainter::paintEvent(QPaintEvent*) {
    QPainter P(this);
    const QRect Bar = rect();
    FillGroupColor(P, Bar, FBackground);
    P.fillRect(0, Bar.bottom() - 1, Bar.width(), 1, FBaseBorder);
    P.fillRect(0, Bar.bottom(), Bar.width(), 1, LightenColor(FBaseBorder, HighlightPercent(FBaseBorder)));
    for (int I = 0; I < count(); ++I) {
        QRect R = tabRect(I);
        if (!R.isValid()) continue;
        const int Tag = TabTag(this, I);
        const bool Selected = I == currentIndex(), Hot = I == FHotIndex;
        const TGroupColor Group = TabColors(I);
        FillGroupColor(P, R, Group);
        // A selected tab keeps the selected border under the mouse, although TabColors then
        // returns another group.
        P.setPen(Hot && Selected ? FTabSelectColor.Border() : Group.Border());
        P.drawLine(R.bottomLeft(), R.topLeft());
        P.drawLine(R.topLeft(), R.topRight());
        P.drawLine(R.topRight(), R.bottomRight());
        if ((Hot || Selected) && HasCloseButton(I)) P.drawPixmap(CloseRect(R).topLeft(), FCloseImage);
        // The selected tab gets no bottom line and so looks joined to what lies below.
        if (!Selected) P.fillRect(R.left(), R.bottom(), R.width(), 1, FBaseBorder);
        // R is now the content area, and its left edge moves as parts are placed. From R.left() =
        // 0, without close buttons and with a 16 pixel icon, the icon lands at x = 5 and the text
        // at x = 28.
        R.adjust(1, 1, -1, -1);
        if (!FShowCloseButtons || Tag == 1) R.setLeft(R.left() + 2);
        const QIcon Icon = tabIcon(I);
        if (!Icon.isNull()) {
            R.setLeft(R.left() + 2);
            const QSize Size = iconSize();
            Icon.paint(&P, QRect(QPoint(R.left(), R.top() + (R.height() - Size.height()) / 2), Size), Qt::AlignCenter,
                       isTabEnabled(I) ? QIcon::Normal : QIcon::Disabled);
            R.setLeft(R.left() + Size.width() + 2);
        }
        P.setPen(isTabEnabled(I) ? palette().color(QPalette::WindowText)
                                 : palette().color(QPalette::Disabled, QPalette::WindowText));
        QFont F = font();
        P.setFont(F);
        P.drawText(QRect(QPoint(R.left() + 5, R.top() + 5), R.bottomRight()), Qt::AlignLeft | Qt::AlignTop, tabText(I));
    }
}

void TTabBarPainter::mouseMoveEvent(QMouseEvent* Event) {
    const int Hot = tabAt(Event->position().toPoint());
    if (Hot != FHotIndex) {
        FHotIndex = Hot;
        update();
    }
    QTabBar::mouseMoveEvent(Event);
}

void TTabBarPainter::leaveEvent(QEvent* Event) {
    // Without this reset the last tab passed would stay hot after the mouse has left.
    FHotIndex = -1;
    update();
    QTabBar::leaveEvent(Event);
}

void TTabBarPainter::mouseReleaseEvent(QMouseEvent* Event) {
    const QPoint At = Event->position().toPoint();
    const int Index = tabAt(At);
    if (Event->button() == Qt::LeftButton && Index >= 0 && HasCloseButton(Index) &&
        CloseRect(tabRect(Index)).contains(At)) {
        // The base class finishes its own press handling first, because a receiver of the signal
        // may remove the tab.
        QTabBar::mouseReleaseEvent(Event);
        emit tabCloseRequested(Index);
        return;
    }
    QTabBar::mouseReleaseEvent(Event);
}
