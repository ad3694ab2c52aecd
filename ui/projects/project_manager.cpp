/*
 * Builds the window that lists the user's projects and connects it to running, editing and saving
 * them. The lists of projects, groups, servers and history live in memory here, while the tree
 * holds only project and group IDs, so a row is turned back into an item by looking its ID up.
 * User actions end in FRuns, in the tab manager or in a change to the lists; SaveProjectStuff then
 * merges and writes the files and RefreshProjectList rebuilds the tree. Other windows and worker
 * passes report back through HandleMessage, mostly with a project ID. LoadList has to run before
 * the list can be saved under a name, and at the end CloseSave writes what is still queued, then
 * the list.
 */
#include "ui/projects/project_manager.h"

#include "core/base/errors.h"
#include "core/base/shared_routines.h"
#include "core/base/usage_trace.h"
#include "core/project/base_project.h"
#include "core/project/closing_flags.h"
#include "core/project/message_ids.h"
#include "core/project/process_events.h"
#include "core/project/project_saver.h"
#include "core/project/save_queue.h"
#include "core/settings/system_layout_cfg.h"
#include "core/settings/system_settings.h"
#include "shell/on_completion.h"
#include "shell/reg_details.h"
#include "shell/tab_manager.h"
#include "ui/projects/project_card.h"
#include "ui/projects/project_filter.h"
#include "ui/projects/project_import.h"
#include "ui/projects/project_scanner.h"
#include "widgets/drop_down.h"
#include "widgets/msg_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTimer>
#include <QToolTip>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// A manager made without a tab manager (never in the program) runs nothing.
class TNoRunner : public IProjectRunner {
public:
    // False tells the caller that no command was carried out.
    bool RunCommand(TTabType, TProjectListItem*) override { return false; }
    void PerformStep(TProjectListItem*, TCompleteItem*, int) override {}
    void CloseQuiet(int) override {}
};
// A function-local static is built on the first call and stays until the program ends, so a
// reference to it remains valid for the whole life of a manager.
TNoRunner& NoRunner() {
    static TNoRunner R;
    return R;
}

// The button takes no keyboard focus: a click leaves the focus in the tree, whose current row is
// what most of these buttons act on.
QPushButton* Button(QWidget* Parent, QBoxLayout* Row, const QString& Name, const QString& Text, const QString& Hint) {
    auto* B = new QPushButton(Text, Parent);
    B->setObjectName(Name);
    B->setToolTip(Hint);
    B->setFocusPolicy(Qt::NoFocus);
    Row->addWidget(B);
    return B;
}

// Posted to itself after a display-filter change: the list file is written and the filters applied again.
constexpr int CSaveProjectSettings = 11038;
// Posted when the background saver of SaveTimerTick ends its pass; HandleMessage then collects the
// errors and frees the saver. This value and the one above share a switch with the ZM_ messages,
// so they must differ from all of those.
constexpr int CSaverFinished = 11105;
// A closed editor's project is written this long after its tab went.
constexpr int CSaveTimerInterval = 1000;

// The tab kinds that show the result of a run. HandleMessage asks this when a tab closes, with the
// kind taken from WParam.
bool IsResultKind(int Kind) {
    return Kind == ttSchemaCompare || Kind == ttSchemaView || Kind == ttDataCompare;
}

} // namespace

