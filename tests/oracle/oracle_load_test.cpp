/*
 * Runs schema loads over a scripted Oracle connection and checks which statements they send, what
 * schema object they leave behind and how they report a failure. Versions, answers and failures
 * are scripted first, then LoadSchema or LoadDataSchema runs to its end in one call, and only then
 * are the schema, the alerts and the asked statements read. The parameterized suites cover server
 * levels, load kinds and privileges. The single tests cover cancelling, the object filter, the
 * order of load steps and the compatibility level.
 */
#include "tests/oracle/oracle_scene.h"

#include "core/model/base_list.h"
#include "schema/oracle/oracle_code.h"
#include "schema/oracle/oracle_table.h"
#include "tests/support/golden.h"
#include "tests/support/qstring_printer.h"

#include <gtest/gtest.h>

#include <set>

namespace {

struct TStatementsCase {
    // Used as the scene's level, the golden folder and the start of the test name, so it may hold
    // only letters, digits and underscores.
    const char* Level;
    bool ForData;
    // A user who may read the DBA views, rather than one who sees only what ALL_ views show.
    bool Privileged = false;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const TStatementsCase& C, std::ostream* Os) {
    *Os << C.Level << (C.ForData ? " data" : " schema") << (C.Privileged ? " privileged" : "");
}

class OracleLoadDriverStatements : public testing::TestWithParam<TStatementsCase> {};

// Every statement of a full load, in order: the dictionary texts of each level as the loader sends them.
TEST_P(OracleLoadDriverStatements, FullLoadAsksTheLevelsStatementsInOrder) {
    const TStatementsCase& C = GetParam();
    TOracleScene S{QLatin1String(C.Level)};
    if (C.Privileged)
        S.UsePrivileged();
    else
        S.UseFull();
    // Asserted before the golden comparison, so that a load that broke off shows its error text
    // rather than a long difference in statements.
    ASSERT_TRUE(C.ForData ? S.Load->LoadDataSchema() : S.Load->LoadSchema()) << S.Load->ErrorMsg().toStdString();
    EXPECT_TRUE(S.Alerts().isEmpty()) << S.Alerts().join(u'\n').toStdString();
    // The path is built from the case: a privileged data load compares with
    // statements_data_privileged.txt in the folder of its level. One changed, added or moved
    // statement is enough to fail it.
    EXPECT_GOLDEN(QStringLiteral("oracle"),
                  QStringLiteral("load/%1/statements_%2%3.txt")
                      .arg(QLatin1String(C.Level), C.ForData ? QLatin1String("data") : QLatin1String("schema"),
                           C.Privileged ? QLatin1String("_privileged") : QLatin1String("")),
                  S.Scripted->Asked().join(u'\n') + u'\n');
    ASSERT_NE(S.Schema(), nullptr);
    // The same counts hold for all cases: neither the load kind nor the privileges may change
    // which objects are found, only how they are asked for.
    EXPECT_EQ(S.Schema()->Tables()->Count(), 3);
    EXPECT_EQ(S.Schema()->Views()->Count(), 1);
    EXPECT_EQ(S.Schema()->SchemasList, QStringLiteral("HR,SCOTT"));
}

// Makes four cases for each level, two load kinds times two privilege settings. A case keeps only
// the pointer to the folder name, so that text must outlive the registered tests.
std::vector<TStatementsCase> StatementCases() {
    std::vector<TStatementsCase> Cases;
    for (const TOracleLevel& L : OracleLevels())
        for (bool ForData : {false, true})
            for (bool Privileged : {false, true})
                Cases.push_back({L.Folder, ForData, Privileged});
    return Cases;
}

INSTANTIATE_TEST_SUITE_P(Levels, OracleLoadDriverStatements, testing::ValuesIn(StatementCases()),
                         [](const testing::TestParamInfo<TStatementsCase>& I) {
                             return std::string(I.param.Level) + (I.param.ForData ? "_data" : "_schema") +
                                    (I.param.Privileged ? "_privileged" : "");
                         });

struct TEntryCase {
    const char* Name;
    const char* Version;
    bool ForData;
    // Compared with ClassName() of the schema the load made. The data load expects TOracleSchema
    // even for a version 19 server, where the full load expects TOracle12Schema.
    const char* SchemaClass;
};

void PrintTo(const TEntryCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class OracleLoadDriverEntry : public testing::TestWithParam<TEntryCase> {};

TEST_P(OracleLoadDriverEntry, MakesTheSchemaOfTheServerLevel) {
    const TEntryCase& C = GetParam();
    TOracleScene S;
    S.Version(QLatin1String(C.Version));
    // The tests that script their own version pass false here; those that leave the version to the
    // scene call UseFull without an argument.
    S.UseFull(false);
    ASSERT_TRUE(C.ForData ? S.Load->LoadDataSchema() : S.Load->LoadSchema());
    ASSERT_NE(S.Load->Schema(), nullptr);
    EXPECT_EQ(S.Load->Schema()->ClassName(), QLatin1String(C.SchemaClass));
    EXPECT_EQ(S.Schema()->ServerName, QStringLiteral("h"));
    EXPECT_EQ(S.Schema()->DatabaseName, QStringLiteral("ORCL"));
    // The connection has flags of the same names, filled by its permission check; here they are
    // read from the finished schema.
    EXPECT_TRUE(S.Schema()->SelectAnyTable);
    EXPECT_TRUE(S.Schema()->SelectCatalogRole);
    EXPECT_FALSE(S.Schema()->DBARole);
    // Asserted because the next line reads index 1, the second of the two schemas.
    ASSERT_EQ(S.Schema()->Schemas()->Count(), 2);
    EXPECT_EQ(S.Schema()->Schemas()->Item<TOraDBSchema>(1)->SchemaName, QStringLiteral("SCOTT"));
}

INSTANTIATE_TEST_SUITE_P(Cases, OracleLoadDriverEntry,
                         testing::Values(TEntryCase{"v11_2", "11.2.0.4.0", false, "TOracle11Schema"},
                                         TEntryCase{"v12", "12.2.0.1.0", false, "TOracle12Schema"},
                                         TEntryCase{"v18", "18.3.0.0.0", false, "TOracle12Schema"},
                                         TEntryCase{"v19", "19.0.0.0.0", false, "TOracle12Schema"},
                                         TEntryCase{"data19", "19.0.0.0.0", true, "TOracleSchema"}),
                         [](const testing::TestParamInfo<TEntryCase>& I) { return std::string(I.param.Name); });

// The version text 21.3.0.0.0 maps to svoNA. The load still asks for the privileges, then gives up
// with one alert and makes no schema.
TEST(OracleLoadDriver, UnsupportedServerEndsBothEntryPointsAfterThePermissionCheck) {
    for (bool ForData : {false, true}) {
        TOracleScene S;
        S.Version(QStringLiteral("21.3.0.0.0"));
        S.UseFull(false);
        EXPECT_FALSE(ForData ? S.Load->LoadDataSchema() : S.Load->LoadSchema());
        ASSERT_EQ(S.Load->SchemaAlerts()->Count(), 1);
        const TAlertListItem* A = S.Load->SchemaAlerts()->AlertItem(0);
        EXPECT_EQ(A->Msg, QStringLiteral("Within:schema list - Unable to re-open server connection after checking "
                                         "permissions"));
        EXPECT_EQ(A->AlertType, esBad);
        EXPECT_EQ(S.Load->Schema(), nullptr);
        EXPECT_TRUE(S.Scripted->Asked().contains(QStringLiteral("Select privilege From sys.user_sys_privs")));
    }
}

TEST(OracleLoadDriver, FailedPermissionCheckEndsTheLoad) {
    TOracleScene S;
    S.Version(QStringLiteral("12.2.0.1.0"));
    S.Fail({QStringLiteral("Select privilege"), QStringLiteral("From sys.user_sys_privs")},
           QStringLiteral("ORA-00942: table or view does not exist"));
    EXPECT_FALSE(S.Load->LoadSchema());
    // The alert carries a fixed text instead of the server's ORA-00942, and no step name stands
    // after "Within:", unlike the alerts of later steps.
    EXPECT_EQ(S.Alerts(), QStringList{QStringLiteral("Within: - Not Enough Permissions")});
}

TEST(OracleLoadDriver, FailingTablesQueryEndsTheLoadFalseWithTheServersText) {
    TOracleScene S;
    // Scripts for the same statement are used in the order they were added, so this failure has to
    // come before UseFull adds its own answers.
    S.Fail(S.Statement(QStringLiteral("Select tbls.table_name")), QStringLiteral("ORA-00904: invalid identifier"));
    S.UseFull();
    EXPECT_FALSE(S.Load->LoadSchema());
    EXPECT_EQ(S.Load->ErrorMsg(), QStringLiteral("ORA-00904: invalid identifier"));
    ASSERT_EQ(S.Load->SchemaAlerts()->Count(), 1);
    EXPECT_EQ(S.Load->SchemaAlerts()->AlertItem(0)->Msg,
              QStringLiteral("Within:Load Tables - ORA-00904: invalid identifier"));
    EXPECT_EQ(S.Load->SchemaAlerts()->AlertItem(0)->AlertType, esBad);
    // The failing query is also the last one asked, which shows that no later step ran.
    EXPECT_TRUE(S.Scripted->Asked().last().startsWith(QStringLiteral("Select tbls.table_name")));
}

TEST(OracleLoadDriver, StopAnswersFalseAndReadsNoFurther) {
    TOracleScene S;
    S.UseFull();
    // The flag is set from inside the load, at its first progress report. The handler refers to S,
    // so the scene must live as long as the load runs.
    S.Load->OnProcess = [&S](const QString&, int, int, TRunStatus) { S.Load->StopLoad = true; };
    EXPECT_FALSE(S.Load->LoadSchema());
    EXPECT_EQ(S.Load->ErrorMsg(), QStringLiteral("Cancelled by user"));
    for (const QString& Asked : S.Scripted->Asked())
        EXPECT_FALSE(Asked.startsWith(QStringLiteral("Select vws.view_name")));
}

TEST(OracleLoadDriver, TableSwitchedOffLoadsNoTablesAndNoColumns) {
    TOracleScene S;
    // no clusters either: their columns would be read
    S.Answer(S.Statement(QStringLiteral("Select null as owner, c.cluster_name, c.tablespace_name")),
             {QStringLiteral("owner WideString")}, {});
    S.UseFull();
    S.Conn->WriteObjFilter(QStringLiteral("{Table}"));
    ASSERT_TRUE(S.Load->LoadSchema());
    EXPECT_EQ(S.Schema()->Tables()->Count(), 0);
    // A count of zero would also come out if the rows were read and then dropped, so the
    // statements themselves must be missing.
    for (const QString& Asked : S.Scripted->Asked()) {
        EXPECT_FALSE(Asked.startsWith(QStringLiteral("Select tbls.table_name")));
        EXPECT_FALSE(Asked.startsWith(QStringLiteral("Select cols.owner, cols.table_name")));
    }
    EXPECT_EQ(S.Schema()->Views()->Count(), 1);
}

struct TFilterCase {
    const char* Name;
    const char* Value;
    const char* Stored;
};

void PrintTo(const TFilterCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class OracleLoadDriverSchemaFilter : public testing::TestWithParam<TFilterCase> {};

TEST_P(OracleLoadDriverSchemaFilter, StoresOnlyWellFormedLiterals) {
    // Storing a filter needs no connection, so the loader is made without one.
    TOracleLoad Load(nullptr);
    Load.WriteSchemaFilter(QString::fromUtf8(GetParam().Value));
    EXPECT_EQ(Load.SchemaFilter(), QString::fromUtf8(GetParam().Stored));
}

// A plain list is split at its commas and each item quoted, while a list of well-formed literals
// is kept as it is, blank after the comma included. Other text becomes a literal with its
// apostrophes doubled: O'BRIEN gives 'O''BRIEN', and a text with a stray quote and bracket stays
// inside one literal.
INSTANTIATE_TEST_SUITE_P(Cases, OracleLoadDriverSchemaFilter,
                         testing::Values(TFilterCase{"CommaList", "SCOTT,HR", "'SCOTT','HR'"},
                                         TFilterCase{"Quoted", "'SCOTT'", "'SCOTT'"},
                                         TFilterCase{"QuotedList", "'SCOTT', 'O''BRIEN'", "'SCOTT', 'O''BRIEN'"},
                                         TFilterCase{"Apostrophe", "O'BRIEN", "'O''BRIEN'"},
                                         TFilterCase{"Injection", "A') OR 1=1 --", "'A'') OR 1=1 --'"},
                                         TFilterCase{"Empty", "", ""}),
                         [](const testing::TestParamInfo<TFilterCase>& I) { return std::string(I.param.Name); });

TEST(OracleLoadDriver, StepsHoldEachPlaceOnce) {
    for (bool ForData : {false, true}) {
        std::set<int> Seen;
        int Last = 0;
        for (const TOracleLoadStep* Step : TOracleLoad::StepsOf(ForData)) {
            const int Pos = ForData ? Step->DataPos : Step->SchemaPos;
            EXPECT_TRUE(Seen.insert(Pos).second) << Step->Name;
            EXPECT_GT(Pos, Last);
            Last = Pos;
        }
        EXPECT_EQ(int(Seen.size()), ForData ? 28 : 34);
        // The positions are distinct, rising and above zero. If the highest also equals their
        // number, they run from 1 to 28 or 34 without a gap.
        EXPECT_EQ(*Seen.rbegin(), int(Seen.size()));
    }
}

TEST(OracleLoadDriver, DefinitionsComeFromTheRegisteredFiller) {
    int Calls = 0;
    SetOracleFillSchemaDefs([&Calls](TSchema* S, TOptions*, TMapList*) {
        ++Calls;
        EXPECT_NE(dynamic_cast<TOracleSchema*>(S), nullptr);
    });
    TOracleScene S;
    S.UseFull();
    // EXPECT rather than ASSERT, so that the next line is reached after a failure too. The
    // registered filler outlives the scene and holds a reference to the local Calls, so it must be
    // taken out before the test ends.
    EXPECT_TRUE(S.Load->LoadSchema());
    SetOracleFillSchemaDefs(nullptr);
    EXPECT_EQ(Calls, 1);
}

TEST(OracleLoadDriver, CompatibilityLevelReplacesTheServerVersion) {
    TOracleScene S;
    S.Version(QStringLiteral("19.0.0.0.0"));
    const QStringList Compat{QStringLiteral("Select value From sys.V$PARAMETER Where name = 'compatible'")};
    // One statement gets two scripts, used in turn. The first call reads 11.2.0.0.0 and gives
    // svo11_2i although the server is 19; the second call fails and falls back to the server
    // version, svo19.
    S.Answer(Compat, {QStringLiteral("value WideString")}, {QStringLiteral("\"11.2.0.0.0\"")});
    S.Fail(Compat, QStringLiteral("ORA-00942: table or view does not exist"));
    EXPECT_EQ(S.Load->DBCompatLevel(), svo11_2i);
    EXPECT_EQ(S.Load->DBCompatLevel(), svo19);
    // With no service name there is nothing to connect to, and the answer is svoNA rather than the
    // version found before.
    S.Settings.WriteServiceName(QString());
    EXPECT_EQ(S.Load->DBCompatLevel(), svoNA);
}

} // namespace
