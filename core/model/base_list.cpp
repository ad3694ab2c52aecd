/*
 * Keeps an ordered vector of object pointers and, when switched on, a dictionary that finds the
 * same objects by text key. The vector decides order and ownership; the dictionary holds pointers,
 * not positions, so sorting and moving leave it valid. Deleting takes an object out of both before
 * freeing it. Copying goes through the item's class and Assign, and the sort functions are plain
 * comparers handed to Sort.
 */
#include "core/model/base_list.h"

#include "core/base/shared_routines.h"

#include "core/model/base_object.h"

#include "core/base/text_rules.h"

#include <QHash>
#include <QMultiHash>
#include <QUuid>
#include <algorithm>

// Keys to objects, and each object's keys, so a deletion drops its entries without a scan.
struct TBaseList::TDictionary {
    // The two maps mirror each other: File and Unfile change both, so a key listed for an object
    // in KeysOf leads back to that object in ByKey. One object may hold several keys.
    QHash<QString, TPersistent*> ByKey;
    QMultiHash<TPersistent*, QString> KeysOf;

    // The first object filed under a key keeps it.
    void File(const QString& Key, TPersistent* Obj) {
        if (ByKey.contains(Key)) return;
        ByKey.insert(Key, Obj);
        KeysOf.insert(Obj, Key);
    }
    TPersistent* Unfile(const QString& Key) {
        auto It = ByKey.find(Key);
        if (It == ByKey.end()) return nullptr;
        TPersistent* Obj = It.value();
        ByKey.erase(It);
        KeysOf.remove(Obj, Key);
        return Obj;
    }
    void DropObject(TPersistent* Obj) {
        for (const QString& Key : KeysOf.values(Obj))
            ByKey.remove(Key);
        KeysOf.remove(Obj);
    }
};

namespace {

int Sign(int V) {
    return V < 0 ? -1 : (V > 0 ? 1 : 0);
}

template <class Key> int CompareBy(const TPersistent* Item1, const TPersistent* Item2, Key K) {
    const auto* A = dynamic_cast<const TBaseObject*>(Item1);
    const auto* B = dynamic_cast<const TBaseObject*>(Item2);
    if (!A || !B) return 0;
    return Sign(LocaleCompareText(K(A), K(B)));
}

} // namespace

TBaseList::TBaseList(const QString& AListName, TClassRef AStoreClass) : ListName(AListName), FStoreClass(AStoreClass) {}

TBaseList::~TBaseList() {
    FDict.reset();
    if (OwnsObjects)
        for (TPersistent* P : FItems)
            delete P;
}

void TBaseList::FreeItem(TPersistent* AObject) {
    if (OwnsObjects) delete AObject;
}

void TBaseList::Deleted(TPersistent* AObject) {
    // Empty slots are all filed under the same null pointer, so dropping by null would remove the
    // keys of every empty slot at once.
    if (FDict && AObject) FDict->DropObject(AObject);
}

int TBaseList::Add(TPersistent* AObject) {
    FItems.push_back(AObject);
    return Count() - 1;
}

void TBaseList::Reserve(int Capacity) {
    if (Capacity > 0) FItems.reserve(size_t(Capacity));
}

void TBaseList::Insert(int Index, TPersistent* AObject) {
    Index = std::clamp(Index, 0, Count());
    FItems.insert(FItems.begin() + Index, AObject);
}

int TBaseList::IndexOf(const TPersistent* AObject) const {
    auto It = std::find(FItems.begin(), FItems.end(), AObject);
    return It == FItems.end() ? -1 : int(It - FItems.begin());
}

void TBaseList::Delete(int Index) {
    // The checked access throws on a bad index, -1 included, before anything has changed. The
    // dictionary entries must go before the object is freed, or GetDict would hand out a dangling
    // pointer.
    TPersistent* P = FItems.at(size_t(Index));
    FItems.erase(FItems.begin() + Index);
    Deleted(P);
    FreeItem(P);
}

int TBaseList::Remove(TPersistent* AObject) {
    const int I = IndexOf(AObject);
    if (I >= 0) Delete(I);
    return I;
}

TPersistent* TBaseList::Extract(TPersistent* AObject) {
    const int I = IndexOf(AObject);
    if (I < 0) return nullptr;
    FItems.erase(FItems.begin() + I);
    return AObject;
}

void TBaseList::Exchange(int Index1, int Index2) {
    std::swap(FItems.at(size_t(Index1)), FItems.at(size_t(Index2)));
}

void TBaseList::Move(int CurIndex, int NewIndex) {
    if (CurIndex == NewIndex) return;
    TPersistent* P = FItems.at(size_t(CurIndex));
    FItems.erase(FItems.begin() + CurIndex);
    // NewIndex counts positions after the removal, so it is where the item ends up: moving 0 to 2
    // in A B C D gives B C A D.
    FItems.insert(FItems.begin() + std::clamp(NewIndex, 0, Count()), P);
}

