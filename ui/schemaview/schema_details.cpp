/*
 * Runs the details view of one schema object: its script, its property grids and its data query,
 * on tabs that can be moved. SetScriptMgr comes first and picks the script manager by the schema's
 * class; SetObject then fills the editors, decides which tabs are shown and hands over to
 * TabSelected, which brings up the page and fills the grid. The grid model keeps just its row and
 * column counts and reads cells from the current object on demand. ViewLayout, when set, holds the
 * stored layout that SetLayout applies and SaveLayout writes back. DoingRefresh stops new objects
 * and timed loads while the schema is being replaced.
 */
#include "ui/schemaview/schema_details.h"

#include "core/base/errors.h"
#include "core/model/base_schema.h"
#include "core/model/base_table.h"
#include "core/model/general_definition.h"
#include "core/options/options.h"
#include "core/options/script_options.h"
#include "core/options/view_options.h"
#include "core/project/message_ids.h"
#include "core/project/project_list.h"
#include "core/settings/filter_list.h"
#include "core/settings/system_layout_cfg.h"
#include "mysql/mysql_script_manager.h"
#include "oracle/oracle_script_manager.h"
#include "schema/mysql/mysql_schema.h"
#include "schema/oracle/oracle_schema.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "schema/sqlserver/sqlserver_table.h"
#include "sqlserver/sync/sql_script_manager.h"
#include "ui/schemaview/property_grids.h"
#include "ui/schemaview/zoom_detail.h"
#include "widgets/drop_down.h"
#include "widgets/editor/zelvo_edit.h"
#include "widgets/notes.h"

#include <QAction>
#include <QCursor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTabBar>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <exception>

namespace {
// The position of a caption is the tab's ID. The stored tab order writes each index as one digit,
// so that format has room for at most ten tabs.
constexpr int KTabCount = 8;
const char* const KTabCaptions[KTabCount] = {"SQL",         "Columns",  "Indexes",  "Foreign Keys",
                                             "Constraints", "Triggers", "FullText", "Data"};
const QColor KStripColor(0xF3, 0xF8, 0xFE);

// Needs the IDs of the grid tabs to lie in one unbroken range from dtColumns to dtFullText;
// TabSelected indexes its mode table on the same ground.
bool IsGridTab(int ID) {
    return ID >= dtColumns && ID <= dtFullText;
}

// Writes one letter of the option texts of the layout; LetterT reads it back.
QString TF(bool Value) {
    return Value ? QStringLiteral("T") : QStringLiteral("F");
}

// A text that is too short reads as off for the letters it lacks: "TF" is on at 0 and off at 1 and
// beyond.
bool LetterT(const QString& Text, int Pos) {
    return Pos < Text.size() && Text[Pos] == u'T';
}

// The limiter button's pictures: a funnel (26, rows limited), the funnel struck through (20, all rows).
QIcon LimiterIcon(bool On) {
    QPixmap P(16, 16);
    // A new pixmap has undefined content, so it has to be filled before drawing.
    P.fill(Qt::transparent);
    QPainter G(&P);
    G.setRenderHint(QPainter::Antialiasing);
    QPainterPath Funnel;
    Funnel.moveTo(2, 3);
    Funnel.lineTo(14, 3);
    Funnel.lineTo(9.5, 8.5);
    Funnel.lineTo(9.5, 13.5);
    Funnel.lineTo(6.5, 12);
    Funnel.lineTo(6.5, 8.5);
    Funnel.closeSubpath();
    G.setPen(QPen(QColor(40, 90, 160), 1));
    G.setBrush(On ? QColor(100, 150, 220) : QColor(225, 232, 240));
    G.drawPath(Funnel);
    if (!On) {
        G.setPen(QPen(QColor(200, 40, 40), 1.8));
        G.drawLine(QPointF(2.5, 13.5), QPointF(13.5, 2.5));
    }
    return QIcon(P);
}
} // namespace

// ---- data grid header

TGradientHeader::TGradientHeader(QWidget* Parent) : QHeaderView(Qt::Horizontal, Parent) {
    // A QHeaderView made by hand is not clickable until told so, unlike the header a table view
    // creates for itself.
    setSectionsClickable(true);
    setHighlightSections(false);
}

void TGradientHeader::paintSection(QPainter* Painter, const QRect& Rect, int LogicalIndex) const {
    if (!Rect.isValid()) return;
    Painter->save();
    // The cursor position is mapped to the viewport because Rect is in viewport coordinates.
    const bool Hot = underMouse() && Rect.contains(viewport()->mapFromGlobal(QCursor::pos()));
    // The last argument goes by the place on screen and not by the logical column, so it still
    // marks the leftmost section when columns have been moved.
    DrawGradientHeader(*Painter, Rect, Hot, false, false, visualIndex(LogicalIndex) == 0);
    // Only the face is the shared painter's: a light divider keeps the columns apart.
    Painter->setPen(QColor(190, 210, 232));
    Painter->drawLine(Rect.topRight(), Rect.bottomRight());
    QStyleOptionHeader Opt;
    initStyleOption(&Opt);
    // Four pixels on either side keep the caption off the divider.
    Opt.rect = Rect.adjusted(4, 0, -4, 0);
    Opt.section = LogicalIndex;
    Opt.text = model() ? model()->headerData(LogicalIndex, orientation()).toString() : QString();
    Opt.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    Opt.palette.setColor(QPalette::ButtonText, Qt::black);
    // CE_HeaderLabel draws the caption without a header face, so the gradient painted above is not
    // covered.
    style()->drawControl(QStyle::CE_HeaderLabel, &Opt, Painter, this);
    Painter->restore();
}

// ---- property grid model

TPropGridModel::TPropGridModel(TfSchemaDetails* Form) : QAbstractTableModel(Form), FForm(Form) {}

// The model is flat: Qt expects a table model to report no rows below a valid index.
int TPropGridModel::rowCount(const QModelIndex& Parent) const {
    return Parent.isValid() ? 0 : FRows;
}

int TPropGridModel::columnCount(const QModelIndex& Parent) const {
    return Parent.isValid() ? 0 : FCols;
}

