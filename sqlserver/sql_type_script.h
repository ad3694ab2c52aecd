#pragma once

#include "sqlserver/sql_script.h"

// User-defined data types: sp_addtype up to 2000, CREATE TYPE from 2005, with their legacy bindings.

class TSQLSvrUDTScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrUDTScript)
};

class TSQLSvr2005UDTScript : public TSQLSvrUDTScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvr2005UDTScript)
};
