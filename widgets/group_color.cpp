/*
 * Does the colour arithmetic and pixel painting for gradient faces, frames, arrows and captions.
 * TGroupColor keeps the stops, and a setter that really changes a value calls OnChange, so an
 * owner can repaint. FillGroupColor reads those stops and paints them through VerticalGradient,
 * which also serves DrawGradientText. DrawGroupFrame runs FillGroupColor first and then retouches
 * the corners of the same image, so it needs direct pixel access and not just a painter. Shades
 * come from ScaleLightness by way of LightenColor and DarkenColor.
 */
#include "widgets/group_color.h"

#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTextOption>
#include <algorithm>
#include <cmath>

// Red sits in the low byte: 0x00FF8000 gives red 0, green 128, blue 255. The top byte is ignored.
QColor ColorFromBGR(quint32 Value) {
    return QColor(Value & 0xFF, (Value >> 8) & 0xFF, (Value >> 16) & 0xFF);
}

namespace {

// T is a hue in turns, wrapped once, which is enough because callers pass a hue in 0..1 shifted by
// a third. The channel climbs from P to Q in the first sixth, holds Q up to one half, falls back
// by two thirds and then stays at P.
double HueToChannel(double P, double Q, double T) {
    if (T < 0) T += 1;
    if (T > 1) T -= 1;
    if (6 * T < 1) return P + (Q - P) * 6 * T;
    if (2 * T < 1) return Q;
    if (3 * T < 2) return P + (Q - P) * (2.0 / 3.0 - T) * 6;
    return P;
}

// The lightness of C scaled by Factor, through hue, saturation and lightness.
QColor ScaleLightness(const QColor& C, double Factor) {
    const double R = C.red() / 255.0, G = C.green() / 255.0, B = C.blue() / 255.0;
    const double Max = std::max({R, G, B}), Min = std::min({R, G, B});
    double H = 0, S = 0, L = (Max + Min) / 2;
    // Greys skip this block and keep S at 0. That also keeps both divisors below above zero, since
    // black and white are greys.
    if (Max != Min) {
        const double D = Max - Min;
        S = L >= 0.5 ? D / (2 - Max - Min) : D / (Max + Min);
        // Hue is counted in sixths of the circle from the strongest channel. Only the red case can
        // go negative, which the wrap after the division turns into 0..1.
        if (R == Max)
            H = (G - B) / D;
        else if (G == Max)
            H = (B - R) / D + 2;
        else
            H = (R - G) / D + 4;
        H /= 6;
        if (H < 0) H += 1;
    }
    // Black stays black under any factor, as its lightness is 0. A factor above 1 can push L past
    // 1.
    L *= Factor;
    double Out[3];
    if (S == 0) {
        Out[0] = Out[1] = Out[2] = L;
    } else {
        const double Q = L > 0.5 ? L + S - L * S : L * (1 + S);
        const double P = 2 * L - Q;
        Out[0] = HueToChannel(P, Q, H + 1.0 / 3.0);
        Out[1] = HueToChannel(P, Q, H);
        Out[2] = HueToChannel(P, Q, H - 1.0 / 3.0);
    }
    // The clamp catches lightness scaled out of range: white lightened by 25 reaches about 1.07
    // and comes out as 255.
    auto Channel = [](double V) { return int(std::lround(std::clamp(V, 0.0, 1.0) * 255)); };
    return QColor(Channel(Out[0]), Channel(Out[1]), Channel(Out[2]));
}

// Row by row, the top row exactly From, as the platform's gradient fill does.
void VerticalGradient(QPainter& Canvas, const QRect& Rect, const QColor& From, const QColor& To) {
    const int N = Rect.height();
    if (N <= 0 || Rect.width() <= 0) return;
    for (int I = 0; I < N; ++I) {
        // Dividing by N and not N - 1 means the last row stops one step short of To: four rows
        // from 0 to 100 give 0, 25, 50, 75.
        auto Mix = [&](int A, int B) { return A + (B - A) * I / N; };
        Canvas.fillRect(Rect.left(), Rect.top() + I, Rect.width(), 1,
                        QColor(Mix(From.red(), To.red()), Mix(From.green(), To.green()), Mix(From.blue(), To.blue())));
    }
}

} // namespace

// An Amount of 25 is a factor of about 1.069, so grey 200 becomes 214.
QColor LightenColor(const QColor& Color, int Amount) {
    return ScaleLightness(Color, 1 + Amount / 360.0);
}

// An Amount of 25 turns grey 200 into 186; from 360 upwards the result is black.
QColor DarkenColor(const QColor& Color, int Amount) {
    return ScaleLightness(Color, 1 - Amount / 360.0);
}

TGroupColor::TGroupColor(const QColor& Start, const QColor& MidTo, const QColor& MidFrom, const QColor& End,
                         int MidPosition, const QColor& Border)
    : FStartColor(Start), FMidColorTo(MidTo), FMidColorFrom(MidFrom), FEndColor(End), FMidPosition(MidPosition),
      FBorder(Border) {}

