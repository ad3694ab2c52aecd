/*
 * Runs TErrorHandler without a window, real time or a network. The fixture hands it hooks that
 * read a clock set by the test and write down the boxes, notes, forms, reports and exit codes it
 * asks for. A test raises errors, moves the clock and reads these lists, which shows the throttle,
 * the limit on errors and the paths with and without a reporter. The last test works on the error
 * form itself.
 */
#include "shell/error_handler.h"

#include "core/base/usage_trace.h"
#include "core/project/message_bus.h"
#include "shell/error_form.h"
#include "tests/shell/shell_test_support.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>
#include <vector>

namespace {

// The clock counts in days, so one second is 1/86400.
constexpr double CSecond = 1.0 / 86400.0;

struct TReport {
    QString Msg;
    int ID;
    bool Contact;
    QString Email;
    // What ReportingError() said at the moment of sending, which can no longer be seen once the
    // handler has returned.
    bool ReportingWhileSent;
};

// A handler over a clock the test moves and sinks that record what it showed, sent and ended.
class ErrorHandler : public testing::Test {
protected:
    // Also called by hand in the test of the 101st error, to get a new handler in the middle of a
    // test.
    void SetUp() override {
        ClearTraces();
        TErrorHandlerHooks H;
        H.Now = [this] { return Now; };
        H.Closing = [this] { return Closing; };
        H.ShowBox = [this](const QString& T) { Boxes.append(T); };
        H.ShowNote = [this](const QString& T, int Ms) {
            Notes.append(T);
            NoteMs = Ms;
        };
        H.HaveReporter = [this] { return HaveReporter; };
        H.SendError = [this](const QString& M, int ID, bool C, const QString& E) {
            // Tries to record a trace code during the send. If the trace is really stopped,
            // nothing of it remains afterwards.
            AddTrace(77);
            Reports.push_back({M, ID, C, E, ReportingError()});
        };
        H.ShowErrorForm = [this](const QString& T) { Forms.append(T); };
        H.SetNextCheck = [this](double D) { NextCheck = D; };
        H.Terminate = [this](int Code) { ExitCodes.push_back(Code); };
        Handler = std::make_unique<TErrorHandler>(std::move(H));
    }
    // The reporting flag and the trace belong to the process, so they are cleared for the next
    // test.
    void TearDown() override {
        SetReportingError(false);
        ClearTraces();
    }
    // Sets the clock to a time counted from the start, not from the previous call.
    void At(double Seconds) { Now = CStart + Seconds * CSecond; }

