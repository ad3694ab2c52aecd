#include "ui/script/script_tab.h"

#include "compare/sync_engine_base.h"
#include "core/base/errors.h"
#include "core/model/base_object.h"
#include "core/options/options.h"
#include "core/options/script_options.h"
#include "core/project/base_project.h"
#include "core/project/message_bus.h"
#include "core/project/message_ids.h"
#include "core/project/project_list.h"
#include "core/settings/base_connection.h"
#include "core/settings/system_settings.h"
#include "jobs/control_unit.h"
#include "shell/remember_dialog.h"
#include "ui/common/grad_button.h"
#include "ui/common/msg_dialog.h"
#include "ui/compare/script_engines.h"
#include "ui/editor/zelvo_edit.h"
#include "ui/script/result_rows.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRandomGenerator>
#include <QSplitter>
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

QString Coloured(const QString& Format, const QString& Name, const QColor& Colour) {
    return Format.arg(QStringLiteral("<span style=\"color:%1\">%2</span>").arg(Colour.name(), Name.toHtmlEscaped()));
}

bool ServerKind(const TBaseConnection* C) {
    return C && C->ConnectType() < SettingsTypes::ctSnapshot;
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
    aRunScript->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    aRunScript->setEnabled(false);
    addAction(aRunScript);
    connect(aRunScript, &QAction::triggered, this, [this] { RunScript(); });
    bSync = ToolButton(PM, QStringLiteral("bSync"), QStringLiteral("Execute"), QString());
    bSync->setEnabled(false);
    connect(bSync, &QAbstractButton::clicked, aRunScript, &QAction::trigger);
    connect(aRunScript, &QAction::changed, bSync, [this] { bSync->setEnabled(aRunScript->isEnabled()); });
    bCopyScript = ToolButton(PM, QStringLiteral("bCopyScript"), QStringLiteral("Copy"),
                             QStringLiteral("Save the script to clipboard"));
    connect(bCopyScript, &QAbstractButton::clicked, this, [this] {
        if (seScript->hasSelectedText())
            seScript->copy();
        else {
            seScript->selectAll();
            seScript->copy();
            seScript->selectAll(false);
        }
    });
    auto* Labels = new QVBoxLayout;
    lServer = new QLabel(PM);
    lServer->setObjectName(QStringLiteral("lServer"));
    lDatabase = new QLabel(PM);
    lDatabase->setObjectName(QStringLiteral("lDatabase"));
    Labels->addWidget(lServer);
    Labels->addWidget(lDatabase);
    Top->addWidget(bSync);
    Top->addWidget(bCopyScript);
    Top->addLayout(Labels, 1);
    Layout->addWidget(PM);

    pResults = new QLabel(QStringLiteral("Nothing to script"), this);
    pResults->setObjectName(QStringLiteral("pResults"));
    pResults->setAlignment(Qt::AlignCenter);
    Layout->addWidget(pResults, 1);

    MainSplit = new QSplitter(Qt::Vertical, this);
    MainSplit->setObjectName(QStringLiteral("MainSplit"));
    seScript = new TZelvoEdit(MainSplit);
    seScript->setObjectName(QStringLiteral("seScript"));
    seScript->setReadOnly(false);
    auto* Bottom = new QWidget(MainSplit);
    auto* BottomLayout = new QVBoxLayout(Bottom);
    BottomLayout->setContentsMargins(0, 0, 0, 0);
    lErrors = new QLabel(Bottom);
    lErrors->setObjectName(QStringLiteral("lErrors"));
    grResults = new QTableView(Bottom);
    grResults->setObjectName(QStringLiteral("grResults"));
    Rows = new TResultRows(this);
    grResults->setModel(Rows);
    grResults->horizontalHeader()->setStretchLastSection(true);
    grResults->verticalHeader()->hide();
    grResults->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grResults->verticalHeader()->setDefaultSectionSize(grResults->fontMetrics().height() + 6);
    grResults->setWordWrap(false);
    grResults->setTextElideMode(Qt::ElideRight);
    // The latest row stays in sight while a run goes.
    connect(Rows, &QAbstractItemModel::rowsInserted, grResults, [this] { grResults->scrollToBottom(); });
    grResults->setSelectionBehavior(QAbstractItemView::SelectRows);
    grResults->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(grResults, &QAbstractItemView::activated, this, [this](const QModelIndex& I) { RowActivated(I.row()); });
    connect(grResults, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& I) { RowActivated(I.row()); });
    BottomLayout->addWidget(lErrors);
    BottomLayout->addWidget(grResults, 1);
    MainSplit->addWidget(seScript);
    MainSplit->addWidget(Bottom);
    MainSplit->setStretchFactor(0, 3);
    MainSplit->setStretchFactor(1, 1);
    MainSplit->hide();
    Layout->addWidget(MainSplit, 1);
    Rows->OnFinished = [this] { RunFinished(); };
}

TfSvrSync::~TfSvrSync() {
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
        if (Message.LParam == CurPMItem->ID) bCopyScript->setEnabled(true);
        break;
    case ZM_TabActivated:
        if (Project && isVisible()) seScript->setFocus();
        break;
    default:
        break;
    }
}

