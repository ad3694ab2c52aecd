#include "core/script/script_exec.h"

#include "core/base/bufferred_lex.h"
#include "core/base/errors.h"
#include "core/base/mem_file_stream.h"
#include "core/base/shared_routines.h"
#include "core/base/text_rules.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <initializer_list>
#include <optional>

namespace {

// Token kinds of TBufferredLex.
constexpr char16_t tkEnd = 0, tkWord = 2, tkString = 3, tkSpace = 7, tkLineComment = 8, tkBlockComment = 9,
                   tkVariable = 10, tkSysVariable = 11, tkHex = 12, tkMultiLine = 13, tkQuotedName = 14;

bool InList(QStringView word, std::initializer_list<QStringView> list) {
    for (QStringView w : list)
        if (SameText(word, w)) return true;
    return false;
}

const std::initializer_list<QStringView> kDefinitionStarters = {u"alter", u"create"};
const std::initializer_list<QStringView> kDMLWords = {u"bulk",     u"delete",     u"insert", u"merge",
                                                      u"readtext", u"updatetext", u"update", u"writetext"};
const std::initializer_list<QStringView> kRestartWords = {u"bulk",  u"delete", u"insert",
                                                          u"merge", u"select", u"update"};
const std::initializer_list<QStringView> kRoutineWords = {u"function", u"proc", u"procedure", u"trigger"};
// What CREATE makes a PL/SQL unit, which only "/" ends; every other CREATE or ALTER ends at its ";".
const std::initializer_list<QStringView> kOracleRoutineWords = {u"function", u"proc", u"procedure", u"trigger",
                                                                u"package",  u"type", u"java",      u"library"};
const std::initializer_list<QStringView> kOracleModifiers = {
    u"and",     u"bitmap", u"compile", u"editionable", u"editioning", u"force",     u"global", u"no", u"noneditionable",
    u"noforce", u"or",     u"public",  u"replace",     u"resolve",    u"temporary", u"unique"};
const std::initializer_list<QStringView> kOracleBodyOpeners = {u"is", u"on", u"declare", u"using", u"as"};
const std::initializer_list<QStringView> kDefinerStops = {
    u"database", u"event", u"index", u"function", u"logfile", u"procedure", u"tablespace", u"trigger", u"view"};
const std::initializer_list<QStringView> kPrintStatementWords = {
    u"bulk",   u"delete",  u"insert", u"merge",  u"select",   u"update", u"alter",
    u"create", u"disable", u"drop",   u"enable", u"truncate", u"trunc"};
const std::initializer_list<QStringView> kPrintEndWords = {
    u"execute", u"exec",   u"set",    u"print",   u"if",    u"raiserror", u"close",  u"deny",     u"grant", u"open",
    u"revert",  u"revoke", u"backup", u"restore", u"begin", u";",         u"commit", u"rollback", u"end"};
// The SQL*Plus commands (SET, REM and PRINT have rules of their own), each with the shortest form the client takes.
enum TClientRule { crNote, crPrompt, crConnect, crCopy, crExecute, crXQuery };
struct TClientCommand {
    QStringView Name;
    int MinLength;
    TClientRule Rule = crNote;
};
constexpr TClientCommand kOracleClientCommands[] = {{u"accept", 3},
                                                    {u"append", 1},
                                                    {u"archive", 7},
                                                    {u"attribute", 9},
                                                    {u"break", 3},
                                                    {u"btitle", 3},
                                                    {u"change", 1},
                                                    {u"clear", 2},
                                                    {u"column", 3},
                                                    {u"compute", 4},
                                                    {u"connect", 4, crConnect},
                                                    {u"copy", 4, crCopy},
                                                    {u"define", 3},
                                                    {u"del", 3},
                                                    {u"describe", 4},
                                                    {u"disconnect", 4, crConnect},
                                                    {u"edit", 2},
                                                    {u"execute", 4, crExecute},
                                                    {u"exit", 4},
                                                    {u"get", 3},
                                                    {u"help", 4},
                                                    {u"history", 4},
                                                    {u"host", 2},
                                                    {u"input", 1},
                                                    {u"list", 1},
                                                    {u"password", 5},
                                                    {u"pause", 3},
                                                    {u"prompt", 3, crPrompt},
                                                    {u"quit", 4},
                                                    {u"recover", 7},
                                                    {u"repfooter", 4},
                                                    {u"repheader", 4},
                                                    {u"run", 1},
                                                    {u"save", 3},
                                                    {u"show", 3},
                                                    {u"shutdown", 8},
                                                    {u"spool", 3},
                                                    {u"start", 3},
                                                    {u"startup", 7},
                                                    {u"store", 5},
                                                    {u"timing", 4},
                                                    {u"ttitle", 3},
                                                    {u"undefine", 5},
                                                    {u"variable", 3},
                                                    {u"whenever", 8},
                                                    {u"xquery", 6, crXQuery}};

// The command a word names in full or shortened, null for none.
const TClientCommand* OracleClientCommand(QStringView Word) {
    for (const TClientCommand& c : kOracleClientCommands)
        if (Word.size() >= c.MinLength && Word.size() <= c.Name.size() &&
            Word.compare(c.Name.first(Word.size()), Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

const std::initializer_list<QStringView> kOracleAccumWords = {u"java",    u"function", u"package", u"procedure",
                                                              u"trigger", u"type",     u"body"};

bool IsBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

QStringView TrimmedView(QStringView s) {
    qsizetype b = 0, e = s.size();
    while (b < e && s[b].isSpace())
        ++b;
    while (e > b && s[e - 1].isSpace())
        --e;
    return s.mid(b, e - b);
}

enum class TTextKind { Utf8, WithNul, Other };

// What a file without a byte-order mark holds: valid UTF-8, text with NUL bytes (UTF-16 whose second character
// lies above U+00FF, which the first bytes cannot tell from 8-bit text) or other 8-bit text. Reads to the end.
TTextKind ClassifyText(QIODevice& stream) {
    QStringDecoder decoder(QStringConverter::Utf8);
    QByteArray chunk;
    QList<QChar> out;
    bool utf8 = true;
    for (;;) {
        chunk = stream.read(1 << 20);
        if (chunk.isEmpty()) break;
        if (chunk.contains('\0')) return TTextKind::WithNul;
        if (!utf8) continue;
        out.resize(chunk.size() + 4);
        decoder.appendToBuffer(out.data(), chunk);
        utf8 = !decoder.hasError();
    }
    if (!utf8) return TTextKind::Other;
    out.resize(8);
    decoder.appendToBuffer(out.data(), QByteArrayView()); // an unfinished sequence at the end
    return decoder.hasError() ? TTextKind::Other : TTextKind::Utf8;
}

} // namespace

struct TScriptExec2::TObjectState {
    TObjectKind Kind = okUnknown;
    bool InBody = false;
    bool LanguageSeen = false;
    QString PrevWord;
    bool Nested = false;
    bool NestedResult = true;
};

TScriptExec2::TScriptExec2() = default;

TScriptExec2::~TScriptExec2() = default;

// ---------------------------------------------------------------------------------------------------- loading

void TScriptExec2::ResetForLoad() {
    Finish();
    FEOF = false;
    FRowsRead = 0;
    FDMLBuffer.clear();
    FToken = 0;
    CurValue = {};
    FTokenLine = 0;
    FTokenAtLineStart = FNextAtLineStart = true;
    FLastTextLine = 0;
    FStatementStart.clear();
}

void TScriptExec2::StartLexer(std::unique_ptr<QIODevice> Stream, int Encoding) {
    auto lex = std::make_unique<TBufferredLex>(Stream.get(), static_cast<TTextEncoding>(Encoding));
    lex->Initialize();
    FProcStream = std::move(Stream);
    FLex = std::move(lex);
}

void TScriptExec2::Load(const QString& Script) {
    ResetForLoad();
    // Handed over as UTF-16 with its encoding named: no detection can take it for 8-bit text.
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(reinterpret_cast<const char*>(Script.utf16()), Script.size() * qsizetype(sizeof(char16_t)));
    buffer->open(QIODevice::ReadOnly);
    StartLexer(std::move(buffer), int(TTextEncoding::teUtf16));
}

void TScriptExec2::LoadFromFile(const QString& ScriptFilename) {
    ResetForLoad();
    auto file = std::make_unique<TMemFileStream>(ScriptFilename, QIODevice::ReadOnly);
    TTextEncoding encoding = file->FEncoding;
    if (encoding == TTextEncoding::teAnsi || encoding == TTextEncoding::teNone) {
        // A file without a mark that is valid UTF-8 is UTF-8, one with NUL bytes UTF-16; the rest is 8-bit text.
        switch (ClassifyText(*file)) {
        case TTextKind::Utf8:
            encoding = TTextEncoding::teUtf8;
            break;
        case TTextKind::WithNul:
            encoding = TTextEncoding::teUtf16;
            break;
        case TTextKind::Other:
            break;
        }
        file->seek(0);
    }
    StartLexer(std::move(file), int(encoding));
}

void TScriptExec2::Finish() {
    PopOffAll(QString());
    FProcessedScript.clear();
    FCurStore.clear();
    CurValue = {};
    FLex.reset();
    FProcStream.reset();
}

// ---------------------------------------------------------------------------------------------------- tokens

char16_t TScriptExec2::ProcessToken() {
    FToken = FLex->NextToken();
    CurValue = FLex->TokenView();
    return FToken;
}

void TScriptExec2::ReadToken(bool CountLine) {
    FTokenAtLineStart = FNextAtLineStart;
    ProcessToken();
    FLinesTaken = false;
    FTokenLine = FRowsRead;
    const TTokenBreak ends = FLex->EndsWith();
    if (CountLine && ends == tbCRLF) ++FRowsRead;
    if (FToken == tkEnd) return;
    const bool blank = (FToken == tkSpace && ends == tbSpace) || CurValue == u"\t" || CurValue == u"\r";
    FNextAtLineStart = ends == tbCRLF || (FTokenAtLineStart && blank);
}

bool TScriptExec2::ReadStep() {
    if (FReuse)
        FReuse = false;
    else
        ReadToken();
    return ReadEnding();
}

bool TScriptExec2::ReadEnding() {
    switch (FLex->EndsWith()) {
    case tbComma:
    case tbOpenBracket:
    case tbCloseBracket:
    case tbFullStop:
        return ProcessEnding();
    default:
        return false;
    }
}

void TScriptExec2::SetCurValue(const QString& Value) {
    FCurStore = Value;
    CurValue = FCurStore;
}

void TScriptExec2::AppendText(QStringView Text) {
    if (Text.isEmpty()) return;
    FProcessedScript += Text;
    if (FToken == tkSpace || CurValue == u"\t") return;
    FLastTextLine = FTokenLine;
    CountTokenLines();
    if (FStatementStart.isEmpty() && FToken != tkLineComment && !IsComment()) FStatementStart = CurValue.toString();
}

void TScriptExec2::AppendToken() {
    AppendText(CurValue);
    FProcessedScript += FLex->BreakText();
}

void TScriptExec2::ClearBatch() {
    FProcessedScript.clear();
    FStatementStart.clear();
}

void TScriptExec2::CountTokenLines() {
    const int lines = TakeTokenLines();
    FRowsRead += lines;
    if (lines > 0) FLastTextLine = FTokenLine + lines;
}

// The line feeds inside the current token, once: a later call for the same token gives 0.
int TScriptExec2::TakeTokenLines() {
    if (FLinesTaken) return 0;
    FLinesTaken = true;
    if (FToken != tkString && FToken != tkBlockComment && FToken != tkHex && FToken != tkMultiLine) return 0;
    return int(CurValue.count(u'\n'));
}

bool TScriptExec2::IsComment() const {
    return FToken == tkBlockComment && CurValue.startsWith(u"/*");
}

bool TScriptExec2::IsWord(QStringView Word) const {
    return SameText(CurValue, Word);
}

bool TScriptExec2::EndsWithSemicolon() const {
    return FLex->EndsWith() == tbSemiColon;
}

bool TScriptExec2::IsSemicolonEnd() const {
    return EndsWithSemicolon() || CurValue == u";";
}

void TScriptExec2::Push(const QString& Marker) {
    PopOn(Marker, cmNone, FRowsRead);
}

// Copies a token that carries no keyword meaning; false for words, numbers, other characters and the end.
bool TScriptExec2::CopyTextToken() {
    switch (FToken) {
    case tkSpace:
    case tkLineComment:
    case tkVariable:
    case tkSysVariable:
    case tkQuotedName:
    case u'!':
    case u',':
    case u'.':
        AppendToken();
        return true;
    case tkString:
    case tkBlockComment:
    case tkHex:
    case tkMultiLine:
        AppendToken();
        CountTokenLines();
        return true;
    case u'(':
        OpenBracketToken();
        return true;
    case u')':
        CloseBracketToken();
        return true;
    default:
        return false;
    }
}

void TScriptExec2::OpenBracketToken() {
    if (FLex->EndsWith() != tbCloseBracket) Push(QStringLiteral("("));
    AppendToken();
}

void TScriptExec2::CloseBracketToken() {
    if (!PopOff(QStringLiteral("("))) ParseError = true;
    AppendToken();
}

// Whether only blanks (and, when asked, a line comment) follow the current token on its line.
bool TScriptExec2::RestOfLineBlank(bool CommentsToo) const {
    if (FLex->EndsWith() == tbCRLF || FToken == tkEnd) return true;
    const char16_t* p = FLex->CurrentPtr();
    while (*p == u' ' || *p == u'\t')
        ++p;
    if (*p == 0 || *p == u'\r' || *p == u'\n') return true;
    if (!CommentsToo) return false;
    return (p[0] == u'-' && p[1] == u'-') || (Lang == ltMySQL && p[0] == u'#');
}

// The batch delimiter: GO only as the first word of its line, "/" only alone on its line.
bool TScriptExec2::IsDelimiter() const {
    if (ExecDelimiter.isEmpty() || !SameText(CurValue, ExecDelimiter)) return false;
    switch (Lang) {
    case ltSQLServer:
        return FTokenAtLineStart;
    case ltOracle:
        return FTokenAtLineStart && RestOfLineBlank(true);
    case ltMySQL:
        break;
    }
    return true;
}

// CREATE and ALTER, and Oracle's COMMENT ON: elsewhere COMMENT is a table or column option and starts nothing.
bool TScriptExec2::IsDefinitionStart() const {
    return InList(CurValue, kDefinitionStarters) || (Lang == ltOracle && IsWord(u"comment"));
}

bool TScriptExec2::IsBeginTransaction() const {
    return InList(CurValue, {u"trans", u"transaction", u"tran", u"distributed"});
}

int TScriptExec2::BatchLine() const {
    // A string over several lines that ends the statement ends it on its last line.
    return FToken == tkEnd ? FLastTextLine : std::max(FTokenLine, FLastTextLine);
}

bool TScriptExec2::ProcessEnding() {
    if (CurValue == u"(")
        Push(QStringLiteral("("));
    else if (CurValue == u")")
        PopOff(QStringLiteral("("));
    switch (FLex->EndsWith()) {
    case tbOpenBracket:
        Push(QStringLiteral("("));
        break;
    case tbCloseBracket:
        PopOff(QStringLiteral("("));
        break;
    case tbFullStop:
        break;
    case tbComma:
        if (FToken == tkWord) return false; // keyword rules still see it
        break;
    default:
        return false;
    }
    AppendToken();
    CountTokenLines();
    return true;
}

bool TScriptExec2::ProcessBlockKeyword(QString& PrevToken) {
    if (Lang == ltSQLServer) {
        if (IsWord(u"case")) {
            AppendToken();
            Push(QStringLiteral("case"));
        } else if (IsWord(u"if")) {
            Push(QStringLiteral("if"));
            AppendToken();
        } else if (IsWord(u"else")) {
            if (IsLastPop(QStringLiteral("case"))) return false;
            Push(QStringLiteral("if"));
            AppendToken();
        } else {
            return false;
        }
        PrevToken = CurValue.toString();
        return true;
    }
    if (SameText(PrevToken, u"end")) return false; // END IF, END LOOP, ... open nothing
    const bool inDelimiter = InPopList(QStringLiteral("delimiter"), false);
    if (IsWord(u"exists") && !inDelimiter && SameText(PrevToken, u"if")) {
        PopOff(QStringLiteral("if"));
        AppendToken();
    } else if (IsWord(u"case")) {
        AppendToken();
        Push(QStringLiteral("case"));
    } else if (IsWord(u"if") && !inDelimiter) {
        Push(QStringLiteral("if"));
        AppendToken();
    } else if (IsWord(u"while")) {
        Push(QStringLiteral("while"));
        AppendToken();
    } else if (IsWord(u"for")) {
        if (InPopList(QStringLiteral("open"), false))
            PopOff(QStringLiteral("open"));
        else
            Push(QStringLiteral("for"));
        AppendToken();
    } else if (IsWord(u"loop")) {
        if (IsLastPop(QStringLiteral("for")))
            Push(QStringLiteral("forloop"));
        else if (IsLastPop(QStringLiteral("while")))
            Push(QStringLiteral("whileloop"));
        else
            Push(QStringLiteral("loop"));
        AppendToken();
    } else if (IsWord(u"repeat")) {
        Push(QStringLiteral("repeat"));
        AppendToken();
    } else {
        return false;
    }
    PrevToken = CurValue.toString();
    return true;
}

void TScriptExec2::CloseBlock() {
    AppendToken();
    const QString newest = FirstPopItem();
    if (Lang == ltSQLServer) {
        if (newest == u"case" || newest == u"begin")
            PopOff(newest);
        else if (!PopOff(QStringLiteral("begin")))
            ParseError = true;
        if (IsLastPop(QStringLiteral("if"))) PopOff(QStringLiteral("if"));
        return;
    }
    if (newest == u"forloop" || newest == u"whileloop") {
        PopOff(newest);
        const QString below = newest == u"forloop" ? QStringLiteral("for") : QStringLiteral("while");
        if (IsLastPop(below)) PopOff(below);
    } else if (newest == u"case" || newest == u"if" || newest == u"for" || newest == u"while" || newest == u"loop" ||
               newest == u"repeat" || newest == u"begin") {
        PopOff(newest);
    } else if (!PopOff(QStringLiteral("begin"))) {
        ParseError = true;
    }
}

QString TScriptExec2::ReadLineRest() {
    if (CurValue.data() != FCurStore.constData()) SetCurValue(CurValue.toString());
    QString rest = FLex->ReadLineRest();
    if (FLex->EndsWith() == tbCRLF) ++FRowsRead;
    FNextAtLineStart = true;
    return rest;
}

void TScriptExec2::SkipLineRest() {
    if (FLex->EndsWith() == tbCRLF) return;
    // Reading on may replace the lexer's block under the current token.
    if (CurValue.data() != FCurStore.constData()) SetCurValue(CurValue.toString());
    FLex->ReadToEOL(true);
}

// After a statement ends, the rest of a GO or "/" line is dropped; after a semicolon only a blank rest or a
// trailing comment is, so that further statements on the line still run.
void TScriptExec2::EndStatementLine() {
    if ((Lang != ltMySQL && IsDelimiter()) || RestOfLineBlank(true)) SkipLineRest();
}

// A settings line (SET DEFINE OFF): dropped whole, with the lines a hyphen at a line's end continues it on.
void TScriptExec2::SkipWholeLine() {
    for (;;) {
        while (FToken != tkEnd && FLex->EndsWith() != tbCRLF) {
            ReadToken();
            CountTokenLines();
        }
        if (FToken == tkEnd || CurValue != u"-") break;
        ReadToken();
        CountTokenLines();
    }
    if (FToken == tkEnd) FReuse = true;
}

void TScriptExec2::ReadAfterBegin() {
    for (;;) {
        if (ReadStep()) continue;
        switch (FToken) {
        case tkEnd:
            FEOF = true;
            return;
        case tkSpace:
            AppendToken();
            if (FLex->EndsWith() != tbSpace) return;
            continue;
        case tkLineComment:
            AppendToken();
            continue;
        case tkBlockComment:
            if (IsComment() || CurValue == u"\t") {
                AppendToken();
                CountTokenLines();
                continue;
            }
            AppendToken();
            return;
        case tkWord:
            // Left for the caller's rules, so that BEGIN IF ... on one line still opens its IF.
            FReuse = true;
            return;
        default:
            AppendToken();
            CountTokenLines();
            return;
        }
    }
}

// ---------------------------------------------------------------------------------------------------- batches

bool TScriptExec2::RunBatch(bool Select, int Line) {
    bool Continue = true;
    if (Line < 0) Line = BatchLine();
    try {
        const QStringView text = TrimmedView(FProcessedScript);
        if (!text.isEmpty() && text != u";" && text != ExecDelimiter) {
            QString errMsg;
            OnRunScript(this, FProcessedScript, Select, Continue, Line, errMsg);
        }
    } catch (const std::exception& e) {
        if (!OnScriptError) {
            PopOffAll(QString());
            ClearBatch();
            throw;
        }
        Continue = true;
        OnScriptError(this, ErrorText(e), FProcessedScript, Continue, Line + 1);
    }
    PopOffAll(QString());
    ClearBatch();
    return Continue;
}

bool TScriptExec2::FlushDMLBuffer(bool Select) {
    if (FDMLBuffer.isEmpty()) return true;
    std::swap(FProcessedScript, FDMLBuffer);
    const QString start = std::exchange(FStatementStart, QString());
    const bool result = RunBatch(Select, FLastTextLine);
    FProcessedScript = std::move(FDMLBuffer);
    FStatementStart = start;
    FDMLBuffer.clear();
    return result;
}

bool TScriptExec2::PrintText(QString Text, int Line, bool Literal) {
    bool Continue = true;
    if (!OnPrint) return Continue;
    if (!Literal) {
        if (Text.startsWith(u"N'")) Text.remove(0, 2);
        Text.remove(u'\'');
    }
    OnPrint(this, Text, InPopList(QStringLiteral("if"), false), Continue, Line);
    return Continue;
}

bool TScriptExec2::PrintBatchMessage(int Count) {
    bool Continue = true;
    if (OnPrint)
        OnPrint(this, QStringLiteral("-- Processed %1 rows of a batch DML statement").arg(Count), false, Continue,
                FRowsRead);
    return Continue;
}

// ---------------------------------------------------------------------------------------------------- main loop

bool TScriptExec2::ProcessScript() {
    bool Result = false;
    CurValue = {};
    if (!FLex) return false;
    if (!OnRunScript)
        throw EZelvoError(QStringLiteral("OnRunScript must be set before TScriptExec.ProcessScript can be called."));
    try {
        ParseError = false;
        FAccumMode = FIsSelect = false;
        FDMLCount = FAccumCount = 0;
        MySQLDelim.clear();
        while (!HoldPops().isEmpty())
            RestorePopList();
        PopOffAll(QString());
        FLex->WriteLanguage(Lang);
        switch (Lang) {
        case ltSQLServer:
            ExecDelimiter = QStringLiteral("go");
            break;
        case ltOracle:
            ExecDelimiter = QStringLiteral("/");
            break;
        case ltMySQL:
            ExecDelimiter = QStringLiteral(";");
            break;
        }
        FReuse = false;
        FPrevToken.clear();
        const TStep step = MainLoop();
        if (step == stStop) return false;
        if (FEOF) {
            if (Lang == ltMySQL && !MySQLDelim.isEmpty()) FProcessedScript.remove(MySQLDelim);
            PopOffAll(QString());
            FlushDMLBuffer(FIsSelect);
            RunBatch(FIsSelect);
        }
        Result = true;
    } catch (const std::exception& e) {
        if (!OnScriptError) throw;
        Result = true;
        OnScriptError(this, ErrorText(e), FProcessedScript, Result, FRowsRead);
    }
    return Result;
}

TScriptExec2::TStep TScriptExec2::MainLoop() {
    for (;;) {
        if (FReuse)
            FReuse = false;
        else
            ReadToken();
        if (IsClientCommand()) {
            if (!ProcessClientCommand()) return stStop;
            continue;
        }
        if (ReadEnding()) continue;
        TStep step = stNext;
        // In SQL Server only GO ends a batch; a semicolon is the ending of its word, which the word rules see.
        if (IsDelimiter() || (Lang != ltSQLServer && IsSemicolonEnd())) {
            step = StatementEnd();
        } else {
            if (FToken == tkEnd) {
                FEOF = true;
                return stEnd;
            }
            if (FToken == tkSpace && Lang == ltMySQL && FLex->EndsWith() == tbCRLF && MySQLDelim.isEmpty() &&
                InPopList(QStringLiteral("delimiter"), false)) {
                // A delimiter written on the line after the DELIMITER word.
                const QString text = TrimmedView(FProcessedScript).toString();
                if (text == u";") {
                    SetCurValue(QStringLiteral(";"));
                    AppendToken();
                } else {
                    MySQLDelim = text;
                    FProcessedScript = CurValue.toString();
                }
            } else if (!CopyTextToken()) {
                step = WordRules();
            }
        }
        if (step != stNext) return step;
    }
}

TScriptExec2::TStep TScriptExec2::StatementEnd() {
    FPrevToken.clear();
    if (Lang == ltOracle) PopOff(QStringLiteral("open"));
    if (InPopList(QStringLiteral("begin"), false)) {
        AppendToken(); // nothing ends inside an open block
        return stNext;
    }
    if (InPopList(QStringLiteral("delimiter"), false)) {
        if (!IsWord(u"delimiter")) {
            AppendToken();
            FPrevToken = CurValue.toString();
            return stNext;
        }
        SetCurValue(QString());
    }
    if (IsSemicolonEnd() && Lang != ltSQLServer) {
        if (Lang == ltOracle) {
            // Oracle takes no statement terminator: a lone ";" is left out like one that ends a word.
            if (CurValue != u";") AppendText(CurValue);
        } else if (MySQLDelim.isEmpty()) {
            AppendToken();
        }
    }
    if (Lang == ltOracle && IsDelimiter() &&
        SetInPopList({QStringLiteral("case"), QStringLiteral("if"), QStringLiteral("loop"), QStringLiteral("repeat"),
                      QStringLiteral("while")})) {
        AppendToken();
        return stNext;
    }
    if (Lang == ltMySQL && !MySQLDelim.isEmpty()) {
        FProcessedScript.remove(MySQLDelim);
        MySQLDelim.clear();
    }
    PopOffAll(QString());
    FDMLCount = 0;
    EndStatementLine();
    bool ok;
    if (FAccumMode) {
        FDMLBuffer += FProcessedScript;
        ClearBatch();
        FAccumCount = 0;
        FAccumMode = false;
        ok = FlushDMLBuffer(FIsSelect);
    } else {
        ok = RunBatch(FIsSelect);
    }
    if (!ok) return stStop;
    FIsSelect = false;
    return stNext;
}

TScriptExec2::TStep TScriptExec2::WordRules() {
    const bool inIf = InPopList(QStringLiteral("if"), false);
    const bool inBegin = InPopList(QStringLiteral("begin"), false);
    const bool inDelimiter = InPopList(QStringLiteral("delimiter"), false);

    if (Lang == ltOracle && !FAccumMode && IsWord(u"set")) {
        SkipWholeLine();
        return stNext;
    }
    if (Lang == ltOracle && IsWord(u"open")) Push(QStringLiteral("open"));
    if (Lang == ltMySQL && IsWord(u"delimiter")) {
        if (inDelimiter)
            PopOff(QStringLiteral("delimiter"));
        else
            Push(QStringLiteral("delimiter"));
        FPrevToken = QStringLiteral("delimiter");
        QString newDelimiter;
        ReadDelimiterLine(newDelimiter);
        if (newDelimiter.isEmpty()) return stNext;
        if (!ProcessDelimiterSection()) return stStop;
        return FEOF ? stEnd : stNext;
    }
    if (inDelimiter) {
        if (SameText(FPrevToken, u"delimiter")) {
            MySQLDelim = CurValue.toString();
            if (!ProcessDelimiterSection()) return stStop;
            return FEOF ? stEnd : stNext;
        }
        AppendToken();
        FPrevToken = CurValue.toString();
        return stNext;
    }
    if (IsWord(u"end")) {
        CloseBlock();
        FPrevToken = QStringLiteral("END");
        return stNext;
    }
    if (IsWord(u"begin")) {
        if (Lang == ltOracle) {
            if (!FlushDMLBuffer(false) || !ProcessObject()) return stStop;
            FPrevToken = CurValue.toString();
            return stNext;
        }
        AppendToken();
        FPrevToken = QStringLiteral("BEGIN");
        if (FLex->EndsWith() == tbSpace) ReadAfterBegin();
        if (Lang == ltSQLServer && FReuse && IsBeginTransaction()) {
            FReuse = false; // BEGIN TRAN opens no block
            AppendToken();
            return stNext;
        }
        Push(QStringLiteral("begin"));
        return stNext;
    }
    if (IsWord(u"exec") || IsWord(u"execute") ||
        (Lang == ltMySQL && (IsWord(u"call") || (IsWord(u"do") && !inBegin)))) {
        FIsSelect = false;
        Push(QStringLiteral("exec"));
        AppendToken();
        FPrevToken = CurValue.toString();
        return stNext;
    }
    if (IsDefinitionStart() || (Lang == ltOracle && IsWord(u"declare"))) {
        if (!FlushDMLBuffer(false) || !ProcessObject()) return stStop;
        FPrevToken = CurValue.toString();
        return stNext;
    }
    if (ProcessBlockKeyword(FPrevToken)) return stNext;
    if (FAccumMode) {
        if (InList(CurValue, kDMLWords)) {
            FDMLBuffer += FProcessedScript;
            ClearBatch();
            if (FAccumCount > BufferDMLRows || FDMLBuffer.size() >= MaxDMLBuffer) {
                if (!FlushDMLBuffer(false)) return stStop;
                if (PrintMsgOnBuffer) PrintBatchMessage(FDMLCount);
                FAccumCount = 0;
            }
            ++FAccumCount;
            ++FDMLCount;
        }
        AppendToken();
        FDMLBuffer += FProcessedScript;
        ClearBatch();
        FPrevToken = CurValue.toString();
        return stNext;
    }
    if ((IsWord(u"print") || IsWord(u"rem") || IsWord(u"remark")) && !inIf) {
        FDMLCount = 0;
        // Statements before the PRINT stay in the batch, and so does the word that started them.
        const qsizetype keep = FProcessedScript.size();
        const QString start = FStatementStart;
        AppendToken();
        if (!ProcessPrintStatement(!IsWord(u"print"), keep, start)) return stStop;
        return FEOF ? stEnd : stNext;
    }
    if (IsWord(u"deny") || IsWord(u"grant") || IsWord(u"revoke")) {
        FPrevToken = CurValue.toString();
        AppendToken();
        if (!ReadStatementRest(true, false)) return stStop;
        FReuse = true;
        return stNext;
    }
    if (IsWord(u"with") && !inIf) {
        AppendToken();
        Push(QStringLiteral("with"));
        FPrevToken = QStringLiteral("WITH");
        return stNext;
    }
    if (IsWord(u"bulk") && InPopList(QStringLiteral("orset"), false)) {
        AppendToken(); // the BULK option of OPENROWSET
        PopOff(QStringLiteral("orset"));
        FPrevToken = CurValue.toString();
        return stNext;
    }
    if (IsWord(u"openrowset")) Push(QStringLiteral("orset"));
    if (InList(CurValue, kDMLWords)) return ProcessDMLStatements() ? stNext : stStop;
    if (Lang == ltOracle && InList(CurValue, kOracleAccumWords)) FAccumMode = true;
    if ((IsWord(u"select") || IsWord(u"declare") || IsWord(u"dbcc") || IsWord(u"zelvoexec") ||
         (Lang == ltMySQL && IsWord(u"show"))) &&
        !inIf && !inBegin) {
        FIsSelect = false;
        FSelectMayPrint = false;
        if (IsWord(u"zelvoexec")) {
            SetCurValue(QStringLiteral("exec"));
            FIsSelect = true;
        } else if (IsWord(u"select") || IsWord(u"show")) {
            FIsSelect = true;
            if (Lang == ltMySQL) {
                // A SELECT inside a statement (SET @a = (SELECT 1)) belongs to it and does not make it a query.
                const QString& start = FStatementStart;
                FIsSelect = start.isEmpty() || start == u"(" || SameText(start, u"with");
                FSelectMayPrint = start.isEmpty() && IsWord(u"select");
            }
        }
        AppendToken();
        if (!ReadStatementRest(true, FIsSelect)) return stStop;
        if (FProcessedScript.isEmpty()) FIsSelect = false;
        FReuse = true;
        return stNext;
    }
    FPrevToken = CurValue.toString();
    AppendToken();
    return stNext;
}

// ---------------------------------------------------------------------------------------------------- handlers

// A command of the dialect's own client (SQL*Plus, the mariadb client) at the start of a line and of a statement:
// the server knows none of them.
bool TScriptExec2::IsClientCommand() const {
    if (Lang == ltSQLServer || !FTokenAtLineStart || !FStatementStart.isEmpty() || PopCount() != 0 || FAccumMode)
        return false;
    if (Lang == ltMySQL)
        return (FToken == tkWord && IsWord(u"source")) || (CurValue == u"\\" && FLex->EndsWith() == tbFullStop);
    if (FToken == tkVariable || FToken == tkSysVariable || CurValue == u"@") return CurValue.startsWith(u'@');
    return FToken == tkWord && OracleClientCommand(CurValue);
}

namespace {

// A logon (user/password@db) with its password left out: the report is shown and logged. A password may be quoted.
QString WithoutPasswords(const QString& line) {
    QString out;
    for (qsizetype i = 0; i < line.size();) {
        const bool logon = line[i] == u'/' && i > 0 && !line[i - 1].isSpace();
        out += line[i++];
        if (!logon) continue;
        qsizetype end = i;
        if (end < line.size() && line[end] == u'"') {
            end = line.indexOf(u'"', end + 1);
            end = end < 0 ? line.size() : end + 1;
        }
        while (end < line.size() && line[end] != u'@' && !line[end].isSpace())
            ++end;
        if (end > i) out += QStringLiteral("***");
        i = end;
    }
    return out;
}

} // namespace

// The rest of a command: its line, and in Oracle the lines a hyphen at a line's end continues or, for XQUERY, the
// lines up to a "/" line.
QString TScriptExec2::ReadCommandRest(bool ToSlashLine) {
    const auto chopBlanks = [](QString& text) {
        while (!text.isEmpty() && text.back().isSpace())
            text.chop(1);
    };
    QString rest = FLex->EndsWith() == tbCRLF ? QString() : ReadLineRest();
    if (Lang != ltOracle) return rest;
    while (FLex->EndsWith() == tbCRLF) {
        chopBlanks(rest);
        if (!ToSlashLine && !rest.endsWith(u'-')) break;
        const QString next = TrimmedView(ReadLineRest()).toString();
        if (ToSlashLine) {
            if (next == u"/") break;
            rest += u'\n';
        } else {
            rest.chop(1);
            chopBlanks(rest);
            rest += u' ';
        }
        rest += next;
    }
    return rest;
}

// PROMPT prints the rest of its line; EXECUTE runs its call as the block the client makes of it; any other client
// command is reported with its line and not run. One that changes the session (CONNECT) is an error, as the
// statements after it would run as another user.
bool TScriptExec2::ProcessClientCommand() {
    const int line = FTokenLine;
    const TClientCommand* command = Lang == ltOracle && FToken == tkWord ? OracleClientCommand(CurValue) : nullptr;
    const TClientRule rule = command ? command->Rule : crNote;
    QString text = CurValue.toString();
    if (FLex->EndsWith() != tbCRLF) text += FLex->BreakText();
    const QString rest = ReadCommandRest(rule == crXQuery);
    if (rule == crPrompt) return PrintText(TrimmedView(rest).toString(), line, true);
    if (rule == crExecute) {
        QStringView call = TrimmedView(rest);
        while (call.endsWith(u';'))
            call = TrimmedView(call.chopped(1));
        FProcessedScript = QStringLiteral("BEGIN %1; END;").arg(call);
        return call.isEmpty() || RunBatch(false, FRowsRead - (FLex->EndsWith() == tbCRLF ? 1 : 0));
    }
    text = TrimmedView(text + rest).toString();
    if (rule == crConnect || rule == crCopy) text = WithoutPasswords(text);
    const QString message = QStringLiteral("client command not run: %1").arg(text);
    bool Continue = true;
    if (rule != crConnect) {
        if (OnPrint) OnPrint(this, message, false, Continue, line);
        return Continue;
    }
    if (!OnScriptError) throw EZelvoError(message);
    OnScriptError(this, message, text, Continue, line + 1);
    return Continue;
}

// The object-definition handlers of the three dialects share this frame; the keyword steps differ.
bool TScriptExec2::ProcessObject() {
    bool Result = true;
    HoldPopList();
    TObjectState S;
    S.PrevWord = CurValue.toString();
    if (Lang == ltOracle) {
        if (IsWord(u"comment") || IsWord(u"alter")) S.Kind = okPlain;
        // Anonymous blocks end at "/" like routines.
        if (IsWord(u"declare") || IsWord(u"begin")) S.Kind = okRoutine;
    }
    AppendToken();
    bool held = true;
    for (;;) {
        if (ReadStep()) continue;
        bool keyword =
            (Lang == ltMySQL && (IsDelimiter() || IsSemicolonEnd())) || (Lang == ltOracle && EndsWithSemicolon());
        if (!keyword) {
            if (FToken == tkEnd) {
                FEOF = true;
                break;
            }
            if (CopyTextToken()) continue;
        }
        TStep step = stNext;
        switch (Lang) {
        case ltSQLServer:
            step = SQLServerObjectWord(S);
            break;
        case ltOracle:
            step = OracleObjectWord(S);
            break;
        case ltMySQL:
            step = MySQLObjectWord(S);
            break;
        }
        if (step == stNext) continue;
        if (S.Nested) {
            Result = S.NestedResult;
            break;
        }
        if (FEOF) break;
        // The statement ends here.
        EndStatementLine();
        Result = RunBatch(false);
        RestorePopList();
        held = false;
        if (InList(CurValue, kRestartWords) && !InPopList(QStringLiteral("begin"), false))
            AppendToken();
        else
            PopOffAll(QString());
        CurValue = {};
        break;
    }
    if (FEOF) {
        PopOff(QStringLiteral("with"));
        PopOff(QStringLiteral("exec"));
        Result = FlushDMLBuffer(false);
        if (Result) Result = RunBatch(false);
    }
    if (held) {
        // The saved stack is not wanted back: every path above ran or dropped the statement.
        RestorePopList();
        PopOffAll(QString());
    }
    return Result;
}

TScriptExec2::TStep TScriptExec2::SQLServerObjectWord(TObjectState& S) {
    if (S.Kind == okUnknown) {
        S.Kind = IsWord(u"table") ? okPlain : InList(CurValue, kRoutineWords) ? okRoutine : okOther;
        AppendToken();
        return stNext;
    }
    if (IsDelimiter()) {
        if (S.Kind != okPlain && !S.InBody && InPopList(QStringLiteral("begin"), false)) {
            AppendToken();
            return stNext;
        }
        return stEnd;
    }
    return SharedObjectWord(S);
}

// The keyword steps that SQL Server and MySQL definitions share.
TScriptExec2::TStep TScriptExec2::SharedObjectWord(TObjectState& S) {
    if (IsDefinitionStart() && PopCount() == 0) {
        S.Nested = true;
        S.NestedResult = ProcessObject();
        return stEnd;
    }
    if ((IsWord(u"is") || IsWord(u"as")) && !S.InBody && !SameText(S.PrevWord, u"execute")) S.InBody = true;
    if (IsWord(u"end")) {
        CloseBlock();
        S.PrevWord = QStringLiteral("END");
        return stNext;
    }
    if (IsWord(u"begin")) {
        AppendToken();
        S.PrevWord = QStringLiteral("BEGIN");
        if (FLex->EndsWith() == tbSpace) ReadAfterBegin();
        if (Lang == ltSQLServer && FReuse && IsBeginTransaction()) {
            FReuse = false;
            AppendToken();
            return stNext;
        }
        Push(QStringLiteral("begin"));
        S.InBody = true;
        return stNext;
    }
    if (ProcessBlockKeyword(S.PrevWord)) return stNext;
    S.PrevWord = CurValue.toString();
    AppendToken();
    return stNext;
}

TScriptExec2::TStep TScriptExec2::OracleObjectWord(TObjectState& S) {
    if (S.Kind == okUnknown && !S.InBody && !InList(CurValue, kOracleModifiers)) {
        S.Kind = InList(CurValue, kOracleRoutineWords) ? okRoutine : okPlain;
        AppendToken();
        S.PrevWord = CurValue.toString();
        return stNext;
    }
    if (IsWord(u"language") && !S.InBody && !S.LanguageSeen) {
        S.LanguageSeen = true;
        AppendToken();
        S.PrevWord = CurValue.toString();
        return stNext;
    }
    if ((IsWord(u"enable") || IsWord(u"disable")) && !S.InBody) {
        S.Kind = okUnknown;
        S.InBody = true;
    }
    if (IsDelimiter()) return stEnd;
    if (IsSemicolonEnd()) {
        if (CurValue == u")") PopOff(QStringLiteral("("));
        if ((S.Kind == okUnknown || S.Kind == okPlain) && EndsWithSemicolon()) {
            AppendText(CurValue);
            return stEnd;
        }
        if ((S.Kind == okRoutine || S.Kind == okOther) && !S.LanguageSeen) {
            // Semicolons inside a routine or block do not end it.
            if (IsWord(u"end"))
                CloseBlock();
            else
                AppendToken();
            S.PrevWord = CurValue.toString();
            return stNext;
        }
        if (EndsWithSemicolon() && !InPopList(QStringLiteral("begin"), false)) AppendText(CurValue);
        return stEnd;
    }
    if (IsDefinitionStart() && PopCount() == 0) {
        S.Nested = true;
        S.NestedResult = ProcessObject();
        return stEnd;
    }
    if (InList(CurValue, kOracleBodyOpeners) && !S.InBody && !SameText(S.PrevWord, u"execute")) S.InBody = true;
    if (IsWord(u"aggregate") && !S.InBody && S.Kind == okRoutine) {
        S.InBody = true;
        S.LanguageSeen = true;
    }
    if (IsWord(u"open")) {
        AppendToken();
        Push(QStringLiteral("open"));
        return stNext;
    }
    if (IsWord(u"end")) {
        CloseBlock();
        S.PrevWord = QStringLiteral("END");
        return stNext;
    }
    if (IsWord(u"begin")) {
        AppendToken();
        S.PrevWord = QStringLiteral("BEGIN");
        if (FLex->EndsWith() == tbSpace) ReadAfterBegin();
        Push(QStringLiteral("begin"));
        S.InBody = true;
        return stNext;
    }
    if (S.InBody && ProcessBlockKeyword(S.PrevWord)) return stNext;
    S.PrevWord = CurValue.toString();
    AppendToken();
    return stNext;
}

TScriptExec2::TStep TScriptExec2::MySQLObjectWord(TObjectState& S) {
    if (IsWord(u"definer")) {
        ReadDefinerClause();
        if (FEOF) return stEnd;
    }
    if (S.Kind == okUnknown) {
        S.Kind = IsWord(u"table") ? okPlain : InList(CurValue, kRoutineWords) ? okRoutine : okOther;
        AppendToken();
        return stNext;
    }
    if (IsDelimiter() || IsSemicolonEnd()) {
        if (IsWord(u"end")) {
            CloseBlock();
            S.PrevWord = QStringLiteral("END");
        } else {
            AppendToken();
        }
        if (S.Kind != okPlain && InPopList(QStringLiteral("begin"), false)) return stNext;
        return stEnd;
    }
    return SharedObjectWord(S);
}

void TScriptExec2::ReadDefinerClause() {
    AppendToken();
    for (;;) {
        ReadToken();
        if (FToken == tkEnd) {
            FEOF = true;
            return;
        }
        if (FToken != tkSpace && InList(CurValue, kDefinerStops)) return; // decides the object kind
        AppendToken();
        CountTokenLines();
    }
}

bool TScriptExec2::ProcessDMLStatements() {
    bool Result = true;
    int Count = 0;
    // A SQL Server variable lives only in its batch: a batch that declares one is not cut (asked once).
    std::optional<bool> Whole;
    const auto KeepsWhole = [&] {
        if (!Whole) {
            static const QRegularExpression Declare(QStringLiteral("\\bdeclare\\s+@"),
                                                    QRegularExpression::CaseInsensitiveOption);
            Whole = Lang == ltSQLServer && FProcessedScript.contains(Declare);
        }
        return *Whole;
    };
    AppendToken();
    for (;;) {
        if (ReadStep()) continue;
        if (!IsSemicolonEnd()) {
            if (FToken == tkEnd) {
                FEOF = true;
                return RunBatch(false);
            }
            if (CopyTextToken()) continue;
        }
        if (IsDelimiter() || IsSemicolonEnd()) {
            if (EndsWithSemicolon()) {
                if (Lang == ltOracle)
                    AppendText(CurValue); // Oracle takes no statement terminator
                else
                    AppendToken();
            }
            EndStatementLine();
            Result = RunBatch(false);
            CurValue = {};
            return Result;
        }
        if (IsDefinitionStart() || (Lang == ltOracle && IsWord(u"declare"))) {
            if (!RunBatch(false, FLastTextLine)) return false;
            Result = ProcessObject();
            if (FEOF) return RunBatch(false);
            return Result;
        }
        if (IsWord(u"print") || IsWord(u"rem") || IsWord(u"remark")) {
            if (!RunBatch(false, FLastTextLine)) return false;
            Count = 0;
            AppendToken();
            Result = ProcessPrintStatement(!IsWord(u"print"), 0, QString());
            if (!Result) return false;
            if (FEOF) return RunBatch(false);
            continue;
        }
        if (InList(CurValue, kDMLWords)) {
            if ((Count > BufferDMLRows || FProcessedScript.size() >= MaxDMLBuffer) && !KeepsWhole()) {
                if (!RunBatch(false, FLastTextLine)) return false;
                Count = 0;
            }
            ++Count;
        }
        AppendToken();
    }
}

// The batch as it was before a print or remark: the print leaves no trace in it.
void TScriptExec2::DropPrintText(qsizetype Keep, const QString& Start) {
    FProcessedScript.truncate(Keep);
    FStatementStart = Keep == 0 ? QString() : Start;
}

bool TScriptExec2::ProcessPrintStatement(bool IsRemark, qsizetype Keep, const QString& Start) {
    if (IsRemark) {
        // A remark runs to its line's end; a quote or a keyword in it means nothing.
        const int line = FTokenLine;
        const QString Text = FLex->EndsWith() == tbCRLF ? QString() : ReadLineRest();
        DropPrintText(Keep, Start);
        return PrintText(TrimmedView(Text).toString(), line, true);
    }
    QString Text;
    int line = FTokenLine;
    bool reuse = false;
    auto add = [&] {
        Text += CurValue;
        Text += FLex->BreakText();
        line = FTokenLine;
        if (FToken == tkString) {
            const int lines = TakeTokenLines();
            FRowsRead += lines;
            line += lines;
        }
    };
    for (;;) {
        ReadToken();
        const TTokenBreak ends = FLex->EndsWith();
        if (ends == tbOpenBracket || ends == tbCloseBracket) {
            if (ends == tbOpenBracket)
                Push(QStringLiteral("("));
            else if (!PopOff(QStringLiteral("(")))
                ParseError = true;
            add();
            continue;
        }
        if (FToken == tkEnd) {
            FEOF = true;
            break;
        }
        if (FToken == tkSpace) {
            if (Lang == ltOracle && ends == tbCRLF) break;
            Text += FLex->BreakText();
            continue;
        }
        if (FToken == tkLineComment || IsComment()) {
            CountTokenLines();
            continue;
        }
        if (IsDelimiter()) break;
        if (EndsWithSemicolon()) {
            Text += CurValue;
            line = FTokenLine;
            break;
        }
        if (Lang != ltOracle && InList(CurValue, kPrintStatementWords) && !InPopList(QStringLiteral("("), false)) {
            reuse = true;
            break;
        }
        if (InList(CurValue, kPrintEndWords)) {
            reuse = CurValue != u";";
            break;
        }
        add();
        if (ends == tbCRLF && IsRemark) break;
    }
    DropPrintText(Keep, Start);
    bool Continue = true;
    if (IsDelimiter()) {
        // The delimiter ends the batch, so the statements before the print run first, as the server would.
        const int batchLine = FTokenLine;
        EndStatementLine();
        if (Keep > 0) {
            Continue = FlushDMLBuffer(FIsSelect) && RunBatch(FIsSelect, batchLine);
            FIsSelect = false;
        }
    }
    if (Continue) Continue = PrintText(Text, line);
    if (reuse && FToken != tkEnd) FReuse = true;
    return Continue;
}

bool TScriptExec2::ReadStatementRest(bool StopAtSemicolon, bool Select) {
    bool Result = true;
    const bool firstIsSelect = IsWord(u"select");
    // A MySQL SELECT of one string literal is the print statement of MySQL scripts.
    bool onlyLiteral = Lang == ltMySQL && firstIsSelect && FSelectMayPrint;
    int literals = 0;
    for (;;) {
        if (ReadStep()) {
            onlyLiteral = false;
            continue;
        }
        if (StopAtSemicolon && Lang != ltSQLServer && IsSemicolonEnd()) {
            if (EndsWithSemicolon()) {
                AppendText(CurValue);
                if (FToken == tkString)
                    ++literals;
                else if (CurValue != u";")
                    onlyLiteral = false;
            }
            if (onlyLiteral && literals == 1) {
                QString text = FProcessedScript;
                text += FLex->BreakText();
                Result = PrintText(text, FTokenLine);
            } else {
                Result = RunBatch(Select);
            }
            ClearBatch();
            PopOffAll(QString());
            EndStatementLine();
            ReadToken();
            return Result;
        }
        switch (FToken) {
        case tkEnd:
            FEOF = true;
            return Result;
        case tkString:
            ++literals;
            AppendToken();
            CountTokenLines();
            continue;
        case tkBlockComment:
        case tkHex:
        case tkMultiLine:
            if (!IsComment()) onlyLiteral = false;
            AppendToken();
            CountTokenLines();
            continue;
        case tkSpace:
            AppendToken();
            continue;
        case tkLineComment:
            AppendToken();
            continue;
        case u'(':
            onlyLiteral = false;
            OpenBracketToken();
            continue;
        case u')':
            onlyLiteral = false;
            CloseBracketToken();
            continue;
        default:
            if (IsDelimiter()) return Result;
            onlyLiteral = false;
            AppendToken();
            continue;
        }
    }
}

void TScriptExec2::ReadDelimiterLine(QString& NewDelimiter) {
    NewDelimiter.clear();
    MySQLDelim = EndsWithSemicolon() ? QStringLiteral(";") : QString();
    if (FLex->EndsWith() != tbCRLF) {
        for (;;) {
            ReadToken(false);
            const TTokenBreak ends = FLex->EndsWith();
            if (ends != tbCRLF) {
                if (FToken == tkEnd) {
                    FEOF = true;
                    return;
                }
                if (FToken == tkSpace || FToken == tkLineComment || IsComment()) continue;
            }
            if (FToken != tkLineComment && !IsComment() && CurValue != u"\r" && CurValue != u"\n")
                MySQLDelim += CurValue;
            if (ends == tbCRLF) break;
            if (ends != tbSpace) MySQLDelim += TBufferredLex::EndingText(ends);
        }
        ++FRowsRead;
    }
    if (InPopList(QStringLiteral("delimiter"), false) && MySQLDelim == u";") {
        PopOff(QStringLiteral("delimiter"));
        MySQLDelim.clear();
    } else {
        NewDelimiter = MySQLDelim;
    }
}

bool TScriptExec2::ProcessDelimiterSection() {
    bool Result = true;
    for (;;) {
        // The end test looks at the batch's tail in place: the text is never copied per token.
        if (!MySQLDelim.isEmpty() && InPopList(QStringLiteral("delimiter"), false)) {
            qsizetype end = FProcessedScript.size();
            while (end > 0 && IsBlank(FProcessedScript[end - 1]))
                --end;
            const QStringView tail = QStringView(FProcessedScript).first(end);
            if (tail.endsWith(MySQLDelim)) {
                FProcessedScript.truncate(end - MySQLDelim.size());
                if (!TrimmedView(FProcessedScript).isEmpty()) {
                    Result = RunBatch(false);
                    Push(QStringLiteral("delimiter"));
                    if (!Result) return false;
                } else {
                    ClearBatch();
                }
            }
        }
        if (ReadStep()) continue;
        if (FToken == tkEnd) {
            FEOF = true;
            return Result;
        }
        if (CopyTextToken()) continue;
        if (FToken == tkWord && IsWord(u"delimiter")) {
            Result = true;
            QString newDelimiter;
            ReadDelimiterLine(newDelimiter);
            if (newDelimiter.isEmpty() || FEOF) return Result;
            continue; // the delimiter line is consumed whole
        }
        AppendToken();
    }
}
