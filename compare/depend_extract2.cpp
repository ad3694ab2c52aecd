#include "compare/depend_extract2.h"

#include "core/sql/sql_tokenizer.h"

#include <algorithm>
#include <array>

using namespace DependText;

namespace {

bool Is(QStringView token, QStringView word) {
    return SameWord(token, word);
}

bool IsAny(QStringView token, std::initializer_list<QStringView> words) {
    for (QStringView w : words)
        if (Is(token, w)) return true;
    return false;
}

// An old-style table hint written in brackets after the table: FROM dbo.T (NOLOCK).
bool IsTableHint(QStringView token) {
    return IsAny(token, {u"NOLOCK", u"READUNCOMMITTED", u"UPDLOCK", u"REPEATABLEREAD", u"SERIALIZABLE",
                         u"READCOMMITTED", u"TABLOCK", u"TABLOCKX", u"PAGLOCK", u"ROWLOCK", u"NOWAIT", u"READPAST",
                         u"XLOCK", u"SNAPSHOT", u"NOEXPAND"});
}

bool IsSymbol(QStringView token, char16_t c) {
    return token.size() == 1 && token[0] == c;
}

bool IsQuote(char16_t c) {
    return c == u'[' || c == u']' || c == u'"' || c == u'`';
}

bool NoName(QStringView token) {
    return token.isEmpty() || IsSymbol(token, u',');
}

// Handlers rewrite the current token only to these texts, or empty it: a view of a literal lives long enough.
void SetToken(QStringView& token, QStringView literal) {
    token = literal;
}

void EmptyToken(QStringView& token) {
    token = QStringView();
}

constexpr char16_t NoTokenText[1] = {NoToken};

// GO and END as IsEndToken tells them; most words leave at the length or the first letter.
bool IsEndWord(QStringView word) {
    const qsizetype n = word.size();
    if (n != 2 && n != 3) return false;
    const char16_t c = word[0].unicode();
    if (c < 128 && (c | 0x20) != (n == 2 ? u'g' : u'e')) return false;
    return IsEndToken(word);
}

// IsOperator with the tokenizer-based extractor's NULL; most tokens leave at the length or first letter.
[[gnu::always_inline]] inline bool IsOperatorToken(QStringView token) {
    const qsizetype n = token.size();
    if (n == 1) {
        // The one-character operators: ! % & * + - / < = > ^ | ~
        constexpr quint64 low = 1ull << '!' | 1ull << '%' | 1ull << '&' | 1ull << '*' | 1ull << '+' | 1ull << '-' |
                                1ull << '/' | 1ull << '<' | 1ull << '=' | 1ull << '>';
        constexpr quint64 high = 1ull << ('^' - 64) | 1ull << ('|' - 64) | 1ull << ('~' - 64);
        const char16_t c = token[0].unicode();
        return c < 64 ? bool(low >> c & 1) : c < 128 && bool(high >> (c - 64) & 1);
    }
    // AND, BETWEEN, IN, LIKE, NOT, NULL, OR: two, three, four or seven letters.
    if (n > 7 || !(0x9Cu >> n & 1)) return false;
    // The word operators (AND, BETWEEN, IN, LIKE, NOT, NULL, OR) start with one of these letters.
    constexpr quint32 starts = 1u << ('a' - 'a') | 1u << ('b' - 'a') | 1u << ('i' - 'a') | 1u << ('l' - 'a') |
                               1u << ('n' - 'a') | 1u << ('o' - 'a');
    const unsigned letter = unsigned(token[0].unicode() | 0x20) - 'a';
    return letter < 26 && (starts >> letter & 1) && IsOperator(token, true);
}

} // namespace

TDependencyExtract2::TDependencyExtract2(TCvtType CvtFrom)
    : TBaseDependencyExtract(CvtFrom), FTypes(&BuiltInTypeTable(CvtFrom)), FCvtFrom(CvtFrom) {
    TDependencyExtract2::LoadReservedWords();
}

TDependencyExtract2::~TDependencyExtract2() = default;

const TDependencyExtract2::TTable& TDependencyExtract2::StandardTable() {
    static const TTable table = [] {
        using T = TDependencyExtract2;
        TTable t;
        t.Add({"as"}, &T::AsMode);
        t.Add({"begin"}, &T::BeginMode);
        t.Add({"catalog", "schema", "role", "route", "rule", "queue", "service", "remote", "master", "endpoint",
               "assembly", "asymmetric", "symmetric", "aggregate", "availability", "broker", "cryptographic",
               "certificate", "message"},
              &T::BlankMode);
        // ON DATABASE of a DDL trigger, else a statement on a database: one binding that tells them apart.
        t.Add({"database"}, &T::DatabaseMode);
        t.Add({"case"}, &T::CaseMode);
        t.Add({"cast"}, &T::CastFunction);
        t.Add({"check"}, &T::CheckMode);
        t.Add({"collate"}, &T::CollateMode);
        t.Add({"else", "then", "when"}, &T::CommaMode);
        t.Add({"constraint"}, &T::ConstraintMode);
        t.Add({"containstable", "freetexttable", "semantickeyphrasetable", "semanticsimilaritytable",
               "semanticsimilaritydetailstable"},
              &T::ContainsTableFunction);
        t.Add({"content", "document"}, &T::ContentMode);
        t.Add({"convert"}, &T::ConvertFunction);
        t.Add({"alter", "create", "drop"}, &T::CreateAlterMode);
        t.Add({"function", "func"}, &T::CreateFunctionMode);
        t.Add({"cursor"}, &T::CursorMode);
        t.Add({"declare"}, &T::DeclareFunction);
        t.Add({"default"}, &T::DefaultMode);
        t.Add({"delete"}, &T::DeleteMode);
        t.Add({"exec", "execute"}, &T::ExecMode);
        t.Add({"fetch"}, &T::FetchMode);
        t.Add({"for"}, &T::ForMode);
        t.Add({"apply", "from", "join", "using"}, &T::FromMode);
        t.Add({"fulltext"}, &T::FullTextMode);
        t.Add({"generated"}, &T::GeneratedMode);
        t.Add({"goto"}, &T::GotoMode);
        t.Add({"group"}, &T::GroupMode);
        t.Add({"having"}, &T::HavingMode);
        t.Add({"history_table"}, &T::HistoryTableMode);
        t.Add({"if"}, &T::IfMode);
        t.Add({"open",     "server",       "search",   "absolute",  "always",    "asc",          "authorization",
               "block",    "break",        "by",       "continue",  "clustered", "nonclustered", "commit",
               "cross",    "current",      "cycle",    "desc",      "distinct",  "external",     "first",
               "filter",   "forward_only", "full",     "hash",      "hidden",    "inner",        "increment",
               "language", "last",         "left",     "of",        "off",       "optimistic",   "optimize",
               "outer",    "partition",    "percent",  "predicate", "prior",     "period",       "relative",
               "right",    "rowguidcol",   "rollback", "row",       "sample",    "rescan",       "fullscan",
               "unique",   "varying"},
              &T::IgnoreToken);
        t.Add({"index", "statistics"}, &T::IndexMode);
        t.Add({"insert"}, &T::InsertMode);
        t.Add({"into"}, &T::IntoMode);
        t.Add({"is"}, &T::IsMode);
        t.Add({"masked"}, &T::MaskedMode);
        t.Add({"matched"}, &T::MatchedMode);
        t.Add({"merge"}, &T::MergeMode);
        t.Add({"next"}, &T::NextMode);
        t.Add({"on"}, &T::OnMode);
        t.Add({"("}, &T::OpenBracket);
        t.Add({"opendatasource", "openrowset"}, &T::OpenDataSourceMode);
        t.Add({"openjson"}, &T::OpenJSONMode);
        t.Add({"openquery"}, &T::OpenQueryMode);
        t.Add({"openxml"}, &T::OpenXMLMode);
        t.Add({"option"}, &T::OptionMode);
        t.Add({"order"}, &T::OrderMode);
        t.Add({"out", "output"}, &T::OutputMode);
        t.Add({"over"}, &T::OverMode);
        t.Add({"pivot"}, &T::PivotMode);
        t.Add({"primary"}, &T::PrimaryKey);
        t.Add({"procedure", "proc"}, &T::ProcedureMode);
        t.Add({"references"}, &T::ReferencesMode);
        t.Add({"returns"}, &T::ReturnsMode);
        t.Add({"print", "return", "select"}, &T::SelectMode);
        t.Add({"sequence"}, &T::SequenceMode);
        t.Add({"set"}, &T::SetMode);
        t.Add({"synonym"}, &T::SynonymMode);
        t.Add({"table"}, &T::TableMode);
        t.Add({"ties"}, &T::TiesMode);
        t.Add({"top"}, &T::TopMode);
        t.Add({"transaction", "trans"}, &T::TransMode);
        t.Add({"after", "instead"}, &T::TriggerActionMode);
        t.Add({"trigger", "trig"}, &T::TriggerMode);
        t.Add({"all"}, &T::TriggerOnNameMode);
        t.Add({"type"}, &T::UDTMode);
        t.Add({"union", "except", "intersect"}, &T::UnionMode);
        t.Add({"update"}, &T::UpdateMode);
        t.Add({"value"}, &T::ValueMode);
        t.Add({"values"}, &T::ValuesMode);
        t.Add({"view"}, &T::ViewMode);
        t.Add({"where"}, &T::WhereMode);
        t.Add({"with"}, &T::WithMode);
        t.Add(CommonSystemFunctions(), &T::SystemFunction);
        t.Add({"format", "isjson", "json_query", "json_modify", "json_value", "nullif", "system_time"},
              &T::SystemFunction);
        t.Sort();
        return t;
    }();
    return table;
}

