#pragma once

// Projects: what the user saves and runs. Each is one ".wkf" file under the root element "Project", holding the
// published properties of the project's class in their declared order.

#include "core/base/model_types.h"
#include "core/meta/published.h"
#include "core/options/options.h"
#include "core/persist/password_stash.h"
#include "core/project/on_completion.h"
#include "core/project/project_types.h"
#include "core/settings/base_connection.h"
#include "core/settings/map_list.h"

#include <QString>
#include <functional>
#include <memory>

class TCompareResults;
class TSchema;

// What projects need of the system settings; installed at start-up, neutral when not.
struct TProjectEnvironment {
    // Project files written with line breaks between elements.
    std::function<bool()> FormatProjectXML;
};
// Read from any thread; installed through EditProjectEnvironment by the main thread before workers start.
const TProjectEnvironment& ProjectEnvironment();
TProjectEnvironment& EditProjectEnvironment();

// The schemas one side of a run holds: the first one ever set stays as the side's backup.
struct TSchemaSide {
    std::unique_ptr<TSchema> Backup;
    std::unique_ptr<TSchema> Own; // the current schema when it is not the backup
    TSchema* Current = nullptr;
    QString BackupType;
    bool HadFirst = false;

    void Set(TSchema* NewSchema, bool DoingSwitch);
    // The backup becomes current again; the replaced schema is freed with FreeReplaced, else kept until the next
    // change.
    void Reset(bool FreeReplaced);
};

class TBaseProject : public TPersistent, public TCompletionParent {
    Q_GADGET
    ZELVO_CLASS(TBaseProject)

public:
    explicit TBaseProject(QObject* AOwner = nullptr);
    ~TBaseProject() override;

    // The component handed to the map list and to snapshot connections.
    QObject* Owner() const { return FOwner; }

    // Virtual operations
    virtual QString ReadFileExt() const { return QStringLiteral(".wkf"); }
    virtual bool ReadIsCompareProject() const { return false; }
    virtual TProjectType ReadProjectType() const { return FProjectType; }
    virtual void MakeFileName();
    virtual bool PrepareSave();
    virtual bool FinishSave();
    virtual bool LoadProject();
    virtual bool SaveProject();
    virtual void ResetToBackupSchema();
    virtual void CreateOptions();
    virtual bool PartOfSchema(int ID) const;

    void Assign(const TPersistent* Source) override;

    // Accessors
    int ProjectID = -1;
    QString ReadProjectName() const { return FProjectName; }
    void WriteProjectName(const QString& Value);
    TProjectType ProjectType() const { return ReadProjectType(); }
    void WriteProjectType(TProjectType Value) { FProjectType = Value; }
    QString Filename() const { return FFilename; }
    void WriteFilename(const QString& Value);
    QString FilePath() const { return FFilePath; }
    void WriteFilePath(const QString& Value);
    QString ReadFullFileName() const;
    void WriteFullFileName(const QString& Value);
    QString FullFileName() const { return ReadFullFileName(); }
    QString FileExt() const { return ReadFileExt(); }
    bool IsLoaded = false;
    double LastRun = 0;
    bool IsCompareProject() const { return ReadIsCompareProject(); }
    TRunAction RunAction = raLoadSourceSchema;
    bool RunAsCmdLine = false;
    QString ProcessError;
    int MaxPacket = 0;
    QString ExtProjectFolder;

    QString ReadSourceType() const { return FSourceType; }
    // Creates a connection of the named class; an unknown name throws and leaves the project as it was.
    void WriteSourceType(const QString& Value);
    TBaseConnection* ReadSourceConnection() const { return FSourceConnection.get(); }
    TSchema* SourceSchema() const { return FSource.Current; }
    // Made on first use, so a project file's options always have an object to be read into.
    TOptions* ReadOptions() const;
    TOptions* OptionsIfAny() const { return FOptions.get(); }
    TMapList* ReadMapList() const { return FMapList.get(); }
    QString ObjectLoadFilter;
    QString ColumnLoadFilter;
    void WriteObjectLoadFilter(const QString& Value) { ObjectLoadFilter = Value; }
    TOnCompletion* OnCompletion() const { return FOnCompletion.get(); }
    TSoundOnDone SoundOnDone = sodNone;
    bool AutoRefreshAfterCompare = false;
    int GroupID = 0;
    void WriteGroupID(int Value) { GroupID = Value; }
    bool ProjectNameChanged() const { return FProjectNameChanged; }
    bool HasChanged = false;

