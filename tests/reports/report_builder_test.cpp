/*
 * Prints schema reports from a small MySQL run built by hand and checks the saved HTML, the item's
 * names and status, the pictures and the error texts. The fixture sets up one project item, two
 * schemas and an empty result list with a temporary report folder. A test adds groups and results,
 * gives the fake writer a definition for the objects it cares about, then calls Load and a print
 * function, and reads back what was written through Item->FileToPrint. The script settings point
 * at a fixture member while a test runs, so SetUp and TearDown must stay paired.
 */
#include "compare/script_environment.h"
#include "compare/script_manager.h"
#include "core/model/compare_results.h"
#include "core/project/base_project.h"
#include "core/project/message_bus.h"
#include "core/project/project_list.h"
#include "core/settings/system_settings.h"
#include "reports/base_print.h"
#include "reports/mysql_print.h"
#include "reports/reports_registration.h"
#include "tests/support/mysql_model_builder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A text that must come out literally wherever it is shown.
const QString Nasty = QStringLiteral("x'\"<b>&{%INDEX%}</b>");

// Stands in for a server's writer: definitions come from a map keyed by object address, so a test
// decides the exact text. The source and target tables are separate objects and need an entry
// each, even when the text is the same.
class TFakePrint : public TBasePrint {
public:
    QMap<const TBasicObject*, QString> Defs;

protected:
    // An object without an entry yields an empty string and the map stays unchanged; SchemaTree
    // relies on this to get a table with no definition.
    QString Describe(TBasicObject* Object) override { return Defs.value(Object); }
};

// Keeps the messages it is handed as pairs of code and LParam, in order of arrival. It must exist
// before the print whose message is expected.
class TMessageLog : public TMessageReceiver {
public:
    TMessageLog() : TMessageReceiver(QStringLiteral("fReportLog")) {}
    void HandleMessage(TMessageRec& Message) override { Got.append({Message.Msg, int(Message.LParam)}); }
    QList<QPair<int, int>> Got;
};

// Opened without the text flag, so the "\r\n" that some expectations spell out survives on every
// platform. A file that cannot be opened reads as empty, so only a check that some text is present
// shows that a report was written.
QString ReadText(const QString& FileName) {
    QFile F(FileName);
    return F.open(QIODevice::ReadOnly) ? QString::fromUtf8(F.readAll()) : QString();
}

// The report without the highlighting spans.
QString Plain(QString Html) {
    // Removes every closing span, whichever span it belonged to, but leaves entities alone: a
    // highlighted "<x>" comes out as "&lt;x&gt;", so expectations on plain text must still be
    // written escaped.
    return Html.remove(QRegularExpression("<span class=\"sql1-[a-z-]+\">|</span>"));
}

