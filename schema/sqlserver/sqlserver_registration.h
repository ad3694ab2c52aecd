#pragma once

#include "core/base/model_types.h"
#include "core/meta/published.h"

// Registers every SQL Server model class by name; runs once at start-up, later calls do nothing.
void RegisterSQLServerClasses();

// The container class of a SQL Server database of that level; null for svNA.
TClassRef SQLServerSchemaClass(TSQLServerVersion Level);
