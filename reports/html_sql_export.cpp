#include "reports/html_sql_export.h"

#include "reports/html_buffer.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// Sorted: looked up by binary search in lower case.
constexpr std::string_view ReservedWords[] = {
    "add",        "after",   "all",     "alter",   "and",        "as",       "asc",       "auto_increment",
    "before",     "begin",   "between", "by",      "cascade",    "case",     "character", "charset",
    "check",      "collate", "column",  "comment", "constraint", "create",   "cross",     "database",
    "declare",    "default", "definer", "delete",  "desc",       "distinct", "drop",      "each",
    "else",       "end",     "engine",  "exists",  "for",        "foreign",  "from",      "full",
    "function",   "grant",   "group",   "having",  "if",         "in",       "index",     "inner",
    "insert",     "into",    "is",      "join",    "key",        "left",     "like",      "limit",
    "not",        "null",    "on",      "or",      "order",      "outer",    "primary",   "procedure",
    "references", "replace", "return",  "returns", "right",      "row",      "schema",    "select",
    "set",        "table",   "then",    "trigger", "union",      "unique",   "unsigned",  "update",
    "use",        "using",   "values",  "view",    "when",       "where",    "while",     "with"};

constexpr std::string_view DataTypes[] = {
    "bigint",    "binary",     "bit",      "blob",      "bool",     "boolean", "char",     "date",     "datetime",
    "decimal",   "double",     "enum",     "float",     "int",      "integer", "json",     "longblob", "longtext",
    "mediumint", "mediumtext", "nchar",    "numeric",   "nvarchar", "real",    "smallint", "text",     "time",
    "timestamp", "tinyint",    "tinytext", "varbinary", "varchar",  "year"};

constexpr bool Sorted(const std::string_view* First, const std::string_view* Last) {
    for (const std::string_view* P = First; P + 1 < Last; ++P)
        if (!(P[0] < P[1])) return false;
    return true;
}
static_assert(Sorted(std::begin(ReservedWords), std::end(ReservedWords)));
static_assert(Sorted(std::begin(DataTypes), std::end(DataTypes)));

constexpr qsizetype LongestWord = 14; // "auto_increment"

// The class names of the spans; None is a blank, which goes out bare.
enum TSqlClass {
    scNone,
    scString,
    scNumber,
    scComment,
    scVariable,
    scDelimited,
    scSymbol,
    scReserved,
    scDataType,
    scIdentifier
};

std::string_view ClassName(TSqlClass Class) {
    switch (Class) {
    case scString:
        return "string";
    case scNumber:
        return "number";
    case scComment:
        return "comment";
    case scVariable:
        return "variable";
    case scDelimited:
        return "delimitedidentifier";
    case scSymbol:
        return "symbol";
    case scReserved:
        return "reservedword";
    case scDataType:
        return "datatype";
    default:
        return "identifier";
    }
}

bool Contains(const std::string_view* First, const std::string_view* Last, std::string_view Word) {
    return std::binary_search(First, Last, Word);
}

TSqlClass LowerWordClass(std::string_view Lower) {
    if (Contains(std::begin(ReservedWords), std::end(ReservedWords), Lower)) return scReserved;
    if (Contains(std::begin(DataTypes), std::end(DataTypes), Lower)) return scDataType;
    return scIdentifier;
}

TSqlClass WordClass(QStringView Word) {
    char Lower[LongestWord];
    if (Word.size() <= LongestWord) {
        qsizetype N = 0;
        for (const QChar C : Word) {
            const char16_t U = C.unicode();
            if (U >= 0x80) break;
            Lower[N++] = char(U >= 'A' && U <= 'Z' ? U + ('a' - 'A') : U);
        }
        if (N == Word.size()) return LowerWordClass(std::string_view(Lower, size_t(N)));
    }
    // Beyond ASCII a letter may lower to an ASCII one (the Kelvin sign to "k"): the full rule, rarely needed.
    const QString L = Word.toString().toLower();
    if (L.size() > LongestWord) return scIdentifier;
    qsizetype N = 0;
    for (const QChar C : L) {
        if (C.unicode() >= 0x80) return scIdentifier;
        Lower[N++] = char(C.unicode());
    }
    return LowerWordClass(std::string_view(Lower, size_t(N)));
}

