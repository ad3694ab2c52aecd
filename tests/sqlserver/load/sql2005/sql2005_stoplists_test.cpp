/*
 * Checks how stoplists, search property lists and plan guides are read from the catalogs into the
 * schema. The first tests load one fixture each and compare the objects, and the alerts filed for
 * NULL values, in row order. Two parameterized suites follow: one runs the three fetches through
 * the same failure and filter checks by way of a member pointer, the other loads a whole small
 * database per server version and looks at which catalogs were asked.
 */
#include "sqlserver/load/sql2005_load.h"

#include "schema/sqlserver/sqlserver_objects.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "tests/sqlserver/load/sql2005/sql2005_catalogs_support.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Typed access to an entry of either stopword list, added or deleted, without giving up constness.
const TSQLStopword* Word(const TBaseList* List, int I) {
    return List->Item<TSQLStopword>(I);
}

// ---- stoplists

TEST(Sql2005ObjectsStoplists, CloseToTheSystemListKeepsItsDifferencesOtherwiseItsOwnWords) {
    // A list near the system list is stored as two differences: system words it lacks go to the
    // deleted list and words of its own to the added list. Any other list is stored as all its own
    // words, with nothing deleted.
    TCatalogScene Scene(sv16, "stoplists.fixture");
    ASSERT_TRUE(Scene.Load->FetchStoplists());
    TBaseList* Lists = Scene.Schema()->ReadStoplists();
    ASSERT_EQ(Lists->Count(), 3);

    // 7000 system stopwords missing is already too far from the system list.
    auto* Unnamed = Lists->Item<TSQLStoplist>(0);
    EXPECT_EQ(Unnamed->ID, 7);
    EXPECT_FALSE(Unnamed->UseSystemList);
    EXPECT_EQ(Unnamed->ReadDeletedStopwords()->Count(), 0);
    ASSERT_EQ(Unnamed->ReadAddedStopwords()->Count(), 2);
    EXPECT_EQ(Word(Unnamed->ReadAddedStopwords(), 0)->Word, "alpha");
    // A NULL word still produces an entry with its language and an empty text; the alert below is
    // its only other trace.
    EXPECT_TRUE(Word(Unnamed->ReadAddedStopwords(), 1)->Word.isEmpty());
    EXPECT_EQ(Word(Unnamed->ReadAddedStopwords(), 1)->LanguageID, 1031);

    auto* Custom = Lists->Item<TSQLStoplist>(1);
    EXPECT_EQ(Custom->ReadName(), "Custom");
    EXPECT_EQ(Custom->Principal, "Sales");
    EXPECT_GT(Custom->Modified, 43861.0);
    EXPECT_TRUE(Custom->UseSystemList);
    // Custom lacks "about" and "after" and has "zelvo" in addition, hence two deleted words and
    // one added.
    ASSERT_EQ(Custom->ReadDeletedStopwords()->Count(), 2);
    ASSERT_EQ(Custom->ReadAddedStopwords()->Count(), 1);
    EXPECT_EQ(Word(Custom->ReadDeletedStopwords(), 0)->Word, "about");
    EXPECT_EQ(Word(Custom->ReadDeletedStopwords(), 1)->Word, "after");
    EXPECT_EQ(Word(Custom->ReadAddedStopwords(), 0)->Word, "zelvo");
    for (const TBaseList* List : {Custom->ReadDeletedStopwords(), Custom->ReadAddedStopwords()})
        for (int I = 0; I < List->Count(); ++I) {
            EXPECT_EQ(Word(List, I)->ID, 5);
            EXPECT_EQ(Word(List, I)->OwnerName, Custom->DisplayName());
            EXPECT_EQ(Word(List, I)->LanguageID, 1033);
            // Dropped has to agree with the list that holds the word: true throughout the deleted
            // list, false throughout the added one.
            EXPECT_EQ(Word(List, I)->Dropped, List == Custom->ReadDeletedStopwords());
        }
    EXPECT_EQ(Custom->DisplayName(), "Custom");

    auto* Empty = Lists->Item<TSQLStoplist>(2);
    EXPECT_FALSE(Empty->UseSystemList);
    // Counts cannot be negative, so a sum of 0 proves both lists empty.
    EXPECT_EQ(Empty->ReadAddedStopwords()->Count() + Empty->ReadDeletedStopwords()->Count(), 0);

    // NULL values cost an alert but not the load, which still answered true. The second text ends
    // after "for " because the list it would name is the one without a name.
    EXPECT_EQ(Scene.Alerts(), QStringList({"Within:Value Assign - Name is Null in StopList ID 7",
                                           "Within:Value Assign - Stoplist word is Null for ",
                                           "Within:Value Assign - Principal is Null in Empty"}));
}

// ---- search property lists