// Goes through Assign so that OnChange isn't copied. The new object has no handler yet, so nothing
// is notified.
TGroupColor::TGroupColor(const TGroupColor& Other) {
    Assign(Other);
}

// The target keeps its own OnChange, and that handler hears about the values that differ.
TGroupColor& TGroupColor::operator=(const TGroupColor& Other) {
    Assign(Other);
    return *this;
}

// Field must be one of this object's own colours. Equal values return early, so a handler that
// sets the same colour again doesn't loop.
void TGroupColor::SetValue(QColor& Field, const QColor& Value) {
    if (Field == Value) return;
    Field = Value;
    if (OnChange) OnChange();
}

void TGroupColor::SetStartColor(const QColor& Value) {
    SetValue(FStartColor, Value);
}
void TGroupColor::SetMidColorTo(const QColor& Value) {
    SetValue(FMidColorTo, Value);
}
void TGroupColor::SetMidColorFrom(const QColor& Value) {
    SetValue(FMidColorFrom, Value);
}
void TGroupColor::SetEndColor(const QColor& Value) {
    SetValue(FEndColor, Value);
}
void TGroupColor::SetBorder(const QColor& Value) {
    SetValue(FBorder, Value);
}

// The value is a percentage but isn't range-checked here; FillGroupColor clamps the split it
// derives from it.
void TGroupColor::SetMidPosition(int Value) {
    if (FMidPosition == Value) return;
    FMidPosition = Value;
    if (OnChange) OnChange();
}

// Each setter notifies by itself, so OnChange can run up to six times and may see a half-copied
// set on the way.
void TGroupColor::Assign(const TGroupColor& Source) {
    if (&Source == this) return;
    SetStartColor(Source.FStartColor);
    SetMidColorTo(Source.FMidColorTo);
    SetMidColorFrom(Source.FMidColorFrom);
    SetEndColor(Source.FEndColor);
    SetMidPosition(Source.FMidPosition);
    SetBorder(Source.FBorder);
}

// Repeated calls add up: grey 200 goes to 186 and then 173. GoLight isn't an exact inverse, since
// 186 comes back as 199.
void TGroupColor::GoDark() {
    SetStartColor(DarkenColor(FStartColor, 25));
    SetMidColorTo(DarkenColor(FMidColorTo, 25));
    SetMidColorFrom(DarkenColor(FMidColorFrom, 25));
    SetEndColor(DarkenColor(FEndColor, 25));
}

void TGroupColor::GoLight() {
    SetStartColor(LightenColor(FStartColor, 25));
    SetMidColorTo(LightenColor(FMidColorTo, 25));
    SetMidColorFrom(LightenColor(FMidColorFrom, 25));
    SetEndColor(LightenColor(FEndColor, 25));
}

TGroupColor ButtonFaceColors() {
    return TGroupColor(QColor(200, 219, 238), QColor(201, 221, 246), QColor(192, 212, 237), QColor(220, 234, 250), 50,
                       QColor(155, 185, 224));
}

TGroupColor ButtonHotColors() {
    return TGroupColor(QColor(255, 253, 235), QColor(255, 236, 172), QColor(255, 218, 89), QColor(255, 233, 164), 50,
                       QColor(219, 206, 153));
}

void FillGroupColor(QPainter& Canvas, const QRect& Rect, const TGroupColor& Colors) {
    const int Top = Rect.top(), Bottom = Rect.top() + Rect.height();
    // MidPosition 0 selects a plain blend from StartColor to EndColor that ignores both middle
    // colours. Otherwise the split depends on where Rect lies: top 0 and height 40 at 50 percent
    // split at 20, but top 20 and height 40 split at 30, giving bands of 10 and 30 rows.
    if (Colors.MidPosition() != 0) {
        // The split is taken from the bottom co-ordinate, as the forms were laid out for it.
        const int Split = std::clamp(int(Bottom * qint64(Colors.MidPosition()) / 100), Top, Bottom);
        // The clamp keeps both heights at zero or more, and VerticalGradient skips an empty band.
        VerticalGradient(Canvas, QRect(Rect.left(), Top, Rect.width(), Split - Top), Colors.StartColor(),
                         Colors.MidColorTo());
        VerticalGradient(Canvas, QRect(Rect.left(), Split, Rect.width(), Bottom - Split), Colors.MidColorFrom(),
                         Colors.EndColor());
    } else {
        VerticalGradient(Canvas, Rect, Colors.StartColor(), Colors.EndColor());
    }
}

