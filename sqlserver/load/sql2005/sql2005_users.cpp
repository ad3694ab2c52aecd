// Database users with the server logins they map to, and database and application roles with their members.

#include "core/base/errors.h"
#include "sqlserver/load/sql2005_levels.h"
#include "sqlserver/load/sql2005_load.h"

#include "connect/load_support.h"
#include "core/base/sql_literals.h"
#include "platform/dac/db_error.h"
#include "platform/dac/db_query.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "schema/sqlserver/sqlserver_security.h"
#include "sqlserver/connect/sql_physical_connect.h"

#include <memory>

namespace {

// The principal type letter of the catalog; any other letter leaves Type as it was.
void MapUserType(const QString& Letter, TUserType& Type) {
    if (Letter == u"S")
        Type = utSQL;
    else if (Letter == u"U")
        Type = utWinUser;
    else if (Letter == u"G")
        Type = utWinGroup;
    else if (Letter == u"C")
        Type = utCert;
    else if (Letter == u"K")
        Type = utKey;
}

// A NULL leaves Target as it was, so a start value survives. It takes the field itself, which lets
// ReadLoginRow use it on the second query, while the Col and IfNotNull helpers go by column index
// on the loader's own query.
void TextIfThere(const TDbField& F, QString& Target) {
    if (!F.IsNull()) Target = F.AsString();
}

// The name is lowered before the comparison, so INFORMATION_SCHEMA and Guest match too. An empty
// name gives false, which lets a row with a NULL name go on to the alert in FetchUsers.
bool IsPassedOverUser(const QString& Name) {
    const QString Lower = Name.toLower();
    return Lower == u"dbo" || Lower == u"guest" || Lower == u"sys" || Lower == u"information_schema";
}

// Entries must be in lower case, because the lowered name is looked up: DB_Owner becomes db_owner
// and is found. The list holds public as well, so FetchRoles passes it over together with the db_
// roles.
bool IsFixedRole(const QString& Name) {
    static const QStringList Fixed{"db_accessadmin",    "db_owner",          "public",
                                   "db_securityadmin",  "db_datawriter",     "db_ddladmin",
                                   "db_denydatareader", "db_denydatawriter", "db_backupoperator",
                                   "db_datareader"};
    return Fixed.contains(Name.toLower());
}

// Excludes the principals guest, INFORMATION_SCHEMA, sys and the two certificate-based system users.
const QString SystemPrincipals =
    QStringLiteral("And Not ((u.principal_id > 1 and u.principal_id < 5) Or u.principal_id in (16382, 16383))");

} // namespace

// Copies the current row of L into Login and leaves the cursor where it is. Fields are read by
// position, so the indexes must follow the select list of the logins query in FetchUsers: 0 is
// principal_id, 2 name, 4 type, 9 credential_id and 13 is_expiration_checked. Field 1, the sid, is
// not read.
void TSQL2005Load::ReadLoginRow(TDbQuery& L, TSQL2005Login& Login) {
    Login.ID = L.Field(0).IsNull() ? 0 : L.Field(0).AsInteger();
    const TDbField Name = L.Field(2);
    if (Name.IsNull()) {
        Login.WriteName(QString());
        NullCheck(QVariant(), QVariant(), esBad, QStringLiteral("Login Name is Null in %1").arg(Login.ReadName()));
    } else {
        Login.WriteName(Name.AsString());
    }
    if (!L.Field(3).IsNull()) {
        try {
            Login.Modified = L.Field(3).AsDateTime();
        } catch (const EDbError& E) {
            // An unreadable date leaves the login's own.
            LogSkipped("reading a login date", E);
        }
    }
    // A NULL type keeps the login's start value.
    if (!L.Field(4).IsNull()) MapUserType(L.Field(4).AsString(), Login.LoginType);
    TextIfThere(L.Field(5), Login.Language);
    // A NULL counts as enabled and is written as false, unlike the two flags at the end, which
    // keep their start value on NULL.
    Login.Disabled = !L.Field(6).IsNull() && L.Field(6).AsBoolean();
    TextIfThere(L.Field(7), Login.Certificate);
    TextIfThere(L.Field(8), Login.AsymmetricKey);
    if (!L.Field(9).IsNull()) Login.CredentialID = L.Field(9).AsInteger();
    TextIfThere(L.Field(10), Login.Credential);
    TextIfThere(L.Field(11), Login.CredentialIdentity);
    // Both flags come through the outer join to sys.sql_logins, which has rows for SQL logins
    // alone. For a Windows login they are NULL and the start values stand.
    if (!L.Field(12).IsNull()) Login.PolicyChecked = L.Field(12).AsBoolean();
    if (!L.Field(13).IsNull()) Login.ExpirationChecked = L.Field(13).AsBoolean();
}

