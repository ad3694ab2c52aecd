#pragma once

#include "sqlserver/load/sql_type_names.h"

#include <QString>
#include <QStringList>

// The first lines of a column query over sys.columns as col: ids, type, size, collation, nullability, default and
// rule ids, identity, replication, computed, GUID and ANSI padding, for the objects aliased ObjectAlias.
QStringList SQLColumnSelectHead(const QString& ObjectAlias);
