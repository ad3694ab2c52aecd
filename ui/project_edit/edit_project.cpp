/*
 * Drives the project editor form: it builds the header, tabs and connection panels, brings a
 * project into the list item's EditProject and writes it back to disk. Load opens or creates the
 * project, fills the panels and resets the tabs. Edits then flow from the panels through
 * SetConnection into the project, and EnterTab hands that project to the page being shown. Save
 * pulls in the same edits before it settles the name and file and writes. FProject is a bare
 * pointer into CurPMItem->EditProject, so the two have to change together. HandleMessage takes in
 * what panels, runs and other forms report.
 */
#include "ui/project_edit/edit_project.h"

#include "core/base/errors.h"
#include "core/base/usage_trace.h"
#include "core/options/data_script_options.h"
#include "core/options/load_options.h"
#include "core/options/options.h"
#include "core/project/base_project.h"
#include "core/project/closing_flags.h"
#include "core/project/data_compare_project.h"
#include "core/project/message_ids.h"
#include "core/project/project_factory.h"
#include "core/project/project_list.h"
#include "core/project/save_queue.h"
#include "core/project/xml_legacy.h"
#include "core/settings/map_list.h"
#include "core/settings/project_groups.h"
#include "core/settings/system_settings.h"
#include "jobs/control_unit.h"
#include "ui/connect/new_database.h"
#include "ui/project_edit/map_and_filter.h"
#include "ui/project_edit/project_edit_rules.h"
#include "ui/project_edit/schema_filter.h"
#include "widgets/msg_dialog.h"
#include "widgets/notes.h"

#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The made name after Name, as new and duplicate names count on: its last number one up ("Untitled 2" after
// "Untitled 1", "Shop_Copy3" after "Shop_Copy2"), else 2 appended ("Shop_Copy2" after "Shop_Copy").
QString NextMadeName(const QString& Name) {
    // Walks back over the trailing digits; Digits ends as the length of the part before them,
    // which is 0 for a name made of digits alone.
    qsizetype Digits = Name.size();
    while (Digits > 0 && Name.at(Digits - 1).isDigit())
        --Digits;
    // More than six trailing digits count as part of the name, which keeps toInt within range:
    // "Log1234567" becomes "Log12345672". Otherwise the number is counted on as a value, so
    // "Shop9" becomes "Shop10" and "Shop007" becomes "Shop8".
    if (Digits == Name.size() || Name.size() - Digits > 6) return Name + QLatin1Char('2');
    return Name.left(Digits) + QString::number(Name.mid(Digits).toInt() + 1);
}

// Two empty names do not count as the same file, so items without a file do not clash with each
// other. The absolute paths are compared as text: a relative and an absolute spelling of one path
// match, but a difference in case does not.
bool SameFile(const QString& A, const QString& B) {
    return !A.isEmpty() && !B.isEmpty() && QFileInfo(A).absoluteFilePath() == QFileInfo(B).absoluteFilePath();
}

// Indexed by TEditTabID, so the order has to follow the enum. A single & marks the shortcut letter
// and && shows as one &. SwitchToTab compares its argument with these raw strings, ampersands
// included.
const char* const kTabCaptions[6] = {"&Connection",      "&Map && Filter", "Schema &Filter",
                                     "Project &Options", "On Comp&letion", "&Table Selection"};

// The order is the order on screen, while the values are tab ids. In a data compare, position 1
// holds id 5, which is why other code goes through TabIDAt instead of using positions as ids.
QList<int> TabsOfKind(TProjectType Kind) {
    switch (Kind) {
    case ptSchemaCompare:
        return {etConnection, etMapAndFilter, etProjectOptions, etOnCompletion};
    case ptDataCompare:
        return {etConnection, etTableSelection, etMapAndFilter, etProjectOptions, etOnCompletion};
    default:
        return {etConnection, etSchemaFilter, etProjectOptions, etOnCompletion};
    }
}

} // namespace

// Builds the controls once, without a project; Load fills them later. Initialising stays true
// until the last line, so the handlers that check it, for the name field and the kind combo,
// ignore changes made while the form is being built.
TfEditProject::TfEditProject(QWidget* Parent) : QWidget(Parent), TMessageReceiver(QStringLiteral("fEditProject")) {
    Initialising = true;
    setObjectName(QStringLiteral("fEditProject"));
    setWindowTitle(QStringLiteral("Edit Project"));
    auto* Main = new QVBoxLayout(this);

    auto* Top = new QHBoxLayout();
    lTitle = new QLabel(QStringLiteral("Project Details"), this);
    QFont F = lTitle->font();
    F.setBold(true);
    F.setPointSize(F.pointSize() + 2);
    lTitle->setFont(F);
    bSave = new QPushButton(QStringLiteral("Save"), this);
    bSave->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    bRun = new QPushButton(QStringLiteral("Run"), this);
    bRun->setShortcut(QKeySequence(QStringLiteral("Ctrl+R")));
    lAutoSave = new QLabel(QStringLiteral("Auto Save Active"), this);
    lAutoSave->setToolTip(QStringLiteral("Projects are automatically saved when closed.\r\nSee System Preferences to "
                                         "change this setting\r\n\r\nClick to switch "
                                         "off for this project"));
    // A QLabel has no clicked signal, so eventFilter catches the mouse press on it and switches
    // auto save off.
    lAutoSave->installEventFilter(this);
    lRunError = new QLabel(QStringLiteral("Failed"), this);
    lRunError->hide();
    Top->addWidget(lTitle, 1);
    Top->addWidget(lRunError);
    Top->addWidget(lAutoSave);
    Top->addWidget(bSave);
    Top->addWidget(bRun);
    Main->addLayout(Top);

    auto* Head = new QHBoxLayout();
    eProjectName = new QLineEdit(QStringLiteral("Untitled 1"), this);
    eProjectName->setObjectName(QStringLiteral("eProjectName"));
    cbProjectType = new QComboBox(this);
    // KindComboChanged reads the kind from the item data, but ShowKind picks the background by
    // position (1 and 2), so both the data and the order of these items matter.
    cbProjectType->addItem(QStringLiteral("Schema Compare"), int(ptSchemaCompare));
    cbProjectType->addItem(QStringLiteral("Data Compare"), int(ptDataCompare));
    cbProjectType->addItem(QStringLiteral("Schema View"), int(ptSchemaView));
    cbProjectType->setToolTip(QStringLiteral("Choose Schema, Data compare or View"));
    cbProjectGroup = new QComboBox(this);
    cbProjectGroup->addItem(QStringLiteral("(None)"), 0);
    bGroupAdd = new QPushButton(QStringLiteral("+"), this);
    bGroupAdd->setToolTip(QStringLiteral("Create a new group"));
    cbPlay = new QComboBox(this);
    Head->addWidget(new QLabel(QStringLiteral("Name"), this));
    Head->addWidget(eProjectName, 2);
    Head->addWidget(cbProjectType, 1);
    Head->addWidget(cbProjectGroup, 1);
    Head->addWidget(bGroupAdd);
    Head->addWidget(cbPlay, 1);
    Main->addLayout(Head);
    sProjectError = new QWidget(this);
    auto* ErrRow = new QHBoxLayout(sProjectError);
    ErrRow->setContentsMargins(0, 0, 0, 0);
    lProjectError = new QLabel(sProjectError);
    lProjectError->setStyleSheet(QStringLiteral("color: #c00000;"));
    ErrRow->addWidget(lProjectError);
    sProjectError->hide();
    Main->addWidget(sProjectError);

    ProjectTabs = new QTabBar(this);
    ProjectTabs->setObjectName(QStringLiteral("ProjectTabs"));
    ProjectTabs->setExpanding(false);
    FPagesStack = new QStackedWidget(this);
    // Creates a page for each tab id, whether or not the current kind offers that tab. The stack
    // index therefore equals the tab id, which SetActiveTabs and EnterTab rely on.
    for (int i = 0; i < 6; ++i) {
        TabPages[size_t(i)] = new QWidget(FPagesStack);
        FPagesStack->addWidget(TabPages[size_t(i)]);
    }
    // Gives the bar a current tab until Load puts in the tabs of the kind. currentChanged is
    // connected further down, so adding it here does not run TabChanging.
    ProjectTabs->setTabData(ProjectTabs->addTab(QLatin1String(kTabCaptions[0])), 0);
    Main->addWidget(ProjectTabs);
    Main->addWidget(FPagesStack, 1);

    QWidget* Details = TabPages[0];
    // The side panels follow the page's own size: the editor may be sized before its page is laid out (a tab
    // built before the window shows it).
    Details->installEventFilter(this);
    // These buttons and pDCSettings are in no layout. PositionDataSource places them relative to
    // the panels, so a control added here needs its place worked out there.
    bCopy = new QPushButton(QStringLiteral("Cop&y"), Details);
    bCopy->setToolTip(QStringLiteral("Copy source details to target"));
    bSwap = new QPushButton(QStringLiteral("S&wap"), Details);
    bSwap->setToolTip(QStringLiteral("Swap Source and Target details"));
    bSourceTest = new QPushButton(QStringLiteral("Test"), Details);
    bSourceTest->setToolTip(QStringLiteral("Test Source Connection"));
    bTargetTest = new QPushButton(QStringLiteral("Test"), Details);
    bTargetTest->setToolTip(QStringLiteral("Test Target Connection"));
    pDCSettings = new QWidget(Details);
    pDCSettings->setObjectName(QStringLiteral("pDCSettings"));
    auto* DC = new QVBoxLayout(pDCSettings);
    DC->addWidget(new QLabel(QStringLiteral("Data Compare Settings"), pDCSettings));
    lDCInfo = new QLabel(pDCSettings);
    lDCInfo->setWordWrap(true);
    DC->addWidget(lDCInfo);
    pDCSettings->hide();

    // An alert about a failed run stays for 20 seconds. While this timer is active HandleMessage
    // skips further ZM_RunState messages, so the alert is not replaced in that time.
    ErrTimer = new QTimer(this);
    ErrTimer->setInterval(20000);
    ErrTimer->setSingleShot(true);
    connect(ErrTimer, &QTimer::timeout, this, [this] {
        lRunError->hide();
        lRunError->clear();
    });

    connect(bSave, &QPushButton::clicked, this, [this] {
        Save(false);
        NoSendComplete = true;
    });
    connect(bRun, &QPushButton::clicked, this, &TfEditProject::RunEdit);
    connect(bCopy, &QPushButton::clicked, this, &TfEditProject::Copy);
    connect(bSwap, &QPushButton::clicked, this, &TfEditProject::Swap);
    connect(bSourceTest, &QPushButton::clicked, this, [this] { TestSide(false); });
    connect(bTargetTest, &QPushButton::clicked, this, [this] { TestSide(true); });
    // The name is not checked here but when 11055 comes back through HandleMessage. If the form is
    // closing by then, the message is dropped and the check does not run.
    connect(eProjectName, &QLineEdit::editingFinished, this, [this] {
        if (!Initialising) PostToAllForms(MakeMessageRec(11055, 0, CurPMItem ? CurPMItem->ID : -1));
    });
    connect(cbProjectType, &QComboBox::currentIndexChanged, this, &TfEditProject::KindComboChanged);
    connect(ProjectTabs, &QTabBar::currentChanged, this, &TfEditProject::TabChanging);
    connect(bGroupAdd, &QPushButton::clicked, this, [this] {
        if (!GroupList) return;
        bool Ok = false;
        const QString Name = QInputDialog::getText(this, QStringLiteral("Change Details"),
                                                   QStringLiteral("Add a new group"), QLineEdit::Normal, QString(), &Ok)
                                 .trimmed();
        if (!Ok || Name.isEmpty()) return;
        // Group names are unique regardless of case: with "Shop" in the list, "shop" is refused.
        for (int i = 0; i < GroupList->Count(); ++i)
            if (GroupList->GetItem(i)->GroupName.compare(Name, Qt::CaseInsensitive) == 0) {
                ShowNote(bGroupAdd, QStringLiteral("The new group name %1 already exists.").arg(Name));
                return;
            }
        TProjectGroup* G = nullptr;
        try {
            G = GroupList->Add();
        } catch (const EZelvoError& E) {
            ShowNote(bGroupAdd, E.Message(), nkError);
            return;
        }
        G->GroupName = Name;
        const int ID = G->GroupID;
        // FillGroups keeps the selection the combo had before, so the new group has to be selected
        // afterwards, by its id.
        FillGroups();
        cbProjectGroup->setCurrentIndex(cbProjectGroup->findData(ID));
    });

    // Questions and notes go through replaceable functions, and callers cope with an empty one:
    // without AskSave a close is cancelled, without Ask a question counts as refused, and without
    // Note the text is kept in LastNote but not shown.
    AskSave = [this](const QString& Name, const QString& Title, const QString& Msg) {
        return ShowMsgDlg(Name, this, nullptr, Title, Msg, bttSaveDiscardCancel);
    };
    Ask = [this](const QString& Name, const QString& Title, const QString& Msg) {
        return ShowMsgDlg(Name, this, nullptr, Title, Msg, bttOKCancel) == mrOk;
    };
    Note = [](QWidget* At, const QString& Msg, TNoteKind Kind) { ShowNoteMsg(At, Msg, QPixmap(), 10000, true, Kind); };
    Initialising = false;
}

