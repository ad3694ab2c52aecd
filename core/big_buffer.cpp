#include "core/big_buffer.h"

#include <cstdlib>
#include <new>
#include <utility>
#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {
constexpr size_t kMapFrom = size_t(2) << 20;
}

TBigBuffer::TBigBuffer(size_t Bytes) : FSize(Bytes)
{
#if defined(__linux__)
    if (Bytes >= kMapFrom) {
        // Reserved without commitment: only the pages touched are ever taken.
        void* p = mmap(nullptr, Bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (p != MAP_FAILED) {
            madvise(p, Bytes, MADV_HUGEPAGE); // a hint: without it the buffer still works
            FData = static_cast<char*>(p);
            FMapped = true;
            return;
        }
    }
#endif
    FData = static_cast<char*>(std::malloc(Bytes ? Bytes : 1));
    if (!FData) throw std::bad_alloc();
}

TBigBuffer::~TBigBuffer()
{
    Release();
}

TBigBuffer::TBigBuffer(TBigBuffer&& Other) noexcept
    : FData(std::exchange(Other.FData, nullptr)), FSize(std::exchange(Other.FSize, 0)),
      FMapped(std::exchange(Other.FMapped, false))
{
}

TBigBuffer& TBigBuffer::operator=(TBigBuffer&& Other) noexcept
{
    if (this != &Other) {
        Release();
        FData = std::exchange(Other.FData, nullptr);
        FSize = std::exchange(Other.FSize, 0);
        FMapped = std::exchange(Other.FMapped, false);
    }
    return *this;
}

void TBigBuffer::Release()
{
    if (!FData) return;
#if defined(__linux__)
    if (FMapped) {
        munmap(FData, FSize);
        FData = nullptr;
        return;
    }
#endif
    std::free(FData);
    FData = nullptr;
}
