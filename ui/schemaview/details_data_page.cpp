// The data page of the details form: query runs on the worker, their cache, the result grid and its copies.

#include "core/model/base_object.h"
#include "core/model/base_schema.h"
#include "core/model/general_definition.h"
#include "core/project/base_project.h"
#include "core/project/project_list.h"
#include "core/script/script_exec.h"
#include "core/settings/base_connection.h"
#include "core/settings/system_settings.h"
#include "schema/mysql/mysql_schema.h"
#include "schema/oracle/oracle_schema.h"
#include "ui/schemaview/schema_details.h"
#include "ui/schemaview/zoom_detail.h"
#include "widgets/editor/zelvo_edit.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSplitter>
#include <QTableView>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace {
// The grid shows and measures at most this many characters of a value. FullValue itself does not
// cut, so the copies and the zoom window get the whole value.
constexpr int KCellChars = 512;
// A longer hint is cut to 100 characters plus three dots, 103 in all.
constexpr int KHintChars = 100;
// That is 360 seconds: a run that ended 359 seconds ago still counts as fresh, one that ended 360
// seconds ago as old.
constexpr qint64 KOldSecs = 6 * 60;
// A soft limit: PruneDataList spares the shown run and the runs that report LoadStarted, so the
// list can stay longer than this.
constexpr int KMaxCached = 10;

// At least six whole minutes since the run ended; a run that never ended counts as old.
bool IsOld(const TDataRows* R, const QDateTime& Now) {
    return !R->LastLoaded().isValid() || R->LastLoaded().secsTo(Now) >= KOldSecs;
}

// Builds one clipboard line. Empty values add neither text nor comma: the values a, empty, b give
// "a,b", so a value's place in the line is not its column number.
QString JoinRow(const QStringList& Values) {
    QString Text;
    for (const QString& V : Values) {
        // As long as the line holds nothing but blanks the next value replaces it, so the line
        // does not begin with a comma.
        if (Text.trimmed().isEmpty())
            Text = V;
        else if (!V.isEmpty())
            Text += u',' + V;
    }
    return Text;
}
} // namespace

// ---- result grid model

int TDataGridModel::rowCount(const QModelIndex& Parent) const {
    // Cells have no children, so a valid parent gives 0. FRowCount is the count last announced to
    // the view, which can lag behind FRows->RowCount() while a run is still adding rows.
    return Parent.isValid() ? 0 : FRowCount;
}

int TDataGridModel::columnCount(const QModelIndex& Parent) const {
    return Parent.isValid() ? 0 : FColCount;
}

// The uncut text of a cell. Row and column are checked against the run's real data, not the
// announced counts, so a missing run, a row out of range or a row with fewer values than the
// header gives an empty string.
QString TDataGridModel::FullValue(int Row, int Col) const {
    if (!FRows || Row < 0 || Row >= FRows->RowCount()) return {};
    const TRowData& R = *FRows->RowList[size_t(Row)];
    return Col >= 0 && Col < R.ColData.size() ? R.ColData[Col].Text : QString();
}

QVariant TDataGridModel::data(const QModelIndex& Index, int Role) const {
    if (!Index.isValid()) return {};
    if (Role == Qt::DisplayRole) return FullValue(Index.row(), Index.column()).left(KCellChars);
    if (Role == Qt::ToolTipRole) {
        const QString Cell = FullValue(Index.row(), Index.column()).left(KCellChars);
        return Cell.size() > KHintChars ? Cell.left(KHintChars) + QStringLiteral("...") : Cell;
    }
    return {};
}

QVariant TDataGridModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
    // The header arrives after the run is created, so PHeader can still be null here and the
    // caption is then left empty.
    if (Orientation != Qt::Horizontal || Role != Qt::DisplayRole || !FRows || !FRows->PHeader) return {};
    const auto& H = FRows->PHeader->ColHeader;
    return Section < H.size() ? H[Section].ColName : QVariant();
}

// Rows is borrowed: DataList owns the run. Before a run bound here is erased from that list the
// model has to be reset to null, or the view would read freed memory at its next paint.
void TDataGridModel::Reset(TDataRows* Rows, int RowCount, int ColCount) {
    beginResetModel();
    FRows = Rows;
    FRowCount = RowCount;
    FColCount = ColCount;
    endResetModel();
}

