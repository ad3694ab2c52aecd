/*
 * Keeps one side's connection in step with a set of plain edits. LoadSide creates the connection
 * for the requested kind, Refresh copies it into the edits, and ActiveUpdate copies the edits
 * back, so a change typed into an edit reaches the connection only through ActiveUpdate. A
 * connection test leaves through the control unit command and returns through the event published
 * in the constructor, with Testing marking the time between. Two free functions make the editor
 * build this panel and write a project file for tests to open.
 */
#include "tests/ui/project_edit/test_data_source.h"

#include "core/project/base_project.h"
#include "core/project/message_ids.h"
#include "core/project/project_factory.h"
#include "core/project/project_list.h"
#include "core/settings/base_connection.h"
#include "jobs/control_unit.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

// The destructor does not lower it, so it counts panels built, not panels alive.
int TTestDataSource::Made = 0;

TTestDataSource::TTestDataSource(QWidget* Parent)
    : TDataSourcePage(Parent), TJobCaller(QStringLiteral("fTestDataSource")) {
    ++Made;
    setAutoFillBackground(true);
    auto* L = new QFormLayout(this);
    lTitle = new QLabel(this);
    QFont F = lTitle->font();
    F.setBold(true);
    lTitle->setFont(F);
    L->addRow(lTitle);
    eServer = new QLineEdit(this);
    ePort = new QLineEdit(this);
    eUser = new QLineEdit(this);
    ePassword = new QLineEdit(this);
    ePassword->setEchoMode(QLineEdit::Password);
    eDatabase = new QLineEdit(this);
    cbSavePassword = new QCheckBox(QStringLiteral("Save Password"), this);
    lStatus = new QLabel(this);
    L->addRow(QStringLiteral("Server"), eServer);
    L->addRow(QStringLiteral("Port"), ePort);
    L->addRow(QStringLiteral("User"), eUser);
    L->addRow(QStringLiteral("Password"), ePassword);
    L->addRow(QString(), cbSavePassword);
    L->addRow(QStringLiteral("Database"), eDatabase);
    L->addRow(lStatus);
    // The name must stay equal to the one TestConnection puts in its event record, as that is how
    // the answer is addressed to this panel.
    Publish(QStringLiteral("TestConnectComplete"),
            TConnectEvent([this](TPersistent*, TConnectStatus Status, const QString& Msg) {
                TestConnectComplete(Status == csOK, Msg);
            }));
}

TTestDataSource::~TTestDataSource() {
    // Done in the destructor body, before FConnection is released and the base classes go: a test
    // job was handed that raw pointer, and the published event captures this.
    SetDestroying();
}

// Replaces the connection object, so a pointer taken earlier from Connection() does not outlive
// this call. The project and server list are not used.
void TTestDataSource::LoadSide(TBaseProject*, TProjectListItem* Item, TServerList*, TDataSourceMode Mode,
                               TConnectType Kind, const TBaseConnection* Original) {
    FItem = Item;
    FMode = Mode;
    switch (Kind) {
    case SettingsTypes::ctMySQL:
        FConnection = std::make_unique<TMySQLConnection>();
        break;
    case SettingsTypes::ctOracle:
        FConnection = std::make_unique<TOracleConnection>();
        break;
    default:
        FConnection = std::make_unique<TSQLConnection>();
        break;
    }
    // Settings carry over only between connections of the same class. An Oracle original with Kind
    // ctMySQL leaves the new TMySQLConnection at its defaults.
    if (Original && Original->ClassType() == FConnection->ClassType()) FConnection->Assign(Original);
    // Set after Assign, so the side follows Mode whatever was copied from the original.
    FConnection->IsTarget = Mode == dsmTarget;
    Refresh();
}

void TTestDataSource::Type(const QString& Server, int Port, const QString& User, const QString& Password,
                           const QString& Database, bool SavePassword) {
    eServer->setText(Server);
    ePort->setText(QString::number(Port));
    eUser->setText(User);
    ePassword->setText(Password);
    eDatabase->setText(Database);
    cbSavePassword->setChecked(SavePassword);
    // Nothing here listens to the edits, so the copy is made by hand, and before the callback,
    // whose receiver can then read the new values from the connection.
    ActiveUpdate();
    if (OnConnectChanged) OnConnectChanged();
}

