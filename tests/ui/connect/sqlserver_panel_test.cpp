#include "connect/load_kinds.h"
#include "core/project/message_ids.h"
#include "core/settings/base_connection.h"
#include "core/settings/map_list.h"
#include "platform/dac/db_error.h"
#include "platform/dac/scripted_connection.h"
#include "sqlserver/connect/sql_physical_connect.h"
#include "tests/jobs/jobs_test_support.h"
#include "tests/ui/connect/connect_fixture.h"
#include "ui/connect/connect_kinds.h"
#include "ui/connect/new_database.h"
#include "ui/connect/sqlserver_connect.h"
#include "widgets/drop_down.h"
#include "widgets/server_list_info.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The SQL Server kind over a scripted connection: each physical connection answers the records of the scenario.
class TScriptedSQLKind {
public:
    TScriptedSQLKind() {
        TLoadKind K;
        K.CreatePhysicalConnect = [this] {
            return std::make_unique<TSQLPhysicalConnect>([this](const TDbConnectParams& P) {
                auto Db = std::make_unique<TScriptedDbConnection>(TDbScriptMode::Lenient, P);
                if (!OpenError.isEmpty()) Db->FailOpenWith(EDbError(TDbErrorKind::Connect, OpenError));
                Db->AddFixture(Records);
                return Db;
            });
        };
        K.DatabaseList = [](TBasePhysicalConnect& P) { return static_cast<TSQLPhysicalConnect&>(P).GetDatabaseList(); };
        RegisterLoadKind(ltSQLServer, std::move(K));
    }
    ~TScriptedSQLKind() { UnregisterLoadKind(ltSQLServer); }
    QString Records;
    QString OpenError;
};

const QString ServerRecords =
    QStringLiteral("query\n  SELECT SERVERPROPERTY('productversion'), SERVERPROPERTY('edition')\n"
                   "columns\n  v WideString\n  e WideString\nrows\n  \"15.0.2000.5\" \"Developer Edition (64-bit)\"\n"
                   "end\n"
                   "query\n  Select name From sys.databases WITH (NOLOCK) Where Not name in ('master', 'model', "
                   "'msdb', 'tempdb') Order By name\n"
                   "columns\n  name WideString\nrows\n  HR\n  Sales\nend\n");

class SQLServerPanel : public TDataSourceFixture {
protected:
    TfSQLServerConnect* Open(TProjectType Kind = ptSchemaCompare) {
        MakeProject(Kind, QStringLiteral("TSQLConnection"));
        auto* C = static_cast<TSQLConnection*>(Project()->ReadSourceConnection());
        C->WriteServerName(QStringLiteral("SRV1"));
        C->WriteUseWinAuth(false);
        C->WriteUserName(QStringLiteral("sa"));
        C->WritePassword(QStringLiteral("pw-sql"));
        C->WriteSavePassword(true);
        C->WriteDatabase(QStringLiteral("Sales"));
        LoadSide(dsmSource, SettingsTypes::ctSQLServer, C);
        return Panel<TfSQLServerConnect>();
    }
};

} // namespace

