#pragma once

#include "core/model/base_list.h"
#include "core/model/constraint.h"

#include <memory>

// A new item of the list's own item class, added to the list; null when that class is not T.
template <class T> T* NewItem(TBaseList* List) {
    std::unique_ptr<TPersistent> Obj = TBaseList::GetNewObject(List->StoreClass());
    T* Item = dynamic_cast<T*>(Obj.get());
    if (!Item) return nullptr;
    List->Add(Obj.release());
    return Item;
}

inline void AddColumn(TConstraintObject* Key, const char* Name, TSortDirection Dir = sdAsc) {
    auto* Col = NewItem<TConstraintCol>(Key->Columns());
    Col->ColName = QString::fromLatin1(Name);
    Col->SortDir = Dir;
}