// Looks up captions and cells anew for each call from the form's current object and mode, and
// caches nothing but the counts. A change of either therefore needs a Reset, or the view would ask
// for rows of the old list.
QVariant TPropGridModel::data(const QModelIndex& Index, int Role) const {
    if (!Index.isValid()) return {};
    const TGridSource Src{FForm->Details, FForm->MasterSchema, FForm->ScriptManager.get(), FForm->FOptions};
    const QVector<TGridColumn> Cols = GridColumns(FForm->CurrentDisplayMode(), Src);
    const bool Check = Index.column() < Cols.size() && Cols[Index.column()].Check;
    if (Role == Qt::DisplayRole) return GridCellText(FForm->CurrentDisplayMode(), Src, Index.column(), Index.row(), 0);
    // The check marker of the column grid: image 6 checked, 5 not.
    if (Role == Qt::UserRole) return GridCellText(FForm->CurrentDisplayMode(), Src, Index.column(), Index.row(), 1);
    // Limited to the column mode, because the "Unique" and "Active" columns carry the Check flag
    // too but show Yes or No as text. A nullable column gives "1" and is drawn checked.
    if (Role == Qt::CheckStateRole && Check && FForm->CurrentDisplayMode() == gdmColumn)
        return GridCellText(FForm->CurrentDisplayMode(), Src, Index.column(), Index.row(), 1) == u"1" ? Qt::Checked
                                                                                                      : Qt::Unchecked;
    if (Role == Qt::TextAlignmentRole && Check) return int(Qt::AlignCenter);
    return {};
}

QVariant TPropGridModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
    if (Orientation != Qt::Horizontal || Role != Qt::DisplayRole) return {};
    const TGridSource Src{FForm->Details, FForm->MasterSchema, FForm->ScriptManager.get(), FForm->FOptions};
    const QVector<TGridColumn> Cols = GridColumns(FForm->CurrentDisplayMode(), Src);
    return Section < Cols.size() ? Cols[Section].Caption : QVariant();
}

// The begin and end calls make the views forget their current index and selection, which is why
// SetGrid selects the first row again afterwards.
void TPropGridModel::Reset(int Rows, int Cols) {
    beginResetModel();
    FRows = Rows;
    FCols = Cols;
    endResetModel();
}

// ---- the form

TfSchemaDetails::TfSchemaDetails(QWidget* Parent)
    : QWidget(Parent), TMessageReceiver(QStringLiteral("TfSchemaDetails")),
      Clock([] { return QDateTime::currentDateTime(); }) {
    setObjectName(QStringLiteral("fSchemaDetails"));
    // Has to come before SetLimiterLook, which reads the button made here.
    BuildControls();
    BuildMenus();
    SetLimiterLook();
}

TfSchemaDetails::~TfSchemaDetails() {
    SetDestroying();
    // Keeps the tab handler and the note windows quiet while the controls are being taken down.
    FClosing = true;
    if (!ActiveReplaceDlg.isEmpty()) UnregisterDialog(ActiveReplaceDlg);
    // Runs still loading are detached first; as job callers they receive nothing once freed.
    for (auto& R : DataList)
        if (R->LoadStarted()) {
            R->RequestStopLoad();
            R->Stopping();
        }
    ActiveDataRows = nullptr;
    // The view's model lets go of its rows before DataList frees the runs, so it is not left
    // pointing at freed data.
    DataModel->Reset(nullptr, 0, 0);
    DataList.clear();
}

