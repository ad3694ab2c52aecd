/*
 * Checks TMySQLPhysicalConnect in two stages. The first tests need no server: they feed version
 * texts, filter entries and refused settings straight into the object and compare what comes back.
 * The later ones need a MariaDB server; TMySQLTestDb supplies a database and fills the settings,
 * OpenConnection uses them, and the results are read from the connection object, from those same
 * settings or from its row callback. The last test loads one schema file through the project's
 * runner and through the MariaDB client, then compares the two dumps.
 */
#include "mysql/mysql_physical_connect.h"

#include "core/model/row_transport.h"
#include "core/settings/base_connection.h"
#include "platform/dac/db_connection.h"
#include "platform/dac/db_query.h"
#include "tests/mysql/mysql_test_db.h"
#include "tests/support/mariadb_client.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Text and Previous are the inputs; Level, MariaDB and Number are the expected results. Previous
// is the level handed in, which comes back when the text matches no known level.
struct TVersionCase {
    const char* Name;
    const char* Text;
    TMySQLVersion Previous;
    TMySQLVersion Level;
    bool MariaDB;
    int Number;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name in its
// messages instead of the raw bytes of the struct.
void PrintTo(const TVersionCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class MySQLConnectVersion : public testing::TestWithParam<TVersionCase> {};

TEST_P(MySQLConnectVersion, MapsTheVersionTextOntoALevel) {
    const TVersionCase& C = GetParam();
    // Starts as the opposite of the expected flag, so the check below passes only if VersionLevel
    // really writes its output argument, for true and for false alike.
    bool MariaDB = !C.MariaDB;
    EXPECT_EQ(TMySQLPhysicalConnect::VersionLevel(C.Text, C.Previous, MariaDB), C.Level);
    EXPECT_EQ(MariaDB, C.MariaDB);
    EXPECT_EQ(TMySQLPhysicalConnect::VersionNumber(C.Text), C.Number);
}

// Number is major * 10000 + minor * 100 + patch: 10.4.12 gives 100000 + 400 + 12 = 100412. For
// "5.5.5-10.3.39-MariaDB" the leading 5.5.5 is skipped and 10.3.39 gives 100339. The last two rows
// share one text and differ in Previous, which shows that an unknown version returns the level
// passed in.
const TVersionCase KVersionCases[] = {
    {"maria_10_4", "10.4.12-MariaDB", svMyNA, svMy57, true, 100412},
    {"maria_5_5_not_my55", "5.5.68-MariaDB", svMyNA, svMy57, true, 50568},
    // a distribution suffix after the family name is still MariaDB
    {"maria_debian", "10.11.19-MariaDB-0+deb12u1", svMyNA, svMy57, true, 101119},
    {"maria_any_case", "10.6.4-mariadb-log", svMyNA, svMy57, true, 100604},
    {"maria_replication_prefix", "5.5.5-10.3.39-MariaDB", svMyNA, svMy57, true, 100339},
    {"mysql_5_0", "5.0.96", svMyNA, svMy50, false, 50096},
    {"mysql_5_1", "5.1.73", svMyNA, svMy51, false, 50173},
    {"mysql_5_5", "5.5.62-log", svMyNA, svMy55, false, 50562},
    {"mysql_5_6", "5.6.51", svMyNA, svMy56, false, 50651},
    {"mysql_5_7", "5.7.30", svMyNA, svMy57, false, 50730},
    {"mysql_6", "6.0.11", svMyNA, svMy6, false, 60011},
    {"mysql_8_unsupported", "8.0.21", svMyNA, svMyNA, false, 80021},
    {"unknown_keeps_previous", "8.0.21", svMy56, svMy56, false, 80021},
};

// The names become part of the test names, so each must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Texts, MySQLConnectVersion, testing::ValuesIn(KVersionCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(MySQLConnectVersion, AFreshObjectDoesNotSupportMySQL8) {
    TMySQLPhysicalConnect P;
    P.ActualVersion = QStringLiteral("8.0.21");
    EXPECT_FALSE(P.IsSupported());
    EXPECT_EQ(P.ServerVerAsTxt(0), "8.0.21");
    P.ActualVersion.clear();
    TMySQLPhysicalConnect Fresh;
    EXPECT_EQ(Fresh.ServerVerAsTxt(0), "Unknown Server");
}

// Filter entries come from shared project files; in a MySQL literal a backslash escapes, so it is doubled too.
TEST(MySQLConnectFilter, EntriesStayOneLiteral) {
    TMySQLPhysicalConnect P;
    P.WriteObjFilter(QStringLiteral("\"ends\\\" \"it's%\" \"x\\' OR 1=1 -- \""));
    EXPECT_EQ(P.GetObjFilterQuery(QStringLiteral("TABLE_NAME"), QString()),
              "(IFNULL(TABLE_NAME,'') NOT LIKE 'ends\\\\'  AND IFNULL(TABLE_NAME,'') NOT LIKE 'it''s%'  AND "
              "IFNULL(TABLE_NAME,'') NOT LIKE 'x\\\\'' OR 1=1 -- ' )");
    // The entry c\_% is written as c\\_% in the SQL. The server's literal parsing turns that back
    // into c\_%, and LIKE then takes the underscore as a plain character.
    P.WriteColFilter(QStringLiteral("c\\_%"));
    EXPECT_EQ(P.GetColFilterQuery(QStringLiteral("COLUMN_NAME")), " COLUMN_NAME NOT LIKE 'c\\\\_%' ");
    EXPECT_EQ(MySQLBackQuoted(QStringLiteral("a`b")), "`a``b`");
}

TEST(MySQLConnectOpen, TunnelAndEmbeddedFailClearlyAndKeepTheirSettings) {
    TMySQLConnection C;
    C.WriteServerName(QStringLiteral("127.0.0.1"));
    C.UseTunnel = true;
    C.URL = QStringLiteral("http://proxy.example/tunnel.php");
    C.PPort = 8080;
    TMySQLPhysicalConnect P;
    EXPECT_FALSE(P.OpenConnection(&C));
    EXPECT_TRUE(P.ErrorMsg().contains(QStringLiteral("HTTP tunnel"))) << P.ErrorMsg().toStdString();
    EXPECT_EQ(C.URL, "http://proxy.example/tunnel.php");
    EXPECT_EQ(C.PPort, 8080);
    // The tunnel flag is cleared first, so the next failure has to give the embedded mode as its
    // own reason.
    C.UseTunnel = false;
    C.UseEmbedded = true;
    EXPECT_FALSE(P.OpenConnection(&C));
    EXPECT_TRUE(P.ErrorMsg().contains(QStringLiteral("embedded"))) << P.ErrorMsg().toStdString();
    EXPECT_TRUE(C.UseEmbedded);
}

// OpenConnection accepts a pointer to either settings class, so the wrong kind can be noticed only
// at run time, through the result and the message.
TEST(MySQLConnectOpen, AnotherKindOfSettingsIsRefused) {
    TSQLConnection C;
    TMySQLPhysicalConnect P;
    EXPECT_FALSE(P.OpenConnection(&C));
    EXPECT_TRUE(P.ErrorMsg().startsWith(QStringLiteral("The connection is not a type that is expected.")));
}

// P goes on using Settings after opening, so Settings must outlive it. Members are destroyed in
// reverse order: P goes first, then Settings, and the test database last.
class MySQLConnectServer : public testing::Test {
protected:
    // ASSERT_TRUE leaves the function with a plain return, so this method must be void.
    void Open(TMariaDbTestServer Server) {
        Db = std::make_unique<TMySQLTestDb>(Server);
        Db->Fill(Settings);
        ASSERT_TRUE(P.OpenConnection(&Settings)) << P.ErrorMsg().toStdString();
    }

