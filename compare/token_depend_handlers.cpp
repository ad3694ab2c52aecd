/*
 * Decides, keyword by keyword, which words of a SQL script are names and of what kind. Many
 * clauses use a loop shape from the top, such as NameLoop or HeaderLoop; others write the loop out
 * because their first word, bracket or end needs care. What a loop leaves in Processed steers its
 * caller: pmEnd usually ends the enclosing loop too, while pmCheck and pmIgnore let it go on.
 * CreateAlterMode opens an object, a header handler passes over its name, and the statement
 * handlers inside fill the lists. OpenBracket settles what a bracket means from the marker around
 * it.
 */
#include "compare/token_depend_extract.h"

#include "compare/token_depend_words.h"
#include "core/sql/sql_tokenizer.h"

#include <algorithm>
#include <array>

using namespace DependText;
using namespace TokenDepend;

// ---- loop shapes ----

void TDependencyExtract2::NameLoop(TMarker marker, int kind, QStringView buffer, QStringView& currentToken,
                                   TProcessedMode& Processed, bool stopAtRealComma) {
    // The marker comes off only on return, so a caller that tests Newest after this call sees its
    // own surroundings again. FromMode relies on that for mkDeleteFrom.
    TMark push(*this, marker);
    do {
        Read(buffer, Processed, currentToken);
        if (Processed == pmCheck) {
            // ReadName may move the token on and change the mode. The comma test and the loop
            // condition therefore look at what follows the name, not at the name itself.
            ReadName(Processed, currentToken, kind);
            if (stopAtRealComma && RealComma(currentToken)) break;
        } else if (Processed == pmIgnore) {
            Processed = pmCheck;
        } else if (Processed == pmBreak) {
            // Turned into pmCheck, the break ends this loop alone and the caller reads on. pmEnd
            // is left as it is, so it reaches the caller.
            Processed = pmCheck;
            break;
        }
    } while (!FEOF && Processed != pmEnd);
}

// NameLoop without the names: plain words are dropped, but handlers started by Read still run and
// may record names of their own.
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

// Takes the first word that is neither skipped nor an end as the object's own name and reads it
// with nkNone, so the object is not listed as depending on itself. Later plain words are passed
// over; names in the body come from the handlers that run inside Read. The template is defined
// here and not in the header, so it can be instantiated only in this file.
template <class AfterName>
void TDependencyExtract2::HeaderLoop(TMarker marker, QStringView buffer, QStringView& currentToken,
                                     TProcessedMode& Processed, AfterName afterName) {
    TMark push(*this, marker);
    bool named = false;
    do {
        Read(buffer, Processed, currentToken);
        // An end does not stop a header: when one statement of the body reports pmEnd, it is reset
        // and the next statement is read as well. pmBreak or the end of the script stops the loop.
        if (Processed == pmIgnore || Processed == pmEnd) {
            Processed = pmCheck;
        } else if (Processed == pmBreak) {
            Processed = pmCheck;
            break;
        } else if (!named) {
            named = true;
            ReadName(Processed, currentToken, nkNone);
            // Runs once, with the token after the name current, and may read the parameters
            // itself. An end or skip left by it or by ReadName is reset below, so the body is
            // still read.
            afterName();
            if (Processed == pmIgnore || Processed == pmEnd) Processed = pmCheck;
        }
    } while (!FEOF);
}

// Reads names until a handler reports something other than pmCheck, and leaves that mode to the
// caller. A separating comma stays current, so the definition around the list can see it as well.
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

// The state set here makes RealComma false for this comma: loops that stop at a separator run on,
// while tests with IsSymbol still see a comma.
void TDependencyExtract2::CommaMode(QStringView, QStringView& currentToken, TProcessedMode& Processed) {
    SetToken(currentToken, u",");
    FCurTokenState = tsIgnoreToken;
    Processed = pmCheck;
}

// The word comes back as a comma, so the loop around it sees punctuation where it might have seen
// a column name.
void TDependencyExtract2::HavingMode(QStringView, QStringView& currentToken, TProcessedMode&) {
    SetToken(currentToken, u",");
}

// The word comes back as "end", the token BeginMode stops on. BEGIN followed by this word
// therefore opens no block that would wait for an END of its own.
void TDependencyExtract2::TransMode(QStringView, QStringView& currentToken, TProcessedMode&) {
    SetToken(currentToken, u"end");
}

void TDependencyExtract2::IsMode(QStringView, QStringView& currentToken, TProcessedMode&) {
    if (Newest(mkFunction))
        SetToken(currentToken, u"as");
    else
        EmptyToken(currentToken);
}

