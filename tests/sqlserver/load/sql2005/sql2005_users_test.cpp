/*
 * Loads users and roles from recorded fixtures and checks the objects, alerts and progress texts
 * that result. A test builds its own scene for one server version, sets switches or a stop point,
 * names the fixture and then calls FetchUsers or FetchRoles, since those settings have to stand
 * before the load starts. Results are read back by position from the scene's schema, so names or
 * counts are asserted fatally before the items are touched. The failure tests look at the return
 * value and the alert text instead.
 */
#include "schema/sqlserver/sqlserver_rules.h"
#include "schema/sqlserver/sqlserver_security.h"

#include "tests/sqlserver/load/sql2005/sql2005_tables_support.h"

#include <gtest/gtest.h>

namespace {

// The index is the position in load order, so reordering the fixture's rows, or passing over one
// more of them, shifts the indexes used below.
TSQL2005User* UserAt(const TTablesScene& X, int Index) {
    return X.Schema()->Users()->Item<TSQL2005User>(Index);
}
TSQL2005Role* RoleAt(const TTablesScene& X, int Index) {
    return X.Schema()->Roles()->Item<TSQL2005Role>(Index);
}
QStringList UserNames(const TTablesScene& X) {
    QStringList Names;
    for (int I = 0; I < X.Schema()->Users()->Count(); ++I)
        Names << UserAt(X, I)->ReadName();
    return Names;
}

// Six users come out of the pass, and the progress list has six reports of just three numbers. One
// report each at 2, 4 and 6 would be the plain case; the two extra at 2 and the one extra at 4
// come from passed-over rows met while the count stood still.
TEST(Sql2005SecurityUsers, UsersTakeTheirLoginsFromOneOrderedPass) {
    TTablesScene X(sv14);
    X.Use("security/users_sv14.fixture");
    ASSERT_TRUE(X.Load->FetchUsers()) << X.Alerts().join(u'\n').toStdString();
    // Passed over by name whatever the case; system principals load like any user without system databases.
    ASSERT_EQ(UserNames(X),
              QStringList({"##MS_PolicyEventProcessingLogin##", "nulltype", "orphan", "alice", "bob", "win"}));

    const TSQL2005User* Policy = UserAt(X, 0);
    EXPECT_EQ(Policy->ID, 16382);
    EXPECT_FALSE(Policy->SystemObject);
    EXPECT_EQ(Policy->UserType, utCert);
    EXPECT_EQ(Policy->Certificate, "PolicyCert");

    // A NULL type takes the letter read last, with its alert.
    EXPECT_EQ(UserAt(X, 1)->UserType, utCert);
    // Comparing the whole list also proves that the orphan, whose login stays unnamed, raises no
    // alert of its own.
    EXPECT_EQ(X.Alerts(), QStringList({"Within:Value Assign - utype is Null in nulltype"}));

    // A user left with an unnamed login keeps its certificate and key names and gets no temporary
    // password, unlike the two mapped users that follow.
    const TSQL2005User* Orphan = UserAt(X, 2);
    EXPECT_TRUE(Orphan->ReadLogin()->ReadName().isEmpty());
    EXPECT_TRUE(Orphan->ReadLogin()->Password.isEmpty());
    EXPECT_EQ(Orphan->Certificate, "OrphanCert");
    EXPECT_EQ(Orphan->AsymmetricKey, "OrphanKey");
    EXPECT_EQ(Orphan->DefaultSchema, "sales");
    EXPECT_GT(Orphan->Modified, 0);

    // Both users on login 260 read the one row; a mapped user drops its own certificate.
    for (const int I : {3, 4}) {
        // Both users are checked because they share one login ID: in a single forward pass over
        // the logins, moving on after the first match would leave the user at index 4 without one.
        const TSQL2005Login* Login = UserAt(X, I)->ReadLogin();
        EXPECT_EQ(Login->ReadName(), "shared") << I;
        EXPECT_EQ(Login->ID, 260);
        EXPECT_EQ(Login->LoginType, utSQL);
        EXPECT_EQ(Login->Language, "Deutsch");
        EXPECT_TRUE(Login->Disabled);
        EXPECT_EQ(Login->CredentialID, 65536);
        EXPECT_EQ(Login->Credential, "Cred");
        EXPECT_EQ(Login->CredentialIdentity, "DOM\\svc");
        EXPECT_TRUE(Login->PolicyChecked);
        EXPECT_TRUE(Login->ExpirationChecked);
        EXPECT_GT(Login->Modified, 0);
        // The temporary password goes with the SQL login here; the Windows login further down is
        // found by name too, but its password stays empty.
        EXPECT_EQ(Login->Password, TempLoginPassword());
        EXPECT_TRUE(UserAt(X, I)->Certificate.isEmpty());
    }
    EXPECT_TRUE(UserAt(X, 3)->HasDBAccess);
    EXPECT_FALSE(UserAt(X, 4)->HasDBAccess);

    const TSQL2005User* Win = UserAt(X, 5);
    EXPECT_EQ(Win->UserType, utWinUser);
    EXPECT_EQ(Win->ReadLogin()->ReadName(), "DOM\\win");
    EXPECT_EQ(Win->ReadLogin()->LoginType, utWinUser);
    EXPECT_TRUE(Win->ReadLogin()->Password.isEmpty());

    // The check runs while the count is even; passed-over rows do not count.
    EXPECT_EQ(X.Progress, QStringList({"Loading Users 2", "Loading Users 2", "Loading Users 2", "Loading Users 4",
                                       "Loading Users 4", "Loading Users 6"}));
}

// The loop checks something just as long as this fixture raises an alert, and the row with the
// NULL type does that, as the first test shows.
TEST(Sql2005SecurityUsers, TheTemporaryPasswordIsNeverAlerted) {
    TTablesScene X(sv14);
    X.Use("security/users_sv14.fixture");
    ASSERT_TRUE(X.Load->FetchUsers());
    for (const QString& Alert : X.Alerts())
        EXPECT_FALSE(Alert.contains(TempLoginPassword())) << Alert.toStdString();
}

TEST(Sql2005SecurityUsers, SystemDatabasesKeepSystemPrincipalsOutOfTheQuery) {
    TTablesScene X(sv10);
    // Set before the load because the switch changes the statement, and the fixture has to hold an
    // answer for that very text.
    X.S.Settings.WriteLoadSystemDatabases(true);
    X.Use("security/users_system_sv10.fixture");
    ASSERT_TRUE(X.Load->FetchUsers()) << X.Alerts().join(u'\n').toStdString();
    ASSERT_EQ(UserNames(X), QStringList({"ann"}));
    EXPECT_EQ(UserAt(X, 0)->UserType, utKey);
    EXPECT_EQ(UserAt(X, 0)->AsymmetricKey, "AnnKey");
}

// The stop comes with the first user already stored: the answer is false, but that user stays in
// the schema and is not rolled back.
TEST(Sql2005SecurityUsers, AStopEndsTheFamilyWithWhatWasRead) {
    TTablesScene X(sv14);
    X.StopAt = 1;
    X.Use("security/users_sv14.fixture");
    EXPECT_FALSE(X.Load->FetchUsers());
    EXPECT_EQ(UserNames(X), QStringList({"##MS_PolicyEventProcessingLogin##"}));
}

TEST(Sql2005SecurityUsers, AFailedLoginQueryEndsTheFamilyWithItsAlert) {
    TTablesScene X(sv14);
    X.Use("security/users_fail_sv14.fixture");
    EXPECT_FALSE(X.Load->FetchUsers());
    // Fatal, because the lines after it read the alert at index 0.
    ASSERT_EQ(X.Alerts().size(), 1);
    EXPECT_TRUE(X.Alerts().at(0).startsWith("Within:Users - ")) << X.Alerts().at(0).toStdString();
    EXPECT_TRUE(X.Alerts().at(0).contains("Connection reset")) << X.Alerts().at(0).toStdString();
    EXPECT_EQ(X.Load->SchemaAlerts()->AlertItem(0)->AlertType, esBad);
}

// The family names in braces switch their loads off. Skipping is not a failure, so both calls
// answer true, and the empty list of asked statements shows that nothing was sent.
TEST(Sql2005SecurityUsers, TheFamilySwitchesSkipTheQueries) {
    TTablesScene X(sv14);
    X.S.Conn->WriteObjFilter(QStringLiteral("{Users}, {Roles}"));
    EXPECT_TRUE(X.Load->FetchUsers());
    EXPECT_TRUE(X.Load->FetchRoles());
    EXPECT_TRUE(X.S.Scripted->Asked().isEmpty());
}

class Sql2005SecurityAzureUsers : public ::testing::TestWithParam<TSQLServerVersion> {};

TEST_P(Sql2005SecurityAzureUsers, NoLoginQueryRunsAndUsersKeepNoLogin) {
    TTablesScene X(GetParam());
    X.Use(GetParam() == svAZ ? "security/users_svAZ.fixture" : "security/users_svAZ12.fixture");
    ASSERT_TRUE(X.Load->FetchUsers()) << X.Alerts().join(u'\n').toStdString();
    // An empty login alone would also fit a query that found no row, so the test looks for the
    // statement itself.
    EXPECT_FALSE(X.Asked(QStringLiteral("Select l.principal_id")));
    ASSERT_EQ(UserNames(X), QStringList({"cloud"}));
    const TSQL2005User* User = UserAt(X, 0);
    EXPECT_TRUE(User->ReadLogin()->ReadName().isEmpty());
    EXPECT_TRUE(User->ReadLogin()->Password.isEmpty());
    EXPECT_EQ(User->Certificate, "");
    EXPECT_EQ(User->AsymmetricKey, "");
    EXPECT_EQ(User->DefaultSchema, "dbo");
}

INSTANTIATE_TEST_SUITE_P(Levels, Sql2005SecurityAzureUsers, ::testing::Values(svAZ, svAZ12),
                         [](const ::testing::TestParamInfo<TSQLServerVersion>& Info) {
                             // GoogleTest wants distinct test names made of letters, digits and
                             // underscores. Any version but svAZ gets the second name here, so a
                             // third value would clash with it.
                             return std::string(Info.param == svAZ ? "svAZ" : "svAZ12");
                         });

TEST(Sql2005SecurityRoles, RolesGatherTheirMembersFromNeighbouringRows) {
    TTablesScene X(sv14);
    X.Use("security/roles_sv14.fixture");
    ASSERT_TRUE(X.Load->FetchRoles()) << X.Alerts().join(u'\n').toStdString();
    ASSERT_EQ(X.Schema()->Roles()->Count(), 4);

    const TSQL2005Role* Readers = RoleAt(X, 0);
    EXPECT_EQ(Readers->ReadName(), "Readers");
    EXPECT_EQ(Readers->ID, 5);
    EXPECT_EQ(Readers->Principal, "dbo");
    EXPECT_GT(Readers->Modified, 0);
    // A role with several members spans several rows, and neighbouring rows of the same role are
    // folded into one object. The quote in the second name is expected doubled, as it would stand
    // inside a SQL string literal.
    EXPECT_EQ(Readers->Users(), QStringList({"alice", "O''Brien"}));
    EXPECT_FALSE(Readers->AppRole);
    EXPECT_TRUE(Readers->Password.isEmpty());
    EXPECT_FALSE(Readers->SystemObject);

    // A role without members still becomes an object; its member list and its principal stay
    // empty.
    const TSQL2005Role* Empty = RoleAt(X, 1);
    EXPECT_EQ(Empty->ReadName(), "Empty");
    EXPECT_TRUE(Empty->Users().isEmpty());
    EXPECT_TRUE(Empty->Principal.isEmpty());

    const TSQL2005Role* App = RoleAt(X, 2);
    EXPECT_TRUE(App->AppRole);
    // Presence alone is checked: the application role gets some password, while the ordinary role
    // above has none.
    EXPECT_FALSE(App->Password.isEmpty());
    EXPECT_EQ(App->DefaultSchema, "app");

    // A NULL in the type flag reads as an ordinary role and files an alert, and the row is still
    // kept as the fourth role.
    const TSQL2005Role* NullType = RoleAt(X, 3);
    EXPECT_FALSE(NullType->AppRole);
    EXPECT_TRUE(NullType->Users().isEmpty());
    EXPECT_EQ(X.Alerts(), QStringList({"Within:Value Assign - AppRole is Null in NullType"}));

    // The number is that of roles so far, not of rows, so it repeats while it stands at 2 and ends
    // at 4, the number of roles loaded.
    EXPECT_EQ(X.Progress, QStringList({"Loading Roles 2", "Loading Roles 2", "Loading Roles 2", "Loading Roles 2",
                                       "Loading Roles 4"}));
}

TEST(Sql2005SecurityRoles, SystemDatabasesListSystemMembers) {
    TTablesScene X(sv10);
    X.S.Settings.WriteLoadSystemDatabases(true);
    X.Use("security/roles_system_sv10.fixture");
    ASSERT_TRUE(X.Load->FetchRoles()) << X.Alerts().join(u'\n').toStdString();
    ASSERT_EQ(X.Schema()->Roles()->Count(), 1);
    EXPECT_EQ(RoleAt(X, 0)->Users(), QStringList({"guest", "sys"}));
}

TEST(Sql2005SecurityRoles, AFailedQueryEndsTheFamilyWithItsAlert) {
    TTablesScene X(sv14);
    X.Use("security/roles_fail_sv14.fixture");
    EXPECT_FALSE(X.Load->FetchRoles());
    ASSERT_EQ(X.Alerts().size(), 1);
    EXPECT_TRUE(X.Alerts().at(0).startsWith("Within:Roles - ")) << X.Alerts().at(0).toStdString();
}

} // namespace
