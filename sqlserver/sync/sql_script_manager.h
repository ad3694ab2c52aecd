#pragma once

#include "compare/script_manager.h"

#include <memory>

class TBaseSchema;
class TForeignKey;
class TSQLStopword;
class TSQLSvrBaseSchema;
class TSQLSvrColumnScript;
class TSQLSvrScript;

// A schema-bound view and the objects it depends on.
struct TSchemaBoundItem {
    TBaseObject* View = nullptr;
    // Identifiers of the objects the view depends on, each followed by ",".
    QString ContainsObjects;
    bool DependencyDone = false;
};

// The SQL Server whole-script builder: its writer factory and the frame of a script (header, start settings,
// transactions, end, CREATE DATABASE, missing file groups, identity switches).
class TSQLRepSubs;

class TSQLScriptManager : public TScriptManager {
    Q_GADGET
    ZELVO_CLASS(TSQLScriptManager)
    Q_PROPERTY(bool ShowExtended MEMBER ShowExtended)
    Q_PROPERTY(bool ShowProperties MEMBER ShowProperties)
    Q_PROPERTY(bool IncludeAddionalObjects MEMBER IncludeAddionalObjects)

public:
    TSQLScriptManager();
    // Throws EScriptError unless the source schema is a SQL Server schema.
    TSQLScriptManager(TSchema* SourceSchema, TSchema* TargetSchema, bool DetectSource = false);
    ~TSQLScriptManager() override;

    TSQLSvrBaseSchema* FSchemaSQL = nullptr;
    TSQLSvrBaseSchema* FTargetSchemaSQL = nullptr;
    bool ShowExtended = true;
    bool ShowProperties = true;
    bool IncludeAddionalObjects = true;
    bool ShownAllPerms = false;
    std::vector<std::unique_ptr<TSchemaBoundItem>> FSourceSBList;
    std::vector<std::unique_ptr<TSchemaBoundItem>> FTargetSBList;
    bool FirstTimeStopWord = true;

    void WriteOptions(TOptions* Value) override;

    // The writer of one object kind (0 to 10) for the source schema's level, prepared with the manager's settings.
    std::unique_ptr<TSQLSvrScript> CreateScriptObject(TBasicObject* Object, int Kind);
    // The writer the object names; null when it names no registered writer.
    std::unique_ptr<TSQLSvrScript> CreateWriterByClass(TBasicObject* Object);
    void PrepareTextWriter(TSQLSvrScript* Writer) const;
    // The manager's settings given to a writer: what every writer CreateScriptObject makes gets.
    void ConfigureWriter(TSQLSvrScript& Writer);
    // The column writer the type and select texts share, bound to Column and configured as a new one would be: a
    // map asks for these texts of every column, and a writer for each cost more than the texts.
    TSQLSvrColumnScript* ColumnTextWriter(TBasicObject* Column);
    // A base writer over the manager's schemas with its options.
    std::unique_ptr<TSQLSvrScript> PlainWriter() const;

    QString Describe_Start() override;
    QString Describe_Start_Trans(bool ChangeState) override;
    QString Describe_Top_Running_Trans(bool ChangeState) override;
    QString Describe_Bot_Running_Trans(bool ChangeState) override;
    QString Describe_Pause_Running_Trans(bool ChangeState) override;
    QString Describe_End_Trans(bool TheLast, bool ChangeState) override;
    QString Describe_End() override;
    QString Describe_CreateDB(const QString& Details) override;
    QString Describe_MissingFileSpaces() override;
    QString Describe_DataAction(TBaseObject* SchemaObject, TDescDataAction DataAction) override;
    QString Describe_DataCompare_Identity(const QString& ObjectOwner, const QString& ObjectName, bool IsOn);

