#include "compare/script_manager.h"
#include "core/model/compare_results.h"
#include "core/project/base_project.h"
#include "core/project/project_list.h"
#include "core/settings/system_settings.h"
#include "reports/base_print.h"
#include "reports/reports_registration.h"
#include "tests/support/mysql_model_builder.h"
#include "widgets/html_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QString Nasty = QStringLiteral("x'\"<b>&{%INDEX%}</b>");

class TFakePrint : public TBasePrint {
public:
    QMap<const TBasicObject*, QString> Defs;

protected:
    QString Describe(TBasicObject* Object) override { return Defs.value(Object); }
};

bool PumpUntil(const std::function<bool()>& Done, int Ms) {
    QElapsedTimer T;
    T.start();
    while (!Done()) {
        if (T.elapsed() > Ms) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

QVariant PageJs(THtmlView& V, const QString& Script) {
    QVariant Got;
    bool Done = false;
    V.RunJavaScript(Script, [&](const QVariant& R) {
        Got = R;
        Done = true;
    });
    EXPECT_TRUE(PumpUntil([&] { return Done; }, 10000)) << Script.toStdString();
    return Got;
}

// The compare report of a name that tries to break out, opened in the program's own page view.
TEST(ReportPages, CompareReportShowsNamesLiterallyAndItsTogglesWork) {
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
    Print.Defs[C] = QStringLiteral("CREATE TABLE orders (<script>document.title='run'</script>)");
    Print.PrintOptions.IgnoreFilters = true;
    dynamic_cast<TBaseSchema*>(Item->RunProject->SourceSchema())->Tables()->ListName = Nasty;
    Print.Load(Item);
    ASSERT_TRUE(Print.PrintSchemaCompare({}, nullptr)) << Print.ErrorMsg.toStdString();

    THtmlView View;
    View.resize(1100, 700);
    View.RestrictTo(Dir.path());
    View.show();
    bool Ended = false;
    View.OnLoadEnd = [&](bool) { Ended = true; };
    View.LoadUrl(QUrl::fromLocalFile(Item->FileToPrint));
    ASSERT_TRUE(PumpUntil([&] { return Ended; }, 30000));
    EXPECT_EQ(View.Title(), QStringLiteral("Schema Compare for ") + Nasty);
    EXPECT_EQ(PageJs(View, "document.getElementsByTagName('b').length + document.getElementsByTagName('script').length")
                  .toInt(),
              1); // only the page's own script
    EXPECT_TRUE(PageJs(View, "document.body.innerText").toString().contains(Nasty));
    EXPECT_EQ(PageJs(View, "document.getElementsByClassName('schemaobj').length").toInt(), 2);
    // The arrow of a row whose id holds the quote opens its definition and turns.
    const QString Id = Nasty.left(3) + QStringLiteral("0");
    const QString Js = QStringLiteral("document.getElementById(%1)").arg(QStringLiteral("'x\\'\"0'"));
    ASSERT_EQ(Id, QStringLiteral("x'\"0"));
    PageJs(View, "document.getElementById('x\\'\"0_arrow').click();");
    EXPECT_EQ(PageJs(View, Js + ".style.display").toString(), "table-row");
    EXPECT_TRUE(PageJs(View, "document.getElementById('x\\'\"0_arrow').src").toString().endsWith("arrowdown.png"));
    PageJs(View, "ProcessAll(true);");
    EXPECT_EQ(PageJs(View, "Array.from(document.getElementsByClassName('schemaobj')).filter(r => r.style.display == "
                           "'table-row').length")
                  .toInt(),
              2);
    EXPECT_NE(View.Title(), "run");
    PumpUntil([] { return false; }, 300);
    View.grab().save("report_schema_compare.png");
    InstallScriptSettings(nullptr);
}

} // namespace
