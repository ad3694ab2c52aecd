/*
 * Reads an SQL script token by token and builds the result in ProcessedScript, with names, owners,
 * types and variables turned into the form of the target dialect. An entry point such as
 * CvtSrcToTgtDef runs its body inside Guarded: BeginRun puts the tokenizer on a copy of the
 * script, a loop over ProcessToken handles the tokens, and EndRun frees what the run used. The
 * methods share the current token through FValue and FTokenKind. LoadFunctions needs FMapNames set
 * first, and its data map lives until EndRun.
 */
#include "schema/mapper/map_parser.h"

#include "core/base/errors.h"
#include "core/base/text_rules.h"
#include "core/sql/sql_tokenizer.h"
#include "schema/mapper/func_map.h"

#include <QBuffer>

#include <array>

using namespace Qt::StringLiterals;

namespace {

TLangType LangOf(TCvtType t) {
    switch (t) {
    case ctSqlSvr:
        return ltSQLSvr;
    case ctMySQL:
        return ltMYSQL;
    case ctOracle:
        return ltOracle;
    }
    return ltSQLSvr;
}

} // namespace

namespace {

// One spare tokenizer per thread. BeginRun moves it out and leaves the slot empty, so a second
// parser that starts on the same thread meanwhile builds its own instead of sharing this one.
std::unique_ptr<TSQLTokenizer>& CachedTokenizer() {
    thread_local std::unique_ptr<TSQLTokenizer> cached;
    return cached;
}

} // namespace

TMapParser::TMapParser() : FMasterFuncMap(std::make_unique<TFuncMap>()) {}

TMapParser::~TMapParser() = default;

bool TMapParser::IsWord(int kind, const QString& value, const char* word) {
    return kind == tkWord && value.compare(QLatin1StringView(word), Qt::CaseInsensitive) == 0;
}

void TMapParser::BeginRun(const QString& script, TCvtType lang, bool quotedIdentifiers) {
    ProcessedScript.clear();
    FValue.clear();
    FEnd = false;
    FQueue.clear();
    FTokenKind = tkEnd;
    FLang = lang;
    FStream = std::make_unique<QBuffer>();
    // size() counts UTF-16 units of two bytes each. setData copies the bytes, so the script need
    // not outlive this call.
    FStream->setData(reinterpret_cast<const char*>(script.utf16()), script.size() * 2);
    FStream->open(QIODevice::ReadOnly);
    // One tokenizer (a large buffer) per thread serves run after run.
    FTokenizer = CachedTokenizer() ? std::move(CachedTokenizer()) : std::make_unique<TSQLTokenizer>();
    FTokenizer->FLanguage = LangOf(lang);
    FTokenizer->FQuotedIdentifier = quotedIdentifiers;
    FTokenizer->Initialize(FStream.get(), tsNormal);
}

void TMapParser::EndRun() {
    FDataMap.reset();
    // If another parser has filled the slot already, this tokenizer is destroyed. A kept one loses
    // its stream below, so it has to pass through Initialize before it reads again.
    if (FTokenizer && !CachedTokenizer())
        CachedTokenizer() = std::move(FTokenizer);
    else
        FTokenizer.reset();
    FStream.reset();
}

namespace {

// Shared texts of the one-character ASCII tokens (blanks, line breaks, symbols): no allocation each.
const QString& SingleCharText(char16_t c) {
    static const auto table = [] {
        std::array<QString, 128> t;
        for (int i = 0; i < 128; ++i)
            t[size_t(i)] = QString(QChar(i));
        return t;
    }();
    return table[c];
}

QString TokenText(const TSQLTokenizer& tokenizer) {
    const QStringView chars = tokenizer.TokenChars();
    // (nothing held from before a refill when the whole token is one character)
    if (chars.size() == 1 && chars[0].unicode() < 128 && tokenizer.SourcePosition() - tokenizer.TokenPosition() == 1)
        return SingleCharText(chars[0].unicode());
    return tokenizer.TokenString();
}

} // namespace

