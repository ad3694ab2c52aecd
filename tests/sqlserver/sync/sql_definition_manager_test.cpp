/*
 * Checks that the definition manager found for SQL Server takes its script level from the schema
 * it is handed. Each case builds a schema through its Make function, passes it with a set of
 * options to the factory, and reads the level back from the concrete script manager. The suite
 * set-up registers the SQL Server script classes before the first case runs.
 */
#include "sqlserver/sync/sql_definition_manager.h"

#include "compare/model_conversion.h"
#include "core/options/options.h"
#include "core/options/script_options.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "sqlserver/sync/sql_script_manager.h"
#include "sqlserver/sync/sql_writer_registry.h"

#include <gtest/gtest.h>

namespace {

struct TLevelCase {
    const char* Name;
    // A plain function pointer, which a lambda without captures converts to, so each test run
    // builds its own schema.
    std::unique_ptr<TSQLSvrBaseSchema> (*Make)();
    int GenScriptAs;
    int SpecialFeature;
};

// GoogleTest finds this by argument type; without it a failing case would show its parameter as
// raw bytes.
void PrintTo(const TLevelCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class SqlDefinitionManager : public ::testing::TestWithParam<TLevelCase> {
protected:
    static void SetUpTestSuite() { RegisterSQLServerScriptClasses(); }
};

TEST_P(SqlDefinitionManager, WritesCompareTextsAtTheConvertedLevel) {
    const TLevelCase& C = GetParam();
    std::unique_ptr<TSQLSvrBaseSchema> Made = C.Make();
    TSchema* Schema = Made.get();
    TOptions Options;
    Options.WriteOptionsType(otSSComp);
    // Both switches start on, so the later checks prove that building the manager turned them off.
    Options.ReadScriptOptions()->SetAddComments(true);
    Options.ReadScriptOptions()->SetAddGO(true);

    const TDefinitionManagerFactory* Factory = DefinitionManagerFor(ltSQLServer);
    ASSERT_NE(Factory, nullptr);
    std::unique_ptr<TScriptManager> M = (*Factory)(Schema, &Options, QStringLiteral("TMySQLSchema"));
    auto* Sql = dynamic_cast<TSQLScriptManager*>(M.get());
    ASSERT_NE(Sql, nullptr);
    EXPECT_EQ(Sql->GenScriptAs, C.GenScriptAs);
    EXPECT_EQ(Sql->SpecialFeature, C.SpecialFeature);
    EXPECT_FALSE(Sql->ShowExtended);
    EXPECT_FALSE(Sql->ShowProperties);
    EXPECT_FALSE(Sql->IncludeAddionalObjects);
    EXPECT_FALSE(Options.ReadScriptOptions()->AddComments());
    EXPECT_FALSE(Options.ReadScriptOptions()->AddGO());
    // The manager keeps the caller's options by address, so Options is declared before M and
    // outlives it.
    EXPECT_EQ(Sql->Options(), &Options);
}

const TLevelCase LevelCases[] = {
    {"Sql2008", [] { return std::unique_ptr<TSQLSvrBaseSchema>(new TSQL2008Schema); }, 2008, 0},
    {"Sql2000", [] { return std::unique_ptr<TSQLSvrBaseSchema>(new TSQL2000Schema); }, 2000, 1},
    {"AzureV12", [] { return std::unique_ptr<TSQLSvrBaseSchema>(new TSQLAzure12Schema); }, 2013, 0},
};

INSTANTIATE_TEST_SUITE_P(Levels, SqlDefinitionManager, ::testing::ValuesIn(LevelCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
