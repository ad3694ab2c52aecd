#include "core/persist/xml_float.h"

#include <charconv>

QString FormatXMLFloat(double Value) {
    // The same text under every locale: a file written under one must read back under any other.
    return QString::number(Value, 'g', 15);
}

namespace {

// The Arabic decimal separator: files written before the point was fixed hold it where their locale had it.
constexpr char16_t kArabicPoint = 0x066B;

template <class C> bool IsPoint(C c) {
    if constexpr (sizeof(C) > 1)
        if (c == C(kArabicPoint)) return true;
    return c == C('.') || c == C(',');
}

// Most stored numbers are plain decimals: an optional minus, digits and at most one point or comma with digits on
// both sides. These are read straight from the text; from_chars rounds correctly, as the general reader does, and
// with no exponent and at most 64 characters neither overflow nor underflow can occur. Anything else returns false
// and takes the general path.
template <class C> bool ParsePlainDecimal(const C* t, qsizetype n, double& Value) {
    if (n == 0 || n > 64) return false;
    char buf[64];
    qsizetype i = 0;
    if (t[0] == C('-')) {
        buf[0] = '-';
        i = 1;
    }
    qsizetype point = -1;
    for (qsizetype k = i; k < n; ++k) {
        const C c = t[k];
        if (c >= C('0') && c <= C('9')) {
            buf[k] = char(c);
        } else if (IsPoint(c) && point < 0) {
            point = k;
            buf[k] = '.';
        } else {
            return false;
        }
    }
    if (i == n || point == i || point == n - 1) return false;
    double v = 0;
    const auto r = std::from_chars(buf, buf + n, v, std::chars_format::fixed);
    if (r.ec != std::errc() || r.ptr != buf + n) return false;
    Value = v;
    return true;
}

} // namespace

bool ParseXMLFloat(QStringView Text, double& Value) {
    const QStringView t = Text.trimmed();
    if (t.isEmpty()) return false;
    if (ParsePlainDecimal(t.utf16(), t.size(), Value)) return true;
    bool ok = false;
    double v;
    if (t.contains(QLatin1Char(',')) || t.contains(QChar(kArabicPoint))) {
        QString copy = t.toString();
        copy.replace(QLatin1Char(','), QLatin1Char('.'));
        copy.replace(QChar(kArabicPoint), QLatin1Char('.'));
        v = copy.toDouble(&ok);
    } else {
        v = t.toDouble(&ok);
    }
    if (ok) Value = v;
    return ok;
}

bool ParseXMLFloat(std::string_view Utf8, double& Value) {
    if (ParsePlainDecimal(Utf8.data(), qsizetype(Utf8.size()), Value)) return true;
    return ParseXMLFloat(QString::fromUtf8(Utf8.data(), qsizetype(Utf8.size())), Value);
}
