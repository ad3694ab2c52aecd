/*
 * Runs TSQLPhysicalConnect mostly against a scripted connection, which records the parameters it
 * is given and fails where a test tells it to. SetConnection turns the settings into connection
 * parameters; OpenConnection takes the same settings, opens, and leaves a translated text in
 * ErrorMsg when that fails. Some results are written back into the caller's settings, such as the
 * slow mark and a changed driver type, so a later connection on them behaves differently. Driver
 * choice, error texts and connection strings are checked from tables of cases. One test goes
 * through real ODBC to a closed local port.
 */
#include "sqlserver/connect/sql_physical_connect.h"

#include "platform/dac/db_error.h"
#include "platform/dac/db_query.h"
#include "tests/connect/load_frame_support.h"
#include "tests/platform/dac_test_support.h"
#include "tests/sqlserver/connect/sql_connect_support.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// The parameters are read without a SetConnection call here, because the scene has already handed
// its settings over.
TEST(SqlPhysicalConnectSettings, CarriesTheConnectionOverWithItsDefaults) {
    TScriptedSqlServer S;
    const TDbConnectParams& P = S.Scripted->Params();
    EXPECT_EQ(P.Provider, TDbProvider::SqlServer);
    EXPECT_EQ(P.Server, "S");
    EXPECT_EQ(P.Database, "D");
    EXPECT_EQ(P.User, "sa");
    EXPECT_EQ(P.Password, "Very-Secret-Word");
    EXPECT_FALSE(P.IntegratedLogin);
    EXPECT_EQ(P.ConnectTimeoutSec, 180);
    EXPECT_EQ(P.CommandTimeoutSec, 600);
    EXPECT_EQ(P.ApplicationName, "sqlzelvo");
    EXPECT_EQ(P.Options.value("Driver"), TSQLPhysicalConnect::KDefaultOdbcDriver);
    // 25 is the normal fetch size; the tests further down show it drop to 1 on a slow connection
    // and to 2 with server-side cursors.
    EXPECT_EQ(S.Conn->FetchRows(S.Conn->Q()), 25);
    EXPECT_EQ(S.Conn->ExecDelim, "go");
    EXPECT_EQ(S.Conn->DatabaseState(), -1);

    // New values reach the parameters through another SetConnection, so the edits come first and
    // Params() is read again afterwards.
    S.Settings.ConnectionTimeOut = 5;
    S.Settings.CommandTimeout = 7;
    S.Conn->OdbcDriver = "ODBC Driver 18 for SQL Server";
    S.Conn->SetConnection(&S.Settings);
    EXPECT_EQ(S.Scripted->Params().ConnectTimeoutSec, 5);
    EXPECT_EQ(S.Scripted->Params().CommandTimeoutSec, 7);
    EXPECT_EQ(S.Conn->CommandTimeout(), 7);
    EXPECT_EQ(S.Scripted->Params().Options.value("Driver"), "ODBC Driver 18 for SQL Server");
}

// Integrated login is reached in two ways: by an empty user name, or by the Windows flag even when
// a user is named. With the empty user the stored password must not travel along, so the parameter
// is empty although the settings still hold one.
TEST(SqlPhysicalConnectSettings, AnEmptyUserConnectsIntegratedWithoutThePassword) {
    TScriptedSqlServer S;
    S.Settings.WriteUserName("");
    S.Conn->SetConnection(&S.Settings);
    EXPECT_TRUE(TSQLPhysicalConnect::IsWinAuth(&S.Settings));
    EXPECT_TRUE(S.Scripted->Params().IntegratedLogin);
    EXPECT_EQ(S.Scripted->Params().Password, "");
    S.Settings.WriteUserName("sa");
    S.Settings.WriteUseWinAuth(true);
    S.Conn->SetConnection(&S.Settings);
    EXPECT_TRUE(S.Scripted->Params().IntegratedLogin);
    // A description may end up in messages or logs, so the password must not be part of it.
    EXPECT_FALSE(S.Conn->DB()->Description().contains("Very-Secret-Word"));
}

