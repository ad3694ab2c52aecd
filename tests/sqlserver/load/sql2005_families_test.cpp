/*
 * Tests the driver side of the SQL Server loader: which families run and in what order, what the
 * option predicates answer, and how one family query is framed. The sequence tests are pure: they
 * turn a version and a few flags into facts and compare the family names that come back. The other
 * tests build a scene with a scripted connection, give the load a schema to fill where needed,
 * record answers or name a fixture, and call a single step. A statement without a recorded answer
 * fails, and several tests use that to reach the error path. The last part opens up RunFamily
 * through a small subclass to check counting, filtering, progress and failure on made-up queries.
 */
#include "sqlserver/load/sql2005_load.h"

#include "core/model/permission.h"
#include "platform/dac/db_query.h"
#include "schema/mapper/data_map_list.h"
#include "schema/sqlserver/sqlserver_code.h"
#include "schema/sqlserver/sqlserver_objects.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "schema/sqlserver/sqlserver_table.h"
#include "tests/sqlserver/load/sql2005_load_support.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// ---- the family table

struct TSequenceCase {
    const char* Name;
    // Chooses between the two family tables: true takes the data load's, false the schema load's.
    bool DataLoad;
    TSQL2005FamilyFacts Facts;
    // Names that have to be in the sequence. This list and the next are samples, so a family found
    // in neither goes unnoticed here; the full order is pinned for one level further down.
    QStringList Runs;
    QStringList Skips;
};

void PrintTo(const TSequenceCase& C, std::ostream* Os) {
    *Os << C.Name;
}

// Derives the Azure flag from the version and lets tables and views share one switch. Facts(sv19,
// false) is an on-premises level with neither tables nor views; flags not set here keep their
// defaults.
TSQL2005FamilyFacts Facts(TSQLServerVersion V, bool Tables = true) {
    TSQL2005FamilyFacts F;
    F.Version = V;
    F.IsAzure = V == svAZ || V == svAZ12;
    F.HasTables = Tables;
    F.HasViews = Tables;
    return F;
}

// Works on a copy and returns it, so a case can switch on one flag in place: With(Facts(sv19),
// &TSQL2005FamilyFacts::IsPublisher) is the plain sv19 set plus that flag.
TSQL2005FamilyFacts With(TSQL2005FamilyFacts F, bool TSQL2005FamilyFacts::*Flag) {
    F.*Flag = true;
    return F;
}

// Used for presence and absence in the cases and, in this very order, in the full sequence test,
// so the order of the names matters. It has to be defined above the case table, because objects in
// one source file are initialised in the order of their definition.
const QStringList KBroker = {"FetchMessageTypes",       "FetchContracts",      "FetchQueues",
                             "FetchServices",           "FetchRoutes",         "FetchRemoteServiceBindings",
                             "FetchCertificates",       "FetchAsymmetricKeys", "FetchSymmetricKeys",
                             "FetchEventNotifications", "FetchDiagrams",       "FetchPartitionFunctions",
                             "FetchPartitionSchemes"};

// The first list is taken by value and appended to, so neither argument changes and the shared
// block can be used again and again.
QStringList Plus(QStringList A, const QStringList& B) {
    return A << B;
}

class Sql2005DriverSequence : public testing::TestWithParam<TSequenceCase> {};

// Membership alone is tested here. No scene or connection is needed, because the sequence is
// computed from the family table and the facts.
TEST_P(Sql2005DriverSequence, GatesPickTheFamilies) {
    const TSequenceCase& C = GetParam();
    const QStringList Sequence = TSQL2005Load::FamilySequence(
        C.DataLoad ? TSQL2005Load::DataFamilies() : TSQL2005Load::SchemaFamilies(), C.Facts);
    for (const QString& Name : C.Runs)
        EXPECT_TRUE(Sequence.contains(Name)) << Name.toStdString();
    for (const QString& Name : C.Skips)
        EXPECT_FALSE(Sequence.contains(Name)) << Name.toStdString();
}

