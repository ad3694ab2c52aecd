#pragma once

#include "compare/base_script.h"

#include <QStringList>
#include <memory>
#include <vector>

class TBaseTable;
class TExtendedProperty;
class TIndex;
class TPermission;
class TSQLSvrBaseSchema;
class TSQLSvrScriptOptions;

// A temporary name given to a constraint while its table is re-created.
struct TTempConstraint {
    QString Owner;
    QString Original;
    QString TempName;
    int CType = 0;
};
using PTTempConstraint = TTempConstraint*;

// The T-SQL conventions every SQL Server writer shares: brackets, GO and the NOEXEC chain, transaction texts,
// existence guards, PRINT lines, the script's start and end settings, and the keys, indexes, drops and other
// parts of a table that every table writer writes the same way.
class TSQLSvrScript : public TBaseScript {
    Q_GADGET
    ZELVO_CLASS(TSQLSvrScript)
    Q_PROPERTY(bool WithBrackets MEMBER WithBrackets)
    Q_PROPERTY(bool WithGO MEMBER WithGO)
    Q_PROPERTY(bool ShowExtended MEMBER ShowExtended)
    Q_PROPERTY(bool ShowProperties MEMBER ShowProperties)
    Q_PROPERTY(bool IncludeAddionalObjects MEMBER IncludeAddionalObjects)
    Q_PROPERTY(QStringList Constraints MEMBER Constraints)
    Q_PROPERTY(QStringList Indexes MEMBER Indexes)
    Q_PROPERTY(QString TempIndexName MEMBER TempIndexName)
    Q_PROPERTY(QString OriginalPK MEMBER OriginalPK)
    Q_PROPERTY(QString OriginalPKOwner MEMBER OriginalPKOwner)
    Q_PROPERTY(bool ForceEmbedded MEMBER ForceEmbedded)
    Q_PROPERTY(QString AltUniqueIndex MEMBER AltUniqueIndex)

public:
    // The class registry creates writers empty; Bind then gives them what the constructor takes.
    TSQLSvrScript() = default;
    TSQLSvrScript(TSchema* ASchema, TScriptManager* ScriptMgr, TMapList* AMapList, TBasicObject* AScriptObject,
                  TSchema* ATargetSchema);
    ~TSQLSvrScript() override;

    bool WithBrackets = true;
    QStringList Constraints;
    QStringList Indexes;
    bool WithGO = true;
    bool ShowExtended = true;
    bool ShowProperties = true;
    int LastRowsAdded = 0;
    bool IncludeAddionalObjects = true;
    QString TempIndexName;
    QString OriginalPK;
    QString OriginalPKOwner;
    bool ForceEmbedded = false;
    bool FNoNameConstraint = false;
    QString AltUniqueIndex;
    bool FUseTempName = false;
    bool FHasCreate = false;
    bool FOverrideNoOwner = false;
    std::unique_ptr<std::vector<std::unique_ptr<TTempConstraint>>> FTempList;
    bool FWarnedChangeTrack = false;

    TSQLSvrBaseSchema* SQLSchema() const;
    TSQLSvrBaseSchema* SQLTargetSchema() const;

    // Overrides of the writer base.
    void WriteOptions(TOptions* Value) override;
    bool DescribeDrop(TBasicObject* SchemaTargetObject) override;
    bool DescribeAlter(TBasicObject* SchemaTargetObject, int SpecialAction) override;
    bool GetDependentItems(QStringList& ADependList, bool IgnoreFK) override;
    bool CheckForDependAction(TBasicObject* Item, TDependStyle DepStyle) override;
    void ClearAllScript() override;
    QString LeftBracket() const override;
    QString RightBracket() const override;
    QString ISpaces() const override;
    unsigned StripStyle() const override;
    QString ConvertDefinition(TCvtType From, const QString& Value, const QString& ObjectName, bool NoOwner,
                              const QStringList* ASchemaList, unsigned StripElements, bool HasCreate) override;
    QString DescribeScriptStartSettings() override;
    QString DescribeScriptEndSettings() override;
    QString DescribeStartTrans() override;
    QString DescribeTestError(bool WasSingle) override;
    QString DescribeRestartTrans() override;
    QString DescribeCommit() override;
    QString DescribePauseTrans() override;
    QString Describe_AlterAuth() override;
    QString Describe_Common_Alter() override { return QString(); }
    void AddGo(QStringList* AddTo) override;
    void AddNoExec(QStringList* AddList) override;
    QString MapOwner(const QString& Value, bool IgnoreCase, bool IgnoreBrackets, bool NoDot) const override;
    QString DescribeSetIdent(TBaseObject* SchemaObject, bool ToOff) override;
    QString DescribeIfExists(const QString& ItemName, bool IsCreate, int FromWhere, const QString& OtherName) override;
    QString Describe_IfE_Def(TBaseObject* ItemName, const QString& DefText, int FromWhere) override;
    void SetItems(const TBaseScript* Origin) override;
    void AddRow(const QString& Value, bool ClearEnding, bool NoGo, bool AddSemi) override;
    int AddStr(const QString& Value, TEOC EOC = teNo, TToStringList ForceSetTo = ttNah, bool Raw = false) override;
    using TBaseScript::Describe;

