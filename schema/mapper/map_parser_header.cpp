/*
 * Rewrites the script of a database object token by token, mapping, adding or dropping the owner
 * in front of names and removing clauses the target does not take. ProcessObject holds back one
 * word until the next token shows whether it was an owner, while ProcessObjectV2 collects a whole
 * dotted name before deciding. RemoveFuncProcFeatures strips options of newer SQL Server levels
 * from procedures and functions. Each of them runs between BeginRun and EndRun and builds its
 * result in ProcessedScript, so two runs on one parser must not overlap.
 */
#include "schema/mapper/map_parser.h"

#include "core/base/errors.h"
#include "core/sql/sql_tokenizer.h"

using namespace Qt::StringLiterals;

namespace {

bool IsOneOf(const QString& word, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (word.compare(QLatin1StringView(w), Qt::CaseInsensitive) == 0) return true;
    return false;
}

QChar OpenQuote(TCvtType lang) {
    return lang == ctSqlSvr ? u'[' : lang == ctMySQL ? u'`' : u'"';
}
QChar CloseQuote(TCvtType lang) {
    return lang == ctSqlSvr ? u']' : lang == ctMySQL ? u'`' : u'"';
}

bool InQuotes(const QString& s, QChar open, QChar close) {
    // The length test matters where both quotes are the same character: a lone " both starts and
    // ends with it but encloses nothing.
    return s.size() >= 2 && s.startsWith(open) && s.endsWith(close);
}

// Removes one pair of the language's own quotes or of double quotes. Doubled quotes inside stay
// doubled, so [a]]b] gives a]]b.
QString Unquoted(const QString& s, TCvtType lang) {
    if (InQuotes(s, OpenQuote(lang), CloseQuote(lang)) || InQuotes(s, u'"', u'"')) return s.mid(1, s.size() - 2);
    return s;
}

// SQL Server object kinds after CREATE; true in the pair marks kinds whose names live in a schema.
const std::pair<const char*, bool> kObjectKinds[] = {
    {"AGGREGATE", true},
    {"APPLICATION ROLE", false},
    {"ASSEMBLY", false},
    {"ASYMMETRIC KEY", false},
    {"AVAILABILITY GROUP", false},
    {"BROKER PRIORITY", false},
    {"CERTIFICATE", false},
    {"COLUMNSTORE INDEX", false},
    {"COLUMN ENCRYPTION KEY", false},
    {"COLUMN MASTER KEY", false},
    {"CONTRACT", false},
    {"CREDENTIAL", false},
    {"CRYPTOGRAPHIC PROVIDER", false},
    {"DATABASE", false},
    {"DATABASE AUDIT SPECIFICATION", false},
    {"DATABASE ENCRYPTION KEY", false},
    {"DATABASE SCOPED CREDENTIAL", false},
    {"DEFAULT", true},
    {"ENDPOINT", false},
    {"EVENT NOTIFICATION", false},
    {"EVENT SESSION", false},
    {"EXTERNAL DATA SOURCE", false},
    {"EXTERNAL LIBRARY", false},
    {"EXTERNAL FILE FORMAT", false},
    {"EXTERNAL RESOURCE POOL", false},
    {"EXTERNAL TABLE", true},
    {"FULLTEXT CATALOG", false},
    {"FULLTEXT INDEX", false},
    {"FULLTEXT STOPLIST", false},
    {"FUNCTION", true},
    {"INDEX", false},
    {"LOGIN", false},
    {"MASTER KEY", false},
    {"MESSAGE TYPE", false},
    {"PARTITION FUNCTION", false},
    {"PARTITION SCHEME", false},
    {"PROCEDURE", true},
    {"PROC", true},
    {"QUEUE", false},
    {"REMOTE SERVICE BINDING", false},
    {"RESOURCE POOL", false},
    {"ROLE", false},
    {"ROUTE", false},
    {"RULE", true},
    {"SCHEMA", false},
    {"SEARCH PROPERTY LIST", false},
    {"SECURITY POLICY", false},
    {"SELECTIVE XML INDEX", false},
    {"SEQUENCE", true},
    {"SERVER AUDIT", false},
    {"SERVER AUDIT SPECIFICATION", false},
    {"SERVER ROLE", false},
    {"SERVICE", false},
    {"SPATIAL INDEX", false},
    {"STATISTICS", false},
    {"SYMMETRIC KEY", false},
    {"SYNONYM", true},
    {"TABLE", true},
    {"TRIGGER", true},
    {"TYPE", true},
    {"USER", false},
    {"VIEW", true},
    {"WORKLOAD GROUP", false},
    {"XML INDEX", false},
    {"XML SCHEMA COLLECTION", true},
};

} // namespace