constexpr std::array<bool, 128> MakeIdentTable() {
    std::array<bool, 128> T{};
    for (int C = 'a'; C <= 'z'; ++C)
        T[C] = true;
    for (int C = 'A'; C <= 'Z'; ++C)
        T[C] = true;
    for (int C = '0'; C <= '9'; ++C)
        T[C] = true;
    T['_'] = T['#'] = T['$'] = T['@'] = true;
    return T;
}
constexpr std::array<bool, 128> IdentTable = MakeIdentTable();

inline bool IsLetterOrDigit(char16_t C) {
    return QChar::isLetter(C) || QChar::isDigit(C);
}
inline bool IsIdentChar(char16_t C) {
    return C < 128 ? IdentTable[C] : IsLetterOrDigit(C);
}
inline bool IsNumberChar(char16_t C) {
    return C < 128 ? (C >= '0' && C <= '9') : QChar::isNumber(C);
}
inline bool IsHexDigit(char16_t C) {
    return (C >= '0' && C <= '9') || (C >= 'a' && C <= 'f') || (C >= 'A' && C <= 'F');
}
inline bool IsE(char16_t C) {
    return C == 'E' || C == 'e';
}

constexpr char16_t LineSeparator = 0x2028;

// The tokens of a whole text in memory, split by the rules of TSQLTokenizer: each call gives the next token's class
// and moves past it. A string or comment left open runs to the end; a string goes on past a line separator.
class TSqlScanner {
public:
    TSqlScanner(QStringView Text, TLangType Language)
        : P(Text.utf16()), End(Text.utf16() + Text.size()), FLanguage(Language) {
        // A byte-order mark, either way round, is no part of the text.
        if (P < End && (*P == 0xFEFF || *P == 0xFFFE)) ++P;
    }

    bool AtEnd() const { return P >= End; }
    const char16_t* Position() const { return P; }

    // The class of the token read; for words the caller looks at the text.
    TSqlClass Next(bool& IsWord) {
        IsWord = false;
        const char16_t C = *P;
        switch (C) {
        case '#':
            if (FLanguage == ltSQLSvr) return Word(IsWord);
            LineRest();
            return scComment;
        case '"':
            Quoted(C, true);
            return scString;
        case '\'':
            Quoted(C, true);
            return scString;
        case '`':
            Quoted(C, true);
            return FLanguage == ltMYSQL ? scDelimited : scString;
        case '[':
            Quoted(u']', true);
            return scDelimited;
        case '$':
            if (Left() >= 2 && P[1] >= '0' && P[1] <= '9') {
                P += 2;
                Scan(IsNumberChar);
                return NumberTail(scNumber, IsWord);
            }
            return Word(IsWord);
        case '@':
            ++P;
            Scan(IsIdentChar);
            return scVariable;
        case 'N':
        case 'x':
            if (Left() >= 2 && (P[1] == '\'' || P[1] == '"')) {
                const char16_t Quote = P[1];
                ++P;
                Quoted(Quote, true);
                return scString;
            }
            return Word(IsWord);
        case '-':
            if (Left() >= 2 && P[1] == '-') {
                P += 2;
                LineRest();
                return scComment;
            }
            ++P;
            return scSymbol;
        case '/':
            if (Left() >= 2 && P[1] == '*') {
                P += 2;
                BlockComment();
                return scComment;
            }
            ++P;
            return scSymbol;
        default:
            break;
        }
        if (C >= '0' && C <= '9') return Number(IsWord);
        if (C == '_' || IsLetterOrDigit(C)) return Word(IsWord);
        ++P;
        // Control characters count as blanks.
        if (QChar::isSpace(C) || C <= 8 || C == 14) return scNone;
        return scSymbol;
    }

private:
    qsizetype Left() const { return End - P; }
    template <class Pred> void Scan(Pred Test) {
        while (P < End && Test(*P))
            ++P;
    }

    TSqlClass Word(bool& IsWord) {
        ++P;
        Scan(IsIdentChar);
        IsWord = true;
        return scIdentifier;
    }

    TSqlClass Number(bool& IsWord) {
        if (Left() >= 2 && P[0] == '0' && P[1] == 'x') {
            P += 2;
            Scan(IsHexDigit);
            return scNumber;
        }
        Scan(IsNumberChar);
        return NumberTail(scNumber, IsWord);
    }

