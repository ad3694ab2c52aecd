#pragma once

#include <QStringList>

class TSchema;

// "Source Critical Alert: <text>", then the target's, for every fatal alert of the sides' loads: a side read
// incomplete is named where a count of alerts would not say it (the run log, the compare report).
QStringList CriticalAlertLines(const TSchema* Source, const TSchema* Target);
