#include "core/base/shared_routines.h"

#include "core/base/errors.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDate>
#include <QFile>
#include <QIODevice>
#include <QLocale>

#include <algorithm>
#include <array>
#include <bitset>

namespace {

constexpr std::array<quint8, 256> kHashTable = {
    0x16, 0x85, 0x00, 0xF4, 0xC2, 0xC1, 0x04, 0xA4, 0x45, 0xD3, 0xA6, 0xEB, 0x4B, 0x6E, 0x09, 0x8C, 0x7D, 0x54, 0x40,
    0xD1, 0x39, 0x2F, 0xC5, 0x4C, 0xED, 0x30, 0xBD, 0x57, 0xDD, 0xFE, 0x14, 0x84, 0x19, 0xA2, 0xCB, 0xE1, 0xBA, 0xA5,
    0x48, 0xE4, 0x3D, 0xD0, 0x9E, 0xB9, 0x72, 0xAD, 0x01, 0x42, 0xCA, 0x2E, 0xC6, 0xD6, 0x1B, 0xA1, 0xB2, 0xEE, 0x08,
    0x44, 0x61, 0x11, 0xC7, 0xD2, 0x60, 0xC4, 0x55, 0xF0, 0xE9, 0x47, 0xE8, 0x8E, 0x94, 0x46, 0xB8, 0x98, 0x5A, 0xCE,
    0x8B, 0xB6, 0x22, 0x65, 0x68, 0x0C, 0x8F, 0xE3, 0x18, 0xF7, 0xAF, 0x96, 0x27, 0x1F, 0x24, 0x7B, 0x3E, 0x77, 0xEC,
    0x1C, 0x75, 0x64, 0xE6, 0xDF, 0x1E, 0x9A, 0x12, 0x99, 0x7F, 0xC0, 0xB0, 0x13, 0xAE, 0x86, 0x02, 0xD8, 0xDA, 0x5B,
    0x2D, 0x07, 0x80, 0x8A, 0x7E, 0x28, 0x10, 0x36, 0xCF, 0xB5, 0x0B, 0x89, 0x3C, 0xBF, 0x33, 0xE7, 0x79, 0xD5, 0x56,
    0x6F, 0x8D, 0xAC, 0x62, 0xE2, 0xB3, 0xF9, 0x88, 0x3A, 0x58, 0x5D, 0xC9, 0xC3, 0x76, 0x90, 0x92, 0x71, 0xD4, 0x20,
    0x15, 0x83, 0xB1, 0x21, 0x97, 0x82, 0xCD, 0xAB, 0x5C, 0xFB, 0xA8, 0x1D, 0x9C, 0x7C, 0xE0, 0xC8, 0x03, 0xBB, 0x69,
    0x34, 0xEF, 0x93, 0x52, 0x5E, 0x1A, 0x66, 0xF3, 0xF2, 0x91, 0xA3, 0x31, 0x87, 0x2B, 0x4E, 0x70, 0x53, 0x3F, 0x23,
    0xAA, 0xA7, 0xFA, 0x9F, 0x49, 0x25, 0x06, 0x4F, 0x6A, 0xD7, 0x81, 0x4A, 0x6D, 0x2A, 0x29, 0x78, 0x17, 0xA0, 0x6B,
    0xB4, 0x67, 0x4D, 0x35, 0xA9, 0x59, 0x95, 0x2C, 0x26, 0x51, 0xF6, 0xBC, 0x43, 0x0F, 0x50, 0x9B, 0x63, 0x5F, 0x05,
    0xE5, 0x6C, 0x0D, 0xFF, 0x3B, 0xF1, 0xFC, 0xF5, 0xDE, 0xF8, 0x73, 0x37, 0xD9, 0x38, 0x41, 0xDB, 0xCC, 0xBE, 0x0A,
    0x32, 0xFD, 0xB7, 0xEA, 0x74, 0x7A, 0xDC, 0x0E, 0x9D,
};

struct THashLanes {
    quint8 L[4] = {0, 1, 2, 3};
    int Value() const {
        const quint32 v = quint32(L[0]) | quint32(L[1]) << 8 | quint32(L[2]) << 16 | quint32(L[3]) << 24;
        return int(v & 0x7FFFFFFFu);
    }
};

std::bitset<256> CharSet(QLatin1StringView chars) {
    std::bitset<256> set;
    for (char c : chars)
        set.set(static_cast<unsigned char>(c));
    return set;
}

std::bitset<256> CharSet(QStringView chars) {
    std::bitset<256> set;
    for (QChar c : chars)
        if (c.unicode() < 256) set.set(c.unicode());
    return set;
}

QString WithoutChars(const QString& s, const std::bitset<256>& set);

bool InSet(const std::bitset<256>& set, QChar c) {
    return c.unicode() < 256 && set.test(c.unicode());
}

int HexValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    return -1;
}