// TabMgr and Settings may both be null, which is why later code tests them before use. The order
// of the steps matters: the callbacks first, then the card form with its panels, then the buttons
// and the delegate that are given parts of that form, and the timers last.
TfProjectManager::TfProjectManager(TTabManager* TabMgr, TSystemSettings* Settings, QWidget* Parent)
    : TProjectManagerForm(Parent), FTabMgr(TabMgr), FSettings(Settings) {
    // The cast gives both branches of the conditional one type, the interface; the tab manager and
    // TNoRunner have no other type in common. FRuns works on FList and FHistory of this window
    // directly, not on copies.
    FRuns =
        std::make_unique<TProjectRuns>(TabMgr ? static_cast<IProjectRunner&>(*TabMgr) : NoRunner(), FList, FHistory);
    FRuns->ShowNote = [this](const QString& Text) { Note(Text); };
    FRuns->ErrorOut = [this](const QString& Text) { WriteRunError(FSettings, Text); };
    FRuns->NeedPassword = [this](TProjectListItem* Item) { OpenPasswordEditor(Item); };
    // Three hooks for the code that merges the list file: whether an entry is in use here, that an
    // entry got another ID, which the run state must follow, and that an entry deleted here was
    // kept.
    FXML.HeldHere = [this](const TProjectListItem& Item) { return HeldHere(Item); };
    FXML.OnRenumbered = [this](int OldID, int NewID) { FRuns->Renumbered(OldID, NewID); };
    FXML.OnKept = [this](const TProjectListItem& Item) { NoteKept(Item); };
    // An ID also counts as taken when the history or the backup copy of the list still knows it.
    // Otherwise a new project could get the ID of a deleted one and with it that project's past
    // runs.
    FList.IDHeldElsewhere = [this](int ID) { return FHistory.FindByID(ID) || FXML.Backup()->FindByID(ID); };
    // ReserveListID may throw when the list file cannot be reached; NewProject catches that around
    // FList.Add.
    FList.ReserveID = [this] { return ReserveListID(false); };
    FGroups.ReserveID = [this] { return ReserveListID(true); };
    // The setting says "ignore case", the list wants "case sensitive", hence the negation.
    // ZM_ResortGroups reads it again in the same way.
    if (FSettings) FGroups.CaseSensitive = !FSettings->ReadPGIgnoreCaseSort();
    // The default question; another function can be put in its place. DeleteProject, GroupAction
    // and DupProject call it without testing that it is set, so it must stay callable.
    Confirm = [this](const QString& Text) {
        return QMessageBox::question(this, QStringLiteral("Confirmation"), Text) == QMessageBox::Yes;
    };
    // One function for both dialogs, chosen by Save. A cancelled dialog gives an empty name, which
    // LoadHistory and SaveHistory take as "do nothing".
    ChooseHistoryFile = [this](bool Save) {
        const QString Folder = FSettings ? FSettings->ReadProjectFolder() : QString();
        return Save ? QFileDialog::getSaveFileName(this, QStringLiteral("Save History"), Folder,
                                                   QStringLiteral("XML (*.xml);;All (*)"))
                    : QFileDialog::getOpenFileName(this, QStringLiteral("Load History"), Folder,
                                                   QStringLiteral("XML (*.xml);;Any (*)"));
    };
    // vEd is created further down; the lambda reads it only when it is called, by which time it
    // exists. An answer left empty makes RenameGroup keep the old name.
    AskGroupName = [this](const QString& Current) {
        QString Value;
        ShowEditDlg(QStringLiteral("NameEdit"), vEd->parentWidget(), nullptr, QStringLiteral("Change Group Name"),
                    QStringLiteral("Group Name:"), Current, Value);
        return Value;
    };
    // Has to exist before the drop-down buttons and the delegate below, which are handed its
    // panels and the form itself.
    fProjectItem = new TfProjectItem(FList, FGroups, this);
    if (const QScreen* S = QGuiApplication::primaryScreen())
        fProjectItem->ConfigPageSize(qRound(S->logicalDotsPerInch()));

    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(6, 6, 6, 6);
    auto* Buttons = new QHBoxLayout;
    Layout->addLayout(Buttons);
    auto* PM = new QWidget(this);
    PM->setObjectName(QStringLiteral("PM"));
    bNewProject = Button(this, Buttons, QStringLiteral("bNewProject"), QStringLiteral("New Project"),
                         QStringLiteral("Create a new project"));
    bDupProject =
        Button(this, Buttons, QStringLiteral("bDupProject"), QStringLiteral("Duplicate"),
               QStringLiteral("Copy the selected project and create a new project using the copied details."));
    bImportProject = Button(this, Buttons, QStringLiteral("bImportProject"), QStringLiteral("Import"), QString());
    bExportProject = Button(this, Buttons, QStringLiteral("bExportProject"), QStringLiteral("Export"), QString());
    connect(bImportProject, &QPushButton::clicked, this, [this] { ImportProjects(); });
    connect(bExportProject, &QPushButton::clicked, this, [this] { ExportProject(FocusedItem()); });
    Buttons->addSpacing(20);
    bFind = new QLineEdit(this);
    bFind->setObjectName(QStringLiteral("bFind"));
    bFind->setPlaceholderText(QStringLiteral("Find (/s source, /t target)"));
    bFind->setClearButtonEnabled(true);
    bFind->setMinimumWidth(220);
    bFind->installEventFilter(this);
    Buttons->addWidget(bFind);
    // Row may be null: the Sort button is made that way, because it is moved into the header,
    // which has no layout of its own.
    const auto DropButton = [this](QBoxLayout* Row, const QString& Name, const QString& Text, const QString& Hint,
                                   QWidget* Panel) {
        auto* B = new TPanelNewButton(this);
        B->setObjectName(Name);
        B->setText(Text);
        B->setToolTip(Hint);
        B->setFocusPolicy(Qt::NoFocus);
        B->SetDropDownPanel(Panel);
        if (Row) Row->addWidget(B);
        return B;
    };
    bFilter = DropButton(Buttons, QStringLiteral("bFilter"), QStringLiteral("Filters"),
                         QStringLiteral("Change the way the Project List is displayed\r\nRestrict to specific project "
                                        "types, remove or display Project Groups"),
                         fProjectItem->dpFilter);
    Buttons->addStretch();
    bHistory = DropButton(Buttons, QStringLiteral("bHistory"), QStringLiteral("History"),
                          QStringLiteral("Run a project again from the run history"), fProjectItem->dpHistory);
    bHistory->SetFocusOnDrop = true;
    bRun = Button(this, Buttons, QStringLiteral("bRun"), QStringLiteral("Run"),
                  QStringLiteral("Execute the selected project."));
    bEdit = Button(this, Buttons, QStringLiteral("bEdit"), QStringLiteral("Edit"),
                   QStringLiteral("Edit the selected project"));
    bDelete = Button(this, Buttons, QStringLiteral("bDelete"), QStringLiteral("Delete"),
                     QStringLiteral("Delete the selected project"));
    PM->hide();

    // The header's labels and buttons sit over the card's zones (placed when the tree is sized).
    pHeader = new QWidget(this);
    pHeader->setObjectName(QStringLiteral("pHeader"));
    pHeader->setFixedHeight(28);
    Layout->addWidget(pHeader);
    lProject = new QLabel(QStringLiteral("Project"), pHeader);
    lDetail = new QLabel(QStringLiteral("Project Details"), pHeader);
    lDetail->setObjectName(QStringLiteral("lDetail"));
    lAction = new QLabel(QStringLiteral("Action"), pHeader);
    for (QLabel* L : {lProject, lDetail, lAction}) {
        QFont F = L->font();
        F.setBold(true);
        L->setFont(F);
        L->setAlignment(Qt::AlignCenter);
    }
    bSort = DropButton(nullptr, QStringLiteral("bSort"), QStringLiteral("Sort"),
                       QStringLiteral("Change the project list sort order"), fProjectItem->pSort);
    bSort->setParent(pHeader);
    const auto Small = [this](const QString& Name, const QString& Text, const QString& Hint) {
        auto* B = new QPushButton(Text, pHeader);
        B->setObjectName(Name);
        B->setToolTip(Hint);
        B->setFocusPolicy(Qt::NoFocus);
        B->setFlat(true);
        B->setFixedWidth(28);
        return B;
    };
    iAllCheck = Small(QStringLiteral("iAllCheck"), QStringLiteral("\u2611"), QStringLiteral("Check All Projects"));
    iAllUnCheck =
        Small(QStringLiteral("iAllUnCheck"), QStringLiteral("\u2610"), QStringLiteral("De-check All Projects"));
    iGroupRun =
        Small(QStringLiteral("iGroupRun"), QStringLiteral("\u25B6"), QStringLiteral("Run All Checked Projects"));
    bEditAll = Small(QStringLiteral("bEditAll"), QStringLiteral("\u270E"), QStringLiteral("Edit All Checked Projects"));
    iDeleteGroup =
        Small(QStringLiteral("iDeleteGroup"), QStringLiteral("\u2715"), QStringLiteral("Delete All Checked Projects"));
    connect(iAllCheck, &QPushButton::clicked, this, [this] { MarkShown(true); });
    connect(iAllUnCheck, &QPushButton::clicked, this, [this] { MarkShown(false); });
    // A group ID of -1 means the checked projects of all groups; GroupAction treats an ID of 0 or
    // more as one single group.
    connect(iGroupRun, &QPushButton::clicked, this, [this] { GroupAction(atRun, -1); });
    connect(bEditAll, &QPushButton::clicked, this, [this] { GroupAction(atEdit, -1); });
    connect(iDeleteGroup, &QPushButton::clicked, this, [this] { GroupAction(atDelete, -1); });

    vEd = new QTreeView(this);
    vEd->setObjectName(QStringLiteral("vEd"));
    FModel = new QStandardItemModel(this);
    vEd->setModel(FModel);
    vEd->setHeaderHidden(true);
    // The group card draws its own expand button.
    vEd->setRootIsDecorated(false);
    vEd->setMouseTracking(true);
    vEd->viewport()->setAttribute(Qt::WA_Hover);
    // Group rows and project cards differ in height, and a card grows while its password editor is
    // open, so the view has to ask for the size of each row.
    vEd->setUniformRowHeights(false);
    // No click or key opens an editor. The password editor appears only through the direct call of
    // edit() in OpenPasswordEditor.
    vEd->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vEd->setSelectionMode(QAbstractItemView::ExtendedSelection);
    vEd->setContextMenuPolicy(Qt::CustomContextMenu);
    // Without indentation a card inside a group begins at the same left edge as one in the
    // ungrouped list.
    vEd->setIndentation(0);
    // Opening a group goes through ToggleGroupExpanded, which also stores the state in the group.
    // A row opened by the view alone would fall back to its stored state at the next refresh.
    vEd->setExpandsOnDoubleClick(false);
    FDelegate = new TProjectCardDelegate(*fProjectItem, FList, FGroups, this);
    // Gives the number of visible projects in a group, or -1 while no find text is set. A group of
    // 5 projects with 2 hidden rows gives 3; rows hidden by the display filters count as hidden
    // too.
    FDelegate->ShownInGroup = [this](const QModelIndex& Group) {
        if (FFilterValue.isEmpty()) return -1;
        int Shown = 0;
        for (int C = 0; C < FModel->rowCount(Group); ++C)
            Shown += vEd->isRowHidden(C, Group) ? 0 : 1;
        return Shown;
    };
    FDelegate->OnPasswords = [this](int ID, bool Accepted, const QString& S, const QString& T) {
        OnPasswords(ID, Accepted, S, T);
    };
    // FPanel is the sign that a password editor is open. OnPasswords clears it again, and in
    // between TakeListFileChanges puts off its refresh.
    FDelegate->OnEditorOpened = [this](TProjEdPanel* Panel) { FPanel = Panel; };
    vEd->setItemDelegate(FDelegate);
    vEd->installEventFilter(this);
    Layout->addWidget(vEd, 1);

    popMenu = new QMenu(this);
    popMenu->setObjectName(QStringLiteral("popMenu"));
    // Returns the action so that the caller can name it. PreparePopup finds entries by object
    // name, or by their text for "Run Project" and "&Edit Project", so a change to one of these
    // has to be made there as well.
    const auto Entry = [this](const QString& Text, const std::function<void()>& Do) {
        QAction* A = popMenu->addAction(Text);
        connect(A, &QAction::triggered, this, Do);
        return A;
    };
    Entry(QStringLiteral("Run Project"), [this] { RunFocused(); });
    Entry(QStringLiteral("&Edit Project"), [this] { EditProject(FocusedItem()); });
    popMenu->addSeparator();
    Entry(QStringLiteral("&New Project"), [this] { NewProject(); });
    Entry(QStringLiteral("&Duplicate Project"), [this] { DupProject(); });
    // On a group row FocusedItem gives null, since such rows carry no project ID; the entry then
    // acts on the whole group.
    Entry(QStringLiteral("Delete Project"), [this] {
        if (TProjectListItem* Item = FocusedItem())
            DeleteProject(Item, true);
        else if (vEd->currentIndex().isValid())
            GroupAction(atDelete, vEd->currentIndex().data(RoleGroupID).toInt());
    })->setObjectName(QStringLiteral("mDelete"));
    Entry(QStringLiteral("&Import Project"), [this] { ImportProjects(); });
    Entry(QStringLiteral("&Export Project"), [this] { ExportProject(FocusedItem()); });
    popMenu->addSeparator();
    Entry(QStringLiteral("Find and Run"), [this] { FindAndRun(); })->setObjectName(QStringLiteral("aRun"));
    popMenu->addSeparator();
    Entry(QStringLiteral("&Mark Project as Favorite"), [this] {
        ToggleFavourite();
    })->setObjectName(QStringLiteral("mFavourite"));
    popMenu->addSeparator();
    Entry(QStringLiteral("Hide &Grouping"), [this] {
        SetGrouping(!FWithGroups);
    })->setObjectName(QStringLiteral("mGrouping"));
    // Makes an entry that flips one display filter. Read and Write are member pointers to the
    // matching pair of setting methods, and the entry has no text until PreparePopup words it for
    // the current state.
    const auto Switch = [this, &Entry](const QString& Name, bool (TProjectListSettings::*Read)() const,
                                       void (TProjectListSettings::*Write)(bool)) {
        Entry(QString(), [this, Read, Write] {
            TProjectListSettings* S = FList.ProjectSettings();
            (S->*Write)(!(S->*Read)());
            // Saving and filtering happen when the posted message comes back to HandleMessage, not
            // inside the menu's handler.
            PostToProjectManager(MakeMessageRec(CSaveProjectSettings, 0, 0));
        })->setObjectName(Name);
    };
    Switch(QStringLiteral("mViews"), &TProjectListSettings::ReadSchemaViewFilter,
           &TProjectListSettings::WriteSchemaViewFilter);
    Switch(QStringLiteral("mCompares"), &TProjectListSettings::ReadCompareFilter,
           &TProjectListSettings::WriteCompareFilter);
    Switch(QStringLiteral("mData"), &TProjectListSettings::ReadDataFilter, &TProjectListSettings::WriteDataFilter);
    Switch(QStringLiteral("mChecked"), &TProjectListSettings::ReadAllChecked, &TProjectListSettings::WriteAllChecked);
    popMenu->addSeparator();
    QMenu* Sort = popMenu->addMenu(QStringLiteral("Sort"));
    const std::pair<const char*, int> Sorts[] = {
        {"By Date Recent", 0}, {"By Date Oldest", 1}, {"By Name", 2}, {"By Name Descending", 3}};
    // The value is copied into the closure under a new name, since a structured binding cannot be
    // captured by its own name before C++20.
    for (const auto& [Text, Value] : Sorts)
        connect(Sort->addAction(QString::fromLatin1(Text)), &QAction::triggered, this, [this, V = Value] {
            // As the matching button of the sort panel.
            TfProjectItem& C = *fProjectItem;
            // The position in this array is the sort value, so its order must match SortButtons
            // below and Sorts in SyncPanels. "By Name" has value 2 and clicks bByProjNameAsc,
            // whose handler calls SetSort(2).
            QPushButton* B[] = {C.bByRunDateDec, C.bByRunDateAsc, C.bByProjNameAsc, C.bByProjNameDec};
            B[V]->click();
        });
    // Stays empty here; PreparePopup fills it with the groups each time the menu opens.
    mChangeGroup = popMenu->addMenu(QStringLiteral("Change Group"));

    TfProjectItem& Card = *fProjectItem;
    dpHistory = Card.dpHistory;
    vHistory = Card.vHistory;
    cbAutoExecHistory = Card.cbAutoExecHistory;
    bRunHistory = Card.bRunHistory;
    // Rows are filled in before the panel drops; the position of the empty note, the selection and
    // the focus follow in OnDrop, when the list is on screen.
    dpHistory->OnBeforeDrop = [this] { FillHistory(); };
    dpHistory->OnDrop = [this] {
        PlaceNoHistoryNote();
        if (vHistory->topLevelItemCount() > 0) vHistory->setCurrentItem(vHistory->topLevelItem(0));
        vHistory->setFocus();
    };
    vHistory->installEventFilter(this);
    connect(bRunHistory, &QPushButton::clicked, this, [this] { RunSelectedHistory(); });
    connect(vHistory, &QTreeWidget::itemDoubleClicked, this, [this] { RunSelectedHistory(); });
    // A single click only moves the tree to that project. Running it takes a double click or the
    // Run button of the panel.
    connect(vHistory, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* Row) {
        if (TProjectListItem* Item = FList.FindByID(Row->data(0, Qt::UserRole).toInt())) {
            const QModelIndex I = IndexOf(Item);
            if (I.isValid()) vEd->setCurrentIndex(I);
        }
    });
    connect(Card.bClearList, &QPushButton::clicked, this, [this] { ClearHistory(); });
    connect(Card.bLoadHistory, &QPushButton::clicked, this, [this] { LoadHistory(); });
    connect(Card.bSaveHistory, &QPushButton::clicked, this, [this] { SaveHistory(); });
    // The filter panel: each switch into the list settings, then the list is saved and filtered again.
    const auto FilterButton = [this](QPushButton* B, void (TProjectListSettings::*Write)(bool)) {
        // By the time clicked arrives the button has already changed its state, so isChecked() is
        // the new value and is written as it is. The menu entries above have no such state and
        // negate the stored value instead.
        connect(B, &QPushButton::clicked, this, [this, B, Write] {
            (FList.ProjectSettings()->*Write)(B->isChecked());
            PostToProjectManager(MakeMessageRec(CSaveProjectSettings, 0, 0));
        });
    };
    FilterButton(Card.bHideCompare, &TProjectListSettings::WriteCompareFilter);
    FilterButton(Card.bHideSchemaView, &TProjectListSettings::WriteSchemaViewFilter);
    FilterButton(Card.bHideData, &TProjectListSettings::WriteDataFilter);
    FilterButton(Card.bShowChecked, &TProjectListSettings::WriteAllChecked);
    connect(Card.bHideGroups, &QPushButton::clicked, this, [this] { SetGrouping(!FWithGroups); });
    const std::pair<QPushButton*, int> SortButtons[] = {
        {Card.bByRunDateDec, 0}, {Card.bByRunDateAsc, 1}, {Card.bByProjNameAsc, 2}, {Card.bByProjNameDec, 3}};
    for (const auto& [B, V] : SortButtons)
        connect(B, &QPushButton::clicked, this, [this, V = V] { SetSort(V); });

    connect(bNewProject, &QPushButton::clicked, this, [this] { NewProject(); });
    connect(bDupProject, &QPushButton::clicked, this, [this] { DupProject(); });
    connect(bRun, &QPushButton::clicked, this, [this] { RunFocused(); });
    connect(bEdit, &QPushButton::clicked, this, [this] { EditProject(FocusedItem()); });
    connect(bDelete, &QPushButton::clicked, this, [this] { DeleteProject(FocusedItem(), true); });
    connect(bFind, &QLineEdit::textChanged, this, [this](const QString& T) { ApplyFindText(T); });
    // A plain double click runs the project, with Ctrl held it opens the editor. A group row has
    // no item, so nothing happens there.
    connect(vEd, &QTreeView::doubleClicked, this, [this](const QModelIndex& I) {
        if (TProjectListItem* Item = ItemAt(I)) {
            if (QGuiApplication::keyboardModifiers() & Qt::ControlModifier)
                EditProject(Item);
            else
                FRuns->RunProject(Item, false, false);
        }
    });
    // The clicked row becomes current first, because PreparePopup and the entries of the menu work
    // on the current row. A click on empty space leaves the current row as it was.
    connect(vEd, &QTreeView::customContextMenuRequested, this, [this](const QPoint& P) {
        const QModelIndex I = vEd->indexAt(P);
        if (I.isValid()) vEd->setCurrentIndex(I);
        PreparePopup();
        popMenu->popup(vEd->viewport()->mapToGlobal(P));
    });
    vEd->viewport()->installEventFilter(this);

    SaveTimer = new QTimer(this);
    SaveTimer->setObjectName(QStringLiteral("SaveTimer"));
    SaveTimer->setInterval(CSaveTimerInterval);
    connect(SaveTimer, &QTimer::timeout, this, &TfProjectManager::SaveTimerTick);

    // Repaints the cards twice a second while something runs. RunStateChanged starts it, and it
    // stops itself once no project is running.
    FRunTimer = new QTimer(this);
    FRunTimer->setInterval(500);
    connect(FRunTimer, &QTimer::timeout, this, [this] {
        vEd->viewport()->update();
        if (FList.RunningCount() == 0) FRunTimer->stop();
    });
    // Focus given to the window as a whole goes to the tree.
    setFocusProxy(vEd);
}

