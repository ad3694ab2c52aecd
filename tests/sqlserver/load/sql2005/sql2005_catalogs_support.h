/*
 * Supplies the scene for running single Fetch methods without a whole LoadSchema: it loads an
 * optional fixture, then hands the loader an empty schema to fill.
 */
#pragma once

#include "core/options/compare_options.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "tests/sqlserver/load/sql2005_load_support.h"

#include <gtest/gtest.h>

#include <memory>

// A scene of one level over the catalog fixtures, with the level's schema in place.
struct TCatalogScene : TSql2005Scene {
    explicit TCatalogScene(TSQLServerVersion V, const char* Fixture = nullptr) : TSql2005Scene(V) {
        if (Fixture) Use((QStringLiteral("catalogs/") + QLatin1String(Fixture)).toUtf8().constData());
        // The schema class follows the version. Levels not named here get TSQL2017Schema, so sv16,
        // sv17 and sv19 share it, and so would svAZ.
        if (V == svAZ12)
            Load->WriteSchema(std::make_unique<TSQLAzure12Schema>());
        else if (V == sv9)
            Load->WriteSchema(std::make_unique<TSQL2005Schema>());
        else if (V == sv10)
            Load->WriteSchema(std::make_unique<TSQL2008Schema>());
        else
            Load->WriteSchema(std::make_unique<TSQL2017Schema>());
    }
    TSQLSvrSchema* Schema() const { return dynamic_cast<TSQLSvrSchema*>(Load->Schema()); }
    void ReadDiagrams(bool Read) {
        auto* Compare = dynamic_cast<TSQLSvrCompareOptions*>(Options.ReadCompareOptions());
        ASSERT_NE(Compare, nullptr);
        Compare->SetIgnoreDiagramProperties(!Read);
    }
};
