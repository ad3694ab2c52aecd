#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <functional>

// What generated scripts read from the machine: the clock, the user's locale and a random source. Tests install
// fixed ones so a script is the same on every run.
struct TScriptEnvironment {
    std::function<QDateTime()> Now;
    std::function<QLocale()> Locale;
    // A number from 0 to Range - 1.
    std::function<int(int Range)> Random;
};

// Installs Value for the writers that run after it (main thread only); empty members keep the machine's own.
// Returns the environment that was installed before.
TScriptEnvironment InstallScriptEnvironment(TScriptEnvironment Value);

QDateTime ScriptNow();
QLocale ScriptLocale();
int ScriptRandom(int Range);
// The current date and time as the user's locale writes them: its short date and its long time of day.
QString ScriptTimeStamp();
// A date and time in the same form.
QString ScriptDateTimeText(const QDateTime& Value);

// Installs an environment for one scope and puts the previous one back at its end.
class TScriptEnvironmentScope {
public:
    explicit TScriptEnvironmentScope(TScriptEnvironment Value)
        : FPrevious(InstallScriptEnvironment(std::move(Value))) {}
    ~TScriptEnvironmentScope() { InstallScriptEnvironment(std::move(FPrevious)); }
    TScriptEnvironmentScope(const TScriptEnvironmentScope&) = delete;
    TScriptEnvironmentScope& operator=(const TScriptEnvironmentScope&) = delete;

private:
    TScriptEnvironment FPrevious;
};
