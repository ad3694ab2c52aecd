/*
 * Feeds a Qt table view from a data compare file on disk, finding the record behind a row when the
 * view asks for it. Open attaches the file but shows no rows; SetView then builds the header, the
 * row total and the first checkpoint. data() reaches a record through BindRow and Bound, and its
 * texts through LoadRow and Compact. FCache, the checkpoints and FCells hold what was read and go
 * stale when the view or total changes. A check goes to the indexer and into FPending, which
 * ReadRecord lays over the file's own marks.
 */
#include "ui/datacompare/dc_row_model.h"

#include "core/model/data_compare_result.h"
#include "core/project/dc_table.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPixmap>
#include <QSet>
#include <climits>

using DataCompare::TDataHeader;
using DataCompare::TIndexData;

namespace {

// Rows between two remembered record numbers. With checkpoints known up to row 4096, row 5000 is
// reached by walking 904 records instead of 5000.
constexpr int CheckpointStep = 1024;
// Bound rows kept before Bound empties the whole cache; there is no ageing of single entries.
constexpr int CacheLimit = 4096;
// Records the count of a scanning view reads in one turn of the event loop: one window of the reader.
constexpr qint64 CountStep = 4096;
// Characters of a cell text shown in the standard list; side by side shows the full text.
constexpr int StdCellTextLimit = 256;

// Drops the brackets around a type name, so that [int] and int compare as the same type in
// CalcHint.
QString Bare(QString Type) {
    return Type.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
}

// Names that differ in case alone give one caption, the source's; otherwise both show, as in
// Id/CustomerId.
QString Caption(const TDCColumn& C) {
    return C.SrcCol.compare(C.TgtCol, Qt::CaseInsensitive) == 0 ? C.SrcCol : C.SrcCol + QLatin1Char('/') + C.TgtCol;
}

// IsInternalGen marks a column without stored data: SetupHeader neither tags nor hides it, and
// CellState answers 0 for it.
TDCHeaderEntry Fixed(const QString& Caption, int Pos, const QString& Hint = {}) {
    TDCHeaderEntry E{Caption, {}};
    E.Info.IsInternalGen = true;
    E.Info.OriginalPos = Pos;
    E.Info.SbsOriginalPos = Pos;
    E.Info.HintVal = Hint;
    return E;
}

// The data columns of both lists: keys first, then the other active mapped columns. Side puts a source and a
// target entry per column.
void AddDataColumns(TDCTable& Table, std::vector<TDCHeaderEntry>& List, bool Side) {
    Table.CalcIndexCols(true);
    // Pos counts columns as the user sees them, Cell counts cells as the file stores them. The two
    // drift apart after a column converted on both sides, which stores two cells.
    auto Add = [&](const TDCColumn& C, int Pos, int Cell, bool Key) {
        for (int Half = 0; Half < (Side ? 2 : 1); ++Half) {
            TDCHeaderEntry E{Caption(C), {}};
            // The entry of the column in a compacted row. Column 2 is entry 5 in the standard
            // list, after Inc, Side and Status; side by side it takes entries 6 and 7, after Inc
            // and Status and two pairs.
            E.Info.OriginalPos = Side ? Pos * 2 + 2 + Half : Pos + 3;
            // The stored cell number, which SetupHeader uses to look up the column's difference
            // bit. Both halves share it.
            E.Info.SbsOriginalPos = Cell;
            E.Info.IsIndex = Key;
            E.Info.TgtCol = Half == 1;
            // A key is never marked as not compared, even when it is not selected.
            E.Info.NotCompared = !Key && !C.Selected;
            E.Info.CompDiff = Half == 1 ? C.TgtOC : C.SrcOC;
            E.Info.IsUTF = Half == 1 ? C.IsTgtUnicode : C.IsSrcUnicode;
            E.Info.HintVal = TDCRowModel::CalcHint(C);
            List.push_back(E);
        }
    };
    TDC_Columns* Keys = Table.IndexCols();
    for (int I = 0; I < Keys->Count(); ++I) {
        const TDCColumn* K = Keys->GetItem(I);
        Add(*K, K->OriginalColPos, K->OriginalColPos, true);
    }
    // Both counters start behind the keys. With one key and a first column converted on both
    // sides, that column gets N 1 and Cell 1, and the next one N 2 and Cell 3.
    int N = Keys->Count(), Cell = Keys->Count();
    TDC_Columns* Cols = Table.MappedCols();
    for (int I = 0; I < Cols->Count(); ++I) {
        const TDCColumn* C = Cols->GetItem(I);
        // A column with an IndexPos of 0 or more is a key and was added above.
        if (!C->Active() || C->IndexPos >= 0) continue;
        Add(*C, N, Cell, false);
        ++N;
        Cell += C->SrcOC && C->TgtOC ? 2 : 1;
    }
}

} // namespace

TDCRowModel::TDCRowModel(QObject* Parent) : QAbstractTableModel(Parent) {}

TDCRowModel::~TDCRowModel() = default;

// Appends to List without clearing it, unlike the side by side version; SetView empties the list
// beforehand.
void TDCRowModel::StandardHeaderList(TDCTable& Table, std::vector<TDCHeaderEntry>& List) {
    List.push_back(Fixed(QStringLiteral("Inc"), 0));
    List.push_back(Fixed(QStringLiteral("Side"), 1, QStringLiteral("A = Source and B = Target row")));
    List.push_back(Fixed(QStringLiteral("Status"), 2));
    AddDataColumns(Table, List, false);
}

void TDCRowModel::SideBySideHeaderList(TDCTable& Table, std::vector<TDCHeaderEntry>& List) {
    List.clear();
    List.push_back(Fixed(QStringLiteral("Inc"), 0));
    List.push_back(Fixed(QStringLiteral("Status"), 1));
    AddDataColumns(Table, List, true);
}

QString TDCRowModel::CalcHint(const TDCColumn& Col) {
    const QString Src = Bare(Col.ReadSrcType()), Tgt = Bare(Col.ReadTgtType());
    QString Hint = Src != Tgt ? QStringLiteral("Data Type Src: %1 Tgt:%2").arg(Src, Tgt)
                              : QStringLiteral("Data Type: %1").arg(Src);
    // The conversions are named only when both sides have one. The four arguments go in with one
    // arg call, so a percent sign in a conversion text is not taken for a place marker.
    if (Col.SrcOC && Col.TgtOC)
        Hint += QLatin1Char('\n') + QStringLiteral("Compared using %1%2%3%4")
                                        .arg(QStringLiteral("\n"), Col.SrcCvt, QStringLiteral("\n"), Col.TgtCvt);
    return Hint;
}

// TotalRows is indexed by record status: 0 identical, 1 source only, 2 target only, 3 and 4 the
// source and target halves of a changed row. With counts 10, 2, 1, 3, 3 csAll gives 19 and csDiff
// 6. csSource and csSourceDiff give the same sums here; SetView takes the target halves off.
qint64 TDCRowModel::TotalRowsWithFilt(const TDataHeader& H, TCalcStyle Style) {
    const qint64* T = H.TotalRows;
    switch (Style) {
    case csAll:
    case csSource:
        return T[0] + T[1] + T[2] + T[3] + T[4];
    case csDiff:
    case csSourceDiff:
        return T[3] + T[4];
    case csMissing:
        return T[1];
    case csAdded:
        return T[2];
    case csEqual:
        return T[0];
    case csSourceOnly:
        return T[3];
    case csTargetDiff:
        return T[4];
    }
    return 0;
}

