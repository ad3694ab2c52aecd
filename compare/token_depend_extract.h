/*
 * Collects the tables, columns, functions, data types and indexes that a SQL definition refers to,
 * by running handlers bound to keywords over a token stream. A handler pushes a marker, reads on
 * through Read, which may start further handlers, and gives the words left over to ReadName with
 * the kind to record. Handlers share three things: the current token, the Processed mode, which
 * says whether a word may be a name or a loop should stop, and the marker stack FMarks, which
 * tells a word what construct it stands in. TMark keeps that stack in step with the calls.
 */
#pragma once

#include "compare/depend_text.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

// The tokenizer-based extractor: handlers push marker words and test the newest one, one reader (ReadName)
// collects every qualified name into the list its caller chooses. One instance serves one definition on one thread.
class TDependencyExtract2 : public TBaseDependencyExtract {
    Q_GADGET
    ZELVO_CLASS(TDependencyExtract2)
    Q_PROPERTY(bool SaveCreateTableName MEMBER SaveCreateTableName)

public:
    // How a handler reports to the loop that called Read. pmCheck: the token may be a name.
    // pmIgnore: the handler has dealt with it, read on. pmEnd: stop, and leave the mode standing
    // so that the enclosing loop can stop too. pmBreak: stop this loop only; NameLoop and the
    // loops built like it set pmCheck again before they return. Mixing up the last two ends a
    // caller too early or not at all.
    enum TProcessedMode { pmCheck, pmIgnore, pmEnd, pmBreak };
    // State of the token read last. RealComma tests it for tsRealComma; CommaMode sets
    // tsIgnoreToken, so its comma does not count as a separator.
    enum TTokenState { tsIgnoreToken, tsUserVar, tsIdentifier, tsRealComma };
    // What ReadName records a name as.
    enum TNameKind { nkColumn = 0, nkTable = 1, nkFunction = 2, nkDataType = 3, nkIndex = 4, nkNone = 6 };

    using THandler = void (TDependencyExtract2::*)(QStringView buffer, QStringView& currentToken,
                                                   TProcessedMode& Processed);
    using TTable = DependText::TKeywordTable<THandler>;

    // Each nesting level costs this extractor four frames (name, dispatch, bracket, arguments); 500 levels keep
    // it well inside a worker thread's stack also in an instrumented build, far beyond any real definition.
    static constexpr int MaxStackDepth = 500;

    explicit TDependencyExtract2(TCvtType CvtFrom = ctSqlSvr);
    ~TDependencyExtract2() override;

    bool LoadReservedWords() override;
    bool ProcessObject(bool QuoteIdentifier, const QString& Script) override;
    // Without a table every word gives nullptr, so a lookup before FTable is set finds no handler
    // instead of failing.
    THandler WordTest(QStringView Word) const { return FTable ? FTable->Find(Word) : nullptr; }
    const TTable* KeywordTable() const { return FTable; }
    static const TTable& StandardTable();

