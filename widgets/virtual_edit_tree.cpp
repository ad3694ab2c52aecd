/*
 * Gives each tree column its own kind of cell editor and its own drawing. A column holds the name
 * of an editor factory kept in a shared registry; the tree decides whether an edit may start and
 * passes cell clicks to the column's handler. The delegate then creates the editor, fills it from
 * the model, writes the result back, and paints cells that show a picture instead of text.
 * Factories have to be registered before a column names them. Tree and delegate both read the
 * settings through ColumnAt, so they agree on the defaults.
 */
#include "widgets/virtual_edit_tree.h"

#include "widgets/img_mgr.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMap>
#include <QMouseEvent>
#include <QPainter>
#include <atomic>

namespace {

// The map is built on the first call, so the built-in kinds are present before any outside
// registration or lookup, whatever the start-up order.
QMap<QString, TEditLinkFactory>& Registry() {
    static QMap<QString, TEditLinkFactory> Map = [] {
        QMap<QString, TEditLinkFactory> M;
        M.insert(QStringLiteral("Edit"), [](QWidget* P, const QVariantMap&) { return new QLineEdit(P); });
        M.insert(QStringLiteral("Combo"), [](QWidget* P, const QVariantMap&) { return new QComboBox(P); });
        M.insert(QStringLiteral("Check"), [](QWidget* P, const QVariantMap& S) {
            auto* Box = new QCheckBox(P);
            if (S.value(QStringLiteral("ShowCaption")).toBool())
                Box->setText(S.value(QStringLiteral("Caption")).toString());
            // An opaque background hides the cell painted beneath the editor.
            Box->setAutoFillBackground(true);
            return Box;
        });
        M.insert(QStringLiteral("ExpandButton"), [](QWidget* P, const QVariantMap&) {
            auto* Edit = new QLineEdit(P);
            Edit->addAction(QIcon(TfImgMgr::Instance().plSmall.Image(2)), QLineEdit::TrailingPosition);
            return Edit;
        });
        return M;
    }();
    return Map;
}

std::atomic<int> GLiveEditors{0};

// Counts the editors alive.
class TEditorCounter : public QObject {
public:
    // As a child of the editor the counter is destroyed with it, so the count falls however the
    // editor ends.
    explicit TEditorCounter(QObject* Editor) : QObject(Editor) { ++GLiveEditors; }
    ~TEditorCounter() override { --GLiveEditors; }
};

// Lets the kind comparisons ignore case; lookups in the registry still need the exact name.
QString KindOf(const QString& Name) {
    return Name.toLower();
}

// The item's place in a cell by the column's alignment (the shared position rule).
QPoint PlaceIn(const QRect& Cell, const QSize& Item, Qt::Alignment Align) {
    // An item of 16 by 16 in a cell of 100 by 20 at (0, 0) lands at x = 42 when centred, x = 84
    // when right-aligned, and y = 2. One too big to centre stays at the left or top edge, and rows
    // of 16 pixels or less use the top.
    int X = Cell.left();
    if (Align & Qt::AlignHCenter) {
        if ((Cell.width() - Item.width()) / 2 > 0) X = Cell.left() + (Cell.width() - Item.width()) / 2;
    } else if (Align & Qt::AlignRight) {
        if (Cell.width() > 1 && Cell.right() + 1 - Item.width() > 0) X = Cell.right() + 1 - Item.width();
    }
    int Y = Cell.top();
    if (Cell.height() > 16 && (Cell.height() - Item.height()) / 2 > 0)
        Y = Cell.top() + (Cell.height() - Item.height()) / 2;
    return QPoint(X, Y);
}

} // namespace

// Registering a name again replaces its factory, the built-in ones included.
void RegisterEditLink(const QString& Name, TEditLinkFactory Factory) {
    Registry().insert(Name, std::move(Factory));
}

bool IsEditLinkRegistered(const QString& Name) {
    return Registry().contains(Name);
}

// An unknown name is stored as empty, which later yields the plain line edit.
void TVirtualEditableColumn::SetEditLinkName(const QString& Value) {
    FEditLinkName = IsEditLinkRegistered(Value) ? Value : QString();
}

// The target keeps its alignment, editor settings and handlers.
void TVirtualEditableColumn::Assign(const TVirtualEditableColumn& Source) {
    Editable = Source.Editable;
    FEditLinkName = Source.FEditLinkName;
}

TVirtualEditTree::TVirtualEditTree(QWidget* Parent) : QTreeView(Parent) {
    // The view does not take ownership of a delegate; the tree frees it as its parent.
    setItemDelegate(new TEditTreeDelegate(this));
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setUniformRowHeights(true);
    setRootIsDecorated(false);
    setAllColumnsShowFocus(false);
}

