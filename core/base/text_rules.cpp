#include "core/base/text_rules.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>

namespace {

template <QChar (*Fold)(QChar) noexcept> QString MapAZ(QStringView s) {
    QString r(s.size(), Qt::Uninitialized);
    QChar* out = r.data();
    for (QChar c : s)
        *out++ = Fold(c);
    return r;
}

// Windows-1252 bytes 0x80..0x9F; the five unassigned bytes map to the C1 code points of the same value.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char AnsiByte(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return char(c);
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == c) return char(0x80 + i);
    return '?';
}

QCollator& Collator(bool caseSensitive) {
    // QCollator is not safe to share between threads; one pair per thread.
    thread_local QCollator sensitive = [] {
        QCollator c(QLocale::system());
        c.setCaseSensitivity(Qt::CaseSensitive);
        return c;
    }();
    thread_local QCollator insensitive = [] {
        QCollator c(QLocale::system());
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return caseSensitive ? sensitive : insensitive;
}

} // namespace

QString LowerCase(QStringView s) {
    return MapAZ<LowerAZ>(s);
}
QString UpperCase(QStringView s) {
    return MapAZ<UpperAZ>(s);
}

bool SameText(QStringView a, QStringView b) noexcept {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && LowerAZ(a[i]) != LowerAZ(b[i])) return false;
    return true;
}

int CompareText(QStringView a, QStringView b) noexcept {
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = LowerAZ(a[i]).unicode(), y = LowerAZ(b[i]).unicode();
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool StartsText(QStringView prefix, QStringView s) noexcept {
    return s.size() >= prefix.size() && SameText(s.first(prefix.size()), prefix);
}

bool InCommaList(QStringView List, QStringView Value) noexcept {
    // Only the places after a comma can start an item: no text search over the whole list.
    const qsizetype N = Value.size();
    for (qsizetype At = 1; At + N < List.size(); ++At)
        if (List[At - 1] == u',' && List[At + N] == u',' && List.sliced(At, N) == Value) return true;
    return false;
}

bool InCommaListText(QStringView List, QStringView Value) noexcept {
    const qsizetype N = Value.size();
    for (qsizetype At = 1; At + N < List.size(); ++At)
        if (List[At - 1] == u',' && List[At + N] == u',' && SameText(List.sliced(At, N), Value)) return true;
    return false;
}

bool EndsText(QStringView suffix, QStringView s) noexcept {
    return s.size() >= suffix.size() && SameText(s.last(suffix.size()), suffix);
}

qsizetype IndexOfText(QStringView sub, QStringView s, qsizetype from) noexcept {
    if (from < 0) from = 0;
    for (qsizetype i = from; i + sub.size() <= s.size(); ++i)
        if (SameText(s.sliced(i, sub.size()), sub)) return i;
    return -1;
}

int LocaleCompareStr(QStringView a, QStringView b) {
    return Collator(true).compare(a, b);
}
int LocaleCompareText(QStringView a, QStringView b) {
    return Collator(false).compare(a, b);
}

QString TrimBlanksAndControls(QStringView s) {
    qsizetype b = 0, e = s.size();
    while (b < e && s[b].unicode() <= ' ')
        ++b;
    while (e > b && s[e - 1].unicode() <= ' ')
        --e;
    return s.sliced(b, e - b).toString();
}

QByteArray ToAnsi(QStringView s) {
    QByteArray r(s.size(), Qt::Uninitialized);
    char* out = r.data();
    for (QChar c : s)
        *out++ = AnsiByte(c.unicode());
    return r;
}

QString FromAnsi(QByteArrayView bytes) {
    QString r(bytes.size(), Qt::Uninitialized);
    QChar* out = r.data();
    for (char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        *out++ = QChar((u >= 0x80 && u < 0xA0) ? kCp1252High[u - 0x80] : char16_t(u));
    }
    return r;
}

QString WithoutBrackets(QString Value) {
    const auto Bracket = [](QChar C) { return C == u'[' || C == u']'; };
    const QChar* Begin = Value.constData();
    const qsizetype First = std::find_if(Begin, Begin + Value.size(), Bracket) - Begin;
    if (First == Value.size()) return Value;
    QChar* Data = Value.data();
    qsizetype N = First;
    for (qsizetype I = First + 1; I < Value.size(); ++I)
        if (!Bracket(Data[I])) Data[N++] = Data[I];
    Value.truncate(N);
    return Value;
}
