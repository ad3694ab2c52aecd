/*
 * Opens printed reports in the program's HTML view and checks by script what a reader sees and
 * what a click does. The first test builds its own run around a hostile name, while the others
 * share a fixture with a table and a procedure of one name and a result for each of four statuses.
 * A test loads the item, prints, opens the file with OpenInView, then clicks and reads the page
 * through PageJs. The PNG files saved at the end of a test are for looking at and are not compared
 * with anything.
 */
#include "compare/script_manager.h"
#include "core/model/compare_results.h"
#include "core/project/base_project.h"
#include "core/project/on_completion.h"
#include "core/project/project_list.h"
#include "core/settings/system_settings.h"
#include "reports/base_print.h"
#include "reports/reports_registration.h"
#include "schema/mysql/mysql_code.h"
#include "tests/reports/report_view.h"
#include "tests/support/mysql_model_builder.h"
#include "widgets/html_view.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace ReportViewTest;

// Each part tries a different way out: the quotes end a script string or an attribute, <b> starts
// a tag, & starts an entity, and {%INDEX%} is a placeholder of the template.
const QString Nasty = QStringLiteral("x'\"<b>&{%INDEX%}</b>");

class TFakePrint : public TBasePrint {
public:
    // Keyed by object address; an object without an entry has an empty definition.
    QMap<const TBasicObject*, QString> Defs;

protected:
    QString Describe(TBasicObject* Object) override { return Defs.value(Object); }
};

// The compare report of a name that tries to break out, opened in the program's own page view.
TEST(ReportPages, CompareReportShowsNamesLiterallyAndItsTogglesWork) {
    // Declared first and so destroyed last, after the view that shows a file from this folder.
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    RegisterReportsLibrary();
    TSystemSettings Settings;
    Settings.WriteReportfolder(Dir.path());
    InstallScriptSettings(&Settings);
    TProjectList List;
    TProjectListItem* Item = List.Add();
    Item->ProjectName = QStringLiteral("Pages");
    auto Project = std::make_unique<TSchemaCompareProject>();
    Project->WriteProjectName(Nasty);
    auto Src = MySqlModel::NewSchema(QStringLiteral("shop"));
    auto Tgt = MySqlModel::NewSchema(QStringLiteral("shop_test"));
    // The table pointers are kept because the results and the definitions below refer to these
    // same objects after the schemas are handed over.
    TMySQLTable* A = MySqlModel::AddTable(*Src, Nasty);
    TMySQLTable* B = MySqlModel::AddTable(*Tgt, Nasty);
    TMySQLTable* C = MySqlModel::AddTable(*Src, QStringLiteral("orders"));
    Project->SetSourceSchema(Src.release());
    Project->SetTargetSchema(Tgt.release());
    Project->SetCompareResults(std::make_unique<TCompareResults>());
    auto* G = new TCompareResultGroup;
    G->ObjectType = Nasty;
    Project->CompareResults()->ResultGroups()->Add(G);
    auto* R1 = new TCompareResult;
    R1->Status = osModified;
    R1->Source = A;
    R1->Target = B;
    G->Results()->Add(R1);
    auto* R2 = new TCompareResult;
    R2->Status = osDeleted;
    R2->Source = C;
    G->Results()->Add(R2);
    Item->RunProject = std::move(Project);
    TFakePrint Print;
    Print.Defs[A] = QStringLiteral("CREATE TABLE ") + Nasty + QStringLiteral(" (\n  a int\n)");
    Print.Defs[B] = QStringLiteral("CREATE TABLE ") + Nasty + QStringLiteral(" (\n  b int\n)");
    // If this definition reached the page as markup, its script would change the title to "run",
    // which is checked near the end.
    Print.Defs[C] = QStringLiteral("CREATE TABLE orders (<script>document.title='run'</script>)");
    Print.PrintOptions.IgnoreFilters = true;
    // Gives the source's table list the hostile name as well, not only the group and its tables.
    dynamic_cast<TBaseSchema*>(Item->RunProject->SourceSchema())->Tables()->ListName = Nasty;
    Print.Load(Item);
    ASSERT_TRUE(Print.PrintSchemaCompare({}, nullptr)) << Print.ErrorMsg.toStdString();

    THtmlView View;
    ASSERT_NO_FATAL_FAILURE(OpenInView(View, Item->FileToPrint, Dir.path()));
    // The view gives the title decoded, so it must equal the raw text and not its escaped form.
    EXPECT_EQ(View.Title(), QStringLiteral("Schema Compare for ") + Nasty);
    // Counts two kinds of element in one sum: no b element and one script. A name or a definition
    // taken as markup would raise it above 1.
    EXPECT_EQ(PageJs(View, "document.getElementsByTagName('b').length + document.getElementsByTagName('script').length")
                  .toInt(),
              1); // only the page's own script
    EXPECT_TRUE(PageJs(View, "document.body.innerText").toString().contains(Nasty));
    EXPECT_EQ(PageJs(View, "document.getElementsByClassName('schemaobj').length").toInt(), 2);
    // The arrow of a row whose id holds the quote opens its definition and turns.
    const QString Id = Nasty.left(3) + QStringLiteral("0");
    const QString Js = QStringLiteral("document.getElementById(%1)").arg(QStringLiteral("'x\\'\"0'"));
    // Ties the constant to the id spelled out by hand in the scripts; if Nasty changes, this stops
    // the test before the scripts look for an element that is not there.
    ASSERT_EQ(Id, QStringLiteral("x'\"0"));
    PageJs(View, "document.getElementById('x\\'\"0_arrow').click();");
    EXPECT_EQ(PageJs(View, Js + ".style.display").toString(), "table-row");
    EXPECT_TRUE(PageJs(View, "document.getElementById('x\\'\"0_arrow').src").toString().endsWith("arrowdown.png"));
    // Opens every row at once, so both definition rows must be shown, the one already opened by
    // click included.
    PageJs(View, "ProcessAll(true);");
    EXPECT_EQ(PageJs(View, "Array.from(document.getElementsByClassName('schemaobj')).filter(r => r.style.display == "
                           "'table-row').length")
                  .toInt(),
              2);
    // Checked after all rows were opened, so a script hidden in a closed definition would have had
    // its chance too.
    EXPECT_NE(View.Title(), "run");
    // The condition never holds, so the wait runs its full time and lets the page finish drawing
    // before it is grabbed.
    PumpUntil([] { return false; }, 300);
    View.grab().save("report_schema_compare.png");
    // Settings is a local of this test, so its address must be withdrawn before it goes out of
    // scope.
    InstallScriptSettings(nullptr);
}

