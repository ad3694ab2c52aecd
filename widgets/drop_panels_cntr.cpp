/*
 * Edits a project's compare filter through two check lists, for object kinds and schemas, and a
 * scrolling list of text filter rows. The lists become system items, which stand together at the
 * head of CompareFilter; the text items follow. CalcItems mirrors the filter: row i shows item i,
 * and rows not yet applied stand behind the last item. Project and CompareFilter are set from
 * outside; InitFilterMgr and InitOwners load the lists before DisplayFilterMgr shows them. A list
 * change goes through SetSystemFilter and a text row through ApplyTextRow, and RefreshCalcList
 * brings the rows back in line with the items.
 */
#include "widgets/drop_panels_cntr.h"

#include "core/base/errors.h"
#include "core/model/base_list.h"
#include "core/model/base_object.h"
#include "core/model/schema.h"
#include "core/project/base_project.h"
#include "core/project/message_bus.h"
#include "core/project/message_ids.h"
#include "core/settings/filter_list.h"
#include "widgets/control_helpers.h"
#include "widgets/grad_button.h"
#include "widgets/grad_panel.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Whatever is neither the kinds row nor the results row counts as the schema row, so the caller
// has to check the range first, as SetSystemFilter does.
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

// These two texts also carry state: lMsgClick compares the label with the first one to learn which
// way to change the joins. Text set on the label from elsewhere would be taken as the second.
const char* const AndToOr = "You may wish to change the AND to OR below";
const char* const OrToAnd = "You may wish to change the OR to AND below";

struct TKindAction {
    const char* Caption;
    TObjectType Kind;
};

// The order here is the order of the rows in the kind list and of the entries in cbApplyTo. Kinds
// the project's schema does not have are left out when InitFilterMgr reads the table.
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

// The two lists store their state in opposite senses: Checked in ButtonsMain means hidden, while
// true in OwnerList means shown. The marks tell the user the same thing in both.
const QString HiddenMark = QStringLiteral("\u2610");
const QString ShownMark = QStringLiteral("\u2611");

// Row panel geometry at the template's design width; the controls on the right follow the width.
constexpr int RowHeight = 55;
// The additional 15 pixels uncover lNotActive, which starts at y 54 and is cut off by a row of
// normal height.
constexpr int MarkedRowHeight = 70;
constexpr int TemplateWidth = 560;
// The operator box ends at 232 + 110 = 342, and the value starts 4 pixels further on. LayOutRow
// keeps this left edge and stretches the value to the right.
constexpr int ValueLeft = 346;
constexpr int ButtonWidth = 24;

const char* const NotAppliedText = "This filter has not been applied";

TGradButton* HeadButton(QWidget* Parent, const QString& Name, const QString& Mark, const QString& Hint) {
    auto* B = new TGradButton(Parent);
    B->setObjectName(Name);
    B->setText(Mark);
    B->setToolTip(Hint);
    B->setFixedSize(22, 20);
    return B;
}

// A panel header: the caption, then the given buttons at the right.
QWidget* Header(QWidget* Parent, const QString& Caption, std::initializer_list<QWidget*> Buttons) {
    auto* H = new QWidget(Parent);
    auto* L = new QHBoxLayout(H);
    L->setContentsMargins(2, 0, 2, 0);
    L->addWidget(new QLabel(Caption, H), 1);
    // The buttons may have been created under another parent; the header takes them over.
    for (QWidget* B : Buttons) {
        B->setParent(H);
        L->addWidget(B);
    }
    return H;
}

QPixmap LockPicture() {
    QPixmap P(16, 16);
    P.fill(Qt::transparent);
    QPainter G(&P);
    G.setRenderHint(QPainter::Antialiasing);
    G.setPen(QPen(QColor(120, 120, 120), 2));
    // Qt measures arc angles in sixteenths of a degree, so this is the half circle of the shackle.
    G.drawArc(QRect(4, 1, 8, 10), 0, 180 * 16);
    G.setPen(Qt::NoPen);
    G.setBrush(QColor(200, 160, 40));
    G.drawRoundedRect(QRect(2, 7, 12, 8), 2, 2);
    return P;
}

// A control of the template's class with its items, texts and hints; the settings come by CopyControlProperties.
QWidget* CloneControl(const QWidget* T, QWidget* Parent) {
    // Handles the four classes the template uses and returns null for others. NewRowPanel uses the
    // result without a test, so a template control of a new class needs a branch here. A control
    // of a derived class is cloned as the base class named in its branch.
    QWidget* C = nullptr;
    if (const auto* Combo = qobject_cast<const QComboBox*>(T)) {
        auto* N = new QComboBox(Parent);
        for (int I = 0; I < Combo->count(); ++I)
            N->addItem(Combo->itemText(I));
        N->setPlaceholderText(Combo->placeholderText());
        C = N;
    } else if (const auto* Edit = qobject_cast<const QLineEdit*>(T)) {
        auto* N = new QLineEdit(Parent);
        N->setPlaceholderText(Edit->placeholderText());
        C = N;
    } else if (const auto* Label = qobject_cast<const QLabel*>(T)) {
        auto* N = new QLabel(Parent);
        N->setText(Label->text());
        if (!Label->pixmap().isNull()) N->setPixmap(Label->pixmap());
        C = N;
    } else if (const auto* Button = qobject_cast<const TGradButton*>(T)) {
        auto* N = new TGradButton(Parent);
        N->setText(Button->text());
        C = N;
    }
    if (!C) return nullptr;
    CopyControlProperties(T, C);
    C->setToolTip(T->toolTip());
    return C;
}

