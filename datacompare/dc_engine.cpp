/*
 * Merges the rows of a source and a target reader, both expected in key order, and counts and
 * stores them as identical, different, in source or in target. Compare checks the setup, then
 * takes the selected tables in turn, preparing both readers and handing over to CompareTable. That
 * loop loads a record per side, checks that the side's keys rise, compares keys, then values, and
 * advances the side whose row is used up. FSrcRecData and FTgtRecData are shared by readers,
 * comparison and row writing. FTableFailed costs one table, while StopCompare and a fatal
 * FErrorState end the run.
 */
#include "datacompare/dc_engine.h"

#include "connect/load_support.h"
#include "core/base/errors.h"
#include "core/base/shared_routines.h"
#include "core/model/alert_list.h"
#include "core/model/base_list.h"
#include "core/model/data_compare_result.h"
#include "core/options/data_compare_options.h"
#include "core/options/data_script_options.h"
#include "core/options/options.h"
#include "core/project/dc_table.h"
#include "core/settings/system_settings.h"
#include "datacompare/cell_value_text.h"
#include "platform/os/idle_inhibitor.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Code 26 belongs here because IntValue reads it as 0 or 1, so it can be ordered against the other
// integers.
bool IsIntCode(int C) {
    return (C >= 7 && C <= 14) || C == 26;
}

bool IsFloatCode(int C) {
    return C == 15 || C == 16 || C == 18;
}

// The codes DateValue can bring to milliseconds. CompareCells takes code 22 out again when it
// tests a date against a date and time for equality.
bool IsDateCode(int C) {
    return C >= 21 && C <= 23;
}

// 8-bit text cells hold UTF-8, whose byte order is the code point order.
bool IsUtf8TextCode(int C) {
    return C == 1 || C == 2 || C == 31;
}

// Copies at most sizeof(T) and at most ActualSz bytes into a zeroed value. A short cell therefore
// leaves the remaining bytes zero, and a size of zero or less gives 0 without touching Value. The
// memcpy also spares the cell buffer any alignment rule.
template <typename T> T Read(const TZelvoData& C) {
    T V{};
    std::memcpy(&V, C.Value, std::min<size_t>(sizeof(T), size_t(qMax(0, int(C.ActualSz)))));
    return V;
}

// Unsigned 64-bit values do not fit a signed one, so integers compare as 128 bits.
__int128 IntValue(const TZelvoData& C) {
    switch (C.ValType) {
    case 7:
        return Read<qint8>(C);
    case 8:
        return Read<qint16>(C);
    case 9:
        return Read<qint32>(C);
    case 10:
        return Read<qint64>(C);
    case 11:
        return Read<quint8>(C);
    case 12:
        return Read<quint16>(C);
    case 13:
        return Read<quint32>(C);
    case 14:
        return Read<quint64>(C);
    // Any byte but 0 becomes 1, so cells holding 1 and 255 count as the same value.
    case 26:
        return Read<quint8>(C) != 0 ? 1 : 0;
    default:
        return 0;
    }
}

double FloatValue(const TZelvoData& C) {
    if (C.ActualSz == 4) return double(Read<float>(C));
    return Read<double>(C);
}

// Brings the date codes to one scale, milliseconds, so that different codes can be compared: day 3
// under code 21 gives 259200000, the same as a stored double of 259200000.0.
qint64 DateValue(const TZelvoData& C) {
    switch (C.ValType) {
    case 21:
        // Widened before the multiplication: 25 days are 2160000000 milliseconds, already too many
        // for 32 bits.
        return qint64(Read<qint32>(C)) * 86400000;
    case 22:
        return Read<qint32>(C);
    default:
        return std::llround(Read<double>(C));
    }
}

// A three-way result by comparison instead of subtraction, which could overflow. Both arguments
// share one type, so mixed calls name it, as in Sign<__int128>.
template <typename T> int Sign(T A, T B) {
    return A < B ? -1 : (B < A ? 1 : 0);
}

// Code units mapped so that an ordinal compare of UTF-16 follows the code points: surrogates above U+FFFF's units.
inline char16_t CodePointOrder(char16_t U) {
    // Units from 0xE000 move down to 0xD800-0xF7FF and surrogates move up to 0xF800-0xFFFF. So
    // U+FF21 maps to 0xF721 and sorts before U+1F600, whose first unit 0xD83D maps to 0xF83D. The
    // mapping is one to one, so unequal units stay unequal.
    if (U >= 0xE000) return char16_t(U - 0x800);
    if (U >= 0xD800) return char16_t(U + 0x2000);
    return U;
}

// Folds the 26 ASCII letters and nothing else; an accented capital stays different from its small
// letter.
inline char16_t FoldAZ(char16_t U) {
    return U >= u'A' && U <= u'Z' ? char16_t(U + 32) : U;
}

// A decimal split into digits without leading or trailing zeros, so equal values have equal
// digits: "007.50" has Int "7" and Frac "5", and zero has both empty. The views point into the
// parsed text, which must outlive them.
struct TDecimal {
    bool Negative = false;
    QByteArrayView Int, Frac;
};

// Takes blanks at both ends, one sign, digits and an optional point. Anything else, such as the
// exponent in "1e5", gives false, and CompareCells then falls back to comparing texts. On false, D
// may be partly set and must not be used.
bool ParseDecimal(QByteArrayView T, TDecimal& D) {
    qsizetype I = 0;
    while (I < T.size() && T[I] == ' ')
        ++I;
    qsizetype E = T.size();
    while (E > I && T[E - 1] == ' ')
        --E;
    if (I < E && (T[I] == '-' || T[I] == '+')) D.Negative = T[I++] == '-';
    const qsizetype IntStart = I;
    while (I < E && T[I] >= '0' && T[I] <= '9')
        ++I;
    qsizetype IntEnd = I, FracStart = I, FracEnd = I;
    if (I < E && T[I] == '.') {
        FracStart = ++I;
        while (I < E && T[I] >= '0' && T[I] <= '9')
            ++I;
        FracEnd = I;
    }
    // Characters left over, or no digit on either side of the point, make it no number: "", "-"
    // and "." fail, while ".5" and "5." pass.
    if (I != E || (IntEnd == IntStart && FracEnd == FracStart)) return false;
    // Leading zeros go so that CompareMagnitude can judge the integer part by its length first.
    qsizetype S = IntStart;
    while (S < IntEnd && T[S] == '0')
        ++S;
    while (FracEnd > FracStart && T[FracEnd - 1] == '0')
        --FracEnd;
    D.Int = T.sliced(S, IntEnd - S);
    D.Frac = T.sliced(FracStart, FracEnd - FracStart);
    // Zero has no sign here; otherwise "-0.00" would order below "0".
    if (D.Int.isEmpty() && D.Frac.isEmpty()) D.Negative = false;
    return true;
}

