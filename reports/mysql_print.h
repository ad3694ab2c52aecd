#pragma once

// The report writer of MySQL and MariaDB schemas: definitions through the MySQL script manager.

#include "reports/base_print.h"

class TMySQLPrint : public TBasePrint {
public:
    TMySQLPrint();
    ~TMySQLPrint() override;

protected:
    bool PrepareScriptManager(TSchema* Source, TSchema* Target, TOptions* Options) override;
};
