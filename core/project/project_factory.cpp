/*
 * Turns a project type and a file name into a live project object, and lets command line values
 * replace the connection details of a file that is run by its path. OpenFileRunProject goes
 * through OpenProjectFile, which looks in the save queue, creates an empty object with
 * CreateProjectOfType and fills it from the queued copy or from the file. The caller owns the
 * project through the unique_ptr, which can be filled even when the status reports a failure.
 * RegisterProjectClasses gives the save queue callbacks, so that it can serialize projects and
 * report on them while knowing just TPersistent.
 */
#include "core/project/project_factory.h"

#include "core/base/errors.h"
#include "core/base/shared_routines.h"
#include "core/crypto/stored_password.h"
#include "core/model/compare_results.h"
#include "core/model/schema.h"
#include "core/options/options.h"
#include "core/persist/object_copy.h"
#include "core/persist/pfxml.h"
#include "core/project/data_compare_project.h"
#include "core/project/process_events.h"
#include "core/project/project_list.h"
#include "core/project/project_saver.h"
#include "core/project/save_queue.h"
#include "core/settings/base_connection.h"
#include "core/settings/system_settings.h"
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// host:port for the kinds whose connection has a port ([address]:port for an IPv6 address); SQL Server keeps its
// own host,port and host\instance forms in the server name.
void OverrideServer(TBaseConnection* Connection, const QString& Server) {
    // Port stays null for a connection kind without one, and the text is then passed on whole,
    // whatever colons it has.
    int* Port = nullptr;
    if (auto* MySQL = dynamic_cast<TMySQLConnection*>(Connection))
        Port = &MySQL->Port;
    else if (auto* Oracle = dynamic_cast<TOracleConnection*>(Connection))
        Port = &Oracle->Port;
    QString Host = Server;
    // The last colon separates the port: "db1:3307" gives host db1 and port 3307, "[::1]:5432"
    // gives ::1 and 5432. A bare "::1" has another colon before the last one and no brackets, so
    // it is kept whole as the host.
    const qsizetype Colon = Server.lastIndexOf(QLatin1Char(':'));
    bool IsNumber = false;
    const int Number = Colon > 0 ? Server.mid(Colon + 1).toInt(&IsNumber) : 0;
    const QString Before = Server.left(Colon);
    const bool Bracketed = Before.startsWith(QLatin1Char('[')) && Before.endsWith(QLatin1Char(']'));
    if (Port && IsNumber && Number > 0 && Number < 65536 && (Bracketed || !Before.contains(QLatin1Char(':')))) {
        Host = Bracketed ? Before.mid(1, Before.size() - 2) : Before;
        *Port = Number;
    }
    Connection->WriteServerName(Host);
}

// Only the overrides given are applied; an empty value leaves the file's own.
void Override(TBaseConnection* Connection, const QString& Server, const QString& User, const QString& Password,
              const QString& Database) {
    if (!Connection) return;
    if (!Server.isEmpty()) OverrideServer(Connection, Server);
    if (!User.isEmpty()) Connection->WriteUserName(User);
    // The password arrives in its stored form and is decoded here; the other three values are used
    // as given.
    if (!Password.isEmpty()) Connection->WritePassword(DecodePassword(Password));
    if (!Database.isEmpty()) Connection->WriteDatabase(Database);
}

} // namespace

// Creating and opening

TItemStatus CreateProjectOfType(TProjectType ProjectType, std::unique_ptr<TBaseProject>& Project) {
    // Emptied first, so a type without a class leaves the caller with null and not with an earlier
    // project.
    Project.reset();
    switch (ProjectType) {
    case ptSchemaCompare:
        Project = std::make_unique<TSchemaCompareProject>();
        break;
    case ptSchemaView:
        Project = std::make_unique<TSchemaViewProject>();
        break;
    case ptSnapshot:
        Project = std::make_unique<TSnapProject>();
        break;
    case ptDataCompare:
        Project = std::make_unique<TDataCompareProject>();
        break;
    case ptHelpBuilder:
    case ptNone:
        break;
    }
    if (!Project) return psInternalFail;
    Project->WriteProjectType(ProjectType);
    return psNone;
}