// Some cases come in pairs that show one flag acting differently in the two loads.
// IgnoreStatistics drops FetchStatistics from the schema load, but DataSql2012 sets the same flag
// and still expects it. Without tables the schema load keeps FetchColumns, while the data load
// drops it. For dependencies, sv9 and both Azure levels use FetchSQLDependencies, and sv10 and
// sv11 use FetchExpressionDependencies.
const TSequenceCase KSequenceCases[] = {
    {"Sql2005",
     false,
     Facts(sv9),
     Plus({"FetchNumberedProcedures", "FetchCLRFunctions", "FetchSQLDependencies", "FetchProperties"}, KBroker),
     {"FetchTableTypes", "FetchSpatialIndexes", "FetchStoplists", "FetchExpressionDependencies", "FetchSequences",
      "FetchFileTables", "ResolveTemporalTables", "FetchSystemTables", "FetchReplication"}},
    {"Azure",
     false,
     Facts(svAZ),
     {"FetchTableTypes", "FetchSpatialIndexes", "FetchSQLDependencies", "FetchSynonyms", "FetchPermissions"},
     Plus({"FetchNumberedProcedures", "FetchCLRFunctions", "FetchCLRTriggers", "FetchFullTextIndexes",
           "FetchAssemblies", "FetchProperties", "FetchStoplists", "FetchSequences", "FetchExpressionDependencies"},
          KBroker)},
    {"Sql2008",
     false,
     Facts(sv10),
     {"FetchStoplists", "FetchPlanGuides", "FetchBrokerPriorities", "FetchExpressionDependencies"},
     {"FetchSQLDependencies", "FetchSequences", "FetchSearchPropertyLists", "FetchFileTables",
      "FetchColumnEncryptionKeys"}},
    {"Azure12",
     false,
     Facts(svAZ12),
     {"FetchSequences", "FetchColumnEncryptionKeys", "FetchSecurityPolicies", "ResolveTemporalTables",
      "FetchSQLDependencies", "FetchCLRFunctions", "FetchProperties"},
     Plus({"FetchStoplists", "FetchPlanGuides", "FetchBrokerPriorities", "FetchFileTables", "FetchSearchPropertyLists",
           "FetchNumberedProcedures", "FetchExpressionDependencies"},
          KBroker)},
    {"Sql2012",
     false,
     Facts(sv11),
     {"FetchSequences", "FetchSearchPropertyLists", "FetchFileTables", "FetchExpressionDependencies"},
     {"FetchColumnEncryptionKeys", "FetchSecurityPolicies", "ResolveTemporalTables"}},
    {"Sql2014", false, Facts(sv14), {"FetchSequences", "FetchFileTables"}, {"ResolveTemporalTables"}},
    {"Sql2016",
     false,
     Facts(sv16),
     {"FetchColumnEncryptionKeys", "FetchSecurityPolicies", "ResolveTemporalTables"},
     {}},
    {"Sql2017", false, Facts(sv17), {"ResolveTemporalTables"}, {}},
    {"Sql2019", false, Facts(sv19), {"ResolveTemporalTables", "FetchStatistics"}, {"FetchSystemTables"}},
    {"SystemTables", false, With(Facts(sv19), &TSQL2005FamilyFacts::LoadSystemDatabases), {"FetchSystemTables"}, {}},
    {"IgnoreStatistics", false, With(Facts(sv19), &TSQL2005FamilyFacts::IgnoreStatistics), {}, {"FetchStatistics"}},
    {"NoTables",
     false,
     Facts(sv19, false),
     {"FetchColumns", "FetchSynonyms"},
     {"FetchFullTextIndexes", "FetchForeignKeys"}},
    {"Publisher", false, With(Facts(sv19), &TSQL2005FamilyFacts::IsPublisher), {"FetchReplication"}, {}},
    // An on-premises level reached through an Azure connection skips the Service Broker block.
    {"AzureConnection",
     false,
     With(Facts(sv19), &TSQL2005FamilyFacts::IsAzure),
     {"FetchCLRFunctions"},
     Plus({"FetchNumberedProcedures"}, KBroker)},
    {"DataSql2005",
     true,
     Facts(sv9),
     {"FetchSchemas", "FetchSQLDependencies", "SortSchema", "FetchViewColumns"},
     {"FetchProcedures", "FetchFunctions", "FetchSequences", "FetchFileTables", "FetchSynonyms"}},
    {"DataAzure",
     true,
     Facts(svAZ),
     {"FetchTableTypes", "FetchSQLDependencies"},
     {"FetchCLRTriggers", "FetchAssemblies", "FetchProperties", "FetchFullTextIndexes"}},
    {"DataSql2012",
     true,
     With(Facts(sv11), &TSQL2005FamilyFacts::IgnoreStatistics),
     {"FetchFileTables", "FetchExpressionDependencies", "FetchStatistics"},
     {"FetchSQLDependencies"}},
    {"DataNoTables",
     true,
     Facts(sv19, false),
     {"FetchDefaults"},
     {"FetchColumns", "FetchViewColumns", "FetchForeignKeys"}},
};

