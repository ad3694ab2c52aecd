#pragma once

#include "core/project/message_bus.h"
#include "shell/project_manager_link.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class TEmail;
class TSystemSettings;
class TTabManager;

// The project manager tab until the project manager is built: it receives its messages, opens a plain tab for
// what it cannot do yet and says so.
class TfProjectManager : public QWidget, public TMessageReceiver, public IProjectManagerLink {
    Q_OBJECT
public:
    TfProjectManager(TTabManager* TabMgr, TSystemSettings* Settings, QWidget* Parent = nullptr);
    ~TfProjectManager() override;

    void HandleMessage(TMessageRec& Message) override;

    // Over an empty list until the project list is built.
    TProjectList* ProjectList() override { return FList.get(); }
    bool IsDestroying() const override { return Destroying(); }
    void FocusNode(TProjectListItem* /*Item*/) override {}
    void DeleteProjectItem(int Index) override;
    void ShowSkipList(TProjectListItem* /*Item*/, const QString& /*Tables*/) override {}

    int ProjectCount() const { return 0; }
    void NewProject();
    void LocateLastActive() {}
    // The project list is not built yet: these only count, so a caller can be checked.
    void ResetProjectList() { ++FListChanges; }
    void LoadList(const QString& FileName);
    void ChangePathforProjectList() { ++FListChanges; }
    int ListChanges() const { return FListChanges; }
    // The command-line runs: not built yet. A quiet run ends with -1 saying so; otherwise a note says so.
    void GoCmdLine();
    QString StatusText() const;

    std::function<void(const QString&, int)> ShowNote;
    std::function<void(int)> Terminate;
    // Hands an On Completion e-mail to the application details; the answer comes back as 12052.
    std::function<void(const TEmail&)> SendEmail;

private:
    // The list the tab manager runs from, else this form's own.
    TProjectList* ProjectItems() const;
    // The manager may go first (tests make and drop them freely).
    QPointer<TTabManager> FTabMgr;
    TSystemSettings* FSettings;
    QLabel* FStatus;
    int FListChanges = 0;
    std::unique_ptr<TProjectList> FList;
};
