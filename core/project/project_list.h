#pragma once

// The project list the project manager shows: one entry per known project, its display settings, and the file
// "SZSS_ProjectList.xml" that keeps them with the groups and remembered servers.

#include "core/meta/base_collection.h"
#include "core/persist/base_xml.h"
#include "core/project/base_project.h"
#include "core/settings/filter_list.h"
#include "core/settings/project_groups.h"
#include "core/settings/settings_types.h"
#include "core/settings/system_layout_cfg.h"

#include <QList>
#include <QSet>
#include <QString>
#include <memory>

class TBaseConnection;
class TProjectList;
class TSystemSettings;

namespace ProjectListTypes {
Q_NAMESPACE
enum TSortStyle { ssGroupRunDate, ssGroupName, ssProjectName, ssRunDate };
Q_ENUM_NS(TSortStyle)
enum TRunStyle { rsNormal, rsRefreshSchema, rsRefreshData };
Q_ENUM_NS(TRunStyle)
enum TScriptDisplay { sdAlways, sdOnError, sdNever };
Q_ENUM_NS(TScriptDisplay)
enum TSyncOnComp { socNone, socShow, socRun, socSave, socPrint, socHistoryRun };
Q_ENUM_NS(TSyncOnComp)
} // namespace ProjectListTypes

using ProjectListTypes::TSortStyle;
using enum ProjectListTypes::TSortStyle;
using ProjectListTypes::TRunStyle;
using ProjectListTypes::TScriptDisplay;
using ProjectListTypes::TSyncOnComp;
using enum ProjectListTypes::TRunStyle;
using enum ProjectListTypes::TScriptDisplay;
using enum ProjectListTypes::TSyncOnComp;

class TProjectListItem : public TCollectionItem {
    Q_GADGET
    ZELVO_CLASS(TProjectListItem)
    Q_PROPERTY(int ID MEMBER ID)
    Q_PROPERTY(QString ProjectName MEMBER ProjectName)
    Q_PROPERTY(QString ProjectFilename MEMBER ProjectFilename)
    Q_PROPERTY(int ProjectGroupID MEMBER ProjectGroupID)
    Q_PROPERTY(ProjectTypes::TProjectType ProjectType MEMBER ProjectType)
    Q_PROPERTY(QString Source MEMBER Source)
    Q_PROPERTY(SettingsTypes::TConnectType SourceType MEMBER SourceType)
    Q_PROPERTY(QString Target MEMBER Target)
    Q_PROPERTY(SettingsTypes::TConnectType TargetType MEMBER TargetType)
    Q_PROPERTY(double LastRun MEMBER LastRun)
    Q_PROPERTY(double LastSaved READ LastSaved WRITE WriteLastSaved)
    Q_PROPERTY(bool AskSrcPassword READ ReadAskSrcPassword WRITE WriteAskSrcPassword)
    Q_PROPERTY(bool AskTgtPassword READ ReadAskTgtPassword WRITE WriteAskTgtPassword)
    Q_PROPERTY(bool Selected MEMBER Selected)
    Q_PROPERTY(int Favourite MEMBER Favourite)
    Q_PROPERTY(int CompareCfgID MEMBER CompareCfgID)
    Q_PROPERTY(bool AutoDeletePrint MEMBER AutoDeletePrint)
    Q_PROPERTY(bool AutoDeleteDS MEMBER AutoDeleteDS)
    Q_PROPERTY(bool AutoSaveScript MEMBER AutoSaveScript)
    Q_PROPERTY(bool AutoRefresh MEMBER AutoRefresh)
    Q_PROPERTY(TFilterList* FilterList READ FilterList)
    Q_PROPERTY(TFilterList* DataFilterList READ DataFilterList)
    Q_PROPERTY(bool IgnoreDependents MEMBER IgnoreDependents)
    Q_PROPERTY(bool AllowDependDrops MEMBER AllowDependDrops)
    Q_PROPERTY(bool HasOnCompletion MEMBER HasOnCompletion)
    Q_PROPERTY(QString ScriptDisplayCfg MEMBER ScriptDisplayCfg)

public:
    // Positions of the script view's switches in ScriptDisplayCfg.
    enum TScriptFlag { Script_ShowSpecial = 3, Script_CaseSens, Script_Whole, Script_WrapS, Script_RegEx, Script_WW };

    TProjectListItem();
    ~TProjectListItem() override;

    int ID = -1;
    QString ProjectName;
    QString ProjectFilename;
    int ProjectGroupID = 0;
    TProjectType ProjectType = ptSchemaCompare;
    QString Source;
    TConnectType SourceType = SettingsTypes::ctSQLServer;
    QString Target;
    TConnectType TargetType = SettingsTypes::ctSQLServer;
    double LastRun = 0;
    bool Selected = false;
    int Favourite = 0;
    int CompareCfgID = -1;
    bool AutoDeletePrint = true, AutoDeleteDS = true, AutoSaveScript = false, AutoRefresh = false;
    bool IgnoreDependents = false, AllowDependDrops = false, HasOnCompletion = false;
    QString ScriptDisplayCfg;