// Tells the view about the difference alone, which keeps its scroll position and selection where a
// full reset would lose them. An equal count returns first, because it would announce an empty
// range.
void TDataGridModel::SetRowCount(int RowCount) {
    if (RowCount == FRowCount) return;
    if (RowCount > FRowCount) {
        // First and last are both inclusive: going from 3 to 5 rows announces rows 3 to 4.
        // FRowCount must change between the begin and end calls, since the view may ask for the
        // count in either.
        beginInsertRows({}, FRowCount, RowCount - 1);
        FRowCount = RowCount;
        endInsertRows();
    } else {
        beginRemoveRows({}, RowCount, FRowCount - 1);
        FRowCount = RowCount;
        endRemoveRows();
    }
}

// ---- the cache of runs

int TfSchemaDetails::IndexOfDataRows(TBaseObject* LoadObject) const {
    // Without an object on either side the run is one of free query text, and entry 0 stands for
    // it. In all other cases runs are matched by object pointer, and a null LoadObject matches
    // nothing, giving -1.
    if (!LoadObject && !Details && !DataList.empty()) return 0;
    for (size_t I = 0; I < DataList.size(); ++I)
        if (DataList[I]->LoadObject && DataList[I]->LoadObject == LoadObject) return int(I);
    return -1;
}

int TfSchemaDetails::ActiveIndex() const {
    for (size_t I = 0; I < DataList.size(); ++I)
        if (DataList[I].get() == ActiveDataRows) return int(I);
    return -1;
}

// Sorts the runs from oldest to newest, drops the idle old ones, then drops idle ones from the
// front until ten are left. The sort moves entries, so an index taken before this call is void
// afterwards; raw pointers to the surviving runs stay valid, as the list holds unique_ptrs.
void TfSchemaDetails::PruneDataList() {
    std::stable_sort(DataList.begin(), DataList.end(), [](const auto& A, const auto& B) {
        // Runs that never ended sort before all dated ones, and two of them compare as equal, as a
        // strict ordering requires.
        if (!A->LastLoaded().isValid()) return B->LastLoaded().isValid();
        return B->LastLoaded().isValid() && A->LastLoaded() < B->LastLoaded();
    });
    const QDateTime Now = Clock ? Clock() : QDateTime::currentDateTime();
    // Only idle runs may be destroyed: the shown one is still referenced by ActiveDataRows and the
    // grid model, and a started one may still be at work.
    auto Idle = [this](const std::unique_ptr<TDataRows>& R) { return R.get() != ActiveDataRows && !R->LoadStarted(); };
    std::erase_if(DataList, [&](const std::unique_ptr<TDataRows>& R) { return Idle(R) && IsOld(R.get(), Now); });
    // With 12 runs and an idle one at each of the first two places, both go and the loop ends at
    // 10. A run that is not idle is stepped over.
    for (auto It = DataList.begin(); DataList.size() > KMaxCached && It != DataList.end();)
        It = Idle(*It) ? DataList.erase(It) : It + 1;
}

// Shows the run of the current object, from the cache if there is one. ForceReload first removes
// the cached run so that a new query is sent, unless that run reports LoadStarted. Pruning has to
// come before the lookup because it reorders the list.
void TfSchemaDetails::RefreshData(bool ForceReload) {
    if (DataList.size() > KMaxCached) PruneDataList();
    int Index = IndexOfDataRows(Details);
    if (ForceReload && Index >= 0 && !DataList[size_t(Index)]->LoadStarted()) {
        // Both the form and the model may point at the run erased below, so they let go of it
        // first. A null ActiveDataRows together with index -1 is also what makes InitDataDisplay
        // start a new run.
        ActiveDataRows = nullptr;
        DataModel->Reset(nullptr, 0, 0);
        DataList.erase(DataList.begin() + Index);
        Index = -1;
    }
    InitDataDisplay(QStringLiteral("Loading"), Index);
}