// Relies on the zeros ParseDecimal stripped. More integer digits mean a larger number, so 10 beats
// 9; equal lengths compare digit by digit. Fractions compare from the left, 0.25 below 0.3, and
// when one is the start of the other the longer is larger, 0.2 below 0.25.
int CompareMagnitude(const TDecimal& A, const TDecimal& B) {
    if (A.Int.size() != B.Int.size()) return A.Int.size() < B.Int.size() ? -1 : 1;
    if (const int C = std::memcmp(A.Int.data(), B.Int.data(), size_t(A.Int.size())); C != 0) return C < 0 ? -1 : 1;
    const qsizetype N = std::min(A.Frac.size(), B.Frac.size());
    if (const int C = N > 0 ? std::memcmp(A.Frac.data(), B.Frac.data(), size_t(N)) : 0; C != 0) return C < 0 ? -1 : 1;
    return Sign(A.Frac.size(), B.Frac.size());
}

// Orders by unsigned bytes, then by length, so "ab" comes before "abc". An empty cell skips memcmp
// and is settled by the sizes.
int CompareBytes(const TZelvoData& S, const TZelvoData& T) {
    const int N = std::min(int(S.ActualSz), int(T.ActualSz));
    if (const int C = N > 0 ? std::memcmp(S.Value, T.Value, size_t(N)) : 0; C != 0) return C < 0 ? -1 : 1;
    return Sign(S.ActualSz, T.ActualSz);
}

bool SameBytes(const TZelvoData& S, const TZelvoData& T) {
    return S.ActualSz == T.ActualSz && (S.ActualSz == 0 || std::memcmp(S.Value, T.Value, size_t(S.ActualSz)) == 0);
}

// A view into the cell's own buffer, not a copy: it holds just as long as that buffer does.
QByteArrayView Bytes(const TZelvoData& C) {
    return QByteArrayView(C.Value, C.ActualSz);
}

} // namespace

TBaseDCEngine::TBaseDCEngine(qint64 BufferSize)
    : TDCResultFiles(BufferSize),
      FResults(std::make_unique<TBaseList>(QStringLiteral("Data Compare Results"), TDC_Result::StaticClass())) {
    TDataCompareWork::DataAlerts = &Alerts();
}

// The readers hold raw pointers to the record lists, so ClearData has to run while those lists
// exist, and the pointer is nulled afterwards. A side that was never set is skipped.
TBaseDCEngine::~TBaseDCEngine() {
    CloseStreams();
    for (TBaseDataReader* R : {FSrcReader.get(), FTgtReader.get()}) {
        if (!R) continue;
        R->ClearData();
        // The lists go before the readers.
        R->RecData = nullptr;
    }
}

// Takes ownership and destroys the reader set before. Null is allowed and resets the Oracle flag,
// which is kept here because CompareCells needs it for cell after cell. RecData is not connected
// until Compare.
void TBaseDCEngine::SetSrcReader(std::unique_ptr<TBaseDataReader> Reader) {
    FSrcReader = std::move(Reader);
    FSrcOracle = FSrcReader && FSrcReader->IsOracle();
    if (FSrcReader) {
        FSrcReader->DataAlerts = &Alerts();
        FSrcReader->LoadOptions = FLoadOptions;
        FSrcReader->IsTgt = false;
    }
}

void TBaseDCEngine::SetTgtReader(std::unique_ptr<TBaseDataReader> Reader) {
    FTgtReader = std::move(Reader);
    FTgtOracle = FTgtReader && FTgtReader->IsOracle();
    if (FTgtReader) {
        FTgtReader->DataAlerts = &Alerts();
        FTgtReader->LoadOptions = FLoadOptions;
        FTgtReader->IsTgt = true;
    }
}

// Keeps a raw pointer, so the options must outlive their use here. Readers set later receive it
// from their setters, so options and readers can be set in either order.
void TBaseDCEngine::SetLoadOptions(TOptions* Options) {
    FLoadOptions = Options;
    for (TBaseDataReader* R : {FSrcReader.get(), FTgtReader.get()})
        if (R) R->LoadOptions = Options;
}

// Tells CellText how to decode this side's cells; without a reader the answer is the plain mode.
int TBaseDCEngine::SrcServerMode() const {
    return FSrcOracle ? DCServerModeOracle : DCServerModePlain;
}

int TBaseDCEngine::TgtServerMode() const {
    return FTgtOracle ? DCServerModeOracle : DCServerModePlain;
}

// The caller becomes the owner, and a fresh empty list takes the place so that another run can add
// to it. CurrentResult still points into the list handed out, so call this between runs, not
// during one.
std::unique_ptr<TBaseList> TBaseDCEngine::TakeResults() {
    auto Taken = std::move(FResults);
    FResults = std::make_unique<TBaseList>(QStringLiteral("Data Compare Results"), TDC_Result::StaticClass());
    return Taken;
}

// Milliseconds on a scale that suits differences only: the timer is shared by the engines and
// starts at the first call. TickClock, when set, replaces it.
qint64 TBaseDCEngine::Now() const {
    if (TickClock) return TickClock();
    static QElapsedTimer Timer = [] {
        QElapsedTimer T;
        T.start();
        return T;
    }();
    return Timer.elapsed();
}

// Names the table now being compared, or no table while none has been reached.
void TBaseDCEngine::AddAlert(const QString& Msg, TErrorState Severity) {
    AddTableAlert(Msg, Severity, FCurrentTable ? FCurrentTable->SrcTable : QString());
}

void TBaseDCEngine::AddTableAlert(const QString& Msg, TErrorState Severity, const QString& Table) {
    // Named by its table: a table the alert left out is named on a quiet run's standard error.
    TDCResultFiles::DataAlerts.AddAlert(Severity, QString(), Msg, otTable, Table);
    // Lesser alerts end here. A fatal one is also kept in FatalErrorMsg, which Compare tests
    // before it adds a general alert of its own.
    if (Severity != esFatal) return;
    FatalErrorMsg = Msg;
    if (!OnProcess) return;
    try {
        // The handler may change St as its answer, but a failure is already being reported, so the
        // answer is dropped.
        TDataStatus St = dsError;
        OnProcess(Msg, int(FCurrentTableRow), 0, St);
    } catch (const std::exception& E) {
        // The alert and the fatal message above hold the failure; only its progress note is lost.
        LogSkipped("the alert's progress note", E);
    }
}

QString TBaseDCEngine::ActiveTables() {
    return Tables ? Tables->MapTableList() : QString();
}

// Takes a comma-separated list of "state:..." entries, matched by position to the selected tables.
// With tables 0 and 2 selected, "0:A,3:B" asks for table 2 to be skipped. State 3 marks a waiting
// table as abandoned, 0 takes that back, and other states change nothing.
void TBaseDCEngine::UpdateTables(const QString& Answer) {
    if (!Tables) return;
    std::vector<int> Selected;
    for (int I = 0; I < Tables->Count(); ++I)
        if (Tables->GetItem(I)->ReadSelected()) Selected.push_back(I);
    const QStringList Entries = Answer.split(QLatin1Char(','));
    for (qsizetype J = 0; J < Entries.size() && J < qsizetype(Selected.size()); ++J) {
        const int Index = Selected[size_t(J)];
        // The current table itself passes this test: it keeps csNotStarted during its pass, so it
        // can still be abandoned, and CompareTable notices at its next round.
        if (Index < FCurrentTableNum) continue;
        const qsizetype Colon = Entries[J].indexOf(QLatin1Char(':'));
        // A malformed entry is passed over but still uses up its position, so the entries after it
        // keep their tables.
        if (Colon < 0) continue;
        bool Ok = false;
        const int State = Entries[J].left(Colon).trimmed().toInt(&Ok);
        if (!Ok) continue;
        TDCTable* T = Tables->GetItem(Index);
        if (State == 3 && T->CompareState == TCompareState::csNotStarted)
            T->CompareState = TCompareState::csAbandon;
        else if (State == 0 && T->CompareState == TCompareState::csAbandon)
            T->CompareState = TCompareState::csNotStarted;
    }
}

