#pragma once

// Free-standing routines shared by every layer. Positions are 1-based where a routine reports one.
// Letter case is folded A to Z only (core/text_rules.h); 8-bit forms are Windows-1252.

#include "core/base/text_rules.h"

#include <QByteArray>
#include <QLatin1StringView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <exception>
#include <functional>
#include <utility>

class QIODevice;
class QBuffer;

// Text
QString DoubleQuoteDoubling(const QString& s);
QString QuoteWithChar(const QString& s, QChar quote);
// `chars` is the set of characters to remove (codes up to 255; higher ones are always kept).
QString RemoveChars(const QString& s, QLatin1StringView chars);
QString RemoveChars(const QString& s, QStringView chars);
bool IsDelimitedName(const QString& s);
QString TitleCase(const QString& s);
QString LowerCaseIf(const QString& s, bool lower);
QString ReplaceInvalidFileChars(const QString& s, const QString& replacement);
QString LFToCRLF(const QString& s);
QString CRLFLineBreaks(const QString& s);
QString TrimSpaces(const QString& s);
QString TextBeforeBracket(const QString& s);
QString RemoveDoubleQuotes(const QString& s);
QString UnquoteName(const QString& s, bool lower);
QString StripEnclosing(const QString& s, QChar open, QChar close);
QString Pluralize(const QString& word, int count);
QString StripTrailingSemicolon(const QString& s);
bool HasSpecialChars(const QString& s);
bool IsNumericText(const QString& s);
bool IsHexText(const QString& s, int maxLen);
QString InsertBeforeLineEnd(const QString& inserted, const QString& text, bool bothBreaks);
int LastPosOf(const QString& sub, const QString& text);
void HexDigitToBits(QChar c, QString& result);
QByteArray FilledAnsiString(int count, char byte);

// Qualified names and files
QString LastTwoNameParts(const QString& name);
QString LastNamePartStripped(const QString& name, QLatin1StringView chars);
QString LastNamePartStripped(const QString& name, QStringView chars);
int VersionFromClassName(const QString& className);
QString UnderscoredNameInFolder(const QString& name, const QString& folder);
int IndexOfPrefixed(const QString& prefix, const QStringList& items);

// A folder path ending in "/" (an empty path stays empty).
QString WithDelimiter(const QString& Folder);
// The message of any exception: an EZelvoError's own text, else what() read as UTF-8.
QString ErrorText(const std::exception& E);
// Renames a damaged file out of the way (FileName.damaged, or .damaged2 and on when taken) so that a fresh one can
// be written; the new name, empty when the file could not be renamed.
QString SetAsideFile(const QString& FileName);

// Lists and arrays
bool IntInArray(int value, const QList<int>& items);
void DeleteIntArrayItem(QList<int>& items, int index);
void PrependStrings(QStringList& destination, const QStringList& source);
int TabOrderIndex(const QString& orderText, int tabId);
QStringList SplitOutsideQuotes(const QString& s);
QString ParamValue(const QString& name, const QString& params);

// Sorts items low..high in place (not stable): Hoare partition around the middle position, which follows its item
// through exchanges. compare(a, b) < 0 when item a comes first; exchange(a, b) swaps the contents of two items.
// Bounded scans keep it safe with comparers that are not orders. Every index sort of the system goes through here.
template <class Compare, class Exchange>
void QuickSortCollection(int low, int high, Compare compare, Exchange exchange) {
    if (low >= high) return;
    int l = low;
    int i = 0;
    do {
        i = l;
        int j = high;
        int p = (l + high) / 2;
        do {
            while (i < high && compare(i, p) < 0)
                ++i;
            while (j > l && compare(j, p) > 0)
                --j;
            if (i <= j) {
                if (i != j) {
                    exchange(i, j);
                    if (p == i)
                        p = j;
                    else if (p == j)
                        p = i;
                }
                ++i;
                --j;
            }
        } while (i <= j);
        if (l < j) QuickSortCollection(l, j, compare, exchange);
        l = i;
    } while (i < high);
}

// Hashes, bits and identifiers
// Hash of the 8-bit form, as the lists of unselected tables and columns store it.
int AnsiNameHash(const QString& name);
// Throws EConvertError for a broken surrogate pair.
int NameHash(const QString& s);
// 12 lower-case hex digits of a digest of the whole name: two names that differ anywhere differ here.
QString NameDigest(const QString& s);
bool ListHasNameHash(const QList<int>& hashes, const QString& name);
int IndexOfNameHash(const QList<int>& hashes, const QString& name);
constexpr bool IsBitSet(int value, int bit) {
    return (static_cast<unsigned>(value) >> bit) & 1u;
}
// SQL Server uniqueidentifier order. Texts that are not GUIDs sort before all GUIDs, among
// themselves by their exact text.
int CompareUniqueIdentifier(QStringView a, QStringView b);
constexpr int DefaultServerKind() {
    return 3;
}

// Dates, streams and encodings
// Days since 1899-12-30 with the time as fraction; 0 when the parts read do not form a valid date.
double StrToDateTimeByPattern(const QString& value, const QString& pattern);
QVariant StreamToVariant(QIODevice& stream);
void VariantToStream(const QVariant& bytes, QBuffer& stream);
// 0 UTF-16 without mark, 1 8-bit, 2 UTF-16 with mark, 3 UTF-8 with mark.
int DetectTextEncoding(QByteArrayView head);
QString XMLEscape(const QString& s);
QString XMLUnescape(const QString& s);