void TfSchemaDetails::StartFocusTimer() {
    if (FTimerRunning) FTimerAgain = true;
    // Starting a running timer restarts it, so of several quick calls the last one sets the 300
    // ms.
    FocusTimer->start(300);
}

// Shows what is there or starts a run. If ActiveDataRows is set or DataItem is not -1, no query is
// sent and only the grid and the age notice are brought up to date. A caller that wants a new
// query clears ActiveDataRows and passes -1, as RunQuery does.
void TfSchemaDetails::InitDataDisplay(const QString& Msg, int DataItem) {
    const QString Name = Details ? Details->DisplayName() : QString();
    if (ActiveDataRows || DataItem != -1) {
        // GenerateDataHeader looks up the run of Details itself and makes it active. Passing false
        // keeps the column widths stored with the run.
        if (!ActiveDataRows || (DataItem >= 0 && DataList[size_t(DataItem)].get() != ActiveDataRows))
            GenerateDataHeader(false);
        const QDateTime Now = Clock ? Clock() : QDateTime::currentDateTime();
        if (ActiveDataRows && ActiveDataRows->LoadCompleted() && IsOld(ActiveDataRows, Now))
            ShowStatusMsg(Details
                              ? QStringLiteral("%1 data is more than 5 minutes old - use Refersh to update").arg(Name)
                              : QStringLiteral("The data is more than 5 minutes old - use Refersh to update"));
        vtData->viewport()->update();
        return;
    }
    DataModel->Reset(nullptr, 0, 0);
    DataFound = false;
    ClearErrorMsg();
    ShowDataDisplay(0);
    if (Details || DataList.empty()) {
        const int I = IndexOfDataRows(Details);
        // A query for this object that is still under way is adopted instead of being sent a
        // second time; its callbacks will fill the grid.
        if (I >= 0 && DataList[size_t(I)]->LoadStarted() && !DataList[size_t(I)]->LoadCompleted()) {
            ActiveDataRows = DataList[size_t(I)].get();
            return;
        }
    } else {
        // Without an object the lookup answers with entry 0, so the previous run leaves the front
        // before the new one is appended. The model was emptied above and no longer points at it.
        DataList.erase(DataList.begin());
    }
    // The row limit is read only while bApplyLimit is unchecked: " 500 " gives 500. A checked
    // button, an empty field or text that is not a number sends -1.
    int Limit = -1;
    if (!bApplyLimit->isChecked()) {
        bool Ok = false;
        Limit = eRows->text().trimmed().toInt(&Ok);
        // A failed toInt returns 0, which would otherwise be sent as a limit of zero rows.
        if (!Ok) Limit = -1;
    }
    // NewRun sets the callbacks and the active run before the query goes out, so an early answer
    // finds both in place.
    TDataRows* R = NewRun(false);
    ShowStatusMsg(Details ? QStringLiteral("%1 %2...").arg(Msg, Name) : QStringLiteral("%1...").arg(Msg));
    if (!R->RunQuery(DataSQL->text(), Limit)) DropUnsentRun(R);
}

// Creates a run, gives it to DataList, makes it the active one and counts it in ActiveLoads. The
// returned pointer is borrowed. The count comes down again through LoadsDown, which DataDone,
// DataStopped, SetCompleteMsg and DropUnsentRun call.
TDataRows* TfSchemaDetails::NewRun(bool WithPrint) {
    auto Rows = std::make_unique<TDataRows>(CurPMItem, Details);
    TDataRows* R = Rows.get();
    R->Clock = Clock;
    R->OnNote = [this](const QString& Text) { Note(Text); };
    DataList.push_back(std::move(Rows));
    ActiveDataRows = R;
    bCancel->show();
    PB->show();
    PB->setEnabled(true);
    R->OnDone = [this](TDataRows* S) { DataDone(S); };
    // The run that reports its header is not passed on: GenerateDataHeader works out the run for
    // Details by itself.
    R->OnHeader = [this](TDataRows*) { GenerateDataHeader(true); };
    R->OnRowUpdate = [this](TDataRows* S) {
        // Rows of a run in the background are kept in that run; the grid catches up when the run
        // is shown.
        if (S == ActiveDataRows) UpdateData(true);
    };
    R->OnStopped = [this](TDataRows* S) { DataStopped(S); };
    R->OnDataError = [this](void* S, const QString& M, int N, TDataStatus& St, void* P) {
        SetErrorMsg(S, M, N, St, P);
    };
    R->OnDataExecute = [this](void* S, const QString& M, int N, TDataStatus& St, void* P) {
        SetCompleteMsg(S, M, N, St, P);
    };
    if (WithPrint)
        R->OnDataPrint = [this](void* S, const QString& M, int N, TDataStatus& St, void* P) {
            SetPrintMsg(S, M, N, St, P);
        };
    else
        // a query's own warning (a column read as NULL) is noted; other prints belong to a script run
        R->OnDataPrint = [this](void*, const QString& M, int, TDataStatus&, void* P) {
            const auto* Row = static_cast<PRowData>(P);
            if (Row && Row->ColData.size() > 1 && Row->ColData[1].Text == u"2") Note(M, nkWarning);
        };
    ++ActiveLoads;
    return R;
}

