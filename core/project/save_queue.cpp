/*
 * Holds the single process-wide queue and the hooks through which it reaches projects. The free
 * functions take the queue's lock themselves and do nothing when no queue exists, while code that
 * walks Items() directly must hold the lock. A project has at most one waiting entry added by
 * QueueProjectSave, beside any that is in flight.
 */
#include "core/project/save_queue.h"

#include "core/base/errors.h"
#include "core/meta/published.h"

namespace {

std::unique_ptr<TGlobalSaveQueue>& QueueHolder() {
    static std::unique_ptr<TGlobalSaveQueue> queue;
    return queue;
}

// The caller holds the lock. The first visible match in queue order wins, and without a file-name
// hook nothing matches.
TGlobalSaveItem* FirstByFileName(TGlobalSaveQueue& Queue, const QString& FullFileName) {
    const auto& name = ProjectSaveHooks().FullFileName;
    if (!name) return nullptr;
    for (auto& item : Queue.Items())
        if (item->Project && !item->Hidden && name(item->Project) == FullFileName) return item.get();
    return nullptr;
}

} // namespace

TProjectSaveHooks& ProjectSaveHooks() {
    static TProjectSaveHooks hooks;
    return hooks;
}

TGlobalSaveQueue::~TGlobalSaveQueue() {
    // Projects handed over to be freed after their save go with the queue.
    for (size_t i = 0; i < FItems.size(); ++i) {
        TPersistent* p = FItems[i]->Project;
        if (!p || !FItems[i]->FreeProject) continue;
        // Clears the project from every entry, this one included, before deleting it: with two
        // entries for one project, the second is then skipped instead of deleting it again.
        for (auto& other : FItems)
            if (other->Project == p) other->Project = nullptr;
        delete p;
    }
}

void CreateSaveQueue() {
    if (!QueueHolder()) QueueHolder() = std::make_unique<TGlobalSaveQueue>();
}

void FreeSaveQueue() {
    QueueHolder().reset();
}

TGlobalSaveQueue* SaveQueue() {
    return QueueHolder().get();
}

// Types 1 and 3 need a project and add nothing if it is already waiting; the existing entry keeps
// its own IsImmediate. Type 2 is queued without a project, and other types are ignored.
void QueueProjectSave(TPersistent* Project, int SaveType, bool IsImmediate) {
    TGlobalSaveQueue* q = SaveQueue();
    if (!q) return;
    std::lock_guard guard(q->Lock());
    auto item = std::make_unique<TGlobalSaveItem>();
    if (SaveType == 1 || SaveType == 3) {
        if (!Project) return;
        for (auto& e : q->Items())
            if (e->Project == Project && !e->InFlight) return;
        item->Project = Project;
    } else if (SaveType != 2) {
        return;
    }
    item->SaveType = SaveType;
    item->IsImmediate = IsImmediate;
    q->Items().push_back(std::move(item));
}

// Counts in-flight and hidden entries as well, so a project changed during its write gives 2.
int QueuedSaveCount(const TPersistent* Project) {
    TGlobalSaveQueue* q = SaveQueue();
    if (!q) return 0;
    std::lock_guard guard(q->Lock());
    int n = 0;
    for (auto& e : q->Items())
        if (e->Project == Project) ++n;
    return n;
}

// Marking the first entry is enough: SaveAll and CompletePass move the flag to whichever entry of
// the project remains.
bool SetFreeAfterSave(const TPersistent* Project) {
    TGlobalSaveQueue* q = SaveQueue();
    if (!q || !Project) return false;
    std::lock_guard guard(q->Lock());
    for (auto& e : q->Items())
        if (e->Project == Project) {
            e->FreeProject = true;
            return true;
        }
    return false;
}

TPersistent* FindQueuedProject(const QString& FullFileName) {
    TGlobalSaveQueue* q = SaveQueue();
    if (!q) return nullptr;
    try {
        std::lock_guard guard(q->Lock());
        TGlobalSaveItem* e = FirstByFileName(*q, FullFileName);
        return e ? e->Project : nullptr;
    } catch (const std::exception& E) {
        // The file-name hook failed: the project is taken as not queued and is read from its file.
        LogSkipped("looking up a queued project", E);
        return nullptr;
    }
}

// Hides one entry per call and leaves it queued, so it is still saved; a second entry with the
// same file name can still be found.
bool HideQueuedProject(const QString& FullFileName) {
    TGlobalSaveQueue* q = SaveQueue();
    if (!q) return false;
    try {
        std::lock_guard guard(q->Lock());
        TGlobalSaveItem* e = FirstByFileName(*q, FullFileName);
        if (!e) return false;
        e->Hidden = true;
        return true;
    } catch (const std::exception& E) {
        LogSkipped("hiding a queued project", E);
        return false;
    }
}
