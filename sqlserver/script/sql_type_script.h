#pragma once

#include "sqlserver/script/sql_script.h"

class TUDT;
class TSQLUDT;

// User-defined data types: sp_addtype up to 2000, CREATE TYPE from 2005, with their legacy bindings.
class TSQLSvrUDTScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrUDTScript)

public:
    using TSQLSvrScript::TSQLSvrScript;

    bool Describe() override;
    bool DescribeDrop(TBasicObject* SchemaTargetObject) override;
    bool GetDependentItems(QStringList& ADependList, bool IgnoreFK) override;
    virtual void AddDefaultsAndRules(TUDT* UDT);
    virtual void RemoveDefaultsAndRules(TUDT* UDT, bool Force);

protected:
    // Bindings apply unless the table options ignore them or the level is Azure SQL Database.
    bool BindingsWanted() const;
    // The owner translated, without brackets, followed by ".".
    QString OwnerDot(const QString& Owner) const;
    void DescribeTypeDependents(TUDT* UDT);
    void AddBindingRow(const QString& Text);
};

class TSQLSvr2005UDTScript : public TSQLSvrUDTScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvr2005UDTScript)

public:
    using TSQLSvrUDTScript::TSQLSvrUDTScript;

    TUDT* FUDT = nullptr;

    bool Describe() override;
    bool DescribeDrop(TBasicObject* SchemaTargetObject) override;
    QString Describe_AlterAuth() override;
    void AddDefaultsAndRules(TUDT* UDT) override;
};
