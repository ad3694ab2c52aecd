#pragma once

#include "core/meta/published.h"

#include <QString>
#include <memory>
#include <vector>

class TBasicObject;

// The owning list of the schema model: each object list of a schema and each child list of an object. Items may
// be empty slots. An optional dictionary files items under exact (case-sensitive) text keys; the first object
// filed under a key keeps it.
class TBaseList : public TPersistent {
    Q_GADGET
    ZELVO_CLASS(TBaseList)

public:
    using TCompare = int (*)(const TPersistent* Item1, const TPersistent* Item2);

    explicit TBaseList(const QString& AListName = QString(), TClassRef AStoreClass = nullptr);
    ~TBaseList() override;

    // Display name of the list, such as "Tables" or "Foreign Keys".
    QString ListName;
    // The list takes part in walks over a schema's lists.
    bool IsVisible = true;
    // While true, removing an item frees it.
    bool OwnsObjects = true;

    // The class of the items; readers create items of it.
    TClassRef StoreClass() const { return FStoreClass; }
    void ChangeStoreClass(TClassRef NewClass) { FStoreClass = NewClass; }

    int Count() const { return int(FItems.size()); }
    TPersistent* Items(int Index) const { return FItems.at(size_t(Index)); }
    TPersistent* operator[](int Index) const { return Items(Index); }
    template <class T> T* Item(int Index) const { return dynamic_cast<T*>(Items(Index)); }
    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }

    // Plain list operations; added objects become the list's own.
    int Add(TPersistent* AObject);
    // Room for Capacity items without growing; never shrinks and leaves the items as they are.
    void Reserve(int Capacity);
    void Insert(int Index, TPersistent* AObject);
    int IndexOf(const TPersistent* AObject) const;
    void Delete(int Index);
    int Remove(TPersistent* AObject);
    // Takes the item out without freeing it; its dictionary entries stay filed.
    TPersistent* Extract(TPersistent* AObject);
    void Exchange(int Index1, int Index2);
    void Move(int CurIndex, int NewIndex);
    virtual void Clear();

    bool UseHashList() const { return bool(FDict); }
    void WriteUseHashList(bool Value);

    int AddDict(const QString& Value, TPersistent* AObject);
    int AddByID(qint64 Value, TPersistent* AObject);
    // Files the object under its own GetDictName when it has one.
    int AddItem(TPersistent* AObject);
    // An empty slot, filed under a fresh GUID while the dictionary is on.
    int AddNilDict();
    int UpdateDict(const QString& Value, TPersistent* AObject);
    TPersistent* GetDict(const QString& Value) const;
    TPersistent* GetByID(int Value) const;
    bool RenameDict(const QString& OldValue, const QString& NewValue);
    void RemoveByDict(const QString& Value, bool FreeObj);

    static std::unique_ptr<TPersistent> GetNewObject(TClassRef AType);
    // Appends a copy of each item of AList, each made as its own registered class and then assigned; items of
    // unregistered classes and empty slots are not copied. Always true.
    virtual bool Copy(const TBaseList* AList);
    virtual QString NoCompareList() const { return QString(); }

    static int SortID(const TPersistent* Item1, const TPersistent* Item2);
    static int SortName(const TPersistent* Item1, const TPersistent* Item2);
    static int SortNameOwner(const TPersistent* Item1, const TPersistent* Item2);
    static int SortOwnerName(const TPersistent* Item1, const TPersistent* Item2);
    void SortIDList() { Sort(&SortID); }
    void SortNameList() { Sort(&SortName); }
    void SortNameOwnerList() { Sort(&SortNameOwner); }
    void SortOwnerNameList() { Sort(&SortOwnerName); }
    // Quicksort: items that compare equal keep no defined order.
    void Sort(TCompare Compare);

private:
    // Called before an item leaves the list as a deletion.
    void Deleted(TPersistent* AObject);
    void FreeItem(TPersistent* AObject);

    std::vector<TPersistent*> FItems;
    struct TDictionary;
    std::unique_ptr<TDictionary> FDict;
    TClassRef FStoreClass;
};
