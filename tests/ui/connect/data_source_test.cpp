/*
 * Drives the data source through its kind box and checks that the box, the panel shown and the
 * connection object change together. Each test makes a project, loads one side of it through the
 * fixture, and then picks another kind or hands in a test result. No database server is needed,
 * because results go straight to TestConnectComplete. The fixture's ConnectChanges counter tells
 * loading, which leaves it at zero, from a change of kind, which adds one.
 */
#include "core/settings/base_connection.h"
#include "core/settings/map_list.h"
#include "tests/ui/connect/connect_fixture.h"
#include "ui/connect/backup_connect.h"
#include "ui/connect/folder_connect.h"
#include "ui/connect/mysql_connect.h"
#include "ui/connect/oracle_connect.h"
#include "ui/connect/snapshot_connect.h"
#include "ui/connect/sqlserver_connect.h"

#include "widgets/drop_down.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

using enum SettingsTypes::TConnectType;

namespace {

class DataSource : public TDataSourceFixture {};

} // namespace

TEST_F(DataSource, AStoredSnapshotInADataCompareRevertsToSQLServerWithItsNote) {
    // Naming the class directly gives the project a side that the kind box does not offer for data
    // compare.
    MakeProject(ptDataCompare, QStringLiteral("TSnapshotConnection"));
    LoadSide(dsmSource, ctSnapshot, Project()->ReadSourceConnection());
    EXPECT_EQ(DS->cbType->findText(QStringLiteral("Snapshot")), -1);
    EXPECT_TRUE(DS->ConfigFailed);
    EXPECT_TRUE(NotesShowing().contains(
        QStringLiteral("Data compare projects cannot use snapshots. Reverting to a default setting")));
    EXPECT_EQ(DS->cbType->currentText(), QStringLiteral("SQL Server"));
    EXPECT_NE(Panel<TfSQLServerConnect>(), nullptr);
    // DSConnect gives a base pointer, so the cast is what shows that the connection was replaced
    // along with the panel.
    EXPECT_NE(dynamic_cast<TSQLConnection*>(DS->DSConnect()), nullptr);
}

TEST_F(DataSource, BackupAndFolderKindsShowTheirPanelsBothWays) {
    MakeProject(ptSchemaCompare, QStringLiteral("TBackupConnection"));
    static_cast<TBackupConnection*>(Project()->ReadSourceConnection())->WriteFilename(QStringLiteral("/b/x.bak"));
    LoadSide(dsmSource, ctBackup, Project()->ReadSourceConnection());
    EXPECT_EQ(DS->cbType->currentText(), QStringLiteral("Backup"));
    ASSERT_NE(Panel<TfBackupConnect>(), nullptr);
    EXPECT_EQ(Panel<TfBackupConnect>()->cbFilename->text(), QStringLiteral("/b/x.bak"));
    EXPECT_EQ(ConnectChanges, 0);
    // Setting the index in code is enough to run the whole kind change before the call returns, so
    // the checks below need no event loop.
    DS->cbType->setCurrentIndex(DS->cbType->findText(QStringLiteral("Source Control")));
    EXPECT_NE(Panel<TfFolderConnect>(), nullptr);
    EXPECT_NE(dynamic_cast<TFoldersConnection*>(DS->DSConnect()), nullptr);
    EXPECT_EQ(DS->ConnectType, ctFolder);
    EXPECT_EQ(ConnectChanges, 1);
}

TEST_F(DataSource, ALoadedProjectKeepsItsValuesAndAKindChangeStartsFromTheDefaults) {
    MakeProject(ptSchemaCompare, QStringLiteral("TSQLConnection"));
    auto* Stored = static_cast<TSQLConnection*>(Project()->ReadSourceConnection());
    Stored->WriteServerName(QStringLiteral("SRV1"));
    Stored->WriteUseWinAuth(false);
    Stored->WriteUserName(QStringLiteral("sa"));
    Stored->WriteDatabase(QStringLiteral("Sales"));
    // The mapping and both filters belong to the project and not to the side. They get values here
    // so that the reset at the end can be seen.
    Project()->ReadMapList()->WriteActive(true);
    Project()->ObjectLoadFilter = QStringLiteral("t1");
    Project()->ColumnLoadFilter = QStringLiteral("c1");
    // An unusual value, so that finding 33 in the new connection below proves it was taken from
    // the settings.
    Settings.WriteConnectionTimeOut(33);
    LoadSide(dsmSource, ctSQLServer, Stored);
    EXPECT_EQ(ConnectChanges, 0);
    auto* SQL = Panel<TfSQLServerConnect>();
    ASSERT_NE(SQL, nullptr);
    EXPECT_EQ(SQL->cbServer->text(), QStringLiteral("SRV1"));
    EXPECT_EQ(SQL->cbDatabase->text(), QStringLiteral("Sales"));
    EXPECT_TRUE(SQL->rbSQLAuth->isChecked());

    DS->cbType->setCurrentIndex(DS->cbType->findText(QStringLiteral("Oracle")));
    EXPECT_NE(Panel<TfOracleConnect>(), nullptr);
    EXPECT_EQ(ConnectChanges, 1);
    // With the original let go, going back to SQL Server gives an empty server name and not the
    // stored SRV1.
    EXPECT_EQ(DS->OriginalConnect, nullptr);
    DS->cbType->setCurrentIndex(DS->cbType->findText(QStringLiteral("SQL Server")));
    EXPECT_EQ(ConnectChanges, 2);
    auto* Fresh = dynamic_cast<TSQLConnection*>(DS->DSConnect());
    ASSERT_NE(Fresh, nullptr);
    EXPECT_TRUE(Fresh->ReadServerName().isEmpty());
    EXPECT_EQ(Fresh->ConnectionTimeOut, 33);
    EXPECT_EQ(SQL, Panel<TfSQLServerConnect>()); // the panel stays, its fields follow the new connection
    EXPECT_TRUE(SQL->cbServer->text().isEmpty());
    EXPECT_FALSE(Project()->ReadMapList()->ReadActive());
    EXPECT_TRUE(Project()->ObjectLoadFilter.isEmpty());
    EXPECT_TRUE(Project()->ColumnLoadFilter.isEmpty());
}

