#pragma once

#include "compare/base_script.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class TBaseTable;
class TColumn;
class TExtendedProperty;
class TMapList;
class TOptions;
class TPermission;
class TSchema;
class TScriptOptions;
class TSystemSettings;
class TUDT;

// One column change reported while a script is assembled.
class TChangeItem : public TPersistent {
    Q_GADGET
    ZELVO_CLASS(TChangeItem)
    Q_PROPERTY(int Action MEMBER Action)

public:
    TChangeItem() = default;

    TBasicObject* SrcItem = nullptr;
    TBasicObject* TgtItem = nullptr;
    TBaseTable* SrcTable = nullptr;
    TBaseTable* TgtTable = nullptr;
    // The kind of change, as the reporting code numbers it.
    int Action = 0;
};

// How one column is filled when rows are copied into a re-created table.
class TInsertColumn : public TPersistent {
    Q_GADGET
    ZELVO_CLASS(TInsertColumn)
    Q_PROPERTY(QString SourceName MEMBER SourceName)
    Q_PROPERTY(bool IsTargetDefined MEMBER IsTargetDefined)
    Q_PROPERTY(QString TargetName MEMBER TargetName)
    Q_PROPERTY(QString DefaultValue MEMBER DefaultValue)
    Q_PROPERTY(bool HasIdentity MEMBER HasIdentity)
    Q_PROPERTY(QString CastValue MEMBER CastValue)
    Q_PROPERTY(bool TemporalType MEMBER TemporalType)

public:
    TInsertColumn() = default;

    QString SourceName;
    bool IsTargetDefined = false;
    QString TargetName;
    QString DefaultValue;
    bool HasIdentity = false;
    QString CastValue;
    bool TemporalType = false;
};

// The header comment lines of a script, each behind "-- ": the script options' comments with the action, the target's
// server and database, and TimeStamp put in for their placeholders (any case). Empty unless AddHeaderComments.
QString HeaderCommentLines(const TScriptOptions* Options, const TSchema* Target, const QString& TimeStamp);

// The system settings the script texts read (NoExec, the transaction state); null until the shell installs them.
void InstallScriptSettings(const TSystemSettings* Settings);
const TSystemSettings* ScriptSettings();

// The base of the whole-script builders: text requests for single objects, the five script sections, definition
// filling of a schema, column-type change warnings and the assembly of the queued steps into one script. Every
// text of a dialect is a virtual operation that is empty here.
class TScriptManager : public TDepender {
    Q_GADGET
    ZELVO_CLASS(TScriptManager)
    Q_PROPERTY(bool BasicMode MEMBER BasicMode)
    Q_PROPERTY(int GenScriptAs MEMBER GenScriptAs)
    Q_PROPERTY(ScriptTypes::THintMode ScriptHintMode MEMBER ScriptHintMode)
    Q_PROPERTY(ScriptTypes::TGenScriptMode GenScriptMode MEMBER GenScriptMode)
    Q_PROPERTY(bool OverrideClear MEMBER OverrideClear)
    Q_PROPERTY(bool AsFinalScript MEMBER AsFinalScript)
    Q_PROPERTY(int SpecialFeature MEMBER SpecialFeature)
    Q_PROPERTY(bool StopTransaction MEMBER StopTransaction)
    Q_PROPERTY(bool WithBrackets MEMBER WithBrackets)
    Q_PROPERTY(bool AsSingleScript MEMBER AsSingleScript)

public:
    // The schemas are borrowed; the level comes from the target, or from the source without a target or with
    // DetectSource.
    explicit TScriptManager(TSchema* SourceSchema = nullptr, TSchema* TargetSchema = nullptr,
                            bool DetectSource = false);
    ~TScriptManager() override;

    bool BasicMode = false;
    int GenScriptAs = 0;
    THintMode ScriptHintMode = hmNone;
    TGenScriptMode GenScriptMode = gsmCompare;
    // While set, clearing the sections does nothing.
    bool OverrideClear = false;
    bool AsFinalScript = false;
    int SpecialFeature = 0;
    // The script must not be wrapped in transactions; every writer's constructor clears it.
    bool StopTransaction = false;
    bool WithBrackets = true;
    bool AsSingleScript = false;

