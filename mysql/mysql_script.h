#pragma once

#include "compare/base_script.h"

#include <QStringList>

#include <functional>

class TConstraint;
class TIndex;
class TMySQLTable;

// Text of a string literal between apostrophes: apostrophes doubled, backslashes escaped.
QString MySQLQuotedText(const QString& Value);

// The base of the MySQL writers: back-quoted names, ";" endings, the SQL_MODE and UNIQUE_CHECKS frame of a
// script, SELECT progress lines, index, key and check clauses and their drops, triggers by a sub-writer and
// CREATE DATABASE.
class TMySQLScript : public TBaseScript {
    Q_GADGET
    ZELVO_CLASS(TMySQLScript)

public:
    explicit TMySQLScript(TSchema* ASchema = nullptr, TSchema* ATargetSchema = nullptr,
                          TBasicObject* AScriptObject = nullptr, TMapList* AMapList = nullptr,
                          TScriptManager* ScriptMgr = nullptr);

    // Binds a writer made by class name to its schemas, object, map list and manager (all borrowed).
    void Init(TSchema* ASchema, TSchema* ATargetSchema, TBasicObject* AScriptObject, TMapList* AMapList,
              TScriptManager* ScriptMgr);

    QStringList FIndexes;
    QStringList FFullTextIndexes;
    int LastRowsAdded = 0;
    QString FTempTableName;

    void WriteOptions(TOptions* Value) override;
    bool DescribeDrop(TBasicObject* SchemaTargetObject) override;
    bool DescribeAlter(TBasicObject* SchemaTargetObject, int SpecialAction) override;
    bool GetDependentItems(QStringList& ADependList, bool IgnoreFK) override;
    void ClearAllScript() override;
    QString DescribeScriptStartSettings() override;
    QString DescribeScriptEndSettings() override;
    QString DescribeStartTrans() override { return QString(); }
    QString DescribeTestError(bool) override { return QString(); }
    QString DescribeRestartTrans() override { return QString(); }
    QString DescribeCommit() override { return QString(); }
    void SetItems(const TBaseScript* Origin) override;
    void AddRow(const QString& Value, bool ClearEnding, bool NoGo, bool AddSemi) override;
    int AddStr(const QString& Value, TEOC EOC = teNo, TToStringList ForceSetTo = ttNah, bool Raw = false) override;

    virtual QString QualifiedName(const TBasicObject* Obj) const;
    virtual QString DescribeIndex(TIndex* IItem, const QString& SourceName, bool ForceInline, bool DescriptOnly,
                                  int PKMode, bool NoNames);
    // A unique constraint as CREATE INDEX, a check constraint as ALTER TABLE ... ADD CONSTRAINT ... CHECK.
    virtual QString DescribeConstraint(TConstraint* IItem, const QString& SourceName, bool ForceInline,
                                       bool DescriptOnly);
    virtual bool DescribeIndexes();
    // One ALTER TABLE that drops the old index and adds the new one: the table is never without it, so a
    // foreign key that needs the index or an AUTO_INCREMENT column keyed only by it lets the change through.
    QString DescribeIndexChange(const TIndex* Old, TIndex* New, const QString& SourceName) const;
    virtual bool DescribeConstraints() { return true; }
    virtual void DescribeNeededInlineConstraints();
    virtual bool DescribeDropIndex(TIndex* CItem);
    virtual bool DescribeDropFullTextIndex(TBasicObject* CItem);
    virtual bool DescribeDropConstraint(TConstraint* CItem);

    // A name as statements write it: back-quoted (back-quotes inside doubled) when brackets are on.
    QString Bracketed(const QString& Name) const;
    // A table name: bracketed, lower-cased when the script options force it.
    QString TableRef(const QString& Name) const;
    // The name a script gives the table Name, unquoted.
    QString TableRefName(const QString& Name) const;
    QString Bracket() const { return FWithBrackets ? QStringLiteral("`") : QString(); }
    void DoShowPrint(const QString& PrintText, bool ItsADrop);
    // Around the CREATE of a routine or trigger with a SQL mode of its own.
    void BeginOwnSqlMode(const QString& Mode);
    void EndOwnSqlMode(const QString& Mode);
    void DescribeRefreshModule();
    void DescribeTrigger(TBasicObject* AObject);
    void GenEmbeddedTrigger(TBasicObject* AObject);
    bool DescribeDropTrigger(TBasicObject* AObject) { return DescribeDrop(AObject); }
    QString Describe_CreateDB(const QString& Details);
    // The inline CHECK clause of a CREATE TABLE.
    QString CheckClause(const TConstraint* Check) const;

protected:
    // "Dropping <Kind> <name>" and the statement Head writes for Obj, which stands in for the script object.
    bool DropNamed(TBasicObject* Obj, const QString& Kind, const std::function<QString()>& Head);
    bool IgnoreNames() const;
    const TMySQLTable* ScriptTable() const;
    // The key columns, back-quoted, with their prefix lengths and DESC; no prefixes in a spatial key.
    QString IndexColumns(const TIndex* Index, bool Spatial) const;
};
