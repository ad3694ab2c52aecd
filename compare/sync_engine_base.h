#pragma once

#include "compare/script_steps.h"
#include "core/meta/published.h"
#include "core/model/base_list.h"
#include "core/model/compare_results.h"
#include "core/project/process_events.h"

#include <QMap>
#include <QStringList>
#include <memory>
#include <vector>

class TAlertList;
class TBaseObject;
class TBaseProject;
class TBaseSchema;
class TBaseTable;
class TColumn;
class TDCTable;
class TDependency;
class TForeignKey;
class TIndex;
class TOptions;
class TSchema;
class TScriptManager;
class TUserFunction;

// One entry of the make list or the need list; the engine frees it.
// The lists a side was read without: a snapshot's skipped items name their list, a live load the family it could
// not read (an empty name: unknown). Empty for a whole side.
QStringList SkippedLists(const TSchema* Side, QStringList* Families = nullptr);

struct TMakeItem {
    // The TObjectType ordinal of the object; 99 when it is no TBaseObject.
    int ObjectKind = 0;
    // The TObjectStatus the object is scripted with.
    int Status = 0;
    bool Recreate = false;
    // Added because another selected object needs it.
    bool FromDepend = false;
    TCompareResult* Result = nullptr;
    // 0: drops and objects without a script position; 1: creates and changes; 2: late drops of types, users,
    // roles and schemas.
    int OrderGroup = 0;
    // The object's script position, negated for drops.
    int OrderPosition = 0;
    // Running number in the order the items were made: breaks ties.
    int Sequence = 0;
    // The need list has expanded this item.
    bool Done = false;
};

using TMakeList = std::vector<std::unique_ptr<TMakeItem>>;
// Object IDs (decimal text), sorted case-sensitively, each with its compare result.
using TResultByID = QMap<QString, TCompareResult*>;

// The base of every engine that turns compare results into a synchronisation script: the bound project and its
// two schemas, the five script sections, the make list built from the user's selection, the look-ups that find
// an object's counterpart or its make item, and the alerts. The concrete engine creates the scripter and queues
// the steps; the base writes no SQL.
class TMakeScriptEngine : public TPersistent {
    Q_GADGET
    ZELVO_CLASS(TMakeScriptEngine)
    Q_PROPERTY(bool AllowDrops MEMBER AllowDrops)
    Q_PROPERTY(int MaxPacketSize MEMBER MaxPacketSize)
    Q_PROPERTY(int LastResetPos READ LastResetPos)
    Q_PROPERTY(bool AsSingleScript MEMBER AsSingleScript)

public:
    TMakeScriptEngine();
    ~TMakeScriptEngine() override;

    // Objects that exist only in the target may be dropped.
    bool AllowDrops = false;
    // Of the target connection.
    int MaxPacketSize = 0;
    // The script is produced object by object.
    bool AsSingleScript = false;
    // Steps queued when the current table began.
    int LastResetPos() const { return FResetPos; }
    // Read by the data engines.
    TLoadMessageEvent OnProcess;

    TBaseProject* Project() const { return FProject; }
    TSchema* SourceSchema = nullptr;
    TSchema* TargetSchema = nullptr;

    QStringList& Script() { return FScript; }
    QStringList& PreTransScript() { return FPreNoTransScript; }
    QStringList& PreScript() { return FPreScript; }
    QStringList& PostScript() { return FPostScript; }
    QStringList& PostTransScript() { return FPostNoTransScript; }
    QStringList& TranPreScript() { return FTranPreScript; }
    QStringList& TranPostScript() { return FTranPostScript; }

    TAlertList* Alerts() const { return FAlerts.get(); }
    // Replaces the engine's alerts by copies of Value's; a null Value changes nothing.
    void WriteAlerts(const TAlertList* Value);
    void CreateAlerts();
    // A script run starts on empty alerts with those the preparation raised (no start list, a source read without
    // some objects, an object left unscripted): they belong to the run.
    void StartRunAlerts();

