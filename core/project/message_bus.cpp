#include "core/project/message_bus.h"

#include "core/base/errors.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <atomic>
#include <mutex>
#include <vector>

namespace {

struct TBusEntry {
    quint64 ID;
    TMessageReceiver* Receiver;
};

std::mutex& BusLock() {
    static std::mutex lock;
    return lock;
}

std::vector<TBusEntry>& Receivers() {
    static std::vector<TBusEntry> list;
    return list;
}

quint64 GNextID = 1;
// Program-wide: closing on the main thread also silences the workers.
std::atomic<bool> GClosing = false;

// The receiver with that id when it is still registered and not being destroyed. Caller holds the lock.
TMessageReceiver* LiveReceiver(quint64 ID) {
    for (const TBusEntry& e : Receivers())
        if (e.ID == ID) return e.Receiver->Destroying() ? nullptr : e.Receiver;
    return nullptr;
}

TMessageReceiver* FindLive(quint64 ID) {
    std::lock_guard guard(BusLock());
    return LiveReceiver(ID);
}

template <class Pred> quint64 FirstMatching(Pred pred) {
    std::lock_guard guard(BusLock());
    for (const TBusEntry& e : Receivers())
        if (pred(e.Receiver->Name())) return e.ID;
    return 0;
}

// Receivers live on the main thread: a message sent from another thread is handled there, and the sender waits.
void Send(quint64 ID, TMessageRec& Message) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread()) {
        if (ID == 0) return;
        // Qt's wait orders the two threads, but in code the thread sanitizer cannot see: the sender and the handler
        // also pass this lock, so what each wrote to the message is seen by the other in every build.
        std::mutex handoff;
        handoff.lock();
        handoff.unlock();
        QMetaObject::invokeMethod(
            app,
            [ID, &Message, &handoff]() {
                std::lock_guard handled(handoff);
                if (GClosing) return;
                if (TMessageReceiver* r = FindLive(ID)) r->HandleMessage(Message);
            },
            Qt::BlockingQueuedConnection);
        std::lock_guard answered(handoff);
        return;
    }
    if (TMessageReceiver* r = FindLive(ID)) r->HandleMessage(Message);
}

// Queued to the main thread; the receiver is looked up again on delivery, so one destroyed meanwhile is skipped.
void Post(quint64 ID, const TMessageRec& Message) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || ID == 0) return;
    QMetaObject::invokeMethod(
        app,
        [ID, Message]() {
            if (GClosing) return;
            TMessageRec m = Message;
            Send(ID, m);
        },
        Qt::QueuedConnection);
}

std::shared_ptr<TErrorRec> MakeError(const QString& Text, std::exception_ptr E, TErrorMode Mode, bool Silent) {
    auto rec = std::make_shared<TErrorRec>();
    rec->EMsg = E ? Text + QStringLiteral("\r\n") + ExceptionText(E) : Text;
    rec->E = E;
    rec->Mode = Mode;
    rec->Silent = Silent;
    return rec;
}

void PostErrorRec(std::shared_ptr<const TErrorRec> Rec) {
    TMessageRec m = MakeMessageRec(WM_ZELVO_ERROR, 0, 0);
    m.Error = std::move(Rec);
    PostToMaster(m);
}

} // namespace

TMessageReceiver::TMessageReceiver(QString AName) : FName(std::move(AName)) {
    std::lock_guard guard(BusLock());
    FBusID = GNextID++;
    Receivers().push_back({FBusID, this});
}

TMessageReceiver::~TMessageReceiver() {
    std::lock_guard guard(BusLock());
    auto& list = Receivers();
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->ID == FBusID) {
            list.erase(it);
            break;
        }
}

TMessageRec MakeMessageRec(int Msg, qintptr WParam, qintptr LParam) {
    TMessageRec m;
    m.Msg = Msg;
    m.WParam = WParam;
    m.LParam = LParam;
    return m;
}

int BroadcastToForms(const TMessageRec& Message, bool Post) {
    std::vector<quint64> ids;
    {
        std::lock_guard guard(BusLock());
        for (const TBusEntry& e : Receivers())
            ids.push_back(e.ID);
    }
    const int count = int(ids.size());
    if (GClosing) return count;
    // A receiver closed by a handler during the walk is skipped: each step looks it up again.
    for (quint64 id : ids) {
        if (GClosing) break;
        TMessageRec m = Message;
        if (Post)
            ::Post(id, m);
        else
            Send(id, m);
    }
    return count;
}

int PostToAllForms(const TMessageRec& Message) {
    return BroadcastToForms(Message, true);
}

void SendToProjectManager(TMessageRec& Message) {
    if (GClosing) return;
    Send(FirstMatching([](const QString& n) { return n == QLatin1String("fProjectManager"); }), Message);
}

void PostToProjectManager(const TMessageRec& Message) {
    if (GClosing) return;
    Post(FirstMatching([](const QString& n) { return n == QLatin1String("fProjectManager"); }), Message);
}

void PostToMaster(const TMessageRec& Message) {
    if (GClosing) return;
    Post(FirstMatching([](const QString& n) { return n.contains(QLatin1String("Master"), Qt::CaseSensitive); }),
         Message);
}

void SetProgramClosing(bool Value) {
    GClosing = Value;
}

bool ProgramClosing() {
    return GClosing;
}

QString ExceptionText(const std::exception_ptr& E) {
    if (!E) return {};
    try {
        std::rethrow_exception(E);
    } catch (const EZelvoError& e) {
        return e.Message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        // An error record may carry anything; this is where it is given a text.
        return QStringLiteral("Unknown error");
    }
}

void PostError(const QString& Text, std::exception_ptr E, TErrorMode Mode) {
    PostErrorRec(MakeError(Text, E, Mode, false));
}

void PostSilentError(const QString& Text, std::exception_ptr E, TErrorMode Mode) {
    PostErrorRec(MakeError(Text, E, Mode, true));
}

void PostErrorDetail(const QString& Text, const QString& Detail, TErrorMode Mode) {
    PostError(Detail.isEmpty() ? Text : Text + QStringLiteral("\r\n\r\n") + Detail, nullptr, Mode);
}

void PostErrorReport(const QString& Text, std::exception_ptr E) {
    PostError(Text, E, teReport);
}
