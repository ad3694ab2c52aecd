/*
 * Checks the T-SQL text that the base script writer produces: existence guards, batch endings,
 * quoted names, object statements and index texts. Most tests build a rig that binds one writer to
 * an in-memory source and target schema, change a flag or an option, call one describe method and
 * compare the text. Some methods return their text while others append it to the writer's current
 * section, so a test must read the right one of the two. Short results are compared with literals
 * in the code and long ones with golden files. Sections and the script manager's stop flag show
 * where a statement lands relative to the transaction.
 */
#include "sqlserver/script/sql_script.h"

#include "compare/script_manager.h"
#include "core/settings/system_settings.h"
#include "schema/sqlserver/sqlserver_code.h"
#include "sqlserver/sync/sql_script_manager.h"
#include "tests/support/golden.h"
#include "tests/support/qstring_printer.h"
#include "tests/support/sqlserver_model_builder.h"

#include <gtest/gtest.h>

#include <functional>

using namespace SqlModel;

namespace {

// A base writer over a source and a target of one level, in scripter mode with existence checks on.
struct TWriterRig {
    std::unique_ptr<TSQLSvrBaseSchema> Source;
    std::unique_ptr<TSQLSvrBaseSchema> Target;
    std::unique_ptr<TOptions> Options = CompareOptions();
    // Declared last, and so destroyed first: the constructor gives the writer raw pointers to the
    // schemas and options above, which therefore outlive it.
    TSQLSvrScript Writer;

    // Both schemas are built for the same level, so differences in the text come from what a test
    // changes and not from a version gap. The existence check is switched on before the options
    // reach the writer, because without it the guard methods return empty strings.
    explicit TWriterRig(TSQLServerVersion Level = sv10) : Source(NewSchema(Level)), Target(NewSchema(Level)) {
        Script()->SetAddNotExistCheck(true);
        Writer.Bind(Source.get(), nullptr, nullptr, nullptr, Target.get());
        Writer.WriteOptions(Options.get());
        Writer.GenScriptMode = gsmScripter;
        Writer.GenScriptAs = Target->SchemaLevel();
    }
    TScriptOptions* Script() const { return Options->ReadScriptOptions(); }
};

// Installs system settings for the script texts for one test.
struct TSettingsScope {
    TSystemSettings Settings;
    // The installed pointer refers to this object's own member, so the destructor has to withdraw
    // it; otherwise later tests would read settings that no longer exist. Declare the scope before
    // the rig, so that the settings outlive the writer.
    TSettingsScope() { InstallScriptSettings(&Settings); }
    ~TSettingsScope() { InstallScriptSettings(nullptr); }
};

} // namespace

// ---- guards

TEST(SqlWriterBaseGuards, EveryFormMatchesGolden) {
    TWriterRig Rig;
    QString Text;
    // Runs 28 forms in two directions, giving 56 labelled blocks. A changed guard then shows up in
    // the golden file under its form number and direction.
    for (int Form = 0; Form <= 27; ++Form)
        for (const bool IsCreate : {true, false})
            Text += QStringLiteral("-- form %1 %2\r\n").arg(Form).arg(IsCreate ? "create" : "drop") +
                    Rig.Writer.DescribeIfExists(QStringLiteral("[dbo].[Orders]"), IsCreate, Form,
                                                QStringLiteral("IX_Orders")) +
                    QStringLiteral("\r\n");
    // The extra cases below use characters with a meaning in T-SQL: an apostrophe ends a string
    // literal, a dot separates the parts of a name, and a closing bracket ends a quoted name
    // unless it is doubled.
    Text += QStringLiteral("-- quote in a plain name\r\n") +
            Rig.Writer.DescribeIfExists(QStringLiteral("[dbo].[O'Brien]"), true, 0, QString()) + QStringLiteral("\r\n");
    // Form 16 receives its last argument in two shapes: a bare column name here, and below a list
    // whose items already carry their quotes. Both shapes have to keep working.
    Text += QStringLiteral("-- form 16, one column\r\n") +
            Rig.Writer.DescribeIfExists(QStringLiteral("[dbo].[Orders]"), false, 16, QStringLiteral("Total")) +
            QStringLiteral("\r\n");
    Text += QStringLiteral("-- form 16, a list\r\n") +
            Rig.Writer.DescribeIfExists(QStringLiteral("[dbo].[Orders]"), true, 16, QStringLiteral("'Total', 'Tax'")) +
            QStringLiteral("\r\n");
    Text += QStringLiteral("-- a dot inside a name keeps its brackets\r\n") +
            Rig.Writer.DescribeIfExists(QStringLiteral("[dbo].[Order.Lines]"), false, 0, QString()) +
            QStringLiteral("\r\n");
    // The two arguments follow different conventions. The object name arrives quoted, so a]b is
    // passed as [a]]b], while the index name arrives plain, as IX_a]b.
    Text += QStringLiteral("-- a closing bracket inside a name\r\n") +
            Rig.Writer.DescribeIfExists(QStringLiteral("[dbo].[a]]b]"), false, 1, QStringLiteral("IX_a]b")) +
            QStringLiteral("\r\n");
    Text += QStringLiteral("-- a catalog name of brackets\r\n") +
            Rig.Writer.DescribeIfExists(QStringLiteral("[Cat]]1]"), false, 3, QString()) + QStringLiteral("\r\n");
    EXPECT_GOLDEN(QStringLiteral("sqlserver"), QStringLiteral("guards.sql"), Text);
}

