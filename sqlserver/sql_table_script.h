/*
 * Declares the table writers as a chain in which each later level derives from the one before,
 * adding nothing but its class macros.
 */
#pragma once

#include "sqlserver/sql_column_script.h"

class TSQLSvrTableScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrTableScript)
};

class TSQLSvr2005TableScript : public TSQLSvrTableScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvr2005TableScript)
};

class TSQLSvr2008TableScript : public TSQLSvr2005TableScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvr2008TableScript)
};

class TSQLSvr2012TableScript : public TSQLSvr2008TableScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvr2012TableScript)
};
