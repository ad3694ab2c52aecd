#pragma once

// The run history file ("ZelvoProjectHistory.xml") as the windows and quiet runs of one home share it: written under
// the project list's lock, each save taking what another writer changed in the file since this one last read or
// wrote it, so that runs ending together keep every entry.

#include "core/settings/project_groups.h"

#include <QString>
#include <chrono>

class TSystemSettings;

// Two writers' histories of one file merged by project ID, as the list's entries are: Base is the file as this
// writer last read or wrote it, Mine takes the result, Disk is the file now. A value one side changed takes that
// change, Mine's where both did; the run counts add up what each side ran since Base and the last use is the later
// one. An entry one side removed goes unless the other changed it since.
void MergeHistoryLists(const THistoryList& Base, THistoryList& Mine, const THistoryList& Disk);

class TXMLProjectHistory {
public:
    // Reads the settings' history file into History (TSystemSettings::LoadProjectHistory) and keeps what it read as
    // the base of the next save's merge.
    bool Load(const TSystemSettings& Settings, THistoryList* History, QString* Error = nullptr);
    // Writes History to the settings' history file under the lock of ListFileName (the history file's own name when
    // empty), after it took the file's changes. False with the complete reason in Error.
    bool Save(const TSystemSettings& Settings, THistoryList* History, const QString& ListFileName,
              QString* Error = nullptr);

    // How long a save waits for another live writer's lock, and how long earlier tries found it taken, as the list's
    // save has them.
    std::chrono::milliseconds LockWait{10000};
    std::chrono::milliseconds TriedFor{0};
    bool LockBusy() const { return FLockBusy; }

private:
    THistoryList FBase;
    bool FLockBusy = false;
};
