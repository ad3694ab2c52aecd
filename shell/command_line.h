#pragma once

#include <QString>
#include <QStringList>

// The command line of the main program, parsed once into the program-wide run state of core/project/process_events.h
// (TCLI_Data, AutomationMode, RunCheckedProjects, HistoryRunMode, QuietMode, MonitorOverride, CLIProjectNames).

// True when Switch is not empty and Parameter begins with it exactly (case-sensitive).
bool IsSwitch(const QString& Parameter, const QString& Switch);
// The text after the first ":", else after the first "=", else empty.
QString SwitchValue(const QString& Parameter);

// The state as before any parse: no automation, no overrides, no names, MonitorOverride -1.
void ResetCommandLineState();

// Arguments as the process got them: the program path first, which is not read. Passwords given as /SP and /TP
// show in process lists; ZELVO_SRC_PASSWORD and ZELVO_TGT_PASSWORD in the environment serve when they are absent.
void ParseCommandLine(const QStringList& Arguments);

// The password values in the arguments replaced by stars, so a later view of the process arguments hides them.
// Returns how many characters were blanked.
int ScrubPasswordArguments(int Argc, char** Argv);
