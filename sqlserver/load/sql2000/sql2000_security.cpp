// The 7.0/2000 user-defined types, users and roles.

#include "sqlserver/load/sql_load.h"

#include "core/base/sql_literals.h"
#include "core/model/base_schema.h"
#include "core/model/general_definition.h"
#include "platform/dac/db_query.h"
#include "schema/sqlserver/sqlserver_code.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "schema/sqlserver/sqlserver_security.h"
#include "sqlserver/load/sql_type_names.h"

// Runs a count query, hands the number back in Total for the progress display and tells whether it
// is zero. An empty result counts as zero. The query is closed before returning, so the caller can
// open its main query next. If OpenQ throws, the close is skipped and is left to the caller.
bool TSQLLoad::CountIsZero2000(const QString& CountSQL, int& Total) {
    TDbQuery* Count = OpenQ({CountSQL});
    Total = Count->Eof() ? 0 : ColInt(0);
    CloseQ();
    return Total == 0;
}

bool TSQLLoad::FetchUDTs() {
    return RunFamilyFrame(1933, QStringLiteral("User Defined Type"), QStringLiteral("UDTs"), [this] {
        auto* S = dynamic_cast<TSQLSvrBaseSchema*>(Schema());
        int Total = 0;
        // A user-defined type is one whose xusertype differs from its base xtype. The count is
        // taken before the object filter is applied, so Total can exceed the number of rows read
        // below.
        if (CountIsZero2000(QStringLiteral("select Count(*) From dbo.systypes WITH (NOLOCK) Where systypes.xtype <> "
                                           "systypes.xusertype and systypes.xusertype = systypes.usertype "),
                            Total))
            return true;
        // Fields are read by position further down: 3 is the base type, 4 to 6 are length,
        // precision and scale, 7 is nullability, 8 and 9 are the default and rule ids. A new
        // column has to go at the end or the indexes must be changed with it.
        QStringList Lines{
            QString(),
            QStringLiteral(
                "Select systypes.xusertype as id, systypes.name as systypes, User_Name(systypes.uid) as owner,"),
            QStringLiteral("systypes.xtype as basetype, systypes.length, systypes.prec, systypes.scale,"),
            QStringLiteral(
                "systypes.allownulls as isnullable, systypes.tdefault as defaultid, systypes.domain as ruleid"),
            QStringLiteral("From dbo.systypes WITH (NOLOCK)"),
            QStringLiteral("Where systypes.xtype <> systypes.xusertype And systypes.xusertype = systypes.usertype")};
        // Joined with AND because a Where clause is already there, and added before the Order By
        // line so that the statement stays valid.
        AddObjectFilter(Lines, QStringLiteral("systypes.name"), QStringLiteral("User_Name(systypes.uid)"),
                        QStringLiteral(" AND "));
        Lines << QStringLiteral("Order By systypes.xusertype");
        TDbQuery* Query = OpenQ(Lines);
        bool Result = true;
        for (int K = 1; !Query->Eof(); ++K, Query->Next()) {
            if (K % 10 == 0 && CancelProcess(QStringLiteral("Loading User Defined Data Types"), K, Total)) {
                // A break instead of a return, because AssignUDTToObjects after the loop must
                // still run for the types read so far.
                Result = false;
                break;
            }
            auto Type = std::make_unique<TSQL2000UDT>();
            Type->ParentSchema = S;
            Type->HasExtDef = true;
            ReadObjectRow(Type.get(), QStringLiteral("User Defined Type"), 0);
            // Read after ReadObjectRow has filled the object; the alerts below use it to say which
            // type is affected.
            const QString Name = Type->ReadName();
            Type->BaseType =
                SQLSystemTypeName(IntOr(3, -1, esBad, QStringLiteral("Data Type Value is Null for UDT %1").arg(Name)));
            // Character types are described by their length alone, so precision and scale are
            // forced to 0 for them and taken from the row for the others.
            const bool Chars = SQLIsCharType(Type->BaseType);
            Type->Precision = Chars ? 0 : ColInt(5);
            Type->Scale = Chars ? 0 : ColInt(6);
            Type->SetRawSize(ColInt(4));
            Type->Nullable = BoolOr(7, false, esBad, QStringLiteral("Nullable State is Null for UDT %1").arg(Name));
            Type->WriteDefaultName(QString());
            Type->RuleName.clear();
            const QString DefaultID = ColText(8);
            // An empty id or "0" means no default is bound. Otherwise the id is looked up among
            // the defaults already loaded, so these have to come first. When it is not found, the
            // name stays empty, as set above. Rules are handled the same way below.
            if (!DefaultID.isEmpty() && DefaultID != QLatin1String("0")) {
                if (TBaseObject* Default = ObjectWithID(S->ReadDefaults(), DefaultID.toInt())) {
                    Type->WriteDefaultName(Default->ReadName());
                    Type->WriteDefaultOwner(Default->ReadOwner());
                    Type->DefaultID = Default->ID;
                }
            }
            const QString RuleID = ColText(9);
            if (!RuleID.isEmpty() && RuleID != QLatin1String("0")) {
                if (TBaseObject* Rule = ObjectWithID(S->ReadRules(), RuleID.toInt())) {
                    Type->RuleName = Rule->ReadName();
                    Type->RuleOwner = Rule->ReadOwner();
                    Type->RuleID = Rule->ID;
                }
            }
            Type->Definition.clear();
            Type->SystemObject = false;
            S->UDTs()->Add(Type.release());
        }
        // The columns learn their types also after a stop.
        S->AssignUDTToObjects(true);
        return Result;
    });
}