// In SELECT TOP 5 WITH TIES a, the word closes the loop that WithMode has just opened. pmBreak
// ends that loop alone, so the select list goes on with a.
void TDependencyExtract2::TiesMode(QStringView, QStringView& currentToken, TProcessedMode& Processed) {
    if (!Newest(mkWith)) return;
    EmptyToken(currentToken);
    Processed = pmBreak;
}

// Ends the open SELECT. NameLoop passes pmEnd on, so clauses nested in that SELECT end with it,
// and the query after UNION is read afresh.
void TDependencyExtract2::UnionMode(QStringView, QStringView&, TProcessedMode& Processed) {
    if (Marked(mkSelect)) Processed = pmEnd;
}

// Reads the collation's name and drops it, so it is not taken for a column. The mode of that read
// is overwritten, so the expression around it goes on.
void TDependencyExtract2::CollateMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    TMark push(*this, mkCollate);
    Read(buffer, Processed, currentToken);
    Processed = pmCheck;
    EmptyToken(currentToken);
}

// Drops the label as CollateMode drops its word, but keeps the mode of the read, so an end met
// there still reaches the caller.
void TDependencyExtract2::GotoMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    TMark push(*this, mkGoto);
    Read(buffer, Processed, currentToken);
    EmptyToken(currentToken);
}

// The condition is read under mkSelect like a select list, so its names become columns and its
// brackets and aliases follow the same rules. The empty buffer means that no function name is
// waiting for a bracket.
void TDependencyExtract2::WhereMode(QStringView, QStringView& currentToken, TProcessedMode& Processed) {
    SelectMode(QString(), currentToken, Processed);
}

void TDependencyExtract2::GroupMode(QStringView, QStringView& currentToken, TProcessedMode& Processed) {
    SelectMode(QString(), currentToken, Processed);
}

void TDependencyExtract2::IfMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    // DROP ... IF EXISTS: no condition, the object's name follows.
    if (Newest(mkCreate) || Newest(mkTrigger) || Newest(mkUdt) || Newest(mkView) || Newest(mkProcedure) ||
        Newest(mkFunction)) {
        ReadRaw(currentToken);
        if (Is(currentToken, u"exists")) {
            EmptyToken(currentToken);
            return;
        }
    }
    SelectMode(buffer, currentToken, Processed);
}

// Inside OVER, also one marker deeper, ORDER BY stays in the loop that is already running;
// elsewhere it gets a column loop of its own.
void TDependencyExtract2::OrderMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    if (!MarkedWithin(mkOver, 2)) SelectMode(buffer, currentToken, Processed);
}

void TDependencyExtract2::OpenJSONMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    OpenXMLMode(buffer, currentToken, Processed);
}

// OUTPUT lists columns only in an INSERT or DELETE, including the case where the INSERT's INTO or
// FROM clause is still open. After a parameter, as in @p int OUTPUT, the newest marker is mkParams
// and the word is dropped.
void TDependencyExtract2::OutputMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    if (Newest(mkInsert) || Newest(mkDelete) || Newest(mkDeleteFrom) ||
        ((Newest(mkFrom) || Newest(mkInto)) && Marked(mkInsert)))
        SelectMode(buffer, currentToken, Processed);
    else
        EmptyToken(currentToken);
}

// FOR SYSTEM_TIME after a table, or FOR XML / JSON / BROWSE ending a query: the table read so far stays, and the
// clause's words are no names.
void TDependencyExtract2::TableForClause(QStringView& currentToken, TProcessedMode& Processed) {
    ReadRaw(currentToken);
    if (Is(currentToken, u"system_time")) {
        // AS OF x, FROM x TO y, BETWEEN x AND y, CONTAINED IN (x, y) or ALL: words and values only.
        ReadRaw(currentToken);
        if (Is(currentToken, u"as") || Is(currentToken, u"from") || Is(currentToken, u"between")) {
            for (int i = 0; i < 3 && !FEOF; ++i)
                ReadRaw(currentToken);
        } else if (Is(currentToken, u"contained")) {
            while (!FEOF && !IsSymbol(currentToken, u')'))
                ReadRaw(currentToken);
        }
        EmptyToken(currentToken); // the alias or JOIN after it reads as after the table
        return;
    }
    // The options of FOR XML or JSON run to the end of the query: its closing bracket or the statement's end.
    int depth = 0;
    // The first read here steps past XML, JSON or BROWSE itself, so those words need no place in
    // the list of options below.
    while (!FEOF) {
        ReadRaw(currentToken);
        if (IsSymbol(currentToken, u'(')) {
            ++depth;
        } else if (IsSymbol(currentToken, u')')) {
            // Only the query's own bracket may end the clause. In XML PATH(''), TYPE) the first )
            // finds depth 1 and lowers it to 0; the second finds 0 and stops with the bracket
            // current. This has to come before the test of FEndToken, which is also true for a
            // closing bracket.
            if (depth-- == 0) break;
        } else if (depth == 0 && FEndToken) {
            break;
        } else if (depth == 0 && !currentToken.isEmpty() && !IsSymbol(currentToken, u',') &&
                   !IsAny(currentToken, {u"path", u"raw", u"auto", u"explicit", u"type", u"root", u"elements",
                                         u"xsinil", u"absent", u"binary", u"base64", u"xmldata", u"xmlschema",
                                         u"include_null_values", u"without_array_wrapper"})) {
            break;
        }
    }
    // Ends the FROM loop and, since NameLoop leaves pmEnd standing, reaches the query around it as
    // well.
    Processed = pmEnd;
}

