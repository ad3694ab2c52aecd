/*
 * Splits column scripting into a base level and a 2005 level inheriting it.
 */
#pragma once

#include "sqlserver/sql_script.h"

class TSQLSvrColumnScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrColumnScript)
};

class TSQLSvr2005ColumnScript : public TSQLSvrColumnScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvr2005ColumnScript)
};
