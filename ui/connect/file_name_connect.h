#pragma once

// The backup and folder sides hold only a name: a backup file, or a script folder offered as "Source Control".

#include "ui/connect/connect_form.h"

class QLineEdit;
class QPushButton;

// The shared design of the two panels; each says which connection it edits and which name it holds.
class TfFileNameConnect : public TfConnectForm {
    Q_OBJECT
public:
    TfFileNameConnect(const QString& AName, const QString& Caption, QWidget* Parent);

    void UpdateServerItem(TServerListItem*) override {}
    void RefreshData() override;
    void UpdateConnect() override;
    void CopyConnect(TBaseConnection* TargetConnect) override;
    void SwitchConnect(TBaseConnection* TargetConnect) override;
    void UpdateServerItemInfo() override {}
    bool ValidateDetails() override { return true; }

    QLineEdit* cbFilename = nullptr;
    QLabel* lClearS = nullptr;
    QPushButton* bFindSnapS = nullptr;

protected:
    // The name of a connection this panel reads and copies into; false for another class.
    virtual bool ReadName(const TBaseConnection* C, QString& Name) const = 0;
    virtual bool WriteName(TBaseConnection* C, const QString& Name) const = 0;
    // Whether the panel's own connection is written.
    virtual bool OwnsConnection(const TBaseConnection* C) const = 0;
};