// Gives the folder for the result files, or an empty string when there is none; Compare turns that
// into a fatal alert.
QString TBaseDCEngine::EnsureTempFolder() const {
    if (!FSysSettings) return QString();
    QString Error;
    // The temp folder is made (owner-only) when it is missing; the others are only fallbacks.
    if (const QString Folder = FSysSettings->ReadTempfolder(); HoldResultFolder(Folder, false, Error)) return Folder;
    for (const QString& F :
         {FSysSettings->ReadScriptfolder(), FSysSettings->ReadReportfolder(), FSysSettings->ReadProjectFolder()}) {
        if (F.isEmpty()) continue;
        // The first folder that is filled in decides. If it does not exist or cannot be held, the
        // result is empty and the later ones are not tried.
        return QFileInfo(F).isDir() && HoldResultFolder(F, false, Error) ? F : QString();
    }
    return QString();
}

// Gives dsError when the run cannot go on, dsStopped after a stop, and otherwise dsDone, even if
// single tables failed: those carry csError and an alert.
TDataStatus TBaseDCEngine::Compare() {
    // The settings are copied once at the start. CompareTable reads the copies, so changing the
    // originals during a run does not alter what this run stores.
    TDCResultFiles::StoreDiffData = TDataCompareWork::StoreDiffData;
    TDCResultFiles::StoreInSourceData = TDataCompareWork::StoreInSourceData;
    TDCResultFiles::StoreInTargetData = TDataCompareWork::StoreInTargetData;
    TDCResultFiles::StoreIdenticalData = TDataCompareWork::StoreIdenticalData;
    TDCResultFiles::SelectAll = TDataCompareWork::SelectAll;
    TDCResultFiles::SelectSource = TDataCompareWork::SelectSource;
    TDCResultFiles::SelectTarget = TDataCompareWork::SelectTarget;
    TDCResultFiles::SelectDiff = SelectDifference;
    TDataCompareWork::DataAlerts = &Alerts();

    auto Fail = [this](const QString& Msg) {
        AddAlert(Msg, esFatal);
        FErrorState = esFatal;
        return dsError;
    };
    TempFolder = EnsureTempFolder();
    if (TempFolder.isEmpty()) return Fail(QStringLiteral("The temp folder has not been defined. See system settings"));
    if (!Tables || Tables->Count() == 0)
        return Fail(
            QStringLiteral("Table mapping failed. Please recreate the project from scratch if this happens again."));
    if (!FSrcReader || !FTgtReader) return Fail(QStringLiteral("Source or Target reader not found"));
    // Set before any table is prepared: CompareCells later reads ConvertTo to pick its rules, and
    // FillRecData needs RecData to fill the lists this engine compares.
    FSrcReader->ConvertTo = SourceCvt;
    FTgtReader->ConvertTo = TargetCvt;
    FSrcReader->RecData = &FSrcRecData;
    FTgtReader->RecData = &FTgtRecData;
    if (!FSrcReader->ValidateConnection()) return Fail(QStringLiteral("Could not connect to %1 server").arg("Source"));
    if (!FTgtReader->ValidateConnection()) return Fail(QStringLiteral("Could not connect to %1 server").arg("Target"));
    if (FSrcReader->AsSrcLoadType() == 1) FTgtReader->HasMySQL = true;
    if (FTgtReader->AsSrcLoadType() == 1) FSrcReader->HasMySQL = true;

    // Counts the selected tables, including those marked to be skipped. The loop below takes these
    // off as it reaches them, so a display "of 5" can become "of 4" on the way.
    FExpectedCount = 0;
    for (int I = 0; I < Tables->Count(); ++I) {
        // A map handed back by an earlier run keeps that run's states: this run compares every table again. A skip
        // asked for while this run was starting stands.
        TDCTable* T = Tables->GetItem(I);
        if (T->CompareState != TCompareState::csAbandon) T->CompareState = TCompareState::csNotStarted;
        if (T->ReadSelected()) ++FExpectedCount;
    }
    FACount = 1;
    // A long compare must not be cut short by the machine going to sleep.
    TIdleInhibitor Awake;
    Awake.Acquire(QStringLiteral("Comparing data"));
    // Ends both readers on whichever way Compare is left from here on. It stands after the checks
    // above because its destructor needs both readers, and after Awake so that the readers end
    // before the machine may sleep again.
    struct TEndReaders {
        TBaseDCEngine* E;
        ~TEndReaders() {
            E->FSrcReader->EndReader();
            E->FTgtReader->EndReader();
        }
    } EndReaders{this};

    auto Stop = [this] {
        StopCompare = true;
        return dsStopped;
    };
    for (int I = 0; I < Tables->Count(); ++I) {
        // Set for unselected tables too, since UpdateTables compares its indexes with this one and
        // leaves the tables already passed alone.
        FCurrentTableNum = I;
        TDCTable* T = Tables->GetItem(I);
        if (!T->ReadSelected()) continue;
        if (T->CompareState == TCompareState::csAbandon) {
            // The table is named explicitly because FCurrentTable does not point to this one yet.
            AddTableAlert(QStringLiteral("The table/view %1 was ignored during compare").arg(T->SrcTable), esWarning,
                          T->SrcTable);
            --FExpectedCount;
            continue;
        }
        // When both sides are gone, the alert speaks of the source. It is filed under the source
        // name in either case.
        if (T->SrcNotAvail || T->TgtNotAvail) {
            AddTableAlert(
                T->SrcNotAvail
                    ? QStringLiteral("The Source table/view %1 no longer exists in the schema").arg(T->SrcTable)
                    : QStringLiteral("The Target table/view %1 no longer exists in the schema").arg(T->TgtTable),
                esWarning, T->SrcTable);
            --FExpectedCount;
            continue;
        }
        if (ReportProgress(QStringLiteral("Opening %1 of %2 - %3 ").arg(FACount).arg(FExpectedCount).arg(T->SrcTable),
                           0, true, false, 100))
            return Stop();
        // Tested apart from the call above, whose result is the handler's answer and not this
        // flag.
        if (StopCompare) return dsStopped;
        // Cleared for each table so that an error state left by the previous one does not end this
        // one.
        FErrorState = esNone;
        if (!CheckFreeSpace()) {
            FErrorState = esFatal;
            return dsError;
        }
        auto* R = new TDC_Result;
        // Listed before the checks below, so a table that fails later still has its result in
        // FResults, with Completed not set here.
        FResults->Add(R);
        CurrentResult = R;
        R->Filename = MakeStreamFileName(T->SrcTable);
        if (R->Filename.isEmpty()) {
            // A fatal message already present names the real cause; the general alert is added
            // just when there is none.
            if (FatalErrorMsg.isEmpty())
                AddAlert(QStringLiteral("No filename for table %1|The Source table name is unexpectedly blank.").arg(I),
                         esFatal);
            FErrorState = esFatal;
            return dsError;
        }
        // Closes the streams at the end of this round of the loop, whether it finishes, continues
        // or returns. FinishHeader further down thus still runs with the streams not yet closed by
        // this guard.
        struct TClose {
            TBaseDCEngine* E;
            ~TClose() { E->CloseStreams(); }
        } Close{this};
        if (T->MappedCols()->ActiveCount() > 2000) Header.Info[0] = 2;
        R->SrcName = T->SrcTable;
        R->SrcOwner = T->SrcOwner;
        R->TgtName = T->TgtTable;
        R->TgtOwner = T->TgtOwner;
        // 2 when both sides are views, 1 when one is, 0 when neither is.
        R->ObjectType = T->IsSrcView && T->IsTgtView ? 2 : (T->IsSrcView || T->IsTgtView ? 1 : 0);
        // The index in the table map, not in FResults. They differ once a table is passed over: if
        // table 0 is not selected, the first result carries 1.
        R->MappedTableIndex = I;
        // From here on AddAlert files its messages under this table, and CheckKeyOrder takes the
        // table names from it.
        FCurrentTable = T;
        // CompareTable ends its pass on a fatal reader state, so one left from the previous table
        // has to be cleared.
        for (TBaseDataReader* Rd : {FSrcReader.get(), FTgtReader.get()}) {
            Rd->CurrentResult = R;
            Rd->ErrorState = esNone;
        }
        // Marks the table and picks the status to return. A stop outranks a fatal error when both
        // hold.
        auto Failed = [&] {
            T->CompareState = TCompareState::csError;
            return StopCompare ? dsStopped : (FErrorState == esFatal ? dsError : dsDone);
        };
        const int Active = T->MappedCols()->ActiveCount();
        try {
            // A changed cell without a bit would show as unchanged.
            ComputeCellLayout(*T);
            // Counted in cells, not columns: CompareValues sets its bits by cell index, and one
            // column can take two cells.
            CheckInfoArrColumns(T->SrcTable, int(FCellUse.size()));
        } catch (const EZelvoError& E) {
            // The severity is esBad, so the table is given up and the run goes on with the next
            // one.
            AddAlert(E.Message(), esBad);
            T->CompareState = TCompareState::csError;
            continue;
        }
        if (!FSrcReader->Prepare(T)) {
            if (StopCompare || FErrorState == esFatal) return Failed();
            T->CompareState = TCompareState::csError;
            continue;
        }
        if (ReportProgress(
                QStringLiteral("Opening %1 of %2 - %3 ").arg(FACount).arg(FExpectedCount).arg("Target: " + T->TgtTable),
                0, true, false, 100))
            return Stop();
        if (!FTgtReader->Prepare(T)) {
            // The source was prepared successfully by now, so it has to be cleared and closed
            // before the run moves on.
            FSrcReader->Close();
            FSrcReader->ClearData();
            if (StopCompare || FErrorState == esFatal) return Failed();
            T->CompareState = TCompareState::csError;
            continue;
        }
        // Columns the target lacks were left out of its query: the source must leave them out too, or its cells
        // would not line up with the target's.
        if (T->MappedCols()->ActiveCount() != Active) {
            FSrcReader->Close();
            FSrcReader->ClearData();
            if (!FSrcReader->Prepare(T)) {
                FTgtReader->Close();
                FTgtReader->ClearData();
                if (StopCompare || FErrorState == esFatal) return Failed();
                T->CompareState = TCompareState::csError;
                continue;
            }
        }
        FOffset = 0;
        FRowNo = 0;
        // CompareTable clears and closes both readers before it returns, with or without success,
        // so nothing is closed here afterwards.
        const bool Done = CompareTable(*T);
        // Two flags with similar names: TableFailed() is raised to a fatal error and ends the run,
        // while FTableFailed, tested next, costs this table alone.
        if (StopCompare || FErrorState == esFatal || TableFailed()) {
            if (TableFailed()) FErrorState = esFatal;
            return Failed();
        }
        if (FTableFailed) {
            T->CompareState = TCompareState::csError;
            ++FACount;
            continue;
        }
        // A table the user skipped during its pass keeps the mark and is not complete.
        const bool Skipped = !Done && T->CompareState == TCompareState::csAbandon;
        if (!Skipped) T->CompareState = TCompareState::csDone;
        R->Completed = !Skipped;
        // The answer is kept and acted on after FinishHeader, so a stop asked for at this point
        // still leaves this table's header finished.
        const bool StopAsked =
            ReportProgress(QStringLiteral("Completed compare of ") + T->SrcTable, 100, true, true, 100);
        ++FACount;
        FinishHeader(quint8(FSrcReader->AsSrcLoadType() + FTgtReader->AsTgtLoadType()));
        FErrorState = esNone;
        if (StopAsked) return Stop();
    }
    return StopCompare ? dsStopped : dsDone;
}

