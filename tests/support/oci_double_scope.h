#pragma once

#include "platform/dac/oracle_client.h"
#include "platform/os/settings_store.h"

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>

#include <map>
#include <optional>
#include <string>

// Where the test double of the Oracle client library is built (tests/support/oci_double.cpp).
inline QString OciDoubleFolder() {
    return QStringLiteral(ZELVO_OCI_DOUBLE_DIR);
}
// The double built without OCILobRead2.
inline QString OciDoublePartialFolder() {
    return QStringLiteral(ZELVO_OCI_DOUBLE_PARTIAL_DIR);
}

// Machine settings in a fresh configuration folder whose "Oracle Client Folder" is ClientFolder (none when empty),
// no ORACLE_HOME or LD_LIBRARY_PATH, and the double answering from Fixtures; the environment is put back at the end.
class TOciDoubleScope {
public:
    explicit TOciDoubleScope(const QString& ClientFolder, const QStringList& Fixtures = {}) {
        Set("XDG_CONFIG_HOME", QFile::encodeName(FConfig.path()));
        Set("ORACLE_HOME", std::nullopt);
        Set("LD_LIBRARY_PATH", std::nullopt);
        Set("ZELVO_OCI_DOUBLE_PASSWORD", std::nullopt);
        Set("ZELVO_OCI_DOUBLE_DROP_AFTER", std::nullopt);
        Set("ZELVO_OCI_DOUBLE_SERVER_VERSION", std::nullopt);
        Set("ZELVO_OCI_DOUBLE_STATUS_FAILS", std::nullopt);
        Set("ZELVO_OCI_DOUBLE_FIXTURES",
            Fixtures.isEmpty() ? std::nullopt : std::optional<QByteArray>(QFile::encodeName(Fixtures.join(u';'))));
        if (!ClientFolder.isEmpty())
            TSettingsStore().WriteString(QLatin1String(kProgramKey), QLatin1String(kOracleClientFolderValue),
                                         ClientFolder);
    }
    ~TOciDoubleScope() {
        for (const auto& [Name, Value] : FSaved)
            if (Value)
                qputenv(Name.c_str(), *Value);
            else
                qunsetenv(Name.c_str());
    }
    TOciDoubleScope(const TOciDoubleScope&) = delete;
    TOciDoubleScope& operator=(const TOciDoubleScope&) = delete;

    // Sets (or with none removes) a variable until the scope ends.
    void Set(const char* Name, const std::optional<QByteArray>& Value) {
        if (!FSaved.count(Name))
            FSaved[Name] = qEnvironmentVariableIsSet(Name) ? std::optional<QByteArray>(qgetenv(Name)) : std::nullopt;
        if (Value)
            qputenv(Name, *Value);
        else
            qunsetenv(Name);
    }

private:
    QTemporaryDir FConfig;
    std::map<std::string, std::optional<QByteArray>> FSaved;
};