    // Keys, indexes and statistics.
    virtual QString DescribeIndex(TIndex* IItem, const QString& SourceName, const QString& SourceOwner,
                                  bool ForceInline, int PKMode, bool NoNames);
    virtual QString DescribeDisabledIndex(TIndex* IItem, const QString& SourceName, const QString& SourceOwner,
                                          bool ForceInline, bool DescriptOnly);
    virtual bool DescribeIndexes();
    // Empty here: the table writers write their constraints.
    virtual QString DescribeConstraint(TPersistent* CItem, const QString& SourceName, const QString& SourceOwner,
                                       bool ForceInline, bool ClearList);
    virtual bool DescribeConstraints();
    virtual bool DescribeNeededInlineConstraints();
    virtual bool DescribeCheckConstraints();
    virtual bool DescribeExtendedProperties(TBaseList* PropList);
    virtual bool DescribeExtendedProperty(TExtendedProperty* Prop);
    virtual bool DescribeDropExtendedProperty(TExtendedProperty* Prop);
    virtual bool DescribeDropExtendedPropertyColumn(TBasicObject* AColumn);
    virtual bool DescribePermissions();
    virtual bool DescribePermission(TPermission* Perm);
    virtual bool DescribeDropPermission(TPermission* Perm);
    virtual bool DescribeInlineIndexes();
    virtual bool DescribeNonInlineIndexes();
    virtual bool DescribeDropIndex(TIndex* CITem);
    virtual bool DescribeDropFullTextIndex();
    virtual bool DescribeDropExtProperties(TBaseList* PropList);
    // The memory-optimised table writers write their inline indexes here.
    virtual bool DescribeMemIndex(TIndex* Index, bool AsAlter);

    bool DescribeDropPK(TBaseTable* Item);
    bool DescribeIndexVersioning(TIndex* CITem, bool SwitchOn);
    QString QualifyName(const QString& Owner, const QString& Name) const;
    static void AddIndexOption(const QString& Option, QString& List, int GenScriptAs);

    // Names as the script writes them.
    QString ScriptObjectName(const TBaseObject* Object, bool NoOwner = false, bool NoBrackets = false,
                             bool IgnoreTempName = false) const;
    QString StoredObjectName(const TBaseObject* Object, bool NoOwner = false, bool NoBrackets = false,
                             bool IgnoreTempName = false) const;
    QString PrintObjectName(const TBaseObject* Object) const;
    // One name part: bracketed with "]" doubled when brackets are on or the name is no plain identifier.
    QString QuoteName(const QString& Name) const;
    static QString BracketName(const QString& Name);
    static bool IsPlainIdentifier(const QString& Name);

    QString NoExecStr() const;
    void DoShowPrint(const QString& PrintText, bool ItsADrop);

    QString GetTransIso(bool IsMem) const;
    static QString ForceStartTrans();
    static QString ForceStopTrans();
    bool TransActive() const;

    QString DescribeRefreshModule();
    // A writer of class W for Object with this writer's schemas, manager, map list, options, settings and alerts.
    template <class W> std::unique_ptr<W> NewSubWriter(TBasicObject* Object) {
        auto Writer = std::make_unique<W>(ReadSchema(), ScriptMgr(), MapList(), Object, ReadTargetSchema());
        // Takes the options, the level, the modes and the step queue too.
        Writer->SetItems(this);
        Writer->UseAlertList(Alerts());
        return Writer;
    }
    // A trigger through a trigger writer with this writer's settings, its sections appended.
    void DescribeTrigger(TBasicObject* AObject);
    // The source schema's triggers of the object, when the writer includes triggers with their table.
    void GenEmbeddedTrigger(TBasicObject* AObject);
    QString Describe_SpecialSchema(TBaseObject* Item);
    QString Describe_CreateDB(const QString& Details);
    QString Describe_Alter_DB_Change_Track();
    void CheckSets(TBasicObject* CItem, bool Before);
    QString AdjustForMapping(const QString& Value);

    QString NewTempConstraint(const QString& Own, const QString& OName, int ACType);
    PTTempConstraint GetNextTempConstraint() const;
    void DeleteNextTempConstraint();

protected:
    // Writes owners for the length of one drop, also when it ends by an exception.
    class TOwnerOverride {
    public:
        explicit TOwnerOverride(TSQLSvrScript& Writer) : FWriter(Writer) { FWriter.FOverrideNoOwner = true; }
        ~TOwnerOverride() { FWriter.FOverrideNoOwner = false; }
        TOwnerOverride(const TOwnerOverride&) = delete;
        TOwnerOverride& operator=(const TOwnerOverride&) = delete;

    private:
        TSQLSvrScript& FWriter;
    };

    TSQLSvrScriptOptions* SQLScriptOptions() const;
    // DefText as an sp_executesql call behind the guard of form FromWhere for GuardName, in scripter mode.
    QString GuardedDefinition(const QString& GuardName, const QString& DefText, int FromWhere);
    // The object's indexes when it is a table or a view.
    static TBaseList* IndexesOf(TBasicObject* Object);

private:
    QString IndexText(TIndex* IItem, const QString& Table, bool ForceInline, int PKMode);
    QString IndexOptions(TIndex* IItem, bool Inline) const;
    QString IndexColumns(const TIndex* IItem) const;
    void AddIndexTexts(TBaseList* List, int PKMode, bool Inline, const QString& Hint);
};