// Copies the script while applying the owner rules, and reports through HasCreate whether it has
// both a CREATE header and a body. The flags beforeCreate, inBody and triggerSeen track the
// position, because header names are treated differently from names in the body.
bool TMapParser::ProcessObject(TCvtType LangFrom, bool QuoteIdentifier, const QString& Script, TMapName* MapNames,
                               bool IgnoreOwner, bool IgnoreAll, QString ExpectedOwner, QString ExpectedName,
                               const QStringList* ASchemaList, int StripElements, bool& HasCreate,
                               QString ExpectedTableName, bool IncObjType) {
    HasCreate = false;
    try {
        if (LangFrom == ctOracle) {
            // Oracle names are compared below without their double quotes, so the expected names
            // must lose theirs too.
            ExpectedTableName.remove(u'"');
            ExpectedName.remove(u'"');
        }
        PopOffAll(QString());
        BeginRun(Script, LangFrom, QuoteIdentifier);
        const QChar open = OpenQuote(LangFrom), close = CloseQuote(LangFrom);
        const bool hasMap = MapNames && MapNames->Count() > 0;
        // A word waits here until the next token: a dot makes it an owner and sends it to
        // qualifier, anything else writes it unchanged.
        QString pending;
        QString previous;
        bool beforeCreate = true, inBody = false, triggerSeen = false, triggerTableDone = false, nameMode = false;
        bool createFound = false;
        QString collected;
        auto nice = [&] { return LangFrom == ctMySQL && NiceMySQL; };
        auto quoteName = [&](const QString& n) { return QString(open) + n + close; };
        // Writes owner o (as written) with its dot by the owner rules.
        auto qualifier = [&](const QString& o, bool triggerTable) {
            const QString u = Unquoted(o, LangFrom);
            // With IgnoreOwner, the owner survives only if IgnoreAll is off and it is outside the
            // given list or already in the body. With dbo in the list, dbo.T in the header becomes
            // T and sales.T stays.
            if (IgnoreOwner) {
                // The owner is lowered before a case-sensitive search, so the list has to hold
                // lower-case names.
                const bool inList = ASchemaList && ASchemaList->contains(u.toLower());
                if (!IgnoreAll && ((ASchemaList && !inList) || inBody)) Write(o + u'.');
                return;
            }
            if (hasMap) {
                bool any = false;
                // Every matching pair writes its target, so a source name needs to be unique in
                // the map.
                for (int i = 0; i < MapNames->Count(); ++i) {
                    const TMapNameItem* pair = MapNames->GetItem(i);
                    if (pair->SrcName.compare(u, Qt::CaseInsensitive) != 0) continue;
                    any = true;
                    const QString t = pair->TgtName;
                    // The new owner takes over the quoting of the old one unless a force flag
                    // decides. An unquoted owner gets quotes only if the mapped name has a blank
                    // inside.
                    if (InQuotes(o, open, close) || ForceBrackets)
                        Write(quoteName(t) + u'.');
                    else if (InQuotes(o, u'"', u'"') || ForceQuote)
                        Write(u'"' + t + u"\"."_s);
                    else
                        Write((t.trimmed().contains(u' ') ? quoteName(t) : t) + u'.');
                }
                if (!any) Write(o + u'.');
                return;
            }
            // In MySQL an owner equal to the expected one is redundant, so it is left out together
            // with its dot.
            if (LangFrom == ctMySQL && !ExpectedOwner.isEmpty() &&
                u.compare(Unquoted(ExpectedOwner, LangFrom), Qt::CaseInsensitive) == 0)
                return;
            Write((triggerTable && !InQuotes(o, open, close) ? quoteName(o) : o) + u'.');
        };
        auto flushPending = [&] {
            Write(pending);
            pending.clear();
        };
        auto endName = [&] {
            Write(collected);
            collected.clear();
            nameMode = false;
        };
        // The table of a SQL Server trigger, after ON.
        auto triggerTable = [&] {
            // The name is held in word and the blanks after it in trail, because only the next
            // token tells whether word is the owner or the table. With ExpectedOwner dbo, ON T
            // AFTER gives ON [dbo].[T] AFTER.
            QString word, trail;
            bool ownerWritten = false;
            auto writeTable = [&] {
                if (word.isEmpty()) return;
                // The expected owner is added only if the script named none. It may arrive with
                // brackets, which are removed so that quoteName does not double them.
                if (!ownerWritten && !ExpectedOwner.isEmpty()) {
                    QString owner = ExpectedOwner;
                    owner.remove(u'[').remove(u']');
                    Write(quoteName(owner) + u'.');
                }
                Write((!trail.isEmpty() && !InQuotes(word, open, close) ? quoteName(word) : word) + trail);
                word.clear();
                trail.clear();
            };
            for (;;) {
                const int k = ProcessToken(FValue);
                if (k == tkEnd) {
                    writeTable();
                    return;
                }
                if (IsSpaceOrComment(k)) {
                    if (word.isEmpty())
                        Write(FValue);
                    else
                        trail += FValue;
                    continue;
                }
                if (k == '.' && !word.isEmpty()) {
                    // Quoting the owner first makes qualifier see a bracketed name, so a mapped
                    // owner is bracketed as well.
                    qualifier(InQuotes(word, open, close) ? word : quoteName(word), true);
                    // Set even if qualifier dropped the owner, so that the expected owner is not
                    // put in its place.
                    ownerWritten = true;
                    word.clear();
                    trail.clear();
                    continue;
                }
                // ON DATABASE and ON ALL SERVER name a scope and no table, so they get neither
                // owner nor brackets.
                if ((k == tkWord || k == tkQuoted) && word.isEmpty() && !ownerWritten &&
                    IsOneOf(FValue, {"database", "all"})) {
                    Write(FValue);
                    return;
                }
                // These words begin the next clause of the trigger and cannot be the table.
                if ((k == tkWord || k == tkQuoted) && word.isEmpty() &&
                    !IsOneOf(FValue, {"after", "for", "instead", "with", "not", "as"})) {
                    word = FValue;
                    continue;
                }
                writeTable();
                // The token after the table belongs to the main loop, which still has to apply its
                // own rules to it.
                PutBack();
                return;
            }
        };
        for (;;) {
            const int kind = ProcessToken(FValue);
            if (kind == tkEnd) {
                if (nameMode) endName();
                flushPending();
                FEnd = true;
                break;
            }
            const QString v = FValue;
            const bool plain = IsLiteralToken(kind) || kind == tkVariable || IsSpaceOrComment(kind) || kind == '(' ||
                               kind == ')' || kind == '+' || kind == ',' || kind == '-' || kind == '/' || kind == ':' ||
                               kind == ';' || kind == '=';
            if (plain) {
                // Open parentheses are recorded so that later checks can tell an AS inside a
                // parameter list from the one that starts the body.
                if (kind == '(') PopOn(u"("_s, cmNone, 0);
                if (kind == ')') PopOff(u"("_s);
                if (nameMode) {
                    if (kind == '(') {
                        endName();
                        Write(v);
                    } else {
                        collected += v;
                    }
                } else {
                    flushPending();
                    Write(v);
                    // Breaks the line after commas of the outer list only; those inside
                    // parentheses stay on one line.
                    if (kind == ',' && nice() && !InPopList(u"("_s, false)) Write(u"\r\n"_s);
                }
                // Comments and single blanks do not count as the previous token, so a name after a
                // dot and a blank is still seen as qualified.
                if (!(kind == tkSpace && (v == u" " || v == u"\r" || v == u"\n")) && kind != tkLineComment &&
                    kind != tkBlockComment)
                    previous = v;
                continue;
            }
            if (kind == '.') {
                // The word after a dot in the header is the object's own name. This mode writes it
                // directly, so it does not pass through the rule that adds the expected owner.
                if (!beforeCreate && !inBody && !(triggerSeen && triggerTableDone) && !ExpectedName.isEmpty())
                    nameMode = true;
                // With no word held back the dot has no owner in front of it, as with the second
                // dot in a..b, and is copied.
                if (pending.isEmpty()) {
                    Write(v);
                } else {
                    const QString owner = pending;
                    pending.clear();
                    qualifier(owner, false);
                }
                previous = v;
                continue;
            }
            // words and other tokens
            if (IsWord(kind, v, "create") && PopCount() == 0) {
                beforeCreate = false;
                createFound = true;
            }
            // Oracle source text may begin with the object kind and no CREATE, so the kind word
            // counts as the start. The branch leaves before PopOn, so in PACKAGE BODY the second
            // word still meets the same stack as the first.
            if (LangFrom == ctOracle && PopCount() == 0 && kind == tkWord &&
                QStringLiteral("JAVA,FUNCTION,PACKAGE,PROCEDURE,TRIGGER,TYPE,BODY,").contains(v.toUpper() + u',')) {
                flushPending();
                // Without IncObjType the kind is left out of the result.
                if (IncObjType) Write(v);
                beforeCreate = false;
                createFound = true;
                previous = v;
                continue;
            }
            if (IsOneOf(v, {"declare", "authid", "begin"})) inBody = true;
            if (IsWord(kind, v, "trigger")) triggerSeen = true;
            if (IsWord(kind, v, "as") || IsWord(kind, v, "is")) {
                // An AS inside parentheses, as in a parameter written @p AS int, does not start
                // the body.
                if (!InPopList(u"("_s, false)) inBody = true;
                if (nameMode) endName();
            }
            if (IsWord(kind, v, "replication") && !beforeCreate && !inBody && (StripElements & 1)) {
                previous = v;
                continue;
            }
            if (nameMode && IsWord(kind, v, "with")) endName();
            // Only the first ON of a trigger's header names its table; triggerTableDone and inBody
            // keep later ones, such as those in joins, away from this branch.
            if (LangFrom == ctSqlSvr && IsWord(kind, v, "on") && !inBody && triggerSeen && !triggerTableDone) {
                flushPending();
                Write(v);
                triggerTableDone = true;
                triggerTable();
                previous = v;
                continue;
            }
            if (!inBody && kind == tkWord) PopOn(v, cmNone, 0);
            if (nameMode) {
                // Replaces the blanks gathered since the dot, so dbo. T is written as dbo.T.
                collected = v;
                endName();
                previous = v;
                continue;
            }
            // A name after a dot already has an owner, and one after END only repeats the name of
            // the block, so neither gets the expected owner.
            const bool afterQualifier = previous.compare(u"end"_s, Qt::CaseInsensitive) == 0 || previous == u".";
            if (!ExpectedOwner.isEmpty() && !inBody && !afterQualifier && !beforeCreate) {
                const QString bare = LangFrom == ctOracle ? QString(v).remove(u'"') : Unquoted(v, LangFrom);
                const bool isName = !ExpectedName.isEmpty() && bare.compare(ExpectedName, Qt::CaseInsensitive) == 0;
                const bool isOracleExtra =
                    LangFrom == ctOracle &&
                    (IsWord(kind, v, "schema") ||
                     (!ExpectedTableName.isEmpty() && bare.compare(ExpectedTableName, Qt::CaseInsensitive) == 0));
                // With owner hr and name P, CREATE PROCEDURE P becomes CREATE PROCEDURE hr.P. In
                // Oracle the trigger's table and the word SCHEMA, as in ON SCHEMA, take the owner
                // too.
                if (isName || isOracleExtra) {
                    Write(pending + ExpectedOwner + u'.' + v);
                    pending.clear();
                    previous = v;
                    continue;
                }
            }
            if (nice() && IsOneOf(v, {"from", "where", "order", "group", "having", "union", "except", "intersect",
                                      "compute", "option", "go"}))
                pending += u"\r\n"_s;
            pending += v;
            previous = v;
        }
        // A script with CREATE but no body, such as a plain CREATE TABLE, leaves this false.
        HasCreate = createFound && inBody;
        EndRun();
        return true;
    } catch (const EZelvoError& e) {
        EndRun();
        throw EZelvoError(e.Message());
    }
}

