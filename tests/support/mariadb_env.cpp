/*
 * Reads the test server's address, login and CA from the environment anew on each call; the port
 * variable alone decides whether there is a server, so unset or empty gives nullopt.
 */
#include "tests/support/mariadb_env.h"

#include <QtGlobal>

std::optional<TMariaDbTestServer> MariaDbTestServer() {
    if (qEnvironmentVariableIsEmpty("ZELVO_MARIADB_PORT")) return std::nullopt;
    TMariaDbTestServer s;
    s.Host = qEnvironmentVariable("ZELVO_MARIADB_HOST", QStringLiteral("127.0.0.1"));
    // Text that is not a number gives port 0, not nullopt.
    s.Port = qEnvironmentVariable("ZELVO_MARIADB_PORT").toUInt();
    s.Socket = qEnvironmentVariable("ZELVO_MARIADB_SOCKET");
    s.User = qEnvironmentVariable("ZELVO_MARIADB_USER");
    s.Password = qEnvironmentVariable("ZELVO_MARIADB_PASSWORD");
    s.Database = qEnvironmentVariable("ZELVO_MARIADB_DATABASE");
    s.SslCa = qEnvironmentVariable("ZELVO_MARIADB_SSL_CA");
    return s;
}
