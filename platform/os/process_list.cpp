#include "platform/os/process_list.h"

#include <QDir>
#include <QFileInfo>

bool IsProcessRunning(const QString& ImageName) {
    const QDir Proc(QStringLiteral("/proc"));
    for (const QString& Pid : Proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool IsPid = false;
        Pid.toLongLong(&IsPid);
        if (!IsPid) continue;
        // Processes of other users cannot be read and do not count.
        QString Exe = QFileInfo(Proc.filePath(Pid + QStringLiteral("/exe"))).symLinkTarget();
        // A program replaced on disk while it runs still counts.
        if (Exe.endsWith(QLatin1String(" (deleted)"))) Exe.chop(10);
        if (!Exe.isEmpty() && QFileInfo(Exe).fileName() == ImageName) return true;
    }
    return false;
}