// Grows the list on demand, so Index must not be negative. Do not keep the reference across a call
// that grows the list, since resizing may move the entries.
TVirtualEditableColumn& TVirtualEditTree::Column(int Index) {
    if (Index >= int(FColumns.size())) FColumns.resize(size_t(Index) + 1);
    return FColumns[size_t(Index)];
}

// The result is never null: a column without an entry reads the header's default, and reading adds
// no entry.
const TVirtualEditableColumn* TVirtualEditTree::ColumnAt(int Index) const {
    if (Index < 0 || Index >= int(FColumns.size())) return &Header.Default;
    return &FColumns[size_t(Index)];
}

// Shrinking drops the settings of the columns cut off; a negative count empties the list.
void TVirtualEditTree::SetColumnCount(int Count) {
    FColumns.resize(size_t(std::max(0, Count)));
}

// Both the model's flag and the column's setting must allow the edit.
bool TVirtualEditTree::CanEdit(const QModelIndex& Index) const {
    if (!Index.isValid() || !(Index.flags() & Qt::ItemIsEditable)) return false;
    return ColumnAt(Index.column())->Editable;
}

QString TVirtualEditTree::EditorKind(const QModelIndex& Index) const {
    return KindOf(ColumnAt(Index.column())->EditLinkName());
}

// Case is ignored, so "TRUE" gives the same picture as "1". An empty result means no picture,
// while unrecognised text falls through to the last one.
QString TVirtualEditTree::CheckPictureName(const QString& Text) {
    const QString T = Text.toLower();
    if (T == QLatin1String("1") || T == QLatin1String("true")) return QStringLiteral("HTMBCHK05");
    if (T == QLatin1String("2") || T == QLatin1String("disable")) return QStringLiteral("HTMBCHK07");
    if (T == QLatin1String("3") || T == QLatin1String("disablechecked")) return QStringLiteral("HTMBCHK08");
    if (T == QLatin1String("-1") || T == QLatin1String("none")) return QString();
    return QStringLiteral("HTMBCHK06");
}

