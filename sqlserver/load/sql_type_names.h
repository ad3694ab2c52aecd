#pragma once

#include <QString>

// The name of a system type by its catalog id (the same numbers on every level); empty for any other id,
// which is how a user-defined type shows itself.
QString SQLSystemTypeName(int ID);

// The character types, whose precision and scale the catalogs report but the system keeps at 0.
bool SQLIsCharType(const QString& BaseType);
