/*
 * Reads an SQL definition token by token and collects the tables, functions, data types and
 * indexes it refers to. ProcessObject sets up a pass and loops over the script; NextWord takes
 * each token as a view into that script and classifies it, and Dispatch calls the handler bound to
 * its keyword. Nesting is kept on a stack of marks, which is emptied after each flagged end token.
 * Names go through the Add methods, which strip quotes and drop repeats. A keyword table must be
 * filled, sorted and bound, in that order, before the first token is read.
 */
#include "compare/keyword_depend_extract.h"

#include "core/base/text_rules.h"
#include "core/sql/sql_tokenizer.h"

#include <algorithm>
#include <array>
using namespace DependText;

namespace {

bool HasQuote(QStringView name) {
    for (QChar c : name)
        // Every quote character lies below 'a': letters in lower case pass with one test.
        if (c.unicode() <= u'`' && (c == u'[' || c == u']' || c == u'"' || c == u'`')) return true;
    return false;
}

// Name without its quote characters: the name itself when it holds none, else a copy kept in Store.
QStringView Unquoted(QStringView name, QString& store) {
    if (!HasQuote(name)) return name;
    // The view returned here points into Store, so the caller must keep that string alive and
    // unchanged while it uses the result.
    store = StripQuotes(name);
    return store;
}

} // namespace

// ---- the token reader's word table ----

// Every word a token is looked up for (keywords, the words handlers test, operators, end words) in one
// table: one probe classifies a token.
class TDependencyExtract::TWordTable {
public:
    // Copies the handlers out of Table, which must already be sorted; a keyword added to it later
    // would not be found here.
    explicit TWordTable(const TTable& table);

    // NoInfo when the word is none of them; nullptr when a character of 128 or above leaves the answer to the
    // word compares, which fold such characters too.
    const TTokenInfo* FindWord(const char16_t* w, qsizetype n) const {
        // The word must have at least two characters, as w[1] is read below without a test;
        // NextWord sends one-character tokens to Symbol. The length limit also keeps the shift by
        // n inside 64 bits.
        if (n > MaxLen) return &NoInfo;
        const char16_t c0 = w[0];
        if (c0 >= 128) return nullptr;
        const char16_t f0 = Fold(c0);
        // A first letter below 128 compares as ASCII: most names leave here, as no entry of that letter has
        // their length, or their second letter with it.
        if (!(FLengths[f0] & (quint64(1) << n))) return &NoInfo;
        // Words shorter than ShortLen have a mask for their exact length; longer ones share one
        // mask per first letter, which lets more through but never rejects a stored word.
        const quint64 seconds = n < ShortLen ? FShortSeconds[f0][size_t(n)] : FSeconds[f0];
        // Only the low six bits of the second letter are kept, so 'e' (101) and '%' (37) share bit
        // 37; the full compare below settles such cases. A second letter of 128 or above skips
        // this filter, so that the word can reach the test of any and return nullptr.
        if (w[1] < 128 && !(seconds & (quint64(1) << (Fold(w[1]) & 63)))) return &NoInfo;
        // Folds and hashes in one loop. The result, with the shift mixed in below, must equal what
        // Hash gives for the folded word, or stored words would no longer be found.
        size_t h = HashBasis;
        char16_t any = 0;
        for (qsizetype i = 0; i < n; ++i) {
            any |= w[i];
            h = (h ^ Fold(w[i])) * HashPrime;
        }
        if (any >= 128) return nullptr;
        const size_t mask = FSlots.size() - 1;
        // Linear probing: a free slot ends the search. The constructor leaves at least three
        // quarters of the slots free, so the loop always ends.
        for (h = (h ^ (h >> 29)) & mask; FSlots[h] != 0; h = (h + 1) & mask) {
            const size_t e = size_t(FSlots[h] - 1);
            const TKey& k = FKeys[e];
            if (k.Size != quint32(n)) continue;
            const char16_t* t = FText.data() + k.Offset;
            qsizetype i = 0;
            while (i < n && Fold(w[i]) == t[i])
                ++i;
            if (i == n) return &FInfo[e];
        }
        return &NoInfo;
    }
    // A one-character token below 128.
    const TTokenInfo& Symbol(char16_t c) const { return FSymbols[c]; }

