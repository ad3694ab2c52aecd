/*
 * Rewrites function calls between the dialects of SQL Server, MySQL and Oracle. Each loader fills
 * the shared FMasterFuncMap with the rules of one direction, so a loader has to run before
 * CvtFuncCall looks up a name. CvtForDefault converts one default expression: it chooses the
 * loader, copies literals and punctuation, and hands other words to CvtFuncCall. That method reads
 * the arguments itself, recurses into nested calls and returns the text. Both work on one token
 * stream (FValue, FTokenKind, FEnd, FQueue), so a reader that goes one token too far must put it
 * back.
 */
#include "schema/mapper/map_parser.h"

#include "core/base/errors.h"
#include "core/sql/sql_tokenizer.h"
#include "schema/mapper/func_map.h"

using namespace Qt::StringLiterals;

// Rules that cannot produce valid SQL in the target are left out, so those calls pass through
// unchanged: SQL Server replace (MySQL has REPLACE), POW in Oracle, TIMESTAMPDIFF in Oracle, decode
// as a four-argument IIF, left/right as two-argument SUBSTR, log10 losing its argument, and the
// CONVERT, DATE_ADD and TRUNC rules whose literals replace or reorder arguments the target needs.

void TMapParser::LoadSSFuncs() {
    if (FLoadedFuncs == 0) return; // the rules of the last load are still in place
    // Every loader has its own number. A new one needs an unused number, or its early return would
    // leave the rules of another direction in place.
    FLoadedFuncs = 0;
    TFuncMap& m = *FMasterFuncMap;
    // Rules of two directions must not mix, because one source name can have several targets:
    // Oracle length becomes LEN for SQL Server but char_length for MySQL.
    m.Clear();
    const TLangType l = ltSQLSvr;
    // MySQL's own DATEDIFF takes two dates and no unit; TIMESTAMPDIFF takes unit, start and end in
    // the order SQL Server uses.
    m.AddMap(u"DATEDIFF"_s, u"TIMESTAMPDIFF"_s, l, 0, {}, false, true);
    m.AddMap(u"atn2"_s, u"ATAN2"_s, l, 0, {}, false, true);
    m.AddMap(u"ceiling"_s, u"CEIL"_s, l, 0, {}, false, true);
    m.AddMap(u"conv"_s, u"/*conv not supported*/"_s, l, 0, {}, false, true);
    m.AddMap(u"log2"_s, u"/*log2 not supported*/"_s, l, 0, {}, false, true);
    m.AddMap(u"checksum"_s, u"crc32"_s, l, 0, {}, false, true);
    m.AddMap(u"log"_s, u"LN"_s, l, 0, {}, false, true);
    m.AddMap(u"power"_s, u"POW"_s, l, 0, {}, false, true);
    m.AddMap(u"trunc"_s, u"TRUNCATE"_s, l, 0, {}, false, true);
    m.AddMap(u"GETUTCDATE"_s, u"UTC_TIMESTAMP"_s, l, 0, {}, false, true);
    m.AddMap(u"LEN"_s, u"CHAR_LENGTH"_s, l, 0, {}, false, true);
    m.AddMap(u"STUFF"_s, u"INSERT"_s, l, 0, {}, false, true);
    m.AddMap(u"ISNULL"_s, u"IFNULL"_s, l, 0, {}, false, true);
    m.AddMap(u"PRINT"_s, u"SELECT"_s, l, 0, {}, false, false);
    // GO separates batches for SQL Server's client tools and is no SQL statement, so the word is
    // replaced by nothing.
    m.AddMap(u"GO"_s, {}, l, 0, {}, false, false);
    m.AddMap(u"replicate"_s, u"REPEAT"_s, l, 0, {}, false, true);
    // Both functions take the searched text first and the string second, so the arguments keep
    // their order.
    m.AddMap(u"charindex"_s, u"locate"_s, l, 0, {}, false, true);
    m.AddMap(u"STDEV"_s, u"STD"_s, l, 0, {}, false, true);
}