// Rebuilds the entries when they differ and leaves the box alone otherwise. The selection is kept
// by position, not by text: entry 5 of 6 falls back to entry 0 when the list shrinks to 5. Signals
// are blocked so that the rebuild does not look like a choice.
void SyncItems(const QComboBox* From, QComboBox* To) {
    bool Same = From->count() == To->count();
    for (int I = 0; Same && I < From->count(); ++I)
        Same = From->itemText(I) == To->itemText(I);
    if (Same) return;
    const int Entry = To->currentIndex();
    const QSignalBlocker Block(To);
    To->clear();
    for (int I = 0; I < From->count(); ++I)
        To->addItem(From->itemText(I));
    To->setCurrentIndex(Entry < To->count() ? Entry : 0);
}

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
    // Created ahead of BuildFilterResults, which puts this label into the header of the rows
    // panel.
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
    bExcludeAll = HeadButton(this, QStringLiteral("bExcludeAll"), HiddenMark, QStringLiteral("Hide all objects"));
    bIncludeAll = HeadButton(this, QStringLiteral("bIncludeAll"), ShownMark, QStringLiteral("Show all objects"));
    KL->addWidget(Header(pObjectTree, QStringLiteral("Display Checked Objects"), {bExcludeAll, bIncludeAll}));
    vtFilter = List(pObjectTree, QStringLiteral("vtFilter"), FKinds);
    KL->addWidget(vtFilter);
    pOwner = new QWidget(this);
    pOwner->setObjectName(QStringLiteral("pOwner"));
    auto* OL = new QVBoxLayout(pOwner);
    OL->setContentsMargins(0, 0, 0, 0);
    bOExclude = HeadButton(this, QStringLiteral("bOExclude"), HiddenMark, QStringLiteral("Hide all schemas"));
    bOInclude = HeadButton(this, QStringLiteral("bOInclude"), ShownMark, QStringLiteral("Show all schemas"));
    OL->addWidget(Header(pOwner, QStringLiteral("Display Checked Schema"), {bOExclude, bOInclude}));
    vtOwner = List(pOwner, QStringLiteral("vtOwner"), FOwners);
    OL->addWidget(vtOwner);
    // Action codes shared by both lists: 1 hides everything, 2 shows everything, 0 flips the
    // selected rows. ChangeFilterSelect also knows 9, which leaves the filter alone and announces
    // the selected kind.
    connect(bExcludeAll, &QAbstractButton::clicked, this, [this] { ChangeFilterSelect(1); });
    connect(bIncludeAll, &QAbstractButton::clicked, this, [this] { ChangeFilterSelect(2); });
    connect(bOExclude, &QAbstractButton::clicked, this, [this] { ChangeOwnerSelect(1); });
    connect(bOInclude, &QAbstractButton::clicked, this, [this] { ChangeOwnerSelect(2); });
    tNotSet = new QTimer(this);
    tNotSet->setSingleShot(true);
    tNotSet->setInterval(5000);
    connect(tNotSet, &QTimer::timeout, this, &TfDPCntr::tNotSetTimer);
    BuildTemplate();
    BuildFilterResults();
    // Key events reach the tree and mouse events its viewport, so the filter goes on both.
    for (QTreeView* T : {vtFilter, vtOwner}) {
        T->viewport()->installEventFilter(this);
        T->installEventFilter(this);
    }
    FFilterViewport = vtFilter->viewport();
    FOwnerViewport = vtOwner->viewport();
}

// Takes the name from the source schema, else from a compare project's target schema. The results
// are stored as filter values and compared again on loading, so both sides must ask with the same
// Plural value; AddAnS is used for that.
QString TfDPCntr::KindName(TObjectType Kind, bool Plural) const {
    const auto* Compare = dynamic_cast<const TSchemaCompareProject*>(Project);
    const TSchema* S = Project ? Project->SourceSchema() : nullptr;
    if (!S && Compare) S = Compare->TargetSchema();
    return S ? S->CvtObjectType(Kind, Plural, true) : QStringLiteral("Unknown");
}

void TfDPCntr::InitFilterMgr(bool HasCompareResult) {
    if (!Project) throw EZelvoError(QStringLiteral("Internal Error !!! must set the project"));
    FTemplate.cbApplyTo->clear();
    FTemplate.cbApplyTo->addItem(QStringLiteral("Apply to All Objects"));
    // The result entry is the sixth and last one. Testing the count keeps repeated calls from
    // adding it twice or removing one of the five fixed entries.
    if (HasCompareResult && FTemplate.cbLookIn->count() == 5)
        FTemplate.cbLookIn->addItem(QStringLiteral("Look in Compare Result"));
    if (!HasCompareResult && FTemplate.cbLookIn->count() == 6) FTemplate.cbLookIn->removeItem(5);
    FilterChanged = false;
    ButtonsMain.clear();
    QString Hidden;
    for (int I = 0; CompareFilter && I < CompareFilter->Count(); ++I) {
        const TFilterItem* F = CompareFilter->GetItem(I);
        // The commas around the list make the search match whole names: in ",tables,views," the
        // search for ",views," succeeds while ",view," finds nothing. Lower case on both sides
        // makes the letter case irrelevant.
        if (F->SystemFilter && F->FilterObject == fioObjectType) Hidden = u',' + F->Value.toLower() + u',';
    }
    for (const TKindAction& A : KindActions) {
        if (!Project->PartOfSchema(int(A.Kind))) continue;
        TKindEntry E{QString::fromLatin1(A.Caption), A.Kind, false};
        const QString Name = KindName(A.Kind, AddAnS);
        E.Checked = !Hidden.isEmpty() && Hidden.contains(u',' + Name.toLower() + u',');
        ButtonsMain.push_back(E);
        FTemplate.cbApplyTo->addItem(QStringLiteral("Apply to %1").arg(Name));
    }
}

// Collects the owners found in the source schema and, for a compare project, in the target schema.
// The upper-case keys merge names differing in case alone. Owners start as shown; those named in
// the system schema item are then turned off, and names that occur in neither schema are ignored.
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
    // Clearing the models drops their columns too, which is why the widths are set again below.
    // Rows are added in the order of ButtonsMain and OwnerList, and the Change methods rely on
    // this to find an entry's row by counting.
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

