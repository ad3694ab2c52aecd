/*
 * Converts views, tables and routines from dialect S to dialect T by reading one token at a time
 * and appending the result to ProcessedScript. ViewLoop and CvtRoutine run the outer loops; they
 * pass queries to CvtSelect and body tokens to BodyToken, which branches to CvtBlock, CvtDeclare
 * and CvtBodyCreate. ProcessToken leaves the current token in FTokenKind and FValue, PutBack hands
 * it to the next reader, and a true result from a conversion loop means the text is used up.
 * FLastToken has to match the word last written, because OwnerAtDot takes that word off the output
 * when a "." follows.
 */
#include "schema/mapper/map_parser.h"

#include "core/base/errors.h"
#include "core/sql/sql_tokenizer.h"
#include "schema/mapper/func_map.h"

#include "schema/mapper/func_params.h"

#include "core/base/shared_routines.h"

using namespace Qt::StringLiterals;

namespace {

// Compares text only, ignoring case and not looking at the token kind, so a caller that must
// exclude literals or quoted names tests for tkWord first.
bool IsOneOf(const QString& word, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (word.compare(QLatin1StringView(w), Qt::CaseInsensitive) == 0) return true;
    return false;
}

} // namespace

// Held text of nothing but blanks or line breaks shrinks to one space; held text with content
// comes back with its own surrounding blanks.
QString TMapParser::HeldOrBlank() const {
    return FHeldText.trimmed().isEmpty() ? u" "_s : FHeldText;
}

bool TMapParser::EndsWithLineBreak() const {
    return ProcessedScript.endsWith(u'\n') || ProcessedScript.endsWith(u'\r');
}

// Stops at a line break, so the layout of earlier lines stays as it is.
void TMapParser::ChopTrailingBlanks() {
    while (ProcessedScript.endsWith(u' ') || ProcessedScript.endsWith(u'\t'))
        ProcessedScript.chop(1);
}

void TMapParser::WriteLineBreak() {
    // The blanks go first because they would hide a line break in front of them: output ending in
    // CR LF and three spaces already counts as ended and gets no second CR LF.
    ChopTrailingBlanks();
    if (!EndsWithLineBreak()) Write(u"\r\n"_s);
}

void TMapParser::WriteInsertBreak() {
    // An empty FInsertBreak means no layout is being inserted; the output then keeps its trailing
    // blanks too.
    if (FInsertBreak.isEmpty()) return;
    ChopTrailingBlanks();
    Write(FInsertBreak);
}

// Writes the current blank or comment. While breaks are being inserted for a MySQL source, every
// comma already gets FInsertBreak and FSpacer behind it, so blanks after a comma are dropped: with
// "a,  b" both spaces go, as FLastToken stays "," until the next real token.
void TMapParser::WhiteSpaceRule(TCvtType S, TCvtType T, bool inBody) {
    QString text = FValue;
    if (S == ctMySQL && FTokenKind == tkSpace) {
        const bool lineBreak = text == u"\r" || text == u"\n";
        if (!FInsertBreak.isEmpty()) {
            if (text == u"\r") ++FBreakCount;
            // the text brings its own layout: stop inserting breaks
            if (inBody && lineBreak && FLastToken == u",") {
                // With both strings empty, later commas and WriteInsertBreak add nothing, and the
                // line breaks of the source pass through unchanged.
                FInsertBreak.clear();
                FSpacer.clear();
            } else if (!lineBreak && FLastToken == u",") {
                return; // the inserted break and spacer stand for it
            }
        }
    }
    // MySQL takes "--" as a comment only when a blank or control character follows, so "--note"
    // becomes "-- note". A bare "--" is left alone by the size test.
    if (T == ctMySQL && FTokenKind == tkLineComment && text.size() > 2 && !text.startsWith(u"-- "_s))
        text = u"-- "_s + text.mid(2);
    Write(text);
}

// Reads the clause after WITH up to the AS or BEGIN that ends the header. That word is not part of
// the result but stays current in FValue, and the caller decides whether and how to write it.
QString TMapParser::CvtHeaderAttributes(const QString& word, TCvtType S, bool viewCheck, TCvtType T) {
    QString r = word;
    bool skipBlanks = false;
    bool inExecute = false;
    for (;;) {
        const int kind = ProcessToken(FValue);
        // The empty result alone does not tell the caller that the text ended; callers test FEnd
        // before they go on.
        if (kind == tkEnd) return {};
        if (kind == tkSpace) {
            if (!skipBlanks) r += FValue;
            continue;
        }
        if (kind == tkLineComment || kind == tkBlockComment) {
            r += FValue;
            continue;
        }
        if (viewCheck && T == ctSqlSvr && (IsWord(kind, FValue, "cascaded") || IsWord(kind, FValue, "local"))) {
            skipBlanks = true;
            continue;
        }
        if (viewCheck && IsWord(kind, FValue, "check")) {
            r += FValue;
            skipBlanks = false;
            continue;
        }
        // The AS of EXECUTE AS must not be taken for the one that opens the body. In WITH EXECUTE
        // AS OWNER AS, the first AS only resets the flag, OWNER is read as an attribute, and the
        // second AS ends the clause.
        if (IsWord(kind, FValue, "execute")) {
            inExecute = true;
            continue;
        }
        if (IsWord(kind, FValue, "as") || IsWord(kind, FValue, "begin")) {
            if (inExecute) {
                inExecute = false;
                continue;
            }
            // A lone WITH (its SQL Server attributes left out) is no clause of its own.
            if (r.trimmed().compare(word, Qt::CaseInsensitive) == 0) return r.mid(word.size());
            return r;
        }
        // With viewCheck off, attributes of a SQL Server source such as SCHEMABINDING, and the
        // commas between them, are left out here; other sources keep theirs.
        if (!skipBlanks && (viewCheck || S != ctSqlSvr)) r += FValue;
    }
}

