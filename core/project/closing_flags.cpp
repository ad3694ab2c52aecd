#include "core/project/closing_flags.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace {

thread_local bool TClosing = false;
thread_local bool TCloseRequested = false;

} // namespace

bool ThreadClosing() {
    return TClosing;
}

void SetThreadClosing(bool Value) {
    TClosing = Value;
}

bool ThreadCloseRequested() {
    return TCloseRequested;
}

void SetThreadCloseRequested(bool Value) {
    TCloseRequested = Value;
}

namespace {

struct TWrites {
    std::mutex Lock;
    std::condition_variable Changed;
    int Open = 0;
    bool Ending = false;
    std::chrono::steady_clock::time_point LastEnd{};
    // How long writes were open in all, and since when they are now: the hard end gives that time back to the grace
    // however late it notices a write began.
    std::chrono::steady_clock::duration Held{};
    std::chrono::steady_clock::time_point OpenSince{};
};

// Changes the open writes by By, under the lock.
void Shift(TWrites& W, int By) {
    const auto Now = std::chrono::steady_clock::now();
    if (W.Open > 0 && W.Open + By <= 0) W.Held += Now - W.OpenSince;
    if (W.Open <= 0 && W.Open + By > 0) W.OpenSince = Now;
    W.Open += By;
}

// The time writes have been open in all, under the lock.
std::chrono::steady_clock::duration HeldSoFar(const TWrites& W) {
    return W.Open > 0 ? W.Held + (std::chrono::steady_clock::now() - W.OpenSince) : W.Held;
}

TWrites& Writes() {
    // Never destroyed: the ending thread may use it while the program's statics go.
    static auto* W = new TWrites;
    return *W;
}

// The writes this thread holds open, which a wait of its for a worker lends to the hard end.
thread_local int THeldHere = 0;

std::atomic<std::chrono::steady_clock::rep> GCloseBound{0};

} // namespace

TCloseWriting::TCloseWriting() {
    TWrites& W = Writes();
    std::unique_lock Hold(W.Lock);
    // The end has begun: this write waits for it rather than be cut half way.
    W.Changed.wait(Hold, [&] { return !W.Ending; });
    Shift(W, 1);
    ++THeldHere;
}

TCloseWriting::~TCloseWriting() {
    TWrites& W = Writes();
    {
        const std::lock_guard Hold(W.Lock);
        Shift(W, -1);
        --THeldHere;
        W.LastEnd = std::chrono::steady_clock::now();
    }
    W.Changed.notify_all();
}

TWorkerWait::TWorkerWait() {
    TWrites& W = Writes();
    {
        const std::lock_guard Hold(W.Lock);
        FLent = THeldHere;
        Shift(W, -FLent);
    }
    W.Changed.notify_all();
}

TWorkerWait::~TWorkerWait() {
    TWrites& W = Writes();
    std::unique_lock Hold(W.Lock);
    // Once the end has begun, what this thread holds is not taken up again.
    W.Changed.wait(Hold, [&] { return !W.Ending; });
    Shift(W, FLent);
}

void GuardQuietCloseToTheEnd() {
    thread_local bool Guarded = false;
    if (std::exchange(Guarded, true)) return;
    // Never freed: the process ends with it held. Listed where the leak check sees it, which a thread's own storage
    // is not.
    struct TKept {
        std::mutex Lock;
        std::vector<const TCloseWriting*> Held;
    };
    static auto* Kept = new TKept;
    const TCloseWriting* Held = new TCloseWriting;
    const std::lock_guard Hold(Kept->Lock);
    Kept->Held.push_back(Held);
}

std::chrono::steady_clock::time_point QuietCloseBound() {
    return std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(GCloseBound.load()));
}

namespace {

struct TNote {
    const TCutRunNote* Owner;
    std::string Text;
    bool Said = false;
};

struct TNotes {
    std::mutex Lock;
    std::vector<TNote> Held;
};

TNotes& Notes() {
    // Never destroyed, as the writes: the ending thread reads it.
    static auto* N = new TNotes;
    return *N;
}

} // namespace

TCutRunNote::TCutRunNote(std::string Text) {
    TNotes& N = Notes();
    const std::lock_guard Hold(N.Lock);
    N.Held.push_back({this, std::move(Text)});
}

TCutRunNote::~TCutRunNote() {
    TNotes& N = Notes();
    const std::lock_guard Hold(N.Lock);
    std::erase_if(N.Held, [this](const TNote& Note) { return Note.Owner == this; });
}

std::vector<std::string> TakeCutRunNotes() {
    TNotes& N = Notes();
    const std::lock_guard Hold(N.Lock);
    std::vector<std::string> Texts;
    for (TNote& Note : N.Held)
        if (!std::exchange(Note.Said, true)) Texts.push_back(Note.Text);
    return Texts;
}

void EndAfterQuietGrace(std::chrono::milliseconds Grace, int Code) {
    const auto Bound = std::chrono::steady_clock::now() + Grace;
    GCloseBound = std::max(GCloseBound.load(), Bound.time_since_epoch().count());
    std::thread([Grace, Code] {
        TWrites& W = Writes();
        std::unique_lock Hold(W.Lock);
        const auto Start = std::chrono::steady_clock::now();
        const auto HeldBefore = HeldSoFar(W);
        for (;;) {
            if (W.Open > 0) {
                W.Changed.wait(Hold, [&] { return W.Open == 0; });
                continue;
            }
            // Time held by writes is no time of the grace: a wait for a worker has the whole of it.
            const auto Due = std::max(Start + Grace + (W.Held - HeldBefore), W.LastEnd + Grace);
            if (std::chrono::steady_clock::now() >= Due) break;
            W.Changed.wait_until(Hold, Due);
        }
        W.Ending = true;
        for (const std::string& Note : TakeCutRunNotes())
            std::fprintf(stderr, "%s\n", Note.c_str());
        std::fflush(nullptr);
        std::_Exit(Code != 0 ? Code : -1);
    }).detach();
}
