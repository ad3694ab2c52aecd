/*
 * Shows the outcome of a schema comparison as a tab: a toolbar, a result tree over an info strip,
 * and a pane with the definitions of the focused row. Pending puts the tab into its waiting state,
 * and Load takes it out by filling Records, the tree, the filters and the layout. A change of the
 * current row starts FocusTimer, whose tick fetches both definitions and hands them to the
 * display. FPending, FClosed and the Alive check guard the entry points, because several steps let
 * events run and the form may close or vanish meanwhile. The model and the display only borrow
 * Records and the script managers, so they are detached or marked stale before those are freed.
 */
#include "ui/compare/schema_compare_form.h"

#include "core/base/errors.h"
#include "core/base/usage_trace.h"
#include "core/model/alert_list.h"
#include "core/model/base_object.h"
#include "core/model/general_definition.h"
#include "core/model/schema.h"
#include "core/options/compare_options.h"
#include "core/options/options.h"
#include "core/options/table_options.h"
#include "core/project/base_project.h"
#include "core/project/closing_flags.h"
#include "core/project/message_ids.h"
#include "core/project/project_list.h"
#include "core/settings/base_connection.h"
#include "core/settings/filter_list.h"
#include "core/settings/system_layout_cfg.h"
#include "core/settings/system_settings.h"
#include "mysql/mysql_script_manager.h"
#include "schema/sqlserver/sqlserver_table.h"
#include "shell/remember_dialog.h"
#include "sqlserver/sync/sql_script_manager.h"
#include "ui/compare/alerts_form.h"
#include "ui/compare/compare_display.h"
#include "ui/compare/compare_item_form.h"
#include "ui/compare/result_delegate.h"
#include "widgets/dimmer.h"
#include "widgets/drop_down.h"
#include "widgets/grad_button.h"
#include "widgets/grad_panel.h"
#include "widgets/img_mgr.h"
#include "widgets/msg_dialog.h"
#include "widgets/new_splitter.h"
#include "widgets/notes.h"

#include "ui/compare/result_view.h"
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QRandomGenerator>
#include <QResizeEvent>
#include <QSet>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The hourglass while a fill or a style change runs, restored however it ends.
class TWaitCursor {
public:
    TWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    // A copy would restore the cursor a second time when destroyed and so remove an override set
    // by someone else. Qt keeps override cursors on a stack, so nested objects of this class are
    // fine as long as each one restores once.
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

QString KindWord(TConnectType Kind) {
    switch (Kind) {
    case SettingsTypes::ctSQLServer:
        return QStringLiteral("SQL Server");
    case SettingsTypes::ctOracle:
        return QStringLiteral("Oracle");
    case SettingsTypes::ctMySQL:
        return QStringLiteral("MySQL");
    case SettingsTypes::ctSnapshot:
        return QStringLiteral("Snapshot");
    case SettingsTypes::ctBackup:
        return QStringLiteral("Backup");
    case SettingsTypes::ctFolder:
        return QStringLiteral("Folder");
    }
    // Reached for a kind outside the list. The caller in SetInfoLayout appends " Source" or "
    // Target", so its tooltip then holds the side alone.
    return QString();
}

// True for the three database servers, false for snapshot, backup and folder. Load uses it to
// offer a snapshot of a side only when that side is read from a server.
bool IsLiveKind(TConnectType Kind) {
    return Kind == SettingsTypes::ctSQLServer || Kind == SettingsTypes::ctOracle || Kind == SettingsTypes::ctMySQL;
}

// The kind pictures of the info panel: snapshot, backup and folder share one.
QPixmap KindPicture(TConnectType Kind) {
    QPixmap P(16, 16);
    P.fill(Qt::transparent);
    QPainter G(&P);
    G.setRenderHint(QPainter::Antialiasing);
    // The colour is the only part that depends on the kind. Whatever is not one of the three
    // servers gets the grey, including a kind KindWord has no word for.
    const QColor C = Kind == SettingsTypes::ctSQLServer ? QColor(190, 60, 50)
                     : Kind == SettingsTypes::ctOracle  ? QColor(210, 90, 30)
                     : Kind == SettingsTypes::ctMySQL   ? QColor(40, 110, 160)
                                                        : QColor(110, 110, 110);
    G.setPen(C.darker(140));
    G.setBrush(C);
    G.drawRoundedRect(QRectF(2.5, 1.5, 11, 13), 5, 3);
    G.setPen(QColor(255, 255, 255, 180));
    G.drawLine(QPointF(3, 5), QPointF(13, 5));
    return P;
}

// The pictures of the buttons that shrink on a narrow tab: single script, alerts, log.
const TImageList* ToolPictures() {
    // Built on the first call and kept for the rest of the run, so a QGuiApplication must exist by
    // then, as QPixmap requires one. Callers get a pointer to this one list and must not free it.
    // The order matters: BuildToolbar picks the pictures by index, 0 for single script, 1 for
    // alerts and 2 for the log.
    static const TImageList List = [] {
        TImageList L(QStringLiteral("plCompareTools"), QSize(16, 16));
        const QColor Colors[] = {QColor(60, 120, 200), QColor(220, 150, 30), QColor(110, 110, 110)};
        const char* const Letters[] = {"1", "!", "L"};
        for (int I = 0; I < 3; ++I) {
            QPixmap P(16, 16);
            P.fill(Qt::transparent);
            QPainter G(&P);
            G.setRenderHint(QPainter::Antialiasing);
            G.setPen(Colors[I].darker(140));
            G.setBrush(Colors[I]);
            G.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 3, 3);
            G.setPen(Qt::white);
            QFont F = G.font();
            F.setPixelSize(10);
            F.setBold(true);
            G.setFont(F);
            G.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString::fromLatin1(Letters[I]));
            // The painter is ended before the pixmap goes into the list, so that what is added is
            // a finished picture no longer being painted on.
            G.end();
            L.Add(P);
        }
        return L;
    }();
    return &List;
}

TGradButton* ToolButton(QWidget* Parent, const QString& Name, const QString& Caption, const QString& Hint = {}) {
    auto* B = new TGradButton(Parent);
    B->setObjectName(Name);
    B->setText(Caption);
    B->setToolTip(Hint);
    return B;
}

// Makes the button without its panel. The panels are attached during Load, through
// SetDropDownPanel, so until the first load DropDownPanel() has nothing to return; ShowFilter,
// ShowDisplay and the Print action test for that before they open anything.
TPanelDropButton* DropButton(QWidget* Parent, const QString& Name, const QString& Caption) {
    auto* B = new TPanelDropButton(Parent);
    B->setObjectName(Name);
    B->setText(Caption);
    return B;
}

QLabel* Label(QWidget* Parent, const QString& Name, const QString& Caption = {}) {
    auto* L = new QLabel(Caption, Parent);
    L->setObjectName(Name);
    return L;
}

} // namespace

TfSchemaCompare::TfSchemaCompare(TSystemSettings* Settings, QWidget* Parent)
    : QWidget(Parent), TMessageReceiver(QStringLiteral("fSchemaCompare")), FSettings(Settings) {
    AddTrace(6187);
    setObjectName(QStringLiteral("fSchemaCompare"));
    setWindowTitle(QStringLiteral("Schema Compare"));
    // The controls come first, because ConnectOnCompControls and the resize and event handlers
    // work on them. No other code in the constructor may rely on CurPMItem, Project or
    // CompareLayout, which are set later.
    BuildControls();
    ConnectOnCompControls();
    FocusTimer = new QTimer(this);
    // A running QTimer starts over when start() is called again, so holding an arrow key in the
    // tree keeps pushing the tick back. The definitions are built once the focus has rested on a
    // row for 35 ms, not for each row passed.
    FocusTimer->setInterval(35);
    connect(FocusTimer, &QTimer::timeout, this, &TfSchemaCompare::FocusTimerTick);
}

// The narrow view of the form that the definition display gets, so the display depends on an
// interface and not on the form itself. It reads the form's fields at the time of each call, so a
// layout changed by a later load is seen without making a new host.
class TfSchemaCompare::TDisplayHost : public ICompareDisplayHost {
public:
    explicit TDisplayHost(TfSchemaCompare* AForm) : Form(AForm) {}
    TCompareLayout* CompareLayout() override { return Form->CompareLayout; }
    bool SwitchActive() const override { return Form->CurPMItem && Form->CurPMItem->SwitchActive(); }
    // Reason 1 becomes CheckAuto, which saves only if the layout has AutoSave on. Any other reason
    // saves regardless of that setting.
    void SaveLayout(int Reason) override { Form->SaveLayout(Reason == 1); }

private:
    TfSchemaCompare* Form;
};

TfSchemaCompare::~TfSchemaCompare() {
    SetDestroying();
    FocusTimer->stop();
    // Covers a form that is destroyed without having been closed. After FormClose the flag is
    // already set and the dialog name is already given back, so neither is done twice. The layout
    // is not saved on this path.
    if (!FClosed) {
        FClosed = true;
        if (!FToken.isEmpty()) UnregisterDialog(FToken);
    }
    // The model (a child, freed after the members) must not keep the records.
    Model->SetRecords(nullptr, nullptr, nullptr);
}

// ---- building the form ----

