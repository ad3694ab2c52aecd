/*
 * Keeps the program-wide settings: it fills in the start values, reads and writes the settings
 * file in the project folder, and picks the folders for output files. FProjectFolder ties these
 * together, since Load, Save and the default history file build their paths from it, so it must be
 * set before they are called. Folder names may use either slash, and the helpers at the top level
 * out the difference. Read and write failures are caught here and come back as false, with a text
 * in InternalErrors or Error, or in the log.
 */
#include "core/settings/system_settings.h"

#include "core/base/errors.h"
#include "core/base/shared_routines.h"
#include "core/base/text_rules.h"
#include "core/persist/base_xml.h"
#include "core/persist/object_copy.h"
#include "core/settings/project_groups.h"
#include "platform/os/settings_store.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool IsDelimiter(QChar C) {
    return C == QLatin1Char('/') || C == QLatin1Char('\\');
}

// Older files hold Windows paths: both delimiters count, and "/" is what is written here.
QString Normalised(const QString& Path) {
    return QString(Path).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

// An empty name is refused first, so that a folder that was never set does not count as existing.
bool FolderExists(const QString& Folder) {
    return !Folder.isEmpty() && QFileInfo(Normalised(Folder)).isDir();
}

// The folder part of a file name, with its delimiter; empty when the name has none.
QString ExtractFilePath(const QString& FileName) {
    // Searches from the end for a slash or a drive colon and keeps it: "C:\Data\a.xml" gives
    // "C:\Data\" and "C:a.xml" gives "C:".
    for (qsizetype I = FileName.size() - 1; I >= 0; --I)
        if (IsDelimiter(FileName.at(I)) || FileName.at(I) == QLatin1Char(':')) return FileName.left(I + 1);
    return QString();
}

} // namespace

// Either slash counts as present, so "C:\Data\" comes back unchanged. An empty name becomes "/",
// so callers that mean "no folder" have to test for empty beforehand.
QString IncludeTrailingPathDelimiter(const QString& Folder) {
    if (!Folder.isEmpty() && IsDelimiter(Folder.back())) return Folder;
    return Folder + QLatin1Char('/');
}

void TSQLServerSystemSettings::Assign(const TPersistent* Source) {
    const auto* S = As<TSQLServerSystemSettings>(Source);
    if (!S) return TPersistent::Assign(Source);
    DriverType = S->DriverType;
    LoadSystemDatabases = S->LoadSystemDatabases;
}

// The spacing after the commas is uneven, which does no harm because SystemSchemas trims each
// name.
QString TOracleSystemSettings::DefaultSystemSchemaFilter() {
    return QStringLiteral(
        "ANONYMOUS, CTXSYS, DBSNMP, DIP, DMSYS, EXFSYS,MDDATA,MDSYS,MGMT_VIEW,ODM,ODM_MTR,OLAPSYS,ORDPLUGINS,"
        "ORDSYS,OUTLN,PUBLIC,QS,QS_ADM,QS_CB,QS_CBADM,QS_CS,QS_ES,QS_OS,QS_WS,RMAN,SCOTT,SI_INFORMTN_SCHEMA,SYS,"
        "SYSMAN,SYSTEM,WKPROXY,WKSYS,WK_TEST,WMSYS,XDB");
}

// Splits the filter at commas and drops blank entries: "SYS, ,XDB" gives SYS and XDB.
QStringList TOracleSystemSettings::SystemSchemas() const {
    QStringList Out;
    for (const QString& Item : SystemSchemaFilter.split(QLatin1Char(',')))
        if (const QString T = Item.trimmed(); !T.isEmpty()) Out << T;
    return Out;
}

// Replaces the whole message, including recipients and attachments. A source of another class
// leaves it unchanged.
void TEmail::Assign(const TPersistent* Source) {
    const auto* S = As<TEmail>(Source);
    if (!S) return;
    ToList = S->ToList;
    CCList = S->CCList;
    BCCList = S->BCCList;
    Subject = S->Subject;
    Body = S->Body;
    Attachments = S->Attachments;
    UseHTML = S->UseHTML;
    ProjectItemID = S->ProjectItemID;
}

