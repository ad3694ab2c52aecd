/*
 * Drops a panel out of a control as a popup window, and paints the combo boxes and grid headers.
 * SetDropDownPanel gives a control one TDropDownPanel as its host; ShowPanel then goes through the
 * ShowPop overloads, which place the popup with DropPlacement and tell the listeners. A close
 * comes from ClosePop or, when the window system hides the popup, from hideEvent, and both end in
 * Finish. FClosing and FDropped are shared between those paths so that one drop is reported closed
 * once. The painting code takes its TGroupColor set from the hover and focus state.
 */
#include "widgets/drop_down.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimer>

// With a monitor of 1920 by 1080 and a drop of 300 by 150, a control at (100, 200) sized 80 by 20
// gets its drop at (100, 220). The same control at (1800, 1000) would need 2100 across and 1170
// down, so the drop goes to 1880 - 300 = 1580 and 1000 - 150 = 850.
QRect DropPlacement(const QRect& Control, const QSize& Size, bool Beside, const QRect& Monitor) {
    // Right and bottom edges as co-ordinates one past the last pixel.
    const int RRight = Control.right() + 1, RBottom = Control.bottom() + 1;
    const int MRight = Monitor.right() + 1, MBottom = Monitor.bottom() + 1;
    const int W = Size.width(), H = Size.height();
    int Left, Top;
    if (!Beside) {
        Left = Control.left();
        Top = RBottom;
        // The drop's right edge lines up with the control's, or with the monitor's when the
        // control itself reaches past the monitor.
        if (MRight < Left + W) Left = MRight < RRight ? MRight - W : RRight - W;
        if (MBottom < Top + H) Top = Control.top() - H;
    } else {
        Left = RRight;
        Top = Control.top();
        // Beside the control the two directions differ: across, the drop flips to the control's
        // left side; down, it slides up until its bottom meets the control's bottom or the
        // monitor's, whichever is higher.
        if (MRight < Left + W) Left = Control.left() - W;
        if (MBottom < Top + H) Top = MBottom < RBottom ? MBottom - H : RBottom - H;
    }
    return QRect(Left, Top, W, H);
}

namespace {

// screenAt gives null for a point on no screen, such as a control dragged partly off the desktop;
// the primary screen stands in, and a fixed size if there is none.
QRect MonitorOf(const QPoint& At) {
    QScreen* Screen = QGuiApplication::screenAt(At);
    if (!Screen) Screen = QGuiApplication::primaryScreen();
    return Screen ? Screen->geometry() : QRect(0, 0, 1920, 1080);
}

} // namespace

TDropDownPanel::TDropDownPanel(QWidget* Owner) : QFrame(Owner, Qt::Popup | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("DropDownPanel"));
    setAutoFillBackground(true);
    QPalette Pal = palette();
    Pal.setColor(QPalette::Window, Qt::white);
    setPalette(Pal);
    setGeometry(0, 0, 0, 0);
    hide();
    // The close is posted, so it runs after the state change has been delivered. With this as the
    // context object the connection ends together with the panel.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState State) {
        if (State != Qt::ApplicationActive && isVisible()) PostClose(false, false);
    });
}

// With FClosing set, neither ClosePop nor hideEvent can run Finish and call listeners while the
// object is going away.
TDropDownPanel::~TDropDownPanel() {
    FClosing = true;
    if (FPopupControl) FPopupControl->removeEventFilter(this);
}

// The other overloads end here. The before-drop listeners run ahead of setGeometry, so they can
// still prepare the panel, and OnPanelSize may change the width and height through its references.
// FDropped is set before show so that a hide from then on counts as a close.
void TDropDownPanel::ShowPop(int X, int Y, int AWidth, int AHeight, bool FocusPopup) {
    if (isVisible()) return;
    if (!FPopupControl) FPopupControl = QApplication::activeWindow();
    if (FPopupControl) FPopupControl->installEventFilter(this);
    if (FOnBeforeDrop) FOnBeforeDrop();
    if (auto* Panel = qobject_cast<TDropPanel*>(FDisplayPanel)) Panel->DoOnBeforeDrop();
    auto* Button = qobject_cast<TPanelDropButton*>(FPopupControl);
    if (Button && Button->OnBeforeDrop) Button->OnBeforeDrop();
    if (Button && Button->OnPanelSize) Button->OnPanelSize(AWidth, AHeight);
    // The extra pixel matches the display panel's offset of (1, 1): a panel 200 wide covers
    // columns 1 to 200 of a host 201 wide.
    setGeometry(X, Y, AWidth + 1, AHeight + 1);
    FDropped = true;
    show();
    raise();
    if (FOnDrop) FOnDrop();
    if (auto* Panel = qobject_cast<TDropPanel*>(FDisplayPanel)) Panel->DoOnDrop();
    if (Button && Button->OnDropped) Button->OnDropped();
    if (auto* Combo = qobject_cast<TDropCombo*>(FPopupControl)) {
        Combo->FShowing = true;
        if (Combo->OnDropped) Combo->OnDropped();
    }
    if (FocusPopup) {
        activateWindow();
        setFocus();
    }
}