// Each rig breaks one of the two conditions for a guard and keeps the other, so an empty result
// can be put down to that condition alone.
TEST(SqlWriterBaseGuards, EmptyOutsideScripterOrWithoutExistenceChecks) {
    TWriterRig Display;
    Display.Writer.GenScriptMode = gsmDisplay;
    TWriterRig NoCheck;
    NoCheck.Script()->SetAddNotExistCheck(false);
    // Passes the options to the writer again, since the flag was changed after the rig's
    // constructor had already done so.
    NoCheck.Writer.WriteOptions(NoCheck.Options.get());
    for (int Form = 0; Form <= 26; ++Form)
        for (const bool IsCreate : {true, false}) {
            EXPECT_EQ(Display.Writer.DescribeIfExists(QStringLiteral("[dbo].[T]"), IsCreate, Form, QStringLiteral("x")),
                      QString())
                << Form;
            EXPECT_EQ(NoCheck.Writer.DescribeIfExists(QStringLiteral("[dbo].[T]"), IsCreate, Form, QStringLiteral("x")),
                      QString())
                << Form;
        }
}

TEST(SqlWriterBaseGuards, DefinitionGuardWrapsTheTextAsALiteral) {
    TWriterRig Rig;
    TSQLTable* Table = AddTable(*Rig.Source, QStringLiteral("dbo"), QStringLiteral("T"));
    // CREATE VIEW must be the first statement of its batch and cannot follow IF directly, so the
    // definition runs through sp_executesql. Inside that literal each apostrophe is doubled: 'a'
    // becomes ''a''. The guard itself names the object without brackets, as dbo.T.
    EXPECT_EQ(Rig.Writer.Describe_IfE_Def(Table, QStringLiteral("CREATE VIEW v AS SELECT 'a' x"), -1),
              QStringLiteral("IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('dbo.T') )\r\n"
                             "exec sp_executesql N'CREATE VIEW v AS SELECT ''a'' x'"));
    // In display mode the definition comes back unchanged, with neither guard nor literal around
    // it.
    Rig.Writer.GenScriptMode = gsmDisplay;
    EXPECT_EQ(Rig.Writer.Describe_IfE_Def(Table, QStringLiteral("CREATE VIEW v"), 0), QStringLiteral("CREATE VIEW v"));
}

// ---- statement endings

struct TGoRow {
    // Becomes the suffix of the generated test name, so it may hold only characters that
    // GoogleTest accepts there, such as letters and digits.
    const char* Name;
    bool WithGO;
    TEOC Ending;
    QStringList Lines;
};
// GoogleTest finds this overload by argument type and prints the row's name in a failure message
// instead of the raw bytes of the struct.
void PrintTo(const TGoRow& Row, std::ostream* Os) {
    *Os << Row.Name;
}

class SqlWriterBaseGo : public ::testing::TestWithParam<TGoRow> {};

