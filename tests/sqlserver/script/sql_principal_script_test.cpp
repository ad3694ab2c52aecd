/*
 * Scripts schemas, logins, users and roles and checks the result for each mode and server level.
 * The two parameterized tests build the objects once and send each case through RunWriter, which
 * appends a headed section to a shared text; that text is compared with a golden file at the end.
 * Level 2000 uses its own user and role writers, later levels the 2005 ones. The separate checks
 * cover input that yields no text or a false result.
 */
#include "sqlserver/script/sql_principal_script.h"

#include "schema/sqlserver/sqlserver_objects.h"
#include "schema/sqlserver/sqlserver_rules.h"
#include "schema/sqlserver/sqlserver_security.h"
#include "tests/sqlserver/script/object_script_rig.h"
#include "tests/support/golden.h"
#include "tests/support/qstring_printer.h"

#include <gtest/gtest.h>

using namespace ObjectRig;
using namespace SqlModel;

namespace {

// A temporary login password with a quote, restored afterwards.
struct TTempPasswordScope {
    // The initializer runs before the constructor body, so this holds the password from before the
    // change, and the destructor can put it back even when an assertion leaves the test early.
    QString Saved = TempLoginPassword();
    TTempPasswordScope() { SetTempLoginPassword(QStringLiteral("Tmp'Pw1")); }
    ~TTempPasswordScope() { SetTempLoginPassword(Saved); }
};

// The name goes into both the object name and SchemaName. With no Principal given, the schema has
// no owner.
std::unique_ptr<TDBSchema> NewDBSchema(const QString& Name, const QString& Principal = {}) {
    auto Schema = std::make_unique<TDBSchema>();
    Schema->WriteName(Name);
    Schema->SchemaName = Name;
    Schema->Principal = Principal;
    return Schema;
}

template <class W, class F>
void RunWriter(QString& Text, const QString& Heading, const TModeLevel& Row, TBasicObject* Object, F Call,
               bool IgnoreDBO = true) {
    // A new rig for each call keeps options and script text from leaking into the next section.
    // The options are set before the writer is made, and the result of Call is recorded with the
    // text. The object is only borrowed, so it must live until the call returns.
    TRig<W> Rig(Row.Mode, Row.Version);
    Rig.Options->ReadCompareOptions()->SetIgnoreDBO(IgnoreDBO);
    auto Writer = Rig.For(Object);
    const bool Ok = Call(*Writer);
    Text += Sections(Heading, *Writer, Ok);
}

bool Is2000(const TModeLevel& Row) {
    return LevelOf(Row.Version) == 2000;
}

} // namespace

class SqlPrincipalScripts : public ::testing::TestWithParam<TModeLevel> {};

TEST_P(SqlPrincipalScripts, SchemasAndLoginsMatchGolden) {
    const TModeLevel& Row = GetParam();
    // Declared first, so the fixed password is in force for the login cases below and the golden
    // text does not depend on the password set before.
    TTempPasswordScope Password;
    QString Text;
    auto Describe = [](auto& W) { return W.Describe(); };
    auto Dbo = NewDBSchema(QStringLiteral("dbo"));
    RunWriter<TSQLSvrDBSchemaScript>(Text, QStringLiteral("dbo ignored"), Row, Dbo.get(), Describe);
    // The trailing false turns SetIgnoreDBO off; the same schema was run with it on just before.
    RunWriter<TSQLSvrDBSchemaScript>(Text, QStringLiteral("dbo not ignored"), Row, Dbo.get(), Describe, false);
    auto Sales = NewDBSchema(QStringLiteral("Sales"), QStringLiteral("Boss"));
    RunWriter<TSQLSvrDBSchemaScript>(Text, QStringLiteral("schema with its owner"), Row, Sales.get(), Describe);
    RunWriter<TSQLSvrDBSchemaScript>(Text, QStringLiteral("schema drop"), Row, Sales.get(),
                                     [&](auto& W) { return W.DescribeDrop(Sales.get()); });
    RunWriter<TSQLSvrDBSchemaScript>(Text, QStringLiteral("schema authorization"), Row, Sales.get(),
                                     [](auto& W) { return !W.Describe_AlterAuth().isEmpty(); });
    auto Sys = NewDBSchema(QStringLiteral("sys"));
    Sys->IsSystem = true;
    RunWriter<TSQLSvrDBSchemaScript>(Text, QStringLiteral("system schema drop"), Row, Sys.get(),
                                     [&](auto& W) { return W.DescribeDrop(Sys.get()); });

    TSQL2005Login Sql;
    Sql.WriteName(QStringLiteral("app"));
    Sql.Language = QStringLiteral("us_english");
    Sql.PolicyChecked = true;
    // Both credential strings hold a quote, as the temporary password does. Inside a T-SQL literal
    // each has to be doubled, so Cred'1 reads Cred''1.
    Sql.Credential = QStringLiteral("Cred'1");
    Sql.CredentialIdentity = QStringLiteral("svc'acct");
    RunWriter<TSQLSvrLoginScript>(Text, QStringLiteral("SQL login with a credential"), Row, &Sql, Describe);
    TSQL2005Login Windows;
    Windows.WriteName(QStringLiteral("CORP\\bob"));
    Windows.LoginType = utWinUser;
    RunWriter<TSQLSvrLoginScript>(Text, QStringLiteral("Windows login"), Row, &Windows, Describe);
    TSQL2005Login Cert;
    Cert.WriteName(QStringLiteral("signer"));
    Cert.LoginType = utCert;
    Cert.Certificate = QStringLiteral("SignCert");
    RunWriter<TSQLSvrLoginScript>(Text, QStringLiteral("certificate login"), Row, &Cert, Describe);
    EXPECT_GOLDEN(QStringLiteral("sqlserver"),
                  QStringLiteral("principals_schemas_%1.sql").arg(QString::fromStdString(Row.Name)), Text);
}

