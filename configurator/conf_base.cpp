/*
 * Does the installation work that the wizard and the command line both rely on. StartUp has to run
 * first, because it creates SystemSettings and RegDetail, which most other methods use without a
 * null check. Folders then pass through SetFolder into those two objects, ExtractProgramFile puts
 * the programs in place, and SaveSettings followed by SaveStdRegInfo ends the run. Alert is shared
 * by these steps and overwritten along the way, on success as well as on failure, so callers must
 * go by the Boolean and read Alert before the next call.
 */
#include "configurator/conf_base.h"

#include "core/base/errors.h"
#include "core/settings/system_settings.h"
#include "platform/dac/oracle_client.h"
#include "platform/os/desktop_entry.h"
#include "platform/os/process_list.h"
#include "platform/os/settings_store.h"
#include "platform/os/whole_file.h"
#include "platform/os/zip_extract.h"
#include "shell/reg_details.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {

constexpr char kSupportEmail[] = "support@sqlzelvo.example";

// The suffix has no leading separator, so the base is expected to end in one. An unknown base
// gives an empty string instead of a relative folder.
QString AppDefaultFolder() {
    const QString Base = LocalAppDataFolder();
    return Base.isEmpty() ? QString() : Base + QStringLiteral("SQL Zelvo V6/");
}

} // namespace

TMasterConfig::TMasterConfig(QWidget* AForm) : OwnerForm(AForm) {
    FStore = std::make_unique<TSettingsStore>();
    // The flush makes each progress line appear at once, even when standard output goes to a pipe
    // or file and would otherwise be held in a buffer.
    Console = [](const QString& Line) {
        std::fputs((Line + QLatin1Char('\n')).toLocal8Bit().constData(), stdout);
        std::fflush(stdout);
    };
}

// RegDetail was given raw pointers to the settings and the store, so it goes first. Left to the
// member order, the store and the settings would be destroyed before it.
TMasterConfig::~TMasterConfig() {
    RegDetail.reset();
    SystemSettings.reset();
}

// Calling an empty std::function throws, so a caller that clears Console gets silence instead of
// an exception.
void TMasterConfig::Write(const QString& Line) const {
    if (Console) Console(Line);
}

// DontProceed climbs through 30, 40, 50 and 55, and an exception leaves it at the last step
// reached. When no folders can be found, for example, it stays at 30 and Alert carries the reason.
// A store that does not exist yet is no error, since a first install has none.
void TMasterConfig::StartUp() {
    Error.clear();
    Alert.clear();
    try {
        // An existing store that cannot be read would let the install overwrite the user's folders.
        const QFileInfo Store(FStore->FileName());
        if (Store.exists() && (!Store.isFile() || !Store.isReadable()))
            throw EZelvoError(QStringLiteral("The settings store \"%1\" cannot be read.").arg(Store.filePath()));
        DontProceed = 30;
        APP_PROGNAME = QStringLiteral("SQLQRV_SM");
        SystemSettings = std::make_unique<TSystemSettings>();
        RegDetail = std::make_unique<TRegDetails>(QString(), FStore.get(), SystemSettings.get());
        if (!RegDetail->LoadFolderDetails())
            throw EZelvoError(QStringLiteral("No home, documents or application data folder can be found."));
        // The per-user program folder, unless one was stored before.
        if (!FStore->ValueExists(kProgramKey, kAppLocationValue)) RegDetail->StdRegInfo.AppFolder = AppDefaultFolder();
        DontProceed = 40;
        TSystemSettings& S = *SystemSettings;
        const TV6RegData& R = RegDetail->StdRegInfo;
        S.AppFolder = R.AppFolder;
        // SaveSettings looks for the settings file inside the project folder, so that folder is
        // set before Load runs.
        S.WriteProjectFolder(R.ProjectFolder);
        if (S.Load()) {
            // Set again after Load, so the application folder from the store wins over whatever
            // Load left in the settings.
            S.AppFolder = R.AppFolder;
        } else {
            // With no settings to load, the folders, project type and update check start from the
            // details in RegDetail.
            S.AppFolder = R.AppFolder;
            RegDetail->WriteDefaultFolders(S);
            S.WriteDefaultProjectType(R.DefaultProjectType);
            S.WriteAutoUpdateCheck(R.CheckForUpdates);
        }
        DontProceed = 50;
        // These errors do not stop the start-up: DontProceed still reaches 55. A caller can
        // therefore find text in Alert after a successful StartUp and should show it before
        // another step replaces it.
        if (!S.InternalErrors.isEmpty()) {
            Alert = S.InternalErrors;
            S.InternalErrors.clear();
        }
        DontProceed = 55;
    } catch (const std::exception& E) {
        // Both arguments go into one arg call, which fills the markers in a single pass, so a
        // percent sign and digit inside the exception text is not taken for a marker.
        Alert = QStringLiteral("Installer Error!\r\nLoading the configuration data from the settings store failed "
                               "(%1). Please contact %2.")
                    .arg(QString::fromUtf8(E.what()), QLatin1String(kSupportEmail));
    }
}

