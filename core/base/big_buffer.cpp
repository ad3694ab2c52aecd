#include "core/base/big_buffer.h"

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <utility>
#include <vector>
#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

#if defined(__linux__)
// Mappings given back stay reserved for the next file: a compare reads two snapshots, and pages the system still
// holds cost nothing to touch again. The system may take them back whenever it needs them (MADV_FREE).
class TSpareMaps {
public:
    static TSpareMaps& Instance() {
        static TSpareMaps spare;
        return spare;
    }

    // A kept mapping of at least Bytes and not much more, or null.
    void* Take(size_t Bytes, size_t& Size) {
        std::lock_guard<std::mutex> lock(FLock);
        size_t best = FMaps.size();
        for (size_t i = 0; i < FMaps.size(); ++i)
            if (FMaps[i].Size >= Bytes && FMaps[i].Size - Bytes <= Bytes / 2 + HugePageBytes &&
                (best == FMaps.size() || FMaps[i].Size < FMaps[best].Size))
                best = i;
        if (best == FMaps.size()) return nullptr;
        const TMap m = FMaps[best];
        FMaps.erase(FMaps.begin() + std::ptrdiff_t(best));
        FTotal -= m.Size;
        Size = m.Size;
        return m.Data;
    }

    void Give(void* Data, size_t Size) {
        if (madvise(Data, Size, MADV_FREE) != 0) {
            munmap(Data, Size);
            return;
        }
        std::vector<TMap> drop;
        {
            std::lock_guard<std::mutex> lock(FLock);
            FMaps.push_back({Data, Size});
            FTotal += Size;
            // A few at most, the oldest out first.
            while (FMaps.size() > kMaxMaps || FTotal > kMaxTotal) {
                drop.push_back(FMaps.front());
                FTotal -= FMaps.front().Size;
                FMaps.erase(FMaps.begin());
            }
        }
        for (const TMap& m : drop)
            munmap(m.Data, m.Size);
    }

private:
    struct TMap {
        void* Data;
        size_t Size;
    };
    static constexpr size_t kMaxMaps = 4;
    static constexpr size_t kMaxTotal = size_t(1) << 30;
    std::mutex FLock;
    std::vector<TMap> FMaps;
    size_t FTotal = 0;
};
#endif

#if defined(__linux__)
// Fresh zeroed memory over-mapped by a huge page and trimmed, so that all of it can be given huge pages; null when the
// system has none. Trimmed at a page boundary, as the system unmaps only whole pages: a size of no whole pages left
// the rest of the huge page mapped once the memory was given back.
char* MapHugeAligned(size_t Bytes) {
    static const size_t page = size_t(sysconf(_SC_PAGESIZE));
    const size_t length = (Bytes + page - 1) / page * page;
    void* p = mmap(nullptr, length + HugePageBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return nullptr;
    auto* raw = static_cast<char*>(p);
    const size_t head = (HugePageBytes - reinterpret_cast<std::uintptr_t>(raw) % HugePageBytes) % HugePageBytes;
    if (head) munmap(raw, head);
    munmap(raw + head + length, HugePageBytes - head);
    madvise(raw + head, length, MADV_HUGEPAGE); // a hint: without it the memory still works
    return raw + head;
}
#endif

} // namespace

void* AllocateLarge(size_t Bytes) {
#if defined(__linux__)
    if (Bytes >= HugePageBytes) {
        if (char* p = MapHugeAligned(Bytes)) return p;
        throw std::bad_alloc();
    }
#endif
    return ::operator new(Bytes);
}

void FreeLarge(void* Data, size_t Bytes) noexcept {
#if defined(__linux__)
    if (Bytes >= HugePageBytes) {
        munmap(Data, Bytes);
        return;
    }
#endif
    ::operator delete(Data);
}

TBigBuffer::TBigBuffer(size_t Bytes) : FSize(Bytes) {
#if defined(__linux__)
    if (Bytes >= HugePageBytes) {
        if (void* spare = TSpareMaps::Instance().Take(Bytes, FSize)) {
            FData = static_cast<char*>(spare);
            FMapped = true;
            return;
        }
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

TBigBuffer TBigBuffer::Zeroed(size_t Bytes) {
    TBigBuffer buffer;
    buffer.FSize = Bytes;
    buffer.FKeep = false;
#if defined(__linux__)
    if (Bytes >= HugePageBytes) {
        if (char* p = MapHugeAligned(Bytes)) {
            buffer.FData = p;
            buffer.FMapped = true;
            return buffer;
        }
    }
#endif
    buffer.FData = static_cast<char*>(std::calloc(Bytes ? Bytes : 1, 1));
    if (!buffer.FData) throw std::bad_alloc();
    return buffer;
}

TBigBuffer::~TBigBuffer() {
    Release();
}

TBigBuffer::TBigBuffer(TBigBuffer&& Other) noexcept
    : FData(std::exchange(Other.FData, nullptr)), FSize(std::exchange(Other.FSize, 0)),
      FMapped(std::exchange(Other.FMapped, false)), FKeep(std::exchange(Other.FKeep, true)) {}

TBigBuffer& TBigBuffer::operator=(TBigBuffer&& Other) noexcept {
    if (this != &Other) {
        Release();
        FData = std::exchange(Other.FData, nullptr);
        FSize = std::exchange(Other.FSize, 0);
        FMapped = std::exchange(Other.FMapped, false);
        FKeep = std::exchange(Other.FKeep, true);
    }
    return *this;
}

void TBigBuffer::Release() {
    if (!FData) return;
#if defined(__linux__)
    if (FMapped) {
        if (FKeep)
            TSpareMaps::Instance().Give(FData, FSize);
        else
            munmap(FData, FSize);
        FData = nullptr;
        return;
    }
#endif
    std::free(FData);
    FData = nullptr;
}
