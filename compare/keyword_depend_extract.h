#pragma once

#include "compare/depend_text.h"

enum TProcessedMode { pmCheck, pmFunction, pmContinue, pmBreak, pmTable };

// The keyword-driven extractor: each keyword is bound to a handler that reads its construct, records the
// names it finds and hands the rest back. One instance serves one definition on one thread.
class TDependencyExtract : public TBaseDependencyExtract {
    Q_GADGET
    ZELVO_CLASS(TDependencyExtract)

public:
    // A handler reads on from the current token (FTok); Buffer is the name its caller has built so far.
    using THandler = void (TDependencyExtract::*)(QStringView buffer, TProcessedMode& Processed);
    using TTable = DependText::TKeywordTable<THandler>;

    static constexpr int MaxStackDepth = 1500;

    explicit TDependencyExtract(TCvtType CvtFrom = ctSqlSvr);
    ~TDependencyExtract() override;

    bool LoadReservedWords() override;
    bool ProcessObject(bool QuoteIdentifier, const QString& Script) override;
    // The keyword table this instance dispatches through.
    const TTable* KeywordTable() const { return FTable; }

    // Handlers, bound by the keyword table; a subclass that overrides one replaces it for all its keywords.
    virtual void AsMode(QStringView buffer, TProcessedMode& Processed);
    virtual void BeginMode(QStringView buffer, TProcessedMode& Processed);
    virtual void CaseMode(QStringView buffer, TProcessedMode& Processed);
    virtual void CastFunction(QStringView buffer, TProcessedMode& Processed);
    virtual void CommaMode(QStringView buffer, TProcessedMode& Processed);
    virtual void ConvertFunction(QStringView buffer, TProcessedMode& Processed);
    virtual void CreateAlterMode(QStringView buffer, TProcessedMode& Processed);
    virtual void CreateFunctionMode(QStringView buffer, TProcessedMode& Processed);
    virtual void CursorMode(QStringView buffer, TProcessedMode& Processed);
    virtual void DeclareFunction(QStringView buffer, TProcessedMode& Processed);
    virtual void DeleteMode(QStringView buffer, TProcessedMode& Processed);
    virtual void DropMode(QStringView buffer, TProcessedMode& Processed);
    virtual void ExecMode(QStringView buffer, TProcessedMode& Processed);
    virtual void FetchMode(QStringView buffer, TProcessedMode& Processed);
    virtual void ForMode(QStringView buffer, TProcessedMode& Processed);
    virtual void ForceSeekMode(QStringView buffer, TProcessedMode& Processed);
    virtual void FromMode(QStringView buffer, TProcessedMode& Processed);
    virtual void FunctionMode(QStringView buffer, TProcessedMode& Processed);
    virtual void GroupMode(QStringView buffer, TProcessedMode& Processed);
    virtual void HistoryTable(QStringView buffer, TProcessedMode& Processed);
    virtual void IgnoreToken(QStringView buffer, TProcessedMode& Processed);
    virtual void IndexMode(QStringView buffer, TProcessedMode& Processed);
    virtual void InsertMode(QStringView buffer, TProcessedMode& Processed);
    virtual void MatchMode(QStringView buffer, TProcessedMode& Processed);
    virtual void MergeMode(QStringView buffer, TProcessedMode& Processed);
    virtual void NextValue(QStringView buffer, TProcessedMode& Processed);
    virtual void OnMode(QStringView buffer, TProcessedMode& Processed);
    virtual void OpenQueryMode(QStringView buffer, TProcessedMode& Processed);
    virtual void OptionMode(QStringView buffer, TProcessedMode& Processed);
    virtual void OrderMode(QStringView buffer, TProcessedMode& Processed);
    virtual void ProcedureMode(QStringView buffer, TProcessedMode& Processed);
    virtual void RowValue(QStringView buffer, TProcessedMode& Processed);
    virtual void SecurityMode(QStringView buffer, TProcessedMode& Processed);
    virtual void SelectMode(QStringView buffer, TProcessedMode& Processed);
    virtual void SetMode(QStringView buffer, TProcessedMode& Processed);
    virtual void StartValue(QStringView buffer, TProcessedMode& Processed);
    virtual void SystemFunction(QStringView buffer, TProcessedMode& Processed);
    virtual void TableMode(QStringView buffer, TProcessedMode& Processed);
    virtual void TopMode(QStringView buffer, TProcessedMode& Processed);
    virtual void TriggerMode(QStringView buffer, TProcessedMode& Processed);
    virtual void TruncateMode(QStringView buffer, TProcessedMode& Processed);
    virtual void UDTMode(QStringView buffer, TProcessedMode& Processed);
    virtual void UnderMode(QStringView buffer, TProcessedMode& Processed);
    virtual void UnionMode(QStringView buffer, TProcessedMode& Processed);
    virtual void UpdateMode(QStringView buffer, TProcessedMode& Processed);
    virtual void ValueNext(QStringView buffer, TProcessedMode& Processed);
    virtual void ViewMode(QStringView buffer, TProcessedMode& Processed);
    virtual void WhereMode(QStringView buffer, TProcessedMode& Processed);
    virtual void WithMode(QStringView buffer, TProcessedMode& Processed);

