/*
 * Walks a stored compare result, turns its cells into display or export text, writes CSV or HTML
 * files and saves row selections. GetIndex finds the next acceptable index record and GetRow
 * decodes that record's cells; the by-number, filtered, side-by-side and export methods build on
 * these two. The last position, current record, current row and error text are members, so lookups
 * on one object influence each other. TIndexer queues selection changes and applies them in order
 * through its own TDC_Data, opened for writing.
 */
#include "datacompare/dc_data.h"

#include "core/base/errors.h"
#include "core/options/data_export_options.h"
#include "datacompare/cell_value_text.h"
#include "platform/os/whole_file.h"

#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSaveFile>
#include <QStringEncoder>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

using DataCompare::TIndexData;

namespace {

// Record N of the index file starts at HeaderBytes + RecordBytes * N, so the in-memory size of
// both structs is part of the file format.
constexpr qint64 HeaderBytes = sizeof(DataCompare::TDataHeader);
constexpr qint64 RecordBytes = sizeof(TIndexData);

// Codes whose values CellText wraps in the text qualifier on export, provided NumForm[0] is 0.
bool IsTextCode(int Code) {
    return (Code >= 1 && Code <= 6) || Code == 31 || Code == 32 || Code == 38 || Code == 40;
}

// State kept beside each cell text: 0 same, 1 changed, 3 null, 5 changed and null. Type 33 adds
// NumForm[0] to 10 or 20, so a NumForm[0] of 2 gives 12 when unchanged and 22 when changed. Null
// wins over the type 33 numbering.
int CellState(const TZelvoData& C) {
    const bool Null = ZelvoCellIsNull(C);
    if (C.Status & ZelvoCellChanged) return Null ? 5 : (C.ValType == 33 ? 20 + C.NumForm[0] : 1);
    return Null ? 3 : (C.ValType == 33 ? 10 + C.NumForm[0] : 0);
}

// Class chains: Miss (only in source), Add (only in target), Diff.
quint32 ChainNext(const TIndexData& R, int RestrictValue) {
    return RestrictValue == 1 ? R.Next_Miss : (RestrictValue == 2 ? R.Next_Add : R.Next_Diff);
}

// Any value other than 1 or 2 selects the Diff chain, as in ChainNext.
quint32 ChainPrev(const TIndexData& R, int RestrictValue) {
    return RestrictValue == 1 ? R.Prev_Miss : (RestrictValue == 2 ? R.Prev_Add : R.Prev_Diff);
}

// RFC 2152: letters, digits and a few marks stand for themselves; the rest goes as modified base64 of UTF-16.
QByteArray Utf7(const QString& Text) {
    static const char* B64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    auto Direct = [](char16_t U) {
        // The U < 128 test must come before the narrowing to char, or U+0128 would be taken for
        // '('. Zero needs its own test because strchr also finds the string's terminator.
        return (U >= 'A' && U <= 'Z') || (U >= 'a' && U <= 'z') || (U >= '0' && U <= '9') ||
               (U < 128 && std::strchr("'(),-./:? \t\r\n!\"#$%&*;<=>@[]^_`{|}", char(U)) && U != 0);
    };
    QByteArray Out;
    qsizetype I = 0;
    while (I < Text.size()) {
        const char16_t U = Text[I].unicode();
        // A plus sign opens a base64 run, so a literal one is written as "+-" and also ends a run
        // in progress.
        if (U == '+') {
            Out += "+-";
            ++I;
        } else if (Direct(U)) {
            Out += char(U);
            ++I;
        } else {
            Out += '+';
            quint32 Bits = 0;
            int Count = 0;
            while (I < Text.size() && !Direct(Text[I].unicode()) && Text[I].unicode() != '+') {
                // At most 4 bits are left over when 16 more arrive, so the 20 live bits fit in
                // Bits; older bits shifted out at the top were already written. For U+00E9 the
                // loop emits 'A' and 'O' and leaves 4 bits.
                Bits = (Bits << 16) | Text[I].unicode();
                Count += 16;
                while (Count >= 6) {
                    Count -= 6;
                    Out += B64[(Bits >> Count) & 0x3F];
                }
                ++I;
            }
            // The leftover bits are padded with zeros on the right to make a last digit. For
            // U+00E9 that digit is 'k', and the whole run reads "+AOk-".
            if (Count > 0) Out += B64[(Bits << (6 - Count)) & 0x3F];
            Out += '-';
        }
    }
    return Out;
}

// Encodes text in the chosen output format and writes it to a file it does not own. A failed write
// throws, so Export can handle every write error in one catch.
class TExportWriter {
public:
    TExportWriter(QFileDevice& File, int Format) : FFile(File), FFormat(Format) {}
    // The encoders add no byte order mark, so text can be encoded piece by piece; Preamble
    // supplies the mark once, at the start of a new file. An unlisted format falls back to
    // little-endian UTF-16 in both methods, which must stay in step.
    QByteArray Encode(const QString& Text) const {
        switch (FFormat) {
        case 1:
            return QStringEncoder(QStringEncoder::Latin1).encode(Text);
        case 2:
            return Text.toUtf8();
        case 3:
            return Utf7(Text);
        case 4:
            return QStringEncoder(QStringEncoder::Utf16BE).encode(Text);
        default:
            return QStringEncoder(QStringEncoder::Utf16LE).encode(Text);
        }
    }
    QByteArray Preamble() const {
        switch (FFormat) {
        case 1:
        case 3:
            return {};
        case 2:
            return QByteArray("\xEF\xBB\xBF");
        case 4:
            return QByteArray("\xFE\xFF");
        default:
            return QByteArray("\xFF\xFE");
        }
    }
    void Write(const QString& Text) { WriteRaw(Encode(Text)); }
    void WriteRaw(const QByteArray& B) {
        if (QString Error; !WriteAllTo(FFile, B.constData(), B.size(), Error))
            throw std::runtime_error(Error.toStdString());
    }

private:
    QFileDevice& FFile;
    int FFormat;
};

// Takes what follows the first colon of the hint: "id: int" gives "_int", and a hint without a
// colon gives a bare "_".
QString TypeSuffix(const THeadInfo& Info) {
    const qsizetype Colon = Info.HintVal.indexOf(QLatin1Char(':'));
    if (Colon < 0) return QStringLiteral("_");
    return QStringLiteral("_") + Info.HintVal.mid(Colon + 1).trimmed();
}

} // namespace