// Folders that the system does not report are left out, so the list can be shorter than five and a
// position does not tell which folder it holds.
TFoldersList TSystemSettings::FolderList() {
    TFoldersList Out;
    for (QString (*Read)() :
         {CommonAppDataFolder, LocalAppDataFolder, DocumentsFolder, ProgramFilesFolder, CommonDocumentsFolder}) {
        const QString F = Read();
        if (!F.isEmpty()) Out << IncludeTrailingPathDelimiter(F);
    }
    return Out;
}

TSystemSettings::TSystemSettings()
    : FSQLServerSettings(std::make_unique<TSQLServerSystemSettings>()),
      FMySQLSettings(std::make_unique<TMySQLSystemSettings>()),
      FOracleSettings(std::make_unique<TOracleSystemSettings>()) {
    const TFoldersList Folders = FolderList();
    // Without the documents folder every folder falls back to one fixed data folder.
    const QString Documents = DocumentsFolder();
    // Two conditions lead to the fixed folder: fewer than three known folders, or no documents
    // folder. With four folders found but no documents folder, the fixed one is still used.
    const QString Folder = Folders.size() < 3 || Documents.isEmpty()
                               ? QDir::homePath() + QStringLiteral("/SQL Zelvo 6 Data/")
                               : IncludeTrailingPathDelimiter(Documents);
    FProjectFolder = FLogFolder = FReportfolder = FTempfolder = FScriptfolder = Folder;
    // Compare data holds rows in clear: it goes in the user's own data folder, as the configurator sets it.
    if (const QString Data = LocalAppDataFolder(); !Data.isEmpty())
        FTempfolder = Data + QStringLiteral("SQL QRVSM/Temp/");
    FProjectListFilename = QStringLiteral("SZSS_ProjectList.xml");
    FSysCfgFilename = QStringLiteral("SystemCfg.xml");
    FSavePassWithServer = true;
    FTabDisplay = tnsDB;
    FAutoUpdateCheck = true;
    FNextCheck = NowAsDays();
    FAutoCheckDM = true;
    FHideTrans = true;
    FResetVersion = 1982;
    FConnectionTimeOut = 30;
    FCommandTimeout = 30;
    FShowStartupNotice = true;
    // With -1, Load can tell that the start-up state was not set yet; see the conversion at its
    // end.
    FStartupMsgState = -1;
    FTabHistoryAsLastFocus = true;
    FXActState = true;
    FXActSingle = true;
    FNoExec = true;
}

TSystemSettings::~TSystemSettings() = default;

// Copies through the published properties, so a newly published setting needs no line here. Other
// classes are ignored.
void TSystemSettings::Assign(const TPersistent* Source) {
    if (As<TSystemSettings>(Source)) CopyObjectProperties(Source, this);
}

// Converts a comma-separated list in place before returning it, so callers can split at "|".
QString TSystemSettings::ReadSnapshotList() {
    if (!FSnapshotList.isEmpty()) FixSnapShotList();
    return FSnapshotList;
}

// A list that already holds a "|" is left alone, because a comma in it may then be part of a file
// name. Otherwise "a.snp,b.snp" becomes "a.snp|b.snp".
void TSystemSettings::FixSnapShotList() {
    if (!FSnapshotList.contains(QLatin1Char('|'))) FSnapshotList.replace(QLatin1Char(','), QLatin1Char('|'));
}

void TSystemSettings::AddSnapshotFile(const QString& Filename) {
    if (Filename.isEmpty()) return;
    // Has to come before the split below; a list still joined by commas would be seen as one item
    // and a listed file would be added again.
    FixSnapShotList();
    // Whole items: a name that is the tail of a listed one is a different file.
    if (FSnapshotList.split(QLatin1Char('|')).contains(Filename)) return;
    // The separator goes in front of the new name and just when something precedes it, so the list
    // gets no empty first item.
    if (!FSnapshotList.isEmpty()) FSnapshotList += QLatin1Char('|');
    FSnapshotList += Filename;
}