// A bit mask of record statuses, where bit n stands for status n. csDiff is 0x18, which is bits 3
// and 4, the two halves of a changed row.
quint32 TDCRowModel::WhatStyle(TCalcStyle Style) {
    switch (Style) {
    case csAll:
    case csSource:
        return 0x1F;
    case csDiff:
        return 0x18;
    case csMissing:
        return 0x02;
    case csAdded:
        return 0x04;
    case csEqual:
        return 0x01;
    case csSourceOnly:
        return 0x08;
    default:
        return 0;
    }
}

// Decides the check mark from the class state first: 0 is off, 1 is on, and only 2, partial, lets
// the record speak. Then a manual mark of 2 means checked and 1 unchecked, and a record without
// either follows the class flag. With state 2, mark 1 and the class flag on, the row is unchecked.
bool TDCRowModel::InitialCheckState(const TIndexData& Rec, const TDC_Result& R) {
    int State = 0;
    bool ClassFlag = false;
    switch (Rec.Status) {
    case 1:
        State = R.InSrcSelState;
        ClassFlag = R.GetInSourceSel();
        break;
    case 2:
        State = R.InTgtSelState;
        ClassFlag = R.GetInTargetSel();
        break;
    case 3:
    case 4:
        State = R.DiffSelState;
        ClassFlag = R.GetDiffSel();
        break;
    default:
        // An identical row belongs to no selectable class, so its own stored flag decides.
        return Rec.Selected;
    }
    if (State != 2) return State == 1;
    if (Rec.ManualSelect == 2) return true;
    if (Rec.ManualSelect == 1) return false;
    return ClassFlag;
}

// MySQL is tested first and wins on either side: an Oracle source with a MySQL target gives 1.
// Other pairs give 0.
int TDCRowModel::ServerModeFor(const QString& Src, const QString& Tgt) {
    const QString MySQL = QStringLiteral("TMySQLConnection"), Oracle = QStringLiteral("TOracleConnection");
    if (Src == MySQL || Tgt == MySQL) return 1;
    if (Src == Oracle || Tgt == Oracle) return 2;
    return 0;
}

// Closes the previous file before looking at the new one, so a failed open leaves nothing attached
// and the reason in FLoadError. Even after success the total is 0 until SetView runs.
bool TDCRowModel::Open(const QString& FileName, int ServerMode) {
    beginResetModel();
    FData.Close();
    FCache.clear();
    FPending.clear();
    FReported.clear();
    FCheckpoints.clear();
    FBackCheckpoints.clear();
    // A row count still queued for the previous file must not add its rows to this one.
    EndCount();
    FTotal = 0;
    FLoadError.clear();
    FFileName = FileName;
    const QFileInfo Info(FileName);
    // The index lies beside the data file under the same name. Only the last suffix is replaced,
    // so a.b.dat goes with a.b.qmr.
    const QString Index = Info.path() + QLatin1Char('/') + Info.completeBaseName() + QStringLiteral(".qmr");
    bool Ok = false;
    if (!Info.exists() || !QFileInfo::exists(Index)) {
        FLoadError = QDir(Info.path()).exists()
                         ? QStringLiteral("Cannot find the data file.")
                         : QStringLiteral("Cannot find the data file or its folder - please ensure Tmp Folder "
                                          "location is still valid.");
    } else if (!FData.Open(FileName, false)) {
        // The checked reader refuses a damaged pair or one of an earlier format; say which file and why.
        FLoadError = FData.ReadError().isEmpty()
                         ? QStringLiteral("Cannot open the data file %1: the file or its index is damaged or "
                                          "unreadable.")
                               .arg(QDir::toNativeSeparators(FileName))
                         : FData.ReadError();
    } else {
        FData.ServerMode = ServerMode;
        // A filter set on the previous file ends here; SetView would otherwise apply it again.
        FData.FilterActive = false;
        FData.RestrictToType = false;
        Ok = true;
    }
    endResetModel();
    return Ok;
}

void TDCRowModel::Close() {
    beginResetModel();
    FData.Close();
    FCache.clear();
    FCheckpoints.clear();
    FBackCheckpoints.clear();
    EndCount();
    FTotal = 0;
    endResetModel();
}

// Rebuilds everything that depends on the view inside one model reset. FStyle must be set before
// the total and the first checkpoint, which are worked out from it, and Table should be set before
// the call, as the header stays empty without it.
void TDCRowModel::SetView(TViewMode Mode, TCalcStyle Style) {
    beginResetModel();
    FMode = Mode;
    // Side by side draws a changed pair as one row, so the styles that would list both halves
    // become those that skip the target half.
    FStyle = Mode == vmSideBySide ? (Style == csAll ? csSource : Style == csDiff ? csSourceDiff : Style) : Style;
    FHeader.clear();
    if (Table) {
        if (Mode == vmSideBySide)
            SideBySideHeaderList(*Table, FHeader);
        else
            StandardHeaderList(*Table, FHeader);
    }
    FData.SideMode = Mode == vmSideBySide;
    FData.IncNonDataCols = true;
    FData.IncludeNotSelected = true;
    FData.ResetIndex();
    FCache.clear();
    FReported.clear();
    FCachedRow = -1;
    FCheckpoints.clear();
    FBackCheckpoints.clear();
    // Comes before FirstInView, which may meet damage and queue a new count; ending the count
    // after that would discard it.
    EndCount();
    FTotal = 0;
    if (FData.Active()) {
        // With status counts 10, 2, 1, 3, 3 the side by side list of everything has 19 - 3 = 16
        // rows, and that of the changed rows 6 - 3 = 3.
        const TDataHeader& H = FData.DataHeader;
        // A changed row shows once side by side: its target half is not a row of its own.
        FTotal = TotalRowsWithFilt(H, FStyle) -
                 (Mode == vmSideBySide && FStyle != csAdded && FStyle != csMissing && FStyle != csEqual ? H.TotalRows[4]
                                                                                                        : 0);
        // Checkpoint 0 is the record of row 0, from which the forward walks start. Without it
        // Bound refuses every row.
        if (FTotal > 0) FCheckpoints.push_back(FirstInView());
    }
    SetupHeader();
    endResetModel();
    // Called after endResetModel because SetFilter runs its own reset. The filter must be worked
    // out again, since FFiltered holds row numbers of the view before.
    if (FData.FilterActive) SetFilter(FData.Filter, FData.CaseSensitiveFilter);
}

