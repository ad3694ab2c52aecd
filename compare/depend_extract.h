#pragma once

#include "core/base/errors.h"
#include "core/sql/base_dependency_extract.h"
#include "schema/mapper/map_parser.h"

#include <QStringView>

#include <algorithm>
#include <array>
#include <memory>
#include <utility>
#include <vector>

class QBuffer;
class TSQLTokenizer;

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

// What the next meaningful token is; its text goes to Token ("," for an operator, empty for a literal or an
// @variable, the no-token character at the end).
enum TTokenClass { tcEnd, tcVariable, tcLiteral, tcName, tcComma, tcOperator };
// Skips blanks, comments and "$"; reuses Kind instead of reading when ReuseKind is set.
TTokenClass ReadMeaningfulToken(TSQLTokenizer* lex, QString& Token, char16_t& Kind, bool ReuseKind,
                                bool NullIsOperator);
const std::vector<const char*>& CommonSystemFunctions();
// The operators that read as a list separator; WithNull adds NULL (the tokenizer-based extractor).
bool IsOperator(QStringView token, bool withNull);
// True for an empty name and for the built-in data types of the dialect; quotes are ignored.
bool IsBuiltInType(QStringView name, TCvtType cvt);
// The same for a word token, which holds no quote: no scan for one.
bool IsBuiltInWord(QStringView word, TCvtType cvt);
QString StripQuotes(QStringView name);
// Shares Name's text when it holds no quote.
QString StripQuotes(const QString& name);
// The names a pass has recorded in one result list, folded: a look-up before each add without scanning the list.
class TSeenNames {
public:
    // Adds Name to List unless it holds it already (ignoring case): the form met first stays.
    void Add(TStringList& list, const QString& name);
    void Clear();

private:
    // An open-addressing set over one character store: a name costs no allocation of its own.
    bool Insert(QStringView folded);
    void Grow();
    struct TKey {
        size_t Hash;
        qsizetype Offset, Size;
    };
    std::vector<char16_t> FChars;
    std::vector<TKey> FKeys;
    std::vector<qint32> FSlots; // index + 1 into FKeys, 0 for a free slot; a power of two long
    QString FKey;               // the folded form of the name being added
};
bool EndsWithText(QStringView text, QStringView suffix);
// Puts Name folded as QString::toCaseFolded does into Into; ASCII names reuse Into's buffer.
void FoldName(QString& Into, const QString& Name);
// A one-character token, compared without measuring a literal.
inline bool IsSymbol(const QString& token, char16_t c) {
    return token.size() == 1 && token[0] == c;
}
// The shared text of a one-character ASCII token.
const QString& SingleCharToken(char16_t c);
// Copies the tokenizer's current token into Token, reusing Token's buffer when no one else holds it.
void AssignToken(QString& Token, const TSQLTokenizer& lex);
// Puts Chars into Token the same way: a token read stays in one buffer for the whole pass.
void SetToken(QString& Token, QStringView chars);
inline void SetToken(QString& Token, char16_t c) {
    SetToken(Token, QStringView(&c, 1));
}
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
// One borrowed buffer, given back when the handler leaves, also through an exception.
class TScratch {
public:
    explicit TScratch(TScratchPool& pool) : Text(pool.Take()), FPool(pool) {}
    ~TScratch() { FPool.Give(Text); }
    TScratch(const TScratch&) = delete;
    TScratch& operator=(const TScratch&) = delete;

    QString Text;

private:
    TScratchPool& FPool;
};

