#pragma once

#include "datacompare/data_reader.h"
#include "datacompare/dc_result_files.h"
#include "jobs/data_work.h"

#include <QByteArray>
#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

class TBaseList;
class TDC_Tables;
class TDCTable;
class TOptions;
class TSystemSettings;

// Outcomes of a merge step.
enum TDCOutcome { dcoError = 0, dcoIdentical = 1, dcoInSource = 2, dcoInTarget = 3, dcoChanged = 4 };

// Compares the rows of every selected mapped table: both sides read in key order, merged in one pass, each row
// classed and counted in the table's result, the rows of the stored classes written to the result files.
// Runs on the worker thread; other threads only set StopCompare and, while OnProcess pauses the run, call
// UpdateTables.
class TBaseDCEngine : public TDataCompareWork, protected TDCResultFiles {
public:
    // The worker's switches; Compare hands them to the result files.
    using TDataCompareWork::SelectAll;
    using TDataCompareWork::SelectSource;
    using TDataCompareWork::SelectTarget;
    using TDataCompareWork::StoreDiffData;
    using TDataCompareWork::StoreIdenticalData;
    using TDataCompareWork::StoreInSourceData;
    using TDataCompareWork::StoreInTargetData;

    explicit TBaseDCEngine(qint64 BufferSize = DefaultBufferSize);
    ~TBaseDCEngine() override;

    QString ActiveTables() override;
    void UpdateTables(const QString& Answer) override;
    TDataStatus Compare() override;
    std::unique_ptr<TBaseList> TakeResults() override;

    // Both readers are owned; they report into this engine's alerts.
    void SetSrcReader(std::unique_ptr<TBaseDataReader> Reader);
    void SetTgtReader(std::unique_ptr<TBaseDataReader> Reader);
    TBaseDataReader* SrcReader() const { return FSrcReader.get(); }
    TBaseDataReader* TgtReader() const { return FTgtReader.get(); }
    void SetLoadOptions(TOptions* Options);
    TOptions* LoadOptions() const { return FLoadOptions; }
    // The temp folder comes from these (or, without one, the script, report or project folder).
    void SetSysSettings(const TSystemSettings* Settings) { FSysSettings = Settings; }
    TAlertList& Alerts() { return TDCResultFiles::DataAlerts; }
    TBaseList* DataResults() const { return FResults.get(); }
    TErrorState ErrorState() const { return FErrorState; }
    int SrcServerMode() const;
    int TgtServerMode() const;

    // The tick clock of the progress events (milliseconds); tests fix it.
    std::function<qint64()> TickClock;

    // The parts of a compare, open for tests.
    int CompareCells(const TZelvoData& S, const TZelvoData& T, bool Ordering);
    TDCOutcome CompareKeys();
    TDCOutcome CompareValues();
    bool ReportProgress(const QString& Msg, qint64 Cur, bool Force, bool Detailed, qint64 Total);
    static bool SameFloatBytes(const char* P, const char* Q, int Size);
    // Ordinal by code point; A to Z folded when not case-sensitive.
    static int CompareTexts(const QString& A, const QString& B, bool CaseSensitive);
    // Two decimal texts by value; false when either is no decimal.
    static bool CompareDecimalTexts(QByteArrayView A, QByteArrayView B, int& Result);

protected:
    void AddAlert(const QString& Msg, TErrorState Severity) override;
    void AddTableAlert(const QString& Msg, TErrorState Severity, const QString& Table);

private:
    // The side's previous key; its buffers are kept from row to row.
    struct TKeyCopy {
        bool Valid = false;
        std::vector<TZelvoData> Heads;
        std::vector<std::vector<char>> Bytes;
    };

    bool CompareTable(TDCTable& Table);
    void ComputeCellLayout(TDCTable& Table);
    void ApplyScriptOptions();
    bool KeyCaseSensitive() const;
    qint64 SmoothMinutes(qint64 M);
    QString EnsureTempFolder() const;
    QString CellText(const TZelvoData& Cell, bool Source);
    // False (with the alert, the table failed) when the side's new key does not follow its previous one.
    bool CheckKeyOrder(bool Source);
    QString KeyText(const TZelvoDataList& Cells, bool Source);
    QString KeyText(TKeyCopy& Copy, bool Source);
    void KeepKey(bool Source);
    void EndPass();
    qint64 Now() const;

    std::unique_ptr<TBaseDataReader> FSrcReader, FTgtReader;
    // Whether each reader is Oracle's, asked once: every cell compare needs it.
    bool FSrcOracle = false, FTgtOracle = false;
    TOptions* FLoadOptions = nullptr;
    const TSystemSettings* FSysSettings = nullptr;
    std::unique_ptr<TBaseList> FResults;
    TErrorState FErrorState = esNone;
    TZelvoDataList FSrcRecData, FTgtRecData;
    TDCTable* FCurrentTable = nullptr;
    int FCurrentTableNum = 0;
    qint64 FCurrentTableRow = 0;
    qint64 FOffset = 0;
    qint64 FRowNo = 0;
    int FACount = 1;
    int FExpectedCount = 0;
    // Cell positions of the key columns, and per cell position whether it is compared (and its column's number).
    std::vector<int> FKeyCells;
    struct TCellUse {
        bool Compare = false;
        int Column = -1;
    };
    std::vector<TCellUse> FCellUse;
    bool FTableFailed = false;
    TKeyCopy FSrcKey, FTgtKey;
    // Progress bookkeeping.
    bool FEventSent = false;
    qint64 FLastEventTick = 0, FTableStartTick = 0, FLastEventRows = 0;
    std::deque<qint64> FMinutes;
    // The server mode both cells are read in while one side's keys are checked against each other; -1 none.
    int FModeOverride = -1;
    bool FMinutesFresh = true;
};

// Fills TDataWorkFactory::CreateEngine with the engine and the readers of both sides' kinds.
void RegisterDataCompareEngine();
