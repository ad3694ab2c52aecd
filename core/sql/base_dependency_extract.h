#pragma once

#include "core/base/string_list.h"
#include "core/sql/poplist_mgr.h"

#include <memory>

// Base of the dependency extractors: the pop list, the lists an extraction fills and the
// reserved words. Subclasses keep the source dialect and do the analysis in ProcessObject.
class TBaseDependencyExtract : public TPoplistMgr {
    Q_GADGET
    ZELVO_ABSTRACT_CLASS(TBaseDependencyExtract)

public:
    // cvtFrom: the dialect the definitions come from (a TCvtType value); the base keeps nothing of it.
    explicit TBaseDependencyExtract(int cvtFrom = 0);
    ~TBaseDependencyExtract() override = default;

    // Creates the (empty) reserved-word list; false when it exists already, so subclasses fill it once.
    virtual bool LoadReservedWords();
    // Analyses one object's definition and fills the lists; true when the pass completed.
    virtual bool ProcessObject(bool quoteIdentifier, const QString& script);

    void ClearLists();
    void ClearReservedWords() { FReserved.reset(); }

    TStringList FTables;
    TStringList FFunctions;
    TStringList FColumns;
    TStringList FDataTypes;
    TStringList FIndexes;
    std::unique_ptr<TStringListEx> FReserved; // absent until LoadReservedWords
};
