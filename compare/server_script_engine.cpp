/*
 * Turns the list of compared items into a server script. For each item the engine queues drop,
 * create or alter steps through the scripter, which works on the engine's own queue and dependency
 * lists. GenerateScript queues everything first and assembles once, so steps of different objects
 * can be ordered against each other. GenerateSingleScript instead assembles after each item and
 * joins the results into one text. In both, the scripter must have its alert list and queue before
 * CoreGenerateScript runs.
 */
#include "compare/server_script_engine.h"

#include "compare/script_manager.h"
#include "core/model/alert_list.h"
#include "core/model/base_schema.h"
#include "core/model/compare_results.h"
#include "core/model/constraint.h"
#include "core/model/general_definition.h"
#include "core/model/permission.h"
#include "core/options/options.h"
#include "core/options/script_options.h"
#include "core/project/base_project.h"
#include "core/settings/map_list.h"

namespace {

// Gives null for a null pointer as well as for an object of another kind, so callers need only one
// test.
TBaseObject* AsBase(TBasicObject* Obj) {
    return dynamic_cast<TBaseObject*>(Obj);
}

} // namespace

TDepender* TServerScriptEngine::Steps() const {
    return Scripter();
}

bool TServerScriptEngine::DropAndRecreateObjects() const {
    const TOptions* O = Options();
    const TScriptOptions* S = O ? O->ReadScriptOptions() : nullptr;
    return S && S->DropAndRecreateObjects();
}

// With no manager from here, SetProject leaves the engine without a scripter, and both generate
// methods throw when they find none.
std::unique_ptr<TScriptManager> TServerScriptEngine::NewScripter() {
    return nullptr;
}

void TServerScriptEngine::SetProject(TBaseProject* Value, bool Switched) {
    TMakeScriptEngine::SetProject(Value, Switched);
    // A scripter already present is kept, along with the options and map list it was given.
    if (!Value || Scripter()) return;
    std::unique_ptr<TScriptManager> M = NewScripter();
    if (!M) return;
    M->WriteOptions(Value->ReadOptions());
    M->AssignMapList(Value->ReadMapList());
    M->BasicMode = false;
    M->ScriptHintMode = hmAsPrint;
    M->GenScriptMode = gsmScripter;
    M->AsSingleScript = AsSingleScript;
    WriteScripter(std::move(M));
}

void TServerScriptEngine::GenerateScript() {
    FAlerts.reset();
    TMakeScriptEngine::GenerateScript();
    StartRunAlerts();
    TScriptManager* S = Scripter();
    if (!S) throw EZelvoError(QStringLiteral("Internal error, undefined script lists"));
    // The scripter holds the alert list by reference only, so each run must hand over the current
    // one; the list of the previous run was let go above.
    S->UseAlertList(Alerts());
    CheckDependViews = false;
    // Queuing does nothing while the scripter has no queue, so this must come before
    // CoreGenerateScript.
    S->WriteDependentList(FDependentList.get());
    S->WriteSourceDependents(FSourceDepList.get());
    S->UseTargetDependents(FTargetDepList.get());
    CoreGenerateScript();
    S->ClearAllScripts();
    S->GoMakeScripts();
    // Copies the assembled sections out; the scripter's own are cleared straight after, so this
    // can't move below that call.
    SetScripts(false);
    S->ClearAllScripts();
}

void TServerScriptEngine::GenerateSingleScript() {
    FAlerts.reset();
    TMakeScriptEngine::GenerateSingleScript();
    StartRunAlerts();
    TScriptManager* S = Scripter();
    if (!S) throw EZelvoError(QStringLiteral("Internal error, undefined script lists"));
    S->UseAlertList(Alerts());
    S->WriteDependentList(FDependentList.get());
    S->WriteSourceDependents(FSourceDepList.get());
    S->UseTargetDependents(FTargetDepList.get());
    TScriptOptions* O = Options() ? Options()->ReadScriptOptions() : nullptr;
    const bool Was = O && O->AddNotExistCheck();
    // Forces the existence checks on for this run only. The options object outlives the call, so
    // the old value is put back on the normal path and on an exception.
    if (O) O->SetAddNotExistCheck(true);
    try {
        QStringList Master;
        CoreGenerateScript(&Master);
        // The closing text is added once, after the passes of all items, and not inside each pass.
        Master += SplitLines(S->Describe_End());
        FScript = Master;
    } catch (...) {
        if (O) O->SetAddNotExistCheck(Was);
        throw;
    }
    if (O) O->SetAddNotExistCheck(Was);
}