    TSchema* Schema() const { return FSchema; }
    TSchema* TargetSchema() const { return FTargetSchema; }
    TOptions* Options() const { return FOptions; }
    // The manager's own copy of the project's map list.
    TMapList* MapList() const { return FMapList.get(); }
    void AssignMapList(const TMapList* Value);
    TBaseList* InsertColList() const { return FInsertColList; }
    void WriteInsertColList(TBaseList* Value) { FInsertColList = Value; }
    TBaseList& AlterList() { return FAlterList; }

    QStringList& Script() { return FScript; }
    QStringList& PreScript() { return FPreScript; }
    QStringList& PostScript() { return FPostScript; }
    QStringList& PreTransScript() { return FPreNoTransScript; }
    QStringList& PostTransScript() { return FPostNoTransScript; }
    QString AllScriptsAsText() const;
    // Transactions the assembly left open: the dialects count what their texts open and close.
    int TransactionCount() const { return FTransactionCount; }
    int TotalTrans() const { return FTotalTrans; }
    void ColumnUpdate(TColumn* Source, TColumn* Target, int Action);

    void WriteIsMemType(int Value) override;
    void GoMakeScripts() override;

    // Text requests of single objects.
    virtual QString DescribeTableText(TBasicObject* Table);
    virtual QString DescribeColumnText(TBasicObject* Column);
    virtual QString DescribeDataTypeText(TBasicObject* Column);
    virtual QString DescribeCommentText(TBasicObject* Object);
    virtual QString DescribeSelectText(TBasicObject* Table);
    virtual QString DescribeSelectColumnText(TBasicObject* Column, bool Raw);
    virtual QString DescribeUDTText(TBasicObject* Type);
    virtual QString DescribeViewText(TBasicObject* View);
    virtual QString DescribeProcedureText(TBasicObject* Procedure);
    virtual QString DescribeCompareInfoText(TBasicObject* Column);
    virtual QString DescribeIndexCompareInfoText(TBasicObject* Index);
    virtual QString DescribeFKCompareInfoText(TBasicObject* ForeignKey);
    virtual QString DescribeTriggerText(TBasicObject* TableOrView);
    virtual QString DescribeTableTriggers(TBasicObject* TableOrView);
    virtual QString DescribeTableIndexes(TBasicObject* TableOrView);
    virtual bool DropTableFKs(TBasicObject* Table);
    virtual QString DescribeTableAsCreate(TBasicObject* TableOrView);
    virtual QString DescribeFKDrop(TBasicObject* ForeignKey);
    virtual QString DescribeFKCreate(TBasicObject* ForeignKey);
    virtual QString DescribeCheckConstraintsText(TBasicObject* Table);
    virtual QString DescribeObjectPermissions(TBasicObject* Object);
    // True when the target column's type must change; warns of changes that may lose data.
    virtual bool TestColumnType(TColumn* Source, TColumn* Target);
    // Bits of the bindings that differ; none here.
    virtual unsigned TestColumnBindings(TColumn* Source, TColumn* Target);
    virtual void WriteOptions(TOptions* Value);
    virtual QString Describe(TBasicObject* SchemaObject, TDescription Description);
    // The object's create text.
    virtual QString Describe(TBasicObject* SchemaObject);
    // Writes the step's text into the sections. A dialect that overrides one Describe brings the others in with
    // using TScriptManager::Describe.
    virtual void Describe(TDependItem* DependItem, bool IsDrop);
    virtual void FillDefinitions(TPersistent* Source, bool UseMappedDef);
    virtual void ClearAllScripts();
    virtual void DescribeTableItemScript(TBasicObject* SourceSchemaObject, TBasicObject* TargetSchemaObject,
                                         TBaseObject* SourceTableObject, TBaseObject* TargetTableObject,
                                         TScriptMode Mode);
    virtual void DescribeRawTableItemScript(TBasicObject* SourceSchemaObject, TBasicObject* TargetSchemaObject,
                                            TBaseObject* SourceTableObject, TBaseObject* TargetTableObject,
                                            TScriptMode Mode, TDescription Action);
    virtual void DescribeTableItems(TBaseList* Alter, TBaseTable* SourceTable, TBaseTable* TargetTable);
    virtual void DescribeObjectItemScript(TBasicObject* SourceSchemaObject, TBasicObject* TargetSchemaObject,
                                          TBaseObject* SourceParentObject, TBaseObject* TargetParentObject,
                                          TScriptMode Mode);
    virtual void DescribeRawObjectItemScript(TBasicObject* SourceSchemaObject, TBasicObject* TargetSchemaObject,
                                             TBaseObject* SourceParentObject, TBaseObject* TargetParentObject,
                                             TScriptMode Mode, TDescription Action);
    virtual void DescribeScriptAsCreate(TBasicObject* SchemaObject, bool AddNewScriptItems);
    virtual void DescribeScriptAsCreate(TBasicObject* SchemaObject, TBaseObject* SchemaParent, bool AddNewScriptItems);
    virtual QString Describe_CreateAllExtProps(TBasicObject* SchemaObject);
    virtual bool DescribeSchemaBoundAlter(TBaseObject* SchemaObject, bool RemoveBind);
    virtual bool DescribeFullTextCreate(TBasicObject* SchemaObject);
    virtual void DescribeUDTAsAlter(TUDT* SourceSchemaObject, TUDT* TargetSchemaObject);
    virtual void DescribeScriptAsDrop(TBasicObject* TargetSchemaObject);
    virtual void DescribeScriptAsDropCreate(TBasicObject* SourceSchemaObject, TBasicObject* TargetSchemaObject);
    virtual void DescribePermScript(TBasicObject* SchemaObject, TPermission* Permission, TScriptMode Mode);
    virtual void DescribePropsScript(TBasicObject* SchemaObject, TExtendedProperty* ExtProperty, TScriptMode Mode);
    virtual void AssignAllScripts(TBaseScript* ScriptObject, bool ClearBeforeAssign);
    virtual QString Describe_DropAllFks(TBasicObject* SchemaObject);
    virtual QString Describe_CreateAllFks(TBasicObject* SchemaObject);
    virtual TBaseObject* FindSourceView(TBaseObject* TgtView);
    virtual void SchemaBoundCheck(TBaseObject* FindObject);
    virtual void GenerateSchemaBoundRefList() {}
    // The dialects order the DDL-trigger steps.
    virtual void GenerateDDLTrigersDeps() {}
    virtual void ClearSBLists() {}
    virtual QString Describe_CreateDB(const QString& Details);
    virtual QString Describe_MissingFileSpaces() { return QString(); }
    // Transaction texts: asked with ChangeState false whether the dialect has the text at all, with true for the
    // text itself (the dialect counts what it opens or closes).
    virtual QString Describe_Start() { return QString(); }
    virtual QString Describe_Start_Trans(bool ChangeState);
    virtual QString Describe_Top_Running_Trans(bool ChangeState);
    virtual QString Describe_Bot_Running_Trans(bool ChangeState);
    virtual QString Describe_End_Trans(bool TheLast, bool ChangeState);
    virtual QString Describe_End() { return QString(); }
    virtual QString Describe_DataAction(TBaseObject* SchemaObject, TDescDataAction DataAction);
    virtual QString Describe_Pause_Running_Trans(bool ChangeState);
    virtual bool GetDependentItems(TBasicObject* SchemaObject, QStringList& ADependList, bool IgnoreFK);
    // A trigger's own script, without the merge of the sections; empty where the dialect has no kind writers.
    QString DescribeTriggerScriptText(TBasicObject* Trigger);

protected:
    TSchema* FSchema = nullptr;
    TSchema* FTargetSchema = nullptr;
    TOptions* FOptions = nullptr;
    std::unique_ptr<TMapList> FMapList;
    TBaseList* FInsertColList = nullptr;
    QStringList FPostNoTransScript;
    QStringList FPostScript;
    QStringList FPreNoTransScript;
    QStringList FPreScript;
    QStringList FScript;
    // Column changes of the assembly; it owns its items only while it is emptied.
    TBaseList FAlterList;
    bool FIgnoreCase = false;