void TDropDownPanel::ShowPop(QWidget* APopupControl, int AWidth, int AHeight, bool Beside, bool FocusPopup) {
    if (!APopupControl || !APopupControl->parentWidget()) return;
    FPopupControl = APopupControl;
    const QRect R(APopupControl->mapToGlobal(QPoint(0, 0)), APopupControl->size());
    // The monitor is looked up at the corner where the drop would start, so a control lying across
    // two monitors opens on the one holding that corner.
    const QRect Place =
        DropPlacement(R, QSize(AWidth, AHeight), Beside, MonitorOf(Beside ? R.topRight() : R.bottomLeft()));
    ShowPop(Place.left(), Place.top(), AWidth, AHeight, FocusPopup);
}

// The display panel becomes a child of the host, which from then on owns it and deletes it with
// itself. setParent hides a widget, hence the explicit show before the host appears.
void TDropDownPanel::ShowPop(QWidget* APopupControl, QWidget* DisplayPanel, bool FocusPopup) {
    if (!APopupControl || !APopupControl->parentWidget() || !DisplayPanel) return;
    FPopupControl = APopupControl;
    FDisplayPanel = DisplayPanel;
    if (auto* Panel = qobject_cast<TDropPanel*>(DisplayPanel)) {
        Panel->FPopupControl = APopupControl;
        Panel->FDropDownPanel = this;
    }
    const QSize Size = DisplayPanel->size();
    DisplayPanel->setParent(this);
    DisplayPanel->move(1, 1);
    DisplayPanel->show();
    ShowPop(APopupControl, Size.width(), Size.height(), false, FocusPopup);
}

void TDropDownPanel::ShowPop(int X, int Y, QWidget* DisplayPanel, bool FocusPopup) {
    if (!DisplayPanel) return;
    FPopupControl = nullptr;
    FDisplayPanel = DisplayPanel;
    if (auto* Panel = qobject_cast<TDropPanel*>(DisplayPanel)) {
        Panel->FPopupControl = nullptr;
        Panel->FDropDownPanel = this;
    }
    const QSize Size = DisplayPanel->size();
    DisplayPanel->setParent(this);
    DisplayPanel->move(1, 1);
    DisplayPanel->show();
    ShowPop(X, Y, Size.width(), Size.height(), FocusPopup);
}

void TDropDownPanel::FitToPanel() {
    if (!isVisible() || !FDisplayPanel) return;
    const QSize Size = FDisplayPanel->size();
    QRect Place(pos(), Size);
    // A drop without a control of its own keeps its current position and takes the new size alone.
    if (QWidget* Control = FPopupControl; Control && !Control->isWindow()) {
        const QRect R(Control->mapToGlobal(QPoint(0, 0)), Control->size());
        Place = DropPlacement(R, Size, false, MonitorOf(R.bottomLeft()));
    }
    setGeometry(Place.left(), Place.top(), Size.width() + 1, Size.height() + 1);
}

void TDropDownPanel::ClosePop(bool Selected, bool FocusParentControl) {
    if (!isVisible() || FClosing) return;
    // hide sends hideEvent at once; with FClosing already set that handler leaves Finish to this
    // method, which knows the real Selected value. The flag also stops a listener that calls
    // ClosePop again.
    FClosing = true;
    hide();
    Finish(Selected, FocusParentControl);
    FClosing = false;
}

