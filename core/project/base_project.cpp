/*
 * Loads, saves and copies projects, and keeps the connections, options and schemas that belong to
 * them. A save runs PrepareSave, which holds back passwords, then BeginFileContent, WriteFile and
 * EndFileContent, and ends with FinishSave, which puts the passwords back; the compare project
 * extends both ends for its target side. A load checks the folder, the file and the file's tail
 * before the reader touches the object. The schemas of a side are owned by its TSchemaSide, where
 * Current merely points at the backup or at the schema in Own.
 */
#include "core/project/base_project.h"

#include "core/base/errors.h"
#include "core/base/main_thread.h"
#include "core/base/shared_routines.h"
#include "core/model/compare_results.h"
#include "core/model/schema.h"
#include "core/options/options.h"
#include "core/persist/object_copy.h"
#include "core/persist/pfxml.h"
#include "core/project/data_compare_project.h"
#include "core/project/save_queue.h"
#include "core/settings/system_settings.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kRoot = QStringLiteral("Project");

QString UnknownConnectionMessage() {
    return QStringLiteral("Unknown Connection Type, Please confirm your project is valid.");
}

QString BadLoadTypeMessage() {
    return QStringLiteral("The Source Connection Load Type is not a value that can be used to define options");
}

// A file cut short still parses element by element; a whole project file ends with its root's end tag.
bool EndsWithRoot(const QString& File) {
    QFile f(File);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const qint64 size = f.size();
    // Reading the tail alone keeps the check cheap for large files: 1000 bytes are read from
    // offset 936, a 40-byte file from 0. Trimming lets the file end in line breaks, as long as tag
    // and blanks fit in the 64 bytes.
    f.seek(std::max<qint64>(0, size - 64));
    const QByteArray tail = f.readAll().trimmed();
    // A root without content may be written as a single self-closed tag, so both endings count as
    // whole.
    return tail.endsWith("</" + kRoot.toLatin1() + ">") || tail.endsWith("<" + kRoot.toLatin1() + "/>");
}

} // namespace

namespace {
TProjectEnvironment GProjectEnvironment;
} // namespace

const TProjectEnvironment& ProjectEnvironment() {
    return GProjectEnvironment;
}

TProjectEnvironment& EditProjectEnvironment() {
    Q_ASSERT(OnMainThread());
    return GProjectEnvironment;
}

// TSchemaSide

void TSchemaSide::Set(TSchema* NewSchema, bool DoingSwitch) {
    // A null schema is ignored, so a side cannot be cleared this way. Any other schema passes into
    // the side's ownership.
    if (!NewSchema) return;
    // The first schema set outside a switch becomes the backup and stays alive through later
    // changes. One set with DoingSwitch on a fresh side goes to Own and leaves HadFirst false, so
    // the next ordinary one can still become the backup.
    if (!DoingSwitch && !HadFirst) {
        HadFirst = true;
        Backup.reset(NewSchema);
        BackupType = NewSchema->ClassName();
        Own.reset();
        Current = NewSchema;
        return;
    }
    // Without this return, resetting Own to the pointer it already holds would delete the current
    // schema.
    if (NewSchema == Current) return;
    // The backup already has an owner; putting it in Own as well would free it twice.
    if (NewSchema == Backup.get()) {
        Own.reset();
    } else {
        Own.reset(NewSchema);
    }
    Current = NewSchema;
}

void TSchemaSide::Reset(bool FreeReplaced) {
    // With no backup there is nothing to go back to, and the current schema stays.
    if (!Backup || Current == Backup.get()) return;
    Current = Backup.get();
    if (FreeReplaced) Own.reset();
}

// TBaseProject

TBaseProject::TBaseProject(QObject* AOwner)
    : FOwner(AOwner), FMapList(std::make_unique<TMapList>(AOwner)),
      FOnCompletion(std::make_unique<TOnCompletion>(this)) {}

// Spells out the order of release, which would otherwise be the reverse of the members'
// declaration: the schemas go before the map list and the options.
TBaseProject::~TBaseProject() {
    FSourceConnection.reset();
    FSource.Own.reset();
    FSource.Backup.reset();
    FMapList.reset();
    FOptions.reset();
    FOnCompletion.reset();
}

void TBaseProject::MakeFileName() {
    WriteFilename(CleanFileName(FProjectName, false, true));
}

void TBaseProject::WriteProjectName(const QString& Value) {
    // An unchanged name returns before MakeFileName, so a file name set separately is kept. A
    // changed name replaces it.
    if (Value == FProjectName) return;
    FProjectName = Value;
    // LoadProject sets IsLoaded after reading, so names that come from the file on a first load do
    // not count as a change.
    if (IsLoaded) FProjectNameChanged = true;
    MakeFileName();
}

