#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

#include "core/base/big_buffer.h"

// Buffers given back are handed out again: one taken back must be whole and never shared with a live one.
TEST(BigBuffer, KeptBuffersAreHandedOutWholeAndApart) {
    constexpr size_t kBytes = size_t(8) << 20;
    const char* first = nullptr;
    {
        TBigBuffer a(kBytes);
        ASSERT_NE(a.Data(), nullptr);
        EXPECT_GE(a.Size(), kBytes);
        std::memset(a.Data(), 'x', kBytes);
        first = a.Data();
    }
    TBigBuffer again(kBytes);
    TBigBuffer other(kBytes);
    ASSERT_NE(again.Data(), nullptr);
    ASSERT_NE(other.Data(), nullptr);
    EXPECT_EQ(again.Data(), first); // the kept one, reused
    EXPECT_NE(other.Data(), again.Data());
    std::memset(again.Data(), 'a', kBytes);
    std::memset(other.Data(), 'b', kBytes);
    EXPECT_EQ(again.Data()[kBytes - 1], 'a');
    EXPECT_EQ(other.Data()[0], 'b');

    TBigBuffer moved(std::move(again));
    EXPECT_EQ(again.Data(), nullptr);
    EXPECT_EQ(moved.Data()[0], 'a');
    TBigBuffer small(100); // below the mapping size: plain memory
    std::memset(small.Data(), 0, 100);
    EXPECT_GE(small.Size(), 100u);
}

// A zeroed buffer is fresh memory, never a kept one whatever that held, and a large one starts on a huge page.
TEST(BigBuffer, ZeroedBuffersAreFreshAndStartOnAHugePage) {
    constexpr size_t kBytes = size_t(8) << 20;
    {
        TBigBuffer dirty(kBytes); // kept when given back
        std::memset(dirty.Data(), 'x', kBytes);
    }
    for (const size_t bytes : {size_t(100), kBytes, kBytes + 5}) {
        TBigBuffer zeroed = TBigBuffer::Zeroed(bytes);
        ASSERT_NE(zeroed.Data(), nullptr);
        EXPECT_EQ(std::count(zeroed.Data(), zeroed.Data() + bytes, 0), std::ptrdiff_t(bytes)) << bytes;
        if (bytes >= kBytes) {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(zeroed.Data()) % HugePageBytes, 0u);
        }
        std::memset(zeroed.Data(), 'y', bytes); // the whole of it is there
        TBigBuffer moved(std::move(zeroed));
        EXPECT_EQ(moved.Data()[bytes - 1], 'y');
    }
}

// A list that grows past the mapping size moves between the heap and mappings of its own: every value survives each
// move, a mapped one starts on a huge page, and one shrunk back below the size keeps what it holds.
TEST(BigBuffer, LargeAllocatorKeepsAListWholeAcrossTheMappingSize) {
    std::vector<std::uint64_t, TLargeAllocator<std::uint64_t>> list;
    for (std::uint64_t i = 0; i < 1000000; ++i)
        list.push_back(i * 7);
    ASSERT_GE(list.capacity() * sizeof(std::uint64_t), HugePageBytes);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(list.data()) % HugePageBytes, 0u);
    for (std::uint64_t i = 0; i < list.size(); ++i)
        ASSERT_EQ(list[i], i * 7) << i;
    const auto copy = list;
    EXPECT_EQ(copy, list);
    list.resize(1000);
    list.shrink_to_fit();
    ASSERT_EQ(list.size(), 1000u);
    EXPECT_EQ(list[999], 999u * 7);
}

// Given back, a mapping of a size of no whole pages leaves nothing mapped past its end.
TEST(BigBuffer, MappingsOfAnySizeGoBackWhole) {
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    const auto mappedAt = [page](const char* at) {
        unsigned char resident = 0;
        return mincore(const_cast<char*>(at), page, &resident) == 0 || errno != ENOMEM;
    };
    constexpr size_t kBytes = (size_t(8) << 20) + 5;
    const size_t length = (kBytes + page - 1) / page * page;
    const char* end = nullptr;
    {
        TBigBuffer zeroed = TBigBuffer::Zeroed(kBytes);
        end = zeroed.Data() + length;
        EXPECT_TRUE(mappedAt(zeroed.Data() + kBytes - 1));
    }
    EXPECT_FALSE(mappedAt(end));
    EXPECT_FALSE(mappedAt(end - page));
    void* large = AllocateLarge(kBytes);
    static_cast<char*>(large)[kBytes - 1] = 1;
    end = static_cast<char*>(large) + length;
    FreeLarge(large, kBytes);
    EXPECT_FALSE(mappedAt(end));
    EXPECT_FALSE(mappedAt(end - page));
}
