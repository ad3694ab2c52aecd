#pragma once

#include "core/sql/sql_tokenizer.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TFuncMap;
class TFuncMapItem;

// A special conversion that produces a whole call; it writes its result into the parser's current value.
using TCvtProc = std::function<void(TFuncMapItem* CoreItem, TFuncMap* AFuncMap)>;

// One function rule, or one argument of a call being converted.
class TFuncMapItem {
public:
    int OutputToPos = 0;
    QString Value;
    QString Literal;
    TLangType Lang = ltSQLSvr;
    bool Ignore = false;
    QString CvtTo;
    QString CvtFrom;
    bool HasBracket = true;
    TCvtProc CvtProc;

    void Assign(const TFuncMapItem& source) { *this = source; }
};

// A list of function rules (the master map of a direction) or the working map of one call.
class TFuncMap {
public:
    explicit TFuncMap(void* owner = nullptr) { Q_UNUSED(owner); }

    TFuncMapItem* Add();
    TFuncMapItem* GetItem(int index) const { return FItems[size_t(index)].get(); }
    int Count() const { return int(FItems.size()); }
    void Clear() { FItems.clear(); }

    // ignore is accepted and not stored: every rule is written.
    void AddMap(const QString& cvtFrom, const QString& cvtTo, TLangType lang, int outPos, const QString& literal,
                bool ignore, bool aHasBracket, TCvtProc cvtProc = {});
    // Clears fMap and copies into it the first rule named fromValue (ignoring case) of the language.
    bool BuildFuncMap(const QString& fromValue, TLangType usingLang, TFuncMap& fMap) const;
    // Sorts in place; items that compare equal keep their order, so a rule's own argument stays ahead
    // of an added argument at the same position.
    void Sort(const std::function<bool(const TFuncMapItem&, const TFuncMapItem&)>& less);

private:
    std::vector<std::unique_ptr<TFuncMapItem>> FItems;
};
