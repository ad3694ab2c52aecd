#pragma once

#include "core/model/base_list.h"
#include "core/model/base_object.h"

#include <QString>

// An object put straight into a schema list, as the family that loads its kind would leave it.
template <class T> T* Put(TBaseList* List, int ID, const QString& Name) {
    auto* Item = new T;
    Item->ID = ID;
    Item->WriteName(Name);
    Item->WriteOwner(QStringLiteral("dbo"));
    List->Add(Item);
    return Item;
}

// The first object of List with the ID, as the families search.
inline TBaseObject* FindByID(TBaseList* List, int ID) {
    for (int I = 0; I < List->Count(); ++I)
        if (auto* O = dynamic_cast<TBaseObject*>(List->Items(I)); O && O->ID == ID) return O;
    return nullptr;
}
