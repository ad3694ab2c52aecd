#include "ui/dcsetup/data_selection.h"

#include "core/base/errors.h"
#include "core/model/schema.h"
#include "core/project/data_compare_project.h"
#include "core/project/dc_table.h"
#include "core/project/message_ids.h"
#include "core/project/project_list.h"
#include "core/settings/base_connection.h"
#include "core/settings/filter_list.h"
#include "core/settings/system_settings.h"
#include "datacompare/data_mapper.h"
#include "jobs/control_unit.h"
#include "ui/dcsetup/data_col_selection.h"
#include "ui/dcsetup/data_object_map.h"
#include "ui/dcsetup/data_sel_item.h"
#include "ui/dcsetup/data_settings.h"
#include "ui/dcsetup/dc_setup_pictures.h"
#include "ui/dcsetup/dc_setup_rules.h"
#include "ui/project_edit/edit_project.h"
#include "widgets/control_helpers.h"
#include "widgets/drop_down.h"
#include "widgets/msg_dialog.h"
#include "widgets/notes.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

using namespace DCSetupRules;
using TP = TDataCompareProject;

// The pairs of the project as the list shows them.
class TDCPairModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    TDC_Tables* Tables = nullptr;
    int FocusRow = -1;

    void Reset(TDC_Tables* ATables) {
        beginResetModel();
        Tables = ATables;
        FCount = Tables ? Tables->Count() : 0;
        endResetModel();
    }
    TDCTable* Table(int Row) const { return Tables && Row >= 0 && Row < FCount ? Tables->GetItem(Row) : nullptr; }
    void RowChanged(int Row) {
        if (Row >= 0 && Row < FCount) emit dataChanged(index(Row, 0), index(Row, 5));
    }
    int rowCount(const QModelIndex& Parent = QModelIndex()) const override { return Parent.isValid() ? 0 : FCount; }
    int columnCount(const QModelIndex& Parent = QModelIndex()) const override { return Parent.isValid() ? 0 : 6; }
    QVariant headerData(int Section, Qt::Orientation O, int Role) const override {
        static const char* Captions[] = {"", "Owner", "Name", "Compare Sort (Index)", "Columns", "Filtered"};
        if (O != Qt::Horizontal || Section < 0 || Section > 5) return {};
        if (Role == Qt::DisplayRole) return QString::fromLatin1(Captions[Section]);
        if (Role == Qt::TextAlignmentRole)
            return int(Section == 4 ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignCenter);
        return {};
    }
    QVariant data(const QModelIndex& Index, int Role) const override {
        const TDCTable* T = Table(Index.row());
        if (!T) return {};
        const int C = Index.column();
        const bool Focused = Index.row() == FocusRow;
        switch (Role) {
        case Qt::DisplayRole:
            if (C == 1) return OwnerPart(*T, QStringLiteral("\n"));
            if (C == 2) return NamePart(*T, QStringLiteral("\n"));
            if (C == 3) return SortText(*T);
            if (C == 4) return ColumnsText(*T);
            return {};
        case Qt::DecorationRole:
            if (C == 0) return DCPicture(T->ReadSelected() ? picChecked : picUnchecked);
            if (C == 3 && Focused) return DCPicture(picExpand);
            if (C == 4 && Focused) return DCPicture(picExpand);
            if (C == 5) {
                const bool Filtered = !T->SrcFilter.isEmpty() || !T->TgtFilter.isEmpty();
                if (Filtered) return DCPicture(Focused ? picFilterStrong : picFilterOn);
                if (Focused) return DCPicture(picPlain);
            }
            return {};
        case Qt::ForegroundRole:
            if (C == 4 && T->LastColCount >= 0 && T->MappedCols()->Count() != T->LastColCount)
                return QColor(128, 0, 128);
            return QColor(Qt::black);
        case Qt::TextAlignmentRole:
            if (C == 4) return int(Qt::AlignRight | Qt::AlignVCenter);
            if (C == 5 || C == 0) return int(Qt::AlignCenter);
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        case Qt::ToolTipRole:
            return RowHint(*T);
        case Qt::SizeHintRole:
            return QSize(-1, T->SrcOwner != T->TgtOwner || T->SrcTable != T->TgtTable ? 48 : 28);
        default:
            return {};
        }
    }

private:
    int FCount = 0;
};

