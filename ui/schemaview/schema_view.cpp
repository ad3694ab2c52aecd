#include "ui/schemaview/schema_view.h"

#include "compare/complex_depend_analysis.h"
#include "compare/script_manager.h"
#include "core/base/errors.h"
#include "core/base/log_file.h"
#include "core/base/shared_routines.h"
#include "core/base/usage_trace.h"
#include "core/model/base_schema.h"
#include "core/model/base_table.h"
#include "core/model/definition.h"
#include "core/project/base_project.h"
#include "core/project/message_ids.h"
#include "core/project/on_completion.h"
#include "core/project/project_list.h"
#include "core/project/project_types.h"
#include "core/settings/base_connection.h"
#include "core/settings/file_schema.h"
#include "core/settings/filter_list.h"
#include "core/settings/system_layout_cfg.h"
#include "core/settings/system_settings.h"
#include "schema/oracle/oracle_schema.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "shell/on_completion.h"
#include "ui/compare/alerts_form.h"
#include "ui/schemaview/schema_details.h"
#include "ui/schemaview/schema_tree.h"
#include "ui/schemaview/sinfo_item.h"
#include "widgets/control_helpers.h"
#include "widgets/dimmer.h"
#include "widgets/drop_down.h"
#include "widgets/editor/zelvo_edit.h"
#include "widgets/img_mgr.h"
#include "widgets/msg_dialog.h"
#include "widgets/notes.h"
#include "widgets/report_port.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

QToolButton* NewButton(QWidget* Parent, const QString& Name, const QString& Caption, const QString& Hint = {}) {
    auto* B = new QToolButton(Parent);
    B->setObjectName(Name);
    B->setText(Caption);
    B->setToolTip(Hint);
    B->setToolButtonStyle(Qt::ToolButtonTextOnly);
    B->setAutoRaise(true);
    B->setMinimumHeight(30);
    return B;
}

TPanelDropButton* NewDropButton(QWidget* Parent, const QString& Name, const QString& Caption,
                                const QString& Hint = {}) {
    auto* B = new TPanelDropButton(Parent);
    B->setObjectName(Name);
    B->setText(Caption);
    B->setToolTip(Hint);
    B->setMinimumSize(80, 30);
    return B;
}

bool IsFileSource(const TProjectListItem* Item) {
    return Item && (Item->SourceType == SettingsTypes::ctSnapshot || Item->SourceType == SettingsTypes::ctBackup ||
                    Item->SourceType == SettingsTypes::ctFolder);
}

void OnCompLogLine(TOnCompletion* List, const QString& Text) {
    if (List && List->ActiveLog && CreateLogFile(List->GetLogFilename(), true, true)) WriteLogLine(Text, true);
}

} // namespace

TfSchemaView::TfSchemaView(TSystemSettings* Settings, QWidget* Parent)
    : QWidget(Parent), TMessageReceiver(QStringLiteral("fSchemaView")), FSettings(Settings) {
    setObjectName(QStringLiteral("fSchemaView"));
    setWindowTitle(QStringLiteral("Schema View"));
    BuildControls();
    BuildActions();
}

TfSchemaView::~TfSchemaView() {
    SetDestroying();
    FClosed = true;
    CDA.reset();
    // The pages go before the tree that borrows the details page's script manager.
    ClearTabs();
    delete ASchemaTree;
    delete ASchemaDetails;
}

void TfSchemaView::closeEvent(QCloseEvent* Event) {
    // The list item may be gone by the time the form is freed: what touches it happens here.
    if (!FClosed) {
        FClosed = true;
        if (ASchemaDetails) ASchemaDetails->DlgSubsResult(nullptr, QString(), 0);
        CDA.reset();
        if (SchemaFilter && !SchemaFilter->Persist) SchemaFilter->Clear();
        SchemaFilter = nullptr;
    }
    QWidget::closeEvent(Event);
}

