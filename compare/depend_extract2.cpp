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

// Markers are stored in lower case and tested with lower-case words: no folding, no copy of the word.
bool TDependencyExtract2::Newest(QStringView keyword) const {
    const QString& newest = NewestKeyword();
    return newest.size() == keyword.size() && std::equal(keyword.utf16(), keyword.utf16() + keyword.size(),
                                                         reinterpret_cast<const char16_t*>(newest.constData()));
}

bool TDependencyExtract2::IsMethodCall(QStringView Name) const {
    static constexpr std::array<QStringView, 11> methods = {
        u".getancestor",        u".getdescendant",  u".getlevel", u".getroot",
        u".getreparentedvalue", u".isdescendantof", u".parse",    u".read",
        u".tostring",           u".write",          u".value"};
    for (QStringView m : methods)
        if (EndsWithText(Name, m)) return true;
    return false;
}

// The token is a view into the tokenizer's buffer, valid up to the next read: no copy per token. Skips blanks,
// comments and "$"; an operator reads as ",", a literal or an @variable as an empty token.
void TDependencyExtract2::NextWord(QStringView& Token) {
    TSQLTokenizer* lex = FLex ? FLex->Lex() : nullptr;
    if (!lex) {
        Token = QStringView(NoTokenText, 1);
        return;
    }
    for (;;) {
        const char16_t kind = lex->NextToken();
        FToken = kind;
        switch (kind) {
        case tkEOF:
            Token = QStringView(NoTokenText, 1);
            FEOF = true;
            return;
        case tkWhiteSpace:
            lex->SkipBlanks();
            continue;
        case tkLineComment:
        case tkBlockComment:
            continue;
        case tkVariable:
            Token = QStringView();
            FCurTokenState = tsUserVar;
            return;
        case tkString:
        case tkInteger:
        case tkFloat:
        case tkHexNumber:
        case tkSystemVariable:
        case tkHexString:
        case tkNationalString:
            Token = QStringView();
            FCurTokenState = tsIgnoreToken;
            return;
        case tkQuotedName:
            Token = CurrentText(*lex);
            FCurTokenState = tsIdentifier;
            return;
        default:
            break;
        }
        if (!lex->HasHeldPart()) {
            const QStringView chars = lex->TokenChars();
            if (chars.size() == 1 && chars[0].unicode() < 128) {
                if (chars[0] == u'$') continue;
                if (IsOperator(chars, true)) {
                    Token = u",";
                    FCurTokenState = tsIgnoreToken;
                } else {
                    Token = chars;
                    FCurTokenState = chars[0] == u',' ? tsRealComma : tsIdentifier;
                }
                return;
            }
        }
        const QStringView chars = CurrentText(*lex);
        if (IsSymbol(chars, u'$')) continue;
        if (IsOperator(chars, true)) {
            Token = u",";
            FCurTokenState = tsIgnoreToken;
        } else {
            Token = chars;
            FCurTokenState = tsIdentifier;
        }
        return;
    }
}

QStringView TDependencyExtract2::CurrentText(const TSQLTokenizer& lex) {
    if (!lex.HasHeldPart()) return lex.TokenChars();
    FHeld = lex.TokenString();
    return FHeld;
}

