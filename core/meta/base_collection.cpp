#include "core/meta/base_collection.h"

#include "core/base/shared_routines.h"

void TBaseCollection::Exchange(int Index1, int Index2) {
    Swap(Index1, Index2);
}

void TBaseCollection::CustomSort(const TBaseCollectionSortCompare& SCompare, bool Ascending) {
    if (Count() < 2) return;
    const int Dir = Ascending ? 1 : -1;
    auto Cmp = [&](int A, int B) { return Dir * SCompare(this, A, B); };
    QuickSortCollection(0, Count() - 1, Cmp, [this](int A, int B) { Exchange(A, B); });
}
