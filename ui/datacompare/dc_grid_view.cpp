/*
 * Draws and navigates a table in which all rows share one height, so a row's position follows from
 * arithmetic and no per-row layout is stored. The vertical scroll bar counts rows and the
 * horizontal one counts pixels; TopRow, hit testing, painting and selection all start from those
 * two values. The embedded header holds column widths, order and hidden state, and the cell
 * geometry is read from it. Model and header changes end in updateGeometries, which must run
 * before the bars are relied on, because it derives their ranges from the row count and column
 * widths.
 */
#include "ui/datacompare/dc_grid_view.h"

#include <QEvent>
#include <QHeaderView>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <climits>

namespace {

// Viewport coordinates of rows far off screen, kept inside int.
int ClampY(qint64 Y) {
    // The limit is 16,777,216 pixels either way, far beyond a viewport, so a clamped row still
    // lies off screen. With 20-pixel rows, a row 2,000,000 below the top would be at 40,000,000
    // and is held at the limit, which leaves room to add heights without overflow.
    return int(std::clamp<qint64>(Y, -(1 << 24), 1 << 24));
}

} // namespace

TDCGridView::TDCGridView(QWidget* Parent) : QAbstractItemView(Parent) {
    FHeader = new QHeaderView(Qt::Horizontal, this);
    FHeader->setSectionsClickable(true);
    // Widths, order and column count all affect the horizontal range and the cell positions, so
    // the three header signals share one handler.
    const auto Changed = [this] {
        updateGeometries();
        viewport()->update();
    };
    connect(FHeader, &QHeaderView::sectionResized, this, Changed);
    connect(FHeader, &QHeaderView::sectionMoved, this, Changed);
    connect(FHeader, &QHeaderView::sectionCountChanged, this, Changed);
    FRowHeight = fontMetrics().height() + 6;
    // The rest of the class depends on these modes: horizontal values are pixels, vertical values
    // are row numbers.
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerItem);
}

void TDCGridView::setModel(QAbstractItemModel* Model) {
    // Runs before the switch, so a replaced model that lives on can no longer trigger Relayout
    // here.
    if (QAbstractItemModel* Old = model()) disconnect(Old, nullptr, this, nullptr);
    QAbstractItemView::setModel(Model);
    FHeader->setModel(Model);
    if (Model) {
        connect(Model, &QAbstractItemModel::modelReset, this, &TDCGridView::Relayout);
        connect(Model, &QAbstractItemModel::layoutChanged, this, &TDCGridView::Relayout);
        connect(Model, &QAbstractItemModel::rowsInserted, this, &TDCGridView::Relayout);
        connect(Model, &QAbstractItemModel::rowsRemoved, this, &TDCGridView::Relayout);
    }
    Relayout();
}

void TDCGridView::Relayout() {
    updateGeometries();
    viewport()->update();
}

void TDCGridView::setShowGrid(bool Show) {
    FShowGrid = Show;
    viewport()->update();
}

void TDCGridView::setRowHeight(int Height) {
    // From here on changeEvent leaves the height alone when the font changes. The height must stay
    // at least 1 because PageRows and rowAt divide by it.
    FFixedHeight = true;
    FRowHeight = std::max(1, Height);
    Relayout();
}

void TDCGridView::changeEvent(QEvent* Event) {
    if (Event->type() == QEvent::FontChange && !FFixedHeight) {
        FRowHeight = fontMetrics().height() + 6;
        Relayout();
    }
    QAbstractItemView::changeEvent(Event);
}

int TDCGridView::columnWidth(int Column) const {
    return FHeader->sectionSize(Column);
}

void TDCGridView::setColumnWidth(int Column, int Width) {
    FHeader->resizeSection(Column, Width);
}

bool TDCGridView::isColumnHidden(int Column) const {
    return FHeader->isSectionHidden(Column);
}

void TDCGridView::setColumnHidden(int Column, bool Hide) {
    if (FHeader->isSectionHidden(Column) == Hide) return;
    FHeader->setSectionHidden(Column, Hide);
    // The content width changes with it: the horizontal bar's range follows.
    Relayout();
}