// Tags the data columns that differ somewhere, 1 for a source and 2 for a target column, and
// decides which target columns to hide. A target column stays visible only when it differs; in the
// standard list no entry is a target one, so nothing is hidden.
void TDCRowModel::SetupHeader() {
    FTags.assign(FHeader.size(), 0);
    FHidden.assign(FHeader.size(), false);
    const TDataHeader& H = FData.DataHeader;
    const bool Differs = FData.Active() && H.Info[0] == 1;
    for (size_t I = 0; I < FHeader.size(); ++I) {
        const THeadInfo& Info = FHeader[I].Info;
        if (Info.IsInternalGen) continue;
        // The target half of a key or of an uncompared column is hidden and neither half is
        // tagged, whatever the difference bits say.
        if (Info.IsIndex || Info.NotCompared) {
            FHidden[I] = Info.TgtCol;
            continue;
        }
        if (Differs && I >= 3) {
            if (InfoBitSet(H.Info, Info.SbsOriginalPos))
                FTags[I] = Info.TgtCol ? 2 : 1;
            else
                FHidden[I] = Info.TgtCol;
        } else {
            FHidden[I] = Info.TgtCol;
        }
    }
}

// The first match wins: a key column keeps the key colour even if it is compared through a
// conversion. A column out of range is black.
QColor TDCRowModel::ColumnColour(int Col) const {
    if (Col < 0 || Col >= int(FHeader.size())) return QColor(Qt::black);
    const THeadInfo& Info = FHeader[size_t(Col)].Info;
    if (Info.IsIndex) return QColor(KeyColour);
    if (Info.NotCompared) return QColor(NotComparedColour);
    if (Info.CompDiff) return QColor(CompDiffColour);
    return QColor(Qt::black);
}

// False for a view without rows. Otherwise any source-only, target-only or changed row counts, and
// so does a tagged column. Status 4 need not be added, being the other half of status 3.
bool TDCRowModel::HasDifferences() const {
    if (FTotal == 0) return false;
    const TDataHeader& H = FData.DataHeader;
    if (H.TotalRows[1] + H.TotalRows[2] + H.TotalRows[3] > 0) return true;
    for (size_t I = 2; I < FTags.size(); ++I)
        if (FTags[I] != 0) return true;
    return false;
}

// Reads record RecNo whether or not it is selected, and puts the caller's IncludeNotSelected back
// afterwards. Bound, the chain steps and the filter pass read through here, so they see the same
// marks.
bool TDCRowModel::ReadRecord(qint64 RecNo, TIndexData& Rec) {
    const bool Keep = FData.IncludeNotSelected;
    FData.IncludeNotSelected = true;
    // A read that ended at the end of the file or on another record counts as failed, otherwise a
    // row could show its neighbour's data.
    const bool Ok = FData.GetIndex(RecNo, &Rec, true, true) && !FData.Eof && FData.LastIndexRow == RecNo;
    FData.IncludeNotSelected = Keep;
    if (Ok)
        if (auto It = FPending.constFind(RecNo); It != FPending.constEnd()) {
            // A check the user made may not be in the file yet. Without this overlay, a row
            // dropped from the cache and read again would lose its new mark.
            Rec.ManualSelect = *It;
            Rec.Selected = *It == 2;
        }
    return Ok;
}

// Tells the scans whether record N makes a row. A damaged record has no status to judge by, so it
// is given a row, where the damage can be reported, rather than left out silently.
bool TDCRowModel::InViewOrDamaged(qint64 N, TIndexData& Rec) {
    if (ReadRecord(N, Rec)) return InView(Rec);
    if (!Damaged()) return false;
    // Met while the grid asks for data: the rows change once it is done.
    if (!FDamageCounted) {
        // One count per run is enough, however many damaged records the scan meets. EndCount
        // allows the next one.
        FDamageCounted = true;
        FCountAt = FCountedRows = 0;
        QMetaObject::invokeMethod(
            this, [this, Run = FCountRun] { CountScannedRows(Run); }, Qt::QueuedConnection);
    }
    return true;
}

// Queued calls cannot be taken back, so they carry the run number they were posted with and do
// nothing once it has moved on.
void TDCRowModel::EndCount() {
    FDamageCounted = false;
    ++FCountRun;
}

// Counts the rows of a scanning view again after damage was met, because damaged records may be
// rows that the header totals put in another class. It works in slices to keep the window
// responsive: 10000 records take three turns, ending at 4096, 8192 and 10000.
void TDCRowModel::CountScannedRows(quint32 Run) {
    if (Run != FCountRun || (FStyle != csSource && FStyle != csEqual) || !FData.Active()) return;
    // A filter's rows are the ones it kept: the count starts again when the grid meets the damage without one.
    if (FData.FilterActive) {
        EndCount();
        return;
    }
    TIndexData Rec;
    // The same test as InViewOrDamaged, but without its side effect of queueing a count.
    for (const qint64 End = std::min(FData.TotalRows(), FCountAt + CountStep); FCountAt < End; ++FCountAt)
        if (ReadRecord(FCountAt, Rec) ? InView(Rec) : Damaged()) ++FCountedRows;
    if (FCountAt < FData.TotalRows()) {
        QMetaObject::invokeMethod(
            this, [this, Run] { CountScannedRows(Run); }, Qt::QueuedConnection);
        return;
    }
    const qint64 Rows = FCountedRows;
    // Only more: a damaged record of the view's own class is counted already.
    if (Rows <= FTotal) return;
    // Row numbers are int, so both ends are clipped. Growing from 100 to 103 rows inserts 100 to
    // 102; if the old total was already past INT_MAX, Last falls below First and the view is told
    // nothing.
    const int First = int(std::min<qint64>(FTotal, INT_MAX));
    const int Last = int(std::min<qint64>(Rows, INT_MAX)) - 1;
    if (Last >= First) beginInsertRows(QModelIndex(), First, Last);
    // Must change between beginInsertRows and endInsertRows, as rowCount reads it. The forward
    // checkpoints stay good, being numbered from the first row.
    FTotal = Rows;
    // Rows found from the end were numbered by the old count.
    FBackCheckpoints.clear();
    // Cached rows may have been reached from the end and so carry numbers of the old count too.
    FCache.clear();
    FCachedRow = -1;
    if (Last >= First) endInsertRows();
}

// Gives the record of row 0. The missing, added and changed classes have the heads of their chains
// in the file header; csAll and csSource start at record 0, which cannot be a target half because
// its source half comes just before it.
qint64 TDCRowModel::FirstInView() {
    const TDataHeader& H = FData.DataHeader;
    qint64 First = 0;
    switch (FStyle) {
    case csMissing:
        First = H.FirstDiff[0];
        break;
    case csAdded:
        First = H.FirstDiff[1];
        break;
    case csDiff:
    case csSourceDiff:
        First = H.FirstDiff[2];
        break;
    case csEqual: {
        // Identical rows have no chain: the first of them by number.
        TIndexData Rec;
        for (qint64 N = 0; N < FData.TotalRows(); ++N)
            if (InViewOrDamaged(N, Rec)) return N;
        return -1;
    }
    default:
        break;
    }
    return First;
}