QString TServerScriptEngine::ScriptText() {
    return JoinLines(FPreNoTransScript) + JoinLines(FPreScript) + JoinLines(FScript) + JoinLines(FPostScript) +
           JoinLines(FPostNoTransScript);
}

// Queues the steps of each item. With a MasterList it also assembles them at once and appends the
// text there; without one the steps stay in the queue for the caller to assemble.
void TServerScriptEngine::CoreGenerateScript(QStringList* MasterList) {
    // the list may grow while it is walked
    for (size_t I = 0; I < FMakeList.size(); ++I) {
        // Refers to the item itself and not to its slot in the list, so it stays valid when the
        // list grows and moves its slots.
        TMakeItem& Item = *FMakeList[I];
        TCompareResult* R = Item.Result;
        if (!R) continue;
        // Status is seen from the target: osAdded exists only there and is dropped, osDeleted
        // exists only in the source and is created.
        const bool Drop = Item.Status == osAdded;
        TBasicObject* Obj = Drop ? R->Target : R->Source;
        if (Item.FromDepend && (AsBase(Obj) || dynamic_cast<TGeneralDefinition*>(Obj)))
            AddAlert(esSuggestion, QStringLiteral("Dependent Object"),
                     QStringLiteral("Dependent %1 was automatically added").arg(Obj->DisplayName()));
        const int Before = FDependentList ? FDependentList->Count() : 0;
        if (Drop) {
            if (auto* T = AsBase(R->Target)) ScriptDrop(Item, T);
        } else if (Item.Status == osDeleted) {
            if (auto* S = AsBase(R->Source)) {
                if (CreatesNewOwners()) QueueNewOwner(S);
                ScriptCreate(Item, S);
            }
        } else if (R->Source && R->Target) {
            ScriptAlter(Item, R);
        }
        // An item that queued nothing gets no pass: with 7 steps before and 7 after it is skipped,
        // with 9 after it is assembled.
        if (MasterList && Scripter() && FDependentList && FDependentList->Count() > Before) {
            // one ordered pass of the scripter per item
            Scripter()->ClearAllScripts();
            Scripter()->GoMakeScripts();
            *MasterList += Scripter()->PreTransScript();
            *MasterList += Scripter()->PreScript();
            *MasterList += Scripter()->Script();
            *MasterList += Scripter()->PostScript();
            *MasterList += Scripter()->PostTransScript();
            Scripter()->ClearAllScripts();
            // Steps queued while the item was written (a re-created table's keys) are left unwritten by a whole
            // script too; here they would come out again in the next item's pass.
            for (TPersistent* P : *FDependentList)
                if (auto* D = dynamic_cast<TDependItem*>(P)) D->CreateAction = D->DropAction = tdNone;
        }
    }
    AfterMakeList();
}

// Records an object whose owner has no counterpart among the target's schemas. Nothing is recorded
// when the target is not a TBaseSchema or the object has no owner.
void TServerScriptEngine::QueueNewOwner(TBaseObject* Source) {
    const auto* Target = dynamic_cast<const TBaseSchema*>(TargetSchema);
    if (!Source || !Target || Source->ReadOwner().isEmpty() || !FNewSchemaList) return;
    // owners are matched as mapped, without regard to case: some servers list their schemas lower-cased
    const TMapList* Map = FProject ? FProject->ReadMapList() : nullptr;
    // Applied to both sides, so that without a map "Sales" and "SALES" both become "sales" and
    // count as the same owner.
    auto Mapped = [Map](const QString& Owner) { return (Map ? Map->MappedValue(Owner, true) : Owner).toLower(); };
    const QString Owner = Mapped(Source->ReadOwner());
    for (const QString& Name : Target->GetSchemaList())
        if (Mapped(Name) == Owner) return;
    FNewSchemaList->Add(Source);
}