// Numbers the cells of a record as the active columns come. A key column A, a column B with a
// plain value cell and a column C give A cell 0, B cells 1 and 2, and C cell 3, with FKeyCells
// {0}. The readers' cells have to line up with this numbering, because the comparison goes by cell
// index alone.
void TBaseDCEngine::ComputeCellLayout(TDCTable& Table) {
    FCellUse.clear();
    FKeyCells.clear();
    std::vector<std::pair<int, int>> Keys; // key position, cell
    TDC_Columns* Cols = Table.MappedCols();
    for (int I = 0; I < Cols->Count(); ++I) {
        const TDCColumn* C = Cols->GetItem(I);
        if (!C->Active()) continue;
        const int Cell = int(FCellUse.size());
        if (C->IndexPos >= 0) Keys.emplace_back(C->IndexPos, Cell);
        // Key cells are left out of the value comparison: by the time it runs, CompareKeys has
        // found them equal. The extra cell of a column is not compared either, so a change is
        // marked once.
        FCellUse.push_back({C->IndexPos < 0 && C->Selected, I});
        if (HasPlainValueCell(*C)) FCellUse.push_back({false, I});
    }
    // CompareKeys needs the leading key part first, whatever the column order: cells 0 and 1 with
    // key positions 1 and 0 give {1, 0}.
    std::stable_sort(Keys.begin(), Keys.end(), [](const auto& A, const auto& B) { return A.first < B.first; });
    for (const auto& K : Keys)
        FKeyCells.push_back(K.second);
}

// Ends the reading of one table. Both readers must be set, which Compare has checked.
void TBaseDCEngine::EndPass() {
    for (TBaseDataReader* R : {FSrcReader.get(), FTgtReader.get()}) {
        R->ClearData();
        R->Close();
    }
}

