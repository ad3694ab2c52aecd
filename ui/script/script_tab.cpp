/*
 * Makes the tab that shows a deployment script and runs, saves, prints or copies it. Pending may
 * dim the tab until Load arrives, and Load picks one of three sources: a schema compare, a data
 * script file or a new database. A source that succeeds fills SQLDetail and goes on to
 * FinalizeDisplay, which sets labels and buttons and carries out the step the item asks for. Run
 * starts the script, and its end comes back as a ZM_ScriptFinished message. The methods share
 * CurPMItem, and FClosed turns late calls away once FormClose has run.
 */
#include "ui/script/script_tab.h"

#include "compare/script_manager.h"
#include "compare/sync_engine_base.h"
#include "core/base/errors.h"
#include "core/base/log_file.h"
#include "core/model/alert_list.h"
#include "core/model/base_object.h"
#include "core/model/schema.h"
#include "core/options/options.h"
#include "core/options/script_options.h"
#include "core/project/base_project.h"
#include "core/project/data_compare_project.h"
#include "core/project/message_bus.h"
#include "core/project/message_ids.h"
#include "core/project/on_completion.h"
#include "core/project/project_list.h"
#include "core/settings/base_connection.h"
#include "core/settings/system_layout_cfg.h"
#include "core/settings/system_settings.h"
#include "shell/on_completion.h"
#include "shell/remember_dialog.h"
#include "ui/compare/alerts_form.h"
#include "ui/compare/script_engines.h"
#include "ui/script/result_rows.h"
#include "ui/script/std_data_display.h"
#include "widgets/dimmer.h"
#include "widgets/drop_down.h"
#include "widgets/editor/zelvo_edit.h"
#include "widgets/grad_button.h"
#include "widgets/img_mgr.h"
#include "widgets/msg_dialog.h"
#include "widgets/notes.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QRandomGenerator>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace {

TGradButton* ToolButton(QWidget* Parent, const QString& Name, const QString& Caption, const QString& Hint) {
    auto* B = new TGradButton(Parent);
    B->setObjectName(Name);
    B->setText(Caption);
    B->setToolTip(Hint);
    return B;
}

// Name is escaped because the label shows rich text. Colour and name go in by one arg call, so a
// %1 inside the name is not replaced in turn.
QString Coloured(const QString& Format, const QString& Name, const QColor& Colour) {
    return Format.arg(QStringLiteral("<span style=\"color:%1\">%2</span>").arg(Colour.name(), Name.toHtmlEscaped()));
}

// Connect types ordered before ctSnapshot can run a script here, so the order of that enum
// matters; a null connection gives false.
bool ServerKind(const TBaseConnection* C) {
    return C && C->ConnectType() < SettingsTypes::ctSnapshot;
}

// The run log of the project's On Completion, when it keeps one or the item asks for the default log.
TOnCompletion* RunLogOf(TProjectListItem* Item) {
    // The conditional binds last: OC is returned only when it exists and one of the two log flags
    // is set, else null.
    TBaseProject* P = Item ? Item->RunProject.get() : nullptr;
    TOnCompletion* OC = P ? P->OnCompletion() : nullptr;
    return OC && (OC->ActiveLog || Item->DoDefaultLog) ? OC : nullptr;
}

// The Save button's two faces: save (the script) and folder (the data script file's place).
const TImageList* SavePictures() {
    // Built on the first call and not at program start, because the style's icons need a running
    // QApplication. Index 0 is the save picture and 1 the folder; FinalizeDisplay picks them by
    // number.
    static const TImageList List = [] {
        TImageList L(QStringLiteral("plScriptSave"), QSize(24, 24));
        L.Add(QApplication::style()->standardIcon(QStyle::SP_DialogSaveButton).pixmap(24, 24));
        L.Add(QApplication::style()->standardIcon(QStyle::SP_DirOpenIcon).pixmap(24, 24));
        return L;
    }();
    return &List;
}

// Both parts are escaped, so angle brackets and ampersands in them show as text in the rich text
// hint.
QString ScreenTip(const QString& Header, const QString& Description) {
    return QStringLiteral("<b>%1</b><br>%2").arg(Header.toHtmlEscaped(), Description.toHtmlEscaped());
}

QString Now() {
    return QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
}

} // namespace