    // A word can have both an id here and a handler in the keyword table: "from" gets wFrom and
    // FromMode in the same entry. ClassifySlow walks this list too and takes the first match.
    static constexpr std::pair<const char*, TWordId> IdWords[] = {
        {"all", wAll},
        {"as", wAs},
        {"begin", wBegin},
        {"by", wBy},
        {"database", wDatabase},
        {"end", wEnd},
        {"from", wFrom},
        {"function", wFunction},
        {"go", wGo},
        {"if", wIf},
        {"into", wInto},
        {"is", wIs},
        {"of", wOf},
        {"on", wOn},
        {"output", wOutput},
        {"percent", wPercent},
        {"policy", wPolicy},
        {"proc", wProc},
        {"procedure", wProcedure},
        {"readonly", wReadonly},
        {"security", wSecurity},
        {"select", wSelect},
        {"server", wServer},
        {"source", wSource},
        {"table", wTable},
        {"target", wTarget},
        {"ties", wTies},
        {"trigger", wTrigger},
        {"type", wType},
        {"under", wUnder},
        {"view", wView},
        {"with", wWith},
        {"bfile", wOracleAttribute},
        {"binary_float", wOracleAttribute},
        {"binary_double", wOracleAttribute},
        {"blob", wOracleAttribute},
        {"char", wOracleAttribute},
        {"clob", wOracleAttribute},
        {"date", wOracleAttribute},
        {"nchar", wOracleAttribute},
        {"nclob", wOracleAttribute},
        {"nvarchar2", wOracleAttribute},
        {"number", wOracleAttribute},
        {"raw", wOracleAttribute},
        {"rowid", wOracleAttribute},
        {"timestamp", wOracleAttribute},
        {"varchar", wOracleAttribute},
        {"varchar2", wOracleAttribute},
        {"urowid", wOracleAttribute},
        {"xmldata", wOracleAttribute},
    };

private:
    // Must stay below 64, because a length is used as a bit number in FLengths. TKeywordTable has
    // the same limit, so no keyword it can find is lost here.
    static constexpr qsizetype MaxLen = 48;
    static constexpr size_t HashBasis = 14695981039346656037ull, HashPrime = 1099511628211ull; // FNV-1a
    // One unsigned compare covers both ends of A-Z: 'C' gives 67 - 65 = 2 and becomes 'c', while
    // '5' gives 53 - 65, which wraps to 65524 and stays as it is.
    static char16_t Fold(char16_t c) { return char16_t(c - u'A') < 26 ? char16_t(c + 32) : c; }
    static size_t Hash(const char16_t* c, qsizetype n) {
        size_t h = HashBasis; // over the folded word
        for (qsizetype i = 0; i < n; ++i)
            h = (h ^ c[i]) * HashPrime;
        return h ^ (h >> 29);
    }
    // Finds the entry of a lower-case word or adds an empty one, so handler, id, operator and end
    // mark of one word meet in one place. The reference is good only until the next call, which
    // may move FInfo. The plain scan is used only while the table is being built.
    TTokenInfo& Entry(QStringView word) {
        for (size_t e = 0; e < FKeys.size(); ++e)
            if (FKeys[e].Size == quint32(word.size()) &&
                std::equal(word.begin(), word.end(), FText.begin() + FKeys[e].Offset))
                return FInfo[e];
        FKeys.push_back({quint32(FText.size()), quint32(word.size())});
        FText.insert(FText.end(), word.utf16(), word.utf16() + word.size());
        FInfo.emplace_back();
        return FInfo.back();
    }
    struct TKey {
        quint32 Offset, Size;
    };
    std::vector<char16_t> FText;
    // FKeys and FInfo run in parallel: the key and the details of a word have the same index.
    std::vector<TKey> FKeys;
    std::vector<TTokenInfo> FInfo;
    std::vector<qint32> FSlots; // index + 1 into FKeys, 0 for a free slot; a power of two long
    // By first letter, bit n is set when some entry has n characters. FSeconds does the same for
    // the second letter, by its low six bits.
    std::array<quint64, 128> FLengths{};
    std::array<quint64, 128> FSeconds{};
    static constexpr qsizetype ShortLen = 16;
    std::array<std::array<quint64, ShortLen>, 128> FShortSeconds{}; // by first letter and length
    std::array<TTokenInfo, 128> FSymbols{};
};

