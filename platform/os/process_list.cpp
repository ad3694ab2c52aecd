#include "platform/os/process_list.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The file as the process list names it: symbolic links in its folder resolved.
QString ListedPath(const QString& ProgramFile) {
    const QFileInfo File(ProgramFile);
    const QString Folder = QFileInfo(File.absolutePath()).canonicalFilePath();
    return Folder.isEmpty() ? QDir::cleanPath(File.absoluteFilePath()) : Folder + QLatin1Char('/') + File.fileName();
}

} // namespace

bool IsProgramRunning(const QString& ProgramFile) {
    if (ProgramFile.isEmpty()) return false;
    const QString Wanted = ListedPath(ProgramFile);
    const uid_t Me = geteuid();
    const QDir Proc(QStringLiteral("/proc"));
    for (const QString& Pid : Proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool IsPid = false;
        Pid.toLongLong(&IsPid);
        if (!IsPid) continue;
        const QString Dir = Proc.filePath(Pid);
        // A process's folder belongs to the user it runs as; root may read every other user's too.
        struct stat Info {};
        if (stat(QFile::encodeName(Dir).constData(), &Info) != 0 || Info.st_uid != Me) continue;
        QString Exe = QFileInfo(Dir + QStringLiteral("/exe")).symLinkTarget();
        // A program replaced on disk while it runs still counts.
        if (Exe.endsWith(QLatin1String(" (deleted)"))) Exe.chop(10);
        if (Exe == Wanted) return true;
    }
    return false;
}
