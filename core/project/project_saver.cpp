/*
 * Saves queued projects in three stages. SaveAll holds the queue's lock while it turns waiting
 * projects into bytes and marks their entries in flight; TThreadSave writes those bytes from a
 * shared TSavePass; CompletePass reports the results and removes the written entries. The writer
 * fills in Written and Error without a lock, so they may be read only after WaitFor has joined it.
 * Completion arrives through a queued call or through Finish, whichever comes first, and takes
 * effect once.
 */
#include "core/project/project_saver.h"

#include "core/meta/published.h"
#include "core/persist/base_xml.h"
#include "core/project/save_queue.h"
#include "platform/os/whole_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <QSaveFile>
#include <algorithm>
#include <atomic>
#include <vector>

// Entry is only compared by address once the pass completes. FileName and Bytes are the job's own,
// so the writer needs neither the queue nor the project.
struct TSaveJob {
    TGlobalSaveItem* Entry = nullptr;
    TPersistent* Project = nullptr;
    QString FileName;
    QByteArray Bytes;
    bool Serialized = false;
    bool Written = false;
    QString Error;
};

struct TSavePass {
    std::vector<TSaveJob> Jobs;
    // Set after the last file, so it turns true before Completed does; atomic because Running()
    // may read it while the writer is still active.
    std::atomic<bool> WriteDone{false};
    bool Completed = false; // main thread only
    QStringList Errors;     // main thread, once completed
};

QString ProjectNotWrittenText(const QString& FileName, const QString& Error) {
    return QStringLiteral("The project file %1 could not be written: %2").arg(FileName, Error);
}

namespace {

bool WriteBytes(const QString& FileName, const QByteArray& Bytes, QString& Error) {
    // The old file stays until the new one is complete.
    QSaveFile f(FileName);
    if (!OpenOwnerOnly(f)) {
        Error = f.errorString();
        return false;
    }
    // Returning before the commit discards the temporary data when f is destroyed, and a previous
    // file keeps its content.
    if (!WriteAllTo(f, Bytes.constData(), Bytes.size(), Error)) return false;
    return CommitWholeFile(f, Error);
}

// Main thread: the pass's entries leave the queue; projects handed over to be freed are freed unless a newer entry
// still holds them, which then takes the duty over.
void CompletePass(TSavePass& Pass) {
    if (Pass.Completed) return;
    Pass.Completed = true;
    TProjectSaveHooks& hooks = ProjectSaveHooks();
    for (TSaveJob& job : Pass.Jobs) {
        if (job.Project && job.Serialized && hooks.Written) hooks.Written(job.Project, job.Written, job.Error);
        if (!job.Written) Pass.Errors << ProjectNotWrittenText(job.FileName, job.Error);
    }
    TGlobalSaveQueue* q = SaveQueue();
    if (!q) return;
    std::vector<TPersistent*> toFree;
    {
        std::lock_guard guard(q->Lock());
        auto& items = q->Items();
        for (TSaveJob& job : Pass.Jobs) {
            // Searched by address because the vector may have shifted or grown since SaveAll; an
            // entry that has gone is skipped.
            auto it = std::find_if(items.begin(), items.end(), [&](auto& e) { return e.get() == job.Entry; });
            if (it == items.end()) continue;
            if (!job.Written) {
                // The edits stay queued (and are found by file name) until a later pass writes them.
                (*it)->InFlight = false;
                continue;
            }
            const bool freeIt = (*it)->FreeProject;
            TPersistent* p = (*it)->Project;
            items.erase(it);
            if (!freeIt || !p) continue;
            // If a project is queued again while its first entry is in flight, that second entry
            // still needs it: the first passes on FreeProject, and the project lives until the
            // second is written.
            auto newer = std::find_if(items.begin(), items.end(), [&](auto& e) { return e->Project == p; });
            if (newer != items.end())
                (*newer)->FreeProject = true;
            else
                toFree.push_back(p);
        }
    }
    // Deleted after the lock is released, so a project's destructor can use the queue without
    // deadlocking on its non-recursive mutex.
    for (TPersistent* p : toFree)
        delete p;
}

} // namespace

TThreadSave::TThreadSave(std::shared_ptr<TSavePass> Pass) : FPass(std::move(Pass)) {}