// Either flag makes HandleMessage return at once, so a message that arrives during teardown is not
// acted on.
TfEditProject::~TfEditProject() {
    SetDestroying();
    FormClosing = true;
}

// Stores the text before showing it, so LastNote holds the latest message even when Note is empty.
void TfEditProject::ShowNote(QWidget* At, const QString& Msg, TNoteKind Kind) {
    LastNote = Msg;
    if (Note) Note(At, Msg, Kind);
}

// isHidden tells whether the error row itself was hidden, not whether it can be seen. The error is
// therefore reported even while the form as a whole is not shown.
QString TfEditProject::ProjectNameError() const {
    return sProjectError->isHidden() ? QString() : lProjectError->text();
}

// Asks the project rather than FProjectType, and is false while no project is loaded.
bool TfEditProject::IsCompareKind() const {
    return FProject && FProject->IsCompareProject();
}

// ---- tabs

int TfEditProject::TabIDAt(int Position) const {
    // Returns -1 for a position outside the bar, which includes the -1 that currentIndex gives for
    // an empty bar.
    return Position < 0 || Position >= ProjectTabs->count() ? -1 : ProjectTabs->tabData(Position).toInt();
}

int TfEditProject::CurrentTabID() const {
    return TabIDAt(ProjectTabs->currentIndex());
}

// Returns true only if the tab ends up current. setCurrentIndex runs TabChanging before it
// returns, unless FSwitchingTab is set, and that can put the old tab back when the connections do
// not validate. False therefore means either that the kind has no such tab or that the switch was
// refused.
bool TfEditProject::SelectTabID(int ID) {
    for (int i = 0; i < ProjectTabs->count(); ++i)
        if (TabIDAt(i) == ID) {
            ProjectTabs->setCurrentIndex(i);
            return CurrentTabID() == ID;
        }
    return false;
}

bool TfEditProject::SwitchToTab(const QString& TabByName) {
    AddTrace(908);
    for (int i = 0; i < ProjectTabs->count(); ++i)
        if (ProjectTabs->tabText(i) == TabByName) return SelectTabID(TabIDAt(i));
    return false;
}

QStringList TfEditProject::VisibleTabCaptions() const {
    QStringList R;
    for (int i = 0; i < ProjectTabs->count(); ++i)
        R << ProjectTabs->tabText(i);
    return R;
}

// Reads the icon that SetActiveTabs last set, not the project, so an edit made since then does not
// show here yet.
bool TfEditProject::TabMarked(int ID) const {
    for (int i = 0; i < ProjectTabs->count(); ++i)
        if (TabIDAt(i) == ID) return !ProjectTabs->tabIcon(i).isNull();
    return false;
}

// Rebuilds the bar for the current kind, sets the markers and keeps the current tab by id, because
// its position depends on the kind: Map & Filter is at 1 in a schema compare and at 2 in a data
// compare. Removing and adding tabs fires currentChanged, so FSwitchingTab is held to keep
// TabChanging out of the rebuild.
void TfEditProject::SetActiveTabs() {
    AddTrace(909);
    FSwitchingTab = true;
    const int Keep = CurrentTabID();
    while (ProjectTabs->count() > 0)
        ProjectTabs->removeTab(0);
    for (int ID : TabsOfKind(FProjectType))
        ProjectTabs->setTabData(ProjectTabs->addTab(QLatin1String(kTabCaptions[ID])), ID);
    for (int i = 0; i < ProjectTabs->count(); ++i)
        if (TabIDAt(i) == etOnCompletion)
            ProjectTabs->setTabToolTip(i, QStringLiteral("Actions performed when the project finishes"));
    // The markers: a page that is in use.
    const QIcon Marker = style()->standardIcon(QStyle::SP_DialogApplyButton);
    for (int i = 0; i < ProjectTabs->count(); ++i) {
        bool On = false;
        const int ID = TabIDAt(i);
        // Either load filter is enough for the marker, so it can show while the map itself is
        // inactive.
        if (FProject && ID == etMapAndFilter && IsCompareKind())
            On = (FProject->ReadMapList() && FProject->ReadMapList()->ReadActive()) ||
                 !FProject->ObjectLoadFilter.isEmpty() || !FProject->ColumnLoadFilter.isEmpty();
        // dynamic_cast of a null FProject gives null, so this branch needs no check for a missing
        // project.
        if (ID == etSchemaFilter)
            if (auto* V = dynamic_cast<TSchemaViewProject*>(FProject)) On = V->SchemaFilterActive;
        if (FProject && ID == etOnCompletion && FProject->OnCompletion()) On = FProject->OnCompletion()->Active;
        ProjectTabs->setTabIcon(i, On ? Marker : QIcon());
    }
    // If the kind does not offer the kept tab, Pos stays 0, which is Connection for each kind in
    // TabsOfKind.
    int Pos = 0;
    for (int i = 0; i < ProjectTabs->count(); ++i)
        if (TabIDAt(i) == Keep) Pos = i;
    ProjectTabs->setCurrentIndex(Pos);
    FCurrentTab = CurrentTabID();
    FPagesStack->setCurrentIndex(FCurrentTab < 0 ? 0 : FCurrentTab);
    FSwitchingTab = false;
}

// Runs after the bar has already moved. FCurrentTab still holds the tab being left, and it changes
// only once the switch is accepted. Edits of the old tab are taken in first, then EnterTab shows
// the new one.
void TfEditProject::TabChanging(int NewIndex) {
    AddTrace(920);
    if (FSwitchingTab) return;
    const int NewID = TabIDAt(NewIndex);
    const int OldID = FCurrentTab;
    if (NewID < 0 || NewID == OldID) return;
    if (OldID == etConnection) {
        SetConnection(false);
        // These three tabs are refused until the source validates and, in a compare project, the
        // target too. A project without a target connection is judged by its source alone. Project
        // Options and On Completion can be entered with unfinished details.
        if (NewID == etMapAndFilter || NewID == etSchemaFilter || NewID == etTableSelection) {
            TBaseConnection* S = FProject ? FProject->ReadSourceConnection() : nullptr;
            auto* C = dynamic_cast<TSchemaCompareProject*>(FProject);
            TBaseConnection* T = C && IsCompareKind() ? C->ReadTargetConnection() : nullptr;
            if (!S || !S->Validate(true) || (T && !T->Validate(true))) {
                ShowNote(eProjectName, QStringLiteral("Please finalize the connection details first"));
                // Puts the bar back on the tab being left. FCurrentTab has not been changed yet,
                // so bar, page and field agree again afterwards.
                FSwitchingTab = true;
                SelectTabID(OldID);
                FSwitchingTab = false;
                return;
            }
        }
    }
    if (OldID == etMapAndFilter || OldID == etSchemaFilter) {
        if (Source) Source->ActiveUpdate();
        if (Target) Target->ActiveUpdate();
    }
    // Leaving is called for the Project Options page alone; another page that overrides it would
    // not be told from here.
    if (TEditPage* P = Pages[size_t(OldID)]; P && OldID == etProjectOptions) P->Leaving();
    FCurrentTab = NewID;
    EnterTab(NewID);
}

// Builds a page when its tab is first entered and keeps it for later visits, so opening a project
// does not pay for pages nobody looks at. MapAndFilter and SchemaFilter are typed pointers to the
// same objects as their entries in Pages. Without a registered factory, or when the factory
// returns null, the entry stays null and callers have to test for that. An exception from a page's
// constructor ends up in EnterTab.
void TfEditProject::CreatePage(int ID) {
    AddTrace(926);
    if (Pages[size_t(ID)] || ID == etConnection) return;
    TEditPage* P = nullptr;
    QWidget* Parent = TabPages[size_t(ID)];
    if (ID == etMapAndFilter)
        P = MapAndFilter = new TfMapAndFilter(Parent);
    else if (ID == etSchemaFilter)
        P = SchemaFilter = new TfSchemaFilter(Parent);
    else if (const TEditPageFactory* F = FindEditPage(TEditTabID(ID)))
        P = (*F)(Parent);
    if (!P) return;
    auto* L = new QVBoxLayout(Parent);
    L->setContentsMargins(25, 10, 25, 10);
    L->addWidget(P);
    Pages[size_t(ID)] = P;
}

