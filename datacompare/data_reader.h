#pragma once

#include "core/base/model_types.h"
#include "datacompare/dc_cell.h"
#include "jobs/data_work.h"
#include "platform/dac/db_types.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TAlertList;
class TBaseConnection;
class TBaseDataCompareOptions;
class TBasePhysicalConnect;
class TDCColumn;
class TDCTable;
class TDC_Result;
class TDbField;
class TDbQuery;
class TOptions;
struct TDbTimestamp;

// Whether a mapped column brings its plain value as a second cell. Both sides must agree, or every later cell of
// one side would sit one place off the other side's.
bool HasPlainValueCell(const TDCColumn& Column);

// One side of a data compare: for one mapped table at a time it runs a SELECT ordered by the table's key and hands
// the engine the current row as cells, one per selected column. The server kinds derive from it.
class TBaseDataReader {
public:
    TBaseDataReader();
    virtual ~TBaseDataReader();
    TBaseDataReader(const TBaseDataReader&) = delete;
    TBaseDataReader& operator=(const TBaseDataReader&) = delete;

    TBasePhysicalConnect* PhysConnect = nullptr;
    TAlertList* DataAlerts = nullptr;
    bool IsTgt = false;
    TOptions* LoadOptions = nullptr;
    // The engine's list for this side; the reader owns the cells it points to.
    TZelvoDataList* RecData = nullptr;
    TBaseConnection* Connection = nullptr;
    QString LastErrorMgr;
    bool TotalRowsAvail = false;
    qint64 CurTotalRows = 0;
    bool HasMySQL = false;
    TErrorState ErrorState = esNone;
    TCvtTo ConvertTo = cvtNone;
    // Rows advanced in the current pass.
    qint64 CurrentTableRow = 0;
    TDC_Result* CurrentResult = nullptr;

    TDCTable* TableItem() const { return FTableItem; }
    const QString& CurQuery() const { return FCurQuery; }
    virtual quint8 AsSrcLoadType() const { return 0; }
    virtual quint8 AsTgtLoadType() const { return 0; }
    virtual bool IsOracle() const { return false; }

    virtual QString QuotedName(const QString& Owner, const QString& Name) const;
    virtual QString BuildSelect(bool TopOne);
    // Makes one cell for each column of the open query, as CellHead says.
    virtual void BuildCells();
    virtual bool RowEstimate(TDCTable* Table);
    virtual bool CheckColumns(TDCTable* Table);
    virtual bool ValidateConnection();
    // Probes the table with one row, checks its columns, estimates its rows and opens the ordered pass; without a
    // query it only resets the pass.
    virtual bool Prepare(TDCTable* Table);
    // Runs the current query; a failure is alerted.
    virtual bool Open();
    // Closes the query, if any.
    virtual bool Close();
    // Moves to the next row; a failure ends the pass (fatal, naming the row), so the engine never reads it again.
    virtual void Next();
    // Fills the cells from the current row; the row's size as stored (8 per cell plus the values). A column count
    // that no longer matches the cells, or a value that cannot be read, ends the pass.
    virtual qint64 FillRecData();
    virtual void ClearData();
    // Drops the query and closes the connection.
    virtual void EndReader();
    virtual bool KnownStrTypes(int Code) const;
    // True without an open query or past its last row.
    virtual bool Eof() const;

    // Adds the alert and keeps the message; 0.
    int ErrorResponse(const QString& Msg, TErrorState Severity, qint64 CurRec = 0);
    bool MatchNullToString() const;
    bool RightTrimColumns() const;
    bool ForceBinaryCollation() const;
    bool IgnoreKeyCase() const;
    TBaseDataCompareOptions* CompareOptions() const;
    // Whether keys are ordered and compared with case: as the engine does, only with options that say so.
    bool KeyCaseSensitive() const;
    // Expr with the letters A to Z folded to lower case, as the engine folds key texts (the server's collation
    // must compare case-sensitively for the REPLACE to hit).
    static QString FoldAZ(const QString& Expr);

    // The side's names of the table and its columns.
    QString SideTable() const;
    QString SideOwner() const;
    QString SideFilter() const;
    QString SideColumn(const TDCColumn& Column) const;
    QString SideCvt(const TDCColumn& Column) const;
    QString SideBaseType(const TDCColumn& Column) const;
    QString SideType(const TDCColumn& Column) const;