// Rows is destroyed here, so the caller must not use its pointer afterwards.
void TfSchemaDetails::DropUnsentRun(TDataRows* Rows) {
    // A request that was not sent gets no answer: its load is counted down and the run forgotten, so it neither
    // counts as loading nor stands in for a later try.
    LoadsDown();
    if (ActiveDataRows == Rows) {
        ActiveDataRows = nullptr;
        DataModel->Reset(nullptr, 0, 0);
    }
    std::erase_if(DataList, [Rows](const std::unique_ptr<TDataRows>& R) { return R.get() == Rows; });
}

void TfSchemaDetails::LoadsDown() {
    --ActiveLoads;
    if (ActiveLoads <= 0) {
        // The count is held at zero, because SetErrorMsg can get here without a counted load, as
        // when ExecQuery finds no connection. From -1 the next run would bring the count only to 0
        // while it was still loading.
        ActiveLoads = std::max(ActiveLoads, 0);
        PB->hide();
        PB->setEnabled(false);
        bCancel->hide();
    }
}

// Runs the text of DataSQL through InitDataDisplay; blank text does nothing. If the current object
// already has an unfinished run, InitDataDisplay takes that one up instead of sending the text.
void TfSchemaDetails::RunQuery() {
    if (DataSQL->text().trimmed().isEmpty()) return;
    Split->show();
    pResults->show();
    pBase->show();
    const int H = pData->height();
    // The second part takes the rest, so an odd height loses nothing: 401 gives 200 and 201.
    Split->setSizes({H / 2, H - H / 2});
    ActiveDataRows = nullptr;
    InitDataDisplay(QStringLiteral("Running Query "), -1);
}

// Width in pixels from the caption and the first 50 rows, capped at 150. With a margin of 16, a
// caption of 40 pixels gives 56, and a cell of 200 pixels then raises the column to 150. The 50 is
// a fallback for a column without a caption, not a minimum.
int TfSchemaDetails::CalcDataColWidth(int Col) const {
    if (Col >= DataModel->columnCount()) return 50;
    const QFontMetrics Fm(vtData->font());
    const int Margin = 2 * vtData->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 12;
    auto Width = [&](const QString& T) { return std::min(150, Fm.horizontalAdvance(T) + Margin); };
    int W = 50;
    if (ActiveDataRows && ActiveDataRows->PHeader && Col < ActiveDataRows->PHeader->ColHeader.size())
        W = Width(ActiveDataRows->PHeader->ColHeader[Col].ColName);
    // Later rows do not widen the column, which keeps the cost the same for large results.
    const int Rows = std::min(50, DataModel->rowCount());
    for (int R = 0; R < Rows; ++R)
        W = std::max(W, Width(DataModel->FullValue(R, Col).left(KCellChars)));
    return W;
}

