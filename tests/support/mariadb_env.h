#pragma once

#include <QString>
#include <optional>

// Where the throwaway MariaDB server of the test command listens.
struct TMariaDbTestServer {
    QString Host;
    unsigned Port = 0;
    QString Socket;
    QString User;
    QString Password;
    QString Database;
    QString SslCa; // the throwaway certificate authority the server's certificate is signed by; empty without SSL
};

// The server from the environment, or nothing when the test command started none.
std::optional<TMariaDbTestServer> MariaDbTestServer();

// Skips the test when there is no server; under CI=true a missing server fails it.
#define ZELVO_REQUIRE_MARIADB(var)                                                                                     \
    const auto var##Opt = MariaDbTestServer();                                                                         \
    if (!var##Opt) {                                                                                                   \
        if (qEnvironmentVariable("CI") == QLatin1String("true"))                                                       \
            FAIL() << "no MariaDB test server (ZELVO_MARIADB_* not set) under CI";                                     \
        GTEST_SKIP() << "no MariaDB test server: run the tests through scripts/test.sh";                               \
    }                                                                                                                  \
    const TMariaDbTestServer& var = *var##Opt