// CREATE SECURITY POLICY p ADD FILTER PREDICATE f(args) ON t [, ...] WITH (...): f is a function, t a table; the
// policy's own name is neither.
void TDependencyExtract2::SecurityPolicyMode(QStringView, QStringView& currentToken, TProcessedMode& Processed) {
    if (!Newest(mkCreate)) return;
    // A qualified name from the current token on; leaves the token after it current.
    const auto qualified = [&] {
        // Copied at once: the view may point into FPlain, which the next call of Plain can
        // overwrite, or at a token that the next read replaces.
        QString name = Plain(currentToken).toString();
        ReadRaw(currentToken);
        while (!FEOF && IsSymbol(currentToken, u'.')) {
            ReadRaw(currentToken);
            name += u'.';
            name += Plain(currentToken);
            ReadRaw(currentToken);
        }
        return name;
    };
    ReadRaw(currentToken); // POLICY
    ReadRaw(currentToken);
    // Moves past the policy's own name; the result is not recorded.
    qualified();
    // A closing bracket sets FEndToken too, but here it only closes arguments or options, so the
    // policy goes on after it. The other end tokens, such as ; and GO, stop the loop.
    while (!FEOF && !(FEndToken && !IsSymbol(currentToken, u')'))) {
        if (Is(currentToken, u"predicate")) {
            ReadRaw(currentToken);
            AddFunction(qualified());
            // Skips the arguments, nested calls included: f(a, g(b)) counts 1, 2, 1, 0 and stops
            // on the last bracket, which the read at the bottom of the loop steps over.
            for (int depth = 0; !FEOF;) {
                if (IsSymbol(currentToken, u'('))
                    ++depth;
                else if (IsSymbol(currentToken, u')') && --depth <= 0)
                    break;
                ReadRaw(currentToken);
            }
        } else if (Is(currentToken, u"on")) {
            ReadRaw(currentToken);
            AddTable(qualified());
            // qualified has already made the token after the table current. Another read would
            // lose it: in ON t WITH (STATE = ON) the WITH would be skipped, and the ON inside the
            // options would then be taken as the start of a table name.
            continue;
        } else if (Is(currentToken, u"with")) {
            while (!FEOF && !IsSymbol(currentToken, u')')) // WITH (STATE = ON): options, no table
                ReadRaw(currentToken);
        }
        ReadRaw(currentToken);
    }
    EmptyToken(currentToken);
    Processed = pmEnd;
}

// The newest marker tells the roles of FOR apart. After a table it may open FOR XML or FOR
// SYSTEM_TIME, and in a trigger it lists the events. In a synonym it is left untouched because
// SynonymMode waits for the word. Elsewhere, as in NEXT VALUE FOR, it is skipped and the loop
// reads on.
void TDependencyExtract2::ForMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    if (Newest(mkFrom) && FFromName) {
        TableForClause(currentToken, Processed);
        return;
    }
    if (Newest(mkTrigger) || Newest(mkTriggerAction) || (Newest(mkWith) && Marked(mkTrigger)))
        TriggerActionMode(buffer, currentToken, Processed);
    else if (!Newest(mkSynonym))
        Processed = pmIgnore;
}

// ON DATABASE and ON ALL SERVER name no table, so the words are emptied before OnMode's loop can
// record them; for ALL one more word is read and dropped. OnMode pushes no marker for a trigger,
// so mkTrigger is still the newest one here.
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

// Reads the row count and the token after it. In TOP 5 a the second read leaves a current, so the
// select list can still record it. An end reported there, as by the bracket of TOP (5), belongs to
// TOP alone: it is dropped and reset, or it would end the SELECT.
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

