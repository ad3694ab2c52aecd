/*
 * Reads one SQL definition and collects the names of the tables, functions, data types and indexes
 * it refers to. ProcessObject sets up a pass, NextWord turns the definition into classified
 * tokens, and Dispatch runs the handler bound to a keyword, which reads on by itself until its
 * construct ends, so nested SQL becomes nested handler calls. The handlers share the current
 * token, the mark stack FMarks, EndFlagged and asFound, and report through Processed whether they
 * used up the token. An end token sets EndFlagged and leaves a mark on the stack, and the handler
 * that owns this end takes both away, while others leave them for their caller. A keyword table
 * has to be bound before a pass, and the definition's text must outlive it, because tokens are
 * views into that text.
 */
#include "compare/depend_extract.h"

#include "core/base/text_rules.h"
#include "core/sql/sql_tokenizer.h"

#include <QBuffer>

#include <array>
#include <mutex>

namespace DependText {

namespace {

// The shared text of a one-character ASCII token: no allocation per token.
const QString& SymbolText(char16_t c) {
    // The table is filled on the first call and lives until the program ends, so a QStringView
    // taken from one of its strings stays valid. SetTokenComma relies on this when it points the
    // current token at the shared ",". The index is not checked here: c must be below 128.
    static const auto table = [] {
        std::array<QString, 128> t;
        for (int i = 0; i < 128; ++i)
            t[size_t(i)] = QString(QChar(char16_t(i)));
        return t;
    }();
    return table[c];
}

// One tokenizer per thread waits here between two TDependLexer objects. The reference lets the
// lexer move it out and back in, and since the slot is thread_local this needs no lock. An empty
// slot means that none was parked yet or that a lexer on this thread has it now.
std::unique_ptr<TSQLTokenizer>& CachedTokenizer() {
    thread_local std::unique_ptr<TSQLTokenizer> cached;
    return cached;
}

// Every type other than MySQL and Oracle is read with the SQL Server rules, the same fallback
// BuiltInTypes uses, so the tokenizer and the type names stay in step.
TLangType LangOf(TCvtType cvt) {
    switch (cvt) {
    case ctMySQL:
        return ltMYSQL;
    case ctOracle:
        return ltOracle;
    default:
        return ltSQLSvr;
    }
}

} // namespace

// Built-in function names both extractors skip (each adds a few of its own).
const std::vector<const char*>& CommonSystemFunctions() {
    // FillStandardTable binds these names to SystemFunction. That keeps a call such as getdate()
    // out of the function list, while the arguments of the call are still read for names of their
    // own.
    static const std::vector<const char*> names = {"abs",
                                                   "acos",
                                                   "app_name",
                                                   "applock_mode",
                                                   "applock_test",
                                                   "ascii",
                                                   "asin",
                                                   "assemblyproperty",
                                                   "asymkey_id",
                                                   "asymkeyproperty",
                                                   "atan",
                                                   "atn2",
                                                   "avg",
                                                   "binary_checksum",
                                                   "ceiling",
                                                   "certencoded",
                                                   "certprivatekey",
                                                   "certproperty",
                                                   "cert_id",
                                                   "charindex",
                                                   "checksum",
                                                   "checksum_agg",
                                                   "choose",
                                                   "coalesce",
                                                   "collationproperty",
                                                   "columnproperty",
                                                   "columns_updated",
                                                   "col_length",
                                                   "col_name",
                                                   "connectionproperty",
                                                   "context_info",
                                                   "cos",
                                                   "cot",
                                                   "count",
                                                   "count_big",
                                                   "crypt_gen_random",
                                                   "cume_dist",
                                                   "current_date",
                                                   "current_request_id",
                                                   "current_time",
                                                   "current_timestamp",
                                                   "current_user",
                                                   "cursor_status",
                                                   "databaseproperty",
                                                   "databasepropertyex",
                                                   "database_principal_id",
                                                   "datalength",
                                                   "dateadd",
                                                   "datediff",
                                                   "datefromparts",
                                                   "datename",
                                                   "datepart",
                                                   "datetime2fromparts",
                                                   "datetimefromparts",
                                                   "datetimeoffsetfromparts",
                                                   "day",
                                                   "db_id",
                                                   "db_name",
                                                   "decryptbyasymkey",
                                                   "decryptbycert",
                                                   "decryptbykey",
                                                   "decryptbykeyautoasymkey",
                                                   "decryptbykeyautocert",
                                                   "decryptbypassphrase",
                                                   "degrees",
                                                   "dense_rank",
                                                   "difference",
                                                   "encryptbyasymkey",
                                                   "encryptbycert",
                                                   "encryptbykey",
                                                   "encryptbypassphrase",
                                                   "eomonth",
                                                   "error_line",
                                                   "error_message",
                                                   "error_number",
                                                   "error_procedure",
                                                   "error_severity",
                                                   "error_state",
                                                   "eventdata",
                                                   "exp",
                                                   "exists",
                                                   "filegroupproperty",
                                                   "filegroup_id",
                                                   "filegroup_name",
                                                   "fileproperty",
                                                   "file_id",
                                                   "file_idex",
                                                   "file_name",
                                                   "floor",
                                                   "fn_helpcollations",
                                                   "fn_listextendedproperty",
                                                   "fn_servershareddrives",
                                                   "fn_trace_geteventinfo",
                                                   "fn_trace_getfilterinfo",
                                                   "fn_trace_getinfo",
                                                   "fn_trace_gettable",
                                                   "fn_virtualfilestats",
                                                   "first_value",
                                                   "formatmessage",
                                                   "fulltextcatalogproperty",
                                                   "fulltextserviceproperty",
                                                   "getansinull",
                                                   "getdate",
                                                   "getutcdate",
                                                   "get_filestream_transaction_context",
                                                   "grouping",
                                                   "grouping_id",
                                                   "hashbytes",
                                                   "has_dbaccess",
                                                   "has_perms_by_name",
                                                   "host_id",
                                                   "host_name",
                                                   "ident_current",
                                                   "ident_incr",
                                                   "ident_seed",
                                                   "iif",
                                                   "indexkey_property",
                                                   "indexproperty",
                                                   "index_col",
                                                   "isdate",
                                                   "isnumeric",
                                                   "is_member",
                                                   "is_objectsigned",
                                                   "is_rolemember",
                                                   "is_srvrolemember",
                                                   "key_guid",
                                                   "key_id",
                                                   "key_name",
                                                   "lag",
                                                   "last_value",
                                                   "lead",
                                                   "len",
                                                   "log",
                                                   "log10",
                                                   "loginproperty",
                                                   "lower",
                                                   "ltrim",
                                                   "max",
                                                   "min",
                                                   "min_active_rowversion",
                                                   "month",
                                                   "newid",
                                                   "newsequentialid",
                                                   "ntile",
                                                   "objectproperty",
                                                   "objectpropertyex",
                                                   "object_definition",
                                                   "object_id",
                                                   "object_name",
                                                   "object_schema_name",
                                                   "original_db_name",
                                                   "original_login",
                                                   "parse",
                                                   "parsename",
                                                   "patindex",
                                                   "percentile_cont",
                                                   "percentile_disc",
                                                   "percent_rank",
                                                   "permissions",
                                                   "pi",
                                                   "power",
                                                   "publishingservername",
                                                   "pwdencrypt",
                                                   "pwdcompare",
                                                   "quotename",
                                                   "radians",
                                                   "rand",
                                                   "rank",
                                                   "replace",
                                                   "replicate",
                                                   "reverse",
                                                   "round",
                                                   "rowcount_big",
                                                   "row_number",
                                                   "rtrim",
                                                   "schema_id",
                                                   "schema_name",
                                                   "scope_identity",
                                                   "serverproperty",
                                                   "sessionproperty",
                                                   "session_user",
                                                   "sign",
                                                   "signbyasymkey",
                                                   "signbycert",
                                                   "sin",
                                                   "smalldatetimefromparts",
                                                   "soundex",
                                                   "space",
                                                   "sql_variant_property",
                                                   "sqrt",
                                                   "square",
                                                   "stats_date",
                                                   "stdev",
                                                   "stdevp",
                                                   "str",
                                                   "stuff",
                                                   "substring",
                                                   "sum",
                                                   "suser_sid",
                                                   "suser_sname",
                                                   "symkeyproperty",
                                                   "switchoffset",
                                                   "sysdatetime",
                                                   "sysdatetimeoffset",
                                                   "system_user",
                                                   "sysutcdatetime",
                                                   "tan",
                                                   "tertiary_weights",
                                                   "textptr",
                                                   "textvalid",
                                                   "timefromparts",
                                                   "todatetimeoffset",
                                                   "trigger_nestlevel",
                                                   "try_convert",
                                                   "try_parse",
                                                   "typeproperty",
                                                   "type_id",
                                                   "type_name",
                                                   "unicode",
                                                   "upper",
                                                   "user_id",
                                                   "user_name",
                                                   "var",
                                                   "varp",
                                                   "verifysignedbycert",
                                                   "verifysignedbyasymkey",
                                                   "xact_state",
                                                   "year"};
    return names;
}

// Gives the lower-case text of an end token, or an empty string when the token ends nothing: "GO"
// gives "go", "gone" gives the empty string. Switching on the length first turns most tokens away
// without a compare. The results are static strings, so a caller may keep the reference.
const QString& EndMarker(QStringView token) {
    static const QString semicolon = QStringLiteral(";"), close = QStringLiteral(")"), go = QStringLiteral("go"),
                         end = QStringLiteral("end"), none;
    switch (token.size()) {
    case 1:
        return token[0] == u';' ? semicolon : token[0] == u')' ? close : none;
    case 2:
        return SameWord(token, u"go") ? go : none;
    case 3:
        return SameWord(token, u"end") ? end : none;
    default:
        return none;
    }
}

// Compares by Unicode case rules, which pair more letters than A-Z with a-z.
bool SameWordSlow(QStringView a, QStringView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Tells whether a token separates two operands. NextWord turns such a token into a comma, so that
// "a + b" is read as two items. "null" counts when withNull is set; the token reader passes false
// and keeps it as an ordinary word.
bool IsOperator(QStringView token, bool withNull) {
    if (token.size() == 1) {
        switch (token[0].unicode()) {
        case '+':
        case '-':
        case '*':
        case '/':
        case '%':
        case '=':
        case '&':
        case '|':
        case '^':
        case '>':
        case '<':
        case '!':
        case '~':
            return true;
        default:
            return false;
        }
    }
    // "between" is the longest operator word with 7 letters, and the first letters that pass the
    // switch below are those of the words compared further down. Setting bit 0x20 folds an ASCII
    // capital: 'A' (0x41) becomes 'a' (0x61).
    if (token.size() < 2 || token.size() > 7) return false;
    switch (token[0].unicode() | 0x20) {
    case 'a':
    case 'b':
    case 'l':
    case 'o':
    case 'i':
    case 'n':
        break;
    default:
        return false;
    }
    // An ASCII word folds into one number, compared once per operator; other letters take the general test.
    constexpr auto pack = [](const char* w) {
        quint64 r = 0;
        for (; *w; ++w)
            r = r << 8 | quint8(*w);
        return r;
    };
    // Eight bits per letter: "or" gives 0x6F72, and "between" fills 56 of the 64 bits, so nothing
    // is shifted out. A longer operator would need a wider number and a new length limit above.
    quint64 word = 0;
    bool ascii = true;
    for (qsizetype i = 0; i < token.size(); ++i) {
        const char16_t c = token.utf16()[i], lc = c | 0x20;
        if (c >= 128) {
            ascii = false;
            break;
        }
        // After the 0x20 fold just the ASCII letters fall between 'a' and 'z': '[' (0x5B) becomes
        // 0x7B and '@' (0x40) becomes 0x60, both outside. A digit, underscore or quote therefore
        // rules out an operator at once.
        if (lc < u'a' || lc > u'z') return false;
        word = word << 8 | lc;
    }
    if (ascii)
        return word == pack("or") || word == pack("in") || word == pack("and") || word == pack("not") ||
               word == pack("like") || (withNull && word == pack("null")) || word == pack("between");
    // Reached when the word holds a character of 128 or above. Such a character can still equal an
    // ASCII letter under Unicode case rules, so the packed number cannot decide and the words of
    // the same length are compared one by one.
    switch (token.size()) {
    case 2:
        return SameWord(token, u"or") || SameWord(token, u"in");
    case 3:
        return SameWord(token, u"and") || SameWord(token, u"not");
    case 4:
        return SameWord(token, u"like") || (withNull && SameWord(token, u"null"));
    case 7:
        return SameWord(token, u"between");
    default:
        return false;
    }
}

namespace {

using TTypeSet = TKeywordTable<bool>;

// The words go in first and the table is sorted once before it is handed back, so the static sets
// built from it are complete before their first look-up.
TTypeSet MakeTypeSet(std::initializer_list<const char*> words) {
    TTypeSet set;
    set.Add(words, true);
    set.Sort();
    return set;
}

// The first call builds the sets of all three dialects, whichever one it asks for; later calls
// pick a reference. The sets are static, so BuiltInTypeTable can hand the same reference on to
// another extractor.
const TTypeSet& BuiltInTypes(TCvtType cvt) {
    static const TTypeSet sqlSvr = MakeTypeSet({"bigint",    "binary",     "bit",
                                                "char",      "character",  "date",
                                                "datetime",  "datetime2",  "datetimeoffset",
                                                "dec",       "decimal",    "float",
                                                "image",     "int",        "hierarchyid",
                                                "integer",   "money",      "nchar",
                                                "ntext",     "numeric",    "nvarchar",
                                                "real",      "rowversion", "smalldatetime",
                                                "smallint",  "smallmoney", "sql_variant",
                                                "sysname",   "text",       "time",
                                                "timestamp", "tinyint",    "uniqueidentifier",
                                                "varbinary", "varchar",    "xml"});
    static const TTypeSet mySql = MakeTypeSet({"bigint",
                                               "binary",
                                               "bit",
                                               "blob",
                                               "char",
                                               "date",
                                               "datetime",
                                               "dec",
                                               "decimal",
                                               "double",
                                               "double precision",
                                               "enum",
                                               "fixed",
                                               "float",
                                               "int",
                                               "integer",
                                               "longblob",
                                               "longtext",
                                               "mediumblob",
                                               "mediumint",
                                               "mediumtext",
                                               "num",
                                               "numeric",
                                               "set",
                                               "smallint",
                                               "text",
                                               "tinyblob",
                                               "tinyint",
                                               "tinytext",
                                               "time",
                                               "timestamp",
                                               "varbinary",
                                               "varchar",
                                               "year"});
    static const TTypeSet oracle = MakeTypeSet({"binary_float",
                                                "binary_double",
                                                "bfile",
                                                "blob",
                                                "clob",
                                                "long",
                                                "long raw",
                                                "nclob",
                                                "raw",
                                                "char",
                                                "nchar",
                                                "nvarchar2",
                                                "varchar",
                                                "varchar2",
                                                "date",
                                                "datetime",
                                                "timestamp",
                                                "timestamp with time zone",
                                                "timestamp with local time zone",
                                                "rowid",
                                                "urowid",
                                                "universal rowid",
                                                "xmltype"});
    return cvt == ctOracle ? oracle : cvt == ctMySQL ? mySql : sqlSvr;
}

} // namespace

// For a name whose quote characters are already gone. An empty word counts as built in, which lets
// AddDataType drop it with the same test that drops "int".
bool IsBuiltInWord(QStringView word, TCvtType cvt) {
    return word.isEmpty() || BuiltInTypes(cvt).Contains(word);
}

// For a name as it stands in the definition, quotes included: "[int]" is stripped to "int" and
// found, and "[]" is stripped to nothing and also counts as built in. The copy is made when a
// quote turns up and not before.
bool IsBuiltInType(QStringView name, TCvtType cvt) {
    if (name.isEmpty()) return true;
    const TTypeSet& set = BuiltInTypes(cvt);
    for (QChar c : name) {
        // Every quote character lies below 'a': letters in lower case pass with one test.
        if (c.unicode() <= u'`' && (c == u'[' || c == u']' || c == u'"' || c == u'`')) {
            const QString plain = StripQuotes(name);
            return plain.isEmpty() || set.Contains(plain);
        }
    }
    return set.Contains(name);
}

// Removes the four quote characters wherever they stand and keeps everything else, blanks
// included: "[dbo].[My Table]" becomes "dbo.My Table".
QString StripQuotes(QStringView name) {
    QString r;
    r.reserve(name.size());
    for (QChar c : name)
        if (c != u'[' && c != u']' && c != u'"' && c != u'`') r += c;
    return r;
}

// Empties the set but keeps its buffers for the next definition. FTextSize, not FText.size(), says
// how much text is in use. The slots must be zeroed together with FEntries, since they hold
// positions in it.
void TSeenNames::Clear() {
    FTextSize = 0;
    FEntries.clear();
    std::fill(FSlots.begin(), FSlots.end(), TSlot{});
}

// Folds the name into the reused FKey and hashes the folded text with 32-bit FNV-1a, taking one
// 16-bit character per step. Insert rejects a slot by its hash before it looks at the text, so
// another caller of Insert must compute the same hash for the same folded text or duplicates slip
// through.
void TSeenNames::AddFolded(TStringList& list, QStringView name) {
    FoldName(FKey, name);
    const char16_t* folded = reinterpret_cast<const char16_t*>(FKey.constData());
    const quint32 size = quint32(FKey.size());
    quint32 hash = 2166136261u;
    for (quint32 i = 0; i < size; ++i)
        hash = (hash ^ folded[i]) * 16777619u;
    Insert(list, name, folded, size, hash);
}

// Adds the name to the list unless an equal folded name is there. The list gets the spelling of
// the first one: "Dbo.T" followed by "dbo.t" leaves just "Dbo.T". The search steps from slot to
// slot, with 0 in Entry as a free slot, so FSlots must hold a power of two of slots and at least
// one free one; the growth at the end keeps both true.
void TSeenNames::Insert(TStringList& list, QStringView name, const char16_t* folded, quint32 size, quint32 hash) {
    size_t mask = FSlots.size() - 1;
    size_t at = hash & mask;
    for (; FSlots[at].Entry != 0; at = (at + 1) & mask) {
        const TSlot& slot = FSlots[at];
        if (slot.Hash != hash) continue;
        const TEntry& e = FEntries[slot.Entry - 1];
        if (e.Size == size && std::equal(folded, folded + size, FText.data() + e.Offset)) return;
    }
    // Names are a few characters: a plain loop into a store that never shrinks costs less than an insert.
    if (FTextSize + size > FText.size()) FText.resize(std::max<size_t>(1024, (FTextSize + size) * 2));
    char16_t* out = FText.data() + FTextSize;
    for (quint32 i = 0; i < size; ++i)
        out[i] = folded[i];
    // Entries store an offset instead of a pointer, because growing FText moves the text.
    FEntries.push_back({quint32(FTextSize), size});
    FTextSize += size;
    // The entry was pushed just before, so the size is its index plus one, which keeps 0 for a
    // free slot. "at" is still the free slot where the search stopped.
    FSlots[at] = {hash, quint32(FEntries.size())};
    list.Add(name.toString());
    // With 8 slots the fourth name stays (4 * 2 = 8) and the fifth doubles the table to 16. Free
    // slots always remain, and without one the search loop above could not end for a new name.
    if (FEntries.size() * 2 <= FSlots.size()) return;
    // Half full: twice the room, each name placed again by its hash.
    std::vector<TSlot> wider(FSlots.size() * 2);
    mask = wider.size() - 1;
    for (const TSlot& slot : FSlots) {
        // Names in the table are already distinct, so the stored hash is enough to place them
        // again and no text is compared.
        if (slot.Entry == 0) continue;
        size_t i = slot.Hash & mask;
        while (wider[i].Entry != 0)
            i = (i + 1) & mask;
        wider[i] = slot;
    }
    FSlots = std::move(wider);
}

void FoldName(QString& Into, const QString& Name) {
    FoldName(Into, QStringView(Name));
}

// Writes the name in folded case into a string the caller reuses. Plain ASCII, the usual case, is
// folded in place by adding 32 to the capitals; one character of 128 or above sends the whole name
// to Qt's case folding, so equal names fold alike on either path.
void FoldName(QString& Into, QStringView Name) {
    const qsizetype n = Name.size();
    const char16_t* src = Name.utf16();
    if (!std::all_of(src, src + n, [](char16_t c) { return c < 128; })) {
        Into = Name.toString().toCaseFolded();
        return;
    }
    // A buffer shared with another string is let go first. Resizing or writing to it would
    // otherwise copy old text that is about to be overwritten.
    if (!Into.isDetached()) Into = QString();
    if (Into.size() != n) Into.resize(n);
    char16_t* out = reinterpret_cast<char16_t*>(Into.data());
    for (qsizetype i = 0; i < n; ++i)
        out[i] = src[i] >= 'A' && src[i] <= 'Z' ? char16_t(src[i] + 32) : src[i];
}

// c must be below 128, as the table behind it is indexed without a check.
const QString& SingleCharToken(char16_t c) {
    return SymbolText(c);
}

// Replaces the token's text and avoids an allocation where it can. The buffer is overwritten just
// when no other QString shares it, so a copy that someone took of the earlier token keeps its
// text.
void SetToken(QString& Token, QStringView chars) {
    const qsizetype n = chars.size();
    if (Token.isDetached() && Token.capacity() >= n) {
        // A buffer of our own that is large enough: resizing within the capacity allocates nothing.
        if (Token.size() != n) Token.resize(n); // the call costs more than the test
        char16_t* out = reinterpret_cast<char16_t*>(Token.data());
        const char16_t* in = chars.utf16();
        // Most tokens are a few characters: a loop costs less than a call to memcpy.
        if (n <= 8) {
#pragma GCC unroll 8
            for (qsizetype i = 0; i < n; ++i)
                out[i] = in[i];
        } else {
            std::copy_n(in, n, out);
        }
        return;
    }
    // Someone holds the old text: a fresh buffer with room for the tokens that follow.
    QString fresh;
    // Room for 64 characters at least, so that the next tokens up to that length take the in-place
    // path above.
    fresh.reserve(std::max<qsizetype>(chars.size(), 64));
    fresh.append(chars);
    Token = std::move(fresh);
}

// Gives the tokenizer the definition as raw UTF-16, two bytes per character, hence size() * 2. The
// tokenizer comes from the thread's slot if one is parked there; the move empties the slot, so a
// second lexer alive on the same thread makes its own.
TDependLexer::TDependLexer(const QString& script, TCvtType cvt, bool quoteIdentifier)
    : FStream(std::make_unique<QBuffer>()) {
    FStream->setData(reinterpret_cast<const char*>(script.constData()), script.size() * 2);
    FStream->open(QIODevice::ReadOnly);
    FLex = CachedTokenizer() ? std::move(CachedTokenizer()) : std::make_unique<TSQLTokenizer>();
    // A reused tokenizer still carries the language and quote rule of its last user. Both are set
    // before Initialize starts it on the new text.
    FLex->FLanguage = LangOf(cvt);
    FLex->FQuotedIdentifier = quoteIdentifier;
    FLex->Initialize(FStream.get(), tsNormal);
}

// The tokenizer is taken off the buffer first, as FStream dies with this object while the
// tokenizer may live on in the slot. When the slot is already filled, by another lexer that ended
// earlier, this tokenizer is destroyed with the object.
TDependLexer::~TDependLexer() {
    FLex->Initialize(nullptr, tsNormal);
    if (!CachedTokenizer()) CachedTokenizer() = std::move(FLex);
}

// Shared with the tokenizer-based extractor
const TKeywordTable<bool>& BuiltInTypeTable(TCvtType cvt) {
    return BuiltInTypes(cvt);
}

} // namespace DependText

using namespace DependText;

namespace {

bool Is(QStringView token, QStringView word) {
    return SameWord(token, word);
}

// These three results mean that a handler has used the token, so the caller must not add it to the
// name it is reading. pmCheck leaves the token to the caller, and pmBreak asks it to stop.
bool Consumed(TProcessedMode p) {
    return p == pmFunction || p == pmContinue || p == pmTable;
}

// Returns true when the token was used up and sets the state back to pmCheck for the next read;
// most loops follow it with "continue". pmBreak passes through unchanged, so a caller that cares
// can still test for it.
bool ResetIfConsumed(TProcessedMode& p) {
    if (!Consumed(p)) return false;
    p = pmCheck;
    return true;
}

bool IsAscii(QStringView text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 128; });
}