namespace {

// Two-line owner and name cells (source 5 px from the top, target at the bottom) and centred pictures.
class TPairDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The model gives the row's height; the width is what the text (its longer line) and the picture take.
    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
        QStyleOptionViewItem O = Option;
        initStyleOption(&O, Index);
        const QStyle* Style = Option.widget ? Option.widget->style() : QApplication::style();
        const QSize Natural = Style->sizeFromContents(QStyle::CT_ItemViewItem, &O, QSize(), Option.widget);
        return {Natural.width(), std::max(Natural.height(), Index.data(Qt::SizeHintRole).toSize().height())};
    }
    void paint(QPainter* P, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
        const int C = Index.column();
        const QString Text = Index.data(Qt::DisplayRole).toString();
        const QVariant Pic = Index.data(Qt::DecorationRole);
        if ((C == 1 || C == 2) && Text.contains(u'\n')) {
            QStyleOptionViewItem O = Option;
            initStyleOption(&O, Index);
            O.text.clear();
            O.widget->style()->drawControl(QStyle::CE_ItemViewItem, &O, P, O.widget);
            const QStringList Lines = Text.split(u'\n');
            P->save();
            P->setPen(O.state & QStyle::State_Selected ? O.palette.highlightedText().color() : QColor(Qt::black));
            const QRect R = Option.rect.adjusted(4, 5, -4, -5);
            P->drawText(R, Qt::AlignLeft | Qt::AlignTop, Lines.value(0));
            P->drawText(R, Qt::AlignLeft | Qt::AlignBottom, Lines.value(1));
            P->restore();
            return;
        }
        if (C == 0 || C == 5) {
            QStyleOptionViewItem O = Option;
            initStyleOption(&O, Index);
            O.text.clear();
            O.icon = QIcon();
            O.features &= ~QStyleOptionViewItem::HasDecoration;
            O.widget->style()->drawControl(QStyle::CE_ItemViewItem, &O, P, O.widget);
            if (Pic.canConvert<QPixmap>()) {
                const QPixmap Pm = Pic.value<QPixmap>();
                P->drawPixmap(Option.rect.center() - QPoint(Pm.width() / 2, Pm.height() / 2), Pm);
            }
            return;
        }
        QStyledItemDelegate::paint(P, Option, Index);
    }
};

} // namespace

// Paints the check-all picture in column 0 and reports clicks with their position.
class TDCPairHeader : public QHeaderView {
public:
    explicit TDCPairHeader(QWidget* Parent) : QHeaderView(Qt::Horizontal, Parent) { setSectionsClickable(true); }
    std::function<void(int Column, int X)> OnClick;
    std::function<void(const QPoint&)> OnPicture;

protected:
    void paintSection(QPainter* P, const QRect& Rect, int Logical) const override {
        QHeaderView::paintSection(P, Rect, Logical);
        if (Logical != 0) return;
        const QPixmap& Pm = DCPicture(picCheckAll);
        const QPoint At(Rect.x() + (Rect.width() - Pm.width()) / 2, Rect.y() + 3);
        P->drawPixmap(At, Pm);
        if (OnPicture) OnPicture(At);
    }
    void mouseReleaseEvent(QMouseEvent* E) override {
        QHeaderView::mouseReleaseEvent(E);
        const int X = int(E->position().x());
        const int Logical = logicalIndexAt(X);
        if (Logical >= 0 && OnClick) OnClick(Logical, X);
    }
};

TfDataSelection::TfDataSelection(QWidget* Parent) : TEditPage(Parent), TJobCaller(QStringLiteral("fDataSelection")) {
    auto* Main = new QVBoxLayout(this);
    Main->setContentsMargins(0, 0, 0, 0);
    lTitle = new QLabel(PageTitle(0), this);
    QFont TF = lTitle->font();
    TF.setBold(true);
    TF.setPointSize(TF.pointSize() + 3);
    lTitle->setFont(TF);
    auto* Top = new QHBoxLayout;
    Top->addWidget(lTitle);
    lDBChanged = new QLabel(QStringLiteral("Database Changed - Tables may not exist"), this);
    lDBChanged->setStyleSheet(QStringLiteral("color: #C00000;"));
    lDBChanged->hide();
    Top->addWidget(lDBChanged);
    Top->addStretch();
    Main->addLayout(Top);

    auto* Buttons = new QHBoxLayout;
    bObjectMapping = new QPushButton(QStringLiteral("Select Tables"), this);
    bObjectMapping->setToolTip(QStringLiteral(
        "Select Tables/Views to compare. Source can also be mapped to to different tables/views in Target."));
    bSortSelection = new QPushButton(QStringLiteral("Select Index"), this);
    bColSelection = new QPushButton(QStringLiteral("Configure Columns"), this);
    bFilters = new QPushButton(QStringLiteral("Set Filters"), this);
    bRefresh = new QPushButton(QStringLiteral("Reload Schema"), this);
    bFilter = new QPushButton(QIcon(DCPicture(picPlain)), QStringLiteral("Filter"), this);
    bSettings = new QPushButton(QStringLiteral("Settings"), this);
    for (QPushButton* B : {bObjectMapping, bSortSelection, bColSelection, bFilters, bRefresh, bFilter, bSettings})
        Buttons->addWidget(B);
    Buttons->addStretch();
    eFilter = new QLineEdit(this);
    eFilter->setPlaceholderText(QStringLiteral("Search"));
    eFilter->setMinimumWidth(200);
    aSearch = eFilter->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
    mCaseSensitive = new QAction(QStringLiteral("Case sensitive"), this);
    mCaseSensitive->setCheckable(true);
    eFilter->setContextMenuPolicy(Qt::ActionsContextMenu);
    eFilter->addAction(mCaseSensitive);
    Buttons->addWidget(eFilter);
    Main->addLayout(Buttons);

    auto* Info = new QHBoxLayout;
    lUnmap = new QLabel(this);
    lKeys = new QLabel(QStringLiteral("Not Defined"), this);
    lCols = new QLabel(QStringLiteral("Not Defined"), this);
    Info->addWidget(lUnmap);
    Info->addSpacing(20);
    Info->addWidget(lKeys);
    Info->addSpacing(20);
    Info->addWidget(lCols);
    Info->addStretch();
    Main->addLayout(Info);

    vtMapped = new QTreeView(this);
    FModel = new TDCPairModel(vtMapped);
    FHeader = new TDCPairHeader(vtMapped);
    vtMapped->setHeader(FHeader);
    vtMapped->setModel(FModel);
    vtMapped->setItemDelegate(new TPairDelegate(vtMapped));
    vtMapped->setRootIsDecorated(false);
    vtMapped->setSelectionMode(QAbstractItemView::ExtendedSelection);
    vtMapped->setSelectionBehavior(QAbstractItemView::SelectRows);
    vtMapped->setAllColumnsShowFocus(true);
    FHeader->setStretchLastSection(false);
    FHeader->OnClick = [this](int C, int X) { HeaderClick(C, X); };
    FHeader->OnPicture = [this](const QPoint& At) { CBPoint = At; };
    Main->addWidget(vtMapped, 1);
    vtMapped->viewport()->installEventFilter(this);
    vtMapped->installEventFilter(this);

    pLoad = new QWidget(this);
    pLoad->setAutoFillBackground(true);
    auto* LL = new QVBoxLayout(pLoad);
    LL->addStretch();
    lLoad = new QLabel(QStringLiteral("Loading Schema details..."), pLoad);
    lLoad->setAlignment(Qt::AlignCenter);
    lLoad->setWordWrap(true);
    gWait = new QProgressBar(pLoad);
    gWait->setRange(0, 0);
    gWait->setMaximumWidth(240);
    LL->addWidget(gWait, 0, Qt::AlignHCenter);
    LL->addWidget(lLoad);
    LL->addStretch();
    pLoad->hide();

    connect(vtMapped->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& Now, const QModelIndex& Before) {
                FModel->FocusRow = Now.isValid() ? Now.row() : -1;
                RepaintRow(Before.row());
                RepaintRow(Now.row());
            });
    connect(bObjectMapping, &QPushButton::clicked, this, [this] { bObjectMappingClick(); });
    connect(bSortSelection, &QPushButton::clicked, this, [this] { bSortSelectionClick(); });
    connect(bColSelection, &QPushButton::clicked, this, [this] { bColSelectionClick(); });
    connect(bFilters, &QPushButton::clicked, this, [this] { bFiltersClick(); });
    connect(bRefresh, &QPushButton::clicked, this, [this] { bRefreshClick(); });
    connect(bSettings, &QPushButton::clicked, this, [this] { bSettingsClick(); });
    connect(bFilter, &QPushButton::clicked, this, [this] {
        if (!fDataSel || !FDropPanel) return;
        fDataSel->RefreshFilterMgr();
        FDropPanel->FOnClose = [this](bool) { OwnerFilterClosed(); };
        FDropPanel->ShowPop(bFilter, fDataSel->dpOwnerFilter, true);
    });
    connect(eFilter, &QLineEdit::returnPressed, this, [this] { ApplySearch(true); });
    connect(aSearch, &QAction::triggered, this, [this] { ApplySearch(false); });

    Publish(QStringLiteral("GetSchemaConnectComplete"),
            TLoadComplete([this](int ItemID, TPersistent* NewItem, TConnectSide Side, TRunStatus, const QString& Msg,
                                 TErrorState) { GetSchemaConnectComplete(ItemID, NewItem, int(Side), Msg); }));
}

