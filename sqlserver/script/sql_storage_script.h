#pragma once

#include "sqlserver/script/sql_script.h"
#include "sqlserver/script/sql_table_script.h"

// Partition functions and schemes.
class TSQLSvrPartitionFunctionScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrPartitionFunctionScript)

public:
    using TSQLSvrScript::TSQLSvrScript;
    bool Describe() override;
};

class TSQLSvrPartitionSchemeScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrPartitionSchemeScript)

public:
    using TSQLSvrScript::TSQLSvrScript;
    bool Describe() override;
};

// A file table: the table writer's file-table text behind its own statement heads.
class TSQLSvrFileTableScript : public TSQLSvr2008TableScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrFileTableScript)

public:
    using TSQLSvr2008TableScript::TSQLSvr2008TableScript;
    bool Describe() override;
    QString DescribeName(int Style, bool WantIfThenTest) override;
};
