#pragma once

// Bringing project files into the project list and copying a project to another file: current project files
// (".wkf"), older project files (".jvl", ".hzn") and the version-5 project list (".xml"). Older files are only
// read far enough to make the list item and choose its kind; the import editor converts them.

#include "core/project/project_types.h"
#include "widgets/notes.h"

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;
class TProjectList;
class TProjectListItem;

// One pass of the tag scanner over Text from Position (0-based): the text of the first Tag element (or, with
// WholeElement, the tag name itself as an existence test). Position is left one past the character the scan
// stopped at, so a further call continues there. False, with Value empty, when nothing was found. Line breaks are
// dropped from values; a "/" marks a closing tag only right after "<". Tags with attributes do not match.
bool ExtractTagValue(const QString& Tag, const QString& Text, QString& Value, int& Position, bool WholeElement);

// An older file's bytes as text: a byte-order mark chooses the encoding, else UTF-8 when the bytes are valid UTF-8,
// else Windows-1252 (the code page those files were written in).
QString DecodeLegacyText(const QByteArray& Bytes);

class TProjectImport {
public:
    TProjectImport(TProjectList* List, QWidget* Parent);

    // The files chosen in the open dialog (or given), by extension compared with exact case; others skipped.
    void ImportFiles(const QStringList& Files);
    // The open dialog, then ImportFiles.
    void Import();
    bool ImportProject(const QString& Filename);
    bool ImportV5Project(const QString& Filename, TProjectType SuggestType);
    void ImportV5ProjectList(const QString& Filename);
    // Copies the item's project to a chosen file; the list does not change.
    void Export(TProjectListItem* Item);

    // The editor's import tab for the item (the tab manager's ttProjectImport).
    std::function<void(TProjectListItem* Item)> OpenImportTab;
    // Yes/No questions: dialog name, title, text; true for Yes.
    std::function<bool(const QString& Name, const QString& Title, const QString& Msg)> Ask;
    std::function<void(const QString& Msg, TNoteKind Kind)> Note;
    // Errors reported through the shared error record (the error report by default).
    std::function<void(const QString& Msg)> ReportError;
    std::function<QStringList()> ChooseImportFiles;
    std::function<QString()> ChooseExportFile;
    // Between the questions of a list import; false stops it (the program is closing).
    std::function<bool()> KeepGoing;

    QStringList Notes;

private:
    void ShowNote(const QString& Msg, TNoteKind Kind = nkError);

    TProjectList* FList;
    QWidget* FParent;
};