// Builds the controls first, then the timers, and connects the signals last. The first addTab
// already makes a tab current; with no connection yet, that does not reach TabSelected before the
// pages exist.
void TfSchemaDetails::BuildControls() {
    auto* Root = new QVBoxLayout(this);
    Root->setContentsMargins(0, 0, 0, 0);
    Root->setSpacing(0);

    pTop = new QWidget(this);
    FTopLayout = new QHBoxLayout(pTop);
    FTopLayout->setContentsMargins(0, 0, 2, 0);
    TabBar = new QTabBar(pTop);
    TabBar->setMovable(true);
    TabBar->setDrawBase(false);
    for (int I = 0; I < KTabCount; ++I) {
        const int Idx = TabBar->addTab(QString::fromLatin1(KTabCaptions[I]));
        // The ID goes into the tab's data because the tabs can be dragged: an index tells where a
        // tab is, not which one it is.
        TabBar->setTabData(Idx, I);
    }
    FTopLayout->addWidget(TabBar);
    FTopLayout->addStretch(1);
    Root->addWidget(pTop);

    pActions = new QWidget(this);
    pActions->setAutoFillBackground(true);
    QPalette Pal = pActions->palette();
    Pal.setColor(QPalette::Window, KStripColor);
    pActions->setPalette(Pal);
    FActionsLayout = new QHBoxLayout(pActions);
    FActionsLayout->setContentsMargins(4, 3, 2, 3);
    lSearchMsg = new QLabel(QStringLiteral("Not Found"), pActions);
    lRO = new QLabel(QStringLiteral("Read Only"), pActions);
    lLoading = new QLabel(QStringLiteral("Reading file - Done a partial load"), pActions);
    lLoading->setToolTip(QStringLiteral(
        "For large scripts loaded off disk a background process configures the document structure.\r\nSometimes "
        "this can a little while and until done the EOF will only be the first page block."));
    for (QLabel* L : {lSearchMsg, lRO, lLoading}) {
        L->hide();
        FActionsLayout->addWidget(L);
    }
    FActionsLayout->addStretch(1);
    Root->addWidget(pActions);

    pSmallPanel = new QWidget(this);
    auto* SL = new QHBoxLayout(pSmallPanel);
    SL->setContentsMargins(0, 0, 0, 0);
    SL->setSpacing(2);
    eFind = new QLineEdit(pSmallPanel);
    eFind->setObjectName(QStringLiteral("eFind"));
    eFind->setClearButtonEnabled(true);
    eFind->setMinimumWidth(160);
    bNext = new QPushButton(QStringLiteral("Find Next"), pSmallPanel);
    bNext->setToolTip(QStringLiteral("Find Next (F3)"));
    bPrev = new QPushButton(QStringLiteral("Find Previous"), pSmallPanel);
    bPrev->setToolTip(QStringLiteral("Find Previous"));
    bNext->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    bPrev->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    bReplace = new QPushButton(QStringLiteral("Replace"), pSmallPanel);
    bReplace->setToolTip(QStringLiteral("Search and Replace text (Ctrl + R)"));
    bSQLAction = new QPushButton(QStringLiteral("Options"), pSmallPanel);
    bSQLAction->setToolTip(QStringLiteral("Edit Options (Ctrl+E)"));
    for (QWidget* W : std::initializer_list<QWidget*>{eFind, bNext, bPrev, bReplace, bSQLAction})
        SL->addWidget(W);
    FTopLayout->addWidget(pSmallPanel);

    PageList = new QStackedWidget(this);
    Root->addWidget(PageList, 1);

    pSQL = new QWidget(PageList);
    auto* LS = new QVBoxLayout(pSQL);
    LS->setContentsMargins(0, 0, 0, 0);
    SQLText = new TZelvoEdit(pSQL);
    SQLText->setObjectName(QStringLiteral("SQLText"));
    SQLText->setReadOnly(true);
    LS->addWidget(SQLText);
    PageList->addWidget(pSQL);

    pData = new QWidget(PageList);
    auto* LD = new QVBoxLayout(pData);
    LD->setContentsMargins(0, 0, 0, 0);
    Split = new QSplitter(Qt::Vertical, pData);
    DataSQL = new TZelvoEdit(Split);
    DataSQL->setObjectName(QStringLiteral("DataSQL"));
    pResults = new QWidget(Split);
    auto* LR = new QVBoxLayout(pResults);
    LR->setContentsMargins(0, 0, 0, 0);
    LR->setSpacing(1);
    pBase = new QWidget(pResults);
    auto* LB = new QHBoxLayout(pBase);
    LB->setContentsMargins(2, 2, 2, 2);
    lRows = new QLabel(QStringLiteral("Rows:"), pBase);
    eRows = new QLineEdit(QStringLiteral("1000"), pBase);
    eRows->setMaximumWidth(70);
    bApplyLimit = new QToolButton(pBase);
    bApplyLimit->setText(QStringLiteral("Apply Limit"));
    // Checked means that the rows are not limited; see SetLimiterLook.
    bApplyLimit->setCheckable(true);
    bApplyLimit->setToolButtonStyle(Qt::ToolButtonIconOnly);
    bCancel = new QToolButton(pBase);
    bCancel->setText(QStringLiteral("Cancel Load"));
    bCancel->setToolTip(QStringLiteral("Stop data load"));
    bCancel->hide();
    PB = new QProgressBar(pBase);
    // A range of 0 to 0 makes Qt show a busy bar instead of a percentage.
    PB->setRange(0, 0);
    PB->setMaximumWidth(120);
    PB->hide();
    LNumRows = new QLabel(pBase);
    bRefresh = new QToolButton(pBase);
    bRefresh->setText(QStringLiteral("Refresh"));
    bRefresh->setToolTip(QStringLiteral("Re-run the query or apply a new row filter"));
    bActions = new QToolButton(pBase);
    bActions->setText(QStringLiteral("Actions"));
    bActions->setToolTip(QStringLiteral("Actions"));
    for (QWidget* W : std::initializer_list<QWidget*>{lRows, eRows, bApplyLimit, bCancel, PB, LNumRows})
        LB->addWidget(W);
    // The status takes the free width: a longer text needs no new layout pass to show whole.
    LB->setStretchFactor(LNumRows, 1);
    LB->addWidget(bRefresh);
    LB->addWidget(bActions);
    LR->addWidget(pBase);
    lNoResults = new QLabel(QStringLiteral("No results found"), pResults);
    lNoResults->setAlignment(Qt::AlignCenter);
    LR->addWidget(lNoResults);
    mMsg = new QTextEdit(pResults);
    mMsg->setReadOnly(true);
    mMsg->hide();
    LR->addWidget(mMsg);
    vtData = new QTableView(pResults);
    vtData->setHorizontalHeader(new TGradientHeader(vtData));
    DataModel = new TDataGridModel;
    DataModel->setParent(this);
    vtData->setModel(DataModel);
    vtData->setSelectionBehavior(QAbstractItemView::SelectRows);
    vtData->setSelectionMode(QAbstractItemView::ExtendedSelection);
    vtData->setContextMenuPolicy(Qt::CustomContextMenu);
    vtData->verticalHeader()->hide();
    vtData->verticalHeader()->setDefaultSectionSize(vtData->fontMetrics().height() + 6);
    vtData->setWordWrap(false);
    vtData->hide();
    LR->addWidget(vtData, 1);
    // Both widgets are children of the splitter already; adding them again fixes their order, with
    // the editor above the results.
    Split->addWidget(DataSQL);
    Split->addWidget(pResults);
    LD->addWidget(Split);
    PageList->addWidget(pData);

    pColumns = new QWidget(PageList);
    auto* LC = new QVBoxLayout(pColumns);
    LC->setContentsMargins(0, 0, 0, 0);
    Splitter = new QSplitter(Qt::Vertical, pColumns);
    Grid = new QTableView(Splitter);
    GridModel = new TPropGridModel(this);
    Grid->setModel(GridModel);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->verticalHeader()->hide();
    Grid->verticalHeader()->setDefaultSectionSize(Grid->fontMetrics().height() + 8);
    auto* Below = new QWidget(Splitter);
    auto* LP = new QVBoxLayout(Below);
    LP->setContentsMargins(0, 0, 0, 0);
    vtProps = new QTreeWidget(Below);
    vtProps->setHeaderLabels({QStringLiteral("Property"), QStringLiteral("Value")});
    vtProps->setColumnWidth(0, 150);
    vtProps->setRootIsDecorated(false);
    seTrigger = new TZelvoEdit(Below);
    seTrigger->setReadOnly(true);
    seTrigger->hide();
    LP->addWidget(vtProps);
    LP->addWidget(seTrigger);
    Splitter->addWidget(Grid);
    Splitter->addWidget(Below);
    LC->addWidget(Splitter);
    PageList->addWidget(pColumns);

    FocusTimer = new QTimer(this);
    // Repeats every 300 ms until its own handler stops it.
    FocusTimer->setInterval(300);
    MsgTimer = new QTimer(this);
    MsgTimer->setSingleShot(true);
    MsgTimer->setInterval(6000);
    SrchTimer = new QTimer(this);
    SrchTimer->setSingleShot(true);
    SrchTimer->setInterval(5000);

    connect(TabBar, &QTabBar::currentChanged, this, [this](int Index) {
        // Qt reports -1 when no tab is current.
        if (Index >= 0 && !FClosing) TabSelected(TabBar->tabData(Index).toInt());
    });
    connect(TabBar, &QTabBar::tabMoved, this, [this] {
        // Stores the order after a drag. The moves SetLayout makes do not come here, as it blocks
        // the bar's signals.
        if (isVisible()) SaveLayout();
    });
    // The selection model is created by Grid->setModel, so this must follow that call, and setting
    // another model later would lose the connection. GridModel is reset in place for that reason.
    connect(Grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& Current) { GridFocusChanged(Current.row()); });
    // Moving a splitter stores the heights.
    for (QSplitter* S : {Split, Splitter})
        connect(S, &QSplitter::splitterMoved, this, [this] {
            if (!ViewLayout) return;
            ViewLayout->GridSplitHeight = DataSQL->height();
            ViewLayout->SplitHeight = Grid->height();
        });
    connect(FocusTimer, &QTimer::timeout, this, [this] {
        // While the run is refreshed the object shown belongs to the schema that goes.
        if (DoingRefresh) {
            FocusTimer->stop();
            return;
        }
        // Cleared before the load, so a request that sets it while RefreshData runs is seen below
        // and keeps the timer going for another tick.
        FTimerAgain = false;
        // A tick can arrive while RefreshData is still at work if that runs an event loop; the
        // flag keeps such a tick from starting a second load inside the first.
        if (!FTimerRunning) {
            FTimerRunning = true;
            RefreshData(false);
            FTimerRunning = false;
        }
        if (!FTimerAgain) FocusTimer->stop();
    });
    connect(MsgTimer, &QTimer::timeout, LNumRows, &QLabel::clear);
    connect(SrchTimer, &QTimer::timeout, this, [this] { SetFindState(false); });
    connect(bCancel, &QToolButton::clicked, this, [this] { CancelLoadClick(); });
    connect(bApplyLimit, &QToolButton::clicked, this, [this] { ApplyLimitClick(); });
    connect(bRefresh, &QToolButton::clicked, this, [this] { RefreshData(true); });
    connect(vtData, &QTableView::doubleClicked, this, [this] { ZoomCell(); });
    connect(vtData, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& P) { pDataActions->popup(vtData->viewport()->mapToGlobal(P)); });
    connect(bActions, &QToolButton::clicked, this,
            [this] { pDataActions->popup(bActions->mapToGlobal(QPoint(0, bActions->height()))); });
    // Repeats whatever was done last, a replace or a search.
    connect(bNext, &QPushButton::clicked, this, [this] {
        if (LastSearchwasReplace)
            DoReplace(true);
        else
            DoFind(false);
    });
    connect(bPrev, &QPushButton::clicked, this, [this] { DoFind(true); });
    connect(bReplace, &QPushButton::clicked, this, [this] { ReplaceClick(); });
    connect(eFind, &QLineEdit::textChanged, this, [this] { SetFindState(false); });
    for (QObject* O : std::initializer_list<QObject*>{SQLText, DataSQL, seTrigger, Grid, eFind})
        O->installEventFilter(this);
    // Mouse and drop events of a scroll area go to its viewport and not to the widget itself, so
    // the filter is needed on both.
    SQLText->viewport()->installEventFilter(this);
    DataSQL->viewport()->installEventFilter(this);
    DataSQL->viewport()->setAcceptDrops(true);
}