TfDataSelection::~TfDataSelection() {
    SetDestroying();
    for (QWidget* D : {static_cast<QWidget*>(fDataObjMap), static_cast<QWidget*>(fDataTblList),
                       static_cast<QWidget*>(fDataColSel), static_cast<QWidget*>(fDataSettings)})
        if (D && D == FShownDialog) CloseBlockMsg(BlockHost(), nullptr, D);
    delete fDataObjMap;
    delete fDataTblList;
    delete fDataColSel;
    delete fDataSettings;
    delete FDropPanel;
    delete fDataSel;
    try {
        Mapper.reset();
    } catch (...) {
        // A destructor never raises; the mapper goes with the form.
        LogSkipped("freeing the data selection's mapper", std::current_exception());
    }
}

QWidget* TfDataSelection::BlockHost() const {
    if (PPForm) return PPForm;
    return window();
}

void TfDataSelection::ShowNote(const QString& Msg) {
    // Its notes are the failures of the sides' reads.
    ShowNoteMsg(this, Msg, QPixmap(), 10000, true, nkError);
    if (PPForm) PPForm->LastNote = Msg;
    LastNoteText = Msg;
}

void TfDataSelection::Load(const TEditPageContext& Context) {
    TProjectListItem* Item = Context.Item;
    if (!Item || !Item->EditProject) throw EZelvoError(QStringLiteral("Edit List or Project nil at data schema load"));
    auto* P = dynamic_cast<TDataCompareProject*>(Item->EditProject.get());
    if (!P) throw EZelvoError(QStringLiteral("Edit Project is not a compare project at load data"));
    // The editor loads its pages at every entry; the page is set up once per project.
    if (FProjectListItem == Item && FProject == P) return;
    if (!PPForm)
        for (QWidget* W = parentWidget(); W && !PPForm; W = W->parentWidget())
            PPForm = dynamic_cast<TfEditProject*>(W);
    if (PPForm && PPForm->Settings) AutoCheckDM = PPForm->Settings->ReadAutoCheckDM();
    if (!fDataSel) fDataSel = new TfDataSelItem(this);
    SetDBChanged(false);
    DoneAutoAlert = false;
    CBPoint = QPoint(-1, -1);
    const TDlgEvent Result = [this](QObject* S, const QString& N, int R) { DlgResult(S, N, R); };
    if (!fDataColSel) {
        fDataColSel = new TfDataColSelection(this);
        fDataColSel->hide();
        fDataColSel->FOnResult = Result;
    }
    if (!fDataObjMap) {
        fDataObjMap = new TfDataObjectMap(this);
        fDataObjMap->hide();
        fDataObjMap->DataSel = this;
        fDataObjMap->FOnResult = Result;
    }
    if (!fDataTblList) {
        fDataTblList = new TfDataTblList(this);
        fDataTblList->hide();
        fDataTblList->DataSel = this;
        fDataTblList->FOnResult = Result;
    }
    if (!FDropPanel) {
        FDropPanel = new TDropDownPanel(this);
        FDropPanel->FFocusOnClose = false;
    }
    FProjectListItem = Item;
    FProject = P;
    Loaded = Running = false;
    Mapper.reset();
    fDataSel->Project = P;
    fDataSel->Mapper.reset();
    const TBaseConnection* Src = P->ReadSourceConnection();
    const TBaseConnection* Tgt = P->ReadTargetConnection();
    fDataColSel->FSrcLeftBracket = Src ? Src->LeftBracket() : QString();
    fDataColSel->FSrcRightBracket = Src ? Src->RightBracket() : QString();
    fDataColSel->FTgtLeftBracket = Tgt ? Tgt->LeftBracket() : QString();
    fDataColSel->FTgtRightBracket = Tgt ? Tgt->RightBracket() : QString();
    fDataColSel->Project = P;
    fDataColSel->Mapper.reset();
    for (TfDataObjectMap* D : {fDataObjMap, static_cast<TfDataObjectMap*>(fDataTblList)}) {
        D->Project = P;
        D->Mapper.reset();
        D->AutoCheckDM = AutoCheckDM;
    }
    fDataSel->InitFilterMgr();
    FModel->Reset(nullptr);
    if (P->MappedTables()->Count() > 0) {
        Loaded = !(P->GetSelectionFlag(TP::AutoReload) || P->UpdateMode() == 1);
        SetDisplay();
    }
    SetInfo();
    SizeCols();
}

