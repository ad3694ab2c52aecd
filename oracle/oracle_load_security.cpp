#include "oracle/oracle_load.h"

#include "core/base/errors.h"
#include "core/model/base_list.h"
#include "oracle/oracle_physical_connect.h"
#include "platform/dac/db_error.h"
#include "platform/dac/db_query.h"
#include "schema/oracle/oracle_schema.h"
#include "schema/oracle/oracle_security.h"

#include <QHash>

namespace {

const QString KUsers = QStringLiteral("Loading Users");
const QString KRoles = QStringLiteral("Loading Roles");
const QString KPermissions = QStringLiteral("Loading Permissions");

TUserStatus UserStatusOf(const QString& Text) {
    if (Text == u"OPEN") return usOpen;
    if (Text == u"EXPIRED") return usExpired;
    if (Text == u"LOCKED") return usLocked;
    // EXPIRED & LOCKED, LOCKED(TIMED), EXPIRED(GRACE) & LOCKED ...
    return usExpiredLocked;
}

void ReadCreated(TBaseObject* Object, TDbQuery& Q, int I) {
    if (Q.Field(I).IsNull()) return;
    try {
        Object->Modified = Q.Field(I).AsDateTime();
    } catch (const EDbError& E) {
        // an unreadable time leaves the object's own
        LogSkipped("reading a creation time", E);
    }
}

// Columns 0 to 6: user_id, username, password, created, account_status, default_tablespace,
// temporary_tablespace.
std::unique_ptr<TOracleUser> ReadUser(const TOracleRead& R) {
    auto User = std::make_unique<TOracleUser>();
    User->UseOraName = true;
    User->ID = R.Int(0, 0, QStringLiteral("User ID is null"));
    User->WriteName(R.Str(1, QStringLiteral("Username is null")));
    User->Password = R.IsNull(2) ? OraclePlaceholderPassword() : R.Str(2);
    ReadCreated(User.get(), R.Q, 3);
    User->Status = UserStatusOf(R.Str(4));
    User->DefaultSchema = R.Str(5);
    User->TempSchema = R.Str(6);
    return User;
}

// From the current row on, while the rows carry the ID: the granted roles in columns First to First + 2.
// The cursor stays on the first row of the next group.
void ReadAssignedRoles(const TOracleRead& R, int ID, int First, TBaseList* Roles, const QString& IDMsg) {
    while (!R.Q.Eof() && R.Int(0, 0, IDMsg) == ID) {
        if (!R.IsNull(First)) {
            auto* Role = new TOracleAssignedRole;
            Role->Role = R.Str(First, QStringLiteral("Assigned role is null"));
            Role->AdminOption = R.Str(First + 1, QStringLiteral("Role admin option is null")) == u"YES";
            Role->Default = R.Str(First + 2, QStringLiteral("Role default is null")) == u"YES";
            Roles->Add(Role);
        }
        R.Q.Next();
    }
}

} // namespace

