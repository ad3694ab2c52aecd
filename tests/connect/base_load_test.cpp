/*
 * Tests the base loader TLoad: the alerts it files, its defaults for null values, its throttled
 * progress events, the mapping of owners in SQL texts, who owns the schema, and its trace of
 * calls. The loaders are built on a null argument and need no server; the one query used is
 * answered from a scripted fixture. AlertTexts turns the alert list into strings, so one
 * comparison checks both the messages and their order. The progress tests replace the loader's
 * clock with a number they step themselves, which makes the throttle exact to a single tick.
 */
#include "connect/base_load.h"

#include "core/model/alert_list.h"
#include "core/model/schema.h"
#include "core/settings/map_list.h"
#include "platform/dac/scripted_connection.h"
#include "schema/mapper/data_map_list.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Keeps list order and duplicates, so comparing the result also proves how many alerts were filed.
QStringList AlertTexts(const TLoad& L) {
    QStringList Out;
    for (int I = 0; I < L.SchemaAlerts()->Count(); ++I)
        Out << L.SchemaAlerts()->AlertItem(I)->Msg;
    return Out;
}

// The stored text is "Within:", the object, " - " and the message. A repeated alert is filed
// again, not merged with the first.
TEST(LoadFrameLoad, AddAlertFilesEveryMessageUnderItsObject) {
    TLoad L(nullptr);
    L.AddAlert("cannot read", esBad, "dbo.T1");
    L.AddAlert("cannot read", esBad, "dbo.T1");
    ASSERT_EQ(AlertTexts(L), QStringList({"Within:dbo.T1 - cannot read", "Within:dbo.T1 - cannot read"}));
    const TAlertListItem* A = L.SchemaAlerts()->AlertItem(0);
    EXPECT_EQ(A->AlertType, esBad);
    EXPECT_EQ(A->ObjectName, "dbo.T1");
    // a message holding placeholders stays as it is
    L.AddAlert("100%1 done", esWarning, "x");
    EXPECT_EQ(AlertTexts(L).last(), "Within:x - 100%1 done");
}