void TMapParser::LoadSSFuncsToORa() {
    if (FLoadedFuncs == 1) return; // the rules of the last load are still in place
    FLoadedFuncs = 1;
    TFuncMap& m = *FMasterFuncMap;
    m.Clear();
    const TLangType l = ltSQLSvr;
    m.AddMap(u"atn2"_s, u"ATAN2"_s, l, 0, {}, false, true);
    m.AddMap(u"ceiling"_s, u"CEIL"_s, l, 0, {}, false, true);
    m.AddMap(u"char"_s, u"CHR"_s, l, 0, {}, false, true);
    m.AddMap(u"log"_s, u"LOG"_s, l, 0, {}, false, true);
    // PI() has an empty argument list, and CvtFuncCall adds parentheses only around a list with
    // text in it, so the result is the bare number.
    m.AddMap(u"PI"_s, u"3.1415926"_s, l, 0, {}, false, true);
    m.AddMap(u"DEGREES"_s, u"/*DEGREES*/"_s, l, 0, {}, false, true);
    m.AddMap(u"RADIANS"_s, u"/*RADIANS*/"_s, l, 0, {}, false, true);
    m.AddMap(u"RAND"_s, u"/*RAND*/"_s, l, 0, {}, false, true);
    m.AddMap(u"SQUARE"_s, u"/*SQUARE*/"_s, l, 0, {}, false, true);
    m.AddMap(u"CHARINDEX"_s, u"/*CHARINDEX*/"_s, l, 0, {}, false, true);
    m.AddMap(u"ISNULL"_s, u"COALESCE"_s, l, 0, {}, false, true);
    m.AddMap(u"PRINT"_s, u"REM"_s, l, 0, {}, false, false);
    m.AddMap(u"GO"_s, {}, l, 0, {}, false, false);
    // Oracle writes SYSDATE without parentheses; the empty pair of GETDATE() disappears because
    // CvtFuncCall returns the replacement alone for an empty list.
    m.AddMap(u"GETDATE"_s, u"SYSDATE"_s, l, 0, {}, false, false);
    m.AddMap(u"replicate"_s, u"REPEAT"_s, l, 0, {}, false, true);
    m.AddMap(u"len"_s, u"LENGTH"_s, l, 0, {}, false, true);
    m.AddMap(u"substring"_s, u"SUBSTR"_s, l, 0, {}, false, true);
    // The replacement is a whole expression with its own parentheses. It fits because host_name()
    // has no arguments; text between the parentheses would be added behind it as a second list.
    m.AddMap(u"host_name"_s, u"SYS_CONTEXT('USERENV', 'SESSION_USER')"_s, l, 0, {}, false, true);
    m.AddMap(u"suser_sname"_s, u"USER"_s, l, 0, {}, false, true);
    m.AddMap(u"host_id"_s, u"TO_CHAR(UID)"_s, l, 0, {}, false, true);
    m.AddMap(u"session_id"_s, u"TO_CHAR(UID)"_s, l, 0, {}, false, true);
    m.AddMap(u"newid"_s, u"SYS_GUID()"_s, l, 0, {}, false, true);
}

