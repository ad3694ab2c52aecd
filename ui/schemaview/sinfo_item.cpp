#include "ui/schemaview/sinfo_item.h"

#include "core/project/base_project.h"
#include "core/project/project_list.h"
#include "core/project/project_types.h"
#include "core/settings/filter_list.h"
#include "ui/schemaview/schema_view.h"
#include "widgets/control_helpers.h"
#include "widgets/drop_panels_cntr.h"
#include "widgets/notes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QColor HeaderBack(66, 162, 240);
const QColor HeaderRowErase(184, 237, 254);
const QColor EvenRow(236, 236, 236);
const QColor HiddenText(180, 194, 199);

class TGroupDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
        QSize S = QStyledItemDelegate::sizeHint(Option, Index);
        S.setHeight(Index.row() == 0 ? 45 : 22);
        return S;
    }
    void paint(QPainter* P, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
        const QString Text = Index.data().toString();
        const QRect R = Option.rect;
        P->save();
        if (Index.row() == 0) {
            P->fillRect(R, HeaderBack);
            QFont F = Option.font;
            F.setPointSize(16);
            P->setFont(F);
            P->setPen(Qt::white);
            P->drawText(R.adjusted(20, 5, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, Text);
        } else {
            P->fillRect(R, Index.row() % 2 ? QColor(Qt::white) : EvenRow);
            if (Option.state & QStyle::State_Selected) P->fillRect(R, Option.palette.highlight().color().lighter(160));
            P->setPen(Index.data(Qt::UserRole).toBool() ? HiddenText : Option.palette.text().color());
            P->drawText(R.adjusted(6, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, Text);
        }
        P->restore();
    }
};

QString DefaultSaveFile(QWidget* Parent, const QString& Proposed) {
    return AskSaveFileName(Parent, Proposed, QStringLiteral("XML|*.xml"), QStringLiteral(".xml"));
}

} // namespace

// ---- group list

void TGroupListModel::SetList(const QStringList* List) {
    beginResetModel();
    FList = List;
    endResetModel();
}

int TGroupListModel::rowCount(const QModelIndex& Parent) const {
    return Parent.isValid() || !FList ? 0 : int(FList->size());
}

QString TGroupListModel::HeaderText() const {
    if (!FList || FList->isEmpty()) return {};
    if (FList->size() == 1) return QStringLiteral("Schema: %1").arg(FList->first());
    return QStringLiteral("%1 - %2").arg(FList->first()).arg(FList->size() - 1);
}

QVariant TGroupListModel::data(const QModelIndex& Index, int Role) const {
    if (!FList || !Index.isValid() || Index.row() >= FList->size()) return {};
    const QString& Line = FList->at(Index.row());
    switch (Role) {
    case Qt::DisplayRole:
        if (Index.row() == 0) return HeaderText();
        return Marked(Line) ? Line.mid(2) : Line;
    case Qt::UserRole:
        return Index.row() > 0 && Marked(Line);
    case Qt::BackgroundRole:
        return Index.row() == 0 ? HeaderRowErase : (Index.row() % 2 ? QColor(Qt::white) : EvenRow);
    default:
        return {};
    }
}

// ---- page

