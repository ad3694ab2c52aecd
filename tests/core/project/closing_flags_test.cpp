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

// Once a quiet close is guarded, only a wait for a worker counts against its grace: a guarded close far slower than
// the grace ends with its own code, as does one whose worker ends within the grace; a worker that does not is cut
// with -1 once its wait has taken the grace. The close is guarded a moment after the end began waiting, which then
// notices the guard only at the grace's end.
TEST(QuietCloseEnd, OnlyAWaitForAWorkerIsCut) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto Close = [](int WorkerMs) {
        EndAfterQuietGrace(std::chrono::milliseconds(500), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        GuardQuietCloseToTheEnd();
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        if (WorkerMs > 0) {
            const TWorkerWait Waiting;
            std::this_thread::sleep_for(std::chrono::milliseconds(WorkerMs));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        std::_Exit(7);
    };
    EXPECT_EXIT(Close(0), testing::ExitedWithCode(7), "");
    EXPECT_EXIT(Close(100), testing::ExitedWithCode(7), "");
    EXPECT_EXIT(Close(30000), testing::ExitedWithCode(255), "");
}
