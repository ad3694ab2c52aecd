#pragma once

#include "core/meta/published.h"

#include <functional>
#include <memory>
#include <vector>

class TCollection;

// An item of a TCollection: it knows its collection and position, and carries an id unique within it.
class TCollectionItem : public TPersistent {
    Q_GADGET
    ZELVO_CLASS(TCollectionItem)

public:
    TCollectionItem() = default;

    TCollection* Collection() const { return FCollection; }
    int ID() const { return FID; }
    int Index() const;
    // Moves the item to that position of its collection.
    void SetIndex(int Value);

private:
    friend class TCollection;
    TCollection* FCollection = nullptr;
    int FID = 0;
};

// An owning, ordered collection of items of one item class.
class TCollection : public TPersistent {
    Q_GADGET
    ZELVO_CLASS(TCollection)

public:
    explicit TCollection(TClassRef AItemClass = TCollectionItem::StaticClass());
    ~TCollection() override;

    TClassRef ItemClass() const { return FItemClass; }
    int Count() const { return int(FItems.size()); }
    TCollectionItem* Items(int Index) const { return FItems.at(size_t(Index)).get(); }
    template <class T> T* Item(int Index) const { return dynamic_cast<T*>(Items(Index)); }

    // A new item of the item class, appended.
    TCollectionItem* Add();
    TCollectionItem* Insert(int Index);
    // Appends an item made elsewhere (of the item class or a descendant); the collection owns it.
    TCollectionItem* AddItem(std::unique_ptr<TCollectionItem> Item);
    void Delete(int Index);
    // Takes the item out of the collection; the caller owns it (AddItem gives it to another collection).
    std::unique_ptr<TCollectionItem> Extract(int Index);
    // Takes out every item whose entry in Marked is set, in one pass; the rest keep their order, the taken come
    // back in list order. Marked holds one entry per item.
    std::vector<std::unique_ptr<TCollectionItem>> ExtractMarked(const std::vector<char>& Marked);
    void Clear();
    int IndexOf(const TCollectionItem* Item) const;
    void Move(int CurIndex, int NewIndex);
    // Swaps the items at two positions in constant time (sorts exchange through it).
    void Swap(int Index1, int Index2);

    // From another collection: its items copied by their Assign, replacing this collection's items.
    void Assign(const TPersistent* Source) override;

private:
    std::vector<std::unique_ptr<TCollectionItem>> FItems;
    TClassRef FItemClass;
    int FNextID = 0;
};

// QuickSortCollection over a collection's items: two items exchange their contents by Assign through a
// temporary item of the collection's item class.
void QuickSortCollection(TCollection* collection, int low, int high,
                         const std::function<int(TCollection*, int, int)>& compare);
