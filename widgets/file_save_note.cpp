/*
 * Hands the bytes to WriteWholeFile and shows the result: a success can be kept silent, a failure
 * is shown whatever Announce says.
 */
#include "widgets/file_save_note.h"

#include "platform/os/whole_file.h"
#include "widgets/notes.h"

bool SaveFileWithNote(QWidget* Control, const QString& FileName, const QByteArray& Bytes, bool Announce, QString* Error,
                      bool OwnerOnly) {
    QString Why;
    const bool Ok = WriteWholeFile(FileName, Bytes, Why, OwnerOnly);
    // Overwritten after a success too, so an earlier message does not linger.
    if (Error) *Error = Why;
    if (Ok && Announce) ShowNoteMsg(Control, QStringLiteral("Saved %1").arg(FileName), QPixmap(), 4000);
    if (!Ok)
        ShowNoteMsg(Control, QStringLiteral("Cannot save the file (%1)").arg(Why), QPixmap(), 10000, true, nkError);
    return Ok;
}
