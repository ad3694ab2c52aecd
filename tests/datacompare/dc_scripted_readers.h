#pragma once

#include "datacompare/dc_engine.h"
#include "datacompare/sqlsvr_data_reader.h"
#include "tests/sqlserver/connect/sql_connect_support.h"

#include <memory>

// The engine reads each side through a SQL Server reader on that side's scripted connection.
inline void UseScriptedSqlServerReaders(TBaseDCEngine& E, TScriptedSqlServer& Src, TScriptedSqlServer& Tgt) {
    auto S = std::make_unique<TSQLSvrDataReader>();
    auto G = std::make_unique<TSQLSvrDataReader>();
    S->PhysConnect = Src.Conn.get();
    S->Connection = &Src.Settings;
    G->PhysConnect = Tgt.Conn.get();
    G->Connection = &Tgt.Settings;
    E.SetSrcReader(std::move(S));
    E.SetTgtReader(std::move(G));
}