// All entries must be in before the slots and masks are built, since the slot count comes from the
// number of words. After that nothing is added, so the pointers FindWord returns stay valid.
TDependencyExtract::TWordTable::TWordTable(const TTable& table) {
    // Words of two characters or more; one-character tokens have their own entries.
    table.ForEach([&](QStringView word, THandler h) {
        if (word.size() > 1 && word.size() <= MaxLen && word[0].unicode() < 128) Entry(word).Handler = h;
    });
    for (const auto& [word, id] : IdWords)
        Entry(QString::fromLatin1(word)).Word = id;
    for (const char* op : {"or", "in", "and", "not", "like", "between"})
        Entry(QString::fromLatin1(op)).Operator = true;
    Entry(u"go").EndMark = mkGo;
    Entry(u"end").EndMark = mkEnd;
    // Four slots or more per word, rounded up to a power of two so that a mask can replace a
    // division: 100 words ask for 400 and get 512.
    size_t room = 16;
    while (room < FKeys.size() * 4)
        room *= 2;
    FSlots.assign(room, 0);
    for (size_t e = 0; e < FKeys.size(); ++e) {
        const char16_t* w = FText.data() + FKeys[e].Offset;
        const qsizetype n = FKeys[e].Size;
        FLengths[w[0]] |= quint64(1) << n;
        FSeconds[w[0]] |= quint64(1) << (w[1] & 63);
        if (n < ShortLen) FShortSeconds[w[0]][size_t(n)] |= quint64(1) << (w[1] & 63);
        size_t h = Hash(w, n) & (room - 1);
        // Entry never stores a word twice, so a taken slot holds a different word and the next one
        // is tried.
        while (FSlots[h] != 0)
            h = (h + 1) & (room - 1);
        FSlots[h] = qint32(e) + 1;
    }
    for (char16_t c = 0; c < 128; ++c) {
        TTokenInfo& s = FSymbols[c];
        const QStringView one(&c, 1);
        s.Sym = c;
        // Find folds case and returns an empty handler when the character is no keyword. This is
        // how "(" gets its handler, as the loop over the table above takes only longer words.
        s.Handler = table.Find(one);
        s.Operator = IsOperator(one, false);
        s.EndMark = c == u';' ? mkSemicolon : c == u')' ? mkClose : mkOther;
    }
}

// ---- markers ----

namespace {

// Indexed by TMarkId, so a new id needs its text at the same position. The static_assert in
// PushText checks the number of texts, not their order.
constexpr QStringView MarkTexts[] = {
    u"",       u"eof",        u";",          u")",      u"go",       u"end",       u"(",        u"begin",
    u"cast",   u"convert",    u"create",     u"cursor", u"declare",  u"delete",    u"drop",     u"exec",
    u"fetch",  u"for",        u"forceseek",  u"from",   u"function", u"index",     u"insert",   u"join",
    u"merge",  u"next",       u"openquery",  u"option", u"proc",     u"procedure", u"row",      u"security",
    u"select", u"starttable", u"systemfunc", u"table",  u"top",      u"trigger",   u"truncate", u"type",
    u"udt",    u"union",      u"update",     u"value",  u"view",     u"with"};

} // namespace

QStringView TDependencyExtract::MarkText(const TMark& m) const {
    // Text is an index into FMarkTexts for mkOther marks, so that list must not be cleared while
    // such marks are still on the stack.
    return m.Id == mkOther ? QStringView(FMarkTexts[size_t(m.Text)]) : MarkTexts[m.Id];
}

void TDependencyExtract::PushText(QStringView keyword, TCurrentMode mode) {
    static_assert(std::size(MarkTexts) == mkCount);
    // A keyword with a fixed id is pushed by that id, and only other words store a text of their
    // own. The search starts at 1 because the first text is empty.
    for (int id = 1; id < mkCount; ++id)
        if (SameText(MarkTexts[id], keyword)) {
            Push(TMarkId(id), mode);
            return;
        }
    FMarkTexts.push_back(LowerCase(keyword));
    FMarks.push_back({mkOther, quint8(mode), qint32(FMarkTexts.size() - 1)});
}

