/*
 * Checks user defined types, users, roles and permissions as a full load of the small 2000
 * database leaves them. The first tests share a fixture class that loads the schema in SetUp,
 * while the others build their own scene. Permissions are read from the object they apply to, so a
 * table, a view and a procedure are each looked up by name first.
 */
#include "core/model/base_table.h"
#include "core/model/general_definition.h"
#include "core/model/permission.h"
#include "schema/sqlserver/sqlserver_code.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "schema/sqlserver/sqlserver_security.h"
#include "tests/sqlserver/load/sql2000/sql2000_load_support.h"

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh scene and a load of its own. If the ASSERT in SetUp fails, GoogleTest
// does not run the test body, so the tests can use S without checking it.
class Sql2000Security : public testing::Test {
protected:
    void SetUp() override {
        Scene.UseSmallDatabase();
        ASSERT_TRUE(Scene.Load->LoadSchema()) << Scene.Alerts().join(u'\n').toStdString();
        S = dynamic_cast<TBaseSchema*>(Scene.Load->Schema());
    }

    TSql2000Scene Scene;
    // Borrowed from the loader in Scene, which keeps the schema alive.
    TBaseSchema* S = nullptr;
};

TEST_F(Sql2000Security, TypesGetTheirBaseTypeSizesAndBoundObjects) {
    ASSERT_EQ(S->UDTs()->Count(), 2);
    auto* Money = Named<TSQL2000UDT>(S->UDTs(), "Money2");
    EXPECT_EQ(Money->BaseType, "decimal");
    EXPECT_EQ(Money->Precision, 18);
    EXPECT_EQ(Money->Scale, 2);
    EXPECT_FALSE(Money->Nullable);
    EXPECT_TRUE(Money->ReadDefaultName().isEmpty());
    auto* Code = Named<TSQL2000UDT>(S->UDTs(), "CodeType");
    EXPECT_EQ(Code->BaseType, "varchar");
    // A character type has its length in RawSize, here 10, and 0 for precision and scale; the
    // decimal type above carries 18 and 2 instead.
    EXPECT_EQ(Code->Precision, 0);
    EXPECT_EQ(Code->Scale, 0);
    EXPECT_EQ(Code->RawSize(), 10);
    EXPECT_TRUE(Code->Nullable);
    EXPECT_TRUE(Code->HasExtDef);
    // A bound default is kept by name, owner and object id, and the bound rule by name and id.
    EXPECT_EQ(Code->ReadDefaultName(), "DefZero");
    EXPECT_EQ(Code->ReadDefaultOwner(), "dbo");
    EXPECT_EQ(Code->DefaultID, 950);
    EXPECT_EQ(Code->RuleName, "RulePos");
    EXPECT_EQ(Code->RuleID, 960);
}

TEST_F(Sql2000Security, BuiltInUsersAreLeftOutAndUsersWithoutLoginNameTheirOwn) {
    // The two are alice and bob; dbo is left out.
    ASSERT_EQ(S->Users()->Count(), 2);
    EXPECT_EQ(Named<TSQLUser>(S->Users(), "dbo"), nullptr);
    EXPECT_EQ(Named<TSQLUser>(S->Users(), "alice")->ReadLogin()->ReadName(), "ALICE_LOGIN");
    auto* Bob = Named<TSQLUser>(S->Users(), "bob");
    EXPECT_EQ(Bob->ID, 6);
    // Bob has no login in the catalog, so his own name stands in for it.
    EXPECT_EQ(Bob->ReadLogin()->ReadName(), "bob");
}

TEST_F(Sql2000Security, FixedRolesAreLeftOutAndMembersGathered) {
    ASSERT_EQ(S->Roles()->Count(), 2);
    EXPECT_EQ(Named<TSQLRole>(S->Roles(), "DB_OWNER"), nullptr);
    auto* Sales = Named<TSQLRole>(S->Roles(), "Sales");
    // The order is part of the check. The quote in the third name stays doubled, as in an SQL
    // string literal, and this member is listed although only alice and bob are loaded as users.
    EXPECT_EQ(Sales->Users(), QStringList({"alice", "bob", "o''neil"}));
    EXPECT_FALSE(Sales->AppRole);
    auto* App = Named<TSQLRole>(S->Roles(), "AppR");
    EXPECT_TRUE(App->AppRole);
    EXPECT_TRUE(App->Users().isEmpty());
}

TEST(Sql2000SecurityFamilies, ASwitchedOffTypeFamilyAsksNothing) {
    TSql2000Scene Scene;
    Scene.UseSmallDatabase();
    // This filter entry contains spaces and is written inside double quotes, unlike the plain
    // {Table} used elsewhere.
    Scene.S.Conn->WriteObjFilter("\"{User Defined Type}\"");
    ASSERT_TRUE(Scene.Load->LoadSchema()) << Scene.Alerts().join(u'\n').toStdString();
    EXPECT_FALSE(Scene.Asked("select Count(*) From dbo.systypes"));
    EXPECT_EQ(dynamic_cast<TBaseSchema*>(Scene.Load->Schema())->UDTs()->Count(), 0);
}

} // namespace

namespace {

TPermission* PermissionAt(TBaseList* List, int I) {
    return List->Item<TPermission>(I);
}

TEST(Sql2000Permissions, ObjectAndColumnGrantsAndViewColumnDenies) {
    TSql2000Scene Scene;
    Scene.UseSmallDatabase();
    ASSERT_TRUE(Scene.Load->LoadSchema()) << Scene.Alerts().join(u'\n').toStdString();
    auto* S = dynamic_cast<TBaseSchema*>(Scene.Load->Schema());
    auto* Customers = Named<TBaseTable>(S->Tables(), "Customers");
    TBaseList* Table = Customers->Permissions();
    ASSERT_EQ(Table->Count(), 3);
    // A column grant gives one entry per column, so the names are gathered and sorted before
    // comparing; entry order does not matter. In a column mask, bits 1 and 3 are 2 + 8 = 10.
    QStringList BobColumns;
    for (int I = 0; I < Table->Count(); ++I) {
        TPermission* P = PermissionAt(Table, I);
        EXPECT_EQ(P->ActionName, "SELECT");
        if (P->User == QLatin1String("alice")) {
            // An empty Column means that the grant covers the whole table.
            EXPECT_TRUE(P->Column.isEmpty());
        }
        if (P->User == QLatin1String("bob")) BobColumns << P->Column;
    }
    // Bits 1 and 3: the first and third columns.
    BobColumns.sort();
    EXPECT_EQ(BobColumns, QStringList({"Code", "CustID"}));

    TBaseList* View = Named<TSQLView>(S->Views(), "VCust")->Permissions();
    ASSERT_EQ(View->Count(), 1);
    EXPECT_EQ(PermissionAt(View, 0)->Column, "CustID");
    // Denies share the list with grants, so the protect type has to be checked along with the
    // action.
    EXPECT_EQ(PermissionAt(View, 0)->ProtectType, 206);
    EXPECT_EQ(PermissionAt(View, 0)->ActionName, "UPDATE");

    TBaseList* Procedure = Named<TSQLStoredProcedure>(S->Procedures(), "pLong")->Permissions();
    ASSERT_EQ(Procedure->Count(), 1);
    EXPECT_EQ(PermissionAt(Procedure, 0)->ActionName, "EXECUTE");
}

} // namespace
