/*
 * Cuts an SQL script for SQL Server, Oracle or MySQL into batches and hands them to OnRunScript.
 * Load or LoadFromFile must set up stream and lexer first; ProcessScript then runs MainLoop, which
 * collects token text in FProcessedScript until StatementEnd sends it. Open brackets, blocks and
 * clauses are markers in the pop list, which decides whether a semicolon or a keyword ends or
 * starts something. Statements gathered in FDMLBuffer go out together through FlushDMLBuffer.
 * CurValue is a view of the current token, and FReuse hands a token read too far back to the next
 * reader.
 */
#include "core/script/script_exec.h"

#include "core/base/bufferred_lex.h"
#include "core/base/errors.h"
#include "core/base/mem_file_stream.h"
#include "core/base/shared_routines.h"
#include "core/base/text_rules.h"
#include "core/script/script_exec_words.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <initializer_list>
#include <optional>

using namespace ScriptExecWords;

namespace {

// What a MySQL statement that sets the session's sql_mode makes of a backslash in a quoted text: an escape, unless
// the value names NO_BACKSLASH_ESCAPES; nothing for a statement that sets no sql_mode.
std::optional<bool> BackslashEscapesAfter(const QString& Statement) {
    static const QRegularExpression Set(QStringLiteral(R"(^(?:\s+|--[^\n]*\n|#[^\n]*\n|/\*.*?\*/)*SET\s)"),
                                        QRegularExpression::CaseInsensitiveOption |
                                            QRegularExpression::DotMatchesEverythingOption);
    // the last assignment of the mode, not a user variable of that name: '...', "..." or an expression
    static const QRegularExpression Mode(
        QStringLiteral(
            R"((?<![\w@$.])(?:@@(?:session\.|local\.)?)?sql_mode\s*:?=\s*('(?:[^']|'')*'|"(?:[^"]|"")*"|[^,;]*))"),
        QRegularExpression::CaseInsensitiveOption);
    if (!Set.match(Statement).hasMatch()) return std::nullopt;
    QString Value;
    // Later matches overwrite earlier ones, so the last assignment in the statement decides.
    for (QRegularExpressionMatchIterator It = Mode.globalMatch(Statement); It.hasNext();)
        Value = It.next().captured(1);
    // Null means that no assignment matched. SET sql_mode = '' captures the two quotes, which is
    // not null, and so gives true: backslashes escape.
    if (Value.isNull()) return std::nullopt;
    return !Value.contains(QLatin1String("NO_BACKSLASH_ESCAPES"), Qt::CaseInsensitive);
}

enum class TTextKind { Utf8, WithNul, Other };

// What a file without a byte-order mark holds: valid UTF-8, text with NUL bytes (UTF-16 whose second character
// lies above U+00FF, which the first bytes cannot tell from 8-bit text) or other 8-bit text. Reads to the end.
TTextKind ClassifyText(QIODevice& stream) {
    // The decoder keeps its state between chunks, so a character whose bytes are split over two
    // reads is not taken for an error.
    QStringDecoder decoder(QStringConverter::Utf8);
    QByteArray chunk;
    QList<QChar> out;
    bool utf8 = true;
    for (;;) {
        chunk = stream.read(1 << 20);
        if (chunk.isEmpty()) break;
        // A NUL byte decides at once, even after bytes that were not valid UTF-8.
        if (chunk.contains('\0')) return TTextKind::WithNul;
        // Once the UTF-8 test has failed, the rest is still searched for NUL bytes, which outrank
        // the 8-bit answer.
        if (!utf8) continue;
        // appendToBuffer does not check the room it writes to. UTF-8 gives at most one UTF-16 unit
        // per byte; the extra units leave room for a character begun in the chunk before.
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

TScriptExec2::TScriptExec2() = default;

TScriptExec2::~TScriptExec2() = default;

// ---------------------------------------------------------------------------------------------------- loading

void TScriptExec2::ResetForLoad() {
    // The old lexer, stream and markers go first, so that nothing of an earlier script is seen by
    // the new one.
    Finish();
    FEOF = false;
    FRowsRead = 0;
    FDMLBuffer.clear();
    FToken = 0;
    CurValue = {};
    FTokenLine = 0;
    // The very first token counts as standing at a line start, so a GO that opens the script is
    // still a delimiter.
    FTokenAtLineStart = FNextAtLineStart = true;
    FLastTextLine = 0;
    FStatementStart.clear();
}

void TScriptExec2::StartLexer(std::unique_ptr<QIODevice> Stream, int Encoding) {
    // The lexer keeps working on the raw stream pointer, so the stream must outlive it. Both
    // become members after Initialize has succeeded; if it throws, the members stay as the reset
    // left them.
    auto lex = std::make_unique<TBufferredLex>(Stream.get(), static_cast<TTextEncoding>(Encoding));
    lex->Initialize();
    FProcStream = std::move(Stream);
    FLex = std::move(lex);
}

void TScriptExec2::Load(const QString& Script) {
    ResetForLoad();
    // Handed over as UTF-16 with its encoding named: no detection can take it for 8-bit text.
    auto buffer = std::make_unique<QBuffer>();
    // The size is in bytes, two for each UTF-16 unit: a script of 10 units gives 20. QBuffer takes
    // a copy, so the string need not outlive the call.
    buffer->setData(reinterpret_cast<const char*>(Script.utf16()), Script.size() * qsizetype(sizeof(char16_t)));
    buffer->open(QIODevice::ReadOnly);
    StartLexer(std::move(buffer), int(TTextEncoding::teUtf16));
}

void TScriptExec2::LoadFromFile(const QString& ScriptFilename) {
    ResetForLoad();
    auto file = std::make_unique<TMemFileStream>(ScriptFilename, QIODevice::ReadOnly);
    TTextEncoding encoding = file->FEncoding;
    // An encoding other than these two is taken as the stream reports it, without looking at the
    // content.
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
        // Classifying has moved the read position, to the end or past the chunk with the NUL byte;
        // the lexer has to start from the beginning.
        file->seek(0);
    }
    StartLexer(std::move(file), int(encoding));
}

void TScriptExec2::Finish() {
    PopOffAll(QString());
    FProcessedScript.clear();
    FCurStore.clear();
    CurValue = {};
    // The lexer reads from the stream and is therefore destroyed before it. CurValue was emptied
    // above because it may point into text that goes away here.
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
    // The flag for this token was worked out while the previous one was read; the flag for the
    // next token is set at the end.
    FTokenAtLineStart = FNextAtLineStart;
    ProcessToken();
    FLinesTaken = false;
    FTokenLine = FRowsRead;
    const TTokenBreak ends = FLex->EndsWith();
    if (CountLine && ends == tbCRLF) ++FRowsRead;
    if (FToken == tkEnd) return;
    const bool blank = (FToken == tkSpace && ends == tbSpace) || CurValue == u"\t" || CurValue == u"\r";
    // Blanks do not use up the line start: in "   GO" the word still stands first, while after
    // SELECT it would not.
    FNextAtLineStart = ends == tbCRLF || (FTokenAtLineStart && blank);
}

// Gives true when the token has been copied already and the caller should go on to the next one. A
// token handed back through FReuse is taken again instead of reading, and its lines are not
// counted twice.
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
    // CurValue owns no text, so a replaced value needs a member to live in. Other methods compare
    // the two data pointers to see whether the token is already held here.
    FCurStore = Value;
    CurValue = FCurStore;
}

void TScriptExec2::AppendText(QStringView Text) {
    if (Text.isEmpty()) return;
    FProcessedScript += Text;
    // Blanks are copied but move neither the last text line nor the statement start, so trailing
    // empty lines do not shift the reported line.
    if (FToken == tkSpace || CurValue == u"\t") return;
    FLastTextLine = FTokenLine;
    CountTokenLines();
    // Remembers the first token of the statement that is neither blank nor a comment. Later rules
    // use it to tell a query from a SELECT nested in another statement.
    if (FStatementStart.isEmpty() && FToken != tkLineComment && !IsComment()) FStatementStart = CurValue.toString();
}

void TScriptExec2::AppendToken() {
    AppendText(CurValue);
    // The lexer takes the separator together with the token, so it has to be put back here or
    // neighbouring words would run together.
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
    // AppendText counts the lines itself, and several callers count again after it; this flag,
    // cleared by ReadToken, keeps FRowsRead from being raised twice for one token.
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
    // A semicolon arrives either as the ending of a token, as in "END;", or as a token of its own
    // after a blank.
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
    // For "()" the closing bracket is already the ending of this token, so a marker pushed here
    // would have no partner left to remove it.
    if (FLex->EndsWith() != tbCloseBracket) Push(QStringLiteral("("));
    AppendToken();
}

void TScriptExec2::CloseBracketToken() {
    // A closing bracket without a partner is noted in ParseError, but its text still goes into the
    // batch.
    if (!PopOff(QStringLiteral("("))) ParseError = true;
    AppendToken();
}

// Whether only blanks (and, when asked, a line comment) follow the current token on its line.
bool TScriptExec2::RestOfLineBlank(bool CommentsToo) const {
    if (FLex->EndsWith() == tbCRLF || FToken == tkEnd) return true;
    // Looks ahead in the lexer's text without consuming it, so the next token is read as usual.
    const char16_t* p = FLex->CurrentPtr();
    while (*p == u' ' || *p == u'\t')
        ++p;
    if (*p == 0 || *p == u'\r' || *p == u'\n') return true;
    if (!CommentsToo) return false;
    // After "SELECT 1;" a rest of "-- note" counts as blank, a rest of "SELECT 2" does not. The #
    // comment exists in MySQL alone, and a block comment counts as text.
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

// Handles a bracket that is the token itself as well as one that ends it: "((" pushes two markers.
// True means that the token is copied and done, so a word directly before a bracket, such as
// COUNT(, does not reach the word rules.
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
        // In CASE a WHEN 1 THEN 2 END, b the END carries the comma and must still get to
        // CloseBlock to remove the case marker.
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
            // The ELSE of a CASE opens nothing and is left to be copied as a plain word.
            if (IsLastPop(QStringLiteral("case"))) return false;
            // CloseBlock removed the if marker together with the first block of IF a BEGIN ... END
            // ELSE BEGIN ... END. ELSE puts it back, so that the second END again finds a begin
            // with an if below it.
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
        // IF was pushed when it was read, but the IF EXISTS of a DROP TABLE opens no block and has
        // no END IF to remove the marker.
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
        // In OPEN c FOR SELECT the FOR belongs to the cursor and starts no loop, so it uses up the
        // open marker.
        if (InPopList(QStringLiteral("open"), false))
            PopOff(QStringLiteral("open"));
        else
            Push(QStringLiteral("for"));
        AppendToken();
    } else if (IsWord(u"loop")) {
        // The header and body of FOR ... LOOP are two markers but share one END LOOP. The separate
        // name forloop tells CloseBlock to remove the for below it as well.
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
        // The block that has just closed was the body of this IF, which is finished with it.
        if (IsLastPop(QStringLiteral("if"))) PopOff(QStringLiteral("if"));
        return;
    }
    if (newest == u"forloop" || newest == u"whileloop") {
        PopOff(newest);
        const QString below = newest == u"forloop" ? QStringLiteral("for") : QStringLiteral("while");
        // For FOR i IN 1..3 LOOP ... END LOOP the list holds for and forloop; both are gone after
        // this line.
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
    // A last line without a line feed adds no row.
    if (FLex->EndsWith() == tbCRLF) ++FRowsRead;
    FNextAtLineStart = true;
    return rest;
}

void TScriptExec2::SkipLineRest() {
    // The line end was taken together with the token, so reading on here would swallow the next
    // line.
    if (FLex->EndsWith() == tbCRLF) return;
    // Reading on may replace the lexer's block under the current token.
    if (CurValue.data() != FCurStore.constData()) SetCurValue(CurValue.toString());
    FLex->ReadToEOL(true);
}

// After a statement ends, the rest of a GO or "/" line is dropped; after a semicolon only a blank rest or a
// trailing comment is, so that further statements on the line still run.
void TScriptExec2::EndStatementLine() {
    // MySQL is left out of the first test because its delimiter is the semicolon itself, and the
    // rest of the line may hold another statement.
    if ((Lang != ltMySQL && IsDelimiter()) || RestOfLineBlank(true)) SkipLineRest();
}

// A settings line (SET DEFINE OFF): dropped whole, with the lines a hyphen at a line's end continues it on.
void TScriptExec2::SkipWholeLine() {
    for (;;) {
        while (FToken != tkEnd && FLex->EndsWith() != tbCRLF) {
            ReadToken();
            CountTokenLines();
        }
        // A hyphen as the last token of the line joins the next line to the command. The first
        // token of that line is read below, because the inner loop would stop at once on the line
        // end of the hyphen.
        if (FToken == tkEnd || CurValue != u"-") break;
        ReadToken();
        CountTokenLines();
    }
    // The end token is handed back, since MainLoop has to see it to set FEOF and let the remaining
    // text run.
    if (FToken == tkEnd) FReuse = true;
}

// Copies the blanks and comments after BEGIN up to the first token that matters. That token
// decides what the BEGIN is: a word is handed back unread, so the caller can tell BEGIN TRAN from
// the start of a block.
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
    // A negative line asks for the line of the current batch; FlushDMLBuffer passes its own.
    if (Line < 0) Line = BatchLine();
    try {
        const QStringView text = TrimmedView(FProcessedScript);
        // A batch of blanks, a lone semicolon or a lone delimiter is not sent. The trimmed text
        // serves for this test; the handler gets the batch as it was collected.
        if (!text.isEmpty() && text != u";" && text != ExecDelimiter) {
            QString errMsg;
            OnRunScript(this, FProcessedScript, Select, Continue, Line, errMsg);
        }
    } catch (const std::exception& e) {
        // Without an error handler the exception goes on to the caller, after markers and text are
        // dropped so that a later batch does not inherit them.
        if (!OnScriptError) {
            PopOffAll(QString());
            ClearBatch();
            throw;
        }
        // OnRunScript may have changed the flag before it threw, so the error handler gets it as
        // true and decides alone whether to go on.
        Continue = true;
        OnScriptError(this, ErrorText(e), FProcessedScript, Continue, Line + 1);
    }
    PopOffAll(QString());
    ClearBatch();
    return Continue;
}

bool TScriptExec2::FlushDMLBuffer(bool Select) {
    if (FDMLBuffer.isEmpty()) return true;
    // RunBatch works on FProcessedScript, so the two texts change places and the pending one waits
    // in FDMLBuffer until it is put back. RunBatch also empties the pop list, so no block marker
    // survives a flush that had something to send.
    std::swap(FProcessedScript, FDMLBuffer);
    const QString start = std::exchange(FStatementStart, QString());
    // The current token may already belong to the next statement, so the line of the last copied
    // text is used.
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
        // Takes off the Unicode prefix with its quote, then the remaining quotes: N'done' becomes
        // done. Literal text skips both steps.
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
        // An earlier run that stopped midway may have left lists on hold. They are brought back
        // one by one until none is held, and then the current list is emptied.
        while (!HoldPops().isEmpty())
            RestorePopList();
        PopOffAll(QString());
        // The language has to be known to the lexer before the first token is read.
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
        // A last statement without a delimiter has not been run yet. The buffered statements come
        // before it in the script and so are sent first.
        if (FEOF) {
            if (Lang == ltMySQL && !MySQLDelim.isEmpty()) FProcessedScript.remove(MySQLDelim);
            PopOffAll(QString());
            FlushDMLBuffer(FIsSelect);
            RunBatch(FIsSelect);
        }
        Result = true;
    } catch (const std::exception& e) {
        // Errors of a batch were already reported in RunBatch when a handler exists. What arrives
        // here with a handler set comes from elsewhere, such as reading the script, and ends the
        // run; the handler chooses the result.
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
        // Client commands are tested before the other rules, so that none of their words is taken
        // for SQL or copied into a batch.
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
                // Going back to the semicolon leaves MySQLDelim empty, which stands for the normal
                // delimiter. Another text is stored there and taken out of the batch, because the
                // server does not know it.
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
    // The OPEN statement is over, so a later FOR must start a loop again and not be taken for the
    // FOR of the cursor.
    if (Lang == ltOracle) PopOff(QStringLiteral("open"));
    if (InPopList(QStringLiteral("begin"), false)) {
        AppendToken(); // nothing ends inside an open block
        return stNext;
    }
    if (InPopList(QStringLiteral("delimiter"), false)) {
        // Inside a delimiter section a semicolon is part of the body. The exception is the word
        // DELIMITER itself carrying the semicolon; its text is dropped below and the ending alone
        // is handled.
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
    // While one of these blocks is open, a "/" alone on its line is kept as text and does not send
    // the batch.
    if (Lang == ltOracle && IsDelimiter() &&
        SetInPopList({QStringLiteral("case"), QStringLiteral("if"), QStringLiteral("loop"), QStringLiteral("repeat"),
                      QStringLiteral("while")})) {
        AppendToken();
        return stNext;
    }
    if (Lang == ltMySQL && !MySQLDelim.isEmpty()) {
        // The custom delimiter is a matter of the client and must not reach the server.
        FProcessedScript.remove(MySQLDelim);
        MySQLDelim.clear();
    }
    PopOffAll(QString());
    FDMLCount = 0;
    EndStatementLine();
    // The texts after it are read as the server reads them under the mode it sets.
    if (Lang == ltMySQL)
        if (const std::optional<bool> Escapes = BackslashEscapesAfter(FProcessedScript))
            FLex->SetBackslashEscapes(*Escapes);
    // From here on the text is given away and cleared, so the sql_mode test above has to come
    // first.
    bool ok;
    if (FAccumMode) {
        // The text since the last word has not been moved yet. It joins the buffer, so that the
        // gathered statements run complete and in one call.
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

// The order of the rules matters: client settings and delimiter sections come first, then blocks,
// then statements. A rule that has dealt with the word returns, and a word that fits none is
// copied at the end.
TScriptExec2::TStep TScriptExec2::WordRules() {
    const bool inIf = InPopList(QStringLiteral("if"), false);
    const bool inBegin = InPopList(QStringLiteral("begin"), false);
    const bool inDelimiter = InPopList(QStringLiteral("delimiter"), false);

    // While statements are being gathered, SET is part of one, as in UPDATE t SET a = 1, and must
    // be kept.
    if (Lang == ltOracle && !FAccumMode && IsWord(u"set")) {
        SkipWholeLine();
        return stNext;
    }
    if (Lang == ltOracle && IsWord(u"open")) Push(QStringLiteral("open"));
    if (Lang == ltMySQL && IsWord(u"delimiter")) {
        // The word works as a switch: the first DELIMITER opens the section, the next one closes
        // it.
        if (inDelimiter)
            PopOff(QStringLiteral("delimiter"));
        else
            Push(QStringLiteral("delimiter"));
        FPrevToken = QStringLiteral("delimiter");
        QString newDelimiter;
        ReadDelimiterLine(newDelimiter);
        // If the section is open and no delimiter came back, a later token supplies it: a word
        // through the FPrevToken test below, other text through the line-end rule in MainLoop.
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
            // Buffered statements stand before this block in the script and have to run before it.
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
        // A new DML word means that the statement before it is complete, so it is moved to the
        // buffer before the size is checked.
        if (InList(CurValue, kDMLWords)) {
            FDMLBuffer += FProcessedScript;
            ClearBatch();
            // The count is tested before this statement is added: with BufferDMLRows 2, the word
            // that finds the count at 3 triggers the flush. FDMLCount is not reset here, so the
            // message gives the running total.
            if (FAccumCount > BufferDMLRows || FDMLBuffer.size() >= MaxDMLBuffer) {
                if (!FlushDMLBuffer(false)) return stStop;
                if (PrintMsgOnBuffer) PrintBatchMessage(FDMLCount);
                FAccumCount = 0;
            }
            ++FAccumCount;
            ++FDMLCount;
        }
        AppendToken();
        // Text moves on at each word, so FProcessedScript holds just the blanks, strings and
        // symbols since the last one.
        FDMLBuffer += FProcessedScript;
        ClearBatch();
        FPrevToken = CurValue.toString();
        return stNext;
    }
    // Inside an IF the word is copied as part of the batch, because whether it takes effect
    // depends on the condition.
    if ((IsWord(u"print") || IsWord(u"rem") || IsWord(u"remark")) && !inIf) {
        FDMLCount = 0;
        // Statements before the PRINT stay in the batch, and so does the word that started them.
        const qsizetype keep = FProcessedScript.size();
        // Saved before the word is copied, since copying would make PRINT itself the start of an
        // empty statement.
        const QString start = FStatementStart;
        AppendToken();
        if (!ProcessPrintStatement(!IsWord(u"print"), keep, start)) return stStop;
        return FEOF ? stEnd : stNext;
    }
    if (IsWord(u"deny") || IsWord(u"grant") || IsWord(u"revoke")) {
        FPrevToken = CurValue.toString();
        AppendToken();
        // The rest is read in one go, because in GRANT SELECT ON t TO u the SELECT must not start
        // a query. The token that ended the reading is then handed back.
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
    // Switches gathering on for the words that follow; this word itself goes on through the rules
    // below.
    if (Lang == ltOracle && InList(CurValue, kOracleAccumWords)) FAccumMode = true;
    if ((IsWord(u"select") || IsWord(u"declare") || IsWord(u"dbcc") || IsWord(u"zelvoexec") ||
         (Lang == ltMySQL && IsWord(u"show"))) &&
        !inIf && !inBegin) {
        FIsSelect = false;
        FSelectMayPrint = false;
        if (IsWord(u"zelvoexec")) {
            // The script's own word is replaced by the one the server knows, and the call is
            // marked as returning rows.
            SetCurValue(QStringLiteral("exec"));
            FIsSelect = true;
        } else if (IsWord(u"select") || IsWord(u"show")) {
            FIsSelect = true;
            if (Lang == ltMySQL) {
                // A SELECT inside a statement (SET @a = (SELECT 1)) belongs to it and does not make it a query.
                const QString& start = FStatementStart;
                // This must be read before the word is copied, as copying fills an empty
                // FStatementStart. For SELECT 1 it is still empty, so the statement is a query;
                // after SET it holds that word and the SELECT is not.
                FIsSelect = start.isEmpty() || start == u"(" || SameText(start, u"with");
                FSelectMayPrint = start.isEmpty() && IsWord(u"select");
            }
        }
        AppendToken();
        if (!ReadStatementRest(true, FIsSelect)) return stStop;
        // If reading the rest left no text behind, there is no query pending and the mark must not
        // stick to the next statement.
        if (FProcessedScript.isEmpty()) FIsSelect = false;
        FReuse = true;
        return stNext;
    }
    // The next word is judged by this one: IF after END opens nothing, and EXISTS after IF cancels
    // the IF.
    FPrevToken = CurValue.toString();
    AppendToken();
    return stNext;
}

// ---------------------------------------------------------------------------------------------------- handlers

// A command of the dialect's own client (SQL*Plus, the mariadb client) at the start of a line and of a statement:
// the server knows none of them.
