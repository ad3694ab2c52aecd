#pragma once

#include "core/meta/published.h"

#include <typeinfo>

// Whether an object is a T, by dynamic_cast once for each new dynamic type in a row: the answer depends on that
// type alone, and a model's thousands of objects share a handful of classes, while a cast down these deep
// hierarchies compares a type name at every level. Keep one per thread (thread_local) at the place that asks.
template <class T> class TTypeTest {
public:
    bool operator()(const TPersistent* Object) {
        if (!Object) return false;
        const std::type_info* type = &typeid(*Object);
        if (type != FType) {
            FType = type;
            FIs = dynamic_cast<const T*>(Object) != nullptr;
        }
        return FIs;
    }

private:
    const std::type_info* FType = nullptr;
    bool FIs = false;
};