void TfSchemaView::BuildControls() {
    auto* Main = new QVBoxLayout(this);
    Main->setContentsMargins(0, 0, 0, 0);
    Main->setSpacing(0);

    PM = new QWidget(this);
    PM->setObjectName(QStringLiteral("PM"));
    PM->setFixedHeight(65);
    KeepNotesBelow(PM);
    auto* HL = new QHBoxLayout(PM);
    HL->setContentsMargins(6, 4, 6, 4);
    bSnapshot = NewButton(PM, QStringLiteral("bSnapshot"), QStringLiteral("Snapshot"));
    bNewQuery = NewButton(PM, QStringLiteral("bNewQuery"), QStringLiteral("New Query"),
                          QStringLiteral("Create a new Query tab (Ctrl N)"));
    bRunQuery = NewButton(PM, QStringLiteral("bRunQuery"), QStringLiteral("Run Query"),
                          QStringLiteral("Run the current query"));
    lBarSplit = new QLabel(QStringLiteral("|"), PM);
    bRefresh = NewButton(PM, QStringLiteral("bRefresh"), QStringLiteral("Refresh"),
                         QStringLiteral("Reload the schema from the server"));
    bPrint = NewDropButton(PM, QStringLiteral("bPrint"), QStringLiteral("Print"));
    bActions = NewButton(PM, QStringLiteral("bActions"), QStringLiteral("Actions"));
    bDisplayOptions = NewDropButton(PM, QStringLiteral("bDisplayOptions"), QStringLiteral("Display"),
                                    QStringLiteral("Change the way the results are displayed"));
    bAlerts = NewButton(PM, QStringLiteral("bAlerts"), QStringLiteral("Alerts"),
                        QStringLiteral("Display alerts relating to the load or schema compare"));
    bFilter = NewDropButton(PM, QStringLiteral("bFilter"), QStringLiteral("&Filters"),
                            QStringLiteral("Apply filters to the schema tree"));
    bRegEx = NewButton(PM, QStringLiteral("bRegEx"), QStringLiteral(".*"),
                       QStringLiteral("Force RegEx for all filters and searches"));
    bRegEx->setCheckable(true);
    eFind = new QLineEdit(PM);
    eFind->setObjectName(QStringLiteral("eFind"));
    eFind->setPlaceholderText(QStringLiteral("Filter"));
    eFind->setMinimumWidth(220);
    auto* FilterMenu = eFind->addAction(QIcon(), QLineEdit::LeadingPosition);
    FilterMenu->setText(QStringLiteral("\u25be"));
    eFindClear = eFind->addAction(QIcon(), QLineEdit::TrailingPosition);
    eFindClear->setText(QStringLiteral("x"));
    eFindClear->setVisible(false);
    bAddFilter = NewButton(PM, QStringLiteral("bAddFilter"), QStringLiteral("Filter"),
                           QStringLiteral("Apply as Filter to everything.\r\nShift+Click to apply filter to object "
                                          "names\r\nSee Filters for more details"));
    bSearch = NewButton(PM, QStringLiteral("bSearch"), QStringLiteral("Search"),
                        QStringLiteral("Search down the object tree looking in everything\r\nShift+Click to look in "
                                       "objects names only\r\nCtrl+F3 to search next"));
    pbFilter = new QProgressBar(PM);
    pbFilter->setRange(0, 0);
    pbFilter->setMaximumWidth(80);
    pbFilter->hide();
    for (QWidget* W :
         std::initializer_list<QWidget*>{bSnapshot, bNewQuery, bRunQuery, lBarSplit, bRefresh, bPrint, bActions})
        HL->addWidget(W);
    HL->addStretch(1);
    for (QWidget* W : std::initializer_list<QWidget*>{pbFilter, bDisplayOptions, bAlerts, bFilter, bRegEx, eFind,
                                                      bAddFilter, bSearch})
        HL->addWidget(W);
    Main->addWidget(PM);

    pBase = new QWidget(this);
    pBase->setObjectName(QStringLiteral("pBase"));
    auto* BL = new QVBoxLayout(pBase);
    BL->setContentsMargins(0, 0, 0, 0);
    BL->setSpacing(0);
    gpInfo = new QWidget(pBase);
    auto* IL = new QHBoxLayout(gpInfo);
    IL->setContentsMargins(6, 2, 6, 2);
    bExpandContract = NewButton(gpInfo, QStringLiteral("bExpandContract"), QStringLiteral("+/-"),
                                QStringLiteral("Expand/Contract all groups"));
    iSource = new QLabel(gpInfo);
    iSource->setObjectName(QStringLiteral("iSource"));
    lSource = new QLabel(gpInfo);
    lSource->setObjectName(QStringLiteral("lSource"));
    lDoingOC = new QLabel(QStringLiteral("Running On Completion Events"), gpInfo);
    lDoingOC->hide();
    IL->addWidget(bExpandContract);
    IL->addWidget(iSource);
    IL->addWidget(lSource, 1);
    IL->addWidget(lDoingOC);
    BL->addWidget(gpInfo);

    Splitter = new QSplitter(Qt::Horizontal, pBase);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    pLeft = new QWidget(Splitter);
    auto* LL = new QVBoxLayout(pLeft);
    LL->setContentsMargins(0, 0, 0, 0);
    LL->setSpacing(0);
    pTree = new QWidget(pLeft);
    pTree->setObjectName(QStringLiteral("pTree"));
    auto* TL = new QVBoxLayout(pTree);
    TL->setContentsMargins(0, 0, 0, 0);
    pTreeCaption = new QLabel(QStringLiteral("No Objects Found"), pTree);
    pTreeCaption->setAlignment(Qt::AlignCenter);
    TL->addWidget(pTreeCaption);
    pFilter = new QLabel(pLeft);
    pFilter->setObjectName(QStringLiteral("pFilter"));
    pFilter->setStyleSheet(QStringLiteral("background: #fff6d5; padding: 3px;"));
    pFilter->hide();
    LL->addWidget(pTree, 1);
    LL->addWidget(pFilter);
    pSchemaInfo = new QWidget(Splitter);
    pSchemaInfo->setObjectName(QStringLiteral("pSchemaInfo"));
    auto* RL = new QVBoxLayout(pSchemaInfo);
    RL->setContentsMargins(0, 0, 0, 0);
    RL->setSpacing(0);
    TabBar = new QTabBar(pSchemaInfo);
    TabBar->setObjectName(QStringLiteral("TabBar"));
    TabBar->setTabsClosable(true);
    TabBar->setExpanding(false);
    Pages = new QStackedWidget(pSchemaInfo);
    pInfoCaption = new QLabel(QStringLiteral("Select an Object to Display"), Pages);
    pInfoCaption->setAlignment(Qt::AlignCenter);
    Pages->addWidget(pInfoCaption);
    RL->addWidget(TabBar);
    RL->addWidget(Pages, 1);
    Splitter->addWidget(pLeft);
    Splitter->addWidget(pSchemaInfo);
    Splitter->setStretchFactor(1, 1);
    Splitter->setSizes({300, 700});
    connect(Splitter, &QSplitter::splitterMoved, this, [this](int Pos, int) {
        // The right pane keeps at least 160 pixels.
        if (Pos > width() - 160) Splitter->setSizes({width() - 160, 160});
    });
    BL->addWidget(Splitter, 1);
    Main->addWidget(pBase, 1);

    popFilter = new QMenu(this);
    mIgnoreSchema = popFilter->addAction(QStringLiteral("Ignore Schema/Owner Name"));
    mDeepSearch = popFilter->addAction(QStringLiteral("Deep Search"));
    mCase = popFilter->addAction(QStringLiteral("Case sensitive"));
    for (QAction* A : {mIgnoreSchema, mDeepSearch, mCase})
        A->setCheckable(true);
    mDeepSearch->setChecked(true);
    popActions = new QMenu(this);
    mShowDepends = popActions->addAction(QStringLiteral("Show Depends"));
    mStarViews = popActions->addAction(QStringLiteral("Refresh * Views"));
    mReplication = popActions->addAction(QStringLiteral("Replication Script"));
    mLaravel = popActions->addAction(QStringLiteral("Generate Laravel Migration"));

    connect(FilterMenu, &QAction::triggered, this,
            [this] { popFilter->popup(eFind->mapToGlobal(QPoint(0, eFind->height()))); });
    connect(eFindClear, &QAction::triggered, this, [this] { ClearFindClick(); });
    connect(eFind, &QLineEdit::returnPressed, this, [this] { AddFilterClick(IsShift()); });
    connect(bAddFilter, &QToolButton::clicked, this, [this] { AddFilterClick(IsShift()); });
    connect(bSearch, &QToolButton::clicked, this, [this] { SearchClick(IsShift()); });
    connect(bRegEx, &QToolButton::toggled, this, [this](bool On) { SetRegEx(On); });
    connect(bSnapshot, &QToolButton::clicked, this, [this] { SnapshotClick(); });
    connect(bExpandContract, &QToolButton::clicked, this, [this] {
        if (ASchemaTree) ASchemaTree->ExpandContract();
    });
    connect(bActions, &QToolButton::clicked, this,
            [this] { popActions->popup(bActions->mapToGlobal(QPoint(0, bActions->height() + 2))); });
    connect(mShowDepends, &QAction::triggered, this, [this] { GenerateDependsList(); });
    connect(mStarViews, &QAction::triggered, this, [this] { GenerateStarViewList(); });
    connect(mReplication, &QAction::triggered, this, [this] { GenerateArticles(); });
    connect(mLaravel, &QAction::triggered, this, [this] { MakeLaravelTable(); });
    connect(bAlerts, &QToolButton::clicked, this, [this] {
        if (fAlerts) fAlerts->setVisible(!fAlerts->isVisible());
    });
    connect(TabBar, &QTabBar::currentChanged, this, [this](int I) {
        if (!InLoad) TabBarTabSelected(I);
    });
    connect(TabBar, &QTabBar::tabBarDoubleClicked, this, [this](int) { TabBarDblClick(); });
    connect(TabBar, &QTabBar::tabCloseRequested, this, [this](int I) { CloseTab(I); });
}