bool TDependencyExtract::PopText(QStringView keyword) {
    // Searches from the newest mark down and removes just the first match, leaving the marks above
    // it: taking "(" from "(", "select", "(", "from" leaves "(", "select", "from".
    for (size_t i = FMarks.size(); i-- > 0;)
        if (SameText(MarkText(FMarks[i]), keyword)) {
            // The text of an mkOther mark stays behind in FMarkTexts, as removing it would shift
            // the indexes that other marks hold.
            FMarks.erase(FMarks.begin() + qsizetype(i));
            return true;
        }
    return false;
}

void TDependencyExtract::PopIfNewestToken() {
    // End tokens already carry their mark, so they compare by id; other tokens have to compare by
    // text.
    if (FTok.End()) {
        PopIfNewest(FTok.EndMark());
        return;
    }
    if (FMarks.empty()) return;
    const QStringView newest = MarkText(FMarks.back());
    // An ASCII token is compared in place, without building a string. Any other token is lowered
    // by Qt first, since the texts of the marks are in lower case.
    const bool same =
        IsAscii(FTok.Text) ? SameText(newest, FTok.Text) : SameText(newest, FTok.Text.toString().toLower());
    if (same) FMarks.pop_back();
}

bool TDependencyExtract::PopNestedBracket() {
    // Both conditions are tested before either mark is popped, so a ")" without a "(" on the stack
    // is left where it is.
    if (!IsNewest(mkClose) || !InStack(mkOpen)) return false;
    Pop(mkClose);
    Pop(mkOpen);
    return true;
}

// Passes the marks still open to PopOn, oldest first, and then empties both lists. ProcessObject
// runs this through its guard, so it also happens when a pass throws.
void TDependencyExtract::KeepMarks() {
    for (const TMark& m : FMarks)
        PopOn(MarkText(m).toString(), TCurrentMode(m.Mode), -1);
    FMarks.clear();
    FMarkTexts.clear();
}

void TDependencyExtract::TNameText::AppendCopy(QStringView s) {
    // Until now the name was only the range FBegin to FEnd; a part to be appended as a copy forces
    // it into a string.
    if (!FOwn) {
        // The text so far moves into a buffer of its own, borrowed once.
        if (!FHasBuffer) {
            FText = FPool.Take();
            FHasBuffer = true;
        }
        // The buffer may still hold an earlier name, as it is taken from the pool only once.
        FText.truncate(0);
        AppendText(FText, QStringView(FBegin, FEnd));
        FOwn = true;
    }
    AppendText(FText, s);
}

// ---- the extractor ----

TDependencyExtract::TDependencyExtract(TCvtType CvtFrom) : TBaseDependencyExtract(CvtFrom), FCvtFrom(CvtFrom) {
    TDependencyExtract::LoadReservedWords();
    FEOF = false;
}