bool TDependencyExtract2::LoadReservedWords() {
    const bool created = TBaseDependencyExtract::LoadReservedWords();
    if (created) FTable = &StandardTable();
    return created;
}

bool TDependencyExtract2::IsMethodCall(QStringView Name) const {
    static constexpr std::array<QStringView, 11> methods = {
        u".getancestor",        u".getdescendant",  u".getlevel", u".getroot",
        u".getreparentedvalue", u".isdescendantof", u".parse",    u".read",
        u".tostring",           u".write",          u".value"};
    // Each method holds one ".", its first character: a name ends with one only from its last ".".
    const qsizetype dot = Name.lastIndexOf(u'.');
    if (dot < 0) return false;
    const QStringView tail = Name.sliced(dot);
    for (QStringView m : methods)
        if (SameWord(tail, m)) return true;
    return false;
}

// A word holds no quote; a one-character token is a type only as a lone quote (empty once stripped).
[[gnu::always_inline]] inline bool TDependencyExtract2::IsTypeToken(QStringView Token) const {
    if (FToken == tkWord) return Token.size() >= 3 && FTypes->Contains(Token); // no type is shorter
    if (Token.size() == 1) return IsQuote(Token[0].unicode());
    return IsBuiltInType(Token);
}

[[gnu::always_inline]] inline QStringView TDependencyExtract2::CurrentText(const TSQLTokenizer& lex) {
    if (!lex.HasHeldPart()) return lex.TokenChars();
    FHeld = lex.TokenString();
    return FHeld;
}

// The token is a view into the tokenizer's buffer, valid up to the next read: no copy per token. Skips blanks,
// comments and "$"; an operator reads as ",", a literal or an @variable as an empty token.
[[gnu::always_inline]] inline void TDependencyExtract2::NextWord(QStringView& Token) {
    TSQLTokenizer* lex = FLexer;
    FEndToken = false;
    if (!lex) {
        Token = QStringView(NoTokenText, 1);
        return;
    }
    for (;;) {
        // Blanks between tokens would each come back as a whitespace token: step over them first.
        lex->SkipBlanks();
        const char16_t kind = lex->NextToken();
        FToken = kind;
        switch (kind) {
        case tkEOF:
            Token = QStringView(NoTokenText, 1);
            FEOF = true;
            return;
        ZELVO_SKIPPED_TOKEN_KINDS:
            continue;
        case tkVariable:
            Token = QStringView();
            FCurTokenState = tsUserVar;
            return;
        case tkQuotedName:
            Token = CurrentText(*lex);
            FCurTokenState = tsIdentifier;
            FEndToken = IsEndToken(Token);
            return;
        case tkWord: // the most frequent kind: no literal test
            break;
        default:
            if (IsLiteralKind(kind)) {
                Token = QStringView();
                FCurTokenState = tsIgnoreToken;
                return;
            }
            break;
        }
        if (!lex->HasHeldPart()) {
            const QStringView chars = lex->TokenChars();
            if (chars.size() == 1 && chars[0].unicode() < 128) {
                if (chars[0] == u'$') continue;
                if (IsOperatorToken(chars)) {
                    Token = u",";
                    FCurTokenState = tsIgnoreToken;
                } else {
                    Token = chars;
                    FCurTokenState = chars[0] == u',' ? tsRealComma : tsIdentifier;
                    FEndToken = chars[0] == u';' || chars[0] == u')';
                }
                return;
            }
        }
        const QStringView chars = CurrentText(*lex);
        if (IsSymbol(chars, u'$')) continue;
        if (IsOperatorToken(chars)) {
            Token = u",";
            FCurTokenState = tsIgnoreToken;
        } else {
            Token = chars;
            FCurTokenState = tsIdentifier;
            FEndToken = IsEndWord(chars);
        }
        return;
    }
}

void TDependencyExtract2::NextAndDispatch(QStringView buffer, TProcessedMode& Processed, QStringView& currentToken) {
    FFoundSysType = false;
    NextWord(currentToken);
    if (FEOF) {
        Processed = pmEnd;
        FFromName = false;
        return;
    }
    if (FEndToken) {
        Processed = pmEnd;
        FFromName = false;
        return;
    }
    if (currentToken.isEmpty()) {
        FFromName = false;
        return;
    }
    if (FActiveSysFunc && !IsSymbol(currentToken, u'(')) return;
    FActiveSysFunc = false;
    FSysFuncName.clear();
    if (int(FMarks.size()) > MaxStackDepth) {
        Processed = pmEnd;
        return;
    }
    if (IsTypeToken(currentToken)) {
        FFoundSysType = true;
        DataTypeDetail(buffer, currentToken, Processed);
        if (FEOF || Processed == pmEnd) return;
    }
    if (THandler h = WordTest(currentToken)) (this->*h)(buffer, currentToken, Processed);
    FFromName = false;
}

