/*
 * Presents a text file of any size as numbered rows while holding the text of at most three
 * neighbouring pages. Loading reads the first page at once; if the file goes on, a worker thread
 * walks the rest and records each page's byte range and row count, and its queued end hands the
 * page table back to the list. Only then is the total row count final and can a row outside the
 * first page be fetched, by rereading its page's bytes. Counting and splitting are separate
 * scanners that must agree on what ends a line, since row numbers are sums of the counts.
 */
#include "widgets/editor/virtual_string_list.h"

#include <QFile>

#include <algorithm>
#include <cstring>

namespace {

// Atomic because the counting thread reads it for each page while another thread may set it.
std::atomic<qint64> GPageSize{DefaultVirtualPageSize};

constexpr char16_t LS = 0x2028;

int UnitSize(TTextEncoding E) {
    return E == teUtf16LE || E == teUtf16BE ? 2 : 1;
}

// Code units of a raw buffer as one interface for the scanners.
struct TUnits {
    // The count is in code units, not bytes, and At checks no bounds. An index therefore has to
    // stay below Count; in UTF-16 an odd last byte falls outside it.
    const uchar* Data;
    qsizetype Count;
    TTextEncoding Enc;
    char16_t At(qsizetype I) const {
        if (Enc == teUtf16LE) return char16_t(Data[2 * I] | (Data[2 * I + 1] << 8));
        if (Enc == teUtf16BE) return char16_t((Data[2 * I] << 8) | Data[2 * I + 1]);
        // In UTF-8 a unit is one byte, not a character. That is enough to find CR and LF, as
        // neither value occurs inside a multi-byte sequence.
        return Data[I];
    }
    // The line separator: one unit in UTF-16, E2 80 A8 in UTF-8 (reported at its last byte).
    bool IsLS(qsizetype I) const {
        if (UnitSize(Enc) == 2) return At(I) == LS;
        return Enc == teUtf8 && I >= 2 && Data[I] == 0xA8 && Data[I - 1] == 0x80 && Data[I - 2] == 0xE2;
    }
};

// The byte offset after the last line break of the buffer, 0 when there is none. A carriage return in the last unit
// does not count: its line feed may begin the next read.
qsizetype LastBreakEnd(const QByteArray& Buf, TTextEncoding Enc) {
    // Scans backwards, so the cost is the length of the cut line, not of the page. For "ab\ncd"
    // the result is 3; for "ab\r" it is 0, and the caller has to read on before it can cut.
    const TUnits U{reinterpret_cast<const uchar*>(Buf.constData()), Buf.size() / UnitSize(Enc), Enc};
    for (qsizetype I = U.Count - 1; I >= 0; --I) {
        const char16_t C = U.At(I);
        if (C == u'\n' || (C == u'\r' && I != U.Count - 1) || U.IsLS(I)) return (I + 1) * UnitSize(Enc);
    }
    return 0;
}

// Lines of the raw buffer by the splitting rules, without decoding them.
quint32 CountLines(const QByteArray& Buf, TTextEncoding Enc) {
    if (Buf.isEmpty()) return 0;
    // Without CR, and without E2, the first byte of a UTF-8 line separator, only line feeds can
    // break lines, and two library scans replace the unit loop. "a\nb" gives one feed plus an
    // unfinished line, 2; "a\n" gives 1, as a final break opens no empty row.
    if (UnitSize(Enc) == 1 && !std::memchr(Buf.constData(), '\r', size_t(Buf.size())) &&
        (Enc != teUtf8 || !std::memchr(Buf.constData(), 0xE2, size_t(Buf.size())))) {
        const quint32 Feeds = quint32(std::count(Buf.cbegin(), Buf.cend(), '\n'));
        return Feeds + (Buf.back() != '\n' ? 1 : 0);
    }
    const TUnits U{reinterpret_cast<const uchar*>(Buf.constData()), Buf.size() / UnitSize(Enc), Enc};
    const bool Wide = UnitSize(Enc) == 2;
    auto LsAt = [&](qsizetype I) {
        return Wide ? U.At(I) == LS
                    : (I + 2 < U.Count && U.At(I) == 0xE2 && U.At(I + 1) == 0x80 && U.At(I + 2) == 0xA8);
    };
    const qsizetype LsLen = Wide ? 1 : 3;
    quint32 Lines = 0;
    qsizetype I = 0;
    while (I < U.Count) {
        while (I < U.Count && U.At(I) != u'\n' && U.At(I) != u'\r' && !LsAt(I))
            ++I;
        ++Lines;
        // The three tests run in sequence, so CR LF is one break, and so is a line separator
        // followed by CR, LF or both. LF CR is two breaks, because nothing is taken after the LF.
        // Assign has to take breaks in the same order, or the counted rows would differ from the
        // rows a page yields.
        if (I < U.Count && LsAt(I)) I += LsLen;
        if (I < U.Count && U.At(I) == u'\r') ++I;
        if (I < U.Count && U.At(I) == u'\n') ++I;
    }
    return Lines;
}

QString Decode(const QByteArray& Buf, TTextEncoding Enc) {
    switch (Enc) {
    case teUtf16LE:
        // Copies the bytes into QChar units unchanged, which relies on a little-endian host.
        return QString(reinterpret_cast<const QChar*>(Buf.constData()), Buf.size() / 2);
    case teUtf16BE: {
        QString S(Buf.size() / 2, Qt::Uninitialized);
        const auto* D = reinterpret_cast<const uchar*>(Buf.constData());
        for (qsizetype I = 0; I < S.size(); ++I)
            S[I] = QChar(char16_t((D[2 * I] << 8) | D[2 * I + 1]));
        return S;
    }
    case teAscii:
        return QString::fromLatin1(Buf);
    default:
        return QString::fromUtf8(Buf);
    }
}

} // namespace

