#include "ui/schemaview/schema_tree_model.h"

#include "compare/script_manager.h"
#include "core/model/base_schema.h"
#include "core/model/base_table.h"
#include "core/model/column.h"
#include "core/model/definition.h"
#include "schema/oracle/oracle_schema.h"
#include "schema/oracle/oracle_table.h"

#include <QColor>
#include <QRegularExpression>

namespace {

QString Unquoted(QString Owner) {
    return Owner.remove(QLatin1Char('"'));
}

// Oracle's nested tables and the overflow parts of index-organised tables are parts of other tables.
bool LeftOut(const TBaseObject* Obj) {
    const auto* T = dynamic_cast<const TOracleTable*>(Obj);
    return T && (T->Nested || T->IOTType == OracleTypes::itOverflow);
}

} // namespace

TSchemaTreeModel::TSchemaTreeModel(QObject* Parent) : QAbstractItemModel(Parent) {}

TSchemaTreeModel::~TSchemaTreeModel() = default;

void TSchemaTreeModel::Clear() {
    beginResetModel();
    FSchema = nullptr;
    FScriptManager = nullptr;
    FLists.clear();
    FOwners.clear();
    FRoots.clear();
    FNodes.clear();
    FSchemaNamesList.clear();
    FFocused = -1;
    FTotalAfterFilter = FTotalFiltered = FTotalConstAfterFilter = 0;
    endResetModel();
}

void TSchemaTreeModel::Load(TBaseSchema* Schema, TScriptManager* ScriptManager) {
    Clear();
    if (!Schema) return;
    beginResetModel();
    FSchema = Schema;
    FScriptManager = ScriptManager;
    FIsFirstConstants = !dynamic_cast<TOracleSchema*>(Schema);
    std::vector<TObjList> Constants;
    QStringList Owners;
    Schema->BaseListLoop(
        [&](TBaseList* List, void*, void*) {
            List->SortOwnerNameList();
            TObjList L;
            L.Name = List->ListName;
            L.List = List;
            for (int I = 0; I < List->Count(); ++I) {
                auto* Obj = List->Item<TBaseObject>(I);
                if (!Obj) continue;
                const QString Owner = Unquoted(Obj->ReadOwner());
                bool Met = false;
                for (const QString& O : Owners)
                    if (O.compare(Owner, Qt::CaseInsensitive) == 0) {
                        Met = true;
                        break;
                    }
                if (!Met) Owners.append(Owner);
                if (!LeftOut(Obj)) L.Objects.push_back(Obj);
            }
            Constants.push_back(std::move(L));
            return true;
        },
        nullptr, nullptr);
    for (const QString& O : Owners)
        FSchemaNamesList += O + QLatin1Char(',');
    if (FIsFirstConstants) {
        FLists = std::move(Constants);
    } else {
        for (const QString& O : Owners) {
            TOwnerRoot R;
            R.Owner = O;
            const QString Low = O.toLower();
            for (const TObjList& C : Constants) {
                TObjList L;
                L.Name = C.Name;
                L.List = C.List;
                for (TBaseObject* Obj : C.Objects)
                    if (Unquoted(Obj->ReadOwner()).toLower() == Low) L.Objects.push_back(Obj);
                R.Lists.push_back(std::move(L));
            }
            FOwners.push_back(std::move(R));
        }
    }
    const int Roots = FIsFirstConstants ? int(FLists.size()) : int(FOwners.size());
    FNodes.reserve(size_t(Roots) * 4);
    for (int I = 0; I < Roots; ++I) {
        TNode N;
        N.Row = I;
        N.Root = I;
        N.Kind = FIsFirstConstants ? snkList : snkOwner;
        FRoots.push_back(int(FNodes.size()));
        FNodes.push_back(N);
    }
    endResetModel();
}

// ---- nodes

int TSchemaTreeModel::ChildTotal(const TNode& N) const {
    switch (TSchemaNodeKind(N.Kind)) {
    case snkList:
        return int(FLists[size_t(N.Root)].Objects.size());
    case snkOwner:
        return int(FOwners[size_t(N.Root)].Lists.size());
    case snkOwnerList:
        return int(FOwners[size_t(N.Root)].Lists[size_t(N.Group)].Objects.size());
    case snkObject:
        if (auto* T = dynamic_cast<TBaseTable*>(static_cast<TBaseObject*>(N.Ptr)); T && T->Columns())
            return T->Columns()->Count();
        return 0;
    case snkColumn:
        return 0;
    }
    return 0;
}