// A run of a table and a procedure of one name, in the report folder Dir.
class TreeAndCompareReports : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        RegisterReportsLibrary();
        Settings.WriteReportfolder(Dir.path());
        InstallScriptSettings(&Settings);
        Item = List.Add();
        Item->ProjectName = QStringLiteral("Pictures");
        Item->ProjectFilename = Dir.filePath("Pictures.wkf");
        auto Project = std::make_unique<TSchemaCompareProject>();
        Project->WriteProjectName(QStringLiteral("Pictures"));
        auto Src = MySqlModel::NewSchema(QStringLiteral("shop"));
        auto Tgt = MySqlModel::NewSchema(QStringLiteral("shop_test"));
        Table = MySqlModel::AddTable(*Src, QStringLiteral("dup"));
        // The procedure's owner, name and parent schema are filled in by hand. It is called "dup"
        // like the table, so that ids built from the name alone would collide.
        Proc = SqlModel::NewItem<TMySQLStoredProcedure>(Src->Procedures());
        Proc->WriteOwner(Src->DatabaseName);
        Proc->WriteName(QStringLiteral("dup"));
        Proc->ParentSchema = Src.get();
        Print.Defs[Table] = QStringLiteral("CREATE TABLE dup (a int)");
        Print.Defs[Proc] = QStringLiteral("CREATE PROCEDURE dup() SELECT 1");
        // One result of every status, so that the page names every status picture.
        Project->SetCompareResults(std::make_unique<TCompareResults>());
        auto* G = new TCompareResultGroup;
        G->ObjectType = QStringLiteral("Tables");
        Project->CompareResults()->ResultGroups()->Add(G);
        int N = 0;
        // Gives t1 to t4 in this order: t1 same, t2 modified, t3 only in the target, t4 only in
        // the source. The statuses are set by hand, so t2 counts as modified although both its
        // definitions read the same.
        for (const TObjectStatus Status : {osSame, osModified, osAdded, osDeleted}) {
            auto* R = new TCompareResult;
            R->Status = Status;
            const QString Name = QStringLiteral("t%1").arg(++N);
            if (Status != osAdded) R->Source = MySqlModel::AddTable(*Src, Name);
            if (Status != osDeleted) R->Target = MySqlModel::AddTable(*Tgt, Name);
            for (TBasicObject* O : {R->Source, R->Target})
                if (O) Print.Defs[O] = QStringLiteral("CREATE TABLE %1 (a int)").arg(Name);
            G->Results()->Add(R);
        }
        // Handed over only now, since the loop above still adds tables through Src and Tgt.
        Project->SetSourceSchema(Src.release());
        Project->SetTargetSchema(Tgt.release());
        Item->RunProject = std::move(Project);
        Print.PrintOptions.IgnoreFilters = true;
        Print.PrintOptions.IgnoreChecked = true;
    }
    void TearDown() override {
        // The item may still hold the address of a completion entry that was local to the test
        // body and is gone by now.
        Item->WriteNextOnCom(nullptr);
        InstallScriptSettings(nullptr);
    }

    QTemporaryDir Dir;
    TSystemSettings Settings;
    TProjectList List;
    TProjectListItem* Item = nullptr;
    TMySQLTable* Table = nullptr;
    TMySQLStoredProcedure* Proc = nullptr;
    TFakePrint Print;
};

