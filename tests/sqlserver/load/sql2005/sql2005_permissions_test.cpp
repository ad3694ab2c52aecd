/*
 * Checks on which schema object a permission row ends up and with what values. TPermissionScene
 * fills a schema by hand with objects whose ids the scripted rows refer to; FetchPermissions then
 * reads the rows and hangs a permission on the object it finds. The Landings table names the
 * expected place and content of each attached permission, and PermissionsOf reaches the list of
 * whatever kind of object was hit. The objects must stand in the schema before the fetch, since a
 * row without its object is dropped.
 */
#include "core/options/compare_options.h"
#include "schema/sqlserver/sqlserver_security.h"

#include "tests/sqlserver/load/sql2005/sql2005_security_support.h"
#include "tests/sqlserver/load/sql2005/sql2005_tables_support.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using TListOf = TBaseList* (*)(TSQLSvrBaseSchema*);

// A scene holding one loaded object of every kind that can receive a permission.
struct TPermissionScene : TTablesScene {
    // The ids given here are the ones Landings looks for and the fixture's rows must carry, so a
    // changed id has to change in all three places.
    explicit TPermissionScene(const char* Fixture) : TTablesScene(sv14) {
        // Families that are reached through TSQLSvrSchema need the casts below. A static_cast is
        // not checked at run time, so the scene's schema really has to be of that class.
        TSQLSvrBaseSchema* S = Schema();
        Put<TSQL2005User>(S->Users(), 5, QStringLiteral("u1"));
        Put<TSQL2005User>(S->Users(), 6, QStringLiteral("u2"));
        Put<TSQL2005Role>(S->Roles(), 7, QStringLiteral("r1"));
        // Application roles share the list with ordinary roles and differ by this flag: role 7 is
        // expected under the class ROLE, role 8 under APPLICATION ROLE.
        Put<TSQL2005Role>(S->Roles(), 8, QStringLiteral("app"))->AppRole = true;
        TSQLTable* Table = AddTable(101, QStringLiteral("Orders"));
        // The table gets this single column. A permission on it can be given the name Id, while
        // the UnloadedTableColumn case expects an empty column name.
        auto* Id = new TSQL2005Column;
        Id->ColName = QStringLiteral("Id");
        Id->ColPos = 1;
        Table->Columns()->Add(Id);
        // No column is added to the view here, yet the ViewColumn case expects the name Total, so
        // a view's column name cannot depend on a column put in by this scene.
        Put<TSQL2005View>(S->Views(), 201, QStringLiteral("V"));
        Put<TSQLDefinition>(S->Functions(), 301, QStringLiteral("F"));
        Put<TSQLDefinition>(static_cast<TSQLSvrSchema*>(S)->ReadQueues(), 302, QStringLiteral("Q"));
        Put<TSQLDefinition>(S->Procedures(), 303, QStringLiteral("P"));
        Put<TSequence>(S->Sequences(), 304, QStringLiteral("Seq"));
        Put<TSQLDefinition>(S->Synonyms(), 305, QStringLiteral("Syn"));
        Put<TSQLDefinition>(static_cast<TSQLSvrSchema*>(S)->ReadSchemas(), 11, QStringLiteral("sales"));
        Put<TSQLDefinition>(static_cast<TSQLSvrSchema*>(S)->ReadAssemblies(), 501, QStringLiteral("Asm"));
        Put<TSQLDefinition>(S->UDTs(), 601, QStringLiteral("T"));
        Put<TSQLDefinition>(static_cast<TSQLSvrSchema*>(S)->ReadXMLSchemaCollections(), 1001, QStringLiteral("X"));
        Put<TSQLDefinition>(static_cast<TSQLSvrSchema*>(S)->ReadMessageTypes(), 1501, QStringLiteral("M"));
        Put<TSQLDefinition>(static_cast<TSQLSvrSchema*>(S)->ReadContracts(), 1601, QStringLiteral("C"));
        Put<TSQLDefinition>(static_cast<TSQLSvrSchema*>(S)->ReadServices(), 1701, QStringLiteral("Svc"));
        Put<TSQLDefinition>(static_cast<TSQLSvrSchema*>(S)->ReadRemoteServiceBindings(), 1801, QStringLiteral("B"));
        Put<TSQLDefinition>(static_cast<TSQLSvrSchema*>(S)->ReadRoutes(), 1901, QStringLiteral("R"));
        // Catalogs, like sequences, are not built as TSQLDefinition, which is why PermissionsOf
        // has branches of its own for both.
        Put<TSQLCatalog>(S->Catalogs(), 2301, QStringLiteral("Cat"));
        Put<TSQLDefinition>(static_cast<TSQLSvrSchema*>(S)->ReadSymmetricKeys(), 2401, QStringLiteral("SK"));
        Put<TSQLDefinition>(static_cast<TSQLSvrSchema*>(S)->ReadCertificates(), 2501, QStringLiteral("Cert"));
        Put<TSQLDefinition>(static_cast<TSQLSvrSchema*>(S)->ReadAsymmetricKeys(), 2601, QStringLiteral("AK"));
        // Callers pass the bare file name. The byte array behind constData lives until the end of
        // this statement, so the pointer is good for the call alone.
        Use((QStringLiteral("security/") + QLatin1String(Fixture)).toUtf8().constData());
    }
};