TEST_P(SqlPrincipalScripts, UsersAndRolesMatchGolden) {
    const TModeLevel& Row = GetParam();
    TTempPasswordScope Password;
    QString Text;
    auto Describe = [](auto& W) { return W.Describe(); };
    // The level decides both the model class and the writer: TSQLUser for 2000, TSQL2005User from
    // there on. The sections differ as well, so the golden files of the two branches do not line
    // up.
    if (Is2000(Row)) {
        TSQLUser Bob;
        Bob.WriteName(QStringLiteral("bob"));
        // ReadLogin gives access to the user's own login object, which is then named in place.
        Bob.ReadLogin()->WriteName(QStringLiteral("CORP\\bob"));
        RunWriter<TSQLSvrUserScript>(Text, QStringLiteral("user of a Windows login"), Row, &Bob, Describe);
        TSQLUser Ann;
        Ann.WriteName(QStringLiteral("O'Hara"));
        RunWriter<TSQLSvrUserScript>(Text, QStringLiteral("user without a login"), Row, &Ann, Describe);
        RunWriter<TSQLSvrUserScript>(Text, QStringLiteral("user drop"), Row, &Ann,
                                     [&](auto& W) { return W.DescribeDrop(&Ann); });
    } else {
        TSQL2005User Bob;
        Bob.WriteName(QStringLiteral("bob"));
        Bob.ReadLogin()->WriteName(QStringLiteral("bob"));
        Bob.DefaultSchema = QStringLiteral("Sales");
        RunWriter<TSQLSvr2005UserScript>(Text, QStringLiteral("user after its login"), Row, &Bob, Describe);
        // Has the same name as Bob but no login, and no default schema either. The step from no
        // login to one is what calls for dropping and creating the user.
        TSQL2005User Old;
        Old.WriteName(QStringLiteral("bob"));
        RunWriter<TSQLSvr2005UserScript>(Text, QStringLiteral("user gaining a login is re-created"), Row, &Bob,
                                         [&](auto& W) { return W.DescribeAlterUser(&Old, false); });
        // Here both sides have a login, robert against bob, so an alter is enough and the user is
        // kept.
        TSQL2005User Other;
        Other.WriteName(QStringLiteral("bob"));
        Other.ReadLogin()->WriteName(QStringLiteral("robert"));
        RunWriter<TSQLSvr2005UserScript>(Text, QStringLiteral("user changing its login is altered"), Row, &Bob,
                                         [&](auto& W) { return W.DescribeAlterUser(&Other, false); });
    }

    // The 2005 role class serves both branches below, so the 2000 role writer is given it too.
    TSQL2005Role Readers;
    Readers.WriteName(QStringLiteral("Readers"));
    Readers.Principal = QStringLiteral("dbo");
    Readers.WriteUsers({QStringLiteral("ann"), QStringLiteral("O'Hara")});
    // No member is shared with Readers: carl has to go, and ann and O'Hara have to come in.
    TSQL2005Role OldReaders;
    OldReaders.WriteName(QStringLiteral("Readers"));
    OldReaders.WriteUsers({QStringLiteral("carl")});
    TSQL2005Role App;
    App.WriteName(QStringLiteral("Billing"));
    App.AppRole = true;
    App.Password = QStringLiteral("Pa'ss");
    App.DefaultSchema = QStringLiteral("Sales");
    if (Is2000(Row)) {
        RunWriter<TSQLSvrRoleScript>(Text, QStringLiteral("role with members"), Row, &Readers, Describe);
        RunWriter<TSQLSvrRoleScript>(Text, QStringLiteral("application role"), Row, &App, Describe);
        RunWriter<TSQLSvrRoleScript>(Text, QStringLiteral("role drop"), Row, &Readers,
                                     [&](auto& W) { return W.DescribeDrop(&Readers); });
    } else {
        RunWriter<TSQLSvr2005RoleScript>(Text, QStringLiteral("role with members"), Row, &Readers, Describe);
        RunWriter<TSQLSvr2005RoleScript>(Text, QStringLiteral("application role"), Row, &App, Describe);
        RunWriter<TSQLSvr2005RoleScript>(Text, QStringLiteral("role drop"), Row, &Readers,
                                         [&](auto& W) { return W.DescribeDrop(&Readers); });
    }
    // Outside the branch on purpose of coverage: TSQLSvrRoleScript handles the member change at
    // every level, also where the 2005 writer did the other role cases.
    RunWriter<TSQLSvrRoleScript>(Text, QStringLiteral("members replaced as a whole"), Row, &Readers,
                                 [&](auto& W) { return W.Describe_AlterRoleUsers(&OldReaders); });
    EXPECT_GOLDEN(QStringLiteral("sqlserver"),
                  QStringLiteral("principals_users_%1.sql").arg(QString::fromStdString(Row.Name)), Text);
}