void TDCGridView::selectRow(int Row) {
    if (!model() || !selectionModel() || Row < 0 || Row >= RowCount()) return;
    // Keeps the current column; without a current index its column is -1 and column 0 is used.
    const QModelIndex At = model()->index(Row, std::max(0, currentIndex().column()), rootIndex());
    selectionModel()->setCurrentIndex(At, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(At);
}

int TDCGridView::RowCount() const {
    return model() ? model()->rowCount(rootIndex()) : 0;
}

int TDCGridView::PageRows() const {
    // Counts only rows that fit completely: 100 pixels with 22-pixel rows gives 4, not the partly
    // visible fifth. The minimum of 1 keeps the page keys moving in a very low viewport.
    return std::max(1, viewport()->height() / FRowHeight);
}

int TDCGridView::TopRow() const {
    return verticalScrollBar()->value();
}

int TDCGridView::rowAt(int Y) const {
    // Division truncates towards zero, so without this test a Y of -5 would hit the top row.
    if (Y < 0) return -1;
    // With top row 1000 and 20-pixel rows, Y 45 gives row 1002. The sum is 64-bit, and a point
    // below the last row gives -1.
    const qint64 Row = qint64(TopRow()) + Y / FRowHeight;
    return Row < RowCount() ? int(Row) : -1;
}

int TDCGridView::columnAt(int X) const {
    return FHeader->logicalIndexAt(X);
}

QRect TDCGridView::visualRect(const QModelIndex& Index) const {
    if (!Index.isValid() || Index.model() != model() || isColumnHidden(Index.column())) return {};
    // With the grid shown, the right and bottom pixel of each cell belong to the lines and are
    // left out of its rectangle.
    const int Grid = FShowGrid ? 1 : 0;
    return {FHeader->sectionViewportPosition(Index.column()), ClampY(RowY(Index.row())),
            FHeader->sectionSize(Index.column()) - Grid, FRowHeight - Grid};
}

QModelIndex TDCGridView::indexAt(const QPoint& Point) const {
    const int Row = rowAt(Point.y()), Column = columnAt(Point.x());
    if (Row < 0 || Column < 0) return {};
    return model()->index(Row, Column, rootIndex());
}

void TDCGridView::scrollTo(const QModelIndex& Index, ScrollHint Hint) {
    if (!Index.isValid() || Index.model() != model()) return;
    const int Row = Index.row(), Page = PageRows();
    QScrollBar* Bar = verticalScrollBar();
    switch (Hint) {
    case PositionAtTop:
        Bar->setValue(Row);
        break;
    case PositionAtBottom:
        // Row 30 with a page of 10 puts row 21 at the top. Near the start the result can be
        // negative; the scroll bar limits it to its range.
        Bar->setValue(Row - Page + 1);
        break;
    case PositionAtCenter:
        Bar->setValue(Row - Page / 2);
        break;
    case EnsureVisible:
        if (Row < TopRow())
            Bar->setValue(Row);
        else if (Row >= TopRow() + Page)
            Bar->setValue(Row - Page + 1);
        break;
    }
    // The row is scrolled into view even for a hidden column; only the horizontal part is skipped.
    if (isColumnHidden(Index.column())) return;
    const int X = FHeader->sectionPosition(Index.column()), W = FHeader->sectionSize(Index.column());
    const int View = viewport()->width();
    QScrollBar* HBar = horizontalScrollBar();
    // A column wider than the viewport is aligned at its left edge, since it can't fit completely.
    // Otherwise the view moves just far enough to show the whole column.
    if (X < HBar->value() || W > View)
        HBar->setValue(X);
    else if (X + W > HBar->value() + View)
        HBar->setValue(X + W - View);
}

QModelIndex TDCGridView::moveCursor(CursorAction Action, Qt::KeyboardModifiers Modifiers) {
    const int Rows = RowCount();
    if (!model() || Rows == 0) return {};
    const QModelIndex Current = currentIndex();
    if (!Current.isValid()) return model()->index(TopRow(), std::max(0, FHeader->logicalIndex(0)), rootIndex());
    int Row = Current.row();
    // Movement runs over visual positions, so the arrow keys follow the order on screen after
    // columns are moved; the result is turned back into a logical column at the end.
    int Visual = FHeader->visualIndex(Current.column());
    const int Columns = FHeader->count();
    // The next shown column from Visual in Step's direction; Visual itself when there is none.
    const auto Shown = [&](int From, int Step) {
        for (int V = From; V >= 0 && V < Columns; V += Step)
            if (!FHeader->isSectionHidden(FHeader->logicalIndex(V))) return V;
        return -1;
    };
    // Shown gives -1 past the edge. Keeping Visual then makes a move left from the first shown
    // column stay there instead of wrapping to another row.
    const auto Column = [&](int From, int Step) {
        const int V = Shown(From, Step);
        return V < 0 ? Visual : V;
    };
    const bool Ctrl = Modifiers & Qt::ControlModifier;
    switch (Action) {
    case MoveUp:
        Row = std::max(0, Row - 1);
        break;
    case MoveDown:
        Row = std::min(Rows - 1, Row + 1);
        break;
    case MovePageUp:
        Row = std::max(0, Row - PageRows());
        break;
    case MovePageDown:
        Row = int(std::min<qint64>(Rows - 1, qint64(Row) + PageRows()));
        break;
    case MoveHome:
        Visual = Column(0, 1);
        if (Ctrl) Row = 0;
        break;
    case MoveEnd:
        Visual = Column(Columns - 1, -1);
        if (Ctrl) Row = Rows - 1;
        break;
    case MoveLeft:
    case MovePrevious:
        Visual = Column(Visual - 1, -1);
        break;
    case MoveRight:
    case MoveNext:
        Visual = Column(Visual + 1, 1);
        break;
    }
    return model()->index(Row, FHeader->logicalIndex(Visual), rootIndex());
}

int TDCGridView::horizontalOffset() const {
    return horizontalScrollBar()->value();
}

int TDCGridView::verticalOffset() const {
    // 200,000,000 rows of 20 pixels would be 4,000,000,000, more than int holds, so the offset
    // stops at INT_MAX.
    return int(std::min<qint64>(INT_MAX, qint64(TopRow()) * FRowHeight));
}

bool TDCGridView::isIndexHidden(const QModelIndex& Index) const {
    return isColumnHidden(Index.column());
}

void TDCGridView::setSelection(const QRect& Rect, QItemSelectionModel::SelectionFlags Command) {
    const int Rows = RowCount();
    if (!selectionModel() || Rows == 0) return;
    // Above the viewport the division has to round down, not towards zero. With 20-pixel rows and
    // top row 100, a top of -5 gives row 99 and -21 gives row 98.
    const QRect R = Rect.normalized();
    // Rows are chosen whole; a rectangle reaching past the first or last row takes the rows it covers.
    const qint64 First = qint64(TopRow()) + (R.top() < 0 ? -1 - (-1 - R.top()) / FRowHeight : R.top() / FRowHeight);
    const qint64 Last =
        qint64(TopRow()) + (R.bottom() < 0 ? -1 - (-1 - R.bottom()) / FRowHeight : R.bottom() / FRowHeight);
    if (Last < 0 || First >= Rows) return;
    const int Columns = model()->columnCount(rootIndex());
    const QItemSelection Selection(model()->index(int(std::max<qint64>(0, First)), 0, rootIndex()),
                                   model()->index(int(std::min<qint64>(Rows - 1, Last)), Columns - 1, rootIndex()));
    selectionModel()->select(Selection, Command);
}

QRegion TDCGridView::visualRegionForSelection(const QItemSelection& Selection) const {
    QRegion Region;
    const QRect View = viewport()->rect();
    for (const QItemSelectionRange& Range : Selection) {
        // The bottom edge is the top of the row after the range, so the strip includes the last
        // row's grid line.
        const int Top = ClampY(RowY(Range.top())), Bottom = ClampY(RowY(Range.bottom() + 1));
        Region += QRect(0, Top, View.width(), Bottom - Top).intersected(View);
    }
    return Region;
}

void TDCGridView::paintEvent(QPaintEvent* Event) {
    QPainter Painter(viewport());
    const QRect Area = Event->rect();
    const int Rows = RowCount();
    if (model() && Rows > 0) {
        QStyleOptionViewItem Base;
        initViewItemOption(&Base);
        // Cell texts skip the shaping step unless their script needs it: it was most of a page's paint. Set once
        // here, so the cells share the font instead of each detaching its own.
        Base.font.setStyleStrategy(QFont::PreferNoShaping);
        const QModelIndex Current = currentIndex();
        const bool Focus = (hasFocus() || viewport()->hasFocus()) && Current.isValid();
        const QItemSelectionModel* Selection = selectionModel();
        const int Grid = FShowGrid ? 1 : 0;
        const QPen GridPen(QColor::fromRgba(QRgb(style()->styleHint(QStyle::SH_Table_GridLineColor, &Base, this))), 0,
                           Qt::SolidLine);
        const int Columns = FHeader->count();
        int FirstVisual = FHeader->visualIndexAt(Area.left());
        int LastVisual = FHeader->visualIndexAt(Area.right());
        // The header answers -1 for a point beyond its last column; the range then widens to the
        // first or last column.
        if (FirstVisual < 0) FirstVisual = 0;
        if (LastVisual < 0) LastVisual = Columns - 1;
        // Starts at the first row the exposed area touches and stops at the first one below it, so
        // the work depends on the area's height, not on the row count.
        const int FirstRow = std::max(TopRow(), rowAt(std::max(0, Area.top())));
        for (int Row = FirstRow; Row >= 0 && Row < Rows; ++Row) {
            const int Y = ClampY(RowY(Row));
            if (Y > Area.bottom()) break;
            const bool RowSelected = Selection && Selection->isRowSelected(Row, rootIndex());
            for (int V = FirstVisual; V <= LastVisual; ++V) {
                const int Column = FHeader->logicalIndex(V);
                if (FHeader->isSectionHidden(Column)) continue;
                const QModelIndex Index = model()->index(Row, Column, rootIndex());
                // A fresh copy for each cell, so selected and focus flags don't carry over to the
                // next.
                QStyleOptionViewItem Option = Base;
                Option.rect = QRect(FHeader->sectionViewportPosition(Column), Y, FHeader->sectionSize(Column) - Grid,
                                    FRowHeight - Grid);
                if (RowSelected || (Selection && Selection->isSelected(Index))) Option.state |= QStyle::State_Selected;
                if (Focus && Index == Current) Option.state |= QStyle::State_HasFocus;
                style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &Option, &Painter, this);
                if (QAbstractItemDelegate* D = itemDelegateForIndex(Index)) D->paint(&Painter, Option, Index);
                if (Grid) {
                    Painter.setPen(GridPen);
                    // The pixel the cell left free: a column at 0 with width 80 has a cell over 0
                    // to 78 and its line at 79.
                    const int Right = Option.rect.right() + 1;
                    Painter.drawLine(Right, Y, Right, Y + FRowHeight - 1);
                }
            }
            if (Grid) {
                Painter.setPen(GridPen);
                Painter.drawLine(Area.left(), Y + FRowHeight - 1, Area.right(), Y + FRowHeight - 1);
            }
        }
    }
    if (Clearing || !model() || Rows > 0 || EmptyText.isEmpty()) return;
    Painter.setFont(font());
    Painter.drawText(viewport()->rect(), Qt::AlignCenter, EmptyText);
}

