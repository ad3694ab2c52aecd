#pragma once

#include "core/base/shared_routines.h"
#include "core/meta/collection.h"

#include <functional>
#include <utility>
#include <vector>

class TBaseCollection;

// Compares the items at two positions: below, equal to or above 0.
using TBaseCollectionSortCompare = std::function<int(TBaseCollection* List, int Index1, int Index2)>;

// Base of the persisted collections of projects and the project list.
class TBaseCollection : public TCollection {
    Q_GADGET
    ZELVO_CLASS(TBaseCollection)

public:
    explicit TBaseCollection(TClassRef AItemClass = TCollectionItem::StaticClass()) : TCollection(AItemClass) {}

    // Called by the XML readers once every item is read; subclasses re-sort or repair here.
    virtual void Loaded() {}
    virtual void Exchange(int Index1, int Index2);
    // Quicksort by positions, moving items with Exchange.
    void CustomSort(const TBaseCollectionSortCompare& SCompare, bool Ascending);
    // CustomSort over keys taken once per item (Keys holds one per item, in list order): the same order, equal
    // keys included, without reading the items at every comparison.
    template <class TKey, class TCompare> void SortByKeys(std::vector<TKey> Keys, TCompare Compare, bool Ascending) {
        if (Count() < 2) return;
        const int Dir = Ascending ? 1 : -1;
        QuickSortCollection(
            0, Count() - 1, [&](int A, int B) { return Dir * Compare(Keys[size_t(A)], Keys[size_t(B)]); },
            [&](int A, int B) {
                std::swap(Keys[size_t(A)], Keys[size_t(B)]);
                Exchange(A, B);
            });
    }
};
