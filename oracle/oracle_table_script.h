#pragma once

#include "oracle/oracle_script.h"
#include "oracle/oracle_table_writing.h"

#include <memory>

class TBaseTable;
class TColumn;
class TForeignKey;
class TOracleColumn;
class TOracleTable;
class TOraXMLSchemaCollection;

// One column of an Oracle table: name, type, default, collation, nullability, and the LOB, VARRAY and nested
// table storage that belongs to it. Created by the table writer; never by name.
class TOracleColumnScript : public TOracleScript, public TOracleColumnWriting {
    Q_GADGET
    ZELVO_CLASS(TOracleColumnScript)

public:
    using TOracleScript::TOracleScript;

    bool FDefaultHintDone = false;
    bool FDoingRecreate = false;

    // The definition as one line; False (at most the LOB clause written) for a hidden column.
    bool Describe() override;
    bool GetDependentItems(QStringList& ADependList, bool IgnoreFK) override;

    QString DescribeColName(bool AsSelect) const override;
    QString CastColToString() const;
    QString DescribeDataType(bool ForceWithBaseType) const override;
    // " COLLATE <name>": Oracle takes it straight after the type, before the default.
    QString DescribeCollation() const;
    // The create form returns the clause; with AsAlter the ALTER TABLE statement is written and the text is empty.
    QString DescribeDefault();
    QString DescribeAdditional(bool IgnoreNull, bool ForceAll) const override;
    QString DescribeAsAlter(bool WithAll, bool IgnoreNull);
    QString DescribeNested() const;
    void DescribeLob();
    // Writes the statement that removes the default; the text is empty.
    QString DescribeDropDefault();

protected:
    TOracleColumn* Column() const;
    // The level the text is for: the target's in a synchronisation script with a target, else the source's.
    double ServerVersion() const;
};

// The CREATE TABLE script of an Oracle table with what follows it (keys, indexes, checks, foreign keys,
// triggers, comments, grants), its drop, the column and key changes of a synchronisation script, the ALTER of its
// physical properties and its re-creation through a copy that keeps the rows.
class TOracleTableScript : public TOracleScript, public TOracleTableWriting {
    Q_GADGET
    ZELVO_CLASS(TOracleTableScript)

public:
    using TOracleScript::TOracleScript;

    bool HasInlineConstraints = false;
    // The column pairs of the data copy (TInsertColumn items); borrowed from the caller.
    TBaseList* FInsertColumns = nullptr;
    void UseInsertColumns(TBaseList* Columns) override { FInsertColumns = Columns; }
    bool FDoingReCreate = false;
    QString FNested;

    bool Describe() override;
    bool DescribeDrop(TBasicObject* SchemaTargetObject) override;
    bool GetDependentItems(QStringList& ADependList, bool IgnoreFK) override;
    bool DescribeIndexesWithoutPK() override;
    bool DescribePK() override;
    // 0 "CREATE TABLE %s (", 1 "ALTER TABLE %s", 2 "DROP TABLE %s".
    QString DescribeName(int Style) const override;

    virtual std::unique_ptr<TOracleColumnScript> NewColumnScript(TColumn* Column);
    virtual bool DescribeDataCopy(TBaseTable* Table);
    virtual bool DescribeSwapTables(TBaseTable* Table);
    bool DescribeAsReCreate(TBaseTable* TargetTable) override;
    virtual bool DescribeCols(TBaseTable* Table);
    bool DescribeColumns(bool AsSelect) override;
    virtual bool DescribeColumn(TColumn* Col, QString& Result);
    virtual bool DescribeDefault(TColumn* ColItem);
    bool DescribeAlterDataType(TColumn* CItem, bool AsCreate) override;
    virtual bool DescribeAlterXMLCollection(TColumn*, TOraXMLSchemaCollection*, bool) { return true; }
    bool DescribeCheckConstraints() override;
    bool DescribeFK(TForeignKey* FItem, bool DescriptOnly) override;
    bool DescribeDropFK(TForeignKey* FItem) override;
    virtual bool DescribeDisableFK(TForeignKey* FItem);
    virtual bool DescribeFKs();
    virtual bool GetDependentCols(TColumn* Col, QStringList& ADependList);
    bool DescribeColumnAdd(TBaseList* ColItems) override;
    // Mode 0 the whole column, 1 NOT NULL, 2 default set, 3 default removed, 300 rename, 301 nullable.
    bool DescribeColumnAlter(TColumn* ColItem, int Mode, const QString& OldName) override;
    bool DescribeColumnDrop(TColumn* ColItem) override;

    bool IsInlineConstraints(TBaseTable* TargetTable) const;
    bool DescribeEnableConstraint() override;
    bool DescribeDisableConstraint();
    bool DescribeOtherTableProperties(TOracleTable* TgtTable) override;

    // Set by the data copy: the old table is then dropped only when the copy holds all its rows.
    bool FDataCopied = false;
    // The old table of a re-creation: a copy value naming one of its columns is quoted as a name.
    TBaseTable* FCopyFrom = nullptr;

protected:
    TOracleTable* Table() const;
    // A column writer for Column with this writer's schemas, settings, alerts and queue.
    std::unique_ptr<TOracleColumnScript> PreparedColumnScript(TColumn* Column);
    // Closes the column list and adds the physical properties, partitions, nested and LOB clauses.
    void DescribeTail(TOracleTable* T);
    QString DescribePartitions(TOracleTable* T);
    QString CompressionText(const TOracleTable* T) const;
    // One rebuild per index of the table: a MOVE leaves them unusable.
    void DescribeIndexRebuilds(TOracleTable* T);
    bool DescribePKState(bool Enable);
    // The statements after the column list and the physical properties: keys, indexes, checks, foreign keys,
    // triggers, comments and grants.
    void DescribeTableExtras(TOracleTable* T, bool PKInline, bool CheckPermissionOption);
    // Set while the primary key stands inside the column list: DescribePK then writes the unique keys alone.
    bool FSkipPrimary = false;
    // The rows a cut rebuild left in Leftover go back into the table Into; the leftover goes once they are all
    // there.
    void DescribeRowsBack(TOracleTable* Leftover, TBaseTable* Into);
};

// The table of that owner and name in Schema, or null.
TOracleTable* OracleTableNamed(TSchema* Schema, const QString& Owner, const QString& Name);
// The target's copy or set-aside table a cut rebuild of Table left with the only rows of it; the copy first, as
// its rows have the table's new form.
TOracleTable* OracleInterruptedLeftoverOf(TSchema* Target, const TBaseObject* Table);
