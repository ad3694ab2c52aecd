#pragma once

// The page "Schema &Filter" of schema view and snapshot projects: the schemas of the source database, fetched
// from the server, checked to restrict the load; the checked names are the source's SchemaToInclude.

#include "core/project/process_events.h"
#include "jobs/job_caller.h"
#include "ui/project_edit/edit_page.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QFrame;

class TfSchemaFilter : public TEditPage, public TJobCaller {
public:
    explicit TfSchemaFilter(QWidget* Parent = nullptr);
    ~TfSchemaFilter() override;

    // The context's source becomes SourceConnect; without one the list is emptied.
    void Load(const TEditPageContext& Context) override;
    void NowShow() override;
    void GoSetFocus() override;
    // Sets the box without running its handler (the editor, from the project's SchemaFilterActive).
    void SetFilterChecked(bool Value);
    // The worker's answer: NewItem is a comma list.
    void GetSchemaConnectComplete(int ProjectItemID, const QString& NewItem, int ErrorState, const QString& Msg,
                                  TConnectStatus Status, TConnectSide Side);
    void HandleMessage(TMessageRec&) override {}

    TBaseConnection* SourceConnect = nullptr;
    TProjectListItem* FProjectListItem = nullptr;

    QLabel* lCaption = nullptr;
    QFrame* pAction = nullptr;
    QLabel* lAction = nullptr;
    QListWidget* lbSchemaList = nullptr;
    QCheckBox* cbFilter = nullptr;
    QPushButton* bRefresh = nullptr;
    QPushButton* bDeSelectAll = nullptr;

private:
    void ShowAction(const QString& Text);
    void RebuildFilter();
    void FilterClicked(bool On);
    void EmptyList();
    bool FFetching = false;
    bool FFilling = false;
};