// One step forward from RecNo, or -1 at the end. Rec must be the record at RecNo for the chained
// styles; csAll, csSource and csEqual go by the number alone and so can step off a damaged record.
qint64 TDCRowModel::NextInView(const TIndexData& Rec, qint64 RecNo) {
    const qint64 Count = FData.TotalRows();
    TIndexData Next;
    switch (FStyle) {
    case csAll:
        return RecNo + 1 < Count ? RecNo + 1 : -1;
    case csSource:
    case csEqual:
        for (qint64 N = RecNo + 1; N < Count; ++N)
            if (InViewOrDamaged(N, Next)) return N;
        return -1;
    // A forward link of 0 ends the chain, since no later record can lead on to record 0.
    case csMissing:
        return Rec.Next_Miss ? qint64(Rec.Next_Miss) : -1;
    case csAdded:
        return Rec.Next_Add ? qint64(Rec.Next_Add) : -1;
    case csDiff:
        return Rec.Next_Diff ? qint64(Rec.Next_Diff) : -1;
    // The chain of changed rows holds both halves, so target halves are stepped over. With 5
    // (status 3), 6 (status 4) and 9 (status 3) linked, the step from 5 gives 9. If a link cannot
    // be read its number is returned as it is, and the caller's own read then fails on it.
    case csSourceDiff: {
        qint64 N = Rec.Next_Diff ? qint64(Rec.Next_Diff) : -1;
        while (N >= 0 && ReadRecord(N, Next) && Next.Status == 4)
            N = Next.Next_Diff ? qint64(Next.Next_Diff) : -1;
        return N;
    }
    default:
        return -1;
    }
}

// The rule for which statuses a style shows. It must agree with TotalRowsWithFilt and the chains,
// or rows would be numbered past the total.
bool TDCRowModel::InView(const TIndexData& Rec) const {
    switch (FStyle) {
    case csAll:
        return true;
    case csSource:
        return Rec.Status != 4;
    case csDiff:
        return Rec.Status == 3 || Rec.Status == 4;
    case csSourceDiff:
        return Rec.Status == 3;
    case csMissing:
        return Rec.Status == 1;
    case csAdded:
        return Rec.Status == 2;
    case csEqual:
        return Rec.Status == 0;
    default:
        return false;
    }
}

qint64 TDCRowModel::LastInView() {
    // The class chains have no stored end: scan back from the last record, which is one read of the file at most.
    TIndexData Rec;
    for (qint64 N = FData.TotalRows() - 1; N >= 0; --N)
        if (InViewOrDamaged(N, Rec)) return N;
    return -1;
}

// The mirror of NextInView, used for walks from the end of the list; -1 means that no row comes
// before.
qint64 TDCRowModel::PrevInView(const TIndexData& Rec, qint64 RecNo) {
    TIndexData Prev;
    // A chain's back link 0 is record 0 only when record 0 is of the class.
    auto Link = [&](quint32 P, qint64 From) -> qint64 {
        // A back link of 0 is ambiguous: it ends the chain or points at record 0. If record 7 is
        // source only with link 0, the answer is 0 when record 0 is source only as well, else -1.
        // The test on From keeps record 0 from being its own predecessor.
        if (P != 0) return qint64(P);
        return From > 0 && ReadRecord(0, Prev) && InView(Prev) ? 0 : -1;
    };
    switch (FStyle) {
    case csAll:
        return RecNo - 1;
    case csSource:
    case csEqual:
        for (qint64 N = RecNo - 1; N >= 0; --N)
            if (InViewOrDamaged(N, Prev)) return N;
        return -1;
    case csMissing:
        return Link(Rec.Prev_Miss, RecNo);
    case csAdded:
        return Link(Rec.Prev_Add, RecNo);
    case csDiff:
        return Link(Rec.Prev_Diff, RecNo);
    case csSourceDiff: {
        qint64 N = Link(Rec.Prev_Diff, RecNo);
        // Link takes the number by value, so it may overwrite Prev while working on a link that
        // came from Prev.
        while (N >= 0 && ReadRecord(N, Prev) && Prev.Status == 4)
            N = Link(Prev.Prev_Diff, N);
        return N;
    }
    default:
        return -1;
    }
}

// Finds the record of a grid row: from the cache, by number in csAll, by one step from a cached
// neighbour, or by a walk from a checkpoint. Null means out of range or unreadable. The result
// points into FCache and may not survive the next call that inserts or clears, so callers copy
// what they keep.
const TDCRowModel::TBound* TDCRowModel::Bound(int Row) {
    if (FData.FilterActive) {
        if (Row < 0 || size_t(Row) >= FFiltered.size()) return nullptr;
        // Under a filter the grid row is a place in FFiltered. If that holds 3, 8 and 20, grid row
        // 1 is view row 8, and the cache and checkpoints work with 8.
        Row = FFiltered[size_t(Row)];
    }
    if (Row < 0 || Row >= FTotal || FCheckpoints.empty()) return nullptr;
    if (auto It = FCache.constFind(Row); It != FCache.constEnd()) return &*It;
    // A scanning view finds the next record by number alone: its walk passes a damaged record, not the row asked.
    const auto PassesDamage = [&](qint64 At) {
        return At != Row && Damaged() && (FStyle == csSource || FStyle == csEqual);
    };
    // Done before any pointer into the cache is taken. The row asked for is then found again from
    // a checkpoint.
    if (FCache.size() > CacheLimit) FCache.clear();
    TBound B;
    if (FStyle == csAll) {
        B.RecNo = Row;
        if (!ReadRecord(Row, B.Rec)) return nullptr;
        return &*FCache.insert(Row, B);
    }
    // Next to a bound row (the grid scrolling, the filter pass): one step along the chain.
    for (const int Side : {-1, 1}) {
        const auto Near = FCache.constFind(Row + Side);
        if (Near == FCache.constEnd()) continue;
        const TBound From = *Near;
        // A cached row above means a step forward, one below a step back.
        B.RecNo = Side < 0 ? NextInView(From.Rec, From.RecNo) : PrevInView(From.Rec, From.RecNo);
        if (B.RecNo < 0 || !ReadRecord(B.RecNo, B.Rec)) return nullptr;
        // Checkpoint i must be row i * 1024, so one is added only when it is next in line: row
        // 2048 goes in when the list holds exactly two. A row reached from the other end may be
        // further on and is skipped.
        if (Row % CheckpointStep == 0 && size_t(Row / CheckpointStep) == FCheckpoints.size())
            FCheckpoints.push_back(B.RecNo);
        return &*FCache.insert(Row, B);
    }
    // Else a chained view walks from the nearest checkpoint: those from the first row forwards, or those from the
    // last row backwards, adding the ones passed on the way.
    const size_t Cp = std::min(size_t(Row / CheckpointStep), FCheckpoints.size() - 1);
    // Steps from the best forward checkpoint. With checkpoints for rows 0, 1024 and 2048, row 5000
    // is 2952 steps ahead.
    const qint64 Ahead = Row - qint64(Cp) * CheckpointStep;
    const qint64 FromEnd = FTotal - 1 - Row;
    // Finding the last row can mean scanning the file, so it is put off until a forward walk would
    // be long. For row 99000 of 100000 with only checkpoint 0 known, the walk from the end takes
    // 999 steps instead of 99000.
    if (FBackCheckpoints.empty() && Ahead > CheckpointStep) FBackCheckpoints.push_back(LastInView());
    const size_t Bp =
        FBackCheckpoints.empty() ? 0 : std::min(size_t(FromEnd / CheckpointStep), FBackCheckpoints.size() - 1);
    const qint64 Behind = FromEnd - qint64(Bp) * CheckpointStep;
    TIndexData Rec;
    qint64 RecNo;
    if (!FBackCheckpoints.empty() && Behind < Ahead) {
        RecNo = FBackCheckpoints[Bp];
        // The view row of backward checkpoint Bp, counted from the last row; it is right only
        // while FTotal is unchanged.
        qint64 At = FTotal - 1 - qint64(Bp) * CheckpointStep;
        if (RecNo < 0 || (!ReadRecord(RecNo, Rec) && !PassesDamage(At))) return nullptr;
        while (At > Row) {
            RecNo = PrevInView(Rec, RecNo);
            if (RecNo < 0) return nullptr;
            const bool Read = ReadRecord(RecNo, Rec);
            if (!Read && !PassesDamage(At - 1)) return nullptr;
            --At;
            const qint64 Back = FTotal - 1 - At;
            if (Back % CheckpointStep == 0 && size_t(Back / CheckpointStep) == FBackCheckpoints.size())
                FBackCheckpoints.push_back(RecNo);
            // Keeps the rows next to the target, so that the grid's requests for its neighbours
            // become cache hits. Caching a whole long walk would fill the cache with rows nobody
            // looks at.
            if (Read && At - Row < 64) FCache.insert(int(At), TBound{Rec, RecNo});
        }
    } else {
        RecNo = FCheckpoints[Cp];
        qint64 At = qint64(Cp) * CheckpointStep;
        if (RecNo < 0 || (!ReadRecord(RecNo, Rec) && !PassesDamage(At))) return nullptr;
        while (At < Row) {
            RecNo = NextInView(Rec, RecNo);
            if (RecNo < 0) return nullptr;
            const bool Read = ReadRecord(RecNo, Rec);
            if (!Read && !PassesDamage(At + 1)) return nullptr;
            ++At;
            if (At % CheckpointStep == 0 && size_t(At / CheckpointStep) == FCheckpoints.size())
                FCheckpoints.push_back(RecNo);
            if (Read && Row - At < 64) FCache.insert(int(At), TBound{Rec, RecNo});
        }
    }
    // Rec was read for this very row: PassesDamage does not excuse the row asked for, so an
    // unreadable target has returned null by now.
    B.Rec = Rec;
    B.RecNo = RecNo;
    return &*FCache.insert(Row, B);
}