bool GuidBytes(QStringView s, quint8 (&bytes)[16]) {
    if (s.size() <= 1) return false;
    if (s.front() == u'{') {
        if (s.size() != 38) return false;
        s = s.sliced(1, 36);
    }
    QChar digits[32];
    int n = 0;
    for (QChar c : s) {
        if (c == u'-') continue;
        if (n == 32) return false;
        digits[n++] = c;
    }
    if (n != 32) return false;
    quint8 pairs[16];
    for (int i = 0; i < 16; ++i) {
        // Characters that are no hexadecimal digit count as 0.
        const int hi = std::max(0, HexValue(digits[2 * i])), lo = std::max(0, HexValue(digits[2 * i + 1]));
        pairs[i] = quint8(hi << 4 | lo);
    }
    const int order[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
    for (int i = 0; i < 16; ++i)
        bytes[i] = pairs[order[i]];
    return true;
}

double EncodeDateTime(int y, int mo, int d, int h, int mi, int s, int ms, bool& ok) {
    ok = false;
    if (y < 1 || y > 9999 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59 || ms < 0 || ms > 999) return 0;
    const QDate date(y, mo, d);
    if (!date.isValid()) return 0;
    ok = true;
    const double days = double(QDate(1899, 12, 30).daysTo(date));
    const double frac = (((h * 60.0 + mi) * 60.0 + s) * 1000.0 + ms) / 86400000.0;
    // Before the epoch the fraction still counts forward from the day's start.
    return days >= 0 ? days + frac : days - frac;
}

int ReadWhole(const QString& s) {
    bool ok = false;
    const int v = s.toInt(&ok);
    return ok ? v : 0;
}

} // namespace

// ---- text

QString DoubleQuoteDoubling(const QString& s) {
    QString r = s;
    return r.replace(u'"', QStringLiteral("\"\""));
}

QString QuoteWithChar(const QString& s, QChar quote) {
    QString r;
    r.reserve(s.size() + 2);
    r += quote;
    for (QChar c : s) {
        r += c;
        if (c == quote) r += c;
    }
    r += quote;
    return r;
}

QString RemoveChars(const QString& s, QLatin1StringView chars) {
    return WithoutChars(s, CharSet(chars));
}
QString RemoveChars(const QString& s, QStringView chars) {
    return WithoutChars(s, CharSet(chars));
}

namespace {
QString WithoutChars(const QString& s, const std::bitset<256>& set) {
    QString r;
    r.reserve(s.size());
    for (QChar c : s)
        if (!InSet(set, c)) r += c;
    return r;
}
} // namespace

bool IsDelimitedName(const QString& s) {
    return !s.isEmpty() && (s[0] == u'"' || s[0] == u'[' || s[0] == u'`');
}

QString TitleCase(const QString& s) {
    QString r = LowerCase(s);
    for (qsizetype i = 0; i < r.size(); ++i)
        if (i == 0 || r[i - 1] == u' ') r[i] = UpperAZ(r[i]);
    return r;
}

QString LowerCaseIf(const QString& s, bool lower) {
    if (!lower) return s;
    // Most names hold no capital: they are shared as they are rather than copied.
    const bool Folds = s.isEmpty() || std::any_of(s.cbegin(), s.cend(), [](QChar c) { return LowerAZ(c) != c; });
    return Folds ? LowerCase(s) : s;
}

QString ReplaceInvalidFileChars(const QString& s, const QString& replacement) {
    QString r = s;
    for (QChar c : QStringView(u"\\<>:\"|/*?'"))
        r.replace(c, replacement);
    return r;
}

QString LFToCRLF(const QString& s) {
    QString r;
    r.reserve(s.size() + s.size() / 16);
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == u'\n' && (i == 0 || s[i - 1] != u'\r')) r += u'\r';
        r += s[i];
    }
    return r;
}

