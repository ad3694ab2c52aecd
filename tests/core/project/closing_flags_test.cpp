#include "core/project/closing_flags.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

// The hard end of a quiet run says each note still held, once: a note the watchdog said already is not said again,
// one given back not at all.
TEST(CutRunNotes, TheHardEndSaysEachHeldNoteOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::make_unique<TCutRunNote>("given back").reset();
            const TCutRunNote Said("said by the watchdog");
            if (TakeCutRunNotes() != std::vector<std::string>{"said by the watchdog"}) std::_Exit(3);
            const TCutRunNote Held("the triggers t1 were not created again: kept in f.sql");
            EndAfterQuietGrace(std::chrono::milliseconds(10), 1);
            std::this_thread::sleep_for(std::chrono::seconds(30));
            std::_Exit(4);
        },
        testing::ExitedWithCode(1),
        AllOf(HasSubstr("the triggers t1 were not created again: kept in f.sql\n"), Not(HasSubstr("said by")),
              Not(HasSubstr("given back"))));
}
