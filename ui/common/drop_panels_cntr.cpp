#include "ui/common/drop_panels_cntr.h"

#include "core/base/errors.h"
#include "core/model/base_list.h"
#include "core/model/base_object.h"
#include "core/model/schema.h"
#include "core/project/base_project.h"
#include "core/project/message_bus.h"
#include "core/project/message_ids.h"
#include "core/settings/filter_list.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

TFilterObject KindOfRow(int ID) {
    switch (ID) {
    case SystemKindsRow:
        return fioObjectType;
    case SystemResultsRow:
        return fioResult;
    default:
        return fioSchemaName;
    }
}

const char* const AndToOr = "You may wish to change the AND to OR below";
const char* const OrToAnd = "You may wish to change the OR to AND below";

struct TKindAction {
    const char* Caption;
    TObjectType Kind;
};

const TKindAction KindActions[] = {
    {"Tables", otTable},
    {"Views", otView},
    {"Stored Procedures", otSP},
    {"Triggers", otTrigger},
    {"Functions", otFunction},
    {"Defaults", otDefault},
    {"Rules", otRule},
    {"User Defined Types", otUDT},
    {"Users", otUser},
    {"Roles", otRole},
    {"Database Properties", otDB},
    {"Catalogs", otCatalog},
    {"Diagrams", otDiagram},
    {"Synonyms", otSynonym},
    {"DDL Triggers", otDDLTrigger},
    {"Assemblies", otAssembly},
    {"XML Schema Collections", otXMLSchemaCollection},
    {"Message Types", otMessageType},
    {"Contracts", otContract},
    {"Queues", otQueue},
    {"Services", otService},
    {"Routes", otRoute},
    {"Remote Service Bindings", otRemoteServiceBinding},
    {"Schemas", otSchema},
    {"Partition Functions", otPartitionFunction},
    {"Partition Schemes", otPartitionScheme},
    {"Certificates", otCertificate},
    {"Asymmetric Keys", otAsymmetricKey},
    {"Symmetric Keys", otSymmetricKey},
    {"Event Notifications", otEventNotification},
    {"Sequences", otSequence},
    {"Packages", otPackage},
    {"Stop Lists", otStoplist},
    {"Plan Guides", otPlanGuide},
    {"Broker Priorities", otBrokerPriority},
    {"Index", otIndex},
    {"Materialized Views", otMaterializedView},
    {"Materialized Views Log", otMaterializedViewLog},
    {"Unknown", otUnknown},
    {"Database", otDatabase},
    {"Header", otHeader},
    {"Login", otLogin},
    {"User Defined", otUserDefined},
    {"Search Property Lists", otSearchPropertyList},
    {"File Tables", otFileTable},
    {"Master Encryptions", otColumnKey},
    {"Column Encryptions", otMasterKey},
    {"Security Policies", otSecurityPolicy},
};

const QString HiddenMark = QStringLiteral("\u2610");
const QString ShownMark = QStringLiteral("\u2611");

QTreeView* List(QWidget* Parent, const QString& Name, QStandardItemModel* Model) {
    auto* T = new QTreeView(Parent);
    T->setObjectName(Name);
    T->setModel(Model);
    T->setHeaderHidden(true);
    T->setRootIsDecorated(false);
    T->setSelectionMode(QAbstractItemView::ExtendedSelection);
    T->setSelectionBehavior(QAbstractItemView::SelectRows);
    T->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return T;
}

} // namespace

TfDPCntr::TfDPCntr(QWidget* Owner) : QWidget(Owner) {
    setObjectName(QStringLiteral("fDPCntr"));
    hide();
    lMsg = new QLabel(this);
    lMsg->setObjectName(QStringLiteral("lMsg"));
    lMsg->setToolTip(QStringLiteral("Changing the Filter Action inverses the way the filter is applied\r\nhowever your "
                                    "Text Filters are not changed automatically so the \r\nfilter may display in an "
                                    "unexpected way. \r\nClick here to automatically change your Text filters"));
    lMsg->hide();
    FKinds = new QStandardItemModel(this);
    FOwners = new QStandardItemModel(this);
    pObjectTree = new QWidget(this);
    pObjectTree->setObjectName(QStringLiteral("pObjectTree"));
    auto* KL = new QVBoxLayout(pObjectTree);
    KL->setContentsMargins(0, 0, 0, 0);
    KL->addWidget(new QLabel(QStringLiteral("Display Checked Objects"), pObjectTree));
    vtFilter = List(pObjectTree, QStringLiteral("vtFilter"), FKinds);
    KL->addWidget(vtFilter);
    pOwner = new QWidget(this);
    pOwner->setObjectName(QStringLiteral("pOwner"));
    auto* OL = new QVBoxLayout(pOwner);
    OL->setContentsMargins(0, 0, 0, 0);
    OL->addWidget(new QLabel(QStringLiteral("Display Checked Schema"), pOwner));
    vtOwner = List(pOwner, QStringLiteral("vtOwner"), FOwners);
    OL->addWidget(vtOwner);
    for (QTreeView* T : {vtFilter, vtOwner}) {
        T->viewport()->installEventFilter(this);
        T->installEventFilter(this);
    }
    FFilterViewport = vtFilter->viewport();
    FOwnerViewport = vtOwner->viewport();
}

