#include "core/base/crc32c.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Both ways of reckoning: the processor's instruction (where there is one) and the tables.
TEST(Crc32c, GivesTheKnownValuesAndChainsOverParts) {
    for (const auto Crc : {&Crc32c, &Crc32cPortable}) {
        SCOPED_TRACE(Crc == &Crc32c ? "Crc32c" : "Crc32cPortable");
        EXPECT_EQ(Crc("", 0, 0), 0u);
        EXPECT_EQ(Crc("123456789", 9, 0), 0xE3069283u);
        const std::string Zeros(32, '\0');
        EXPECT_EQ(Crc(Zeros.data(), Zeros.size(), 0), 0x8A9136AAu);
        // Every split of a text longer than one eight-byte step gives the value of the whole.
        const std::string Text = "The quick brown fox jumps over the lazy dog, twice over.";
        const quint32 Whole = Crc(Text.data(), Text.size(), 0);
        EXPECT_EQ(Whole, Crc32cPortable(Text.data(), Text.size(), 0));
        for (size_t Cut = 0; Cut <= Text.size(); ++Cut)
            EXPECT_EQ(Crc(Text.data() + Cut, Text.size() - Cut, Crc(Text.data(), Cut, 0)), Whole) << Cut;
    }
}

} // namespace
