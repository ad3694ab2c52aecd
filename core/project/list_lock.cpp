#include "core/project/list_lock.h"

#include "core/project/closing_flags.h"
#include "core/project/message_bus.h"
#include "platform/os/whole_file.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QList>
#include <QSysInfo>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// QLockFile keeps the system's reason to itself: a file written as it writes its own tells it (a full disk).
QString WhyNoLockFile(const QString& LockName) {
    QFile Probe(LockName + QStringLiteral(".why"));
    QString Why;
    if (!Probe.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        Why = Probe.errorString();
    } else {
        const QByteArray Line(64, '\n');
        if (Probe.write(Line) != Line.size() || !Probe.flush()) Why = Probe.errorString();
        Probe.close();
        Probe.remove();
    }
    return Why.isEmpty() ? QStringLiteral("the lock file cannot be created")
                         : QStringLiteral("the lock file cannot be created: %1").arg(Why);
}

// Whether the open lock file Fd names a process gone from this host, or names nobody and is a second old or more.
bool NamesGoneHolder(int Fd, const struct stat& Info) {
    char Buffer[512];
    const ssize_t Read = ::pread(Fd, Buffer, sizeof Buffer, 0);
    const QList<QByteArray> Lines = QByteArray(Buffer, int(std::max<ssize_t>(Read, 0))).split('\n');
    bool Number = false;
    const qint64 Pid = Lines.value(0).toLongLong(&Number);
    if (Number && Pid > 0 && Lines.size() >= 3) {
        if (QString::fromUtf8(Lines.value(2)) != QSysInfo::machineHostName()) return false;
        return ::kill(pid_t(Pid), 0) != 0 && errno == ESRCH;
    }
    struct timespec Now {};
    ::clock_gettime(CLOCK_REALTIME, &Now);
    const double Age = double(Now.tv_sec - Info.st_mtim.tv_sec) + double(Now.tv_nsec - Info.st_mtim.tv_nsec) / 1e9;
    return Age >= 1.0;
}

} // namespace

bool RemoveLockOfGoneHolder(const QString& FileName) {
    const QByteArray Path = QFile::encodeName(FileName);
    const int Fd = ::open(Path.constData(), O_RDWR | O_CLOEXEC);
    if (Fd < 0) return false;
    bool Removed = false;
    struct stat Open = {};
    // The native lock is free only when no live writer holds the file; the name must still be this file.
    if (::flock(Fd, LOCK_EX | LOCK_NB) == 0 && StillNamed(Fd, Path) && ::fstat(Fd, &Open) == 0 &&
        NamesGoneHolder(Fd, Open))
        Removed = ::unlink(Path.constData()) == 0;
    ::close(Fd);
    return Removed;
}

TListFileLock::TListFileLock(const QString& ListFileName) : FLock(ListFileName + QStringLiteral(".lock")) {
    // A live writer holds the lock far shorter than this; the age only counts where the holder cannot be asked
    // (another host).
    FLock.setStaleLockTime(std::chrono::minutes(2));
}

bool TListFileLock::Take(std::chrono::milliseconds Wait) {
    const auto Start = std::chrono::steady_clock::now();
    const auto Due = std::max(Start + Wait, QuietCloseBound());
    const QString Helper = FLock.fileName() + QStringLiteral(".rmlock");
    // Asked again every few milliseconds: QLockFile's own wait doubles its pause up to seconds, and each save of
    // another writer holds it briefly. Qt takes over a lock of a process gone only through its helper file, and waits
    // out the stale time for a helper or a lock that names nobody, as a kill during a takeover leaves them.
    // A save that does not wait (the window's) still takes over what a gone holder left.
    bool Locked = FLock.tryLock(0);
    while (!Locked && FLock.error() == QLockFile::LockFailedError) {
        // The helper first: while it is there someone may be taking the lock over, and a lock cleared under a helper
        // younger than it would leave the helper behind.
        const bool HelperThere = QFile::exists(Helper);
        bool Cleared = RemoveLockOfGoneHolder(Helper);
        if (!HelperThere || Cleared) Cleared = RemoveLockOfGoneHolder(FLock.fileName()) || Cleared;
        if (!Cleared && std::chrono::steady_clock::now() >= Due) break;
        if (!Cleared) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        Locked = FLock.tryLock(0);
    }
    FWaited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - Start);
    return Locked;
}

QString TListFileLock::Error(const QString& Subject, std::chrono::milliseconds Before) const {
    const QString Outcome = ProgramClosing() ? QStringLiteral("nothing was written, and the changes are lost: the "
                                                              "program is closing")
                                             : QStringLiteral("nothing was written, the changes are kept for the next "
                                                              "save");
    if (FLock.error() == QLockFile::LockFailedError) {
        qint64 Pid = 0;
        QString Host, App;
        FLock.getLockInfo(&Pid, &Host, &App);
        return QStringLiteral("%1 is being written by another program (%2, process %3 on %4) and stayed so for %5 s; "
                              "%6.")
            .arg(Subject, App.isEmpty() ? QStringLiteral("unknown") : App)
            .arg(Pid)
            .arg(Host)
            .arg(double((FWaited + Before).count()) / 1000, 0, 'f', 1)
            .arg(Outcome);
    }
    return QStringLiteral("%1 cannot be locked for writing (%2); %3.")
        .arg(Subject,
             FLock.error() == QLockFile::PermissionError ? QStringLiteral("no permission to create its lock file")
                                                         : WhyNoLockFile(FLock.fileName()),
             Outcome);
}