    // The table of this class, built on first use.
    static const TTable& StandardTable();

protected:
    // The words handlers test, as small ids: the reader looks each token up once.
    enum TWordId : quint8 {
        wNone,
        wAll,
        wAs,
        wBegin,
        wBy,
        wDatabase,
        wEnd,
        wFrom,
        wFunction,
        wGo,
        wIf,
        wInto,
        wIs,
        wOf,
        wOn,
        wOutput,
        wPercent,
        wPolicy,
        wProc,
        wProcedure,
        wReadonly,
        wSecurity,
        wSelect,
        wServer,
        wSource,
        wTable,
        wTarget,
        wTies,
        wTrigger,
        wType,
        wUnder,
        wView,
        wWith,
        wOracleAttribute, // a built-in type that ends an attribute of an Oracle object type
    };
    // Marker keywords as small ids; a marker that is none of them is kept as text (mkOther).
    enum TMarkId : quint8 {
        mkOther,
        mkEof,
        mkSemicolon,
        mkClose,
        mkGo,
        mkEnd,
        mkOpen,
        mkBegin,
        mkCast,
        mkConvert,
        mkCreate,
        mkCursor,
        mkDeclare,
        mkDelete,
        mkDrop,
        mkExec,
        mkFetch,
        mkFor,
        mkForceSeek,
        mkFrom,
        mkFunction,
        mkIndex,
        mkInsert,
        mkJoin,
        mkMerge,
        mkNext,
        mkOpenQuery,
        mkOption,
        mkProc,
        mkProcedure,
        mkRow,
        mkSecurity,
        mkSelect,
        mkStartTable,
        mkSystemFunc,
        mkTable,
        mkTop,
        mkTrigger,
        mkTruncate,
        mkType,
        mkUdt,
        mkUnion,
        mkUpdate,
        mkValue,
        mkView,
        mkWith,
        mkCount
    };
    // What the reader knows of a token: one entry per word or character, shared by every token that is it.
    struct TTokenInfo {
        THandler Handler = nullptr;
        TWordId Word = wNone;
        TMarkId EndMark = mkOther; // ";", ")", GO or END: the marker it pushes
        char16_t Sym = 0;          // the character of a one-character token
        bool Operator = false;     // read as ","
    };
    static const TTokenInfo NoInfo;
    // The current token, classified once when read. Text lies in the definition (Source) or is a shared
    // literal: "," for an operator, the no-token character at the end, empty for a literal or an @variable.
    struct TToken {
        QStringView Text;
        const TTokenInfo* Info = &NoInfo;
        bool Source = false;
        THandler Handler() const { return Info->Handler; }
        TWordId Word() const { return Info->Word; }
        TMarkId EndMark() const { return Info->EndMark; }
        bool End() const { return Info->EndMark != mkOther; }
        bool Is(char16_t c) const { return Info->Sym == c; }
        bool EndsWithDot() const { return !Text.isEmpty() && Text.back() == u'.'; }
    };
    class TWordTable;

