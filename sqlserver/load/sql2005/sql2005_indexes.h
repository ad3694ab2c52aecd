#pragma once

// The index classes the 2005+ index families create for a level.

#include "core/base/model_types.h"
#include "schema/sqlserver/sqlserver_index.h"

#include <memory>

class TBaseList;
class TBaseObject;
class TPersistent;

// The index list of a table, view or table-type table; null for any other object.
TBaseList* IndexesOf(TBaseObject* Owner);
// The item itself as the owner of catalog rows; null for an item that is no object.
TBaseObject* SameObject(TPersistent* Item);
// Indexes and key indexes: the level's own class.
std::unique_ptr<TSQLIndex> NewLevelIndex(TSQLServerVersion V);
// Statistics and spatial indexes: one class from 2008 on.
std::unique_ptr<TSQL2005Index> NewStatisticsIndex(TSQLServerVersion V);
// The tessellation grid level of a spatial index's grid density.
TGridLevel GridDensityToLevel(int Density);