TfSInfoItem::TfSInfoItem(QWidget* Parent) : QWidget(Parent) {
    setObjectName(QStringLiteral("fSInfoItem"));
    hide();

    pSettings = new QWidget(this);
    pSettings->setObjectName(QStringLiteral("pSettings"));
    pSettings->resize(819, 439);
    auto* SL = new QVBoxLayout(pSettings);
    auto* Group = new QGroupBox(QStringLiteral("Text Filter"), pSettings);
    auto* GL = new QHBoxLayout(Group);
    cbPersist = new QCheckBox(QStringLiteral("Persist Filters"), Group);
    cbPersist->setToolTip(QStringLiteral("The filter will be applied whenever this project is run."));
    bClearAll = new QPushButton(QStringLiteral("Clear All Filters"), Group);
    bClearAll->setToolTip(QStringLiteral("Remove all filters"));
    bLoadFilter = new QPushButton(QStringLiteral("Import"), Group);
    bLoadFilter->setToolTip(QStringLiteral("Load a filter from file"));
    bSaveFilter = new QPushButton(QStringLiteral("Export"), Group);
    bSaveFilter->setToolTip(QStringLiteral("Save the current filter to file"));
    cbFilterAction = new QComboBox(Group);
    cbFilterAction->addItems(
        {QStringLiteral("Exclude - A Match Hides Row"), QStringLiteral("Include - A Match Shows Row")});
    cbFilterAction->setToolTip(QStringLiteral(
        "When applying the filter exclude (hide) rows that match or \r\ninclude (show only) rows that match."));
    bCase = new QToolButton(Group);
    bCase->setText(QStringLiteral("Case Sensitive"));
    bCase->setCheckable(true);
    bCase->setToolTip(QStringLiteral("When pressed all filters are case sensitive"));
    GL->addWidget(cbPersist);
    GL->addWidget(bClearAll);
    GL->addWidget(bLoadFilter);
    GL->addWidget(bSaveFilter);
    GL->addWidget(new QLabel(QStringLiteral("Filter Action:"), Group));
    GL->addWidget(cbFilterAction);
    GL->addWidget(bCase);
    GL->addStretch();
    SL->addWidget(Group);
    pBase = new QWidget(pSettings);
    auto* BL = new QHBoxLayout(pBase);
    BL->setContentsMargins(0, 0, 0, 0);
    auto* Left = new QVBoxLayout;
    pFilter = new QWidget(pBase);
    pOwner = new QWidget(pBase);
    pFilterResults = new QWidget(pBase);
    for (QWidget* W : {pFilter, pOwner, pFilterResults}) {
        auto* L = new QVBoxLayout(W);
        L->setContentsMargins(0, 0, 0, 0);
    }
    Left->addWidget(pFilter, 7);
    Left->addWidget(pOwner, 3);
    BL->addLayout(Left, 1);
    BL->addWidget(pFilterResults, 3);
    SL->addWidget(pBase, 1);

    pDisplay = new QWidget(this);
    pDisplay->setObjectName(QStringLiteral("pDisplay"));
    auto* DL = new QHBoxLayout(pDisplay);
    DL->addWidget(new QLabel(QStringLiteral("Group Display By:"), pDisplay));
    cbGroup = new QComboBox(pDisplay);
    cbGroup->addItems({QStringLiteral("None"), QStringLiteral("By Object"), QStringLiteral("By Difference")});
    DL->addWidget(cbGroup);
    pDisplay->resize(420, 60);

    dpPrint = new QWidget(this);
    dpPrint->setObjectName(QStringLiteral("dpPrint"));
    auto* PL = new QVBoxLayout(dpPrint);
    auto* PG = new QGroupBox(QStringLiteral("Print Selection"), dpPrint);
    auto* PGL = new QHBoxLayout(PG);
    bSchemaTree = new QPushButton(QStringLiteral("Schema Tree"), PG);
    bSchemaTree->setToolTip(QStringLiteral("Print Entire Schema Tree"));
    bCurrentObject = new QPushButton(QStringLiteral("Current Object"), PG);
    bCurrentObject->setToolTip(QStringLiteral("Print Current Schema Object"));
    PGL->addWidget(bSchemaTree);
    PGL->addWidget(bCurrentObject);
    PL->addWidget(PG);
    dpPrint->resize(300, 90);

    dpActions = new QWidget(this);
    auto* AL = new QVBoxLayout(dpActions);
    bDepend = new QPushButton(QStringLiteral("Show Depends"), dpActions);
    bDepend->setToolTip(QStringLiteral("Generate dependency list for selected object"));
    bStarView = new QPushButton(QStringLiteral("Refresh * Views"), dpActions);
    bStarView->setToolTip(
        QStringLiteral("Generate a script to refresh Views or Functions that contain SELECT * or similar."));
    bArticles = new QPushButton(QStringLiteral("Replication Script"), dpActions);
    bArticles->setToolTip(QStringLiteral("Replication Publications can have various articles to publish."));
    for (QWidget* W : {bDepend, bStarView, bArticles})
        AL->addWidget(W);

    pGroupInfo = new QWidget(this);
    pGroupInfo->setObjectName(QStringLiteral("pGroupInfo"));
    pGroupInfo->setStyleSheet(QStringLiteral("background: white;"));
    auto* GIL = new QVBoxLayout(pGroupInfo);
    GIL->setContentsMargins(0, 0, 0, 0);
    vGroupInfo = new QListView(pGroupInfo);
    vGroupInfo->setObjectName(QStringLiteral("vGroupInfo"));
    GroupModel = new TGroupListModel(vGroupInfo);
    vGroupInfo->setModel(GroupModel);
    vGroupInfo->setItemDelegate(new TGroupDelegate(vGroupInfo));
    vGroupInfo->setFrameShape(QFrame::NoFrame);
    GIL->addWidget(vGroupInfo);
    pGroupInfo->hide();

    fFilterTree = new TfDPCntr(this);
    fFilterTree->hide();
    FBorrowed = {pSettings, pDisplay, dpPrint, dpActions, pGroupInfo};

    connect(cbPersist, &QCheckBox::clicked, this, [this](bool On) {
        if (SchemaFilter) SchemaFilter->Persist = On;
    });
    connect(bClearAll, &QPushButton::clicked, this, [this] { ClearAllClick(); });
    connect(bLoadFilter, &QPushButton::clicked, this, [this] { LoadFilterClick(); });
    connect(bSaveFilter, &QPushButton::clicked, this, [this] { SaveFilterClick(); });
    connect(cbFilterAction, &QComboBox::activated, this, [this](int I) { fFilterTree->ChangeFilterAction(I); });
    connect(bCase, &QToolButton::clicked, this, [this] { CaseClick(); });
    connect(vGroupInfo, &QListView::clicked, this, [this](const QModelIndex& I) { GroupRowClicked(I.row()); });
    connect(bSchemaTree, &QPushButton::clicked, this, [this] {
        if (SchemaView && SchemaView->PrintSchemaTree(false) && CurPMItem)
            BroadcastToForms(MakeMessageRec(11040, 1, CurPMItem->ID), false);
    });
    connect(bCurrentObject, &QPushButton::clicked, this, [this] {
        if (SchemaView && SchemaView->PrintSchemaItem() && CurPMItem)
            BroadcastToForms(MakeMessageRec(11040, 2, CurPMItem->ID), false);
    });
    connect(bDepend, &QPushButton::clicked, this, [this] {
        if (SchemaView) SchemaView->GenerateDependsList();
    });
    connect(bStarView, &QPushButton::clicked, this, [this] {
        if (SchemaView) SchemaView->GenerateStarViewList();
    });
    connect(bArticles, &QPushButton::clicked, this, [this] {
        if (SchemaView) SchemaView->GenerateArticles();
    });
}