    TBaseList* SourceDepList() const { return FSourceDepList.get(); }
    TBaseList* TargetDepList() const { return FTargetDepList.get(); }
    TBaseList* SourceSubDepList() const { return FSourceSubDepList.get(); }
    TBaseList* TargetSubDepList() const { return FTargetSubDepList.get(); }
    TResultByID& TargetList() { return FTargetList; }
    TResultByID& GenList() { return FGenList; }
    TMakeList& NeedList() { return FNeedList; }
    TMakeList& MakeList() { return FMakeList; }

    TScriptManager* Scripter() const { return FScripter.get(); }
    // The engine owns the scripter it is given.
    void WriteScripter(std::unique_ptr<TScriptManager> Value);
    // Not owned; the caller keeps the records alive until the make list is built.
    const std::vector<TResult>* StartResultList = nullptr;

    // Virtual operations, in the order the engines override them.
    virtual void FreeWorkItems();
    virtual TMakeItem* FindMakeItem(const TBaseObject* Obj, TObjectType Kind, bool FromSource);
    virtual bool NotDroppedInMakeList(const TBaseObject* Obj, TObjectType Kind, bool FromSource);
    virtual bool IsChangedByMakeItem(const TBaseObject* Obj, TObjectType Kind, bool FromSource);
    virtual bool ExistsInTarget(const TBaseObject* Obj, TObjectType Kind, bool FromSource);
    virtual TBaseObject* FindSourceObject(const TBaseObject* Obj, TObjectType Kind);
    virtual TBaseObject* FindObjectByDependencyID(const TDependency* Dep, bool InSource, bool Referenced);
    // Item is a column or an index of Table.
    virtual bool CheckSourceSubItem(TBasicObject* Item, TBaseObject* Table);
    virtual bool CheckTargetSubItem(TBasicObject* Item, TBaseObject* Table);
    // Mode 1 or 2 asks for the index, 3 for the column.
    virtual bool ExistsInTargetTable(TBasicObject* Item, int Mode);
    virtual void ListTargetDependents(const TBaseObject* Obj, QStringList* List, bool WithNames);
    virtual TColumn* TargetColumnOf(const TColumn* Col);
    virtual bool ColumnTypesCompatible(TColumn* SrcCol, TColumn* TgtCol);
    virtual bool ColumnTransferable(TColumn* Col);
    virtual bool GenerateColumnDefault(TColumn* Col);
    virtual void ColumnCopyExpression(TColumn* SrcCol, TColumn* TgtCol);
    // A column that takes a value of any length (a MAX size; a server kind adds its large types): a copy into it
    // truncates nothing.
    virtual bool UnboundedColumn(const TColumn* Col) const;
    // A nullability change forces the table's re-creation (a server kind that alters it in place says no).
    virtual bool NullabilityForcesRecreate() const { return true; }
    virtual void ScriptTableColumnTypes(TBaseObject* Table);
    virtual QString LargeTypeList();
    virtual TBaseObject* SourceTableOf(TBaseObject* TgtTable);
    virtual TForeignKey* FindForeignKeyByName(const TForeignKey* Key, const TBaseTable* Table);
    virtual bool ForeignKeyRelates(const TForeignKey* Key, const TBaseObject* Table, bool ByReference);
    // Referenced: Key references Table (by name and owner ignoring case, or by object id without a referenced
    // name); otherwise Key belongs to Table.
    bool ForeignKeyRefersTo(const TForeignKey* Key, const TBaseObject* Table, bool Referenced) {
        return TMakeScriptEngine::ForeignKeyRelates(Key, Table, Referenced);
    }
    // Whether Key references Table, for the keys ScriptReferencingFKs rescripts.
    virtual bool KeyReferencesTable(const TForeignKey* Key, const TBaseObject* Table) {
        return ForeignKeyRelates(Key, Table, true);
    }
    // Queues the drops and re-creations of the keys in Tables that reference Table.
    virtual void ScriptReferencingFKs(TBaseList* Tables, TBaseObject* Table, const QString& Name, int Mode,
                                      bool NoCreate);
    virtual void ScriptColumnConstraints(TColumn* Col, TBaseObject* Table, TBaseObject* SourceTable, bool DropOnly,
                                         bool ByColumn);
    virtual void ScriptIndexDependents(TIndex* Index, TBaseObject* Table, bool KeepPK, bool DropOnly, bool Flag1,
                                       bool Flag2);
    virtual bool DataTypesMatch(const QString& SrcDataType, const QString& SrcBaseType, const QString& TgtDataType,
                                const QString& TgtBaseType);
    virtual TBaseObject* LocateTgtObject(TDCTable* DR);
    virtual void SetProject(TBaseProject* Value, bool Switched);
    virtual void GenerateScript();
    virtual void GenerateSingleScript();
    virtual QString ScriptText();
    virtual void SetDependencyLists();
    virtual void CheckForSchemaBoundPermDrops() {}
    virtual void CheckForSecurityPolicy(TBaseObject*, TBaseObject*) {}
    // Queues the column and default changes a dropped function forces.
    virtual void DropDependentFuncItems(TUserFunction* AFunc);
    virtual bool DependObjectCheck(TBaseObject*, TBaseObject*, bool) { return false; }
    virtual TBaseObject* GetNeededObject(TBasicObject*, bool, int, int) { return nullptr; }
    virtual bool Table_CheckPartCompressionChanged(TBaseTable*, TBaseTable*) { return true; }
    virtual bool ProcessTableSubItems(TBaseList*, TBaseObject*, TBaseObject*, int) { return false; }
    virtual bool TableMod_DependFixup(TCompareResult*, TCompareResult*, int&) { return false; }
    // Scripts a modified table as alterations or a re-creation; ReCreate says which was chosen.
    virtual bool ScriptModifiedTable(TCompareResult* ResValue, bool& ReCreate, bool CheckOnly);
    virtual void PreparePrimary();
    virtual QString Generate_DBCreateScript(const QString& Details);