// Reacts just to the project item this view belongs to, compared by ID. From then on SetObject and
// SetTable return at once and the focus timer stops itself without loading.
void TfSchemaDetails::HandleMessage(TMessageRec& Message) {
    if (Message.Msg == ZM_RunAgain && CurPMItem && Message.LParam == CurPMItem->ID) DoingRefresh = true;
}

// The OnNote handler is told even while the form is closing; the note window is left out then,
// since it would hang on a widget that is going away.
void TfSchemaDetails::Note(const QString& Msg, TNoteKind Kind) {
    if (OnNote) OnNote(Msg);
    if (!FClosing) ShowNoteMsg(this, Msg, QPixmap(), 10000, true, Kind);
}

// ---- script manager and objects

void TfSchemaDetails::SetScriptMgr(TBaseSchema* Schema, TOptions* Options) {
    // The manager is chosen once. A later call changes nothing, even with another schema or other
    // options.
    if (ScriptManager) return;
    MasterSchema = Schema;
    FOptions = Options;
    if (dynamic_cast<TSQLSvrBaseSchema*>(Schema)) {
        auto M = std::make_unique<TSQLScriptManager>(Schema, Schema);
        if (Options)
            if (auto* V = dynamic_cast<TSQLSvrViewOptions*>(Options->DisplayOptions())) {
                // The display choices have to reach the internal script options as well, since
                // those are the ones in force once the flag is switched on below.
                if (TScriptOptions* S = Options->InternalScriptOptions()) {
                    S->SetAddGO(V->AddGO());
                    S->SetShowBrackets(V->ShowBrackets());
                }
                // Must be set before the move into ScriptManager, after which M is null.
                M->WithBrackets = V->ShowBrackets();
            }
        ScriptManager = std::move(M);
    } else if (dynamic_cast<TOracleSchema*>(Schema)) {
        ScriptManager = std::make_unique<TOracleScriptManager>(Schema, Schema);
    } else if (dynamic_cast<TMySQLSchema*>(Schema)) {
        ScriptManager = std::make_unique<TMySQLScriptManager>(Schema, Schema);
    } else {
        // Taken back before the throw, so the form does not keep a schema for which it has no
        // script manager.
        MasterSchema = nullptr;
        throw EZelvoError(QStringLiteral("Internal Error: Unknown schema class"));
    }
    if (Options) {
        ScriptManager->WriteOptions(Options);
        // This is the state TPlainScriptOptions counts on: it switches the flag off for the grid
        // texts and then back to true.
        Options->SetUseInternalScriptOptions(true);
        ScriptManager->ScriptHintMode =
            Options->DisplayOptions() && Options->DisplayOptions()->AddComments() ? hmAsComment : hmNone;
    }
    ScriptManager->GenScriptMode = gsmDisplay;
    CompData = GetAutoCompList();
    for (TZelvoEdit* E : {SQLText, DataSQL})
        ApplyEditorOptions(E);
}

// For these sources the Data tab stays hidden and a view gets no SELECT text. Without a project
// item the answer is false, and the Data tab is offered.
bool TfSchemaDetails::SourceIsFileKind() const {
    if (!CurPMItem) return false;
    return CurPMItem->SourceType == SettingsTypes::ctSnapshot || CurPMItem->SourceType == SettingsTypes::ctBackup ||
           CurPMItem->SourceType == SettingsTypes::ctFolder;
}

