/*
 * Shows message boxes, text prompts, find-and-replace prompts and waits over a window area,
 * optionally on a dimming overlay, and hosts whole forms there. BuildDialog makes and places a
 * TfMsgDialog; InternalShowMsg then runs a local event loop until the dialog emits ResultChosen,
 * while ShowMsgAsync returns at once and hands the answer to a callback. The registry of open
 * names is shared state that also controls the waits: removing a name ends the loop waiting on it.
 * Typed text and find options travel through globals that the calling wrapper reads right after
 * the loop. Block messages and waits return at once and are ended by CloseBlockMsg with the same
 * form or control.
 */
#include "widgets/msg_dialog.h"

#include "core/base/errors.h"
#include "core/base/usage_trace.h"
#include "core/project/closing_flags.h"
#include "core/project/message_bus.h"
#include "core/project/process_events.h"
#include "widgets/control_helpers.h"
#include "widgets/dimmer.h"
#include "widgets/group_color.h"
#include "widgets/new_button.h"
#include "widgets/new_edit.h"
#include "widgets/notes.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMap>
#include <QPointer>
#include <QProgressBar>
#include <QScrollBar>
#include <QTextEdit>
#include <QVBoxLayout>
#include <cmath>
#include <cstdio>

namespace {

// Every dialog open now by name; names compare without case and a name already present is not added again.
QMap<QString, QPointer<QObject>>& Registry() {
    // The values are guarded pointers, so a destroyed object reads as null while its name stays in
    // the map. A name that is present therefore does not prove that its dialog still exists.
    static QMap<QString, QPointer<QObject>> Map;
    return Map;
}

// Every access to the map has to go through this folding, or "fNote" and "FNOTE" would become two
// dialogs.
QString Key(const QString& Name) {
    return Name.toLower();
}

bool IsRegistered(const QString& Name) {
    return Registry().contains(Key(Name));
}

// When the name is taken the call does nothing and the first object stays; a caller that must know
// whether it owns the entry has to ask IsRegistered beforehand, as InternalShowMsg does.
void Register(const QString& Name, QObject* Object) {
    if (!IsRegistered(Name)) Registry().insert(Key(Name), Object);
}

// Number of ShowDimModal calls now in progress. It can exceed one, because a hosted form may open
// another from inside the wait loop.
int GDimModalCount = 0;
// The last answers of the edit and replace panels, kept outside the dialog because the dialog may
// already be freed when the wrapper reads them. The next dialog overwrites them, so they must be
// read directly after InternalShowMsg returns.
QString GLastDialogText;
QString GLastReplaceText;
TDFindOptions GLastFindOptions = 0;

// Ends the wait loops; the callers then report mrCancel whatever was chosen before.
bool Terminating() {
    return QCoreApplication::closingDown() || ThreadClosing();
}

// Quiet automated runs show no dialog: the question goes to standard error and gets its cancel answer.
bool AnswerQuietly(const QString& Title, const QString& Msg) {
    // Both modes must be on. A true result tells the caller that the question is settled and no
    // widget may be built.
    if (!(AutomationMode() && QuietMode())) return false;
    std::fprintf(stderr, "%s: %s\n", qPrintable(Title), qPrintable(Msg));
    return true;
}

const QColor CDialogColor(219, 235, 253);
const QColor CBodyColor(244, 250, 255);
constexpr int CTitleHeight = 29;
constexpr int CBarHeight = 41;
constexpr int CLineExtra = 3;
// An exclusive limit: a panel that would reach 400 px is not enlarged at all and its text scrolls.
constexpr int CMaxMsgPanel = 400;
// Less the 2 px outline, the 29 px title and the 41 px button bar, this leaves a text area of 105
// px.
constexpr int CMsgPanelHeight = 177;

TNewButton* NewDialogButton(const QString& Caption, int Width, QWidget* Bar, QHBoxLayout* Row) {
    auto* Button = new TNewButton(Caption, Bar);
    Button->setFixedSize(Width, 30);
    // Return is handled by keyPressEvent, which picks the button for the visible panel; an
    // auto-default button could be pressed by a surrounding QDialog instead.
    Button->setAutoDefault(false);
    Row->addWidget(Button);
    return Button;
}

// Moves the dialog to Point within On, shifting it back when it would stick out. The point (-1,
// -1) stands for no wish: centred across and a third of the free height down, so a 430 by 179
// dialog on 1000 by 800 lands at (285, 207).
void KeepInRange(QWidget* Dialog, QWidget* On, const QPoint& Point) {
    const int W = Dialog->width(), H = Dialog->height();
    if (Point == QPoint(-1, -1)) {
        Dialog->move((On->width() - W) / 2, int(std::lround((On->height() - H) / 3.0)));
        return;
    }
    int Left = Point.x();
    // Past the right edge the dialog is pulled in to leave 5 px. This comes before the test for a
    // negative left, since on a narrow area the pull itself can give one: 400 - 430 - 5 is -35,
    // which then becomes 5.
    if (Left + W > On->width()) Left = On->width() - W - 5;
    // Not below the area's own left edge.
    if (Point.x() < 0 || Left < 0) Left = 5;
    int Top = Point.y();
    // Too low for the area, the dialog flips to above the point with a 12 px gap, rather than
    // sliding up over it. If there is no room above either, it starts at 5.
    if (Top + H > On->height()) Top = Point.y() - H - 12;
    if (Top < 0) Top = 5;
    Dialog->move(Left, Top);
}

} // namespace

