#include "compare/compare_engine.h"
#include "compare/script_environment.h"
#include "compare/script_manager.h"
#include "core/model/alert_list.h"
#include "core/model/base_list.h"
#include "core/model/compare_results.h"
#include "core/model/data_compare_result.h"
#include "core/options/data_compare_options.h"
#include "core/options/options.h"
#include "core/project/base_project.h"
#include "core/project/data_compare_project.h"
#include "core/project/dc_table.h"
#include "core/project/project_list.h"
#include "core/settings/base_connection.h"
#include "core/settings/map_list.h"
#include "core/settings/settings_registration.h"
#include "core/settings/system_settings.h"
#include "datacompare/dc_engine.h"
#include "datacompare/mysql_data_reader.h"
#include "mysql/mysql_library.h"
#include "mysql/mysql_physical_connect.h"
#include "reports/mysql_print.h"
#include "reports/reports_registration.h"
#include "schema/mysql/mysql_registration.h"
#include "schema/mysql/mysql_schema.h"
#include "tests/mysql/mysql_test_db.h"
#include "tests/reports/report_view.h"
#include "tests/support/golden.h"
#include "tests/support/mariadb_env.h"
#include "tests/support/program_process.h"
#include "widgets/html_view.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using namespace ReportViewTest;

QString ReadText(const QString& FileName) {
    QFile F(FileName);
    return F.open(QIODevice::ReadOnly) ? QString::fromUtf8(F.readAll()) : QString();
}

// The report as a golden: the run's dates, random digits, database names and server address made fixed.
QString Normalised(QString Html, const QStringList& Databases, const QString& Host, const QString& Folder) {
    for (const QString& D : Databases)
        Html.replace(D, QStringLiteral("<db>"));
    Html.replace(Host, QStringLiteral("<host>"));
    Html.replace(QString::fromLatin1(QUrl::toPercentEncoding(Folder)), QStringLiteral("<folder>"));
    Html.replace(Folder, QStringLiteral("<folder>"));
    Html.replace(QRegularExpression("Generated on [^<]*<br>"), QStringLiteral("Generated on <now><br>"));
    Html.replace(QRegularExpression("_[ 0-9]{6}\\.html"), QStringLiteral("_<nnnnnn>.html"));
    Html.replace(QRegularExpression("_%20*[0-9]+\\.html"), QStringLiteral("_<nnnnnn>.html"));
    return Html;
}

// A headless chromium renders the page when one is installed.
void ChromiumShot(const QString& FileName, const QString& Png) {
    QString Exe = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    if (Exe.isEmpty()) Exe = QStandardPaths::findExecutable(QStringLiteral("chromium-browser"));
    if (Exe.isEmpty()) {
        testing::Test::RecordProperty("chromium", "not installed: no browser rendering of " + FileName.toStdString());
        return;
    }
    QStringList Args{QStringLiteral("--headless"), QStringLiteral("--disable-gpu"),
                     QStringLiteral("--screenshot=") + Png, QStringLiteral("--window-size=1100,700")};
    if (geteuid() == 0) Args << QStringLiteral("--no-sandbox");
    Args << QUrl::fromLocalFile(FileName).toString();
    const TProgramRun Shot = RunProgramProcess(ProgramStart(Exe, Args, {}, {}, 60000));
    ASSERT_TRUE(Shot.Started && Shot.Finished) << Describe(Shot);
    EXPECT_TRUE(Shot.EndedWith(0)) << Describe(Shot);
    EXPECT_TRUE(QFileInfo(Png).size() > 0) << Png.toStdString();
}