// Decodes one line on demand, so a held page costs its raw bytes plus an offset and a length per
// line. An index out of range gives a null string.
QString TPageLines::at(int Index) const {
    if (Index < 0 || Index >= size()) return QString();
    const auto [Offset, Length] = FLines[size_t(Index)];
    // fromRawData makes a view without copying; it must not outlive FBytes, and here it ends with
    // the call, since Decode returns a string of its own.
    return Decode(QByteArray::fromRawData(FBytes.constData() + Offset, Length), FEncoding);
}

void TPageLines::clear() {
    FBytes.clear();
    FLines.clear();
}

// Takes over the bytes, indexes their lines and returns the longest length in code units, without
// the break. In UTF-8 this can exceed the number of characters shown.
int TPageLines::Assign(QByteArray Bytes, TTextEncoding Encoding) {
    FBytes = std::move(Bytes);
    FEncoding = Encoding;
    FLines.clear();
    const int Unit = UnitSize(Encoding);
    const qsizetype N = FBytes.size() / Unit;
    int Longest = 0;
    auto Add = [&](qsizetype From, qsizetype To) {
        // Positions come in as units and are stored as 32-bit byte values, so at() can slice
        // FBytes directly in either width.
        FLines.emplace_back(qint32(From * Unit), qint32((To - From) * Unit));
        Longest = std::max(Longest, int(To - From));
    };
    const char* D = FBytes.constData();
    if (Unit == 1 && !std::memchr(D, '\r', size_t(N)) && (Encoding != teUtf8 || !std::memchr(D, 0xE2, size_t(N)))) {
        // Line feeds only.
        qsizetype I = 0;
        while (I < N) {
            const void* F = std::memchr(D + I, '\n', size_t(N - I));
            const qsizetype End = F ? static_cast<const char*>(F) - D : N;
            Add(I, End);
            I = End + 1;
        }
        return Longest;
    }
    const TUnits U{reinterpret_cast<const uchar*>(D), N, Encoding};
    const bool Wide = Unit == 2;
    auto LsAt = [&](qsizetype I) {
        return Wide ? U.At(I) == LS : (I + 2 < N && U.At(I) == 0xE2 && U.At(I + 1) == 0x80 && U.At(I + 2) == 0xA8);
    };
    qsizetype I = 0;
    while (I < N) {
        const qsizetype From = I;
        while (I < N && U.At(I) != u'\n' && U.At(I) != u'\r' && !LsAt(I))
            ++I;
        Add(From, I);
        if (I < N && LsAt(I)) I += Wide ? 1 : 3;
        if (I < N && U.At(I) == u'\r') ++I;
        if (I < N && U.At(I) == u'\n') ++I;
    }
    return Longest;
}

