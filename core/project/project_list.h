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

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <algorithm>
#include <chrono>
#include <functional>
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
    // The name a run of the entry goes by in what it says: the file given for a project run from its file (its
    // name may be that of a listed one), else its name.
    const QString& RunName() const { return IsTemporary ? ProjectFilename : ProjectName; }
    QString SourcePassword, TargetPassword;
    int DisplayPos = 0;
    // The quiet exit code of the last run, kept when the run project goes with its tab.
    int LastRunCode = 0;
    // A new entry under the ID its list reserved in the file, which holds no entry of it until its first save: a
    // new project never saved leaves no entry behind. Its own, never copied.
    bool Unwritten = false;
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

    // The new entry takes the ID after the highest the list has held or read, so an ID another writer of the file
    // may still hold is never given again. Once that reaches the top of the listed range (a damaged or hand-edited
    // file), the smallest ID no entry holds and nothing else refers to (IDHeldElsewhere) is taken. A list shared with
    // other writers takes it from ReserveID instead, and the entry is Unwritten.
    TProjectListItem* Add();
    // The ID for a new entry, reserved in the list file so that no other writer gives it; throws EZelvoError when
    // it cannot be reserved.
    std::function<int()> ReserveID;
    // An entry that is run, never listed (a project file run by its path): its ID comes from a range no listed entry
    // reaches, so no other writer's new project can take it while it runs.
    TProjectListItem* AddTemporary();
    // Whether what lies outside the list still refers to the ID (the run history, the file as another writer left
    // it): a new entry never takes one of them.
    std::function<bool(int ID)> IDHeldElsewhere;
    // Also deletes the project file when the settings allow it and the entry is not temporary.
    void Delete(int Index);
    // Takes the entry out of the list; its project file stays (another writer removed it).
    void Forget(int Index);
    // Moves a listed entry to another ID: the last active entry and its layouts follow. Only an entry a writer
    // without reserved IDs added under one ID with another (an older program, a hand edit) ever moves.
    void Renumber(TProjectListItem* Item, int NewID);
    // The highest ID of a listed entry the list has held or read, those gone included; the list file keeps it (an
    // attribute of its ProjectList element, which older files lack), so a writer started later does not give it
    // again either. Never lowered.
    int HighestID() const;
    void WriteHighestID(int Value) { FHighestID = std::max(FHighestID, Value); }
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
    // Gives each entry without an ID (-1, a damaged file) a free one; the others keep theirs. The count of those given.
    int FIXNewID();
    // Whether an entry holds the ID (temporary ones too) or it is held elsewhere; good while the list is unchanged.
    std::function<bool(int ID)> TakenIDs() const;
    void AssignSettings(const TProjectListSettings* From);
    void BeforeListSave();
    void AfterListSave();
    bool ImportV6Project(const QString& Filename, TProjectListItem*& CurItem, QString& ErrMsg, bool DoAdd);

    // Whether deleting an entry deletes its project file; the system settings install it.
    static std::function<bool()>& AllowDelete();

private:
    std::unique_ptr<TSystemLayoutCfg> FSysLayout;
    std::unique_ptr<TProjectListSettings> FSettings;
    int FHighestID = -1;
};

// Two writers' lists of one file merged by entry ID: Base is the file as this writer last read or wrote it, Mine this
// writer's list, Disk the file now. A value only one side changed since Base takes that side's change; where both
// did, Mine's holds. An entry one side removed goes unless the other changed it since (or Mine's writer still holds
// it open, HeldHere), which brings it back. Writers of the list reserve their new entries' IDs in the file, so two
// never add one ID; where a file another program wrote holds one ID for two projects, both stay, Mine's under a
// free ID (whatever refers to it by ID follows), unless both name one project file. Temporary entries are Mine's
// alone and not merged.
struct TProjectListMerge {
    // The merged entries (copies), Mine's order first, then what only Disk holds.
    std::unique_ptr<TProjectList> List;
    // Mine's entries moved off an ID the other writer's entry held: old ID to new.
    QHash<int, int> Renumbered;
    // The merged entries whose values are not all Mine's (taken from the other writer, or its alone).
    QSet<int> NotMine;
};
TProjectListMerge MergeProjectLists(const TProjectList& Base, const TProjectList& Mine, const TProjectList& Disk,
                                    const std::function<bool(const TProjectListItem&)>& HeldHere = {});
// Mine takes the merge's entries, its own objects kept by ID (the windows hold them); temporary entries stay.
void FollowMerge(TProjectList& Mine, const TProjectListMerge& Merge,
                 const std::function<void(int OldID, int NewID)>& Renumbered = {});

// The ID a new listed entry takes after Highest: the next one while the listed range lasts, then the smallest none
// of Taken holds. Never negative, never one of Taken, never in the range of temporary entries.
int NextListedID(int Highest, const std::function<bool(int ID)>& Taken);

