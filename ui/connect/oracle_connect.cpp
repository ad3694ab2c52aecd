#include "ui/connect/oracle_connect.h"

#include "core/project/base_project.h"
#include "core/project/message_ids.h"
#include "core/project/project_list.h"
#include "core/settings/base_connection.h"
#include "core/settings/map_list.h"
#include "core/settings/project_groups.h"
#include "core/settings/system_settings.h"
#include "jobs/control_unit.h"
#include "platform/dac/oracle_connection.h"
#include "widgets/drop_down.h"
#include "widgets/msg_dialog.h"
#include "widgets/server_list_info.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

constexpr int ZM_OpenFilterPage = 11032;

namespace {

int NumberOr(const QString& Text, int Fallback) {
    bool OK = false;
    const int V = Text.trimmed().toInt(&OK);
    return OK ? V : Fallback;
}

} // namespace

TfOracleConnect::TfOracleConnect(QWidget* Parent) : TfConnectForm(QStringLiteral("fOracleConnect"), Parent) {
    setWindowTitle(QStringLiteral("Oracle Connect"));
    auto* Main = new QVBoxLayout(this);
    auto* Group = new QGroupBox(QStringLiteral(" Connection Details "), this);
    auto* G = new QGridLayout(Group);
    cbConnectType = new QComboBox(Group);
    cbConnectType->setObjectName(QStringLiteral("cbConnectType"));
    cbConnectType->setToolTip(QStringLiteral("How to connect to Oracle Server"));
    cbRole = new QComboBox(Group);
    cbRole->setObjectName(QStringLiteral("cbRole"));
    cbRole->addItems({QStringLiteral("Default"), QStringLiteral("SYSOPER"), QStringLiteral("SYSDBA")});
    cbRole->setToolTip(QStringLiteral("Connect as..."));
    G->addWidget(new QLabel(QStringLiteral("Connect Type:"), Group), 0, 0);
    G->addWidget(cbConnectType, 0, 1);
    G->addWidget(new QLabel(QStringLiteral("Connect Role:"), Group), 0, 2);
    G->addWidget(cbRole, 0, 3);

    pBasic = new QWidget(Group);
    pBasic->setObjectName(QStringLiteral("pBasic"));
    auto* B = new QGridLayout(pBasic);
    B->setContentsMargins(0, 0, 0, 0);
    ddHost = new TDropCombo(pBasic);
    ddHost->setObjectName(QStringLiteral("ddHost"));
    ddHost->setToolTip(QStringLiteral("Choose your database server"));
    ePort = new QLineEdit(pBasic);
    ePort->setObjectName(QStringLiteral("ePort"));
    ePort->setMaximumWidth(70);
    cbServeStyle = new QComboBox(pBasic);
    cbServeStyle->setObjectName(QStringLiteral("cbServeStyle"));
    cbServeStyle->addItems({QStringLiteral("Service Name"), QStringLiteral("SID")});
    cbServeStyle->setToolTip(QStringLiteral("Connect as..."));
    eServiceName = new QLineEdit(pBasic);
    eServiceName->setObjectName(QStringLiteral("eServiceName"));
    B->addWidget(new QLabel(QStringLiteral("Host:"), pBasic), 0, 0);
    B->addWidget(ddHost, 0, 1);
    B->addWidget(new QLabel(QStringLiteral("Port:"), pBasic), 0, 2);
    B->addWidget(ePort, 0, 3);
    B->addWidget(cbServeStyle, 1, 0);
    B->addWidget(eServiceName, 1, 1, 1, 3);
    pTNS = new QWidget(Group);
    pTNS->setObjectName(QStringLiteral("pTNS"));
    auto* T = new QGridLayout(pTNS);
    T->setContentsMargins(0, 0, 0, 0);
    eNetAlias = new QLineEdit(pTNS);
    eNetAlias->setObjectName(QStringLiteral("eNetAlias"));
    T->addWidget(new QLabel(QStringLiteral("Instant Client Network Alias:"), pTNS), 0, 0);
    T->addWidget(eNetAlias, 0, 1);
    G->addWidget(pBasic, 1, 0, 1, 4);
    G->addWidget(pTNS, 2, 0, 1, 4);

    eUser = new QLineEdit(Group);
    eUser->setObjectName(QStringLiteral("eUser"));
    ePassword = new QLineEdit(Group);
    ePassword->setObjectName(QStringLiteral("ePassword"));
    ePassword->setEchoMode(QLineEdit::Password);
    cbSave = new QCheckBox(QStringLiteral("Save"), Group);
    cbSave->setObjectName(QStringLiteral("cbSave"));
    cbSave->setToolTip(QStringLiteral("Save the password in the project file in encrypted form."));
    cbOSAuth = new QCheckBox(QStringLiteral("OS Authentication"), Group);
    cbOSAuth->setObjectName(QStringLiteral("cbOSAuth"));
    G->addWidget(new QLabel(QStringLiteral("User Name:"), Group), 3, 0);
    G->addWidget(eUser, 3, 1);
    G->addWidget(cbOSAuth, 3, 2, 1, 2);
    G->addWidget(new QLabel(QStringLiteral("Password:"), Group), 4, 0);
    G->addWidget(ePassword, 4, 1);
    G->addWidget(cbSave, 4, 2, 1, 2);
    Main->addWidget(Group);
    auto* MapRow = new QHBoxLayout;
    lMap = new QLabel(QStringLiteral("Source Map:"), this);
    lMap->setObjectName(QStringLiteral("lMap"));
    lMap->setWordWrap(true);
    bMap = new QPushButton(QStringLiteral("Mapping"), this);
    bMap->setObjectName(QStringLiteral("bMap"));
    bMap->setToolTip(QStringLiteral("Edit Source to Target Schema Mapping"));
    MapRow->addWidget(lMap, 1);
    MapRow->addWidget(bMap);
    Main->addLayout(MapRow);
    lError = new QLabel(QStringLiteral("Error"), this);
    lError->setObjectName(QStringLiteral("lError"));
    lError->setCursor(Qt::PointingHandCursor);
    lError->hide();
    Main->addWidget(lError);
    Main->addStretch(1);

    ClientHomes = [] { return OracleClientHomes(); };
    connect(cbConnectType, &QComboBox::currentIndexChanged, this, [this] { ConnectTypeChange(); });
    connect(ddHost, &QLineEdit::textChanged, this, [this] {
        if (ServerListInfo()) ServerListInfo()->ActiveServerItem = nullptr;
    });
    connect(ePassword, &QLineEdit::textChanged, this, [this] { PasswordChanged(); });
    connect(bMap, &QPushButton::clicked, this, [this] { bMapClick(); });
    for (QObject* W : std::initializer_list<QObject*>{cbConnectType, cbRole, cbServeStyle, ddHost, ePort, eServiceName,
                                                      eUser, ePassword})
        W->installEventFilter(this);
    OnLabelClick(lError, [this] { lErrorClick(); });
    pBasic->raise();
    AddDrop(true);
}