TEST(ReportsMariaDB, RealCompareIsWrittenByTheMySQLWriter) {
    ZELVO_REQUIRE_MARIADB(Server);
    RegisterMySQLClasses();
    RegisterMySQLLibrary();
    RegisterReportsLibrary();
    TMySQLTestDb Src(Server), Tgt(Server);
    ASSERT_EQ(Src.RunFixture(QStringLiteral("roundtrip_src.sql")), QString());
    ASSERT_EQ(Tgt.RunFixture(QStringLiteral("roundtrip_tgt.sql")), QString());
    QString Alerts;
    std::unique_ptr<TSchema> S = Src.LoadSchema(Alerts);
    ASSERT_TRUE(S) << Alerts.toStdString();
    std::unique_ptr<TSchema> T = Tgt.LoadSchema(Alerts);
    ASSERT_TRUE(T) << Alerts.toStdString();

    auto Project = std::make_unique<TSchemaCompareProject>();
    Project->WriteProjectName(QStringLiteral("Road"));
    Project->ReadOptions()->WriteOptionsType(otMySQLComp);
    TMapItem* Map = Project->ReadMapList()->Add();
    Map->WriteSourceName(S->DatabaseName);
    Map->WriteTargetName(T->DatabaseName);
    Map->ObjectType = mtSchema;
    Project->SetSourceSchema(S.release());
    Project->SetTargetSchema(T.release());
    {
        TCompareEngine Engine(Project.get());
        ASSERT_TRUE(Engine.CompareSchemas()) << Engine.ErrorMsg().toStdString();
    }
    ASSERT_TRUE(Project->CompareResults()->HasDifference());

    QTemporaryDir Dir;
    TSystemSettings Settings;
    Settings.WriteReportfolder(Dir.path());
    InstallScriptSettings(&Settings);
    TProjectList List;
    TProjectListItem* Item = List.Add();
    Item->ProjectName = QStringLiteral("Road");
    Item->RunProject = std::move(Project);

    std::unique_ptr<IReportBuilder> Print = CreateReportBuilder(2);
    ASSERT_TRUE(Print);
    Print->PrintOptions.IgnoreFilters = true;
    Print->Load(Item);
    ASSERT_TRUE(Print->PrintSchemaCompare({}, nullptr)) << Print->ErrorMsg.toStdString();
    const QString Html = ReadText(Item->FileToPrint);
    EXPECT_TRUE(Html.contains("<span class=\"sql1-reservedword\">CREATE</span> "
                              "<span class=\"sql1-reservedword\">TABLE</span>"))
        << Html.left(2000).toStdString();
    EXPECT_TRUE(Html.contains("<img src=\"diff.png\" alt=\"Objects are different\">"));
    EXPECT_FALSE(Html.contains("{%"));
    ChromiumShot(Item->FileToPrint, Dir.filePath("chromium_schema_compare.png"));
    for (auto Report : {0, 1, 2}) {
        Print->Load(Item);
        const bool Ok = Report == 0   ? Print->PrintSchemaCompareSummary({})
                        : Report == 1 ? Print->PrintSchemaExecSummary({})
                                      : Print->PrintSchemaTree(false, nullptr);
        ASSERT_TRUE(Ok) << Report << Print->ErrorMsg.toStdString();
        const QString Text = ReadText(Item->FileToPrint);
        EXPECT_TRUE(Text.contains("Tables")) << Report;
        EXPECT_FALSE(Text.contains("{%")) << Report;
    }
    InstallScriptSettings(nullptr);
}

