/*
 * Keeps an ordered list of function rules that owns its items through unique_ptr, so a pointer
 * from Add stays valid while the list grows or is sorted, until Clear.
 */
#include "schema/mapper/func_map.h"

#include <algorithm>

TFuncMapItem* TFuncMap::Add() {
    FItems.push_back(std::make_unique<TFuncMapItem>());
    return FItems.back().get();
}

void TFuncMap::AddMap(const QString& cvtFrom, const QString& cvtTo, TLangType lang, int outPos, const QString& literal,
                      bool ignore, bool aHasBracket, TCvtProc cvtProc) {
    Q_UNUSED(ignore);
    TFuncMapItem* item = Add();
    item->CvtFrom = cvtFrom;
    item->CvtTo = cvtTo;
    item->Lang = lang;
    item->OutputToPos = outPos;
    item->Literal = literal;
    item->HasBracket = aHasBracket;
    item->CvtProc = std::move(cvtProc);
}

// fMap must not be this same map, because it is emptied before the rules are searched. A false
// result leaves fMap empty.
bool TFuncMap::BuildFuncMap(const QString& fromValue, TLangType usingLang, TFuncMap& fMap) const {
    fMap.Clear();
    for (const auto& item : FItems) {
        if (item->Lang != usingLang || item->CvtFrom.compare(fromValue, Qt::CaseInsensitive) != 0) continue;
        fMap.Add()->Assign(*item);
        break;
    }
    return fMap.Count() > 0;
}

void TFuncMap::Sort(const std::function<bool(const TFuncMapItem&, const TFuncMapItem&)>& less) {
    std::stable_sort(FItems.begin(), FItems.end(), [&](const auto& a, const auto& b) { return less(*a, *b); });
}
