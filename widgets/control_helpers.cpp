#include "widgets/control_helpers.h"

#include <QAbstractItemView>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QScreen>
#include <QStyleOptionViewItem>
#include <QTreeView>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <vector>

#ifdef ZELVO_HAVE_X11
#include <X11/Xlib.h>
#include <X11/keysym.h>
// Xlib's macros clash with Qt's names.
#undef Bool
#undef None
#undef KeyPress
#undef KeyRelease
#undef Status
#endif

namespace {

std::function<bool(int)>& KeyStateHook() {
    static std::function<bool(int)> Hook;
    return Hook;
}

#ifdef ZELVO_HAVE_X11
unsigned long KeySymOf(int Key) {
    if (Key >= Qt::Key_A && Key <= Qt::Key_Z) return XK_a + (Key - Qt::Key_A);
    if (Key >= Qt::Key_0 && Key <= Qt::Key_9) return XK_0 + (Key - Qt::Key_0);
    if (Key >= Qt::Key_F1 && Key <= Qt::Key_F12) return XK_F1 + (Key - Qt::Key_F1);
    switch (Key) {
    case Qt::Key_Home:
        return XK_Home;
    case Qt::Key_End:
        return XK_End;
    case Qt::Key_Escape:
        return XK_Escape;
    case Qt::Key_Tab:
        return XK_Tab;
    case Qt::Key_Return:
        return XK_Return;
    case Qt::Key_Space:
        return XK_space;
    case Qt::Key_Insert:
        return XK_Insert;
    case Qt::Key_Delete:
        return XK_Delete;
    case Qt::Key_PageUp:
        return XK_Prior;
    case Qt::Key_PageDown:
        return XK_Next;
    case Qt::Key_Left:
        return XK_Left;
    case Qt::Key_Right:
        return XK_Right;
    case Qt::Key_Up:
        return XK_Up;
    case Qt::Key_Down:
        return XK_Down;
    default:
        return 0;
    }
}

bool X11KeyDown(int Key) {
    auto* X11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* D = X11 ? X11->display() : nullptr;
    const unsigned long Sym = KeySymOf(Key);
    if (!D || !Sym) return false;
    const KeyCode Code = XKeysymToKeycode(D, Sym);
    if (!Code) return false;
    char Keys[32];
    XQueryKeymap(D, Keys);
    return (Keys[Code / 8] >> (Code % 8)) & 1;
}
#endif

Qt::KeyboardModifier ModifierOf(int Key) {
    switch (Key) {
    case Qt::Key_Shift:
        return Qt::ShiftModifier;
    case Qt::Key_Control:
        return Qt::ControlModifier;
    case Qt::Key_Alt:
        return Qt::AltModifier;
    case Qt::Key_Meta:
        return Qt::MetaModifier;
    default:
        return Qt::NoModifier;
    }
}

// Calls a stored handler when the control's signal fires.
class TEventRelay : public QObject {
    Q_OBJECT
public:
    TEventRelay(QObject* Parent, QByteArray Signal, std::function<void()> Handler)
        : QObject(Parent), Signal(std::move(Signal)), Handler(std::move(Handler)) {}
    QByteArray Signal;
    std::function<void()> Handler;
public slots:
    void Fire() {
        if (Handler) Handler();
    }
};

std::vector<TEventRelay*> RelaysOf(const QObject* Control) {
    std::vector<TEventRelay*> Result;
    for (QObject* C : Control->children())
        if (auto* R = qobject_cast<TEventRelay*>(C)) Result.push_back(R);
    return Result;
}

bool IsCopiedType(const QMetaProperty& P) {
    if (P.isEnumType()) return true;
    switch (P.metaType().id()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Char:
    case QMetaType::QChar:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::QPoint:
    case QMetaType::QSize:
    case QMetaType::QRect:
    case QMetaType::QObjectStar:
        return true;
    default:
        return false;
    }
}

} // namespace

bool IsKeyDown(int Key) {
    if (KeyStateHook()) return KeyStateHook()(Key);
    if (const Qt::KeyboardModifier M = ModifierOf(Key); M != Qt::NoModifier)
        return QGuiApplication::queryKeyboardModifiers().testFlag(M);
#ifdef ZELVO_HAVE_X11
    return X11KeyDown(Key);
#else
    return false;
#endif
}

void SetKeyStateHook(std::function<bool(int Key)> Hook) {
    KeyStateHook() = std::move(Hook);
}

bool CanFocusOnVisibleForm(const QWidget* Control) {
    if (!Control) return false;
    const QWidget* Form = Control->window();
    return Form && Form->isVisible() && Control->isEnabled() && Control->isVisible() &&
           Control->focusPolicy() != Qt::NoFocus;
}

void SetControlEvent(QWidget* Control, const char* Signal, std::function<void()> Handler) {
    if (!Control || !Signal) return;
    const QByteArray Name = QMetaObject::normalizedSignature(Signal);
    for (TEventRelay* R : RelaysOf(Control))
        if (R->Signal == Name) delete R;
    const int Index = Control->metaObject()->indexOfSignal(Name.constData());
    if (Index < 0) return;
    auto* Relay = new TEventRelay(Control, Name, std::move(Handler));
    QObject::connect(Control, Control->metaObject()->method(Index), Relay,
                     Relay->metaObject()->method(Relay->metaObject()->indexOfSlot("Fire()")));
}