// S, T and Results are borrowed pointers into the run project held by Item, and are usable only
// while that project is in place.
class ReportBuilder : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        RegisterReportsLibrary();
        Settings.WriteReportfolder(Dir.path());
        // Only the address of the fixture's Settings is passed on, so later writes such as
        // WriteReportfolder need no second install.
        InstallScriptSettings(&Settings);
        Item = List.Add();
        // The failure messages carry this ID as their LParam, which is how FailedSaveAnswersFalse
        // recognises them.
        Item->ID = 7;
        Item->ProjectName = QStringLiteral("Hand");
        auto Project = std::make_unique<TSchemaCompareProject>();
        Project->WriteProjectName(QStringLiteral("Hand"));
        auto Src = MySqlModel::NewSchema(QStringLiteral("shop"));
        auto Tgt = MySqlModel::NewSchema(QStringLiteral("shop_test"));
        Src->ServerName = Tgt->ServerName = QStringLiteral("srv");
        // Taken before release(), which leaves the smart pointers null.
        S = Src.get();
        T = Tgt.get();
        Project->SetSourceSchema(Src.release());
        Project->SetTargetSchema(Tgt.release());
        Project->SetCompareResults(std::make_unique<TCompareResults>());
        Results = Project->CompareResults();
        Item->RunProject = std::move(Project);
    }
    // Runs before the fixture's members are destroyed, so the installed pointer never outlives
    // Settings.
    void TearDown() override { InstallScriptSettings(nullptr); }

    TCompareResultGroup* Group(const QString& Type) {
        auto* G = new TCompareResultGroup;
        G->ObjectType = Type;
        Results->ResultGroups()->Add(G);
        return G;
    }
    // An empty name means the object is missing on that side and leaves the pointer unset: ("",
    // "gamma") is a table found only in the target. The status is stored as given and not worked
    // out from the two sides, so the caller must pass a pair that fits it.
    TCompareResult* Add(TCompareResultGroup* G, TObjectStatus Status, const QString& Src, const QString& Tgt) {
        auto* R = new TCompareResult;
        R->Status = Status;
        if (!Src.isEmpty()) R->Source = MySqlModel::AddTable(*S, Src);
        if (!Tgt.isEmpty()) R->Target = MySqlModel::AddTable(*T, Tgt);
        G->Results()->Add(R);
        return R;
    }
    // Counts the pictures lying directly in the report folder, which shows whether a print copied
    // them there.
    QStringList Pictures() const { return QDir(Dir.path()).entryList({"*.png"}, QDir::Files); }

    QTemporaryDir Dir;
    TSystemSettings Settings;
    TProjectList List;
    TProjectListItem* Item = nullptr;
    TMySQLSchema* S = nullptr;
    TMySQLSchema* T = nullptr;
    TCompareResults* Results = nullptr;
    TFakePrint Print;
};

// Both replacements are offered to every template. In the first case the title brings its own
// {%INFO%}; a filler that searched the inserted text again would give "<t>T I</t>{%INFO%}" instead
// of filling the placeholder that the template holds.
TEST(ReportBuilderText, PlaceholdersFilledOnceInOnePass) {
    struct Case {
        const char* Template;
        const char* Expected;
    };
    const Case Cases[] = {
        {"<t>{%TITLE%}</t>{%INFO%}", "<t>T {%INFO%}</t>I"}, // text put in is not searched again
        {"{%TITLE%}-{%TITLE%}", "T {%INFO%}-{%TITLE%}"},    // a second occurrence stays
        {"no title here {%INFO%}", "no title here I"},      // a missing one leaves the rest
        {"{%info%}", "{%info%}"},                           // exact case
    };
    for (const Case& C : Cases)
        EXPECT_EQ(FillPlaceholders(C.Template, {{"{%TITLE%}", "T {%INFO%}"}, {"{%INFO%}", "I"}}), C.Expected)
            << C.Template;
}

TEST(ReportBuilderText, EscapesHtmlAndScriptArguments) {
    // The braces of {%INDEX%} pass through unchanged, so escaping alone does not stop a
    // placeholder in a name from being filled; the single pass of FillPlaceholders does that.
    EXPECT_EQ(HtmlEscape(Nasty), "x&#39;&quot;&lt;b&gt;&amp;{%INDEX%}&lt;/b&gt;");
    const QString Js = JsEscape(Nasty);
    EXPECT_FALSE(Js.contains('\'') || Js.contains('"') || Js.contains('<') || Js.contains('&')) << Js.toStdString();
    EXPECT_TRUE(Js.startsWith("x\\u0027\\u0022\\u003cb\\u003e\\u0026")) << Js.toStdString();
}

