/*
 * Fills two drop-down panels, a tree of servers with their databases and a flat list of database
 * names, and hands the picked row back to the panel's combo box. Panels are found or built by
 * object name inside a container, and an info object then drives the tree in each. On drop-down
 * the rows are refreshed from the list, the panel is widened and the row matching the box's text
 * is selected; a click or Enter writes the text, closes the panel and runs the callback. Server
 * rows hold bare pointers into the server list, so rows and entries must change together.
 */
#include "widgets/server_list_info.h"

#include "core/base/errors.h"
#include "core/base/text_rules.h"
#include "core/project/message_bus.h"
#include "core/project/message_ids.h"
#include "core/settings/project_groups.h"
#include "widgets/control_helpers.h"
#include "widgets/drop_down.h"
#include "widgets/drop_panels_cntr.h"
#include "widgets/img_mgr.h"

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Stands in for rank 0, which means no favourite, so that such rows sort after those with a
// smaller rank.
constexpr int NoFavourite = 999999999;

bool IsServerRow(const QModelIndex& Index) {
    return Index.isValid() && !Index.parent().isValid();
}

// The entry pointer is stored in the main cell only, so an index in a picture column must be led
// back here before the entry is read.
QModelIndex MainCell(const QModelIndex& Index) {
    return Index.sibling(Index.row(), TServerListInfo::colMain);
}

// The Favourite and Delete pictures show on the hot or a selected row only.
class TServerCellDelegate : public QStyledItemDelegate {
public:
    TServerCellDelegate(TServerListInfo* Info, QObject* Parent) : QStyledItemDelegate(Parent), FInfo(Info) {}
    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
        QStyledItemDelegate::paint(Painter, Option, Index);
        if (Index.column() == TServerListInfo::colMain || !FInfo->ImageList()) return;
        if (!(Option.state & (QStyle::State_MouseOver | QStyle::State_Selected))) return;
        // Picture 4 is for the delete column and so shows on database rows too; 3 marks a server
        // whose Favourite is not 0, and 2 one that can still become a favourite.
        int Image = 4;
        if (Index.column() == TServerListInfo::colFavourite) {
            if (!IsServerRow(Index)) return;
            // Read at paint time, so toggling a favourite needs no change in the model.
            const TServerListItem* Entry = FInfo->EntryOf(Index);
            Image = Entry && Entry->Favourite != 0 ? 3 : 2;
        }
        const QPixmap P = FInfo->ImageList()->Image(Image);
        if (P.isNull()) return;
        const QRect R = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, P.size(), Option.rect);
        Painter->drawPixmap(R, P);
    }

private:
    TServerListInfo* FInfo;
};

// Null for an owner of another class; the info object then works on its tree without a panel.
TfDPCntr* AsContainer(QObject* Owner) {
    return qobject_cast<TfDPCntr*>(Owner);
}

// CreateSLI and CreateDBLI find the tree by this object name, so the names must match on both
// sides.
QTreeView* NewTree(QWidget* Parent, const QString& Name) {
    auto* T = new QTreeView(Parent);
    T->setObjectName(Name);
    T->setHeaderHidden(true);
    T->setEditTriggers(QAbstractItemView::NoEditTriggers);
    T->setSelectionMode(QAbstractItemView::SingleSelection);
    T->setMouseTracking(true);
    T->setDragEnabled(false);
    T->setAcceptDrops(false);
    return T;
}

// A drop as wide as its widest row (Need, the tree's own width for it), never narrower than its box and never
// wider than the box's screen; an open drop is placed again for its new width.
void FitDropWidth(TDropPanel* Panel, QTreeView* Tree, int Need) {
    TDropCombo* Box = DropComboOf(Panel);
    if (!Box || !Tree) return;
    const QMargins M = Panel->layout() ? Panel->layout()->contentsMargins() : QMargins();
    // Need covers the cells alone. With cells of 300, a frame of 1, a scroll bar of 15 and margins
    // of 4 and 4 it becomes 300 + 2 + 15 + 8 = 325, so a box of 250 gets a drop of 325.
    Need += 2 * Tree->frameWidth() + Tree->verticalScrollBar()->sizeHint().width() + M.left() + M.right();
    int Width = std::max(Box->width(), Need);
    if (const QScreen* Screen = Box->screen()) Width = std::min(Width, Screen->availableGeometry().width());
    if (Width == Panel->width()) return;
    Panel->resize(Width, Panel->height());
    if (Panel->FDropDownPanel) Panel->FDropDownPanel->FitToPanel();
}

} // namespace

