#pragma once

#include "core/base/errors.h"
#include "core/sql/base_dependency_extract.h"
#include "core/sql/sql_tokenizer.h"
#include "schema/mapper/map_parser.h"

#include <QStringView>

#include <algorithm>
#include <array>
#include <memory>
#include <utility>
#include <vector>

class QBuffer;

// Word lists and recording rules that every dependency extractor shares.
namespace DependText {

inline constexpr char16_t NoToken = 0; // the one-character token text that stands for "no token"

bool SameWordSlow(QStringView a, QStringView b);
// Equal ignoring case, as QString::compare with Qt::CaseInsensitive; ASCII without a call.
inline bool SameWord(QStringView a, QStringView b) {
    const qsizetype n = a.size();
    if (n != b.size()) return false;
    const char16_t* x = a.utf16();
    const char16_t* y = b.utf16();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = x[i], d = y[i];
        if (c == d) continue;
        if (c >= 128 || d >= 128) return SameWordSlow(a.sliced(i), b.sliced(i));
        const char16_t lc = c | 0x20;
        if (lc != (d | 0x20) || lc < 'a' || lc > 'z') return false;
    }
    return true;
}

// ";", ")", GO and END; tested on every token, so most names leave at the length test.
inline bool IsEndToken(QStringView token) {
    const qsizetype n = token.size();
    if (n > 3 || n == 0) return false;
    const char16_t c = token.utf16()[0];
    if (n == 1) return c == u';' || c == u')';
    if (n == 2) return (c | 0x20) == u'g' && (token.utf16()[1] | 0x20) == u'o';
    return SameWord(token, u"end");
}
// The marker an end token pushes: its text in lower case, shared; empty for any other token.
const QString& EndMarker(QStringView token);

// The token kinds every reader steps over, blanks and comments, as case labels: each reader's own switch on the
// kind stays one jump, where a shared skip loop would cost a second test per token.
#define ZELVO_SKIPPED_TOKEN_KINDS                                                                                      \
    case tkWhiteSpace:                                                                                                 \
    case tkLineComment:                                                                                                \
    case tkBlockComment

// The token kinds whose text no extractor reads: literals and system variables.
inline bool IsLiteralKind(char16_t kind) {
    constexpr unsigned literals = 1u << tkString | 1u << tkInteger | 1u << tkFloat | 1u << tkHexNumber |
                                  1u << tkSystemVariable | 1u << tkHexString | 1u << tkNationalString;
    return kind < 32 && (literals >> kind & 1u);
}

const std::vector<const char*>& CommonSystemFunctions();
// The operators that read as a list separator; WithNull adds NULL (the tokenizer-based extractor).
bool IsOperator(QStringView token, bool withNull);
// True for an empty name and for the built-in data types of the dialect; quotes are ignored.
bool IsBuiltInType(QStringView name, TCvtType cvt);
// The same for a word token, which holds no quote: no scan for one.
bool IsBuiltInWord(QStringView word, TCvtType cvt);
QString StripQuotes(QStringView name);
// The names a pass has recorded in one result list, folded: a look-up before each add without scanning the list.
class TSeenNames {
public:
    // Adds Name to List unless it holds it already (ignoring case as FoldName does): the form met first stays.
    // A name met before costs no string at all, a new one is copied once, into the list.
    // Inline: both extractors call it for every name they read.
    void Add(TStringList& list, QStringView name) {
        const qsizetype n = name.size();
        const char16_t* src = name.utf16();
        // ASCII names fold A-Z in a buffer on the stack; any other letter folds the whole name as QString does.
        std::array<char16_t, 64> folded;
        if (n > qsizetype(folded.size())) return AddFolded(list, name);
        quint32 hash = 2166136261u; // FNV-1a: names are short, a call to a stronger hash costs more
        char16_t any = 0;
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = src[i];
            any |= c;
            folded[size_t(i)] = char16_t(c - u'A') < 26 ? char16_t(c + 32) : c;
            hash = (hash ^ folded[size_t(i)]) * 16777619u;
        }
        if (any >= 128) return AddFolded(list, name);
        Insert(list, name, folded.data(), quint32(n), hash);
    }
    void Clear();