TEST_F(ReportBuilder, CompareReportRowsIndexAndNames) {
    int Next = 42;
    QList<int> Queue;
    // Fixes the clock, the locale and the number source that ends up in the file name. The number
    // source ignores its argument and hands out Queue first, then Next for ever, so the test
    // decides which names the writer tries.
    TScriptEnvironmentScope Pin({[] { return QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)); },
                                 [] { return QLocale::c(); },
                                 [&](int) { return Queue.isEmpty() ? Next : Queue.takeFirst(); }});
    // Expected counts: alpha and the column-order result delta are identical (2), beta is
    // different (1) and gamma is not in the source (1).
    TCompareResultGroup* G = Group("Tables");
    TCompareResult* Same = Add(G, osSame, "alpha", "alpha");
    TCompareResult* Changed = Add(G, osModified, "beta", "beta");
    TCompareResult* Added = Add(G, osAdded, "", "gamma");
    Add(G, osColOrderDiffers, "delta", "delta");
    Print.Defs[Same->Source] = Print.Defs[Same->Target] = "CREATE TABLE alpha";
    Print.Defs[Changed->Source] = "CREATE TABLE beta (\n  a int\n)";
    Print.Defs[Changed->Target] = "CREATE TABLE beta (\n  b int\n)";
    Print.Defs[Added->Target] = "CREATE TABLE gamma <x>";
    // Without this the empty row list passed to the print would act as the filter.
    Print.PrintOptions.IgnoreFilters = true;
    Print.Load(Item);
    ASSERT_TRUE(Print.PrintSchemaCompare({}, nullptr)) << Print.ErrorMsg.toStdString();

    EXPECT_EQ(Item->PrintName, "Compare Hand");
    // The number is padded with spaces to six places, so 42 gets four spaces in front and 123456
    // further down gets none.
    EXPECT_EQ(Item->FileToPrint, Dir.filePath("SCHand_    42.html"));
    const QString Html = ReadText(Item->FileToPrint);
    EXPECT_TRUE(Html.contains("<title>Schema Compare for Hand</title>"));
    EXPECT_TRUE(Html.contains("Source Database srv shop<br>"));
    // Totals: identical, not in target, different, not in source; the column-order result the options ignore is
    // identical.
    EXPECT_TRUE(Html.contains("<tr><td>Tables</td><td class=\"tdi\">2</td><td class=\"tdi\">0</td><td "
                              "class=\"tdi\">1</td><td class=\"tdi\">1</td></tr>"));
    // A row's id is the first three characters of the group's type followed by a number, so a row
    // of Tables can be Tab1.
    EXPECT_TRUE(Html.contains("onclick=\"ToggleDisplay('Tab1', 1)\""));
    EXPECT_TRUE(Html.contains("<span class=\"sql1-reservedword\">CREATE</span> "
                              "<span class=\"sql1-reservedword\">TABLE</span>"));
    EXPECT_TRUE(Html.contains("<span class=\"sql1-symbol\">&lt;</span><span class=\"sql1-identifier\">x</span>"));
    // The missing source: blank cells and a blank middle column; its target lines in pre.
    EXPECT_TRUE(Plain(Html).contains("<td class=\"schematgt\"><pre>CREATE TABLE gamma &lt;x&gt;</pre></td>"));
    EXPECT_TRUE(Html.contains("<td class=\"schemasrc\">&nbsp;</td>\r\n <td class=\"schemacenter\" "
                              "style=\"padding-left:5px; padding-right:5px;\">&nbsp;</td>"));
    // Only the second line of beta differs, "a int" against "b int", and the middle cell beside it
    // carries the difference picture.
    EXPECT_TRUE(Plain(Html).contains("<pre>  a int</pre></td>\r\n <td class=\"schemacenter\" style=\"padding-left:2px; "
                                     "padding-right:8px;\"><img src=\"diff.png\">"));
    // No placeholder of the template may be left unfilled.
    EXPECT_FALSE(Html.contains("{%"));
    EXPECT_EQ(Pictures().size(), 8);
    // Two reports in turn: same totals, and the taken name is never replaced.
    Queue = {42, 42, 42};
    // The three queued 42s are used up first and each leads to the name of the first report, so
    // the next number, 123456, gives the first free name.
    Next = 123456;
    ASSERT_TRUE(Print.PrintSchemaCompare({}, nullptr));
    EXPECT_EQ(Item->FileToPrint, Dir.filePath("SCHand_123456.html"));
    // Printed again without a Load, the text is the same to the last character, so the counts must
    // start afresh with every print and not add up.
    EXPECT_EQ(ReadText(Item->FileToPrint), Html);
    EXPECT_EQ(ReadText(Dir.filePath("SCHand_    42.html")), Html);
    // Every name taken: no report is replaced, the print fails.
    Next = 42;
    // Queue is empty by now, so every draw gives 42 again. The print can return only because the
    // number of names it tries is limited.
    Print.Load(Item);
    EXPECT_FALSE(Print.PrintSchemaCompare({}, nullptr));
    EXPECT_TRUE(Print.ErrorMsg.contains("Every report name tried is taken"));
}