QString TfOracleConnect::GetServerText() const {
    return ddHost->text();
}

void TfOracleConnect::WriteConnectError(const QString& Value) {
    ShowStatusLine(lError, Value);
}

void TfOracleConnect::lErrorClick() {
    ShowMsgDlg(QStringLiteral("Oracle Connect"), this, nullptr, QStringLiteral("Connection Error"),
               StatusDetailForDialog(), bttOK);
    lError->hide();
}

QString TfOracleConnect::FieldValue(QObject* Field) const {
    if (Field == cbServeStyle) return QString::number(cbRole->currentIndex());
    if (auto* C = qobject_cast<QComboBox*>(Field)) return QString::number(C->currentIndex());
    if (auto* E = qobject_cast<QLineEdit*>(Field)) return E->text();
    return {};
}

bool TfOracleConnect::eventFilter(QObject* Watched, QEvent* Event) {
    if (Event->type() == QEvent::FocusIn)
        FHolding = FieldValue(Watched);
    else if (Event->type() == QEvent::FocusOut && FieldValue(Watched) != FHolding)
        NoteDetailChange();
    return TfConnectForm::eventFilter(Watched, Event);
}

void TfOracleConnect::NoteDetailChange() {
    lError->hide();
    ConnectChanged = true;
    DetailsHaveChanged();
}

void TfOracleConnect::PasswordChanged() {
    cbSave->setEnabled(!ePassword->text().isEmpty());
    if (!cbSave->isEnabled()) cbSave->setChecked(false);
}