void TBaseProject::WriteFilename(const QString& Value) {
    const QString v = Value.trimmed();
    if (v == FFilename) return;
    FFilename = v;
    if (IsLoaded) FProjectNameChanged = true;
}

void TBaseProject::WriteFilePath(const QString& Value) {
    FFilePath = WithDelimiter(Value);
}

QString TBaseProject::ReadFullFileName() const {
    // Plain joining works because WriteFilePath has put the delimiter at the end of the path.
    return FFilePath + FFilename + ReadFileExt();
}

void TBaseProject::WriteFullFileName(const QString& Value) {
    const QFileInfo info(Value);
    WriteFilePath(info.path());
    QString name = info.fileName();
    const int ext = name.indexOf(ReadFileExt());
    // For "Sales.wkf" the extension is found at 5 and "Sales" is kept. A name without the
    // extension leaves the file name blank, and PrepareSave then derives one from the project
    // name.
    WriteFilename(ext >= 0 ? name.left(ext) : QString());
}

// An object that is not a connection stays with obj, which frees it on the null return. Otherwise
// ownership moves from obj to the typed pointer, and a snapshot connection is also given the
// project's owner.
std::unique_ptr<TBaseConnection> TBaseProject::NewConnection(const QString& ClassName) const {
    std::unique_ptr<TPersistent> obj = CreateObjectByName(ClassName);
    auto* connection = As<TBaseConnection>(obj.get());
    if (!connection) return nullptr;
    obj.release();
    std::unique_ptr<TBaseConnection> r(connection);
    if (auto* snap = As<TSnapshotConnection>(connection); snap && FOwner) snap->WriteOwner(FOwner);
    return r;
}

void TBaseProject::WriteSourceType(const QString& Value) {
    // Setting the same type again keeps the connection with its server and login. The test for a
    // connection matters because the name alone does not prove that one was made.
    if (Value == FSourceType && FSourceConnection) return;
    // The new connection exists before the old one goes, so a bad name changes nothing.
    std::unique_ptr<TBaseConnection> connection = NewConnection(Value);
    if (!connection) throw EZelvoError(UnknownConnectionMessage());
    FSourceType = Value;
    // SourceType is declared before SourceConnection in the published properties, so when a file
    // is read in that order the right class of connection exists before its own values arrive.
    FSourceConnection = std::move(connection);
}

// Const, yet it may create the object; OptionsIfAny looks without creating. ExtProjectFolder is
// handed over at creation, so it has to be set before the first call.
TOptions* TBaseProject::ReadOptions() const {
    if (!FOptions) {
        FOptions = std::make_unique<TOptions>();
        FOptions->SetExternalFolder(ExtProjectFolder);
    }
    return FOptions.get();
}

void TBaseProject::SetOptionsKind(int Kind) {
    // Options of the wanted kind keep their values. Another kind replaces the object with a fresh
    // one, so pointers got from ReadOptions before the call must not be used after it.
    if (FOptions && int(FOptions->OptionsType()) == Kind) return;
    auto options = std::make_unique<TOptions>();
    options->SetExternalFolder(ExtProjectFolder);
    options->WriteOptionsType(TOptionsType(Kind));
    FOptions = std::move(options);
}

// Callers must test Known before using the result: a missing connection also yields ltSQLServer,
// but with Known false.
TLoadType TBaseProject::ConnectionLoadType(const TBaseConnection* Connection, bool& Known) {
    Known = false;
    if (!Connection) return ltSQLServer;
    const int v = int(Connection->LoadType());
    Known = v >= ltSQLServer && v <= ltMySQL;
    return TLoadType(v);
}

void TBaseProject::CreateOptions() {
    // Compare projects choose by both sides, so the choice by source alone leaves them untouched.
    // Without a connection the present options stay.
    if (IsCompareProject() || !FSourceConnection) return;
    bool known = false;
    const TLoadType t = ConnectionLoadType(FSourceConnection.get(), known);
    if (!known) throw EZelvoError(BadLoadTypeMessage());
    switch (t) {
    case ltSQLServer:
        SetOptionsKind(otSSView);
        break;
    case ltOracle:
        SetOptionsKind(otOraView);
        break;
    case ltMySQL:
        SetOptionsKind(otMySQLView);
        break;
    }
}