void TfDataSelection::NowShow() {
    if (!FProject) return;
    FWaitingForIndex = false;
    LoadSchema();
    if (!FProject->ShownSettings) {
        FirstTime = true;
        FProject->SetSelectionFlag(TP::AutoCheckTables, AutoCheckDM);
        bSettingsClick();
    }
}

void TfDataSelection::GoSetFocus() {
    if (FModel->rowCount() > 0)
        vtMapped->setFocus();
    else if (bObjectMapping->isEnabled())
        bObjectMapping->setFocus();
}

void TfDataSelection::SetConnectChanged(bool Value) {
    TEditPage::SetConnectChanged(Value);
    SetDBChanged(Value);
}

void TfDataSelection::SetDBChanged(bool Active) {
    if (Active && FProject && FProject->MappedTables()->Count() == 0 && FProject->UnMappedTables()->Count() == 0)
        return;
    lDBChanged->setVisible(Active);
    const QString Frame =
        Active ? QStringLiteral("QPushButton { border: 2px solid #E05020; padding: 3px 8px; }") : QString();
    bRefresh->setStyleSheet(Frame);
    bObjectMapping->setStyleSheet(Frame);
    FConnectChanged = Active;
}

void TfDataSelection::HandleMessage(TMessageRec& M) {
    if (M.Msg == 31025 && FShownDialog) RefreshBlockMsg(BlockHost(), nullptr, FShownDialog);
}

void TfDataSelection::ShowLoadPanel(const QString& Text, bool Animate) {
    pLoad->setGeometry(vtMapped->geometry());
    lLoad->setText(Text);
    gWait->setVisible(Animate);
    pLoad->show();
    pLoad->raise();
}

void TfDataSelection::StopAnimation() {
    gWait->hide();
}

void TfDataSelection::LoadSchema() {
    if (Loaded || Running || ProgramClosing() || !FProject) return;
    ShowLoadPanel(QStringLiteral("Loading Schema details..."), true);
    FProject->ClearDataSchema();
    if (FConnectChanged) {
        ResetMapping();
        LoadMode = lmDefault;
        SetDBChanged(false);
    }
    const bool Valid = ValidateConnections ? ValidateConnections() : PPForm ? PPForm->ValidateConnect() : false;
    if (!Valid) {
        StopAnimation();
        lLoad->setText(QStringLiteral("Please set the connection data first"));
        return;
    }
    const auto IsSnapshot = [](const TBaseConnection* C) { return dynamic_cast<const TSnapshotConnection*>(C); };
    if (IsSnapshot(FProject->ReadSourceConnection()) || IsSnapshot(FProject->ReadTargetConnection())) {
        StopAnimation();
        lLoad->setText(QStringLiteral("Snapshots do not contain data and cannot be used in a data compare"));
        return;
    }
    SetDBChanged(false);
    RequestSides();
}

void TfDataSelection::LoadObjects(TLoadMode LM) {
    if (Running || ProgramClosing() || !FProject) return;
    LoadMode = LM;
    FProject->ClearDataSchema();
    SetDBChanged(false);
    RequestSides();
}

