/*
 * Collects what a script run delivers into the rows of a one-column table model and decides when
 * the run must stop. StartRun must come first, because LoadData, FailRun and Finish do nothing
 * unless a run is on. LoadData answers the worker by changing Status, and AddRow stores a row at
 * once but leaves telling the views to a timer. Flush makes stored rows visible by moving FShown
 * up to the size of FRows. Finish adds the closing row, flushes and then calls OnFinished.
 */
#include "ui/script/result_rows.h"

#include <QApplication>
#include <QBrush>
#include <QColor>
#include <QIcon>
#include <QRegularExpression>
#include <QStyle>

namespace {
// Past this many errors the run is asked to stop; the display would drown in them.
constexpr int KMaxErrors = 10000;
// Successes after which the errors in a row count afresh.
constexpr int KSuccessReset = 20;
} // namespace

TResultRows::TResultRows(QObject* Parent) : QAbstractTableModel(Parent), TJobCaller(QStringLiteral("TResultRows")) {
    Publish(QStringLiteral("LoadData"),
            TZelvoDataEvent([this](void* Data, const QString& Msg, TDataStatus& Status, int RowsProcessed) {
                LoadData(Data, Msg, Status, RowsProcessed);
            }));
    FFlush = new QTimer(this);
    FFlush->setSingleShot(true);
    FFlush->setInterval(100);
    connect(FFlush, &QTimer::timeout, this, [this] { Flush(); });
}

void TResultRows::Flush() {
    FFlush->stop();
    if (FExecutedLine != FToldLine) {
        FToldLine = FExecutedLine;
        if (OnExecuted) OnExecuted(FExecutedLine);
    }
    // With 3 rows shown and 7 stored, rows 3 to 6 are announced. FShown must change between the
    // begin and end calls, because rowCount reports it.
    if (FShown >= FRows.size()) return;
    beginInsertRows({}, FShown, int(FRows.size()) - 1);
    FShown = int(FRows.size());
    endInsertRows();
}

int TResultRows::rowCount(const QModelIndex& Parent) const {
    return Parent.isValid() ? 0 : FShown;
}

int TResultRows::columnCount(const QModelIndex& Parent) const {
    return Parent.isValid() ? 0 : 1;
}

QVariant TResultRows::data(const QModelIndex& Index, int Role) const {
    // Rows from FShown on are stored but not yet announced, so the views get nothing for them.
    if (!Index.isValid() || Index.row() >= FShown) return {};
    const TResultRow& R = FRows[Index.row()];
    // One line per row while the rows keep one height; the hint has the whole text.
    if (Role == Qt::DisplayRole) {
        QString Shown = QString(R.Text).remove(u'\r');
        if (!FMultiLine) Shown.replace(u'\n', u' ');
        Shown = Shown.trimmed();
        return R.RowNum != 0 ? QStringLiteral("%1 (%2)").arg(Shown).arg(R.RowNum) : Shown;
    }
    if (Role == Qt::ToolTipRole) return R.Text;
    if (Role == Qt::DecorationRole) {
        // Every script row is an error, a warning or a message.
        static const QIcon Error = QApplication::style()->standardIcon(QStyle::SP_MessageBoxCritical);
        static const QIcon Message = QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation);
        static const QIcon Warning = QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
        return R.IsError ? Error : (R.IsWarning ? Warning : Message);
    }
    if (Role == Qt::ForegroundRole && R.IsError) return QBrush(QColor(200, 0, 0));
    if (Role == Qt::ForegroundRole && R.IsWarning) return QBrush(QColor(160, 90, 0));
    return {};
}

QVariant TResultRows::headerData(int Section, Qt::Orientation Orientation, int Role) const {
    if (Section == 0 && Orientation == Qt::Horizontal && Role == Qt::DisplayRole) return QStringLiteral("Results");
    return {};
}

void TResultRows::SetMultiLine(bool Value) {
    if (Value == FMultiLine) return;
    FMultiLine = Value;
    // Without shown rows there is no last index to name.
    if (FShown > 0) emit dataChanged(index(0, 0), index(FShown - 1, 0), {Qt::DisplayRole});
}

void TResultRows::StartRun() {
    // A flush still pending from the last run must not fire into the new one.
    FFlush->stop();
    beginResetModel();
    FRows.clear();
    FShown = 0;
    endResetModel();
    FErrors = FErrorsInRow = FSuccesses = FWarnings = 0;
    FExecutedLine = FToldLine = 0;
    // A stop left over from the last run would turn away the first delivery of this one.
    FStop = FSelectShown = false;
    ClearStopRequest();
    FRunning = true;
}

// A text with "(Line:42)" in it gives 42; the first such mark counts.
int TResultRows::LineOf(const QString& Text) {
    static const QRegularExpression Line(QStringLiteral("\\(Line:(\\d+)\\)"));
    const QRegularExpressionMatch M = Line.match(Text);
    return M.hasMatch() ? M.captured(1).toInt() : 0;
}