TfSInfoItem::~TfSInfoItem() {
    // The tab borrowed the panels into its drop-downs and pages: they go with the page that made them.
    for (const QPointer<QWidget>& W : std::as_const(FBorrowed))
        delete W.data();
}

void TfSInfoItem::InitFilterMgr() {
    if (!fFilterTree->parentWidget() || fFilterTree->pObjectTree->parentWidget() != pFilter) {
        for (auto [Panel, Own] : {std::pair{pFilter, fFilterTree->pObjectTree}, std::pair{pOwner, fFilterTree->pOwner},
                                  std::pair{pFilterResults, fFilterTree->pFilterResults}}) {
            Own->setParent(Panel);
            Panel->layout()->addWidget(Own);
            Own->show();
        }
        fFilterTree->AddAnS = true;
    }
    fFilterTree->Project = FProject;
    fFilterTree->CompareFilter = SchemaFilter;
    if (FProject) {
        try {
            fFilterTree->InitFilterMgr(false);
            if (SchemaFilter) fFilterTree->InitOwners();
        } catch (const std::exception&) {
            PostSilentError(QStringLiteral("Schema Filter"), std::current_exception());
        }
    }
    fFilterTree->FilterActionIndex = cbFilterAction->currentIndex();
    SetFilterHeader();
    if (SchemaView) {
        ResizeSettings(SchemaView->height());
        CurPMItem = SchemaView->CurPMItem;
    }
}

void TfSInfoItem::DisplayFilterMgr() {
    if (FProject) fFilterTree->DisplayFilterMgr();
}

QString TfSInfoItem::GetRemoteFilter() const {
    return fFilterTree->GetRemoteFilter();
}

void TfSInfoItem::RemoteClearAll() {
    ClearAllClick();
}

