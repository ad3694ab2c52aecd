#pragma once

#include "sqlserver/script/sql_column_script.h"

#include <memory>

class TBaseTable;
class TColumn;
class TConstraint;
class TForeignKey;
class TSQL2008Table;

// The T-SQL of one table for SQL Server 7.0 and 2000: CREATE TABLE with its columns, keys, constraints and foreign
// keys, DROP TABLE, the single column and binding changes of a synchronisation script, and the re-creation of a
// table through a temporary copy. The base of the 2005 and later table writers.
class TSQLSvrTableScript : public TSQLSvrScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrTableScript)
    Q_PROPERTY(bool DoingReCreate MEMBER DoingReCreate)
    Q_PROPERTY(QString TopTransScript MEMBER TopTransScript)
    Q_PROPERTY(QString BotTransScript MEMBER BotTransScript)
    Q_PROPERTY(bool RemoveColEncrypt MEMBER RemoveColEncrypt)

public:
    TSQLSvrTableScript() = default;
    using TSQLSvrScript::TSQLSvrScript;

    bool HasInlineConstraints = false;
    // The columns of the data copy of a re-creation (TInsertColumn items); borrowed from the caller.
    TBaseList* FInsertColumns = nullptr;
    bool DoingReCreate = false;
    QString TopTransScript;
    QString BotTransScript;
    bool TargetIsMem = false;
    bool SourceIsMem = false;
    bool RemoveColEncrypt = false;

    TBaseList* InsertColumns() const { return FInsertColumns; }
    void WriteInsertColumns(TBaseList* Value) { FInsertColumns = Value; }

    bool Describe() override;
    bool DescribeDrop(TBasicObject* SchemaTargetObject) override;
    bool GetDependentItems(QStringList& ADependList, bool IgnoreFK) override;
    bool CheckForDependAction(TBasicObject* Item, TDependStyle DepStyle) override;
    bool DescribeIndexesWithoutPK() override;
    QString DescribeConstraint(TPersistent* CItem, const QString& SourceName, const QString& SourceOwner,
                               bool ForceInline, bool ClearList) override;
    // The table's own permissions, column permissions of one grantee joined into one list.
    bool DescribePermissions() override;

    virtual std::unique_ptr<TSQLSvrColumnScript> NewColumnScript(TColumn* Column);
    virtual bool DescribeAsReCreate(TBaseTable* TargetTable);
    virtual bool DescribeCols(TBaseTable* CItem, bool StopAdvanced);
    // Style 0 and 5 CREATE TABLE (, 1 ALTER TABLE, 2 DROP TABLE, 4 CREATE TABLE without the parenthesis.
    virtual QString DescribeName(int Style, bool WantIfThenTest);
    virtual bool DescribeEmbeddedConstraints();
    virtual bool DescribeFK(TForeignKey* FItem, bool DescriptOnly);
    virtual bool DescribeRule(TColumn* CItem);
    virtual bool DescribeDropFK(TForeignKey* FItem);
    virtual bool DescribeDropDefault(TColumn* CItem, bool UnbindOnly);
    virtual bool DescribeDropRule(TColumn* CItem);
    virtual bool DescribeDropConstraint(TConstraint* CITem);
    // The full-text index through the full-text writers; its texts stand outside the transaction.
    virtual bool DescribeFullTextIndex();
    virtual bool DescribeDropFullTextCol(TBasicObject* Item);
    virtual bool DescribeAddFullTextCol(TBasicObject* Item);
    virtual bool DescribeFullTextChange(int Mode);
    virtual bool DescribeAlterDataType(TColumn* CItem, bool AsCreate);
    virtual bool DescribeAlterXMLCollection(TColumn* CItem, TBaseObject* Collection, bool AsCreate);
    virtual bool DescribeFKs();
    virtual bool DescribeColumns(bool AsSelect);
    virtual QString DescribeColumn(TColumn* ColItem);
    virtual bool DescribeDefault(TColumn* ColItem);
    virtual bool GetDependentCols(TColumn* ColItem, QStringList& ADependList);
    virtual bool DescribeColumnAdd(TBaseList* ColItems);
    // Mode 0 the definition, 1/2 ROWGUIDCOL, 10/20 NOT FOR REPLICATION, 100/200 SPARSE, 300 rename,
    // 400/500 masking.
    virtual bool DescribeColumnAlter(TColumn* ColItem, int Mode, const QString& NewName);
    virtual bool DescribeColumnIndAdd(TColumn* ColItem);
    virtual bool DescribeColumnDrop(TColumn* ColItem);
    virtual bool DescribeDropFKs();

    bool DefaultNeedsToBeUnbound();
    // The table's extended properties; those of foreign keys are left out while the table is re-created.
    bool DescribeExtendedProp();
    bool DescribeDropSpecial(TBaseTable* TargetTable, TBaseTable* SourceTable);
    bool DescribeStopVersioning(TBaseTable* TargetTable, TBaseTable* SourceTable, bool DoDropPk);

    // Re-creation through a temporary copy.
    // WithPeriod: the rows go into a staging table of plain columns, so its period columns are filled too.
    void CopyTableData(TBaseTable* Table, bool AsRecreate, bool WithPeriod = false);
    void DropTemporalInsertColumns();
    void SwapRecreatedTable(TBaseTable* Table, TBaseTable* TargetTable);