// Gives true when both sides were read to the end. False means a stop, a skip or a failure; a
// failure of this table alone also sets FTableFailed.
bool TBaseDCEngine::CompareTable(TDCTable& Table) {
    TDC_Result& R = *CurrentResult;
    FCurrentTableRow = 0;
    // Makes the first report of this table pass the time limit and restart its clock; the next
    // flag makes SmoothMinutes forget the previous table's estimates.
    FEventSent = false;
    FMinutesFresh = true;
    FTableFailed = false;
    // Without this, the first row would be checked against the last key of the previous table.
    FSrcKey.Valid = FTgtKey.Valid = false;
    // Both sides are added up because Read counts the rows of both. If either count is missing,
    // the total is 0, which ReportProgress shows as unknown.
    const qint64 Total = FSrcReader->TotalRowsAvail && FTgtReader->TotalRowsAvail
                             ? FSrcReader->CurTotalRows + FTgtReader->CurTotalRows
                             : 0;
    // Worked out again because preparing the readers may have dropped columns since Compare did
    // it.
    ComputeCellLayout(Table);
    const QString Name = Table.SrcTable;
    if (ReportProgress(QStringLiteral("Comparing ") + Name, 0, true, true, Total)) {
        StopCompare = true;
        EndPass();
        return false;
    }
    qint64 Read = 0;
    // True means that the side stands on a row not loaded yet. A side that does not advance keeps
    // its record for the next round, which is what lets one row wait for the other side to catch
    // up.
    bool SrcMoved = true, TgtMoved = true;
    const QString Comparing = QStringLiteral("Comparing ") + Name;
    try {
        // With source keys 1, 2, 4 and target keys 2, 3, 4 the rounds give: 1 in source, 2
        // compared, 3 in target, 4 compared.
        while (!(FSrcReader->Eof() && FTgtReader->Eof())) {
            // Counts rounds, not the rows of one side: the example above takes 4 rounds for 3 rows
            // a side. Load failure alerts quote this number.
            ++FCurrentTableRow;
            // UpdateTables can turn the state to csAbandon while the pass runs; this test is where
            // the skip takes effect.
            if (StopCompare || Table.CompareState != TCompareState::csNotStarted) {
                EndPass();
                return false;
            }
            int Outcome = dcoIdentical;
            // Once the source has ended, what remains belongs to the target. The loop condition
            // rules out that both have ended.
            if (FSrcReader->Eof()) {
                Outcome = dcoInTarget;
            } else if (SrcMoved) {
                FSrcReader->FillRecData();
                SrcMoved = false;
                ++Read;
                if (FSrcReader->ErrorState == esFatal) {
                    AddAlert(
                        QStringLiteral("Data Load Failure at record %1 for Source %2").arg(FCurrentTableRow).arg(Name),
                        esBad);
                    FTableFailed = true;
                    break;
                }
                // CheckKeyOrder has already raised the alert and set FTableFailed.
                if (!CheckKeyOrder(true)) break;
            }
            if (FTgtReader->Eof()) {
                Outcome = dcoInSource;
            } else if (TgtMoved) {
                FTgtReader->FillRecData();
                TgtMoved = false;
                ++Read;
                if (FTgtReader->ErrorState == esFatal) {
                    AddAlert(QStringLiteral("Data Load Failure at record %1 for Target %2")
                                 .arg(FCurrentTableRow)
                                 .arg(Table.TgtTable),
                             esBad);
                    FTableFailed = true;
                    break;
                }
                if (!CheckKeyOrder(false)) break;
            }
            // Still identical means that both sides have a row. Values are compared only under
            // equal keys.
            if (Outcome == dcoIdentical) {
                Outcome = CompareKeys();
                if (Outcome == dcoIdentical) Outcome = CompareValues();
            }
            switch (Outcome) {
            case dcoError:
                ++R.Errors;
                // Leaves the switch, not the loop; the test after the switch ends the pass. A row
                // with a lesser error is counted and passed over on both sides.
                if (FErrorState == esFatal) break;
                FSrcReader->Next();
                FTgtReader->Next();
                SrcMoved = TgtMoved = true;
                break;
            case dcoIdentical:
                ++R.Identical;
                // One record, the source's, stands for both sides. As in the other cases, the
                // count rises even when storing is switched off.
                if (TDCResultFiles::StoreIdenticalData) WriteRow(FSrcRecData, dcsIdentical, 1, FOffset, FRowNo);
                FSrcReader->Next();
                FTgtReader->Next();
                SrcMoved = TgtMoved = true;
                break;
            case dcoInSource:
                ++R.InSource;
                if (TDCResultFiles::StoreInSourceData) WriteRow(FSrcRecData, dcsInSource, 1, FOffset, FRowNo);
                FSrcReader->Next();
                SrcMoved = true;
                break;
            case dcoInTarget:
                ++R.InTarget;
                if (TDCResultFiles::StoreInTargetData) WriteRow(FTgtRecData, dcsInTarget, 2, FOffset, FRowNo);
                FTgtReader->Next();
                TgtMoved = true;
                break;
            default:
                ++R.Different;
                if (TDCResultFiles::StoreDiffData) {
                    // Written as a pair, source first. CompareValues has already marked the
                    // changed cells of both records, and the marks have to be there before the
                    // rows are written.
                    WriteRow(FSrcRecData, dcsDiffSource, 1, FOffset, FRowNo);
                    WriteRow(FTgtRecData, dcsDiffTarget, 2, FOffset, FRowNo);
                }
                FSrcReader->Next();
                FTgtReader->Next();
                SrcMoved = TgtMoved = true;
                break;
            }
            if (TableFailed() || (Outcome == dcoError && FErrorState == esFatal)) break;
            // A failed step to the next row ends the pass; the row is not read again.
            if (FSrcReader->ErrorState == esFatal || FTgtReader->ErrorState == esFatal) {
                FTableFailed = true;
                break;
            }
            ApplyScriptOptions();
            // A cheap test that spares most rounds the look at the clock. Read can grow by 2 and
            // step over a multiple of 4; a later multiple then does the report.
            if (Read % 4 == 0 && ReportProgress(Comparing, Read, false, true, Total)) {
                StopCompare = true;
                break;
            }
        }
    } catch (const std::exception& E) {
        // An exception costs this table, not the run: FTableFailed makes Compare mark it csError
        // and go on.
        AddAlert(QStringLiteral("Process failed during scanning records: ") + ExceptionText(E), esBad);
        FTableFailed = true;
        EndPass();
        return false;
    }
    // Also reached when the loop was broken off; the totals then cover the rows seen so far.
    R.DiffSelTotal = R.Different;
    R.InSrcTotal = R.InSource;
    R.InTgtTotal = R.InTarget;
    EndPass();
    if (FTableFailed || StopCompare) return false;
    if (ReportProgress(QStringLiteral("Completed compare of ") + Name, 100, true, true, 100)) StopCompare = true;
    return true;
}

// Source chooses which server's decoding applies, unless FModeOverride is set. The text serves
// comparisons as well as alerts.
QString TBaseDCEngine::CellText(const TZelvoData& Cell, bool Source) {
    if (ZelvoCellIsNull(Cell)) return QStringLiteral("NULL");
    QString Error;
    const int Mode = FModeOverride >= 0 ? FModeOverride : (Source ? SrcServerMode() : TgtServerMode());
    return CellValueText(Cell, true, false, Mode, Error);
}

