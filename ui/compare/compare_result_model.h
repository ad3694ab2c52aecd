#pragma once

// The rows of the schema compare tab: the records built from a compare result, the item model the result tree reads
// them through, its sort, and the column layout kept in the project's result layout.

#include "core/model/compare_results.h"
#include "core/settings/settings_types.h"

#include <QAbstractItemModel>
#include <QList>
#include <QString>
#include <memory>
#include <vector>

class TBaseTable;
class TCompareLayout;
class TSchema;

// Column indexes of the result tree; the layout may move their positions.
enum TResultColumn {
    rcType,
    rcSourceOwner,
    rcSourceName,
    rcStatus,
    rcSelect,
    rcTargetOwner,
    rcTargetName,
    rcColumnCount
};

// The records of one fill. Children holds each group's rows in list order, so a row finds its record by group and
// ID at once.
struct TResultRecords {
    std::vector<std::unique_ptr<TResultGroup>> GroupList;
    std::vector<std::unique_ptr<TResult>> ResultList;
    std::vector<std::vector<TResult*>> Children;
    TGroupStyle Style = gsNone;
    bool HasResults = false;
    int Total = 0, TotalSame = 0, TotalDiff = 0, TotalNIT = 0, TotalNIS = 0;

    void Clear();
    // The record of a group's row, or null.
    TResult* Child(int GroupID, int ID) const;
};

// Drops the results on a system schema, then builds the records of Style and counts them. Without results the
// records stay empty and HasResults false.
void FillResultLists(TCompareResults* Results, TGroupStyle Style, TResultRecords& Records);

// The key the project item remembers a deselected row by: the four names joined by U+001F, so that no two rows
// share one.
QString UnselectedKey(const TResult& Row);
// The selection label for R result rows, C of them not equal and S selected; Grey when it is shown grey.
QString SelectionLabelText(int R, int C, int S, bool* Grey = nullptr);

// The selection summary of a group's rows (all of them, shown or not): "(All %d Selected)", "(None Selected of
// %d)", "(%d Selected of %d)", empty when none differs, "No Objects" without rows.
QString GroupSelectionSummary(const std::vector<TResult*>& Children);
// A group row's title with Visible of its rows shown.
QString GroupRowText(const TResultGroup& Group, int Visible, const QString& Summary);
// Whether a group row offers its select and deselect pictures: not on equal or not supported groups.
bool GroupShowsChecks(const TResultGroup& Group);

// "Modified: YYYY-MM-DD" of a date kept as days since 1899-12-30; empty for 0.
QString ModifiedText(double Days);
// The hint of a result row's status or selection column; empty elsewhere.
QString ResultHint(const TResult& Row, int Column, bool Reversed, bool DependOn);
QString AutoMapHint(const TBaseTable* Table, bool StopAutoMap);
// The column titles, normal or reversed.
QString ColumnTitle(int Column, bool Reversed);

// Layout strings.
// One width per column: an entry that is not a number counts 10, a missing one 0.
QList<int> ParseColumnWidths(const QString& Widths, int Count);
// The position of each column: identity unless there is one digit per column; a bad digit keeps the index.
QList<int> ParseColumnOrder(const QString& Order, int Count);
// The tab identifier at each position of the definition display.
QList<int> ParseTabsOrder(const QString& Order, int TabCount);
// A tree this narrow shows the Type column's picture alone.
inline bool NarrowResultTree(int ClientWidth) {
    return ClientWidth <= 1024;
}
// Even widths for a tree of ClientWidth; TypeWidth is the kept Type width on a tree wider than 1024. An owner width of
// 0 or more (an owner column with nothing in it) takes that column's place, and the name columns share what it frees.
QList<int> EvenColumnWidths(int ClientWidth, int TypeWidth, int SourceOwnerWidth = -1, int TargetOwnerWidth = -1);
// The next alignment of a header right-click: left, centre, right, left.
Qt::Alignment NextAlignment(Qt::Alignment Current);
QChar AlignLetter(Qt::Alignment Align);
Qt::Alignment AlignFromLetter(QChar Letter, Qt::Alignment Default);

