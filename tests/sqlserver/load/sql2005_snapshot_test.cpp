#include "tests/sqlserver/load/sql2005_load_support.h"
#include "tests/support/qstring_printer.h"
#include "tests/support/snapshot_round_trip.h"

#include "core/model/base_schema.h"
#include "core/model/generic_registration.h"
#include "core/model/model_registration.h"
#include "core/settings/settings_registration.h"

#include <gtest/gtest.h>

namespace {

// A 2014 database replayed with a fixture for every family that has one (the rest answer as the small database),
// read back from a snapshot as the very model the load gave.
TEST(Sql2005Snapshot, ReadsBackAsTheLoadedModel) {
    RegisterModelBaseClasses();
    RegisterGenericKinds();
    RegisterSettingsClasses();
    TSql2005Scene Scene(sv14);
    // the families' fixtures were recorded with file groups and server-made default names read
    auto* TableOptions = static_cast<TCustomSQLSvrTableOptions*>(Scene.Options.ReadTableOptions());
    TableOptions->SetIgnoreFileGroups(false);
    TableOptions->SetIgnoreSystemDefaultNames(false);
    // records for one statement answer in file order: the rich families come first
    for (const char* F :
         {"tables/tables_sv14.fixture", "code/views_sv14.fixture", "code/procedures_sv14.fixture",
          "code/functions_sv14.fixture", "code/triggers_sv14.fixture", "code/types_sv14.fixture",
          "indexes/indexes_sv14.fixture", "indexes/foreign_keys_sv14.fixture", "indexes/statistics_sv14.fixture",
          "indexes/spatial_sv14.fixture", "indexes/fulltext_sv14.fixture", "security/users_sv14.fixture",
          "security/roles_sv14.fixture", "security/permissions_sv14.fixture", "catalogs/synonyms.fixture",
          "catalogs/catalogs.fixture"})
        Scene.Use(F);
    Scene.UseSmallDatabase();
    ASSERT_TRUE(Scene.Load->LoadSchema()) << Scene.Alerts().join(u'\n').toStdString();
    const std::unique_ptr<TSchema> Loaded = Scene.Load->TakeSchema();
    const auto* Base = dynamic_cast<const TBaseSchema*>(Loaded.get());
    ASSERT_TRUE(Base);
    for (const TBaseList* List : {Base->Tables(), Base->Views(), Base->Procedures(), Base->Functions()})
        EXPECT_GT(List->Count(), 0) << List->ListName.toStdString();
    QString Error;
    const std::unique_ptr<TSchema> Read = ThroughSnapshot(Loaded.get(), Error);
    ASSERT_TRUE(Read) << Error.toStdString();
    const QString Difference = ModelDifference(Loaded.get(), Read.get());
    EXPECT_TRUE(Difference.isEmpty()) << Difference.toStdString();
}

} // namespace
