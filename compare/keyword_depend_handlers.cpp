/*
 * Handlers for the keywords and brackets of a SQL text; they record the tables, routines, data
 * types and indexes it names. A typical handler puts a mark with a mode on the shared stack, then
 * loops on Read, which may run further handlers, and gathers a dotted name from the token in FTok
 * until the construct ends. The result goes back through Processed: pmCheck leaves the token to
 * the caller, while pmContinue, pmFunction and pmTable say it is dealt with. EndFlagged stops the
 * enclosing loops one after another, so a handler that has used up the ending token clears the
 * flag, and often pops that token's mark, to let the outer loop go on. The order of marks matters,
 * because handlers ask for the newest mark and for the current mode to decide what a word means.
 */
#include "compare/keyword_depend_extract.h"

#include "core/base/text_rules.h"
#include "core/sql/sql_tokenizer.h"

#include <algorithm>
#include <array>

using namespace DependText;

namespace {

// Lets ExecMode tell a following EXEC from the first word of some other statement.
bool IsExecWord(QStringView word) {
    return Is(word, u"exec") || Is(word, u"execute");
}

// True when a nested handler has already dealt with the token, so the caller must not add it to a
// name. pmBreak is left out: the loops that stop on it test it themselves.
bool Consumed(TProcessedMode p) {
    return p == pmFunction || p == pmContinue || p == pmTable;
}

// Puts the outcome back to pmCheck so that one token's result is not taken for the next one's. The
// return value tells a gathering loop to skip the token; pmBreak stays as it is and yields false.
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
    // Each method holds one "." as its first character, so only the part from the name's last "." can match.
    const qsizetype dot = name.lastIndexOf(u'.');
    // A name without a dot is a plain call, so a function that is merely called write is still
    // recorded.
    if (dot < 0) return false;
    // For "t.col.write" the tail is ".write", which is in the list; for "dbo.f" it is ".f", which
    // is not.
    const QStringView tail = name.sliced(dot);
    for (QStringView m : methods)
        if (tail.size() == m.size() && SameWord(tail, m)) return true;
    return false;
}

} // namespace

// ---- simple handlers ----

void TDependencyExtract::IgnoreToken(QStringView, TProcessedMode& Processed) {
    Processed = pmContinue;
}

// The mark is meant for FunctionMode, which normally passes over a bracket with no name before it
// but reads the arguments when mkSystemFunc is the newest mark.
void TDependencyExtract::SystemFunction(QStringView, TProcessedMode& Processed) {
    Processed = pmContinue;
    Push(mkSystemFunc);
}

// Reports pmCheck so that the enclosing loop handles the token as a list separator and closes the
// name it is gathering.
void TDependencyExtract::CommaMode(QStringView, TProcessedMode& Processed) {
    SetTokenComma();
    Processed = pmCheck;
}

// SelectMode takes this mark off when its clause ends, and then keeps EndFlagged set so that the
// enclosing loop ends as well.
void TDependencyExtract::UnionMode(QStringView, TProcessedMode& Processed) {
    Push(mkUnion);
    Processed = pmContinue;
}

// Arms ValueNext, which ignores its own keyword unless mkNext is in the stack and removes the mark
// when it is done.
void TDependencyExtract::NextValue(QStringView, TProcessedMode& Processed) {
    Push(mkNext);
    Processed = pmContinue;
}

// The mark matters only in a table's column list, where AS ROW START and AS ROW END may follow a
// column. StartValue takes it off for START, TableMode for END.
void TDependencyExtract::RowValue(QStringView, TProcessedMode& Processed) {
    if (InStack(mkStartTable)) Push(mkRow);
    Processed = pmContinue;
}

void TDependencyExtract::StartValue(QStringView, TProcessedMode& Processed) {
    Processed = PopIfNewest(mkRow) ? pmContinue : pmCheck;
}

// The meaning of AS depends on the construct around it, so only the outcome is set here; the loop
// that called Read draws the conclusion.
void TDependencyExtract::AsMode(QStringView, TProcessedMode& Processed) {
    // ForMode reads until EndFlagged, so the AS after a trigger's event list has to raise it;
    // otherwise the trigger body would be swallowed as part of FOR.
    if (InStack(mkFor) && InStack(mkTrigger)) EndFlagged = true;
    switch (CurrentMode()) {
    case cmCreateView:
    case cmCreateProc:
    case cmCreateFunction:
    case cmCreateTrigger:
        Processed = pmContinue;
        break;
    case cmDeclare:
        // DeclareFunction takes pmBreak as the end of its list: it records the pending type and
        // returns.
        Processed = pmBreak;
        break;
    default:
        Processed = pmCheck;
        break;
    }
}

// In a join ON opens a condition, read like any expression by SelectMode. In a trigger it stands
// before the table the trigger belongs to, so FromMode reads that name.
void TDependencyExtract::OnMode(QStringView buffer, TProcessedMode& Processed) {
    if (CurrentMode() == cmJoin)
        SelectMode(buffer, Processed);
    else if (InStack(mkTrigger))
        FromMode(buffer, Processed);
    else
        Processed = pmContinue;
}

void TDependencyExtract::OrderMode(QStringView buffer, TProcessedMode& Processed) {
    // Within OPTION the word is part of a hint such as FORCE ORDER and opens no clause.
    if (CurrentMode() == cmOption)
        Processed = pmContinue;
    else
        SelectMode(buffer, Processed);
}

void TDependencyExtract::GroupMode(QStringView buffer, TProcessedMode& Processed) {
    OrderMode(buffer, Processed);
}

void TDependencyExtract::WhereMode(QStringView buffer, TProcessedMode& Processed) {
    // With no SELECT open, a WHERE in a table's column list belongs to the definition, so it goes
    // back to the loop of TableMode as an ordinary word.
    if (InStack(mkSelect) || !InStack(mkStartTable))
        SelectMode(buffer, Processed);
    else
        Processed = pmCheck;
}

// Only in UPDATE does SET start a list of expressions that may hold names. Elsewhere the token
// after it is read too and both are reported as done, so neither can become part of a name.
void TDependencyExtract::SetMode(QStringView buffer, TProcessedMode& Processed) {
    if (CurrentMode() == cmUpdate) {
        SelectMode(buffer, Processed);
        return;
    }
    Read(buffer, Processed);
    Processed = pmContinue;
}