// Puts the same hostile text into the project name, server, owner, table name and definition, so a
// single place that writes it unescaped makes the checks below fail.
TEST_F(ReportBuilder, OutsideTextShowsLiterally) {
    Item->ProjectName = Nasty;
    Item->RunProject->WriteProjectName(Nasty);
    S->ServerName = Nasty;
    TCompareResultGroup* G = Group("Tables");
    TCompareResult* R = Add(G, osModified, Nasty, Nasty);
    dynamic_cast<TBaseObject*>(R->Source)->WriteOwner(Nasty);
    Print.Defs[R->Source] = Nasty;
    Print.Defs[R->Target] = "x";
    Print.Load(Item);
    // IgnoreFilters is not set here, so the result has to be in the row list to be printed.
    ASSERT_TRUE(Print.PrintSchemaCompare({{Nasty, Nasty, R, true}}, nullptr)) << Print.ErrorMsg.toStdString();
    const QString Html = ReadText(Item->FileToPrint);
    EXPECT_FALSE(Html.contains("<b>")) << Html.toStdString();
    EXPECT_FALSE(Html.contains(Nasty));
    // Shows that the text did reach the page in escaped form; the two checks before it would also
    // pass on a page that left it out.
    EXPECT_TRUE(Html.contains(HtmlEscape(Nasty)));
    // The index is filled once, where the template has it.
    EXPECT_EQ(Html.count("<thead><tr><th>Object Type</th>"), 1);
    // The project name is cleaned for the file name: it stays in the report folder.
    EXPECT_EQ(QFileInfo(Item->FileToPrint).absolutePath(), QFileInfo(Dir.path()).absoluteFilePath());
}

// A side read without some of its objects says so at the head of every compare report, so that a table missing
// from it is not read as one to drop; lesser alerts stay out.
TEST_F(ReportBuilder, ASideReadIncompleteIsNamedInTheReport) {
    Add(Group("Tables"), osAdded, "", "gone");
    S->SchemaAlerts()->AddAlert(esFatal, "Source incomplete", "The source was read without \"gone\" <Tables>");
    S->SchemaAlerts()->AddAlert(esWarning, QString(), "only a warning");
    // Both functions take just the row list, so one member pointer type fits them and the loop
    // runs the same checks on each.
    for (const auto Report : {&TBasePrint::PrintSchemaCompareSummary, &TBasePrint::PrintSchemaExecSummary}) {
        Print.Load(Item);
        ASSERT_TRUE((Print.*Report)({})) << Print.ErrorMsg.toStdString();
        const QString Html = ReadText(Item->FileToPrint);
        // The fatal alert appears under a label naming its side, with its quotes and angle
        // brackets escaped.
        EXPECT_TRUE(Html.contains("Source Critical Alert: The source was read without &quot;gone&quot; "
                                  "&lt;Tables&gt;<br>"))
            << Html.toStdString();
        EXPECT_FALSE(Html.contains("only a warning"));
    }
}