// Provides the mkCreate context; the word that follows, such as TABLE or VIEW, starts its own
// handler inside the loop. UDTMode and SecurityPolicyMode test this marker to know that they stand
// in a definition.
void TDependencyExtract2::CreateAlterMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    Processed = pmCheck;
    NameLoop(mkCreate, nkColumn, buffer, currentToken, Processed);
}

// After FETCH the word names a cursor and in a type's header a base type, so neither is read as a
// table.
void TDependencyExtract2::FromMode(QStringView, QStringView& currentToken, TProcessedMode& Processed) {
    if (Newest(mkFetch) || Newest(mkUdt)) {
        Processed = pmCheck;
        EmptyToken(currentToken);
        return;
    }
    NameLoop(mkFrom, nkTable, QString(), currentToken, Processed);
    // In DELETE t FROM u WHERE ... the end of the FROM clause must not end the DELETE. pmIgnore
    // replaces it, and DeleteMode reads on.
    if (Newest(mkDeleteFrom)) Processed = pmIgnore;
}

// Works as FromMode does. FETCH ... INTO is followed by variables, so no table is looked for
// there.
void TDependencyExtract2::IntoMode(QStringView, QStringView& currentToken, TProcessedMode& Processed) {
    if (Newest(mkFetch) || Newest(mkUdt)) {
        Processed = pmCheck;
        EmptyToken(currentToken);
        return;
    }
    NameLoop(mkInto, nkTable, QString(), currentToken, Processed);
    if (Newest(mkDeleteFrom)) Processed = pmIgnore;
}

// Directly under WITH, as in a table hint, INDEX starts no loop and the word goes back to
// WithMode.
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
    // The END that closes a CASE arrives as pmEnd and would end the SELECT around it. With
    // pmIgnore, SELECT CASE WHEN a = 1 THEN b END, c goes on to read c.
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
                // An end reported along with the target's name would stop the loop before the
                // statement's columns are read, so it is reset; only a ; may end the statement
                // here.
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
    // In a trigger's header INSERT names an event, as in AFTER INSERT, so the word is dropped and
    // no target is looked for. UpdateMode and DeleteMode do the same.
    if (Newest(mkTriggerAction)) {
        EmptyToken(currentToken);
        Processed = pmCheck;
        return;
    }
    // Newest is evaluated before TargetStatement pushes its own marker, so it still sees the one
    // set by MatchedMode.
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
    // Stands at 0 at the start, 1 after a plain FROM token and 3 once the target is read; above 1,
    // further names are columns. In DELETE t WHERE ... the t arrives at 0, is recorded as a table
    // and sets 3.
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
                // Set before ReadName, so that a FROM met from here on already sees it. A target
                // named without FROM is the form after which a FROM clause with more tables can
                // follow.
                if (counter == 0) Mark(mkDeleteFrom);
                ReadName(Processed, currentToken, nkTable);
                counter = 3;
            }
        }
    } while (!FEOF && Processed != pmEnd);
    // Does nothing if the marker was not set. It comes off here because no TMark holds it; push
    // then removes mkDelete.
    Unmark(mkDeleteFrom);
}

void TDependencyExtract2::ExecMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    if (NoName(currentToken)) return;
    if (Newest(mkWith)) {
        // In WITH EXECUTE AS OWNER this takes the AS without starting AsMode, which would report
        // pmEnd under mkWith in a routine and so end the header's options too early.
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
    // Whatever ended the call, the mode is reset and the token dropped, so the block or procedure
    // around it reads on.
    Processed = pmCheck;
    EmptyToken(currentToken);
}

void TDependencyExtract2::SetMode(QStringView, QStringView& currentToken, TProcessedMode& Processed) {
    // In an UPDATE the word separates the target from the assignments and is no statement of its
    // own, so it opens no loop here.
    if (Newest(mkUpdate)) {
        Processed = pmEnd;
        return;
    }
    {
        TMark push(*this, mkSet);
        do {
            Read(QString(), Processed, currentToken);
            if (Processed == pmCheck) {
                // Options and variables are read but not recorded. Functions in the assigned value
                // still are: under mkSet, OpenBracket passes their brackets to FunctionArguments.
                ReadName(Processed, currentToken, nkNone);
            } else if (Processed == pmIgnore) {
                Processed = pmCheck;
            } else if (Processed == pmEnd) {
                // Among the ends only a ; finishes SET; another one, such as a closing bracket, is
                // reset and the loop reads on.
                if (IsSymbol(currentToken, u';')) break;
                Processed = pmCheck;
            } else if (Processed == pmBreak) {
                break;
            }
        } while (!FEOF && !IsSymbol(currentToken, u';'));
    }
    Processed = pmIgnore;
}

