#pragma once

// The snapshot side: a schema snapshot file written earlier, its header read to show where and when it was taken.

#include "ui/connect/connect_form.h"
#include "widgets/notes.h"

#include <functional>

class QComboBox;
class QGroupBox;
class QPushButton;
class TSnapshotConnection;

class TfSnapshotConnect : public TfConnectForm {
    Q_OBJECT
public:
    explicit TfSnapshotConnect(QWidget* Parent = nullptr);

    void UpdateServerItem(TServerListItem*) override {}
    int MinDisplayHeight() const override { return 200; }
    int MinDisplayWidth() const override { return 342; }
    void LinkDropDownPanels() override;
    void RefreshData() override;
    void UpdateConnect() override;
    void CopyConnect(TBaseConnection* TargetConnect) override;
    void SwitchConnect(TBaseConnection* TargetConnect) override;
    void UpdateServerItemInfo() override {}
    bool ValidateDetails() override;

    void LoadSnapshot();
    void Reset();
    // The file name the open dialog starts with.
    QString ValidateFolder(const QString& Value);
    void ShowSnapshotDetails();
    void bLocateClick();
    // The list closed with Index selected (-1: none).
    void cbSnapshotPicked(int Index);
    void lRefreshClick();

    // The open dialog; tests answer it. Empty: nothing chosen.
    std::function<QString(const QString& Start)> ChooseFile;

    QComboBox* cbSnapshot = nullptr;
    QPushButton* bLocate = nullptr;
    QLabel* lRefresh = nullptr;
    QGroupBox* pSnapSource = nullptr;
    QLabel* lDBType = nullptr;
    QLabel* lSnapServer = nullptr;
    QLabel* lSnapDB = nullptr;
    QLabel* lSnapCreated = nullptr;
    QLabel* lIsfiltered = nullptr;
    QLabel* lNone = nullptr;

private:
    TSnapshotConnection* Snap() const;
    void Note(const QString& Msg, TNoteKind Kind = nkWarning);
};
