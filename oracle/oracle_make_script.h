#pragma once

#include "compare/server_script_engine.h"

// Turns the selected results of a compare against an Oracle target into the synchronisation script, through the
// Oracle script manager.
class TOracle_MakeScriptEngine : public TServerScriptEngine {
    Q_GADGET
    ZELVO_CLASS(TOracle_MakeScriptEngine)

public:
    TOracle_MakeScriptEngine() = default;

    void SetProject(TBaseProject* Value, bool Switched) override;
    void GenerateSingleScript() override;
    bool ColumnTypesCompatible(TColumn* SrcCol, TColumn* TgtCol) override;
    bool ColumnTransferable(TColumn* Col) override;
    bool GenerateColumnDefault(TColumn* Col) override;
    void ColumnCopyExpression(TColumn* SrcCol, TColumn* TgtCol) override;
    bool UnboundedColumn(const TColumn* Col) const override;
    bool NullabilityForcesRecreate() const override { return false; }
    void MapRecreateTable(TBaseObject* SrcTable, TBaseObject* TgtTable) override;
    void ConfigRecreateTable(TBaseObject* SrcTable, TBaseObject* TgtTable) override;
    QString LargeTypeList() override;
    void ScriptReferencingFKs(TBaseList* Tables, TBaseObject* Table, const QString& Name, int Mode,
                              bool NoCreate) override;
    void ScriptColumnConstraints(TColumn* Col, TBaseObject* Table, TBaseObject* SourceTable, bool DropOnly,
                                 bool ByColumn) override;
    void ScriptIndexDependents(TIndex* Index, TBaseObject* Table, bool KeepPK, bool DropOnly, bool Flag1,
                               bool Flag2) override;
    void CheckForSchemaBoundPermDrops() override;
    bool Table_CheckPartCompressionChanged(TBaseTable*, TBaseTable*) override { return false; }
    bool Table_RecreateTest(TCompareResult* CheckItem, const QString& DataType_test, bool IgnoreCase) override;
    bool ProcessTableSubItems(TBaseList* Groups, TBaseObject* SourceTable, TBaseObject* TargetTable, int Mode) override;
    bool TableMod_CheckRemove(TCompareResult* Item, TCompareResult* ResValue, int& State) override;
    bool TableMod_CheckNew(TCompareResult* Item, TCompareResult* ResValue, int& State) override;
    bool TableMod_CheckModified(TCompareResult* Item, TCompareResult* ResValue, int& State) override;
    bool TableMod_DependFixup(TCompareResult*, TCompareResult*, int&) override { return false; }
    bool ScriptModifiedTable(TCompareResult* ResValue, bool& ReCreate, bool CheckOnly) override;

    // Drops and re-creates a type whose change cannot be altered, with the objects that use it.
    void AlterUDT(TCompareResult* Result, bool ReCreate);

protected:
    std::unique_ptr<TScriptManager> NewScripter() override;
    void ScriptDrop(TMakeItem& Item, TBaseObject* Target) override;
    void ScriptCreate(TMakeItem& Item, TBaseObject* Source) override;
    void ScriptAlter(TMakeItem& Item, TCompareResult* Result) override;
    void AfterMakeList() override;
    bool WithStartTransaction() const override { return false; }
    bool CreatesNewOwners() const override { return true; }
    bool ScriptDefinitionSubItem(TCompareResult* Sub, TCompareResult* Owner, bool& Queued) override;
    void QueueDefinitionRecreate(TBaseObject* Source, TBaseObject* Target) override;
    bool DefinitionChanged(const TCompareResult* Result) const override;
    bool ScriptOtherSubChange(TCompareResult* Result, TBaseObject* S, TBaseObject* T) override;
    bool IsViewIndex(const TBasicObject* Item) const override;
    bool IsViewTrigger(const TBasicObject* Item) const override;

private:
    void AlterOracleTrigger(TCompareResult* Result);
    // True, with a warning, when Side holds no roles at all, so that a role only the other side has is not
    // scripted.
    bool RolesUnread(const TBaseSchema* Side, const TBaseObject* Role);
    void AddDependentsToMakeList(TBaseObject* Object);
    // Files the unchanged target objects of the project's compare by identifier in the target list.
    void FileUnchangedTargets();
    void DropUDTColumns(TBaseObject* UDT);
};