TDC_Data::TDC_Data() = default;

TDC_Data::~TDC_Data() {
    Close();
}

// Adds up the per-class counts of the header; a closed object has 0 rows, which also makes
// GetIndex refuse every row.
qint64 TDC_Data::TotalRows() const {
    if (!Active()) return 0;
    qint64 N = 0;
    for (qint64 C : DataHeader.TotalRows)
        N += C;
    return N;
}

// Closes whatever was open first, so an object can be reused for another file. Filename is set
// even when opening fails.
bool TDC_Data::Open(const QString& AFilename, bool ReadOnly) {
    Close();
    Filename = AFilename;
    if (AFilename.isEmpty() || !QFileInfo::exists(AFilename)) return false;
    FReadError.clear();
    if (!FReader.Open(AFilename, FReadError)) return false;
    if (!ReadOnly) {
        // Selections are written through a separate descriptor on the index file. Without O_CREAT
        // a missing index is an error, and the reader is then closed again, so a writable open
        // succeeds completely or leaves nothing open.
        FWriteFd = ::open(QFile::encodeName(DCIndexFileName(AFilename)).constData(), O_RDWR | O_CLOEXEC);
        if (FWriteFd < 0) {
            FReader.Close();
            return false;
        }
    }
    DataHeader = FReader.Header();
    LastIndexRow = LastRequestedRow = -1;
    IgnoreTargetDiff = false;
    IsExportMode = false;
    return true;
}

void TDC_Data::Close() {
    FReader.Close();
    if (FWriteFd >= 0) ::close(FWriteFd);
    FWriteFd = -1;
}

// Forgets the walk position, so the next lookup restricted to a class starts at the first record
// of that class again.
void TDC_Data::ResetIndex() {
    LastIndexRow = LastRequestedRow = -1;
    IgnoreTargetDiff = false;
}

// Zero or less accepts every class. Type 3 also accepts status 4, because a differing row is
// stored as a pair: status 3 for the source side and 4 for the target side.
bool TDC_Data::PassesType(int Status, int DType) {
    if (DType <= 0) return true;
    if (DType == 3) return Status == 3 || Status == 4;
    return Status == DType;
}