bool TOracleLoad::LoadUsers() {
    if (PhysicalConnect->IsStopLoad(QStringLiteral("Users"))) return true;
    TOracleSchema* S = OracleSchema();
    if (!S->SelectAnyDictionary && !S->DBARole) return LoadCurrentUser();
    std::unique_ptr<TDbQuery> Quotas;
    try {
        QStringList L{QStringLiteral("Select users.user_id, users.username, users.password,"),
                      QStringLiteral("users.created, users.account_status, users.default_tablespace,"),
                      QStringLiteral("users.temporary_tablespace, users.profile, privs.granted_role,"),
                      QStringLiteral("privs.admin_option, privs.default_role, users.external_name"),
                      QStringLiteral("From sys.dba_users users"),
                      QStringLiteral("Left Join sys.dba_role_privs privs"),
                      QStringLiteral("On users.username = privs.grantee")};
        const QString Filter = ObjFilter(QString(), QStringLiteral("users.username"), QStringLiteral(" WHERE "));
        if (!Filter.isEmpty()) L << Filter;
        L << QStringLiteral("Order by users.username, privs.granted_role");
        TDbQuery& Q = OpenCatalog(L);
        Quotas = PhysicalConnect->CreateQuery();
        Quotas->SQL() = QStringList{QStringLiteral("Select quota.username, quota.tablespace_name, quota.max_bytes"),
                                    QStringLiteral("From sys.dba_ts_quotas quota")};
        if (const QString F = ObjFilter(QString(), QStringLiteral("quota.username"), QStringLiteral(" WHERE "));
            !F.isEmpty())
            Quotas->SQL() << F;
        Quotas->SQL() << QStringLiteral("Order By quota.username, quota.tablespace_name");
        Quotas->Open();
        // by user name: the server's collation need not be ours
        QHash<QString, QList<std::pair<QString, qint64>>> ByUser;
        {
            const TOracleRead QR{*this, *Quotas};
            for (; !Quotas->Eof(); Quotas->Next()) {
                const QString User = QR.Str(0, QStringLiteral("Quota username is null"));
                ByUser[User].append({QR.Name(1, QStringLiteral("Quota tablespace is null")),
                                     QR.Int64(2, 0, QStringLiteral("Quota maxsize is null"))});
            }
        }
        Quotas->Close();
        Quotas.reset();
        const TOracleRead R{*this, Q};
        int Count = 0;
        int Total = 500;
        while (!Q.Eof()) {
            if (RowProgress(KUsers, ++Count, Total, false)) return false;
            std::unique_ptr<TOracleUser> User = ReadUser(R);
            User->Profile = R.Str(7);
            User->ExternalName = R.Str(11);
            for (const auto& [Tablespace, Bytes] : ByUser.value(User->ReadName())) {
                auto* Quota = new TOracleQuota;
                Quota->Tablespace = Tablespace;
                Quota->MaxSize = Bytes;
                User->Quotas()->Add(Quota);
            }
            ReadAssignedRoles(R, User->ID, 8, User->AssignedRoles(), QStringLiteral("User ID is null"));
            S->Users()->Add(User.release());
        }
        return !CancelProcess(KUsers, 100, 100);
    } catch (const std::exception& E) {
        CloseQuietly(Quotas.get());
        return FamilyFailed(E, QStringLiteral("Load users"));
    }
}

bool TOracleLoad::LoadCurrentUser() {
    try {
        // no password is readable here: the user takes the placeholder, as for a NULL one
        TDbQuery& Q =
            OpenCatalog({QStringLiteral("Select users.user_id, users.username, null as password,"),
                         QStringLiteral("users.created, users.account_status, users.default_tablespace,"),
                         QStringLiteral("users.temporary_tablespace, "), QStringLiteral("users.external_name"),
                         QStringLiteral("From sys.user_users users"), QStringLiteral("Order by users.username")});
        const TOracleRead R{*this, Q};
        int Count = 0;
        int Total = 500;
        for (; !Q.Eof(); Q.Next()) {
            if (RowProgress(KUsers, ++Count, Total, false)) return false;
            std::unique_ptr<TOracleUser> User = ReadUser(R);
            User->ExternalName = R.Str(7);
            OracleSchema()->Users()->Add(User.release());
        }
        return true;
    } catch (const std::exception& E) {
        return FamilyFailed(E, QStringLiteral("Load users"));
    }
}

bool TOracleLoad::LoadRoles() {
    if (PhysicalConnect->IsStopLoad(QStringLiteral("Roles"))) return true;
    TOracleSchema* S = OracleSchema();
    if (!S->SelectAnyDictionary && !S->DBARole) return true;
    try {
        TDbQuery& Q = OpenCatalog(
            {QStringLiteral("Select roles.user#, roles.name, roles.password, roles.ctime,"),
             QStringLiteral("privs.granted_role, privs.admin_option, privs.default_role"),
             QStringLiteral("From sys.user$ roles"), QStringLiteral("Inner Join sys.dba_roles filter"),
             QStringLiteral("On roles.name = filter.role"), QStringLiteral("Left Join sys.dba_role_privs privs"),
             QStringLiteral("On roles.name = privs.grantee"),
             QStringLiteral("Order By roles.name, privs.granted_role")});
        const TOracleRead R{*this, Q};
        int Count = 0;
        int Total = 500;
        while (!Q.Eof()) {
            if (RowProgress(KRoles, ++Count, Total, false)) return false;
            auto Role = std::make_unique<TOracleRole>();
            Role->UseOraName = true;
            Role->ID = R.Int(0, 0, QStringLiteral("Role ID is null"));
            Role->WriteName(R.Str(1, QStringLiteral("Role name is null")));
            Role->Password = R.Str(2);
            ReadCreated(Role.get(), Q, 3);
            ReadAssignedRoles(R, Role->ID, 4, Role->AssignedRoles(), QStringLiteral("Role ID is null"));
            S->Roles()->Add(Role.release());
        }
    } catch (const std::exception& E) {
        // roles only help the scripts; the rest of the load stands without them
        CloseQuietly(PhysicalConnect->Q());
        AddAlert(ExceptionText(E), esBad, QStringLiteral("Load Roles"));
    }
    return !CancelProcess(KRoles, 100, 100);
}

