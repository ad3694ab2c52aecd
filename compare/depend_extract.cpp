#include "compare/depend_extract.h"

#include "core/base/text_rules.h"
#include "core/sql/sql_tokenizer.h"

#include <QBuffer>

#include <array>

namespace DependText {

namespace {

// The shared text of a one-character ASCII token: no allocation per token.
const QString& SymbolText(char16_t c) {
    static const auto table = [] {
        std::array<QString, 128> t;
        for (int i = 0; i < 128; ++i)
            t[size_t(i)] = QString(QChar(char16_t(i)));
        return t;
    }();
    return table[c];
}

std::unique_ptr<TSQLTokenizer>& CachedTokenizer() {
    thread_local std::unique_ptr<TSQLTokenizer> cached;
    return cached;
}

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

TTokenClass ReadMeaningfulToken(TSQLTokenizer* lex, QString& Token, char16_t& kind, bool reuseKind,
                                bool nullIsOperator) {
    if (!lex) {
        SetToken(Token, NoToken);
        return tcEnd;
    }
    for (;;) {
        if (!reuseKind) kind = lex->NextToken();
        reuseKind = false;
        switch (kind) {
        case tkEOF:
            SetToken(Token, NoToken);
            return tcEnd;
        case tkWhiteSpace:
            lex->SkipBlanks();
            continue;
        case tkLineComment:
        case tkBlockComment:
            continue;
        case tkVariable:
            EmptyToken(Token);
            return tcVariable;
        case tkString:
        case tkInteger:
        case tkFloat:
        case tkHexNumber:
        case tkSystemVariable:
        case tkHexString:
        case tkNationalString:
            EmptyToken(Token);
            return tcLiteral;
        case tkQuotedName:
            AssignToken(Token, *lex);
            return tcName;
        default:
            break;
        }
        const QStringView chars = lex->TokenChars();
        if (!lex->HasHeldPart() && chars.size() == 1 && chars[0].unicode() < 128) {
            if (chars[0] == u'$') continue;
            if (IsOperator(chars, nullIsOperator)) {
                SetToken(Token, u',');
                return tcOperator;
            }
            SetToken(Token, chars[0].unicode());
            return chars[0] == u',' ? tcComma : tcName;
        }
        AssignToken(Token, *lex);
        if (IsSymbol(Token, u'$')) continue;
        if (IsOperator(Token, nullIsOperator)) {
            SetToken(Token, u',');
            return tcOperator;
        }
        return tcName;
    }
}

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

bool IsBuiltInWord(QStringView word, TCvtType cvt) {
    return word.isEmpty() || BuiltInTypes(cvt).Contains(word);
}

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

QString StripQuotes(const QString& name) {
    const bool quoted =
        std::any_of(name.begin(), name.end(), [](QChar c) { return c == u'[' || c == u']' || c == u'"' || c == u'`'; });
    return quoted ? StripQuotes(QStringView(name)) : name;
}

QString StripQuotes(QStringView name) {
    QString r;
    r.reserve(name.size());
    for (QChar c : name)
        if (c != u'[' && c != u']' && c != u'"' && c != u'`') r += c;
    return r;
}

void TSeenNames::Clear() {
    FChars.clear();
    FKeys.clear();
    std::fill(FSlots.begin(), FSlots.end(), 0);
}

void TSeenNames::Grow() {
    std::vector<qint32> table(std::max<size_t>(64, FSlots.size() * 2), 0);
    const size_t mask = table.size() - 1;
    for (size_t k = 0; k < FKeys.size(); ++k) {
        size_t i = FKeys[k].Hash & mask;
        while (table[i] != 0)
            i = (i + 1) & mask;
        table[i] = qint32(k + 1);
    }
    FSlots = std::move(table);
}

bool TSeenNames::Insert(QStringView folded) {
    if ((FKeys.size() + 1) * 2 > FSlots.size()) Grow();
    const char16_t* text = folded.utf16();
    size_t hash = 14695981039346656037ull; // FNV-1a: names are short, a call to a stronger hash costs more
    for (qsizetype c = 0; c < folded.size(); ++c)
        hash = (hash ^ text[c]) * 1099511628211ull;
    const size_t mask = FSlots.size() - 1;
    size_t i = hash & mask;
    for (; FSlots[i] != 0; i = (i + 1) & mask) {
        const TKey& k = FKeys[size_t(FSlots[i] - 1)];
        if (k.Hash == hash && k.Size == folded.size() && std::equal(text, text + k.Size, FChars.data() + k.Offset))
            return false;
    }
    FKeys.push_back({hash, qsizetype(FChars.size()), folded.size()});
    FChars.insert(FChars.end(), text, text + folded.size());
    FSlots[i] = qint32(FKeys.size());
    return true;
}

void TSeenNames::Add(TStringList& list, const QString& name) {
    FoldName(FKey, name);
    if (!Insert(FKey)) return;
    // A name built with room to spare is kept in a buffer of its own size: the lists outlive the pass.
    list.Add(name.capacity() > name.size() + 8 ? QString(name.constData(), name.size()) : name);
}

void FoldName(QString& Into, const QString& Name) {
    const qsizetype n = Name.size();
    const char16_t* src = reinterpret_cast<const char16_t*>(Name.constData());
    if (!std::all_of(src, src + n, [](char16_t c) { return c < 128; })) {
        Into = Name.toCaseFolded();
        return;
    }
    if (!Into.isDetached()) Into = QString();
    if (Into.size() != n) Into.resize(n);
    char16_t* out = reinterpret_cast<char16_t*>(Into.data());
    for (qsizetype i = 0; i < n; ++i)
        out[i] = src[i] >= 'A' && src[i] <= 'Z' ? char16_t(src[i] + 32) : src[i];
}

const QString& SingleCharToken(char16_t c) {
    return SymbolText(c);
}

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
    fresh.reserve(std::max<qsizetype>(chars.size(), 64));
    fresh.append(chars);
    Token = std::move(fresh);
}

void AssignToken(QString& Token, const TSQLTokenizer& lex) {
    if (lex.HasHeldPart()) {
        Token = lex.TokenString();
        return;
    }
    SetToken(Token, lex.TokenChars());
}

bool EndsWithText(QStringView text, QStringView suffix) {
    return text.size() >= suffix.size() && SameWord(text.last(suffix.size()), suffix);
}

TDependLexer::TDependLexer(const QString& script, TCvtType cvt, bool quoteIdentifier)
    : FStream(std::make_unique<QBuffer>()) {
    FStream->setData(reinterpret_cast<const char*>(script.constData()), script.size() * 2);
    FStream->open(QIODevice::ReadOnly);
    FLex = CachedTokenizer() ? std::move(CachedTokenizer()) : std::make_unique<TSQLTokenizer>();
    FLex->FLanguage = LangOf(cvt);
    FLex->FQuotedIdentifier = quoteIdentifier;
    FLex->Initialize(FStream.get(), tsNormal);
}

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

bool Is(const QString& token, QStringView word) {
    return SameWord(token, word);
}

bool Consumed(TProcessedMode p) {
    return p == pmFunction || p == pmContinue || p == pmTable;
}

bool ResetIfConsumed(TProcessedMode& p) {
    if (!Consumed(p)) return false;
    p = pmCheck;
    return true;
}

// Methods of a column value: a call on them is no function of the schema.
bool IsValueMethod(QStringView name) {
    static constexpr std::array<QStringView, 10> methods = {
        u".write",          u".getancestor", u".getdescendant", u".getlevel",           u".getroot",
        u".isdescendantof", u".parse",       u".read",          u".getreparentedvalue", u".tostring"};
    for (QStringView m : methods)
        if (EndsWithText(name, m)) return true;
    return false;
}

} // namespace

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

