#pragma once

#include "sqlserver/script/sql_assembly_script.h"
#include "sqlserver/script/sql_broker_script.h"
#include "sqlserver/script/sql_code_script.h"
#include "sqlserver/script/sql_file_space_script.h"
#include "sqlserver/script/sql_fulltext_script.h"
#include "sqlserver/script/sql_key_script.h"
#include "sqlserver/script/sql_other_script.h"
#include "sqlserver/script/sql_permission_script.h"
#include "sqlserver/script/sql_principal_script.h"
#include "sqlserver/script/sql_property_script.h"
#include "sqlserver/script/sql_script.h"
#include "sqlserver/script/sql_storage_script.h"
#include "sqlserver/script/sql_table_script.h"
#include "sqlserver/script/sql_table_type_script.h"
#include "sqlserver/script/sql_type_script.h"

// The SQL Server writer classes, created by name from the class registry.

// Enters the 60 writer classes into the class registry, in their fixed order; later calls change nothing.
void RegisterSQLServerScriptClasses();

// The writer classes in the order they are registered.
std::vector<TClassRef> SQLServerScriptClasses();