// Records nothing itself. Its marker makes FromMode and IntoMode drop their words, so a cursor or
// variable does not turn up as a table.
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

// OpenBracket leaves the bracket alone under this marker, so the arguments pass through this loop,
// which takes no names from them. The reset at the end lets the clause around it read the name
// that follows the call.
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
            // In a do-while, continue goes to the condition, so the end of the script still stops
            // the loop.
            if (NoName(currentToken)) continue;
            // The first name, the linked server, goes to the tables; names after it are recorded
            // as columns.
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
    // OPTION closes a DELETE, so pmEnd is passed on there. Elsewhere the end of its bracket is
    // turned into a skip, or it would also end what stands around it.
    Processed = Marked(mkDelete) || Marked(mkDeleteFrom) ? pmEnd : pmIgnore;
}

// Takes no names in its own loop. The bracket is passed by OpenBracket to SubItem, which records
// the columns and reports pmBreak, and that stops this loop.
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
        // A copy, because the text behind buffer can change with the next read. From then on it
        // holds the token read last, that is, the possible name of a function.
        QString local = buffer.toString();
        do {
            Read(buffer, Processed, currentToken);
            if (Processed == pmCheck) {
                // OpenBracket leaves a bracket alone under mkOver, so it arrives here as a token.
                // If a token is remembered, the bracket opens that one's arguments; any other
                // token becomes the remembered one.
                if (!IsSymbol(currentToken, u'(') || local.isEmpty())
                    SetToken(local, currentToken);
                else
                    FunctionArguments(local, currentToken, Processed);
            } else if (Processed == pmIgnore || Processed == pmBreak) {
                Processed = pmCheck;
            }
        } while (!FEOF && Processed != pmEnd);
    }
    // The closing bracket of OVER must not end the select list, so both the token and the mode are
    // reset.
    EmptyToken(currentToken);
    Processed = pmCheck;
}

void TDependencyExtract2::BeginMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    {
        TMark push(*this, mkBegin);
        do {
            Read(buffer, Processed, currentToken);
            // Nothing but this word or the end of the script closes the block. Other modes are
            // reset below, so the end of one statement does not end the block.
            if (Is(currentToken, u"end")) break;
            Processed = pmCheck;
        } while (!FEOF);
    }
    // Without this, the "end" of an inner block would still be current when the outer loop tests
    // for it. In BEGIN a BEGIN b END c END, the outer block would then stop before c.
    EmptyToken(currentToken);
    Processed = pmCheck;
}

// For NEXT VALUE FOR s, this loop reads VALUE, which starts ValueMode. ForMode skips FOR there,
// and s is then read as the sequence's name.
void TDependencyExtract2::NextMode(QStringView, QStringView& currentToken, TProcessedMode& Processed) {
    NameLoop(mkNext, nkTable, QString(), currentToken, Processed, true);
}

