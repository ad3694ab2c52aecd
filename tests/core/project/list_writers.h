#pragma once

// Other writers of one home's list files, each a process of its own (project_list_writer), as windows and quiet runs
// are: each says it is ready, then all are let go at one moment.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

inline bool SaysReady(QProcess& P) {
    while (!P.canReadLine())
        if (!P.waitForReadyRead(30000)) return false;
    return P.readLine().trimmed() == "ready";
}

// Started with Args; null when it did not start or did not say it was ready.
inline std::unique_ptr<QProcess> StartListWriter(const QStringList& Args) {
    auto P = std::make_unique<QProcess>();
    P->start(QStringLiteral(ZELVO_LIST_WRITER), Args);
    if (!P->waitForStarted(10000) || !SaysReady(*P)) return nullptr;
    return P;
}

// Lets every writer go at once and waits for their ends: empty when each ended with 0, else what the others said.
inline QString ReleaseTogether(const std::vector<std::unique_ptr<QProcess>>& Writers) {
    for (const auto& P : Writers) {
        P->write("go\n");
        P->waitForBytesWritten(10000);
    }
    QString Said;
    for (const auto& P : Writers)
        if (!P->waitForFinished(120000) || P->exitCode() != 0)
            Said +=
                QString::fromLocal8Bit(P->readAllStandardError()) + QStringLiteral("(exit %1)\n").arg(P->exitCode());
    return Said;
}
