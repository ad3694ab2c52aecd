#pragma once

// Runs the data compare report of a writer for the data compare tab, which calls Execute itself on the main thread.
// Ending it (DoTerminate, also from the destructor when it was never run) releases the writer's row grid and tells
// every form that the report is finished, written or not.

class TBasePrint;

class TPrintThread {
public:
    explicit TPrintThread(bool CreateSuspended = true);
    ~TPrintThread();
    TPrintThread(const TPrintThread&) = delete;
    TPrintThread& operator=(const TPrintThread&) = delete;

    // Set by the creator after construction; not owned.
    TBasePrint* Print = nullptr;

    void Execute();
    // Runs once: later calls do nothing.
    void DoTerminate();

private:
    bool FTerminated = false;
};
