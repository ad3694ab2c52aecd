#pragma once

// The configurator's six-page wizard: release notes, licence, application folder, data folders, default settings
// with proxy, and the finish page that installs and shows each step's outcome.

#include "core/project/message_bus.h"

#include <QWidget>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTextEdit;
class QTimer;
class TMasterConfig;

inline constexpr char kLinkName[] = "\\SQL QRV SSMY.lnk";
inline constexpr char kLinkDesc[] = "SQL Server + MySQL Compare and View tool";

class TfMain : public QWidget, public TMessageReceiver {
    Q_OBJECT
public:
    explicit TfMain(QWidget* Parent = nullptr);
    ~TfMain() override;

    void HandleMessage(TMessageRec& Message) override;

    bool HasLoaded = false;
    QString OrgReportFolder, OrgTempFolder, OrgScriptFolder;
    bool InstalledOK = false;
    bool HadIssue = false;
    std::unique_ptr<TMasterConfig> MC;
    // Folder choice (a folder dialog unless replaced): title, start folder; empty when cancelled.
    std::function<QString(const QString&, const QString&)> ChooseFolder;
    // Pause between finish steps, so each row shows.
    int StepPauseMs = 1000;

    QStackedWidget* PageList;
    QTextEdit* reRelNotes;
    QTextEdit* reLic;
    QCheckBox* cbLicAgree;
    QLineEdit* eAppFolder;
    QLabel* lWarning;
    QLineEdit* eDataFolder;
    QLineEdit* eReportFolder;
    QLineEdit* eScriptFolder;
    QLineEdit* eTempLocation;
    QPushButton* bRevertRep;
    QPushButton* bRevertScript;
    QPushButton* bRevertTemp;
    QPushButton* bDefault;
    QComboBox* cbDefaultProjectType;
    QLabel* lCurrentPType;
    QCheckBox* cbUpdates;
    QCheckBox* cbProxy;
    QLineEdit* eProxyServer;
    QLineEdit* eUserName;
    QLineEdit* ePassword;
    QLineEdit* ePort;
    QComboBox* cbAuth;
    QLabel* lWarning2;
    QLabel* lStatus[5];
    QLabel* lStatusPic[5];
    QLabel* lMessage;
    QLabel* lMessagePic;
    QCheckBox* cbExecute;
    QPushButton* bWeb;
    QPushButton* bUninstall;
    QPushButton* bPrev;
    QPushButton* bAction;
    QPushButton* bCancel;
    QPushButton* lTest;
    QLabel* gWait;
    QTimer* RunTimer;

    void FormActivate();
    void MakePage(int PageID);
    void bActionClick();
    void bPrevClick();
    void bBrowseDataFolderClick();
    // The project folder chosen: the other three folders are suggested below it.
    void ApplyDataFolder(const QString& Chosen);
    void bDefaultClick();
    void cbProxyClick();
    void eUserNameExit();
    bool SetProxyData();
    void lTestClick();
    // Answers true when the program was removed; the wizard then closes.
    bool bUninstallClick(bool Confirmed);
    void bCancelClick();
    void RunTimerTimer();

protected:
    void showEvent(QShowEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;

private:
    void BrowseInto(QLineEdit* Edit, QPushButton* Revert, const QString& Title);
    void ShowStartupFailure(int Code);
    void ShowStatus(int Row, int Kind, const QString& Text);
    void Pause();
    void BeginFinish();
    void SaveConfigData();
    void EndFinish();
};
