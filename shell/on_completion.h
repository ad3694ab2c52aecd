#pragma once

// What the tab manager's On Completion steps share with their tests: the quiet run's exit code and the files an
// e-mail step attaches. A failed step fails its run.

#include "core/project/project_types.h"

#include <QString>
#include <QStringList>

class TBaseProject;
class TCompleteItem;
class TOnCompletion;
class TProjectListItem;
class TSystemSettings;

// 10 the script and 20 the data script reported errors (over every other code), -1 the run failed, 1 the compare
// reported differences, else 0.
int QuietExitCode(const TOnCompletion& List);
// Of two runs' codes the one that wins by that order (10, 20, -1, 1, 0).
int StrongerExitCode(int A, int B);

// The one way a run fails: the item shows Why and takes Status (psLoadFailed: the run could not load or compare;
// psInternalFail: it failed after), it runs no more, its On Completion list counts the failure and skips the rest,
// the log says why, and the run's end is posted under the item's ID (a quiet run ends with -1, the reason on
// standard error). StateCode goes with the state message. The caller still ends a step it was in.
void FailItemRun(TProjectListItem& Item, const QString& Why, TItemStatus Status = psInternalFail, int StateCode = 0);
// A step that could not make its file (a report, a snapshot) fails the run so, named by its action, with Reason (the
// system's own) on one line.
void FailCompletionStep(TProjectListItem& Item, const QString& Reason);

// The existing files of the e-mail item's attachment list, in its order; entries that name no file are dropped.
// ProjectFolder is the run project's folder.
QStringList OnCompAttachments(TOnCompletion& List, const TCompleteItem& EmailItem, const TSystemSettings& Settings,
                              const QString& ProjectFolder);

// The report prefix of a print action ("SCSum", "SC", "DC", "DA"; empty for the others).
QString ReportPrefix(int PrintAction);

// The action's name as the project editor lists it.
QString CompletionActionName(int ActionID);

struct TMessageRec;
class TProjectList;
class TTabManager;

// The project manager's side of a list, for message 11075 of an item of List: performs the item's next step, or
// ends the list (11089 to all forms). LParam -1 (a command-line run ended) does nothing here.
void CompletionStepDone(TTabManager& TabMgr, TProjectList& List, const TMessageRec& Message);
// Message 12052: the e-mail of an item was sent or failed; the step ends with it.
void CompletionEmailSent(TTabManager& TabMgr, TProjectList& List, const TMessageRec& Message);
