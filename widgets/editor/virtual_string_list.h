#pragma once

#include "core/base/errors.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

// A large file shown a window at a time: the file is cut into pages of a fixed byte size, three consecutive pages
// are held as lines, and a worker counts the rows of all pages.

class EVirtualStringList : public EZelvoError {
public:
    using EZelvoError::EZelvoError;
};

// Files without a byte-order mark are read as UTF-8.
enum TTextEncoding { teUtf8, teUtf16LE, teUtf16BE, teAscii };

struct TTextHeader {
    TTextEncoding Encoding = teUtf8;
    quint32 NumRows = 0;
    quint32 EstNumRows = 0;
    int LongestLine = -1;
    qint64 FileSize = 0;
    // Bytes of the byte-order mark the first page starts after.
    int BomLength = 0;
};

enum TVirtualState { vstInActive, vstInitial, vstThread, vstActive };

// The page size in bytes shared by every list (a two-byte encoding reads twice as many per page).
constexpr qint64 DefaultVirtualPageSize = 2097152;
constexpr qint64 WrapVirtualPageSize = 524288;
qint64 VirtualPageSize();
void SetVirtualPageSize(qint64 Bytes);

// The lines of one held page: its bytes as read and where each line lies in them; a line is decoded when asked
// for, so showing a page costs little more than reading it.
class TPageLines {
public:
    int size() const { return int(FLines.size()); }
    bool isEmpty() const { return FLines.empty(); }
    QString at(int Index) const;
    void clear();
    // Takes the bytes and finds the lines; the longest line's length in code units.
    int Assign(QByteArray Bytes, TTextEncoding Encoding);

private:
    QByteArray FBytes;
    TTextEncoding FEncoding = teUtf8;
    // Byte offset and byte length per line.
    std::vector<std::pair<qint32, qint32>> FLines;
};

// One page of the file.
class TVPage {
public:
    QString Filename;
    qint64 StartPos = 0;
    // First byte after the last kept line; 0 until read.
    qint64 EndPos = 0;
    quint32 StartRow = 0;
    quint32 LastRow = 0;
    TTextEncoding Encoding = teUtf8;
    int BomLength = 0;
    bool DiscardContents = false;
    bool EOF_ = false;
    int LongestLine = 0;
    // Receives the lines unless DiscardContents.
    TPageLines* PageRows = nullptr;

    // Fills AHeader from the file; false always (the header carries the result).
    static bool GetHeader(const QString& Filename, TTextHeader& AHeader);
    // Reads the page: its lines into PageRows, or only their count. A failure leaves the page empty.
    void Read();
};

class TVirtualRowCalculator;

class TVirtualStringList : public QObject {
    Q_OBJECT
public:
    explicit TVirtualStringList(QObject* Parent = nullptr);
    ~TVirtualStringList() override;

    QString Filename;

    void VirtualLoadFromFile();
    TVirtualState VirtualState() const { return FVirtualState; }
    const TTextHeader& Header() const { return FHeader; }
    // The first page's lines while the count runs, then every row of the file.
    int Count() const;
    // A row, reading its page when it lies outside the three held pages.
    QString Line(int Row);
    // A row of the three held pages; empty for others.
    QString HeldLine(int Row) const;
    // Rows joined, as many as the current page holds, from row 0.
    QString GetSeparatedText(const QString& Separators);
    void TopLineChanged(int DisplayLCount, int OldValue, int NewValue);
    // The first row from FromRow on whose page Text may lie, judged by the raw bytes of the pages not held (a
    // single-byte encoding only; otherwise FromRow); Count() when no page holds it.
    int FindRawRow(const QString& Text, int FromRow);
    int LongestLine() const { return FLongestLine; }
    bool IsCounting() const { return FThreadIsRunning; }

    int PageCount() const { return int(FPages.size()); }
    const TVPage& Page(int Index) const { return *FPages.at(size_t(Index)); }
    int CurrentPage() const { return FCurrentPage; }
    int PageRowStart() const { return FPageRowStart; }
    int PageRowEnd() const { return FPageRowEnd; }

signals:
    void RowsCalcComplete();

private:
    void StopCounting();
    void CountFinished(TVirtualRowCalculator* Calc);
    void LoadPageOfRow(int Row);
    void ReadInto(int PageIndex, TPageLines& Into, bool Current);

    TTextHeader FHeader;
    std::vector<std::unique_ptr<TVPage>> FPages;
    int FCurrentPage = 0;
    int FPageRowStart = 0;
    int FPageRowEnd = 0;
    TPageLines FRows;
    TPageLines FPrePage;
    TPageLines FPostPage;
    int FTotalRows = 0;
    int FLongestLine = 0;
    int FDisplayLCount = 0;
    TVirtualRowCalculator* FCalcRows = nullptr;
    bool FThreadIsRunning = false;
    TVirtualState FVirtualState = vstInActive;
    bool FPageLoadActive = false;
    int FGeneration = 0;
};

// Counts the rows of the pages after the first, on its own thread, to the end of the file.
class TVirtualRowCalculator : public QThread {
public:
    QString Filename;
    qint64 FileSize = 0;
    TTextEncoding Encoding = teUtf8;
    std::vector<std::unique_ptr<TVPage>> Pages;
    // Held by the count while it runs; taken after wait() to hand the pages over. QThread's own hand-over is inside
    // Qt, where the thread sanitizer cannot see it.
    std::mutex PagesLock;

protected:
    void run() override;
};