// Changes the flags and marks, then writes the complete list of hidden kinds as one
// comma-separated value. When no kind is hidden the value is empty, and SetSystemFilter removes
// the item.
void TfDPCntr::ChangeFilterSelect(int Action) {
    const QModelIndexList Sel = vtFilter->selectionModel()->selectedRows();
    // Uses the first selected row and returns early, so nothing in the filter changes.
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
    // Row counts along with the map, because the model rows were appended in this same order.
    for (auto It = OwnerList.begin(); It != OwnerList.end(); ++It, ++Row) {
        if (Action == 1)
            It.value() = false;
        else if (Action == 2)
            It.value() = true;
        else if (vtOwner->selectionModel()->isRowSelected(Row, {}))
            It.value() = !It.value();
        if (QStandardItem* Mark = FOwners->item(Row, 0)) Mark->setText(It.value() ? ShownMark : HiddenMark);
    }
    // The value lists the schemas to hide, although the map holds true for the shown ones.
    QStringList Hidden;
    for (auto It = OwnerList.cbegin(); It != OwnerList.cend(); ++It)
        if (!It.value()) Hidden << It.key();
    SetSystemFilter(Hidden.join(u','), SystemOwnersRow);
}

bool TfDPCntr::eventFilter(QObject* Watched, QEvent* Event) {
    // A QLabel has no clicked signal, so the hint's click is caught here.
    if (Watched == lMsg && Event->type() == QEvent::MouseButtonRelease) {
        lMsgClick();
        return true;
    }
    // Resizing goes on to the normal handling below; the viewport is watched because the rows have
    // no layout to follow its width.
    if (Watched == FRowsViewport && Event->type() == QEvent::Resize) ResizeItems();
    // Enter in a row's value applies the row; Enter and Escape go no further (the panel stays down).
    if (Event->type() == QEvent::KeyPress && qobject_cast<QLineEdit*>(Watched) && RowOf(Watched) >= 0) {
        const int Key = static_cast<QKeyEvent*>(Event)->key();
        if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
            SetCompareFilter(QString(), RowOf(Watched), false);
            return true;
        }
        // Returning true for Escape swallows it; other keys get false and reach the line edit.
        return Key == Qt::Key_Escape;
    }
    // Viewports as installed: a tree being destroyed still sends events, and must not be asked for its viewport.
    const bool Kinds = Watched == vtFilter || Watched == FFilterViewport;
    const bool Owners = Watched == vtOwner || Watched == FOwnerViewport;
    if (!Kinds && !Owners) return QWidget::eventFilter(Watched, Event);
    // Space flips the selected rows together and is kept from the tree's own key handling.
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
            // Action 0 works on the selection, so the clicked row is made the sole selected one
            // first. Otherwise a click on one mark would flip the other selected rows too.
            T->selectionModel()->select(At, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            Kinds ? ChangeFilterSelect(0) : ChangeOwnerSelect(0);
            return true;
        }
        // Ctrl with a click on the caption, outside the mark column, announces the kind and leaves
        // its mark as it is.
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

// Counts the unbroken run of system items at the start. A system item behind a text item would not
// be seen, so new ones have to be inserted at this position.
int TfDPCntr::SystemCount() const {
    int N = 0;
    while (CompareFilter && N < CompareFilter->Count() && CompareFilter->GetItem(N)->SystemFilter)
        ++N;
    return N;
}

// Every system row hides what it names whatever the text rows say: In List joined by Or under Exclude, Not In List
// joined by And otherwise; the results row's operator follows the Include entry alone.
void TfDPCntr::FixSystemRows() {
    // Operators are taken from FilterActionIndex and joins from FilterAction, so both must be up
    // to date before the call. Index 0 gives In List and index 1 Not In List for every system
    // item; index 2 gives In List for results and Not In List for the others. The first item has
    // no join, having nothing before it.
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

// Creates, updates or removes the one system item of a kind; an empty text removes it. System rows
// have ids below zero, down to SystemOwnersRow, which keeps them apart from the indexes of text
// rows. False means that there was nothing to do or that the id was out of range.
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
            // Inserted right after the existing system items, which keeps them together in front
            // of the text items.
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
            // The flags are cleared first, as the text is the complete new choice. "Same,
            // different" sets flags 1 and 4; case and spaces around the commas do not matter, and
            // unknown words are skipped.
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
    // Example: a lone text item has no join. When the first system item is inserted before it, it
    // moves to index 1 and needs one: Or under Exclude, And otherwise.
    if (First > 0 && First < CompareFilter->Count()) {
        TFilterItem* T = CompareFilter->GetItem(First);
        if (T->RowAction == fraNone) T->RowAction = CompareFilter->FilterAction == faExclude ? fraOr : fraAnd;
    }
    RefreshCalcList();
    return true;
}

// The index may belong to a row that has no item yet, so the bound is the larger of the two counts
// and each side is removed where it exists. With 2 items and 3 rows, index 2 drops the row and
// leaves the items untouched.
void TfDPCntr::DeleteCompareFilter(int Index) {
    if (!CompareFilter || Index < 0 || Index >= qMax(int(CalcItems.size()), CompareFilter->Count())) return;
    FilterChanged = true;
    tNotSet->stop();
    if (Index < int(CalcItems.size())) {
        // Later: the click that asks for it may still be running inside the row.
        TGradPanel* Panel = CalcItems[size_t(Index)].Panel;
        Panel->hide();
        // The panel lives on until the event loop deletes it. Without its name it cannot be found
        // in place of the row that takes over its number.
        Panel->setObjectName(QString());
        Panel->deleteLater();
        CalcItems.erase(CalcItems.begin() + Index);
    }
    if (Index < CompareFilter->Count()) CompareFilter->Delete(Index);
    // The item that moves up to the front may have carried an And or Or, which has no meaning
    // there.
    if (CompareFilter->Count() > 0) CompareFilter->GetItem(0)->RowAction = fraNone;
    RefreshPanelDisplay(true, false);
    ResizeItems();
    NoFiltersMsg();
}