    std::unique_ptr<TMySQLTestDb> Db;
    TMySQLConnection Settings;
    TMySQLPhysicalConnect P;
};

TEST_F(MySQLConnectServer, TellsTheServerKindAndLevel) {
    ZELVO_REQUIRE_MARIADB(Server);
    Open(Server);
    EXPECT_EQ(P.GetServerVersion(), svMy57);
    EXPECT_TRUE(P.IsMariaDB());
    EXPECT_TRUE(P.IsSupported());
    // In the numbering of the version cases, 100207 stands for 10.2.7, the lowest version accepted
    // here.
    EXPECT_GE(P.ServerVersionNumber(), 100207);
    EXPECT_TRUE(P.ActualVersion.contains(QStringLiteral("MariaDB")));
    EXPECT_EQ(Settings.ActualVersion, P.ActualVersion);
    EXPECT_EQ(P.ServerVerAsTxt(int(svMy57)), P.ActualVersion);
    EXPECT_EQ(P.SchemaList(), Db->Name());
}

TEST_F(MySQLConnectServer, ListsDatabasesAndCharacterSets) {
    ZELVO_REQUIRE_MARIADB(Server);
    Open(Server);
    QStringList Names = P.GetDatabaseList().split(u',');
    EXPECT_TRUE(Names.contains(Db->Name()));
    EXPECT_FALSE(Names.contains(QStringLiteral("information_schema"), Qt::CaseInsensitive));
    EXPECT_TRUE(P.ErrorMsg().isEmpty());
    // The flag is changed on the open connection, so GetDatabaseList has to read the settings at
    // each call and not keep a copy from the time of opening.
    Settings.LoadSystemDatabases = true;
    Names = P.GetDatabaseList().split(u',');
    EXPECT_TRUE(Names.contains(QStringLiteral("information_schema")));
    EXPECT_EQ(P.DatabaseList(), Names.join(u','));

    // One call has three results: it returns the character sets and also fills CharSetList and
    // CollationList in the settings. Entries have the form "name - description" and are separated
    // by semicolons.
    const QStringList CharSets = P.GetCollationList().split(u';');
    EXPECT_TRUE(CharSets.contains(QStringLiteral("utf8mb4 - UTF-8 Unicode")));
    EXPECT_EQ(Settings.CharSetList, CharSets.join(u';'));
    EXPECT_TRUE(Settings.CollationList.split(u';').contains(QStringLiteral("utf8mb4_general_ci - UTF-8 Unicode")));
}

TEST_F(MySQLConnectServer, ReadsThePacketLimitAndTheSSLState) {
    ZELVO_REQUIRE_MARIADB(Server);
    Open(Server);
    P.Set_MaxPacket();
    // 16777216 is 16 * 1024 * 1024 bytes, so a server set to another packet limit fails here.
    EXPECT_EQ(P.MaxPacketSize, 16777216);
    // This is about the current session, which is unencrypted even when the server offers SSL;
    // SSLDisabled below is about what the server offers.
    EXPECT_FALSE(P.IsSSLActive());
    // The test command starts the server with SSL when it could make a throwaway CA.
    const bool ServerHasSSL = !qEnvironmentVariableIsEmpty("ZELVO_MARIADB_SSL_CA");
    EXPECT_EQ(P.SSLDisabled, !ServerHasSSL);
    EXPECT_EQ(P.IsSSLDisabled(), !ServerHasSSL);
}

TEST_F(MySQLConnectServer, AQueryAfterCloseConnectsAgain) {
    ZELVO_REQUIRE_MARIADB(Server);
    Open(Server);
    EXPECT_TRUE(P.CloseConnection());
    EXPECT_FALSE(P.DB()->Connected());
    TDbQuery& Q = *P.Q();
    // The reconnect must also select the database again; on a session without one, SELECT
    // DATABASE() would return NULL.
    Q.SetText(QStringLiteral("SELECT DATABASE()"));
    Q.Open();
    ASSERT_FALSE(Q.Eof());
    EXPECT_EQ(Q.Field(0).AsString(), Db->Name());
    Q.Close();
}

TEST_F(MySQLConnectServer, ExecuteQueryReportsEachOutcomeAsARow) {
    ZELVO_REQUIRE_MARIADB(Server);
    Open(Server);
    QStringList Rows;
    bool Stop = false;
    // Flattens a row into "first column|second column|status|rows processed". Stop is captured by
    // reference, so setting it later changes what the callback answers.
    P.OnDataLoad = [&](void*, PRowData Row, int RowsProcessed, TDataStatus& Status) {
        Rows << Row->ColData[0].Text + u'|' + Row->ColData[1].Text + u'|' + QString::number(Row->Status) + u'|' +
                    QString::number(RowsProcessed);
        if (Stop) Status = dsPleaseStop;
    };
    // Text of nothing but white space returns false and sends no row.
    EXPECT_FALSE(P.ExecuteQuery(QStringLiteral("  \r\n "), 0));
    EXPECT_TRUE(Rows.isEmpty());

    EXPECT_TRUE(P.ExecuteQuery(QStringLiteral("CREATE TABLE t (x INT)"), 4));
    ASSERT_EQ(Rows.size(), 1);
    EXPECT_EQ(Rows[0], QStringLiteral("Command executed|0|%1|4").arg(int(dsExecute)));

    // a failure is shown and the run goes on unless the receiver asks to stop
    EXPECT_TRUE(P.ExecuteQuery(QStringLiteral("INSERT INTO missing VALUES (1)"), 6));
    // The second argument counts lines from zero and the message from one, so 6 is shown as
    // "(Line:7)".
    ASSERT_EQ(Rows.size(), 2);
    EXPECT_TRUE(
        Rows[1].contains(QStringLiteral(" (Line:7)\r\nIn: INSERT INTO missing VALUES (1)|1|%1|0").arg(int(dsError))))
        << Rows[1].toStdString();
    EXPECT_TRUE(P.ErrorMsg().contains(QStringLiteral("doesn't exist")));
    Stop = true;
    EXPECT_FALSE(P.ExecuteQuery(QStringLiteral("INSERT INTO missing VALUES (1)"), 0));
}

// Does without the fixture, whose Open fills the settings and connects in one step, because the
// password has to be replaced in between.
TEST(MySQLConnectLogin, AWrongPasswordFailsWithoutShowingIt) {
    ZELVO_REQUIRE_MARIADB(Server);
    TMySQLTestDb Db(Server);
    TMySQLConnection Settings;
    Db.Fill(Settings);
    Settings.WritePassword(QStringLiteral("Wr0ngSecret"));
    TMySQLPhysicalConnect P;
    EXPECT_FALSE(P.OpenConnection(&Settings));
    // An empty message would pass the next check without proving anything.
    EXPECT_FALSE(P.ErrorMsg().isEmpty());
    EXPECT_FALSE(P.ErrorMsg().contains(QStringLiteral("Wr0ngSecret"))) << P.ErrorMsg().toStdString();
}

// The server's own tools on one database, over TCP as the runner connects, so that both sides' objects name the same
// definer.
QString RunClientTool(const TMariaDbTestServer& Server, const QString& Program, const QStringList& Args,
                      const QString& InputFile = QString()) {
    const TProgramRun Run = RunMariaDbClient(Server, Program, Args, InputFile);
    // ADD_FAILURE records the failure without returning, so it can be used in a function with a
    // result; the caller still gets whatever output there was.
    if (!Run.EndedWith(0)) ADD_FAILURE() << Program.toStdString() << ": " << Describe(Run);
    return Run.Out;
}

// Makes dumps of two databases comparable: the database name becomes a fixed mark and the dump
// date is left out. Routines have to be asked for, as mariadb-dump omits them by default.
QString SchemaDump(const TMariaDbTestServer& Server, const QString& Database) {
    QString Dump = RunClientTool(Server, QStringLiteral("mariadb-dump"),
                                 {QStringLiteral("--no-data"), QStringLiteral("--routines"),
                                  QStringLiteral("--triggers"), QStringLiteral("--skip-dump-date"), Database});
    return Dump.replace(Database, QStringLiteral("<db>"));
}

TEST(MySQLConnectScript, ASchemaFileRunsAsTheClientLoadsIt) {
    ZELVO_REQUIRE_MARIADB(Server);
    TMySQLTestDb ByRunner(Server);
    TMySQLTestDb ByClient(Server);
    EXPECT_EQ(ByRunner.RunFixture(QStringLiteral("routines_schema.sql")), QString());
    // The runner's character set; --comments as the runner keeps the comments of a routine's body.
    RunClientTool(Server, QStringLiteral("mariadb"),
                  {QStringLiteral("--default-character-set=utf8mb4"), QStringLiteral("--comments"), ByClient.Name()},
                  qEnvironmentVariable("ZELVO_TEST_DATA") + QStringLiteral("/mysql/routines_schema.sql"));
    const QString Expected = SchemaDump(Server, ByClient.Name());
    // Makes sure the reference dump really holds these objects, as two dumps lacking them could
    // still be equal.
    EXPECT_TRUE(Expected.contains(QStringLiteral("rs_items_bu")) && Expected.contains(QStringLiteral("rs_label")));
    EXPECT_EQ(SchemaDump(Server, ByRunner.Name()).toStdString(), Expected.toStdString());
}

} // namespace
