/*
 * Shows the connection type list above a stack of connection panels and swaps the panel and the
 * connection object together when the type changes. Load fills the list and calls
 * WriteConnectType, which the user's choice also reaches through cbTypeChange; it picks the panel,
 * makes or keeps the connection and binds the Active callbacks. Panels are built on first use and
 * kept, while there is one connection object at a time. A test hands that object to a job, whose
 * answer returns through a published event to TestConnectComplete. Project has to be set before
 * Load, or the list is not filled.
 */
#include "ui/connect/data_source.h"

#include "core/base/errors.h"
#include "core/project/base_project.h"
#include "core/project/message_ids.h"
#include "core/project/project_list.h"
#include "core/settings/base_connection.h"
#include "core/settings/file_schema.h"
#include "core/settings/map_list.h"
#include "core/settings/system_settings.h"
#include "jobs/control_unit.h"
#include "ui/connect/backup_connect.h"
#include "ui/connect/connect_kinds.h"
#include "ui/connect/folder_connect.h"
#include "ui/connect/mysql_connect.h"
#include "ui/connect/oracle_connect.h"
#include "ui/connect/snapshot_connect.h"
#include "ui/connect/sqlserver_connect.h"
#include "widgets/dimmer.h"
#include "widgets/grad_panel.h"
#include "widgets/msg_dialog.h"
#include "widgets/notes.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QRandomGenerator>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

using enum SettingsTypes::TConnectType;

namespace {

// The server list's pictures: server, database, not a favourite, favourite, remove.
TImageList ServerPictures() {
    TImageList L(QStringLiteral("imgServer"), QSize(16, 16));
    for (int I = 0; I < 5; ++I) {
        QPixmap P(16, 16);
        P.fill(Qt::transparent);
        QPainter G(&P);
        G.setRenderHint(QPainter::Antialiasing);
        switch (I) {
        case 0:
            G.setBrush(QColor(120, 140, 170));
            G.drawRect(3, 1, 10, 14);
            G.setBrush(QColor(120, 220, 120));
            G.drawEllipse(QPoint(8, 12), 1, 1);
            break;
        case 1:
            G.setBrush(QColor(230, 190, 90));
            G.drawRect(3, 4, 10, 9);
            G.drawEllipse(3, 1, 10, 5);
            break;
        case 2:
        case 3: {
            QPolygonF Star;
            for (int K = 0; K < 10; ++K) {
                // Ten points, 36 degrees apart, alternate between radius 7 and 3 to form a
                // five-pointed star. K = 0 starts at -90 degrees, the tip at (8, 1); K = 1 is the
                // first inner corner.
                const double R = K % 2 ? 3.0 : 7.0, A = -M_PI / 2 + K * M_PI / 5;
                Star << QPointF(8 + R * std::cos(A), 8 + R * std::sin(A));
            }
            G.setPen(QColor(200, 150, 0));
            G.setBrush(I == 3 ? QColor(255, 200, 0) : QColor(Qt::transparent));
            G.drawPolygon(Star);
            break;
        }
        default:
            G.setPen(QPen(QColor(200, 40, 40), 2));
            G.drawLine(4, 4, 12, 12);
            G.drawLine(12, 4, 4, 12);
        }
        L.Add(P);
    }
    return L;
}

} // namespace

