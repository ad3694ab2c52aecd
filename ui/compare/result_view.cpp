/*
 * Draws and navigates a two-level tree, top rows and the children of open ones, on a single pixel
 * scale. FOpen holds the open flag of every top row and FTop the running sum of their block
 * heights, so a point turns into a TPos by binary search and a TPos into a pixel by arithmetic.
 * Relayout rebuilds that state from the model, while opening and closing patch it. After either,
 * heights are measured first, then FTop is summed, then the scroll ranges are set, as each step
 * reads the one before. Painting, hit tests, cursor moves and selection go through TPos and
 * convert to model indexes at the edges.
 */
#include "ui/compare/result_view.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

TResultView::TResultView(QWidget* Parent) : QAbstractItemView(Parent) {
    setHeader(new QHeaderView(Qt::Horizontal, this));
    setVerticalScrollMode(ScrollPerPixel);
    setHorizontalScrollMode(ScrollPerPixel);
}

void TResultView::setHeader(QHeaderView* Header) {
    if (!Header || Header == FHeader) return;
    // The view owns its header: the previous one is destroyed here, so pointers to it held
    // elsewhere go stale.
    delete FHeader;
    FHeader = Header;
    FHeader->setParent(this);
    FHeader->setModel(model());
    const auto Changed = [this] {
        updateGeometries();
        viewport()->update();
    };
    connect(FHeader, &QHeaderView::sectionResized, this, Changed);
    connect(FHeader, &QHeaderView::sectionMoved, this, Changed);
    connect(FHeader, &QHeaderView::sectionCountChanged, this, Changed);
    FHeader->show();
    updateGeometries();
}

void TResultView::setModel(QAbstractItemModel* Model) {
    if (QAbstractItemModel* Old = model()) disconnect(Old, nullptr, this, nullptr);
    QAbstractItemView::setModel(Model);
    if (FHeader) FHeader->setModel(Model);
    if (Model) {
        // Inserted rows arrive through the rowsInserted override. Removal needs the rowsRemoved
        // signal, since rowsAboutToBeRemoved runs while the model still counts the old rows.
        connect(Model, &QAbstractItemModel::layoutChanged, this, &TResultView::Relayout);
        connect(Model, &QAbstractItemModel::rowsRemoved, this, &TResultView::Relayout);
    }
    FOpenIndexes.clear();
    FSpanned.clear();
    Relayout();
}

// After a reset all rows are closed and no row is spanned, so spans have to be set again by the
// caller.
void TResultView::reset() {
    QAbstractItemView::reset();
    FOpenIndexes.clear();
    FSpanned.clear();
    FHover = QPersistentModelIndex();
    Relayout();
}

void TResultView::setUniformRowHeights(bool Uniform) {
    if (FUniform == Uniform) return;
    FUniform = Uniform;
    Relayout();
}

// Only top rows can span. The flags are held by row number and the vector grows on demand, so a
// row beyond its end counts as not spanned.
void TResultView::setFirstColumnSpanned(int Row, const QModelIndex& Parent, bool Span) {
    if (Parent != rootIndex() || Row < 0) return;
    if (size_t(Row) >= FSpanned.size()) FSpanned.resize(size_t(Row) + 1, 0);
    FSpanned[size_t(Row)] = Span;
    viewport()->update();
}

bool TResultView::isFirstColumnSpanned(int Row, const QModelIndex& Parent) const {
    return Parent == rootIndex() && Row >= 0 && size_t(Row) < FSpanned.size() && FSpanned[size_t(Row)];
}

// Any column of a top row will do, as just its row number is looked up; a child row is never
// expanded.
bool TResultView::isExpanded(const QModelIndex& Index) const {
    if (!Index.isValid() || Index.parent() != rootIndex()) return false;
    return size_t(Index.row()) < FOpen.size() && FOpen[size_t(Index.row())];
}