// Joining here keeps the raw pass pointer used by the thread valid, and destroying a std::thread
// that is still joinable would end the program.
TThreadSave::~TThreadSave() {
    WaitFor();
}

void TThreadSave::Start(std::function<void()> OnTerminate) {
    std::weak_ptr<TSavePass> weak = FPass;
    TSavePass* pass = FPass.get();
    FThread = std::thread([pass, weak, OnTerminate = std::move(OnTerminate)]() {
        for (TSaveJob& job : pass->Jobs)
            if (job.Serialized) job.Written = WriteBytes(job.FileName, job.Bytes, job.Error);
        pass->WriteDone = true;
        // Without an application object nothing is posted, and the pass is then completed only by
        // Finish.
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                app,
                [weak, OnTerminate]() {
                    // The thread captures only a weak reference, so once the saver and its pass
                    // are gone the lock fails and OnTerminate, which points at the saver, is not
                    // called.
                    if (weak.lock() && OnTerminate) OnTerminate();
                },
                Qt::QueuedConnection);
    });
}

void TThreadSave::WaitFor() {
    if (FThread.joinable()) FThread.join();
}

TProjectSaver::~TProjectSaver() {
    Finish();
}

void TProjectSaver::Finish() {
    if (FThread) FThread->WaitFor();
    if (FPass) CompletePass(*FPass);
}

QStringList TProjectSaver::Errors() const {
    return FPass && FPass->Completed ? FPass->Errors : QStringList();
}

// False means the files are done, not that the pass is complete: Errors() stays empty until
// CompletePass has run.
bool TProjectSaver::Running() const {
    return FPass && !FPass->WriteDone;
}

// FThread is never reset, so one saver runs one pass, and later calls return at once. The hooks
// run under the queue's lock and must not call functions that take it, such as QueuedSaveCount.
void TProjectSaver::SaveAll() {
    if (FThread) return;
    TGlobalSaveQueue* q = SaveQueue();
    if (!q) return;
    auto pass = std::make_shared<TSavePass>();
    TProjectSaveHooks& hooks = ProjectSaveHooks();
    {
        std::lock_guard guard(q->Lock());
        auto& items = q->Items();
        for (size_t i = 0; i < items.size();) {
            TGlobalSaveItem* e = items[i].get();
            if (e->InFlight) {
                ++i;
                continue;
            }
            if (!e->Project || (e->SaveType != 1 && e->SaveType != 3)) {
                items.erase(items.begin() + long(i));
                continue;
            }
            // Each project once per pass: later entries of it are dropped, keeping their hand-over to be freed.
            for (size_t j = i + 1; j < items.size();) {
                // Two waiting entries arise when a write fails after the project was queued again.
                // One is enough, since Serialize below takes the project's present state. Erasing
                // moves only the unique_ptrs, so e stays valid.
                if (items[j]->Project == e->Project && !items[j]->InFlight) {
                    e->FreeProject = e->FreeProject || items[j]->FreeProject;
                    items.erase(items.begin() + long(j));
                } else {
                    ++j;
                }
            }
            // From here on a change is no longer covered by this entry, so QueueProjectSave adds a
            // new one.
            e->InFlight = true;
            TSaveJob job;
            job.Entry = e;
            job.Project = e->Project;
            try {
                if (hooks.FullFileName) job.FileName = hooks.FullFileName(e->Project);
                job.Serialized = hooks.Serialize && !job.FileName.isEmpty() && hooks.Serialize(e->Project, job.Bytes);
                if (!job.Serialized && hooks.SaveError) job.Error = hooks.SaveError(e->Project);
            } catch (const std::exception& x) {
                // The job fails with the error's text, which the written hook gives the project.
                job.Serialized = false;
                job.Error = QString::fromUtf8(x.what());
            }
            if (!job.Serialized && job.Error.isEmpty()) job.Error = QStringLiteral("the project could not be saved");
            // Failed jobs join the pass too, because CompletePass has to clear their InFlight mark
            // and list their error.
            pass->Jobs.push_back(std::move(job));
            ++i;
        }
    }
    FPass = pass;
    FThread = std::make_unique<TThreadSave>(pass);
    FThread->Start([this]() {
        if (FThread) FThread->WaitFor();
        if (FPass) CompletePass(*FPass);
        if (OnFinished) OnFinished();
    });
}