const TDependencyExtract::TTable& TDependencyExtract::StandardTable() {
    static const TTable table = [] {
        TTable t;
        FillStandardTable(t);
        t.Sort();
        return t;
    }();
    return table;
}

bool TDependencyExtract::LoadReservedWords() {
    const bool created = TBaseDependencyExtract::LoadReservedWords();
    if (created) BindTable(&StandardTable());
    return created;
}

void TDependencyExtract::NextWord(QString& Token) {
    userVariable = false;
    TSQLTokenizer* lex = FLex ? FLex->Lex() : nullptr;
    const TTokenClass kind = ReadMeaningfulToken(lex, Token, FToken, skipGetNext, false);
    skipGetNext = false;
    if (kind == tcEnd) FEOF = lex != nullptr;
    userVariable = kind == tcVariable;
}

void TDependencyExtract::NextAndDispatch(const QString& buffer, TProcessedMode& Processed, bool NoDispatch,
                                         QString& currentToken) {
    NextWord(currentToken);
    if (FEOF) {
        EndFlagged = true;
        PopOn(QStringLiteral("eof"), cmNone, -1);
        return;
    }
    if (IsEndToken(currentToken)) {
        EndFlagged = true;
        PopOn(EndMarker(currentToken), cmNone, -1);
        return;
    }
    if (currentToken.isEmpty() || NoDispatch) return;
    // Nesting this deep is no real definition: reading goes on without handlers, so the recursion stays bounded.
    if (PopCount() > MaxStackDepth) return;
    if (THandler h = FindHandler(currentToken)) (this->*h)(buffer, currentToken, Processed);
}

bool TDependencyExtract::AppendNamePart(QString& Name, const QString& Token) {
    AppendText(Name, Token);
    return !Token.isEmpty() && Token.endsWith(u'.');
}

bool TDependencyExtract::PopNestedBracket() {
    if (!IsLastPop(QStringLiteral(")")) || !InPopList(QStringLiteral("("), false)) return false;
    PopOff(QStringLiteral(")"));
    PopOff(QStringLiteral("("));
    return true;
}

bool TDependencyExtract::PopIfNewest(const QString& Keyword) {
    if (!IsLastPop(Keyword)) return false;
    PopOff(Keyword);
    return true;
}

void TDependencyExtract::AddTable(const QString& Name) {
    if (Name.isEmpty() || Name.startsWith(u'#')) return;
    if (Is(Name, WithTable) || Is(Name, u"inserted") || Is(Name, u"deleted")) return;
    const QString plain = StripQuotes(Name);
    if (plain.isEmpty() || plain.startsWith(u'#')) return;
    if (Is(plain, WithTable) || Is(plain, u"inserted") || Is(plain, u"deleted")) return;
    FSeenTables.Add(FTables, plain);
}

void TDependencyExtract::AddFunction(const QString& Name) {
    if (Name.isEmpty()) return;
    const QString plain = StripQuotes(Name);
    if (!plain.isEmpty()) FSeenFunctions.Add(FFunctions, plain);
}

void TDependencyExtract::AddDataType(const QString& Name) {
    const QString plain = StripQuotes(Name);
    if (IsBuiltInType(plain, FCvtFrom)) return;
    FSeenDataTypes.Add(FDataTypes, plain);
}

void TDependencyExtract::AddIndex(const QString& Name) {
    if (Name.isEmpty()) return;
    const QString plain = StripQuotes(Name);
    if (!plain.isEmpty()) FSeenIndexes.Add(FIndexes, plain);
}

bool TDependencyExtract::ProcessObject(bool QuoteIdentifier, const QString& Script) {
    FEOF = false;
    PopOffAll(QString());
    skipGetNext = false;
    EndFlagged = false;
    WithTable.clear();
    struct TFree {
        std::unique_ptr<TDependLexer>& Lex;
        ~TFree() { Lex.reset(); }
    } free{FLex};
    FLex = std::make_unique<TDependLexer>(Script, FCvtFrom, QuoteIdentifier);
    ClearLists();
    for (TSeenNames* seen : {&FSeenTables, &FSeenFunctions, &FSeenDataTypes, &FSeenIndexes})
        seen->Clear();
    return RunPass([&] {
        QString token;
        TProcessedMode processed = pmCheck;
        for (;;) {
            NextAndDispatch(QString(), processed, false, token);
            if (EndFlagged) {
                if (FEOF) break;
                EndFlagged = false;
                PopOffAll(QString());
                WithTable.clear();
            }
            if (FEOF) break;
            processed = pmCheck;
        }
    });
}

// ---- simple handlers ----

void TDependencyExtract::IgnoreToken(const QString&, QString&, TProcessedMode& Processed) {
    Processed = pmContinue;
}

void TDependencyExtract::SystemFunction(const QString&, QString&, TProcessedMode& Processed) {
    Processed = pmContinue;
    PopOn(QStringLiteral("systemfunc"), cmNone, -1);
}

