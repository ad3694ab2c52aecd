#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <vector>

// The line and word compare of two texts, without widgets: the rows of a side-by-side display, the word
// differences of modified rows, the overview graph's bands, the navigation steps and the line-break marks.

// Row kinds; also the DiffType of a TWordDiff.
enum TRowKind : int { rkSame = 0, rkAdded = 1, rkModified = 2, rkDeleted = 3 };

// One word difference of one displayed row (counted from 0); positions count characters from 1, 0 for none.
struct TWordDiff {
    int Line = 0;
    qint8 DiffType = 0;
    int RangeR = 0;
    int StartPosR = 0;
    int RangeL = 0;
    int StartPosL = 0;
};

// One word of a line: 1-based first character and length.
struct TWordPos {
    int Start = 0;
    int Length = 0;
};

struct TCompareRow {
    TRowKind Kind = rkSame;
    // The row's index in the full alignment, counted from 0 (also in differences-only mode).
    int RowNumber = 0;
    // Line indexes into the left and right text; -1 for a filler row.
    int LeftIndex = -1;
    int RightIndex = -1;
};

// Colours as 0x00BBGGRR values.
struct TGraphColors {
    quint32 GraphColor = 0xF0FBFF;
    quint32 LeftEmpty = 0x008000;
    quint32 RightEmpty = 0xFF0000;
    quint32 Different = 0x808080;
    quint32 Scroller = 0x0000FF;
};

struct TGraphBand {
    int Top = 0;
    // Exclusive.
    int Bottom = 0;
    quint32 Color = 0;
};

// 65 off the value in the 0x00BBGGRR encoding: red loses 65, borrowing from green.
constexpr quint32 ColorMinus65(quint32 Color) {
    return Color - 65u;
}

class TTextCompareEngine {
public:
    bool IgnoreCase = true;
    bool IgnoreTabs = false;
    bool IgnoreSpaces = false;
    bool ShowOnlyDiffs = false;

    // The CRC-32 of one line normalised by the options (quotes and brackets keep their spaces).
    quint32 LineHash(const QString& Value) const;
    void ParseToHash(const QString& Value, QList<quint32>& AHashList) const { AHashList.append(LineHash(Value)); }
    // Splits a line into words; HashList is emptied first and gets one hash per word.
    void ParseWordsToHash(const QString& Value, QList<quint32>& HashList, QList<TWordPos>& WordList) const;

    void Compare(const QStringList& Left, const QStringList& Right);

    const std::vector<TCompareRow>& Rows() const { return FRows; }
    const std::vector<TWordDiff>& WordDiffs() const { return FWordDiffs; }
    int DiffCount() const { return FDiffCount; }
    // Rows of the full alignment (the running index after the last record).
    int FullRowCount() const { return FFullRows; }
    // The displayed text of one side, one line per row, fillers empty.
    QStringList SideLines(const QStringList& Text, bool LeftSide) const;

    // Bands of the overview graph for a window of RowsInWindow rows from TopRow (1-based).
    std::vector<TGraphBand> GraphBands(int Height, int TopRow, int RowsInWindow, const TGraphColors& Colors) const;

    // The 1-based row of the next / previous difference from CaretRow (1-based, 0 when no editor has the focus)
    // and LastDiffFound; 0 when none lies that way; -1 when the start is already past the end (the beep).
    int NextDiffRow(int CaretRow, int LastDiffFound) const;
    int PrevDiffRow(int CaretRow, int LastDiffFound) const;

    // Marks rows whose line breaks differ when the compare found nothing: Marks gets one entry per row of
    // RowCount, 1 or 2 where a break differs. False (and Marks untouched) when there was a difference or the texts
    // are equal ignoring case.
    bool FindCRLFDiff(const QString& Left, const QString& Right, int RowCount, std::vector<int>& Marks) const;

private:
    bool CompareLineWords(QString Left, QString Right, int Line);

    std::vector<TCompareRow> FRows;
    std::vector<TWordDiff> FWordDiffs;
    int FDiffCount = 0;
    int FFullRows = 0;
};
