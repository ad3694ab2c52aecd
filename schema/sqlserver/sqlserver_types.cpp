#include "schema/sqlserver/sqlserver_types.h"