// Binds the grid to the run of Details and makes that run active. Without such a run nothing
// changes; a run without columns gets the no-results label.
void TfSchemaDetails::GenerateDataHeader(bool DoResize) {
    const int I = IndexOfDataRows(Details);
    if (I < 0) return;
    TDataRows* R = DataList[size_t(I)].get();
    if (R != ActiveDataRows) {
        ActiveDataRows = R;
        DataModel->Reset(nullptr, 0, 0);
        // Clearing the flag lets ShowDataDisplay(1) lay the page out again for the new run instead
        // of returning at once.
        DataDisplayIsActive = false;
    }
    DataFound = R->PHeader && !R->PHeader->ColHeader.isEmpty();
    if (!DataFound) {
        ShowDataDisplay(0);
        return;
    }
    auto& Cols = R->PHeader->ColHeader;
    // The model needs its columns before the loop: CalcDataColWidth asks it for the column count
    // and the cells, and setColumnWidth acts on existing columns.
    DataModel->Reset(R, R->RowCount(), int(Cols.size()));
    for (int C = 0; C < Cols.size(); ++C) {
        // A negative width marks a column not yet measured, which DataDone sets on runs that end
        // in the background, so their first display measures it even without DoResize.
        if (DoResize || Cols[C].DisplayWidth < 0) Cols[C].DisplayWidth = CalcDataColWidth(C);
        vtData->setColumnWidth(C, Cols[C].DisplayWidth);
    }
    ShowDataDisplay(1);
}

// Follows a growing run. If the run or the model's binding has changed, GenerateDataHeader
// rebuilds the grid; otherwise only the row count moves on.
void TfSchemaDetails::UpdateData(bool) {
    const int I = IndexOfDataRows(Details);
    if (I < 0) return;
    TDataRows* R = DataList[size_t(I)].get();
    if (R != ActiveDataRows) {
        GenerateDataHeader(true);
        return;
    }
    DataFound = R->PHeader && !R->PHeader->ColHeader.isEmpty();
    if (!DataFound) {
        ShowDataDisplay(0);
        return;
    }
    if (DataModel->Rows() != R) {
        GenerateDataHeader(true);
        return;
    }
    DataModel->SetRowCount(R->RowCount());
    ShowDataDisplay(1);
}

// Mode 0 shows the no-results label, 1 the grid, with a 70 pixel message strip if the run has
// messages, and 2 the messages alone. Other values change nothing.
void TfSchemaDetails::ShowDataDisplay(int Mode) {
    switch (Mode) {
    case 0:
        vtData->hide();
        mMsg->hide();
        lNoResults->show();
        DataDisplayIsActive = false;
        break;
    case 1:
        // UpdateData comes here for each batch of rows, so a grid already on show is left alone.
        // Code that needs the message strip decided anew clears DataDisplayIsActive first.
        if (DataDisplayIsActive) return;
        if (ActiveDataRows && ActiveDataRows->HasExecMsg()) {
            mMsg->setFixedHeight(70);
            mMsg->show();
        } else {
            mMsg->hide();
        }
        lNoResults->hide();
        vtData->show();
        DataDisplayIsActive = true;
        break;
    case 2:
        vtData->hide();
        // setFixedHeight in mode 1 sets both the minimum and the maximum, so both are released for
        // the messages to fill the page.
        mMsg->setMinimumHeight(0);
        mMsg->setMaximumHeight(QWIDGETSIZE_MAX);
        lNoResults->hide();
        mMsg->show();
        DataDisplayIsActive = false;
        break;
    default:
        break;
    }
}

void TfSchemaDetails::HideQueryResults() {
    ShowDataDisplay(0);
    pResults->hide();
    pBase->hide();
}

void TfSchemaDetails::ClearErrorMsg() {
    mMsg->hide();
    mMsg->clear();
}

// Counts the load down first, so that ActiveLoads in the status text means the other runs: with
// three loading, the first to end reports 2 more.
void TfSchemaDetails::DataDone(TDataRows* Rows) {
    LoadsDown();
    if (!ActiveDataRows || Rows != ActiveDataRows) {
        if (Rows->PHeader)
            for (auto& H : Rows->PHeader->ColHeader)
                H.DisplayWidth = -1;
    } else {
        // The run may have gathered messages while its rows arrived, so the page is laid out once
        // more and HasExecMsg is asked again.
        DataDisplayIsActive = false;
        GenerateDataHeader(true);
    }
    const QString Name = Rows->LoadObject ? Rows->LoadObject->DisplayName() : QString();
    if (!Rows->LoadObject)
        ShowStatusMsg(QStringLiteral("Query execution complete"));
    else if (ActiveLoads <= 0)
        ShowStatusMsg(QStringLiteral("Finished loading %1").arg(Name));
    else
        ShowStatusMsg(QStringLiteral("Finished loading %1 and still loading %2 more").arg(Name).arg(ActiveLoads));
}