void TMapParser::LoadMYSQLFuncs() {
    if (FLoadedFuncs == 2) return; // the rules of the last load are still in place
    FLoadedFuncs = 2;
    TFuncMap& m = *FMasterFuncMap;
    m.Clear();
    const TLangType l = ltMYSQL;
    // The last argument makes CvtDateFormat_Convert build the whole text, since the format string
    // has to become a style number and cannot be carried over as it stands.
    m.AddMap(u"date_format"_s, u"CONVERT"_s, l, 1, {}, false, true,
             [this](TFuncMapItem* item, TFuncMap* map) { CvtDateFormat_Convert(item, map); });
    m.AddMap(u"atan2"_s, u"ATN2"_s, l, 0, {}, false, true);
    m.AddMap(u"ceil"_s, u"CEILING"_s, l, 0, {}, false, true);
    m.AddMap(u"conv"_s, u"/*conv not supported*/"_s, l, 0, {}, false, true);
    m.AddMap(u"log2"_s, u"/*log2 not supported*/"_s, l, 0, {}, false, true);
    m.AddMap(u"crc32"_s, u"CHECKSUM"_s, l, 0, {}, false, true);
    // INSERT(str, pos, len, newstr) takes the arguments of STUFF
    m.AddMap(u"insert"_s, u"STUFF"_s, l, 0, {}, false, true);
    // SQL Server has no LN; its LOG with one argument is the natural logarithm.
    m.AddMap(u"ln"_s, u"LOG"_s, l, 0, {}, false, true);
    m.AddMap(u"locate"_s, u"CHARINDEX"_s, l, 0, {}, false, true);
    m.AddMap(u"pow"_s, u"POWER"_s, l, 0, {}, false, true);
    m.AddMap(u"straight_join"_s, u"JOIN"_s, l, 0, {}, false, true);
    m.AddMap(u"distinctrow"_s, u"DISTINCT"_s, l, 0, {}, false, true);
    m.AddMap(u"high_priority"_s, {}, l, 0, {}, false, true);
    m.AddMap(u"sql_small_result"_s, {}, l, 0, {}, false, true);
    m.AddMap(u"sql_big_result"_s, {}, l, 0, {}, false, true);
    m.AddMap(u"sql_buffer_result"_s, {}, l, 0, {}, false, true);
    m.AddMap(u"sql_cache"_s, {}, l, 0, {}, false, true);
    m.AddMap(u"sql_no_cache"_s, {}, l, 0, {}, false, true);
    m.AddMap(u"sql_calc_found_rows"_s, {}, l, 0, {}, false, true);
    m.AddMap(u"repeat"_s, u"REPLICATE"_s, l, 0, {}, false, true);
    // MySQL's STD, STDDEV and VARIANCE are computed over the population, hence the targets ending
    // in P. Only the _SAMP names go to STDEV and VAR.
    m.AddMap(u"STD"_s, u"STDEVP"_s, l, 0, {}, false, true);
    m.AddMap(u"STDDEV"_s, u"STDEVP"_s, l, 0, {}, false, true);
    m.AddMap(u"STDDEV_POP"_s, u"STDEVP"_s, l, 0, {}, false, true);
    m.AddMap(u"STDDEV_SAMP"_s, u"STDEV"_s, l, 0, {}, false, true);
    m.AddMap(u"VAR_POP"_s, u"VARP"_s, l, 0, {}, false, true);
    m.AddMap(u"VAR_SAMP"_s, u"VAR"_s, l, 0, {}, false, true);
    m.AddMap(u"VARIANCE"_s, u"VARP"_s, l, 0, {}, false, true);
    m.AddMap(u"length"_s, u"LEN"_s, l, 0, {}, false, true);
    // INSTR(str, substr): the string goes behind the searched text
    m.AddMap(u"instr"_s, u"CHARINDEX"_s, l, 2, {}, false, true);
}

void TMapParser::LoadOraFuncs() {
    if (FLoadedFuncs == 3) return; // the rules of the last load are still in place
    FLoadedFuncs = 3;
    TFuncMap& m = *FMasterFuncMap;
    m.Clear();
    // Carries the Oracle language while MySQL text is read as MySQL: this direction rewrites no function.
    m.AddMap(u"date_format"_s, u"CONVERT"_s, ltOracle, 0, u"varchar(25)"_s, false, true);
}

