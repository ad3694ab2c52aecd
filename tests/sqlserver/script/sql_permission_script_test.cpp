/*
 * Fills permission lists on a table and a role, then checks the GRANT and REVOKE text made from
 * them. The parameterized test runs several writers over the same lists in one rig and joins their
 * sections into one golden text per mode and level. A writer takes the object from Rig.For, but
 * its PermissionList must be assigned before Describe; DescribeDrop is handed a single permission
 * instead. The remaining tests pin the return values and the exact text of one grant.
 */
#include "sqlserver/script/sql_permission_script.h"

#include "schema/sqlserver/sqlserver_base.h"
#include "schema/sqlserver/sqlserver_security.h"
#include "tests/sqlserver/script/object_script_rig.h"
#include "tests/support/golden.h"
#include "tests/support/qstring_printer.h"

#include <gtest/gtest.h>

using namespace ObjectRig;
using namespace SqlModel;

namespace {

// Adds a permission to the list and returns it, so a caller can still change its class or flags.
// An empty Column leaves the permission on the whole object. Protect is passed through as given;
// with 205 the last test in this file gets a plain GRANT.
TSQLPermission* AddPerm(TBaseList* List, const QString& User, const QString& Action, int Protect,
                        const QString& Column = {}) {
    auto* P = NewItem<TSQLPermission>(List);
    P->User = User;
    P->ActionName = Action;
    P->ProtectType = Protect;
    P->Column = Column;
    P->IncludeOwner = true;
    return P;
}

} // namespace

class SqlPermissionScripts : public ::testing::TestWithParam<TModeLevel> {};

TEST_P(SqlPermissionScripts, MatchGolden) {
    TRig<TSQLSvrPermissionScript> Rig(GetParam().Mode, GetParam().Version);
    TSQLTable* Orders = AddTable(*Rig.Source, QStringLiteral("dbo"), QStringLiteral("Orders"));
    TBaseList* Perms = Orders->Permissions();
    // These three agree in user, action and protect type and differ only in the column, which is
    // what makes them mergeable. The UPDATE after them differs in action and type.
    AddPerm(Perms, QStringLiteral("Sales"), QStringLiteral("SELECT"), 205, QStringLiteral("Id"));
    AddPerm(Perms, QStringLiteral("Sales"), QStringLiteral("SELECT"), 205, QStringLiteral("Total"));
    AddPerm(Perms, QStringLiteral("Sales"), QStringLiteral("SELECT"), 205, QStringLiteral("Tax"));
    AddPerm(Perms, QStringLiteral("Sales"), QStringLiteral("UPDATE"), 206, QStringLiteral("Price"));
    TSQLPermission* WithGrant = AddPerm(Perms, QStringLiteral("Audit"), QStringLiteral("SELECT"), 204);
    TSQLPermission* Schema = AddPerm(Perms, QStringLiteral("Sales"), QStringLiteral("EXECUTE"), 205);
    Schema->OwnerClass = QStringLiteral("SCHEMA");
    Schema->IncludeOwner = false;

    auto* Role = NewItem<TSQLRole>(Rig.Source->Roles());
    Role->WriteName(QStringLiteral("Sales"));
    // Stored ahead of the role's object permission, although its heading wants it written after,
    // so simply following the list order would not give the expected text.
    TSQLPermission* Db =
        AddPerm(Role->ReadPermissionList(), QStringLiteral("Sales"), QStringLiteral("CREATE TABLE"), 205);
    Db->DatabasePermission = true;
    AddPerm(Role->ReadPermissionList(), QStringLiteral("Audit"), QStringLiteral("VIEW DEFINITION"), 205)->OwnerClass =
        QStringLiteral("ROLE");

    QString Text;
    auto Merged = Rig.For(Orders);
    Merged->PermissionList = Perms;
    // The switch is set on this writer alone. The next one reads the same list without it, so the
    // two sections differ by that setting only.
    Merged->HasColumns = true;
    bool Ok = Merged->Describe();
    Text += Sections(QStringLiteral("table, columns merged"), *Merged, Ok);
    auto Apart = Rig.For(Orders);
    Apart->PermissionList = Perms;
    Ok = Apart->Describe();
    Text += Sections(QStringLiteral("table, columns apart"), *Apart, Ok);
    auto Database = Rig.For(Role);
    Database->PermissionList = Role->ReadPermissionList();
    Ok = Database->Describe();
    Text += Sections(QStringLiteral("database permission after the object ones"), *Database, Ok);
    auto Revoke = Rig.For(Orders);
    Ok = Revoke->DescribeDrop(WithGrant);
    Text += Sections(QStringLiteral("revoke with grant option"), *Revoke, Ok);
    // The same writer goes on from the first revoke, so this section is taken from a writer that
    // has already run once.
    Ok = Revoke->DescribeDrop(Schema);
    Text += Sections(QStringLiteral("revoke on the schema"), *Revoke, Ok);
    EXPECT_GOLDEN(QStringLiteral("sqlserver"),
                  QStringLiteral("permissions_%1.sql").arg(QString::fromStdString(GetParam().Name)), Text);
}

// The row's name also picks the golden file, so a new row in ModeLevels needs a permissions file
// of its own.
INSTANTIATE_TEST_SUITE_P(Modes, SqlPermissionScripts, ::testing::ValuesIn(ModeLevels()), RowName);

TEST(SqlPermissionScriptsIgnored, IgnoredPermissionsAreTrueWithoutText) {
    TRig<TSQLSvrPermissionScript> Rig;
    TSQLTable* Orders = AddTable(*Rig.Source, QStringLiteral("dbo"), QStringLiteral("Orders"));
    TSQLPermission* P = AddPerm(Orders->Permissions(), QStringLiteral("Sales"), QStringLiteral("SELECT"), 204);
    Rig.Options->ReadCompareOptions()->SetIgnorePermissions(true);
    auto W = Rig.For(Orders);
    W->PermissionList = Orders->Permissions();
    // Ignored permissions count as success: true here does not mean that any text was written.
    EXPECT_TRUE(W->Describe());
    EXPECT_TRUE(W->DescribeDrop(P));
    EXPECT_TRUE(W->Script().isEmpty());
}

TEST(SqlPermissionScriptsIgnored, WithoutListOrOfOtherKindFalse) {
    TRig<TSQLSvrPermissionScript> Rig;
    TSQLTable* Orders = AddTable(*Rig.Source, QStringLiteral("dbo"), QStringLiteral("Orders"));
    auto W = Rig.For(Orders);
    EXPECT_FALSE(W->Describe());
    // The writer has no list, and a table is not a permission, so both calls must return false.
    EXPECT_FALSE(W->DescribeDrop(Orders));
}

TEST(SqlPermissionScriptsIgnored, WriterBaseGrantsOnePermission) {
    TRig<TSQLSvrScript> Rig(gsmDisplay);
    TSQLTable* Orders = AddTable(*Rig.Source, QStringLiteral("dbo"), QStringLiteral("Orders"));
    TSQLPermission* P = AddPerm(Orders->Permissions(), QStringLiteral("Sales"), QStringLiteral("SELECT"), 205);
    // A second permission in the same list, which must not show up: the expected script grants to
    // Sales alone.
    AddPerm(Orders->Permissions(), QStringLiteral("Audit"), QStringLiteral("SELECT"), 205);
    auto W = Rig.For(Orders);
    W->ShowHints = false;
    ASSERT_TRUE(W->DescribePermission(P));
    EXPECT_EQ(W->Script(),
              (QStringList{QStringLiteral("GRANT SELECT ON [dbo].[Orders] TO [Sales]"), QStringLiteral("GO")}));
}