// Keeps two outcomes apart: false means N lies outside the file, an exception means the record is
// there but could not be read. Callers rely on this to tell the end from damage.
bool TDC_Data::ReadRec(qint64 N, TIndexData& Rec) {
    if (N < 0 || N >= qint64(FReader.RecordCount())) return false;
    if (!FReader.ReadRecord(quint32(N), Rec, FReadError)) throw std::runtime_error(FReadError.toStdString());
    return true;
}

// Finds the first acceptable record and copies it to PIdxData. True alone does not mean a row was
// found: at the end it returns true with Eof set, so callers must test both. False means a row
// number out of range, the end of a class chain, or a read error described in FReadError.
bool TDC_Data::GetIndex(qint64 ARow, TIndexData* PIdxData, bool PreventTypeRestrict, bool Force) {
    Eof = false;
    LastIndexStatus = 0;
    FReadError.clear();
    if (!PIdxData || ARow < 0 || ARow >= TotalRows()) return false;
    try {
        qint64 Start = ARow;
        bool Pending = false;
        const bool Restrict = RestrictToType && !PreventTypeRestrict;
        if (Restrict && RestrictValue >= 1 && RestrictValue <= 3) {
            // With a remembered position, the walk restricted to a class goes on from there, and
            // ARow only has to be in range. Pending marks that this starting record was already
            // delivered and must be left through its chain first.
            if (LastIndexRow >= 0) {
                Start = LastIndexRow;
                Pending = true;
            } else {
                const qint32 First = DataHeader.FirstDiff[RestrictValue - 1];
                Start = First < 0 ? ARow : First;
            }
        }
        // The direction comes from comparing this start with the previous one: an equal or higher
        // start walks the Next links, a lower one the Prev links.
        const bool Forward = LastRequestedRow <= Start;
        LastRequestedRow = Start;
        qint64 R = Start;
        for (;;) {
            if (!ReadRec(R, *PIdxData)) {
                Eof = true;
                break;
            }
            bool Accepted = false;
            if (PreventTypeRestrict) {
                // ManualSelect 1 excludes a row, 2 includes it, and 0 leaves the choice to
                // DefaultSelect. IncludeNotSelected overrides all three.
                Accepted = IncludeNotSelected ||
                           (PIdxData->ManualSelect != 1 && (PIdxData->ManualSelect != 0 || DefaultSelect));
                if (!Accepted) ++R;
            } else if (RestrictToType && !(PIdxData->Status == RestrictValue ||
                                           (PIdxData->Status == 4 && RestrictValue == 3 && !IgnoreTargetDiff))) {
                ++R;
            } else if (RestrictToType && Pending) {
                const quint32 Next =
                    Forward ? ChainNext(*PIdxData, RestrictValue) : ChainPrev(*PIdxData, RestrictValue);
                // The last record of the class was found before.
                if (Forward && Next == 0) return false;
                R = Next;
                Pending = false;
            } else {
                Accepted = IncludeNotSelected ||
                           (PIdxData->ManualSelect != 1 && (PIdxData->ManualSelect != 0 || DefaultSelect));
                if (!Accepted) ++R;
            }
            if (Accepted) break;
            if (R >= TotalRows()) {
                Eof = true;
                break;
            }
        }
        // A lookup with PreventTypeRestrict is a side glance and leaves the position alone unless
        // Force is set.
        if (!Eof && (!PreventTypeRestrict || Force)) LastIndexRow = R;
        return true;
    } catch (const std::exception&) {
        // A damaged record, not the end: ReadError says why.
        return false;
    }
}

bool TDC_Data::GetRow(const TIndexData& Rec, TDCTextRow& DataList) {
    if (!Active()) return false;
    DataList.Clear();
    // Leading blank cells stand for the columns that hold no data, 2 in side mode and 3 otherwise.
    // Export turns them off and subtracts the same numbers from OriginalPos, so both places must
    // agree.
    if (IncNonDataCols)
        for (int I = 0; I < (SideMode ? 2 : 3); ++I)
            DataList.Add(QString(), 0);
    TDCRowCells Row;
    if (!ReadCells(Rec, Row)) return false;
    for (const TZelvoData& C : Row.Cells)
        DataList.Add(CellText(C), CellState(C));
    return true;
}

bool TDC_Data::ReadCells(const TIndexData& Rec, TDCRowCells& Row) {
    if (!Active()) return false;
    return FReader.ReadRow(Rec, Row, FReadError);
}

