#pragma once

// The small lists around the project list: project groups, remembered servers and the run history.

#include "core/base/model_types.h"
#include "core/meta/base_collection.h"
#include "core/settings/settings_types.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <utility>

// Names with an id attached, as list controls take them.
using TNamedIDList = QList<std::pair<QString, int>>;

class TProjectGroup : public TCollectionItem {
    Q_GADGET
    ZELVO_CLASS(TProjectGroup)
    Q_PROPERTY(int GroupID MEMBER GroupID)
    Q_PROPERTY(QString GroupName MEMBER GroupName)
    Q_PROPERTY(QString Description MEMBER Description)
    Q_PROPERTY(bool Expanded MEMBER Expanded)
    Q_PROPERTY(int Favourite MEMBER Favourite)

public:
    int GroupID = -1;
    QString GroupName;
    QString Description;
    bool Expanded = true;
    int Favourite = 0;
    // The group holds at least one entry (set by the project list).
    bool Active = false;
    // Made for a GroupID a project named that no group here had ("Unknown Group"): a merge takes another
    // writer's group of that ID over it.
    bool Placeholder = false;
    int DisplayPosition = 0;

    void Assign(const TPersistent* Source) override;
};

class TProjectGroups : public TBaseCollection {
    Q_GADGET
    ZELVO_CLASS(TProjectGroups)

public:
    TProjectGroups() : TBaseCollection(TProjectGroup::StaticClass()) {}

    bool CaseSensitive = true;

    TProjectGroup* GetItem(int Index) const { return Item<TProjectGroup>(Index); }
    // A new group under the GroupID after the highest the groups have held or read (HighestID), or the one
    // ReserveID gives where the groups are shared with other writers of their file; a GroupID never moves.
    TProjectGroup* Add();
    // Throws EZelvoError when no GroupID can be reserved.
    std::function<int()> ReserveID;
    // A group of a GroupID known already (the default group, one a project names).
    TProjectGroup* AddKnown(int GroupID);
    // The highest GroupID the groups have held or read, those gone included; the list file keeps it. Never lowered.
    int HighestID() const;
    void WriteHighestID(int Value) { FHighestID = std::max(FHighestID, Value); }
    int NextGroupID() const { return std::max(HighestID(), 0) + 1; }
    // The highest GroupID comes along, never lowering this one's.
    void Assign(const TPersistent* Source) override;
    void Loaded() override;
    int ActiveCount() const;
    int IDPosInList(int Value) const;
    int IndexOf(const QString& Name) const;
    // Each group's name with its GroupID attached.
    void ListSet(TNamedIDList* List) const;
    // Menu building lives with the forms; the rule that decides whether the menu needs entries lives here.
    bool MenuNeedsEntries(int MenuCount, const QString& FirstCaption) const;
    void MakeFavourite(int Index);
    void ClearFavourite(int Index);
    void Sort(TGroupSortStyle SortStyle, bool Ascending);

private:
    int FHighestID = -1;
};

class TServerListItem : public TCollectionItem {
    Q_GADGET
    ZELVO_CLASS(TServerListItem)
    Q_PROPERTY(QString ServerName READ ReadServerName WRITE WriteServerName)
    Q_PROPERTY(ModelTypes::TServerClass ServerClass READ ReadServerClass WRITE WriteServerClass)
    Q_PROPERTY(QString UserName READ ReadUserName WRITE WriteUserName)
    Q_PROPERTY(QString Password READ ReadPassword WRITE WritePassword)
    Q_PROPERTY(QString DatabaseName MEMBER DatabaseName)
    Q_PROPERTY(int Port READ ReadPort WRITE WritePort)
    Q_PROPERTY(int Favourite MEMBER Favourite)
    Q_PROPERTY(bool SavePassword READ ReadSavePassword WRITE WriteSavePassword)

public:
    QString DatabaseName;
    int Favourite = 0;

    QString ReadServerName() const { return FServerName; }
    void WriteServerName(const QString& Value) { FServerName = Value; }
    TServerClass ReadServerClass() const { return FServerClass; }
    void WriteServerClass(TServerClass Value) { FServerClass = Value; }
    QString ReadUserName() const { return FUserName; }
    void WriteUserName(const QString& Value) { FUserName = Value; }
    QString ReadPassword() const { return FPassword; }
    void WritePassword(const QString& Value) { FPassword = Value; }
    int ReadPort() const { return FPort; }
    void WritePort(int Value) { FPort = Value; }
    bool ReadSavePassword() const { return FSavePassword; }
    void WriteSavePassword(bool Value) { FSavePassword = Value; }

