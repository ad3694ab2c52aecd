#pragma once

#include "widgets/group_color.h"

#include <QHeaderView>
#include <QPixmap>
#include <QStyledItemDelegate>

class TCompareResultModel;
class TImageList;
struct TResult;
struct TResultGroup;

// The parts of a group row a click or hint resolves against, in the order of the test.
enum TGroupPart { gpNone, gpName, gpArrow, gpUnCheck, gpCheck, gpObject };
struct TGroupParts {
    QRect Name, Arrow, UnCheck, Check, Object;
    bool Checks = false;
    // Count buttons of a kind group (null where not shown): clicks pass over them.
    QRect Added, Diff, Delete, Sum;
    QString AddedText, DiffText, DeleteText, SumText;
};
// Places the parts on group row Row (the whole row's rectangle); the count buttons fit their texts in Metrics.
TGroupParts GroupPartsOf(const QRect& Row, const TResultGroup& Group, const QFontMetrics& Metrics);
TGroupPart GroupPartAt(const TGroupParts& Parts, const QPoint& At);
QString GroupPartHint(TGroupPart Part);
// A group row's face: focused or selected, under the mouse, or neither.
TGroupColor GroupRowColors(bool Focused, bool Hot);

// Pictures of the result tree: status, drop-and-re-create, auto map on and off, temporal, reversed not-in-target.
enum TResultPicture {
    rpSame,
    rpAdded,
    rpDeleted,
    rpModified,
    rpColOrder,
    rpDropCreate,
    rpAutoMapOn,
    rpAutoMapOff,
    rpTemporal,
    rpReversedDeleted
};
QPixmap ResultPicture(TResultPicture Picture);
// The same pictures as a list, indexed by TResultPicture.
const TImageList* ResultPictureList();
// The status column's pictures of a row: one, or the status and a second one.
QList<TResultPicture> StatusPictures(const TResult& Row, bool Reversed);

// Paints the rows of the result tree: group rows across the row as "%d %s", result rows with the type picture and
// name, one or two text lines, the status pictures and the selection box. Heights: 24, or 35 for result rows while
// modification dates show.
class TResultDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    TResultDelegate(TCompareResultModel* Model, QObject* Parent = nullptr);

    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;

    // The tree's client width below which the Type column draws no text.
    int ClientWidth = 0;

private:
    void PaintGroup(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const;
    void PaintText(QPainter* Painter, const QStyleOptionViewItem& Option, const TResult& Row, int Column,
                   int PictureWidth) const;

    TCompareResultModel* FModel;
};

// The result tree's header: every cell on the common gradient, the selection column with its check picture.
class TResultHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit TResultHeader(QWidget* Parent = nullptr);

protected:
    void paintSection(QPainter* Painter, const QRect& Rect, int LogicalIndex) const override;
};
