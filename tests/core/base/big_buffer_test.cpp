#include <gtest/gtest.h>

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