// Reads and writes "SZSS_ProjectList.xml"; keeps a copy of the last list it loaded or saved. The window and a quiet
// run may both write the file: a save first takes what another writer changed in the file since this one last read
// or wrote it (MergeProjectLists), so neither undoes the other. One writer at a time holds the file from that read
// to its rename, through a lock file beside it (TListFileLock).
class TXMLProjectList : public TBaseXML {
public:
    TXMLProjectList();
    ~TXMLProjectList();

    // False when nothing was written: no folder for the file, or the lock another writer held past LockWait
    // (SaveError says so). The owner's lists stay as they are, so the next save writes them. New entries never
    // saved (Unwritten) and temporary ones are not written.
    // The groups and remembered servers given take the other writer's changes as the list does (MergeProjectGroups,
    // MergeServerLists); a save without them writes the file's.
    bool Save(TProjectList* ProjectList, TProjectGroups* ProjectGroups, TServerList* ServerList);
    bool LoadList(TProjectList* ProjectList);
    bool LoadGroups(TProjectGroups* ProjectGroups);
    bool LoadServers(TServerList* ServerList);
    // Takes into Mine (and the groups and servers given) what another writer changed in the file since this one
    // last read or wrote it; false when the file is as this one left it (or cannot be read).
    bool TakeFileChanges(TProjectList* Mine, TProjectGroups* Groups = nullptr, TServerList* Servers = nullptr);
    // A new ID for an entry of List (or for a group of Groups), reserved under the lock in the file's highest ID
    // with the file's entries and groups in view, so no other writer gives it; the file's entries are written as
    // they are (List's own changes wait for its next save). -1 when the file could not be written (SaveError).
    int ReserveID(const TProjectList& List, TProjectGroups* Groups, TServerList* Servers);
    int ReserveGroupID(TProjectGroups* Groups, TServerList* Servers);
    // Saves as Save does, with Step run under the lock after the owner's lists took the file's changes and before
    // they are written: what Step claims by them (a name, a project file) no other writer can claim meanwhile.
    bool SaveWith(TProjectList* ProjectList, TProjectGroups* ProjectGroups, TServerList* ServerList,
                  const std::function<void()>& Step);
    // Whether the last Save took another writer's changes into the owner's list, which its window then shows.
    bool TookFileChanges() const { return FTookFileChanges; }
    TProjectList* Backup() const { return FBackup.get(); }
    // Why the last Save wrote nothing, when another writer held the file.
    const QString& SaveError() const { return FSaveError; }

    // How long a save waits for another live writer's lock (a quiet run's close waits until its own bound). A lock
    // left by a process that is gone is taken over at once.
    std::chrono::milliseconds LockWait{10000};
    // How long earlier tries of this save found the lock taken (a window tries again rather than wait), for SaveError.
    std::chrono::milliseconds TriedFor{0};
    // Whether the last Save wrote nothing because another writer held the lock.
    bool LockBusy() const { return FLockBusy; }

    // Whether the owner still holds an entry open (a tab, a run): one another writer removed then stays.
    std::function<bool(const TProjectListItem&)> HeldHere;
    // Told when an entry of the owner's moved to another ID, for what else refers to it by ID.
    std::function<void(int OldID, int NewID)> OnRenumbered;
    // Told of an entry the owner removed that another writer changed since, which the merge brought back.
    std::function<void(const TProjectListItem& Item)> OnKept;

private:
    bool EnsureLoaded();
    // The file's entries when the bytes read (State, their digest) differ from those this list last read or wrote;
    // false without a change or a readable file.
    struct TFileState;
    bool ReadChangedFile(TFileState& Disk, QByteArray& State) const;
    // Mine's groups and servers take the file's changes; Mine's projects follow their groups' moves.
    void TakeElements(TProjectList* Mine, TProjectGroups* Groups, TServerList* Servers, const TFileState& Disk);
    std::unique_ptr<TProjectList> FBackup;
    // The file's groups and servers as this writer last read or wrote them.
    std::unique_ptr<TProjectGroups> FBaseGroups;
    std::unique_ptr<TServerList> FBaseServers;
    // A digest of the bytes this list last read or wrote, and of those its document was loaded from.
    QByteArray FDiskState, FLoadedState;
    QString FLoadedFrom;
    QString FSaveError;
    // Run by Save under the lock over the list it writes (the owner's, or the file's for a reservation).
    std::function<void(TProjectList& Listed)> FUnderLock;
    bool FTookFileChanges = false;
    bool FLockBusy = false;
    // IDs of the entries the owner removed: one another writer changed comes back, told through OnKept.
    QSet<int> FRemovedHere;
    // A reader of another writer's file, which keeps no copy of what it read.
    bool FKeepsNoBackup = false;
};

struct TProjectElements {
    TProjectGroups* Groups = nullptr;
    TServerList* Servers = nullptr;
};
TProjectElements MakeProjectElements(TProjectGroups* Groups, TServerList* Servers);

// The list deletes project files with their entries when these settings allow it; null never deletes.
void InstallProjectListSettings(const TSystemSettings* Settings);

void RegisterProjectListClasses();
