#include "core/base/string_list.h"

#include "core/base/errors.h"
#include "core/base/text_rules.h"

#include <algorithm>

void TStringList::Put(int index, const QString& s) {
    if (FSorted) throw EZelvoError(QStringLiteral("Operation not allowed on sorted list"));
    FItems[index] = s;
}

int TStringList::Add(const QString& s) {
    if (!FSorted) {
        FItems.append(s);
        return Count() - 1;
    }
    int index = 0;
    if (Find(s, index)) {
        if (FDuplicates == dupIgnore) return index;
        if (FDuplicates == dupError) throw EZelvoError(QStringLiteral("String list does not allow duplicates"));
    }
    FItems.insert(index, s);
    return index;
}

void TStringList::AddStrings(const QStringList& lines) {
    for (const QString& s : lines)
        Add(s);
}

void TStringList::Insert(int index, const QString& s) {
    if (FSorted) throw EZelvoError(QStringLiteral("Operation not allowed on sorted list"));
    FItems.insert(index, s);
}

int TStringList::IndexOf(const QString& s) const {
    if (FSorted) {
        int index = 0;
        return Find(s, index) ? index : -1;
    }
    for (int i = 0; i < Count(); ++i)
        if (CompareStrings(FItems[i], s) == 0) return i;
    return -1;
}

bool TStringList::Find(const QString& s, int& index) const {
    // Lowest matching index, so duplicates are found from their first entry.
    int lo = 0, hi = Count() - 1;
    bool found = false;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const int c = CompareStrings(FItems[mid], s);
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            if (c == 0) found = true;
        }
    }
    index = lo;
    return found;
}

void TStringList::SetSorted(bool value) {
    if (value && !FSorted) Sort();
    FSorted = value;
}

void TStringList::SetCaseSensitive(bool value) {
    if (value == FCaseSensitive) return;
    FCaseSensitive = value;
    if (FSorted) Sort();
}

void TStringList::Sort() {
    std::stable_sort(FItems.begin(), FItems.end(),
                     [this](const QString& a, const QString& b) { return CompareStrings(a, b) < 0; });
}

QString TStringList::Text() const {
    QString r;
    for (const QString& s : FItems) {
        r += s;
        r += QStringLiteral("\r\n");
    }
    return r;
}

int TStringList::CompareStrings(const QString& a, const QString& b) const {
    return FCaseSensitive ? a.compare(b) : CompareText(a, b);
}

int TStringListEx::CompareStrings(const QString& a, const QString& b) const {
    return CaseSensitive() ? LocaleCompareStr(a, b) : LocaleCompareText(a, b);
}
