/*
 * Checks what the connection class reads about a server: version, compatibility level, collation,
 * database list, default folders and schemas. The tests add scripted records through
 * TScriptedSqlServer, call a read, then compare the returned value and often the error text or the
 * statements asked. The script is strict, so a statement text here has to match what the class
 * sends, and a statement without a record fails. Several reads first need the server version,
 * which is why a version record usually comes before the others.
 */
#include "sqlserver/connect/sql_physical_connect.h"

#include "tests/sqlserver/connect/sql_connect_support.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// The same text as in TScriptedSqlServer::Version; the two must change together, or the counts
// taken with this one find nothing.
const QString KVersionQuery = QStringLiteral("SELECT SERVERPROPERTY('productversion'), SERVERPROPERTY('edition')");

struct TVersionCase {
    const char* Name;
    const char* Product;
    const char* Edition;
    TSQLServerVersion Expected;
    bool Azure;
};

void PrintTo(const TVersionCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class SqlPhysicalConnectVersion : public testing::TestWithParam<TVersionCase> {};

// The first read fills the version, and the Azure and support checks after it reuse that answer,
// as the final count of one shows. The raw product text is also copied to the settings object.
TEST_P(SqlPhysicalConnectVersion, ReadsTheProductVersionOnce) {
    const TVersionCase& C = GetParam();
    TScriptedSqlServer S;
    S.Version(C.Product, C.Edition);
    EXPECT_EQ(S.Conn->ReadServerVersion(), C.Expected);
    EXPECT_EQ(S.Conn->ReadIsAzure(), C.Azure);
    EXPECT_EQ(S.Conn->IsSupported(), C.Expected != svNA);
    EXPECT_EQ(S.Conn->ActualVersion, C.Product);
    EXPECT_EQ(S.Settings.ActualVersion, C.Product);
    EXPECT_EQ(S.Scripted->Asked().count(KVersionQuery), 1);
}

// The edition decides between product lines: 12.0 is sv14 as Enterprise Edition but svAZ12 as SQL
// Azure. A major version of 16 maps to svNA, yet its raw text is still kept in ActualVersion.
const TVersionCase KVersionCases[] = {
    {"Sql2005", "9.00.5000.00", "Standard Edition", sv9, false},
    {"Sql2014", "12.0.2000.8", "Enterprise Edition", sv14, false},
    {"Sql2019", "15.0.2000.5", "Developer Edition (64-bit)", sv19, false},
    {"AzureV12", "12.0.2000.8", "SQL Azure", svAZ12, true},
    {"AzureFirst", "11.0.9231.0", "SQL Azure", svAZ, true},
    {"Unsupported", "16.0.1000.6", "Developer Edition", svNA, false},
};

INSTANTIATE_TEST_SUITE_P(Versions, SqlPhysicalConnectVersion, testing::ValuesIn(KVersionCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(SqlPhysicalConnectVersion, AFailureIsNotCached) {
    TScriptedSqlServer S;
    S.Fail({KVersionQuery}, "Login timeout expired");
    EXPECT_EQ(S.Conn->ReadServerVersion(), svNA);
    EXPECT_EQ(S.Conn->ErrorMsg(), "Login timeout expired");
    // A second record for the same statement answers the retry; had the failure been remembered,
    // the next read would still give svNA.
    S.Version("10.50.6000.34");
    EXPECT_EQ(S.Conn->ReadServerVersion(), sv10);
    // 10.50 and 10.0 share one version value, so the text for sv10 names only 2008.
    EXPECT_EQ(S.Conn->ServerVerAsTxt(sv10), "SQL Server 2008");
    EXPECT_EQ(S.Conn->ServerVerAsTxt(svAZ12), "Windows Azure SQL Database V12");
    EXPECT_EQ(S.Conn->ServerVerAsTxt(42), "Unknown Server");
    TSQLPhysicalConnect NoSettings(
        [](const TDbConnectParams& P) { return std::make_unique<TScriptedDbConnection>(TDbScriptMode::Strict, P); });
    EXPECT_EQ(NoSettings.ReadServerVersion(), svNA);
}

// Three forms of one question, chosen by server version. They return four, six and two columns,
// and the 'D' in each is the database name that TScriptedSqlServer puts in its settings.
const QString K2005Compat = QStringLiteral(
    "SELECT db.compatibility_level, db.collation_name, ctd.is_auto_cleanup_on, db.state FROM sys.databases db LEFT "
    "JOIN sys.change_tracking_databases ctd ON db.database_id = ctd.database_id WHERE db.name = 'D'");
const QString K2012Compat = QStringLiteral(
    "SELECT db.compatibility_level, db.collation_name, ctd.is_auto_cleanup_on, db.state, dfo.directory_name, "
    "dfo.non_transacted_access FROM sys.databases db LEFT JOIN sys.change_tracking_databases ctd ON db.database_id "
    "= ctd.database_id INNER JOIN sys.database_filestream_options dfo ON db.database_id = dfo.database_id WHERE "
    "db.name = 'D'");
const QString K2000Compat =
    QStringLiteral("SELECT cmptlevel, 'None' as collation_name FROM master.dbo.sysdatabases WHERE name = 'D'");

// The order matters: a shorter statement takes a prefix of this list, so the two columns of the
// 2000 form and the four of the 2005 form must stay in front.
const QStringList KCompatColumns = {"compatibility_level Int16",  "collation_name WideString",
                                    "is_auto_cleanup_on Boolean", "state UInt8",
                                    "directory_name WideString",  "non_transacted_access UInt8"};

struct TCompatCase {
    const char* Name;
    const char* Product;
    const char* Edition;
    // Needs as many values as the chosen statement has columns.
    const char* Row; // empty: no row; "fail": the statement fails
    TSQLServerVersion Expected;
    const char* Collation;
};

void PrintTo(const TCompatCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class SqlPhysicalConnectCompat : public testing::TestWithParam<TCompatCase> {};

TEST_P(SqlPhysicalConnectCompat, MapsTheLevelToAVersion) {
    const TCompatCase& C = GetParam();
    TScriptedSqlServer S;
    S.Version(C.Product, C.Edition);
    const TSQLServerVersion Server = S.Conn->ReadServerVersion();
    // Repeats the class's own choice of statement, so a new version boundary there has to be added
    // here and in the column count below.
    const QString Statement = Server == sv8 ? K2000Compat : Server >= sv11 ? K2012Compat : K2005Compat;
    const int Columns = Server == sv8 ? 2 : Server >= sv11 ? 6 : 4;
    if (QString(C.Row) == "fail")
        S.Fail({Statement});
    else
        S.Answer({Statement}, KCompatColumns.mid(0, Columns),
                 QString(C.Row).isEmpty() ? QStringList() : QStringList{QString(C.Row)});
    EXPECT_EQ(S.Conn->ReadDBCompatLevel(), C.Expected);
    EXPECT_EQ(S.Conn->ReadDatabaseCollation(), C.Collation);
    // cached: asked once
    EXPECT_EQ(S.Conn->ReadDBCompatLevel(), C.Expected);
    // One count covers three calls, so the collation comes from the same row as the level. It
    // holds for the empty and the failing case too: unlike the server version, a failed level read
    // is not tried again.
    EXPECT_EQ(S.Scripted->Asked().count(Statement), 1);
}

// Levels map to versions, 130 to sv16 and 100 to sv10. An unlisted level or a missing row gives
// sv16, a NULL level counts as 90, and a failed statement falls back to the server's own version.
// On Azure the level 150 is passed over in favour of svAZ12. That row has four values, which fits
// only while svAZ12 compares below sv11.
const TCompatCase KCompatCases[] = {
    {"Level130", "13.0.5026.0", "Standard Edition", "130 Latin1_General_CI_AS NULL 0 NULL NULL", sv16,
     "Latin1_General_CI_AS"},
    {"Level100", "10.50.6000.34", "Standard Edition", "100 Latin1_General_CI_AS NULL 0", sv10, "Latin1_General_CI_AS"},
    {"Unlisted65", "14.0.1000.169", "Standard Edition", "65 X NULL 0 NULL NULL", sv16, "X"},
    {"NullIsLevel90", "9.00.5000.00", "Standard Edition", "NULL NULL NULL NULL", sv9, "None"},
    {"NoRow", "15.0.2000.5", "Standard Edition", "", sv16, ""},
    {"FailureGivesServer", "11.0.2100.60", "Standard Edition", "fail", sv11, ""},
    {"Sql2000", "8.00.2039", "Standard Edition", "80 None", sv8, "None"},
    {"AzureV12", "12.0.2000.8", "SQL Azure", "150 SQL_Latin1_General_CP1_CI_AS NULL 0", svAZ12,
     "SQL_Latin1_General_CP1_CI_AS"},
};

INSTANTIATE_TEST_SUITE_P(Levels, SqlPhysicalConnectCompat, testing::ValuesIn(KCompatCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(SqlPhysicalConnectCompat, ReadsTheDatabaseFactsAndKeepsTheNameOneLiteral) {
    TScriptedSqlServer S;
    S.Settings.WriteDatabase("O'Brien");
    S.Conn->SetConnection(&S.Settings);
    S.Version("15.0.2000.5");
    QString Statement = K2012Compat;
    // The quote in the name must arrive doubled; sent as it is, it would end the literal after the
    // O.
    Statement.replace("'D'", "'O''Brien'");
    // After level and collation the values are change tracking 1, state 6, the directory name and
    // access 2, each read back below without another record.
    S.Answer({Statement}, KCompatColumns, {"150 Latin1_General_CI_AS 1 6 \"fs dir\" 2"});
    EXPECT_EQ(S.Conn->ReadDBCompatLevel(), sv19);
    EXPECT_TRUE(S.Conn->ChangeTrackDB());
    EXPECT_EQ(S.Conn->DatabaseState(), 6);
    EXPECT_EQ(S.Conn->FSDirectoryName(), "fs dir");
    EXPECT_EQ(S.Conn->NonTransAccess(), 2);
}

TEST(SqlPhysicalConnectCompat, WithoutADatabaseOrBefore2000NothingIsAsked) {
    TScriptedSqlServer S;
    S.Version("7.00.1063");
    EXPECT_EQ(S.Conn->ReadDBCompatLevel(), svNA);
    S.Settings.WriteDatabase("");
    EXPECT_EQ(S.Conn->ReadDBCompatLevel(), svNA);
    // Comparing the whole list shows that the version was asked once over both calls and that no
    // level statement followed.
    EXPECT_EQ(S.Scripted->Asked(), QStringList{KVersionQuery});
}

struct TDatabaseListCase {
    const char* Name;
    const char* Product;
    bool System;
    const char* Statement;
};

void PrintTo(const TDatabaseListCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class SqlPhysicalConnectDatabases : public testing::TestWithParam<TDatabaseListCase> {};

TEST_P(SqlPhysicalConnectDatabases, ListsQuotedNames) {
    const TDatabaseListCase& C = GetParam();
    TScriptedSqlServer S;
    S.Settings.WriteLoadSystemDatabases(C.System);
    S.Version(C.Product);
    // Two quoting rules meet here: the record escapes an inner quote with a backslash, while the
    // returned list wraps each name in quotes and doubles the inner one, so a"b comes back as
    // "a""b".
    S.Answer({C.Statement}, {"name WideString"}, {"Sales", "\"a\\\"b\"", "\"x y\""});
    EXPECT_EQ(S.Conn->GetDatabaseList(), "\"Sales\",\"a\"\"b\",\"x y\"");
}

// Servers from 2005 on are asked through sys.databases, 2000 through master.dbo.sysdatabases.
// Asking for system databases drops the Where clause and keeps the order by name.
const TDatabaseListCase KDatabaseListCases[] = {
    {"UserOnly", "15.0.2000.5", false,
     "Select name From sys.databases WITH (NOLOCK) Where Not name in ('master', 'model', 'msdb', 'tempdb') Order By "
     "name"},
    {"WithSystem", "15.0.2000.5", true, "Select name From sys.databases WITH (NOLOCK) Order By name"},
    {"Sql2000", "8.00.2039", false,
     "Select name From master.dbo.sysdatabases WITH (NOLOCK) Where Not name in ('master', 'model', 'msdb', "
     "'tempdb') Order By name"},
};

INSTANTIATE_TEST_SUITE_P(Lists, SqlPhysicalConnectDatabases, testing::ValuesIn(KDatabaseListCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(SqlPhysicalConnectDatabases, AFailureIsReported) {
    TScriptedSqlServer S;
    S.Version("15.0.2000.5");
    S.Fail({"Select name From sys.databases WITH (NOLOCK) Where Not name in ('master', 'model', 'msdb', 'tempdb') "
            "Order By name"},
           "Permission denied");
    EXPECT_EQ(S.Conn->GetDatabaseList(), "");
    // The caller gets a fixed heading, a bar and then the server's message, whereas a failed
    // version read reports the message alone.
    EXPECT_EQ(S.Conn->ErrorMsg(),
              "Connection or Query error while attempting to load the list of databases|Permission denied");
}

// Builds the batch that finds a default folder: the registry value comes first, and when it is
// NULL the path of a file of master is used, 1 for data and 2 for the log. That second source
// gives a file path and not a folder, so the reader has to handle both.
QStringList FolderStatement(const QString& Value, int FileId) {
    return {"DECLARE @DF nvarchar(512)",
            "EXEC master.dbo.xp_instance_regread "
            "N'HKEY_LOCAL_MACHINE',N'Software\\Microsoft\\MSSQLServer\\MSSQLServer',N'" +
                Value + "',@DF OUTPUT",
            "IF (@DF IS NULL)",
            "   select @DF = physical_name from master.sys.database_files where file_id = " + QString::number(FileId),
            "select @DF as FP"};
}

TEST(SqlPhysicalConnectPaths, FoldersEndInABackslash) {
    TScriptedSqlServer S;
    S.Version("15.0.2000.5");
    // The backslashes are escaped twice, once for C++ and once for the record, so the class sees
    // D:\Data and appends a backslash. From the log path it cuts mastlog.ldf and keeps
    // C:\MSSQL\DATA\.
    S.Answer(FolderStatement("DefaultData", 1), {"FP WideString"}, {"\"D:\\\\Data\""});
    S.Answer(FolderStatement("DefaultLog", 2), {"FP WideString"}, {"\"C:\\\\MSSQL\\\\DATA\\\\mastlog.ldf\""});
    S.Answer({K2012Compat}, KCompatColumns, {"150 Latin1_General_CI_AS NULL 0 NULL NULL"});
    // Data folder, log folder and collation come in this order with a carriage return between
    // them; the collation needs the level statement's record.
    EXPECT_EQ(S.Conn->DefaultPaths(), "D:\\Data\\\rC:\\MSSQL\\DATA\\\rLatin1_General_CI_AS");
    EXPECT_EQ(S.Conn->ReadDefaultFilePath(), "D:\\Data\\");
    EXPECT_EQ(S.Conn->ReadDefaultLogPath(), "C:\\MSSQL\\DATA\\");
}

TEST(SqlPhysicalConnectPaths, AFailedFolderStatementGivesNone) {
    TScriptedSqlServer S;
    S.Version("15.0.2000.5");
    S.Answer(FolderStatement("DefaultData", 1), {"FP WideString"}, {"\"C:\\\\MSSQL\\\\DATA\\\\master.mdf\""});
    S.Fail(FolderStatement("DefaultLog", 2));
    S.Answer({K2012Compat}, KCompatColumns, {});
    // One failed folder statement turns both folders into None, even though the data path was
    // answered. The part after the last carriage return is empty because the level statement
    // returns no row.
    EXPECT_EQ(S.Conn->DefaultPaths(), "None\\\rNone\\\r");
}

// Neither server has a record for a folder statement, so sending one would fail in the strict
// script. The fixed answers, AZURE and the empty text, are settled by the version alone.
TEST(SqlPhysicalConnectPaths, AzureAndOldServersHaveNoFolders) {
    TScriptedSqlServer Azure;
    Azure.Version("12.0.2000.8", "SQL Azure");
    EXPECT_EQ(Azure.Conn->DefaultPaths(), "AZURE");
    EXPECT_EQ(Azure.Conn->ReadDefaultFilePath(), "None");
    TScriptedSqlServer Old;
    Old.Version("8.00.2039");
    EXPECT_EQ(Old.Conn->DefaultPaths(), "");
    EXPECT_EQ(Old.Conn->ErrorMsg(), "");
}

const QStringList KSchemaStatement = {
    "select s.name from sys.schemas as s", "inner join [sys].database_principals as dp",
    "on dp.principal_id = s.principal_id",
    "where type in ('A', 'C', 'K','S','U') AND (NOT default_schema_name IS NULL)", "order by s.name"};

// No version record is added, so the list must be read without asking for the version. The NULL
// name is left out and leaves no empty entry between the commas.
TEST(SqlPhysicalConnectSchemas, JoinsTheNames) {
    TScriptedSqlServer S;
    S.Answer(KSchemaStatement, {"name WideString"}, {"dbo", "NULL", "sales"});
    EXPECT_EQ(S.Conn->SchemaList(), "dbo,sales");
    TScriptedSqlServer Failing;
    Failing.Fail(KSchemaStatement);
    // A failure comes back as the list text itself, so an empty result is not the sign of an error
    // here.
    EXPECT_EQ(Failing.Conn->SchemaList(), "Error during list load.");
}

} // namespace
