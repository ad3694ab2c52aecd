#include "core/sql/poplist_mgr.h"

#include "core/base/text_rules.h"

#include <algorithm>

namespace {

// Most markers differ in length or first letter: those tests come first, without a call.
inline bool Same(QStringView a, QStringView b) {
    if (a.size() != b.size()) return false;
    if (a.isEmpty()) return true;
    // Letters that fold together differ only in bit 0x20.
    return (a[0].unicode() | 0x20) == (b[0].unicode() | 0x20) && SameText(a, b);
}

} // namespace

void TPoplistMgr::PopOn(const QString& keyword, TCurrentMode mode, int lineNum) {
    // Parsers push lower-case literals: those are kept as they are, without a copy.
    const bool lower = std::none_of(keyword.begin(), keyword.end(), [](QChar c) { return c >= u'A' && c <= u'Z'; });
    FPopList.prepend({lower ? keyword : LowerCase(keyword), {mode, lineNum}});
}

bool TPoplistMgr::PopOff(const QString& keyword) {
    for (qsizetype i = 0; i < FPopList.size(); ++i) {
        if (Same(FPopList[i].Keyword, keyword)) {
            FPopList.removeAt(i);
            return true;
        }
    }
    return false;
}

void TPoplistMgr::PopOffAll(const QString& keyword) {
    if (keyword.isEmpty()) {
        FPopList.clear();
        return;
    }
    FPopList.removeIf([&](const TEntry& e) { return Same(e.Keyword, keyword); });
}

void TPoplistMgr::PopOffAllToBegin(const QString& keyword) {
    qsizetype i = 0;
    while (i < FPopList.size()) {
        if (Same(FPopList[i].Keyword, u"begin")) {
            if (i + 1 < FPopList.size() && Same(FPopList[i + 1].Keyword, keyword)) FPopList.remove(i, 2);
            return;
        }
        if (Same(FPopList[i].Keyword, keyword))
            FPopList.removeAt(i);
        else
            ++i;
    }
}

bool TPoplistMgr::InPopList(const QString& keyword, bool next) const {
    if (next) return IsLastPop(keyword);
    for (const TEntry& e : FPopList)
        if (Same(e.Keyword, keyword)) return true;
    return false;
}

bool TPoplistMgr::IsLastPop(const QString& keyword) const {
    return !FPopList.isEmpty() && Same(FPopList.front().Keyword, keyword);
}

bool TPoplistMgr::IsInPopList(const QString& keyword, int upTo) const {
    const qsizetype n = std::min<qsizetype>(std::max(upTo, 1), FPopList.size());
    for (qsizetype i = 0; i < n; ++i)
        if (Same(FPopList[i].Keyword, keyword)) return true;
    return false;
}

bool TPoplistMgr::SetInPopList(const QStringList& keywords) const {
    for (const TEntry& e : FPopList)
        for (const QString& k : keywords)
            if (Same(e.Keyword, k)) return true;
    return false;
}

QString TPoplistMgr::FirstPopItem() const {
    return FPopList.isEmpty() ? QString() : FPopList.front().Keyword;
}

const QString& TPoplistMgr::EmptyKeyword() {
    static const QString empty;
    return empty;
}

TCurrentMode TPoplistMgr::CurrentPopMode() const {
    return FPopList.isEmpty() ? cmNone : FPopList.front().Data.Mode;
}

int TPoplistMgr::PopLineNum(const QString& keyword) const {
    for (const TEntry& e : FPopList)
        if (Same(e.Keyword, keyword)) return e.Data.LineNum;
    return -1;
}

QString TPoplistMgr::StackTrace() const {
    QStringList parts;
    for (const TEntry& e : FPopList)
        parts += QStringLiteral(" %1 (%2)").arg(e.Keyword).arg(e.Data.LineNum);
    return parts.join(u',');
}

void TPoplistMgr::HoldPopList() {
    QStringList keywords;
    for (const TEntry& e : FPopList)
        keywords += e.Keyword;
    FHoldPops += keywords.join(u'\n');
    FPopList.clear();
}

void TPoplistMgr::RestorePopList() {
    if (FHoldPops.isEmpty()) return;
    const QString held = FHoldPops.takeLast();
    FPopList.clear();
    if (held.isEmpty()) return;
    for (const QString& k : held.split(u'\n'))
        FPopList.append({k, {}});
}