void TfDataSelection::RequestSides() {
    FReceivedSrc = FReceivedTgt = false;
    Running = true;
    Loaded = false;
    const int ID = FProjectListItem ? FProjectListItem->ID : -1;
    for (bool Target : {false, true}) {
        TBaseConnection* C = Target ? FProject->ReadTargetConnection() : FProject->ReadSourceConnection();
        if (C) C->IsTarget = Target;
        ++RequestCount;
        const TControlUnitCommand& Cmd = ControlUnitCommand();
        const bool Asked = Cmd && C &&
                           Cmd(taLoadDataSchema, FProjectListItem, C, this, nullptr,
                               {MakeEventRec(etiLoadDataSchema, QStringLiteral("GetSchemaConnectComplete"))});
        if (!Asked)
            GetSchemaConnectComplete(ID, nullptr, Target ? csiTarget : csiSource,
                                     QStringLiteral("The schema load could not be started"));
    }
}

void TfDataSelection::GetSchemaConnectComplete(int ProjectItemID, TPersistent* NewItem, int Side, const QString& Msg) {
    std::unique_ptr<TPersistent> Owned(NewItem);
    if (Destroying() || ProgramClosing() || !FProjectListItem || ProjectItemID != FProjectListItem->ID) return;
    if (!FProject || FProjectListItem->EditProject.get() != FProject) return;
    auto* Schema = dynamic_cast<TSchema*>(NewItem);
    if (Schema) (void)Owned.release();
    if (Side == csiTarget) {
        FReceivedTgt = true;
        FProject->SetTargetDataSchema(Schema);
        if (!Msg.isEmpty()) ShowNote(QStringLiteral("Failure in Target Database\r\n") + Msg);
    } else {
        FReceivedSrc = true;
        FProject->SetSourceDataSchema(Schema);
        if (!Msg.isEmpty()) ShowNote(QStringLiteral("Failure in Source Database\r\n") + Msg);
    }
    if (FProject->SourceDataSchema() && FProject->TargetDataSchema()) {
        Running = false;
        CloseBlockMsg(BlockHost(), nullptr, nullptr);
        if (!Loaded) {
            Loaded = true;
            SetDefault();
            FillEditors();
            fDataSel->RefreshFilterMgr();
            if (FWaitingForIndex) {
                FWaitingForIndex = false;
                GoIndexMap();
            }
        }
    } else if (FReceivedSrc && FReceivedTgt) {
        Running = false;
        ShowLoadPanel(QStringLiteral("The schema could not be loaded at this time"), false);
        CloseBlockMsg(BlockHost(), nullptr, nullptr);
        FWaitingForIndex = false;
        if (FShownDialog == fDataObjMap || FShownDialog == fDataTblList)
            static_cast<TfDataObjectMap*>(FShownDialog)->Load(0);
    }
}

void TfDataSelection::MarkInclude() {
    const bool All = FirstTime || FProject->GetSelectionFlag(TP::AutoNewTables) || FProject->UpdateMode() == 1;
    FProject->MappedTables()->MarkNewInclude(All ? 0 : FProject->GetSelectionFlag(TP::AutoNTSTable) ? 1 : 2);
}

void TfDataSelection::SetDefault() {
    Mapper.reset();
    Mapper = std::make_unique<TDC_DataMapper>(FProject);
    Mapper->Map(true);
    MarkInclude();
    SetInfo();
    SetDisplay();
}

void TfDataSelection::SetDisplay() {
    pLoad->hide();
    StopAnimation();
    eFilter->clear();
    FSearchOn = false;
    FActiveOwnerFilter.clear();
    FActiveSelectFilter = false;
    bFilter->setIcon(QIcon(DCPicture(picPlain)));
    FModel->Reset(FProject ? FProject->MappedTables() : nullptr);
    if (!PastChecked.isEmpty() && FProject) {
        RestorePastChecked(*FProject->MappedTables(), PastChecked);
        PastChecked.clear();
    }
    HideNotIncluded();
    SetInfo();
    SizeCols();
    vtMapped->viewport()->update();
}

void TfDataSelection::SavePastchecked() {
    if (FProject && FProject->MappedTables()->Count() > 0)
        PastChecked = DCSetupRules::SavePastChecked(*FProject->MappedTables());
}

void TfDataSelection::HideNotIncluded() {
    for (int Row = 0; Row < FModel->rowCount(); ++Row) {
        TDCTable* T = FModel->Table(Row);
        if (!T->Include) T->WriteSelected(false);
        vtMapped->setRowHidden(Row, QModelIndex(), !T->Include);
    }
}

void TfDataSelection::FillEditors() {
    const int Row = std::max(0, FocusedRow());
    for (TfDataObjectMap* D : {fDataObjMap, static_cast<TfDataObjectMap*>(fDataTblList)}) {
        D->MappedTables = FProject->MappedTables();
        D->Project = FProject;
        D->Load(Row);
    }
    FMapNewCount = FProject->MappedTables()->NewCount();
    fDataColSel->MappedTables = FProject->MappedTables();
    fDataColSel->Project = FProject;
    fDataColSel->Load(Row);
    fDataSel->Load(Row);
}

void TfDataSelection::SetInfo() {
    lTitle->setText(PageTitle(FProject ? FProject->UpdateMode() : 0));
    const TDC_Tables* Tables = FProject ? FProject->MappedTables() : nullptr;
    const TInfoTexts I = InfoTexts(Tables, Mapper != nullptr);
    lUnmap->setText(I.Unmap);
    lUnmap->show();
    if (Mapper) {
        lKeys->setText(I.Keys);
        lKeys->setStyleSheet(I.KeysMissing ? QStringLiteral("color: red;") : QStringLiteral("color: #077696;"));
        lCols->clear();
        lKeys->show();
        lCols->show();
    }
}