TfSvrSync::TfSvrSync(TSystemSettings* Settings, QWidget* Parent)
    : QWidget(Parent), TMessageReceiver(QStringLiteral("fSvrSync")), FSettings(Settings) {
    setObjectName(QStringLiteral("fSvrSync"));
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);

    PM = new QWidget(this);
    PM->setObjectName(QStringLiteral("PM"));
    auto* Top = new QHBoxLayout(PM);
    aRunScript = new QAction(QStringLiteral("Execute"), this);
    aRunScript->setObjectName(QStringLiteral("aRunScript"));
    aRunScript->setShortcut(QKeySequence(Qt::Key_F9));
    // F9 works only while the focus is inside this tab, so several open script tabs do not compete
    // for the key.
    aRunScript->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    aRunScript->setEnabled(false);
    addAction(aRunScript);
    connect(aRunScript, &QAction::triggered, this, [this] { RunScript(); });
    bSync = ToolButton(PM, QStringLiteral("bSync"), QStringLiteral("Execute"), QString());
    bSync->setEnabled(false);
    connect(bSync, &QAbstractButton::clicked, aRunScript, &QAction::trigger);
    // The action holds the enabled state and the button follows it, so the code elsewhere switches
    // only aRunScript.
    connect(aRunScript, &QAction::changed, bSync, [this] { bSync->setEnabled(aRunScript->isEnabled()); });
    aPrintScript = new QAction(QStringLiteral("Print"), this);
    aPrintScript->setObjectName(QStringLiteral("aPrintScript"));
    connect(aPrintScript, &QAction::triggered, this, [this] { PrintClick(false); });
    bPrintScript =
        ToolButton(PM, QStringLiteral("bPrintScript"), QStringLiteral("Print"), QStringLiteral("Print the script"));
    connect(bPrintScript, &QAbstractButton::clicked, aPrintScript, &QAction::trigger);
    bSaveScript = ToolButton(PM, QStringLiteral("bSaveScript"), QStringLiteral("Save"),
                             QStringLiteral("Save the script to file"));
    connect(bSaveScript, &QAbstractButton::clicked, this, [this] { SaveClick(); });
    bCopyScript = ToolButton(PM, QStringLiteral("bCopyScript"), QStringLiteral("Copy"),
                             QStringLiteral("Save the script to clipboard"));
    connect(bCopyScript, &QAbstractButton::clicked, this, [this] {
        if (FClosed || !CurPMItem || FPending || ProgramClosing()) return;
        SQLDetail->ScriptCopy();
    });
    bAutoRefresh = ToolButton(
        PM, QStringLiteral("bAutoRefresh"), QStringLiteral("Auto Refresh"),
        QStringLiteral("After the script sync script has run the compare tab will be automatically refreshed"));
    // The choice goes to the item and to its run project; without them only the button changes its
    // look.
    connect(bAutoRefresh, &QAbstractButton::clicked, this, [this] {
        bAutoRefresh->SetDown(!bAutoRefresh->Down());
        if (!CurPMItem || !CurPMItem->RunProject) return;
        CurPMItem->AutoRefresh = bAutoRefresh->Down();
        CurPMItem->RunProject->AutoRefreshAfterCompare = bAutoRefresh->Down();
    });
    bAutoDelete = ToolButton(PM, QStringLiteral("bAutoDelete"), QStringLiteral("Auto Delete"),
                             QStringLiteral("Automatically delete the print file on close"));
    bAutoDelete->hide();
    connect(bAutoDelete, &QAbstractButton::clicked, this, [this] {
        bAutoDelete->SetDown(!bAutoDelete->Down());
        if (CurPMItem) CurPMItem->AutoDeleteDS = bAutoDelete->Down();
    });
    bNotes = ToolButton(PM, QStringLiteral("bNotes"), QStringLiteral("Notes"),
                        QStringLiteral("Display alerts relating to the load or schema compare"));
    bNotes->hide();
    // Shows or hides alerts that are already loaded. Before MakeAlerts has run there is nothing to
    // show, and the click does nothing.
    connect(bNotes, &QAbstractButton::clicked, this, [this] {
        if (pAlert->isVisible())
            ClearAlertDisplay();
        else if (fAlerts)
            pAlert->show();
    });
    // Three lines under the 65-pixel toolbar: no room for the default gaps, which cut their descenders.
    Top->setContentsMargins(Top->contentsMargins().left(), 2, Top->contentsMargins().right(), 2);
    auto* Labels = new QVBoxLayout;
    Labels->setSpacing(0);
    lServer = new QLabel(PM);
    lServer->setObjectName(QStringLiteral("lServer"));
    lDatabase = new QLabel(PM);
    lDatabase->setObjectName(QStringLiteral("lDatabase"));
    lScriptFile = new QLabel(QStringLiteral("Script File:"), PM);
    lScriptFile->setObjectName(QStringLiteral("lScriptFile"));
    // A long path does not widen the toolbar: it is shortened to the room the line has.
    lScriptFile->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lScriptFile->installEventFilter(this);
    lScriptFile->hide();
    Labels->addWidget(lServer);
    Labels->addWidget(lDatabase);
    Labels->addWidget(lScriptFile);
    for (QWidget* W :
         {static_cast<QWidget*>(bSync), static_cast<QWidget*>(bPrintScript), static_cast<QWidget*>(bSaveScript),
          static_cast<QWidget*>(bCopyScript), static_cast<QWidget*>(bAutoRefresh), static_cast<QWidget*>(bAutoDelete),
          static_cast<QWidget*>(bNotes)})
        Top->addWidget(W);
    Top->addLayout(Labels, 1);
    Layout->addWidget(PM);

    pBase = new QWidget(this);
    pBase->setObjectName(QStringLiteral("pBase"));
    auto* BaseLayout = new QVBoxLayout(pBase);
    BaseLayout->setContentsMargins(0, 0, 0, 0);
    pResults = new QLabel(QStringLiteral("Nothing to script"), pBase);
    pResults->setObjectName(QStringLiteral("pResults"));
    pResults->setAlignment(Qt::AlignCenter);
    BaseLayout->addWidget(pResults, 1);

    MainSplit = new QSplitter(Qt::Vertical, pBase);
    MainSplit->setObjectName(QStringLiteral("MainSplit"));
    MainSplit->setChildrenCollapsible(false);
    pAlert = new QWidget(MainSplit);
    pAlert->setObjectName(QStringLiteral("pAlert"));
    auto* AlertLayout = new QVBoxLayout(pAlert);
    AlertLayout->setContentsMargins(0, 0, 0, 0);
    // The area keeps the height it is given (45 px at least), whatever the alerts panel would like.
    AlertLayout->setSizeConstraint(QLayout::SetNoConstraint);
    pAlert->setMinimumHeight(1);
    pAlert->hide();
    SQLDetail = new TfStdDataDisplay(Settings, MainSplit);
    MainSplit->addWidget(pAlert);
    MainSplit->addWidget(SQLDetail);
    MainSplit->setStretchFactor(1, 1);
    MainSplit->hide();
    // Fires when the user drags the handle, not for setSizes, so a height worked out by
    // ShowAlertList does not replace the remembered one.
    connect(MainSplit, &QSplitter::splitterMoved, this, [this] {
        if (CompareLayout && pAlert->isVisible()) CompareLayout->ScriptSplitHeight = pAlert->height();
    });
    BaseLayout->addWidget(MainSplit, 1);
    Layout->addWidget(pBase, 1);

    // Short names for parts that belong to SQLDetail. Rows is the result model through which
    // HandleMessage and FormClose stop a run.
    seScript = SQLDetail->DataSQL;
    grResults = SQLDetail->vtResults;
    lErrors = SQLDetail->lErrCount;
    Rows = SQLDetail->ActiveDataRows;
    // The lambda reads OnStopRun at the time of the call, so it may be set after the constructor.
    SQLDetail->OnStopRun = [this] {
        if (OnStopRun) OnStopRun();
    };
}