void TfOracleConnect::ConnectTypeChange() {
    const bool Basic = cbConnectType->currentIndex() == 0 || cbConnectType->currentIndex() == 1;
    pBasic->setVisible(Basic);
    pTNS->setVisible(!Basic);
    (Basic ? pBasic : pTNS)->raise();
}

void TfOracleConnect::ReadConnection(const TOracleConnection* C) {
    if (!C) return;
    const bool Was = FInitialiseData;
    FInitialiseData = true;
    cbConnectType->blockSignals(true);
    cbConnectType->clear();
    cbConnectType->addItem(QStringLiteral("Direct Connection"));
    if (ClientHomes && !ClientHomes().isEmpty())
        cbConnectType->addItems({QStringLiteral("Manual Instant Client"), QStringLiteral("TNS Connect")});
    const int Style = int(C->ReadConnectStyle());
    cbConnectType->setCurrentIndex(Style < cbConnectType->count() ? Style : 0);
    cbConnectType->blockSignals(false);
    ConnectTypeChange();
    cbRole->setCurrentIndex(C->ReadRole() >= 0 && C->ReadRole() < 3 ? C->ReadRole() : 0);
    ddHost->setText(C->ReadServerName());
    ePort->setText(QString::number(C->Port > 0 ? C->Port : 1521));
    eUser->setText(C->ReadUserName());
    ePassword->setText(C->ReadPassword());
    PasswordChanged();
    cbSave->setChecked(C->ReadSavePassword() && cbSave->isEnabled());
    cbServeStyle->setCurrentIndex(C->ReadNameAsSID() ? 1 : 0);
    eServiceName->setText(C->ReadServiceName());
    eNetAlias->setText(C->NetworkAlias);
    cbOSAuth->setChecked(C->AuthType == 1);
    FInitialiseData = Was;
}

void TfOracleConnect::WriteConnection(TOracleConnection* C) {
    if (!C) return;
    C->WriteConnectStyle(TOraConnectType(std::max(0, cbConnectType->currentIndex())));
    C->WriteRole(std::max(0, cbRole->currentIndex()));
    C->WriteServerName(ddHost->text());
    C->Port = NumberOr(ePort->text(), 1521);
    C->WriteUserName(eUser->text());
    const bool Compare = EditedProject() && (EditedProject()->ProjectType() == ptSchemaCompare ||
                                             EditedProject()->ProjectType() == ptDataCompare);
    if (C == DSConnect()) SetMapping(Compare, false);
    C->WritePassword(ePassword->text());
    C->WriteSavePassword(cbSave->isChecked());
    C->WriteNameAsSID(cbServeStyle->currentIndex() == 1);
    C->WriteServiceName(eServiceName->text());
    C->AuthType = cbOSAuth->isChecked() ? 1 : 0;
    C->ProxyClient.clear();
    C->ProxyPassword.clear();
    C->ProxyType = 0;
    C->NetworkAlias = eNetAlias->text();
}

void TfOracleConnect::RefreshData() {
    ReadConnection(dynamic_cast<TOracleConnection*>(DSConnect()));
}

void TfOracleConnect::UpdateConnect() {
    WriteConnection(dynamic_cast<TOracleConnection*>(DSConnect()));
}

void TfOracleConnect::CopyConnect(TBaseConnection* TargetConnect) {
    WriteConnection(dynamic_cast<TOracleConnection*>(TargetConnect));
}

void TfOracleConnect::SwitchConnect(TBaseConnection* TargetConnect) {
    auto* T = dynamic_cast<TOracleConnection*>(TargetConnect);
    auto* Mine = dynamic_cast<TOracleConnection*>(DSConnect());
    if (!T || !Mine) return;
    ReadConnection(T);
    T->WriteServerName(Mine->ReadServerName());
    T->WriteUserName(Mine->ReadUserName());
    T->WritePassword(Mine->ReadPassword());
    T->WriteConnectStyle(Mine->ReadConnectStyle());
    T->WriteRole(Mine->ReadRole());
    T->Port = Mine->Port;
    T->WriteSavePassword(Mine->ReadSavePassword());
    T->WriteServiceName(Mine->ReadServiceName());
    T->WriteNameAsSID(Mine->ReadNameAsSID());
    T->AuthType = Mine->AuthType;
    T->NetworkAlias = Mine->NetworkAlias;
    T->IsTarget = true;
    if (TBaseProject* P = EditedProject())
        if (TMapList* Maps = P->ReadMapList(); Maps && Maps->ReadActive()) Maps->SwapMap();
}

