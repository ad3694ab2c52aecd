#include "core/sql/poplist_mgr.h"

#include "core/base/text_rules.h"

void TPoplistMgr::PopOn(const QString& keyword, TCurrentMode mode, int lineNum) {
    FPopList.prepend({LowerCase(keyword), {mode, lineNum}});
}

bool TPoplistMgr::PopOff(const QString& keyword) {
    for (qsizetype i = 0; i < FPopList.size(); ++i) {
        if (SameText(FPopList[i].Keyword, keyword)) {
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
    FPopList.removeIf([&](const TEntry& e) { return SameText(e.Keyword, keyword); });
}

void TPoplistMgr::PopOffAllToBegin(const QString& keyword) {
    qsizetype i = 0;
    while (i < FPopList.size()) {
        if (SameText(FPopList[i].Keyword, u"begin")) {
            if (i + 1 < FPopList.size() && SameText(FPopList[i + 1].Keyword, keyword)) FPopList.remove(i, 2);
            return;
        }
        if (SameText(FPopList[i].Keyword, keyword))
            FPopList.removeAt(i);
        else
            ++i;
    }
}

bool TPoplistMgr::InPopList(const QString& keyword, bool next) const {
    if (next) return IsLastPop(keyword);
    for (const TEntry& e : FPopList)
        if (SameText(e.Keyword, keyword)) return true;
    return false;
}

bool TPoplistMgr::IsLastPop(const QString& keyword) const {
    return !FPopList.isEmpty() && SameText(FPopList.front().Keyword, keyword);
}

bool TPoplistMgr::IsInPopList(const QString& keyword, int upTo) const {
    const qsizetype n = std::min<qsizetype>(std::max(upTo, 1), FPopList.size());
    for (qsizetype i = 0; i < n; ++i)
        if (SameText(FPopList[i].Keyword, keyword)) return true;
    return false;
}

bool TPoplistMgr::SetInPopList(const QStringList& keywords) const {
    for (const TEntry& e : FPopList)
        for (const QString& k : keywords)
            if (SameText(e.Keyword, k)) return true;
    return false;
}

QString TPoplistMgr::FirstPopItem() const {
    return FPopList.isEmpty() ? QString() : FPopList.front().Keyword;
}

const QString& TPoplistMgr::NewestKeyword() const {
    static const QString empty;
    return FPopList.isEmpty() ? empty : FPopList.front().Keyword;
}

TCurrentMode TPoplistMgr::CurrentPopMode() const {
    return FPopList.isEmpty() ? cmNone : FPopList.front().Data.Mode;
}

int TPoplistMgr::PopLineNum(const QString& keyword) const {
    for (const TEntry& e : FPopList)
        if (SameText(e.Keyword, keyword)) return e.Data.LineNum;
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