void TDependencyExtract2::ValueMode(QStringView, QStringView& currentToken, TProcessedMode& Processed) {
    // Without NEXT directly around it, VALUE announces no sequence and is skipped.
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

// Names in a default are recorded as functions. The loop has to stop at the separating comma, or
// the name of the next column would be recorded as a function too.
void TDependencyExtract2::DefaultMode(QStringView, QStringView& currentToken, TProcessedMode& Processed) {
    NameLoop(mkDefault, nkFunction, QString(), currentToken, Processed, true);
}

void TDependencyExtract2::GeneratedMode(QStringView, QStringView& currentToken, TProcessedMode& Processed) {
    {
        TMark push(*this, mkGenerated);
        do {
            Read(QString(), Processed, currentToken);
            if (Processed == pmCheck) {
                // Words are taken in pairs: for ALWAYS AS ROW START the first round reads ALWAYS
                // and AS, the second ROW and START, where it stops. AsMode leaves AS alone under
                // this marker.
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
    // Set on every way out, so the definition around it sees a finished clause. ColumnDefinition
    // turns this end into pmCheck unless a comma is current.
    Processed = pmEnd;
}

void TDependencyExtract2::HistoryTableMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    TMark push(*this, mkHistory);
    // Steps over the token between the keyword and the table's name.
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
            // Only the first name is the history table. What follows it up to the closing bracket,
            // such as a further option after a comma, is passed over.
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
    // The loop tests only for the end of the script, so the rest of the script is read here. After
    // AS the type's name is recorded; AsMode leaves that word alone under mkSequence so that this
    // loop can see it.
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
            // The name before FOR is the synonym's own and is not read. The target after it goes
            // to the tables, whatever kind of object it is.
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
    // In these places AS ends a header part and the body follows, so pmEnd stops the loop that
    // reads the part. The case of a column within RETURNS has to come before the last test below,
    // which would otherwise take that AS for the start of a computed column.
    if (Newest(mkBlank) || Newest(mkProcedure) || Newest(mkReturns) ||
        ((Newest(mkParams) || Newest(mkWith)) && inRoutine) || ((Newest(mkColumn) || Newest(mkTable)) && inReturns) ||
        Newest(mkTriggerAction)) {
        Processed = pmEnd;
        return;
    }
    // The loops of these two look for the word themselves, so it stays current.
    if (Newest(mkSequence) || Newest(mkGenerated)) return;
    if (Newest(mkSelect) || Newest(mkFrom) || Newest(mkInto) || Newest(mkOver) || Newest(mkMerge) ||
        Newest(mkSubItem)) {
        // An alias follows. It is read raw and dropped, so that it is neither recorded nor taken
        // for a keyword.
        ReadRaw(currentToken);
        EmptyToken(currentToken);
        return;
    }
    // In a table definition, c AS a + b gives an expression instead of a type. Under other
    // markers, mkCast among them, the word is left as it is, which is how CastFunction gets to see
    // it.
    if (Newest(mkColumn)) ComputedColumn(QString(), currentToken, Processed);
}

void TDependencyExtract2::BlankMode(QStringView, QStringView& currentToken, TProcessedMode& Processed) {
    if (FFromName) return;
    Processed = pmIgnore;
    TMark push(*this, mkBlank);
    // The skipped statement is followed in a mode of its own, so its end stops this loop but does
    // not reach the caller, which gets pmIgnore.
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
    // Inside a type's size the word is part of the type and opens no call.
    if (Newest(mkDataTypeDetail)) return;
    TMark push(*this, mkSysFunction);
    FActiveSysFunc = true;
    SetToken(FSysFuncName, currentToken);
    // One read is enough for a whole call: its bracket leads to OpenBracket, and FunctionArguments
    // reads the list to its end.
    Read(QString(), Processed, currentToken);
    FActiveSysFunc = false;
}

void TDependencyExtract2::CastFunction(QStringView, QStringView& currentToken, TProcessedMode& Processed) {
    {
        TMark push(*this, mkCast);
        // Takes the opening bracket raw. Through Read it would reach OpenBracket, which under
        // mkCast reads the rest as function arguments, and the type after AS would be recorded as
        // a column.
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
                    // ReadName leaves the following token current. In CAST(a AS int) that is AS,
                    // which the next Read replaces, so it has to be noted here; int is then
                    // recorded as a data type.
                    if (Is(currentToken, u"as")) asSeen = true;
                }
            } else if (Processed == pmIgnore) {
                Processed = pmCheck;
            } else {
                break;
            }
        } while (!FEOF && Processed != pmEnd);
    }
    // The closing bracket ends the cast only, and the expression around it goes on.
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
                // A first argument that a handler has dealt with counts as read, so the names
                // after it are columns.
                firstRead = true;
            } else {
                break;
            }
        } while (!FEOF && Processed != pmEnd);
    }
    Processed = pmIgnore;
}

// In CONVERT(t, a) the type stands first, so t is recorded as a data type and a as a column.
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
        // Without a name before it, the bracket holds a derived table or a group of joins and is
        // read by SubItem. With one, it opens a function's arguments or a table's hints.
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
        // The bracket after a new function's name only ends the name. CreateFunctionMode sets
        // pmCheck again and reads the list through ParameterList.
        Processed = pmEnd;
        return;
    case mkColumn:
    case mkDeclare:
    case mkParams:
        // A bracket behind a type holds its size. Read apart, the comma in decimal(10, 2) does not
        // end the column, variable or parameter.
        DataTypeSize(buffer, currentToken, Processed);
        return;
    case mkWith:
    case mkOpenQuery:
    case mkOpenDataSource:
    case mkOption:
    case mkOver:
    case mkProcedure:
        // The loops behind these markers expect the bracket as a plain token or simply pass over
        // it.
        return;
    case mkTable:
        // The bracket that opens the column list is handed on like the comma between two columns,
        // so each column starts in the same way.
        SetToken(currentToken, u",");
        return;
    case mkForceSeek:
        EmptyToken(currentToken);
        return;
    case mkTop:
        // Reads the row count and drops it; the closing bracket is left to the second read in
        // TopMode.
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
        // In MASKED WITH (...) the word brings no names of its own and is skipped.
        Processed = pmIgnore;
        return;
    }
    static constexpr TMarker hinted[] = {mkFrom,      mkInto,    mkMerge,   mkParams, mkConstraint, mkPrimary,
                                         mkProcedure, mkTrigger, mkReturns, mkView,   mkBegin,      mkColumn};
    // Anywhere inside a table definition, or directly under one of the markers above, WITH
    // introduces hints or options, whose words are not recorded. Otherwise NameLoop reads what
    // follows for names, as for a common table expression.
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
        // Remembered for the end: only a ) that closes this bracket may be dropped. In WITH
        // without a bracket, the mode that ended the loop stays for the caller, for instance the
        // pmEnd from a routine's AS.
        bracket = IsSymbol(currentToken, u'(');
        while (Processed != pmBreak && !FEOF && Processed != pmEnd) {
            Read(buffer, Processed, currentToken);
            if (Processed == pmIgnore) Processed = pmCheck;
        }
    }
    if (bracket && IsSymbol(currentToken, u')')) {
        // The block has closed, so Newest sees the clause around WITH again. In FROM t WITH
        // (NOLOCK), u the bracket must not end the FROM loop, or u would be lost.
        if (Newest(mkFrom) || Newest(mkInto)) {
            Processed = pmCheck;
            EmptyToken(currentToken);
        } else {
            Processed = pmIgnore;
        }
    }
}