// --- panels of the container

TDropPanel* ServerDropDownPanel(TfDPCntr& Cntr) {
    // Looked up by name first, so repeated calls share one panel and one tree; a new panel belongs
    // to the container.
    if (auto* P = Cntr.findChild<TDropPanel*>(QStringLiteral("ServerDropDownPanel"), Qt::FindDirectChildrenOnly))
        return P;
    auto* P = new TDropPanel(&Cntr);
    P->setObjectName(QStringLiteral("ServerDropDownPanel"));
    P->resize(250, 200);
    auto* L = new QVBoxLayout(P);
    L->setContentsMargins(0, 0, 0, 0);
    L->addWidget(NewTree(P, QStringLiteral("VT")));
    P->hide();
    return P;
}

TDropPanel* DBDropDownPanel(TfDPCntr& Cntr) {
    if (auto* P = Cntr.findChild<TDropPanel*>(QStringLiteral("DBDropDownPanel"), Qt::FindDirectChildrenOnly)) return P;
    auto* P = new TDropPanel(&Cntr);
    P->setObjectName(QStringLiteral("DBDropDownPanel"));
    P->resize(251, 200);
    auto* L = new QVBoxLayout(P);
    L->setContentsMargins(4, 4, 4, 4);
    auto* Info = new QLabel(P);
    Info->setObjectName(QStringLiteral("lInfo"));
    Info->setAlignment(Qt::AlignCenter);
    Info->setWordWrap(true);
    auto* Bar = new QProgressBar(P);
    Bar->setObjectName(QStringLiteral("PB"));
    Bar->setTextVisible(false);
    Bar->hide();
    L->addWidget(Info);
    L->addWidget(Bar);
    L->addWidget(NewTree(P, QStringLiteral("VTd")), 1);
    P->hide();
    return P;
}

// The info object is a child of the container. Each call also gives the shared tree a new model,
// since the constructor sets one.
TServerListInfo* CreateSLI(TfDPCntr& Cntr) {
    return new TServerListInfo(&Cntr, ServerDropDownPanel(Cntr)->findChild<QTreeView*>(QStringLiteral("VT")));
}

TDBListInfo* CreateDBLI(TfDPCntr& Cntr) {
    return new TDBListInfo(&Cntr, DBDropDownPanel(Cntr)->findChild<QTreeView*>(QStringLiteral("VTd")));
}

// Null when there is no panel, or when its popup control is gone or of another class; callers then
// skip the work on the box.
TDropCombo* DropComboOf(const TDropPanel* Panel) {
    return Panel ? qobject_cast<TDropCombo*>(Panel->FPopupControl.data()) : nullptr;
}

// --- server list

TServerListInfo::TServerListInfo(QObject* AOwner, QTreeView* aVT) : QObject(AOwner), FVT(aVT) {
    if (TfDPCntr* C = AsContainer(AOwner)) {
        Container = C;
        FDropPanel = ServerDropDownPanel(*C);
    }
    // Without a tree there is no model either, so FModel may be used only once FVT is known to be
    // set.
    if (!FVT) return;
    FModel = new QStandardItemModel(this);
    FVT->setModel(FModel);
    // A view does not own its delegate, so the tree is given as its parent to delete it.
    FVT->setItemDelegate(new TServerCellDelegate(this, FVT));
    FVT->setDragEnabled(false);
    FVT->setAcceptDrops(false);
    FVT->installEventFilter(this);
    // Key events reach the tree and tooltip events its viewport, so both are watched.
    FVT->viewport()->installEventFilter(this);
    // One click picks, as in any drop-down list; the picture columns act on their row instead.
    connect(FVT, &QAbstractItemView::clicked, this, [this](const QModelIndex& Index) {
        if (Index.column() == colMain)
            Pick();
        else
            ColumnClick(Index);
    });
    connect(FVT, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex&) { Pick(); });
}

// The list is kept by pointer and read again while painting, so it must live as long as the tree
// shows. Set it before Load, where the main cells get their icons.
void TServerListInfo::SetImageList(const TImageList* Value) {
    FImageList = Value;
    if (FVT && Value) FVT->setIconSize(Value->Size());
}

// Accepts any column. Null for an invalid index or a row without an entry; the pointer is the
// list's own entry and is good only while that entry exists.
TServerListItem* TServerListInfo::EntryOf(const QModelIndex& Index) const {
    if (!Index.isValid()) return nullptr;
    return static_cast<TServerListItem*>(MainCell(Index).data(EntryRole).value<void*>());
}