void CopyControlProperties(const QObject* Source, QObject* Target) {
    if (!Source || !Target) return;
    const QMetaObject* SM = Source->metaObject();
    const QMetaObject* TM = Target->metaObject();
    for (int I = 0; I < SM->propertyCount(); ++I) {
        const QMetaProperty SP = SM->property(I);
        if (qstrcmp(SP.name(), "objectName") == 0 || !IsCopiedType(SP)) continue;
        const int TI = TM->indexOfProperty(SP.name());
        if (TI < 0) continue;
        const QMetaProperty TP = TM->property(TI);
        if (!TP.isWritable() || TP.metaType() != SP.metaType()) continue;
        TP.write(Target, SP.read(Source));
    }
    if (auto* TW = qobject_cast<QWidget*>(Target))
        for (TEventRelay* R : RelaysOf(Source))
            SetControlEvent(TW, R->Signal.constData(), R->Handler);
}

QRect PopupRectInWorkArea(const QRect& Cell, const QSize& PopupSize, const QRect& WorkArea) {
    QRect R = Cell;
    const int Bottom = WorkArea.top() + WorkArea.height();
    const int Right = WorkArea.left() + WorkArea.width();
    if (R.top() + PopupSize.height() > Bottom) R.moveTop(Bottom - PopupSize.height() - 10);
    if (R.top() < WorkArea.top() + 5) R.moveTop(WorkArea.top() + 5);
    if (R.left() + PopupSize.width() > Right) R.moveLeft(Right - PopupSize.width() - 5);
    if (R.left() < WorkArea.left() + 5) R.moveLeft(WorkArea.left() + 5);
    return QRect(R.topLeft(), PopupSize);
}

QRect PopupRectForNode(const QAbstractItemView* Grid, const QModelIndex& Index, const QSize& PopupSize) {
    if (!Grid || !Index.isValid()) return QRect();
    const QRect Cell = Grid->visualRect(Index);
    const QRect Screen(Grid->viewport()->mapToGlobal(Cell.topLeft()), Cell.size());
    const QScreen* S = QGuiApplication::screenAt(Grid->viewport()->mapToGlobal(QPoint(0, 0)));
    if (!S) S = Grid->screen();
    return PopupRectInWorkArea(Screen, PopupSize, S ? S->availableGeometry() : QRect(Screen.topLeft(), PopupSize));
}

bool IsNodeTextClipped(const QAbstractItemView* Grid, const QModelIndex& Index, const QString& Text) {
    if (!Grid) return true;
    return Grid->fontMetrics().horizontalAdvance(Text) > Grid->visualRect(Index).width() - 11;
}

QWidget* ControlAtPoint(const QPoint& ScreenPoint, QWidget* Parent) {
    if (!Parent) return nullptr;
    const QObjectList& Children = Parent->children();
    for (qsizetype I = Children.size() - 1; I >= 0; --I) {
        auto* Child = qobject_cast<QWidget*>(Children[I]);
        if (!Child || Child->isWindow()) continue;
        if (QWidget* Inner = ControlAtPoint(ScreenPoint, Child)) return Inner;
        const QRect Area(Child->mapToGlobal(QPoint(0, 0)), Child->size());
        if (Area.contains(ScreenPoint) && Child->isEnabled() && Child->isVisible() &&
            !Child->testAttribute(Qt::WA_TransparentForMouseEvents))
            return Child;
    }
    return nullptr;
}

int CellsWidth(const QAbstractItemView* View, int Column, int MaxRows) {
    const QAbstractItemModel* Model = View ? View->model() : nullptr;
    QAbstractItemDelegate* Delegate = View ? View->itemDelegate() : nullptr;
    if (!Model || !Delegate) return 0;
    const auto* Tree = qobject_cast<const QTreeView*>(View);
    QStyleOptionViewItem Opt;
    Opt.initFrom(View);
    Opt.widget = View;
    Opt.font = View->font();
    Opt.decorationSize = View->iconSize().isValid() ? View->iconSize() : QSize(16, 16);
    Opt.features = QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration;
    int Widest = 0, Left = MaxRows;
    std::function<void(const QModelIndex&, int)> Walk = [&](const QModelIndex& Parent, int Level) {
        for (int R = 0; R < Model->rowCount(Parent) && Left > 0; ++R, --Left) {
            const QModelIndex I = Model->index(R, Column, Parent);
            const int Indent = Tree && Column == 0 ? Level * Tree->indentation() : 0;
            Widest = std::max(Widest, Delegate->sizeHint(Opt, I).width() + Indent);
            if (Tree && Model->hasChildren(Model->index(R, 0, Parent))) Walk(Model->index(R, 0, Parent), Level + 1);
        }
    };
    Walk(QModelIndex(), Tree && Tree->rootIsDecorated() ? 1 : 0);
    return Widest;
}

#include "control_helpers.moc"

QString AskSaveFileName(QWidget* Parent, const QString& Proposed, const QString& Filter, const QString& Ext,
                        const QString& Title) {
    QFileDialog D(Parent);
    if (!Title.isEmpty()) D.setWindowTitle(Title);
    D.setAcceptMode(QFileDialog::AcceptSave);
    // "Name|*.ext" as the dialog writes it: "Name (*.ext)".
    const QStringList Parts = Filter.split(u'|');
    D.setNameFilter(Parts.size() == 2 ? QStringLiteral("%1 (%2)").arg(Parts[0], Parts[1]) : Filter);
    D.setDefaultSuffix(Ext.mid(Ext.startsWith(u'.') ? 1 : 0));
    D.selectFile(Proposed);
    if (D.exec() != QDialog::Accepted || D.selectedFiles().isEmpty()) return {};
    const QString Name = D.selectedFiles().first();
    return Name.endsWith(Ext, Qt::CaseInsensitive) ? Name : Name + Ext;
}
