#pragma once

// The lock one writer of the project list holds from its read of the file to its rename: "<list>.lock" beside the
// list, taken across processes. The list and the run history are both written under it.

#include <QLockFile>
#include <QString>
#include <chrono>

class TListFileLock {
public:
    explicit TListFileLock(const QString& ListFileName);

    // Waits at most Wait for another live writer (a quiet run's close: until its own bound, QuietCloseBound). A lock
    // whose holder is gone from this host is taken over at once, whatever Qt's helper file beside it says.
    bool Take(std::chrono::milliseconds Wait);
    // Why Take failed, Subject ("The project list <file>") first; Before: how long earlier tries of this save waited,
    // counted in. While the program closes nothing saves after: what was not written is said to be lost.
    QString Error(const QString& Subject, std::chrono::milliseconds Before = {}) const;
    // Another writer held the lock (else it could not be made at all).
    bool Busy() const { return FLock.error() == QLockFile::LockFailedError; }

private:
    QLockFile FLock;
    std::chrono::milliseconds FWaited{0};
};

// The lock file or Qt's helper beside it, removed when its holder is gone from this host: a live holder keeps a native
// lock on it from its creation and names itself in it at once, so a file nobody holds that names a process gone, or
// names nobody (its holder was killed between the two) and is a second old, is left over. Removed under that native
// lock, so two writers taking it over never remove the lock another one took since. True when removed.
bool RemoveLockOfGoneHolder(const QString& FileName);