TEST(Sql2005ObjectsSearchPropertyLists, AListSpansTheRowsOfItsProperties) {
    // The catalog rows repeat the list for each property, so DocProps must come out as one list
    // with two properties, not as two lists. A list without properties is still kept.
    TCatalogScene Scene(sv11, "search_property_lists.fixture");
    ASSERT_TRUE(Scene.Load->FetchSearchPropertyLists());
    // Search property lists are reached through the 2012 schema class. The cast gives null for any
    // other schema, and the assertion stops the test before S is used.
    auto* S = dynamic_cast<TSQL2012Schema*>(Scene.Schema());
    ASSERT_NE(S, nullptr);
    TBaseList* Lists = S->ReadSearchPropertyList();
    ASSERT_EQ(Lists->Count(), 2);
    auto* Docs = Lists->Item<TSearchPropertyList>(0);
    EXPECT_EQ(Docs->ID, 3);
    EXPECT_EQ(Docs->ReadName(), "DocProps");
    EXPECT_EQ(Docs->Principal, "dbo");
    ASSERT_EQ(Docs->ReadSearchProperties()->Count(), 2);
    auto* Title = Docs->ReadSearchProperties()->Item<TSearchPropertyItem>(0);
    EXPECT_EQ(Title->ID, 1);
    EXPECT_EQ(Title->ReadName(), "Title");
    EXPECT_EQ(Title->PropertySetGUID, "{F29F85E0-4FF9-1068-AB91-08002B27B3D9}");
    EXPECT_EQ(Title->PropertyIntID, 2);
    EXPECT_EQ(Title->Description, "Document title");
    auto* Author = Docs->ReadSearchProperties()->Item<TSearchPropertyItem>(1);
    EXPECT_EQ(Author->PropertyIntID, 4);
    EXPECT_TRUE(Author->PropertySetGUID.isEmpty());
    EXPECT_TRUE(Author->Description.isEmpty());
    auto* Empty = Lists->Item<TSearchPropertyList>(1);
    EXPECT_EQ(Empty->ReadName(), "Empty");
    EXPECT_EQ(Empty->ReadSearchProperties()->Count(), 0);
    // A NULL description is no alert; a lost property set is.
    EXPECT_EQ(Scene.Alerts(), QStringList{"Within:Value Assign - Property Set GUID is Null in Search Property name"});
}

// ---- plan guides

TEST(Sql2005ObjectsPlanGuides, ScopesBracketedObjectsAndMissingTexts) {
    TCatalogScene Scene(sv16, "plan_guides.fixture");
    ASSERT_TRUE(Scene.Load->FetchPlanGuides());
    TBaseList* Guides = Scene.Schema()->ReadPlanGuides();
    ASSERT_EQ(Guides->Count(), 3);
    auto* Object = Guides->Item<TSQLPlanGuide>(0);
    EXPECT_EQ(Object->ID, 65541);
    EXPECT_EQ(Object->ScopeType, stObject);
    // The object's schema and name are bracketed separately and joined with a dot.
    EXPECT_EQ(Object->ScopeObject, "[dbo].[usp_x]");
    EXPECT_EQ(Object->Query, "SELECT * FROM dbo.Orders");
    EXPECT_EQ(Object->Hints, "OPTION (MAXDOP 1)");
    EXPECT_FALSE(Object->Disabled);
    EXPECT_GT(Object->Modified, 43861.0);
    EXPECT_TRUE(Object->ScopeBatch.isEmpty());
    // Brackets inside the names cannot end the bracketed name early.
    auto* Quoted = Guides->Item<TSQLPlanGuide>(1);
    // Each closing bracket inside a name is doubled: sch]ema becomes [sch]]ema] and odd]name
    // becomes [odd]]name].
    EXPECT_EQ(Quoted->ScopeObject, "[sch]]ema].[odd]]name]");
    EXPECT_TRUE(Quoted->Disabled);
    EXPECT_EQ(Quoted->Parameters, "@a int");
    auto* Template = Guides->Item<TSQLPlanGuide>(2);
    EXPECT_EQ(Template->ScopeType, stTemplate);
    EXPECT_TRUE(Template->ScopeObject.isEmpty());
    EXPECT_EQ(Template->Parameters, "@0 int");
    // Only pg_object lacks its parameters, so only it has a second alert. The template has no
    // scope object, and that is not reported.
    EXPECT_EQ(Scene.Alerts(), QStringList({"Within:Value Assign - ScopeBatch is Null in pg_object",
                                           "Within:Value Assign - Parameters is Null in pg_object",
                                           "Within:Value Assign - ScopeBatch is Null in pg_quoted",
                                           "Within:Value Assign - ScopeBatch is Null in pg_template"}));
}

// ---- the three families together