void TfDPCntr::ChangeFilterAction(int Index) {
    if (!CompareFilter) return;
    // The index is stored before the range check because FixSystemRows reads it, and it is kept
    // even when the filter's action stays the same.
    FilterActionIndex = Index;
    FilterChanged = true;
    if (Index < 0 || Index > 2 || Index == int(CompareFilter->FilterAction)) return;
    CompareFilter->FilterAction = TFilterAction(Index);
    // All system rows follow the rule, however many there are.
    FixSystemRows();
    // Existing items supply their own values here; the empty text and the defaults passed along
    // are not shown.
    for (int I = 0; I < SystemCount() && I < int(CalcItems.size()); ++I)
        SetTextFilterRow(I, QString(), foContains, fioObject);
    lMsg->hide();
    // Starts at 1 at the earliest, since the first item has no join. One text row with the
    // unexpected join is enough to show the hint, and it is offered for Exclude and Include alone.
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
    // The direction has to be read from the label, as nothing else records it.
    const bool ToOr = lMsg->text() == QLatin1String(AndToOr);
    bool Changed = false;
    for (int I = SystemCount(); I < CompareFilter->Count(); ++I) {
        TFilterItem* F = CompareFilter->GetItem(I);
        if (I == 0) continue;
        const TFilterRowAction Was = F->RowAction;
        if (ToOr && F->RowAction == fraAnd) F->RowAction = fraOr;
        if (!ToOr && F->RowAction == fraOr) F->RowAction = fraAnd;
        Changed = Changed || Was != F->RowAction;
    }
    FilterChanged = true;
    if (Changed) RefreshCalcList();
}

// Resets the marks, the rows and the filter together. Rows not yet applied go as well, unlike in
// RefreshCalcList, which keeps them. CalcItems is emptied before the refresh, so that it does not
// touch panels already waiting for deletion.
void TfDPCntr::ClearAll() {
    if (!CompareFilter) return;
    for (size_t I = 0; I < ButtonsMain.size(); ++I) {
        ButtonsMain[I].Checked = false;
        if (QStandardItem* Mark = FKinds->item(int(I), 0)) Mark->setText(ShownMark);
    }
    int Row = 0;
    for (auto It = OwnerList.begin(); It != OwnerList.end(); ++It, ++Row) {
        It.value() = true;
        if (QStandardItem* Mark = FOwners->item(Row, 0)) Mark->setText(ShownMark);
    }
    tNotSet->stop();
    for (const TFilterRowPanel& R : CalcItems) {
        R.Panel->hide();
        R.Panel->setObjectName(QString());
        R.Panel->deleteLater();
    }
    CalcItems.clear();
    CompareFilter->Clear();
    FilterChanged = true;
    RefreshCalcList();
}

// Returns the first item flagged as remote, or -1 for none or for no filter. As row i shows item
// i, the result serves as a row index too.
int TfDPCntr::GetRemoteID() const {
    for (int I = 0; CompareFilter && I < CompareFilter->Count(); ++I)
        if (CompareFilter->GetItem(I)->RemoteFilter) return I;
    return -1;
}

QString TfDPCntr::GetRemoteFilter() const {
    const int I = GetRemoteID();
    return I < 0 ? QString() : CompareFilter->GetItem(I)->Value;
}

// Reuses the remote item if there is one and otherwise adds a row, going through the row's
// controls as if the user had typed and applied it. The forced regular expression setting
// overrides the operator asked for.
bool TfDPCntr::SetRemoteTextFilter(const QString& FilterValue, TFilterObject FilterType, TFilterOperator OperType) {
    if (!CompareFilter) return false;
    if (FForceRegEx) OperType = foRegEx;
    // Rows of items the host wrote itself come first, so the new row stands after them.
    if (int(CalcItems.size()) < CompareFilter->Count()) RefreshCalcList();
    const int I = GetRemoteID();
    if (I >= 0) {
        TFilterItem* F = CompareFilter->GetItem(I);
        // Written to the item itself, because SetTextFilterRow takes operator and object from an
        // existing item and ignores the ones passed in.
        F->FilterOperator = OperType;
        F->FilterObject = FilterType;
        F->IgnoreCase = !CompareFilter->GlobalCaseSensitive;
    }
    SetTextFilterRow(I, FilterValue, OperType, FilterType);
    const int Row = I >= 0 ? I : int(CalcItems.size()) - 1;
    // With 2 items and 2 unapplied rows the new row starts as row 4, moves to 2 on applying and
    // becomes item 2, the last one. An empty value is not applied, and then no item may be
    // flagged.
    const bool Applied = ApplyTextRow(Row);
    // Applying moves a new row up to the first free item place.
    const int Item = I >= 0 ? I : CompareFilter->Count() - 1;
    if (Applied && Item >= 0) CompareFilter->GetItem(Item)->RemoteFilter = true;
    FilterChanged = true;
    return true;
}

void TfDPCntr::ClearRemoteFilter() {
    const int I = GetRemoteID();
    if (I >= 0) DeleteCompareFilter(I);
    RefreshCalcList();
}

// This order is a contract: BuildTemplate assigns the names by it, NewRowPanel casts the clones
// back by position, and RefreshPanelDisplay pairs rows with the template. A new control has to be
// added in all of these places.
std::vector<QWidget*> TFilterRowPanel::Controls() const {
    return {lNotActive, iLock, eValue, bApply, cbOperator, bDelete, cbApplyTo, cbLookIn, cbRowAction, cbResult};
}