bool TOracleLoad::LoadPermissions() {
    TOracleSchema* S = OracleSchema();
    if (!S->SelectAnyDictionary && !S->DBARole) return !CancelProcess(KPermissions, 100, 100);
    TBaseList Pending(QStringLiteral("Permissions"), TOraclePermission::StaticClass());
    Pending.OwnsObjects = true;
    try {
        const QString Owners = ObjFilter(QString(), QStringLiteral("privs.owner"), QStringLiteral("WHERE "));
        QStringList L{QStringLiteral("Select privs.grantee, privs.owner, privs.table_name, privs.grantor, "
                                     "privs.privilege, privs.grantable, privs.hierarchy, null as column_name"),
                      QStringLiteral("From dba_tab_privs privs")};
        if (!Owners.isEmpty()) L << Owners;
        L << QStringLiteral("Union All Select privs.grantee, privs.owner, privs.table_name, privs.grantor, "
                            "privs.privilege, privs.grantable, null as hierarchy, privs.column_name")
          << QStringLiteral("From dba_col_privs privs");
        if (!Owners.isEmpty()) L << Owners;
        TDbQuery& Q = OpenCatalog(L);
        int Row = 0;
        int Total = 500;
        {
            const TOracleRead R{*this, Q};
            for (; !Q.Eof(); Q.Next()) {
                if (RowProgress(KPermissions, ++Row, Total, false)) return false;
                auto* P = new TOraclePermission;
                P->User = R.Str(0, QStringLiteral("Grantee is null"));
                P->Owner = R.Name(1, QStringLiteral("Owner is null"));
                P->Name = R.Name(2, QStringLiteral("Owner name is null"));
                P->Grantor = R.Str(3);
                P->ActionName = R.Str(4, QStringLiteral("Privilege is null"));
                P->ProtectType = R.Str(5, QStringLiteral("Grantable is null")) == u"YES" ? 204 : 205;
                P->Hierarchy = R.Is(6, "YES");
                P->Column = R.Str(7);
                Pending.Add(P);
            }
        }
        QStringList Sys{QStringLiteral("Select privs.grantee, privs.privilege, privs.admin_option"),
                        QStringLiteral("From sys.dba_sys_privs privs")};
        if (const QString F = ObjFilter(QString(), QStringLiteral("privs.grantee"), QStringLiteral("WHERE "));
            !F.isEmpty())
            Sys << F;
        TDbQuery& SQ = OpenCatalog(Sys);
        {
            const TOracleRead R{*this, SQ};
            for (; !SQ.Eof(); SQ.Next()) {
                if (RowProgress(KPermissions, ++Row, Total, false)) return false;
                // kept unattached: no object's display name is the bare grantee
                auto* P = new TOraclePermission;
                P->User = R.Str(0, QStringLiteral("Grantee is null"));
                P->Name = P->User;
                P->ActionName = R.Str(1, QStringLiteral("Privilege is null"));
                P->ProtectType = R.Str(2) == u"YES" ? 204 : 205;
                Pending.Add(P);
            }
        }
        SQ.Close();
        Pending.Sort(&TOraclePermission::TempSortPermission);
        // the walk takes every permission it attaches out of the list; the rest go with it
        Pending.OwnsObjects = false;
        S->BaseListLoop(&TOraclePermission::AssignPermissions, &Pending, nullptr);
        Pending.OwnsObjects = true;
    } catch (const std::exception& E) {
        Pending.OwnsObjects = true;
        CloseQuietly(PhysicalConnect->Q());
        AddAlert(ExceptionText(E), esBad,
                 QStringLiteral("Permissions not available. Please ensure your access has sufficient privileges."));
        return true;
    }
    return !CancelProcess(KPermissions, 100, 100);
}
