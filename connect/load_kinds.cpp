/*
 * Keeps one entry per server kind in a process-wide table guarded by one mutex. Registering over
 * or unregistering a kind retires its old entry to a second list. Lookups hand out plain pointers,
 * which callers use without the lock.
 */
#include "connect/load_kinds.h"

#include <QMutex>
#include <map>

namespace {

QMutex& KindLock() {
    static QMutex lock;
    return lock;
}

// Entries are never freed while the program runs, so a found entry stays valid after the lock is left.
std::map<TLoadType, std::unique_ptr<TLoadKind>>& Kinds() {
    static std::map<TLoadType, std::unique_ptr<TLoadKind>> kinds;
    return kinds;
}

// Touched only with KindLock held, like Kinds.
std::vector<std::unique_ptr<TLoadKind>>& Replaced() {
    static std::vector<std::unique_ptr<TLoadKind>> old;
    return old;
}

} // namespace

void RegisterLoadKind(TLoadType Kind, TLoadKind Entry) {
    QMutexLocker guard(&KindLock());
    auto& slot = Kinds()[Kind];
    // Moving the unique_ptr keeps the entry's address, so pointers from FindLoadKind survive a
    // replacement.
    if (slot) Replaced().push_back(std::move(slot));
    slot = std::make_unique<TLoadKind>(std::move(Entry));
}

void UnregisterLoadKind(TLoadType Kind) {
    QMutexLocker guard(&KindLock());
    auto it = Kinds().find(Kind);
    if (it == Kinds().end()) return;
    Replaced().push_back(std::move(it->second));
    Kinds().erase(it);
}

const TLoadKind* FindLoadKind(TLoadType Kind) {
    QMutexLocker guard(&KindLock());
    auto it = Kinds().find(Kind);
    return it == Kinds().end() ? nullptr : it->second.get();
}

QString SQLServerLoaderClass(TSQLServerVersion Version) {
    switch (Version) {
    case sv9:
    case svAZ:
    case sv10:
    case svAZ12:
    case sv11:
    case sv14:
    case sv16:
    case sv17:
    case sv19:
        return QStringLiteral("TSQL2005Load");
    // Any version not listed above lands here, so a new one needs its own case to get
    // TSQL2005Load.
    default:
        return QStringLiteral("TSQLLoad");
    }
}
