#include "platform/os/whole_file.h"

#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <unistd.h>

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
    if (!File.flush()) return Fail(File.errorString());
    if (::fsync(File.handle()) != 0) return Fail(QString::fromLocal8Bit(std::strerror(errno)));
    if (!File.commit()) {
        Error = File.errorString();
        return false;
    }
    return true;
}

bool WriteWholeFile(const QString& FileName, const QByteArray& Bytes, QString& Error) {
    QSaveFile File(FileName);
    if (!File.open(QIODevice::WriteOnly) || File.write(Bytes) != Bytes.size()) {
        Error = File.errorString();
        return false;
    }
    return CommitWholeFile(File, Error);
}