// Hands out the next token: one put back if there is any, the last put back first, otherwise a new
// one from the tokenizer. Callers may pass FValue itself as value, and the text is added to
// FCapture while a capture is open.
int TMapParser::ProcessToken(QString& value) {
    int kind;
    if (!FQueue.empty()) {
        kind = FQueue.back().first;
        FValue = std::move(FQueue.back().second);
        FQueue.pop_back();
    } else {
        kind = FTokenizer->NextToken();
        FValue = TokenText(*FTokenizer);
        // A token cut by a buffer refill comes in pieces: join the pieces of one kind.
        while (kind != tkEnd && FTokenizer->IsBufferEnd() && kind != tkString && kind != tkSpace &&
               kind != tkBlockComment && kind != tkHexString && kind != tkNString && kind != '(' && kind != ')') {
            // @customer cut after @cust comes as a variable and then a word, and both are joined
            // again. A piece of another kind is queued for the next call. Parentheses stay out of
            // this loop because two equal neighbours would melt into one token.
            const int next = FTokenizer->NextToken();
            if (next == tkEnd) break;
            if (next != kind && !(next == tkWord && (kind == tkVariable || kind == tkSysVariable))) {
                FQueue.emplace_back(next, TokenText(*FTokenizer));
                break;
            }
            FValue += FTokenizer->TokenString();
        }
    }
    FTokenKind = kind;
    if (&value != &FValue) value = FValue;
    if (kind == tkEnd) FEnd = true;
    if (FCaptureDepth > 0) FCapture += FValue;
    return kind;
}

// Undoes the last ProcessToken, the capture and the end flag included. FValue must still hold the
// text as read, since its length is cut from the capture. To return several tokens, put the last
// one back first.
void TMapParser::PutBack() {
    FQueue.emplace_back(FTokenKind, FValue);
    if (FCaptureDepth > 0) FCapture.chop(FValue.size());
    if (FTokenKind == tkEnd) FEnd = false;
}

// Returns true at the end of the script. On false the next real token has been consumed already
// and waits in FValue, so the caller must use it or put it back.
bool TMapParser::SkipSpace(bool echo, QString& skipped) {
    skipped.clear();
    for (;;) {
        const int kind = ProcessToken(FValue);
        if (kind == tkEnd) return true;
        if (!IsSpaceOrComment(kind)) return false;
        skipped += FValue;
        if (echo) Write(FValue);
    }
}

// The two ends are tested apart, so [Order] gives Order. A name of up to two characters is
// returned as it is, which keeps [] from becoming an empty name.
QString TMapParser::StripDialectQuotes(const QString& name, TCvtType lang) {
    if (name.size() <= 2) return name;
    QChar open = u'[', close = u']';
    if (lang == ctMySQL) open = close = u'`';
    if (lang == ctOracle) open = close = u'"';
    QString r = name;
    if (r.startsWith(open)) r.remove(0, 1);
    if (r.endsWith(close)) r.chop(1);
    return r;
}

// Swaps the quote characters in place and leaves a bare name bare: [Order] from SQL Server becomes
// "Order" for Oracle.
QString TMapParser::RequoteIdentifier(const QString& name, TCvtType from, TCvtType to) {
    if (name.size() <= 2 || from == to) return name;
    QChar open = u'[', close = u']';
    if (from == ctMySQL) open = close = u'`';
    if (from == ctOracle) open = close = u'"';
    QChar newOpen = u'"', newClose = u'"';
    if (to == ctMySQL) newOpen = newClose = u'`';
    if (to == ctSqlSvr) newOpen = u'[', newClose = u']';
    QString r = name;
    // SQL Server texts may also quote with double quotes
    if (from == ctSqlSvr && r.startsWith(u'"') && r.endsWith(u'"')) open = close = u'"';
    if (r.startsWith(open)) r[0] = newOpen;
    if (r.endsWith(close)) r[r.size() - 1] = newClose;
    return r;
}

// The target form of a declared variable: SQL Server names carry "@", the others get "at_", the
// form parameter lists are exported in, so references and declarations agree.
QString TMapParser::VariableForm(const QString& key, TCvtType to) {
    return to == ctSqlSvr ? u'@' + key : u"at_"_s + key;
}