qint64 VirtualPageSize() {
    return GPageSize.load();
}

void SetVirtualPageSize(qint64 Bytes) {
    // The floor of 16 keeps a page from having no bytes. Pages already read keep their extent,
    // because a reread goes by EndPos and not by this size.
    GPageSize.store(std::max<qint64>(Bytes, 16));
}

// Callers learn the outcome from FileSize: 0 stands for a file that is empty or can't be opened.
bool TVPage::GetHeader(const QString& Filename, TTextHeader& AHeader) {
    QFile F(Filename);
    if (!F.open(QIODevice::ReadOnly)) {
        AHeader.FileSize = 0;
        return false;
    }
    AHeader.FileSize = F.size();
    AHeader.LongestLine = -1;
    AHeader.BomLength = 0;
    if (AHeader.FileSize == 0) {
        AHeader.Encoding = teAscii;
        return false;
    }
    // Takes 80 bytes per row for one page; a 2 MiB page gives 26214.
    AHeader.EstNumRows = quint32(VirtualPageSize() / 80);
    const QByteArray Head = F.read(4);
    if (Head.startsWith("\xEF\xBB\xBF")) {
        AHeader.Encoding = teUtf8;
        AHeader.BomLength = 3;
    } else if (Head.startsWith("\xFF\xFE")) {
        AHeader.Encoding = teUtf16LE;
        AHeader.BomLength = 2;
    } else if (Head.startsWith("\xFE\xFF")) {
        AHeader.Encoding = teUtf16BE;
        AHeader.BomLength = 2;
    } else {
        // Text without a byte order mark is taken as UTF-8.
        AHeader.Encoding = teUtf8;
    }
    return false;
}

// Works in two ways. A page without a known end reads one page size, cuts at the last line break
// and stores the end it found; a page with a known end rereads exactly that range. This is what
// gives a page the same rows on every later read of an unchanged file. If opening or seeking
// fails, LastRow is 0 and EndPos stays as it was.
void TVPage::Read() {
    LastRow = 0;
    LongestLine = 0;
    QFile F(Filename);
    if (!F.open(QIODevice::ReadOnly)) return;
    const qint64 Size = F.size();
    // UTF-16 pages take twice the bytes, so a page holds the same number of units in either width
    // and its length stays a whole number of units.
    const qint64 PageBytes = VirtualPageSize() * UnitSize(Encoding);
    // Only the page at position 0 has a byte order mark to skip; the others start right after the
    // previous page's last break.
    const qint64 Start = StartPos == 0 ? BomLength : StartPos;
    const bool KnownEnd = EndPos > Start;
    if (!F.seek(Start)) return;
    QByteArray Buf = F.read(KnownEnd ? EndPos - Start : std::min(PageBytes, Size - Start));
    bool AtEnd = Start + Buf.size() >= Size;
    // With 16-byte pages and "0123456789\nabcde" in the buffer, the cut is 11: this page keeps the
    // digits and their break, and the next one starts at "a".
    if (!KnownEnd && !AtEnd) {
        // The line the page's end cuts begins the next page; a line longer than the page grows the page to its end.
        qsizetype Cut = LastBreakEnd(Buf, Encoding);
        while (Cut == 0 && !AtEnd) {
            const QByteArray More = F.read(PageBytes);
            if (More.isEmpty()) break;
            Buf += More;
            AtEnd = Start + Buf.size() >= Size;
            Cut = LastBreakEnd(Buf, Encoding);
        }
        if (!AtEnd && Cut > 0) Buf.truncate(Cut);
    }
    EndPos = Start + Buf.size();
    EOF_ = EndPos >= Size;
    // The counting thread takes this branch: it needs the row number and the end position, and the
    // buffer is dropped on return.
    if (DiscardContents || !PageRows) {
        LastRow = CountLines(Buf, Encoding);
        return;
    }
    LastRow = 0;
    LongestLine = PageRows->Assign(std::move(Buf), Encoding);
    LastRow = quint32(PageRows->size());
}