// Shows the stack page for the id, creates its content if needed, loads it from the project and
// then rebuilds the bar so that the markers follow the latest edits. FCurrentTab has to be set
// before the call; TabChanging does that.
void TfEditProject::EnterTab(int ID) {
    // Gives each tab its own trace number: Connection is 928, and the others follow their id, from
    // 960 for Map & Filter (959 + 1) to 964 for Table Selection (959 + 5).
    AddTrace(ID >= etMapAndFilter ? 959 + ID : 928);
    FPagesStack->setCurrentIndex(ID);
    auto* C = dynamic_cast<TSchemaCompareProject*>(FProject);
    TEditPageContext Ctx{CurPMItem, FProject, FProject ? FProject->ReadSourceConnection() : nullptr,
                         C && IsCompareKind() ? C->ReadTargetConnection() : nullptr};
    try {
        CreatePage(ID);
        TEditPage* P = Pages[size_t(ID)];
        if (ID == etConnection) {
            UpdateDCInfo();
        } else if (ID == etMapAndFilter && MapAndFilter) {
            // The panel's own connection is preferred, since it is the one being edited; the
            // project's copy serves when there is no panel.
            MapAndFilter->SetSourceConnect(Source ? Source->Connection() : Ctx.Source);
            MapAndFilter->SetTargetConnect(Target ? Target->Connection() : Ctx.Target);
            // Combined with OR so that a reload already pending on the page is not lost. Copy and
            // Swap set ForceMapRefresh, and clearing it here makes one request cause one reload.
            MapAndFilter->ForceReload = MapAndFilter->ForceReload || ForceMapRefresh;
            ForceMapRefresh = false;
            // A page that has its Mapping is shown without loading it again, which keeps its state
            // between visits. When another project comes in, the form's Load reloads the page.
            if (!MapAndFilter->Mapping) MapAndFilter->Load(Ctx);
            MapAndFilter->NowShow();
        } else if (ID == etSchemaFilter && SchemaFilter) {
            // The page edits the panel's connection; SetConnection carries it into the project.
            if (Source && Source->Connection()) Ctx.Source = Source->Connection();
            // A null FProjectListItem marks a page that has to take the project afresh; the form's
            // Load resets it for that purpose. Later visits to the same project skip this block.
            if (!SchemaFilter->FProjectListItem) {
                SchemaFilter->Load(Ctx);
                if (auto* V = dynamic_cast<TSchemaViewProject*>(FProject)) {
                    SchemaFilter->SetFilterChecked(V->SchemaFilterActive);
                    // While the schema filter is off, no schema list may remain on the connection.
                    // ApplyMapToConnections keeps the same rule for the project's connection.
                    if (!V->SchemaFilterActive && Ctx.Source) Ctx.Source->WriteSchemaToInclude(QString());
                }
            }
            SchemaFilter->SourceConnect = Ctx.Source;
            SchemaFilter->NowShow();
        } else if (P) {
            // Unlike the two filter pages, the remaining ones are loaded again at each visit, so
            // they start from the project as it is now.
            P->Load(Ctx);
            P->NowShow();
        }
        SetActiveTabs();
        if (TEditPage* Now = Pages[size_t(ID)]) Now->GoSetFocus();
    } catch (const std::exception& E) {
        // A page that cannot be built leaves its tab empty; the note says why.
        ShowNote(eProjectName, QString::fromUtf8(E.what()), nkError);
    }
}

// ---- kind and project

void TfEditProject::ShowKind() {
    // The blocker keeps setCurrentIndex from calling KindComboChanged, since this shows a kind and
    // does not choose one.
    const QSignalBlocker Block(cbProjectType);
    cbProjectType->setCurrentIndex(cbProjectType->findData(int(FProjectType)));
    cbPlay->clear();
    if (FProjectType == ptSchemaView)
        cbPlay->addItems({QStringLiteral("No Sound"), QStringLiteral("After Schema Load")});
    else
        cbPlay->addItems({QStringLiteral("No Sound"), QStringLiteral("All Processed"), QStringLiteral("After Compare"),
                          QStringLiteral("After Script Load"), QStringLiteral("After Script Run")});
    // SoundOnDone doubles as the position in the combo, and Save stores the position back the same
    // way. A value the kind has no entry for shows as "No Sound": a schema view has two entries,
    // so a 3 taken over from a compare project becomes 0.
    const int Pos = FProject ? int(FProject->SoundOnDone) : 0;
    cbPlay->setCurrentIndex(Pos >= 0 && Pos < cbPlay->count() ? Pos : 0);
    const int P = cbProjectType->currentIndex();
    const QString Colour = P == 1   ? QStringLiteral("#F4FFF8")
                           : P == 2 ? QStringLiteral("#FFFEF9")
                                    : QStringLiteral("#F4FCFF");
    setStyleSheet(QStringLiteral("TfEditProject, QStackedWidget > QWidget { background: %1; }").arg(Colour));
}

// Replaces the item's EditProject with a fresh project of the kind and carries the former contents
// over with Assign. Values from the item and the settings are written before Assign, so the former
// project's data can override them. Throws when no project of the kind can be made.
void TfEditProject::NewProjectOfKind(TProjectType Kind) {
    AddTrace(922);
    std::unique_ptr<TBaseProject> Old = CurPMItem ? std::move(CurPMItem->EditProject) : nullptr;
    std::unique_ptr<TBaseProject> P;
    if (CreateProjectOfType(Kind, P) != psNone || !P)
        throw EZelvoError(QStringLiteral("project failed to create in new project edit"));
    P->WriteGroupID(CurPMItem ? CurPMItem->ProjectGroupID : 0);
    if (Settings) P->WriteFilePath(Settings->ReadProjectFolder());
    if (CurPMItem) P->WriteProjectName(CurPMItem->ProjectName);
    if (Settings) P->AutoRefreshAfterCompare = Settings->ReadAutoRefreshAfterCompare();
    DefaultConnect = SettingsTypes::ctSQLServer;
    if (Old) {
        P->Assign(Old.get());
        // A save still waiting in the queue needs the old project object. In that case it is
        // handed to the queue instead of being freed when this method returns.
        if (QueuedSaveCount(Old.get()) > 0) {
            // The saver frees it once written; nobody may open the set-aside copy meanwhile.
            HideQueuedProject(Old->FullFileName());
            (void)HandToSaveQueue(Old);
        }
    }
    // Comes after Assign, so the project ends up with the requested kind whatever Assign carried
    // over.
    P->WriteProjectType(Kind);
    FProjectType = Kind;
    // Taken before the move: from the next line on the item owns the project and FProject only
    // points at it.
    FProject = P.get();
    if (CurPMItem) CurPMItem->EditProject = std::move(P);
    ShowKind();
}

// Opens the item's file into EditProject. On failure it returns false with a status and an
// AlertMsg on the item, and Load then puts a new project in its place. The project type is taken
// from the list item, not decided here.
bool TfEditProject::LoadItemFile() {
    AddTrace(923);
    auto Fail = [this](const QString& Msg) {
        if (CurPMItem) {
            CurPMItem->ItemStatus = psMissing;
            CurPMItem->AlertMsg = Msg;
        }
        return false;
    };
    if (!CurPMItem) return false;
    if (CurPMItem->IsNew) return Fail(QStringLiteral("Cannot load a new project"));
    if (CurPMItem->ProjectFilename.isEmpty()) return Fail(QStringLiteral("Cannot load a project without a name"));
    const QString File = CurPMItem->ProjectFilename;
    QFileInfo Info(File);
    // The file may also exist with underscores in place of spaces: for "My Shop" the folder is
    // searched for "My_Shop" as well before the file counts as missing.
    QString Under = Info.fileName();
    Under.replace(u' ', u'_');
    if (!Info.isFile() && !QFileInfo(Info.dir().filePath(Under)).isFile())
        return Fail(QStringLiteral("The project file %1 no longer exists").arg(File));
    (void)HandToSaveQueue(CurPMItem->EditProject);
    // Frees the former project unless the save queue has taken it over. FProject pointed at it and
    // has to be cleared along with it.
    CurPMItem->EditProject.reset();
    FProject = nullptr;
    std::unique_ptr<TBaseProject> P;
    const TItemStatus Status = OpenProjectFile(File, CurPMItem->ProjectType, P);
    CurPMItem->ItemStatus = Status;
    if (Status == psMissing) return Fail(QStringLiteral("The project file %1 no longer exists").arg(File));
    if (Status != psNone || !P) {
        CurPMItem->AlertMsg = QStringLiteral("The project file %1 failed to load.").arg(File);
        // The new project shown in its place is not what the file holds.
        FUnreadFile = Info.isFile() ? File : Info.dir().filePath(Under);
        // With no file of its own the new project counts as unwritten: OverAnotherFile then treats
        // an existing file as someone else's, and RemoveFormerFile has nothing to delete.
        FWrittenFile.clear();
        return false;
    }
    P->WriteProjectType(CurPMItem->ProjectType);
    if (P->ReadProjectName().isEmpty()) P->WriteProjectName(CurPMItem->ProjectName);
    FProject = P.get();
    FProjectType = CurPMItem->ProjectType;
    // From now on this is the project's own file. Saving over it needs no question, and after a
    // rename it is the former file to remove.
    FWrittenFile = File;
    CurPMItem->EditProject = std::move(P);
    ShowKind();
    CurPMItem->ItemStatus = psNone;
    CurPMItem->DataItemStatus = psNone;
    BroadcastToForms(MakeMessageRec(ZM_RunState, 0, CurPMItem->ID), false);
    return true;
}

// Keeps the selection by group id, so it survives renamed groups and a changed order. A group that
// is gone falls back to "(None)".
void TfEditProject::FillGroups() {
    const QSignalBlocker Block(cbProjectGroup);
    const QVariant Keep = cbProjectGroup->currentData();
    cbProjectGroup->clear();
    cbProjectGroup->addItem(QStringLiteral("(None)"), 0);
    if (GroupList)
        for (int i = 0; i < GroupList->Count(); ++i)
            if (GroupList->GetItem(i)->GroupID > 0)
                cbProjectGroup->addItem(GroupList->GetItem(i)->GroupName, GroupList->GetItem(i)->GroupID);
    const int At = cbProjectGroup->findData(Keep);
    cbProjectGroup->setCurrentIndex(At < 0 ? 0 : At);
}

// Returns null when no panel factory is registered or the factory makes none; callers then go on
// without that side. The panel is a child of the connection tab's page, and its place comes from
// PositionDataSource.
TDataSourcePage* TfEditProject::MakeSidePanel(TDataSourceMode Mode) {
    if (!DataSourcePageFactory()) return nullptr;
    TDataSourcePage* P = DataSourcePageFactory()(TabPages[0]);
    if (!P) return nullptr;
    P->setObjectName(Mode == dsmSource ? QStringLiteral("Source") : QStringLiteral("Target"));
    P->SystemSettings = Settings;
    // An edit in the panel does not touch the project directly. It goes out as 11060, and when
    // that reaches HandleMessage, SetConnection copies the edit into the project.
    P->OnConnectChanged = [this] {
        if (CurPMItem) BroadcastToForms(MakeMessageRec(11060, 0, CurPMItem->ID), true);
    };
    P->show();
    return P;
}