// Builds the hidden row from which the others are cloned. Value and result box share the same
// place on the right, and a row shows one of them. At the design width of 560 the value takes 346
// to 501, the delete button starts at 506 and the apply button at 533.
void TfDPCntr::BuildTemplate() {
    pBase = new TGradPanel(this);
    pBase->setObjectName(QStringLiteral("pBase"));
    pBase->setGeometry(0, 0, TemplateWidth, RowHeight);
    pBase->SetDrawBaseBorder(true);
    TFilterRowPanel& T = FTemplate;
    T.Panel = pBase;
    T.lNotActive = new QLabel(QStringLiteral("Checked Objects are displayed"), pBase);
    T.lNotActive->setGeometry(64, RowHeight - 1, 300, 14);
    T.lNotActive->setStyleSheet(QStringLiteral("color: #b00000;"));
    T.lNotActive->hide();
    T.iLock = new QLabel(pBase);
    T.iLock->setPixmap(LockPicture());
    T.iLock->setGeometry(TemplateWidth - 3 - 16, 7, 16, 16);
    T.iLock->hide();
    T.eValue = new QLineEdit(pBase);
    T.eValue->setPlaceholderText(QStringLiteral("Value"));
    T.eValue->setGeometry(ValueLeft, 4, TemplateWidth - ValueLeft - 2 * ButtonWidth - 10, 22);
    T.bApply = new TGradButton(pBase);
    T.bApply->setText(QStringLiteral("\u2714"));
    T.bApply->setToolTip(QStringLiteral("Apply Text Filter Changes"));
    T.bApply->setGeometry(TemplateWidth - 3 - ButtonWidth, 4, ButtonWidth, 22);
    T.cbOperator = new QComboBox(pBase);
    T.cbOperator->setPlaceholderText(QStringLiteral("Operation"));
    // The entries stand in the order of TFilterOperator: the index is cast to the enum when a row
    // is applied and back when it is shown.
    T.cbOperator->addItems({QStringLiteral("Contains"), QStringLiteral("Starts With"), QStringLiteral("Ends With"),
                            QStringLiteral("Equals"), QStringLiteral("Not Contains"), QStringLiteral("Not Starts With"),
                            QStringLiteral("Not Ends With"), QStringLiteral("Not Equals"), QStringLiteral("RegEx"),
                            QStringLiteral("In List"), QStringLiteral("Not In List")});
    T.cbOperator->setGeometry(232, 4, 110, 22);
    T.bDelete = new TGradButton(pBase);
    T.bDelete->setText(QStringLiteral("\u2716"));
    T.bDelete->setToolTip(QStringLiteral("Delete this filter"));
    T.bDelete->setGeometry(TemplateWidth - 6 - 2 * ButtonWidth, 4, ButtonWidth, 22);
    T.cbApplyTo = new QComboBox(pBase);
    T.cbApplyTo->addItem(QStringLiteral("Apply to All Objects"));
    T.cbApplyTo->setGeometry(64, 29, 278, 22);
    T.cbLookIn = new QComboBox(pBase);
    // In the same way the index is a TFilterObject. InitFilterMgr adds the sixth entry, for
    // results, when there is a compare result.
    T.cbLookIn->addItems({QStringLiteral("Look in Object Type"), QStringLiteral("Look in Object Name"),
                          QStringLiteral("Look in Name"), QStringLiteral("Look in Schema"),
                          QStringLiteral("Look in Everything")});
    T.cbLookIn->setGeometry(64, 4, 164, 22);
    T.cbRowAction = new QComboBox(pBase);
    // Index plus one is the TFilterRowAction, as no join comes before And and Or.
    T.cbRowAction->addItems({QStringLiteral("And"), QStringLiteral("Or")});
    T.cbRowAction->setGeometry(4, 4, 56, 22);
    T.cbResult = new QComboBox(pBase);
    // A result row stores the entry's index as its value, so a changed order would give stored
    // filters another meaning.
    T.cbResult->addItems({QStringLiteral("Not in Target"), QStringLiteral("Different"), QStringLiteral("Not in Source"),
                          QStringLiteral("Equal")});
    T.cbResult->setGeometry(ValueLeft, 4, 150, 22);
    const QStringList Names{"lNotActive", "iLock",     "eValue",   "bApply",      "cbOperator",
                            "bDelete",    "cbApplyTo", "cbLookIn", "cbRowAction", "cbResult"};
    const std::vector<QWidget*> Controls = T.Controls();
    for (size_t I = 0; I < Controls.size(); ++I)
        Controls[I]->setObjectName(Names[int(I)]);
    pBase->hide();
}

void TfDPCntr::BuildFilterResults() {
    pFilterResults = new QWidget(this);
    pFilterResults->setObjectName(QStringLiteral("pFilterResults"));
    auto* L = new QVBoxLayout(pFilterResults);
    L->setContentsMargins(0, 0, 0, 0);
    bTextFilter = new TGradButton(this);
    bTextFilter->setObjectName(QStringLiteral("bTextFilter"));
    bTextFilter->setText(QStringLiteral("&Add Text Filter"));
    bTextFilter->SetShowFrame(true);
    bTextFilter->setFixedHeight(22);
    bTextFilter->setMinimumWidth(110);
    lMsg->setCursor(Qt::PointingHandCursor);
    lMsg->setStyleSheet(QStringLiteral("color: #0000c0; text-decoration: underline;"));
    QWidget* Head = Header(pFilterResults, QStringLiteral("Filters:"), {lMsg, bTextFilter});
    L->addWidget(Head);
    SB = new QScrollArea(pFilterResults);
    SB->setObjectName(QStringLiteral("SB"));
    // The rows are placed by hand, so the scroll area must not resize its widget; ResizeItems does
    // that.
    SB->setWidgetResizable(false);
    SB->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FRows = new QWidget;
    FRows->setObjectName(QStringLiteral("SBRows"));
    lNoFilter = new QLabel(QStringLiteral("No filters defined"), FRows);
    lNoFilter->setObjectName(QStringLiteral("lNoFilter"));
    lNoFilter->move(10, 10);
    lNoFilter->adjustSize();
    SB->setWidget(FRows);
    L->addWidget(SB, 1);
    FRowsViewport = SB->viewport();
    FRowsViewport->installEventFilter(this);
    lMsg->installEventFilter(this);
    connect(bTextFilter, &QAbstractButton::clicked, this, [this] {
        // The index -1 appends an empty row. It becomes part of the filter when it is applied.
        SetTextFilterRow(-1, QString(), foContains, fioObject);
        NoFiltersMsg();
        if (!CalcItems.empty()) {
            SB->ensureWidgetVisible(CalcItems.back().Panel);
            CalcItems.back().eValue->setFocus();
        }
    });
}

