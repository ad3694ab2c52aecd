#pragma once

// A saved file is either its new contents, whole and on the disk, or the old file as it was.

#include <QByteArray>
#include <QString>

class QSaveFile;

// Ends a write into File: what is still buffered is written, the file is synced to the disk, and only then does it
// replace the old one. Any failed step (a full disk among them) drops the new file, keeps the old one and leaves
// the reason in Error. Qt's own commit() renames even when the flush of its buffer failed.
bool CommitWholeFile(QSaveFile& File, QString& Error);
// Bytes as the whole of FileName, in the same way.
bool WriteWholeFile(const QString& FileName, const QByteArray& Bytes, QString& Error);
