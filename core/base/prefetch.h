#pragma once

#include <cstddef>

// Asks the cache for an object and the bytes after it ahead of their use. A compare walks two models too large for
// the cache, object by object, and waits on memory at each one: the read made each object's texts and lists right
// after the object, so its next neighbour in a list is fetched while this one is compared.
inline void PrefetchSpan(const void* P, size_t Bytes) {
    if (!P) return;
    const char* C = static_cast<const char*>(P);
    // Unrolled for the constant spans of the callers: a prefetch each, no loop around them.
#pragma GCC unroll 32
    for (size_t K = 0; K < Bytes; K += 64) {
#if defined(__x86_64__)
        // The builtin is dropped by the optimiser once inlined and unrolled here (GCC 12).
        asm volatile("prefetcht0 %0" : : "m"(*(C + K)));
#else
        __builtin_prefetch(C + K);
#endif
    }
}

// What to fetch of one table or column of a model: about twice the object, for its texts.
constexpr size_t kModelObjectSpan = 1280;