    // When false, TableMode reads the name of the created table with nkNone, which keeps it out of
    // the table list.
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
    void SecurityPolicyMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    // Has no buffer parameter, so it does not fit THandler and cannot be bound to a keyword.
    // ForMode calls it for a FOR that follows a table name.
    void TableForClause(QStringView& currentToken, TProcessedMode& Processed);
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
    void NextAndDispatch(QStringView buffer, TProcessedMode& Processed, QStringView& currentToken);
    void NextRaw(TProcessedMode& Processed, QStringView& currentToken);
    // The same step as NextAndDispatch, with the arguments in the order the handlers use. A
    // keyword's handler may run to its end inside this call, so on return the token and the mode
    // can belong to a point much further on in the script.
    void Read(QStringView buffer, TProcessedMode& Processed, QStringView& currentToken) {
        NextAndDispatch(buffer, Processed, currentToken);
    }
    // Takes no mode, so it cannot end or skip anything in the caller's loop. Handlers use it to
    // step over words such as an alias or an opening bracket that are not to be treated as
    // keywords.
    void ReadRaw(QStringView& currentToken);
    // On return the token is the one after the name, which is why callers test it at once for a
    // comma, AS or a bracket, and Processed may already be pmEnd. Kind is a TNameKind; nkNone
    // reads a name without listing it.
    void ReadName(TProcessedMode& Processed, QStringView& currentToken, int Kind);
    bool IsMethodCall(QStringView Name) const;
    bool IsBuiltInType(QStringView Name) const { return DependText::IsBuiltInType(Name, FCvtFrom); }
    // The text alone is not enough, because handlers also hand back a "," for other tokens:
    // HavingMode does so for its keyword and OpenBracket for the bracket after a table's name.
    // Only the state tells a separator from these.
    bool RealComma(QStringView token) const { return FCurTokenState == tsRealComma && token == u","; }
    // The construct markers a handler keeps while it reads, as small ids: the newest is tested on nearly every token.
    enum TMarker : quint8 {
        mkBegin,
        mkBlank,
        mkCase,
        // Also set by FirstNameThenColumns, so a bracket inside CONVERT is treated like one inside
        // CAST.
        mkCast,
        mkCheck,
        mkCollate,
        mkColumn,
        mkComputed,
        mkConstraint,
        mkContent,
        mkCreate,
        mkDataTypeDetail,
        mkDeclare,
        mkDeclareInit,
        mkDefault,
        mkDelete,
        // Set by DeleteMode when the target is named without a FROM. FromMode and IntoMode look
        // for it to keep the DELETE going after their own clause.
        mkDeleteFrom,
        mkExec,
        mkFetch,
        mkForceSeek,
        mkFrom,
        mkFulltext,
        mkFunc,
        mkFunction,
        mkGenerated,
        mkGoto,
        mkHistory,
        mkIndex,
        mkInsert,
        mkInto,
        mkMasked,
        mkMatched,
        mkMerge,
        mkNext,
        mkOpenDataSource,
        mkOpenDs,
        mkOpenQuery,
        mkOption,
        mkOver,
        mkParams,
        mkPivot,
        mkPrimary,
        // Lies above mkProcedure while the body is read, so tests for mkProcedure as the newest
        // marker match in the header only.
        mkProcBody,
        mkProcedure,
        mkReferences,
        mkReturns,
        mkSelect,
        mkSequence,
        mkSet,
        mkSubItem,
        mkSynonym,
        mkSysFunction,
        mkTable,
        mkTop,
        mkTrigger,
        mkTriggerAction,
        mkUdt,
        mkUpdate,
        mkValue,
        mkValues,
        mkView,
        mkWith
    };
    // Tests the construct directly around the token; an empty stack gives false.
    bool Newest(TMarker m) const { return !FMarks.empty() && FMarks.back() == m; }
    // Searches the whole stack, for constructs that may lie several levels further out.
    bool Marked(TMarker m) const { return std::find(FMarks.rbegin(), FMarks.rend(), m) != FMarks.rend(); }
    // Looks at the given number of newest entries, or at all of them if the stack is shorter, so
    // the iterators stay inside it. With 2, mkOver is found in [mkSelect, mkOver, mkFunction] but
    // not in [mkOver, mkSelect, mkFunction].
    bool MarkedWithin(TMarker m, size_t newest) const {
        return std::find(FMarks.rbegin(), FMarks.rbegin() + std::min(newest, FMarks.size()), m) !=
               FMarks.rbegin() + std::min(newest, FMarks.size());
    }
    void Mark(TMarker m) { FMarks.push_back(m); }
    // Removes the newest entry of the marker.
    void Unmark(TMarker m) {
        // Nearly always the newest entry.
        if (!FMarks.empty() && FMarks.back() == m) {
            FMarks.pop_back();
            return;
        }
        // Markers can come off out of order. At the end of a procedure the stack may hold
        // [mkCreate, mkProcedure, mkProcBody] when mkProcedure is to go. The reverse iterator then
        // stands on index 1, and next(it).base() is the forward iterator to that same element,
        // while it.base() would be mkProcBody. A marker that is not there changes nothing.
        const auto it = std::find(FMarks.rbegin(), FMarks.rend(), m);
        if (it != FMarks.rend()) FMarks.erase(std::next(it).base());
    }
    // Keeps a marker while a handler runs, also when the pass fails inside it.
    class TMark {
    public:
        // The marker goes on before the handler's first read, so the handlers that run inside that
        // read already see it.
        TMark(TDependencyExtract2& owner, TMarker m) : FOwner(owner), FMarker(m) { owner.Mark(m); }
        ~TMark() { Pop(); }
        // Takes the marker off early. FActive turns the destructor's later call into a no-op;
        // without it, Unmark would remove the same marker again from an outer handler that still
        // needs it.
        void Pop() {
            if (FActive) FOwner.Unmark(FMarker);
            FActive = false;
        }
        // A copy would take the marker off twice, the second time from an outer construct of the
        // same kind.
        TMark(const TMark&) = delete;
        TMark& operator=(const TMark&) = delete;

    private:
        TDependencyExtract2& FOwner;
        TMarker FMarker;
        bool FActive = true;
    };

