#pragma once

#include "compare/script_steps.h"
#include "core/base/errors.h"

#include <QStringList>
#include <memory>

class TMapList;
class TMapParser;
class TOptions;
class TSchema;
class TScriptManager;

namespace WriterTypes {
Q_NAMESPACE

// The five sections of a writer, in the order they are written; ttNah as an argument means the current one.
enum TToStringList { ttTranPre, ttPre, ttStd, ttPost, ttTranPost, ttNah };
Q_ENUM_NS(TToStringList)

// How AddStr ends a line.
enum TEOC { teNo, teNone, teGO, teSemiGo, teSemi, tePreComma, tePreSemi, teSemiCRLF };
Q_ENUM_NS(TEOC)

} // namespace WriterTypes

using WriterTypes::TEOC;
using WriterTypes::TToStringList;
using enum WriterTypes::TEOC;
using enum WriterTypes::TToStringList;
using TToStringLists = TSet<TToStringList>;

// A writer asked for a text its class does not know how to write.
class EScriptError : public EZelvoError {
public:
    using EZelvoError::EZelvoError;
};

// The base of every per-object script writer: five text sections, the line rules with their statement endings,
// the option tests, owner and name formatting, definition conversion, and the hooks each dialect fills in
// (brackets, transactions, batch separators, existence tests), all empty here.
class TBaseScript : public TDepender {
    Q_GADGET
    ZELVO_CLASS(TBaseScript)
    Q_PROPERTY(bool AsAlter MEMBER AsAlter)
    Q_PROPERTY(bool IgnoreClear MEMBER IgnoreClear)
    Q_PROPERTY(bool GenerateInlineConstraints MEMBER GenerateInlineConstraints)
    Q_PROPERTY(bool BasicMode MEMBER BasicMode)
    Q_PROPERTY(ScriptTypes::TGenScriptMode GenScriptMode MEMBER GenScriptMode)
    Q_PROPERTY(bool ClearEndingCRLF MEMBER ClearEndingCRLF)
    Q_PROPERTY(int IndentSpaces MEMBER IndentSpaces)
    Q_PROPERTY(bool IncludeTriggerinTable MEMBER IncludeTriggerinTable)
    Q_PROPERTY(int GenScriptAs MEMBER GenScriptAs)
    Q_PROPERTY(bool ShowPrint MEMBER ShowPrint)
    Q_PROPERTY(bool ShowHints MEMBER ShowHints)
    Q_PROPERTY(bool ScriptWithMapping MEMBER ScriptWithMapping)
    Q_PROPERTY(WriterTypes::TToStringList CurrentSetMode MEMBER CurrentSetMode)
    Q_PROPERTY(QString TempTableName MEMBER TempTableName)
    Q_PROPERTY(bool AsFinalScript MEMBER AsFinalScript)
    Q_PROPERTY(int SpecialFeature MEMBER SpecialFeature)
    Q_PROPERTY(bool AddExistsDrops MEMBER AddExistsDrops)
    Q_PROPERTY(bool AddNotExistCheck MEMBER AddNotExistCheck)

public:
    // The schemas, the object, the map list and the manager are borrowed, never freed.
    explicit TBaseScript(TSchema* ASchema = nullptr, TSchema* ATargetSchema = nullptr,
                         TBasicObject* AScriptObject = nullptr, TMapList* AMapList = nullptr,
                         TScriptManager* ScriptMgr = nullptr);
    ~TBaseScript() override;

    // The virtual constructor's arguments, for writers the class registry created empty.
    virtual void Bind(TSchema* ASchema, TScriptManager* ScriptMgr, TMapList* AMapList, TBasicObject* AScriptObject,
                      TSchema* ATargetSchema);

    bool AsAlter = false;
    bool IgnoreClear = false;
    bool GenerateInlineConstraints = false;
    bool BasicMode = false;
    TGenScriptMode GenScriptMode = gsmCompare;
    bool ClearEndingCRLF = true;
    int IndentSpaces = 3;
    bool IncludeTriggerinTable = false;
    // The schema level the text is written for (2000, 2005, 2006 Azure, 2008 ...).
    int GenScriptAs = 0;
    bool ShowPrint = false;
    bool ShowHints = false;
    bool ScriptWithMapping = false;
    TToStringList CurrentSetMode = ttStd;
    // Used in place of the object's name while a table is re-created.
    QString TempTableName;
    bool AsFinalScript = false;
    int SpecialFeature = 0;
    bool AddExistsDrops = false;
    bool AddNotExistCheck = false;
    // Quoted names and ";" endings, for the dialects that can write without them.
    bool FWithBrackets = true;
    bool FWithSemi = true;
    // The hints and the objects that go with the one written (a view's triggers, a table's comments).
    bool FIncludeAddionalObjects = true;

    TSchema* ReadSchema() const { return FSchema; }
    TSchema* ReadTargetSchema() const { return FTargetSchema; }
    TBasicObject* ReadScriptObject() const { return FScriptObject; }
    void WriteScriptObject(TBasicObject* Value) { FScriptObject = Value; }
    TOptions* Options() const { return FOptions; }
    TMapList* MapList() const { return FMapList; }
    void WriteMapList(TMapList* Value) { FMapList = Value; }
    TScriptManager* ScriptMgr() const { return FScriptMgr; }
    int CurrentTransCount() const { return FTransCount; }

