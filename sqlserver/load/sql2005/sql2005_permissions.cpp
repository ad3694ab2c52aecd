// Permissions on every securable, each hung on the loaded object it concerns; one whose object is not loaded is
// dropped.

#include "sqlserver/load/sql2005/sql2005_security_lists.h"
#include "sqlserver/load/sql2005_levels.h"
#include "sqlserver/load/sql2005_load.h"

#include "connect/load_support.h"
#include "core/model/base_table.h"
#include "core/model/column.h"
#include "core/options/compare_options.h"
#include "core/options/options.h"
#include "platform/dac/db_query.h"
#include "schema/sqlserver/sqlserver_code.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "schema/sqlserver/sqlserver_security.h"
#include "sqlserver/connect/sql_physical_connect.h"

#include <memory>

namespace {

// The permission list of an item that can receive one: definitions, sequences and full-text catalogs.
TBaseList* PermissionsOf(TPersistent* Item) {
    if (auto* D = dynamic_cast<TGeneralDefinition*>(Item)) return D->Permissions();
    if (auto* Q = dynamic_cast<TSequence*>(Item)) return Q->Permissions();
    if (auto* C = dynamic_cast<TSQLCatalog*>(Item)) return C->Permissions();
    return nullptr;
}

int ObjectIDOf(TPersistent* Item) {
    if (auto* O = dynamic_cast<TBaseObject*>(Item)) return O->ID;
    return -1;
}

bool IgnoresUserOnlyPermissions(const TOptions* Options) {
    const auto* C = Options ? dynamic_cast<const TSQLSvrCompareOptions*>(Options->ReadCompareOptions()) : nullptr;
    return C && C->IgnoreUserOnlyPermissions();
}

} // namespace

bool TSQL2005Load::AttachPermission(std::unique_ptr<TSQL2005Permission>& Permission, const QString& OwnerClass,
                                    bool IncludeOwner, TBaseList* List, int ID) {
    Trace(3157);
    if (!OwnerClass.isEmpty()) Permission->OwnerClass = OwnerClass;
    Permission->IncludeOwner = IncludeOwner;
    if (!List) return false;
    for (int I = 0; I < List->Count(); ++I) {
        TPersistent* Item = List->Items(I);
        TBaseList* Into = PermissionsOf(Item);
        if (!Into || ObjectIDOf(Item) != ID) continue;
        Into->Add(Permission.release());
        return true;
    }
    return false;
}