void TMapParser::LoadOraFuncsToSS() {
    if (FLoadedFuncs == 4) return; // the rules of the last load are still in place
    FLoadedFuncs = 4;
    TFuncMap& m = *FMasterFuncMap;
    m.Clear();
    const TLangType l = ltOracle;
    m.AddMap(u"chr"_s, u"char"_s, l, 0, {}, false, true);
    // The 2 is the output position of the first argument. In instr(s,'x') s gets position 2 and
    // 'x' position 1, and sorting gives charindex('x',s).
    m.AddMap(u"instr"_s, u"charindex"_s, l, 2, {}, false, true);
    m.AddMap(u"ceil"_s, u"CEILING"_s, l, 0, {}, false, true);
    m.AddMap(u"conv"_s, u"/*conv not supported*/"_s, l, 0, {}, false, true);
    m.AddMap(u"log2"_s, u"/*log2 not supported*/"_s, l, 0, {}, false, true);
    m.AddMap(u"crc32"_s, u"CHECKSUM"_s, l, 0, {}, false, true);
    m.AddMap(u"ln"_s, u"LOG"_s, l, 0, {}, false, true);
    m.AddMap(u"locate"_s, u"CHARINDEX"_s, l, 0, {}, false, true);
    m.AddMap(u"pow"_s, u"POWER"_s, l, 0, {}, false, true);
    m.AddMap(u"straight_join"_s, u"JOIN"_s, l, 0, {}, false, true);
    m.AddMap(u"distinctrow"_s, u"DISTINCT"_s, l, 0, {}, false, true);
    m.AddMap(u"high_priority"_s, {}, l, 0, {}, false, true);
    m.AddMap(u"nvl"_s, u"isnull"_s, l, 0, {}, false, true);
    m.AddMap(u"sql_small_result"_s, {}, l, 0, {}, false, true);
    m.AddMap(u"sql_big_result"_s, {}, l, 0, {}, false, true);
    m.AddMap(u"sql_buffer_result"_s, {}, l, 0, {}, false, true);
    m.AddMap(u"sql_cache"_s, {}, l, 0, {}, false, true);
    m.AddMap(u"sql_no_cache"_s, {}, l, 0, {}, false, true);
    m.AddMap(u"sql_calc_found_rows"_s, {}, l, 0, {}, false, true);
    m.AddMap(u"repeat"_s, u"REPLICATE"_s, l, 0, {}, false, true);
    m.AddMap(u"STD"_s, u"STDEVP"_s, l, 0, {}, false, true);
    m.AddMap(u"STDDEV"_s, u"STDEVP"_s, l, 0, {}, false, true);
    m.AddMap(u"STDDEV_POP"_s, u"STDEVP"_s, l, 0, {}, false, true);
    m.AddMap(u"STDDEV_SAMP"_s, u"STDEV"_s, l, 0, {}, false, true);
    // Oracle uses sysdate as a bare word, so this rule must also apply when no parenthesis
    // follows, and the replacement brings its own pair.
    m.AddMap(u"sysdate"_s, u"getdate()"_s, l, 0, {}, false, false);
    m.AddMap(u"sys_guid"_s, u"NEWID()"_s, l, 0, {}, false, true);
    m.AddMap(u"VAR_POP"_s, u"VARP"_s, l, 0, {}, false, true);
    m.AddMap(u"VAR_SAMP"_s, u"VAR"_s, l, 0, {}, false, true);
    m.AddMap(u"VARIANCE"_s, u"VARP"_s, l, 0, {}, false, true);
    m.AddMap(u"length"_s, u"LEN"_s, l, 0, {}, false, true);
    m.AddMap(u"user"_s, u"user_name()"_s, l, 0, {}, false, false);
}