void TServerListInfo::Load(TServerClass LoadServerClass) {
    if (!FVT) throw EZelvoError(QStringLiteral("VT must be assigned to ServerListInfo"));
    // The columns survive removeRows, so they are made once, but they must exist before the header
    // sections below can be sized.
    if (FModel->columnCount() == 0) {
        FModel->setColumnCount(3);
        FModel->setHorizontalHeaderLabels(
            {QStringLiteral("Main"), QStringLiteral("Favourite"), QStringLiteral("Delete")});
    }
    // Old rows go even when there is no list, so none keeps a pointer into a former one.
    FModel->removeRows(0, FModel->rowCount());
    // Otherwise the delete column, being the last, would take the free width.
    FVT->header()->setStretchLastSection(false);
    FVT->header()->resizeSection(colMain, 311);
    FVT->header()->resizeSection(colFavourite, 30);
    FVT->header()->resizeSection(colDelete, 30);
    if (!ServerList) return;
    auto Row = [this](TServerListItem* Entry, const QString& Text, bool Server) {
        QList<QStandardItem*> Cells;
        auto* Main = new QStandardItem(Text);
        Main->setData(QVariant::fromValue(static_cast<void*>(Entry)), EntryRole);
        if (FImageList) Main->setIcon(FImageList->Image(Server ? 0 : 1));
        Cells << Main << new QStandardItem << new QStandardItem;
        for (QStandardItem* C : Cells)
            C->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        return Cells;
    };
    QStandardItem* Server = nullptr;
    QString LastName;
    bool First = true;
    // Only neighbouring entries of a server are grouped; entries of another class are skipped
    // without ending a run. (S1, A), (S1, B), (S2, no database) give S1 with children A and B, and
    // S2 with none. The S1 row carries the same entry as its child A.
    for (int I = 0; I < ServerList->Count(); ++I) {
        TServerListItem* Entry = ServerList->GetItem(I);
        if (Entry->ReadServerClass() != LoadServerClass) continue;
        // First covers an empty server name at the start: it would equal the empty LastName while
        // Server is still null.
        if (First || !SameText(Entry->ReadServerName(), LastName)) {
            const QList<QStandardItem*> Cells = Row(Entry, Entry->ReadServerName(), true);
            FModel->appendRow(Cells);
            Server = Cells.first();
            if (!Entry->DatabaseName.isEmpty()) Server->appendRow(Row(Entry, Entry->DatabaseName, false));
        } else {
            Server->appendRow(Row(Entry, Entry->DatabaseName, false));
        }
        LastName = Entry->ReadServerName();
        First = false;
    }
    if (FModel->rowCount() > 0) Sort();
    FitColumns();
}

void TServerListInfo::FitColumns() {
    // The names take what the two picture columns leave; the drop widens to the longest name.
    const int Pictures = FVT->header()->sectionSize(colFavourite) + FVT->header()->sectionSize(colDelete);
    const int Names = CellsWidth(FVT, colMain, 1000);
    // With short names and pictures of 30 each the request is 311 + 60 = 371, before the frame,
    // scroll bar and margins are added.
    FitDropWidth(FDropPanel, FVT, std::max(311, Names) + Pictures);
    if (!FDropPanel) return;
    const int Inner = FDropPanel->width() - 2 * FVT->frameWidth() - FVT->verticalScrollBar()->sizeHint().width();
    // The panel may be wider than asked because its box is. A panel of 500 with a frame of 1 and a
    // scroll bar of 15 leaves 483, so the main column gets 423 and the pictures sit at the right
    // edge. Names longer than that keep their full width.
    FVT->header()->resizeSection(colMain, std::max(Names, Inner - Pictures));
}