// The sorted keyword table of one extractor class: built once, shared read-only by every instance and thread.
// A look-up folds A-Z and probes a hash of the keywords once.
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
        FLengths.fill(0);
        FSeconds.fill(0);
        // The sorted words side by side in one block: a search touches no string of its own.
        FText.clear();
        FKeys.clear();
        for (const TEntry& e : FEntries) {
            FKeys.push_back({quint32(FText.size()), quint32(e.Word.size())});
            const QStringView w(e.Word);
            FText.insert(FText.end(), w.utf16(), w.utf16() + w.size());
        }
        size_t room = 16;
        while (room < FEntries.size() * 4)
            room *= 2;
        FSlots.assign(room, 0);
        for (size_t i = FEntries.size(); i-- > 0;) {
            const QString& w = FEntries[i].Word;
            const char16_t c = w[0].unicode();
            if (c >= 128 || w.size() > MaxLen) continue;
            FLengths[c] |= quint64(1) << w.size();
            if (w.size() > 1) FSeconds[c] |= quint64(1) << (w[1].unicode() & 63);
            size_t h = Hash(QStringView(w)) & (room - 1);
            while (FSlots[h] != 0)
                h = (h + 1) & (room - 1);
            FSlots[h] = qint32(i) + 1;
        }
    }
    bool Contains(QStringView word) const { return bool(Find(word)); }
    // Keywords are ASCII, so longer or non-ASCII tokens never match.
    Handler Find(QStringView word) const {
        const qsizetype n = word.size();
        if (n == 0 || n > MaxLen) return Handler{};
        const char16_t* w = word.utf16();
        const char16_t first = Fold(w[0]);
        // Most tokens are names: no keyword of that first letter has their length or their second letter.
        if (first >= 128 || !(FLengths[first] & (quint64(1) << n))) return Handler{};
        if (n > 1 && !(FSeconds[first] & (quint64(1) << (Fold(w[1]) & 63)))) return Handler{};
        char16_t folded[MaxLen];
        for (qsizetype i = 0; i < n; ++i)
            folded[i] = Fold(w[i]);
        // One probe in a table at most a quarter full, and one comparison, for most words.
        const size_t mask = FSlots.size() - 1;
        for (size_t h = Hash(QStringView(folded, n)) & mask; FSlots[h] != 0; h = (h + 1) & mask) {
            const size_t e = size_t(FSlots[h] - 1);
            const TKey& k = FKeys[e];
            if (k.Size == quint32(n) && std::equal(folded, folded + n, FText.data() + k.Offset))
                return FEntries[e].Call;
        }
        return Handler{};
    }
    int Count() const { return int(FEntries.size()); }

private:
    static constexpr qsizetype MaxLen = 48;
    static char16_t Fold(char16_t c) { return c >= 'A' && c <= 'Z' ? char16_t(c + 32) : c; }
    static size_t Hash(QStringView w) {
        size_t h = 14695981039346656037ull; // FNV-1a over the folded word
        const char16_t* c = w.utf16();
        for (qsizetype i = 0; i < w.size(); ++i)
            h = (h ^ c[i]) * 1099511628211ull;
        return h ^ (h >> 29);
    }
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
        quint32 Offset, Size;
    };
    std::vector<TEntry> FEntries;
    std::vector<char16_t> FText;
    std::vector<TKey> FKeys;             // FEntries' words in FText
    std::vector<qint32> FSlots;          // index + 1 into FEntries, 0 for a free slot; a power of two long
    std::array<quint64, 128> FLengths{}; // bit n: a keyword of length n starts with that character
    std::array<quint64, 128> FSeconds{}; // bit c & 63: a keyword starting with that character has c second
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

// Keeps a marker on the stack while a handler runs, also when the pass fails inside it.
class TPush {
public:
    TPush(TPoplistMgr& stack, const QString& keyword, TCurrentMode mode = cmNone) : FStack(stack), FKeyword(keyword) {
        stack.PopOn(keyword, mode, -1);
    }
    ~TPush() { Pop(); }
    void Pop() {
        if (FActive) FStack.PopOff(FKeyword);
        FActive = false;
    }
    TPush(const TPush&) = delete;
    TPush& operator=(const TPush&) = delete;

private:
    TPoplistMgr& FStack;
    QString FKeyword;
    bool FActive = true;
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
    using THandler = void (TDependencyExtract::*)(const QString& buffer, QString& currentToken,
                                                  TProcessedMode& Processed);
    using TTable = DependText::TKeywordTable<THandler>;

    static constexpr int MaxStackDepth = 1500;

    explicit TDependencyExtract(TCvtType CvtFrom = ctSqlSvr);
    ~TDependencyExtract() override;

    bool LoadReservedWords() override;
    bool ProcessObject(bool QuoteIdentifier, const QString& Script) override;
    // The keyword table this instance dispatches through.
    const TTable* KeywordTable() const { return FTable; }

