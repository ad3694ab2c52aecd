#pragma once

#include <QString>

#include <memory>

// Keeps the machine from going idle (suspend, screen lock) while long work runs: a logind idle inhibitor over the
// system D-Bus, held until Release or destruction. Without a bus or logind nothing is held and nothing fails.
class TIdleInhibitor {
public:
    TIdleInhibitor();
    ~TIdleInhibitor();
    TIdleInhibitor(const TIdleInhibitor&) = delete;
    TIdleInhibitor& operator=(const TIdleInhibitor&) = delete;

    // True when an inhibitor is held afterwards.
    bool Acquire(const QString& Why);
    void Release();
    bool Held() const { return FFd >= 0; }

private:
    int FFd = -1;
};