TfDataSource::TfDataSource(QWidget* Owner) : QWidget(Owner), TJobCaller(QStringLiteral("fDataSource")) {
    setObjectName(QStringLiteral("fDataSource"));
    setWindowTitle(QStringLiteral("Data Source"));
    imgServer = ServerPictures();
    auto* Main = new QVBoxLayout(this);
    Main->setContentsMargins(0, 0, 0, 0);
    Main->setSpacing(0);
    pDSType = new TGradPanel(this);
    pDSType->setObjectName(QStringLiteral("pDSType"));
    pDSType->setFixedHeight(34);
    auto* Strip = new QHBoxLayout(pDSType);
    Strip->setContentsMargins(6, 4, 6, 4);
    riSource = new QLabel(QStringLiteral("\u25B6"), pDSType);
    riSource->setObjectName(QStringLiteral("riSource"));
    riTarget = new QLabel(QStringLiteral("\u25C0"), pDSType);
    riTarget->setObjectName(QStringLiteral("riTarget"));
    lCaption = new QLabel(QStringLiteral("Source"), pDSType);
    lCaption->setObjectName(QStringLiteral("lCaption"));
    QFont Bold = lCaption->font();
    Bold.setBold(true);
    lCaption->setFont(Bold);
    sTitle = new QFrame(pDSType);
    sTitle->setObjectName(QStringLiteral("sTitle"));
    sTitle->setFixedHeight(2);
    lType = new QLabel(QStringLiteral("Type:"), pDSType);
    lType->setObjectName(QStringLiteral("lType"));
    cbType = new QComboBox(pDSType);
    cbType->setObjectName(QStringLiteral("cbType"));
    cbType->setToolTip(QStringLiteral("Select a connection type"));
    cbType->setMinimumWidth(140);
    Strip->addWidget(riSource);
    Strip->addWidget(riTarget);
    Strip->addWidget(lCaption);
    Strip->addStretch(1);
    Strip->addWidget(lType);
    Strip->addWidget(cbType);
    Main->addWidget(pDSType);
    Main->addWidget(sTitle);
    pDSBody = new QStackedWidget(this);
    pDSBody->setObjectName(QStringLiteral("pDSBody"));
    pDSBody->setToolTip(QString());
    // The two sides of the editor get overlays of their own.
    SetControlTag(pDSBody, int(QRandomGenerator::global()->bounded(99999)));
    Main->addWidget(pDSBody, 1);
    // With the fixed heights of 2 and 34 set above, this comes to 286.
    InsertItemHeight = 250 + sTitle->height() + pDSType->height();
    // The signal also fires when code changes the index, so such changes are made with
    // FUpdatingType set and cbTypeChange ignores them.
    connect(cbType, &QComboBox::currentIndexChanged, this, [this] { cbTypeChange(); });
    // TestConnection names this event when it starts the job, so the two strings must stay equal.
    // The answer goes to FTestPanel, the panel that was shown when the test began, not to the one
    // shown when it ends.
    Publish(QStringLiteral("TestConnectComplete"),
            TConnectEvent([this](TPersistent*, TConnectStatus Status, const QString& Msg) {
                TestConnectComplete(FTestPanel, Status, Msg);
            }));
    WriteDataSourceMode(dsmSource);
}

TfDataSource::~TfDataSource() {
    // Set first, so that a test answer arriving during teardown returns at once. Deleting the
    // panels here matters because FDSConnect is a member and would otherwise be destroyed before
    // the base class deletes its child widgets. A panel that was never made is a null pointer,
    // which delete accepts.
    FDestroying = true;
    SetDestroying();
    // The panels edit the connection: they go first.
    for (QPointer<TfConnectForm>* P : {&fSQLServer, &fOracle, &fMySQL, &fSnapshot, &fBackup, &fFolder})
        delete P->data();
}

// The list is filled before the kind is written, because WriteConnectType selects the kind's item
// and falls back to SQL Server when there is none. The flags are reset first, so ConfigFailed
// afterwards tells about this load alone.
void TfDataSource::Load(TDSMode Mode, TConnectType ZelvoConnectType) {
    DataSourceMode = Mode;
    WriteDataSourceMode(Mode);
    ConfigFailed = false;
    FTestRunning = false;
    FTestCancelled = false;
    if (Project) ConfigDropDown();
    WriteConnectType(ZelvoConnectType);
    SetConnectCombo(ZelvoConnectType);
}

