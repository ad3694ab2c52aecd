/*
 * Plugs the data compare engine into the application's work factory. RegisterDataCompareLibrary
 * calls the registration functions in turn; the engine's puts a callback in the factory that, for
 * each compare, builds an engine with one row reader per side, chosen by that side's connection
 * type.
 */
#include "datacompare/datacompare_library.h"

#include "core/project/data_compare_project.h"
#include "core/settings/base_connection.h"
#include "datacompare/data_mapper.h"
#include "datacompare/data_script.h"
#include "datacompare/dc_engine.h"
#include "datacompare/mysql_data_reader.h"
#include "datacompare/oracle_data_reader.h"
#include "datacompare/sqlsvr_data_reader.h"

namespace {

std::unique_ptr<TBaseDataReader> ReaderFor(const TBaseConnection& Connection) {
    switch (Connection.LoadType()) {
    case ltMySQL:
        return std::make_unique<TMySQLDataReader>();
    case ltSQLServer:
        return std::make_unique<TSQLSvrDataReader>();
    case ltOracle:
        return std::make_unique<TOracleDataReader>();
    // A server kind with no reader yields null. The callback still builds the engine and passes it
    // the null reader.
    default:
        return nullptr;
    }
}

} // namespace

void RegisterDataCompareEngine() {
    // Works on a local copy and replaces CreateEngine alone, so entries set by other registrations
    // survive.
    TDataWorkFactory Factory = DataWorkFactory();
    Factory.CreateEngine = [](TDataCompareProject&, TBasePhysicalConnect& Source, TBaseConnection& SourceConnect,
                              TBasePhysicalConnect& Target, TBaseConnection& TargetConnect, TOptions* LoadOptions,
                              const TSystemSettings& Settings) -> std::unique_ptr<TDataCompareWork> {
        auto Engine = std::make_unique<TBaseDCEngine>();
        auto Src = ReaderFor(SourceConnect);
        auto Tgt = ReaderFor(TargetConnect);
        if (Src) {
            // The reader keeps addresses, not copies, so both connection objects must outlive the
            // engine.
            Src->PhysConnect = &Source;
            Src->Connection = &SourceConnect;
        }
        if (Tgt) {
            Tgt->PhysConnect = &Target;
            Tgt->Connection = &TargetConnect;
        }
        Engine->SetSrcReader(std::move(Src));
        Engine->SetTgtReader(std::move(Tgt));
        Engine->SetLoadOptions(LoadOptions);
        Engine->SetSysSettings(&Settings);
        return Engine;
    };
    SetDataWorkFactory(std::move(Factory));
}

void RegisterDataCompareLibrary() {
    RegisterDataMapper();
    RegisterDataCompareEngine();
    RegisterDataScript();
}