// Appends the scripter's sections to the engine's own. The opening text and the user's pre-script
// go ahead of the transaction start, and the user's post-script comes after the closing text.
// NoTrans leaves out only the transaction start.
void TServerScriptEngine::SetScripts(bool NoTrans) {
    TScriptManager* S = Scripter();
    if (!S) return;
    FPreNoTransScript += SplitLines(S->Describe_Start());
    const TScriptOptions* O = Options() ? Options()->ReadScriptOptions() : nullptr;
    if (O && !O->PreScript().trimmed().isEmpty()) FPreNoTransScript += SplitLines(O->PreScript());
    if (!NoTrans && WithStartTransaction()) {
        const QString Trans = S->Describe_Start_Trans(true);
        // A transaction is opened only if at least one of the three sections inside it has a line.
        if (!Trans.isEmpty() && S->PreScript().size() + S->Script().size() + S->PostScript().size() > 0)
            FPreScript += SplitLines(Trans);
    }
    FPreNoTransScript += S->PreTransScript();
    FPreScript += S->PreScript();
    FScript += S->Script();
    FPostScript += S->PostScript();
    FPostNoTransScript += S->PostTransScript();
    const QString End = S->Describe_End();
    if (!End.isEmpty() || AlwaysAddEndText()) FPostNoTransScript += SplitLines(End);
    if (O && !O->PostScript().trimmed().isEmpty()) FPostNoTransScript += SplitLines(O->PostScript());
}

// A true answer must mean a TIndex: ScriptDefinitionSubItem uses static_cast on the strength of
// it.
bool TServerScriptEngine::IsViewIndex(const TBasicObject* Item) const {
    return dynamic_cast<const TIndex*>(Item) != nullptr;
}

bool TServerScriptEngine::IsViewTrigger(const TBasicObject* Item) const {
    return dynamic_cast<const TTrigger*>(Item) != nullptr;
}

// Queues the step for one differing part of an object. Queued is only ever set here, never
// cleared, so it gathers over several calls. A result of false would make AlterDefinitionObject
// stop at once.
bool TServerScriptEngine::ScriptDefinitionSubItem(TCompareResult* Sub, TCompareResult* Owner, bool& Queued) {
    TDepender* Q = Steps();
    auto* SrcParent = AsBase(Owner->Source);
    auto* TgtParent = AsBase(Owner->Target);
    const bool OnView = dynamic_cast<TBaseView*>(SrcParent) || dynamic_cast<TBaseView*>(TgtParent);
    switch (Sub->Status) {
    case osAdded: { // only in the target
        TBasicObject* T = Sub->Target;
        if (OnView && IsViewTrigger(T)) {
            Q->NewDropScript(T, TgtParent, tdDropViewTrigger);
        } else if (dynamic_cast<TExtendedProperty*>(T)) {
            Q->NewDropScript(T, TgtParent, tdDropProperty);
        } else if (dynamic_cast<TPermission*>(T)) {
            Q->NewDropScript(T, TgtParent, tdDropPerm);
        } else if (OnView && IsViewIndex(T)) {
            auto* I = static_cast<TIndex*>(T);
            // Secondary indexes have the lower drop ordinal, so sorting by action puts them ahead
            // of the clustered index they depend on.
            Q->NewDropScript(T, TgtParent, I->IsClustered ? tdDropViewIndex : tdDropViewSecIndex);
        } else if (auto* F = dynamic_cast<TUserFunction*>(T)) {
            DropDependentFuncItems(F);
            Q->NewDropScript(T, TgtParent, tdDropObjectItem);
        } else {
            // Other kinds queue nothing and leave Queued alone, which lets the caller fall back to
            // altering the whole object.
            return true;
        }
        Queued = true;
        return true;
    }
    case osDeleted: { // only in the source
        TBasicObject* S = Sub->Source;
        if (OnView && IsViewTrigger(S))
            Q->NewCreateScript(S, SrcParent, tdCreateViewTrigger);
        else if (dynamic_cast<TExtendedProperty*>(S))
            Q->NewCreateScript(S, SrcParent, tdCreateExtProp);
        else if (dynamic_cast<TPermission*>(S))
            Q->NewCreateScript(S, SrcParent, tdCreatePerm);
        else if (OnView && IsViewIndex(S))
            Q->NewCreateScript(S, SrcParent, tdCreateViewIndex);
        else
            Q->NewCreateScript(S, SrcParent, tdCreateObjectItem);
        Queued = true;
        return true;
    }
    // The caller filters out osSame, so what arrives here is a part that differs.
    default: {
        TBasicObject* S = Sub->Source;
        TBasicObject* T = Sub->Target;
        if (dynamic_cast<TExtendedProperty*>(S)) {
            Q->NewCreateScript(S, SrcParent, tdAlterExtProp);
        } else if (dynamic_cast<TPermission*>(S)) {
            Q->NewScript(S, SrcParent, T, TgtParent, tdNone, tdAlterPerm, false);
        } else if (OnView && IsViewIndex(S)) {
            // The drop concerns the index as it stands in the target, so its flag decides:
            // clustered there but not in the source still gives tdDropViewIndex. The source is
            // read only when there is no target index.
            auto* I = static_cast<TIndex*>(T ? T : S);
            Q->NewScript(S, SrcParent, T, TgtParent, I->IsClustered ? tdDropViewIndex : tdDropViewSecIndex,
                         tdCreateViewIndex, false);
        } else if (dynamic_cast<TUserFunction*>(S)) {
            if (auto* F = dynamic_cast<TUserFunction*>(T)) DropDependentFuncItems(F);
            Q->NewScript(S, SrcParent, T, TgtParent, tdNone, tdAlterObjectItem, false);
        } else {
            return true;
        }
        Queued = true;
        return true;
    }
    }
}