// Tells of a bad row once, since the grid asks for the same row again on each repaint. Open and
// SetView start afresh.
void TDCRowModel::Report(int Row, const QString& Text) {
    if (!OnError || FReported.contains(Row)) return;
    // Noted before the handler runs: if the handler makes the grid repaint, the same row does not
    // report again from inside it.
    FReported.insert(Row);
    OnError(Text);
}

// Copies the record out, so the caller's copy outlives later cache changes. A row outside the list
// fails without a report.
bool TDCRowModel::BindRow(int Row, TIndexData& Rec, qint64* RecNo) {
    const TBound* B = Bound(Row);
    if (!B) {
        // A row the view counts but the file cannot give: damaged or changed under the grid.
        if (Row >= 0 && Row < rowCount())
            Report(Row, Damaged() ? DamageText()
                                  : QStringLiteral("Data Display Error in Init Node: Init Node PN = Nil. >1"));
        return false;
    }
    Rec = B->Rec;
    if (RecNo) *RecNo = B->RecNo;
    return true;
}

void TDCRowModel::Compact(TDCTextRow& Cells) {
    // A column compared through a conversion on both sides stores two cells: the converted one, which carries the
    // compared state, then the plain value, which is what the grid shows.
    if (!Table) return;
    // Side by side a stored cell is a source and target pair, so everything moves two entries at a
    // time.
    const int Step = FMode == vmSideBySide ? 2 : 1;
    int Entry = FMode == vmSideBySide ? 2 : 3;
    // K counts stored cells, Entry the place in the shrinking row. If cells 0 and 1 belong to one
    // converted column and cell 2 to the next, entry 3 takes the text of entry 4 and keeps its own
    // state, entry 4 is removed, and cell 2 moves up to entry 4. The condition makes sure a
    // following cell exists to take the text from.
    for (int K = 0; Entry + Step < Cells.Count(); ++K) {
        if (!Table->IsActiveColumn(K)) {
            for (int H = 0; H < Step; ++H)
                Cells.Texts[Entry + H] = Cells.Texts[Entry + Step + H];
            for (int H = 0; H < Step; ++H) {
                // The same index each time, because the list closes up after a removal. Texts and
                // States must shrink together.
                Cells.Texts.removeAt(Entry + Step);
                Cells.States.removeAt(Entry + Step);
            }
            // Skips the plain cell that was just merged.
            ++K;
        }
        Entry += Step;
    }
}

// Reads the cells of a row and brings them into header order: swap for target-only rows, compact,
// then fill in empty target cells. Returns false after reporting when the cells cannot be read.
bool TDCRowModel::LoadRow(int Row, TDCTextRow& Cells) {
    const TBound* B = Bound(Row);
    if (!B) return false;
    // A copy, as the pointer from Bound should not be relied on across later lookups.
    const TIndexData Rec = B->Rec;
    bool Ok = false;
    if (FMode == vmSideBySide) {
        Ok = FData.GetSideBySideRow(&Rec, Cells, 2);
        if (Ok && Rec.Status == 2) {
            // A target-only row shows its values in the target columns; the key stays where it is seen.
            const qsizetype KeyEnd = 2 + 2 * qsizetype(Table ? Table->IndexCols()->Count() : 0);
            for (qsizetype E = KeyEnd; E + 1 < Cells.Count(); E += 2) {
                Cells.Texts.swapItemsAt(E, E + 1);
                Cells.States.swapItemsAt(E, E + 1);
            }
        }
    } else {
        Ok = FData.GetRow(Rec, Cells);
    }
    if (!Ok) {
        Report(Row, Damaged()        ? DamageText()
                    : FData.Active() ? QStringLiteral("Data Display Error in B4 Item Paint: the row of record %1 "
                                                      "cannot be read")
                                           .arg(B->RecNo)
                                     : QStringLiteral("Data Display Error in B4 Item Paint: Unexpected failure "
                                                      "accessing File Stream during data display load"));
        return false;
    }
    // Must come before OriginalPos is used below, which counts the columns shown and not the
    // stored cells.
    Compact(Cells);
    // In a changed or identical row, an empty target text in a differing column takes the text of
    // its source half, which sits one entry before it.
    if (FMode == vmSideBySide && (Rec.Status == 3 || Rec.Status == 0))
        for (size_t I = 0; I < FHeader.size(); ++I)
            if (FTags[I] == 2 && FHeader[I].Info.OriginalPos < Cells.Count() &&
                Cells.Texts[FHeader[I].Info.OriginalPos].isEmpty())
                Cells.Texts[FHeader[I].Info.OriginalPos] = Cells.Texts[FHeader[I].Info.OriginalPos - 1];
    return true;
}