// FDeclaredVars holds bare names, compared without regard to case. @Total from SQL Server is
// stored as Total and returned as at_Total for MySQL or Oracle.
QString TMapParser::DeclareVariable(const QString& name, TCvtType from, TCvtType to) {
    // in SQL Server text only "@" names are variables
    if (from == ctSqlSvr && !(name.size() > 1 && name.startsWith(u'@'))) return name;
    QString key = StripDialectQuotes(name, from);
    if (key.startsWith(u'@')) key.remove(0, 1);
    if (!FDeclaredVars.contains(key, Qt::CaseInsensitive)) FDeclaredVars.append(key);
    return VariableForm(key, to);
}

// A word that was not declared is returned unchanged unless declare is set, so column names pass
// through. With total declared in MySQL, TOTAL becomes @TOTAL for SQL Server, in the spelling of
// the reference.
QString TMapParser::MapVariableRef(const QString& word, TCvtType from, TCvtType to, bool declare) {
    if (from == ctSqlSvr && !word.startsWith(u'@')) return word;
    QString key = StripDialectQuotes(word, from);
    if (key.startsWith(u'@')) key.remove(0, 1);
    if (!key.isEmpty() && FDeclaredVars.contains(key, Qt::CaseInsensitive)) return VariableForm(key, to);
    return declare ? DeclareVariable(word, from, to) : word;
}

bool TMapParser::IsSchemaInList(const QString& name) const {
    return FSchemaList && FSchemaList->contains(name, Qt::CaseInsensitive);
}

// Returns the owner quoted for the target, or an empty text when the owner is to be left out. With
// dbo paired to app in the name map, [dbo] becomes "app" for Oracle. An owner that a filled name
// map does not list is returned as written.
QString TMapParser::MapOwner(const QString& owner, TCvtType from, TCvtType to) const {
    if (owner.isEmpty()) return {};
    QString key = owner;
    if (key.size() > 2 &&
        ((key.startsWith(u'[') && key.endsWith(u']')) || (key.startsWith(u'"') && key.endsWith(u'"')) ||
         (key.startsWith(u'`') && key.endsWith(u'`'))))
        key = key.mid(1, key.size() - 2);
    QString open = QStringLiteral("\""), close = QStringLiteral("\"");
    if (to == ctSqlSvr && !(from == ctSqlSvr && owner.startsWith(u'"'))) open = u"["_s, close = u"]"_s;
    if (to == ctMySQL) open = close = u"`"_s;
    // True when just one side is MySQL; an owner in the schema list is then dropped before the
    // name map is asked.
    const bool drop = (to == ctMySQL) ? from != ctMySQL : from == ctMySQL;
    if (drop && IsSchemaInList(key)) return {};
    if (!FMapNames || FMapNames->Count() == 0) return drop ? owner : RequoteIdentifier(owner, from, to);
    for (int i = 0; i < FMapNames->Count(); ++i) {
        const TMapNameItem* pair = FMapNames->GetItem(i);
        if (pair->SrcName.compare(key, Qt::CaseInsensitive) == 0) return open + pair->TgtName + close;
    }
    return owner;
}

// When the dot is read the owner is already in the output, so it is cut off and written again in
// mapped form; an owner mapped to nothing takes its dot with it. In db..Orders the second dot
// finds the output ending in a dot, not in db, and is written alone.
void TMapParser::OwnerAtDot(const QString& lastWord, TCvtType from, TCvtType to) {
    if (lastWord.isEmpty() || !ProcessedScript.endsWith(lastWord)) {
        Write(u"."_s);
        return;
    }
    ProcessedScript.chop(lastWord.size());
    const QString owner = MapOwner(lastWord, from, to);
    if (!owner.isEmpty()) Write(owner + u'.');
}

