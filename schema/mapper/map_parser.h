#pragma once

#include "schema/mapper/data_map_list.h"

#include "core/base/model_types.h"
#include "core/sql/poplist_mgr.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

class QBuffer;
class TFuncMap;
class TFuncMapItem;
class TSQLTokenizer;

// Source or target dialect of a mapper call (its order differs from TLangType's).
enum TCvtType { ctSqlSvr, ctMySQL, ctOracle };

enum TObjStyle { osProc, osFunc, osTrigger };

// Rewrites SQL definition texts token by token: into another dialect, or within one dialect for the
// owner map and the expected object name. One run at a time; the master function map keeps the rules
// of the last load between runs.
class TMapParser : public TPoplistMgr {
public:
    TMapParser();
    virtual ~TMapParser();
    TMapParser(const TMapParser&) = delete;
    TMapParser& operator=(const TMapParser&) = delete;

    QString ConvertForMap(const QString& Script, TCvtType CvtFrom, bool IgnoreOwners, TMapName* MapNames,
                          const QStringList* ASchemaList);
    QString CvtSrcToTgtDef(const QString& Script, TCvtType CvtFrom, TCvtType CvtTo, TMapName* MapNames,
                           const QStringList* ASchemaList);
    // ExpectedOwner is accepted and not used.
    QString DefinitionNameFixUp(const QString& Script, const QString& ExpectedName, const QString& ExpectedOwner);
    bool HasStar(const QString& Script, TCvtType CvtFrom);
    QString CvtForDefault(const QString& Script, TCvtType CvtFrom, TCvtType CvtTo);

    bool ProcessObject(TCvtType LangFrom, bool QuoteIdentifier, const QString& Script, TMapName* MapNames,
                       bool IgnoreOwner, bool IgnoreAll, QString ExpectedOwner, QString ExpectedName,
                       const QStringList* ASchemaList, int StripElements, bool& HasCreate, QString ExpectedTableName,
                       bool IncObjType);
    bool ProcessObjectV2(TCvtType LangFrom, bool QuoteIdentifier, const QString& Script, TMapName* MapNames,
                         bool IgnoreOwner, bool IgnoreAll, QString ExpectedOwner, QString ExpectedName,
                         const QStringList* ASchemaList, int StripElements, bool& HasCreate, QString ExpectedTableName,
                         bool IncObjType, bool ForceDBO);

    QString RemoveFuncProcFeatures(const QString& Script, TObjStyle ObjStyle, TSQLServerVersion FromLevel,
                                   TSQLServerVersion ToLevel);

    void LoadSSFuncs();
    void LoadSSFuncsToORa();
    void LoadMYSQLFuncs();
    void LoadOraFuncs();
    void LoadOraFuncsToSS();
    void LoadOraFuncsToMySQL();
    void CvtDateFormat_Convert(TFuncMapItem* CoreItem, TFuncMap* AFuncMap);

    // A caller may change the rules: the next load then fills the map again.
    TFuncMap& MasterFuncMap() {
        FLoadedFuncs = -1;
        return *FMasterFuncMap;
    }
    TDataMapList* DataMap() const { return FDataMap.get(); }

    QString ProcessedScript;
    bool ForceQuote = false;
    bool ForceBrackets = false;
    bool NiceMySQL = true;

protected:
    // Each returns true when it read the text to its end.
    virtual bool CvtSelect(TCvtType S, TCvtType T);
    virtual bool CvtView(TCvtType S, TCvtType T);
    virtual bool CvtViewToOracle(TCvtType S, TCvtType T);
    virtual bool CvtCreateTable(TCvtType S, TCvtType T);
    virtual bool CvtRoutine(TCvtType S, TCvtType T, TObjStyle Style);
    virtual bool CvtTriggerText(TCvtType S, TCvtType T);
    virtual bool CvtFunctionText(TCvtType S, TCvtType T);
    virtual bool CvtTypeHeader(TCvtType S, TCvtType T);
    virtual bool CvtTriggerHeader(TCvtType S, TCvtType T);

    // token kinds of the tokenizer
    static constexpr int tkEnd = 0, tkWord = 2, tkString = 3, tkInteger = 4, tkFloat = 5, tkHex = 6, tkSpace = 7,
                         tkLineComment = 8, tkBlockComment = 9, tkVariable = 10, tkSysVariable = 11, tkHexString = 12,
                         tkNString = 13, tkQuoted = 14;