// Hands the rows of the standard list to Visit in view order. False means another view mode or a
// row that could not be read; true means the end was reached or Visit stopped the pass by
// returning false.
bool TDCRowModel::ReadRowsInOrder(const std::function<bool(const TIndexData&, const TDCRowCells&)>& Visit) {
    if (FMode != vmStandard) return false;
    TDCRowCells Cells;
    if (FData.FilterActive) {
        // The rows a filter keeps are known by number only.
        for (size_t I = 0; I < FFiltered.size(); ++I) {
            const TBound* B = Bound(int(I));
            if (!B || !FData.ReadCells(B->Rec, Cells)) return false;
            if (!Visit(B->Rec, Cells)) return true;
        }
        return true;
    }
    // Follows the chain directly instead of calling Bound, so a pass over a large file does not
    // fill and empty the grid's cache.
    qint64 RecNo = FCheckpoints.empty() ? -1 : FCheckpoints.front();
    TIndexData Rec;
    for (qint64 Row = 0; Row < FTotal && RecNo >= 0; ++Row) {
        if (!ReadRecord(RecNo, Rec) || !FData.ReadCells(Rec, Cells)) return false;
        if (!Visit(Rec, Cells)) return true;
        RecNo = NextInView(Rec, RecNo);
    }
    return true;
}

// Gives, per header column, the stored cell it shows, or -1 for none. Numbers are sent through
// Compact in place of texts: in the standard list with three cells, the first two from one
// converted column, the data columns come out as cells 1 and 2.
std::vector<int> TDCRowModel::StoredCellsOfColumns(int Count) {
    // The row LoadRow would give, each text naming its stored cell, through the same compaction.
    TDCTextRow Entries;
    const int Leading = FMode == vmSideBySide ? 2 : 3;
    for (int E = 0; E < Leading; ++E)
        Entries.Add(QStringLiteral("-1"), 0);
    for (int C = 0; C < Count; ++C)
        Entries.Add(QString::number(C), 0);
    Compact(Entries);
    std::vector<int> Cells(FHeader.size(), -1);
    for (size_t Col = 0; Col < FHeader.size(); ++Col) {
        const int E = FHeader[Col].Info.OriginalPos;
        if (!FHeader[Col].Info.IsInternalGen && E >= 0 && E < Entries.Count()) Cells[Col] = Entries.Texts[E].toInt();
    }
    return Cells;
}

// The header index and the place in the row's cells can differ, so cell reads go through here.
int TDCRowModel::EntryOf(int Col) const {
    return Col >= 0 && Col < int(FHeader.size()) ? FHeader[size_t(Col)].Info.OriginalPos : Col;
}

// True where a side by side cell has no value on its side: the target half of a source-only row,
// the source half of a target-only row, or a cell holding the marker tested below. Key columns are
// never absent.
bool TDCRowModel::IsAbsent(int Row, int Col) {
    if (FMode != vmSideBySide || Col < 2 || Col >= int(FHeader.size())) return false;
    TIndexData Rec;
    if (!BindRow(Row, Rec)) return false;
    const bool Tgt = FHeader[size_t(Col)].Info.TgtCol;
    if (FHeader[size_t(Col)].Info.IsIndex) return false;
    if ((Rec.Status == 1 && Tgt) || (Rec.Status == 2 && !Tgt)) return true;
    // FCells holds the one row loaded last, so painting across a row reads its cells from the file
    // once.
    if (FCachedRow != Row) {
        if (!LoadRow(Row, FCells)) return false;
        FCachedRow = Row;
    }
    // A cell whose whole text is the character with code 6 in a target column, or 5 in a source
    // column, stands for no value.
    const int E = EntryOf(Col);
    return E < FCells.Count() && FCells.Texts[E] == QString(QChar(Tgt ? 6 : 5));
}

// The leading columns give no text, except Side with A for source and B for target records;
// identical rows leave it empty.
QString TDCRowModel::CellText(int Row, int Col) {
    TIndexData Rec;
    if (!BindRow(Row, Rec)) return {};
    if (FMode == vmStandard && Col == 1)
        return Rec.Status == 1 || Rec.Status == 3   ? QStringLiteral("A")
               : Rec.Status == 2 || Rec.Status == 4 ? QStringLiteral("B")
                                                    : QString();
    if (Col < (FMode == vmStandard ? 3 : 2)) return {};
    // Tested before the text is fetched, so the marker characters do not reach the screen.
    if (IsAbsent(Row, Col)) return {};
    if (FCachedRow != Row) {
        if (!LoadRow(Row, FCells)) return {};
        FCachedRow = Row;
    }
    const int E = EntryOf(Col);
    if (E >= FCells.Count()) return {};
    return FMode == vmStandard ? FCells.Texts[E].left(StdCellTextLimit) : FCells.Texts[E];
}

// The compare state stored with the cell; 0 for generated columns and for rows that cannot be
// loaded.
int TDCRowModel::CellState(int Row, int Col) {
    if (Col < 0 || Col >= int(FHeader.size()) || FHeader[size_t(Col)].Info.IsInternalGen) return 0;
    if (FCachedRow != Row) {
        if (!LoadRow(Row, FCells)) return 0;
        FCachedRow = Row;
    }
    // The display entry keeps the code of its own cell after the compaction, so read it there.
    const int E = EntryOf(Col);
    return E < FCells.Count() ? FCells.States[E] : 0;
}

bool TDCRowModel::IsChecked(int Row) {
    TIndexData Rec;
    if (!BindRow(Row, Rec) || !Result) return false;
    return InitialCheckState(Rec, *Result);
}

