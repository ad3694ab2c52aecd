#pragma once

// The MariaDB server a bench runs against: the variables the tests read, or a word on what to set.

#include "tests/support/mariadb_env.h"

#include <QProcess>
#include <QStringList>

#include <cstdio>

// Fills Server from the environment; without one, says which variables to set (Variables, when given) and gives
// false, and the bench ends.
inline bool FindBenchServer(TMariaDbTestServer& Server, const char* Variables = nullptr) {
    const auto Found = MariaDbTestServer();
    if (!Found) {
        std::fprintf(stderr, "No MariaDB server: set %s.\n",
                     Variables ? Variables : "ZELVO_MARIADB_HOST, _PORT, _USER and _PASSWORD");
        return false;
    }
    Server = *Found;
    return true;
}

// The server's address and user for its command-line clients.
inline QStringList ClientArgs(const TMariaDbTestServer& Server) {
    return {QStringLiteral("--no-defaults"), QStringLiteral("-h") + Server.Host,
            QStringLiteral("-P") + QString::number(Server.Port), QStringLiteral("-u") + Server.User};
}

// Runs a client program, its output dropped; the password goes through the environment, not the command line.
inline bool RunClient(const TMariaDbTestServer& Server, const QString& Program, const QStringList& Args,
                      const QString& Input = QString()) {
    QProcess P;
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    Env.insert(QStringLiteral("MYSQL_PWD"), Server.Password);
    P.setProcessEnvironment(Env);
    P.setStandardOutputFile(QProcess::nullDevice());
    P.start(Program, Args);
    if (!P.waitForStarted()) return false;
    if (!Input.isEmpty()) P.write(Input.toUtf8());
    P.closeWriteChannel();
    return P.waitForFinished(-1) && P.exitCode() == 0;
}
