#pragma once

// The Oracle connection panel: direct, manual client or TNS alias, role, host, port, service name or SID, user,
// password; and the schemas the project will load or map.

#include "ui/connect/connect_form.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class TOracleConnection;

class TfOracleConnect : public TfConnectForm {
    Q_OBJECT
public:
    explicit TfOracleConnect(QWidget* Parent = nullptr);

    void WriteConnectError(const QString& Value) override;
    void UpdateServerItem(TServerListItem* Item) override;
    QString GetServerText() const override;
    TServerClass ServerClass() const override { return scOracle; }
    int MinDisplayHeight() const override { return 275; }
    int MinDisplayWidth() const override { return 376; }
    void LinkDropDownPanels() override;
    void RefreshData() override;
    void UpdateConnect() override;
    void CopyConnect(TBaseConnection* TargetConnect) override;
    void SwitchConnect(TBaseConnection* TargetConnect) override;
    void SetMapping(bool HasTarget, bool InitMap) override;
    void UpdateServerItemInfo() override;
    bool ValidateDetails() override;
    void GoSetFocus() override;

    void ReadConnection(const TOracleConnection* C);
    void WriteConnection(TOracleConnection* C);
    void ConnectTypeChange();
    void bMapClick();
    void lErrorClick();

    // The installed Oracle client homes; the driver's list unless a test gives one.
    std::function<QStringList()> ClientHomes;

    QComboBox* cbConnectType = nullptr;
    QComboBox* cbRole = nullptr;
    QWidget* pBasic = nullptr;
    TDropCombo* ddHost = nullptr;
    QLineEdit* ePort = nullptr;
    QComboBox* cbServeStyle = nullptr;
    QLineEdit* eServiceName = nullptr;
    QWidget* pTNS = nullptr;
    QLineEdit* eNetAlias = nullptr;
    QLineEdit* eUser = nullptr;
    QLineEdit* ePassword = nullptr;
    QCheckBox* cbSave = nullptr;
    QCheckBox* cbOSAuth = nullptr;
    QLabel* lMap = nullptr;
    QPushButton* bMap = nullptr;
    QLabel* lError = nullptr;

    // Never read by the panel.
    QString ProxyClient, ProxyPassword;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void NoteDetailChange();
    void PasswordChanged();
    QString FieldValue(QObject* Field) const;
    QString FHolding;
};