// Flags count from 1, and "Y" means on. A position past the end of the string reads as off, so a
// short or empty string is valid.
bool TSystemSettings::GetWarningFlag(int Index) const {
    return Index >= 1 && Index <= FWarnings.size() && FWarnings.at(Index - 1) == QLatin1Char('Y');
}

void TSystemSettings::SetWarningFlag(int Index, bool Value) {
    if (Index < 1) return;
    // Pads with blanks, which read as off, up to the wanted position: setting flag 4 on "Y" gives
    // "Y", two blanks and "Y".
    if (FWarnings.size() < Index) FWarnings = FWarnings.leftJustified(Index, QLatin1Char(' '));
    FWarnings[Index - 1] = Value ? QLatin1Char('Y') : QLatin1Char(' ');
}

void TSystemSettings::ResetWarnings() {
    // Blanks every flag but keeps the length of the string.
    FWarnings.fill(QLatin1Char(' '));
    FShowStartupNotice = true;
    // Goes together with the notice switch above: -1 with the notice on is the constructor's
    // state, which Load does not convert.
    FStartupMsgState = -1;
}

// An empty report folder takes the project folder before the check, and keeps it even when the
// answer is false. On success the stored name ends in a delimiter, so file names can be appended
// directly.
bool TSystemSettings::ValidateReportFolder() {
    if (FReportfolder.isEmpty()) FReportfolder = FProjectFolder;
    if (FReportfolder.isEmpty() || !FolderExists(FReportfolder)) return false;
    FReportfolder = IncludeTrailingPathDelimiter(FReportfolder);
    return true;
}

// Same steps as ValidateReportFolder, for the script folder.
bool TSystemSettings::ValidateScriptFolder() {
    if (FScriptfolder.isEmpty()) FScriptfolder = FProjectFolder;
    if (FScriptfolder.isEmpty() || !FolderExists(FScriptfolder)) return false;
    FScriptfolder = IncludeTrailingPathDelimiter(FScriptfolder);
    return true;
}

// Chooses the folder for an output file, ending in a delimiter. A folder in the file name comes
// first if it exists, then the folder set for the Style, then the project's own folder. It creates
// nothing and changes no setting.
QString TSystemSettings::CheckOutputFolder(const QString& CurProjectFolder, const QString& AFileName, int Style) const {
    const QString Name = AFileName.trimmed();
    const bool HasDelimiter = Name.contains(QLatin1Char('\\')) || Name.contains(QLatin1Char('/'));
    const bool HasDrive = Name.contains(QLatin1Char(':'));
    // A leading slash counts as absolute even without a drive, so "/out/a.sql" is not looked up
    // below the project folder.
    const bool Absolute = HasDrive || (!Name.isEmpty() && IsDelimiter(Name.front()));
    const bool Relative = !Absolute && HasDelimiter;
    // A folder name of blanks counts as not given, and FProjectFolder takes its place.
    const QString Cur = CurProjectFolder.trimmed().isEmpty() ? QString() : CurProjectFolder;
    const QString Base = IncludeTrailingPathDelimiter(Cur.isEmpty() ? FProjectFolder : Cur);

    if (Absolute) {
        const QString Folder = ExtractFilePath(Name);
        if (FolderExists(Folder)) return IncludeTrailingPathDelimiter(Normalised(Folder));
        // An absolute folder that does not exist goes straight to the project folder; the Style is
        // not looked at.
        return Base;
    }
    if (Relative) {
        // With Base "D:/P/" and the name "sub\a.sql" this is "D:/P/sub/". If it does not exist,
        // the choice goes on by Style below.
        const QString Folder = Base + Normalised(ExtractFilePath(Name));
        if (FolderExists(Folder)) return IncludeTrailingPathDelimiter(Folder);
    }
    // Both sides get the same slashes and a trailing one, and case is ignored, so "C:\Data" and
    // "c:/data/" count as the same folder.
    if (QString::compare(Normalised(IncludeTrailingPathDelimiter(CurProjectFolder)),
                         Normalised(IncludeTrailingPathDelimiter(FProjectFolder)), Qt::CaseInsensitive) == 0) {
        // In the general project folder the configured folders apply. Styles other than 1, 2 and 3
        // use the script folder.
        const QString Folder = Style == 1   ? FReportfolder
                               : Style == 2 ? FProjectFolder
                               : Style == 3 ? FTempfolder
                                            : FScriptfolder;
        return IncludeTrailingPathDelimiter(FolderExists(Folder) ? Folder : FProjectFolder);
    }
    // A project with its own folder uses subfolders of it. Style 1 with Base "D:/P/" gives
    // "D:/P/Reports/" if that exists and "D:/P/" if not; Style 2 has no subfolder and stays in
    // Base.
    const QString Sub = Style == 0   ? QStringLiteral("Script/")
                        : Style == 1 ? QStringLiteral("Reports/")
                        : Style == 3 ? QStringLiteral("Temp/")
                                     : QString();
    const QString Folder = Base + Sub;
    return FolderExists(Folder) ? Folder : Base;
}