// Takes one of three paths: a general definition such as a view, a table, or anything else, which
// gets the SQL tab alone. A null Value leaves Details and the texts as they were, after the layout
// has been applied again.
void TfSchemaDetails::SetObject(TBaseObject* Value) {
    if (DoingRefresh) return;
    pTop->show();
    // Comes before the tabs are chosen, since it puts them into their stored order.
    SetLayout();
    LastSearchwasReplace = false;
    SearchHighlightActive = false;
    FirstClip = true;
    if (auto* Def = dynamic_cast<TGeneralDefinition*>(Value)) {
        Details = Def;
        ActiveDataRows = nullptr;
        ShowDataDisplay(0);
        SetSearchPanel(false, 1);
        SQLText->setText(ScriptManager ? ScriptManager->Describe(Def) : QString());
        if (dynamic_cast<TBaseView*>(Def) && !SourceIsFileKind()) {
            SetTabsByKind(dkView);
            DataSQL->setText(SelectAllText(Def));
        } else {
            SetTabsByKind(dkOther);
        }
        // Needed because SetTabsByKind changes the tabs with the signals blocked, so the page and
        // the grid would otherwise stay those of the previous object.
        HandleSelectedTab();
        return;
    }
    auto* Obj = Value;
    if (!Obj) return;
    Details = Obj;
    if (dynamic_cast<TBaseTable*>(Obj)) {
        // A file table gets the tabs of a view: SQL and, with a live source, Data, but no property
        // grids.
        SetTabsByKind(dynamic_cast<TSQLFileTable*>(Obj) ? dkView : dkTable);
        SetSearchPanel(false, 1);
        SetTable();
    } else {
        SetTabsByKind(dkOther);
        SetSearchPanel(false, 1);
        SetOtherNonTable();
        PageList->setCurrentWidget(pSQL);
    }
}

void TfSchemaDetails::SetTable() {
    if (DoingRefresh) return;
    auto* T = dynamic_cast<TBaseTable*>(Details);
    if (!T) return;
    // Let go before the display is reset, so the rows of the former table are not taken for those
    // of this one.
    ActiveDataRows = nullptr;
    ShowDataDisplay(0);
    SQLText->setText(ScriptManager ? ScriptManager->Describe(T, tdTable) : QString());
    if (dynamic_cast<TSQLFileTable*>(T))
        DataSQL->setText(SelectAllText(T));
    else
        DataSQL->setText(ScriptManager ? ScriptManager->Describe(T, tdSelect) : QString());
    HandleSelectedTab();
}

void TfSchemaDetails::SetOtherNonTable() {
    ActiveDataRows = nullptr;
    ShowDataDisplay(0);
    SQLText->setText(ScriptManager && Details ? ScriptManager->Describe(Details) : QString());
    HandleSelectedTab();
}

void TfSchemaDetails::SetTabsByKind(TDetailKind Kind) {
    // Hiding the current tab makes Qt select another one. Unblocked, that would run TabSelected in
    // the middle of the change and overwrite LastActiveTab, which the choice below is based on.
    const QSignalBlocker Block(TabBar);
    const int Last = LastActiveTab;
    TabBar->setTabVisible(TabIndexOfID(dtSQL), true);
    const bool DataShown = Kind != dkOther && !SourceIsFileKind();
    TabBar->setTabVisible(TabIndexOfID(dtData), DataShown);
    auto* Sql = dynamic_cast<TSQLSvrBaseSchema*>(MasterSchema);
    // For these two versions the FullText tab is hidden, even for a table.
    const bool OldSql = Sql && (Sql->FSchemaVersion == sv7 || Sql->FSchemaVersion == sv8);
    for (int ID = dtColumns; ID <= dtFullText; ++ID)
        TabBar->setTabVisible(TabIndexOfID(ID), Kind == dkTable && !(ID == dtFullText && OldSql));
    // Stays on the tab used last if the new object has it, and falls back to SQL otherwise. After
    // Data on a table, a view from a live source opens on Data again; after Indexes a view opens
    // on SQL, since its grid tabs are hidden.
    int Select = -1;
    if (Kind == dkOther || Last == dtSQL || (Kind == dkView && IsGridTab(Last))) Select = dtSQL;
    if (Last >= dtColumns && Last <= dtData && TabShown(Last)) Select = Last;
    if (Select < 0 || !TabShown(Select)) Select = dtSQL;
    TabBar->setCurrentIndex(TabIndexOfID(Select));
}

// Searches by the stored ID, since dragging changes the indices. An unknown ID gives -1.
int TfSchemaDetails::TabIndexOfID(int ID) const {
    for (int I = 0; I < TabBar->count(); ++I)
        if (TabBar->tabData(I).toInt() == ID) return I;
    return -1;
}

bool TfSchemaDetails::TabShown(int ID) const {
    const int I = TabIndexOfID(ID);
    return I >= 0 && TabBar->isTabVisible(I);
}

// -1 also covers the query mode, in which SetQuery hides the tab strip and the bar's current tab
// means nothing.
int TfSchemaDetails::SelectedTabID() const {
    if (pTop->isHidden() || TabBar->currentIndex() < 0) return -1;
    return TabBar->tabData(TabBar->currentIndex()).toInt();
}

void TfSchemaDetails::SelectTab(int ID) {
    const int I = TabIndexOfID(ID);
    if (I < 0 || !TabBar->isTabVisible(I)) return;
    // Setting the index that is already current raises no signal, so the handler is called
    // directly. In the other case the signal does it, and a direct call on top would run it twice.
    if (TabBar->currentIndex() == I)
        TabSelected(ID);
    else
        TabBar->setCurrentIndex(I);
}

void TfSchemaDetails::HandleSelectedTab() {
    if (TabBar->currentIndex() >= 0) TabSelected(TabBar->tabData(TabBar->currentIndex()).toInt());
}

void TfSchemaDetails::TabSelected(int ID) {
    if (ID == dtSQL) {
        PageList->setCurrentWidget(pSQL);
        if (!SearchHighlightActive) SetFilterHighlight();
        // Focus is given just to a visible editor; showEvent runs the selection again and makes up
        // for it when the form appears.
        if (SQLText->isVisible()) SQLText->setFocus();
    } else if (IsGridTab(ID)) {
        // The order must follow the tab IDs: dtColumns gives entry 0, and dtFullText gives entry
        // 5.
        static const TGridDisplayMode Modes[] = {gdmColumn,     gdmIndex,    gdmForeignKey,
                                                 gdmConstraint, gdmTriggers, gdmFullText};
        SetGrid(Modes[ID - dtColumns]);
        SetSearchPanel(false, 1);
        PageList->setCurrentWidget(pColumns);
        if (Grid->isVisible()) Grid->setFocus();
    } else if (ID == dtData) {
        if (Details &&
            (Details->ObjectType == otTable || Details->ObjectType == otView || Details->ObjectType == otFileTable)) {
            // The load is left to the focus timer, whose tick calls RefreshData, so the page comes
            // up without waiting for the data.
            StartFocusTimer();
            PageList->setCurrentWidget(pData);
            pResults->show();
            pBase->show();
            PlaceDataSplit();
            SetSearchPanel(false, 0);
            if (DataSQL->isVisible()) DataSQL->setFocus();
        }
    }
    // Also set when the object has no data page, and read by SetTabsByKind for the next object.
    LastActiveTab = ID;
}

