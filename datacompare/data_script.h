#pragma once

#include "jobs/data_work.h"

class TDataCompareProject;
class TSystemSettings;

// Writes one data synchronisation script with the engine of the target's server kind.
class TDataScript : public TDataScriptWork {
public:
    TDataScript(TDataCompareProject& AProject, const TSystemSettings& Settings)
        : Project(&AProject), FSysSettings(&Settings) {}

    // False, with ErrorMsg, when no script was written; the file is then not kept.
    bool Load() override;

    TDataCompareProject* Project = nullptr;
    const TSystemSettings* FSysSettings = nullptr;
};

// Fills the factory's CreateScript.
void RegisterDataScript();
