#include "sqlserver/load/sqlserver_library.h"

#include "connect/base_load.h"
#include "connect/load_kinds.h"
#include "core/settings/base_connection.h"
#include "core/settings/system_settings.h"
#include "platform/dac/db_connection.h"
#include "sqlserver/connect/sql_physical_connect.h"
#include "sqlserver/load/sql2005_load.h"
#include "sqlserver/load/sql_load.h"

namespace {

TSQLPhysicalConnect& AsSQL(TBasePhysicalConnect& P) {
    return static_cast<TSQLPhysicalConnect&>(P);
}

} // namespace

void RegisterSQLServerLibrary() {
    TLoadKind k;
    k.CreatePhysicalConnect = [] { return std::make_unique<TSQLPhysicalConnect>(); };
    k.CreateLoad = [](TBasePhysicalConnect& P, const QString& LoaderClass) -> std::unique_ptr<TLoad> {
        if (LoaderClass == QLatin1String("TSQL2005Load")) return std::make_unique<TSQL2005Load>(&P);
        if (LoaderClass == QLatin1String("TSQLLoad")) return std::make_unique<TSQLLoad>(&P);
        return nullptr;
    };
    k.LoaderClass = [](TBasePhysicalConnect& P) { return SQLServerLoaderClass(AsSQL(P).ReadServerVersion()); };
    k.ApplySettings = [](TBasePhysicalConnect& P, TBaseConnection&, const TSystemSettings& S) {
        AsSQL(P).WriteUseServerSideCursor(S.ReadServerSide());
    };
    k.DatabaseList = [](TBasePhysicalConnect& P) { return AsSQL(P).GetDatabaseList(); };
    k.ServerList = [](TBasePhysicalConnect& P) { return AsSQL(P).ReadServerList(); };
    k.ServerDefaults = [](TBasePhysicalConnect& P) { return AsSQL(P).DefaultPaths(); };
    k.CancelStatement = [](TBasePhysicalConnect& P) {
        if (TDbConnection* db = AsSQL(P).DB()) db->Cancel();
    };
    RegisterLoadKind(ltSQLServer, std::move(k));
}
