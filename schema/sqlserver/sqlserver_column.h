#pragma once

#include "core/model/column.h"
#include "schema/sqlserver/sqlserver_rules.h"

class TDataItemMap;
class TDataMapList;

// A column of a SQL Server table, view, table type or routine, per server level. The Trans* overrides run
// while a column of another class is converted into this class (source in ObjClass).
class TSQLBaseColumn : public TColumn {
    Q_GADGET
    ZELVO_CLASS(TSQLBaseColumn)
    Q_PROPERTY(int DefaultID MEMBER DefaultID)
    Q_PROPERTY(QString DefaultName READ ReadDefaultName WRITE WriteDefaultName)
    Q_PROPERTY(QString DefaultOwner READ ReadDefaultOwner WRITE WriteDefaultOwner)
    Q_PROPERTY(QString DefaultValue MEMBER DefaultValue)
    Q_PROPERTY(int RuleID MEMBER RuleID)
    Q_PROPERTY(QString RuleName MEMBER RuleName)
    Q_PROPERTY(QString RuleOwner MEMBER RuleOwner)
    Q_PROPERTY(bool NotForReplication MEMBER NotForReplication)
    Q_PROPERTY(bool Computed MEMBER Computed)
    Q_PROPERTY(QString ComputedValue MEMBER ComputedValue)
    Q_PROPERTY(bool GUIDCol MEMBER GUIDCol)
    ZELVO_MEMBERS(TSQLBaseColumn, TColumn, DefaultID, DefaultValue, RuleID, RuleName, RuleOwner, NotForReplication,
                  Computed, ComputedValue, GUIDCol)

public:
    // The data map row found for the source type during a conversion; not owned.
    TDataItemMap* DataMapItem = nullptr;
    // Raw size that replaces the source's during a conversion (an Oracle object type held as text); 0 for none.
    int FForcedRawSize = 0;

    QString NoCompareList() const override;
    QString TransStr(const QString& Value, const QString& PropName, const TPersistent* ObjClass,
                     TDataMapList* FuncMapList) override;
    int TransInt(int Value, const QString& PropName, const TPersistent* ObjClass, TDataMapList* FuncMapList) override;
    void SetRawSize(int Value) override;

    virtual QString DowngradeDataType(const QString& Value, int AClasstype);
    virtual int DowngradeSize(int Value, const QString& PropName, int AClasstype);

protected:
    // The size text rule of this level, applied after RawSize was stored.
    virtual TSizeTextRule SizeRule() const { return {}; }
    void ApplySizeText();
    // Carries a MySQL collation over and widens the column when the collation is a Unicode one.
    QString ConvertMySQLCollation(const QString& Collation);
    // Stage 2 of a conversion: a 2008-or-later column into an earlier, non-Azure class.
    QString DowngradeCollation(const QString& Value, const TPersistent* ObjClass);
};

class TSQL2000Column : public TSQLBaseColumn {
    Q_GADGET
    ZELVO_CLASS(TSQL2000Column)

public:
    QString NoCompareList() const override;
    QString TransStr(const QString& Value, const QString& PropName, const TPersistent* ObjClass,
                     TDataMapList* FuncMapList) override;
    int TransInt(int Value, const QString& PropName, const TPersistent* ObjClass, TDataMapList* FuncMapList) override;

protected:
    TSizeTextRule SizeRule() const override { return {true, true}; }
};

class TSQLColumn : public TSQLBaseColumn {
    Q_GADGET
    ZELVO_CLASS(TSQLColumn)
    Q_PROPERTY(QString UDTOwner MEMBER UDTOwner)
    Q_PROPERTY(bool DefaultNameIsSys MEMBER DefaultNameIsSys)
    Q_PROPERTY(bool AnsiPadded MEMBER AnsiPadded)
    Q_PROPERTY(int CollectionID MEMBER CollectionID)
    Q_PROPERTY(QString CollectionName MEMBER CollectionName)
    Q_PROPERTY(QString CollectionOwner MEMBER CollectionOwner)
    Q_PROPERTY(bool IsXMLDocument MEMBER IsXMLDocument)
    ZELVO_MEMBERS(TSQLColumn, TSQLBaseColumn, UDTOwner, DefaultNameIsSys, AnsiPadded, CollectionID, CollectionName,
                  CollectionOwner, IsXMLDocument)

public:
    bool Persisted = false;
    bool IsXMLDocument = false;
    int CollectionID = 0;
    bool DefaultNameIsSys = false;
    QString CollectionName;
    QString CollectionOwner;
    bool AnsiPadded = false;

    QString TransStr(const QString& Value, const QString& PropName, const TPersistent* ObjClass,
                     TDataMapList* FuncMapList) override;
    bool ColIsDataScriptable() const override;
    // Called by name by the snapshot readers after a column was read.
    Q_INVOKABLE bool FixUpSnapshot();

protected:
    TSizeTextRule SizeRule() const override { return {false, true}; }
};