// Sets one row's check and keeps five things in step: the indexer, the class state, the class
// total, the cached records and FPending. Returns true also when the row already has the wanted
// state; false while scripting runs, without a result or for an unreadable row.
bool TDCRowModel::CheckRow(int Row, bool Checked) {
    if (IsScripting && IsScripting()) return false;
    TIndexData Rec;
    qint64 RecNo = -1;
    if (!Result) return false;
    if (!BindRow(Row, Rec, &RecNo)) {
        if (OnError && Row >= 0 && Row < rowCount())
            OnError(QStringLiteral("Check Selection Error##At the moment there is a problem recording the checked "
                                   "selection. A workaround is to refresh the data compare to regenerate the display "
                                   "files. |1 Init Node PN = Nil."));
        return false;
    }
    if (FMode == vmStandard && Rec.Status == 0) return false;
    // Leaves before the totals are touched, otherwise checking a checked row would count it twice.
    if (InitialCheckState(Rec, *Result) == Checked) return true;
    const int Class = Rec.Status == 4 ? 3 : Rec.Status;
    // After a class-wide select the rows of the class carry no manual marks; the rows keep the class's state on
    // file, so only this row reads differently.
    if (Indexer && Result->HadManual && Class != 0) {
        const bool ClassFlag = Class == 1   ? Result->GetInSourceSel()
                               : Class == 2 ? Result->GetInTargetSel()
                                            : Result->GetDiffSel();
        Indexer->ClearManual(FFileName, ClassFlag, Class);
    }
    // Both halves of a changed row go together.
    qint64 Other = -1;
    // The halves of a changed row are neighbours in the file, source first: records 12 and 13 form
    // a pair.
    if (Rec.Status == 3) Other = RecNo + 1;
    if (Rec.Status == 4) Other = RecNo - 1;
    if (Indexer) {
        Indexer->AddItem(FFileName, RecNo, Checked, 0, true);
        if (Other >= 0) Indexer->AddItem(FFileName, Other, Checked, 0, true);
    }
    // The old marks are gone now, so the next check must not clear the one just written.
    Result->HadManual = false;
    // A changed pair moves the total by one, although two records are marked.
    const qint64 Delta = Checked ? 1 : -1;
    switch (Class) {
    // State 2 makes InitialCheckState look at the single marks of the class; in states 0 and 1 the
    // new mark would be ignored.
    case 1:
        Result->InSrcSelState = 2;
        Result->InSrcTotal += Delta;
        break;
    case 2:
        Result->InTgtSelState = 2;
        Result->InTgtTotal += Delta;
        break;
    case 3:
        Result->DiffSelState = 2;
        Result->DiffSelTotal += Delta;
        break;
    default:
        break;
    }
    // The grid shows the marks as the indexer will write them.
    auto Mark = [&](qint64 N) {
        for (auto It = FCache.begin(); It != FCache.end(); ++It)
            if (It->RecNo == N) {
                It->Rec.Selected = Checked;
                It->Rec.ManualSelect = Checked ? 2 : 1;
            }
    };
    Mark(RecNo);
    FPending.insert(RecNo, Checked ? 2 : 1);
    if (Other >= 0) {
        Mark(Other);
        FPending.insert(Other, Checked ? 2 : 1);
    }
    // The whole check column is refreshed because in the standard list the other half of a changed
    // row is a row of its own.
    emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::CheckStateRole});
    return true;
}

// Selects or clears a class at once: 0 means all three, 1 source only, 2 target only, 3 changed.
// Other values are refused.
bool TDCRowModel::ChangeSelection(int AType, bool Selected) {
    if ((IsScripting && IsScripting()) || !Result || AType < 0 || AType > 3) return false;
    if (AType == 0 || AType == 1) Result->WriteInSourceSel(Selected);
    if (AType == 0 || AType == 3) Result->WriteDiffSel(Selected);
    if (AType == 0 || AType == 2) Result->WriteInTargetSel(Selected);
    // The indexer writes the whole class in one pass and clears its manual marks, so no row waits on the grid.
    if (Indexer) Indexer->ClearManual(FFileName, Selected, AType);
    // Waiting single marks of the class are dropped, or ReadRecord would keep laying them over the
    // new class-wide state. Marks of other classes stay; one whose record cannot be read goes as
    // well.
    for (auto It = FPending.begin(); It != FPending.end();) {
        TIndexData Rec;
        const bool Read = ReadRecord(It.key(), Rec);
        const int Class = Rec.Status == 4 ? 3 : Rec.Status;
        It = AType == 0 || !Read || Class == AType ? FPending.erase(It) : std::next(It);
    }
    for (auto It = FCache.begin(); It != FCache.end(); ++It) {
        const int Class = It->Rec.Status == 4 ? 3 : It->Rec.Status;
        if (AType == 0 || Class == AType) {
            It->Rec.Selected = Selected;
            // No manual mark, so a later partial state falls back to the class flag for this row.
            It->Rec.ManualSelect = 0;
        }
    }
    if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::CheckStateRole});
    return true;
}

bool TDCRowModel::ToggleRows(const QList<int>& Rows) {
    // Each row goes to the opposite of its own state; a changed row's halves count once.
    QSet<qint64> Done;
    bool Any = false;
    for (int Row : Rows) {
        TIndexData Rec;
        qint64 RecNo = -1;
        if (!BindRow(Row, Rec, &RecNo)) continue;
        // A changed row is known by the number of its source half. With records 12 and 13 both
        // selected, the second finds 12 done and is skipped; without this it would toggle the pair
        // straight back.
        const qint64 Pair = Rec.Status == 4 ? RecNo - 1 : RecNo;
        if (Done.contains(Pair)) continue;
        Done.insert(Pair);
        // CheckRow stands first so that it still runs once Any is true.
        Any = CheckRow(Row, !IsChecked(Row)) || Any;
    }
    return Any;
}

// Collects the view rows that pass the pattern into FFiltered, in ascending order; an empty
// pattern takes the filter off. It reads every row of the view up front, so its cost grows with
// the view.
void TDCRowModel::SetFilter(const QString& Pattern, bool CaseSensitive) {
    beginResetModel();
    // Off during the pass, as Bound would otherwise look up rows in the list being built.
    FData.FilterActive = false;
    FFiltered.clear();
    FCachedRow = -1;
    if (!Pattern.isEmpty()) {
        FData.Filter = Pattern;
        FData.CaseSensitiveFilter = CaseSensitive;
        const int Rows = int(std::min<qint64>(FTotal, INT_MAX));
        for (int R = 0; R < Rows; ++R) {
            TIndexData Rec;
            // The all-rows view reads each record straight: binding every row would only fill and clear the cache.
            // A damaged row is kept: the filter cannot read it, and hiding it would pass the damage over.
            if (FStyle == csAll) {
                // SetView adds a checkpoint whenever there are rows, so none means an empty view.
                if (FCheckpoints.empty()) break;
                if (!ReadRecord(R, Rec)) {
                    if (!Damaged()) break;
                    FFiltered.push_back(R);
                    continue;
                }
            } else {
                const TBound* B = Bound(R);
                if (!B) {
                    if (!Damaged()) break;
                    FFiltered.push_back(R);
                    continue;
                }
                Rec = B->Rec;
            }
            // Switched on just for the test and off again before the next Bound, which must see
            // plain view rows.
            FData.FilterActive = true;
            if (FData.IsFiltered(Rec) || Damaged()) FFiltered.push_back(R);
            FData.FilterActive = false;
        }
        FData.FilterActive = true;
    }
    endResetModel();
}

// Qt counts rows in int, so a larger total is cut at INT_MAX.
int TDCRowModel::rowCount(const QModelIndex& Parent) const {
    if (Parent.isValid()) return 0;
    if (FData.FilterActive) return int(FFiltered.size());
    return int(std::min<qint64>(FTotal, INT_MAX));
}

int TDCRowModel::columnCount(const QModelIndex& Parent) const {
    return Parent.isValid() ? 0 : int(FHeader.size());
}