void TMapParser::LoadOraFuncsToMySQL() {
    if (FLoadedFuncs == 5) return; // the rules of the last load are still in place
    FLoadedFuncs = 5;
    TFuncMap& m = *FMasterFuncMap;
    m.Clear();
    const TLangType l = ltOracle;
    m.AddMap(u"chr"_s, u"char"_s, l, 0, {}, false, true);
    m.AddMap(u"initcap"_s, u"/*InitCap not supported*/"_s, l, 0, {}, false, true);
    // MySQL's LENGTH counts bytes and CHAR_LENGTH counts characters, so length and lengthb need
    // different targets. The two rules do not chain, because CvtFuncCall does not read its own
    // output again.
    m.AddMap(u"length"_s, u"char_length"_s, l, 0, {}, false, true);
    m.AddMap(u"lengthb"_s, u"length"_s, l, 0, {}, false, true);
    // MySQL's ISNULL takes one argument
    m.AddMap(u"nvl"_s, u"ifnull"_s, l, 0, {}, false, true);
    // uuid() returns hexadecimal digits in groups joined by hyphens; removing the hyphens leaves
    // the plain 32 digits.
    m.AddMap(u"sys_guid"_s, u"replace(uuid(), '-','')"_s, l, 0, {}, false, false);
    m.AddMap(u"sysdate"_s, u"sysdate()"_s, l, 0, {}, false, false);
    m.AddMap(u"systimestamp"_s, u"current_timestamp"_s, l, 0, {}, false, false);
    m.AddMap(u"user"_s, u"user()"_s, l, 0, {}, false, false);
}

namespace {

// Any type other than the two tested counts as Oracle.
TLangType LangOfType(TCvtType t) {
    return t == ctSqlSvr ? ltSQLSvr : t == ctMySQL ? ltMYSQL : ltOracle;
}

QString DateSpecifier(QChar c) {
    switch (c.unicode()) {
    case 'a':
    case 'D':
    case 'd':
    case 'e':
    case 'j':
    case 'U':
    case 'u':
    case 'v':
        return u"dd"_s;
    case 'b':
    case 'M':
        return u"mon"_s;
    case 'c':
    case 'm':
        return u"mm"_s;
    case 'f':
        return u"mmm"_s;
    case 'H':
    case 'h':
    case 'I':
    case 'k':
    case 'l':
        return u"hh"_s;
    case 'i':
        return u"mi"_s;
    case 'p':
        return u"AM"_s;
    case 'r':
    case 'T':
        return u"hh:mi:ss"_s;
    case 'S':
    case 's':
        return u"ss"_s;
    case 'Y':
    case 'y':
        return u"yyyy"_s;
    // An unknown letter adds nothing to the pattern, so both the % and the letter vanish from it.
    default:
        return {};
    }
}

// Finds the SQL Server CONVERT style whose layout equals the whole pattern, ignoring case. A
// partial match does not count, and -1 means there is no such style. The format %d/%m/%Y arrives
// here as dd/mm/yyyy and gives 103.
int DateStyle(const QString& pattern) {
    static const std::pair<const char16_t*, int> styles[] = {{u"mon dd yyyy hh:miAM", 0},
                                                             {u"mm/dd/yyyy", 101},
                                                             {u"yyyy.mm.dd", 102},
                                                             {u"dd/mm/yyyy", 103},
                                                             {u"dd.mm.yyyy", 104},
                                                             {u"dd-mm-yyyy", 105},
                                                             {u"dd mon yyyy", 106},
                                                             {u"mon dd,yyyy", 107},
                                                             {u"hh:mi:ss", 108},
                                                             {u"mon dd yyyy hh:mi:ss:mmmAM", 109},
                                                             {u"mm-dd-yyyy", 110},
                                                             {u"yyyy/mm/dd", 111},
                                                             {u"yyyymmdd", 112},
                                                             {u"dd mon yyyy hh:mi:ss:mmm", 113},
                                                             {u"hh:mi:ss:mmm", 114},
                                                             {u"yyyy-mm-dd hh:mi:ss", 120},
                                                             {u"yyyy-mm-dd hh:mi:ss.mmm", 121},
                                                             {u"yyyy-mm-ddThh:mi:ss.mmm", 126},
                                                             {u"yyyy-mm-ddThh:mi:ss.mmmZ", 127},
                                                             {u"dd mon yyyy hh:mi:ss:mmmAM", 130},
                                                             {u"dd/mm/yyyy hh:mi:ss:mmmAM", 131}};
    for (const auto& [text, style] : styles)
        if (pattern.compare(QStringView(text), Qt::CaseInsensitive) == 0) return style;
    return -1;
}

} // namespace

