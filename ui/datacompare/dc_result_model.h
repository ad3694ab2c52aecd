#pragma once

// The table list of a data compare result: one row per compared table with its class counts and selections, the
// sums over all tables, sorting, the four result filters, the name search, the layout texts, the column widths and
// the texts of the run log. No widget: the result tab shows it.

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

class TBaseList;
class TDC_Result;
class TDataCompareProject;

// Sums over the tables of a result.
struct TDCTotals {
    qint64 TotInSrc = 0, TotDiff = 0, TotInTgt = 0, TotSame = 0, TotalDiffs = 0;
    int NumInSrc = 0, NumDiff = 0, NumInTgt = 0, NumSame = 0, Tables = 0;
};

enum TFindFeature { ffCaseSensitive = 1, ffIgnoreName = 2, ffPRevious = 4, ffDeepSearch = 8 };

// The stored layout of the list, parsed.
struct TDCListLayout {
    static constexpr int Columns = 10;
    // Position of each column; -1 keeps the column where it is.
    std::array<int, Columns> Positions{};
    std::array<int, Columns> Widths{};
    std::array<Qt::Alignment, Columns> Aligns{};
    bool Applied = false;
};

class TDCResultModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum TColumn {
        colType,
        colSrcOwner,
        colSrcName,
        colIdentical,
        colInSource,
        colDifferent,
        colInTarget,
        colTgtName,
        colTgtOwner,
        colOptions
    };
    // Roles beyond Qt's: the selection mark of a class column (-1 none, 0 off, 1 on, 2 partial), the index of the
    // row's result in the result list.
    enum { MarkRole = Qt::UserRole + 1, ResultIndexRole };
    static constexpr int ColumnCount = TDCListLayout::Columns;
    static const std::array<int, ColumnCount> DesignWidths;

    explicit TDCResultModel(QObject* Parent = nullptr);

    // Sorts the list by source owner and name, then shows one row per result. Not owned.
    void SetResults(TBaseList* Results);
    TBaseList* Results() const { return FResults; }
    // Every row's three class selections on, then off by the project's selection switches.
    void InitialSelection(const TDataCompareProject& Project);
    int Total() const { return int(FRows.size()); }
    TDC_Result* Result(int Row) const;
    int ResultIndex(int Row) const { return Row >= 0 && Row < Total() ? FRows[size_t(Row)] : -1; }
    int RowOfIndex(int Index) const;

    static TDCTotals CalcTotals(const TBaseList* Results);

    // Sorts by a column (1-8); the same column again reverses. Columns 0 and 9 do not sort.
    void SortBy(int Column);
    void Sort(int Column, bool Descending);
    int SortColumn() const { return FSortColumn; }
    bool SortDescending() const { return FSortDesc; }

    // Result filters 1-4: In Source, In Target, Different, only identical. Returns how many rows they hide.
    int ApplyFilter(const std::array<bool, 4>& Switches);
    bool IsHidden(int Row) const { return Row >= 0 && Row < Total() && FHidden[size_t(Row)]; }
    int TotalFiltered() const { return FTotalFiltered; }
    int FirstVisible() const;

    // The next (or previous) visible row after From whose names match Text; wraps; -1 without a match.
    int FindText(int From, const QString& Text, int Features) const;

    // Column 4, 5 or 6: the class (1, 3 or 2) whose selection the cell holds; 0 for other columns.
    static int ClassOfColumn(int Column);
    // Inverts the class selection of a cell; false when the table has no rows of the class.
    bool ToggleClass(int Row, int Column);
    // Inverts script option Icon (1-3) of a row.
    void ToggleOption(int Row, int Icon);
    // AType 0 all three classes, 1 In Source, 2 In Target, 3 or 4 Different.
    void SetAllSelection(int AType, bool Value);
    void RowChanged(int Row);
    void AllChanged();

    static QString CellText(const TDC_Result& R, int Column);
    // Icon: the option picture under the mouse in column 9 (1-3), 0 elsewhere.
    static QString CellHint(const TDC_Result& R, int Column, int Icon = 0);
    static int MarkOf(const TDC_Result& R, int Column);

    // Header: 1 the check-all picture (first 16 px of a class column), 2 the uncheck-all picture (18-34 px), 0 else.
    static int HeaderHit(int XInColumn);
    // Column 9: which option icon (1-3) lies under X pixels from the cell's left edge; 0 none.
    static int OptionIconAt(int XInCell, int IconWidth);
    static constexpr int MarkLeft = 5, MarkTextGap = 22, HeaderCaptionLeft = 34, SortArrowWidth = 18;

    // Layout texts: one digit per column for the order, a letter (L, R, C) per column for alignment, and decimal
    // widths each followed by ",".
    static TDCListLayout ParseLayout(const QString& Order, const QString& Align, const QString& Widths);
    static QString OrderText(const std::array<int, ColumnCount>& Positions);
    static QString AlignText(const std::array<Qt::Alignment, ColumnCount>& Aligns);
    static QString WidthsText(const std::array<int, ColumnCount>& Widths);
    // Widths for a list whose client area is ClientWidth wide; a narrow list keeps the owner and name columns
    // readable and scrolls sideways.
    static std::array<int, ColumnCount> EvenColumns(int ClientWidth);
    static constexpr int MinOwnerWidth = 90, MinNameWidth = 100;
    // The smallest width the list's own sizing gives a column (the user may go below it).
    static int MinWidth(int Column);
    Qt::Alignment ColumnAlign(int Column) const { return FAligns[size_t(Column)]; }
    void SetColumnAlign(int Column, Qt::Alignment A) { FAligns[size_t(Column)] = A; }
    const std::array<Qt::Alignment, ColumnCount>& Aligns() const { return FAligns; }

    // The compare log's result lines and the nothing-to-script lines (without the project and side lines).
    static QStringList CompareLogLines(const TDCTotals& T);
    static QString NothingToScriptLine(const TDCTotals& T);

    int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& Parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& Index, int Role) const override;
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override;

private:
    TBaseList* FResults = nullptr;
    std::vector<int> FRows;
    std::vector<bool> FHidden;
    int FTotalFiltered = 0;
    int FSortColumn = -1;
    bool FSortDesc = false;
    std::array<Qt::Alignment, ColumnCount> FAligns{};
};
