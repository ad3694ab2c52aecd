#include "core/base/log_file.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <memory>

namespace {

std::unique_ptr<QFile> gLog;

bool WriteUtf16(QFile& file, const QString& text) {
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
    if (gLog) return true;
    auto file = std::make_unique<QFile>(fileName);
    if (append && file->exists()) {
        if (!file->open(QIODevice::ReadWrite) || !file->seek(file->size())) return false;
    } else {
        if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
        if (file->write("\xFF\xFE", 2) != 2) return false;
    }
    gLog = std::move(file);
    if (noHeader) return true;
    const QString created = QLocale().toString(QDateTime::currentDateTime(), QStringLiteral("MMM-dd-yyyy hh:mm:ss"));
    return WriteLogLine(QStringLiteral("SQL Zelvo Log File")) && WriteLogLine(QString(18, QLatin1Char('-'))) &&
           WriteLogLine(QStringLiteral("Log Created : %1").arg(created));
}

bool WriteLogLine(const QString& text, bool closeAfter) {
    if (!gLog) return false;
    const bool ok = WriteUtf16(*gLog, text + QStringLiteral("\r\n"));
    if (closeAfter) gLog.reset();
    return ok;
}