// With an item, loads that item's project; with null, changes the kind of the current one, as
// KindComboChanged does. Init says that the result counts as the saved state. Returns false before
// touching the project when there is no item, when the project is running, or when the user will
// not have its tab closed.
bool TfEditProject::Load(TProjectListItem* APMItem, TProjectType ZelvoProjectType, bool Init) {
    AddTrace(901);
    Initialising = true;
    // The destructor clears the flag on early returns and on exceptions too. Left on, it would
    // silence the name check and the kind combo.
    struct TClear {
        bool& Flag;
        ~TClear() { Flag = false; }
    } ClearOnExit{Initialising};
    if (APMItem) CurPMItem = APMItem;
    if (!CurPMItem) return false;
    // Another item's load forgets the file that could not be read; a change of kind (no item) keeps it.
    if (APMItem) FUnreadFile.clear();
    // Applies to a change of kind on a project that is active in a tab. While it runs, the change
    // is refused outright; otherwise the user has to agree that the tab is closed.
    if (CurPMItem->RunProject && !Init && ZelvoProjectType != CurPMItem->ProjectType) {
        if (CurPMItem->Running) {
            ShowNote(cbProjectType, QStringLiteral("This project is currently running and all active tabs associated "
                                                   "with ths project must be closed before the project type can be "
                                                   "changed. Try again when the project has finished running."));
            return false;
        }
        if (!Ask || !Ask(QStringLiteral("ChangeProj"), QStringLiteral("Active Project Change"),
                         QStringLiteral("This project is active in a tab and the tab must be closed before the project "
                                        "type can be changed.\r\n\r\nClose the active tab now?")))
            return false;
        TMessageRec M = MakeMessageRec(ZM_CloseItemTabs, 1, CurPMItem->ID);
        SendToProjectManager(M);
    }
    // A duplicate or an import already carries its project and is shown as it is. A new item or a
    // change of kind gets a fresh project, and other items are read from their file. A failed read
    // also ends in a fresh project, so FProject is set for everything that follows.
    if (CurPMItem->IsDup && CurPMItem->EditProject) {
        FProject = CurPMItem->EditProject.get();
        FProjectType = FProject->ProjectType();
        ShowKind();
    } else if (CurPMItem->IsNew || !APMItem) {
        NewProjectOfKind(ZelvoProjectType);
    } else if (!LoadItemFile()) {
        ShowNote(eProjectName,
                 QStringLiteral("The project %1 failed to load. A new project has been created.")
                     .arg(CurPMItem->ProjectName),
                 nkError);
        NewProjectOfKind(ZelvoProjectType);
    }
    if (Settings) FProject->ExtProjectFolder = Settings->ReadProjectFolder();
    FillGroups();
    // The list item's group wins. 0 is a valid choice there, meaning "(None)"; only a negative
    // value gives way to the group stored in the project.
    const int Group = CurPMItem->ProjectGroupID >= 0 ? CurPMItem->ProjectGroupID : FProject->GroupID;
    const int At = cbProjectGroup->findData(Group);
    {
        const QSignalBlocker Block(cbProjectGroup);
        cbProjectGroup->setCurrentIndex(At < 0 ? 0 : At);
    }
    FProject->WriteGroupID(Group);
    // On a change of kind the field keeps what the user typed, which may not have been saved yet.
    if (!ChangingProject) {
        eProjectName->setText(FProject->ReadProjectName());
        SetCaption();
    }
    // Remembers the name only for an item that was not written yet. As long as the project still
    // bears it, ClaimFreeName may count it on; any other name is left for the user to change.
    if (APMItem) FMadeName = CurPMItem->Unwritten ? FProject->ReadProjectName() : QString();
    if (MapAndFilter) MapAndFilter->UpdateProject();

    auto* Compare = dynamic_cast<TSchemaCompareProject*>(FProject);
    TBaseConnection* Src = FProject->ReadSourceConnection();
    // The source panel is created once and reused by later loads. LoadSide gives it the new
    // project's connection, or an empty one of the default kind.
    if (!Source) Source = MakeSidePanel(dsmSource);
    if (Source) {
        Source->LoadSide(FProject, CurPMItem, ServerList, dsmSource, Src ? Src->ConnectType() : DefaultConnect, Src);
    }
    pDCSettings->hide();
    if (IsCompareKind()) {
        TBaseConnection* Tgt = Compare ? Compare->ReadTargetConnection() : nullptr;
        if (!Target) Target = MakeSidePanel(dsmTarget);
        if (Target) {
            // The target takes its own kind, else the source's, else the default, so a project
            // without a target connection starts with two panels of one kind.
            const TConnectType Kind = Tgt ? Tgt->ConnectType() : Src ? Src->ConnectType() : DefaultConnect;
            Target->LoadSide(FProject, CurPMItem, ServerList, dsmTarget, Kind, Tgt);
        }
        bCopy->show();
        bSwap->show();
        bTargetTest->show();
        UpdateDCInfo();
    } else {
        // A schema view has one side. The target panel is deleted rather than hidden, because Copy
        // and Swap, which Alt+Y and Alt+W also reach, look only at whether the pointer is null.
        if (Target) {
            delete Target;
            Target = nullptr;
        }
        bCopy->hide();
        bSwap->hide();
        bTargetTest->hide();
    }
    PositionDataSource();
    SetConnection(true);
    // With the flag set, TabChanging does not take this for a user leaving a tab. FCurrentTab is
    // therefore set by hand below.
    FSwitchingTab = true;
    SelectTabID(etConnection);
    FSwitchingTab = false;
    FCurrentTab = etConnection;
    SetActiveTabs();
    try {
        if (Pages[etTableSelection] && !TabsOfKind(FProjectType).contains(etTableSelection)) {
            delete Pages[etTableSelection];
            Pages[etTableSelection] = nullptr;
        }
        // A map page that has not been created yet needs nothing here; EnterTab loads it on its
        // first visit.
        if (MapAndFilter && IsCompareKind()) {
            const TEditPageContext Ctx{CurPMItem, FProject, Source ? Source->Connection() : Src,
                                       Target ? Target->Connection() : nullptr};
            MapAndFilter->Load(Ctx);
        }
        if (SchemaFilter) SchemaFilter->FProjectListItem = nullptr; // loaded afresh when its tab is entered
    } catch (const std::exception& E) {
        // A page that cannot take the project is rebuilt when its tab is entered.
        LogSkipped("loading a project page", E);
    }
    SetTitle();
    lAutoSave->setVisible(Settings && Settings->ReadAutoSaveProject());
    FStopAutoSave = false;
    SetProjectNameError(QString(), true);
    FPagesStack->setCurrentIndex(etConnection);
    // A change of kind is an edit; a project just opened is not.
    if (Init) FSavedState = EditState();
    return true;
}

void TfEditProject::KindComboChanged(int Index) {
    AddTrace(921);
    if (Initialising) return;
    const QVariant Data = cbProjectType->itemData(Index);
    if (!Data.isValid()) throw EZelvoError(QStringLiteral("internal error - undefined project type"));
    const TProjectType Kind = TProjectType(Data.toInt());
    if (Kind == FProjectType) return;
    // Tells Load to leave the name field alone. It has to be reset when Load throws as well, or
    // the next project opened would keep the old name in the field.
    ChangingProject = true;
    bool Ok = false;
    try {
        // A null item means the same item with another kind; Init is false, so the change counts
        // as an unsaved edit.
        Ok = Load(nullptr, Kind, false);
    } catch (...) {
        ChangingProject = false;
        throw;
    }
    ChangingProject = false;
    // The change was refused, so the combo goes back to the kind that is still loaded.
    if (!Ok) {
        const QSignalBlocker Block(cbProjectType);
        cbProjectType->setCurrentIndex(cbProjectType->findData(int(FProjectType)));
    }
}

// ---- connections

bool TfEditProject::SetConnection(bool Full) {
    // Brings panel edits into the project in two steps: ActiveUpdate moves them from the controls
    // to the panel's connection, and Assign copies that into the project's own connection. Full
    // decides about snapshots: with false, a side whose panel holds a snapshot connection is left
    // as it is. Returns whether there is a source panel, and false without a project.
    AddTrace(905);
    if (!FProject) return false;
    auto* Compare = dynamic_cast<TSchemaCompareProject*>(FProject);
    for (TDataSourcePage* P : {Source, Target})
        if (P) P->ActiveUpdate();
    auto Take = [&](TDataSourcePage* P, bool IsTarget) {
        if (!P || !P->Connection()) return;
        const bool Snapshot = dynamic_cast<const TSnapshotConnection*>(P->Connection()) != nullptr;
        if (!Full && Snapshot) return;
        const QString ClassName = P->Connection()->ClassType()->ClassName();
        if (IsTarget) {
            if (!Compare) return;
            // The project's connection has to be of the panel's class before Assign. Writing the
            // type also covers a missing connection, since the next statement uses it without a
            // test. When the class already matches, the existing object is reused.
            if (Compare->ReadTargetType() != ClassName || !Compare->ReadTargetConnection())
                Compare->WriteTargetType(ClassName);
            Compare->ReadTargetConnection()->Assign(P->Connection());
        } else {
            if (FProject->ReadSourceType() != ClassName || !FProject->ReadSourceConnection())
                FProject->WriteSourceType(ClassName);
            FProject->ReadSourceConnection()->Assign(P->Connection());
        }
    };
    Take(Source, false);
    if (IsCompareKind()) Take(Target, true);
    // Has to follow both copies, so that the schema lists it writes are not overwritten by Assign.
    if (Source) ApplyMapToConnections();
    FProject->CreateOptions();
    // Timeouts and encryption belong to the project's load options, not to the panels, so they are
    // set again on the project's connections after each copy.
    if (TOptions* O = FProject->ReadOptions(); O && O->LoadOptions()) {
        const TBaseLoadOptions* L = O->LoadOptions();
        for (TBaseConnection* C :
             {FProject->ReadSourceConnection(), Compare && IsCompareKind() ? Compare->ReadTargetConnection() : nullptr})
            if (C) {
                C->ConnectionTimeOut = L->ConnectionTimeout();
                C->CommandTimeout = L->CommandTimeout();
                C->WriteEncrypt(L->EncryptedConnection());
            }
    }
    return Source != nullptr;
}