// Tries the two ways of leaving rows out, one after the other: first the row list passed to the
// print, then the check marks of the results.
TEST_F(ReportBuilder, FilterAndCheckedRows) {
    TCompareResultGroup* G = Group("Tables");
    TCompareResult* Shown = Add(G, osSame, "shown", "shown");
    Add(G, osSame, "hidden", "hidden");
    Group("Views"); // no results: "&nbsp;" row
    // With this flag the compare print names its output as a summary: SCSumHand_ in place of
    // SCHand_, and "Compare Summary Hand" as the print name.
    Print.NoScriptData = true;
    Print.Load(Item);
    ASSERT_TRUE(Print.PrintSchemaCompare({{"shop", "shown", Shown, true}}, nullptr));
    QString Html = ReadText(Item->FileToPrint);
    EXPECT_TRUE(Html.contains(">shown<"));
    EXPECT_FALSE(Html.contains(">hidden<"));
    EXPECT_TRUE(Html.contains("<tr><td>Views</td><td class=\"tdi\">&nbsp;</td>"));
    EXPECT_EQ(Item->PrintName, "Compare Summary Hand");
    EXPECT_TRUE(QFileInfo(Item->FileToPrint).fileName().startsWith("SCSumHand_"));
    // Every row unchecked and checks not ignored: the group gives a blank index row.
    Print.PrintOptions.IgnoreChecked = false;
    // The list hands out its items as TPersistent, so a cast is needed to reach the check mark.
    // Both results are cleared, which leaves the group with nothing to show.
    for (TPersistent* P : *G->Results())
        dynamic_cast<TCompareResult*>(P)->WriteSelected(false);
    // Switches the row filter off, so the empty list below excludes nothing and the check marks
    // alone decide.
    Print.PrintOptions.IgnoreFilters = true;
    Print.Load(Item);
    ASSERT_TRUE(Print.PrintSchemaCompare({}, nullptr));
    Html = ReadText(Item->FileToPrint);
    EXPECT_TRUE(Html.contains("<tr><td>Tables</td><td class=\"tdi\">&nbsp;</td>"));
    EXPECT_TRUE(Html.contains("<td>Total</td><td class=\"tdi\">0</td>"));
}

TEST_F(ReportBuilder, SummaryAndExecutiveSummary) {
    Add(Group("Tables"), osDeleted, "only_src", "");
    Print.Load(Item);
    ASSERT_TRUE(Print.PrintSchemaCompareSummary({}));
    EXPECT_EQ(Item->PrintName, "Summary Hand");
    EXPECT_TRUE(QFileInfo(Item->FileToPrint).fileName().startsWith("SCSumHand_"));
    EXPECT_TRUE(ReadText(Item->FileToPrint).contains("<h2>Schema Compare Summary</h2>"));
    Print.Load(Item);
    ASSERT_TRUE(Print.PrintSchemaExecSummary({}));
    EXPECT_EQ(Item->PrintName, "Executive Summary Hand");
    EXPECT_TRUE(QFileInfo(Item->FileToPrint).fileName().startsWith("SCESumHand_"));
    const QString Html = ReadText(Item->FileToPrint);
    EXPECT_TRUE(Html.contains("<title>Schema Compare Executive Summary for Hand</title>"));
    // These are the last three totals of the row: one table not in the target, none different,
    // none not in the source.
    EXPECT_TRUE(Html.contains("<td class=\"tdi\">1</td><td class=\"tdi\">0</td><td class=\"tdi\">0</td></tr>"));
    EXPECT_EQ(Pictures().size(), 4);
}

