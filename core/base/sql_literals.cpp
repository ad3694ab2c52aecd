/*
 * Builds the text pieces that go into generated SQL: literals with doubled quotes or backslash
 * escapes, UNISTR chains, hex runs and numbers in a fixed notation. The functions keep no state
 * between calls; what passes between them is the returned string or a reference parameter. Each
 * escaping function expects raw text, except MakeUnistrLiteral, whose input already has its quotes
 * doubled, so escaping a result a second time changes the value. FormatInvariantList reads its
 * pattern once from left to right, draws arguments as it goes and hands floating-point output to
 * the helpers at the top; a mismatch leaves it as an EConvertError.
 */
#include "core/base/sql_literals.h"

#include "core/base/text_rules.h"

#include <cmath>

namespace {

const QString kCRLF = QStringLiteral("\r\n");

// Digits come out lowest first, so they are collected in tmp and appended in reverse; 0x27 with
// minDigits 4 is stored as 7, 2, 0, 0 and appended as 0027. The buffer fits the eight digits of a
// 32-bit value, so minDigits must not exceed 8. Zero still gives one digit, because the loop tests
// at its end.
void AppendHex(QString& r, uint value, int minDigits) {
    static constexpr char16_t digits[] = u"0123456789ABCDEF";
    char16_t tmp[8];
    int n = 0;
    do {
        tmp[n++] = digits[value & 0xF];
        value >>= 4;
    } while (value != 0);
    while (n < minDigits)
        tmp[n++] = u'0';
    while (n > 0)
        r += QChar(tmp[--n]);
}

// Never returns, which is why callers can go on to use a value right after the type check that
// calls this.
[[noreturn]] void FormatError(QStringView pattern) {
    throw EConvertError(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(pattern));
}

bool IsIntegerType(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// Integers count as floating-point arguments too, so %f with the int 3 gives 3.00 instead of an
// error. The reverse does not hold: %d rejects a double.
bool IsFloatType(const QVariant& v) {
    return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float || IsIntegerType(v);
}

bool IsUnsignedType(const QVariant& v) {
    return v.typeId() == QMetaType::UInt || v.typeId() == QMetaType::ULongLong || v.typeId() == QMetaType::ULong ||
           v.typeId() == QMetaType::UShort || v.typeId() == QMetaType::UChar;
}

// The width of long depends on the platform, so it is measured here instead of assumed.
bool Is64Bit(const QVariant& v) {
    return v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::ULongLong ||
           ((v.typeId() == QMetaType::Long || v.typeId() == QMetaType::ULong) && sizeof(long) == 8);
}

// Expects plain fixed notation. Commas go in from right to left, so an insertion never shifts a
// position still to be visited. The bound start keeps a comma from landing directly after the
// minus sign: -123456.00 becomes -123,456.00 and not -,123,456.00.
QString GroupThousands(const QString& fixed) {
    const qsizetype start = fixed.startsWith(u'-') ? 1 : 0;
    qsizetype dot = fixed.indexOf(u'.');
    if (dot < 0) dot = fixed.size();
    QString r = fixed;
    for (qsizetype i = dot - 3; i > start; i -= 3)
        r.insert(i, u',');
    return r;
}

// Precision counts significant digits, not decimals, hence the precision - 1 passed to Qt. The
// exponent is taken apart and rebuilt because Qt writes at least two digits: 1500 with precision 3
// and three exponent digits goes from 1.50e+03 to 1.50E+003.
QString Scientific(double v, int precision, int minExpDigits, bool plusSign, bool trimZeros) {
    if (precision < 1) precision = 1;
    QString s = QString::number(v, 'e', precision - 1); // d.ddde+XX
    const qsizetype e = s.indexOf(u'e');
    QString mantissa = s.left(e);
    int exp = s.mid(e + 1).toInt();
    if (trimZeros && mantissa.contains(u'.')) {
        while (mantissa.endsWith(u'0'))
            mantissa.chop(1);
        if (mantissa.endsWith(u'.')) mantissa.chop(1);
    }
    QString digits = QString::number(std::abs(exp));
    while (digits.size() < minExpDigits)
        digits.prepend(u'0');
    QString sign = exp < 0 ? QStringLiteral("-") : (plusSign ? QStringLiteral("+") : QString());
    return mantissa + u'E' + sign + digits;
}

// Shortest form within the given significant digits; a precision outside 1 to 15 counts as 15.
// Zero and non-finite values must leave before the logarithm, which has no usable exponent for
// them.
QString General(double v, int precision) {
    if (precision < 1 || precision > 15) precision = 15;
    if (v == 0) return QStringLiteral("0");
    if (!std::isfinite(v))
        return std::isnan(v) ? QStringLiteral("NAN") : (v > 0 ? QStringLiteral("INF") : QStringLiteral("-INF"));
    const int exp = int(std::floor(std::log10(std::abs(v))));
    // Fixed notation serves exponents from -5 up to precision - 1. With precision 15, 0.0000012
    // has exponent -6 and becomes 1.2E-6, while 1234.5 has exponent 3, is written with 11 decimals
    // and trimmed back to 1234.5.
    if (exp >= precision || exp < -5) return Scientific(v, precision, 0, false, true);
    QString s = QString::number(v, 'f', std::max(0, precision - 1 - exp));
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.')) s.chop(1);
    }
    return s;
}

} // namespace

