#pragma once

#include "core/base/big_buffer.h"

#include <atomic>
#include <cstddef>
#include <vector>

// Slots of one size for objects made and freed by the hundred thousand, which the general heap serves slowly and
// scatters. Slots are cut from blocks in the order they are made; freed slots are kept in a list threaded through
// them and reused first. The blocks go back to the system once no slot is taken; large ones are made ahead on a
// thread all pools share, a few at a time, so the system's zeroing of their pages runs beside the work that fills
// them. Safe from any thread. Under AddressSanitizer every slot that holds no object is poisoned, so an object used
// after it was freed is still caught.
class TSlotPool {
public:
    // SlotSize: the objects' size; their alignment must not exceed the default new alignment.
    explicit TSlotPool(size_t SlotSize);
    TSlotPool(const TSlotPool&) = delete;
    TSlotPool& operator=(const TSlotPool&) = delete;

    // Throws std::bad_alloc when no block can be had.
    void* Take();
    void Give(void* P) noexcept;

private:
    struct TFree {
        TFree* Next;
    };
    struct TBlock {
        TBigBuffer Memory;
        size_t Bytes;
    };
    void AddBlock();
    void Release() noexcept;
    // A lock of one flag: held for a few instructions, so a waiter spins (yielding) rather than sleeps.
    void Lock() noexcept;
    void Unlock() noexcept;
    struct TGuard {
        explicit TGuard(TSlotPool& P) : Pool(P) { Pool.Lock(); }
        ~TGuard() { Pool.Unlock(); }
        TSlotPool& Pool;
    };

    const size_t FSlotSize;
    std::atomic_flag FBusy;
    TFree* FFree = nullptr;
    std::byte* FNext = nullptr;
    std::byte* FEnd = nullptr;
    size_t FLive = 0;
    std::vector<TBlock> FBlocks;
};

// Zeroed memory of LargeBlockBytes, for other memory filled by the hundred thousand: one made ahead on the pools'
// thread, its pages faulted in, when one is ready, else a fresh mapping. Throws std::bad_alloc when none can be had.
inline constexpr size_t LargeBlockBytes = HugePageBytes;
TBigBuffer TakeLargeBlock();

// In the class body: its objects come from a pool of their own (ZELVO_SLOT_ALLOCATED defines where). Placement new
// stays available, as the meta-type system constructs in place.
#define ZELVO_SLOT_ALLOCATION                                                                                          \
    static void* operator new(size_t Size);                                                                            \
    static void operator delete(void* P, size_t Size) noexcept;                                                        \
    static void* operator new(size_t, void* Where) noexcept {                                                          \
        return Where;                                                                                                  \
    }                                                                                                                  \
    static void operator delete(void*, void*) noexcept {}

// The pool of Class's slots. Never destroyed: objects may still be freed while statics are torn down.
template <class Class> TSlotPool& SlotPoolOf() {
    static TSlotPool& Pool = *new TSlotPool(sizeof(Class));
    return Pool;
}

// The class-level allocation of a class whose objects come from a pool of their own, defined in its source file.
// Objects of derived classes, of other sizes, come from the general heap; so do all under AddressSanitizer, whose
// leak check would not see an object left in a pool's block.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSlotAllocation = false;
#else
inline constexpr bool kSlotAllocation = true;
#endif
#define ZELVO_SLOT_ALLOCATED(Class)                                                                                    \
    static_assert(alignof(Class) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "a slot keeps the default alignment");           \
    void* Class::operator new(size_t Size) {                                                                           \
        return kSlotAllocation && Size == sizeof(Class) ? SlotPoolOf<Class>().Take() : ::operator new(Size);           \
    }                                                                                                                  \
    void Class::operator delete(void* P, size_t Size) noexcept {                                                       \
        if (!P) return;                                                                                                \
        if (kSlotAllocation && Size == sizeof(Class))                                                                  \
            SlotPoolOf<Class>().Give(P);                                                                               \
        else                                                                                                           \
            ::operator delete(P);                                                                                      \
    }