    // run set-up and token access
    void BeginRun(const QString& script, TCvtType lang, bool quotedIdentifiers);
    void EndRun();
    int ProcessToken(QString& value);
    // Reads the current token again on the next ProcessToken.
    void PutBack();
    bool SkipSpace(bool echo, QString& skipped);
    static bool IsSpaceOrComment(int kind) {
        return kind == tkSpace || kind == tkLineComment || kind == tkBlockComment;
    }
    // Literals and system variables: written through as they stand.
    static bool IsLiteralToken(int kind) {
        return kind == tkString || kind == tkInteger || kind == tkFloat || kind == tkHex || kind == tkSysVariable ||
               kind == tkHexString || kind == tkNString;
    }
    static bool IsWord(int kind, const QString& value, const char* word);
    void Write(const QString& text) { ProcessedScript += text; }

    // dialect helpers
    static QString StripDialectQuotes(const QString& name, TCvtType lang);
    static QString RequoteIdentifier(const QString& name, TCvtType from, TCvtType to);
    static QString VariableForm(const QString& key, TCvtType to);
    QString DeclareVariable(const QString& name, TCvtType from, TCvtType to);
    QString MapVariableRef(const QString& word, TCvtType from, TCvtType to, bool declare);
    bool IsSchemaInList(const QString& name) const;
    QString MapOwner(const QString& owner, TCvtType from, TCvtType to) const;
    // The owner step at a ".": takes lastWord off the output and writes the mapped owner and the dot.
    void OwnerAtDot(const QString& lastWord, TCvtType from, TCvtType to);
    // A data type in a quoted identifier: the mapped type, or the name re-quoted for the target.
    QString MapQuotedType(const QString& quoted, TCvtType from, TCvtType to, bool useInternalType,
                          bool* found = nullptr);
    QString CvtFuncCall(const QString& name, TCvtType S, TCvtType T);
    void LoadFunctions(TCvtType S, TCvtType T);

    // view and routine pieces
    bool ViewLoop(TCvtType S, TCvtType T, bool toOracle);
    void WhiteSpaceRule(TCvtType S, TCvtType T, bool inBody);
    QString CvtHeaderAttributes(const QString& word, TCvtType S, bool viewCheck, TCvtType T);
    bool CvtTop(TCvtType S, TCvtType T, int outerDepth);
    bool CvtBlock(TCvtType S, TCvtType T, const QString& blockWord);
    bool CvtDeclare(TCvtType S, TCvtType T);
    bool CvtBodyCreate(TCvtType S, TCvtType T);
    bool BodyToken(TCvtType S, TCvtType T, bool declare);
    bool ReadParameters(TCvtType S, TCvtType T, TObjStyle style, bool bracketed, QString& endWord);
    void StartBody(TCvtType S, TCvtType T);
    QString HeldOrBlank() const;
    bool EndsWithLineBreak() const;
    void ChopTrailingBlanks();
    // CR LF unless the output ends with a line break; blanks before it go
    void WriteLineBreak();
    void WriteInsertBreak();

    // run state
    std::unique_ptr<QBuffer> FStream;
    std::unique_ptr<TSQLTokenizer> FTokenizer;
    bool FEnd = false;
    int FTokenKind = tkEnd;
    QString FValue;
    std::vector<std::pair<int, QString>> FQueue; // tokens to read again, last first
    TCvtType FLang = ctSqlSvr;
    QString FHeldText;
    std::unique_ptr<TFuncMap> FMasterFuncMap;
    int FLoadedFuncs = -1; // which loader filled the master map
    QStringList FDeclaredVars;
    std::unique_ptr<TDataMapList> FDataMap;
    TMapName* FMapNames = nullptr;
    const QStringList* FSchemaList = nullptr;
    QString FInsertBreak;
    QString FSpacer;
    int FBracketDepth = 0;
    int FBreakCount = 0;
    // routine and view loop state
    bool FInBody = false;
    bool FBeginAdded = false;
    int FBeginDepth = 0;
    QString FLastToken;
    TObjStyle FStyle = osProc;
    bool FReturnsSeen = false;
    bool FAfterReturns = false;
    // text of the tokens read while a function call is converted
    int FCaptureDepth = 0;
    QString FCapture;
};