void TDropDownPanel::Finish(bool Selected, bool FocusParentControl) {
    FDropped = false;
    // A guarded copy, because the listeners below may delete the control; the later casts then see
    // null. The focus goes back before they run, so a listener can still move it elsewhere.
    QPointer<QWidget> Control = FPopupControl;
    if (Control) Control->removeEventFilter(this);
    if (Control && !Control->isWindow() && FocusParentControl && FFocusOnClose &&
        Control->focusPolicy() != Qt::NoFocus && Control->isEnabled())
        Control->setFocus(Qt::PopupFocusReason);
    if (FOnClose) FOnClose(Selected);
    if (auto* Panel = qobject_cast<TDropPanel*>(FDisplayPanel)) Panel->DoOnClose(Selected);
    if (auto* Button = qobject_cast<TPanelDropButton*>(Control); Button && Button->OnClosed) Button->OnClosed();
    if (auto* Combo = qobject_cast<TDropCombo*>(Control)) {
        Combo->FShowing = false;
        if (Combo->OnClosed) Combo->OnClosed();
    }
    FPopupControl = nullptr;
}

// Runs on the next pass of the event loop and is dropped if the panel is destroyed first. Two
// posted closes do no harm, as ClosePop returns when the popup is already hidden.
void TDropDownPanel::PostClose(bool Selected, bool FocusParentControl) {
    QTimer::singleShot(0, this, [this, Selected, FocusParentControl] { ClosePop(Selected, FocusParentControl); });
}

void TDropDownPanel::keyPressEvent(QKeyEvent* Event) {
    if (Event->key() == Qt::Key_Escape) {
        ClosePop(false, true);
        return;
    }
    QFrame::keyPressEvent(Event);
}

void TDropDownPanel::mousePressEvent(QMouseEvent* Event) {
    // While the popup is up, presses outside it arrive here.
    if (rect().contains(Event->position().toPoint())) {
        QFrame::mousePressEvent(Event);
        return;
    }
    // The control lies in another window, so its rectangle and the press are compared in screen
    // co-ordinates.
    const QPoint Global = Event->globalPosition().toPoint();
    QWidget* Control = FPopupControl;
    const bool OnControl =
        Control && !Control->isWindow() && QRect(Control->mapToGlobal(QPoint(0, 0)), Control->size()).contains(Global);
    // A press on the control that dropped the popup closes it and goes no further, so the control does not drop it
    // again; other presses are swallowed when the focus goes back.
    setAttribute(Qt::WA_NoMouseReplay, OnControl || FFocusOnClose);
    if (OnControl && qobject_cast<TPanelDropButton*>(Control)) static_cast<TPanelDropButton*>(Control)->setDown(false);
    ClosePop(false, true);
}

void TDropDownPanel::hideEvent(QHideEvent* Event) {
    QFrame::hideEvent(Event);
    // Closed by the window system (another popup, a lost activation): the listeners still hear of it.
    if (!FClosing && FDropped) {
        FClosing = true;
        Finish(false, false);
        FClosing = false;
    }
}

bool TDropDownPanel::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == FPopupControl && isVisible()) {
        // The popup taking the focus is no focus change of the control's form.
        if (Event->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(Event)->reason() != Qt::PopupFocusReason) {
            // Focus moving into the popup or one of its children keeps it open. Otherwise the
            // close is posted, because the focus change is still under way at this point.
            QWidget* Now = QApplication::focusWidget();
            if (!Now || (Now != this && !isAncestorOf(Now))) PostClose(false, false);
        }
        if (Event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Escape) {
            ClosePop(false, true);
            return true;
        }
    }
    return QFrame::eventFilter(Watched, Event);
}

TPanelDropButton::TPanelDropButton(QWidget* Parent) : TGradButton(Parent) {
    // Normal and pressed sets alike, hot in yellow.
    ButtonColor = ButtonFaceColors();
    ButtonDownColor = ButtonFaceColors();
    ButtonHotColor = ButtonHotColors();
}

// The host is created with the first panel and kept for later ones. It is a child of the button
// and goes with it; setting null keeps the host but makes ShowPanel do nothing.
void TPanelDropButton::SetDropDownPanel(QWidget* Panel) {
    FPanel = Panel;
    if (Panel && !FPanelForm) FPanelForm = new TDropDownPanel(this);
}

void TPanelDropButton::ShowPanel() {
    if (FPanel && FPanelForm) FPanelForm->ShowPop(this, FPanel, SetFocusOnDrop);
}

void TPanelDropButton::HidePanel() {
    if (FPanelForm) FPanelForm->ClosePop(false, true);
}

bool TPanelDropButton::IsPanelVisible() const {
    return FPanelForm && FPanelForm->isVisible();
}