void TfSchemaView::BuildActions() {
    auto Add = [this](QAction*& A, const QString& Caption, const QKeySequence& Key, auto Fn) {
        A = new QAction(Caption, this);
        A->setShortcut(Key);
        A->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(A);
        connect(A, &QAction::triggered, this, Fn);
    };
    Add(aRefreshSchema, QStringLiteral("Refresh"), QKeySequence(Qt::Key_F5), [this] { RefreshSchema(true); });
    Add(aPrintSchema, QStringLiteral("Print"), QKeySequence(Qt::CTRL | Qt::Key_P), [this] {
        if (PrintSchemaTree(false) && CurPMItem) {
            TMessageRec M = MakeMessageRec(ZM_ReportBuilt, 1, CurPMItem->ID);
            SendToProjectManager(M);
        }
    });
    Add(aNewQry, QStringLiteral("New Query"), QKeySequence(Qt::CTRL | Qt::Key_N), [this] { NewQry(QString()); });
    Add(aRunQuery, QStringLiteral("Run Query"), QKeySequence(Qt::Key_F6), [this] {
        if (TabTag(TabBar->currentIndex()) == svtQuery)
            if (TfSchemaDetails* P = TabPage(TabBar->currentIndex())) P->RunQuery();
    });
    Add(aNextObject, QStringLiteral("Next Object"), QKeySequence(Qt::CTRL | Qt::Key_Down), [this] {
        if (ASchemaTree) ASchemaTree->NextObject(true);
    });
    Add(aPrevObject, QStringLiteral("Prev Object"), QKeySequence(Qt::CTRL | Qt::Key_Up), [this] {
        if (ASchemaTree) ASchemaTree->PrevObject(true);
    });
    Add(aNextChild, QStringLiteral("Next Child"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Down), [this] {
        if (ASchemaTree) ASchemaTree->NextObject(false);
    });
    Add(aPrevChild, QStringLiteral("Prev Child"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Up), [this] {
        if (ASchemaTree) ASchemaTree->PrevObject(false);
    });
    Add(aSearchNext, QStringLiteral("Search Next"), QKeySequence(Qt::CTRL | Qt::Key_F3),
        [this] { SearchClick(false); });
    aRefreshSchema->setToolTip(QStringLiteral("Reload the schema from the server"));
    aNewQry->setToolTip(QStringLiteral("Create a new Query tab (Ctrl N)"));
    aRunQuery->setToolTip(QStringLiteral("Run the current query"));
    connect(bRefresh, &QToolButton::clicked, aRefreshSchema, &QAction::trigger);
    connect(bNewQuery, &QToolButton::clicked, aNewQry, &QAction::trigger);
    connect(bRunQuery, &QToolButton::clicked, aRunQuery, &QAction::trigger);
}

bool TfSchemaView::IsCtrl() const {
    return CtrlDown ? CtrlDown() : QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}

