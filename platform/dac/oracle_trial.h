#pragma once

// What the program and the process that tries an Oracle client for it share (oracle_client.cpp starts the trial,
// oracle_trial.cpp answers it). Not for use elsewhere.

#include "platform/dac/oci_api.h"

#include <QByteArray>
#include <QString>

namespace oracle_trial {

// The variable that names the library to try; a process started with it set answers the trial.
inline constexpr char KVariable[] = "ZELVO_ORACLE_CLIENT_TRIAL";

// The trial's pipe. Its standard error goes into the same pipe, so that the system loader's own last words are
// kept; each record the trial writes begins with KMark, so that they are told apart from the loader's lines.
inline constexpr int KFd = 3;
inline constexpr char KMark = '\x1e';

// The records, each one line after KMark: "loading <file>" before each file is handed to the loader, "calling"
// before the first calls, "uses <file>" for each library in the process after them, "ending <file>" as it ends,
// "absent" and "error <base64 text>" when the client could not be opened, "fault <file>" from a fatal signal whose
// address lies in that library.
void Tell(const QByteArray& Record);

// The client of Library opened as the program opens it, each file said before it is loaded.
struct TTrialOpen {
    oci::TOciApi Api;
    QString Error;
    QString Path;
    bool Absent = false;
};
TTrialOpen OpenInTrial(const QString& Library);

} // namespace oracle_trial
