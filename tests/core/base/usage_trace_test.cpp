#include "core/base/usage_trace.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

class TraceTest : public testing::Test {
protected:
    void SetUp() override { ClearTraces(); }
    void TearDown() override {
        SetReportingError(false);
        ClearTraces();
    }
};

TEST_F(TraceTest, KeepsTheNewest500AndWritesNewestFirst) {
    for (int I = 1; I <= 600; ++I)
        AddTrace(I);
    const QString Text = TraceToText();
    EXPECT_TRUE(Text.startsWith("600,599,"));
    const QStringList Codes = Text.split(',', Qt::SkipEmptyParts);
    ASSERT_EQ(Codes.size(), 102);
    EXPECT_EQ(Codes.last(), "499");
    EXPECT_TRUE(Text.endsWith(','));
}

TEST_F(TraceTest, EmptyListGivesEmptyText) {
    EXPECT_EQ(TraceToText(), "");
    EXPECT_EQ(ThreadTraceToText(), "");
    EXPECT_EQ(DebugTraceToText(), "");
}

TEST_F(TraceTest, ThreeCodesInTheirTextForm) {
    AddTrace(101);
    AddTrace(117);
    AddTrace(118);
    EXPECT_EQ(TraceToText(), "118,117,101,");
}

TEST_F(TraceTest, MoveTakesTheFirstHundredAndEmptiesTheSource) {
    TTraceList Source;
    for (int I = 0; I < 250; ++I)
        Source.append(I);
    TTraceList Dest{-1};
    MoveTrace(Source, Dest);
    EXPECT_TRUE(Source.isEmpty());
    ASSERT_EQ(Dest.size(), 101);
    EXPECT_EQ(Dest[1], 0);
    EXPECT_EQ(Dest.last(), 99);
}

TEST_F(TraceTest, NothingIsRecordedWhileReportingAnError) {
    SetReportingError(true);
    AddTrace(5);
    SetReportingError(false);
    AddTrace(6);
    EXPECT_EQ(TraceToText(), "6,");
}

TEST_F(TraceTest, DebugListWritesAtMost202Codes) {
    for (int Round = 0; Round < 3; ++Round) {
        TTraceList Source;
        for (int I = 0; I < 100; ++I)
            Source.append(Round * 100 + I);
        MoveTraceToDebug(Source);
    }
    EXPECT_EQ(DebugTraceToText().split(',', Qt::SkipEmptyParts).size(), 202);
    AddThreadTrace({1, 2});
    EXPECT_EQ(ThreadTraceToText(), "2,1,");
}

// Workers trace, hand over their lists and read the texts at once; every list comes out whole.
TEST_F(TraceTest, EightThreadsAtOnce) {
    std::vector<std::thread> Threads;
    for (int T = 0; T < 8; ++T)
        Threads.emplace_back([T] {
            for (int I = 0; I < 2000; ++I) {
                AddTrace(T * 10000 + I);
                if (I % 100 == 0) {
                    AddThreadTrace({T, I});
                    TTraceList Own{T, I, -1};
                    MoveTraceToDebug(Own);
                    SetReportingError(T == 0 && I == 1000);
                    (void)TraceToText();
                }
            }
        });
    for (std::thread& T : Threads)
        T.join();
    EXPECT_EQ(TraceToText().split(',', Qt::SkipEmptyParts).size(), 102);
    EXPECT_EQ(ThreadTraceToText().split(',', Qt::SkipEmptyParts).size(), 102);
    EXPECT_EQ(DebugTraceToText().split(',', Qt::SkipEmptyParts).size(), 202);
    EXPECT_FALSE(ReportingError());
}

} // namespace