// The NULL returned for an empty text is a bare keyword, so a caller that sets nullIfEmpty must
// not put quotes around the result unconditionally.
QString EscapeQuotes(const QString& s, bool nullIfEmpty) {
    if (s.isEmpty() && nullIfEmpty) return QStringLiteral("NULL");
    QString r = s;
    return r.replace(u'\'', QStringLiteral("''"));
}

// Passes false for nullIfEmpty, so an empty text becomes an empty literal and not the word NULL
// inside quotes.
QString QuotedSQLStr(const QString& s, bool addQuotes) {
    const QString body = EscapeQuotes(s, false);
    return addQuotes ? u'\'' + body + u'\'' : body;
}

QString SQLSvrQuotedStr(const QString& s, bool addQuotes) {
    QString r;
    r.reserve(s.size() + 2);
    if (addQuotes) r += u'\'';
    // Only the backslash is replaced in the line-break case; the break itself is copied by the
    // next turn of the loop. The server drops the added backslash and break and is left with the
    // original pair. A backslash at the very end of the text has no break after it and is copied
    // as it is.
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'\'') {
            r += QStringLiteral("''");
        } else if (c == u'\\' && i + 1 < s.size() && (s[i + 1] == u'\r' || s[i + 1] == u'\n')) {
            // The added backslash and line break are read by the server as a line continuation.
            r += QStringLiteral("\\\\\r\n");
        } else {
            r += c;
        }
    }
    if (addQuotes) r += u'\'';
    return r;
}

// CRLF pairs stay inside the literal, while a lone CR or LF closes it, joins a character call and
// opens it again. With "+", useN and addQuotes, a, LF, b becomes 'a'+CHAR(10)+N'b'. The N is put
// only on reopened pieces, not on the opening quote. hasBreaks reports that the result is a
// concatenation and no longer a single literal, which matters where an expression needs
// parentheses.
QString MakeSQLLiteral(const QString& s, bool addQuotes, bool useN, const QString& concatOp, bool& hasBreaks) {
    hasBreaks = false;
    if (s.isEmpty()) return addQuotes ? QStringLiteral("''") : QString();
    const QString f = concatOp == u"||" ? QStringLiteral("CHR") : QStringLiteral("CHAR");
    const QString n = useN ? QStringLiteral("N") : QString();
    // The backslash line continuation exists only in T-SQL literals.
    const bool continuation = concatOp == u"+";
    // Both splices begin by closing a quote and end by opening one, so even with addQuotes off the
    // result is only valid between quotes.
    const QString lf = u'\'' + concatOp + f + QStringLiteral("(10)") + concatOp + n + u'\'';
    const QString cr = u'\'' + concatOp + f + QStringLiteral("(13)") + concatOp + n + u'\'';
    QString r;
    r.reserve(s.size() + 2);
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        // Past the end this is a null character, which matches neither CR nor LF, so a CR in last
        // position counts as lone.
        const QChar next = i + 1 < s.size() ? s[i + 1] : QChar();
        if (c == u'\n') {
            if (i == 0 || s[i - 1] != u'\r') {
                r += lf;
                hasBreaks = true;
            } else {
                r += c;
            }
        } else if (c == u'\r') {
            if (next == u'\n') {
                r += c;
            } else {
                r += cr;
                hasBreaks = true;
            }
        } else if (c == u'\'') {
            r += QStringLiteral("''");
        } else if (c == u'\\' && continuation && (next == u'\r' || next == u'\n')) {
            r += QStringLiteral("\\\\\r\n");
        } else {
            r += c;
        }
    }
    return addQuotes ? u'\'' + r + u'\'' : r;
}

