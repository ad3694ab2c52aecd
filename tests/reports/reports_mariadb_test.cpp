#include "compare/compare_engine.h"
#include "compare/script_manager.h"
#include "core/model/compare_results.h"
#include "core/options/options.h"
#include "core/project/base_project.h"
#include "core/project/project_list.h"
#include "core/settings/map_list.h"
#include "core/settings/system_settings.h"
#include "mysql/mysql_library.h"
#include "reports/mysql_print.h"
#include "reports/reports_registration.h"
#include "schema/mysql/mysql_registration.h"
#include "schema/mysql/mysql_schema.h"
#include "tests/mysql/mysql_test_db.h"
#include "tests/support/mariadb_env.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString ReadText(const QString& FileName) {
    QFile F(FileName);
    return F.open(QIODevice::ReadOnly) ? QString::fromUtf8(F.readAll()) : QString();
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
    EXPECT_TRUE(Html.contains("<span class=\"sql1-reservedword\">CREATE</span><span class=\"sql1-space\"> </span>"
                              "<span class=\"sql1-reservedword\">TABLE</span>"))
        << Html.left(2000).toStdString();
    EXPECT_TRUE(Html.contains("<img src=\"diff.png\" alt=\"Objects are different\">"));
    EXPECT_FALSE(Html.contains("{%"));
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

} // namespace