    // Run state, never stored
    std::unique_ptr<TBaseProject> EditProject;
    std::unique_ptr<TBaseProject> RunProject;
    QString AlertMsg, AlertMsgTarget, UpdateMsg, FileToPrint, PrintName, ScriptFilename, OldFilename, NewFileName;
    int PrintType = 0;
    // FileToPrint was made by the program only to be shown, under a name of its own: "Auto Delete" may take it. A
    // report saved under the name the user gave is the user's.
    bool OwnPrintFile = false;
    TItemStatus ItemStatus = psNone, DataItemStatus = psNone;
    ProjectListTypes::TRunStyle RunStyle = ProjectListTypes::rsNormal;
    ProjectListTypes::TSyncOnComp SOC = ProjectListTypes::socNone;
    ProjectListTypes::TScriptDisplay ScriptDisplay = ProjectListTypes::sdAlways;
    double StartedRun = 0;
    int NodeIndex = 0;
    bool IsNew = true, IsDup = false, IsChanged = false, Running = false, DataRunning = false, Loading = false;
    bool Comparing = false, DataComparing = false, Connecting = false, WarnInEdit = false, Scripting = false;
    bool DataScripting = false, GeneratingScript = false, Updated = false, DataUpdated = false, Printing = false;
    bool Emailing = false, SkipRequested = false, AutoRunScript = false, CloseSchemaTab = false, CloseDataTab = false;
    bool ScheduleForDelete = false, DoDefaultLog = false, EnditAll = false, DidSwitch = false;
    bool FilterListUsed = false, IsV5Import = false, ForceProjectNameChange = false, RevertPathToStd = false;
    bool PreventOnComp = false, AsSingleScript = false, AsHistory = false, AsCmdDone = false, IsTemporary = false;
    QString SourcePassword, TargetPassword;
    int DisplayPos = 0;
    // The quiet exit code of the last run, kept when the run project goes with its tab.
    int LastRunCode = 0;
    // The connection a new database is created on (a connection panel's, not owned); its CreateInfo says how.
    TBaseConnection* TmpConnect = nullptr;

    TFilterList* FilterList() const { return FFilterList.get(); }
    TFilterList* DataFilterList() const { return FDataFilterList.get(); }
    double LastSaved() const { return FLastSaved; }
    void WriteLastSaved(double Value);
    bool Saved() const { return FSaved; }
    void WriteSaved(bool Value);
    bool ReadAskSrcPassword() const;
    void WriteAskSrcPassword(bool Value) { FAskSrcPassword = Value; }
    bool ReadAskTgtPassword() const;
    void WriteAskTgtPassword(bool Value) { FAskTgtPassword = Value; }
    TCompleteItem* NextOnCom() const { return FNextOnCom; }
    void WriteNextOnCom(TCompleteItem* Value);
    bool SwitchActive() const { return FSwitchActive; }
    void WriteSwitchActive(bool Value) { FSwitchActive = Value; }
    void WriteAlertMsg(const QString& Value) { AlertMsg = Value; }
    TTabType TabType() const;
    TProjectList* ReadProjectList() const;
    int ReadScriptFontSize() const;
    void WriteScriptFontSize(int Value);
    bool GetScriptFlag(int Position) const;
    void SetScriptFlag(int Position, bool Value);

    void Assign(const TPersistent* Source) override;
    bool AllowProjectName(const QString& AName) const;
    bool SetUntitledName();
    QString CreateDupName(const QString& AName, const QString& OrgFile) const;
    static QString ExtractServer(const QString& Value);
    static QString ExtractDB(const QString& Value);
    QString SourceAndTarget() const { return Source + QStringLiteral(" - ") + Target; }
    QString ProjectTypeText() const { return ::ProjectTypeText(ProjectType); }
    QString ProjectPath() const;
    bool ChangeProjectPath(const QString& NewPath);
    bool TestProjectFileName(const QString& DefaultPath);
    bool HasSourcePassword();
    bool HasTargetPassword();
    // What the list shows and asks of a project, taken from its file: the type, both sides' display names and
    // kinds, whether each asks for its password and the passwords the file keeps.
    void TakeProjectDetails(const TBaseProject& Project);
    void ResetVariables();
    void AddUnSelected(const QString& ObjName);
    void RemoveUnselected(const QString& ObjName);
    bool IsUnselected(const QString& ObjName) const;
    void ClearUnselected() { FUnSelected.clear(); }
    TProjectList* OwnerCollection() const { return ReadProjectList(); }
    void Delete();

private:
    friend class TProjectList;
    std::unique_ptr<TFilterList> FFilterList, FDataFilterList, FSpareFilters, FSpareDataFilters;
    // The keys as written: a hash of them would let two objects share one.
    QSet<QString> FUnSelected;
    double FLastSaved = 0;
    bool FSaved = false;
    bool FAskSrcPassword = true, FAskTgtPassword = true;
    bool FSwitchActive = false;
    TCompleteItem* FNextOnCom = nullptr;
};

