#pragma once

// What the On Completion page decides without a window: the action names and choices per project kind, the
// compatibility of close and run-next actions, the suggested sequence and the re-sort, moves with their
// attachment fixes, the grid texts and the values the details panels write back.

#include <QList>
#include <QString>
#include <QStringList>

class TBaseProject;
class TCompleteItem;
class TOnCompletion;

// A position change of one action, from OldID to NewID.
struct TAFix {
    int OldID = 0;
    int NewID = 0;
};

// The ids offered for the project's class, in id order, 99 last.
QList<int> CompletionChoices(const TBaseProject* Project);
// The name the choice list shows: schema view and snapshot projects run the next project after a load.
QString CompletionChoiceName(int ActionID, const TBaseProject* Project);

// The note that refuses adding ActionID to List; empty when it may be added.
QString CompatibilityNote(const TOnCompletion& List, int ActionID);

int NewOrder(int ActionID);
bool SuggestReSort(const TOnCompletion& List);
// Orders the actions into the common sequence; every action keeps its details and its OCID.
void FinalReorder(TOnCompletion& List);
// After a move of one action: "File Item Old:" attachment entries of the e-mail actions follow it.
void ApplyAFix(TOnCompletion& List, const TAFix& Fix);

// The grid's details column.
QString CompletionDetailText(TCompleteItem& Item);

// The attachment entry a choice of the attachment combo makes: the text after its first colon, then " {OCID}" of
// the action with that collection id, or "{0}" for the log file (ItemID -2) and when no action matches.
QString AttachmentEntry(const TOnCompletion& List, const QString& Choice, int ItemID);
// The attachment choices: the log file when logging, then every action with a file name that can be attached.
struct TAttachChoice {
    QString Text;
    int ItemID;
};
QList<TAttachChoice> AttachmentChoices(const TOnCompletion& List, bool Logging);

// The log combo's position for the list, and the flags a position sets.
int LogComboIndex(const TOnCompletion& List);
void ApplyLogCombo(TOnCompletion& List, int Index);
QString LogHint(const TOnCompletion& List);

// The wait text as seconds; 60 when it is no number.
int WaitSeconds(const QString& Text);
int BulkExportModeOf(bool SideBySide, bool Html);
// The next-project names: split at every comma, no quoting, a trailing empty part dropped.
QStringList SetCommaText(const QString& Value);