// Methods of a column value: a call on them is no function of the schema.
bool IsValueMethod(QStringView name) {
    static constexpr std::array<QStringView, 10> methods = {
        u".write",          u".getancestor", u".getdescendant", u".getlevel",           u".getroot",
        u".isdescendantof", u".parse",       u".read",          u".getreparentedvalue", u".tostring"};
    // Each method holds one "." as its first character, so only the part from the name's last "." can match.
    const qsizetype dot = name.lastIndexOf(u'.');
    // "col.ToString" has the tail ".ToString" and matches, "dbo.ToStringEx" does not, and a name
    // without a dot is an ordinary function even if it is called "parse".
    if (dot < 0) return false;
    const QStringView tail = name.sliced(dot);
    for (QStringView m : methods)
        if (tail.size() == m.size() && SameWord(tail, m)) return true;
    return false;
}

bool HasQuote(QStringView name) {
    for (QChar c : name)
        // Every quote character lies below 'a': letters in lower case pass with one test.
        if (c.unicode() <= u'`' && (c == u'[' || c == u']' || c == u'"' || c == u'`')) return true;
    return false;
}

// Name without its quote characters: the name itself when it holds none, else a copy kept in Store.
QStringView Unquoted(QStringView name, QString& store) {
    // The view returned points either into the caller's text or into store, so both must outlive
    // it. Callers declare store right beside the view for this reason.
    if (!HasQuote(name)) return name;
    store = StripQuotes(name);
    return store;
}

} // namespace

