#pragma once

#include "core/base/errors.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The three ways the system compares text:
//  - exact: by UTF-16 code unit (operator== / QString::compare);
//  - ignoring case, where only the letters A to Z fold (SameText, CompareText, LowerCase, UpperCase);
//  - ignoring case under the user's locale, used by every list sort (LocaleCompareText, LocaleCompareStr).
// Lower-casing anywhere in the model changes only A to Z, so "İ" or "ß" never change meaning by locale.

// A text that cannot be read as the number or form asked for.
class EConvertError : public EZelvoError {
public:
    using EZelvoError::EZelvoError;
};

constexpr QChar LowerAZ(QChar c) noexcept {
    return (c >= u'A' && c <= u'Z') ? QChar(c.unicode() + 32) : c;
}
constexpr QChar UpperAZ(QChar c) noexcept {
    return (c >= u'a' && c <= u'z') ? QChar(c.unicode() - 32) : c;
}

QString LowerCase(QStringView s);
QString UpperCase(QStringView s);

bool SameText(QStringView a, QStringView b) noexcept;
// Negative, 0 or positive; the order of code units after folding A to Z to lower case.
int CompareText(QStringView a, QStringView b) noexcept;
bool StartsText(QStringView prefix, QStringView s) noexcept;
bool EndsText(QStringView suffix, QStringView s) noexcept;
// 0-based index of sub in s ignoring A-Z case, -1 when absent.
qsizetype IndexOfText(QStringView sub, QStringView s, qsizetype from = 0) noexcept;
inline bool ContainsText(QStringView s, QStringView sub) noexcept {
    return IndexOfText(sub, s) >= 0;
}
// True when "," + Value + "," occurs in List (List itself starts and ends with a comma); exact comparison.
bool InCommaList(QStringView List, QStringView Value) noexcept;
// InCommaList(List, LowerCase(Value)) for a List without A to Z, without building the lower-case copy.
bool InCommaListText(QStringView List, QStringView Value) noexcept;

// Locale-aware comparison for list sorts (user's locale; thread-safe).
int LocaleCompareStr(QStringView a, QStringView b);
int LocaleCompareText(QStringView a, QStringView b);

// Delphi-style Trim: characters up to and including the blank removed at both ends.
QString TrimBlanksAndControls(QStringView s);

// Value without its square brackets: type texts come bracketed ("[int]"). One pass, in place when unshared.
QString WithoutBrackets(QString Value);

// The 8-bit form of a text is Windows-1252; characters it cannot hold become '?'.
QByteArray ToAnsi(QStringView s);
QString FromAnsi(QByteArrayView bytes);
