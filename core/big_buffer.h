#pragma once

#include <cstddef>

// Memory for a whole file and the tree read from it. Taken straight from the system, in huge pages where the
// system offers them: touching fresh memory one small page at a time costs more than reading the file. Untouched
// parts cost nothing, so a buffer may be reserved for the worst case.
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
    size_t Size() const { return FSize; }

private:
    void Release();

    char* FData = nullptr;
    size_t FSize = 0;
    bool FMapped = false;
};
