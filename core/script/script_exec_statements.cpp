/*
 * Gathers the tokens of one statement in FProcessedScript until the dialect's own end for that
 * kind of statement is met, then hands the text to RunBatch, PrintText or an event. The functions
 * share the current token (CurValue, FToken), the batch text, the stack of open brackets and
 * blocks and the line counters, so a token has to be appended or counted before the next one is
 * read. A false result stops the run. FEOF tells a caller that the script is used up, FReuse that
 * the token already read has still to be handled.
 */
#include "core/script/script_exec.h"

#include "core/base/bufferred_lex.h"
#include "core/base/errors.h"
#include "core/base/shared_routines.h"
#include "core/base/text_rules.h"
#include "core/script/script_exec_words.h"

#include <QRegularExpression>

#include <optional>

// The statements the runner reads as units of their own: client commands, objects, DML, PRINT and DELIMITER.

using namespace ScriptExecWords;

// What one ProcessObject call knows of its definition. A definition met inside another gets a
// state of its own, and the outer one keeps just its result.
struct TScriptExec2::TObjectState {
    // Stays okUnknown until the word that names the object arrives; it decides whether a semicolon
    // can end the statement.
    TObjectKind Kind = okUnknown;
    bool InBody = false;
    // Oracle only: the routine has no PL/SQL body, so its first semicolon ends it. AGGREGATE sets
    // it as well as LANGUAGE.
    bool LanguageSeen = false;
    QString PrevWord;
    // Set when an inner ProcessObject has taken over the batch; the outer call must then return
    // NestedResult and not run the text again.
    bool Nested = false;
    bool NestedResult = true;
};