int TSchemaTreeModel::EnsureChildren(int Node) const {
    if (Node < 0 || Node >= int(FNodes.size())) return 0;
    if (FNodes[size_t(Node)].ChildCount >= 0) return FNodes[size_t(Node)].ChildCount;
    const TNode P = FNodes[size_t(Node)];
    const int Count = ChildTotal(P);
    const int First = int(FNodes.size());
    FNodes.resize(FNodes.size() + size_t(Count));
    for (int I = 0; I < Count; ++I) {
        TNode& C = FNodes[size_t(First + I)];
        C.Parent = Node;
        C.Row = I;
        C.Level = quint8(P.Level + 1);
        C.Root = P.Root;
        C.Group = P.Group;
        switch (TSchemaNodeKind(P.Kind)) {
        case snkList:
            C.Kind = snkObject;
            C.Ptr = FLists[size_t(P.Root)].Objects[size_t(I)];
            break;
        case snkOwner:
            C.Kind = snkOwnerList;
            C.Group = I;
            break;
        case snkOwnerList:
            C.Kind = snkObject;
            C.Ptr = FOwners[size_t(P.Root)].Lists[size_t(P.Group)].Objects[size_t(I)];
            break;
        case snkObject:
            C.Kind = snkColumn;
            C.Ptr = static_cast<TBaseTable*>(static_cast<TBaseObject*>(P.Ptr))->Columns()->Items(I);
            break;
        case snkColumn:
            break;
        }
    }
    FNodes[size_t(Node)].FirstChild = Count ? First : -1;
    FNodes[size_t(Node)].ChildCount = Count;
    return Count;
}

int TSchemaTreeModel::Root(int Row) const {
    return Row >= 0 && Row < RootCount() ? FRoots[size_t(Row)] : -1;
}

int TSchemaTreeModel::ChildCount(int Node) {
    return EnsureChildren(Node);
}

int TSchemaTreeModel::Child(int Node, int Row) {
    if (Node < 0) return Root(Row);
    const int Count = EnsureChildren(Node);
    return Row >= 0 && Row < Count ? FNodes[size_t(Node)].FirstChild + Row : -1;
}

int TSchemaTreeModel::Parent(int Node) const {
    return Node >= 0 && Node < int(FNodes.size()) ? FNodes[size_t(Node)].Parent : -1;
}

int TSchemaTreeModel::Level(int Node) const {
    return Node >= 0 && Node < int(FNodes.size()) ? FNodes[size_t(Node)].Level : -1;
}

int TSchemaTreeModel::RowOf(int Node) const {
    return Node >= 0 && Node < int(FNodes.size()) ? FNodes[size_t(Node)].Row : -1;
}

TSchemaNodeKind TSchemaTreeModel::Kind(int Node) const {
    return TSchemaNodeKind(FNodes.at(size_t(Node)).Kind);
}

int TSchemaTreeModel::NextSibling(int Node) {
    if (Node < 0) return -1;
    const TNode& N = FNodes[size_t(Node)];
    if (N.Parent < 0) return Root(N.Row + 1);
    // Siblings are made together, one after the other.
    return N.Row + 1 < FNodes[size_t(N.Parent)].ChildCount ? Node + 1 : -1;
}

int TSchemaTreeModel::PrevSibling(int Node) {
    if (Node < 0) return -1;
    const int P = Parent(Node);
    return P < 0 ? Root(RowOf(Node) - 1) : Child(P, RowOf(Node) - 1);
}

int TSchemaTreeModel::Next(int Node) {
    if (Node < 0) return -1;
    if (ChildCount(Node) > 0) return Child(Node, 0);
    for (int N = Node; N >= 0; N = Parent(N))
        if (const int S = NextSibling(N); S >= 0) return S;
    return -1;
}