void TResultView::setExpanded(const QModelIndex& Index, bool Expand) {
    if (!Index.isValid() || Index.parent() != rootIndex()) return;
    const int Row = Index.row();
    // Asking for the state a row already has ends here, which keeps FOpenIndexes free of
    // duplicates and sends no signal.
    if (size_t(Row) >= FOpen.size() || bool(FOpen[size_t(Row)]) == Expand) return;
    const QModelIndex First = Index.siblingAtColumn(0);
    FOpen[size_t(Row)] = Expand;
    if (Expand) {
        // The index must be listed before MeasureHeights runs, because that looks for a sample
        // child among FOpenIndexes.
        FOpenIndexes.emplace_back(First);
        // The first children shown tell the children's height.
        if (!FUniform && FOpenIndexes.size() == 1) MeasureHeights();
    } else {
        std::erase(FOpenIndexes, QPersistentModelIndex(First));
    }
    // Blocks above Row keep their tops, so the sums are redone from this row down. FOpen has to be
    // set by now, since BlockHeight reads it.
    ShiftFrom(Row);
    updateGeometries();
    viewport()->update();
    // The signal goes out last, so a slot that asks for positions already gets the new layout. It
    // carries the column 0 index whichever column was passed in.
    if (Expand)
        emit expanded(First);
    else
        emit collapsed(First);
}

// Only top rows can open, so every Depth from 0 up gives the same result. The rows are opened in
// one pass with a single measuring and summing, and without the expanded signal.
void TResultView::expandToDepth(int Depth) {
    if (Depth < 0 || !model()) return;
    const int N = int(FOpen.size());
    for (int R = 0; R < N; ++R) {
        // Rows already open are in FOpenIndexes and must not be added twice.
        if (FOpen[size_t(R)]) continue;
        FOpen[size_t(R)] = 1;
        FOpenIndexes.emplace_back(model()->index(R, 0, rootIndex()));
    }
    MeasureHeights();
    ShiftFrom(0);
    updateGeometries();
    viewport()->update();
}

// Closes all rows at once without the collapsed signal. Row heights stay as last measured.
void TResultView::collapseAll() {
    std::fill(FOpen.begin(), FOpen.end(), 0);
    FOpenIndexes.clear();
    ShiftFrom(0);
    updateGeometries();
    viewport()->update();
}

void TResultView::Relayout() {
    const QAbstractItemModel* M = model();
    const int N = M ? M->rowCount(rootIndex()) : 0;
    // Persistent indexes follow their rows through sorting and removal. Those of removed rows turn
    // invalid and are dropped, as are rows no longer directly under the root.
    std::erase_if(FOpenIndexes,
                  [this](const QPersistentModelIndex& I) { return !I.isValid() || I.parent() != rootIndex(); });
    // The flags are rebuilt from where the open rows are now, so a row that moved from 2 to 5
    // stays open at 5.
    FOpen.assign(size_t(N), 0);
    for (const QPersistentModelIndex& I : FOpenIndexes)
        if (I.row() < N) FOpen[size_t(I.row())] = 1;
    if (FSpanned.size() > size_t(N)) FSpanned.resize(size_t(N));
    MeasureHeights();
    FTop.assign(size_t(N) + 1, 0);
    ShiftFrom(0);
    // The hovered row may have gone or lie under a parent that is now closed; then it has no
    // position and is forgotten.
    if (FHover.isValid() && !PosOf(FHover).Valid()) FHover = QPersistentModelIndex();
    updateGeometries();
    viewport()->update();
}

// Samples one top row and one child in column 0 and applies their heights to all rows of their
// level. Without a sample the top height is 24 and the child height equals the top height.
void TResultView::MeasureHeights() {
    const QAbstractItemModel* M = model();
    QStyleOptionViewItem Option;
    initViewItemOption(&Option);
    const auto Height = [&](const QModelIndex& I) {
        QAbstractItemDelegate* D = itemDelegateForIndex(I);
        // A height of at least 1 matters because PosAtY divides by the child height.
        return D ? qMax(1, D->sizeHint(Option, I).height()) : 24;
    };
    const QModelIndex First = M ? M->index(0, 0, rootIndex()) : QModelIndex();
    FTopHeight = First.isValid() ? Height(First) : 24;
    FChildHeight = FTopHeight;
    if (FUniform || !M) return;
    for (const QPersistentModelIndex& Open : FOpenIndexes) {
        // An open row may have no children, so the search goes on to the first one that has.
        const QModelIndex Child = M->index(0, 0, Open);
        if (Child.isValid()) {
            FChildHeight = Height(Child);
            return;
        }
    }
}

