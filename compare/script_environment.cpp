#include "compare/script_environment.h"

#include <QRandomGenerator>

namespace {

TScriptEnvironment& Installed() {
    static TScriptEnvironment Env;
    return Env;
}

} // namespace

TScriptEnvironment InstallScriptEnvironment(TScriptEnvironment Value) {
    TScriptEnvironment Previous = std::move(Installed());
    Installed() = std::move(Value);
    return Previous;
}

QDateTime ScriptNow() {
    return Installed().Now ? Installed().Now() : QDateTime::currentDateTime();
}

QLocale ScriptLocale() {
    return Installed().Locale ? Installed().Locale() : QLocale::system();
}

int ScriptRandom(int Range) {
    if (Range <= 0) return 0;
    if (Installed().Random) return Installed().Random(Range);
    return int(QRandomGenerator::global()->bounded(quint32(Range)));
}

QString ScriptTimeStamp() {
    return ScriptDateTimeText(ScriptNow());
}

QString ScriptDateTimeText(const QDateTime& Now) {
    const QLocale Locale = ScriptLocale();
    // The long time of day without a zone: the header states the local time of the machine that wrote it.
    const QString Format = Locale.timeFormat(QLocale::LongFormat);
    QString TimeFormat;
    bool Quoted = false;
    for (const QChar C : Format) {
        if (C == u'\'') Quoted = !Quoted;
        if (Quoted || C != u't') TimeFormat += C;
    }
    return Locale.toString(Now.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           Locale.toString(Now.time(), TimeFormat.trimmed());
}