void TVirtualRowCalculator::run() {
    // Held for the whole run, so whoever gets the lock afterwards finds the page table complete
    // for that run. Pages must already hold the first page, whose end is where counting goes on.
    // An interruption is noticed between pages, not during a read.
    const std::lock_guard Hold(PagesLock);
    if (Filename.isEmpty() || FileSize == 0 || Pages.empty()) return;
    // Counted to the end of the file: a page gives back its cut line, so a planned count can fall one short.
    while (!Pages.back()->EOF_ && !isInterruptionRequested()) {
        const TVPage& Prev = *Pages.back();
        auto P = std::make_unique<TVPage>();
        P->Filename = Filename;
        P->Encoding = Encoding;
        P->StartRow = Prev.StartRow + Prev.LastRow;
        P->StartPos = Prev.EndPos;
        P->DiscardContents = true;
        P->Read();
        // A page that did not advance, as after a failed read, would be repeated without end.
        if (P->EndPos <= P->StartPos) break;
        Pages.push_back(std::move(P));
    }
    // A last page under 50 rows is folded into the one before: 26000 and 12 rows become one page
    // of 26012. Moving EndPos makes the next read of that page cover both ranges. An interrupted
    // count has not reached the end of the file, so it skips this.
    if (Pages.size() >= 2 && Pages.back()->EOF_ && Pages.back()->LastRow < 50) {
        TVPage& Prev = *Pages[Pages.size() - 2];
        Prev.EndPos = Pages.back()->EndPos;
        Prev.LastRow += Pages.back()->LastRow;
        Prev.EOF_ = true;
        Pages.pop_back();
    }
}

TVirtualStringList::TVirtualStringList(QObject* Parent) : QObject(Parent) {}

TVirtualStringList::~TVirtualStringList() {
    StopCounting();
}

// Must run before the pages are replaced or the list goes away, since a QThread must not be
// destroyed while running. It blocks until the page being read is done.
void TVirtualStringList::StopCounting() {
    if (!FCalcRows) return;
    // The thread's end never reports: the generation moves on and the thread object goes here.
    ++FGeneration;
    FCalcRows->requestInterruption();
    FCalcRows->wait();
    FCalcRows->PagesLock.lock();
    FCalcRows->PagesLock.unlock();
    delete FCalcRows;
    FCalcRows = nullptr;
    FThreadIsRunning = false;
}

void TVirtualStringList::VirtualLoadFromFile() {
    // Thrown before anything is reset, so the previous content stays usable.
    if (Filename.isEmpty()) throw EVirtualStringList(QStringLiteral("Virtual strings requires a file name"));
    StopCounting();
    FPages.clear();
    FRows.clear();
    FPrePage.clear();
    FPostPage.clear();
    FHeader = TTextHeader();
    FCurrentPage = FPageRowStart = FPageRowEnd = FTotalRows = FLongestLine = 0;
    FVirtualState = vstInitial;
    TVPage::GetHeader(Filename, FHeader);
    // Empty or unreadable; the estimate alone would also stop a page size under 80 bytes.
    if (FHeader.FileSize == 0) {
        FVirtualState = vstInActive;
        return;
    }
    auto First = std::make_unique<TVPage>();
    First->Filename = Filename;
    First->Encoding = FHeader.Encoding;
    First->BomLength = FHeader.BomLength;
    First->PageRows = &FRows;
    FPageLoadActive = true;
    // Read in the caller's thread, so the first rows can be shown while the rest is counted. Until
    // then Count() gives just the rows of this page.
    First->Read();
    FPageLoadActive = false;
    // The page is about to go to the thread, which must not reach the rows of this list.
    First->PageRows = nullptr;
    FPageRowEnd = int(First->LastRow);
    FLongestLine = First->LongestLine;
    if (First->EOF_) {
        // One page holds the whole file: nothing to count.
        FPages.push_back(std::move(First));
        FTotalRows = FPageRowEnd;
        FVirtualState = vstActive;
        // For a one-page file the signal comes before this call returns, so a receiver has to be
        // connected before loading. An empty file sends none.
        emit RowsCalcComplete();
        return;
    }
    FCalcRows = new TVirtualRowCalculator;
    FCalcRows->Filename = Filename;
    FCalcRows->Encoding = FHeader.Encoding;
    FCalcRows->FileSize = FHeader.FileSize;
    FCalcRows->Pages.push_back(std::move(First));
    // The number tells loads apart: a finish event still queued from an earlier thread carries an
    // old one. The pointer alone would not do, as a new thread object can get the address of a
    // deleted one.
    const int Generation = ++FGeneration;
    TVirtualRowCalculator* Calc = FCalcRows;
    // Queued with this object as context, so the page table is taken over in the list's thread,
    // and the thread object is not deleted from within its own signal.
    connect(
        Calc, &QThread::finished, this,
        [this, Calc, Generation] {
            if (Generation == FGeneration && Calc == FCalcRows) CountFinished(Calc);
        },
        Qt::QueuedConnection);
    FThreadIsRunning = true;
    Calc->start();
}