// Encrypt and TrustServerCertificate are separate switches. Turning on encryption alone leaves
// trust off, so the server's certificate is still checked; skipping that check has to be asked
// for.
TEST(SqlPhysicalConnectSettings, EncryptionChecksTheCertificateUnlessTrustIsAskedFor) {
    TScriptedSqlServer S;
    S.Settings.WriteEncrypt(true);
    S.Conn->SetConnection(&S.Settings);
    EXPECT_TRUE(S.Scripted->Params().Encrypt);
    EXPECT_FALSE(S.Scripted->Params().TrustServerCertificate);
    S.Settings.TrustServerCertificate = true;
    S.Conn->SetConnection(&S.Settings);
    EXPECT_TRUE(S.Scripted->Params().TrustServerCertificate);
    // Assign has to carry the trust flag too, or a copied connection would go back to checking the
    // certificate and could fail where the first one opens.
    TSQLConnection Copy;
    Copy.Assign(&S.Settings);
    EXPECT_TRUE(Copy.TrustServerCertificate);
}

// Settings of another database type and null settings end in the same message. OpenConnection
// reports the refusal by returning false, and the scripted connection is never opened.
TEST(SqlPhysicalConnectSettings, ForeignOrMissingSettingsAreRefused) {
    TScriptedSqlServer S;
    TMySQLConnection MySql;
    S.Conn->SetConnection(&MySql);
    EXPECT_TRUE(S.Conn->ErrorMsg().startsWith("The connection is not a type that is expected."));
    EXPECT_FALSE(S.Conn->OpenConnection(nullptr));
    EXPECT_TRUE(S.Conn->ErrorMsg().startsWith("The connection is not a type that is expected."));
    EXPECT_FALSE(S.Scripted->Connected());
}

