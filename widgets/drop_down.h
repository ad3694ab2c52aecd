#pragma once

#include "widgets/grad_button.h"
#include "widgets/group_color.h"
#include "widgets/new_button.h"

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPointer>
#include <functional>

class TDropDownPanel;

using TNotifyEvent = std::function<void()>;
// Selected: the user picked something before the panel closed.
using TPopCloseEvent = std::function<void(bool Selected)>;
using TPanelSizeEvent = std::function<void(int& Width, int& Height)>;

// The screen rectangle of a drop of Size next to the control's screen rectangle: below it (opening upwards and
// right-aligned where the monitor ends), or to its right when Beside.
QRect DropPlacement(const QRect& Control, const QSize& Size, bool Beside, const QRect& Monitor);

// A panel designed on a form and shown in a drop-down host; it learns the host and the control that dropped it.
class TDropPanel : public QFrame {
    Q_OBJECT
public:
    explicit TDropPanel(QWidget* Parent = nullptr) : QFrame(Parent) {}
    TNotifyEvent OnBeforeDrop;
    TNotifyEvent OnDrop;
    TPopCloseEvent OnClose;
    QPointer<QWidget> FPopupControl;
    QPointer<TDropDownPanel> FDropDownPanel;
    void DoOnBeforeDrop() {
        if (OnBeforeDrop) OnBeforeDrop();
    }
    void DoOnDrop() {
        if (OnDrop) OnDrop();
    }
    void DoOnClose(bool Selected) {
        if (OnClose) OnClose(Selected);
    }
};

// The popup host: a frameless popup beside the control that dropped it. An outside click or Escape closes it with
// the focus back on the control; the application losing activation closes it without.
class TDropDownPanel : public QFrame {
    Q_OBJECT
public:
    explicit TDropDownPanel(QWidget* Owner);
    ~TDropDownPanel() override;

    void ShowPop(int X, int Y, int AWidth, int AHeight, bool FocusPopup);
    void ShowPop(QWidget* APopupControl, int AWidth, int AHeight, bool Beside, bool FocusPopup);
    void ShowPop(QWidget* APopupControl, QWidget* DisplayPanel, bool FocusPopup);
    void ShowPop(int X, int Y, QWidget* DisplayPanel, bool FocusPopup);
    void ClosePop(bool Selected, bool FocusParentControl);
    // An open drop takes its panel's new size, placed again at its control.
    void FitToPanel();
    // Message 1912: a close posted for later.
    void PostClose(bool Selected, bool FocusParentControl);

    QWidget* PopupControl() const { return FPopupControl; }
    QWidget* DisplayPanel() const { return FDisplayPanel; }
    bool FFocusOnClose = true;
    TNotifyEvent FOnBeforeDrop;
    TNotifyEvent FOnDrop;
    TPopCloseEvent FOnClose;

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void Finish(bool Selected, bool FocusParentControl);

    QPointer<QWidget> FPopupControl;
    QPointer<QWidget> FDisplayPanel;
    bool FClosing = false;
    bool FDropped = false;
};

// A tool button that drops a panel under itself; a second click closes it.
class TPanelDropButton : public TGradButton {
    Q_OBJECT
public:
    explicit TPanelDropButton(QWidget* Parent = nullptr);
    QWidget* DropDownPanel() const { return FPanel; }
    void SetDropDownPanel(QWidget* Panel);
    TDropDownPanel* PanelForm() const { return FPanelForm; }
    void ShowPanel();
    void HidePanel();
    bool IsPanelVisible() const;
    bool SetFocusOnDrop = false;
    QPointer<QWidget> FocusControl;
    TNotifyEvent OnBeforeDrop;
    TPanelSizeEvent OnPanelSize;
    TNotifyEvent OnDropped;
    TNotifyEvent OnClosed;

protected:
    void mouseReleaseEvent(QMouseEvent* Event) override;

private:
    QPointer<QWidget> FPanel;
    TDropDownPanel* FPanelForm = nullptr;
};

// The push-button form of the drop button.
class TPanelNewButton : public TNewButton {
    Q_OBJECT
public:
    explicit TPanelNewButton(QWidget* Parent = nullptr);
    QWidget* DropDownPanel() const { return FPanel; }
    void SetDropDownPanel(QWidget* Panel);
    TDropDownPanel* PanelForm() const { return FPanelForm; }
    void ShowPanel();
    void HidePanel();
    bool SetFocusOnDrop = false;
    TNotifyEvent OnDropped;

private:
    QPointer<QWidget> FPanel;
    TDropDownPanel* FPanelForm = nullptr;
};

// An edit with a drop button that drops a panel; read-only it drops on any click.
class TDropCombo : public QLineEdit {
    Q_OBJECT
public:
    explicit TDropCombo(QWidget* Parent = nullptr);
    QWidget* DropDownPanel() const { return FPanel; }
    void SetDropDownPanel(QWidget* Panel);
    TDropDownPanel* PanelForm() const { return FPanelForm; }
    // Writing the current text again changes nothing and signals nothing.
    void SetText(const QString& Value);
    void ShowPanel();
    void HidePanel();
    bool Showing() const { return FShowing; }
    // The drop button's area in the client.
    QRect ButtonRect() const;

    TGroupColor ComboBtnColor;
    TGroupColor ComboColor;
    TGroupColor ComboHotColor;
    TGroupColor ComboHotBtnColor;
    TGroupColor ComboSelColor;
    bool ShowBorder = true;
    bool SetFocusOnDrop = true;
    QPointer<QWidget> FocusControl;
    TNotifyEvent OnDropped;
    TNotifyEvent OnClosed;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void enterEvent(QEnterEvent* Event) override;
    void leaveEvent(QEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;

private:
    friend class TDropDownPanel;
    const TGroupColor& CurrentColors() const;

    QPointer<QWidget> FPanel;
    TDropDownPanel* FPanelForm = nullptr;
    bool FIsHot = false;
    bool FButtonIsHot = false;
    bool FShowing = false;
};

// The program's owner-drawn combo box.
class TNewDropCombo : public QComboBox {
    Q_OBJECT
public:
    explicit TNewDropCombo(QWidget* Parent = nullptr);
    TGroupColor BtnColor;
    TGroupColor ComboColor;
    TGroupColor ComboHotColor;
    TGroupColor ComboHotBtnColor;
    TGroupColor ComboSelColor;
    bool ShowBorder = true;
    // The set this paint uses: hot, else focused, else plain.
    const TGroupColor& CurrentColors() const;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void enterEvent(QEnterEvent* Event) override;
    void leaveEvent(QEvent* Event) override;

private:
    bool FIsHot = false;
};

// A grid header cell: two gradients split at half height, flat for the pressed column, with a frame when asked;
// the left edge only for the first column.
void DrawGradientHeader(QPainter& Canvas, const QRect& Rect, bool Hot, bool Pressed, bool DrawFrame, bool FirstColumn);