// MATCHED BY SOURCE and MATCHED BY TARGET are taken whole and give pmContinue. With MATCHED THEN
// the read stops at THEN, which is handed to the caller with pmCheck.
void TDependencyExtract::MatchMode(QStringView buffer, TProcessedMode& Processed) {
    Read(buffer, Processed);
    if (EndFlagged || FTok.Word() != wBy) {
        Processed = pmCheck;
        return;
    }
    Read(buffer, Processed);
    Processed = !EndFlagged && (FTok.Word() == wSource || FTok.Word() == wTarget) ? pmContinue : pmCheck;
}

// ---- header handlers ----

void TDependencyExtract::CreateAlterMode(QStringView, TProcessedMode& Processed) {
    TMarkGuard push(*this, mkCreate, cmCreate);
    Read({}, Processed);
    // The word in lower case, as QString::toLower gives it: ASCII words are known by their ids.
    QString lowered;
    // Only a view, onto a literal or onto the string above, so that string must live as long as
    // this one is used. It stays empty for an unknown word, and then no header handler runs.
    QStringView first;
    if (IsAscii(FTok.Text)) {
        switch (FTok.Word()) {
        case wView:
            first = u"view";
            break;
        case wProc:
            first = u"proc";
            break;
        case wProcedure:
            first = u"procedure";
            break;
        case wFunction:
            first = u"function";
            break;
        case wTrigger:
            first = u"trigger";
            break;
        case wType:
            first = u"type";
            break;
        case wSecurity:
            first = u"security";
            break;
        default:
            break;
        }
    } else {
        lowered = FTok.Text.toString().toLower();
        first = lowered;
    }
    if (first == u"view")
        ViewMode({}, Processed);
    else if (first == u"proc" || first == u"procedure")
        ProcedureMode(first, Processed);
    else if (first == u"function")
        CreateFunctionMode(first, Processed);
    else if (first == u"trigger")
        TriggerMode(first, Processed);
    else if (first == u"type")
        UDTMode(first, Processed);
    else if (first == u"security")
        SecurityMode(first, Processed);
    // The header handlers also return pmCheck, so after one of them this loop is skipped only
    // because EndFlagged is still set or the text is over. For other objects it reads on until a
    // nested handler reports something else than pmCheck.
    while (!EndFlagged && Processed == pmCheck && !FEOF)
        Read({}, Processed);
    push.Pop();
    Processed = pmCheck;
}

// Records no name itself; whatever is found comes from the handlers that Read runs. EndFlagged
// stays set on return, so the enclosing loop sees the end as well.
void TDependencyExtract::SkipToEnd(TMarkId marker, TCurrentMode mode, TProcessedMode& Processed) {
    TMarkGuard push(*this, marker, mode);
    while (!EndFlagged) {
        Read({}, Processed);
        ResetIfConsumed(Processed);
    }
    push.Pop();
    Processed = pmCheck;
}

void TDependencyExtract::ViewMode(QStringView, TProcessedMode& Processed) {
    SkipToEnd(mkView, cmCreateView, Processed);
}

void TDependencyExtract::DropMode(QStringView, TProcessedMode& Processed) {
    SkipToEnd(mkDrop, cmDrop, Processed);
}

// Reads the header and the body in one loop, with asFound marking the border between them.
// FromMode and TargetStatement look at asFound to tell a trigger's header from its statements, so
// it must be reset before the first Read.
void TDependencyExtract::RoutineHeader(QStringView marker, bool resetTable, TProcessedMode& Processed) {
    asFound = false;
    TMarkGuard push(*this, marker, cmCreateProc);
    for (;;) {
        Read({}, Processed);
        if (FTok.Word() == wAs) asFound = true;
        // A variable before AS is the first parameter. DeclareFunction reads the list up to and
        // including AS, which reaches it as pmBreak, so this loop does not meet that AS and has to
        // set asFound itself.
        if (!asFound && userVariable) {
            DeclareFunction({}, Processed);
            asFound = true;
        }
        if (EndFlagged) {
            // A semicolon before AS does not end the routine: its mark is popped and the header
            // goes on. After AS, or at the end of the text, the end is real.
            if (asFound || FEOF || !IsNewest(mkSemicolon)) break;
            EndFlagged = false;
            Pop(mkSemicolon);
        }
        // Like ResetIfConsumed, except that pmTable is put back only if the caller asks for it:
        // ProcedureMode does, TriggerMode does not.
        if (Processed == pmFunction || Processed == pmContinue || (resetTable && Processed == pmTable))
            Processed = pmCheck;
    }
    push.Pop();
    Processed = pmCheck;
}

void TDependencyExtract::ProcedureMode(QStringView buffer, TProcessedMode& Processed) {
    RoutineHeader(buffer.isEmpty() ? QStringView(u"procedure") : buffer, true, Processed);
}

void TDependencyExtract::TriggerMode(QStringView buffer, TProcessedMode& Processed) {
    RoutineHeader(buffer.isEmpty() ? QStringView(u"trigger") : buffer, false, Processed);
}

// Differs from RoutineHeader in that a function may declare more than once before its body: the
// parameters, and then a table variable after RETURNS.
void TDependencyExtract::CreateFunctionMode(QStringView, TProcessedMode& Processed) {
    asFound = false;
    TMarkGuard push(*this, mkFunction, cmCreateProc);
    for (;;) {
        Read({}, Processed);
        // IS and BEGIN count as well, because a function body may start without AS.
        if (FTok.Word() == wAs || FTok.Word() == wIs || FTok.Word() == wBegin) asFound = true;
        if (!asFound) {
            if (userVariable) {
                DeclareFunction({}, Processed);
                // The header goes on after a declaration list, so unlike in RoutineHeader asFound
                // must stay false; the end of the list is likewise not the end of the function.
                asFound = false;
                EndFlagged = false;
            } else if (FTok.Is(u'(')) {
                // A list that opens with a bracket instead of a variable is read the same way, and
                // its closing bracket must not end the function either.
                DeclareFunction({}, Processed);
                EndFlagged = false;
            }
        }
        if (EndFlagged) {
            if (asFound || FEOF || !IsNewest(mkSemicolon)) break;
            EndFlagged = false;
            Pop(mkSemicolon);
        }
        ResetIfConsumed(Processed);
    }
    push.Pop();
    Processed = pmCheck;
}

