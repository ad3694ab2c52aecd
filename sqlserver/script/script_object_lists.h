#pragma once

#include "core/model/base_table.h"
#include "core/model/general_definition.h"
#include "schema/sqlserver/sqlserver_table.h"

// The extended properties and permissions of a definition or a table; null for other objects.
inline TBaseList* PropertiesOf(TBasicObject* Obj) {
    if (auto* G = dynamic_cast<TGeneralDefinition*>(Obj)) return G->Properties();
    if (auto* T = dynamic_cast<TBaseTable*>(Obj)) return T->Properties();
    return nullptr;
}

inline TBaseList* PermissionsOf(TBasicObject* Obj) {
    if (auto* G = dynamic_cast<TGeneralDefinition*>(Obj)) return G->Permissions();
    if (auto* T = dynamic_cast<TBaseTable*>(Obj)) return T->Permissions();
    return nullptr;
}

// Statements on memory-optimised tables run outside the transaction.
inline bool IsMemoryOptimised(const TBasicObject* Obj) {
    const auto* T = dynamic_cast<const TSQL2008Table*>(Obj);
    return T && T->IsMemoryOpt;
}