// Merges two ordered result sets: users sorted by login id and, off Azure, server logins sorted by
// principal_id, with each cursor moving forward once. A user is filled from its own row, then from
// the matching login row, and handed to the schema's list. A cancel or an exception gives false
// but leaves the users added so far in that list.
bool TSQL2005Load::FetchUsers() {
    Trace(3148);
    if (!PhysicalConnect) return false;
    // Passing the family over counts as success, whereas a missing connection or schema returns
    // false.
    if (PhysicalConnect->IsStopLoad(QStringLiteral("Users"))) return true;
    TSQLSvrBaseSchema* S = SQLSchemaOf(*this);
    if (!S) return false;
    const bool Azure = IsAzureLevel(ServerVersion());
    const bool System = LoadSystemDatabases();
    std::unique_ptr<TDbQuery> Logins;
    bool Result = true;
    try {
        QStringList Lines;
        // The row loop reads by position: 0 principal_id, 1 login, 2 name, 3 modify_date, 4
        // IsSystemObject, 5 HasDBAccess, 6 type, 7 Certificate, 8 AsymmetricKey, 9
        // default_schema_name. Both sides of each choice must therefore give the same columns in
        // the same order, which is why Azure selects constants for the certificate and the key.
        Lines << (Azure ? QStringLiteral("Select u.principal_id, u.sid as login, u.name, u.modify_date,")
                        : QStringLiteral("Select u.principal_id, suser_id(suser_sname(u.sid)) as login, u.name, "
                                         "u.modify_date,"))
              << (System ? QStringLiteral("CAST(Case When u.principal_id < 5 Or u.principal_id in (16382, 16383) "
                                          "Then 1 Else 0 End As bit) As IsSystemObject,")
                         : QStringLiteral("CAST(0 As bit) As IsSystemObject,"))
              << QStringLiteral("CAST(Case dp.state When N'G' Then 1 When 'W' Then 1 Else 0 End As bit) As "
                                "HasDBAccess,")
              << (Azure ? QStringLiteral("u.type, '' As Certificate, '' As AsymmetricKey, u.default_schema_name")
                        : QStringLiteral("u.type, c.name As Certificate, ak.name As AsymmetricKey, "
                                         "u.default_schema_name"))
              << QStringLiteral("From sys.database_principals u WITH (NOLOCK)")
              << QStringLiteral("Left Outer Join sys.database_permissions dp WITH (NOLOCK)")
              << QStringLiteral("On u.principal_id = dp.grantee_principal_id And dp.type = N'CO'");
        // These joins supply the aliases c and ak that the select list names off Azure, so the two
        // conditions have to change together.
        if (!Azure)
            Lines << QStringLiteral("Left Outer Join sys.certificates c WITH (NOLOCK)")
                  << QStringLiteral("On u.sid = c.sid")
                  << QStringLiteral("Left Outer Join sys.asymmetric_keys ak WITH (NOLOCK)")
                  << QStringLiteral("On u.sid = ak.sid");
        // These are the letters MapUserType knows. Roles do not come in here; FetchRoles reads
        // them by the types R and A.
        Lines << QStringLiteral("Where u.type in (N'S', N'U', N'G', N'C', N'K')");
        if (System) Lines << SystemPrincipals;
        // The merge below depends on this order. SQL Server sorts NULL first, so users without a
        // login come before the others and do not move the login cursor.
        Lines << QStringLiteral("Order By login, u.name");
        TDbQuery* Query = OpenQ(Lines);
        if (!Azure) {
            // The logins need a query of their own, because the loader's query stays open on the
            // user rows.
            Logins = NewQuery();
            if (!Logins) return false;
            // Sorted by principal_id, the number that suser_id gives for a user's login, so both
            // cursors climb by the same key. Type R, the server roles, is left out.
            Logins->SQL() = QStringList{QStringLiteral("Select l.principal_id, l.sid, l.name, l.modify_date,"),
                                        QStringLiteral("l.type, l.default_language_name, l.is_disabled,"),
                                        QStringLiteral("c.name As Certificate, ak.name As AsymmetricKey,"),
                                        QStringLiteral("cr.credential_id, cr.name as credential_name, "
                                                       "cr.credential_identity,"),
                                        QStringLiteral("sl.is_policy_checked, sl.is_expiration_checked"),
                                        QStringLiteral("From sys.server_principals l WITH (NOLOCK)"),
                                        QStringLiteral("Left Outer Join sys.sql_logins sl WITH (NOLOCK)"),
                                        QStringLiteral("On l.principal_id = sl.principal_id"),
                                        QStringLiteral("Left Outer Join master.sys.certificates c WITH (NOLOCK)"),
                                        QStringLiteral("On l.sid = c.sid"),
                                        QStringLiteral("Left Outer Join master.sys.asymmetric_keys ak WITH (NOLOCK)"),
                                        QStringLiteral("On l.sid = ak.sid"),
                                        QStringLiteral("Left Outer Join master.sys.credentials cr WITH (NOLOCK)"),
                                        QStringLiteral("On l.credential_id = cr.credential_id"),
                                        QStringLiteral("Where l.type != N'R'"),
                                        QStringLiteral("Order By l.principal_id")};
            Logins->Open();
        }
        // The type letter read last stands in for a NULL type.
        TUserType LastType = utSQL;
        // Counter counts the users kept, not the rows: it rises after the name test, and a
        // continue still runs Query->Next(). After the first kept user it is 2, so the next row
        // asks CancelProcess; after the second it is 3 and the question is left out.
        for (int Counter = 1; !Query->Eof(); Query->Next()) {
            if (Counter % 2 == 0 && CancelProcess(QStringLiteral("Loading Users"), Counter, 1)) {
                Result = false;
                break;
            }
            const QString RowName = Query->Field(2).IsNull() ? QString() : ColText(2);
            if (IsPassedOverUser(RowName)) continue;
            ++Counter;
            // The unique_ptr owns the user until the list takes it at the end of the row, so an
            // exception in between frees the half-read object.
            auto User = std::make_unique<TSQL2005User>();
            User->ID = ColInt(0);
            User->WriteName(TextOr(2, QString(), esBad, QStringLiteral("Name is Null in User ID %1").arg(User->ID)));
            IfNotNullDateTime(3, User->Modified);
            User->SystemObject = ColBool(4);
            User->HasDBAccess = ColBool(5);
            if (Query->Field(6).IsNull()) {
                NullCheck(QVariant(), QVariant(), esBad, QStringLiteral("utype is Null in %1").arg(User->ReadName()));
                User->UserType = LastType;
            } else {
                MapUserType(ColText(6), LastType);
                User->UserType = LastType;
            }
            IfNotNullText(7, User->Certificate);
            IfNotNullText(8, User->AsymmetricKey);
            IfNotNullText(9, User->DefaultSchema);
            // Logins is null on Azure, where column 1 holds a sid and not a number. A NULL in that
            // column means the server gave no login id for the sid.
            if (Logins && !Query->Field(1).IsNull()) {
                const int LoginID = ColInt(1);
                // Skips logins that no later user can need, since the login ids of the users do
                // not fall from row to row. The strict comparison keeps the cursor on a match:
                // with logins 1, 259, 265 and users mapped to 259, 259, 265, the second user still
                // finds 259 current and the third moves on to 265.
                while (!Logins->Eof() && Logins->Field(0).AsInteger() < LoginID)
                    Logins->Next();
                // At the end of the logins or on a higher id there is no row for this user, and
                // its login stays as it was created.
                if (!Logins->Eof() && Logins->Field(0).AsInteger() == LoginID) {
                    ReadLoginRow(*Logins, *User->ReadLogin());
                    // A NULL login type keeps the login's start value; a letter read counts as the last one.
                    if (!Logins->Field(4).IsNull()) MapUserType(Logins->Field(4).AsString(), LastType);
                }
            }
            TSQL2005Login* Login = User->ReadLogin();
            // A name shows that a login row was found. The user is then described by that login
            // and drops its own certificate and key names; a user without a login keeps them.
            if (!Login->ReadName().isEmpty()) {
                User->Certificate.clear();
                User->AsymmetricKey.clear();
                // The logins query selects no password, so a SQL login gets a generated one.
                if (Login->LoginType == utSQL) Login->GeneratePassword();
            }
            User->Definition.clear();
            S->Users()->Add(User.release());
        }
    } catch (const std::exception& E) {
        AddAlert(ExceptionText(E), esBad, QStringLiteral("Users"));
        Result = false;
    }
    // Reached after the last row, after a cancel and after an exception alike, so both cursors are
    // closed on each of these paths.
    if (Logins) Logins->Close();
    CloseQ();
    return Result;
}

