/*
 * Tests the parts of the base connection that work without a server: splitting filter texts into
 * entries, turning entries into SQL conditions, stop flags, failure state, hex output and the call
 * trace. A filter written with WriteObjFilter or WriteColFilter is split into a list, and the
 * query builders then make their clause from that list and from the schemas named in the attached
 * settings. The clauses are compared character by character, blanks included.
 */
#include "connect/base_physical_connect.h"

#include "core/settings/base_connection.h"
#include "platform/dac/db_error.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QSemaphore>
#include <QThread>

#include <ostream>

namespace {

// ObjFilter gives back the text as it was written, while the list holds the split entries. Blanks,
// tabs, line ends and commas all separate, and runs of them give no empty entries. Inside a quoted
// entry a doubled quote stands for one. Each write replaces the former list, so an empty text
// empties it.
TEST(LoadFrameFilter, SplitsOnCommasAndBlanksKeepingQuotedEntries) {
    TBasePhysicalConnect C;
    C.WriteObjFilter("a b,\"c d\"");
    EXPECT_EQ(C.ObjFilterList.Lines(), QStringList({"a", "b", "c d"}));
    EXPECT_EQ(C.ObjFilter(), "a b,\"c d\"");
    C.WriteColFilter(" ,,x\t\"say \"\"hi\"\"\",\r\ny ");
    EXPECT_EQ(C.ColFilterList.Lines(), QStringList({"x", "say \"hi\"", "y"}));
    C.WriteColFilter("");
    EXPECT_EQ(C.ColFilterList.Count(), 0);
}

// ColName is the column the patterns are tested on and SchemaIncName the one the schemas are
// tested on; an empty name leaves that half of the clause out.
struct TFilterCase {
    const char* Name;
    const char* ObjFilter;
    const char* SchemaToInclude;
    const char* ColName;
    const char* SchemaIncName;
    const char* Clause;
};

void PrintTo(const TFilterCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class LoadFrameObjFilter : public testing::TestWithParam<TFilterCase> {};

TEST_P(LoadFrameObjFilter, BuildsTheCatalogCondition) {
    const TFilterCase& C = GetParam();
    TBaseConnection Settings;
    Settings.WriteSchemaToInclude(C.SchemaToInclude);
    TBasePhysicalConnect P;
    P.SetConnection(&Settings);
    P.WriteObjFilter(C.ObjFilter);
    EXPECT_EQ(P.GetObjFilterQuery(C.ColName, C.SchemaIncName), C.Clause);
}

// Each plain entry becomes one NOT LIKE, all joined by AND inside one pair of brackets, and ISNULL
// lets rows without a name pass. An entry in braces adds no condition, so "{View},tmp%" gives only
// the tmp% test. Schemas may be listed with or without quotes: dbo and 'dbo' both become 'dbo'.
// The last pattern is wrapped in double quotes because its blanks would otherwise split it into
// several entries.
const TFilterCase KFilterCases[] = {
    {"two_patterns", "tmp%, old%", "", "o.name", "s.name",
     "(ISNULL(o.name,'') NOT LIKE 'tmp%'  AND ISNULL(o.name,'') NOT LIKE 'old%' )"},
    {"family_switch_only", "{Table}", "", "o.name", "s.name", ""},
    {"family_switch_skipped", "{View},tmp%", "", "o.name", "", "(ISNULL(o.name,'') NOT LIKE 'tmp%' )"},
    {"no_column_keeps_schemas", "tmp%", "dbo,sales", "", "s.name", "ISNULL(s.name,'') IN ('dbo','sales')"},
    {"patterns_and_schemas", "tmp%", "'dbo'", "o.name", "s.name",
     "(ISNULL(o.name,'') NOT LIKE 'tmp%' ) AND ISNULL(s.name,'') IN ('dbo')"},
    {"schemas_need_a_column", "", "dbo", "o.name", "", ""},
    // a quote in a shared project's filter stays inside the literal
    {"quote_doubled", "O'Brien%", "", "o.name", "", "(ISNULL(o.name,'') NOT LIKE 'O''Brien%' )"},
    {"injection_stays_literal", "\"x' OR 1=1 --\"", "", "o.name", "", "(ISNULL(o.name,'') NOT LIKE 'x'' OR 1=1 --' )"},
};

INSTANTIATE_TEST_SUITE_P(Filters, LoadFrameObjFilter, testing::ValuesIn(KFilterCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(LoadFrameFilter, ColumnFilterHasNoBracketsAndKeepsSwitches) {
    TBaseConnection Settings;
    Settings.WriteSchemaToInclude("dbo");
    TBasePhysicalConnect P;
    P.SetConnection(&Settings);
    P.WriteColFilter("c1,O'Brien%,{x}");
    // Each condition carries a blank on both sides, which makes two blanks around every AND.
    // Unlike the object filter there is no ISNULL, and {x} is matched as an ordinary pattern.
    const QString Cols = " col NOT LIKE 'c1'  AND  col NOT LIKE 'O''Brien%'  AND  col NOT LIKE '{x}' ";
    EXPECT_EQ(P.GetColFilterQuery("col"), Cols);
    EXPECT_EQ(P.GetColFilterQuery("col", "s.name"), Cols + " AND ISNULL(s.name,'') IN ('dbo')");
    P.WriteColFilter("");
    EXPECT_EQ(P.GetColFilterQuery("col", "s.name"), "ISNULL(s.name,'') IN ('dbo')");
}

// The second switch needs its double quotes, since the blank in its name would otherwise split it.
// With switches alone the object clause is empty, so a caller must not put AND or WHERE before it
// unchecked.
TEST(LoadFrameFilter, FamilySwitchesIgnoreCase) {
    TBasePhysicalConnect P;
    EXPECT_FALSE(P.IsStopLoad("Table"));
    P.WriteObjFilter("{Table}, \"{Stored Procedure}\"");
    EXPECT_TRUE(P.IsStopLoad("Table"));
    EXPECT_TRUE(P.IsStopLoad("table"));
    EXPECT_TRUE(P.IsStopLoad("Stored Procedure"));
    EXPECT_FALSE(P.IsStopLoad("View"));
    EXPECT_EQ(P.GetObjFilterQuery("o.name", ""), "");
}

// The two stops are separate flags: stopping the data load does not stop the schema load.
TEST(LoadFrameStop, WithoutAThreadOnlyTheFlagsCount) {
    TBasePhysicalConnect P;
    EXPECT_FALSE(P.StopDataLoad());
    EXPECT_FALSE(P.StopLoad());
    P.WriteStopDataLoad(true);
    EXPECT_TRUE(P.StopDataLoad());
    EXPECT_FALSE(P.StopLoad());
    P.WriteStopLoad(true);
    EXPECT_TRUE(P.StopLoad());
}

TEST(LoadFrameStop, AnInterruptedOwningThreadStopsBoth) {
    QSemaphore Release;
    // The worker blocks on the semaphore so that it is still running when the interruption is
    // requested and read; a request has no effect on a thread that is not running.
    std::unique_ptr<QThread> Worker(QThread::create([&] { Release.acquire(); }));
    Worker->start();
    TBasePhysicalConnect P;
    P.InThread = Worker.get();
    EXPECT_FALSE(P.StopDataLoad());
    Worker->requestInterruption();
    EXPECT_TRUE(P.StopDataLoad());
    EXPECT_TRUE(P.StopLoad());
    // The worker has to be let go before wait, which would otherwise never return, and it has to
    // end before its QThread is destroyed.
    Release.release();
    Worker->wait();
}

// Opening clears the old stop, failure and message before anything else counts, so this happens
// even when the open itself fails on null settings.
TEST(LoadFrameStop, OpenConnectionClearsStopAndFailureState) {
    TBasePhysicalConnect P;
    P.WriteStopDataLoad(true);
    P.DataLoadFailed = true;
    P.WriteErrorMsg("old");
    EXPECT_FALSE(P.OpenConnection(nullptr));
    EXPECT_FALSE(P.StopDataLoad());
    EXPECT_FALSE(P.DataLoadFailed);
    EXPECT_EQ(P.ErrorMsg(), "");
    // Fail goes in as true, so the last check shows that ErrConnect does not clear it.
    bool Fail = true;
    P.ErrConnect(EDbError(TDbErrorKind::Connect, "Login failed for user 'sa'."), Fail);
    EXPECT_EQ(P.ErrorMsg(), "Login failed for user 'sa'.");
    EXPECT_TRUE(Fail);
}

// The second argument of BytesToHex is the number of bytes to write, so 1 gives only "01". The
// literal form adds 0x, but an empty or null value gives an empty text, not a bare 0x, and is no
// failure.
TEST(LoadFrameHex, WritesBytesAsUpperCaseDigits) {
    const QByteArray Bytes("\x01\xAB", 2);
    EXPECT_EQ(TBasePhysicalConnect::BytesToHex(Bytes, 2), "01AB");
    EXPECT_EQ(TBasePhysicalConnect::BytesToHex(Bytes, 1), "01");
    EXPECT_EQ(TBasePhysicalConnect::BytesToHex(QByteArray(), 0), "");
    TBasePhysicalConnect P;
    EXPECT_EQ(P.VarBytesToHexLiteral(QVariant(Bytes)), "0x01AB");
    EXPECT_EQ(P.VarBytesToHexLiteral(QVariant(QByteArray())), "");
    EXPECT_EQ(P.VarBytesToHexLiteral(QVariant()), "");
    EXPECT_FALSE(P.DataLoadFailed);
}

// The empty result alone would look like a null value; the failure flag and the message tell the
// two apart.
TEST(LoadFrameHex, AValueThatIsNoByteArrayFailsTheRow) {
    TBasePhysicalConnect P;
    EXPECT_EQ(P.VarBytesToHexLiteral(QVariant(QDateTime::currentDateTime())), "");
    EXPECT_TRUE(P.DataLoadFailed);
    EXPECT_FALSE(P.ErrorMsg().isEmpty());
}

TEST(LoadFrameStop, OperationsLeaveTheirBreadcrumbs) {
    TBasePhysicalConnect P;
    TBaseConnection Settings;
    P.SetConnection(&Settings);
    (void)P.OpenConnection(&Settings);
    (void)P.StopDataLoad();
    (void)P.StopLoad();
    (void)P.GetColFilterQuery("c");
    (void)P.GetColFilterQuery("c", "s");
    (void)P.GetObjFilterQuery("o", "s");
    (void)P.GetSQLConnectText();
    (void)P.VarBytesToHexLiteral(QVariant());
    bool Fail = false;
    P.ErrConnect(EDbError(TDbErrorKind::Lost, "x"), Fail);
    (void)P.CloseConnection();
    // The whole list is compared, so the order of the calls above counts. 1834 is the mark of the
    // data stop check, which the stream tests count as well.
    EXPECT_EQ(P.THLog, TTraceList({1818, 1830, 1823, 1834, 1835, 1822, 1816, 1817, 1820, 1815}));
}

} // namespace