QString TDC_Data::CellText(const TZelvoData& C) const {
    const bool Text = IsTextCode(C.ValType) && C.NumForm[0] == 0;
    if (ZelvoCellIsNull(C)) return ExportModeValue(QStringLiteral("(Null)"), Text ? 3 : 1);
    // An empty value returns before the qualifier is applied, so empty text is exported without
    // quotes.
    if (C.ActualSz <= 0) return QString();
    QString E;
    const QString V = CellValueText(C, true, BoolAsStr, ServerMode, E);
    return Text ? ExportModeValue(V, 2) : V;
}

// Answers from the raw bytes, without building the text. Null cells and export mode are refused
// because the text shown there can differ from the stored bytes.
bool TDC_Data::CellTextIsAscii(const TZelvoData& C) const {
    if (ZelvoCellIsNull(C) || IsExportMode) return false;
    if (C.ActualSz <= 0) return true;
    if (!CellTextIsUtf8(C, ServerMode)) return false;
    const auto* P = reinterpret_cast<const unsigned char*>(C.Value);
    const auto* const End = P + C.ActualSz;
    // Eight bytes a step: one high bit is enough to leave.
    for (; End - P >= 8; P += 8) {
        quint64 Word;
        // Copying through memcpy avoids an unaligned read, since Value may start at any address.
        std::memcpy(&Word, P, 8);
        if (Word & 0x8080808080808080ull) return false;
    }
    for (; P < End; ++P)
        if (*P & 0x80) return false;
    return true;
}

// At the end of the rows this still returns true, with IDx.Status at -1, so callers must check the
// status before using the row.
bool TDC_Data::GetRowByNumber(qint64 ARow) {
    FReadError.clear();
    IDx = TIndexData();
    const bool Found = GetIndex(ARow, &IDx, false, false);
    if (Found && !Eof) return GetRow(IDx);
    IDx.Status = -1;
    return Found;
}

// Moves the caller's ARow past rows of other classes, so that the caller's own increment continues
// from there.
bool TDC_Data::GetRowByNumberFiltered(qint64& ARow, int DType) {
    IDx = TIndexData();
    for (;;) {
        if (!GetIndex(ARow, &IDx, false, false) || Eof) {
            IDx.Status = -1;
            return false;
        }
        if (PassesType(IDx.Status, DType)) return GetRow(IDx);
        ++ARow;
    }
}

// Interleaves the two sides of a row, starting at column Offset. With source cells a, b and target
// cells x, y, offset 0 gives a, x, b, y and offset 1 gives a, b, y. A status 4 record is refused
// because it appears together with its source partner.
bool TDC_Data::GetSideBySideRow(const TIndexData* PN, TDCTextRow& DataList, int Offset) {
    if (!PN || PN->Status == 4) return false;
    bool Result = GetRow(*PN, DataList);
    if (PN->Status == 3) {
        TIndexData Partner;
        const TIndexData Own = *PN;
        // The target half is looked up in the record right after the source half. Type restriction
        // is off so that status 4 can be found, and Force makes the partner the remembered
        // position, from which the next chained lookup goes on.
        if (GetIndex(qint64(Own.ID) + 1, &Partner, true, true) && !Eof && Partner.Status == 4) {
            TDCTextRow Second;
            Result = GetRow(Partner, Second);
            if (Second.Count() == DataList.Count() && Offset < DataList.Count()) {
                TDCTextRow Mixed;
                for (qsizetype J = 0; J < DataList.Count(); ++J) {
                    Mixed.Add(DataList.Texts[J], DataList.States[J]);
                    if (J >= Offset) Mixed.Add(Second.Texts[J], Second.States[J]);
                }
                DataList = Mixed;
            }
        } else if (!FReadError.isEmpty()) {
            // Without this test a pair whose second half is damaged would pass as a good row with
            // one side.
            return false;
        }
        return Result;
    }
    TDCTextRow Mixed;
    for (qsizetype J = 0; J < DataList.Count(); ++J) {
        Mixed.Add(DataList.Texts[J], DataList.States[J]);
        // A row without a partner gets a blank after each cell from Offset on, so its columns line
        // up with those of the pairs.
        if (J >= Offset) Mixed.Add(QString(), 0);
    }
    DataList = Mixed;
    return Result;
}