TfSvrSync::~TfSvrSync() {
    // Marks the receiver before FormClose broadcasts, so that HandleMessage ignores whatever
    // arrives from here on.
    SetDestroying();
    FormClose();
}

void TfSvrSync::HandleMessage(TMessageRec& Message) {
    if (FClosed || Destroying() || !CurPMItem || ProgramClosing()) return;
    switch (Message.Msg) {
    case ZM_StopScript:
        // The worker is answered "stop" at its next call and ends the run itself.
        if (Message.LParam == CurPMItem->ID) Rows->StopLoad();
        break;
    case ZM_ScriptFinished:
        if (Message.LParam == CurPMItem->ID) {
            // Gives back the buttons that Run took away, but not aRunScript, so a script that has
            // run is not started again until a new load enables it.
            bSaveScript->setEnabled(true);
            bPrintScript->setEnabled(true);
            bCopyScript->setEnabled(true);
        }
        break;
    case ZM_TabActivated:
        if ((Project || FAsNewDB) && isVisible()) SQLDetail->DataSQL->setFocus();
        break;
    default:
        break;
    }
}

// The side a run changes: normally the target, but the source when the item is switched. It is
// null without a compare project, as for a new database, where Run does not ask for it.
TBaseConnection* TfSvrSync::UpdatedConnection() const {
    if (!Project) return nullptr;
    const bool Switched = CurPMItem && CurPMItem->SwitchActive();
    return Switched ? Project->ReadSourceConnection() : Project->ReadTargetConnection();
}

QString TfSvrSync::ScriptText() const {
    return SQLDetail->Text();
}

// Takes the item before its script exists and dims the tab. While FPending is set, copy and print
// do nothing; Load clears it.
void TfSvrSync::Pending(TProjectListItem* Item) {
    CurPMItem = Item;
    FItemID = Item ? Item->ID : -1;
    if (!DimForm) DimForm = new TfDimmer(this);
    DimForm->ShowWait(pBase, true, PM, true, QStringLiteral("Waiting for script..."));
    FPending = true;
}

// A null item changes nothing. AsNewDB wins over AsDataScript, and IsSelected is used only by the
// schema path.
void TfSvrSync::Load(TProjectListItem* Item, std::function<bool(const TCompareResult*)> IsSelected, bool AsNewDB,
                     bool AsDataScript) {
    if (!Item) return;
    CurPMItem = Item;
    FItemID = Item->ID;
    if (FPending) {
        FPending = false;
        if (DimForm) DimForm->Close();
        DimForm = nullptr;
    }
    bNotes->hide();
    bAutoDelete->hide();
    SQLDetail->CurPMItem = Item;
    SQLDetail->FIsSyncStyle = true;
    if (TProjectList* L = Item->ReadProjectList())
        if (L->SysLayout() && L->SysLayout()->CompareLayoutsList())
            CompareLayout = L->SysLayout()->CompareLayoutsList()->GetProjectLayout(Item->ID);
    // Cleared first, because a path that returns early must not leave the project of an earlier
    // load behind.
    Project = nullptr;
    FAsNewDB = AsNewDB;
    if (AsNewDB)
        ScriptNewDatabase();
    else if (AsDataScript)
        ScriptData();
    else
        ScriptSchema(IsSelected);
    // Only a shown script has set the button from the item: a tab with nothing to script keeps the stored choice.
    if (!FAsNewDB && Project) Item->AutoRefresh = bAutoRefresh->Down();
}