bool TfSchemaView::IsShift() const {
    return ShiftDown ? ShiftDown() : QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

bool TfSchemaView::IsReady() const {
    return !Destroying() && !FClosed && CurPMItem && !FPending && !ProgramClosing();
}

void TfSchemaView::Note(const QString& Msg, int Ms, TNoteKind Kind) {
    if (OnNote) OnNote(Msg);
    ShowNoteMsg(this, Msg, QPixmap(), Ms, true, Kind);
}

// ---- caption

void TfSchemaView::CalcCaption() {
    try {
        FCaption = QStringLiteral("SV");
        FHint = QStringLiteral("Display Schema");
        if (Project && Project->ReadSourceConnection()) {
            const TBaseConnection* C = Project->ReadSourceConnection();
            FCaption = QStringLiteral("SV: %1").arg(C->ShortDisplayName());
            FHint = QStringLiteral("Schema View: %1").arg(TitleCase(C->DisplayName()));
        }
        if (FSettings && FSettings->ReadTabDisplay() == SettingsTypes::tnsProject && CurPMItem)
            FCaption = QStringLiteral("SV: %1").arg(CurPMItem->ProjectName);
    } catch (const std::exception& E) {
        LogSkipped("the tab caption", E);
        FCaption = QStringLiteral("SV");
    }
    if (OnCaptionChanged) OnCaptionChanged();
}

// ---- run

void TfSchemaView::Pending(bool AsRefresh) {
    AddTrace(6301);
    if (DimForm) return;
    InLoad = false;
    FPending = true;
    if (!AsRefresh) {
        FWaitText = QStringLiteral("Waiting for schema results...");
        CalcCaption();
    } else {
        DoingRefresh = true;
        Project = nullptr;
        if (ASchemaTree) ASchemaTree->DoingRefresh = true;
        if (ASchemaDetails) {
            ASchemaDetails->DoingRefresh = true;
            ASchemaDetails->StopAllData();
            ASchemaDetails->Details = nullptr;
        }
        const QPointer<TfSchemaView> Self(this);
        QCoreApplication::processEvents();
        if (!Self || ProgramClosing() || Destroying()) return;
        QueryList.clear();
        QuerySelected = -1;
        for (int I = 0; I < TabBar->count(); ++I)
            if (TabTag(I) == svtQuery)
                if (TfSchemaDetails* P = TabPage(I)) {
                    if (I == TabBar->currentIndex()) QuerySelected = int(QueryList.size());
                    QueryList.push_back(QStringList{P->DataSQL ? P->DataSQL->text() : QString()});
                }
        ClearTabs();
        CDA.reset();
        delete ASchemaTree;
        delete ASchemaDetails;
        delete SInfoItem;
        delete fAlerts;
        pTreeCaption->show();
        FWaitText = QStringLiteral("Refreshing Schema");
    }
    if (isVisible()) {
        DimForm = new TfDimmer(this);
        DimForm->ShowWait(pBase, false, PM, true, FWaitText);
    }
}

void TfSchemaView::showEvent(QShowEvent* Event) {
    QWidget::showEvent(Event);
    if (FPending && !DimForm && !FClosed) {
        DimForm = new TfDimmer(this);
        DimForm->ShowWait(pBase, false, PM, true, FWaitText);
    }
    // The tree alone hears it: other tabs take 11037 as their own selection.
    if (ASchemaTree && !FPending)
        QTimer::singleShot(0, ASchemaTree, [Tree = ASchemaTree] {
            if (!Tree) return;
            TMessageRec M = MakeMessageRec(ZM_TabActivated, 0, 0);
            Tree->HandleMessage(M);
        });
}

void TfSchemaView::resizeEvent(QResizeEvent* Event) {
    QWidget::resizeEvent(Event);
    if (SInfoItem) SInfoItem->ResizeSettings(height());
}

void TfSchemaView::Load() {
    AddTrace(6302);
    if (Destroying() || ProgramClosing()) return;
    InLoad = true;
    try {
        if (DimForm) DimForm->Close();
        DimForm = nullptr;
        FPending = false;
        fSearchActive = false;
        if (!Project || !dynamic_cast<TBaseSchema*>(Project->SourceSchema())) {
            InLoad = false;
            return;
        }
        pFilter->hide();
        pFilter->clear();
        Schema = static_cast<TBaseSchema*>(Project->SourceSchema());

        // The details page first: the tree borrows its script manager.
        ASchemaDetails = new TfSchemaDetails(Pages);
        ASchemaDetails->InfoParent = this;
        ASchemaDetails->CurPMItem = CurPMItem;
        ASchemaDetails->Settings = FSettings;
        ASchemaDetails->SetScriptMgr(Schema, Project->ReadOptions());
        ASchemaDetails->OnNote = [this](const QString& T) {
            if (OnNote) OnNote(T);
        };
        Pages->addWidget(ASchemaDetails);

        ASchemaTree = new TfSchemaTree(pTree);
        pTree->layout()->addWidget(ASchemaTree);
        pTreeCaption->hide();
        ASchemaTree->Schema = Schema;
        ASchemaTree->CurPMItem = CurPMItem;
        ASchemaTree->InfoParent = this;
        ASchemaTree->ScriptManager = ASchemaDetails->ScriptManager.get();
        ASchemaTree->show();
        ASchemaTree->Load();
        ASchemaTree->FOnSelected = [this](QObject* Sender, const QString& Text, TBaseObject* Obj, int Node) {
            NodeSelected(Sender, Text, Obj, Node);
        };

        CalcCaption();
        struct TSourcePic {
            SettingsTypes::TConnectType Kind;
            int Picture;
            const char* Hint;
        };
        static const TSourcePic Pics[] = {
            {SettingsTypes::ctSQLServer, 2, "SQL Server Source"}, {SettingsTypes::ctOracle, 5, "Oracle Source"},
            {SettingsTypes::ctMySQL, 7, "MySQL Source"},          {SettingsTypes::ctSnapshot, 4, "Snapshot Source"},
            {SettingsTypes::ctBackup, 4, "Backup Source"},        {SettingsTypes::ctFolder, 4, "Folder Source"}};
        int Picture = 2;
        for (const TSourcePic& P : Pics)
            if (CurPMItem && CurPMItem->SourceType == P.Kind) {
                Picture = P.Picture;
                iSource->setToolTip(QString::fromLatin1(P.Hint));
            }
        iSource->setProperty("Picture", Picture);
        TabBar->setToolTip(QString());

        const QString Server = TitleCase(Schema->ServerName);
        if (dynamic_cast<TOracleSchema*>(Schema)) {
            const QString List =
                Project->ReadSourceConnection() ? Project->ReadSourceConnection()->CleanSchemaToInclude() : QString();
            lSource->setText(List.isEmpty() ? QStringLiteral("%1:%2 (All Schema)").arg(Server, Schema->DatabaseName)
                                            : QStringLiteral("%1:%2 (%3)").arg(Server, Schema->DatabaseName, List));
            lSource->setToolTip(List);
        } else {
            lSource->setText(QStringLiteral("%1:%2").arg(Server, Schema->DatabaseName));
        }

        lBarSplit->hide();
        bRunQuery->hide();
        const bool HasAlerts = Schema->SchemaAlerts() && Schema->SchemaAlerts()->Count() > 0;
        bAlerts->setVisible(HasAlerts);
        if (HasAlerts && !fAlerts) {
            fAlerts = new TfAlerts(this);
            fAlerts->hide();
            fAlerts->Load(Schema->SchemaAlerts(), nullptr);
        }

        SInfoItem = new TfSInfoItem(this);
        SInfoItem->FProject = Project;
        SInfoItem->SchemaView = this;
        SInfoItem->GroupList = &GroupList;
        SchemaFilter = CurPMItem ? CurPMItem->FilterList() : nullptr;
        SInfoItem->SchemaFilter = SchemaFilter;
        ASchemaTree->SchemaFilter = SchemaFilter;
        bFilter->SetDropDownPanel(SInfoItem->pSettings);
        bDisplayOptions->SetDropDownPanel(SInfoItem->pDisplay);
        bPrint->SetDropDownPanel(SInfoItem->dpPrint);
        Pages->addWidget(SInfoItem->pGroupInfo);
        connect(SInfoItem->bSchemaTree, &QPushButton::clicked, bPrint, [this] { bPrint->HidePanel(); });
        connect(SInfoItem->bCurrentObject, &QPushButton::clicked, bPrint, [this] { bPrint->HidePanel(); });
        bFilter->OnClosed = [this] { ApplyFilters(); };

        ViewLayout = nullptr;
        if (CurPMItem)
            if (TProjectList* L = CurPMItem->ReadProjectList(); L && L->SysLayout())
                ViewLayout = L->SysLayout()->ViewLayouts()->GetProjectLayout(CurPMItem->ID);
        ASchemaDetails->ViewLayout = ViewLayout;
        ASchemaDetails->SchemaFilter = SchemaFilter;
        if (ViewLayout && ViewLayout->TreeLeft > 0)
            Splitter->setSizes({ViewLayout->TreeLeft, width() - ViewLayout->TreeLeft});

        const bool RegEx = SchemaFilter && SchemaFilter->ForceRegEx;
        {
            const QSignalBlocker Block(bRegEx);
            bRegEx->setChecked(RegEx);
        }
        ASchemaTree->ForceRegEx = RegEx;
        SInfoItem->InitFilterMgr();
        SInfoItem->DisplayFilterMgr();
        if (const QString Remote = SInfoItem->GetRemoteFilter(); !Remote.isEmpty()) {
            eFind->setText(Remote);
            eFindClear->setVisible(true);
        }

        auto* Svr = dynamic_cast<TSQLSvrBaseSchema*>(Schema);
        const bool Publisher = Svr && Svr->FIsPublisher;
        SInfoItem->bArticles->setEnabled(Publisher);
        mReplication->setEnabled(Publisher);

        const QPointer<TfSchemaView> Self(this);
        QTimer::singleShot(0, this, [Self] {
            if (Self) Self->ApplyFilters();
        });
        bAlerts->setVisible(HasAlerts);

        if (IsFileSource(CurPMItem) && !bSnapshot->isHidden()) {
            auto* HL = static_cast<QHBoxLayout*>(PM->layout());
            bSnapshot->hide();
            bNewQuery->hide();
            HL->removeWidget(bRefresh);
            HL->removeWidget(bPrint);
            HL->insertWidget(0, bRefresh);
            HL->insertWidget(1, bPrint);
        }

        // The details tab.
        if (TabBar->count() == 0) {
            const int I = TabBar->addTab(QStringLiteral("Details"));
            TabBar->setTabData(I, QVariantList{int(svtDetails), quintptr(0)});
            TabBar->setTabButton(I, QTabBar::RightSide, nullptr);
        }
        if (DoingRefresh) {
            for (const QStringList& Q : QueryList)
                NewQry(Q.join(QStringLiteral("\n")));
            QueryList.clear();
        }
        TabBar->setCurrentIndex(0);
        TabBarTabSelected(0);
        DoingRefresh = false;

        if (CurPMItem && !CurPMItem->PreventOnComp && Project->OnCompletion() && Project->OnCompletion()->Active)
            LockForOnComp(false);
        if (CurPMItem) CurPMItem->RunStyle = ProjectListTypes::rsNormal;
        WriteRunLogHeader();
    } catch (const std::exception&) {
        PostSilentError(QStringLiteral("Schema View"), std::current_exception());
    }
    InLoad = false;
}

void TfSchemaView::WriteRunLogHeader() {
    if (!Project || !CurPMItem) return;
    TOnCompletion* OC = Project->OnCompletion();
    if (!CurPMItem->DoDefaultLog && !(OC && OC->Active && OC->ActiveLog)) return;
    if (!OC || !CreateLogFile(OC->GetLogFilename(), OC->AppendLog)) return;
    WriteLogLine(QString());
    WriteLogLine(QStringLiteral("Schema View Project: %1 ").arg(Project->ReadProjectName()));
    WriteLogLine(QStringLiteral("Source: %1").arg(CurPMItem->Source), true);
}

// ---- host of the details page

TBaseObject* TfSchemaView::GetDropObject() {
    if (!ASchemaTree) return nullptr;
    return dynamic_cast<TBaseObject*>(ASchemaTree->GetDragObject(ASchemaTree->FocusedNode()));
}

QString TfSchemaView::CalcDropNodeText() {
    if (!ASchemaTree) return {};
    const int Node = ASchemaTree->FocusedNode();
    TBasicObject* O = ASchemaTree->GetDragObject(Node);
    if (auto* B = dynamic_cast<TBaseObject*>(O)) return B->DisplayName();
    if (O) return O->DisplayName();
    return ASchemaTree->GetNodeText(Node);
}

QString TfSchemaView::GetParentText(int Node) const {
    if (!ASchemaTree || ASchemaTree->Model->IsFirstConstants()) return {};
    return ASchemaTree->GetNodeText(ASchemaTree->Model->Parent(Node));
}

// ---- selection and group display

void TfSchemaView::NodeSelected(QObject*, const QString& ItemName, TBaseObject* ItemObject, int Node) {
    if (Destroying() || ProgramClosing() || FClosed || !ASchemaDetails) return;
    const bool Ctrl = IsCtrl();
    if (ItemObject) {
        ASchemaDetails->DlgSubsResult(nullptr, QString(), 0);
        ASchemaDetails->SetObject(ItemObject);
        TabBar->setTabToolTip(0, QStringLiteral("Details of %1").arg(ItemName));
        TabBar->setTabData(0, QVariantList{int(svtDetails), quintptr(Node + 1)});
        if (!Ctrl) {
            if (ASchemaDetails->isVisible()) ASchemaDetails->SaveLayout();
            if (TabBar->currentIndex() != 0)
                TabBar->setCurrentIndex(0);
            else
                TabBarTabSelected(0);
        }
        if (SInfoItem) SInfoItem->pGroupInfo->hide();
        if (fSearchActive && mDeepSearch->isChecked())
            ASchemaDetails->SetSearchHighlight(eFind->text(), bRegEx->isChecked(), !mCase->isChecked());
    } else {
        TabBar->setTabToolTip(0, QStringLiteral("Details of %1").arg(ItemName));
        TabBar->setTabData(0, QVariantList{int(svtDetails), quintptr(0)});
        if (!Ctrl && TabBar->currentIndex() != 0) {
            const QSignalBlocker Block(TabBar);
            TabBar->setCurrentIndex(0);
        }
        if (!Ctrl) ShowGroupLevel(ItemName);
    }
    TabBar->setToolTip(QString());
    fSearchActive = false;
}

void TfSchemaView::ShowGroupLevel(const QString& ItemName) {
    if (!SInfoItem || !ASchemaTree) return;
    const int Focused = ASchemaTree->FocusedNode();
    const QString Name = ItemName.isEmpty() ? ASchemaTree->GetNodeText(Focused) : ItemName;
    if (ASchemaDetails) ASchemaDetails->hide();
    BuildObjectDisplay(Name, GetParentText(Focused));
    SInfoItem->RefreshGroupList();
    SInfoItem->pGroupInfo->show();
    Pages->setCurrentWidget(SInfoItem->pGroupInfo);
}

void TfSchemaView::BuildObjectDisplay(const QString& ObjectName, const QString& ItemFilter) {
    ObjectList = nullptr;
    GroupList.clear();
    if (!Schema) return;
    Schema->BaseListLoop(
        [&](TBaseList* L, void*, void*) {
            if (L->ListName.compare(ObjectName, Qt::CaseInsensitive) != 0) return true;
            ObjectList = L;
            return false;
        },
        nullptr, nullptr);
    GroupList.append(ObjectName);
    if (!ObjectList) return;
    const bool OwnerShape = ASchemaTree && !ASchemaTree->Model->IsFirstConstants();
    const bool WithFilter = SchemaFilter && SchemaFilter->HasFilters();
    TScriptManager* SM = ASchemaDetails ? ASchemaDetails->ScriptManager.get() : nullptr;
    TFilterCompareValues V;
    for (int I = 0; I < ObjectList->Count(); ++I) {
        auto* Obj = ObjectList->Item<TBaseObject>(I);
        if (!Obj) continue;
        if (OwnerShape && Obj->ReadOwner().remove(QLatin1Char('"')) != ItemFilter) continue;
        if (!WithFilter) {
            GroupList.append(Obj->DisplayName());
            continue;
        }
        TFilterList::EmptySearchValues(V);
        V.ObjectType = Schema->CvtObjectType(Obj->ObjectType, true, true);
        V.Name = Obj->DisplayName();
        V.ObjectName = Obj->ReadName();
        V.SchemaName = Obj->ReadOwner().remove(QLatin1Char('"'));
        V.Active = true;
        if (auto* D = dynamic_cast<TBaseDefinition*>(Obj))
            V.Data = D->Definition;
        else if (SM)
            V.Data = dynamic_cast<TBaseTable*>(Obj) ? SM->Describe(Obj, tdTable) : SM->Describe(Obj);
        const bool Pass = SchemaFilter->Eval(V);
        const bool Hidden = SchemaFilter->FilterAction == faInclude ? !Pass : Pass;
        GroupList.append((Hidden ? QStringLiteral("%%") : QString()) + Obj->DisplayName());
    }
}

// ---- filters and search

void TfSchemaView::AddFilterClick(bool Shift) {
    if (!SInfoItem || eFind->text().isEmpty()) return;
    eFindClear->setVisible(true);
    SInfoItem->SetRemoteTextFilter(eFind->text(), mDeepSearch->isChecked() && !Shift ? fioData : fioObject,
                                   mCase->isChecked(), foContains);
    ApplyFilters();
}

void TfSchemaView::ClearFindClick() {
    if (!SInfoItem) {
        eFind->clear();
        eFindClear->setVisible(false);
        return;
    }
    const QString Remote = SInfoItem->GetRemoteFilter();
    if (!Remote.isEmpty() && Remote != eFind->text()) {
        eFind->setText(Remote);
        return;
    }
    eFind->clear();
    eFindClear->setVisible(false);
    SInfoItem->RemoteClearAll();
    ApplyFilters();
}

void TfSchemaView::SetRegEx(bool Down) {
    if (SchemaFilter) SchemaFilter->ForceRegEx = Down;
    if (ASchemaTree) ASchemaTree->ForceRegEx = Down;
}

void TfSchemaView::SearchClick(bool Shift) {
    if (!ASchemaTree || !IsReady()) return;
    fSearchActive = true;
    int Features = 0;
    if (mDeepSearch->isChecked() && !Shift) Features |= ssfDeep;
    if (mCase->isChecked()) Features |= ssfCaseSensitive;
    if (mIgnoreSchema->isChecked()) Features |= ssfNoOwner;
    ASchemaTree->SearchItem(eFind->text(), Features);
}

void TfSchemaView::ApplyFilters() {
    if (!IsReady() || !SchemaFilter || !ASchemaTree) return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        pbFilter->show();
        ASchemaTree->SchemaTree->setUpdatesEnabled(false);
        ASchemaTree->ApplyFilter();
        const int Filtered = ASchemaTree->TotalFiltered();
        if (Filtered == 0) {
            pFilter->hide();
        } else {
            const bool Include = SchemaFilter->FilterAction == faInclude;
            const int Count =
                Include ? ASchemaTree->TotalAfterFilter() - ASchemaTree->TotalConstAfterFilter() : Filtered;
            pFilter->setText(QStringLiteral("%1 %2 object%3 of %4")
                                 .arg(Include ? QStringLiteral("Including") : QStringLiteral("Excluding"))
                                 .arg(Count)
                                 .arg(Count == 1 ? QString() : QStringLiteral("s"))
                                 .arg(ASchemaTree->TotalLevel1()));
            pFilter->show();
        }
        ASchemaTree->SchemaTree->setUpdatesEnabled(true);
        if (ASchemaDetails) ASchemaDetails->SetFilterHighlight();
        bFilter->setProperty("ImageIndex", SchemaFilter->HasFilters() ? 26 : 14);
        if (SInfoItem && SInfoItem->pGroupInfo->isVisible() && ASchemaTree->FocusedNode() >= 0)
            ShowGroupLevel(QString());
        ASchemaTree->MakeFirstFocusNode(false);
    } catch (const std::exception& E) {
        LogSkipped("applying the schema filter", E);
        if (ASchemaTree) ASchemaTree->SchemaTree->setUpdatesEnabled(true);
    }
    pbFilter->hide();
    QGuiApplication::restoreOverrideCursor();
}

