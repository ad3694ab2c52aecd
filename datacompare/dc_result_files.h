#pragma once

#include "core/model/alert_list.h"
#include "core/model/data_compare_types.h"
#include "datacompare/dc_cell.h"

#include <QByteArray>
#include <QString>
#include <vector>

class TDC_Result;

// The file calls of the result files, so that a test can make a write fall short or fail.
class TDCFileLayer {
public:
    virtual ~TDCFileLayer() = default;
    // Creates Path for reading and writing, owner-only, failing (-1, errno EEXIST) when it exists.
    virtual int CreateExclusive(const QByteArray& Path);
    // As write(2) and pwrite(2): the bytes written, or -1 with errno.
    virtual qint64 Write(int Fd, const char* Data, qint64 Size);
    virtual qint64 PWrite(int Fd, const char* Data, qint64 Size, qint64 Offset);
    virtual bool Truncate(int Fd, qint64 Size);
    virtual bool Close(int Fd);
    // Bytes available to this user on Folder's volume; -1 when that cannot be asked.
    virtual qint64 BytesAvailable(const QString& Folder);
};

// Makes Folder (owner-only) the folder of this process's result files and holds it while the program runs, so that
// no other copy of the program sweeps it; with Sweep, and no other running copy holding it, the result files
// earlier runs left there are deleted first. False, with Error, when the folder cannot be had.
bool HoldResultFolder(const QString& Folder, bool Sweep, QString& Error);
// At the program's end: the folders are let go, and the lock file of a folder no other running copy holds is
// removed.
void ReleaseResultFolders();

// The index file that belongs to a row stream file: the same path with ".qmr" for its extension.
QString DCIndexFileName(const QString& RowFileName);

// The checks of the index file: CRC-32C of a header's or record's bytes with its Check field as 0. Whoever changes a
// record or header stores its new check with it.
quint32 DCHeaderCheck(const DataCompare::TDataHeader& Header);
quint32 DCRecordCheck(const DataCompare::TIndexData& Rec);

// Row classes of the stored records and the classes of their chains.
enum TDCRowStatus : qint8 { dcsIdentical = 0, dcsInSource = 1, dcsInTarget = 2, dcsDiffSource = 3, dcsDiffTarget = 4 };

// Writes the row stream and index files of one compared table at a time; the data compare engine derives from it.
// Rows and records are buffered: a row costs no system call, and a chain link into a record still in the buffer is
// patched there. Any failed or short write fails the table: the alert is fatal, nothing more is written and the
// index file is emptied, so no reader takes the pair for a finished table.
class TDCResultFiles {
public:
    static constexpr qint64 DefaultBufferSize = 1 << 20;

    // BufferSize 0 writes every row and record as it comes.
    explicit TDCResultFiles(qint64 BufferSize = DefaultBufferSize);
    virtual ~TDCResultFiles();
    TDCResultFiles(const TDCResultFiles&) = delete;
    TDCResultFiles& operator=(const TDCResultFiles&) = delete;

    QString TempFolder;
    // The result of the table under compare (not owned); its counts finish the header.
    TDC_Result* CurrentResult = nullptr;
    bool StoreDiffData = true;
    bool StoreInSourceData = true;
    bool StoreIdenticalData = false;
    bool StoreInTargetData = true;
    bool SelectDiff = false;
    bool SelectSource = false;
    bool SelectAll = false;
    bool SelectTarget = false;
    DataCompare::TDataHeader Header;
    TAlertList DataAlerts;

    // Not owned; null puts the operating system's calls back.
    void SetFileLayer(TDCFileLayer* Layer);

    // Names and creates both files for SrcTable in the temp folder; empty on failure (with its alert).
    QString MakeStreamFileName(const QString& SrcTable);
    // Creates both files (neither may exist) and writes the initial header.
    bool CreateStreamFiles(const QString& Path);
    // Writes Header at offset 0 with the first record of each class; never for a failed table.
    bool WriteHeader();
    // Appends Cells as one row of Status and Side, with its index record; Offset and RowNo advance.
    bool WriteRow(const TZelvoDataList& Cells, qint8 Status, qint8 Side, qint64& Offset, qint64& RowNo);
    // Points the class chain of Status in record PrevRow at NewRow.
    bool LinkPrevious(quint32 NewRow, qint8 Status, quint32 PrevRow);
    // The finished table: LoadType, the stored classes' counts from CurrentResult, the result flag; then WriteHeader.
    bool FinishHeader(quint8 LoadType);
    void CloseStreams();
    bool CheckFreeSpace();
    // Forgets the last and first records of the classes; CreateStreamFiles does this too.
    void ResetLinks();