void TPanelDropButton::mouseReleaseEvent(QMouseEvent* Event) {
    TGradButton::mouseReleaseEvent(Event);
    if (Event->button() != Qt::LeftButton || !FPanel || !FPanelForm) return;
    if (FPanelForm->isVisible())
        HidePanel();
    else
        ShowPanel();
}

TPanelNewButton::TPanelNewButton(QWidget* Parent) : TNewButton(Parent) {
    connect(this, &QPushButton::clicked, this, [this] {
        if (!FPanel || !FPanelForm) return;
        if (FPanelForm->isVisible())
            HidePanel();
        else
            ShowPanel();
    });
}

void TPanelNewButton::SetDropDownPanel(QWidget* Panel) {
    FPanel = Panel;
    if (Panel && !FPanelForm) FPanelForm = new TDropDownPanel(this);
}

void TPanelNewButton::ShowPanel() {
    if (!FPanel || !FPanelForm) return;
    FPanelForm->ShowPop(this, FPanel, SetFocusOnDrop);
    // ShowPop calls the OnDropped of TPanelDropButton and TDropCombo after a cast to those
    // classes; this class is neither, so it raises its own.
    if (OnDropped) OnDropped();
}

void TPanelNewButton::HidePanel() {
    if (FPanelForm) FPanelForm->ClosePop(false, true);
}

namespace {

TGroupColor Flat(const QColor& C, const QColor& Border) {
    return TGroupColor(C, C, C, C, 0, Border);
}

// A null Fill leaves the background as it is. For a button 16 by 20 at (0, 1), X is 5 and Y is 10,
// and the arrow is three rows of 5, 3 and 1 pixels at y 9, 10 and 11.
void DrawComboButton(QPainter& P, const QRect& Button, const TGroupColor* Fill, const QColor& Arrow) {
    if (Fill) FillGroupColor(P, Button, *Fill);
    // A down arrow of size 3, centred.
    const int X = Button.left() + (Button.width() - 4) / 2 - 1, Y = Button.top() + (Button.height() - 2) / 2;
    P.setPen(Arrow);
    for (int I = 0; I < 3; ++I)
        P.drawLine(X - 2 + I, Y + I - 1, X + 2 - I, Y + I - 1);
}

} // namespace

TDropCombo::TDropCombo(QWidget* Parent) : QLineEdit(Parent) {
    // Without tracking, moves arrive only while a mouse button is held, and the drop button would
    // not light up under a passing mouse.
    setMouseTracking(true);
    const QColor Face(223, 233, 245), Edge(155, 185, 224);
    ComboColor = Flat(Face, Edge);
    ComboSelColor = Flat(Face, Edge);
    ComboHotColor = ButtonHotColors();
    ComboHotBtnColor = ButtonHotColors();
    ComboBtnColor = TGroupColor(QColor(66, 66, 66), QColor(66, 66, 66), QColor(0, 0, 0), QColor(0, 0, 0), 0, Edge);
    for (TGroupColor* Set : {&ComboBtnColor, &ComboColor, &ComboHotColor, &ComboHotBtnColor, &ComboSelColor})
        Set->OnChange = [this] { update(); };
    // The right margin keeps typed text from running under the drop button, which is one scroll
    // bar extent wide.
    setTextMargins(1, 0, style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2, 0);
}

void TDropCombo::SetDropDownPanel(QWidget* Panel) {
    FPanel = Panel;
    if (Panel && !FPanelForm) FPanelForm = new TDropDownPanel(this);
}

void TDropCombo::SetText(const QString& Value) {
    // QLineEdit::setText also moves the cursor to the end and clears the undo history, which
    // writing an equal text would lose.
    if (text() != Value) setText(Value);
}

QRect TDropCombo::ButtonRect() const {
    const int W = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return QRect(width() - W, 1, W, height() - 1);
}

void TDropCombo::ShowPanel() {
    if (FPanel && FPanelForm) FPanelForm->ShowPop(this, FPanel, SetFocusOnDrop);
}

void TDropCombo::HidePanel() {
    if (FPanelForm) FPanelForm->ClosePop(false, true);
}

const TGroupColor& TDropCombo::CurrentColors() const {
    if (FIsHot) return ComboHotColor;
    if (hasFocus()) return ComboSelColor;
    return ComboColor;
}