void TfSchemaCompare::BuildControls() {
    auto* Main = new QVBoxLayout(this);
    Main->setContentsMargins(0, 0, 0, 0);
    Main->setSpacing(0);
    BuildToolbar();
    Main->addWidget(PM);

    MainSplit = new TSplitterBox(Qt::Vertical, this);
    MainSplit->setObjectName(QStringLiteral("MainSplit"));
    // Neither part can be dragged to nothing, so the sizes SaveLayout reads from the splitter are
    // those of two visible parts.
    MainSplit->setChildrenCollapsible(false);
    MainSplit->setHandleWidth(8);
    pResults = new QWidget(MainSplit);
    pResults->setObjectName(QStringLiteral("pResults"));
    pResults->setAutoFillBackground(true);
    auto* RL = new QVBoxLayout(pResults);
    RL->setContentsMargins(0, 0, 0, 0);
    RL->setSpacing(0);
    lResultsCaption = Label(pResults, QStringLiteral("lResultsCaption"), QStringLiteral("Waiting for results..."));
    lResultsCaption->setAlignment(Qt::AlignCenter);
    RL->addWidget(lResultsCaption, 1);

    Model = new TCompareResultModel(this);
    vtResults = new TResultView(pResults);
    vtResults->setObjectName(QStringLiteral("vtResults"));
    // The own header goes in before anything is configured through header(). QTreeView deletes the
    // header it had, so settings or connections made earlier would be lost with it.
    vtResults->setHeader(new TResultHeader(vtResults));
    vtResults->setModel(Model);
    Delegate = new TResultDelegate(Model, vtResults);
    vtResults->setItemDelegate(Delegate);
    vtResults->setSelectionBehavior(QAbstractItemView::SelectRows);
    vtResults->setSelectionMode(QAbstractItemView::ExtendedSelection);
    vtResults->setUniformRowHeights(false);
    // With the scroll bar always there, the viewport keeps its width whether or not the rows
    // overflow. The column widths are laid out to add up to that width, so they need not change
    // when a filter shortens the list.
    vtResults->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    vtResults->setMouseTracking(true);
    vtResults->header()->setFixedHeight(21);
    vtResults->header()->setSectionsMovable(true);
    // The header must not stretch a column by itself: SetLayout, SetEvenColumns and SpringColumns
    // share out the width, and an extra stretch would upset their sums and the widths SaveLayout
    // stores.
    vtResults->header()->setStretchLastSection(false);
    vtResults->header()->setSectionResizeMode(QHeaderView::Interactive);
    vtResults->header()->setSectionResizeMode(rcStatus, QHeaderView::Fixed);
    vtResults->header()->setSectionResizeMode(rcSelect, QHeaderView::Fixed);
    vtResults->header()->setSortIndicatorShown(true);
    // Section -1 means that no column carries the arrow, which matches the unsorted state a load
    // begins with.
    vtResults->header()->setSortIndicator(-1, Qt::AscendingOrder);
    vtResults->header()->setContextMenuPolicy(Qt::CustomContextMenu);
    vtResults->header()->setSectionsClickable(true);
    // Installed after the delegate is made, since eventFilter writes the new width into the
    // delegate on each resize of the viewport.
    vtResults->viewport()->installEventFilter(this);
    connect(vtResults->header(), &QHeaderView::sectionClicked, this, &TfSchemaCompare::HeaderClick);
    connect(vtResults->header(), &QHeaderView::customContextMenuRequested, this,
            [this](const QPoint& At) { HeaderRightClick(vtResults->header()->logicalIndexAt(At)); });
    connect(vtResults->header(), &QHeaderView::sectionResized, this, [this](int Column, int, int NewSize) {
        // A Type width the user chose on a wide tree is kept until the next load.
        if (Column == rcType && !FUpdatingLayout && !NarrowResultTree(TreeClientWidth())) FSessionColZeroSize = NewSize;
    });
    // Must follow setModel, because the view gets a new selection model there and a connection
    // made to the former one would stay silent. The handler only starts the timer; fetching
    // definitions here would slow down each step through the tree.
    connect(vtResults->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex&, const QModelIndex&) {
                if (!ProgramClosing() && !Destroying()) StartFocusTimer();
            });
    RL->addWidget(vtResults, 1);
    // The panel's controls are made before ConnectFilterControls runs, and the panel is added to
    // the layout last so that it sits under the tree.
    BuildInfoPanel();
    ConnectFilterControls();
    RL->addWidget(gpInfo);

    pDetails = new QWidget(MainSplit);
    pDetails->setObjectName(QStringLiteral("pDetails"));
    auto* DL = new QVBoxLayout(pDetails);
    DL->setContentsMargins(0, 0, 0, 0);
    lDetailsCaption = Label(pDetails, QStringLiteral("lDetailsCaption"), QStringLiteral("Nothing Selected"));
    lDetailsCaption->setAlignment(Qt::AlignCenter);
    DL->addWidget(lDetailsCaption);
    MainSplit->addWidget(pResults);
    MainSplit->addWidget(pDetails);
    MainSplit->setStretchFactor(0, 7);
    MainSplit->setStretchFactor(1, 3);
    // Qt emits this signal for a move by the user, not for setSizes, so ApplySplit does not come
    // through here. The save still depends on AutoSave, as CheckAuto is true.
    connect(MainSplit, &QSplitter::splitterMoved, this, [this](int Pos, int) {
        FLastKnownSplitterPos = Pos;
        SaveLayout(true);
    });
    Main->addWidget(MainSplit, 1);
}

void TfSchemaCompare::BuildToolbar() {
    PM = new TGradPanel(this);
    PM->setObjectName(QStringLiteral("PM"));
    PM->setFixedHeight(62);
    // The toolbar does not hold the tab wide: on a narrow tab its buttons shrink (SetToolStates) or are cut off.
    PM->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    KeepNotesBelow(PM);
    auto* L = new QHBoxLayout(PM);
    L->setContentsMargins(4, 3, 15, 3);
    L->setSpacing(3);

    // Creates an action that also works from the keyboard. The shortcut is limited to this widget
    // and its children, so with several compare tabs open F5 or F9 reaches the one that holds the
    // focus. The addAction call is what lets the form receive the key at all; an action that is
    // merely created would have no shortcut.
    const auto MakeAction = [this](const QString& Name, const QString& Caption, const QKeySequence& Key,
                                   const QString& Hint) {
        auto* A = new QAction(Caption, this);
        A->setObjectName(Name);
        A->setShortcut(Key);
        A->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        A->setToolTip(Hint);
        addAction(A);
        return A;
    };
    aScript = MakeAction(QStringLiteral("aScript"), QStringLiteral("Script"), QKeySequence(Qt::Key_F9),
                         QStringLiteral("Generate and show deployment script for the target database."));
    aRefresh = MakeAction(QStringLiteral("aRefresh"), QStringLiteral("Refresh"), QKeySequence(Qt::Key_F5),
                          QStringLiteral("Refresh the comparison by reloading the schema and comparing"));
    aPrint = MakeAction(QStringLiteral("aPrint"), QStringLiteral("Print"), QKeySequence(Qt::CTRL | Qt::Key_P),
                        QStringLiteral("Generate an HTML report for the compare results and display in separate tab"));
    aEdit = MakeAction(QStringLiteral("aEdit"), QStringLiteral("Edit Project"), QKeySequence(Qt::CTRL | Qt::Key_E),
                       QStringLiteral("Open an Edit Project tab.\r\n\r\nChanges made to the edit project are not "
                                      "automatically reflected here. After saving the changes click Refresh."));
    aSingleScript = MakeAction(QStringLiteral("aSingleScript"), QStringLiteral("Single"),
                               QKeySequence(Qt::SHIFT | Qt::Key_F9), QStringLiteral("Script the focused object"));

    // Ties a button to an action in both directions: a click triggers the action, and a change of
    // the action's enabled state is copied to the button. Enable or disable the action, not the
    // button, otherwise the shortcut and the button disagree and the next change of the action
    // overwrites the button.
    const auto Bound = [this](const QString& Name, QAction* A) {
        TGradButton* B = ToolButton(PM, Name, A->text(), A->toolTip());
        connect(B, &QAbstractButton::clicked, A, &QAction::trigger);
        connect(A, &QAction::changed, B, [B, A] { B->setEnabled(A->isEnabled()); });
        return B;
    };
    bSync = Bound(QStringLiteral("bSync"), aScript);
    connect(aScript, &QAction::triggered, this, [this] { DoSync(ProjectListTypes::socNone); });
    bRefresh = Bound(QStringLiteral("bRefresh"), aRefresh);
    connect(aRefresh, &QAction::triggered, this, [this] { RefreshClick(true); });
    connect(aSingleScript, &QAction::triggered, this, [this] { SingleScript(); });
    connect(aPrint, &QAction::triggered, this, [this] {
        // The panel is attached by the first Load, so before that the shortcut does nothing. It
        // opens the panel but never closes it, unlike ShowFilter and ShowDisplay, which toggle.
        if (!FPending && bPrint->DropDownPanel() && !bPrint->IsPanelVisible()) bPrint->ShowPanel();
    });
    bEditProject = Bound(QStringLiteral("bEditProject"), aEdit);
    connect(aEdit, &QAction::triggered, this, [this] {
        // The shortcut can arrive while the tab waits, closes or has no item yet. The message
        // needs the item's ID, so CurPMItem is tested before it is read.
        if (FPending || FClosed || Destroying() || ProgramClosing() || !CurPMItem) return;
        PostToProjectManager(MakeMessageRec(ZM_EditProject, 0, CurPMItem->ID));
    });
    bSingleScript = Bound(QStringLiteral("bSingleScript"), aSingleScript);
    bSingleScript->SetImages(ToolPictures(), 0);
    bCheck = ToolButton(PM, QStringLiteral("bCheck"), QStringLiteral("Select"));
    bUnCheck = ToolButton(PM, QStringLiteral("bUnCheck"), QStringLiteral("Deselect"));
    bIgnoreDep = ToolButton(PM, QStringLiteral("bIgnoreDep"), QStringLiteral("Depend ON"));
    bAllowDrops = ToolButton(PM, QStringLiteral("bAllowDrops"), QStringLiteral("Allow Drop"));
    connect(bIgnoreDep, &QAbstractButton::clicked, this, [this] { DependClick(true); });
    connect(bAllowDrops, &QAbstractButton::clicked, this, [this] { DependClick(false); });
    bSnapshot = ToolButton(PM, QStringLiteral("bSnapshot"), QStringLiteral("Snapshot"));
    popSnap = new QMenu(this);
    mSource = popSnap->addAction(QStringLiteral("Save Source..."));
    mTarget = popSnap->addAction(QStringLiteral("Save Target..."));
    bPrint = DropButton(PM, QStringLiteral("bPrint"), QStringLiteral("Print"));
    bLog = DropButton(PM, QStringLiteral("bLog"), QStringLiteral("Log"));
    bAlerts = DropButton(PM, QStringLiteral("bAlerts"), QStringLiteral("Alerts"));
    bDisplayOptions = DropButton(PM, QStringLiteral("bDisplayOptions"), QStringLiteral("Display"));
    bFilter = DropButton(PM, QStringLiteral("bFilter"), QStringLiteral("Filters"));
    bApplyFilter = DropButton(PM, QStringLiteral("bApplyFilter"), QStringLiteral("Cancel"));
    pbFilter = new QProgressBar(PM);
    pbFilter->setObjectName(QStringLiteral("pbFilter"));
    // An empty range makes QProgressBar show a busy indicator instead of a share done, so no code
    // has to feed it values.
    pbFilter->setRange(0, 0);
    pbFilter->setFixedWidth(60);
    bAlerts->SetImages(ToolPictures(), 1);
    bLog->SetImages(ToolPictures(), 2);
    bLog->hide();
    bAlerts->hide();
    for (QWidget* W : std::initializer_list<QWidget*>{bSync, bRefresh, bEditProject, bSingleScript, bCheck, bUnCheck,
                                                      bIgnoreDep, bAllowDrops, bSnapshot, bPrint, bLog, bAlerts})
        L->addWidget(W);
    L->addStretch(1);
    for (QWidget* W : std::initializer_list<QWidget*>{bDisplayOptions, bFilter, bApplyFilter, pbFilter})
        L->addWidget(W);

    // The find box over the count buttons, at the right edge.
    auto* Right = new QWidget(PM);
    auto* RV = new QVBoxLayout(Right);
    RV->setContentsMargins(0, 0, 0, 0);
    RV->setSpacing(2);
    auto* FindRow = new QHBoxLayout;
    FindRow->setSpacing(2);
    eFind = new QLineEdit(Right);
    eFind->setObjectName(QStringLiteral("eFind"));
    eFind->setPlaceholderText(QStringLiteral("Find"));
    eFind->setFixedWidth(170);
    popFind = new QMenu(this);
    mIgnoreSchemaName = popFind->addAction(QStringLiteral("&Ignore Schema/Owner Name"));
    mDeepSearch = popFind->addAction(QStringLiteral("Perform &Deep Search"));
    mCaseSensitive = popFind->addAction(QStringLiteral("Case Sensitive Search"));
    for (QAction* A : {mIgnoreSchemaName, mDeepSearch, mCaseSensitive})
        A->setCheckable(true);
    // Deep search is on from the start. DisplayCompare reads this state to decide whether the find
    // text is also marked in the definitions.
    mDeepSearch->setChecked(true);
    bAddFilter = ToolButton(Right, QStringLiteral("bAddFilter"), QStringLiteral("+"));
    bPrev = ToolButton(Right, QStringLiteral("bPrev"), QStringLiteral("\u25b2"));
    bNext = ToolButton(Right, QStringLiteral("bNext"), QStringLiteral("\u25bc"));
    bRegEx = ToolButton(Right, QStringLiteral("bRegEx"), QStringLiteral(".*"));
    FindRow->addWidget(eFind);
    for (QWidget* W : std::initializer_list<QWidget*>{bAddFilter, bPrev, bNext, bRegEx})
        FindRow->addWidget(W);
    RV->addLayout(FindRow);
    auto* Counts = new QHBoxLayout;
    Counts->setSpacing(5);
    Counts->addStretch(1);
    // Makes one count button with its picture and hint and adds it to the row. The " 0" stands
    // until SetStatus writes the real totals, with the same leading space that keeps the number
    // off the picture.
    const auto Count = [&](const QString& Name, TResultPicture Picture, const QString& Hint) {
        TGradButton* B = ToolButton(Right, Name, QStringLiteral(" 0"), Hint);
        B->SetImages(ResultPictureList(), int(Picture));
        Counts->addWidget(B);
        return B;
    };
    iSum = Count(QStringLiteral("iSum"), rpSame, QStringLiteral("Equal"));
    // The two one-sided counts are easy to mix up: iAdded shows the objects that are not in the
    // target, with the rpDeleted picture, and iDelete shows those not in the source, with rpAdded.
    // SetStatus fills them from TotalNIT and TotalNIS to match.
    iAdded = Count(QStringLiteral("iAdded"), rpDeleted, QStringLiteral("Not in Target"));
    iDiff = Count(QStringLiteral("iDiff"), rpModified, QStringLiteral("Different"));
    iDelete = Count(QStringLiteral("iDelete"), rpAdded, QStringLiteral("Not in Source"));
    RV->addLayout(Counts);
    L->addWidget(Right);
}

