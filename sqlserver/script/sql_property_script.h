#pragma once

#include "sqlserver/script/sql_script.h"

class TExtendedProperty;

// Extended properties of objects and sub-objects through the sp_*extendedproperty procedures.
class TSQLSvrPropertyScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrPropertyScript)
    Q_PROPERTY(bool WithExecute MEMBER WithExecute)
    Q_PROPERTY(bool ShowExec MEMBER ShowExec)
    Q_PROPERTY(bool IgnoreFKs MEMBER IgnoreFKs)

public:
    using TSQLSvrScript::DescribeDrop;
    using TSQLSvrScript::TSQLSvrScript;

    // Without it only each property's value is written, as text.
    bool WithExecute = true;
    // Kept and copied; it changes no text.
    bool ShowExec = false;
    bool IgnoreFKs = false;
    // The arguments of the existence test: name, then the level 0, 1 and 2 type and name pairs.
    QString ECVals[7];

    bool Describe() override;
    virtual bool DescribeTable();
    virtual bool DescribeColumnProperty();

    bool DescribeAny(TBaseList* PropList);
    bool DescribeAnyDrop(TBaseList* PropList);
    bool DescribeProp(TBasicObject* Prop);
    bool DescribeDrop(TExtendedProperty* PItem, bool NoPrint);

private:
    QString ForText(const TExtendedProperty* P) const;
    QString AddStatement(const TExtendedProperty* P, bool NoPrint);
    void WriteOne(const TExtendedProperty* P, bool NoPrint);
    QString ExistenceTest(bool Exists) const;
};