void TfDataSource::ConfigDropDown() {
    // Clearing the list and adding its first item both change the current index. Without the
    // guard, the change to item 0 would switch the side to SQL Server in the middle of the fill.
    FUpdatingType = true;
    cbType->clear();
    const bool DataCompare = Project && Project->ProjectType() == ptDataCompare;
    for (const TConnectKindRow& R : ConnectKindRows(DataCompare))
        cbType->addItem(R.Text, R.Code);
    FUpdatingType = false;
}

void TfDataSource::SetConnectCombo(TConnectType Kind) {
    if (!Project || int(Kind) < 0 || int(Kind) > 5) return;
    FUpdatingType = true;
    SelectKindItem(Kind);
    FUpdatingType = false;
}

bool TfDataSource::SelectKindItem(TConnectType Kind) {
    // Items are found by their code, not by position: without "Snapshot", "Source Control" sits at
    // index 3 but still has code 4. A kind with no code looks for -1, which no item carries, and
    // the selection stays as it was.
    const int I = cbType->findData(ItemCodeOfKind(Kind));
    if (I < 0) return false;
    cbType->setCurrentIndex(I);
    return true;
}

void TfDataSource::WriteDataSourceMode(TDSMode Mode) {
    DataSourceMode = Mode;
    riSource->setVisible(Mode == dsmSource);
    riTarget->setVisible(Mode == dsmTarget);
    lCaption->setText(Mode == dsmSource ? QStringLiteral("Source") : QStringLiteral("Target"));
}

TfConnectForm* TfDataSource::PanelOfKind(TConnectType Kind) const {
    switch (Kind) {
    case ctSQLServer:
        return fSQLServer;
    case ctOracle:
        return fOracle;
    case ctMySQL:
        return fMySQL;
    case ctSnapshot:
        return fSnapshot;
    case ctBackup:
        return fBackup;
    default:
        return fFolder;
    }
}

// Returns the kind's panel, building it on first use. Later calls get the same widget from its
// slot, so switching back to a kind does not build a second one. Kinds without a case of their own
// share the folder slot, as in PanelOfKind.
TfConnectForm* TfDataSource::MakePanel(TConnectType Kind) {
    QPointer<TfConnectForm>* Slot = nullptr;
    switch (Kind) {
    case ctSQLServer:
        Slot = &fSQLServer;
        break;
    case ctOracle:
        Slot = &fOracle;
        break;
    case ctMySQL:
        Slot = &fMySQL;
        break;
    case ctSnapshot:
        Slot = &fSnapshot;
        break;
    case ctBackup:
        Slot = &fBackup;
        break;
    default:
        Slot = &fFolder;
    }
    if (*Slot) return *Slot;
    TfConnectForm* Panel = nullptr;
    switch (Kind) {
    case ctSQLServer:
        Panel = new TfSQLServerConnect(pDSBody);
        break;
    case ctOracle:
        Panel = new TfOracleConnect(pDSBody);
        break;
    case ctMySQL:
        Panel = new TfMySQLConnect(pDSBody);
        break;
    case ctSnapshot:
        Panel = new TfSnapshotConnect(pDSBody);
        break;
    case ctBackup:
        Panel = new TfBackupConnect(pDSBody);
        break;
    default:
        Panel = new TfFolderConnect(pDSBody);
    }
    pDSBody->addWidget(Panel);
    *Slot = Panel;
    return Panel;
}