int TSchemaTreeModel::Prev(int Node) {
    if (Node < 0) return -1;
    int S = PrevSibling(Node);
    if (S < 0) return Parent(Node);
    while (ChildCount(S) > 0)
        S = Child(S, ChildCount(S) - 1);
    return S;
}

int TSchemaTreeModel::Last() {
    int N = Root(RootCount() - 1);
    while (N >= 0 && ChildCount(N) > 0)
        N = Child(N, ChildCount(N) - 1);
    return N;
}

int TSchemaTreeModel::NextNodeAtLevel(int Node) {
    if (Node < 0) return -1;
    // A table's columns are stepped over without being made.
    int From = Node;
    if (Kind(Node) == snkColumn) From = Parent(Node);
    if (Kind(From) != snkObject && ChildCount(From) > 0) return Child(From, 0);
    for (int N = From; N >= 0; N = Parent(N))
        if (const int S = NextSibling(N); S >= 0) return S;
    return -1;
}

bool TSchemaTreeModel::IsTableNode(int Node) const {
    return Node >= 0 && Kind(Node) == snkObject && dynamic_cast<TBaseTable*>(SchemaObject(Node));
}

bool TSchemaTreeModel::IsGroupNode(int Node) const {
    return Node >= 0 && (Kind(Node) == snkList || Kind(Node) == snkOwnerList);
}

QString TSchemaTreeModel::NodeText(int Node) const {
    if (Node < 0 || Node >= int(FNodes.size())) return {};
    const TNode& N = FNodes[size_t(Node)];
    switch (TSchemaNodeKind(N.Kind)) {
    case snkList:
        return FLists[size_t(N.Root)].Name;
    case snkOwner:
        return FOwners[size_t(N.Root)].Owner;
    case snkOwnerList:
        return FOwners[size_t(N.Root)].Lists[size_t(N.Group)].Name;
    case snkObject: {
        auto* Obj = static_cast<TBaseObject*>(N.Ptr);
        return FIsFirstConstants ? Obj->DisplayName() : Obj->ReadName();
    }
    case snkColumn: {
        auto* C = static_cast<TBasicObject*>(N.Ptr);
        const auto* Col = dynamic_cast<TColumn*>(C);
        const QString Type = FScriptManager ? FScriptManager->Describe(C, tdDataType) : QString();
        return QStringLiteral("%1 %2 %3")
            .arg(C->DisplayName(), Type, Col && Col->Nullable ? QStringLiteral("Null") : QStringLiteral("Not Null"));
    }
    }
    return {};
}

TBaseObject* TSchemaTreeModel::SchemaObject(int Node) const {
    if (Node < 0 || Node >= int(FNodes.size())) return nullptr;
    const TNode& N = FNodes[size_t(Node)];
    if (N.Kind == snkObject) return static_cast<TBaseObject*>(N.Ptr);
    if (N.Kind == snkColumn) return static_cast<TBaseObject*>(FNodes[size_t(N.Parent)].Ptr);
    return nullptr;
}

TBasicObject* TSchemaTreeModel::DragObject(int Node) const {
    if (Node < 0 || Node >= int(FNodes.size())) return nullptr;
    const TNode& N = FNodes[size_t(Node)];
    if (N.Kind == snkColumn) return static_cast<TBasicObject*>(N.Ptr);
    return SchemaObject(Node);
}

int TSchemaTreeModel::ImageIndex(int Node) const {
    if (Node < 0 || !FSchema) return -1;
    switch (Kind(Node)) {
    case snkList:
    case snkOwnerList:
        return FSchema->ListImageIndex(NodeText(Node));
    case snkOwner:
        return 45;
    default:
        return -1;
    }
}

bool TSchemaTreeModel::IsVisible(int Node) const {
    if (Node < 0 || Node >= int(FNodes.size())) return false;
    const TNode& N = FNodes[size_t(Node)];
    // A column is evaluated through its table, so it goes with it.
    return N.Kind == snkColumn ? FNodes[size_t(N.Parent)].Visible : N.Visible;
}

void TSchemaTreeModel::SetVisible(int Node, bool Value) {
    if (Node < 0 || FNodes[size_t(Node)].Visible == Value) return;
    FNodes[size_t(Node)].Visible = Value;
    if (OnVisibilityChanged) OnVisibilityChanged(Node, Value);
}

