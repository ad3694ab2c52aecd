#pragma once

#include "compare/sync_engine_base.h"
#include "core/model/base_object.h"

#include <QStringList>

#include <memory>
#include <vector>

class TBaseScriptOptions;
class TConstraint;
class TIndex;
class TSQLSvrTableOptions;

// The synchronisation engine of a SQL Server target: every selected result becomes steps on the scripter's
// queue, the SQL Server script manager orders and writes them, and the engine assembles the five sections.
class TSQLSvr_MakeScriptEngine : public TMakeScriptEngine {
    Q_GADGET
    ZELVO_CLASS(TSQLSvr_MakeScriptEngine)

public:
    TSQLSvr_MakeScriptEngine() = default;
    ~TSQLSvr_MakeScriptEngine() override;

    void SetProject(TBaseProject* Value, bool Switched) override;
    void GenerateScript() override;
    void GenerateSingleScript() override;
    QString ScriptText() override;

    // Queues the steps of every make entry; MasterList is set in single-script mode and receives each entry's
    // text as soon as it is written.
    void CoreGenerateScript(QStringList* MasterList);
    void SetScripts(bool NoTrans);
    void SetSingleScripts(QStringList& Master, bool NoTrans, bool FirstTime);
    // Notes S when its owner has no schema in the target.
    void QueueOwnerSchema(TBaseObject* S);

    // Handlers of single kinds; the table and object change analysis refines them.
    virtual void ScriptDropTable(TCompareResult* R);
    virtual void ScriptModifiedObject(TCompareResult* R, bool ReCreate);
    virtual void ScriptModifiedFunction(TCompareResult* R);
    virtual void ScriptModifiedUDT(TCompareResult* R, bool ReCreate);
    virtual void ScriptModifiedUser(TCompareResult* R);
    virtual void ModifiedRole(TCompareResult* R);
    virtual void ScriptModifiedCatalog(TCompareResult* R);
    virtual void ScriptModifiedDiagram(TCompareResult* R);
    virtual void ScriptModifiedDDLTrigger(TCompareResult* R);
    virtual void ScriptModifiedSchema(TCompareResult* R, bool ReCreate);
    virtual void ScriptModifiedSequence(TCompareResult* R);
    virtual void AlterCEK(TCompareResult* R, bool IsDropOnly);
    virtual void DropUDTUsage(TCompareResult* R);
    virtual void DropCatalogIndexes(TBaseObject* Catalog);
    virtual void QueueTargetDependents(TBaseObject* Collection, bool UnbindDefaults);
    // True when target columns are typed by the collection.
    virtual bool ReleaseSchemaCollection(TBaseObject* Collection, bool Release);
    virtual void ScriptDropSearchPropertyList(TCompareResult* R);
    virtual void ScriptCreateCatalog(TCompareResult* R);
    // Unbinds the target default from its columns and binds the source one to its columns.
    void RebindDefault(TBaseObject* SrcDefault, TBaseObject* TgtDefault);
    void ScriptViewFullTextIndex(TBaseObject* TgtView, TBaseObject* SrcView, bool DropOnly);
    // A schema named after a login the source grants, when the target has none.
    void QueueLoginSchema(TBasicObject* SubSource, TBaseObject* S, TObjectStatus SubStatus);

    // Table alteration: the storage features that force a re-creation and the steps of changed sub-items.
    bool ScriptModifiedTable(TCompareResult* ResValue, bool& ReCreate, bool CheckOnly) override;
    bool Table_RecreateTest(TCompareResult* CheckItem, const QString& DataType_test, bool IgnoreCase) override;
    bool Table_CheckPartCompressionChanged(TBaseTable* Source, TBaseTable* Target) override;
    bool TableMod_CheckRemove(TCompareResult* Item, TCompareResult* ResValue, int& RemState) override;
    bool TableMod_CheckNew(TCompareResult* Item, TCompareResult* ResValue, int& NewState) override;
    bool TableMod_CheckModified(TCompareResult* Item, TCompareResult* ResValue, int& ModState) override;
    void CheckForSchemaBoundPermDrops() override;
    // The target security policies bound to a re-created table are dropped and the source ones created again.
    void CheckForSecurityPolicy(TBaseObject* SourceObject, TBaseObject* TargetObject) override;
    // Re-creates the routines and policies that depend on a re-created target object.
    bool DependObjectCheck(TBaseObject* SourceObject, TBaseObject* TargetObject, bool CheckSchemaBound) override;
    // Drops and re-creates the routines using a re-created type; answers the last one found.
    TBaseObject* DropUDTRoutines(TBaseObject* TgtType);
    // Takes down and re-creates the XML indexes on a column whose XML schema collection changes.
    void ScriptColumnXMLIndexes(TColumn* Column, TBaseObject* Table);
    TBaseObject* GetNeededObject(TBasicObject* LookObject, bool IsSrc, int ListNeeded, int ObjectNeeded) override;
    bool TableMod_DependFixup(TCompareResult* Item, TCompareResult* ResValue, int& ModState) override;
    bool ProcessTableSubItems(TBaseList* AResGroup, TBaseObject* SrcTable, TBaseObject* TgtTable, int Flag) override;
    // -1 primary key, 0 other index, 1 primary XML, 2 secondary XML, 3 secondary XML of a path.
    static int IndexCategory(const TBasicObject* Index);
    static TDescription IndexCreateAction(const TBasicObject* Index);
    bool SourceHasXMLIndex(const TIndex* Index, TBaseObject* SrcTable);
    bool FullTextIndexChanged(const TBasicObject* SrcIndex, const TBasicObject* TgtIndex) const;
    void RescriptFullTextIndex(TBaseObject* SrcTable, TBaseObject* TgtTable, bool Alter, bool Drop);
    void DropColumnBindings(TBaseObject* Table);

