#pragma once

// The drop-down lists under a connection panel's server and database boxes: the remembered servers (the project
// list's server list) and the databases the worker found on the server.

#include "core/base/model_types.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

class QLabel;
class QModelIndex;
class QProgressBar;
class QStandardItem;
class QStandardItemModel;
class QTreeView;
class TDropCombo;
class TDropPanel;
class TfDPCntr;
class TImageList;
class TServerList;
class TServerListItem;

using TListPickEvent = std::function<void(QObject* Sender)>;

// Drives the server tree of a container's server drop-down panel.
class TServerListInfo : public QObject {
    Q_OBJECT
public:
    // Columns of the server tree.
    enum { colMain, colFavourite, colDelete };
    // The entry behind a row (a pointer into the server list).
    static constexpr int EntryRole = Qt::UserRole + 1;

    // With a TfDPCntr as owner, the container and its ServerDropDownPanel are known.
    TServerListInfo(QObject* AOwner, QTreeView* aVT);

    TServerList* ServerList = nullptr;
    TServerClass ShowServerClass = scSQLServer;
    // Stored only: the tree shows no text when empty.
    QString EmptyListMsg;
    TListPickEvent SelectedServerItem;
    TServerListItem* ActiveServerItem = nullptr;
    bool ServerOnly() const { return FServerOnly; }
    TfDPCntr* Container = nullptr;
    QPointer<TDropPanel> FDropPanel;
    bool FDeleteActive = false;
    // Sent to all forms for every row removed; the project manager saves the list on it.
    static constexpr int ServerListChangedMsg = 11030;

    const TImageList* ImageList() const { return FImageList; }
    void SetImageList(const TImageList* Value);
    QTreeView* Tree() const { return FVT; }

    // Throws EZelvoError without a tree.
    void Load(TServerClass LoadServerClass);
    void DoDropDown(QObject* Sender);
    void DoCloseUp(QObject* Sender);
    void DroppedDown(QObject* Sender);

    // The focused row's entry, its text, and whether it is a server row (for the column clicks and picks).
    TServerListItem* EntryOf(const QModelIndex& Index) const;
    // A click on the Favourite or Delete cell of a row.
    void ColumnClick(const QModelIndex& Index);
    // Double click or Enter on the focused row.
    void Pick();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void Sort();
    void FitColumns();
    void DeleteRow(const QModelIndex& Index);
    QString HintOf(const QModelIndex& Index) const;

    QTreeView* FVT = nullptr;
    QStandardItemModel* FModel = nullptr;
    const TImageList* FImageList = nullptr;
    bool FServerOnly = false;
};

// Drives the database tree, the loading label and the progress bar of a container's database drop-down panel.
class TDBListInfo : public QObject {
    Q_OBJECT
public:
    TDBListInfo(QObject* AOwner, QTreeView* aVT);

    // The names shown, one row each; filled by the connection panel (owned by it, or by this controller when it
    // was given none).
    QStringList* DatabaseList = nullptr;
    QString EmptyListMsg() const { return FEmptyListMsg; }
    void SetEmptyListMsg(const QString& Value);
    TListPickEvent SelectedDBItem;
    TfDPCntr* Container = nullptr;
    QPointer<TDropPanel> FDropPanel;
    QLabel* lInfo = nullptr;
    QProgressBar* PB = nullptr;
    QTreeView* Tree() const { return FVTd; }

    void Load();
    void DoDropDown(QObject* Sender);
    void DroppedDown(QObject* Sender);
    void OnClosed(QObject* Sender);
    void Processing(bool TurnOff);
    void ShowError(const QString& Msg);
    void Pick();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    QTreeView* FVTd = nullptr;
    QStandardItemModel* FModel = nullptr;
    QString FEmptyListMsg;
};

// The two drop-down panels of a container, built into it on first use: "ServerDropDownPanel" (tree VT) and
// "DBDropDownPanel" (label lInfo, progress bar PB, tree VTd); and the controllers over them, owned by the container.
TDropPanel* ServerDropDownPanel(TfDPCntr& Cntr);
TDropPanel* DBDropDownPanel(TfDPCntr& Cntr);
TServerListInfo* CreateSLI(TfDPCntr& Cntr);
TDBListInfo* CreateDBLI(TfDPCntr& Cntr);

// The box a drop panel was dropped from, when it is a TDropCombo.
TDropCombo* DropComboOf(const TDropPanel* Panel);
