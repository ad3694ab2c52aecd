#pragma once

// The report writer of Oracle schemas: definitions through the Oracle script manager.

#include "reports/base_print.h"

class TOraclePrint : public TBasePrint {
public:
    TOraclePrint();
    ~TOraclePrint() override;

protected:
    bool PrepareScriptManager(TSchema* Source, TSchema* Target, TOptions* Options) override;
};