// The next token without dispatching it; Processed tells an end as NextAndDispatch does.
void TDependencyExtract2::NextRaw(TProcessedMode& Processed, QStringView& currentToken) {
    FFoundSysType = false;
    NextWord(currentToken);
    if (FEOF || FEndToken) Processed = pmEnd;
    FFromName = false;
}

void TDependencyExtract2::ReadRaw(QStringView& currentToken) {
    TProcessedMode ignored = pmCheck;
    NextRaw(ignored, currentToken);
}

void TDependencyExtract2::DataTypeDetail(QStringView, QStringView& currentToken, TProcessedMode& Processed) {
    if (Is(currentToken, u"xml")) return;
    ReadRaw(currentToken);
    if (IsSymbol(currentToken, u'(')) {
        while (!FEOF && !IsSymbol(currentToken, u')'))
            ReadRaw(currentToken);
        if (!FEOF) ReadRaw(currentToken);
    }
    if (IsEndToken(currentToken) || FEOF) Processed = pmEnd;
}

void TDependencyExtract2::ReadName(TProcessedMode& Processed, QStringView& currentToken, int Kind) {
    if (currentToken.isEmpty() || (currentToken.size() == 1 && currentToken.at(0) == QChar(NoToken)) ||
        IsSymbol(currentToken, u','))
        return;
    // Its own buffer for this nesting level: handlers called while the name grows build theirs one level deeper.
    if (FNameDepth == FNames.size()) FNames.push_back(std::make_unique<TNameBuffer>());
    TNameBuffer& name = *FNames[FNameDepth++];
    struct TLevel {
        size_t& Depth;
        ~TLevel() { --Depth; }
    } level{FNameDepth};
    name.Size = 0;
    if (!FSysFuncName.isEmpty()) {
        name.Append(FSysFuncName);
        FSysFuncName.clear();
    }
    name.Append(currentToken);
    bool dot = IsSymbol(currentToken, u'.');
    for (;;) {
        FFromName = true;
        NextAndDispatch(name.View(), Processed, currentToken);
        FFromName = false;
        if (FCurTokenState == tsUserVar && Newest(mkProcedure)) {
            Processed = pmCheck;
            return;
        }
        if (Processed == pmIgnore) {
            name.Size = 0;
            dot = false;
            Processed = pmCheck;
        } else if (Processed == pmBreak) {
            Processed = pmCheck;
        } else if (IsSymbol(currentToken, u',') || Processed == pmEnd || FEOF ||
                   (IsSymbol(currentToken, u')') && Newest(mkSubItem)) || (Newest(mkCast) && Is(currentToken, u"as"))) {
            break;
        } else if (IsSymbol(currentToken, u'.')) {
            dot = true;
            name.Append(u".");
        } else if (dot && FCurTokenState == tsIdentifier) {
            name.Append(currentToken);
            dot = false;
        }
        if (FEOF) return;
    }
    switch (Kind) {
    case nkColumn:
        AddColumn(name.View());
        break;
    case nkTable:
        AddTable(name.View());
        break;
    case nkFunction:
        AddFunction(name.View());
        break;
    case nkDataType:
        AddDataType(name.View());
        if (IsSymbol(currentToken, u')') && !Newest(mkCast)) {
            Processed = pmCheck;
            EmptyToken(currentToken);
        }
        break;
    case nkIndex:
        AddIndex(name.View());
        break;
    default:
        break;
    }
}

QStringView TDependencyExtract2::Plain(QStringView Name) {
    const char16_t* c = Name.utf16();
    const char16_t* end = c + Name.size();
    // Every quote character lies below 'a': most characters leave at the first test.
    if (std::none_of(c, end, [](char16_t ch) { return ch <= u'`' && IsQuote(ch); })) return Name;
    EmptyToken(FPlain);
    for (; c != end; ++c)
        if (!IsQuote(*c)) FPlain += QChar(*c);
    return FPlain;
}

// What a name adds depends on its text alone: a text passed to the same list before adds nothing again.
[[gnu::always_inline]] inline bool TDependencyExtract2::MetBefore(int Kind, QStringView Name) {
    const size_t n = size_t(Name.size());
    const char16_t* c = Name.utf16();
    const size_t hash = n == 0 ? 0 : (n * 31 + c[0] + c[n - 1] * 7 + c[n / 2] * 131) & (RecentSlots - 1);
    if (n > MaxRecentName) return false;
    TRecentName& slot = FRecent[size_t(Kind)][hash];
    if (slot.Size == n) {
        size_t i = 0;
        while (i < n && c[i] == slot.Text[i])
            ++i;
        if (i == n) return true;
    }
    slot.Size = quint8(n);
    std::copy_n(c, n, slot.Text.data());
    return false;
}

void TDependencyExtract2::AddColumn(QStringView Name) {
    if (MetBefore(nkColumn, Name)) return;
    QStringView plain = Plain(Name);
    if (plain.isEmpty()) return;
    if (plain.endsWith(u'.')) {
        if (plain.data() != FPlain.constData()) SetToken(FPlain, plain);
        FPlain += u'*';
        plain = FPlain;
    }
    FSeenColumns.Add(FColumns, plain);
}

void TDependencyExtract2::AddTable(QStringView Name) {
    if (MetBefore(nkTable, Name)) return;
    const QStringView plain = Plain(Name);
    if (plain.isEmpty() || plain.startsWith(u'#')) return;
    FSeenTables.Add(FTables, plain);
}

void TDependencyExtract2::AddFunction(QStringView Name) {
    if (MetBefore(nkFunction, Name)) return;
    if (Name.isEmpty()) return;
    if (IsMethodCall(Name)) {
        AddColumn(Name.left(Name.lastIndexOf(u'.')));
        return;
    }
    const QStringView plain = Plain(Name);
    if (!plain.isEmpty()) FSeenFunctions.Add(FFunctions, plain);
}

void TDependencyExtract2::AddDataType(QStringView Name) {
    if (MetBefore(nkDataType, Name)) return;
    if (IsBuiltInType(Name)) return;
    FSeenDataTypes.Add(FDataTypes, Plain(Name));
}

void TDependencyExtract2::AddIndex(QStringView Name) {
    if (MetBefore(nkIndex, Name)) return;
    const QStringView plain = Plain(Name);
    if (!plain.isEmpty()) FSeenIndexes.Add(FIndexes, plain);
}

bool TDependencyExtract2::ProcessObject(bool QuoteIdentifier, const QString& Script) {
    FEOF = false;
    PopOffAll(QString());
    FMarks.clear();
    FActiveSysFunc = false;
    SaveCreateTableName = true;
    FSysFuncName.clear();
    FFromName = false;
    FCurTokenState = tsIgnoreToken;
    ClearLists();
    for (TSeenNames* seen : {&FSeenColumns, &FSeenTables, &FSeenFunctions, &FSeenDataTypes, &FSeenIndexes})
        seen->Clear();
    for (auto& kind : FRecent)
        for (TRecentName& slot : kind)
            slot.Size = 0;
    struct TFree {
        TDependencyExtract2& Owner;
        ~TFree() {
            Owner.FLexer = nullptr;
            Owner.FLex.reset();
            Owner.Unmark(mkBegin);
        }
    } free{*this};
    FLex = std::make_unique<TDependLexer>(Script, FCvtFrom, QuoteIdentifier);
    FLexer = FLex->Lex();
    Mark(mkBegin);
    return RunPass([&] {
        QStringView token;
        TProcessedMode processed = pmCheck;
        for (;;) {
            NextAndDispatch(QString(), processed, token);
            if (FEOF) break;
            processed = pmCheck;
        }
    });
}