// Height of a top row with its shown children: with heights 24 and 35, an open row with two
// children takes 24 + 2 * 35 = 94. Top must be a valid row of FOpen.
int TResultView::BlockHeight(int Top) const {
    if (!FOpen[size_t(Top)]) return FTopHeight;
    const QAbstractItemModel* M = model();
    return FTopHeight + M->rowCount(M->index(Top, 0, rootIndex())) * FChildHeight;
}

// FTop has one entry more than there are rows: entry R is the top of row R and the last one the
// end of the content. The sums from Top on build on FTop[Top], which must be right already.
void TResultView::ShiftFrom(int Top) {
    const int N = int(FOpen.size());
    // When the row count has changed no old sum can be used, so the start is forced back to row 0.
    if (FTop.size() != size_t(N) + 1) FTop.assign(size_t(N) + 1, 0), Top = 0;
    for (int R = std::max(Top, 0); R < N; ++R)
        FTop[size_t(R) + 1] = FTop[size_t(R)] + BlockHeight(R);
}

// Y is in content pixels, not viewport pixels. With heights 24 and 35, row 0 closed and row 1 open
// with two children, FTop is 0, 24, 118. For Y = 90 the search gives row 1 with offset 66, and (66
// - 24) / 35 = 1 is its second child.
TResultView::TPos TResultView::PosAtY(int Y) const {
    if (Y < 0 || Y >= ContentHeight()) return {};
    const int Top = int(std::upper_bound(FTop.begin(), FTop.end(), Y) - FTop.begin()) - 1;
    const int Offset = Y - FTop[size_t(Top)];
    if (Offset < FTopHeight) return {Top, -1};
    return {Top, (Offset - FTopHeight) / FChildHeight};
}

// The reverse of IndexOf, with Child at -1 for a top row. An index of another model, a child of a
// closed row or anything deeper than two levels has no position.
TResultView::TPos TResultView::PosOf(const QModelIndex& Index) const {
    if (!Index.isValid() || Index.model() != model()) return {};
    const QModelIndex Parent = Index.parent();
    if (Parent == rootIndex()) return size_t(Index.row()) < FOpen.size() ? TPos{Index.row(), -1} : TPos{};
    if (Parent.parent() != rootIndex() || size_t(Parent.row()) >= FOpen.size() || !FOpen[size_t(Parent.row())])
        return {};
    return {Parent.row(), Index.row()};
}

QModelIndex TResultView::IndexOf(const TPos& P, int Column) const {
    if (!P.Valid() || !model()) return {};
    // Children hang under column 0 of their parent, so the wanted column goes to the top index
    // only when the top row itself is asked for.
    const QModelIndex Top = model()->index(P.Top, P.Child < 0 ? Column : 0, rootIndex());
    return P.Child < 0 ? Top : model()->index(P.Child, Column, Top);
}

int TResultView::YOf(const TPos& P) const {
    return FTop[size_t(P.Top)] + (P.Child < 0 ? 0 : FTopHeight + P.Child * FChildHeight);
}

int TResultView::HeightOf(const TPos& P) const {
    return P.Child < 0 ? FTopHeight : FChildHeight;
}

// The row shown below P: its next child if it is open and has one, otherwise the next top row.
// After the last row the result is invalid, which ends the paint loop.
TResultView::TPos TResultView::Next(const TPos& P) const {
    const int N = int(FOpen.size());
    const auto Children = [this](int Top) {
        return FOpen[size_t(Top)] ? model()->rowCount(model()->index(Top, 0, rootIndex())) : 0;
    };
    if (P.Child + 1 < Children(P.Top)) return {P.Top, P.Child + 1};
    return P.Top + 1 < N ? TPos{P.Top + 1, -1} : TPos{};
}