// Clones the template row, including the current entries of its boxes. The caller places the panel
// and adds it to CalcItems; until then RowOf does not find it.
TFilterRowPanel TfDPCntr::NewRowPanel(int Index) {
    TFilterRowPanel R;
    R.Panel = new TGradPanel(FRows);
    CopyControlProperties(pBase, R.Panel);
    R.Panel->PanelColor = pBase->PanelColor;
    R.Panel->SetDrawBaseBorder(pBase->DrawBaseBorder());
    R.Panel->setProperty("Tag", Index);
    R.Panel->setObjectName(QStringLiteral("pCalcItem%1").arg(Index));
    const std::vector<QWidget*> From = FTemplate.Controls();
    std::vector<QWidget*> To;
    for (QWidget* T : From) {
        QWidget* C = CloneControl(T, R.Panel);
        C->setProperty("Tag", Index);
        C->setObjectName(QStringLiteral("%1%2").arg(T->objectName()).arg(Index));
        To.push_back(C);
    }
    // The positions are those of TFilterRowPanel::Controls. The static casts check nothing, so a
    // wrong order here would go unnoticed.
    R.lNotActive = static_cast<QLabel*>(To[0]);
    R.iLock = static_cast<QLabel*>(To[1]);
    R.eValue = static_cast<QLineEdit*>(To[2]);
    R.bApply = static_cast<TGradButton*>(To[3]);
    R.cbOperator = static_cast<QComboBox*>(To[4]);
    R.bDelete = static_cast<TGradButton*>(To[5]);
    R.cbApplyTo = static_cast<QComboBox*>(To[6]);
    R.cbLookIn = static_cast<QComboBox*>(To[7]);
    R.cbRowAction = static_cast<QComboBox*>(To[8]);
    R.cbResult = static_cast<QComboBox*>(To[9]);
    R.lNotActive->setStyleSheet(FTemplate.lNotActive->styleSheet());
    R.eValue->installEventFilter(this);
    // Only the user's own changes mark a row changed: the row's refresh sets the same controls.
    connect(R.eValue, &QLineEdit::textEdited, this, [this, E = R.eValue] { RowChanged(E); });
    for (QComboBox* C : {R.cbOperator, R.cbApplyTo, R.cbLookIn, R.cbRowAction, R.cbResult})
        connect(C, &QComboBox::activated, this, [this, C] { RowChanged(C); });
    // The row is looked up at the time of the click. Rows move when others are deleted or applied,
    // and an index captured here would soon point at the wrong one.
    connect(R.bApply, &QAbstractButton::clicked, this, [this, B = R.bApply] {
        const int Row = RowOf(B);
        if (Row >= 0) SetCompareFilter(QString(), Row, false);
    });
    connect(R.bDelete, &QAbstractButton::clicked, this, [this, B = R.bDelete] {
        const int Row = RowOf(B);
        if (Row >= 0) DeleteCompareFilter(Row);
    });
    return R;
}

// Climbs from the control to its panel and compares that with the rows in use. The template and
// panels waiting for deletion belong to no row and give -1.
int TfDPCntr::RowOf(const QObject* Control) const {
    while (Control && !qobject_cast<const TGradPanel*>(Control))
        Control = Control->parent();
    for (size_t I = 0; I < CalcItems.size(); ++I)
        if (CalcItems[I].Panel == Control) return int(I);
    return -1;
}

// Existing rows were cloned from older lists; InitFilterMgr changes the template's entries when
// the project or the compare result changes.
void TfDPCntr::SyncSelectors(const TFilterRowPanel& Row) const {
    SyncItems(FTemplate.cbApplyTo, Row.cbApplyTo);
    SyncItems(FTemplate.cbLookIn, Row.cbLookIn);
}

// Keeps the right-hand controls at a fixed distance from the edge and gives the rest to the value.
// At a width of 700 the apply button stands at 673, the delete button at 646, and the value is 296
// wide. The lower limit of 60 keeps the value usable in a narrow panel.
void TfDPCntr::LayOutRow(const TFilterRowPanel& Row, int Width) const {
    Row.Panel->resize(Width, Row.Panel->height());
    const int Right = Width - 3;
    Row.bApply->move(Right - ButtonWidth, Row.bApply->y());
    Row.iLock->move(Right - 16, Row.iLock->y());
    Row.bDelete->move(Right - 3 - 2 * ButtonWidth, Row.bDelete->y());
    Row.eValue->resize(qMax(60, Row.bDelete->x() - 4 - ValueLeft), Row.eValue->height());
}