    // Needed and dependent objects.
    // Marks the further results the selected ones need or break, and lists them in NeedList.
    void CreateNeedList(TCompareResults* ResultsList);
    virtual bool CheckAndScriptForPermissionChanges(TCompareResult* ResValue);
    // The target views that depend on TargetObject, in dependency order; ViewList does not own them.
    bool DependViews(TBaseObject* TargetObject, TBaseList* ViewList);
    virtual void DropDependViews(TBaseObject* ATable);
    virtual void RecreateReferencingFKs(TBaseObject* Table);
    virtual void ScriptColumnDependents(TColumn* Col, TColumn* OtherCol, TBaseObject* SourceTable,
                                        TBaseObject* TargetTable, bool AllKeys, bool DropOnly, bool IndexesToo,
                                        bool KeepBindings, bool SkipConstraints, bool KeepPK, bool NameChanged,
                                        bool ComputedToo);

    // Table change analysis and re-creation.
    virtual void ProcessColumns(TCompareResult* ResValue, TCompareResultGroup* ColOrderProps,
                                TCompareResultGroup* ColNameProps, bool IgnoreCase, bool& ReCreate);
    virtual void ScriptReCreateTable(TCompareResult* ResValue, TDescription NewAction);
    bool Table_CheckForReCreate(TCompareResult* ResValue, TCompareResultGroup* ColResultGroup, const QString& DTypes,
                                bool IgnoreCase);
    virtual bool Table_RecreateTest(TCompareResult* CheckItem, const QString& DataType_test, bool IgnoreCase);
    bool Table_AllDelete(TCompareResult* ResValue, int DropCount);
    bool Table_CheckForCompleteColChange(TColumn* SrcCol, TColumn* TgtCol, bool& NotTgt, bool& ReCreate,
                                         bool IgnoreCase);
    bool Table_CheckForChangeInName(TCompareResultGroup* ColNameProps, const QString& AColName, bool IgnoreCase);
    int Table_FindCol(TCompareResultGroup* ColOrderProps, const QString& AColName, bool UseTarget, bool IgnoreCase);
    bool Table_Mappable(TCompareResultGroup* ColNameProps, TCompareResult* CheckItem);
    bool Table_FixMappedCol(TCompareResultGroup* ColNameProps, TCompareResult* CheckItem);
    TCompareResult* GetCompResult(TCompareResultGroup* ColNameProps, TCompareResult* CheckItem, bool AsTgt);
    virtual bool TableMod_CheckRemove(TCompareResult* Item, TCompareResult* ResValue, int& State);
    virtual bool TableMod_CheckNew(TCompareResult* Item, TCompareResult* ResValue, int& State);
    virtual bool TableMod_CheckModified(TCompareResult* Item, TCompareResult* ResValue, int& State);

