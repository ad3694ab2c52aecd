#include "shell/program_entry.h"

#include "core/base/errors.h"
#include "core/base/usage_trace.h"
#include "core/crypto/stored_password.h"
#include "core/model/data_compare_result.h"
#include "core/persist/base_xml.h"
#include "core/project/message_ids.h"
#include "core/project/on_completion.h"
#include "core/project/process_events.h"
#include "core/settings/system_settings.h"
#include "datacompare/dc_result_files.h"
#include "platform/dac/db_in_flight.h"
#include "platform/dac/oracle_client.h"
#include "platform/os/settings_store.h"
#include "schema/sqlserver/sqlserver_rules.h"
#include "shell/command_line.h"
#include "shell/master_form.h"
#include "shell/on_completion.h"
#include "shell/reg_details.h"
#include "shell/tab_manager.h"
#include "shell/user_prompt.h"
#include "startup/startup.h"
#include "widgets/html_view.h"
#include "widgets/img_mgr.h"

#include <QFileInfo>
#include <QFrame>
#include <QPointer>
#include <cstdio>
#include <cstdlib>

namespace {

// How long the end waits for a watchdog's probe that is answered at last.
constexpr int KProbeEndWaitMs = 1000;

QPointer<TfMaster>& ErrorWindow() {
    static QPointer<TfMaster> Window;
    return Window;
}

void ReportEscaped(const QString& Text) {
    if (TfMaster* M = ErrorWindow())
        M->HandleError(Text);
    else
        std::fprintf(stderr, "%s\n", Text.toLocal8Bit().constData());
}

} // namespace

TZelvoApplication::TZelvoApplication(int& Argc, char** Argv) : QApplication(Argc, Argv) {
    setApplicationName(QStringLiteral("SQL Zelvo"));
    setApplicationDisplayName(QStringLiteral("SQL Zelvo"));
}

bool TZelvoApplication::notify(QObject* Receiver, QEvent* Event) {
    try {
        return QApplication::notify(Receiver, Event);
    } catch (...) {
        // The event loop's one boundary: nothing thrown by a handler may pass into Qt, whatever its type.
        ReportEscaped(ExceptionText(std::current_exception()));
    }
    return false;
}

void TZelvoApplication::SetErrorWindow(TfMaster* Master) {
    ErrorWindow() = Master;
}

TProgramEntry::TProgramEntry(TEntryOptions Options) : FOptions(std::move(Options)) {}

TProgramEntry::~TProgramEntry() {
    TZelvoApplication::SetErrorWindow(nullptr);
    FMaster.reset();
    OwnerOnlyRefused() = nullptr;
    InstallSystemSettings(nullptr);
    // What no project freed, such as the results of a quiet run, goes with the program.
    DeleteOwnResultFiles();
}

bool TProgramEntry::Start() {
    // Every class a file names is registered before the first file is read.
    RegisterAllLibraries();
    FStore = std::make_unique<TSettingsStore>(FOptions.StoreFileName);
    InstallSecrets(*FStore);
    // the Oracle client's variables are set while this is the only thread
    PrepareOracleClientEnvironment();
    QApplication::setApplicationName(QStringLiteral("SQL Zelvo"));
    // The shared pictures exist before the first form asks for them.
    TfImgMgr::Instance();

    IUserPrompt* Prompt = FOptions.Prompt;
    if (!Prompt) {
        FOwnPrompt = std::make_unique<TDialogPrompt>();
        Prompt = FOwnPrompt.get();
    }
    try {
        FMaster = std::make_unique<TfMaster>(Prompt);
    } catch (const std::exception& E) {
        LogSkipped("creating the main window", E);
        FMaster.reset();
    }
    if (!FMaster) {
        std::fprintf(stderr, "The main display object was not created. Please report this error to "
                             "support@sqlzelvo.example.\n");
        return false;
    }
    if (auto* Boxes = dynamic_cast<TDialogPrompt*>(Prompt)) Boxes->SetParent(FMaster->pBasePanel);
    TZelvoApplication::SetErrorWindow(FMaster.get());
    FMaster->OnClosed = [this](int Code) {
        FClosed = true;
        FExitCode = Code;
        QCoreApplication::exit(Code);
    };

    auto Settings = std::make_unique<TSystemSettings>();
    TSystemSettings* S = Settings.get();
    const QString AppName = FOptions.Arguments.isEmpty() ? QString() : FOptions.Arguments.first();
    FMaster->BaseConfig(std::move(Settings), std::make_unique<TRegDetails>(AppName, FStore.get(), S));
    FMaster->SetTabManager(std::make_unique<TTabManager>(S, nullptr));

    ResetCommandLineState();
    if (FOptions.Arguments.size() > 1) ParseCommandLine(FOptions.Arguments);
    // A value that is no positive number of seconds keeps the default.
    bool Ok = false;
    const int Timeout = FStore->ReadString(kProgramKey, kQuietRunTimeoutValue).trimmed().toInt(&Ok);
    SetQuietRunTimeout(Ok && Timeout > 0 ? Timeout : kDefaultQuietRunTimeout);

    const QString SettingsFile = IncludeTrailingPathDelimiter(S->ReadProjectFolder()) + S->SystemSettingsFilename();
    // A first start has no settings file yet; only a file that exists and cannot be read is an alert.
    if (!S->Load() && QFileInfo::exists(SettingsFile))
        FMaster->TabMgr()->AddStartupAlert(QStringLiteral("Cannot load System Settings"));
    InstallSystemSettings(S);
    // A folder that keeps no owner-only mode is named once, where the user looks and in the error log.
    OwnerOnlyRefused() = [Log = ErrorLogFileName(S)](const QString& Text) {
        AppendErrorLog(Log, Text);
        TMessageRec Note = MakeMessageRec(ZM_ShowNote, 0, 0);
        Note.Text = Text;
        PostToMaster(Note);
    };
    // Result files an earlier run left behind (it crashed, or was killed) go now.
    QString TempError;
    HoldResultFolder(S->ReadTempfolder(), true, TempError);
    if (MonitorOverride() >= 0) S->WriteMonitorPlacement(MonitorOverride());

    if (AutomationMode() && QuietMode()) {
        // Never shown, so never activated: the entry starts the start-up itself.
        FMaster->PostToSelf(ZM_StartUp);
    } else {
        FMaster->ShowMainWindow();
    }
    return true;
}

int TProgramEntry::Exec() {
    if (!FMaster) return -1;
    if (FClosed) return FExitCode;
    const int Code = QApplication::exec();
    return FClosed ? FExitCode : Code;
}

int RunProgram(int Argc, char** Argv) {
    int Code = -1;
    {
        PrepareHtmlViews();
        TZelvoApplication App(Argc, Argv);
        TEntryOptions Options;
        Options.Arguments = App.arguments();
        // The arguments were copied: blank the passwords in the process's own view of them.
        ScrubPasswordArguments(Argc, Argv);
        TProgramEntry Entry(std::move(Options));
        if (Entry.Start()) Code = Entry.Exec();
    }
    ReleaseResultFolders();
    // A quiet run whose project list or run history was not written has not done its work.
    if (QuietMode() && ListSaveFailed()) Code = StrongerExitCode(Code, -1);
    // A quiet run's watchdog may still be asking a server that does not answer; its thread uses the program's
    // globals, which would be destroyed under it: the program ends at once, with its own code.
    if (!DbProbesEnded(KProbeEndWaitMs)) {
        std::fflush(nullptr);
        std::_Exit(Code);
    }
    return Code;
}