void TfSchemaDetails::SetQuery(const QString& Qry, bool AsTextOnly) {
    PageList->setCurrentWidget(pData);
    // The hidden strip is the mark of the query mode: SelectedTabID answers -1, GetWhatSQL gives
    // DataSQL and SetSearchPanel keeps the search controls in the lower strip. It is therefore
    // hidden before the calls that ask for it.
    pTop->hide();
    SetLayout();
    SetSearchPanel(true, 0);
    DataSQL->setText(Qry);
    DataSQL->setProperty("NoCompletion", AsTextOnly);
    ClearErrorMsg();
    // Empties the grid, so the rows of an earlier query are not shown under the new text.
    DataModel->Reset(nullptr, 0, 0);
    HideQueryResults();
    DataSQL->setFocus();
}

// Null on the grid tabs, which have no script editor to search or edit, so the callers must test
// the result.
TZelvoEdit* TfSchemaDetails::GetWhatSQL() const {
    if (pTop->isHidden()) return DataSQL;
    switch (SelectedTabID()) {
    case dtSQL:
        return SQLText;
    case dtData:
        return DataSQL;
    default:
        return nullptr;
    }
}

bool TfSchemaDetails::IsReplaceActiveForTab() const {
    if (pTop->isHidden()) return FReplaceActiveForTab;
    return FReplaceActive.value(SelectedTabID(), false);
}

// The plain flag serves the query mode, which has no tab ID. With the tabs shown, the value is
// also kept under the selected tab's ID, where IsReplaceActiveForTab looks for it.
void TfSchemaDetails::WriteReplaceActiveForTab(bool Value) {
    FReplaceActiveForTab = Value;
    if (!pTop->isHidden() && SelectedTabID() >= 0) FReplaceActive[SelectedTabID()] = Value;
}

void TfSchemaDetails::DlgSubsResult(QObject*, const QString&, int) {
    if (FZoom) {
        CloseBlockMsg(parentWidget() ? parentWidget() : this, nullptr, FZoom);
        // Deferred until control is back in the event loop, because this call may come from the
        // zoom window's own code. The pointer is cleared at once, so a second result finds nothing
        // to close.
        FZoom->deleteLater();
    }
    FZoom = nullptr;
}

// ---- layout

void TfSchemaDetails::SetLayout() {
    if (!ViewLayout) return;
    const QString& S = ViewLayout->SearchOptions;
    // The order is that of the letters SaveLayout writes; a change in one place needs the same in
    // the other. The text "TFTFF" turns on case sensitivity and the wrapped search.
    QAction* Search[] = {aCaseSensitive, aWholeWords, aWrapSearch, aAllowRegEx, aKeepFilter};
    for (int I = 0; I < 5; ++I)
        Search[I]->setChecked(LetterT(S, I));
    const QString& R = ViewLayout->ReplaceOptions;
    RepOptions = 0;
    const TDFindOption Rep[] = {frMatchCase, frWholeWord, frUp, frRegEx, frPrompt};
    for (int I = 0; I < 5; ++I)
        if (LetterT(R, I)) RepOptions |= FindOption(Rep[I]);
    eRows->setText(QString::number(ViewLayout->FilterRows));
    // Inverted on purpose of the button's meaning: it is down when no filter is active, so
    // SaveLayout inverts it again.
    bApplyLimit->setChecked(!ViewLayout->ActiveRowFilter);
    // setChecked raises no clicked signal, so the picture and the hint have to be renewed by hand.
    SetLimiterLook();
    SetSQLViewLayout();
    aAppendClip->setChecked(ViewLayout->AppendClip);
    aIncHead->setChecked(ViewLayout->IncHead);
    PlaceDataSplit();
    const int PageH = std::max(1, PageList->height());
    // A stored height must leave at least 10 pixels of the page. With a page of 600, a stored 400
    // is used, while 595 fails the test against 590 and gives two thirds of the form's height.
    const int GridH = ViewLayout->SplitHeight > 0 && ViewLayout->SplitHeight < PageH - 10 ? ViewLayout->SplitHeight
                                                                                          : height() * 2 / 3;
    Splitter->setSizes({GridH, std::max(1, PageH - GridH)});
    // Position p of the text holds the index of the tab with ID p.
    const QString& Order = ViewLayout->DetailTabOrder;
    // The moves below would otherwise raise tabMoved, and SaveLayout would store an order that is
    // only half restored.
    const QSignalBlocker Block(TabBar);
    // Kept as an ID, since the index of the tab may be another one after the moves.
    const int Current = SelectedTabID();
    for (int I = 0; I < TabBar->count(); ++I) {
        // Looks for the tab that belongs at index I. With "10234567" the digit 0 stands at
        // position 1, so tab 1 goes to index 0, and the digit 1 at position 0 puts tab 0 next to
        // it.
        const int Pos = Order.indexOf(QChar(u'0' + I));
        // A digit that is missing, as in an empty text, falls back to the tab whose ID equals the
        // index.
        const int ID = Pos >= 0 ? Pos : I;
        // A text longer than the number of tabs can name a position that is no tab.
        if (ID >= TabBar->count()) continue;
        const int From = TabIndexOfID(ID);
        if (From >= 0 && From != I) TabBar->moveTab(From, I);
    }
    if (Current >= 0) TabBar->setCurrentIndex(TabIndexOfID(Current));
}

// Shares the page between the query editor and the results. With a page of 600 and a button row of
// 30 the limit is 600 - 30 - 75 = 495: a stored 400 is used, while a stored 500 gives 300.
void TfSchemaDetails::PlaceDataSplit() {
    if (pResults->isHidden()) return;
    const int PageH = std::max(2, PageList->height());
    const int Stored = ViewLayout ? ViewLayout->GridSplitHeight : 0;
    // A stored height that leaves no room for the results gives half the page.
    const int DataH = Stored <= 0 || PageH - pBase->sizeHint().height() - 75 < Stored ? PageH / 2 : Stored;
    Split->setSizes({DataH, std::max(1, PageH - DataH)});
}

