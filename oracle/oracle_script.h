#pragma once

#include "compare/base_script.h"

#include <QStringList>

class TBaseTable;

class TBaseList;
class TBaseObject;
class TExtendedProperty;
class TOracleConstraint;
class TOracleAssignedRole;
class TOracleIndex;
class TOraclePermission;
class TOraCompareOptions;

// A synonym of the PUBLIC owner: its statements say PUBLIC SYNONYM and name no owner.
bool IsPublicSynonym(const TBasicObject* Obj);

// The base of the Oracle writers: names in double quotes with owner mapping, ";" endings with a bare line feed
// inside a statement, the SQL*Plus start and end lines, REM progress lines, the generic DROP and ALTER, GRANT and
// REVOKE, COMMENT ON, stored definitions through the dialect mapper, triggers by a sub-writer, and the key, index
// and storage clauses. A writer serves one thread at a time.
class TOracleScript : public TBaseScript {
    Q_GADGET
    ZELVO_CLASS(TOracleScript)

public:
    explicit TOracleScript(TSchema* ASchema = nullptr, TSchema* ATargetSchema = nullptr,
                           TBasicObject* AScriptObject = nullptr, TMapList* AMapList = nullptr,
                           TScriptManager* ScriptMgr = nullptr);
    ~TOracleScript() override;

    // The line break inside an Oracle statement.
    static const QString FOraCRLF;

    QStringList FIndexes;
    QStringList FFullTextIndexes;
    int LastRowsAdded = 0;
    // Named in place of the script object while a table is re-created.
    QString FTempTableName;
    bool FShowPermissions = true;
    bool FShowComments = true;
    QString TmpMappedDef;

    void WriteOptions(TOptions* Value) override;
    bool DescribeDrop(TBasicObject* SchemaTargetObject) override;
    bool DescribeAlter(TBasicObject* SchemaTargetObject, int SpecialAction) override;
    bool GetDependentItems(QStringList& ADependList, bool IgnoreFK) override;
    void ClearAllScript() override;
    QString LeftBracket() const override;
    QString RightBracket() const override;
    QString GenRecreateTableName(const QString& StartName) const override;
    QString ConvertDefinition(TCvtType From, const QString& Value, const QString& ObjectName, bool NoOwner,
                              const QStringList* ASchemaList, unsigned StripElements, bool HasCreate) override;
    QString DescribeScriptStartSettings() override;
    QString DescribeScriptEndSettings() override;
    QString DescribeStartTrans() override { return QString(); }
    QString DescribeTestError(bool) override { return QString(); }
    QString DescribeRestartTrans() override { return QString(); }
    QString DescribeCommit() override { return QString(); }
    QString MapOwner(const QString& Owner, bool IgnoreCase = true, bool NoQuote = false,
                     bool NoDot = false) const override;
    void SetItems(const TBaseScript* Origin) override;
    // Terminate closes the statement with ";". The text stays one entry: its line feeds are inside the statement.
    void AddRow(const QString& Value, bool ClearEnding = false, bool NoGo = true, bool Terminate = false) override;
    int AddStr(const QString& Value, TEOC EOC = teNo, TToStringList ForceSetTo = ttNah, bool Raw = false) override;

    virtual QString QualifiedName(const TBasicObject* Obj, bool NoOwner = false, bool Unquoted = false) const;
    QString DisplayOwnerName(const QString& Owner, const QString& Name) const override;
    virtual bool DescribeIndexes();
    virtual bool DescribeConstraints();
    virtual bool DescribeDropExtendedProperty(TExtendedProperty* Prop);
    virtual bool DescribeDropIndex(TOracleIndex* IItem);
    virtual bool DescribeDropConstraint(TOracleConstraint* CItem);
    virtual bool DescribePK() { return true; }
    // The head of the kind's statement: 0 CREATE, 1 ALTER where the kind has one.
    virtual QString DescribeName(int Style) const;

