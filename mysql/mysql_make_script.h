#pragma once

#include "compare/server_script_engine.h"

#include <span>
#include <vector>

// Turns the selected results of a compare against a MySQL target into the synchronisation script, through the
// MySQL script manager.
class TMySQL_MakeScriptEngine : public TServerScriptEngine {
    Q_GADGET
    ZELVO_CLASS(TMySQL_MakeScriptEngine)

public:
    TMySQL_MakeScriptEngine() = default;

    void GenerateScript() override;

    bool ColumnTypesCompatible(TColumn* SrcCol, TColumn* TgtCol) override;
    bool ColumnTransferable(TColumn* Col) override;
    bool GenerateColumnDefault(TColumn* Col) override;
    void ColumnCopyExpression(TColumn* SrcCol, TColumn* TgtCol) override;
    QString LargeTypeList() override { return QString(); }
    bool ForeignKeyRelates(const TForeignKey* Key, const TBaseObject* Table, bool ByReference) override;
    void ScriptReferencingFKs(TBaseList* Tables, TBaseObject* Table, const QString& Name, int Mode,
                              bool NoCreate) override;
    void ScriptColumnConstraints(TColumn* Col, TBaseObject* Table, TBaseObject* SourceTable, bool DropOnly,
                                 bool ByColumn) override;
    void ScriptIndexDependents(TIndex* Index, TBaseObject* Table, bool KeepPK, bool DropOnly, bool Flag1,
                               bool Flag2) override;
    bool ScriptModifiedTable(TCompareResult* ResValue, bool& ReCreate, bool CheckOnly) override;
    bool TableMod_CheckRemove(TCompareResult* Item, TCompareResult* ResValue, int& State) override;
    bool TableMod_CheckNew(TCompareResult* Item, TCompareResult* ResValue, int& State) override;
    bool TableMod_CheckModified(TCompareResult* Item, TCompareResult* ResValue, int& State) override;
    bool ProcessTableSubItems(TBaseList* Groups, TBaseObject* SourceTable, TBaseObject* TargetTable, int Mode) override;

protected:
    std::unique_ptr<TScriptManager> NewScripter() override;
    void ScriptDrop(TMakeItem& Item, TBaseObject* Target) override;
    void ScriptCreate(TMakeItem& Item, TBaseObject* Source) override;
    void ScriptAlter(TMakeItem& Item, TCompareResult* Result) override;
    bool WithStartTransaction() const override { return false; }
    bool AlwaysAddEndText() const override { return true; }
    bool IsViewIndex(const TBasicObject* Item) const override;
    bool IsViewTrigger(const TBasicObject* Item) const override;

private:
    struct TRefKey {
        int RefTableID;
        TBaseTable* Owner;
        TForeignKey* Key;
    };
    // The foreign keys of a table list by the ID of the table they refer to, in list order: each dropped or
    // changed table looks up its own instead of going through every table.
    std::span<const TRefKey> KeysReferring(TBaseList* Tables, int TableID);
    const TBaseList* FRefKeysOf = nullptr;
    int FRefKeysTables = -1;
    // One array sorted by referenced table, list order kept within each: no allocation per table.
    std::vector<TRefKey> FRefKeys;
};