TResultView::TPos TResultView::Prev(const TPos& P) const {
    // From child 0 this gives Child -1, which is the parent row itself.
    if (P.Child >= 0) return {P.Top, P.Child - 1};
    if (P.Top <= 0) return {};
    const int Top = P.Top - 1;
    const int Children = FOpen[size_t(Top)] ? model()->rowCount(model()->index(Top, 0, rootIndex())) : 0;
    // For a closed or childless row the count is 0 and Child becomes -1, so the step lands on the
    // top row.
    return {Top, Children - 1};
}

TResultView::TPos TResultView::Last() const {
    if (FOpen.empty()) return {};
    // Starts one past the last top row, so Prev yields the last child shown or, without one, the
    // last top row.
    return Prev({int(FOpen.size()), -1});
}

QRect TResultView::visualRect(const QModelIndex& Index) const {
    const TPos P = PosOf(Index);
    if (!P.Valid()) return {};
    const int Y = YOf(P) - verticalOffset();
    // The spanned cell runs over the whole header length and belongs to column 0; the other
    // columns still report their own section.
    if (P.Child < 0 && Index.column() == 0 && isFirstColumnSpanned(P.Top, rootIndex()))
        return {-horizontalOffset(), Y, FHeader->length(), HeightOf(P)};
    return {FHeader->sectionViewportPosition(Index.column()), Y, FHeader->sectionSize(Index.column()), HeightOf(P)};
}

QModelIndex TResultView::indexAt(const QPoint& Point) const {
    const TPos P = PosAtY(Point.y() + verticalOffset());
    if (!P.Valid()) return {};
    // A spanned row answers with column 0 at any X, even right of the last section, where other
    // rows give no index.
    if (P.Child < 0 && isFirstColumnSpanned(P.Top, rootIndex())) return IndexOf(P);
    const int Column = FHeader->logicalIndexAt(Point.x());
    return Column < 0 ? QModelIndex() : IndexOf(P, Column);
}

void TResultView::scrollTo(const QModelIndex& Index, ScrollHint Hint) {
    if (!Index.isValid() || Index.model() != model()) return;
    // As a tree view does: a row under a closed parent is shown by opening the parent.
    const QModelIndex Parent = Index.parent();
    if (Parent.isValid() && Parent.parent() == rootIndex() && !isExpanded(Parent)) setExpanded(Parent, true);
    // The position is taken after the parent was opened, since a child of a closed row has none.
    const TPos P = PosOf(Index);
    if (!P.Valid()) return;
    const int Y = YOf(P), H = HeightOf(P), View = viewport()->height();
    QScrollBar* Bar = verticalScrollBar();
    switch (Hint) {
    case PositionAtTop:
        // The scroll bar limits the value to its range, so targets before the start or past the
        // end need no check here.
        Bar->setValue(Y);
        break;
    case PositionAtBottom:
        Bar->setValue(Y + H - View);
        break;
    case PositionAtCenter:
        Bar->setValue(Y - (View - H) / 2);
        break;
    case EnsureVisible:
        // Scrolls by the least amount. With a view of 300 at 100, a row at 390 of height 35 ends
        // at 425, beyond 400, so the bar moves to 125.
        if (Y < Bar->value())
            Bar->setValue(Y);
        else if (Y + H > Bar->value() + View)
            Bar->setValue(Y + H - View);
        break;
    }
}

// Prefers the top of the list and centres Focused only if it would not fit fully on the first
// screen. With the bar at 0 the row's content position equals its viewport position, so no offset
// is taken off.
void TResultView::ShowFromTop(const QModelIndex& Focused) {
    verticalScrollBar()->setValue(0);
    const TPos P = PosOf(Focused);
    if (P.Valid() && YOf(P) + HeightOf(P) > viewport()->height()) scrollTo(Focused, PositionAtCenter);
}

