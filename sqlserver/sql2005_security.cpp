// Users with their logins, roles, permissions and extended properties.
// Each family answers true until it is built here, so a load runs past it.

#include "sqlserver/sql2005_load.h"

bool TSQL2005Load::FetchUsers() {
    return true;
}
bool TSQL2005Load::FetchRoles() {
    return true;
}
bool TSQL2005Load::FetchProperties() {
    return true;
}
bool TSQL2005Load::FetchPermissions() {
    return true;
}
