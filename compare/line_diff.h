#pragma once

#include <QList>
#include <QStringList>
#include <QtGlobal>

#include <vector>

// Line difference of two sequences by the O(ND) algorithm of Myers, over integer codes (line hashes).
// Records come in input order; a deletion and an addition at the same place are one ckModify record.
// Where two edit paths cost the same, deletions come before additions.

enum TChangeKind { ckNone, ckAdd, ckDelete, ckModify };

struct TCompareRec {
    TChangeKind Kind = ckNone;
    // Line indexes into the first and the second input; -1 for the side a record has no line of.
    int oldIndex1 = -1;
    int oldIndex2 = -1;
};

struct TDiffStats {
    int matches = 0;
    int adds = 0;
    int deletes = 0;
    int modifies = 0;
};

// Colour tags of the side-by-side lines (RGB as the display stores it).
constexpr quint32 DiffAddColor = 0xF0CCA8;
constexpr quint32 DiffDeleteColor = 0xBB77FF;
constexpr quint32 DiffModifyColor = 0x6FFB8A;

// The running CRC-32 (reflected, polynomial $EDB88320) of Len bytes, without the final inversion.
quint32 HashBuffer(quint32 Crc, const void* Data, int Len);

class TDiff {
public:
    TDiff() = default;
    TDiff(const TDiff&) = delete;
    TDiff& operator=(const TDiff&) = delete;

    // Diffs two code arrays; false when this object is already running.
    bool Execute(const int* Ints1, const int* Ints2, int Count1, int Count2);
    // Hashes each line (lower-cased with IgnoreCase) as UTF-16 and diffs the hashes. The lists are not copied:
    // they must outlive the use of BuildSideBySide.
    bool ExecuteStrings(const QStringList* List1, const QStringList* List2, bool IgnoreCase);
    // Two aligned lists of equal length from the last ExecuteStrings; the missing side of a row is empty.
    void BuildSideBySide(QStringList& Left, QStringList& Right, QList<quint32>* Tags = nullptr) const;

    int Count() const { return int(FCompareList.size()); }
    const TCompareRec& Compares(int Index) const { return FCompareList.at(size_t(Index)); }
    const TDiffStats& DiffStats() const { return FDiffStats; }

    const QStringList* Text1 = nullptr;
    const QStringList* Text2 = nullptr;

private:
    void AddRecords(int Del1, int Del2, int Add1, int Add2);

    std::vector<TCompareRec> FCompareList;
    TDiffStats FDiffStats;
    bool FExecuting = false;
};
