#pragma once

#include "core/project/message_bus.h"

#include <QDialog>
#include <QList>
#include <functional>

class IUserPrompt;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTabBar;
class TRegDetails;
class TSystemSettings;

// "System Preferences": the working folders, the options every project uses, the e-mail account and the web proxy.
// Works on the program's settings object; a save tells every form through 11034.
class TfSysSettings : public QDialog, public TMessageReceiver {
    Q_OBJECT
public:
    TfSysSettings(TSystemSettings* Settings, IUserPrompt* Prompt, QWidget* Parent = nullptr);
    ~TfSysSettings() override;

    void Load(TRegDetails* ARegDetail);
    void HandleMessage(TMessageRec& Message) override;

    // Folder edits: entering and leaving (the focus events call these).
    void FolderEnter(QLineEdit* Edit);
    void FolderExit(QLineEdit* Edit);
    void BrowseFolder(QLineEdit* Edit);
    bool ValidateFolders();
    void StoreSettings();
    void bSaveClick();
    void bTestEmailClick();
    void bResetWarnsClick();
    void TestEmailDone(const TMessageRec& Message);

    // A note over the main window (10000 ms for folder errors).
    std::function<void(const QString& Text, int Ms)> ShowNote;
    // Picks a folder: title and start folder; empty when cancelled.
    std::function<QString(const QString& Title, const QString& Start)> ChooseFolder;

    QFrame* pTitle;
    QTabBar* Master;
    QStackedWidget* PageList;
    QPushButton* bSave;
    QPushButton* bClose;
    QLineEdit* eDataFolder;
    QLineEdit* eReportFolder;
    QLineEdit* eTempLocation;
    QLineEdit* eScriptFolder;
    QPushButton* bBrowseData;
    QPushButton* bBrowseReport;
    QPushButton* bBrowseTemp;
    QPushButton* bBrowseScript;
    QPushButton* bRevertReport;
    QPushButton* bRevertTemp;
    QPushButton* bRevertScript;
    QComboBox* cbDefaultProjectType;
    QComboBox* cbTabStyle;
    QSpinBox* eTabs;
    QLineEdit* eConTimeOut;
    QLineEdit* eCmdTimeOut;
    QCheckBox* cbMySQLExt;
    QCheckBox* cbMySQLEmbed;
    QLabel* lMySQLDefaults;
    QCheckBox* cbServerSide;
    QCheckBox* cbXact;
    QCheckBox* cbSingleXAct;
    QPushButton* bResetWarns;
    // What the last "Reset Warnings" reset.
    QLabel* lResetWarns;
    QCheckBox* cbUpdates;
    QLineEdit* eHost;
    QSpinBox* sePort;
    QLineEdit* eUser;
    QLineEdit* eEmailPass;
    QComboBox* cbTLS;
    QLineEdit* eSender;
    QLineEdit* eSendTo;
    QPushButton* bTestEmail;
    QProgressBar* gWaitEm;
    QLabel* lWaitDe;
    QCheckBox* cbProxy;
    QLineEdit* eProxyServer;
    QLineEdit* eUserName;
    QLineEdit* ePassword;
    QLineEdit* ePort;
    QComboBox* cbAuth;

    TSystemSettings* FSysSettings;
    TRegDetails* RegDetail = nullptr;
    QString OrgProjFolder;
    QString OrgReportFolder;
    QString OrgTempFolder;
    QString OrgScriptFolder;
    bool FRefreshPM = false;
    bool ChangedProjectFolder = false;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    struct TCheckSetting {
        QCheckBox* Box;
        const char* Property;
    };
    QWidget* BuildFoldersPage();
    QWidget* BuildGeneralPage();
    QWidget* BuildEmailPage();
    QWidget* BuildProxyPage();
    QCheckBox* AddCheck(QWidget* Page, const char* Name, const char* Caption, const char* Property);
    void ProposeSubfolders(const QString& ProjectFolder);
    void RememberFolders();
    void ApplyProxyState();
    bool FolderSettingsFile(const QString& Folder) const;
    // The dialog's values into Target; side effects (stored project folder, group re-sort) only for the real one.
    void StoreInto(TSystemSettings& Target, bool Real);
    QString MakeFolder(const QString& Path, const char* Note);

    IUserPrompt* FPrompt;
    QList<TCheckSetting> FChecks;
    QList<QWidget*> FProxyControls;
    QString FShownProjectFolder;
    QString FKeepReport, FKeepTemp, FKeepScript;
};
