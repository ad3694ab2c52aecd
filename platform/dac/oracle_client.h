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

// The first client found, opened once per library file and kept open (a client library is never unloaded). Its
// folder needs to be in no search path: the libraries it needs are opened from the folder first. A client
// registered with ldconfig is found by name after the folders.
// Raises EDbError of kind Connect naming the library, where it was looked for and how to install it, when none is
// found, or when the one found cannot be opened or lacks an entry point.
TOracleClient OpenOracleClient();

// The text of the error when no client library is found in any of the places.
QString OracleClientMissingMessage(const QList<TOracleClientPlace>& Places);

// The installed Oracle client homes, one for each client library found that loads; they decide between client and
// direct mode.
QStringList OracleClientHomes();
// True when a client library is found and opens with every entry point the provider uses.
bool OracleClientAvailable();