// Decides which schemas each side includes. An active map used as a filter gives each side its own
// list; in the other map cases the lists are emptied, so nothing from an earlier setting stays. In
// a schema view the list stays while its filter is active. Finally the lists are copied back to
// the panels' connections, or the next SetConnection would bring the outdated ones in again.
void TfEditProject::ApplyMapToConnections() {
    AddTrace(924);
    if (!FProject) return;
    TBaseConnection* Src = FProject->ReadSourceConnection();
    auto* Compare = dynamic_cast<TSchemaCompareProject*>(FProject);
    TBaseConnection* Tgt = Compare && IsCompareKind() ? Compare->ReadTargetConnection() : nullptr;
    if (auto* V = dynamic_cast<TSchemaViewProject*>(FProject)) {
        if (!V->SchemaFilterActive && Src) Src->WriteSchemaToInclude(QString());
    } else if (TMapList* Map = FProject->ReadMapList()) {
        // Runs before the map is read, so the branches below act on what the mapping page holds
        // now.
        if (MapAndFilter && MapAndFilter->Mapping) {
            MapAndFilter->Mapping->SetConnectChanged(false);
            MapAndFilter->UpdateMapping();
        }
        if (Map->ReadActive()) {
            if (Map->ApplyAsFilter) {
                if (Src) Src->WriteSchemaToInclude(Map->SchemaMapList(msSource));
                if (Tgt) Tgt->WriteSchemaToInclude(Map->SchemaMapList(msTarget));
            } else {
                if (Src) Src->WriteSchemaToInclude(QString());
                if (Tgt) Tgt->WriteSchemaToInclude(QString());
            }
        } else {
            // An inactive map loses its contents, not only its effect, as soon as this method
            // runs.
            Map->Clear();
            if (Src) Src->WriteSchemaToInclude(QString());
            if (Tgt) Tgt->WriteSchemaToInclude(QString());
        }
    }
    if (Source && Source->Connection() && Src) Source->Connection()->WriteSchemaToInclude(Src->SchemaToInclude());
    if (Target && Target->Connection() && Tgt) Target->Connection()->WriteSchemaToInclude(Tgt->SchemaToInclude());
}

// Takes the panels' edits into the project and then validates the project's connections, not the
// panels'. False covers a missing panel, project or connection as well as a failed check, and an
// exception is logged and counts as false too. Without a target panel the source alone decides.
bool TfEditProject::ValidateConnect() {
    AddTrace(907);
    try {
        if (!Source || !FProject) return false;
        Source->ActiveUpdate();
        SetConnection(false);
        if (!FProject->ReadSourceConnection() || !FProject->ReadSourceConnection()->Validate(true)) return false;
        if (FProjectType != ptSchemaView && Target) {
            Target->ActiveUpdate();
            auto* C = dynamic_cast<TSchemaCompareProject*>(FProject);
            if (!C || !C->ReadTargetConnection() || !C->ReadTargetConnection()->Validate(true)) return false;
        }
        return true;
    } catch (const std::exception& E) {
        LogSkipped("testing the connection", E);
        return false;
    }
}

void TfEditProject::Copy() {
    AddTrace(915);
    if (!Source || !Target) return;
    Source->ActiveUpdate();
    // ActiveCopy needs both panels on the same kind of connection. A target of another kind is
    // first loaded again with the source's kind and no original to start from.
    if (Target->Connection() && Source->Connection() &&
        Target->Connection()->ConnectType() != Source->Connection()->ConnectType())
        Target->LoadSide(FProject, CurPMItem, ServerList, dsmTarget, Source->Connection()->ConnectType(), nullptr);
    Source->ActiveCopy(Target);
    Target->Refresh();
    SetConnection(true);
    // Nothing is reloaded now; EnterTab passes the request on when the map page is next entered.
    ForceMapRefresh = true;
}

// Exchanges the two sides after taking in the edits of both. Panels of the same kind exchange
// their connections and stay where they are; panels of different kinds cannot, so there the panels
// themselves change roles.
void TfEditProject::Swap() {
    AddTrace(916);
    if (!Source || !Target) return;
    Source->ActiveUpdate();
    Target->ActiveUpdate();
    ForceMapRefresh = true;
    const bool Same = Source->Connection() && Target->Connection() &&
                      Source->Connection()->ConnectType() == Target->Connection()->ConnectType();
    if (Same) {
        Source->ActiveSwitch(Target);
        Target->Refresh();
        SetConnection(true);
        return;
    }
    // After the pointers change places each panel still believes it is on its old side. Mode,
    // IsTarget and object name all have to follow, and SetConnection then writes the new order
    // into the project.
    std::swap(Source, Target);
    Source->SetMode(dsmSource);
    Target->SetMode(dsmTarget);
    if (Target->Connection()) Target->Connection()->IsTarget = true;
    if (Source->Connection()) Source->Connection()->IsTarget = false;
    Source->setObjectName(QStringLiteral("Source"));
    Target->setObjectName(QStringLiteral("Target"));
    SetConnection(true);
    if (TMapList* Map = FProject ? FProject->ReadMapList() : nullptr; Map && Map->ReadActive()) Map->SwapMap();
    Source->Refresh();
    Target->Refresh();
    // The widgets have kept their places on screen, so the layout is done again to bring the new
    // source to the left.
    PositionDataSource();
}

// Starts a connection test for one side. The outcome comes later as message 11056, which clears
// the side's running flag; until then another click does nothing. Throws when the side has no
// panel or no connection.
void TfEditProject::TestSide(bool IsTarget) {
    AddTrace(917);
    bool& Running = IsTarget ? RunningTestTgt : RunningTestSrc;
    if (Running) return;
    TDataSourcePage* P = IsTarget ? Target : Source;
    if (!P) throw EZelvoError(QStringLiteral("Core information unavailable"));
    P->ActiveUpdate();
    TBaseConnection* C = P->Connection();
    if (!C) throw EZelvoError(QStringLiteral("Core information unavailable"));
    if (FProject && FProject->ReadOptions() && FProject->ReadOptions()->LoadOptions())
        C->WriteEncrypt(FProject->ReadOptions()->LoadOptions()->EncryptedConnection());
    const QString Side = IsTarget ? QStringLiteral("Target") : QStringLiteral("Source");
    if (C->Validate(false)) {
        // For a snapshot a successful Validate is the whole test: TestConnection is not called, so
        // no answer is waited for.
        if (dynamic_cast<TSnapshotConnection*>(C)) {
            RunningTestSrc = RunningTestTgt = false;
            return;
        }
        // Set before the call, so an answer that arrives while TestConnection is still running can
        // clear it.
        Running = true;
        P->TestConnection(Side);
        return;
    }
    // The detail says what is missing, not only that something is.
    QString Detail;
    // The first source with something to say supplies the detail: the validation hook, which may
    // be unset, then the connection's last error, then a fixed text for an empty server name.
    if (ControlUnitValidate()) ControlUnitValidate()(C, Detail);
    if (Detail.isEmpty()) Detail = C->LastErrorMsg();
    if (Detail.isEmpty() && C->ReadServerName().trimmed().isEmpty()) Detail = QStringLiteral("Server Name not defined");
    LastNote = QStringLiteral("Cannot validate your %1 Connection\r\n\r\n%2").arg(Side, Detail);
    if (Ask) Ask(QStringLiteral("epvalerr"), QStringLiteral("Validation Error"), LastNote);
    RunningTestSrc = RunningTestTgt = false;
}

void TfEditProject::keyPressEvent(QKeyEvent* Event) {
    AddTrace(927);
    // Escape is taken only while a test is running; at other times it goes on to QWidget. Both
    // sides can be under test at once, so each is ended separately.
    if (Event->key() == Qt::Key_Escape && (RunningTestSrc || RunningTestTgt)) {
        if (RunningTestSrc && Source) Source->TestConnectComplete(false, QStringLiteral("Canceled by user"));
        if (RunningTestTgt && Target) Target->TestConnectComplete(false, QStringLiteral("Canceled by user"));
        return;
    }
    // W and Y match the marked letters of the Swap and Copy buttons. Without a target panel both
    // calls return without doing anything.
    if (Event->modifiers() & Qt::AltModifier) {
        if (Event->key() == Qt::Key_P) return eProjectName->setFocus();
        if (Event->key() == Qt::Key_W) return Swap();
        if (Event->key() == Qt::Key_Y) return Copy();
    }
    QWidget::keyPressEvent(Event);
}

// ---- name, title and save

void TfEditProject::SetProjectNameError(const QString& Msg, bool Clear) {
    // Msg is ignored when Clear is set. Showing or hiding the row is also the state itself:
    // ProjectNameError reports an error for as long as the row is not hidden.
    AddTrace(913);
    if (Clear) {
        sProjectError->hide();
        lProjectError->clear();
        eProjectName->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid #0080FF; }"));
        return;
    }
    lProjectError->setText(Msg);
    sProjectError->show();
    eProjectName->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid red; }"));
}

// Runs the typed name through CheckProjectName and writes the outcome to both the project and the
// field. The check can hand back a replacement together with an error, so a rejected name may
// still be changed; only a result that is empty and rejected leaves the field as typed. Returns
// whether the name was accepted.
bool TfEditProject::CheckName() {
    AddTrace(914);
    if (!FProject) return false;
    const TNameCheck R = CheckProjectName(
        eProjectName->text(), FProject->ReadProjectName(), CurPMItem ? CurPMItem->ProjectName : QString(),
        [this](const QString& N) { return !CurPMItem || CurPMItem->AllowProjectName(N); });
    if (!R.Name.isEmpty() || R.Accepted) {
        if (R.Name != FProject->ReadProjectName()) FProject->WriteProjectName(R.Name);
        eProjectName->setText(R.Name);
    }
    if (R.Accepted)
        SetProjectNameError(QString(), true);
    else
        SetProjectNameError(R.Error, false);
    return R.Accepted;
}

void TfEditProject::SetCaption() {
    AddTrace(910);
    setWindowTitle(FProject ? QStringLiteral("Edit ") + FProject->ReadProjectName() : QStringLiteral("Edit Project"));
}

// Builds the heading from the display names: sources "A" and target "B" give "Project Details: A -
// B", and a target alone gives "Project Details: B". Reads the project's connections, so
// SetConnection has to run first for panel edits to show.
void TfEditProject::SetTitle() {
    AddTrace(911);
    QString T = QStringLiteral("Project Details");
    TBaseConnection* S = FProject ? FProject->ReadSourceConnection() : nullptr;
    auto* C = dynamic_cast<TSchemaCompareProject*>(FProject);
    TBaseConnection* G = C && IsCompareKind() ? C->ReadTargetConnection() : nullptr;
    const QString SName = S ? S->DisplayName() : QString();
    if (!SName.isEmpty()) T += QStringLiteral(": ") + SName;
    if (G && !G->DisplayName().isEmpty())
        T += (SName.isEmpty() ? QStringLiteral(": ") : QStringLiteral(" - ")) + G->DisplayName();
    lTitle->setText(T);
    if (FProject)
        eProjectName->setToolTip(
            QStringLiteral("Name of the project plus the file name of the project\r\n\r\nFile name: "
                           "%1\r\n")
                .arg(FProject->FullFileName()));
}