// Collects each dotted name completely and writes it in flushName, which applies the owner rules
// to its last but one part. CREATE opens the header, the following words give the object kind, and
// the header's AS starts the body.
bool TMapParser::ProcessObjectV2(TCvtType LangFrom, bool QuoteIdentifier, const QString& Script, TMapName* MapNames,
                                 bool IgnoreOwner, bool IgnoreAll, QString ExpectedOwner, QString ExpectedName,
                                 const QStringList* ASchemaList, int StripElements, bool& HasCreate,
                                 QString ExpectedTableName, bool IncObjType, bool ForceDBO) {
    Q_UNUSED(ExpectedName);
    Q_UNUSED(ExpectedTableName);
    Q_UNUSED(IncObjType);
    HasCreate = false;
    try {
        ExpectedOwner = ExpectedOwner.trimmed();
        if (ExpectedOwner.size() > 2 && (InQuotes(ExpectedOwner, u'[', u']') || InQuotes(ExpectedOwner, u'"', u'"')))
            ExpectedOwner = ExpectedOwner.mid(1, ExpectedOwner.size() - 2);
        // IgnoreAll works only together with IgnoreOwner and a filled list. This also guards
        // flushName, which uses ASchemaList without a check once IgnoreAll is set.
        IgnoreAll = IgnoreAll && IgnoreOwner && ASchemaList && !ASchemaList->isEmpty();
        {
            // Blanks and line breaks are removed so that ON ALL SERVER is found however it is
            // spaced. Triggers on a database or server belong to no schema, so they must not get a
            // dbo prefix.
            QString flat = Script.toUpper();
            flat.remove(u' ').remove(u'\r').remove(u'\n').remove(u'\t');
            if (flat.contains(u"TRIGGER"_s) &&
                (flat.contains(u"ONDATABASE"_s) || flat.contains(u"ONALLSERVER"_s) || flat.contains(u"ONSERVER"_s)))
                ForceDBO = false;
        }
        PopOffAll(QString());
        BeginRun(Script, LangFrom, QuoteIdentifier);
        const QChar open = OpenQuote(LangFrom), close = CloseQuote(LangFrom);
        const bool hasMap = MapNames && MapNames->Count() > 0;
        // Holds the finished parts of the current name, while partText is the part being read. The
        // name db.dbo.T ends up as three parts, with the owner at index n - 2.
        QStringList parts;
        QString partText;
        bool afterDot = false;
        bool createSeen = false, inHeader = false, bodyReached = false, dboDone = false, stripped = false;
        bool executeSeen = false;
        QStringList kindWords; // words after CREATE while the object kind is read
        bool kindOpen = false, schemaKind = false, expectName = false;
        // Gives the owner the brackets or quotes of the source language when the map has a target
        // for it, and returns it as written otherwise.
        auto mapOwner = [&](const QString& owner) {
            const QString u = Unquoted(owner, LangFrom);
            if (hasMap)
                for (int i = 0; i < MapNames->Count(); ++i)
                    if (MapNames->GetItem(i)->SrcName.compare(u, Qt::CaseInsensitive) == 0)
                        return QString(open) + MapNames->GetItem(i)->TgtName + close;
            return owner;
        };
        auto flushName = [&] {
            // A name ending in a dot gets an empty last part, so that the join below writes the
            // dot again.
            if (!partText.isEmpty() || afterDot) parts.append(partText);
            partText.clear();
            afterDot = false;
            // Blanks also lead here with nothing collected. Returning now keeps expectName set
            // until a real name arrives.
            if (parts.isEmpty()) return;
            const int n = int(parts.size());
            QString out;
            // Removes only the schema and keeps what stands before it: with dbo in the list,
            // db.dbo.T becomes db.T.
            if (n >= 2 && IgnoreAll && ASchemaList->contains(Unquoted(parts[n - 2], LangFrom), Qt::CaseInsensitive)) {
                QStringList rest = parts;
                rest.removeAt(n - 2);
                out = rest.join(u'.');
            } else if (n >= 2 && (!IgnoreOwner || inHeader)) {
                // In the header owners are mapped and kept even with IgnoreOwner, unless the
                // branch above has removed them.
                QStringList mapped = parts;
                mapped[n - 2] = mapOwner(parts[n - 2]);
                out = mapped.join(u'.');
            } else if (n >= 2) {
                // Outside the header IgnoreOwner leaves the last part alone, so db.dbo.T becomes
                // T.
                out = parts.last();
            } else {
                out = parts.first();
            }
            // Only the created object itself is prefixed, and only if it has no owner and its kind
            // lives in a schema: CREATE TABLE T becomes CREATE TABLE [dbo].T.
            if (expectName && schemaKind && ForceDBO && !dboDone && n == 1) {
                out = u"[dbo]."_s + out;
                dboDone = true;
            }
            if (expectName) expectName = false;
            Write(out);
            parts.clear();
        };
        for (;;) {
            const int kind = ProcessToken(FValue);
            if (kind == tkEnd) {
                flushName();
                break;
            }
            const QString v = FValue;
            // A star counts as a name part only behind a dot, as in t.*; elsewhere it is
            // multiplication or a plain select list.
            const bool nameToken =
                kind == tkWord || kind == tkVariable || kind == tkQuoted || (kind == '*' && afterDot);
            if (nameToken && !(kindOpen && kind == tkWord)) {
                if (!partText.isEmpty()) flushName(); // two names side by side
                partText = v;
                afterDot = false;
                if (parts.size() >= 6) flushName();
                // header words
                if (kind == tkWord && !bodyReached) {
                    // Only the first CREATE opens a header; a later one, for example for a
                    // temporary table in a body, is an ordinary word.
                    if (IsWord(kind, v, "create") && !createSeen) {
                        createSeen = inHeader = kindOpen = true;
                        kindWords.clear();
                        flushName();
                        continue;
                    }
                    // The next AS then belongs to EXECUTE AS and must not end the header.
                    if (IsWord(kind, v, "execute")) executeSeen = true;
                    if (IsWord(kind, v, "as") && inHeader) {
                        if (executeSeen) {
                            executeSeen = false;
                        } else {
                            // the header ends at its AS
                            partText.clear();
                            // Nothing of the body has been written yet, so the search in
                            // ProcessedScript can touch only the text up to this AS.
                            if (StripElements == 1 && !stripped) {
                                // The longer clause has to go first, because removing FOR
                                // REPLICATION from it would leave a stray NOT.
                                for (const QString& clause : {u"NOT FOR REPLICATION"_s, u"FOR REPLICATION"_s}) {
                                    const qsizetype at = ProcessedScript.indexOf(clause, 0, Qt::CaseInsensitive);
                                    if (at >= 0) ProcessedScript.remove(at, clause.size());
                                }
                                stripped = true;
                            }
                            // AS was stored as partText like any other word; that copy was cleared
                            // above, so it is written once, after the clauses are gone.
                            Write(v);
                            inHeader = false;
                            bodyReached = true;
                            continue;
                        }
                    }
                }
                continue;
            }
            if (kindOpen && kind == tkWord) {
                // the object kind after CREATE: the longest entry of the list that these words spell
                Write(v);
                // These words may stand before the kind, as in CREATE OR ALTER VIEW or CREATE
                // UNIQUE CLUSTERED INDEX, and are not part of it.
                if (kindWords.isEmpty() && IsOneOf(v, {"or", "alter", "unique", "clustered", "nonclustered"})) continue;
                kindWords.append(v.toUpper());
                const QString phrase = kindWords.join(u' ');
                bool longer = false, exact = false, marked = false;
                for (const auto& [text, inSchema] : kObjectKinds) {
                    const QString k = QString::fromLatin1(text);
                    if (k == phrase) {
                        exact = true;
                        marked = inSchema;
                    } else if (k.startsWith(phrase + u' ')) {
                        longer = true;
                    }
                }
                if (exact) {
                    schemaKind = marked;
                    expectName = true;
                }
                // Reading goes on while a longer kind is possible: after SERVER AUDIT the next
                // word may still be SPECIFICATION. For kinds that live in a schema no longer entry
                // exists, so the word after them is read as the name.
                if (!longer) kindOpen = false;
                continue;
            }
            if (kind == '.') {
                // An empty part is stored too, so a name such as db..T keeps both dots.
                parts.append(partText);
                partText.clear();
                afterDot = true;
                if (parts.size() >= 7) flushName();
                continue;
            }
            // A blank behind a dot does not end the name. It is written at once, ahead of the
            // name, so dbo. T gives a blank followed by dbo.T.
            if (!IsSpaceOrComment(kind) || !afterDot) flushName();
            Write(v);
        }
        HasCreate = createSeen && bodyReached;
        EndRun();
        return true;
    } catch (const EZelvoError& e) {
        EndRun();
        throw EZelvoError(e.Message());
    }
}

