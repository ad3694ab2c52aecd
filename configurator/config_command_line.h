#pragma once

#include <QString>
#include <QStringList>

// The switches /S (install silently) and /U (uninstall), in the order given, with their lines on standard output.
// Answers false when neither switch is present (the wizard is shown); otherwise ExitCode is 0 on success, 1 when
// a step failed and 2 when the install details could not be read.
bool RunCommandLine(const QString& LinkName, const QString& LinkDesc, const QStringList& Arguments, int& ExitCode);