// ---- loop shapes ----

void TDependencyExtract2::NameLoop(TMarker marker, int kind, QStringView buffer, QStringView& currentToken,
                                   TProcessedMode& Processed, bool stopAtRealComma) {
    TMark push(*this, marker);
    do {
        Read(buffer, Processed, currentToken);
        if (Processed == pmCheck) {
            ReadName(Processed, currentToken, kind);
            if (stopAtRealComma && RealComma(currentToken)) break;
        } else if (Processed == pmIgnore) {
            Processed = pmCheck;
        } else if (Processed == pmBreak) {
            Processed = pmCheck;
            break;
        }
    } while (!FEOF && Processed != pmEnd);
}

void TDependencyExtract2::SkipLoop(TMarker marker, QStringView buffer, QStringView& currentToken,
                                   TProcessedMode& Processed) {
    TMark push(*this, marker);
    do {
        Read(buffer, Processed, currentToken);
        if (Processed == pmIgnore) {
            Processed = pmCheck;
        } else if (Processed == pmBreak) {
            Processed = pmCheck;
            break;
        }
    } while (!FEOF && Processed != pmEnd);
}

template <class AfterName>
void TDependencyExtract2::HeaderLoop(TMarker marker, QStringView buffer, QStringView& currentToken,
                                     TProcessedMode& Processed, AfterName afterName) {
    TMark push(*this, marker);
    bool named = false;
    do {
        Read(buffer, Processed, currentToken);
        if (Processed == pmIgnore || Processed == pmEnd) {
            Processed = pmCheck;
        } else if (Processed == pmBreak) {
            Processed = pmCheck;
            break;
        } else if (!named) {
            named = true;
            ReadName(Processed, currentToken, nkNone);
            afterName();
            if (Processed == pmIgnore || Processed == pmEnd) Processed = pmCheck;
        }
    } while (!FEOF);
}

void TDependencyExtract2::ListLoop(TMarker marker, int kind, QStringView buffer, QStringView& currentToken,
                                   TProcessedMode& Processed) {
    if (NoName(currentToken)) return;
    TMark push(*this, marker);
    for (;;) {
        Read(buffer, Processed, currentToken);
        if (Processed != pmCheck) break;
        ReadName(Processed, currentToken, kind);
        if (RealComma(currentToken) || FEOF) break;
    }
}

// ---- small handlers ----

void TDependencyExtract2::IgnoreToken(QStringView, QStringView& currentToken, TProcessedMode&) {
    EmptyToken(currentToken);
}

void TDependencyExtract2::CursorMode(QStringView, QStringView& currentToken, TProcessedMode&) {
    EmptyToken(currentToken);
}

void TDependencyExtract2::CommaMode(QStringView, QStringView& currentToken, TProcessedMode& Processed) {
    SetToken(currentToken, u",");
    FCurTokenState = tsIgnoreToken;
    Processed = pmCheck;
}

void TDependencyExtract2::HavingMode(QStringView, QStringView& currentToken, TProcessedMode&) {
    SetToken(currentToken, u",");
}

void TDependencyExtract2::TransMode(QStringView, QStringView& currentToken, TProcessedMode&) {
    SetToken(currentToken, u"end");
}

void TDependencyExtract2::IsMode(QStringView, QStringView& currentToken, TProcessedMode&) {
    if (Newest(mkFunction))
        SetToken(currentToken, u"as");
    else
        EmptyToken(currentToken);
}

void TDependencyExtract2::TiesMode(QStringView, QStringView& currentToken, TProcessedMode& Processed) {
    if (!Newest(mkWith)) return;
    EmptyToken(currentToken);
    Processed = pmBreak;
}

void TDependencyExtract2::UnionMode(QStringView, QStringView&, TProcessedMode& Processed) {
    if (Marked(mkSelect)) Processed = pmEnd;
}

void TDependencyExtract2::CollateMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    TMark push(*this, mkCollate);
    Read(buffer, Processed, currentToken);
    Processed = pmCheck;
    EmptyToken(currentToken);
}

void TDependencyExtract2::GotoMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    TMark push(*this, mkGoto);
    Read(buffer, Processed, currentToken);
    EmptyToken(currentToken);
}

void TDependencyExtract2::WhereMode(QStringView, QStringView& currentToken, TProcessedMode& Processed) {
    SelectMode(QString(), currentToken, Processed);
}

void TDependencyExtract2::GroupMode(QStringView, QStringView& currentToken, TProcessedMode& Processed) {
    SelectMode(QString(), currentToken, Processed);
}

void TDependencyExtract2::IfMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    SelectMode(buffer, currentToken, Processed);
}

void TDependencyExtract2::OrderMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    if (!MarkedWithin(mkOver, 2)) SelectMode(buffer, currentToken, Processed);
}

void TDependencyExtract2::OpenJSONMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    OpenXMLMode(buffer, currentToken, Processed);
}

void TDependencyExtract2::OutputMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    if (Newest(mkInsert) || Newest(mkDelete) || Newest(mkDeleteFrom) ||
        ((Newest(mkFrom) || Newest(mkInto)) && Marked(mkInsert)))
        SelectMode(buffer, currentToken, Processed);
    else
        EmptyToken(currentToken);
}

void TDependencyExtract2::ForMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    if (Newest(mkTrigger) || Newest(mkTriggerAction) || (Newest(mkWith) && Marked(mkTrigger)))
        TriggerActionMode(buffer, currentToken, Processed);
    else if (!Newest(mkSynonym))
        Processed = pmIgnore;
}

void TDependencyExtract2::TriggerOnNameMode(QStringView, QStringView& currentToken, TProcessedMode&) {
    if (Newest(mkTrigger)) {
        if (Is(currentToken, u"database")) {
            EmptyToken(currentToken);
        } else if (Is(currentToken, u"all")) {
            ReadRaw(currentToken);
            EmptyToken(currentToken);
        }
    }
    if (Is(currentToken, u"all")) EmptyToken(currentToken);
}

void TDependencyExtract2::DatabaseMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    if (Newest(mkTrigger))
        TriggerOnNameMode(buffer, currentToken, Processed);
    else
        BlankMode(buffer, currentToken, Processed);
}

void TDependencyExtract2::TopMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    if (!Newest(mkSelect) && !Newest(mkInsert)) return;
    TMark push(*this, mkTop);
    Read(buffer, Processed, currentToken);
    if (!FEOF) Read(buffer, Processed, currentToken);
    push.Pop();
    if (Processed == pmEnd && !FEOF) {
        EmptyToken(currentToken);
        Processed = pmCheck;
    }
}

// ---- statements and clauses ----

void TDependencyExtract2::SelectMode(QStringView, QStringView& currentToken, TProcessedMode& Processed) {
    NameLoop(mkSelect, nkColumn, QString(), currentToken, Processed);
}

void TDependencyExtract2::CreateAlterMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    Processed = pmCheck;
    NameLoop(mkCreate, nkColumn, buffer, currentToken, Processed);
}

void TDependencyExtract2::FromMode(QStringView, QStringView& currentToken, TProcessedMode& Processed) {
    if (Newest(mkFetch) || Newest(mkUdt)) {
        Processed = pmCheck;
        EmptyToken(currentToken);
        return;
    }
    NameLoop(mkFrom, nkTable, QString(), currentToken, Processed);
    if (Newest(mkDeleteFrom)) Processed = pmIgnore;
}

