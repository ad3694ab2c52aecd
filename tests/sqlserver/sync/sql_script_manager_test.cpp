/*
 * Tests the script manager on its own: the frame of header and transaction texts around a script,
 * the factory that picks a writer for an object, and the statements for file groups, databases and
 * identity switches. TManagerRig builds two schemas of chosen versions, connects options and
 * alerts to a manager, and each test then changes options before asking for text. The transaction
 * calls share counters inside the manager, so their order within a test matters. Long texts are
 * compared with golden files, short ones in place.
 */
#include "sqlserver/sync/sql_script_manager.h"

#include "compare/script_environment.h"
#include "core/model/alert_list.h"
#include "core/settings/system_settings.h"
#include "schema/mysql/mysql_registration.h"
#include "schema/mysql/mysql_schema.h"
#include "sqlserver/sync/sql_writer_registry.h"
#include "tests/sqlserver/sync/sync_script_support.h"
#include "tests/support/golden.h"
#include "tests/support/qstring_printer.h"
#include "tests/support/sqlserver_model_builder.h"

#include <gtest/gtest.h>

using namespace SqlModel;

namespace {

// Manager is declared last and so destroyed first, while the schemas, options and alert list it
// was given pointers to are still alive.
struct TManagerRig {
    std::unique_ptr<TSQLSvrBaseSchema> Source;
    std::unique_ptr<TSQLSvrBaseSchema> Target;
    std::unique_ptr<TOptions> Options = CompareOptions();
    TAlertList Alerts;
    std::unique_ptr<TSQLScriptManager> Manager;

    // svNA as the target level means "same as the source", so a single argument gives two schemas
    // of equal version and a second one is needed just for mixed pairs.
    explicit TManagerRig(TSQLServerVersion Level = sv10, TSQLServerVersion TargetLevel = svNA)
        : Source(NewSchema(Level, QStringLiteral("SRC"), QStringLiteral("Dev"))),
          Target(
              NewSchema(TargetLevel == svNA ? Level : TargetLevel, QStringLiteral("PROD1"), QStringLiteral("Sales"))) {
        // Writers are found by class name, so their classes have to be registered before a test
        // asks the manager for one.
        RegisterSQLServerScriptClasses();
        Script()->SetUseTransactions(true);
        Manager = std::make_unique<TSQLScriptManager>(Source.get(), Target.get());
        Manager->WriteOptions(Options.get());
        Manager->UseAlertList(&Alerts);
        Manager->GenScriptMode = gsmScripter;
    }
    TScriptOptions* Script() const { return Options->ReadScriptOptions(); }
};

struct TFrameRow {
    const char* Name;
    TSQLServerVersion Level;
};
// GoogleTest finds this overload by argument lookup and prints the row's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const TFrameRow& Row, std::ostream* Os) {
    *Os << Row.Name;
}

} // namespace

class SqlScriptManagerFrame : public ::testing::TestWithParam<TFrameRow> {};

TEST_P(SqlScriptManagerFrame, WholeFrameMatchesGolden) {
    // The header can hold a timestamp and other surroundings of the run; pinning them keeps the
    // golden text the same on each machine and day.
    TScriptEnvironmentScope Env(PinnedScriptEnvironment());
    TManagerRig Rig(GetParam().Level);
    Rig.Script()->SetAddUseInSchema(true);
    TSQLScriptManager& M = *Rig.Manager;
    // The marker lines between the calls are part of the golden text and show which call produced
    // which block.
    QString Text = M.Describe_Start() + QStringLiteral("-- start\r\n");
    Text += M.Describe_Start_Trans(true) + QStringLiteral("\r\n-- bottom\r\n");
    Text += M.Describe_Bot_Running_Trans(true) + QStringLiteral("\r\n-- top\r\n");
    Text += M.Describe_Top_Running_Trans(true) + QStringLiteral("\r\n-- pause\r\n");
    Text += M.Describe_Pause_Running_Trans(true) + QStringLiteral("-- end of transaction\r\n");
    // The pause above closed the running transaction, so another one is opened for
    // Describe_End_Trans to end; this text is already covered and is dropped.
    M.Describe_Top_Running_Trans(true);
    Text += M.Describe_End_Trans(false, true) + QStringLiteral("\r\n-- end\r\n");
    // Describe_End is called directly after a start, to show that it deals with a transaction
    // still open: the count has to be back at 0 afterwards.
    M.Describe_Start_Trans(true);
    Text += M.Describe_End();
    EXPECT_EQ(M.TransactionCount(), 0);
    EXPECT_GOLDEN(QStringLiteral("sqlserver"), QStringLiteral("frame_%1.sql").arg(QString::fromLatin1(GetParam().Name)),
                  Text);
}

