#pragma once

// The configurator's engine: works out and makes the program's folders, writes the main program and its menu
// entry, stores the folders where the main program reads them, and removes the program again. Every operation
// answers a Boolean and leaves its text in Alert, Error or Warning; none raises.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;
class TRegDetails;
class TSettingsStore;
class TSystemSettings;

class TMasterConfig {
public:
    explicit TMasterConfig(QWidget* AForm);
    ~TMasterConfig();

    QString APP_PROGNAME;
    int DontProceed = 20; // 55 once StartUp completed; callers go on only above 54
    QString Error;
    QString Alert;
    QString Warning;
    QString LinkDesc;
    QString LinkName;

    std::unique_ptr<TRegDetails> RegDetail;
    std::unique_ptr<TSystemSettings> SystemSettings;
    QWidget* OwnerForm = nullptr;
    // Set only once the program file was written.
    QString ExecFilename;
    // Every file and folder this engine made or replaced.
    QStringList WrittenPaths;
    // Where SilentInstall writes its progress lines (standard output unless replaced).
    std::function<void(const QString&)> Console;

    void StartUp();
    bool SetFolder(const QString& Value, const QString& FolderName);
    void SetDefaultFolders();
    bool ExtractProgramFile(const QString& Value);
    bool CreateAppLink(const QString& AFilename);
    bool ExtractZipFile(const QString& ZipFile, const QString& Folder);
    bool SaveSettings();
    // "App Location" and "Project Folder" in the settings store.
    bool SaveStdRegInfo();
    bool SilentInstall();
    // This user runs the program file of AppFolder (empty: the application folder of the settings).
    bool IsZelvoRunning(const QString& AppFolder = QString());
    bool Uninstall();
    bool FinishUninstall();

    // The menu entry's file: LinkName's base name with ".desktop" in the applications folder.
    QString LinkFileName() const;
    // Where the program's bytes come from; a test may point it at another file.
    QString ProgramResource = QStringLiteral(":/APPRESOURCE");
    QString TrialResource = QStringLiteral(":/TRIALRESOURCE");

private:
    void Write(const QString& Line) const;
    std::unique_ptr<TSettingsStore> FStore;
};