void TDependencyExtract::SecurityMode(QStringView, TProcessedMode& Processed) {
    asFound = false;
    // SelectMode looks for mkSecurity in the stack and, when it is there, records its current item
    // as a table at a comma or at an end.
    TMarkGuard push(*this, mkSecurity, cmCreateSec);
    Read({}, Processed);
    if (FTok.Word() == wPolicy) {
        while (!EndFlagged) {
            Read({}, Processed);
            ResetIfConsumed(Processed);
        }
    }
    push.Pop();
    Processed = pmCheck;
}

// Records the base type of CREATE TYPE ... FROM. Words before FROM, the new type's own name among
// them, are read but not gathered.
void TDependencyExtract::UDTMode(QStringView, TProcessedMode& Processed) {
    TMarkGuard push(*this, mkUdt, cmCreateUDT);
    bool fromSeen = false;
    bool more = false;
    TNameText name(FScratch);
    while (!EndFlagged) {
        Read({}, Processed);
        if (EndFlagged) break;
        const bool consumed = ResetIfConsumed(Processed);
        // FromMode answers pmContinue in cmCreateUDT, so FROM arrives here as a consumed token. It
        // must be tested before the consumed check below, or gathering would not start.
        if (FTok.Word() == wFrom) {
            fromSeen = true;
            more = true;
            continue;
        }
        if (!fromSeen || consumed) continue;
        if (FTok.Is(u'.')) {
            name.Append(FTok);
            more = true;
        } else if (more) {
            // The result decides whether the next word is still taken. Once it is false, words
            // such as NOT NULL are dropped until a dot opens the name again; the other gathering
            // loops use the same pair of name and flag.
            more = AppendNamePart(name);
        }
    }
    // A table type has no FROM and records nothing here; its column types are recorded by
    // TableMode.
    if (fromSeen) AddDataType(name.View());
    push.Pop();
    Processed = pmCheck;
}

// Gathers one type name up to a comma, an end or any token that a nested handler has dealt with.
// No mark is pushed, so the nested handlers see the caller's mode.
void TDependencyExtract::UnderMode(QStringView, TProcessedMode& Processed) {
    TNameText name(FScratch);
    for (;;) {
        Read({}, Processed);
        if (FTok.Is(u',') || EndFlagged || Processed == pmBreak || Consumed(Processed)) {
            AddDataType(name.View());
            break;
        }
        if (FTok.Is(u'.')) {
            // A dot is kept only between parts: ". a . b" gives "a.b".
            if (!name.IsEmpty()) name.Append(FTok);
        } else if (FTok.Word() != wAs) {
            name.Append(FTok);
        }
    }
    // The stopping token is used up, so the caller must not see the comma a second time.
    SetTokenEmpty();
    Processed = pmCheck;
}

// Reads pairs of a name and a type and records only the types. It serves variables as well as the
// parameters of routines, and the mode it is called in tells the two apart.
void TDependencyExtract::DeclareFunction(QStringView, TProcessedMode& Processed) {
    // Must be asked before the guard is pushed, since the guard makes cmDeclare the current mode.
    const bool inProc = CurrentMode() == cmCreateProc;
    TMarkGuard push(*this, mkDeclare, cmDeclare);
    TNameThenType v(FScratch);
    // For a header that starts with a variable, the caller has already read that name. With "@a
    // int, @b dbo.t" the first word seen here is "int", which must go to the type and not to the
    // name.
    v.NameMore = !inProc;
    for (;;) {
        Read(v.Name, Processed);
        if (EndFlagged) {
            AddDataType(v.Type.View());
            if (!FEOF && !FMarks.empty()) FMarks.pop_back();
            break;
        }
        // The length in varchar(10) comes back as pmFunction and is skipped, so the type stays
        // "varchar".
        if (ResetIfConsumed(Processed)) continue;
        if (Processed == pmBreak) {
            AddDataType(v.Type.View());
            break;
        }
        if (FTok.Is(u',')) {
            AddDataType(v.Type.View());
            // Each comma starts a new pair, so "@a int, @b dbo.t" gives "int" here and "dbo.t"
            // when the list ends.
            v.Restart();
        } else if (FTok.Word() == wAs) {
        } else if (FTok.Is(u'.')) {
            v.Dot(FTok);
        } else {
            v.Word(FTok);
        }
    }
    push.Pop();
    SetTokenEmpty();
    Processed = pmCheck;
}

// ---- statement handlers ----

void TDependencyExtract::SelectMode(QStringView, TProcessedMode& Processed) {
    // READONLY and OUTPUT after a parameter open no clause. The return comes before the guard, so
    // the stack and Processed stay as they were.
    if (CurrentMode() == cmDeclare && (FTok.Word() == wReadonly || FTok.Word() == wOutput)) return;
    if (FCvtFrom == ctOracle && InStack(mkFunction)) return;
    // Several keywords lead here and each ends in its own way. The opening word must be noted now,
    // because the first Read replaces FTok.
    const bool firstOn = FTok.Word() == wOn, firstIf = FTok.Word() == wIf, firstSelect = FTok.Word() == wSelect;
    TMarkGuard push(*this, mkSelect, cmSelect);
    // Counts brackets from the start of this clause. The bracket around a subquery was opened
    // earlier, so its ")" takes the count to -1.
    int depth = 0;
    bool done = false;
    // Handed to Read as the text before the next token, so that a "(" after dbo.f reaches
    // FunctionMode with the name "dbo.f".
    TNameText item(FScratch);
    while (!FEOF) {
        Read(item, Processed);
        if (FEOF) {
            // A policy's last table is recorded also when no ";" ends the text.
            if (InStack(mkSecurity)) AddTable(item.View());
            break;
        }
        if (FTok.Is(u'(')) ++depth;
        if (FTok.Is(u')')) --depth;
        // INTO is followed by a table name, so the loop of FromMode is used for it; outside a
        // trigger header it runs there in cmJoin, since FTok is not FROM.
        if (!EndFlagged && FTok.Word() == wInto) FromMode(item.View(), Processed);
        if (EndFlagged) {
            if (InStack(mkSecurity)) {
                AddTable(item.View());
                Processed = pmCheck;
                break;
            }
            PopIfNewestToken();
            // EndFlagged stays set, so the FromMode loop around an ON condition ends too and
            // records its own table.
            if (firstOn) break;
            // A condition closed by a semicolon or END ends alone; the flag is cleared so that the
            // surrounding statements are read on.
            if ((FTok.Is(u';') || FTok.Word() == wEnd) && firstIf) {
                EndFlagged = false;
                break;
            }
            if (InStack(mkUnion)) {
                Pop(mkUnion);
                EndFlagged = true;
                break;
            }
            // A SELECT keeps its end to itself, so what surrounds a subquery goes on. Clauses such
            // as WHERE or ORDER leave the flag set and end the enclosing loop too.
            if (firstSelect) EndFlagged = false;
            // In "WHERE (a = 1) AND b = 2" a counted ")" brings depth back to 0 and the clause
            // goes on. A ")" that gives -1 closes an outer bracket and ends it, as does any other
            // end at depth 0.
            if (depth < 0 || (depth == 0 && !FTok.Is(u')'))) break;
            EndFlagged = false;
            continue;
        }
        if (Processed == pmFunction || Processed == pmTable) {
            // FunctionMode has recorded the call already. Clearing the item keeps it from growing
            // into a second name, and done drops words such as an alias until the next comma.
            item.Clear();
            done = true;
            Processed = pmCheck;
        } else if (Processed == pmContinue) {
            Processed = pmCheck;
        } else if (FTok.Is(u',')) {
            if (InStack(mkSecurity)) {
                AddTable(item.View());
                Processed = pmCheck;
                break;
            }
            item.Clear();
            done = false;
        } else if (!done && FTok.Word() != wAs && FTok.Word() != wInto) {
            // A name grows across dots only; a word after a whole name starts the next one.
            if (item.IsEmpty() || FTok.Is(u'.') || FTok.Text.startsWith(u'.') || item.View().endsWith(u'.'))
                item.Append(FTok);
            else
                item.Assign(FTok);
        }
    }
    push.Pop();
    Processed = pmCheck;
}

