/*
 * Gives each kind of code object its own script class on top of TSQLSvrScript. Views, procedures
 * and functions have a second, 2005 level that inherits from the first, so a change to the base
 * level reaches both. The CLR, trigger, rule and default classes have one level. Q_GADGET gives
 * them Qt meta-information without making them QObjects.
 */
#pragma once

#include "sqlserver/sql_script.h"

// Views, procedures, functions, triggers, rules and defaults, and the CLR routine headers.

class TSQLSvrViewScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrViewScript)
};

class TSQLSvr2005ViewScript : public TSQLSvrViewScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvr2005ViewScript)
};

class TSQLSvrCLRScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrCLRScript)
};

class TSQLSvrSPScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrSPScript)
};

class TSQLSvr2005SPScript : public TSQLSvrSPScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvr2005SPScript)
};

class TSQLSvrFuncScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrFuncScript)
};

class TSQLSvr2005FuncScript : public TSQLSvrFuncScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvr2005FuncScript)
};

class TSQLSvrTriggerScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrTriggerScript)
};

class TSQLSvrRuleScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrRuleScript)
};

class TSQLSvrDefaultScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrDefaultScript)
};