void TDropCombo::mouseMoveEvent(QMouseEvent* Event) {
    QLineEdit::mouseMoveEvent(Event);
    if (!FPanel) return;
    const bool Hot = ButtonRect().contains(Event->position().toPoint());
    if (Hot != FButtonIsHot) {
        FButtonIsHot = Hot;
        setCursor(Hot ? Qt::ArrowCursor : (isReadOnly() ? Qt::ArrowCursor : Qt::IBeamCursor));
        update();
    }
}

void TDropCombo::mouseDoubleClickEvent(QMouseEvent* Event) {
    // Swallowed so that a double click on the drop area selects no word.
    if (FPanel && (isReadOnly() || ButtonRect().contains(Event->position().toPoint()))) return;
    QLineEdit::mouseDoubleClickEvent(Event);
}

void TDropCombo::mouseReleaseEvent(QMouseEvent* Event) {
    QLineEdit::mouseReleaseEvent(Event);
    if (Event->button() != Qt::LeftButton || !FPanel) return;
    if (FPanelForm && FPanelForm->isVisible())
        HidePanel();
    else if (isReadOnly() || ButtonRect().contains(Event->position().toPoint()))
        ShowPanel();
}

void TDropCombo::keyPressEvent(QKeyEvent* Event) {
    if (Event->modifiers() == Qt::ControlModifier && Event->key() == Qt::Key_A) {
        selectAll();
        return;
    }
    // Down, Up and Escape end here even when there is no panel to open or close, so a dialog
    // around the edit does not see its Escape.
    if (Event->key() == Qt::Key_Down) {
        if (FPanel) ShowPanel();
        return;
    }
    if (Event->key() == Qt::Key_Escape || Event->key() == Qt::Key_Up) {
        if (FPanelForm && FPanelForm->isVisible()) HidePanel();
        return;
    }
    QLineEdit::keyPressEvent(Event);
    // QLineEdit leaves Enter unaccepted after its own handling; accepting it keeps it from a
    // dialog's default button.
    if (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) Event->accept();
}

void TDropCombo::enterEvent(QEnterEvent* Event) {
    FIsHot = true;
    update();
    QLineEdit::enterEvent(Event);
}

void TDropCombo::leaveEvent(QEvent* Event) {
    FIsHot = false;
    // No move event reports the mouse leaving, so the button's hot state has to be cleared here as
    // well.
    FButtonIsHot = false;
    update();
    QLineEdit::leaveEvent(Event);
}

void TDropCombo::focusInEvent(QFocusEvent* Event) {
    QLineEdit::focusInEvent(Event);
    if (isReadOnly()) {
        setCursor(Qt::ArrowCursor);
        return;
    }
    if (Event->reason() != Qt::MouseFocusReason) selectAll();
}

