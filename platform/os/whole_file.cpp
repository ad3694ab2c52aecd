/*
 * Replaces files whole and creates new names exclusively, with the system's reason left in Error
 * when a step fails. Bytes go through WriteAllTo into a QSaveFile's temporary file, and
 * CommitWholeFile then flushes, syncs and renames, in that order. Returning before the commit
 * destroys the QSaveFile, which drops the new file and leaves the old one.
 */
#include "platform/os/whole_file.h"

#include <QFile>
#include <QFileDevice>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool WriteAllTo(QIODevice& File, const char* Data, qint64 Size, QString& Error) {
    for (qint64 At = 0; At < Size;) {
        const qint64 N = File.write(Data + At, Size - At);
        // Zero counts as a failure too: a device that takes nothing would keep the loop going
        // forever.
        if (N <= 0) {
            // A write that failed in flushing Qt's buffer, short, gives no reason: one more flush does.
            auto* Device = qobject_cast<QFileDevice*>(&File);
            if (!Device || FlushWhole(*Device, Error)) Error = File.errorString();
            return false;
        }
        At += N;
    }
    return true;
}

bool FlushWhole(QFileDevice& File, QString& Error) {
    if (File.flush() || File.flush()) return true;
    Error = File.errorString();
    return false;
}

bool CommitWholeFile(QSaveFile& File, QString& Error) {
    if (!File.isOpen()) {
        Error = File.errorString();
        return false;
    }
    const auto Fail = [&](const QString& Why) {
        Error = Why;
        File.cancelWriting();
        File.commit(); // cancelled: drops the new file
        return false;
    };
    if (File.error() != QFileDevice::NoError) return Fail(File.errorString());
    if (QString Why; !FlushWhole(File, Why)) return Fail(Why);
    // The sync follows the flush because fsync covers just what has reached the descriptor, and
    // precedes the rename so that the name does not move to data still on its way to the disk.
    if (::fsync(File.handle()) != 0) return Fail(QString::fromLocal8Bit(std::strerror(errno)));
    if (!File.commit()) {
        Error = File.errorString();
        return false;
    }
    return true;
}

bool WriteWholeFile(const QString& FileName, const QByteArray& Bytes, QString& Error, bool OwnerOnly) {
    QSaveFile File(FileName);
    // Permissions are narrowed before the first byte is written, not after the contents are there.
    if (!File.open(QIODevice::WriteOnly) ||
        (OwnerOnly && !File.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))) {
        Error = File.errorString();
        return false;
    }
    if (!WriteAllTo(File, Bytes.constData(), Bytes.size(), Error)) return false;
    return CommitWholeFile(File, Error);
}

bool CopyWholeFile(const QString& From, const QString& To, QString& Error,
                   std::optional<QFileDevice::Permissions> Permissions) {
    QFile In(From);
    if (!In.open(QIODevice::ReadOnly)) {
        Error = In.errorString();
        return false;
    }
    QSaveFile Out(To);
    if (!Out.open(QIODevice::WriteOnly) || (Permissions && !Out.setPermissions(*Permissions))) {
        Error = Out.errorString();
        return false;
    }
    // One block of 1 MiB (1 << 20 bytes) serves the whole copy, so memory use does not grow with
    // From.
    QByteArray Block(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 N = In.read(Block.data(), Block.size());
        if (N < 0) {
            Error = In.errorString();
            return false; // never committed: the new file goes
        }
        if (N == 0) break;
        if (!WriteAllTo(Out, Block.constData(), N, Error)) return false;
    }
    return CommitWholeFile(Out, Error);
}

TNewFile CreateNewFile(const QString& FileName, QString& Error, bool OwnerOnly) {
    // The umask still trims the mode: 0666 under a umask of 022 gives 0644.
    const int Fd = ::open(QFile::encodeName(FileName).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                          OwnerOnly ? 0600 : 0666);
    if (Fd >= 0) {
        ::close(Fd);
        return TNewFile::Created;
    }
    if (errno == EEXIST) return TNewFile::Exists;
    Error = QString::fromLocal8Bit(std::strerror(errno));
    return TNewFile::Failed;
}

// NameFor must reach a free name as N grows, since the loop ends on Created or Failed alone: with
// the first two names taken, the third is returned.
QString CreateFreeFile(const std::function<QString(int)>& NameFor, QString& Error, bool OwnerOnly) {
    for (int N = 1;; ++N) {
        const QString Name = NameFor(N);
        switch (CreateNewFile(Name, Error, OwnerOnly)) {
        case TNewFile::Created:
            return Name;
        case TNewFile::Failed:
            return QString();
        case TNewFile::Exists:
            break;
        }
    }
}

bool StillNamed(int Fd, const QByteArray& Name) {
    struct stat Open {
    }, Named{};
    // Device and inode together identify a file. A removed Name makes stat fail, which gives
    // false.
    return ::fstat(Fd, &Open) == 0 && ::stat(Name.constData(), &Named) == 0 && Open.st_dev == Named.st_dev &&
           Open.st_ino == Named.st_ino;
}
