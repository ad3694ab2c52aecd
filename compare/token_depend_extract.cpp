/*
 * Reads an SQL script token by token and gathers the names of the columns, tables, functions, data
 * types and indexes it refers to. ProcessObject resets the state, creates the tokenizer and runs
 * the main loop; NextAndDispatch reads a token and passes it to the handler that StandardTable
 * binds to that word. ReadName joins the parts of a dotted name, dispatching the words in between,
 * so handlers and names can nest. The finished name goes to the Add method of its kind, which
 * strips quotes and drops repeats. Token views, FHeld and FPlain are overwritten as reading goes
 * on, so an instance handles one script at a time.
 */
#include "compare/token_depend_extract.h"

#include "compare/token_depend_words.h"

#include "core/sql/sql_tokenizer.h"

#include <algorithm>
#include <array>

using namespace DependText;
using namespace TokenDepend;

TDependencyExtract2::TDependencyExtract2(TCvtType CvtFrom)
    : TBaseDependencyExtract(CvtFrom), FTypes(&BuiltInTypeTable(CvtFrom)), FCvtFrom(CvtFrom) {
    // The qualified name fixes which override runs: during construction a virtual call could not
    // reach a further derived class anyway.
    TDependencyExtract2::LoadReservedWords();
}

TDependencyExtract2::~TDependencyExtract2() = default;

const TDependencyExtract2::TTable& TDependencyExtract2::StandardTable() {
    // Built on the first call and then shared by all instances, so bindings must not depend on the
    // state of one extractor. The handlers are member pointers, called later on the instance that
    // does the reading.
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
        // The bracket is bound like a word: NextWord returns it as a one-character token, and it
        // takes the same lookup as the keywords.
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
        t.Add({"security"}, &T::SecurityPolicyMode);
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
        // Sorting comes after the last Add, so that the order covers every binding; a new one
        // belongs above this line.
        t.Sort();
        return t;
    }();
    return table;
}

bool TDependencyExtract2::LoadReservedWords() {
    const bool created = TBaseDependencyExtract::LoadReservedWords();
    // The shared table is attached only when the base class reports that it has set up its own
    // part; otherwise FTable keeps its value.
    if (created) FTable = &StandardTable();
    return created;
}

