#pragma once

#include "sqlserver/script/sql_script.h"

class TSQLFileSpace;

// Adds a file group that the target database lacks, with a data file where the target has a default folder.
class TSQLFileSpaceScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLFileSpaceScript)

public:
    using TSQLSvrScript::TSQLSvrScript;

    // Writes the writer's own object when it is a file group.
    bool Describe() override;
    bool Describe(TSQLFileSpace* FSObject);
};
