#include "compare/ora_depend_extract.h"
#include "tests/compare/depend_extract_cases.h"

#include <gtest/gtest.h>

namespace {

class OraDependExtractCases : public ::testing::TestWithParam<TExtractCase> {};

TEST_P(OraDependExtractCases, ListsTheReferencedObjects) {
    const TExtractCase& c = GetParam();
    TOraDependencyExtract extract(c.Cvt);
    EXPECT_TRUE(extract.ProcessObject(true, QString::fromUtf8(c.Script)));
    ExpectLists(extract, c);
}

const TExtractCase kCases[] = {
    {"ObjectAttributes", ctOracle, "CREATE TYPE t AS OBJECT (a NUMBER, b app.addr_t);", "", "", "app.addr_t", ""},
    {"ObjectWithoutEnd", ctOracle, "CREATE TYPE t AS OBJECT (a NUMBER, b app.addr_t)", "", "", "", ""},
    {"UnderSupertype", ctOracle, "CREATE TYPE t UNDER app.base_t (c NUMBER);", "", "", "app.base_t", ""},
    {"BuiltInTypesSkipped", ctOracle, "CREATE TYPE t AS OBJECT (a VARCHAR2(10), b CLOB, c app.x_t);", "", "", "app.x_t",
     ""},
    {"PackageBody", ctOracle,
     "CREATE OR REPLACE PACKAGE BODY app.pkg IS\nPROCEDURE p IS\nBEGIN\n  DELETE FROM app.orders WHERE id = 1;\n"
     "  SELECT * FROM \"APP\".\"Items\";\nEND;\nEND;",
     "app.orders,APP.Items", "", "", ""},
    {"KeepsCase", ctOracle, "SELECT x FROM Hr.Emp", "Hr.Emp", "", "", ""},
    {"FunctionReturn", ctOracle,
     "CREATE OR REPLACE FUNCTION app.f (p IN NUMBER) RETURN NUMBER IS v NUMBER; BEGIN RETURN app.g(p); END;", "",
     "app.g", "", ""},
};

INSTANTIATE_TEST_SUITE_P(OraDependExtract, OraDependExtractCases, ::testing::ValuesIn(kCases), CaseName);

TEST(OraDependExtract, AddsItsKeywordsAndKeepsTheInheritedOnes) {
    TOraDependencyExtract extract;
    const auto* table = extract.KeywordTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->Count(), TDependencyExtract::StandardTable().Count() + 7);
    EXPECT_EQ(table->Find(u"under"), &TDependencyExtract::UnderMode);
    EXPECT_EQ(table->Find(u"BODY"), &TDependencyExtract::IgnoreToken);
}

} // namespace
