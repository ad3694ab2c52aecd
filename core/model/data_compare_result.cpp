/*
 * Keeps the row selection of a compare result consistent and tracks the result files this process
 * created. Each selection setter passes its own flag, total, state and row count to one helper.
 * The file functions share a single mutex-guarded set of absolute paths, which a file must enter
 * through NoteOwnResultFile before the delete functions will remove it.
 */
#include "core/model/data_compare_result.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <mutex>

namespace {

// Selecting an outcome selects all its rows; a manual pick of single rows is remembered.
void WriteSelection(bool& Flag, qint64& Total, int& State, qint64 Count, bool& HadManual, bool Value) {
    Flag = Value;
    // Tested before State is overwritten below, or the manual pick would be lost.
    if (State == 2) HadManual = true;
    if (Value) {
        Total = Count;
        State = 1;
    } else {
        Total = 0;
        State = 0;
    }
}

} // namespace

void TDC_Result::WriteInSourceSel(bool Value) {
    WriteSelection(FInSourceSel, InSrcTotal, InSrcSelState, InSource, HadManual, Value);
}

void TDC_Result::WriteDiffSel(bool Value) {
    WriteSelection(FDiffSel, DiffSelTotal, DiffSelState, Different, HadManual, Value);
}

void TDC_Result::WriteInTargetSel(bool Value) {
    WriteSelection(FInTargetSel, InTgtTotal, InTgtSelState, InTarget, HadManual, Value);
}

QString TDC_Result::DisplayTarget() const {
    if (!TgtOwner.isEmpty()) return TgtOwner + u'.' + TgtName;
    return TgtName;
}

namespace {

struct TOwnFiles {
    std::mutex Lock;
    QSet<QString> Paths;
};

TOwnFiles& OwnFiles() {
    // Created on first use; C++ makes this initialization thread-safe.
    static TOwnFiles Files;
    return Files;
}

QString Absolute(const QString& Path) {
    return QFileInfo(Path).absoluteFilePath();
}

} // namespace

void NoteOwnResultFile(const QString& Path) {
    TOwnFiles& F = OwnFiles();
    std::lock_guard Guard(F.Lock);
    F.Paths.insert(Absolute(Path));
}

bool IsOwnResultFile(const QString& Path) {
    const QFileInfo Info(Path);
    // The link test is needed because isFile() also accepts a link to a file.
    if (Info.isSymLink() || !Info.isFile()) return false;
    TOwnFiles& F = OwnFiles();
    std::lock_guard Guard(F.Lock);
    return F.Paths.contains(Info.absoluteFilePath());
}

void DeleteOwnResultFile(const QString& Path) {
    // This check takes and releases the lock itself; calling it under the Guard below would
    // deadlock.
    if (!IsOwnResultFile(Path)) return;
    QFile::remove(Path);
    TOwnFiles& F = OwnFiles();
    std::lock_guard Guard(F.Lock);
    F.Paths.remove(Absolute(Path));
}

void DeleteOwnResultFiles() {
    QSet<QString> Paths;
    {
        TOwnFiles& F = OwnFiles();
        std::lock_guard Guard(F.Lock);
        // Emptying the set under the lock lets the slower deletions run without it.
        Paths.swap(F.Paths);
    }
    for (const QString& P : Paths)
        if (const QFileInfo Info(P); !Info.isSymLink() && Info.isFile()) QFile::remove(P);
}