void TfSchemaDetails::DataStopped(TDataRows*) {
    if (!CurPMItem) return;
    if (ActiveDataRows) ActiveDataRows->StopLoad = false;
    LoadsDown();
    PB->hide();
    bCancel->hide();
    ShowStatusMsg(QStringLiteral("Stopped data load"));
}

// Moves the cursor down by RowsProcessed lines and shows the message in place of the grid. In a
// text of 10 lines, line index 8 plus 5 is held at 9, the last line.
void TfSchemaDetails::SetCompleteMsg(void*, const QString& Msg, int RowsProcessed, TDataStatus&, void*) {
    if (!CurPMItem) return;
    int Line = 0, Index = 0;
    DataSQL->getCursorPosition(&Line, &Index);
    DataSQL->setCursorPosition(std::min(Line + RowsProcessed, std::max(0, DataSQL->lines() - 1)), 0);
    ShowDataDisplay(2);
    mMsg->append(Msg);
    LoadsDown();
    ShowStatusMsg(QStringLiteral("Query execution complete"));
}

void TfSchemaDetails::SetErrorMsg(void*, const QString& Msg, int, TDataStatus&, void*) {
    if (!CurPMItem) return;
    // Zero lines are passed, so the cursor stays on its line and goes to column 0.
    SetCompleteMsg(nullptr, Msg, 0, RunStatus, nullptr);
}

// A print comes in the middle of a run, so it neither counts the load down nor switches the page.
void TfSchemaDetails::SetPrintMsg(void*, const QString& Msg, int, TDataStatus&, void*) {
    mMsg->append(Msg);
    mMsg->update();
}

void TfSchemaDetails::ShowStatusMsg(const QString& Msg) {
    if (FClosing) return;
    LastStatus = Msg;
    LNumRows->setText(Msg);
    MsgTimer->start();
}

// Asks the unfinished runs to stop but does not wait for them; AnyActiveDataRows tells whether
// some are still open. The caller's thread sleeps 1 ms for each.
void TfSchemaDetails::StopAllData() {
    for (auto& R : DataList)
        if (!R->LoadCompleted()) {
            R->RequestStopLoad();
            QThread::msleep(1);
        }
}

bool TfSchemaDetails::AnyActiveDataRows() const {
    return std::any_of(DataList.begin(), DataList.end(), [](const auto& R) { return !R->LoadCompleted(); });
}

bool TfSchemaDetails::AnyFailedDataRows() const {
    return std::any_of(DataList.begin(), DataList.end(), [](const auto& R) { return R->HasError(); });
}

void TfSchemaDetails::CancelLoadClick() {
    if (ActiveDataRows) ActiveDataRows->RequestStopLoad();
}

void TfSchemaDetails::ApplyLimitClick() {
    if (bCancel->isVisible()) {
        // During a load the limit cannot change, so the button is flipped back and the running
        // query goes on.
        bApplyLimit->setChecked(!bApplyLimit->isChecked());
        return;
    }
    SetLimiterLook();
    RefreshData(true);
}

// ---- the query of a view or file table