// Builds two renderings in one pass, since only the end of the text tells whether a wide character
// occurs: r is the plain body and escapes holds one \XXXX per UTF-16 unit. The two differ in
// shape: r still needs quotes around it, while the UNISTR result is a finished expression with its
// own.
QString MakeUnistrLiteral(const QString& s, const QString& concatOp, bool allowUnistr, bool joinCRLF) {
    if (s.isEmpty()) return QString();
    const QString f = QStringLiteral("CHR");
    QString escapes;
    escapes.reserve(s.size() * 5);
    bool wide = false;
    bool secondOfPair = false;
    QString r;
    r.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c.unicode() > 255) wide = true;
        const QChar next = i + 1 < s.size() ? s[i + 1] : QChar();
        // A doubled quote stands for one quote; inside UNISTR it must be one escape.
        if (secondOfPair) {
            secondOfPair = false;
        } else {
            escapes += u'\\';
            AppendHex(escapes, c.unicode(), 4);
            secondOfPair = c == u'\'' && next == u'\'';
        }
        if (c == u'\n') {
            if (i == 0 || s[i - 1] != u'\r')
                r += u'\'' + concatOp + f + QStringLiteral("(10)") + concatOp + u'\'';
            else
                r += c;
        } else if (c == u'\r' && next != u'\n') {
            r += u'\'' + concatOp + f + QStringLiteral("(13)") + concatOp + u'\'';
        } else if (c == u'\r' && joinCRLF) {
            // The pair is consumed here as a whole. Skipping the LF also skips its turn at the top
            // of the loop, so its escape has to be added by hand to keep both renderings equal.
            r += u'\'' + concatOp + f + QStringLiteral("(13)") + concatOp + f + QStringLiteral("(10)") + concatOp +
                 u'\'';
            escapes += QStringLiteral("\\000A");
            ++i;
        } else {
            r += c;
        }
    }
    if (!allowUnistr || !wide) return r;
    constexpr int kPiece = 2000;
    if (escapes.size() <= kPiece) return QStringLiteral("UNISTR('") + escapes + QStringLiteral("')");
    QStringList parts;
    QString rest = escapes;
    for (;;) {
        QString piece = rest.left(kPiece);
        rest = rest.mid(kPiece);
        // Cutting at the last backslash moves the final escape to the rest, so no escape is split
        // and the rest is never empty. 401 characters make 2005 escape characters: the first piece
        // keeps 1995 and the rest holds 10. A rest of exactly 2000 goes round once more.
        const qsizetype k = piece.lastIndexOf(u'\\');
        rest = piece.mid(k) + rest;
        piece.truncate(k);
        if (rest.size() < kPiece) {
            parts += QStringLiteral("UNISTR('%1') || UNISTR('%2')").arg(piece, rest);
            break;
        }
        parts += QStringLiteral("UNISTR('%1')").arg(piece);
    }
    return parts.join(QStringLiteral("||"));
}

// Double quotes are not escaped, so the result belongs between single quotes. The backslash must
// be escaped along with the others, or one already in the text would join the character after it.
QString MySQLEscape(const QString& s) {
    QString r;
    r.reserve(s.size() + 8);
    for (QChar c : s) {
        switch (c.unicode()) {
        case 0:
            r += QStringLiteral("\\0");
            break;
        case 8:
            r += QStringLiteral("\\b");
            break;
        case 9:
            r += QStringLiteral("\\t");
            break;
        case 10:
            r += QStringLiteral("\\n");
            break;
        case 13:
            r += QStringLiteral("\\r");
            break;
        case 26:
            r += QStringLiteral("\\Z");
            break;
        case '\'':
            r += QStringLiteral("\\'");
            break;
        case '\\':
            r += QStringLiteral("\\\\");
            break;
        default:
            r += c;
        }
    }
    return r;
}

