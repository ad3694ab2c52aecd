#pragma once

#include "compare/depend_extract.h"

#include <deque>
#include <vector>

// The tokenizer-based extractor: handlers push marker words and test the newest one, one reader (ReadName)
// collects every qualified name into the list its caller chooses. One instance serves one definition on one thread.
class TDependencyExtract2 : public TBaseDependencyExtract {
    Q_GADGET
    ZELVO_CLASS(TDependencyExtract2)
    Q_PROPERTY(bool SaveCreateTableName MEMBER SaveCreateTableName)

public:
    enum TProcessedMode { pmCheck, pmIgnore, pmEnd, pmBreak };
    enum TTokenState { tsIgnoreToken, tsUserVar, tsIdentifier, tsRealComma };
    // What ReadName records a name as.
    enum TNameKind { nkColumn = 0, nkTable = 1, nkFunction = 2, nkDataType = 3, nkIndex = 4, nkNone = 6 };

    using THandler = void (TDependencyExtract2::*)(QStringView buffer, QStringView& currentToken,
                                                   TProcessedMode& Processed);
    using TTable = DependText::TKeywordTable<THandler>;

    static constexpr int MaxStackDepth = 1500;

    explicit TDependencyExtract2(TCvtType CvtFrom = ctSqlSvr);
    ~TDependencyExtract2() override;

    bool LoadReservedWords() override;
    bool ProcessObject(bool QuoteIdentifier, const QString& Script) override;
    THandler WordTest(QStringView Word) const { return FTable ? FTable->Find(Word) : nullptr; }
    const TTable* KeywordTable() const { return FTable; }
    static const TTable& StandardTable();

    bool SaveCreateTableName = true;

    // Handlers bound by the keyword table.
    void AsMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void BeginMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void BlankMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void CaseMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void CastFunction(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void CheckMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void CollateMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void CommaMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void ConstraintMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void ContainsTableFunction(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void ContentMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void ConvertFunction(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void CreateAlterMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void CreateFunctionMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void CursorMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void DatabaseMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void DeclareFunction(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void DefaultMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void DeleteMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void ExecMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void FetchMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void ForMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void FromMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void FullTextMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void GeneratedMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void GotoMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void GroupMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void HavingMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void HistoryTableMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void IfMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void IgnoreToken(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void IndexMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void InsertMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void IntoMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void IsMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void MaskedMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void MatchedMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void MergeMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void NextMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void OnMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void OpenBracket(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void OpenDataSourceMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void OpenJSONMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void OpenQueryMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void OpenXMLMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void OptionMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void OrderMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void OutputMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void OverMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void PivotMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void PrimaryKey(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void ProcedureMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void ReferencesMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void ReturnsMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void SelectMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void SequenceMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void SetMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void SynonymMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void SystemFunction(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void TableMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void TiesMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void TopMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void TransMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void TriggerActionMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void TriggerMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void TriggerOnNameMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void UDTMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void UnionMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void UpdateMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void ValueMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void ValuesMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void ViewMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void WhereMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void WithMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);

private:
    void NextWord(QStringView& Token);
    QStringView CurrentText(const TSQLTokenizer& lex);
    void NextAndDispatch(QStringView buffer, TProcessedMode& Processed, bool NoDispatch, QStringView& currentToken);
    void Read(QStringView buffer, TProcessedMode& Processed, QStringView& currentToken) {
        NextAndDispatch(buffer, Processed, false, currentToken);
    }
    void ReadRaw(QStringView& currentToken);
    void ReadName(TProcessedMode& Processed, QStringView& currentToken, int Kind);
    bool IsMethodCall(QStringView Name) const;
    bool IsBuiltInType(QStringView Name) const { return DependText::IsBuiltInType(Name, FCvtFrom); }
    bool RealComma(QStringView token) const { return FCurTokenState == tsRealComma && token == u","; }
    bool Newest(QStringView keyword) const;

    // Record a name unless the list holds it already; the text is copied only for a new entry.
    void AddColumn(QStringView Name);
    void AddTable(QStringView Name);
    void AddFunction(QStringView Name);
    void AddDataType(QStringView Name);
    void AddIndex(QStringView Name);
    // Name without quotes in FPlain, which the seen-name sets take as the entry to add.
    const QString& Plain(QStringView Name);
    bool IsTypeToken(QStringView Token) const;

    void DataTypeDetail(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void NameLoop(const QString& marker, int kind, QStringView buffer, QStringView& currentToken,
                  TProcessedMode& Processed, TCurrentMode mode = cmNone, bool stopAtRealComma = false);
    void SkipLoop(const QString& marker, QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    // Reads the header of a CREATE/ALTER; returns after the own name with the token of the handler's own step.
    template <class AfterName>
    void HeaderLoop(const QString& marker, QStringView buffer, QStringView& currentToken, TProcessedMode& Processed,
                    AfterName afterName);
    void ListLoop(const QString& marker, int kind, QStringView buffer, QStringView& currentToken,
                  TProcessedMode& Processed);
    // INSERT, UPDATE and MERGE: the first name is the target table, later names are columns.
    void TargetStatement(const QString& marker, bool matched, QStringView buffer, QStringView& currentToken,
                         TProcessedMode& Processed);
    // CONVERT(type, ...) and CONTAINSTABLE(table, ...): the first name by Kind, the rest as columns.
    void FirstNameThenColumns(bool readOpen, int firstKind, QStringView& currentToken, TProcessedMode& Processed);
    void FromToFunction(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void FunctionArguments(QStringView Name, QStringView& currentToken, TProcessedMode& Processed);
    void SubItem(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void DataTypeSize(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void ComputedColumn(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void ParameterList(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void ColumnDefinition(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    void ColumnType(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);

    std::unique_ptr<DependText::TDependLexer> FLex;
    DependText::TSeenNames FSeenColumns, FSeenTables, FSeenFunctions, FSeenDataTypes, FSeenIndexes;
    // The names ReadName builds, one per nesting level; a deque keeps each in place while deeper ones are added.
    std::deque<std::vector<char16_t>> FNames;
    size_t FNameDepth = 0;
    QString FPlain;
    const DependText::TKeywordTable<bool>* FTypes = nullptr;
    TCvtType FCvtFrom = ctSqlSvr;
    TTokenState FCurTokenState = tsIgnoreToken;
    bool FActiveSysFunc = false;
    QString FSysFuncName;
    bool FFromName = false;
    bool FFoundSysType = false;
    char16_t FToken = 0;
    bool FEOF = false;
    QString FHeld; // a token that straddled a refill of the tokenizer's buffer
    const TTable* FTable = nullptr;
};