// ---- the token reader's word table ----

// Every word a token is looked up for (keywords, the words handlers test, operators, end words) in one
// table: one probe classifies a token.
class TDependencyExtract::TWordTable {
public:
    explicit TWordTable(const TTable& table);

    // NoInfo when the word is none of them; nullptr when a character of 128 or above leaves the answer to the
    // word compares, which fold such characters too.
    const TTokenInfo* FindWord(const char16_t* w, qsizetype n) const {
        // MaxLen also keeps the shift below within 64 bits. n must be at least 2, because w[1] is
        // read before the loop; NextWord handles one-character tokens through Symbol.
        if (n > MaxLen) return &NoInfo;
        const char16_t c0 = w[0];
        if (c0 >= 128) return nullptr;
        const char16_t f0 = Fold(c0);
        // A first letter below 128 compares as ASCII: most names leave here, as no entry of that letter has
        // their length, or their second letter with it.
        if (!(FLengths[f0] & (quint64(1) << n))) return &NoInfo;
        // One bit per second letter, taken from its low six bits: 'e' (0x65) is bit 37. Letters
        // get bits of their own, but a digit can share one with a letter, so a set bit means
        // "maybe" and the hash look-up decides. Words under 16 characters are filtered by first
        // letter and length together, longer ones by first letter alone.
        const quint64 seconds = n < ShortLen ? FShortSeconds[f0][size_t(n)] : FSeconds[f0];
        if (w[1] < 128 && !(seconds & (quint64(1) << (Fold(w[1]) & 63)))) return &NoInfo;
        size_t h = HashBasis;
        // Collects the bits of all characters, so one test after the loop shows whether one of
        // them was 128 or above. The hash over ASCII folding is of no use for such a word.
        char16_t any = 0;
        for (qsizetype i = 0; i < n; ++i) {
            any |= w[i];
            h = (h ^ Fold(w[i])) * HashPrime;
        }
        if (any >= 128) return nullptr;
        const size_t mask = FSlots.size() - 1;
        // The final mix with h >> 29 has to match Hash(), which placed the entries. The table is
        // at most a quarter full, so the walk soon reaches a free slot and ends.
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

    // Words that handlers ask for through FTok.Word(). Having an id does not exclude a handler:
    // "all" is bound to IgnoreToken and still has wAll, which FromMode tests in a trigger header.
    // The Oracle type names share a single id. ClassifySlow walks the same list for words that the
    // hash table cannot decide.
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
    // Lengths are bits in a 64-bit mask, so this must stay below 64. A keyword longer than this is
    // not entered by the constructor, and FindWord answers NoInfo for it.
    static constexpr qsizetype MaxLen = 48;
    static constexpr size_t HashBasis = 14695981039346656037ull, HashPrime = 1099511628211ull; // FNV-1a
    // One compare covers both ends of the range, because the subtraction wraps: 'A' gives 0, 'Z'
    // gives 25, and '@' gives 65535, which is not below 26.
    static char16_t Fold(char16_t c) { return char16_t(c - u'A') < 26 ? char16_t(c + 32) : c; }
    // Takes a word that is already folded, while FindWord folds as it goes. Both must use the same
    // steps, or entries placed here would not be found there.
    static size_t Hash(const char16_t* c, qsizetype n) {
        size_t h = HashBasis; // over the folded word
        for (qsizetype i = 0; i < n; ++i)
            h = (h ^ c[i]) * HashPrime;
        return h ^ (h >> 29);
    }
    // Finds or creates the entry of a word, so that its handler, id, operator flag and end mark,
    // set from different lists, meet in one TTokenInfo. The reference holds until the next call,
    // which may grow FInfo. The linear search runs just while the table is built.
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
    std::vector<TKey> FKeys;
    std::vector<TTokenInfo> FInfo;
    std::vector<qint32> FSlots; // index + 1 into FKeys, 0 for a free slot; a power of two long
    // Indexed by first letter: bit n is set when some word with that letter has n characters.
    std::array<quint64, 128> FLengths{};
    // Indexed by first letter: the bits of the second letters, folded to six bits, for words of
    // all lengths.
    std::array<quint64, 128> FSeconds{};
    static constexpr qsizetype ShortLen = 16;
    std::array<std::array<quint64, ShortLen>, 128> FShortSeconds{}; // by first letter and length
    // Indexed by the character itself, so a one-character token needs no hashing.
    std::array<TTokenInfo, 128> FSymbols{};
};

// Gathers the words from the keyword table and the fixed lists first, then builds the filters and
// slots in one go, since the number of slots depends on the final number of words.
TDependencyExtract::TWordTable::TWordTable(const TTable& table) {
    // Words of two characters or more; one-character tokens have their own entries.
    table.ForEach([&](QStringView word, THandler h) {
        if (word.size() > 1 && word.size() <= MaxLen && word[0].unicode() < 128) Entry(word).Handler = h;
    });
    for (const auto& [word, id] : IdWords)
        Entry(QString::fromLatin1(word)).Word = id;
    // "null" is not among them, in line with the withNull = false that NextWord's other paths pass
    // to IsOperator.
    for (const char* op : {"or", "in", "and", "not", "like", "between"})
        Entry(QString::fromLatin1(op)).Operator = true;
    Entry(u"go").EndMark = mkGo;
    Entry(u"end").EndMark = mkEnd;
    // Doubles until there are four slots per word: 250 words need 1000 and get 1024. The power of
    // two lets room - 1 serve as the mask, in the loop below and in FindWord.
    size_t room = 16;
    while (room < FKeys.size() * 4)
        room *= 2;
    FSlots.assign(room, 0);
    for (size_t e = 0; e < FKeys.size(); ++e) {
        const char16_t* w = FText.data() + FKeys[e].Offset;
        const qsizetype n = FKeys[e].Size;
        // These masks must accept each word that is entered. A word without its bits here would be
        // turned away by FindWord before the slots are looked at.
        FLengths[w[0]] |= quint64(1) << n;
        FSeconds[w[0]] |= quint64(1) << (w[1] & 63);
        if (n < ShortLen) FShortSeconds[w[0]][size_t(n)] |= quint64(1) << (w[1] & 63);
        size_t h = Hash(w, n) & (room - 1);
        while (FSlots[h] != 0)
            h = (h + 1) & (room - 1);
        FSlots[h] = qint32(e) + 1;
    }
    // ";" and ")" are the one-character end tokens, and "(" gets FunctionMode from the keyword
    // table. The operator flag is computed by IsOperator, so this path and the slow one agree.
    for (char16_t c = 0; c < 128; ++c) {
        TTokenInfo& s = FSymbols[c];
        const QStringView one(&c, 1);
        s.Sym = c;
        s.Handler = table.Find(one);
        s.Operator = IsOperator(one, false);
        s.EndMark = c == u';' ? mkSemicolon : c == u')' ? mkClose : mkOther;
    }
}

// ---- markers ----

namespace {

// Indexed by TMarkId, so the order must follow that enum. The static_assert in PushText checks the
// number of texts, not their order. The first entry is empty and belongs to mkOther, whose text is
// kept in FMarkTexts.
constexpr QStringView MarkTexts[] = {
    u"",       u"eof",        u";",          u")",      u"go",       u"end",       u"(",        u"begin",
    u"cast",   u"convert",    u"create",     u"cursor", u"declare",  u"delete",    u"drop",     u"exec",
    u"fetch",  u"for",        u"forceseek",  u"from",   u"function", u"index",     u"insert",   u"join",
    u"merge",  u"next",       u"openquery",  u"option", u"proc",     u"procedure", u"row",      u"security",
    u"select", u"starttable", u"systemfunc", u"table",  u"top",      u"trigger",   u"truncate", u"type",
    u"udt",    u"union",      u"update",     u"value",  u"view",     u"with"};

} // namespace

QStringView TDependencyExtract::MarkText(const TMark& m) const {
    return m.Id == mkOther ? QStringView(FMarkTexts[size_t(m.Text)]) : MarkTexts[m.Id];
}

// A known word becomes its id, so that later tests by id find it; another word is kept in lower
// case in FMarkTexts, and the mark holds its index. The search starts at 1 to pass over the empty
// text of mkOther.
void TDependencyExtract::PushText(QStringView keyword, TCurrentMode mode) {
    static_assert(std::size(MarkTexts) == mkCount);
    for (int id = 1; id < mkCount; ++id)
        if (SameText(MarkTexts[id], keyword)) {
            Push(TMarkId(id), mode);
            return;
        }
    FMarkTexts.push_back(LowerCase(keyword));
    FMarks.push_back({mkOther, quint8(mode), qint32(FMarkTexts.size() - 1)});
}

// Searches from the newest mark down and removes the first match wherever it stands, leaving the
// marks above it in place. The text in FMarkTexts stays, because other marks refer to it by index.
bool TDependencyExtract::PopText(QStringView keyword) {
    for (size_t i = FMarks.size(); i-- > 0;)
        if (SameText(MarkText(FMarks[i]), keyword)) {
            FMarks.erase(FMarks.begin() + qsizetype(i));
            return true;
        }
    return false;
}

// Takes off the mark that the current token left, if it is on top. End tokens go by their id,
// other words by their text; a word with letters beyond ASCII is put in lower case first, as the
// stored texts are.
void TDependencyExtract::PopIfNewestToken() {
    if (FTok.End()) {
        PopIfNewest(FTok.EndMark());
        return;
    }
    if (FMarks.empty()) return;
    const QStringView newest = MarkText(FMarks.back());
    const bool same =
        IsAscii(FTok.Text) ? SameText(newest, FTok.Text) : SameText(newest, FTok.Text.toString().toLower());
    if (same) FMarks.pop_back();
}

// Treats the ")" just read as the partner of an inner "(" and removes both marks. When no mkOpen
// is on the stack nothing changes, and the caller may take the ")" as the end of its own
// construct.
bool TDependencyExtract::PopNestedBracket() {
    if (!IsNewest(mkClose) || !InStack(mkOpen)) return false;
    Pop(mkClose);
    Pop(mkOpen);
    return true;
}

// Hands what is left on the stack to the base class as text, oldest first, then empties it. The
// texts must be cleared last, since MarkText reads them for marks without an id.
void TDependencyExtract::KeepMarks() {
    for (const TMark& m : FMarks)
        PopOn(MarkText(m).toString(), TCurrentMode(m.Mode), -1);
    FMarks.clear();
    FMarkTexts.clear();
}

// A name is normally a view from FBegin to FEnd in the definition. Once a piece cannot extend that
// view, the name moves to a buffer from the pool and grows there. Emptying the buffer with
// truncate keeps its room for reuse.
void TDependencyExtract::TNameText::AppendCopy(QStringView s) {
    if (!FOwn) {
        // The text so far moves into a buffer of its own, borrowed once.
        if (!FHasBuffer) {
            FText = FPool.Take();
            FHasBuffer = true;
        }
        FText.truncate(0);
        AppendText(FText, QStringView(FBegin, FEnd));
        FOwn = true;
    }
    AppendText(FText, s);
}

// ---- the extractor ----

TDependencyExtract::TDependencyExtract(TCvtType CvtFrom) : TBaseDependencyExtract(CvtFrom), FCvtFrom(CvtFrom) {
    // Virtual calls made in a constructor stop at this class, and the qualified name says so
    // openly. A derived class with a table of its own has to bind it in its own constructor.
    TDependencyExtract::LoadReservedWords();
    FEOF = false;
}

TDependencyExtract::~TDependencyExtract() = default;
// Binds keywords to handlers. Words that open the same kind of construct share a handler, which
// looks at the token when it must tell them apart: FromMode serves "from", "join", "apply",
// "using" and "add", and marks "from" differently from the rest.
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
    // Words without a name to offer. IgnoreToken reports them as used, so in "from a left join b"
    // the word "left" is not taken for the alias of a, and "join" then opens the next table.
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
    t.Add(CommonSystemFunctions(), &T::SystemFunction);
    t.Add({"isnull"}, &T::SystemFunction);
}

