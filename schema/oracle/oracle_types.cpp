#include "schema/oracle/oracle_types.h"
