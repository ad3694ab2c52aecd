#include "core/project/closing_flags.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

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
};

TWrites& Writes() {
    // Never destroyed: the ending thread may use it while the program's statics go.
    static auto* W = new TWrites;
    return *W;
}

} // namespace

TCloseWriting::TCloseWriting() {
    TWrites& W = Writes();
    std::unique_lock Hold(W.Lock);
    // The end has begun: this write waits for it rather than be cut half way.
    W.Changed.wait(Hold, [&] { return !W.Ending; });
    ++W.Open;
}

TCloseWriting::~TCloseWriting() {
    TWrites& W = Writes();
    {
        const std::lock_guard Hold(W.Lock);
        --W.Open;
        W.LastEnd = std::chrono::steady_clock::now();
    }
    W.Changed.notify_all();
}

void EndAfterQuietGrace(std::chrono::milliseconds Grace, int Code) {
    std::thread([Grace, Code] {
        TWrites& W = Writes();
        std::unique_lock Hold(W.Lock);
        auto Due = std::chrono::steady_clock::now() + Grace;
        for (;;) {
            if (W.Open > 0) {
                W.Changed.wait(Hold, [&] { return W.Open == 0; });
            } else {
                Due = std::max(Due, W.LastEnd + Grace);
                if (std::chrono::steady_clock::now() >= Due) break;
                W.Changed.wait_until(Hold, Due);
            }
        }
        W.Ending = true;
        std::fflush(nullptr);
        std::_Exit(Code != 0 ? Code : -1);
    }).detach();
}
