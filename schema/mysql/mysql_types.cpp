#include "schema/mysql/mysql_types.h"