TDependencyExtract::~TDependencyExtract() = default;
void TDependencyExtract::FillStandardTable(TTable& t) {
    using T = TDependencyExtract;
    t.Add({"as"}, &T::AsMode);
    t.Add({"begin"}, &T::BeginMode);
    t.Add({"case"}, &T::CaseMode);
    t.Add({"cast"}, &T::CastFunction);
    t.Add({"else", "then", "when"}, &T::CommaMode);
    t.Add({"convert"}, &T::ConvertFunction);
    t.Add({"alter", "create"}, &T::CreateAlterMode);
    t.Add({"cursor"}, &T::CursorMode);
    t.Add({"declare", "returns"}, &T::DeclareFunction);
    t.Add({"delete"}, &T::DeleteMode);
    t.Add({"drop"}, &T::DropMode);
    t.Add({"exec", "execute"}, &T::ExecMode);
    t.Add({"fetch"}, &T::FetchMode);
    t.Add({"for"}, &T::ForMode);
    t.Add({"forceseek"}, &T::ForceSeekMode);
    t.Add({"add", "apply", "from", "join", "using"}, &T::FromMode);
    t.Add({"("}, &T::FunctionMode);
    t.Add({"group"}, &T::GroupMode);
    t.Add({"column_encryption_key", "history_table"}, &T::HistoryTable);
    t.Add({"index"}, &T::IndexMode);
    t.Add({"insert"}, &T::InsertMode);
    t.Add({"matched"}, &T::MatchMode);
    t.Add({"merge"}, &T::MergeMode);
    t.Add({"next"}, &T::NextValue);
    t.Add({"on"}, &T::OnMode);
    t.Add({"opendatasource", "openquery", "openrowset", "openxml"}, &T::OpenQueryMode);
    t.Add({"option"}, &T::OptionMode);
    t.Add({"order"}, &T::OrderMode);
    t.Add({"row"}, &T::RowValue);
    t.Add({"if", "output", "return", "select", "values"}, &T::SelectMode);
    t.Add({"set"}, &T::SetMode);
    t.Add({"start"}, &T::StartValue);
    t.Add({"table"}, &T::TableMode);
    t.Add({"top"}, &T::TopMode);
    t.Add({"truncate"}, &T::TruncateMode);
    t.Add({"under"}, &T::UnderMode);
    t.Add({"union"}, &T::UnionMode);
    t.Add({"update"}, &T::UpdateMode);
    t.Add({"value"}, &T::ValueNext);
    t.Add({"where"}, &T::WhereMode);
    t.Add({"with"}, &T::WithMode);
    // Add lowers every word, so the one entry in upper case is found like the others.
    t.Add({"absolute",
           "all",
           "asc",
           "block",
           "by",
           "cross",
           "desc",
           "distinct",
           "dynamic",
           "encryption",
           "fast_forward",
           "first",
           "filter",
           "forward_only",
           "final",
           "AUTONOMOUS_TRANSACTION",
           "pragma",
           "full",
           "global",
           "hash",
           "inner",
           "insensitive",
           "keyset",
           "last",
           "left",
           "local",
           "loop",
           "off",
           "open",
           "optimistic",
           "optimize",
           "outer",
           "predicate",
           "prior",
           "relative",
           "right",
           "schemabinding",
           "scroll",
           "scroll_locks",
           "static",
           "type_warning",
           "unknown",
           "view_metadata"},
          &T::IgnoreToken);
    // Added after the keywords on purpose of order: Sort keeps the first binding, so a function
    // name that is also bound above keeps the handler given there.
    t.Add(CommonSystemFunctions(), &T::SystemFunction);
    t.Add({"isnull"}, &T::SystemFunction);
}

const TDependencyExtract::TTable& TDependencyExtract::StandardTable() {
    static const TTable table = [] {
        TTable t;
        FillStandardTable(t);
        // Find returns no handler until Sort has built its ranges. Sort also removes repeated
        // words; without that, TWordTable would assign handlers in turn and the last binding would
        // win.
        t.Sort();
        return t;
    }();
    return table;
}

bool TDependencyExtract::LoadReservedWords() {
    const bool created = TBaseDependencyExtract::LoadReservedWords();
    // Binds only when the base class reports that it created its words; otherwise the current
    // binding stays.
    if (created) BindTable(&StandardTable());
    return created;
}

void TDependencyExtract::BindTable(const TTable* table) {
    // Each class's keyword table gets its word table once; both live as long as the program.
    static std::mutex lock;
    static std::vector<std::pair<const TTable*, std::unique_ptr<TWordTable>>> words;
    FTable = table;
    // Guards the shared list, which any instance may extend. FTable and FWords belong to the
    // instance itself.
    const std::lock_guard<std::mutex> hold(lock);
    for (const auto& [t, w] : words)
        if (t == table) {
            FWords = w.get();
            return;
        }
    // Each word table has its own allocation, so the pointers handed out earlier survive when the
    // list grows.
    words.emplace_back(table, std::make_unique<TWordTable>(*table));
    FWords = words.back().second.get();
}

const TDependencyExtract::TTokenInfo TDependencyExtract::NoInfo;

// Makes the current token a list separator. Source is false because the text is a shared string
// and not a part of the script.
void TDependencyExtract::SetTokenComma() {
    FTok.Text = SingleCharToken(u',');
    FTok.Info = &FWords->Symbol(u',');
    FTok.Source = false;
}

void TDependencyExtract::SetTokenEmpty() {
    FTok.Text = QStringView();
    FTok.Info = &NoInfo;
    FTok.Source = false;
}