// Reads a list of table sources after FROM, JOIN or INTO, and also the table in a trigger header.
// Each name is recorded at a comma or at the end, unless a nested handler took that source over.
void TDependencyExtract::FromMode(QStringView, TProcessedMode& Processed) {
    const TCurrentMode mode = CurrentMode();
    // Here FROM introduces no table: after FETCH it stands before a cursor, and in CREATE TYPE
    // before the base type, which UDTMode gathers itself.
    if (mode == cmFetch || mode == cmOption || mode == cmCreateUDT) {
        Processed = pmContinue;
        return;
    }
    // After AS the trigger's body has begun, and a FROM there is an ordinary one.
    const bool trig = InStack(mkTrigger) && !asFound;
    const TMarkId marker = trig ? mkTrigger : FTok.Word() == wFrom ? mkFrom : mkJoin;
    TMarkGuard push(*this, marker, trig ? cmCreateTrigger : marker == mkFrom ? cmFrom : cmJoin);
    bool nameFlag = true;
    bool done = false;
    TNameText name(FScratch), alias(FScratch);
    for (;;) {
        Read(name, Processed);
        if (EndFlagged) {
            if (!done) AddTable(name.View());
            break;
        }
        if (FTok.Word() == wAs) {
            // In a trigger header AS starts the body and ends the name. Elsewhere it introduces an
            // alias, so later words must no longer join the table name.
            if (trig) {
                if (!done) AddTable(name.View());
                break;
            }
            nameFlag = false;
            continue;
        }
        if (Processed == pmFunction || Processed == pmTable) {
            // The source was a call or a table definition. Without done, the text in front of the
            // bracket would also be recorded as a table.
            done = true;
            Processed = pmCheck;
            continue;
        }
        if (Processed == pmContinue) {
            Processed = pmCheck;
            continue;
        }
        if (FTok.Is(u',')) {
            // With "FROM a, b" the comma records "a" and resets the state; "b" is recorded when
            // the list ends.
            if (!done) AddTable(name.View());
            name.Clear();
            alias.Clear();
            nameFlag = true;
            done = false;
            continue;
        }
        if (trig) {
            // ON ALL SERVER and ON DATABASE give a trigger's scope and name no table, so the
            // method returns without recording one.
            if (FTok.Word() == wAll) continue;
            if (FTok.Word() == wServer || FTok.Word() == wDatabase) return; // the guard pops
        }
        if (done) continue;
        if (FTok.Is(u'.')) {
            name.Append(FTok);
            nameFlag = true;
        } else if (nameFlag) {
            nameFlag = AppendNamePart(name);
        } else {
            AppendNamePart(alias);
        }
    }
    push.Pop();
    Processed = pmCheck;
}

// Shared by INSERT, UPDATE and DELETE: gathers the target up to the end of the statement and
// records it as a table. Clauses inside the statement are read by their own handlers from within
// Read.
void TDependencyExtract::TargetStatement(TMarkId marker, TCurrentMode mode, bool updateOf, TProcessedMode& Processed) {
    // The event list of a trigger header names no statement.
    if (InStack(mkTrigger) && !asFound) {
        Processed = pmContinue;
        return;
    }
    TMarkGuard push(*this, marker, mode);
    bool nameFlag = true;
    bool firstRead = true;
    TNameText name(FScratch);
    for (;;) {
        // Target names are tables, never calls: the column list after them is read without a buffer.
        Read({}, Processed);
        // In FOR UPDATE OF the word names columns of a cursor and there is no target table. The
        // test applies to the first token alone, so an "of" further on has no such effect.
        if (updateOf && firstRead && !EndFlagged && FTok.Word() == wOf) {
            Processed = pmContinue;
            return;
        }
        firstRead = false;
        if (EndFlagged) {
            AddTable(name.View());
            break;
        }
        if (ResetIfConsumed(Processed)) continue;
        // INTO closes whatever was gathered before it, and the target starts anew after it. UPDATE
        // has no such form and is left out.
        if (!updateOf && FTok.Word() == wInto) {
            AddTable(name.View());
            name.Clear();
        } else if (FTok.Is(u'.')) {
            name.Append(FTok);
            nameFlag = true;
        } else if (nameFlag) {
            nameFlag = AppendNamePart(name);
        }
    }
    push.Pop();
    Processed = pmCheck;
}

void TDependencyExtract::InsertMode(QStringView, TProcessedMode& Processed) {
    TargetStatement(mkInsert, cmInsert, false, Processed);
}

void TDependencyExtract::UpdateMode(QStringView, TProcessedMode& Processed) {
    TargetStatement(mkUpdate, cmUpdate, true, Processed);
}

void TDependencyExtract::DeleteMode(QStringView, TProcessedMode& Processed) {
    TargetStatement(mkDelete, cmDelete, false, Processed);
}