void TDependencyExtract::CommaMode(const QString&, QString& currentToken, TProcessedMode& Processed) {
    SetToken(currentToken, u",");
    Processed = pmCheck;
}

void TDependencyExtract::UnionMode(const QString&, QString&, TProcessedMode& Processed) {
    PopOn(QStringLiteral("union"), cmNone, -1);
    Processed = pmContinue;
}

void TDependencyExtract::NextValue(const QString&, QString&, TProcessedMode& Processed) {
    PopOn(QStringLiteral("next"), cmNone, -1);
    Processed = pmContinue;
}

void TDependencyExtract::RowValue(const QString&, QString&, TProcessedMode& Processed) {
    if (InPopList(QStringLiteral("starttable"), false)) PopOn(QStringLiteral("row"), cmNone, -1);
    Processed = pmContinue;
}

void TDependencyExtract::StartValue(const QString&, QString&, TProcessedMode& Processed) {
    Processed = PopIfNewest(QStringLiteral("row")) ? pmContinue : pmCheck;
}

void TDependencyExtract::AsMode(const QString&, QString&, TProcessedMode& Processed) {
    if (InPopList(QStringLiteral("for"), false) && InPopList(QStringLiteral("trigger"), false)) EndFlagged = true;
    switch (CurrentPopMode()) {
    case cmCreateView:
    case cmCreateProc:
    case cmCreateFunction:
    case cmCreateTrigger:
        Processed = pmContinue;
        break;
    case cmDeclare:
        Processed = pmBreak;
        break;
    default:
        Processed = pmCheck;
        break;
    }
}

void TDependencyExtract::OnMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed) {
    if (CurrentPopMode() == cmJoin)
        SelectMode(buffer, currentToken, Processed);
    else if (InPopList(QStringLiteral("trigger"), false))
        FromMode(buffer, currentToken, Processed);
    else
        Processed = pmContinue;
}

void TDependencyExtract::OrderMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed) {
    if (CurrentPopMode() == cmOption)
        Processed = pmContinue;
    else
        SelectMode(buffer, currentToken, Processed);
}

void TDependencyExtract::GroupMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed) {
    OrderMode(buffer, currentToken, Processed);
}

void TDependencyExtract::WhereMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed) {
    if (InPopList(QStringLiteral("select"), false) || !InPopList(QStringLiteral("starttable"), false))
        SelectMode(buffer, currentToken, Processed);
    else
        Processed = pmCheck;
}

void TDependencyExtract::SetMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed) {
    if (CurrentPopMode() == cmUpdate) {
        SelectMode(buffer, currentToken, Processed);
        return;
    }
    Read(buffer, Processed, currentToken);
    Processed = pmContinue;
}

void TDependencyExtract::MatchMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed) {
    Read(buffer, Processed, currentToken);
    if (EndFlagged || !Is(currentToken, u"by")) {
        Processed = pmCheck;
        return;
    }
    Read(buffer, Processed, currentToken);
    Processed = !EndFlagged && (Is(currentToken, u"source") || Is(currentToken, u"target")) ? pmContinue : pmCheck;
}

// ---- header handlers ----

void TDependencyExtract::CreateAlterMode(const QString&, QString& currentToken, TProcessedMode& Processed) {
    TPush push(*this, QStringLiteral("create"), cmCreate);
    Read(QString(), Processed, currentToken);
    const QString first = currentToken.toLower();
    if (first == u"view")
        ViewMode(QString(), currentToken, Processed);
    else if (first == u"proc" || first == u"procedure")
        ProcedureMode(first, currentToken, Processed);
    else if (first == u"function")
        CreateFunctionMode(first, currentToken, Processed);
    else if (first == u"trigger")
        TriggerMode(first, currentToken, Processed);
    else if (first == u"type")
        UDTMode(first, currentToken, Processed);
    else if (first == u"security")
        SecurityMode(first, currentToken, Processed);
    while (!EndFlagged && Processed == pmCheck && !FEOF)
        Read(QString(), Processed, currentToken);
    push.Pop();
    Processed = pmCheck;
}

void TDependencyExtract::SkipToEnd(const QString& marker, TCurrentMode mode, QString& currentToken,
                                   TProcessedMode& Processed) {
    TPush push(*this, marker, mode);
    while (!EndFlagged) {
        Read(QString(), Processed, currentToken);
        ResetIfConsumed(Processed);
    }
    push.Pop();
    Processed = pmCheck;
}

void TDependencyExtract::ViewMode(const QString&, QString& currentToken, TProcessedMode& Processed) {
    SkipToEnd(QStringLiteral("view"), cmCreateView, currentToken, Processed);
}

void TDependencyExtract::DropMode(const QString&, QString& currentToken, TProcessedMode& Processed) {
    SkipToEnd(QStringLiteral("drop"), cmDrop, currentToken, Processed);
}

void TDependencyExtract::RoutineHeader(const QString& marker, bool resetTable, QString& currentToken,
                                       TProcessedMode& Processed) {
    asFound = false;
    TPush push(*this, marker, cmCreateProc);
    for (;;) {
        Read(QString(), Processed, currentToken);
        if (Is(currentToken, u"as")) asFound = true;
        if (!asFound && userVariable) {
            DeclareFunction(QString(), currentToken, Processed);
            asFound = true;
        }
        if (EndFlagged) {
            if (asFound || FEOF || !IsLastPop(QStringLiteral(";"))) break;
            EndFlagged = false;
            PopOff(QStringLiteral(";"));
        }
        if (Processed == pmFunction || Processed == pmContinue || (resetTable && Processed == pmTable))
            Processed = pmCheck;
    }
    push.Pop();
    Processed = pmCheck;
}

void TDependencyExtract::ProcedureMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed) {
    RoutineHeader(buffer.isEmpty() ? QStringLiteral("procedure") : buffer, true, currentToken, Processed);
}

void TDependencyExtract::TriggerMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed) {
    RoutineHeader(buffer.isEmpty() ? QStringLiteral("trigger") : buffer, false, currentToken, Processed);
}