void TDependencyExtract2::NextAndDispatch(QStringView buffer, TProcessedMode& Processed, bool NoDispatch,
                                          QStringView& currentToken) {
    FFoundSysType = false;
    NextWord(currentToken);
    if (FEOF) {
        Processed = pmEnd;
        FFromName = false;
        return;
    }
    if (IsEndToken(currentToken)) {
        Processed = pmEnd;
        FFromName = false;
        return;
    }
    if (currentToken.isEmpty() || NoDispatch) {
        FFromName = false;
        return;
    }
    if (FActiveSysFunc && !IsSymbol(currentToken, u'(')) return;
    FActiveSysFunc = false;
    FSysFuncName.clear();
    if (PopCount() > MaxStackDepth) {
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

// A word holds no quote; a one-character token is a type only as a lone quote (empty once stripped).
bool TDependencyExtract2::IsTypeToken(QStringView Token) const {
    if (FToken == tkWord) return FTypes->Contains(Token);
    if (Token.size() == 1) return IsQuote(Token[0].unicode());
    return IsBuiltInType(Token);
}

void TDependencyExtract2::ReadRaw(QStringView& currentToken) {
    TProcessedMode ignored = pmCheck;
    NextAndDispatch(QString(), ignored, true, currentToken);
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
    if (FNameDepth == FNames.size()) FNames.emplace_back();
    std::vector<char16_t>& name = FNames[FNameDepth++];
    struct TLevel {
        size_t& Depth;
        ~TLevel() { --Depth; }
    } level{FNameDepth};
    const auto append = [&name](QStringView part) {
        name.insert(name.end(), part.utf16(), part.utf16() + part.size());
    };
    name.clear();
    if (!FSysFuncName.isEmpty()) {
        append(FSysFuncName);
        FSysFuncName.clear();
    }
    append(currentToken);
    const auto text = [&name] { return QStringView(name.data(), qsizetype(name.size())); };
    bool dot = IsSymbol(currentToken, u'.');
    for (;;) {
        FFromName = true;
        NextAndDispatch(text(), Processed, false, currentToken);
        FFromName = false;
        if (FCurTokenState == tsUserVar && Newest(u"procedure")) {
            Processed = pmCheck;
            return;
        }
        const bool stop =
            (IsSymbol(currentToken, u')') && Newest(u"subitem")) || (Is(currentToken, u"as") && Newest(u"cast"));
        if (Processed == pmIgnore) {
            name.clear();
            dot = false;
            Processed = pmCheck;
        } else if (Processed == pmBreak) {
            Processed = pmCheck;
        } else if (IsSymbol(currentToken, u',') || Processed == pmEnd || stop || FEOF) {
            break;
        } else if (IsSymbol(currentToken, u'.')) {
            dot = true;
            name.push_back(u'.');
        } else if (dot && FCurTokenState == tsIdentifier) {
            append(currentToken);
            dot = false;
        }
        if (FEOF) return;
    }
    switch (Kind) {
    case nkColumn:
        AddColumn(text());
        break;
    case nkTable:
        AddTable(text());
        break;
    case nkFunction:
        AddFunction(text());
        break;
    case nkDataType:
        AddDataType(text());
        if (IsSymbol(currentToken, u')') && !Newest(u"cast")) {
            Processed = pmCheck;
            EmptyToken(currentToken);
        }
        break;
    case nkIndex:
        AddIndex(text());
        break;
    default:
        break;
    }
}

const QString& TDependencyExtract2::Plain(QStringView Name) {
    const char16_t* c = Name.utf16();
    const char16_t* end = c + Name.size();
    // Every quote character lies below 'a': most characters leave at the first test.
    if (std::none_of(c, end, [](char16_t ch) { return ch <= u'`' && IsQuote(ch); })) {
        SetToken(FPlain, Name);
        return FPlain;
    }
    EmptyToken(FPlain);
    for (; c != end; ++c)
        if (!IsQuote(*c)) FPlain += QChar(*c);
    return FPlain;
}

void TDependencyExtract2::AddColumn(QStringView Name) {
    const QString& plain = Plain(Name);
    if (plain.isEmpty()) return;
    if (plain.endsWith(u'.')) FPlain += u'*';
    FSeenColumns.Add(FColumns, FPlain);
}

void TDependencyExtract2::AddTable(QStringView Name) {
    const QString& plain = Plain(Name);
    if (plain.isEmpty() || plain.startsWith(u'#')) return;
    FSeenTables.Add(FTables, plain);
}

void TDependencyExtract2::AddFunction(QStringView Name) {
    if (Name.isEmpty()) return;
    if (IsMethodCall(Name)) {
        AddColumn(Name.left(Name.lastIndexOf(u'.')));
        return;
    }
    const QString& plain = Plain(Name);
    if (!plain.isEmpty()) FSeenFunctions.Add(FFunctions, plain);
}

void TDependencyExtract2::AddDataType(QStringView Name) {
    if (IsBuiltInType(Name)) return;
    FSeenDataTypes.Add(FDataTypes, Plain(Name));
}

void TDependencyExtract2::AddIndex(QStringView Name) {
    const QString& plain = Plain(Name);
    if (!plain.isEmpty()) FSeenIndexes.Add(FIndexes, plain);
}

bool TDependencyExtract2::ProcessObject(bool QuoteIdentifier, const QString& Script) {
    FEOF = false;
    PopOffAll(QString());
    FActiveSysFunc = false;
    SaveCreateTableName = true;
    FSysFuncName.clear();
    FFromName = false;
    FCurTokenState = tsIgnoreToken;
    ClearLists();
    for (TSeenNames* seen : {&FSeenColumns, &FSeenTables, &FSeenFunctions, &FSeenDataTypes, &FSeenIndexes})
        seen->Clear();
    struct TFree {
        TDependencyExtract2& Owner;
        ~TFree() {
            Owner.FLex.reset();
            Owner.PopOff(QStringLiteral("begin"));
        }
    } free{*this};
    FLex = std::make_unique<TDependLexer>(Script, FCvtFrom, QuoteIdentifier);
    PopOn(QStringLiteral("begin"), cmNone, -1);
    return RunPass([&] {
        QStringView token;
        TProcessedMode processed = pmCheck;
        for (;;) {
            NextAndDispatch(QString(), processed, false, token);
            if (FEOF) break;
            processed = pmCheck;
        }
    });
}

// ---- loop shapes ----

void TDependencyExtract2::NameLoop(const QString& marker, int kind, QStringView buffer, QStringView& currentToken,
                                   TProcessedMode& Processed, TCurrentMode mode, bool stopAtRealComma) {
    TPush push(*this, marker, mode);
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

void TDependencyExtract2::SkipLoop(const QString& marker, QStringView buffer, QStringView& currentToken,
                                   TProcessedMode& Processed) {
    TPush push(*this, marker);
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
void TDependencyExtract2::HeaderLoop(const QString& marker, QStringView buffer, QStringView& currentToken,
                                     TProcessedMode& Processed, AfterName afterName) {
    TPush push(*this, marker);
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

void TDependencyExtract2::ListLoop(const QString& marker, int kind, QStringView buffer, QStringView& currentToken,
                                   TProcessedMode& Processed) {
    if (NoName(currentToken)) return;
    TPush push(*this, marker);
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
    if (Newest(u"function"))
        SetToken(currentToken, u"as");
    else
        EmptyToken(currentToken);
}

void TDependencyExtract2::TiesMode(QStringView, QStringView& currentToken, TProcessedMode& Processed) {
    if (!Newest(u"with")) return;
    EmptyToken(currentToken);
    Processed = pmBreak;
}

void TDependencyExtract2::UnionMode(QStringView, QStringView&, TProcessedMode& Processed) {
    if (InPopList(QStringLiteral("select"), false)) Processed = pmEnd;
}

void TDependencyExtract2::CollateMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    TPush push(*this, QStringLiteral("collate"));
    Read(buffer, Processed, currentToken);
    Processed = pmCheck;
    EmptyToken(currentToken);
}

void TDependencyExtract2::GotoMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    TPush push(*this, QStringLiteral("goto"));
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
    if (!IsInPopList(QStringLiteral("over"), 2)) SelectMode(buffer, currentToken, Processed);
}

void TDependencyExtract2::OpenJSONMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    OpenXMLMode(buffer, currentToken, Processed);
}

void TDependencyExtract2::OutputMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    if (Newest(u"insert") || Newest(u"delete") || Newest(u"deletefrom") ||
        ((Newest(u"from") || Newest(u"into")) && InPopList(QStringLiteral("insert"), false)))
        SelectMode(buffer, currentToken, Processed);
    else
        EmptyToken(currentToken);
}

void TDependencyExtract2::ForMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    if (Newest(u"trigger") || Newest(u"triggeraction") ||
        (Newest(u"with") && InPopList(QStringLiteral("trigger"), false)))
        TriggerActionMode(buffer, currentToken, Processed);
    else if (!Newest(u"synonym"))
        Processed = pmIgnore;
}