    bool TableFailed() const { return FFailed; }
    const QString& RowFileName() const { return FRowPath; }
    const QString& IndexFileName() const { return FIndexPath; }

protected:
    virtual void AddAlert(const QString& Msg, TErrorState Severity);

private:
    enum class TCreateOutcome { Created, Taken, Failed };

    TCreateOutcome CreatePair(const QString& Path, QString& Error);
    bool WriteInitialHeader();
    // All of Data at Offset, or appended when Offset is -1; retries partial writes.
    bool WriteAll(int Fd, const char* Data, qint64 Size, qint64 Offset, QString& Error);
    bool FlushRows();
    bool FlushRecords();
    void FailTable(const QString& Path, const QString& Detail);

    TDCFileLayer* FLayer;
    qint64 FBufferSize;
    int FRowFd = -1;
    int FIndexFd = -1;
    QString FRowPath;
    QString FIndexPath;
    bool FFailed = false;
    // errno of the last failed write, 0 when it wrote nothing
    int FLastError = 0;
    std::vector<char> FRowBuffer;
    std::vector<DataCompare::TIndexData> FRecordBuffer;
    // Number of the first record in FRecordBuffer.
    quint32 FRecordBufferFirst = 0;
    // Indexed by class: 0 Miss (status 1), 1 Add (status 2), 2 Diff (status 3 and 4).
    quint32 FLast[3] = {0, 0, 0};
    quint32 FFirst[3] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
};

// One row read back: its bytes and its cells, whose values point into the bytes.
struct TDCRowCells {
    TDCRowCells() = default;
    TDCRowCells(const TDCRowCells&) = delete;
    TDCRowCells& operator=(const TDCRowCells&) = delete;
    TDCRowCells(TDCRowCells&&) = default;
    TDCRowCells& operator=(TDCRowCells&&) = default;

    QByteArray Bytes;
    std::vector<TZelvoData> Cells;
};

// Reads a stored result back, checking as it goes. Open takes a pair only when it is whole (lengths, counts, first
// records, the header's check, the last record and the row file's length agree), reading the header and the last
// record only. Each record read checks that record (its fields, its check, that its row starts where the row before
// ended) and each row read its cells (their heads, each cell's size against its value type, the row's check), so a
// damaged file gives an error for that read, never other values. Reads go through windows of the files, so reading in
// order costs few system calls. Other readers may rewrite selection marks of records; ForgetCachedRecords drops the
// record window so they show.
class TDCResultReader {
public:
    TDCResultReader() = default;
    ~TDCResultReader();
    TDCResultReader(const TDCResultReader&) = delete;
    TDCResultReader& operator=(const TDCResultReader&) = delete;

    // RowFileName is the result's Filename; its index file is derived from it.
    bool Open(const QString& RowFileName, QString& Error);
    void Close();
    bool Active() const { return FIndexFd >= 0; }

    const DataCompare::TDataHeader& Header() const { return FHeader; }
    quint32 RecordCount() const { return FCount; }
    qint64 RowFileSize() const { return FRowSize; }

    bool ReadRecord(quint32 N, DataCompare::TIndexData& Rec, QString& Error);
    bool ReadRow(const DataCompare::TIndexData& Rec, TDCRowCells& Row, QString& Error);
    void ForgetCachedRecords();

private:
    QString CheckRecord(quint32 N, const DataCompare::TIndexData& Rec, bool Sealed, qint64 RowStart) const;
    // Where record N's row must start: 0 for the first, else the end of the row before; -1 when unreadable.
    qint64 ExpectedRowStart(quint32 N) const;
    QString Fault(const QString& Path, const QString& What) const;

    int FIndexFd = -1;
    int FRowFd = -1;
    QString FRowPath;
    QString FIndexPath;
    DataCompare::TDataHeader FHeader;
    quint32 FCount = 0;
    qint64 FRowSize = 0;
    // Raw record bytes from FRecordWindowFirst on.
    std::vector<char> FRecordWindow;
    quint32 FRecordWindowFirst = 0;
    std::vector<char> FRowWindow;
    qint64 FRowWindowStart = 0;
};