// FolderName is both the wording of the failure message and the key that picks the setting, so it
// must match one of the five names below exactly; with another name the folder is made but not
// stored. The value is trimmed and given a trailing delimiter, so " /data/x " becomes "/data/x/".
// Nothing is stored until the folder exists.
bool TMasterConfig::SetFolder(const QString& Value, const QString& FolderName) {
    try {
        const QString Trimmed = Value.trimmed();
        if (Trimmed.isEmpty()) {
            Alert = QStringLiteral("\"%1\" is an invalid folder name").arg(Value);
            return false;
        }
        const QString Folder = IncludeTrailingPathDelimiter(Trimmed);
        // An existing folder is taken as it is: its permissions stay and it is not listed in
        // WrittenPaths. For a missing one mkpath also makes the parents, but just the last folder
        // is listed.
        if (!QFileInfo(Folder).isDir()) {
            if (!QDir().mkpath(Folder)) {
                Alert = QStringLiteral("Cannot create the %1 \"%2\"").arg(FolderName, Folder);
                return false;
            }
            WrittenPaths << Folder;
            // Compare data may hold rows of the user's databases.
            if (FolderName == QLatin1String("Temp Folder"))
                QFile::setPermissions(Folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        TSystemSettings& S = *SystemSettings;
        if (FolderName == QLatin1String("App Folder")) {
            // The application and project folders are held both in the settings and in RegDetail,
            // whose details SaveStdRegInfo stores. Both copies must change together.
            S.AppFolder = Folder;
            RegDetail->StdRegInfo.AppFolder = Folder;
            Alert = QStringLiteral("App Folder created and Application installed");
        } else if (FolderName == QLatin1String("Project Folder")) {
            S.WriteProjectFolder(Folder);
            RegDetail->WriteZelvoProjectFolder(Folder);
            Alert = QStringLiteral("Project folder created");
        } else if (FolderName == QLatin1String("Report Folder")) {
            S.WriteReportfolder(Folder);
            Alert = QStringLiteral("Report folder created");
        } else if (FolderName == QLatin1String("Script Folder")) {
            S.WriteScriptfolder(Folder);
            Alert = QStringLiteral("Script folder created");
        } else if (FolderName == QLatin1String("Temp Folder")) {
            S.WriteTempfolder(Folder);
            Alert = QStringLiteral("Temp folder created");
        }
        return true;
    } catch (const std::exception& E) {
        Alert = QString::fromUtf8(E.what());
        return false;
    }
}

void TMasterConfig::SetDefaultFolders() {
    // Details without a store compute every folder from its default.
    TRegDetails Defaults(QString(), nullptr, nullptr);
    Defaults.LoadFolderDetails();
    // The folders are filled in here before RegDetail passes them to the settings through
    // WriteDefaultFolders at the end, so that call has to stay last.
    TV6RegData& R = RegDetail->StdRegInfo;
    R.AppFolder = AppDefaultFolder();
    RegDetail->WriteZelvoProjectFolder(Defaults.StdRegInfo.ProjectFolder);
    R.TmpDataFolder = Defaults.StdRegInfo.TmpDataFolder;
    R.ScriptFolder = Defaults.StdRegInfo.ScriptFolder;
    R.ReportFolder = Defaults.StdRegInfo.ReportFolder;
    TSystemSettings& S = *SystemSettings;
    S.AppFolder = R.AppFolder;
    RegDetail->WriteDefaultFolders(S);
}

// Turns a shortcut-style name into a menu entry path: "\Tool.lnk" loses its leading separator and
// its four-character ending, and becomes "Tool.desktop" in the applications folder. An empty
// answer means there is no name or no such folder, and callers must check for it before using the
// path.
QString TMasterConfig::LinkFileName() const {
    QString Name = LinkName;
    while (Name.startsWith(QLatin1Char('\\')) || Name.startsWith(QLatin1Char('/')))
        Name.remove(0, 1);
    if (Name.endsWith(QLatin1String(".lnk"), Qt::CaseInsensitive)) Name.chop(4);
    const QString Folder = ApplicationsFolder();
    return Folder.isEmpty() || Name.isEmpty() ? QString() : Folder + Name + QStringLiteral(".desktop");
}

// Writes the two programs, then the menu entry, then marks the reports for a reset. A missing menu
// entry gives just a Warning, while the other failures answer false.
bool TMasterConfig::ExtractProgramFile(const QString& Value) {
    try {
        // Each written beside and renamed over the old file: a running copy keeps its own, and a failed write leaves
        // the old program whole.
        const auto Write = [](const QString& Resource, const QString& Target) {
            QString Why;
            // These rights add up to 0755: the owner may read, write and run the file, everybody
            // else may read and run it.
            return CopyWholeFile(Resource, Target, Why,
                                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                     QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                     QFileDevice::ExeOther);
        };
        const QString Target = IncludeTrailingPathDelimiter(Value) + APP_PROGNAME;
        // the small program the main one tries an Oracle client in before it loads it
        const QString Trial = IncludeTrailingPathDelimiter(Value) + QLatin1String(kOracleClientTrialProgram);
        // The second copy is not tried when the first fails. On either failure ExecFilename keeps
        // its earlier value, so the wizard does not offer to start a program from an incomplete
        // copy.
        if (!Write(ProgramResource, Target) || !Write(TrialResource, Trial)) {
            Alert = QStringLiteral("Cannot save the application to the target folder %1.").arg(Value);
            return false;
        }
        ExecFilename = Target;
        WrittenPaths << Target << Trial;

        Warning.clear();
        if (!CreateAppLink(Target)) Warning = QStringLiteral("Folder and executable installed - No link created");

        // Opening the resource just proves that it is there; nothing is read from it. If it is
        // missing, the programs written above stay in place.
        QFile Update(QStringLiteral(":/UPDATEREPORTS"));
        if (!Update.open(QIODevice::ReadOnly)) {
            Alert = QStringLiteral("The resource UPDATEREPORTS is missing: ") + Update.errorString();
            return false;
        }
        // This changes the settings object, so the extraction has to come before SaveSettings for
        // the mark to be saved with the rest.
        SystemSettings->WriteResetReports(true);
        // Removes the text that a preceding successful SetFolder left behind.
        Alert.clear();
        return true;
    } catch (const std::exception& E) {
        Alert = QString::fromUtf8(E.what());
        return false;
    }
}

// LinkName and LinkDesc must be set beforehand. The reason for a failed write is dropped here;
// ExtractProgramFile puts its own text into Warning.
bool TMasterConfig::CreateAppLink(const QString& AFilename) {
    const QString FileName = LinkFileName();
    if (FileName.isEmpty()) return false;
    TDesktopEntry Entry;
    // The complete base name cuts at the last dot, so "Tool 6.1.desktop" shows as "Tool 6.1" in
    // the menu.
    Entry.Name = QFileInfo(FileName).completeBaseName();
    Entry.Comment = LinkDesc;
    Entry.Exec = AFilename;
    Entry.Path = QFileInfo(AFilename).absolutePath();
    QString Why;
    if (!WriteDesktopEntry(FileName, Entry, Why)) return false;
    WrittenPaths << FileName;
    return true;
}

// The target folder must already exist, as it is not created here. The extraction receives
// WrittenPaths so that it can add its files to the engine's list.
bool TMasterConfig::ExtractZipFile(const QString& ZipFile, const QString& Folder) {
    const QString Target = IncludeTrailingPathDelimiter(Folder);
    Alert.clear();
    if (!QFileInfo(Target).isDir()) {
        Alert = QStringLiteral("Folder no longer exists or is not accessible for file extraction");
        return false;
    }
    QString Why;
    if (!ExtractZip(ZipFile, Target, Why, &WrittenPaths)) {
        Alert = Why;
        return false;
    }
    return true;
}

// Leaves Alert alone, so callers supply their own failure text. The project folder must have been
// made first, because the file is looked for there.
bool TMasterConfig::SaveSettings() {
    TSystemSettings& S = *SystemSettings;
    if (!S.Save()) return false;
    const QString FileName = IncludeTrailingPathDelimiter(S.ReadProjectFolder()) + S.SystemSettingsFilename();
    // A Save that reports success without leaving a file at this path counts as a failure.
    if (!QFileInfo::exists(FileName)) return false;
    // The file holds the enciphered proxy and mail passwords.
    QFile::setPermissions(FileName, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    WrittenPaths << FileName;
    return true;
}

bool TMasterConfig::SaveStdRegInfo() {
    if (!RegDetail || !RegDetail->SaveStdRegInfo()) return false;
    WrittenPaths << FStore->FileName();
    return true;
}

// Runs the whole installation without a window and stops at the first failure, leaving in place
// what was already written. A failure of the first SetFolder prints nothing here; its reason waits
// in Alert for the caller.
bool TMasterConfig::SilentInstall() {
    TSystemSettings& S = *SystemSettings;
    // A copy, because SetFolder takes its value by reference and assigns S.AppFolder itself.
    const QString AppFolder = S.AppFolder;
    Write(QStringLiteral("Checking App folder %1...").arg(AppFolder));
    if (!SetFolder(AppFolder, QStringLiteral("App Folder"))) return false;
    Write(QStringLiteral("Extracting App to %1").arg(S.AppFolder));
    if (!ExtractProgramFile(S.AppFolder)) {
        Write(QStringLiteral("Failed Extracting App to %1").arg(S.AppFolder));
        return false;
    }
    Write(QStringLiteral("Checking other folders..."));
    // The four paths are copied before the loop, so storing the project folder in the first round
    // cannot change the ones that follow.
    const std::pair<QString, const char*> Folders[] = {{S.ReadProjectFolder(), "Project Folder"},
                                                       {S.ReadReportfolder(), "Report Folder"},
                                                       {S.ReadScriptfolder(), "Script Folder"},
                                                       {S.ReadTempfolder(), "Temp Folder"}};
    for (const auto& [Folder, Name] : Folders)
        if (!SetFolder(Folder, QLatin1String(Name))) {
            Write(QStringLiteral("Failed creating %1").arg(Folder));
            return false;
        }
    Write(QStringLiteral("Saving settings..."));
    // The settings file goes into the project folder before the store that names this folder is
    // saved.
    if (!SaveSettings()) {
        Write(QStringLiteral("Failed saving settings"));
        return false;
    }
    if (!SaveStdRegInfo()) {
        Write(QStringLiteral("Failed saving settings"));
        return false;
    }
    Write(QStringLiteral("Process done!"));
    return true;
}

// The argument comes first, then the folder in the settings; with neither the answer is false. The
// wizard passes its edit field, which may not be stored yet.
bool TMasterConfig::IsZelvoRunning(const QString& AppFolder) {
    const QString Folder = !AppFolder.trimmed().isEmpty() ? AppFolder.trimmed()
                           : SystemSettings               ? SystemSettings->AppFolder
                                                          : QString();
    // Only the file the install would replace matters: another user's program, or a copy elsewhere, does not.
    return !Folder.isEmpty() && IsProgramRunning(IncludeTrailingPathDelimiter(Folder) + APP_PROGNAME);
}

bool TMasterConfig::Uninstall() {
    return FinishUninstall();
}

// Removes the program, the trial program and the menu entry in that order and stops at the first
// that cannot be deleted. Files already gone are skipped, so a failed run can be repeated. The
// folders, the settings file and the store are left alone.
bool TMasterConfig::FinishUninstall() {
    // Without a start-up the folder is unknown: a relative path would delete in the current folder.
    if (DontProceed <= 54 || !SystemSettings || SystemSettings->AppFolder.isEmpty()) {
        Alert = QStringLiteral("SQL QRV cannot be uninstalled: its settings could not be read");
        return false;
    }
    const QString Program = IncludeTrailingPathDelimiter(SystemSettings->AppFolder) + APP_PROGNAME;
    const QFileInfo Info(Program);
    // exists() follows symbolic links and is false for one whose target is gone, hence the second
    // test. Removing a link deletes the link, not its target.
    if ((Info.exists() || Info.isSymLink()) && !QFile::remove(Program)) {
        Alert = QStringLiteral("Cannot delete the program \"%1\"").arg(Program);
        return false;
    }
    const QString Trial =
        IncludeTrailingPathDelimiter(SystemSettings->AppFolder) + QLatin1String(kOracleClientTrialProgram);
    if (QFileInfo::exists(Trial) && !QFile::remove(Trial)) {
        Alert = QStringLiteral("Cannot delete the program \"%1\"").arg(Trial);
        return false;
    }
    const QString Link = LinkFileName();
    if (!Link.isEmpty() && QFileInfo::exists(Link) && !QFile::remove(Link)) {
        Alert = QStringLiteral("Cannot delete the menu entry \"%1\"").arg(Link);
        return false;
    }
    // The wizard's uninstall button compares Alert with exactly this text to recognise success, so
    // both places must change together.
    Alert = QStringLiteral("SQL QRV has been uninstalled");
    return true;
}
