#pragma once

// Recognising a source object's server kind by its class name, as the conversion rules do.

#include <QStringView>

class TPersistent;

namespace GenericText {

// True when the class name of Obj contains Sub, ignoring A to Z case; false for no object.
bool ClassNameHas(const TPersistent* Obj, QStringView Sub);

} // namespace GenericText