bool TDC_Data::GetSideBySideRowByNumberFiltered(qint64& ARow, int DType) {
    IDx = TIndexData();
    for (;;) {
        if (!GetIndex(ARow, &IDx, false, false) || Eof) {
            IDx.Status = -1;
            return false;
        }
        if (IDx.Status != 4 && PassesType(IDx.Status, DType)) {
            const TIndexData Own = IDx;
            return GetSideBySideRow(&Own, DRecord, 0);
        }
        ++ARow;
    }
}

// True means that the row matches the filter pattern. No active filter, an unreadable row or an
// invalid pattern gives false. Reading the row overwrites DRecord.
bool TDC_Data::IsFiltered(const TIndexData& Rec) {
    if (!FilterActive) return false;
    if (!GetRow(Rec)) return false;
    // The compiled pattern is kept between rows and rebuilt only when its text or its case setting
    // changes.
    if (!FRegex || FRegexSource != Filter || FRegexCase != CaseSensitiveFilter) {
        FRegex.emplace(Filter, CaseSensitiveFilter ? QRegularExpression::NoPatternOption
                                                   : QRegularExpression::CaseInsensitiveOption);
        FRegexSource = Filter;
        FRegexCase = CaseSensitiveFilter;
    }
    if (!FRegex->isValid()) return false;
    QStringList Parts;
    // The pattern is matched against the whole row as one comma-separated line, so ^ and $ refer
    // to the row, not to a cell. Cells a and b,c are searched as a,"b,c".
    for (const QString& T : DRecord.Texts)
        Parts << (T.contains(QLatin1Char(',')) || T.contains(QLatin1Char('"'))
                      ? QLatin1Char('"') + QString(T).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                            QLatin1Char('"')
                      : T);
    return FRegex->match(Parts.join(QLatin1Char(','))).hasMatch();
}

// Style 1 is a null, 3 a null in a text column, 2 a text value. Outside export mode the value
// passes through unchanged, which is how "(Null)" reaches the display.
QString TDC_Data::ExportModeValue(const QString& Value, int Style) const {
    if (!IsExportMode) return Value;
    switch (Style) {
    case 1:
    case 3: {
        QString V = NullValue == QLatin1String("{empty}") ? QString() : NullValue;
        if (Style == 3 && !TextQual.isEmpty()) V = TextQual + V + TextQual;
        return V;
    }
    case 2:
        if (TextQual.isEmpty()) return Value;
        // Qualifiers inside the value are doubled: with a double quote as qualifier, a"b becomes
        // "a""b".
        return TextQual + QString(Value).replace(TextQual, TextQual + TextQual) + TextQual;
    default:
        return Value;
    }
}

// False can mean that the row was not of the wanted class or that writing failed;
// LastWriteAttempted is set only once a write is due, and TIndexer uses it to tell these apart.
bool TDC_Data::WriteSelectChange(qint64 Row, bool NewSelect, int DType, bool IsManual) {
    LastIndexStatus = 0;
    LastWriteAttempted = false;
    if (FWriteFd < 0) return false;
    try {
        TIndexData Rec;
        if (!ReadRec(Row, Rec) || !PassesType(Rec.Status, DType)) return false;
        LastIndexStatus = Rec.Status;
        LastWriteAttempted = true;
        Rec.Selected = NewSelect;
        // A manual choice is stored as 2 or 1; 0 removes it, and GetIndex then falls back to
        // DefaultSelect.
        Rec.ManualSelect = IsManual ? (NewSelect ? 2 : 1) : 0;
        // Must follow the last change to the record, because the check value is computed from its
        // contents.
        Rec.Check = DCRecordCheck(Rec);
        const qint64 At = HeaderBytes + RecordBytes * Row;
        qint64 Done = 0;
        const char* Data = reinterpret_cast<const char*>(&Rec);
        while (Done < RecordBytes) {
            // pwrite may store only part of the record or be interrupted by a signal, so the loop
            // continues from Done until the record is complete.
            const ssize_t N = ::pwrite(FWriteFd, Data + Done, size_t(RecordBytes - Done), At + Done);
            if (N < 0 && errno == EINTR) continue;
            if (N <= 0) break;
            Done += N;
        }
        // The reader may still hold the old record, so its cache is dropped even after a partial
        // write.
        FReader.ForgetCachedRecords();
        return Done == RecordBytes;
    } catch (const std::exception& Error) {
        LogSkipped("result rows: writing a row's selection", Error);
        return false;
    }
}

