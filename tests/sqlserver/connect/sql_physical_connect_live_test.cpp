// Reads a real server's facts when one is named (ZELVO_SQLSERVER_SERVER, _PORT, _USER, _PASSWORD, _DATABASE,
// _DRIVER) and records what it answered (to ZELVO_SQLSERVER_RECORD, or a temporary file), then replays the
// recording and expects the same answers. Skipped without a server, also under CI.

#include "sqlserver/connect/sql_physical_connect.h"

#include "core/settings/base_connection.h"
#include "platform/dac/db_connection_factory.h"
#include "platform/dac/recording_connection.h"
#include "platform/dac/scripted_connection.h"
#include "tests/connect/load_frame_support.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <iostream>

namespace {

// An unset variable reads as an empty string, so the checks below treat unset and empty alike.
QString Env(const char* Name) {
    return qEnvironmentVariable(Name);
}

struct TFacts {
    TSQLServerVersion Version = svNA;
    QString Databases;
    TSQLServerVersion Level = svNA;
    QString Collation;
    QString Paths;
    QString Schemas;
    // The cell texts of the single row that KTypesQuery returns; stays empty when no row arrives.
    QStringList Row;
};

// One value per data type. The test checks the cells by position, so a new column belongs at the
// end or the indexes there must move.
const QString KTypesQuery =
    QStringLiteral("SELECT CAST(NULL AS int) AS n, CAST(42 AS int) AS i, CAST(1234.5 AS decimal(10,2)) AS d, "
                   "CAST(12.5 AS money) AS m, CAST('2019-03-04T05:06:07.087' AS datetime) AS dt, CAST(1 AS bit) AS b, "
                   "CAST(0x0AFF AS varbinary(8)) AS vb, CAST(N'O''Brien' AS nvarchar(20)) AS s, "
                   "CAST(CAST(42 AS int) AS sql_variant) AS v");

// Runs once against the server and once against the recording, so both passes send the same
// statements in the same order. A read added here is recorded and replayed without further work.
TFacts ReadFacts(TSQLPhysicalConnect& Conn, TSQLConnection& Settings) {
    TFacts F;
    EXPECT_TRUE(Conn.OpenConnection(&Settings)) << Conn.ErrorMsg().toStdString();
    F.Version = Conn.ReadServerVersion();
    F.Databases = Conn.GetDatabaseList();
    F.Level = Conn.ReadDBCompatLevel();
    F.Collation = Conn.ReadDatabaseCollation();
    F.Paths = Conn.DefaultPaths();
    F.Schemas = Conn.SchemaList();
    TDataEvents Events;
    // Attached before the query opens, because the rows are delivered as events while it runs.
    Events.Attach(Conn);
    EXPECT_TRUE(Conn.OpenQuery(KTypesQuery)) << Conn.ErrorMsg().toStdString();
    if (!Events.Rows.isEmpty()) F.Row = Events.Rows[0].Cells;
    EXPECT_TRUE(Conn.CloseConnection());
    return F;
}

TEST(SqlPhysicalConnectLive, ReadsARealServersFactsAndReplaysThem) {
    if (Env("ZELVO_SQLSERVER_SERVER").isEmpty())
        GTEST_SKIP() << "no SQL Server named (ZELVO_SQLSERVER_SERVER and the other ZELVO_SQLSERVER_* settings)";
    TSQLConnection Settings;
    Settings.WriteServerName(Env("ZELVO_SQLSERVER_SERVER"));
    Settings.WriteUserName(Env("ZELVO_SQLSERVER_USER"));
    // Without a user name the login falls back to Windows authentication.
    Settings.WriteUseWinAuth(Env("ZELVO_SQLSERVER_USER").isEmpty());
    Settings.WritePassword(Env("ZELVO_SQLSERVER_PASSWORD"));
    Settings.WriteDatabase(Env("ZELVO_SQLSERVER_DATABASE").isEmpty() ? QStringLiteral("master")
                                                                     : Env("ZELVO_SQLSERVER_DATABASE"));
    Settings.ConnectionTimeOut = 30;
    // Deletes its folder when the test ends, so it has to live until the replay has read the file.
    // Name a record path in the environment to keep the recording.
    QTemporaryDir Dir;
    const QString Path = Env("ZELVO_SQLSERVER_RECORD").isEmpty() ? Dir.filePath(QStringLiteral("server.fixture"))
                                                                 : Env("ZELVO_SQLSERVER_RECORD");
    // Becomes 0 when the variable is unset or not a number.
    const unsigned Port = Env("ZELVO_SQLSERVER_PORT").toUInt();
    TFacts Live;
    {
        // Takes the parameters by value because the port is changed before the real connection is
        // created. The enclosing block destroys the recording connection before the file is
        // replayed.
        TSQLPhysicalConnect Conn([&](TDbConnectParams P) {
            P.Port = Port;
            return std::make_unique<TRecordingDbConnection>(CreateDbConnection(P), Path);
        });
        if (!Env("ZELVO_SQLSERVER_DRIVER").isEmpty()) Conn.OdbcDriver = Env("ZELVO_SQLSERVER_DRIVER");
        Live = ReadFacts(Conn, Settings);
        EXPECT_NE(Live.Version, svNA) << Conn.ActualVersion.toStdString();
        // The second condition is needed because every string contains the empty one, so a blank
        // password would otherwise fail the check.
        EXPECT_FALSE(Conn.ErrorMsg().contains(Settings.ActualPassword()) && !Settings.ActualPassword().isEmpty());
    }
    // value() gives an empty string for a missing cell, so a failed read shows up as failed
    // comparisons and not as an index out of range.
    EXPECT_EQ(Live.Row.value(0), "(null)");
    EXPECT_EQ(Live.Row.value(1), "42");
    EXPECT_EQ(Live.Row.value(2), "1234.50");
    EXPECT_EQ(Live.Row.value(3), "12.5");
    EXPECT_EQ(Live.Row.value(4), "2019-03-04 05:06:07:087");
    EXPECT_EQ(Live.Row.value(5), "True");
    EXPECT_EQ(Live.Row.value(6), "0x0AFF");
    EXPECT_EQ(Live.Row.value(7), "O'Brien");
    EXPECT_EQ(Live.Row.value(8), "42");
    std::cout << "recorded to " << Path.toStdString() << "\n";

    TSQLConnection Again;
    Again.Assign(&Settings);
    // The live run stored the version text in the settings just copied; clearing it makes the
    // replay get the version from the recording.
    Again.ActualVersion.clear();
    TSQLPhysicalConnect Replay([&](const TDbConnectParams& P) {
        auto Db = std::make_unique<TScriptedDbConnection>(TDbScriptMode::Strict, P);
        Db->LoadFixture(Path);
        return Db;
    });
    const TFacts Replayed = ReadFacts(Replay, Again);
    EXPECT_EQ(Replayed.Version, Live.Version);
    EXPECT_EQ(Replayed.Databases, Live.Databases);
    EXPECT_EQ(Replayed.Level, Live.Level);
    EXPECT_EQ(Replayed.Collation, Live.Collation);
    EXPECT_EQ(Replayed.Paths, Live.Paths);
    EXPECT_EQ(Replayed.Schemas, Live.Schemas);
    EXPECT_EQ(Replayed.Row, Live.Row);
}

} // namespace
