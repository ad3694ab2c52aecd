#pragma once

// The row grid's view: rows of one height placed by arithmetic under a header of columns. A table view keeps a
// vertical header entry for every row; a result of millions of rows would hold megabytes for rows nobody sees.

#include <QAbstractItemView>

class QHeaderView;

class TDCGridView : public QAbstractItemView {
    Q_OBJECT
public:
    explicit TDCGridView(QWidget* Parent = nullptr);

    bool Clearing = false;
    QString EmptyText;

    QHeaderView* horizontalHeader() const { return FHeader; }
    void setModel(QAbstractItemModel* Model) override;
    void setShowGrid(bool Show);
    bool showGrid() const { return FShowGrid; }
    // The height of every row; follows the font unless set.
    void setRowHeight(int Height);
    int rowHeight() const { return FRowHeight; }
    int columnWidth(int Column) const;
    void setColumnWidth(int Column, int Width);
    bool isColumnHidden(int Column) const;
    void setColumnHidden(int Column, bool Hide);
    void selectRow(int Row);
    // The row and column at a viewport position; -1 outside the rows or columns.
    int rowAt(int Y) const;
    int columnAt(int X) const;
    // The first row shown at the top of the viewport.
    int TopRow() const;

    QRect visualRect(const QModelIndex& Index) const override;
    void scrollTo(const QModelIndex& Index, ScrollHint Hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& Point) const override;

protected:
    QModelIndex moveCursor(CursorAction Action, Qt::KeyboardModifiers Modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex& Index) const override;
    void setSelection(const QRect& Rect, QItemSelectionModel::SelectionFlags Command) override;
    QRegion visualRegionForSelection(const QItemSelection& Selection) const override;
    void paintEvent(QPaintEvent* Event) override;
    void updateGeometries() override;
    void scrollContentsBy(int DX, int DY) override;
    void changeEvent(QEvent* Event) override;

private:
    int RowCount() const;
    // Rows that fit wholly in the viewport, at least one.
    int PageRows() const;
    // The viewport y of Row's top; may lie outside the viewport.
    qint64 RowY(int Row) const { return qint64(Row - TopRow()) * FRowHeight; }
    void Relayout();

    QHeaderView* FHeader = nullptr;
    bool FShowGrid = true;
    bool FFixedHeight = false;
    int FRowHeight = 20;
};