    TDbQuery* Q() const { return Query(); }

protected:
    // The query the pass reads; the server-kind reader makes it.
    TDbQuery* Query() const { return FQuery.get(); }
    // The select expression of one mapped column, empty to leave it out (it may set the column's conversion text).
    virtual QString ColumnExpr(TDCColumn& Column);
    // The ORDER BY item of a key column, the column's first value at QueryColumn of the probe.
    virtual QString KeyItem(const TDCColumn& Column, int QueryColumn) const;
    // The select list of the mapped columns, and the key items with their places in the key.
    void SelectList(QStringList& Items, std::vector<std::pair<int, QString>>& Keys);
    // The cell of one result column: its code, NumForm and first buffer size.
    virtual TZelvoData CellHead(const TDbFieldDef& Def);
    // Puts the current row's value of a cell that is not null; false when the pass must end (FailRow says why).
    virtual bool FillCell(TZelvoData& Cell, int Index, const TDbField& Field, bool EmptyIsNull);
    // The integer and floating kinds (7 to 16) held in their own width; false for any other kind.
    bool PutFixedNumber(TZelvoData& Cell, int Index, const TDbField& Field);
    // Days from 0001-01-01 (day 1) and milliseconds: the cell forms of dates, times and date-times.
    static qint32 DayNumber(const TDbTimestamp& Ts);
    static qint32 TimeOfDayMs(const TDbTimestamp& Ts);
    static double DateTimeMs(const TDbTimestamp& Ts);
    static constexpr qint64 MsPerDay = 86400000;
    // The alert of a connection whose set-up failed.
    void ConnectFailed(const std::exception& E);
    // Runs the current query with the kind's trimming; throws on failure.
    void RunCurQuery();
    virtual bool TrimFixedChar() const;
    virtual bool TrimVarChar() const;
    // The words a failed open or read reports for the server's text; a kind may name the value that failed.
    virtual QString ReadFailureText(const QString& ServerText) { return ServerText; }
    // What Prepare alerts when the probe does not open, or opens without columns.
    virtual QString ProbeOpenFailText() const;
    virtual QString ProbeColumnsFailText() const;
    // False, noted in the result, where the probe brings no columns.
    bool ProbeHasFields();
    // Marks the active mapped columns the probe does not bring (Brings finds none for the column's WantName) as lost,
    // noting those no conversion names; a column with a plain value cell is kept. Needs the current result.
    void DropMissingColumns(TDCTable& Table, const std::function<QString(const TDCColumn&)>& WantName,
                            const std::function<bool(const TDbFieldDef&, const QString&)>& Brings);
    // The alias mark of a value read as its exact text, and a name without it.
    static const QString DNum;
    static QString WithoutDNum(QString Name);
    // A head of a column the select aliased with DNum becomes a text compared by value; the buffer starts at twice
    // the column's size.
    static void FinishTextHead(TZelvoData& Head, const TDbFieldDef& Def);
    // Owner.Name, each quoted by Quote; the bare name without an owner.
    static QString Qualified(const QString& Owner, const QString& Name, QString (*Quote)(const QString&));
    // The table's row count from a catalog query of one value; false where it cannot be had.
    bool EstimateRows(const QString& Sql, const QVariantList& Params);
    // " ORDER BY" and the key items by their place in the key; empty without keys.
    static QString OrderByClause(std::vector<std::pair<int, QString>> Keys);
    void SetQuery(std::unique_ptr<TDbQuery> Q);
    // Makes Count cells, each with its code and a buffer of Size bytes; the engine's list points at them.
    void AllocateCells(const std::vector<TZelvoData>& Heads);
    TZelvoData& Cell(int Index) { return *FCells[size_t(Index)]; }
    int CellCount() const { return int(FCells.size()); }
    // Copies Size bytes into the cell's buffer, growing it when needed.
    void SetCellBytes(TZelvoData& Cell, int Index, const char* Data, qint64 Size);
    char* ReserveCell(TZelvoData& Cell, int Index, qint64 Size);
    // The pass failed on the current row: a fatal state and an alert naming the table and the column.
    void FailRow(const QString& What);
    QString SideLabel() const { return IsTgt ? QStringLiteral("Target") : QStringLiteral("Source"); }

    TDCTable* FTableItem = nullptr;
    QString FCurQuery;
    // The probe's columns: they tell how the keys are ordered.
    QList<TDbFieldDef> FProbeDefs;

private:
    std::unique_ptr<TDbQuery> FQuery;
    std::vector<std::unique_ptr<TZelvoData>> FCells;
    std::vector<std::vector<char>> FBuffers;
};