void TDependencyExtract2::TriggerOnNameMode(QStringView, QStringView& currentToken, TProcessedMode&) {
    if (Newest(u"trigger")) {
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
    if (Newest(u"trigger"))
        TriggerOnNameMode(buffer, currentToken, Processed);
    else
        BlankMode(buffer, currentToken, Processed);
}

void TDependencyExtract2::TopMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    if (!Newest(u"select") && !Newest(u"insert")) return;
    TPush push(*this, QStringLiteral("top"));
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
    NameLoop(QStringLiteral("select"), nkColumn, QString(), currentToken, Processed);
}

void TDependencyExtract2::CreateAlterMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    Processed = pmCheck;
    NameLoop(QStringLiteral("create"), nkColumn, buffer, currentToken, Processed);
}

void TDependencyExtract2::FromMode(QStringView, QStringView& currentToken, TProcessedMode& Processed) {
    if (Newest(u"fetch") || Newest(u"udt")) {
        Processed = pmCheck;
        EmptyToken(currentToken);
        return;
    }
    NameLoop(QStringLiteral("from"), nkTable, QString(), currentToken, Processed);
    if (Newest(u"deletefrom")) Processed = pmIgnore;
}

void TDependencyExtract2::IntoMode(QStringView, QStringView& currentToken, TProcessedMode& Processed) {
    if (Newest(u"fetch") || Newest(u"udt")) {
        Processed = pmCheck;
        EmptyToken(currentToken);
        return;
    }
    NameLoop(QStringLiteral("into"), nkTable, QString(), currentToken, Processed);
    if (Newest(u"deletefrom")) Processed = pmIgnore;
}

