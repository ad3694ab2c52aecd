#include "ui/connect/sqlserver_connect.h"

#include "core/project/base_project.h"
#include "core/project/message_ids.h"
#include "core/project/project_list.h"
#include "core/settings/base_connection.h"
#include "core/settings/map_list.h"
#include "core/settings/project_groups.h"
#include "core/settings/system_settings.h"
#include "jobs/control_unit.h"
#include "ui/connect/data_source.h"
#include "ui/connect/new_database.h"
#include "widgets/drop_down.h"
#include "widgets/msg_dialog.h"
#include "widgets/server_list_info.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

TfSQLServerConnect::TfSQLServerConnect(QWidget* Parent) : TfConnectForm(QStringLiteral("fSQLServerConnect"), Parent) {
    setWindowTitle(QStringLiteral("SQLConnect"));
    auto* G = new QGridLayout(this);
    iSvr = new QLabel(QStringLiteral("\u25A3"), this);
    iSvr->setObjectName(QStringLiteral("iSvr"));
    cbServer = new TDropCombo(this);
    cbServer->setObjectName(QStringLiteral("cbServer"));
    cbServer->setToolTip(QStringLiteral("Choose your database server"));
    bServerListRefresh = new QPushButton(QStringLiteral("Refresh"), this);
    bServerListRefresh->setObjectName(QStringLiteral("bServerListRefresh"));
    bServerListRefresh->setToolTip(QStringLiteral("Refresh list adding any new discovered servers"));
    rbWinAuth = new QRadioButton(QStringLiteral("Windows Authentication"), this);
    rbWinAuth->setObjectName(QStringLiteral("rbWinAuth"));
    rbWinAuth->setToolTip(QStringLiteral("Use your Windows login credentials\r\n\r\nPlease ensure you have sufficient "
                                         "permission for SQL Zelvo\r\nto access the various system tables."));
    rbSQLAuth = new QRadioButton(QStringLiteral("SQL Server Authentication"), this);
    rbSQLAuth->setObjectName(QStringLiteral("rbSQLAuth"));
    rbSQLAuth->setToolTip(QStringLiteral("Enter your login details\r\n\r\nSQL Server must be configured to support "
                                         "this\r\ntype of authentication."));
    eUser = new QLineEdit(this);
    eUser->setObjectName(QStringLiteral("eUser"));
    ePassword = new QLineEdit(this);
    ePassword->setObjectName(QStringLiteral("ePassword"));
    ePassword->setEchoMode(QLineEdit::Password);
    cbSave = new QCheckBox(QStringLiteral("Save Password"), this);
    cbSave->setObjectName(QStringLiteral("cbSave"));
    cbSave->setToolTip(QStringLiteral("Save the password in the project file in encrypted form."));
    iDB = new QLabel(QStringLiteral("\u25A4"), this);
    iDB->setObjectName(QStringLiteral("iDB"));
    cbDatabase = new TDropCombo(this);
    cbDatabase->setObjectName(QStringLiteral("cbDatabase"));
    cbDatabase->setToolTip(QStringLiteral("Select a database\r\n\r\nEvery display list will refresh in background "
                                          "however depending on connection speed it might take a little while."));
    bCreateDB = new QPushButton(QStringLiteral("Create a new Database on the server"), this);
    bCreateDB->setObjectName(QStringLiteral("bCreateDB"));
    bCreateDB->setToolTip(QStringLiteral("Create a new Database on the server"));
    cbDriverType = new QComboBox(this);
    cbDriverType->setObjectName(QStringLiteral("cbDriverType"));
    cbDriverType->addItems({QStringLiteral("Auto"), QStringLiteral("Default (Ole DB)"),
                            QStringLiteral("Native Client (2005)"), QStringLiteral("Native Client (2008)"),
                            QStringLiteral("Native Client (2012)"), QStringLiteral("Microsoft OLE DB")});
    cbDriverType->hide();
    lError = new QLabel(this);
    lError->setObjectName(QStringLiteral("lError"));
    lError->setCursor(Qt::PointingHandCursor);
    gWait = new QProgressBar(this);
    gWait->setObjectName(QStringLiteral("gWait"));
    gWait->setRange(0, 0);
    gWait->setTextVisible(false);
    G->addWidget(iSvr, 0, 0);
    G->addWidget(new QLabel(QStringLiteral("Server:"), this), 0, 1);
    G->addWidget(cbServer, 0, 2);
    G->addWidget(bServerListRefresh, 0, 3);
    G->addWidget(rbWinAuth, 1, 2, 1, 2);
    G->addWidget(rbSQLAuth, 2, 2, 1, 2);
    G->addWidget(new QLabel(QStringLiteral("User Name:"), this), 3, 1);
    G->addWidget(eUser, 3, 2);
    G->addWidget(new QLabel(QStringLiteral("Password:"), this), 4, 1);
    G->addWidget(ePassword, 4, 2);
    G->addWidget(cbSave, 4, 3);
    G->addWidget(iDB, 5, 0);
    G->addWidget(new QLabel(QStringLiteral("Database:"), this), 5, 1);
    G->addWidget(cbDatabase, 5, 2);
    G->addWidget(bCreateDB, 6, 2);
    G->addWidget(cbDriverType, 6, 3);
    G->addWidget(gWait, 7, 2);
    G->addWidget(lError, 8, 1, 1, 3);
    G->setRowStretch(9, 1);
    G->setColumnStretch(2, 1);

    connect(rbWinAuth, &QRadioButton::clicked, this, [this] { rbWinAuthClick(); });
    connect(rbSQLAuth, &QRadioButton::clicked, this, [this] { rbWinAuthClick(); });
    connect(cbServer, &QLineEdit::textChanged, this, [this] { ServerChanged(); });
    connect(eUser, &QLineEdit::textChanged, this, [this] {
        if (DBListInfo() && DBListInfo()->DatabaseList) DBListInfo()->DatabaseList->clear();
    });
    connect(bServerListRefresh, &QPushButton::clicked, this, [this] { bServerListRefreshClick(); });
    connect(bCreateDB, &QPushButton::clicked, this, [this] { bCreateDBClick(); });
    connect(cbSave, &QCheckBox::clicked, this, [this] { ClearStatus(lError); });
    for (QWidget* W : std::initializer_list<QWidget*>{cbServer, eUser, ePassword, cbDatabase, iSvr, iDB})
        W->installEventFilter(this);
    OnLabelClick(lError, [this] { lErrorClick(); });
    lError->clear();
    lError->hide();
    AddDrop(true);
}