class TSQLParamColumn : public TSQLColumn {
    Q_GADGET
    ZELVO_CLASS(TSQLParamColumn)
    Q_PROPERTY(bool ReturnParam MEMBER ReturnParam)
    Q_PROPERTY(bool IsReadOnly MEMBER IsReadOnly)
    ZELVO_MEMBERS(TSQLParamColumn, TSQLColumn, ReturnParam, IsReadOnly)

public:
    bool ReturnParam = false;
    bool IsReadOnly = false;
};

class TSQL2005Column : public TSQLColumn {
    Q_GADGET
    ZELVO_CLASS(TSQL2005Column)
    Q_PROPERTY(bool Persisted MEMBER Persisted)
    ZELVO_MEMBERS(TSQL2005Column, TSQLColumn, Persisted)

public:
    QString NoCompareList() const override;
    QString TransStr(const QString& Value, const QString& PropName, const TPersistent* ObjClass,
                     TDataMapList* FuncMapList) override;
    int TransInt(int Value, const QString& PropName, const TPersistent* ObjClass, TDataMapList* FuncMapList) override;
    bool ColIsDataScriptable() const override;
};

class TSQLAzureColumn : public TSQLColumn {
    Q_GADGET
    ZELVO_CLASS(TSQLAzureColumn)
    Q_PROPERTY(bool Persisted MEMBER Persisted)
    ZELVO_MEMBERS(TSQLAzureColumn, TSQLColumn, Persisted)

public:
    QString TransStr(const QString& Value, const QString& PropName, const TPersistent* ObjClass,
                     TDataMapList* FuncMapList) override;
};

class TSQL2008Column : public TSQL2005Column {
    Q_GADGET
    ZELVO_CLASS(TSQL2008Column)
    Q_PROPERTY(bool IsSparse MEMBER IsSparse)
    Q_PROPERTY(bool IsFilestream MEMBER IsFilestream)
    Q_PROPERTY(bool IsColumnSet MEMBER IsColumnSet)
    ZELVO_MEMBERS(TSQL2008Column, TSQL2005Column, IsSparse, IsFilestream, IsColumnSet)

public:
    bool IsSparse = false;
    bool IsFilestream = false;
    bool IsColumnSet = false;
    QString MaskFunction;
    QString ColKeyDB;
    bool IsHidden = false;
    QString ColEncKey;
    int EncType = 0;
    int GenAlwaysType = 0;
    QString EncName;
    bool IsMasked = false;
    int FColEncKeyID = 0;

    QString TransStr(const QString& Value, const QString& PropName, const TPersistent* ObjClass,
                     TDataMapList* FuncMapList) override;
    bool ColIsDataScriptable() const override;
};

class TSQL2016Column : public TSQL2008Column {
    Q_GADGET
    ZELVO_CLASS(TSQL2016Column)
    Q_PROPERTY(int GenAlwaysType MEMBER GenAlwaysType)
    Q_PROPERTY(bool IsHidden MEMBER IsHidden)
    Q_PROPERTY(int EncType MEMBER EncType)
    Q_PROPERTY(QString EncName MEMBER EncName)
    Q_PROPERTY(QString ColEncKey MEMBER ColEncKey)
    Q_PROPERTY(QString ColKeyDB MEMBER ColKeyDB)
    Q_PROPERTY(bool IsMasked MEMBER IsMasked)
    Q_PROPERTY(QString MaskFunction MEMBER MaskFunction)
    ZELVO_MEMBERS(TSQL2016Column, TSQL2008Column, GenAlwaysType, IsHidden, EncType, EncName, ColEncKey, ColKeyDB,
                  IsMasked, MaskFunction)

public:
    bool ColIsDataScriptable() const override;
};

class TSQLAzure12Column : public TSQL2008Column {
    Q_GADGET
    ZELVO_CLASS(TSQLAzure12Column)
    Q_PROPERTY(int GenAlwaysType MEMBER GenAlwaysType)
    Q_PROPERTY(bool IsHidden MEMBER IsHidden)
    Q_PROPERTY(int EncType MEMBER EncType)
    Q_PROPERTY(QString EncName MEMBER EncName)
    Q_PROPERTY(QString ColEncKey MEMBER ColEncKey)
    Q_PROPERTY(QString ColKeyDB MEMBER ColKeyDB)
    Q_PROPERTY(bool IsMasked MEMBER IsMasked)
    Q_PROPERTY(QString MaskFunction MEMBER MaskFunction)
    ZELVO_MEMBERS(TSQLAzure12Column, TSQL2008Column, GenAlwaysType, IsHidden, EncType, EncName, ColEncKey, ColKeyDB,
                  IsMasked, MaskFunction)

public:
    QString TransStr(const QString& Value, const QString& PropName, const TPersistent* ObjClass,
                     TDataMapList* FuncMapList) override;
    int TransInt(int Value, const QString& PropName, const TPersistent* ObjClass, TDataMapList* FuncMapList) override;
};