QString CRLFLineBreaks(const QString& s) {
    QString r;
    r.reserve(s.size() + s.size() / 16);
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'\r') {
            r += QStringLiteral("\r\n");
            if (i + 1 < s.size() && s[i + 1] == u'\n') ++i;
        } else if (c == u'\n') {
            r += QStringLiteral("\r\n");
        } else {
            r += c;
        }
    }
    return r;
}

QString TrimSpaces(const QString& s) {
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == u' ')
        ++b;
    while (e > b && s[e - 1] == u' ')
        --e;
    return s.mid(b, e - b);
}

QString TextBeforeBracket(const QString& s) {
    const qsizetype i = s.indexOf(u'(');
    return i < 0 ? s : TrimBlanksAndControls(QStringView(s).first(i));
}

QString RemoveDoubleQuotes(const QString& s) {
    QString r = s;
    return r.remove(u'"');
}

QString UnquoteName(const QString& s, bool lower) {
    return LowerCaseIf(RemoveDoubleQuotes(s), lower);
}

QString StripEnclosing(const QString& s, QChar open, QChar close) {
    if (s.size() <= 2) return s;
    QString r = s;
    if (r.front() == open) r.remove(0, 1);
    if (r.back() == close) r.chop(1);
    return r;
}

QString Pluralize(const QString& word, int count) {
    if (word.isEmpty() || count <= 1) return word;
    if (word.back() == u'y' || word.back() == u'Y') return word.chopped(1) + QStringLiteral("ies");
    return word + u's';
}

QString StripTrailingSemicolon(const QString& s) {
    qsizetype e = s.size();
    while (e > 0 && s[e - 1].unicode() <= ' ')
        --e;
    if (e > 0 && s[e - 1] == u';') --e;
    return s.left(e);
}

bool HasSpecialChars(const QString& s) {
    for (QChar c : s) {
        const char16_t u = c.unicode();
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '#' ||
                           u == '$' || u == '.' || u == '@' || u == '_';
        if (!plain) return true;
    }
    return false;
}

bool IsNumericText(const QString& s) {
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (!(c == u'-' || c == u'.' || (c >= u'0' && c <= u'9'))) return false;
    return true;
}

bool IsHexText(const QString& s, int maxLen) {
    if (s.isEmpty()) return false;
    qsizetype i = s.startsWith(QStringLiteral("0x")) ? 2 : 0;
    int digits = 0;
    for (; i < s.size(); ++i) {
        if (HexValue(s[i]) < 0) return false;
        if (++digits == maxLen + 1) return true;
    }
    return true;
}

QString InsertBeforeLineEnd(const QString& inserted, const QString& text, bool bothBreaks) {
    qsizetype k = text.size() - 1;
    while (k >= 0 && text[k] != u'\r' && text[k] != u'\n')
        --k;
    if (k < 0) return text + inserted;
    if (bothBreaks && text[k] == u'\n' && k > 0 && text[k - 1] == u'\r') --k;
    QString r = text;
    return r.insert(k, inserted);
}

int LastPosOf(const QString& sub, const QString& text) {
    if (sub.isEmpty() || text.size() < sub.size()) return 0;
    return int(text.lastIndexOf(sub)) + 1;
}

void HexDigitToBits(QChar c, QString& result) {
    const char16_t u = c.unicode();
    int v = -1;
    if (u >= '0' && u <= '9')
        v = u - '0';
    else if (u >= 'A' && u <= 'F')
        v = u - 'A' + 10;
    if (v < 0) return;
    result.resize(4);
    for (int b = 0; b < 4; ++b)
        result[b] = (v & (8 >> b)) ? u'1' : u'0';
}

QByteArray FilledAnsiString(int count, char byte) {
    return QByteArray(std::max(count, 0), byte);
}

// ---- qualified names and files

QString LastTwoNameParts(const QString& name) {
    const qsizetype last = name.lastIndexOf(u'.');
    if (last < 0) return name;
    const qsizetype before = name.lastIndexOf(u'.', last - 1);
    if (last == 0 || before < 0) return name;
    return name.mid(before + 1);
}

QString LastNamePartStripped(const QString& name, QLatin1StringView chars) {
    return RemoveChars(name.mid(name.lastIndexOf(u'.') + 1), chars);
}

QString LastNamePartStripped(const QString& name, QStringView chars) {
    return RemoveChars(name.mid(name.lastIndexOf(u'.') + 1), chars);
}

