#pragma once

#include "sqlserver/script/sql_script.h"

#include <typeinfo>

class TBaseTableOptions;
class TColumn;

// The table options the writer reads; null when it has none.
const TBaseTableOptions* WriterTableOptions(const TBaseScript* Writer);
// Blanks and control characters removed at one end.
QString TrimLeftText(const QString& Value);
QString TrimRightText(const QString& Value);

// One column of a table: its definition line, the ALTER COLUMN definition, defaults and legacy bindings, its
// select-list expression and the names it depends on. Levels 7.0 and 2000.
class TSQLSvrColumnScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrColumnScript)
    Q_PROPERTY(bool DefaultHintDone MEMBER DefaultHintDone)
    Q_PROPERTY(bool DoingReCreate MEMBER FDoingRecreate)
    Q_PROPERTY(bool StopAdvancedAdditional MEMBER StopAdvancedAdditional)
    Q_PROPERTY(bool StopEncCode MEMBER StopEncCode)

public:
    TSQLSvrColumnScript() = default;
    using TSQLSvrScript::TSQLSvrScript;

    void Bind(TSchema* ASchema, TScriptManager* ScriptMgr, TMapList* AMapList, TBasicObject* AScriptObject,
              TSchema* ATargetSchema) override;

    // The "-- Legacy Defaults" and "-- Legacy Rules" hints stand once per table: the table writer carries these
    // from column to column.
    bool DefaultHintDone = false;
    bool FDefaultRuleDone = false;
    bool FDoingRecreate = false;
    // The staging copy of a re-creation leaves out period, encryption and named-default parts.
    bool StopAdvancedAdditional = false;
    bool StopEncCode = false;

    bool Describe() override;
    bool GetDependentItems(QStringList& ADependList, bool IgnoreFK) override;

    virtual QString DescribeColName(bool AsSelect);
    virtual QString CastColToString();
    virtual QString DescribeDataType(bool ForceWithBaseType);
    virtual QString DescribeAdditional(bool IgnoreNull, bool ForAlter);
    // Mode 1 and 3 give the inline clause, 2 the separate statement.
    virtual QString DescribeDefault(int Mode);
    virtual QString DescribeLegacyDefault(bool Force);
    virtual QString DescribeAsAlter();
    virtual bool DescribeRule();
    virtual QString GetAName(TColumn* CItem, bool AsDefault);

    QString DescribeBaseDataType();
    QString MapExpression(const QString& Text);
    bool IsCharacterType() const;

protected:
    TColumn* Column() const;
    // The column is a 2005-or-later (or Azure) one.
    bool Is2005() const;
    // [owner].[table] of the column's table, the temporary name while the table is re-created.
    QString ColumnTableText(bool Escape) const;

private:
    void CastColumn() const;

    // The script object cast once per object: every text asks for it several times. Bind forgets it, so a reused
    // writer never trusts a cast made for an earlier object at the same address.
    mutable const TBasicObject* FCastOf = nullptr;
    mutable TColumn* FColumn = nullptr;
    mutable bool FIs2005 = false;
    // The casts depend on the object's dynamic type alone: they are made again only when it changes.
    mutable const std::type_info* FCastType = nullptr;
    mutable bool FTypeIsColumn = false;
    mutable bool FTypeIs2005 = false;
};

// SQL Server 2005 and later, and Azure: schema-qualified types, (max), fractional seconds, XML collections,
// sparse and column-set columns, FILESTREAM, masking, period columns and Always Encrypted.
class TSQLSvr2005ColumnScript : public TSQLSvrColumnScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvr2005ColumnScript)

public:
    TSQLSvr2005ColumnScript() = default;
    using TSQLSvrColumnScript::TSQLSvrColumnScript;

    QString CastColToString() override;
    QString DescribeDataType(bool ForceWithBaseType) override;
    QString DescribeAdditional(bool IgnoreNull, bool ForAlter) override;
    bool GetDependentItems(QStringList& ADependList, bool IgnoreFK) override;
};