    // Texts of single objects for loaders, compare and view screens (sql_text_requests.cpp).
    using TScriptManager::Describe;
    QString Describe(TBasicObject* SchemaObject) override;
    QString DescribeTableText(TBasicObject* Table) override;
    QString DescribeObjectText(TBasicObject* Object);
    QString DescribeDataTypeText(TBasicObject* Column) override;
    QString DescribeCommentText(TBasicObject* Object) override;
    QString DescribeSelectText(TBasicObject* Table) override;
    QString DescribeSelectColumnText(TBasicObject* Column, bool Raw) override;
    QString DescribeUDTText(TBasicObject* Type) override;
    QString DescribeViewText(TBasicObject* View) override;
    QString DescribeProcedureText(TBasicObject* Procedure) override;
    QString DescribeFunctionText(TBasicObject* Function);
    QString DescribeTriggerObjectText(TBasicObject* Trigger);
    QString DescribeCompareInfoText(TBasicObject* Column) override;
    QString DescribeIndexCompareInfoText(TBasicObject* Index) override;
    QString DescribeFKCompareInfoText(TBasicObject* ForeignKey) override;
    // Replication: scripts that remove a publisher's subscriptions and articles and put them back; each works on
    // the source schema, or the target with UseTarget. The answer is the main script's text.
    QString DescribeDropSubs(bool UseTarget);
    QString DescribeDropArticles(bool UseTarget);
    QString DescribeCreateArticles(bool UseTarget);
    QString DescribeCreateSubs(bool UseTarget);
    QString DescribeCreateAddAgent(TSchema* ASchema, TSQLRepSubs* Subs);
    QString DescribeCreateSPLink(TSchema* ASchema, TSQLRepSubs* Sub);

    // Whether the target has the source's file group; a name of two types raises an alert.
    bool TargetHasFileSpace(const TBasicObject* Source);

    // Step dispatch: one step kind on an object, and one queued step.
    QString Describe(TBasicObject* SchemaObject, TDescription Description) override;
    void Describe(TDependItem* DependItem, bool IsDrop) override;
    QString DescribeTableTriggers(TBasicObject* TableOrView) override;
    QString DescribeTableIndexes(TBasicObject* TableOrView) override;
    bool DropTableFKs(TBasicObject* Table) override;
    QString DescribeTriggerText(TBasicObject* TableOrView) override;
    QString DescribeTableAsCreate(TBasicObject* TableOrView) override;
    QString DescribeCheckConstraintsText(TBasicObject* Table) override;
    QString DescribeObjectPermissions(TBasicObject* Object) override;
    QString Describe_CreateAllExtProps(TBasicObject* SchemaObject) override;
    void DescribePermScript(TBasicObject* SchemaObject, TPermission* Permission, TScriptMode Mode) override;
    void DescribePropsScript(TBasicObject* SchemaObject, TExtendedProperty* ExtProperty, TScriptMode Mode) override;
    void DescribeDDLTriggerState(TBasicObject* Trigger, bool Enable);
    QString DescribeEarlyDropRole(TBasicObject* Role);
    QString DescribeAlterAuthStep(TBasicObject* Object);
    QString DescribeCommonAlterStep(TBasicObject* Object);
    QString DescribeChangeTrackStep(TBasicObject* Object);
    QString DescribeDropAllProps(TBasicObject* Object);
    QString DescribeDropIndexScript(TBasicObject* Index);
    QString DescribeDropCEK(TBasicObject* Object);
    QString DescribeDropDefaultScript(TBasicObject* Object);
    QString DescribeRefreshModuleStep(TBasicObject* Object);
    QString DescribeSpecialSchema(TBasicObject* Object);
    QString DescribeSysVersioning(TBasicObject* Index, TBaseObject* Table, bool SwitchON);
    // Steps served by the table, trigger, view, type and role writers (sql_step_operations.cpp).
    QString DescribeDisableTrigger(TBasicObject* Trigger);
    QString DescribeEnableTrigger(TBasicObject* Trigger);
    QString DescribeFKDrop(TBasicObject* ForeignKey) override;
    QString DescribeFKCreate(TBasicObject* ForeignKey) override;
    // The key written WITH NOCHECK, its properties left alone.
    QString DescribeNoCheckFK(TBasicObject* ForeignKey);
    QString DescribeDropConstraintScript(TBasicObject* Constraint);
    QString DescribeDropTriggerScript(TBasicObject* Trigger);
    QString DescribeDropRuleScript(TBasicObject* Object);
    QString DescribeUnbindDefault(TBasicObject* Column);
    QString DescribeUnbindUDT(TBasicObject* Type);
    QString DescribeRebindUDT(TBasicObject* Type);
    QString DescribeColumnDefault(TBasicObject* Column);
    QString DescribeUDTColumnChange(TDependItem* Step, bool Up);
    QString DescribeXMLCollectionColumns(TBasicObject* Column, TBasicObject* Collection, bool Restore);
    QString DescribeRefreshView(TBasicObject* View);
    QString DescribeAlterRoleMembers(TBasicObject* Source, TBasicObject* Target);
    QString DescribeFullTextStop(TBasicObject* Table);
    QString DescribeDropFullTextScript(TBasicObject* TableOrView);
    QString DescribeSetFileStream(TBaseObject* SrcTable, TBasicObject* SrcSchemaObject, TBasicObject* TgtSchemaObject);
    QString DescribeTableChangeScript(TBaseObject* TargetTable);
    QString DescribeRecreateTable(TBasicObject* Source, TBasicObject* Target, bool RemoveEncryption);
    bool DescribeSchemaBoundAlter(TBaseObject* SchemaObject, bool RemoveBind) override;
    void DescribeUDTAsAlter(TUDT* Source, TUDT* Target) override;
    void DescribeAssemblyFiles(TBasicObject* SourceFile, TBasicObject* TargetFile, TBaseObject* TargetAssembly,
                               TBaseObject* SourceAssembly);
    // Set while a queued drop is described whose item is created again after it.
    bool ItRedo = false;
    // Queues the create (or drop) steps of the extended properties of Object, or only of its sub-object Item.
    void QueueItemExtProps(TBasicObject* Item, TBasicObject* Object);
    void QueueItemExtPropDrops(TBasicObject* Item, TBasicObject* Object);