INSTANTIATE_TEST_SUITE_P(Levels, Sql2005DriverSequence, testing::ValuesIn(KSequenceCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// Full equality catches a family that is added, dropped or moved, which the sampled lists above
// cannot. With the default flags of sv19 the system tables, the replication step and the older
// dependency query are absent, and the shared block sits between the assemblies and the stoplists.
TEST(Sql2005DriverSequence, TheSchemaLoadOrderOfALaterLevel) {
    const QStringList Sequence = TSQL2005Load::FamilySequence(TSQL2005Load::SchemaFamilies(), Facts(sv19));
    const QStringList Expected =
        Plus(Plus({"LoadTables",
                   "FetchTableTypes",
                   "FetchColumns",
                   "FetchDefaults",
                   "FetchRules",
                   "FetchViews",
                   "FetchIndexesAndConstraints",
                   "FetchStatistics",
                   "FetchSpatialIndexes",
                   "FetchCheckConstraints",
                   "FetchXMLSchemaCollections",
                   "FetchUDTs",
                   "FetchProcedures",
                   "FetchNumberedProcedures",
                   "FetchFunctions",
                   "FetchCLRFunctions",
                   "FetchTriggers",
                   "FetchCLRTriggers",
                   "FetchUsers",
                   "FetchRoles",
                   "FetchFullTextIndexes",
                   "FetchForeignKeys",
                   "FetchSynonyms",
                   "FetchAssemblies"},
                  KBroker),
             {"FetchStoplists", "FetchPlanGuides", "FetchBrokerPriorities", "FetchExpressionDependencies",
              "FetchSequences", "FetchSearchPropertyLists", "FetchFileTables", "FetchColumnEncryptionKeys",
              "FetchSecurityPolicies", "ResolveTemporalTables", "FetchProperties", "FetchPermissions"});
    EXPECT_EQ(Sequence, Expected);
    // The Service Broker block keeps its own order, event notifications after the keys.
    EXPECT_LT(Sequence.indexOf("FetchSymmetricKeys"), Sequence.indexOf("FetchEventNotifications"));
}

// The names are gathered in table order, so the test fails both when a family changes its Ends
// flag and when two of the listed ones swap places. In the data table the flag has to be off for
// FetchFileTables and on for the rest.
TEST(Sql2005DriverSequence, OnlyTheLateFamiliesAreIgnored) {
    QStringList Ignored;
    for (const TSQL2005Family& F : TSQL2005Load::SchemaFamilies())
        if (!F.Ends) Ignored << QLatin1String(F.Name);
    EXPECT_EQ(Ignored,
              QStringList({"FetchSequences", "FetchSearchPropertyLists", "FetchFileTables", "FetchColumnEncryptionKeys",
                           "FetchSecurityPolicies", "ResolveTemporalTables", "FetchReplication"}));
    for (const TSQL2005Family& F : TSQL2005Load::DataFamilies())
        EXPECT_EQ(F.Ends, QLatin1String(F.Name) != QLatin1String("FetchFileTables")) << F.Name;
}

// ---- predicates and the system-object clause

struct TPredicateCase {
    const char* Name;
    OptionTypes::TOptionsType Kind; // otNone: no options
    // The single setter to switch on after the others were cleared; null leaves them all off.
    void (TBaseTableOptions::*Set)(bool);
    // Want check, indexes, foreign keys, any indexes; ignores indexes, compression, file groups.
    const char* Answers;
};

void PrintTo(const TPredicateCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class Sql2005DriverPredicates : public testing::TestWithParam<TPredicateCase> {};

TEST_P(Sql2005DriverPredicates, AnswerFromTheTableOptions) {
    const TPredicateCase& C = GetParam();
    TSql2005Scene Scene(sv16);
    // Declared outside the branch because the load is given a plain pointer to it, which has to
    // stay valid until the predicates below have been asked.
    TOptions Options;
    if (C.Kind == OptionTypes::otNone) {
        Scene.Load->LoadOptions = nullptr;
    } else {
        // The kind is written before the table options are fetched and cleared, because choosing a
        // kind brings its own defaults with it.
        Options.WriteOptionsType(C.Kind);
        TBaseTableOptions* T = Options.ReadTableOptions();
        // From a clean slate: the defaults of a kind ignore some of these already.
        for (auto Clear :
             {&TBaseTableOptions::SetIgnoreCheckConstraints, &TBaseTableOptions::SetIgnoreIndexesAndConstraints,
              &TBaseTableOptions::SetIgnoreAllIndexesAndConstraints, &TBaseTableOptions::SetIgnoreForeignKeys,
              &TBaseTableOptions::SetIgnoreDataCompression, &TBaseTableOptions::SetIgnoreFileGroups})
            (T->*Clear)(false);
        if (C.Set) (T->*C.Set)(true);
        Scene.Load->LoadOptions = &Options;
    }
    const TSQL2005Load& L = *Scene.Load;
    // Each arg call fills the lowest marker still open, so the order of the calls is the order of
    // the digits. With indexes ignored the result is "1011 100": the second want turns to 0 and
    // the first ignore to 1.
    const QString Got = QString::fromLatin1("%1%2%3%4 %5%6%7")
                            .arg(int(L.WantCheckConstraints()))
                            .arg(int(L.WantIndexesAndConstraints()))
                            .arg(int(L.WantForeignKeys()))
                            .arg(int(L.WantAnyIndexesAndConstraints()))
                            .arg(int(L.IgnoresIndexesAndConstraints()))
                            .arg(int(L.IgnoresDataCompression()))
                            .arg(int(L.IgnoresFileGroups()));
    EXPECT_EQ(Got.toStdString(), C.Answers);
}

// The two index options differ. The plain one leaves the fourth answer at 1 and turns the first
// ignore on, giving "1011 100"; the one for all indexes clears the second and fourth answers and
// leaves the ignores at 0, giving "1010 000". The last two rows set an option under another kind
// of comparison and expect the answers of no options at all.
const TPredicateCase KPredicateCases[] = {
    {"NoOptions", OptionTypes::otNone, nullptr, "1111 000"},
    {"Defaults", OptionTypes::otSSComp, nullptr, "1111 000"},
    {"Checks", OptionTypes::otSSComp, &TBaseTableOptions::SetIgnoreCheckConstraints, "0111 000"},
    {"Indexes", OptionTypes::otSSComp, &TBaseTableOptions::SetIgnoreIndexesAndConstraints, "1011 100"},
    {"AllIndexes", OptionTypes::otSSComp, &TBaseTableOptions::SetIgnoreAllIndexesAndConstraints, "1010 000"},
    {"ForeignKeys", OptionTypes::otSSComp, &TBaseTableOptions::SetIgnoreForeignKeys, "1101 000"},
    {"Compression", OptionTypes::otSSComp, &TBaseTableOptions::SetIgnoreDataCompression, "1111 010"},
    {"FileGroups", OptionTypes::otSSComp, &TBaseTableOptions::SetIgnoreFileGroups, "1111 001"},
    {"OracleFileGroups", OptionTypes::otOraComp, &TBaseTableOptions::SetIgnoreFileGroups, "1111 000"},
    {"MySQLCompression", OptionTypes::otMySQLComp, &TBaseTableOptions::SetIgnoreDataCompression, "1111 000"},
};

INSTANTIATE_TEST_SUITE_P(Options, Sql2005DriverPredicates, testing::ValuesIn(KPredicateCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(Sql2005DriverPredicates, SystemObjectFilterInBothForms) {
    TSql2005Scene Scene(sv16);
    auto Owned = std::make_unique<TSQL2016Schema>();
    // A plain pointer is kept because the schema's ownership moves to the load in the next step,
    // and the test still has to change a flag on it.
    TSQL2016Schema* S = Owned.get();
    Scene.Load->WriteSchema(std::move(Owned));
    TDbQuery* Q = Scene.Load->Q();
    // The filter is appended to whatever the query already holds, so the text is cleared before
    // each form is built.
    Q->SQL().clear();
    Scene.Load->AddSystemObjectFilter("tbl");
    EXPECT_EQ(Q->SQL(),
              QStringList({"And CAST(Case When tbl.is_ms_shipped = 1 Then 1",
                           "When (Select major_id From sys.extended_properties WITH (NOLOCK) Where major_id = "
                           "tbl.object_id And minor_id = 0 And class = 1 ",
                           "And name = N'microsoft_database_tools_support') IS Not Null Then 1 Else 0 End "
                           "AS bit) = 0"}));
    Q->SQL().clear();
    S->FIgnoreExtendedProperties = true;
    Scene.Load->AddSystemObjectFilter("tbl");
    EXPECT_EQ(Q->SQL(), QStringList({"And CAST(Case When tbl.is_ms_shipped = 1 Then 1", "Else 0 end AS bit) = 0"}));
    Q->SQL().clear();
    // This switch wins over the shorter form, whose flag is still set: with system objects wanted,
    // no clause is added.
    Scene.S.Settings.WriteLoadSystemDatabases(true);
    Scene.Load->AddSystemObjectFilter("tbl");
    EXPECT_TRUE(Q->SQL().isEmpty());
}

TEST(Sql2005DriverPredicates, ThreadShowMsgHandsTheTextOnWithoutWaiting) {
    TSql2005Scene Scene(sv16);
    Scene.Load->ThreadShowMsg("nobody listens"); // no hook: nothing happens
    QStringList Seen;
    // The hook outlives the scope that installs it and the lambda refers to a local list. It is
    // therefore taken out again before the test ends; otherwise a later notice would write to a
    // list that is gone.
    InstallLoadNoticeHook([&](const QString& Caption, const QString& Msg) { Seen << Caption << Msg; });
    Scene.Load->ThreadShowMsg("Error at 3");
    InstallLoadNoticeHook({});
    EXPECT_EQ(Seen, QStringList({"Alert", "Error at 3"}));
}

// ---- data spaces

TEST(Sql2005DriverDataSpaces, TheDefaultFileGroupFollowsTheCompareOptions) {
    // The three cases separate two reasons for the same result: PRIMARY comes out when the options
    // ignore the default file group and also when there are no options. With options that compare
    // it, the name stays empty.
    const struct {
        const char* Name;
        bool Options;
        bool IgnoreDefault;
        const char* Expected;
    } Cases[] = {
        {"Compared", true, false, ""}, {"Ignored", true, true, "PRIMARY"}, {"NoOptions", false, false, "PRIMARY"}};
    for (const auto& C : Cases) {
        TSql2005Scene Scene(sv16);
        Scene.Use("data_spaces.fixture");
        Scene.Load->WriteSchema(std::make_unique<TSQL2016Schema>());
        auto* S = dynamic_cast<TSQL2016Schema*>(Scene.Load->Schema());
        if (!C.Options) Scene.Load->LoadOptions = nullptr;
        // Written to the scene's own options, which the load follows unless its pointer was
        // cleared just above. In the case without options the setting therefore has no effect.
        dynamic_cast<TSQLSvrCompareOptions*>(Scene.Options.ReadCompareOptions())
            ->SetIgnoreDefaultFileGroup(C.IgnoreDefault);
        EXPECT_TRUE(Scene.Load->FetchDataSpaces());
        EXPECT_EQ(S->FDefaultFileGroup, C.Expected) << C.Name;
        QStringList Codes;
        for (TPersistent* Item : *S->ReadFileSpaces())
            Codes << dynamic_cast<TSQLFileSpace*>(Item)->TypeCode;
        // The file spaces are listed in the same order in all three cases, so the options touch
        // the default file group and not the list.
        EXPECT_EQ(Codes, QStringList({"FG", "FG", "FD", "FX"})) << C.Name;
    }
}

// The answer is true although the statement failed, so the load can go on. The failure shows in
// the alert, and the default file group reads PRIMARY even though no row arrived.
TEST(Sql2005DriverDataSpaces, AFailureNeverStopsTheLoad) {
    TSql2005Scene Scene(sv16);
    Scene.Load->WriteSchema(std::make_unique<TSQL2016Schema>());
    EXPECT_TRUE(Scene.Load->FetchDataSpaces()); // no record: the statement fails
    ASSERT_EQ(Scene.Load->SchemaAlerts()->Count(), 1);
    EXPECT_EQ(Scene.Load->SchemaAlerts()->AlertItem(0)->ObjectName, "File Data Spaces");
    EXPECT_EQ(dynamic_cast<TSQL2016Schema*>(Scene.Load->Schema())->FDefaultFileGroup, "PRIMARY");
}

TEST(Sql2005DriverDataSpaces, FileTables) {
    TSql2005Scene Scene(sv16);
    Scene.Use("file_tables_two.fixture");
    Scene.Load->WriteSchema(std::make_unique<TSQL2016Schema>());
    auto* S = dynamic_cast<TSQL2016Schema*>(Scene.Load->Schema());
    ASSERT_TRUE(Scene.Load->FetchFileTables());
    ASSERT_EQ(S->ReadFileTables()->Count(), 2);
    auto* Docs = S->ReadFileTables()->Item<TSQLFileTable>(0);
    EXPECT_EQ(Docs->DisplayName(), "dbo.Documents");
    EXPECT_EQ(Docs->Directory, "docs");
    EXPECT_EQ(Docs->Filestream, "FileStreamGroup");
    EXPECT_TRUE(Docs->IsEnabled);
    // The second row leaves filestream and collation empty, and neither gap files an alert.
    auto* Scans = S->ReadFileTables()->Item<TSQLFileTable>(1);
    EXPECT_TRUE(Scans->Filestream.isEmpty());
    EXPECT_TRUE(Scans->FTCollation.isEmpty());
    EXPECT_FALSE(Scans->IsEnabled);
    EXPECT_EQ(Scene.Load->SchemaAlerts()->Count(), 0);
}

TEST(Sql2005DriverDataSpaces, FileTablesFollowTheObjectFilter) {
    TSql2005Scene Scene(sv16);
    Scene.Load->WriteSchema(std::make_unique<TSQL2016Schema>());
    // The family switch works inside quotes too: the call answers true and no statement is asked.
    Scene.S.Conn->WriteObjFilter("\"{File Table}\"");
    EXPECT_TRUE(Scene.Load->FetchFileTables());
    EXPECT_TRUE(Scene.S.Scripted->Asked().isEmpty());
    Scene.S.Conn->WriteObjFilter("Doc%");
    // Taken from the connection with the same two columns the load uses, so the test does not
    // depend on how the filter is worded.
    const QString Filter = Scene.S.Conn->GetObjFilterQuery("st.name", "sh.name");
    ASSERT_FALSE(Filter.isEmpty());
    EXPECT_FALSE(Scene.Load->FetchFileTables()); // no record for the filtered statement: a failure
    // A statement is kept in the asked list even when it has no answer, which lets the test look
    // at its text after the failure. The filter has to open the WHERE clause and stand before the
    // ordering.
    EXPECT_TRUE(Scene.S.Scripted->Asked().last().contains(" WHERE " + Filter + " Order By ft.object_id"));
    EXPECT_EQ(Scene.Load->SchemaAlerts()->AlertItem(0)->ObjectName, "File Tables");
}

// ---- schemas and sequences

QStringList SystemSchemas(const TSQLSvrSchema& S) {
    QStringList Names;
    // Collects names in the order of the schema list, so the comparisons further down also check
    // that order.
    for (TPersistent* Item : *S.ReadSchemas())
        if (dynamic_cast<TDBSchema*>(Item)->IsSystem) Names << dynamic_cast<TDBSchema*>(Item)->SchemaName;
    return Names;
}

TEST(Sql2005DriverSchemas, SystemSchemasAndNameLists) {
    TSql2005Scene Scene(sv16);
    Scene.Use("schemas.fixture");
    // Set before the fetch, because whether dbo counts as a system schema is decided while the
    // rows are read.
    Scene.Options.ReadCompareOptions()->SetIgnoreDBO(false);
    Scene.Load->WriteSchema(std::make_unique<TSQL2016Schema>());
    auto* S = dynamic_cast<TSQL2016Schema*>(Scene.Load->Schema());
    ASSERT_TRUE(Scene.Load->FetchSchemas());
    EXPECT_EQ(S->SchemasList, "dbo,Sales");
    // dbo is a user schema under SQL Server compare options that do not ignore it.
    EXPECT_EQ(SystemSchemas(*S), QStringList({"db_owner", "guest", "INFORMATION_SCHEMA", "sys"}));
    // The lookup list holds system and user schemas alike, in lower case and sorted, whereas
    // SchemasList keeps the original case and names the user schemas. The function map has to
    // receive the same lookup list.
    const QStringList Lower = {"db_owner", "dbo", "guest", "information_schema", "sales", "sys"};
    EXPECT_EQ(Scene.Load->SchemaList(), Lower);
    EXPECT_EQ(S->FuncMapList->SchemaList(), Lower);
    // A schema can come without a principal; the field stays empty and no alert is filed, as the
    // next line checks.
    EXPECT_TRUE(dynamic_cast<TDBSchema*>(S->ReadSchemas()->Items(4))->Principal.isEmpty());
    EXPECT_EQ(Scene.Load->SchemaAlerts()->Count(), 0);
}

// One case for each way dbo stays a system schema: no options, options of a kind other than
// otSSComp, and otSSComp options that ignore dbo. The test before this one covers the remaining
// combination.
TEST(Sql2005DriverSchemas, DboStaysSystemUnlessSqlServerCompareOptionsKeepIt) {
    for (const auto Kind : {OptionTypes::otNone, OptionTypes::otOraSSComp, OptionTypes::otSSComp}) {
        TSql2005Scene Scene(sv16);
        TOptions Other;
        if (Kind == OptionTypes::otSSComp) {
            Scene.Options.ReadCompareOptions()->SetIgnoreDBO(true);
        } else if (Kind == OptionTypes::otNone) {
            Scene.Load->LoadOptions = nullptr;
        } else {
            Other.WriteOptionsType(Kind);
            Scene.Load->LoadOptions = &Other;
        }
        Scene.Use("schemas.fixture");
        Scene.Load->WriteSchema(std::make_unique<TSQL2016Schema>());
        ASSERT_TRUE(Scene.Load->FetchSchemas());
        EXPECT_TRUE(SystemSchemas(*dynamic_cast<TSQL2016Schema*>(Scene.Load->Schema())).contains("dbo")) << Kind;
    }
}

// The switch stops the schema objects, not the name list: SchemasList is still filled, while the
// list of schemas stays empty and the detailed query is not asked.
TEST(Sql2005DriverSchemas, SwitchedOffStillListsTheSchemas) {
    TSql2005Scene Scene(sv16);
    Scene.Use("schemas.fixture");
    Scene.S.Conn->WriteObjFilter("{Schema}");
    Scene.Load->WriteSchema(std::make_unique<TSQL2016Schema>());
    auto* S = dynamic_cast<TSQL2016Schema*>(Scene.Load->Schema());
    EXPECT_TRUE(Scene.Load->FetchSchemas());
    EXPECT_EQ(S->SchemasList, "dbo,Sales");
    EXPECT_EQ(S->ReadSchemas()->Count(), 0);
    EXPECT_FALSE(Scene.Asked("Select s.schema_id"));
}

TEST(Sql2005DriverSequences, ColumnsAndTheirNulls) {
    TSql2005Scene Scene(sv16);
    Scene.Use("sequences.fixture");
    Scene.Load->WriteSchema(std::make_unique<TSQL2016Schema>());
    auto* S = dynamic_cast<TSQL2016Schema*>(Scene.Load->Schema());
    ASSERT_TRUE(Scene.Load->FetchSequences());
    ASSERT_EQ(S->ReadSequences()->Count(), 2);
    auto* Order = S->ReadSequences()->Item<TSequence>(0);
    EXPECT_EQ(Order->ReadOwner(), "Sales");
    EXPECT_EQ(Order->Size, "18, 0");
    // The limits of a 64-bit integer show that the values are not passed through a floating-point
    // number, which could not hold the maximum exactly.
    EXPECT_EQ(Order->Minimum, std::numeric_limits<qint64>::min());
    EXPECT_EQ(Order->Maximum, std::numeric_limits<qint64>::max());
    EXPECT_EQ(Order->CurrentValue, 41);
    EXPECT_EQ(Order->CacheSize, 50);
    EXPECT_TRUE(Order->isCached);
    EXPECT_EQ(Order->SysType, "bigint");
    EXPECT_EQ(Order->UserType, "sys");
    EXPECT_GT(Order->Modified, 43800.0);
    auto* Ticket = S->ReadSequences()->Item<TSequence>(1);
    // The start value is NULL in the fixture and reads as 0. Of the two alerts below, the one for
    // it has an empty object name, hence the gap in "Within: -", and is filed as esBad.
    EXPECT_EQ(Ticket->StartValue, 0);
    EXPECT_EQ(Ticket->Increment, 5);
    EXPECT_EQ(Ticket->Principal, "dbo");
    EXPECT_TRUE(Ticket->isCycling);
    EXPECT_EQ(Scene.Alerts(), QStringList({"Within: - StartValue is Null in Sequence TicketNo",
                                           "Within:Value Assign - IsExhausted is Null in Sequence TicketNo"}));
    EXPECT_EQ(Scene.Load->SchemaAlerts()->AlertItem(0)->AlertType, esBad);
    EXPECT_TRUE(Scene.Load->SchemaAlerts()->AlertItem(0)->ObjectName.isEmpty());
}

TEST(Sql2005DriverSequences, ProgressForEverySecondObject) {
    TSql2005Scene Scene(sv16);
    Scene.Use("sequences.fixture");
    Scene.Load->WriteSchema(std::make_unique<TSQL2016Schema>());
    QStringList Reports;
    // The callback is in place before the fetch, as reports are sent while the rows are read.
    Scene.Load->OnProcess = [&](const QString& Msg, int Count, int Total, TRunStatus) {
        Reports << QStringLiteral("%1 %2/%3").arg(Msg).arg(Count).arg(Total);
    };
    ASSERT_TRUE(Scene.Load->FetchSequences());
    // Two sequences are read, so the single report comes at the second. The total of 10 is not the
    // number of rows read but is reported as given.
    EXPECT_EQ(Reports, QStringList{"Loading Sequences 2/10"});
}

// ---- sorting

// Two items in reverse name order in a list of the schema.
void AddReversed(TBaseList* List, TClassRef Class) {
    for (const char* Name : {"b", "a"}) {
        // The object is created through its class reference, so one helper serves all the lists.
        // After release the smart pointer no longer deletes it, and it is left to the list.
        std::unique_ptr<TPersistent> Item = Class->Create();
        dynamic_cast<TBaseObject*>(Item.get())->WriteName(QLatin1String(Name));
        List->Add(Item.release());
    }
}

// Tells whether a list filled by AddReversed was sorted: "a" if it was, "b" if it was left as
// added.
QString FirstName(const TBaseList* List) {
    return dynamic_cast<TBaseObject*>(List->Items(0))->ReadName();
}

TEST(Sql2005DriverSort, GatesFollowTheLiveServer) {
    RegisterSQLServerClasses();
    // Stoplists and plan guides share one column because they are sorted under the same gate, and
    // sequences have their own: sv10 sorts the first two but not sequences, and svAZ12 does the
    // reverse. Queues and event notifications are expected sorted on all four levels.
    const struct {
        const char* Name;
        TSQLServerVersion Level;
        bool Stoplists;
        bool Sequences;
    } Cases[] = {{"Azure", svAZ, false, false},
                 {"Azure12", svAZ12, false, true},
                 {"Sql2008", sv10, true, false},
                 {"Sql2019", sv19, true, true}};
    for (const auto& C : Cases) {
        TSql2005Scene Scene(C.Level);
        // The loaded class does not decide: a 2019 container on every server.
        Scene.Load->WriteSchema(std::make_unique<TSQL2019Schema>());
        auto* S = dynamic_cast<TSQL2019Schema*>(Scene.Load->Schema());
        AddReversed(S->ReadQueues(), TQueue::StaticClass());
        AddReversed(S->ReadEventNotifications(), TEventNotification::StaticClass());
        AddReversed(S->ReadStoplists(), TSQLStoplist::StaticClass());
        AddReversed(S->ReadPlanGuides(), TSQLPlanGuide::StaticClass());
        AddReversed(S->ReadSequences(), TSequence::StaticClass());
        ASSERT_TRUE(Scene.Load->SortSchema());
        EXPECT_EQ(FirstName(S->ReadQueues()), "a") << C.Name;
        EXPECT_EQ(FirstName(S->ReadEventNotifications()), "a") << C.Name;
        EXPECT_EQ(FirstName(S->ReadStoplists()), C.Stoplists ? "a" : "b") << C.Name;
        EXPECT_EQ(FirstName(S->ReadPlanGuides()), C.Stoplists ? "a" : "b") << C.Name;
        EXPECT_EQ(FirstName(S->ReadSequences()), C.Sequences ? "a" : "b") << C.Name;
    }
}

TEST(Sql2005DriverSort, StopwordsSortByTheirLanguageAsText) {
    TSql2005Scene Scene(sv16);
    Scene.Load->WriteSchema(std::make_unique<TSQL2016Schema>());
    auto* S = dynamic_cast<TSQL2016Schema*>(Scene.Load->Schema());
    auto* List = new TSQLStoplist();
    S->ReadStoplists()->Add(List);
    // As text the order is "0", "1033", "11", because "0" comes before "1" in the second place. As
    // numbers it would be 0, 11, 1033. The word is the same in all three, so the language alone
    // decides.
    for (const int Language : {11, 1033, 0}) {
        auto* Word = new TSQLStopword();
        Word->LanguageID = Language;
        Word->Word = QStringLiteral("w");
        List->ReadAddedStopwords()->Add(Word);
    }
    ASSERT_TRUE(Scene.Load->SortSchema());
    QList<int> Order;
    for (TPersistent* Item : *List->ReadAddedStopwords())
        Order << dynamic_cast<TSQLStopword*>(Item)->LanguageID;
    EXPECT_EQ(Order, QList<int>({0, 1033, 11}));
}

// ---- dependencies

QStringList Pairs(const TSchema& S) {
    QStringList Texts;
    for (TPersistent* Item : *S.DependencyList()) {
        auto* D = dynamic_cast<TDependency*>(Item);
        // Writes a pair as referencing, then referenced ID, so "901>117" means that 901 depends on
        // 117.
        Texts << QStringLiteral("%1>%2").arg(D->ReferencingID).arg(D->ReferencedID);
    }
    return Texts;
}

TEST(Sql2005DriverDependencies, PairsWithoutSelfReferences) {
    for (const TSQLServerVersion Level : {sv9, sv16}) {
        TSql2005Scene Scene(Level);
        Scene.Use("dependencies.fixture");
        Scene.Load->WriteSchema(std::make_unique<TSQL2016Schema>());
        // Each level calls the method its family gates would pick. The schema class is the same
        // for both, so the difference in the result does not come from the container.
        const bool Expression = Level == sv16;
        EXPECT_TRUE(Expression ? Scene.Load->FetchExpressionDependencies() : Scene.Load->FetchSQLDependencies());
        // The expression query keeps a pair whose referenced ID is 0, while the older query is
        // expected to give one pair.
        EXPECT_EQ(Pairs(*Scene.Load->Schema()),
                  Expression ? QStringList({"901>117", "902>0", "903>118"}) : QStringList({"901>117"}));
    }
}

// On both Azure levels the call answers true without asking its statement. A failed statement on
// sv16 answers true as well, so a load goes on without dependencies and the alert alone tells the
// two apart.
TEST(Sql2005DriverDependencies, NoneOnAzureAndFailuresGoOn) {
    for (const TSQLServerVersion Level : {svAZ, svAZ12}) {
        TSql2005Scene Scene(Level);
        Scene.Load->WriteSchema(std::make_unique<TSQLAzure12Schema>());
        EXPECT_TRUE(Scene.Load->FetchSQLDependencies());
        EXPECT_EQ(Scene.Load->Schema()->DependencyList()->Count(), 0);
        EXPECT_FALSE(Scene.Asked("Select Distinct"));
    }
    TSql2005Scene Scene(sv16);
    Scene.Load->WriteSchema(std::make_unique<TSQL2016Schema>());
    EXPECT_TRUE(Scene.Load->FetchExpressionDependencies()); // no record: the statement fails
    ASSERT_EQ(Scene.Load->SchemaAlerts()->Count(), 1);
    EXPECT_EQ(Scene.Load->SchemaAlerts()->AlertItem(0)->ObjectName, "System Dependencies");
}

} // namespace

namespace {

// ---- the family frame

class TFrameLoad : public TSQL2005Load {
public:
    using TSQL2005Load::RunFamily;
    using TSQL2005Load::TSQL2005Load;
};

TEST(Sql2005DriverFrame, ACountOfNothingRunsNoQuery) {
    // A count can be nothing in two ways: the statement returns the row 0, or it returns no row at
    // all, which nullptr stands for here. The list type is spelled out because the compiler cannot
    // deduce one from a string literal next to nullptr.
    for (const char* Count : std::initializer_list<const char*>{"0", nullptr}) {
        TSql2005Scene Scene(sv16);
        TFrameLoad Load(Scene.S.Conn.get());
        Scene.S.Answer({"select count(*) from sys.things"}, {"n Int32"}, Count ? QStringList{Count} : QStringList{});
        TSQLFamilyQuery F;
        F.CountSQL = QStringLiteral("select count(*) from sys.things");
        F.Lines = {QStringLiteral("select name from sys.things")};
        int Read = 0;
        // Both forms count as success, not failure; neither the row callback nor the reading
        // statement is reached.
        EXPECT_TRUE(Load.RunFamily(F, [&] { ++Read; }));
        EXPECT_EQ(Read, 0);
        EXPECT_FALSE(Scene.Asked("select name"));
    }
}

TEST(Sql2005DriverFrame, FilterCountAndProgress) {
    TSql2005Scene Scene(sv16);
    TFrameLoad Load(Scene.S.Conn.get());
    Scene.S.Conn->WriteObjFilter("Temp%");
    // The count is recorded without the filter, so it is the reading statement alone that carries
    // it. The 3 becomes the total in the progress report.
    Scene.S.Answer({"select count(*) from sys.things"}, {"n Int32"}, {"3"});
    QStringList Reports;
    Load.OnProcess = [&](const QString& Msg, int Count, int Total, TRunStatus) {
        Reports << QStringLiteral("%1 %2/%3").arg(Msg).arg(Count).arg(Total);
    };
    TSQLFamilyQuery F;
    F.FamilyName = QStringLiteral("Thing");
    F.ProgressText = QStringLiteral("Loading Things");
    F.CountSQL = QStringLiteral("select count(*) from sys.things");
    F.Lines = {QStringLiteral("select name from sys.things t"), QStringLiteral("where t.kind = 1")};
    F.FilterName = QStringLiteral("t.name");
    F.FilterPrefix = QStringLiteral(" AND ");
    F.OrderBy = QStringLiteral("Order By t.name");
    const QString Filter = Scene.S.Conn->GetObjFilterQuery("t.name", QString());
    ASSERT_FALSE(Filter.isEmpty());
    // The recorded text shows how the frame puts a statement together: the given lines, then the
    // prefix joined to the filter as one line, then the ordering. A part in another place would
    // find no recorded answer.
    Scene.S.Answer({"select name from sys.things t", "where t.kind = 1", " AND " + Filter, "Order By t.name"},
                   {"name WideString"}, {"a", "b", "c"});
    int Read = 0;
    EXPECT_TRUE(Load.RunFamily(F, [&] { ++Read; }));
    EXPECT_EQ(Read, 3);
    // Three rows give one report, at the second; the third is odd and goes unreported.
    EXPECT_EQ(Reports, QStringList{"Loading Things 2/3"});
    // The family switch loads nothing and answers true.
    Scene.S.Conn->WriteObjFilter("{Thing}");
    // Reset so that the count of 0 below belongs to the switched-off run and not to the three rows
    // read before.
    Read = 0;
    EXPECT_TRUE(Load.RunFamily(F, [&] { ++Read; }));
    EXPECT_EQ(Read, 0);
}

TEST(Sql2005DriverFrame, AFailureFilesTheAlertAndGivesTheFamilysResult) {
    // The family states what a failure should answer, so both values are run: the alert is the
    // same, and just the result differs.
    for (const bool FailResult : {false, true}) {
        TSql2005Scene Scene(sv16);
        TFrameLoad Load(Scene.S.Conn.get());
        Scene.S.Answer({"select name from sys.things"}, {"name WideString"}, {"a", "b"});
        TSQLFamilyQuery F;
        F.AlertName = QStringLiteral("Things");
        F.Lines = {QStringLiteral("select name from sys.things")};
        F.FailResult = FailResult;
        int Read = 0;
        EXPECT_EQ(Load.RunFamily(F,
                                 [&] {
                                     // The error comes from the row callback, not from the
                                     // statement, so the first row has already been handled when
                                     // the frame catches it. The alert joins the family's alert
                                     // name and the text of the exception.
                                     if (++Read == 2) throw EZelvoError(QStringLiteral("bad row"));
                                 }),
                  FailResult);
        ASSERT_EQ(Load.SchemaAlerts()->Count(), 1);
        EXPECT_EQ(Load.SchemaAlerts()->AlertItem(0)->Msg, "Within:Things - bad row");
        // The query belongs to the connection, not to the family, so it has to be closed on the
        // error path too.
        EXPECT_FALSE(Scene.S.Conn->Q()->Active());
    }
}

} // namespace
