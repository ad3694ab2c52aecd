#pragma once

// The page "&Map && Filter" of compare projects: TfMapping pairs source and target schemas (and can restrict the
// load to the mapped ones), TfLoadFilter keeps the LIKE patterns of objects and columns left out of the load.
// Both write straight into the project: its map list and its ObjectLoadFilter and ColumnLoadFilter.

#include "core/project/process_events.h"
#include "jobs/job_caller.h"
#include "ui/project_edit/edit_page.h"
#include "ui/project_edit/project_edit_rules.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSplitter;
class QTableWidget;
class TMapList;

class TfMapping : public TEditPage, public TJobCaller {
public:
    explicit TfMapping(QWidget* Parent = nullptr);
    ~TfMapping() override;

    // Throws "Edit Project nil at mapping load" when the item has no EditProject.
    void Load(const TEditPageContext& Context) override;
    void NowShow() override;
    void GoSetFocus() override {}
    void Reset(bool Full);
    void UpdateMapping();
    void UpdateProject();
    void GetData();
    void GetSchemaConnectComplete(int ProjectItemID, const QString& NewItem, int ErrorState, const QString& Msg,
                                  TConnectStatus Status, TConnectSide Side);
    void HandleMessage(TMessageRec&) override {}

    // The user's clicks, as the lists and buttons run them.
    void SourceRowClicked(int Row);
    void TargetRowClicked(int Row);
    void DeleteMapItem(int Index);
    void MapDoubleClicked(int Index, bool TargetColumn);
    void ClearTarget();
    void AddNewRow();
    void RemoveAll();
    void MatchAll();
    void ActiveClicked(bool On);
    void FilterClicked(bool On);
    // The text a list shows while it has no rows; empty when it has rows.
    QString EmptyListText(bool Target) const;

    TMapList* MapList() const;
    const TSchemaRows& SrcList() const { return FSrcRows; }
    const TSchemaRows& TargetList() const { return FTgtRows; }
    bool Loaded() const { return FLoaded; }

    TBaseProject* FProject = nullptr;
    TProjectListItem* FProjectListItem = nullptr;
    TBaseConnection* SourceConnect = nullptr;
    TBaseConnection* TargetConnect = nullptr;
    QString SourceError, TargetError;
    bool ForceReload = false;
    int FocusedMapRow = -1;

    QListWidget* VTSource = nullptr;
    QListWidget* VTTarget = nullptr;
    QTableWidget* VTMap = nullptr;
    QCheckBox* cbActive = nullptr;
    QCheckBox* cbFilter = nullptr;
    QCheckBox* cbAutoAdd = nullptr;
    QPushButton* bAllMatch = nullptr;
    QPushButton* bRemove = nullptr;
    QPushButton* bAddNew = nullptr;
    QPushButton* bSetNew = nullptr;

private:
    bool IsCompare() const;
    void FillSide(bool Target, const QString& Names);
    void GiveBack(bool Target, int Row);
    void RedrawLists();
    void RedrawMap();
    void EnableTagged(bool On);
    void AskSide(TBaseConnection* Connection, bool Target);

    TSchemaRows FSrcRows, FTgtRows;
    bool FLoaded = false;
    bool FSourceLoading = false, FTargetLoading = false;
    int FLoadCount = 0;
    bool FDrawing = false;
};

class TfLoadFilter : public TEditPage {
public:
    explicit TfLoadFilter(QWidget* Parent = nullptr);

    void Load(const TEditPageContext& Context) override;
    void NowShow() override { FConnectChanged = false; }
    void GoSetFocus() override {}
    void UpdateProject();

    void SetActive(bool On);
    // Object list (Column false) or column list (Column true).
    void AddEntry(bool Column, const QString& Text);
    void ReplaceEntry(bool Column, const QString& Text);
    void DeleteRow(bool Column);
    void RemoveAllEntries(bool Column);
    void AddAllTokens();
    QStringList Entries(bool Column) const;
    static const QStringList& ObjectTokens();

    TBaseProject* FProject = nullptr;
    TProjectListItem* FProjectListItem = nullptr;

    QCheckBox* cbActive = nullptr;
    QComboBox* cbNewObj = nullptr;
    QListWidget* lbObjList = nullptr;
    QLineEdit* eNewCol = nullptr;
    QListWidget* lbColList = nullptr;
    QWidget* pObject = nullptr;
    QWidget* pColumn = nullptr;

private:
    void Store();
    QListWidget* List(bool Column) const { return Column ? lbColList : lbObjList; }
};

class TfMapAndFilter : public TEditPage {
public:
    explicit TfMapAndFilter(QWidget* Parent = nullptr);
    ~TfMapAndFilter() override;

    void Load(const TEditPageContext& Context) override;
    void NowShow() override;
    void GoSetFocus() override {}
    void Reset();
    void UpdateMapping();
    void UpdateProject();
    void SetSourceConnect(TBaseConnection* Value);
    void SetTargetConnect(TBaseConnection* Value);
    TBaseConnection* SourceConnect() const { return FSourceConnect; }
    TBaseConnection* TargetConnect() const { return FTargetConnect; }

    TProjectListItem* FProjectListItem = nullptr;
    TfMapping* Mapping = nullptr;
    TfLoadFilter* LoadFilter = nullptr;
    bool ForceReload = false;

private:
    QSplitter* FSplitter = nullptr;
    TBaseConnection* FSourceConnect = nullptr;
    TBaseConnection* FTargetConnect = nullptr;
};
