#pragma once

#include <chrono>
#include <string>
#include <vector>

// The two closing flags of a thread; the program-wide one is the message bus's ProgramClosing.
// Closing: long loops of this thread stop. CloseRequested: a close of the program was asked for.
bool ThreadClosing();
void SetThreadClosing(bool Value);
bool ThreadCloseRequested();
void SetThreadCloseRequested(bool Value);

// Held while the program writes what it keeps (the project list, the history, project files): the hard end of a
// quiet run waits for it. Any thread may hold one, several at once.
class TCloseWriting {
public:
    TCloseWriting();
    ~TCloseWriting();
    TCloseWriting(const TCloseWriting&) = delete;
    TCloseWriting& operator=(const TCloseWriting&) = delete;
};

// Held while the close waits for a worker, which may be stuck in a server call: the hard end of a quiet run may cut
// this wait, whatever this thread holds open, and the worker has a whole grace from its start.
class TWorkerWait {
public:
    TWorkerWait();
    ~TWorkerWait();
    TWorkerWait(const TWorkerWait&) = delete;
    TWorkerWait& operator=(const TWorkerWait&) = delete;

private:
    int FLent = 0;
};

// Ends the process from a thread of its own once Grace has passed with nothing written, counted from the call and
// from the end of the last TCloseWriting: an orderly close normally ends it first. The close was cut then, so the
// code is never 0 (-1 for a run that succeeded). No write starts after.
void EndAfterQuietGrace(std::chrono::milliseconds Grace, int Code);
// The rest of a quiet close on this thread (the tabs' closing, the run log, clearing results, the probes' wait) is
// held as a write up to the process's end: the hard end then cuts only a wait for a worker (TWorkerWait).
void GuardQuietCloseToTheEnd();
// Until when a quiet close may go on before its hard end (EndAfterQuietGrace's call and grace); the clock's epoch
// while no quiet close has begun.
std::chrono::steady_clock::time_point QuietCloseBound();

// Held by a run while the target lacks what it took off (a data script's triggers) and a file keeps what puts it
// back: an end that cuts the run says the note, which names both. Any thread.
class TCutRunNote {
public:
    explicit TCutRunNote(std::string Text);
    ~TCutRunNote();
    TCutRunNote(const TCutRunNote&) = delete;
    TCutRunNote& operator=(const TCutRunNote&) = delete;
};
// The notes held now that no end has said yet, marked said: each is said once.
std::vector<std::string> TakeCutRunNotes();