TItemStatus OpenProjectFile(const QString& FileName, TProjectType ProjectType, std::unique_ptr<TBaseProject>& Project) {
    // As gives null for a queued object that is not a project, which then counts as nothing
    // queued.
    TBaseProject* queued = As<TBaseProject>(FindQueuedProject(FileName));
    const TItemStatus status = CreateProjectOfType(ProjectType, Project);
    if (status != psNone) return status;
    if (queued) {
        try {
            // A successful copy ends the call without touching the disk, so changes still waiting
            // to be written are what the caller sees.
            Project->Assign(queued);
            return psNone;
        } catch (const EZelvoError& E) {
            // A queued copy that cannot be taken over is read from its file instead.
            LogSkipped("taking over the queued project", E);
        }
    }
    const QFileInfo info(FileName);
    QString name = FileName;
    // A name that is not found is tried once more with underscores for blanks: "My Project.xml"
    // becomes "My_Project.xml" in the same folder. With no blank in the name, or no such file
    // either, the result is psMissing and the project stays empty.
    if (!info.isFile()) {
        QString underscored = info.fileName();
        underscored.replace(QLatin1Char(' '), QLatin1Char('_'));
        const QString candidate = WithDelimiter(info.path()) + underscored;
        if (underscored == info.fileName() || !QFileInfo(candidate).isFile()) return psMissing;
        name = candidate;
    }
    Project->WriteFullFileName(name);
    return Project->LoadProject() ? psNone : psLoadFailed;
}

TItemStatus OpenFileRunProject(TProjectListItem& Item, std::unique_ptr<TBaseProject>& Project) {
    const TItemStatus Status = OpenProjectFile(Item.ProjectFilename, Item.ProjectType, Project);
    // Just a type without a class ends here. After psMissing or psLoadFailed the steps below still
    // run on the project as it is, and the status is handed back at the end.
    if (!Project) return Status;
    Project->WriteProjectName(Item.ProjectName);
    // OpenProjectFile returns before writing a file name when the file is missing, so the path is
    // set here for that case too.
    Project->WriteFullFileName(Item.ProjectFilename);
    // Taken before the overrides, so Item first gets the file's own values; the lines below then
    // replace the display names and the passwords that were overridden.
    Item.TakeProjectDetails(*Project);
    const TCLI_Data& Cmd = CLIData();
    if (TBaseConnection* Source = Project->ReadSourceConnection()) {
        Override(Source, Cmd.SrcServer, Cmd.SrcUser, Cmd.SrcPass, Cmd.SrcDB);
        Item.Source = Source->DisplayName();
        if (!Cmd.SrcPass.isEmpty()) Item.SourcePassword = Source->ReadPassword();
    }
    auto* Compare = dynamic_cast<TSchemaCompareProject*>(Project.get());
    // Target stays null for a project of another class, and the target overrides are then ignored.
    if (TBaseConnection* Target = Compare ? Compare->ReadTargetConnection() : nullptr) {
        Override(Target, Cmd.TgtServer, Cmd.TgtUser, Cmd.TgtPass, Cmd.TgtDB);
        Item.Target = Target->DisplayName();
        if (!Cmd.TgtPass.isEmpty()) Item.TargetPassword = Target->ReadPassword();
    }
    return Status;
}

void RegisterProjectClasses() {
    RegisterCompletionClasses();
    RegisterClasses({TBaseProject::StaticClass(), TRemoteProject::StaticClass(), TSmallProject::StaticClass(),
                     TSchemaViewProject::StaticClass(), TSnapProject::StaticClass(), TStandardProject::StaticClass(),
                     TSchemaCompareProject::StaticClass(), TDataCompareProject::StaticClass()});
    RegisterDCMapClasses();
    TProjectSaveHooks& hooks = ProjectSaveHooks();
    hooks.FullFileName = [](const TPersistent* p) {
        const auto* project = As<TBaseProject>(p);
        return project ? project->ReadFullFileName() : QString();
    };
    hooks.Serialize = [](TPersistent* p, QByteArray& Bytes) {
        auto* project = As<TBaseProject>(p);
        return project && project->SaveProjectToBytes(Bytes);
    };
    hooks.SaveError = [](const TPersistent* p) {
        const auto* project = As<TBaseProject>(p);
        return project ? project->ProcessError : QString();
    };
    hooks.Written = [](TPersistent* p, bool Written, const QString& Error) {
        // A successful write leaves ProcessError as it was; a failed one replaces it with a text
        // naming the file.
        if (auto* project = As<TBaseProject>(p); project && !Written)
            project->ProcessError = ProjectNotWrittenText(project->ReadFullFileName(), Error);
    };
}