// Leaves out a TOP clause whose keyword the caller has read but not written: one row count, then
// PERCENT or WITH TIES. The first token that fits neither ends the clause. "SELECT TOP 10 a" comes
// out as "SELECT a", because the blank after SELECT is already in the output and the single spaces
// around the count are dropped.
bool TMapParser::CvtTop(TCvtType S, TCvtType T, int outerDepth) {
    Q_UNUSED(S);
    Q_UNUSED(T);
    Q_UNUSED(outerDepth);
    bool numberDone = false;
    QString gap;
    for (;;) {
        const int kind = ProcessToken(FValue);
        if (kind == tkEnd) return true;
        if (kind == tkSpace || kind == tkLineComment || kind == tkBlockComment) {
            // Single spaces vanish with the clause, while line breaks and comments are collected
            // and written before the select list.
            if (FValue != u" ") gap += FValue;
            continue;
        }
        // Only the first bracket can be the row count. In TOP (5) (a + b) the second one finds
        // numberDone set and is put back as the start of the select list. The same flag protects a
        // number or variable that begins the list.
        if (!numberDone && kind == '(') {
            int depth = 1;
            while (depth > 0) {
                const int k = ProcessToken(FValue);
                if (k == tkEnd) return true;
                if (k == '(') ++depth;
                if (k == ')') --depth;
            }
            numberDone = true;
            continue;
        }
        if (!numberDone && (kind == tkInteger || kind == tkFloat || kind == tkVariable)) {
            numberDone = true;
            continue;
        }
        if (IsWord(kind, FValue, "percent") || IsWord(kind, FValue, "with") || IsWord(kind, FValue, "ties")) continue;
        Write(gap);
        PutBack(); // the select list goes on through the caller's rules
        return false;
    }
}

// Runs after SELECT has been written. depth counts the brackets opened within this statement, so a
// ")" at depth 0 closes the bracket around the statement: it is written here and control returns
// to the caller with false.
bool TMapParser::CvtSelect(TCvtType S, TCvtType T) {
    int depth = 0;
    for (;;) {
        const int kind = ProcessToken(FValue);
        if (kind == tkEnd) return true;
        const QString v = FValue;
        if (IsLiteralToken(kind) || kind == tkVariable || kind == ';' || kind == '=') {
            Write(v);
            FLastToken = v;
        } else if (IsSpaceOrComment(kind)) {
            WhiteSpaceRule(S, T, true);
        } else if (kind == tkQuoted) {
            // FLastToken takes the converted name, not the source one, because a following "." has
            // to remove from the output exactly what was written.
            FLastToken = MapQuotedType(v, S, T, false);
            Write(FLastToken);
        } else if (kind == '(') {
            Write(v);
            ++depth;
        } else if (kind == ')') {
            Write(v);
            // The ")" is already in the output at this point, so the caller must not write it
            // again and only lowers its own count.
            if (depth == 0) return false;
            --depth;
        } else if (kind == ',') {
            Write(S == ctMySQL ? v + FInsertBreak + FSpacer : v);
            FLastToken = v;
        } else if (kind == '.') {
            OwnerAtDot(FLastToken, S, T);
        } else if (kind == '|' && S == ctOracle && T == ctSqlSvr) {
            // Oracle's "||" arrives as two tokens, so one more is read to tell it from a single
            // bar: a||b becomes a+b. After a single bar the extra token goes back, unless the text
            // has ended and there is nothing to return.
            QString next;
            if (ProcessToken(next) == '|') {
                Write(u"+"_s);
            } else {
                Write(v);
                if (FTokenKind != tkEnd) PutBack();
            }
        } else if (kind == tkWord) {
            if (IsWord(kind, v, "select") && depth > 0) {
                // For a MySQL source the break goes in only when AS comes directly before the
                // nested SELECT; a subquery after "(" in an expression stays on its line.
                if (!(S == ctMySQL && FLastToken.compare(u"as"_s, Qt::CaseInsensitive) != 0)) WriteInsertBreak();
                Write(v);
                FLastToken = v;
                if (CvtSelect(S, T)) return true;
                --depth; // the nested statement wrote the ")" of our bracket
            } else if (depth == 0 && IsOneOf(v, {"from", "group", "where"})) {
                // Only at depth 0 do these words start a clause of this statement. Inside brackets
                // they may belong to a call, as in EXTRACT(YEAR FROM d), and a break there would
                // split it.
                WriteInsertBreak();
                Write(v);
                FLastToken = v;
            } else if (depth == 0 && IsWord(kind, v, "with")) {
                // view attributes: WITH CASCADED, LOCAL or CHECK OPTION are left out
                for (;;) {
                    const int k = ProcessToken(FValue);
                    if (k == tkEnd) return true;
                    if (k == tkSpace || IsOneOf(FValue, {"cascaded", "local", "check", "option"})) continue;
                    // The first token that is neither a blank nor an attribute word goes back, so
                    // that the main loop converts it by its usual rules.
                    PutBack();
                    break;
                }
            } else if (S == ctSqlSvr && IsWord(kind, v, "top")) {
                if (CvtTop(S, T, depth)) return true;
            } else {
                FLastToken = CvtFuncCall(v, S, T);
                Write(FLastToken);
                // Converting a call can read past the word to its arguments and reach the end of
                // the text, so FEnd is tested after the result is written.
                if (FEnd) return true;
            }
        } else {
            Write(v);
        }
    }
}

bool TMapParser::CvtView(TCvtType S, TCvtType T) {
    return ViewLoop(S, T, false);
}

// Runs the loop in its Oracle form and takes the closing semicolon off afterwards, since it can
// only be found once the whole text has been written.
bool TMapParser::CvtViewToOracle(TCvtType S, TCvtType T) {
    ViewLoop(S, T, true);
    ProcessedScript = StripTrailingSemicolon(ProcessedScript);
    return true;
}