// Builds an unsaved connection of the kind, with the program's settings as defaults where they are
// present. The caller owns the result; SystemSettings may be null, and the object then keeps the
// defaults of its own class.
std::unique_ptr<TBaseConnection> TfDataSource::NewConnection(TConnectType Kind) {
    std::unique_ptr<TBaseConnection> C;
    switch (Kind) {
    case ctSQLServer: {
        auto S = std::make_unique<TSQLConnection>();
        if (SystemSettings) {
            if (SystemSettings->SQLServerSettings()) {
                S->WriteDriverType(SystemSettings->SQLServerSettings()->DriverType);
                S->WriteLoadSystemDatabases(SystemSettings->SQLServerSettings()->LoadSystemDatabases);
            }
            S->WriteSavePassword(SystemSettings->ReadSavePassWithServer());
        }
        C = std::move(S);
        break;
    }
    case ctOracle:
        C = std::make_unique<TOracleConnection>();
        break;
    case ctMySQL: {
        auto M = std::make_unique<TMySQLConnection>();
        if (SystemSettings && SystemSettings->MySQLSettings())
            M->UseExternDLL = SystemSettings->MySQLSettings()->UseExternalDLL;
        C = std::move(M);
        break;
    }
    case ctSnapshot:
        C = std::make_unique<TSnapshotConnection>();
        break;
    case ctBackup:
        C = std::make_unique<TBackupConnection>();
        break;
    default:
        C = std::make_unique<TFoldersConnection>();
    }
    // The timeouts are set for the three database servers only; snapshots, backups and folders
    // keep their own values.
    if ((Kind == ctSQLServer || Kind == ctOracle || Kind == ctMySQL) && SystemSettings) {
        C->ConnectionTimeOut = SystemSettings->ReadConnectionTimeOut();
        C->CommandTimeout = SystemSettings->ReadCommandTimeout();
    }
    if (auto* Snap = dynamic_cast<TSnapshotConnection*>(C.get())) Snap->WriteOwner(this);
    return C;
}

