/*
 * Loads and saves the run history so that several writers of one file keep one another's entries.
 * Load notes what it read in FBase; Save takes the lock, reads the file again, merges it with the
 * caller's history against FBase, writes the result and makes that the new FBase. The lock is held
 * from before the second read until after the write, so no writer using the same lock can slip in
 * between.
 */
#include "core/project/project_history.h"

#include "core/project/closing_flags.h"
#include "core/project/list_lock.h"
#include "core/settings/system_settings.h"

#include <QFileInfo>
#include <QHash>
#include <algorithm>

namespace {

using THistoryByID = QHash<int, const THistoryItem*>;

// The index points into List, so it is good just as long as List is unchanged. Of two entries with
// one ID the later wins.
THistoryByID ByID(const THistoryList& List) {
    THistoryByID Index;
    Index.reserve(List.Count());
    for (int I = 0; I < List.Count(); ++I)
        Index.insert(List.GetItem(I)->PID, List.GetItem(I));
    return Index;
}

// Into, a copy of Mine's entry, takes Disk's changes since Base (null: both sides added it).
void TakeDiskEntry(THistoryItem& Into, const THistoryItem& Mine, const THistoryItem* Base, const THistoryItem& Disk) {
    const int BaseRuns = Base ? Base->Frequency : 0;
    if (Base) TakeOthersChanges(Into, Mine, *Base, Disk);
    // Runs since the base are added from both sides: base 10, here 12 and there 13 give 12 + 13 -
    // 10 = 15. Without a base both counts are added whole.
    Into.Frequency = Mine.Frequency + Disk.Frequency - BaseRuns;
    Into.LastUsed = std::max(Mine.LastUsed, Disk.LastUsed);
}

} // namespace

void MergeHistoryLists(const THistoryList& Base, THistoryList& Mine, const THistoryList& Disk) {
    const THistoryByID InBase = ByID(Base), InDisk = ByID(Disk);
    // Built apart from Mine, because the second loop still needs to know which IDs Mine had before
    // the merge.
    THistoryList Out;
    for (int I = 0; I < Mine.Count(); ++I) {
        const THistoryItem* M = Mine.GetItem(I);
        const THistoryItem* B = InBase.value(M->PID);
        const THistoryItem* D = InDisk.value(M->PID);
        // Removed there, and not run here since.
        if (B && !D && SameStoredValues(*M, *B)) continue;
        THistoryItem* Copy = Out.Add();
        Copy->Assign(M);
        // A file entry equal to the base brings nothing new, so the copy of Mine's entry stands.
        if (D && !(B && SameStoredValues(*D, *B))) TakeDiskEntry(*Copy, *M, B, *D);
    }
    const THistoryByID InMine = ByID(Mine);
    for (int I = 0; I < Disk.Count(); ++I) {
        const THistoryItem* D = Disk.GetItem(I);
        const THistoryItem* B = InBase.value(D->PID);
        // Merged above, or removed here and not run there since.
        if (InMine.contains(D->PID) || (B && SameStoredValues(*D, *B))) continue;
        Out.Add()->Assign(D);
    }
    // InMine points at Mine's old entries and must not be used after this.
    Mine.Assign(&Out);
}

bool TXMLProjectHistory::Load(const TSystemSettings& Settings, THistoryList* History, QString* Error) {
    // After a failed load the base is empty, so the next merge drops no entry as removed.
    FBase.Clear();
    if (!Settings.LoadProjectHistory(History, QString(), Error)) return false;
    FBase.Assign(History);
    return true;
}

bool TXMLProjectHistory::Save(const TSystemSettings& Settings, THistoryList* History, const QString& ListFileName,
                              QString* Error) {
    if (Error) Error->clear();
    if (!History) return false;
    const TCloseWriting Writing;
    const QString FileName = Settings.ProjectHistoryFile();
    TListFileLock Lock(ListFileName.isEmpty() ? FileName : ListFileName);
    FLockBusy = false;
    if (!Lock.Take(LockWait)) {
        FLockBusy = Lock.Busy();
        if (Error) *Error = Lock.Error(QStringLiteral("The run history %1").arg(FileName), TriedFor);
        return false;
    }
    // A file that cannot be read has nothing to give: this history replaces it.
    THistoryList Disk;
    if (QFileInfo::exists(FileName) && Settings.LoadProjectHistory(&Disk)) MergeHistoryLists(FBase, *History, Disk);
    QString Why;
    if (!Settings.SaveProjectHistory(History, QString(), &Why)) {
        if (Error)
            *Error = Why.isEmpty() ? QStringLiteral("The run history %1 was not saved.").arg(FileName)
                                   : QStringLiteral("The run history was not saved: %1").arg(Why);
        return false;
    }
    // The next merge measures both sides' changes from what was just written.
    FBase.Assign(History);
    return true;
}