QString TfSchemaDetails::SelectAllText(TBaseObject* Obj) const {
    if (!Obj) return {};
    // Owner and name are quoted in the dialect's own quotes, a closing quote doubled, so a name never ends the
    // statement.
    QChar Open = u'[', Close = u']';
    if (dynamic_cast<TMySQLSchema*>(MasterSchema)) Open = Close = u'`';
    if (dynamic_cast<TOracleSchema*>(MasterSchema)) Open = Close = u'"';
    // With brackets the name a]b becomes [a]]b]. Only the closing quote is doubled, as the opening
    // bracket has no meaning inside a quoted name.
    auto Quote = [&](const QString& Name) { return Open + QString(Name).replace(Close, QString(2, Close)) + Close; };
    const QString Owner = Obj->ReadOwner();
    const QString Name = Owner.isEmpty() ? Quote(Obj->ReadName()) : Quote(Owner) + u'.' + Quote(Obj->ReadName());
    // DropNode takes the name from the fourth word on, so both prefixes must stay three words
    // followed by a single space.
    return (dynamic_cast<TBaseView*>(Obj) ? QStringLiteral("SELECT * FROM ") : QStringLiteral("SELECT * from ")) + Name;
}

// ---- target-side and stepwise runs

namespace {
// Prefers the run project to the edit project. The target side is used only for a compare project
// that has a target connection; otherwise the source connection is returned, even if UseTarget is
// set.
TBaseConnection* RunConnection(TProjectListItem* Item, bool UseTarget) {
    if (!Item) return nullptr;
    TBaseProject* P = Item->RunProject ? Item->RunProject.get() : Item->EditProject.get();
    if (!P) return nullptr;
    if (auto* C = dynamic_cast<TSchemaCompareProject*>(P); UseTarget && C && C->ReadTargetConnection())
        return C->ReadTargetConnection();
    return P->ReadSourceConnection();
}
} // namespace

void TfSchemaDetails::ExecQuery(bool UseTarget) {
    if (DataSQL->text().trimmed().isEmpty()) return;
    Split->show();
    pResults->show();
    pBase->hide();
    // SetCompleteMsg moves on from the cursor, so the run starts at the top of the text.
    DataSQL->setCursorPosition(0, 0);
    ActiveDataRows = nullptr;
    DataModel->Reset(nullptr, 0, 0);
    ClearErrorMsg();
    TBaseConnection* Conn = RunConnection(CurPMItem, UseTarget);
    if (!Conn) {
        TDataStatus S = RunStatus;
        SetErrorMsg(nullptr,
                    QStringLiteral("No Project defined - this is an internal error and may indicate "
                                   "corrupted process"),
                    0, S, nullptr);
        return;
    }
    // One run of the whole text on the chosen side, with PRINT output.
    if (!DataList.empty() && !Details && !DataList.front()->LoadStarted()) DataList.erase(DataList.begin());
    TDataRows* R = NewRun(true);
    ClearErrorMsg();
    if (!R->ExecQuery(DataSQL->text(), Conn)) DropUnsentRun(R);
}

// Runs the text one statement per call. The call with ReadNext false cuts it up and sends the
// first statement; with three statements the third call sets AtEOQ and a fourth sends nothing.
// AtEOQ is not cleared here, so a new text needs it false from the caller.
void TfSchemaDetails::StepQuery(TStepData* StepInfo, bool UseTarget) {
    if (!StepInfo || DataSQL->text().trimmed().isEmpty()) return;
    if (!StepInfo->ReadNext) {
        // The text is cut at its GO lines by the script runner, never at a GO inside a word or a literal.
        StepInfo->Statements.clear();
        TScriptExec2 Exec;
        Exec.SetLang(MasterSchema ? MasterSchema->ReadSchemaType() : ltSQLServer);
        // Statements are only collected here. The runner is a local object, so the captured
        // StepInfo is not used by it after this call.
        Exec.OnRunScript = [StepInfo](TScriptExec2*, const QString& Script, bool, bool&, int, QString&) {
            if (!Script.trimmed().isEmpty()) StepInfo->Statements << Script;
        };
        Exec.Load(DataSQL->text());
        Exec.ProcessScript();
        Exec.Finish();
        StepInfo->NextStatement = 0;
        // The connection is kept for the later steps, so their UseTarget has no effect.
        StepInfo->AConnection = RunConnection(CurPMItem, UseTarget);
        Split->show();
        pResults->show();
        pBase->hide();
    }
    if (!StepInfo->AtEOQ && StepInfo->NextStatement < StepInfo->Statements.size()) {
        const QString Stmt = StepInfo->Statements[StepInfo->NextStatement++];
        if (StepInfo->NextStatement >= StepInfo->Statements.size()) {
            StepInfo->AtEOQ = true;
            StepInfo->StartLine = 1;
        }
        mMsg->append(Stmt.left(25) + QStringLiteral("..."));
        StepInfo->Active = true;
        TDataRows* R = NewRun(true);
        if (!R->ExecQuery(Stmt, StepInfo->AConnection)) DropUnsentRun(R);
    } else {
        StepInfo->AtEOQ = true;
    }
    StepInfo->ReadNext = true;
    if (StepInfo->OnStep) StepInfo->OnStep(this, false, 0);
}

