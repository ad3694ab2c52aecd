#pragma once

#include <QString>
#include <QtGlobal>
#include <array>
#include <bit>
#include <cstddef>
#include <functional>

// Outcome filters and per-table script options of a data compare.
enum TCalcStyle { csAll, csSource, csDiff, csMissing, csAdded, csEqual, csSourceOnly, csSourceDiff, csTargetDiff };

// Byte 0 is the engine's state byte; bytes 1..128 hold one difference bit per column, for columns 0..1023.
using TInfoArr = std::array<quint8, 129>;
constexpr int InfoArrColumns = 1024;

int InfoByteIndex(int N);
quint8 InfoBitMask(int N);
// Bounded access to the column bits: a column outside 0..1023 has no bit, so it reads as clear and setting it
// answers false.
bool InfoBitSet(const TInfoArr& Info, int N);
bool SetInfoBit(TInfoArr& Info, int N, bool Value = true);
// Throws EZelvoError naming the table when it has more columns than the bits can mark: a difference in a
// column without a bit would be reported as equal.
void CheckInfoArrColumns(const QString& TableName, int ColumnCount);

static_assert(std::endian::native == std::endian::little, "data compare index files are little-endian");

// The records of a data compare index file. Its header shares a name with the row transport header of the
// load callbacks, so it lives in its own namespace; the two are never mixed.
namespace DataCompare {

struct TDataHeader {
    quint8 LoadType = 0;
    quint8 Unused1[3] = {};
    // CRC-32C of the header's bytes with this field as 0
    quint32 Check = 0;
    // identical, only in source, only in target, differing, differing again; the file holds their sum
    qint64 TotalRows[5] = {};
    // first row only in source, only in target, first differing row; -1 where there is none
    qint32 FirstDiff[3] = {-1, -1, -1};
    TInfoArr Info = {};
    quint8 Unused2[3] = {};
};

struct TIndexData {
    quint32 ID = 0;
    // CRC-32C of the row's bytes in the row file
    quint32 RowCheck = 0;
    qint64 Start = 0;
    qint8 Status = 0;
    quint8 Unused2[3] = {};
    quint32 EndOfRec = 0;
    qint8 Side = 0;
    bool Selected = false;
    quint8 Unused3[2] = {};
    quint32 Next_Diff = 0;
    quint32 Next_Miss = 0;
    quint32 Next_Add = 0;
    quint32 Prev_Diff = 0;
    quint32 Prev_Miss = 0;
    quint32 Prev_Add = 0;
    qint8 ManualSelect = 0;
    quint8 Unused4[3] = {};
    // CRC-32C of the record's bytes with this field as 0; rewritten with every change of the record
    quint32 Check = 0;
    quint8 Unused5[4] = {};
};

static_assert(sizeof(TDataHeader) == 192);
static_assert(offsetof(TDataHeader, TotalRows) == 8);
static_assert(offsetof(TDataHeader, FirstDiff) == 48);
static_assert(offsetof(TDataHeader, Info) == 60);
static_assert(offsetof(TDataHeader, Check) == 4);
static_assert(sizeof(TIndexData) == 64);
static_assert(offsetof(TIndexData, Start) == 8);
static_assert(offsetof(TIndexData, Status) == 16);
static_assert(offsetof(TIndexData, EndOfRec) == 20);
static_assert(offsetof(TIndexData, Side) == 24);
static_assert(offsetof(TIndexData, Selected) == 25);
static_assert(offsetof(TIndexData, Next_Diff) == 28);
static_assert(offsetof(TIndexData, Prev_Add) == 48);
static_assert(offsetof(TIndexData, ManualSelect) == 52);
static_assert(offsetof(TIndexData, RowCheck) == 4);
static_assert(offsetof(TIndexData, Check) == 56);

} // namespace DataCompare

// Per-column information of the data compare grid.
struct THeadInfo {
    int OriginalPos = 0;
    bool IsIndex = false;
    bool IsInternalGen = false;
    bool NotCompared = false;
    bool TgtCol = false;
    int SbsOriginalPos = 0;
    bool CompDiff = false;
    QString HintVal;
    bool IsUTF = false;
};

// Callbacks of the data compare views.
using TRecalcTabs = std::function<void(void* Sender, const QString& Tab1, const QString& Tab2, const QString& Tab3,
                                       const QString& Tab4)>;
using TDCmpMsg = std::function<void(const QString& Msg, bool IsError)>;
using TDCZoom = std::function<void(const QString& Src, const QString& Trg)>;