QString TfDPCntr::KindName(TObjectType Kind, bool Plural) const {
    const auto* Compare = dynamic_cast<const TSchemaCompareProject*>(Project);
    const TSchema* S = Project ? Project->SourceSchema() : nullptr;
    if (!S && Compare) S = Compare->TargetSchema();
    return S ? S->CvtObjectType(Kind, Plural, true) : QStringLiteral("Unknown");
}

void TfDPCntr::InitFilterMgr(bool) {
    if (!Project) throw EZelvoError(QStringLiteral("Internal Error !!! must set the project"));
    FilterChanged = false;
    ButtonsMain.clear();
    QString Hidden;
    for (int I = 0; CompareFilter && I < CompareFilter->Count(); ++I) {
        const TFilterItem* F = CompareFilter->GetItem(I);
        if (F->SystemFilter && F->FilterObject == fioObjectType) Hidden = u',' + F->Value.toLower() + u',';
    }
    for (const TKindAction& A : KindActions) {
        if (!Project->PartOfSchema(int(A.Kind))) continue;
        TKindEntry E{QString::fromLatin1(A.Caption), A.Kind, false};
        E.Checked = !Hidden.isEmpty() && Hidden.contains(u',' + KindName(A.Kind, AddAnS).toLower() + u',');
        ButtonsMain.push_back(E);
    }
}

void TfDPCntr::InitOwners() {
    OwnerList.clear();
    const auto Add = [this](const TSchema* S) {
        if (!S) return;
        for (TBaseList* L : S->GetObjectLists())
            for (int I = 0; L && I < L->Count(); ++I)
                if (const auto* O = dynamic_cast<const TBaseObject*>(L->Items(I)); O && !O->SortOWner().isEmpty())
                    OwnerList.insert(O->SortOWner().toUpper(), true);
    };
    if (Project) Add(Project->SourceSchema());
    if (const auto* C = dynamic_cast<const TSchemaCompareProject*>(Project)) Add(C->TargetSchema());
    if (!CompareFilter) throw EZelvoError(QStringLiteral("Internal error - no filter defined in initialise."));
    for (int I = 0; I < CompareFilter->Count(); ++I) {
        const TFilterItem* F = CompareFilter->GetItem(I);
        if (!F->SystemFilter || F->FilterObject != fioSchemaName) continue;
        for (const QString& Name : F->Value.split(u','))
            if (OwnerList.contains(Name.trimmed().toUpper())) OwnerList[Name.trimmed().toUpper()] = false;
    }
}

void TfDPCntr::DisplayFilterMgr() {
    FKinds->clear();
    for (const TKindEntry& E : ButtonsMain)
        FKinds->appendRow({new QStandardItem(E.Checked ? HiddenMark : ShownMark), new QStandardItem(E.Caption)});
    FOwners->clear();
    for (auto It = OwnerList.cbegin(); It != OwnerList.cend(); ++It)
        FOwners->appendRow({new QStandardItem(It.value() ? ShownMark : HiddenMark), new QStandardItem(It.key())});
    for (QTreeView* T : {vtFilter, vtOwner}) {
        T->setColumnWidth(0, 25);
        T->show();
    }
}

void TfDPCntr::ChangeFilterSelect(int Action) {
    const QModelIndexList Sel = vtFilter->selectionModel()->selectedRows();
    if (Action == 9) {
        if (Sel.isEmpty() || size_t(Sel.first().row()) >= ButtonsMain.size()) return;
        TMessageRec M = MakeMessageRec(ZM_FocusObjectKind, 0, 0);
        M.Text = KindName(ButtonsMain[size_t(Sel.first().row())].Kind, false);
        BroadcastToForms(M, false);
        return;
    }
    for (size_t I = 0; I < ButtonsMain.size(); ++I) {
        bool& C = ButtonsMain[I].Checked;
        if (Action == 1)
            C = true;
        else if (Action == 2)
            C = false;
        else if (vtFilter->selectionModel()->isRowSelected(int(I), {}))
            C = !C;
        if (QStandardItem* Mark = FKinds->item(int(I), 0)) Mark->setText(C ? HiddenMark : ShownMark);
    }
    QStringList Names;
    for (const TKindEntry& E : ButtonsMain)
        if (E.Checked) Names << KindName(E.Kind, AddAnS);
    SetSystemFilter(Names.join(u','), SystemKindsRow);
}

