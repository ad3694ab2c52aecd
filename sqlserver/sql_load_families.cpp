// The 7.0/2000 object families. Each answers true until its family is built, so a load runs past it.

#include "sqlserver/sql_load.h"

bool TSQLLoad::FetchProperties() {
    return true;
}
