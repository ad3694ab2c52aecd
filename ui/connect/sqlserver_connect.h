#pragma once

// The SQL Server connection panel: server, authentication, user, password, database and the client driver.

#include "ui/connect/connect_form.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

class TfSQLServerConnect : public TfConnectForm {
    Q_OBJECT
public:
    explicit TfSQLServerConnect(QWidget* Parent = nullptr);

    void WriteConnectError(const QString& Value) override;
    void UpdateServerItem(TServerListItem* Item) override;
    QString GetServerText() const override;
    QString GetDatabaseText() const override;
    TServerClass ServerClass() const override { return scSQLServer; }
    int MinDisplayHeight() const override { return 245; }
    int MinDisplayWidth() const override { return 360; }
    void LinkDropDownPanels() override;
    void RefreshData() override;
    void UpdateConnect() override;
    void CopyConnect(TBaseConnection* TargetConnect) override;
    void SwitchConnect(TBaseConnection* TargetConnect) override;
    void SetMapping(bool HasTarget, bool InitMap) override;
    void UpdateServerItemInfo() override;
    bool ValidateDetails() override;
    void GoSetFocus() override;

    void rbWinAuthClick();
    void bServerListRefreshClick();
    void bCreateDBClick();
    void lErrorClick();
    void UpdateDatabaseControls();

    TDropCombo* cbServer = nullptr;
    QPushButton* bServerListRefresh = nullptr;
    QRadioButton* rbWinAuth = nullptr;
    QRadioButton* rbSQLAuth = nullptr;
    QLineEdit* eUser = nullptr;
    QLineEdit* ePassword = nullptr;
    QCheckBox* cbSave = nullptr;
    TDropCombo* cbDatabase = nullptr;
    QPushButton* bCreateDB = nullptr;
    QComboBox* cbDriverType = nullptr;
    QLabel* lError = nullptr;
    QLabel* iSvr = nullptr;
    QLabel* iDB = nullptr;
    QProgressBar* gWait = nullptr;

protected:
    void HandleMessage(TMessageRec& Message) override;
    void DatabaseDropped() override;
    void DatabaseClosed() override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    bool IsOwnPanelMessage(const TMessageRec& Message) const;
    void NoteDetailChange();
    void ServerChanged();
    QString HoldingServer, HoldingUser, HoldingPassword, HoldingDB;
};