void TfSchemaView::FindObject(const QString& Name) {
    if (ASchemaTree) ASchemaTree->FindItem(Name);
}

// ---- tabs

int TfSchemaView::TabTag(int Index) const {
    const QVariantList D = TabBar->tabData(Index).toList();
    return D.size() == 2 ? D[0].toInt() : -1;
}

TfSchemaDetails* TfSchemaView::TabPage(int Index) const {
    if (TabTag(Index) == svtDetails) return ASchemaDetails;
    const QVariantList D = TabBar->tabData(Index).toList();
    return D.size() == 2 ? reinterpret_cast<TfSchemaDetails*>(D[1].value<quintptr>()) : nullptr;
}

TfSchemaDetails* TfSchemaView::NewPage(bool WithScripts) {
    auto* P = new TfSchemaDetails(Pages);
    P->CurPMItem = CurPMItem;
    P->ViewLayout = ViewLayout;
    P->InfoParent = this;
    P->SchemaFilter = SchemaFilter;
    P->Settings = FSettings;
    if (WithScripts && Schema && Project) P->SetScriptMgr(Schema, Project->ReadOptions());
    Pages->addWidget(P);
    return P;
}

void TfSchemaView::ShowPage(QWidget* Page) {
    if (!Page) return;
    Pages->setCurrentWidget(Page);
    Page->show();
}

