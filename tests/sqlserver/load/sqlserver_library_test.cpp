/*
 * Follows the path from load type to loader: registering the libraries makes the kind findable,
 * SQLServerLoaderClass turns a level into a class name, and CreateLoad turns that name into an
 * object.
 */
#include "connect/base_physical_connect.h"
#include "connect/load_kinds.h"
#include "sqlserver/load/sql2005_load.h"
#include "sqlserver/load/sql_load.h"
#include "startup/startup.h"

#include <gtest/gtest.h>

namespace {

// The worker finds SQL Server's loaders through the kind the library registers: 2000 and earlier get TSQLLoad,
// later levels TSQL2005Load.
TEST(SqlServerLibrary, RegistersItsLoadersByLevel) {
    RegisterAllLibraries();
    const TLoadKind* Kind = FindLoadKind(ltSQLServer);
    ASSERT_NE(Kind, nullptr);
    ASSERT_TRUE(Kind->CreatePhysicalConnect && Kind->CreateLoad);
    EXPECT_EQ(SQLServerLoaderClass(sv8), "TSQLLoad");
    EXPECT_EQ(SQLServerLoaderClass(sv16), "TSQL2005Load");
    // Both loaders are built on this connection, so it is declared before them and destroyed after
    // them.
    std::unique_ptr<TBasePhysicalConnect> Physical = Kind->CreatePhysicalConnect();
    std::unique_ptr<TLoad> Later = Kind->CreateLoad(*Physical, QStringLiteral("TSQL2005Load"));
    EXPECT_NE(dynamic_cast<TSQL2005Load*>(Later.get()), nullptr);
    std::unique_ptr<TLoad> Older = Kind->CreateLoad(*Physical, QStringLiteral("TSQLLoad"));
    ASSERT_NE(dynamic_cast<TSQLLoad*>(Older.get()), nullptr);
    EXPECT_EQ(dynamic_cast<TSQL2005Load*>(Older.get()), nullptr);
    // An unknown class name gives null, not a default loader.
    EXPECT_EQ(Kind->CreateLoad(*Physical, QStringLiteral("TOther")), nullptr);
}

} // namespace
