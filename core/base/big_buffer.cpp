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

} // namespace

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

TBigBuffer::~TBigBuffer() {
    Release();
}

TBigBuffer::TBigBuffer(TBigBuffer&& Other) noexcept
    : FData(std::exchange(Other.FData, nullptr)), FSize(std::exchange(Other.FSize, 0)),
      FMapped(std::exchange(Other.FMapped, false)) {}

TBigBuffer& TBigBuffer::operator=(TBigBuffer&& Other) noexcept {
    if (this != &Other) {
        Release();
        FData = std::exchange(Other.FData, nullptr);
        FSize = std::exchange(Other.FSize, 0);
        FMapped = std::exchange(Other.FMapped, false);
    }
    return *this;
}

void TBigBuffer::Release() {
    if (!FData) return;
#if defined(__linux__)
    if (FMapped) {
        TSpareMaps::Instance().Give(FData, FSize);
        FData = nullptr;
        return;
    }
#endif
    std::free(FData);
    FData = nullptr;
}