// A token with a character of 128 or above: the word compares themselves decide, as they fold more than A-Z.
void TDependencyExtract::ClassifySlow(QStringView text) {
    if (IsOperator(text, false)) {
        SetTokenComma();
        return;
    }
    // Info will point at this single member, so a copy of FTok kept past the next slow token would
    // see that token's details.
    FSlowInfo = TTokenInfo{};
    FSlowInfo.Sym = text.size() == 1 ? text[0].unicode() : 0;
    if (IsEndToken(text)) {
        const QString& end = EndMarker(text);
        // IsEndToken lets only four texts through, so what is left after the first three tests is
        // ")".
        FSlowInfo.EndMark = end == u"go" ? mkGo : end == u"end" ? mkEnd : end == u";" ? mkSemicolon : mkClose;
    }
    FSlowInfo.Handler = FindHandlerSlow(text);
    for (const auto& [word, id] : TWordTable::IdWords)
        if (SameWord(text, QString::fromLatin1(word))) {
            FSlowInfo.Word = id;
            break;
        }
    FTok.Text = text;
    FTok.Info = &FSlowInfo;
    FTok.Source = true;
}

TDependencyExtract::THandler TDependencyExtract::FindHandlerSlow(QStringView text) const {
    return FTable ? FTable->Find(text) : nullptr;
}

void TDependencyExtract::NextWord() {
    userVariable = false;
    TSQLTokenizer* lex = FLexer;
    // Without a tokenizer, outside a pass, the result is the NoToken text, and the end flag is
    // cleared.
    if (!lex) {
        FTok = TToken{};
        FTok.Text = SingleCharToken(NoToken);
        FEOF = false;
        return;
    }
    // A one-time request to classify the token in FToken again instead of reading on. If its kind
    // is one to skip, the loop continues with a fresh token, as reuse is cleared before the
    // switch.
    bool reuse = skipGetNext;
    skipGetNext = false;
    for (;;) {
        if (!reuse) {
            // Blanks are dropped: skipped here, they cost no token of their own.
            lex->SkipBlanks();
            FToken = lex->NextToken();
        }
        reuse = false;
        switch (FToken) {
        case tkEOF:
            SetTokenEmpty();
            // The NoToken text tells the end of the script apart from a literal or a variable,
            // whose text is empty.
            FTok.Text = SingleCharToken(NoToken);
            FEOF = true;
            return;
        ZELVO_SKIPPED_TOKEN_KINDS:
            continue;
        case tkVariable:
            SetTokenEmpty();
            userVariable = true;
            return;
        default:
            if (IsLiteralKind(FToken)) {
                SetTokenEmpty();
                return;
            }
            break;
        }
        // The token as it stands in the definition: valid for the whole pass, also across a refill.
        const qint64 at = lex->TokenPosition();
        // Tokens are views into the caller's script, not copies, so the script must stay unchanged
        // until the pass ends.
        const char16_t* p = FBase + at;
        const qsizetype n = qsizetype(lex->SourcePosition() - at);
        if (n == 1) {
            const char16_t c = *p;
            // A lone "$" is passed over like a blank, unless it is a quoted name.
            if (c == u'$' && FToken != tkQuotedName) continue;
            if (c >= 128) {
                ClassifySlow(QStringView(p, 1));
                return;
            }
            const TTokenInfo& s = FWords->Symbol(c);
            if (s.Operator) {
                SetTokenComma();
                return;
            }
            FTok.Text = QStringView(p, 1);
            FTok.Info = &s;
            FTok.Source = true;
            return;
        }
        // nullptr means undecided and leads to the slow path, while NoInfo is a final answer: an
        // ordinary name. For "From" the entry of "from" comes back, and Text keeps the spelling of
        // the script.
        const TTokenInfo* w = FWords->FindWord(p, n);
        if (!w) {
            ClassifySlow(QStringView(p, n));
            return;
        }
        if (w->Operator) {
            SetTokenComma();
            return;
        }
        FTok.Text = QStringView(p, n);
        FTok.Info = w;
        FTok.Source = true;
        return;
    }
}