// toOracle: the Oracle script writes its own CREATE OR REPLACE VIEW header, so the output starts at
// the view name and the AS that opens the body is not written.
bool TMapParser::ViewLoop(TCvtType S, TCvtType T, bool toOracle) {
    if (!toOracle) Write(HeldOrBlank() + FValue);
    FInBody = false;
    FBreakCount = 0;
    FBracketDepth = 0;
    FLastToken.clear();
    // In the Oracle form, blanks and comments before the view name are skipped; otherwise the kind
    // word has just been written and they belong behind it.
    bool started = !toOracle;
    for (;;) {
        const int kind = ProcessToken(FValue);
        if (kind == tkEnd) return true;
        const QString v = FValue;
        if (!started && IsSpaceOrComment(kind)) continue;
        started = true;
        if (IsLiteralToken(kind) || kind == tkVariable || kind == ';' || kind == '=') {
            Write(v);
            FLastToken = v;
        } else if (IsSpaceOrComment(kind)) {
            WhiteSpaceRule(S, T, FInBody);
        } else if (kind == tkQuoted) {
            FLastToken = MapQuotedType(v, S, T, true);
            Write(FLastToken);
        } else if (kind == '(') {
            Write(v);
            ++FBracketDepth;
        } else if (kind == ')') {
            Write(v);
            --FBracketDepth;
        } else if (kind == ',') {
            FLastToken = v;
            Write(FInBody && S == ctMySQL ? v + FInsertBreak + FSpacer : v);
        } else if (kind == '.') {
            OwnerAtDot(FLastToken, S, T);
        } else if (kind == tkWord) {
            if (!FInBody && IsWord(kind, v, "with")) {
                const QString attributes = CvtHeaderAttributes(v, S, false, T);
                if (FEnd) return true;
                // The clause is read in every case, to reach the AS behind it, but a MySQL view
                // gets none of it.
                if (T != ctMySQL) Write(attributes);
                const bool isAs = IsWord(FTokenKind, FValue, "as");
                if (!(toOracle && isAs)) Write(FValue);
                if (isAs) {
                    FInBody = true;
                    // For an Oracle target outside the Oracle form, only the query is kept:
                    // everything written up to and including AS is thrown away.
                    if (T == ctOracle && !toOracle) ProcessedScript.clear();
                }
                FLastToken = FValue;
            } else if (!FInBody && (IsWord(kind, v, "as") || IsWord(kind, v, "is"))) {
                FInBody = true;
                if (toOracle) {
                    // the body starts after the blanks that followed the AS
                    ChopTrailingBlanks();
                    QString gap;
                    // The gap after AS is read and dropped, line breaks included, and a single
                    // space takes its place; the first token of the query is then put back for the
                    // main loop.
                    if (SkipSpace(false, gap)) return true;
                    Write(u" "_s);
                    PutBack();
                    continue;
                }
                Write(v);
                if (T == ctOracle && !toOracle) ProcessedScript.clear();
                FLastToken = v;
            } else if (FBracketDepth == 0 && IsWord(kind, v, "select")) {
                if (S == ctMySQL && FLastToken.compare(u"as"_s, Qt::CaseInsensitive) == 0) WriteInsertBreak();
                Write(v);
                FLastToken = v;
                // Entered only at bracket depth 0. CvtSelect writes the ")" of an enclosing
                // bracket itself, so starting it inside one would leave FBracketDepth one too
                // high.
                if (CvtSelect(S, T)) return true;
            } else if (FBracketDepth == 0 && IsOneOf(v, {"from", "group", "where"})) {
                if (S == ctMySQL) WriteInsertBreak();
                Write(v);
                FLastToken = v;
            } else {
                const QString converted = CvtFuncCall(v, S, T);
                // The function rules come first; only a word they leave unchanged is looked up as
                // a variable.
                FLastToken = converted != v ? converted : MapVariableRef(v, S, T, false);
                Write(FLastToken);
                if (FEnd) return true;
            }
        } else {
            Write(v);
        }
    }
}

// Goes through the routine loop as a procedure, so variables in the header are read as parameters
// without brackets, and StartBody may add "()" for MySQL.
bool TMapParser::CvtTypeHeader(TCvtType S, TCvtType T) {
    return CvtRoutine(S, T, osProc);
}

// With osTrigger, a variable in the header is mapped in place instead of starting a parameter
// list, and StartBody adds no "()".
bool TMapParser::CvtTriggerHeader(TCvtType S, TCvtType T) {
    return CvtRoutine(S, T, osTrigger);
}

// The loop ends only at the end of the text. When CvtBodyCreate calls it for a CREATE TABLE inside
// a routine, the rest of that routine also goes through these rules.
bool TMapParser::CvtCreateTable(TCvtType S, TCvtType T) {
    for (;;) {
        const int kind = ProcessToken(FValue);
        if (kind == tkEnd) return true;
        const QString v = FValue;
        if (kind == tkQuoted) {
            FLastToken = MapQuotedType(v, S, T, true);
            Write(FLastToken);
        } else if (kind == '.') {
            OwnerAtDot(FLastToken, S, T);
        } else if (kind == tkWord) {
            FLastToken = CvtFuncCall(v, S, T);
            Write(FLastToken);
            if (FEnd) return true;
        } else {
            Write(v);
            if (!IsSpaceOrComment(kind)) FLastToken = v;
        }
    }
}