TBaseConnection* TfSvrSync::UpdatedConnection() const {
    if (!Project) return nullptr;
    const bool Switched = CurPMItem && CurPMItem->SwitchActive();
    return Switched ? Project->ReadSourceConnection() : Project->ReadTargetConnection();
}

QString TfSvrSync::ScriptText() const {
    return seScript->text();
}

void TfSvrSync::Load(TProjectListItem* Item, std::function<bool(const TCompareResult*)> IsSelected) {
    if (!Item) return;
    CurPMItem = Item;
    FItemID = Item ? Item->ID : -1;
    Project = nullptr;
    ScriptSchema(IsSelected);
}

void TfSvrSync::ScriptSchema(const std::function<bool(const TCompareResult*)>& IsSelected) {
    TBaseProject* Run = CurPMItem->RunProject.get();
    if (!Run) return;
    auto* P = dynamic_cast<TSchemaCompareProject*>(Run);
    if (!P) throw EZelvoError(QStringLiteral("Unknown Schema Project Type in Script Generation"));
    if (!P->SourceSchema() || !P->TargetSchema()) return;
    Project = P;
    const bool Switched = CurPMItem->SwitchActive();
    // A switched project holds its schemas swapped already: the target schema is the updated side's.
    std::unique_ptr<TMakeScriptEngine> Engine = MakeSchemaScriptEngine(P->TargetSchema());
    if (!Engine) throw EZelvoError(QStringLiteral("Unknown Schema Project Type in Script Generation"));
    Engine->AsSingleScript = CurPMItem->AsSingleScript;
    Engine->SetProject(P, Switched);
    MakeScript = std::move(Engine);
    GenStartResultList(IsSelected);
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
        Text = QStringLiteral("Internal Script Error\r\n\r\nPlease contact support");
    }
    MakeScript->Script().clear();
    seScript->setText(Text);
    pResults->hide();
    MainSplit->show();
    FinalizeDisplay();
}

void TfSvrSync::GenStartResultList(const std::function<bool(const TCompareResult*)>& IsSelected) {
    ResultList.clear();
    MakeScript->SetDependencyLists();
    TCompareResults* Results = Project->CompareResults();
    if (!Results) return;
    if (!CurPMItem->IgnoreDependents && Results->TotalNotSelected() > 0) MakeScript->CreateNeedList(Results);
    int GroupPos = 0;
    for (TPersistent* G : *Results->ResultGroups()) {
        auto* Group = static_cast<TCompareResultGroup*>(G);
        for (TPersistent* Item : *Group->Results()) {
            auto* R = static_cast<TCompareResult*>(Item);
            const bool Same = R->Status == osSame && R->GenStatus == osSame;
            const bool KeptNotSupported = Group->NotSupportedGroup && !R->Source && R->Target;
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
            const bool Chosen = IsSelected ? IsSelected(R) : R->Status != osSame;
            Rec.Selected = Chosen || R->ScriptSelected;
            Rec.PropertyList = R->Properties();
            Rec.Status = R->ScriptSelected ? int(R->GenStatus) : int(R->Status);
            Rec.FromDepend = R->ScriptSelected && !Chosen;
            Rec.ForceRecreate = R->GenRecreate;
            Rec.CResult = R;
            ResultList.push_back(Rec);
        }
        ++GroupPos;
    }
}

void TfSvrSync::FinalizeDisplay() {
    const bool Switched = CurPMItem->SwitchActive();
    TBaseConnection* Src = Project->ReadSourceConnection();
    TBaseConnection* Tgt = Project->ReadTargetConnection();
    const QColor Green(0, 102, 0), Blue(0, 128, 255), Red(Qt::red);
    if (Switched) {
        lServer->setText(Coloured(QStringLiteral("Using %1 : TARGET"), Tgt->DisplayName(), Blue));
        lDatabase->setText(Coloured(QStringLiteral("To Update %1 :  SOURCE"), Src->DisplayName(), Red));
    } else {
        lServer->setText(Coloured(QStringLiteral("Using %1 : SOURCE"), Src->DisplayName(), Green));
        lDatabase->setText(Coloured(QStringLiteral("To Update %1 :  TARGET"), Tgt->DisplayName(), Blue));
    }
    aRunScript->setEnabled(ServerKind(UpdatedConnection()));
    if (FSettings && FSettings->ReadTabDisplay() == tnsProject)
        FCaption = QStringLiteral("Scripting %1").arg(Project->ReadProjectName());
    else
        FCaption = QStringLiteral("Script from %1 to %2")
                       .arg(Switched ? Tgt->ShortDisplayName() : Src->ShortDisplayName(),
                            Switched ? Src->ShortDisplayName() : Tgt->ShortDisplayName());
    FHint = FCaption;
    if (OnCaptionChanged) OnCaptionChanged();
    if (CurPMItem->SOC == socRun || CurPMItem->SOC == socHistoryRun) Run();
}