void TDependencyExtract::CreateFunctionMode(const QString&, QString& currentToken, TProcessedMode& Processed) {
    asFound = false;
    TPush push(*this, QStringLiteral("function"), cmCreateProc);
    for (;;) {
        Read(QString(), Processed, currentToken);
        if (Is(currentToken, u"as") || Is(currentToken, u"is") || Is(currentToken, u"begin")) asFound = true;
        if (!asFound) {
            if (userVariable) {
                DeclareFunction(QString(), currentToken, Processed);
                asFound = false;
                EndFlagged = false;
            } else if (IsSymbol(currentToken, u'(')) {
                DeclareFunction(QString(), currentToken, Processed);
                EndFlagged = false;
            }
        }
        if (EndFlagged) {
            if (asFound || FEOF || !IsLastPop(QStringLiteral(";"))) break;
            EndFlagged = false;
            PopOff(QStringLiteral(";"));
        }
        ResetIfConsumed(Processed);
    }
    push.Pop();
    Processed = pmCheck;
}

void TDependencyExtract::SecurityMode(const QString&, QString& currentToken, TProcessedMode& Processed) {
    asFound = false;
    TPush push(*this, QStringLiteral("security"), cmCreateSec);
    Read(QString(), Processed, currentToken);
    if (Is(currentToken, u"policy")) {
        while (!EndFlagged) {
            Read(QString(), Processed, currentToken);
            ResetIfConsumed(Processed);
        }
    }
    push.Pop();
    Processed = pmCheck;
}

void TDependencyExtract::UDTMode(const QString&, QString& currentToken, TProcessedMode& Processed) {
    TPush push(*this, QStringLiteral("udt"), cmCreateUDT);
    bool fromSeen = false;
    bool more = false;
    TScratch nameBuf(FScratch);
    QString& name = nameBuf.Text;
    while (!EndFlagged) {
        Read(QString(), Processed, currentToken);
        if (EndFlagged) break;
        const bool consumed = ResetIfConsumed(Processed);
        if (Is(currentToken, u"from")) {
            fromSeen = true;
            more = true;
            continue;
        }
        if (!fromSeen || consumed) continue;
        if (IsSymbol(currentToken, u'.')) {
            name += u'.';
            more = true;
        } else if (more) {
            more = AppendNamePart(name, currentToken);
        }
    }
    if (fromSeen) AddDataType(name);
    push.Pop();
    Processed = pmCheck;
}

void TDependencyExtract::UnderMode(const QString&, QString& currentToken, TProcessedMode& Processed) {
    TScratch nameBuf(FScratch);
    QString& name = nameBuf.Text;
    for (;;) {
        Read(QString(), Processed, currentToken);
        if (IsSymbol(currentToken, u',') || EndFlagged || Processed == pmBreak || Consumed(Processed)) {
            AddDataType(name);
            break;
        }
        if (IsSymbol(currentToken, u'.')) {
            if (!name.isEmpty()) name += u'.';
        } else if (!Is(currentToken, u"as")) {
            AppendText(name, currentToken);
        }
    }
    EmptyToken(currentToken);
    Processed = pmCheck;
}

void TDependencyExtract::DeclareFunction(const QString&, QString& currentToken, TProcessedMode& Processed) {
    const bool inProc = CurrentPopMode() == cmCreateProc;
    TPush push(*this, QStringLiteral("declare"), cmDeclare);
    TNameThenType v;
    v.NameMore = !inProc;
    for (;;) {
        Read(v.Name, Processed, currentToken);
        if (EndFlagged) {
            AddDataType(v.Type);
            if (!FEOF) PopOff(FirstPopItem());
            break;
        }
        if (ResetIfConsumed(Processed)) continue;
        if (Processed == pmBreak) {
            AddDataType(v.Type);
            break;
        }
        if (IsSymbol(currentToken, u',')) {
            AddDataType(v.Type);
            v.Restart();
        } else if (Is(currentToken, u"as")) {
        } else if (IsSymbol(currentToken, u'.')) {
            v.Dot();
        } else {
            v.Word(currentToken);
        }
    }
    push.Pop();
    EmptyToken(currentToken);
    Processed = pmCheck;
}

// ---- statement handlers ----

void TDependencyExtract::SelectMode(const QString&, QString& currentToken, TProcessedMode& Processed) {
    if (CurrentPopMode() == cmDeclare && (Is(currentToken, u"readonly") || Is(currentToken, u"output"))) return;
    if (FCvtFrom == ctOracle && InPopList(QStringLiteral("function"), false)) return;
    const bool firstOn = Is(currentToken, u"on"), firstIf = Is(currentToken, u"if"),
               firstSelect = Is(currentToken, u"select");
    TPush push(*this, QStringLiteral("select"), cmSelect);
    int depth = 0;
    bool done = false;
    TScratch itemBuf(FScratch);
    QString& item = itemBuf.Text;
    while (!FEOF) {
        Read(item, Processed, currentToken);
        if (FEOF) {
            // A policy's last table is recorded also when no ";" ends the text.
            if (InPopList(QStringLiteral("security"), false)) AddTable(item);
            break;
        }
        if (IsSymbol(currentToken, u'(')) ++depth;
        if (IsSymbol(currentToken, u')')) --depth;
        if (!EndFlagged && Is(currentToken, u"into")) FromMode(item, currentToken, Processed);
        if (EndFlagged) {
            if (InPopList(QStringLiteral("security"), false)) {
                AddTable(item);
                Processed = pmCheck;
                break;
            }
            PopIfNewest(IsEndToken(currentToken) ? EndMarker(currentToken) : currentToken.toLower());
            if (firstOn) break;
            if ((IsSymbol(currentToken, u';') || Is(currentToken, u"end")) && firstIf) {
                EndFlagged = false;
                break;
            }
            if (InPopList(QStringLiteral("union"), false)) {
                PopOff(QStringLiteral("union"));
                EndFlagged = true;
                break;
            }
            if (firstSelect) EndFlagged = false;
            if (depth < 0 || (depth == 0 && !IsSymbol(currentToken, u')'))) break;
            EndFlagged = false;
            continue;
        }
        if (Processed == pmFunction || Processed == pmTable) {
            EmptyToken(item);
            done = true;
            Processed = pmCheck;
        } else if (Processed == pmContinue) {
            Processed = pmCheck;
        } else if (IsSymbol(currentToken, u',')) {
            if (InPopList(QStringLiteral("security"), false)) {
                AddTable(item);
                Processed = pmCheck;
                break;
            }
            EmptyToken(item);
            done = false;
        } else if (!done && !Is(currentToken, u"as") && !Is(currentToken, u"into")) {
            AppendText(item, currentToken);
        }
    }
    push.Pop();
    Processed = pmCheck;
}