void TDependencyExtract2::IntoMode(QStringView, QStringView& currentToken, TProcessedMode& Processed) {
    if (Newest(mkFetch) || Newest(mkUdt)) {
        Processed = pmCheck;
        EmptyToken(currentToken);
        return;
    }
    NameLoop(mkInto, nkTable, QString(), currentToken, Processed);
    if (Newest(mkDeleteFrom)) Processed = pmIgnore;
}

void TDependencyExtract2::IndexMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    if (!Newest(mkWith)) NameLoop(mkIndex, nkIndex, buffer, currentToken, Processed);
}

void TDependencyExtract2::MatchedMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    NameLoop(mkMatched, nkColumn, buffer, currentToken, Processed);
}

void TDependencyExtract2::CaseMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    {
        TMark push(*this, mkCase);
        do {
            Read(buffer, Processed, currentToken);
            if (Processed == pmCheck)
                ReadName(Processed, currentToken, nkColumn);
            else if (Processed == pmIgnore || Processed == pmBreak)
                Processed = pmCheck;
        } while (!FEOF && Processed != pmEnd);
    }
    Processed = pmIgnore;
}

void TDependencyExtract2::TargetStatement(TMarker marker, bool matched, QStringView buffer, QStringView& currentToken,
                                          TProcessedMode& Processed) {
    TMark push(*this, marker);
    bool firstIteration = true, firstName = true;
    do {
        Read(buffer, Processed, currentToken);
        // MERGE ... WHEN MATCHED THEN UPDATE/INSERT has no target of its own.
        if (firstIteration && matched) {
            Processed = pmCheck;
            EmptyToken(currentToken);
        }
        firstIteration = false;
        if (Processed == pmCheck) {
            if (firstName && !NoName(currentToken)) {
                firstName = false;
                ReadName(Processed, currentToken, nkTable);
                if (!IsSymbol(currentToken, u';')) Processed = pmCheck;
            } else {
                ReadName(Processed, currentToken, nkColumn);
            }
        } else if (Processed == pmIgnore) {
            Processed = pmCheck;
        } else if (Processed == pmBreak) {
            Processed = pmCheck;
            break;
        }
    } while (!FEOF && Processed != pmEnd);
}

void TDependencyExtract2::InsertMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    if (Newest(mkTriggerAction)) {
        EmptyToken(currentToken);
        Processed = pmCheck;
        return;
    }
    TargetStatement(mkInsert, Newest(mkMatched), buffer, currentToken, Processed);
}

void TDependencyExtract2::UpdateMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    if (Newest(mkTriggerAction)) {
        EmptyToken(currentToken);
        Processed = pmCheck;
        return;
    }
    TargetStatement(mkUpdate, Newest(mkMatched), buffer, currentToken, Processed);
}

void TDependencyExtract2::MergeMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    TargetStatement(mkMerge, false, buffer, currentToken, Processed);
}

void TDependencyExtract2::DeleteMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    if (Newest(mkTriggerAction)) {
        EmptyToken(currentToken);
        Processed = pmCheck;
        return;
    }
    if (Newest(mkMerge)) {
        EmptyToken(currentToken);
        return;
    }
    TMark push(*this, mkDelete);
    int counter = 0;
    do {
        Read(buffer, Processed, currentToken);
        if (Processed == pmIgnore) {
            Processed = pmCheck;
        } else if (Processed == pmBreak) {
            Processed = pmCheck;
            break;
        } else if (Processed == pmCheck) {
            if (Is(currentToken, u"from")) {
                ++counter;
            } else if (counter > 1) {
                ReadName(Processed, currentToken, nkColumn);
                ++counter;
            } else if (!NoName(currentToken)) {
                if (counter == 0) Mark(mkDeleteFrom);
                ReadName(Processed, currentToken, nkTable);
                counter = 3;
            }
        }
    } while (!FEOF && Processed != pmEnd);
    Unmark(mkDeleteFrom);
}

void TDependencyExtract2::ExecMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    if (NoName(currentToken)) return;
    if (Newest(mkWith)) {
        ReadRaw(currentToken);
        return;
    }
    {
        TMark push(*this, mkExec);
        for (;;) {
            Read(buffer, Processed, currentToken);
            if (Processed != pmCheck) break;
            ReadName(Processed, currentToken, nkFunction);
            if (FEOF || Processed == pmEnd) break;
        }
    }
    Processed = pmCheck;
    EmptyToken(currentToken);
}

void TDependencyExtract2::SetMode(QStringView, QStringView& currentToken, TProcessedMode& Processed) {
    if (Newest(mkUpdate)) {
        Processed = pmEnd;
        return;
    }
    {
        TMark push(*this, mkSet);
        do {
            Read(QString(), Processed, currentToken);
            if (Processed == pmCheck) {
                ReadName(Processed, currentToken, nkNone);
            } else if (Processed == pmIgnore) {
                Processed = pmCheck;
            } else if (Processed == pmEnd) {
                if (IsSymbol(currentToken, u';')) break;
                Processed = pmCheck;
            } else if (Processed == pmBreak) {
                break;
            }
        } while (!FEOF && !IsSymbol(currentToken, u';'));
    }
    Processed = pmIgnore;
}

void TDependencyExtract2::FetchMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    TMark push(*this, mkFetch);
    do
        Read(buffer, Processed, currentToken);
    while (!RealComma(currentToken) && Processed != pmBreak && !FEOF && Processed != pmEnd);
}

void TDependencyExtract2::FullTextMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    TMark push(*this, mkFulltext);
    do
        Read(buffer, Processed, currentToken);
    while (!RealComma(currentToken) && Processed != pmBreak && !FEOF && Processed != pmEnd);
}

void TDependencyExtract2::MaskedMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    SkipLoop(mkMasked, buffer, currentToken, Processed);
}

void TDependencyExtract2::OpenXMLMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    TMark push(*this, mkOpenDs);
    Read(buffer, Processed, currentToken);
    while (Processed != pmBreak && !FEOF && Processed != pmEnd) {
        Read(buffer, Processed, currentToken);
        if (Processed == pmIgnore) Processed = pmCheck;
    }
}

void TDependencyExtract2::OpenDataSourceMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    {
        TMark push(*this, mkOpenDataSource);
        Read(buffer, Processed, currentToken);
        do {
            Read(buffer, Processed, currentToken);
            if (Processed == pmIgnore) {
                Processed = pmCheck;
            } else if (Processed == pmEnd) {
                break;
            } else if (Processed == pmBreak) {
                Processed = pmCheck;
                break;
            }
        } while (!FEOF);
    }
    Processed = pmCheck;
    EmptyToken(currentToken);
}

void TDependencyExtract2::OpenQueryMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    TMark push(*this, mkOpenQuery);
    Read(buffer, Processed, currentToken);
    bool first = true;
    do {
        Read(buffer, Processed, currentToken);
        if (Processed == pmCheck) {
            if (NoName(currentToken)) continue;
            ReadName(Processed, currentToken, first ? nkTable : nkColumn);
            first = false;
        } else if (Processed == pmIgnore) {
            Processed = pmCheck;
        } else if (Processed == pmBreak) {
            Processed = pmCheck;
            break;
        }
    } while (!FEOF && Processed != pmEnd);
}

