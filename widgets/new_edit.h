#pragma once

#include <QLineEdit>

class QAction;
class QMenu;

// A single-line edit with one thin border, a left and a right picture button, and colours for the enabled and the
// disabled state. A read-only edit ignores cut and paste, from the keyboard and the menu.
class TNewCustomEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TNewCustomEdit(QWidget* Parent = nullptr);

    QColor NormalColor() const { return FNormalColor; }
    void SetNormalColor(const QColor& Value);
    QColor DisabledColor() const { return FDisabledColor; }
    void SetDisabledColor(const QColor& Value);
    QColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(const QColor& Value);
    // The picture buttons; hidden until given a picture.
    QAction* LeftButton() const { return FLeftButton; }
    QAction* RightButton() const { return FRightButton; }
    void SetButtonPicture(bool IsRight, const QPixmap& Picture);
    // Stored for the forms; the edit does not paint them.
    bool Active = false;
    int Position = 0;
    int MaxPosition = 100;
    QColor ProgressColorFrom;
    QColor ProgressColorTo;
    // The context menu the edit shows, with cut and paste disabled when read-only. The caller owns it.
    QMenu* CreateMenu();

signals:
    void LeftButtonClick();
    void RightButtonClick();

protected:
    void changeEvent(QEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void contextMenuEvent(QContextMenuEvent* Event) override;

private:
    void ApplyLook();

    QColor FNormalColor{Qt::white};
    QColor FDisabledColor{192, 192, 192};
    QColor FBorderColor{128, 128, 128};
    QAction* FLeftButton;
    QAction* FRightButton;
};

class TNewEdit : public TNewCustomEdit {
    Q_OBJECT
public:
    using TNewCustomEdit::TNewCustomEdit;
};