// One row per driver type, with the three texts that are expected to follow from it.
struct TDriverCase {
    const char* Name;
    TADODriverType Driver;
    const char* Provider;
    const char* NativeClient;
    const char* ConnectText;
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it must stay in the namespace of the
// struct. Without it a failing case would be shown as raw bytes.
void PrintTo(const TDriverCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class SqlPhysicalConnectDriver : public testing::TestWithParam<TDriverCase> {};

// The driver type is the one setting that changes between the cases, so all three answers must
// follow from it.
TEST_P(SqlPhysicalConnectDriver, ChoosesTheClientDriverByType) {
    const TDriverCase& C = GetParam();
    TScriptedSqlServer S;
    S.Settings.WriteDriverType(C.Driver);
    S.Conn->SetConnection(&S.Settings);
    EXPECT_EQ(S.Conn->Provider(), C.Provider);
    EXPECT_EQ(S.Conn->NativeClientVersion(), C.NativeClient);
    EXPECT_EQ(S.Conn->GetSQLConnectText(), C.ConnectText);
}

// The native client version is not simply the driver's number: Native11 gives nc2008 and Native12
// gives nc2012, while Native10 stays at ncAuto like the drivers outside the native client. A new
// driver type needs its own row here.
const TDriverCase KDriverCases[] = {
    {"Unknown", adtUnknown, "prAuto", "ncAuto", "Unknown"},
    {"OLEDB", adtOLEDB, "prSQL", "ncAuto", "Default OLE DB"},
    {"Native10", adtNative10, "prNativeClient", "ncAuto", "Native Client 10"},
    {"Native11", adtNative11, "prNativeClient", "nc2008", "Native Client 11"},
    {"Native12", adtNative12, "prNativeClient", "nc2012", "Native Client 12"},
    {"MSOLEDB", adtMSOLEDB, "prMSOLEDB", "ncAuto", "Microsoft OLE DB"},
};

// The lambda makes Name part of the test name, so names must be unique in the table and consist of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Drivers, SqlPhysicalConnectDriver, testing::ValuesIn(KDriverCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// A clock that reads Start first and Start + Elapsed after.
TTickClock Stepping(qint64 Elapsed) {
    // The counter lives inside the closure, which is why the lambda is mutable. With Elapsed 3001
    // the readings are 1000, 4001, 4001 and so on, so the first two lie 3001 ms apart.
    return [Elapsed, Calls = 0]() mutable { return Calls++ == 0 ? qint64(1000) : qint64(1000) + Elapsed; };
}

// The limit itself still counts as fast: 3000 ms keeps 25 rows per fetch, 3001 ms marks the
// settings slow and drops to 1.
TEST(SqlPhysicalConnectOpen, SlowAfterMoreThan3000Ms) {
    {
        // This scene has its own scope, so the slow case below starts with fresh settings and a
        // fresh clock.
        TScriptedSqlServer S;
        S.Conn->Clock = Stepping(3000);
        ASSERT_TRUE(S.Conn->OpenConnection(&S.Settings)) << S.Conn->ErrorMsg().toStdString();
        EXPECT_TRUE(S.Scripted->Connected());
        EXPECT_FALSE(S.Settings.IsSlowConnect);
        EXPECT_EQ(S.Conn->FetchRows(S.Conn->Q()), 25);
    }
    TScriptedSqlServer S;
    S.Conn->Clock = Stepping(3001);
    ASSERT_TRUE(S.Conn->OpenConnection(&S.Settings));
    EXPECT_TRUE(S.Settings.IsSlowConnect);
    EXPECT_EQ(S.Conn->FetchRows(S.Conn->Q()), 1);
    // A query made after the slow open gets the small fetch size as well, not just the
    // connection's own Q().
    const auto Later = S.Conn->CreateQuery();
    EXPECT_EQ(S.Conn->FetchRows(Later.get()), 1);
    // the settings stay slow for the next connection on them
    TSQLPhysicalConnect Next(
        [](const TDbConnectParams& P) { return std::make_unique<TScriptedDbConnection>(TDbScriptMode::Strict, P); });
    // Next is never opened. The mark in the settings is enough to give it the small fetch size.
    Next.SetConnection(&S.Settings);
    EXPECT_EQ(Next.FetchRows(Next.Q()), 1);
}

// The cursor choice is made before CreateQuery, so the new query is made with it in force.
TEST(SqlPhysicalConnectOpen, ServerSideCursorsFetchTwoRows) {
    TScriptedSqlServer S;
    S.Conn->WriteUseServerSideCursor(true);
    const auto Query = S.Conn->CreateQuery();
    EXPECT_EQ(S.Conn->FetchRows(Query.get()), 2);
}

// Fails its first opens with the given error, then opens.
class TFlakyOpen : public TScriptedDbConnection {
public:
    TFlakyOpen(const TDbConnectParams& P, int Failures, EDbError Error)
        : TScriptedDbConnection(TDbScriptMode::Strict, P), FFailures(Failures), FError(std::move(Error)) {}
    // Counts attempts, failed ones included, because it goes up before the throw.
    int Opens = 0;

protected:
    void DoOpen() override {
        ++Opens;
        // The test reads the counter before lowering it: with 1 failure the first open sees 1 and
        // throws, the second sees 0 and opens. A copy of FError is thrown, so the member can serve
        // again.
        if (FFailures-- > 0) throw FError;
        TScriptedDbConnection::DoOpen();
    }

private:
    int FFailures;
    EDbError FError;
};

// A failure that mentions SQL Server 2000 switches to the OLE DB driver and tries once more. One
// failure therefore ends in success; two end in an error, without a third attempt.
TEST(SqlPhysicalConnectOpen, A2000FailureRetriesOnceWithThePlainDriver) {
    for (const int Failures : {1, 2}) {
        SCOPED_TRACE(Failures);
        TSQLConnection Settings;
        Settings.WriteServerName("S");
        Settings.WriteDatabase("D");
        // Borrowed pointer to the connection that Conn owns, valid while Conn lives. It is
        // declared before Conn because the factory lambda writes to it by reference.
        TFlakyOpen* Db = nullptr;
        TSQLPhysicalConnect Conn([&](const TDbConnectParams& P) {
            auto C = std::make_unique<TFlakyOpen>(
                P, Failures, EDbError(TDbErrorKind::Connect, "SQL Server 2000 needs the older protocol", "08001"));
            Db = C.get();
            return C;
        });
        EXPECT_EQ(Conn.OpenConnection(&Settings), Failures == 1);
        // Both attempts are counted on one object, so the retry reopens the same connection. A
        // newly made one would start again at zero and fail its first open.
        EXPECT_EQ(Db->Opens, 2);
        // The switch is written back to the caller's settings and stays there even when the retry
        // fails too.
        EXPECT_EQ(Settings.ReadDriverType(), adtOLEDB);
        EXPECT_EQ(Conn.Provider(), "prSQL");
        if (Failures == 2) {
            EXPECT_FALSE(Db->Connected());
            EXPECT_EQ(Conn.ErrorMsg(), "The Database Server S.D was not found. Check your server name or IP "
                                       "address.|Error Message: SQL Server 2000 needs the older protocol 1");
        }
    }
}

// One failure as the database layer reports it, the two settings that shape the text, and the full
// message the user should get.
struct TConnectErrorCase {
    const char* Name;
    TDbErrorKind Kind;
    const char* State;
    const char* Message;
    bool Encrypt;
    const char* Database;
    const char* Expected;
};

void PrintTo(const TConnectErrorCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class SqlPhysicalConnectError : public testing::TestWithParam<TConnectErrorCase> {};

// The failure is planted before OpenConnection, since the open itself has to raise it.
TEST_P(SqlPhysicalConnectError, TranslatesTheFailure) {
    const TConnectErrorCase& C = GetParam();
    TScriptedSqlServer S;
    S.Settings.WriteEncrypt(C.Encrypt);
    S.Settings.WriteDatabase(C.Database);
    S.Scripted->FailOpenWith(EDbError(C.Kind, C.Message, C.State));
    EXPECT_FALSE(S.Conn->OpenConnection(&S.Settings));
    EXPECT_EQ(S.Conn->ErrorMsg().toStdString(), C.Expected);
    EXPECT_FALSE(S.Scripted->Connected());
    // An ordinary failure must leave the driver type alone; the change to OLE DB belongs to the
    // SQL Server 2000 case.
    EXPECT_EQ(S.Settings.ReadDriverType(), adtUnknown);
}

// The wording of the error picks the translation. Refused and unknown hosts become "was not found"
// with server and database joined by a dot, but a blank database leaves just "S". A paused service
// keeps its own text and gets an error code. With encryption on, a note follows the server's
// message, inside the longer text as well. Refused logins pass through unchanged, except that a
// value after PWD= is masked.
const TConnectErrorCase KConnectErrorCases[] = {
    {"Refused", TDbErrorKind::Other, "", "No connection could be made because the target machine actively refused it",
     false, "D",
     "The Database Server S.D was not found. Check your server name or IP address.|Error Message: No connection "
     "could be made because the target machine actively refused it 1"},
    {"NoHostWithoutDatabase", TDbErrorKind::Other, "", "no such host is known", false, " ",
     "The Database Server S was not found. Check your server name or IP address.|Error Message: no such host is "
     "known 1"},
    {"Paused", TDbErrorKind::Other, "", "could not open a connection to sql server: sql server service has been paused",
     false, "D", "could not open a connection to sql server: sql server service has been paused|Error Code: 1"},
    {"EncryptedNote", TDbErrorKind::Other, "", "SSL handshake failed", true, "D",
     "SSL handshake failed\r\nEncrypted connection is active - see project options"},
    {"EncryptedRefused", TDbErrorKind::Other, "", "target machine actively refused it", true, "D",
     "The Database Server S.D was not found. Check your server name or IP address.|Error Message: target machine "
     "actively refused it\r\nEncrypted connection is active - see project options 1"},
    // the layer's own words for an unreachable server
    {"LayerNoServer", TDbErrorKind::Connect, "08001", "Cannot connect to S: Unable to connect to data source", false,
     "D",
     "The Database Server S.D was not found. Check your server name or IP address.|Error Message: Cannot connect to "
     "S: Unable to connect to data source 1"},
    {"LoginRefused", TDbErrorKind::Connect, "28000", "Login failed for user 'sa'.", false, "D",
     "Login failed for user 'sa'."},
    {"PasswordHidden", TDbErrorKind::Connect, "28000", "Login failed for PWD=Very-Secret-Word", false, "D",
     "Login failed for PWD=****"},
};

INSTANTIATE_TEST_SUITE_P(Errors, SqlPhysicalConnectError, testing::ValuesIn(KConnectErrorCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// "OK" stands for success, so a message left by an earlier failure must not survive it.
TEST(SqlPhysicalConnectError, OkClearsTheMessage) {
    TScriptedSqlServer S;
    S.Conn->WriteErrorMsg("old");
    S.Conn->TranslateConnectError("OK");
    EXPECT_EQ(S.Conn->ErrorMsg(), "");
}

// Pins the "no server there" words of the real ODBC driver: a loopback port nobody listens on.
TEST(SqlPhysicalConnectError, AClosedPortOverOdbcIsAServerNotFound) {
    // The port has to be one that nobody listens on, otherwise the open could reach a real service
    // and end in another error.
    const quint16 Port = UnusedLoopbackPort();
    ASSERT_NE(Port, 0);
    TSQLConnection Settings;
    Settings.WriteServerName("127.0.0.1");
    Settings.WriteDatabase("D");
    // Windows login is switched off so that the user and password are really used, which gives the
    // password check at the end its meaning.
    Settings.WriteUseWinAuth(false);
    Settings.WriteUserName("sa");
    Settings.WritePassword("Very-Secret-Word");
    // Keeps the wait short if the driver does not give up at once.
    Settings.ConnectionTimeOut = 5;
    // the port stays on the parameters the factory made
    TSQLPhysicalConnect Conn([Port](TDbConnectParams P) {
        // P is the lambda's own copy, so the port can be set just before the real connection is
        // made from it.
        P.Port = Port;
        return CreateDbConnection(P);
    });
    EXPECT_FALSE(Conn.OpenConnection(&Settings));
    // Just the beginning is compared, because the rest is the ODBC driver's own text and may
    // differ between systems.
    EXPECT_TRUE(Conn.ErrorMsg().startsWith(
        "The Database Server 127.0.0.1.D was not found. Check your server name or IP address.|Error Message: "))
        << Conn.ErrorMsg().toStdString();
    EXPECT_FALSE(Conn.ErrorMsg().contains("Very-Secret-Word"));
}

// Closing must leave the object usable: the second open runs on the same connection and settings.
TEST(SqlPhysicalConnectClose, ClosesAndCanOpenAgain) {
    TScriptedSqlServer S;
    ASSERT_TRUE(S.Conn->OpenConnection(&S.Settings));
    EXPECT_TRUE(S.Conn->CloseConnection());
    EXPECT_FALSE(S.Scripted->Connected());
    EXPECT_TRUE(S.Conn->OpenConnection(&S.Settings));
}

// The kind of error decides the text: a timeout gets advice about the Command Timeout, while any
// other failure keeps the server's words. Both add the line and the statement.
TEST(SqlPhysicalConnectExecute, ATimeoutGetsItsOwnAdvice) {
    TScriptedSqlServer S;
    TDataEvents Events;
    Events.Attach(*S.Conn);
    S.Scripted->AddFixture("query\n  UPDATE t SET a = 1\nerror Timeout state=HYT00 \"Query timeout expired\"\nend\n"
                           "query\n  UPDATE u SET a = 1\nerror Other state=42S02 \"Invalid object name 'u'.\"\nend\n");
    // ExecuteQuery returns true although the statement failed, so callers have to look at ErrorMsg
    // or the events. The second argument is shown plus one: 4 becomes Line:5 and 0 becomes Line:1.
    EXPECT_TRUE(S.Conn->ExecuteQuery("UPDATE t SET a = 1", 4));
    EXPECT_EQ(S.Conn->ErrorMsg(), "Cannot complete task possibly due to timeout or server failure with limited disk "
                                  "space.\r\nTry edit the project and set a higher Command Timeout. Code 80040E31h "
                                  "(Line:5)\r\nIn: UPDATE t SET a = 1");
    EXPECT_TRUE(S.Conn->ExecuteQuery("UPDATE u SET a = 1", 0));
    EXPECT_EQ(S.Conn->ErrorMsg(), "Invalid object name 'u'. (Line:1)\r\nIn: UPDATE u SET a = 1");
    // Each of the two failures must also reach the attached events as a row of its own.
    ASSERT_EQ(Events.Rows.size(), 2);
    EXPECT_EQ(Events.Rows[0].Cells.value(1), "1");
}

// The settings that shape a connection string, with the complete string expected from them.
struct TConnStringCase {
    const char* Name;
    TADODriverType Driver;
    bool WinAuth;
    const char* User;
    const char* Password;
    const char* Server;
    const char* Database;
    const char* Expected;
};

void PrintTo(const TConnStringCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class SqlPhysicalConnectString : public testing::TestWithParam<TConnStringCase> {};

// The string is built from the settings passed in, not from those the scene has already set on the
// connection.
TEST_P(SqlPhysicalConnectString, IsBuiltForTheDriver) {
    const TConnStringCase& C = GetParam();
    TScriptedSqlServer S;
    TSQLConnection Settings;
    Settings.WriteDriverType(C.Driver);
    Settings.WriteUseWinAuth(C.WinAuth);
    Settings.WriteUserName(C.User);
    Settings.WritePassword(C.Password);
    Settings.WriteServerName(C.Server);
    Settings.WriteDatabase(C.Database);
    EXPECT_EQ(S.Conn->GenerateConnectionString(&Settings).toStdString(), C.Expected);
}

// Empty parts are left out: no password gives no Password, and no database gives no Initial
// Catalog. Quotes inside a value are doubled, so p"w becomes "p""w". Windows login drops user and
// password even when both are given. The native client rows write a plain server name bare, the
// other two providers quote it. An unknown driver gives an empty string.
const TConnStringCase KConnStringCases[] = {
    {"NoPassword", adtNative11, false, "sa", "", "S", "D",
     "Provider=SQLNCLI10.1;Persist Security Info=True;User ID=\"sa\";Data Source=S;Initial Catalog=\"D\""},
    {"Password", adtMSOLEDB, false, "sa", "p\"w", "S", "",
     "Provider=MSOLEDBSQL;Persist Security Info=True;User ID=\"sa\";Password=\"p\"\"w\";Data Source=\"S\";"},
    {"Integrated", adtOLEDB, true, "sa", "x", "S\"1", "D",
     "Provider=SQLOLEDB.1;Integrated Security=SSPI;Persist Security Info=False;Data Source=\"S\"\"1\";Initial "
     "Catalog=\"D\""},
    // a bare server that could end the value is quoted
    {"HostileServer", adtNative12, false, "sa", "", "S;Provider=x", "",
     "Provider=SQLNCLI11.1;Persist Security Info=True;User ID=\"sa\";Data Source=\"S;Provider=x\""},
    {"UnknownDriver", adtUnknown, false, "sa", "", "S", "D", ""},
};

// The prefix Drivers is used a second time here, which works because it belongs to another test
// suite.
INSTANTIATE_TEST_SUITE_P(Drivers, SqlPhysicalConnectString, testing::ValuesIn(KConnStringCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