TfProjectManager::~TfProjectManager() {
    // What the close writes here is never cut by a quiet run's hard end.
    const TCloseWriting Writing;
    SetDestroying();
    // An exception that left the destructor would end the program on the spot, so the save is
    // wrapped.
    try {
        CloseSave();
    } catch (const std::exception& E) {
        // Closing goes on whatever the disk says; stderr is the one channel left.
        std::fprintf(stderr, "The project list could not be saved: %s\n", E.what());
    }
}

// The order counts: queued project files first, then unsaved new entries are dropped, then the log
// and at last the list, which therefore no longer holds the dropped entries. These are removed
// from the end backwards, because each removal moves the later ones up. The method can run before
// the destructor calls it again, so each step must bear being repeated.
void TfProjectManager::CloseSave() {
    const TCloseWriting Writing;
    // What the close meets is said once, here: a save of the tabs' closing before it is tried again now.
    FInCloseSave = true;
    // Resets the flag on each way out, an exception included.
    const auto Done = qScopeGuard([this] { FInCloseSave = false; });
    // The items' projects go with the list: what they still have queued is handed to the queue and written now.
    for (int I = 0; I < FList.Count(); ++I)
        (void)HandToSaveQueue(FList.GetItem(I)->EditProject);
    SaveQueuedNow();
    // A new project never saved has no file: its entry goes with the program.
    for (int I = FList.Count() - 1; I >= 0; --I)
        if (const TProjectListItem* P = FList.GetItem(I); P->IsNew && !P->Saved()) FList.Delete(I);
    // Written only if the setting asks for it and a list was loaded. FClosedLogged is set before
    // the file is opened, so a second CloseSave writes no second log, even when the first could
    // not be opened.
    if (FSettings && FSettings->SaveProjLog && !FListFileName.isEmpty() && !FClosedLogged) {
        FClosedLogged = true;
        // One line per project: what the list held when the program closed.
        QFile Log(IncludeTrailingPathDelimiter(FSettings->ReadProjectFolder()) + QStringLiteral("PLog") +
                  QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss")) + QStringLiteral(".log"));
        if (Log.open(QIODevice::WriteOnly | QIODevice::Text))
            for (int I = 0; I < FList.Count(); ++I) {
                const TProjectListItem* P = FList.GetItem(I);
                Log.write(QStringLiteral("%1) Name: %2, Filename: %3, Group ID: %4\n")
                              .arg(P->ID)
                              .arg(P->ProjectName, P->ProjectFilename)
                              .arg(P->ProjectGroupID)
                              .toUtf8());
            }
    }
    // The list is included and the tree is not rebuilt, as the window is on its way out.
    if (!FListFileName.isEmpty()) SaveProjectStuff(false, true);
}

// Starting a timer that already runs sets it back to the full interval. Two editors closed 400 ms
// apart therefore lead to one pass, 1000 ms after the second.
void TfProjectManager::EnableSaveTimer() {
    if (SaveTimer) SaveTimer->start();
}

// Starts one background pass over the save queue. The timer repeats by nature, so it is stopped
// first; nothing is started while a pass is still there or when the queue is empty.
void TfProjectManager::SaveTimerTick() {
    SaveTimer->stop();
    if (FSaver || !SaveQueue()) return;
    FSaver = std::make_unique<TProjectSaver>();
    // Only posts a message: the saver must not be destroyed from inside its own callback, so
    // HandleMessage frees it later.
    FSaver->OnFinished = [] { PostToProjectManager(MakeMessageRec(CSaverFinished, 0, 0)); };
    FSaver->SaveAll();
}

// The waiting counterpart of SaveTimerTick: when it returns, every queued project has been tried.
// True means the last pass had no errors, and it is also the answer for an empty queue.
bool TfProjectManager::SaveQueuedNow() {
    if (SaveTimer) SaveTimer->stop();
    QStringList Errors;
    // A running pass completes first; what it could not write is still queued and tried once more below.
    if (FSaver) {
        FSaver->Finish();
        FSaver.reset();
    }
    if (SaveQueue()) {
        TProjectSaver Last;
        Last.SaveAll();
        // Finish has to come before Errors is read, since the pass may still be at work until
        // then.
        Last.Finish();
        Errors << Last.Errors();
    }
    if (Destroying()) {
        // No window to show it in any more.
        for (const QString& E : Errors)
            if (FRuns && FRuns->ErrorOut) FRuns->ErrorOut(E);
    } else {
        // An empty list of errors shows nothing.
        SaveFailed(Errors);
    }
    return Errors.isEmpty();
}

// Puts the errors into one message, each on its own line. While the program closes, it is shown
// only from within CloseSave and before destruction starts; otherwise it goes through Note.
void TfProjectManager::SaveFailed(const QStringList& Errors) {
    if (Errors.isEmpty()) return;
    const QString Text =
        QStringLiteral("Cannot save project details at this time.\r\nThe error is %1").arg(Errors.join(u'\n'));
    // A note would go with the closing window: the close says it where the user reads it before the window goes.
    if (ProgramClosing() && !QuietMode()) {
        if (FInCloseSave && !Destroying() && ShowAtClose) ShowAtClose(Text);
        return;
    }
    Note(Text);
}

// A file that cannot be read is renamed out of the way, so that the next save writes a fresh one and the damaged
// one stays for a look.
void TfProjectManager::SetAsideDamaged(const QString& FileName, const QString& Error, const QString& Outcome) {
    // An empty name means that the file could not be moved. The two texts number their places
    // differently: %2 is the outcome in the first and the new file name in the second.
    const QString Aside = SetAsideFile(FileName);
    Note(
        Aside.isEmpty()
            ? QStringLiteral("%1 could not be read and could not be set aside; %2.\r\n%3").arg(FileName, Outcome, Error)
            : QStringLiteral("%1 could not be read and was set aside as %2; %3.\r\n%4")
                  .arg(FileName, Aside, Outcome, Error));
}

// For failures of the list and history files. It raises the flag for a failed list save, writes
// each error to the log and then tells the user.
void TfProjectManager::ReportSaveFailure(const QStringList& Errors) {
    SetListSaveFailed(true);
    // Standard error and the error log hear of it also while the program closes, when no window is left to say it.
    for (const QString& Error : Errors)
        WriteRunError(FSettings, Error);
    // In quiet mode SaveFailed would go through Note to ErrorOut, which calls WriteRunError again,
    // and each error would be written twice.
    if (!QuietMode()) SaveFailed(Errors);
}

// The one way to tell the user something. In quiet mode the text goes to the error output and Kind
// is lost; in a window it reaches ShowNote, if one is set.
void TfProjectManager::Note(const QString& Text, TNoteKind Kind) {
    if (QuietMode()) {
        FRuns->ErrorOut(Text);
        return;
    }
    if (ShowNote) ShowNote(Text, 10000, Kind);
}

// The user deleted it here: that it is back says why.
void TfProjectManager::NoteKept(const TProjectListItem& Item) {
    Note(QStringLiteral("%1 was changed in another window and is kept").arg(Item.ProjectName), nkInfo);
}

// ---- the list

void TfProjectManager::LoadList(const QString& FileName) {
    AddTrace(2210);
    // Refused before anything changes, so a failed call leaves the former list and file name in
    // place.
    if (FileName.isEmpty()) throw EZelvoError(QStringLiteral("The project list file name was not defined."));
    FListFileName = FileName;
    FXML.WriteFilename(FileName);
    // A missing file is a normal first start: the lists stay as they are, and the default group is
    // added below.
    if (QFileInfo::exists(FileName)) {
        FXML.LoadGroups(&FGroups);
        FXML.LoadServers(&FServers);
        FXML.LoadList(&FList);
        if (FSettings) {
            QString Error;
            const QString Layouts =
                IncludeTrailingPathDelimiter(FSettings->ReadProjectFolder()) + FSettings->ReadSysCfgFilename();
            // Damaged layouts do not stop the load: the file is moved aside and the program goes
            // on with the defaults.
            if (FList.SysLayout() && !FList.SysLayout()->Load(Layouts, &Error))
                SetAsideDamaged(Layouts, Error, QStringLiteral("the default layouts are used"));
            // False with an empty Error means there is nothing to complain about, so only a
            // failure that comes with a text sets the file aside.
            if (!FHistoryXML.Load(*FSettings, &FHistory, &Error) && !Error.isEmpty())
                SetAsideDamaged(FSettings->ProjectHistoryFile(), Error, QStringLiteral("the history starts empty"));
            // History of projects no longer listed goes.
            for (int I = FHistory.Count() - 1; I >= 0; --I)
                if (!FList.FindByID(FHistory.GetItem(I)->PID)) FHistory.Delete(I);
        }
        FFilterValue = FList.ProjectSettings()->TextFilter;
        {
            // Setting the text would otherwise fire textChanged and filter a tree that has no rows
            // yet. RefreshProjectList below applies the restored filter.
            const QSignalBlocker Block(bFind);
            bFind->setText(FFilterValue);
        }
        FList.SetActiveGroups(&FGroups);
    }
    AddDefaultGroup();
    // The saved switch alone decides, a first start (no file) included: one set of settings shows one list.
    FWithGroups = FList.ProjectSettings()->ReadGroupsOn();
    RefreshProjectList();
    WatchListFile();
}

// Group 0 is the default group. AddKnown takes this fixed ID instead of reserving a new one, and
// the test at the top makes a repeated call harmless to the list: a group 0 read from the file
// keeps its name.
void TfProjectManager::AddDefaultGroup() {
    if (FGroups.IDPosInList(0) >= 0) return;
    TProjectGroup* G = FGroups.AddKnown(0);
    G->GroupName = QStringLiteral("(Default)");
    G->Description = QStringLiteral("Default project group");
    G->Active = true;
}

// May be called once per loaded list: the watcher and its timer are made on the first call, later
// calls only change the watched paths. A quiet run watches nothing.
void TfProjectManager::WatchListFile() {
    if (QuietMode()) return;
    if (!FListWatcher) {
        FListWatcher = new QFileSystemWatcher(this);
        FListChanged = new QTimer(this);
        FListChanged->setSingleShot(true);
        connect(FListChanged, &QTimer::timeout, this, &TfProjectManager::TakeListFileChanges);
        // A writer replaces the file whole (a new file under the name): the folder tells of it, and of a first one.
        const auto Changed = [this] {
            // Each new signal starts the wait again, so a burst is handled once: signals at 0, 40
            // and 90 ms lead to a single call at about 190 ms.
            if (!Destroying()) FListChanged->start(100);
        };
        connect(FListWatcher, &QFileSystemWatcher::fileChanged, this, Changed);
        connect(FListWatcher, &QFileSystemWatcher::directoryChanged, this, Changed);
    }
    // The old paths go first, so that after another LoadList only the new file and its folder are
    // watched.
    if (!FListWatcher->files().isEmpty()) FListWatcher->removePaths(FListWatcher->files());
    if (!FListWatcher->directories().isEmpty()) FListWatcher->removePaths(FListWatcher->directories());
    FListWatcher->addPath(QFileInfo(FListFileName).absolutePath());
    // A path that does not exist cannot be watched. The folder reports the file's first
    // appearance, and TakeListFileChanges then adds it.
    if (QFileInfo::exists(FListFileName)) FListWatcher->addPath(FListFileName);
}

void TfProjectManager::TakeListFileChanges() {
    if (Destroying() || FListFileName.isEmpty()) return;
    // The file seen before was replaced: the name is watched again.
    if (!FListWatcher->files().contains(FListFileName) && QFileInfo::exists(FListFileName))
        FListWatcher->addPath(FListFileName);
    // A refresh would close the card's password editor under the user's typing, and a question open now may be about
    // an entry the refresh removes: it waits for them.
    if (FPanel || QApplication::activeModalWidget()) {
        // The same timer serves as a slow poll: it asks again each second until the editor or the
        // dialog is closed.
        FListChanged->start(1000);
        return;
    }
    // The watcher also fires for saves made by this window. The tree is rebuilt only if the call
    // says that something was taken over from the file.
    if (!FXML.TakeFileChanges(&FList, &FGroups, &FServers)) return;
    FList.SetActiveGroups(&FGroups);
    RefreshProjectList();
}

// An item is in use if it runs, writes a script, has an editor's project attached, or belongs to a
// tab, visible or not. Tabs are compared by pointer, so Item must be the list's own object and not
// a copy. Without a tab manager only the item's own state counts.
bool TfProjectManager::HeldHere(const TProjectListItem& Item) const {
    if (Item.Running || Item.DataRunning || Item.Scripting || Item.DataScripting || Item.EditProject) return true;
    if (!FTabMgr) return false;
    if (const QTabBar* Bar = FTabMgr->MainTabBar())
        for (int I = 0; I < Bar->count(); ++I)
            if (const TTabItem* T = FTabMgr->ItemAt(I); T && T->ProjectItem == &Item) return true;
    return FTabMgr->FindInUnseen(&Item, false) != nullptr;
}

// Empties memory and the tree only. The file on disk is not touched, and FListFileName still
// points to it.
void TfProjectManager::ResetProjectList() {
    FList.Clear();
    FGroups.Clear();
    FServers.Clear();
    FHistory.Clear();
    FModel->clear();
}

// Moves every project that lies outside the configured folder to it and then saves the list.
void TfProjectManager::ChangePathforProjectList() {
    if (!FSettings) return;
    const QString Folder = IncludeTrailingPathDelimiter(FSettings->ReadProjectFolder());
    for (int I = 0; I < FList.Count(); ++I) {
        TProjectListItem* P = FList.GetItem(I);
        // The folder ends with a delimiter here, so a project path has to end with one to count as
        // equal. Paths that differ only in upper and lower case are left alone.
        if (P->ProjectPath().compare(Folder, Qt::CaseInsensitive) != 0) P->ChangeProjectPath(Folder);
    }
    SaveProjectStuff(false, false);
}

// PrepareImport, if set, can adjust the importer before it starts. The tree is rebuilt afterwards
// whatever the import brought, a cancelled one included.
void TfProjectManager::ImportProjects() {
    TProjectImport Import(&FList, this);
    Import.OpenImportTab = [this](TProjectListItem* Item) {
        if (FTabMgr) FTabMgr->Command(ttProjectImport, Item);
    };
    if (PrepareImport) PrepareImport(Import);
    Import.Import();
    RefreshProjectList();
}

// Item is null when a group row or nothing is current, and then nothing is exported.
void TfProjectManager::ExportProject(TProjectListItem* Item) {
    if (!Item) return;
    TProjectImport Export(&FList, this);
    if (PrepareImport) PrepareImport(Export);
    Export.Export(Item);
}

bool TfProjectManager::ShowBulkTools() {
    // A window of its own over the manager's list, freed with the manager so it never outlives the list.
    auto* Scanner = new TfProjectScanner(&FList, this);
    Scanner->setWindowFlag(Qt::Window);
    Scanner->setAttribute(Qt::WA_DeleteOnClose);
    // An application-modal window is the active modal widget, so TakeListFileChanges holds back
    // changes from the file while the scanner works on the list.
    Scanner->setWindowModality(Qt::ApplicationModal);
    if (FSettings) Scanner->ProjectFolder = FSettings->ReadProjectFolder();
    Scanner->Scanner.SaveList = [this] { SaveProjectStuff(false, false); };
    // Closing the window deletes it, and its destroyed signal is the moment to show what it
    // changed. If the manager itself is going, there is no tree left to rebuild.
    connect(Scanner, &QObject::destroyed, this, [this] {
        if (!Destroying()) RefreshProjectList();
    });
    Scanner->Load();
    Scanner->show();
    return true;
}

// Finds an ID for a new group or project. With a list file the ID is reserved there, so that two
// windows do not hand out the same one; without a file the next free number in memory is enough.
int TfProjectManager::ReserveListID(bool Group) {
    // No list file loaded: no other writer to keep the ID from.
    if (FListFileName.isEmpty())
        return Group ? FGroups.NextGroupID() : NextListedID(FList.HighestID(), FList.TakenIDs());
    // An ID is needed before the entry exists: this one save waits for another writer's lock.
    WaitForTheLock();
    const int ID = Group ? FXML.ReserveGroupID(&FGroups, &FServers) : FXML.ReserveID(FList, &FGroups, &FServers);
    // A negative ID stands for failure and is never handed on. The exception carries the reason
    // from ListSaveError.
    if (ID < 0)
        throw EZelvoError(QStringLiteral("No new %1 can be made now: its ID could not be reserved in the project list. "
                                         "%2")
                              .arg(Group ? QStringLiteral("group") : QStringLiteral("project"), ListSaveError()));
    return ID;
}

// Lets the next call of FXML wait for the lock for the full LockWait, counted from now. The values
// remain in FXML afterwards, but SaveProjectStuff sets its own before each save.
void TfProjectManager::WaitForTheLock() {
    FXML.LockWait = LockWait;
    FXML.TriedFor = std::chrono::milliseconds(0);
}

// Falls back to a general sentence with the file name when FXML gives no reason, so the user never
// gets an empty message.
QString TfProjectManager::ListSaveError() const {
    return !FXML.SaveError().isEmpty() ? FXML.SaveError()
                                       : QStringLiteral("The project list %1 was not saved.").arg(FListFileName);
}

// Writes a project's file through Write and its list entry under one lock. The result tells
// whether the project's file was written, not the list: if only the list failed, it returns true
// and reports that failure itself. If Write ran and failed although the list was saved, Error is
// left to Write.
bool TfProjectManager::SaveUnderListLock(const std::function<bool()>& Write, QString& Error) {
    if (FListFileName.isEmpty()) return Write();
    // Starts as false, so a Write that was never called, because the lock was not obtained, counts
    // as not written.
    bool Written = false;
    // The user's Save of a new project writes its file and its entry together, so it waits as the close does.
    WaitForTheLock();
    const bool Listed = FXML.SaveWith(&FList, &FGroups, &FServers, [&] { Written = Write(); });
    if (!Listed && !Written) Error = ListSaveError();
    // The project's file is written and its entry kept: the list's next save writes it.
    if (!Listed && Written) ReportSaveFailure({ListSaveError()});
    // The merge may have brought in entries from another writer, which the tree does not show yet.
    if (!Destroying() && FXML.TookFileChanges()) RefreshProjectList();
    return Written;
}

// Saves the list file and then the history. NoList leaves out the projects and writes only groups
// and servers; NoRefresh leaves the tree as it is, unless the merge took over changes from the
// file.
void TfProjectManager::SaveProjectStuff(bool NoList, bool NoRefresh) {
    AddTrace(2211);
    // The window never waits for another writer's lock: a save that finds it taken is tried again shortly. A quiet
    // run and the close, which no save follows, wait.
    const bool Waits = QuietMode() || Destroying() || FInCloseSave;
    // The time since the first save in a row that found the lock taken, or 0 if the last one did
    // not. RetryWhenBusy starts and ends this clock.
    const std::chrono::milliseconds Tried(FLockBusySince.isValid() ? FLockBusySince.elapsed() : 0);
    // A wait of 0 means a single try, so the window does not freeze.
    FXML.LockWait = FHistoryXML.LockWait = Waits ? LockWait : std::chrono::milliseconds(0);
    FXML.TriedFor = FHistoryXML.TriedFor = Tried;
    // Each file is written whatever became of the other, and each failure names its file.
    QString ListError, HistoryError;
    // An exception from the list is turned into a text here, so that the history is still saved
    // below.
    try {
        // The list first: an entry its merge moves to another ID takes its history along.
        if (!FXML.Save(NoList ? nullptr : &FList, &FGroups, &FServers)) ListError = ListSaveError();
    } catch (const std::exception&) {
        ListError = QStringLiteral("The project list was not saved: %1").arg(ExceptionText(std::current_exception()));
    }
    // Under the list's lock, with what other writers ran meanwhile; a lock another writer held all this while is not
    // waited for twice.
    if (FXML.LockBusy()) FHistoryXML.LockWait = std::chrono::milliseconds(0);
    if (FSettings) FHistoryXML.Save(*FSettings, &FHistory, FListFileName, &HistoryError);
    // Retries go on until the lock has been busy for LockWait. If that were 1000 ms, a save would
    // be repeated about every 50 ms, and the first one to start at 1000 ms or later would report
    // the busy lock as an error.
    const bool Retry = !Waits && (FXML.LockBusy() || FHistoryXML.LockBusy()) && Tried < LockWait;
    QStringList Errors;
    // A busy lock is not reported while a retry is still to come. If the list is busy and the
    // history fails for another reason, only the history's error is shown now.
    if (!ListError.isEmpty() && !(Retry && FXML.LockBusy())) Errors << ListError;
    if (!HistoryError.isEmpty() && !(Retry && FHistoryXML.LockBusy())) Errors << HistoryError;
    RetryWhenBusy(Retry, NoList);
    if (!Errors.isEmpty()) ReportSaveFailure(Errors);
    // What another writer changed shows at once, whatever the caller asked.
    if (!Destroying() && (!NoRefresh || FXML.TookFileChanges())) RefreshProjectList();
}

// Keeps the state of a row of retries. Without a retry the row is over: the clock is cleared and
// FRetryNoList goes back to true, the neutral start for the && below.
void TfProjectManager::RetryWhenBusy(bool Retry, bool NoList) {
    if (!Retry) {
        FLockBusySince.invalidate();
        FRetryNoList = true;
        return;
    }
    // Started only by the first busy save of a row, so the elapsed time covers all tries together.
    if (!FLockBusySince.isValid()) FLockBusySince.start();
    // Once one caller wanted the projects saved, the retry saves them too. Saves with NoList true,
    // false and true give true, false and false, so the projects are written.
    FRetryNoList = FRetryNoList && NoList;
    if (!FSaveRetry) {
        FSaveRetry = new QTimer(this);
        FSaveRetry->setSingleShot(true);
        FSaveRetry->setInterval(50);
        // The retry asks for no refresh, because the save that met the busy lock has already done
        // the one its caller wanted.
        connect(FSaveRetry, &QTimer::timeout, this, [this] {
            if (!Destroying()) SaveProjectStuff(FRetryNoList, true);
        });
    }
    FSaveRetry->start();
}

// ---- the tree

TProjectListItem* TfProjectManager::ItemAt(const QModelIndex& Index) const {
    if (!Index.isValid()) return nullptr;
    const int ID = Index.data(RoleProjectID).toInt();
    // Group rows carry the project ID -1 and give null. So does a row whose project has left the
    // list since the last refresh.
    return ID < 0 ? nullptr : FList.FindByID(ID);
}

TProjectListItem* TfProjectManager::FocusedItem() const {
    return ItemAt(vEd->currentIndex());
}

// The group of the current project, the group of a current group row, or -1 when no row is
// current.
int TfProjectManager::FocusedGroupID() const {
    const QModelIndex I = vEd->currentIndex();
    if (!I.isValid()) return -1;
    if (const TProjectListItem* Item = ItemAt(I)) return Item->ProjectGroupID;
    return I.data(RoleGroupID).toInt();
}

// Finds the row by the project's ID, and the recursive match also looks inside the groups. An item
// without a row, or an empty tree, gives an invalid index that callers have to test.
QModelIndex TfProjectManager::IndexOf(const TProjectListItem* Item) const {
    if (!Item) return {};
    const QModelIndexList Found =
        FModel->match(FModel->index(0, 0), RoleProjectID, Item->ID, 1, Qt::MatchExactly | Qt::MatchRecursive);
    return Found.isEmpty() ? QModelIndex() : Found.first();
}

// Rebuilds the whole tree from the lists. Indexes taken before the call are invalid afterwards, so
// the current project is remembered by its ID. Hidden and open rows are lost with the old model
// and are set again below.
void TfProjectManager::RefreshProjectList() {
    const int Keep = FocusedItem() ? FocusedItem()->ID : -1;
    FModel->clear();
    const auto Row = [](int ProjectID, int GroupID) {
        auto* R = new QStandardItem;
        R->setData(ProjectID, RoleProjectID);
        R->setData(GroupID, RoleGroupID);
        // edit() opens an editor only on an editable row, and the password editor belongs to
        // projects, never to groups.
        R->setEditable(ProjectID >= 0);
        return R;
    };
    // 0 is newest first, 1 oldest first, 2 by name and 3 by name descending.
    const int Sort = FList.ProjectSettings()->SortValue;
    // The switch alone decides the look: groups another writer's file took away leave the default group, and the
    // projects of groups gone show under their own.
    if (FWithGroups && FGroups.Count() == 0) {
        AddDefaultGroup();
        FList.SetActiveGroups(&FGroups);
    }
    if (FWithGroups) {
        FGroups.Sort(gssFavName, true);
        // The second argument is the ascending flag, true for 1 and 2. The value 3 thus sorts by
        // name with false, and 0 by run date with false, the newest first.
        FList.Sort(Sort == 1                ? ssGroupRunDate
                   : Sort == 2 || Sort == 3 ? ssGroupName
                                            : ssGroupRunDate,
                   Sort == 1 || Sort == 2);
        FList.SetIndex(true, &FGroups);
        // Each group gets a row even without projects, so an empty group can still be chosen and
        // deleted.
        for (int G = 0; G < FGroups.Count(); ++G) {
            const TProjectGroup* Group = FGroups.GetItem(G);
            QStandardItem* GroupRow = Row(-1, Group->GroupID);
            for (int I = 0; I < FList.Count(); ++I)
                if (FList.GetItem(I)->ProjectGroupID == Group->GroupID)
                    GroupRow->appendRow(Row(FList.GetItem(I)->ID, Group->GroupID));
            FModel->appendRow(GroupRow);
        }
    } else {
        FList.Sort(Sort == 2 || Sort == 3 ? ssProjectName : ssRunDate, Sort == 1 || Sort == 2);
        FList.SetIndex(false, &FGroups);
        for (int I = 0; I < FList.Count(); ++I)
            FModel->appendRow(Row(FList.GetItem(I)->ID, FList.GetItem(I)->ProjectGroupID));
    }
    // Opens the groups again by their stored state. A group row whose group is not found is opened
    // as well, and project rows are skipped by their ID.
    for (int G = 0; G < FModel->rowCount(); ++G) {
        const int Pos = FGroups.IDPosInList(FModel->item(G)->data(RoleGroupID).toInt());
        if (FModel->item(G)->data(RoleProjectID).toInt() < 0 && (Pos < 0 || FGroups.GetItem(Pos)->Expanded))
            vEd->expand(FModel->index(G, 0));
    }
    ApplyFilters();
    // If the former project is gone, or a group row was current, the first project in list order
    // that has a row becomes current.
    QModelIndex Focus = IndexOf(FList.FindByID(Keep));
    if (!Focus.isValid())
        for (int I = 0; I < FList.Count() && !Focus.isValid(); ++I)
            Focus = IndexOf(FList.GetItem(I));
    if (Focus.isValid()) {
        vEd->setCurrentIndex(Focus);
        vEd->scrollTo(Focus);
    }
    SyncPanels();
}

// Sets the hidden state of each project row, also back to visible, so it can be called again after
// each change. The display filters are checked first and the find text only for what they leave.
// Group rows are never hidden here, even when all their projects are.
void TfProjectManager::ApplyFilters() {
    const TProjectListSettings& S = *FList.ProjectSettings();
    const auto Apply = [&](const QModelIndex& Parent, int Row) {
        const QModelIndex I = FModel->index(Row, 0, Parent);
        const TProjectListItem* Item = ItemAt(I);
        if (!Item) return;
        bool Hide = HiddenBySettings(*Item, S);
        if (!Hide && !FFilterValue.isEmpty()) Hide = !MatchesFindText(*Item, FFilterValue);
        vEd->setRowHidden(Row, Parent, Hide);
    };
    for (int R = 0; R < FModel->rowCount(); ++R) {
        const QModelIndex Top = FModel->index(R, 0);
        // A project ID on the top level means the ungrouped look; otherwise the row is a group and
        // its children are filtered.
        if (Top.data(RoleProjectID).toInt() >= 0) {
            Apply(QModelIndex(), R);
            continue;
        }
        for (int C = 0; C < FModel->rowCount(Top); ++C)
            Apply(Top, C);
    }
    lDetail->setText(DetailCaption(ShownProjects(), FList.Count()));
}

// Counts project rows that the filters leave. A project in a closed group still counts, because a
// closed group does not mark its rows as hidden.
int TfProjectManager::ShownProjects() const {
    int Shown = 0;
    for (int R = 0; R < FModel->rowCount(); ++R) {
        const QModelIndex Top = FModel->index(R, 0);
        if (Top.data(RoleProjectID).toInt() >= 0) {
            Shown += vEd->isRowHidden(R, QModelIndex()) ? 0 : 1;
            continue;
        }
        for (int C = 0; C < FModel->rowCount(Top); ++C)
            Shown += vEd->isRowHidden(C, Top) ? 0 : 1;
    }
    return Shown;
}

QString TfProjectManager::DetailText() const {
    return lDetail->text();
}

// Called for each change in the find box. The text goes into the settings in memory and reaches
// the file with the next save of the list, from where LoadList restores it.
void TfProjectManager::ApplyFindText(const QString& Text) {
    FFilterValue = Text;
    if (FList.ProjectSettings()->TextFilter != Text) FList.ProjectSettings()->TextFilter = Text;
    ApplyFilters();
}

void TfProjectManager::SetGrouping(bool On) {
    FWithGroups = On;
    FList.ProjectSettings()->WriteGroupsOn(On);
    RefreshProjectList();
}

// Rebuilds first, because a project that was just added has no row yet.
void TfProjectManager::FocusNode(TProjectListItem* Item) {
    RefreshProjectList();
    const QModelIndex I = IndexOf(Item);
    if (!I.isValid()) return;
    vEd->setCurrentIndex(I);
    vEd->scrollTo(I);
    vEd->viewport()->update();
}

// Goes to the project last edited, duplicated or started by message, if it is still listed and has
// a row.
void TfProjectManager::LocateLastActive() {
    if (TProjectListItem* Item = FList.FindByID(FList.ProjectSettings()->LastActive)) {
        const QModelIndex I = IndexOf(Item);
        if (I.isValid()) vEd->setCurrentIndex(I);
    }
}

// Has to run before each showing of the menu: texts and enabled states depend on the current row
// and on settings that may have changed since.
void TfProjectManager::PreparePopup() {
    const TProjectListItem* Item = FocusedItem();
    for (QAction* A : popMenu->actions()) {
        const QString T = A->text();
        // The pointer is used as a yes or no: with no project current both entries are disabled.
        if (T == QLatin1String("Run Project") || T == QLatin1String("&Edit Project")) A->setEnabled(Item);
        if (A->objectName() == QLatin1String("mGrouping"))
            A->setText(FWithGroups ? QStringLiteral("Hide &Grouping") : QStringLiteral("Show &Grouping"));
        const TProjectListSettings* S = FList.ProjectSettings();
        const QString N = A->objectName();
        if (N == QLatin1String("mViews"))
            A->setText(S->ReadSchemaViewFilter() ? QStringLiteral("Show View Projects")
                                                 : QStringLiteral("Hide View Projects"));
        if (N == QLatin1String("mCompares"))
            A->setText(S->ReadCompareFilter() ? QStringLiteral("Show Schema Compare Projects")
                                              : QStringLiteral("Hide Schema Compare Projects"));
        if (N == QLatin1String("mData"))
            A->setText(S->ReadDataFilter() ? QStringLiteral("Show Data Projects")
                                           : QStringLiteral("Hide Data Projects"));
        if (N == QLatin1String("mChecked"))
            A->setText(S->ReadAllChecked() ? QStringLiteral("Hide Checked Projects")
                                           : QStringLiteral("Show Only Checked Projects"));
        if (N == QLatin1String("mDelete")) {
            const QModelIndex I = vEd->currentIndex();
            // The wording follows what GroupAction will do: a group with projects loses its
            // projects, an empty one is removed itself.
            const bool GroupWithProjects = !Item && I.isValid() && FList.CountInGroup(I.data(RoleGroupID).toInt()) > 0;
            A->setText(Item                ? QStringLiteral("Delete Project")
                       : GroupWithProjects ? QStringLiteral("Delete All Projects in Group")
                                           : QStringLiteral("Delete Group"));
        }
        if (N == QLatin1String("mFavourite"))
            A->setText(Item && Item->Favourite > 0 ? QStringLiteral("Remove as Favorite")
                                                   : QStringLiteral("Mark as Favorite"));
        if (A->objectName() == QLatin1String("aRun")) {
            A->setEnabled(Item && Item->ProjectType != ptSchemaView);
            // In a menu text "&&" shows a single "&" instead of marking a shortcut key.
            if (Item && Item->ProjectType == ptDataCompare)
                A->setText(QStringLiteral("Find && Run Matching Schema Compare"));
            else if (Item && Item->ProjectType == ptSchemaCompare)
                A->setText(QStringLiteral("Find && Run Matching Data Project"));
        }
    }
    // The groups a project can move to, its own marked.
    mChangeGroup->clear();
    // Without grouping a move to another group would not be visible, so the submenu is then
    // disabled and left empty.
    mChangeGroup->setEnabled(Item && FWithGroups);
    if (!Item || !FWithGroups) return;
    for (int G = 0; G < FGroups.Count(); ++G) {
        const TProjectGroup* Group = FGroups.GetItem(G);
        QAction* A = mChangeGroup->addAction(Group->GroupName);
        A->setCheckable(true);
        A->setChecked(Group->GroupID == Item->ProjectGroupID);
        // The IDs are captured, not the pointers, since the item may have been deleted by the time
        // the entry is chosen.
        connect(A, &QAction::triggered, this, [this, ID = Item->ID, GroupID = Group->GroupID] {
            if (TProjectListItem* P = FList.FindByID(ID)) {
                P->ProjectGroupID = GroupID;
                SaveProjectStuff(false, false);
            }
        });
    }
}

// Entries whose project is no longer listed are skipped but stay in FHistory. The list must be
// filled again after each change to the history.
void TfProjectManager::FillHistory() {
    vHistory->clear();
    FHistory.Sort(false);
    for (int I = 0; I < FHistory.Count(); ++I) {
        const THistoryItem* H = FHistory.GetItem(I);
        if (!FList.FindByID(H->PID)) continue;
        const char* Kind = H->ProjectType == ptSchemaCompare ? "Schema Compare"
                           : H->ProjectType == ptDataCompare ? "Data Compare"
                           : H->ProjectType == ptSchemaView  ? "Schema View"
                                                             : "";
        const QString Glyph = H->ProjectType == ptSchemaCompare ? QStringLiteral("\u21C4")
                              : H->ProjectType == ptDataCompare ? QStringLiteral("\u25A6")
                              : H->ProjectType == ptSchemaView  ? QStringLiteral("\u25CE")
                                                                : QString();
        auto* Row = new QTreeWidgetItem(
            vHistory, {Glyph, H->HistoryName, QLocale().toString(DaysToDateTime(H->LastUsed), QLocale::ShortFormat)});
        // The row keeps the project's ID, which the click handler and RunSelectedHistory read back
        // from the same column and role.
        Row->setData(0, Qt::UserRole, H->PID);
        Row->setTextAlignment(0, Qt::AlignCenter);
        Row->setToolTip(0, QString::fromLatin1(Kind));
        Row->setToolTip(1, H->ProjectDesc);
        Row->setToolTip(2, HistoryHint(H->Frequency));
    }
    PlaceNoHistoryNote();
    if (vHistory->topLevelItemCount() > 0) vHistory->setCurrentItem(vHistory->topLevelItem(0));
}

// Placed by the list's own size, which it has only once the panel is shown.
void TfProjectManager::PlaceNoHistoryNote() {
    const bool Empty = vHistory->topLevelItemCount() == 0;
    QLabel* L = fProjectItem->lNoHistory;
    L->setVisible(Empty);
    if (!Empty) return;
    // The label takes the size of its text first, because the position below is worked out from
    // its width.
    L->adjustSize();
    // Centred, then 10 pixels to the left, a third of the way down. With a list of 400 by 300 and
    // a label 120 wide this gives x = 200 - 10 - 60 = 130 and y = 100.
    L->move(vHistory->viewport()->width() / 2 - 10 - L->width() / 2, vHistory->viewport()->height() / 3);
}

void TfProjectManager::ShowHistory() {
    // Seven tenths of the window's height, but at least 300: a window of 600 gives 420, one of 400
    // would give 280 and gets 300.
    dpHistory->resize(dpHistory->width(), qMax(300, height() * 7 / 10));
    // Showing the panel fills the list and gives it the focus.
    if (!bHistory->PanelForm() || !bHistory->PanelForm()->isVisible()) {
        bHistory->ShowPanel();
        return;
    }
    // The panel is already open, so nothing drops again and the list is refilled directly.
    FillHistory();
    vHistory->setFocus();
}

// The ID is read before the panel closes; the run itself then needs neither the row nor the panel.
void TfProjectManager::RunSelectedHistory() {
    const QTreeWidgetItem* Row = vHistory->currentItem();
    if (!Row) return;
    const int ID = Row->data(0, Qt::UserRole).toInt();
    bHistory->HidePanel();
    dpHistory->hide();
    FRuns->RunHistory(ID, cbAutoExecHistory->isChecked());
}

// Clears the history in memory and in the panel. The file follows with the next SaveProjectStuff.
void TfProjectManager::ClearHistory() {
    FHistory.Clear();
    FillHistory();
}

// True only if a history was taken over. A cancelled dialog gives false without a message, an
// unreadable file gives false with one.
bool TfProjectManager::LoadHistory() {
    const QString File = ChooseHistoryFile ? ChooseHistoryFile(false) : QString();
    if (File.isEmpty() || !FSettings) return false;
    THistoryList Loaded;
    QString Error;
    if (!FSettings->LoadProjectHistory(&Loaded, File, &Error)) {
        Note(QStringLiteral("The history file %1 could not be read.").arg(File) +
             (Error.isEmpty() ? QString() : QStringLiteral("\r\n") + Error));
        return false;
    }
    // Only a file that reads replaces the history in memory.
    FHistory.Clear();
    // Entries are copied, because Loaded ends with this method. Those of projects not listed here
    // are left out: of 10 entries, 3 of them for unknown projects, 7 arrive.
    for (int I = 0; I < Loaded.Count(); ++I)
        if (FList.FindByID(Loaded.GetItem(I)->PID)) FHistory.Add()->Assign(Loaded.GetItem(I));
    FillHistory();
    return true;
}

// False also for a cancelled dialog, but only a failed write tells the user.
bool TfProjectManager::SaveHistory() {
    const QString File = ChooseHistoryFile ? ChooseHistoryFile(true) : QString();
    if (File.isEmpty() || !FSettings) return false;
    if (FSettings->SaveProjectHistory(&FHistory, File)) return true;
    Note(QStringLiteral("The history file %1 could not be written.").arg(File));
    return false;
}

// Changes the settings in memory and sorts at once; RefreshProjectList also marks the matching
// button through SyncPanels.
void TfProjectManager::SetSort(int Value) {
    FList.ProjectSettings()->SortValue = Value;
    RefreshProjectList();
}

// Brings the buttons of the filter and sort panels in line with the settings. setChecked does not
// emit clicked, to which the handlers are connected, so this call cannot start another save or
// refresh.
void TfProjectManager::SyncPanels() {
    const TProjectListSettings& S = *FList.ProjectSettings();
    TfProjectItem& C = *fProjectItem;
    C.bHideCompare->setChecked(S.ReadCompareFilter());
    C.bHideSchemaView->setChecked(S.ReadSchemaViewFilter());
    C.bHideData->setChecked(S.ReadDataFilter());
    C.bShowChecked->setChecked(S.ReadAllChecked());
    C.bHideGroups->setChecked(!FWithGroups);
    C.bHideGroups->setText(FWithGroups ? QStringLiteral("Project Groups ON") : QStringLiteral("Project Groups OFF"));
    C.bHideGroups->setToolTip(FWithGroups ? QStringLiteral("Display projects ignoring project grouping")
                                          : QStringLiteral("Display projects using project grouping"));
    QPushButton* Sorts[] = {C.bByRunDateDec, C.bByRunDateAsc, C.bByProjNameAsc, C.bByProjNameDec};
    // A value from the file outside 1 to 3 falls back to 0, which keeps the index within the four
    // buttons: 7 marks "newest first".
    const int V = S.SortValue >= 1 && S.SortValue <= 3 ? S.SortValue : 0;
    Sorts[V]->setChecked(true);
}

// Changes the row and the stored state together, so that the next refresh opens the group as the
// user left it. In the ungrouped look no row matches and nothing changes.
void TfProjectManager::ToggleGroupExpanded(int GroupID) {
    const int Pos = FGroups.IDPosInList(GroupID);
    if (Pos < 0) return;
    for (int R = 0; R < FModel->rowCount(); ++R) {
        const QModelIndex I = FModel->index(R, 0);
        // Project rows carry a group ID as well, so they have to be ruled out by their project ID.
        if (I.data(RoleProjectID).toInt() >= 0 || I.data(RoleGroupID).toInt() != GroupID) continue;
        const bool Open = !vEd->isExpanded(I);
        vEd->setExpanded(I, Open);
        FGroups.GetItem(Pos)->Expanded = Open;
    }
}

void TfProjectManager::RenameGroup(int GroupID) {
    const int Pos = FGroups.IDPosInList(GroupID);
    if (Pos < 0 || !AskGroupName) return;
    // Spaces at the ends are dropped before the test, so an answer of blanks only leaves the old
    // name in place.
    const QString Name = AskGroupName(FGroups.GetItem(Pos)->GroupName).trimmed();
    if (Name.isEmpty()) return;
    FGroups.GetItem(Pos)->GroupName = Name;
    SaveProjectStuff(false, false);
}

// Acts on the current project, or on the group if a group row is current.
void TfProjectManager::ToggleFavourite() {
    if (TProjectListItem* Item = FocusedItem()) {
        ToggleProjectFavourite(Item);
    } else if (vEd->currentIndex().isValid()) {
        const int Pos = FGroups.IDPosInList(vEd->currentIndex().data(RoleGroupID).toInt());
        if (Pos >= 0) ToggleGroupFavourite(Pos);
    }
    vEd->viewport()->update();
}

// Favourites keep their ranks: a new one comes last, one taken out closes the gap.
void TfProjectManager::ToggleProjectFavourite(TProjectListItem* Item) {
    if (Item->Favourite > 0)
        FList.ClearFavourite(Item->Index());
    else
        FList.MakeFavourite(Item->Index());
    RefreshProjectList();
}

// Pos is a place in the list, and the sort below moves the entries, so Pos must not be used after
// it.
void TfProjectManager::ToggleGroupFavourite(int Pos) {
    if (FGroups.GetItem(Pos)->Favourite > 0)
        FGroups.ClearFavourite(Pos);
    else
        FGroups.MakeFavourite(Pos);
    FGroups.Sort(gssFavName, true);
    RefreshProjectList();
}

// Runs when the message posted by a filter switch arrives. The rows stay the same, so hiding and
// showing them is enough and the tree is not rebuilt.
void TfProjectManager::SaveProjectSettings() {
    // As every save of the window: never waiting for another writer's lock.
    if (!FListFileName.isEmpty()) SaveProjectStuff(false, true);
    ApplyFilters();
}

// ---- new, edit, duplicate, delete

void TfProjectManager::NewProject() {
    AddTrace(2212);
    // With grouping on, the new project joins the group of the current row. With -1 it keeps the
    // group it was created with.
    const int Group = FWithGroups ? FocusedGroupID() : -1;
    TProjectListItem* Item = nullptr;
    // Adding needs a reserved ID, and if that fails the exception ends the attempt before there is
    // a row or a tab.
    try {
        Item = FList.Add();
    } catch (const EZelvoError& E) {
        Note(E.Message());
        return;
    }
    if (Group >= 0) Item->ProjectGroupID = Group;
    // The row has to be there and current before the editor's tab opens over it.
    FocusNode(Item);
    if (FTabMgr) FTabMgr->Command(ttProjectEdit, Item);
}

// Accepts null, because callers pass FocusedItem() straight on. The ID is stored as last active
// before the tab opens, for LocateLastActive.
void TfProjectManager::EditProject(TProjectListItem* Item) {
    if (!Item) return;
    if (Item->IsTemporary) {
        Note(QStringLiteral("This project was imported for command line processing and cannot be edited in this "
                            "session."),
             nkWarning);
        return;
    }
    FList.ProjectSettings()->LastActive = Item->ID;
    if (FTabMgr) FTabMgr->Command(ttProjectEdit, Item);
}

void TfProjectManager::DupProject() {
    TProjectListItem* Item = FocusedItem();
    if (!Item) return;
    if (Item->IsNew) {
        Note(QStringLiteral("Save the new project first and then you can create a duplicate."), nkWarning);
        return;
    }
    // Cleared first, since an earlier duplicate may have left it set. It becomes true only when
    // the project lies outside the default folder and the user declines that path; with equal
    // paths no question is asked.
    Item->RevertPathToStd = false;
    const QString Folder = FSettings ? IncludeTrailingPathDelimiter(FSettings->ReadProjectFolder()) : QString();
    if (!Folder.isEmpty() && Item->ProjectPath().compare(Folder, Qt::CaseInsensitive) != 0 &&
        !Confirm(QStringLiteral("The proposed Project Path differs from the default project path. Use the proposed "
                                "Project Path?\r\n\r\nPath = %1")
                     .arg(Item->ProjectPath())))
        Item->RevertPathToStd = true;
    FList.ProjectSettings()->LastActive = Item->ID;
    if (FTabMgr) FTabMgr->Command(ttProjectDup, Item);
}

// Refuses a project that runs or writes a script. Otherwise it asks if wanted, closes the
// project's tabs, removes the entry and saves, in that order. For a new project only the tabs are
// closed, without a question and without a save from here.
void TfProjectManager::DeleteProject(TProjectListItem* Item, bool Ask) {
    if (!Item) return;
    if (Item->Running || Item->DataRunning || Item->Scripting || Item->DataScripting) {
        Note(QStringLiteral("Your project %1 is active. Close the tab and try again").arg(Item->ProjectName),
             nkWarning);
        return;
    }
    if (Item->IsNew) {
        if (FTabMgr) FTabMgr->CloseAll(Item);
        return;
    }
    if (Ask && !Confirm(QStringLiteral("Delete %1 project").arg(Item->ProjectName))) return;
    // Kept because Item may no longer exist after its tabs are closed; from there on only the ID
    // is used.
    const int ID = Item->ID;
    if (FTabMgr) FTabMgr->CloseAll(Item);
    // Closing its tabs may have taken it already.
    if (TProjectListItem* Still = FList.FindByID(ID)) FList.Delete(Still->Index());
    SaveProjectStuff(false, false);
}

// Runs, edits or deletes several projects: the checked ones for a negative GroupID, else those of
// that group. Deleting asks once, before anything happens.
void TfProjectManager::GroupAction(TActionType Action, int GroupID) {
    AddTrace(2214);
    if (Action == atDelete) {
        const int InGroup = GroupID < 0 ? 0 : FList.CountInGroup(GroupID);
        // The empty default group cannot be deleted, so there is nothing to ask.
        if (GroupID == 0 && InGroup == 0) return;
        const QString Question = GroupID < 0   ? QStringLiteral("Delete all checked projects?")
                                 : InGroup > 0 ? QStringLiteral("Delete all projects within the group?")
                                               : QStringLiteral("Delete the group reference?");
        if (!Confirm(Question)) return;
        // Only an empty group is removed itself. Deleting a group that holds 3 projects deletes
        // the 3 and leaves the group; a second delete then removes it.
        if (GroupID > 0 && InGroup == 0) {
            const int Pos = FGroups.IDPosInList(GroupID);
            if (Pos >= 0) FGroups.Delete(Pos);
            SaveProjectStuff(false, false);
            return;
        }
    }
    // The walk covers the list as it was: deleting and editing change it.
    QList<int> IDs;
    for (int I = 0; I < FList.Count(); ++I) {
        const TProjectListItem* P = FList.GetItem(I);
        // Projects in a run are passed over without a message.
        if (P->Running || P->DataRunning) continue;
        if (GroupID < 0 ? P->Selected : P->ProjectGroupID == GroupID) IDs.append(P->ID);
    }
    // Each ID is looked up again, as an earlier step may have removed the project. The question
    // was answered above, so DeleteProject is told not to ask.
    for (int ID : IDs) {
        TProjectListItem* P = FList.FindByID(ID);
        if (!P) continue;
        if (Action == atRun)
            FRuns->RunProject(P, false, false);
        else if (Action == atEdit)
            EditProject(P);
        else
            DeleteProject(P, false);
    }
    if (Action == atDelete) RefreshProjectList();
}

// Marks only the rows the filters leave visible, the others keep their mark. With 10 projects and
// a find text that leaves 4, "Check All" sets those 4. Projects in closed groups are included.
void TfProjectManager::MarkShown(bool Selected) {
    for (int R = 0; R < FModel->rowCount(); ++R) {
        const QModelIndex Top = FModel->index(R, 0);
        if (TProjectListItem* P = ItemAt(Top)) {
            if (!vEd->isRowHidden(R, QModelIndex())) P->Selected = Selected;
            continue;
        }
        for (int C = 0; C < FModel->rowCount(Top); ++C)
            if (TProjectListItem* P = ItemAt(FModel->index(C, 0, Top)); P && !vEd->isRowHidden(C, Top))
                P->Selected = Selected;
    }
    vEd->viewport()->update();
}

// Removes an entry by its position and without a question; a position outside the list is ignored.
// Both branches end in a rebuilt tree.
void TfProjectManager::DeleteProjectItem(int Index) {
    if (Index < 0 || Index >= FList.Count()) return;
    FList.Delete(Index);
    // A list written while the entry was there (a remembered server, another project's save) holds it.
    if (FListFileName.isEmpty())
        RefreshProjectList();
    else
        SaveProjectStuff(false, false);
}

// Shows the dialog for tables to skip, one at a time: a second call while it is open does nothing.
void TfProjectManager::ShowSkipList(TProjectListItem* /*Item*/, const QString& Tables) {
    if (FDataSkip) return;
    // Empty parts are dropped: "a,,b" gives two tables. The manager owns this list and the dialog
    // works on it through a plain pointer, so it has to live until OnDone.
    FSkipList = std::make_unique<QStringList>(Tables.split(QLatin1Char(','), Qt::SkipEmptyParts));
    auto* Dialog = new TfDataSkip(this);
    FDataSkip = Dialog;
    Dialog->Load(FSkipList.get());
    Dialog->OnDone = [this, Dialog](bool OK) {
        CloseBlockMsg(this, nullptr, Dialog);
        // OnDone is called by the dialog itself, so it is deleted later from the event loop and
        // not while its own code is running.
        Dialog->deleteLater();
        FDataSkip = nullptr;
        // Cancel resumes the paused compare with its tables as they were.
        std::unique_ptr<QStringList> List = OK ? std::move(FSkipList) : nullptr;
        // After OK the list has been moved out and this does nothing; after Cancel it drops the
        // dialog's changes, and the compare is resumed with a null list.
        FSkipList.reset();
        if (FTabMgr) FTabMgr->ResumeDataCompare(nullptr, std::move(List));
    };
    ShowBlockMsg(this, nullptr, Dialog);
}

// ---- runs

bool TfProjectManager::RunProject(TProjectListItem* Item) {
    return FRuns->RunProject(Item, false, false);
}

void TfProjectManager::RunFocused() {
    if (TProjectListItem* Item = FocusedItem()) FRuns->RunProject(Item, false, true);
}

// Looks for the partner of the current project: the other kind of compare with the same source and
// target. A schema compare from A to B finds the data compare from A to B, but not one from B to
// A. The first match in list order runs, and without a match nothing happens.
void TfProjectManager::FindAndRun() {
    const TProjectListItem* Item = FocusedItem();
    if (!Item || Item->ProjectType == ptSchemaView) return;
    for (int I = 0; I < FList.Count(); ++I) {
        TProjectListItem* Other = FList.GetItem(I);
        if (Other->ProjectType != Item->ProjectType && Other->ProjectType != ptSchemaView &&
            Other->Source == Item->Source && Other->Target == Item->Target) {
            FRuns->RunProject(Other, false, false);
            return;
        }
    }
}

// FRuns calls this when a run lacks a password. A project without a row cannot show an editor, so
// the wanted run is given up and its status reset.
void TfProjectManager::OpenPasswordEditor(TProjectListItem* Item) {
    const QModelIndex I = IndexOf(Item);
    if (!I.isValid()) {
        FRuns->WantedToRun = false;
        Item->ItemStatus = psNone;
        return;
    }
    vEd->setCurrentIndex(I);
    // The row grows to hold the editor under its card.
    vEd->doItemsLayout();
    vEd->scrollTo(I);
    vEd->edit(I);
    // edit() makes the delegate report its panel through OnEditorOpened, so FPanel is set by now
    // unless no editor came up.
    if (FPanel) FPanel->BeginEdit();
}

// The answer of the password editor, found by ID because the project may be gone by now. Clearing
// FPanel lets changes from the list file through again. A run follows only after an accepted
// answer.
void TfProjectManager::OnPasswords(int ID, bool Accepted, const QString& Source, const QString& Target) {
    TProjectListItem* Item = FList.FindByID(ID);
    FPanel = nullptr;
    vEd->setFocus();
    if (!Item) {
        FRuns->WantedToRun = false;
        return;
    }
    Item->ItemStatus = psNone;
    Item->DataItemStatus = psNone;
    vEd->doItemsLayout();
    // Both questions are settled before a password is stored, so storing the first cannot change
    // the answer for the second.
    const bool NeedSource = TProjectCardDelegate::NeedsSourcePassword(*Item);
    const bool NeedTarget = TProjectCardDelegate::NeedsTargetPassword(*Item);
    // Kept in memory for the rest of the program's run; never written to a file.
    if (Accepted && NeedSource) Item->SourcePassword = Source;
    if (Accepted && NeedTarget) Item->TargetPassword = Target;
    // The last field that was asked for decides whether to run. If both are needed and only the
    // source is filled in, the source is kept but no run starts.
    const QString Last = NeedTarget ? Target : Source;
    if (!Accepted || Last.isEmpty()) {
        FRuns->WantedToRun = false;
        vEd->viewport()->update();
        return;
    }
    // The run begins from the event loop, after the editor's callback has returned. The ID is
    // looked up again then, in case the project has been removed.
    QTimer::singleShot(0, this, [this, ID] {
        if (TProjectListItem* Again = FList.FindByID(ID)) FRuns->RunProject(Again, false, true);
    });
}

void TfProjectManager::GoCmdLine() {
    AddTrace(2213);
    FRuns->GoCmdLine();
}

// Keeps the repaint timer going while at least one project runs. An active timer is not started
// again, since that would put off its next tick. The layout is redone because the card's height
// can depend on its state.
void TfProjectManager::RunStateChanged(TProjectListItem* Item) {
    const bool Busy = Item->Running || Item->DataRunning;
    if (!Busy && FList.RunningCount() == 0)
        FRunTimer->stop();
    else if (Busy && !FRunTimer->isActive())
        FRunTimer->start();
    const QModelIndex I = IndexOf(Item);
    if (I.isValid()) {
        vEd->doItemsLayout();
        vEd->update(I);
    }
}

// Saves the list when a run has changed the project's last run time, so that other windows can see
// it. Temporary and unwritten projects are left out.
void TfProjectManager::WriteLastRun(const TProjectListItem& Item) {
    // A quiet run writes the list as it ends; only a window's other windows wait for this one's next save.
    if (QuietMode() || ProgramClosing() || FListFileName.isEmpty() || Item.IsTemporary || Item.Unwritten) return;
    // ZM_RunState arrives for each change of state; comparing with the backup copy avoids a save
    // when the time is unchanged. A project missing from that copy is saved too.
    const TProjectListItem* Listed = FXML.Backup()->FindByID(Item.ID);
    if (!Listed || Listed->LastRun != Item.LastRun) SaveProjectStuff(false, true);
}

bool TfProjectManager::RunTimerActive() const {
    return FRunTimer->isActive();
}

// Handles the end of a run. The ID is taken first and the item looked up again, because FRuns may
// remove the project while it handles the failure.
void TfProjectManager::RunFailed(TProjectListItem* Item) {
    if (!Item->Running && !Item->DataRunning && FList.RunningCount() == 0) FRunTimer->stop();
    const int ID = Item->ID;
    FRuns->RunFailed(ID);
    if (!(Item = FList.FindByID(ID))) return;
    // The note appears only if a tab other than the first is selected; tab 0 is this window, where
    // the card itself is in view.
    if (!Item->AlertMsg.isEmpty() && !QuietMode() && FTabMgr && FTabMgr->MainTabBar() &&
        FTabMgr->MainTabBar()->currentIndex() > 0)
        Note(QStringLiteral("Project %1 failed.\\n%2").arg(Item->ProjectName, Item->AlertMsg));
    FocusNode(Item);
}

// ---- messages

void TfProjectManager::ScriptingStateChanged(TProjectListItem* Item) {
    // The caller must have tested FTabMgr. A failure to change the tab goes to the silent error
    // report only, and the message below is posted either way, so the card is still updated.
    try {
        if (Item->ProjectType == ptDataCompare)
            FTabMgr->ChangeTabState(Item, Item->DataScripting, ttDataScript);
        else
            FTabMgr->ChangeTabState(Item, Item->Scripting, Item->AsSingleScript ? ttSingleScript : ttScript);
    } catch (const std::exception&) {
        PostSilentError(QStringLiteral("AST ") + ExceptionText(std::current_exception()));
    }
    PostToProjectManager(MakeMessageRec(ZM_RunState, 0, Item->ID));
}

// The entry point for messages from other windows and from this one. LParam is the project's ID in
// most of them, so Item can be null and each case has to test it. Once destruction has begun
// nothing is handled, and standard exceptions end here instead of reaching the event loop.
void TfProjectManager::HandleMessage(TMessageRec& Message) {
    if (Destroying()) return;
    try {
        TProjectListItem* Item = FList.FindByID(int(Message.LParam));
        switch (Message.Msg) {
        case ZM_ProjectSaved:
            // While the program closes and tabs besides this window's own are left, the save is
            // skipped; CloseSave writes the list at the end.
            if (ProgramClosing() && FTabMgr && FTabMgr->MainTabBar() && FTabMgr->MainTabBar()->count() > 1) break;
            if (Item) {
                // A WParam of 1 asks for a save without a refresh.
                SaveProjectStuff(false, Message.WParam == 1);
                if (FTabMgr) FTabMgr->DoEditFormChanged(Item->ID, true);
            } else {
                // Without a known project only groups and servers are written.
                SaveProjectStuff(true, true);
            }
            break;
        case ZM_SaveProjectList:
            SaveProjectStuff(false, true);
            break;
        case CSaveProjectSettings:
            SaveProjectSettings();
            break;
        case 11028:
            if (!Item) break;
            FList.ProjectSettings()->LastActive = Item->ID;
            FRuns->RunProject(Item, false, false);
            // Posted, not called, so the change of tab is handled after the run has been started.
            // There the 4 is taken as a tab kind.
            if (Message.WParam == 1) PostToProjectManager(MakeMessageRec(ZM_GotoTab, 4, Item->ID));
            break;
        case ZM_RunState:
            if (Item) RunStateChanged(Item);
            if (Item) WriteLastRun(*Item);
            break;
        case ZM_RunEnded:
            if (Item) RunFailed(Item);
            break;
        case ZM_CompletionStepDone:
            // LParam is handed on as a plain number here and is not used as a project ID.
            FRuns->StepDone(int(Message.WParam), int(Message.LParam));
            break;
        case ZM_TabClosing:
            if (Item && IsResultKind(int(Message.WParam))) {
                // Has to look at AsHistory before the next line clears it: only a run from the
                // history counts as done for automation.
                if (AutomationMode() && Item->AsHistory) Item->AsCmdDone = true;
                Item->AsHistory = false;
            }
            break;
        case ZM_OpenScript:
            if (!Item || !FTabMgr) break;
            // A negative WParam means no choice of kind, other values are cast to the enum. So -1
            // gives socNone and a single script, -2 gives socNone and a normal script, and 2 gives
            // TSyncOnComp(2) and a normal script.
            Item->SOC = Message.WParam < 0 ? socNone : ProjectListTypes::TSyncOnComp(Message.WParam);
            FTabMgr->Command(Message.WParam == -1 ? ttSingleScript : ttScript, Item);
            break;
        case ZM_OpenDataScript:
            if (Item && FTabMgr) FTabMgr->Command(ttDataScript, Item);
            break;
        case ZM_RunAgain:
            if (Item && FTabMgr) FTabMgr->Command(Item->TabType(), Item);
            break;
        case ZM_ReportBuilt:
            if (Item && FTabMgr) FTabMgr->Command(ttPrint, Item);
            break;
        case ZM_EditProject:
            EditProject(Item);
            break;
        case ZM_SwitchDirection:
            if (Item && FTabMgr) FTabMgr->SwitchActiveProject(Item);
            break;
        case ZM_GotoTab:
            if (!Item || !FTabMgr) break;
            // WParam selects the tab: -99 is the project's own kind, another negative number is
            // the kind with its sign turned, so -4 means TTabType(4). A positive one looks for the
            // tab of that kind related to the selected tab, and 0 does nothing.
            if (Message.WParam == -99) {
                FTabMgr->JumpTab(Item, Item->TabType());
            } else if (Message.WParam < 0) {
                FTabMgr->JumpTab(Item, TTabType(-Message.WParam));
            } else if (Message.WParam > 0 && FTabMgr->MainTabBar()) {
                // the tab of that kind that belongs with the selected one
                const int Index = FTabMgr->MainTabBar()->currentIndex();
                if (Index >= 0)
                    FTabMgr->GotoAssociate(TTabManager::IDOf(FTabMgr->MainTabBar(), Index), TTabType(Message.WParam));
            }
            break;
        case ZM_OpenNewDatabaseTab:
            if (Item && FTabMgr) FTabMgr->Command(ttNewDB, Item);
            break;
        case ZM_ScriptingState:
            if (Item && FTabMgr) ScriptingStateChanged(Item);
            break;
        case ZM_CloseItemTabs:
            // WParam selects what to close: 3 the selected tab, whatever the project, and 1, 2 or
            // 4 the running ones of the project. Of these 2 sets the first flag, 4 the second and
            // 1 neither. Other values close all tabs of the project.
            if (Message.WParam == 3 && FTabMgr && FTabMgr->MainTabBar()) {
                // The selected tab, never the manager's own.
                const int Index = FTabMgr->MainTabBar()->currentIndex();
                if (Index > 0) FTabMgr->CloseTab(TTabManager::IDOf(FTabMgr->MainTabBar(), Index));
            } else if (Item && FTabMgr) {
                if (Message.WParam == 1 || Message.WParam == 2 || Message.WParam == 4)
                    FTabMgr->CloseAllRunning(Item, Message.WParam == 2, Message.WParam == 4);
                else
                    FTabMgr->CloseAll(Item);
            }
            // Set even when there was nothing to close, so the sender can tell that the message
            // was handled.
            Message.Result = 1;
            break;
        case ZM_EditorSaved:
            // The same test as for ZM_ProjectSaved: no update of tabs while the program closes and
            // others are still open.
            if (Item && FTabMgr && !(ProgramClosing() && FTabMgr->MainTabBar() && FTabMgr->MainTabBar()->count() > 1))
                FTabMgr->DoEditFormChanged(Item->ID, true);
            vEd->viewport()->update();
            break;
        case ZM_OpenHelp:
            // Here LParam is passed to the help tab as a number, and no project is needed.
            if (FTabMgr) FTabMgr->Command(ttHelp, nullptr, nullptr, int(Message.LParam));
            break;
        case ZM_TabActivated:
            // With an empty list the focus goes to the find box instead.
            if (FList.Count() > 0)
                vEd->setFocus();
            else
                bFind->setFocus();
            break;
        case ZM_ResortGroups:
            // Read again, because the setting may have changed since the window was made; the
            // refresh then sorts the groups by it.
            if (FSettings) FGroups.CaseSensitive = !FSettings->ReadPGIgnoreCaseSort();
            RefreshProjectList();
            break;
        case CSaverFinished:
            if (FSaver && !FSaver->Running()) {
                // A notice left over from a pass the close already waited for may meet a newer saver: complete it.
                FSaver->Finish();
                // Copied before the saver that holds the errors is freed. FSaver is empty again
                // before the message is shown, so a new pass can start meanwhile.
                const QStringList Errors = FSaver->Errors();
                FSaver.reset();
                SaveFailed(Errors);
            }
            break;
        case ZM_SendEmail:
            // The cast gives null when the message carries something other than an email, and then
            // nothing is sent. The same holds without a handler or while the program closes.
            if (auto* Email = dynamic_cast<const TEmail*>(Message.Object.get());
                Email && SendEmail && !ProgramClosing())
                SendEmail(*Email);
            break;
        case ZM_EmailSent:
            if (FTabMgr) CompletionEmailSent(*FTabMgr, FList, Message);
            break;
        default:
            break;
        }
    } catch (const std::exception&) {
        PostSilentError(QStringLiteral("Project Manager"), std::current_exception());
    }
}
