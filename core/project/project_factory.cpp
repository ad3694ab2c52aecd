#include "core/project/project_factory.h"

#include "core/base/errors.h"
#include "core/base/shared_routines.h"
#include "core/model/compare_results.h"
#include "core/model/schema.h"
#include "core/options/options.h"
#include "core/persist/object_copy.h"
#include "core/persist/pfxml.h"
#include "core/project/data_compare_project.h"
#include "core/project/project_saver.h"
#include "core/project/save_queue.h"
#include "core/settings/system_settings.h"
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

// Creating and opening

TItemStatus CreateProjectOfType(TProjectType ProjectType, std::unique_ptr<TBaseProject>& Project) {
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
    TBaseProject* queued = As<TBaseProject>(FindQueuedProject(FileName));
    const TItemStatus status = CreateProjectOfType(ProjectType, Project);
    if (status != psNone) return status;
    if (queued) {
        try {
            Project->Assign(queued);
            return psNone;
        } catch (const EZelvoError& E) {
            // A queued copy that cannot be taken over is read from its file instead.
            LogSkipped("taking over the queued project", E);
        }
    }
    const QFileInfo info(FileName);
    QString name = FileName;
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
        if (auto* project = As<TBaseProject>(p); project && !Written)
            project->ProcessError = ProjectNotWrittenText(project->ReadFullFileName(), Error);
    };
}
