#pragma once

#include "core/model/base_list.h"
#include "schema/sqlserver/sqlserver_code.h"
#include "schema/sqlserver/sqlserver_column.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "schema/sqlserver/sqlserver_table.h"
#include "tests/sqlserver/load/sql2005_load_support.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>

// The schema class the driver makes for a level, memory-optimised tables allowed where the level has them.
inline std::unique_ptr<TSQLSvrBaseSchema> LevelSchema(TSQLServerVersion V) {
    std::unique_ptr<TSQLSvrBaseSchema> S;
    switch (V) {
    case sv9:
        S = std::make_unique<TSQL2005Schema>();
        break;
    case svAZ:
        S = std::make_unique<TSQLAzureSchema>();
        break;
    case sv10:
        S = std::make_unique<TSQL2008Schema>();
        break;
    case svAZ12:
        S = std::make_unique<TSQLAzure12Schema>();
        break;
    case sv11:
        S = std::make_unique<TSQL2012Schema>();
        break;
    case sv14:
        S = std::make_unique<TSQL2014Schema>();
        break;
    default:
        S = std::make_unique<TSQL2016Schema>();
        break;
    }
    S->WriteAllowMemoryBased(V == svAZ12 || V >= sv14);
    return S;
}

// A 2005+ loader of one level holding an empty schema of that level, for running the table families directly.
struct TTablesScene : TSql2005Scene {
    explicit TTablesScene(TSQLServerVersion V) : TSql2005Scene(V) {
        Load->WriteSchema(LevelSchema(V));
        // A compare ignores filegroups and server-made default names unless told otherwise; these tests read both.
        auto* TableOptions = static_cast<TCustomSQLSvrTableOptions*>(Options.ReadTableOptions());
        TableOptions->SetIgnoreFileGroups(false);
        TableOptions->SetIgnoreSystemDefaultNames(false);
        // Every progress call passes the time rule, so each one shows.
        Load->Clock = [Tick = qint64(0)]() mutable { return Tick += 1000; };
        Load->OnProcess = [this](const QString& Msg, int Count, int, TRunStatus) {
            Progress << QStringLiteral("%1 %2").arg(Msg).arg(Count);
            if (Progress.size() == StopAt) Load->StopLoad = true;
        };
    }

    TSQLSvrBaseSchema* Schema() const { return static_cast<TSQLSvrBaseSchema*>(Load->Schema()); }
    TSQLTable* Table(int Index) const { return Schema()->Tables()->Item<TSQLTable>(Index); }
    TSQLTable* TableByID(int ID) const { return dynamic_cast<TSQLTable*>(Schema()->Tables()->GetByID(ID)); }
    template <class T = TSQLColumn> T* Column(const TBaseTable* Owner, int Index) const {
        return Owner->Columns()->Item<T>(Index);
    }
    TSQL2008UDT* Type(int Index) const { return Schema()->UDTs()->Item<TSQL2008UDT>(Index); }
    // A fixture of tests/data/sqlserver/load/tables/ with one placeholder replaced.
    void UseWith(const char* Fixture, const QString& Placeholder, const QString& Text) {
        QFile File(qEnvironmentVariable("ZELVO_TEST_DATA") + QStringLiteral("/sqlserver/load/tables/") +
                   QLatin1String(Fixture));
        ASSERT_TRUE(File.open(QIODevice::ReadOnly)) << Fixture;
        S.Scripted->AddFixture(QString::fromUtf8(File.readAll()).replace(Placeholder, Text), QLatin1String(Fixture));
    }
    void UseTables(const char* Fixture) {
        Use((QStringLiteral("tables/") + QLatin1String(Fixture)).toUtf8().constData());
    }
    // A table put straight into Tables, for the families that come after the table family.
    template <class T = TSQL2014Table> T* AddTable(int ID, const QString& Name) {
        auto* Table = new T;
        Table->ID = ID;
        Table->WriteName(Name);
        Table->WriteOwner(QStringLiteral("dbo"));
        Table->ParentSchema = Schema();
        Schema()->Tables()->AddByID(ID, Table);
        return Table;
    }
    // A table type whose table has the given ID, as the table-type family leaves it.
    TSQL2008UDT* AddTableType(int TypeID, int TableID) {
        auto* Type = new TSQL2008UDT;
        Type->ID = TypeID;
        Type->AddTable(TableID, QStringLiteral("TT_%1").arg(TableID), QStringLiteral("dbo"), false);
        Schema()->UDTs()->Add(Type);
        ++Load->FTotalUTT;
        return Type;
    }

    QStringList Progress;
    // The progress call that asks the load to stop; 0 for none.
    int StopAt = 0;
};