QVariant TDCRowModel::data(const QModelIndex& Index, int Role) const {
    if (!Index.isValid()) return {};
    // Reads move the reader and the caches; the model's own state is unchanged.
    auto* Self = const_cast<TDCRowModel*>(this);
    const int Row = Index.row(), Col = Index.column();
    TIndexData Rec;
    // An unreadable row gives empty values for every role. BindRow has already reported it, and
    // only once.
    if (!Self->BindRow(Row, Rec)) return {};
    switch (Role) {
    case Qt::DisplayRole:
        return Self->CellText(Row, Col);
    case Qt::CheckStateRole:
        // An identical row of the standard list gets no check box, matching CheckRow, which
        // refuses it.
        if (Col != 0 || (FMode == vmStandard && Rec.Status == 0) || !Result) return {};
        return InitialCheckState(Rec, *Result) ? Qt::Checked : Qt::Unchecked;
    case StatusRole:
        return int(Rec.Status);
    case CellStateRole:
        return Self->CellState(Row, Col);
    case DiffersRole:
        return IsDiffState(Self->CellState(Row, Col));
    case HatchRole:
        return Self->IsAbsent(Row, Col);
    case Qt::ForegroundRole: {
        const bool Diff = IsDiffState(Self->CellState(Row, Col));
        if (FMode == vmSideBySide) {
            // Side by side a differing cell is coloured by its column, since one row holds both
            // halves; in the standard list, where each half has its own row, the row's status
            // decides.
            if (Diff) return QColor(ColumnTag(Col) == 2 ? Qt::blue : Qt::darkGreen);
            return QColor(Rec.Status == 1 ? Qt::darkGreen : Rec.Status == 2 ? Qt::blue : Qt::black);
        }
        if (Diff) return QColor(Rec.Status == 3 ? Qt::darkGreen : Rec.Status == 4 ? Qt::blue : Qt::black);
        if (ColumnTag(Col) == 1 && (Rec.Status == 1 || Rec.Status == 2)) return QColor(Qt::black);
        return ColumnColour(Col);
    }
    case Qt::BackgroundRole: {
        const THeadInfo* Info = Col < int(FHeader.size()) ? &FHeader[size_t(Col)].Info : nullptr;
        const bool Diff = IsDiffState(Self->CellState(Row, Col));
        if (FMode == vmStandard) {
            // The order sets the priority: key of an identical row, uncompared column, differing
            // cell, then the plain colour of the status. Statuses 3 and 4 share a colour so that a
            // pair reads as one.
            if (Info && Info->IsIndex && Rec.Status == 0) return QColor(0xFFFFF0);
            if (Info && Info->NotCompared) return QColor(0xEAFFF8);
            if (Diff && (Rec.Status == 3 || Rec.Status == 4)) return QColor(0xFEE7CB);
            static const QRgb Std[] = {0xFFFFFF, 0xE8F7E6, 0xE8F5FF, 0xFFF2E3, 0xFFF2E3};
            return QColor(Std[qBound(0, int(Rec.Status), 4)]);
        }
        if (Info && !Info->IsInternalGen) {
            if (Info->IsIndex && Rec.Status == 0) return QColor(0xFFFFF0);
            if (!Info->TgtCol && !Info->IsIndex && Info->NotCompared) return QColor(0xEAFFF8);
            // Keys are left out on the source side, and a target cell is marked only when
            // SetupHeader tagged its column.
            if (Diff && (!Info->TgtCol ? !Info->IsIndex : ColumnTag(Col) == 2)) return QColor(0xA9E0A0);
        }
        static const QRgb Sbs[] = {0xFFFFFF, 0xE8F7E6, 0xE8F5FF, 0xE8F7E6, 0xE8F5FF};
        return QColor(Sbs[qBound(0, int(Rec.Status), 4)]);
    }
    case Qt::ToolTipRole: {
        if (Col == 0 && Rec.Status != 0) return QStringLiteral("Select to include this row in script");
        const int StatusCol = FMode == vmStandard ? 2 : 1;
        if (Col == StatusCol) {
            if (Rec.Status == 1) return QStringLiteral("The differences will be added");
            if (Rec.Status == 2) return QStringLiteral("The differences will be deleted");
            if (Rec.Status == 3 || Rec.Status == 4) return QStringLiteral("The differences will be updated");
            return {};
        }
        if (FMode == vmStandard && Col == 1)
            return Rec.Side == 1   ? QStringLiteral("Source Data Displayed")
                   : Rec.Side == 2 ? QStringLiteral("Target Data Displayed")
                                   : QString();
        return Self->CellText(Row, Col).left(128);
    }
    case Qt::TextAlignmentRole:
        if (Col < 2 || (Col == 2 && FMode == vmStandard)) return int(Qt::AlignCenter);
        return {};
    default:
        return {};
    }
}

bool TDCRowModel::setData(const QModelIndex& Index, const QVariant& Value, int Role) {
    if (!Index.isValid() || Role != Qt::CheckStateRole || Index.column() != 0) return false;
    // A check on a row of a multi-selection toggles every selected row; a row alone becomes the selection.
    const QList<int> Rows = SelectionOf ? SelectionOf(Index.row()) : QList<int>();
    bool Done;
    if (Rows.size() > 1) {
        // Value is ignored here: each selected row flips from its own state, not to that of the
        // clicked one.
        Done = ToggleRows(Rows);
    } else {
        Done = CheckRow(Index.row(), Value.toInt() == Qt::Checked);
        if (Done && OnRowChecked) OnRowChecked(Index.row());
    }
    if (Done) emit RowsChecked();
    return Done;
}

Qt::ItemFlags TDCRowModel::flags(const QModelIndex& Index) const {
    if (!Index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags F = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Set for identical rows too; they show no box because data() returns no check state for them.
    if (Index.column() == 0) F |= Qt::ItemIsUserCheckable;
    return F;
}

QVariant TDCRowModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
    if (Orientation != Qt::Horizontal || Section < 0 || Section >= int(FHeader.size())) return {};
    const THeadInfo& Info = FHeader[size_t(Section)].Info;
    switch (Role) {
    case Qt::DisplayRole:
        return FHeader[size_t(Section)].Caption;
    case Qt::ToolTipRole:
        // The prefixes follow the order of ColumnColour, key before uncompared, so text and colour
        // agree.
        if (Info.IsIndex) return QStringLiteral("Sort Column - ") + Info.HintVal;
        if (Info.NotCompared) return QStringLiteral("Column not compared - ") + Info.HintVal;
        return Info.HintVal;
    case Qt::ForegroundRole:
        return ColumnColour(Section);
    case Qt::DecorationRole:
        // Both halves of a differing column carry a tag and so get the picture.
        if (ColumnTag(Section) != 0) return DiffColumnPicture();
        return {};
    default:
        return {};
    }
}

// Drawn once on the first call and shared afterwards. A QPixmap needs the running GUI application,
// so this must not be called before it exists.
QPixmap TDCRowModel::DiffColumnPicture() {
    // The header picture of a column that differs somewhere in the table: a small orange "not equal" mark.
    static const QPixmap Picture = [] {
        QPixmap P(12, 12);
        P.fill(Qt::transparent);
        QPainter G(&P);
        G.setRenderHint(QPainter::Antialiasing);
        G.setPen(Qt::NoPen);
        G.setBrush(QColor(0xE08A00));
        G.drawRoundedRect(QRectF(0.5, 0.5, 11, 11), 2, 2);
        G.setPen(QPen(Qt::white, 1.4));
        G.drawLine(QPointF(3, 4.5), QPointF(9, 4.5));
        G.drawLine(QPointF(3, 7.5), QPointF(9, 7.5));
        G.drawLine(QPointF(7.5, 2.5), QPointF(4.5, 9.5));
        return P;
    }();
    return Picture;
}