void TDependencyExtract2::OptionMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    {
        TMark push(*this, mkOption);
        Read(buffer, Processed, currentToken);
        do {
            Read(buffer, Processed, currentToken);
            if (Processed == pmIgnore) Processed = pmCheck;
        } while (Processed != pmBreak && !FEOF && Processed != pmEnd);
    }
    Processed = Marked(mkDelete) || Marked(mkDeleteFrom) ? pmEnd : pmIgnore;
}

void TDependencyExtract2::PivotMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    if (NoName(currentToken)) return;
    TMark push(*this, mkPivot);
    do
        Read(buffer, Processed, currentToken);
    while (Processed != pmIgnore && Processed != pmEnd && Processed != pmBreak && !FEOF);
}

void TDependencyExtract2::OverMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    {
        TMark push(*this, mkOver);
        QString local = buffer.toString();
        do {
            Read(buffer, Processed, currentToken);
            if (Processed == pmCheck) {
                if (!IsSymbol(currentToken, u'(') || local.isEmpty())
                    SetToken(local, currentToken);
                else
                    FunctionArguments(local, currentToken, Processed);
            } else if (Processed == pmIgnore || Processed == pmBreak) {
                Processed = pmCheck;
            }
        } while (!FEOF && Processed != pmEnd);
    }
    EmptyToken(currentToken);
    Processed = pmCheck;
}

void TDependencyExtract2::BeginMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    {
        TMark push(*this, mkBegin);
        do {
            Read(buffer, Processed, currentToken);
            if (Is(currentToken, u"end")) break;
            Processed = pmCheck;
        } while (!FEOF);
    }
    EmptyToken(currentToken);
    Processed = pmCheck;
}

void TDependencyExtract2::NextMode(QStringView, QStringView& currentToken, TProcessedMode& Processed) {
    NameLoop(mkNext, nkTable, QString(), currentToken, Processed, true);
}

void TDependencyExtract2::ValueMode(QStringView, QStringView& currentToken, TProcessedMode& Processed) {
    if (!Newest(mkNext)) {
        Processed = pmIgnore;
        EmptyToken(currentToken);
        return;
    }
    // NEXT VALUE FOR: the sequence is listed with the tables.
    NameLoop(mkValue, nkTable, QString(), currentToken, Processed, true);
}

void TDependencyExtract2::ValuesMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    {
        TMark push(*this, mkValues);
        do {
            Read(buffer, Processed, currentToken);
            if (Processed != pmCheck) break;
            Read(QString(), Processed, currentToken);
            ReadName(Processed, currentToken, nkDataType);
        } while (!FEOF);
    }
    Processed = pmEnd;
}

void TDependencyExtract2::DefaultMode(QStringView, QStringView& currentToken, TProcessedMode& Processed) {
    NameLoop(mkDefault, nkFunction, QString(), currentToken, Processed, true);
}

void TDependencyExtract2::GeneratedMode(QStringView, QStringView& currentToken, TProcessedMode& Processed) {
    {
        TMark push(*this, mkGenerated);
        do {
            Read(QString(), Processed, currentToken);
            if (Processed == pmCheck) {
                Read(QString(), Processed, currentToken);
                if (IsSymbol(currentToken, u',') || Is(currentToken, u"start")) break;
            } else if (Processed == pmIgnore) {
                Processed = pmCheck;
            } else if (Processed == pmBreak) {
                Processed = pmCheck;
                break;
            }
        } while (!FEOF && Processed != pmEnd);
    }
    Processed = pmEnd;
}

void TDependencyExtract2::HistoryTableMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    TMark push(*this, mkHistory);
    Read(buffer, Processed, currentToken);
    bool named = false, afterComma = false;
    do {
        Read(buffer, Processed, currentToken);
        if (Processed == pmIgnore) {
            Processed = pmCheck;
        } else if (Processed == pmBreak) {
            Processed = pmCheck;
            break;
        } else if (Processed == pmCheck) {
            if (!named) {
                named = true;
                ReadName(Processed, currentToken, nkTable);
                afterComma = IsSymbol(currentToken, u',');
            } else if (afterComma) {
                Read(buffer, Processed, currentToken);
            }
        }
    } while (!FEOF && !IsSymbol(currentToken, u')') && Processed != pmEnd);
}

void TDependencyExtract2::SequenceMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    TMark push(*this, mkSequence);
    do {
        Read(buffer, Processed, currentToken);
        if (Processed == pmCheck && Is(currentToken, u"as")) {
            Read(QString(), Processed, currentToken);
            ReadName(Processed, currentToken, nkDataType);
        }
    } while (!FEOF);
}

void TDependencyExtract2::SynonymMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    TMark push(*this, mkSynonym);
    do {
        Read(buffer, Processed, currentToken);
        if (Processed == pmIgnore || Processed == pmEnd) {
            Processed = pmCheck;
        } else if (Processed == pmBreak) {
            Processed = pmCheck;
            break;
        } else if (Is(currentToken, u"for")) {
            EmptyToken(currentToken);
            Read(buffer, Processed, currentToken);
            ReadName(Processed, currentToken, nkTable);
        }
    } while (!FEOF);
}

// ---- expressions ----

void TDependencyExtract2::AsMode(QStringView, QStringView& currentToken, TProcessedMode& Processed) {
    const bool inRoutine = Marked(mkProcedure) || Marked(mkFunc);
    const bool inReturns = Marked(mkReturns);
    if (Newest(mkBlank) || Newest(mkProcedure) || Newest(mkReturns) ||
        ((Newest(mkParams) || Newest(mkWith)) && inRoutine) || ((Newest(mkColumn) || Newest(mkTable)) && inReturns) ||
        Newest(mkTriggerAction)) {
        Processed = pmEnd;
        return;
    }
    if (Newest(mkSequence) || Newest(mkGenerated)) return;
    if (Newest(mkSelect) || Newest(mkFrom) || Newest(mkInto) || Newest(mkOver) || Newest(mkMerge) ||
        Newest(mkSubItem)) {
        ReadRaw(currentToken);
        EmptyToken(currentToken);
        return;
    }
    if (Newest(mkColumn)) ComputedColumn(QString(), currentToken, Processed);
}

void TDependencyExtract2::BlankMode(QStringView, QStringView& currentToken, TProcessedMode& Processed) {
    if (FFromName) return;
    Processed = pmIgnore;
    TMark push(*this, mkBlank);
    TProcessedMode raw = pmCheck;
    do {
        NextRaw(raw, currentToken);
        if (raw == pmBreak) {
            raw = pmCheck;
            break;
        }
    } while (!FEOF && raw != pmEnd);
    Processed = pmIgnore;
}

void TDependencyExtract2::SystemFunction(QStringView, QStringView& currentToken, TProcessedMode& Processed) {
    if (Newest(mkDataTypeDetail)) return;
    TMark push(*this, mkSysFunction);
    FActiveSysFunc = true;
    SetToken(FSysFuncName, currentToken);
    Read(QString(), Processed, currentToken);
    FActiveSysFunc = false;
}