bool TBaseProject::PartOfSchema(int ID) const {
    return FSource.Current && FSource.Current->ObjectIDPartofSchema(ID);
}

void TBaseProject::HoldPassword(TBaseConnection* Connection, TPasswordStash& Held) {
    // Whatever an unfinished save still holds goes back to its connection before the stash is used
    // again.
    Held.Restore();
    if (Connection && !Connection->ReadSavePassword()) Held.Take(Connection);
}

bool TBaseProject::PrepareSave() {
    // The test for an empty path is needed because QDir takes an empty path as the working
    // directory, which exists.
    if (!QDir(FFilePath).exists() || FFilePath.isEmpty()) {
        ProcessError = QStringLiteral("The project path %1 no longer exists").arg(FFilePath);
        return false;
    }
    if (FFilename.isEmpty()) MakeFileName();
    if (FFilename.isEmpty()) {
        ProcessError = QStringLiteral("The project file name is blank, please ensure the project name is not empty");
        return false;
    }
    // Comes after every check, so a false return leaves the source password in place and needs no
    // FinishSave.
    HoldPassword(FSourceConnection.get(), FHeldSourcePassword);
    return true;
}

// Must follow each successful PrepareSave, even when the write failed; otherwise the project would
// go on in memory without its password.
bool TBaseProject::FinishSave() {
    FHeldSourcePassword.Restore();
    return true;
}

bool TBaseProject::LoadProject() {
    ProcessError.clear();
    if (!QDir(FFilePath).exists()) {
        ProcessError = QStringLiteral("The project path %1 no longer exists").arg(FFilePath);
        return false;
    }
    if (!QFileInfo(ReadFullFileName()).isFile()) {
        ProcessError = QStringLiteral("The project file %1 no longer exists").arg(FFilePath + FFilename);
        return false;
    }
    bool ok = false;
    // Tested before the reader starts, so a file cut short leaves the properties in memory as they
    // were.
    if (!EndsWithRoot(ReadFullFileName())) {
        ProcessError = QStringLiteral("The project file %1 is damaged or incomplete").arg(ReadFullFileName());
        IsLoaded = false;
        return false;
    }
    try {
        TPFXML reader;
        ok = reader.LoadObjectFromFile(kRoot, ReadFullFileName(), this);
        // Drops map items that name neither side. Counting down keeps the indexes still to be
        // visited valid after a Delete.
        for (int i = FMapList->Count() - 1; i >= 0; --i)
            if (FMapList->GetItem(i)->ReadSourceName().isEmpty() && FMapList->GetItem(i)->ReadTargetName().isEmpty())
                FMapList->Delete(i);
    } catch (const EZelvoError& e) {
        ProcessError = e.Message();
    } catch (const std::exception& e) {
        ProcessError = QString::fromUtf8(e.what());
    }
    IsLoaded = ok;
    return ok;
}

bool TBaseProject::WriteFile(QIODevice* Device) {
    TPFXML writer;
    // The hook is empty until settings are installed, and calling an empty std::function throws;
    // the writer then keeps its own default.
    if (ProjectEnvironment().FormatProjectXML) writer.SetAddCRLF(ProjectEnvironment().FormatProjectXML());
    // A device receives the bytes directly; without one the project's own file is written and the
    // writer's message goes to ProcessError.
    if (Device) return writer.SaveObjectToStream(kRoot, this, Device);
    const bool Ok = writer.SaveObjectToFile(kRoot, ReadFullFileName(), this);
    if (!Ok) ProcessError = writer.ErrorMsg();
    return Ok;
}

bool TBaseProject::SaveProject() {
    if (!PrepareSave()) return false;
    // Cleared only after PrepareSave, whose message must survive when it refuses the save.
    ProcessError.clear();
    FProjectNameChanged = false;
    PruneNewMapItems();
    bool ok = false;
    BeginFileContent();
    try {
        ok = WriteFile(nullptr);
        if (!ok && ProcessError.isEmpty())
            ProcessError = QStringLiteral("The project file %1 could not be written").arg(ReadFullFileName());
    } catch (const std::exception& e) {
        ProcessError = QString::fromUtf8(e.what());
    }
    // Reached after a caught exception too, so the in-memory content and the passwords return
    // whether or not the file was written.
    EndFileContent();
    FinishSave();
    return ok;
}

void TBaseProject::PruneNewMapItems() {
    // An inactive map list is left whole, its new items included.
    if (!FMapList->ReadActive()) return;
    for (int i = FMapList->Count() - 1; i >= 0; --i)
        if (FMapList->GetItem(i)->SourceIsNew && FMapList->GetItem(i)->TargetIsNew) FMapList->Delete(i);
}

