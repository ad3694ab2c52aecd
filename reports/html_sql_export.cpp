#include "reports/html_sql_export.h"

#include "reports/base_print.h"

#include <QBuffer>
#include <QSet>

namespace {

const QSet<QString>& ReservedWords() {
    static const QSet<QString> Words = [] {
        QSet<QString> W;
        for (const char* K :
             {"add",        "after",   "all",     "alter",   "and",        "as",       "asc",       "auto_increment",
              "before",     "begin",   "between", "by",      "cascade",    "case",     "character", "charset",
              "check",      "collate", "column",  "comment", "constraint", "create",   "cross",     "database",
              "declare",    "default", "definer", "delete",  "desc",       "distinct", "drop",      "each",
              "else",       "end",     "engine",  "exists",  "foreign",    "for",      "from",      "full",
              "function",   "grant",   "group",   "having",  "if",         "in",       "index",     "inner",
              "insert",     "into",    "is",      "join",    "key",        "left",     "like",      "limit",
              "not",        "null",    "on",      "or",      "order",      "outer",    "primary",   "procedure",
              "references", "replace", "return",  "returns", "right",      "row",      "schema",    "select",
              "set",        "table",   "then",    "trigger", "union",      "unique",   "unsigned",  "update",
              "use",        "using",   "values",  "view",    "when",       "where",    "while",     "with"})
            W.insert(QString::fromLatin1(K));
        return W;
    }();
    return Words;
}

const QSet<QString>& DataTypes() {
    static const QSet<QString> Types = [] {
        QSet<QString> T;
        for (const char* K : {"bigint",  "binary",   "bit",       "blob",     "bool",      "boolean",    "char",
                              "date",    "datetime", "decimal",   "double",   "enum",      "float",      "int",
                              "integer", "json",     "longblob",  "longtext", "mediumint", "mediumtext", "nchar",
                              "numeric", "nvarchar", "real",      "smallint", "text",      "time",       "timestamp",
                              "tinyint", "tinytext", "varbinary", "varchar",  "year"})
            T.insert(QString::fromLatin1(K));
        return T;
    }();
    return Types;
}

QLatin1String ClassOf(char16_t Kind, const QString& Token) {
    switch (Kind) {
    case tkString:
    case tkHexString:
    case tkNationalString:
        return QLatin1String("string");
    case tkInteger:
    case tkFloat:
    case tkHexNumber:
        return QLatin1String("number");
    case tkWhiteSpace:
        return QLatin1String("space");
    case tkLineComment:
    case tkBlockComment:
        return QLatin1String("comment");
    case tkVariable:
    case tkSystemVariable:
        return QLatin1String("variable");
    case tkQuotedName:
        return QLatin1String("delimitedidentifier");
    case tkWord: {
        const QString L = Token.toLower();
        if (ReservedWords().contains(L)) return QLatin1String("reservedword");
        if (DataTypes().contains(L)) return QLatin1String("datatype");
        return QLatin1String("identifier");
    }
    default:
        return QLatin1String("symbol");
    }
}

} // namespace

THtmlSqlExport::THtmlSqlExport() = default;

THtmlSqlExport::~THtmlSqlExport() = default;

QString THtmlSqlExport::Export(const QString& Text) {
    QString Html;
    if (!Text.trimmed().isEmpty()) {
        QBuffer Stream;
        Stream.setData(QByteArray(reinterpret_cast<const char*>(Text.utf16()), Text.size() * 2));
        Stream.open(QIODevice::ReadOnly);
        // The tokenizer (half a megabyte) is kept between lines; Initialize resets it.
        if (!FLex) FLex = std::make_unique<TSQLTokenizer>();
        FLex->Initialize(&Stream, tsNormal);
        FLex->FLanguage = Language;
        QLatin1String Class;
        QString Run;
        auto Flush = [&] {
            if (!Run.isEmpty()) {
                Html += QLatin1String("<span class=\"sql1-");
                Html += Class;
                Html += QLatin1String("\">");
                AppendHtmlEscaped(Html, Run);
                Html += QLatin1String("</span>");
            }
            Run.clear();
        };
        for (char16_t Kind = FLex->NextToken(); Kind != tkEOF; Kind = FLex->NextToken()) {
            const QString Token = FLex->TokenString();
            // Blanks need no class: they go out bare, which keeps large reports a good third smaller.
            if (Kind == tkWhiteSpace) {
                Flush();
                Class = QLatin1String();
                AppendHtmlEscaped(Html, Token);
                continue;
            }
            const QLatin1String C = ClassOf(Kind, Token);
            if (C != Class) Flush();
            Class = C;
            Run += Token;
        }
        Flush();
    }
    if (IgnorePre) return Html.isEmpty() ? QStringLiteral("&nbsp;") : Html;
    return QStringLiteral("<pre><code>") + Html + QStringLiteral("</code></pre>");
}
