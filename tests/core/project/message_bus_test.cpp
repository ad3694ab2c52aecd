/*
 * Checks the delivery of messages to forms and the run list of the command line. A TFakeForm can
 * be reached by name once it is constructed, and it records what arrives. Sends run the handlers
 * before they return, while posts wait until Pump runs the Qt event loop, so tests look at the
 * records on both sides of a Pump. The closing flag and the command line mode are shared by the
 * whole process, and the tests that set them put them back.
 */
#include "core/project/message_bus.h"
#include "core/project/process_events.h"

#include <QCoreApplication>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <thread>

namespace {

class TFakeForm : public TMessageReceiver {
public:
    explicit TFakeForm(const QString& Name) : TMessageReceiver(Name) {}
    // The error is copied out of the message, so a test can read it after delivery. The result of
    // 1 is what a waiting sender reads back. The hook runs last, when the message is already
    // recorded, because it may destroy other forms.
    void HandleMessage(TMessageRec& Message) override {
        Got.push_back(Message.Msg);
        if (Message.Error) Errors.push_back(*Message.Error);
        Message.Result = 1;
        if (OnMessage) OnMessage();
    }
    std::vector<int> Got;
    std::vector<TErrorRec> Errors;
    std::function<void()> OnMessage;
};

// Runs the events waiting on the calling thread. The tests call it on the main thread, where the
// receivers live.
void Pump() {
    QCoreApplication::processEvents();
}

} // namespace

TEST(MessageBus, SendRunsHandlersAtOncePostLater) {
    TFakeForm a(QStringLiteral("fOne")), b(QStringLiteral("fTwo"));
    EXPECT_EQ(BroadcastToForms(MakeMessageRec(7, 0, 0), false), 2);
    EXPECT_EQ(a.Got, std::vector<int>{7});
    EXPECT_EQ(b.Got, std::vector<int>{7});
    EXPECT_EQ(PostToAllForms(MakeMessageRec(8, 0, 0)), 2);
    EXPECT_EQ(a.Got.size(), 1u);
    Pump();
    EXPECT_EQ(a.Got, (std::vector<int>{7, 8}));
    EXPECT_EQ(b.Got, (std::vector<int>{7, 8}));
}

TEST(MessageBus, ClosingFlagSilencesTheBusButCountsForms) {
    TFakeForm a(QStringLiteral("fOne"));
    SetProgramClosing(true);
    // The return value counts the forms that exist, not those that handled the message, so it is 1
    // although nothing is delivered.
    EXPECT_EQ(BroadcastToForms(MakeMessageRec(7, 0, 0), false), 1);
    PostToMaster(MakeMessageRec(9, 0, 0));
    SetProgramClosing(false);
    Pump();
    EXPECT_TRUE(a.Got.empty());
}

// Receivers live on the main thread: a worker's send is handled there, with the worker waiting for the result, and
// closing on the main thread silences the workers too.
TEST(MessageBus, SendsFromWorkersAreHandledOnTheMainThread) {
    TFakeForm a(QStringLiteral("fProjectManager"));
    std::thread::id handledOn;
    a.OnMessage = [&] { handledOn = std::this_thread::get_id(); };
    std::atomic<bool> done = false;
    // A plain variable is enough: the worker writes it before setting done, and it is read only
    // after the join.
    qintptr result = 0;
    std::thread worker([&] {
        TMessageRec m = MakeMessageRec(5, 0, 0);
        SendToProjectManager(m);
        result = m.Result;
        done = true;
    });
    // The main thread must keep handling events here. The worker is blocked until its message is
    // handled on this thread, so joining it straight away would leave both waiting for ever.
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    worker.join();
    EXPECT_EQ(a.Got, std::vector<int>{5});
    EXPECT_EQ(handledOn, std::this_thread::get_id());
    EXPECT_EQ(result, 1);

    SetProgramClosing(true);
    std::thread closing([] {
        EXPECT_TRUE(ProgramClosing());
        EXPECT_EQ(BroadcastToForms(MakeMessageRec(6, 0, 0), false), 1);
        PostToMaster(MakeMessageRec(7, 0, 0));
    });
    // No events are pumped this time: while the program is closing, the worker's send returns
    // without waiting for the main thread, so a plain join ends.
    closing.join();
    SetProgramClosing(false);
    Pump();
    EXPECT_EQ(a.Got, std::vector<int>{5});
}

TEST(MessageBus, FormsClosedOrDestroyingAreSkipped) {
    auto second = std::make_unique<TFakeForm>(QStringLiteral("fSecond"));
    TFakeForm first(QStringLiteral("fFirst"));
    TFakeForm third(QStringLiteral("fThird"));
    // The first receiver in order closes another during the broadcast.
    second->OnMessage = [&]() { third.SetDestroying(); };
    first.OnMessage = [&]() { second.reset(); };
    // The form named second was made first and gets the message first; it marks third as being
    // destroyed. Then first gets it and deletes second. The broadcast has to cope with a receiver
    // vanishing and with one closing before its turn.
    BroadcastToForms(MakeMessageRec(5, 0, 0), false);
    EXPECT_TRUE(third.Got.empty());
    EXPECT_EQ(first.Got.size(), 1u);

    // A receiver destroyed before a posted message arrives is skipped.
    auto gone = std::make_unique<TFakeForm>(QStringLiteral("fGone"));
    PostToAllForms(MakeMessageRec(6, 0, 0));
    gone.reset();
    Pump();
    // The hook of first runs again for message 6, which does no harm, since resetting an empty
    // pointer does nothing.
    EXPECT_EQ(first.Got, (std::vector<int>{5, 6}));
}