void TServerListInfo::Sort() {
    // Favourites by rank, then the rest; equal ranks by server name under the locale, ignoring case.
    std::vector<QList<QStandardItem*>> Rows;
    // takeRow hands over the items without deleting them, and the database rows come along as
    // children of the main item. Each row taken must be appended again, or its items leak.
    while (FModel->rowCount() > 0)
        Rows.push_back(FModel->takeRow(0));
    auto Rank = [this](const QList<QStandardItem*>& R) {
        const auto* E = static_cast<const TServerListItem*>(R.first()->data(EntryRole).value<void*>());
        return E && E->Favourite != 0 ? E->Favourite : NoFavourite;
    };
    // Ranks 2, 0 and 1 come out as 1, 2, 0. The stable sort leaves rows of equal rank and name in
    // their present order.
    std::stable_sort(Rows.begin(), Rows.end(), [&](const auto& A, const auto& B) {
        const int RA = Rank(A), RB = Rank(B);
        if (RA != RB) return RA < RB;
        return LocaleCompareText(A.first()->text(), B.first()->text()) < 0;
    });
    for (const auto& R : Rows)
        FModel->appendRow(R);
    // Rows put back into the model start collapsed.
    FVT->expandAll();
}

// Loading on each drop-down shows changes made to the list since the last one. The selection must
// come after it, as the old rows are gone.
void TServerListInfo::DoDropDown(QObject* Sender) {
    if (!ServerList) return;
    Load(ShowServerClass);
    DroppedDown(Sender);
}

void TServerListInfo::DoCloseUp(QObject*) {}

void TServerListInfo::DroppedDown(QObject*) {
    TDropCombo* Box = DropComboOf(FDropPanel);
    if (!Box || !FVT || FModel->rowCount() == 0) return;
    const QString Want = Box->text().trimmed();
    // The first row serves for an empty or unknown text. Only server rows are compared, so a
    // database name in the box ends here too.
    QModelIndex Found = FModel->index(0, colMain);
    if (!Want.isEmpty())
        for (int I = 0; I < FModel->rowCount(); ++I)
            if (SameText(FModel->item(I)->text(), Want)) {
                Found = FModel->index(I, colMain);
                break;
            }
    FVT->setCurrentIndex(Found);
    // Selecting the whole row also makes the delegate draw the pictures in its other two columns.
    FVT->selectionModel()->select(Found, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    FVT->scrollTo(Found);
    FVT->viewport()->update();
}

// Sorting and deleting both take rows out of the model, so Index must not be read after either.
void TServerListInfo::ColumnClick(const QModelIndex& Index) {
    if (!Index.isValid() || !ServerList) return;
    if (Index.column() == colFavourite && IsServerRow(Index)) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        TServerListItem* Entry = EntryOf(Index);
        if (Entry && Entry->Favourite != 0)
            ServerList->ClearFavourite(Entry);
        else if (Entry)
            ServerList->Favourite(ServerList->TCollection::IndexOf(Entry));
        // The ranks are read from the entries again, so the row moves to its new place without a
        // reload.
        Sort();
        QApplication::restoreOverrideCursor();
    } else if (Index.column() == colDelete) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        DeleteRow(Index);
        FVT->viewport()->update();
        QApplication::restoreOverrideCursor();
    }
}

void TServerListInfo::DeleteRow(const QModelIndex& Index) {
    const QModelIndex Main = MainCell(Index);
    // The entry, the kind of row and its tie to the parent are read first, as the index is useless
    // once the row is removed.
    TServerListItem* Entry = EntryOf(Main);
    const bool Server = IsServerRow(Main);
    // The first database row of a run shares its entry with the server row: removing it leaves the server row
    // on a removed entry, so the tree is built again from the list.
    const bool SharesServerEntry = !Server && EntryOf(Main.parent()) == Entry;
    std::vector<TServerListItem*> Removed;
    // A server with databases A, B and C gives A, B, C and then A again for its own row. If its
    // first entry names no database, the order is the databases and then that entry.
    if (Server)
        for (int I = 0; I < FModel->itemFromIndex(Main)->rowCount(); ++I)
            Removed.push_back(EntryOf(FModel->index(I, colMain, Main)));
    Removed.push_back(Entry);
    FDeleteActive = true;
    // The rows go before their entries, so the removed branch cannot be asked for an entry that is
    // already gone.
    FModel->removeRow(Main.row(), Main.parent());
    for (TServerListItem* E : Removed) {
        // Cleared before the deletion, so that it does not stay on an entry about to go.
        if (E == ActiveServerItem) ActiveServerItem = nullptr;
        // DeleteItem ignores an entry already removed (the server row's entry as its first database row).
        ServerList->DeleteItem(E);
        BroadcastToForms(MakeMessageRec(ZM_SaveProjectList, 0, -1), false);
    }
    FDeleteActive = false;
    // With A and B under S1, deleting A makes the S1 row carry the entry of B. If A was the only
    // entry of S1, the server row disappears as well.
    if (SharesServerEntry) Load(ShowServerClass);
}