void TDependencyExtract::MergeMode(QStringView, TProcessedMode& Processed) {
    TMarkGuard push(*this, mkMerge, cmMerge);
    bool nameFlag = true;
    TNameText name(FScratch);
    for (;;) {
        Read({}, Processed);
        if (EndFlagged) {
            // The target is recorded at the end. An alias after a finished name is not added,
            // because nameFlag is false by then.
            AddTable(name.View());
            break;
        }
        if (ResetIfConsumed(Processed)) continue;
        if (FTok.Word() == wInto) continue;
        if (FTok.Is(u'.')) {
            name.Append(FTok);
            nameFlag = true;
        } else if (nameFlag) {
            nameFlag = AppendNamePart(name);
        } else if (FTok.Text.isEmpty()) {
            AddTable(name.View());
            name.Clear();
        }
    }
    push.Pop();
    Processed = pmCheck;
}

void TDependencyExtract::TruncateMode(QStringView, TProcessedMode& Processed) {
    TMarkGuard push(*this, mkTruncate, cmTruncate);
    // Passes over tokens that nested handlers have used up. TableMode answers pmCheck in
    // cmTruncate, so the loop stops with TABLE still in FTok for the test below.
    do {
        Read({}, Processed);
        if (EndFlagged) return;
    } while (ResetIfConsumed(Processed));
    if (FTok.Word() != wTable) return;
    bool more = true;
    TNameText name(FScratch);
    for (;;) {
        Read(name, Processed);
        if (EndFlagged) break;
        if (ResetIfConsumed(Processed)) continue;
        if (FTok.Is(u'.')) {
            name.Append(FTok);
            more = true;
        } else if (more) {
            more = AppendNamePart(name);
        }
    }
    AddTable(name.View());
    push.Pop();
    Processed = pmCheck;
}

// Records the routine names of one EXEC or of several in a row. The arguments are not gathered:
// the first sign that the name is complete ends the loop.
void TDependencyExtract::ExecMode(QStringView, TProcessedMode& Processed) {
    const TCurrentMode mode = CurrentMode();
    // Inside another EXEC the word is left to the running loop, which deals with "EXEC a.p1 EXEC
    // a.p2" itself through nextWord.
    if (mode == cmTableHints || mode == cmExec) return;
    TMarkGuard push(*this, mkExec, cmExec);
    TNameText name(FScratch);
    bool first = true;
    for (;;) {
        Read(name, Processed);
        // EXECUTE AS names a user, no routine.
        if (first && FTok.Word() == wAs) break;
        first = false;
        // A word after a whole name (no dot between) is the next statement's: EXEC a.p1 EXEC a.p2.
        const bool nextWord = !name.IsEmpty() && !FTok.Text.isEmpty() && !FTok.Is(u'.') &&
                              !FTok.Text.startsWith(u'.') && !name.View().endsWith(u'.');
        // In "EXEC dbo.p @x" the name has grown to "dbo.p" when the variable arrives, and that
        // closes it.
        if (EndFlagged || userVariable || (FTok.Text.isEmpty() && !name.IsEmpty()) || nextWord) {
            AddFunction(name.View());
            if (nextWord && !EndFlagged && IsExecWord(FTok.Text)) {
                name.Clear();
                // The next EXEC starts afresh, so its first word is again checked for EXECUTE AS.
                first = true;
                continue;
            }
            // The token that closed the name belongs to what follows, so the enclosing loop is
            // told that this statement is over.
            EndFlagged = true;
            Processed = pmCheck;
            break;
        }
        if (Processed == pmBreak) break;
        if (ResetIfConsumed(Processed)) continue;
        name.Append(FTok);
    }
    push.Pop();
    Processed = pmCheck;
}

void TDependencyExtract::HistoryTable(QStringView, TProcessedMode& Processed) {
    // Skips the token between the keyword and the name, the "=" in HISTORY_TABLE = dbo.h.
    Read({}, Processed);
    Processed = pmCheck;
    if (EndFlagged) return;
    bool more = true;
    TNameText name(FScratch);
    for (;;) {
        Read(name, Processed);
        if (EndFlagged || FTok.Is(u',')) {
            // A comma leads to the next option, which is no part of the table name. An end keeps
            // EndFlagged set, so the list around it closes too.
            AddTable(name.View());
            break;
        }
        if (Processed == pmFunction || Processed == pmTable) break;
        if (ResetIfConsumed(Processed)) continue;
        if (FTok.Is(u'.')) {
            name.Append(FTok);
            more = true;
        } else if (more) {
            more = AppendNamePart(name);
        }
    }
    Processed = pmCheck;
}

// WITH has three uses: TOP ... WITH TIES, a common table expression in front of a statement, and
// table hints. The current mode and asFound decide between them.
void TDependencyExtract::WithMode(QStringView, TProcessedMode& Processed) {
    const TCurrentMode mode = CurrentMode();
    // TopMode counts its own WITH, so the word has to come back to it untouched.
    if (mode == cmTop) {
        Processed = pmCheck;
        return;
    }
    // A common table expression can start only where a statement can: with no construct open, or
    // in a routine's body after AS.
    const bool cte = mode == cmNone || (asFound && (mode == cmCreateView || mode == cmCreateProc ||
                                                    mode == cmCreateFunction || mode == cmCreateTrigger));
    if (cte) {
        TMarkGuard push(*this, mkWith, cmWith);
        TNameText name(FScratch);
        for (;;) {
            // The column list after the name is no call: it is skipped, not read as one.
            Read({}, Processed);
            if (EndFlagged) break;
            if (FTok.Word() == wAs || Processed == pmFunction) {
                // Stored without quotes and in lower case, so Cte becomes "cte". A later WITH
                // replaces the value.
                WithTable = StripQuotes(name.View()).toLower();
                break;
            }
            if (FTok.Is(u'(')) {
                WithTable = StripQuotes(name.View()).toLower();
                // Reads the column list in "cte (a, b) AS" to its closing bracket. That end
                // belongs to the list alone, so its mark is popped and the flag cleared
                // afterwards.
                while (!EndFlagged)
                    NextAndDispatch({}, Processed, true);
                if (!FEOF && PopIfNewest(mkClose)) EndFlagged = false;
                break;
            }
            if (ResetIfConsumed(Processed)) continue;
            name.Append(FTok);
        }
        push.Pop();
        Processed = pmContinue;
        return;
    }
    // In cmTableHints FunctionMode records no call and ExecMode ignores its keyword, so the hints
    // do not show up as routines.
    TMarkGuard push(*this, mkWith, cmTableHints);
    bool first = true;
    for (;;) {
        Read({}, Processed);
        // Only the first token can be the bracket that opens the hint list.
        const bool skipped = first && FTok.Is(u'(');
        first = false;
        ResetIfConsumed(Processed);
        if (skipped) continue;
        if (EndFlagged) {
            // In "FROM t WITH (NOLOCK) JOIN u" the flag must be cleared at the hint's ")", or the
            // loop that reads the sources would stop there. Any other end is left standing for the
            // caller.
            if (PopIfNewest(mkClose)) EndFlagged = false;
            break;
        }
        if (FEOF) break;
    }
    push.Pop();
    SetTokenEmpty();
    Processed = pmContinue;
}