    // Column mapping of a re-created table: marks on the source columns say which old column feeds each.
    // By a difference of the two name lists.
    virtual void MapRecreateTable(TBaseObject* SrcTable, TBaseObject* TgtTable);
    // By name, then by position.
    virtual void ConfigRecreateTable(TBaseObject* SrcTable, TBaseObject* TgtTable);

    void SendProcessMsg(const QString& Msg, int Item, int Total);
    TColumn* FindCol(const TColumn* FC, const TBaseTable* Table) const;
    void ResetSelected(TCompareResultGroup* Group);
    void MergeAlertsToNotes();

protected:
    TOptions* Options() const;
    bool IgnoreOwners() const;
    bool IgnoreObjectNameCase() const;
    TBaseSchema* SourceBase() const;
    TBaseSchema* TargetBase() const;
    // Adds to the scripter's alerts, or to the engine's own while the scripter has none.
    void AddAlert(TErrorState Level, const QString& Header, const QString& Detail, int ObjectType = -1,
                  const QString& ObjectName = QString(), bool Drop = false);
    // Alerts that the dependents of Object could not be found; called inside a catch.
    void DependentsFailed(const QString& What, const TBaseObject* Object);
    // The object list of a schema for the kinds the look-ups serve; null for the others.
    static TBaseList* KindList(const TBaseSchema* Schema, TObjectType Kind);

    TBaseProject* FProject = nullptr;
    QStringList FScript;
    std::unique_ptr<TAlertList> FAlerts;
    std::unique_ptr<TBaseList> FSourceDepList;
    std::unique_ptr<TBaseList> FTargetDepList;
    std::unique_ptr<TBaseList> FSourceSubDepList;
    std::unique_ptr<TBaseList> FTargetSubDepList;
    TResultByID FTargetList;
    TResultByID FGenList;
    TMakeList FNeedList;
    TMakeList FMakeList;
    std::unique_ptr<TScriptManager> FScripter;
    QStringList FPreNoTransScript;
    QStringList FPreScript;
    QStringList FPostScript;
    QStringList FPostNoTransScript;
    QStringList FTranPostScript;
    QStringList FTranPreScript;
    int FResetPos = 0;
    bool FLogActive = false;
    int FLastNonTransCount = 0;
    int FLastTransCount = 0;
    // The step queue the concrete engine hands to its scripter; owns its items.
    std::unique_ptr<TBaseList> FDependentList;
    // Objects whose database schema must be created first; not owned.
    std::unique_ptr<TBaseList> FNewSchemaList;
    // Alerts raised while the make list was prepared: a script run that clears the alerts keeps these.
    std::unique_ptr<TAlertList> FPreparedAlerts;

public:
    // Working state of the analysis of one table.
    TCompareResultGroup* ColResGroup = nullptr;
    bool WantIgnoreCase = false;
    bool WantReCreate = false;
    QStringList AlertList;
    std::vector<std::unique_ptr<TCompareResult>> HoldList;
    TCompareResult* TmpRes = nullptr;
    bool HasDropCol = false;
    bool DidCreatePK = false;
    bool IgnoreNCase = false;
    bool CheckDependViews = false;
    // The current table is only examined, not scripted.
    bool ColCheckMode = false;

private:
    friend class TRecreateMapping;
    friend class TNeedListBuilder;
    friend class TColumnAnalysis;
    // The key by which owners of the two schemas are matched.
    QString OwnerKey(const QString& Owner, bool IgnoreCase, bool FromSource) const;
    void ClearForGeneration();
    // The make item of a table, found by the table's name and owner on one side.
    const TMakeItem* FindTableItem(const TBaseObject* Table, bool FromSource) const;
    // The item's object: the target of a drop, else the source; null when that is no TBaseObject.
    static TBaseObject* ItemObject(const TMakeItem* Item, bool& FromSource);
};