void TfSchemaView::NewQry(const QString& Qry) {
    if (Destroying() || FClosed || !CurPMItem || FPending || ProgramClosing()) return;
    if (ASchemaDetails) ASchemaDetails->DlgSubsResult(nullptr, QString(), 0);
    TfSchemaDetails* P = NewPage(true);
    const int I = TabBar->addTab(QStringLiteral("Query"));
    TabBar->setTabToolTip(I, QStringLiteral("Execute a query against ") + (Schema ? Schema->DatabaseName : QString()));
    TabBar->setTabData(I, QVariantList{int(svtQuery), quintptr(P)});
    P->SetQuery(Qry, false);
    if (TabBar->currentIndex() == I)
        TabBarTabSelected(I);
    else
        TabBar->setCurrentIndex(I);
    lBarSplit->show();
    bRunQuery->show();
}

void TfSchemaView::NewTxtPanel(const QString& Title, const QString& TxtData) {
    TfSchemaDetails* P = NewPage(false);
    const int I = TabBar->addTab(Title);
    TabBar->setTabData(I, QVariantList{int(svtText), quintptr(P)});
    P->SetQuery(TxtData, true);
    if (TabBar->currentIndex() == I)
        TabBarTabSelected(I);
    else
        TabBar->setCurrentIndex(I);
}