void TDependencyExtract::TopMode(QStringView, TProcessedMode& Processed) {
    Processed = pmCheck;
    TMarkGuard push(*this, mkTop, cmTop);
    // TOP takes one count, and PERCENT and WITH may come once each. A repeated one belongs to the
    // select list and ends the loop.
    int counts = 0;
    bool percent = false, with = false;
    for (;;) {
        Read({}, Processed);
        if (EndFlagged) {
            // A closing bracket here belongs to the count, so it must not end the surrounding
            // SELECT; at the end of the text the flag stays.
            PopIfNewest(mkClose);
            if (!FEOF) EndFlagged = false;
            SetTokenEmpty();
            break;
        }
        if (Processed == pmFunction) {
            if (++counts > 1) break;
            Processed = pmCheck;
            continue;
        }
        if (ResetIfConsumed(Processed)) continue;
        if (FTok.Text.isEmpty()) {
            if (++counts > 1) break;
        } else if (FTok.Word() == wPercent) {
            if (percent) break;
            percent = true;
        } else if (FTok.Word() == wWith) {
            if (with) break;
            with = true;
        } else if (FTok.Word() == wTies) {
            // WITH TIES is taken whole. Without a WITH before it, "ties" is an ordinary word, such
            // as a column, and goes to the caller.
            Processed = with ? pmContinue : pmCheck;
            break;
        } else {
            // The first other word opens the select list: in "TOP 10 a" the "a" must reach the
            // caller.
            Processed = pmCheck;
            break;
        }
    }
    push.Pop();
}

void TDependencyExtract::ForMode(QStringView, TProcessedMode& Processed) {
    // In OPTIMIZE FOR, in NEXT VALUE FOR and inside a table's column list FOR opens no clause of
    // its own, and reading to the next end would swallow what follows.
    if (CurrentMode() == cmOption || InStack(mkValue) || InStack(mkStartTable)) {
        Processed = pmContinue;
        return;
    }
    TMarkGuard push(*this, mkFor, cmFor);
    while (!EndFlagged) {
        Read({}, Processed);
        Processed = pmCheck;
    }
    push.Pop();
    Processed = pmCheck;
}

void TDependencyExtract::FetchMode(QStringView, TProcessedMode& Processed) {
    // The mode makes FromMode ignore FROM, so the cursor in FETCH NEXT FROM c is not recorded as a
    // table.
    TMarkGuard push(*this, mkFetch, cmFetch);
    while (!EndFlagged) {
        Read({}, Processed);
        Processed = pmCheck;
    }
    push.Pop();
    Processed = pmCheck;
}

void TDependencyExtract::CursorMode(QStringView, TProcessedMode& Processed) {
    TMarkGuard push(*this, mkCursor, cmCursor);
    while (!EndFlagged) {
        Read({}, Processed);
        if (ResetIfConsumed(Processed)) continue;
        // The comma stays in FTok with pmCheck, so the caller can go on with the next item of its
        // list.
        if (FTok.Is(u',')) break;
    }
    push.Pop();
    Processed = pmCheck;
}

void TDependencyExtract::BeginMode(QStringView, TProcessedMode& Processed) {
    // The mode is cmNone, so statements in the block are read as at the top level; a WITH among
    // them, for instance, opens a common table expression.
    TMarkGuard push(*this, mkBegin, cmNone);
    for (;;) {
        Read({}, Processed);
        Processed = pmCheck;
        if (EndFlagged) {
            if (FEOF) break;
            EndFlagged = false;
            if (!FMarks.empty()) {
                // Only END closes the block. In "BEGIN a; b; END" the two semicolon marks are
                // popped and reading goes on, then the mkEnd mark stops the loop. An inner
                // construct must therefore take off the mark of its own END.
                const TMarkId newest = FMarks.back().Id;
                FMarks.pop_back();
                if (newest == mkEnd) break;
            }
        }
        if (FEOF) break;
    }
    push.Pop();
    Processed = pmContinue;
}

// Pushes no mark, so names and calls inside CASE are read in the caller's mode. The gathered name
// only serves as the buffer for Read, and nothing is recorded here.
void TDependencyExtract::CaseMode(QStringView, TProcessedMode& Processed) {
    int depth = 0;
    bool more = true;
    TNameText name(FScratch);
    while (!FEOF) {
        Read(name, Processed);
        if (FTok.Is(u'(')) ++depth;
        if (FTok.Is(u')')) --depth;
        if (EndFlagged) {
            if (FEOF) break;
            // Takes off the mark of the END that closes the CASE; left in place, BeginMode would
            // take it for the end of its block.
            PopIfNewestToken();
            EndFlagged = false;
            // An end inside a bracket opened within the CASE leaves depth above 0, and reading
            // goes on.
            const bool last = depth <= 0;
            SetTokenEmpty();
            if (last) break;
            continue;
        }
        if (ResetIfConsumed(Processed)) continue;
        if (FTok.Is(u',')) {
            name.Clear();
            more = true;
        } else if (FTok.Is(u'.')) {
            name.Append(FTok);
            more = true;
        } else if (FTok.Word() == wAs) {
            more = false;
        } else if (more) {
            more = AppendNamePart(name);
        }
    }
    Processed = pmCheck;
}

// ---- bracketed constructs ----