struct TFamilyCase {
    const char* Name;
    // A pointer to the fetch, so one test body can run each of the three families.
    bool (TSQL2005Load::*Run)();
    // Filter text that turns the family off.
    const char* Switch;
    // Title expected in the alert, between "Within:" and the dash.
    const char* Alert;
    // Beginning of the family's count statement, searched for among the statements that were
    // asked.
    const char* Count;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Without it, a failing case would be printed as raw bytes.
void PrintTo(const TFamilyCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class Sql2005ObjectsFamilies : public testing::TestWithParam<TFamilyCase> {};

TEST_P(Sql2005ObjectsFamilies, AFailureAnswersFalseWithTheFamilysAlert) {
    const TFamilyCase& C = GetParam();
    TCatalogScene Scene(sv16); // every statement fails
    // The raw pointer is taken because ->* is not forwarded by standard smart pointers, and the
    // outer parentheses are needed because a call binds tighter than ->*.
    EXPECT_FALSE((Scene.Load.get()->*C.Run)());
    ASSERT_EQ(Scene.Alerts().size(), 1);
    EXPECT_TRUE(Scene.Alerts().at(0).startsWith(QLatin1String("Within:") + QLatin1String(C.Alert) + " - "))
        << Scene.Alerts().at(0).toStdString();
}

// No answers are scripted, so a statement sent by mistake would fail and file an alert. True with
// no alerts therefore means the family was skipped before it asked anything.
TEST_P(Sql2005ObjectsFamilies, ItsSwitchLoadsNothing) {
    const TFamilyCase& C = GetParam();
    TCatalogScene Scene(sv16);
    Scene.S.Conn->WriteObjFilter(QLatin1String(C.Switch));
    EXPECT_TRUE((Scene.Load.get()->*C.Run)());
    EXPECT_FALSE(Scene.Asked(QLatin1String(C.Count)));
    EXPECT_TRUE(Scene.Alerts().isEmpty());
}

const TFamilyCase KFamilyCases[] = {
    {"Stoplists", &TSQL2005Load::FetchStoplists, "{StopList}", "Stop Lists",
     "Select Count(*) From sys.fulltext_stoplists"},
    {"SearchPropertyLists", &TSQL2005Load::FetchSearchPropertyLists, "{SearchPropertyList}", "Search Property Lists",
     "Select Count(*) From sys.registered_search_property_lists"},
    {"PlanGuides", &TSQL2005Load::FetchPlanGuides, "{PlanGuide}", "Plan Guides",
     "Select Count(*) From sys.plan_guides"},
};

// Name becomes part of the test name, so it must be unique in the table and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Each, Sql2005ObjectsFamilies, testing::ValuesIn(KFamilyCases),
                         [](const testing::TestParamInfo<TFamilyCase>& I) { return std::string(I.param.Name); });

// ---- which levels read them in a whole load

struct TLevelCase {
    const char* Name;
    TSQLServerVersion Version;
    bool Stoplists; // and plan guides
    bool SearchPropertyLists;
};

void PrintTo(const TLevelCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class Sql2005ObjectsLevels : public testing::TestWithParam<TLevelCase> {};

// Goes through LoadSchema instead of a single fetch, because the choice by version is made in the
// whole load. The flags are compared for equality, so a catalog asked at a level that should skip
// it fails just like one left out.
TEST_P(Sql2005ObjectsLevels, ReadFromTheirLevelsOnly) {
    const TLevelCase& C = GetParam();
    TSql2005Scene Scene(C.Version);
    Scene.UseSmallDatabase();
    ASSERT_TRUE(Scene.Load->LoadSchema()) << Scene.Alerts().join(u'\n').toStdString();
    EXPECT_EQ(Scene.Asked(QStringLiteral("Select Count(*) From sys.fulltext_stoplists")), C.Stoplists);
    EXPECT_EQ(Scene.Asked(QStringLiteral("Select Count(*) From sys.plan_guides")), C.Stoplists);
    EXPECT_EQ(Scene.Asked(QStringLiteral("Select Count(*) From sys.registered_search_property_lists")),
              C.SearchPropertyLists);
}

// Stoplists and plan guides start at sv10 and search property lists at sv11. Both Azure levels
// read none of the three, so the choice is not a plain comparison of release age.
const TLevelCase KLevelCases[] = {
    {"Sql2005", sv9, false, false}, {"Azure", svAZ, false, false}, {"Azure12", svAZ12, false, false},
    {"Sql2008", sv10, true, false}, {"Sql2012", sv11, true, true}, {"Sql2019", sv19, true, true},
};

INSTANTIATE_TEST_SUITE_P(Levels, Sql2005ObjectsLevels, testing::ValuesIn(KLevelCases),
                         [](const testing::TestParamInfo<TLevelCase>& I) { return std::string(I.param.Name); });

} // namespace