// FDataMap is null in runs that do not call LoadFunctions; the name is then just requoted, as is a
// type that has no row.
QString TMapParser::MapQuotedType(const QString& quoted, TCvtType from, TCvtType to, bool useInternalType,
                                  bool* found) {
    if (found) *found = false;
    const QString name = StripDialectQuotes(quoted, from);
    TDataItemMap* row = nullptr;
    if (FDataMap && FDataMap->MapSrc(name, row)) {
        if (found) *found = true;
        row->CheckSx();
        return useInternalType && !row->InternalType.isEmpty() ? row->InternalType : row->NewName;
    }
    return RequoteIdentifier(quoted, from, to);
}

namespace {

// Runs one entry point: frees the run on every exit and raises any error again as a plain error.
template <class F> auto Guarded(TMapParser* parser, void (TMapParser::*endRun)(), F&& body) -> decltype(body()) {
    try {
        // The result is held as a value of its own, since endRun frees the stream and the data map
        // that the body worked with.
        auto result = body();
        (parser->*endRun)();
        return result;
    } catch (const EZelvoError& e) {
        (parser->*endRun)();
        throw EZelvoError(e.Message());
    } catch (const std::exception& e) {
        (parser->*endRun)();
        throw EZelvoError(QString::fromUtf8(e.what()));
    }
}

} // namespace

// Copies the script through and changes owners alone. The source dialect is passed for both sides,
// so no owner is dropped, and without a name map each owner stays as written.
QString TMapParser::ConvertForMap(const QString& Script, TCvtType CvtFrom, bool IgnoreOwners, TMapName* MapNames,
                                  const QStringList* ASchemaList) {
    Q_UNUSED(IgnoreOwners);
    return Guarded(this, &TMapParser::EndRun, [&] {
        PopOffAll(QString());
        FDeclaredVars.clear();
        FMapNames = MapNames;
        FSchemaList = ASchemaList;
        BeginRun(Script, CvtFrom, true);
        QString lastWord;
        for (;;) {
            const int kind = ProcessToken(FValue);
            if (kind == tkEnd) break;
            if (kind == '.' && !lastWord.isEmpty()) {
                OwnerAtDot(lastWord, CvtFrom, CvtFrom);
                continue;
            }
            Write(FValue);
            if (kind == tkWord || kind == tkQuoted || kind == tkVariable ||
                (kind > tkQuoted && kind != '(' && kind != ')' && kind != ';' && kind != '=' && kind != '.'))
                lastWord = FValue;
        }
        return ProcessedScript;
    });
}

// Loads the function rules and the type map for one direction; LoadOraFuncs serves MySQL to Oracle
// and LoadOraFuncsToMySQL the way back. FInsertBreak and FSpacer are filled for a MySQL source and
// empty otherwise.
void TMapParser::LoadFunctions(TCvtType S, TCvtType T) {
    FDataMap = std::make_unique<TDataMapList>();
    FDataMap->SetMapNames(FMapNames);
    FInsertBreak.clear();
    FSpacer.clear();
    if (S == ctSqlSvr) {
        if (T == ctMySQL) {
            LoadSSFuncs();
            FDataMap->MapfromResource(u"SQLSVRResource"_s, fmtSSMY);
        } else {
            LoadSSFuncsToORa();
            FDataMap->MapfromResource(u"SQLSVRResource"_s, fmtSSOR);
        }
    } else if (S == ctMySQL) {
        FInsertBreak = u"\r\n"_s;
        FSpacer = u" "_s;
        if (T != ctSqlSvr) {
            LoadOraFuncs();
            FDataMap->MapfromResource(u"MySQLResource"_s, fmtMYOR);
        } else {
            LoadMYSQLFuncs();
            FDataMap->MapfromResource(u"MySQLResource"_s, fmtMYSS);
        }
    } else {
        if (T != ctSqlSvr) {
            LoadOraFuncsToMySQL();
            FDataMap->MapfromResource(u"OracleResource"_s, fmtORMY);
        } else {
            LoadOraFuncsToSS();
            FDataMap->MapfromResource(u"OracleResource"_s, fmtORSS);
        }
    }
}

