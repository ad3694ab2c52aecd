#pragma once

#include <QApplication>
#include <QString>
#include <QStringList>
#include <memory>

class IUserPrompt;
class TfMaster;
class TSettingsStore;

// The application object: what an event handler throws goes to the main window's error handler.
class TZelvoApplication : public QApplication {
public:
    TZelvoApplication(int& Argc, char** Argv);
    bool notify(QObject* Receiver, QEvent* Event) override;
    static void SetErrorWindow(TfMaster* Master);
};

struct TEntryOptions {
    QStringList Arguments;         // as the process got them, the program path first
    QString StoreFileName;         // the machine settings; empty: the user's
    IUserPrompt* Prompt = nullptr; // empty: message boxes
};

// The program entry: registration, secrets, the forms and objects in their order, the command line, the settings,
// then the window (or, for a quiet automated run, the first start-up message). Exec runs the message loop.
class TProgramEntry {
public:
    explicit TProgramEntry(TEntryOptions Options);
    ~TProgramEntry();

    // False when the main window could not be created (a message then says so).
    bool Start();
    int Exec();
    TfMaster* Master() const { return FMaster.get(); }
    bool Closed() const { return FClosed; }
    int ExitCode() const { return FExitCode; }

private:
    void InstallSecrets(const TSettingsStore& Store);

    TEntryOptions FOptions;
    std::unique_ptr<IUserPrompt> FOwnPrompt;
    std::unique_ptr<TSettingsStore> FStore;
    std::unique_ptr<TfMaster> FMaster;
    bool FClosed = false;
    int FExitCode = 0;
};

// main(): the application object, the entry, the message loop.
int RunProgram(int Argc, char** Argv);