int VersionFromClassName(const QString& className) {
    QString rest = className;
    rest.remove(QStringLiteral("index"), Qt::CaseInsensitive);
    rest.remove(QStringLiteral("sql"), Qt::CaseInsensitive);
    if (ContainsText(rest, u"AZ12")) return 2014;
    if (ContainsText(rest, u"AZ")) return 2006;
    if (rest.size() <= 1) return 2000;
    bool ok = false;
    const int v = rest.mid(1).toInt(&ok);
    return ok ? v : 2000;
}

QString UnderscoredNameInFolder(const QString& name, const QString& folder) {
    const qsizetype sep = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    QString f = name.mid(sep + 1);
    f.replace(u' ', u'_');
    if (f == name) return name;
    return QFile::exists(folder + f) ? f : QString();
}

int IndexOfPrefixed(const QString& prefix, const QStringList& items) {
    for (int i = 0; i < items.size(); ++i)
        if (StartsText(prefix, items[i])) return i;
    return -1;
}

// ---- lists and arrays

bool IntInArray(int value, const QList<int>& items) {
    return items.contains(value);
}

void DeleteIntArrayItem(QList<int>& items, int index) {
    if (index >= 0 && index < items.size()) items.removeAt(index);
}

void PrependStrings(QStringList& destination, const QStringList& source) {
    destination = source + destination;
}

int TabOrderIndex(const QString& orderText, int tabId) {
    if (tabId > orderText.size() - 1) return tabId;
    for (int i = 0; i < orderText.size(); ++i) {
        const QChar c = orderText[i];
        if (c >= u'0' && c <= u'9' && c.unicode() - u'0' == tabId) return i;
    }
    return tabId;
}

