#pragma once

// The schema view's object tree without a window: the tree's two shapes over one schema (by object kind, or by
// owner and then kind for Oracle), child counts on demand, the object filter pass, find and search, and the moves of
// the navigation keys. Nodes are numbers into one vector; a node's children are made when first asked for.

#include "core/settings/filter_list.h"

#include <QAbstractItemModel>
#include <QString>

#include <functional>
#include <vector>

class TBaseList;
class TBaseObject;
class TBaseSchema;
class TBasicObject;
class TFilterList;
class TScriptManager;

enum TSchemaNodeKind { snkList, snkOwner, snkOwnerList, snkObject, snkColumn };

// Search features of SearchItem.
enum TSchemaSearchFeature { ssfNoOwner = 1, ssfDeep = 2, ssfCaseSensitive = 4, ssfBackwards = 8 };

class TSchemaTreeModel : public QAbstractItemModel {
    Q_OBJECT

public:
    explicit TSchemaTreeModel(QObject* Parent = nullptr);
    ~TSchemaTreeModel() override;

    // Builds the tree from Schema (empties it without one). ScriptManager gives the column and object texts; it may be
    // null, then the column types and data texts are empty. Sorts the schema's lists by owner and name.
    void Load(TBaseSchema* Schema, TScriptManager* ScriptManager);
    void Clear();
    TBaseSchema* Schema() const { return FSchema; }
    // True for the kind-grouped shape.
    bool IsFirstConstants() const { return FIsFirstConstants; }
    // The owner names met, each followed by ",".
    const QString& SchemaNamesList() const { return FSchemaNamesList; }

    // Node navigation; -1 is no node.
    int RootCount() const { return int(FRoots.size()); }
    // Nodes made so far (children are made on demand).
    int NodeCount() const { return int(FNodes.size()); }
    int Root(int Row) const;
    int ChildCount(int Node);
    int Child(int Node, int Row);
    int Parent(int Node) const;
    int Level(int Node) const;
    int RowOf(int Node) const;
    TSchemaNodeKind Kind(int Node) const;
    int First() const { return RootCount() ? 0 : -1; }
    int Last();
    // Tree order over every node, whether shown or not.
    int Next(int Node);
    int Prev(int Node);
    int NextSibling(int Node);
    int PrevSibling(int Node);
    // Next node in tree order that is no column: a column's table is stepped over.
    int NextNodeAtLevel(int Node);

    QString NodeText(int Node) const;
    // The schema object of an object node; for a column node its table; null otherwise.
    TBaseObject* SchemaObject(int Node) const;
    // As SchemaObject, but the column itself for a column node.
    TBasicObject* DragObject(int Node) const;
    int ImageIndex(int Node) const;

    bool IsVisible(int Node) const;
    void SetVisible(int Node, bool Value);
    bool IsExpanded(int Node) const;
    void SetExpanded(int Node, bool Value);
    // A kind-grouped root whose children are all hidden is drawn grey.
    bool DrawnGrey(int Node);

    // Focus; the callback hears every change.
    int Focused() const { return FFocused; }
    void SetFocused(int Node);
    std::function<void(int Node)> OnFocusChanged;

    // The filter pass and its counters.
    void ApplyFilter(TFilterList* Filter);
    int TotalAfterFilter() const { return FTotalAfterFilter; }
    int TotalFiltered() const { return FTotalFiltered; }
    int TotalConstAfterFilter() const { return FTotalConstAfterFilter; }
    int TotalLevel1();

    // The found node (-1 for none); focuses it.
    int FindItem(const QString& SText);
    int SearchItem(const QString& FindValue, int FindFeatures, bool ForceRegEx);
    // From the focused node; the new node (focused), -1 when none.
    int NextObject(bool Sibling);
    int PrevObject(bool Sibling);

    // Qt model over the nodes: a node's number is its index's internal id.
    QModelIndex IndexOf(int Node) const;
    int NodeOf(const QModelIndex& Index) const;
    QModelIndex index(int Row, int Column, const QModelIndex& Parent = {}) const override;
    QModelIndex parent(const QModelIndex& Index) const override;
    int rowCount(const QModelIndex& Parent = {}) const override;
    int columnCount(const QModelIndex& Parent = {}) const override;
    bool hasChildren(const QModelIndex& Parent = {}) const override;
    QVariant data(const QModelIndex& Index, int Role) const override;
    Qt::ItemFlags flags(const QModelIndex& Index) const override;

    // Visibility changed for these nodes in the last pass (the view hides rows by it).
    std::function<void(int Node, bool Visible)> OnVisibilityChanged;

private:
    struct TObjList {
        QString Name;
        TBaseList* List = nullptr;
        std::vector<TBaseObject*> Objects;
        // The objects' filter values without the data text, made by the first filter pass.
        std::vector<TFilterCompareValues> Values;
    };
    struct TOwnerRoot {
        QString Owner;
        std::vector<TObjList> Lists;
    };
    struct TNode {
        int Parent = -1;
        int Row = 0;
        quint8 Level = 0;
        quint8 Kind = snkList;
        bool Visible = true;
        bool Expanded = false;
        int ChildCount = -1; // -1 until the children are made
        int FirstChild = -1;
        int Root = 0;  // the root's index in FRoots / FOwners
        int Group = 0; // the list's index under an owner
        void* Ptr = nullptr;
    };

    int EnsureChildren(int Node) const;
    int ChildTotal(const TNode& N) const;
    bool IsTableNode(int Node) const;
    bool IsGroupNode(int Node) const;
    QString ObjectData(TBaseObject* Obj) const;
    TObjList& ListOf(int Node);
    const TFilterCompareValues& ObjectValues(int Node);
    QString SearchText(int Node, int Features) const;
    void Focus(int Node);

    TBaseSchema* FSchema = nullptr;
    TScriptManager* FScriptManager = nullptr;
    bool FIsFirstConstants = true;
    QString FSchemaNamesList;
    std::vector<TObjList> FLists;    // kind-grouped roots
    std::vector<TOwnerRoot> FOwners; // owner-grouped roots
    std::vector<int> FRoots;
    mutable std::vector<TNode> FNodes;
    int FFocused = -1;
    int FTotalAfterFilter = 0, FTotalFiltered = 0, FTotalConstAfterFilter = 0;
};