    // Working state of the assembly and its transaction handling.
    bool IsGroupTrans = false;
    bool HasGroupTrans = false;
    QStringList APreTransScript;
    QStringList APreScript;
    QStringList APostScript;
    QStringList APostTransScript;
    bool SingleScriptMode = false;
    int FTransactionCount = 0;
    int FTotalTrans = 0;
    int Memtotal = 0;
    int HasStoppedTrans = 0;

    // Takes the column changes out of Alter and writes them in groups: drops first, then alters, then adds (alters
    // and adds by column position), one group per action and table. Write puts a group's text into the sections;
    // a group that wrote lines gets Heading's text in front and a blank line after when more groups follow.
    void ScriptColumnChangeGroups(TBaseList* Alter,
                                  const std::function<void(TBaseTable*, const QList<TChangeItem*>&)>& Write,
                                  const std::function<QString(TBaseTable*)>& Heading);

    // One drop step (tdDropRefFK) or one create step (tdCreateRefFK) for each foreign key of a table.
    void QueueForeignKeyDrops(TBasicObject* Table);
    void QueueForeignKeyCreates(TBasicObject* Table);

    // The dialect's writer of a kind code (3 procedure, 5 view, 7 trigger, ...), ready to write; null where the
    // dialect writes those texts by its own overrides.
    virtual std::unique_ptr<TBaseScript> CreateKindScriptWriter(TBasicObject* Object, int Kind);