void TfSchemaDetails::SaveLayout() {
    if (!ViewLayout) return;
    try {
        QString Order;
        // Writes the index of each tab in the order of the IDs. With tab 1 dragged to the front
        // the text is "10234567", the form SetLayout searches.
        for (int ID = 0; ID < TabBar->count(); ++ID)
            Order += QString::number(TabIndexOfID(ID));
        ViewLayout->DetailTabOrder = Order;
        ViewLayout->SearchOptions = TF(aCaseSensitive->isChecked()) + TF(aWholeWords->isChecked()) +
                                    TF(aWrapSearch->isChecked()) + TF(aAllowRegEx->isChecked()) +
                                    TF(aKeepFilter->isChecked());
        // The fifth letter, read back as frPrompt, is written as T whatever RepOptions holds, so
        // prompting is on again after the next load.
        ViewLayout->ReplaceOptions = TF(RepOptions & FindOption(frMatchCase)) +
                                     TF(RepOptions & FindOption(frWholeWord)) + TF(RepOptions & FindOption(frUp)) +
                                     TF(RepOptions & FindOption(frRegEx)) + QStringLiteral("T");
        bool Ok = false;
        const int Rows = eRows->text().toInt(&Ok);
        // A text that is no number is stored as 1000, the value the field starts with.
        ViewLayout->FilterRows = Ok ? Rows : 1000;
        ViewLayout->ActiveRowFilter = !bApplyLimit->isChecked();
        ViewLayout->GridSplitHeight = DataSQL->height();
        ViewLayout->SplitHeight = Grid->height();
        ViewLayout->SpecialChars = aSpecialChars->isChecked();
    } catch (const std::exception& E) {
        // what was written stays
        LogSkipped("saving the details layout", E);
    }
}

void TfSchemaDetails::SetSQLViewLayout() {
    if (!ViewLayout) return;
    // A size of 0 or less counts as not set and gives 9.
    const int Size = ViewLayout->SQLFontSize > 0 ? ViewLayout->SQLFontSize : 9;
    SQLText->SetFontSize(Size);
    DataSQL->SetFontSize(Size);
    const auto Ws = ViewLayout->SpecialChars ? QsciScintilla::WsVisible : QsciScintilla::WsInvisible;
    SQLText->setWhitespaceVisibility(Ws);
    DataSQL->setWhitespaceVisibility(Ws);
    SQLText->setEolVisibility(ViewLayout->SpecialChars);
    DataSQL->setEolVisibility(ViewLayout->SpecialChars);
    aSpecialChars->setChecked(ViewLayout->SpecialChars);
}

// The button's state and the picture run opposite ways: LimiterIcon wants to know whether rows are
// limited, hence the negation below.
void TfSchemaDetails::SetLimiterLook() {
    // Down means no limit.
    const bool Off = bApplyLimit->isChecked();
    bApplyLimit->setProperty("ImageIndex", Off ? 20 : 26);
    bApplyLimit->setIcon(LimiterIcon(!Off));
    bApplyLimit->setToolTip(Off ? QStringLiteral("Click to turn on the row limiter")
                                : QStringLiteral("Click to turn off the row limiter"));
}

// Moves the one set of search controls between the tab strip and the strip below it, which takes
// over when the form is narrower than 860, the tabs are hidden or the caller forces it. SearchType
// 0 is for an editable text and 1 for a read-only one. Another value, as resizeEvent passes, just
// places the panel and leaves the actions as the current tab set them.
void TfSchemaDetails::SetSearchPanel(bool ForceToTop, int SearchType) {
    const bool InStrip = width() < 860 || pTop->isHidden() || ForceToTop;
    if (InStrip) {
        // Adding a widget to a layout takes it out of the one it was in and gives it the new
        // parent, so it needs no removal first.
        FActionsLayout->addWidget(pSmallPanel);
        pActions->show();
    } else {
        FTopLayout->addWidget(pSmallPanel);
        pActions->hide();
    }
    pSmallPanel->setAutoFillBackground(InStrip);
    if (SearchType == 0 || SearchType == 1) {
        const bool Edit = SearchType == 0;
        bReplace->setVisible(Edit);
        for (QAction* A : {aUndo, aRedo, aCut, aPaste, aToggleComment, aImport})
            A->setEnabled(Edit);
        aToggleBookmark->setEnabled(true);
        aGotoBookmark->setEnabled(true);
    }
}

void TfSchemaDetails::resizeEvent(QResizeEvent* Event) {
    QWidget::resizeEvent(Event);
    DataDisplayIsActive = false;
    SetSearchPanel(false, -1);
}

void TfSchemaDetails::closeEvent(QCloseEvent* Event) {
    // Done first, while the controls still have the heights that are to be stored.
    SaveLayout();
    if (!ActiveReplaceDlg.isEmpty()) UnregisterDialog(ActiveReplaceDlg);
    ActiveReplaceDlg.clear();
    // Just asks the run to stop; the destructor detaches runs that are still loading.
    if (ActiveDataRows) ActiveDataRows->RequestStopLoad();
    QWidget::closeEvent(Event);
}

void TfSchemaDetails::showEvent(QShowEvent* Event) {
    QWidget::showEvent(Event);
    // While the form was hidden, TabSelected skipped setting the focus, so the tab is selected
    // once more. The query mode has no tab to select and is left alone.
    if (!FClosing && !pTop->isHidden()) HandleSelectedTab();
}

// ---- highlights

void TfSchemaDetails::SetFilterHighlight() {
    // The highlights are rebuilt from nothing, so values of an earlier filter do not add up.
    SQLText->ClearSearchHighlight();
    SearchHighlightActive = false;
    SQLText->SetHighlightColors(Qt::black, QColor(0xA6, 0xD1, 0xFD));
    // Installed once and kept in the editor; SetSearchHighlight relies on it for patterns.
    if (!SQLText->OnRegEx)
        SQLText->OnRegEx = [](const QString& Pattern, const QString& Text) {
            TRegArray R;
            const QRegularExpression Re(Pattern);
            // A pattern that is not valid, as while it is half typed, marks nothing.
            if (!Re.isValid()) return R;
            auto It = Re.globalMatch(Text);
            while (It.hasNext()) {
                const auto M = It.next();
                // An empty match has no text to mark and ends the scan. The pattern "a*" on "baa"
                // matches empty at 0 first and so gives no range.
                if (M.capturedLength() == 0) break;
                R.append({int(M.capturedStart()), int(M.capturedLength())});
            }
            return R;
        };
    if (!SchemaFilter) return;
    for (int I = 0; I < SchemaFilter->Count(); ++I) {
        TFilterItem* F = SchemaFilter->GetItem(I);
        // Filters on other things than the data of an object have no text to mark in the script.
        if (!F || F->FilterObject != fioData) continue;
        // The operator is converted by its number, so the two enumerations must keep equal values
        // for equal operators.
        SQLText->AddSearchHighlight(F->Value, THighlightOperator(F->FilterOperator), F->IgnoreCase);
        SearchHighlightActive = true;
    }
}