void TDependencyExtract::FunctionMode(QStringView buffer, TProcessedMode& Processed) {
    // A bracket with no name before it is plain grouping, whose content the caller reads itself.
    // The exceptions are a type's length in a declaration and the arguments announced by
    // SystemFunction.
    if (buffer.isEmpty() && CurrentMode() != cmDeclare) {
        Processed = pmContinue;
        if (!PopIfNewest(mkSystemFunc)) return;
    }
    switch (CurrentMode()) {
    // In these modes brackets belong to a list whose own loop reads them, so the token goes back
    // with pmCheck and no call is recorded.
    case cmIndex:
    case cmForceSeek:
    case cmTable:
    case cmTableHints:
        Processed = pmCheck;
        return;
    case cmCreateProc:
    case cmCreateFunction: {
        // Pushed before DeclareFunction so that it no longer sees cmCreateProc: inside the bracket
        // the first word is a parameter's name and not yet its type.
        TMarkGuard push(*this, mkFunction, cmFunction);
        DeclareFunction(buffer, Processed);
        if (EndFlagged && !FEOF && PopIfNewest(mkClose)) EndFlagged = false;
        push.Pop();
        Processed = pmFunction;
        return;
    }
    default:
        break;
    }
    TMarkGuard push(*this, mkFunction, cmFunction);
    // A built-in type's length is no call.
    if (!buffer.isEmpty() && !IsValueMethod(buffer) && !IsBuiltInType(buffer, FCvtFrom)) AddFunction(buffer);
    bool more = true;
    TNameText arg(FScratch);
    while (!EndFlagged) {
        Read(arg, Processed);
        if (EndFlagged) break;
        if (ResetIfConsumed(Processed)) {
            // A nested call is complete, and its text must not run into the next argument.
            arg.Clear();
            continue;
        }
        if (FTok.Is(u',')) {
            arg.Clear();
            more = true;
        } else if (FTok.Is(u'.')) {
            arg.Append(FTok);
            more = true;
        } else if (more) {
            more = AppendNamePart(arg);
        } else {
            // A word after a finished name starts over, so the buffer for Read holds the name
            // directly before a bracket.
            arg.Assign(FTok);
            more = false;
        }
    }
    // In "f(g(x), y)" the inner call takes off its own ")" and clears the flag, so the outer loop
    // reads on to "y". If something else ended the loop, the flag stays set and the outer loops
    // end too.
    if (!FEOF && PopIfNewest(mkClose)) {
        EndFlagged = false;
        SetTokenEmpty();
    }
    push.Pop();
    Processed = pmFunction;
}

// In "CAST(dbo.f(x) AS dbo.t)" the operand "dbo.f" reaches FunctionMode as a call, and after AS
// "dbo.t" is gathered and recorded as a type.
void TDependencyExtract::CastFunction(QStringView, TProcessedMode& Processed) {
    TMarkGuard push(*this, mkCast, cmCast);
    NextAndDispatch({}, Processed, true);
    bool afterAs = false, opMore = true, opDone = false, typeMore = true;
    TNameText operand(FScratch), typeName(FScratch);
    if (!EndFlagged) {
        for (;;) {
            Read(afterAs ? typeName : operand, Processed);
            // Tested before ResetIfConsumed, which would lose the fact that the operand was a call
            // and needs no further parts.
            if (Processed == pmFunction) {
                opDone = true;
                Processed = pmCheck;
                if (EndFlagged) break;
                continue;
            }
            if (ResetIfConsumed(Processed)) continue;
            if (EndFlagged) break;
            if (!afterAs) {
                if (FTok.Word() == wAs) {
                    afterAs = true;
                } else if (FTok.Is(u',')) {
                    operand.Clear();
                    opMore = true;
                    opDone = false;
                } else if (!opDone && FTok.Is(u'.')) {
                    operand.Append(FTok);
                    opMore = true;
                } else if (!opDone && opMore) {
                    opMore = AppendNamePart(operand);
                }
            } else if (FTok.Is(u'.')) {
                typeName.Append(FTok);
                typeMore = true;
            } else if (typeMore) {
                typeMore = AppendNamePart(typeName);
            }
        }
    }
    AddDataType(typeName.View());
    if (EndFlagged && !FEOF && PopIfNewest(mkClose)) EndFlagged = false;
    push.Pop();
    SetTokenEmpty();
    Processed = pmContinue;
}

// The reverse order of CAST: the type comes first. In "CONVERT(varchar(10), dbo.f(x), 120)" the
// first comma switches from type to expression, and the second one clears the expression before
// the style.
void TDependencyExtract::ConvertFunction(QStringView, TProcessedMode& Processed) {
    TMarkGuard push(*this, mkConvert, cmFunction);
    NextAndDispatch({}, Processed, true);
    bool inType = true, typeMore = true, exprMore = true, exprDone = false;
    TNameText typeName(FScratch), expr(FScratch);
    if (!EndFlagged) {
        for (;;) {
            Read(inType ? typeName : expr, Processed);
            if (Processed == pmFunction) {
                // A bracket inside the type is its length and leaves the expression open.
                exprDone = !inType;
                Processed = pmCheck;
                if (EndFlagged) break;
                continue;
            }
            if (ResetIfConsumed(Processed)) continue;
            if (EndFlagged) break;
            if (inType) {
                if (FTok.Is(u',')) {
                    inType = false;
                } else if (FTok.Is(u'.')) {
                    typeName.Append(FTok);
                    typeMore = true;
                } else if (typeMore) {
                    typeMore = AppendNamePart(typeName);
                }
            } else if (FTok.Is(u',')) {
                expr.Clear();
                exprMore = true;
                exprDone = false;
            } else if (!exprDone && FTok.Is(u'.')) {
                expr.Append(FTok);
                exprMore = true;
            } else if (!exprDone && exprMore) {
                exprMore = AppendNamePart(expr);
            }
        }
    }
    AddDataType(typeName.View());
    if (EndFlagged && !FEOF && PopIfNewest(mkClose)) EndFlagged = false;
    push.Pop();
    SetTokenEmpty();
    Processed = pmContinue;
}

// Reads a bracketed list to its end without gathering names; handlers for keywords inside it still
// run, and the mode tells them where they are.
void TDependencyExtract::SkipBracketed(TMarkId marker, TCurrentMode mode, TProcessedMode& Processed) {
    TMarkGuard push(*this, marker, mode);
    NextAndDispatch({}, Processed, true);
    while (!EndFlagged) {
        Read({}, Processed);
        ResetIfConsumed(Processed);
    }
    if (!FEOF && PopIfNewest(mkClose)) EndFlagged = false;
    push.Pop();
    SetTokenEmpty();
    Processed = pmContinue;
}

void TDependencyExtract::OpenQueryMode(QStringView, TProcessedMode& Processed) {
    SkipBracketed(mkOpenQuery, cmOpenQuery, Processed);
}

void TDependencyExtract::OptionMode(QStringView, TProcessedMode& Processed) {
    SkipBracketed(mkOption, cmOption, Processed);
}