TEST_F(ReportBuilder, TemplateCopiesAndFolderErrors) {
    const QString Copy = Dir.filePath("SchemaCompareSumTemplate.html");
    {
        QFile F(Copy);
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        // Names the title twice: the first place is filled and the second stays, which proves that
        // the text came from this copy and not from the built-in template.
        F.write("<h1>{%TITLE%}</h1>{%TITLE%}|{%INDEX%}");
    }
    Print.Load(Item);
    ASSERT_TRUE(Print.PrintSchemaExecSummary({}));
    QString Html = ReadText(Item->FileToPrint);
    EXPECT_TRUE(Html.startsWith("<h1>Schema Compare Executive Summary for Hand</h1>{%TITLE%}|<table"));
    // A template copy that is already there is used as it is, and no pictures are written beside
    // it.
    EXPECT_TRUE(Pictures().isEmpty());
    // Deleted: copy and pictures again.
    QFile::remove(Copy);
    Print.Load(Item);
    ASSERT_TRUE(Print.PrintSchemaExecSummary({}));
    EXPECT_TRUE(ReadText(Copy).startsWith("<!DOCTYPE html>\r\n"));
    EXPECT_EQ(Pictures().size(), 4);
    // An empty copy (what a crash may leave of a new one) holds nothing to fill: written again.
    QFile(Copy).open(QIODevice::WriteOnly | QIODevice::Truncate);
    // The temporary QFile closed at the end of its statement, so the file on disk is already empty
    // here.
    Print.Load(Item);
    ASSERT_TRUE(Print.PrintSchemaExecSummary({}));
    EXPECT_TRUE(ReadText(Copy).startsWith("<!DOCTYPE html>\r\n"));
    EXPECT_TRUE(ReadText(Item->FileToPrint).contains("<h1>Schema Compare Executive Summary for Hand</h1>"));
    // ResetReports replaces the schema copies, never the data ones.
    for (const QString& Name : {Dir.filePath("DataCompareSumTemplate.html"), Copy}) {
        QFile F(Name);
        ASSERT_TRUE(F.open(QIODevice::WriteOnly | QIODevice::Truncate));
        F.write("mine");
    }
    // Both copies now hold "mine", so whichever still reads so after the print was left alone.
    Settings.WriteResetReports(true);
    Print.Load(Item);
    ASSERT_TRUE(Print.PrintSchemaExecSummary({}));
    EXPECT_TRUE(ReadText(Copy).startsWith("<!DOCTYPE html>"));
    EXPECT_EQ(ReadText(Dir.filePath("DataCompareSumTemplate.html")), "mine");

    // No report folder; the next Load starts clean once the folder is there again.
    Settings.WriteReportfolder(Dir.filePath("gone"));
    // The subfolder "gone" was never created.
    Print.Load(Item);
    EXPECT_FALSE(Print.PrintSchemaExecSummary({}));
    EXPECT_EQ(Print.ErrorMsg, "Cannot configure report folder");
    Settings.WriteReportfolder(Dir.path());
    Print.Load(Item);
    EXPECT_TRUE(Print.PrintSchemaExecSummary({}));
    EXPECT_TRUE(Print.ErrorMsg.isEmpty());
    // Without a run project.
    Item->RunProject.reset();
    // S, T and Results pointed into the project just reset, so nothing from here on may use them.
    Print.Load(Item);
    EXPECT_FALSE(Print.PrintSchemaCompare({}, nullptr));
    EXPECT_EQ(Print.ErrorMsg, "Unexpected error, no schema available to print");
}

TEST_F(ReportBuilder, FailedSaveAnswersFalse) {
    // Pins the number source alone. With 5 every time there is just one possible file name per
    // report kind, which the second half of the test blocks.
    TScriptEnvironmentScope Pin({{}, {}, [](int) { return 5; }});
    // A name longer than the file system takes: the write fails.
    Item->ProjectName = QString(300, 'n');
    // Set to a known value so that a change made by the failed print can be seen.
    Item->ItemStatus = psNone;
    TMessageLog Log;
    Print.Load(Item);
    EXPECT_FALSE(Print.PrintSchemaExecSummary({}));
    // Lets pending messages be delivered before the log is read.
    QCoreApplication::processEvents();
    // A failed executive summary sends 11042 with the item's ID and also sets the item's status,
    // unlike the summary below.
    EXPECT_EQ(Log.Got, (QList<QPair<int, int>>{{11042, 7}}));
    EXPECT_TRUE(Print.ErrorMsg.startsWith("Cannot save report to ")) << Print.ErrorMsg.toStdString();
    // A failed write must not be reported as a name that is taken, since the two have different
    // causes.
    EXPECT_FALSE(Print.ErrorMsg.contains("taken"));
    EXPECT_EQ(Item->AlertMsg, Print.ErrorMsg);
    EXPECT_EQ(Item->ItemStatus, psInternalFail);
    EXPECT_TRUE(Item->FileToPrint.isEmpty());
    // Any other kind: 11033, the status left as it was; here every name tried is taken.
    Item->ProjectName = QStringLiteral("Hand");
    Item->AlertMsg.clear();
    Item->ItemStatus = psNone;
    Log.Got.clear();
    // A directory occupies the only name on offer, the 5 padded to six places, and counts as taken
    // just like a file.
    ASSERT_TRUE(QDir(Dir.path()).mkdir("SCSumHand_     5.html"));
    Print.Load(Item);
    EXPECT_FALSE(Print.PrintSchemaCompareSummary({}));
    QCoreApplication::processEvents();
    EXPECT_EQ(Log.Got, (QList<QPair<int, int>>{{11033, 7}}));
    EXPECT_EQ(Item->ItemStatus, psNone);
    EXPECT_TRUE(Item->AlertMsg.endsWith("Every report name tried is taken"));
}