TEST_F(DataSource, TheTargetSideTakesTheKeptPasswordAndItsCaption) {
    MakeProject(ptSchemaCompare, QStringLiteral("TMySQLConnection"));
    // The kept password sits in the list item and not in the connection, so it has to be there
    // before LoadSide runs.
    Item.TargetPassword = QStringLiteral("kept-secret");
    auto* Target = static_cast<TSchemaCompareProject*>(Project());
    // MakeProject sets the class of the source side alone; the target needs its own.
    Target->WriteTargetType(QStringLiteral("TMySQLConnection"));
    LoadSide(dsmTarget, ctMySQL, Target->ReadTargetConnection());
    EXPECT_EQ(DS->lCaption->text(), QStringLiteral("Target"));
    EXPECT_TRUE(DS->DSConnect()->IsTarget);
    EXPECT_EQ(DS->DSConnect()->ReadPassword(), QStringLiteral("kept-secret"));
    auto* My = Panel<TfMySQLConnect>();
    ASSERT_NE(My, nullptr);
    EXPECT_EQ(My->ePassword->echoMode(), QLineEdit::Password);
    EXPECT_EQ(My->eProxyPassword->echoMode(), QLineEdit::Password);
}

TEST_F(DataSource, EscapeDuringATestShowsCanceledByUserAndTheStatusHidesAfterAMinute) {
    MakeProject(ptSchemaCompare, QStringLiteral("TMySQLConnection"));
    LoadSide(dsmSource, ctMySQL, Project()->ReadSourceConnection());
    // A widget counts as visible only when its window is shown, so the isVisible checks below
    // depend on this.
    Show();
    // Made before the result is handed in, so that it is there to receive the message.
    TMessageLog Done(ZM_TestConnectDone);
    auto* My = Panel<TfMySQLConnect>();
    // The text has no bar, so the line shows the general caption and the whole text becomes the
    // detail.
    DS->TestConnectComplete(My, csError, QStringLiteral("Canceled by user"));
    ASSERT_EQ(Done.Seen.size(), 1u);
    EXPECT_EQ(Done.Seen[0], std::make_pair(qintptr(0), qintptr(ItemID)));
    EXPECT_TRUE(My->lError->isVisible());
    EXPECT_EQ(My->lError->text(), QStringLiteral("Connection Error (More...)"));
    EXPECT_EQ(My->lError->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_EQ(My->StatusDetailForDialog(), QStringLiteral("Canceled by user"));
    ASSERT_NE(My->StatusTimer(), nullptr);
    EXPECT_EQ(My->StatusTimer()->interval(), 60000);
    // A later message restarts the minute; the timer then hides it.
    DS->TestConnectComplete(My, csOK, QString());
    EXPECT_EQ(My->lError->text(), QStringLiteral("Test connection successful"));
    EXPECT_TRUE(My->StatusTimer()->isActive());
    // Sends the signal by hand to save the minute's wait. That alone does not stop a QTimer, so
    // the inactive timer below shows that the handler stops it.
    QMetaObject::invokeMethod(My->StatusTimer(), "timeout", Qt::DirectConnection);
    EXPECT_FALSE(My->lError->isVisible());
    EXPECT_FALSE(My->StatusTimer()->isActive());
    DS->WriteConnectType(ctMySQL); // no test running: nothing to cancel
    // One message for each of the two results handed in above, and none from the line before.
    EXPECT_EQ(Done.Seen.size(), 2u);
}