// Works on the current row, which a mouse press or the arrow keys have set by then; without one
// nothing happens.
void TServerListInfo::Pick() {
    if (!FVT) return;
    const QModelIndex Current = FVT->currentIndex();
    if (!Current.isValid()) return;
    const QModelIndex Main = MainCell(Current);
    TServerListItem* Entry = EntryOf(Main);
    if (!Entry) return;
    // A database row also writes its server's name; FServerOnly, set below, tells the two kinds of
    // row apart.
    if (TDropCombo* Box = DropComboOf(FDropPanel)) Box->setText(Entry->ReadServerName());
    if (FDropPanel && FDropPanel->FDropDownPanel) FDropPanel->FDropDownPanel->ClosePop(true, true);
    ActiveServerItem = Entry;
    FServerOnly = IsServerRow(Main);
    // Runs last, so the callback finds the box text, ActiveServerItem and FServerOnly already set.
    if (SelectedServerItem) SelectedServerItem(this);
}

QString TServerListInfo::HintOf(const QModelIndex& Index) const {
    if (!Index.isValid()) return {};
    switch (Index.column()) {
    case colMain: {
        const QString Text = Index.data().toString();
        // The rectangle leaves out the tree's indentation, so a database name runs out of room
        // sooner than a server name of the same length.
        const QRect Cell = FVT->visualRect(Index);
        // A text of 290 with a focus margin of 3 and icons 16 wide needs 290 + 6 + 20 = 316, so a
        // cell of 311 shows the full text as its hint. A text that fits gets none.
        const int Need = FVT->fontMetrics().horizontalAdvance(Text) +
                         2 * FVT->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) +
                         (FImageList ? FImageList->Size().width() + 4 : 0);
        return Need > Cell.width() ? Text : QString();
    }
    case colFavourite: {
        if (!IsServerRow(Index)) return {};
        const TServerListItem* E = EntryOf(Index);
        return E && E->Favourite != 0 ? QStringLiteral("Remove item from favorite")
                                      : QStringLiteral("Save item as favorite");
    }
    default:
        return QStringLiteral("Remove item");
    }
}

bool TServerListInfo::eventFilter(QObject* Watched, QEvent* Event) {
    // The type first: the filter still sees events while the tree is being destroyed, when it is no view any more.
    if (FVT && Event->type() == QEvent::ToolTip && Watched == FVT->viewport()) {
        auto* Help = static_cast<QHelpEvent*>(Event);
        const QString Hint = HintOf(FVT->indexAt(Help->pos()));
        // An empty hint also closes a tip left over from another cell.
        if (Hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(Help->globalPos(), Hint, FVT->viewport());
        // Consumed in both cases, so the view does not go on to handle the tooltip itself.
        return true;
    }
    if (Watched == FVT && Event->type() == QEvent::KeyPress) {
        auto* Key = static_cast<QKeyEvent*>(Event);
        // Enter on the number pad is a separate key, so both are tested.
        if (Key->key() == Qt::Key_Return || Key->key() == Qt::Key_Enter) {
            Pick();
            return true;
        }
    }
    return QObject::eventFilter(Watched, Event);
}

// --- database list

TDBListInfo::TDBListInfo(QObject* AOwner, QTreeView* aVT) : QObject(AOwner), FVTd(aVT) {
    // Without a container the label and the bar stay null, so the methods that use them check each
    // one.
    if (TfDPCntr* C = AsContainer(AOwner)) {
        Container = C;
        FDropPanel = DBDropDownPanel(*C);
        lInfo = FDropPanel->findChild<QLabel*>(QStringLiteral("lInfo"));
        PB = FDropPanel->findChild<QProgressBar*>(QStringLiteral("PB"));
    }
    if (!FVTd) return;
    FModel = new QStandardItemModel(this);
    FVTd->setModel(FModel);
    FVTd->setRootIsDecorated(false);
    FVTd->installEventFilter(this);
    // This list has no picture columns, so a click anywhere on a row is a pick.
    connect(FVTd, &QAbstractItemView::clicked, this, [this](const QModelIndex&) { Pick(); });
    connect(FVTd, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex&) { Pick(); });
}

void TDBListInfo::SetEmptyListMsg(const QString& Value) {
    FEmptyListMsg = Value;
    if (FVTd) FVTd->setProperty("EmptyListMsg", Value);
}

