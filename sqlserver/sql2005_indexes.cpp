// Indexes and key constraints, statistics, spatial indexes, foreign keys and full-text indexes.
// Each family answers true until it is built here, so a load runs past it.

#include "sqlserver/sql2005_load.h"

bool TSQL2005Load::FetchIndexesAndConstraints() {
    return true;
}
bool TSQL2005Load::FetchStatistics() {
    return true;
}
bool TSQL2005Load::FetchSpatialIndexes() {
    return true;
}
bool TSQL2005Load::FetchFullTextIndexes() {
    return true;
}
bool TSQL2005Load::FetchForeignKeys() {
    return true;
}