void TfSchemaCompare::BuildInfoPanel() {
    gpInfo = new TGradPanel(pResults, QColor(236, 241, 248));
    gpInfo->setObjectName(QStringLiteral("gpInfo"));
    gpInfo->setFixedHeight(25);
    // Its labels are placed by hand: at every width the panel takes.
    gpInfo->installEventFilter(this);
    lProject = Label(gpInfo, QStringLiteral("lProject"));
    lSource = Label(gpInfo, QStringLiteral("lSource"));
    iSource = Label(gpInfo, QStringLiteral("iSource"));
    lTarget = Label(gpInfo, QStringLiteral("lTarget"));
    iTarget = Label(gpInfo, QStringLiteral("iTarget"));
    lSelected = Label(gpInfo, QStringLiteral("lSelected"), QStringLiteral("Selected"));
    lFilter = Label(gpInfo, QStringLiteral("lFilter"));
    iFilter = Label(gpInfo, QStringLiteral("iFilter"));
    lDoingOC = Label(gpInfo, QStringLiteral("lDoingOC"), QStringLiteral("Running On Completion Events"));
    lDoingOC->hide();
    bDirection = ToolButton(gpInfo, QStringLiteral("bDirection"), QString(), QStringLiteral("Change script direction"));
    bDirection->setFixedSize(30, 22);
    connect(bDirection, &QAbstractButton::clicked, this, [this] { DirectionClick(); });
    bExpandContract = ToolButton(gpInfo, QStringLiteral("bExpandContract"), QStringLiteral("\u00b1"),
                                 QStringLiteral("Expand/Contract all groups"));
    bExpandContract->setFixedSize(22, 22);
    connect(bExpandContract, &QAbstractButton::clicked, this, [this] {
        if (!CompareLayout) return;
        // The new state is stored before the tree is changed, and Load and ChangeGroupStyle read
        // it again to open the groups after a refill. The argument is 1 to collapse when the
        // groups were open, 0 to expand when they were closed.
        const bool WasOn = CompareLayout->ExpandAll;
        CompareLayout->ExpandAll = !WasOn;
        ExpandContract(WasOn ? 1 : 0);
    });
    lSSource = Label(gpInfo, QStringLiteral("lSSource"));
    iSSource = Label(gpInfo, QStringLiteral("iSSource"));
    lSTarget = Label(gpInfo, QStringLiteral("lSTarget"));
    iSTarget = Label(gpInfo, QStringLiteral("iSTarget"));
    lWarnSwitch = Label(gpInfo, QStringLiteral("lWarnSwitch"), QStringLiteral("Deploying changes affects Source DB"));
    lWarnSwitch->setStyleSheet(QStringLiteral("color: rgb(200, 0, 0);"));
    ISWarn = Label(gpInfo, QStringLiteral("ISWarn"));
    ISWarn->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16));
    for (QLabel* W : {lWarnSwitch, ISWarn})
        W->setToolTip(QStringLiteral("Compare and Script direction has been reversed and changes will deploy to "
                                     "original Source Database"));
    bSDirection =
        ToolButton(gpInfo, QStringLiteral("bSDirection"), QString(), QStringLiteral("Change script direction"));
    bSDirection->setFixedSize(30, 22);
    connect(bSDirection, &QAbstractButton::clicked, this, [this] { DirectionClick(); });
    // The second set of labels starts hidden. SetInfoLayoutSizes has it placed by LayoutSwitchRow
    // when FCurDirIndex is 1.
    for (QWidget* W :
         std::initializer_list<QWidget*>{lSSource, iSSource, lSTarget, iSTarget, lWarnSwitch, ISWarn, bSDirection})
        W->hide();
}

// ---- states ----

void TfSchemaCompare::SetProject(TBaseProject* AProject) {
    // A project of another class gives a null pointer here, and Load then returns without showing
    // anything. The pointer is not owned by this code; Pending simply sets it to null on a
    // refresh.
    Project = dynamic_cast<TSchemaCompareProject*>(AProject);
}

// Static, and handed a guard instead of using this, so that it can be asked after a nested event
// loop in which the form was deleted. Callers take the QPointer before the wait and must return
// without touching a member when the answer is false.
bool TfSchemaCompare::Alive(const QPointer<TfSchemaCompare>& Self) {
    // Read through the guard only: after a nested wait this form may be gone.
    return !Self.isNull() && !Self->FClosed && !Self->Destroying() && !ProgramClosing();
}

void TfSchemaCompare::SetResultControlsVisible(bool Visible) {
    for (QWidget* W : std::initializer_list<QWidget*>{bDisplayOptions, bFilter, iSum, iAdded, iDiff, iDelete, pDetails,
                                                      vtResults, gpInfo, eFind, bAddFilter, bNext, bPrev, bRegEx})
        W->setVisible(Visible);
    // A QSplitter with two parts has its usable handle at index 1, between them. It is hidden
    // along with the parts, so the waiting tab shows no loose bar.
    if (MainSplit->handle(1)) MainSplit->handle(1)->setVisible(Visible);
    lResultsCaption->setVisible(!Visible);
}

// Puts the tab into the waiting state, either before the first result or before a refresh.
// FPending is set first, because the refresh branch lets events run and most handlers turn away
// while it is true. Load clears it.
void TfSchemaCompare::Pending(bool AsRefresh) {
    AddTrace(6188);
    FPending = true;
    NoSync = false;
    FCurDirIndex = 0;
    FLastKnownWidth = 0;
    const QPointer<TfSchemaCompare> Self(this);
    if (AsRefresh) {
        FWaitingRefresh = true;
        // Dropped before events run, so that a handler running in that wait finds no project
        // instead of one about to be replaced.
        Project = nullptr;
        QCoreApplication::processEvents();
        if (!Alive(Self)) return;
        // The order protects borrowed pointers: the display is hidden, the model lets go of the
        // records, and the script managers are marked stale before they are freed. Only then are
        // the records cleared. Clearing them first would leave the model pointing at freed rows.
        HideDisplay();
        Model->SetRecords(nullptr, nullptr, nullptr);
        FDisplayStale = true;
        SMSource.reset();
        SMTarget.reset();
        Records.Clear();
        if (CurPMItem) {
            // The note of a switch is forgotten unless the direction is still reversed, so a
            // reversed compare keeps both facts over a refresh.
            if (!CurPMItem->SwitchActive()) CurPMItem->DidSwitch = false;
            CurPMItem->ResetVariables();
        }
    } else {
        SetResultControlsVisible(false);
        bApplyFilter->hide();
        pbFilter->hide();
        RefreshTabCaption();
    }
    FWaitText = AsRefresh ? QStringLiteral("Refreshing Compare...") : QStringLiteral("Waiting for compare results...");
    // A tab not on screen yet has no picture to dim: the overlay comes when it is shown.
    if (isVisible()) ShowWaitOverlay();
}

void TfSchemaCompare::ShowWaitOverlay() {
    // A wait may begin while an earlier overlay is still up, for example on a second refresh, so
    // the old one is closed before the new one takes its place.
    if (DimForm) DimForm->Close();
    DimForm = new TfDimmer(this);
    DimForm->ShowWait(pResults, false, PM, true, FWaitText);
}

void TfSchemaCompare::showEvent(QShowEvent* Event) {
    QWidget::showEvent(Event);
    if (FClosed) return;
    // Two things may have been put off while the tab was hidden: the overlay of a wait, and the
    // layout of a finished load. The second is needed only if LayoutAtSize last ran on a hidden
    // tab, which FLayoutAtSize records.
    if (FPending && !DimForm)
        ShowWaitOverlay();
    else if (!FPending && !FLayoutAtSize && CompareLayout)
        LayoutAtSize();
}

void TfSchemaCompare::LayoutAtSize() {
    // Controls just shown get their place when the layouts next run: they run now, so the widths read are the tab's.
    layout()->activate();
    pResults->layout()->activate();
    // Stays false when the tab is hidden, so showEvent runs this again with real sizes. Once it
    // has run on a visible tab, later shows leave the user's layout alone.
    FLayoutAtSize = isVisible();
    SetLayout();
    SetInfoLayoutSizes();
    // A scroll made while the tab was hidden was made for a viewport of another height.
    if (FLayoutAtSize) vtResults->ShowFromTop(vtResults->currentIndex());
}