    // Column dependents and the copy rules of a re-created table.
    bool ColumnTypesCompatible(TColumn* SrcCol, TColumn* TgtCol) override;
    bool ColumnTransferable(TColumn* Col) override;
    bool GenerateColumnDefault(TColumn* Col) override;
    void ColumnCopyExpression(TColumn* SrcCol, TColumn* TgtCol) override;
    void ScriptTableColumnTypes(TBaseObject* Table) override;
    QString LargeTypeList() override;
    // A key references Table only by its ID, never by the referenced name.
    bool KeyReferencesTable(const TForeignKey* Key, const TBaseObject* Table) override;
    void ScriptColumnConstraints(TColumn* Col, TBaseObject* Table, TBaseObject* SourceTable, bool DropOnly,
                                 bool ByColumn) override;
    void ScriptIndexDependents(TIndex* Index, TBaseObject* Table, bool KeepPK, bool DropOnly, bool Flag1,
                               bool Flag2) override;
    bool DataTypesMatch(const QString& SrcDataType, const QString& SrcBaseType, const QString& TgtDataType,
                        const QString& TgtBaseType) override;
    void ScriptColumnDependents(TColumn* Col, TColumn* OtherCol, TBaseObject* SourceTable, TBaseObject* TargetTable,
                                bool AllKeys, bool DropOnly, bool IndexesToo, bool KeepBindings, bool SkipConstraints,
                                bool KeepPK, bool NameChanged, bool ComputedToo) override;
    void DropComputedColumnsUsing(const QString& ColName, TBaseObject* Table, bool Cascade);
    void DropConstraintProperties(TBasicObject* Constraint, TBaseObject* Table);

private:
    const TSQLSvrTableOptions* SqlTableOptions() const;
    // A clustered unique key that FILESTREAM data or an Azure table cannot lose in place.
    bool ClusteredUniqueNeedsRecreate(const TConstraint* C, const TBaseTable* S) const;
    // Discards the table's queued steps for its re-creation.
    void ResetAndRecreate(TCompareResult* ResValue);
    void ReferencingFKsOf(TBaseObject* Table, const QString& Name);
    // Extended property and permission sub-results of R.
    void QueuePropertyAndPermissionChanges(TCompareResult* R);
    bool IndexUsesColumn(const TIndex* X, const TColumn* Col, bool AllKeys) const;
    void StartGeneration(bool SingleMode);
    void DispatchDrop(const TMakeItem& Item, TBasicObject* T);
    void DispatchCreate(const TMakeItem& Item, TBasicObject* S);
    void DispatchModified(TMakeItem& Item, TBasicObject* S, TBasicObject* T);
    // Queues one CREATE SCHEMA per owner noted since the last call; Handled keeps the owners across calls.
    void CreateSpecialSchemas(QString& Handled);
    TBaseScriptOptions* ScriptOptions() const;
    bool UsesTransactions() const;
    // Visited guards the walk against routines that depend on themselves.
    void CheckDependents(TBaseObject* SourceObject, TBaseObject* TargetObject, bool CheckSchemaBound,
                         std::vector<const TBaseObject*>& Visited);
    bool FSingleTransStarted = false;
    // The owner schema list holds these until the schemas are queued.
    std::vector<std::unique_ptr<TBaseObject>> FLoginPlaceholders;
};