    TSqlClass NumberTail(TSqlClass Kind, bool& IsWord) {
        if (P < End && IsIdentChar(*P) && Left() >= 2 && !(IsE(P[0]) && IsNumberChar(P[1]))) {
            // 12abc is one word.
            Scan(IsIdentChar);
            IsWord = true;
            return scIdentifier;
        }
        const char16_t C = P < End ? *P : 0;
        if (C != '.' && !IsE(C)) return Kind;
        if (C == '.' && Left() >= 2 && IsE(P[1])) ++P;
        if (IsE(*P) && Left() >= 2 && (P[1] == '+' || P[1] == '-')) ++P;
        ++P;
        Scan(IsNumberChar);
        return scNumber;
    }

    // A quoted text with its doubled quotes (and backslashes in MySQL), through line separators, closing quote and all.
    void Quoted(char16_t Quote, bool SkipOpening) {
        if (SkipOpening) ++P;
        const bool Backslash = FLanguage == ltMYSQL;
        for (;;) {
            while (P < End && *P != Quote && *P != LineSeparator && !(Backslash && *P == '\\'))
                ++P;
            if (P >= End) return;
            if (*P == Quote) {
                if (Left() >= 2 && P[1] == Quote) {
                    P += 2;
                    continue;
                }
                ++P;
                return;
            }
            // A backslash takes the next character along; a line separator belongs to the text.
            P += *P == '\\' && Left() >= 2 ? 2 : 1;
        }
    }

    void BlockComment() {
        int Depth = 1;
        for (;;) {
            while (P < End && *P != '*' && *P != '/')
                ++P;
            if (P >= End) return;
            if (P + 1 == End) {
                ++P;
                return;
            }
            if (*P == '/') {
                if (P[1] == '*') {
                    ++Depth;
                    P += 2;
                } else {
                    ++P;
                }
                continue;
            }
            if (P[1] == '/') {
                P += 2;
                if (--Depth <= 0) return;
                continue;
            }
            ++P;
        }
    }

    void LineRest() {
        while (P < End && *P != '\r' && *P != '\n' && *P != LineSeparator)
            ++P;
    }

    const char16_t* P;
    const char16_t* const End;
    const TLangType FLanguage;
};

bool IsBlank(QStringView Text) {
    for (const QChar C : Text)
        if (!C.isSpace()) return false;
    return true;
}

} // namespace

void THtmlSqlExport::ExportTo(QStringView Text, THtmlBuffer& Out) {
    if (!IgnorePre) Out.Append("<pre><code>");
    const qsizetype Start = Out.Size();
    if (!IsBlank(Text)) {
        TSqlScanner Lex(Text, Language);
        // Tokens of one class in a row share a span; a run is one stretch of the text.
        TSqlClass RunClass = scNone;
        const char16_t* RunStart = Lex.Position();
        auto Flush = [&](const char16_t* RunEnd) {
            if (RunEnd == RunStart) return;
            Out.Append("<span class=\"sql1-");
            Out.Append(ClassName(RunClass));
            Out.Append("\">");
            Out.AppendEscaped(QStringView(RunStart, RunEnd));
            Out.Append("</span>");
        };
        while (!Lex.AtEnd()) {
            const char16_t* TokenStart = Lex.Position();
            bool IsWord = false;
            TSqlClass Class = Lex.Next(IsWord);
            if (IsWord) Class = WordClass(QStringView(TokenStart, Lex.Position()));
            if (Class == scNone) {
                // Blanks need no class: they go out bare, which keeps large reports a good third smaller.
                if (RunClass != scNone) Flush(TokenStart);
                RunClass = scNone;
                Out.AppendEscaped(QStringView(TokenStart, Lex.Position()));
                RunStart = Lex.Position();
                continue;
            }
            if (Class != RunClass) {
                if (RunClass != scNone) Flush(TokenStart);
                RunClass = Class;
                RunStart = TokenStart;
            }
        }
        if (RunClass != scNone) Flush(Lex.Position());
    }
    if (IgnorePre) {
        if (Out.Size() == Start) Out.Append("&nbsp;");
    } else {
        Out.Append("</code></pre>");
    }
}