void TVirtualStringList::CountFinished(TVirtualRowCalculator* Calc) {
    if (!FThreadIsRunning) return;
    FThreadIsRunning = false;
    Calc->wait();
    {
        const std::lock_guard Taken(Calc->PagesLock);
        FPages = std::move(Calc->Pages);
    }
    // The thread creates its pages without this value; it matters where StartPos is 0.
    for (auto& P : FPages)
        P->BomLength = FHeader.BomLength;
    delete Calc;
    FCalcRows = nullptr;
    FVirtualState = vstActive;
    FTotalRows = 0;
    for (const auto& P : FPages)
        FTotalRows += int(P->LastRow);
    // The first page may have taken in a short last page.
    if (int(FPages.front()->LastRow) != FRows.size()) LoadPageOfRow(0);
    FPageRowEnd = FPageRowStart + int(FPages[size_t(FCurrentPage)]->LastRow);
    if (FPages.size() >= 2 && FCurrentPage == 0) ReadInto(1, FPostPage, false);
    emit RowsCalcComplete();
}

// An index just before the first or after the last page leaves the target empty, so callers can
// ask for neighbours without checking. FLongestLine follows the current page only; a neighbour's
// value waits in its page entry.
void TVirtualStringList::ReadInto(int PageIndex, TPageLines& Into, bool Current) {
    Into.clear();
    if (PageIndex < 0 || PageIndex >= int(FPages.size())) return;
    TVPage& P = *FPages[size_t(PageIndex)];
    P.DiscardContents = false;
    P.PageRows = &Into;
    P.Read();
    P.PageRows = nullptr;
    if (Current) FLongestLine = P.LongestLine;
}

void TVirtualStringList::LoadPageOfRow(int Row) {
    if (FPages.empty()) return;
    int Index = 0;
    // With pages of 100, 80 and 90 rows, row 150 passes the first (150 >= 100) and stops at the
    // second (150 < 180). A row past the end lands on the last page.
    while (Index + 1 < int(FPages.size()) &&
           Row >= int(FPages[size_t(Index)]->StartRow + FPages[size_t(Index)]->LastRow))
        ++Index;
    // While set, Line and TopLineChanged start no further load, so the three buffers are not
    // replaced halfway through.
    FPageLoadActive = true;
    const int Old = FCurrentPage;
    FCurrentPage = Index;
    FPageRowStart = int(FPages[size_t(Index)]->StartRow);
    FPageRowEnd = FPageRowStart + int(FPages[size_t(Index)]->LastRow);
    // A step to a neighbour keeps two of the three pages held: one read per step.
    if (Index == Old + 1 && FPostPage.size() == int(FPages[size_t(Index)]->LastRow)) {
        FPrePage = std::move(FRows);
        FRows = std::move(FPostPage);
        FLongestLine = FPages[size_t(Index)]->LongestLine;
        ReadInto(Index + 1, FPostPage, false);
    } else if (Index == Old - 1 && FPrePage.size() == int(FPages[size_t(Index)]->LastRow)) {
        FPostPage = std::move(FRows);
        FRows = std::move(FPrePage);
        FLongestLine = FPages[size_t(Index)]->LongestLine;
        ReadInto(Index - 1, FPrePage, false);
    } else {
        ReadInto(Index, FRows, true);
        ReadInto(Index - 1, FPrePage, false);
        ReadInto(Index + 1, FPostPage, false);
    }
    FPageLoadActive = false;
}