// The key as shown in an alert, its parts in key order, for example "12, AB".
QString TBaseDCEngine::KeyText(const TZelvoDataList& Cells, bool Source) {
    QStringList Parts;
    for (int P : FKeyCells)
        if (P < int(Cells.size())) Parts << CellText(*Cells[size_t(P)], Source);
    return Parts.join(QStringLiteral(", "));
}

QString TBaseDCEngine::KeyText(TKeyCopy& Copy, bool Source) {
    QStringList Parts;
    for (TZelvoData& H : Copy.Heads)
        Parts << CellText(H, Source);
    return Parts.join(QStringLiteral(", "));
}

// Copies the key cells with their bytes, because the record list is filled again for the next row
// while CheckKeyOrder still needs the old key.
void TBaseDCEngine::KeepKey(bool Source) {
    TKeyCopy& K = Source ? FSrcKey : FTgtKey;
    const TZelvoDataList& Cells = Source ? FSrcRecData : FTgtRecData;
    K.Heads.resize(FKeyCells.size());
    K.Bytes.resize(FKeyCells.size());
    for (size_t I = 0; I < FKeyCells.size(); ++I) {
        const size_t P = size_t(FKeyCells[I]);
        if (P >= Cells.size()) continue;
        const size_t Size = size_t(qMax(0, int(Cells[P]->ActualSz)));
        std::vector<char>& B = K.Bytes[I];
        // One byte more, so that an empty value still has a buffer.
        B.resize(Size + 1);
        if (Size > 0) std::memcpy(B.data(), Cells[P]->Value, Size);
        // The copied head still points to the reader's buffer, so Value is redirected at once to
        // the bytes kept here. That happens after the resize, which may move the buffer.
        K.Heads[I] = *Cells[P];
        K.Heads[I].Value = B.data();
    }
    K.Valid = true;
}

// The merge depends on keys that rise strictly. If the source gave 1, 3, 2 against 1, 2, 3, row 2
// would be reported once in target and once in source instead of being compared. The first row has
// no predecessor and is just kept.
bool TBaseDCEngine::CheckKeyOrder(bool Source) {
    TKeyCopy& K = Source ? FSrcKey : FTgtKey;
    const TZelvoDataList& Cells = Source ? FSrcRecData : FTgtRecData;
    if (K.Valid) {
        int C = 0;
        for (size_t I = 0; I < FKeyCells.size() && C == 0; ++I) {
            const size_t P = size_t(FKeyCells[I]);
            if (P >= Cells.size()) break;
            // Both cells are of this side: they are read as this side's.
            FModeOverride = Source ? SrcServerMode() : TgtServerMode();
            C = CompareCells(K.Heads[I], *Cells[P], true);
            FModeOverride = -1;
            // 5 stands for two NULLs, which tie here, so the next key cell decides.
            if (C == 5) C = 0;
        }
        // Zero means the same key twice, more than zero a step backwards; both are refused. With
        // no key cells the result stays 0, so the second row is refused.
        if (C >= 0) {
            AddAlert(QStringLiteral("The %1 rows of %2 do not come in key order: key (%3) follows key (%4). The "
                                    "table was not compared; check its key for duplicates.")
                         .arg(Source ? QStringLiteral("Source") : QStringLiteral("Target"),
                              Source ? FCurrentTable->SrcTable : FCurrentTable->TgtTable, KeyText(Cells, Source),
                              KeyText(K, Source)),
                     esBad);
            FTableFailed = true;
            return false;
        }
    }
    KeepKey(Source);
    return true;
}

// Without options, keys are compared ignoring case. Values follow a separate option, IgnoreCase.
bool TBaseDCEngine::KeyCaseSensitive() const {
    const TBaseDataCompareOptions* O = FLoadOptions ? FLoadOptions->ReadDataCompareOptions() : nullptr;
    return O && !O->IgnoreKeyCase();
}

// The first unequal unit decides, and if one text is the start of the other the shorter comes
// first. Ignoring case, "abc" against "ABD" gives -1, from c against d.
int TBaseDCEngine::CompareTexts(const QString& A, const QString& B, bool CaseSensitive) {
    const qsizetype N = std::min(A.size(), B.size());
    const char16_t* P = reinterpret_cast<const char16_t*>(A.constData());
    const char16_t* Q = reinterpret_cast<const char16_t*>(B.constData());
    for (qsizetype I = 0; I < N; ++I) {
        char16_t X = P[I], Y = Q[I];
        if (!CaseSensitive) {
            X = FoldAZ(X);
            Y = FoldAZ(Y);
        }
        if (X != Y) return CodePointOrder(X) < CodePointOrder(Y) ? -1 : 1;
    }
    return Sign(A.size(), B.size());
}

// The return value tells whether both texts are decimals; if not, Result is left untouched. "1.50"
// against "1.5" gives 0, and "10" against "9" gives 1.
bool TBaseDCEngine::CompareDecimalTexts(QByteArrayView A, QByteArrayView B, int& Result) {
    TDecimal X, Y;
    if (!ParseDecimal(A, X) || !ParseDecimal(B, Y)) return false;
    if (X.Negative != Y.Negative) {
        Result = X.Negative ? -1 : 1;
        return true;
    }
    // Below zero the larger magnitude is the smaller number: for -2 against -10 the magnitudes
    // give -1, turned into 1.
    Result = X.Negative ? -CompareMagnitude(X, Y) : CompareMagnitude(X, Y);
    return true;
}

// Equality with a small tolerance in the lowest byte, which comes first in memory. The bytes from
// the third on must match exactly.
bool TBaseDCEngine::SameFloatBytes(const char* P, const char* Q, int Size) {
    if (Size <= 0) return true;
    const auto* U = reinterpret_cast<const quint8*>(P);
    const auto* V = reinterpret_cast<const quint8*>(Q);
    for (int I = 2; I < Size; ++I)
        if (U[I] != V[I]) return false;
    // Covers 8-byte neighbours across a byte boundary: the low ends 0x01FF and 0x0200 have lowest
    // bytes 0xFF and 0x00, which add up to 255. The second byte is not compared in this case.
    if (Size == 8 && int(U[0]) + int(V[0]) == 255) return true;
    if (Size >= 2 && U[1] != V[1]) return false;
    if (Size != 8 && U[0] == 0) return true;
    // Lowest bytes 0x10 and 0x19 differ by 9 and pass; 0x10 and 0x1A do not.
    return std::abs(int(U[0]) - int(V[0])) <= 9;
}