void TDependencyExtract2::IndexMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    if (!Newest(u"with")) NameLoop(QStringLiteral("index"), nkIndex, buffer, currentToken, Processed);
}

void TDependencyExtract2::MatchedMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    NameLoop(QStringLiteral("matched"), nkColumn, buffer, currentToken, Processed);
}

void TDependencyExtract2::CaseMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    {
        TPush push(*this, QStringLiteral("case"), cmSelect);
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

void TDependencyExtract2::TargetStatement(const QString& marker, bool matched, QStringView buffer,
                                          QStringView& currentToken, TProcessedMode& Processed) {
    TPush push(*this, marker);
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
    if (Newest(u"triggeraction")) {
        EmptyToken(currentToken);
        Processed = pmCheck;
        return;
    }
    TargetStatement(QStringLiteral("insert"), Newest(u"matched"), buffer, currentToken, Processed);
}

void TDependencyExtract2::UpdateMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    if (Newest(u"triggeraction")) {
        EmptyToken(currentToken);
        Processed = pmCheck;
        return;
    }
    TargetStatement(QStringLiteral("update"), Newest(u"matched"), buffer, currentToken, Processed);
}

void TDependencyExtract2::MergeMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    TargetStatement(QStringLiteral("merge"), false, buffer, currentToken, Processed);
}

void TDependencyExtract2::DeleteMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    if (Newest(u"triggeraction")) {
        EmptyToken(currentToken);
        Processed = pmCheck;
        return;
    }
    if (Newest(u"merge")) {
        EmptyToken(currentToken);
        return;
    }
    TPush push(*this, QStringLiteral("delete"));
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
                if (counter == 0) PopOn(QStringLiteral("deletefrom"), cmNone, -1);
                ReadName(Processed, currentToken, nkTable);
                counter = 3;
            }
        }
    } while (!FEOF && Processed != pmEnd);
    PopOff(QStringLiteral("deletefrom"));
}

void TDependencyExtract2::ExecMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    if (NoName(currentToken)) return;
    if (Newest(u"with")) {
        ReadRaw(currentToken);
        return;
    }
    {
        TPush push(*this, QStringLiteral("exec"));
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
    if (Newest(u"update")) {
        Processed = pmEnd;
        return;
    }
    {
        TPush push(*this, QStringLiteral("set"));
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
    TPush push(*this, QStringLiteral("fetch"));
    do
        Read(buffer, Processed, currentToken);
    while (!RealComma(currentToken) && Processed != pmBreak && !FEOF && Processed != pmEnd);
}

void TDependencyExtract2::FullTextMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    TPush push(*this, QStringLiteral("fulltext"));
    do
        Read(buffer, Processed, currentToken);
    while (!RealComma(currentToken) && Processed != pmBreak && !FEOF && Processed != pmEnd);
}