void TfSchemaDetails::SetSearchHighlight(const QString& Value, bool UseRegEx, bool IgnoreCase) {
    SQLText->SetHighlightColors(Qt::black, QColor(0xA8, 0xFF, 0xFF));
    // Installs the pattern matcher if no filter pass has run yet. That pass also clears the
    // highlights, so it has to come before the search text is added.
    if (!SQLText->OnRegEx) SetFilterHighlight();
    SQLText->AddSearchHighlight(Value, UseRegEx ? hoRegEx : hoContains, IgnoreCase);
    SearchHighlightActive = true;
}

// ---- property grid

void TfSchemaDetails::SetGrid(TGridDisplayMode GridDisplayMode) {
    // Set before the reset: the view then asks the model for cells, and the model reads the mode
    // from the form.
    FCurrentDisplayMode = GridDisplayMode;
    DataFound = false;
    const TGridSource Src{Details, MasterSchema, ScriptManager.get(), FOptions};
    const QVector<TGridColumn> Cols = Details ? GridColumns(GridDisplayMode, Src) : QVector<TGridColumn>();
    const int Rows = Details ? GridRowCount(GridDisplayMode, Src) : 0;
    // From here on the view works with the new counts, which must come from the same object and
    // mode as the cells.
    GridModel->Reset(Rows, int(Cols.size()));
    for (int C = 0; C < Cols.size(); ++C)
        Grid->setColumnWidth(C, Cols[C].Width);
    if (GridDisplayMode == gdmColumn && Cols.size() == 5) Grid->horizontalHeader()->setStretchLastSection(true);
    // Comes before a row is selected, because GridFocusChanged hides the panel again in the
    // full-text mode.
    ShowHideProps(Rows == 0);
    if (Rows > 0) {
        Grid->setCurrentIndex(GridModel->index(0, 0));
        // Called directly so that the panel is filled even if setting the current index raised no
        // signal.
        GridFocusChanged(0);
    }
}

void TfSchemaDetails::GridFocusChanged(int Row) {
    // A reset leaves the grid without a current row, which arrives here as -1.
    if (Row < 0) return;
    const TGridSource Src{Details, MasterSchema, ScriptManager.get(), FOptions};
    // Refills the form's own PropList; the tree below is built from it, so both show the same row.
    const TRowProps P = FillRowProps(FCurrentDisplayMode, Src, Row, PropList);
    vtProps->clear();
    // Returns before the two panels are switched, as neither is wanted for such a row.
    if (P.HidePanel) {
        ShowHideProps(true);
        return;
    }
    seTrigger->setVisible(P.ShowsTrigger);
    vtProps->setVisible(!P.ShowsTrigger);
    if (P.ShowsTrigger) seTrigger->setText(P.TriggerText);
    bool Subs = false;
    for (int I = 0; I < PropList.CountNames(); ++I) {
        // Branch marks are drawn as soon as one item has sub-items; a flat list goes without the
        // indent.
        Subs = Subs || PropList.CountSubs(I) > 0;
        auto* Item = new QTreeWidgetItem(vtProps, {PropList.GetItemName(I), PropList.GetItemValue(I)});
        for (int S = 0; S < PropList.CountSubs(I); ++S)
            new QTreeWidgetItem(Item, {PropList.GetSubName(I, S), PropList.GetSubValue(I, S)});
    }
    vtProps->setRootIsDecorated(Subs);
}

void TfSchemaDetails::ShowHideProps(bool Hide) {
    QWidget* Below = Splitter->widget(1);
    if (Hide) {
        // A grid lower than its page means that the panel was open, so its height is worth
        // keeping. With a page of 600 a grid of 400 is remembered; a second call finds it at 600
        // and keeps the 400.
        if (Grid->height() < pColumns->height()) LastGridHeight = Grid->height();
        Below->hide();
    } else {
        Below->show();
        const int PageH = std::max(1, pColumns->height());
        // A remembered height that no longer fits gives two thirds of the page: 400 in a page of
        // 300 becomes 200.
        int H = LastGridHeight > 0 && LastGridHeight < PageH ? LastGridHeight : PageH * 2 / 3;
        Splitter->setSizes({H, std::max(1, PageH - H)});
    }
}

void TfSchemaDetails::FindInGrid(const QString& Text, bool Backwards, bool MatchCase, bool WholeWord) {
    const int Rows = GridModel->rowCount();
    if (Text.isEmpty() || Rows == 0) return;
    QString Find = MatchCase ? Text : Text.toLower();
    if (WholeWord) Find += u' ';
    const int Focus = Grid->currentIndex().isValid() ? Grid->currentIndex().row() : -1;
    // Starts one row beyond the current one, so repeating the search moves on to the next hit.
    int Start = Backwards ? Focus - 1 : Focus + 1;
    // Beyond either end the search starts again from the other. With 10 rows and the focus on row
    // 9, a forward search gets 10 and starts at 0; backwards from row 0 it gets -1 and starts at
    // 9.
    if (Focus < 0 || Start < 0 || Start >= Rows) Start = Backwards ? Rows - 1 : 0;
    for (int R = Start; R >= 0 && R < Rows; R += Backwards ? -1 : 1)
        for (int C = 0; C < GridModel->columnCount(); ++C) {
            // Reads through the model, so the search sees the texts the grid shows, in the mode
            // shown.
            QString Cell = GridModel->index(R, C).data().toString();
            if (!MatchCase) Cell = Cell.toLower();
            if (Cell.contains(Find)) {
                // Making the row current also raises currentRowChanged, which fills the property
                // panel for the hit.
                Grid->setCurrentIndex(GridModel->index(R, 0));
                Grid->scrollTo(GridModel->index(R, 0));
                return;
            }
        }
}
