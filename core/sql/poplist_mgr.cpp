/*
 * Keeps the parser's open constructs in a vector whose back is the newest entry, so searches run
 * from the back and a push or pop there moves nothing. Keywords are compared ignoring A-Z case,
 * and a search that finds nothing reports false, -1 or an empty value and leaves the stack alone.
 * HoldPopList and RestorePopList work as a pair, last held first restored, and carry over the
 * keywords only.
 */
#include "core/sql/poplist_mgr.h"

#include "core/base/text_rules.h"

#include <algorithm>

namespace {

// Most markers differ in length or first letter: those tests come first, without a call.
inline bool Same(QStringView a, QStringView b) {
    if (a.size() != b.size()) return false;
    // Two empty texts are equal, and leaving here keeps a[0] below from reading an empty view.
    if (a.isEmpty()) return true;
    // Letters that fold together differ only in bit 0x20.
    return (a[0].unicode() | 0x20) == (b[0].unicode() | 0x20) && SameText(a, b);
}

} // namespace

void TPoplistMgr::PopOn(const QString& keyword, TCurrentMode mode, int lineNum) {
    // Parsers push lower-case literals: those are kept as they are, without a copy.
    const bool lower = std::none_of(keyword.begin(), keyword.end(), [](QChar c) { return c >= u'A' && c <= u'Z'; });
    FPopList.push_back({lower ? keyword : LowerCase(keyword), {mode, lineNum}});
}

bool TPoplistMgr::PopOff(const QString& keyword) {
    for (auto it = FPopList.rbegin(); it != FPopList.rend(); ++it) {
        if (Same(it->Keyword, keyword)) {
            // A reverse iterator's base() is one place past its entry, so the step forward makes
            // it point at the match itself. The erase invalidates the iterators, hence the
            // immediate return.
            FPopList.erase(std::next(it).base());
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
    std::erase_if(FPopList, [&](const TEntry& e) { return Same(e.Keyword, keyword); });
}

// With if, begin, if, case from oldest to newest, the keyword "if" leaves only case: the upper if
// goes, then begin together with the if below it. Erasing shifts only entries already visited, so
// lower indexes stay valid. A begin above some other entry stays, and the search ends there too.
void TPoplistMgr::PopOffAllToBegin(const QString& keyword) {
    // From the newest entry down: index i counts from the back.
    size_t i = FPopList.size();
    while (i > 0) {
        const size_t at = i - 1;
        if (Same(FPopList[at].Keyword, u"begin")) {
            if (at > 0 && Same(FPopList[at - 1].Keyword, keyword))
                FPopList.erase(FPopList.begin() + qsizetype(at) - 1, FPopList.begin() + qsizetype(at) + 1);
            return;
        }
        if (Same(FPopList[at].Keyword, keyword)) FPopList.erase(FPopList.begin() + qsizetype(at));
        --i;
    }
}

bool TPoplistMgr::InPopList(const QString& keyword, bool next) const {
    if (next) return IsLastPop(keyword);
    for (auto it = FPopList.rbegin(); it != FPopList.rend(); ++it)
        if (Same(it->Keyword, keyword)) return true;
    return false;
}

bool TPoplistMgr::IsLastPop(const QString& keyword) const {
    return !FPopList.empty() && Same(FPopList.back().Keyword, keyword);
}

bool TPoplistMgr::IsInPopList(const QString& keyword, int upTo) const {
    // Raising upTo to 1 before the cast keeps a negative value from turning into a huge size_t.
    // With three entries, 0 looks at one and 5 at three.
    const size_t n = std::min<size_t>(size_t(std::max(upTo, 1)), FPopList.size());
    for (size_t i = 1; i <= n; ++i)
        if (Same(FPopList[FPopList.size() - i].Keyword, keyword)) return true;
    return false;
}

bool TPoplistMgr::SetInPopList(const QStringList& keywords) const {
    for (auto it = FPopList.rbegin(); it != FPopList.rend(); ++it)
        for (const QString& k : keywords)
            if (Same(it->Keyword, k)) return true;
    return false;
}

QString TPoplistMgr::FirstPopItem() const {
    return FPopList.empty() ? QString() : FPopList.back().Keyword;
}

// NewestKeyword returns a reference, so the empty result must be an object that outlives the call.
const QString& TPoplistMgr::EmptyKeyword() {
    static const QString empty;
    return empty;
}

TCurrentMode TPoplistMgr::CurrentPopMode() const {
    return FPopList.empty() ? cmNone : FPopList.back().Data.Mode;
}

int TPoplistMgr::PopLineNum(const QString& keyword) const {
    for (auto it = FPopList.rbegin(); it != FPopList.rend(); ++it)
        if (Same(it->Keyword, keyword)) return it->Data.LineNum;
    return -1;
}

QString TPoplistMgr::StackTrace() const {
    QStringList parts;
    for (auto it = FPopList.rbegin(); it != FPopList.rend(); ++it)
        parts += QStringLiteral(" %1 (%2)").arg(it->Keyword).arg(it->Data.LineNum);
    return parts.join(u',');
}

void TPoplistMgr::HoldPopList() {
    QStringList keywords;
    for (auto it = FPopList.rbegin(); it != FPopList.rend(); ++it)
        keywords += it->Keyword;
    FHoldPops += keywords.join(u'\n');
    FPopList.clear();
}

void TPoplistMgr::RestorePopList() {
    if (FHoldPops.isEmpty()) return;
    const QString held = FHoldPops.takeLast();
    FPopList.clear();
    // Splitting an empty text would give one empty keyword, not an empty stack.
    if (held.isEmpty()) return;
    const QStringList keywords = held.split(u'\n');
    // The held text lists the newest keyword first, so pushing runs backwards to put the newest
    // last again.
    for (auto it = keywords.rbegin(); it != keywords.rend(); ++it)
        FPopList.push_back({*it, {}});
}