TEST(MessageBus, TargetedRoutinesFindTheirForm) {
    // The names differ from the wanted ones in case alone, and the form made earliest has such a
    // name, so a lookup that ignored case would pick it. For the master the start of the name is
    // enough: fMasterMain is found, and of two candidates only the earlier one gets the message.
    TFakeForm other(QStringLiteral("fprojectmanager"));
    TFakeForm pm(QStringLiteral("fProjectManager"));
    TFakeForm master1(QStringLiteral("fMasterMain"));
    TFakeForm master2(QStringLiteral("fMaster2"));
    TFakeForm lower(QStringLiteral("fmaster"));
    TMessageRec m = MakeMessageRec(3, 1, 2);
    SendToProjectManager(m);
    EXPECT_EQ(m.Result, 1);
    EXPECT_EQ(pm.Got, std::vector<int>{3});
    EXPECT_TRUE(other.Got.empty());
    PostToProjectManager(MakeMessageRec(4, 0, 0));
    PostToMaster(MakeMessageRec(10, 0, 0));
    Pump();
    EXPECT_EQ(pm.Got, (std::vector<int>{3, 4}));
    EXPECT_EQ(master1.Got, std::vector<int>{10});
    EXPECT_TRUE(master2.Got.empty());
    EXPECT_TRUE(lower.Got.empty());
}

TEST(MessageBus, ErrorsTravelWithTheirMessage) {
    TFakeForm master(QStringLiteral("fMaster"));
    // Without a detail the message stands alone, with no trailing line breaks. A detail follows
    // after an empty line, and the text of an exception after a single line break.
    PostErrorDetail(QStringLiteral("Load failed"), QString());
    PostErrorDetail(QStringLiteral("Load failed"), QStringLiteral("at line 3"), teNoReport);
    PostSilentError(QStringLiteral("Quiet"), std::make_exception_ptr(std::runtime_error("disk full")));
    // Errors posted from several threads at once each arrive whole.
    std::thread t1([] { PostErrorReport(QStringLiteral("from thread 1")); });
    std::thread t2([] { PostErrorReport(QStringLiteral("from thread 2")); });
    t1.join();
    t2.join();
    Pump();
    ASSERT_EQ(master.Errors.size(), 5u);
    EXPECT_EQ(master.Got.front(), WM_ZELVO_ERROR);
    EXPECT_EQ(master.Errors[0].EMsg, QStringLiteral("Load failed"));
    EXPECT_FALSE(master.Errors[0].Silent);
    EXPECT_EQ(master.Errors[1].EMsg, QStringLiteral("Load failed\r\n\r\nat line 3"));
    EXPECT_EQ(master.Errors[1].Mode, teNoReport);
    EXPECT_EQ(master.Errors[2].EMsg, QStringLiteral("Quiet\r\ndisk full"));
    EXPECT_TRUE(master.Errors[2].Silent);
    EXPECT_TRUE(master.Errors[2].E);
    // The first three errors are posted before the threads start, so their places are fixed. The
    // two threads may finish in either order, so their texts are sorted before the comparison.
    QStringList threads{master.Errors[3].EMsg, master.Errors[4].EMsg};
    threads.sort();
    EXPECT_EQ(threads, (QStringList{QStringLiteral("from thread 1"), QStringLiteral("from thread 2")}));
}

TEST(ProcessEvents, CommandLineRunList) {
    // These addresses point to no objects. That works as the run list only stores and compares the
    // pointers, so nothing here may dereference them.
    auto* a = reinterpret_cast<TProjectListItem*>(0x10);
    auto* b = reinterpret_cast<TProjectListItem*>(0x20);
    SetCommandLineMode(false);
    AddCLIItem(a);
    EXPECT_TRUE(CLIRunList().isEmpty());
    EXPECT_FALSE(IsCLIItem(a));
    SetCommandLineMode(true);
    AddCLIItem(a);
    AddCLIItem(b);
    // The second add of the same item leaves no duplicate, because one removal is enough to clear
    // it.
    AddCLIItem(a);
    EXPECT_TRUE(IsCLIItem(a));
    RemoveCLIItem(a);
    EXPECT_FALSE(IsCLIItem(a));
    EXPECT_EQ(CLIRunList(), QList<TProjectListItem*>{b});
    // The run list outlives the test, so it is emptied before the mode is switched off.
    RemoveCLIItem(b);
    SetCommandLineMode(false);
    EXPECT_EQ(MakeEventRec(etiDBList, QStringLiteral("OnDBList")).EventName, QStringLiteral("OnDBList"));
}