void TfDPCntr::ChangeOwnerSelect(int Action) {
    int Row = 0;
    for (auto It = OwnerList.begin(); It != OwnerList.end(); ++It, ++Row) {
        if (Action == 1)
            It.value() = false;
        else if (Action == 2)
            It.value() = true;
        else if (vtOwner->selectionModel()->isRowSelected(Row, {}))
            It.value() = !It.value();
        if (QStandardItem* Mark = FOwners->item(Row, 0)) Mark->setText(It.value() ? ShownMark : HiddenMark);
    }
    QStringList Hidden;
    for (auto It = OwnerList.cbegin(); It != OwnerList.cend(); ++It)
        if (!It.value()) Hidden << It.key();
    SetSystemFilter(Hidden.join(u','), SystemOwnersRow);
}

bool TfDPCntr::eventFilter(QObject* Watched, QEvent* Event) {
    // Viewports as installed: a tree being destroyed still sends events, and must not be asked for its viewport.
    const bool Kinds = Watched == vtFilter || Watched == FFilterViewport;
    const bool Owners = Watched == vtOwner || Watched == FOwnerViewport;
    if (!Kinds && !Owners) return QWidget::eventFilter(Watched, Event);
    if (Event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Space) {
        Kinds ? ChangeFilterSelect(0) : ChangeOwnerSelect(0);
        return true;
    }
    if (Event->type() == QEvent::MouseButtonRelease) {
        auto* M = static_cast<QMouseEvent*>(Event);
        QTreeView* T = Kinds ? vtFilter : vtOwner;
        const QModelIndex At = T->indexAt(M->position().toPoint());
        if (!At.isValid() || M->button() != Qt::LeftButton) return false;
        if (At.column() == 0) {
            T->selectionModel()->select(At, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            Kinds ? ChangeFilterSelect(0) : ChangeOwnerSelect(0);
            return true;
        }
        if (Kinds && (M->modifiers() & Qt::ControlModifier)) {
            T->selectionModel()->select(At, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            ChangeFilterSelect(9);
            return true;
        }
    }
    return false;
}

void TfDPCntr::SetForceRegEx(bool Value) {
    FForceRegEx = Value;
    if (CompareFilter) CompareFilter->ForceRegEx = Value;
}

int TfDPCntr::SystemCount() const {
    int N = 0;
    while (CompareFilter && N < CompareFilter->Count() && CompareFilter->GetItem(N)->SystemFilter)
        ++N;
    return N;
}

// Every system row hides what it names whatever the text rows say: In List joined by Or under Exclude, Not In List
// joined by And otherwise; the results row's operator follows the Include entry alone.
void TfDPCntr::FixSystemRows() {
    const int N = SystemCount();
    const bool Exclude = CompareFilter->FilterAction == faExclude;
    for (int I = 0; I < N; ++I) {
        TFilterItem* F = CompareFilter->GetItem(I);
        if (F->FilterObject == fioResult)
            F->FilterOperator = FilterActionIndex == 1 ? foNotInList : foInList;
        else
            F->FilterOperator = FilterActionIndex != 0 ? foNotInList : foInList;
        F->RowAction = I == 0 ? fraNone : (Exclude || CompareFilter->FilterAction == faSelection ? fraOr : fraAnd);
    }
}

bool TfDPCntr::SetSystemFilter(const QString& FilterText, int ID) {
    if (!CompareFilter) return false;
    FilterChanged = true;
    if (CompareFilter->Count() == 0 && FilterText.trimmed().isEmpty()) return false;
    if (ID >= 0 || ID < SystemOwnersRow) return false;
    const TFilterObject Kind = KindOfRow(ID);
    const int N = SystemCount();
    int Found = -1;
    for (int I = 0; I < N; ++I)
        if (CompareFilter->GetItem(I)->FilterObject == Kind) Found = I;
    if (Found < 0 && FilterText.isEmpty()) return false;
    if (Found >= 0 && FilterText.isEmpty()) {
        DeleteCompareFilter(Found);
    } else {
        TFilterItem* F = nullptr;
        if (Found < 0) {
            F = static_cast<TFilterItem*>(CompareFilter->Insert(N));
            F->FilterObject = Kind;
            F->SystemFilter = true;
            F->IgnoreCase = !CompareFilter->GlobalCaseSensitive;
            F->IgnoreSpaces = false;
        } else {
            F = CompareFilter->GetItem(Found);
        }
        F->Value = FilterText;
        if (Kind == fioResult) {
            for (int Flag = 1; Flag <= 4; ++Flag)
                F->SetResultFilter(Flag, false);
            for (const QString& Part : FilterText.split(u',')) {
                const QString P = Part.trimmed().toLower();
                if (P == QLatin1String("same")) F->SetResultFilter(1, true);
                if (P == QLatin1String("not in source")) F->SetResultFilter(2, true);
                if (P == QLatin1String("not in target")) F->SetResultFilter(3, true);
                if (P == QLatin1String("different")) F->SetResultFilter(4, true);
            }
        }
        FixSystemRows();
    }
    // The first text row after the head keeps a join.
    const int First = SystemCount();
    if (First > 0 && First < CompareFilter->Count()) {
        TFilterItem* T = CompareFilter->GetItem(First);
        if (T->RowAction == fraNone) T->RowAction = CompareFilter->FilterAction == faExclude ? fraOr : fraAnd;
    }
    return true;
}

void TfDPCntr::DeleteCompareFilter(int Index) {
    if (!CompareFilter || Index < 0 || Index >= CompareFilter->Count()) return;
    FilterChanged = true;
    CompareFilter->Delete(Index);
    if (CompareFilter->Count() > 0) CompareFilter->GetItem(0)->RowAction = fraNone;
}

void TfDPCntr::ChangeFilterAction(int Index) {
    if (!CompareFilter) return;
    FilterActionIndex = Index;
    FilterChanged = true;
    if (Index < 0 || Index > 2 || Index == int(CompareFilter->FilterAction)) return;
    CompareFilter->FilterAction = TFilterAction(Index);
    // All system rows follow the rule, however many there are.
    FixSystemRows();
    lMsg->hide();
    for (int I = qMax(1, SystemCount()); I < CompareFilter->Count(); ++I) {
        const TFilterItem* F = CompareFilter->GetItem(I);
        if (CompareFilter->FilterAction == faExclude && F->RowAction == fraAnd) {
            lMsg->setText(QString::fromLatin1(AndToOr));
            lMsg->show();
        } else if (CompareFilter->FilterAction == faInclude && F->RowAction == fraOr) {
            lMsg->setText(QString::fromLatin1(OrToAnd));
            lMsg->show();
        }
    }
}

void TfDPCntr::lMsgClick() {
    if (!CompareFilter) return;
    lMsg->hide();
    const bool ToOr = lMsg->text() == QLatin1String(AndToOr);
    for (int I = SystemCount(); I < CompareFilter->Count(); ++I) {
        TFilterItem* F = CompareFilter->GetItem(I);
        if (I == 0) continue;
        if (ToOr && F->RowAction == fraAnd) F->RowAction = fraOr;
        if (!ToOr && F->RowAction == fraOr) F->RowAction = fraAnd;
    }
    FilterChanged = true;
}

void TfDPCntr::ClearAll() {
    if (!CompareFilter) return;
    CompareFilter->Clear();
    FilterChanged = true;
}

int TfDPCntr::GetRemoteID() const {
    for (int I = 0; CompareFilter && I < CompareFilter->Count(); ++I)
        if (CompareFilter->GetItem(I)->RemoteFilter) return I;
    return -1;
}

QString TfDPCntr::GetRemoteFilter() const {
    const int I = GetRemoteID();
    return I < 0 ? QString() : CompareFilter->GetItem(I)->Value;
}

bool TfDPCntr::SetRemoteTextFilter(const QString& FilterValue, TFilterObject FilterType, TFilterOperator OperType) {
    if (!CompareFilter) return false;
    if (FForceRegEx) OperType = foRegEx;
    int I = GetRemoteID();
    TFilterItem* F = I < 0 ? CompareFilter->Add() : CompareFilter->GetItem(I);
    if (I < 0) F->RowAction = CompareFilter->Count() == 1 ? fraNone : fraAnd;
    F->FilterObject = FilterType;
    F->FilterOperator = OperType;
    F->Value = FilterValue;
    F->IgnoreCase = !CompareFilter->GlobalCaseSensitive;
    F->IgnoreSpaces = F->SystemFilter = false;
    F->ApplyTo.clear();
    F->RemoteFilter = true;
    FilterChanged = true;
    return true;
}

void TfDPCntr::ClearRemoteFilter() {
    const int I = GetRemoteID();
    if (I >= 0) DeleteCompareFilter(I);
}