bool TSchemaTreeModel::IsExpanded(int Node) const {
    return Node >= 0 && Node < int(FNodes.size()) && FNodes[size_t(Node)].Expanded;
}

void TSchemaTreeModel::SetExpanded(int Node, bool Value) {
    if (Node >= 0) FNodes[size_t(Node)].Expanded = Value;
}

bool TSchemaTreeModel::DrawnGrey(int Node) {
    if (Node < 0 || Kind(Node) != snkList || !FIsFirstConstants) return false;
    const int Count = ChildCount(Node);
    if (Count == 0) return false;
    for (int I = 0; I < Count; ++I)
        if (IsVisible(Child(Node, I))) return false;
    return true;
}

void TSchemaTreeModel::SetFocused(int Node) {
    if (Node == FFocused) return;
    FFocused = Node;
    if (OnFocusChanged) OnFocusChanged(Node);
}

void TSchemaTreeModel::Focus(int Node) {
    // A found node is shown: its ancestors open.
    for (int P = Parent(Node); P >= 0; P = Parent(P))
        SetExpanded(P, true);
    FFocused = -1;
    SetFocused(Node);
}

// ---- filter

QString TSchemaTreeModel::ObjectData(TBaseObject* Obj) const {
    if (!Obj) return {};
    if (auto* D = dynamic_cast<TBaseDefinition*>(Obj); D && !D->Definition.isEmpty()) return D->Definition;
    if (!FScriptManager) return {};
    if (dynamic_cast<TBaseTable*>(Obj)) return FScriptManager->Describe(Obj, tdTable);
    return FScriptManager->Describe(Obj);
}

TSchemaTreeModel::TObjList& TSchemaTreeModel::ListOf(int Node) {
    const TNode& N = FNodes[size_t(Node)];
    return FIsFirstConstants ? FLists[size_t(N.Root)] : FOwners[size_t(N.Root)].Lists[size_t(N.Group)];
}

const TFilterCompareValues& TSchemaTreeModel::ObjectValues(int Node) {
    TObjList& L = ListOf(Node);
    if (L.Values.empty()) L.Values.resize(L.Objects.size());
    TFilterCompareValues& V = L.Values[size_t(RowOf(Node))];
    if (!V.Active) {
        const TBaseObject* Obj = L.Objects[size_t(RowOf(Node))];
        // Plural, as the list names and the kind rows of the filter editor are.
        V.ObjectType = FSchema->CvtObjectType(Obj->ObjectType, true, true);
        V.Name = Obj->DisplayName();
        V.ObjectName = Obj->ReadName();
        V.SchemaName = Unquoted(Obj->ReadOwner());
        V.Active = true;
    }
    return V;
}

