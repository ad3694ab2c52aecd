#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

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
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(zeroed.Data()) % (size_t(2) << 20), 0u);
        }
        std::memset(zeroed.Data(), 'y', bytes); // the whole of it is there
        TBigBuffer moved(std::move(zeroed));
        EXPECT_EQ(moved.Data()[bytes - 1], 'y');
    }
}