    // Handlers, bound by the keyword table; a subclass that overrides one replaces it for all its keywords.
    virtual void AsMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    virtual void BeginMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    virtual void CaseMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    virtual void CastFunction(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    virtual void CommaMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    virtual void ConvertFunction(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    virtual void CreateAlterMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    virtual void CreateFunctionMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    virtual void CursorMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    virtual void DeclareFunction(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    virtual void DeleteMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    virtual void DropMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    virtual void ExecMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    virtual void FetchMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    virtual void ForMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    virtual void ForceSeekMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    virtual void FromMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    virtual void FunctionMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    virtual void GroupMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    virtual void HistoryTable(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    virtual void IgnoreToken(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    virtual void IndexMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    virtual void InsertMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    virtual void MatchMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    virtual void MergeMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    virtual void NextValue(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    virtual void OnMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    virtual void OpenQueryMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    virtual void OptionMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    virtual void OrderMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    virtual void ProcedureMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    virtual void RowValue(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    virtual void SecurityMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    virtual void SelectMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    virtual void SetMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    virtual void StartValue(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    virtual void SystemFunction(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    virtual void TableMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    virtual void TopMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    virtual void TriggerMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    virtual void TruncateMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    virtual void UDTMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    virtual void UnderMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    virtual void UnionMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    virtual void UpdateMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    virtual void ValueNext(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    virtual void ViewMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    virtual void WhereMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);
    virtual void WithMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed);

    // The table of this class, built on first use.
    static const TTable& StandardTable();

protected:
    // Binds the table a subclass builds (once) in its own LoadReservedWords.
    void BindTable(const TTable* table) { FTable = table; }
    static void FillStandardTable(TTable& table);

    void NextWord(QString& Token);
    void NextAndDispatch(const QString& buffer, TProcessedMode& Processed, bool NoDispatch, QString& currentToken);
    void Read(const QString& buffer, TProcessedMode& Processed, QString& currentToken) {
        NextAndDispatch(buffer, Processed, false, currentToken);
    }
    // INSERT, UPDATE and DELETE: the name after the keyword (or after INTO) is the target table.
    void TargetStatement(const QString& marker, TCurrentMode mode, bool updateOf, QString& currentToken,
                         TProcessedMode& Processed);
    // A bracketed construct whose contents are not recorded: OPENQUERY(...), OPTION(...).
    void SkipBracketed(const QString& marker, TCurrentMode mode, QString& currentToken, TProcessedMode& Processed);
    // Reads to the end of the construct, recording what nested handlers find.
    void SkipToEnd(const QString& marker, TCurrentMode mode, QString& currentToken, TProcessedMode& Processed);
    // The header of a procedure or trigger up to its AS, with the parameter list.
    void RoutineHeader(const QString& marker, bool resetTable, QString& currentToken, TProcessedMode& Processed);
    THandler FindHandler(QStringView Word) const { return FTable ? FTable->Find(Word) : nullptr; }
    static bool AppendNamePart(QString& Name, const QString& Token);
    // A name followed by its type (a variable, a column, an attribute): words extend the name while it goes on,
    // then the type; a "." joins the type once it has begun.
    struct TNameThenType {
        QString Name, Type;
        bool NameMore = true, TypeMore = true;
        void Restart() {
            Name.clear();
            Type.clear();
            NameMore = TypeMore = true;
        }
        void Dot() {
            if (!Type.isEmpty()) {
                Type += u'.';
                Name.clear();
                TypeMore = true;
            } else {
                Name += u'.';
                NameMore = true;
            }
        }
        void Word(const QString& token) {
            if (NameMore) {
                NameMore = AppendNamePart(Name, token);
            } else if (TypeMore) {
                Name.clear();
                TypeMore = AppendNamePart(Type, token);
            }
        }
    };
    // Pops the newest entry when it is Keyword (an end token the caller consumed).
    bool PopIfNewest(const QString& Keyword);
    // At an end: a ")" that closes a "(" pushed by the handler pops both.
    bool PopNestedBracket();

    void AddTable(const QString& Name);
    void AddFunction(const QString& Name);
    void AddDataType(const QString& Name);
    void AddIndex(const QString& Name);
    void AddColumn(const QString&) {}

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

private:
    const TTable* FTable = nullptr;
};
