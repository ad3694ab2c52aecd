#pragma once

#include <cstddef>

// A huge page: from this size on, buffers are mappings of their own.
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
};