// Counts the records that carry a manual selection. A damaged record is not caught here; the
// exception reaches the caller.
int TDC_Data::Test() {
    int N = 0;
    TIndexData Rec;
    for (qint64 R = 0;; ++R) {
        if (!ReadRec(R, Rec)) {
            Eof = true;
            break;
        }
        if (Rec.ManualSelect != 0) ++N;
    }
    return N;
}

qint64 TDC_Data::ExportData(QString& AFilename, int DType, int ExportStyle,
                            const std::vector<TDCHeaderEntry>* HeaderList, const TBaseDataExportOptions* ExportOptions,
                            bool Append) {
    return Export(AFilename, DType, ExportStyle, HeaderList, ExportOptions, Append, false);
}

qint64 TDC_Data::ExportDataSideMode(QString& AFilename, int DType, int ExportStyle,
                                    const std::vector<TDCHeaderEntry>* HeaderList,
                                    const TBaseDataExportOptions* ExportOptions, bool Append) {
    return Export(AFilename, DType, ExportStyle, HeaderList, ExportOptions, Append, true);
}

// Shared body of both export methods. Returns the number of rows written, and 0 on any error, so
// ExportError is needed to tell an empty result from a failed one.
qint64 TDC_Data::Export(QString& AFilename, int DType, int ExportStyle, const std::vector<TDCHeaderEntry>* HeaderList,
                        const TBaseDataExportOptions* ExportOptions, bool Append, bool Side) {
    ExportError.clear();
    if (!ExportOptions) return 0;
    const bool Html = ExportStyle == 2;
    // A new file replaces the old one whole or not at all; what is appended is taken back when it fails.
    QFile InPlace;
    QSaveFile Whole;
    qint64 AppendedFrom = 0;
    if (Append) {
        InPlace.setFileName(AFilename);
        if (!InPlace.open(QIODevice::ReadWrite | QIODevice::Append)) {
            ExportError = InPlace.errorString();
            return 0;
        }
        AppendedFrom = InPlace.size();
    } else {
        const QFileInfo Info(AFilename);
        // The extension is replaced by the one of the format, so "out.v1.txt" becomes
        // "out.v1.csv", and the caller gets the real name back through AFilename.
        AFilename = Info.path() + QLatin1Char('/') + Info.completeBaseName() +
                    (Html ? QStringLiteral(".html") : QStringLiteral(".csv"));
        Whole.setFileName(AFilename);
        if (!Whole.open(QIODevice::WriteOnly)) {
            ExportError = Whole.errorString();
            return 0;
        }
    }
    QFileDevice& File = Append ? static_cast<QFileDevice&>(InPlace) : Whole;
    TExportWriter W(File, ExportOptions->OutputFormat());
    // These members steer GetIndex and GetRow and are changed for the export. The early returns
    // come before this point and the catch below lets nothing through, so the restore at the end
    // is always reached.
    const bool SavedInc = IncNonDataCols, SavedSide = SideMode, SavedRestrict = RestrictToType;
    const int SavedValue = RestrictValue;
    IncNonDataCols = false;
    IsExportMode = true;
    if (Side) {
        SideMode = true;
        if (DType > 0) {
            RestrictToType = true;
            RestrictValue = DType;
        }
        // Starts the class walk at its first record instead of where an earlier lookup stopped.
        LastIndexRow = LastRequestedRow = -1;
    }
    qint64 Written = 0;
    const int First = Side ? 2 : 3;
    // The columns written: in side mode a key column right after another key column is shown once per pair.
    std::vector<const TDCHeaderEntry*> Cols;
    if (HeaderList) {
        for (size_t I = size_t(First); I < HeaderList->size(); ++I) {
            const TDCHeaderEntry& H = (*HeaderList)[I];
            if (Side && I > size_t(First) && H.Info.IsIndex && (*HeaderList)[I - 1].Info.IsIndex) continue;
            Cols.push_back(&H);
        }
    }
    try {
        if (!Append) W.WriteRaw(W.Preamble());
        if (Html) {
            // HTML cells are escaped instead, so CellText must not add qualifiers.
            TextQual.clear();
        } else {
            TextQual = ExportOptions->TextQualifier() == 1
                           ? QStringLiteral("\"")
                           : (ExportOptions->TextQualifier() == 2 ? QStringLiteral("'") : QString());
        }
        NullValue = ExportOptions->NullAs();
        const QString ColDelim = ExportOptions->GetColumnDelimiterValue();
        const QString RowDelim = ExportOptions->GetRowDelimiterValue();
        auto Caption = [&](const TDCHeaderEntry& H) {
            return ExportOptions->AddTypeToHeader() ? H.Caption + TypeSuffix(H.Info) : H.Caption;
        };
        if (!Append && HeaderList) {
            if (Html) {
                QString Head = QStringLiteral("<!DOCTYPE html>\r\n<html>\r\n<head><style>html,body {font-size:10px;") +
                               (Side ? QStringLiteral(" ") : QString()) +
                               QStringLiteral("margin-bottom: 1px;margin: 5px;} body {font-family: arial; "
                                              "padding:0;border:0;color:#808080;}\r\n"
                                              "table {border-left: 1px solid #7CADFE;border-top: 1px solid "
                                              "#7CADFE;border-collapse:collapse} td{padding:3px; border-right: 1px "
                                              "solid #7CADFE;border-bottom: 1px solid #7CADFE;}\r\n"
                                              "th{padding:3px; border-right: 1px solid #7CADFE;border-bottom: 1px "
                                              "solid #7CADFE;}\r\n</style></head>\r\n<body>\r\n<table><tr>\r\n");
                std::vector<const TDCHeaderEntry*> HtmlCols;
                if (Side) {
                    HtmlCols = Cols;
                } else {
                    // Starts at 1 because each HTML row writes its side and its status as two
                    // cells ahead of the data columns.
                    for (size_t I = 1; I < HeaderList->size(); ++I)
                        HtmlCols.push_back(&(*HeaderList)[I]);
                }
                for (const TDCHeaderEntry* H : HtmlCols)
                    Head += QStringLiteral("<th>%1</th>").arg(Caption(*H).toHtmlEscaped());
                Head += QStringLiteral("\r\n</tr>");
                W.Write(Head);
            } else {
                QStringList Parts;
                for (const TDCHeaderEntry* H : Cols)
                    Parts << TextQual + Caption(*H) + TextQual;
                W.Write(Parts.join(ColDelim) + RowDelim);
            }
        }
        static const char* Colours[] = {"white", "#E6F7E8", "#FFF5E8", "#E3F2FF", "#E3F2FF"};
        for (qint64 ARow = 0; ARow < TotalRows(); ++ARow) {
            if (!(Side ? GetSideBySideRowByNumberFiltered(ARow, DType) : GetRowByNumberFiltered(ARow, DType))) break;
            QString Line;
            auto TextAt = [&](const TDCHeaderEntry& H) {
                // DRecord holds no leading columns here, so an OriginalPos of 5 is cell 2, or cell
                // 3 in side mode. A position outside the row gives an empty cell.
                const qsizetype P = H.Info.OriginalPos - First;
                return P >= 0 && P < DRecord.Count() ? DRecord.Texts[P] : QString();
            };
            if (Html) {
                if (Side) {
                    Line = QStringLiteral("<tr>");
                } else {
                    // Clamped so that an unexpected status cannot index past the five colours.
                    const int St = qBound(0, int(IDx.Status), 4);
                    Line = QStringLiteral("<tr style = \"background-color: %1;\">").arg(QLatin1String(Colours[St]));
                    if (HeaderList && HeaderList->size() > 1)
                        Line += IDx.Side == 1 ? QStringLiteral("<td>A</td>") : QStringLiteral("<td>B</td>");
                    if (HeaderList && HeaderList->size() > 2) Line += QStringLiteral("<td>%1</td>").arg(IDx.Status);
                }
                for (const TDCHeaderEntry* H : Cols)
                    Line += QStringLiteral("<td>%1</td>").arg(TextAt(*H).toHtmlEscaped());
                Line += QStringLiteral("</tr>\r\n");
            } else {
                QStringList Parts;
                for (const TDCHeaderEntry* H : Cols)
                    Parts << TextAt(*H);
                Line = Parts.join(ColDelim) + RowDelim;
            }
            W.Write(Line);
            ++Written;
        }
        // The row loop stops in the same way at the end and at damage; the error text is what
        // separates them. Throwing before the commit leaves the old file in place, since an
        // uncommitted QSaveFile is discarded.
        if (!FReadError.isEmpty()) throw EZelvoError(QStringLiteral("the stored result is damaged: ") + FReadError);
        if (Html) W.Write(QStringLiteral("</table></body></html>"));
        if (!Append && !CommitWholeFile(Whole, ExportError)) Written = 0;
        // A failed flush is raised as an exception, so it is handled like a failed write.
        if (QString Why; Append && !FlushWhole(InPlace, Why)) throw std::runtime_error(Why.toStdString());
    } catch (const std::exception& E) {
        ExportError = QString::fromUtf8(E.what());
    }
    if (!FReadError.isEmpty() && Append) {
        // A file cut at the damage would look whole.
        InPlace.close();
        InPlace.remove();
    } else if (!ExportError.isEmpty() && Append) {
        // Cuts the file back to its length before the export.
        InPlace.resize(AppendedFrom);
    }
    if (!ExportError.isEmpty()) Written = 0;
    IncNonDataCols = SavedInc;
    IsExportMode = false;
    SideMode = SavedSide;
    RestrictToType = SavedRestrict;
    RestrictValue = SavedValue;
    return Written;
}