    void SetSourceSchema(TSchema* NewSchema, bool DoingSwitch = false);
    const QString& BackupSrcType() const { return FSource.BackupType; }
    TSchema* BackupSourceSchema() const { return FSource.Backup.get(); }

    void ClearXML() {}
    void SaveSchema() {}

    // Completion cursor of a run
    bool BeginOnCompletion() { return FCursor.BeginOnCompletion(FOnCompletion.get()); }
    TCompleteItem* NextOnCompletion() { return FCursor.NextOnCompletion(); }
    void EndOnCompletion() { FCursor.EndOnCompletion(); }
    int NextOnCompleteID() const { return FCursor.NextOnCompleteID(); }

    // The file's bytes as SaveProject would write them, without touching the disk (for the background saver).
    bool SaveProjectToBytes(QByteArray& Bytes);

    // TCompletionParent
    QString CompletionFilename() const override { return FFilename; }
    void SetCompletionFilename(const QString& Value) override { WriteFilename(Value); }
    QString CompletionProjectName() const override { return FProjectName; }
    QString CompletionFilePath() const override { return FFilePath; }
    bool SchemaServerDB(bool Target, QString& Server, QString& Database) const override;
    bool SourceConnectionServerDB(QString& Server, QString& Database) const override;

protected:
    // Creates a connection by class name; null and no change when the registry does not know it.
    std::unique_ptr<TBaseConnection> NewConnection(const QString& ClassName) const;
    // Holds back a connection's passwords for a save: emptied unless the connection keeps its password.
    static void HoldPassword(TBaseConnection* Connection, TPasswordStash& Held);
    static TLoadType ConnectionLoadType(const TBaseConnection* Connection, bool& Known);
    void SetOptionsKind(int Kind);
    bool WriteFile(QIODevice* Device);
    // Around every write of the file, on the thread that owns the project: what the file holds may differ from
    // what the project holds in memory.
    virtual void BeginFileContent() {}
    virtual void EndFileContent() {}
    // Map items new on both sides are not kept in the file.
    void PruneNewMapItems();

    QObject* FOwner = nullptr;
    QString FProjectName;
    TProjectType FProjectType = ptNone;
    QString FFilename;
    QString FFilePath;
    QString FSourceType;
    std::unique_ptr<TBaseConnection> FSourceConnection;
    mutable std::unique_ptr<TOptions> FOptions;
    std::unique_ptr<TMapList> FMapList;
    std::unique_ptr<TOnCompletion> FOnCompletion;
    TSchemaSide FSource;
    TPasswordStash FHeldSourcePassword;
    bool FProjectNameChanged = false;
    TCompletionCursor FCursor;
};

class TRemoteProject : public TBaseProject {
    Q_GADGET
    ZELVO_CLASS(TRemoteProject)
    Q_PROPERTY(ProjectTypes::TProjectType ProjectType READ ReadProjectType WRITE WriteProjectType)
    Q_PROPERTY(QString SourceType READ ReadSourceType WRITE WriteSourceType)
    Q_PROPERTY(TBaseConnection* SourceConnection READ ReadSourceConnection)
    Q_PROPERTY(TOptions* Options READ ReadOptions)
    Q_PROPERTY(QString ObjectLoadFilter MEMBER ObjectLoadFilter)
    Q_PROPERTY(QString ColumnLoadFilter MEMBER ColumnLoadFilter)

public:
    TRemoteProject() = default;
};

class TSmallProject : public TBaseProject {
    Q_GADGET
    ZELVO_CLASS(TSmallProject)
    Q_PROPERTY(QString ProjectName READ ReadProjectName WRITE WriteProjectName)
    Q_PROPERTY(ProjectTypes::TProjectType ProjectType READ ReadProjectType WRITE WriteProjectType)
    Q_PROPERTY(QString SourceType READ ReadSourceType WRITE WriteSourceType)
    Q_PROPERTY(TBaseConnection* SourceConnection READ ReadSourceConnection)
    Q_PROPERTY(TOptions* Options READ ReadOptions)
    Q_PROPERTY(QString ObjectLoadFilter MEMBER ObjectLoadFilter)
    Q_PROPERTY(QString ColumnLoadFilter MEMBER ColumnLoadFilter)
    Q_PROPERTY(TOnCompletion* OnCompletion READ OnCompletion)
    Q_PROPERTY(ProjectTypes::TSoundOnDone SoundOnDone MEMBER SoundOnDone)

public:
    TSmallProject() = default;
};

