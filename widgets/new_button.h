/*
 * Declares a QPushButton with its own face colours, picture, caption layout and optional drop-down
 * arrow. Properties with a setter repaint the button when set, and the four colour sets repaint it
 * through their change handlers. What is painted follows from these values together with Qt's
 * enabled, down and focus states.
 */
#pragma once

#include "widgets/group_color.h"

#include <QPushButton>

class TImageList;

// The program's push button: a soft blue four-stop gradient with rounded corners, yellow under the mouse. "&" in the
// caption is a mnemonic.
class TNewButton : public QPushButton {
    Q_OBJECT
public:
    // Side of the picture relative to the caption. It matters only when both show; a picture
    // without a caption is centred.
    enum TLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

    explicit TNewButton(QWidget* Parent = nullptr);
    TNewButton(const QString& Caption, QWidget* Parent);

    TGroupColor ButtonColor;
    TGroupColor ButtonHotColor;
    TGroupColor ButtonDownColor;
    TGroupColor ButtonFocusColor;

    bool AutoShowGray() const { return FAutoShowGray; }
    void SetAutoShowGray(bool Value);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    const TImageList* Images() const { return FImages; }
    void SetImages(const TImageList* Value);
    bool ShowFrame() const { return FShowFrame; }
    void SetShowFrame(bool Value);
    bool DropdownButton() const { return FDropdownButton; }
    void SetDropdownButton(bool Value);
    TDropDownStyle DropdownPosition() const { return FDropdownPosition; }
    void SetDropdownPosition(TDropDownStyle Value);
    bool ShowCaption() const { return FShowCaption; }
    void SetShowCaption(bool Value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    TLayout Layout() const { return FLayout; }
    void SetLayout(TLayout Value);
    bool Down() const { return FDown; }
    void SetDown(bool Value);
    int Spacing() const { return FSpacing; }
    // The glyph used when no image-list picture applies.
    void SetGlyph(const QPixmap& Value);
    // These plain members have no setter, so assigning one does not ask for a repaint.
    TFocusStyle FocusStyle = fsNone;
    TTrimmer Trimmer = trNone;
    QString ShortcutLetter;
    bool DroppedDown = false;
    bool DropdownSplit = false;

    // The face set this state paints with (for tests and owners that draw alike).
    const TGroupColor& FaceColors() const;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void enterEvent(QEnterEvent* Event) override;
    void leaveEvent(QEvent* Event) override;

private:
    void Init();
    QPixmap Picture() const;

    TGroupColor FGrayColor;
    bool FAutoShowGray = true;
    int FImageIndex = -1;
    // Not owned; null means that the glyph is used.
    const TImageList* FImages = nullptr;
    bool FShowFrame = true;
    bool FDropdownButton = false;
    TDropDownStyle FDropdownPosition = ddsDown;
    bool FShowCaption = true;
    bool FTransparent = false;
    TLayout FLayout = blGlyphLeft;
    // A latched pressed look, kept apart from Qt's isDown().
    bool FDown = false;
    // Pixels between the picture and the button's edge, and between the picture and the caption.
    int FSpacing = 4;
    // True between the enter and the leave event.
    bool FHighlighted = false;
    QPixmap FGlyph;
};