QModelIndex TResultView::moveCursor(CursorAction Action, Qt::KeyboardModifiers) {
    const QModelIndex Current = currentIndex();
    const int Column = Current.isValid() ? Current.column() : 0;
    TPos P = PosOf(Current);
    // With no current row, or one hidden under a closed parent, any key goes to the first row. An
    // empty view gives an invalid index.
    if (!P.Valid()) return IndexOf(PosAtY(0), Column);
    const int Page = std::max(1, viewport()->height());
    switch (Action) {
    case MoveUp:
    case MovePrevious: {
        const TPos Q = Prev(P);
        return Q.Valid() ? IndexOf(Q, Column) : Current;
    }
    case MoveDown:
    case MoveNext: {
        const TPos Q = Next(P);
        return Q.Valid() ? IndexOf(Q, Column) : Current;
    }
    case MovePageUp:
        return IndexOf(PosAtY(std::max(0, YOf(P) - Page)), Column);
    case MovePageDown: {
        const TPos Q = PosAtY(YOf(P) + Page);
        // A page beyond the end finds no position and stops at the last shown row.
        return IndexOf(Q.Valid() ? Q : Last(), Column);
    }
    case MoveHome:
        return IndexOf(PosAtY(0), Column);
    case MoveEnd:
        return IndexOf(Last(), Column);
    case MoveLeft:
        // Left goes from a child to its parent; on an open top row it closes it and the cursor
        // stays.
        if (P.Child >= 0) return IndexOf({P.Top, -1}, Column);
        if (FOpen[size_t(P.Top)]) setExpanded(IndexOf(P), false);
        return Current;
    case MoveRight:
        if (P.Child < 0 && model()->hasChildren(IndexOf(P))) {
            // The first press opens the row and keeps the cursor; the next one enters its first
            // child.
            if (!FOpen[size_t(P.Top)]) {
                setExpanded(IndexOf(P), true);
                return Current;
            }
            return IndexOf({P.Top, 0}, Column);
        }
        return Current;
    }
    return Current;
}

int TResultView::horizontalOffset() const {
    return horizontalScrollBar()->value();
}

int TResultView::verticalOffset() const {
    return verticalScrollBar()->value();
}

// Rect is in viewport coordinates and selects whole rows: its left and right edges are ignored.
void TResultView::setSelection(const QRect& Rect, QItemSelectionModel::SelectionFlags Command) {
    if (!selectionModel() || !model()) return;
    const QRect R = Rect.normalized();
    const int Height = ContentHeight();
    QItemSelection Selection;
    // A rectangle wholly outside the rows leaves Selection empty, yet it is still passed on, so a
    // clearing Command clears.
    if (Height > 0 && R.bottom() + verticalOffset() >= 0 && R.top() + verticalOffset() < Height) {
        const TPos A = PosAtY(std::max(0, R.top() + verticalOffset()));
        const TPos B = PosAtY(std::min(Height - 1, R.bottom() + verticalOffset()));
        const int LastColumn = model()->columnCount(rootIndex()) - 1;
        // The top-level rows in the span form one range; each open row's children in it another.
        const int FirstTop = A.Child < 0 ? A.Top : A.Top + 1;
        if (FirstTop <= B.Top)
            Selection.select(model()->index(FirstTop, 0, rootIndex()), model()->index(B.Top, LastColumn, rootIndex()));
        for (int Top = A.Top; Top <= B.Top; ++Top) {
            if (!FOpen[size_t(Top)]) continue;
            const QModelIndex Parent = model()->index(Top, 0, rootIndex());
            const int Count = model()->rowCount(Parent);
            const int From = Top == A.Top ? std::max(A.Child, 0) : 0;
            // When the span ends on a top row B.Child is -1, so none of that row's children are
            // taken.
            const int To = Top == B.Top ? B.Child : Count - 1;
            if (From <= To && To >= 0)
                Selection.select(model()->index(From, 0, Parent), model()->index(To, LastColumn, Parent));
        }
    }
    selectionModel()->select(Selection, Command);
}

