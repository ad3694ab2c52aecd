/*
 * Checks which users, roles, quotas and grants a load brings in with privileged access, and that
 * it does not even ask for them without it. A scene is set up with UsePrivileged or UseFull, the
 * load runs, and the tests walk the schema tree with UserOf and Grants. One test replaces the user
 * query to map account statuses. Another makes the role and permission queries fail and checks
 * that the load still goes on.
 */
#include "tests/oracle/oracle_scene.h"

#include "core/model/base_list.h"
#include "schema/oracle/oracle_security.h"
#include "schema/oracle/oracle_table.h"
#include "tests/support/qstring_printer.h"

#include <gtest/gtest.h>

namespace {

// Adds the quotes that mark a scripted value as text.
QString Q(const char* Text) {
    return u'"' + QString::fromUtf8(Text) + u'"';
}

// Compares the whole name, case included, and returns null when no user has it; the tests assert
// on that before reading further.
TOracleUser* UserOf(const TOracleSchema* S, const char* Name) {
    for (TPersistent* P : *S->Users())
        if (auto* U = dynamic_cast<TOracleUser*>(P); U && U->ReadName() == QLatin1String(Name)) return U;
    return nullptr;
}

// Turns each grant into one line of text in list order, such as UPDATE HR(ENAME) for a privilege
// on a single column.
QStringList Grants(const TBaseList* List) {
    QStringList Out;
    for (TPersistent* P : *List) {
        const auto* G = dynamic_cast<TOraclePermission*>(P);
        // An empty Column means the grant covers the whole object, so no brackets are added. Of
        // the ProtectType values, 204 alone adds the grantable mark.
        Out << G->ActionName + u' ' + G->User + (G->Column.isEmpty() ? QString() : u'(' + G->Column + u')') +
                   (G->ProtectType == 204 ? QStringLiteral(" grantable") : QString());
    }
    return Out;
}

// Covers the whole security tree in one load: two users, two roles, their nested role grants, the
// quotas and the grants on a table.
TEST(OracleLoadSecurity, PrivilegedLoadReadsUsersRolesQuotasAndGrants) {
    TOracleScene S;
    S.UsePrivileged();
    ASSERT_TRUE(S.Load->LoadSchema()) << S.Load->ErrorMsg().toStdString();
    EXPECT_TRUE(S.Alerts().isEmpty()) << S.Alerts().join(u'\n').toStdString();
    const TOracleSchema* M = S.Schema();
    ASSERT_EQ(M->Users()->Count(), 2);
    const TOracleUser* HR = UserOf(M, "HR");
    ASSERT_NE(HR, nullptr);
    // A user without any role must still be loaded, with an empty role list.
    EXPECT_EQ(HR->AssignedRoles()->Count(), 0);
    EXPECT_EQ(HR->Status, usExpiredLocked);
    // HR ends up with the placeholder, while SCOTT below keeps the password value that was read,
    // so the placeholder must not overwrite a real one.
    EXPECT_EQ(HR->Password, OraclePlaceholderPassword());
    EXPECT_EQ(HR->ID, 107);
    const TOracleUser* Scott = UserOf(M, "SCOTT");
    ASSERT_NE(Scott, nullptr);
    EXPECT_EQ(Scott->Status, usOpen);
    EXPECT_EQ(Scott->Password, QStringLiteral("F80092FBCFFD6A10"));
    EXPECT_EQ(Scott->DefaultSchema, QStringLiteral("USERS"));
    EXPECT_EQ(Scott->TempSchema, QStringLiteral("TEMP"));
    EXPECT_EQ(Scott->Profile, QStringLiteral("DEFAULT"));
    ASSERT_EQ(Scott->AssignedRoles()->Count(), 2);
    const auto* Resource = Scott->AssignedRoles()->Item<TOracleAssignedRole>(1);
    EXPECT_EQ(Resource->Role, QStringLiteral("RESOURCE"));
    EXPECT_TRUE(Resource->AdminOption);
    EXPECT_TRUE(Resource->Default);
    // a quota of 3 GB does not fit 32 bits
    ASSERT_EQ(Scott->Quotas()->Count(), 1);
    // This is 3 * 1024 * 1024 * 1024. A signed 32-bit number ends at 2147483647, so the field and
    // the literal both have to be 64 bits wide.
    EXPECT_EQ(Scott->Quotas()->Item<TOracleQuota>(0)->MaxSize, Q_INT64_C(3221225472));
    // the tablespace is quoted as every name; USERS is a reserved word
    EXPECT_EQ(Scott->Quotas()->Item<TOracleQuota>(0)->Tablespace, QStringLiteral("\"USERS\""));
    // Oracle marks an unlimited quota with -1, so MaxSize has to stay signed.
    EXPECT_EQ(HR->Quotas()->Item<TOracleQuota>(0)->MaxSize, -1);
    // system privileges reach no object
    EXPECT_EQ(Scott->Permissions()->Count(), 0);
    ASSERT_EQ(M->Roles()->Count(), 2);
    const auto* App = dynamic_cast<TOracleRole*>(M->Roles()->Items(0));
    EXPECT_EQ(App->ReadName(), QStringLiteral("APP_ROLE"));
    EXPECT_EQ(App->ID, 120);
    // A role can be granted roles itself, and holds them in the same kind of list as a user does.
    ASSERT_EQ(App->AssignedRoles()->Count(), 1);
    EXPECT_EQ(App->AssignedRoles()->Item<TOracleAssignedRole>(0)->Role, QStringLiteral("CONNECT"));
    // SELECT to two grantees, and a column privilege; the grant on the unloaded GONE is nowhere
    const auto* Emp = dynamic_cast<TOracleTable*>(M->Tables()->GetDict(QStringLiteral("SCOTT.EMP")));
    ASSERT_NE(Emp, nullptr);
    QStringList EmpGrants = Grants(Emp->Permissions());
    // Sorted so that the check does not depend on the order in which the grants were read.
    EmpGrants.sort();
    EXPECT_EQ(EmpGrants, (QStringList{QStringLiteral("SELECT APP_ROLE"), QStringLiteral("SELECT HR grantable"),
                                      QStringLiteral("UPDATE HR(ENAME)")}));
}

// HR, which the privileged load finds, must not appear here: the user list holds SCOTT alone.
TEST(OracleLoadSecurity, UnprivilegedLoadReadsOnlyTheConnectedUser) {
    TOracleScene S;
    S.UseFull();
    ASSERT_TRUE(S.Load->LoadDataSchema()) << S.Load->ErrorMsg().toStdString();
    const TOracleSchema* M = S.Schema();
    ASSERT_EQ(M->Users()->Count(), 1);
    const TOracleUser* Scott = UserOf(M, "SCOTT");
    ASSERT_NE(Scott, nullptr);
    // no password is readable: the placeholder, never a literal of the query
    EXPECT_EQ(Scott->Password, OraclePlaceholderPassword());
    EXPECT_EQ(Scott->AssignedRoles()->Count(), 0);
    EXPECT_EQ(Scott->Quotas()->Count(), 0);
    EXPECT_EQ(M->Roles()->Count(), 0);
    // Empty lists could also come from empty answers, so the statements themselves are searched:
    // none of these dictionary views may be named in any of them.
    for (const QString& Asked : S.Scripted->Asked())
        for (const char* View : {"dba_users", "dba_ts_quotas", "user$", "dba_tab_privs", "dba_sys_privs"})
            EXPECT_FALSE(Asked.contains(QLatin1String(View))) << Asked.toStdString();
}

// Only the exact words OPEN, EXPIRED and LOCKED have a state of their own. Longer forms all become
// usExpiredLocked, even LOCKED(TIMED) and EXPIRED(GRACE), which name just one of the two
// conditions.
TEST(OracleLoadSecurity, AccountStatusesMapToFourStates) {
    // Names carry their kind here, while the overrides further down use the bare column name, such
    // as username.
    const TCatalogRow Users{{{"user_id FmtBcd", "1"},
                             {"username WideString", "\"U\""},
                             {"password WideString", "\"X\""},
                             {"created DateTime", "NULL"},
                             {"account_status WideString", "\"OPEN\""},
                             {"default_tablespace WideString", "NULL"},
                             {"temporary_tablespace WideString", "NULL"},
                             {"profile WideString", "NULL"},
                             {"granted_role WideString", "NULL"},
                             {"admin_option WideString", "NULL"},
                             {"default_role WideString", "NULL"},
                             {"external_name WideString", "NULL"}}};
    const struct {
        const char* Name;
        const char* Status;
        TUserStatus Expected;
    } Cases[] = {{"A", "OPEN", usOpen},
                 {"B", "EXPIRED", usExpired},
                 {"C", "LOCKED", usLocked},
                 {"D", "LOCKED(TIMED)", usExpiredLocked},
                 {"E", "EXPIRED & LOCKED", usExpiredLocked},
                 {"F", "EXPIRED(GRACE)", usExpiredLocked}};
    QList<QMap<QString, QString>> Rows;
    int ID = 0;
    // Every case gets its own ID, 1 to 6, and its own name, A to F, so that six separate users
    // come back and each can be looked up.
    for (const auto& C : Cases)
        Rows << QMap<QString, QString>{
            {"user_id", QString::number(++ID)}, {"username", Q(C.Name)}, {"account_status", Q(C.Status)}};
    const TOracleFamilyLoad L(QStringLiteral("12"), QString(),
                              {{QStringLiteral("Select users.user_id, users.username, users.password"), &Users, Rows}},
                              true);
    ASSERT_TRUE(L.Result) << L.Scene->Load->ErrorMsg().toStdString();
    for (const auto& C : Cases) {
        const TOracleUser* U = UserOf(L.Schema(), C.Name);
        ASSERT_NE(U, nullptr) << C.Name;
        // The status text is printed on failure, as the loop itself does not show which case
        // broke.
        EXPECT_EQ(U->Status, C.Expected) << C.Status;
    }
}

// Roles and permissions are optional parts of the load: each failure costs one alert and
// LoadDataSchema still returns true.
TEST(OracleLoadSecurity, FailingRolesAndPermissionsQueriesLeaveTheirAlertsAndTheLoadGoesOn) {
    TOracleScene S;
    S.Fail(S.Statement(QStringLiteral("Select roles.user#"), true, true), QStringLiteral("ORA-00942: no user$"));
    S.Fail(S.Statement(QStringLiteral("Select privs.grantee, privs.owner"), true, true),
           QStringLiteral("ORA-01031: insufficient privileges"));
    S.UsePrivileged();
    ASSERT_TRUE(S.Load->LoadDataSchema()) << S.Load->ErrorMsg().toStdString();
    // The whole list is compared, which fixes the order of the alerts and rules out further ones
    // caused by the empty results.
    EXPECT_EQ(S.Alerts(),
              (QStringList{QStringLiteral("Within:Load Roles - ORA-00942: no user$"),
                           QStringLiteral("Within:Permissions not available. Please ensure your access has sufficient "
                                          "privileges. - ORA-01031: insufficient privileges")}));
    EXPECT_EQ(S.Schema()->Roles()->Count(), 0);
    // Users come from a query of their own, so both are there although the roles could not be
    // read.
    EXPECT_EQ(S.Schema()->Users()->Count(), 2);
    // This statement is the last one sent, which shows that the load carried on past both
    // failures.
    EXPECT_TRUE(S.Scripted->Asked().last().startsWith(QLatin1String("SELECT dep.owner")));
}

} // namespace