// --- indexer

TIndexer::TIndexer() = default;

// Finishing here saves changes still queued and makes sure the thread has ended before the object
// goes away.
TIndexer::~TIndexer() {
    Finish();
}

void TIndexer::AddItem(const QString& Filename, qint64 Row, bool NewSelect, int DType, bool IsManual, bool DoClear) {
    QMutexLocker Guard(&FLock);
    FUpdateList.push_back({Filename, Row, NewSelect, DType, IsManual, DoClear});
}

// Queues one request that covers the whole file; the row number 0 is only a filler.
void TIndexer::ClearManual(const QString& Filename, bool Selected, int DType) {
    AddItem(Filename, 0, Selected, DType, false, true);
}

int TIndexer::FailedWrites() {
    QMutexLocker Guard(&FLock);
    return FFailedWrites;
}

QString TIndexer::LastFailure() {
    QMutexLocker Guard(&FLock);
    return FLastFailure;
}

bool TIndexer::IsActive() {
    QMutexLocker Guard(&FLock);
    return !FUpdateList.empty();
}

// Returns once the queue is drained. A running thread is told to stop and drains it in run();
// otherwise the caller's thread does the work.
void TIndexer::Finish() {
    if (isRunning()) {
        requestInterruption();
        wait();
    } else {
        while (!Step()) {
        }
        FLocalDC.Close();
    }
}