// Compares only the part from the last dot on. For o.Doc.value the tail is .value, which is in the
// list; a plain value has no dot and is no method call.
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
    // Without a held part the view points straight into the tokenizer's buffer. Otherwise the text
    // is first stored in the member FHeld, because a view of a local string would dangle on
    // return; the next held token overwrites it.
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
            // FEOF stays set until ProcessObject starts another script, so every nested loop can
            // see it and unwind.
            FEOF = true;
            return;
        ZELVO_SKIPPED_TOKEN_KINDS:
            // Inside the switch this continues the enclosing loop, so a skipped kind leads
            // straight to the next token.
            continue;
        case tkVariable:
            Token = QStringView();
            FCurTokenState = tsUserVar;
            return;
        case tkQuotedName:
            Token = CurrentText(*lex);
            FCurTokenState = tsIdentifier;
            // A quoted name skips the operator test below, so its text is never replaced by a
            // comma.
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
            // Short path for a single ASCII character that needs no held text. Longer, non-ASCII
            // and held tokens take the general path after it.
            if (chars.size() == 1 && chars[0].unicode() < 128) {
                if (chars[0] == u'$') continue;
                if (IsOperatorToken(chars)) {
                    Token = u",";
                    FCurTokenState = tsIgnoreToken;
                } else {
                    Token = chars;
                    // The state tells two commas apart: a comma from the script gives tsRealComma,
                    // while an operator that reads as a comma gives tsIgnoreToken.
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

// The buffer is the name gathered so far, empty at the top level. A handler gets the token and
// Processed by reference, so on return currentToken may be a later token than the one read here.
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
    // A literal or a variable has no text to look up. Processed keeps its value, and the caller
    // can tell the two apart by FCurTokenState.
    if (currentToken.isEmpty()) {
        FFromName = false;
        return;
    }
    // While a system function is pending, tokens pass without a handler until its opening bracket
    // arrives. The bracket ends the wait, clears the stored function name and is then dispatched
    // itself.
    if (FActiveSysFunc && !IsSymbol(currentToken, u'(')) return;
    FActiveSysFunc = false;
    FSysFuncName.clear();
    // Handlers can lead back here through ReadName, so the depth of the marks is bounded; beyond
    // the limit the token counts as an end and the nesting unwinds.
    if (int(FMarks.size()) > MaxStackDepth) {
        Processed = pmEnd;
        return;
    }
    if (IsTypeToken(currentToken)) {
        FFoundSysType = true;
        // This moves past the type, so the lookup below sees the token after it: for a type
        // followed by (10, 2) and then NOT, it is NOT that gets looked up. For xml nothing is
        // read, and xml itself is looked up.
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
    // The closing bracket of a type's arguments would report pmEnd. That result is dropped here,
    // and DataTypeDetail judges the end by the token after the bracket.
    TProcessedMode ignored = pmCheck;
    NextRaw(ignored, currentToken);
}

void TDependencyExtract2::DataTypeDetail(QStringView, QStringView& currentToken, TProcessedMode& Processed) {
    if (Is(currentToken, u"xml")) return;
    ReadRaw(currentToken);
    if (IsSymbol(currentToken, u'(')) {
        // The FEOF test ends the loop when the bracket is never closed.
        while (!FEOF && !IsSymbol(currentToken, u')'))
            ReadRaw(currentToken);
        if (!FEOF) ReadRaw(currentToken);
    }
    if (IsEndToken(currentToken) || FEOF) Processed = pmEnd;
}

// Expects currentToken to hold the first part of the name. For dbo.Orders o, the parts dbo, the
// dot and Orders are appended; o follows no dot and is left out, and the comma ends the name as
// dbo.Orders. Operators read as commas, so they end a name too.
void TDependencyExtract2::ReadName(TProcessedMode& Processed, QStringView& currentToken, int Kind) {
    if (currentToken.isEmpty() || (currentToken.size() == 1 && currentToken.at(0) == QChar(NoToken)) ||
        IsSymbol(currentToken, u','))
        return;
    // Its own buffer for this nesting level: handlers called while the name grows build theirs one level deeper.
    if (FNameDepth == FNames.size()) FNames.push_back(std::make_unique<TNameBuffer>());
    TNameBuffer& name = *FNames[FNameDepth++];
    struct TLevel {
        size_t& Depth;
        // Gives the level back on every way out, including the early returns in the loop.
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
        // After a dot comes a name part, whatever word it is (o.type, i.object_id): no handler reads it.
        if (dot)
            NextRaw(Processed, currentToken);
        else
            NextAndDispatch(name.View(), Processed, currentToken);
        FFromName = false;
        // With mkProcedure as the newest mark, a variable ends the reading at once and this method
        // adds nothing.
        if (FCurTokenState == tsUserVar && Newest(mkProcedure)) {
            Processed = pmCheck;
            return;
        }
        // A handler asks for the gathered text to be discarded. Reading goes on, and since dot is
        // false, a following identifier is not appended unless a new dot precedes it.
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
        // A name at the end of the script normally leaves through the break above and is still
        // added. This return is reached when a handler hit the end but asked for pmIgnore or
        // pmBreak; nothing is added then.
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
        // Outside a cast the closing bracket is used up here: the end is turned back into pmCheck
        // and the token emptied, so the caller does not stop at it. In a cast both stay for the
        // caller.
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

// Returns Name itself when it holds no quotes, otherwise a view of FPlain that lasts until FPlain
// is next changed. A quoted "dbo"."Orders" becomes dbo.Orders. Name must not be a view of FPlain
// if it holds quotes, as FPlain is emptied before the copy.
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
    // The mask needs RecentSlots to be a power of two. For id the sum is 2*31 + 105 + 100*7 +
    // 100*131 = 13967 before masking. An empty name has no characters to read and takes slot 0.
    const size_t hash = n == 0 ? 0 : (n * 31 + c[0] + c[n - 1] * 7 + c[n / 2] * 131) & (RecentSlots - 1);
    // Longer names are not cached, since they would not fit the slot. The length is stored as a
    // quint8, so MaxRecentName must not exceed 255.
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
    // A name that ends in a dot stands for all columns of its prefix: o. is stored as o.* here.
    if (plain.endsWith(u'.')) {
        // If quotes were stripped, the text is already in FPlain and only the star is missing;
        // otherwise it must be copied there first. The view is taken again afterwards, because
        // appending may move the string's storage.
        if (plain.data() != FPlain.constData()) SetToken(FPlain, plain);
        FPlain += u'*';
        plain = FPlain;
    }
    FSeenColumns.Add(FColumns, plain);
}

void TDependencyExtract2::AddTable(QStringView Name) {
    if (MetBefore(nkTable, Name)) return;
    const QStringView plain = Plain(Name);
    // The test for # follows the stripping of quotes, so a quoted temporary table is left out as
    // well.
    if (plain.isEmpty() || plain.startsWith(u'#')) return;
    FSeenTables.Add(FTables, plain);
}

void TDependencyExtract2::AddFunction(QStringView Name) {
    if (MetBefore(nkFunction, Name)) return;
    if (Name.isEmpty()) return;
    // A method call says something about the column it is applied to: o.Doc.value is recorded as
    // the column o.Doc, not as a function.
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
    // The seen sets must be emptied together with the lists; otherwise a name known from the
    // previous script would be missing from the new result.
    for (TSeenNames* seen : {&FSeenColumns, &FSeenTables, &FSeenFunctions, &FSeenDataTypes, &FSeenIndexes})
        seen->Clear();
    for (auto& kind : FRecent)
        for (TRecentName& slot : kind)
            slot.Size = 0;
    // Cleans up on every way out, exceptions included. FLexer only points into the object that
    // FLex owns, so it is cleared before that object is destroyed.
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
            // At the top level pmEnd closes just the current construct, so processed is set back
            // for the next token and only FEOF ends the loop.
            NextAndDispatch(QString(), processed, token);
            if (FEOF) break;
            processed = pmCheck;
        }
    });
}
