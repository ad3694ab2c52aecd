/*
 * Paints a panel in layers, each over the last: gradient fill, border, base line, group separators
 * and caption. Setters and the colour sets' callbacks only ask for a repaint; paintEvent works
 * everything out again from the current state and size. The hot colours are used when the panel is
 * hot and ShowHot is on.
 */
#include "widgets/grad_panel.h"

#include <QLinearGradient>
#include <QPainter>
#include <algorithm>

TGradPanel::TGradPanel(QWidget* Parent, const QColor& Color)
    : QFrame(Parent), PanelColor(Color, Color, Color, Color, 0, Color) {
    setFrameShape(QFrame::NoFrame);
    PanelColor.OnChange = [this] { update(); };
    PanelHotColor.OnChange = [this] { update(); };
}

void TGradPanel::SetSpecialBorder(const TSpecialBorder& Value) {
    FSpecialBorder = Value;
    update();
}

void TGradPanel::SetDrawBaseBorder(bool Value) {
    FDrawBaseBorder = Value;
    update();
}

void TGradPanel::SetCaption(const QString& Value) {
    FCaption = Value;
    update();
}

void TGradPanel::enterEvent(QEnterEvent* Event) {
    FMouseInControl = true;
    // The mouse state is tracked in any case, but without ShowHot it changes nothing on screen.
    if (ShowHot) update();
    QFrame::enterEvent(Event);
}

void TGradPanel::leaveEvent(QEvent* Event) {
    FMouseInControl = false;
    if (ShowHot) update();
    QFrame::leaveEvent(Event);
}

namespace {

void EdgeLine(QPainter& P, int Y, int Width, TSpecialBorderStyle Style, const QColor& Edge, const QColor& Center) {
    if (Style == sbsNone) return;
    if (Style == sbsNormal) {
        P.fillRect(0, Y, Width, 1, Edge);
        return;
    }
    const int Half = Width / 2;
    QLinearGradient Left(0, 0, Half, 0);
    Left.setColorAt(0, Edge);
    Left.setColorAt(1, Center);
    P.fillRect(0, Y, Half, 1, Left);
    QLinearGradient Right(Half, 0, Width, 0);
    Right.setColorAt(0, Center);
    Right.setColorAt(1, Edge);
    // Takes the rest of the width, so an odd width leaves no gap: 101 pixels split into 50 and 51.
    P.fillRect(Half, Y, Width - Half, 1, Right);
}

// The platform's luminance adjustment: Delta on a 0-1000 scale added to the lightness.
QColor AdjustLuma(const QColor& C, int Delta) {
    // A Delta of 50 adds 0.05, so lightness 0.5 becomes 0.55. The clamp keeps very light colours
    // at 1.0, and the result is opaque.
    const QColor H = C.toHsl();
    return QColor::fromHslF(H.hslHueF(), H.hslSaturationF(), std::clamp(H.lightnessF() + Delta / 1000.0, 0.0, 1.0));
}

} // namespace

void TGradPanel::paintEvent(QPaintEvent*) {
    QPainter P(this);
    const bool HotShow = IsHot() && ShowHot;
    const QRect R = rect();
    FillGroupColor(P, R, HotShow ? PanelHotColor : PanelColor);
    const TSpecialBorder& B = FSpecialBorder;
    // A full border takes the place of the side and edge lines. The rectangle is one pixel smaller
    // because a one-pixel pen draws its right and bottom lines just outside the given size.
    if (B.All) {
        P.setPen(HotShow ? PanelHotColor.Border() : B.AllColor);
        P.drawRect(R.adjusted(0, 0, -1, -1));
    } else {
        if (B.ShowSides) {
            P.fillRect(0, 0, 1, height(), B.SidesColor);
            P.fillRect(width() - 1, 0, 1, height(), B.SidesColor);
        }
        EdgeLine(P, 0, width(), B.TopLine, B.TopEdgeColor, B.TopCenterColor);
        EdgeLine(P, height() - 1, width(), B.BottomLine, B.BottomEdgeColor, B.BottomCenterColor);
    }
    // Drawn after the edge lines, so it covers a bottom line set there.
    if (FDrawBaseBorder) {
        P.fillRect(0, height() - 1, width(), 1, PanelColor.Border());
        P.fillRect(0, height() - 2, width(), 1, AdjustLuma(PanelColor.Border(), 20));
    }
    if (DrawAsGroup) {
        P.setPen(PanelColor.Border());
        if (GroupPosition != gpRight) P.drawLine(2, 4, 2, height() - 5);
        if (GroupPosition != gpLeft) {
            P.drawLine(width() - 3, 4, width() - 3, height() - 5);
            P.setPen(AdjustLuma(PanelColor.Border(), 50));
            P.drawRect(width() - 4, 3, 6, height() - 8);
        }
    }
    if (!FCaption.isEmpty()) {
        const QMargins Pad = contentsMargins();
        QRect TextRect = R.adjusted(Pad.left(), 0, -Pad.right(), 0);
        // Only the horizontal alignment is passed on; the vertical place is worked out below from
        // the measured height.
        const int Flags = int(Alignment & Qt::AlignHorizontal_Mask) | Qt::TextWordWrap | Qt::TextExpandTabs;
        const QRect Measured = P.fontMetrics().boundingRect(TextRect, Flags, FCaption);
        if (Alignment & Qt::AlignTop) {
            TextRect.setTop(CaptionPadding + Pad.top());
        } else if (Alignment & Qt::AlignBottom) {
            const int Base = Pad.top() + (FDrawBaseBorder || B.BottomLine != sbsNone ? 3 : 0);
            // With height 40, CaptionPadding 2, no top margin, a bottom line and text 14 high, the
            // top is 40 - 2 - 3 - 14 = 21.
            TextRect.setTop(height() - CaptionPadding - Base - Measured.height());
        } else {
            TextRect.setTop((height() - Measured.height() + CaptionPadding) / 2);
        }
        // setTop leaves the bottom edge where it was, so the height has to be set after it.
        TextRect.setHeight(Measured.height());
        P.setPen(palette().color(QPalette::WindowText));
        P.drawText(TextRect, Flags, FCaption);
    }
}