// Reads a parameter list from the current token: up to the bracket that closes the list, or for a
// SQL Server procedure without brackets up to AS, BEGIN, FOR or WITH (left current in endWord).
bool TMapParser::ReadParameters(TCvtType S, TCvtType T, TObjStyle style, bool bracketed, QString& endWord) {
    // Collects the text of each parameter, lets TFuncParams convert the list and then declares the
    // names for the body. The result tells whether any parameter was exported, not whether the
    // text ended; for that, callers test FEnd.
    TFuncParams params;
    params.DataMapList = FDataMap.get();
    params.CvtFrom = S;
    params.CvtTo = T;
    QString piece;
    QString all;
    int depth = 0;
    bool first = true;
    endWord.clear();
    for (;;) {
        // Without brackets the caller has already read the first parameter's name, so the first
        // round uses the current token; reading on would lose it.
        const int kind = first && !bracketed ? FTokenKind : ProcessToken(FValue);
        first = false;
        if (kind == tkEnd) break;
        if (!bracketed && depth == 0 && kind == tkWord && IsOneOf(FValue, {"as", "begin", "for", "with"})) {
            endWord = FValue;
            break;
        }
        if (bracketed && depth == 0 && kind == ')') break;
        // The untouched text is kept beside the pieces, for the case that nothing can be exported
        // and to see whether the list spanned several lines.
        all += FValue;
        if (kind == '(') ++depth;
        if (kind == ')') --depth;
        // Only a comma outside brackets separates parameters. "@a int, @b decimal(10,2)" gives two
        // pieces, since the comma in (10,2) is met at depth 1.
        if (kind == ',' && depth == 0) {
            params.Add()->SetValue(piece);
            piece.clear();
            continue;
        }
        piece += FValue;
    }
    // The last parameter has no comma behind it and is added here. A list of nothing but blanks
    // adds no item.
    if (!piece.trimmed().isEmpty() || params.Count() > 0) params.Add()->SetValue(piece);
    int exported = 0;
    for (int i = 0; i < params.Count(); ++i)
        if (!params.GetItem(i)->Ignore && !params.GetItem(i)->PName.trimmed().isEmpty()) ++exported;
    // With no named parameter to write, brackets come out as "()" and an unbracketed text is
    // repeated as read. The caller has not written the "(", and the loop stops at ")" without
    // writing it, so both have to come from here.
    if (exported == 0) {
        Write(bracketed ? u"()"_s : all);
        return false;
    }
    if (T == ctSqlSvr) {
        Write(params.ExportAsSQLSvr(style == osProc));
    } else if (T == ctMySQL) {
        // Pulls the list up to the routine name by removing all white space before it, line breaks
        // included.
        while (!ProcessedScript.isEmpty() && ProcessedScript.back().isSpace())
            ProcessedScript.chop(1);
        Write(params.ExportAsMySQL());
    } else {
        Write(params.ExportAsOracle());
    }
    // The body is converted later in the same pass, so its references can only be recognised if
    // the names are declared now. The returned form is not needed, as the export has already
    // written the names. SQL Server names are declared with their "@".
    for (int i = 0; i < params.Count(); ++i) {
        const TFuncParamItem* item = params.GetItem(i);
        if (!item->Ignore && !item->PName.isEmpty())
            DeclareVariable(S == ctSqlSvr ? u'@' + item->PName : item->PName, S, T);
    }
    // The export has replaced the source layout, so the following word needs a separator: a line
    // break if the list contained one, otherwise one space.
    if (!bracketed && all.contains(u'\n'))
        Write(u"\r\n"_s);
    else if (!bracketed && !endWord.isEmpty())
        Write(u" "_s);
    return true;
}

// Opens the body of a SQL Server routine. It is called with AS as the current token, not yet
// written, and leaves the output inside a BEGIN block, either the one of the source or one added
// here.
void TMapParser::StartBody(TCvtType S, TCvtType T) {
    // "()" after a routine name without parameters
    if (T == ctMySQL && FStyle != osTrigger && !ProcessedScript.contains(u'(')) {
        ChopTrailingBlanks();
        // The brackets go behind the last visible character, so a name followed by a line break
        // becomes "p()" and then the break.
        qsizetype at = ProcessedScript.size();
        while (at > 0 && ProcessedScript[at - 1].isSpace())
            --at;
        ProcessedScript.insert(at, u"()"_s);
    }
    QString gap;
    for (;;) {
        const int kind = ProcessToken(FValue);
        if (kind == tkEnd || !IsSpaceOrComment(kind)) break;
        gap += FValue;
    }
    FInBody = true;
    if (IsWord(FTokenKind, FValue, "begin")) {
        // The source has its own BEGIN. Oracle gets AS in front of it, while the other targets get
        // BEGIN alone.
        Write(T == ctOracle ? u"AS"_s + gap + FValue : gap + FValue);
        ++FBeginDepth;
        return;
    }
    if (T == ctOracle) {
        Write(u"AS \r\nBEGIN"_s);
    } else {
        WriteLineBreak();
        Write(u"BEGIN"_s);
    }
    // The blanks read after AS now follow the added BEGIN. For MySQL, "p AS SELECT 1" becomes p(),
    // a line break, BEGIN SELECT 1, and at the end of the run a line break and END.
    Write(gap.isEmpty() ? u"\r\n"_s : gap);
    ++FBeginDepth;
    // Tells CvtRoutine to write the matching END when the text is finished; without it the added
    // block would stay open.
    FBeginAdded = true;
    if (FTokenKind != tkEnd) PutBack();
    Q_UNUSED(S);
}

// Handles CREATE inside a routine body. Tables and views have loops of their own; for other kinds
// the words read are written and the body loop goes on.
bool TMapParser::CvtBodyCreate(TCvtType S, TCvtType T) {
    Write(FValue);
    QString gap;
    if (SkipSpace(true, gap)) return true;
    Write(FValue);
    if (IsWord(FTokenKind, FValue, "table")) return CvtCreateTable(S, T);
    if (IsWord(FTokenKind, FValue, "view")) {
        // CvtView writes the held text and the kind word itself, so both come off the output
        // first, in reverse order: the word, then the gap before it. The held text is one space to
        // stand for that gap.
        ProcessedScript.chop(FValue.size());
        FHeldText = u" "_s;
        ProcessedScript.chop(gap.size());
        return CvtView(S, T);
    }
    return false;
}

