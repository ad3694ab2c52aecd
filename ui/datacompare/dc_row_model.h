#pragma once

// The rows of a stored data compare result as an item model: the column lists of both view modes, the class views,
// rows bound to index records on demand, their texts, cell states, colours and checks. No widget: the grid form
// shows it, the report pages read rows through it.

#include "core/model/data_compare_types.h"
#include "datacompare/dc_data.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QPixmap>
#include <QSet>
#include <functional>
#include <vector>

class TDCColumn;
class TDCTable;
class TDC_Result;

enum TViewMode { vmStandard, vmSideBySide };

class TDCRowModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // Roles beyond Qt's: the row's index status, the cell state code, whether the cell is an absent value (hatched),
    // whether it differs from the other side.
    enum { StatusRole = Qt::UserRole + 1, CellStateRole, HatchRole, DiffersRole };

    explicit TDCRowModel(QObject* Parent = nullptr);
    ~TDCRowModel() override;

    // Column lists. Standard appends to List; side-by-side empties it first.
    static void StandardHeaderList(TDCTable& Table, std::vector<TDCHeaderEntry>& List);
    static void SideBySideHeaderList(TDCTable& Table, std::vector<TDCHeaderEntry>& List);
    static QString CalcHint(const TDCColumn& Col);
    // Rows a style shows, summed in 64 bits.
    static qint64 TotalRowsWithFilt(const DataCompare::TDataHeader& Header, TCalcStyle Style);
    // The statuses a style accepts, one bit per status.
    static quint32 WhatStyle(TCalcStyle Style);
    static bool InitialCheckState(const DataCompare::TIndexData& Rec, const TDC_Result& Result);
    // 1 with a MySQL side, else 2 with an Oracle side, else 0; by connection class names.
    static int ServerModeFor(const QString& SrcConnection, const QString& TgtConnection);
    // Whether a cell state code marks a cell that differs from the other side.
    static bool IsDiffState(int State) { return State == 1 || State == 5 || (State >= 20 && State <= 30); }

    // Column font colours.
    static constexpr QRgb KeyColour = 0x0680C1, NotComparedColour = 0x00B500, CompDiffColour = 0x547807;

    // Set before Open; not owned.
    TDCTable* Table = nullptr;
    TDC_Result* Result = nullptr;
    TIndexer* Indexer = nullptr;
    // Whether the host is writing a script (checks are refused then).
    std::function<bool()> IsScripting;
    // The rows of the grid's selection when Row is one of several selected; empty otherwise.
    std::function<QList<int>(int Row)> SelectionOf;
    // A row checked alone becomes the only selected and focused row.
    std::function<void(int Row)> OnRowChecked;
    // Composed failure texts of reads and checks, each row's once per view; the grid passes them to its sink.
    std::function<void(const QString& Text)> OnError;

    // Opens the result files of FileName; false with LoadError set.
    bool Open(const QString& FileName, int ServerMode);
    void Close();
    const QString& LoadError() const { return FLoadError; }
    bool IsOpen() const { return FData.Active(); }
    const DataCompare::TDataHeader& DataHeader() const { return FData.DataHeader; }
    TDC_Data& Data() { return FData; }

    // Rebuilds the columns and rows for Mode and Style.
    void SetView(TViewMode Mode, TCalcStyle Style);
    TViewMode ViewMode() const { return FMode; }
    TCalcStyle DisplayStyle() const { return FStyle; }
    // The rows the view would have; rowCount stops at INT_MAX.
    qint64 TotalViewRows() const { return FTotal; }
    bool RowsCapped() const { return FTotal > INT_MAX; }
    bool HasDifferences() const;
    bool FilterActive() const { return FData.FilterActive; }
    // Keeps the rows of the view whose values (as comma text) match Pattern; an empty pattern ends the filter.
    void SetFilter(const QString& Pattern, bool CaseSensitive);

    const std::vector<TDCHeaderEntry>& HeaderList() const { return FHeader; }
    int ColumnTag(int Col) const { return Col >= 0 && Col < int(FTags.size()) ? FTags[size_t(Col)] : 0; }
    bool ColumnHidden(int Col) const { return Col >= 0 && Col < int(FHidden.size()) && FHidden[size_t(Col)]; }
    QColor ColumnColour(int Col) const;
    static QPixmap DiffColumnPicture();

    // The index record a row shows, and its record number; false past the end or on a read failure.
    bool BindRow(int Row, DataCompare::TIndexData& Rec, qint64* RecNo = nullptr);
    // Reads a row's cells (with the leading non-data entries) into Cells.
    bool LoadRow(int Row, TDCTextRow& Cells);
    QString CellText(int Row, int Col);
    // The rows of the standard view in order, for a reader of every row (the report pages): read in one sweep along
    // the view, none bound or cached on the way. Visit gets each row's index record and stored cells (reused between
    // rows) and answers whether to go on. False when a read fails or the view is side by side.
    bool ReadRowsInOrder(const std::function<bool(const DataCompare::TIndexData&, const TDCRowCells&)>& Visit);
    // For a row of Count stored cells: per column of the view, the stored cell whose text LoadRow shows there, -1
    // for none.
    std::vector<int> StoredCellsOfColumns(int Count);
    int CellState(int Row, int Col);
    bool IsAbsent(int Row, int Col);
    // Checks or unchecks a row (and a changed row's other half), queuing the writes; false when refused.
    bool CheckRow(int Row, bool Checked);
    bool IsChecked(int Row);
    // Checks or unchecks every row of a class (0 all, 1 only in source, 2 only in target, 3 changed): the class
    // flags of the result, and one request that writes the class on file; false when refused.
    bool ChangeSelection(int AType, bool Selected);
    // A multi-selection's check: every row to the opposite of its own state.
    bool ToggleRows(const QList<int>& Rows);

    int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& Parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& Index, int Role) const override;
    bool setData(const QModelIndex& Index, const QVariant& Value, int Role) override;
    Qt::ItemFlags flags(const QModelIndex& Index) const override;
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override;

