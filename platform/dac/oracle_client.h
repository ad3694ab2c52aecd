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

// The first client found, opened once per library file and kept open (a client library is never unloaded).
// Raises EDbError of kind Connect naming the library, where it was looked for and how to install it, when none is
// found, or when the one found cannot be opened or lacks an entry point.
TOracleClient OpenOracleClient();

// The text of the error when no client library is found in any of the places.
QString OracleClientMissingMessage(const QList<TOracleClientPlace>& Places);

// The installed Oracle client homes, one for each searched folder that holds a client library; they decide between
// client and direct mode.
QStringList OracleClientHomes();
// True when a client library is found and opens with every entry point the provider uses.
bool OracleClientAvailable();