// Collects the text up to the object keyword in header, lets the matching Cvt method take over,
// and joins header and ProcessedScript at the end. For Oracle header stays empty, and text in
// front of CREATE goes through Write.
QString TMapParser::CvtSrcToTgtDef(const QString& Script, TCvtType CvtFrom, TCvtType CvtTo, TMapName* MapNames,
                                   const QStringList* ASchemaList) {
    return Guarded(this, &TMapParser::EndRun, [&] {
        PopOffAll(QString());
        FDeclaredVars.clear();
        FMapNames = MapNames;
        FSchemaList = ASchemaList;
        BeginRun(Script, CvtFrom, true);
        LoadFunctions(CvtFrom, CvtTo);
        FHeldText.clear();
        FBreakCount = 0;
        FBracketDepth = 0;
        bool inCreate = false;
        bool createSeen = false;
        QString header;
        // Text before CREATE stays in front of it; the Oracle header is written by the Oracle scripts.
        auto write = [&](const QString& text) {
            if (!createSeen && CvtTo != ctOracle)
                header += text;
            else if (!inCreate)
                Write(text);
            else if (CvtTo != ctOracle)
                header += text;
        };
        for (;;) {
            const int kind = ProcessToken(FValue);
            if (kind == tkEnd) break;
            if (IsSpaceOrComment(kind)) {
                // MySQL takes -- as a comment only when a blank follows, so --x becomes -- x.
                if (CvtTo == ctMySQL && kind == tkLineComment && FValue.size() > 2 && !FValue.startsWith(u"-- "_s))
                    FValue = u"-- "_s + FValue.mid(2);
                if (inCreate)
                    FHeldText += FValue;
                else
                    write(FValue);
                continue;
            }
            if (kind == tkWord) {
                if (!createSeen && IsWord(kind, FValue, "create")) {
                    // Both flags must be set before write is called: they send the word CREATE to
                    // header, or drop it when the target is Oracle.
                    createSeen = inCreate = true;
                    FBreakCount = 0;
                    write(FValue);
                    continue;
                }
                bool done = false;
                bool handled = true;
                if (IsWord(kind, FValue, "view"))
                    done = CvtTo == ctOracle ? CvtViewToOracle(CvtFrom, CvtTo) : CvtView(CvtFrom, CvtTo);
                else if (IsWord(kind, FValue, "trigger"))
                    done = CvtTriggerHeader(CvtFrom, CvtTo);
                else if (IsWord(kind, FValue, "procedure") || IsWord(kind, FValue, "proc"))
                    done = CvtRoutine(CvtFrom, CvtTo, osProc);
                else if (IsWord(kind, FValue, "function") || IsWord(kind, FValue, "func"))
                    done = CvtRoutine(CvtFrom, CvtTo, osFunc);
                else if (IsWord(kind, FValue, "type"))
                    done = CvtTypeHeader(CvtFrom, CvtTo);
                else
                    handled = false;
                if (handled) {
                    inCreate = false;
                    if (done || FEnd) break;
                    continue;
                }
                if (IsWord(kind, FValue, "as") || IsWord(kind, FValue, "begin")) {
                    write(FValue);
                    continue;
                }
            }
            // Other tokens between CREATE and the object keyword are dropped here, so OR REPLACE
            // is not copied to the output.
            if (!inCreate) write(FValue);
        }
        return header + ProcessedScript;
    });
}

