// Certificates and keys, security policies, partitioning, stoplists, search property lists, plan guides and
// replication. Each family answers true until it is built, so a load runs past it.

#include "sqlserver/sql2005_load.h"

bool TSQL2005Load::FetchStoplists() {
    return true;
}
bool TSQL2005Load::FetchPlanGuides() {
    return true;
}
bool TSQL2005Load::FetchSearchPropertyLists() {
    return true;
}
bool TSQL2005Load::FetchReplication() {
    return true;
}
