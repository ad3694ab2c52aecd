#pragma once

#include "tests/support/golden.h"

#include <QString>

// Registers the settings classes once.
void StartSettings();
// The text of a file, or empty.
QString ReadText(const QString& FileName);
// The golden file of that name under tests/data/core.
inline QString CompareWithGolden(const QString& GoldenName, const QString& Actual) {
    return CompareWithGolden(QStringLiteral("core"), GoldenName, Actual);
}
