#pragma once

// The background save queue: projects waiting to be written by the saver, filled on the main thread.

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class TPersistent;

struct TGlobalSaveItem {
    TPersistent* Project = nullptr;
    int SaveType = 0; // 1 and 3 save Project; 2 is an entry without a project
    bool IsImmediate = false;
    bool Hidden = false; // no longer found by file name
    bool FreeProject = false;
    // Taken by a save pass whose file is being written; a later change of the project queues a new entry.
    bool InFlight = false;
};

// How the queue and the saver reach a project; the project unit installs them at start-up.
struct TProjectSaveHooks {
    std::function<QString(const TPersistent* Project)> FullFileName;
    // Runs on the main thread: the file's bytes, or false when the project cannot be saved now.
    std::function<bool(TPersistent* Project, QByteArray& Bytes)> Serialize;
    // Runs on the main thread once the bytes were written (or failed to be).
    std::function<void(TPersistent* Project, bool Written, const QString& Error)> Written;
    // Why Serialize refused the project.
    std::function<QString(const TPersistent* Project)> SaveError;
};
TProjectSaveHooks& ProjectSaveHooks();

class TGlobalSaveQueue {
public:
    TGlobalSaveQueue() = default;
    ~TGlobalSaveQueue();

    std::mutex& Lock() { return FLock; }
    // Entries in queue order; hold Lock() while using them.
    std::vector<std::unique_ptr<TGlobalSaveItem>>& Items() { return FItems; }

private:
    std::mutex FLock;
    std::vector<std::unique_ptr<TGlobalSaveItem>> FItems;
};

// The main window makes the queue when it is created and frees it when it closes.
void CreateSaveQueue();
void FreeSaveQueue();
TGlobalSaveQueue* SaveQueue();

void QueueProjectSave(TPersistent* Project, int SaveType, bool IsImmediate);
int QueuedSaveCount(const TPersistent* Project);
bool SetFreeAfterSave(const TPersistent* Project);
// Hands a project still waiting to be written over to the queue, which frees it once the file is on disk; false
// when none of it is queued, and Project keeps it.
template <class T> bool HandToSaveQueue(std::unique_ptr<T>& Project) {
    if (!Project || !SetFreeAfterSave(Project.get())) return false;
    (void)Project.release();
    return true;
}
TPersistent* FindQueuedProject(const QString& FullFileName);
bool HideQueuedProject(const QString& FullFileName);