TEST(ReportsMariaDB, RealDataCompareIsWrittenWithItsPages) {
    ZELVO_REQUIRE_MARIADB(Server);
    RegisterSettingsClasses();
    RegisterMySQLLibrary();
    RegisterReportsLibrary();
    TMySQLTestDb Src(Server), Tgt(Server);
    ASSERT_EQ(Src.RunFixture(QStringLiteral("dc_src.sql")), QString());
    ASSERT_EQ(Tgt.RunFixture(QStringLiteral("dc_tgt.sql")), QString());
    TMySQLConnection SrcConn, TgtConn;
    Src.Fill(SrcConn);
    Tgt.Fill(TgtConn);

    QTemporaryDir Dir, Temp;
    TSystemSettings Settings;
    Settings.WriteReportfolder(Dir.path());
    Settings.WriteTempfolder(Temp.path());
    InstallScriptSettings(&Settings);
    TScriptEnvironmentScope Pin({{}, {}, [](int) { return 4711; }});

    auto Tables = std::make_unique<TDC_Tables>();
    for (const auto& [Name, Cols] : std::vector<std::pair<QString, QStringList>>{
             {QStringLiteral("latin"), {"k", "v"}}, {QStringLiteral("comp"), {"a", "b", "qty"}}}) {
        TDCTable* T = Tables->Add();
        T->SrcTable = T->TgtTable = Name;
        T->SrcOwner = Src.Name();
        T->TgtOwner = Tgt.Name();
        T->WriteSelected(true);
        for (const QString& C : Cols) {
            TDCColumn* M = T->MappedCols()->Add();
            M->SrcCol = M->TgtCol = C;
            M->Selected = true;
        }
        T->MappedCols()->GetItem(Name == QLatin1String("comp") ? 1 : 0)->IndexPos = 0;
        if (Name == QLatin1String("comp")) T->MappedCols()->GetItem(0)->IndexPos = 1;
    }
    TOptions Options;
    Options.WriteOptionsType(otMySQLDataComp);
    Options.ReadDataCompareOptions()->SetIgnoreCase(false);
    TMySQLPhysicalConnect SrcPhys, TgtPhys;
    TBaseDCEngine Engine;
    auto SR = std::make_unique<TMySQLDataReader>();
    auto TR = std::make_unique<TMySQLDataReader>();
    SR->PhysConnect = &SrcPhys;
    SR->Connection = &SrcConn;
    TR->PhysConnect = &TgtPhys;
    TR->Connection = &TgtConn;
    Engine.SetSrcReader(std::move(SR));
    Engine.SetTgtReader(std::move(TR));
    Engine.SetLoadOptions(&Options);
    Engine.SetSysSettings(&Settings);
    Engine.StoreIdenticalData = true;
    Engine.Tables = Tables.get();
    ASSERT_EQ(Engine.Compare(), dsDone);

    TProjectList List;
    TProjectListItem* Item = List.Add();
    Item->ID = 3;
    Item->ProjectName = QStringLiteral("Rows");
    Item->Source = Server.Host + QLatin1Char('.') + Src.Name();
    Item->Target = Server.Host + QLatin1Char('.') + Tgt.Name();
    auto Project = std::make_unique<TDataCompareProject>();
    Project->WriteProjectName(QStringLiteral("Rows"));
    Project->SetMap(Tables.release());
    Project->SetDataCompareResults(Engine.TakeResults());
    Item->RunProject = std::move(Project);

    const QStringList Databases{Src.Name(), Tgt.Name()};
    std::unique_ptr<IReportBuilder> Print = CreateReportBuilder(2);
    Print->Load(Item);
    ASSERT_TRUE(Print->PrintDataCompareSummary()) << Print->ErrorMsg.toStdString();
    EXPECT_GOLDEN("reports", "data_summary.html",
                  Normalised(ReadText(Item->FileToPrint), Databases, Server.Host, Dir.path()));
    Print->Load(Item);
    ASSERT_TRUE(Print->PrintDataCompare()) << Print->ErrorMsg.toStdString();
    const QString Index = Item->FileToPrint;
    EXPECT_GOLDEN("reports", "data_compare.html", Normalised(ReadText(Index), Databases, Server.Host, Dir.path()));
    const QStringList Pages = QDir(Dir.path()).entryList({"DCD_*.html"}, QDir::Files, QDir::Name);
    ASSERT_EQ(Pages.size(), 2);
    QString LatinPage;
    for (const QString& P : Pages)
        if (P.contains("latin")) LatinPage = Dir.filePath(P);
    ASSERT_FALSE(LatinPage.isEmpty()) << Pages.join(", ").toStdString();
    EXPECT_GOLDEN("reports", "data_detail_latin.html",
                  Normalised(ReadText(LatinPage), Databases, Server.Host, Dir.path()));

    {
        THtmlView View;
        OpenInView(View, Index, Dir.path());
        EXPECT_EQ(View.Title(), "Data Compare for Rows");
        EXPECT_EQ(PageJs(View, "document.querySelectorAll('a[href]').length").toInt(), 2);
        // The link leads to the page.
        bool Ended = false;
        View.OnLoadEnd = [&](bool) { Ended = true; };
        PageJs(View, "Array.from(document.querySelectorAll('a')).find(a => a.textContent == 'latin').click();");
        ASSERT_TRUE(PumpUntil([&] { return Ended; }, 30000));
        EXPECT_TRUE(View.Title().startsWith("Data Compare: ")) << View.Title().toStdString();
        EXPECT_GT(PageJs(View, "document.querySelectorAll('tr').length").toInt(), 3);
        EXPECT_TRUE(PageJs(View, "Array.from(document.images).every(i => i.complete && i.naturalWidth > 0)").toBool());
        PumpUntil([] { return false; }, 300);
        View.grab().save("report_data_detail.png");
    }
    ChromiumShot(Index, Dir.filePath("chromium_data_compare.png"));
    ChromiumShot(LatinPage, Dir.filePath("chromium_data_detail.png"));
    InstallScriptSettings(nullptr);
}

} // namespace
