#include "core/base/log_file.h"

#include "platform/os/whole_file.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QSaveFile>
#include <memory>

namespace {

// A new log is written beside the old one and replaces it only when whole: a full disk keeps the last run's log.
// An appended log is written in place, where a line that cannot be written whole is taken back.
struct TLog {
    std::unique_ptr<QFileDevice> File;
    bool Failed = false;
    ~TLog() { Close(); }
    bool Close() {
        if (!File) return true;
        bool Ok = !Failed;
        if (auto* Whole = dynamic_cast<QSaveFile*>(File.get())) {
            QString Error;
            if (Failed) Whole->cancelWriting();
            Ok = CommitWholeFile(*Whole, Error) && Ok;
        }
        File.reset();
        Failed = false;
        return Ok;
    }
};

TLog gLog;

bool WriteUtf16(QFileDevice& file, const QString& text) {
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        bytes[2 * i] = static_cast<char>(c & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(c >> 8);
    }
    return file.write(bytes) == bytes.size() && file.flush();
}

} // namespace

bool CreateLogFile(const QString& fileName, bool append, bool noHeader) {
    if (fileName.isEmpty()) return false;
    if (gLog.File) return true;
    if (append && QFile::exists(fileName)) {
        auto file = std::make_unique<QFile>(fileName);
        // Unbuffered: a line that failed leaves nothing behind to be flushed later.
        if (!file->open(QIODevice::ReadWrite | QIODevice::Unbuffered) || !file->seek(file->size())) return false;
        gLog.File = std::move(file);
    } else {
        auto file = std::make_unique<QSaveFile>(fileName);
        // A log holds the statements of the runs: only its owner reads it.
        if (!file->open(QIODevice::WriteOnly) ||
            !file->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) || file->write("\xFF\xFE", 2) != 2)
            return false;
        gLog.File = std::move(file);
    }
    if (noHeader) return true;
    const QString created = QLocale().toString(QDateTime::currentDateTime(), QStringLiteral("MMM-dd-yyyy hh:mm:ss"));
    return WriteLogLine(QStringLiteral("SQL Zelvo Log File")) && WriteLogLine(QString(18, QLatin1Char('-'))) &&
           WriteLogLine(QStringLiteral("Log Created : %1").arg(created));
}

bool WriteLogLine(const QString& text, bool closeAfter) {
    if (!gLog.File) return false;
    const qint64 before = gLog.File->pos();
    bool ok = WriteUtf16(*gLog.File, text + QStringLiteral("\r\n"));
    if (!ok) {
        gLog.Failed = true;
        // A line is added whole or not at all.
        if (auto* inPlace = dynamic_cast<QFile*>(gLog.File.get())) inPlace->resize(before);
    }
    if (closeAfter) ok = gLog.Close() && ok;
    return ok;
}