// Shows item Id in its row, creating the row when the index is negative or past the end. With an
// item behind it the row takes its settings from there; the Prep operator and mode serve rows
// without one. A text in PrepText still wins over the item's value.
void TfDPCntr::SetTextFilterRow(int Id, const QString& PrepText, int PrepOper, int PrepMode) {
    FRows->setUpdatesEnabled(false);
    pBase->resize(pBase->width(), RowHeight);
    if (Id < 0 || Id >= int(CalcItems.size())) {
        Id = int(CalcItems.size());
        TFilterRowPanel R = NewRowPanel(Id);
        // QRect::bottom is the last pixel inside, hence the + 1; the 2 is the gap. A first row at
        // y 2 and 55 high ends at 56, and the next one starts at 59.
        const int Top = Id == 0 ? 2 : CalcItems.back().Panel->geometry().bottom() + 1 + 2;
        R.Panel->move(2, Top);
        CalcItems.push_back(R);
    }
    const TFilterRowPanel& R = CalcItems[size_t(Id)];
    SyncSelectors(R);
    const TFilterItem* F = CompareFilter && Id < CompareFilter->Count() ? CompareFilter->GetItem(Id) : nullptr;
    const bool System = F && F->SystemFilter;
    // A system results item is left out, since its value holds words and not the number of an
    // entry in cbResult.
    const bool InResult = F && !System && F->FilterObject == fioResult;
    // An existing row shows the kind it is limited to, so applying it again keeps it.
    int ApplyTo = 0;
    if (F && !F->ApplyTo.isEmpty())
        ApplyTo = qMax(0, R.cbApplyTo->findText(QStringLiteral("Apply to ") + F->ApplyTo, Qt::MatchFixedString));
    R.cbApplyTo->setCurrentIndex(ApplyTo);
    // The filter may hold a results item while the sixth entry is absent; entry 1, the object
    // name, is shown then.
    if (F)
        R.cbLookIn->setCurrentIndex(int(F->FilterObject) < R.cbLookIn->count() ? int(F->FilterObject) : 1);
    else
        R.cbLookIn->setCurrentIndex(PrepMode >= 0 && PrepMode < R.cbLookIn->count() ? PrepMode : 1);
    R.cbOperator->setCurrentIndex(F ? int(F->FilterOperator) : PrepOper);
    for (QComboBox* C : {R.cbApplyTo, R.cbLookIn, R.cbOperator, R.cbRowAction, R.cbResult}) {
        C->setEnabled(!System);
        C->show();
    }
    if (F) {
        R.cbRowAction->setVisible(Id > 0);
        R.cbRowAction->setCurrentIndex(F->RowAction == fraOr ? 1 : 0);
    } else {
        // Or under Exclude, the join the AND/OR hint asks for there: with And a text row after the system rows
        // would show the kinds they hide again.
        R.cbRowAction->setCurrentIndex(CompareFilter && CompareFilter->FilterAction == faExclude ? 1 : 0);
        R.cbRowAction->setVisible(CalcItems.size() > 1);
    }
    R.cbResult->setVisible(InResult);
    if (InResult && (!PrepText.isEmpty() || !F->Value.isEmpty())) {
        bool Ok = false;
        const int Entry = (!PrepText.isEmpty() && PrepText != F->Value ? PrepText : F->Value).toInt(&Ok);
        // A value that is no number or lies outside the list shows the first entry.
        R.cbResult->setCurrentIndex(Ok && Entry >= 0 && Entry < R.cbResult->count() ? Entry : 0);
    }
    R.bApply->setVisible(!F);
    R.bDelete->setVisible(!System);
    if (InResult) {
        R.eValue->hide();
        R.eValue->setText(PrepText);
    } else {
        R.eValue->setText(F && (PrepText.isEmpty() || PrepText == F->Value) ? F->Value : PrepText);
        R.eValue->setReadOnly(System);
        if (!F) R.eValue->setPlaceholderText(QStringLiteral("Filter Value"));
        R.eValue->show();
    }
    R.iLock->setVisible(System);
    // RefreshCalcList reads this property to tell rows that have an item from those still being
    // filled in.
    R.Panel->setProperty("Applied", F != nullptr);
    R.Panel->show();
    FRows->setUpdatesEnabled(true);
    ResizeItems();
}

// Called for the user's own changes. Nothing is written to the filter yet: the apply button
// appears and marks the row as pending. A row without an item has the button visible from the
// start.
void TfDPCntr::RowChanged(QWidget* Control) {
    const int Row = RowOf(Control);
    if (Row < 0) return;
    const TFilterRowPanel& R = CalcItems[size_t(Row)];
    if (Control == R.cbLookIn) {
        const bool InResult = R.cbLookIn->currentIndex() == fioResult;
        R.cbResult->setVisible(InResult);
        if (InResult) R.cbResult->setCurrentIndex(0);
        R.eValue->setVisible(!InResult);
    }
    if (CompareFilter && Row < CompareFilter->Count() && !CompareFilter->GetItem(Row)->SystemFilter) R.bApply->show();
}

// ID means a negative system id in the first case and a row index in the second.
bool TfDPCntr::SetCompareFilter(const QString& FilterText, int ID, bool IsSystemFilter) {
    return IsSystemFilter ? SetSystemFilter(FilterText, ID) : ApplyTextRow(ID);
}

// Copies a row's controls into its item, adding the item if the row is new. An empty value or a
// box without a selection gives false, and no item is added or changed.
bool TfDPCntr::ApplyTextRow(int ID) {
    if (!CompareFilter || ID < 0 || ID >= int(CalcItems.size())) return false;
    FilterChanged = true;
    // Item i is shown by row i: a new row applied behind other new rows moves up to the first of them, which keep
    // what was typed in them.
    if (ID > CompareFilter->Count()) {
        // With 2 items and 5 rows, applying row 4 puts it at index 2, and the old rows 2 and 3
        // become 3 and 4. The reference to the row is taken after this, as the rotation changes
        // what stands at each index.
        std::rotate(CalcItems.begin() + CompareFilter->Count(), CalcItems.begin() + ID, CalcItems.begin() + ID + 1);
        ID = CompareFilter->Count();
        RefreshPanelDisplay(false, false);
    }
    const TFilterRowPanel& R = CalcItems[size_t(ID)];
    const int LookIn = R.cbLookIn->currentIndex();
    const int Operator = R.cbOperator->currentIndex();
    QString Value = R.eValue->text();
    if (LookIn == fioResult) Value = QString::number(R.cbResult->currentIndex());
    if (Value.trimmed().isEmpty() || LookIn < 0 || Operator < 0) return false;
    TFilterItem* F = ID == CompareFilter->Count() ? CompareFilter->Add() : CompareFilter->GetItem(ID);
    F->FilterObject = TFilterObject(LookIn);
    F->FilterOperator = TFilterOperator(Operator);
    F->Value = Value;
    // Entry 0 becomes And and entry 1 Or; a box without a selection counts as And.
    F->RowAction = ID == 0 ? fraNone : TFilterRowAction(qMax(0, R.cbRowAction->currentIndex()) + 1);
    const QString ApplyTo = R.cbApplyTo->currentText();
    // Entry 0 means all objects and is stored as an empty kind. For "Apply to Tables", mid(8)
    // leaves " Tables" and trimming removes the space.
    F->ApplyTo = R.cbApplyTo->currentIndex() > 0 && ApplyTo.length() > 8 ? ApplyTo.mid(8).trimmed() : QString();
    F->IgnoreCase = !CompareFilter->GlobalCaseSensitive;
    F->IgnoreSpaces = false;
    F->SystemFilter = false;
    R.Panel->setProperty("Applied", true);
    R.bApply->hide();
    R.lNotActive->hide();
    return true;
}

