#pragma once

#include <QString>
#include <QStringList>

// The name of a catalog type id (system_type_id or user_type_id) of a system type; empty for any other id, so a
// user-defined type shows by its id.
QString SQLSystemTypeName(int TypeID);

// The first lines of a column query over sys.columns as col: ids, type, size, collation, nullability, default and
// rule ids, identity, replication, computed, GUID and ANSI padding, for the objects aliased ObjectAlias.
QStringList SQLColumnSelectHead(const QString& ObjectAlias);
