#pragma once

#include "sqlserver/sql_script.h"

// Extended properties of objects and sub-objects through the sp_*extendedproperty procedures.

class TSQLSvrPropertyScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrPropertyScript)
};
