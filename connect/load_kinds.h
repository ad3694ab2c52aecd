#pragma once

// What the worker threads need of each server kind: its physical connection, its loaders and the few server
// questions that differ per kind. Each kind's library registers its entry, so the workers link no server kind.

#include "core/base/model_types.h"

#include <QString>

#include <functional>
#include <memory>

class TBaseConnection;
class TBasePhysicalConnect;
class TLoad;
class TSystemSettings;

struct TLoadKind {
    std::function<std::unique_ptr<TBasePhysicalConnect>()> CreatePhysicalConnect;
    // The loader of that class name on the physical connection; null when the kind has no such loader.
    std::function<std::unique_ptr<TLoad>(TBasePhysicalConnect& Physical, const QString& LoaderClass)> CreateLoad;
    // The loader class for the opened server (SQL Server chooses by version).
    std::function<QString(TBasePhysicalConnect& Physical)> LoaderClass;
    // The settings a connection takes from the program settings before it opens.
    std::function<void(TBasePhysicalConnect& Physical, TBaseConnection& Connect, const TSystemSettings& Settings)>
        ApplySettings;
    // Comma lists, empty where the kind has none; failures are left in the physical connection's ErrorMsg.
    std::function<QString(TBasePhysicalConnect& Physical)> DatabaseList;
    std::function<QString(TBasePhysicalConnect& Physical)> ServerList;
    std::function<QString(TBasePhysicalConnect& Physical)> ServerDefaults;
    // Ends the statement the connection is running; called from another thread than the one running it.
    std::function<void(TBasePhysicalConnect& Physical)> CancelStatement;
};

// A later registration of a kind replaces the earlier one (tests put fakes in place).
void RegisterLoadKind(TLoadType Kind, TLoadKind Entry);
void UnregisterLoadKind(TLoadType Kind);
// Null when the kind's library has not registered.
const TLoadKind* FindLoadKind(TLoadType Kind);

// "TSQL2005Load" for SQL Server 2005 and later (Azure included), "TSQLLoad" before.
QString SQLServerLoaderClass(TSQLServerVersion Version);