void TDependencyExtract2::CastFunction(QStringView, QStringView& currentToken, TProcessedMode& Processed) {
    {
        TMark push(*this, mkCast);
        ReadRaw(currentToken);
        bool asSeen = false;
        do {
            Read(QString(), Processed, currentToken);
            if (Processed == pmCheck) {
                if (Is(currentToken, u"as")) {
                    asSeen = true;
                } else if (asSeen) {
                    ReadName(Processed, currentToken, nkDataType);
                } else {
                    ReadName(Processed, currentToken, nkColumn);
                    if (Is(currentToken, u"as")) asSeen = true;
                }
            } else if (Processed == pmIgnore) {
                Processed = pmCheck;
            } else {
                break;
            }
        } while (!FEOF && Processed != pmEnd);
    }
    Processed = pmIgnore;
}

void TDependencyExtract2::FirstNameThenColumns(bool readOpen, int firstKind, QStringView& currentToken,
                                               TProcessedMode& Processed) {
    {
        TMark push(*this, mkCast);
        if (readOpen) ReadRaw(currentToken);
        bool firstRead = false;
        do {
            Read(QString(), Processed, currentToken);
            if (Processed == pmCheck) {
                if (NoName(currentToken)) continue;
                ReadName(Processed, currentToken, firstRead ? nkColumn : firstKind);
                firstRead = true;
            } else if (Processed == pmIgnore) {
                Processed = pmCheck;
                firstRead = true;
            } else {
                break;
            }
        } while (!FEOF && Processed != pmEnd);
    }
    Processed = pmIgnore;
}

void TDependencyExtract2::ConvertFunction(QStringView, QStringView& currentToken, TProcessedMode& Processed) {
    FirstNameThenColumns(true, nkDataType, currentToken, Processed);
}

void TDependencyExtract2::ContainsTableFunction(QStringView, QStringView& currentToken, TProcessedMode& Processed) {
    FirstNameThenColumns(false, nkTable, currentToken, Processed);
}

void TDependencyExtract2::OpenBracket(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    // What a bracket opens depends on the newest marker alone.
    switch (FMarks.empty() ? -1 : int(FMarks.back())) {
    case mkMasked:
        Processed = pmIgnore;
        return;
    case mkFrom:
        if (buffer.isEmpty()) break;
        FromToFunction(buffer, currentToken, Processed);
        return;
    case mkSelect:
    case mkSubItem:
    case mkCase:
    case mkCast:
    case mkComputed:
    case mkUpdate:
    case mkSet:
    case mkDeclareInit:
    case mkSysFunction:
    case mkFunction:
        FunctionArguments(buffer, currentToken, Processed);
        if (Newest(mkPrimary)) Processed = pmEnd;
        return;
    case mkFunc:
        Processed = pmEnd;
        return;
    case mkColumn:
    case mkDeclare:
    case mkParams:
        DataTypeSize(buffer, currentToken, Processed);
        return;
    case mkWith:
    case mkOpenQuery:
    case mkOpenDataSource:
    case mkOption:
    case mkOver:
    case mkProcedure:
        return;
    case mkTable:
        SetToken(currentToken, u",");
        return;
    case mkForceSeek:
        EmptyToken(currentToken);
        return;
    case mkTop:
        Read(buffer, Processed, currentToken);
        EmptyToken(currentToken);
        return;
    default:
        break;
    }
    SubItem(buffer, currentToken, Processed);
}

void TDependencyExtract2::WithMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    if (Newest(mkBlank) || (Newest(mkSelect) && Marked(mkView))) {
        EmptyToken(currentToken);
        Processed = pmEnd;
    }
    if (Newest(mkMasked)) {
        Processed = pmIgnore;
        return;
    }
    static constexpr TMarker hinted[] = {mkFrom,      mkInto,    mkMerge,   mkParams, mkConstraint, mkPrimary,
                                         mkProcedure, mkTrigger, mkReturns, mkView,   mkBegin,      mkColumn};
    bool hint = Marked(mkTable);
    for (TMarker k : hinted)
        hint = hint || Newest(k);
    if (!hint) {
        NameLoop(mkWith, nkColumn, buffer, currentToken, Processed);
        return;
    }
    bool bracket = false;
    {
        TMark push(*this, mkWith);
        Read(buffer, Processed, currentToken);
        bracket = IsSymbol(currentToken, u'(');
        while (Processed != pmBreak && !FEOF && Processed != pmEnd) {
            Read(buffer, Processed, currentToken);
            if (Processed == pmIgnore) Processed = pmCheck;
        }
    }
    if (bracket && IsSymbol(currentToken, u')')) {
        if (Newest(mkFrom) || Newest(mkInto)) {
            Processed = pmCheck;
            EmptyToken(currentToken);
        } else {
            Processed = pmIgnore;
        }
    }
}

void TDependencyExtract2::FromToFunction(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    const QString name = buffer.toString();
    Read(QString(), Processed, currentToken);
    if (Processed == pmEnd) {
        AddFunction(name);
        Processed = pmIgnore;
        return;
    }
    if (IsTableHint(currentToken)) {
        EmptyToken(currentToken);
        return;
    }
    if (Processed == pmCheck)
        ReadName(Processed, currentToken, nkColumn);
    else if (Processed == pmIgnore)
        Processed = pmCheck;
    FunctionArguments(name, currentToken, Processed);
}

void TDependencyExtract2::FunctionArguments(QStringView Name, QStringView& currentToken, TProcessedMode& Processed) {
    if (!Name.isEmpty()) AddFunction(Name);
    {
        TMark push(*this, mkFunction);
        if (Processed != pmEnd) {
            do {
                Read(QString(), Processed, currentToken);
                if (Processed == pmCheck)
                    ReadName(Processed, currentToken, nkColumn);
                else if (Processed == pmIgnore)
                    Processed = pmCheck;
                else
                    break;
            } while (!FEOF && Processed != pmEnd);
        }
    }
    Processed = pmIgnore;
}

void TDependencyExtract2::SubItem(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    NameLoop(mkSubItem, nkColumn, buffer, currentToken, Processed);
    Processed = pmBreak;
    EmptyToken(currentToken);
}

void TDependencyExtract2::DataTypeSize(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    TMark push(*this, mkDataTypeDetail);
    do
        Read(buffer, Processed, currentToken);
    while (Processed != pmBreak && !FEOF && Processed != pmEnd);
}

void TDependencyExtract2::ComputedColumn(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    TMark push(*this, mkComputed);
    do {
        Read(buffer, Processed, currentToken);
        if (Processed == pmCheck) {
            ReadName(Processed, currentToken, nkColumn);
            if (RealComma(currentToken)) break;
        } else if (Processed == pmIgnore) {
            if (RealComma(currentToken)) break;
        } else if (Processed == pmEnd) {
            if (IsSymbol(currentToken, u',')) return;
        } else if (Processed == pmBreak) {
            break;
        }
    } while (!FEOF && Processed != pmEnd);
    if (IsSymbol(currentToken, u')')) EmptyToken(currentToken);
    Processed = pmCheck;
}

// ---- object headers and definitions ----

void TDependencyExtract2::ProcedureMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    bool body = false;
    HeaderLoop(mkProcedure, buffer, currentToken, Processed, [&] {
        if (!Is(currentToken, u"as") && Processed == pmEnd) {
            Processed = pmCheck;
            Read(buffer, Processed, currentToken);
        }
        if (!Is(currentToken, u"as")) ParameterList(buffer, currentToken, Processed);
        if (!Marked(mkProcBody)) {
            Mark(mkProcBody);
            body = true;
        }
        Processed = pmCheck;
    });
    if (body) Unmark(mkProcBody);
}