void TSchemaTreeModel::ApplyFilter(TFilterList* Filter) {
    if (!Filter) return;
    FTotalAfterFilter = FTotalFiltered = FTotalConstAfterFilter = 0;
    const bool Include = Filter->FilterAction == faInclude;
    const bool WithItems = Filter->HasFilters();
    const bool TypeOnly = WithItems && Filter->HasObjectTypeFilter();
    // The object texts are costly: only a filter on them needs them.
    const bool WantData = WithItems && Filter->HasDataFilter();
    TFilterCompareValues V;
    int N = First();
    while (N >= 0) {
        const TSchemaNodeKind K = Kind(N);
        if (!WithItems) {
            SetVisible(N, true);
            N = NextNodeAtLevel(N);
            continue;
        }
        if (K != snkObject) {
            TFilterList::EmptySearchValues(V);
            V.ObjectTypeOnly = false;
        }
        switch (K) {
        case snkList:
        case snkOwnerList:
            V.ObjectType = NodeText(N);
            V.Active = true;
            V.ObjectTypeOnly = TypeOnly;
            break;
        case snkOwner:
            V.Name = V.SchemaName = NodeText(N);
            V.Active = true;
            break;
        default:
            break;
        }
        bool Passing;
        if (K == snkObject) {
            // The names do not change while the tree lives: they are read once, the data text every pass.
            const TFilterCompareValues& O = ObjectValues(N);
            if (WantData) {
                TFilterCompareValues D = O;
                D.Data = ObjectData(SchemaObject(N));
                Passing = Filter->Eval(D);
            } else {
                Passing = Filter->Eval(O);
            }
        } else {
            Passing = V.Active ? Filter->Eval(V) : Include;
        }
        if (IsGroupNode(N) && !V.ObjectTypeOnly) {
            SetVisible(N, true);
        } else if (Passing == Include) {
            SetVisible(N, true);
            for (int P = Parent(N); P >= 0; P = Parent(P)) {
                SetExpanded(P, true);
                SetVisible(P, true);
            }
        } else {
            SetVisible(N, false);
        }
        // A hidden group is stepped over with its objects.
        if (IsGroupNode(N) && !IsVisible(N)) {
            int S = -1;
            for (int P = N; P >= 0 && S < 0; P = Parent(P))
                S = NextSibling(P);
            N = S;
        } else {
            // Columns follow their table (IsVisible): the pass never enters a table.
            N = NextNodeAtLevel(N);
        }
    }
    for (int M = First(); M >= 0; M = NextNodeAtLevel(M)) {
        const int P = Parent(M);
        if (!IsVisible(M)) {
            ++FTotalFiltered;
            continue;
        }
        if (P < 0 || IsVisible(P))
            ++FTotalAfterFilter;
        else
            ++FTotalFiltered;
        const TSchemaNodeKind K = Kind(M);
        if ((K == snkList && FIsFirstConstants) || (K == snkOwnerList && IsVisible(P))) ++FTotalConstAfterFilter;
    }
}

int TSchemaTreeModel::TotalLevel1() {
    int Total = 0;
    for (int N = First(); N >= 0; N = NextNodeAtLevel(N))
        if (Kind(N) == snkObject) ++Total;
    return Total;
}

// ---- find and search

int TSchemaTreeModel::FindItem(const QString& SText) {
    if (SText.isEmpty() || RootCount() == 0) return -1;
    QString Text = SText;
    if (const int Hash = Text.indexOf(QLatin1Char('#')); Hash >= 0) Text.remove(Hash, 1);
    Text = Text.toLower();
    int Found = -1;
    if (!FIsFirstConstants) {
        const int Dot = Text.indexOf(QLatin1Char('.'));
        const QString Owner = Dot < 0 ? Text : Text.left(Dot);
        const QString Name = Dot < 0 ? QString() : Text.mid(Dot + 1);
        // Without a "." there is no owner part, so no owner matches.
        if (Dot >= 0)
            for (int R = 0; R < RootCount() && Found < 0; ++R) {
                const int Root = this->Root(R);
                if (!IsVisible(Root) || NodeText(Root).toLower() != Owner) continue;
                const int End = this->Root(R + 1);
                for (int N = Next(Root); N >= 0 && N != End; N = Next(N))
                    if (IsVisible(N) && NodeText(N).toLower() == Name) {
                        Found = N;
                        break;
                    }
                break;
            }
    } else {
        for (int N = First(); N >= 0; N = Next(N))
            if (IsVisible(N) && NodeText(N).toLower() == Text) {
                Found = N;
                break;
            }
    }
    if (Found >= 0) Focus(Found);
    return Found;
}

QString TSchemaTreeModel::SearchText(int Node, int Features) const {
    const TSchemaNodeKind K = Kind(Node);
    if (K == snkList || K == snkOwnerList) return {};
    if (K == snkOwner) return Features & ssfNoOwner ? QString() : NodeText(Node);
    if (!IsVisible(Node)) return {};
    TBaseObject* Obj = SchemaObject(Node);
    if (!Obj) return {};
    if (Features & ssfDeep) {
        if (auto* D = dynamic_cast<TBaseDefinition*>(Obj)) return D->Definition;
        if (dynamic_cast<TBaseTable*>(Obj) && FScriptManager) return FScriptManager->Describe(Obj, tdTable);
        return {};
    }
    return Features & ssfNoOwner ? Obj->ReadName() : Obj->DisplayName();
}

