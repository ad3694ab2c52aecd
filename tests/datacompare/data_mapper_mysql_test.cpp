/*
 * Runs the data mapper against two real MariaDB databases and takes the resulting map through a
 * saved project file. The fixture fills a source and a target database from SQL scripts, loads
 * their schemas into a project and lets the mapper pair them. The test then saves the project,
 * opens it again, loads both schemas anew and maps a second time. Since neither database changed
 * in between, the second map must raise no alerts and save to the same bytes.
 */
#include "datacompare/data_mapper.h"

#include "core/meta/published.h"
#include "core/model/alert_list.h"
#include "core/options/data_map_options.h"
#include "core/options/options.h"
#include "core/project/data_compare_project.h"
#include "core/project/dc_table.h"
#include "core/project/project_factory.h"
#include "core/project/project_registration.h"
#include "core/settings/settings_registration.h"
#include "mysql/mysql_library.h"
#include "mysql/mysql_load.h"
#include "mysql/mysql_physical_connect.h"
#include "schema/mysql/mysql_schema.h"
#include "tests/mysql/mysql_test_db.h"

#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using P = TDataCompareProject;

// Returns the schema, or null with one line per alert added to Alerts. The connection objects are
// locals and end with this function; the schema outlives them because TakeSchema hands it to the
// caller.
std::unique_ptr<TSchema> LoadData(const TMySQLTestDb& Db, QString& Alerts) {
    TMySQLConnection Settings;
    Db.Fill(Settings);
    TMySQLPhysicalConnect Physical;
    Physical.SetConnection(&Settings);
    TMySQLLoad Load(&Physical);
    if (!Load.LoadDataSchema()) {
        for (int I = 0; I < Load.SchemaAlerts()->Count(); ++I)
            Alerts += Load.SchemaAlerts()->AlertItem(I)->Msg + u'\n';
        return nullptr;
    }
    return Load.TakeSchema();
}

class DCMapperMySQL : public testing::Test {
protected:
    // Runs once, before the suite's first test, so the registrations are in place before
    // NewProject asks for a project by type.
    static void SetUpTestSuite() {
        RegisterSettingsClasses();
        RegisterProjectLibrary();
        RegisterMySQLLibrary();
    }
    // Uses EXPECT because ASSERT returns without a value and does not compile in a function that
    // returns one. The project is given a path in the temporary directory, so the files it saves
    // vanish with the fixture.
    std::unique_ptr<TDataCompareProject> NewProject() {
        std::unique_ptr<TBaseProject> p;
        EXPECT_EQ(CreateProjectOfType(ptDataCompare, p), psNone);
        std::unique_ptr<TDataCompareProject> dc(As<TDataCompareProject>(p.release()));
        dc->WriteFilePath(Dir.path());
        dc->WriteProjectName(QStringLiteral("Rows"));
        dc->WriteSourceType(QStringLiteral("TMySQLConnection"));
        dc->WriteTargetType(QStringLiteral("TMySQLConnection"));
        dc->CreateOptions();
        return dc;
    }
    // Both data schemas loaded anew from the two databases.
    void LoadSides(TDataCompareProject& Project) {
        QString alerts;
        std::unique_ptr<TSchema> s = LoadData(*Src, alerts), t = LoadData(*Tgt, alerts);
        // Checked before either schema is released, so a failed load leaves the project untouched.
        // The ASSERT leaves only LoadSides, not the test that called it.
        ASSERT_TRUE(s && t) << alerts.toStdString();
        Project.SetSourceDataSchema(s.release());
        Project.SetTargetDataSchema(t.release());
    }
    void MakeDatabases(const TMariaDbTestServer& Server) {
        Src = std::make_unique<TMySQLTestDb>(Server);
        Tgt = std::make_unique<TMySQLTestDb>(Server);
        // RunFixture answers with a text, and an empty one means that the script ran.
        ASSERT_EQ(Src->RunFixture(QStringLiteral("dc_map_src.sql")), QString());
        ASSERT_EQ(Tgt->RunFixture(QStringLiteral("dc_map_tgt.sql")), QString());
    }
    // Matches the source name exactly and returns null when no entry has it, so callers check the
    // result before using it.
    static TDCTable* Find(TDC_Tables* List, const QString& Name) {
        for (int i = 0; i < List->Count(); ++i)
            if (List->GetItem(i)->SrcTable == Name) return List->GetItem(i);
        return nullptr;
    }
    // The key columns in key order, from the mapped columns' positions (a project read back has no key list yet).
    static QString Keys(const TDCTable* T) {
        // QMap keeps its keys sorted, so the names come out in key order whatever the column
        // order: with b at position 1 and a at position 2 the result is "b,a". Columns outside the
        // key have no positive position and are left out.
        QMap<int, QString> key;
        for (int i = 0; i < T->MappedCols()->Count(); ++i)
            if (const TDCColumn* c = T->MappedCols()->GetItem(i); c->IndexPos > 0) key.insert(c->IndexPos, c->SrcCol);
        return QStringList(key.values()).join(QLatin1Char(','));
    }