void TfDataSelection::SizeCols() {
    const TPageWidths W = PageColumnWidths(vtMapped->viewport()->width(), 75);
    // Never narrower than a column's caption and its cells, also while the list is not laid out yet.
    for (int C = 0; C < 6; ++C)
        vtMapped->setColumnWidth(C, std::max({W.C[C], FHeader->sectionSizeHint(C), CellsWidth(vtMapped, C)}));
}

void TfDataSelection::resizeEvent(QResizeEvent* Event) {
    TEditPage::resizeEvent(Event);
    const bool Narrow = width() < 850;
    bFilters->setText(Narrow ? QString() : QStringLiteral("Set Filters"));
    bFilters->setFixedWidth(Narrow ? 36 : 105);
    if (pLoad->isVisible()) pLoad->setGeometry(vtMapped->geometry());
    SizeCols();
}

void TfDataSelection::SwitchToManual() {
    if (!FProject || FProject->UpdateMode() != 1 || DoneAutoAlert) return;
    if (SendToEditor)
        SendToEditor(ZM_RunState, 1);
    else if (PPForm && FProjectListItem) {
        TMessageRec M = MakeMessageRec(ZM_RunState, 1, FProjectListItem->ID);
        PPForm->HandleMessage(M);
    }
    bSettings->setStyleSheet(QStringLiteral("QPushButton { border: 2px solid #E05020; padding: 3px 8px; }"));
    DoneAutoAlert = true;
    FProject->WriteUpdateMode(2);
    SetInfo();
}

int TfDataSelection::FocusedRow() const {
    const QModelIndex I = vtMapped->currentIndex();
    return I.isValid() ? I.row() : -1;
}

void TfDataSelection::SetFocusedRow(int Row) {
    vtMapped->setCurrentIndex(FModel->index(Row, 0));
}

bool TfDataSelection::RowVisible(int Row) const {
    return Row >= 0 && Row < FModel->rowCount() && !vtMapped->isRowHidden(Row, QModelIndex());
}

TDCTable* TfDataSelection::RowTable(int Row) const {
    return FModel->Table(Row);
}

void TfDataSelection::RepaintRow(int Row) {
    FModel->RowChanged(Row);
}

void TfDataSelection::ToggleSelection() {
    if (!FProject) return;
    SwitchToManual();
    const QModelIndexList Rows = vtMapped->selectionModel()->selectedRows();
    for (const QModelIndex& I : Rows) {
        TDCTable* T = FModel->Table(I.row());
        if (!T) continue;
        if (T->ReadSelected())
            T->WriteSelected(false);
        else if (IsKeyed(*T))
            T->WriteSelected(true);
        RepaintRow(I.row());
    }
    SetInfo();
}

void TfDataSelection::SelectTables(int Style) {
    if (!FProject) return;
    if (FProject->UpdateMode() == 1) {
        SwitchToManual();
        return;
    }
    for (int Row = 0; Row < FModel->rowCount(); ++Row) {
        if (!RowVisible(Row)) continue;
        TDCTable* T = FModel->Table(Row);
        if (Style == 0)
            T->WriteSelected(false);
        else if (Style == 1 && IsKeyed(*T))
            T->WriteSelected(true);
        else if (Style == 2 && (T->HasCustomIndex || (T->NewMap && !T->IndexName.isEmpty())))
            T->WriteSelected(true);
    }
    vtMapped->viewport()->update();
    SetInfo();
}

void TfDataSelection::RebuildList() {
    FModel->Reset(nullptr);
    FModel->Reset(FProject ? FProject->MappedTables() : nullptr);
    HideNotIncluded();
    SizeCols();
    if (FSearchOn || !FActiveOwnerFilter.isEmpty() || FActiveSelectFilter) ApplySearch(true);
}