class TProjectListSettings : public TPersistent {
    Q_GADGET
    ZELVO_CLASS(TProjectListSettings)
    Q_PROPERTY(int SortValue MEMBER SortValue)
    Q_PROPERTY(QString DisplayFilter MEMBER DisplayFilter)
    Q_PROPERTY(QString TextFilter MEMBER TextFilter)
    Q_PROPERTY(int LastActive MEMBER LastActive)

public:
    int SortValue = 0;
    QString DisplayFilter;
    QString TextFilter;
    int LastActive = -1;

    bool ReadCompareFilter() const { return Flag(1); }
    void WriteCompareFilter(bool V) { SetFlag(1, V); }
    bool ReadSchemaViewFilter() const { return Flag(2); }
    void WriteSchemaViewFilter(bool V) { SetFlag(2, V); }
    bool ReadDataFilter() const { return Flag(3); }
    void WriteDataFilter(bool V) { SetFlag(3, V); }
    bool ReadAllChecked() const { return Flag(4); }
    void WriteAllChecked(bool V) { SetFlag(4, V); }
    bool ReadGroupsOn() const { return Flag(5); }
    void WriteGroupsOn(bool V) { SetFlag(5, V); }
    void Assign(const TPersistent* Source) override;

private:
    bool Flag(int Position) const;
    void SetFlag(int Position, bool Value);
};

class TProjectList : public TBaseCollection {
    Q_GADGET
    ZELVO_CLASS(TProjectList)

public:
    TProjectList();
    ~TProjectList() override;

    TSystemLayoutCfg* SysLayout() const { return FSysLayout.get(); }
    TProjectListSettings* ProjectSettings() const { return FSettings.get(); }
    TProjectListItem* GetItem(int Index) const { return Item<TProjectListItem>(Index); }

    TProjectListItem* Add();
    // Also deletes the project file when the settings allow it and the entry is not temporary.
    void Delete(int Index);
    void Exchange(int Index1, int Index2) override;
    void Sort(TSortStyle SortStyle, bool Ascending);
    void Loaded() override;
    TProjectListItem* FindByID(int ProjectID) const;
    TProjectListItem* FindByName(const QString& AProjectName) const;
    TProjectListItem* FindByGroupIndex(int GroupID, int NodeIndex) const;
    int CountInGroup(int GroupID) const;
    int RunningCount() const;
    void SetSelect(int GroupID, bool Action);
    void SetIndex(bool WithGroups, const TProjectGroups* ProjectGroups);
    void SetActiveGroups(TProjectGroups* AProjectGroup);
    void MakeFavourite(int Index);
    void ClearFavourite(int Index);
    QString GetProjectCommaList(const QString& ExcludeValue) const;
    int FIXNewID();
    void AssignSettings(const TProjectListSettings* From);
    void BeforeListSave();
    void AfterListSave();
    bool ImportV6Project(const QString& Filename, TProjectListItem*& CurItem, QString& ErrMsg, bool DoAdd);

    // Whether deleting an entry deletes its project file; the system settings install it.
    static std::function<bool()>& AllowDelete();

private:
    std::unique_ptr<TSystemLayoutCfg> FSysLayout;
    std::unique_ptr<TProjectListSettings> FSettings;
};

// Reads and writes "SZSS_ProjectList.xml"; keeps a copy of the last list it loaded or saved. The window and a quiet
// run may both write the file: a save first takes what another writer changed in the file since this one last read
// or wrote it (values, items it added, items it removed) wherever this list left the item as it was, so neither
// undoes the other.
class TXMLProjectList : public TBaseXML {
public:
    TXMLProjectList();
    ~TXMLProjectList();

    bool Save(TProjectList* ProjectList, const TProjectGroups* ProjectGroups, const TServerList* ServerList);
    bool LoadList(TProjectList* ProjectList);
    bool LoadGroups(TProjectGroups* ProjectGroups);
    bool LoadServers(TServerList* ServerList);
    TProjectList* Backup() const { return FBackup.get(); }

private:
    bool EnsureLoaded();
    // Merges the file's changes since FDiskState into Mine, the backup being what both started from; the IDs of
    // items another writer removed and this list left unchanged go to LeftOut, written no more.
    void TakeOtherWrites(TProjectList* Mine, QSet<int>& LeftOut);
    void NoteDiskState();
    std::unique_ptr<TProjectList> FBackup;
    // A digest of the file as this list last read or wrote it.
    QByteArray FDiskState;
    // Items another writer removed: never written back by this list, though its owner still holds them.
    QSet<int> FGoneElsewhere;
};

struct TProjectElements {
    TProjectGroups* Groups = nullptr;
    TServerList* Servers = nullptr;
};
TProjectElements MakeProjectElements(TProjectGroups* Groups, TServerList* Servers);

// The list deletes project files with their entries when these settings allow it; null never deletes.
void InstallProjectListSettings(const TSystemSettings* Settings);

void RegisterProjectListClasses();
