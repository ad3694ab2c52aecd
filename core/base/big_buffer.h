#pragma once

#include <cstddef>

// A huge page: from this size on, buffers and large containers are mappings of their own, aligned to it.
inline constexpr size_t HugePageBytes = size_t(2) << 20;

// Memory for a whole file and the tree read from it. Taken straight from the system, in huge pages where the
// system offers them: touching fresh memory one small page at a time costs more than reading the file. Untouched
// parts cost nothing, so a buffer may be reserved for the worst case. Large buffers given back are kept for the
// next one (a few, while the system does not need their pages); their contents are undefined.
class TBigBuffer {
public:
    TBigBuffer() = default;
    // Throws std::bad_alloc when the memory cannot be had.
    explicit TBigBuffer(size_t Bytes);
    // Zeroed memory of its own, never one kept from an earlier buffer and given back to the system when freed; large
    // ones aligned to huge pages. For tables written at random, which must not carry memory from one use to the next.
    static TBigBuffer Zeroed(size_t Bytes);
    ~TBigBuffer();
    TBigBuffer(TBigBuffer&& Other) noexcept;
    TBigBuffer& operator=(TBigBuffer&& Other) noexcept;
    TBigBuffer(const TBigBuffer&) = delete;
    TBigBuffer& operator=(const TBigBuffer&) = delete;

    char* Data() const { return FData; }
    // At least the size asked for.
    size_t Size() const { return FSize; }

private:
    void Release();

    char* FData = nullptr;
    size_t FSize = 0;
    bool FMapped = false;
    bool FKeep = true; // a mapping given back is kept for the next buffer
};

// For a container that may grow past a huge page: from that size on its memory is a mapping of its own, aligned to
// huge pages, so a long list faults in a few huge pages rather than thousands of small ones.
void* AllocateLarge(size_t Bytes);
void FreeLarge(void* Data, size_t Bytes) noexcept;
template <class T> struct TLargeAllocator {
    using value_type = T;
    TLargeAllocator() = default;
    template <class U> TLargeAllocator(const TLargeAllocator<U>&) noexcept {}
    T* allocate(size_t Count) { return static_cast<T*>(AllocateLarge(Count * sizeof(T))); }
    void deallocate(T* Data, size_t Count) noexcept { FreeLarge(Data, Count * sizeof(T)); }
    friend bool operator==(TLargeAllocator, TLargeAllocator) { return true; }
};