// ---- copies and zoom

void TfSchemaDetails::CopyCell() {
    const QModelIndex I = vtData->currentIndex();
    if (!ActiveDataRows || !I.isValid()) return;
    try {
        QClipboard* Clip = QGuiApplication::clipboard();
        QString Text = Clip->text();
        // With FirstClip set and appending off, the first copy replaces the clipboard. It clears
        // FirstClip, so later copies add to the text: a and then b gives "a b".
        if (!FirstClip || aAppendClip->isChecked()) {
            if (!Text.isEmpty()) Text += u' ';
        } else {
            Text.clear();
            FirstClip = false;
        }
        Clip->setText(Text + DataModel->FullValue(I.row(), I.column()));
    } catch (const std::exception& E) {
        Note(QString::fromUtf8(E.what()));
    }
}

void TfSchemaDetails::CopySelectedRows() {
    if (!ActiveDataRows) return;
    try {
        QClipboard* Clip = QGuiApplication::clipboard();
        QString Text = Clip->text();
        if (!aAppendClip->isChecked()) {
            Text.clear();
            FirstClip = false;
        }
        QModelIndexList Rows = vtData->selectionModel()->selectedRows();
        // The selection lists rows in the order they were picked, so they are sorted to be copied
        // as the grid shows them.
        std::sort(Rows.begin(), Rows.end(),
                  [](const QModelIndex& A, const QModelIndex& B) { return A.row() < B.row(); });
        bool First = true;
        for (const QModelIndex& R : Rows) {
            if (First && aIncHead->isChecked()) {
                QStringList Caps;
                for (int C = 0; C < DataModel->columnCount(); ++C)
                    Caps << DataModel->headerData(C, Qt::Horizontal, Qt::DisplayRole).toString();
                // Text kept from the clipboard is closed with a line break first. The captions go
                // in once, before the first row; with no row selected they are not copied.
                if (!Text.isEmpty()) Text += QStringLiteral("\r\n");
                Text += JoinRow(Caps);
            }
            First = false;
            QStringList Values;
            for (int C = 0; C < DataModel->columnCount(); ++C)
                Values << DataModel->FullValue(R.row(), C);
            if (!Text.isEmpty()) Text += QStringLiteral("\r\n");
            Text += JoinRow(Values);
        }
        Clip->setText(Text);
    } catch (const std::exception& E) {
        Note(QString::fromUtf8(E.what()));
    }
}

void TfSchemaDetails::ZoomCell() {
    const QModelIndex I = vtData->currentIndex();
    if (!I.isValid()) return;
    const QString Value = DataModel->FullValue(I.row(), I.column());
    // Returning before the wait cursor is set keeps setOverrideCursor and restoreOverrideCursor in
    // pairs.
    if (Value.isEmpty()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QWidget* Host = parentWidget() ? parentWidget() : this;
    FZoom = new TfZoomDetail(Host);
    FZoom->SetSource(Value);
    FZoom->TabStops = Settings ? Settings->ReadTabStops() : 0;
    FZoom->OnSubsResult = [this](QObject* S, const QString& N, int R) { DlgSubsResult(S, N, R); };
    // 85 percent of the host: a host of 1000 by 800 gives 850 by 680.
    FZoom->resize(Host->width() * 85 / 100, Host->height() * 85 / 100);
    ShowBlockMsg(Host, nullptr, FZoom);
    FZoom->SetData();
    FZoom->DataSQL->setFocus();
    QApplication::restoreOverrideCursor();
}