class TSchemaViewProject : public TSmallProject {
    Q_GADGET
    ZELVO_CLASS(TSchemaViewProject)
    Q_PROPERTY(int GroupID MEMBER GroupID)
    Q_PROPERTY(TMapList* MapList READ ReadMapList)
    Q_PROPERTY(bool SchemaFilterActive MEMBER SchemaFilterActive)

public:
    TSchemaViewProject();
    void Assign(const TPersistent* Source) override;
    bool SchemaFilterActive = false;
};

class TSnapProject : public TSmallProject {
    Q_GADGET
    ZELVO_CLASS(TSnapProject)
    Q_PROPERTY(QString DefaultSnapshot MEMBER DefaultSnapshot)
    Q_PROPERTY(bool SchemaFilterActive MEMBER SchemaFilterActive)

public:
    TSnapProject();
    void Assign(const TPersistent* Source) override;
    QString DefaultSnapshot;
    bool SchemaFilterActive = false;
    bool ForceProjectNameChange = false;
};

class TStandardProject : public TBaseProject {
    Q_GADGET
    ZELVO_CLASS(TStandardProject)
    Q_PROPERTY(QString ProjectName READ ReadProjectName WRITE WriteProjectName)
    Q_PROPERTY(ProjectTypes::TProjectType ProjectType READ ReadProjectType WRITE WriteProjectType)
    Q_PROPERTY(QString SourceType READ ReadSourceType WRITE WriteSourceType)
    Q_PROPERTY(TBaseConnection* SourceConnection READ ReadSourceConnection)
    Q_PROPERTY(TOptions* Options READ ReadOptions)
    Q_PROPERTY(QString ObjectLoadFilter MEMBER ObjectLoadFilter)
    Q_PROPERTY(QString ColumnLoadFilter MEMBER ColumnLoadFilter)
    Q_PROPERTY(TOnCompletion* OnCompletion READ OnCompletion)
    Q_PROPERTY(ProjectTypes::TSoundOnDone SoundOnDone MEMBER SoundOnDone)
    Q_PROPERTY(TMapList* MapList READ ReadMapList)
    Q_PROPERTY(bool AutoRefreshAfterCompare MEMBER AutoRefreshAfterCompare)
    Q_PROPERTY(int GroupID MEMBER GroupID)

public:
    TStandardProject() = default;
};

class TSchemaCompareProject : public TStandardProject {
    Q_GADGET
    ZELVO_CLASS(TSchemaCompareProject)
    Q_PROPERTY(QString TargetType READ ReadTargetType WRITE WriteTargetType)
    Q_PROPERTY(TBaseConnection* TargetConnection READ ReadTargetConnection)
    Q_PROPERTY(TOptions* TargetOptions READ TargetOptions)

public:
    TSchemaCompareProject();
    ~TSchemaCompareProject() override;

    bool ReadIsCompareProject() const override { return true; }
    bool PrepareSave() override;
    bool FinishSave() override;
    void ResetToBackupSchema() override;
    void CreateOptions() override;
    bool PartOfSchema(int ID) const override;
    virtual void QRVOptions() {}

    QString ReadTargetType() const { return FTargetType; }
    void WriteTargetType(const QString& Value);
    TBaseConnection* ReadTargetConnection() const { return FTargetConnection.get(); }
    TOptions* TargetOptions() const { return FTargetOptions.get(); }
    TSchema* TargetSchema() const { return FTarget.Current; }
    TSchema* SourceDependSchema = nullptr;
    TCompareResults* CompareResults() const { return FCompareResults.get(); }
    void SetCompareResults(std::unique_ptr<TCompareResults> Value);
    QString CompareLogFileName;
    const QString& BackupTgtType() const { return FTarget.BackupType; }

    void SetTargetSchema(TSchema* NewSchema, bool DoingSwitch = false);
    void Switch();

    bool SchemaServerDB(bool Target, QString& Server, QString& Database) const override;

protected:
    QString FTargetType;
    std::unique_ptr<TBaseConnection> FTargetConnection;
    std::unique_ptr<TOptions> FTargetOptions;
    std::unique_ptr<TCompareResults> FCompareResults;
    TSchemaSide FTarget;
    TPasswordStash FHeldTargetPassword;
};

class TSystemSettings;
// Points projects, completion templates and the project list at these settings (which must outlive them); null
// takes them back to their neutral defaults.
void InstallProjectSettings(const TSystemSettings* Settings);