TEST_F(TreeAndCompareReports, ATableAndAProcedureOfOneNameEachOpenTheirOwnDefinition) {
    Print.Load(Item);
    ASSERT_TRUE(Print.PrintSchemaTree(false, nullptr)) << Print.ErrorMsg.toStdString();
    THtmlView View;
    ASSERT_NO_FATAL_FAILURE(OpenInView(View, Item->FileToPrint, Dir.path()));
    // Compares the number of ids with the number of distinct ones. With a repeated id,
    // getElementById would find only the first element and a link could open the wrong definition.
    EXPECT_TRUE(PageJs(View, "var Ids = Array.from(document.querySelectorAll('[id]'), E => E.id);"
                             "new Set(Ids).size == Ids.length")
                    .toBool());
    const auto* Schema = dynamic_cast<TBaseSchema*>(Item->RunProject->SourceSchema());
    // As a user opens it: the group by its heading, then its "dup" by its link.
    const auto OpenDup = [&](const TBaseList* L) {
        // The group's element carries the list's name as its id and its heading stands just before
        // it. The click goes to the first link in the group, so "dup" must stay first in its list.
        const QString Group = QStringLiteral("document.getElementById('%1')").arg(L->ListName);
        PageJs(View, Group + ".previousElementSibling.click();" + Group + ".querySelector('a').click();");
    };
    // Joins the text of all definitions now shown, in page order, so one left open by mistake
    // shows up in the comparison.
    const QString ShownDefs = "Array.from(document.getElementsByClassName('def')).filter(D => D.style.display == "
                              "'block').map(D => D.innerText).join('|')";
    for (const TBaseList* L : {Schema->Procedures(), Schema->Tables()}) {
        // The group's link to its "dup" shows that object's definition and no other.
        PageJs(View, "ProcessAll(false);");
        OpenDup(L);
        EXPECT_EQ(PageJs(View, ShownDefs).toString(),
                  L == Schema->Tables() ? "CREATE TABLE dup (a int)" : "CREATE PROCEDURE dup() SELECT 1")
            << L->ListName.toStdString();
    }
    // Both opened, as the picture shows them: each list's "dup" under its own heading, both arrows turned.
    PageJs(View, "ProcessAll(false);");
    OpenDup(Schema->Tables());
    OpenDup(Schema->Procedures());
    // Tables come before procedures because that is their order on the page, whatever the order of
    // the clicks.
    EXPECT_EQ(PageJs(View, ShownDefs).toString(), "CREATE TABLE dup (a int)|CREATE PROCEDURE dup() SELECT 1");
    for (const TBaseList* L : {Schema->Procedures(), Schema->Tables()})
        EXPECT_TRUE(PageJs(View, QStringLiteral("document.getElementById('%1_arrow').src").arg(L->ListName))
                        .toString()
                        .endsWith("arrowdown.png"))
            << L->ListName.toStdString();
    PumpUntil([] { return false; }, 300);
    View.grab().save("report_tree_same_names.png");
}

// A report written to a folder of the On Completion save name, outside the report folder, brings its pictures.
TEST_F(TreeAndCompareReports, AReportSavedToAnotherFolderShowsEveryPicture) {
    QTemporaryDir Other;
    ASSERT_TRUE(Other.isValid());
    TCompleteItem Next;
    // Given without an extension; the saved report gets ".html" added.
    Next.ItemName = Other.filePath("nightly");
    // The item is given the address of a local, which TearDown takes back.
    Item->WriteNextOnCom(&Next);
    Print.Load(Item);
    ASSERT_TRUE(Print.PrintSchemaCompare({}, nullptr)) << Print.ErrorMsg.toStdString();
    ASSERT_EQ(Item->FileToPrint, Other.filePath("nightly.html"));
    THtmlView View;
    // The pictures come from the report's own folder.
    ASSERT_NO_FATAL_FAILURE(OpenInView(View, Item->FileToPrint, Other.path()));
    // Reduces each picture's address to its file name and drops repeats.
    const QString Names = "Array.from(new Set(Array.from(document.images, I => I.src.split('/').pop())))";
    QStringList Pictures = PageJs(View, Names).toStringList();
    // Opened, the rows show their definitions and the arrows turn.
    PageJs(View, "ProcessAll(true);");
    PumpUntil([] { return false; }, 300);
    // Collected before and after opening, because a turned arrow replaces arrow.png by
    // arrowdown.png and neither state alone is sure to show all six names.
    Pictures += PageJs(View, Names).toStringList();
    for (const char* Name : {"arrow.png", "arrowdown.png", "diff.png", "equal.png", "insrc.png", "intgt.png"})
        EXPECT_TRUE(Pictures.contains(Name)) << Name;
    // A picture that failed to load also counts as complete, but its natural width is 0, so both
    // conditions are needed.
    EXPECT_TRUE(PageJs(View, "Array.from(document.images).every(I => I.complete && I.naturalWidth > 0)").toBool())
        << Pictures.join(' ').toStdString();
    View.grab().save("report_other_folder.png");
}

} // namespace
