#pragma once

#include <QString>
#include <atomic>
#include <exception>
#include <memory>

// The message bus between forms: numbered messages sent (handled before the call returns) or posted (handled later
// on the main thread's event loop) to every live receiver, to the project manager or to the main window.
// Receivers are registered on the main thread and handle every message there: posting is safe from any thread, and
// a send from another thread waits until the main thread has handled it.

enum TErrorMode { teReport, teNoReport, teHidden };

// An error handed to the main window. It travels inside the posted message, so errors posted close together from
// several threads each arrive whole.
struct TErrorRec {
    QString EMsg;
    std::exception_ptr E;
    TErrorMode Mode = teReport;
    bool Silent = false;
};

class TPersistent;

struct TMessageRec {
    int Msg = 0;
    qintptr WParam = 0;
    qintptr LParam = 0;
    qintptr Result = 0;
    // Set for the error message only.
    std::shared_ptr<const TErrorRec> Error;
    // Texts and objects travel by value, so a posted message outlives its sender's copy (note texts, error and
    // answer texts, an object kind's name, an e-mail to send).
    QString Text;
    std::shared_ptr<TPersistent> Object;
};

constexpr int WM_ZELVO_ERROR = 11073;

// A form, as the bus sees it. Registers itself when made and leaves the bus when destroyed.
class TMessageReceiver {
public:
    explicit TMessageReceiver(QString AName);
    virtual ~TMessageReceiver();
    TMessageReceiver(const TMessageReceiver&) = delete;
    TMessageReceiver& operator=(const TMessageReceiver&) = delete;

    const QString& Name() const { return FName; }
    // A receiver that is being destroyed gets no more messages.
    void SetDestroying() { FDestroying = true; } // safe from any thread
    bool Destroying() const { return FDestroying; }

    virtual void HandleMessage(TMessageRec& Message) = 0;

private:
    QString FName;
    quint64 FBusID = 0;
    std::atomic<bool> FDestroying = false;
};

TMessageRec MakeMessageRec(int Msg, qintptr WParam, qintptr LParam);
// Every live receiver, in order of registration; returns the number of receivers.
int BroadcastToForms(const TMessageRec& Message, bool Post);
int PostToAllForms(const TMessageRec& Message);
// The first receiver named exactly "fProjectManager".
void SendToProjectManager(TMessageRec& Message);
void PostToProjectManager(const TMessageRec& Message);
// The first receiver whose name contains "Master" (case-sensitive). Safe from any thread.
void PostToMaster(const TMessageRec& Message);

// The program's closing flag: while set, the bus delivers nothing from any thread.
void SetProgramClosing(bool Value);
bool ProgramClosing();

// Error reports to the main window (message 11073 carrying the record). Safe from any thread.
void PostError(const QString& Text, std::exception_ptr E = nullptr, TErrorMode Mode = teReport);
void PostSilentError(const QString& Text, std::exception_ptr E = nullptr, TErrorMode Mode = teReport);
void PostErrorDetail(const QString& Text, const QString& Detail, TErrorMode Mode = teReport);
void PostErrorReport(const QString& Text, std::exception_ptr E = nullptr);
// The message text of an exception held by an error record; empty without one.
QString ExceptionText(const std::exception_ptr& E);