QString TfSQLServerConnect::GetServerText() const {
    return cbServer->text();
}

QString TfSQLServerConnect::GetDatabaseText() const {
    return cbDatabase->text();
}

void TfSQLServerConnect::WriteConnectError(const QString& Value) {
    ShowStatusLine(lError, Value);
}

void TfSQLServerConnect::lErrorClick() {
    ClearStatus(lError);
    QWidget* Over = parentWidget() && parentWidget()->parentWidget() ? parentWidget()->parentWidget() : this;
    ShowMsgDlg(QStringLiteral("ServerConnect"), Over, nullptr, QStringLiteral("Connection Result"),
               StatusDetailForDialog(), bttOK);
}

bool TfSQLServerConnect::eventFilter(QObject* Watched, QEvent* Event) {
    if (Event->type() == QEvent::FocusIn) {
        if (Watched == cbServer) HoldingServer = cbServer->text();
        if (Watched == eUser) HoldingUser = eUser->text();
        if (Watched == ePassword) HoldingPassword = ePassword->text();
        if (Watched == cbDatabase) HoldingDB = cbDatabase->text();
        if (Watched == cbServer || Watched == eUser || Watched == ePassword) ClearStatus(lError);
    } else if (Event->type() == QEvent::FocusOut) {
        if ((Watched == eUser && eUser->text() != HoldingUser) ||
            (Watched == ePassword && ePassword->text() != HoldingPassword))
            NoteDetailChange();
        if (Watched == cbDatabase && !cbDatabase->Showing() && cbDatabase->text() != HoldingDB) {
            HoldingDB = cbDatabase->text();
            ClearStatus(lError);
            DetailsHaveChanged();
        }
    } else if (Event->type() == QEvent::MouseButtonDblClick && Watched == iSvr) {
        cbDriverType->show();
    } else if (Event->type() == QEvent::MouseButtonRelease && Watched == iDB) {
        if (!lError->text().isEmpty()) lError->show();
    }
    return TfConnectForm::eventFilter(Watched, Event);
}

void TfSQLServerConnect::NoteDetailChange() {
    if (FInitialiseData) return;
    ClearStatus(lError);
    DetailsHaveChanged();
}

void TfSQLServerConnect::ServerChanged() {
    if (FInitialiseData) return;
    if (ServerListInfo()) ServerListInfo()->ActiveServerItem = nullptr;
    if (DBListInfo() && DBListInfo()->DatabaseList) DBListInfo()->DatabaseList->clear();
    UpdateDatabaseControls();
    DetailsHaveChanged();
}

void TfSQLServerConnect::UpdateDatabaseControls() {
    TBaseProject* P = EditedProject();
    const bool On = !cbServer->text().isEmpty() && P;
    cbDatabase->setEnabled(On);
    bCreateDB->setVisible(On);
    bCreateDB->setEnabled(On && P->ProjectType() != ptDataCompare);
}

