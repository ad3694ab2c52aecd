/*
 * Feeds Oracle definitions to the dependency extractor and compares the tables, functions and data
 * types it lists with the expected names. A second test goes through the shared case list, using
 * the extractors that fit each case's kind, and checks that no reported name is missing from its
 * definition. The last test looks at the keyword table itself.
 */
#include "compare/ora_depend_extract.h"
#include "compare/token_depend_extract.h"
#include "tests/compare/depend_extract_cases.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class OraDependExtractCases : public ::testing::TestWithParam<TExtractCase> {};

TEST_P(OraDependExtractCases, ListsTheReferencedObjects) {
    const TExtractCase& c = GetParam();
    TOraDependencyExtract extract(c.Cvt);
    EXPECT_TRUE(extract.ProcessObject(true, QString::fromUtf8(c.Script)));
    ExpectLists(extract, c);
}

// ObjectAttributes and ObjectWithoutEnd differ just in the closing semicolon, and without it
// app.addr_t is not reported. Built-in types such as CLOB are left out. Names keep their case and
// lose their quotes, so "APP"."Items" is listed as APP.Items.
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
    {"ListAggWithinGroup", ctOracle,
     "SELECT LISTAGG (p.n, ', ' ON OVERFLOW TRUNCATE '...' WITH COUNT) WITHIN GROUP (ORDER BY oi.id) items FROM orders "
     "o "
     "JOIN order_items oi ON oi.oid = o.id JOIN products p ON p.id = oi.pid",
     "products,order_items,orders", "", "", ""},
    {"CastMultiset", ctOracle,
     "SELECT CAST(MULTISET(SELECT i.n FROM app.items i WHERE i.o = o.id) AS app.items_t) FROM app.orders o",
     "app.items,app.orders", "", "app.items_t", ""},
};

INSTANTIATE_TEST_SUITE_P(OraDependExtract, OraDependExtractCases, ::testing::ValuesIn(kCases), CaseName);
// Built before main starts, so this table is already in the shared list when the test over all
// cases runs.
const TExtractCaseList kListed(kCases);

// Applied to the script as well as to the reported name; otherwise APP.Items would not be found in
// a text that writes "APP"."Items".
QString WithoutQuotes(QString text) {
    for (QChar q : {u'[', u']', u'"', u'`'})
        text.remove(q);
    return text;
}

// A name no definition holds is invented: every extractor, over every suite's definitions.
TEST(DependExtractNames, EveryNameReportedOccursInItsDefinition) {
    for (const TExtractCase* c : AllExtractCases()) {
        const QString script = QString::fromUtf8(c->Script);
        const QString plain = WithoutQuotes(script);
        std::vector<std::unique_ptr<TBaseDependencyExtract>> extractors;
        // An Oracle definition goes through one extractor, and one of another kind through both of
        // the token extractors.
        if (c->Cvt == ctOracle) {
            extractors.push_back(std::make_unique<TOraDependencyExtract>(c->Cvt));
        } else {
            extractors.push_back(std::make_unique<TDependencyExtract>(c->Cvt));
            extractors.push_back(std::make_unique<TDependencyExtract2>(c->Cvt));
        }
        for (auto& e : extractors) {
            // The result is ignored on purpose: names listed by a run that did not succeed must
            // occur in the text too.
            e->ProcessObject(true, script);
            for (const TStringList* list : {&e->FTables, &e->FFunctions, &e->FDataTypes, &e->FColumns, &e->FIndexes})
                for (const QString& name : list->Lines()) {
                    // A qualified star is written as it stands; a bare "t." is recorded as "t.*".
                    QString n = WithoutQuotes(name);
                    // Dropping the star turns "t.*" into "t.", so the dot must still be in the
                    // script. This is done only when the full "t.*" is not there.
                    if (n.endsWith(u".*") && !plain.contains(n, Qt::CaseInsensitive)) n.chop(1);
                    EXPECT_TRUE(plain.contains(n, Qt::CaseInsensitive))
                        << c->Name << ": " << name.toStdString() << " in " << c->Script;
                }
        }
    }
}

TEST(OraDependExtract, AddsItsKeywordsAndKeepsTheInheritedOnes) {
    TOraDependencyExtract extract;
    const auto* table = extract.KeywordTable();
    ASSERT_NE(table, nullptr);
    // The count is exact, so adding or removing an Oracle or a standard keyword that the other
    // table does not follow changes the difference of 9.
    EXPECT_EQ(table->Count(), TDependencyExtract::StandardTable().Count() + 9);
    // Compares handler addresses: the word must lead to that very member of the token extractor.
    EXPECT_EQ(table->Find(u"under"), &TDependencyExtract::UnderMode);
    EXPECT_EQ(table->Find(u"BODY"), &TDependencyExtract::IgnoreToken);
}

} // namespace
