#pragma once

// The help tab: the maker's online help, or a page the program carries, in an embedded browser view.

#include "core/project/message_bus.h"

#include <QWidget>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class THtmlView;
class TProjectListItem;

// The first of the help pages the program carries, shown when no help site is configured.
inline constexpr const char* COfflineHelp = "qrc:/shell/help/index.html";

class TfHelp : public QWidget, public TMessageReceiver {
    Q_OBJECT
public:
    // HelpSite and SnapshotPage: the maker's addresses from the machine settings.
    TfHelp(const QString& HelpSite, const QString& SnapshotPage, QWidget* Parent = nullptr);
    ~TfHelp() override;

    void Load(TProjectListItem* ProjectItem, int HelpID);
    void HandleMessage(TMessageRec& Message) override;
    void ShowCustomHelp();
    void bBackClick();
    void bHomeClick();

    int CustomHelpID = 0;
    bool IgnoreError = false;
    QLabel* lLoading;
    QPushButton *bRefresh, *bBack, *bHome, *bDevTools;
    QProgressBar* PB;
    THtmlView* HV = nullptr;
    std::function<void(const QString&, int)> ShowNote;

private:
    void SetupBrowser();
    void LoadError(int Code, const QString& Text);
    QString FHelpSite, FSnapshotPage;
    QTimer* timerPB;
    bool FSetupTried = false;
};
