/*
 * Scripts a SQL Server of a chosen version for loader tests, so a load runs without a real server.
 * The scene's constructor turns the version into product and edition texts and a sys.databases
 * row, then builds the loader on the scripted connection with the scene's own options. A test then
 * adds failures and fixtures, adjusts options if it needs to, runs a load and inspects the schema,
 * the alerts or the statements sent. Answers and options have to be in place before the load
 * starts.
 */
#pragma once

#include "core/model/alert_list.h"
#include "core/options/options.h"
#include "schema/mapper/mapper_registration.h"
#include "schema/sqlserver/sqlserver_registration.h"
#include "sqlserver/load/sql2005_load.h"
#include "tests/sqlserver/connect/sql_connect_support.h"

#include <QStringList>

#include <memory>

// The server facts of one level as the connection reads them: version and edition, and the database's row.
struct TSqlLevel {
    TSQLServerVersion Version;
    const char* Product;
    const char* Edition;
};

// A version without a case of its own falls to the default and gets 16.0.1000.6. That includes
// svNA, so the unknown-server case runs against this product text.
inline TSqlLevel SqlLevel(TSQLServerVersion V) {
    switch (V) {
    case sv7:
        return {V, "7.00.1063", "Standard Edition"};
    case sv8:
        return {V, "8.00.2039", "Standard Edition"};
    case sv9:
        return {V, "9.00.5000.00", "Standard Edition"};
    case svAZ:
        return {V, "11.0.9231.0", "SQL Azure"};
    case sv10:
        return {V, "10.50.6000.34", "Enterprise Edition"};
    case svAZ12:
        return {V, "12.0.2000.8", "SQL Azure"};
    case sv11:
        return {V, "11.0.7001.0", "Enterprise Edition"};
    case sv14:
        return {V, "12.0.6024.0", "Enterprise Edition"};
    case sv16:
        return {V, "13.0.5026.0", "Developer Edition (64-bit)"};
    case sv17:
        return {V, "14.0.3048.4", "Developer Edition (64-bit)"};
    case sv19:
        return {V, "15.0.2000.5", "Developer Edition (64-bit)"};
    default:
        return {V, "16.0.1000.6", "Developer Edition"};
    }
}

// The level's own compatibility level as sys.databases gives it.
inline int OwnCompatLevel(TSQLServerVersion V) {
    // sv14 and svAZ12 share 120. The default's 150 serves sv19 and also versions without a case
    // here, such as sv8.
    switch (V) {
    case sv9:
        return 90;
    case sv10:
        return 100;
    case sv11:
        return 110;
    case sv14:
    case svAZ12:
        return 120;
    case sv16:
        return 130;
    case sv17:
        return 140;
    default:
        return 150;
    }
}

// A 2005+ loader on a scripted SQL Server of one level with a schema-compare option set. Catalog rows come from
// the fixtures in tests/data/sqlserver/load/; any other statement fails.
struct TSql2005Scene {
    // Zero for CompatLevel means the version's own level: sv16 alone gives 130, while sv16 with
    // 100 is a 2016 server whose database is set to an older level. State goes into the row
    // unchanged.
    explicit TSql2005Scene(TSQLServerVersion V, int CompatLevel = 0, int State = 0) {
        RegisterMapperClasses();
        RegisterSQLServerClasses();
        Options.WriteOptionsType(OptionTypes::otSSComp);
        const TSqlLevel L = SqlLevel(V);
        S.Version(L.Product, L.Edition);
        const int Level = CompatLevel ? CompatLevel : OwnCompatLevel(V);
        // %1 takes the extra FILESTREAM columns and %2 the join they need; both stay empty for the
        // shorter form of the statement.
        const QString Compat = QStringLiteral(
            "SELECT db.compatibility_level, db.collation_name, ctd.is_auto_cleanup_on, db.state%1 FROM sys.databases "
            "db LEFT JOIN sys.change_tracking_databases ctd ON db.database_id = ctd.database_id%2 WHERE db.name = 'D'");
        const QString Row = QStringLiteral("%1 \"Latin1_General_CI_AS\" 1 %2").arg(Level).arg(State);
        // The column list has to match the row's values in number and order. For sv16 the longer
        // row reads 130 "Latin1_General_CI_AS" 1 0 "FileDir" 2, six values for six columns.
        if (V == sv9 || V == sv10 || V == svAZ12)
            S.Answer({Compat.arg(QString(), QString())}, {"l Int16", "c WideString", "t Boolean", "s UInt8"}, {Row});
        else if (V >= sv11)
            S.Answer({Compat.arg(QStringLiteral(", dfo.directory_name, dfo.non_transacted_access"),
                                 QStringLiteral(" INNER JOIN sys.database_filestream_options dfo ON db.database_id = "
                                                "dfo.database_id"))},
                     {"l Int16", "c WideString", "t Boolean", "s UInt8", "d WideString", "n UInt8"},
                     {Row + QStringLiteral(" \"FileDir\" 2")});
        Load = std::make_unique<TSQL2005Load>(S.Conn.get());
        // The loader gets the address, not a copy, so a test can still change Options between
        // construction and the load.
        Load->LoadOptions = &Options;
    }

    void Use(const char* Fixture) {
        S.Scripted->LoadFixture(qEnvironmentVariable("ZELVO_TEST_DATA") + QStringLiteral("/sqlserver/load/") +
                                QLatin1String(Fixture));
    }
    // The fixtures of a small database that loads on every level.
    void UseSmallDatabase() {
        for (const char* F :
             {"server_paths.fixture", "probes.fixture", "data_spaces.fixture", "schemas.fixture", "sequences.fixture",
              "dependencies.fixture", "file_tables.fixture", "tables/empty.fixture", "code/empty.fixture",
              "indexes/empty.fixture", "security/empty.fixture", "catalogs/empty.fixture"})
            Use(F);
    }
    // Matches by case-sensitive prefix, so a test needs to give only the start of a long
    // statement.
    bool Asked(const QString& Start) const {
        for (const QString& Statement : S.Scripted->Asked())
            if (Statement.startsWith(Start)) return true;
        return false;
    }
    QStringList Alerts() const {
        QStringList Texts;
        for (int I = 0; I < Load->SchemaAlerts()->Count(); ++I)
            Texts << Load->SchemaAlerts()->AlertItem(I)->Msg;
        return Texts;
    }

    // Members are destroyed in reverse order, so Load goes before the connection and the options
    // it points to. Keep it declared last.
    TScriptedSqlServer S;
    TOptions Options;
    std::unique_ptr<TSQL2005Load> Load;
};
