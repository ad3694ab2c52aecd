#pragma once

// A saved file is either its new contents, whole and on the disk, or the old file as it was.

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <functional>
#include <optional>

class QIODevice;
class QSaveFile;

// Writes Size bytes of Data into File, false with the reason in Error. Qt gives no reason for a short write (a disk
// with room for a part): one more write of the rest finds no room and says why.
bool WriteAllTo(QIODevice& File, const char* Data, qint64 Size, QString& Error);
// Flushes what File still buffers, in the same way.
bool FlushWhole(QFileDevice& File, QString& Error);
// Ends a write into File: what is still buffered is written, the file is synced to the disk, and only then does it
// replace the old one. Any failed step (a full disk among them) drops the new file, keeps the old one and leaves
// the reason in Error. Qt's own commit() renames even when the flush of its buffer failed.
bool CommitWholeFile(QSaveFile& File, QString& Error);
// Bytes as the whole of FileName, in the same way; owner-only (0600) where asked.
bool WriteWholeFile(const QString& FileName, const QByteArray& Bytes, QString& Error, bool OwnerOnly = false);
// The file From as the whole of To, in the same way: a copy that finds no room leaves To as it was. With
// Permissions, To has them as it appears.
bool CopyWholeFile(const QString& From, const QString& To, QString& Error,
                   std::optional<QFileDevice::Permissions> Permissions = std::nullopt);
// Creates FileName as a new, empty file only if no file of that name is there (O_EXCL): of two writers at the same
// instant, one creates it and the other is told it exists. Owner-only (0600) where asked: logs and secrets.
enum class TNewFile { Created, Exists, Failed };
TNewFile CreateNewFile(const QString& FileName, QString& Error, bool OwnerOnly = false);
// The first of NameFor(1), NameFor(2), ... not there yet, created so: two runs choosing a free name never share one.
// Returns the name created, or an empty name with the system's reason in Error.
QString CreateFreeFile(const std::function<QString(int)>& NameFor, QString& Error, bool OwnerOnly = false);
// Whether the open file Fd is still the one Name leads to: another process may have removed or replaced it since it
// was opened, and a lock on a file no name leads to keeps no one out.
bool StillNamed(int Fd, const QByteArray& Name);