// Loads database users with their logins. A stop returns false, and users added before it stay in
// the schema.
bool TSQLLoad::FetchUsers() {
    return RunFamilyFrame(1934, QString(), QStringLiteral("Users"), [this] {
        auto* S = dynamic_cast<TBaseSchema*>(Schema());
        int Total = 0;
        if (CountIsZero2000(QStringLiteral("select Count(*) From dbo.sysusers WITH (NOLOCK) Where sysusers.islogin = 1 "
                                           "And sysusers.hasdbaccess = 1 And sysusers.isaliased = 0 "),
                            Total))
            return true;
        // The left join keeps a user whose sid has no entry in syslogins; its loginname is then
        // null and reads as empty.
        TDbQuery* Query =
            OpenQ({QStringLiteral("Select users.uid, users.name as username, logins.loginname"),
                   QStringLiteral("From dbo.sysusers users WITH (NOLOCK)"),
                   QStringLiteral("Left Join master.dbo.syslogins logins WITH (NOLOCK)"),
                   QStringLiteral("On users.sid = logins.sid"),
                   QStringLiteral("Where users.islogin = 1 And users.hasdbaccess = 1 And users.isaliased = 0"),
                   QStringLiteral("Order By users.uid")});
        static const QStringList KBuiltIn{"sa", "guest", "sys", "information_schema"};
        for (int K = 1; !Query->Eof(); Query->Next()) {
            if (K % 10 == 0 && CancelProcess(QStringLiteral("Loading Users"), K, Total)) return false;
            const QString Login = ColText(2);
            // The test is on the login, not on the user name, and ignores case: user dbo mapped to
            // login SA is skipped.
            if (KBuiltIn.contains(Login.toLower())) continue;
            auto User = std::make_unique<TSQLUser>();
            User->Definition.clear();
            User->WriteOwner(QString());
            User->ID = ColInt(0);
            User->WriteName(ColText(1));
            // A user without a known login gets a login named like the user, so the name must be
            // written before this line.
            User->ReadLogin()->WriteName(Login.isEmpty() ? User->ReadName() : Login);
            S->Users()->Add(User.release());
            // Counted here and not in the loop header, so skipped built-in logins do not move the
            // progress figure.
            ++K;
        }
        return true;
    });
}

// The query gives one row per role and member, and this folds them into one role object. A role
// with members Ann and Bob comes as two rows: the first creates the role with Ann, the second adds
// Bob.
bool TSQLLoad::FetchRoles() {
    return RunFamilyFrame(1928, QString(), QStringLiteral("Roles"), [this] {
        auto* S = dynamic_cast<TBaseSchema*>(Schema());
        int Total = 0;
        if (CountIsZero2000(QStringLiteral("select Count(*) From dbo.sysusers WITH (NOLOCK) Where sysusers.issqlrole = "
                                           "1 or sysusers.isapprole = 1 "),
                            Total))
            return true;
        // The conditions on users stand in the join and not in a Where clause. A member that fails
        // them gives a null name, and the role's row survives. Ordering by uid keeps the rows of
        // one role together, which the comparison with Last depends on.
        TDbQuery* Query =
            OpenQ({QStringLiteral("Select roles.name as role, roles.isapprole, users.name as username"),
                   QStringLiteral("From dbo.sysusers roles WITH (NOLOCK)"),
                   QStringLiteral("Left Outer Join dbo.sysmembers WITH (NOLOCK)"),
                   QStringLiteral("On roles.uid = sysmembers.groupuid"),
                   QStringLiteral("Left Outer Join dbo.sysusers users WITH (NOLOCK)"),
                   QStringLiteral("On users.uid = sysmembers.memberuid"),
                   QStringLiteral("And users.islogin = 1 And users.hasdbaccess = 1 And users.isaliased = 0"),
                   QStringLiteral("Order By roles.uid")});
        static const QStringList KFixed{"db_accessadmin",    "db_owner",          "public",
                                        "db_securityadmin",  "db_datawriter",     "db_ddladmin",
                                        "db_denydatareader", "db_denydatawriter", "db_backupoperator",
                                        "db_datareader"};
        TRole* Last = nullptr;
        for (int K = 1; !Query->Eof(); Query->Next()) {
            if (K % 10 == 0 && CancelProcess(QStringLiteral("Loading Roles"), K, Total)) return false;
            const QString Name = ColText(0);
            // Fixed roles are skipped without touching Last or K.
            if (KFixed.contains(Name.toLower())) continue;
            const QString Member = ColText(2);
            // Only the previous role is compared, so this works because equal names arrive next to
            // each other.
            if (!Last || Name != Last->ReadName()) {
                auto Role = std::make_unique<TSQLRole>();
                Role->Definition.clear();
                Role->WriteName(Name);
                Role->WriteOwner(QString());
                Role->AppRole = ColInt(1) != 0;
                if (!Member.isEmpty()) Role->WriteUsers({EscapeQuotes(Member, false)});
                // Taken before release(), which empties the unique_ptr. Last does not own the
                // role; the schema's list does.
                Last = Role.get();
                S->Roles()->Add(Role.release());
                ++K;
            } else if (!Member.isEmpty()) {
                // Members are escaped the same way as in the first row, and the whole list is
                // written back with the new name at the end.
                Last->WriteUsers(Last->Users() + QStringList{EscapeQuotes(Member, false)});
            }
        }
        return true;
    });
}