bool TSQL2005Load::FetchPermissions() {
    TSQLSvrBaseSchema* S = SQLSchemaOf(*this);
    if (!S) return false;
    TSQLFamilyQuery F;
    F.Code = 3158;
    F.AlertName = QStringLiteral("Permissions");
    F.ProgressText = QStringLiteral("Loading Permissions");
    F.CountSQL = QStringLiteral("select Count(*) From sys.database_permissions WITH (NOLOCK)");
    F.Lines = {QStringLiteral("Select dp.class, IsNull(dp.type, ''), IsNull(dp.state, ''),"),
               QStringLiteral("dp.grantee_principal_id, IsNull(u.type, ''), IsNull(u.name, '') as user_name,"),
               QStringLiteral("dp.major_id, IsNull(mu.type, '') as muser_type, dp.minor_id,"),
               QStringLiteral("IsNull(o.type, '') as object_type,"),
               QStringLiteral("IsNull(Case When o.type = N'V ' and dp.minor_id > 0 Then (Select c.name From "
                              "sys.all_columns c WITH (NOLOCK) Where c.object_id = dp.major_id And c.column_id = "
                              "dp.minor_id) Else '' End, '') as view_column,"),
               QStringLiteral("dp.permission_name, dp.state_desc"),
               QStringLiteral("From sys.database_permissions dp WITH (NOLOCK)"),
               QStringLiteral("Left Join sys.database_principals u WITH (NOLOCK)"),
               QStringLiteral("On dp.grantee_principal_id = u.principal_id"),
               QStringLiteral("Left Join sys.database_principals mu WITH (NOLOCK)"),
               QStringLiteral("On dp.class = 4 And dp.major_id = mu.principal_id"),
               QStringLiteral("Left Join sys.all_objects o WITH (NOLOCK)"),
               QStringLiteral("On dp.major_id = o.object_id"),
               QStringLiteral("Where dp.major_id >= 0")};
    if (IgnoresUserOnlyPermissions(LoadOptions))
        F.Lines << QStringLiteral("      and IsNull(u.type, '')  IN ('A', 'R', 'X')");
    F.OrderBy = QStringLiteral("Order By dp.class, o.type, dp.major_id, dp.minor_id");
    return RunFamily(F, [this, S] {
        auto P = std::make_unique<TSQL2005Permission>();
        P->ActionName = TextOr(11, QString(), esBad, QStringLiteral("ActionName is Null in Permission")).trimmed();
        P->User = ColText(5);
        const QString State = ColText(2);
        if (State.startsWith(u'D'))
            P->ProtectType = 206;
        else if (State.startsWith(u'G'))
            P->ProtectType = 205;
        else if (State.startsWith(u'W'))
            P->ProtectType = 204;
        const int Major = ColInt(6);
        P->ID = Major;
        switch (ColInt(0)) {
        case 0: {
            P->DatabasePermission = true;
            P->IncludeOwner = false;
            P->ID = ColInt(3);
            const QString Grantee = ColText(4).trimmed();
            if (Grantee == u"R" || Grantee == u"A") {
                AttachPermission(P, QString(), false, S->Roles(), P->ID);
            } else {
                TBaseList* Users = S->Users();
                for (int I = 0; I < Users->Count(); ++I) {
                    auto* User = dynamic_cast<TBaseUser*>(Users->Items(I));
                    if (User && User->ID == P->ID) {
                        User->Permissions()->Add(P.release());
                        break;
                    }
                }
            }
            break;
        }
        case 1: {
            P->OwnerClass = QStringLiteral("OBJECT");
            P->IncludeOwner = true;
            const QString Type = ColText(9).trimmed();
            static const QStringList FunctionTypes{"AF", "TF", "FN", "IF", "FS", "FT"};
            if (FunctionTypes.contains(Type)) {
                AttachPermission(P, QStringLiteral("OBJECT"), true, S->Functions(), Major);
            } else if (Type == u"SQ") {
                AttachPermission(P, QString(), true, SvrList(S, &TSQLSvrSchema::ReadQueues), Major);
            } else if (Type == u"P" || Type == u"PC") {
                AttachPermission(P, QString(), true, S->Procedures(), Major);
            } else if (Type == u"SO") {
                AttachPermission(P, QString(), true, S->Sequences(), Major);
            } else if (Type == u"SN") {
                AttachPermission(P, QString(), true, S->Synonyms(), Major);
            } else if (Type == u"U" || Type == u"S") {
                TBaseList* Tables = S->Tables();
                for (int I = 0; I < Tables->Count(); ++I) {
                    auto* Table = dynamic_cast<TBaseTable*>(Tables->Items(I));
                    if (!Table || Table->ID != Major) continue;
                    const int Minor = ColInt(8);
                    if (Minor > 0) {
                        TBaseList* Columns = Table->Columns();
                        for (int C = 0; C < Columns->Count(); ++C) {
                            auto* Column = dynamic_cast<TColumn*>(Columns->Items(C));
                            if (Column && Column->ColPos == Minor) {
                                P->Column = Column->ColName;
                                break;
                            }
                        }
                    }
                    Table->Permissions()->Add(P.release());
                    break;
                }
            } else if (Type == u"V") {
                TBaseList* Views = S->Views();
                for (int I = 0; I < Views->Count(); ++I) {
                    auto* View = dynamic_cast<TGeneralDefinition*>(Views->Items(I));
                    if (!View || View->ID != Major) continue;
                    P->Column = ColText(10);
                    View->Permissions()->Add(P.release());
                    break;
                }
            }
            break;
        }
        case 4: {
            P->IncludeOwner = false;
            const QString Type = ColText(7).trimmed();
            if (Type == u"R")
                AttachPermission(P, QStringLiteral("ROLE"), false, S->Roles(), Major);
            else if (Type == u"A")
                AttachPermission(P, QStringLiteral("APPLICATION ROLE"), false, S->Roles(), Major);
            else
                AttachPermission(P, QStringLiteral("USER"), false, S->Users(), Major);
            break;
        }
        case 6:
            AttachPermission(P, QStringLiteral("TYPE"), true, S->UDTs(), Major);
            break;
        case 23:
            AttachPermission(P, QStringLiteral("FULLTEXT CATALOG"), false, S->Catalogs(), Major);
            break;
        default:
            if (const TSecurableClass* C = FindSecurableClass(ColInt(0)))
                AttachPermission(P, QLatin1String(C->OwnerClass), C->IncludeOwner, SvrList(S, C->List), Major);
            break;
        }
        // A permission no object took is freed with P.
    });
}
