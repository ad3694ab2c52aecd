#pragma once

#include <QString>

// Registers the settings classes once.
void StartSettings();
// The text of a file, or empty.
QString ReadText(const QString& FileName);
// Compares Actual with the golden file of that name under tests/data/core (rewritten when ZELVO_UPDATE_GOLDEN is
// set); an empty answer means they match, otherwise the answer says where they part.
QString CompareWithGolden(const QString& GoldenName, const QString& Actual);