// Converts a declaration list. wordsOfVariable is 0 before a name, 1 before its type and 2 after
// it. It returns at a semicolon or at a word that starts another statement, since SQL Server needs
// no semicolon after DECLARE.
bool TMapParser::CvtDeclare(TCvtType S, TCvtType T) {
    Write(FValue);
    int depth = 0;
    int wordsOfVariable = 0;
    bool nameRead = false;
    for (;;) {
        const int kind = ProcessToken(FValue);
        if (kind == tkEnd) return true;
        const QString v = FValue;
        if (IsSpaceOrComment(kind) || kind == '(' || kind == ')') {
            if (kind == '(') ++depth;
            if (kind == ')') --depth;
            Write(v);
            continue;
        }
        if (kind == ',' && depth == 0) {
            // A comma outside brackets starts the next variable; the one in decimal(10,2) is met
            // at depth 1 and does not.
            Write(v);
            wordsOfVariable = 0;
            continue;
        }
        if (kind == ';') {
            Write(v);
            return false;
        }
        if (kind == tkWord &&
            IsOneOf(v, {"add",    "alter", "case",     "check",  "create", "declare", "delete",    "drop", "exit",
                        "fetch",  "for",   "if",       "insert", "kill",   "load",    "procedure", "read", "return",
                        "select", "trunc", "truncate", "update", "use",    "while",   "with"})) {
            // These four need handling by the caller, so they are put back unwritten. The others
            // are written here and the caller goes on behind them: DECLARE c CURSOR FOR ends at
            // FOR, and the query goes through the body rules.
            if (IsOneOf(v, {"if", "case", "while", "declare"})) {
                PutBack(); // the caller's loop converts the statement that starts here
                return false;
            }
            Write(v);
            return false;
        }
        // SET normally starts an assignment, but in MySQL it is also a data type, as in DECLARE x
        // SET('a','b'), so after a name it is read as the type.
        if (IsWord(kind, v, "set") && !(S == ctMySQL && nameRead)) {
            Write(v);
            return false;
        }
        if (kind == tkWord || kind == tkVariable || kind == tkQuoted) {
            if (wordsOfVariable == 0) {
                // the name, in the form every reference gets
                QString name = v;
                // For a SQL Server target the "@" is added and then cut off again for other
                // sources, so x and @x both reach DeclareVariable as x. A SQL Server name is
                // passed as it stands.
                if (T == ctSqlSvr && !name.startsWith(u'@')) name = u'@' + name;
                Write(DeclareVariable(S == ctSqlSvr ? v : name.mid(T == ctSqlSvr ? 1 : 0), S, T));
                nameRead = true;
                ++wordsOfVariable;
                continue;
            }
            // The optional AS in DECLARE @a AS int is not counted, so the next word is still taken
            // for the type.
            if (wordsOfVariable == 1 && IsWord(kind, v, "as")) {
                Write(v);
                continue;
            }
            if (wordsOfVariable == 1) {
                TDataItemMap* row = nullptr;
                const QString type = kind == tkQuoted ? StripDialectQuotes(v, S) : v;
                if (FDataMap && FDataMap->MapSrc(type, row)) {
                    row->CheckSx();
                    // A mapped type is written by its internal name, or by the new name where the
                    // row has no internal one.
                    Write(row->InternalType.isEmpty() ? row->NewName : row->InternalType);
                } else {
                    Write(kind == tkQuoted ? RequoteIdentifier(v, S, T) : v);
                }
                ++wordsOfVariable;
                continue;
            }
            // Behind the type, variables are mapped, for example in a default, and other words
            // pass unchanged.
            Write(kind == tkVariable ? MapVariableRef(v, S, T, false) : v);
            continue;
        }
        Write(v);
    }
}

// One token of a routine body; true at the end of the text.
bool TMapParser::BodyToken(TCvtType S, TCvtType T, bool declare) {
    // Works on the token the caller has already read, so ProcessToken must come first.
    const int kind = FTokenKind;
    const QString v = FValue;
    if (IsLiteralToken(kind) || kind == ';' || kind == '=') {
        Write(v);
        FLastToken = v;
    } else if (IsSpaceOrComment(kind)) {
        WhiteSpaceRule(S, T, true);
    } else if (kind == tkVariable) {
        FLastToken = MapVariableRef(v, S, T, declare);
        Write(FLastToken);
    } else if (kind == tkQuoted) {
        FLastToken = MapQuotedType(v, S, T, false);
        Write(FLastToken);
    } else if (kind == '(') {
        Write(v);
        ++FBracketDepth;
    } else if (kind == ')') {
        Write(v);
        --FBracketDepth;
    } else if (kind == ',') {
        Write(S == ctMySQL ? v + FInsertBreak + FSpacer : v);
        FLastToken = v;
    } else if (kind == '.') {
        OwnerAtDot(FLastToken, S, T);
    } else if (kind == tkWord) {
        if (IsWord(kind, v, "create")) return CvtBodyCreate(S, T);
        if (IsOneOf(v, {"while", "case", "if"})) {
            Write(v);
            // The word is written before the call because CvtBlock starts behind it. For a SQL
            // Server IF or WHILE that call returns at once and the condition goes on through this
            // method.
            return CvtBlock(S, T, v);
        }
        if (IsWord(kind, v, "declare")) return CvtDeclare(S, T);
        if (IsWord(kind, v, "end")) {
            Write(v);
            // FBeginDepth matters to CvtRoutine, which looks for MySQL characteristics only at
            // depth 0. BEGIN and END within CvtBlock are tracked on the pop list and do not change
            // it.
            --FBeginDepth;
            return false;
        }
        if (IsWord(kind, v, "begin")) {
            Write(v);
            ++FBeginDepth;
            return false;
        }
        const QString converted = CvtFuncCall(v, S, T);
        FLastToken = converted != v ? converted : MapVariableRef(v, S, T, false);
        Write(FLastToken);
        // The function conversion may have read to the end of the text, so its state is passed on
        // as the result.
        return FEnd;
    } else {
        Write(v);
    }
    return false;
}

