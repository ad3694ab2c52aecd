/*
 * Registers what a load under ltOracle needs: factories for the connection and the loader, and a
 * cancel hook; the list and default lookups return empty text and ApplySettings does nothing.
 */
#include "oracle/oracle_library.h"

#include "connect/load_kinds.h"
#include "core/settings/base_connection.h"
#include "oracle/oracle_load.h"
#include "oracle/oracle_physical_connect.h"
#include "oracle/oracle_script_registration.h"
#include "platform/dac/db_connection.h"

namespace {

const QString KLoader = QStringLiteral("TOracleLoad");

} // namespace

bool OraclePreLoadTest(const TBaseConnection& Connect) {
    TOraclePhysicalConnect Physical;
    // the test only reads the settings
    return Physical.IPTest(const_cast<TBaseConnection*>(&Connect));
}

void RegisterOracleLibrary() {
    TLoadKind k;
    k.CreatePhysicalConnect = [] { return std::make_unique<TOraclePhysicalConnect>(); };
    // Any other class name gives a null loader. Both returns spell out the same pointer type
    // because the lambda's return type is deduced from them.
    k.CreateLoad = [](TBasePhysicalConnect& P, const QString& LoaderClass) {
        if (LoaderClass != KLoader) return std::unique_ptr<TLoad>();
        return std::unique_ptr<TLoad>(std::make_unique<TOracleLoad>(&P));
    };
    k.LoaderClass = [](TBasePhysicalConnect&) { return KLoader; };
    k.ApplySettings = [](TBasePhysicalConnect&, TBaseConnection&, const TSystemSettings&) {};
    k.DatabaseList = [](TBasePhysicalConnect&) { return QString(); };
    k.ServerList = [](TBasePhysicalConnect&) { return QString(); };
    k.ServerDefaults = [](TBasePhysicalConnect&) { return QString(); };
    // The cast relies on P having been made by CreatePhysicalConnect above. Without a DB() there
    // is nothing to cancel.
    k.CancelStatement = [](TBasePhysicalConnect& P) {
        if (TDbConnection* db = static_cast<TOraclePhysicalConnect&>(P).DB()) db->Cancel();
    };
    RegisterLoadKind(ltOracle, std::move(k));
    RegisterOracleScriptClasses();
}
