/*
 * Checks how TOraclePhysicalConnect turns settings into provider parameters, reads the server
 * version, schema list and privileges, and passes rows, warnings and errors to its callback. Most
 * tests use a scripted connection, whose answers are queued by statement text before the call that
 * asks for them. Others go through a client double that answers from a fixture file, or run with
 * no client library at all. What the connection has learned, such as the version, is kept until
 * SetConnection is called again, so settings are changed before that call.
 */
#include "tests/oracle/oracle_scene.h"
#include "tests/support/oci_double_scope.h"

#include "platform/dac/db_query.h"
#include "tests/support/qstring_printer.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Must equal the statement the connection sends, character for character: it serves both to count
// how often the version was asked and to script a failure.
const QString KVersionQuery = QStringLiteral("Select version From sys.product_component_version Where Upper(product) "
                                             "Like 'ORACLE%' Or Upper(product) Like 'PERSONAL ORACLE%'");

struct TSettingsCase {
    const char* Name;
    int AuthType;
    int Role;
    TOraConnectType Style;
    // Changes the separator before the database name: h:1521:ORCL when set, h:1521/ORCL when not.
    bool NameAsSID;
    const char* User;
    const char* Mode;
    const char* Server;
};

void PrintTo(const TSettingsCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class OraclePhysicalConnectSettings : public testing::TestWithParam<TSettingsCase> {};

TEST_P(OraclePhysicalConnectSettings, GivesTheProviderItsLoginAndServer) {
    const TSettingsCase& C = GetParam();
    TOracleScene S;
    S.Settings.AuthType = C.AuthType;
    S.Settings.WriteRole(C.Role);
    S.Settings.WriteConnectStyle(C.Style);
    S.Settings.WriteNameAsSID(C.NameAsSID);
    S.Settings.NetworkAlias = QStringLiteral("ORCL_TNS");
    // The settings object was changed in place, so it is handed over again to have the provider
    // parameters built from the new values.
    S.Conn->SetConnection(&S.Settings);
    const TDbConnectParams& P = S.Scripted->Params();
    EXPECT_EQ(P.Provider, TDbProvider::Oracle);
    EXPECT_EQ(P.User, QLatin1String(C.User));
    // A password is expected in every case but the one with AuthType 1, which also expects an
    // empty user.
    EXPECT_EQ(P.Password.isEmpty(), C.AuthType == 1);
    // A missing option reads as an empty string, so these comparisons also fail when the option
    // was not set at all.
    EXPECT_EQ(P.Options.value(QStringLiteral("ConnectMode")), QLatin1String(C.Mode));
    EXPECT_EQ(P.Server, QLatin1String(C.Server));
    // no client homes here: every style runs without a client
    EXPECT_EQ(P.Options.value(QStringLiteral("Direct")), QStringLiteral("true"));
    EXPECT_EQ(P.Options.value(QStringLiteral("ClientIdentifier")), QStringLiteral("sqlzelvo"));
    EXPECT_EQ(P.Options.value(QStringLiteral("DateFormat")), QStringLiteral("YYYY-MM-DD"));
    EXPECT_EQ(P.Options.value(QStringLiteral("AutoCommit")), QStringLiteral("true"));
    EXPECT_FALSE(S.Scripted->Description().contains(QStringLiteral("Very-Secret-Word")));
}

// Role 2 gives cmSysDBA with AuthType 0 but cmNormal with AuthType 1, where the role is ignored.
// The TNS case has an alias set, yet without a client home it still expects host, port and name.
INSTANTIATE_TEST_SUITE_P(
    Cases, OraclePhysicalConnectSettings,
    testing::Values(TSettingsCase{"OsAuthIgnoresRole", 1, 2, octBasic, false, "", "cmNormal", "h:1521/ORCL"},
                    TSettingsCase{"Normal", 0, 0, octBasic, false, "scott", "cmNormal", "h:1521/ORCL"},
                    TSettingsCase{"SysOper", 0, 1, octBasic, false, "scott", "cmSysOper", "h:1521/ORCL"},
                    TSettingsCase{"SysDBA", 0, 2, octBasic, false, "scott", "cmSysDBA", "h:1521/ORCL"},
                    TSettingsCase{"NameAsSID", 0, 0, octBasic, true, "scott", "cmNormal", "h:1521:ORCL"},
                    TSettingsCase{"TnsWithoutClient", 0, 0, octTNS, false, "scott", "cmNormal", "h:1521/ORCL"},
                    TSettingsCase{"Manual", 0, 0, octManual, false, "scott", "cmNormal", "h:1521/ORCL"}),
    [](const testing::TestParamInfo<TSettingsCase>& I) { return std::string(I.param.Name); });

struct TVersionCase {
    const char* Name;
    const char* Text;
    TOracleVersion Code;
};

void PrintTo(const TVersionCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class OraclePhysicalConnectVersion : public testing::TestWithParam<TVersionCase> {};

TEST_P(OraclePhysicalConnectVersion, MapsTheVersionTextOnce) {
    const TVersionCase& C = GetParam();
    TOracleScene S;
    S.Version(QLatin1String(C.Text));
    EXPECT_EQ(S.Conn->ServerVersion(), C.Code);
    // Asked a second time on purpose: the count below must stay at one, for the unsupported texts
    // too. So svoNA is remembered like any other result and does not lead to a new query.
    EXPECT_EQ(S.Conn->ServerVersion(), C.Code);
    EXPECT_EQ(S.Scripted->Asked().count(KVersionQuery), 1);
    // The text is kept as the server gave it even when no code fits: 21.3.0.0.0 is stored although
    // the code is svoNA.
    EXPECT_EQ(S.Settings.ActualVersion, QLatin1String(C.Text));
    EXPECT_EQ(S.Conn->IsSupported(), C.Code != svoNA);
    // The first character tells whether there is a text. The empty version is shown as "Unknown
    // Server", while an unsupported one is shown by its own number.
    EXPECT_EQ(S.Conn->ServerVerAsTxt(C.Code), *C.Text ? QLatin1String(C.Text) : QLatin1String("Unknown Server"));
}

// For version 11 the second number decides: 11.1 gives svo11i, 11.2 gives svo11_2i and 11.3 gives
// svoNA. The texts of 7 and 21 lie outside the supported range at either end.
INSTANTIATE_TEST_SUITE_P(
    Cases, OraclePhysicalConnectVersion,
    testing::Values(TVersionCase{"v8_1_7", "8.1.7.4.0", svo8i}, TVersionCase{"v9_2", "9.2.0.8.0", svo9i},
                    TVersionCase{"v10_2", "10.2.0.5.0", svo10i}, TVersionCase{"v11_1", "11.1.0.7.0", svo11i},
                    TVersionCase{"v11_2", "11.2.0.4.0", svo11_2i}, TVersionCase{"v11_other", "11.3.0.0.0", svoNA},
                    TVersionCase{"v12_2", "12.2.0.1.0", svo12}, TVersionCase{"v18", "18.3.0.0.0", svo18},
                    TVersionCase{"v19", "19.0.0.0.0", svo19}, TVersionCase{"v21", "21.3.0.0.0", svoNA},
                    TVersionCase{"v7", "7.3.4.0.0", svoNA}, TVersionCase{"empty", "", svoNA}),
    [](const testing::TestParamInfo<TVersionCase>& I) { return std::string(I.param.Name); });

// A failed version query gives the same svoNA as an unsupported server; only ErrorMsg tells the
// two apart.
TEST(OraclePhysicalConnect, VersionFailureIsNotSupportedWithTheServerText) {
    TOracleScene S;
    S.Fail({KVersionQuery}, QStringLiteral("ORA-00942: table or view does not exist"));
    EXPECT_EQ(S.Conn->ServerVersion(), svoNA);
    EXPECT_TRUE(S.Conn->ErrorMsg().contains(QStringLiteral("ORA-00942")));
    EXPECT_FALSE(S.Conn->ErrorMsg().contains(QStringLiteral("Very-Secret-Word")));
}

TEST(OraclePhysicalConnect, NewSettingsForgetTheVersion) {
    TOracleScene S;
    S.Version(QStringLiteral("11.2.0.4.0"));
    // Queued behind the first answer and left there while the connection remembers 11.2.
    // SetConnection drops the remembered version, so the next call asks again and gets 19.
    S.Version(QStringLiteral("19.0.0.0.0"));
    EXPECT_EQ(S.Conn->ServerVersion(), svo11_2i);
    S.Conn->SetConnection(&S.Settings);
    EXPECT_EQ(S.Conn->ServerVersion(), svo19);
}

// Copies the statement line by line, blanks at the line ends included. The names in the list come
// from SystemSchemaFilter, as the test with another filter shows.
const QStringList KSchemaQuery = {QStringLiteral("Select users.username"), QStringLiteral("From sys.all_users users"),
                                  QStringLiteral("where not users.username in ('SYS','SYSTEM') "),
                                  QStringLiteral("Order by users.username")};

TEST(OraclePhysicalConnect, SchemaListLeavesTheSystemSchemasOutUpperCased) {
    TOracleScene S;
    S.Version(QStringLiteral("12.2.0.1.0"));
    S.Answer(KSchemaQuery, {QStringLiteral("username WideString")},
             {QStringLiteral("\"hr\""), QStringLiteral("NULL"), QStringLiteral("\"SCOTT\"")});
    EXPECT_EQ(S.Conn->GetSchemaList(), QStringLiteral("HR,SCOTT"));
    // The connection opened for the list is closed again before the call returns.
    EXPECT_FALSE(S.Scripted->Connected());
}

TEST(OraclePhysicalConnect, SchemaListKeepsEveryFilterItemOneLiteral) {
    TOracleScene S;
    // Split at the comma this gives two items. The blank before the second is trimmed and its
    // apostrophes are doubled, so the bracket and the OR stay inside the literal 'O''X'') OR
    // (1=1'. The answer is scripted for that exact text, so reading HR back shows the statement
    // was built that way.
    S.Settings.SystemSchemaFilter = QStringLiteral("SYS, O'X') OR (1=1");
    S.Version(QStringLiteral("12.2.0.1.0"));
    S.Answer({QStringLiteral("Select users.username"), QStringLiteral("From sys.all_users users"),
              QStringLiteral("where not users.username in ('SYS','O''X'') OR (1=1') "),
              QStringLiteral("Order by users.username")},
             {QStringLiteral("username WideString")}, {QStringLiteral("\"HR\"")});
    EXPECT_EQ(S.Conn->GetSchemaList(), QStringLiteral("HR"));
}

// The failure shows only as an empty list, and the connection must be closed on this path as well.
TEST(OraclePhysicalConnect, SchemaListFailureGivesNothingAndCloses) {
    TOracleScene S;
    S.Version(QStringLiteral("12.2.0.1.0"));
    S.Fail(KSchemaQuery, QStringLiteral("ORA-01031: insufficient privileges"));
    EXPECT_EQ(S.Conn->GetSchemaList(), QString());
    EXPECT_FALSE(S.Scripted->Connected());
}

// The rights come from two queries: privileges granted directly to the user, and the two roles of
// interest among those active in the session.
const QStringList KPrivQuery = {QStringLiteral("Select privilege"), QStringLiteral("From sys.user_sys_privs")};
const QStringList KRoleQuery = {QStringLiteral("Select role"), QStringLiteral("From session_roles"),
                                QStringLiteral("Where role in ('DBA', 'SELECT_CATALOG_ROLE')")};

TEST(OraclePhysicalConnect, PrivilegesCountDirectGrantsAndSessionRolesOnce) {
    TOracleScene S;
    S.Version(QStringLiteral("12.2.0.1.0"));
    // SELECT ANY DICTIONARY through a role is not in user_sys_privs
    S.Answer(KPrivQuery, {QStringLiteral("privilege WideString")},
             {QStringLiteral("\"CREATE SESSION\""), QStringLiteral("\"SELECT ANY TABLE\""), QStringLiteral("NULL"),
              QStringLiteral("\"EXECUTE ANY TYPE\""), QStringLiteral("\"ALTER SYSTEM\"")});
    S.Answer(KRoleQuery, {QStringLiteral("role WideString")}, {QStringLiteral("\"SELECT_CATALOG_ROLE\"")});
    ASSERT_TRUE(S.Conn->CheckUserPermissions());
    EXPECT_TRUE(S.Conn->SelectAnyTable);
    EXPECT_TRUE(S.Conn->CreateSession);
    EXPECT_TRUE(S.Conn->ExecuteAnyType);
    // Holding SELECT_CATALOG_ROLE does not set this flag: it stands for the direct grant alone.
    EXPECT_FALSE(S.Conn->SelectAnyDictionary);
    EXPECT_TRUE(S.Conn->SelectCatalogRole);
    EXPECT_FALSE(S.Conn->DBARole);
    EXPECT_FALSE(S.Scripted->Connected());
    // The number of statements is noted so that the second check can be shown to send nothing: it
    // answers from the flags already read.
    const int Asked = int(S.Scripted->Asked().size());
    EXPECT_TRUE(S.Conn->CheckUserPermissions());
    EXPECT_EQ(int(S.Scripted->Asked().size()), Asked);
}

TEST(OraclePhysicalConnect, SysDbaLoginHoldsTheDbaRole) {
    TOracleScene S;
    S.Settings.WriteRole(2);
    S.Version(QStringLiteral("12.2.0.1.0"));
    // Both answers have a column but no rows, so the DBA role found below can only come from the
    // login role 2.
    S.Answer(KPrivQuery, {QStringLiteral("privilege WideString")}, {});
    S.Answer(KRoleQuery, {QStringLiteral("role WideString")}, {});
    ASSERT_TRUE(S.Conn->CheckUserPermissions());
    EXPECT_TRUE(S.Conn->DBARole);
}

TEST(OraclePhysicalConnect, PrivilegeCheckFailureAnswersFalse) {
    TOracleScene S;
    S.Version(QStringLiteral("12.2.0.1.0"));
    S.Fail(KPrivQuery, QStringLiteral("ORA-00942: table or view does not exist"));
    EXPECT_FALSE(S.Conn->CheckUserPermissions());
    // Left false, so a failed check is not taken for a finished one by the next call.
    EXPECT_FALSE(S.Conn->PermissionsChecked);
}

// Collects what the row callback receives: the cell texts of all rows in one list, and the number
// of calls.
struct TRows {
    QStringList Texts;
    int Calls = 0;
};

TEST(OraclePhysicalConnect, RowTextsShowNullRawAndCutLongText) {
    TOracleScene S;
    // 100 characters more than the 102400, or 100 times 1024, at which a cell text is cut.
    const QString Long(102500, u'x');
    S.Answer({QStringLiteral("select a, b, c, d from t")},
             {QStringLiteral("a WideString"), QStringLiteral("b VarBytes"), QStringLiteral("c WideMemo"),
              QStringLiteral("d FmtBcd")},
             {QStringLiteral("NULL 0x0AFF \"") + Long + QStringLiteral("\" 10")});
    TRows Got;
    S.Conn->OnDataLoad = [&Got](void*, PRowData Row, int, TDataStatus&) {
        ++Got.Calls;
        for (const TColData& C : Row->ColData)
            Got.Texts << C.Text;
    };
    auto Q = S.Conn->CreateQuery();
    Q->SQL() << QStringLiteral("select a, b, c, d from t");
    Q->Open();
    S.Conn->SetRow(Q.get(), 2);
    // Asserted together with the size below, since the checks that follow read fixed positions of
    // the list.
    ASSERT_EQ(Got.Calls, 1);
    ASSERT_EQ(Got.Texts.size(), 4);
    EXPECT_EQ(Got.Texts[0], QStringLiteral("(null)"));
    // Raw bytes are shown as bare hex digits, without the 0x they have in the script.
    EXPECT_EQ(Got.Texts[1], QStringLiteral("0AFF"));
    EXPECT_EQ(Got.Texts[2].size(), 102400);
    EXPECT_EQ(Got.Texts[3], QStringLiteral("10"));

    // With the stop flag set, SetRow no longer reaches the callback: the count stays at one and
    // the error text says why.
    S.Conn->WriteStopDataLoad(true);
    S.Conn->SetRow(Q.get(), 2);
    EXPECT_EQ(Got.Calls, 1);
    EXPECT_EQ(S.Conn->ErrorMsg(), QStringLiteral("Cancelled by user"));
}

TEST(OraclePhysicalConnect, WithoutAClientTheOpenSaysWhichLibraryIsMissingAndWhereItLooked) {
    // Declared before the scope that uses its path, so the folder is removed only after the scope
    // has ended.
    QTemporaryDir Empty;
    TOciDoubleScope Scope(Empty.path());
    // The search can also find clients outside the empty folder. With one installed the expected
    // message would not appear, so the test is skipped rather than failed.
    if (!OracleClientHomes().isEmpty()) GTEST_SKIP() << "an Oracle client is installed on this machine";
    TOracleConnection Settings;
    Settings.WriteServerName(QStringLiteral("h"));
    TOraclePhysicalConnect Conn;
    // The connection object exists without a client library and reports no error yet; the missing
    // library comes to light only when something is opened.
    ASSERT_NE(Conn.DB(), nullptr);
    EXPECT_TRUE(Conn.ErrorMsg().isEmpty());
    EXPECT_FALSE(Conn.IPTest(&Settings));
    EXPECT_FALSE(Conn.OpenConnection(&Settings));
    EXPECT_TRUE(Conn.ErrorMsg().startsWith(QStringLiteral("No Oracle client library (libclntsh.so) was found")))
        << Conn.ErrorMsg().toStdString();
    // The message lists where the search looked, so the empty folder must be among the places.
    EXPECT_TRUE(Conn.ErrorMsg().contains(Empty.path()));
    // the direct style without a client home connects directly, so it meets the same text
    EXPECT_EQ(Conn.DB()->Params().Options.value(QStringLiteral("Direct")), QStringLiteral("true"));
}

// A physical connection over the client double, which answers from Fixture's statements.
struct TDoubleConnect {
    // The fixture is written here, after Scope has been given its path. F is closed when the
    // constructor ends, which is when the whole text is sure to be in the file, so statements are
    // run only afterwards.
    explicit TDoubleConnect(const char* Fixture) {
        QFile F(Path);
        if (F.open(QIODevice::WriteOnly)) F.write(Fixture);
        Settings.WriteServerName(QStringLiteral("h"));
        Settings.WriteUserName(QStringLiteral("scott"));
        Conn.SetConnection(&Settings);
    }
    // The order of the members matters. Path needs Dir and Scope needs Path when they are built,
    // and destruction runs backwards: the connection goes first, then the scope, and the folder
    // with the fixture last.
    QTemporaryDir Dir;
    QString Path = Dir.filePath(QStringLiteral("answers.fixture"));
    TOciDoubleScope Scope{OciDoubleFolder(), {Path}};
    TOracleConnection Settings;
    TOraclePhysicalConnect Conn;
};

// Through the client double, which runs the body and answers success with information and ORA-24344, as a server
// does for a unit that compiles with errors.
TEST(OraclePhysicalConnect, AUnitThatCompilesWithErrorsFailsItsLineWithTheCompileErrors) {
    // Holds three exchanges: the unit, which runs but answers 24344, the lookup of its compile
    // errors, and an update that answers 24347. The lookup's parameters show how the name is read:
    // unquoted scott becomes SCOTT, quoted Pkg keeps its case. The type is bound twice because the
    // statement has two places for it and a package body has only one type.
    TDoubleConnect D(
        "query\n  CREATE OR REPLACE PACKAGE BODY scott.\"Pkg\" AS PROCEDURE p IS BEGIN x; END; END;\n"
        "error Other code=24344 \"success with compilation error\"\nend\n"
        "query\n  Select type, line, position, text From sys.all_errors\n"
        "  Where owner = NVL(?, SYS_CONTEXT('USERENV', 'CURRENT_SCHEMA')) And name = ? And type In (?, ?)\n"
        "  Order by type, sequence\nparams \"SCOTT\" \"Pkg\" \"PACKAGE BODY\" \"PACKAGE BODY\"\n"
        "columns\n  type WideString\n  line Int32\n  position Int32\n  text WideString\nrows\n"
        "  \"PACKAGE BODY\" 3 30 \"PLS-00201: identifier 'X' must be declared\"\n"
        "  \"PACKAGE BODY\" 3 30 \"PL/SQL: Statement ignored\"\nend\n"
        "query\n  update t set a = 1\nerror Other code=24347 \"Warning of a NULL column in an aggregate "
        "function\"\nend\n");
    TOraclePhysicalConnect& Conn = D.Conn;
    QStringList Rows;
    Conn.OnDataLoad = [&Rows](void*, PRowData Row, int, TDataStatus&) {
        // Puts the second cell first, so each entry starts with the kind of message: 0 for
        // success, 1 for an error and 2 for a warning.
        Rows << Row->ColData[1].Text + u' ' + Row->ColData[0].Text;
    };
    // The line is counted from zero and shown one higher: 4 here becomes Line:5 in the message,
    // and 9 further down becomes Line:10.
    Conn.ExecuteQuery(
        QStringLiteral("CREATE OR REPLACE PACKAGE BODY scott.\"Pkg\" AS PROCEDURE p IS BEGIN x; END; END;"), 4);
    // Only one row: the unit was created, but no "Command executed" is reported beside its errors.
    ASSERT_EQ(Rows.size(), 1);
    EXPECT_TRUE(Rows[0].startsWith(QStringLiteral("1 ORA-24344: success with compilation error\r\n"
                                                  "PACKAGE BODY Pkg line 3, column 30: PLS-00201: identifier 'X' must "
                                                  "be declared\r\nPACKAGE BODY Pkg line 3, column 30: PL/SQL: "
                                                  "Statement ignored (Line:5)")))
        << Rows[0].toStdString();
    // Drops the leading "1 ", leaving the message cell, which must equal the connection's error
    // text.
    EXPECT_EQ(Conn.ErrorMsg(), Rows[0].mid(2));
    // the session goes on; a statement that ran with a warning shows it
    Conn.ExecuteQuery(QStringLiteral("update t set a = 1"), 9);
    // One row from the unit and two from the update: unlike ORA-24344, this warning leaves the
    // statement a success and follows it in a row of its own.
    ASSERT_EQ(Rows.size(), 3);
    EXPECT_EQ(Rows[1], QStringLiteral("0 Command executed"));
    EXPECT_EQ(Rows[2], QStringLiteral("2 ORA-24347: Warning of a NULL column in an aggregate function (Line:10)\r\n"
                                      "In: update t set a = 1"));
}

// The statements whose ORA-24344 is answered with the unit's compile errors, and the unit each names.
struct TUnitCase {
    const char* Name;
    const char* Statement;
    // Empty when the statement names no schema; the error lookup then falls back to the session's
    // current schema through NVL.
    const char* Owner;
    const char* Unit; // null: the statement makes no stored unit
    // Holds two types when one statement compiles both parts: ALTER PACKAGE p COMPILE covers
    // PACKAGE and PACKAGE BODY, while COMPILE BODY covers the body alone.
    QStringList Types;
};
void PrintTo(const TUnitCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class OracleStatementUnits : public testing::TestWithParam<TUnitCase> {};

TEST_P(OracleStatementUnits, NameTheUnitTheDictionaryKeepsTheErrorsOf) {
    const TUnitCase& C = GetParam();
    TOracleStatementUnit Unit;
    ASSERT_EQ(OracleStatementUnit(QString::fromUtf8(C.Statement), Unit), C.Unit != nullptr);
    // For a statement without a unit only the false result counts; what Unit holds then is not
    // checked.
    if (!C.Unit) return;
    EXPECT_EQ(Unit.Owner, QString::fromUtf8(C.Owner));
    EXPECT_EQ(Unit.Name, QString::fromUtf8(C.Unit));
    EXPECT_EQ(Unit.Types, C.Types);
}

// Names follow the dictionary: unquoted ones in upper case, quoted ones as written. Words between
// CREATE and the kind, leading comments and IF NOT EXISTS are passed over. NAMED introduces the
// name of a Java source but is itself the name in CREATE PROCEDURE named. An ALTER counts only
// when it compiles, so ALTER TRIGGER t DISABLE gives no unit, and neither does a materialized
// view.
INSTANTIATE_TEST_SUITE_P(
    Statements, OracleStatementUnits,
    testing::Values(
        TUnitCase{"ForceView", "CREATE OR REPLACE FORCE VIEW v AS SELECT x FROM nowhere", "", "V", {"VIEW"}},
        TUnitCase{"NoForceView", "create no force view scott.v as select 1 a from dual", "SCOTT", "V", {"VIEW"}},
        TUnitCase{"EditioningView", "CREATE OR REPLACE EDITIONING VIEW v AS SELECT a FROM t", "", "V", {"VIEW"}},
        TUnitCase{"EditionableEditioningView",
                  "create or replace editionable editioning view \"Mixed\" as select a",
                  "",
                  "Mixed",
                  {"VIEW"}},
        TUnitCase{"NoneditionableProcedure",
                  "CREATE OR REPLACE NONEDITIONABLE PROCEDURE p IS BEGIN NULL; END;",
                  "",
                  "P",
                  {"PROCEDURE"}},
        TUnitCase{"EditionableTrigger",
                  "CREATE OR REPLACE EDITIONABLE TRIGGER t BEFORE INSERT ON x BEGIN NULL; END;",
                  "",
                  "T",
                  {"TRIGGER"}},
        TUnitCase{"CommentsFirst",
                  "-- by hand\n/* one */ CREATE FUNCTION f RETURN NUMBER IS BEGIN RETURN 1; END;",
                  "",
                  "F",
                  {"FUNCTION"}},
        TUnitCase{
            "PackageBody", "CREATE OR REPLACE PACKAGE BODY scott.\"Pkg\" AS END;", "SCOTT", "Pkg", {"PACKAGE BODY"}},
        TUnitCase{"TypeBody", "CREATE TYPE BODY pt AS END;", "", "PT", {"TYPE BODY"}},
        TUnitCase{"IfNotExists", "CREATE PROCEDURE IF NOT EXISTS p IS BEGIN NULL; END;", "", "P", {"PROCEDURE"}},
        TUnitCase{"ProcedureNamedNamed", "CREATE PROCEDURE named IS BEGIN NULL; END;", "", "NAMED", {"PROCEDURE"}},
        TUnitCase{"JavaSourceCompiled",
                  "CREATE OR REPLACE AND COMPILE JAVA SOURCE NAMED \"Hello\" AS public class Hello {}",
                  "",
                  "Hello",
                  {"JAVA SOURCE"}},
        TUnitCase{"JavaSourceResolved",
                  "CREATE AND RESOLVE NOFORCE JAVA SOURCE NAMED scott.\"Hi\" AS class Hi {}",
                  "SCOTT",
                  "Hi",
                  {"JAVA SOURCE"}},
        TUnitCase{"AlterPackageCompile", "ALTER PACKAGE scott.p COMPILE", "SCOTT", "P", {"PACKAGE", "PACKAGE BODY"}},
        TUnitCase{"AlterPackageCompileBody", "alter package p compile body reuse settings", "", "P", {"PACKAGE BODY"}},
        TUnitCase{"AlterPackageCompileWithoutBody", "ALTER PACKAGE p COMPILE SPECIFICATION", "", "P", {"PACKAGE"}},
        TUnitCase{"AlterTypeCompile", "ALTER TYPE t COMPILE", "", "T", {"TYPE", "TYPE BODY"}},
        TUnitCase{"AlterViewCompile", "ALTER VIEW v COMPILE", "", "V", {"VIEW"}},
        TUnitCase{"AlterProcedureCompileDebug", "ALTER PROCEDURE p COMPILE DEBUG", "", "P", {"PROCEDURE"}},
        TUnitCase{"AlterJavaSourceCompile", "ALTER JAVA SOURCE \"Hello\" COMPILE", "", "Hello", {"JAVA SOURCE"}},
        TUnitCase{"Table", "CREATE TABLE t (a NUMBER)", "", nullptr, {}},
        TUnitCase{"MaterializedView", "CREATE MATERIALIZED VIEW mv AS SELECT 1 a FROM dual", "", nullptr, {}},
        TUnitCase{"AlterTriggerDisable", "ALTER TRIGGER t DISABLE", "", nullptr, {}},
        TUnitCase{"Select", "SELECT 1 FROM dual", "", nullptr, {}}),
    [](const testing::TestParamInfo<TUnitCase>& I) { return std::string(I.param.Name); });

// A column of a kind the client gives no text for comes as NULL, and the rows are followed by a warning that
// names it; the next query does not repeat it.
TEST(OraclePhysicalConnect, AColumnReadAsNullIsNamedAfterTheRows) {
    // The doc column has a value in the fixture, but its type SYS.XMLTYPE has no text form, so the
    // value must not reach the row.
    TDoubleConnect D("query\n  select * from documents\ncolumns\n  id Int32\n  doc WideMemo type=SYS.XMLTYPE\nrows\n"
                     "  1 \"<a/>\"\nend\nquery\n  select id from documents\ncolumns\n  id Int32\nrows\n  1\nend\n");
    TOraclePhysicalConnect& Conn = D.Conn;
    QStringList Rows;
    Conn.OnDataLoad = [&Rows](void*, PRowData Row, int, TDataStatus& Status) {
        QStringList Cells;
        for (const TColData& C : Row->ColData)
            Cells << C.Text;
        // Writes the status first and then the cells, so that data rows (dsRow) and messages
        // (dsPrint) can be compared in a single list with their order.
        Rows << QString::number(int(Status)) + u' ' + Cells.join(u'|');
    };
    ASSERT_TRUE(Conn.OpenQuery(QStringLiteral("select * from documents")));
    ASSERT_TRUE(Conn.OpenQuery(QStringLiteral("select id from documents")));
    // The message row has two cells, the text and the kind 2 of a warning. The outer parentheses
    // keep the commas of the list from being read as further macro arguments.
    EXPECT_EQ(Rows, (QStringList{QStringLiteral("%1 1|(null)").arg(int(dsRow)),
                                 QStringLiteral("%1 The column doc of type SYS.XMLTYPE has no text form here and is "
                                                "left out (read as NULL)|2")
                                     .arg(int(dsPrint)),
                                 QStringLiteral("%1 1").arg(int(dsRow))}));
}

TEST(OraclePhysicalConnect, ALoaderWithoutAConnectionGivesTheClientSearchsMessage) {
    QTemporaryDir Empty;
    TOciDoubleScope Scope(Empty.path());
    if (!OracleClientHomes().isEmpty()) GTEST_SKIP() << "an Oracle client is installed on this machine";
    // The factory gives back no connection at all, so the loader has no driver to take an error
    // text from and must use the result of the client search.
    TOraclePhysicalConnect Conn([](const TDbConnectParams&) { return std::unique_ptr<TDbConnection>(); });
    TOracleConnection Settings;
    Conn.SetConnection(&Settings);
    TOracleLoad Load(&Conn);
    // The empty text brings no reason of its own, so the message is made of the failure heading,
    // the "##" mark and the client search's text.
    Load.WriteOpenConnection_Results(QString());
    EXPECT_TRUE(Load.ErrorMsg().startsWith(QStringLiteral("Oracle Driver Failure##No Oracle client library "
                                                          "(libclntsh.so) was found")))
        << Load.ErrorMsg().toStdString();
    // The advice must fit the platform: it names the Linux package and not the Windows library.
    EXPECT_TRUE(Load.ErrorMsg().contains(QStringLiteral("libaio1t64")));
    EXPECT_FALSE(Load.ErrorMsg().contains(QStringLiteral("OCI.DLL")));
}

// A loader made with a null connection must answer with a message, and LoadSchema must return
// false without using the connection.
TEST(OraclePhysicalConnect, LoaderOnAnotherConnectionKindSaysTheTypeIsUnexpected) {
    TOracleLoad Load(nullptr);
    Load.WriteOpenConnection_Results(QString());
    EXPECT_TRUE(Load.ErrorMsg().startsWith(QStringLiteral("The connection is not a type that is expected.")));
    EXPECT_FALSE(Load.LoadSchema());
}

TEST(OraclePhysicalConnect, AddressTestFollowsTheOpen) {
    TOracleScene S;
    EXPECT_TRUE(S.Conn->IPTest(&S.Settings));
    // Makes the open fail after a test that passed. The second result must follow the new open, so
    // the first one is not remembered.
    S.Scripted->FailOpenWith(EDbError(TDbErrorKind::Connect, QStringLiteral("ORA-12541: TNS:no listener")));
    EXPECT_FALSE(S.Conn->IPTest(&S.Settings));
}

} // namespace