// Records which end was met, and raises the flag that makes the loop in ProcessObject stop or
// start afresh.
void TDependencyExtract::AtEnd() {
    EndFlagged = true;
    Push(FEOF ? mkEof : FTok.EndMark());
}

void TDependencyExtract::Dispatch(QStringView buffer, TProcessedMode& Processed) {
    // Nesting this deep is no real definition: reading goes on without handlers, so the recursion stays bounded.
    if (FMarks.size() > size_t(MaxStackDepth)) return;
    (this->*FTok.Handler())(buffer, Processed);
}

void TDependencyExtract::AddTable(QStringView Name) {
    if (Name.isEmpty() || Name.startsWith(u'#')) return;
    if (Is(Name, WithTable) || Is(Name, u"inserted") || Is(Name, u"deleted")) return;
    QString store;
    // The first tests spare most names a copy; the second round catches quoted forms. "[#tmp]"
    // starts with "[" and passes the first, becomes "#tmp" and is dropped.
    const QStringView plain = Unquoted(Name, store);
    if (plain.isEmpty() || plain.startsWith(u'#')) return;
    if (Is(plain, WithTable) || Is(plain, u"inserted") || Is(plain, u"deleted")) return;
    FSeenTables.Add(FTables, plain);
}

void TDependencyExtract::AddFunction(QStringView Name) {
    if (Name.isEmpty()) return;
    QString store;
    const QStringView plain = Unquoted(Name, store);
    if (!plain.isEmpty()) FSeenFunctions.Add(FFunctions, plain);
}

void TDependencyExtract::AddDataType(QStringView Name) {
    QString store;
    const QStringView plain = Unquoted(Name, store);
    // The quotes must be gone before this call, as IsBuiltInWord does not look for them.
    if (IsBuiltInWord(plain, FCvtFrom)) return;
    FSeenDataTypes.Add(FDataTypes, plain);
}

void TDependencyExtract::AddIndex(QStringView Name) {
    if (Name.isEmpty()) return;
    QString store;
    const QStringView plain = Unquoted(Name, store);
    if (!plain.isEmpty()) FSeenIndexes.Add(FIndexes, plain);
}

bool TDependencyExtract::ProcessObject(bool QuoteIdentifier, const QString& Script) {
    FEOF = false;
    PopOffAll(QString());
    FMarks.clear();
    FMarkTexts.clear();
    skipGetNext = false;
    EndFlagged = false;
    WithTable.clear();
    // Declared before the tokenizer is created, so the cleanup runs on every way out, exceptions
    // included. FLexer is cleared before its owner is destroyed and never dangles.
    struct TFree {
        TDependencyExtract& Owner;
        ~TFree() {
            Owner.KeepMarks();
            Owner.FLexer = nullptr;
            Owner.FLex.reset();
        }
    } free{*this};
    FLex = std::make_unique<TDependLexer>(Script, FCvtFrom, QuoteIdentifier);
    FLexer = FLex->Lex();
    // The tokenizer skips a byte-order mark; positions count from the character after it.
    FBase = reinterpret_cast<const char16_t*>(Script.utf16());
    // With a mark in front of "SELECT", position 0 must mean the "S"; without this step every
    // token would be read one character too early.
    if (!Script.isEmpty() && (Script[0] == QChar(0xFEFF) || Script[0] == QChar(0xFFFE))) ++FBase;
    ClearLists();
    // The sets must be emptied along with the lists: a name left in a set would be taken as
    // recorded and be missing from the new list.
    for (TSeenNames* seen : {&FSeenTables, &FSeenFunctions, &FSeenDataTypes, &FSeenIndexes})
        seen->Clear();
    // RunPass returns true or throws, so failure reaches the caller as an exception and never as
    // false.
    return RunPass([&] {
        TProcessedMode processed = pmCheck;
        for (;;) {
            NextAndDispatch({}, processed, false);
            if (EndFlagged) {
                // Leaves before the marks are cleared, so that those open at the end of the script
                // still reach KeepMarks.
                if (FEOF) break;
                EndFlagged = false;
                FMarks.clear();
                FMarkTexts.clear();
                // The name in WithTable is kept out of the tables only up to this end token; after
                // it the same name counts as a table again.
                WithTable.clear();
            }
            if (FEOF) break;
            processed = pmCheck;
        }
    });
}