// Re-creation replaces all finer steps. Otherwise the parts are scripted first, then the
// definition, and the general alter is used only when neither queued anything.
void TServerScriptEngine::AlterDefinitionObject(TCompareResult* Result, bool ReCreate) {
    TDepender* Q = Steps();
    if (!Q || !Result) return;
    auto* S = AsBase(Result->Source);
    auto* T = AsBase(Result->Target);
    if (ReCreate) {
        QueueDefinitionRecreate(S, T);
        return;
    }
    bool Queued = false;
    for (TPersistent* G : *Result->Properties())
        if (auto* Group = dynamic_cast<TCompareResultGroup*>(G))
            for (TPersistent* P : *Group->Results())
                if (auto* Sub = dynamic_cast<TCompareResult*>(P); Sub && Sub->Status != osSame)
                    if (!ScriptDefinitionSubItem(Sub, Result, Queued)) return;
    auto* Def = dynamic_cast<TGeneralDefinition*>(S);
    // Does not look at Queued, so a changed definition is scripted in addition to the steps of its
    // parts.
    if (DefinitionChanged(Result) && Def && Def->HasExtDef) {
        Q->NewScript(S, nullptr, T, nullptr, tdNone, dynamic_cast<TBaseView*>(S) ? tdAlterDefView : tdAlterDefObject,
                     false);
        Queued = true;
    }
    // Changed fields need a general alter only if no step has been queued yet; otherwise the
    // object would be altered twice.
    if (!Queued && !Result->ModFieldsList.isEmpty()) {
        Q->NewScript(S, nullptr, T, nullptr, tdNone, tdAlterDefObject, false);
        Queued = true;
    }
    if (!Queued && Result->SubPropertyModified && S && T) {
        if (Result->ModFieldsList.contains(QStringLiteral("Principal")) && S->Principal != T->Principal) {
            Q->NewScript(S, nullptr, T, nullptr, tdAlterAuth, tdNone, false);
            return;
        }
        if (ScriptOtherSubChange(Result, S, T)) return;
        if (dynamic_cast<TUserFunction*>(S))
            AlterFunction(Result);
        else
            Q->NewScript(S, nullptr, T, nullptr, tdNone, tdAlterDefObject, false);
    }
}

void TServerScriptEngine::QueueDefinitionRecreate(TBaseObject* Source, TBaseObject* Target) {
    // One request carries both actions, and the false at the end has the create side described
    // from the source.
    Steps()->NewScript(Source, nullptr, Target, nullptr, tdDropObject, tdCreateObject, false);
}

bool TServerScriptEngine::DefinitionChanged(const TCompareResult* Result) const {
    return Result->DefinitionModified;
}

void TServerScriptEngine::AlterFunction(TCompareResult* Result) {
    if (auto* F = dynamic_cast<TUserFunction*>(Result->Target); F && TargetSchema) DropDependentFuncItems(F);
    // The user's option chooses between dropping and re-creating the function and altering it in
    // place.
    AlterDefinitionObject(Result, DropAndRecreateObjects());
}

void TServerScriptEngine::AlterTrigger(TCompareResult* Result) {
    auto* S = dynamic_cast<TTrigger*>(Result->Source);
    auto* T = dynamic_cast<TTrigger*>(Result->Target);
    // The source's state wins: enabled there and disabled in the target asks for tdEnableTrigger,
    // the reverse for tdDisableTrigger. The step is separate from any change to the trigger's
    // text.
    if (S && T && S->Enabled != T->Enabled)
        Steps()->NewScript(S, nullptr, T, nullptr, tdNone, S->Enabled ? tdEnableTrigger : tdDisableTrigger, false);
    // Passes false whatever the drop and re-create option says, so triggers do not take the
    // re-creation path here.
    AlterDefinitionObject(Result, false);
}