    // AName in double quotes (unless it holds one already) with ForceQuotes, else as QuoteOracleName has it.
    static QString QName(const QString& AName, bool ForceQuotes);
    // The names a rebuild of the table TableName gives its copy (numbered N) and the old table it sets aside, quoted:
    // a digest of the whole name, within Oracle's 30 characters.
    static QString RebuildCopyName(const QString& TableName, int N);
    static QString RebuildAsideName(const QString& TableName);
    // The condition, over a leftover named zelvo_l, that its row is not in Table (TableSql): by Table's key, else by
    // every column both have.
    static QString RowMissingFrom(const TBaseTable& Table, const TBaseTable& Leftover, const QString& TableSql);
    // Whether a group of physical attributes is written: 0 logging, 1 tablespaces, 2 physical attributes,
    // 3 storage. Only an Oracle-to-Oracle comparison writes them.
    bool WantAttribute(int Group) const;
    QString DisplayColumns(const TBaseList* List, bool UseBrackets, bool IgnoreSort = false) const;
    QString DefaultScriptTablespace(const QString& Owner, const QString& Tablespace) const;
    QString Describe_CreateDB() const;

    void DoShowPrint(const QString& PrintText, bool ItsADrop);
    bool DescribeDefinition(const QString& OrgValue, const QString& ObjName, bool AddSemi, const QString& ObjTableName,
                            int SpecialName, bool AddSlash, const QString& MappedValue, const QString& ObjOwner);
    QString OraConvertDefinition(TCvtType LangFrom, const QString& Value, const QString& ObjTableName,
                                 bool IgnoreMapping, bool& HasCreate, unsigned StripElements, bool NoOwner,
                                 const QString& ObjectOwner, const QString& ObjectName) const;
    bool DescribeRefreshModule();
    bool DescribePermission(TOraclePermission* Perm);
    bool DescribePermissions(TBaseList* PermList);
    bool DescribeDropPermission(TOraclePermission* Perm);
    bool DescribeExtendedProp(TExtendedProperty* Prop);
    bool DescribeExtProperties(TBaseList* PropList);
    bool DescribeTrigger(TBasicObject* Trigger);
    bool GenEmbeddedTrigger(TBaseObject* Obj);
    bool DescribeDropTrigger(TBasicObject* Trigger) { return DescribeDrop(Trigger); }

    // Constraint, index and storage clauses.
    bool DescribeConstraint(TOracleConstraint* CItem, TBaseObject* Parent, bool ForceInline, QString& Result);
    bool DescribeNeededInlineConstraints();
    bool DescribeAlterConstraint(TOracleConstraint* CItem, TOracleConstraint* TgtItem, QString& Result);
    bool DescribeIndex(TOracleIndex* IItem, TBaseObject* Parent, bool ForceInline, bool DescriptOnly, int PKMode,
                       bool NoNames, QString& Result);
    bool DescribeCoreIndex(TOracleIndex* IItem, TBaseObject* Parent, bool ForceInline, bool NoNames, bool WithCols,
                           QString& Result);
    bool DescribeAlterIndex(TOracleIndex* IItem, TOracleIndex* TgtItem, QString& Result);
    bool DescribeStorage(const TBasicObject* Obj, const TBasicObject* TgtObj, QString& Result) const;

    // One GRANT per role granted to a user or a role, [WITH ADMIN OPTION] as held; for a user the roles held
    // but not enabled at log-on follow as its DEFAULT ROLE list. False when there is none.
    bool DescribeRoleGrants(const TBasicObject* Grantee, const TBaseList* Roles, bool WithDefaultRoles);
    // A granted role that differs between the sides: GRANT for one only the source holds, REVOKE for one only the
    // target holds, REVOKE and GRANT to take an admin option away. False when nothing is to change.
    bool DescribeRoleGrantChange(const TBasicObject* Grantee, const TOracleAssignedRole* Source,
                                 const TOracleAssignedRole* Target);
    // The roles granted to the scripted user or role (the writers of those two say how); False when it has none,
    // as for any other object.
    virtual bool DescribeGrantedRoles() { return false; }

protected:
    // Whether the compare options are Oracle's and hold the flag.
    bool OraCompareFlag(bool (TOraCompareOptions::*Flag)() const) const;
    // The index partition clause, empty when there is none.
    QString DescribeIndexPartitions(const TOracleIndex* IItem) const;
    // The options of an index after its columns, in statement order.
    QString DescribeIndexOptions(TOracleIndex* IItem, TBaseObject* Parent) const;
    bool CompressionWanted() const;
};