int TfSInfoItem::SetRemoteTextFilter(const QString& FilterValue, TFilterObject FilterType, bool CaseSensitive,
                                     TFilterOperator OperType) {
    if (!fFilterTree || !SchemaFilter) return 0;
    fFilterTree->SetForceRegEx(SchemaFilter->ForceRegEx);
    if (SchemaFilter->Count() == 0) {
        // A first typed filter shows what matches.
        cbFilterAction->setCurrentIndex(1);
        fFilterTree->FilterActionIndex = 1;
        SchemaFilter->FilterAction = faInclude;
    }
    SchemaFilter->GlobalCaseSensitive = CaseSensitive;
    return fFilterTree->SetRemoteTextFilter(FilterValue, FilterType, OperType) ? 1 : 0;
}

void TfSInfoItem::SetFilterHeader() {
    if (!SchemaFilter) {
        cbPersist->setChecked(false);
        cbFilterAction->setCurrentIndex(0);
        return;
    }
    cbPersist->setChecked(SchemaFilter->Persist);
    bCase->setChecked(SchemaFilter->GlobalCaseSensitive);
    cbFilterAction->setCurrentIndex(SchemaFilter->FilterAction == faInclude ? 1 : 0);
    for (int I = 0; I < int(fFilterTree->CalcItems.size()); ++I)
        fFilterTree->SetTextFilterRow(I, QString(), -1, -1);
}

void TfSInfoItem::ResizeSettings(int ClientHeight) {
    const int H = std::min(680, ClientHeight * 9 / 10);
    pSettings->resize(pSettings->width(), H);
    const int Owner = int(std::lround(H * 0.3));
    pOwner->setFixedHeight(Owner);
}

void TfSInfoItem::ClearAllClick() {
    if (SchemaFilter && fFilterTree) fFilterTree->ClearAll();
    cbFilterAction->setCurrentIndex(0);
}

void TfSInfoItem::LoadFilterClick() {
    const QString Name = AskOpenName
                             ? AskOpenName()
                             : QFileDialog::getOpenFileName(this, QString(), QString(), QStringLiteral("XML (*.xml)"));
    if (Name.isEmpty() || !SchemaFilter) return;
    ClearAllClick();
    try {
        SchemaFilter->ImportList(Name);
    } catch (const std::exception& E) {
        ShowNoteMsg(this, QString::fromUtf8(E.what()), QPixmap(), 10000, true, nkError);
    }
    InitFilterMgr();
    if (SchemaView) SchemaView->ApplyFilters();
}

void TfSInfoItem::SaveFilterClick() {
    if (!SchemaFilter) return;
    if (LastSaveName.isEmpty() ||
        QFileInfo(LastSaveName).fileName().startsWith(QStringLiteral("DVF"), Qt::CaseInsensitive)) {
        // Server and project names may hold ":" or "/": they must not reach the file name.
        const QString Project =
            CurPMItem ? CurPMItem->ProjectName : (FProject ? FProject->ReadProjectName() : QString());
        LastSaveName = QStringLiteral("DVF_%1.xml").arg(CleanFileName(Project, false, false));
    }
    const QString Name = AskSaveName ? AskSaveName(LastSaveName) : DefaultSaveFile(this, LastSaveName);
    if (Name.isEmpty()) return;
    LastSaveName = Name;
    try {
        SchemaFilter->ExportList(Name);
    } catch (const std::exception& E) {
        ShowNoteMsg(this, QString::fromUtf8(E.what()), QPixmap(), 10000, true, nkError);
    }
}

void TfSInfoItem::CaseClick() {
    if (!SchemaFilter) return;
    SchemaFilter->GlobalCaseSensitive = bCase->isChecked();
    for (int I = 0; I < SchemaFilter->Count(); ++I)
        SchemaFilter->GetItem(I)->IgnoreCase = !SchemaFilter->GlobalCaseSensitive;
}

void TfSInfoItem::RefreshGroupList() {
    GroupModel->SetList(GroupList);
}

void TfSInfoItem::GroupRowClicked(int Row) {
    if (!GroupList || Row <= 0 || Row >= GroupList->size()) return;
    const QString& Line = GroupList->at(Row);
    if (TGroupListModel::Marked(Line) || !SchemaView) return;
    SchemaView->FindObject(Line);
}
