#pragma once

#include "compare/script_environment.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

// A fixed clock, locale and random source, so whole scripts compare byte for byte with their golden files.
inline TScriptEnvironment PinnedEnvironment() {
    TScriptEnvironment Env;
    Env.Now = [] { return QDateTime(QDate(2026, 3, 14), QTime(9, 26, 53)); };
    Env.Locale = [] { return QLocale(QLocale::English, QLocale::UnitedKingdom); };
    Env.Random = [](int) { return 42; };
    return Env;
}
