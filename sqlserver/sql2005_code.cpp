// Views and view columns, procedures, functions, triggers and user-defined types.
// Each family answers true until it is built here, so a load runs past it.

#include "sqlserver/sql2005_load.h"

bool TSQL2005Load::FetchViews() {
    return true;
}
bool TSQL2005Load::FetchViewColumns() {
    return true;
}
bool TSQL2005Load::FetchProcedures() {
    return true;
}
bool TSQL2005Load::FetchNumberedProcedures() {
    return true;
}
bool TSQL2005Load::FetchFunctions() {
    return true;
}
bool TSQL2005Load::FetchCLRFunctions() {
    return true;
}
bool TSQL2005Load::FetchTriggers() {
    return true;
}
bool TSQL2005Load::FetchCLRTriggers() {
    return true;
}
bool TSQL2005Load::FetchUDTs() {
    return true;
}