// Gives 5 for two NULLs, otherwise 0 for equal. With Ordering the sign tells which comes first;
// without it, anything but 0 and 5 just means different. Callers have to treat 5 as a match.
int TBaseDCEngine::CompareCells(const TZelvoData& S, const TZelvoData& T, bool Ordering) {
    const bool SNull = ZelvoCellIsNull(S), TNull = ZelvoCellIsNull(T);
    if (SNull && TNull) return 5;
    // NULL orders before any value, so the rows must arrive with NULL keys first; a NULL after a
    // value fails CheckKeyOrder.
    if (SNull) return -1;
    if (TNull) return 1;
    const int SC = S.ValType, TC = T.ValType;
    const bool Oracle = FSrcOracle || FTgtOracle;
    const int SMode = FModeOverride >= 0 ? FModeOverride : SrcServerMode();
    const int TMode = FModeOverride >= 0 ? FModeOverride : TgtServerMode();
    // Both cells hold 8-bit text as UTF-8 (the Oracle side's cells hold UTF-16).
    const bool BothUtf8 =
        SMode == DCServerModePlain && TMode == DCServerModePlain && IsUtf8TextCode(SC) && IsUtf8TextCode(TC);
    // Both cells must be marked as numbers and hold text of code 1 or 2 for the comparison by
    // decimal value.
    const bool Numbers = S.NumForm[0] == 1 && T.NumForm[0] == 1 && (SC == 1 || SC == 2) && (TC == 1 || TC == 2);
    auto DecimalOrder = [&](int& R) {
        if (BothUtf8) return CompareDecimalTexts(Bytes(S), Bytes(T), R);
        // Digits, sign and point survive the conversion to Latin-1. The two temporary arrays last
        // until the call returns, long enough for the views into them.
        return CompareDecimalTexts(CellText(S, true).toLatin1(), CellText(T, false).toLatin1(), R);
    };
    if (Ordering) {
        // The target's code picks how the pair is ordered, from the plainest number types down to
        // text.
        if (IsIntCode(TC)) return IsIntCode(SC) ? Sign(IntValue(S), IntValue(T)) : Sign<__int128>(0, IntValue(T));
        if (IsFloatCode(TC)) {
            // Keys that differ by rounding alone count as equal; otherwise one row would show up
            // as in source and again in target.
            if (SC == TC && S.ActualSz == T.ActualSz && SameFloatBytes(S.Value, T.Value, S.ActualSz)) return 0;
            return Sign(IsFloatCode(SC) ? FloatValue(S) : 0.0, FloatValue(T));
        }
        if (IsDateCode(TC) && IsDateCode(SC) && !Oracle) return Sign(DateValue(S), DateValue(T));
        // Number texts (exact decimals) order by value: as texts "10" would come before "9".
        if (Numbers) {
            // If either text is no plain decimal, the pair falls through to the text order below.
            int R = 0;
            if (DecimalOrder(R)) return R;
        }
        const bool CaseSensitive = KeyCaseSensitive();
        // Gives the code point order that CompareTexts would give, without building two strings.
        if (CaseSensitive && BothUtf8) return CompareBytes(S, T);
        const QString A = CellText(S, true), B = CellText(T, false);
        // This code has an order of its own. Clipping to -1..1 also keeps the result from being
        // taken for 5, the sign of two NULLs.
        if (TC == 38) return qBound(-1, CompareUniqueIdentifier(A, B), 1);
        return CompareTexts(A, B, CaseSensitive);
    }

    // Equality: 0 equal, anything else different.
    // A date against a date and time is the same value when the time is midnight (time-of-day cells are no date).
    if (SC != TC && IsDateCode(SC) && IsDateCode(TC) && SC != 22 && TC != 22 && !Oracle)
        return DateValue(S) == DateValue(T) ? 0 : 1;
    // Here a floating-point source meets a target that holds text, so the number is printed with
    // 15 significant digits and compared as text: 0.30000000000000004 becomes "0.3".
    if (FSrcReader && FTgtReader && FSrcReader->ConvertTo == cvtSQLSvr &&
        (FTgtReader->ConvertTo == cvtMySQL || FTgtReader->ConvertTo == cvtOracle) && (SC == 15 || SC == 16) &&
        FTgtReader->KnownStrTypes(TC))
        return QString::number(FloatValue(S), 'g', 15) == CellText(T, false) ? 0 : 1;
    // Equal sizes allow the tolerance of SameFloatBytes. Different sizes compare by exact value,
    // and a target that is no floating-point cell counts as different.
    if ((SC == 15 || SC == 16) && S.NumForm[1] == 255) {
        if (S.ActualSz == T.ActualSz) return SameFloatBytes(S.Value, T.Value, S.ActualSz) ? 0 : 1;
        return IsFloatCode(TC) && FloatValue(S) == FloatValue(T) ? 0 : 1;
    }
    const TBaseDataCompareOptions* O = FLoadOptions ? FLoadOptions->ReadDataCompareOptions() : nullptr;
    const bool CaseSensitive = O && !O->IgnoreCase();
    if (SC == 33) {
        // Unequal NumForm[0] settles it before any text is built, so two such cells with the same
        // text still differ.
        if (S.NumForm[0] != T.NumForm[0]) return 1;
        if (S.NumForm[0] == 9) return SameBytes(S, T) ? 0 : 1;
        const QString A = CellText(S, true), B = CellText(T, false);
        // Follows the locale instead of code points, and toLower folds more than the A to Z of
        // CompareTexts.
        return CaseSensitive ? QString::localeAwareCompare(A, B)
                             : QString::localeAwareCompare(A.toLower(), B.toLower());
    }
    const bool SrcText = FSrcReader && FSrcReader->KnownStrTypes(SC);
    // For a source that is not text, bytes of equal length settle the matter. Text has to go on,
    // since case or encoding can make different bytes the same value.
    if (S.ActualSz == T.ActualSz && !SrcText)
        return std::memcmp(S.Value, T.Value, size_t(qMax(0, int(S.ActualSz)))) == 0 ? 0 : 1;
    // The same bytes of the same kind are the same text whatever the folding.
    if (SC == TC && SMode == TMode && SameBytes(S, T)) return 0;
    // Compared by value, so "1.50" and "1.5" are no difference.
    if (Numbers) {
        int R = 0;
        if (DecimalOrder(R)) return R;
    }
    QString A = CellText(S, true), B = CellText(T, false);
    // Both texts get the same treatment of line breaks, so a different kind of break alone is no
    // change. Keys are not treated this way.
    if (O && O->ConvertToCRLF()) {
        A = CRLFLineBreaks(A);
        B = CRLFLineBreaks(B);
    }
    return CompareTexts(A, B, CaseSensitive);
}

// Decides which side the current round belongs to. An empty record list counts as a side without a
// row.
TDCOutcome TBaseDCEngine::CompareKeys() {
    if (FSrcRecData.empty()) return dcoInTarget;
    if (FTgtRecData.empty()) return dcoInSource;
    try {
        for (int P : FKeyCells) {
            if (StopCompare || P >= int(FSrcRecData.size()) || P >= int(FTgtRecData.size())) break;
            const int C = CompareCells(*FSrcRecData[size_t(P)], *FTgtRecData[size_t(P)], true);
            if (C == 5 || C == 0) continue;
            // Both sides rise, so a source key below the target's cannot turn up in the target any
            // more: the row is in source alone. The reverse holds for a larger one.
            return C < 0 ? dcoInSource : dcoInTarget;
        }
    } catch (const std::exception& E) {
        AddAlert(QStringLiteral("Key Field Compare Error: ") + ExceptionText(E), esBad);
        return dcoError;
    }
    return dcoIdentical;
}

