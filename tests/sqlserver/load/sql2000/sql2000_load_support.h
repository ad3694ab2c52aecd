/*
 * Supplies the scene that the SQL Server 7.0 and 2000 loader tests share: a scripted server, an
 * option set and a loader wired to both. A test builds the scene, registers fixtures or single
 * answers, runs the loader and then inspects the schema, the alert texts or the statements that
 * were sent. Answers must be registered before the load, and a test's special ones before the
 * small database's.
 */
#pragma once

#include "core/model/alert_list.h"
#include "core/model/base_schema.h"
#include "core/model/base_table.h"
#include "core/options/options.h"
#include "schema/mapper/mapper_registration.h"
#include "schema/sqlserver/sqlserver_registration.h"
#include "sqlserver/load/sql_load.h"
#include "tests/sqlserver/load/sql2005_load_support.h"

#include <QStringList>

#include <memory>

// The first object of a list with that name, as T; null when there is none.
template <class T> T* Named(TBaseList* List, const QString& Name) {
    // Items that are not a T are skipped, so a list of mixed types can be searched.
    for (TPersistent* Item : *List)
        if (auto* Object = dynamic_cast<T*>(Item); Object && Object->ReadName() == Name) return Object;
    return nullptr;
}

// S must be a TBaseSchema and not null, since the cast result is used unchecked; check first that
// the load succeeded.
inline TBaseTable* TableNamed(TSchema* S, const QString& Name) {
    return Named<TBaseTable>(dynamic_cast<TBaseSchema*>(S)->Tables(), Name);
}

// A 7.0/2000 loader on a scripted SQL Server with a schema-compare option set. Catalog rows come from the
// fixtures in tests/data/sqlserver/load2000/; any other statement fails.
struct TSql2000Scene {
    // CompatLevel matters for sv8 only. With the default, the scripted row reads 80 "None"; a 7.0
    // scene registers no answer for this statement.
    explicit TSql2000Scene(TSQLServerVersion V = sv8, int CompatLevel = 80) : FVersion(V) {
        RegisterMapperClasses();
        RegisterSQLServerClasses();
        Options.WriteOptionsType(OptionTypes::otSSComp);
        const TSqlLevel L = SqlLevel(V);
        S.Version(L.Product, L.Edition);
        if (V == sv8)
            S.Answer({"SELECT cmptlevel, 'None' as collation_name FROM master.dbo.sysdatabases WHERE name = 'D' "},
                     {"l Int16", "c WideString"}, {QStringLiteral("%1 \"None\"").arg(CompatLevel)});
        Load = std::make_unique<TSQLLoad>(S.Conn.get());
        Load->LoadOptions = &Options;
    }

    // ZELVO_TEST_DATA must hold the test data directory; when it is unset the path starts at
    // /sqlserver. Calls add up, so several fixtures can serve one load.
    void Use(const char* Fixture) {
        S.Scripted->LoadFixture(qEnvironmentVariable("ZELVO_TEST_DATA") + QStringLiteral("/sqlserver/load2000/") +
                                QLatin1String(Fixture));
    }
    // The small database of the scene's level, every family answered.
    void UseSmallDatabase() {
        if (FVersion == sv7) {
            Use("small70.fixture");
            Use("code_none.fixture");
            Use("keys_none.fixture");
            Use("security_none.fixture");
            Use("extras_none.fixture");
        } else {
            Use("small2000.fixture");
            Use("code2000.fixture");
            Use("keys2000.fixture");
            Use("security2000.fixture");
            Use("permissions2000.fixture");
            Use("extras2000.fixture");
            Use("properties2000.fixture");
        }
    }
    // A case-sensitive comparison of the beginning. A test that expects false proves something
    // only while Start still matches the loader's SQL text.
    bool Asked(const QString& Start) const {
        for (const QString& Statement : S.Scripted->Asked())
            if (Statement.startsWith(Start)) return true;
        return false;
    }
    // Gives the messages in list order; the severity has to be read from AlertItem.
    QStringList Alerts() const {
        QStringList Texts;
        for (int I = 0; I < Load->SchemaAlerts()->Count(); ++I)
            Texts << Load->SchemaAlerts()->AlertItem(I)->Msg;
        return Texts;
    }

    TSQLServerVersion FVersion;
    // The loader uses S and points to Options. Members are destroyed in reverse order, so Load
    // must stay declared after both.
    TScriptedSqlServer S;
    TOptions Options;
    std::unique_ptr<TSQLLoad> Load;
};