// Handles the oldest request and returns true when the queue is empty. The lock is held during the
// file work too, so AddItem can wait for a write, and code in here must not call the locking
// methods of this class, which would deadlock.
bool TIndexer::Step() {
    QMutexLocker Guard(&FLock);
    if (FUpdateList.empty()) return true;
    const TSaveIndexItem Item = FUpdateList.front();
    // The file stays open over consecutive requests for the same name. If opening failed, the next
    // request tries again.
    if (Item.Filename != FLastFileName || !FLocalDC.Active()) {
        FLocalDC.Close();
        FLastFileName = Item.Filename;
        FLocalDC.Open(Item.Filename, false);
    }
    auto Failed = [&](qint64 Row) {
        ++FFailedWrites;
        FLastFailure = QStringLiteral("The selection of row %1 could not be saved in %2").arg(Row).arg(Item.Filename);
    };
    if (!FLocalDC.Active()) {
        Failed(Item.Row);
    } else if (Item.DoClearManual) {
        // Only the request's class: clearing one tab must not reset the others.
        for (qint64 R = 0; R < FLocalDC.TotalRows(); ++R)
            if (!FLocalDC.WriteSelectChange(R, Item.NewSelect, Item.DType, false) && FLocalDC.LastWriteAttempted)
                Failed(R);
    } else if (!FLocalDC.WriteSelectChange(Item.Row, Item.NewSelect, Item.DType, Item.IsManual)) {
        Failed(Item.Row);
    }
    // Removed after the work and whether or not it succeeded, so a failing request is counted and
    // not retried.
    FUpdateList.pop_front();
    return FUpdateList.empty();
}

void TIndexer::run() {
    while (!isInterruptionRequested())
        if (Step()) msleep(50);
    // Requests queued before the interruption are still written before the thread ends.
    while (!Step()) {
    }
    FLocalDC.Close();
}