void TDependencyExtract2::FromToFunction(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    // Copied because the name is recorded only after further reads, which can change the text
    // behind buffer.
    const QString name = buffer.toString();
    Read(QString(), Processed, currentToken);
    // An end right after the bracket means a call without arguments, as in FROM f().
    if (Processed == pmEnd) {
        AddFunction(name);
        Processed = pmIgnore;
        return;
    }
    // In FROM t (NOLOCK) the bracket holds a hint, so t is no function; this is why its name is
    // not recorded before the test.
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
    // Recorded before the first read, while the view is still good. A bracket without a name
    // before it only groups an expression, and only its contents are read.
    if (!Name.isEmpty()) AddFunction(Name);
    {
        TMark push(*this, mkFunction);
        // FromToFunction has read the first argument already. For FROM f(a) that read can come
        // back with pmEnd, and reading on would take in what follows the call.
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
    // The bracket closes the call, not the clause around it, so pmEnd is not passed on.
    Processed = pmIgnore;
}

void TDependencyExtract2::SubItem(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    NameLoop(mkSubItem, nkColumn, buffer, currentToken, Processed);
    // However the loop ended, the caller gets pmBreak with an empty token. PivotMode, PrimaryKey
    // and CheckMode stop on that once their bracket is read.
    Processed = pmBreak;
    EmptyToken(currentToken);
}

void TDependencyExtract2::DataTypeSize(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    // Takes no names. The marker makes SystemFunction return at once for a word within the size.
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
            // Returns with pmEnd and the comma kept, without the reset below; ColumnDefinition
            // tests for just this pair to finish the column.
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
        // The name came back with an end although no AS follows, so one more token is read before
        // deciding whether there are parameters.
        if (!Is(currentToken, u"as") && Processed == pmEnd) {
            Processed = pmCheck;
            Read(buffer, Processed, currentToken);
        }
        if (!Is(currentToken, u"as")) ParameterList(buffer, currentToken, Processed);
        if (!Marked(mkProcBody)) {
            // Lies above mkProcedure from here on, so IfMode reads an IF in the body as a
            // condition and does not look for DROP ... IF EXISTS. Only the call that set the
            // marker removes it.
            Mark(mkProcBody);
            body = true;
        }
        Processed = pmCheck;
    });
    // By now HeaderLoop has taken mkProcedure off from beneath this marker, which Unmark allows
    // for by searching the stack.
    if (body) Unmark(mkProcBody);
}

void TDependencyExtract2::CreateFunctionMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    // In a mask's options, FUNCTION is an option's name and starts no definition.
    if (Newest(mkMasked)) {
        Processed = pmIgnore;
        return;
    }
    HeaderLoop(mkFunc, buffer, currentToken, Processed, [&] {
        Processed = pmCheck;
        // With RETURNS or AS right after the name there is no list to read. The mode is reset on
        // both sides, because neither the bracket after the name nor the end of the list may end
        // the header.
        if (!Is(currentToken, u"as") && !Is(currentToken, u"returns")) ParameterList(buffer, currentToken, Processed);
        Processed = pmCheck;
    });
}

void TDependencyExtract2::TriggerMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    // Nothing is to be done after the name: OnMode, ForMode and DatabaseMode recognise the rest of
    // the header by mkTrigger.
    HeaderLoop(mkTrigger, buffer, currentToken, Processed, [] {});
}

