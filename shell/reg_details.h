#pragma once

#include <QString>

class TSettingsStore;
class TSystemSettings;

// The application details: the program's folders from the machine settings and the error report. Web requests are
// not built yet, so a report is written to standard error and to the error log in the log folder; nothing is sent.
class TRegDetails {
public:
    TRegDetails(const QString& AppName, const TSettingsStore* Store, TSystemSettings* Settings);

    // The stored project folder ("Project Folder"); the settings' default when the store has none.
    void LoadFolderDetails();
    const QString& ProjectFolder() const { return FProjectFolder; }
    const QString& AppName() const { return FAppName; }

    static QString GetProductName(bool WithVersion);
    static QString AppVersion();

    void SendError(const QString& Msg, int ErrID, bool AllowContact, const QString& Email);
    // Where SendError appends its reports.
    QString ErrorLogFileName() const;
    // What "Copy Text" of the error form appends: the usage, thread and debug traces.
    static QString DiagnosticText();

private:
    QString FAppName;
    const TSettingsStore* FStore;
    TSystemSettings* FSettings;
    QString FProjectFolder;
};