void TfSvrSync::ScriptSchema(const std::function<bool(const TCompareResult*)>& IsSelected) {
    TBaseProject* Run = CurPMItem->RunProject.get();
    if (!Run) return;
    auto* P = dynamic_cast<TSchemaCompareProject*>(Run);
    if (!P) throw EZelvoError(QStringLiteral("Unknown Schema Project Type in Script Generation"));
    // A compare script needs both schemas; without them the method leaves before anything is
    // displayed.
    if (!P->SourceSchema() || !P->TargetSchema()) return;
    Project = P;
    const bool Switched = CurPMItem->SwitchActive();
    // A switched project holds its schemas swapped already: the target schema is the updated side's.
    std::unique_ptr<TMakeScriptEngine> Engine = MakeSchemaScriptEngine(P->TargetSchema());
    if (!Engine) throw EZelvoError(QStringLiteral("Unknown Schema Project Type in Script Generation"));
    Engine->AsSingleScript = CurPMItem->AsSingleScript;
    Engine->SetProject(P, Switched);
    // The engine must be in MakeScript before GenStartResultList, which asks it for the dependency
    // lists.
    MakeScript = std::move(Engine);
    GenStartResultList(IsSelected);
    // The engine borrows the list while it generates, and the pointer is taken back below.
    // MakeScript itself lives on, since ShowAlerts reads its alerts.
    MakeScript->StartResultList = &ResultList;
    QString Text;
    try {
        MakeScript->PreparePrimary();
        if (CurPMItem->AsSingleScript)
            MakeScript->GenerateSingleScript();
        else
            MakeScript->GenerateScript();
        Text = MakeScript->ScriptText();
    } catch (const EZelvoError&) {
        // Only an EZelvoError ends as this text in the editor; other exceptions leave the method.
        Text = QStringLiteral("Internal Script Error\r\n\r\nPlease contact support");
    }
    MakeScript->StartResultList = nullptr;
    MakeScript->Script().clear();
    SQLDetail->Load(MakeScript->TargetSchema ? MakeScript->TargetSchema : P->TargetSchema(), Text);
    pResults->hide();
    MainSplit->show();
    FinalizeDisplay();
}

// Shows the finished file DataScriptFilename instead of generating text. A std::exception thrown
// once the project is accepted, even in FinalizeDisplay, ends in the catch, which replaces the
// script with a failure text.
void TfSvrSync::ScriptData() {
    pResults->setText(QStringLiteral("Nothing to script"));
    auto* P = dynamic_cast<TDataCompareProject*>(CurPMItem->RunProject.get());
    if (!P) return;
    Project = P;
    try {
        // The file's text is the script: the display needs a schema only for its dialect.
        TSchema* Schema = P->TargetSchema() ? P->TargetSchema() : P->SourceSchema();
        if (!Schema) {
            // Held by the tab, so the bare pointer handed to SQLDetail stays valid after this
            // method returns.
            TmpSchema = std::make_unique<TSchema>();
            Schema = TmpSchema.get();
        }
        if (!SQLDetail->LoadFromFile(Schema, DataScriptFilename))
            throw EZelvoError(QStringLiteral("Script display failed"));
        bNotes->setVisible(!P->Notes.isEmpty());
        bAutoDelete->show();
        bAutoDelete->SetDown(CurPMItem->AutoDeleteDS);
        // The notes of the data script's run are its alerts.
        FAlertList = std::make_unique<TAlertList>();
        for (const QString& Note : P->Notes)
            FAlertList->AddAlert(esSuggestion, QString(), Note);
        // Without notes the alerts panel is not filled, and the Notes button stays hidden.
        if (!P->Notes.isEmpty()) {
            MakeAlerts();
            fAlerts->SetShowTitle(false);
            fAlerts->Load(FAlertList.get(), nullptr);
        }
        ClearAlertDisplay();
        pResults->hide();
        MainSplit->show();
        FinalizeDisplay();
    } catch (const std::exception&) {
        ClearAlertDisplay();
        SQLDetail->ShowOnlySQL();
        pResults->setText(QStringLiteral("Script display failed"));
        pResults->show();
        MainSplit->hide();
        SQLDetail->DataSQL->setText(QStringLiteral("Script display failed"));
    }
}

// Scripts a database from an empty schema and the CreateInfo of the temporary connection. Project
// stays null on this path, which is why Run and FinalizeDisplay test FAsNewDB before they use the
// project's connections.
void TfSvrSync::ScriptNewDatabase() {
    TBaseConnection* C = CurPMItem->TmpConnect;
    if (!C) return;
    // Only SQL Server and MySQL create databases here: an Oracle connection keeps "Nothing to script".
    TLoadType Kind = ltSQLServer;
    if (C->ConnectType() == SettingsTypes::ctMySQL)
        Kind = ltMySQL;
    else if (C->ConnectType() != SettingsTypes::ctSQLServer)
        return;
    std::unique_ptr<TSchema> Empty = MakeEmptySchema(Kind);
    std::unique_ptr<TMakeScriptEngine> Engine = MakeSchemaScriptEngine(Empty.get());
    if (!Empty || !Engine) return;
    // Taken before release() empties the owner; SQLDetail needs it below.
    TSchema* Schema = Empty.get();
    TBaseProject* Edit = CurPMItem->EditProject.get();
    if (!Edit) {
        // Without an edit project the tab makes its own and keeps it, so the schema has an owner
        // either way.
        FNewDBProject = std::make_unique<TSchemaCompareProject>();
        Edit = FNewDBProject.get();
    }
    // The project keeps the schema.
    Edit->SetSourceSchema(Empty.release());
    C->WriteDatabase(QString());
    Engine->SetProject(Edit, CurPMItem->SwitchActive());
    lServer->setText(QStringLiteral("Target Server: %1").arg(C->ReadServerName().toHtmlEscaped()));
    lDatabase->clear();
    const QString Text = Engine->Generate_DBCreateScript(C->CreateInfo);
    MakeScript = std::move(Engine);
    SQLDetail->Load(Schema, Text);
    pResults->hide();
    MainSplit->show();
    bAutoRefresh->SetDown(false);
    aRunScript->setEnabled(C->ConnectType() < SettingsTypes::ctSnapshot);
    const QString Name =
        FSettings && FSettings->ReadTabDisplay() == tnsProject ? CurPMItem->ProjectName : C->ReadServerName();
    // The caption is set here, because FinalizeDisplay returns early for a new database.
    FCaption = QStringLiteral("Preview Script for %1").arg(Name);
    FHint = FCaption;
    if (OnCaptionChanged) OnCaptionChanged();
    FinalizeDisplay();
}