// TYPE opens a type's header only after CREATE, ALTER or DROP; elsewhere (a select item, an alias, a column) it is a
// name.
void TDependencyExtract2::UDTMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    if (!Newest(mkCreate)) return;
    HeaderLoop(mkUdt, buffer, currentToken, Processed, [] {});
}

void TDependencyExtract2::ViewMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    // Written out because, unlike in HeaderLoop, an end stops the loop, and a word is taken as the
    // view's own name only when it comes with pmCheck.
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
    // Reads the list of events. InsertMode, UpdateMode and DeleteMode drop their words under this
    // marker, and AsMode reports pmEnd at the AS before the body, which stops the loop.
    TMark push(*this, mkTriggerAction);
    do
        Read(buffer, Processed, currentToken);
    while (Processed != pmBreak && !FEOF && Processed != pmEnd);
}

void TDependencyExtract2::ReturnsMode(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    // In a function's options, as in WITH RETURNS NULL ON NULL INPUT, the word announces no return
    // type.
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
    // Within a FROM, ON starts a join condition, also in a trigger's body, so mkFrom is looked for
    // before the trigger and index cases. There the name after ON is the table. In other places
    // the word opens a condition only inside a table definition.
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
                // An end left by one column must not end the table, so it is reset unless the
                // closing bracket is current.
                if (!IsSymbol(currentToken, u')')) Processed = pmCheck;
            }
        }
    } while (!FEOF && Processed != pmEnd);
}

void TDependencyExtract2::DeclareFunction(QStringView, QStringView& currentToken, TProcessedMode& Processed) {
    {
        TMark push(*this, mkDeclare);
        // 0 expects the variable's name, 1 its type, 2 a value. In DECLARE @a int = x, @b date the
        // comma after x sets it back to 0, so @b is read as a name and date as its type.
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
                // Makes a bracket in the value open function arguments; under mkDeclare alone,
                // OpenBracket would read it as the size of a type.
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
            // The constraint's own name goes to the index list.
            ReadName(Processed, currentToken, nkIndex);
            if (IsSymbol(currentToken, u',') || Processed == pmEnd || FEOF) break;
        }
    }
    // A comma is kept because the column or table around it needs it to see where the definition
    // ends. Anything else is dropped, and the mode is reset so that the table is read on.
    if (!IsSymbol(currentToken, u',')) EmptyToken(currentToken);
    Processed = pmCheck;
}

void TDependencyExtract2::PrimaryKey(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    if (NoName(currentToken)) return;
    TMark push(*this, mkPrimary);
    Read(buffer, Processed, currentToken);
    // Without KEY this is not a key definition, and the word just read is left for the caller.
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
            // The key's column list is read by SubItem, which reports pmBreak. Passed on as pmEnd,
            // it tells the definition around it that the key is complete.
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
    // In WITH CHECK the word belongs to the options and opens no condition.
    if (Newest(mkWith) || NoName(currentToken)) return;
    {
        TMark push(*this, mkCheck);
        for (;;) {
            Read(QString(), Processed, currentToken);
            if (Processed == pmCheck) {
                // Plain words are passed over without recording. The names of the condition are
                // found in its bracket, which OpenBracket gives to SubItem.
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
    // AS or the closing bracket ends the list but not the routine; ProcedureMode and
    // CreateFunctionMode set pmCheck after this and read the body.
    Processed = pmIgnore;
}

void TDependencyExtract2::ColumnDefinition(QStringView buffer, QStringView& currentToken, TProcessedMode& Processed) {
    if (NoName(currentToken)) return;
    TMark push(*this, mkColumn);
    // A new column's name is a single token, so it is recorded directly; ReadName would also move
    // on to what follows it.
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
            // A comma that comes with an end finishes the column, and the mode is kept for
            // TableMode, which resets it. Other ends, as after GENERATED or PRIMARY KEY, close one
            // clause only, and the loop reads the next.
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
        // With a built-in type found, no name is left to read. The comma covers a column without a
        // type: for c AS a + b, AsMode runs ComputedColumn inside the read and can leave the comma
        // that ended it.
        if (FFoundSysType || IsSymbol(currentToken, u',')) return;
        if (Processed == pmCheck) {
            // A word that no handler took is the name of a user-defined type. A closing bracket
            // means that the table ended right after the column's name.
            if (!IsSymbol(currentToken, u')')) ReadName(Processed, currentToken, nkDataType);
            return;
        }
        if (Processed == pmIgnore || Processed == pmEnd || Processed == pmBreak) return;
        if (FEOF) return;
    }
}
