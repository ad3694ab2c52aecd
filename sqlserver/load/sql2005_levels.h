#pragma once

// The level ranges the 2005+ table, column and constraint families switch on. Levels run in declared order
// sv9, svAZ, sv10, svAZ12, sv11, sv14, sv16, sv17, sv19, so the Azure levels are named wherever a range takes them.

#include "connect/base_load.h"
#include "core/base/model_types.h"
#include "schema/sqlserver/sqlserver_schema.h"

// Partitions, FILESTREAM, lock escalation, change tracking, sparse columns: sv10, svAZ12, sv11 and later.
inline bool Has2008Storage(TSQLServerVersion V) {
    return V >= sv10;
}
// Memory-optimised tables: svAZ12, sv14 and later.
inline bool HasMemoryTables(TSQLServerVersion V) {
    return V == svAZ12 || V >= sv14;
}
// System versioning, stretch tables, masking and Always Encrypted: svAZ12, sv16 and later.
inline bool Has2016Tables(TSQLServerVersion V) {
    return V == svAZ12 || V >= sv16;
}
// Azure keeps no filegroups or partitioning columns of its own.
inline bool IsAzureLevel(TSQLServerVersion V) {
    return V == svAZ || V == svAZ12;
}

// The SQL Server schema a loader fills; null for none.
inline TSQLSvrBaseSchema* SQLSchemaOf(const TLoad& Load) {
    return dynamic_cast<TSQLSvrBaseSchema*>(Load.Schema());
}
