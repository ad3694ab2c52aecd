#pragma once

#include "platform/dac/oci_api.h"

#include <QString>
#include <QStringList>

// Finds and opens the user's own Oracle client library (libclntsh.so of an Instant Client or a full client) at run
// time; nothing of Oracle's is linked. Folders are searched in this order: the "Oracle Client Folder" machine
// setting, ORACLE_HOME/lib, the folders of LD_LIBRARY_PATH, /usr/lib/oracle/*/client64/lib and
// /opt/oracle/instantclient*.

inline constexpr char kOracleClientFolderValue[] = "Oracle Client Folder";

// The folders searched, in order, each with what it came from ("the \"Oracle Client Folder\" setting").
struct TOracleClientPlace {
    QString Folder;
    QString Source;
};
QList<TOracleClientPlace> OracleClientSearchPlaces();

// The client library file in a folder; empty when the folder holds none.
QString OracleClientLibraryIn(const QString& Folder);

// The opened client: the library file, the home it belongs to and its entry points.
struct TOracleClient {
    QString Library;
    QString Home;
    const oci::TOciApi* Api = nullptr;
};

// Sets ORACLE_HOME (for a full client) and TNS_ADMIN (to the home's network/admin) for the client found, where the
// user has not; the program calls it at start, before any thread reads the environment. Without that call the first
// OpenOracleClient does it.
void PrepareOracleClientEnvironment();

// The client of the first folder that holds one, opened once and kept open (a client library is never unloaded). Its
// folder needs to be in no search path: the libraries it needs are opened from the folder of its file first. A
// client registered with ldconfig (libclntsh.so, or only a versioned libclntsh.so.19.1, ...) is opened by name only
// when no folder holds one.
// Raises EDbError of kind Connect naming the library, where it was looked for and how to install it, when none is
// found, or when the one found cannot be opened (a file of it damaged, a library it needs missing) or lacks an entry
// point, or when its trial in a process of its own did not end by itself. Only a client that opened is kept: one that
// failed is tried afresh by the next call; the outcome of a trial, passed or failed, is kept while the files it tried
// stay unchanged (by inode, size, modification and change time).
TOracleClient OpenOracleClient();

// The small program installed beside the program, in which it tries a client before loading it.
inline constexpr char kOracleClientTrialProgram[] = "ZelvoOracleTrial";

// Every client is loaded first in a process of its own (the small program kOracleClientTrialProgram beside the
// program, else the program itself), which makes the calls a connect makes, so that a file the system's loader
// cannot take or that faults (a signal, its assertion) is named as damaged and never loaded here; a trial that does
// not end in time is said so. Such a process, started with the trial's variable set, calls this at its start and
// ends in it; any other returns at once. Every executable that links the loader calls it before its main; a library
// that links the loader holds no answer.
void AnswerOracleClientTrial();

// True when Message is OpenOracleClient's failure: one the program's every Oracle connection shares, as all load the
// one client.
bool IsOracleClientFailure(const QString& Message);

// The text of the error when no client library is found in any of the places.
QString OracleClientMissingMessage(const QList<TOracleClientPlace>& Places);

// The text of the error when the client library at Library (or of that name) cannot be opened for Failure, with the
// one piece of advice that mends it: link libaio, unzip the client again, or install one.
QString OracleClientOpenFailure(const QString& Library, const QString& Failure);

// The installed Oracle client homes, one for each client library found in the folders or in ldconfig's cache; they
// decide between client and direct mode. Read from the files: no library is loaded.
QStringList OracleClientHomes();
// True when a client library is found and opens with every entry point the provider uses.
bool OracleClientAvailable();

// The names a 64-bit shared library needs (its DT_NEEDED entries), read from its dynamic section as the system's
// loader finds it (by its address through the loadable segments, up to DT_NULL); none when the file is no such
// library. Read before any file of the client is handed to the loader, it sets Damage, naming the file, where the
// loader would read past the file: a loadable segment or the headers past its end (a file cut short, or one of fewer
// than 4 bytes), a dynamic section outside it or without the tables the loader uses (DT_STRTAB with DT_STRSZ,
// DT_SYMTAB), a string table not whole inside one loadable segment, or a name it holds (DT_NEEDED, DT_SONAME,
// DT_RPATH, DT_RUNPATH) outside it.
QStringList OracleNeededLibraries(const QString& Library, QString& Damage);

// The library file ldconfig's cache (Cache) lists under the first of Names it holds for this process's kind, as the
// system's loader takes it (a 32-bit library registered beside a 64-bit one is not this process's); empty when it
// lists none that is there. Read without loading anything.
QString OracleRegisteredLibrary(const QStringList& Names, const QString& Cache = QStringLiteral("/etc/ld.so.cache"));