// False with InternalErrors empty means there was no file or the reader did not accept it; a
// failure that throws leaves its text there.
bool TSystemSettings::Load() {
    InternalErrors.clear();
    const QString FileName = IncludeTrailingPathDelimiter(FProjectFolder) + SystemSettingsFilename();
    if (!QFileInfo::exists(FileName)) return false;
    // The file can carry a project folder of its own, for example after it was copied from
    // elsewhere. The folder it was found in must win, so it is put back on success and on failure.
    const QString KeepFolder = FProjectFolder;
    try {
        TBaseXML Xml;
        if (!Xml.LoadFile(FileName)) return false;
        const pugi::xml_node Root = Xml.Start(QStringLiteral("SystemSettings"));
        // Caught below like a read error, so a file with the wrong root also ends with a text in
        // InternalErrors.
        if (!Root) throw EZelvoError(QStringLiteral("The file has no \"SystemSettings\" element."));
        Xml.ObjectLoad(Root, this);
        if (FStBounds.isEmpty()) {
            FIsMaximised = true;
        } else {
            const QStringList Parts = FStBounds.split(QLatin1Char(','));
            // Missing or unreadable parts count as 0: "10,20,810" gives left 10, top 20, right 810
            // and bottom 0.
            auto Part = [&Parts](int I) { return I < Parts.size() ? Parts.at(I).trimmed().toInt() : 0; };
            MBounds = {Part(0), Part(1), Part(2), Part(3)};
        }
        FProjectFolder = KeepFolder;
        // Converts settings that have the notice switched off but no state yet: the state becomes
        // 1 and the switch goes back on. Once the state is 1 this no longer applies.
        if (FStartupMsgState == -1 && !FShowStartupNotice) {
            FStartupMsgState = 1;
            FShowStartupNotice = true;
        }
        return true;
    } catch (const std::exception& E) {
        FProjectFolder = KeepFolder;
        InternalErrors = QStringLiteral("Cannot load ") + FileName +
                         QStringLiteral(". The path and file appear to exist but the file is longer accessible or "
                                        "corrupt. In the next steps please check all folders to ensure they are "
                                        "correct.\r\n") +
                         ErrorText(E);
        return false;
    }
}

