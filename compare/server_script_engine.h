#pragma once

#include "compare/sync_engine_base.h"

#include <memory>

class TCompareResult;
class TDepender;

// The flow the Oracle and MySQL engines share: the whole-script and single-script runs, the walk of the make list
// into drops, creates and alters, the assembly of the five script lists, and the general alter of definition
// objects. A server kind fills in the steps of each object kind and the texts its scripts open and close with.
class TServerScriptEngine : public TMakeScriptEngine {
    Q_GADGET
    ZELVO_CLASS(TServerScriptEngine)

public:
    TServerScriptEngine() = default;

    // Makes the server kind's scripter for the project when there is none yet, set up for a synchronisation script.
    void SetProject(TBaseProject* Value, bool Switched) override;
    void GenerateScript() override;
    void GenerateSingleScript() override;
    // The five lists, pre-transaction first.
    QString ScriptText() override;

    // Queues the steps of every make item; with a master list, each item's text is written there in turn.
    void CoreGenerateScript(QStringList* MasterList = nullptr);
    void SetScripts(bool NoTrans);
    void AlterDefinitionObject(TCompareResult* Result, bool ReCreate);
    void AlterFunction(TCompareResult* Result);
    void AlterTrigger(TCompareResult* Result);
    bool DropAndRecreateObjects() const;

protected:
    // A scripter of the server kind over the engine's schemas; none without a server kind.
    virtual std::unique_ptr<TScriptManager> NewScripter();
    // The queue of the scripter.
    TDepender* Steps() const;
    virtual void ScriptDrop(TMakeItem&, TBaseObject*) {}
    virtual void ScriptCreate(TMakeItem&, TBaseObject*) {}
    virtual void ScriptAlter(TMakeItem&, TCompareResult*) {}
    virtual void AfterMakeList() {}
    // Whether the pre list opens with the scripter's transaction text, and whether the end text is added when empty.
    virtual bool WithStartTransaction() const { return true; }
    virtual bool AlwaysAddEndText() const { return false; }
    // A sub-result of a definition object (Status as in TObjectStatus); Queued is set when steps were queued. False
    // ends the general alter there: the kind has queued all the object needs.
    virtual bool ScriptDefinitionSubItem(TCompareResult* Sub, TCompareResult* Owner, bool& Queued);
    // The steps of a definition object that is dropped and created again.
    virtual void QueueDefinitionRecreate(TBaseObject* Source, TBaseObject* Target);
    // Whether the object's definition text must be written again.
    virtual bool DefinitionChanged(const TCompareResult* Result) const;
    // A changed sub-property that is none of the principal: true when the kind queued what it needs.
    virtual bool ScriptOtherSubChange(TCompareResult*, TBaseObject*, TBaseObject*) { return false; }
    virtual bool IsViewIndex(const TBasicObject* Item) const;
    virtual bool IsViewTrigger(const TBasicObject* Item) const;
    // Whether a created object whose owner the target lacks is kept in FNewSchemaList for AfterMakeList.
    virtual bool CreatesNewOwners() const { return false; }
    void QueueNewOwner(TBaseObject* Source);
};
