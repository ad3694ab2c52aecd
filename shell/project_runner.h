#pragma once

#include "core/project/project_types.h"

// What the project manager's runs ask of the tab manager; the tab manager implements it (tests record the calls).

class TCompleteItem;
class TProjectListItem;

class IProjectRunner {
public:
    virtual ~IProjectRunner() = default;
    // Opens or runs Kind for the item, as the tab manager's Command; false when the run was refused.
    virtual bool RunCommand(TTabType Kind, TProjectListItem* Item) = 0;
    // Performs the item's next On Completion step (null: the final close).
    virtual void PerformStep(TProjectListItem* Item, TCompleteItem* Next, int FromTabType) = 0;
    // The end of a quiet command-line run: the program closes with ExitCode.
    virtual void CloseQuiet(int ExitCode) = 0;
};
