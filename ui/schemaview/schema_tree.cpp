#include "ui/schemaview/schema_tree.h"

#include "core/project/message_ids.h"
#include "core/project/project_list.h"
#include "widgets/img_mgr.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Pictures from the object list of the image store; an index outside it is not drawn.
class TSchemaTreeDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* Option, const QModelIndex& Index) const override {
        QStyledItemDelegate::initStyleOption(Option, Index);
        const int Img = Index.data(Qt::UserRole).toInt();
        const TImageList& L = TfImgMgr::Instance().piObjList16;
        if (Img >= 0 && L.IsValid(Img)) {
            Option->icon = QIcon(L.Image(Img));
            Option->features |= QStyleOptionViewItem::HasDecoration;
        }
    }
    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
        QSize S = QStyledItemDelegate::sizeHint(Option, Index);
        S.setHeight(22);
        return S;
    }
};

} // namespace

TfSchemaTree::TfSchemaTree(QWidget* Parent) : QWidget(Parent), TMessageReceiver(QStringLiteral("fSchemaTree")) {
    setObjectName(QStringLiteral("fSchemaTree"));
    setWindowTitle(QStringLiteral("Schema Tree"));
    Model = new TSchemaTreeModel(this);
    auto* L = new QVBoxLayout(this);
    L->setContentsMargins(0, 0, 0, 0);
    L->setSpacing(0);
    auto* Strip = new QWidget(this);
    Strip->setFixedHeight(3);
    Strip->setStyleSheet(QStringLiteral("background: white; border-bottom: 1px solid #d0d0d0;"));
    L->addWidget(Strip);
    SchemaTree = new QTreeView(this);
    SchemaTree->setObjectName(QStringLiteral("SchemaTree"));
    SchemaTree->setHeaderHidden(true);
    SchemaTree->setUniformRowHeights(true);
    SchemaTree->setRootIsDecorated(true);
    SchemaTree->setItemDelegate(new TSchemaTreeDelegate(SchemaTree));
    SchemaTree->setModel(Model);
    SchemaTree->setSelectionMode(QAbstractItemView::SingleSelection);
    SchemaTree->setDragEnabled(true);
    SchemaTree->setAcceptDrops(false);
    SchemaTree->setDragDropMode(QAbstractItemView::DragOnly);
    L->addWidget(SchemaTree);

    Model->OnVisibilityChanged = [this](int Node, bool Visible) {
        const QModelIndex I = Model->IndexOf(Node);
        SchemaTree->setRowHidden(I.row(), I.parent(), !Visible);
    };
    Model->OnFocusChanged = [this](int Node) {
        if (!FSyncing) ShowFocused(Node);
    };
    connect(SchemaTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& Current) {
                if (FSyncing || DoingRefresh || Destroying() || ProgramClosing()) return;
                const int Node = Model->NodeOf(Current);
                FSyncing = true;
                Model->SetFocused(Node);
                FSyncing = false;
                if (FOnSelected && Node >= 0) FOnSelected(this, Model->NodeText(Node), Model->SchemaObject(Node), Node);
            });
    connect(SchemaTree, &QTreeView::expanded, this,
            [this](const QModelIndex& I) { Model->SetExpanded(Model->NodeOf(I), true); });
    connect(SchemaTree, &QTreeView::collapsed, this,
            [this](const QModelIndex& I) { Model->SetExpanded(Model->NodeOf(I), false); });
}

TfSchemaTree::~TfSchemaTree() {
    SetDestroying();
}

void TfSchemaTree::HandleMessage(TMessageRec& Message) {
    if (Destroying() || ProgramClosing()) return;
    if (Message.Msg == ZM_TabActivated) {
        if (Model->RootCount() && !IgnorePM) MakeFirstFocusNode(false);
        IgnorePM = false;
    } else if (Message.Msg == ZM_RunAgain) {
        if (CurPMItem && Message.LParam == CurPMItem->ID) DoingRefresh = true;
    }
}

void TfSchemaTree::Load() {
    if (!Schema) return;
    DoingRefresh = ForceRegEx = IgnorePM = false;
    Model->Load(Schema, ScriptManager);
    FCurrentlyExpanded = false;
}

void TfSchemaTree::SyncView() {
    // The nodes the pass opened are opened in the view too.
    for (int N = 0; N < Model->NodeCount(); ++N)
        if (Model->IsExpanded(N) && Model->Kind(N) != snkColumn) SchemaTree->expand(Model->IndexOf(N));
}

void TfSchemaTree::ApplyFilter() {
    if (!SchemaFilter) return;
    Model->ApplyFilter(SchemaFilter);
    SyncView();
}

void TfSchemaTree::ShowFocused(int Node) {
    const QModelIndex I = Model->IndexOf(Node);
    if (!I.isValid()) return;
    for (QModelIndex P = I.parent(); P.isValid(); P = P.parent())
        SchemaTree->expand(P);
    SchemaTree->selectionModel()->clearSelection();
    SchemaTree->setCurrentIndex(I);
    SchemaTree->scrollTo(I);
}

void TfSchemaTree::FindItem(const QString& SText) {
    Model->FindItem(SText);
}

void TfSchemaTree::SearchItem(const QString& FindValue, int FindFeatures) {
    if (Destroying() || ProgramClosing()) return;
    Model->SearchItem(FindValue, FindFeatures, ForceRegEx);
}

void TfSchemaTree::FindSchemaNode(int Node) {
    if (Node < 0) return;
    if (Node == Model->Focused()) {
        // Same node: the selection callback runs again.
        if (FOnSelected) FOnSelected(this, Model->NodeText(Node), Model->SchemaObject(Node), Node);
        return;
    }
    Model->SetFocused(Node);
}

void TfSchemaTree::MakeFirstFocusNode(bool Force) {
    const int F = Model->Focused();
    if (Force || F < 0 || !Model->IsVisible(F)) {
        int N = Model->First();
        while (N >= 0 && !Model->IsVisible(N))
            N = Model->NextSibling(N);
        if (N >= 0) Model->SetFocused(N);
    }
    if (SchemaTree->isVisible()) SchemaTree->setFocus();
}

void TfSchemaTree::NextObject(bool Sibling) {
    Model->NextObject(Sibling);
}

void TfSchemaTree::PrevObject(bool Sibling) {
    Model->PrevObject(Sibling);
}

void TfSchemaTree::ExpandContract() {
    FCurrentlyExpanded = !FCurrentlyExpanded;
    if (FCurrentlyExpanded)
        SchemaTree->expandAll();
    else
        SchemaTree->collapseAll();
}