// Matches the rows to the items and keeps what the user typed in unapplied rows. With 3 items, one
// applied and one new row, the applied row shows item 0, two rows are created for items 1 and 2,
// and the new row ends up at index 3.
void TfDPCntr::RefreshCalcList() {
    if (!CompareFilter) return;
    std::vector<TFilterRowPanel> New;
    std::vector<TFilterRowPanel> Applied;
    for (const TFilterRowPanel& R : CalcItems)
        (R.Panel->property("Applied").toBool() ? Applied : New).push_back(R);
    while (int(Applied.size()) > CompareFilter->Count()) {
        Applied.back().Panel->hide();
        Applied.back().Panel->setObjectName(QString());
        Applied.back().Panel->deleteLater();
        Applied.pop_back();
    }
    // The unapplied rows are set aside during the loop. Left in place, they would be taken for the
    // rows of items and have their typed text overwritten.
    CalcItems = Applied;
    for (int I = 0; I < CompareFilter->Count(); ++I)
        SetTextFilterRow(I, QString(), foContains, fioObject);
    CalcItems.insert(CalcItems.end(), New.begin(), New.end());
    // Rows created in the loop were placed without regard to those set aside, so positions,
    // numbers and names are assigned afresh.
    RefreshPanelDisplay(true, false);
    ResizeItems();
    NoFiltersMsg();
}

// Stacks the rows from the top and renumbers panels and controls by position, so names such as
// eValue0 follow the row order. ForceResize brings marked rows back to normal height. ForInsert
// keeps number 0 free and, after a locked first row, skips one more: the rows then get 1, 3, 4.
void TfDPCntr::RefreshPanelDisplay(bool ForceResize, bool ForInsert) {
    int Number = ForInsert ? 1 : 0;
    int Top = 2;
    const std::vector<QWidget*> Template = FTemplate.Controls();
    for (size_t I = 0; I < CalcItems.size(); ++I) {
        const TFilterRowPanel& R = CalcItems[I];
        if (ForceResize) R.Panel->resize(R.Panel->width(), RowHeight);
        R.Panel->move(2, Top);
        Top += R.Panel->height() + 2;
        R.Panel->setProperty("Tag", Number);
        R.Panel->setObjectName(QStringLiteral("pCalcItem%1").arg(Number));
        const std::vector<QWidget*> Controls = R.Controls();
        for (size_t C = 0; C < Controls.size(); ++C) {
            Controls[C]->setProperty("Tag", Number);
            Controls[C]->setObjectName(QStringLiteral("%1%2").arg(Template[C]->objectName()).arg(Number));
        }
        if (I == 0) R.cbRowAction->hide();
        ++Number;
        // Asked relative to the panel, because isVisible would be false whenever the window itself
        // is not shown.
        if (ForInsert && I == 0 && R.iLock->isVisibleTo(R.Panel)) ++Number;
    }
}

// Fits the rows to the scroll area's width, leaving 20 pixels for the scroll bar when the rows are
// higher than the viewport. Two normal rows reach 116. The template is resized too, so that later
// clones start at the current width.
void TfDPCntr::ResizeItems() {
    int Bottom = 2;
    for (const TFilterRowPanel& R : CalcItems)
        Bottom = qMax(Bottom, R.Panel->geometry().bottom() + 1 + 2);
    int Width = SB->width() - 5;
    if (Bottom > SB->viewport()->height()) Width -= 20;
    Width = qMax(Width, 200);
    pBase->resize(Width, pBase->height());
    for (const TFilterRowPanel& R : CalcItems)
        LayOutRow(R, Width);
    // The container stays tall enough for the message about missing filters, even without rows.
    FRows->resize(Width + 4, qMax(Bottom, lNoFilter->geometry().bottom() + 4));
}

void TfDPCntr::NoFiltersMsg() {
    lNoFilter->setVisible(CalcItems.empty());
}

// Marks the rows that still show their apply button, makes them taller for the message and starts
// the timer that takes the marks away. The result tells the caller whether something is left to
// apply.
bool TfDPCntr::NotSetFilters() {
    if (!CompareFilter) return false;
    bool Marked = false;
    int Top = 2;
    for (const TFilterRowPanel& R : CalcItems) {
        R.Panel->move(2, Top);
        // isHidden asks whether the button was hidden explicitly, so this also works while the
        // panel is not on the screen.
        if (!R.bApply->isHidden()) {
            R.Panel->resize(R.Panel->width(), MarkedRowHeight);
            R.lNotActive->setText(QString::fromLatin1(NotAppliedText));
            R.lNotActive->show();
            Marked = true;
        }
        Top += R.Panel->height() + 2;
    }
    // Events are processed after the loop, as a handler run from here could change CalcItems while
    // it is being walked.
    QCoreApplication::processEvents();
    ResizeItems();
    if (Marked) tNotSet->start();
    return Marked;
}

// Takes the marks away and returns the rows to their normal height. The rows stay unapplied, with
// their apply buttons still showing.
void TfDPCntr::tNotSetTimer() {
    tNotSet->stop();
    if (!CompareFilter) return;
    for (const TFilterRowPanel& R : CalcItems) {
        R.lNotActive->clear();
        R.lNotActive->hide();
    }
    RefreshPanelDisplay(true, false);
    ResizeItems();
    NoFiltersMsg();
}
