#pragma once

// A disk that runs out of room under a save. Where this process may mount one (as root), a small tmpfs over a
// folder of its own, which Fill() fills to the last byte; elsewhere the folder is a plain one and Fill() puts a
// file size limit in this process's way instead (RLIMIT_FSIZE, SIGXFSZ ignored): a write past a byte fails as a
// full disk's does. Free() gives the room back; the destructor unmounts.

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>

class TFullDisk {
public:
    TFullDisk() : FPath(FDir.path() + QStringLiteral("/disk")) {
        QDir().mkpath(FPath);
        FMounted = ::mount("tmpfs", FPath.toLocal8Bit().constData(), "tmpfs", 0, "size=256k,mode=0700") == 0;
    }
    ~TFullDisk() {
        Free();
        if (FMounted) ::umount2(FPath.toLocal8Bit().constData(), MNT_DETACH);
    }
    TFullDisk(const TFullDisk&) = delete;
    TFullDisk& operator=(const TFullDisk&) = delete;

    bool IsValid() const { return FDir.isValid(); }
    bool Mounted() const { return FMounted; }
    QString Path() const { return FPath; }
    QString operator/(const QString& Name) const { return FPath + QLatin1Char('/') + Name; }
    // Name on the disk holding Bytes, as a file that was there before the disk filled; its path.
    QString Plant(const QString& Name, const QByteArray& Bytes) const {
        QFile F(*this / Name);
        if (F.open(QIODevice::WriteOnly)) F.write(Bytes);
        return F.fileName();
    }
    // What a saving error says of the lack of room (a short write under the limit gives no reason of its own).
    QString NoRoomText() const { return FMounted ? QStringLiteral("No space left") : QString(); }

    // Leave: bytes still free after (the tmpfs only), so that a write finds room for a part of what it writes.
    void Fill(qint64 Leave = 0) {
        if (!FMounted) {
            FOldXfsz = std::signal(SIGXFSZ, SIG_IGN);
            ::getrlimit(RLIMIT_FSIZE, &FOldLimit);
            rlimit One = FOldLimit;
            One.rlim_cur = 1;
            FLimited = ::setrlimit(RLIMIT_FSIZE, &One) == 0;
            return;
        }
        QFile Filler(FPath + QStringLiteral("/.filler"));
        if (!Filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return;
        const QByteArray Block(4096, 'f');
        while (Filler.write(Block) == Block.size()) {
        }
        const QByteArray Byte(1, 'f');
        while (Filler.write(Byte) == 1) {
        }
        if (Leave > 0) Filler.resize(std::max<qint64>(0, Filler.size() - Leave));
    }
    void Free() {
        if (FLimited) {
            ::setrlimit(RLIMIT_FSIZE, &FOldLimit);
            std::signal(SIGXFSZ, FOldXfsz);
            FLimited = false;
        }
        if (FMounted) QFile::remove(FPath + QStringLiteral("/.filler"));
    }

private:
    QTemporaryDir FDir;
    QString FPath;
    bool FMounted = false;
    bool FLimited = false;
    rlimit FOldLimit{};
    void (*FOldXfsz)(int) = SIG_DFL;
};