// Removes header options and ATOMIC blocks that belong to newer SQL Server levels. The text up to
// the header's AS and the text after it follow different rules, with beforeAs as the switch.
QString TMapParser::RemoveFuncProcFeatures(const QString& Script, TObjStyle ObjStyle, TSQLServerVersion FromLevel,
                                           TSQLServerVersion ToLevel) {
    Q_UNUSED(ToLevel);
    try {
        BeginRun(Script, ctSqlSvr, false);
        const bool newer = FromLevel >= sv14;
        const bool proc = ObjStyle == osProc;
        bool beforeAs = true;
        // While set, the text from a procedure's WITH on gathers in held, because only at AS is it
        // known whether an option is left to justify the WITH.
        bool holding = false;
        QString held;
        auto out = [&](const QString& t) {
            if (holding)
                held += t;
            else
                Write(t);
        };
        // Swallows the blanks and commas behind a removed option, so that the next option follows
        // directly. The first other token, a comment included, is put back.
        auto skipSeparators = [&] {
            for (;;) {
                const int k = ProcessToken(FValue);
                if (k == tkEnd) return;
                if (k == tkSpace || k == ',') continue;
                PutBack();
                return;
            }
        };
        for (;;) {
            const int kind = ProcessToken(FValue);
            if (kind == tkEnd) break;
            const QString v = FValue;
            if (beforeAs) {
                if (proc && newer && IsWord(kind, v, "with") && !holding) {
                    holding = true;
                    held = v;
                    continue;
                }
                if (newer && (IsWord(kind, v, "native_compilation") || IsWord(kind, v, "schemabinding"))) {
                    skipSeparators();
                    continue;
                }
                if (!proc && (FromLevel == sv10 || FromLevel == sv11 || newer) && IsWord(kind, v, "readonly")) continue;
                if (holding && IsWord(kind, v, "execute")) {
                    // EXECUTE AS ... is kept, up to "," or the header's AS
                    held += v;
                    // The first AS belongs to EXECUTE AS and is kept; a second one is the header's
                    // own and goes back to the outer loop, which ends the header with it.
                    bool executeAs = false;
                    for (;;) {
                        const int k = ProcessToken(FValue);
                        if (k == tkEnd) break;
                        if (IsWord(k, FValue, "as") && !executeAs) {
                            executeAs = true;
                            held += FValue;
                            continue;
                        }
                        if (k == ',' || IsWord(k, FValue, "as")) {
                            PutBack();
                            break;
                        }
                        held += FValue;
                    }
                    continue;
                }
                if (IsWord(kind, v, "as")) {
                    if (holding) {
                        holding = false;
                        // If all options were removed, held is just WITH and is dropped: WITH
                        // NATIVE_COMPILATION, SCHEMABINDING AS becomes AS, while WITH RECOMPILE AS
                        // stays.
                        if (held.trimmed().compare(u"with"_s, Qt::CaseInsensitive) != 0) {
                            Write(held);
                            if (!held.endsWith(u' ')) Write(u" "_s);
                        }
                    }
                    Write(v);
                    beforeAs = false;
                    continue;
                }
                out(v);
                continue;
            }
            if (newer && IsWord(kind, v, "atomic")) {
                // BEGIN ATOMIC WITH (...): older levels know no atomic blocks
                int depth = 0;
                // Reads without writing up to the parenthesis that closes the option list;
                // counting the depth keeps an inner pair from ending it early.
                for (;;) {
                    const int k = ProcessToken(FValue);
                    if (k == tkEnd) break;
                    if (k == '(') ++depth;
                    if (k == ')' && --depth == 0) break;
                }
                // The blank before ATOMIC was already written and is taken back, so BEGIN ATOMIC
                // WITH (...) leaves just BEGIN.
                ChopTrailingBlanks();
                continue;
            }
            Write(v);
        }
        EndRun();
        return ProcessedScript;
    } catch (const EZelvoError& e) {
        EndRun();
        throw EZelvoError(e.Message());
    }
}
