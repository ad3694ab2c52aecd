#include "tests/support/program_process.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

QString TProgramHome::MachineSettingsFile() const {
    return *this / QStringLiteral(".config/SQL Zelvo V6/settings.ini");
}

QProcessEnvironment TProgramHome::Environment(const QList<std::pair<QString, QString>>& Extra) const {
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    // The caller's own folders (documents, runtime, data) must not leak into the child.
    for (const QString& K : Env.keys())
        if (K.startsWith(QLatin1String("XDG_"))) Env.remove(K);
    Env.insert(QStringLiteral("HOME"), Path());
    Env.insert(QStringLiteral("XDG_CONFIG_HOME"), *this / QStringLiteral(".config"));
    Env.insert(QStringLiteral("XDG_DATA_HOME"), *this / QStringLiteral(".local/share"));
    Env.insert(QStringLiteral("XDG_CACHE_HOME"), *this / QStringLiteral(".cache"));
    Env.insert(QStringLiteral("XDG_STATE_HOME"), *this / QStringLiteral(".local/state"));
    Env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (const auto& [K, V] : Extra)
        Env.insert(K, V);
    return Env;
}

TProgramRun RunProgramProcess(const TProgramStart& Start) {
    TProgramRun R;
    QProcess P;
    P.setProcessEnvironment(Start.Environment.isEmpty() ? QProcessEnvironment::systemEnvironment() : Start.Environment);
    if (!Start.WorkingDirectory.isEmpty()) P.setWorkingDirectory(Start.WorkingDirectory);
    QElapsedTimer Clock;
    Clock.start();
    P.start(Start.Program, Start.Arguments);
    if (!P.waitForStarted(10000)) {
        R.Err = P.errorString();
        return R;
    }
    R.Started = true;
    const QString CmdFile = QStringLiteral("/proc/%1/cmdline").arg(P.processId());
    while (!P.waitForFinished(15)) {
        QFile Cmd(CmdFile);
        if (Cmd.open(QIODevice::ReadOnly)) R.CmdLine += Cmd.readAll();
        if (Start.WhileRunning) Start.WhileRunning(P);
        if (Clock.elapsed() > Start.LimitMs) {
            P.kill();
            P.waitForFinished(5000);
            R.ElapsedMs = Clock.elapsed();
            R.Out = QString::fromLocal8Bit(P.readAllStandardOutput());
            R.Err = QString::fromLocal8Bit(P.readAllStandardError());
            return R;
        }
    }
    R.ElapsedMs = Clock.elapsed();
    R.Finished = true;
    R.Crashed = P.exitStatus() != QProcess::NormalExit;
    R.ExitCode = P.exitCode();
    R.Out = QString::fromLocal8Bit(P.readAllStandardOutput());
    R.Err = QString::fromLocal8Bit(P.readAllStandardError());
    return R;
}

std::string Describe(const TProgramRun& Run) {
    QString Head;
    if (!Run.Started)
        Head = QStringLiteral("did not start");
    else if (!Run.Finished)
        Head = QStringLiteral("killed after %1 ms").arg(Run.ElapsedMs);
    else if (Run.Crashed)
        Head = QStringLiteral("crashed after %1 ms").arg(Run.ElapsedMs);
    else
        Head = QStringLiteral("exit %1 after %2 ms").arg(Run.ExitCode).arg(Run.ElapsedMs);
    return (Head + QStringLiteral("; stderr:\n") + Run.Err).toStdString();
}