    // Everything but Port and SavePassword.
    void CopyItem(const TServerListItem* Source);
    void Assign(const TPersistent* Source) override;

private:
    QString FServerName;
    TServerClass FServerClass = scSQLServer;
    QString FUserName;
    QString FPassword;
    int FPort = 0;
    bool FSavePassword = false;
};

class TServerList : public TCollection {
    Q_GADGET
    ZELVO_CLASS(TServerList)

public:
    TServerList() : TCollection(TServerListItem::StaticClass()) {}

    TServerListItem* GetItem(int Index) const { return Item<TServerListItem>(Index); }
    TServerListItem* Add();
    TServerListItem* Insert(int Index);
    int IndexOf(const QString& ServerName, TServerClass ServerClass, bool IgnoreCase) const;
    void Import(const QString& CommaServerList, TServerClass AsServerClass);
    TServerListItem* AddDB(int Index, const QString& DBText);
    int NextFavourite() const;
    void Favourite(int Index);
    void ClearFavourite(const TServerListItem* Value);
    void Exchange(int Source, int Target);
    void DeleteItem(TServerListItem* Item);
    // Empties the password of every entry that is not marked to keep it (lists saved without passwords).
    void ClearUnsavedPasswords();
};

class THistoryItem : public TCollectionItem {
    Q_GADGET
    ZELVO_CLASS(THistoryItem)
    Q_PROPERTY(int PID MEMBER PID)
    Q_PROPERTY(QString HistoryName MEMBER HistoryName)
    Q_PROPERTY(double LastUsed MEMBER LastUsed)
    Q_PROPERTY(int Frequency MEMBER Frequency)
    Q_PROPERTY(int ProjectType MEMBER ProjectType)
    Q_PROPERTY(QString ProjectDesc MEMBER ProjectDesc)

public:
    int PID = -1;
    QString HistoryName;
    double LastUsed = 0;
    int Frequency = 0;
    int ProjectType = -1;
    QString ProjectDesc;

    void Assign(const TPersistent* Source) override;
};

class THistoryList : public TBaseCollection {
    Q_GADGET
    ZELVO_CLASS(THistoryList)

public:
    THistoryList() : TBaseCollection(THistoryItem::StaticClass()) {}

    THistoryItem* GetItem(int Index) const { return Item<THistoryItem>(Index); }
    THistoryItem* Add();
    THistoryItem* FindByID(int Value) const;
    THistoryItem* FindByName(const QString& Value) const;
    void Sort(bool Ascending);
};

// Whether two objects of one class hold the same stored plain values (numbers, flags, texts; objects aside): what a
// merge of two writers weighs.
bool SameStoredValues(const TPersistent& A, const TPersistent& B);
// Into, a copy of Mine's item, takes each such value Other changed since Base where Mine did not.
void TakeOthersChanges(TPersistent& Into, const TPersistent& Mine, const TPersistent& Base, const TPersistent& Other);
// Into takes each such value of From's that differs.
void TakeStoredValues(TPersistent& Into, const TPersistent& From);

// Two writers' groups of one list file merged by GroupID, as projects are merged: Base is the file as this writer
// last read or wrote it, Disk the file now; Mine takes the result, its order first. A value one side changed takes
// that change, Mine's where both did; a group one side removed goes unless the other changed it or a project still
// names it (InUse). Writers reserve new GroupIDs in the file, so two never add one; where a file another program
// wrote has two groups of one GroupID both stay unless they have one name, Mine's under a free GroupID. Returns those
// moves (old GroupID to new): Mine's projects in the group follow. The highest GroupID is the highest of the three.
QHash<int, int> MergeProjectGroups(const TProjectGroups& Base, TProjectGroups& Mine, const TProjectGroups& Disk,
                                   const std::function<bool(int GroupID)>& InUse);
// Remembered servers merged by the same rule, one entry per server kind, name and database (case aside).
void MergeServerLists(const TServerList& Base, TServerList& Mine, const TServerList& Disk);

// Now as a day count from 1899-12-30.
double NowAsDays();