// Returns a row from which a row-by-row search can go on, not the row of a match, so that pages
// without the text are skipped undecoded. FromRow comes back when nothing could be ruled out,
// Count() when no page from there on has the text. Bytes are compared exactly, so other letter
// case does not match.
int TVirtualStringList::FindRawRow(const QString& Text, int FromRow) {
    if (Text.isEmpty() || FVirtualState != vstActive || UnitSize(FHeader.Encoding) != 1) return FromRow;
    const QByteArray Needle = FHeader.Encoding == teAscii ? Text.toLatin1() : Text.toUtf8();
    int Index = 0;
    while (Index + 1 < int(FPages.size()) &&
           FromRow >= int(FPages[size_t(Index)]->StartRow + FPages[size_t(Index)]->LastRow))
        ++Index;
    // The current page is searched as rows; the others by their bytes, one read each (a match never spans lines,
    // and pages end at line breaks).
    for (int P = Index; P < int(FPages.size()); ++P) {
        // The page's start may lie before FromRow, and the search must not step back.
        if (P == FCurrentPage) return std::max(FromRow, int(FPages[size_t(P)]->StartRow));
        const TVPage& Page = *FPages[size_t(P)];
        QFile F(Filename);
        if (!F.open(QIODevice::ReadOnly)) return FromRow;
        const qint64 Start = Page.StartPos == 0 ? Page.BomLength : Page.StartPos;
        if (!F.seek(Start)) return FromRow;
        const QByteArray Bytes = F.read(Page.EndPos - Start);
        if (Bytes.indexOf(Needle) >= 0) return std::max(FromRow, int(Page.StartRow));
    }
    return Count();
}

int TVirtualStringList::Count() const {
    return FVirtualState == vstActive ? FTotalRows : int(FRows.size());
}

// Looks in the three held pages and loads nothing. With the current page starting at row 100 and
// 40 rows before it, row 70 is index 70 - 60 = 10 of FPrePage.
QString TVirtualStringList::HeldLine(int Row) const {
    if (Row >= FPageRowStart && Row < FPageRowStart + FRows.size()) return FRows.at(Row - FPageRowStart);
    if (Row < FPageRowStart && Row >= FPageRowStart - FPrePage.size())
        return FPrePage.at(Row - (FPageRowStart - FPrePage.size()));
    if (Row >= FPageRowEnd && Row < FPageRowEnd + FPostPage.size()) return FPostPage.at(Row - FPageRowEnd);
    return QString();
}

QString TVirtualStringList::Line(int Row) {
    if (Row < 0 || Row >= Count()) return QString();
    // A row in a neighbour page makes that page current, so reading on in order keeps the next
    // page ready. Before counting ends, Count() already limits rows to the first page.
    if ((Row < FPageRowStart || Row >= FPageRowEnd) && FVirtualState == vstActive && !FPageLoadActive)
        LoadPageOfRow(Row);
    return HeldLine(Row);
}

QString TVirtualStringList::GetSeparatedText(const QString& Separators) {
    QStringList Out;
    const int N = FRows.size();
    for (int R = 0; R < N; ++R)
        Out << Line(R);
    return Out.join(Separators);
}

void TVirtualStringList::TopLineChanged(int DisplayLCount, int, int NewValue) {
    FDisplayLCount = DisplayLCount;
    // Loads as soon as the top row leaves the current page, before its lines are asked for.
    if (!FPageLoadActive && FVirtualState == vstActive && (NewValue < FPageRowStart || NewValue >= FPageRowEnd))
        LoadPageOfRow(NewValue);
}
