/*
 * Paints a push button itself and leaves clicks, focus and the caption text to QPushButton. The
 * setters store a value and ask for a repaint, and the enter and leave events do the same for the
 * hover flag. paintEvent combines these with Qt's own down and enabled states: for an opaque
 * button FaceColors picks the colour set, Picture supplies the image, and the arrow and caption go
 * on top. The drawing goes to an off-screen image that is copied to the widget last.
 */
#include "widgets/new_button.h"

#include "widgets/img_mgr.h"

#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

TNewButton::TNewButton(QWidget* Parent) : QPushButton(Parent) {
    Init();
}

TNewButton::TNewButton(const QString& Caption, QWidget* Parent) : QPushButton(Caption, Parent) {
    Init();
}

void TNewButton::Init() {
    setAttribute(Qt::WA_Hover);
    ButtonColor = ButtonFaceColors();
    ButtonDownColor = ButtonFaceColors();
    ButtonFocusColor = ButtonFaceColors();
    ButtonHotColor = ButtonHotColors();
    const QColor Gray(224, 224, 224);
    FGrayColor = TGroupColor(Gray, Gray, Gray, Gray, 0, Gray);
    // The four public sets can be changed from outside, so each gets a handler that repaints this
    // button. FGrayColor gets none, since it is private and written only here.
    for (TGroupColor* Set : {&ButtonColor, &ButtonHotColor, &ButtonDownColor, &ButtonFocusColor})
        Set->OnChange = [this] { update(); };
}

void TNewButton::SetAutoShowGray(bool Value) {
    FAutoShowGray = Value;
    update();
}
void TNewButton::SetImageIndex(int Value) {
    FImageIndex = Value;
    update();
}
// Only the pointer is kept. The list must outlive the button or be replaced by null first, because
// Picture reads it at each paint.
void TNewButton::SetImages(const TImageList* Value) {
    FImages = Value;
    update();
}
void TNewButton::SetShowFrame(bool Value) {
    FShowFrame = Value;
    update();
}
void TNewButton::SetDropdownButton(bool Value) {
    FDropdownButton = Value;
    update();
}
void TNewButton::SetDropdownPosition(TDropDownStyle Value) {
    FDropdownPosition = Value;
    update();
}
void TNewButton::SetShowCaption(bool Value) {
    FShowCaption = Value;
    update();
}
void TNewButton::SetTransparent(bool Value) {
    FTransparent = Value;
    update();
}
void TNewButton::SetLayout(TLayout Value) {
    FLayout = Value;
    update();
}
// Holds the pressed look until it is cleared. It is separate from Qt's setDown, whose name differs
// only in case, and leaves isDown() unchanged.
void TNewButton::SetDown(bool Value) {
    FDown = Value;
    update();
}
void TNewButton::SetGlyph(const QPixmap& Value) {
    FGlyph = Value;
    update();
}

void TNewButton::enterEvent(QEnterEvent* Event) {
    FHighlighted = true;
    update();
    QPushButton::enterEvent(Event);
}

void TNewButton::leaveEvent(QEvent* Event) {
    FHighlighted = false;
    update();
    QPushButton::leaveEvent(Event);
}

// The order of the tests decides which state wins: disabled, hovered, pressed, focused, at rest. A
// latched FDown beats hovering, because Pressed is then true and the hot test fails. The extra
// isDown() covers a press without the mouse over the button, as with the space bar. A disabled
// button with FAutoShowGray off falls through to the ordinary sets.
const TGroupColor& TNewButton::FaceColors() const {
    const bool Pressed = FDown || (FHighlighted && isDown());
    if (!isEnabled() && FAutoShowGray) return FGrayColor;
    if (FHighlighted && !Pressed) return ButtonHotColor;
    if (Pressed || isDown()) return ButtonDownColor;
    if (hasFocus()) return ButtonFocusColor;
    return ButtonColor;
}

QPixmap TNewButton::Picture() const {
    // A valid list picture wins over the glyph. Its disabled form comes from the style whatever
    // FAutoShowGray says, while the glyph below turns grey only with that flag set.
    if (FImages && FImages->IsValid(FImageIndex)) {
        const QPixmap P = FImages->Image(FImageIndex);
        if (isEnabled()) return P;
        QStyleOption Opt;
        Opt.initFrom(this);
        return style()->generatedIconPixmap(QIcon::Disabled, P, &Opt);
    }
    if (FGlyph.isNull() || isEnabled() || !FAutoShowGray) return FGlyph;
    // A disabled glyph turns grey: each pixel's channels set to their average.
    QImage Img = FGlyph.toImage().convertToFormat(QImage::Format_ARGB32);
    // ARGB32 stores one QRgb per pixel with channels not scaled by alpha, so a line can be edited
    // in place. A pixel of 200, 100, 30 sums to 330 and becomes 110, 110, 110 with its alpha kept.
    for (int Y = 0; Y < Img.height(); ++Y) {
        QRgb* Line = reinterpret_cast<QRgb*>(Img.scanLine(Y));
        for (int X = 0; X < Img.width(); ++X) {
            const int A = (qRed(Line[X]) + qGreen(Line[X]) + qBlue(Line[X])) / 3;
            Line[X] = qRgba(A, A, A, qAlpha(Line[X]));
        }
    }
    return QPixmap::fromImage(Img);
}