QString MySQLQuotedStr(const QString& s) {
    return u'\'' + MySQLEscape(s) + u'\'';
}

// Splits at each comma and trims nothing: with a single quote, a, b becomes 'a',' b', the space
// staying inside the quotes. An empty list stays empty instead of turning into a pair of quotes.
QString QuoteCommaList(const QString& list, const QString& quote) {
    if (list.isEmpty()) return list;
    QString body = list;
    body.replace(u',', quote + u',' + quote);
    return quote + body + quote;
}

// A chunk ending in a backslash grows until it ends in something else or the text runs out, so it
// can be longer than size: cutting ab\'cd at 3 gives ab\' and leaves cd. A size of zero or less
// gives an empty chunk and leaves text unchanged, so a loop that cuts until text is empty needs a
// positive size.
void CutChunk(QString& text, int size, QString& chunk) {
    chunk = text.left(std::max(size, 0));
    while (chunk.endsWith(u'\\') && text.size() > chunk.size())
        chunk += text[chunk.size()];
    text = text.mid(chunk.size());
}

QString StrToHexText(const QString& s, bool wrap) {
    QString r;
    r.reserve(s.size() * 2 + s.size() / 40);
    for (qsizetype i = 0; i < s.size(); ++i) {
        AppendHex(r, s[i].unicode(), 2);
        if (wrap && i > 0 && i % 127 == 0 && i + 1 < s.size()) r += QStringLiteral("\\\r\n");
    }
    return r;
}

QString BytesToHexText(QByteArrayView bytes, qsizetype count, bool wrap) {
    count = std::clamp<qsizetype>(count, 0, bytes.size());
    QString r;
    r.reserve(count * 2 + count / 40);
    for (qsizetype i = 0; i < count; ++i) {
        // The cast matters where char is signed: byte FF would otherwise widen to FFFFFFFF and
        // give eight digits.
        AppendHex(r, static_cast<unsigned char>(bytes[i]), 2);
        if (wrap && i > 0 && i % 127 == 0 && i + 1 < count) r += QStringLiteral("\\\r\n");
    }
    return r;
}

QString AnsiToHexText(QByteArrayView bytes) {
    return BytesToHexText(bytes, bytes.size(), false);
}