// Does nothing for other kinds of project; the box stays hidden there because Load hides it before
// it calls this.
void TfEditProject::UpdateDCInfo() {
    AddTrace(912);
    auto* D = dynamic_cast<TDataCompareProject*>(FProject);
    if (!D) return;
    const int Mode = D->UpdateMode();
    const QString Name = Mode == 1   ? QStringLiteral("Automatic")
                         : Mode == 2 ? QStringLiteral("Manual")
                                     : QStringLiteral("Semi-Automatic");
    auto On = [D](int Switch) { return D->GetSelectionFlag(Switch); };
    QString Extra;
    // The first match wins. The test for both new tables and new columns has to stand before the
    // ones for either alone, or its text would not be reached.
    if (On(TDataCompareProject::Designtime))
        Extra = QStringLiteral(" and auto changes at design time only");
    else if (On(TDataCompareProject::AutoNewTables) && On(TDataCompareProject::AutoNewCols))
        Extra = QStringLiteral(" with any Table/Columns schema changes auto updated");
    else if (On(TDataCompareProject::AutoNewTables))
        Extra = QStringLiteral(" with any Column schema changes auto updated");
    else if (On(TDataCompareProject::AutoNTSTable))
        Extra = QStringLiteral(" with never seen Tables/Columns auto added");
    else if (On(TDataCompareProject::AutoNewCols))
        Extra = QStringLiteral(" with  All available Columns auto added to project");
    lDCInfo->setText(QStringLiteral("Data Compare Project is set to %1").arg(Name) + Extra);
    static const char* const Hints[3] = {
        "Everytime compare all tables that have a primary key\r\nTable selection is not needed in this mode however\r\n"
        "filters and other settings will have an effect",
        "Compare only your selected tables/views and this won't change unless you change them.\r\nExcept if an item "
        "has "
        "been dropped",
        "Varies depending on settings and can be the same as Automatic mode or Manual mode.\r\nWhen add only New "
        "Tables/Columns is set then any table that wasn't \r\nin the first selection will not be added but new tables "
        "or "
        "columns will."};
    // Follows the same choice as Name above: mode 1 takes hint 0, mode 2 takes hint 1 and other
    // values take hint 2.
    lDCInfo->setToolTip(QLatin1String(Hints[Mode == 1 ? 0 : Mode == 2 ? 1 : 2]));
    pDCSettings->show();
}

// FormClosing keeps the answer. True makes HandleMessage ignore messages from here on, and false
// lets the form go on working.
bool TfEditProject::FormCloseQuery() {
    FormClosing = AskBeforeClose();
    return FormClosing;
}

// Returns whether the form may close. Yes closes it only if Save succeeds, No closes it and drops
// the edits, and any other answer keeps it open. Auto save starts with Yes and asks nothing; an
// unedited project starts with No and closes without a question. Without an item or project there
// is nothing to lose and the result is true.
bool TfEditProject::AskBeforeClose() {
    if (!CurPMItem || !FProject) return true;
    // Messages that come while the question waits find the form as it was.
    const bool WasClosing = FormClosing;
    FormClosing = true;
    struct TRestore {
        bool& Flag;
        bool Was;
        ~TRestore() { Flag = Was; }
    } Restore{FormClosing, WasClosing};
    // Auto save, unless the user switched it off for this project or its file could not be read, saves without
    // asking.
    const bool AutoSave = !FStopAutoSave && FUnreadFile.isEmpty() && Settings && Settings->ReadAutoSaveProject();
    bool Edited = true;
    if (!AutoSave) {
        try {
            Edited = HasUnsavedEdits();
        } catch (const std::exception& E) {
            // Not known to be saved: the user is asked.
            LogSkipped("comparing the project with its saved state", E);
        }
    }
    int Answer = AutoSave ? mrYes : mrNo;
    if (!AutoSave && Edited && OnAsking) OnAsking();
    // At the program's close the question speaks of the program, not of one tab.
    const QString Closing =
        ThreadCloseRequested() ? QStringLiteral("SQL Zelvo closes") : QStringLiteral("the tab closes");
    if (!AutoSave && Edited)
        Answer = AskSave ? AskSave(QStringLiteral("SaveEdits"), QStringLiteral("Unsaved Changes"),
                                   QStringLiteral("The project %1 has changes that are not saved.\r\n\r\nSave them "
                                                  "before %2?")
                                       .arg(eProjectName->text(), Closing))
                         : mrCancel;
    bool Close = Answer == mrNo;
    if (Answer == mrYes) {
        try {
            // The program's close writes at once: no background saver outlives it.
            Close = Save(ProgramClosing() || ThreadCloseRequested());
        } catch (const std::exception&) {
            PostError(QStringLiteral("The project could not be saved while its tab closed"), std::current_exception());
            Close = false;
        }
    }
    return Close;
}

bool TfEditProject::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == TabPages[0] && Event->type() == QEvent::Resize) PositionDataSource();
    if (Watched == lAutoSave && Event->type() == QEvent::MouseButtonPress) {
        // From now on AskBeforeClose asks instead of saving by itself, and Save writes directly
        // instead of queuing. Load clears the flag again.
        FStopAutoSave = true;
        lAutoSave->setText(QStringLiteral("Auto Save OFF"));
        return true;
    }
    return QWidget::eventFilter(Watched, Event);
}

// Mirrors the project's head data into its list item: name, file, group, kind, and name, type and
// password state of each side. Save calls it before it posts its messages, so receivers find the
// new values on the item. For a schema view the target fields keep what they held.
void TfEditProject::SaveProjectDataToCurPItem(TBaseProject* AProject, TProjectListItem* UpdItem) {
    AddTrace(906);
    if (!AProject || !UpdItem) return;
    UpdItem->ProjectName = AProject->ReadProjectName();
    UpdItem->ProjectFilename = AProject->FullFileName();
    UpdItem->ProjectGroupID = AProject->GroupID;
    UpdItem->ProjectType = AProject->ProjectType();
    UpdItem->HasOnCompletion = AProject->OnCompletion() && AProject->OnCompletion()->Active;
    TBaseConnection* S = AProject->ReadSourceConnection();
    if (S) {
        UpdItem->WriteAskSrcPassword(S->NeedsPassword());
        UpdItem->SourcePassword = S->ReadPassword();
        UpdItem->Source = S->DisplayName();
        try {
            UpdItem->SourceType = S->ConnectType();
        } catch (const EZelvoError& E) {
            // A connection of no known kind keeps the list's type.
            LogSkipped("the source connection's type", E);
        }
    }
    auto* C = dynamic_cast<TSchemaCompareProject*>(AProject);
    if (C && AProject->IsCompareProject()) {
        if (TBaseConnection* T = C->ReadTargetConnection()) {
            UpdItem->Target = T->DisplayName();
            try {
                UpdItem->TargetType = T->ConnectType();
            } catch (const EZelvoError& E) {
                // A connection of no known kind keeps the list's type.
                LogSkipped("the target connection's type", E);
            }
            UpdItem->TargetPassword = T->ReadPassword();
            UpdItem->WriteAskTgtPassword(T->NeedsPassword());
        }
        if (auto* D = dynamic_cast<TDataCompareProject*>(AProject))
            if (D->ReadOptions() && D->ReadOptions()->ReadDataScriptOptions())
                UpdItem->AutoDeleteDS = D->ReadOptions()->ReadDataScriptOptions()->Default_AutoDelete();
    }
}

// Takes in the edits, settles name and file, asks before replacing a file that is not the
// project's, and then writes. An unwritten item goes through WriteFirstSave; others are written
// directly or queued, and WithRun forces the direct way. A refusal or a failed write returns false
// before FSavedState is renewed, so the edits still count as unsaved.
bool TfEditProject::Save(bool WithRun) {
    AddTrace(902);
    if (!CurPMItem || !FProject) return false;
    SetConnection(true);
    if (eProjectName->text() != FProject->ReadProjectName()) {
        // Asked before CheckName, which may replace a clashing name with a free one and accept
        // that. The user is told of the change in this case too.
        const bool Clash = !CurPMItem->AllowProjectName(eProjectName->text());
        const bool Ok = CheckName();
        if (Clash || !Ok)
            ShowNote(eProjectName,
                     QStringLiteral("Your project name already exists. Now using %1").arg(FProject->ReadProjectName()));
    }
    SetCaption();
    // An empty Filename means that no file name can be made from the project's name, so the name
    // on the list item is put back to have something to save under.
    if (FProject->Filename().isEmpty()) {
        FProject->WriteProjectName(CurPMItem->ProjectName);
        ShowNote(eProjectName, QStringLiteral("Your project name is not a valid filename, please change the name"));
    }
    const QString NowFile = FProject->FullFileName();
    const bool OverUnread = !FUnreadFile.isEmpty() && QFileInfo(NowFile) == QFileInfo(FUnreadFile);
    if (OverUnread &&
        !(Ask && Ask(QStringLiteral("ReplaceUnread"), QStringLiteral("Replace Unreadable File"),
                     QStringLiteral("The project file %1 could not be read: saving writes this new project over "
                                    "it.\r\n\r\nReplace the file? To keep it, Cancel and save under another name.")
                         .arg(QDir::toNativeSeparators(FUnreadFile)))))
        return false;
    // A file that could not be read has already been asked about above, so it is left out here and
    // the user gets one question instead of two.
    const bool OverOther = !OverUnread && OverAnotherFile(NowFile);
    if (OverOther &&
        !(Ask && Ask(QStringLiteral("ReplaceOther"), QStringLiteral("Replace Project File"),
                     QStringLiteral("The project file %1 already exists and is not this project's: saving writes this "
                                    "project over it.\r\n\r\nReplace the file? To keep it, Cancel and save under "
                                    "another name.")
                         .arg(QDir::toNativeSeparators(NowFile)))))
        return false;
    FProject->WriteGroupID(cbProjectGroup->currentIndex() >= 0 ? cbProjectGroup->currentData().toInt() : 0);
    FProject->SoundOnDone = TSoundOnDone(qMax(0, cbPlay->currentIndex()));
    ApplyMapToConnections();
    SaveProjectDataToCurPItem(FProject, CurPMItem);
    // Posted before the write, unlike ZM_ProjectSaved below: it says that the item has the new
    // data, not that the file has been written.
    PostToAllForms(MakeMessageRec(ZM_EditorSaved, 0, CurPMItem->ID));
    const bool AutoSave = Settings && Settings->ReadAutoSaveProject();
    bool Written = true;
    if (CurPMItem->Unwritten) {
        // WriteFirstSave may count the name on, so it reports the file it used through this
        // variable. RemoveFormerFile has to get that one, not NowFile.
        QString WrittenFile = NowFile;
        if (!WriteFirstSave(WrittenFile)) return false;
        RemoveFormerFile(WrittenFile);
    } else if (WithRun || OverUnread || OverOther || FStopAutoSave || !AutoSave || FProject->ProjectNameChanged() ||
               !SaveQueue()) {
        // Without a background saver (no main window yet) a queued save would be lost: it is written at once.
        Written = FProject->SaveProject();
        // Only once the new file is on disk: a renamed project leaves no copy under its former name.
        if (Written) RemoveFormerFile(NowFile);
    } else {
        // The write happens later, so this branch cannot learn of a failure. That is why runs,
        // renames and replaced files take the direct branch.
        QueueProjectSave(FProject, 1, false);
        // The queue writes the name the project had: the file is its own from now on.
        FWrittenFile = NowFile;
    }
    if (!Written) {
        // A save that did not reach the disk is not reported as done.
        ShowNote(bSave, QStringLiteral("The project could not be saved. %1").arg(FProject->ProcessError), nkError);
        return false;
    }
    // The file now holds this project, so closing with auto save is allowed again and later saves
    // ask no more.
    if (OverUnread) FUnreadFile.clear();
    CurPMItem->WriteSaved(true);
    CurPMItem->WriteLastSaved(NowAsDays());
    // The list on disk follows at once (a new name, file or group): a scheduled run finds the project by it.
    PostToAllForms(MakeMessageRec(ZM_ProjectSaved, 0, CurPMItem->ID));
    SetActiveTabs();
    // Taken after the save, so HasUnsavedEdits compares with what was just saved.
    FSavedState = EditState();
    return true;
}

