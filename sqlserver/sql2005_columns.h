#pragma once

#include <QString>

// The name of a catalog type id (system_type_id or user_type_id) of a system type; empty for any other id, so a
// user-defined type shows by its id.
QString SQLSystemTypeName(int TypeID);
