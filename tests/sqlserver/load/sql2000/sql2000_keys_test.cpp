/*
 * Checks the foreign keys and dependencies that a whole LoadSchema run leaves in the schema. Keys
 * must point at loaded table objects, with columns and references paired by position, and a key
 * whose target was not loaded must be dropped with one alert while the load goes on. Dependencies
 * are compared as pairs of object ids. The scenes run on the small scripted database, and a
 * special fixture is registered before it where a test needs other key rows.
 */
#include "core/model/base_table.h"
#include "core/model/constraint.h"
#include "core/model/permission.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "tests/sqlserver/load/sql2000/sql2000_load_support.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

// Gives the first key with exactly this name, or null. Items of another type in the list are
// skipped by the cast.
TForeignKey* KeyNamed(TBaseTable* T, const QString& Name) {
    for (TPersistent* Item : *T->ForeignKeys())
        if (auto* K = dynamic_cast<TForeignKey*>(Item); K && K->KeyName == Name) return K;
    return nullptr;
}

TEST(Sql2000ForeignKeys, KeysGetTheirColumnsReferencesAndStates) {
    TSql2000Scene Scene;
    Scene.UseSmallDatabase();
    ASSERT_TRUE(Scene.Load->LoadSchema()) << Scene.Alerts().join(u'\n').toStdString();
    TBaseTable* Customers = TableNamed(Scene.Load->Schema(), "Customers");
    TBaseTable* Notes = TableNamed(Scene.Load->Schema(), "Notes");

    TForeignKey* Self = KeyNamed(Customers, "FK_Self");
    ASSERT_NE(Self, nullptr);
    // A key of a table to itself has the same object at both ends.
    EXPECT_EQ(Self->FKTable, Customers);
    EXPECT_EQ(Self->RefTable, Customers);
    EXPECT_EQ(Self->RefTableID, 101);
    EXPECT_EQ(Self->FKIndex, "PK_Cust");
    EXPECT_EQ(Self->DeleteAction, raCascade);
    EXPECT_EQ(Self->UpdateAction, raNone);
    ASSERT_EQ(Self->Columns()->Count(), 1);
    EXPECT_EQ(Self->Columns()->Item<TConstraintCol>(0)->ColName, "Later");
    EXPECT_EQ(Self->References()->Item<TConstraintCol>(0)->ColName, "CustID");

    TForeignKey* Two = KeyNamed(Notes, "FK_Two");
    ASSERT_NE(Two, nullptr);
    ASSERT_EQ(Two->Columns()->Count(), 2);
    ASSERT_EQ(Two->References()->Count(), 2);
    for (int I = 0; I < 2; ++I) {
        EXPECT_EQ(Two->Columns()->Item<TConstraintCol>(I)->ColPos, I + 1);
        EXPECT_EQ(Two->References()->Item<TConstraintCol>(I)->ColPos, I + 1);
    }
    EXPECT_EQ(Two->Columns()->Item<TConstraintCol>(1)->ColName, "Body");
    EXPECT_EQ(Two->References()->Item<TConstraintCol>(1)->ColName, "Name");
    EXPECT_TRUE(Two->NotTrusted && Two->NotReplicatedFK && Two->Disabled);
    EXPECT_EQ(KeyNamed(Notes, "FK_Order")->UpdateAction, raCascade);
    EXPECT_EQ(Notes->ForeignKeys()->Count(), 2);
}

// Reads the keys under a schema filter that came too late to change the table query.
class TSchemaFilteredKeys : public TSQLLoad {
public:
    TSchemaFilteredKeys(TScriptedSqlServer& AServer) : TSQLLoad(AServer.Conn.get()), FServer(AServer) {}
    // The driver runs this family after LoadTables, so a filter set here leaves the loaded tables
    // alone and changes only how a missing reference table is reported.
    bool FetchForeignKeys() override {
        FServer.Settings.WriteSchemaToInclude(QStringLiteral("dbo"));
        return TSQLLoad::FetchForeignKeys();
    }

private:
    // A reference, so the server must outlive this loader. In TSql2000Scene it does, since S is
    // declared before Load.
    TScriptedSqlServer& FServer;
};

TEST(Sql2000ForeignKeys, AKeyToAnUnloadedTableIsDroppedAndTheNextOneRead) {
    for (const bool SchemaFilter : {false, true}) {
        TSql2000Scene Scene;
        // Registered before the small database, so that its answers come ahead of the ones in
        // keys2000.fixture.
        Scene.Use("fk_excluded.fixture");
        Scene.UseSmallDatabase();
        if (SchemaFilter) {
            // The new loader replaces the one the scene made, so LoadOptions has to be set again.
            Scene.Load = std::make_unique<TSchemaFilteredKeys>(Scene.S);
            Scene.Load->LoadOptions = &Scene.Options;
        }
        ASSERT_TRUE(Scene.Load->LoadSchema()) << Scene.Alerts().join(u'\n').toStdString();
        TBaseTable* Notes = TableNamed(Scene.Load->Schema(), "Notes");
        EXPECT_EQ(KeyNamed(Notes, "FK_ToGone"), nullptr);
        EXPECT_NE(KeyNamed(Notes, "FK_Order"), nullptr);
        // One alert means the dropped key is the sole complaint. The assert also guards the read
        // of item 0 below.
        ASSERT_EQ(Scene.Alerts().size(), 1);
        const TAlertListItem* Alert = Scene.Load->SchemaAlerts()->AlertItem(0);
        // The key is dropped in both rounds. With a schema filter the absence is expected and
        // gives a warning; without one it counts as an error.
        if (SchemaFilter) {
            EXPECT_EQ(Alert->Msg, "Within:FK_ToGone - Foreign Key Reference FK_ToGone has possibly been excluded due "
                                  "to Schema filter. This FK is ignored.");
            EXPECT_EQ(Alert->AlertType, esWarning);
        } else {
            EXPECT_EQ(Alert->Msg,
                      "Within:Foreign Key - The reference table ID could not be located for the FK_ToGone foreign key");
            EXPECT_EQ(Alert->AlertType, esBad);
        }
    }
}

TEST(Sql2000Dependencies, PairsOfLoadedCodeObjectsAreKeptWithoutSelfReferences) {
    TSql2000Scene Scene;
    Scene.UseSmallDatabase();
    ASSERT_TRUE(Scene.Load->LoadSchema()) << Scene.Alerts().join(u'\n').toStdString();
    // A set of {referencing, referenced} ids makes the check independent of row order and folds
    // repeated pairs. For example, {610, 600} says that object 610 uses object 600.
    std::set<std::pair<int, int>> Pairs;
    for (TPersistent* Item : *Scene.Load->Schema()->DependencyList())
        if (auto* D = dynamic_cast<TDependency*>(Item)) Pairs.insert({D->ReferencingID, D->ReferencedID});
    // The trigger's row is passed over; the function after it is still read.
    EXPECT_EQ(Pairs, (std::set<std::pair<int, int>>{{600, 101}, {610, 600}, {710, 101}, {800, 101}}));
}

TEST(Sql2000ForeignKeys, NoTablesAskNoKeyQuery) {
    TSql2000Scene Scene;
    Scene.UseSmallDatabase();
    // Switching off tables leaves no owner for a key, so the family must succeed without sending
    // its query.
    Scene.S.Conn->WriteObjFilter("{Table}");
    ASSERT_TRUE(Scene.Load->LoadSchema());
    EXPECT_FALSE(Scene.Asked("Select owner.id as ownerid"));
}

} // namespace