void TfSQLServerConnect::rbWinAuthClick() {
    ClearStatus(lError);
    const bool Win = rbWinAuth->isChecked();
    eUser->setEnabled(!Win);
    ePassword->setEnabled(!Win);
    cbSave->setEnabled(!Win);
    if (InternalAuthChange) return;
    if (Win) {
        eUser->clear();
        ePassword->clear();
        cbSave->setChecked(false);
    } else if (const TBaseConnection* C = DSConnect()) {
        eUser->setText(C->ReadUserName());
        ePassword->setText(C->ReadPassword());
        cbSave->setChecked(C->ReadSavePassword());
    }
}

void TfSQLServerConnect::RefreshData() {
    auto* C = dynamic_cast<TSQLConnection*>(DSConnect());
    if (!C) return;
    FInitialiseData = true;
    cbServer->setText(C->ReadServerName());
    rbWinAuth->setChecked(C->ReadUseWinAuth());
    rbSQLAuth->setChecked(!C->ReadUseWinAuth());
    eUser->setText(C->ReadUserName());
    ePassword->setText(C->ReadPassword());
    cbSave->setChecked(!C->ReadUseWinAuth() && C->ReadSavePassword());
    cbDatabase->setText(C->ReadDatabase());
    cbDriverType->setCurrentIndex(int(C->ReadDriverType()));
    const bool Win = C->ReadUseWinAuth();
    eUser->setEnabled(!Win);
    ePassword->setEnabled(!Win);
    cbSave->setEnabled(!Win);
    UpdateDatabaseControls();
    FInitialiseData = false;
}

void TfSQLServerConnect::UpdateConnect() {
    auto* C = dynamic_cast<TSQLConnection*>(DSConnect());
    if (!C || FDestroying) return;
    C->WriteServerName(cbServer->text());
    C->WriteUseWinAuth(rbWinAuth->isChecked());
    C->WriteUserName(eUser->text());
    C->WritePassword(ePassword->text());
    if (!rbWinAuth->isChecked()) C->WriteSavePassword(cbSave->isChecked());
    C->WriteDatabase(cbDatabase->text());
    if (!cbDriverType->isHidden() && cbDriverType->currentIndex() >= 0)
        C->WriteDriverType(TADODriverType(cbDriverType->currentIndex()));
    UpdateDatabaseControls();
}

void TfSQLServerConnect::CopyConnect(TBaseConnection* TargetConnect) {
    if (!TargetConnect) return;
    TargetConnect->WriteServerName(cbServer->text());
    TargetConnect->WriteUserName(eUser->text());
    TargetConnect->WritePassword(ePassword->text());
    if (auto* T = dynamic_cast<TSQLConnection*>(TargetConnect)) {
        T->WriteUseWinAuth(rbWinAuth->isChecked());
        T->WriteSavePassword(cbSave->isChecked());
        T->WriteDatabase(cbDatabase->text());
        if (!cbDriverType->isHidden() && cbDriverType->currentIndex() >= 0)
            T->WriteDriverType(TADODriverType(cbDriverType->currentIndex()));
    }
}

void TfSQLServerConnect::SwitchConnect(TBaseConnection* TargetConnect) {
    auto* Mine = dynamic_cast<TSQLConnection*>(DSConnect());
    if (!TargetConnect || !Mine) return;
    UpdateConnect();
    InternalAuthChange = true;
    FInitialiseData = true;
    TSQLConnection Before;
    Before.Assign(Mine);
    cbServer->setText(TargetConnect->ReadServerName());
    eUser->setText(TargetConnect->ReadUserName());
    ePassword->setText(TargetConnect->ReadPassword());
    auto* T = dynamic_cast<TSQLConnection*>(TargetConnect);
    if (T) {
        rbWinAuth->setChecked(T->ReadUseWinAuth());
        rbSQLAuth->setChecked(!T->ReadUseWinAuth());
        rbWinAuthClick();
        cbSave->setChecked(T->ReadSavePassword());
        cbDatabase->setText(T->ReadDatabase());
    }
    TargetConnect->WriteServerName(Before.ReadServerName());
    TargetConnect->WriteUserName(Before.ReadUserName());
    TargetConnect->WritePassword(Before.ReadPassword());
    if (T) {
        T->WriteUseWinAuth(Before.ReadUseWinAuth());
        T->WriteSavePassword(Before.ReadSavePassword());
        T->WriteDatabase(Before.ReadDatabase());
        T->WriteDriverType(Before.ReadDriverType());
    }
    FInitialiseData = false;
    InternalAuthChange = false;
    UpdateConnect();
    if (TBaseProject* P = EditedProject())
        if (TMapList* Maps = P->ReadMapList(); Maps && Maps->ReadActive()) Maps->SwapMap();
}

