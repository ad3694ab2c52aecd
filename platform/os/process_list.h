#pragma once

#include <QString>

// True when a process of this user runs the program file ProgramFile (also one replaced on disk while it runs).
// Other users' processes and copies of the program elsewhere do not count.
bool IsProgramRunning(const QString& ProgramFile);