void TDCGridView::updateGeometries() {
    const int H = FHeader->isHidden()
                      ? 0
                      : qBound(FHeader->minimumHeight(), FHeader->sizeHint().height(), FHeader->maximumHeight());
    // Comes first because the margin moves the viewport whose geometry is read below. Setting it
    // only on a difference keeps a resize caused by the margin from setting it again.
    if (viewportMargins().top() != H) setViewportMargins(0, H, 0, 0);
    const QRect View = viewport()->geometry();
    FHeader->setGeometry(View.left(), View.top() - H, View.width(), H);
    const QSize Size = viewport()->size();
    // One step of the vertical bar is one row, so its range stays within int at any row count.
    verticalScrollBar()->setRange(0, std::max(0, RowCount() - PageRows()));
    verticalScrollBar()->setPageStep(PageRows());
    verticalScrollBar()->setSingleStep(1);
    // Columns totalling 900 pixels in a 600-pixel viewport give a range of 0 to 300.
    horizontalScrollBar()->setRange(0, std::max(0, FHeader->length() - Size.width()));
    horizontalScrollBar()->setPageStep(Size.width());
    horizontalScrollBar()->setSingleStep(20);
    // A shrinking range can pull the bar's value back, so the header takes the offset after the
    // ranges are set.
    FHeader->setOffset(horizontalOffset());
    QAbstractItemView::updateGeometries();
}

// DX arrives in pixels but DY in rows, as the scroll modes set it.
void TDCGridView::scrollContentsBy(int DX, int DY) {
    if (DX) {
        FHeader->setOffset(horizontalOffset());
        viewport()->scroll(DX, 0);
    }
    if (DY) {
        // A short scroll shifts the existing pixels, so only the uncovered rows need painting.
        // From a full page on nothing useful remains to shift, and skipping it also keeps the
        // product with the row height small.
        if (std::abs(qint64(DY)) < PageRows())
            viewport()->scroll(0, DY * FRowHeight);
        else
            viewport()->update();
    }
}
