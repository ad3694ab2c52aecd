/*
 * Declares the writers that turn SQL Server code modules into T-SQL, all resting on TSQLSvrScript.
 * Describe builds the create or alter text of the bound object and DescribeDrop its removal, both
 * leaving the result in the writer's own script. For CLR routines the procedure and function
 * writers fill a TSQLSvrCLRScript with header and parameters, and their DescribeExternalName
 * completes the statement and takes it over.
 */
#pragma once

#include "sqlserver/script/sql_script.h"

class TComplexDefinition;
class TSQLTrigger;

// Views, procedures, functions, triggers, rules and defaults, and the CLR routine headers.

class TSQLSvrViewScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrViewScript)
    Q_PROPERTY(bool Remove_SchemaBound MEMBER Remove_SchemaBound)
    Q_PROPERTY(bool TrueAlter MEMBER TrueAlter)

public:
    using TSQLSvrScript::TSQLSvrScript;

    // Read when AsAlter is set: together with TrueAlter the view is altered and loses its schema
    // binding, without TrueAlter it is dropped.
    bool Remove_SchemaBound = false;
    bool TrueAlter = false;

    bool Describe() override;
    bool DescribeRefreshView(bool DoClear);
};

class TSQLSvr2005ViewScript : public TSQLSvrViewScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvr2005ViewScript)

public:
    using TSQLSvrViewScript::TSQLSvrViewScript;

    // Runs the base Describe with properties and permissions held back, then adds them after the
    // triggers that display mode writes.
    bool Describe() override;
};

// The parameter list and returned table of CLR routines, for the other writers.
class TSQLSvrCLRScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrCLRScript)

public:
    using TSQLSvrScript::TSQLSvrScript;

    // Writes nothing: the procedure and function writers call the two methods below directly.
    bool Describe() override { return true; }
    // FromSP selects the procedure form, without brackets and with OUTPUT; otherwise the list
    // closes the bracket opened by the caller's header.
    virtual bool DescribeParameters(TBaseList* Params, bool FromSP);
    virtual bool DescribeTableColumns(TBaseList* Columns);
};

class TSQLSvrSPScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrSPScript)

public:
    using TSQLSvrScript::TSQLSvrScript;

    bool Describe() override;
    bool DescribeDrop(TBasicObject* SchemaTargetObject) override;
    virtual bool DescribeExternalName(TBaseObject* Routine, TSQLSvrCLRScript* CLRWriter);
    virtual bool DescribeCLRProcedure(TBaseObject* Routine);
    bool DescribeNumberedProcs();
};

class TSQLSvr2005SPScript : public TSQLSvrSPScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvr2005SPScript)

public:
    using TSQLSvrSPScript::TSQLSvrSPScript;
};

class TSQLSvrFuncScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrFuncScript)

public:
    using TSQLSvrScript::TSQLSvrScript;

    bool Describe() override;
    bool DescribeDrop(TBasicObject* SchemaTargetObject) override;
    virtual bool DescribeExternalName(TBaseObject* Routine, TSQLSvrCLRScript* CLRWriter);
    virtual bool DescribeCLRTableFunction(TBaseObject* Routine);
    virtual bool DescribeAggregate(TBaseObject* Routine);
    virtual bool DescribeCLRScalarFunction(TBaseObject* Routine);
    virtual bool DescribeDropAggregate(TBaseObject* Routine);

private:
    bool DescribeCLRFunction(TBaseObject* Routine, const QString& Hint, const QString& Print, const QString& Header,
                             bool WithColumns);
};

class TSQLSvr2005FuncScript : public TSQLSvrFuncScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvr2005FuncScript)

public:
    using TSQLSvrFuncScript::TSQLSvrFuncScript;
};

class TSQLSvrTriggerScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrTriggerScript)

public:
    using TSQLSvrScript::TSQLSvrScript;

    bool Describe() override;
    bool DescribeDrop(TBasicObject* SchemaTargetObject) override;
    virtual bool DescribeCLRTrigger(TSQLTrigger* Trigger);
    // Pass false to append to the current script; true starts a new one.
    bool DescribeDisable(bool WithClear);
    bool DescribeEnable();
    bool DescribeFirstLast();

private:
    bool DescribeState(bool Enable);
};

class TSQLSvrRuleScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrRuleScript)

public:
    using TSQLSvrScript::TSQLSvrScript;

    bool Describe() override;
    // Creates drop steps for the rule's bindings to target columns and types; returns false
    // without a target schema.
    bool DropBindings(TBasicObject* SchemaTargetObject);
};

class TSQLSvrDefaultScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrDefaultScript)

public:
    using TSQLSvrScript::TSQLSvrScript;

    bool Describe() override;
};
