#pragma once

#include "core/model/data_compare_types.h"
#include "datacompare/dc_result_files.h"

#include <QList>
#include <QMutex>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QThread>

#include <deque>
#include <memory>
#include <optional>
#include <vector>

class TBaseDataExportOptions;

// The texts of one row and, per text, its cell state: 0 plain, 1 changed, 3 NULL, 5 changed NULL, 10 + n and 20 + n
// a variant of sub-type n (plain, changed).
struct TDCTextRow {
    QStringList Texts;
    QList<int> States;
    void Clear() {
        Texts.clear();
        States.clear();
    }
    qsizetype Count() const { return Texts.size(); }
    void Add(const QString& Text, int State) {
        Texts << Text;
        States << State;
    }
    void Insert(qsizetype At, const QString& Text, int State) {
        Texts.insert(At, Text);
        States.insert(At, State);
    }
};

// A column of an export: its caption and what the grid knows of it.
struct TDCHeaderEntry {
    QString Caption;
    THeadInfo Info;
};

// Random and filtered access to the stored rows of one compared table: numbered and class-chained reads, decoded
// rows, side-by-side pairs, a text filter, selection marks, CSV and HTML exports. Reads go through the checked
// result reader, so a damaged pair gives false, never garbage. One thread at a time.
class TDC_Data {
public:
    TDC_Data();
    ~TDC_Data();
    TDC_Data(const TDC_Data&) = delete;
    TDC_Data& operator=(const TDC_Data&) = delete;

    QString Filename;
    DataCompare::TDataHeader DataHeader;
    // A record read fell short: past the records in the file.
    bool Eof = false;
    TDCTextRow DRecord;
    bool SideMode = false;
    bool IncNonDataCols = false;
    bool FilterActive = false;
    QString Filter;
    int RestrictValue = 0;
    bool RestrictToType = false;
    bool IncludeNotSelected = true;
    bool CaseSensitiveFilter = false;
    qint64 LastIndexRow = -1;
    qint64 LastRequestedRow = -1;
    bool IgnoreTargetDiff = false;
    int LastIndexStatus = 0;
    // The last WriteSelectChange found its record and tried to write it.
    bool LastWriteAttempted = false;
    QString ExportError;
    bool BoolAsStr = true;
    bool DefaultSelect = false;
    QString TextQual;
    QString NullValue = QStringLiteral("(Null)");
    bool IsExportMode = false;
    int ServerMode = 0;
    DataCompare::TIndexData IDx;

    bool Active() const { return FReader.Active(); }
    // Why the last read of a record or row failed (the stored result is damaged); empty after Open.
    const QString& ReadError() const { return FReadError; }
    qint64 TotalRows() const;

    bool Open(const QString& AFilename, bool ReadOnly);
    void Close();
    bool GetIndex(qint64 ARow, DataCompare::TIndexData* PIdxData, bool PreventTypeRestrict, bool Force);
    void ResetIndex();
    // The texts of a record's row.
    bool GetRow(const DataCompare::TIndexData& Rec, TDCTextRow& DataList);
    // The stored cells of a record's row, checked, without their texts (Row is reused by a reader of many rows).
    bool ReadCells(const DataCompare::TIndexData& Rec, TDCRowCells& Row);
    // The text GetRow gives a stored cell.
    QString CellText(const TZelvoData& Cell) const;
    // Whether that text is the cell's bytes as they stand: ASCII text, no export quoting. A reader may copy them.
    bool CellTextIsAscii(const TZelvoData& Cell) const;
    bool GetRow(const DataCompare::TIndexData& Rec) { return GetRow(Rec, DRecord); }
    bool GetRowByNumber(qint64 ARow);
    bool GetRowByNumberFiltered(qint64& ARow, int DType);
    bool GetSideBySideRow(const DataCompare::TIndexData* PN, TDCTextRow& DataList, int Offset);
    bool GetSideBySideRowByNumberFiltered(qint64& ARow, int DType);
    bool IsFiltered(const DataCompare::TIndexData& Rec);
    QString ExportModeValue(const QString& Value, int Style) const;
    bool WriteSelectChange(qint64 Row, bool NewSelect, int DType, bool IsManual);
    int Test();
    qint64 ExportData(QString& AFilename, int DType, int ExportStyle, const std::vector<TDCHeaderEntry>* HeaderList,
                      const TBaseDataExportOptions* ExportOptions, bool Append);
    qint64 ExportDataSideMode(QString& AFilename, int DType, int ExportStyle,
                              const std::vector<TDCHeaderEntry>* HeaderList,
                              const TBaseDataExportOptions* ExportOptions, bool Append);

    // Whether a record of Status passes the class filter DType (3 takes 4 too).
    static bool PassesType(int Status, int DType);

private:
    bool ReadRec(qint64 N, DataCompare::TIndexData& Rec);
    qint64 Export(QString& AFilename, int DType, int ExportStyle, const std::vector<TDCHeaderEntry>* HeaderList,
                  const TBaseDataExportOptions* ExportOptions, bool Append, bool Side);

    TDCResultReader FReader;
    QString FReadError;
    int FWriteFd = -1;
    std::optional<QRegularExpression> FRegex;
    QString FRegexSource;
    bool FRegexCase = false;
};

// Applies queued selection changes to index files on a thread of its own, so the grid never waits for a write.
// Requests still queued when the thread is told to end are written before it finishes.
class TIndexer : public QThread {
public:
    TIndexer();
    ~TIndexer() override;

    void AddItem(const QString& Filename, qint64 Row, bool NewSelect, int DType, bool IsManual, bool DoClear = false);
    // Sets the selection of every row of the class DType (0 all) to Selected and clears their manual marks.
    void ClearManual(const QString& Filename, bool Selected, int DType = 0);
    bool IsActive();
    // Selection changes that could not be written, and the last of them.
    int FailedWrites();
    QString LastFailure();
    // Ends the thread after the queue is written.
    void Finish();

protected:
    void run() override;

private:
    struct TSaveIndexItem {
        QString Filename;
        qint64 Row = 0;
        bool NewSelect = false;
        int DType = 0;
        bool IsManual = false;
        bool DoClearManual = false;
    };
    // One request; true when the queue is empty afterwards.
    bool Step();

    TDC_Data FLocalDC;
    QString FLastFileName;
    QMutex FLock;
    std::deque<TSaveIndexItem> FUpdateList;
    int FFailedWrites = 0;
    QString FLastFailure;
};
