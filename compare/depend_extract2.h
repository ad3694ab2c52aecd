#pragma once

#include "compare/depend_extract.h"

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

    using THandler = void (TDependencyExtract2::*)(const QString& buffer, QString& currentToken,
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
    void AsMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void BeginMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void BlankMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void CaseMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void CastFunction(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void CheckMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void CollateMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void CommaMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void ConstraintMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void ContainsTableFunction(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void ContentMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void ConvertFunction(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void CreateAlterMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void CreateFunctionMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void CursorMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void DatabaseMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void DeclareFunction(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void DefaultMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void DeleteMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void ExecMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void FetchMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void ForMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void FromMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void FullTextMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void GeneratedMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void GotoMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void GroupMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void HavingMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void HistoryTableMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void IfMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void IgnoreToken(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void IndexMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void InsertMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void IntoMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void IsMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void MaskedMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void MatchedMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void MergeMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void NextMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void OnMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void OpenBracket(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void OpenDataSourceMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void OpenJSONMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void OpenQueryMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void OpenXMLMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void OptionMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void OrderMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void OutputMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void OverMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void PivotMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void PrimaryKey(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void ProcedureMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void ReferencesMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void ReturnsMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void SelectMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void SequenceMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void SetMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void SynonymMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void SystemFunction(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void TableMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void TiesMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void TopMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void TransMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void TriggerActionMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void TriggerMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void TriggerOnNameMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void UDTMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void UnionMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void UpdateMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void ValueMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void ValuesMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void ViewMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void WhereMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void WithMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);

private:
    void NextWord(QString& Token);
    void NextAndDispatch(const QString& buffer, TProcessedMode& Processed, bool NoDispatch, QString& currentToken);
    void Read(const QString& buffer, TProcessedMode& Processed, QString& currentToken) {
        NextAndDispatch(buffer, Processed, false, currentToken);
    }
    void ReadRaw(QString& currentToken);
    void ReadName(TProcessedMode& Processed, QString& currentToken, int Kind);
    bool IsMethodCall(QStringView Name) const;
    bool IsBuiltInType(QStringView Name) const { return DependText::IsBuiltInType(Name, FCvtFrom); }
    bool RealComma(const QString& token) const { return FCurTokenState == tsRealComma && token == u","; }
    bool Newest(QStringView keyword) const;

    void AddColumn(const QString& Name);
    void AddTable(const QString& Name);
    void AddFunction(const QString& Name);
    void AddDataType(const QString& Name);
    void AddIndex(const QString& Name);

    void DataTypeDetail(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void NameLoop(const QString& marker, int kind, const QString& buffer, QString& currentToken,
                  TProcessedMode& Processed, TCurrentMode mode = cmNone, bool stopAtRealComma = false);
    void SkipLoop(const QString& marker, const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    // Reads the header of a CREATE/ALTER; returns after the own name with the token of the handler's own step.
    template <class AfterName>
    void HeaderLoop(const QString& marker, const QString& buffer, QString& currentToken, TProcessedMode& Processed,
                    AfterName afterName);
    void ListLoop(const QString& marker, int kind, const QString& buffer, QString& currentToken,
                  TProcessedMode& Processed);
    // INSERT, UPDATE and MERGE: the first name is the target table, later names are columns.
    void TargetStatement(const QString& marker, bool matched, const QString& buffer, QString& currentToken,
                         TProcessedMode& Processed);
    // CONVERT(type, ...) and CONTAINSTABLE(table, ...): the first name by Kind, the rest as columns.
    void FirstNameThenColumns(bool readOpen, int firstKind, QString& currentToken, TProcessedMode& Processed);
    void FromToFunction(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void FunctionArguments(const QString& Name, QString& currentToken, TProcessedMode& Processed);
    void SubItem(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void DataTypeSize(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void ComputedColumn(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void ParameterList(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void ColumnDefinition(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    void ColumnType(const QString& buffer, QString& currentToken, TProcessedMode& Processed);

    std::unique_ptr<DependText::TDependLexer> FLex;
    DependText::TSeenNames FSeenColumns, FSeenTables, FSeenFunctions, FSeenDataTypes, FSeenIndexes;
    DependText::TScratchPool FScratch;
    TCvtType FCvtFrom = ctSqlSvr;
    TTokenState FCurTokenState = tsIgnoreToken;
    QString FLastIdentifier;
    int FOpenBracketCount = 0;
    bool FActiveSysFunc = false;
    QString FSysFuncName;
    bool FFromName = false;
    bool FFoundSysType = false;
    char16_t FToken = 0;
    bool FEOF = false;
    const TTable* FTable = nullptr;
};