    // Helpers of the assembly.
    bool ExtractFKs(int Index);
    bool ExtractCats(int Index);
    bool KillDropRecreate(TDependItem* FindDI);
    bool KillDropEP_or_Perm(TDependItem* FindDI);
    int FindTgtDrop(TDependItem* FindDI);
    bool FindCreate(TDependItem* FindDI);
    void StopCreate(TDependItem* FindDI);
    void RemoveFromCreate(TDependItem* FindDI);
    void DropFromCreate(TDependItem* FindDI, bool Equal);
    bool DupDDL(TDependItem* FindDI);
    void WarnDataLoss(TDependItem* Step);
    void StopVersioningFirst(TBaseList* ADropList);
    void DoTrans();
    void AddToItem(QStringList& CoreList, const QStringList* AddList, int ListType, int PreCount, bool DoStopTrans,
                   bool NeedTrans);
    void StartTrans(QStringList& AddTo);
    void PlaceCatalogSteps(TBaseList* ACreateList, TBaseList* ADropList);
    void PlaceForeignKeyDrops(TBaseList* ADropList);
    void PlaceForeignKeyCreates(TBaseList* ACreateList, TBaseList* ADropList);

private:
    void ClearAlterList();
    void ClearBlock();
    void FirstPass();
    void AssembleSteps();
    void FinishAssembly();
    void CloseGroup();
    void WriteCreateRun(bool SkipExtProps);
    bool FSeenStopIndexVer = false;
    // Display names of the objects met while one script is assembled; they do not change meanwhile. Each comes
    // with a key of its ASCII letters folded, so most names that differ are told apart without a text compare.
    struct TCachedName {
        QString Name;
        size_t Key = 0;
        bool Plain = true; // ASCII only: two equal names, in case or ignoring it, have equal keys
    };
    const TCachedName& CachedEntry(const TBasicObject* Obj);
    const QString& CachedName(const TBasicObject* Obj) { return CachedEntry(Obj).Name; }
    // The two names compared as texts, after the cheap tests: keys that differ, texts that are equal.
    static bool SameName(const TCachedName& A, const TCachedName& B, Qt::CaseSensitivity CS) {
        if (A.Plain && B.Plain && A.Key != B.Key) return false;
        return A.Name == B.Name || A.Name.compare(B.Name, CS) == 0;
    }
    std::unordered_map<const TBasicObject*, TCachedName> FNameCache;
    // During the create pass: the create list as the pass began, and where each step can be found by what the
    // pass pairs it on, so a step meets only the few it may pair with. Positions are kept in list order; a step
    // the pass deletes is marked, and the list loses it when the pass ends.
    struct TCreateIndex {
        std::vector<TDependItem*> Steps;
        std::vector<const TCachedName*> Names; // of each step's source, null for none
        std::vector<char> Deleted;
        std::unordered_map<const TBasicObject*, std::vector<int>> BySource; // by SrcDepend
        std::unordered_map<const TBaseObject*, std::vector<int>> ByTable;   // by SrcTable, none too
        std::unordered_map<const TBasicObject*, std::vector<int>> ByTarget; // by TgtDepend
        std::unordered_map<size_t, std::vector<int>> KeyNames;  // foreign key creates with ASCII names, by key
        std::unordered_map<size_t, std::vector<int>> ItemNames; // table item steps with ASCII names, by key
        std::vector<int> OtherNames;                            // names not ASCII
        std::vector<int> Found;                                 // one lookup's positions
    };
    TCreateIndex FCreate;
    void IndexCreateList();
};