// Builds the CONVERT call for date_format and leaves it in FValue, where CvtFuncCall picks it up.
// With the arguments d and '%d/%m/%Y' the result is CONVERT(varchar(25),d, 103).
void TMapParser::CvtDateFormat_Convert(TFuncMapItem* CoreItem, TFuncMap* AFuncMap) {
    // This text stays in FValue, and so reaches the script, if no item is passed.
    FValue = u" ** Internal Conv Error **"_s;
    if (!CoreItem) return;
    FValue = CoreItem->CvtTo + u"(varchar(25),"_s + CoreItem->Value;
    // Item 1 is the second argument of the source call, because CvtFuncCall runs this before it
    // sorts the items by output position.
    const QString format = AFuncMap && AFuncMap->Count() > 1 ? AFuncMap->GetItem(1)->Value : QString();
    // Without a format the style is fixed at 112, which is yyyymmdd in the table above.
    if (format.trimmed().isEmpty()) {
        FValue += u", 112)"_s;
        return;
    }
    QString pattern;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        // The argument arrives as source text with its quotes, which must not become part of the
        // pattern.
        if (c == u'\'' || c == u'"') continue;
        if (c == u'%' && i + 1 < format.size()) {
            pattern += DateSpecifier(format[++i]);
            continue;
        }
        pattern += c;
    }
    // Blanks after the comma in the source belong to the argument text, so they are trimmed before
    // the exact comparison.
    const int style = DateStyle(pattern.trimmed());
    // Style 0 is a valid entry, so the test is for 0 or more; with -1 the call is closed without a
    // style argument.
    FValue += style >= 0 ? u", "_s + QString::number(style) + u')' : u")"_s;
}

