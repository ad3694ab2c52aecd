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

// A word compare by the extractors' own folding.
inline bool Is(QStringView token, QStringView word) {
    return SameWord(token, word);
}

inline bool IsAscii(QStringView text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 128; });
}

} // namespace DependText
