#pragma once

// The result tree's view: rows of a two-level model (top-level rows, each with its children) placed by arithmetic,
// so expanding or collapsing a group costs the number of top-level rows, not the number of rows shown. Top-level
// rows share one height, and so do all children; with uniform row heights every row takes the top-level height.

#include <QAbstractItemView>
#include <QPersistentModelIndex>
#include <vector>

class QHeaderView;

class TResultView : public QAbstractItemView {
    Q_OBJECT
public:
    explicit TResultView(QWidget* Parent = nullptr);

    QHeaderView* header() const { return FHeader; }
    // Takes ownership of Header.
    void setHeader(QHeaderView* Header);
    void setModel(QAbstractItemModel* Model) override;

    void setUniformRowHeights(bool Uniform);
    bool uniformRowHeights() const { return FUniform; }
    // Top-level rows whose first column is drawn across the whole row.
    void setFirstColumnSpanned(int Row, const QModelIndex& Parent, bool Span);
    bool isFirstColumnSpanned(int Row, const QModelIndex& Parent) const;

    bool isExpanded(const QModelIndex& Index) const;
    void setExpanded(const QModelIndex& Index, bool Expand);

    QRect visualRect(const QModelIndex& Index) const override;
    void scrollTo(const QModelIndex& Index, ScrollHint Hint = EnsureVisible) override;
    // The view at its top, Focused centred only when the top does not show it whole.
    void ShowFromTop(const QModelIndex& Focused);
    QModelIndex indexAt(const QPoint& Point) const override;
    void reset() override;
    // Content height of every row shown; for tests and the benches.
    int ContentHeight() const { return FTop.empty() ? 0 : FTop.back(); }

public slots:
    void expand(const QModelIndex& Index) { setExpanded(Index, true); }
    void collapse(const QModelIndex& Index) { setExpanded(Index, false); }
    // Depth 0 and above open every top-level row (only two levels exist).
    void expandToDepth(int Depth);
    void expandAll() { expandToDepth(0); }
    void collapseAll();
    void selectAll() override;

signals:
    void expanded(const QModelIndex& Index);
    void collapsed(const QModelIndex& Index);

protected:
    QModelIndex moveCursor(CursorAction Action, Qt::KeyboardModifiers Modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex&) const override { return false; }
    void setSelection(const QRect& Rect, QItemSelectionModel::SelectionFlags Command) override;
    QRegion visualRegionForSelection(const QItemSelection& Selection) const override;
    void paintEvent(QPaintEvent* Event) override;
    void updateGeometries() override;
    void scrollContentsBy(int DX, int DY) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    bool viewportEvent(QEvent* Event) override;
    void rowsInserted(const QModelIndex& Parent, int Start, int End) override;
    void rowsAboutToBeRemoved(const QModelIndex& Parent, int Start, int End) override;

private:
    // A shown row: top-level row Top, and Child -1 for that row itself.
    struct TPos {
        int Top = -1;
        int Child = -1;
        bool Valid() const { return Top >= 0; }
    };
    void Relayout();
    void MeasureHeights();
    void ShiftFrom(int Top);
    int BlockHeight(int Top) const;
    TPos PosAtY(int Y) const;
    TPos PosOf(const QModelIndex& Index) const;
    QModelIndex IndexOf(const TPos& P, int Column = 0) const;
    int YOf(const TPos& P) const;
    int HeightOf(const TPos& P) const;
    TPos Next(const TPos& P) const;
    TPos Prev(const TPos& P) const;
    TPos Last() const;
    void UpdateRow(const QModelIndex& Index);

    QHeaderView* FHeader = nullptr;
    bool FUniform = false;
    int FTopHeight = 24;
    int FChildHeight = 24;
    // FTop[r] is the content y of top-level row r; the last entry is the content height.
    std::vector<int> FTop;
    std::vector<char> FOpen;
    std::vector<char> FSpanned;
    // The open rows, so that they stay open over a change of the model's layout.
    std::vector<QPersistentModelIndex> FOpenIndexes;
    QPersistentModelIndex FHover;
};