bool TBaseProject::SaveProjectToBytes(QByteArray& Bytes) {
    if (!PrepareSave()) return false;
    PruneNewMapItems();
    bool ok = false;
    BeginFileContent();
    try {
        QBuffer buffer(&Bytes);
        buffer.open(QIODevice::WriteOnly);
        ok = WriteFile(&buffer);
    } catch (const std::exception& e) {
        ProcessError = QString::fromUtf8(e.what());
    }
    EndFileContent();
    // The bytes are complete by now, so the passwords can return before anything is written to
    // disk.
    FinishSave();
    return ok;
}

void TBaseProject::ResetToBackupSchema() {
    // The replaced schema stays alive in Own, so pointers to it hold until the next change of the
    // source.
    FSource.Reset(false);
}

void TBaseProject::SetSourceSchema(TSchema* NewSchema, bool DoingSwitch) {
    FSource.Set(NewSchema, DoingSwitch);
}

bool TBaseProject::SchemaServerDB(bool Target, QString& Server, QString& Database) const {
    // A plain project has no target side, so asking for one gives false and leaves both strings
    // untouched.
    if (Target || !FSource.Current) return false;
    Server = FSource.Current->ServerName;
    Database = FSource.Current->DatabaseName;
    return true;
}

bool TBaseProject::SourceConnectionServerDB(QString& Server, QString& Database) const {
    // Answers from the connection's settings, so it works before a schema is loaded, unlike
    // SchemaServerDB.
    if (!FSourceConnection) return false;
    Server = FSourceConnection->ReadServerName();
    Database = FSourceConnection->ReadDatabase();
    return true;
}

void TBaseProject::Assign(const TPersistent* Source) {
    const auto* s = As<TBaseProject>(Source);
    if (!s) {
        TPersistent::Assign(Source);
        return;
    }
    // Gives this project an options object of its own before the properties are copied.
    if (s->FOptions) ReadOptions();
    CopyObjectProperties(s, this);
    // Copied after the properties, since setting the project name runs MakeFileName and would
    // overwrite the file name.
    FFilename = s->FFilename;
    IsLoaded = s->IsLoaded;
    LastRun = s->LastRun;
    ProcessError = s->ProcessError;
    ProjectID = s->ProjectID;
    RunAsCmdLine = s->RunAsCmdLine;
    RunAction = s->RunAction;
    FFilePath = s->FFilePath;
}

// Small projects

TSchemaViewProject::TSchemaViewProject() {
    // A starting value: ProjectType is published with a setter, so reading a file can replace it.
    FProjectType = ptSchemaView;
}

void TSchemaViewProject::Assign(const TPersistent* Source) {
    TSmallProject::Assign(Source);
    if (const auto* s = As<TSchemaViewProject>(Source)) SchemaFilterActive = s->SchemaFilterActive;
}

TSnapProject::TSnapProject() {
    FProjectType = ptSnapshot;
}

void TSnapProject::Assign(const TPersistent* Source) {
    TSmallProject::Assign(Source);
    if (const auto* s = As<TSnapProject>(Source)) {
        DefaultSnapshot = s->DefaultSnapshot;
        SchemaFilterActive = s->SchemaFilterActive;
    }
}

// TSchemaCompareProject

TSchemaCompareProject::TSchemaCompareProject() {
    FProjectType = ptSchemaCompare;
}

// Runs before the base destructor, so the target side is released before the source side.
TSchemaCompareProject::~TSchemaCompareProject() {
    FTargetConnection.reset();
    FTarget.Own.reset();
    FTarget.Backup.reset();
    FCompareResults.reset();
    FTargetOptions.reset();
}

void TSchemaCompareProject::WriteTargetType(const QString& Value) {
    // The resolved name is what gets compared and stored, so setting an empty type twice keeps the
    // first connection.
    const QString name = Value.isEmpty() ? QStringLiteral("TSQLConnection") : Value;
    if (name == FTargetType && FTargetConnection) return;
    std::unique_ptr<TBaseConnection> connection = NewConnection(name);
    if (!connection) throw EZelvoError(UnknownConnectionMessage());
    FTargetType = name;
    FTargetConnection = std::move(connection);
}

bool TSchemaCompareProject::PrepareSave() {
    // The base checks path and name and holds the source password; when it refuses, the target
    // password has not been touched.
    if (!TStandardProject::PrepareSave()) return false;
    HoldPassword(FTargetConnection.get(), FHeldTargetPassword);
    return true;
}