void TDependencyExtract::FromMode(const QString&, QString& currentToken, TProcessedMode& Processed) {
    const TCurrentMode mode = CurrentPopMode();
    if (mode == cmFetch || mode == cmOption || mode == cmCreateUDT) {
        Processed = pmContinue;
        return;
    }
    const bool trig = InPopList(QStringLiteral("trigger"), false) && !asFound;
    const QString marker = trig                        ? QStringLiteral("trigger")
                           : Is(currentToken, u"from") ? QStringLiteral("from")
                                                       : QStringLiteral("join");
    TPush push(*this, marker, trig ? cmCreateTrigger : marker == u"from" ? cmFrom : cmJoin);
    bool nameFlag = true;
    bool done = false;
    TScratch nameBuf(FScratch), aliasBuf(FScratch);
    QString &name = nameBuf.Text, &alias = aliasBuf.Text;
    for (;;) {
        Read(name, Processed, currentToken);
        if (EndFlagged) {
            if (!done) AddTable(name);
            break;
        }
        if (Is(currentToken, u"as")) {
            if (trig) {
                if (!done) AddTable(name);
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
        if (IsSymbol(currentToken, u',')) {
            if (!done) AddTable(name);
            EmptyToken(name);
            EmptyToken(alias);
            nameFlag = true;
            done = false;
            continue;
        }
        if (trig) {
            if (Is(currentToken, u"all")) continue;
            if (Is(currentToken, u"server") || Is(currentToken, u"database")) return; // TPush pops
        }
        if (done) continue;
        if (IsSymbol(currentToken, u'.')) {
            name += u'.';
            nameFlag = true;
        } else if (nameFlag) {
            nameFlag = AppendNamePart(name, currentToken);
        } else {
            AppendNamePart(alias, currentToken);
        }
    }
    push.Pop();
    Processed = pmCheck;
}

void TDependencyExtract::TargetStatement(const QString& marker, TCurrentMode mode, bool updateOf, QString& currentToken,
                                         TProcessedMode& Processed) {
    // The event list of a trigger header names no statement.
    if (InPopList(QStringLiteral("trigger"), false) && !asFound) {
        Processed = pmContinue;
        return;
    }
    TPush push(*this, marker, mode);
    bool nameFlag = true;
    bool firstRead = true;
    TScratch nameBuf(FScratch);
    QString& name = nameBuf.Text;
    for (;;) {
        // Target names are tables, never calls: the column list after them is read without a buffer.
        Read(QString(), Processed, currentToken);
        if (updateOf && firstRead && !EndFlagged && Is(currentToken, u"of")) {
            Processed = pmContinue;
            return;
        }
        firstRead = false;
        if (EndFlagged) {
            AddTable(name);
            break;
        }
        if (ResetIfConsumed(Processed)) continue;
        if (!updateOf && Is(currentToken, u"into")) {
            AddTable(name);
            EmptyToken(name);
        } else if (IsSymbol(currentToken, u'.')) {
            name += u'.';
            nameFlag = true;
        } else if (nameFlag) {
            nameFlag = AppendNamePart(name, currentToken);
        }
    }
    push.Pop();
    Processed = pmCheck;
}

void TDependencyExtract::InsertMode(const QString&, QString& currentToken, TProcessedMode& Processed) {
    TargetStatement(QStringLiteral("insert"), cmInsert, false, currentToken, Processed);
}

void TDependencyExtract::UpdateMode(const QString&, QString& currentToken, TProcessedMode& Processed) {
    TargetStatement(QStringLiteral("update"), cmUpdate, true, currentToken, Processed);
}

void TDependencyExtract::DeleteMode(const QString&, QString& currentToken, TProcessedMode& Processed) {
    TargetStatement(QStringLiteral("delete"), cmDelete, false, currentToken, Processed);
}

void TDependencyExtract::MergeMode(const QString&, QString& currentToken, TProcessedMode& Processed) {
    TPush push(*this, QStringLiteral("merge"), cmMerge);
    bool nameFlag = true;
    TScratch nameBuf(FScratch);
    QString& name = nameBuf.Text;
    for (;;) {
        Read(QString(), Processed, currentToken);
        if (EndFlagged) {
            AddTable(name);
            break;
        }
        if (ResetIfConsumed(Processed)) continue;
        if (Is(currentToken, u"into")) continue;
        if (IsSymbol(currentToken, u'.')) {
            name += u'.';
            nameFlag = true;
        } else if (nameFlag) {
            nameFlag = AppendNamePart(name, currentToken);
        } else if (currentToken.isEmpty()) {
            AddTable(name);
            EmptyToken(name);
        }
    }
    push.Pop();
    Processed = pmCheck;
}

void TDependencyExtract::TruncateMode(const QString&, QString& currentToken, TProcessedMode& Processed) {
    TPush push(*this, QStringLiteral("truncate"), cmTruncate);
    do {
        Read(QString(), Processed, currentToken);
        if (EndFlagged) return;
    } while (ResetIfConsumed(Processed));
    if (!Is(currentToken, u"table")) return;
    bool more = true;
    TScratch nameBuf(FScratch);
    QString& name = nameBuf.Text;
    for (;;) {
        Read(name, Processed, currentToken);
        if (EndFlagged) break;
        if (ResetIfConsumed(Processed)) continue;
        if (IsSymbol(currentToken, u'.')) {
            name += u'.';
            more = true;
        } else if (more) {
            more = AppendNamePart(name, currentToken);
        }
    }
    AddTable(name);
    push.Pop();
    Processed = pmCheck;
}

void TDependencyExtract::ExecMode(const QString&, QString& currentToken, TProcessedMode& Processed) {
    const TCurrentMode mode = CurrentPopMode();
    if (mode == cmTableHints || mode == cmExec) return;
    TPush push(*this, QStringLiteral("exec"), cmExec);
    TScratch nameBuf(FScratch);
    QString& name = nameBuf.Text;
    for (;;) {
        Read(name, Processed, currentToken);
        if (EndFlagged || userVariable || (currentToken.isEmpty() && !name.isEmpty())) {
            AddFunction(name);
            EndFlagged = true;
            Processed = pmCheck;
            break;
        }
        if (Processed == pmBreak) break;
        if (ResetIfConsumed(Processed)) continue;
        AppendText(name, currentToken);
    }
    push.Pop();
    Processed = pmCheck;
}

void TDependencyExtract::HistoryTable(const QString&, QString& currentToken, TProcessedMode& Processed) {
    Read(QString(), Processed, currentToken);
    Processed = pmCheck;
    if (EndFlagged) return;
    bool more = true;
    TScratch nameBuf(FScratch);
    QString& name = nameBuf.Text;
    for (;;) {
        Read(name, Processed, currentToken);
        if (EndFlagged || IsSymbol(currentToken, u',')) {
            AddTable(name);
            break;
        }
        if (Processed == pmFunction || Processed == pmTable) break;
        if (ResetIfConsumed(Processed)) continue;
        if (IsSymbol(currentToken, u'.')) {
            name += u'.';
            more = true;
        } else if (more) {
            more = AppendNamePart(name, currentToken);
        }
    }
    Processed = pmCheck;
}

void TDependencyExtract::WithMode(const QString&, QString& currentToken, TProcessedMode& Processed) {
    const TCurrentMode mode = CurrentPopMode();
    if (mode == cmTop) {
        Processed = pmCheck;
        return;
    }
    const bool cte = mode == cmNone || (asFound && (mode == cmCreateView || mode == cmCreateProc ||
                                                    mode == cmCreateFunction || mode == cmCreateTrigger));
    if (cte) {
        TPush push(*this, QStringLiteral("with"), cmWith);
        TScratch nameBuf(FScratch);
        QString& name = nameBuf.Text;
        for (;;) {
            // The column list after the name is no call: it is skipped, not read as one.
            Read(QString(), Processed, currentToken);
            if (EndFlagged) break;
            if (Is(currentToken, u"as") || Processed == pmFunction) {
                WithTable = StripQuotes(name).toLower();
                break;
            }
            if (IsSymbol(currentToken, u'(')) {
                WithTable = StripQuotes(name).toLower();
                while (!EndFlagged)
                    NextAndDispatch(QString(), Processed, true, currentToken);
                if (!FEOF && PopIfNewest(QStringLiteral(")"))) EndFlagged = false;
                break;
            }
            if (ResetIfConsumed(Processed)) continue;
            AppendText(name, currentToken);
        }
        push.Pop();
        Processed = pmContinue;
        return;
    }
    TPush push(*this, QStringLiteral("with"), cmTableHints);
    bool first = true;
    for (;;) {
        Read(QString(), Processed, currentToken);
        const bool skipped = first && IsSymbol(currentToken, u'(');
        first = false;
        ResetIfConsumed(Processed);
        if (skipped) continue;
        if (EndFlagged) {
            if (PopIfNewest(QStringLiteral(")"))) EndFlagged = false;
            break;
        }
        if (FEOF) break;
    }
    push.Pop();
    EmptyToken(currentToken);
    Processed = pmContinue;
}

void TDependencyExtract::TopMode(const QString&, QString& currentToken, TProcessedMode& Processed) {
    Processed = pmCheck;
    TPush push(*this, QStringLiteral("top"), cmTop);
    int counts = 0;
    bool percent = false, with = false;
    for (;;) {
        Read(QString(), Processed, currentToken);
        if (EndFlagged) {
            PopIfNewest(QStringLiteral(")"));
            if (!FEOF) EndFlagged = false;
            EmptyToken(currentToken);
            break;
        }
        if (Processed == pmFunction) {
            if (++counts > 1) break;
            Processed = pmCheck;
            continue;
        }
        if (ResetIfConsumed(Processed)) continue;
        if (currentToken.isEmpty()) {
            if (++counts > 1) break;
        } else if (Is(currentToken, u"percent")) {
            if (percent) break;
            percent = true;
        } else if (Is(currentToken, u"with")) {
            if (with) break;
            with = true;
        } else if (Is(currentToken, u"ties")) {
            Processed = with ? pmContinue : pmCheck;
            break;
        } else {
            Processed = pmCheck;
            break;
        }
    }
    push.Pop();
}

void TDependencyExtract::ForMode(const QString&, QString& currentToken, TProcessedMode& Processed) {
    if (CurrentPopMode() == cmOption || InPopList(QStringLiteral("value"), false) ||
        InPopList(QStringLiteral("starttable"), false)) {
        Processed = pmContinue;
        return;
    }
    TPush push(*this, QStringLiteral("for"), cmFor);
    while (!EndFlagged) {
        Read(QString(), Processed, currentToken);
        Processed = pmCheck;
    }
    push.Pop();
    Processed = pmCheck;
}

void TDependencyExtract::FetchMode(const QString&, QString& currentToken, TProcessedMode& Processed) {
    TPush push(*this, QStringLiteral("fetch"), cmFetch);
    while (!EndFlagged) {
        Read(QString(), Processed, currentToken);
        Processed = pmCheck;
    }
    push.Pop();
    Processed = pmCheck;
}

void TDependencyExtract::CursorMode(const QString&, QString& currentToken, TProcessedMode& Processed) {
    TPush push(*this, QStringLiteral("cursor"), cmCursor);
    while (!EndFlagged) {
        Read(QString(), Processed, currentToken);
        if (ResetIfConsumed(Processed)) continue;
        if (IsSymbol(currentToken, u',')) break;
    }
    push.Pop();
    Processed = pmCheck;
}

void TDependencyExtract::BeginMode(const QString&, QString& currentToken, TProcessedMode& Processed) {
    TPush push(*this, QStringLiteral("begin"), cmNone);
    for (;;) {
        Read(QString(), Processed, currentToken);
        Processed = pmCheck;
        if (EndFlagged) {
            if (FEOF) break;
            EndFlagged = false;
            const QString newest = FirstPopItem();
            PopOff(newest);
            if (newest == u"end") break;
        }
        if (FEOF) break;
    }
    push.Pop();
    Processed = pmContinue;
}

void TDependencyExtract::CaseMode(const QString&, QString& currentToken, TProcessedMode& Processed) {
    int depth = 0;
    bool more = true;
    TScratch nameBuf(FScratch);
    QString& name = nameBuf.Text;
    while (!FEOF) {
        Read(name, Processed, currentToken);
        if (IsSymbol(currentToken, u'(')) ++depth;
        if (IsSymbol(currentToken, u')')) --depth;
        if (EndFlagged) {
            if (FEOF) break;
            PopIfNewest(IsEndToken(currentToken) ? EndMarker(currentToken) : currentToken.toLower());
            EndFlagged = false;
            const bool last = depth <= 0;
            EmptyToken(currentToken);
            if (last) break;
            continue;
        }
        if (ResetIfConsumed(Processed)) continue;
        if (IsSymbol(currentToken, u',')) {
            EmptyToken(name);
            more = true;
        } else if (IsSymbol(currentToken, u'.')) {
            name += u'.';
            more = true;
        } else if (Is(currentToken, u"as")) {
            more = false;
        } else if (more) {
            more = AppendNamePart(name, currentToken);
        }
    }
    Processed = pmCheck;
}

// ---- bracketed constructs ----

void TDependencyExtract::FunctionMode(const QString& buffer, QString& currentToken, TProcessedMode& Processed) {
    if (buffer.isEmpty() && CurrentPopMode() != cmDeclare) {
        Processed = pmContinue;
        if (!PopIfNewest(QStringLiteral("systemfunc"))) return;
    }
    switch (CurrentPopMode()) {
    case cmIndex:
    case cmForceSeek:
    case cmTable:
    case cmTableHints:
        Processed = pmCheck;
        return;
    case cmCreateProc:
    case cmCreateFunction: {
        TPush push(*this, QStringLiteral("function"), cmFunction);
        DeclareFunction(buffer, currentToken, Processed);
        if (EndFlagged && !FEOF && PopIfNewest(QStringLiteral(")"))) EndFlagged = false;
        push.Pop();
        Processed = pmFunction;
        return;
    }
    default:
        break;
    }
    TPush push(*this, QStringLiteral("function"), cmFunction);
    // A built-in type's length is no call.
    if (!buffer.isEmpty() && !IsValueMethod(buffer) && !IsBuiltInType(buffer, FCvtFrom)) AddFunction(buffer);
    bool more = true;
    TScratch argBuf(FScratch);
    QString& arg = argBuf.Text;
    while (!EndFlagged) {
        Read(arg, Processed, currentToken);
        if (EndFlagged) break;
        if (ResetIfConsumed(Processed)) {
            EmptyToken(arg);
            continue;
        }
        if (IsSymbol(currentToken, u',')) {
            EmptyToken(arg);
            more = true;
        } else if (IsSymbol(currentToken, u'.')) {
            arg += u'.';
            more = true;
        } else if (more) {
            more = AppendNamePart(arg, currentToken);
        } else {
            SetToken(arg, currentToken);
            more = false;
        }
    }
    if (!FEOF && PopIfNewest(QStringLiteral(")"))) {
        EndFlagged = false;
        EmptyToken(currentToken);
    }
    push.Pop();
    Processed = pmFunction;
}

void TDependencyExtract::CastFunction(const QString&, QString& currentToken, TProcessedMode& Processed) {
    TPush push(*this, QStringLiteral("cast"), cmCast);
    NextAndDispatch(QString(), Processed, true, currentToken);
    bool afterAs = false, opMore = true, opDone = false, typeMore = true;
    QString operand, typeName;
    if (!EndFlagged) {
        for (;;) {
            Read(afterAs ? typeName : operand, Processed, currentToken);
            if (Processed == pmFunction) {
                opDone = true;
                Processed = pmCheck;
                if (EndFlagged) break;
                continue;
            }
            if (ResetIfConsumed(Processed)) continue;
            if (EndFlagged) break;
            if (!afterAs) {
                if (Is(currentToken, u"as")) {
                    afterAs = true;
                } else if (IsSymbol(currentToken, u',')) {
                    EmptyToken(operand);
                    opMore = true;
                    opDone = false;
                } else if (!opDone && IsSymbol(currentToken, u'.')) {
                    operand += u'.';
                    opMore = true;
                } else if (!opDone && opMore) {
                    opMore = AppendNamePart(operand, currentToken);
                }
            } else if (IsSymbol(currentToken, u'.')) {
                typeName += u'.';
                typeMore = true;
            } else if (typeMore) {
                typeMore = AppendNamePart(typeName, currentToken);
            }
        }
    }
    AddDataType(typeName);
    if (EndFlagged && !FEOF && PopIfNewest(QStringLiteral(")"))) EndFlagged = false;
    push.Pop();
    EmptyToken(currentToken);
    Processed = pmContinue;
}

void TDependencyExtract::ConvertFunction(const QString&, QString& currentToken, TProcessedMode& Processed) {
    TPush push(*this, QStringLiteral("convert"), cmFunction);
    NextAndDispatch(QString(), Processed, true, currentToken);
    bool inType = true, typeMore = true, exprMore = true, exprDone = false;
    QString typeName, expr;
    if (!EndFlagged) {
        for (;;) {
            Read(inType ? typeName : expr, Processed, currentToken);
            if (Processed == pmFunction) {
                exprDone = !inType;
                Processed = pmCheck;
                if (EndFlagged) break;
                continue;
            }
            if (ResetIfConsumed(Processed)) continue;
            if (EndFlagged) break;
            if (inType) {
                if (IsSymbol(currentToken, u',')) {
                    inType = false;
                } else if (IsSymbol(currentToken, u'.')) {
                    typeName += u'.';
                    typeMore = true;
                } else if (typeMore) {
                    typeMore = AppendNamePart(typeName, currentToken);
                }
            } else if (IsSymbol(currentToken, u',')) {
                EmptyToken(expr);
                exprMore = true;
                exprDone = false;
            } else if (!exprDone && IsSymbol(currentToken, u'.')) {
                expr += u'.';
                exprMore = true;
            } else if (!exprDone && exprMore) {
                exprMore = AppendNamePart(expr, currentToken);
            }
        }
    }
    AddDataType(typeName);
    if (EndFlagged && !FEOF && PopIfNewest(QStringLiteral(")"))) EndFlagged = false;
    push.Pop();
    EmptyToken(currentToken);
    Processed = pmContinue;
}

void TDependencyExtract::SkipBracketed(const QString& marker, TCurrentMode mode, QString& currentToken,
                                       TProcessedMode& Processed) {
    TPush push(*this, marker, mode);
    NextAndDispatch(QString(), Processed, true, currentToken);
    while (!EndFlagged) {
        Read(QString(), Processed, currentToken);
        ResetIfConsumed(Processed);
    }
    if (!FEOF && PopIfNewest(QStringLiteral(")"))) EndFlagged = false;
    push.Pop();
    EmptyToken(currentToken);
    Processed = pmContinue;
}

void TDependencyExtract::OpenQueryMode(const QString&, QString& currentToken, TProcessedMode& Processed) {
    SkipBracketed(QStringLiteral("openquery"), cmOpenQuery, currentToken, Processed);
}

void TDependencyExtract::OptionMode(const QString&, QString& currentToken, TProcessedMode& Processed) {
    SkipBracketed(QStringLiteral("option"), cmOption, currentToken, Processed);
}

void TDependencyExtract::IndexMode(const QString&, QString& currentToken, TProcessedMode& Processed) {
    if (CurrentPopMode() != cmWith) {
        Processed = pmCheck;
        return;
    }
    TPush push(*this, QStringLiteral("index"), cmIndex);
    TScratch textBuf(FScratch);
    QString& text = textBuf.Text;
    for (;;) {
        Read(QString(), Processed, currentToken);
        if (EndFlagged) break;
        if (Processed == pmFunction) {
            AddIndex(text);
            EmptyToken(text);
            Processed = pmCheck;
        } else if (ResetIfConsumed(Processed)) {
        } else if (IsSymbol(currentToken, u',')) {
            AddIndex(text);
            EmptyToken(text);
        } else {
            AppendText(text, currentToken);
        }
    }
    AddIndex(text);
    if (!FEOF && PopIfNewest(QStringLiteral(")"))) EndFlagged = false;
    push.Pop();
    EmptyToken(currentToken);
    Processed = pmContinue;
}

void TDependencyExtract::ForceSeekMode(const QString&, QString& currentToken, TProcessedMode& Processed) {
    Processed = pmCheck;
    TPush seek(*this, QStringLiteral("forceseek"), cmForceSeek);
    Read(QString(), Processed, currentToken);
    if (!IsSymbol(currentToken, u'(') || EndFlagged) {
        seek.Pop();
        Processed = pmCheck;
        return;
    }
    Processed = pmCheck;
    TPush index(*this, QStringLiteral("index"), cmIndex);
    TScratch textBuf(FScratch);
    QString& text = textBuf.Text;
    for (;;) {
        Read(QString(), Processed, currentToken);
        if (EndFlagged) {
            AddIndex(text);
            if (!FEOF && PopIfNewest(QStringLiteral(")"))) EndFlagged = false;
            break;
        }
        if (Processed == pmFunction) {
            AddIndex(text);
            EmptyToken(text);
            Processed = pmCheck;
        } else if (Processed == pmContinue) {
            Processed = pmCheck;
        } else {
            AppendText(text, currentToken);
        }
    }
    const bool inIndex = CurrentPopMode() == cmIndex;
    index.Pop();
    seek.Pop();
    Processed = inIndex ? pmContinue : pmCheck;
}

void TDependencyExtract::TableMode(const QString&, QString& currentToken, TProcessedMode& Processed) {
    if (CurrentPopMode() == cmTruncate) {
        Processed = pmCheck;
        return;
    }
    TPush push(*this, QStringLiteral("table"), cmTable);
    TNameThenType c;
    for (;;) {
        Read(c.Name, Processed, currentToken);
        if (EndFlagged) {
            if (FEOF) break;
            if (InPopList(QStringLiteral("row"), false) && IsLastPop(QStringLiteral("end"))) {
                PopOff(QStringLiteral("end"));
                PopOff(QStringLiteral("row"));
            } else if (PopNestedBracket()) {
            } else if (InPopList(QStringLiteral("starttable"), false) && IsLastPop(QStringLiteral(")"))) {
                PopOff(QStringLiteral(")"));
                PopOff(QStringLiteral("starttable"));
                AddDataType(c.Type);
                EndFlagged = false;
                break;
            } else {
                AddDataType(c.Type);
            }
            EndFlagged = false;
            continue;
        }
        if (Processed == pmBreak) {
            AddDataType(c.Type);
            break;
        }
        if (Consumed(Processed)) {
            if (IsSymbol(currentToken, u'(')) {
                PopOn(QStringLiteral("("), cmNone, -1);
                Processed = pmContinue;
            } else {
                SetToken(c.Name, currentToken);
                Processed = pmCheck;
            }
            continue;
        }
        if (IsSymbol(currentToken, u'(')) {
            if (!InPopList(QStringLiteral("starttable"), false)) {
                c.Restart();
                PopOn(QStringLiteral("starttable"), cmTable, -1);
            } else {
                PopOn(QStringLiteral("("), cmNone, -1);
            }
        } else if (IsSymbol(currentToken, u',')) {
            AddDataType(c.Type);
            c.Restart();
        } else if (Is(currentToken, u"as")) {
        } else if (IsSymbol(currentToken, u'.')) {
            c.Dot();
        } else {
            c.Word(currentToken);
        }
    }
    push.Pop();
    EmptyToken(currentToken);
    Processed = pmTable;
}

void TDependencyExtract::ValueNext(const QString&, QString& currentToken, TProcessedMode& Processed) {
    if (!InPopList(QStringLiteral("next"), false)) {
        Processed = pmContinue;
        return;
    }
    TPush push(*this, QStringLiteral("value"), cmNone);
    bool done = false, more = true;
    TScratch nameBuf(FScratch);
    QString& name = nameBuf.Text;
    for (;;) {
        Read(QString(), Processed, currentToken);
        if (EndFlagged) {
            if (!done) AddTable(name);
            break;
        }
        if (Processed == pmFunction || Processed == pmTable) {
            done = true;
            Processed = pmCheck;
            continue;
        }
        if (ResetIfConsumed(Processed)) continue;
        if (IsSymbol(currentToken, u',')) {
            if (!done) AddTable(name);
            break;
        }
        if (done) continue;
        if (IsSymbol(currentToken, u'.')) {
            name += u'.';
            more = true;
        } else if (more) {
            more = AppendNamePart(name, currentToken);
        }
    }
    push.Pop();
    PopOff(QStringLiteral("next"));
    Processed = pmCheck;
}