// Makes Kind the side's kind: selects its item, ends a running test, shows the panel, replaces the
// connection if its class differs, and hands the connection to the panel. The order matters, since
// the panel must receive the connection that is valid at the end.
void TfDataSource::WriteConnectType(TConnectType Kind) {
    ConnectType = Kind;
    if (int(Kind) < 0 || int(Kind) > 5) Kind = ctSQLServer;
    TConnectType Shown;
    // With no current item the data reads as 0, which is SQL Server's code, so the index is
    // checked too. After the user's own choice the item already matches and is not selected again.
    if (!(KindOfItemCode(cbType->currentData().toInt(), Shown) && Shown == Kind && cbType->currentIndex() >= 0)) {
        FUpdatingType = true;
        if (!SelectKindItem(Kind)) {
            if (cbType->count() > 0) cbType->setCurrentIndex(0);
            // Reached when the list has no item for the kind, such as a snapshot in a data compare
            // project. The side then goes on as SQL Server, and the flag stays set until the next
            // Load.
            ConfigFailed = true;
            const bool DataCompare = Project && Project->ProjectType() == ptDataCompare;
            ShowNoteMsg(
                this,
                Kind == ctSnapshot && DataCompare
                    ? QStringLiteral("Data compare projects cannot use snapshots. Reverting to a default setting")
                    : QStringLiteral("The project is corrupt or is not valid for this version. Reverting to a "
                                     "default setting"),
                QPixmap(), 10000, true, nkWarning);
            Kind = ctSQLServer;
            ConnectType = Kind;
            SelectKindItem(Kind);
        }
        FUpdatingType = false;
    }
    if (FTestRunning) {
        // With this flag set, the call below only closes the overlay and clears both test flags.
        // It returns before the broadcast and before any status text is written.
        FTestCancelled = true;
        TestConnectComplete(nullptr, csError, QString());
    }
    if (FActive) FActive->hide();
    TfConnectForm* Panel = MakePanel(Kind);
    FActive = Panel;
    bool KindChanged = false;
    // A connection of the right class is kept, so choosing the same kind again works on the same
    // object. The comparison is by class name, so the names in the kinds table must match what
    // ClassName returns.
    if (!FDSConnect || FDSConnect->ClassName() != ConnectionClassOfKind(Kind)) {
        if (FDSConnect) {
            // The panels have to let go of the connection before it is destroyed, which
            // ClearConnection does in that order.
            ClearConnection();
            // Dropped with the old connection, so the Assign below is skipped. Going from SQL
            // Server to Oracle and back therefore ends with NewConnection's defaults, not with the
            // original's values.
            OriginalConnect = nullptr;
            KindChanged = true;
            // Leaving another kind for SQL Server or MySQL switches the project's mapping off and
            // empties its load filters. This does not happen on a first load, when there is no
            // connection yet, so a loaded project keeps them.
            if (Project && (Kind == ctSQLServer || Kind == ctMySQL)) {
                if (TMapList* Maps = Project->ReadMapList()) {
                    Maps->WriteActive(false);
                    Maps->ApplyAsFilter = false;
                }
                Project->ObjectLoadFilter.clear();
                Project->ColumnLoadFilter.clear();
            }
        }
        FDSConnect = NewConnection(Kind);
        // Unlike the reset above, this runs for every newly made Oracle connection, the first load
        // included.
        if (Kind == ctOracle && Project)
            if (TMapList* Maps = Project->ReadMapList()) {
                Maps->WriteActive(true);
                Maps->ApplyAsFilter = true;
            }
    }
    // Takes over the values of the connection being edited. While OriginalConnect is set, this
    // also runs when the same kind is written again, and the original's values then replace the
    // current ones.
    if (OriginalConnect && OriginalConnect->ClassName() == FDSConnect->ClassName()) {
        FDSConnect->Assign(OriginalConnect);
        if (Kind == ctSnapshot)
            if (auto* Snap = dynamic_cast<TSnapshotConnection*>(FDSConnect.get()); Snap && Snap->FileSchema())
                Snap->FileSchema()->Load(Snap->ReadFilename());
    }
    FDSConnect->IsTarget = DataSourceMode == dsmTarget;
    // A connection that does not save its password arrives without one, so the one kept with the
    // project's list entry for this side is used. A password already present is left alone.
    if (FDSConnect->ReadPassword().isEmpty() && !FDSConnect->ReadSavePassword() && ProjectListItem) {
        const QString& Kept =
            DataSourceMode == dsmTarget ? ProjectListItem->TargetPassword : ProjectListItem->SourcePassword;
        if (!Kept.isEmpty()) FDSConnect->WritePassword(Kept);
    }
    // Set on every switch, because a kept panel may still hold the values of an earlier load and
    // has forgotten a replaced connection.
    Panel->DataSourceForm = this;
    Panel->SystemSettings = SystemSettings;
    Panel->ServerList = ServerList;
    Panel->imgServer = &imgServer;
    Panel->ProjectListItem = ProjectListItem;
    Panel->WriteDSConnect(FDSConnect.get());
    Panel->LinkDropDownPanels();
    const bool Compare =
        Project && (Project->ProjectType() == ptSchemaCompare || Project->ProjectType() == ptDataCompare);
    Panel->SetMapping(Compare, false);
    // The callbacks hold the plain panel pointer. That works because panels live until the
    // destructor and each switch binds all five again, so none is left pointing at the hidden
    // panel.
    ActiveUpdate = [Panel] { Panel->UpdateConnect(); };
    ActiveCopy = [Panel](TBaseConnection* T) { Panel->CopyConnect(T); };
    ActiveSwitch = [Panel](TBaseConnection* T) { Panel->SwitchConnect(T); };
    ActiveRefresh = [Panel] { Panel->RefreshData(); };
    ActiveSvrConnect = [Panel] { Panel->ServerConnected(); };
    Panel->OnConnectChanged = OnConnectChanged;
    Panel->show();
    PositionConnect();
    SetColFromType();
    // Sent last, when the new panel is fully bound, and only if an existing connection was
    // replaced. A first load does not report a change.
    if (KindChanged && OnConnectChanged) OnConnectChanged(this);
}

void TfDataSource::cbTypeChange() {
    if (FUpdatingType || cbType->currentIndex() < 0) return;
    TConnectType Kind;
    if (!KindOfItemCode(cbType->currentData().toInt(), Kind)) return;
    WriteConnectType(Kind);
    SetColFromType();
}

