#pragma once

// The report writer of SQL Server schemas: definitions through the SQL Server script manager; its data compare
// report tells the forms when it is done.

#include "reports/base_print.h"

class TSQLSvrPrint : public TBasePrint {
public:
    TSQLSvrPrint();
    ~TSQLSvrPrint() override;

protected:
    bool PrepareScriptManager(TSchema* Source, TSchema* Target, TOptions* Options) override;
};
