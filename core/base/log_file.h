#pragma once

#include <QString>

// One process-wide UTF-16 log file; used from the main thread only. Neither routine throws.
bool CreateLogFile(const QString& fileName, bool append = false, bool noHeader = false);
bool WriteLogLine(const QString& text, bool closeAfter = false);
