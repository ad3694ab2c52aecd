#pragma once

// The schema view's object tree: a tree view over the window-free model, docked in the tab's left pane. It reports
// every change of the focused node to the tab through its selection callback.

#include "core/project/message_bus.h"
#include "ui/schemaview/schema_tree_model.h"

#include <QWidget>

#include <functional>

class QTreeView;
class TFilterList;
class TProjectListItem;

// Sender, node text, the node's schema object (or null) and the node.
using TSchemaTreeEvent =
    std::function<void(QObject* Sender, const QString& ItemName, TBaseObject* ItemObject, int Node)>;

class TfSchemaTree : public QWidget, public TMessageReceiver {
    Q_OBJECT

public:
    explicit TfSchemaTree(QWidget* Parent = nullptr);
    ~TfSchemaTree() override;

    void HandleMessage(TMessageRec& Message) override;

    void Load();
    QString GetNodeText(int Node) const { return Model->NodeText(Node); }
    TBaseObject* GetSchemaObject(int Node) const { return Model->SchemaObject(Node); }
    TBasicObject* GetDragObject(int Node) const { return Model->DragObject(Node); }
    int FocusedNode() const { return Model->Focused(); }
    void ApplyFilter();
    void FindItem(const QString& SText);
    void SearchItem(const QString& FindValue, int FindFeatures);
    void FindSchemaNode(int Node);
    void MakeFirstFocusNode(bool Force);
    void NextObject(bool Sibling);
    void PrevObject(bool Sibling);
    void ExpandContract();
    int TotalLevel1() { return Model->TotalLevel1(); }
    int TotalAfterFilter() const { return Model->TotalAfterFilter(); }
    int TotalFiltered() const { return Model->TotalFiltered(); }
    int TotalConstAfterFilter() const { return Model->TotalConstAfterFilter(); }

    // Set by the tab, none owned.
    TBaseSchema* Schema = nullptr;
    TFilterList* SchemaFilter = nullptr;
    TScriptManager* ScriptManager = nullptr;
    TProjectListItem* CurPMItem = nullptr;
    QObject* InfoParent = nullptr;
    TSchemaTreeEvent FOnSelected;

    bool DoingRefresh = false;
    bool ForceRegEx = false;
    bool IgnorePM = false;
    bool FCurrentlyExpanded = false;

    QTreeView* SchemaTree = nullptr;
    TSchemaTreeModel* Model = nullptr;

private:
    void ShowFocused(int Node);
    void SyncView();
    bool FSyncing = false;
};