// The toolbar's compact state for a tab client width W and the visible Alerts and Log buttons (0 full .. 7 most
// compact), and whether the Depend and Allow Drop buttons are compact.
int OtherToolState(int W, bool AlertsVisible, bool LogVisible);
bool CompactDependButtons(int W, bool AlertsVisible, bool LogVisible);

// The result tree's model: group rows (grouped styles) over result rows, or result rows alone. Visibility and order
// live here, not in the view.
class TCompareResultModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum TRole {
        RecordRole = Qt::UserRole + 1, // TResult* of a result row
        GroupRole,                     // TResultGroup* of a group row
        StatusRole,
        SelectedRole,
        // The selection box can change: not equal, not only the column order, supported.
        SelectableRole,
        SecondLineRole, // the date line of the name columns
    };

    explicit TCompareResultModel(QObject* Parent = nullptr);

    // The records stay the caller's; Reset rebuilds the rows from their Visible flags.
    void SetRecords(const TResultRecords* Records, const TSchema* Source, const TSchema* Target);
    void Reset();
    const TResultRecords* Records() const { return FRecords; }
    bool Grouped() const { return FRecords && FRecords->Style != gsNone; }

    void SetShowModDate(bool Value);
    bool ShowModDate() const { return FShowModDate; }
    void SetReversed(bool Value);
    bool Reversed() const { return FReversed; }
    void SetGrayOwners(bool Value) { FGrayOwners = Value; }
    bool GrayOwners() const { return FGrayOwners; }
    void SetDependOn(bool Value) { FDependOn = Value; }
    void SetAlignment(int Column, Qt::Alignment Align);
    Qt::Alignment Alignment(int Column) const { return FAlign[size_t(Column)]; }

    // Sort codes 1 to 9 (Type .. target modification date); 0 none.
    void SortByCode(int Code, bool Descending);
    int SortCode() const { return FSortCode; }
    bool SortDescending() const { return FSortDesc; }
    static int CodeOfColumn(int Column) { return Column + 1; }
    static int ColumnOfCode(int Code);

    TResult* RecordAt(const QModelIndex& Index) const;
    TResultGroup* GroupAt(const QModelIndex& Index) const;
    QModelIndex IndexOf(const TResult* Row, int Column = 0) const;
    QString CellText(const TResult& Row, int Column) const;
    // The first visible result row, or an invalid index.
    QModelIndex FirstResultRow() const;
    // The title of group row Group (its shown rows are kept per pass, not counted per paint).
    QString GroupText(int Group) const;

    QModelIndex index(int Row, int Column, const QModelIndex& Parent = {}) const override;
    QModelIndex parent(const QModelIndex& Child) const override;
    int rowCount(const QModelIndex& Parent = {}) const override;
    int columnCount(const QModelIndex& Parent = {}) const override;
    QVariant data(const QModelIndex& Index, int Role = Qt::DisplayRole) const override;
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& Index) const override;
    void sort(int Column, Qt::SortOrder Order = Qt::AscendingOrder) override;

private:
    void Build();
    void SortRows();
    bool Less(const TResult* A, const TResult* B) const;
    QString TypeText(const TResult& Row) const;

    const TResultRecords* FRecords = nullptr;
    const TSchema* FSource = nullptr;
    const TSchema* FTarget = nullptr;
    // The shown rows of each group (one list when flat) in their order, and each row's place in it.
    std::vector<std::vector<TResult*>> FRows;
    std::vector<int> FGroupRow;
    bool FShowModDate = false;
    bool FReversed = false;
    bool FGrayOwners = false;
    bool FDependOn = false;
    int FSortCode = 0;
    bool FSortDesc = false;
    Qt::Alignment FAlign[rcColumnCount];
};