protected:
    TBaseTable* Table() const;
    // A column writer for ColItem with this writer's schemas, manager, map list and settings.
    std::unique_ptr<TSQLSvrColumnScript> PreparedColumnScript(TColumn* ColItem);
    void AddColumnAlert(const TColumn* Column);
    // The guard of a column change: form 16 on the column with ScriptColumnsIndividually, else form 0.
    QString ColumnGuard(const TColumn* ColItem);
    // The unbind statement of a bound default.
    QString UnbindDefaultText(const TColumn* CItem) const;
    void AppendLines(const QStringList& Lines, TEOC EOC = teNone);
    // Appends the post section to the current one and clears it.
    void MovePostToCurrent();
    // Stops the script when the statement just before failed: the rows copied must be in place before any
    // drop or rename that follows.
    void AddCopyErrorStop();
    bool FullTextIgnored() const;
    // Runs Write on a full-text writer of class W for Object and takes over its sections, each into its own and the
    // main one included: the 2000 procedures are written in the section the writer was given.
    template <class W, class F> void WithFullTextWriter(TBasicObject* Object, F&& Write) {
        auto Writer = NewSubWriter<W>(Object);
        Writer->AltUniqueIndex = AltUniqueIndex;
        Write(*Writer);
        AddAllStrs(Writer.get(), true, true);
    }
    // The 2000 index writer, or the later one for a 2000 table scripted for a later server.
    template <class F> void WithIndexWriter(F&& Write);
};

// SQL Server 2005 and later and Azure: storage and table options, inline keys where the target needs them,
// memory-optimised and system-versioned tables, change tracking, lock escalation and file tables.
class TSQLSvr2005TableScript : public TSQLSvrTableScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvr2005TableScript)

