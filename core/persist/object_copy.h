#pragma once

#include <QString>

class TPersistent;
class TDataMapList;

// Copies Source's published properties onto Target, pairing them by position and name. Lists and collections
// get copies of the source's items appended. Always true; an empty side does nothing. An item that fails is left
// out of a schema's list with an alert in the schema; in any other list its error reaches the caller.
bool CopyObjectProperties(const TPersistent* Source, TPersistent* Target);

// Converts a model object of one server kind into Target (another kind's class), pairing properties by name and
// passing each value through Target's translation hooks. Objects that refuse the conversion (AbortCopy) are
// dropped; false when Target itself refused, with the properties converted so far left in place. An object that
// fails to convert is left out of a schema's list with an alert in the schema; below a schema its error goes up,
// so the object holding the list fails whole.
bool ConvertObjectProperties(const TPersistent* Source, TPersistent* Target, bool InCompatMode,
                             TDataMapList* FuncMapList);

// Position of Target's published property of exactly that name; -1 when there is none.
int FindPropIndexByName(const TPersistent* Target, QStringView Name);