void TResultView::selectAll() {
    if (selectionMode() == SingleSelection || selectionMode() == NoSelection) return;
    const int Height = ContentHeight();
    if (Height > 0)
        setSelection(QRect(0, -verticalOffset(), 1, Height),
                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Gives full-width bands clipped to the viewport. A range of top rows also covers the open
// children between its ends.
QRegion TResultView::visualRegionForSelection(const QItemSelection& Selection) const {
    QRegion Region;
    const QRect View = viewport()->rect();
    for (const QItemSelectionRange& Range : Selection) {
        const TPos A = PosOf(Range.topLeft()), B = PosOf(Range.bottomRight());
        if (!A.Valid() || !B.Valid()) continue;
        const int Top = YOf(A) - verticalOffset(), Bottom = YOf(B) + HeightOf(B) - verticalOffset();
        Region += QRect(0, Top, View.width(), Bottom - Top).intersected(View);
    }
    return Region;
}

void TResultView::paintEvent(QPaintEvent* Event) {
    QPainter Painter(viewport());
    const QRect Area = Event->rect();
    QStyleOptionViewItem Base;
    initViewItemOption(&Base);
    Base.showDecorationSelected = style()->styleHint(QStyle::SH_ItemView_ShowDecorationSelected, nullptr, this);
    // Current and hover are compared by their column 0 index, so they mark a row whatever column
    // they came from.
    const QModelIndex Current = currentIndex().siblingAtColumn(0);
    const QModelIndex Hover = FHover;
    const QItemSelectionModel* Selection = selectionModel();
    const int VOffset = verticalOffset();
    const int Count = FHeader->count();
    int FirstVisual = -1, LastVisual = -1;
    // Hidden sections are skipped, so the first and last shown columns get the end positions the
    // style uses for the row's edges.
    for (int V = 0; V < Count; ++V) {
        if (FHeader->isSectionHidden(FHeader->logicalIndex(V))) continue;
        if (FirstVisual < 0) FirstVisual = V;
        LastVisual = V;
    }
    // Starts at the row under the top of the dirty area and stops below it, so the cost depends on
    // the rows repainted, not on the size of the tree.
    for (TPos P = PosAtY(std::max(0, Area.top() + VOffset)); P.Valid(); P = Next(P)) {
        const int Top = YOf(P) - VOffset;
        if (Top > Area.bottom()) break;
        const int H = HeightOf(P);
        const QModelIndex Row = IndexOf(P);
        const bool Spanned = P.Child < 0 && isFirstColumnSpanned(P.Top, rootIndex());
        for (int V = 0; V < Count; ++V) {
            const int Column = FHeader->logicalIndex(V);
            if (FHeader->isSectionHidden(Column) || (Spanned && Column != 0)) continue;
            const QRect Cell =
                Spanned ? QRect(-horizontalOffset(), Top, FHeader->length(), H)
                        : QRect(FHeader->sectionViewportPosition(Column), Top, FHeader->sectionSize(Column), H);
            if (!Cell.intersects(Area)) continue;
            const QModelIndex Index = Column == 0 ? Row : Row.siblingAtColumn(Column);
            // A fresh copy for each cell keeps the selected and hover states of one from leaking
            // into the next.
            QStyleOptionViewItem Option = Base;
            Option.rect = Cell;
            if (Selection && Selection->isSelected(Index)) Option.state |= QStyle::State_Selected;
            if (Row == Hover) Option.state |= QStyle::State_MouseOver;
            if (Spanned || FirstVisual == LastVisual)
                Option.viewItemPosition = QStyleOptionViewItem::OnlyOne;
            else if (V == FirstVisual)
                Option.viewItemPosition = QStyleOptionViewItem::Beginning;
            else if (V == LastVisual)
                Option.viewItemPosition = QStyleOptionViewItem::End;
            else
                Option.viewItemPosition = QStyleOptionViewItem::Middle;
            // The style's row panel is drawn first, as the delegate paints on top of it.
            style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &Option, &Painter, this);
            if (QAbstractItemDelegate* D = itemDelegateForIndex(Index)) D->paint(&Painter, Option, Index);
        }
        // The focus frame goes round the whole row.
        if (Row == Current && hasFocus()) {
            QStyleOptionFocusRect Focus;
            Focus.initFrom(this);
            Focus.rect = QRect(-horizontalOffset(), Top, FHeader->length(), H);
            Focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_HasFocus;
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &Focus, &Painter, this);
        }
    }
}