void TTestDataSource::ActiveUpdate() {
    if (!FConnection) return;
    TBaseConnection* C = FConnection.get();
    // Must precede WriteServerName, after which the two names would no longer differ. A new user
    // or password alone does not raise the flag here.
    if (C->ReadServerName() != eServer->text()) C->WriteHasConnectChanged(true);
    C->WriteServerName(eServer->text());
    C->WriteUserName(eUser->text());
    C->WritePassword(ePassword->text());
    C->WriteSavePassword(cbSavePassword->isChecked());
    C->WriteDatabase(eDatabase->text());
    // An empty or non-numeric port becomes 0, as toInt returns on failure.
    if (auto* M = dynamic_cast<TMySQLConnection*>(C)) M->Port = ePort->text().toInt();
    if (auto* S = dynamic_cast<TSQLConnection*>(C)) S->WriteUseWinAuth(eUser->text().isEmpty());
}

void TTestDataSource::Refresh() {
    // There is no connection before the first LoadSide, yet SetMode may already call this.
    if (!FConnection) return;
    lTitle->setText((FMode == dsmSource ? QStringLiteral("Source: ") : QStringLiteral("Target: ")) +
                    FConnection->ConnectTypeAsStr());
    eServer->setText(FConnection->ReadServerName());
    eUser->setText(FConnection->ReadUserName());
    ePassword->setText(FConnection->ReadPassword());
    eDatabase->setText(FConnection->ReadDatabase());
    cbSavePassword->setChecked(FConnection->ReadSavePassword());
    // For other kinds ePort keeps its text; ActiveUpdate does not read it for them either.
    if (auto* M = dynamic_cast<TMySQLConnection*>(FConnection.get())) ePort->setText(QString::number(M->Port));
}

void TTestDataSource::ActiveCopy(TDataSourcePage* To) {
    if (!To || !To->Connection() || !FConnection) return;
    // Copies what the connection holds, so text not yet passed through ActiveUpdate is left
    // behind.
    To->Connection()->Assign(FConnection.get());
    To->Connection()->IsTarget = To->Mode() == dsmTarget;
}

void TTestDataSource::ActiveSwitch(TDataSourcePage* Other) {
    auto* O = dynamic_cast<TTestDataSource*>(Other);
    if (!O) return;
    // Swaps the objects themselves, then sets each IsTarget again because the sides stay with the
    // panels. Both panels must have been loaded, as both connections are dereferenced below.
    std::swap(FConnection, O->FConnection);
    FConnection->IsTarget = FMode == dsmTarget;
    O->FConnection->IsTarget = O->FMode == dsmTarget;
    Refresh();
}

void TTestDataSource::SetMode(TDataSourceMode Mode) {
    FMode = Mode;
    Refresh();
}

void TTestDataSource::TestConnection(const QString&) {
    // Set before the request, since TestConnectComplete ignores an answer while this is false,
    // including the direct call below when no command is installed or it returns false.
    Testing = true;
    lStatus->setText(QStringLiteral("Testing..."));
    if (!ControlUnitCommand() ||
        !ControlUnitCommand()(taTestConnect, FItem, FConnection.get(), this, nullptr,
                              {MakeEventRec(etiConnect, QStringLiteral("TestConnectComplete"))}))
        TestConnectComplete(false, QStringLiteral("No control unit"));
}

void TTestDataSource::TestConnectComplete(bool OK, const QString& Msg) {
    // Drops a late or repeated answer, so one test gives at most one broadcast.
    if (!Testing) return;
    // Cleared before the broadcast, so a receiver that starts another test at once does not have
    // its mark wiped.
    Testing = false;
    // Only the part before the first bar is shown: "Cannot connect|Access denied" becomes "Cannot
    // connect".
    lStatus->setText(OK ? QStringLiteral("Test passed") : Msg.section(u'|', 0, 0));
    BroadcastToForms(MakeMessageRec(11056, FMode == dsmTarget ? 1 : 0, FItem ? FItem->ID : -1), true);
}

void InstallTestDataSource() {
    // The page is returned as a raw pointer; a parent widget, when given, owns it.
    DataSourcePageFactory() = [](QWidget* Parent) -> TDataSourcePage* { return new TTestDataSource(Parent); };
}

QString WriteStoredCompareProject(const QString& Folder, const QString& Name, const QString& SourceType,
                                  const QString& Server) {
    std::unique_ptr<TBaseProject> P;
    CreateProjectOfType(ptSchemaCompare, P);
    if (!P) return {};
    P->WriteFilePath(Folder);
    P->WriteProjectName(Name);
    // The type comes first because it decides the class of the connection that the next line
    // reads. The target is left as the project was created.
    P->WriteSourceType(SourceType);
    P->ReadSourceConnection()->WriteServerName(Server);
    return P->SaveProject() ? P->FullFileName() : QString();
}