    static constexpr double CStart = 46000.25;
    double Now = CStart;
    bool Closing = false;
    bool HaveReporter = true;
    double NextCheck = 0;
    QStringList Boxes, Notes, Forms;
    int NoteMs = 0;
    std::vector<TReport> Reports;
    std::vector<int> ExitCodes;
    std::unique_ptr<TErrorHandler> Handler;
};

TEST_F(ErrorHandler, ReportsAtMostOnceIn15WholeSeconds) {
    Handler->GenericError("first");
    // 14.9 seconds count as 14, so this error is held back; at 15 the next one goes out. It is
    // still counted, and it does not restart the wait, or the third error would come a mere 0.1
    // seconds after it.
    At(14.9);
    Handler->GenericError("too soon");
    At(15);
    Handler->GenericError("third");
    EXPECT_EQ(Handler->TotalErrorCount, 3);
    ASSERT_EQ(Reports.size(), 2u);
    EXPECT_EQ(Reports[0].Msg, "first");
    EXPECT_EQ(Reports[1].Msg, "third");
    // An error reported without the form goes out with ID 99, no permission to contact and
    // "Hidden" as the address.
    EXPECT_EQ(Reports[0].ID, 99);
    EXPECT_FALSE(Reports[0].Contact);
    EXPECT_EQ(Reports[0].Email, "Hidden");
    EXPECT_DOUBLE_EQ(NextCheck, Now);
    EXPECT_DOUBLE_EQ(Handler->LastErrorTime, Now);
    // The report is prepared with the trace stopped, and the trace runs again afterwards.
    EXPECT_TRUE(Reports[0].ReportingWhileSent);
    EXPECT_FALSE(ReportingError());
    // The code 77 that the sink tried to add is not there.
    EXPECT_EQ(TraceToText(), "");
}

TEST_F(ErrorHandler, The101stErrorEndsTheProgramWithAFailureCodeAtAnyInterval) {
    for (const double Interval : {0.0, 20.0}) {
        // A new handler starts again at zero errors. SetUp does not empty the recorded lists,
        // which is why the loop clears them at its end.
        SetUp();
        for (int I = 0; I < 100; ++I) {
            At(I * Interval);
            Handler->GenericError("again");
        }
        EXPECT_TRUE(ExitCodes.empty());
        const size_t Reported = Reports.size();
        // At interval 0 the errors fall on the same moment and one report passes the throttle; 20
        // seconds apart, all 100 do. The limit must not depend on how many were reported.
        EXPECT_EQ(Reported, Interval == 0 ? 1u : 100u);
        At(100 * Interval);
        Handler->GenericError("one too many");
        EXPECT_EQ(ExitCodes, std::vector<int>{-1}) << "interval " << Interval;
        // The error that ends the program is not reported itself.
        EXPECT_EQ(Reports.size(), Reported);
        Reports.clear();
        ExitCodes.clear();
    }
}

TEST_F(ErrorHandler, ResourceAndClipboardErrorsShowTheirMessageAndAreReported) {
    // Recognised inside a longer message and in mixed case. The box shows advice in place of the
    // raw text, whereas the clipboard error below keeps its own words and appears as a note for
    // 10000 ms.
    Handler->GenericError("Win32: OUT OF Resources");
    EXPECT_EQ(Boxes, QStringList{"Too many tabs open. Try closing one or more tabs."});
    // Beyond the 15 seconds, so the throttle does not hide the second report.
    At(20);
    Handler->GenericError("Cannot open Clipboard");
    EXPECT_EQ(Notes, QStringList{"Cannot open Clipboard"});
    EXPECT_EQ(NoteMs, 10000);
    EXPECT_EQ(Reports.size(), 2u);
    EXPECT_EQ(Boxes.size(), 1);
}

TEST_F(ErrorHandler, SilentErrorsAreReportedAtOnceAndNotCounted) {
    Handler->GenericError("loud");
    // One second after a reported error an ordinary one would be held back; the silent one is sent
    // and leaves the count at 1.
    At(1);
    TErrorRec Silent;
    Silent.EMsg = "quiet";
    Silent.Silent = true;
    Handler->HandleErr(Silent);
    EXPECT_EQ(Handler->TotalErrorCount, 1);
    ASSERT_EQ(Reports.size(), 2u);
    EXPECT_EQ(Reports[1].Msg, "quiet");
    // A posted error that is not silent goes through the throttle.
    TErrorRec Posted;
    Posted.EMsg = "posted";
    // Counted but not sent, since the last report is less than 15 seconds old.
    Handler->HandleErr(Posted);
    EXPECT_EQ(Handler->TotalErrorCount, 2);
    EXPECT_EQ(Reports.size(), 2u);
}

TEST_F(ErrorHandler, NothingWhileClosing) {
    Closing = true;
    Handler->GenericError("late");
    EXPECT_EQ(Handler->TotalErrorCount, 0);
    EXPECT_TRUE(Reports.empty());
}

TEST_F(ErrorHandler, WithoutReporterTheFormReportsWhenDone) {
    HaveReporter = false;
    Handler->GenericError("no details object");
    EXPECT_EQ(Forms, QStringList{"no details object"});
    // The flag stays up while the form is open, because the report is not finished until
    // ErrorFormDone sends the edited text. That report carries ID 0 and the user's own choice
    // about contact.
    EXPECT_TRUE(ReportingError());
    Handler->ErrorFormDone("edited text", true, "me@example.org");
    EXPECT_FALSE(ReportingError());
    ASSERT_EQ(Reports.size(), 1u);
    EXPECT_EQ(Reports[0].ID, 0);
    EXPECT_TRUE(Reports[0].Contact);
    EXPECT_EQ(Reports[0].Email, "me@example.org");
}

TEST(ErrorForm, ContactNeedsAnAddressAndBreaksBecomeLines) {
    TfError Form;
    bool Done = false;
    // Runs inside bCloseClick. By then the tick must be gone, since permission to contact is of no
    // use without an address.
    Form.OnErrDone = [&](TfError* F) {
        Done = true;
        EXPECT_FALSE(F->cbTell->isChecked());
    };
    Form.Load("one<BR>two<br>three");
    EXPECT_EQ(Form.mError->toPlainText(), "one\ntwo\nthree");
    Form.cbTell->setChecked(true);
    Form.bCloseClick();
    EXPECT_TRUE(Done);

    // Without the permission the address is dropped.
    Form.OnErrDone = nullptr;
    Form.cbTell->setChecked(false);
    Form.eEmail->setText("me@example.org");
    Form.bCloseClick();
    EXPECT_EQ(Form.eEmail->text(), "");
}

} // namespace