// Every row needs two golden files, one for schemas and logins and one for users and roles.
INSTANTIATE_TEST_SUITE_P(Modes, SqlPrincipalScripts, ::testing::ValuesIn(ModeLevels()), RowName);

TEST(SqlPrincipalScriptsChecks, LoginWithoutNameOrCredentialWritesNothing) {
    TRig<TSQLSvrLoginScript> Rig;
    TSQL2005Login Empty;
    auto W = Rig.For(&Empty);
    // A login without a name is skipped quietly: the call succeeds and the script stays empty.
    EXPECT_TRUE(W->Describe());
    EXPECT_TRUE(W->Script().isEmpty());
    TSQLLogin Old;
    // The older login class is refused outright, unlike the nameless login above.
    EXPECT_FALSE(Rig.For(&Old)->Describe());
}

TEST(SqlPrincipalScriptsChecks, A2000WriterDelegatesLaterTargetsInScripterMode) {
    TRig<TSQLSvrUserScript> Rig(gsmScripter, sv16);
    TSQL2005User Bob;
    Bob.WriteName(QStringLiteral("bob"));
    auto W = Rig.For(&Bob);
    W->ShowHints = W->ShowPrint = false;
    // The result is false although a statement was produced, and it lands in PreTransScript. A
    // caller that stops at false would miss it.
    EXPECT_FALSE(W->Describe());
    EXPECT_EQ(W->PreTransScript(),
              (QStringList{QStringLiteral("CREATE USER [bob] WITHOUT LOGIN"), QStringLiteral("GO")}));
}

TEST(SqlPrincipalScriptsChecks, IgnoredUsersAndRolesWriteNothing) {
    TRig<TSQLSvrUserScript> Rig(gsmDisplay, sv8);
    Rig.Options->ReadCompareOptions()->SetIgnoreUsers(true);
    Rig.Options->ReadCompareOptions()->SetIgnoreRoles(true);
    TSQLUser Bob;
    Bob.WriteName(QStringLiteral("bob"));
    TSQLRole Readers;
    Readers.WriteName(QStringLiteral("Readers"));
    auto U = Rig.For(&Bob);
    EXPECT_FALSE(U->Describe());
    EXPECT_FALSE(U->DescribeDrop(&Bob));
    // Options belong to a rig, so those set on the user rig do not reach this one and the role
    // option has to be set again.
    TRig<TSQLSvrRoleScript> RoleRig(gsmDisplay, sv8);
    RoleRig.Options->ReadCompareOptions()->SetIgnoreRoles(true);
    auto R = RoleRig.For(&Readers);
    EXPECT_FALSE(R->Describe());
    EXPECT_TRUE(U->Script().isEmpty());
    EXPECT_TRUE(R->Script().isEmpty());
}