// Converts the blocks of IF, WHILE and CASE in one loop (no recursion, so long routines cannot run
// out of stack). SQL Server's IF and WHILE take a statement or BEGIN ... END and open no block here;
// MySQL and Oracle close theirs with END IF, END WHILE and END CASE.
bool TMapParser::CvtBlock(TCvtType S, TCvtType T, const QString& blockWord) {
    auto opensBlock = [&](const QString& word) {
        return S != ctSqlSvr || word.compare(u"case"_s, Qt::CaseInsensitive) == 0;
    };
    if (!opensBlock(blockWord)) return false;
    int open = 1; // IF, WHILE and CASE entries this loop pushed and has not closed
    // Entries go on the list in lower case, the form in which the tests below look for them.
    PopOn(blockWord.toLower(), cmNone, 0);
    for (;;) {
        const int kind = ProcessToken(FValue);
        if (kind == tkEnd) return true;
        const QString v = FValue;
        if (kind != tkWord) {
            if (BodyToken(S, T, true)) return true;
            continue;
        }
        if (IsOneOf(v, {"if", "while", "case"})) {
            Write(v);
            if (opensBlock(v)) {
                PopOn(v.toLower(), cmNone, 0);
                ++open;
            }
        } else if (IsWord(kind, v, "begin")) {
            Write(v);
            PopOn(u"begin"_s, cmNone, 0);
        } else if (IsWord(kind, v, "when")) {
            PopOn(u"when"_s, cmNone, 0);
            Write(v);
        } else if (IsWord(kind, v, "then")) {
            if (T == ctSqlSvr && IsLastPop(u"if"_s)) {
                // SQL Server has no THEN after IF, so a BEGIN takes its place. From MySQL, "IF a
                // THEN x; END IF" becomes "IF a", a line break, BEGIN, x; and END.
                WriteLineBreak();
                Write(u"BEGIN\r\n"_s);
                // Two entries are pushed: "begin" for the block opened here, and "ifthen" above it
                // to mark that the block came from a THEN. END uses the mark to tell it from a
                // BEGIN of the source.
                PopOn(u"begin"_s, cmNone, 0);
                PopOn(u"ifthen"_s, cmNone, 0);
            } else {
                PopOff(u"when"_s);
                PopOn(u"then"_s, cmNone, 0);
                Write(v);
            }
        } else if (IsWord(kind, v, "do")) {
            if (T == ctSqlSvr && IsLastPop(u"while"_s)) {
                // DO is replaced in the same way, but BEGIN stays on the line of the condition:
                // "WHILE a DO" becomes "WHILE a BEGIN".
                Write(u"BEGIN\r\n"_s);
                PopOn(u"begin"_s, cmNone, 0);
                PopOn(u"whiledo"_s, cmNone, 0);
            } else {
                Write(v);
            }
        } else if (IsWord(kind, v, "else") || IsWord(kind, v, "elseif")) {
            if (IsLastPop(u"when"_s)) {
                PopOff(u"when"_s);
                PopOn(u"then"_s, cmNone, 0);
            }
            if (IsLastPop(u"ifthen"_s) && T == ctSqlSvr) {
                // the THEN part ends before ELSE in SQL Server
                PopOff(u"ifthen"_s);
                PopOff(u"begin"_s);
                WriteLineBreak();
                Write(u"END\r\n"_s);
                // After ELSE IF the "if" entry is still on the list, so the next THEN opens a new
                // BEGIN. No second entry is pushed and open is not raised, because the whole
                // ELSEIF chain is closed by one END IF.
                Write(IsWord(kind, v, "elseif") ? u"ELSE IF"_s : v);
                if (IsWord(kind, v, "else")) {
                    // A plain ELSE has no THEN behind it, so its BEGIN is written at once, with
                    // the same two entries for END to find.
                    Write(u"\r\nBEGIN\r\n"_s);
                    PopOn(u"begin"_s, cmNone, 0);
                    PopOn(u"ifthen"_s, cmNone, 0);
                }
            } else {
                Write(v);
            }
        } else if (IsWord(kind, v, "end")) {
            Write(v);
            if (InPopList(u"ifthen"_s, true) || InPopList(u"whiledo"_s, true)) {
                // END IF / END WHILE of a block whose THEN or DO became BEGIN
                PopOff(FirstPopItem());
                PopOff(u"begin"_s);
            } else if (IsLastPop(u"begin"_s)) {
                // An END that closes a plain BEGIN has no kind word behind it, so the loop goes on
                // without looking for one.
                PopOff(u"begin"_s);
                continue;
            }
            QString closed;
            if (IsLastPop(u"then"_s)) {
                PopOff(u"then"_s);
                PopOff(u"case"_s);
                closed = u"case"_s;
            } else if (IsLastPop(u"while"_s)) {
                PopOff(u"while"_s);
                closed = u"while"_s;
            } else if (IsLastPop(u"if"_s)) {
                PopOff(u"if"_s);
                closed = u"if"_s;
            } else if (IsLastPop(u"case"_s)) {
                PopOff(u"case"_s);
                closed = u"case"_s;
            }
            if (closed.isEmpty()) continue;
            // END IF, END WHILE, END CASE: the kind word belongs to the END (SQL Server has none)
            QString gap;
            // The gap is held back until the next word is known: if that word is dropped, the
            // blanks before it go as well.
            if (SkipSpace(false, gap)) {
                Write(gap);
                return true;
            }
            if (IsWord(FTokenKind, FValue, closed.toLatin1().constData())) {
                // From MySQL to SQL Server both the gap and the kind word are left out, so "END
                // IF;" becomes "END;".
                if (!(S == ctMySQL && T == ctSqlSvr)) Write(gap + FValue);
            } else {
                // The word is not part of the END, as in "CASE ... END , b". The queue is read
                // from its back, so the word is pushed first and then the gap from its last
                // character to its first. PutBack alone would lose the gap.
                FQueue.emplace_back(FTokenKind, FValue);
                for (qsizetype i = gap.size() - 1; i >= 0; --i)
                    FQueue.emplace_back(tkSpace, QString(gap[i]));
            }
            // The block this call was made for is closed, so control returns to the body loop.
            if (--open == 0) return false;
        } else if (BodyToken(S, T, true)) {
            return true;
        }
    }
}