void TfSchemaView::UpdateTxtPanel(int TagValue, const QString& Title, const QString& TxtData) {
    for (int I = 0; I < TabBar->count(); ++I)
        if (TabTag(I) == TagValue) {
            if (TagValue == svtText)
                if (TfSchemaDetails* P = TabPage(I)) P->SetQuery(TxtData, true);
            if (TabBar->currentIndex() == I)
                TabBarTabSelected(I);
            else
                TabBar->setCurrentIndex(I);
            return;
        }
    NewTxtPanel(Title, TxtData);
}

void TfSchemaView::TabBarTabSelected(int Index) {
    if (!IsReady() || DoingRefresh || Index < 0) return;
    try {
        TfSchemaDetails* P = TabPage(Index);
        switch (TabTag(Index)) {
        case svtQuery:
            lBarSplit->show();
            bRunQuery->show();
            if (P) {
                P->SetSQLViewLayout();
                ShowPage(P);
                P->setFocus();
            }
            break;
        case svtText:
            lBarSplit->hide();
            bRunQuery->hide();
            if (P) {
                ShowPage(P);
                P->setFocus();
            }
            break;
        case svtDetails: {
            lBarSplit->hide();
            bRunQuery->hide();
            const int Node = int(TabBar->tabData(0).toList().value(1).value<quintptr>()) - 1;
            if (Node >= 0 && ASchemaDetails)
                ShowPage(ASchemaDetails);
            else if (SInfoItem && SInfoItem->pGroupInfo->isVisible())
                ShowPage(SInfoItem->pGroupInfo);
            else if (ASchemaDetails && ASchemaDetails->Details)
                ShowPage(ASchemaDetails);
            break;
        }
        default:
            break;
        }
    } catch (const std::exception&) {
        PostSilentError(QStringLiteral("Schema View"), std::current_exception());
    }
}

void TfSchemaView::TabBarDblClick() {
    if (!IsReady() || !ASchemaTree || TabTag(TabBar->currentIndex()) != svtDetails) return;
    const int Node = int(TabBar->tabData(0).toList().value(1).value<quintptr>()) - 1;
    if (Node >= 0)
        ASchemaTree->FindSchemaNode(Node);
    else
        ShowGroupLevel(QString());
}

bool TfSchemaView::CloseTab(int Index) {
    const int Tag = TabTag(Index);
    if (Tag != svtQuery && Tag != svtText) return false;
    TfSchemaDetails* P = TabPage(Index);
    if (!P) return false;
    TabBar->removeTab(Index);
    P->close();
    P->deleteLater();
    return true;
}

void TfSchemaView::ClearTabs() {
    const QSignalBlocker Block(TabBar);
    for (int I = TabBar->count() - 1; I >= 0; --I)
        if (TabTag(I) == svtQuery || TabTag(I) == svtText) {
            TfSchemaDetails* P = TabPage(I);
            TabBar->removeTab(I);
            delete P;
        }
}

bool TfSchemaView::FormCloseQuery() {
    if (ViewLayout) ViewLayout->TreeLeft = pLeft->width();
    if (ASchemaDetails) ASchemaDetails->SaveLayout();
    return true;
}

// ---- refresh

void TfSchemaView::RefreshSchema(bool FromUser) {
    if (!IsReady()) return;
    if (ASchemaDetails && ASchemaDetails->AnyActiveDataRows()) {
        const QString Msg = QStringLiteral(
            "The Data tab is currently loading one or more data sets and a refresh will conflict with this load. "
            "Would you like to cancel the load and refresh?");
        const bool Yes = AskRefresh ? AskRefresh(Msg)
                                    : ShowMsgDlg(QStringLiteral("RefWarn"), pBase, PM,
                                                 QStringLiteral("Cannot Refresh at this time"), Msg, bttYesNo) == mrYes;
        if (!Yes) return;
        const QPointer<TfSchemaView> Self(this);
        ASchemaDetails->StopAllData();
        QCoreApplication::processEvents();
        if (!Self || !ASchemaDetails) return;
        if (ASchemaDetails->AnyActiveDataRows()) {
            const QString Later = QStringLiteral("The load process have been asked to stop however this is taking a "
                                                 "little longer than expected. Try refresh again in a few seconds");
            if (AskRefresh)
                AskRefresh(Later);
            else
                ShowMsgOK(QStringLiteral("RefWarn"), pBase, PM, QStringLiteral("Cannot Refresh at this time"), Later);
            return;
        }
    }
    CurPMItem->RunStyle = ProjectListTypes::rsRefreshSchema;
    if (ASchemaTree) ASchemaTree->DoingRefresh = true;
    if (OnRefresh) {
        OnRefresh(FromUser);
        return;
    }
    if (FromUser) BroadcastToForms(MakeMessageRec(ZM_CloseItemTabs, 2, CurPMItem->ID), false);
    BroadcastToForms(MakeMessageRec(ZM_RunAgain, 0, CurPMItem->ID), false);
}

// ---- reports and snapshots

bool TfSchemaView::PrintSchemaTree(bool AsOnComp) {
    ReportError.clear();
    if (!IsReady() || !Project || !Project->ReadSourceConnection()) return false;
    std::unique_ptr<IReportBuilder> B = CreateReportBuilder(int(Project->ReadSourceConnection()->ReadLoadType()));
    if (!B) {
        ReportError = ReportsUnavailableText();
        return false;
    }
    B->Load(CurPMItem);
    B->AsOnCompEvent = AsOnComp;
    CurPMItem->PrintType = 6;
    const bool Ok = B->PrintSchemaTree(false, nullptr);
    if (!Ok) ReportError = B->ErrorMsg;
    return Ok;
}

bool TfSchemaView::PrintSchemaItem() {
    ReportError.clear();
    if (!IsReady() || !ASchemaTree || !Project || !Project->ReadSourceConnection()) return false;
    const int Node = ASchemaTree->FocusedNode();
    if (Node < 0) {
        Note(QStringLiteral("Select an object from the Schema tree"));
        return false;
    }
    TBaseObject* Obj = ASchemaTree->GetSchemaObject(Node);
    if (!Obj) {
        Note(QStringLiteral("Cannot print this object"));
        return false;
    }
    std::unique_ptr<IReportBuilder> B = CreateReportBuilder(int(Project->ReadSourceConnection()->ReadLoadType()));
    if (!B) {
        ReportError = ReportsUnavailableText();
        return false;
    }
    B->Load(CurPMItem);
    CurPMItem->PrintType = 7;
    if (!B->PrintSchemaTree(false, Obj)) ReportError = B->ErrorMsg;
    return true;
}