void TfSvrSync::RunScript() {
    if (FClosed || !CurPMItem || ProgramClosing() || !aRunScript->isEnabled()) return;
    if (FSettings && !FSettings->HideStructureWarning()) {
        const QPointer<TfSvrSync> Self(this);
        ConfirmDlg = new TfRemberDlg(this);
        ConfirmDlg->Load(rmSchemaScript, CurPMItem->SwitchActive());
        ConfirmDlg->cbNoShow->setChecked(FSettings->HideStructureWarning());
        FToken = QStringLiteral("warndlg") + QString::number(QRandomGenerator::global()->bounded(1000000000));
        const QString Token = FToken;
        const int Answer = ShowDimModal(Token, this, PM, ConfirmDlg);
        if (!Self || FClosed || ProgramClosing()) return;
        // The box is kept whatever the answer.
        if (ConfirmDlg) FSettings->WriteHideStructureWarning(ConfirmDlg->cbNoShow->isChecked());
        FToken.clear();
        if (ConfirmDlg) ConfirmDlg->deleteLater();
        if (Answer != 1) return;
    }
    Run();
}

bool TfSvrSync::Run() {
    if (FClosed || !CurPMItem || !aRunScript->isEnabled()) return false;
    TBaseConnection* Conn = UpdatedConnection();
    if (!Conn) return false;
    aRunScript->setEnabled(false);
    bCopyScript->setEnabled(false);
    CurPMItem->Scripting = true;
    BroadcastToForms(MakeMessageRec(ZM_ScriptingState, 0, CurPMItem->ID), false);
    Rows->StopOnErrors = Project && Project->ReadOptions() && Project->ReadOptions()->ReadScriptOptions()
                             ? Project->ReadOptions()->ReadScriptOptions()->StopOnErrors()
                             : 0;
    Rows->StartRun();
    lErrors->setText(QStringLiteral("Running..."));
    // The worker takes a copy of the connection with the script in it.
    const QString Saved = Conn->ObjectQuery;
    const TExecScriptAction SavedAction = Conn->ExecScriptAction;
    Conn->ObjectQuery = seScript->text();
    Conn->ExecScriptAction = esaRunQuery;
    bool Started = false;
    QString Failure = QStringLiteral("The script could not be started");
    if (ControlUnitCommand())
        Started = ControlUnitCommand()(taLoadData, CurPMItem, Conn, Rows, nullptr,
                                       {MakeEventRec(etiLoadData, QStringLiteral("LoadData")),
                                        MakeEventRec(etiLoadDataMsg, QStringLiteral("LoadDataMsgEvent"))});
    Conn->ObjectQuery = Saved;
    Conn->ExecScriptAction = SavedAction;
    if (!Started) Rows->FailRun(Failure);
    return false;
}

void TfSvrSync::RunFinished() {
    lErrors->setText(Rows->ErrorLabel());
    if (!CurPMItem) return;
    CurPMItem->Scripting = false;
    CurPMItem->Updated = true;
    bCopyScript->setEnabled(true);
    BroadcastToForms(MakeMessageRec(ZM_ScriptingState, 0, CurPMItem->ID), false);
    BroadcastToForms(MakeMessageRec(ZM_ScriptFinished, Rows->ErrorCount(), CurPMItem->ID), false);
}

void TfSvrSync::GoToLine(int Line) {
    if (Line <= 0) return;
    seScript->setCursorPosition(Line - 1, 0);
    seScript->SendScintilla(
        QsciScintillaBase::SCI_SETFIRSTVISIBLELINE,
        std::max(0, Line - 1 - int(seScript->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN)) / 2));
    seScript->setFocus();
}

void TfSvrSync::RowActivated(int Row) {
    if (Row < 0 || Row >= Rows->Rows().size()) return;
    GoToLine(TResultRows::LineOf(Rows->Rows()[Row].Text));
}

bool TfSvrSync::FormCloseQuery() {
    if (!CurPMItem || FConfirmCloseTab) return true;
    if (CurPMItem->Scripting || CurPMItem->DataScripting) {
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
    return true;
}

void TfSvrSync::Stop() {
    Rows->StopLoad();
    if (OnStopRun) OnStopRun();
}

void TfSvrSync::CloseAnswer(int ModalResult) {
    if (ModalResult != mrYes || FClosed || !CurPMItem) return;
    FConfirmCloseTab = true;
    Stop();
    const QPointer<TfSvrSync> Self(this);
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
        BroadcastToForms(MakeMessageRec(ZM_ScriptFinished, Rows->ErrorCount(), CurPMItem->ID), false);
    }
    if (OnCloseTab) QTimer::singleShot(0, this, [this] { OnCloseTab(); });
}

void TfSvrSync::FormClose() {
    if (FClosed) return;
    FClosed = true;
    if (!FToken.isEmpty()) UnregisterDialog(FToken);
    if (Rows->Running()) Rows->StopLoad();
    // By the ID kept: when the program ends the item may be gone before its tabs.
    if (FItemID >= 0) BroadcastToForms(MakeMessageRec(ZM_ScriptTabClosed, 0, FItemID), false);
    ResultList.clear();
    MakeScript.reset();
}

void TfSvrSync::closeEvent(QCloseEvent* Event) {
    FormClose();
    QWidget::closeEvent(Event);
}
