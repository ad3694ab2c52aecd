#pragma once

#include "core/script/script_exec.h"

#include <QString>
#include <QStringList>

#include <ostream>

// What a runner handed to its owner, one line per event: "Q@3 select 1" is a batch run as a query whose
// delimiter stands on line 3, "B@..." a batch that is no query, "P@..." a print text. Texts are trimmed and
// their line breaks written "\n".
struct TScriptLog {
    QStringList Events;
    bool Result = false;
};

inline QString LogText(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text.trimmed();
}

inline void RecordEvents(TScriptExec2& exec, QStringList& events) {
    exec.OnRunScript = [&events](TScriptExec2*, const QString& script, bool select, bool&, int rows, QString&) {
        events << QStringLiteral("%1@%2 %3").arg(QChar(select ? u'Q' : u'B')).arg(rows).arg(LogText(script));
    };
    exec.OnPrint = [&events](TScriptExec2*, const QString& text, bool, bool&, int rows) {
        events << QStringLiteral("P@%1 %2").arg(rows).arg(LogText(text));
    };
}

// Runs a script loaded by load (text or file) and gathers its events.
template <typename TLoad> TScriptLog RunLoaded(TLoadType lang, TLoad load) {
    TScriptLog log;
    TScriptExec2 exec;
    RecordEvents(exec, log.Events);
    exec.SetLang(lang);
    load(exec);
    log.Result = exec.ProcessScript();
    exec.Finish();
    return log;
}

inline TScriptLog RunScript(TLoadType lang, const QString& script) {
    return RunLoaded(lang, [&](TScriptExec2& exec) { exec.Load(script); });
}

inline TScriptLog RunScriptFile(TLoadType lang, const QString& fileName) {
    return RunLoaded(lang, [&](TScriptExec2& exec) { exec.LoadFromFile(fileName); });
}

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << s.toStdString();
}