// Brings a finished comparison onto the tab, for the first time or after a refresh. Filters and
// alerts come first, then the script managers and the rows, then the filter pass, and last the
// labels, the sort and the focus, which depend on what is left. Without a project item it throws
// to the caller; without a project it returns and the tab goes on waiting. A std::exception after
// that point asks the project manager to close the item's tabs and posts the error.
void TfSchemaCompare::Load() {
    AddTrace(6189);
    if (!CurPMItem) throw EZelvoError(QStringLiteral("No project item"));
    const QPointer<TfSchemaCompare> Self(this);
    QCoreApplication::processEvents();
    if (!Alive(Self) || !Project) return;
    try {
        if (DimForm) DimForm->Close();
        DimForm = nullptr;
        NoSync = false;
        ActiveSortCol = ActiveSortDir = 0;
        FActiveSearch = false;
        lResultsCaption->clear();

        CompareFilter = CurPMItem->FilterList();
        // The first load of this item decides whether its filters persist and resets the list,
        // unless it already persists. Later loads reset a list that does not persist, except on a
        // refresh: there the filters the user has just set must survive.
        if (CompareFilter && !CurPMItem->FilterListUsed) {
            CurPMItem->FilterListUsed = true;
            if (!CompareFilter->Persist) {
                CompareFilter->Persist = FSettings && FSettings->ReadAutoPersistFilters();
                CompareFilter->Reset();
            }
        } else if (CompareFilter && !CompareFilter->Persist && !FWaitingRefresh) {
            CompareFilter->Reset();
        }
        FTotalFiltered = CurrentTotalSelected = 0;
        // FPending has to be false before the layout and label steps below, since SetInfoLayout
        // and GoSort return at once while it is set.
        FPending = Filtering = IsOnCompletion = DispOnComp = false;

        TSchema* Src = Project->SourceSchema();
        TSchema* Tgt = Project->TargetSchema();
        // On every load: a refresh brings new schemas, which need the alert as much (it is added once per list).
        if (Src && (!Project->ObjectLoadFilter.isEmpty() || !Project->ColumnLoadFilter.isEmpty()))
            Src->SchemaAlerts()->AddAlert(esWarning, QString(),
                                          QStringLiteral("This project has filters applied to schema load"));
        const int AlertCount = (Src ? Src->SchemaAlerts()->Count() : 0) + (Tgt ? Tgt->SchemaAlerts()->Count() : 0);
        bAlerts->setVisible(AlertCount > 0);
        if (AlertCount > 0) {
            // The alerts form is made when a load first has alerts, and only its panel is lent to
            // the button. Later loads reuse it with the new lists. A side without a schema counts
            // as zero alerts and is passed as null.
            if (!fAlerts) {
                fAlerts = new TfAlerts(this);
                fAlerts->hide();
                bAlerts->SetDropDownPanel(fAlerts->dpAlerts);
            }
            fAlerts->Load(Src ? Src->SchemaAlerts() : nullptr, Tgt ? Tgt->SchemaAlerts() : nullptr);
        }
        // Set before UseProjectLayout asks the same layout list for this project's layout. A
        // project outside a project list, or one without a target schema, leaves the value as it
        // was.
        if (auto* List = dynamic_cast<TProjectList*>(CurPMItem->Collection()); List && Tgt)
            List->SysLayout()->CompareLayoutsList()->CurrentServerType = int(Tgt->SchemaType());

        // Puts the Type column back to 140 pixels when the kept width is below that of the tree,
        // so a width dragged in the last result does not carry over. SetEvenColumns takes this
        // value as the least width of the column.
        if (FSessionColZeroSize < TreeClientWidth()) FSessionColZeroSize = 140;
        SetResultControlsVisible(true);
        bApplyFilter->hide();
        pbFilter->hide();
        bIgnoreDep->SetDown(CurPMItem->IgnoreDependents);
        bAllowDrops->SetDown(CurPMItem->AllowDependDrops);
        UpdateDependButtons();
        const TBaseConnection* SC = Project->ReadSourceConnection();
        const TBaseConnection* TC = Project->ReadTargetConnection();
        mSource->setEnabled(SC && IsLiveKind(SC->ConnectType()));
        mTarget->setEnabled(TC && IsLiveKind(TC->ConnectType()));

        PretestModifiedTables();
        // Made before the rows are filled and focused, because the definitions of the focused row
        // are written by these managers.
        CreateScriptManagers();
        RefreshTabCaption();
        const TOptions* O = Project->OptionsIfAny();
        const auto* SqlCompare = O ? dynamic_cast<const TSQLSvrCompareOptions*>(O->ReadCompareOptions()) : nullptr;
        GrayOwners = SqlCompare && SqlCompare->IgnoreOwners();
        Model->SetGrayOwners(GrayOwners);
        // The model's flag is the reverse of the item's: ignoring dependents means not depending
        // on them. The toolbar button above shows the item's own sense.
        Model->SetDependOn(!CurPMItem->IgnoreDependents);
        UseProjectLayout();
        // A tab loaded while hidden is laid out again when it shows, at the size it then has.
        LayoutAtSize();
        // Zero tells FormResize that the stored split has not yet been applied for this load.
        FLastKnownFormHeight = 0;
        {
            TWaitCursor Wait;
            iFilter->hide();
            lFilter->setText(QStringLiteral("Preparing any filters..."));
            // Every row shows until the filter pass joins.
            FTotalAfterFilter = int(Records.ResultList.size());
            if (CompareFilter) CompareFilter->ForceRegEx = bRegEx->Down();
            // Built once and kept over refreshes, because the drop-down buttons hold its panels.
            // Its filter list and project item are set anew on each load, below.
            if (!CompareItem) {
                CompareItem = new TfCompareItem(this);
                bFilter->SetDropDownPanel(CompareItem->pSettings);
                bDisplayOptions->SetDropDownPanel(CompareItem->pDisplay);
                bPrint->SetDropDownPanel(CompareItem->dpPrint);
                bFilter->OnDropped = [this] { CompareItem->pSettingsDrop(); };
                bFilter->OnClosed = [this] {
                    // The panel can also close because the form is going away, when the filter
                    // code must no longer run.
                    if (!FClosed && !Destroying()) bFilterClosed();
                };
            }
            CompareItem->CompareFilter = CompareFilter;
            CompareItem->CurPMItem = CurPMItem;
            CompareItem->InitFilterMgr();
            // The display panel is told the layout's grouping, so its choice agrees with the tree
            // that UseProjectLayout has just filled.
            if (CompareLayout) CompareItem->SetDisplayGroup(int(CompareLayout->GroupStyle), CompareLayout);
            eFind->setText(CompareFilter ? RemoteFilterText(*CompareFilter) : QString());
            ReinstateUnSelected();
            Filtering = true;
            ApplyFilter();
            // Asked again after the filter pass and before any further member is touched. The
            // early return also leaves the scope of the wait cursor, so the hourglass is taken
            // down on this path too.
            if (!Alive(Self)) return;
            Filtering = false;
        }
        // After the filter pass, since the strip reports FTotalFiltered and FTotalAfterFilter.
        // Before it, FTotalAfterFilter is just the count of all rows.
        SetInfoLayout();
        DisplayTotalChecked();
        SetToolStates();
        // Expanding and sorting wait until the rows have settled. The first row is focused after
        // the sort, so that it is the first one the user sees and not the first one filled.
        if (CompareLayout && CompareLayout->ExpandAll) ExpandContract(0);
        if (CompareLayout && CompareLayout->SaveSort && CompareLayout->ResultsSort != 0)
            GoSort(qAbs(CompareLayout->ResultsSort) - 1, CompareLayout->ResultsSort < 0, false);
        vtResults->viewport()->update();
        MakeFirstFocusNode(true);
        FSaveLayoutOff = false;
        aScript->setEnabled(true);
        aSingleScript->setEnabled(true);
        FWaitingRefresh = false;
        // PMSelected found the tab still waiting and left this note. The call is queued so that
        // Load returns before the help opens its own wait, and the guard covers a tab that is gone
        // by then.
        if (FTipsAfterLoad && isVisible())
            QMetaObject::invokeMethod(
                this,
                [Self = QPointer<TfSchemaCompare>(this)] {
                    if (Self) Self->PMSelected();
                },
                Qt::QueuedConnection);
        FTipsAfterLoad = false;
        LoadOnCompletion();
    } catch (const std::exception&) {
        if (CurPMItem) {
            TMessageRec M = MakeMessageRec(ZM_CloseItemTabs, 1, CurPMItem->ID);
            SendToProjectManager(M);
        }
        PostErrorDetail(ExceptionText(std::current_exception()), QStringLiteral("Schema compare load"), teHidden);
    }
}

// Makes one manager for each side. The second gets the schemas in reverse order and true as its
// last argument, so each describes its own side against the other. If either schema is absent both
// stay empty, and GetDefinitionText returns no text.
void TfSchemaCompare::CreateScriptManagers() {
    // The display still holds the old pointers. The flag makes DisplayCompare hand over the new
    // ones before it loads another row.
    FDisplayStale = true;
    SMSource.reset();
    SMTarget.reset();
    TSchema* Src = Project ? Project->SourceSchema() : nullptr;
    TSchema* Tgt = Project ? Project->TargetSchema() : nullptr;
    if (!Src || !Tgt) return;
    // A side no display script manager can describe shows no definition.
    try {
        switch (Src->SchemaType()) {
        case ltSQLServer: {
            // Held in locals until both are set up, so an exception in either constructor leaves
            // the members empty. The type of the source alone picks the branch; the target's type
            // matters just for the level below.
            auto S = std::make_unique<TSQLScriptManager>(Src, Tgt, false);
            auto T = std::make_unique<TSQLScriptManager>(Tgt, Src, true);
            for (TSQLScriptManager* M : {S.get(), T.get()})
                M->ShowExtended = M->ShowProperties = true;
            // When the target is at a lower level than the source, the source side is written at
            // the target's level. With equal levels, or a higher target, GenScriptAs keeps its
            // initial value.
            if (Tgt->SchemaType() == ltSQLServer && Tgt->SchemaLevel() < Src->SchemaLevel())
                S->GenScriptAs = Tgt->SchemaLevel();
            SMSource = std::move(S);
            SMTarget = std::move(T);
            break;
        }
        case ltMySQL:
            SMSource = std::make_unique<TMySQLScriptManager>(Src, Tgt, false);
            SMTarget = std::make_unique<TMySQLScriptManager>(Tgt, Src, true);
            break;
        // No managers are made for Oracle here, so both members stay empty and definitions that
        // need one come out blank.
        case ltOracle:
            break;
        }
    } catch (const EZelvoError& E) {
        LogSkipped("making the script managers", E);
        // Both are dropped, as the exception may come after the first was already set; one side
        // described and the other blank would look like a difference.
        SMSource.reset();
        SMTarget.reset();
    }
    // Runs for whichever managers exist, after the options are known. Display mode and hints
    // written as comments apply to these two only; they produce the text of the pane, not a script
    // to be run.
    for (TScriptManager* M : {SMSource.get(), SMTarget.get()}) {
        if (!M) continue;
        if (Project->OptionsIfAny()) M->WriteOptions(Project->OptionsIfAny());
        M->GenScriptMode = gsmDisplay;
        M->ScriptHintMode = hmAsComment;
    }
}