void TDependencyExtract2::MaskedMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    SkipLoop(QStringLiteral("masked"), buffer, currentToken, Processed);
}

void TDependencyExtract2::OpenXMLMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    TPush push(*this, QStringLiteral("opends"), cmSelect);
    Read(buffer, Processed, currentToken);
    while (Processed != pmBreak && !FEOF && Processed != pmEnd) {
        Read(buffer, Processed, currentToken);
        if (Processed == pmIgnore) Processed = pmCheck;
    }
}

void TDependencyExtract2::OpenDataSourceMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    {
        TPush push(*this, QStringLiteral("opendatasource"));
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
    TPush push(*this, QStringLiteral("openquery"), cmSelect);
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
        TPush push(*this, QStringLiteral("option"));
        Read(buffer, Processed, currentToken);
        do {
            Read(buffer, Processed, currentToken);
            if (Processed == pmIgnore) Processed = pmCheck;
        } while (Processed != pmBreak && !FEOF && Processed != pmEnd);
    }
    Processed =
        InPopList(QStringLiteral("delete"), false) || InPopList(QStringLiteral("deletefrom"), false) ? pmEnd : pmIgnore;
}

void TDependencyExtract2::PivotMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    if (NoName(currentToken)) return;
    TPush push(*this, QStringLiteral("pivot"));
    do
        Read(buffer, Processed, currentToken);
    while (Processed != pmIgnore && Processed != pmEnd && Processed != pmBreak && !FEOF);
}

void TDependencyExtract2::OverMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    {
        TPush push(*this, QStringLiteral("over"));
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
        TPush push(*this, QStringLiteral("begin"));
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
    NameLoop(QStringLiteral("next"), nkTable, QString(), currentToken, Processed, cmNone, true);
}

void TDependencyExtract2::ValueMode(QStringView, QStringView& currentToken, TProcessedMode& Processed) {
    if (!Newest(u"next")) {
        Processed = pmIgnore;
        EmptyToken(currentToken);
        return;
    }
    // NEXT VALUE FOR: the sequence is listed with the tables.
    NameLoop(QStringLiteral("value"), nkTable, QString(), currentToken, Processed, cmNone, true);
}

void TDependencyExtract2::ValuesMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    {
        TPush push(*this, QStringLiteral("values"));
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
    NameLoop(QStringLiteral("default"), nkFunction, QString(), currentToken, Processed, cmNone, true);
}

void TDependencyExtract2::GeneratedMode(QStringView, QStringView& currentToken, TProcessedMode& Processed) {
    {
        TPush push(*this, QStringLiteral("generated"));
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
    TPush push(*this, QStringLiteral("history"));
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
    TPush push(*this, QStringLiteral("sequence"));
    do {
        Read(buffer, Processed, currentToken);
        if (Processed == pmCheck && Is(currentToken, u"as")) {
            Read(QString(), Processed, currentToken);
            ReadName(Processed, currentToken, nkDataType);
        }
    } while (!FEOF);
}

void TDependencyExtract2::SynonymMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    TPush push(*this, QStringLiteral("synonym"));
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
    const bool inRoutine = InPopList(QStringLiteral("procedure"), false) || InPopList(QStringLiteral("func"), false);
    const bool inReturns = InPopList(QStringLiteral("returns"), false);
    if (Newest(u"blank") || Newest(u"procedure") || Newest(u"returns") ||
        ((Newest(u"params") || Newest(u"with")) && inRoutine) ||
        ((Newest(u"column") || Newest(u"table")) && inReturns) || Newest(u"triggeraction")) {
        Processed = pmEnd;
        return;
    }
    if (Newest(u"sequence") || Newest(u"generated")) return;
    if (Newest(u"select") || Newest(u"from") || Newest(u"into") || Newest(u"over") || Newest(u"merge") ||
        Newest(u"subitem")) {
        ReadRaw(currentToken);
        EmptyToken(currentToken);
        return;
    }
    if (Newest(u"column")) ComputedColumn(QString(), currentToken, Processed);
}