void TResultView::updateGeometries() {
    if (FHeader) {
        const int H = FHeader->isHidden()
                          ? 0
                          : qBound(FHeader->minimumHeight(), FHeader->sizeHint().height(), FHeader->maximumHeight());
        // Changing the margins resizes the viewport, which leads back into this method, so they
        // are set only when the height differs.
        if (viewportMargins().top() != H) setViewportMargins(0, H, 0, 0);
        const QRect View = viewport()->geometry();
        // The header sits in the margin just above the viewport, so the viewport geometry is read
        // after the margins are set.
        FHeader->setGeometry(View.left(), View.top() - H, View.width(), H);
        FHeader->setOffset(horizontalOffset());
    }
    const QSize View = viewport()->size();
    // The bars count pixels: content of 118 in a view of 100 gives a range of 0 to 18.
    verticalScrollBar()->setRange(0, std::max(0, ContentHeight() - View.height()));
    verticalScrollBar()->setPageStep(View.height());
    verticalScrollBar()->setSingleStep(FTopHeight);
    const int Width = FHeader ? FHeader->length() : 0;
    horizontalScrollBar()->setRange(0, std::max(0, Width - View.width()));
    horizontalScrollBar()->setPageStep(View.width());
    horizontalScrollBar()->setSingleStep(20);
    QAbstractItemView::updateGeometries();
}

void TResultView::scrollContentsBy(int DX, int DY) {
    QAbstractItemView::scrollContentsBy(DX, DY);
    // The header scrolls by its own offset and must follow sideways moves to stay over its
    // columns.
    if (DX && FHeader) FHeader->setOffset(horizontalOffset());
}

void TResultView::mouseDoubleClickEvent(QMouseEvent* Event) {
    // The base handler sends signals whose slots may change the model, so the row is kept as a
    // persistent index and checked again afterwards.
    const QPersistentModelIndex At = indexAt(Event->position().toPoint());
    QAbstractItemView::mouseDoubleClickEvent(Event);
    // A double click opens or closes a row with children, as in a tree.
    if (At.isValid() && At.parent() == rootIndex() && model()->hasChildren(At.sibling(At.row(), 0)))
        setExpanded(At, !isExpanded(At));
}

void TResultView::mouseMoveEvent(QMouseEvent* Event) {
    QAbstractItemView::mouseMoveEvent(Event);
    const QModelIndex At = indexAt(Event->position().toPoint()).siblingAtColumn(0);
    if (At == FHover) return;
    // Both the row left and the row entered are repainted; for an invalid index UpdateRow does
    // nothing.
    UpdateRow(FHover);
    FHover = At;
    UpdateRow(At);
}

bool TResultView::viewportEvent(QEvent* Event) {
    if (Event->type() == QEvent::Leave && FHover.isValid()) {
        // The row is repainted before it is forgotten, because UpdateRow needs the index to find
        // it.
        UpdateRow(FHover);
        FHover = QPersistentModelIndex();
    }
    return QAbstractItemView::viewportEvent(Event);
}

void TResultView::UpdateRow(const QModelIndex& Index) {
    const TPos P = PosOf(Index);
    if (P.Valid()) viewport()->update(0, YOf(P) - verticalOffset(), viewport()->width(), HeightOf(P));
}

void TResultView::rowsInserted(const QModelIndex& Parent, int Start, int End) {
    QAbstractItemView::rowsInserted(Parent, Start, End);
    Relayout();
}

// Only the hover is dropped here, for rows under Parent and their children, while the indexes are
// still valid. The layout follows when rowsRemoved calls Relayout.
void TResultView::rowsAboutToBeRemoved(const QModelIndex& Parent, int Start, int End) {
    if (FHover.isValid() && (FHover.parent() == Parent || FHover.parent().parent() == Parent))
        FHover = QPersistentModelIndex();
    QAbstractItemView::rowsAboutToBeRemoved(Parent, Start, End);
}