int TSchemaTreeModel::SearchItem(const QString& FindValue, int FindFeatures, bool ForceRegEx) {
    if (FindValue.trimmed().isEmpty() || RootCount() == 0) return -1;
    const bool CaseSensitive = FindFeatures & ssfCaseSensitive;
    const bool Backwards = FindFeatures & ssfBackwards;
    const QString Value = CaseSensitive ? FindValue : FindValue.toLower();
    QRegularExpression Re;
    if (ForceRegEx) {
        Re.setPattern(Value);
        Re.setPatternOptions(CaseSensitive ? QRegularExpression::NoPatternOption
                                           : QRegularExpression::CaseInsensitiveOption);
    }
    const bool UseRe = ForceRegEx && Re.isValid();
    int N = FFocused >= 0 ? FFocused : First();
    N = Backwards ? Prev(N) : Next(N);
    if (N < 0) N = Backwards ? Last() : First();
    for (; N >= 0; N = Backwards ? Prev(N) : Next(N)) {
        const QString Text = SearchText(N, FindFeatures);
        if (Text.isEmpty()) continue;
        const bool Match = UseRe ? Re.match(Text).hasMatch() : (CaseSensitive ? Text : Text.toLower()).contains(Value);
        if (Match) {
            Focus(N);
            return N;
        }
    }
    return -1;
}

int TSchemaTreeModel::NextObject(bool Sibling) {
    if (FFocused < 0) return -1;
    int N = -1;
    if (Sibling) {
        N = NextSibling(FFocused);
        for (int P = Parent(FFocused); N < 0 && P >= 0; P = Parent(P))
            N = NextSibling(P);
    } else {
        N = Next(FFocused);
    }
    if (N >= 0) Focus(N);
    return N;
}

int TSchemaTreeModel::PrevObject(bool Sibling) {
    if (FFocused < 0) return -1;
    int N = Sibling ? PrevSibling(FFocused) : Prev(FFocused);
    if (Sibling && N < 0) N = Parent(FFocused);
    if (N >= 0) Focus(N);
    return N;
}

// ---- Qt model

QModelIndex TSchemaTreeModel::IndexOf(int Node) const {
    if (Node < 0 || Node >= int(FNodes.size())) return {};
    return createIndex(FNodes[size_t(Node)].Row, 0, quintptr(Node));
}

int TSchemaTreeModel::NodeOf(const QModelIndex& Index) const {
    return Index.isValid() && Index.model() == this ? int(Index.internalId()) : -1;
}

QModelIndex TSchemaTreeModel::index(int Row, int Column, const QModelIndex& Parent) const {
    if (Column != 0 || Row < 0) return {};
    if (!Parent.isValid()) return Row < RootCount() ? IndexOf(FRoots[size_t(Row)]) : QModelIndex();
    const int P = NodeOf(Parent);
    const int Count = EnsureChildren(P);
    if (Row >= Count) return {};
    return IndexOf(FNodes[size_t(P)].FirstChild + Row);
}

QModelIndex TSchemaTreeModel::parent(const QModelIndex& Index) const {
    return IndexOf(Parent(NodeOf(Index)));
}

int TSchemaTreeModel::rowCount(const QModelIndex& Parent) const {
    if (!Parent.isValid()) return RootCount();
    if (Parent.column() != 0) return 0;
    const int P = NodeOf(Parent);
    return P < 0 ? 0 : ChildTotal(FNodes[size_t(P)]);
}

int TSchemaTreeModel::columnCount(const QModelIndex&) const {
    return 1;
}

bool TSchemaTreeModel::hasChildren(const QModelIndex& Parent) const {
    return rowCount(Parent) > 0;
}

QVariant TSchemaTreeModel::data(const QModelIndex& Index, int Role) const {
    const int N = NodeOf(Index);
    if (N < 0) return {};
    switch (Role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return NodeText(N);
    case Qt::ForegroundRole:
        if (const_cast<TSchemaTreeModel*>(this)->DrawnGrey(N)) return QColor(Qt::gray);
        return {};
    case Qt::UserRole:
        return ImageIndex(N);
    default:
        return {};
    }
}

Qt::ItemFlags TSchemaTreeModel::flags(const QModelIndex& Index) const {
    if (!Index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}