bool TMapParser::CvtRoutine(TCvtType S, TCvtType T, TObjStyle Style) {
    // Oracle routine texts are stored from their kind word on
    Write(T == ctOracle && ProcessedScript.isEmpty() && FHeldText.trimmed().isEmpty() ? FValue
                                                                                      : HeldOrBlank() + FValue);
    // The object may have converted another routine before, so the state shared with StartBody and
    // BodyToken is reset.
    FInBody = false;
    FBeginAdded = false;
    FBeginDepth = 0;
    FBracketDepth = 0;
    FLastToken.clear();
    FStyle = Style;
    bool returnsSeen = false;
    bool inParamBrackets = false;
    bool characteristicDropped = false;
    const bool mySqlOut = S == ctMySQL && T != ctMySQL;
    auto finish = [&] {
        // Every return of this method goes through here, so an added BEGIN gets its END wherever
        // the text runs out.
        if (FBeginAdded) {
            WriteLineBreak();
            Write(u"END\r\n"_s);
        }
        return true;
    };
    // Drops a MySQL routine characteristic up to its partner word; false when the partner never comes.
    auto dropUpTo = [&](std::initializer_list<const char*> partners, bool stringPartner) {
        // Every token read is remembered, since a missing partner word is only noticed at the end
        // of the text. SQL SECURITY DEFINER, for example, is dropped up to DEFINER.
        std::vector<std::pair<int, QString>> read;
        for (;;) {
            const int k = ProcessToken(FValue);
            if (k == tkEnd) break;
            read.emplace_back(k, FValue);
            if (IsSpaceOrComment(k)) continue;
            if ((stringPartner && k == tkString) || (k == tkWord && IsOneOf(FValue, partners))) return true;
            if (!stringPartner && k == tkWord && IsOneOf(FValue, {"sql"})) continue; // READS SQL DATA
        }
        for (auto it = read.rbegin(); it != read.rend(); ++it)
            FQueue.push_back(*it);
        // The tokens wait in the queue to be read again, so the end reached during the search no
        // longer holds.
        FEnd = false;
        return false;
    };
    for (;;) {
        const int kind = ProcessToken(FValue);
        if (kind == tkEnd) return finish();
        const QString v = FValue;
        const bool characteristic = mySqlOut && FBeginDepth == 0 && !FBeginAdded && kind == tkWord &&
                                    IsOneOf(v, {"sql", "language", "reads", "modifies", "contains", "not", "comment",
                                                "deterministic", "charset"});
        // Dropping the first characteristic of a procedure already switches to the body, yet more
        // may follow. They are therefore still caught here until a BEGIN has been seen or added.
        if (FInBody && !characteristic) {
            if (BodyToken(S, T, true)) return finish();
            continue;
        }
        // header
        if (IsLiteralToken(kind) || kind == ';' || kind == '=') {
            Write(v);
            FLastToken = v;
        } else if (IsSpaceOrComment(kind)) {
            WhiteSpaceRule(S, T, false);
        } else if (kind == tkVariable) {
            // A variable starts an unbracketed parameter list only in a procedure header before
            // RETURNS. Elsewhere in a header it is a single name, which is declared and written in
            // place.
            if (Style != osProc || returnsSeen) {
                FLastToken = MapVariableRef(v, S, T, true);
                Write(FLastToken);
                continue;
            }
            // a SQL Server procedure declares its parameters without brackets
            QString endWord;
            ReadParameters(S, T, Style, false, endWord);
            if (FEnd) return finish();
            if (IsWord(FTokenKind, endWord, "with")) {
                // The attributes are left out by ignoring the result. The call is still needed to
                // move on to AS or BEGIN, which the test below expects as the current token.
                CvtHeaderAttributes(endWord, S, false, T);
                if (FEnd) return finish();
            } else if (IsWord(FTokenKind, endWord, "for")) {
                QString gap;
                if (SkipSpace(false, gap)) return finish();
                if (IsWord(FTokenKind, FValue, "replication")) continue;
                PutBack();
                continue;
            }
            if (IsWord(FTokenKind, FValue, "as") || IsWord(FTokenKind, FValue, "begin")) {
                if (S == ctSqlSvr && IsWord(FTokenKind, FValue, "as")) {
                    StartBody(S, T);
                } else {
                    if (T != ctMySQL && IsWord(FTokenKind, FValue, "begin")) Write(u"AS "_s);
                    Write(FValue);
                    FInBody = true;
                    if (IsWord(FTokenKind, FValue, "begin")) ++FBeginDepth;
                }
            }
        } else if (kind == tkQuoted) {
            bool found = false;
            QString mapped = MapQuotedType(v, S, T, false, &found);
            if (!found && T == ctSqlSvr && inParamBrackets) mapped = DeclareVariable(StripDialectQuotes(v, S), S, T);
            FLastToken = mapped;
            Write(mapped);
        } else if (kind == '(') {
            // After RETURNS a bracket belongs to the type, such as the length in varchar(20), and
            // must not be read as a parameter list.
            if (returnsSeen) {
                Write(v);
                ++FBracketDepth;
                continue;
            }
            QString endWord;
            inParamBrackets = true;
            // Takes in the whole list with its closing bracket, so that bracket does not reach
            // this loop.
            ReadParameters(S, T, Style, true, endWord);
            inParamBrackets = false;
            if (FEnd) return finish();
        } else if (kind == ')') {
            Write(v);
            if (--FBracketDepth <= 0) inParamBrackets = false;
        } else if (kind == ',') {
            Write(v);
            FLastToken = v;
        } else if (kind == '.') {
            OwnerAtDot(FLastToken, S, T);
        } else if (kind == tkWord) {
            if (IsWord(kind, v, "with")) {
                CvtHeaderAttributes(v, S, false, T);
                if (FEnd) return finish();
                if (S == ctSqlSvr && IsWord(FTokenKind, FValue, "as")) {
                    StartBody(S, T);
                } else {
                    if (T != ctMySQL && Style == osProc && IsWord(FTokenKind, FValue, "begin")) Write(u"AS "_s);
                    Write(FValue);
                    FInBody = true;
                }
            } else if (S == ctSqlSvr && IsWord(kind, v, "for")) {
                QString gap;
                // FOR REPLICATION is left out as a whole, so the word behind FOR has to be read
                // first; any other word is put back after one blank.
                if (SkipSpace(false, gap)) return finish();
                if (!IsWord(FTokenKind, FValue, "replication")) {
                    Write(u" "_s);
                    PutBack();
                }
            } else if (IsWord(kind, v, "as") || IsWord(kind, v, "begin") || (S == ctOracle && IsWord(kind, v, "is"))) {
                if (S == ctSqlSvr && IsWord(kind, v, "as")) {
                    StartBody(S, T);
                    continue;
                }
                // A MySQL procedure goes from its parameters directly to BEGIN, while the other
                // dialects need AS between them: "p() BEGIN" becomes "p() AS BEGIN". No AS is
                // added for functions here.
                if (T != ctMySQL && Style != osFunc && IsWord(kind, v, "begin") && !characteristicDropped)
                    Write(u"AS "_s);
                // Oracle's IS opens the body where SQL Server writes AS
                Write(S == ctOracle && T == ctSqlSvr && IsWord(kind, v, "is") ? u"AS"_s : v);
                FInBody = true;
                if (IsWord(kind, v, "begin")) ++FBeginDepth;
            } else if (characteristic) {
                bool dropped = true;
                // DETERMINISTIC and CHARSET are dropped without opening the body, so they do not
                // cause an AS to be written.
                const bool counts = !IsWord(kind, v, "deterministic") && !IsWord(kind, v, "charset");
                if (IsWord(kind, v, "sql"))
                    dropped = dropUpTo({"invoker", "definer"}, false);
                else if (IsWord(kind, v, "language") || IsWord(kind, v, "contains"))
                    dropped = dropUpTo({"sql"}, false);
                else if (IsWord(kind, v, "reads") || IsWord(kind, v, "modifies"))
                    dropped = dropUpTo({"data"}, false);
                else if (IsWord(kind, v, "not"))
                    dropped = dropUpTo({"deterministic"}, false);
                else if (IsWord(kind, v, "comment"))
                    dropped = dropUpTo({}, true);
                else if (IsWord(kind, v, "charset")) {
                    // the character set name goes with it
                    QString gap;
                    if (SkipSpace(false, gap)) return finish();
                    if (FTokenKind != tkWord) PutBack();
                }
                if (!dropped) {
                    // The word was no characteristic after all. It is written from v, because the
                    // search has overwritten FValue; the tokens behind it are read again from the
                    // queue.
                    Write(v);
                    continue;
                }
                // The first dropped characteristic of a procedure is replaced by AS, and later
                // ones by nothing. "p() READS SQL DATA SELECT 1" keeps the SELECT as its body,
                // with one AS before it.
                if (Style == osProc && counts && !characteristicDropped) {
                    characteristicDropped = true;
                    Write(u" AS"_s);
                    FInBody = true;
                }
            } else if (IsWord(kind, v, "returns")) {
                Write(v);
                returnsSeen = true;
                if (Style != osFunc) continue;
                QString gap;
                if (SkipSpace(true, gap)) return finish();
                // A table variable, as in RETURNS @t TABLE (a int, b decimal(10,2)), is declared
                // under its name and its definition copied as it stands. depth runs 1, 2, 1, 0, so
                // the copy ends at the bracket that closes the column list.
                if (S == ctSqlSvr && FTokenKind == tkVariable) {
                    Write(DeclareVariable(FValue, S, T));
                    int depth = 0;
                    for (;;) {
                        const int k = ProcessToken(FValue);
                        if (k == tkEnd) return finish();
                        // Without a column list the copy stops at ";" or AS, which goes back so
                        // that the header loop can open the body with it.
                        if (k == ';' || (depth == 0 && IsWord(k, FValue, "as"))) {
                            PutBack();
                            break;
                        }
                        if (k == '(') ++depth;
                        Write(FValue);
                        if (k == ')' && --depth == 0) break;
                    }
                } else if (FTokenKind == tkWord || FTokenKind == tkQuoted) {
                    // The type is looked up without its quotes. If no mapping exists it is written
                    // as read, quotes included; a length behind it is copied by the header loop.
                    const QString type = FTokenKind == tkQuoted ? StripDialectQuotes(FValue, S) : FValue;
                    TDataItemMap* row = nullptr;
                    if (FDataMap && FDataMap->MapSrc(type, row)) {
                        row->CheckSx();
                        Write(row->InternalType.isEmpty() ? row->NewName : row->InternalType);
                    } else {
                        Write(FValue);
                    }
                } else {
                    PutBack();
                }
            } else if (mySqlOut && IsOneOf(v, {"select", "update", "return", "delete"})) {
                FInBody = true;
                // A MySQL routine may consist of one statement without BEGIN, so the body opens at
                // that statement, behind whatever the target needs in front of it.
                if (Style == osProc) {
                    Write(u" AS \r\n"_s + v);
                } else if (returnsSeen && T == ctOracle) {
                    WriteLineBreak();
                    Write(u"AS\r\n"_s + v);
                } else if (returnsSeen) {
                    WriteLineBreak();
                    // A SQL Server function of this kind needs a block: RETURN 1 becomes BEGIN,
                    // RETURN 1 and END on lines of their own, with the END written when the text
                    // is finished.
                    Write(u"BEGIN\r\n"_s + v);
                    FBeginAdded = true;
                } else {
                    Write(v);
                }
            } else if (returnsSeen) {
                // Function rules apply in the header only after RETURNS. Before it a word can be
                // the routine's own name, which must not be converted as a call, so the branch
                // below maps variables only.
                const QString converted = CvtFuncCall(v, S, T);
                FLastToken = converted != v ? converted : MapVariableRef(v, S, T, false);
                Write(FLastToken);
                if (FEnd) return finish();
            } else {
                FLastToken = MapVariableRef(v, S, T, false);
                Write(FLastToken);
            }
        } else {
            Write(v);
        }
    }
}