void TfDataSource::PositionConnect() {
    if (!FActive) return;
    pDSBody->setCurrentWidget(FActive);
    FActive->raise();
}

void TfDataSource::SetColFromType() {
    const QColor C = StripColourOfKind(ConnectType);
    pDSType->PanelColor = TGroupColor(C, C, C, C, 0, C.darker(115));
    pDSType->update();
    QPalette Pal = lType->palette();
    Pal.setColor(QPalette::Window, C);
    lType->setPalette(Pal);
}

void TfDataSource::TestConnection(const QString&) {
    if (!ControlUnitCommand() || !FDSConnect || !FActive) return;
    ShowWaitDim(pDSBody, nullptr, QStringLiteral("Testing the connection..."));
    // Both are set before the job starts, so an answer that came within the call would already
    // find them.
    FTestRunning = true;
    FTestPanel = FActive;
    if (!ControlUnitCommand()(taTestConnect, ProjectListItem, FDSConnect.get(), this, nullptr,
                              {MakeEventRec(etiConnect, QStringLiteral("TestConnectComplete"))})) {
        // The job was not taken, so no answer will come to close the overlay; it has to be closed
        // here.
        CloseBlockMsg(pDSBody, nullptr, nullptr);
        FTestRunning = false;
    }
}

// Ends the wait for a test, whether by the job's answer or by a cancel from WriteConnectType. The
// overlay is closed before anything else, so that an exception further on cannot leave the side
// covered.
void TfDataSource::TestConnectComplete(TfConnectForm* CallForm, TConnectStatus Status, const QString& Msg) {
    if (FDestroying || Destroying()) return;
    try {
        CloseBlockMsg(pDSBody, nullptr, nullptr);
        FTestRunning = false;
        if (FTestCancelled) {
            FTestCancelled = false;
            return;
        }
        // Sent for failed tests as well as good ones; an ID of -1 stands for no project list
        // entry.
        BroadcastToForms(MakeMessageRec(ZM_TestConnectDone, DataSourceMode == dsmTarget ? 1 : 0,
                                        ProjectListItem ? ProjectListItem->ID : -1),
                         false);
        QString Text = Msg;
        if (Status == csOK) {
            if (ActiveSvrConnect) ActiveSvrConnect();
            // The job's own text is replaced on success. The "OK|" prefix is what StatusLineOf
            // recognises, and it shows the rest as the detail.
            Text = QStringLiteral("OK|Connection to the Server was successful");
        }
        // The cast gives null for a null CallForm as well as for another panel class. Oracle and
        // MySQL answers go to the shown panel, and the remaining kinds get no status text.
        if (qobject_cast<TfSQLServerConnect*>(CallForm))
            CallForm->WriteConnectError(Text);
        else if (qobject_cast<TfOracleConnect*>(FActive) || qobject_cast<TfMySQLConnect*>(FActive))
            FActive->WriteConnectError(Text);
    } catch (const std::exception& E) {
        // The overlay is closed; the answer is dropped.
        LogSkipped("the connection test's answer", E);
    }
}

void TfDataSource::GoSetFocus() {
    if (FActive) FActive->GoSetFocus();
}

// Destroys the connection after every existing panel has dropped its pointer to it. DSConnect
// returns null from here until WriteConnectType makes a new one.
void TfDataSource::ClearConnection() {
    for (QPointer<TfConnectForm>* P : {&fSQLServer, &fOracle, &fMySQL, &fSnapshot, &fBackup, &fFolder})
        if (*P) (*P)->ForgetConnection();
    FDSConnect.reset();
}

void TfDataSource::HandleMessage(TMessageRec& Message) {
    if (Message.Msg == ZM_Relayout) PositionConnect();
}

TfConnectForm* TfDataSource::ActiveConnectForm() const {
    return FActive;
}