void TDependencyExtract2::CreateFunctionMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    if (Newest(mkMasked)) {
        Processed = pmIgnore;
        return;
    }
    HeaderLoop(mkFunc, buffer, currentToken, Processed, [&] {
        Processed = pmCheck;
        if (!Is(currentToken, u"as") && !Is(currentToken, u"returns")) ParameterList(buffer, currentToken, Processed);
        Processed = pmCheck;
    });
}

void TDependencyExtract2::TriggerMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    HeaderLoop(mkTrigger, buffer, currentToken, Processed, [] {});
}

void TDependencyExtract2::UDTMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    HeaderLoop(mkUdt, buffer, currentToken, Processed, [] {});
}

void TDependencyExtract2::ViewMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    TMark push(*this, mkView);
    bool named = false;
    do {
        Read(buffer, Processed, currentToken);
        if (Processed == pmIgnore) {
            Processed = pmCheck;
        } else if (Processed == pmBreak) {
            Processed = pmCheck;
            break;
        } else if (Processed == pmCheck && !named) {
            named = true;
            ReadName(Processed, currentToken, nkNone);
        }
    } while (!FEOF && Processed != pmEnd);
}

void TDependencyExtract2::TriggerActionMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    TMark push(*this, mkTriggerAction);
    do
        Read(buffer, Processed, currentToken);
    while (Processed != pmBreak && !FEOF && Processed != pmEnd);
}

void TDependencyExtract2::ReturnsMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    if (Newest(mkWith)) return;
    TMark push(*this, mkReturns);
    for (;;) {
        Read(buffer, Processed, currentToken);
        if (Processed != pmCheck) break;
        ReadName(Processed, currentToken, nkDataType);
        if (FEOF || Processed == pmEnd) break;
    }
}

void TDependencyExtract2::OnMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    if (!Marked(mkFrom)) {
        if (Newest(mkTrigger) || Newest(mkIndex)) {
            for (;;) {
                Read(buffer, Processed, currentToken);
                if (Processed != pmCheck) return;
                ReadName(Processed, currentToken, nkTable);
                if (FEOF || Processed == pmEnd) return;
            }
        }
        if (!Marked(mkTable)) return;
    }
    SelectMode(buffer, currentToken, Processed);
}

void TDependencyExtract2::TableMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    TMark push(*this, mkTable);
    bool named = false;
    do {
        Read(buffer, Processed, currentToken);
        if (Processed == pmIgnore) {
            Processed = pmCheck;
        } else if (Processed == pmBreak) {
            Processed = pmCheck;
            break;
        } else if (Processed == pmCheck) {
            if (!named) {
                named = true;
                ReadName(Processed, currentToken, SaveCreateTableName ? nkTable : nkNone);
            } else {
                ColumnDefinition(buffer, currentToken, Processed);
                if (!IsSymbol(currentToken, u')')) Processed = pmCheck;
            }
        }
    } while (!FEOF && Processed != pmEnd);
}

void TDependencyExtract2::DeclareFunction(QStringView, QStringView& currentToken, TProcessedMode& Processed) {
    {
        TMark push(*this, mkDeclare);
        int state = 0;
        for (;;) {
            Read(QString(), Processed, currentToken);
            if (Processed != pmCheck) break;
            if (state == 0) {
                ReadName(Processed, currentToken, nkColumn);
                state = 1;
            } else if (state == 1) {
                ReadName(Processed, currentToken, nkDataType);
                state = 2;
            } else {
                TMark init(*this, mkDeclareInit);
                ReadName(Processed, currentToken, nkColumn);
            }
            if (RealComma(currentToken)) state = 0;
            if (FEOF || Processed == pmEnd) break;
        }
    }
    Processed = pmIgnore;
}

void TDependencyExtract2::ConstraintMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    if (NoName(currentToken)) return;
    {
        TMark push(*this, mkConstraint);
        for (;;) {
            Read(buffer, Processed, currentToken);
            if (Processed != pmCheck) break;
            ReadName(Processed, currentToken, nkIndex);
            if (IsSymbol(currentToken, u',') || Processed == pmEnd || FEOF) break;
        }
    }
    if (!IsSymbol(currentToken, u',')) EmptyToken(currentToken);
    Processed = pmCheck;
}

void TDependencyExtract2::PrimaryKey(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    if (NoName(currentToken)) return;
    TMark push(*this, mkPrimary);
    Read(buffer, Processed, currentToken);
    if (!Is(currentToken, u"key")) return;
    do {
        Read(buffer, Processed, currentToken);
        if (Processed == pmIgnore) {
            Processed = pmEnd;
            EmptyToken(currentToken);
            break;
        }
        if (Processed == pmEnd) break;
        if (Processed == pmBreak) {
            Processed = pmEnd;
            break;
        }
        if (RealComma(currentToken)) break;
    } while (!FEOF);
}

void TDependencyExtract2::ReferencesMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    ListLoop(mkReferences, nkTable, buffer, currentToken, Processed);
}

void TDependencyExtract2::ContentMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    ListLoop(mkContent, nkDataType, buffer, currentToken, Processed);
}

void TDependencyExtract2::CheckMode(QStringView, QStringView& currentToken, TProcessedMode& Processed) {
    if (Newest(mkWith) || NoName(currentToken)) return;
    {
        TMark push(*this, mkCheck);
        for (;;) {
            Read(QString(), Processed, currentToken);
            if (Processed == pmCheck) {
                if (RealComma(currentToken) || FEOF) break;
                continue;
            }
            if (Processed == pmIgnore) {
                Processed = pmEnd;
                EmptyToken(currentToken);
            }
            break;
        }
    }
    Processed = pmIgnore;
}

void TDependencyExtract2::ParameterList(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    {
        TMark push(*this, mkParams);
        do {
            Read(buffer, Processed, currentToken);
            if (Processed == pmCheck)
                ReadName(Processed, currentToken, nkDataType);
            else if (Processed == pmIgnore)
                Processed = pmCheck;
            else
                break;
        } while (!FEOF && Processed != pmEnd);
    }
    Processed = pmIgnore;
}

void TDependencyExtract2::ColumnDefinition(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    if (NoName(currentToken)) return;
    TMark push(*this, mkColumn);
    AddColumn(currentToken);
    ColumnType(buffer, currentToken, Processed);
    if (RealComma(currentToken)) return;
    do {
        Read(buffer, Processed, currentToken);
        if (Processed == pmCheck) {
            if (RealComma(currentToken)) break;
        } else if (Processed == pmIgnore) {
            Processed = pmCheck;
        } else if (Processed == pmEnd) {
            if (IsSymbol(currentToken, u',')) return;
            Processed = pmCheck;
        } else if (Processed == pmBreak) {
            break;
        }
    } while (!FEOF);
}

void TDependencyExtract2::ColumnType(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    if (NoName(currentToken)) return;
    for (;;) {
        Read(buffer, Processed, currentToken);
        if (FFoundSysType || IsSymbol(currentToken, u',')) return;
        if (Processed == pmCheck) {
            if (!IsSymbol(currentToken, u')')) ReadName(Processed, currentToken, nkDataType);
            return;
        }
        if (Processed == pmIgnore || Processed == pmEnd || Processed == pmBreak) return;
        if (FEOF) return;
    }
}