void TfSQLServerConnect::SetMapping(bool AHasTarget, bool InitMap) {
    TfConnectForm::SetMapping(AHasTarget, InitMap);
    if (InitMap)
        if (TBaseProject* P = EditedProject())
            if (TMapList* Maps = P->ReadMapList()) Maps->WriteActive(false);
}

void TfSQLServerConnect::UpdateServerItem(TServerListItem* Item) {
    if (!Item || FDestroying) return;
    Item->WriteUserName(QString());
    Item->WritePassword(QString());
    Item->WriteSavePassword(false);
    if (rbSQLAuth->isChecked()) {
        Item->WriteUserName(eUser->text());
        if (SystemSettings && SystemSettings->ReadSavePassWithServer()) {
            Item->WritePassword(ePassword->text());
            Item->WriteSavePassword(true);
        }
    }
    Item->WriteServerName(cbServer->text());
    Item->WriteServerClass(scSQLServer);
    Item->WritePort(0);
}

void TfSQLServerConnect::UpdateServerItemInfo() {
    TServerListItem* Item = ServerListInfo() ? ServerListInfo()->ActiveServerItem : nullptr;
    if (!Item || FDestroying) return;
    const bool SQLAuth = !Item->ReadUserName().isEmpty();
    rbSQLAuth->setChecked(SQLAuth);
    rbWinAuth->setChecked(!SQLAuth);
    InternalAuthChange = true;
    rbWinAuthClick();
    InternalAuthChange = false;
    eUser->setText(Item->ReadUserName());
    ePassword->setText(Item->ReadPassword());
    cbSave->setChecked(Item->ReadSavePassword());
    cbDatabase->setText(ServerListInfo()->ServerOnly() ? QString() : Item->DatabaseName);
}

bool TfSQLServerConnect::ValidateDetails() {
    if (FDestroying) return false;
    QString Msg;
    if (!ControlUnitValidate() || ControlUnitValidate()(DSConnect(), Msg)) return true;
    WriteConnectError(Msg);
    return false;
}

void TfSQLServerConnect::GoSetFocus() {
    if (cbServer->isEnabled() && cbServer->isVisible()) cbServer->setFocus();
}

void TfSQLServerConnect::DatabaseDropped() {
    ClearStatus(lError);
    HoldingDB = cbDatabase->text();
    RequestDatabaseList(cbDatabase);
    if (DBListInfo()) DBListInfo()->DoDropDown(cbDatabase);
    if (WaitingForDB() && DBListInfo()) DBListInfo()->Processing(false);
}

void TfSQLServerConnect::DatabaseClosed() {
    TfConnectForm::DatabaseClosed();
    if (cbDatabase->text() != HoldingDB) {
        HoldingDB = cbDatabase->text();
        ClearStatus(lError);
        DetailsHaveChanged();
    }
}

void TfSQLServerConnect::bServerListRefreshClick() {
    ClearStatus(lError);
    UpdateConnect();
    if (ControlUnitCommand() && DSConnect())
        ControlUnitCommand()(taLoadServers, ProjectListItem, DSConnect(), this, nullptr,
                             {MakeEventRec(etiServerList, QStringLiteral("LoadServers"))});
}

void TfSQLServerConnect::bCreateDBClick() {
    if (ProgramClosing() || FDestroying || !DataSourceForm) return;
    ClearStatus(lError);
    UpdateConnect();
    StartNewDatabase(this, DataSourceForm, DSConnect(), ProjectListItem, cbServer->text());
}

bool TfSQLServerConnect::IsOwnPanelMessage(const TMessageRec& Message) const {
    return !ProgramClosing() && !FDestroying && ProjectListItem && Message.LParam == ProjectListItem->ID &&
           ProjectListItem->TmpConnect && ProjectListItem->TmpConnect == DSConnect();
}

void TfSQLServerConnect::HandleMessage(TMessageRec& Message) {
    if (Message.Msg != ZM_NewDatabaseStarted && Message.Msg != ZM_DatabaseCreated) return;
    if (!IsOwnPanelMessage(Message)) return;
    if (Message.Msg == ZM_NewDatabaseStarted) {
        gWait->show();
        return;
    }
    gWait->hide();
    ProjectListItem->SOC = socNone;
    // The message carries the error text; empty when the database was made.
    const QString Info = ProjectListItem->TmpConnect->CreateInfo;
    if (Message.Text.isEmpty() && Message.WParam == 0 && Info.contains(QLatin1Char(',')))
        cbDatabase->setText(Info.section(QLatin1Char(','), 0, 0));
}

void TfSQLServerConnect::LinkDropDownPanels() {
    TfConnectForm::LinkDropDownPanels();
    AttachServerBox(cbServer, cbServer->width());
    AttachDatabaseBox(cbDatabase, cbDatabase->width());
    gWait->hide();
}