// The query gives one row for each pair of role and member, and one row with a NULL member for a
// role that has none. Sorting by role id keeps a role's rows together: the first builds the role,
// the rest add members to it.
bool TSQL2005Load::FetchRoles() {
    Trace(3149);
    if (!PhysicalConnect) return false;
    if (PhysicalConnect->IsStopLoad(QStringLiteral("Roles"))) return true;
    TSQLSvrBaseSchema* S = SQLSchemaOf(*this);
    if (!S) return false;
    bool Result = true;
    try {
        QStringList Lines{QStringLiteral("Select r.principal_id, r.name, User_Name(r.owning_principal_id) as "
                                         "owner_name,"),
                          QStringLiteral("r.modify_date, r.type, r.default_schema_name, r.is_fixed_role, u.name as "
                                         "user_name"),
                          QStringLiteral("From sys.database_principals r WITH (NOLOCK)"),
                          QStringLiteral("Left Outer Join sys.database_role_members rm WITH (NOLOCK)"),
                          QStringLiteral("On r.principal_id = rm.role_principal_id"),
                          QStringLiteral("Left Outer Join sys.database_principals u WITH (NOLOCK)"),
                          QStringLiteral("On rm.member_principal_id = u.principal_id")};
        // Extends the join, so system members come back with a NULL name.
        if (!LoadSystemDatabases()) Lines << SystemPrincipals;
        // Where has to follow the optional condition above, which starts with And and continues
        // the On clause. Behind Where, that condition would also remove roles without members,
        // because a test on a NULL u.principal_id is not true.
        Lines << QStringLiteral("Where r.type in (N'R', N'A')") << QStringLiteral("Order By r.principal_id");
        TDbQuery* Query = OpenQ(Lines);
        TSQL2005Role* Last = nullptr;
        int LastID = -1;
        // Works on the current row of the loader's query, so it must run before Query->Next(). A
        // NULL or empty name adds nothing.
        const auto AddMember = [this](TSQL2005Role& Role) {
            if (!Q()->Field(7).IsNull() && !ColText(7).isEmpty()) Role.AddUser(EscapeQuotes(ColText(7), false));
        };
        for (int Counter = 1; !Query->Eof(); Query->Next()) {
            if (Counter % 2 == 0 && CancelProcess(QStringLiteral("Loading Roles"), Counter, 1)) {
                Result = false;
                break;
            }
            // Tested before the grouping, so the member rows of a fixed role are dropped along
            // with it and Last still points to the role before.
            if (IsFixedRole(Query->Field(1).IsNull() ? QString() : ColText(1))) continue;
            const int ID = ColInt(0);
            // With the rows (5, u1), (5, u2), (6, NULL), the first makes role 5 with u1, the
            // second just adds u2, and the third makes role 6 without members. Last is null until
            // the first role exists, so the start value of LastID is not relied on.
            if (Last && ID == LastID) {
                AddMember(*Last);
                continue;
            }
            ++Counter;
            auto Role = std::make_unique<TSQL2005Role>();
            Role->ID = ID;
            Role->WriteName(TextOr(1, QString(), esBad, QStringLiteral("Name is Null in Role ID %1").arg(ID)));
            IfNotNullText(2, Role->Principal);
            IfNotNullDateTime(3, Role->Modified);
            // Type A, an application role, gives true; type R, a database role, gives false.
            Role->AppRole =
                TextOr(4, QString(), esBad, QStringLiteral("AppRole is Null in %1").arg(Role->ReadName())) == u"A";
            IfNotNullText(5, Role->DefaultSchema);
            Role->SystemObject = ColBool(6) || Role->ReadName() == u"public";
            // As with SQL logins, the query reads no password, so an application role is given a
            // generated one.
            if (Role->AppRole) Role->GeneratePassword();
            AddMember(*Role);
            LastID = ID;
            // Taken before release(), which leaves Role empty. The list holds the object from then
            // on, and Last is used to add members from the rows that follow.
            Last = Role.get();
            S->Roles()->Add(Role.release());
        }
    } catch (const std::exception& E) {
        AddAlert(ExceptionText(E), esBad, QStringLiteral("Roles"));
        Result = false;
    }
    CloseQ();
    return Result;
}
