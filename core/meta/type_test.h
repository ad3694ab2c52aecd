#pragma once

#include "core/meta/published.h"

#include <typeinfo>

// Whether an object is a T, by dynamic_cast once for each new dynamic type: the answer depends on that type alone,
// and a model's thousands of objects share a handful of classes, while a cast down these deep hierarchies compares
// a type name at every level. The last two types are kept, so two classes taking turns (a list's items and those
// of a nested list) are both answered without a cast. Keep one per thread (thread_local) at the place that asks.
template <class T> class TTypeTest {
public:
    bool operator()(const TPersistent* Object) {
        if (!Object) return false;
        const std::type_info* Type = &typeid(*Object);
        if (Type == FType[0]) return FIs[0];
        if (Type == FType[1]) return FIs[1];
        FType[1] = FType[0];
        FIs[1] = FIs[0];
        FType[0] = Type;
        FIs[0] = dynamic_cast<const T*>(Object) != nullptr;
        return FIs[0];
    }

private:
    const std::type_info* FType[2] = {nullptr, nullptr};
    bool FIs[2] = {false, false};
};

// The same test as a cast: the object as a T, or null. One per loop or per walk is enough to cast a list's items
// once per class rather than once per item.
template <class T> class TTypeCast {
public:
    T* operator()(TPersistent* Object) { return FTest(Object) ? static_cast<T*>(Object) : nullptr; }
    const T* operator()(const TPersistent* Object) { return FTest(Object) ? static_cast<const T*>(Object) : nullptr; }

private:
    TTypeTest<T> FTest;
};