void TfSchemaCompare::RefreshTabCaption() {
    AddTrace(6190);
    FCaption = QStringLiteral("SC");
    FHint = QStringLiteral("Comparing two schema");
    if (!CurPMItem) return;
    const TBaseConnection* SC = Project ? Project->ReadSourceConnection() : nullptr;
    const TBaseConnection* TC = Project ? Project->ReadTargetConnection() : nullptr;
    // While the tab waits, or during a refresh, there is no project and the texts stored with the
    // item serve instead. With a source "dev" and a target "live" the caption reads "SC: dev -
    // live"; in project mode it is "SC: " and the project's name. The hint uses the longer display
    // names.
    const QString SrcShort = SC ? SC->ShortDisplayName() : CurPMItem->Source;
    const QString TgtShort = TC ? TC->ShortDisplayName() : CurPMItem->Target;
    if (FSettings && FSettings->ReadTabDisplay() == tnsProject)
        FCaption = QStringLiteral("%1: %2").arg(QStringLiteral("SC"), CurPMItem->ProjectName);
    else
        FCaption = QStringLiteral("%1: %2 - %3").arg(QStringLiteral("SC"), SrcShort, TgtShort);
    FHint = QStringLiteral("Schema Compare: %1 - %2")
                .arg(SC ? SC->DisplayName() : CurPMItem->Source, TC ? TC->DisplayName() : CurPMItem->Target);
}

void TfSchemaCompare::SetInfoLayout() {
    if (FPending || !CompareFilter || !CurPMItem) return;
    try {
        // Fills one side's label. The fallback text goes in first and is all that remains when
        // there is no connection. A snapshot with a schema adds its date to the name; any other
        // kind with a schema keeps the text and gets the server version as its tooltip.
        const auto Side = [](QLabel* L, const TBaseConnection* C, const TSchema* S, const QString& Fallback) {
            L->setText(Fallback);
            L->setToolTip(QString());
            if (!C) return;
            if (C->ConnectType() == SettingsTypes::ctSnapshot && S)
                L->setText(QStringLiteral("%1 (%2)").arg(
                    C->DisplayName(),
                    QDate(1899, 12, 30).addDays(qint64(S->Created)).toString(QStringLiteral("yyyy-MM-dd"))));
            else if (S)
                L->setToolTip(QStringLiteral("Actual Version: %1").arg(S->ServerVersion));
        };
        Side(lSource, Project ? Project->ReadSourceConnection() : nullptr, Project ? Project->SourceSchema() : nullptr,
             CurPMItem->Source);
        Side(lTarget, Project ? Project->ReadTargetConnection() : nullptr, Project ? Project->TargetSchema() : nullptr,
             CurPMItem->Target);
        {
            // R counts all rows, C those that are not equal and S the selected ones. They are
            // counted anew from the records, which also corrects CurrentTotalSelected.
            int R = 0, C = 0, S = 0;
            for (const auto& Row : Records.ResultList) {
                ++R;
                C += Row->StateImgID != osSame;
                S += Row->Selected;
            }
            CurrentTotalSelected = S;
            lSelected->setText(SelectionLabelText(R, C, S));
        }
        iSource->setPixmap(KindPicture(CurPMItem->SourceType));
        iSource->setToolTip(KindWord(CurPMItem->SourceType) + QStringLiteral(" Source"));
        iTarget->setPixmap(KindPicture(CurPMItem->TargetType));
        iTarget->setToolTip(KindWord(CurPMItem->TargetType) + QStringLiteral(" Target"));
        lProject->setText(QStringLiteral("Schema Compare: %1").arg(CurPMItem->ProjectName));
        // The text doubles as a switch: SetInfoLayoutSizes gives the strip its second row only
        // when this label is not empty. So it has to be set, or cleared, before the sizes are
        // worked out.
        lFilter->clear();
        if (CompareFilter->HasFilters() && FTotalFiltered > 0) {
            if (FTotalAfterFilter == 0)
                lFilter->setText(QStringLiteral("Everything has been filtered out"));
            else if (FTotalFiltered == 1)
                lFilter->setText(QStringLiteral("%1 object filtered from results").arg(FTotalFiltered));
            else
                lFilter->setText(QStringLiteral("%1 objects filtered from results").arg(FTotalFiltered));
        }
        SetSwitchDisplay();
        SetInfoLayoutSizes();
    } catch (const EZelvoError& E) {
        // A connection of no known kind leaves the labels as they were.
        LogSkipped("labelling the connections", E);
    }
}

// Places the strip's controls by hand, from the middle outwards. At a width of 1000 the 30 pixel
// direction button stands at 485; a source label 100 wide goes to 379 and its picture to 359, and
// the target label starts at 520. The project name takes what is left of the source picture. Texts
// must be set before the call, as the label widths come from them.
void TfSchemaCompare::SetInfoLayoutSizes() {
    const bool FilterShown = !lFilter->text().isEmpty();
    lFilter->setVisible(FilterShown);
    iFilter->setVisible(FilterShown);
    gpInfo->setFixedHeight(FilterShown ? 38 : (lDoingOC->isVisible() ? 38 : 25));
    const int W = gpInfo->width();
    // The height of the first row, not of the panel. The panel grows to 38 when a second row is
    // needed, and controls in that row are placed at this height.
    const int H = 25;
    bDirection->move((W - bDirection->width()) / 2, (H - bDirection->height()) / 2);
    for (QLabel* L : {lSource, lTarget, lProject, lSelected, lFilter})
        L->adjustSize();
    iSource->resize(16, 16);
    iTarget->resize(16, 16);
    lSource->move(bDirection->x() - 6 - lSource->width(), (H - lSource->height()) / 2);
    iSource->move(lSource->x() - 20, (H - 16) / 2);
    lTarget->move(bDirection->geometry().right() + 6, (H - lTarget->height()) / 2);
    iTarget->move(lTarget->geometry().right() + 4, (H - 16) / 2);
    lSelected->move(W - lSelected->width() - 6, (H - lSelected->height()) / 2);
    lSelected->setVisible(!lSelected->text().isEmpty());
    bExpandContract->move(2, (H - bExpandContract->height()) / 2);
    // With a filter text showing, the project name moves to the second row and can start at the
    // edge. Otherwise it shares the first row with the expand button and starts after it: 2 + 22
    // gives a right edge of 23, so the name begins at 29.
    const int ProjectLeft = FilterShown ? 4 : bExpandContract->geometry().right() + 6;
    lProject->move(ProjectLeft, FilterShown ? H : (H - lProject->height()) / 2);
    // On a narrow strip the space can turn negative, hence the floor of zero. Below 11 pixels the
    // label is hidden, as no readable part of the name would fit.
    lProject->resize(qMax(0, iSource->x() - 6 - ProjectLeft), lProject->height());
    lProject->setVisible(lProject->width() >= 11);
    if (FilterShown) {
        lFilter->move(W - lFilter->width() - 6, H);
        iFilter->move(lFilter->x() - 18, H);
    }
    if (FCurDirIndex == 1) LayoutSwitchRow();
}

void TfSchemaCompare::SetStatus() {
    iSum->setText(QStringLiteral(" %1").arg(Records.TotalSame));
    iAdded->setText(QStringLiteral(" %1").arg(Records.TotalNIT));
    iDiff->setText(QStringLiteral(" %1").arg(Records.TotalDiff));
    iDelete->setText(QStringLiteral(" %1").arg(Records.TotalNIS));
    // Equal rows do not count here: one row that differs or stands on one side only is enough to
    // keep the direction button in use. With no results all totals are zero and the equal sign
    // shows.
    if (Records.TotalDiff + Records.TotalNIT + Records.TotalNIS > 0) {
        bDirection->setText(FCurDirIndex == 0 ? QStringLiteral("\u21d2") : QStringLiteral("\u21d0"));
        bDirection->setToolTip(QStringLiteral("Change compare and scripting direction"));
        bDirection->setEnabled(true);
    } else {
        bDirection->setText(QStringLiteral("="));
        bDirection->setToolTip(QStringLiteral("Schema equal - Nothing to script"));
        // An equal compare has nothing to switch.
        bDirection->setEnabled(false);
    }
    // The second button belongs to the reversed view, so it points left unless the schemas are
    // equal. Hint and enabled state are copied, so the two cannot disagree; the first button must
    // be set before this.
    bSDirection->setText(bDirection->text() == u"=" ? QStringLiteral("=") : QStringLiteral("\u21d0"));
    bSDirection->setToolTip(bDirection->toolTip());
    bSDirection->setEnabled(bDirection->isEnabled());
}

// ---- messages ----

bool TfSchemaCompare::IsOwnMessage(const TMessageRec& Message) const {
    return CurPMItem && Message.LParam == CurPMItem->ID && !ProgramClosing() && !Destroying() && !FClosed;
}

// Reacts to messages by their number. Only some cases ask IsOwnMessage; the rest act whichever
// item the message names, such as a saved project, which may have changed the names in the
// caption. Numbers not listed go on to HandleOnCompMessage, so a new case must be added above the
// default.
void TfSchemaCompare::HandleMessage(TMessageRec& Message) {
    if (FClosed || Destroying()) return;
    switch (Message.Msg) {
    case ZM_TabActivated:
        // The selection shows and lays out the tab after this message: the help's dimmed copy of the tab waits.
        QMetaObject::invokeMethod(
            this,
            [Self = QPointer<TfSchemaCompare>(this)] {
                if (Self) Self->PMSelected();
            },
            Qt::QueuedConnection);
        break;
    case ZM_FilterPanel:
        if (IsOwnMessage(Message)) ShowFilter();
        break;
    case ZM_RunFilter:
        FilterPass();
        break;
    case ZM_FocusObjectKind:
        JumpToObjectType(Message.Text);
        break;
    case ZM_DisplayOptions:
        if (IsOwnMessage(Message)) ShowDisplay();
        break;
    case ZM_RunState:
        // Progress text matters only while this tab waits and its overlay is up. It is kept in
        // FWaitText as well, so that an overlay made later starts with the latest text.
        if (FPending && IsOwnMessage(Message) && DimForm && CurPMItem->Running) {
            FWaitText = CurPMItem->UpdateMsg.isEmpty() ? QStringLiteral("Waiting for results..") : CurPMItem->UpdateMsg;
            DimForm->UpdateWaitMsg(FWaitText);
        }
        break;
    case ZM_ScriptTabClosed:
        if (IsOwnMessage(Message)) ScriptTabClosed();
        break;
    case ZM_ProjectSaved:
    case ZM_EditorSaved:
        if (!FPending && !ProgramClosing()) {
            RefreshTabCaption();
            if (OnCaptionChanged) OnCaptionChanged();
        }
        break;
    default:
        HandleOnCompMessage(Message);
        break;
    }
}

void TfSchemaCompare::ShowFilter() {
    AddTrace(6191);
    if (FPending || !bFilter->DropDownPanel()) return;
    if (bFilter->IsPanelVisible())
        bFilter->HidePanel();
    else
        bFilter->ShowPanel();
}

