/*
 * Supplies the token tools for finding dependencies in SQL text: word tests for end markers,
 * operators and built-in types, case folding, token buffers that are reused, and a lexer that runs
 * the SQL tokenizer over a script in memory. The word tables are built on first use and then only
 * read. TDependLexer borrows one tokenizer per thread and hands it back when it ends. TSeenNames
 * lists each name once, ignoring case, by folding it, hashing it and probing its own table.
 * Avoiding an allocation per token or name shapes much of the code.
 */
#include "compare/depend_text.h"

#include "core/base/text_rules.h"
#include "core/sql/sql_tokenizer.h"

#include <QBuffer>

#include <array>
#include <mutex>

namespace DependText {

namespace {

// The shared text of a one-character ASCII token: no allocation per token.
const QString& SymbolText(char16_t c) {
    // The 128 strings are made once, on the first call, and copying one only raises a share count.
    // The index is not checked, so c has to be below 128.
    static const auto table = [] {
        std::array<QString, 128> t;
        for (int i = 0; i < 128; ++i)
            t[size_t(i)] = QString(QChar(char16_t(i)));
        return t;
    }();
    return table[c];
}

// Returned by reference so that TDependLexer can move the tokenizer out and put it back. The slot
// is empty until a first lexer on the thread has ended, and being thread_local it needs no lock.
std::unique_ptr<TSQLTokenizer>& CachedTokenizer() {
    thread_local std::unique_ptr<TSQLTokenizer> cached;
    return cached;
}

// Types other than MySQL and Oracle are read as SQL Server, the same fallback as in BuiltInTypes,
// so the two have to change together when a database is added.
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
    // The words are in lower case, so a caller must compare without regard to case or fold its
    // token first.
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

// Returns the marker in lower case, or an empty string when the token ends nothing; GO and Go both
// give go. The strings are static, so the reference outlives the token. Switching on the length
// leaves at most one word comparison per token.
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

bool SameWordSlow(QStringView a, QStringView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Accepts a single symbol character or one of the words or, in, and, not, like and between, with
// null added on request. Length and first letter are tested before any word is compared, so Price
// is turned away by its P. A two-character symbol such as >= passed as one token gives false.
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
    // The shortest words are or and in, the longest is between, hence 2 and 7. The upper bound
    // also keeps the packing below within 64 bits.
    if (token.size() < 2 || token.size() > 7) return false;
    // Setting bit 0x20 turns A to Z into a to z, so one label serves both cases: O is 0x4F and
    // becomes 0x6F. The labels are the first letters of the words tested below; a new word with
    // another first letter needs its own label.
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
        // Each letter takes eight bits, the first one highest: or gives 0x6F72. Seven letters need
        // 56 bits, so between still fits, and words of different length cannot give the same
        // number because no byte is zero.
        quint64 r = 0;
        for (; *w; ++w)
            r = r << 8 | quint8(*w);
        return r;
    };
    quint64 word = 0;
    bool ascii = true;
    for (qsizetype i = 0; i < token.size(); ++i) {
        const char16_t c = token.utf16()[i], lc = c | 0x20;
        // This has to come before the range test, which would refuse the word without the general
        // comparison. The Kelvin sign, for example, equals k under Unicode case rules.
        if (c >= 128) {
            ascii = false;
            break;
        }
        // A digit, underscore or other sign rules the word out at once, as in in_1. Bit 0x20 lifts
        // no sign into the range: @ becomes a backtick and [ becomes {, both just outside a to z.
        if (lc < u'a' || lc > u'z') return false;
        word = word << 8 | lc;
    }
    if (ascii)
        return word == pack("or") || word == pack("in") || word == pack("and") || word == pack("not") ||
               word == pack("like") || (withNull && word == pack("null")) || word == pack("between");
    // Reached only when a letter after the first lies outside ASCII, because such a first letter
    // has already failed the switch above. The length picks the one or two words worth comparing.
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

TTypeSet MakeTypeSet(std::initializer_list<const char*> words) {
    TTypeSet set;
    set.Add(words, true);
    set.Sort();
    return set;
}

// All three tables are filled on the first call, whichever database is asked for; later calls only
// choose one. Static locals are initialized by one thread while others wait, so the first call may
// come from any thread.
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
    // A type of several words, such as double precision, is a single entry, so the caller has to
    // pass the whole phrase to match it.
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

// Takes the word as it stands, so [int] with its brackets is not found; IsBuiltInType is the one
// that strips quotes. An empty word counts as built in.
bool IsBuiltInWord(QStringView word, TCvtType cvt) {
    return word.isEmpty() || BuiltInTypes(cvt).Contains(word);
}

// Unlike IsBuiltInWord it sees through quotes: [int] and int both give true for SQL Server. A copy
// is made only when a quote character turns up, and that copy settles the answer. A name of
// nothing but quotes, such as [], counts as built in.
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

// Drops brackets, double quotes and backticks wherever they stand, not only at the ends:
// [dbo].[Orders] becomes dbo.Orders, and a]b becomes ab. Dots stay, so afterwards a dot inside a
// quoted part looks like a separator.
QString StripQuotes(QStringView name) {
    QString r;
    r.reserve(name.size());
    for (QChar c : name)
        if (c != u'[' && c != u']' && c != u'"' && c != u'`') r += c;
    return r;
}

// Forgets the names but keeps the memory for the next filling. FText is left alone, because
// FTextSize says how much of it is in use. The slots must be blanked, since their entry numbers
// would otherwise point into the emptied FEntries.
void TSeenNames::Clear() {
    FTextSize = 0;
    FEntries.clear();
    std::fill(FSlots.begin(), FSlots.end(), TSlot{});
}

// Folding comes first, so that spellings differing only in case give the same key and hash. FKey
// is a member so that its buffer is reused; the pointer taken from it is good only until the next
// fold.
void TSeenNames::AddFolded(TStringList& list, QStringView name) {
    FoldName(FKey, name);
    const char16_t* folded = reinterpret_cast<const char16_t*>(FKey.constData());
    const quint32 size = quint32(FKey.size());
    // The hash runs over the folded UTF-16 units, xor before multiply, and wraps modulo 2^32.
    // Insert compares it with stored hashes, so a hash computed elsewhere needs the same start
    // value and steps, or duplicates get through.
    quint32 hash = 2166136261u;
    for (quint32 i = 0; i < size; ++i)
        hash = (hash ^ folded[i]) * 16777619u;
    Insert(list, name, folded, size, hash);
}

// Adds a name unless its folded form is known. Folded names lie back to back in FText, FEntries
// holds the offset and size of each, and FSlots leads from a hash to an entry. After Orders, a
// later ORDERS returns early, so the list keeps the first spelling. The folded pointer must not
// point into FText, which may move below.
void TSeenNames::Insert(TStringList& list, QStringView name, const char16_t* folded, quint32 size, quint32 hash) {
    // The mask works only with a slot count that is a power of two, which doubling preserves. With
    // 8 slots it is 7, and a hash of 21 starts at slot 5.
    size_t mask = FSlots.size() - 1;
    size_t at = hash & mask;
    // Entry 0 marks a free slot, so entry numbers count from 1. A taken slot sends the search to
    // the next one, wrapping at the end. The growth below leaves at least half of the slots free,
    // so the loop ends, with at on the place for the new name.
    for (; FSlots[at].Entry != 0; at = (at + 1) & mask) {
        const TSlot& slot = FSlots[at];
        // The hash is only a quick filter; different names can share one, so size and text decide.
        if (slot.Hash != hash) continue;
        const TEntry& e = FEntries[slot.Entry - 1];
        if (e.Size == size && std::equal(folded, folded + size, FText.data() + e.Offset)) return;
    }
    // Names are a few characters: a plain loop into a store that never shrinks costs less than an insert.
    if (FTextSize + size > FText.size()) FText.resize(std::max<size_t>(1024, (FTextSize + size) * 2));
    // Taken after the resize, which may move the buffer; entries hold offsets for the same reason.
    // With 1020 units used and 10 to add, 1030 exceeds a store of 1024, which then grows to 2060.
    char16_t* out = FText.data() + FTextSize;
    for (quint32 i = 0; i < size; ++i)
        out[i] = folded[i];
    FEntries.push_back({quint32(FTextSize), size});
    FTextSize += size;
    // The entry was pushed just before, so the size of FEntries is its number counted from 1.
    // Keeping the hash here lets the table grow without reading the names again.
    FSlots[at] = {hash, quint32(FEntries.size())};
    list.Add(name.toString());
    // With 8 slots the fourth name still fits, as 4 * 2 is 8; the fifth gives 10 and doubles the
    // table to 16.
    if (FEntries.size() * 2 <= FSlots.size()) return;
    // Half full: twice the room, each name placed again by its hash.
    std::vector<TSlot> wider(FSlots.size() * 2);
    mask = wider.size() - 1;
    for (const TSlot& slot : FSlots) {
        if (slot.Entry == 0) continue;
        // No text is compared, because the stored names are known to differ. Hashes 5 and 13 both
        // start at slot 5 of 8, but at slots 5 and 13 of 16.
        size_t i = slot.Hash & mask;
        while (wider[i].Entry != 0)
            i = (i + 1) & mask;
        wider[i] = slot;
    }
    FSlots = std::move(wider);
}

// The explicit view selects the other overload; passing Name as it is would make this one call
// itself.
void FoldName(QString& Into, const QString& Name) {
    FoldName(Into, QStringView(Name));
}

// Name must not be a view of Into's own text, which is overwritten and may be moved by the resize.
// An empty name gives an empty result.
void FoldName(QString& Into, QStringView Name) {
    const qsizetype n = Name.size();
    const char16_t* src = Name.utf16();
    // One character outside ASCII sends the whole name through the Unicode folding, which
    // allocates. For A to Z both ways give the same letters.
    if (!std::all_of(src, src + n, [](char16_t c) { return c < 128; })) {
        Into = Name.toString().toCaseFolded();
        return;
    }
    // Letting go of a shared buffer first spares the resize a copy of text that is about to be
    // overwritten; other holders keep theirs.
    if (!Into.isDetached()) Into = QString();
    if (Into.size() != n) Into.resize(n);
    char16_t* out = reinterpret_cast<char16_t*>(Into.data());
    for (qsizetype i = 0; i < n; ++i)
        out[i] = src[i] >= 'A' && src[i] <= 'Z' ? char16_t(src[i] + 32) : src[i];
}

const QString& SingleCharToken(char16_t c) {
    return SymbolText(c);
}

// Overwrites Token in place when nobody shares its buffer and the buffer is large enough, and
// otherwise makes a new one. A copy of Token kept by a caller shares the buffer, which leads to
// the second path and leaves the copy unchanged. chars must not overlap Token's own buffer.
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
    // With at least 64 characters reserved, a 40-letter token after a 5-letter one is written in
    // place, as long as nobody has kept the earlier text.
    fresh.reserve(std::max<qsizetype>(chars.size(), 64));
    fresh.append(chars);
    Token = std::move(fresh);
}

// Runs the tokenizer over its own copy of script, so the caller's string need not outlive the
// lexer. The stream has to be filled and open, and the tokenizer's language and quoting set,
// before Initialize starts it.
TDependLexer::TDependLexer(const QString& script, TCvtType cvt, bool quoteIdentifier)
    : FStream(std::make_unique<QBuffer>()) {
    // The text goes in as raw UTF-16, two bytes per unit, so SELECT makes 12 bytes. setData has no
    // effect on an open QBuffer and therefore comes before open.
    FStream->setData(reinterpret_cast<const char*>(script.constData()), script.size() * 2);
    FStream->open(QIODevice::ReadOnly);
    // Taking the cached tokenizer empties the slot, so a second lexer started on this thread while
    // the first is alive gets another one and cannot disturb it.
    FLex = CachedTokenizer() ? std::move(CachedTokenizer()) : std::make_unique<TSQLTokenizer>();
    // A reused tokenizer may carry the settings of an earlier script, so both are written each
    // time.
    FLex->FLanguage = LangOf(cvt);
    FLex->FQuotedIdentifier = quoteIdentifier;
    FLex->Initialize(FStream.get(), tsNormal);
}

// The tokenizer can outlive this object in the cache, so it is first cut off from FStream, which
// is destroyed with the lexer.
TDependLexer::~TDependLexer() {
    FLex->Initialize(nullptr, tsNormal);
    // One tokenizer is kept per thread. With two nested lexers the inner one ends first and fills
    // the slot; the outer one finds it taken, and its tokenizer is destroyed with it.
    if (!CachedTokenizer()) CachedTokenizer() = std::move(FLex);
}

// Shared with the tokenizer-based extractor
const TKeywordTable<bool>& BuiltInTypeTable(TCvtType cvt) {
    // Hands out the static table itself, so the reference stays valid until the program ends.
    return BuiltInTypes(cvt);
}

} // namespace DependText