void TDropCombo::paintEvent(QPaintEvent* Event) {
    QLineEdit::paintEvent(Event);
    QPainter P(this);
    const TGroupColor& Set = CurrentColors();
    QRect Button = ButtonRect().adjusted(0, 0, -1, -1);
    if (ShowBorder) Button.adjust(0, 0, -1, -1);
    // The fill covers what QLineEdit has just painted, so the text or the placeholder is drawn
    // again by hand.
    if (isReadOnly()) {
        P.setPen(Set.Border());
        P.drawRect(rect().adjusted(0, 0, -1, -1));
        FillGroupColor(P, rect().adjusted(1, 1, -1, -1), Set);
        DrawComboButton(P, Button, nullptr, Qt::black);
        P.setPen(text().isEmpty() ? QColor(Qt::gray) : palette().color(QPalette::Text));
        P.drawText(rect().adjusted(4, 0, -Button.width() - 2, 0), Qt::AlignVCenter | Qt::AlignLeft,
                   text().isEmpty() ? placeholderText() : text());
        return;
    }
    if (ShowBorder && ComboColor.Border().isValid()) {
        P.setPen(ComboColor.Border());
        P.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    if (FButtonIsHot) {
        DrawComboButton(P, Button, &ComboHotBtnColor, ComboBtnColor.EndColor());
        P.setPen(ComboHotBtnColor.Border());
        P.drawLine(Button.topLeft(), Button.bottomLeft());
    } else {
        DrawComboButton(P, Button, &ComboColor, ComboBtnColor.StartColor());
    }
}

TNewDropCombo::TNewDropCombo(QWidget* Parent) : QComboBox(Parent) {
    const QColor Face(223, 233, 245), Edge(155, 185, 224);
    ComboColor = Flat(Face, Edge);
    ComboSelColor = Flat(Face, Edge);
    ComboHotColor = ButtonHotColors();
    ComboHotBtnColor = ButtonHotColors();
    BtnColor = ButtonFaceColors();
    for (TGroupColor* Set : {&ComboColor, &ComboHotColor, &ComboHotBtnColor, &ComboSelColor})
        Set->OnChange = [this] { update(); };
    connect(this, &QComboBox::currentIndexChanged, this, [this] { repaint(); });
}

const TGroupColor& TNewDropCombo::CurrentColors() const {
    if (FIsHot) return ComboHotColor;
    if (hasFocus()) return ComboSelColor;
    return ComboColor;
}

// The base class paints nothing here. In an editable combo the text belongs to the line edit
// child, so just the background, frame and button are drawn.
void TNewDropCombo::paintEvent(QPaintEvent*) {
    QPainter P(this);
    const TGroupColor& Set = CurrentColors();
    const int W = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const QRect Button(width() - W, 1, W - 1, height() - 2);
    if (!isEditable()) {
        P.setPen(Set.Border());
        P.drawRect(rect().adjusted(0, 0, -1, -1));
        FillGroupColor(P, rect().adjusted(1, 1, -1, -1), Set);
        DrawComboButton(P, Button, nullptr, ComboColor.Border());
        // The text stops 2 pixels short of the button: with a width of 150 and an extent of 16 it
        // has columns 4 to 131, and the button starts at 134.
        const QRect TextRect = rect().adjusted(4, 0, -W - 2, 0);
        const bool None = currentIndex() < 0;
        P.setPen(None ? QColor(Qt::gray) : palette().color(QPalette::Text));
        P.drawText(
            TextRect, Qt::AlignVCenter | Qt::AlignLeft,
            P.fontMetrics().elidedText(None ? placeholderText() : currentText(), Qt::ElideRight, TextRect.width()));
        return;
    }
    P.fillRect(rect(), palette().color(QPalette::Base));
    if (ShowBorder && ComboColor.Border().isValid()) {
        P.setPen(Set.Border());
        P.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    DrawComboButton(P, Button, &ComboColor, ComboColor.Border());
}

void TNewDropCombo::keyPressEvent(QKeyEvent* Event) {
    if (Event->modifiers() == Qt::ControlModifier && Event->key() == Qt::Key_F4) {
        Event->accept();
        return;
    }
    QComboBox::keyPressEvent(Event);
}

void TNewDropCombo::enterEvent(QEnterEvent* Event) {
    FIsHot = true;
    update();
    QComboBox::enterEvent(Event);
}

void TNewDropCombo::leaveEvent(QEvent* Event) {
    FIsHot = false;
    update();
    QComboBox::leaveEvent(Event);
}

void DrawGradientHeader(QPainter& Canvas, const QRect& Rect, bool Hot, bool Pressed, bool DrawFrame, bool FirstColumn) {
    const int Half = Rect.height() / 2;
    const QRect Upper(Rect.left(), Rect.top(), Rect.width(), Half);
    // The lower part takes the odd pixel: a height of 21 splits into 10 and 11, with no gap
    // between them.
    const QRect Lower(Rect.left(), Rect.top() + Half, Rect.width(), Rect.height() - Half);
    if (Pressed) {
        Canvas.fillRect(Rect, QColor(167, 200, 233));
    } else {
        const QColor MidUp = Hot ? QColor(220, 236, 250) : QColor(237, 245, 252);
        const QColor MidDown = Hot ? QColor(220, 236, 250) : QColor(235, 245, 252);
        FillGroupColor(Canvas, Upper, TGroupColor(Qt::white, Qt::white, MidUp, MidUp, 0, QColor()));
        FillGroupColor(Canvas, Lower,
                       TGroupColor(MidDown, MidDown, QColor(209, 233, 248), QColor(209, 233, 248), 0, QColor()));
    }
    if (!DrawFrame) return;
    Canvas.setPen(Pressed ? QColor(68, 166, 238) : QColor(99, 146, 206));
    Canvas.drawLine(Rect.bottomLeft(), Rect.bottomRight());
    Canvas.drawLine(Rect.topRight(), Rect.bottomRight());
    Canvas.drawLine(Rect.topLeft(), Rect.topRight());
    // Other columns use the right line of the cell before them as their left edge.
    if (FirstColumn) Canvas.drawLine(Rect.topLeft(), Rect.bottomLeft());
}
