#pragma once

#include "widgets/group_color.h"

#include <QPixmap>
#include <QTabBar>

// The program's tab bar: gradient tabs whose colours tell a running project (tag 20) or script (tag 21) from an idle
// tab; tag 1 (the project manager) never closes. A tab's tag is the "Tag" entry of its data map.
class TTabBarPainter : public QTabBar {
    Q_OBJECT
public:
    explicit TTabBarPainter(QWidget* Parent = nullptr);

    // The colour groups; setting one copies it, a mid position outside 0..100 (for the background: not above 0)
    // becomes 50.
    const TGroupColor& Background() const { return FBackground; }
    void SetBackground(const TGroupColor& Value);
    const TGroupColor& TabColor() const { return FTabColor; }
    void SetTabColor(const TGroupColor& Value);
    const TGroupColor& TabHotColor() const { return FTabHotColor; }
    void SetTabHotColor(const TGroupColor& Value);
    const TGroupColor& TabSelectColor() const { return FTabSelectColor; }
    void SetTabSelectColor(const TGroupColor& Value);
    const TGroupColor& TabStateColor() const { return FTabStateColor; }
    void SetTabStateColor(const TGroupColor& Value);
    const TGroupColor& TabState2Color() const { return FTabState2Color; }
    void SetTabState2Color(const TGroupColor& Value);
    QColor BaseBorder() const { return FBaseBorder; }
    void SetBaseBorder(const QColor& Value);
    int TabTopMargin() const { return FTabTopMargin; }
    void SetTabTopMargin(int Value);
    int FixedTabSize() const { return FFixedTabSize; }
    void SetFixedTabSize(int Value);
    QPixmap CloseImage() const { return FCloseImage; }
    void SetCloseImage(const QPixmap& Value);
    // Close buttons drawn by the painter; a click on one asks to close the tab (tabCloseRequested).
    bool ShowCloseButtons() const { return FShowCloseButtons; }
    void SetShowCloseButtons(bool Value);
    // The bar's height the tabs are sized from.
    int BarHeight() const { return FBarHeight; }
    void SetBarHeight(int Value);

    static int TabTag(const QTabBar* Bar, int Index);
    // Tab sizes depend on the tags: call after changing a tab's data.
    void Relayout();
    int CalcTabWidth(int Index) const;
    // The close rectangle of a tab rectangle, and whether the tab shows one.
    static QRect CloseRect(const QRect& TabRect);
    bool HasCloseButton(int Index) const;
    int HotIndex() const { return FHotIndex; }
    // The working colour group a tab is painted with now.
    TGroupColor TabColors(int Index) const;

signals:
    void PainterChanged();

protected:
    QSize tabSizeHint(int Index) const override;
    QSize minimumTabSizeHint(int Index) const override;
    void paintEvent(QPaintEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void leaveEvent(QEvent* Event) override;

private:
    void SetGroup(TGroupColor& Field, const TGroupColor& Value, bool IsBackground);
    void Changed();

    TGroupColor FBackground;
    TGroupColor FTabColor;
    TGroupColor FTabHotColor;
    TGroupColor FTabSelectColor;
    TGroupColor FTabStateColor;
    TGroupColor FTabState2Color;
    QColor FBaseBorder;
    int FTabTopMargin = 7;
    int FFixedTabSize = 0;
    QPixmap FCloseImage;
    bool FShowCloseButtons = false;
    int FBarHeight = 33;
    int FHotIndex = -1;
};

// HighlightPercent of the platform's highlight routine: the brightening a border colour gets for its lit edge.
int HighlightPercent(const QColor& Color);
