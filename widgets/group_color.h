#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>
#include <functional>

class QImage;
class QPainter;

enum TDropDownStyle { ddsDown, ddsRight };
enum TTrimmer { trNone, trEllipse };
enum TFocusStyle { fsNone, fsBorder };
enum TSpecialBorderStyle { sbsNormal, sbsGradient, sbsNone };
enum TGroupShow { gpLeft, gpRight, gpBoth };
enum TIAlign { tiaLeft, tiaCenter, tiaRight };

// A stored colour value 0x00BBGGRR as a colour.
QColor ColorFromBGR(quint32 Value);

// HLS lightness scaled by (1 + Amount / 360) or (1 - Amount / 360).
QColor LightenColor(const QColor& Color, int Amount);
QColor DarkenColor(const QColor& Color, int Amount);

// A four-stop vertical gradient with a border colour. New sets are all black with MidPosition 0 until the owner sets
// them. OnChange fires on every real change.
class TGroupColor {
public:
    TGroupColor() = default;
    TGroupColor(const QColor& Start, const QColor& MidTo, const QColor& MidFrom, const QColor& End, int MidPosition,
                const QColor& Border);
    TGroupColor(const TGroupColor& Other);
    TGroupColor& operator=(const TGroupColor& Other);

    QColor StartColor() const { return FStartColor; }
    QColor MidColorTo() const { return FMidColorTo; }
    QColor MidColorFrom() const { return FMidColorFrom; }
    QColor EndColor() const { return FEndColor; }
    int MidPosition() const { return FMidPosition; }
    QColor Border() const { return FBorder; }
    void SetStartColor(const QColor& Value);
    void SetMidColorTo(const QColor& Value);
    void SetMidColorFrom(const QColor& Value);
    void SetEndColor(const QColor& Value);
    void SetMidPosition(int Value);
    void SetBorder(const QColor& Value);
    // Copies the six values through the setters; OnChange stays.
    void Assign(const TGroupColor& Source);
    // Every stop darkened or lightened by 25; Border and MidPosition stay.
    void GoDark();
    void GoLight();

    std::function<void()> OnChange;

private:
    void SetValue(QColor& Field, const QColor& Value);

    QColor FStartColor{0, 0, 0};
    QColor FMidColorTo{0, 0, 0};
    QColor FMidColorFrom{0, 0, 0};
    QColor FEndColor{0, 0, 0};
    int FMidPosition = 0;
    QColor FBorder{0, 0, 0};
};

// The blue face of the own buttons and the yellow of their hot state.
TGroupColor ButtonFaceColors();
TGroupColor ButtonHotColors();

// Coloured lines on chosen edges of a panel.
struct TSpecialBorder {
    TSpecialBorderStyle TopLine = sbsNone;
    TSpecialBorderStyle BottomLine = sbsNone;
    QColor TopEdgeColor{Qt::black};
    QColor TopCenterColor{Qt::black};
    QColor BottomEdgeColor{Qt::black};
    QColor BottomCenterColor{Qt::black};
    bool All = false;
    QColor AllColor{Qt::black};
    bool ShowSides = false;
    QColor SidesColor{Qt::black};
    bool operator==(const TSpecialBorder&) const = default;
};

void FillGroupColor(QPainter& Canvas, const QRect& Rect, const TGroupColor& Colors);
// Fills with Colors when given and draws a 1-px frame with rounded corners unless FrameColor is invalid. Works on an
// image because the corners take back the pixels that lay there.
void DrawGroupFrame(QImage& Canvas, const QRect& Rect, const TGroupColor* Colors, const QColor& FrameColor);
// A 5 x 4 (down) or 4 x 5 (right) arrow at TopLeft with lightened edge pixels.
void DrawDropArrow(QImage& Canvas, const QPoint& TopLeft, const QColor& ArrowColor, TDropDownStyle Direction);
// Two vertical gradients (upper and lower half) and the text, "<br>" in any case a line break, 5 px inside.
void DrawGradientText(QPainter& Canvas, const QColor& UpperStart, const QColor& UpperEnd, const QColor& LowerStart,
                      const QColor& LowerEnd, const QRect& Rect, const QString& Text);
// Every "<br>", in any letter case, as a line break.
QString BreakTags(const QString& Text);