void DrawGroupFrame(QImage& Canvas, const QRect& Rect, const TGroupColor* Colors, const QColor& FrameColor) {
    const QRect R = Rect.intersected(Canvas.rect());
    if (R.isEmpty()) return;
    // The order is top left, top right, bottom left, bottom right; the corner loop works out its
    // directions from these indexes.
    const QPoint Corners[4] = {R.topLeft(), R.topRight(), R.bottomLeft(), R.bottomRight()};
    QRgb Saved[4];
    // Must run before the fill, which overwrites these pixels.
    for (int I = 0; I < 4; ++I)
        Saved[I] = Canvas.pixel(Corners[I]);
    {
        // The painter lives in its own block so that it has finished before pixels are set
        // directly on the image.
        QPainter P(&Canvas);
        // Fills by the unclipped Rect, so a partly visible gradient keeps its proportions, while
        // the frame follows the clipped R.
        if (Colors) FillGroupColor(P, Rect, *Colors);
        if (!FrameColor.isValid()) return;
        P.setPen(QPen(FrameColor, 1));
        P.setBrush(Qt::NoBrush);
        // A 1-px outline covers one pixel more than the rectangle's size, hence the reduction by
        // one.
        P.drawRect(R.adjusted(0, 0, -1, -1));
    }
    // Smaller frames keep their square corners.
    if (R.width() < 4 || R.height() < 4) return;
    auto Set = [&Canvas](int X, int Y, const QColor& C) {
        if (Canvas.rect().contains(X, Y)) Canvas.setPixelColor(X, Y, C);
    };
    const QColor Light5 = LightenColor(FrameColor, 5);
    for (int I = 0; I < 4; ++I) {
        const int X = Corners[I].x(), Y = Corners[I].y();
        // Steps pointing inwards: even indexes are left corners, and indexes below 2 are top
        // corners.
        const int DX = (I % 2 == 0) ? 1 : -1, DY = (I < 2) ? 1 : -1;
        const QColor Near = LightenColor(FrameColor, I == 3 ? 10 : 20);
        Canvas.setPixel(X, Y, Saved[I]);
        Set(X + DX, Y, Near);
        Set(X, Y + DY, Near);
        Set(X + DX, Y + DY, Near);
        Set(X + 2 * DX, Y, Light5);
        Set(X, Y + 2 * DY, Light5);
    }
}

void DrawDropArrow(QImage& Canvas, const QPoint& TopLeft, const QColor& ArrowColor, TDropDownStyle Direction) {
    // The down figure as (column, row); the right arrow swaps them.
    static const QPoint Solid[] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {1, 1}, {2, 1}, {3, 1}, {2, 2}};
    static const QPoint Soft[] = {{0, 1}, {4, 1}, {1, 2}, {3, 2}, {2, 3}};
    auto Put = [&](const QPoint& P, bool Lighten) {
        // The tip of the down arrow at (2, 3) lands at (3, 2) in the right arrow. Pixels outside
        // the image are skipped.
        const QPoint At = TopLeft + (Direction == ddsDown ? P : QPoint(P.y(), P.x()));
        if (!Canvas.rect().contains(At)) return;
        Canvas.setPixelColor(At, Lighten ? LightenColor(ArrowColor, 10) : ArrowColor);
    };
    for (const QPoint& P : Solid)
        Put(P, false);
    for (const QPoint& P : Soft)
        Put(P, true);
}

// Only the bare tag matches; a form with a slash or attributes stays in the text.
QString BreakTags(const QString& Text) {
    static const QRegularExpression Br(QStringLiteral("<br>"), QRegularExpression::CaseInsensitiveOption);
    QString Out = Text;
    return Out.replace(Br, QStringLiteral("\n"));
}

void DrawGradientText(QPainter& Canvas, const QColor& UpperStart, const QColor& UpperEnd, const QColor& LowerStart,
                      const QColor& LowerEnd, const QRect& Rect, const QString& Text) {
    // The lower half takes the odd row: a height of 21 splits into 10 and 11.
    const int Half = Rect.height() / 2;
    VerticalGradient(Canvas, QRect(Rect.left(), Rect.top(), Rect.width(), Half), UpperStart, UpperEnd);
    VerticalGradient(Canvas, QRect(Rect.left(), Rect.top() + Half, Rect.width(), Rect.height() - Half), LowerStart,
                     LowerEnd);
    const QString Shown = BreakTags(Text);
    const QRect TextRect = Rect.adjusted(5, 5, -5, -5);
    // Measured with the font already set on Canvas, so the caller must set font and pen first.
    // Text that fits is centred on one line; a line break or too much width switches to wrapped
    // text from the top left.
    const bool OneLine =
        !Shown.contains(QLatin1Char('\n')) && Canvas.fontMetrics().horizontalAdvance(Shown) <= TextRect.width();
    Canvas.drawText(TextRect,
                    OneLine ? (Qt::AlignCenter | Qt::TextSingleLine | Qt::TextExpandTabs)
                            : (Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextExpandTabs),
                    Shown);
}