bool TSchemaCompareProject::FinishSave() {
    TStandardProject::FinishSave();
    FHeldTargetPassword.Restore();
    return true;
}

void TSchemaCompareProject::ResetToBackupSchema() {
    FSource.Reset(false);
    // Unlike the source, the replaced target schema is freed at once, so no pointer to it may be
    // kept across this call.
    FTarget.Reset(true);
}

void TSchemaCompareProject::CreateOptions() {
    // The base version returns at once while ReadIsCompareProject is true, so in these cases the
    // options stay as they are.
    if (ProjectType() != ptSchemaCompare || !FSourceConnection || !FTargetConnection) {
        TStandardProject::CreateOptions();
        return;
    }
    bool srcKnown = false, tgtKnown = false;
    const TLoadType s = ConnectionLoadType(FSourceConnection.get(), srcKnown);
    const TLoadType t = ConnectionLoadType(FTargetConnection.get(), tgtKnown);
    if (!srcKnown || !tgtKnown) throw EZelvoError(BadLoadTypeMessage());
    // Rows are the source and columns the target, both in the order SQL Server, Oracle, MySQL,
    // which relies on the load types being numbered 0 to 2 that way. An Oracle source with a MySQL
    // target reads table[1][2], otOraMySQLComp. The Known checks keep the indexes in range.
    static const TOptionsType table[3][3] = {
        {otSSComp, otSSOraComp, otSSMySQLComp},
        {otOraSSComp, otOraComp, otOraMySQLComp},
        {otMySQLSSComp, otMySQLOraComp, otMySQLComp},
    };
    SetOptionsKind(table[s][t]);
}

bool TSchemaCompareProject::PartOfSchema(int ID) const {
    // Once a target schema is set it decides alone; the source is asked only when there is none.
    if (FTarget.Current) return FTarget.Current->ObjectIDPartofSchema(ID);
    return TStandardProject::PartOfSchema(ID);
}

void TSchemaCompareProject::SetCompareResults(std::unique_ptr<TCompareResults> Value) {
    FCompareResults = std::move(Value);
}

void TSchemaCompareProject::SetTargetSchema(TSchema* NewSchema, bool DoingSwitch) {
    FTarget.Set(NewSchema, DoingSwitch);
}

void TSchemaCompareProject::Switch() {
    // The results describe the old direction, so they go before the schemas change sides.
    // Connections and options are not exchanged here.
    FCompareResults.reset();
    // With both backups present each side ends on the other's backup. Source backup A with current
    // A2 and target backup B become source B and target A, and A2 is freed.
    if (FSource.Backup && FTarget.Backup) {
        FSource.Own.reset();
        FTarget.Own.reset();
        std::swap(FSource.Backup, FTarget.Backup);
        FSource.Current = FSource.Backup.get();
        FTarget.Current = FTarget.Backup.get();
        return;
    }
    std::swap(FSource.Backup, FTarget.Backup);
    std::swap(FSource.Own, FTarget.Own);
    std::swap(FSource.Current, FTarget.Current);
    // Moves along with the schemas, so a side left without its first schema can still take one as
    // its backup.
    std::swap(FSource.HadFirst, FTarget.HadFirst);
}

bool TSchemaCompareProject::SchemaServerDB(bool Target, QString& Server, QString& Database) const {
    if (!Target) return TStandardProject::SchemaServerDB(false, Server, Database);
    if (!FTarget.Current) return false;
    Server = FTarget.Current->ServerName;
    Database = FTarget.Current->DatabaseName;
    return true;
}

void InstallProjectSettings(const TSystemSettings* Settings) {
    TCompletionFolders& folders = EditCompletionFolders();
    // Null puts back default objects, dropping the functions that hold the settings pointer; do
    // this before those settings are destroyed.
    if (!Settings) {
        folders = TCompletionFolders();
        EditProjectEnvironment() = TProjectEnvironment();
        return;
    }
    // The functions keep the pointer and ask at each call, so a changed folder takes effect
    // without installing again.
    folders.ProjectFolder = [Settings] { return Settings->ReadProjectFolder(); };
    folders.ReportFolder = [Settings] { return Settings->ReadReportfolder(); };
    folders.ScriptFolder = [Settings] { return Settings->ReadScriptfolder(); };
    folders.LogFolder = [Settings](const QString& ProjectFolder, const QString& FileName) {
        return Settings->CheckOutputFolder(ProjectFolder, FileName, 0);
    };
    EditProjectEnvironment().FormatProjectXML = [Settings] { return Settings->ReadFormatProjectXML(); };
}
