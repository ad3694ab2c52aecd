#pragma once

#include <QtGlobal>
#include <cstddef>
#include <vector>

// One value cell of a data compare row. The first eight bytes are the cell head of the row stream file, so they
// are packed and written with one copy; Value and Sz live in memory only.
#pragma pack(push, 1)
struct TZelvoData {
    quint8 ValType = 0;
    // bit 0: NULL; bit 1: differs from the other side's cell
    quint8 Status = 0;
    qint32 ActualSz = 0;
    quint8 NumForm[2] = {0, 0};
    // not owned: the reader that fills the cell owns its buffer
    char* Value = nullptr;
    qint32 Sz = 0;
};
#pragma pack(pop)

using PZelvoData = TZelvoData*;
// The cells of one side's current row, in the order of that side's SELECT list; the list does not own them.
using TZelvoDataList = std::vector<PZelvoData>;

constexpr int ZelvoCellHeadSize = 8;
constexpr quint8 ZelvoCellNull = 0x01;
constexpr quint8 ZelvoCellChanged = 0x02;

static_assert(offsetof(TZelvoData, Status) == 1);
static_assert(offsetof(TZelvoData, ActualSz) == 2);
static_assert(offsetof(TZelvoData, NumForm) == 6);
static_assert(offsetof(TZelvoData, Value) == ZelvoCellHeadSize);

inline bool ZelvoCellIsNull(const TZelvoData& Cell) {
    return (Cell.Status & ZelvoCellNull) != 0;
}

// True for the value-type codes a row reader may write into a row stream file.
bool IsZelvoValType(int Code);