// Builds the panels for all four kinds at once, stacked in one layout and hidden; ShowKind later
// reveals one. Each button ends in SetResult, either with a fixed value or with an entry of
// RetResult.
TfMsgDialog::TfMsgDialog(QWidget* Parent) : QWidget(Parent) {
    setObjectName(QStringLiteral("fMsgDialog"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(true);
    QPalette Pal = palette();
    Pal.setColor(QPalette::Window, CDialogColor);
    Pal.setColor(QPalette::WindowText, QColor(66, 66, 66));
    setPalette(Pal);
    QFont F(QStringLiteral("Carlito"));
    F.setPixelSize(15);
    setFont(F);
    auto* Stack = new QVBoxLayout(this);
    Stack->setContentsMargins(0, 0, 0, 0);

    QWidget *Body = nullptr, *Bar = nullptr;
    pMsgDlg = NewPanel(QStringLiteral("pMsgDlg"), CMsgPanelHeight, lMsgDlgTitle, Body, Bar);
    pMsg = Body;
    // This text box is in no layout; PlaceInfo sets its geometry by hand so that short texts can
    // be centred.
    lMsgDlgInfo = new QTextEdit(pMsg);
    lMsgDlgInfo->setObjectName(QStringLiteral("lMsgDlgInfo"));
    lMsgDlgInfo->setReadOnly(true);
    lMsgDlgInfo->setFrameShape(QFrame::NoFrame);
    lMsgDlgInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    lMsgDlgInfo->setStyleSheet(QStringLiteral("QTextEdit { background: #f4faff; }"));
    lMsgDlgInfo->document()->setDocumentMargin(0);
    // Without focus the text box cannot swallow Return and Escape, which keyPressEvent needs.
    lMsgDlgInfo->setFocusPolicy(Qt::NoFocus);
    // A resize of the body must reposition the text, which eventFilter does through PlaceInfo.
    pMsg->installEventFilter(this);
    // The cast relies on NewPanel giving each bar a QHBoxLayout; change both together.
    auto* Row = static_cast<QHBoxLayout*>(Bar->layout());
    bMsgDlgB1 = NewDialogButton(QStringLiteral("&Replace"), 78, Bar, Row);
    bMsgDlgB2 = NewDialogButton(QStringLiteral("&Skip"), 78, Bar, Row);
    bMsgDlgB3 = NewDialogButton(QStringLiteral("Replace &All"), 78, Bar, Row);
    bMsgDlgB4 = NewDialogButton(QStringLiteral("&Cancel"), 78, Bar, Row);
    TNewButton* Message[4] = {bMsgDlgB1, bMsgDlgB2, bMsgDlgB3, bMsgDlgB4};
    for (int I = 0; I < 4; ++I)
        connect(Message[I], &QPushButton::clicked, this, [this, I] { SetResult(RetResult[I]); });

    pEditDlg = NewPanel(QStringLiteral("pEditDlg"), 161, lEditTitle, Body, Bar);
    auto* EditRows = new QVBoxLayout(Body);
    EditRows->setContentsMargins(36, 12, 36, 8);
    lEditCaption = new QLabel(Body);
    lEditCaption->setWordWrap(true);
    eEdit = new TNewEdit(Body);
    eEdit->setFixedWidth(305);
    EditRows->addWidget(lEditCaption);
    EditRows->addWidget(eEdit);
    EditRows->addStretch();
    Row = static_cast<QHBoxLayout*>(Bar->layout());
    bYes = NewDialogButton(QStringLiteral("&Yes"), 83, Bar, Row);
    bNo = NewDialogButton(QStringLiteral("&No"), 83, Bar, Row);
    // The text is saved before SetResult, because SetResult wakes the waiting caller and schedules
    // the dialog for deletion.
    connect(bYes, &QPushButton::clicked, this, [this] {
        GLastDialogText = eEdit->text();
        SetResult(mrYes);
    });
    // Answers through the same slot as the fourth message button, so for an ordinary edit prompt,
    // where BuildDialog puts mrCancel there, No counts as a cancel.
    connect(bNo, &QPushButton::clicked, this, [this] { SetResult(RetResult[3]); });

    pReplaceDlg = NewPanel(QStringLiteral("pReplaceDlg"), 209, lRepTitle, Body, Bar);
    auto* Grid = new QVBoxLayout(Body);
    Grid->setContentsMargins(16, 8, 16, 4);
    // The edit is passed as a reference to the member pointer, so the helper fills eFind and
    // eReplace itself.
    auto AddField = [&](const QString& Caption, TNewEdit*& Edit) {
        auto* Line = new QHBoxLayout;
        auto* Label = new QLabel(Caption, Body);
        Label->setFixedWidth(110);
        Edit = new TNewEdit(Body);
        Edit->setFixedWidth(274);
        Line->addWidget(Label);
        Line->addWidget(Edit);
        Line->addStretch();
        Grid->addLayout(Line);
    };
    AddField(QStringLiteral("Find Text:"), eFind);
    AddField(QStringLiteral("Replace Text:"), eReplace);
    auto* Checks = new QHBoxLayout;
    auto* LeftCol = new QVBoxLayout;
    auto* RightCol = new QVBoxLayout;
    cbCase = new QCheckBox(QStringLiteral("Match Case"), Body);
    cbWholeWords = new QCheckBox(QStringLiteral("Match Whole Words"), Body);
    cbPrompt = new QCheckBox(QStringLiteral("Prompt on Replace"), Body);
    cbReverse = new QCheckBox(QStringLiteral("Reverse Direction"), Body);
    cbRegEx = new QCheckBox(QStringLiteral("Use RegEx Evaluation"), Body);
    for (QCheckBox* Box : {cbCase, cbWholeWords, cbPrompt})
        LeftCol->addWidget(Box);
    for (QCheckBox* Box : {cbReverse, cbRegEx})
        RightCol->addWidget(Box);
    RightCol->addStretch();
    Checks->addLayout(LeftCol);
    Checks->addLayout(RightCol);
    Grid->addLayout(Checks);
    Row = static_cast<QHBoxLayout*>(Bar->layout());
    bReplace = NewDialogButton(QStringLiteral("&Replace"), 83, Bar, Row);
    bReplaceAll = NewDialogButton(QStringLiteral("Replace &All"), 90, Bar, Row);
    bRepCancel = NewDialogButton(QStringLiteral("&Cancel"), 83, Bar, Row);
    connect(bReplace, &QPushButton::clicked, this, [this] {
        StoreReplaceAnswer();
        SetResult(mrReplace);
    });
    connect(bReplaceAll, &QPushButton::clicked, this, [this] {
        StoreReplaceAnswer();
        SetResult(mrReplaceAll);
    });
    // Cancel stores the fields as well, but ShowReplaceDlg does not copy them to its caller when
    // the result is mrCancel.
    connect(bRepCancel, &QPushButton::clicked, this, [this] {
        StoreReplaceAnswer();
        SetResult(mrCancel);
    });

    pWaitDlg = NewPanel(QStringLiteral("pWaitDlg"), 161, lWaitTitle, Body, Bar);
    auto* WaitRows = new QVBoxLayout(Body);
    WaitRows->setContentsMargins(36, 12, 36, 12);
    lWaitCaption = new QLabel(Body);
    lWaitCaption->setWordWrap(true);
    PB = new QProgressBar(Body);
    // A range of 0 to 0 makes Qt draw a busy bar without a percentage.
    PB->setRange(0, 0);
    PB->setEnabled(false);
    WaitRows->addWidget(lWaitCaption);
    WaitRows->addWidget(PB);
    Row = static_cast<QHBoxLayout*>(Bar->layout());
    bWaitCancel = NewDialogButton(QStringLiteral("&Cancel"), 83, Bar, Row);
    connect(bWaitCancel, &QPushButton::clicked, this, [this] { SetResult(RetResult[3]); });

    // Hidden panels take no room in the layout and keep the height NewPanel gave them, which
    // BuildDialog reads when it sizes the dialog.
    for (QFrame* Panel : {pMsgDlg, pEditDlg, pReplaceDlg, pWaitDlg}) {
        Stack->addWidget(Panel);
        Panel->hide();
    }
}

// Makes an outlined panel of title strip, body and button bar. Title, Body and Bar are handed back
// through references; the body gets no layout, so the caller chooses between adding one and
// placing children itself.
QFrame* TfMsgDialog::NewPanel(const QString& Name, int Height, QLabel*& Title, QWidget*& Body, QWidget*& Bar) {
    auto* Panel = new QFrame(this);
    Panel->setObjectName(Name);
    Panel->resize(433, Height);
    Panel->setStyleSheet(QStringLiteral("QFrame#%1 { border: 1px solid #5b5b5b; }").arg(Name));
    auto* Rows = new QVBoxLayout(Panel);
    Rows->setContentsMargins(1, 1, 1, 1);
    Rows->setSpacing(0);
    auto* Strip = new QFrame(Panel);
    // The ending "Title" is what eventFilter looks for to recognise a strip that drags the dialog.
    // Another watched widget with such a name would drag it too.
    Strip->setObjectName(Name + QStringLiteral("Title"));
    Strip->setFixedHeight(CTitleHeight);
    Strip->setStyleSheet(QStringLiteral("background: #61ace4;"));
    Strip->setCursor(Qt::SizeAllCursor);
    Title = new QLabel(Strip);
    Title->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    Title->move(16, 0);
    Title->setFixedHeight(CTitleHeight);
    // Presses on the title text have to fall through to the strip, or dragging would work only
    // beside the words.
    Title->setAttribute(Qt::WA_TransparentForMouseEvents);
    Strip->installEventFilter(this);
    Body = new QWidget(Panel);
    Body->setAutoFillBackground(true);
    QPalette Pal = Body->palette();
    Pal.setColor(QPalette::Window, CBodyColor);
    Body->setPalette(Pal);
    Bar = new QWidget(Panel);
    Bar->setFixedHeight(CBarHeight);
    auto* Row = new QHBoxLayout(Bar);
    Row->setContentsMargins(8, 5, 8, 6);
    Row->setSpacing(6);
    // The stretch goes in first so that buttons added later line up at the right end of the bar.
    Row->addStretch();
    Rows->addWidget(Strip);
    Rows->addWidget(Body, 1);
    Rows->addWidget(Bar);
    return Panel;
}

// A kind without a case of its own falls back to the message panel.
QFrame* TfMsgDialog::KindPanel(int Kind) const {
    switch (Kind) {
    case dkEdit:
        return pEditDlg;
    case dkReplace:
        return pReplaceDlg;
    case dkWait:
        return pWaitDlg;
    default:
        return pMsgDlg;
    }
}

void TfMsgDialog::ShowKind(int Kind) {
    for (QFrame* Panel : {pMsgDlg, pEditDlg, pReplaceDlg, pWaitDlg})
        Panel->setVisible(Panel == KindPanel(Kind));
}

// Chooses which of the four message buttons show, their captions and their answers. Indexes 0 to 3
// mean the same button in Show and in RetResult. The last button is the one Escape presses, so its
// entry is also the Escape answer: mrNo for bttYesNo, mrOk for bttMsgOK.
void TfMsgDialog::SetBtnStyle(TBtnType ABtnType) {
    BtnType = ABtnType;
    TNewButton* Buttons[4] = {bMsgDlgB1, bMsgDlgB2, bMsgDlgB3, bMsgDlgB4};
    auto Show = [&](std::initializer_list<int> Shown) {
        for (int I = 0; I < 4; ++I)
            Buttons[I]->setVisible(std::find(Shown.begin(), Shown.end(), I) != Shown.end());
    };
    switch (ABtnType) {
    case bttYesNo:
        Show({2, 3});
        bMsgDlgB3->setText(QStringLiteral("&Yes"));
        bMsgDlgB4->setText(QStringLiteral("&No"));
        RetResult[2] = mrYes;
        RetResult[3] = mrNo;
        break;
    case bttOK:
        // This set also serves the edit panel, which is why its two buttons are changed here: No
        // becomes the single OK and Yes disappears.
        bNo->setText(QStringLiteral("&OK"));
        bYes->hide();
        // A message box of this set is told, not asked: one OK, not the replace prompt's buttons.
        Show({3});
        bMsgDlgB4->setText(QStringLiteral("&OK"));
        // OK in this set answers 0 rather than mrOk, so callers cannot tell it by comparing with
        // mrOk.
        for (int& R : RetResult)
            R = 0;
        break;
    case bttOKCancel:
    case bttMsgCancel:
        Show({2, 3});
        bMsgDlgB3->setText(QStringLiteral("&OK"));
        bMsgDlgB4->setText(QStringLiteral("&Cancel"));
        RetResult[2] = mrOk;
        RetResult[3] = mrCancel;
        break;
    case bttNone:
        // No button is left to answer with, so such a box has to be ended from code, for example
        // by CloseMsgDlg or SendDialogDone.
        Show({});
        break;
    case bttMsgOK:
        Show({3});
        bMsgDlgB4->setText(QStringLiteral("&OK"));
        RetResult[3] = mrOk;
        break;
    case bttMsgReplace:
        Show({0, 1, 2, 3});
        bMsgDlgB1->setText(QStringLiteral("&Replace"));
        bMsgDlgB2->setText(QStringLiteral("&Skip"));
        bMsgDlgB3->setText(QStringLiteral("Replace &All"));
        bMsgDlgB4->setText(QStringLiteral("&Cancel"));
        RetResult[0] = mrReplace;
        RetResult[1] = mrSkip;
        RetResult[2] = mrReplaceAll;
        RetResult[3] = mrCancel;
        break;
    case bttSaveDiscardCancel:
        Show({1, 2, 3});
        bMsgDlgB2->setText(QStringLiteral("&Save"));
        bMsgDlgB3->setText(QStringLiteral("&Discard"));
        bMsgDlgB4->setText(QStringLiteral("&Cancel"));
        RetResult[1] = mrYes;
        RetResult[2] = mrNo;
        RetResult[3] = mrCancel;
        break;
    }
}

void TfMsgDialog::SetInfoText(const QString& Txt) {
    // Back to the base height first, so that a short text following a long one shrinks the panel
    // again.
    pMsgDlg->setFixedHeight(CMsgPanelHeight);
    const QString Text = BreakTags(Txt);
    lMsgDlgInfo->setPlainText(Text);
    // Only explicit line breaks are counted; lines that wrap in the box are not part of the
    // estimate.
    const int N = int(Text.count(QLatin1Char('\n'))) + 1;
    const int LineH = std::abs(font().pixelSize()) + CLineExtra;
    // With the 15 px font a line takes 18 px, and texts over two lines get one spare line. Two
    // lines need 36 px, five need 108.
    FTextHeight = N * LineH + (N > 2 ? LineH : 0);
    const int BodyH = CMsgPanelHeight - 2 - CTitleHeight - CBarHeight;
    if (N > 3 && FTextHeight > BodyH) {
        // The panel grows by just what the text lacks. Five lines need 108 of 105 px, giving 180;
        // seventeen need 324, giving 396. Eighteen would give 414, over the limit, so the panel
        // stays at 177 and the text scrolls.
        const int Grown = CMsgPanelHeight + (FTextHeight - BodyH);
        if (Grown < CMaxMsgPanel) pMsgDlg->setFixedHeight(Grown);
    }
    PlaceInfo();
}

void TfMsgDialog::PlaceInfo() {
    // Before the first showing the body has no laid-out height yet, so it is worked out from the
    // panel height that SetInfoText has just set.
    const int BodyH =
        pMsg->height() > 0 && pMsg->isVisible() ? pMsg->height() : pMsgDlg->height() - 2 - CTitleHeight - CBarHeight;
    // Short messages are centred vertically; long ones scroll.
    const int Top = FTextHeight < BodyH ? (BodyH - FTextHeight) / 2 : 0;
    // Two lines in a body of 105 px start at (105 - 36) / 2 = 34. The height is kept at 1 or more
    // for a body squeezed to almost nothing.
    lMsgDlgInfo->setGeometry(36, Top, 385, std::max(1, BodyH - 1 - Top));
}

// Must run before SetResult, which lets the waiting ShowReplaceDlg go on and read these globals.
void TfMsgDialog::StoreReplaceAnswer() {
    GLastDialogText = eFind->text();
    GLastReplaceText = eReplace->text();
    TDFindOptions Options = 0;
    if (cbCase->isChecked()) Options |= FindOption(frMatchCase);
    if (cbWholeWords->isChecked()) Options |= FindOption(frWholeWord);
    if (cbPrompt->isChecked()) Options |= FindOption(frPrompt);
    if (cbReverse->isChecked()) Options |= FindOption(frUp);
    if (cbRegEx->isChecked()) Options |= FindOption(frRegEx);
    GLastFindOptions = Options;
}

// Reports the answer by signal first, which is what InternalShowMsg waits for. With a callback
// set, the dialog stays open and the callback decides when to close it, for example with
// CloseMsgDlg; without one it hides and frees itself.
void TfMsgDialog::SetResult(int Value) {
    ResultValue = Value;
    HaveResult = true;
    emit ResultChosen(Value);
    if (FOnCloseDialog) {
        FOnCloseDialog(this, Token, Value);
        return;
    }
    hide();
    // Deferred, because this runs inside the click handler of a button that belongs to the dialog.
    deleteLater();
}

// Ends the dialog with mrCancel from code. Unlike SetResult it does not run the close callback.
void TfMsgDialog::DialogDone() {
    ResultValue = mrCancel;
    HaveResult = true;
    emit ResultChosen(mrCancel);
    hide();
    deleteLater();
}

// Watches two sorts of widget: the message body for resizes, and the title strips for dragging.
// Mouse presses, moves and releases on a strip are consumed here.
bool TfMsgDialog::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == pMsg && Event->type() == QEvent::Resize) PlaceInfo();
    if (Watched != pMsg && Watched->objectName().endsWith(QLatin1String("Title"))) {
        // Only mouse events are QMouseEvents; the title also gets child, paint and other events.
        auto* Mouse = dynamic_cast<QMouseEvent*>(Event);
        switch (Mouse ? Event->type() : QEvent::None) {
        case QEvent::MouseButtonPress:
            if (Mouse->button() == Qt::LeftButton) {
                Moving = true;
                MoveStart = Mouse->globalPosition().toPoint();
            }
            return true;
        case QEvent::MouseMove:
            if (Moving) {
                // Global positions are used because the strip moves along with the dialog, which
                // would distort local ones. The start point advances with each step, so going from
                // 100 to 110 to 115 moves the dialog by 10 and then by 5.
                const QPoint Now = Mouse->globalPosition().toPoint();
                move(pos() + (Now - MoveStart));
                MoveStart = Now;
                // An undimmed dialog has no overlay to tell.
                if (Dimmer) Dimmer->MarkMoved();
            }
            return true;
        case QEvent::MouseButtonRelease:
            Moving = false;
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(Watched, Event);
}

// Gives Return and Escape their meaning for the visible panel. Keys that press no button go on to
// QWidget, and so may reach the parent.
void TfMsgDialog::keyPressEvent(QKeyEvent* Event) {
    QFrame* Panel = pMsgDlg->isVisible()       ? pMsgDlg
                    : pEditDlg->isVisible()    ? pEditDlg
                    : pReplaceDlg->isVisible() ? pReplaceDlg
                                               : pWaitDlg;
    QList<TNewButton*> Defaults, Cancels;
    if (Panel == pMsgDlg) {
        // The last button is left out on purpose: for bttYesNo Return finds Yes, the first one
        // shown. A box with a lone OK has no default here and answers Return through the focus
        // BuildDialog puts on that button.
        Defaults = {bMsgDlgB1, bMsgDlgB2, bMsgDlgB3};
        Cancels = {bMsgDlgB4};
    } else if (Panel == pEditDlg) {
        Defaults = {bYes};
        Cancels = {bNo};
    } else if (Panel == pReplaceDlg) {
        Defaults = {bReplace, bReplaceAll};
        Cancels = {bRepCancel};
    } else {
        Cancels = {bWaitCancel};
    }
    auto* Focused = qobject_cast<TNewButton*>(focusWidget());
    if (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) {
        // The focused button when it is one, else the first shown default button.
        if (Focused && Focused->isVisible() && Panel->isAncestorOf(Focused)) {
            Focused->click();
            return;
        }
        for (TNewButton* Button : Defaults)
            if (Button->isVisibleTo(this)) {
                Button->click();
                return;
            }
    } else if (Event->key() == Qt::Key_Escape) {
        for (TNewButton* Button : Cancels)
            if (Button->isVisibleTo(this)) {
                Button->click();
                return;
            }
    }
    QWidget::keyPressEvent(Event);
}

namespace {

// Builds the dialog of the kind on Parent (or on a new overlay over it) and places it; the steps all the showing
// routines share.
TfMsgDialog* BuildDialog(QWidget* Parent, QWidget* LockPanel, const QString& Title, const QString& Msg,
                         const QPoint& Point, TBtnType BtnType, bool Dim, int Kind, const QString& EditText,
                         const QString& ReplaceText, TDFindOptions RepOptions) {
    // The test relies on the order of the button set enum. It runs before any widget exists, so
    // the exception leaves nothing on screen.
    if (Kind == dkMessage && BtnType > bttSaveDiscardCancel)
        throw EZelvoError(QStringLiteral("Internal ShowMsg - Button Style not compaitible with this type of message."));
    TfDimmer* Overlay = nullptr;
    if (Dim) {
        Overlay = new TfDimmer();
        Overlay->FMakeDlgCenter = true;
        Overlay->ShowWait(Parent, true, LockPanel, false, QString());
    }
    // On an overlay the dialog is a child of it and goes when it is freed; otherwise it hangs
    // directly on Parent.
    auto* Dialog = new TfMsgDialog(Overlay ? static_cast<QWidget*>(Overlay) : Parent);
    Dialog->Dimmer = Overlay;
    switch (Kind) {
    case dkEdit:
        Dialog->eEdit->setText(EditText);
        Dialog->lEditTitle->setText(Title);
        Dialog->lEditCaption->setText(Msg);
        // The edit panel has buttons of its own, so SetBtnStyle is skipped except for bttOK. Of
        // these answers only the last is used by its No button.
        Dialog->BtnType = bttMsgReplace;
        Dialog->RetResult[0] = mrReplace;
        Dialog->RetResult[1] = mrSkip;
        Dialog->RetResult[2] = mrReplaceAll;
        Dialog->RetResult[3] = mrCancel;
        if (BtnType == bttOK) Dialog->SetBtnStyle(bttOK);
        break;
    case dkReplace:
        Dialog->lRepTitle->setText(Title);
        Dialog->eFind->setText(EditText);
        Dialog->eReplace->setText(ReplaceText);
        // The replace buttons send fixed values, so RetResult needs no filling for this kind.
        Dialog->BtnType = bttMsgReplace;
        Dialog->cbCase->setChecked(RepOptions & FindOption(frMatchCase));
        Dialog->cbWholeWords->setChecked(RepOptions & FindOption(frWholeWord));
        Dialog->cbPrompt->setChecked(RepOptions & FindOption(frPrompt));
        Dialog->cbReverse->setChecked(RepOptions & FindOption(frUp));
        Dialog->cbRegEx->setChecked(RepOptions & FindOption(frRegEx));
        break;
    case dkWait:
        Dialog->lWaitTitle->setText(Title);
        Dialog->lWaitCaption->setText(Msg);
        Dialog->PB->setEnabled(true);
        // The cancel button of the wait panel reads this entry.
        Dialog->RetResult[3] = mrCancel;
        break;
    default:
        Dialog->lMsgDlgTitle->setText(Title);
        Dialog->SetBtnStyle(BtnType);
        break;
    }
    Dialog->lMsgDlgTitle->setText(Title);
    Dialog->SetInfoText(Msg);
    for (QLabel* Label : {Dialog->lMsgDlgTitle, Dialog->lEditTitle, Dialog->lRepTitle, Dialog->lWaitTitle})
        Label->adjustSize();
    // The size is limited by the dialog's real parent, which is the overlay when dimmed, while the
    // position below is computed from Parent.
    QWidget* On = Dialog->parentWidget();
    QFrame* Panel = Dialog->KindPanel(Kind);
    // SetInfoText fixed the message panel's height, so its minimum is the true value; the other
    // panels still have their built height.
    const int PanelH = Kind == dkMessage ? Panel->minimumHeight() : Panel->height();
    // An area 300 px wide gives a dialog of 298. An edit panel of 161 px gives a height of 163
    // where there is room.
    const int W = On->width() >= 430 ? 430 : On->width() - 2;
    const int H = On->height() < PanelH ? On->height() - 2 : PanelH + 2;
    Dialog->resize(W, H);
    KeepInRange(Dialog, Parent, Point);
    Dialog->ShowKind(Kind);
    Dialog->show();
    Dialog->raise();
    // Comes after show, because isVisible is false for children of a dialog not yet shown. The
    // first visible message button takes the focus, so for yes and no that is Yes.
    QWidget* Focus = nullptr;
    if (Kind == dkEdit)
        Focus = Dialog->eEdit;
    else if (Kind == dkReplace)
        Focus = Dialog->eFind;
    else if (Kind == dkMessage)
        for (TNewButton* Button : {Dialog->bMsgDlgB1, Dialog->bMsgDlgB2, Dialog->bMsgDlgB3, Dialog->bMsgDlgB4})
            if (Button->isVisible() && CanFocusOnVisibleForm(Button)) {
                Focus = Button;
                break;
            }
    if (Focus) Focus->setFocus();
    return Dialog;
}

// The face a hosted form shows over the dimmed area: the dialogs' title strip with the form's title, the form on the
// dialogs' body colour, and their outline. The form keeps its own size; the frame goes with the overlay.
QFrame* DialogPanel(QWidget* Overlay, QDialog* Form) {
    // Takes the form over as a child, so the caller must detach it again before the overlay is
    // destroyed, or the form is destroyed too.
    auto* Panel = new QFrame(Overlay);
    Panel->setObjectName(QStringLiteral("pDimModal"));
    Panel->setStyleSheet(QStringLiteral("QFrame#pDimModal { background: #f4faff; border: 1px solid #5b5b5b; }"));
    auto* Rows = new QVBoxLayout(Panel);
    // The outline of the style sheet insets the contents already.
    Rows->setContentsMargins(0, 0, 0, 0);
    Rows->setSpacing(0);
    auto* Title = new QLabel(Form->windowTitle(), Panel);
    Title->setObjectName(QStringLiteral("lDimModalTitle"));
    Title->setFixedHeight(CTitleHeight);
    Title->setContentsMargins(16, 0, 16, 0);
    Title->setStyleSheet(QStringLiteral("color: white; background: #61ace4;"));
    QFont F(QStringLiteral("Carlito"));
    F.setPixelSize(15);
    Title->setFont(F);
    Title->setVisible(!Form->windowTitle().isEmpty());
    // Qt::Widget drops the form's own window flags, which makes it an embedded child rather than a
    // separate window.
    Form->setParent(Panel, Qt::Widget);
    Form->setAutoFillBackground(true);
    QPalette Pal = Form->palette();
    Pal.setColor(QPalette::Window, CBodyColor);
    Pal.setColor(QPalette::WindowText, QColor(66, 66, 66));
    Form->setPalette(Pal);
    // Measured in the panel, whose font the form takes.
    if (Form->layout()) Form->layout()->activate();
    // A form is never made smaller than its layout asks for, nor smaller than the size it came
    // with.
    const QSize FormSize = Form->size().expandedTo(Form->sizeHint());
    Form->resize(FormSize);
    Rows->addWidget(Title);
    Rows->addWidget(Form, 1);
    Panel->resize(FormSize.width() + 2, FormSize.height() + 2 + (Title->isVisible() ? CTitleHeight : 0));
    return Panel;
}

// Fades the overlay out unless the program closes, then frees it with its dialog.
void EndOverlay(TfDimmer* Overlay) {
    // A null or already closing overlay is skipped, so several closing paths may call this for the
    // same one.
    if (!Overlay || Overlay->Closing()) return;
    if (!ThreadClosing()) Overlay->CloseWithAni();
    Overlay->Close();
}

// Handles one event at a time, waiting while the queue is empty, as long as Go holds.
void WaitWhile(const std::function<bool()>& Go) {
    // Go is tested again only after events were handled. A condition that changes without any
    // event is noticed when the next one arrives.
    QEventLoop Loop;
    while (Go())
        Loop.processEvents(QEventLoop::WaitForMoreEvents);
}

} // namespace

// Shows a dialog and blocks until it is answered, closed by name, destroyed, or the program ends.
// Without an answer the result is 0, or mrCancel when the program is closing.
int InternalShowMsg(const QString& DlgName, QWidget* Parent, QWidget* LockPanel, const QString& Title,
                    const QString& Msg, const QPoint& Point, TBtnType BtnType, bool Dim, int Kind,
                    const QString& EditText, const QString& ReplaceText, TDFindOptions RepOptions, bool NoWait) {
    AddTrace(4102);
    // Tested before the parent, so a quiet run gets its answer even when no parent is given. The
    // cancel answer is mrOk for a plain OK message, which has nothing to cancel.
    if (!NoWait && AnswerQuietly(Title, Msg)) return BtnType == bttMsgOK && Kind == dkMessage ? mrOk : mrCancel;
    if (!Parent) throw EZelvoError(QStringLiteral("Cannot have a Nil parent in ShowDimMsg-With D"));
    QPointer<TfMsgDialog> Dialog =
        BuildDialog(Parent, LockPanel, Title, Msg, Point, BtnType, Dim, Kind, EditText, ReplaceText, RepOptions);
    // Held separately, since the dialog may be gone after the wait while its overlay still has to
    // be ended.
    QPointer<TfDimmer> Overlay = Dialog->Dimmer;
    // This path does not register the name, so the functions that work by name do not find the
    // dialog. The repaint draws it at once, as no event loop runs here.
    if (NoWait) {
        Dialog->repaint();
        return 0;
    }
    bool Have = false;
    int Result = 0;
    // The handler writes to locals of this call, so it must be disconnected before the function
    // returns; the dialog can outlive the call until its deferred deletion.
    QObject::connect(Dialog, &TfMsgDialog::ResultChosen, [&](int Value) {
        Have = true;
        Result = Value;
    });
    // Asked before registering: if an outer dialog already holds the name, this call must not
    // remove it at the end. The guard drops an owned name on every way out, exceptions included.
    const bool WasFree = !IsRegistered(DlgName);
    Register(DlgName, Dialog);
    struct TUnregister {
        QString Name;
        bool Owned;
        ~TUnregister() {
            if (Owned) UnregisterDialog(Name);
        }
    } Guard{DlgName, WasFree};
    WaitWhile([&] { return IsRegistered(DlgName) && !Have && !Terminating() && !Dialog.isNull(); });
    if (Terminating()) Result = mrCancel;
    if (Dialog) QObject::disconnect(Dialog, &TfMsgDialog::ResultChosen, nullptr, nullptr);
    if (Dim) EndOverlay(Overlay);
    return Result;
}

int ShowMsgOK(const QString& DlgName, QWidget* Parent, QWidget* LockPanel, const QString& Title, const QString& Msg) {
    AddTrace(4104);
    return InternalShowMsg(DlgName, Parent, LockPanel, Title, Msg, QPoint(-1, -1), bttMsgOK, true, dkMessage, QString(),
                           QString(), 0, false);
}

int ShowMsgDlg(const QString& DlgName, QWidget* Parent, QWidget* LockPanel, const QString& Title, const QString& Msg,
               TBtnType BtnType) {
    AddTrace(4105);
    return InternalShowMsg(DlgName, Parent, LockPanel, Title, Msg, QPoint(-1, -1), BtnType, true, dkMessage, QString(),
                           QString(), 0, false);
}

// Value is emptied first, so a cancel and an empty entry look the same to the caller. InitialText
// must not be the same object as Value, or it would be emptied before it is shown.
void ShowEditDlg(const QString& DlgName, QWidget* Parent, QWidget* LockPanel, const QString& Title, const QString& Msg,
                 const QString& InitialText, QString& Value) {
    AddTrace(4112);
    Value.clear();
    if (InternalShowMsg(DlgName, Parent, LockPanel, Title, Msg, QPoint(-1, -1), bttYesNo, true, dkEdit, InitialText,
                        QString(), 0, false) == mrYes)
        Value = GLastDialogText;
}

// The first panel goes to the overlay as its lock panel; the rest are locked here and unlocked by
// the guard, also when showing throws. They are held as guarded pointers because a panel may be
// destroyed during the wait.
void ShowEditDlgLocked(const QString& DlgName, QWidget* Parent, const QList<QWidget*>& Panels, const QString& Title,
                       const QString& Msg, const QString& InitialText, QString& Value) {
    AddTrace(4113);
    QList<QPointer<QWidget>> Others;
    for (qsizetype I = 1; I < Panels.size(); ++I)
        Others.append(Panels[I]);
    for (const QPointer<QWidget>& Panel : Others)
        LockControls(Panel, false);
    struct TUnlock {
        QList<QPointer<QWidget>>& Panels;
        ~TUnlock() {
            for (const QPointer<QWidget>& Panel : Panels)
                LockControls(Panel, true);
        }
    } Guard{Others};
    ShowEditDlg(DlgName, Parent, Panels.isEmpty() ? nullptr : Panels.first(), Title, Msg, InitialText, Value);
}

// FindText, ReplaceText and Options fill the fields on the way in and receive the answer on the
// way out. On mrCancel they keep what the caller passed.
int ShowReplaceDlg(const QString& DlgName, QWidget* Parent, QWidget* LockPanel, const QString& Title, QString& FindText,
                   QString& ReplaceText, TDFindOptions& Options, bool Dim) {
    AddTrace(4114);
    const int Result = InternalShowMsg(DlgName, Parent, LockPanel, Title, QString(), QPoint(-1, -1), bttMsgReplace, Dim,
                                       dkReplace, FindText, ReplaceText, Options, false);
    if (Result != mrCancel) {
        FindText = GLastDialogText;
        ReplaceText = GLastReplaceText;
        // Bits outside the dialog's own options are masked off.
        Options = GLastFindOptions & CReplaceDialogOptions;
    }
    return Result;
}

// Returns as soon as the dialog is up. A name that is already open, or a null parent, makes the
// call do nothing, and the callback is then never run.
void ShowMsgAsync(const QString& DlgName, QWidget* Parent, QWidget* LockPanel, const QString& Title, const QString& Msg,
                  TDlgEvent OnClose, TBtnType BtnType, int Kind, const QString& EditText, const QString& ReplaceText,
                  TDFindOptions RepOptions) {
    if (IsRegistered(DlgName) || !Parent) return;
    TfMsgDialog* Dialog = BuildDialog(Parent, LockPanel, Title, Msg, QPoint(-1, -1), BtnType, true, Kind, EditText,
                                      ReplaceText, RepOptions);
    // The name is given back to the callback as its token, so one handler can serve several
    // dialogs and close the right one.
    Dialog->Token = DlgName;
    Dialog->FOnCloseDialog = std::move(OnClose);
    Register(DlgName, Dialog);
}

void CloseMsgDlg(const QString& DlgName) {
    if (!IsRegistered(DlgName)) return;
    QPointer<QObject> Object = Registry().value(Key(DlgName));
    // Removed before the overlay fades, so that a waiting loop ends and a second close of the same
    // name during the fade finds nothing.
    Registry().remove(Key(DlgName));
    auto* Dialog = qobject_cast<TfMsgDialog*>(Object.data());
    // For a form hosted by ShowDimModal, dropping the name is enough: its wait ends and that
    // function does the closing. Overlays of block messages and waits are not handled here but in
    // CloseBlockMsg.
    if (!Dialog) return;
    if (Dialog->Dimmer) {
        EndOverlay(Dialog->Dimmer);
    } else {
        Dialog->hide();
        Dialog->deleteLater();
    }
}

void UnregisterDialog(const QString& DlgName) {
    Registry().remove(Key(DlgName));
}

void SendDialogDone(const QString& DlgName) {
    if (auto* Dialog = qobject_cast<TfMsgDialog*>(OpenDialog(DlgName))) Dialog->DialogDone();
}

// Null both for an unknown name and for one whose object has been destroyed.
QObject* OpenDialog(const QString& DlgName) {
    return Registry().value(Key(DlgName)).data();
}

// Runs a caller's form inside a dimmed area until it finishes, then gives it back hidden. The form
// stays the caller's property; a std::exception while showing it is logged and answered with -1.
int ShowDimModal(const QString& DlgName, QWidget* Parent, QWidget* LockPanel, QDialog* Form) {
    AddTrace(4107);
    // A quiet run accepts the form here, where the message functions give their cancel answer.
    if (AutomationMode() && QuietMode()) return mrOk;
    if (!Parent) throw EZelvoError(QStringLiteral("Cannot have a Nil parent in ShowDimMsg-With D"));
    QPointer<TfDimmer> Overlay = new TfDimmer(Parent);
    Overlay->FMakeDlgCenter = true;
    QPointer<QDialog> Hosted = Form;
    Register(DlgName, Form);
    bool Done = false;
    int Result = 0;
    const QMetaObject::Connection Finished = QObject::connect(Form, &QDialog::finished, [&](int Value) {
        Done = true;
        // Only a rejected form is translated to mrCancel; other codes pass unchanged, so done(5)
        // returns 5.
        Result = Value == QDialog::Rejected ? mrCancel : Value;
    });
    ++GDimModalCount;
    QPointer<QFrame> Panel;
    try {
        Panel = DialogPanel(Overlay, Form);
        Panel->move((Parent->width() - Panel->width()) / 2,
                    int(std::lround((Parent->height() - Panel->height()) / 2.0)));
        Overlay->ShowDlg2(Parent, Panel, LockPanel);
        Form->setAttribute(Qt::WA_ShowWithoutActivating);
        Form->setResult(0);
        Panel->show();
        Form->show();
        Panel->raise();
        WaitWhile([&] { return IsRegistered(DlgName) && !Done && !Hosted.isNull() && !Terminating(); });
        // A wait that the program's close ended is a cancel, also when the form went with its tab.
        if (Terminating() || ProgramClosing()) Result = mrCancel;
    } catch (const std::exception& E) {
        LogSkipped("showing a dialog", E);
        Result = -1;
    }
    // Placed after the handler, so the count is also put right when showing failed.
    --GDimModalCount;
    // Must come before the form is closed below: closing a QDialog emits finished with Rejected
    // and would overwrite the answer already taken.
    QObject::disconnect(Finished);
    if (!ThreadClosing()) {
        if (Hosted && Hosted->isVisible()) Hosted->close();
        if (Overlay && Overlay->isVisible()) EndOverlay(Overlay);
    }
    // The form is not the overlay's to free.
    if (Hosted && Panel && Hosted->parent() == Panel) {
        Hosted->setParent(Parent, Qt::Widget);
        Hosted->hide();
    }
    // Covers an overlay that the step above passed over, because it was not visible or the program
    // is closing.
    if (Overlay && !Overlay->Closing()) Overlay->Close();
    UnregisterDialog(DlgName);
    return Result;
}

// An empty name asks whether any hosted form is running. With a name it asks whether that name is
// registered while at least one hosted form runs; the registry holds message dialogs and overlays
// too, so the two need not be the same.
bool IsDimModalActive(const QString& DlgName) {
    if (DlgName.isEmpty()) return GDimModalCount > 0;
    return IsRegistered(DlgName) && GDimModalCount >= 1;
}

// Puts Form on an overlay and returns at once; CloseBlockMsg takes it down. The form's object name
// is the key, so it has to be distinct and stay unchanged while shown. A form already up is left
// as it is.
void ShowBlockMsg(QWidget* Parent, QWidget* LockPanel, QWidget* Form) {
    AddTrace(4108);
    if (!Form) throw EZelvoError(QStringLiteral("Cannot have a Nil form in Show Block Msg"));
    if (IsRegistered(Form->objectName())) return;
    if (!Parent) throw EZelvoError(QStringLiteral("Cannot have a Nil parent in ShowDimMsg-With D"));
    try {
        auto* Overlay = new TfDimmer(Parent);
        Form->setParent(Overlay, Qt::Widget);
        Overlay->FAnimateStart = true;
        Overlay->FMakeDlgCenter = true;
        // The overlay is registered rather than the form, since RefreshBlockMsg and CloseBlockMsg
        // look up the overlay by the form's name.
        Register(Form->objectName(), Overlay);
        // Centred across and a third of the free height down: a form of 300 px in 900 px starts at
        // 200.
        Form->move((Parent->width() - Form->width()) / 2, int(std::lround((Parent->height() - Form->height()) / 3.0)));
        Overlay->ShowDlg2(Parent, Form, LockPanel);
        if (auto* Dialog = qobject_cast<QDialog*>(Form)) Dialog->setResult(0);
        Form->show();
        Form->raise();
    } catch (const std::exception& E) {
        ShowNoteMsg(nullptr, QStringLiteral("Dialog failed ") + QString::fromUtf8(E.what()), QPixmap(), 10000, true,
                    nkError);
    }
}

// Renews the overlay's background and puts the form back in position, for use after the area
// behind or its size has changed. Does nothing if the form has no overlay open.
void RefreshBlockMsg(QWidget* Parent, QWidget*, QWidget* Form) {
    AddTrace(4110);
    if (!Form) return;
    auto* Overlay = qobject_cast<TfDimmer*>(OpenDialog(Form->objectName()));
    if (!Overlay) return;
    if (Form->isVisible()) {
        // The form is hidden while CopyBackground runs; updates are switched off around that to
        // avoid flicker and must be switched on again.
        Form->setUpdatesEnabled(false);
        Form->hide();
        Overlay->CopyBackground();
        Form->show();
        Form->setUpdatesEnabled(true);
    }
    Overlay->DrawBackground(true);
    if (Parent)
        Form->move((Parent->width() - Form->width()) / 2, int(std::lround((Parent->height() - Form->height()) / 3.0)));
}

namespace {

// The key of a wait on a control: object name followed by tag, so "pMain" with tag 3 gives
// "pMain3". ShowWaitDim and CloseBlockMsg both build it, so neither part may change in between.
QString WaitName(const QWidget* Control) {
    return QStringLiteral("%1%2").arg(Control->objectName()).arg(ControlTag(Control));
}

} // namespace

// Ends either a block message, found by Form, or a wait, found by Control when Form is null. Form
// takes precedence when both are given, and an unknown name is ignored.
void CloseBlockMsg(QWidget* Control, QWidget*, QWidget* Form) {
    AddTrace(4111);
    QString Name;
    if (Form)
        Name = Form->objectName();
    else if (Control)
        Name = WaitName(Control);
    else
        return;
    if (!IsRegistered(Name)) return;
    auto* Overlay = qobject_cast<TfDimmer*>(OpenDialog(Name));
    if (Form) {
        Form->hide();
        // Detached, so that freeing the overlay leaves the form to its owner.
        Form->setParent(Overlay && Overlay->parentWidget() ? Overlay->parentWidget() : nullptr, Qt::Widget);
        Form->hide();
    }
    EndOverlay(Overlay);
    // The name is released last, so the same message or wait cannot be opened again while its
    // overlay is still fading.
    UnregisterDialog(Name);
}

// Dims Control with a waiting message and returns at once; CloseBlockMsg with the same control and
// a null form ends it. Waits do not nest: a second call for the same control is dropped along with
// its message.
void ShowWaitDim(QWidget* Control, QWidget* LockPanel, const QString& Msg) {
    AddTrace(4109);
    if (!Control) throw EZelvoError(QStringLiteral("Cannot have a Nil parent in ShowDimMsg-With D"));
    const QString Name = WaitName(Control);
    if (IsRegistered(Name)) return;
    try {
        auto* Overlay = new TfDimmer(Control);
        Overlay->FAnimateStart = true;
        Register(Name, Overlay);
        Overlay->ShowWait(Control, true, LockPanel, true, Msg);
    } catch (const std::exception& E) {
        ShowNoteMsg(nullptr, QStringLiteral("Dialog failed ") + QString::fromUtf8(E.what()), QPixmap(), 10000, true,
                    nkError);
    }
}