TEST_F(ReportBuilder, SchemaTree) {
    TMySQLTable* A = MySqlModel::AddTable(*S, "a_table");
    // Has no entry in Defs, so its definition is empty.
    MySqlModel::AddTable(*S, "empty_def");
    Print.Defs[A] = "CREATE TABLE a_table";
    Print.Load(Item);
    // A null object prints the whole schema; passing a table, as further down, prints that one
    // alone.
    ASSERT_TRUE(Print.PrintSchemaTree(false, nullptr)) << Print.ErrorMsg.toStdString();
    QString Html = ReadText(Item->FileToPrint);
    EXPECT_EQ(Item->PrintName, "srv.shop");
    EXPECT_TRUE(QFileInfo(Item->FileToPrint).fileName().startsWith("Hand_"));
    EXPECT_TRUE(Html.contains("<title>shop Schema</title>"));
    // The empty definition is left out but counted; cells padded to six a row.
    EXPECT_TRUE(Html.contains("onclick=\"ToggleDisplay('Tables', 1)\">Tables (2)</a></td>"));
    // One link for two tables: the one without a definition has nothing to open.
    EXPECT_EQ(Html.count("_Zelvo_btn"), 1);
    const QRegularExpression Row("<tr>(<td>.*?</td>)+</tr></table><br>");
    const auto M = Row.match(Html);
    ASSERT_TRUE(M.hasMatch());
    // The single link is followed by blank cells up to a multiple of six. The pattern needs at
    // least one cell to match, so a count of zero cannot pass.
    EXPECT_EQ(M.captured(0).count("<td>") % 6, 0);
    EXPECT_TRUE(Html.contains("<h2>Index</h2>"));
    // One object: no index caption, open, no link.
    Print.Load(Item);
    ASSERT_TRUE(Print.PrintSchemaTree(false, A));
    Html = ReadText(Item->FileToPrint);
    EXPECT_FALSE(Html.contains("<h2>Index</h2>"));
    EXPECT_TRUE(
        Plain(Html).contains("class=\"def\" style=\"display: block\"><pre><code>CREATE TABLE a_table</code></pre>"));
    EXPECT_FALSE(Html.contains("_Zelvo_btn"));
}

// Uses the real MySQL writer in place of the fake one, so the definitions are built from the
// model's columns.
TEST_F(ReportBuilder, MySQLWriterDescribesTables) {
    TCompareResultGroup* G = Group("Tables");
    TCompareResult* R = Add(G, osModified, "orders", "orders");
    MySqlModel::AddColumn(dynamic_cast<TBaseTable*>(R->Source), "id", "int", false);
    MySqlModel::AddColumn(dynamic_cast<TBaseTable*>(R->Target), "id", "bigint", false);
    TMySQLPrint Writer;
    Writer.PrintOptions.IgnoreFilters = true;
    Writer.Load(Item);
    ASSERT_TRUE(Writer.PrintSchemaCompare({}, nullptr)) << Writer.ErrorMsg.toStdString();
    const QString Html = ReadText(Item->FileToPrint);
    EXPECT_TRUE(Plain(Html).contains("CREATE TABLE")) << Html.toStdString();
    // Only the target's column is a bigint, so this text shows that the target's definition was
    // written and highlighted.
    EXPECT_TRUE(Html.contains("<span class=\"sql1-datatype\">bigint</span>"));
}

} // namespace