// Built and sorted once, then shared by the extractors that use it. BindTable recognises a table
// by its address, which the static keeps fixed.
const TDependencyExtract::TTable& TDependencyExtract::StandardTable() {
    static const TTable table = [] {
        TTable t;
        FillStandardTable(t);
        t.Sort();
        return t;
    }();
    return table;
}

// The table is bound just when the base class reports that it created its words in this call; the
// result is passed on so that a derived class can follow the same rule.
bool TDependencyExtract::LoadReservedWords() {
    const bool created = TBaseDependencyExtract::LoadReservedWords();
    if (created) BindTable(&StandardTable());
    return created;
}

// Finds or builds the word table that belongs to a keyword table. The lock covers the search and
// the building, so two extractors made on different threads cannot build it twice. FWords stays
// valid when the vector grows, because each word table is held through a unique_ptr and does not
// move.
void TDependencyExtract::BindTable(const TTable* table) {
    // Each class's keyword table gets its word table once; both live as long as the program.
    static std::mutex lock;
    static std::vector<std::pair<const TTable*, std::unique_ptr<TWordTable>>> words;
    FTable = table;
    const std::lock_guard<std::mutex> hold(lock);
    for (const auto& [t, w] : words)
        if (t == table) {
            FWords = w.get();
            return;
        }
    words.emplace_back(table, std::make_unique<TWordTable>(*table));
    FWords = words.back().second.get();
}

const TDependencyExtract::TTokenInfo TDependencyExtract::NoInfo;

// Replaces the current token with a comma. Operators, "then", "else" and "when" arrive at the
// handlers this way, and the branch that ends an item at "," serves them too. Source is false
// because this text does not come from the definition.
void TDependencyExtract::SetTokenComma() {
    FTok.Text = SingleCharToken(u',');
    FTok.Info = &FWords->Symbol(u',');
    FTok.Source = false;
}

// Stands for a value or for something a handler has finished with. An empty token matches no word
// or symbol test, so the caller cannot take a closing ")" or "end" for its own.
void TDependencyExtract::SetTokenEmpty() {
    FTok.Text = QStringView();
    FTok.Info = &NoInfo;
    FTok.Source = false;
}