// Lists the compared objects for the script engine, leaving out those with nothing to script.
// MakeScript and Project must be set before the call.
void TfSvrSync::GenStartResultList(const std::function<bool(const TCompareResult*)>& IsSelected) {
    ResultList.clear();
    MakeScript->SetDependencyLists();
    TCompareResults* Results = Project->CompareResults();
    if (!Results) return;
    // Looks for objects the chosen ones depend on. With nothing left unselected there is nothing
    // to pull in, so the search is skipped.
    if (!CurPMItem->IgnoreDependents && Results->TotalNotSelected() > 0) MakeScript->CreateNeedList(Results);
    int GroupPos = 0;
    for (TPersistent* G : *Results->ResultGroups()) {
        auto* Group = static_cast<TCompareResultGroup*>(G);
        for (TPersistent* Item : *Group->Results()) {
            auto* R = static_cast<TCompareResult*>(Item);
            const bool Same = R->Status == osSame && R->GenStatus == osSame;
            const bool KeptNotSupported = Group->NotSupportedGroup && !R->Source && R->Target;
            // Skips objects that are the same by both states. A different GenStatus keeps an equal
            // object in the list, and a target-only object of the not-supported group stays
            // whatever its state.
            if (Same && !KeptNotSupported) continue;
            const TBasicObject* Obj = R->Source ? R->Source : R->Target;
            TResult Rec;
            Rec.ID = GroupPos;
            if (const auto* B = dynamic_cast<const TBaseObject*>(Obj)) Rec.TypeImgID = int(B->ObjectType);
            Rec.StateImgID = int(R->Status);
            if (const auto* S = dynamic_cast<const TBaseObject*>(R->Source)) {
                Rec.SourceName = S->OraName();
                Rec.SourceOwner = S->ReadOwner();
            }
            if (const auto* T = dynamic_cast<const TBaseObject*>(R->Target)) {
                Rec.TargetName = T->OraName();
                Rec.TargetOwner = T->ReadOwner();
            }
            // Without a callback, an object counts as chosen when it differs.
            const bool Chosen = IsSelected ? IsSelected(R) : R->Status != osSame;
            // Take an equal object that a chosen one needs: IsSelected says no, but ScriptSelected
            // is set. It is then selected, FromDepend is true and Status comes from GenStatus. A
            // chosen object without ScriptSelected keeps R->Status, and its FromDepend is false.
            Rec.Selected = Chosen || R->ScriptSelected;
            Rec.PropertyList = R->Properties();
            Rec.Status = R->ScriptSelected ? int(R->GenStatus) : int(R->Status);
            Rec.FromDepend = R->ScriptSelected && !Chosen;
            Rec.ForceRecreate = R->GenRecreate;
            Rec.CResult = R;
            ResultList.push_back(Rec);
        }
        // Counts groups whose objects were all skipped too, so Rec.ID is the group's position in
        // ResultGroups.
        ++GroupPos;
    }
}