TEST_F(SQLServerPanel, TheTestAndTheDatabaseListOverTheScriptedServer) {
    TScriptedSQLKind Kind;
    Kind.Records = ServerRecords;
    TControlUnit CU{nullptr};
    TfSQLServerConnect* SQL = Open();
    Show();
    DS->ActiveUpdate();
    DS->TestConnection();
    ASSERT_TRUE(PumpUntil([&] { return !DS->TestRunning(); }, 30000));
    EXPECT_EQ(SQL->lError->text(), QStringLiteral("Test connection successful")) << SQL->StatusDetail().toStdString();
    ASSERT_EQ(Servers.Count(), 1);
    EXPECT_EQ(Servers.GetItem(0)->ReadUserName(), QStringLiteral("sa"));
    EXPECT_TRUE(Servers.GetItem(0)->ReadPassword().isEmpty());

    SQL->cbDatabase->ShowPanel();
    ASSERT_TRUE(PumpUntil([&] { return !SQL->WaitingForDB(); }, 30000));
    EXPECT_EQ(SQL->DatabaseNames(), (QStringList{"HR", "Sales"}));
    EXPECT_TRUE(SQL->cbDatabase->Showing());
    SQL->cbDatabase->HidePanel();
    Window->grab().save(QStringLiteral("sqlserver_connect.png"));

    // A refused login: its text on the status line in red.
    Kind.OpenError = QStringLiteral("Login failed for user 'sa'.");
    DS->TestConnection();
    ASSERT_TRUE(PumpUntil([&] { return !DS->TestRunning(); }, 30000));
    EXPECT_EQ(SQL->lError->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_TRUE(SQL->StatusDetail().contains(QStringLiteral("Login failed"))) << SQL->StatusDetail().toStdString();
    ASSERT_TRUE(PumpUntil([&] { return AllEnded(CU); }, 30000));
}

TEST_F(SQLServerPanel, AServerListRefreshAddsOnlyNewNames) {
    TfSQLServerConnect* SQL = Open();
    Servers.Import(QStringLiteral("SRV1"), scSQLServer);
    SQL->LoadServers(nullptr, QStringLiteral("srv1,SRV2, SRV3 "), csOK);
    ASSERT_EQ(Servers.Count(), 3);
    EXPECT_EQ(Servers.GetItem(2)->ReadServerName(), QStringLiteral("SRV3"));
    SQL->LoadServers(nullptr, QStringLiteral("Network browse failed|detail"), csError);
    EXPECT_EQ(Servers.Count(), 3);
    EXPECT_EQ(SQL->lError->text(), QStringLiteral("Network browse failed"));
}

// A run remembers the side's server; a side whose server name is empty (or blanks) remembers none.
TEST_F(SQLServerPanel, ARunRemembersTheServerButNeverOneWithoutAName) {
    TfSQLServerConnect* SQL = Open();
    for (const QString& Name : {QString(), QStringLiteral("   ")}) {
        SQL->cbServer->setText(Name);
        SQL->ServerConnected();
        EXPECT_EQ(Servers.Count(), 0) << Name.size();
    }
    SQL->cbServer->setText(QStringLiteral("SRV1"));
    SQL->ServerConnected();
    ASSERT_EQ(Servers.Count(), 1);
    EXPECT_EQ(Servers.GetItem(0)->ReadServerName(), QStringLiteral("SRV1"));
}

TEST_F(SQLServerPanel, WindowsAuthenticationEmptiesTheLoginAndSQLAuthenticationRestoresIt) {
    TfSQLServerConnect* SQL = Open();
    EXPECT_TRUE(SQL->cbSave->isChecked());
    SQL->rbWinAuth->click();
    EXPECT_TRUE(SQL->eUser->text().isEmpty());
    EXPECT_TRUE(SQL->ePassword->text().isEmpty());
    EXPECT_FALSE(SQL->cbSave->isChecked());
    EXPECT_FALSE(SQL->eUser->isEnabled());
    SQL->rbSQLAuth->click();
    EXPECT_EQ(SQL->eUser->text(), QStringLiteral("sa"));
    EXPECT_EQ(SQL->ePassword->text(), QStringLiteral("pw-sql"));
    EXPECT_TRUE(SQL->cbSave->isChecked());
    SQL->rbWinAuth->click();
    DS->ActiveUpdate();
    EXPECT_TRUE(DS->DSConnect()->ReadSavePassword()); // kept under Windows authentication
    EXPECT_EQ(SQL->ePassword->echoMode(), QLineEdit::Password);
}

TEST_F(SQLServerPanel, TheCreateButtonNeedsAServerAndIsOffForDataCompare) {
    TfSQLServerConnect* SQL = Open();
    EXPECT_FALSE(SQL->bCreateDB->isHidden());
    EXPECT_TRUE(SQL->bCreateDB->isEnabled());
    SQL->cbServer->clear();
    EXPECT_TRUE(SQL->bCreateDB->isHidden());
    EXPECT_FALSE(SQL->cbDatabase->isEnabled());
    Window.reset();
    TfSQLServerConnect* Data = Open(ptDataCompare);
    EXPECT_FALSE(Data->bCreateDB->isHidden());
    EXPECT_FALSE(Data->bCreateDB->isEnabled());
}

TEST_F(SQLServerPanel, TheEndOfANewDatabaseRunFillsTheDatabaseOnlyWithoutAnError) {
    TfSQLServerConnect* SQL = Open();
    SQL->cbDatabase->setText(QStringLiteral("Old"));
    Item.TmpConnect = DS->DSConnect();
    DS->DSConnect()->CreateInfo = QStringLiteral("Sales2,NONE,NONE,NONE");
    Item.SOC = socRun;
    BroadcastToForms(MakeMessageRec(ZM_NewDatabaseStarted, 0, ItemID), false);
    EXPECT_FALSE(SQL->gWait->isHidden());
    BroadcastToForms(MakeTextMessage(ZM_DatabaseCreated, 0, ItemID, QStringLiteral("CREATE DATABASE failed")), false);
    EXPECT_TRUE(SQL->gWait->isHidden());
    EXPECT_EQ(SQL->cbDatabase->text(), QStringLiteral("Old"));
    EXPECT_EQ(Item.SOC, socNone);
    BroadcastToForms(MakeMessageRec(ZM_DatabaseCreated, 0, ItemID + 1), false); // another item's
    EXPECT_EQ(SQL->cbDatabase->text(), QStringLiteral("Old"));
    BroadcastToForms(MakeMessageRec(ZM_DatabaseCreated, 0, ItemID), false);
    EXPECT_EQ(SQL->cbDatabase->text(), QStringLiteral("Sales2"));
}

TEST_F(SQLServerPanel, ASwapExchangesTheSidesButGivesBothThePanelsDriver) {
    TfSQLServerConnect* SQL = Open();
    SQL->cbDriverType->show();
    SQL->cbDriverType->setCurrentIndex(int(adtNative12));
    DS->ActiveUpdate();
    TSQLConnection Other;
    Other.WriteServerName(QStringLiteral("SRV2"));
    Other.WriteUseWinAuth(true);
    Other.WriteDatabase(QStringLiteral("HR"));
    Other.WriteDriverType(adtOLEDB);
    Project()->ReadMapList()->WriteActive(true);
    TMapItem* Map = Project()->ReadMapList()->Add();
    Map->WriteSourceName(QStringLiteral("dbo"));
    Map->WriteTargetName(QStringLiteral("sales"));
    DS->ActiveSwitch(&Other);
    EXPECT_EQ(Other.ReadServerName(), QStringLiteral("SRV1"));
    EXPECT_FALSE(Other.ReadUseWinAuth());
    EXPECT_EQ(Other.ReadUserName(), QStringLiteral("sa"));
    EXPECT_EQ(Other.ReadPassword(), QStringLiteral("pw-sql"));
    EXPECT_EQ(Other.ReadDatabase(), QStringLiteral("Sales"));
    EXPECT_EQ(Other.ReadDriverType(), adtNative12);
    auto* Mine = static_cast<TSQLConnection*>(DS->DSConnect());
    EXPECT_EQ(Mine->ReadServerName(), QStringLiteral("SRV2"));
    EXPECT_TRUE(Mine->ReadUseWinAuth());
    EXPECT_EQ(Mine->ReadDatabase(), QStringLiteral("HR"));
    EXPECT_EQ(Mine->ReadDriverType(), adtNative12);
    EXPECT_TRUE(SQL->rbWinAuth->isChecked());
    EXPECT_EQ(Map->ReadSourceName(), QStringLiteral("sales"));
}

TEST_F(SQLServerPanel, APickedServerWithoutAUserChoosesWindowsAuthentication) {
    TfSQLServerConnect* SQL = Open();
    TServerListItem* Item2 = Servers.Add();
    Item2->WriteServerName(QStringLiteral("SRV9"));
    Item2->DatabaseName = QStringLiteral("Stock");
    SQL->ServerListInfo()->ActiveServerItem = Item2;
    SQL->UpdateServerItemInfo();
    EXPECT_TRUE(SQL->rbWinAuth->isChecked());
    EXPECT_TRUE(SQL->eUser->text().isEmpty());
    EXPECT_EQ(SQL->cbDatabase->text(), QStringLiteral("Stock"));
}
