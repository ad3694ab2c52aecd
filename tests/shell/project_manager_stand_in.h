#pragma once

#include "shell/project_manager_form.h"

#include <QPointer>
#include <memory>

class QLabel;
class TProjectList;

// The project manager the shell's tests register in place of the form library's: it receives the manager's
// messages over an empty list and says what it cannot do.
class TfProjectManagerStandIn : public TProjectManagerForm {
    Q_OBJECT
public:
    TfProjectManagerStandIn(TTabManager* TabMgr, TSystemSettings* Settings, QWidget* Parent = nullptr);
    ~TfProjectManagerStandIn() override;

    void HandleMessage(TMessageRec& Message) override;

    TProjectList* ProjectList() override { return FList.get(); }
    void FocusNode(TProjectListItem* /*Item*/) override {}
    void DeleteProjectItem(int Index) override;
    void ShowSkipList(TProjectListItem* /*Item*/, const QString& /*Tables*/) override {}

    int ProjectCount() const override { return 0; }
    void NewProject() override;
    void LocateLastActive() override {}
    // These only count, so a caller can be checked.
    void ResetProjectList() override { ++FListChanges; }
    void LoadList(const QString& FileName) override;
    void ChangePathforProjectList() override { ++FListChanges; }
    int ListChanges() const { return FListChanges; }
    bool ShowBulkTools() override {
        ++FBulkTools;
        return true;
    }
    int BulkToolsShown() const { return FBulkTools; }
    // A quiet run ends with -1 saying that no project form is there; otherwise a note says so.
    void GoCmdLine() override;
    QString StatusText() const;

private:
    // The list the tab manager runs from, else this form's own.
    TProjectList* ProjectItems() const;
    // The manager may go first (tests make and drop them freely).
    QPointer<TTabManager> FTabMgr;
    TSystemSettings* FSettings;
    QLabel* FStatus;
    int FListChanges = 0;
    int FBulkTools = 0;
    std::unique_ptr<TProjectList> FList;
};
