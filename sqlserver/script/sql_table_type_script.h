#pragma once

#include "sqlserver/script/sql_type_script.h"

class TSQL2005UDT;

// User-defined types of SQL Server 2008 and later, table types included: CREATE TYPE ... AS TABLE with the column
// list, keys and indexes inline, memory-optimised where the type's table is.
class TSQLSvr2008UDTScript : public TSQLSvr2005UDTScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvr2008UDTScript)

public:
    using TSQLSvr2005UDTScript::TSQLSvr2005UDTScript;

    bool Describe() override;
    bool DescribeDrop(TBasicObject* SchemaTargetObject) override;
    bool DescribeTableType(TSQL2005UDT* UDT);
};