// Claims a free name and writes the file as one step under the list lock, so that another holder
// of the lock cannot take the name in between. Without UnderListLock the step runs without a lock.
// NowFile returns the file used, which differs from the one passed in when a name such as
// "Untitled 1" was taken and became "Untitled 2".
bool TfEditProject::WriteFirstSave(QString& NowFile) {
    // Tells a name that is taken from a write that failed, since Write returns false for both and
    // the user needs a different note.
    bool NameTaken = false;
    const auto Write = [&] {
        if (!ClaimFreeName()) {
            NameTaken = true;
            return false;
        }
        // The claim may have changed the name, so the path and the list item are brought up to
        // date before the file is written.
        NowFile = FProject->FullFileName();
        SaveProjectDataToCurPItem(FProject, CurPMItem);
        if (!FProject->SaveProject()) return false;
        // Saved: the list written under this lock holds the entry.
        CurPMItem->WriteSaved(true);
        CurPMItem->WriteLastSaved(NowAsDays());
        return true;
    };
    QString ListError;
    const bool Written = UnderListLock ? UnderListLock(Write, ListError) : Write();
    if (NameTaken)
        ShowNote(eProjectName, QStringLiteral("Your project name %1 is already used by another project. Please change "
                                              "the name")
                                   .arg(FProject->ReadProjectName()));
    else if (!Written)
        ShowNote(bSave,
                 QStringLiteral("The project could not be saved. %1")
                     .arg(ListError.isEmpty() ? FProject->ProcessError : ListError),
                 nkError);
    return Written;
}

// Makes sure no other list item holds the project's file, by path, or its name, through
// AllowProjectName. A made name is counted on until it is free; a name the user chose is not
// altered, and a clash returns false.
bool TfEditProject::ClaimFreeName() {
    const TProjectList* List = CurPMItem->ReadProjectList();
    const auto Held = [&] {
        const QString File = FProject->FullFileName();
        for (int I = 0; List && I < List->Count(); ++I)
            if (const TProjectListItem* Other = List->GetItem(I);
                Other != CurPMItem && SameFile(Other->ProjectFilename, File))
                return true;
        return !CurPMItem->AllowProjectName(FProject->ReadProjectName());
    };
    const bool Made = !FMadeName.isEmpty() && FProject->ReadProjectName() == FMadeName;
    // A made name also steps past files on disk that are not this project's. With "Untitled 1"
    // held by another item and a file for "Untitled 2" in the folder, the project becomes
    // "Untitled 3". For a chosen name an existing file is no obstacle here, as Save has already
    // asked about replacing it. After 1000 renames the search gives up.
    for (int Tries = 0; Held() || (Made && OverAnotherFile(FProject->FullFileName())); ++Tries) {
        if (!Made || Tries >= 1000) return false;
        FMadeName = NextMadeName(FMadeName);
        FProject->WriteProjectName(FMadeName);
    }
    if (eProjectName->text() != FProject->ReadProjectName()) {
        eProjectName->setText(FProject->ReadProjectName());
        SetCaption();
    }
    return true;
}

// Builds the text by which edits are noticed: name, group and sound from the controls, then the
// project as it would be saved. Load and Save keep it in FSavedState. It is more than a read:
// SetConnection first copies the panels' edits into the project, so edits still in the controls
// count too.
QByteArray TfEditProject::EditState() {
    if (!FProject) return {};
    SetConnection(true);
    QByteArray State = eProjectName->text().toUtf8();
    State += '\n' + cbProjectGroup->currentData().toByteArray() + '\n' + QByteArray::number(cbPlay->currentIndex());
    // A project whose folder is gone has no file to compare: its head fields still count.
    QByteArray File;
    // Saves and restores the error text, so that a mere comparison does not leave an error on the
    // project for a later note to show.
    const QString KeepError = FProject->ProcessError;
    if (FProject->SaveProjectToBytes(File)) State += '\n' + File;
    FProject->ProcessError = KeepError;
    return State;
}

bool TfEditProject::HasUnsavedEdits() {
    return CurPMItem && FProject && EditState() != FSavedState;
}

// True when the file exists and is not the one this project was last read from or written to.
// While FWrittenFile is empty, any existing file counts as another's.
bool TfEditProject::OverAnotherFile(const QString& NowFile) const {
    return !NowFile.isEmpty() && QFileInfo::exists(NowFile) &&
           (FWrittenFile.isEmpty() || QFileInfo(NowFile) != QFileInfo(FWrittenFile));
}

// Deletes the file under the project's former name after a rename. Call it only once the new file
// is on disk. FWrittenFile moves on first, so it is right on the early returns as well.
void TfEditProject::RemoveFormerFile(const QString& NowFile) {
    const QString Former = FWrittenFile;
    FWrittenFile = NowFile;
    if (Former.isEmpty() || QFileInfo(Former) == QFileInfo(NowFile) || !QFileInfo(Former).isFile()) return;
    if (const TProjectList* List = CurPMItem ? CurPMItem->ReadProjectList() : nullptr)
        for (int I = 0; I < List->Count(); ++I) {
            const TProjectListItem* Other = List->GetItem(I);
            // Another list item still uses the former file, so it stays.
            if (Other != CurPMItem && QFileInfo(Other->ProjectFilename) == QFileInfo(Former)) return;
        }
    QFile::remove(Former);
}

// Saves, checks that the project can run and asks the project manager to run it. The checks come
// after Save, so a refused run has still saved the edits.
void TfEditProject::RunEdit() {
    AddTrace(918);
    if (!Save(true) || !CurPMItem || !FProject) return;
    if (CurPMItem->GeneratingScript || CurPMItem->Scripting || CurPMItem->DataScripting) {
        ShowNote(bRun, QStringLiteral("This project is currently scripting and cannot be run at this time. Try again "
                                      "when the scripting process is complete"));
        return;
    }
    if (CurPMItem->Running || CurPMItem->DataRunning) {
        ShowNote(bRun, QStringLiteral("This project is currently running and cannot be re-run at this time. Try again "
                                      "when the process is complete"));
        return;
    }
    // A password counts as missing only when the connection needs one and none is entered; a
    // connection that needs none passes with an empty password.
    auto NeedsPass = [](const TBaseConnection* C) { return C && C->NeedsPassword() && C->ReadPassword().isEmpty(); };
    auto* C = dynamic_cast<TSchemaCompareProject*>(FProject);
    if (NeedsPass(FProject->ReadSourceConnection()) || (C && IsCompareKind() && NeedsPass(C->ReadTargetConnection()))) {
        ShowNote(bRun, QStringLiteral("The connection details require a password. If the server password is blank "
                                      "then check the save password option"));
        return;
    }
    for (TDataSourcePage* P : {Source, Target})
        if (P) P->ServerConnected();
    lRunError->hide();
    CurPMItem->SOC = socNone;
    CurPMItem->ScriptDisplay = sdAlways;
    // Tabs left from an earlier run are told to close before the new run is requested.
    if (CurPMItem->RunProject) {
        TMessageRec M = MakeMessageRec(ZM_CloseItemTabs, 1, CurPMItem->ID);
        SendToProjectManager(M);
    }
    PostToProjectManager(MakeMessageRec(11028, 0, CurPMItem->ID));
}

// ---- duplicate and import

void TfEditProject::DuplicateProject(TProjectListItem* Old, TProjectListItem* New) {
    // Reads Old's file again instead of copying its EditProject, so edits not yet saved in Old are
    // not part of the duplicate.
    AddTrace(903);
    if (!Old || !New) return;
    std::unique_ptr<TBaseProject> P;
    const TItemStatus Status = OpenProjectFile(Old->ProjectFilename, Old->ProjectType, P);
    New->ItemStatus = Status;
    // Nothing came from the file, so an empty project of the same kind stands in, and the
    // duplicate gets little more than its new name.
    if (!P) CreateProjectOfType(Old->ProjectType, P);
    if (Status != psNone) {
        New->AlertMsg = QStringLiteral("Cannot load the project, duplicated the basic details only");
        if (P) P->WriteProjectName(New->ProjectName);
    } else {
        New->IsNew = true;
        // The folder is settled before CreateDupName, because that is given the full file name,
        // which depends on it.
        if (Old->RevertPathToStd && Settings) {
            P->WriteFilePath(Settings->ReadProjectFolder());
            New->ProjectFilename =
                QDir(Settings->ReadProjectFolder()).filePath(QFileInfo(New->ProjectFilename).fileName());
        }
        const QString Name = New->CreateDupName(P->ReadProjectName(), P->FullFileName());
        P->WriteProjectName(Name);
        New->ProjectName = Name;
    }
    if (P) P->ProjectID = New->ID;
    // The item has to own the project before Load, which looks for it there.
    New->EditProject = std::move(P);
    Load(New, New->ProjectType, true);
}