private:
    void AddFolded(TStringList& list, QStringView name);
    // Adds Name to List when its folded form is not in the set yet.
    void Insert(TStringList& list, QStringView name, const char16_t* folded, quint32 size, quint32 hash);
    // An open-addressing set over one character store: a name costs no allocation of its own.
    struct TSlot {
        quint32 Hash = 0;
        quint32 Entry = 0; // index + 1 into FEntries, 0 for a free slot
    };
    struct TEntry {
        quint32 Offset, Size;
    };
    std::vector<char16_t> FText; // the folded names side by side, FTextSize of them in use
    size_t FTextSize = 0;
    std::vector<TEntry> FEntries;
    std::vector<TSlot> FSlots = std::vector<TSlot>(256); // a power of two, at most half full
    QString FKey;                                        // the folded form of a name that is not ASCII
};
// Puts Name folded as QString::toCaseFolded does into Into; ASCII names reuse Into's buffer.
void FoldName(QString& Into, const QString& Name);
void FoldName(QString& Into, QStringView Name);
// The shared text of a one-character ASCII token.
const QString& SingleCharToken(char16_t c);
// Puts Chars into Token the same way: a token read stays in one buffer for the whole pass.
void SetToken(QString& Token, QStringView chars);
// Appends Part to a name being built, with room to spare: a name grows a part at a time.
inline void AppendText(QString& text, QStringView part) {
    const qsizetype need = text.size() + part.size() + 1;
    if (!text.isDetached() || text.capacity() < need) text.reserve(std::max<qsizetype>(64, need * 2));
    text.append(part);
}
// Empties Token, keeping its buffer when no one else holds it.
inline void EmptyToken(QString& Token) {
    if (Token.isDetached())
        Token.truncate(0);
    else
        Token = QString();
}

// Spare buffers for the names a handler builds: a nested construct borrows one instead of allocating its own.
class TScratchPool {
public:
    QString Take() {
        if (FFree.empty()) return QString();
        QString text = std::move(FFree.back());
        FFree.pop_back();
        return text;
    }
    // Keeps Text's buffer unless a list shares it or it grew large.
    void Give(QString& text) {
        if (!text.isDetached() || text.capacity() > 1024 || FFree.size() >= 64) return;
        text.truncate(0);
        FFree.push_back(std::move(text));
    }

private:
    std::vector<QString> FFree;
};

