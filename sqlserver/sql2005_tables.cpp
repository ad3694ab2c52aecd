// Tables, table types, system tables, columns, check constraints, defaults and rules.
// Each family answers true until it is built here, so a load runs past it.

#include "sqlserver/sql2005_load.h"

bool TSQL2005Load::LoadTables() {
    return true;
}
bool TSQL2005Load::FetchTableTypes() {
    return true;
}
bool TSQL2005Load::FetchSystemTables() {
    return true;
}
bool TSQL2005Load::FetchColumns() {
    return true;
}
bool TSQL2005Load::FetchDefaults() {
    return true;
}
bool TSQL2005Load::FetchRules() {
    return true;
}
bool TSQL2005Load::FetchCheckConstraints() {
    return true;
}