// The kinds of object offer Permissions through different classes, so they are tried one after
// another. A null item or a class outside these four gives null. Callers use the result without
// checking it, so a kind added to the scene has to be covered by a branch here.
TBaseList* PermissionsOf(TPersistent* Item) {
    if (auto* D = dynamic_cast<TGeneralDefinition*>(Item)) return D->Permissions();
    if (auto* T = dynamic_cast<TBaseTable*>(Item)) return T->Permissions();
    if (auto* Q = dynamic_cast<TSequence*>(Item)) return Q->Permissions();
    if (auto* C = dynamic_cast<TSQLCatalog*>(Item)) return C->Permissions();
    return nullptr;
}

// Adds up the permissions of all objects in the given lists. A list passed twice would be counted
// twice, so the caller names each one once.
int CountPermissions(TSQLSvrBaseSchema* S, const std::vector<TListOf>& Lists) {
    int N = 0;
    for (TListOf Of : Lists)
        for (int I = 0; I < Of(S)->Count(); ++I)
            N += PermissionsOf(Of(S)->Items(I))->Count();
    return N;
}

// What one permission row should become. List and ID lead to the object, Index to the permission
// on it, and the remaining fields are compared with the permission found.
struct TLanding {
    const char* Name;
    TListOf List;
    int ID;
    // The permission's place in its object's list.
    int Index;
    const char* ActionName;
    // Empty for a permission on the database itself; the test derives the expected
    // DatabasePermission from that.
    const char* OwnerClass;
    // True in the table for OBJECT, TYPE and XML SCHEMA COLLECTION, whose names are qualified by a
    // schema, and false for the other classes.
    bool IncludeOwner;
    // Most rows expect 205; DatabaseToRole expects 204, and Procedure and ViewColumn expect 206,
    // so a loader that wrote one fixed value would be caught.
    int ProtectType;
    // Empty for a permission on the whole object and also for a table column that is not loaded.
    const char* Column;
    // The principal the permission was given to. For the two database permissions this is the very
    // object it lands on, u1 or r1; elsewhere it is u2.
    const char* User;
};
void PrintTo(const TLanding& L, std::ostream* Os) {
    *Os << L.Name;
}

// Named functions serve the lists that Landings uses more than once; lists used once are given as
// lambdas in place. Those lambdas must capture nothing, or they would not convert to the function
// pointer TListOf.
TBaseList* Users(TSQLSvrBaseSchema* S) {
    return S->Users();
}
TBaseList* Roles(TSQLSvrBaseSchema* S) {
    return S->Roles();
}
TBaseList* Tables(TSQLSvrBaseSchema* S) {
    return S->Tables();
}
TBaseList* Views(TSQLSvrBaseSchema* S) {
    return S->Views();
}