INSTANTIATE_TEST_SUITE_P(Levels, SqlScriptManagerFrame,
                         ::testing::Values(TFrameRow{"2000", sv8}, TFrameRow{"2005", sv9}, TFrameRow{"Azure", svAZ},
                                           TFrameRow{"2008", sv10}, TFrameRow{"2012", sv11},
                                           TFrameRow{"Azure12", svAZ12}, TFrameRow{"2016", sv16}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(SqlScriptManagerFrame, HeaderReplacesTokensIgnoringCaseOnOneLine) {
    TScriptEnvironmentScope Env(PinnedScriptEnvironment());
    TManagerRig Rig;
    // A line break inside a value would end the "--" comment and leave "les" behind as a
    // statement. The expected header shows it removed, giving Sales, while the break in the
    // comment template itself starts a second line with its own "--".
    Rig.Target->DatabaseName = QStringLiteral("Sa\r\nles");
    Rig.Script()->SetComments(QStringLiteral("%ACTION% of %applyServer%/%ApplyDatabase% at %timestamp%\r\nsecond"));
    const QString Text = Rig.Manager->Describe_Start();
    EXPECT_TRUE(Text.startsWith(
        QStringLiteral("-- Update of PROD1/Sales at 14/03/2026 09:26:53\r\n-- second\r\nSET ANSI_NULLS")))
        << Text.toStdString();
    // Without header comments the text begins at the first SET statement, so no empty comment line
    // is left over.
    Rig.Script()->SetAddHeaderComments(false);
    EXPECT_TRUE(Rig.Manager->Describe_Start().startsWith(QStringLiteral("SET ANSI_NULLS")));
}

// With the option off, the transaction calls return nothing, and they also leave the counters and
// the post script alone; a counter that still moved would unbalance later calls. What remains of
// the end text is the completion message.
TEST(SqlScriptManagerFrame, TransactionTextsOffWithoutUseTransactions) {
    TManagerRig Rig;
    Rig.Script()->SetUseTransactions(false);
    TSQLScriptManager& M = *Rig.Manager;
    EXPECT_EQ(M.Describe_Start_Trans(true), QString());
    EXPECT_EQ(M.Describe_Top_Running_Trans(true), QString());
    EXPECT_EQ(M.Describe_Bot_Running_Trans(true), QString());
    EXPECT_EQ(M.Describe_Pause_Running_Trans(true), QString());
    EXPECT_EQ(M.Describe_End_Trans(true, true), QString());
    EXPECT_EQ(M.TransactionCount(), 0);
    EXPECT_EQ(M.TotalTrans(), 0);
    EXPECT_TRUE(M.PostScript().isEmpty());
    EXPECT_EQ(M.Describe_End(), QStringLiteral("PRINT 'Script deployment completed'\r\nGO\r\n"));
}

// Bottom closes a running transaction, so without an earlier start or top it has to return nothing
// rather than a commit with no matching begin.
TEST(SqlScriptManagerFrame, BottomWithoutAnOpenTransactionIsEmpty) {
    TManagerRig Rig;
    EXPECT_EQ(Rig.Manager->Describe_Bot_Running_Trans(true), QString());
    EXPECT_EQ(Rig.Manager->TotalTrans(), 0);
}

TEST(SqlScriptManagerFrame, LastBlockOfASingleTransactionGetsTheFullErrorTest) {
    TManagerRig Rig;
    Rig.Script()->SetSingleTransaction(true);
    // No start was requested before; the last-block flag together with the single transaction
    // option is enough to get the full test.
    const QString Text = Rig.Manager->Describe_End_Trans(true, true);
    EXPECT_TRUE(Text.startsWith(QStringLiteral("IF @@TRANCOUNT > 0 -- Effective only if NOEXEC OFF")))
        << Text.toStdString();
    EXPECT_TRUE(Text.contains(QStringLiteral("DECLARE @ZelvoDone bit")));
    EXPECT_TRUE(Rig.Script()->SingleTransaction());
    // The end block is both returned and stored in the post script, and SET NOEXEC OFF goes after
    // the transaction, so that a session which stopped executing on an error is switched back on.
    EXPECT_EQ(Rig.Manager->PostScript(), QStringList{Text});
    EXPECT_EQ(Rig.Manager->PostTransScript(), QStringList{QStringLiteral("SET NOEXEC OFF\r\nGO")});
}

TEST(SqlScriptManagerFrame, IsolationLevelAndXactAbortFollowOptionsAndSettings) {
    TSystemSettings Settings;
    Settings.WriteXActState(true);
    // The settings are installed by pointer for the whole process and live on this test's stack,
    // so the last line has to take them out again. The checks in between are EXPECT, which do not
    // leave the test early.
    InstallScriptSettings(&Settings);
    TManagerRig Rig;
    // Level 2 is written as READ COMMITTED. XACT_ABORT comes from the settings instead of the
    // script options, which is why both are set up here.
    Rig.Script()->SetTransactionIsolation(2);
    EXPECT_EQ(Rig.Manager->Describe_Start_Trans(false),
              QStringLiteral("SET XACT_ABORT ON\r\nGO\r\nSET TRANSACTION ISOLATION LEVEL READ COMMITTED\r\nGO\r\n"
                             "BEGIN TRANSACTION\r\nGO"));
    // XActState is still true, but for a single transaction the second setting wins and turns
    // XACT_ABORT off.
    Settings.WriteXActSingle(true);
    Rig.Script()->SetSingleTransaction(true);
    EXPECT_TRUE(Rig.Manager->Describe_Start_Trans(false).startsWith(QStringLiteral("SET XACT_ABORT OFF")));
    InstallScriptSettings(nullptr);
}

namespace {

// Sets the count of transactions the assembly stopped, as a script with memory-optimised objects does.
class TStoppingManager : public TSQLScriptManager {
public:
    using TSQLScriptManager::TSQLScriptManager;
    void Stopped(int Value) { HasStoppedTrans = Value; }
};

} // namespace

TEST(SqlScriptManagerFrame, StoppedTransactionsRestartAndStopWithTheirIsolation) {
    TManagerRig Rig;
    // A second manager over the rig's schemas, needed to reach the counter; it gets the options
    // but not the rig's alert list.
    TStoppingManager M(Rig.Source.get(), Rig.Target.get());
    M.WriteOptions(Rig.Options.get());
    M.Stopped(1);
    // With one stopped transaction the top first restarts it, guarded by @@TRANCOUNT so that it is
    // not begun twice, then begins its own and raises the isolation level.
    EXPECT_EQ(M.Describe_Top_Running_Trans(true),
              QStringLiteral("IF (@@TRANCOUNT = 0) BEGIN TRANSACTION\r\nGO\r\nBEGIN TRANSACTION\r\nGO\r\n"
                             "SET TRANSACTION ISOLATION LEVEL SERIALIZABLE\r\nGO"));
    // The pause mirrors this: one block commits for the stopped transaction, the next commits or
    // rolls back depending on @@ERROR, and the isolation goes back to READ COMMITTED.
    EXPECT_EQ(M.Describe_Pause_Running_Trans(true),
              QStringLiteral("-- Transactions must be disabled \r\nIF (@@TRANCOUNT > 0)\r\n   COMMIT TRANSACTION\r\n"
                             "GO\r\nIF (@@TRANCOUNT > 0)\r\n  IF (@@ERROR <> 0) ROLLBACK TRANSACTION ELSE COMMIT "
                             "TRANSACTION\r\nGO\r\nSET TRANSACTION ISOLATION LEVEL READ COMMITTED\r\nGO"));
    EXPECT_EQ(M.TransactionCount(), 0);
    EXPECT_EQ(M.PostScript().size(), 1);
}

// ---- factory

struct TFactoryRow {
    const char* Name;
    // The number passed to CreateScriptObject, which the factory combines with the schema's
    // version.
    int Kind;
    TSQLServerVersion Level;
    const char* Writer;
};
void PrintTo(const TFactoryRow& Row, std::ostream* Os) {
    *Os << Row.Name;
}

class SqlScriptManagerFactory : public ::testing::TestWithParam<TFactoryRow> {};

TEST_P(SqlScriptManagerFactory, KindAndVersionChooseTheWriter) {
    TManagerRig Rig(GetParam().Level);
    // The same table is passed for all rows, even those for columns or functions: the kind and
    // version decide the writer. The exception is kind 8, which goes by the class of the object
    // and so gives a table writer here.
    TSQLTable* Table = AddTable(*Rig.Source, QStringLiteral("dbo"), QStringLiteral("T"));
    const auto Writer = Rig.Manager->CreateScriptObject(Table, GetParam().Kind);
    ASSERT_NE(Writer, nullptr);
    EXPECT_EQ(Writer->ClassName(), QString::fromLatin1(GetParam().Writer));
    EXPECT_EQ(Writer->ReadScriptObject(), Table);
    // The rest of the checks cover what the factory hands on: a writer has to know its object, its
    // manager, the shared alert list and the script mode before it is used.
    EXPECT_EQ(Writer->ScriptMgr(), Rig.Manager.get());
    EXPECT_EQ(Writer->Alerts(), &Rig.Alerts);
    EXPECT_EQ(Writer->GenScriptMode, gsmScripter);
}

// The year in a writer's name is not the version it serves: kind 6 gives TSQLSvrFuncScript at sv9
// and TSQLSvr2005FuncScript from the sv10 row. Rows on both sides of such a step pin where the
// change happens.
INSTANTIATE_TEST_SUITE_P(Rows, SqlScriptManagerFactory,
                         ::testing::Values(TFactoryRow{"Table2000", 0, sv8, "TSQLSvrTableScript"},
                                           TFactoryRow{"Table2005", 0, sv9, "TSQLSvr2005TableScript"},
                                           TFactoryRow{"TableAzure", 0, svAZ, "TSQLSvr2008TableScript"},
                                           TFactoryRow{"Column2019", 1, sv19, "TSQLSvr2005ColumnScript"},
                                           TFactoryRow{"Function2005", 6, sv9, "TSQLSvrFuncScript"},
                                           TFactoryRow{"Function2008", 6, sv10, "TSQLSvr2005FuncScript"},
                                           TFactoryRow{"UDT2016", 4, sv16, "TSQLSvr2008UDTScript"},
                                           TFactoryRow{"ByClass2000", 8, sv8, "TSQLSvrTableScript"},
                                           TFactoryRow{"Generic2000", 9, sv8, "TSQLSvrScript"},
                                           TFactoryRow{"SearchList2005", 10, sv9, "TSQLSvrSearchPropertyListScript"}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(SqlScriptManagerFactory, ErrorsNameKindVersionAndClass) {
    TManagerRig Old(sv8);
    try {
        // Kind 10 has a writer at sv9, as the table of rows shows, but none at sv8. The message
        // carries the schema's version as a number, 2 in this case.
        Old.Manager->CreateScriptObject(nullptr, 10);
        // Reached just when nothing was thrown; without it a missing exception would let the test
        // pass.
        ADD_FAILURE();
    } catch (const EScriptError& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("No Script Object for OType 10 and SV 2"));
    }
    TManagerRig Rig(sv9);
    TBaseObject Unknown;
    try {
        Rig.Manager->CreateScriptObject(&Unknown, 8);
        ADD_FAILURE();
    } catch (const EScriptError& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Unknown Class Type SV9: TBaseObject TBaseScript"));
    }
    // Asked by class directly, the manager answers null for an unknown class, while kind 8 raises
    // for the same object. Callers of this method have to check the result.
    EXPECT_EQ(Rig.Manager->CreateWriterByClass(&Unknown), nullptr);
    EXPECT_THROW(Rig.Manager->CreateScriptObject(nullptr, 11), EScriptError);
}

TEST(SqlScriptManagerFactory, RefusesASchemaThatIsNotSQLServer) {
    RegisterMySQLClasses();
    TMySQLSchema MySQL;
    try {
        // The target is null, so the refusal rests on the source schema and comes from the
        // constructor, before a manager exists.
        TSQLScriptManager Manager(&MySQL, nullptr);
        ADD_FAILURE();
    } catch (const EScriptError& E) {
        EXPECT_EQ(E.Message(),
                  QStringLiteral(
                      "Internal error - cannot create a schema script from a schema object that is not SQL Server"));
    }
}

TEST(SqlScriptManagerFactory, HintModeDecidesHintsAndPrints) {
    TManagerRig Rig;
    // Comments are switched on for all three modes, so the difference in hints and prints comes
    // from the mode alone. Hints and prints exclude each other, and hmNone gives neither.
    Rig.Script()->SetAddComments(true);
    for (const auto& [Mode, Hints, Prints] :
         {std::tuple{hmNone, false, false}, std::tuple{hmAsComment, true, false}, std::tuple{hmAsPrint, false, true}}) {
        Rig.Manager->ScriptHintMode = Mode;
        const auto Writer = Rig.Manager->CreateScriptObject(nullptr, 9);
        EXPECT_EQ(Writer->ShowHints, Hints) << int(Mode);
        EXPECT_EQ(Writer->ShowPrint, Prints) << int(Mode);
    }
}

// ---- missing file groups, database, identity

TEST(SqlScriptManagerFileSpaces, TargetFileGroupsDecideWhatIsAdded) {
    TScriptEnvironmentScope Env(PinnedScriptEnvironment());
    TManagerRig Rig(sv14);
    Rig.Target->FDefaultFilePath = QStringLiteral("D:\\Data\\");
    Rig.Manager->GenScriptAs = 2014;
    AddFileSpace(*Rig.Source, QStringLiteral("PRIMARY"), QStringLiteral("FG"), true);
    // The target already has a file group of type FX under another name, MemData. SQL Server
    // allows one memory-optimised file group in a database, so this pair is the special case
    // beside the plain missing group Archive.
    AddFileSpace(*Rig.Source, QStringLiteral("Hot"), QStringLiteral("FX"));
    AddFileSpace(*Rig.Source, QStringLiteral("Archive"), QStringLiteral("FG"));
    AddFileSpace(*Rig.Source, QStringLiteral("Docs"), QStringLiteral("FD"));
    AddFileSpace(*Rig.Target, QStringLiteral("PRIMARY"), QStringLiteral("FG"), true);
    AddFileSpace(*Rig.Target, QStringLiteral("MemData"), QStringLiteral("FX"));
    // Differs from the source's Docs in case and type. Names are matched ignoring case, so this is
    // a conflict and raises the one alert, where an exact match would have treated Docs as
    // missing.
    AddFileSpace(*Rig.Target, QStringLiteral("docs"), QStringLiteral("FG"));
    const QString Text = Rig.Manager->Describe_MissingFileSpaces();
    EXPECT_GOLDEN(QStringLiteral("sqlserver"), QStringLiteral("missing_file_spaces.sql"), Text);
    ASSERT_EQ(Rig.Alerts.Count(), 1);
    EXPECT_EQ(Rig.Alerts.AlertItem(0)->Header, QStringLiteral("Conflicted Data Space Name"));
    EXPECT_EQ(Rig.Alerts.AlertItem(0)->Msg,
              QStringLiteral("Data Space Name Docs was found in source and target however the type is FD for source "
                             "and FG for target. This may create script problems."));
    EXPECT_EQ(Rig.Alerts.AlertItem(0)->AlertType, esBad);
}

TEST(SqlScriptManagerFileSpaces, NothingBelow2005OrOnAzure) {
    // Archive is missing from the target in both runs, so an empty result comes from the version
    // and not from a lack of differences.
    for (const auto Level : {sv8, svAZ}) {
        TManagerRig Rig(Level);
        AddFileSpace(*Rig.Source, QStringLiteral("Archive"), QStringLiteral("FG"));
        AddFileSpace(*Rig.Target, QStringLiteral("PRIMARY"), QStringLiteral("FG"), true);
        EXPECT_EQ(Rig.Manager->Describe_MissingFileSpaces(), QString());
    }
}

TEST(SqlScriptManagerFrame, DataActionSwitchesIdentityThroughTheObjectsWriter) {
    TManagerRig Rig;
    TSQLTable* Table = AddTable(*Rig.Source, QStringLiteral("dbo"), QStringLiteral("Orders"));
    // The statement is returned without its GO, while the script receives it followed by GO; the
    // last check sees both calls in order.
    EXPECT_EQ(Rig.Manager->Describe_DataAction(Table, ddaSetIdentON),
              QStringLiteral("SET IDENTITY_INSERT [dbo].[Orders] ON"));
    Rig.Manager->Describe_DataAction(Table, ddaSetIdentOFF);
    EXPECT_EQ(Rig.Manager->Script(),
              QStringList({QStringLiteral("SET IDENTITY_INSERT [dbo].[Orders] ON"), QStringLiteral("GO"),
                           QStringLiteral("SET IDENTITY_INSERT [dbo].[Orders] OFF"), QStringLiteral("GO")}));
}

TEST(SqlScriptManagerFrame, CreateDatabaseAndIdentitySwitches) {
    TManagerRig Rig;
    // The argument is a comma-separated list starting with the database name, and NONE stands for
    // a part not given. With all three absent the statement has no file clause.
    EXPECT_EQ(Rig.Manager->Describe_CreateDB(QStringLiteral("Sales,NONE,NONE,NONE")),
              QStringLiteral("CREATE DATABASE [Sales]\r\nGO\r\n"));
    // A data folder adds the primary file: the logical name keeps the case, Sales_dat, and the
    // file name is lower case, salesdat.mdf, with the missing backslash put in after the folder.
    EXPECT_EQ(Rig.Manager->Describe_CreateDB(QStringLiteral("Sales,D:\\Data,NONE,NONE")),
              QStringLiteral("CREATE DATABASE [Sales]\r\n   ON PRIMARY ( NAME = N'Sales_dat', FILENAME = "
                             "N'D:\\Data\\salesdat.mdf' )\r\nGO\r\n"));
    // A schema of blanks counts as none, so the table is written as [Orders] with no empty []
    // before it. The text goes to the script, not to the return value.
    EXPECT_EQ(Rig.Manager->Describe_DataCompare_Identity(QStringLiteral("  "), QStringLiteral("Orders"), true),
              QString());
    // A closing bracket inside a name is doubled, a]b becoming [a]]b], since a single one would
    // end the quoted name early.
    Rig.Manager->Describe_DataCompare_Identity(QStringLiteral("dbo"), QStringLiteral("a]b"), false);
    EXPECT_EQ(Rig.Manager->Script(),
              QStringList({QStringLiteral("SET IDENTITY_INSERT [Orders] ON"), QStringLiteral("GO"),
                           QStringLiteral("SET IDENTITY_INSERT [dbo].[a]]b] OFF"), QStringLiteral("GO")}));
}