// The names are copied into the rows, so a later change of the list shows only after another Load.
// Without a list the tree ends up empty.
void TDBListInfo::Load() {
    if (!FVTd) return;
    FModel->removeRows(0, FModel->rowCount());
    if (DatabaseList)
        for (const QString& Name : *DatabaseList) {
            auto* Item = new QStandardItem(Name);
            Item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            FModel->appendRow(Item);
        }
    // Brings the tree back where a loading or error text had taken its place.
    Processing(true);
    FitDropWidth(FDropPanel, FVTd, CellsWidth(FVTd, 0, 1000));
}

void TDBListInfo::DoDropDown(QObject* Sender) {
    // An empty list is not loaded here. If the tree has no rows either, DroppedDown skips Load as
    // well, and a loading or error text stays in view.
    if (DatabaseList && !DatabaseList->isEmpty()) Load();
    DroppedDown(Sender);
}

void TDBListInfo::DroppedDown(QObject*) {
    if (!FVTd) return;
    const int Want = DatabaseList ? int(DatabaseList->size()) : 0;
    // Five old rows against an empty list differ, so Load clears them. Only the counts are
    // compared: new names in the same number need a Load first, as DoDropDown does.
    if (FModel->rowCount() != Want) Load();
    TDropCombo* Box = DropComboOf(FDropPanel);
    if (!Box || FModel->rowCount() == 0) return;
    const QString Text = Box->text().trimmed();
    QModelIndex Found = FModel->index(0, 0);
    if (!Text.isEmpty())
        for (int I = 0; I < FModel->rowCount(); ++I)
            if (SameText(FModel->item(I)->text(), Text)) {
                Found = FModel->index(I, 0);
                break;
            }
    FVTd->setCurrentIndex(Found);
    FVTd->selectionModel()->select(Found, QItemSelectionModel::ClearAndSelect);
    FVTd->scrollTo(Found);
    FVTd->viewport()->update();
}

// Resets the panel, so a message from this opening is not still there at the next.
void TDBListInfo::OnClosed(QObject*) {
    Processing(true);
}

// False puts the waiting display in place of the tree; true ends it and also removes an error
// text.
void TDBListInfo::Processing(bool TurnOff) {
    if (!TurnOff) {
        if (FVTd) FVTd->hide();
        if (lInfo) {
            lInfo->setText(QStringLiteral("Loading Database List..."));
            lInfo->show();
        }
        if (PB) {
            // A range of 0 to 0 makes QProgressBar show a moving busy bar instead of progress.
            PB->setRange(0, 0);
            PB->setEnabled(true);
            PB->show();
        }
        return;
    }
    if (FVTd) FVTd->show();
    if (lInfo) lInfo->hide();
    if (PB) {
        PB->hide();
        PB->setEnabled(false);
        // A range that is not empty ends the busy display.
        PB->setRange(0, 1);
    }
    // The tree counts as visible only while its panel is, so ending the wait in a closed drop does
    // not move the focus.
    if (FVTd && FModel->rowCount() > 0 && FVTd->isVisible() && FVTd->focusPolicy() != Qt::NoFocus) FVTd->setFocus();
}

// The text takes the tree's place until Processing runs again. The rows are kept and come back
// with the tree.
void TDBListInfo::ShowError(const QString& Msg) {
    if (FVTd) FVTd->hide();
    if (lInfo) {
        lInfo->setText(Msg);
        lInfo->show();
    }
    if (PB) {
        PB->hide();
        PB->setEnabled(false);
        PB->setRange(0, 1);
    }
}

void TDBListInfo::Pick() {
    if (!FVTd) return;
    const QModelIndex Current = FVTd->currentIndex();
    if (!Current.isValid()) return;
    // The text is read before the popup is closed and the callback runs, as either may lead to new
    // rows.
    if (TDropCombo* Box = DropComboOf(FDropPanel)) Box->setText(Current.data().toString());
    if (FDropPanel && FDropPanel->FDropDownPanel) FDropPanel->FDropDownPanel->ClosePop(true, true);
    if (SelectedDBItem) SelectedDBItem(this);
}

bool TDBListInfo::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == FVTd && Event->type() == QEvent::KeyPress) {
        auto* Key = static_cast<QKeyEvent*>(Event);
        // The key is consumed even when there is no current row and Pick does nothing.
        if (Key->key() == Qt::Key_Return || Key->key() == Qt::Key_Enter) {
            Pick();
            return true;
        }
    }
    return QObject::eventFilter(Watched, Event);
}