public:
    TSQLSvr2005TableScript() = default;
    using TSQLSvrTableScript::TSQLSvrTableScript;

    // Its own flag, besides the inherited one: set by the inline constraint writers, copied by SetItems.
    bool HasInlineConstraints = false;

    bool Describe() override;
    bool GetDependentItems(QStringList& ADependList, bool IgnoreFK) override;
    void SetItems(const TBaseScript* Origin) override;
    QString DescribeIndex(TIndex* IItem, const QString& SourceName, const QString& SourceOwner, bool ForceInline,
                          int PKMode, bool NoNames) override;
    QString DescribeConstraint(TPersistent* CItem, const QString& SourceName, const QString& SourceOwner,
                               bool ForceInline, bool ClearList) override;
    bool DescribeMemIndex(TIndex* Index, bool AsAlter) override;
    std::unique_ptr<TSQLSvrColumnScript> NewColumnScript(TColumn* Column) override;
    bool DescribeAsReCreate(TBaseTable* TargetTable) override;
    bool DescribeEmbeddedConstraints() override;
    bool DescribeColumnAlter(TColumn* ColItem, int Mode, const QString& NewName) override;
    bool DescribeColumnDrop(TColumn* ColItem) override;
    bool DescribeDropFullTextIndex() override;
    bool DescribeFullTextIndex() override;
    bool DescribeDropFullTextCol(TBasicObject* Item) override;
    bool DescribeAddFullTextCol(TBasicObject* Item) override;
    bool DescribeFullTextChange(int Mode) override;

    // Switches the index's search property list off, before changes that need it off.
    bool DescribeFullTextStop();
    // The primary key inline after the last line, under a temporary name with WithTemp.
    bool DescribeEmbeddedPK(bool WithTemp);
    bool DescribeFileTable();
    bool DescribeFileTableStream(TSchema* SrcSchema, TSchema* TgtSchema);
    bool DescribeOtherTableProperties(bool ForceChange);
    bool DescribeTableProperties(bool ForceChange);
    bool DescribePeriod();
    void DescribeSpecialInlineConstraints() {}
    bool DescribeFTIWithDepend();
    void DescribeStorageOptions(TBaseTable* ATable);
    void DescribeFileTableOptions(TBaseTable* ATable);
    QString DescribeDataCompression(TBasicObject* Object) const;
    static QString CompressionName(int Kind);
    static bool HasLargeValueColumns(const TBaseTable* ATable);

protected:
    // Indexes and constraints go inside CREATE TABLE for Azure and for memory-optimised, system-versioned and
    // FILESTREAM tables.
    bool WantsInline(const TBaseTable* ATable) const;
    void MarkMemoryTable();
    // What follows the table's own statements in both re-creation routes.
    void DescribeRecreatedTail();

private:
    QString PrimaryKeyText(TIndex* IItem, const QString& Table, const QString& SourceOwner, const QString& SourceName,
                           bool Inline, bool NoNames);
    QString IndexFormText(TIndex* IItem, const QString& Table, const QString& SourceOwner, const QString& SourceName,
                          bool Inline);
    QString XMLIndexText(TIndex* IItem, const QString& Table);
    QString SelectiveXMLIndexText(TIndex* IItem, const QString& Table);
    QString SpatialIndexText(TIndex* IItem, const QString& Table);
    QString ColumnStoreText(TIndex* IItem, const QString& Table);
    QString HashIndexText(TIndex* IItem, const QString& SourceOwner, const QString& SourceName, bool NoNames);
    // The WITH options appended to an option text already opened (or empty); the caller closes it.
    QString IndexOptionList(TIndex* IItem, bool WithCompression, QString List);
    // The closed option list and, when asked, the ON clause.
    QString CloseOptions(TIndex* IItem, bool WithCompression, bool WithOnClause);
    QString IndexOnClause(TIndex* IItem) const;
    QString IndexNamePart(TIndex* IItem, const QString& Table);
    // The index's name, or its temporary name while the table is re-created.
    QString InlineIndexName(TIndex* IItem, const QString& SourceOwner, const QString& SourceName);
    bool FTransTextWritten = false;
};

// 2008 and later: constraints of FILESTREAM tables and the 2008 dependency names.
class TSQLSvr2008TableScript : public TSQLSvr2005TableScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvr2008TableScript)

public:
    TSQLSvr2008TableScript() = default;
    using TSQLSvr2005TableScript::TSQLSvr2005TableScript;

    bool GetDependentItems(QStringList& ADependList, bool IgnoreFK) override;
    bool DescribeConstraints() override;
};

class TSQLSvr2012TableScript : public TSQLSvr2008TableScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvr2012TableScript)

public:
    TSQLSvr2012TableScript() = default;
    using TSQLSvr2008TableScript::TSQLSvr2008TableScript;

    bool GetDependentItems(QStringList& ADependList, bool IgnoreFK) override;
};
