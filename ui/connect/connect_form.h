#pragma once

// The base of every connection panel: the server and database drop-down lists, the database and server list
// requests with their callbacks, the status line and its timer, the default schema map item, and the operations
// through which the data source and the project editor talk to any panel.

#include "core/base/model_types.h"
#include "core/project/process_events.h"
#include "jobs/job_caller.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

class QLabel;
class QTimer;
class TBaseConnection;
class TBaseProject;
class TDBListInfo;
class TDropCombo;
class TImageList;
class TProjectListItem;
class TServerList;
class TServerListInfo;
class TServerListItem;
class TSystemSettings;
class TfDPCntr;
class TfDataSource;

// The items of a comma text: "..." quotes an item (a doubled quote stands for one), other items are trimmed, empty
// ones skipped.
QStringList SplitCommaText(const QString& Text);

using TConnectChangedEvent = std::function<void(QObject* Sender)>;

class TfConnectForm : public QWidget, public TJobCaller {
    Q_OBJECT
public:
    TfConnectForm(const QString& AName, QWidget* Parent = nullptr);
    ~TfConnectForm() override;

    // A non-null connection is taken (owned by the data source) and the fields refreshed; null is ignored.
    TBaseConnection* DSConnect() const { return FDSConnect; }
    void WriteDSConnect(TBaseConnection* Value);
    // The data source freed the connection: nothing is read or written until the next one comes.
    void ForgetConnection() { FDSConnect = nullptr; }
    const QString& ConnectError() const { return FConnectError; }
    virtual void WriteConnectError(const QString& Value);

    TServerList* ServerList = nullptr;
    const TImageList* imgServer = nullptr;
    TProjectListItem* ProjectListItem = nullptr;
    // Read for the remembered-server password rule and the defaults of new connections; may be null.
    TSystemSettings* SystemSettings = nullptr;
    bool ConnectChanged = false;
    TConnectChangedEvent OnConnectChanged;
    TfDataSource* DataSourceForm = nullptr;

    virtual void UpdateServerItem(TServerListItem* Item) = 0;
    virtual QString GetServerText() const { return {}; }
    virtual QString GetDatabaseText() const { return {}; }
    virtual TServerClass ServerClass() const { return scSQLServer; }
    virtual int MinDisplayHeight() const { return 275; }
    virtual int MinDisplayWidth() const { return 400; }
    virtual void LinkDropDownPanels();
    virtual void RefreshData() = 0;
    virtual void UpdateConnect() = 0;
    virtual void CopyConnect(TBaseConnection* TargetConnect);
    virtual void SwitchConnect(TBaseConnection* TargetConnect);
    virtual void ServerConnected();
    virtual void SetMapping(bool HasTarget, bool InitMap);
    virtual void UpdateServerItemInfo() = 0;
    virtual bool ValidateDetails() = 0;
    virtual void DetailsHaveChanged();
    virtual void GoSetFocus() {}
    // Published callbacks of the server and database list requests.
    virtual void LoadServers(TPersistent* CallForm, const QString& DBList, TConnectStatus Status);
    virtual void LoadDatabases(TPersistent* CallForm, const QString& DBList, TConnectStatus Status);

    void AddDrop(bool WithDB);
    void RequestDatabaseList(QObject* Sender);
    bool AddMapItem(const QString& Value, bool IsTarget);
    void SelectedAServer(QObject* Sender);
    void SelectedADB(QObject* Sender);
    void StartErrorTimer(QWidget* HighlightItem);
    void ConfigPageSize() {}

    // The project the item edits; null without one.
    TBaseProject* EditedProject() const;
    TfDPCntr* DropPanelContainers() const { return FDropPanelContainers; }
    TServerListInfo* ServerListInfo() const { return FServerListInfo; }
    TDBListInfo* DBListInfo() const { return FDBListInfo; }
    const QStringList& DatabaseNames() const { return FDatabaseNames; }
    bool WaitingForDB() const { return FWaitingForDB; }
    bool HasTarget() const { return FHasTarget; }
    // The status line's timer (60 s), made on first use; tests fire it.
    QTimer* StatusTimer() const { return FStatusTimer; }
    // The detail a click on the status line shows.
    const QString& StatusDetail() const { return FStatusDetail; }
    // The dialog text a click on the status line shows: the detail, never a password of the connection.
    QString StatusDetailForDialog() const;

    bool FInitialiseData = false;
    bool InternalAuthChange = false;

protected:
    void HandleMessage(TMessageRec&) override {}
    // Keeps each drop-down list as wide as its box.
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    // The status line rule on a panel's label.
    void ShowStatusLine(QLabel* lError, const QString& Msg);
    // The boxes the drop-down lists hang from; the database box's drop asks the server for its list.
    void AttachServerBox(TDropCombo* Box, int Width);
    void AttachDatabaseBox(TDropCombo* Box, int Width);
    // The user opened the database box (not the answer's own reopening).
    virtual void DatabaseDropped() { RequestDatabaseList(nullptr); }
    virtual void DatabaseClosed();
    void OpenDatabaseList();
    // Click runs when the label is pressed.
    void OnLabelClick(QLabel* Label, std::function<void()> Click);
    // The status line shows no more; the label is hidden.
    void ClearStatus(QLabel* lError);

    QPointer<TDropCombo> FServerBox;
    QPointer<TDropCombo> FDatabaseBox;
    bool FHasTarget = false;
    bool FDestroying = false;

private:
    TBaseConnection* FDSConnect = nullptr;
    QString FConnectError;
    TfDPCntr* FDropPanelContainers = nullptr;
    TServerListInfo* FServerListInfo = nullptr;
    TDBListInfo* FDBListInfo = nullptr;
    QStringList FDatabaseNames;
    QString FLastDBList;
    bool FWaitingForDB = false;
    bool FOpeningFromAnswer = false;
    QTimer* FStatusTimer = nullptr;
    QPointer<QWidget> FActive_HighlightItem;
    QString TimerValue;
    QColor TTimerColor;
    QString FStatusDetail;
};