void TNewButton::paintEvent(QPaintEvent*) {
    const bool Pressed = FDown || (FHighlighted && isDown());
    QImage Face(size(), QImage::Format_ARGB32_Premultiplied);
    Face.fill(Qt::transparent);
    // A transparent button has a face only while hovered or pressed; otherwise the image stays
    // clear and the parent shows through. FaceColors and FShowFrame play no part here.
    if (FTransparent) {
        if (FHighlighted && !Pressed)
            DrawGroupFrame(Face, Face.rect(), &ButtonHotColor, ButtonHotColor.Border());
        else if (Pressed)
            DrawGroupFrame(Face, Face.rect(), &ButtonDownColor, ButtonDownColor.Border());
    } else {
        const TGroupColor& Set = FaceColors();
        DrawGroupFrame(Face, Face.rect(), &Set, FShowFrame ? Set.Border() : QColor());
    }
    QPainter P(&Face);
    const QPixmap Pic = Picture();
    const QString Caption = FShowCaption ? text() : QString();
    QRect TextRect = rect();
    QPoint PicPos;
    if (!Pic.isNull()) {
        const int W = Pic.width(), H = Pic.height();
        if (Caption.isEmpty()) {
            PicPos = QPoint((width() - W) / 2, (height() - H) / 2);
        } else {
            switch (FLayout) {
            case blGlyphLeft:
                // With a picture 16 wide and a spacing of 4, the picture covers 4 to 19 and the
                // caption area starts at 24, which leaves a gap of 4 on both sides of the picture.
                TextRect.setLeft(TextRect.left() + W + 2 * FSpacing);
                PicPos = QPoint(FSpacing, (height() - H) / 2);
                break;
            case blGlyphRight:
                TextRect.setLeft(TextRect.left() + FSpacing);
                TextRect.setRight(TextRect.right() - (W + 2 * FSpacing));
                PicPos = QPoint(width() - FSpacing - W, (height() - H) / 2);
                break;
            case blGlyphTop:
                TextRect.setTop(TextRect.top() + H + FSpacing);
                PicPos = QPoint((width() - W) / 2, FSpacing);
                break;
            case blGlyphBottom:
                TextRect.setTop(TextRect.top() - (H + FSpacing));
                PicPos = QPoint((width() - W) / 2, height() - FSpacing - H);
                break;
            }
        }
        // Makes room for the arrow, which sits at the bottom edge for ddsDown and at the right
        // edge otherwise.
        if (FDropdownButton) PicPos += FDropdownPosition == ddsDown ? QPoint(0, -3) : QPoint(-3, 0);
        if (Pressed) PicPos += QPoint(1, 1);
        P.drawPixmap(PicPos, Pic);
    }
    if (FDropdownButton) {
        const QColor Arrow = isEnabled() ? QColor(Qt::black) : QColor(192, 192, 192);
        // DrawDropArrow works on the image itself, so the painter lets go of it first. Beginning
        // again resets the painter's state, which is why the font is set after this point.
        P.end();
        DrawDropArrow(Face,
                      FDropdownPosition == ddsDown ? QPoint(width() / 2 - 3, height() - 8)
                                                   : QPoint(width() - 8, height() / 2 - 3),
                      Arrow, FDropdownPosition);
        P.begin(&Face);
    }
    if (!Caption.isEmpty()) {
        if (Pressed) TextRect.translate(1, 1);
        P.setFont(font());
        int Flags = Qt::AlignCenter | Qt::TextShowMnemonic;
        QString Shown = Caption;
        if (!FShowCaption) Shown.clear();
        // The mnemonic marker takes no room on screen, so the width is measured without it;
        // otherwise a caption that just fits would be shortened.
        const QString Plain = QString(Shown).remove(QLatin1Char('&'));
        if (P.fontMetrics().horizontalAdvance(Plain) > TextRect.width())
            Shown = P.fontMetrics().elidedText(Shown, Qt::ElideRight, TextRect.width(), Qt::TextShowMnemonic);
        style()->drawItemText(&P, TextRect, Flags, palette(), isEnabled(), Shown, QPalette::ButtonText);
    }
    P.end();
    QPainter(this).drawImage(0, 0, Face);
}