void TfDataSelection::HeaderClick(int Column, int X) {
    if (!FProject) return;
    TDC_Tables* Tables = FProject->MappedTables();
    if (Column == 0) {
        if (X > CBPoint.x() && X < CBPoint.x() + 16) {
            SelectTables(1);
            return;
        }
        if (X > CBPoint.x() + 16 && X < CBPoint.x() + 32) {
            SelectTables(0);
            return;
        }
        FAscending = !FAscending;
        Tables->SortList(SettingsTypes::mssSelected, FAscending);
        FSortColumn = 0;
    } else if (Column == 1 || Column == 2) {
        FAscending = !FAscending;
        if (IsKeyDown(Qt::Key_Alt)) {
            Tables->SortList(SettingsTypes::mssPos, FAscending);
            FSortColumn = -1;
        } else {
            Tables->SortList(Column == 1 ? SettingsTypes::mssOwner : SettingsTypes::mssName, FAscending);
            FSortColumn = Column;
        }
    } else if (Column == 3) {
        FAscending = !FAscending;
        Tables->SortList(SettingsTypes::mssIndex, FAscending);
        FSortColumn = 3;
    } else {
        return;
    }
    FHeader->setSortIndicatorShown(FSortColumn > 0);
    if (FSortColumn > 0) FHeader->setSortIndicator(FSortColumn, FAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
    RebuildList();
}

void TfDataSelection::ApplySearch(bool FromEnter) {
    const QString Text = eFilter->text();
    const bool Apply = !Text.isEmpty() && (FromEnter || !FSearchOn);
    if (!Apply && !FromEnter) {
        eFilter->clear();
        aSearch->setToolTip(QString());
    }
    FSearchOn = Apply;
    aSearch->setIcon(style()->standardIcon(Apply ? QStyle::SP_DialogCloseButton : QStyle::SP_FileDialogContentsView));
    const QString Search = Apply ? Text : QString();
    const QString Owners = FActiveOwnerFilter.toUpper();
    for (int Row = 0; Row < FModel->rowCount(); ++Row) {
        const TDCTable* T = FModel->Table(Row);
        bool Visible = T->Include;
        if (Visible && !Owners.isEmpty()) Visible = !Owners.contains(T->SrcOwner.toUpper());
        if (Visible) Visible = Matches(PageSearchText(*T), Search, mCaseSensitive->isChecked());
        if (Visible && FActiveSelectFilter) Visible = !T->ReadSelected();
        vtMapped->setRowHidden(Row, QModelIndex(), !Visible);
    }
}

void TfDataSelection::OwnerFilterClosed() {
    if (!fDataSel || !fDataSel->DCompareFilter) return;
    TFilterList* L = fDataSel->DCompareFilter.get();
    if (!L->HasFilters() && !fDataSel->cbHideSelected->isChecked()) {
        FActiveOwnerFilter.clear();
        FActiveSelectFilter = false;
        bFilter->setIcon(QIcon(DCPicture(picPlain)));
        ApplySearch(true);
        return;
    }
    if (L->Count() > 0) {
        FActiveOwnerFilter = L->GetItem(0)->Value;
        bFilter->setIcon(QIcon(DCPicture(picFilterStrong)));
    }
    FActiveSelectFilter = fDataSel->cbHideSelected->isChecked();
    if (FActiveSelectFilter) bFilter->setIcon(QIcon(DCPicture(picFilterStrong)));
    ApplySearch(true);
}

void TfDataSelection::ListPress(int Row, int Column, int XInCell) {
    if (Row < 0 || Row >= FModel->rowCount()) return;
    if (Column == 0) {
        SetFocusedRow(Row);
        vtMapped->selectionModel()->select(FModel->index(Row, 0),
                                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        ToggleSelection();
        return;
    }
    const int W = vtMapped->columnWidth(Column);
    const bool RightEdge = XInCell >= W - 20;
    if ((Column == 3 || Column == 4) && RightEdge) {
        SetFocusedRow(Row);
        if (Column == 3)
            bSortSelectionClick();
        else
            bColSelectionClick();
    } else if (Column == 5) {
        SetFocusedRow(Row);
        bFiltersClick();
    }
}

void TfDataSelection::ShowDialog(QWidget* Dialog) {
    if (FShownDialog && FShownDialog != Dialog) CloseDialog(FShownDialog);
    QWidget* Host = BlockHost();
    const int W = std::min(843, Host->width() - 10);
    Dialog->resize(W, std::max(200, Host->height() - 20));
    ShowBlockMsg(Host, nullptr, Dialog);
    FShownDialog = Dialog;
}

void TfDataSelection::CloseDialog(QWidget* Dialog) {
    CloseBlockMsg(BlockHost(), nullptr, Dialog);
    if (FShownDialog == Dialog) FShownDialog = nullptr;
}

void TfDataSelection::bObjectMappingClick() {
    if (!FProject) return;
    TfDataObjectMap* D = FProject->GetSelectionFlag(TP::HideMapTables) ? fDataTblList : fDataObjMap;
    if (!FProject->SourceDataSchema() || !FProject->TargetDataSchema()) {
        LoadObjects(lmObjects);
        D->PreLoad();
    }
    ShowDialog(D);
}

void TfDataSelection::bColSelectionClick() {
    if (!FProject) return;
    if (FProject->SourceDataSchema() && FProject->TargetDataSchema()) {
        fDataColSel->MappedTables = FProject->MappedTables();
        fDataColSel->Load(std::max(0, FocusedRow()));
    } else {
        LoadObjects(lmCols);
        fDataColSel->PreLoad();
    }
    fDataColSel->fDataSel = fDataSel;
    fDataSel->SetFilterTxt(1);
    ShowDialog(fDataColSel);
}

void TfDataSelection::bSortSelectionClick() {
    if (!FProject) return;
    FWaitingForIndex = false;
    if (FProject->SourceDataSchema() && FProject->TargetDataSchema()) {
        GoIndexMap();
        return;
    }
    FWaitingForIndex = true;
    ShowWaitDim(BlockHost(), nullptr, QStringLiteral("Loading Schema.."));
    LoadObjects(lmIndex);
}

void TfDataSelection::DropAtFocused(QWidget* Panel) {
    const int Row = FocusedRow();
    const QModelIndex I = FModel->index(Row, 3);
    vtMapped->scrollTo(I);
    const QRect R = PopupRectForNode(vtMapped, I, Panel->size());
    FDropPanel->ShowPop(R.x(), R.y(), Panel, true);
}

void TfDataSelection::GoIndexMap() {
    const int Row = FocusedRow();
    if (Row < 0 || !fDataSel) return;
    fDataSel->Load(Row);
    FDropPanel->FOnClose = [this](bool) { OnDropDownClose(); };
    DropAtFocused(fDataSel->dpIndexMap);
}

void TfDataSelection::bFiltersClick() {
    const int Row = FocusedRow();
    if (Row < 0 || !fDataSel) return;
    fDataSel->SetFilterTxt(0);
    fDataSel->LoadFilter(Row);
    FDropPanel->FOnClose = [this](bool) { OnFilterDropDownClose(); };
    DropAtFocused(fDataSel->dpFilter);
}

void TfDataSelection::bRefreshClick() {
    LoadMode = lmDefault;
    Loaded = false;
    SavePastchecked();
    LoadSchema();
}

void TfDataSelection::bSettingsClick() {
    if (!FProject) return;
    if (!fDataSettings) {
        fDataSettings = new TfDataSettings(this);
        fDataSettings->hide();
        fDataSettings->FOnResult = [this](QObject* S, const QString& N, int R) { DlgResult(S, N, R); };
    }
    fDataSettings->FProject = FProject;
    fDataSettings->Load();
    QWidget* Host = BlockHost();
    fDataSettings->resize(std::min(760, Host->width() - 10), std::min(630, Host->height() - 10));
    ShowBlockMsg(Host, nullptr, fDataSettings);
    FShownDialog = fDataSettings;
}

void TfDataSelection::OnDropDownClose() {
    try {
        TDCTable* T = fDataSel ? fDataSel->FndTable : nullptr;
        if (T && FProject) {
            TDC_DataMapper* M = fDataSel->Mapper.get();
            if (FProject->UpdateMode() == 1 && T->MappedCols()->Count() > 0 && IsKeyed(*T)) T->WriteSelected(true);
            if (M && M->CustomIndexColsSelected(T) == 0) {
                M->NoIndex(T);
                T->WriteSelected(false);
            }
        }
        fDataSel->dpIndexMap->hide();
        if (fDataSel->DoneChange) SwitchToManual();
        SetInfo();
        RepaintRow(FocusedRow());
    } catch (const std::exception& E) {
        // A pair that went meanwhile leaves nothing to apply.
        LogSkipped("applying the drop-down choice", E);
    }
}

void TfDataSelection::OnFilterDropDownClose() {
    if (!fDataSel) return;
    fDataSel->dpFilterDone();
    if (fDataSel->DoneChange) SwitchToManual();
    RepaintRow(FocusedRow());
}

void TfDataSelection::DlgResult(QObject* Sender, const QString&, int AModalResult) {
    try {
        if (Sender == fDataObjMap || Sender == fDataTblList) {
            CloseDialog(static_cast<QWidget*>(Sender));
            if (FProject && FModel->rowCount() != FProject->MappedTables()->Count()) SwitchToManual();
            RebuildList();
            if (FSearchOn) ApplySearch(true);
            if (fDataSel) fDataSel->RefreshFilterMgr();
        } else if (Sender == fDataColSel) {
            CloseDialog(fDataColSel);
            if (fDataColSel->DoneChange) SwitchToManual();
            RepaintRow(FocusedRow());
        } else if (Sender == fDataSettings) {
            CloseDialog(fDataSettings);
            if (AModalResult == 1 && Loaded && FProject) {
                DoneAutoAlert = false;
                const bool Seven = FProject->GetSelectionFlag(TP::AutoNewTables);
                const bool Thirteen = FProject->GetSelectionFlag(TP::AutoNTSTable);
                FProject->MappedTables()->MarkNewInclude(FirstTime || Seven ? 0 : Thirteen ? 1 : 2);
                // An automatic project selects its keyed tables itself; selecting here would switch it to manual.
                if (FirstTime && FProject->GetSelectionFlag(TP::AutoCheckTables) && FProject->UpdateMode() != 1)
                    SelectTables(Seven ? 1 : Thirteen ? 2 : 0);
                FirstTime = false;
                bSettings->setStyleSheet(QString());
                if (SendToEditor)
                    SendToEditor(ZM_RunState, 0);
                else if (PPForm && FProjectListItem) {
                    TMessageRec M = MakeMessageRec(ZM_RunState, 0, FProjectListItem->ID);
                    PPForm->HandleMessage(M);
                }
                HideNotIncluded();
            } else if (AModalResult == 2) {
                ResetMapping();
                LoadMode = lmDefault;
                LoadSchema();
            } else if (AModalResult == 3) {
                bRefreshClick();
            }
        }
        SetInfo();
        vtMapped->viewport()->update();
        if (CanFocusOnVisibleForm(vtMapped)) vtMapped->setFocus();
    } catch (const std::exception& E) {
        // The dialog is closed; the list shows the project as it is.
        LogSkipped("refreshing the data selection", E);
    }
}

void TfDataSelection::ResetMapping() {
    Loaded = false;
    SavePastchecked();
    if (FProject) {
        FProject->MappedTables()->Clear();
        FProject->UnMappedTables()->Clear();
    }
    FModel->Reset(nullptr);
    eFilter->clear();
}

bool TfDataSelection::eventFilter(QObject* Watched, QEvent* Event) {
    // The list gets its width after the page: the columns follow the list's own size.
    if (Watched == vtMapped->viewport() && Event->type() == QEvent::Resize) SizeCols();
    if (Watched == vtMapped->viewport() && Event->type() == QEvent::MouseButtonPress) {
        const auto* E = static_cast<QMouseEvent*>(Event);
        const QModelIndex I = vtMapped->indexAt(E->position().toPoint());
        if (I.isValid()) {
            const QRect R = vtMapped->visualRect(I);
            ListPress(I.row(), I.column(), int(E->position().x()) - R.x());
            if (I.column() == 0) return true;
        }
    }
    if (Watched == vtMapped && Event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Space) {
        ToggleSelection();
        return true;
    }
    return TEditPage::eventFilter(Watched, Event);
}
