#pragma once

// The rows of an executed script: what the worker hands back, one row per message, counted into errors, with the
// closing row once per run. The worker reaches it by the published name "LoadData".

#include "core/model/row_transport.h"
#include "jobs/job_caller.h"

#include <QAbstractTableModel>
#include <QString>
#include <QTimer>
#include <QVector>

#include <functional>

struct TResultRow {
    QString Text;
    bool IsError = false;
    bool IsWarning = false;
    // The rows processed the worker reported with it; the grid shows it after the text when not 0.
    int RowNum = 0;
};

class TResultRows : public QAbstractTableModel, public TJobCaller {
    Q_OBJECT

public:
    explicit TResultRows(QObject* Parent = nullptr);

    int rowCount(const QModelIndex& Parent = {}) const override;
    int columnCount(const QModelIndex& Parent = {}) const override;
    QVariant data(const QModelIndex& Index, int Role) const override;
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override;
    // The rows take no form messages.
    void HandleMessage(TMessageRec&) override {}

    // A new run: rows, counts and the stop request cleared.
    void StartRun();
    // One delivery of the worker, on the main thread; Status carries the answer back. The worker awaits it for an
    // error and the end; a dsPleaseStop answered to a row stops the run at the worker's next delivery, and only
    // the end follows.
    void LoadData(void* Data, const QString& ErrorMsg, TDataStatus& Status, int RowsProcessed);
    // A run that ends without the worker's closing call (it failed before its first batch): Msg as an error row,
    // then the closing row.
    void FailRun(const QString& Msg);
    // Asks the worker to stop at its next call.
    void StopLoad() {
        FStop = true;
        RequestStop();
    }
    // The script line an error row names by "(Line:n)", else 0.
    static int LineOf(const QString& Text);

    const QVector<TResultRow>& Rows() const { return FRows; }
    int ErrorCount() const { return FErrors; }
    // Statements that ran but did what the script meant only in part (a row statement that changed no row).
    int WarningCount() const { return FWarnings; }
    bool Running() const { return FRunning; }
    // "0 Errors", "1 Error", "2 Errors"; with warnings ", 1 Warning", ", 2 Warnings" after it.
    QString ErrorLabel() const;
    // The grid's text of a row: its lines as they are (trimmed) when the rows are measured to their text, else on
    // one line.
    void SetMultiLine(bool Value);
    bool MultiLine() const { return FMultiLine; }

    // Errors in a row that suspend the run; 0 for none.
    int StopOnErrors = 0;
    std::function<void()> OnFinished;
    // Statements were executed; Line is the script line the runner reported for the last one's batch (from 1).
    // Told with the rows the views are told of (at most every 100 ms and at the end), not per statement.
    std::function<void(int Line)> OnExecuted;
    // Each executed statement with the rows processed the worker reported; only set for automated runs.
    std::function<void(int RowsProcessed)> OnStatement;

private:
    void AddRow(const QString& Text, bool IsError, int RowNum = 0, bool IsWarning = false);
    void Finish();
    // Tells the views of the rows kept since the last time.
    void Flush();

    QVector<TResultRow> FRows;
    // The rows the views know of; the rest join them at most every 100 ms, so a long run does not repaint per row.
    int FShown = 0;
    QTimer* FFlush = nullptr;
    int FErrors = 0, FErrorsInRow = 0, FSuccesses = 0, FWarnings = 0;
    int FExecutedLine = 0, FToldLine = 0;
    bool FRunning = false, FStop = false, FSelectShown = false, FMultiLine = false;
};
