#include "core/base/slot_pool.h"

#include <algorithm>
#include <sanitizer/asan_interface.h>
#include <thread>

namespace {

// The first blocks are small, for the many short-lived sets; past them a block is a huge page's worth, faulted in at
// once rather than 4 KB at a time.
constexpr size_t SmallBlockSlots = 4096;
constexpr size_t SmallBlocks = 8;
constexpr size_t LargeBlock = size_t(2) << 20;

} // namespace

TSlotPool::TSlotPool(size_t SlotSize) : FSlotSize(std::max(SlotSize, sizeof(TFree))) {}

void TSlotPool::Lock() noexcept {
    while (FBusy.test_and_set(std::memory_order_acquire))
        while (FBusy.test(std::memory_order_relaxed))
            std::this_thread::yield();
}

void TSlotPool::Unlock() noexcept {
    FBusy.clear(std::memory_order_release);
}

void* TSlotPool::Take() {
    const TGuard Guard(*this);
    void* P = FFree;
    if (P) {
        ASAN_UNPOISON_MEMORY_REGION(P, FSlotSize);
        FFree = FFree->Next;
    } else {
        if (FNext == FEnd) AddBlock();
        P = FNext;
        FNext += FSlotSize;
        ASAN_UNPOISON_MEMORY_REGION(P, FSlotSize);
    }
    ++FLive;
    return P;
}

void TSlotPool::Give(void* P) noexcept {
    const TGuard Guard(*this);
    auto* F = static_cast<TFree*>(P);
    F->Next = FFree;
    FFree = F;
    ASAN_POISON_MEMORY_REGION(P, FSlotSize);
    if (--FLive == 0) Release();
}

void TSlotPool::AddBlock() {
    // Every slot is constructed before use, so no block needs zeroing; a large one is taken fresh all the same, as
    // that mapping is aligned to a huge page.
    const bool Small = FBlocks.size() < SmallBlocks;
    const size_t Bytes = Small ? FSlotSize * SmallBlockSlots : LargeBlock;
    FBlocks.push_back({Small ? TBigBuffer(Bytes) : TBigBuffer::Zeroed(Bytes), Bytes});
    FNext = reinterpret_cast<std::byte*>(FBlocks.back().Memory.Data());
    FEnd = FNext + Bytes / FSlotSize * FSlotSize;
    ASAN_POISON_MEMORY_REGION(FNext, Bytes);
}

void TSlotPool::Release() noexcept {
    for (const TBlock& Block : FBlocks)
        ASAN_UNPOISON_MEMORY_REGION(Block.Memory.Data(), Block.Bytes);
    FBlocks.clear();
    FFree = nullptr;
    FNext = FEnd = nullptr;
}