    QStringList& Script() { return FScript; }
    QStringList& PreScript() { return FPreScript; }
    QStringList& PostScript() { return FPostScript; }
    QStringList& PreTransScript() { return FPreTransScript; }
    QStringList& PostTransScript() { return FPostTransScript; }
    const QStringList& Script() const { return FScript; }
    const QStringList& PreScript() const { return FPreScript; }
    const QStringList& PostScript() const { return FPostScript; }
    const QStringList& PreTransScript() const { return FPreTransScript; }
    const QStringList& PostTransScript() const { return FPostTransScript; }
    // The named section; ttNah is the current one.
    QStringList* Section(TToStringList Which);
    QString ScriptAsText() const;
    QString ScriptAsSingleLine() const;
    QString PreScriptAsText() const;
    QString PostScriptAsText() const;

    virtual void WriteOptions(TOptions* Value);
    virtual QString MapValue(const QString& Value, bool IgnoreCase) const;
    // True when the writer wrote what it was asked for; the base knows no object.
    virtual bool Describe();
    virtual bool DescribeDrop(TBasicObject* SchemaTargetObject);
    virtual bool DescribeAlter(TBasicObject* SchemaTargetObject, int SpecialAction);
    virtual bool GetDependentItems(QStringList& ADependList, bool IgnoreFK);
    virtual bool CheckForDependAction(TBasicObject* Item, TDependStyle DepStyle);
    virtual void ClearAllScript();
    virtual QString LeftBracket() const { return QString(); }
    virtual QString RightBracket() const { return QString(); }
    virtual QString ISpaces() const { return QString(IndentSpaces, u' '); }
    virtual unsigned StripStyle() const { return 0; }
    virtual QString GenRecreateTableName(const QString& StartName) const;
    // Converts a definition from another dialect; the input stands when the conversion fails.
    virtual QString ConvertDefinition(TCvtType From, const QString& Value, const QString& ObjectName, bool NoOwner,
                                      const QStringList* ASchemaList, unsigned StripElements, bool HasCreate);
    virtual QString DescribeScriptStartSettings();
    virtual QString DescribeScriptEndSettings() { return QString(); }
    virtual QString DescribeStartTrans();
    virtual QString DescribeTestError(bool WasSingle);
    virtual QString DescribeRestartTrans();
    virtual QString DescribeCommit();
    virtual QString DescribePauseTrans();
    virtual QString Describe_AlterAuth() { return QStringLiteral("Int error autler auth"); }
    virtual QString Describe_Common_Alter() { return QString(); }
    virtual void AddGo(QStringList* AddTo) { Q_UNUSED(AddTo); }
    virtual void AddNoExec(QStringList* AddList) { Q_UNUSED(AddList); }
    virtual QString DisplayOwnerName(const QString& AOwner, const QString& AName) const;
    virtual QString MapOwner(const QString& Value, bool IgnoreCase, bool IgnoreBrackets, bool NoDot) const;
    virtual bool DescribeIndexesWithoutPK() { return true; }
    virtual QString DescribeSetIdent(TBaseObject* SchemaObject, bool ToOff);
    virtual QString DescribeIfExists(const QString& ItemName, bool IsCreate, int FromWhere, const QString& OtherName);
    virtual QString Describe_IfE_Def(TBaseObject* ItemName, const QString& DefText, int FromWhere);
    virtual void SetItems(const TBaseScript* Origin);
    virtual void AddRow(const QString& Value, bool ClearEnding, bool NoGo, bool AddSemi);
    // Appends Value to a section and returns the section's last line index before it.
    virtual int AddStr(const QString& Value, TEOC EOC = teNo, TToStringList ForceSetTo = ttNah, bool Raw = false);
    virtual void AddStrs(const QStringList& Value, TEOC EOC = teNo, TToStringList ForceSetTo = ttNah);
    virtual void DelStr(int Row, TToStringList ForceSetTo = ttNah);

    void AddAllStrs(const TBaseScript* PS, bool IncludeStd, bool AlwaysInGroups);
    void MergeAllStrs(TToStringLists ExcludeItems = {});
    // Whether the list (the current section when null) ends with a GO line, blank lines aside.
    bool FoundGo(const QStringList* AScript = nullptr) const;
    static bool FoundSemi(const QString& AScript);
    void KillUnwantedComma();
    static QString ClearFirstBlankLines(const QString& Value);

    bool Want_IndConsNames() const;
    bool Want_CheckConstraints() const;
    bool Want_IndexConstraints(bool All) const;
    bool Want_PK_Only() const;
    bool Want_ExtProperties() const;
    bool Want_FKNames() const;

protected:
    // The converter of one ConvertDefinition call.
    virtual std::unique_ptr<TMapParser> NewMapParser() const;

    TSchema* FSchema = nullptr;
    TSchema* FTargetSchema = nullptr;
    TBasicObject* FScriptObject = nullptr;
    QStringList FScript;
    QStringList FPreScript;
    QStringList FPostScript;
    QStringList FPostTransScript;
    QStringList FPreTransScript;
    TOptions* FOptions = nullptr;
    TMapList* FMapList = nullptr;
    int FTransCount = 0;
    TScriptManager* FScriptMgr = nullptr;
};

// Splits a text into lines as a line list reads it: CR, LF or CR LF end a line; a final break adds no line.
QStringList SplitLines(const QString& Value);
// The lines each followed by CR LF.
QString JoinLines(const QStringList& Lines);