// Reads a file in the V5 or the current format, fits name, id and group to this list, and saves at
// once. Returns true only if that last Save succeeds; the other ways out show a note and return
// false.
bool TfEditProject::ImportProject(TProjectListItem* Old) {
    AddTrace(904);
    if (!Old) return false;
    const QString File = Old->ProjectFilename;
    const QString ErrorNote =
        QStringLiteral("An error occured during the import of %1. This file may be corrupt or is not supported.")
            .arg(File);
    std::unique_ptr<TBaseProject> P;
    try {
        if (Old->IsV5Import) {
            TXML_V5_Project V5;
            if (!V5.LoadFile(File)) {
                ShowNote(eProjectName,
                         QStringLiteral("Cannot load ") + File +
                             QStringLiteral(" - is this a valid SQL Zelvo project?"),
                         nkError);
                return false;
            }
            if (V5.ConvertToV6(P, Old->ProjectType) != 0 || !P) {
                ShowNote(eProjectName, QStringLiteral("The selected project could not be imported."), nkError);
                return false;
            }
            if (Settings) {
                P->WriteFilePath(Settings->ReadProjectFolder());
                P->AutoRefreshAfterCompare = Settings->ReadAutoRefreshAfterCompare();
            }
            Old->ProjectName = P->ReadProjectName();
            Old->ItemStatus = psNone;
        } else {
            // A status other than psNone drops whatever was read, so a partly loaded project is
            // not imported.
            if (OpenProjectFile(File, Old->ProjectType, P) != psNone) P.reset();
        }
    } catch (const std::exception& E) {
        LogSkipped("importing a project", E);
        P.reset();
    }
    // A file can open and still lack a connection. A source is required, and for a compare project
    // a target as well; anything less ends in the error note.
    auto* C = dynamic_cast<TSchemaCompareProject*>(P.get());
    if (!P || !P->ReadSourceConnection() || (P->IsCompareProject() && (!C || !C->ReadTargetConnection()))) {
        ShowNote(eProjectName, ErrorNote, nkError);
        return false;
    }
    // Oracle sides stay as they are: the Oracle connection and its panel are there to take them.
    try {
        Old->IsNew = true;
        // Only a name that is already in use is replaced. The project then takes the item's name,
        // so the two agree.
        if (!Old->AllowProjectName(P->ReadProjectName()))
            Old->ProjectName = Old->CreateDupName(P->ReadProjectName(), P->FullFileName());
        P->WriteProjectName(Old->ProjectName);
        P->ProjectID = Old->ID;
        bool KnownGroup = false;
        // A group id is kept only if this list has a group with that id; otherwise the project
        // goes to group 0, "(None)".
        if (GroupList)
            for (int i = 0; i < GroupList->Count(); ++i)
                KnownGroup = KnownGroup || GroupList->GetItem(i)->GroupID == P->GroupID;
        if (!KnownGroup) P->WriteGroupID(0);
        Old->ProjectGroupID = P->GroupID;
        Old->ProjectType = P->ProjectType();
        SaveProjectDataToCurPItem(P.get(), Old);
        Old->EditProject = std::move(P);
        Old->IsDup = true; // Load takes the project the item carries
        Load(Old, Old->ProjectType, true);
        // Cleared again so that only this one Load takes the carried project as it is.
        Old->IsDup = false;
        // True is passed for the immediate write; no run is started from here.
        return Save(true);
    } catch (const std::exception&) {
        ShowNote(eProjectName, ErrorNote, nkError);
        return false;
    }
}

// ---- layout

void TfEditProject::resizeEvent(QResizeEvent* Event) {
    QWidget::resizeEvent(Event);
    // The centre panel: its share of the client area, centred.
    const int SideMargin = qMax(0, (width() - EditCenterWidth(width())) / 2);
    const int TopMargin = qMax(0, (height() - EditCenterHeight(height())) / 2);
    if (layout()) layout()->setContentsMargins(SideMargin, TopMargin, SideMargin, TopMargin);
    PositionDataSource();
}

// Places the panels, their buttons and the data compare box by hand. Both panels get the same
// size, the largest that either needs, so they line up. Load and Swap call it after changing the
// panels, and resizing or message 11024 after the space has changed.
void TfEditProject::PositionDataSource() {
    AddTrace(925);
    QWidget* Page = TabPages[0];
    const int W = Page->width();
    const int H = Page->height();
    const int Bar = 36;
    QList<TDataSourcePage*> Panels;
    if (Source) Panels << Source;
    if (Target && IsCompareKind()) Panels << Target;
    if (Panels.isEmpty()) return;
    const int Gap = Panels.size() == 2 ? DataSourceGap(W) : 0;
    int PW = 0, PH = 0;
    for (TDataSourcePage* P : Panels) {
        PW = qMax(PW, DataSourcePanelWidth(W, P->MinimumConnectSize().width()));
        PH = qMax(PH, P->MinimumConnectSize().height());
    }
    // A quarter of the spare height goes above the panels: with H 600 and PH 300, Free is 600 -
    // 300 - 36 = 264 and Top is 66. When nothing is spare, Top is a fixed 3.
    const int Free = H - PH - Bar;
    const int Top = Free > 0 ? Free / 4 : 3;
    const int Total = PW * int(Panels.size()) + Gap;
    // Centres the panels with their gap: with W 1000, PW 400 and Gap 40 the total is 840, so the
    // source starts at 80 and the target at 520. When the page is too narrow X stays 0, so the
    // overhang is on the right.
    int X = qMax(0, (W - Total) / 2);
    for (TDataSourcePage* P : Panels) {
        P->setGeometry(X, Top, PW, PH);
        X += PW + Gap;
    }
    const int BY = Top + PH + 6;
    bSourceTest->move(Source->x(), BY);
    if (Target && IsCompareKind()) {
        bTargetTest->move(Target->x() + PW - bTargetTest->sizeHint().width(), BY);
        // The middle of the gap, 80 + 400 + 20 = 500 in the example above. Copy ends 4 pixels
        // before it and Swap starts 4 pixels after it.
        const int Middle = Source->x() + PW + Gap / 2;
        bCopy->move(Middle - 4 - bCopy->sizeHint().width(), BY);
        bSwap->move(Middle + 4, BY);
    }
    // The box is moved only if there is room below the buttons. In the example BY is 66 + 300 + 6
    // = 372 and 436 is below 600, so it goes to y 412. It is at most 500 wide and keeps 10 pixels
    // on either side of a narrow page.
    if (BY + 64 < H) {
        pDCSettings->setGeometry((W - qMin(500, W - 20)) / 2, BY + 40, qMin(500, W - 20), 80);
    }
}

// ---- messages

void TfEditProject::HandleMessage(TMessageRec& M) {
    // Handles messages in two groups: the first switch takes those that concern the form whatever
    // item they name, the second only those for the current item. While the form or the program is
    // closing, none are handled.
    AddTrace(919);
    if (Destroying() || FormClosing || ProgramClosing()) return;
    switch (M.Msg) {
    case 11024:
        PositionDataSource();
        return;
    case 11037:
        if (TEditPage* P = CurrentTabID() >= 0 ? Pages[size_t(CurrentTabID())] : nullptr) P->GoSetFocus();
        return;
    default:
        break;
    }
    if (!CurPMItem || !IsForItem(M, CurPMItem->ID)) return;
    switch (M.Msg) {
    case 11032:
        SelectTabID(FProjectType == ptSchemaView ? etSchemaFilter : etMapAndFilter);
        break;
    case ZM_RunState: {
        if (ErrTimer->isActive()) break;
        const int Code = int(M.WParam);
        if (Code == 1) {
            // ErrTimer is not started for this text, so it stays until RunEdit or the timer of a
            // later alert hides it.
            lRunError->setText(QStringLiteral("Project Settings in Automatic Mode - Switched project to Manual"));
            lRunError->show();
        } else if (Code == 10 || Code == 20 || Code == 22) {
            ShowNote(bRun,
                     QStringLiteral("Could not run this project\r\n%1\r\nPlease ensure all of the data is valid")
                         .arg(CurPMItem->AlertMsg),
                     nkError);
        } else if (Code == 11 || Code == 21) {
            ShowNote(bRun,
                     QStringLiteral("Could not run this project\r\n%1\r\nTo use empty passwords check the Save option")
                         .arg(CurPMItem->AlertMsg),
                     nkError);
        } else if (Code <= 0) {
            // A failure is shown only if one of the two statuses is a bad one and there is a text
            // to show; a plain change of state passes without notice.
            const auto Bad = [](TItemStatus S) {
                return S == psMissing || S == psLoadFailed || S == psCntFailed || S == psInternalFail;
            };
            if ((Bad(CurPMItem->ItemStatus) || Bad(CurPMItem->DataItemStatus)) && !CurPMItem->AlertMsg.isEmpty()) {
                CurPMItem->WarnInEdit = false;
                lRunError->setText(CurPMItem->AlertMsg);
                lRunError->show();
                ErrTimer->start();
            }
        }
        break;
    }
    case ZM_DatabaseCreated:
        ShowNote(eProjectName, M.Text.isEmpty() ? QStringLiteral("Your Database was successfully created.") : M.Text,
                 M.Text.isEmpty() ? nkResult : nkError);
        CurPMItem->ScriptDisplay = sdAlways;
        break;
    case 11055:
        CheckName();
        break;
    case ZM_ShowNewDatabase:
        // A panel of this project made the dialog; it frees itself when done.
        if (CurPMItem && M.LParam == CurPMItem->ID)
            for (TDataSourcePage* P : {Source, Target})
                if (QDialog* D = P ? P->NewDatabaseDialog() : nullptr) {
                    ShowDimModal(QStringLiteral("NewDatabase"), this, nullptr, D);
                    // Leaves only the loop over the panels, so at most one dialog is shown for a
                    // message.
                    break;
                }
        break;
    case 11056: {
        (M.WParam == 1 ? RunningTestTgt : RunningTestSrc) = false;
        // WParam 1 stands for the target and other values for the source, as in the line above
        // that frees the side for another test.
        TDataSourcePage* P = M.WParam == 1 ? Target : Source;
        // Only a TSQLConnection has a driver type to report; for other kinds, or without a panel,
        // the tooltip stays as it was. Driver 0 shows as "Auto".
        if (auto* S = P ? dynamic_cast<const TSQLConnection*>(P->Connection()) : nullptr) {
            const int Driver = int(S->ReadDriverType());
            const QString Id = Driver == 0 ? QStringLiteral("Auto") : QString::number(Driver);
            (M.WParam == 1 ? bTargetTest : bSourceTest)
                ->setToolTip((M.WParam == 1 ? QStringLiteral("Test Target Connection - Driver ID: %1")
                                            : QStringLiteral("Test Source Connection - Driver ID: %1"))
                                 .arg(Id));
        }
        break;
    }
    case 11060:
        // Passes false, so an edit message does not copy a snapshot connection; that waits for a
        // full SetConnection such as the one in Save. The pages below are just marked as changed,
        // and those not created yet are null and are skipped.
        SetConnection(false);
        for (TEditPage* P :
             {static_cast<TEditPage*>(MapAndFilter), static_cast<TEditPage*>(SchemaFilter), Pages[etOnCompletion]})
            if (P) P->SetConnectChanged(true);
        if (Pages[etTableSelection]) Pages[etTableSelection]->SetConnectChanged(true);
        SetTitle();
        break;
    default:
        break;
    }
}
