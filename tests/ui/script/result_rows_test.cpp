#include "ui/script/result_rows.h"

#include <gtest/gtest.h>

namespace {

// Feeds rows as the worker does: the row's text, and "1" in the second column for an error ("2" for a warning).
struct TFeed {
    TResultRows Rows;
    TDataStatus Send(TDataStatus Status, const QString& Text = QString(), bool Warning = false) {
        TRowData Row;
        Row.ColData = {
            {Text}, {Status == dsError ? QStringLiteral("1") : (Warning ? QStringLiteral("2") : QStringLiteral("0"))}};
        Rows.LoadData(Text.isEmpty() ? nullptr : &Row, Text, Status, 0);
        return Status;
    }
    int Closings() const {
        int N = 0;
        for (const TResultRow& R : Rows.Rows())
            if (R.Text.startsWith(u"*** Script completed")) ++N;
        return N;
    }
};

TEST(ResultRows, ClosingRowAndErrorLabelCountTheErrorsAndWarnings) {
    struct TCase {
        int Errors, Warnings;
        const char* Closing;
        const char* Label;
    };
    for (const TCase& C : {TCase{0, 0, "*** Script completed ***", "0 Errors"},
                           TCase{1, 0, "*** Script completed with 1 error ***", "1 Error"},
                           TCase{2, 0, "*** Script completed with 2 errors ***", "2 Errors"},
                           TCase{0, 1, "*** Script completed with 1 warning ***", "0 Errors, 1 Warning"},
                           TCase{1, 2, "*** Script completed with 1 error ***", "1 Error, 2 Warnings"}}) {
        SCOPED_TRACE(C.Label);
        TFeed F;
        F.Rows.StartRun();
        F.Send(dsExecute, QStringLiteral("Command executed"));
        for (int I = 0; I < C.Errors; ++I)
            F.Send(dsError, QStringLiteral("Duplicate entry (Line:%1)").arg(I + 3));
        for (int I = 0; I < C.Warnings; ++I)
            F.Send(dsExecute, QStringLiteral("No row was changed (Line:%1)").arg(I + 9), true);
        F.Send(dsDone);
        EXPECT_EQ(F.Rows.Rows().last().Text, QString::fromUtf8(C.Closing));
        EXPECT_EQ(F.Rows.ErrorLabel(), QString::fromUtf8(C.Label));
        EXPECT_EQ(F.Rows.ErrorCount(), C.Errors);
        EXPECT_EQ(F.Rows.WarningCount(), C.Warnings);
        int Marked = 0;
        for (const TResultRow& R : F.Rows.Rows())
            if (R.IsWarning) {
                ++Marked;
                EXPECT_FALSE(R.IsError);
            }
        EXPECT_EQ(Marked, C.Warnings);
        // The closing row comes once, however the end is reported.
        F.Send(dsDone);
        F.Send(dsStopped);
        F.Rows.FailRun(QStringLiteral("late"));
        EXPECT_EQ(F.Closings(), 1);
    }
}

TEST(ResultRows, ErrorsInARowSuspendAndSuccessesCountThemAfresh) {
    TFeed F;
    F.Rows.StopOnErrors = 5;
    F.Rows.StartRun();
    for (int I = 0; I < 5; ++I)
        EXPECT_EQ(F.Send(dsError, QStringLiteral("e")), dsError);
    EXPECT_EQ(F.Send(dsError, QStringLiteral("sixth")), dsSuspendTable);

    F.Rows.StartRun();
    for (int I = 0; I < 5; ++I)
        F.Send(dsError, QStringLiteral("e"));
    for (int I = 0; I < 21; ++I)
        F.Send(dsExecute, QStringLiteral("Command executed"));
    // After more than 20 successes the next error is the first in a row again.
    for (int I = 0; I < 5; ++I)
        EXPECT_EQ(F.Send(dsError, QStringLiteral("e")), dsError);
    EXPECT_EQ(F.Send(dsError, QStringLiteral("e")), dsSuspendTable);
}

TEST(ResultRows, StopAndTheEndOfARun) {
    TFeed F;
    F.Rows.StartRun();
    F.Rows.StopLoad();
    EXPECT_EQ(F.Send(dsExecute, QStringLiteral("Command executed")), dsPleaseStop);
    // A stopped run ends: the display does not wait for ever.
    F.Send(dsStopped);
    EXPECT_FALSE(F.Rows.Running());
    EXPECT_EQ(F.Closings(), 1);

    // More than 10,000 errors ask the worker to stop.
    F.Rows.StartRun();
    TDataStatus Last = dsError;
    for (int I = 0; I <= 10000; ++I)
        Last = F.Send(dsError, QStringLiteral("e"));
    EXPECT_EQ(Last, dsPleaseStop);

    // A run that fails before its first batch: one error row with the text, then the end.
    F.Rows.StartRun();
    F.Rows.FailRun(QStringLiteral("Access denied for user 'nobody'"));
    ASSERT_EQ(F.Rows.Rows().size(), 2);
    EXPECT_TRUE(F.Rows.Rows()[0].IsError);
    EXPECT_EQ(F.Rows.Rows()[1].Text, "*** Script completed with 1 error ***");
}

TEST(ResultRows, ASelectShowsOneRowAndErrorsNameTheirLine) {
    TFeed F;
    F.Rows.StartRun();
    F.Send(dsHeader);
    F.Send(dsRow, QStringLiteral("1"));
    F.Send(dsRow, QStringLiteral("2"));
    EXPECT_EQ(F.Rows.Rows().size(), 1);
    EXPECT_EQ(TResultRows::LineOf(QStringLiteral("Error 1062 (Line:42) Duplicate")), 42);
    EXPECT_EQ(TResultRows::LineOf(QStringLiteral("Command executed")), 0);
}

// The grid shows a row's text on one line, trimmed, with the editor's number of the statement's line: the runner
// counts lines from 0, so the first line's statement shows (1) and line 41 (0-based 40) shows (41).
TEST(ResultRows, TheGridShowsOneLineAndTheEditorsLineNumber) {
    TResultRows Rows;
    Rows.StartRun();
    TRowData Row;
    Row.ColData = {{QStringLiteral("Command executed ")}, {QStringLiteral("0")}};
    TDataStatus Status = dsExecute;
    Rows.LoadData(&Row, QString(), Status, 0);
    Status = dsExecute;
    Rows.LoadData(&Row, QString(), Status, 40);
    Row.ColData = {{QStringLiteral("Unknown column (Line:3)\r\nIn: SELECT x")}, {QStringLiteral("1")}};
    Status = dsError;
    Rows.LoadData(&Row, QString(), Status, 0);
    Status = dsDone;
    Rows.LoadData(nullptr, QString(), Status, 0);
    QStringList Shown;
    for (int I = 0; I < Rows.rowCount(); ++I)
        Shown << Rows.data(Rows.index(I, 0), Qt::DisplayRole).toString();
    EXPECT_EQ(Shown, QStringList({"Command executed (1)", "Command executed (41)",
                                  "Unknown column (Line:3) In: SELECT x", "*** Script completed with 1 error ***"}));
    EXPECT_EQ(Rows.Rows()[0].Text, "Command executed ") << "exports keep the row's own text";
}

} // namespace