// Database permissions have no object of their own and land on the principal, the others on the
// object they protect. The index depends on the order of the rows: user 5 holds CREATE TABLE at 0
// and IMPERSONATE at 1, table 101 holds SELECT at 0 and UPDATE at 1. Moving rows of the same
// object in the fixture therefore moves these indexes too.
const TLanding Landings[] = {
    {"DatabaseToUser", Users, 5, 0, "CREATE TABLE", "", false, 205, "", "u1"},
    {"DatabaseToRole", Roles, 7, 0, "CREATE TABLE", "", false, 204, "", "r1"},
    {"Function", [](TSQLSvrBaseSchema* S) { return S->Functions(); }, 301, 0, "EXECUTE", "OBJECT", true, 205, "", "u2"},
    {"Queue", [](TSQLSvrBaseSchema* S) { return static_cast<TSQLSvrSchema*>(S)->ReadQueues(); }, 302, 0, "RECEIVE",
     "OBJECT", true, 205, "", "u2"},
    {"Procedure", [](TSQLSvrBaseSchema* S) { return S->Procedures(); }, 303, 0, "EXECUTE", "OBJECT", true, 206, "",
     "u2"},
    {"Sequence", [](TSQLSvrBaseSchema* S) { return S->Sequences(); }, 304, 0, "UPDATE", "OBJECT", true, 205, "", "u2"},
    {"Synonym", [](TSQLSvrBaseSchema* S) { return S->Synonyms(); }, 305, 0, "SELECT", "OBJECT", true, 205, "", "u2"},
    {"TableColumn", Tables, 101, 0, "SELECT", "OBJECT", true, 205, "Id", "u2"},
    {"UnloadedTableColumn", Tables, 101, 1, "UPDATE", "OBJECT", true, 205, "", "u2"},
    {"ViewColumn", Views, 201, 0, "SELECT", "OBJECT", true, 206, "Total", "u2"},
    {"WholeView", Views, 201, 1, "INSERT", "OBJECT", true, 205, "", "u2"},
    {"Schema", [](TSQLSvrBaseSchema* S) { return static_cast<TSQLSvrSchema*>(S)->ReadSchemas(); }, 11, 0, "ALTER",
     "SCHEMA", false, 205, "", "u2"},
    {"ImpersonateUser", Users, 5, 1, "IMPERSONATE", "USER", false, 205, "", "u2"},
    {"Role", Roles, 7, 1, "CONTROL", "ROLE", false, 205, "", "u2"},
    {"ApplicationRole", Roles, 8, 0, "ALTER", "APPLICATION ROLE", false, 205, "", "u2"},
    {"Assembly", [](TSQLSvrBaseSchema* S) { return static_cast<TSQLSvrSchema*>(S)->ReadAssemblies(); }, 501, 0,
     "REFERENCES", "ASSEMBLY", false, 205, "", "u2"},
    {"Type", [](TSQLSvrBaseSchema* S) { return S->UDTs(); }, 601, 0, "REFERENCES", "TYPE", true, 205, "", "u2"},
    {"XMLSchemaCollection",
     [](TSQLSvrBaseSchema* S) { return static_cast<TSQLSvrSchema*>(S)->ReadXMLSchemaCollections(); }, 1001, 0,
     "REFERENCES", "XML SCHEMA COLLECTION", true, 205, "", "u2"},
    {"MessageType", [](TSQLSvrBaseSchema* S) { return static_cast<TSQLSvrSchema*>(S)->ReadMessageTypes(); }, 1501, 0,
     "REFERENCES", "MESSAGE TYPE", false, 205, "", "u2"},
    {"Contract", [](TSQLSvrBaseSchema* S) { return static_cast<TSQLSvrSchema*>(S)->ReadContracts(); }, 1601, 0,
     "REFERENCES", "CONTRACT", false, 205, "", "u2"},
    {"Service", [](TSQLSvrBaseSchema* S) { return static_cast<TSQLSvrSchema*>(S)->ReadServices(); }, 1701, 0, "SEND",
     "SERVICE", false, 205, "", "u2"},
    {"RemoteServiceBinding",
     [](TSQLSvrBaseSchema* S) { return static_cast<TSQLSvrSchema*>(S)->ReadRemoteServiceBindings(); }, 1801, 0, "ALTER",
     "REMOTE SERVICE BINDING", false, 205, "", "u2"},
    {"Route", [](TSQLSvrBaseSchema* S) { return static_cast<TSQLSvrSchema*>(S)->ReadRoutes(); }, 1901, 0, "ALTER",
     "ROUTE", false, 205, "", "u2"},
    {"FullTextCatalog", [](TSQLSvrBaseSchema* S) { return S->Catalogs(); }, 2301, 0, "ALTER", "FULLTEXT CATALOG", false,
     205, "", "u2"},
    {"SymmetricKey", [](TSQLSvrBaseSchema* S) { return static_cast<TSQLSvrSchema*>(S)->ReadSymmetricKeys(); }, 2401, 0,
     "ALTER", "SYMMETRIC KEY", false, 205, "", "u2"},
    {"Certificate", [](TSQLSvrBaseSchema* S) { return static_cast<TSQLSvrSchema*>(S)->ReadCertificates(); }, 2501, 0,
     "CONTROL", "CERTIFICATE", false, 205, "", "u2"},
    {"AsymmetricKey", [](TSQLSvrBaseSchema* S) { return static_cast<TSQLSvrSchema*>(S)->ReadAsymmetricKeys(); }, 2601,
     0, "CONTROL", "ASYMMETRIC KEY", false, 205, "", "u2"},
};