// Expects SQLDetail to hold the script and, except for a new database, Project to have both
// connections.
void TfSvrSync::FinalizeDisplay() {
    // Put back to its plain face first, because an earlier load may have turned the button into
    // Show.
    bSaveScript->setText(QStringLiteral("Save"));
    bSaveScript->SetImages(SavePictures(), 0);
    bSaveScript->setToolTip(ScreenTip(QStringLiteral("Save Script"), QStringLiteral("Save the script to file")));
    if (FAsNewDB) {
        lScriptFile->hide();
        bAutoRefresh->hide();
        ClearAlertDisplay();
        return;
    }
    // A visible Notes button means ScriptData has loaded its notes as alerts, and those must not
    // give way to the engine's.
    if (!bNotes->isVisible()) ShowAlerts();
    bAutoRefresh->show();
    const bool Switched = CurPMItem->SwitchActive();
    TBaseConnection* Src = Project->ReadSourceConnection();
    TBaseConnection* Tgt = Project->ReadTargetConnection();
    const QColor Green(0, 102, 0), Blue(0, 128, 255), Red(Qt::red);
    // A switched item runs the other way: the target is read and the source is changed, so names
    // and colours swap.
    if (Switched) {
        lServer->setText(Coloured(QStringLiteral("Using %1 : TARGET"), Tgt->DisplayName(), Blue));
        lDatabase->setText(Coloured(QStringLiteral("To Update %1 :  SOURCE"), Src->DisplayName(), Red));
    } else {
        lServer->setText(Coloured(QStringLiteral("Using %1 : SOURCE"), Src->DisplayName(), Green));
        lDatabase->setText(Coloured(QStringLiteral("To Update %1 :  TARGET"), Tgt->DisplayName(), Blue));
    }
    // SaveClick and Run test the same two conditions. They must agree, or the button would not do
    // what its text says.
    const bool DataFile = dynamic_cast<TDataCompareProject*>(Project) && SQLDetail->FScriptFromFile;
    if (DataFile) {
        FScriptFileText = QStringLiteral("Script File: %1").arg(DataScriptFilename);
        lScriptFile->setToolTip(FScriptFileText);
        ElideScriptFile();
        lScriptFile->show();
        bSaveScript->setText(QStringLiteral("Show"));
        bSaveScript->SetImages(SavePictures(), 1);
        bSaveScript->setToolTip(ScreenTip(QStringLiteral("Show Script in Explorer"),
                                          QStringLiteral("Show the script file folder in Explorer")));
    } else {
        lScriptFile->hide();
    }
    bAutoRefresh->SetDown(CurPMItem->AutoRefresh);
    aRunScript->setEnabled(ServerKind(UpdatedConnection()));
    if (FSettings && FSettings->ReadTabDisplay() == tnsProject)
        FCaption = QStringLiteral("Scripting %1").arg(Project->ReadProjectName());
    else
        FCaption = QStringLiteral("Script from %1 to %2")
                       .arg(Switched ? Tgt->ShortDisplayName() : Src->ShortDisplayName(),
                            Switched ? Src->ShortDisplayName() : Tgt->ShortDisplayName());
    FHint = FCaption;
    if (OnCaptionChanged) OnCaptionChanged();
    const int ID = CurPMItem->ID;
    // Show, save and print are done when their case ends, and they post the step as done. A run
    // goes on after Run returns, so nothing is posted for it here.
    switch (CurPMItem->SOC) {
    case socShow:
        PostToProjectManager(MakeMessageRec(ZM_CompletionStepDone, 1, ID));
        break;
    case socRun:
    case socHistoryRun:
        // Calls Run and not RunScript, so a completion step starts without the warning dialog.
        Run();
        break;
    case socSave: {
        QString Error;
        // A failed save marks the item, yet the step is still posted as done, so the project
        // manager hears of its end in both cases.
        if (!SaveSchemaScript(Error)) FailItemRun(*CurPMItem, Error);
        PostToProjectManager(MakeMessageRec(ZM_CompletionStepDone, 1, ID));
        break;
    }
    case socPrint:
        PrintSchemaScript();
        PostToProjectManager(MakeMessageRec(ZM_CompletionStepDone, 1, ID));
        break;
    default:
        break;
    }
}

void TfSvrSync::ShowAlerts() {
    ShowAlertList(MakeScript ? MakeScript->Alerts() : nullptr);
}

void TfSvrSync::ShowAlertList(const TAlertList* Alerts) {
    if (!Alerts || Alerts->Count() == 0) {
        ClearAlertDisplay();
        return;
    }
    MakeAlerts();
    fAlerts->SetShowTitle(true);
    fAlerts->Load(Alerts, nullptr);
    pAlert->show();
    // The remembered height, unless it would crowd the script out; else a fifth of the form, 45 px at least.
    const int Base = std::max(1, pBase->height());
    int H = CompareLayout ? CompareLayout->ScriptSplitHeight : 0;
    // In a base 500 high, a remembered 450 is over the limit of 400. With the form 600 high the
    // area then gets 120 and the script 380; a form 200 high would give 40, raised to 45.
    if (H <= 0 || H > Base * 80 / 100) H = std::max(45, height() * 20 / 100);
    MainSplit->setSizes({H, std::max(1, Base - H)});
}

void TfSvrSync::MakeAlerts() {
    // Built once and then used for both the notes of a data script and the engine's alerts.
    if (fAlerts) return;
    fAlerts = new TfAlerts(pAlert);
    fAlerts->hide();
    fAlerts->SetOnCloseDisplay([this] { ClearAlertDisplay(); });
    // The form itself is never shown: its drop-down panel is the alerts area's content.
    pAlert->layout()->addWidget(fAlerts->dpAlerts);
    fAlerts->dpAlerts->show();
}

// Only hides the area; the loaded alerts stay, so the Notes button can show them again.
void TfSvrSync::ClearAlertDisplay() {
    pAlert->hide();
}

void TfSvrSync::resizeEvent(QResizeEvent* Event) {
    QWidget::resizeEvent(Event);
}

bool TfSvrSync::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == lScriptFile && Event->type() == QEvent::Resize) ElideScriptFile();
    return QWidget::eventFilter(Watched, Event);
}

void TfSvrSync::ElideScriptFile() {
    if (FScriptFileText.isEmpty()) return;
    // Before the first layout the width can be 0; the limit is then so large that the path stays
    // whole. The cut starts from FScriptFileText, since the label may already hold a shortened
    // text.
    const int Room = lScriptFile->width() > 0 ? lScriptFile->width() : QWIDGETSIZE_MAX;
    lScriptFile->setText(lScriptFile->fontMetrics().elidedText(FScriptFileText, Qt::ElideMiddle, Room));
}

