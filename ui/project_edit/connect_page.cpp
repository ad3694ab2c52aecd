#include "ui/project_edit/connect_page.h"

#include "core/project/message_bus.h"
#include "core/project/project_list.h"
#include "core/settings/base_connection.h"
#include "ui/connect/connect_form.h"
#include "ui/connect/new_database.h"

#include <QVBoxLayout>

TfConnectPage::TfConnectPage(QWidget* Parent) : TDataSourcePage(Parent) {
    auto* L = new QVBoxLayout(this);
    L->setContentsMargins(0, 0, 0, 0);
    DataSource = new TfDataSource(this);
    L->addWidget(DataSource);
    DataSource->OnConnectChanged = [this](QObject*) {
        if (OnConnectChanged) OnConnectChanged();
    };
}

void TfConnectPage::LoadSide(TBaseProject* Project, TProjectListItem* Item, TServerList* Servers, TDataSourceMode Mode,
                             TConnectType Kind, const TBaseConnection* Original) {
    FMode = Mode;
    DataSource->ClearConnection();
    DataSource->Project = Project;
    DataSource->ProjectListItem = Item;
    // The data source only copies from it.
    DataSource->OriginalConnect = const_cast<TBaseConnection*>(Original);
    DataSource->ServerList = Servers;
    DataSource->SystemSettings = SystemSettings;
    DataSource->Load(Mode, Kind);
    // The editor's project keeps its own copy; the panel never reads the original again.
    DataSource->OriginalConnect = nullptr;
}

TBaseConnection* TfConnectPage::Connection() const {
    return DataSource->DSConnect();
}

void TfConnectPage::ActiveUpdate() {
    if (DataSource->ActiveUpdate) DataSource->ActiveUpdate();
}

void TfConnectPage::ActiveCopy(TDataSourcePage* To) {
    if (!To || !To->Connection() || !DataSource->ActiveCopy) return;
    DataSource->ActiveCopy(To->Connection());
    To->Connection()->IsTarget = To->Mode() == dsmTarget;
}

void TfConnectPage::ActiveSwitch(TDataSourcePage* Other) {
    if (!Other || !Other->Connection() || !DataSource->ActiveSwitch) return;
    DataSource->ActiveSwitch(Other->Connection());
    if (Connection()) Connection()->IsTarget = FMode == dsmTarget;
    Other->Connection()->IsTarget = Other->Mode() == dsmTarget;
}

void TfConnectPage::Refresh() {
    if (DataSource->ActiveRefresh) DataSource->ActiveRefresh();
}

void TfConnectPage::SetMode(TDataSourceMode Mode) {
    FMode = Mode;
    DataSource->WriteDataSourceMode(Mode);
    if (Connection()) Connection()->IsTarget = Mode == dsmTarget;
}

void TfConnectPage::TestConnection(const QString& SideName) {
    DataSource->TestConnection(SideName);
    if (DataSource->TestRunning()) return;
    // No test could start: the editor still waits for its end.
    BroadcastToForms(MakeMessageRec(ZM_TestConnectDone, FMode == dsmTarget ? 1 : 0,
                                    DataSource->ProjectListItem ? DataSource->ProjectListItem->ID : -1),
                     true);
}

void TfConnectPage::TestConnectComplete(bool OK, const QString& Msg) {
    if (!DataSource->TestRunning()) return;
    DataSource->TestConnectComplete(DataSource->ActiveConnectForm(), OK ? csOK : csError, Msg);
}

void TfConnectPage::ServerConnected() {
    if (DataSource->ActiveSvrConnect) DataSource->ActiveSvrConnect();
}

void TfConnectPage::GoSetFocus() {
    DataSource->GoSetFocus();
}

QSize TfConnectPage::MinimumConnectSize() const {
    QSize S = DataSource->minimumSizeHint();
    if (TfConnectForm* F = DataSource->ActiveConnectForm()) S = S.expandedTo(F->minimumSizeHint());
    return S.expandedTo(QSize(0, DataSource->InsertItemHeight));
}

QDialog* TfConnectPage::NewDatabaseDialog() const {
    return DataSource->NewDatabaseForm.data();
}
