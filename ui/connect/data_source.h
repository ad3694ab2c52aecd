#pragma once

// One side of a project's connection page: the connection type list and, below it, the connection panel of the
// chosen kind over a private connection object that the project editor copies back when it saves.

#include "core/project/process_events.h"
#include "core/settings/settings_types.h"
#include "jobs/job_caller.h"
#include "widgets/img_mgr.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QStackedWidget;
class TBaseConnection;
class TBaseProject;
class TGradPanel;
class TProjectListItem;
class TServerList;
class TSystemSettings;
class TfConnectForm;
class TfNewDatabase;

enum TDSMode { dsmSource, dsmTarget };

using TDataSourceUpdateProc = std::function<void()>;
using TDataSourceRefreshProc = std::function<void()>;
using TDataSourceServerConnectProc = std::function<void()>;
using TDataSourceCopyProc = std::function<void(TBaseConnection* TargetConnect)>;
using TDataSourceSwitchProc = std::function<void(TBaseConnection* TargetConnect)>;

// Message 11056: a connection test ended (WParam 1 for the target side).
constexpr int ZM_TestConnectDone = 11056;
// Message 11024: lay out again.
constexpr int ZM_Relayout = 11024;

class TfDataSource : public QWidget, public TJobCaller {
    Q_OBJECT
public:
    explicit TfDataSource(QWidget* Owner = nullptr);
    ~TfDataSource() override;

    TDSMode DataSourceMode = dsmSource;
    TConnectType ConnectType = SettingsTypes::ctSQLServer;
    int InsertItemHeight = 0;
    TBaseProject* Project = nullptr;
    TBaseConnection* DSConnect() const { return FDSConnect.get(); }
    TBaseConnection* OriginalConnect = nullptr;
    TServerList* ServerList = nullptr;
    TProjectListItem* ProjectListItem = nullptr;
    // The program's settings: defaults of new connections and the remembered-server rules; may be null.
    TSystemSettings* SystemSettings = nullptr;
    bool ConfigFailed = false;
    std::function<void(QObject* Sender)> OnConnectChanged;
    // The new-database dialog a panel made; the editor shows it on message 11101 and it frees itself on close.
    QPointer<TfNewDatabase> NewDatabaseForm;

    // Bound to the panel shown.
    TDataSourceUpdateProc ActiveUpdate;
    TDataSourceCopyProc ActiveCopy;
    TDataSourceSwitchProc ActiveSwitch;
    TDataSourceRefreshProc ActiveRefresh;
    TDataSourceServerConnectProc ActiveSvrConnect;

    void Load(TDSMode Mode, TConnectType ZelvoConnectType);
    void WriteConnectType(TConnectType Kind);
    void WriteDataSourceMode(TDSMode Mode);
    void TestConnection(const QString& SideMsg = QString());
    // The test's answer; CallForm null stands for no panel (a cancelled wait).
    void TestConnectComplete(TfConnectForm* CallForm, TConnectStatus Status, const QString& Msg);
    void GoSetFocus();
    void ClearConnection();
    void PositionConnect();
    void SetColFromType();

    TfConnectForm* ActiveConnectForm() const;
    bool TestRunning() const { return FTestRunning; }
    // The panel of a kind once it has been shown; null before.
    TfConnectForm* PanelOfKind(TConnectType Kind) const;

    TGradPanel* pDSType = nullptr;
    QLabel* lType = nullptr;
    QWidget* sTitle = nullptr;
    QLabel* lCaption = nullptr;
    QLabel* riSource = nullptr;
    QLabel* riTarget = nullptr;
    QComboBox* cbType = nullptr;
    QStackedWidget* pDSBody = nullptr;
    TImageList imgServer;

protected:
    void HandleMessage(TMessageRec& Message) override;

private:
    void ConfigDropDown();
    void SetConnectCombo(TConnectType Kind);
    void cbTypeChange();
    bool SelectKindItem(TConnectType Kind);
    TfConnectForm* MakePanel(TConnectType Kind);
    std::unique_ptr<TBaseConnection> NewConnection(TConnectType Kind);

    std::unique_ptr<TBaseConnection> FDSConnect;
    QPointer<TfConnectForm> fSQLServer, fOracle, fMySQL, fSnapshot, fBackup, fFolder;
    QPointer<TfConnectForm> FActive;
    // The panel whose test is running: the answer's status line goes there.
    QPointer<TfConnectForm> FTestPanel;
    bool FUpdatingType = false;
    bool FTestRunning = false;
    bool FTestCancelled = false;
    bool FDestroying = false;
};