// The sorted keyword table of one extractor class: built once, shared read-only by every instance and thread.
// A look-up folds A-Z and compares only the keywords of the word's first letter and length.
template <class Handler> class TKeywordTable {
public:
    void Add(std::initializer_list<const char*> words, Handler h) { Add(std::vector<const char*>(words), h); }
    void Add(const std::vector<const char*>& words, Handler h) {
        for (const char* w : words)
            FEntries.push_back({QString::fromLatin1(w).toLower(), h});
    }
    // Sorts once; a keyword added twice keeps its first binding.
    void Sort() {
        std::stable_sort(FEntries.begin(), FEntries.end(),
                         [](const TEntry& a, const TEntry& b) { return Less(a.Word, b.Word); });
        FEntries.erase(std::unique(FEntries.begin(), FEntries.end(),
                                   [](const TEntry& a, const TEntry& b) { return a.Word == b.Word; }),
                       FEntries.end());
        // The words side by side in one block, grouped by first letter and length: a search touches no string.
        std::vector<quint32> order;
        for (size_t i = 0; i < FEntries.size(); ++i) {
            const QString& w = FEntries[i].Word;
            if (w.isEmpty() || w[0].unicode() >= 128 || w.size() > MaxLen) continue;
            order.push_back(quint32(i));
        }
        std::stable_sort(order.begin(), order.end(),
                         [&](quint32 a, quint32 b) { return Key(FEntries[a].Word) < Key(FEntries[b].Word); });
        FRanges.assign(128 * (MaxLen + 1), TRange{});
        FText.clear();
        FKeys.clear();
        for (quint32 i : order) {
            const QStringView w(FEntries[i].Word);
            TRange& r = FRanges[Key(w)];
            if (r.Count == 0) r.First = quint32(FKeys.size());
            ++r.Count;
            if (w.size() > 1) r.Seconds |= quint64(1) << (w[1].unicode() & 63);
            FKeys.push_back({quint32(FText.size()), i});
            FText.insert(FText.end(), w.utf16(), w.utf16() + w.size());
        }
    }
    bool Contains(QStringView word) const { return bool(Find(word)); }
    // Calls F(word, handler) for each entry, in the table's order.
    template <class F> void ForEach(F&& f) const {
        for (const TEntry& e : FEntries)
            f(QStringView(e.Word), e.Call);
    }
    // Keywords are ASCII, so longer or non-ASCII tokens never match.
    Handler Find(QStringView word) const {
        const qsizetype n = word.size();
        if (n == 0 || n > MaxLen || FRanges.empty()) return Handler{};
        const char16_t* w = word.utf16();
        const char16_t first = Fold(w[0]);
        if (first >= 128) return Handler{};
        // Most tokens are names: no keyword of that first letter and length, or none with their second letter.
        const TRange& r = FRanges[size_t(first) * (MaxLen + 1) + size_t(n)];
        if (r.Count == 0 || (n > 1 && !(r.Seconds >> (Fold(w[1]) & 63) & 1))) return Handler{};
        for (quint32 k = r.First; k != r.First + r.Count; ++k) {
            const char16_t* t = FText.data() + FKeys[k].Offset;
            qsizetype i = 1;
            while (i < n && Fold(w[i]) == t[i])
                ++i;
            if (i == n) return FEntries[FKeys[k].Entry].Call;
        }
        return Handler{};
    }
    int Count() const { return int(FEntries.size()); }

private:
    static constexpr qsizetype MaxLen = 48;
    static char16_t Fold(char16_t c) { return c >= 'A' && c <= 'Z' ? char16_t(c + 32) : c; }
    static size_t Key(QStringView w) { return size_t(w[0].unicode()) * (MaxLen + 1) + size_t(w.size()); }
    struct TEntry {
        QString Word;
        Handler Call;
    };
    static int Compare(QStringView a, QStringView b) {
        const qsizetype n = std::min(a.size(), b.size());
        const char16_t* x = a.utf16();
        const char16_t* y = b.utf16();
        for (qsizetype i = 0; i < n; ++i)
            if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
        return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
    }
    static bool Less(const QString& a, const QString& b) { return Compare(a, b) < 0; }
    struct TKey {
        quint32 Offset, Entry; // the word in FText, its index in FEntries
    };
    struct TRange {
        quint32 First = 0, Count = 0; // into FKeys
        quint64 Seconds = 0;          // bit c & 63: a keyword here has c second
    };
    std::vector<TEntry> FEntries;
    std::vector<char16_t> FText;
    std::vector<TKey> FKeys;     // grouped by first letter and length
    std::vector<TRange> FRanges; // by first letter and length
};

// The tokenizer and text stream of one pass; the tokenizer (a large buffer) is reused per thread.
class TDependLexer {
public:
    TDependLexer(const QString& script, TCvtType cvt, bool quoteIdentifier);
    ~TDependLexer();
    TDependLexer(const TDependLexer&) = delete;
    TDependLexer& operator=(const TDependLexer&) = delete;

    TSQLTokenizer* Lex() const { return FLex.get(); }

private:
    std::unique_ptr<QBuffer> FStream;
    std::unique_ptr<TSQLTokenizer> FLex;
};

// Runs one pass and turns any failure into a plain error with the same message; the lists keep what was
// recorded before it.
template <class Pass> bool RunPass(Pass&& pass) {
    try {
        pass();
    } catch (const EZelvoError& e) {
        throw EZelvoError(e.Message());
    } catch (const std::exception& e) {
        throw EZelvoError(QString::fromUtf8(e.what()));
    }
    return true;
}

// Shared with the tokenizer-based extractor
// The built-in data types of the dialect, to look a word up without choosing the set per call.
const TKeywordTable<bool>& BuiltInTypeTable(TCvtType cvt);

} // namespace DependText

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
