#pragma once

// The server's own client programs (mariadb, mariadb-dump) run against the test server over TCP, as the product
// connects, with the password in the environment rather than on their command line.

#include "tests/support/mariadb_env.h"
#include "tests/support/program_process.h"

inline TProgramRun RunMariaDbClient(const TMariaDbTestServer& Server, const QString& Program, const QStringList& Args,
                                    const QString& InputFile = QString(), int LimitMs = 60000) {
    QStringList Connect{QStringLiteral("--user=") + Server.User, QStringLiteral("--host=") + Server.Host,
                        QStringLiteral("--port=%1").arg(Server.Port)};
    if (!Server.SslCa.isEmpty()) Connect << QStringLiteral("--ssl-ca=") + Server.SslCa;
    QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
    Environment.insert(QStringLiteral("MYSQL_PWD"), Server.Password);
    TProgramStart Start = ProgramStart(Program, Connect + Args, Environment, QString(), LimitMs);
    Start.StandardInputFile = InputFile;
    return RunProgramProcess(Start);
}