void TDependencyExtract2::BlankMode(QStringView, QStringView& currentToken, TProcessedMode& Processed) {
    if (FFromName) return;
    Processed = pmIgnore;
    TPush push(*this, QStringLiteral("blank"));
    TProcessedMode raw = pmCheck;
    do {
        NextAndDispatch(QString(), raw, true, currentToken);
        if (raw == pmBreak) {
            raw = pmCheck;
            break;
        }
    } while (!FEOF && raw != pmEnd);
    Processed = pmIgnore;
}

void TDependencyExtract2::SystemFunction(QStringView, QStringView& currentToken, TProcessedMode& Processed) {
    if (Newest(u"datatypedetail")) return;
    TPush push(*this, QStringLiteral("sysfunction"));
    FActiveSysFunc = true;
    SetToken(FSysFuncName, currentToken);
    Read(QString(), Processed, currentToken);
    FActiveSysFunc = false;
}

void TDependencyExtract2::CastFunction(QStringView, QStringView& currentToken, TProcessedMode& Processed) {
    {
        TPush push(*this, QStringLiteral("cast"));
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
        TPush push(*this, QStringLiteral("cast"));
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
    if (Newest(u"masked")) {
        Processed = pmIgnore;
    } else if (Newest(u"from") && !buffer.isEmpty()) {
        FromToFunction(buffer, currentToken, Processed);
    } else if (Newest(u"select") || Newest(u"subitem") || Newest(u"case") || Newest(u"cast") || Newest(u"computed") ||
               Newest(u"update") || Newest(u"set") || Newest(u"declareinit") || Newest(u"sysfunction") ||
               Newest(u"function")) {
        FunctionArguments(buffer, currentToken, Processed);
        if (Newest(u"primary")) Processed = pmEnd;
    } else if (Newest(u"func")) {
        Processed = pmEnd;
    } else if (Newest(u"column") || Newest(u"declare") || Newest(u"params")) {
        DataTypeSize(buffer, currentToken, Processed);
    } else if (Newest(u"with") || Newest(u"openquery") || Newest(u"opendatasource") || Newest(u"option") ||
               Newest(u"over") || Newest(u"procedure")) {
    } else if (Newest(u"table")) {
        SetToken(currentToken, u",");
    } else if (Newest(u"forceseek")) {
        EmptyToken(currentToken);
    } else if (Newest(u"top")) {
        Read(buffer, Processed, currentToken);
        EmptyToken(currentToken);
    } else {
        SubItem(buffer, currentToken, Processed);
    }
}

void TDependencyExtract2::WithMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    if (Newest(u"blank") || (Newest(u"select") && InPopList(QStringLiteral("view"), false))) {
        EmptyToken(currentToken);
        Processed = pmEnd;
    }
    if (Newest(u"masked")) {
        Processed = pmIgnore;
        return;
    }
    static const std::initializer_list<QStringView> hinted = {u"from",       u"into",    u"merge",     u"params",
                                                              u"constraint", u"primary", u"procedure", u"trigger",
                                                              u"returns",    u"view",    u"begin",     u"column"};
    bool hint = InPopList(QStringLiteral("table"), false);
    for (QStringView k : hinted)
        hint = hint || Newest(k);
    if (!hint) {
        NameLoop(QStringLiteral("with"), nkColumn, buffer, currentToken, Processed);
        return;
    }
    bool bracket = false;
    {
        TPush push(*this, QStringLiteral("with"));
        Read(buffer, Processed, currentToken);
        bracket = IsSymbol(currentToken, u'(');
        while (Processed != pmBreak && !FEOF && Processed != pmEnd) {
            Read(buffer, Processed, currentToken);
            if (Processed == pmIgnore) Processed = pmCheck;
        }
    }
    if (bracket && IsSymbol(currentToken, u')')) {
        if (Newest(u"from") || Newest(u"into")) {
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
        TPush push(*this, QStringLiteral("function"));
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
    NameLoop(QStringLiteral("subitem"), nkColumn, buffer, currentToken, Processed);
    Processed = pmBreak;
    EmptyToken(currentToken);
}

void TDependencyExtract2::DataTypeSize(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    TPush push(*this, QStringLiteral("datatypedetail"));
    do
        Read(buffer, Processed, currentToken);
    while (Processed != pmBreak && !FEOF && Processed != pmEnd);
}

void TDependencyExtract2::ComputedColumn(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    TPush push(*this, QStringLiteral("computed"));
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
    HeaderLoop(QStringLiteral("procedure"), buffer, currentToken, Processed, [&] {
        if (!Is(currentToken, u"as") && Processed == pmEnd) {
            Processed = pmCheck;
            Read(buffer, Processed, currentToken);
        }
        if (!Is(currentToken, u"as")) ParameterList(buffer, currentToken, Processed);
        if (!InPopList(QStringLiteral("procbody"), false)) {
            PopOn(QStringLiteral("procbody"), cmNone, -1);
            body = true;
        }
        Processed = pmCheck;
    });
    if (body) PopOff(QStringLiteral("procbody"));
}

void TDependencyExtract2::CreateFunctionMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    if (Newest(u"masked")) {
        Processed = pmIgnore;
        return;
    }
    HeaderLoop(QStringLiteral("func"), buffer, currentToken, Processed, [&] {
        Processed = pmCheck;
        if (!Is(currentToken, u"as") && !Is(currentToken, u"returns")) ParameterList(buffer, currentToken, Processed);
        Processed = pmCheck;
    });
}

void TDependencyExtract2::TriggerMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    HeaderLoop(QStringLiteral("trigger"), buffer, currentToken, Processed, [] {});
}