QStringList SplitOutsideQuotes(const QString& s) {
    QStringList pieces;
    QString piece;
    bool quoted = false;
    for (QChar c : s) {
        if (c == u'\'' || c == u'"') quoted = !quoted;
        if (c == u' ' && !quoted) {
            pieces.append(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    pieces.append(piece);
    return pieces;
}

QString ParamValue(const QString& name, const QString& params) {
    if (params.isEmpty()) return QString();
    for (const QString& piece : SplitOutsideQuotes(params)) {
        const QStringList parts = piece.split(u'=');
        if (!SameText(parts[0], name)) continue;
        QString v = parts.size() > 1 ? parts[1] : QString();
        if (v.size() < 2) return v;
        return v.remove(v[0]);
    }
    return params;
}

QString WithDelimiter(const QString& Folder) {
    if (Folder.isEmpty() || Folder.endsWith(QLatin1Char('/'))) return Folder;
    return Folder + QLatin1Char('/');
}

QString ErrorText(const std::exception& E) {
    if (const auto* Z = dynamic_cast<const EZelvoError*>(&E)) return Z->Message();
    return QString::fromUtf8(E.what());
}

QString SetAsideFile(const QString& FileName) {
    for (int N = 1; N < 100; ++N) {
        const QString Aside = FileName + QStringLiteral(".damaged") + (N > 1 ? QString::number(N) : QString());
        if (QFile::exists(Aside)) continue;
        return QFile::rename(FileName, Aside) ? Aside : QString();
    }
    return QString();
}

// ---- hashes and identifiers

int AnsiNameHash(const QString& name) {
    THashLanes h;
    for (char b : ToAnsi(name))
        for (quint8& lane : h.L)
            lane = kHashTable[lane ^ static_cast<quint8>(b)];
    return h.Value();
}

QString NameDigest(const QString& s) {
    return QString::fromLatin1(QCryptographicHash::hash(s.toUtf8(), QCryptographicHash::Sha1).toHex().left(12));
}

int NameHash(const QString& s) {
    if (s.size() == 1) return s[0].unicode();
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = s[i];
        if (c.isHighSurrogate() && (i + 1 >= n || !s[i + 1].isLowSurrogate()))
            throw EConvertError(
                QStringLiteral("No mapping for the Unicode character exists in the target multi-byte code page"));
        if (c.isLowSurrogate() && (i == 0 || !s[i - 1].isHighSurrogate()))
            throw EConvertError(
                QStringLiteral("No mapping for the Unicode character exists in the target multi-byte code page"));
    }
    THashLanes h;
    // The last code unit never takes part: only code points that start before it.
    for (qsizetype i = 0; i < n - 1;) {
        char32_t cp = s[i].unicode();
        if (s[i].isHighSurrogate()) {
            cp = QChar::surrogateToUcs4(s[i], s[i + 1]);
            i += 2;
        } else {
            ++i;
        }
        for (int k = 0; k < 4; ++k)
            h.L[k] = kHashTable[h.L[k] ^ quint8(cp >> (8 * k))];
    }
    return h.Value();
}

bool ListHasNameHash(const QList<int>& hashes, const QString& name) {
    return hashes.contains(AnsiNameHash(name));
}

int IndexOfNameHash(const QList<int>& hashes, const QString& name) {
    return int(hashes.indexOf(AnsiNameHash(name)));
}

int CompareUniqueIdentifier(QStringView a, QStringView b) {
    quint8 x[16], y[16];
    const bool okA = GuidBytes(a, x), okB = GuidBytes(b, y);
    if (!okA || !okB) {
        if (okA != okB) return okA ? 1 : -1;
        const int c = a.compare(b);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    static constexpr int order[16] = {10, 11, 12, 13, 14, 15, 8, 9, 6, 7, 4, 5, 0, 1, 2, 3};
    for (int i : order)
        if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
    return 0;
}

// ---- dates, streams and encodings

double StrToDateTimeByPattern(const QString& value, const QString& pattern) {
    QString p = pattern;
    p.replace(u'm', u'n');
    p = FromAnsi(ToAnsi(UpperCase(p)));
    QString v = FromAnsi(ToAnsi(UpperCase(value)));

    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0, msec = 0;
    enum { apNone, apAM, apPM } ampm = apNone;
    static const QStringList tokens = {QStringLiteral("DD"), QStringLiteral("DDD"), QStringLiteral("DDDD"),
                                       QStringLiteral("MM"), QStringLiteral("MMM"), QStringLiteral("MMMM"),
                                       QStringLiteral("YY"), QStringLiteral("YYY"), QStringLiteral("YYYY"),
                                       QStringLiteral("HH"), QStringLiteral("NN"),  QStringLiteral("SS"),
                                       QStringLiteral("ZZ"), QStringLiteral("ZZZ"), QStringLiteral("AP"),
                                       QStringLiteral("AM"), QStringLiteral("AMP"), QStringLiteral("AMPM")};
    const QLocale locale = QLocale::system();

    auto takeNumber = [&v](int count) {
        const QString taken = v.left(count).trimmed();
        v.remove(0, taken.size());
        return ReadWhole(taken);
    };

    qsizetype i = 0;
    while (i < p.size() && !v.isEmpty()) {
        const QChar c = p[i];
        if (!QStringView(u"ADHMNPSYZ").contains(c)) {
            if (v.size() > 1) v.remove(0, 1);
            ++i;
            continue;
        }
        QString tok(c);
        while (i + tok.size() < p.size()) {
            const QChar next = p[i + tok.size()];
            if ((next == tok[0] || next == u'M' || next == u'P') && tokens.contains(tok + next))
                tok += next;
            else
                break;
        }
        i += tok.size();

        if (tok.size() == 1 && QStringView(u"DMHNS").contains(c)) {
            const int n = takeNumber((v.size() > 1 && v[1].isDigit()) ? 2 : 1);
            switch (c.unicode()) {
            case 'D':
                day = n;
                break;
            case 'M':
                month = n;
                break;
            case 'H':
                hour = n;
                break;
            case 'N':
                minute = n;
                break;
            default:
                second = n;
                break;
            }
        } else if (tok == u"DD") {
            day = takeNumber(2);
        } else if (tok == u"MM") {
            month = takeNumber(2);
        } else if (tok == u"HH") {
            hour = takeNumber(2);
        } else if (tok == u"NN") {
            minute = takeNumber(2);
        } else if (tok == u"SS") {
            second = takeNumber(2);
        } else if (tok == u"ZZ") {
            msec = takeNumber(2);
        } else if (tok == u"ZZZ") {
            msec = takeNumber(3);
        } else if (tok == u"DDD") {
            v.remove(0, 3);
        } else if (tok == u"DDDD") {
            for (int d = 1; d <= 7; ++d) {
                const QString name = UpperCase(locale.dayName(d, QLocale::LongFormat));
                if (!v.isEmpty() && v.left(3) == name.left(3)) {
                    v.remove(0, name.size());
                    break;
                }
            }
        } else if (tok == u"MMM" || tok == u"MMMM") {
            for (int m = 1; m <= 12; ++m) {
                const QString name = UpperCase(locale.monthName(m, QLocale::LongFormat));
                if (v.left(3) == name.left(3)) {
                    month = m;
                    v.remove(0, tok == u"MMM" ? 3 : name.size());
                    break;
                }
            }
        } else if (tok == u"YY") {
            int n = ReadWhole(v.left(2));
            v.remove(0, 2);
            const int century = QDate::currentDate().year() / 100 * 100;
            constexpr int kTwoDigitYearWindow = 50;
            year = n + (n < kTwoDigitYearWindow ? century : century - 100);
        } else if (tok == u"YYYY") {
            year = ReadWhole(v.left(4));
            v.remove(0, 4);
        } else if (tok == u"AP") {
            ampm = v[0] == u'A' ? apAM : apPM;
            v.remove(0, 1);
        } else if (tok == u"AM" || tok == u"AMP" || tok == u"AMPM") {
            ampm = v.startsWith(QStringLiteral("AM")) ? apAM : apPM;
            v.remove(0, 2);
        }
    }
    // 12 PM is noon (not hour 24) and 12 AM midnight.
    if (ampm == apPM && hour < 12) hour += 12;
    if (ampm == apAM && hour == 12) hour = 0;
    bool ok = false;
    const double r = EncodeDateTime(year, month, day, hour, minute, second, msec, ok);
    return ok ? r : 0;
}

QVariant StreamToVariant(QIODevice& stream) {
    stream.seek(0);
    return QVariant(stream.readAll());
}

void VariantToStream(const QVariant& bytes, QBuffer& stream) {
    const QIODevice::OpenMode mode = stream.isOpen() ? stream.openMode() : QIODevice::ReadWrite;
    if (stream.isOpen()) stream.close();
    stream.setData(bytes.toByteArray());
    stream.open(mode);
    stream.seek(0);
}

int DetectTextEncoding(QByteArrayView head) {
    auto at = [&head](qsizetype i) { return static_cast<unsigned char>(head[i]); };
    if (head.size() >= 2 && at(0) == 0xFF && at(1) == 0xFE) return 2;
    if (head.size() >= 3 && at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF) return 3;
    if (head.size() < 4 || at(3) != 0) return 1;
    return 0;
}

QString XMLEscape(const QString& s) {
    QString r;
    r.reserve(s.size() + s.size() / 8);
    for (QChar c : s) {
        switch (c.unicode()) {
        case 0:
            return r;
        case '\n':
            r += QStringLiteral("&#10;");
            break;
        case '\r':
            r += QStringLiteral("&#13;");
            break;
        case '&':
            r += QStringLiteral("&amp;");
            break;
        case '<':
            r += QStringLiteral("&lt;");
            break;
        case '>':
            r += QStringLiteral("&gt;");
            break;
        default:
            r += c;
        }
    }
    return r;
}

QString XMLUnescape(const QString& s) {
    struct TEntity {
        QStringView Name;
        QChar Ch;
    };
    static constexpr TEntity entities[] = {{u"&lt", u'<'},   {u"&gt", u'>'},   {u"&apos", u'\''},
                                           {u"&quot", u'"'}, {u"&#13", u'\r'}, {u"&#10", u'\n'}};
    const QStringView text(s);
    QString r;
    r.reserve(s.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u';') {
            r += c;
            continue;
        }
        if (i >= 4 && SameText(text.sliced(i - 4, 4), u"&amp")) {
            r.chop(4);
            r += u'&';
            // "&amp;#13;" and "&amp;#10;": a line break that was escaped twice.
            const QStringView after = text.sliced(i + 1);
            if (after.size() >= 3 && (SameText(after.first(3), u"#13") || SameText(after.first(3), u"#10")) &&
                (after.size() == 3 || after[3] == u';')) {
                r.back() = after[2] == u'3' ? u'\r' : u'\n';
                i += after.size() == 3 ? 3 : 4;
            }
            continue;
        }
        bool done = false;
        for (const TEntity& e : entities) {
            if (i >= e.Name.size() && SameText(text.sliced(i - e.Name.size(), e.Name.size()), e.Name)) {
                r.chop(e.Name.size());
                r += e.Ch;
                done = true;
                break;
            }
        }
        if (!done) r += c;
    }
    return r;
}
