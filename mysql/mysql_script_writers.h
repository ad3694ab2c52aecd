#pragma once

#include "mysql/mysql_script.h"

class TBaseList;
class TBaseTable;
class TForeignKey;
class TMySQLColumn;

class TMySQLColumnScript : public TMySQLScript {
    Q_GADGET
    ZELVO_CLASS(TMySQLColumnScript)
    Q_PROPERTY(bool DoingRecreate MEMBER DoingRecreate)

public:
    using TMySQLScript::TMySQLScript;

    bool FDefaultHintDone = false;
    bool DoingRecreate = false;

    bool Describe() override;
    bool GetDependentItems(QStringList& ADependList, bool IgnoreFK) override;
    QString DescribeColName(bool AsSelect) const;
    QString CastColToString() const;
    QString DescribeDataType(bool ForceWithBaseType = false) const;
    QString DescribeAdditional(bool IgnoreNull, bool ForceAll) const;
    QString DescribeDefault();
    QString DescribeDropDefault();
    QString DescribeAsAlter();

private:
    TMySQLColumn* Column() const;
    QString TableName() const;
    QString Generated() const;
};

class TMySQLTableScript : public TMySQLScript {
    Q_GADGET
    ZELVO_CLASS(TMySQLTableScript)
    Q_PROPERTY(bool DoingReCreate MEMBER DoingReCreate)

public:
    using TMySQLScript::TMySQLScript;

    bool HasInlineConstraints = false;
    // Set by the manager before a re-creation; not owned.
    TBaseList* FInsertColumns = nullptr;
    bool DoingReCreate = false;

    bool Describe() override;
    bool DescribeDrop(TBasicObject* Obj) override;
    bool GetDependentItems(QStringList& ADependList, bool IgnoreFK) override;
    bool DescribeIndexesWithoutPK() override;

    bool DescribeAsReCreate(TBasicObject* TargetTable);
    bool DescribeCols();
    QString DescribeName(int Style) const;
    QString DescribeFullTextIndex(TBasicObject* IItem, bool ForceInline, bool DescriptOnly, bool NoNames);
    bool DescribeFullTextIndexes();
    bool DescribeColumns(bool AsSelect);
    QString DescribeColumn(TBasicObject* ColItem);
    bool DescribeDefault(TBasicObject* ColItem);
    bool DescribeFK(TForeignKey* FItem, bool DescriptOnly);
    bool DescribeDropFK(TForeignKey* FItem);
    bool DescribeFKs();
    bool GetDependentCols(TBasicObject* ColItem, QStringList& ADependList);
    bool DescribeColumnAdd(const QList<TBasicObject*>& ColItems);
    bool DescribeColumnAlter(TBasicObject* ColItem, int Mode, const QString& OldName);
    bool DescribeColumnDrop(TBasicObject* ColItem);
    bool DescribeOtherTableProperties(int Style);
    // ALTER TABLE ... ADD CONSTRAINT ... CHECK (...).
    QString DescribeAddCheck(TConstraint* Check) const;

    // The name of the copy a re-creation builds: at most 64 characters, unique per table name.
    static QString RecreateTableName(const QString& TableName);
    // The name the old table has between the swap and its drop.
    static QString RetiredTableName(const QString& TableName);
    // The condition, over a leftover named zelvo_l, that its row is not in Table (TableSql): by Table's key, else by
    // every column both have.
    static QString RowMissingFrom(const TBaseTable& Table, const TBaseTable& Leftover, const QString& TableSql);

private:
    void DescribeTableOptions();
    // The rows of Leftover that the table Into lacks go back into it; the leftover goes once every row is there.
    void DescribeRowsBack(TMySQLTable* Leftover, TMySQLTable* Into);
    // A prepared statement run only when Condition holds: Statement, else a SELECT of the text Otherwise
    // (nothing where it is empty).
    void DescribeRunIf(const QString& Condition, const QString& Statement, const QString& Otherwise, TEOC Last);
    void DescribeDataCopy(TBasicObject* TargetTable);
    void DescribeTableSwap(TBasicObject* TargetTable);
    std::unique_ptr<TMySQLColumnScript> CreateColumnWriter(TBasicObject* Column);
};

class TMySQLViewScript : public TMySQLScript {
    Q_GADGET
    ZELVO_CLASS(TMySQLViewScript)

public:
    using TMySQLScript::TMySQLScript;
    bool Describe() override;
    bool DescribeDrop(TBasicObject* Obj) override;
    QString DescribeName(int Style) const;
};

class TMySQLSPScript : public TMySQLScript {
    Q_GADGET
    ZELVO_CLASS(TMySQLSPScript)

public:
    using TMySQLScript::TMySQLScript;
    bool Describe() override;
    bool DescribeDrop(TBasicObject* Obj) override;
    virtual QString DescribeName(int Style) const;

protected:
    virtual bool IsMine(const TBasicObject* Obj) const;
    virtual QString Hint() const { return QStringLiteral("Procedure"); }
};

class TMySQLFuncScript : public TMySQLSPScript {
    Q_GADGET
    ZELVO_CLASS(TMySQLFuncScript)

public:
    using TMySQLSPScript::TMySQLSPScript;
    QString DescribeName(int Style) const override;

protected:
    bool IsMine(const TBasicObject* Obj) const override;
    QString Hint() const override { return QStringLiteral("Function"); }
};

class TMySQLTriggerScript : public TMySQLScript {
    Q_GADGET
    ZELVO_CLASS(TMySQLTriggerScript)

public:
    using TMySQLScript::TMySQLScript;
    bool Describe() override;
    bool DescribeDrop(TBasicObject* Obj) override;
    QString DescribeName(int Style) const;
};

// Registers the writer classes by name; may be called again.
void RegisterMySQLScriptClasses();