// Narrows the broad triggers set in the constructor. Keys without a single printable character,
// such as arrows or Enter, and combinations with Ctrl or Alt must not open an editor.
bool TVirtualEditTree::edit(const QModelIndex& Index, EditTrigger Trigger, QEvent* Event) {
    if (!CanEdit(Index)) return false;
    if (Trigger == QAbstractItemView::AnyKeyPressed && Event && Event->type() == QEvent::KeyPress) {
        // Typing starts an edit with any printable character but a space.
        const QString Text = static_cast<QKeyEvent*>(Event)->text();
        if (Text.size() != 1 || !Text.at(0).isPrint() || Text.at(0).isSpace()) return false;
        if (static_cast<QKeyEvent*>(Event)->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    }
    return QTreeView::edit(Index, Trigger, Event);
}

void TVirtualEditTree::mousePressEvent(QMouseEvent* Event) {
    // The index is persistent, so it turns invalid if its row is removed before the button is
    // released.
    FActualClick = QPersistentModelIndex();
    if (Event->button() == Qt::LeftButton) {
        const QModelIndex Hit = indexAt(Event->position().toPoint());
        if (Hit.isValid() && visualRect(Hit).contains(Event->position().toPoint())) FActualClick = Hit;
    }
    QTreeView::mousePressEvent(Event);
}

void TVirtualEditTree::mouseReleaseEvent(QMouseEvent* Event) {
    const QModelIndex Clicked = FActualClick;
    FActualClick = QPersistentModelIndex();
    if (Clicked.isValid() && Event->button() == Qt::LeftButton) {
        const TVirtualEditableColumn* Col = ColumnAt(Clicked.column());
        // The flag stops a second click from entering a handler while one is still running, for
        // instance when it shows a dialog with its own event loop.
        if (Col->OnClick && !FDoingClick) {
            FDoingClick = true;
            Col->OnClick(this, Clicked.siblingAtColumn(0), Clicked.column());
            FDoingClick = false;
            update(Clicked);
        }
    }
    // The base class emits its own clicked signal here, after the column's handler has run.
    QTreeView::mouseReleaseEvent(Event);
}

TEditTreeDelegate::TEditTreeDelegate(TVirtualEditTree* Tree) : QStyledItemDelegate(Tree), FTree(Tree) {}

int TEditTreeDelegate::LiveEditors() {
    return GLiveEditors;
}

QWidget* TEditTreeDelegate::createEditor(QWidget* Parent, const QStyleOptionViewItem&, const QModelIndex& Index) const {
    const TVirtualEditableColumn* Col = FTree->ColumnAt(Index.column());
    const QString Name = Col->EditLinkName();
    // The lookup relies on SetEditLinkName having checked the name and on entries not being
    // removed, because calling an empty factory would throw.
    QWidget* Editor = Name.isEmpty() ? new QLineEdit(Parent) : Registry().value(Name)(Parent, Col->EditLink);
    Editor->setObjectName(Name.isEmpty() ? QStringLiteral("PlainEditor") : Name + QStringLiteral("Editor"));
    new TEditorCounter(Editor);
    return Editor;
}

// An editor that is not a combo box, check box or line edit is neither filled here nor written
// back by setModelData, so a newly registered kind has to build on one of them.
void TEditTreeDelegate::setEditorData(QWidget* Editor, const QModelIndex& Index) const {
    const QString Text = Index.data(Qt::EditRole).toString();
    if (auto* Combo = qobject_cast<QComboBox*>(Editor)) {
        // The view can call this again when the data changes; without clearing, the items would
        // pile up.
        Combo->clear();
        Combo->addItems(Index.data(TVirtualEditTree::ComboItemsRole).toStringList());
        Combo->setCurrentText(Text);
    } else if (auto* Box = qobject_cast<QCheckBox*>(Editor)) {
        const QVariantMap& S = FTree->ColumnAt(Index.column())->EditLink;
        const QString True = S.value(QStringLiteral("ValueTrue"), QStringLiteral("1")).toString();
        // Any text other than the true value leaves the box unchecked.
        Box->setChecked(Text.compare(True, Qt::CaseInsensitive) == 0);
    } else if (auto* Edit = qobject_cast<QLineEdit*>(Editor)) {
        // Editing started by typing: the typed character arrives next and replaces the text.
        Edit->setText(Text);
        Edit->selectAll();
    }
}

void TEditTreeDelegate::setModelData(QWidget* Editor, QAbstractItemModel* Model, const QModelIndex& Index) const {
    if (auto* Combo = qobject_cast<QComboBox*>(Editor)) {
        Model->setData(Index, Combo->currentText());
    } else if (auto* Box = qobject_cast<QCheckBox*>(Editor)) {
        const QVariantMap& S = FTree->ColumnAt(Index.column())->EditLink;
        // Writes the configured spelling: with ValueTrue "Yes", a cell holding "YES" shows as
        // checked and becomes "Yes" once committed.
        Model->setData(Index, Box->isChecked() ? S.value(QStringLiteral("ValueTrue"), QStringLiteral("1"))
                                               : S.value(QStringLiteral("ValueFalse"), QStringLiteral("0")));
    } else if (auto* Edit = qobject_cast<QLineEdit*>(Editor)) {
        Model->setData(Index, Edit->text());
    }
}

void TEditTreeDelegate::paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const {
    // Cells without non-text, and all cells while UseNonText is off, take the standard drawing.
    const QString NonText = FTree->UseNonText ? Index.data(TVirtualEditTree::NonTextRole).toString() : QString();
    if (NonText.isEmpty()) {
        QStyledItemDelegate::paint(Painter, Option, Index);
        return;
    }
    const TVirtualEditableColumn* Col = FTree->ColumnAt(Index.column());
    const QString Kind = FTree->EditorKind(Index);
    QStyleOptionViewItem Opt = Option;
    initStyleOption(&Opt, Index);
    if (Kind == QLatin1String("edit") || Kind == QLatin1String("combo")) {
        QStyledItemDelegate::paint(Painter, Option, Index);
        return;
    }
    // Background and selection without the text.
    Opt.text.clear();
    Opt.icon = QIcon();
    Option.widget->style()->drawControl(QStyle::CE_ItemViewItem, &Opt, Painter, Option.widget);
    const QRect Cell = Option.rect;
    if (Kind == QLatin1String("check")) {
        const QString Name = TVirtualEditTree::CheckPictureName(NonText);
        const QPixmap Pic = Name.isEmpty() ? QPixmap() : TfImgMgr::Instance().Picture(Name);
        const QRect Inner = Cell.adjusted(FTree->indentation() > 0 ? 2 : 0, 0, 0, 0);
        const QPoint At = PlaceIn(Inner, QSize(16, 16), Col->Alignment);
        if (!Pic.isNull()) Painter->drawPixmap(At, Pic);
        if (!(Col->Alignment & Qt::AlignHCenter)) {
            Painter->setPen(Option.palette.color(QPalette::Text));
            // The caption starts 4 pixels past the 16 pixel picture. With Cell.left() = 10,
            // indentation on and left alignment, the picture is at x = 12 and the caption at 12 +
            // 16 + 4 = 32. Centred columns show no caption.
            Painter->drawText(Cell.adjusted(At.x() - Cell.left() + 16 + 4, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                              Index.data(Qt::DisplayRole).toString());
        }
    } else if (Kind.contains(QLatin1String("button")) && Col->OnGetImage) {
        QPixmap Graphic;
        // The handler has to set Active and supply an image; otherwise just the background
        // remains.
        bool Active = false;
        Col->OnGetImage(Index, Index.column(), Graphic, Active);
        if (Active && !Graphic.isNull()) Painter->drawPixmap(PlaceIn(Cell, Graphic.size(), Col->Alignment), Graphic);
    }
}