class Sql2005SecurityPermissionLanding : public ::testing::TestWithParam<TLanding> {};

// Each case loads the whole fixture into a scene of its own and looks at one permission, so cases
// do not depend on one another or on their order.
TEST_P(Sql2005SecurityPermissionLanding, LandsOnItsObject) {
    const TLanding& L = GetParam();
    TPermissionScene X("permissions_sv14.fixture");
    // The alerts are printed on failure because the return value alone does not tell which
    // statement went wrong.
    ASSERT_TRUE(X.Load->FetchPermissions()) << X.Alerts().join(u'\n').toStdString();
    TPersistent* Owner = FindByID(L.List(X.Schema()), L.ID);
    ASSERT_NE(Owner, nullptr);
    TBaseList* Permissions = PermissionsOf(Owner);
    // Asserted before the item is taken, since the index must lie inside the list.
    ASSERT_GT(Permissions->Count(), L.Index);
    const auto* P = Permissions->Item<TSQL2005Permission>(L.Index);
    ASSERT_NE(P, nullptr);
    EXPECT_EQ(P->ActionName, L.ActionName);
    EXPECT_EQ(P->OwnerClass, L.OwnerClass);
    EXPECT_EQ(P->IncludeOwner, L.IncludeOwner);
    EXPECT_EQ(P->ProtectType, L.ProtectType);
    EXPECT_EQ(P->Column, L.Column);
    EXPECT_EQ(P->User, L.User);
    // The permission carries the id of the object it lies on, even for a database permission,
    // where that is the id of the user or role.
    EXPECT_EQ(P->ID, L.ID);
    // Not a field of the table: a permission belongs to the database exactly when its owner class
    // is empty.
    EXPECT_EQ(P->DatabasePermission, QString(L.OwnerClass).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Classes, Sql2005SecurityPermissionLanding, ::testing::ValuesIn(Landings),
                         [](const ::testing::TestParamInfo<TLanding>& Info) { return std::string(Info.param.Name); });

// Counts over all the scene's lists, so a row attached to a wrong object shows up here even if no
// case in Landings looks at that object.
TEST(Sql2005SecurityPermissions, PermissionsWithoutALoadedObjectAreDropped) {
    TPermissionScene X("permissions_sv14.fixture");
    ASSERT_TRUE(X.Load->FetchPermissions());
    // Every row but the trigger, the extended procedure, the unloaded table and the unknown class.
    const int Attached = CountPermissions(
        X.Schema(), {Users,
                     Roles,
                     Tables,
                     Views,
                     [](TSQLSvrBaseSchema* S) { return S->Functions(); },
                     [](TSQLSvrBaseSchema* S) { return static_cast<TSQLSvrSchema*>(S)->ReadQueues(); },
                     [](TSQLSvrBaseSchema* S) { return S->Procedures(); },
                     [](TSQLSvrBaseSchema* S) { return S->Sequences(); },
                     [](TSQLSvrBaseSchema* S) { return S->Synonyms(); },
                     [](TSQLSvrBaseSchema* S) { return static_cast<TSQLSvrSchema*>(S)->ReadSchemas(); },
                     [](TSQLSvrBaseSchema* S) { return static_cast<TSQLSvrSchema*>(S)->ReadAssemblies(); },
                     [](TSQLSvrBaseSchema* S) { return S->UDTs(); },
                     [](TSQLSvrBaseSchema* S) { return static_cast<TSQLSvrSchema*>(S)->ReadXMLSchemaCollections(); },
                     [](TSQLSvrBaseSchema* S) { return static_cast<TSQLSvrSchema*>(S)->ReadMessageTypes(); },
                     [](TSQLSvrBaseSchema* S) { return static_cast<TSQLSvrSchema*>(S)->ReadContracts(); },
                     [](TSQLSvrBaseSchema* S) { return static_cast<TSQLSvrSchema*>(S)->ReadServices(); },
                     [](TSQLSvrBaseSchema* S) { return static_cast<TSQLSvrSchema*>(S)->ReadRemoteServiceBindings(); },
                     [](TSQLSvrBaseSchema* S) { return static_cast<TSQLSvrSchema*>(S)->ReadRoutes(); },
                     [](TSQLSvrBaseSchema* S) { return S->Catalogs(); },
                     [](TSQLSvrBaseSchema* S) { return static_cast<TSQLSvrSchema*>(S)->ReadSymmetricKeys(); },
                     [](TSQLSvrBaseSchema* S) { return static_cast<TSQLSvrSchema*>(S)->ReadCertificates(); },
                     [](TSQLSvrBaseSchema* S) { return static_cast<TSQLSvrSchema*>(S)->ReadAsymmetricKeys(); }});
    // The fixture's 31 rows less the four dropped ones leave 27, which is also the number of
    // entries in Landings. A row added to the fixture changes this sum and, if it lands, calls for
    // an entry there.
    EXPECT_EQ(Attached, 31 - 4);
    // Dropping a row is normal and must stay silent.
    EXPECT_TRUE(X.Alerts().isEmpty()) << X.Alerts().join(u'\n').toStdString();
    // Progress at even counts, against the count's total.
    EXPECT_EQ(X.Progress.first(), "Loading Permissions 2");
}

TEST(Sql2005SecurityPermissions, NoRowsRunOnlyTheCount) {
    TPermissionScene X("permissions_none_sv14.fixture");
    EXPECT_TRUE(X.Load->FetchPermissions());
    // The count is asked first, and a count of zero saves the main query.
    EXPECT_EQ(X.S.Scripted->Asked().size(), 1);
}

TEST(Sql2005SecurityPermissions, UserOnlyPermissionsStayOnTheServer) {
    TPermissionScene X("permissions_roles_only_sv14.fixture");
    // Has to be set before the fetch, because the option changes the text of the query rather than
    // filtering rows afterwards.
    static_cast<TSQLSvrCompareOptions*>(X.Options.ReadCompareOptions())->SetIgnoreUserOnlyPermissions(true);
    ASSERT_TRUE(X.Load->FetchPermissions()) << X.Alerts().join(u'\n').toStdString();
    // The line as the server gets it, blanks and all.
    EXPECT_TRUE(X.Load->Q()->SQL().contains(QStringLiteral("      and IsNull(u.type, '')  IN ('A', 'R', 'X')")));
    TPersistent* Role = FindByID(X.Schema()->Roles(), 7);
    ASSERT_NE(Role, nullptr);
    // Besides the query text, the row for the role must still be read and attached.
    EXPECT_EQ(PermissionsOf(Role)->Count(), 1);
}

// A failure here ends the family with false, whereas a failed properties query leaves a warning
// and returns true.
TEST(Sql2005SecurityPermissions, AFailedQueryEndsTheFamilyWithItsAlert) {
    TPermissionScene X("permissions_fail_sv14.fixture");
    EXPECT_FALSE(X.Load->FetchPermissions());
    ASSERT_EQ(X.Alerts().size(), 1);
    EXPECT_TRUE(X.Alerts().at(0).startsWith("Within:Permissions - ")) << X.Alerts().at(0).toStdString();
}

} // namespace