void TfOracleConnect::SetMapping(bool AHasTarget, bool InitMap) {
    FHasTarget = AHasTarget;
    TBaseProject* P = EditedProject();
    TMapList* Maps = P ? P->ReadMapList() : nullptr;
    if (InitMap && P) {
        if (P->ProjectType() == ptSchemaView) {
            if (auto* View = dynamic_cast<TSchemaViewProject*>(P)) View->SchemaFilterActive = true;
        } else if (Maps) {
            Maps->WriteActive(true);
            Maps->ApplyAsFilter = true;
        }
    }
    QPalette Pal = lMap->palette();
    Pal.setColor(QPalette::WindowText, Qt::black);
    if (AHasTarget) {
        if (Maps && Maps->ReadActive()) {
            const bool IsTarget = DSConnect() && DSConnect()->IsTarget;
            QString Format;
            if (IsTarget) {
                Format = Maps->ApplyAsFilter ? QStringLiteral("Map & Filter: %1") : QStringLiteral("Target Map: %1");
                if (Maps->IsDefault(eUser->text(), true)) AddMapItem(eUser->text(), true);
            } else {
                Format = Maps->ApplyAsFilter ? QStringLiteral("Map & Filter: %1") : QStringLiteral("Source Map: %1");
            }
            lMap->setText(Format.arg(Maps->SchemaMapList(IsTarget ? msTarget : msSource)));
            bMap->setText(QStringLiteral("Mapping"));
        } else {
            Pal.setColor(QPalette::WindowText, Qt::red);
            lMap->setText(QStringLiteral("No Schema filter - Load All Schema"));
        }
    } else {
        const QString Filter = DSConnect() && !DSConnect()->SchemaToInclude().isEmpty()
                                   ? DSConnect()->CleanSchemaToInclude()
                                   : QStringLiteral("No Schema Filter - Click Filter to configure");
        lMap->setText(QStringLiteral("Schema Filter: %1").arg(Filter));
        bMap->setText(QStringLiteral("Filter"));
    }
    lMap->setPalette(Pal);
    lMap->show();
    bMap->show();
}

void TfOracleConnect::bMapClick() {
    PostToAllForms(MakeMessageRec(ZM_OpenFilterPage, 1, ProjectListItem ? ProjectListItem->ID : -1));
}

void TfOracleConnect::UpdateServerItem(TServerListItem* Item) {
    if (!Item) return;
    Item->WriteUserName(eUser->text());
    const bool WithPassword = SystemSettings && SystemSettings->ReadSavePassWithServer();
    Item->WritePassword(WithPassword ? ePassword->text() : QString());
    Item->WriteSavePassword(cbSave->isChecked());
    Item->WriteServerName(ddHost->text());
    Item->WriteServerClass(scOracle);
    Item->WritePort(NumberOr(ePort->text(), 0));
    BroadcastToForms(MakeMessageRec(ZM_SaveProjectList, 0, -1), false);
}

void TfOracleConnect::UpdateServerItemInfo() {
    TServerListItem* Item = ServerListInfo() ? ServerListInfo()->ActiveServerItem : nullptr;
    if (!Item) return;
    eUser->setText(Item->ReadUserName());
    ePassword->setText(Item->ReadPassword());
    cbSave->setChecked(Item->ReadSavePassword() && cbSave->isEnabled());
    ePort->setText(QString::number(Item->ReadPort() > 0 ? Item->ReadPort() : 1521));
}

bool TfOracleConnect::ValidateDetails() {
    QString Msg;
    if (!ControlUnitValidate() || ControlUnitValidate()(DSConnect(), Msg)) return true;
    WriteConnectError(Msg);
    return false;
}

void TfOracleConnect::GoSetFocus() {
    if (cbConnectType->isEnabled() && cbConnectType->isVisible()) cbConnectType->setFocus();
}

void TfOracleConnect::LinkDropDownPanels() {
    TfConnectForm::LinkDropDownPanels();
    AttachServerBox(ddHost, ddHost->width());
    if (ServerListInfo()) ServerListInfo()->EmptyListMsg = QStringLiteral("Enter the host name or IP address");
}
