#pragma once

// The small lists around the project list: project groups, remembered servers and the run history.

#include "core/base/model_types.h"
#include "core/meta/base_collection.h"
#include "core/settings/settings_types.h"

#include <QStringList>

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
    TProjectGroup* Add();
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

// Now as a day count from 1899-12-30.
double NowAsDays();
