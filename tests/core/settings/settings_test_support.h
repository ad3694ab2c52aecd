#pragma once

#include <QString>

// Registers the settings classes once.
void StartSettings();
// The text of a file, or empty.
QString ReadText(const QString& FileName);
// Compares Actual with the golden file of that name under tests/data/core; an empty answer means they match,
// otherwise the answer says where they part. With ZELVO_UPDATE_GOLDEN set the golden is rewritten and the answer
// asks for a review (never a match); under CI=true that mode is refused.
QString CompareWithGolden(const QString& GoldenName, const QString& Actual);