    // Record a name unless the list holds it already; the text is copied only for a new entry.
    void AddColumn(QStringView Name);
    void AddTable(QStringView Name);
    void AddFunction(QStringView Name);
    void AddDataType(QStringView Name);
    void AddIndex(QStringView Name);
    // Name without quotes: Name itself when it holds none, else the text in FPlain.
    QStringView Plain(QStringView Name);
    bool IsTypeToken(QStringView Token) const;
    bool MetBefore(int Kind, QStringView Name);

    void DataTypeDetail(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    // Holds marker for the whole loop and records each name that arrives with pmCheck as kind.
    // stopAtRealComma ends the loop at a separator that belongs to the list around it.
    void NameLoop(TMarker marker, int kind, QStringView buffer, QStringView& currentToken, TProcessedMode& Processed,
                  bool stopAtRealComma = false);
    void SkipLoop(TMarker marker, QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    // Reads the header of a CREATE/ALTER; returns after the own name with the token of the handler's own step.
    template <class AfterName>
    void HeaderLoop(TMarker marker, QStringView buffer, QStringView& currentToken, TProcessedMode& Processed,
                    AfterName afterName);
    void ListLoop(TMarker marker, int kind, QStringView buffer, QStringView& currentToken, TProcessedMode& Processed);
    // INSERT, UPDATE and MERGE: the first name is the target table, later names are columns.
    void TargetStatement(TMarker marker, bool matched, QStringView buffer, QStringView& currentToken,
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
    TSQLTokenizer* FLexer = nullptr; // FLex's tokenizer while a pass runs
    DependText::TSeenNames FSeenColumns, FSeenTables, FSeenFunctions, FSeenDataTypes, FSeenIndexes;
    // The names ReadName builds, one per nesting level; each stays in place while deeper ones are added.
    struct TNameBuffer {
        std::vector<char16_t> Text; // grows, never shrinks: Size is the name's length
        size_t Size = 0;
        // Name parts are a few characters: a plain loop costs less than a call.
        [[gnu::always_inline]] void Append(QStringView part) {
            const size_t n = size_t(part.size());
            // Takes twice the length needed, so a growing name is seldom moved again: with 60
            // units used, 10 more need 70, which is past the first 64, and give 140. Growing moves
            // the text, so views taken earlier with View become invalid.
            if (Size + n > Text.size()) Text.resize(std::max<size_t>(64, (Size + n) * 2));
            const char16_t* in = part.utf16();
            char16_t* out = Text.data() + Size;
            for (size_t i = 0; i < n; ++i)
                out[i] = in[i];
            Size += n;
        }
        // Covers the first Size units only; what lies beyond may be left from a longer name. The
        // view holds until an Append makes Text grow.
        QStringView View() const { return QStringView(Text.data(), qsizetype(Size)); }
    };
    std::vector<std::unique_ptr<TNameBuffer>> FNames;
    size_t FNameDepth = 0;
    // One buffer shared by the calls of Plain: a view that points here can be overwritten by the
    // next call, so a caller that needs the text longer has to copy it.
    QString FPlain;
    static constexpr size_t RecentSlots = 64;
    static constexpr size_t MaxRecentName = 30; // longer names are looked up each time
    struct TRecentName {
        // Length in UTF-16 units, 0 to begin with; the limit of 30 fits the byte. Text has no
        // initial value, so no more than its first Size units may be read.
        quint8 Size = 0;
        std::array<char16_t, MaxRecentName> Text;
    };
    // There are rows for kinds 0 to 4 (nkIndex). nkNone is 6 and must not be used as an index
    // here. The slots lie inside the object: at 62 bytes each they take 5 * 64 * 62 = 19840 bytes,
    // which counts when an extractor is placed on a stack.
    std::array<std::array<TRecentName, RecentSlots>, nkIndex + 1> FRecent; // the texts last recorded, by kind and hash
    const DependText::TKeywordTable<bool>* FTypes = nullptr;
    TCvtType FCvtFrom = ctSqlSvr;
    TTokenState FCurTokenState = tsIgnoreToken;
    // True while SystemFunction reads the token after the function's word, which is kept in
    // FSysFuncName.
    bool FActiveSysFunc = false;
    QString FSysFuncName;
    // While set, a FOR under mkFrom belongs to the table just read, and BlankMode leaves its word
    // alone.
    bool FFromName = false;
    // ColumnType returns as soon as this is set, without reading a further name as the column's
    // type.
    bool FFoundSysType = false;
    char16_t FToken = 0;
    // The handlers' loops end on this when a construct is left open at the end of the script; a
    // new loop has to test it too.
    bool FEOF = false;
    bool FEndToken = false;      // the token NextWord read is ";", ")", GO or END
    std::vector<TMarker> FMarks; // the newest last
    QString FHeld;               // a token that straddled a refill of the tokenizer's buffer
    const TTable* FTable = nullptr;
};
