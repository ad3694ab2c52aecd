#pragma once

#include "compare/depend_text.h"

#include <QStringView>

#include <initializer_list>

// Token tests both halves of the tokenizer-based extractor use.
namespace TokenDepend {

using namespace DependText;

inline bool IsAny(QStringView token, std::initializer_list<QStringView> words) {
    for (QStringView w : words)
        if (Is(token, w)) return true;
    return false;
}

// An old-style table hint written in brackets after the table: FROM dbo.T (NOLOCK).
inline bool IsTableHint(QStringView token) {
    return IsAny(token, {u"NOLOCK", u"READUNCOMMITTED", u"UPDLOCK", u"REPEATABLEREAD", u"SERIALIZABLE",
                         u"READCOMMITTED", u"TABLOCK", u"TABLOCKX", u"PAGLOCK", u"ROWLOCK", u"NOWAIT", u"READPAST",
                         u"XLOCK", u"SNAPSHOT", u"NOEXPAND"});
}

inline bool IsSymbol(QStringView token, char16_t c) {
    return token.size() == 1 && token[0] == c;
}

inline bool IsQuote(char16_t c) {
    return c == u'[' || c == u']' || c == u'"' || c == u'`';
}

inline bool NoName(QStringView token) {
    return token.isEmpty() || IsSymbol(token, u',');
}

// Handlers rewrite the current token only to these texts, or empty it: a view of a literal lives long enough.
inline void SetToken(QStringView& token, QStringView literal) {
    token = literal;
}

inline void EmptyToken(QStringView& token) {
    token = QStringView();
}

inline constexpr char16_t NoTokenText[1] = {NoToken};

// GO and END as IsEndToken tells them; most words leave at the length or the first letter.
inline bool IsEndWord(QStringView word) {
    const qsizetype n = word.size();
    if (n != 2 && n != 3) return false;
    const char16_t c = word[0].unicode();
    if (c < 128 && (c | 0x20) != (n == 2 ? u'g' : u'e')) return false;
    return IsEndToken(word);
}

// IsOperator with the tokenizer-based extractor's NULL; most tokens leave at the length or first letter.
[[gnu::always_inline]] inline bool IsOperatorToken(QStringView token) {
    const qsizetype n = token.size();
    if (n == 1) {
        // The one-character operators: ! % & * + - / < = > ^ | ~
        constexpr quint64 low = 1ull << '!' | 1ull << '%' | 1ull << '&' | 1ull << '*' | 1ull << '+' | 1ull << '-' |
                                1ull << '/' | 1ull << '<' | 1ull << '=' | 1ull << '>';
        constexpr quint64 high = 1ull << ('^' - 64) | 1ull << ('|' - 64) | 1ull << ('~' - 64);
        const char16_t c = token[0].unicode();
        return c < 64 ? bool(low >> c & 1) : c < 128 && bool(high >> (c - 64) & 1);
    }
    // AND, BETWEEN, IN, LIKE, NOT, NULL, OR: two, three, four or seven letters.
    if (n > 7 || !(0x9Cu >> n & 1)) return false;
    // The word operators (AND, BETWEEN, IN, LIKE, NOT, NULL, OR) start with one of these letters.
    constexpr quint32 starts = 1u << ('a' - 'a') | 1u << ('b' - 'a') | 1u << ('i' - 'a') | 1u << ('l' - 'a') |
                               1u << ('n' - 'a') | 1u << ('o' - 'a');
    const unsigned letter = unsigned(token[0].unicode() | 0x20) - 'a';
    return letter < 26 && (starts >> letter & 1) && IsOperator(token, true);
}

} // namespace TokenDepend