// A token with a character of 128 or above: the word compares themselves decide, as they fold more than A-Z.
void TDependencyExtract::ClassifySlow(QStringView text) {
    // Goes through the same questions as the word table, in the same order: operator first, then
    // end mark, handler and word id. The answers are kept in FSlowInfo, a single member that the
    // next token of this kind overwrites.
    if (IsOperator(text, false)) {
        SetTokenComma();
        return;
    }
    FSlowInfo = TTokenInfo{};
    FSlowInfo.Sym = text.size() == 1 ? text[0].unicode() : 0;
    if (IsEndToken(text)) {
        const QString& end = EndMarker(text);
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

// Moves to the next token that matters and fills FTok. Variables and literals become an empty
// token, operators a comma, and at the end of the text FEOF is set. userVariable is true for the
// variable just read and falls back to false with the next call, so a handler must test it before
// it reads on.
void TDependencyExtract::NextWord() {
    userVariable = false;
    TSQLTokenizer* lex = FLexer;
    if (!lex) {
        FTok = TToken{};
        FTok.Text = SingleCharToken(NoToken);
        FEOF = false;
        return;
    }
    // skipGetNext asks for the token in FToken to be looked at once more instead of reading a new
    // one. The wish is cleared at once, and it holds for the first round of the loop alone.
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
            FTok.Text = SingleCharToken(NoToken);
            FEOF = true;
            return;
        ZELVO_SKIPPED_TOKEN_KINDS:
            continue;
        case tkVariable:
            // Several handlers use this empty text as a sign: ExecMode ends the procedure name at
            // it, and TopMode counts it as the row count.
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
        const char16_t* p = FBase + at;
        const qsizetype n = qsizetype(lex->SourcePosition() - at);
        if (n == 1) {
            const char16_t c = *p;
            // A lone "$" is dropped as if it were a blank, unless it is a quoted name.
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
        // A null result means that the word holds a character of 128 or above and the compares in
        // ClassifySlow must decide; NoInfo, in contrast, is a definite "none of the known words".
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

// Marks the end of the current construct. The flag stops the loops of the handlers, and the mark
// tells them which token it was, so that the right one can take it off and clear the flag.
void TDependencyExtract::AtEnd() {
    EndFlagged = true;
    Push(FEOF ? mkEof : FTok.EndMark());
}

// buffer is the name the caller has read so far. FunctionMode needs it, since at "(" it decides
// whether that name is a call.
void TDependencyExtract::Dispatch(QStringView buffer, TProcessedMode& Processed) {
    // Nesting this deep is no real definition: reading goes on without handlers, so the recursion stays bounded.
    if (FMarks.size() > size_t(MaxStackDepth)) return;
    (this->*FTok.Handler())(buffer, Processed);
}

// Leaves out temporary tables (a leading "#"), the name of the statement's common table expression
// and the trigger tables "inserted" and "deleted". The tests run again after the quotes are
// removed, because "[#t]" and "[inserted]" pass the first round. WithTable is kept without quotes,
// so it can match in the second.
void TDependencyExtract::AddTable(QStringView Name) {
    if (Name.isEmpty() || Name.startsWith(u'#')) return;
    if (Is(Name, WithTable) || Is(Name, u"inserted") || Is(Name, u"deleted")) return;
    QString store;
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

// Needs no test for an empty name, since IsBuiltInWord answers true for it. Handlers can therefore
// pass whatever type text they have, even none.
void TDependencyExtract::AddDataType(QStringView Name) {
    QString store;
    const QStringView plain = Unquoted(Name, store);
    if (IsBuiltInWord(plain, FCvtFrom)) return;
    FSeenDataTypes.Add(FDataTypes, plain);
}

void TDependencyExtract::AddIndex(QStringView Name) {
    if (Name.isEmpty()) return;
    QString store;
    const QStringView plain = Unquoted(Name, store);
    if (!plain.isEmpty()) FSeenIndexes.Add(FIndexes, plain);
}

// Runs one pass over a definition and leaves the names in the lists of the base class. State from
// an earlier pass is reset first, so one extractor can serve many definitions in turn. Script must
// stay unchanged until the pass is over, because FBase points into it.
bool TDependencyExtract::ProcessObject(bool QuoteIdentifier, const QString& Script) {
    FEOF = false;
    PopOffAll(QString());
    FMarks.clear();
    FMarkTexts.clear();
    skipGetNext = false;
    EndFlagged = false;
    WithTable.clear();
    // Runs on each way out, also when a handler throws. The marks are handed over first, and
    // FLexer is cleared before FLex destroys the object it points to.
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
    if (!Script.isEmpty() && (Script[0] == QChar(0xFEFF) || Script[0] == QChar(0xFFFE))) ++FBase;
    ClearLists();
    // The sets of seen names must be emptied together with the lists. A name remembered from the
    // previous definition would otherwise count as a duplicate and be missing from the new list.
    for (TSeenNames* seen : {&FSeenTables, &FSeenFunctions, &FSeenDataTypes, &FSeenIndexes})
        seen->Clear();
    return RunPass([&] {
        TProcessedMode processed = pmCheck;
        for (;;) {
            NextAndDispatch({}, processed, false);
            // An end that no handler claimed closes the statement: marks and WithTable are
            // dropped, so the name of a common table expression does not hide a real table in the
            // next statement. At the end of the text the loop leaves first, and the marks still on
            // the stack reach KeepMarks.
            if (EndFlagged) {
                if (FEOF) break;
                EndFlagged = false;
                FMarks.clear();
                FMarkTexts.clear();
                WithTable.clear();
            }
            if (FEOF) break;
            processed = pmCheck;
        }
    });
}

// ---- simple handlers ----

void TDependencyExtract::IgnoreToken(QStringView, TProcessedMode& Processed) {
    Processed = pmContinue;
}

// The name is reported as used, so it does not get into the caller's buffer and the "(" after it
// arrives with an empty one. The mark tells FunctionMode to read the arguments all the same. In
// "len(dbo.f(x))" nothing is recorded for len, but dbo.f is found as its argument.
void TDependencyExtract::SystemFunction(QStringView, TProcessedMode& Processed) {
    Processed = pmContinue;
    Push(mkSystemFunc);
}

// Makes "then", "else" and "when" separate items: the caller gets a comma with pmCheck and ends
// the item it is reading.
void TDependencyExtract::CommaMode(QStringView, TProcessedMode& Processed) {
    SetTokenComma();
    Processed = pmCheck;
}

// SelectMode looks for this mark when a select ends, and then passes the end on to the select
// before the "union" as well.
void TDependencyExtract::UnionMode(QStringView, TProcessedMode& Processed) {
    Push(mkUnion);
    Processed = pmContinue;
}

// Prepares for "next value for": ValueNext reads a name just when this mark is on the stack, and
// removes it afterwards.
void TDependencyExtract::NextValue(QStringView, TProcessedMode& Processed) {
    Push(mkNext);
    Processed = pmContinue;
}

// Serves the period columns of a table, "as row start" and "as row end". The mark is set inside a
// column list alone. StartValue takes it off for "start"; for "end", which is an end token,
// TableMode removes it together with the end mark.
void TDependencyExtract::RowValue(QStringView, TProcessedMode& Processed) {
    if (InStack(mkStartTable)) Push(mkRow);
    Processed = pmContinue;
}

void TDependencyExtract::StartValue(QStringView, TProcessedMode& Processed) {
    Processed = PopIfNewest(mkRow) ? pmContinue : pmCheck;
}

void TDependencyExtract::AsMode(QStringView, TProcessedMode& Processed) {
    // In a trigger header ForMode swallows the event list after "for" until an end is flagged.
    // "as" is no end token, so the flag is raised here; FromMode then records the table after
    // "on", and RoutineHeader sees "as" and leaves.
    if (InStack(mkFor) && InStack(mkTrigger)) EndFlagged = true;
    switch (CurrentMode()) {
    case cmCreateView:
    case cmCreateProc:
    case cmCreateFunction:
    case cmCreateTrigger:
        Processed = pmContinue;
        break;
    // In a declaration pmBreak makes DeclareFunction record the type it has so far and stop.
    case cmDeclare:
        Processed = pmBreak;
        break;
    default:
        Processed = pmCheck;
        break;
    }
}

// "on" has three readings: in a join it opens a condition, which is read like a select list; in a
// trigger it is followed by the table; elsewhere it is skipped.
void TDependencyExtract::OnMode(QStringView buffer, TProcessedMode& Processed) {
    if (CurrentMode() == cmJoin)
        SelectMode(buffer, Processed);
    else if (InStack(mkTrigger))
        FromMode(buffer, Processed);
    else
        Processed = pmContinue;
}

// Within "option (...)" the word is part of a hint such as "force order". Elsewhere its
// expressions are read like a select list, so that calls in them are found. GroupMode follows the
// same rule.
void TDependencyExtract::OrderMode(QStringView buffer, TProcessedMode& Processed) {
    if (CurrentMode() == cmOption)
        Processed = pmContinue;
    else
        SelectMode(buffer, Processed);
}

void TDependencyExtract::GroupMode(QStringView buffer, TProcessedMode& Processed) {
    OrderMode(buffer, Processed);
}

// A "where" inside a column list, with no select open, belongs to the table definition and must
// not start a select that would run past the closing bracket.
void TDependencyExtract::WhereMode(QStringView buffer, TProcessedMode& Processed) {
    if (InStack(mkSelect) || !InStack(mkStartTable))
        SelectMode(buffer, Processed);
    else
        Processed = pmCheck;
}

// After "update t" the assignments are expressions and are read as a select list. A "set" on its
// own has a target, which is read and dropped, so it does not become part of a name.
void TDependencyExtract::SetMode(QStringView buffer, TProcessedMode& Processed) {
    if (CurrentMode() == cmUpdate) {
        SelectMode(buffer, Processed);
        return;
    }
    Read(buffer, Processed);
    Processed = pmContinue;
}

// Swallows "matched by source" and "matched by target" whole. When another word follows, that word
// is already the current token, and pmCheck lets the caller handle it.
void TDependencyExtract::MatchMode(QStringView buffer, TProcessedMode& Processed) {
    Read(buffer, Processed);
    if (EndFlagged || FTok.Word() != wBy) {
        Processed = pmCheck;
        return;
    }
    Read(buffer, Processed);
    Processed = !EndFlagged && (FTok.Word() == wSource || FTok.Word() == wTarget) ? pmContinue : pmCheck;
}

// ---- header handlers ----

void TDependencyExtract::CreateAlterMode(QStringView, TProcessedMode& Processed) {
    // The word after "create" or "alter" picks the handler of the header. "create table" needs no
    // branch below: the first Read already runs TableMode, and its pmTable also keeps the loop at
    // the end from running.
    TMarkGuard push(*this, mkCreate, cmCreate);
    Read({}, Processed);
    // The word in lower case, as QString::toLower gives it: ASCII words are known by their ids.
    QString lowered;
    QStringView first;
    if (IsAscii(FTok.Text)) {
        switch (FTok.Word()) {
        case wView:
            first = u"view";
            break;
        case wProc:
            first = u"proc";
            break;
        case wProcedure:
            first = u"procedure";
            break;
        case wFunction:
            first = u"function";
            break;
        case wTrigger:
            first = u"trigger";
            break;
        case wType:
            first = u"type";
            break;
        case wSecurity:
            first = u"security";
            break;
        default:
            break;
        }
    } else {
        lowered = FTok.Text.toString().toLower();
        first = lowered;
    }
    if (first == u"view")
        ViewMode({}, Processed);
    else if (first == u"proc" || first == u"procedure")
        ProcedureMode(first, Processed);
    else if (first == u"function")
        CreateFunctionMode(first, Processed);
    else if (first == u"trigger")
        TriggerMode(first, Processed);
    else if (first == u"type")
        UDTMode(first, Processed);
    else if (first == u"security")
        SecurityMode(first, Processed);
    // For kinds without a handler of their own, and after a header that returned without an end:
    // reading goes on until an end or until a nested handler has used something up.
    while (!EndFlagged && Processed == pmCheck && !FEOF)
        Read({}, Processed);
    push.Pop();
    Processed = pmCheck;
}

// Reads to the end of the construct with the handlers active, so tables and functions inside a
// view are still recorded; just the words directly under the marker are dropped. EndFlagged stays
// set for the caller, which ends too.
void TDependencyExtract::SkipToEnd(TMarkId marker, TCurrentMode mode, TProcessedMode& Processed) {
    TMarkGuard push(*this, marker, mode);
    while (!EndFlagged) {
        Read({}, Processed);
        ResetIfConsumed(Processed);
    }
    push.Pop();
    Processed = pmCheck;
}

void TDependencyExtract::ViewMode(QStringView, TProcessedMode& Processed) {
    SkipToEnd(mkView, cmCreateView, Processed);
}

void TDependencyExtract::DropMode(QStringView, TProcessedMode& Processed) {
    SkipToEnd(mkDrop, cmDrop, Processed);
}

// Reads the header of a procedure or trigger. asFound is false while the header is read, and other
// handlers depend on it: FromMode and TargetStatement then treat "insert" or "on" as part of a
// trigger header, and WithMode takes "with" for options instead of a common table expression.
void TDependencyExtract::RoutineHeader(QStringView marker, bool resetTable, TProcessedMode& Processed) {
    asFound = false;
    TMarkGuard push(*this, marker, cmCreateProc);
    for (;;) {
        Read({}, Processed);
        if (FTok.Word() == wAs) asFound = true;
        // The first variable before "as" opens a parameter list without brackets. DeclareFunction
        // reads on from there and records the types, and asFound is set so that this happens once.
        if (!asFound && userVariable) {
            DeclareFunction({}, Processed);
            asFound = true;
        }
        // A ";" before "as" does not end the header, as in the numbered form "create proc p;1":
        // its mark is removed and reading goes on. After "as", or at the end of the text, the flag
        // stays set and the header is done.
        if (EndFlagged) {
            if (asFound || FEOF || !IsNewest(mkSemicolon)) break;
            EndFlagged = false;
            Pop(mkSemicolon);
        }
        if (Processed == pmFunction || Processed == pmContinue || (resetTable && Processed == pmTable))
            Processed = pmCheck;
    }
    push.Pop();
    Processed = pmCheck;
}

void TDependencyExtract::ProcedureMode(QStringView buffer, TProcessedMode& Processed) {
    // CreateAlterMode passes the word it met, "proc" or "procedure", and the mark carries that
    // word; the longer one stands in for an empty buffer.
    RoutineHeader(buffer.isEmpty() ? QStringView(u"procedure") : buffer, true, Processed);
}

void TDependencyExtract::TriggerMode(QStringView buffer, TProcessedMode& Processed) {
    RoutineHeader(buffer.isEmpty() ? QStringView(u"trigger") : buffer, false, Processed);
}

// Differs from RoutineHeader in that "is" and "begin" also end the header, and the parameters
// stand in brackets. For "create function f (@a dbo.T)" the ")" flags an end inside
// DeclareFunction; the flag is cleared here, because the return type and the body are still to
// come.
void TDependencyExtract::CreateFunctionMode(QStringView, TProcessedMode& Processed) {
    asFound = false;
    TMarkGuard push(*this, mkFunction, cmCreateProc);
    for (;;) {
        Read({}, Processed);
        if (FTok.Word() == wAs || FTok.Word() == wIs || FTok.Word() == wBegin) asFound = true;
        if (!asFound) {
            if (userVariable) {
                DeclareFunction({}, Processed);
                asFound = false;
                EndFlagged = false;
            } else if (FTok.Is(u'(')) {
                DeclareFunction({}, Processed);
                EndFlagged = false;
            }
        }
        if (EndFlagged) {
            if (asFound || FEOF || !IsNewest(mkSemicolon)) break;
            EndFlagged = false;
            Pop(mkSemicolon);
        }
        ResetIfConsumed(Processed);
    }
    push.Pop();
    Processed = pmCheck;
}

// Reads a policy with the mark mkSecurity, which changes how SelectMode treats names. In "add
// filter predicate dbo.f(id) on dbo.t" the word "add" opens a join, dbo.f is recorded as a call,
// "on" leads to SelectMode, and the mark makes it record dbo.t as a table instead of reading it as
// a column.
void TDependencyExtract::SecurityMode(QStringView, TProcessedMode& Processed) {
    asFound = false;
    TMarkGuard push(*this, mkSecurity, cmCreateSec);
    Read({}, Processed);
    if (FTok.Word() == wPolicy) {
        while (!EndFlagged) {
            Read({}, Processed);
            ResetIfConsumed(Processed);
        }
    }
    push.Pop();
    Processed = pmCheck;
}

// Records the base type after "from", so "create type a from dbo.b" gives dbo.b. FromMode returns
// at once in this mode with "from" still the current token, and for that reason the word is tested
// before the check on consumed. Without a "from" nothing is recorded here.
void TDependencyExtract::UDTMode(QStringView, TProcessedMode& Processed) {
    TMarkGuard push(*this, mkUdt, cmCreateUDT);
    bool fromSeen = false;
    bool more = false;
    TNameText name(FScratch);
    while (!EndFlagged) {
        Read({}, Processed);
        if (EndFlagged) break;
        const bool consumed = ResetIfConsumed(Processed);
        if (FTok.Word() == wFrom) {
            fromSeen = true;
            more = true;
            continue;
        }
        if (!fromSeen || consumed) continue;
        if (FTok.Is(u'.')) {
            name.Append(FTok);
            more = true;
        } else if (more) {
            more = AppendNamePart(name);
        }
    }
    if (fromSeen) AddDataType(name.View());
    push.Pop();
    Processed = pmCheck;
}

// Records the type named after "under" as a data type, up to a comma, an end or a token another
// handler has used. A "." before the first part is dropped. The token is emptied at the end, so
// the caller does not see the comma a second time.
void TDependencyExtract::UnderMode(QStringView, TProcessedMode& Processed) {
    TNameText name(FScratch);
    for (;;) {
        Read({}, Processed);
        if (FTok.Is(u',') || EndFlagged || Processed == pmBreak || Consumed(Processed)) {
            AddDataType(name.View());
            break;
        }
        if (FTok.Is(u'.')) {
            if (!name.IsEmpty()) name.Append(FTok);
        } else if (FTok.Word() != wAs) {
            name.Append(FTok);
        }
    }
    SetTokenEmpty();
    Processed = pmCheck;
}

// Reads a list of names with their types and records each type at the comma, the end or a break.
// inProc is taken before the guard pushes cmDeclare, since CurrentMode would give cmDeclare
// afterwards; it tells whether the list belongs to a routine header.
void TDependencyExtract::DeclareFunction(QStringView, TProcessedMode& Processed) {
    const bool inProc = CurrentMode() == cmCreateProc;
    TMarkGuard push(*this, mkDeclare, cmDeclare);
    TNameThenType v(FScratch);
    v.NameMore = !inProc;
    for (;;) {
        Read(v.Name, Processed);
        if (EndFlagged) {
            AddDataType(v.Type.View());
            // The mark of the end token goes, but EndFlagged stays set. Callers that read on after
            // the list, such as CreateFunctionMode, clear the flag themselves.
            if (!FEOF && !FMarks.empty()) FMarks.pop_back();
            break;
        }
        if (ResetIfConsumed(Processed)) continue;
        if (Processed == pmBreak) {
            AddDataType(v.Type.View());
            break;
        }
        if (FTok.Is(u',')) {
            AddDataType(v.Type.View());
            v.Restart();
        } else if (FTok.Word() == wAs) {
        } else if (FTok.Is(u'.')) {
            v.Dot(FTok);
        } else {
            v.Word(FTok);
        }
    }
    push.Pop();
    SetTokenEmpty();
    Processed = pmCheck;
}

// ---- statement handlers ----

void TDependencyExtract::SelectMode(QStringView, TProcessedMode& Processed) {
    // In a parameter list "output" and "readonly" only qualify the parameter before them. Opening
    // a select there would swallow the parameters that follow.
    if (CurrentMode() == cmDeclare && (FTok.Word() == wReadonly || FTok.Word() == wOutput)) return;
    if (FCvtFrom == ctOracle && InStack(mkFunction)) return;
    // The word that led here decides how the end is treated, and it must be noted before the first
    // Read replaces the token.
    const bool firstOn = FTok.Word() == wOn, firstIf = FTok.Word() == wIf, firstSelect = FTok.Word() == wSelect;
    TMarkGuard push(*this, mkSelect, cmSelect);
    // Counts the brackets this loop sees. In "select (a) from t;" the "(" gives 1 and the ")"
    // gives 0, so the flag is cleared and reading goes on, and the ";" at depth 0 then ends the
    // select. In a subquery the "(" was read by the caller, so its ")" gives -1 and ends it. The
    // ")" of a call does not show up here, because FunctionMode empties the token.
    int depth = 0;
    bool done = false;
    TNameText item(FScratch);
    while (!FEOF) {
        Read(item, Processed);
        if (FEOF) {
            // A policy's last table is recorded also when no ";" ends the text.
            if (InStack(mkSecurity)) AddTable(item.View());
            break;
        }
        if (FTok.Is(u'(')) ++depth;
        if (FTok.Is(u')')) --depth;
        // The table after "into" is read by FromMode like a table in a from clause and lands in
        // the same list.
        if (!EndFlagged && FTok.Word() == wInto) FromMode(item.View(), Processed);
        if (EndFlagged) {
            if (InStack(mkSecurity)) {
                AddTable(item.View());
                Processed = pmCheck;
                break;
            }
            PopIfNewestToken();
            // A join condition ends together with its statement. The flag stays set, so the
            // FromMode that led here stops too and records its table.
            if (firstOn) break;
            if ((FTok.Is(u';') || FTok.Word() == wEnd) && firstIf) {
                EndFlagged = false;
                break;
            }
            // Raises the flag again, so that the select in front of the "union", which is still
            // waiting further up in the calls, ends as well.
            if (InStack(mkUnion)) {
                Pop(mkUnion);
                EndFlagged = true;
                break;
            }
            if (firstSelect) EndFlagged = false;
            if (depth < 0 || (depth == 0 && !FTok.Is(u')'))) break;
            EndFlagged = false;
            continue;
        }
        // The item was a call or a table definition, already recorded by its handler. done keeps
        // an alias after it from being read as a new name until the next comma.
        if (Processed == pmFunction || Processed == pmTable) {
            item.Clear();
            done = true;
            Processed = pmCheck;
        } else if (Processed == pmContinue) {
            Processed = pmCheck;
        } else if (FTok.Is(u',')) {
            if (InStack(mkSecurity)) {
                AddTable(item.View());
                Processed = pmCheck;
                break;
            }
            item.Clear();
            done = false;
        } else if (!done && FTok.Word() != wAs && FTok.Word() != wInto) {
            item.Append(FTok);
        }
    }
    push.Pop();
    Processed = pmCheck;
}

// Reads the tables after "from", "join", "using", "into" and the like and records each one at the
// comma or at the end. A further join is a nested call: in "from a join b" the inner call reads b
// to the end of the clause and leaves the flag set, and the outer call then records a.
void TDependencyExtract::FromMode(QStringView, TProcessedMode& Processed) {
    const TCurrentMode mode = CurrentMode();
    // After "fetch" the name is a cursor, in an option list the word is a hint, and in "create
    // type" UDTMode reads the base type itself.
    if (mode == cmFetch || mode == cmOption || mode == cmCreateUDT) {
        Processed = pmContinue;
        return;
    }
    const bool trig = InStack(mkTrigger) && !asFound;
    const TMarkId marker = trig ? mkTrigger : FTok.Word() == wFrom ? mkFrom : mkJoin;
    TMarkGuard push(*this, marker, trig ? cmCreateTrigger : marker == mkFrom ? cmFrom : cmJoin);
    // While nameFlag is set, words go to the table's name, afterwards to its alias. A "." sets it
    // again, so all parts of "dbo.t" stay together. done means that the item was a call or a
    // bracketed table and must not be recorded as a name.
    bool nameFlag = true;
    bool done = false;
    TNameText name(FScratch), alias(FScratch);
    for (;;) {
        Read(name, Processed);
        if (EndFlagged) {
            if (!done) AddTable(name.View());
            break;
        }
        if (FTok.Word() == wAs) {
            if (trig) {
                if (!done) AddTable(name.View());
                break;
            }
            nameFlag = false;
            continue;
        }
        if (Processed == pmFunction || Processed == pmTable) {
            done = true;
            Processed = pmCheck;
            continue;
        }
        if (Processed == pmContinue) {
            Processed = pmCheck;
            continue;
        }
        if (FTok.Is(u',')) {
            if (!done) AddTable(name.View());
            name.Clear();
            alias.Clear();
            nameFlag = true;
            done = false;
            continue;
        }
        if (trig) {
            if (FTok.Word() == wAll) continue;
            // "on database" and "on all server" name no table, so the method leaves without
            // recording one.
            if (FTok.Word() == wServer || FTok.Word() == wDatabase) return; // the guard pops
        }
        if (done) continue;
        if (FTok.Is(u'.')) {
            name.Append(FTok);
            nameFlag = true;
        } else if (nameFlag) {
            nameFlag = AppendNamePart(name);
        } else {
            AppendNamePart(alias);
        }
    }
    push.Pop();
    Processed = pmCheck;
}

// Common path of insert, update and delete: reads the target's name up to the end of the statement
// and records it. Words after the name are not collected, but nested handlers still record what
// they find. The mode also matters to SetMode, which reads assignments as expressions under
// cmUpdate.
void TDependencyExtract::TargetStatement(TMarkId marker, TCurrentMode mode, bool updateOf, TProcessedMode& Processed) {
    // The event list of a trigger header names no statement.
    if (InStack(mkTrigger) && !asFound) {
        Processed = pmContinue;
        return;
    }
    TMarkGuard push(*this, marker, mode);
    bool nameFlag = true;
    bool firstRead = true;
    TNameText name(FScratch);
    for (;;) {
        // Target names are tables, never calls: the column list after them is read without a buffer.
        Read({}, Processed);
        // "for update of" in a cursor is followed by column names, not by a target table, so the
        // statement is given up before a name is collected.
        if (updateOf && firstRead && !EndFlagged && FTok.Word() == wOf) {
            Processed = pmContinue;
            return;
        }
        firstRead = false;
        if (EndFlagged) {
            AddTable(name.View());
            break;
        }
        if (ResetIfConsumed(Processed)) continue;
        // "into" starts the name afresh. For "insert into t" nothing stands before it, and
        // AddTable ignores the empty name; a name that was read before it is recorded first.
        if (!updateOf && FTok.Word() == wInto) {
            AddTable(name.View());
            name.Clear();
        } else if (FTok.Is(u'.')) {
            name.Append(FTok);
            nameFlag = true;
        } else if (nameFlag) {
            nameFlag = AppendNamePart(name);
        }
    }
    push.Pop();
    Processed = pmCheck;
}

void TDependencyExtract::InsertMode(QStringView, TProcessedMode& Processed) {
    TargetStatement(mkInsert, cmInsert, false, Processed);
}

void TDependencyExtract::UpdateMode(QStringView, TProcessedMode& Processed) {
    TargetStatement(mkUpdate, cmUpdate, true, Processed);
}

void TDependencyExtract::DeleteMode(QStringView, TProcessedMode& Processed) {
    TargetStatement(mkDelete, cmDelete, false, Processed);
}

// Reads the target of a merge. "into" is optional and skipped, and the source after "using" is
// read by a nested FromMode. An empty token after the name records it early; the name is then
// cleared, so the end of the statement does not record it again.
void TDependencyExtract::MergeMode(QStringView, TProcessedMode& Processed) {
    TMarkGuard push(*this, mkMerge, cmMerge);
    bool nameFlag = true;
    TNameText name(FScratch);
    for (;;) {
        Read({}, Processed);
        if (EndFlagged) {
            AddTable(name.View());
            break;
        }
        if (ResetIfConsumed(Processed)) continue;
        if (FTok.Word() == wInto) continue;
        if (FTok.Is(u'.')) {
            name.Append(FTok);
            nameFlag = true;
        } else if (nameFlag) {
            nameFlag = AppendNamePart(name);
        } else if (FTok.Text.isEmpty()) {
            AddTable(name.View());
            name.Clear();
        }
    }
    push.Pop();
    Processed = pmCheck;
}

// TableMode returns at once in the mode cmTruncate and leaves "table" as the current token, which
// lets the test below see it. If another word follows "truncate", no table is recorded.
void TDependencyExtract::TruncateMode(QStringView, TProcessedMode& Processed) {
    TMarkGuard push(*this, mkTruncate, cmTruncate);
    do {
        Read({}, Processed);
        if (EndFlagged) return;
    } while (ResetIfConsumed(Processed));
    if (FTok.Word() != wTable) return;
    bool more = true;
    TNameText name(FScratch);
    for (;;) {
        Read(name, Processed);
        if (EndFlagged) break;
        if (ResetIfConsumed(Processed)) continue;
        if (FTok.Is(u'.')) {
            name.Append(FTok);
            more = true;
        } else if (more) {
            more = AppendNamePart(name);
        }
    }
    AddTable(name.View());
    push.Pop();
    Processed = pmCheck;
}

// Records the procedure that is run in the list of functions. "with execute as owner" reaches this
// method in the mode for table hints and is passed over, because it runs nothing.
void TDependencyExtract::ExecMode(QStringView, TProcessedMode& Processed) {
    const TCurrentMode mode = CurrentMode();
    if (mode == cmTableHints || mode == cmExec) return;
    TMarkGuard push(*this, mkExec, cmExec);
    TNameText name(FScratch);
    for (;;) {
        Read(name, Processed);
        // The name ends at the statement's end, at a variable or at a literal. For "exec dbo.p @a"
        // the variable stops the name, and dbo.p is recorded. EndFlagged is then set by hand,
        // without a mark on the stack, so that the callers treat the statement as finished.
        if (EndFlagged || userVariable || (FTok.Text.isEmpty() && !name.IsEmpty())) {
            AddFunction(name.View());
            EndFlagged = true;
            Processed = pmCheck;
            break;
        }
        if (Processed == pmBreak) break;
        if (ResetIfConsumed(Processed)) continue;
        name.Append(FTok);
    }
    push.Pop();
    Processed = pmCheck;
}

void TDependencyExtract::HistoryTable(QStringView, TProcessedMode& Processed) {
    // Takes the "=" after the option's name. It arrives as a comma, and in the loop below it would
    // end the name before it began.
    Read({}, Processed);
    Processed = pmCheck;
    if (EndFlagged) return;
    bool more = true;
    TNameText name(FScratch);
    for (;;) {
        Read(name, Processed);
        if (EndFlagged || FTok.Is(u',')) {
            AddTable(name.View());
            break;
        }
        if (Processed == pmFunction || Processed == pmTable) break;
        if (ResetIfConsumed(Processed)) continue;
        if (FTok.Is(u'.')) {
            name.Append(FTok);
            more = true;
        } else if (more) {
            more = AppendNamePart(name);
        }
    }
    Processed = pmCheck;
}

// "with" has three readings. After "top" it belongs to "with ties" and is left to TopMode. At the
// start of a statement, or in a routine's body once asFound is set, it opens a common table
// expression. Elsewhere it introduces hints or options.
void TDependencyExtract::WithMode(QStringView, TProcessedMode& Processed) {
    const TCurrentMode mode = CurrentMode();
    if (mode == cmTop) {
        Processed = pmCheck;
        return;
    }
    const bool cte = mode == cmNone || (asFound && (mode == cmCreateView || mode == cmCreateProc ||
                                                    mode == cmCreateFunction || mode == cmCreateTrigger));
    if (cte) {
        TMarkGuard push(*this, mkWith, cmWith);
        TNameText name(FScratch);
        for (;;) {
            // The column list after the name is no call: it is skipped, not read as one.
            Read({}, Processed);
            if (EndFlagged) break;
            if (FTok.Word() == wAs || Processed == pmFunction) {
                // Stored without quotes and in lower case; AddTable compares with it and leaves
                // the name out, as it is no object of the schema. The query in the brackets is
                // read afterwards by the caller.
                WithTable = StripQuotes(name.View()).toLower();
                break;
            }
            if (FTok.Is(u'(')) {
                WithTable = StripQuotes(name.View()).toLower();
                while (!EndFlagged)
                    NextAndDispatch({}, Processed, true);
                if (!FEOF && PopIfNewest(mkClose)) EndFlagged = false;
                break;
            }
            if (ResetIfConsumed(Processed)) continue;
            name.Append(FTok);
        }
        push.Pop();
        Processed = pmContinue;
        return;
    }
    TMarkGuard push(*this, mkWith, cmTableHints);
    bool first = true;
    for (;;) {
        Read({}, Processed);
        // The opening bracket is passed over before the flag is tested. The matching ")" is then
        // the end of the hints: its mark and the flag are removed and the statement goes on.
        // Another end token stays flagged for the caller.
        const bool skipped = first && FTok.Is(u'(');
        first = false;
        ResetIfConsumed(Processed);
        if (skipped) continue;
        if (EndFlagged) {
            if (PopIfNewest(mkClose)) EndFlagged = false;
            break;
        }
        if (FEOF) break;
    }
    push.Pop();
    SetTokenEmpty();
    Processed = pmContinue;
}

// Finds where the row count ends and the select list begins. In "top 10 percent with ties a" the
// literal counts once, "percent" and "with" are accepted once each, and "ties" closes the clause.
// In "top 10 a" the word a fits nothing, so it stays the current token, and pmCheck gives it to
// the select. A second value ends the clause too.
void TDependencyExtract::TopMode(QStringView, TProcessedMode& Processed) {
    Processed = pmCheck;
    TMarkGuard push(*this, mkTop, cmTop);
    int counts = 0;
    bool percent = false, with = false;
    for (;;) {
        Read({}, Processed);
        if (EndFlagged) {
            PopIfNewest(mkClose);
            if (!FEOF) EndFlagged = false;
            SetTokenEmpty();
            break;
        }
        if (Processed == pmFunction) {
            if (++counts > 1) break;
            Processed = pmCheck;
            continue;
        }
        if (ResetIfConsumed(Processed)) continue;
        if (FTok.Text.isEmpty()) {
            if (++counts > 1) break;
        } else if (FTok.Word() == wPercent) {
            if (percent) break;
            percent = true;
        } else if (FTok.Word() == wWith) {
            if (with) break;
            with = true;
        } else if (FTok.Word() == wTies) {
            Processed = with ? pmContinue : pmCheck;
            break;
        } else {
            Processed = pmCheck;
            break;
        }
    }
    push.Pop();
}

// In "next value for", in an option list and in a table's "period for" the word has no clause of
// its own and is skipped. Elsewhere the rest is read up to an end; nested handlers record their
// names, and loose words are dropped.
void TDependencyExtract::ForMode(QStringView, TProcessedMode& Processed) {
    if (CurrentMode() == cmOption || InStack(mkValue) || InStack(mkStartTable)) {
        Processed = pmContinue;
        return;
    }
    TMarkGuard push(*this, mkFor, cmFor);
    while (!EndFlagged) {
        Read({}, Processed);
        Processed = pmCheck;
    }
    push.Pop();
    Processed = pmCheck;
}

// The mode cmFetch makes FromMode skip the "from" in "fetch next from c", so the cursor c is not
// recorded as a table.
void TDependencyExtract::FetchMode(QStringView, TProcessedMode& Processed) {
    TMarkGuard push(*this, mkFetch, cmFetch);
    while (!EndFlagged) {
        Read({}, Processed);
        Processed = pmCheck;
    }
    push.Pop();
    Processed = pmCheck;
}

void TDependencyExtract::CursorMode(QStringView, TProcessedMode& Processed) {
    TMarkGuard push(*this, mkCursor, cmCursor);
    while (!EndFlagged) {
        Read({}, Processed);
        if (ResetIfConsumed(Processed)) continue;
        if (FTok.Is(u',')) break;
    }
    push.Pop();
    Processed = pmCheck;
}

// Reads statements until the "end" that belongs to this "begin"; inner blocks and case expressions
// take their own. Ends such as ";" are removed and reading goes on. The mode is cmNone on purpose:
// WithMode takes that for the start of a statement and so recognises a common table expression
// inside the block.
void TDependencyExtract::BeginMode(QStringView, TProcessedMode& Processed) {
    TMarkGuard push(*this, mkBegin, cmNone);
    for (;;) {
        Read({}, Processed);
        Processed = pmCheck;
        if (EndFlagged) {
            if (FEOF) break;
            EndFlagged = false;
            if (!FMarks.empty()) {
                const TMarkId newest = FMarks.back().Id;
                FMarks.pop_back();
                if (newest == mkEnd) break;
            }
        }
        if (FEOF) break;
    }
    push.Pop();
    Processed = pmContinue;
}

void TDependencyExtract::CaseMode(QStringView, TProcessedMode& Processed) {
    int depth = 0;
    bool more = true;
    TNameText name(FScratch);
    while (!FEOF) {
        Read(name, Processed);
        if (FTok.Is(u'(')) ++depth;
        if (FTok.Is(u')')) --depth;
        if (EndFlagged) {
            if (FEOF) break;
            // The mark, the flag and the token of the end are all removed, so that the caller does
            // not take it as the end of its own block or select.
            PopIfNewestToken();
            EndFlagged = false;
            const bool last = depth <= 0;
            SetTokenEmpty();
            if (last) break;
            continue;
        }
        if (ResetIfConsumed(Processed)) continue;
        if (FTok.Is(u',')) {
            name.Clear();
            more = true;
        } else if (FTok.Is(u'.')) {
            name.Append(FTok);
            more = true;
        } else if (FTok.Word() == wAs) {
            more = false;
        } else if (more) {
            more = AppendNamePart(name);
        }
    }
    Processed = pmCheck;
}

// ---- bracketed constructs ----

void TDependencyExtract::FunctionMode(QStringView buffer, TProcessedMode& Processed) {
    if (buffer.isEmpty() && CurrentMode() != cmDeclare) {
        // A bracket without a name just groups. The "(" stays the current token, which lets
        // SelectMode count it. After a built-in function the mark is found and removed, and the
        // arguments are read.
        Processed = pmContinue;
        if (!PopIfNewest(mkSystemFunc)) return;
    }
    switch (CurrentMode()) {
    case cmIndex:
    case cmForceSeek:
    case cmTable:
    case cmTableHints:
        // In these modes the bracket opens a list that the caller reads itself, such as the
        // columns in TableMode.
        Processed = pmCheck;
        return;
    // The bracket after a routine's name holds parameters, so the name is not recorded as a call
    // and the types are read by DeclareFunction.
    case cmCreateProc:
    case cmCreateFunction: {
        TMarkGuard push(*this, mkFunction, cmFunction);
        DeclareFunction(buffer, Processed);
        if (EndFlagged && !FEOF && PopIfNewest(mkClose)) EndFlagged = false;
        push.Pop();
        Processed = pmFunction;
        return;
    }
    default:
        break;
    }
    TMarkGuard push(*this, mkFunction, cmFunction);
    // A built-in type's length is no call.
    if (!buffer.isEmpty() && !IsValueMethod(buffer) && !IsBuiltInType(buffer, FCvtFrom)) AddFunction(buffer);
    bool more = true;
    TNameText arg(FScratch);
    while (!EndFlagged) {
        Read(arg, Processed);
        if (EndFlagged) break;
        if (ResetIfConsumed(Processed)) {
            arg.Clear();
            continue;
        }
        if (FTok.Is(u',')) {
            arg.Clear();
            more = true;
        } else if (FTok.Is(u'.')) {
            arg.Append(FTok);
            more = true;
        } else if (more) {
            more = AppendNamePart(arg);
        } else {
            // A word that follows a complete name starts a new one, so that a "(" after it finds
            // the word next to it and not the earlier name.
            arg.Assign(FTok);
            more = false;
        }
    }
    // Just the call's own ")" is settled here: mark, flag and token go, and the caller reads on
    // behind the call. After another end token the flag stays set, and the caller stops too.
    if (!FEOF && PopIfNewest(mkClose)) {
        EndFlagged = false;
        SetTokenEmpty();
    }
    push.Pop();
    Processed = pmFunction;
}

// Records the type after "as": "cast(x as dbo.T)" gives dbo.T. The first read takes the opening
// bracket. The buffer passed to Read switches from the operand to the type at "as", so a call in
// the operand is recorded by its own name, while in "decimal(10, 2)" the bracket is known as the
// length of a built-in type.
void TDependencyExtract::CastFunction(QStringView, TProcessedMode& Processed) {
    TMarkGuard push(*this, mkCast, cmCast);
    NextAndDispatch({}, Processed, true);
    bool afterAs = false, opMore = true, opDone = false, typeMore = true;
    TNameText operand(FScratch), typeName(FScratch);
    if (!EndFlagged) {
        for (;;) {
            Read(afterAs ? typeName : operand, Processed);
            if (Processed == pmFunction) {
                opDone = true;
                Processed = pmCheck;
                if (EndFlagged) break;
                continue;
            }
            if (ResetIfConsumed(Processed)) continue;
            if (EndFlagged) break;
            if (!afterAs) {
                if (FTok.Word() == wAs) {
                    afterAs = true;
                } else if (FTok.Is(u',')) {
                    operand.Clear();
                    opMore = true;
                    opDone = false;
                } else if (!opDone && FTok.Is(u'.')) {
                    operand.Append(FTok);
                    opMore = true;
                } else if (!opDone && opMore) {
                    opMore = AppendNamePart(operand);
                }
            } else if (FTok.Is(u'.')) {
                typeName.Append(FTok);
                typeMore = true;
            } else if (typeMore) {
                typeMore = AppendNamePart(typeName);
            }
        }
    }
    AddDataType(typeName.View());
    if (EndFlagged && !FEOF && PopIfNewest(mkClose)) EndFlagged = false;
    push.Pop();
    SetTokenEmpty();
    Processed = pmContinue;
}

// Like CastFunction, but the type comes first and the comma ends it: "convert(dbo.T, x)" gives
// dbo.T. A bracket read while inType is set is the type's length, so exprDone is set for calls in
// the expression alone.
void TDependencyExtract::ConvertFunction(QStringView, TProcessedMode& Processed) {
    TMarkGuard push(*this, mkConvert, cmFunction);
    NextAndDispatch({}, Processed, true);
    bool inType = true, typeMore = true, exprMore = true, exprDone = false;
    TNameText typeName(FScratch), expr(FScratch);
    if (!EndFlagged) {
        for (;;) {
            Read(inType ? typeName : expr, Processed);
            if (Processed == pmFunction) {
                exprDone = !inType;
                Processed = pmCheck;
                if (EndFlagged) break;
                continue;
            }
            if (ResetIfConsumed(Processed)) continue;
            if (EndFlagged) break;
            if (inType) {
                if (FTok.Is(u',')) {
                    inType = false;
                } else if (FTok.Is(u'.')) {
                    typeName.Append(FTok);
                    typeMore = true;
                } else if (typeMore) {
                    typeMore = AppendNamePart(typeName);
                }
            } else if (FTok.Is(u',')) {
                expr.Clear();
                exprMore = true;
                exprDone = false;
            } else if (!exprDone && FTok.Is(u'.')) {
                expr.Append(FTok);
                exprMore = true;
            } else if (!exprDone && exprMore) {
                exprMore = AppendNamePart(expr);
            }
        }
    }
    AddDataType(typeName.View());
    if (EndFlagged && !FEOF && PopIfNewest(mkClose)) EndFlagged = false;
    push.Pop();
    SetTokenEmpty();
    Processed = pmContinue;
}

// Reads a bracketed part whose own words are not wanted. The first read takes the "(", the loop
// stops at the end token, and a ")" is settled here so that the statement goes on. The mode tells
// nested handlers where they are: under cmOption, "order" and "for" count as plain hint words.
void TDependencyExtract::SkipBracketed(TMarkId marker, TCurrentMode mode, TProcessedMode& Processed) {
    TMarkGuard push(*this, marker, mode);
    NextAndDispatch({}, Processed, true);
    while (!EndFlagged) {
        Read({}, Processed);
        ResetIfConsumed(Processed);
    }
    if (!FEOF && PopIfNewest(mkClose)) EndFlagged = false;
    push.Pop();
    SetTokenEmpty();
    Processed = pmContinue;
}

void TDependencyExtract::OpenQueryMode(QStringView, TProcessedMode& Processed) {
    SkipBracketed(mkOpenQuery, cmOpenQuery, Processed);
}

void TDependencyExtract::OptionMode(QStringView, TProcessedMode& Processed) {
    SkipBracketed(mkOption, cmOption, Processed);
}

// Collects the index names of a hint, one per comma, and the last one at the closing bracket.
// Outside the mode cmWith the word is left to the caller. AddIndex ignores an empty name, so a
// comma or bracket without a name before it does no harm.
void TDependencyExtract::IndexMode(QStringView, TProcessedMode& Processed) {
    if (CurrentMode() != cmWith) {
        Processed = pmCheck;
        return;
    }
    TMarkGuard push(*this, mkIndex, cmIndex);
    TNameText text(FScratch);
    for (;;) {
        Read({}, Processed);
        if (EndFlagged) break;
        if (Processed == pmFunction) {
            AddIndex(text.View());
            text.Clear();
            Processed = pmCheck;
        } else if (ResetIfConsumed(Processed)) {
        } else if (FTok.Is(u',')) {
            AddIndex(text.View());
            text.Clear();
        } else {
            text.Append(FTok);
        }
    }
    AddIndex(text.View());
    if (!FEOF && PopIfNewest(mkClose)) EndFlagged = false;
    push.Pop();
    SetTokenEmpty();
    Processed = pmContinue;
}

void TDependencyExtract::ForceSeekMode(QStringView, TProcessedMode& Processed) {
    Processed = pmCheck;
    TMarkGuard seek(*this, mkForceSeek, cmForceSeek);
    Read({}, Processed);
    // The hint may stand without an index. The token read in its place is then still the current
    // one, and pmCheck leaves it to the caller.
    if (!FTok.Is(u'(') || EndFlagged) {
        seek.Pop();
        Processed = pmCheck;
        return;
    }
    Processed = pmCheck;
    TMarkGuard index(*this, mkIndex, cmIndex);
    TNameText text(FScratch);
    for (;;) {
        Read({}, Processed);
        if (EndFlagged) {
            AddIndex(text.View());
            if (!FEOF && PopIfNewest(mkClose)) EndFlagged = false;
            break;
        }
        if (Processed == pmFunction) {
            AddIndex(text.View());
            text.Clear();
            Processed = pmCheck;
        } else if (Processed == pmContinue) {
            Processed = pmCheck;
        } else {
            text.Append(FTok);
        }
    }
    // Taken before the guards are popped, as it asks whether the stack is still at this method's
    // own index mark.
    const bool inIndex = CurrentMode() == cmIndex;
    index.Pop();
    seek.Pop();
    Processed = inIndex ? pmContinue : pmCheck;
}

// Reads a table's columns as pairs of name and type and records the types. In "create table t (id
// int, x dbo.T)" the "(" after t sets mkStartTable, the comma offers int, which is dropped as
// built in, and the closing ")" records dbo.T and ends the table. After "truncate" the word is
// left for TruncateMode.
void TDependencyExtract::TableMode(QStringView, TProcessedMode& Processed) {
    if (CurrentMode() == cmTruncate) {
        Processed = pmCheck;
        return;
    }
    TMarkGuard push(*this, mkTable, cmTable);
    TNameThenType c(FScratch);
    for (;;) {
        Read(c.Name, Processed);
        if (EndFlagged) {
            if (FEOF) break;
            // The order of these tests matters. "as row end" is settled first, then a ")" that
            // closes an inner bracket such as the one in "decimal(10, 2)", and just then a ")"
            // that closes the column list. With the last two swapped, the first type with a length
            // would end the table.
            if (InStack(mkRow) && IsNewest(mkEnd)) {
                Pop(mkEnd);
                Pop(mkRow);
            } else if (PopNestedBracket()) {
            } else if (InStack(mkStartTable) && IsNewest(mkClose)) {
                Pop(mkClose);
                Pop(mkStartTable);
                AddDataType(c.Type.View());
                EndFlagged = false;
                break;
            } else {
                AddDataType(c.Type.View());
            }
            EndFlagged = false;
            continue;
        }
        if (Processed == pmBreak) {
            AddDataType(c.Type.View());
            break;
        }
        if (Consumed(Processed)) {
            // A "(" that another handler passed over still needs its mark, or its ")" would be
            // taken for the end of the column list.
            if (FTok.Is(u'(')) {
                Push(mkOpen);
                Processed = pmContinue;
            } else {
                c.Name.Assign(FTok);
                Processed = pmCheck;
            }
            continue;
        }
        if (FTok.Is(u'(')) {
            // The first bracket after the name opens the column list, and the name read before it
            // was the table's own, so the pair starts anew. Later brackets are inner ones and get
            // mkOpen for PopNestedBracket.
            if (!InStack(mkStartTable)) {
                c.Restart();
                Push(mkStartTable, cmTable);
            } else {
                Push(mkOpen);
            }
        } else if (FTok.Is(u',')) {
            AddDataType(c.Type.View());
            c.Restart();
        } else if (FTok.Word() == wAs) {
        } else if (FTok.Is(u'.')) {
            c.Dot(FTok);
        } else {
            c.Word(FTok);
        }
    }
    push.Pop();
    SetTokenEmpty();
    Processed = pmTable;
}

// Reads the sequence in "next value for dbo.s" and records it in the list of tables. Without the
// mark of "next" the word is an ordinary one. The mark mkValue makes ForMode skip the "for" that
// follows instead of opening a clause.
void TDependencyExtract::ValueNext(QStringView, TProcessedMode& Processed) {
    if (!InStack(mkNext)) {
        Processed = pmContinue;
        return;
    }
    TMarkGuard push(*this, mkValue, cmNone);
    bool done = false, more = true;
    TNameText name(FScratch);
    for (;;) {
        Read({}, Processed);
        if (EndFlagged) {
            if (!done) AddTable(name.View());
            break;
        }
        if (Processed == pmFunction || Processed == pmTable) {
            done = true;
            Processed = pmCheck;
            continue;
        }
        if (ResetIfConsumed(Processed)) continue;
        if (FTok.Is(u',')) {
            if (!done) AddTable(name.View());
            break;
        }
        if (done) continue;
        if (FTok.Is(u'.')) {
            name.Append(FTok);
            more = true;
        } else if (more) {
            more = AppendNamePart(name);
        }
    }
    push.Pop();
    // "next" has been answered and its mark goes, so that a later "value" in the same statement is
    // not read as another sequence.
    Pop(mkNext);
    Processed = pmCheck;
}