    // A name being built from tokens: while they follow each other in the definition it is a view of it,
    // otherwise it is copied into a buffer borrowed from the pool.
    class TNameText {
    public:
        explicit TNameText(DependText::TScratchPool& pool) : FPool(pool) {}
        ~TNameText() {
            if (FHasBuffer) FPool.Give(FText);
        }
        TNameText(const TNameText&) = delete;
        TNameText& operator=(const TNameText&) = delete;

        QStringView View() const { return FOwn ? QStringView(FText) : QStringView(FBegin, FEnd); }
        bool IsEmpty() const { return FOwn ? FText.isEmpty() : FBegin == FEnd; }
        void Clear() {
            FBegin = FEnd = nullptr;
            FOwn = false;
        }
        void Append(const TToken& t) { Append(t.Text, t.Source); }
        void Append(QStringView s, bool source) {
            if (s.isEmpty()) return;
            if (!FOwn && source) {
                if (FBegin == FEnd) {
                    FBegin = s.utf16();
                    FEnd = FBegin + s.size();
                    return;
                }
                if (s.utf16() == FEnd) {
                    FEnd += s.size();
                    return;
                }
            }
            AppendCopy(s);
        }
        void Assign(const TToken& t) {
            Clear();
            Append(t);
        }

    private:
        void AppendCopy(QStringView s);
        const char16_t* FBegin = nullptr;
        const char16_t* FEnd = nullptr;
        QString FText;
        bool FOwn = false, FHasBuffer = false;
        DependText::TScratchPool& FPool;
    };

    // Binds the table a subclass builds (once) in its own LoadReservedWords.
    void BindTable(const TTable* table);
    static void FillStandardTable(TTable& table);

    void NextWord();
    void NextAndDispatch(QStringView buffer, TProcessedMode& Processed, bool NoDispatch) {
        NextWord();
        if (FEOF || FTok.End())
            AtEnd();
        else if (FTok.Handler() && !NoDispatch)
            Dispatch(buffer, Processed);
    }
    void Read(QStringView buffer, TProcessedMode& Processed) { NextAndDispatch(buffer, Processed, false); }
    void Read(const TNameText& buffer, TProcessedMode& Processed) { NextAndDispatch(buffer.View(), Processed, false); }
    // The end of the text or of a construct: flagged, and its marker pushed.
    void AtEnd();
    void Dispatch(QStringView buffer, TProcessedMode& Processed);
    // Sets the current token to a shared one-character text (",") or to nothing.
    void SetTokenComma();
    void SetTokenEmpty();
    // INSERT, UPDATE and DELETE: the name after the keyword (or after INTO) is the target table.
    void TargetStatement(TMarkId marker, TCurrentMode mode, bool updateOf, TProcessedMode& Processed);
    // A bracketed construct whose contents are not recorded: OPENQUERY(...), OPTION(...).
    void SkipBracketed(TMarkId marker, TCurrentMode mode, TProcessedMode& Processed);
    // Reads to the end of the construct, recording what nested handlers find.
    void SkipToEnd(TMarkId marker, TCurrentMode mode, TProcessedMode& Processed);
    // The header of a procedure or trigger up to its AS, with the parameter list.
    void RoutineHeader(QStringView marker, bool resetTable, TProcessedMode& Processed);
    bool AppendNamePart(TNameText& Name) const {
        Name.Append(FTok);
        return FTok.EndsWithDot();
    }
    // A name followed by its type (a variable, a column, an attribute): words extend the name while it goes on,
    // then the type; a "." joins the type once it has begun.
    struct TNameThenType {
        explicit TNameThenType(DependText::TScratchPool& pool) : Name(pool), Type(pool) {}
        TNameText Name, Type;
        bool NameMore = true, TypeMore = true;
        void Restart() {
            Name.Clear();
            Type.Clear();
            NameMore = TypeMore = true;
        }
        void Dot(const TToken& dot) {
            if (!Type.IsEmpty()) {
                Type.Append(dot);
                Name.Clear();
                TypeMore = true;
            } else {
                Name.Append(dot);
                NameMore = true;
            }
        }
        void Word(const TToken& token) {
            if (NameMore) {
                Name.Append(token);
                NameMore = token.EndsWithDot();
            } else if (TypeMore) {
                Name.Clear();
                Type.Append(token);
                TypeMore = token.EndsWithDot();
            }
        }
    };