// Does not create the project folder; without it nothing is written and the answer is false.
bool TSystemSettings::Save() {
    if (!FolderExists(FProjectFolder)) return false;
    // The stored text is renewed from MBounds just before writing, in the order in which Load
    // splits it: left, top, right, bottom.
    FStBounds = QStringLiteral("%1,%2,%3,%4").arg(MBounds.Left).arg(MBounds.Top).arg(MBounds.Right).arg(MBounds.Bottom);
    try {
        TBaseXML Xml;
        Xml.NewDocument();
        pugi::xml_node Root = Xml.IX().append_child("SystemSettings");
        if (Xml.ObjectSave(QString(), this, Root, false))
            Xml.SaveToFile(IncludeTrailingPathDelimiter(FProjectFolder) + SystemSettingsFilename());
        return true;
    } catch (const std::exception& E) {
        LogSkipped("saving the system settings", E);
        return false;
    }
}

// Writes the named settings and leaves the others as the file has them, so unsaved changes in this
// object stay out of it. Without a file yet, everything is saved.
bool TSystemSettings::SaveValues(const QStringList& Names) {
    if (!QFileInfo::exists(IncludeTrailingPathDelimiter(FProjectFolder) + SystemSettingsFilename())) return Save();
    TSystemSettings OnDisk;
    // Must be set before Load, which builds the file's path from it.
    OnDisk.FProjectFolder = FProjectFolder;
    // A file that exists but cannot be read is left as it is and not overwritten.
    if (!OnDisk.Load()) return false;
    for (const QString& Name : Names) {
        const TPropInfo* Prop = StaticClass()->FindProp(Name);
        // A misspelt name stops a debug build; a release build skips it and saves the rest.
        Q_ASSERT(Prop);
        if (Prop) Prop->Set(&OnDisk, Prop->Get(this));
    }
    return OnDisk.Save();
}

// A given file name is used as it is; otherwise the history sits in the project folder.
QString TSystemSettings::ProjectHistoryFile(const QString& AlternateFileName) const {
    return !AlternateFileName.isEmpty() ? AlternateFileName
                                        : IncludeTrailingPathDelimiter(FProjectFolder) + HistoryFileName;
}

bool TSystemSettings::LoadProjectHistory(THistoryList* History, const QString& AlternateFileName,
                                         QString* Error) const {
    if (Error) Error->clear();
    if (!History) return false;
    const QString FileName = ProjectHistoryFile(AlternateFileName);
    // Returns before the list is cleared, so a missing file leaves History as it was and Error
    // empty.
    if (!QFileInfo::exists(FileName)) return false;
    // The read adds to the list, so the old items must go first.
    History->Clear();
    try {
        TBaseXML Xml;
        if (!Xml.LoadFile(FileName)) return false;
        if (Xml.CollectionItemLoad(QStringLiteral("HistoryItems"), QStringLiteral("HistoryItem"), History)) return true;
        if (Error) *Error = QStringLiteral("\"%1\" holds no history list.").arg(FileName);
    } catch (const std::exception& E) {
        if (Error) *Error = ErrorText(E);
    }
    // Half a history is no history: the items read before the damage go too.
    History->Clear();
    return false;
}

bool TSystemSettings::SaveProjectHistory(const THistoryList* History, const QString& AlternateFileName,
                                         QString* Error) const {
    // A null list is refused before a file is touched, and Error is not written in that case.
    if (!History) return false;
    const QString FileName = ProjectHistoryFile(AlternateFileName);
    try {
        TBaseXML Xml;
        Xml.NewDocument();
        pugi::xml_node Items = Xml.IX().append_child("History").append_child("HistoryItems");
        // On failure the method leaves before SaveToFile, so an existing history file keeps its
        // content.
        if (!Xml.CollectionItemSave(QStringLiteral("HistoryList"), QStringLiteral("HistoryItem"), History, Items)) {
            if (Error) *Error = QStringLiteral("\"%1\" could not be made").arg(FileName);
            return false;
        }
        Xml.SaveToFile(FileName);
        return true;
    } catch (const std::exception& E) {
        // A file that could not be written is not reported as saved.
        if (Error) *Error = ErrorText(E);
        return false;
    }
}