void TDependencyExtract::IndexMode(QStringView, TProcessedMode& Processed) {
    // Index names are gathered in cmWith alone; in any other mode the word goes back to the
    // caller.
    if (CurrentMode() != cmWith) {
        Processed = pmCheck;
        return;
    }
    TMarkGuard push(*this, mkIndex, cmIndex);
    TNameText text(FScratch);
    for (;;) {
        Read({}, Processed);
        if (EndFlagged) break;
        if (Processed == pmFunction) {
            AddIndex(text.View());
            text.Clear();
            Processed = pmCheck;
        } else if (ResetIfConsumed(Processed)) {
        } else if (FTok.Is(u',')) {
            AddIndex(text.View());
            text.Clear();
        } else {
            text.Append(FTok);
        }
    }
    // The last name has no comma after it, so it is recorded once the loop is over.
    AddIndex(text.View());
    if (!FEOF && PopIfNewest(mkClose)) EndFlagged = false;
    push.Pop();
    SetTokenEmpty();
    Processed = pmContinue;
}

void TDependencyExtract::ForceSeekMode(QStringView, TProcessedMode& Processed) {
    Processed = pmCheck;
    TMarkGuard seek(*this, mkForceSeek, cmForceSeek);
    Read({}, Processed);
    // FORCESEEK may stand without an index. The token already read is then the caller's, which is
    // why pmCheck is reported.
    if (!FTok.Is(u'(') || EndFlagged) {
        seek.Pop();
        Processed = pmCheck;
        return;
    }
    Processed = pmCheck;
    TMarkGuard index(*this, mkIndex, cmIndex);
    TNameText text(FScratch);
    for (;;) {
        Read({}, Processed);
        if (EndFlagged) {
            AddIndex(text.View());
            if (!FEOF && PopIfNewest(mkClose)) EndFlagged = false;
            break;
        }
        if (Processed == pmFunction) {
            // A bracket after the index name holds its columns, so the name is complete at that
            // point and is recorded.
            AddIndex(text.View());
            text.Clear();
            Processed = pmCheck;
        } else if (Processed == pmContinue) {
            Processed = pmCheck;
        } else {
            text.Append(FTok);
        }
    }
    // Must be asked before the two pops, which remove the mode it tests. The inner mark goes
    // first, then the outer one.
    const bool inIndex = CurrentMode() == cmIndex;
    index.Pop();
    seek.Pop();
    Processed = inIndex ? pmContinue : pmCheck;
}

void TDependencyExtract::TableMode(QStringView, TProcessedMode& Processed) {
    // TruncateMode waits for the word TABLE itself, so it is handed back and no column list is
    // expected.
    if (CurrentMode() == cmTruncate) {
        Processed = pmCheck;
        return;
    }
    // Reads a table definition and records the type of each column. The first bracket gets
    // mkStartTable, inner ones get mkOpen, and this lets the end of the table be told from the end
    // of an inner bracket.
    TMarkGuard push(*this, mkTable, cmTable);
    TNameThenType c(FScratch);
    for (;;) {
        Read(c.Name, Processed);
        if (EndFlagged) {
            if (FEOF) break;
            // The END in AS ROW END closes no block. RowValue has left mkRow, so both marks are
            // taken off and the column list goes on.
            if (InStack(mkRow) && IsNewest(mkEnd)) {
                Pop(mkEnd);
                Pop(mkRow);
            } else if (PopNestedBracket()) {
            } else if (InStack(mkStartTable) && IsNewest(mkClose)) {
                Pop(mkClose);
                Pop(mkStartTable);
                // In "(a int, b dbo.t)" the comma has recorded "int"; the last column has no
                // comma, so "dbo.t" is recorded at the closing bracket.
                AddDataType(c.Type.View());
                EndFlagged = false;
                break;
            } else {
                AddDataType(c.Type.View());
            }
            EndFlagged = false;
            continue;
        }
        if (Processed == pmBreak) {
            AddDataType(c.Type.View());
            break;
        }
        if (Consumed(Processed)) {
            if (FTok.Is(u'(')) {
                // The table's own bracket opens its column list even when a handler saw it first.
                if (!InStack(mkStartTable)) {
                    c.Restart();
                    Push(mkStartTable, cmTable);
                } else {
                    Push(mkOpen);
                }
                Processed = pmContinue;
            } else {
                c.Name.Assign(FTok);
                Processed = pmCheck;
            }
            continue;
        }
        if (FTok.Is(u'(')) {
            if (!InStack(mkStartTable)) {
                c.Restart();
                Push(mkStartTable, cmTable);
            } else {
                Push(mkOpen);
            }
        } else if (FTok.Is(u',')) {
            AddDataType(c.Type.View());
            c.Restart();
        } else if (FTok.Word() == wAs) {
        } else if (FTok.Is(u'.')) {
            c.Dot(FTok);
        } else {
            c.Word(FTok);
        }
    }
    push.Pop();
    SetTokenEmpty();
    // Tells FromMode and SelectMode that this item was a table definition, so they record no name
    // for it.
    Processed = pmTable;
}

void TDependencyExtract::ValueNext(QStringView, TProcessedMode& Processed) {
    // VALUE matters only after NEXT, as in NEXT VALUE FOR.
    if (!InStack(mkNext)) {
        Processed = pmContinue;
        return;
    }
    // While mkValue is in the stack ForMode passes over FOR with pmContinue, so the sequence name
    // can be gathered here; it is recorded through AddTable.
    TMarkGuard push(*this, mkValue, cmNone);
    bool done = false, more = true;
    TNameText name(FScratch);
    for (;;) {
        Read({}, Processed);
        if (EndFlagged) {
            if (!done) AddTable(name.View());
            break;
        }
        if (Processed == pmFunction || Processed == pmTable) {
            done = true;
            Processed = pmCheck;
            continue;
        }
        if (ResetIfConsumed(Processed)) continue;
        if (FTok.Is(u',')) {
            if (!done) AddTable(name.View());
            break;
        }
        if (done) continue;
        if (FTok.Is(u'.')) {
            name.Append(FTok);
            more = true;
        } else if (more) {
            more = AppendNamePart(name);
        }
    }
    push.Pop();
    // Lies below mkValue, so it goes after the guard's pop. Left in the stack, it would make any
    // later VALUE look like NEXT VALUE.
    Pop(mkNext);
    Processed = pmCheck;
}