void TfSchemaCompare::ShowDisplay() {
    AddTrace(6192);
    if (FPending || !bDisplayOptions->DropDownPanel()) return;
    if (bDisplayOptions->IsPanelVisible())
        bDisplayOptions->HidePanel();
    else
        bDisplayOptions->ShowPanel();
}

// Called when the tab is selected. It shows the one-time help, or otherwise just gives the tree
// the focus. The result is -1 when no help was shown, the dialog's answer when it was, 0 when the
// tab went away during the wait, and mrCancel when the program is closing.
int TfSchemaCompare::PMSelected() {
    AddTrace(6193);
    if (!isVisible() || ProgramClosing() || Destroying() || FClosed) return -1;
    try {
        // The help is due only when the setting does not hide it and it has not been shown in this
        // run. Without settings there is nowhere to record the answer, so it is skipped too.
        if (!FSettings || FSettings->HideFirstSchema() || FSettings->DoneFirstSchema) {
            if (!FPending && Model->rowCount() > 0) MakeFirstFocusNode(false);
            return -1;
        }
        // Over the waiting tab the help would dim a dimmed picture: it shows once the result is drawn.
        if (FPending) {
            FTipsAfterLoad = true;
            return -1;
        }
        const QPointer<TfSchemaCompare> Self(this);
        QCoreApplication::processEvents();
        // A name in FToken means the help is already open, started by a call that ran while events
        // were processed; a second one must not open over it.
        if (!Alive(Self) || !FToken.isEmpty()) return Alive(Self) ? -1 : (ProgramClosing() ? mrCancel : 0);
        // The focused row's definitions are part of the picture the help dims.
        if (FocusTimer->isActive()) FocusTimerTick();
        // The dialog belongs to the tab: if the tab goes while the help waits, the dialog goes with it.
        QPointer<TfRemberDlg> Dlg = new TfRemberDlg(this);
        Dlg->Load(rmFirstSchema, false);
        Dlg->cbNoShow->setChecked(true);
        FToken = QStringLiteral("warndlg") + QString::number(QRandomGenerator::global()->bounded(1000000000));
        // The wait reads the name until it ends: a copy, since the tab (and its field) may go meanwhile.
        const QString Token = FToken;
        const int Result = ShowDimModal(Token, this, PM, Dlg);
        // The tab may have closed, or the program begun closing, while the help waited.
        if (!Alive(Self) || !Dlg) return ProgramClosing() ? mrCancel : 0;
        if (ProgramClosing()) return mrCancel;
        // FSettings and the form are used only after the checks above. Both flags are set, so the
        // help does not return in this run even if the user clears the box.
        FSettings->WriteHideFirstSchema(Dlg->cbNoShow->isChecked());
        FSettings->DoneFirstSchema = true;
        FToken.clear();
        Dlg->deleteLater();
        if (!FPending && Model->rowCount() > 0) MakeFirstFocusNode(false);
        return Result;
    } catch (const std::exception& E) {
        LogSkipped("the first-schema help", E);
        return -1;
    }
}

// ---- focus and definitions ----

void TfSchemaCompare::StartFocusTimer() {
    if (ChangingFocus)
        ReFocus = true;
    else
        FocusTimer->start();
}

// Shows the definitions of the current row, then stops the timer, which would otherwise repeat.
// ChangingFocus keeps a tick from starting inside another one. If the focus moved in the meantime,
// ReFocus keeps the timer going and the next tick, 35 ms later, shows the newer row.
void TfSchemaCompare::FocusTimerTick() {
    if (ChangingFocus) return;
    const QModelIndex Current = vtResults->currentIndex();
    if (Current.isValid()) {
        ChangingFocus = true;
        ShowFocusedDefinition(Current);
    }
    if (!(ReFocus && !ProgramClosing())) FocusTimer->stop();
    ChangingFocus = false;
    ReFocus = false;
}

// Exceptions end here and are posted without troubling the user, so one object that cannot be
// described does not leave ChangingFocus set in FocusTimerTick. Group rows have no record and are
// passed over, which leaves the last definition on screen.
void TfSchemaCompare::ShowFocusedDefinition(const QModelIndex& Row) {
    try {
        TResult* R = Model->RecordAt(Row);
        if (!R || !Project || !Project->CompareResults()) return;
        DisplayCompare(GetDefinitionText(R->CResult, true), GetDefinitionText(R->CResult, false), R->CResult);
    } catch (const std::exception&) {
        PostSilentError(QStringLiteral("Show Definition"), std::current_exception());
    }
}

// Shows both texts in the definition pane. The pane is created on the first call and kept, so a
// tab whose rows are never focused does without it. Nothing happens while a load is pending, as
// the managers it borrows may be gone.
void TfSchemaCompare::DisplayCompare(const QString& SourceText, const QString& TargetText, TCompareResult* Result) {
    if (Destroying() || FPending || ProgramClosing()) return;
    ++DisplayBuilds;
    if (!CD) {
        CD = new TfCompareDisplay(pDetails);
        pDetails->layout()->addWidget(CD);
        // The host is a member because the display keeps a bare pointer to it; it has to live as
        // long as the form uses the pane.
        FDisplayHost = std::make_unique<TDisplayHost>(this);
        CD->SchemaCompare = FDisplayHost.get();
        FDisplayStale = true;
    }
    // The display borrows the script managers: a load that made new ones must hand them over.
    if (FDisplayStale && Project) {
        TSchema* Src = Project->SourceSchema();
        CD->Initialise(Src, Project->TargetSchema(), Project->OptionsIfAny(), SMSource.get(), SMTarget.get());
        // The tabs follow the source's server type. Without a source schema, or with a type not
        // named here, the SQL Server set is used.
        CD->TabsMode = !Src                            ? tmoSQLSvr
                       : Src->SchemaType() == ltOracle ? tmoOracle
                       : Src->SchemaType() == ltMySQL  ? tmoMySQL
                                                       : tmoSQLSvr;
        FDisplayStale = false;
    }
    CD->Load(SourceText, TargetText, Result);
    if (CompareFilter) {
        // Filters on object data are marked in the text, as they are the ones that matched
        // something inside a definition. Filters on other properties have no place to point to
        // there.
        for (int I = 0; I < CompareFilter->Count(); ++I) {
            const TFilterItem* Item = CompareFilter->GetItem(I);
            if (Item && Item->FilterObject == fioData)
                CD->AddSearchTerm(Item->Value, static_cast<int>(Item->FilterOperator), Item->IgnoreCase);
        }
    }
    // A deep find shows where its text stands in the definitions.
    if (FActiveSearch && mDeepSearch->isChecked() && !eFind->text().isEmpty())
        CD->AddSearchTerm(eFind->text(), bRegEx->Down() ? foRegEx : foContains, !mCaseSensitive->isChecked());
    // The mark of a find belongs to the row it led to. Cleared here, so that rows the user then
    // walks to do not carry it.
    FActiveSearch = false;
    lDetailsCaption->hide();
    CD->show();
}

// Keeps the pane for reuse and only swaps it for the caption. If no row has yet been shown there
// is no pane, and the caption is already there.
void TfSchemaCompare::HideDisplay() {
    if (!CD) return;
    CD->hide();
    lDetailsCaption->show();
}

// Returns the script text of one side of a result. An object that exists on one side only gives an
// empty text for the other. The text comes from that side's manager, so it is also empty when
// CreateScriptManagers made none.
QString TfSchemaCompare::GetDefinitionText(const TCompareResult* Result, bool Source) {
    if (!Result) return QString();
    TBasicObject* Object = Source ? Result->Source : Result->Target;
    if (!Object) return QString();
    TScriptManager* M = Source ? SMSource.get() : SMTarget.get();
    if (dynamic_cast<TGeneralDefinition*>(Object)) return M ? M->Describe(Object) : QString();
    if (!dynamic_cast<TBaseObject*>(Object))
        return QStringLiteral("Internal Error: Cannot calculate the schema definition for this object type");
    if (!M) return QString();
    // Two tables that both escalate locks to the table show no LOCK_ESCALATION line while described.
    auto* Options = Project && Project->OptionsIfAny()
                        ? dynamic_cast<TSQLSvrTableOptions*>(Project->OptionsIfAny()->ReadTableOptions())
                        : nullptr;
    // Despite its name this holds the current ignore setting, so that it can be put back after the
    // description. The options object is shared with the rest of the project, so the temporary
    // change below must not outlast this call.
    ShowLockEscalation = Options && Options->IgnoreLockEscalation();
    const auto* S = dynamic_cast<const TSQL2008Table*>(Result->Source);
    const auto* T = dynamic_cast<const TSQL2008Table*>(Result->Target);
    const bool Special = Options && S && T && S->LockEscalation == leTable && T->LockEscalation == leTable;
    if (Special) Options->SetIgnoreLockEscalation(true);
    QString Text;
    try {
        Text = M->Describe(Object);
    } catch (...) {
        // Restored on the failing path as well, before the exception goes on; otherwise the ignore
        // setting would stay on for later work with the same options.
        if (Special) Options->SetIgnoreLockEscalation(ShowLockEscalation);
        throw;
    }
    if (Special) Options->SetIgnoreLockEscalation(ShowLockEscalation);
    return Text;
}

// Gives the tree a focused row and its definition. Without Force a current result row is kept and
// its definition is shown at once. With Force, or on a group row, the first result becomes
// current, and that change brings the definition by way of the timer. With no results the pane is
// hidden.
void TfSchemaCompare::MakeFirstFocusNode(bool Force) {
    const QModelIndex Kept = vtResults->currentIndex();
    if (!Force && Kept.isValid() && Model->RecordAt(Kept)) {
        ShowFocusedDefinition(Kept);
    } else {
        const QModelIndex First = Model->FirstResultRow();
        if (First.isValid()) {
            vtResults->scrollTo(First);
            vtResults->selectionModel()->setCurrentIndex(First, QItemSelectionModel::ClearAndSelect |
                                                                    QItemSelectionModel::Rows);
            vtResults->viewport()->update();
        } else {
            HideDisplay();
        }
    }
    // Asking for the focus is limited to a tree on screen, so a tab that finishes loading in the
    // background does not take the keyboard.
    if (vtResults->isVisible() && vtResults->isEnabled()) vtResults->setFocus();
}

// ---- closing ----

bool TfSchemaCompare::FormCloseQuery() {
    AddTrace(6194);
    if (!CurPMItem) return true;
    // Holds back FocusTimerTick while the question is open, so no definition is built under the
    // dialog. A "no" releases it again; after a "yes" FormClose stops the timer.
    ChangingFocus = true;
    if (!CurPMItem->Scripting && !CurPMItem->DataScripting) {
        CurPMItem->RunStyle = ProjectListTypes::rsNormal;
        return true;
    }
    const QPointer<TfSchemaCompare> Self(this);
    const int Answer = ShowMsgDlg(
        QStringLiteral("CloseScript2"), this, PM, QStringLiteral("Script Running"),
        QStringLiteral("A script is currently executing and closing this tab will also terminate the script possibly "
                       "leaving your database in an unexpected state. Are you sure you want to close now?"),
        bttYesNo);
    // If the tab or the program went away during the question there is nothing left to protect,
    // and no member may be read any more.
    if (!Alive(Self)) return true;
    if (Answer != mrYes) {
        ChangingFocus = false;
        return false;
    }
    if (!Destroying() && !ProgramClosing()) {
        BroadcastToForms(MakeMessageRec(ZM_StopScript, 0, CurPMItem->ID), false);
        CurPMItem->RunStyle = ProjectListTypes::rsNormal;
    }
    return true;
}

