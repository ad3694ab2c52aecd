#pragma once

// A file the user asked to save, written whole or not at all, and a note on Control that says how it went.

#include <QByteArray>
#include <QString>

class QWidget;

// Bytes as the whole of FileName, owner-only where asked (a log). The note names the file saved (where Announce) or
// gives the system's reason it was not, in which case the old file stays as it was; Error, where given, gets that
// reason.
bool SaveFileWithNote(QWidget* Control, const QString& FileName, const QByteArray& Bytes, bool Announce = true,
                      QString* Error = nullptr, bool OwnerOnly = false);