// Returns the converted text for name, reading the parenthesised arguments from the token stream
// when name has a rule. If there is no rule it returns name before reading anything, so the caller
// goes on with the next token as usual.
QString TMapParser::CvtFuncCall(const QString& name, TCvtType S, TCvtType T) {
    if (S == ctMySQL) {
        // MySQL may put a character set in front of a string: _latin1'x' becomes 'x', and _utf8'x'
        // becomes N'x'.
        if (name.compare(u"_latin1"_s, Qt::CaseInsensitive) == 0) return {};
        if (name.compare(u"_utf8"_s, Qt::CaseInsensitive) == 0) return u"N"_s;
    }
    // Calls nested deeper than this are left as written rather than recursed into.
    constexpr int kMaxNestedCalls = 200;
    if (FCaptureDepth >= kMaxNestedCalls) return name;
    // Each call fills its own map with argument values, so a nested call cannot overwrite the
    // arguments of the one around it.
    TFuncMap work;
    if (!FMasterFuncMap->BuildFuncMap(name, LangOfType(S), work)) return name;
    // Every token read from here on is captured, so a call that cannot be rewritten is given back as written.
    struct TCaptureScope {
        int& Depth;
        explicit TCaptureScope(int& depth) : Depth(depth) { ++Depth; }
        ~TCaptureScope() { --Depth; }
    };
    // Only the outermost call clears the buffer; nested calls share it, and clearing it there
    // would invalidate the start offset of the calls around them.
    if (FCaptureDepth == 0) FCapture.clear();
    // The destructor lowers the depth on every way out, early returns and exceptions included. A
    // missed decrement would bring later calls closer to kMaxNestedCalls until none was converted.
    TCaptureScope scope(FCaptureDepth);
    const qsizetype start = FCapture.size();
    auto asWritten = [&] { return name + FCapture.mid(start); };
    QString result = name;
    try {
        TFuncMapItem* rule = work.GetItem(0);
        std::vector<std::pair<int, QString>> skipped;
        QString gap;
        for (;;) {
            // Blanks and comments may stand between the name and its parenthesis. They are kept
            // one by one so that they can be queued again if no call follows.
            ProcessToken(FValue);
            if (!IsSpaceOrComment(FTokenKind)) break;
            skipped.emplace_back(FTokenKind, FValue);
            gap += FValue;
        }
        if (FTokenKind != '(') {
            // No call: the blanks and the next token are read again by the caller's loop.
            if (FTokenKind != tkEnd) PutBack();
            // The blanks will be read, and so captured, a second time; left in the buffer they
            // would appear twice in the text of an enclosing call.
            FCapture.chop(gap.size());
            for (auto it = skipped.rbegin(); it != skipped.rend(); ++it)
                FQueue.push_back(*it);
            // Looking ahead may have reached the end of the text, but the queued blanks still have
            // to be read.
            if (!skipped.empty()) FEnd = false;
            // Without a parenthesis, only a rule that does not require one applies: Oracle's
            // sysdate is replaced, while a column that merely shares a function's name stays.
            return rule->HasBracket ? name : rule->CvtTo;
        }
        const QString head = rule->CvtTo + gap;
        int depth = 0;
        int index = 0;
        QString pending;
        QString lastWord;
        auto store = [&] {
            // The first arguments go into the items the rule set up, which keep their output
            // positions. Further ones get new items whose position is their own index, counted
            // from 0.
            if (index < work.Count()) {
                work.GetItem(index)->Value = pending;
            } else {
                TFuncMapItem* item = work.Add();
                item->Value = pending;
                item->OutputToPos = index;
            }
            pending.clear();
            ++index;
        };
        bool first = true;
        for (;;) {
            // The opening parenthesis was already read by the loop above, so the first pass uses
            // the current token.
            const int kind = first ? FTokenKind : ProcessToken(FValue);
            first = false;
            if (kind == tkEnd) return asWritten();
            if (kind == ';') {
                PutBack(); // the statement's end is the caller's
                return asWritten();
            }
            if (kind == '(') {
                // The call's own opening parenthesis is left out because it is added again at the
                // end; inner ones belong to an argument.
                if (depth > 0) pending += FValue;
                ++depth;
            } else if ((kind == ',' || kind == ')') && depth == 1) {
                // At depth 1 a comma or closing parenthesis ends an argument. In f(a,(b,c)) the
                // second comma is at depth 2 and stays in the text, giving the arguments a and
                // (b,c).
                store();
                if (kind == ')') break;
            } else if (kind == ',' || kind == ')') {
                pending += FValue;
                if (kind == ')') --depth;
            } else if (IsLiteralToken(kind) || IsSpaceOrComment(kind)) {
                pending += FValue;
            } else if (kind == tkVariable) {
                pending += MapVariableRef(FValue, S, T, false);
            } else if (kind == tkQuoted) {
                lastWord = MapQuotedType(FValue, S, T, true);
                pending += lastWord;
            } else if (kind == '.') {
                if (!lastWord.isEmpty() && pending.endsWith(lastWord)) {
                    // The word just added turns out to be an owner, so it is taken back and
                    // mapped. If the mapped owner is empty, its dot is dropped as well.
                    pending.chop(lastWord.size());
                    const QString owner = MapOwner(lastWord, S, T);
                    if (!owner.isEmpty()) pending += owner + u'.';
                } else {
                    pending += FValue;
                }
            } else {
                const QString word = FValue;
                lastWord = word;
                // A nested call with a rule consumes its own parentheses. Without a rule the word
                // comes back unchanged and is treated as a variable or name, and its parentheses
                // are counted by this loop.
                const QString nested = CvtFuncCall(word, S, T);
                // The nested call ran into the end of the text, so the closing parenthesis of this
                // call can no longer come.
                if (FEnd) return asWritten();
                pending += nested != word ? nested : MapVariableRef(word, S, T, false);
            }
        }
        if (rule->CvtProc) {
            // The procedure gets the arguments in source order and returns its text through
            // FValue; sorting and joining are skipped.
            rule->CvtProc(rule, &work);
            return FValue;
        }
        work.Sort([](const TFuncMapItem& a, const TFuncMapItem& b) { return a.OutputToPos < b.OutputToPos; });
        QStringList parts;
        for (int i = 0; i < work.Count(); ++i) {
            const TFuncMapItem* item = work.GetItem(i);
            // A literal in the rule takes the place of the argument at that position.
            parts.append(item->Literal.isEmpty() ? item->Value : item->Literal);
        }
        const QString joined = parts.join(u',');
        // With no argument text the replacement stands alone, so newid() becomes SYS_GUID() and
        // not SYS_GUID()().
        result = joined.isEmpty() ? head : head + u'(' + joined + u')';
    } catch (const EZelvoError& E) {
        // the call keeps the text it held
        LogSkipped("converting a function call", E);
    }
    return result;
}

