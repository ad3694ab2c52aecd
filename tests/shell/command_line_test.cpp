/*
 * Checks how the command line becomes program-wide state: connection overrides, project names, run
 * modes and the monitor number. A table of rows drives ParseCommandLine, and the getters are
 * compared with what the row expects. The other tests cover the switch helpers, project paths that
 * look like switches, passwords from the environment and the blanking of passwords in argv. As the
 * parsed state is shared by the process, the fixture clears it before and after a test.
 */
#include "shell/command_line.h"

#include "core/project/process_events.h"
#include "tests/shell/shell_test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>
#include <ostream>

namespace {

// The defaults describe a command line that changed nothing, so a row spells out just what its
// parameters should alter.
struct TParseRow {
    const char* Name;
    QStringList Params;
    TCLI_Data Data = {};
    QStringList Names = {};
    bool Automation = false;
    bool RunChecked = false;
    bool History = false;
    bool Quiet = false;
    // -1 means that no monitor was chosen.
    int Monitor = -1;
};

void PrintTo(const TParseRow& Row, std::ostream* Os) {
    *Os << Row.Name << ": " << Row.Params.join(QLatin1Char(' ')).toStdString();
}

// Fields that are not given stay null. A null and an empty QString compare equal, so Src("") also
// matches a server that was not set.
TCLI_Data Src(const QString& Server, const QString& Pass = QString()) {
    TCLI_Data D;
    D.SrcServer = Server;
    D.SrcPass = Pass;
    return D;
}

// A value starts after the first colon, or after the first equals sign when there is no colon:
// "/SP=a:b" gives b, and "/SSsrv1", with neither, gives an empty server. Some switches must be the
// whole parameter, so "/Qx" is taken as a project. "/M:" is found even inside "x/M:3"; a value
// that is no number sets the monitor back to -1, while "/M" without a colon keeps the earlier
// number.
const TParseRow CRows[] = {
    {"ServerAfterColon", {"/SS:srv1"}, Src("srv1")},
    {"ServerAfterEquals", {"/SS=srv1"}, Src("srv1")},
    {"ServerGluedIsEmpty", {"/SSsrv1"}, Src("")},
    {"ColonBeforeEquals", {"/SP=a:b"}, Src("", "b")},
    {"StoredPasswordPassedOn", {"/SP:!abc"}, Src("", "!abc")},
    {"LastOverrideWins", {"/SS:a", "/SS:b"}, Src("b")},
    {"AllTargetFields",
     {"/TS:t", "/TU:u", "/TP:p", "/TD:d", "/SU:su", "/SD:sd"},
     [] {
         // Called on the spot, because Src fills no more than the source server and password.
         TCLI_Data D;
         D.TgtServer = "t";
         D.TgtUser = "u";
         D.TgtPass = "p";
         D.TgtDB = "d";
         D.SrcUser = "su";
         D.SrcDB = "sd";
         return D;
     }()},
    {"LowerQIsAProject", {"/q"}, {}, {"/q"}, true},
    {"QuietAloneOnlySetsQuiet", {"/Q"}, {}, {}, false, false, false, true},
    {"ProjectAloneAutomates", {"My Proj"}, {}, {"My Proj"}, true},
    {"QuotesRemovedCaseKept", {"\"C:\\Projects\\My Project.wkf\""}, {}, {"C:\\Projects\\My Project.wkf"}, true},
    {"AbcCountsAsA", {"/Abc"}, {}, {}, true, true},
    {"OtherLetterIsAProject", {"/Z1"}, {}, {"/Z1"}, true},
    {"AcceptedAndIgnored", {"/@", "/L"}, {}, {}},
    {"WholeParameterOnly", {"/Qx", "/@x"}, {}, {"/Qx", "/@x"}, true},
    {"HistoryRuns", {"/R", "Proj"}, {}, {"Proj"}, true, false, true},
    {"MonitorNumber", {"/M:2"}, {}, {}, false, false, false, false, 2},
    {"MonitorNotANumber", {"/M:1", "/M:x"}, {}, {}, false, false, false, false, -1},
    {"MonitorWithoutColonKeeps", {"/M:1", "/M"}, {}, {}, false, false, false, false, 1},
    {"MonitorAnywhere", {"x/M:3"}, {}, {}, false, false, false, false, 3},
    {"EmptyParameterSkipped", {""}, {}, {}},
};

class CommandLine : public testing::TestWithParam<TParseRow> {
protected:
    // Password variables set on the machine would fill SrcPass and TgtPass and make rows fail that
    // expect them empty.
    void SetUp() override {
        qunsetenv("ZELVO_SRC_PASSWORD");
        qunsetenv("ZELVO_TGT_PASSWORD");
        ResetCommandLineState();
    }
    void TearDown() override { ResetCommandLineState(); }
};

TEST_P(CommandLine, Parses) {
    const TParseRow& Row = GetParam();
    // The first entry is the program's own name, which must not turn up among the project names.
    ParseCommandLine(QStringList{"SQLQRV_SM"} + Row.Params);
    const TCLI_Data& D = CLIData();
    EXPECT_EQ(D.SrcServer, Row.Data.SrcServer);
    EXPECT_EQ(D.TgtServer, Row.Data.TgtServer);
    EXPECT_EQ(D.SrcUser, Row.Data.SrcUser);
    EXPECT_EQ(D.TgtUser, Row.Data.TgtUser);
    EXPECT_EQ(D.SrcPass, Row.Data.SrcPass);
    EXPECT_EQ(D.TgtPass, Row.Data.TgtPass);
    EXPECT_EQ(D.SrcDB, Row.Data.SrcDB);
    EXPECT_EQ(D.TgtDB, Row.Data.TgtDB);
    EXPECT_EQ(CLIProjectNames(), Row.Names);
    EXPECT_EQ(AutomationMode(), Row.Automation);
    EXPECT_EQ(RunCheckedProjects(), Row.RunChecked);
    EXPECT_EQ(HistoryRunMode(), Row.History);
    EXPECT_EQ(QuietMode(), Row.Quiet);
    EXPECT_EQ(MonitorOverride(), Row.Monitor);
}

INSTANTIATE_TEST_SUITE_P(Rows, CommandLine, testing::ValuesIn(CRows),
                         [](const testing::TestParamInfo<TParseRow>& Info) { return std::string(Info.param.Name); });

// A TEST_F on this parameterised fixture runs once and without a row, so GetParam must not be
// called in it.
TEST_F(CommandLine, SwitchHelpers) {
    EXPECT_TRUE(IsSwitch("/SSx", "/SS"));
    EXPECT_FALSE(IsSwitch("/ss", "/SS"));
    EXPECT_FALSE(IsSwitch("/S", "/SS"));
    // Any text starts with an empty one, so an empty switch name has to be ruled out separately.
    EXPECT_FALSE(IsSwitch("/SS", ""));
    EXPECT_EQ(SwitchValue("/SS"), "");
    // The text is split at the first equals sign; later ones belong to the value.
    EXPECT_EQ(SwitchValue("/SS=a=b"), "a=b");
}

// Paths begin with "/": an existing project file is a project, though "/M" and "/S..." occur in it.
TEST_F(CommandLine, ExistingProjectFileIsNeverASwitch) {
    QTemporaryDir Dir;
    // The folder names put "/M" and "/SS" into the path whatever the temporary folder is called.
    ASSERT_TRUE(QDir(Dir.path()).mkpath("Mine/SSkeep"));
    const QString File = Dir.path() + "/Mine/SSkeep/My.wkf";
    {
        // The inner block closes the file before parsing. It may be empty: what counts is that it
        // exists.
        QFile F(File);
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    }
    const QString Quoted = "\"" + File + "\"";
    ParseCommandLine({"SQLQRV_SM", Quoted, "/Q"});
    EXPECT_EQ(CLIProjectNames(), QStringList{File});
    EXPECT_EQ(MonitorOverride(), -1);
    EXPECT_TRUE(AutomationMode());
    EXPECT_TRUE(QuietMode());
}

// With both variables set, the source password comes from the environment, while the target
// password given as an argument wins over its variable.
TEST_F(CommandLine, PasswordsFromTheEnvironmentWhenNotGiven) {
    qputenv("ZELVO_SRC_PASSWORD", "from-env");
    qputenv("ZELVO_TGT_PASSWORD", "tgt-env");
    ParseCommandLine({"SQLQRV_SM", "/TP:given"});
    EXPECT_EQ(CLIData().SrcPass, "from-env");
    EXPECT_EQ(CLIData().TgtPass, "given");
}

TEST_F(CommandLine, PasswordArgumentsAreBlankedAfterParsing) {
    // Writable arrays, because the scrubbing overwrites the characters in place.
    char P0[] = "SQLQRV_SM", P1[] = "/SP:secret", P2[] = "/SS:srv", P3[] = "/TP=pw";
    char* Argv[] = {P0, P1, P2, P3};
    // The count is that of overwritten characters, separators included: ":secret" is 7 and "=pw"
    // is 3, together 10. The switch names and the server argument stay readable.
    EXPECT_EQ(ScrubPasswordArguments(4, Argv), 10);
    EXPECT_STREQ(P1, "/SP*******");
    EXPECT_STREQ(P2, "/SS:srv");
    EXPECT_STREQ(P3, "/TP***");
}

} // namespace