void TDependencyExtract2::UDTMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    HeaderLoop(QStringLiteral("udt"), buffer, currentToken, Processed, [] {});
}

void TDependencyExtract2::ViewMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    TPush push(*this, QStringLiteral("view"));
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
    TPush push(*this, QStringLiteral("triggeraction"));
    do
        Read(buffer, Processed, currentToken);
    while (Processed != pmBreak && !FEOF && Processed != pmEnd);
}

void TDependencyExtract2::ReturnsMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    if (Newest(u"with")) return;
    TPush push(*this, QStringLiteral("returns"));
    for (;;) {
        Read(buffer, Processed, currentToken);
        if (Processed != pmCheck) break;
        ReadName(Processed, currentToken, nkDataType);
        if (FEOF || Processed == pmEnd) break;
    }
}

void TDependencyExtract2::OnMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    if (!InPopList(QStringLiteral("from"), false)) {
        if (Newest(u"trigger") || Newest(u"index")) {
            for (;;) {
                Read(buffer, Processed, currentToken);
                if (Processed != pmCheck) return;
                ReadName(Processed, currentToken, nkTable);
                if (FEOF || Processed == pmEnd) return;
            }
        }
        if (!InPopList(QStringLiteral("table"), false)) return;
    }
    SelectMode(buffer, currentToken, Processed);
}

void TDependencyExtract2::TableMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    TPush push(*this, QStringLiteral("table"));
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
        TPush push(*this, QStringLiteral("declare"));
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
                TPush init(*this, QStringLiteral("declareinit"));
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
        TPush push(*this, QStringLiteral("constraint"));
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
    TPush push(*this, QStringLiteral("primary"));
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
    ListLoop(QStringLiteral("references"), nkTable, buffer, currentToken, Processed);
}

void TDependencyExtract2::ContentMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    ListLoop(QStringLiteral("content"), nkDataType, buffer, currentToken, Processed);
}

void TDependencyExtract2::CheckMode(QStringView, QStringView& currentToken, TProcessedMode& Processed) {
    if (Newest(u"with") || NoName(currentToken)) return;
    {
        TPush push(*this, QStringLiteral("check"));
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
        TPush push(*this, QStringLiteral("params"));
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
    TPush push(*this, QStringLiteral("column"));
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