// Replaces the object's name in its definition, with the nesting depth as the state: 0 and 1 are
// the text up to the object keyword, 2 collects the name and 3 is the rest. CREATE leads to 1, a
// keyword such as PROC to 2 and the end of the name to 3, so the depth has to start at 0.
QString TMapParser::DefinitionNameFixUp(const QString& Script, const QString& ExpectedName,
                                        const QString& ExpectedOwner) {
    Q_UNUSED(ExpectedOwner);
    return Guarded(this, &TMapParser::EndRun, [&] {
        PopOffAll(QString());
        BeginRun(Script, ctSqlSvr, false);
        QString prefix, name;
        bool finished = false;
        auto depth = [this] { return PopCount(); };
        auto add = [&] {
            if (depth() <= 1)
                prefix += FValue;
            else if (depth() == 2)
                name += FValue;
            else
                Write(FValue);
        };
        auto finish = [&] {
            if (depth() != 2) return;
            // In [dbo].[Old] the end moves back over the ] to the d, the start moves back to just
            // after the [, and Old alone is replaced. The quotes stay, so ExpectedName is given
            // without them.
            qsizetype end = name.size() - 1;
            bool quoted = false;
            while (end >= 0 && (name[end] == u' ' || name[end] == u'\t' || name[end] == u'\r' || name[end] == u'\n' ||
                                name[end] == u']'))
                --end;
            if (end >= 0 && name[end] == u'"') {
                quoted = true;
                --end;
            }
            // Nothing but blanks so far, as before a comment that stands in front of the name: the
            // depth stays 2 and collecting goes on.
            if (end < 0) return;
            qsizetype start = end;
            const bool bracketed = end + 1 < name.size() && name[end + 1] == u']';
            while (start > 0) {
                const QChar c = name[start - 1];
                if (bracketed || quoted) {
                    if (c == u'[' || c == u'"') break;
                } else if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'.') {
                    break;
                }
                --start;
            }
            name.replace(start, end - start + 1, ExpectedName);
            // Moves the depth to 3, so a second finish does nothing and later text goes to Write.
            PopOn(u"done"_s, cmNone, 0);
            finished = true;
        };
        auto general = [&] {
            finish();
            if (depth() > 2) {
                add();
                return;
            }
            if (FTokenKind == tkWord && FValue.compare(u"create"_s, Qt::CaseInsensitive) == 0) {
                PopOn(FValue, cmNone, 0);
                add();
            } else if (FTokenKind == tkWord &&
                       InCommaList(u",assembly,func,function,proc,procedure,trigger,type,view,", LowerCase(FValue))) {
                add();
                // An object keyword counts only after CREATE; before it the word is plain prefix.
                if (InPopList(u"create"_s, false)) PopOn(FValue, cmNone, 0);
            } else {
                add();
            }
        };
        for (;;) {
            const int kind = ProcessToken(FValue);
            if (kind == tkEnd) break;
            if (kind == tkSpace) {
                add();
            } else if (kind == tkLineComment || kind == tkBlockComment) {
                finish();
                add();
            } else if (kind == tkVariable || kind == '(') {
                finish();
                general();
            } else if (kind == tkWord || kind == tkString || kind == tkQuoted || kind == '.') {
                if (depth() > 2) {
                    add();
                } else if (depth() == 2) {
                    // "on" too: a trigger's table must not be taken for its name
                    if (kind == tkWord &&
                        InCommaList(u",as,authorization,begin,external,for,from,on,returns,with,", LowerCase(FValue)))
                        finish();
                    add();
                } else {
                    general();
                }
            } else {
                general();
            }
        }
        // Without a completed name the script is returned as it came.
        if (!finished) return Script;
        return prefix + name + ProcessedScript;
    });
}

// Reading stops at the first FROM that has both a SELECT and a star before it. In select a from
// (select * from t) x the first FROM has no star yet, so reading goes on to the second one and the
// result is true.
bool TMapParser::HasStar(const QString& Script, TCvtType CvtFrom) {
    return Guarded(this, &TMapParser::EndRun, [&] {
        BeginRun(Script, CvtFrom, true);
        int selects = 0, stars = 0;
        for (;;) {
            const int kind = ProcessToken(FValue);
            if (kind == tkEnd) break;
            if (IsSpaceOrComment(kind)) continue;
            if (IsWord(kind, FValue, "select"))
                ++selects;
            else if (kind == '*')
                ++stars;
            else if (IsWord(kind, FValue, "from") && selects > 0 && stars > 0)
                break;
        }
        return selects > 0 && stars > 0;
    });
}

// Triggers and functions go through the same routine conversion; the object kind passed on tells
// them apart.
bool TMapParser::CvtTriggerText(TCvtType S, TCvtType T) {
    return CvtRoutine(S, T, osTrigger);
}

bool TMapParser::CvtFunctionText(TCvtType S, TCvtType T) {
    return CvtRoutine(S, T, osFunc);
}