void TfSvrSync::RunScript() {
    if (FClosed || !CurPMItem || ProgramClosing() || !aRunScript->isEnabled()) return;
    const bool DataRun = dynamic_cast<TDataCompareProject*>(Project) != nullptr;
    // Without settings there is nowhere to keep the answer, so no warning is shown; this also
    // means FSettings is set wherever it is used below.
    const bool Hidden = !FSettings || (DataRun ? FSettings->HideDataWarning() : FSettings->HideStructureWarning());
    if (!Hidden) {
        // The modal dialog handles events while it waits, and the tab may be closed or deleted
        // meanwhile. Self is therefore tested before a member is touched again.
        const QPointer<TfSvrSync> Self(this);
        ConfirmDlg = new TfRemberDlg(this);
        ConfirmDlg->Load(DataRun ? rmDataScript : rmSchemaScript, CurPMItem->SwitchActive());
        ConfirmDlg->cbNoShow->setChecked(false);
        // A random name tells this dialog from those of other tabs. It is kept in FToken so that
        // FormClose and FormCloseQuery can withdraw an open dialog.
        FToken = QStringLiteral("warndlg") + QString::number(QRandomGenerator::global()->bounded(1000000000));
        const QString Token = FToken;
        const int Answer = ShowDimModal(Token, this, PM, ConfirmDlg);
        if (!Self || FClosed || ProgramClosing()) return;
        // The box is kept whatever the answer.
        if (ConfirmDlg) {
            if (DataRun)
                FSettings->WriteHideDataWarning(ConfirmDlg->cbNoShow->isChecked());
            else
                FSettings->WriteHideStructureWarning(ConfirmDlg->cbNoShow->isChecked());
        }
        FToken.clear();
        if (ConfirmDlg) ConfirmDlg->deleteLater();
        // An answer other than 1 leaves the script unrun and aRunScript still enabled.
        if (Answer != 1) return;
    }
    Run();
}

void TfSvrSync::SetButtonsForRun(bool Running) {
    bSaveScript->setEnabled(!Running);
    bPrintScript->setEnabled(!Running);
    bCopyScript->setEnabled(!Running);
}

// Shared by the Execute command and completion steps. A disabled aRunScript refuses the call,
// which keeps a run from being started twice, and a compare script needs a connection to update.
bool TfSvrSync::Run() {
    if (FClosed || !CurPMItem || !aRunScript->isEnabled()) return false;
    if (!FAsNewDB && !UpdatedConnection()) return false;
    // The tab and the item are marked as running before RunQuery, so a second start is refused
    // meanwhile. If RunQuery returns false, the block below takes each step back.
    aRunScript->setEnabled(false);
    SetButtonsForRun(true);
    const bool FileRun = dynamic_cast<TDataCompareProject*>(Project) && SQLDetail->FScriptFromFile;
    if (FileRun)
        CurPMItem->DataScripting = true;
    else
        CurPMItem->Scripting = true;
    BroadcastToForms(MakeMessageRec(ZM_ScriptingState, 0, CurPMItem->ID), false);
    if (!SQLDetail->RunQuery(FAsNewDB)) {
        // Nothing ran (a note says why): the script may still run once.
        CurPMItem->Scripting = CurPMItem->DataScripting = false;
        BroadcastToForms(MakeMessageRec(ZM_ScriptingState, 0, CurPMItem->ID), false);
        SetButtonsForRun(false);
        aRunScript->setEnabled(true);
        return false;
    }
    // The log is written only after the run has started, so a refused run leaves no start line.
    if (FileRun) {
        QStringList Lines{QStringLiteral("Generating Deployment Script file for execution. Started at ") + Now()};
        // A file the run's end deletes is not named: the log would point at nothing.
        if (!CurPMItem->AutoDeleteDS) Lines << QStringLiteral("Script filename: %1").arg(DataScriptFilename);
        WriteRunLogLines(Lines);
    } else
        WriteRunLogLines({QStringLiteral("Starting Deployment Script execution at ") + Now()});
    return false;
}

// Runs over the item's temporary connection and needs no project. Unlike Run it does not look at
// aRunScript first and writes no log lines.
bool TfSvrSync::RunFromTmp() {
    if (FClosed || !CurPMItem || !CurPMItem->TmpConnect) return false;
    aRunScript->setEnabled(false);
    SetButtonsForRun(true);
    CurPMItem->Scripting = true;
    BroadcastToForms(MakeMessageRec(ZM_ScriptingState, 0, CurPMItem->ID), false);
    if (!SQLDetail->RunQuery(true)) {
        CurPMItem->Scripting = false;
        BroadcastToForms(MakeMessageRec(ZM_ScriptingState, 0, CurPMItem->ID), false);
        SetButtonsForRun(false);
    }
    return false;
}

// Does nothing when no log is kept, no lines are given or CreateLogFile fails. Only the last line
// passes true to WriteLogLine.
void TfSvrSync::WriteRunLogLines(const QStringList& Lines) {
    TOnCompletion* OC = RunLogOf(CurPMItem);
    if (!OC || Lines.isEmpty() || !CreateLogFile(OC->GetLogFilename(), true, true)) return;
    for (int I = 0; I < Lines.size(); ++I)
        WriteLogLine(Lines[I], I == Lines.size() - 1);
}

void TfSvrSync::SaveClick() {
    if (FClosed || Destroying() || !CurPMItem || !Project || ProgramClosing()) return;
    try {
        if (dynamic_cast<TDataCompareProject*>(Project) && SQLDetail->FScriptFromFile) {
            if (ShowFileInFolder) ShowFileInFolder(DataScriptFilename);
        } else {
            SQLDetail->SaveScript(QString());
        }
    } catch (const std::exception& E) {
        ShowNoteMsg(this, QString::fromUtf8(E.what()), QPixmap(), 10000, true, nkError);
    }
}