QString TResultRows::ErrorLabel() const {
    QString Label =
        QStringLiteral("%1 %2").arg(FErrors).arg(FErrors == 1 ? QStringLiteral("Error") : QStringLiteral("Errors"));
    if (FWarnings > 0)
        Label += QStringLiteral(", %1 %2").arg(FWarnings).arg(FWarnings == 1 ? QStringLiteral("Warning")
                                                                             : QStringLiteral("Warnings"));
    return Label;
}

void TResultRows::AddRow(const QString& Text, bool IsError, int RowNum, bool IsWarning) {
    FRows.append({Text, IsError, IsWarning, RowNum});
    // A running timer is left alone: restarting it for each row would put the flush off as long as
    // rows kept coming.
    if (!FFlush->isActive()) FFlush->start();
}

// Deliveries outside a run are dropped. After a stop request, a delivery other than the end is
// answered dsPleaseStop and leaves no row.
void TResultRows::LoadData(void* Data, const QString& ErrorMsg, TDataStatus& Status, int RowsProcessed) {
    if (!FRunning) return;
    if (FStop && Status != dsDone && Status != dsStopped) {
        Status = dsPleaseStop;
        return;
    }
    // A header delivery carries a TRowHeader, never a row.
    auto* Row = Status == dsHeader ? nullptr : static_cast<PRowData>(Data);
    const QString Text = Row && !Row->ColData.isEmpty() ? Row->ColData.first().Text : ErrorMsg;
    switch (Status) {
    case dsError: {
        ++FErrors;
        // It takes 21 successes between two errors to start the count afresh; with 20 or fewer the
        // errors still count as being in a row.
        if (FSuccesses > KSuccessReset) FErrorsInRow = 0;
        FSuccesses = 0;
        ++FErrorsInRow;
        AddRow(Text, true, RowsProcessed);
        // The 10001st error asks for the stop. With StopOnErrors = 3 the fourth error in a row
        // suspends the run.
        if (FErrors > KMaxErrors)
            Status = dsPleaseStop;
        else if (StopOnErrors > 0 && FErrorsInRow > StopOnErrors)
            Status = dsSuspendTable;
        break;
    }
    case dsExecute:
    case dsPrint:
    case dsBatchPrint: {
        const bool IsError = Row && Row->ColData.size() > 1 && Row->ColData[1].Text == u"1";
        if (IsError) {
            // A message with 1 in its second column is counted by the dsError branch. Status
            // changes only when that branch asks for a stop or a suspension, so the caller does
            // not see the borrowed dsError.
            TDataStatus S = dsError;
            LoadData(Data, ErrorMsg, S, RowsProcessed);
            Status = S == dsError ? Status : S;
            return;
        }
        const bool IsWarning = Row && Row->ColData.size() > 1 && Row->ColData[1].Text == u"2";
        // A warning also counts as a success, so it helps to end a row of errors.
        if (IsWarning) ++FWarnings;
        ++FSuccesses;
        // The runner counts script lines from 0; the row shows the editor's line number.
        AddRow(Text, false, RowsProcessed + 1, IsWarning);
        if (Status == dsExecute) {
            FExecutedLine = RowsProcessed + 1;
            // OnStatement gets the number as delivered, while FExecutedLine is one more.
            if (OnStatement) OnStatement(RowsProcessed);
        }
        break;
    }
    case dsRow:
        // A SELECT in a sync script shows its first row only.
        ++FSuccesses;
        if (!FSelectShown && Row) {
            QStringList Cols;
            for (const TColData& C : Row->ColData)
                Cols << C.Text;
            AddRow(Cols.join(QStringLiteral(", ")), false);
        }
        // Stays set until the next header, so a result set shows at most one row.
        FSelectShown = true;
        break;
    case dsHeader:
        FSelectShown = false;
        break;
    case dsDone:
    case dsStopped:
        // A stopped run ends too, or the display would wait for ever.
        Finish();
        break;
    default:
        break;
    }
}

void TResultRows::FailRun(const QString& Msg) {
    if (!FRunning) return;
    ++FErrors;
    AddRow(Msg, true);
    Finish();
}

void TResultRows::Finish() {
    if (!FRunning) return;
    // Cleared first, so a further end delivery or FailRun adds no second closing row.
    FRunning = false;
    if (FErrors == 0 && FWarnings == 0)
        AddRow(QStringLiteral("*** Script completed ***"), false);
    else if (FErrors == 0)
        AddRow(QStringLiteral("*** Script completed with %1 warning%2 ***")
                   .arg(FWarnings)
                   .arg(FWarnings > 1 ? QStringLiteral("s") : QString()),
               false);
    else
        AddRow(QStringLiteral("*** Script completed with %1 error%2 ***")
                   .arg(FErrors)
                   .arg(FErrors > 1 ? QStringLiteral("s") : QString()),
               false);
    // Flushes now instead of waiting for the timer, so the views have the closing row before
    // OnFinished runs.
    Flush();
    if (OnFinished) OnFinished();
}
