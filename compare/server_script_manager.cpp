#include "compare/server_script_manager.h"

#include "compare/base_script.h"

// Writer kinds as the server kinds' factories number them.
namespace {
constexpr int KFunctionWriter = 6;
constexpr int KPlainWriter = 9;
} // namespace

bool TServerScriptManager::DropTableFKs(TBasicObject* Table) {
    QueueForeignKeyDrops(Table);
    return true;
}

QString TServerScriptManager::Describe_CreateAllFks(TBasicObject* SchemaObject) {
    QueueForeignKeyCreates(SchemaObject);
    return QString();
}

void TServerScriptManager::DescribeScriptAsDropCreate(TBasicObject* SourceSchemaObject,
                                                      TBasicObject* TargetSchemaObject) {
    DescribeScriptAsDrop(TargetSchemaObject);
    const bool Was = OverrideClear;
    OverrideClear = true;
    try {
        DescribeScriptAsCreate(SourceSchemaObject, !AsFinalScript);
    } catch (...) {
        OverrideClear = Was;
        throw;
    }
    OverrideClear = Was;
}

QString TServerScriptManager::Describe_End() {
    auto W = CreateKindScriptWriter(nullptr, KPlainWriter);
    return W ? W->DescribeScriptEndSettings() : QString();
}

QString TServerScriptManager::DescribeFunctionText(TBasicObject* Function) {
    auto W = CreateKindScriptWriter(Function, KFunctionWriter);
    if (!W) return QString();
    W->Describe();
    W->MergeAllStrs();
    return W->ScriptAsText();
}

void TServerScriptManager::PrepareScriptWriter(TBaseScript* W) const {
    W->IncludeTriggerinTable = true;
    W->ShowHints = (W->ShowHints || !StepHintsAsMade()) && ScriptHintMode == hmAsComment;
    W->ScriptWithMapping = true;
    W->ShowPrint = ScriptHintMode == hmAsPrint;
    W->FWithBrackets = true;
    W->FWithSemi = true;
    W->AddExistsDrops = false;
    W->AddNotExistCheck = false;
}

void TServerScriptManager::ByHintMode(TBaseScript* W) const {
    W->IncludeTriggerinTable = true;
    W->ShowPrint = ScriptHintMode == hmAsPrint;
    if (ScriptHintMode != hmAsComment) W->ShowHints = false;
    W->ScriptWithMapping = true;
    W->FWithBrackets = true;
    W->FWithSemi = true;
}
