#pragma once

// Writes the projects of the save queue in the background. The projects are turned into bytes on the main thread
// when a pass starts; the thread only writes those bytes, so it never touches a live project.

#include <QStringList>
#include <functional>
#include <memory>
#include <thread>

struct TSavePass;

// The note for a project file the saver could not write, as the pass and the project tell it.
QString ProjectNotWrittenText(const QString& FileName, const QString& Error);

// The writer thread of one pass.
class TThreadSave {
public:
    explicit TThreadSave(std::shared_ptr<TSavePass> Pass);
    ~TThreadSave();
    TThreadSave(const TThreadSave&) = delete;
    TThreadSave& operator=(const TThreadSave&) = delete;

    // Runs the pass; OnTerminate is then called on the main thread.
    void Start(std::function<void()> OnTerminate);
    void WaitFor();

private:
    std::shared_ptr<TSavePass> FPass;
    std::thread FThread;
};

class TProjectSaver {
public:
    TProjectSaver() = default;
    // Waits for the writer thread and completes its pass.
    ~TProjectSaver();
    TProjectSaver(const TProjectSaver&) = delete;
    TProjectSaver& operator=(const TProjectSaver&) = delete;

    // Called on the main thread when the pass is complete.
    std::function<void()> OnFinished;

    // Main thread: takes every queued project, serialises it and starts the writer thread.
    void SaveAll();
    bool Running() const;
    // Main thread: waits for the writer thread and completes its pass (the close uses it).
    void Finish();
    // Once the pass is complete: one text per file that could not be written. Those projects stay queued.
    QStringList Errors() const;

private:
    std::shared_ptr<TSavePass> FPass;
    std::unique_ptr<TThreadSave> FThread;
};
