#pragma once

#include "compare/sync_engine_base.h"

#include <QStringList>

class TBaseScriptOptions;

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

private:
    void StartGeneration(bool SingleMode);
    void DispatchDrop(const TMakeItem& Item, TBasicObject* T);
    void DispatchCreate(const TMakeItem& Item, TBasicObject* S);
    void DispatchModified(TMakeItem& Item, TBasicObject* S, TBasicObject* T);
    // Queues one CREATE SCHEMA per owner noted since the last call; Handled keeps the owners across calls.
    void CreateSpecialSchemas(QString& Handled);
    TBaseScriptOptions* ScriptOptions() const;
    bool UsesTransactions() const;
    bool FSingleTransStarted = false;
};
