#include "core/base/slot_pool.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <sanitizer/asan_interface.h>
#include <system_error>
#include <thread>

namespace {

// The first blocks are small, for the many short-lived sets; past them a block is a huge page's worth, faulted in at
// once rather than 4 KB at a time.
constexpr size_t SmallBlockSlots = 4096;
constexpr size_t SmallBlocks = 8;

// Large blocks are made ahead on a thread of their own. The system's handing out and zeroing of fresh pages took a
// quarter of the compare of a 20,000-table schema, which fills hundreds of blocks; made ahead, that work runs beside
// the compare instead of within it. A few blocks wait ready (their pages touched); when none is, the taker maps its
// own.
class TBlockMaker {
public:
    static TBlockMaker& Instance() {
        static TBlockMaker& Maker = *new TBlockMaker; // never destroyed: the thread may outlive the statics
        return Maker;
    }

    TBigBuffer Take() {
        TBigBuffer Block;
        {
            const std::lock_guard Lock(FMutex);
            if (!FStarted) Start();
            if (!FReady.empty()) {
                Block = std::move(FReady.back());
                FReady.pop_back();
            }
        }
        FWake.notify_one();
        return Block.Data() ? std::move(Block) : TBigBuffer::Zeroed(LargeBlockBytes);
    }

private:
    static constexpr size_t kReady = 4;

    // Called with the lock held.
    void Start() {
        FStarted = true;
        try {
            std::thread([this] { Run(); }).detach();
        } catch (const std::system_error&) {
            // No thread to be had: every block is made by its taker.
        }
    }

    void Run() {
        std::unique_lock Lock(FMutex);
        for (;;) {
            FWake.wait(Lock, [this] { return FReady.size() < kReady; });
            Lock.unlock();
            TBigBuffer Block;
            try {
                Block = TBigBuffer::Zeroed(LargeBlockBytes);
            } catch (const std::bad_alloc&) {
                return; // takers make their own and meet the failure themselves
            }
            for (size_t At = 0; At < LargeBlockBytes; At += 4096)
                reinterpret_cast<volatile char*>(Block.Data())[At] = 0;
            Lock.lock();
            FReady.push_back(std::move(Block));
        }
    }

    std::mutex FMutex;
    std::condition_variable FWake;
    std::vector<TBigBuffer> FReady;
    bool FStarted = false;
};

} // namespace

TBigBuffer TakeLargeBlock() {
    return TBlockMaker::Instance().Take();
}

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
    // Every slot is constructed before use, so no block needs zeroing; a large one is a fresh mapping all the same,
    // as that is aligned to a huge page.
    const bool Small = FBlocks.size() < SmallBlocks;
    const size_t Bytes = Small ? FSlotSize * SmallBlockSlots : LargeBlockBytes;
    FBlocks.push_back({Small ? TBigBuffer(Bytes) : TakeLargeBlock(), Bytes});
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
