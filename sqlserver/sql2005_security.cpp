// Extended properties.
// Each family answers true until it is built here, so a load runs past it.

#include "sqlserver/sql2005_load.h"

bool TSQL2005Load::FetchProperties() {
    return true;
}
