#pragma once

// Values turned into text for generated SQL, and number formatting that ignores the user's locale.

#include "core/base/errors.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <QVariantList>

#include <exception>
#include <type_traits>

QString EscapeQuotes(const QString& s, bool nullIfEmpty);
QString QuotedSQLStr(const QString& s, bool addQuotes);
QString SQLSvrQuotedStr(const QString& s, bool addQuotes);
// `concatOp` is "+" (SQL Server) or "||" (Oracle); lone CR and LF are joined in as CHAR()/CHR() calls.
QString MakeSQLLiteral(const QString& s, bool addQuotes, bool useN, const QString& concatOp, bool& hasBreaks);
// Oracle literal body of a text whose quotes are already doubled; a chain of UNISTR calls when it
// holds characters above 255 and allowUnistr is set.
QString MakeUnistrLiteral(const QString& s, const QString& concatOp, bool allowUnistr, bool joinCRLF);
QString MySQLEscape(const QString& s);
QString MySQLQuotedStr(const QString& s);
QString QuoteCommaList(const QString& list, const QString& quote);
// Cuts the first `size` characters off `text` into `chunk`, never splitting a backslash escape.
void CutChunk(QString& text, int size, QString& chunk);
QString StrToHexText(const QString& s, bool wrap);
QString BytesToHexText(QByteArrayView bytes, qsizetype count, bool wrap);
QString AnsiToHexText(QByteArrayView bytes);

// Formats like the classic printf-style routine of the platform: %[index:][-][width][.prec]type with
// types d u x p e f g n m s and '*' for width or precision taken from the arguments. Decimal
// separator '.', thousands ',', currency "$", whatever the user's locale.
// Throws EConvertError when the pattern and the arguments do not fit.
QString FormatInvariantList(QStringView pattern, const QVariantList& args);

template <class T> QVariant FormatArg(const T& v) {
    if constexpr (std::is_arithmetic_v<T>)
        return QVariant::fromValue(v);
    else if constexpr (std::is_same_v<T, QStringView>)
        return QVariant(v.toString());
    else if constexpr (std::is_constructible_v<QString, const T&>)
        return QVariant(QString(v));
    else
        return QVariant::fromValue(v);
}

template <class... Args> QString FormatInvariant(QStringView pattern, const Args&... args) {
    return FormatInvariantList(pattern, QVariantList{FormatArg(args)...});
}

// A formatted text that travels as a pointer in a message parameter; null when formatting fails.
template <class... Args> QString* NewFormattedStr(QStringView pattern, const Args&... args) noexcept {
    try {
        return new QString(FormatInvariant(pattern, args...));
    } catch (const std::exception& E) {
        // EConvertError for a pattern that does not fit its arguments, or no memory: the message goes without it.
        LogSkipped("formatting a message text", E);
        return nullptr;
    }
}
// The text of a pointer made by NewFormattedStr; the pointer is released and is invalid afterwards.
QString TakeDisposedStr(QString* p) noexcept;