struct TNullCase {
    const char* Name;
    QVariant Value;
    TErrorState State;
    QVariant Expected;
    bool Alerts;
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of its
// type. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const TNullCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class LoadFrameNullCheck : public testing::TestWithParam<TNullCase> {};

// The default handed in is 7, which no case uses as its value, so a 7 coming back can only be the
// default. Alerts filed here go under the object "Value Assign".
TEST_P(LoadFrameNullCheck, GivesTheDefaultAndAlertsForSevereStates) {
    const TNullCase& C = GetParam();
    TLoad L(nullptr);
    EXPECT_EQ(L.NullCheck(C.Value, QVariant(7), C.State, "no type"), C.Expected);
    EXPECT_EQ(AlertTexts(L), C.Alerts ? QStringList{"Within:Value Assign - no type"} : QStringList{});
    if (C.Alerts) {
        EXPECT_EQ(L.SchemaAlerts()->AlertItem(0)->AlertType, C.State);
    }
}

// For a null value the state decides about the alert: suggestion and ignore stay silent, while
// warning, bad and fatal file one under that same state. A variant holding an empty string is not
// null, so it comes back unchanged even at esFatal.
const TNullCase KNullCases[] = {
    {"null_suggestion", QVariant(), esSuggestion, QVariant(7), false},
    {"null_ignore", QVariant(), esIgnore, QVariant(7), false},
    {"null_warning", QVariant(), esWarning, QVariant(7), true},
    {"null_bad", QVariant(), esBad, QVariant(7), true},
    {"null_fatal", QVariant(), esFatal, QVariant(7), true},
    {"value_fatal", QVariant(QStringLiteral("int")), esFatal, QVariant(QStringLiteral("int")), false},
    {"empty_text_is_a_value", QVariant(QString()), esFatal, QVariant(QString()), false},
};

// The case names become part of the test names, so they must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(States, LoadFrameNullCheck, testing::ValuesIn(KNullCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// Text that is not wholly a number gives the default without an alert, even at esFatal; only a
// null value can alert. Unlike NullCheck, the alert names no object, hence "Within: - no seed".
TEST(LoadFrameLoad, NullCheck64ParsesWholeNumbersOnly) {
    TLoad L(nullptr);
    EXPECT_EQ(L.NullCheck64(QVariant("12x"), -1, esFatal, "m"), -1);
    // 9007199254740993 is 2 to the power 53 plus 1, which a double cannot hold: a detour through
    // floating point would return 9007199254740992. The leading blank is accepted.
    EXPECT_EQ(L.NullCheck64(QVariant(" 9007199254740993"), -1, esFatal, "m"), 9007199254740993LL);
    EXPECT_EQ(L.NullCheck64(QVariant(qint64(-5)), -1, esFatal, "m"), -5);
    EXPECT_TRUE(AlertTexts(L).isEmpty());
    EXPECT_EQ(L.NullCheck64(QVariant(), 3, esSuggestion, "m"), 3);
    EXPECT_TRUE(AlertTexts(L).isEmpty());
    EXPECT_EQ(L.NullCheck64(QVariant(), 3, esWarning, "no seed"), 3);
    EXPECT_EQ(AlertTexts(L), QStringList{"Within: - no seed"});
}

// The overload taking a query field replaces NULL by the default but files nothing, even at
// esFatal, where the variant overload would alert.
TEST(LoadFrameLoad, NullCheckOfAFieldNeverAlerts) {
    TScriptedDbConnection Db;
    Db.AddFixture("query\n  SELECT a, b\ncolumns\n  a Int32\n  b WideString\nrows\n  NULL \"x\"\nend\n");
    auto Q = Db.CreateQuery();
    Q->SetText("SELECT a, b");
    Q->Open();
    TLoad L(nullptr);
    EXPECT_EQ(L.NullCheck(Q->Field(0), QVariant(-1), esFatal, "m"), QVariant(-1));
    EXPECT_EQ(L.NullCheck(Q->Field(1), QVariant(-1), esFatal, "m").toString(), "x");
    EXPECT_TRUE(AlertTexts(L).isEmpty());
}

// Progress events against a stepped clock.
class LoadFrameProgress : public testing::Test {
protected:
    // The handler writes each event as "Msg Cur/Total" and can raise the stop flag while
    // CancelProcess is still running, as a user's click in a progress window would.
    LoadFrameProgress() {
        L.Clock = [this] { return Now; };
        L.OnProcess = [this](const QString& Msg, int Cur, int Total, TRunStatus Status) {
            Events << QStringLiteral("%1 %2/%3").arg(Msg).arg(Cur).arg(Total);
            EXPECT_EQ(Status, rsProgress);
            if (StopInHandler) L.StopLoad = true;
        };
    }
    TLoad L{nullptr};
    qint64 Now = 1000;
    QStringList Events;
    bool StopInHandler = false;
};

// The stop flag is looked at before an event is sent, so not even the first one goes out. A loader
// with no handler set gives the same answers.
TEST_F(LoadFrameProgress, AStopAnswersAtOnceWithoutAnEvent) {
    L.StopLoad = true;
    EXPECT_TRUE(L.CancelProcess("Tables", 1, 10));
    EXPECT_TRUE(Events.isEmpty());
    TLoad Bare(nullptr);
    Bare.StopLoad = true;
    EXPECT_TRUE(Bare.CancelProcess("Tables", 1, 10));
    Bare.StopLoad = false;
    EXPECT_FALSE(Bare.CancelProcess("Tables", 1, 10));
}

TEST_F(LoadFrameProgress, TheAnswerIsTheStopFlagAfterTheHandler) {
    EXPECT_FALSE(L.CancelProcess("Tables", 1, 10));
    // The step takes the clock past the throttle; otherwise the second event would be held back,
    // the handler would not run and the stop would not be raised.
    Now += 1000;
    StopInHandler = true;
    EXPECT_TRUE(L.CancelProcess("Tables", 2, 10));
    EXPECT_EQ(Events, QStringList({"Tables 1/10", "Tables 2/10"}));
}

// Start is the clock at the first call, Gap the ticks until the second, and Events the number of
// events expected from both calls together.
struct TThrottleCase {
    const char* Name;
    qint64 Start;
    qint64 Gap;
    int Total;
    int Events;
};

void PrintTo(const TThrottleCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class LoadFrameThrottle : public LoadFrameProgress, public testing::WithParamInterface<TThrottleCase> {};

// A call that is held back still answers, with false here because no stop was asked.
TEST_P(LoadFrameThrottle, SendsAtMostOneEventPerInterval) {
    const TThrottleCase& C = GetParam();
    Now = C.Start;
    EXPECT_FALSE(L.CancelProcess("Views", 1, C.Total));
    Now += C.Gap;
    EXPECT_FALSE(L.CancelProcess("Views", 2, C.Total));
    EXPECT_EQ(Events.size(), C.Events);
}

// The interval grows with the total: 20 ticks for a total of 1, 300 for a total of 500. A gap
// equal to the interval is enough, so 299 gives one event and 300 gives two. In the wrap case the
// clock goes from 4294967280 to 4294967310, past 32 bits; cut to 32 bits the second reading would
// be 14, yet the gap of 30 must still count.
const TThrottleCase KThrottleCases[] = {
    {"total_500_within_299", 1000, 299, 500, 1},
    {"total_500_after_300", 1000, 300, 500, 2},
    {"total_1_within_19", 1000, 19, 1, 1},
    {"total_1_after_20", 1000, 20, 1, 2},
    {"total_0_after_20", 1000, 20, 0, 2},
    // the first event is sent even when the clock reads 0
    {"first_at_tick_zero", 0, 5, 1, 1},
    {"across_the_tick_wrap", 0xFFFFFFF0LL, 30, 1, 2},
};

INSTANTIATE_TEST_SUITE_P(Intervals, LoadFrameThrottle, testing::ValuesIn(KThrottleCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// Fills the caller's list with dbo to sales and hr to people and returns a pointer to that same
// list, so the list must outlive whatever uses the result.
TMapList* SalesMap(TMapList& List, bool Active) {
    TMapItem* Item = List.Add();
    Item->WriteSourceName("dbo");
    Item->WriteTargetName("sales");
    Item = List.Add();
    Item->WriteSourceName("hr");
    Item->WriteTargetName("people");
    List.WriteActive(Active);
    return &List;
}

TEST(LoadFrameMap, CreateMapNamesPairsEveryItemInOrder) {
    // A null list gives an empty result object, not a null pointer, so the count can be read
    // without a check.
    EXPECT_EQ(TLoad::CreateMapNames(nullptr)->Count(), 0);
    TMapList List;
    const auto Names = TLoad::CreateMapNames(SalesMap(List, true));
    ASSERT_EQ(Names->Count(), 2);
    EXPECT_EQ(Names->GetItem(0)->SrcName, "dbo");
    EXPECT_EQ(Names->GetItem(0)->TgtName, "sales");
    EXPECT_EQ(Names->GetItem(1)->SrcName, "hr");
    EXPECT_EQ(Names->GetItem(1)->TgtName, "people");
}

// The list is not activated here, and a new list starts inactive. MapDef then gives an empty text,
// which differs from the unchanged text it gives when its fourth argument is true.
TEST(LoadFrameMap, AnInactiveMapMapsNothingUnlessOwnersAreIgnored) {
    TMapList List;
    TMapItem* Item = List.Add();
    Item->WriteSourceName("dbo");
    Item->WriteTargetName("sales");
    TLoad L(nullptr);
    L.WriteMapList(&List);
    EXPECT_FALSE(L.MapActive());
    EXPECT_EQ(L.MapNames(), nullptr);
    EXPECT_EQ(L.MapDef("CREATE VIEW dbo.v AS SELECT 1", ctSqlSvr, true, false, false, "dbo", "v"), "");
    EXPECT_EQ(L.MapDef("CREATE VIEW dbo.v AS SELECT 1", ctSqlSvr, true, true, false, "", ""),
              "CREATE VIEW dbo.v AS SELECT 1");
}

struct TMapDefCase {
    const char* Name;
    TCvtType Lang;
    const char* Def;
    const char* ExpectedName;
    const char* Result;
};

void PrintTo(const TMapDefCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class LoadFrameMapDef : public testing::TestWithParam<TMapDefCase> {};

// MySQL texts only get their owners mapped; the others go through the object rewrite, SQL Server without an
// expected name.
TEST_P(LoadFrameMapDef, RewritesByTheDialectOfTheDefinition) {
    const TMapDefCase& C = GetParam();
    TMapList List;
    TLoad L(nullptr);
    L.WriteMapList(SalesMap(List, true));
    // The cases mean something only with an active map: with an inactive one MapDef gives an empty
    // text for this combination of flags.
    ASSERT_TRUE(L.MapActive());
    ASSERT_NE(L.MapNames(), nullptr);
    EXPECT_EQ(L.MapDef(C.Def, C.Lang, true, false, false, "sales", C.ExpectedName), C.Result);
}

// The MySQL case keeps its spacing and backquotes, and only dbo becomes sales. In the SQL Server
// view both the view's own owner and the owner of the table it reads are mapped. Passing "p" as
// the expected name must leave the column p alone. The Oracle text loses its leading word
// PROCEDURE but keeps the blank after it, so the result starts with a space.
const TMapDefCase KMapDefCases[] = {
    {"mysql_keeps_layout", ctMySQL, "select a,b from `dbo`.t", "", "select a,b from `sales`.t"},
    {"sqlserver_maps_owner", ctSqlSvr, "CREATE VIEW [dbo].[v] AS SELECT * FROM [hr].[t]", "",
     "CREATE VIEW [sales].[v] AS SELECT * FROM [people].[t]"},
    {"sqlserver_ignores_name", ctSqlSvr, "CREATE PROCEDURE p AS SELECT p FROM t", "p",
     "CREATE PROCEDURE p AS SELECT p FROM t"},
    {"oracle_source", ctOracle, "PROCEDURE p IS BEGIN NULL; END;", "", " p IS BEGIN NULL; END;"},
};

INSTANTIATE_TEST_SUITE_P(Dialects, LoadFrameMapDef, testing::ValuesIn(KMapDefCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// Reports its own destruction through the caller's flag, which it holds by reference, so the flag
// must outlive the schema.
class TProbeSchema : public TSchema {
public:
    explicit TProbeSchema(bool& Freed) : FFreed(Freed) {}
    ~TProbeSchema() override { FFreed = true; }

private:
    bool& FFreed;
};

TEST(LoadFrameLoad, AReleasedSchemaOutlivesTheLoader) {
    bool Freed = false;
    auto L = std::make_unique<TLoad>(nullptr);
    L->WriteSchema(std::make_unique<TProbeSchema>(Freed));
    // The pointer has to be taken before the release, because Schema() gives null afterwards. From
    // the release on, Kept is the only owner; without it the schema would leak.
    std::unique_ptr<TSchema> Kept(L->Schema());
    L->WriteSchemaReleased(true);
    EXPECT_TRUE(L->SchemaReleased());
    EXPECT_EQ(L->Schema(), nullptr);
    L.reset();
    EXPECT_FALSE(Freed);
    Kept.reset();
    EXPECT_TRUE(Freed);

    // kept by the loader, the schema goes with it
    Freed = false;
    L = std::make_unique<TLoad>(nullptr);
    L->WriteSchema(std::make_unique<TProbeSchema>(Freed));
    L.reset();
    EXPECT_TRUE(Freed);
}

// Writing a message sets the flag when the text is not empty and clears it when it is. The flag
// can also be raised alone, and the message then stays empty.
TEST(LoadFrameLoad, ErrorMsgDrivesHasError) {
    TLoad L(nullptr);
    L.WriteErrorMsg("lost");
    EXPECT_TRUE(L.HasError());
    L.WriteErrorMsg("");
    EXPECT_FALSE(L.HasError());
    L.WriteHasError(true);
    EXPECT_TRUE(L.HasError());
    EXPECT_EQ(L.ErrorMsg(), "");
}

// The base bodies do no work: opening and loading answer false, closing and filling definitions
// answer true, even with null arguments. The trace is compared as a whole list, so the order of
// the traced calls here matters as much as the calls themselves.
TEST(LoadFrameLoad, BaseBodiesAndTheirBreadcrumbs) {
    TLoad L(nullptr);
    TBaseConnection* NoConnect = nullptr;
    TMapList List;
    EXPECT_FALSE(L.OpenConnection(NoConnect));
    EXPECT_FALSE(L.LoadSchema());
    EXPECT_FALSE(L.LoadDataSchema());
    EXPECT_TRUE(L.CloseConnection());
    EXPECT_TRUE(L.FillSchemaDefs(nullptr, nullptr, nullptr));
    EXPECT_FALSE(L.IsSupported());
    L.AddAlert("m", esBad, "o");
    (void)L.MapActive();
    L.WriteErrorMsg("e");
    L.WriteHasError(false);
    L.WriteMapList(&List);
    L.WriteOpenConnection_Results("r");
    L.WriteSchema(nullptr);
    L.WriteSchemaReleased(false);
    (void)L.MapDef("x", ctSqlSvr, false, false, false, "", "");
    // none for the checks and the progress report
    (void)L.NullCheck(QVariant(1), QVariant(), esFatal, "m");
    (void)L.NullCheck64(QVariant(1), 0, esFatal, "m");
    (void)L.CancelProcess("m", 1, 1);
    (void)TLoad::CreateMapNames(nullptr);
    (void)L.FixDefName("CREATE VIEW v AS SELECT 1", "", "w");
    EXPECT_EQ(L.THLog,
              TTraceList({1803, 1814, 1807, 1806, 1801, 1805, 1808, 1809, 1810, 1811, 1812, 1813, 1808, 1805}));
}

// 601 codes are written and the oldest 101 drop out. What remains is 499 times 1809, from
// WriteHasError, followed by one 1808, from WriteErrorMsg.
TEST(LoadFrameLoad, TheTraceKeepsTheNewest500Codes) {
    TLoad L(nullptr);
    for (int I = 0; I < 600; ++I)
        L.WriteHasError(false);
    L.WriteErrorMsg("x");
    ASSERT_EQ(L.THLog.size(), 500);
    EXPECT_EQ(L.THLog.first(), 1809);
    EXPECT_EQ(L.THLog.last(), 1808);
}

} // namespace