    QTemporaryDir Dir;
    // Pointers, because a database can be made only once a test has its server.
    std::unique_ptr<TMySQLTestDb> Src, Tgt;
};

TEST_F(DCMapperMySQL, PairsLoadedDatabasesAndKeepsTheMapThroughTheProjectFile) {
    ZELVO_REQUIRE_MARIADB(Server);
    MakeDatabases(Server);
    auto project = NewProject();
    // Set before mapping, as the views are listed only when this option asks for them.
    project->ReadOptions()->DataMapOptions()->SetIncludeViews(true);
    LoadSides(*project);
    {
        TDC_DataMapper m(project.get());
        EXPECT_TRUE(m.SrcIsMySQL() && m.TgtIsMySQL());
        ASSERT_TRUE(m.Map(true));
        EXPECT_EQ(m.NumMappedSelected(), 3);
        // The views are offered, never paired automatically.
        ASSERT_EQ(project->UnMappedTables()->Count(), 2);
        EXPECT_TRUE(project->UnMappedTables()->GetItem(0)->IsSrcView);
        EXPECT_EQ(project->UnMappedTables()->GetItem(1)->TgtTable, QStringLiteral("v_customers"));
    }
    TDC_Tables* map = project->MappedTables();
    ASSERT_EQ(map->Count(), 3);
    TDCTable* customers = Find(map, QStringLiteral("customers"));
    TDCTable* codes = Find(map, QStringLiteral("codes"));
    TDCTable* lines = Find(map, QStringLiteral("order_lines"));
    ASSERT_TRUE(customers && codes && lines);
    EXPECT_EQ(Keys(customers), QStringLiteral("id"));
    EXPECT_EQ(Keys(codes), QStringLiteral("code"));
    EXPECT_EQ(codes->IndexName, QStringLiteral("uq_code"));
    EXPECT_EQ(Keys(lines), QStringLiteral("b,a"));
    ASSERT_EQ(customers->MappedCols()->Count(), 3);
    // The mapped columns keep the table's column order, so id is item 0, name item 1 and balance
    // item 2.
    const TDCColumn* name = customers->MappedCols()->GetItem(1);
    const TDCColumn* balance = customers->MappedCols()->GetItem(2);
    EXPECT_EQ(name->ReadSrcType(), QStringLiteral("varchar(20)"));
    EXPECT_EQ(name->SrcBaseType, QStringLiteral("varchar"));
    EXPECT_TRUE(name->IsSrcUnicode && name->IsTgtUnicode);
    EXPECT_FALSE(balance->IsSrcUnicode);
    EXPECT_EQ(balance->ReadTgtType(), QStringLiteral("decimal(30,10)"));
    EXPECT_FALSE(name->SrcCvt.isEmpty());
    EXPECT_FALSE(balance->TgtCvt.isEmpty());
    ASSERT_EQ(customers->UnMappedCols()->Count(), 1);
    EXPECT_EQ(customers->UnMappedCols()->GetItem(0)->TgtCol, QStringLiteral("extra"));

    // Values that the mapper does not produce. They must be set before saving, as they show that
    // the file carries a user's own settings and that a refresh keeps them.
    customers->SrcFilter = QStringLiteral("id > 1");
    customers->VisColSizes = QStringLiteral("40,80");
    ASSERT_TRUE(project->SaveProject()) << project->ProcessError.toStdString();
    QByteArray saved;
    // These bytes are the reference for the comparison at the end, so nothing may change the
    // project between the mapping and this save except the two fields set above.
    ASSERT_TRUE(project->SaveProjectToBytes(saved));

    std::unique_ptr<TBaseProject> loaded;
    ASSERT_EQ(OpenProjectFile(project->FullFileName(), ptDataCompare, loaded), psNone);
    // Only borrowed; loaded keeps owning the project until the test ends.
    auto* again = As<TDataCompareProject>(loaded.get());
    ASSERT_TRUE(again);
    ASSERT_EQ(again->MappedTables()->Count(), 3);
    TDCTable* c2 = Find(again->MappedTables(), QStringLiteral("customers"));
    ASSERT_TRUE(c2);
    EXPECT_EQ(c2->SrcFilter, QStringLiteral("id > 1"));
    EXPECT_EQ(c2->VisColSizes, QStringLiteral("40,80"));
    EXPECT_EQ(Keys(Find(again->MappedTables(), QStringLiteral("order_lines"))), QStringLiteral("b,a"));
    // The reopened project needs schemas of its own before it can map; with its stored pairs in
    // place, the map below is a refresh and not a first pairing.
    LoadSides(*again);
    {
        TDC_DataMapper m(again);
        ASSERT_TRUE(m.Map(true));
        EXPECT_TRUE(m.AlertList().isEmpty()) << m.AlertList().join(u'\n').toStdString();
    }
    QByteArray remapped;
    ASSERT_TRUE(again->SaveProjectToBytes(remapped));
    // Comparing the whole output also covers fields that no check above names, such as column
    // flags and positions.
    EXPECT_EQ(remapped, saved);
}

} // namespace