// The save of a completion step, which names the file itself. Each way out with false fills Error,
// which FinalizeDisplay hands to FailItemRun.
bool TfSvrSync::SaveSchemaScript(QString& Error) {
    if (!CurPMItem || !CurPMItem->NextOnCom()) {
        Error = QStringLiteral("Save Synchronize Script: no On Completion step is running");
        return false;
    }
    const QString Name = CurPMItem->NextOnCom()->GetSaveName(false);
    if (Name.isEmpty()) {
        Error = QStringLiteral("Save Synchronize Script: the step names no file");
        return false;
    }
    if (!SQLDetail->SaveScript(Name)) {
        Error = QStringLiteral("Save Synchronize Script: ") + SQLDetail->FSaveError;
        return false;
    }
    if (TBaseProject* P = CurPMItem->RunProject.get(); P && P->OnCompletion() && P->OnCompletion()->ActiveLog)
        if (CreateLogFile(P->OnCompletion()->GetLogFilename(), true, true))
            WriteLogLine(QStringLiteral("Saved Deployment Script ") + SQLDetail->FSavedName, true);
    return true;
}

bool TfSvrSync::PrintSchemaScript() {
    PrintClick(true);
    return true;
}

// AutoSend is false for the Print button and true for a completion step. The log line is written
// only when PrintScript reports success and the project's log is active.
void TfSvrSync::PrintClick(bool AutoSend) {
    if (FClosed || Destroying() || !CurPMItem || FPending || ProgramClosing()) return;
    if (!SQLDetail->PrintScript(AutoSend)) return;
    if (TBaseProject* P = CurPMItem->RunProject.get(); P && P->OnCompletion() && P->OnCompletion()->ActiveLog)
        if (CreateLogFile(P->OnCompletion()->GetLogFilename(), true, true))
            WriteLogLine(QStringLiteral("Sent Script to default printer"), true);
}

void TfSvrSync::GoToLine(int Line) {
    SQLDetail->GoToLine(Line);
}

// Answers false while a script runs, since the question is asked without waiting. A yes goes to
// CloseAnswer, which sets FConfirmCloseTab and calls OnCloseTab; the next query then passes at
// once.
bool TfSvrSync::FormCloseQuery() {
    if (!CurPMItem || FConfirmCloseTab) return true;
    if (CurPMItem->Scripting || CurPMItem->DataScripting) {
        // The answer may come after the tab is gone, hence the guarded pointer.
        const QPointer<TfSvrSync> Self(this);
        ShowMsgAsync(
            QStringLiteral("CloseScript1"), this, PM, QStringLiteral("Script Running"),
            QStringLiteral("A script is currently executing and closing this tab will terminate the script "
                           "possibly leaving your database in an unexpected state. Are you sure you want to "
                           "close now?"),
            [Self](QObject*, const QString& Name, int Result) {
                CloseMsgDlg(Name);
                if (Self) Self->CloseAnswer(Result);
            },
            bttYesNo);
        return false;
    }
    if (!FToken.isEmpty()) UnregisterDialog(FToken);
    FToken.clear();
    SQLDetail->FormCloseQuery();
    return true;
}

void TfSvrSync::Stop() {
    SQLDetail->SetStop(true);
}

void TfSvrSync::CloseAnswer(int ModalResult) {
    if (ModalResult != mrYes || FClosed || !CurPMItem) return;
    FConfirmCloseTab = true;
    Stop();
    const QPointer<TfSvrSync> Self(this);
    // Waits up to about one second, 100 rounds of 10 ms. Events must be handled meanwhile, because
    // the worker's deliveries arrive on this thread; they may also delete the tab, so Self is
    // tested in each round.
    for (int I = 0; I < 100 && Self && CurPMItem->Scripting; ++I) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    if (!Self) return;
    // A run that outlives the wait must not leave the item scripting for ever.
    if (CurPMItem->Scripting || CurPMItem->DataScripting) {
        CurPMItem->Scripting = CurPMItem->DataScripting = false;
        CurPMItem->Updated = true;
        BroadcastToForms(MakeMessageRec(ZM_ScriptingState, 0, CurPMItem->ID), false);
        // Stands in for the message of a run that has not ended, with the errors counted so far.
        BroadcastToForms(MakeMessageRec(ZM_ScriptFinished, Rows->ErrorCount(), CurPMItem->ID), false);
    }
    // Put off to the event loop, so the tab is not closed while its own method is still running.
    // With this as the context, the call is dropped if the tab goes first.
    if (OnCloseTab) QTimer::singleShot(0, this, [this] { OnCloseTab(); });
}

void TfSvrSync::FormClose() {
    if (FClosed) return;
    // Set before anything else: closeEvent and the destructor both come here, and the broadcast
    // below can lead back into the tab.
    FClosed = true;
    if (!FToken.isEmpty()) UnregisterDialog(FToken);
    if (Rows->Running()) Rows->StopLoad();
    // By the ID kept: when the program ends the item may be gone before its tabs.
    if (FItemID >= 0 && !FAsNewDB) BroadcastToForms(MakeMessageRec(ZM_ScriptTabClosed, 0, FItemID), false);
    ResultList.clear();
    MakeScript.reset();
}

void TfSvrSync::closeEvent(QCloseEvent* Event) {
    FormClose();
    QWidget::closeEvent(Event);
}