// A command word counts only at the start of a line with no statement, open bracket or block, or
// DML accumulation pending. Without these tests a column called "source" in the middle of a MySQL
// query would be taken for the client's command.
bool TScriptExec2::IsClientCommand() const {
    if (Lang == ltSQLServer || !FTokenAtLineStart || !FStatementStart.isEmpty() || PopCount() != 0 || FAccumMode)
        return false;
    // The lexer cuts "\." at the full stop, so the token is the backslash alone and the stop is
    // its ending.
    if (Lang == ltMySQL)
        return (FToken == tkWord && IsWord(u"source")) || (CurValue == u"\\" && FLex->EndsWith() == tbFullStop);
    // "@file" and "@@file" arrive as variable tokens, or as a lone "@" when what follows is no
    // name.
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
            // A quoted password may hold blanks or "@", so the scan jumps to the closing quote
            // first; with no closing quote the rest of the line is left out.
            end = line.indexOf(u'"', end + 1);
            end = end < 0 ? line.size() : end + 1;
        }
        while (end < line.size() && line[end] != u'@' && !line[end].isSpace())
            ++end;
        // An empty password gets no asterisks: "scott/@db" comes out unchanged.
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
    // When the command word itself ended its line there is no rest, and reading on would swallow
    // the following line.
    QString rest = FLex->EndsWith() == tbCRLF ? QString() : ReadLineRest();
    if (Lang != ltOracle) return rest;
    // Goes on only while the last piece read ended with a line break, so a hyphen at the very end
    // of the script stays in the text.
    while (FLex->EndsWith() == tbCRLF) {
        chopBlanks(rest);
        if (!ToSlashLine && !rest.endsWith(u'-')) break;
        const QString next = TrimmedView(ReadLineRest()).toString();
        if (ToSlashLine) {
            // The "/" line is consumed but not returned. An empty line adds just a line feed,
            // which chopBlanks removes on the next round, so blank lines drop out.
            if (next == u"/") break;
            rest += u'\n';
        } else {
            // The hyphen and the blanks before it become one space: "FROM a -" followed by "  TO
            // b" gives "FROM a TO b".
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
    // Line, rule and text are taken before ReadCommandRest moves the lexer on, because CurValue is
    // a view and FTokenLine follows the current token.
    const int line = FTokenLine;
    const TClientCommand* command = Lang == ltOracle && FToken == tkWord ? OracleClientCommand(CurValue) : nullptr;
    // MySQL commands and Oracle's "@" have no table entry and fall under crNote: they are reported
    // and the run goes on.
    const TClientRule rule = command ? command->Rule : crNote;
    QString text = CurValue.toString();
    if (FLex->EndsWith() != tbCRLF) text += FLex->BreakText();
    const QString rest = ReadCommandRest(rule == crXQuery);
    if (rule == crPrompt) return PrintText(TrimmedView(rest).toString(), line, true);
    if (rule == crExecute) {
        QStringView call = TrimmedView(rest);
        // All trailing semicolons go, since the block adds its own: "p(1);" becomes "BEGIN p(1);
        // END;".
        while (call.endsWith(u';'))
            call = TrimmedView(call.chopped(1));
        FProcessedScript = QStringLiteral("BEGIN %1; END;").arg(call);
        // After a line break FRowsRead already stands on the next line, so one is taken off to
        // report the line of the command.
        return call.isEmpty() || RunBatch(false, FRowsRead - (FLex->EndsWith() == tbCRLF ? 1 : 0));
    }
    text = TrimmedView(text + rest).toString();
    // These two commands carry logons, so they are masked before the text reaches an event or an
    // exception.
    if (rule == crConnect || rule == crCopy) text = WithoutPasswords(text);
    const QString message = QStringLiteral("client command not run: %1").arg(text);
    bool Continue = true;
    if (rule != crConnect) {
        if (OnPrint) OnPrint(this, message, false, Continue, line);
        return Continue;
    }
    // With no error handler the exception ends the run; with one, the handler decides through
    // Continue whether the statements after the command still run.
    if (!OnScriptError) throw EZelvoError(message);
    OnScriptError(this, message, text, Continue, line + 1);
    return Continue;
}

// The object-definition handlers of the three dialects share this frame; the keyword steps differ.
bool TScriptExec2::ProcessObject() {
    bool Result = true;
    // The definition counts its own brackets and blocks; the caller's stack is put aside and has
    // to be restored exactly once, which "held" keeps track of.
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
        // A token that carries the terminator must reach the dialect step even when it is a string
        // or bracket. In Oracle's COMMENT ON TABLE t IS 'x'; the last token is the string, and
        // CopyTextToken would copy it and miss the end.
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
        // The inner call has already run the batch, so running it here would send the text twice
        // or send what follows it.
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
        // The outer stack is back by now. A restart word outside any BEGIN opens the next
        // statement, so it becomes the first text of the new batch; otherwise the leftover markers
        // are cleared.
        if (InList(CurValue, kRestartWords) && !InPopList(QStringLiteral("begin"), false))
            AppendToken();
        else
            PopOffAll(QString());
        // The token is used up; an empty CurValue keeps the caller from acting on it again.
        CurValue = {};
        break;
    }
    if (FEOF) {
        // The end of the script closes a statement without a terminator. Buffered DML stands
        // earlier in the script, so it goes first, and the definition follows only if that flush
        // was not stopped.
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
    // The word after the opening keyword settles the kind, whatever it is: in CREATE TABLE it is
    // TABLE, giving okPlain.
    if (S.Kind == okUnknown) {
        S.Kind = IsWord(u"table") ? okPlain : InList(CurValue, kRoutineWords) ? okRoutine : okOther;
        AppendToken();
        return stNext;
    }
    if (IsDelimiter()) {
        // Once InBody is set the delimiter ends the batch even with a BEGIN open; semicolons never
        // end a SQL Server definition here.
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
    // The inner call appends to the same FProcessedScript, so the text gathered so far goes out in
    // its batch. The empty stack is required so that a CREATE inside a block or bracket remains
    // part of the body.
    if (IsDefinitionStart() && PopCount() == 0) {
        S.Nested = true;
        S.NestedResult = ProcessObject();
        return stEnd;
    }
    // The AS of "WITH EXECUTE AS OWNER" belongs to an option and does not open the body.
    if ((IsWord(u"is") || IsWord(u"as")) && !S.InBody && !SameText(S.PrevWord, u"execute")) S.InBody = true;
    if (IsWord(u"end")) {
        CloseBlock();
        S.PrevWord = QStringLiteral("END");
        return stNext;
    }
    if (IsWord(u"begin")) {
        AppendToken();
        S.PrevWord = QStringLiteral("BEGIN");
        // The word after BEGIN is needed to tell a block from BEGIN TRANSACTION. The latter has no
        // END, so pushing a marker for it would leave the definition open; its second word is
        // appended here, hence FReuse is cleared.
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
    // Words in kOracleModifiers leave the kind open and are appended further down, so the first
    // word after them decides.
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
        // okUnknown together with InBody stops the first test from choosing a kind again and lets
        // the next semicolon end the statement.
        S.Kind = okUnknown;
        S.InBody = true;
    }
    if (IsDelimiter()) return stEnd;
    if (IsSemicolonEnd()) {
        // This bracket bypassed CopyTextToken because a semicolon follows it, so its opener is
        // taken off the stack here, as in CREATE TABLE t (id INT);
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
        // Reached by routines without a PL/SQL body. The token is written without its semicolon,
        // which Oracle does not accept at the end of a plain statement.
        if (EndsWithSemicolon() && !InPopList(QStringLiteral("begin"), false)) AppendText(CurValue);
        return stEnd;
    }
    if (IsDefinitionStart() && PopCount() == 0) {
        S.Nested = true;
        S.NestedResult = ProcessObject();
        return stEnd;
    }
    if (InList(CurValue, kOracleBodyOpeners) && !S.InBody && !SameText(S.PrevWord, u"execute")) S.InBody = true;
    // CREATE FUNCTION f ... AGGREGATE USING t; has no block, so it is treated like a LANGUAGE
    // routine and ends at its semicolon.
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
    // Before the body, words such as IF are ordinary text and must not open a block.
    if (S.InBody && ProcessBlockKeyword(S.PrevWord)) return stNext;
    S.PrevWord = CurValue.toString();
    AppendToken();
    return stNext;
}

TScriptExec2::TStep TScriptExec2::MySQLObjectWord(TObjectState& S) {
    if (IsWord(u"definer")) {
        // Returns with the stop word as the current token, so in CREATE DEFINER=... PROCEDURE the
        // kind is chosen from PROCEDURE in this same step.
        ReadDefinerClause();
        if (FEOF) return stEnd;
    }
    if (S.Kind == okUnknown) {
        S.Kind = IsWord(u"table") ? okPlain : InList(CurValue, kRoutineWords) ? okRoutine : okOther;
        AppendToken();
        return stNext;
    }
    if (IsDelimiter() || IsSemicolonEnd()) {
        // END is closed before the stack is tested. In BEGIN SELECT 1; END; the first semicolon
        // finds BEGIN open and is kept as text, while the second finds it gone and ends the
        // statement.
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

// Uses ReadToken and not ReadStep, so that parts of the account name are copied without the
// keyword rules applying to them.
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
    // The search waits until a limit is first reached, since repeating it at every DML word would
    // cost more as the batch grows.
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
        // A token ending in a semicolon skips CopyTextToken, so a closing string as in VALUES
        // ('x'); still ends the statement.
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
            // The current token already belongs to the next statement, so the line where the
            // batch's last text ended is reported instead.
            if (!RunBatch(false, FLastTextLine)) return false;
            Result = ProcessObject();
            if (FEOF) return RunBatch(false);
            return Result;
        }
        if (IsWord(u"print") || IsWord(u"rem") || IsWord(u"remark")) {
            // The statements before the print run first, which keeps messages in script order. The
            // print word appended next is cut away again because Keep is 0.
            if (!RunBatch(false, FLastTextLine)) return false;
            Count = 0;
            AppendToken();
            Result = ProcessPrintStatement(!IsWord(u"print"), 0, QString());
            if (!Result) return false;
            if (FEOF) return RunBatch(false);
            continue;
        }
        if (InList(CurValue, kDMLWords)) {
            // The first DML word is appended above the loop uncounted and the test precedes the
            // increment. With the default of 500 and one such word per statement, the first batch
            // holds 502 statements and later ones 501. Cutting only at a DML word keeps statements
            // intact.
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
        // Open brackets are tracked because a statement word inside them, as in a function call,
        // must not end the print.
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
            // Oracle's print ends with its line; the other dialects read on until a terminator or
            // the next statement.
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
        // A print without a semicolon ends where the next statement begins. That word is not part
        // of the text, so it is marked for reuse and handled again by the reader.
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
            // Flush and batch run in script order, and a stop in either also suppresses the print.
            Continue = FlushDMLBuffer(FIsSelect) && RunBatch(FIsSelect, batchLine);
            FIsSelect = false;
        }
    }
    if (Continue) Continue = PrintText(Text, line);
    if (reuse && FToken != tkEnd) FReuse = true;
    return Continue;
}

// At a semicolon the statement is run here and the next token is already read on return. At a
// delimiter or the end of the script the text is left in FProcessedScript for the caller to run.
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
            // SELECT 'done'; has one literal and nothing else, so it is printed. SELECT 'a' 'b';
            // has two and SELECT 'a' x; has another word, so both run as queries.
            if (onlyLiteral && literals == 1) {
                QString text = FProcessedScript;
                // AppendText left the semicolon out, so the ending is put back before the text
                // goes to PrintText.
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
            // Comments do not stop a SELECT from counting as a print; a hex value or other
            // multi-line text does.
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
    // In "DELIMITER;" the semicolon is the ending of the keyword's own token, so it has to be
    // taken over here.
    MySQLDelim = EndsWithSemicolon() ? QStringLiteral(";") : QString();
    if (FLex->EndsWith() != tbCRLF) {
        for (;;) {
            // Lines are not counted per token, because the whole line is counted once after the
            // loop.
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
            // The lexer cuts tokens at characters that may be part of the delimiter, so each
            // ending but a space or line break is added back.
            if (ends != tbSpace) MySQLDelim += TBufferredLex::EndingText(ends);
        }
        ++FRowsRead;
    }
    // Going back to ";" closes the section: the marker is popped and NewDelimiter stays empty,
    // which tells ProcessDelimiterSection to return. Any other delimiter is handed back and the
    // section goes on.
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
                    // The marker has to be on the stack for the next statement, or the test above
                    // would no longer look for the delimiter.
                    Push(QStringLiteral("delimiter"));
                    if (!Result) return false;
                } else {
                    // Two delimiters in a row leave nothing but blanks, and no empty batch is
                    // sent.
                    ClearBatch();
                }
            }
        }
        if (ReadStep()) continue;
        if (FToken == tkEnd) {
            // Text after the last delimiter stays in FProcessedScript for the caller.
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