    // ---- the marker stack (the pop list's entries while a pass runs) ----
    struct TMark {
        TMarkId Id;
        quint8 Mode;
        qint32 Text; // mkOther: index into FMarkTexts
    };
    void Push(TMarkId id, TCurrentMode mode = cmNone) { FMarks.push_back({id, quint8(mode), -1}); }
    // Pushes a marker given as text (lower-cased as the pop list does).
    void PushText(QStringView keyword, TCurrentMode mode);
    // Removes the newest entry of that marker.
    bool Pop(TMarkId id) {
        for (size_t i = FMarks.size(); i-- > 0;)
            if (FMarks[i].Id == id) {
                FMarks.erase(FMarks.begin() + qsizetype(i));
                return true;
            }
        return false;
    }
    bool PopText(QStringView keyword);
    bool InStack(TMarkId id) const {
        for (size_t i = FMarks.size(); i-- > 0;)
            if (FMarks[i].Id == id) return true;
        return false;
    }
    bool IsNewest(TMarkId id) const { return !FMarks.empty() && FMarks.back().Id == id; }
    TCurrentMode CurrentMode() const { return FMarks.empty() ? cmNone : TCurrentMode(FMarks.back().Mode); }
    QStringView MarkText(const TMark& m) const;
    // Pops the newest entry when it is the marker (an end token the caller consumed).
    bool PopIfNewest(TMarkId id) {
        if (!IsNewest(id)) return false;
        FMarks.pop_back();
        return true;
    }
    // The same for the current token read as a marker, lower-cased as the token's text.
    void PopIfNewestToken();
    // At an end: a ")" that closes a "(" pushed by the handler pops both.
    bool PopNestedBracket();
    // Keeps a marker on the stack while a handler runs, also when the pass fails inside it.
    class TMarkGuard {
    public:
        TMarkGuard(TDependencyExtract& owner, TMarkId id, TCurrentMode mode = cmNone) : FOwner(owner), FId(id) {
            owner.Push(id, mode);
        }
        TMarkGuard(TDependencyExtract& owner, QStringView keyword, TCurrentMode mode) : FOwner(owner) {
            owner.PushText(keyword, mode);
            FId = owner.FMarks.back().Id;
            if (FId == mkOther) FText = owner.FMarkTexts[size_t(owner.FMarks.back().Text)];
        }
        ~TMarkGuard() { Pop(); }
        void Pop() {
            if (!FActive) return;
            FActive = false;
            if (FId == mkOther)
                FOwner.PopText(FText);
            else
                FOwner.TDependencyExtract::Pop(FId);
        }
        TMarkGuard(const TMarkGuard&) = delete;
        TMarkGuard& operator=(const TMarkGuard&) = delete;

    private:
        TDependencyExtract& FOwner;
        TMarkId FId = mkOther;
        QString FText;
        bool FActive = true;
    };

    void AddTable(QStringView Name);
    void AddFunction(QStringView Name);
    void AddDataType(QStringView Name);
    void AddIndex(QStringView Name);
    void AddColumn(QStringView) {}

    std::unique_ptr<DependText::TDependLexer> FLex;
    DependText::TSeenNames FSeenTables, FSeenFunctions, FSeenDataTypes, FSeenIndexes;
    DependText::TScratchPool FScratch;
    TCvtType FCvtFrom = ctSqlSvr;
    char16_t FToken = 0;
    bool FEOF = false;
    bool EndFlagged = false;
    bool skipGetNext = false;
    QString WithTable;
    bool userVariable = false;
    bool asFound = false;
    TToken FTok;

private:
    void ClassifySlow(QStringView text);
    THandler FindHandlerSlow(QStringView text) const;
    // Hands the markers left at the end of a pass to the pop list.
    void KeepMarks();
    const TTable* FTable = nullptr;
    const TWordTable* FWords = nullptr;
    TSQLTokenizer* FLexer = nullptr;
    const char16_t* FBase = nullptr; // the definition's first character after a byte-order mark
    std::vector<TMark> FMarks;
    std::vector<QString> FMarkTexts;
    TTokenInfo FSlowInfo; // the current token's, when ClassifySlow judged it
};