void TfSchemaView::SnapshotClick() {
    if (!IsReady() || !Project || !Project->SourceSchema()) return;
    if (LastSaveName.isEmpty()) {
        const TSchema* S = Project->SourceSchema();
        LastSaveName = ProposedSnapshotName(FSettings, S->ServerName, S->DatabaseName);
    }
    const QString Name = AskSaveName
                             ? AskSaveName(LastSaveName)
                             : AskSaveFileName(this, LastSaveName, QStringLiteral("XML|*.xml"), QStringLiteral(".xml"));
    if (Name.isEmpty()) return;
    LastSaveName = Name;
    // The next snapshot dialog opens in its folder.
    if (SaveSnapshot(Name, true) && FSettings) FSettings->AddSnapshotFile(QFileInfo(Name).absoluteFilePath());
}

bool TfSchemaView::SaveSnapshot(const QString& FileName, bool WithNotes) {
    if (!IsReady() || !Project || !Project->SourceSchema()) return false;
    TSchema* S = Project->SourceSchema();
    bool Saved = false;
    {
        TFileSchema File(this, {});
        File.ServerName = S->ServerName;
        File.DatabaseName = S->DatabaseName;
        const TBaseConnection* C = Project->ReadSourceConnection();
        File.LoadType = C ? C->ReadLoadType() : S->SchemaType();
        File.WriteSchema(S);
        File.IsFiltered = C && !C->ReadSchemaToInclude().isEmpty();
        File.WriteServerVersion(S->ServerVersion);
        try {
            Saved = File.Save(FileName);
        } catch (const std::exception& E) {
            LogSkipped("saving a snapshot", E);
            Saved = false;
        }
        if (!Saved) ReportError = File.ErrorMsg;
        // The schema stays the project's.
        File.WriteSchema(nullptr);
    }
    if (WithNotes) {
        const QString Msg =
            (Saved ? QStringLiteral("Snapshot file %1 saved") : QStringLiteral("Snapshot file %1 failed to save"))
                .arg(FileName);
        if (OnNote) OnNote(Msg);
        ShowNoteMsg(this, Msg, QPixmap(), 8000, true, Saved ? nkResult : nkError);
    }
    return Saved;
}

void TfSchemaView::LockForOnComp(bool DoRelease) {
    for (QWidget* W : std::initializer_list<QWidget*>{bRefresh, bPrint, bSnapshot, bActions, bNewQuery, bDisplayOptions,
                                                      bFilter, bRegEx})
        W->setEnabled(DoRelease);
    lDoingOC->setVisible(!DoRelease);
    if (!DoRelease) lDoingOC->repaint();
}

void TfSchemaView::OnCompPrint() {
    const int ID = CurPMItem->ID;
    TCompleteItem* Next = CurPMItem->NextOnCom();
    if (!PrintSchemaTree(true))
        FailCompletionStep(*CurPMItem, ReportError.isEmpty() ? QStringLiteral("the report was not made") : ReportError);
    else if (!(Next && Next->HideTab))
        PostToAllForms(MakeMessageRec(ZM_ReportBuilt, 9, ID));
    PostToProjectManager(MakeMessageRec(ZM_CompletionStepDone, 0, ID));
}

void TfSchemaView::OnCompSnapshot() {
    const int ID = CurPMItem->ID;
    TCompleteItem* Next = CurPMItem->NextOnCom();
    TOnCompletion* OC = Project ? Project->OnCompletion() : nullptr;
    const QString Name = Next->GetFullSaveName(QStringLiteral("xml"));
    if ((Name.isEmpty() || !QFileInfo(Name).absoluteDir().exists()))
        OnCompLogLine(OC, QStringLiteral("Cannot create Snapshot at this location \"%1\"").arg(Name));
    const bool Saved = !Name.isEmpty() && SaveSnapshot(Name, false);
    Next->ActualFileName = Name;
    OnCompLogLine(OC, (Saved ? QStringLiteral("Snapshot created for %1 to \"%2\"")
                             : QStringLiteral("Could not create snapshot for %1 to \"%2\""))
                          .arg(CurPMItem->Source, Name));
    if (!Saved)
        FailCompletionStep(*CurPMItem, QStringLiteral("Could not create snapshot for %1 to \"%2\": %3")
                                           .arg(CurPMItem->Source, Name,
                                                ReportError.isEmpty() ? QStringLiteral("no file named") : ReportError));
    PostToProjectManager(MakeMessageRec(ZM_CompletionStepDone, 0, ID));
}

// ---- messages

void TfSchemaView::HandleMessage(TMessageRec& Message) {
    if (FClosed || Destroying() || ProgramClosing()) return;
    const bool Own = CurPMItem && Message.LParam == CurPMItem->ID;
    switch (Message.Msg) {
    case ZM_RunState:
        if (Own && FPending && DimForm && CurPMItem->Running) {
            FWaitText = CurPMItem->UpdateMsg.isEmpty() ? QStringLiteral("Waiting for results..") : CurPMItem->UpdateMsg;
            DimForm->UpdateWaitMsg(FWaitText);
        }
        break;
    case ZM_TabActivated:
        setToolTip(QString());
        if (ASchemaTree && !FPending && isVisible()) {
            if (TabTag(TabBar->currentIndex()) == svtQuery) ASchemaTree->IgnorePM = true;
            TabBarTabSelected(TabBar->currentIndex());
        }
        break;
    case ZM_SchemaTreeReport:
        if (Own && !FPending && CurPMItem->NextOnCom()) OnCompPrint();
        break;
    case ZM_ViewSnapshot:
        if (Own && !FPending && CurPMItem->NextOnCom()) OnCompSnapshot();
        break;
    case ZM_CompletionDone:
        if (Own) LockForOnComp(true);
        break;
    case ZM_FilterPanel:
        if (Own && !FPending) {
            if (bFilter->IsPanelVisible())
                bFilter->HidePanel();
            else
                bFilter->ShowPanel();
        }
        break;
    case ZM_EditorSaved:
        if (Own && !FPending) CalcCaption();
        break;
    case ZM_ApplyFilterMsg:
        if (!Own || !IsReady()) break;
        if (Message.WParam == 0)
            ApplyFilters();
        else if (Message.WParam == 1)
            FindObject(Message.Text);
        break;
    default:
        break;
    }
}
