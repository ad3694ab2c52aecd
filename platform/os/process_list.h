#pragma once

#include <QString>

// True when a process of this user's view of /proc runs a program file named ImageName.
bool IsProcessRunning(const QString& ImageName);
