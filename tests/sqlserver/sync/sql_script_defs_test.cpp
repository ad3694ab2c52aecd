/*
 * Checks that start-up installs the hook through which loaders ask for script definitions, and
 * that the hook accepts a SQL Server schema and raises EScriptError for a MySQL one.
 */
#include "sqlserver/sync/sql_script_defs.h"

#include "compare/base_script.h"
#include "core/options/options.h"
#include "schema/mysql/mysql_schema.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "sqlserver/load/sql_load.h"
#include "sqlserver/sync/sql_writer_registry.h"
#include "startup/startup.h"

#include <gtest/gtest.h>

namespace {

// The loaders write definitions through the hook the writer library installs at start-up.
TEST(SqlScriptDefs, TheWriterLibraryInstallsTheLoadersHook) {
    RegisterAllLibraries();
    const TSQLScriptDefsHook Hook = SQLScriptDefsHook();
    ASSERT_TRUE(Hook);

    TOptions Options;
    TSQL2016Schema Sql;
    TSQLScriptDefsRequest Request;
    Request.Schema = &Sql;
    Request.Options = &Options;
    EXPECT_NO_THROW(Hook(Request));

    TMySQLSchema MySQL;
    // The same request is used again with just the schema swapped, so the exception can come from
    // nothing but the schema's type.
    Request.Schema = &MySQL;
    EXPECT_THROW(Hook(Request), EScriptError);
}

} // namespace