QString FormatInvariantList(QStringView pattern, const QVariantList& args) {
    QString r;
    r.reserve(pattern.size() + 16 * args.size());
    qsizetype argIndex = 0;
    const qsizetype n = pattern.size();
    // Shared by values and '*' alike, so arguments are used up in reading order: width, precision,
    // value. %*.*f with 8, 2 and 3.14159 gives 3.14 padded to eight places.
    auto nextArg = [&]() -> const QVariant& {
        if (argIndex >= args.size()) throw EConvertError(QStringLiteral("No argument for format '%1'").arg(pattern));
        return args[argIndex++];
    };
    auto readNumber = [&](qsizetype& i, int& value) {
        // digits or '*'; false when neither is there.
        if (i < n && pattern[i] == u'*') {
            const QVariant& a = nextArg();
            if (!IsIntegerType(a)) FormatError(pattern);
            value = a.toInt();
            ++i;
            return true;
        }
        bool any = false;
        value = 0;
        while (i < n && pattern[i].isDigit()) {
            value = value * 10 + (pattern[i].unicode() - '0');
            ++i;
            any = true;
        }
        return any;
    };

    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = pattern[i];
        if (c != u'%') {
            r += c;
            continue;
        }
        if (++i >= n) FormatError(pattern);
        if (pattern[i] == u'%') {
            r += u'%';
            continue;
        }
        // [index:]
        qsizetype save = i;
        int num = 0;
        // A number is an index only if a colon follows; otherwise the position is restored and the
        // digits are read again as the width, as in %10d. '*' is excluded because reading it would
        // use up an argument that restoring i does not give back. After an index, later specifiers
        // continue from that argument.
        if (pattern[i] != u'*' && readNumber(i, num) && i < n && pattern[i] == u':') {
            argIndex = num;
            ++i;
        } else {
            i = save;
        }
        bool left = false;
        if (i < n && pattern[i] == u'-') {
            left = true;
            ++i;
        }
        int width = -1, prec = -1;
        if (!readNumber(i, width)) width = -1;
        if (i < n && pattern[i] == u'.') {
            ++i;
            // A point without digits means precision 0, so %.s gives an empty text, while no point
            // at all leaves -1 and lets each type pick its default.
            if (!readNumber(i, prec)) prec = 0;
        }
        if (i >= n) FormatError(pattern);
        const QChar type = LowerAZ(pattern[i]);
        const QVariant& a = nextArg();
        QString out;
        switch (type.unicode()) {
        case 'd':
        case 'u': {
            if (!IsIntegerType(a)) FormatError(pattern);
            QString digits;
            bool negative = false;
            if (type == u'u' || IsUnsignedType(a)) {
                // Narrower signed values go through 32 bits, so the int -1 prints as 4294967295
                // and not as a 64-bit number.
                const quint64 v = Is64Bit(a) || IsUnsignedType(a) ? a.toULongLong() : quint64(quint32(a.toInt()));
                digits = QString::number(v);
            } else {
                const qint64 v = a.toLongLong();
                negative = v < 0;
                // Negating after the conversion to unsigned keeps the lowest 64-bit value from
                // overflowing. The sign is held back until the zeros are in place, so %.4d with -7
                // gives -0007.
                digits = QString::number(v < 0 ? -quint64(v) : quint64(v));
            }
            while (digits.size() < prec)
                digits.prepend(u'0');
            out = negative ? u'-' + digits : digits;
            break;
        }
        case 'x':
        case 'p': {
            if (!IsIntegerType(a)) FormatError(pattern);
            const quint64 v = Is64Bit(a) ? a.toULongLong() : quint64(quint32(a.toInt()));
            out = QString::number(v, 16).toUpper();
            const int minDigits = type == u'p' ? int(sizeof(void*) * 2) : prec;
            while (out.size() < minDigits)
                out.prepend(u'0');
            break;
        }
        case 'e':
        case 'f':
        case 'g':
        case 'n':
        case 'm': {
            if (!IsFloatType(a)) FormatError(pattern);
            const double v = a.toDouble();
            if (type == u'e') {
                // Precision means significant digits here, unlike in C: %.3e of 1500 gives
                // 1.50E+003.
                out = Scientific(v, prec < 0 ? 15 : prec, 3, true, false);
            } else if (type == u'g') {
                out = General(v, prec < 0 ? 15 : prec);
            } else if (type == u'f') {
                out = QString::number(v, 'f', prec < 0 ? 2 : prec);
            } else if (type == u'n') {
                out = GroupThousands(QString::number(v, 'f', prec < 0 ? 2 : prec));
            } else {
                // The absolute value is formatted so that the minus can stand before the currency
                // sign, as in -$1,234.50.
                const QString amount = GroupThousands(QString::number(std::abs(v), 'f', prec < 0 ? 2 : prec));
                out = (v < 0 ? QStringLiteral("-$") : QStringLiteral("$")) + amount;
            }
            break;
        }
        case 's': {
            // Numbers are not converted for %s; FormatArg has already turned the text types into
            // QString.
            if (a.typeId() != QMetaType::QString) FormatError(pattern);
            out = a.toString();
            if (prec >= 0 && out.size() > prec) out.truncate(prec);
            break;
        }
        default:
            FormatError(pattern);
        }
        // Width only pads, with spaces, and never shortens; a negative width from '*' has no
        // effect.
        if (width > out.size()) {
            const QString pad(width - out.size(), u' ');
            out = left ? out + pad : pad + out;
        }
        r += out;
    }
    return r;
}

// Takes over ownership, so p must come from new and be handed in only once. Null, which
// NewFormattedStr returns on failure, reads as an empty text.
QString TakeDisposedStr(QString* p) noexcept {
    if (!p) return QString();
    QString r;
    r = *p;
    delete p;
    return r;
}