// Converts a column default and returns the new text. The run started by BeginRun is closed by
// EndRun on success and on an EZelvoError, which is then thrown on with the same message.
QString TMapParser::CvtForDefault(const QString& Script, TCvtType CvtFrom, TCvtType CvtTo) {
    try {
        BeginRun(Script, CvtFrom, false);
        FDataMap.reset();
        // Holds the target's string operator where + has to be replaced; left empty, + is written
        // unchanged.
        QString op;
        if (CvtFrom == ctSqlSvr && CvtTo == ctMySQL) {
            LoadSSFuncs();
        } else if (CvtFrom == ctSqlSvr && CvtTo == ctOracle) {
            LoadSSFuncsToORa();
            op = u"||"_s;
        } else if (CvtFrom == ctMySQL && CvtTo == ctSqlSvr) {
            LoadMYSQLFuncs();
        } else if (CvtFrom == ctMySQL && CvtTo == ctOracle) {
            LoadOraFuncs();
        } else if (CvtFrom == ctOracle && CvtTo == ctSqlSvr) {
            LoadOraFuncsToSS();
            op = u"+"_s;
        } else if (CvtFrom == ctOracle && CvtTo == ctMySQL) {
            LoadOraFuncsToMySQL();
        }
        bool operand = false;
        for (;;) {
            const int kind = ProcessToken(FValue);
            // A default is a single expression, so reading stops at the first semicolon, which is
            // not written.
            if (kind == tkEnd || kind == ';') break;
            if (kind == tkString || kind == tkHexString || kind == tkNString || kind == '(' || kind == ')' ||
                kind == ',' || kind == '.') {
                Write(FValue);
                operand = true;
            } else if (kind == tkInteger || kind == tkFloat || kind == tkHex || kind == tkVariable ||
                       kind == tkSysVariable || IsSpaceOrComment(kind)) {
                Write(FValue);
            } else if (kind == '+') {
                // Seeing a string first marks + as a join: from SQL Server to Oracle 'a'+'b'
                // becomes 'a'||'b', while 1+2 keeps its plus.
                Write(operand && !op.isEmpty() ? op : u"+"_s);
            } else if (kind == '|' && CvtFrom == ctOracle && CvtTo == ctSqlSvr) {
                // Oracle's || joins strings; SQL Server joins them with +
                QString next;
                // The tokenizer delivers || as two tokens, so the second one has to be read before
                // the operator is known.
                if (ProcessToken(next) == '|') {
                    Write(u"+"_s);
                } else {
                    Write(u"|"_s);
                    // A single | was read one token too far. That token goes back, and FEnd is
                    // cleared so that the loop meets the end itself.
                    if (FTokenKind != tkEnd) PutBack();
                    FEnd = false;
                }
            } else {
                const QString word = FValue;
                // CvtFuncCall may consume a whole call here, arguments included, so the next token
                // is the one after its closing parenthesis.
                Write(CvtFuncCall(word, CvtFrom, CvtTo));
            }
        }
        EndRun();
        return ProcessedScript;
    } catch (const EZelvoError& e) {
        EndRun();
        throw EZelvoError(e.Message());
    }
}