void TfSchemaCompare::FormClose() {
    if (FClosed) return;
    AddTrace(6195);
    // Has to come before FClosed is set, because SaveLayout returns at once on a closed form. It
    // also needs the header and the splitter as the user left them.
    SaveLayout(true);
    FClosed = true;
    FocusTimer->stop();
    ChangingFocus = false;
    if (!FToken.isEmpty()) UnregisterDialog(FToken);
    if (DimForm) DimForm->Close();
    if (bAlerts->IsPanelVisible()) bAlerts->HidePanel();
    // Same order as in Pending: mark the display stale, free the managers, detach the model, then
    // clear the records it pointed to.
    FDisplayStale = true;
    SMSource.reset();
    SMTarget.reset();
    Model->SetRecords(nullptr, nullptr, nullptr);
    Records.Clear();
    // The reversed direction survives closing only if the settings say so. Without settings it is
    // put back as well.
    if (CurPMItem && !(FSettings && FSettings->ReadKeepSwitchState())) {
        CurPMItem->WriteSwitchActive(false);
        CurPMItem->DidSwitch = false;
    }
}

void TfSchemaCompare::closeEvent(QCloseEvent* Event) {
    // FormClose returns at once when it has already run, so it does no harm if the owner called it
    // before closing the widget.
    FormClose();
    QWidget::closeEvent(Event);
}

void TfSchemaCompare::resizeEvent(QResizeEvent* Event) {
    QWidget::resizeEvent(Event);
    FormResize();
}

// Shrinks the toolbar's buttons step by step as the tab narrows. The single script button is small
// in states 3, 6 and 7, the alerts button is large in 0 and 1, and the log button is large in 0
// only. State 7 also lowers the small ones from 25 to 20 pixels.
void TfSchemaCompare::SetToolStates() {
    // isHidden tells whether the button itself was hidden. isVisible would also be false for each
    // button of a tab not on screen, and the state would then be worked out without them.
    const bool Alerts = !bAlerts->isHidden(), Log = !bLog->isHidden();
    const int State = OtherToolState(width(), Alerts, Log);
    const bool Compact = CompactDependButtons(width(), Alerts, Log);
    for (TGradButton* B : {bIgnoreDep, bAllowDrops})
        B->setFixedHeight(Compact ? 24 : 55);
    // Taken from a button that this method does not resize, so the height does not depend on the
    // sizes set in an earlier call.
    const int Large = bDisplayOptions->sizeHint().height();
    // Large buttons carry their caption, small ones only their picture.
    const auto Size = [Large](TGradButton* B, bool IsLarge, int SmallHeight) {
        B->setFixedSize(IsLarge ? QSize(47, Large) : QSize(22, SmallHeight));
        B->SetShowCaption(IsLarge);
        B->SetShowImage(!IsLarge);
    };
    const int SmallHeight = State == 7 ? 20 : 25;
    Size(bSingleScript, State != 3 && State != 6 && State != 7, SmallHeight);
    Size(bAlerts, State == 0 || State == 1, SmallHeight);
    Size(bLog, State == 0, SmallHeight);
}

void TfSchemaCompare::FormResize() {
    // Before the first load there is no layout, and during a wait the controls are hidden, so
    // there is nothing to place. A resize missed this way is made up for by LayoutAtSize in Load.
    if (Destroying() || FPending || ProgramClosing() || !CompareLayout) return;
    SetInfoLayoutSizes();
    SetToolStates();
    FLastKnownWidth = width();
    // The stored split is taken once per load, when the tab first has its size.
    if (FLastKnownFormHeight == 0 && CompareLayout->SplitHeight > 0) {
        FLastKnownFormHeight = height();
        if (CompareLayout->IsNew)
            SetEvenColumns();
        else
            SetLayout();
    }
}

void TfSchemaCompare::ApplySplit() {
    // The results area: the stored tree height when it is sensible, else the stored area height, else 70%.
    const int Client = height() > 0 ? height() : 600;
    const QWidget* Main = window();
    const int MainHeight = Main && Main != this ? Main->height() : Client;
    int Top = int(Client * 0.7);
    // The tree height is sensible between 30 and three quarters of the window. In a window 800
    // high, a stored 300 with a strip of 25 gives a results area of 325; a stored 700 is over the
    // limit of 600, so the stored area height is tried, and failing that 70% of the form.
    if (CompareLayout->SplitHeight > 30 && CompareLayout->SplitHeight < MainHeight * 3 / 4)
        Top = CompareLayout->SplitHeight + gpInfo->height();
    else if (CompareLayout->TopHeight > 49)
        Top = CompareLayout->TopHeight;
    // The splitter shares out exactly what it has, so the other part gets the rest of that; a handle just shown
    // takes its width from the parts only when the splitter next lays them out, so it is counted here.
    const QSplitterHandle* Handle = MainSplit->handle(1);
    const int HandleRoom = Handle && !Handle->isHidden() ? MainSplit->handleWidth() : 0;
    int Room = MainSplit->height() - HandleRoom;
    // The splitter has no height before its first layout, so the room is estimated from the form
    // less the toolbar and the handle.
    if (Room <= 0) Room = Client - PM->height() - MainSplit->handleWidth();
    // The details part gets the rest, but at least 40 pixels, so a stored height from a larger
    // window cannot push it out of sight.
    MainSplit->setSizes({Top, qMax(40, Room - Top)});
}

bool TfSchemaCompare::eventFilter(QObject* Watched, QEvent* Event) {
    // FilterEvent is asked first and may consume the event; the resize work below is then skipped.
    if (FilterEvent(Watched, Event)) return true;
    if (Watched == gpInfo && Event->type() == QEvent::Resize && !FPending && !Destroying()) SetInfoLayoutSizes();
    if (Watched == vtResults->viewport() && Event->type() == QEvent::Resize) {
        Delegate->ClientWidth = TreeClientWidth();
        const auto* R = static_cast<QResizeEvent*>(Event);
        // A tab laid out while hidden gets one resize when shown, without its former size: the columns then
        // spring from the width they fill.
        const int Before = R->oldSize().width() > 0 ? R->oldSize().width() : vtResults->header()->length();
        // The difference in width goes to the spring columns, which keeps the columns as wide in
        // total as the viewport. A change of height alone gives 0, which SpringColumns ignores.
        SpringColumns(R->size().width() - Before);
    }
    return QWidget::eventFilter(Watched, Event);
}

void TfSchemaCompare::SpringColumns(int Delta) {
    // The owner and name columns take up a change of the tree's width between them, as springs.
    if (Delta == 0 || FUpdatingLayout || !CompareLayout) return;
    static const int Springs[] = {rcSourceOwner, rcSourceName, rcTargetOwner, rcTargetName};
    QHeaderView* H = vtResults->header();
    FUpdatingLayout = true;
    int Left = Delta;
    // Each of the first three takes a quarter and the last takes whatever remains, so rounding is
    // not lost: 10 pixels become 2, 2, 2 and 4. Left falls by the change really made. If the first
    // column is already at its least width of 20 and 8 pixels must go, the changes are 0, -2, -2
    // and -4.
    for (int I = 0; I < 4; ++I) {
        const int Share = I == 3 ? Left : Delta / 4;
        const int Old = H->sectionSize(Springs[I]);
        const int New = qMax(20, Old + Share);
        H->resizeSection(Springs[I], New);
        Left -= New - Old;
    }
    FUpdatingLayout = false;
}

int TfSchemaCompare::TreeClientWidth() const {
    return vtResults->viewport()->width();
}

// ---- the result tree ----

void TfSchemaCompare::UseProjectLayout() {
    CompareLayout = nullptr;
    if (auto* List = CurPMItem ? dynamic_cast<TProjectList*>(CurPMItem->Collection()) : nullptr)
        CompareLayout = List->SysLayout()->CompareLayoutsList()->GetProjectLayout(CurPMItem->ID);
    if (!CompareLayout) {
        // A list item outside a project list keeps a layout of its own.
        if (!FOwnLayout) {
            FOwnLayout = std::make_unique<TCompareLayout>();
            FOwnLayout->RevertToFactoryDefault();
            FOwnLayout->IsNew = true;
        }
        CompareLayout = FOwnLayout.get();
    }
    Fill();
}

// Rebuilds the rows from the project's results and the layout's grouping. The model is detached
// while Records changes and attached again at the end. Without results the tree and the details
// are hidden, a caption takes their place and the counts show zero.
void TfSchemaCompare::Fill() {
    HideDisplay();
    Model->SetRecords(nullptr, nullptr, nullptr);
    Records.Clear();
    TCompareResults* Results = Project ? Project->CompareResults() : nullptr;
    if (!Results) {
        vtResults->hide();
        pDetails->hide();
        if (MainSplit->handle(1)) MainSplit->handle(1)->hide();
        lResultsCaption->setText(QStringLiteral("No Compare Results Available"));
        lResultsCaption->show();
        SetStatus();
        return;
    }
    FillResultLists(Results, CompareLayout ? CompareLayout->GroupStyle : gsNone, Records);
    bLog->setVisible(Results->LogFile && !Results->LogFile->isEmpty());
    Model->SetShowModDate(CompareLayout && CompareLayout->ShowModDate);
    // Rows of one height let the view place any row without measuring those above it; the taller date rows do not
    // match the group rows.
    vtResults->setUniformRowHeights(!Model->ShowModDate());
    // Told before the records are attached, so that the first drawing already shows the sides in
    // the right direction.
    Model->SetReversed(CurPMItem && CurPMItem->SwitchActive());
    Model->SetRecords(&Records, Project->SourceSchema(), Project->TargetSchema());
    // Group rows draw across the whole row.
    for (int R = 0; Model->Grouped() && R < Model->rowCount(); ++R)
        vtResults->setFirstColumnSpanned(R, QModelIndex(), true);
    SetStatus();
}

// Sorts by a code that is one higher than the clicked column. The layout stores the code plus one,
// negative for descending, so that 0 can mean unsorted. A descending click on column 2 gives code
// 3 and stores -4; a later load passes 4 - 1 = 3 with FromClick false, which is the same code
// again. An empty tree returns early and keeps the stored sort.
void TfSchemaCompare::GoSort(int HitCol, bool Desc, bool FromClick) {
    if (Destroying() || FPending || ProgramClosing() || Model->rowCount() == 0) return;
    AddTrace(6196);
    const int Code = FromClick ? HitCol + 1 : HitCol;
    ActiveSortCol = Code;
    ActiveSortDir = Desc ? 1 : 0;
    const int Column = Code <= 0 ? -1 : TCompareResultModel::ColumnOfCode(Code);
    vtResults->header()->setSortIndicator(Column, Desc ? Qt::DescendingOrder : Qt::AscendingOrder);
    Model->SortByCode(Code, Desc);
    if (CompareLayout) CompareLayout->ResultsSort = Code <= 0 ? 0 : (Desc ? -(Code + 1) : Code + 1);
}