// Goes on after the first difference, because each changed cell needs its own mark for the stored
// rows.
TDCOutcome TBaseDCEngine::CompareValues() {
    TDCOutcome Outcome = dcoIdentical;
    try {
        // The shortest of the three lists sets the limit, so no index runs past a record that came
        // with fewer cells.
        const size_t N = std::min({FCellUse.size(), FSrcRecData.size(), FTgtRecData.size()});
        for (size_t K = 0; K < N; ++K) {
            if (StopCompare) break;
            if (!FCellUse[K].Compare) continue;
            TZelvoData& S = *FSrcRecData[K];
            TZelvoData& T = *FTgtRecData[K];
            const int C = CompareCells(S, T, false);
            if (C == 0 || C == 5) continue;
            Outcome = dcoChanged;
            S.Status |= ZelvoCellChanged;
            T.Status |= ZelvoCellChanged;
            // Adds to what earlier rows have set, so the header gathers the cells that changed in
            // any row. Compare has checked the number of cells before the pass.
            SetInfoBit(Header.Info, int(K));
        }
    } catch (const std::exception& E) {
        AddAlert(QStringLiteral("Field Compare Error: ") + ExceptionText(E), esBad);
        return dcoError;
    }
    return Outcome;
}

// Builds the set from nothing and overwrites the old one, so an option switched off since the last
// round disappears from the result.
void TBaseDCEngine::ApplyScriptOptions() {
    TDC_ScriptOptions Options;
    if (const TBaseDataScriptOptions* O = FLoadOptions ? FLoadOptions->ReadDataScriptOptions() : nullptr) {
        if (O->DisableForeignKeys()) Options |= dcsoNoFK;
        if (O->DisableTriggers()) Options |= dcsoNoTrigger;
        if (O->DisableIndexes_andConstraints()) Options |= dcsoNoIndexCon;
    }
    CurrentResult->Options = Options;
}

// The average of the last 30 estimates at most, to steady the display: after 10, 8 and 9 it gives
// 27 / 3 = 9. The first call for a table drops the estimates of the one before.
qint64 TBaseDCEngine::SmoothMinutes(qint64 M) {
    if (FMinutesFresh) {
        FMinutes.clear();
        FMinutesFresh = false;
    }
    if (FMinutes.size() >= 30) FMinutes.pop_front();
    FMinutes.push_back(M);
    qint64 Sum = 0;
    for (qint64 V : FMinutes)
        Sum += V;
    if (Sum <= 0) return M;
    return std::llround(double(Sum) / double(FMinutes.size()));
}

// True means that the handler asks to stop; without a handler it is false. Detailed adds the share
// done and an estimate of the time left. A Total of 0 means unknown.
bool TBaseDCEngine::ReportProgress(const QString& Msg, qint64 Cur, bool Force, bool Detailed, qint64 Total) {
    if (!OnProcess) return false;
    const qint64 Tick = Now();
    // At most one report in 400 milliseconds, except for forced ones and the first of a table.
    if (!Force && FEventSent && Tick - FLastEventTick < 400) return false;
    QString Text = Msg;
    if (Detailed) {
        const int Shown = std::min(FACount, FExpectedCount);
        // More rows than were counted beforehand make the total useless, so the report changes to
        // the form with an unknown total.
        if (Cur > Total) Total = 0;
        QString Suffix;
        // A rate needs an earlier report and rows read since then, which also keeps Diff above
        // zero for the division below.
        if (FEventSent && Cur > FLastEventRows) {
            const qint64 Diff = Cur - FLastEventRows;
            const double Secs = double(Tick - FLastEventTick) / 1000.0;
            const QString SecsText = QString::number(Secs, 'f', 1);
            auto Plural = [](qint64 N) { return N >= 2 ? QStringLiteral("s") : QString(); };
            if (Total == 0) {
                const qint64 Est = std::llround(double(Tick - FTableStartTick) / 1000.0);
                if (Est / 60 == 0)
                    Suffix = QStringLiteral("|Last %1 records in %2s with unknown total remaining,taken %3 second%4")
                                 .arg(Diff)
                                 .arg(SecsText)
                                 .arg(Est)
                                 .arg(Plural(Est));
                else
                    Suffix = QStringLiteral("|Last %1 records in %2s with unknown total remaining,taken %3 minute%4")
                                 .arg(Diff)
                                 .arg(SecsText)
                                 .arg(Est / 60)
                                 .arg(Plural(Est / 60));
            } else {
                const qint64 Left = Total - Cur;
                // Whole steps of the last size still to go, times the length of that step. With
                // 6000 rows left and the last 500 read in 2 seconds, 12 * 2 gives 24 seconds. With
                // fewer rows left than the last step had, the division gives 0 and the text says
                // it will not be long.
                const qint64 Est = std::llround(double(Left / Diff) * Secs);
                if (Est / 60 > 0) {
                    const qint64 Minutes = SmoothMinutes(Est / 60);
                    Suffix = QStringLiteral("|Last %1 records in %2s with %3 left,about %4 minute%5 to go")
                                 .arg(Diff)
                                 .arg(SecsText)
                                 .arg(Left)
                                 .arg(Minutes)
                                 .arg(Plural(Minutes));
                } else if (Est > 0) {
                    Suffix = QStringLiteral("|Last %1 records in %2s with %3 left,about %4 second%5 to go")
                                 .arg(Diff)
                                 .arg(SecsText)
                                 .arg(Left)
                                 .arg(Est)
                                 .arg(Plural(Est));
                } else {
                    Suffix = QStringLiteral("|Last %1 records in %2s with %3 left,not long to go now")
                                 .arg(Diff)
                                 .arg(SecsText)
                                 .arg(Left);
                }
            }
        }
        if (Total == 0)
            Text = QStringLiteral("%1 @ %2 rows, Processing %3 of %4%5")
                       .arg(Msg)
                       .arg(Cur)
                       .arg(Shown)
                       .arg(FExpectedCount)
                       .arg(Suffix);
        else
            Text = QStringLiteral("%1 @ %2%, Processing %3 of %4%5")
                       .arg(Msg)
                       .arg(std::llround(double(Cur) / double(Total) * 100.0))
                       .arg(Shown)
                       .arg(FExpectedCount)
                       .arg(Suffix);
    }
    // The clock of a table starts with its first report, so this test must come before FEventSent
    // is set.
    if (!FEventSent) FTableStartTick = Tick;
    FEventSent = true;
    // Stored before the handler runs, so the limit counts from this report even if the handler
    // throws.
    FLastEventTick = Tick;
    FLastEventRows = Cur;
    TDataStatus St = dsRow;
    try {
        // The handler takes int, so larger counts are capped at INT_MAX, and an unknown total is
        // passed as -1. St goes in as dsRow and comes back with the handler's answer.
        OnProcess(Text, int(qMin<qint64>(Cur, INT_MAX)), Total == 0 ? -1 : int(qMin<qint64>(Total, INT_MAX)), St);
    } catch (const std::exception& Error) {
        // A failing progress display must not end the compare.
        LogSkipped("data compare: progress report", Error);
        return false;
    }
    // All three answers below stop the work; this one also leaves a fatal state behind.
    if (St == dsPleaseStop) FErrorState = esFatal;
    return St == dsError || St == dsStopped || St == dsPleaseStop;
}
