#pragma once

#include "core/meta/collection.h"

#include <functional>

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
};