    // Whole objects: create, drop, drop and create, alter; items asked for by themselves; schema-bound views.
    void DescribeScriptAsCreate(TBasicObject* SchemaObject, bool AddNewScriptItems) override;
    using TScriptManager::DescribeScriptAsCreate;
    void DescribeScriptAsDrop(TBasicObject* TargetSchemaObject) override;
    void DescribeScriptAsDropCreate(TBasicObject* SourceSchemaObject, TBasicObject* TargetSchemaObject) override;
    QString DescribeCreateObject(TBasicObject* Object);
    QString DescribeCreateTable(TBasicObject* Table, bool AddNewScriptItems);
    QString DescribeDropObject(TBasicObject* Object);
    QString DescribeDropTable(TBasicObject* Table);
    QString DescribeAlterObject(TBasicObject* Source, TBasicObject* Target);
    QString DescribeItemAsCreate(TBasicObject* Item);
    QString Describe_CreateAllFks(TBasicObject* SchemaObject) override;
    TBaseObject* FindSourceView(TBaseObject* TgtView) override;
    void SchemaBoundCheck(TBaseObject* FindObject) override;
    void GenerateSchemaBoundRefList() override;
    void GenerateDDLTrigersDeps() override;
    void ClearSBLists() override;

    // Table items and column changes.
    void DescribeRawObjectItemScript(TBasicObject* SourceSchemaObject, TBasicObject* TargetSchemaObject,
                                     TBaseObject* SourceParentObject, TBaseObject* TargetParentObject, TScriptMode Mode,
                                     TDescription Action) override;
    void DescribeRawTableItemScript(TBasicObject* SourceSchemaObject, TBasicObject* TargetSchemaObject,
                                    TBaseObject* SourceTableObject, TBaseObject* TargetTableObject, TScriptMode Mode,
                                    TDescription Action) override;
    void DescribeTableItems(TBaseList* Alter, TBaseTable* SourceTable, TBaseTable* TargetTable) override;
    // One changed column: the binding steps it needs are queued, its statements written.
    void DescribeTableColumnAlter(TColumn* Source, TColumn* Target, TBaseTable* SrcTable, TBaseTable* TgtTable);
    bool TestColumnType(TColumn* Source, TColumn* Target) override;
    unsigned TestColumnBindings(TColumn* Source, TColumn* Target) override;

private:
    std::unique_ptr<TSQLSvrScript> FColumnWriter;
    // FColumnWriter as a column writer, cast once when it is made; null when its class is not one.
    TSQLSvrColumnScript* FColumnTexts = nullptr;
    TSQLServerVersion FColumnWriterVersion = svNA;
    // The transaction texts are off: SQL Server script options without UseTransactions.
    bool TransactionsOff() const;
    // What every writer takes from the manager: options, modes, level, queue and feature.
    void CopyBasics(TSQLSvrScript& Writer) const;
    std::unique_ptr<TSQLSvrScript> NewWriter(const char* ClassName, TBasicObject* Object, TMapList* AMapList) const;
    // A step whose writer operation has no text yet: reported, never dropped in silence.
    void ReportUnwritten(TDescription Action, const TBasicObject* Object);
    void FillSBList(std::vector<std::unique_ptr<TSchemaBoundItem>>& List, const TBaseSchema* Schema,
                    const TBaseList* Dependencies);
    // A queued table item's drop, with ItRedo set to Redo while it is written.
    void DescribeTableItemDropStep(TDependItem* Step, bool Redo);
    void DescribeObjectItemStep(TDependItem* Step, TScriptMode Mode, TDescription Action);
    // A writer from CreateScriptObject that prints and maps.
    std::unique_ptr<TSQLSvrScript> MappedWriter(TBasicObject* Object, int Kind);
    // The writer's sections merged into the lists; the answer is its main script.
    QString MergedText(TSQLSvrScript* Writer, bool ClearBeforeAssign);
    // The triggers of a table or view, each dropped or created by its own writer.
    QString DescribeEachTrigger(TBasicObject* TableOrView, bool Drop);
    // The writer of a permission or extended property step: bound to the object, printing and mapped.
    std::unique_ptr<TSQLSvrScript> SettingWriter(TBasicObject* SchemaObject, TScriptMode Mode);
    // The two sides of one table item step.
    void DescribeTableItemDrop(TBasicObject* Item, TBaseObject* Table, TDescription Action);
    void DescribeTableItemCreate(TBasicObject* Item, TBasicObject* TargetItem, TBaseObject* Table,
                                 TBaseObject* TargetTable, TScriptMode Mode, TDescription Action);
    void DescribeTablePropertyItem(TSQLSvrScript& Writer, TBaseObject* TargetTable, TDescription Action);
    void ReportUnscriptedItem(TBasicObject* Item, TBaseObject* Table, bool IsDrop);
    // One text of the object's class writer, mapped; an authorisation change also prints and drops the hints.
    QString DescribeClassWriterStep(TBasicObject* Object, QString (TSQLSvrScript::*Step)(), bool AsAuthChange);
    // A stopword added to or dropped from a stoplist, outside the transaction.
    void DescribeStopwordItem(TSQLStopword* Word, TBaseObject* Stoplist);
    // The full-text index of a table or view: created, or changed (Alter); KeepDrop keeps a drop written before.
    void DescribeFullTextIndexItem(TBaseObject* TableOrView, TBasicObject* TargetItem, bool Alter, bool KeepDrop);
    // A full-text column dropped (Target) and added (Source) on the table's index.
    void DescribeFullTextColumns(TBasicObject* Source, TBasicObject* Target, TBaseObject* Table);
    std::unique_ptr<TSQLSvrScript> FullTextWriter(TBasicObject* TableOrView);
    QString WriteForeignKey(TForeignKey* Key);
    // The type's bound default and rule removed, appended to the lists.
    QString UnbindTypeDefaults(TUDT* Type);
};
