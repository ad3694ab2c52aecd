/*
 * Keeps the look of a tool button as state that is read when it is painted. Private fields used in
 * painting change through setters that ask for a repaint; plain public ones such as Spacing do
 * not, so their caller has to call update().
 */
#pragma once

#include "widgets/group_color.h"

#include <QAbstractButton>

class TImageList;

// A flat tool button that shows its gradient face only under the mouse or while pressed.
class TGradButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit TGradButton(QWidget* Parent = nullptr);

    // Fills the face at rest when Transparent is off; its border colour also serves ShowFrame on a
    // transparent button.
    TGroupColor ButtonColor;
    TGroupColor ButtonHotColor;
    // Replaces the hot set while the button is held or Down is set.
    TGroupColor ButtonDownColor;

    bool ShowFrame() const { return FShowFrame; }
    void SetShowFrame(bool Value);
    bool DropdownButton() const { return FDropdownButton; }
    void SetDropdownButton(bool Value);
    TDropDownStyle DropdownPosition() const { return FDropdownPosition; }
    void SetDropdownPosition(TDropDownStyle Value);
    TIAlign ImageAlign() const { return FImageAlign; }
    void SetImageAlign(TIAlign Value);
    bool ShowCaption() const { return FShowCaption; }
    void SetShowCaption(bool Value);
    bool ShowImage() const { return FShowImage; }
    void SetShowImage(bool Value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    void SetImages(const TImageList* Value, int Index);
    // A latch set by code, separate from isDown() of the base class, which follows the mouse.
    bool Down() const { return FDown; }
    void SetDown(bool Value);
    // Stored for the forms; clamped to -255..255.
    int AutoBrightScale() const { return FAutoBrightScale; }
    void SetAutoBrightScale(int Value);
    bool AutoBright = false;
    bool IsMainButton = false;
    bool IsHighlight = false;
    bool DroppedDown = false;
    bool DropdownSplit = false;
    QString ShortcutLetter;
    // Used at both outer edges and between image and caption, hence three times in sizeHint.
    int Spacing = 4;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void enterEvent(QEnterEvent* Event) override;
    void leaveEvent(QEvent* Event) override;
    bool Hot() const { return FHot; }

private:
    bool FShowFrame = false;
    bool FDropdownButton = false;
    TDropDownStyle FDropdownPosition = ddsDown;
    TIAlign FImageAlign = tiaLeft;
    bool FShowCaption = true;
    bool FShowImage = true;
    bool FTransparent = true;
    bool FDown = false;
    bool FHot = false;
    int FAutoBrightScale = 0;
    // Not owned by the button.
    const TImageList* FImages = nullptr;
    int FImageIndex = -1;
};
