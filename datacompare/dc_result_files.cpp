/*
 * Stores the compared rows of one table in a pair of files and reads them back with checks. The
 * writer appends each row's cells to a row file and adds a fixed-size record to an index file,
 * holding the row's place, status, checksum and links to other rows. Its header gets the final
 * counts last, after the buffered rows and records, so the reader can tell an unfinished table
 * from a finished one. The reader tests lengths, counts, links and checksums, and serves both
 * files through cached windows. Separately, a lock file per folder, shared between running copies,
 * decides when leftover files may be deleted.
 */
#include "datacompare/dc_result_files.h"

#include "compare/script_environment.h"
#include "core/base/crc32c.h"
#include "core/base/shared_routines.h"
#include "core/model/data_compare_result.h"
#include "datacompare/cell_value_text.h"
#include "platform/os/whole_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStorageInfo>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

using DataCompare::TDataHeader;
using DataCompare::TIndexData;

namespace {

// Means "none" in FFirst and in the header's FirstDiff. The links inside records use 0 for none
// instead, so the two conventions must not be mixed. It also bounds the record numbers: a record
// with this number could not be told from none.
constexpr quint32 NoRecord = 0xFFFFFFFFu;
constexpr qint64 HeaderSize = sizeof(TDataHeader);
constexpr qint64 RecordSize = sizeof(TIndexData);
// File names are at most this many bytes on the file systems we write to.
constexpr int MaxFileNameBytes = 255;

QString SystemError(int Code) {
    return QString::fromLocal8Bit(std::strerror(Code));
}

// The chain class of a row status: 0 Miss, 1 Add, 2 Diff; -1 for identical rows.
int ChainClass(qint8 Status) {
    switch (Status) {
    case dcsInSource:
        return 0;
    case dcsInTarget:
        return 1;
    case dcsDiffSource:
    case dcsDiffTarget:
        return 2;
    default:
        return -1;
    }
}

// Class must be 0, 1 or 2. The -1 that ChainClass gives for identical rows would end up at the
// Diff field, so callers test for it first.
quint32& NextField(TIndexData& Rec, int Class) {
    return Class == 0 ? Rec.Next_Miss : Class == 1 ? Rec.Next_Add : Rec.Next_Diff;
}

quint32& PrevField(TIndexData& Rec, int Class) {
    return Class == 0 ? Rec.Prev_Miss : Class == 1 ? Rec.Prev_Add : Rec.Prev_Diff;
}

// The table part of a file name, cut at a character boundary so that the whole name fits MaxFileNameBytes.
QString FitTableName(const QString& Table, int Budget) {
    QString Out;
    int Bytes = 0;
    // Whole characters are added while their UTF-8 size still fits, and a surrogate pair counts as
    // one character. With a budget of 5, "aéb€" gives "aéb": 1 + 2 + 1 bytes fit, and the 3 bytes
    // of "€" would make 7.
    for (qsizetype i = 0; i < Table.size(); ++i) {
        const bool Pair = Table[i].isHighSurrogate() && i + 1 < Table.size() && Table[i + 1].isLowSurrogate();
        const QString Char = Table.mid(i, Pair ? 2 : 1);
        const int Size = int(Char.toUtf8().size());
        if (Bytes + Size > Budget) break;
        Out += Char;
        Bytes += Size;
        if (Pair) ++i;
    }
    return Out;
}

QString CannotSave(const QString& Path, const QString& Detail) {
    // The two-argument arg() fills both places in one pass, so a "%2" that happens to be in the
    // path is not replaced by the detail.
    return QStringLiteral("Cannot save data to %1|Error attempting to save data for compare display\\n%2")
        .arg(Path, Detail);
}

// The folder the files go in: created owner-only when missing; false when it is no folder.
bool EnsureFolder(const QString& Folder, QString& Error) {
    const QFileInfo Info(Folder);
    // A folder that exists keeps the permissions it has; only one created here is narrowed to its
    // owner.
    if (Info.isDir()) return true;
    if (Info.exists()) {
        Error = QStringLiteral("%1 is not a folder").arg(Folder);
        return false;
    }
    if (!QDir().mkpath(Folder) ||
        !QFile::setPermissions(Folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
        Error = QStringLiteral("The folder %1 cannot be created").arg(Folder);
        return false;
    }
    return true;
}

// Returns the number of bytes read, which is less than Size at the end of the file or on an error,
// so callers compare it with the size they asked for. pread leaves the file position alone.
qint64 ReadAt(int Fd, char* Data, qint64 Size, qint64 Offset) {
    qint64 Done = 0;
    while (Done < Size) {
        const ssize_t R = ::pread(Fd, Data + Done, size_t(Size - Done), off_t(Offset + Done));
        if (R < 0 && errno == EINTR) continue;
        if (R <= 0) break;
        Done += R;
    }
    return Done;
}

qint64 FileSize(int Fd) {
    struct stat St;
    return ::fstat(Fd, &St) == 0 ? qint64(St.st_size) : -1;
}

} // namespace

// --- file layer

int TDCFileLayer::CreateExclusive(const QByteArray& Path) {
    // O_EXCL makes creation fail with EEXIST when the name is in use, which CreatePair reports as
    // Taken. The file is opened for reading too, because LinkPrevious reads index records back
    // through the same descriptor.
    return ::open(Path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
}

qint64 TDCFileLayer::Write(int Fd, const char* Data, qint64 Size) {
    return ::write(Fd, Data, size_t(Size));
}

qint64 TDCFileLayer::PWrite(int Fd, const char* Data, qint64 Size, qint64 Offset) {
    return ::pwrite(Fd, Data, size_t(Size), off_t(Offset));
}

bool TDCFileLayer::Truncate(int Fd, qint64 Size) {
    return ::ftruncate(Fd, off_t(Size)) == 0;
}

bool TDCFileLayer::Close(int Fd) {
    return ::close(Fd) == 0;
}

qint64 TDCFileLayer::BytesAvailable(const QString& Folder) {
    const QStorageInfo Storage(Folder);
    return Storage.isValid() ? Storage.bytesAvailable() : -1;
}

namespace {

// The checksum is computed with the Check field at 0, as a checksum cannot cover itself. Copy is
// taken by value, so the caller's Check stays as it was.
template <typename T> quint32 CheckWithoutField(T Copy) {
    Copy.Check = 0;
    return Crc32c(&Copy, sizeof(T));
}

// The length of a record's row; EndOfRec holds the low 32 bits of its end.
qint64 RowLength(const TIndexData& Rec) {
    // The unsigned subtraction wraps, so the length is right even when a row crosses a 4 GB
    // boundary. With Start 4294967290 and 10 bytes, the end 4294967300 is stored as 4, and 4 -
    // 4294967290 modulo 2^32 is 10 again. This holds for lengths below 4 GB, which WriteRow
    // enforces.
    return qint64(quint32(Rec.EndOfRec - quint32(quint64(Rec.Start))));
}

} // namespace

quint32 DCHeaderCheck(const TDataHeader& Header) {
    return CheckWithoutField(Header);
}

quint32 DCRecordCheck(const TIndexData& Rec) {
    return CheckWithoutField(Rec);
}

QString DCIndexFileName(const QString& RowFileName) {
    // A dot counts as the start of the extension only after the last slash: "/a.b/x.Tmp" gives
    // "/a.b/x.qmr", while "/a.b/x" gives "/a.b/x.qmr" instead of being cut at the folder's dot.
    const qsizetype Slash = RowFileName.lastIndexOf(QLatin1Char('/'));
    const qsizetype Dot = RowFileName.lastIndexOf(QLatin1Char('.'));
    return (Dot > Slash ? RowFileName.left(Dot) : RowFileName) + QStringLiteral(".qmr");
}

// --- writer

namespace {

TDCFileLayer& SystemLayer() {
    static TDCFileLayer Layer;
    return Layer;
}

} // namespace

// A negative size becomes 0, and with 0 WriteRow flushes rows and records after every row.
TDCResultFiles::TDCResultFiles(qint64 BufferSize) : FLayer(&SystemLayer()), FBufferSize(qMax<qint64>(0, BufferSize)) {
    Header.Info[0] = 99;
}

// Buffered data is still flushed here. An alert raised on the way goes to this class's own
// AddAlert, not to an override, because the derived part of the object is already destroyed.
TDCResultFiles::~TDCResultFiles() {
    CloseStreams();
}

// The layer is not owned and is still used by the destructor's CloseStreams, so it must outlive
// this object. Null restores the system layer.
void TDCResultFiles::SetFileLayer(TDCFileLayer* Layer) {
    FLayer = Layer ? Layer : &SystemLayer();
}

void TDCResultFiles::AddAlert(const QString& Msg, TErrorState Severity) {
    DataAlerts.AddAlert(Severity, QString(), Msg);
}

// The last row of each class starts at 0, not at NoRecord, so the first row of a class links back
// to record 0. FFirst is what tells whether a class has any rows.
void TDCResultFiles::ResetLinks() {
    for (int i = 0; i < 3; ++i) {
        FLast[i] = 0;
        FFirst[i] = NoRecord;
    }
}

QString TDCResultFiles::MakeStreamFileName(const QString& SrcTable) {
    QString Folder = TempFolder;
    QString Error;
    if (Folder.isEmpty()) Error = QStringLiteral("The temp folder has not been defined");
    if (!Error.isEmpty() || !EnsureFolder(Folder, Error)) {
        AddAlert(QStringLiteral("Cannot create file %1 for data compare.\r\n%2").arg(Folder, Error), esBad);
        return QString();
    }
    if (!Folder.endsWith(QLatin1Char('/'))) Folder += QLatin1Char('/');
    const QString Table = ReplaceInvalidFileChars(SrcTable, QStringLiteral("_"));
    for (int Attempt = 0; Attempt < 3; ++Attempt) {
        const QString Head = QStringLiteral("DC_Zelvo_Tmp%1_").arg(ScriptRandom(10000));
        // The 4 bytes are the extension; ".Tmp" and ".qmr" are equally long, so a row file name
        // that fits means an index file name that fits. With the number 1234 the head takes 17
        // bytes, which leaves 255 - 17 - 4 = 234 for the table.
        const int Budget = MaxFileNameBytes - int(Head.toUtf8().size()) - 4;
        const QString Path = Folder + Head + FitTableName(Table, Budget) + QStringLiteral(".Tmp");
        CloseStreams();
        ResetLinks();
        switch (CreatePair(Path, Error)) {
        case TCreateOutcome::Created:
            return WriteInitialHeader() ? Path : QString();
        // Only a name in use is worth another random number. Any other failure would hit the next
        // name as well, so it ends the attempts at once.
        case TCreateOutcome::Taken:
            continue;
        case TCreateOutcome::Failed:
            AddAlert(CannotSave(Path, Error), esFatal);
            return QString();
        }
    }
    AddAlert(QStringLiteral("After three attempts I cannot create a unique filename for %1.\r\nTry closing SQL Zelvo "
                            "and delete all files starting with DC_Zelvo_Tmp in the %2 Temp folder.\r\nAlso ensure "
                            "the Temp folder is a valid folder")
                 .arg(SrcTable, TempFolder),
             esBad);
    return QString();
}

// Takes the path as given, so here a name in use is a fatal alert and not a reason to try another.
bool TDCResultFiles::CreateStreamFiles(const QString& Path) {
    CloseStreams();
    ResetLinks();
    QString Error;
    switch (CreatePair(Path, Error)) {
    case TCreateOutcome::Created:
        return WriteInitialHeader();
    case TCreateOutcome::Taken:
        AddAlert(CannotSave(Path, SystemError(EEXIST)), esFatal);
        return false;
    case TCreateOutcome::Failed:
        break;
    }
    AddAlert(CannotSave(Path, Error), esFatal);
    return false;
}

TDCResultFiles::TCreateOutcome TDCResultFiles::CreatePair(const QString& Path, QString& Error) {
    const QString IndexPath = DCIndexFileName(Path);
    const QByteArray RowName = QFile::encodeName(Path);
    const int RowFd = FLayer->CreateExclusive(RowName);
    if (RowFd < 0) {
        // errno is saved first because the calls that follow may change it, and the choice between
        // Taken and Failed depends on it.
        const int Code = errno;
        Error = SystemError(Code);
        return Code == EEXIST ? TCreateOutcome::Taken : TCreateOutcome::Failed;
    }
    const int IndexFd = FLayer->CreateExclusive(QFile::encodeName(IndexPath));
    if (IndexFd < 0) {
        const int Code = errno;
        Error = SystemError(Code);
        // The row file was created a moment ago by this call, so it is removed again; otherwise
        // each failed attempt would leave half a pair behind.
        FLayer->Close(RowFd);
        ::unlink(RowName.constData());
        return Code == EEXIST ? TCreateOutcome::Taken : TCreateOutcome::Failed;
    }
    // The object's state changes only from here on, when both files exist. Clearing FFailed and
    // starting the record buffer at 0 lets the writer serve one table after another.
    NoteOwnResultFile(Path);
    NoteOwnResultFile(IndexPath);
    FRowFd = RowFd;
    FIndexFd = IndexFd;
    FRowPath = Path;
    FIndexPath = IndexPath;
    FFailed = false;
    FRowBuffer.clear();
    FRecordBuffer.clear();
    FRecordBufferFirst = 0;
    return TCreateOutcome::Created;
}

bool TDCResultFiles::WriteInitialHeader() {
    Header = TDataHeader();
    Header.Info[0] = 99;
    // The check covers the other header fields, so it has to be set after them.
    Header.Check = DCHeaderCheck(Header);
    QString Error;
    if (WriteAll(FIndexFd, reinterpret_cast<const char*>(&Header), HeaderSize, 0, Error)) return true;
    FailTable(FIndexPath, Error);
    return false;
}

// A negative Offset appends at the file position, as the row file needs; otherwise the bytes go to
// that offset, as the index file needs because its header and older records are rewritten in
// place. Short writes are continued until Size bytes are out.
bool TDCResultFiles::WriteAll(int Fd, const char* Data, qint64 Size, qint64 Offset, QString& Error) {
    qint64 Done = 0;
    while (Done < Size) {
        const qint64 R = Offset < 0 ? FLayer->Write(Fd, Data + Done, Size - Done)
                                    : FLayer->PWrite(Fd, Data + Done, Size - Done, Offset + Done);
        if (R < 0 && errno == EINTR) continue;
        // A write of 0 bytes counts as a failure, or the loop could run forever. It leaves no
        // system error, so FLastError becomes 0 and the text says so.
        if (R <= 0) {
            FLastError = R < 0 ? errno : 0;
            Error = QStringLiteral("%1 of %2 bytes written: %3")
                        .arg(Done)
                        .arg(Size)
                        .arg(FLastError ? SystemError(FLastError) : QStringLiteral("nothing written"));
            return false;
        }
        Done += R;
    }
    return true;
}

// Only the first failure of a table is reported and acted on. After it, WriteRow, LinkPrevious and
// WriteHeader refuse, and the emptied buffers leave CloseStreams nothing to write, until
// CreatePair starts the next table.
void TDCResultFiles::FailTable(const QString& Path, const QString& Detail) {
    if (FFailed) return;
    FFailed = true;
    FRowBuffer.clear();
    FRecordBuffer.clear();
    // An empty index file is never taken for a finished table.
    if (FIndexFd >= 0) FLayer->Truncate(FIndexFd, 0);
    AddAlert(CannotSave(Path, Detail), esFatal);
}

bool TDCResultFiles::FlushRows() {
    if (FRowBuffer.empty()) return true;
    QString Error;
    if (!WriteAll(FRowFd, FRowBuffer.data(), qint64(FRowBuffer.size()), -1, Error)) {
        FailTable(FRowPath, Error);
        return false;
    }
    FRowBuffer.clear();
    return true;
}

bool TDCResultFiles::FlushRecords() {
    if (FRecordBuffer.empty()) return true;
    // Sealed as they go out: a record in the buffer may still get a chain link.
    for (TIndexData& Rec : FRecordBuffer)
        Rec.Check = DCRecordCheck(Rec);
    QString Error;
    // Records have a fixed size and start right after the header, so a record's number alone gives
    // its place.
    const qint64 Offset = HeaderSize + RecordSize * qint64(FRecordBufferFirst);
    if (!WriteAll(FIndexFd, reinterpret_cast<const char*>(FRecordBuffer.data()),
                  RecordSize * qint64(FRecordBuffer.size()), Offset, Error)) {
        FailTable(FIndexPath, Error);
        return false;
    }
    // Moves the line between records on disk and records in memory. LinkPrevious goes by it to
    // choose where to set a link, and WriteRow to check the next row number.
    FRecordBufferFirst += quint32(FRecordBuffer.size());
    FRecordBuffer.clear();
    return true;
}

// Appends one row and its record to the buffers. Offset and RowNo are the caller's running
// positions and advance past the row once it is buffered, even if a flush then fails. Rows must be
// numbered from 0 without gaps, because a record's position in the index file is its number.
bool TDCResultFiles::WriteRow(const TZelvoDataList& Cells, qint8 Status, qint8 Side, qint64& Offset, qint64& RowNo) {
    if (FFailed || FRowFd < 0) return false;
    Q_ASSERT(Status >= dcsIdentical && Status <= dcsDiffTarget && (Side == 1 || Side == 2));
    // Record numbers are 32-bit and all bits set means none.
    if (RowNo < 0 || RowNo >= qint64(NoRecord) || RowNo != qint64(FRecordBufferFirst) + qint64(FRecordBuffer.size())) {
        FailTable(FIndexPath, QStringLiteral("record %1 cannot be stored").arg(RowNo));
        return false;
    }
    // Lets a row that proves unusable halfway be cut from the buffer again, leaving whole rows
    // only.
    const size_t BlockStart = FRowBuffer.size();
    for (const TZelvoData* Cell : Cells) {
        if (Cell->ActualSz < 0) {
            FRowBuffer.resize(BlockStart);
            FailTable(FRowPath, QStringLiteral("a cell of row %1 has the size %2").arg(RowNo).arg(Cell->ActualSz));
            return false;
        }
        const char* Head = reinterpret_cast<const char*>(Cell);
        // A cell is stored as its first ZelvoCellHeadSize bytes followed by ActualSz bytes of
        // value; a cell of size 0 has a head alone. ReadRow walks the row by the same rule.
        FRowBuffer.insert(FRowBuffer.end(), Head, Head + ZelvoCellHeadSize);
        if (Cell->ActualSz > 0) FRowBuffer.insert(FRowBuffer.end(), Cell->Value, Cell->Value + Cell->ActualSz);
    }
    const qint64 Length = qint64(FRowBuffer.size() - BlockStart);
    if (Length > qint64(0xFFFFFFFFu)) {
        FRowBuffer.resize(BlockStart);
        FailTable(FRowPath, QStringLiteral("row %1 is longer than 4 GB").arg(RowNo));
        return false;
    }

    TIndexData Rec;
    Rec.ID = quint32(RowNo);
    Rec.RowCheck = Crc32c(FRowBuffer.data() + BlockStart, size_t(Length));
    Rec.Start = Offset;
    Rec.Status = Status;
    Rec.EndOfRec = quint32(quint64(Offset) + quint64(Length));
    Rec.Side = Side;
    Rec.Selected = SelectAll || (Status == dcsInSource && SelectSource) || (Status == dcsInTarget && SelectTarget) ||
                   ((Status == dcsDiffSource || Status == dcsDiffTarget) && SelectDiff);
    const int Class = ChainClass(Status);
    // An identical row belongs to no chain, but notes the latest row of each class before it, so a
    // chain can be entered from any identical row.
    if (Class < 0) {
        Rec.Next_Miss = FLast[0];
        Rec.Next_Add = FLast[1];
        Rec.Next_Diff = FLast[2];
    } else {
        // For the classes identical, Miss, identical, Miss (rows 0 to 3): row 1 sets record 0's
        // Next_Miss to 1, as FLast starts at 0. Row 2 notes Next_Miss 1. Row 3 sets record 1's
        // Next_Miss to 3 and gets Prev_Miss 1. FFirst stays 1. Record 0 can thus carry the entry
        // to a chain it is not part of.
        if (RowNo > 0 && !LinkPrevious(quint32(RowNo), Status, FLast[Class])) return false;
        PrevField(Rec, Class) = FLast[Class];
        FLast[Class] = quint32(RowNo);
        if (FFirst[Class] == NoRecord) FFirst[Class] = quint32(RowNo);
    }
    FRecordBuffer.push_back(Rec);
    // Both advance together, so the next row's Start equals this row's end, which the reader
    // insists on.
    Offset += Length;
    ++RowNo;
    if (qint64(FRowBuffer.size()) >= FBufferSize && !FlushRows()) return false;
    if (RecordSize * qint64(FRecordBuffer.size()) >= FBufferSize && !FlushRecords()) return false;
    return true;
}

bool TDCResultFiles::LinkPrevious(quint32 NewRow, qint8 Status, quint32 PrevRow) {
    const int Class = ChainClass(Status);
    if (FFailed || FIndexFd < 0 || Class < 0) return false;
    // The previous row is still in memory. No check is computed here, as FlushRecords seals the
    // record when it goes out.
    if (PrevRow >= FRecordBufferFirst) {
        const size_t At = PrevRow - FRecordBufferFirst;
        if (At >= FRecordBuffer.size()) {
            FailTable(FIndexPath, QStringLiteral("record %1 is not written yet").arg(PrevRow));
            return false;
        }
        NextField(FRecordBuffer[At], Class) = NewRow;
        FRecordBuffer[At].ManualSelect = 0;
        return true;
    }
    // A record already written is read back, linked and sealed again; its ManualSelect is still the 0 it was
    // written with.
    QString Error;
    const qint64 At = HeaderSize + RecordSize * qint64(PrevRow);
    TIndexData Rec;
    if (ReadAt(FIndexFd, reinterpret_cast<char*>(&Rec), RecordSize, At) != RecordSize) {
        FailTable(FIndexPath, QStringLiteral("record %1 cannot be read back: %2").arg(PrevRow).arg(SystemError(errno)));
        return false;
    }
    NextField(Rec, Class) = NewRow;
    Rec.Check = DCRecordCheck(Rec);
    if (WriteAll(FIndexFd, reinterpret_cast<const char*>(&Rec), RecordSize, At, Error)) return true;
    FailTable(FIndexPath, Error);
    return false;
}

bool TDCResultFiles::WriteHeader() {
    if (!CurrentResult) {
        AddAlert(QStringLiteral("Data Packet was lost"), esBad);
        return false;
    }
    if (FIndexFd < 0) {
        AddAlert(QStringLiteral("Header data stream lost for %1").arg(CurrentResult->SrcName), esBad);
        return false;
    }
    // The rows and records go first, so a finished header never describes bytes that are not in the files.
    if (FFailed || !FlushRows() || !FlushRecords()) return false;
    // NoRecord turns into -1 in the signed field and back into all bits set when the reader casts
    // it.
    Header.FirstDiff[0] = qint32(FFirst[0]);
    Header.FirstDiff[1] = qint32(FFirst[1]);
    Header.FirstDiff[2] = qint32(FFirst[2]);
    Header.Check = DCHeaderCheck(Header);
    QString Error;
    if (WriteAll(FIndexFd, reinterpret_cast<const char*>(&Header), HeaderSize, 0, Error)) return true;
    AddAlert(
        QStringLiteral("Header data write failed for %1|Write error %2").arg(CurrentResult->SrcName).arg(FLastError),
        esBad);
    FailTable(FIndexPath, Error);
    return false;
}

// Call it once all rows are written, with CurrentResult still set to the table's result. Without a
// result, WriteHeader raises the alert.
bool TDCResultFiles::FinishHeader(quint8 LoadType) {
    if (!CurrentResult) return WriteHeader();
    const TDC_Result& R = *CurrentResult;
    Header.LoadType = LoadType;
    // A class that was not stored counts as 0, because the reader requires the five counts to add
    // up to the number of records.
    Header.TotalRows[0] = StoreIdenticalData ? R.Identical : 0;
    Header.TotalRows[1] = StoreInSourceData ? R.InSource : 0;
    Header.TotalRows[2] = StoreInTargetData ? R.InTarget : 0;
    Header.TotalRows[3] = StoreDiffData ? R.Different : 0;
    // A changed row is stored as two records, one per side, so its count enters twice. With 2 rows
    // in the source, 1 in the target and 3 changed, the sum is 2 + 1 + 3 + 3 = 9 records.
    Header.TotalRows[4] = StoreDiffData ? R.Different : 0;
    // Goes by the counts of the compare, not by what was stored, so differences are flagged even
    // when their rows were left out of the files.
    if (R.InSource + R.InTarget + R.Different > 0) Header.Info[0] = 1;
    return WriteHeader();
}

// Can be called at any time and repeatedly; with no file open it does nothing. It writes out the
// buffers but not the final header, which FinishHeader or WriteHeader must have done before.
void TDCResultFiles::CloseStreams() {
    if (FRowFd < 0 && FIndexFd < 0) return;
    if (!FFailed) {
        FlushRows();
        FlushRecords();
    }
    QString Error;
    for (int* Fd : {&FRowFd, &FIndexFd}) {
        // Both descriptors are given up even if closing the first one fails, and the first error
        // is the one reported.
        if (*Fd >= 0 && !FLayer->Close(*Fd) && Error.isEmpty()) Error = SystemError(errno);
        *Fd = -1;
    }
    FRowBuffer.clear();
    FRecordBuffer.clear();
    if (!Error.isEmpty())
        AddAlert(QStringLiteral("Data Stream could not be finalized. Please check system space.  - %1").arg(Error),
                 esBad);
}

bool TDCResultFiles::CheckFreeSpace() {
    const qint64 Bytes = FLayer->BytesAvailable(TempFolder);
    // An unknown amount of free space does not stop the compare.
    if (Bytes < 0) return true;
    // Whole megabytes, rounded down: 5242879 bytes count as 4 and are refused, 5242880 count as 5
    // and pass.
    const qint64 Mb = Bytes / 1048576;
    if (Mb >= 5) return true;
    AddAlert(QStringLiteral("Your data store %1 does not have enough space to proceed. Space available is only %2 mb.")
                 .arg(TempFolder)
                 .arg(Mb),
             esFatal);
    return false;
}

// --- reader

TDCResultReader::~TDCResultReader() {
    Close();
}

void TDCResultReader::Close() {
    if (FIndexFd >= 0) ::close(FIndexFd);
    if (FRowFd >= 0) ::close(FRowFd);
    FIndexFd = FRowFd = -1;
    FHeader = TDataHeader();
    FCount = 0;
    FRowSize = 0;
    FRecordWindow.clear();
    FRowWindow.clear();
}

// Makes the next ReadRecord read from the disk again, for when the index file has changed since
// the window was filled. The window of row bytes stays.
void TDCResultReader::ForgetCachedRecords() {
    FRecordWindow.clear();
}

QString TDCResultReader::Fault(const QString& Path, const QString& What) const {
    return QStringLiteral("The data compare result file %1 cannot be used: %2").arg(Path, What);
}

bool TDCResultReader::Open(const QString& RowFileName, QString& Error) {
    Close();
    FRowPath = RowFileName;
    FIndexPath = DCIndexFileName(RowFileName);
    const int IndexFd = ::open(QFile::encodeName(FIndexPath).constData(), O_RDONLY | O_CLOEXEC);
    if (IndexFd < 0) {
        Error = Fault(FIndexPath, SystemError(errno));
        return false;
    }
    const int RowFd = ::open(QFile::encodeName(FRowPath).constData(), O_RDONLY | O_CLOEXEC);
    if (RowFd < 0) {
        Error = Fault(FRowPath, SystemError(errno));
        ::close(IndexFd);
        return false;
    }
    // Until the header has passed, the descriptors are held in local variables, so a refusal has
    // to close them itself; Close() does not know them yet.
    auto Refuse = [&](const QString& Path, const QString& What) {
        Error = Fault(Path, What);
        ::close(IndexFd);
        ::close(RowFd);
        FHeader = TDataHeader();
        FCount = 0;
        return false;
    };
    const qint64 IndexSize = FileSize(IndexFd);
    const qint64 RowSize = FileSize(RowFd);
    const auto LengthFault = [&] {
        return Refuse(
            FIndexPath,
            QStringLiteral("its length %1 is not %2 + %3 × n bytes").arg(IndexSize).arg(HeaderSize).arg(RecordSize));
    };
    if (IndexSize < HeaderSize) return LengthFault();
    if (ReadAt(IndexFd, reinterpret_cast<char*>(&FHeader), HeaderSize, 0) != HeaderSize)
        return Refuse(FIndexPath, QStringLiteral("its header cannot be read"));
    // Before the files carried checks the check field was always 0 (and records were 56 bytes).
    if (FHeader.Check == 0 && DCHeaderCheck(FHeader) != 0)
        return Refuse(FIndexPath, QStringLiteral("it was stored by an earlier version without checks; compare the "
                                                 "table again"));
    if ((IndexSize - HeaderSize) % RecordSize != 0) return LengthFault();
    const qint64 Count = (IndexSize - HeaderSize) / RecordSize;
    if (Count >= qint64(NoRecord)) return Refuse(FIndexPath, QStringLiteral("it holds too many records"));
    // The load type holds both server kinds as decimal digits, the source in the units: 12 means
    // source kind 2 and target kind 1.
    const int Source = FHeader.LoadType % 10;
    const int Target = FHeader.LoadType / 10;
    if (Source > 2 || Target > 2)
        return Refuse(FIndexPath, QStringLiteral("its server kinds %1 are unknown").arg(FHeader.LoadType));
    const quint8 Flag = FHeader.Info[0];
    if (Flag != 1 && Flag != 2 && Flag != 99)
        return Refuse(FIndexPath, QStringLiteral("its result flag %1 is unknown").arg(Flag));
    // Each count is limited to Count before it is added, so damaged values cannot overflow the
    // sum.
    qint64 Sum = 0;
    for (const qint64 Rows : FHeader.TotalRows) {
        if (Rows < 0 || Rows > Count) return Refuse(FIndexPath, QStringLiteral("its row counts are damaged"));
        Sum += Rows;
    }
    if (Sum != Count)
        return Refuse(FIndexPath, QStringLiteral("its counts add up to %1 rows but it holds %2 records; the compare "
                                                 "of this table did not finish")
                                      .arg(Sum)
                                      .arg(Count));
    for (const qint32 First : FHeader.FirstDiff)
        if (quint32(First) != NoRecord && quint32(First) >= quint64(Count))
            return Refuse(FIndexPath,
                          QStringLiteral("its first record %1 is not below %2").arg(quint32(First)).arg(Count));
    // Compared after the single fields, so a header with an impossible value is refused with the
    // reason that names it.
    if (FHeader.Check != DCHeaderCheck(FHeader))
        return Refuse(FIndexPath, QStringLiteral("its header does not match its check"));
    // ReadRecord needs the descriptors, the count and the row file size, so they are set before
    // the last record is tried. From here on Close() is what undoes a failure.
    FIndexFd = IndexFd;
    FRowFd = RowFd;
    FCount = quint32(Count);
    FRowSize = RowSize;
    if (FCount == 0) return true;
    TIndexData Last;
    bool Whole = ReadRecord(FCount - 1, Last, Error);
    // ReadRecord fills the record before judging it, so the end can be worked out even after it
    // failed. With a row file of 900 bytes and a last row of 150 bytes at 800, the end 950 shows
    // that the file was cut. A Start outside the file gives 0, which claims nothing.
    const qint64 End = Last.Start >= 0 && Last.Start <= RowSize ? Last.Start + RowLength(Last) : 0;
    if (!Whole) {
        // A cut row file gets its own words: it is the likeliest damage and names the other file.
        if (Last.ID == FCount - 1 && End > RowSize)
            Error =
                Fault(FRowPath,
                      QStringLiteral("its length %1 is shorter than the end %2 of its last row").arg(RowSize).arg(End));
    } else if (End != RowSize) {
        Error =
            Fault(FRowPath, QStringLiteral("its length %1 is not the end %2 of its last row").arg(RowSize).arg(End));
        Whole = false;
    }
    if (!Whole) Close();
    return Whole;
}

// Rows lie back to back, so row N must start where row N - 1 ends, and row 0 at 0. The previous
// record comes from the window when it is there, otherwise from the disk. The -1 of a failed read
// matches no row, since CheckRecord has refused negative starts by then.
qint64 TDCResultReader::ExpectedRowStart(quint32 N) const {
    if (N == 0) return 0;
    TIndexData Prev;
    const quint32 P = N - 1;
    if (P >= FRecordWindowFirst && qint64(P - FRecordWindowFirst) < qint64(FRecordWindow.size()) / RecordSize)
        std::memcpy(static_cast<void*>(&Prev), FRecordWindow.data() + RecordSize * qint64(P - FRecordWindowFirst),
                    RecordSize);
    else if (ReadAt(FIndexFd, reinterpret_cast<char*>(&Prev), RecordSize, HeaderSize + RecordSize * qint64(P)) !=
             RecordSize)
        return -1;
    return Prev.Start + RowLength(Prev);
}

// Returns the reason a record is refused, or an empty text. The checksum result comes last, so a
// wrong field is named where it can be.
QString TDCResultReader::CheckRecord(quint32 N, const TIndexData& Rec, bool Sealed, qint64 RowStart) const {
    if (Rec.ID != N) return QStringLiteral("record %1 holds the number %2").arg(N).arg(Rec.ID);
    if (Rec.Status < dcsIdentical || Rec.Status > dcsDiffTarget)
        return QStringLiteral("record %1 has the unknown status %2").arg(N).arg(Rec.Status);
    if (Rec.Side != 1 && Rec.Side != 2) return QStringLiteral("record %1 has the unknown side %2").arg(N).arg(Rec.Side);
    // Length is compared with the space left after Start, not added to Start, so a huge damaged
    // Start cannot overflow.
    const qint64 Length = RowLength(Rec);
    if (Rec.Start < 0 || Rec.Start > FRowSize || Length > FRowSize - Rec.Start)
        return QStringLiteral("the row of record %1 (%2 bytes at %3) lies outside the row file of %4 bytes")
            .arg(N)
            .arg(Length)
            .arg(Rec.Start)
            .arg(FRowSize);
    const quint32 Links[6] = {Rec.Next_Diff, Rec.Next_Miss, Rec.Next_Add, Rec.Prev_Diff, Rec.Prev_Miss, Rec.Prev_Add};
    for (const quint32 Link : Links)
        if (Link >= FCount)
            return QStringLiteral("a chain of record %1 points at %2, not below %3").arg(N).arg(Link).arg(FCount);
    // Chains run forward: following one always ends.
    const int Class = ChainClass(Rec.Status);
    // NextField and PrevField hand out writable references, which the const record cannot give.
    TIndexData Copy = Rec;
    // In a row's own chain, Next is 0 at the end or lies above N, and Prev lies below N; for
    // record 0, Prev must be 0. An identical row's links must all lie below N. Record 0 is exempt
    // when identical, because WriteRow hangs the starts of later chains on it.
    if (Class >= 0) {
        const quint32 Next = NextField(Copy, Class);
        if ((Next != 0 && Next <= N) || PrevField(Copy, Class) >= qMax<quint32>(N, 1))
            return QStringLiteral("the chain of record %1 runs backwards").arg(N);
    } else if (N > 0 && (Rec.Next_Diff >= N || Rec.Next_Miss >= N || Rec.Next_Add >= N)) {
        return QStringLiteral("the chain of record %1 runs forwards").arg(N);
    }
    if (Rec.Start != RowStart)
        return QStringLiteral("the row of record %1 starts at %2, not where the row before it ended (%3)")
            .arg(N)
            .arg(Rec.Start)
            .arg(RowStart);
    if (!Sealed) return QStringLiteral("record %1 does not match its check").arg(N);
    return QString();
}

bool TDCResultReader::ReadRecord(quint32 N, TIndexData& Rec, QString& Error) {
    if (FIndexFd < 0) {
        Error = QStringLiteral("No data compare result is open");
        return false;
    }
    if (N >= FCount) {
        Error = Fault(FIndexPath, QStringLiteral("there is no record %1 of %2").arg(N).arg(FCount));
        return false;
    }
    // The first test also guards the subtraction, which would wrap for an N below the window.
    if (N < FRecordWindowFirst || qint64(N - FRecordWindowFirst) >= qint64(FRecordWindow.size()) / RecordSize) {
        constexpr quint32 Window = 4096;
        // A walk backwards (just below the window) gets the window that ends at N, so it reads each block once.
        // The record before N comes along: its row's end is where N's row starts.
        quint32 First = N > 0 ? N - 1 : 0;
        // With a window starting at 10000, a request for 9999 loads 5904 to 9999, so the next 4095
        // steps back need no new window. A jump further away, or a step forward, starts at the
        // record before N.
        if (!FRecordWindow.empty() && N < FRecordWindowFirst && FRecordWindowFirst - N <= Window)
            First = N >= Window - 1 ? N - (Window - 1) : 0;
        const quint32 Count = qMin(Window, FCount - First);
        const qint64 Bytes = RecordSize * Count;
        FRecordWindow.resize(size_t(Bytes));
        if (ReadAt(FIndexFd, FRecordWindow.data(), Bytes, HeaderSize + RecordSize * qint64(First)) != Bytes) {
            FRecordWindow.clear();
            Error = Fault(FIndexPath, QStringLiteral("record %1 cannot be read").arg(N));
            return false;
        }
        FRecordWindowFirst = First;
    }
    // Raw bytes first: a damaged Selected byte must not be read as a bool, and the check is of the bytes as stored.
    char* Raw = FRecordWindow.data() + RecordSize * qint64(N - FRecordWindowFirst);
    // The stored check is taken out and zeroed, as it was when the sum was computed, then put back
    // so that a later read from the same window can test the record again.
    quint32 Stored;
    std::memcpy(&Stored, Raw + offsetof(TIndexData, Check), sizeof(Stored));
    std::memset(Raw + offsetof(TIndexData, Check), 0, sizeof(Stored));
    const bool Sealed = Crc32c(Raw, RecordSize) == Stored;
    std::memcpy(Raw + offsetof(TIndexData, Check), &Stored, sizeof(Stored));
    const bool Selected = Raw[offsetof(TIndexData, Selected)] != 0;
    Raw[offsetof(TIndexData, Selected)] = Selected ? 1 : 0;
    std::memcpy(static_cast<void*>(&Rec), Raw, RecordSize);
    const QString What = CheckRecord(N, Rec, Sealed, ExpectedRowStart(N));
    if (What.isEmpty()) return true;
    Error = Fault(FIndexPath, What);
    return false;
}

// Row's cells point into Row.Bytes, so they are usable only as long as that buffer is kept
// unchanged. On failure Cells is empty. Rec is tested against the file again here, since it comes
// from the caller.
bool TDCResultReader::ReadRow(const TIndexData& Rec, TDCRowCells& Row, QString& Error) {
    Row.Cells.clear();
    if (FRowFd < 0) {
        Error = QStringLiteral("No data compare result is open");
        return false;
    }
    const qint64 Length = RowLength(Rec);
    if (Rec.Start < 0 || Rec.Start > FRowSize || Length > FRowSize - Rec.Start) {
        Error = Fault(FRowPath, QStringLiteral("the row of record %1 lies outside the file").arg(Rec.ID));
        return false;
    }
    Row.Bytes.resize(Length);
    constexpr qint64 Window = 256 * 1024;
    // A row larger than the window is read straight into Row and leaves the cached window as it
    // is.
    if (Length > Window) {
        if (ReadAt(FRowFd, Row.Bytes.data(), Length, Rec.Start) != Length) {
            Error = Fault(FRowPath, QStringLiteral("the row of record %1 cannot be read").arg(Rec.ID));
            return false;
        }
    } else {
        if (Rec.Start < FRowWindowStart || Rec.Start + Length > FRowWindowStart + qint64(FRowWindow.size())) {
            // The new window starts at the row, so rows read in ascending order are mostly served
            // from memory. It is large enough for the row, as the row is neither longer than the
            // window nor past the end of the file.
            const qint64 Size = qMin(Window, FRowSize - Rec.Start);
            FRowWindow.resize(size_t(Size));
            if (ReadAt(FRowFd, FRowWindow.data(), Size, Rec.Start) != Size) {
                FRowWindow.clear();
                Error = Fault(FRowPath, QStringLiteral("the row of record %1 cannot be read").arg(Rec.ID));
                return false;
            }
            FRowWindowStart = Rec.Start;
        }
        if (Length > 0)
            std::memcpy(Row.Bytes.data(), FRowWindow.data() + (Rec.Start - FRowWindowStart), size_t(Length));
    }
    char* Data = Row.Bytes.data();
    // Kind 2 is Oracle: the source's kind is the load type's units, the target's its tens.
    const bool OracleSide = (Rec.Side == 2 ? FHeader.LoadType / 10 : FHeader.LoadType % 10) == 2;
    qint64 At = 0;
    while (At < Length) {
        auto Damaged = [&](const QString& What) {
            Error =
                Fault(FRowPath, QStringLiteral("cell %1 of record %2 %3").arg(Row.Cells.size()).arg(Rec.ID).arg(What));
            Row.Cells.clear();
            return false;
        };
        if (Length - At < ZelvoCellHeadSize) return Damaged(QStringLiteral("is cut inside its head"));
        TZelvoData Cell;
        std::memcpy(static_cast<void*>(&Cell), Data + At, ZelvoCellHeadSize);
        if (!IsZelvoValType(Cell.ValType))
            return Damaged(QStringLiteral("has the unknown value type %1").arg(Cell.ValType));
        // Bits other than these two mean the head is damaged or the walk has lost its place.
        if (Cell.Status & ~(ZelvoCellNull | ZelvoCellChanged))
            return Damaged(QStringLiteral("has the unknown status %1").arg(Cell.Status));
        if (Cell.ActualSz < 0 || Cell.ActualSz > Length - At - ZelvoCellHeadSize)
            return Damaged(QStringLiteral("has the size %1, past the end of the row").arg(Cell.ActualSz));
        // The pointer stored in the file, if the head has one, would belong to the process that
        // wrote it, so Value is set anew to the bytes behind the head.
        Cell.Value = Data + At + ZelvoCellHeadSize;
        Cell.Sz = Cell.ActualSz;
        if (const QString Size = CellSizeFault(Cell, OracleSide); !Size.isEmpty()) return Damaged(Size);
        Row.Cells.push_back(Cell);
        At += ZelvoCellHeadSize + Cell.ActualSz;
    }
    // Done after the walk over the cells, so a damaged cell is reported by its number. This test
    // catches changes that still leave well-formed cells.
    if (Crc32c(Data, size_t(Length)) != Rec.RowCheck) {
        Row.Cells.clear();
        Error = Fault(FRowPath, QStringLiteral("the row of record %1 does not match its check").arg(Rec.ID));
        return false;
    }
    return true;
}

namespace {

// The lock files this process holds, by folder, while it runs.
struct THeldFolders {
    std::mutex Lock;
    QHash<QString, std::pair<int, QByteArray>> Files;
};
THeldFolders& HeldFolders() {
    static THeldFolders Held;
    return Held;
}

} // namespace

// Marks the folder as used by this process, with Sweep first deleting leftover result files if no
// other copy holds it. The shared lock says "in use" and lets copies run side by side; the
// exclusive one is obtainable only when nobody holds the folder.
bool HoldResultFolder(const QString& Folder, bool Sweep, QString& Error) {
    if (Folder.isEmpty()) {
        Error = QStringLiteral("The temp folder has not been defined");
        return false;
    }
    if (!EnsureFolder(Folder, Error)) return false;
    THeldFolders& Held = HeldFolders();
    const QString Key = QFileInfo(Folder).absoluteFilePath();
    std::lock_guard Guard(Held.Lock);
    // A folder already held is not swept again, so the result files this process has made since
    // then survive a second call.
    if (Held.Files.contains(Key)) return true;
    const QByteArray LockName = QFile::encodeName(QDir(Folder).filePath(QStringLiteral("Zelvo_Temp.lock")));
    for (;;) {
        const int Fd = ::open(LockName.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        // Without the lock nothing is swept: another copy may be using the files.
        if (Fd < 0) return true;
        // LOCK_NB makes this a test and not a wait: if another copy holds its shared lock, the
        // sweep is skipped and the files stay.
        if (Sweep && ::flock(Fd, LOCK_EX | LOCK_NB) == 0) {
            // A copy that ends may unlink the lock file between the open and the lock here. A lock
            // on a file without a name would keep nobody out, so everything starts over with a new
            // file.
            if (!StillNamed(Fd, LockName)) {
                ::close(Fd);
                continue;
            }
            const QFileInfoList Left = QDir(Folder).entryInfoList({QStringLiteral("DC_Zelvo_Tmp*")},
                                                                  QDir::Files | QDir::Hidden | QDir::NoSymLinks);
            for (const QFileInfo& F : Left)
                QFile::remove(F.absoluteFilePath());
        }
        // Waits while another copy that starts sweeps; then held as long as the program runs.
        while (::flock(Fd, LOCK_SH) != 0 && errno == EINTR) {
        }
        // Tested again, because the file may also have been unlinked while waiting for the shared
        // lock.
        if (!StillNamed(Fd, LockName)) {
            ::close(Fd);
            continue;
        }
        Held.Files.insert(Key, {Fd, LockName});
        return true;
    }
}

// For the end of the program: once the locks are gone, another copy that starts may sweep this
// one's files.
void ReleaseResultFolders() {
    THeldFolders& Held = HeldFolders();
    std::lock_guard Guard(Held.Lock);
    for (const auto& [Fd, Name] : std::as_const(Held.Files)) {
        // The last copy to end takes the lock file with it; one another running copy holds stays.
        if (::flock(Fd, LOCK_EX | LOCK_NB) == 0 && StillNamed(Fd, Name)) ::unlink(Name.constData());
        ::close(Fd);
    }
    Held.Files.clear();
}