signals:
    // A check of the grid changed the selection (the host refreshes its counters).
    void RowsChecked();

private:
    struct TBound {
        DataCompare::TIndexData Rec;
        qint64 RecNo = -1;
    };
    // The record after RecNo in the current view; -1 at the end.
    qint64 NextInView(const DataCompare::TIndexData& Rec, qint64 RecNo);
    qint64 FirstInView();
    qint64 PrevInView(const DataCompare::TIndexData& Rec, qint64 RecNo);
    qint64 LastInView();
    bool InView(const DataCompare::TIndexData& Rec) const;
    bool ReadRecord(qint64 RecNo, DataCompare::TIndexData& Rec);
    // A scanning view's test of record N: a damaged record is a row of every view, which then shows why it fails.
    bool InViewOrDamaged(qint64 N, DataCompare::TIndexData& Rec);
    // The damaged records' class is unknown, so the header's count may leave them no row: the scanning view counts
    // its rows once it meets one, and grows to hold them. The count reads a bounded step of records per turn of the
    // event loop, so the grid answers between them; a new view or file ends it.
    void CountScannedRows(quint32 Run);
    void EndCount();
    bool FDamageCounted = false;
    quint32 FCountRun = 0;
    qint64 FCountAt = 0, FCountedRows = 0;
    bool Damaged() const { return !FData.ReadError().isEmpty(); }
    QString DamageText() const { return QStringLiteral("The stored result is damaged: ") + FData.ReadError(); }
    const TBound* Bound(int Row);
    void SetupHeader();
    void Compact(TDCTextRow& Cells);
    int EntryOf(int Col) const;

    TDC_Data FData;
    QString FFileName, FLoadError;
    TViewMode FMode = vmStandard;
    TCalcStyle FStyle = csAll;
    qint64 FTotal = 0;
    std::vector<TDCHeaderEntry> FHeader;
    std::vector<int> FTags;
    std::vector<bool> FHidden;
    // Record numbers of every 1,024th row of a chained view.
    std::vector<qint64> FCheckpoints;
    // Record numbers of the last row and of every 1,024th row before it.
    std::vector<qint64> FBackCheckpoints;
    QHash<int, TBound> FCache;
    // With a filter: the view rows it keeps, in order.
    std::vector<int> FFiltered;
    // Marks queued to the indexer, shown before it has written them: record number to ManualSelect (2 checked).
    QHash<qint64, qint8> FPending;
    int FCachedRow = -1;
    TDCTextRow FCells;
    QSet<int> FReported;
    void Report(int Row, const QString& Text);
};
