#pragma once

#include "widgets/group_color.h"

#include <QFrame>

// A flat panel with a gradient face, coloured lines on chosen edges and an optional caption.
class TGradPanel : public QFrame {
    Q_OBJECT
public:
    // The face starts in Color on all stops and the border.
    explicit TGradPanel(QWidget* Parent = nullptr, const QColor& Color = QColor(240, 240, 240));

    TGroupColor PanelColor;
    TGroupColor PanelHotColor;

    const TSpecialBorder& SpecialBorder() const { return FSpecialBorder; }
    void SetSpecialBorder(const TSpecialBorder& Value);
    bool DrawBaseBorder() const { return FDrawBaseBorder; }
    void SetDrawBaseBorder(bool Value);
    bool DrawAsGroup = false;
    bool ShowHot = false;
    int CaptionPadding = 3;
    TGroupShow GroupPosition = gpRight;
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& Value);
    Qt::Alignment Alignment = Qt::AlignCenter;
    // Hot: the mouse is inside and the panel is enabled.
    bool IsHot() const { return FMouseInControl && isEnabled(); }

protected:
    void paintEvent(QPaintEvent* Event) override;
    void enterEvent(QEnterEvent* Event) override;
    void leaveEvent(QEvent* Event) override;

private:
    TSpecialBorder FSpecialBorder;
    bool FDrawBaseBorder = false;
    bool FMouseInControl = false;
    QString FCaption;
};