// WithGO decides the outcome and the requested ending does not: teGO with the flag off adds
// nothing, and teNone with the flag on still adds a GO line.
TEST_P(SqlWriterBaseGo, EndingFollowsWithGO) {
    TWriterRig Rig;
    Rig.Writer.WithGO = GetParam().WithGO;
    Rig.Writer.AddStr(QStringLiteral("SELECT 1"), GetParam().Ending);
    EXPECT_EQ(Rig.Writer.Script(), GetParam().Lines);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SqlWriterBaseGo,
    ::testing::Values(TGoRow{"GoOffGoEnding", false, teGO, {QStringLiteral("SELECT 1")}},
                      TGoRow{"GoOffNoneEnding", false, teNone, {QStringLiteral("SELECT 1")}},
                      TGoRow{"GoOnNoneEnding", true, teNone, {QStringLiteral("SELECT 1"), QStringLiteral("GO")}},
                      TGoRow{"GoOnGoEnding", true, teGO, {QStringLiteral("SELECT 1"), QStringLiteral("GO")}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

struct TNoExecRow {
    const char* Name;
    // Undoes or alters one part of the full setup made in the test body. It receives both the rig
    // and the settings, because the conditions are spread over the two.
    std::function<void(TWriterRig&, TSystemSettings&)> Change;
    // True when the NOEXEC check is expected after the statement's own GO.
    bool Chain;
};
void PrintTo(const TNoExecRow& Row, std::ostream* Os) {
    *Os << Row.Name;
}

class SqlWriterBaseNoExec : public ::testing::TestWithParam<TNoExecRow> {};

// The body first meets all the conditions, then lets the row change one. A row that expects no
// chain therefore proves that its single condition is required.
TEST_P(SqlWriterBaseNoExec, ChainOnlyWithEveryCondition) {
    TSettingsScope Settings;
    Settings.Settings.WriteNoExec(true);
    TWriterRig Rig;
    Rig.Script()->SetSingleTransaction(true);
    Rig.Script()->SetUseTransactions(true);
    Rig.Script()->SetAddGO(true);
    Rig.Writer.WriteOptions(Rig.Options.get());
    // Runs after WriteOptions, and the options are not handed over again. The rows that switch off
    // transactions thus also require the writer to consult the current option values when a
    // statement is added.
    GetParam().Change(Rig, Settings.Settings);
    Rig.Writer.AddStr(QStringLiteral("SELECT 1"), teGO);
    QStringList Expected{QStringLiteral("SELECT 1"), QStringLiteral("GO")};
    // SET NOEXEC ON makes the server compile later batches without executing them, so the rest of
    // the script has no effect after an error. With the chain the section holds five lines: the
    // statement, GO, an empty line, the check and a second GO.
    if (GetParam().Chain)
        Expected << QString() << QStringLiteral("IF (@@ERROR <> 0) SET NOEXEC ON") << QStringLiteral("GO");
    // The rows that move CurrentSetMode to ttPre or ttPost still find their text through ttNah, so
    // this call has to follow the writer's current section.
    EXPECT_EQ(*Rig.Writer.Section(ttNah), Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SqlWriterBaseNoExec,
    ::testing::Values(
        TNoExecRow{"AllSet", [](TWriterRig&, TSystemSettings&) {}, true},
        TNoExecRow{"PreSection", [](TWriterRig& R, TSystemSettings&) { R.Writer.CurrentSetMode = ttPre; }, true},
        TNoExecRow{"PostSection", [](TWriterRig& R, TSystemSettings&) { R.Writer.CurrentSetMode = ttPost; }, true},
        TNoExecRow{"BeforeTransaction", [](TWriterRig& R, TSystemSettings&) { R.Writer.CurrentSetMode = ttTranPre; },
                   false},
        TNoExecRow{"DisplayMode", [](TWriterRig& R, TSystemSettings&) { R.Writer.GenScriptMode = gsmDisplay; }, false},
        TNoExecRow{"NoSingleTransaction",
                   [](TWriterRig& R, TSystemSettings&) { R.Script()->SetSingleTransaction(false); }, false},
        TNoExecRow{"NoExecSettingOff", [](TWriterRig&, TSystemSettings& S) { S.WriteNoExec(false); }, false},
        TNoExecRow{"NoTransactions", [](TWriterRig& R, TSystemSettings&) { R.Script()->SetUseTransactions(false); },
                   false}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// ---- names

TEST(SqlWriterBaseNames, BracketsDoubleClosingBracketsAndGuardOddNamesWhenOff) {
    TWriterRig Rig;
    TSQLTable* Plain = AddTable(*Rig.Source, QStringLiteral("dbo"), QStringLiteral("Orders"));
    TSQLTable* Spaced = AddTable(*Rig.Source, QStringLiteral("sales team"), QStringLiteral("Order Lines"));
    TSQLTable* Bracket = AddTable(*Rig.Source, QStringLiteral("dbo"), QStringLiteral("a]b"));
    // With brackets on, both parts are quoted and a closing bracket in the name is doubled: a]b
    // becomes [a]]b]. The third argument asks for the plain form even while the writer's own flag
    // is on.
    EXPECT_EQ(Rig.Writer.ScriptObjectName(Plain), QStringLiteral("[dbo].[Orders]"));
    EXPECT_EQ(Rig.Writer.ScriptObjectName(Bracket), QStringLiteral("[dbo].[a]]b]"));
    EXPECT_EQ(Rig.Writer.ScriptObjectName(Plain, false, true), QStringLiteral("dbo.Orders"));
    // With brackets off, a part keeps them when it could not be parsed otherwise. The choice is
    // made for each part: dbo stays bare while a]b is still written as [a]]b]. PrintObjectName
    // gives readable text instead, so it neither quotes nor doubles.
    Rig.Writer.WithBrackets = false;
    EXPECT_EQ(Rig.Writer.ScriptObjectName(Plain), QStringLiteral("dbo.Orders"));
    EXPECT_EQ(Rig.Writer.ScriptObjectName(Spaced), QStringLiteral("[sales team].[Order Lines]"));
    EXPECT_EQ(Rig.Writer.StoredObjectName(Bracket), QStringLiteral("dbo.[a]]b]"));
    EXPECT_EQ(Rig.Writer.PrintObjectName(Bracket), QStringLiteral("dbo.a]b"));
}

TEST(SqlWriterBaseNames, LiteralsEscapeQuotesAndDropLineBreaks) {
    TWriterRig Rig;
    TSQLTable* Table = AddTable(*Rig.Source, QStringLiteral("dbo"), QStringLiteral("O'Brien"));
    Rig.Writer.ShowPrint = true;
    Rig.Writer.DoShowPrint(QStringLiteral("Dropping O'Brien\r\nGO"), true);
    // The carriage return and line feed are removed and nothing takes their place, so O'Brien and
    // the GO after it join as O''BrienGO. The literal stays on one line, and the separate GO line
    // ends the batch.
    EXPECT_EQ(Rig.Writer.Script(), QStringList({QStringLiteral("PRINT N'Dropping O''BrienGO'"), QStringLiteral("GO")}));
    Rig.Writer.WriteScriptObject(Table);
    Rig.Writer.ShowPrint = false;
    Rig.Writer.ShowHints = false;
    // Works on the object set by WriteScriptObject. The name sits inside a string literal here, so
    // its apostrophe is doubled; in the SET statement below it is an identifier and the apostrophe
    // stays single.
    EXPECT_EQ(Rig.Writer.DescribeRefreshModule(),
              QStringLiteral("exec sp_refreshsqlmodule '[dbo].[O''Brien]'\r\nGO\r\n"));
    // Passing true yields OFF, so the flag asks for the end of the identity insert and not for its
    // start.
    EXPECT_EQ(Rig.Writer.DescribeSetIdent(Table, true), QStringLiteral("SET IDENTITY_INSERT [dbo].[O'Brien] OFF"));
}

// ---- object texts

TEST(SqlWriterBaseTexts, CreateDatabaseMatchesGolden) {
    TWriterRig Rig;
    QString Text;
    // One string carries the settings, separated by commas. The samples cover the word NONE in
    // place of a value, paths with and without a closing backslash, apostrophes in the name and
    // path, and a list that is one field short.
    for (const char* Details : {"Sales,NONE,NONE,NONE", "Sales,D:\\Data,E:\\Logs\\,Latin1_General_CI_AS",
                                "O'Neil,D:\\O'Data,NONE,NONE", "Sales,NONE,NONE"})
        Text += QStringLiteral("-- ") + QString::fromLatin1(Details) + QStringLiteral("\r\n") +
                Rig.Writer.Describe_CreateDB(QString::fromLatin1(Details)) + QStringLiteral("\r\n");
    EXPECT_GOLDEN(QStringLiteral("sqlserver"), QStringLiteral("create_database.sql"), Text);
}

TEST(SqlWriterBaseTexts, DropsGuardByKindAndEndStoplistsWithSemicolon) {
    TWriterRig Rig(sv11);
    Rig.Writer.ShowPrint = true;
    TSQLTable* Table = AddTable(*Rig.Target, QStringLiteral("dbo"), QStringLiteral("Orders"));
    // The drop text depends on the kind of object, so the kind is stated explicitly here and for
    // the stoplist below.
    Table->ObjectType = otTable;
    TSQLStoplist Stoplist;
    Stoplist.WriteName(QStringLiteral("Words"));
    Stoplist.ObjectType = otStoplist;
    EXPECT_TRUE(Rig.Writer.DescribeDrop(Table));
    EXPECT_TRUE(Rig.Writer.DescribeDrop(&Stoplist));
    // A null object is reported by the return value. DescribeAlter differs: it throws for null.
    EXPECT_FALSE(Rig.Writer.DescribeDrop(nullptr));
    EXPECT_GOLDEN(QStringLiteral("sqlserver"), QStringLiteral("drops.sql"), Rig.Writer.ScriptAsText());
    // The override must be off once the drops are done, or it would carry over into names written
    // later by the same writer.
    EXPECT_FALSE(Rig.Writer.FOverrideNoOwner);
}

TEST(SqlWriterBaseTexts, AlterRaisesOnAMissingOrUndefinedObject) {
    TWriterRig Rig;
    TSQLTable* Table = AddTable(*Rig.Source, QStringLiteral("dbo"), QStringLiteral("Orders"));
    EXPECT_THROW(Rig.Writer.DescribeAlter(nullptr, 0), EScriptError);
    // The table exists but was given no definition text, so there is nothing to turn into an
    // ALTER. The view in AlterOfADefinitionIsGuardedWithItsSettings has a definition and succeeds.
    EXPECT_THROW(Rig.Writer.DescribeAlter(Table, 0), EScriptError);
}

TEST(SqlWriterBaseTexts, TemporaryNamesQueueInOrder) {
    TSQLSvrScript Writer;
    // An empty name yields an empty result and queues nothing, which the null lookup on the next
    // line confirms.
    EXPECT_EQ(Writer.NewTempConstraint(QStringLiteral("dbo"), QString(), 1), QString());
    EXPECT_EQ(Writer.GetNextTempConstraint(), nullptr);
    const QString First = Writer.NewTempConstraint(QStringLiteral("dbo"), QStringLiteral("PK_A"), 1);
    Writer.NewTempConstraint(QStringLiteral("dbo"), QStringLiteral("IX_B"), 2);
    ASSERT_NE(Writer.GetNextTempConstraint(), nullptr);
    // GetNextTempConstraint only looks at the head of the queue, so repeated calls return PK_A
    // until DeleteNextTempConstraint removes it. IX_B then moves to the front, still carrying its
    // type number 2.
    EXPECT_EQ(Writer.GetNextTempConstraint()->Original, QStringLiteral("PK_A"));
    EXPECT_EQ(Writer.GetNextTempConstraint()->TempName, First);
    Writer.DeleteNextTempConstraint();
    EXPECT_EQ(Writer.GetNextTempConstraint()->Original, QStringLiteral("IX_B"));
    EXPECT_EQ(Writer.GetNextTempConstraint()->CType, 2);
}

// ---- index and key texts

namespace {

struct TIndexRow {
    const char* Name;
    TSQLServerVersion Level;
};
void PrintTo(const TIndexRow& Row, std::ostream* Os) {
    *Os << Row.Name;
}

// dbo.Orders with a key, an index with options, a statistic and a disabled index.
struct TIndexRig : TWriterRig {
    // These pointers refer to items placed in the rig's source schema. They stay usable while the
    // rig lives, and nothing here deletes them.
    TSQLTable* Table;
    TSQLIndex* Key;
    TSQLIndex* Index;
    TSQLIndex* Stat;
    TSQLIndex* Off;

    explicit TIndexRig(TSQLServerVersion Level) : TWriterRig(Level) {
        Table = AddTable(*Source, QStringLiteral("dbo"), QStringLiteral("Orders"));
        Key = AddIndex(Table, QStringLiteral("PK_Orders"), itPrimary, {QStringLiteral("OrderID")});
        Key->IsClustered = true;
        Key->FillFactor = 90;
        Key->PadIndex = true;
        Index = AddIndex(Table, QStringLiteral("IX_Orders_Date"), itIndex,
                         {QStringLiteral("-OrderDate"), QStringLiteral("CustomerID")});
        Index->FillFactor = 90;
        Index->PadIndex = true;
        Index->SetIndexGroup(QStringLiteral("INDEXES"));
        // Included columns and page locks exist on TSQL2005Index, so a level whose index class
        // does not derive from it skips them and keeps the plain index.
        if (auto* I2005 = dynamic_cast<TSQL2005Index*>(Index)) {
            I2005->Included = {QStringLiteral("Total")};
            I2005->AllowPageLocks = false;
        }
        Stat = AddIndex(Table, QStringLiteral("ST_Orders"), itIndex, {QStringLiteral("Total")});
        Stat->Statistic = true;
        Stat->NoRecompute = true;
        Off = AddIndex(Table, QStringLiteral("IX_Orders_Off"), itIndex, {QStringLiteral("Total")});
        Off->Disabled = true;
        // Without this the file group would be left out, and the ON [INDEXES] clause could not be
        // checked.
        Options->ReadTableOptions()->SetIgnoreFileGroups(false);
        Writer.WriteScriptObject(Table);
        Writer.ShowPrint = true;
        Writer.ShowHints = true;
    }
};

} // namespace

class SqlIndexTextByLevel : public ::testing::TestWithParam<TIndexRow> {};

TEST_P(SqlIndexTextByLevel, KeysIndexesAndDropsMatchGolden) {
    TIndexRig Rig(GetParam().Level);
    QString Text = QStringLiteral("-- separate statements\r\n");
    ASSERT_TRUE(Rig.Writer.DescribeIndexes());
    // DescribeIndexes leaves its text in the Indexes list and not in the current script, so the
    // text is joined from there.
    Text += JoinLines(Rig.Writer.Indexes);
    Text += QStringLiteral("-- inline\r\n");
    // The inline form continues an open column list, so the script is seeded with the head of a
    // CREATE TABLE before the call.
    Rig.Writer.Script() << QStringLiteral("CREATE TABLE [dbo].[Orders] (")
                        << QStringLiteral("   [OrderID] int NOT NULL");
    ASSERT_TRUE(Rig.Writer.DescribeInlineIndexes());
    Text += Rig.Writer.ScriptAsText();
    // Empties the writer, so that the drop texts do not start with the inline table text.
    Rig.Writer.ClearAllScript();
    Text += QStringLiteral("-- drops\r\n");
    for (TSQLIndex* I : {Rig.Key, Rig.Index, Rig.Stat})
        Rig.Writer.DescribeDropIndex(I);
    Text += Rig.Writer.ScriptAsText();
    EXPECT_GOLDEN(QStringLiteral("sqlserver"),
                  QStringLiteral("indexes_%1.sql").arg(QString::fromLatin1(GetParam().Name)), Text);
}

INSTANTIATE_TEST_SUITE_P(Levels, SqlIndexTextByLevel,
                         ::testing::Values(TIndexRow{"2000", sv8}, TIndexRow{"2005", sv9}, TIndexRow{"Azure", svAZ},
                                           TIndexRow{"2016", sv16}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(SqlIndexText, OptionListFormByLevel) {
    struct TCase {
        // Model selects the classes the rig builds and Level the syntax that is written. The first
        // two cases share a model, so the difference between them comes from the script level
        // alone.
        TSQLServerVersion Model;
        int Level;
        const char* Expected;
    };
    // Level 2000 lists the options bare, 2005 puts them in parentheses, and the Azure level 2006
    // writes neither options nor file group. The closing space belongs to the expected text.
    for (const TCase& C : {TCase{sv9, 2000, "[CustomerID]) WITH PAD_INDEX, FILLFACTOR = 90 ON [INDEXES] "},
                           TCase{sv9, 2005, "[CustomerID]) WITH (PAD_INDEX, FILLFACTOR = 90) ON [INDEXES] "},
                           TCase{svAZ, 2006, "[CustomerID]) "}}) {
        TIndexRig Rig(C.Model);
        auto* Index = dynamic_cast<TSQL2005Index*>(Rig.Index);
        ASSERT_NE(Index, nullptr);
        // Undoes the included column and the page lock setting from the rig, as each would add its
        // own text to the ending compared here.
        Index->Included.clear();
        Index->AllowPageLocks = true;
        Rig.Writer.GenScriptAs = C.Level;
        const QString Text =
            Rig.Writer.DescribeIndex(Rig.Index, QStringLiteral("Orders"), QStringLiteral("dbo"), false, 0, false);
        EXPECT_TRUE(Text.endsWith(QString::fromLatin1(C.Expected))) << Text.toStdString();
    }
}

TEST(SqlIndexText, DisabledIndexIsCreatedThenDisabled) {
    TIndexRig Rig(sv10);
    // Removes the guard, so that the whole result can be compared exactly.
    Rig.Script()->SetAddNotExistCheck(false);
    Rig.Writer.WriteOptions(Rig.Options.get());
    // CREATE INDEX cannot create an index in the disabled state, so the result holds two batches:
    // the creation, then an ALTER INDEX that disables it. The GO between them is part of the
    // returned string, and no GO follows the second statement.
    EXPECT_EQ(Rig.Writer.DescribeIndex(Rig.Off, QStringLiteral("Orders"), QStringLiteral("dbo"), false, 0, false),
              QStringLiteral("CREATE NONCLUSTERED INDEX [IX_Orders_Off] ON [dbo].[Orders] ([Total]) \r\nGO\r\n"
                             "ALTER INDEX [IX_Orders_Off] ON [dbo].[Orders] DISABLE "));
}

TEST(SqlIndexText, MemoryModesWriteNothing) {
    TIndexRig Rig(sv14);
    // Both modes give an empty string for the key as well as for the plain index, so a caller must
    // not expect a statement to be there.
    for (const int PKMode : {3, 4})
        for (TSQLIndex* I : {Rig.Key, Rig.Index})
            EXPECT_EQ(
                Rig.Writer.DescribeIndex(I, QStringLiteral("Orders"), QStringLiteral("dbo"), false, PKMode, false),
                QString());
}

TEST(SqlIndexText, TemporaryNameIsUsedAndQueued) {
    TIndexRig Rig(sv10);
    Rig.Writer.FUseTempName = true;
    const QString Text =
        Rig.Writer.DescribeIndex(Rig.Index, QStringLiteral("Orders"), QStringLiteral("dbo"), false, 0, false);
    // The statement is written with the temporary name, and the queued pair is what links that
    // name back to IX_Orders_Date.
    const PTTempConstraint Pair = Rig.Writer.GetNextTempConstraint();
    ASSERT_NE(Pair, nullptr);
    EXPECT_EQ(Pair->Original, QStringLiteral("IX_Orders_Date"));
    EXPECT_TRUE(Text.contains(QStringLiteral("INDEX [") + Pair->TempName + QStringLiteral("] ON")));
}

TEST(SqlIndexText, DroppingAKeyQueuesItsXmlAndSpatialIndexes) {
    TIndexRig Rig(sv10);
    TSQLIndex* Xml = AddIndex(Rig.Table, QStringLiteral("XML_Doc"), itPXML, {QStringLiteral("Doc")});
    TSQLIndex* Spatial = AddIndex(Rig.Table, QStringLiteral("SP_Shape"), itSpatial, {QStringLiteral("Shape")});
    TBaseList Queue(QStringLiteral("Queue"), TDependItem::StaticClass());
    Rig.Writer.WriteDependentList(&Queue);
    // Dropping an ordinary index affects neither of the others, so the call succeeds and the queue
    // stays empty.
    EXPECT_TRUE(Rig.Writer.CheckForDependAction(Rig.Index, dsDropping));
    EXPECT_EQ(Queue.Count(), 0);
    // XML and spatial indexes rest on the table's clustered primary key, and SQL Server refuses to
    // drop that key while they exist. One step for each is therefore queued, in the order in which
    // they were added to the table.
    EXPECT_TRUE(Rig.Writer.CheckForDependAction(Rig.Key, dsDropping));
    ASSERT_EQ(Queue.Count(), 2);
    const auto* Step = Queue.Item<TDependItem>(0);
    EXPECT_EQ(Step->TgtDepend, Xml);
    // A step carries both a drop and a create action, so the index can be removed ahead of the key
    // and built again afterwards.
    EXPECT_EQ(Step->DropAction, tdDropTableItem);
    EXPECT_EQ(Step->CreateAction, tdCreateTableItem);
    EXPECT_TRUE(Step->UseTarget);
    EXPECT_EQ(Queue.Item<TDependItem>(1)->SrcDepend, Spatial);
}

TEST(SqlIndexText, MemoryTableIndexDropsByAlterTableOutsideTransactions) {
    auto Source = NewSchema(sv14);
    auto* Table = dynamic_cast<TSQL2008Table*>(AddTable(*Source, QStringLiteral("dbo"), QStringLiteral("Hot")));
    ASSERT_NE(Table, nullptr);
    Table->IsMemoryOpt = true;
    TSQLIndex* Index = AddIndex(Table, QStringLiteral("IX_Hot"), itIndex, {QStringLiteral("K")});
    TSQLScriptManager Manager(Source.get(), Source.get());
    TSQLSvrScript Writer(Source.get(), &Manager, nullptr, Table, Source.get());
    ASSERT_TRUE(Writer.DescribeDropIndex(Index));
    // A memory-optimized table does not accept DROP INDEX, so its index is removed through ALTER
    // TABLE. That statement cannot run in a user transaction either, hence the manager's stop flag
    // checked next.
    EXPECT_EQ(Writer.ScriptAsText(), QStringLiteral("ALTER TABLE [dbo].[Hot] DROP INDEX [IX_Hot]\r\nGO\r\n"));
    EXPECT_TRUE(Manager.StopTransaction);
    EXPECT_EQ(Writer.IsMemType(), 1);
}

TEST(SqlWriterBaseTexts, AlterOfADefinitionIsGuardedWithItsSettings) {
    TWriterRig Rig;
    TSQLView View;
    View.WriteOwner(QStringLiteral("dbo"));
    View.WriteName(QStringLiteral("Recent"));
    View.ObjectType = otView;
    View.AnsiNulls = false;
    View.Definition = QStringLiteral("CREATE VIEW dbo.Recent AS SELECT 'x' AS A");
    ASSERT_TRUE(Rig.Writer.DescribeAlter(&View, 0));
    // SQL Server stores the ANSI_NULLS setting with a view when it is created or altered, so SET
    // runs in a batch of its own first. The leading CREATE of the definition becomes ALTER, and
    // the quotes around x are doubled for the literal.
    EXPECT_EQ(Rig.Writer.ScriptAsText(),
              QStringLiteral("SET ANSI_NULLS OFF\r\nGO\r\n"
                             "IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('dbo.Recent') )\r\n"
                             "exec sp_executesql N'ALTER VIEW dbo.Recent AS SELECT ''x'' AS A'\r\nGO\r\n"));
}

TEST(SqlWriterBaseTexts, AuthorizationSchemaAndChangeTracking) {
    TWriterRig Rig;
    Rig.Writer.ShowHints = false;
    TSQLTable* Table = AddTable(*Rig.Source, QStringLiteral("sales"), QStringLiteral("Orders"));
    Table->Principal = QStringLiteral("Ann");
    Rig.Writer.WriteScriptObject(Table);
    // The empty return value does not mean that nothing was written: this method appends its
    // statement to the script, which the next check reads.
    EXPECT_EQ(Rig.Writer.Describe_AlterAuth(), QString());
    EXPECT_EQ(Rig.Writer.ScriptAsText(),
              QStringLiteral("ALTER AUTHORIZATION ON Object::[sales].[Orders] TO [Ann] \r\nGO\r\n"));
    Rig.Writer.ClearAllScript();
    // This text is returned, not appended. CREATE SCHEMA must start its batch, so it is wrapped in
    // sp_executesql behind the check. The owner written is the schema name, sales, and not the
    // table's principal Ann.
    EXPECT_EQ(Rig.Writer.Describe_SpecialSchema(Table),
              QStringLiteral("IF SCHEMA_ID(N'sales') IS NULL\r\nexec sp_executesql N'CREATE SCHEMA [sales]\r\n"
                             "AUTHORIZATION [sales]'"));
    EXPECT_EQ(Rig.Writer.Describe_Alter_DB_Change_Track(),
              QStringLiteral("ALTER DATABASE [Sales] \r\n  SET CHANGE_TRACKING = ON\r\nGO\r\n"));
    // ALTER DATABASE is not allowed in a user transaction, so the call leaves the writer in the
    // section placed before it.
    EXPECT_EQ(Rig.Writer.CurrentSetMode, ttTranPre);
    // With tracking already on in the target, there is nothing to change and the result is empty.
    // The field belongs to TSQL2008Schema, so the cast relies on the rig's default level.
    dynamic_cast<TSQL2008Schema*>(Rig.Target.get())->FChangeTrackDB = true;
    EXPECT_EQ(Rig.Writer.Describe_Alter_DB_Change_Track(), QString());
}
