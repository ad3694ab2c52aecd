#include "shell/reg_details.h"

#include "core/base/usage_trace.h"
#include "core/settings/system_settings.h"
#include "platform/os/settings_store.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <cstdio>

TRegDetails::TRegDetails(const QString& AppName, const TSettingsStore* Store, TSystemSettings* Settings)
    : FAppName(AppName), FStore(Store), FSettings(Settings) {}

void TRegDetails::LoadFolderDetails() {
    AddTrace(7201);
    const QString Default = FSettings ? FSettings->ReadProjectFolder() : QString();
    QString Folder = FStore ? FStore->ReadString(kProgramKey, kProjectFolderValue) : QString();
    FProjectFolder = Folder.trimmed().isEmpty() ? Default : IncludeTrailingPathDelimiter(Folder);
}

QString TRegDetails::GetProductName(bool WithVersion) {
    return WithVersion ? QStringLiteral("SQL Zelvo ") + AppVersion() : QStringLiteral("SQL Zelvo");
}

QString TRegDetails::AppVersion() {
    return QStringLiteral("6.0");
}

QString TRegDetails::DiagnosticText() {
    return QStringLiteral("Trace: ") + TraceToText() + QStringLiteral("\nThreads: ") + ThreadTraceToText() +
           QStringLiteral("\nDebug: ") + DebugTraceToText();
}

QString TRegDetails::ErrorLogFileName() const {
    const QString Folder = FSettings ? FSettings->ReadLogFolder() : QString();
    return IncludeTrailingPathDelimiter(Folder.isEmpty() ? QDir::tempPath() : Folder) +
           QStringLiteral("SQLZelvoErrors.log");
}

void TRegDetails::SendError(const QString& Msg, int ErrID, bool AllowContact, const QString& Email) {
    AddTrace(7210);
    QString Report;
    QTextStream Out(&Report);
    Out << QDateTime::currentDateTime().toString(Qt::ISODate) << " error report " << ErrID << ": " << Msg << '\n'
        << "comment: " << TraceToText() << '\n';
    if (AllowContact) Out << "contact: " << Email << '\n';
    std::fputs(Report.toLocal8Bit().constData(), stderr);
    QFile Log(ErrorLogFileName());
    if (Log.open(QIODevice::Append | QIODevice::Text)) Log.write(Report.toUtf8());
}