void TBaseList::Clear() {
    // Every item goes, so every dictionary entry goes with it.
    if (FDict) *FDict = TDictionary();
    // The list is already empty while the items are being freed, so a destructor that looks back
    // at it meets no half-deleted objects.
    decltype(FItems) Old;
    Old.swap(FItems);
    if (OwnsObjects)
        for (TPersistent* P : Old)
            delete P;
}

// A dictionary switched on starts empty: items already in the list are not filed, so switch it on
// before filling. Switching it off discards every key but no item.
void TBaseList::WriteUseHashList(bool Value) {
    if (Value == UseHashList()) return;
    if (Value)
        FDict = std::make_unique<TDictionary>();
    else
        FDict.reset();
}

int TBaseList::AddDict(const QString& Value, TPersistent* AObject) {
    // The object joins the list even when its key is taken. If X holds "A", adding Y under "A"
    // leaves both in the list, but GetDict still returns X.
    const int Index = Add(AObject);
    if (FDict) FDict->File(Value, AObject);
    return Index;
}

int TBaseList::AddByID(qint64 Value, TPersistent* AObject) {
    return AddDict(QString::number(Value), AObject);
}

int TBaseList::AddItem(TPersistent* AObject) {
    QString Key;
    if (const auto* B = dynamic_cast<const TBasicObject*>(AObject)) Key = B->GetDictName(B);
    if (!Key.isEmpty()) return AddDict(Key, AObject);
    return Add(AObject);
}

int TBaseList::AddNilDict() {
    const int Index = Add(nullptr);
    if (FDict) FDict->File(QUuid::createUuid().toString(QUuid::WithBraces).toUpper(), nullptr);
    return Index;
}

int TBaseList::UpdateDict(const QString& Value, TPersistent* AObject) {
    if (FDict) FDict->File(Value, AObject);
    return 0;
}

TPersistent* TBaseList::GetDict(const QString& Value) const {
    // Null has three possible meanings: no dictionary, an unknown key, or a key filed for an empty
    // slot.
    return FDict ? FDict->ByKey.value(Value, nullptr) : nullptr;
}

TPersistent* TBaseList::GetByID(int Value) const {
    return GetDict(QString::number(Value));
}

bool TBaseList::RenameDict(const QString& OldValue, const QString& NewValue) {
    if (!FDict) return false;
    if (!FDict->ByKey.contains(OldValue)) return false;
    FDict->File(NewValue, FDict->Unfile(OldValue));
    return true;
}

void TBaseList::RemoveByDict(const QString& Value, bool FreeObj) {
    if (!FDict) return;
    if (!FDict->ByKey.contains(Value)) return;
    TPersistent* P = FDict->Unfile(Value);
    const int I = IndexOf(P);
    if (I < 0) return;
    FItems.erase(FItems.begin() + I);
    Deleted(P);
    if (OwnsObjects || FreeObj) delete P;
}

std::unique_ptr<TPersistent> TBaseList::GetNewObject(TClassRef AType) {
    return AType ? AType->Create() : nullptr;
}

bool TBaseList::Copy(const TBaseList* AList) {
    if (!AList) return true;
    for (TPersistent* Item : AList->FItems) {
        if (!Item) continue;
        // The item's own class makes the copy: registered or not, nothing is dropped.
        std::unique_ptr<TPersistent> Obj = Item->ClassType()->Create();
        // Stops at the first class that cannot create an object; copies appended before that stay
        // in the list.
        if (!Obj) return false;
        Obj->Assign(Item);
        // The copy is owned by Obj until this point, so a throwing Assign leaks nothing. Plain Add
        // files no key, so copies cannot be found through GetDict.
        Add(Obj.release());
    }
    return true;
}

int TBaseList::SortID(const TPersistent* Item1, const TPersistent* Item2) {
    const auto* A = dynamic_cast<const TBaseObject*>(Item1);
    const auto* B = dynamic_cast<const TBaseObject*>(Item2);
    const qint32 IdA = A ? A->ID : 0;
    const qint32 IdB = B ? B->ID : 0;
    // Compared rather than subtracted, since a difference of two 32-bit ids can overflow.
    return IdA < IdB ? -1 : (IdA > IdB ? 1 : 0);
}

int TBaseList::SortName(const TPersistent* Item1, const TPersistent* Item2) {
    return CompareBy(Item1, Item2, [](const TBaseObject* O) { return O->SortName(); });
}

int TBaseList::SortNameOwner(const TPersistent* Item1, const TPersistent* Item2) {
    return CompareBy(Item1, Item2, [](const TBaseObject* O) { return O->SortName() + u' ' + O->SortOWner(); });
}

int TBaseList::SortOwnerName(const TPersistent* Item1, const TPersistent* Item2) {
    return CompareBy(Item1, Item2, [](const TBaseObject* O) { return O->SortOWner() + u' ' + O->SortName(); });
}

void TBaseList::Sort(TCompare Compare) {
    if (Count() < 2) return;
    QuickSortCollection(
        0, Count() - 1, [this, &Compare](int A, int B) { return Compare(FItems[size_t(A)], FItems[size_t(B)]); },
        [this](int A, int B) { std::swap(FItems[size_t(A)], FItems[size_t(B)]); });
}
