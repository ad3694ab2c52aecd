/*
 * Paints a flat tool button into an off-screen image and copies the finished picture to the
 * widget. The setters for the look store their value and ask for a repaint, and paintEvent reads
 * all of that state afresh. Hover and pressed state choose among three colour sets, then arrow,
 * image and caption go on top in that order.
 */
#include "widgets/grad_button.h"

#include "widgets/img_mgr.h"

#include <QImage>
#include <QPainter>
#include <QStyle>
#include <algorithm>

TGradButton::TGradButton(QWidget* Parent) : QAbstractButton(Parent) {
    setAttribute(Qt::WA_Hover);
    ButtonColor = ButtonFaceColors();
    ButtonDownColor = ButtonFaceColors();
    ButtonHotColor = ButtonHotColors();
    // The sets are public, so no setter sees a colour change; the callback brings the repaint
    // instead.
    for (TGroupColor* Set : {&ButtonColor, &ButtonHotColor, &ButtonDownColor})
        Set->OnChange = [this] { update(); };
}

void TGradButton::SetShowFrame(bool Value) {
    FShowFrame = Value;
    update();
}
void TGradButton::SetDropdownButton(bool Value) {
    FDropdownButton = Value;
    update();
}
void TGradButton::SetDropdownPosition(TDropDownStyle Value) {
    FDropdownPosition = Value;
    update();
}
void TGradButton::SetImageAlign(TIAlign Value) {
    FImageAlign = Value;
    update();
}
void TGradButton::SetShowCaption(bool Value) {
    FShowCaption = Value;
    update();
}
void TGradButton::SetShowImage(bool Value) {
    FShowImage = Value;
    update();
}
void TGradButton::SetTransparent(bool Value) {
    FTransparent = Value;
    update();
}
// The list is kept by pointer and has to outlive its use here; a null list or an invalid index
// simply paints no image.
void TGradButton::SetImages(const TImageList* Value, int Index) {
    FImages = Value;
    FImageIndex = Index;
    update();
}
void TGradButton::SetDown(bool Value) {
    FDown = Value;
    update();
}

// No repaint is asked for, since paintEvent does not read this value.
void TGradButton::SetAutoBrightScale(int Value) {
    FAutoBrightScale = std::clamp(Value, -255, 255);
}

// Mnemonic marks are not drawn as characters, so they are not measured. A 40 pixel caption, a 16
// pixel image and Spacing 4 give 40 + 16 + 12 = 68, or 78 with the arrow.
QSize TGradButton::sizeHint() const {
    const int TextW = FShowCaption ? fontMetrics().horizontalAdvance(QString(text()).remove(QLatin1Char('&'))) : 0;
    const int ImgW = FShowImage && FImages ? FImages->Size().width() : 0;
    return QSize(TextW + ImgW + 3 * Spacing + (FDropdownButton ? 10 : 0), std::max(22, fontMetrics().height() + 8));
}

void TGradButton::enterEvent(QEnterEvent* Event) {
    FHot = true;
    update();
    QAbstractButton::enterEvent(Event);
}

void TGradButton::leaveEvent(QEvent* Event) {
    FHot = false;
    update();
    QAbstractButton::leaveEvent(Event);
}

void TGradButton::paintEvent(QPaintEvent*) {
    // A button latched by SetDown looks the same as one held by the mouse, and both win over
    // hover.
    const bool Pressed = isDown() || FDown;
    QImage Face(size(), QImage::Format_ARGB32_Premultiplied);
    Face.fill(Qt::transparent);
    if (FHot || Pressed) {
        const TGroupColor& Set = Pressed ? ButtonDownColor : ButtonHotColor;
        DrawGroupFrame(Face, Face.rect(), &Set, Set.Border());
    } else {
        DrawGroupFrame(Face, Face.rect(), FTransparent ? nullptr : &ButtonColor,
                       FShowFrame ? ButtonColor.Border() : QColor());
    }
    if (FDropdownButton)
        DrawDropArrow(Face,
                      FDropdownPosition == ddsRight ? QPoint(width() - 8, height() / 2 - 3)
                                                    : QPoint(width() / 2 - 3, height() - 8),
                      isEnabled() ? QColor(Qt::black) : QColor(192, 192, 192), FDropdownPosition);
    QPainter P(&Face);
    const QPoint Offset = Pressed ? QPoint(1, 1) : QPoint();
    QRect TextRect = rect().adjusted(Spacing, 0, -Spacing - (FDropdownButton ? 8 : 0), 0);
    if (FShowImage && FImages && FImages->IsValid(FImageIndex)) {
        // The loop below reads pixels as QRgb, which needs this 32-bit format. Grey is the
        // weighted sum of the channels, so pure red becomes 76, and alpha is kept.
        QImage Img = FImages->Image(FImageIndex).toImage().convertToFormat(QImage::Format_ARGB32);
        if (!isEnabled()) {
            for (int Y = 0; Y < Img.height(); ++Y) {
                QRgb* Line = reinterpret_cast<QRgb*>(Img.scanLine(Y));
                for (int X = 0; X < Img.width(); ++X) {
                    const int L = qRound(0.299 * qRed(Line[X]) + 0.587 * qGreen(Line[X]) + 0.114 * qBlue(Line[X]));
                    Line[X] = qRgba(L, L, L, qAlpha(Line[X]));
                }
            }
        }
        int X = Spacing;
        if (FImageAlign == tiaCenter || !FShowCaption || text().isEmpty()) X = (width() - Img.width()) / 2;
        // Tested last, so right alignment also wins when there is no caption. At width 100, with a
        // 16 pixel image and Spacing 4, X is 80 and the text ends at 76.
        if (FImageAlign == tiaRight) X = width() - Img.width() - Spacing;
        P.drawImage(QPoint(X, (height() - Img.height()) / 2) + Offset, Img);
        if (FImageAlign == tiaLeft) TextRect.setLeft(X + Img.width() + Spacing);
        if (FImageAlign == tiaRight) TextRect.setRight(X - Spacing);
    }
    if (FShowCaption && !text().isEmpty()) {
        P.setFont(font());
        style()->drawItemText(&P, TextRect.translated(Offset), Qt::AlignCenter | Qt::TextShowMnemonic, palette(),
                              isEnabled(), text(), QPalette::ButtonText);
    }
    P.end();
    QPainter(this).drawImage(0, 0, Face);
}
