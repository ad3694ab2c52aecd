#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "core/base/log_file.h"
#include "tests/support/full_disk.h"

#include <sys/stat.h>

namespace {

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString Utf16(const QByteArray& bytes) {
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
}

TEST(LogFile, CreateWriteAppend) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("run.log"));
    const QString second = dir.filePath(QStringLiteral("other.log"));

    EXPECT_FALSE(WriteLogLine(QStringLiteral("x")));
    EXPECT_FALSE(CreateLogFile(QString()));
    ASSERT_TRUE(CreateLogFile(path));
    EXPECT_TRUE(CreateLogFile(second)); // the open log stays the one in use
    EXPECT_TRUE(WriteLogLine(QStringLiteral("Zeile ü"), true));
    EXPECT_FALSE(WriteLogLine(QStringLiteral("after close")));
    EXPECT_FALSE(QFile::exists(second));

    QByteArray bytes = ReadAll(path);
    ASSERT_GE(bytes.size(), 2);
    EXPECT_EQ(bytes.left(2), QByteArray("\xFF\xFE", 2));
    // It holds the statements of the runs: its owner's alone, whatever the umask.
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const QString text = Utf16(bytes.mid(2));
    const QRegularExpression header(QStringLiteral(
        "^SQL Zelvo Log File\r\n-{18}\r\nLog Created : \\w{3}-\\d\\d-\\d{4} \\d\\d:\\d\\d:\\d\\d\r\nZeile ü\r\n$"));
    EXPECT_TRUE(header.match(text).hasMatch()) << text.toStdString();

    ASSERT_TRUE(CreateLogFile(path, true, false));
    EXPECT_TRUE(WriteLogLine(QStringLiteral("more"), true));
    bytes = ReadAll(path);
    EXPECT_EQ(bytes.count(QByteArray("\xFF\xFE", 2)), 1);
    const QString appended = Utf16(bytes.mid(2));
    EXPECT_EQ(appended.count(QStringLiteral("SQL Zelvo Log File\r\n")), 2);
    EXPECT_TRUE(appended.endsWith(QStringLiteral("more\r\n")));

    ASSERT_TRUE(CreateLogFile(path, false, true)); // recreated, no header
    EXPECT_TRUE(WriteLogLine(QStringLiteral("only"), true));
    EXPECT_EQ(ReadAll(path), QByteArray("\xFF\xFEo\0n\0l\0y\0\r\0\n\0", 14));
}

// A disk with no room left: a new log that cannot be written whole leaves the last one as it was, and a line that
// cannot be appended leaves what the log held. Both say so.
TEST(LogFile, AFullDiskKeepsTheLogThatWasThere) {
    TFullDisk Disk;
    ASSERT_TRUE(Disk.IsValid());
    const QString path = Disk / "run.log";
    ASSERT_TRUE(CreateLogFile(path));
    ASSERT_TRUE(WriteLogLine(QStringLiteral("the last run"), true));
    const QByteArray last = ReadAll(path);

    Disk.Fill();
    const bool created = CreateLogFile(path) && WriteLogLine(QString(3000, u'n'), false);
    const bool closed = WriteLogLine(QStringLiteral("the end"), true);
    const bool appended = CreateLogFile(path, true, true) && WriteLogLine(QString(3000, u'a'), true);
    Disk.Free();
    EXPECT_FALSE(created && closed);
    EXPECT_FALSE(appended);
    EXPECT_EQ(ReadAll(path), last);
    EXPECT_EQ(QDir(Disk.Path()).entryList(QDir::Files), QStringList{"run.log"});
    EXPECT_FALSE(WriteLogLine(QStringLiteral("none open")));
}

} // namespace
