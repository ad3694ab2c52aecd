#include "core/meta/collection.h"

#include "core/base/errors.h"
#include "core/base/shared_routines.h"
#include "core/meta/type_test.h"

#include <algorithm>

int TCollectionItem::Index() const {
    return FCollection ? FCollection->IndexOf(this) : -1;
}

void TCollectionItem::SetIndex(int Value) {
    const int Cur = Index();
    if (Cur >= 0 && Cur != Value) FCollection->Move(Cur, Value);
}

TCollection::TCollection(TClassRef AItemClass) : FItemClass(AItemClass) {}

TCollection::~TCollection() = default;

TCollectionItem* TCollection::Add() {
    return Insert(Count());
}

TCollectionItem* TCollection::Insert(int Index) {
    std::unique_ptr<TPersistent> Obj = FItemClass ? FItemClass->Create() : nullptr;
    thread_local TTypeTest<TCollectionItem> IsItem;
    auto* Item = IsItem(Obj.get()) ? static_cast<TCollectionItem*>(Obj.get()) : nullptr;
    if (!Item)
        throw EZelvoError(QStringLiteral("The collection cannot create items of class %1.")
                              .arg(FItemClass ? FItemClass->ClassName() : QStringLiteral("(none)")));
    Obj.release();
    Item->FCollection = this;
    Item->FID = FNextID++;
    Index = std::clamp(Index, 0, Count());
    FItems.insert(FItems.begin() + Index, std::unique_ptr<TCollectionItem>(Item));
    return Item;
}

TCollectionItem* TCollection::AddItem(std::unique_ptr<TCollectionItem> Item) {
    if (!Item) return nullptr;
    if (FItemClass && !Item->InheritsFrom(FItemClass))
        throw EZelvoError(
            QStringLiteral("A %1 cannot join a collection of %2.").arg(Item->ClassName(), FItemClass->ClassName()));
    Item->FCollection = this;
    Item->FID = FNextID++;
    FItems.push_back(std::move(Item));
    return FItems.back().get();
}

void TCollection::Delete(int Index) {
    FItems.erase(FItems.begin() + Index);
}

std::unique_ptr<TCollectionItem> TCollection::Extract(int Index) {
    std::unique_ptr<TCollectionItem> Item = std::move(FItems.at(size_t(Index)));
    FItems.erase(FItems.begin() + Index);
    Item->FCollection = nullptr;
    return Item;
}

std::vector<std::unique_ptr<TCollectionItem>> TCollection::ExtractMarked(const std::vector<char>& Marked) {
    std::vector<std::unique_ptr<TCollectionItem>> Taken;
    size_t Kept = 0;
    for (size_t I = 0; I < FItems.size(); ++I) {
        if (I < Marked.size() && Marked[I]) {
            FItems[I]->FCollection = nullptr;
            Taken.push_back(std::move(FItems[I]));
        } else {
            FItems[Kept++] = std::move(FItems[I]);
        }
    }
    FItems.resize(Kept);
    return Taken;
}

void TCollection::Clear() {
    FItems.clear();
}

int TCollection::IndexOf(const TCollectionItem* Item) const {
    for (size_t I = 0; I < FItems.size(); ++I)
        if (FItems[I].get() == Item) return int(I);
    return -1;
}

void TCollection::Swap(int Index1, int Index2) {
    std::swap(FItems.at(size_t(Index1)), FItems.at(size_t(Index2)));
}

void TCollection::Move(int CurIndex, int NewIndex) {
    if (CurIndex == NewIndex || CurIndex < 0 || CurIndex >= Count()) return;
    std::unique_ptr<TCollectionItem> Item = std::move(FItems[size_t(CurIndex)]);
    FItems.erase(FItems.begin() + CurIndex);
    NewIndex = std::clamp(NewIndex, 0, Count());
    FItems.insert(FItems.begin() + NewIndex, std::move(Item));
}

void TCollection::Assign(const TPersistent* Source) {
    const auto* From = dynamic_cast<const TCollection*>(Source);
    if (!From) {
        TPersistent::Assign(Source);
        return;
    }
    if (From == this) return;
    Clear();
    for (const auto& Item : From->FItems)
        Add()->Assign(Item.get());
}

void QuickSortCollection(TCollection* collection, int low, int high,
                         const std::function<int(TCollection*, int, int)>& compare) {
    if (!collection || low >= high) return;
    const std::unique_ptr<TPersistent> temp = collection->ItemClass()->Create();
    if (!temp) throw EZelvoError(QStringLiteral("The items of %1 cannot be sorted").arg(collection->ClassName()));
    QuickSortCollection(
        low, high, [&](int a, int b) { return compare(collection, a, b); },
        [&](int a, int b) {
            TCollectionItem* x = collection->Items(a);
            TCollectionItem* y = collection->Items(b);
            temp->Assign(x);
            x->Assign(y);
            y->Assign(temp.get());
        });
}
