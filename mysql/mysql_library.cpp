/*
 * Fills one TLoadKind with callbacks that create the MySQL connection and loader, apply settings
 * and answer server questions, then registers it for ltMySQL. The callbacks capture nothing and
 * work only on the objects they are given.
 */
#include "mysql/mysql_library.h"

#include "connect/load_kinds.h"
#include "core/settings/base_connection.h"
#include "core/settings/system_settings.h"
#include "mysql/mysql_load.h"
#include "mysql/mysql_physical_connect.h"
#include "mysql/mysql_script_registration.h"
#include "platform/dac/db_connection.h"

namespace {

// The cast is unchecked, so P must be a connection made by CreatePhysicalConnect below.
TMySQLPhysicalConnect& AsMySQL(TBasePhysicalConnect& P) {
    return static_cast<TMySQLPhysicalConnect&>(P);
}

} // namespace

void RegisterMySQLLibrary() {
    RegisterMySQLScripting();
    TLoadKind k;
    k.CreatePhysicalConnect = [] { return std::make_unique<TMySQLPhysicalConnect>(); };
    k.CreateLoad = [](TBasePhysicalConnect& P, const QString& LoaderClass) {
        // Another class name yields a null pointer, not an exception.
        if (LoaderClass != QLatin1String("TMySQLLoad")) return std::unique_ptr<TLoad>();
        return std::unique_ptr<TLoad>(std::make_unique<TMySQLLoad>(&P));
    };
    k.LoaderClass = [](TBasePhysicalConnect&) { return QStringLiteral("TMySQLLoad"); };
    k.ApplySettings = [](TBasePhysicalConnect&, TBaseConnection& C, const TSystemSettings& S) {
        if (auto* my = dynamic_cast<TMySQLConnection*>(&C)) my->UseEmbedded = S.MySQLSettings()->EmbeddedMySQL;
    };
    k.DatabaseList = [](TBasePhysicalConnect& P) { return AsMySQL(P).GetDatabaseList(); };
    k.ServerList = [](TBasePhysicalConnect&) { return QString(); };
    // Character sets, a carriage return, then the collations; nothing when the server gave no collations.
    k.ServerDefaults = [](TBasePhysicalConnect& P) {
        TMySQLPhysicalConnect& my = AsMySQL(P);
        // Asked first: the lists are taken from the connect info only after this call, and the
        // answer itself serves just to tell whether there are collations.
        const QString answer = my.GetCollationList();
        TMySQLConnection* info = my.LocalConnectInfo();
        if (answer.isEmpty() || !info) return QString();
        return info->CharSetList + QLatin1Char('\r') + info->CollationList;
    };
    k.CancelStatement = [](TBasePhysicalConnect& P) {
        if (TDbConnection* db = AsMySQL(P).DB()) db->Cancel();
    };
    RegisterLoadKind(ltMySQL, std::move(k));
}