void TfSchemaCompare::HeaderClick(int Column) {
    // The selection column and clicks with Ctrl held do not sort.
    if (Column < 0 || Column == rcSelect || (QGuiApplication::keyboardModifiers() & Qt::ControlModifier)) return;
    const bool WasDesc = vtResults->header()->sortIndicatorSection() == Column &&
                         vtResults->header()->sortIndicatorOrder() == Qt::DescendingOrder;
    // The first click on a column sorts it ascending; each further one flips it.
    const bool Desc = vtResults->header()->sortIndicatorSection() == Column ? !WasDesc : false;
    GoSort(Column, Desc, true);
}

void TfSchemaCompare::HeaderRightClick(int Column) {
    // A click beside the last column arrives as -1.
    if (Column < 0 || Column >= rcColumnCount) return;
    Model->SetAlignment(Column, NextAlignment(Model->Alignment(Column)));
    SaveLayout(true);
}

// Style 0 opens the groups, 1 closes them, and any other value flips each group on its own. A list
// without groups is left alone. Updates are held back so that the tree is drawn once at the end.
void TfSchemaCompare::ExpandContract(int Style) {
    if (!Model->Grouped()) return;
    vtResults->setUpdatesEnabled(false);
    // The group rows only: expanding all would also mark every result row expanded, one persistent index each,
    // which the next model reset has to drop again.
    if (Style == 0)
        vtResults->expandToDepth(0);
    else if (Style == 1)
        vtResults->collapseAll();
    else
        for (int R = 0; R < Model->rowCount(); ++R) {
            const QModelIndex I = Model->index(R, 0);
            vtResults->setExpanded(I, !vtResults->isExpanded(I));
        }
    vtResults->setUpdatesEnabled(true);
}

// Handles the choices of the display panel: 0 to 2 pick a grouping, 20 to 22 put back a default or
// an earlier look. Any other number leaves before something is changed. The tree is then rebuilt
// in the order Load uses: rows, layout, groups, labels, sort, focus.
void TfSchemaCompare::ChangeGroupStyle(int NewStyle) {
    AddTrace(6197);
    if (!CompareLayout) return;
    switch (NewStyle) {
    case 0:
        CompareLayout->GroupStyle = gsNone;
        break;
    case 1:
        CompareLayout->GroupStyle = gsObjects;
        break;
    case 2:
        CompareLayout->GroupStyle = gsDifferences;
        break;
    case 20:
        if (auto* List = CurPMItem ? dynamic_cast<TProjectList*>(CurPMItem->Collection()) : nullptr) {
            TCompareLayouts* L = List->SysLayout()->CompareLayoutsList();
            L->RevertToDefault(L->FindLayoutIndex(CompareLayout));
        } else {
            CompareLayout->RevertToFactoryDefault();
        }
        break;
    case 21:
        CompareLayout->RevertToV6Look();
        break;
    case 22:
        CompareLayout->RevertToV5Look();
        break;
    default:
        return;
    }
    // Marks the layout as one without settled widths; FormResize then gives it even columns if the
    // split has not been applied yet.
    CompareLayout->IsNew = true;
    HideDisplay();
    Fill();
    SetLayout();
    if (CompareLayout->ExpandAll) ExpandContract(0);
    SetInfoLayout();
    if (CompareLayout->SaveSort && CompareLayout->ResultsSort != 0)
        GoSort(qAbs(CompareLayout->ResultsSort) - 1, CompareLayout->ResultsSort < 0, false);
    vtResults->viewport()->update();
    MakeFirstFocusNode(true);
}

void TfSchemaCompare::SaveLayout(bool CheckAuto) {
    // FUpdatingLayout is set while code moves columns or the split, so half-applied sizes are
    // never stored. FSaveLayoutOff does the same until Load has finished. FClosed bars saves after
    // the records are gone.
    if (!CompareLayout || FSaveLayoutOff || FUpdatingLayout || FClosed) return;
    if (CheckAuto && !CompareLayout->AutoSave) return;
    FUpdatingLayout = true;
    QString Order, Align, Widths;
    QHeaderView* H = vtResults->header();
    for (int C = 0; C < rcColumnCount; ++C) {
        // Written by logical column: the first entry is the place at which column 0 is shown. No
        // separator is used, so the places must be single digits; the widths have a comma after
        // each.
        Order += QString::number(H->visualIndex(C));
        Align += AlignLetter(Model->Alignment(C));
        Widths += QString::number(H->sectionSize(C)) + u',';
    }
    CompareLayout->ColumnsOrder = Order;
    CompareLayout->ColumnsAlign = Align;
    CompareLayout->ColumnsWidths = Widths;
    // From the splitter, which holds a new split at once; the widgets take it only when the layout runs.
    const QList<int> Sizes = MainSplit->sizes();
    const int Top = Sizes.isEmpty() ? pResults->height() : Sizes.first();
    CompareLayout->TopHeight = Top;
    // The height of the strip is taken off here and added again in ApplySplit, so the tree gets
    // back the same height even if the strip has one row now and two later.
    CompareLayout->SplitHeight = Top - (gpInfo->isHidden() ? 0 : gpInfo->height());
    FUpdatingLayout = false;
}

// Applies the stored column order, widths, alignments and split to the controls. FUpdatingLayout
// keeps the changes from being saved back or being taken for the user's own, and must be cleared
// before SetEvenColumns, which saves.
void TfSchemaCompare::SetLayout() {
    if (!CompareLayout) return;
    FUpdatingLayout = true;
    setUpdatesEnabled(false);
    QHeaderView* H = vtResults->header();
    const QList<int> Widths = ParseColumnWidths(CompareLayout->ColumnsWidths, rcColumnCount);
    Model->SetReversed(CurPMItem && CurPMItem->SwitchActive());
    const QList<int> Positions = ParseColumnOrder(CompareLayout->ColumnsOrder, rcColumnCount);
    // Positions are applied lowest first so that each column reaches its place.
    for (int P = 0; P < rcColumnCount; ++P)
        for (int C = 0; C < rcColumnCount; ++C)
            if (Positions[C] == P && H->visualIndex(C) != P) H->moveSection(H->visualIndex(C), P);
    int Total = 0;
    bool AllZero = true;
    for (int C = 0; C < rcColumnCount; ++C) {
        // Widths up to 10 are taken as unset or unusable and are not applied, though they do count
        // in the total.
        if (Widths[C] > 10) H->resizeSection(C, Widths[C]);
        Total += Widths[C];
        AllZero = AllZero && Widths[C] == 0;
        const Qt::Alignment Default = C == rcType || C == rcStatus || C == rcSelect ? Qt::AlignHCenter : Qt::AlignLeft;
        // A stored text shorter than the columns gives an empty letter for the rest, and
        // AlignFromLetter gets the column's default to go with it.
        Model->SetAlignment(
            C, AlignFromLetter(C < CompareLayout->ColumnsAlign.size() ? CompareLayout->ColumnsAlign[C] : QChar(),
                               Default));
    }
    ApplySplit();
    setUpdatesEnabled(true);
    FUpdatingLayout = false;
    // Stored widths count only if they fill the tree exactly. A layout saved in a window of
    // another width, or one with no widths yet, gets even columns instead.
    if (AllZero || Total != TreeClientWidth()) SetEvenColumns();
}

void TfSchemaCompare::SetEvenColumns() {
    FUpdatingLayout = true;
    // The Type column shows its widest kind name beside its picture; an owner column with no owner (MySQL has none)
    // is only as wide as its title.
    const QFontMetrics Text = vtResults->fontMetrics();
    int TypeNeed = 0;
    bool SourceOwners = false, TargetOwners = false;
    QSet<int> Kinds;
    for (const auto& Row : Records.ResultList) {
        // Each kind is measured once: a large schema has few kinds.
        if (!Kinds.contains(Row->TypeImgID)) {
            Kinds.insert(Row->TypeImgID);
            TypeNeed = qMax(TypeNeed, Text.horizontalAdvance(Model->CellText(*Row, rcType)));
        }
        SourceOwners = SourceOwners || !Row->SourceOwner.isEmpty();
        TargetOwners = TargetOwners || !Row->TargetOwner.isEmpty();
    }
    // The picture and its gaps; a centred Type text starts at the middle of the cell.
    TypeNeed = Model->Alignment(rcType) & Qt::AlignHCenter ? 2 * (TypeNeed + 6) : TypeNeed + 25;
    const auto TitleWidth = [this](int Column) {
        return vtResults->header()->fontMetrics().horizontalAdvance(
                   Model->headerData(Column, Qt::Horizontal).toString()) +
               26;
    };
    // An owner column is passed as -1 as soon as one row has an owner on that side; with none it
    // gets the width of its title plus 26 pixels. The Type column takes the larger of the width
    // kept for this session and the width its texts need.
    const QList<int> W =
        EvenColumnWidths(TreeClientWidth(), qMax(FSessionColZeroSize, TypeNeed),
                         SourceOwners ? -1 : TitleWidth(rcSourceOwner), TargetOwners ? -1 : TitleWidth(rcTargetOwner));
    for (int C = 0; C < rcColumnCount; ++C)
        vtResults->header()->resizeSection(C, W[C]);
    // Cleared before the save, which would otherwise return without storing the new widths.
    FUpdatingLayout = false;
    SaveLayout(true);
}

// Copies one line per result, from the focused row to the end of its group, or the whole group
// when its heading is focused. In a list without groups it runs to the last row. A line names the
// source, the status and the target, leaving out a side that does not exist.
void TfSchemaCompare::CopyGroupItemsToClip() {
    if (FPending) return;
    // Column 0 is used because the code asks for groups and child rows through that column,
    // whichever cell has the focus.
    QModelIndex Start = vtResults->currentIndex().siblingAtColumn(0);
    if (!Start.isValid()) return;
    QModelIndex Parent = Start.parent();
    int FirstRow = Start.row();
    if (Model->GroupAt(Start)) {
        Parent = Start;
        FirstRow = 0;
    }
    QStringList Lines;
    for (int R = FirstRow; R < Model->rowCount(Parent); ++R) {
        const TResult* Row = Model->RecordAt(Model->index(R, 0, Parent));
        if (!Row || !Row->CResult) continue;
        QString Line;
        if (Row->CResult->Source) Line += QStringLiteral("Source: %1 ").arg(Row->CResult->Source->DisplayName());
        Line += Row->CResult->StatusName() + u' ';
        if (Row->CResult->Target) Line += QStringLiteral("Target: %1").arg(Row->CResult->Target->DisplayName());
        Lines.append(Line);
    }
    // With nothing to copy the clipboard keeps what it held.
    if (!Lines.isEmpty()) QGuiApplication::clipboard()->setText(Lines.join(QStringLiteral("\r\n")));
}
