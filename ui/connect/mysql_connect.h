#pragma once

// The MySQL connection panel: server, port, user, password and database, the SSL files and the HTTP tunnel.

#include "ui/connect/connect_form.h"

#include <QThread>

#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabBar;

// Whether the SSL libraries came with the client library: looked up among the loaded libraries, never loaded.
class TSSLState : public QThread {
    Q_OBJECT
public:
    using QThread::QThread;
    QString AppFolder;
    std::atomic<bool> SSL1 = false; // libcrypto
    std::atomic<bool> SSL2 = false; // libssl

protected:
    void run() override;
};

// The SSL tab's text for the two flags.
struct TSSLAssist {
    QString Text;
    bool ShowHints = false;
};
TSSLAssist SSLAssistText(bool SSL1, bool SSL2);

class TfMySQLConnect : public TfConnectForm {
    Q_OBJECT
public:
    explicit TfMySQLConnect(QWidget* Parent = nullptr);
    ~TfMySQLConnect() override;

    void WriteConnectError(const QString& Value) override;
    void UpdateServerItem(TServerListItem* Item) override;
    QString GetServerText() const override;
    QString GetDatabaseText() const override;
    TServerClass ServerClass() const override { return scMySQL; }
    int MinDisplayHeight() const override { return 206; }
    int MinDisplayWidth() const override { return 350; }
    void LinkDropDownPanels() override;
    void RefreshData() override;
    void UpdateConnect() override;
    void CopyConnect(TBaseConnection* TargetConnect) override;
    void SwitchConnect(TBaseConnection* TargetConnect) override;
    void SetMapping(bool HasTarget, bool InitMap) override;
    void UpdateServerItemInfo() override;
    bool ValidateDetails() override;
    void GoSetFocus() override;

    void ChangeSSL(bool IsSSL);
    void ChangeTunnel(bool IsTunnel);
    void TabChange(int NewIndex);
    void SetSSLFilename(QLineEdit* Item);
    void DoneSSLState(TSSLState* Sender);
    // A click on the status line: the kept detail in the "MySQL Connect" box.
    void lErrorClick();

    // The file dialog; tests answer it. Empty: nothing chosen.
    std::function<QString(const QString& Start)> ChooseFile;
    // The SSL check last started; null once it reported.
    TSSLState* SSLState() const { return FSSLState; }

    QTabBar* ConnectTabs = nullptr;
    QWidget* pStd = nullptr;
    QWidget* pSSL = nullptr;
    QWidget* pTunnel = nullptr;
    TDropCombo* cbServer = nullptr;
    QLineEdit* ePort = nullptr;
    QLineEdit* eUser = nullptr;
    QLineEdit* ePassword = nullptr;
    QCheckBox* cbSave = nullptr;
    TDropCombo* cbDatabase = nullptr;
    QCheckBox* cbUseExternal = nullptr;
    QPushButton* bCreateDB = nullptr;
    QLabel* lError = nullptr;
    QCheckBox* cbUseSSL = nullptr;
    QLineEdit* eCAFile = nullptr;
    QLineEdit* eCertFile = nullptr;
    QLineEdit* eKeyFile = nullptr;
    QLineEdit* eCipherList = nullptr;
    QPushButton* bCAFile = nullptr;
    QPushButton* bCertFile = nullptr;
    QPushButton* bKeyFile = nullptr;
    QPushButton* bCipherList = nullptr;
    QLabel* lAssist = nullptr;
    QPushButton* bAssist = nullptr;
    QCheckBox* cbUseTunnel = nullptr;
    QLineEdit* eURL = nullptr;
    QLineEdit* eProxyHost = nullptr;
    QLineEdit* eProxyPort = nullptr;
    QLineEdit* eProxyUser = nullptr;
    QLineEdit* eProxyPassword = nullptr;

protected:
    void DatabaseDropped() override;
    void DatabaseClosed() override;

private:
    void UpdateDatabaseControls();
    void NoteDetailChange();
    void TestedValueChanged();
    void PasswordChanged();
    void ServerChanged();
    void bCreateDBClick();
    void FillSSL(const class TMySQLConnection* C);
    void FillTunnel(const class TMySQLConnection* C);
    void WriteAll(class TMySQLConnection* C) const;

    QString HoldingDB;
    TSSLState* FSSLState = nullptr;
};
