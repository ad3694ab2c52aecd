// User-created statistics of tables and views, and spatial indexes with their tessellation, as index objects of
// their owners.

#include "sqlserver/load/sql2005/sql2005_indexes.h"
#include "sqlserver/load/sql2005_levels.h"
#include "sqlserver/load/sql2005_load.h"

#include "connect/load_support.h"
#include "platform/dac/db_query.h"
#include "schema/sqlserver/sqlserver_code.h"
#include "schema/sqlserver/sqlserver_schema.h"

// Loads user-created statistics and spatial indexes from the server's catalog views and stores
// both as index objects on the tables and views already in the schema. Each of the two fetch
// methods builds one query sorted by object ID, opens it on the shared query and lets WalkOwners
// pair its rows with their owners, while a local lambda turns rows into one index. Fields are read
// by position, so the select list and the reader must change together. Tables have to be loaded
// first: they are the owners, and that load also sets FTotalFileGroups.
TGridLevel GridDensityToLevel(int Density) {
    switch (Density) {
    case 16:
        return glLow;
    case 64:
        return glMedium;
    case 256:
        return glHigh;
    default:
        return glNotSet;
    }
}

// One pass over one result set serves tables and then views. The computed type column is 0 for a
// table and 1 for a view and leads the sort order, so all table statistics come before the first
// view statistic.
bool TSQL2005Load::FetchStatistics() {
    Trace(3121);
    if (!PhysicalConnect) return false;
    TSQLSvrBaseSchema* SQLSchema = SQLSchemaOf(*this);
    if (!SQLSchema) return false;
    bool Result = true;
    try {
        const TSQLServerVersion V = ServerVersion();
        // The filter column is selected, and later read as field 7, under this one flag; on
        // servers below this level the field does not exist in the result.
        const bool Filtered = V >= svAZ;
        QStringList L{QStringLiteral("Select s.object_id, s.stats_id, s.name, s.no_recompute,"),
                      QStringLiteral("oc.name as colname, sc.stats_column_id,"),
                      QStringLiteral("Case o.type When 'U' Then 0 Else 1 End as type")};
        if (Filtered) L << QStringLiteral(", s.filter_definition");
        L << QStringLiteral("From sys.stats s WITH (NOLOCK)")
          << QStringLiteral("Inner Join sys.stats_columns sc WITH (NOLOCK)")
          << QStringLiteral("On s.stats_id = sc.stats_id") << QStringLiteral("And s.object_id = sc.object_id")
          << QStringLiteral("Inner Join sys.objects o WITH (NOLOCK)") << QStringLiteral("On s.object_id = o.object_id")
          << QStringLiteral("Inner Join sys.columns oc WITH (NOLOCK)")
          << QStringLiteral("On o.object_id = oc.object_id") << QStringLiteral("And sc.column_id = oc.column_id")
          << QStringLiteral("Where user_created = 1") << QStringLiteral("And o.type in (N'U','V')")
          << QStringLiteral("Order By type, s.object_id, s.name, sc.stats_column_id");
        TDbQuery* Query = OpenQ(L);

        // Builds one statistic from all its rows and leaves the query on the first row of the next
        // one, so the walk's callback must not call Next itself.
        auto ReadStatistic = [&](TBaseObject* Owner, bool IsView) {
            std::unique_ptr<TSQL2005Index> Index = NewStatisticsIndex(V);
            Index->ID = ColInt(0);
            Index->IndexID = ColInt(1);
            Index->WriteIndexName(TextOr(2, Index->IndexName(), esBad, QStringLiteral("IndexName is Null in ")));
            Index->IndexType = itIndex;
            // Statistics share the owner's index list with real indexes, and this flag is what
            // tells them apart; the spatial reader sets it to false.
            Index->Statistic = true;
            Index->NoRecompute = ColBool(3);
            Index->InTableView = Owner;
            auto* Index2008 = dynamic_cast<TSQL2008Index*>(Index.get());
            if (Filtered && Index2008 && !Query->Field(7).IsNull())
                Index2008->FilterDefinition = IsView ? TextOr(7, Index2008->FilterDefinition, esBad,
                                                              QStringLiteral("FilterDefinition is Null in "))
                                                     : ColText(7);
            // The query returns one row per column. A statistic over columns A and B gives two
            // rows with the same object ID and name; both are added here and the loop stops at the
            // third row, which belongs to another statistic.
            while (!Query->Eof() && ColText(2) == Index->IndexName() && ColInt(0) == Index->ID) {
                auto* Col = new TConstraintCol;
                Col->ColName = TextOr(4, Col->ColName, esBad, QStringLiteral("ColName is Null in "));
                Col->ColPos = ColInt(5);
                Index->Columns()->Add(Col);
                Query->Next();
            }
            // The owner's list takes over the index only now, when it is complete; if a field read
            // throws earlier, the unique_ptr frees the half-built object.
            IndexesOf(Owner)->Add(Index.release());
        };

        TOwnerWalk Tables{QStringLiteral("Loading Statistics"), false, SameObject, [&] { return ColInt(6) == 0; },
                          nullptr};
        Result = WalkOwners(*SQLSchema->Tables(), Tables, [&](TBaseObject& Owner) { ReadStatistic(&Owner, false); });
        if (Result && !Query->Eof()) {
            // Table rows the first walk left unread would block the view walk, so everything of
            // type 0 is passed over first.
            while (!Query->Eof() && ColInt(6) < 1)
                Query->Next();
            TOwnerWalk Views{QStringLiteral("Loading View Statistics"), false, SameObject, nullptr, nullptr};
            Result = WalkOwners(*SQLSchema->Views(), Views, [&](TBaseObject& Owner) { ReadStatistic(&Owner, true); });
        }
    } catch (const std::exception& E) {
        AddAlert(ExceptionText(E), esBad, QStringLiteral("Statistics"));
        Result = false;
    }
    // Runs after success and after a caught exception alike, because the same query object serves
    // the next family.
    Q()->Close();
    return Result;
}

// Reads one row per spatial index, since such an index covers a single column. The tessellation
// join is an inner one, so an index without a tessellation row is not returned.
bool TSQL2005Load::FetchSpatialIndexes() {
    Trace(3122);
    if (!PhysicalConnect) return false;
    TSQLSvrBaseSchema* SQLSchema = SQLSchemaOf(*this);
    if (!SQLSchema) return false;
    bool Result = true;
    try {
        const bool IgnoreFileGroups = IgnoresFileGroups();
        const TSQLServerVersion V = ServerVersion();
        // Without filegroups a null takes the place of the name, which keeps spatial_index_type at
        // field 12 and the tessellation values after it at 13 to 21. The join to sys.data_spaces
        // further down depends on the same count.
        const bool Groups = FTotalFileGroups >= 1;
        QStringList L{QStringLiteral("Select ind.object_id, ind.index_id, ind.name, ind.fill_factor,"),
                      QStringLiteral("ind.is_padded, ind.ignore_dup_key, ind.is_disabled, col.name as colname,"),
                      QStringLiteral("ind.allow_row_locks, ind.allow_page_locks, stat.no_recompute,"),
                      Groups ? QStringLiteral("dspace.name as filegroup,") : QStringLiteral("null as filegroup,"),
                      QStringLiteral("ind.spatial_index_type, tes.bounding_box_xmin, tes.bounding_box_ymin,"),
                      QStringLiteral("tes.bounding_box_xmax, tes.bounding_box_ymax, tes.level_1_grid,"),
                      QStringLiteral("tes.level_2_grid, tes.level_3_grid, tes.level_4_grid, tes.cells_per_object"),
                      QStringLiteral("From sys.spatial_indexes ind"),
                      QStringLiteral("Inner Join sys.spatial_index_tessellations tes"),
                      QStringLiteral("On ind.object_id = tes.object_id"),
                      QStringLiteral("And ind.index_id = tes.index_id"),
                      QStringLiteral("Inner Join sys.index_columns icol WITH (NOLOCK)"),
                      QStringLiteral("On ind.object_id = icol.object_id And ind.index_id = icol.index_id"),
                      LoadSystemDatabases() ? QStringLiteral("Inner Join sys.all_columns col WITH (NOLOCK)")
                                            : QStringLiteral("Inner Join sys.columns col WITH (NOLOCK)"),
                      QStringLiteral("On icol.object_id = col.object_id And icol.column_id = col.column_id")};
        if (FTotalFileGroups > 0)
            L << QStringLiteral("Inner Join sys.data_spaces as dspace WITH (NOLOCK)")
              << QStringLiteral("On ind.data_space_id = dspace.data_space_id");
        // A left join, so an index with no matching statistics row is still loaded.
        L << QStringLiteral("Left Join sys.stats stat WITH (NOLOCK)")
          << QStringLiteral("On ind.object_id = stat.object_id And ind.index_id = stat.stats_id")
          << QStringLiteral("Where ind.is_hypothetical = 0") << QStringLiteral("Order By ind.object_id, ind.index_id");
        TDbQuery* Query = OpenQ(L);

        // A null leaves the target at its default. Geography indexes have no bounding box, so
        // their four box fields arrive as null.
        auto DoubleIfThere = [&](int N, double& Target) {
            if (!Query->Field(N).IsNull()) Target = Query->Field(N).AsFloat();
        };
        auto ReadSpatial = [&](TBaseTable* Table) {
            std::unique_ptr<TSQL2005Index> Index = NewStatisticsIndex(V);
            Index->ID = ColInt(0);
            Index->IndexID = ColInt(1);
            Index->WriteIndexName(TextOr(2, Index->IndexName(), esBad,
                                         QStringLiteral("IndexName is Null in Spatial Index %1").arg(Index->ID)));
            Index->IndexType = itSpatial;
            Index->InTableView = Table;
            Index->IsUnique = false;
            Index->IsClustered = false;
            Index->FillFactor = ColInt(3);
            Index->PadIndex = ColBool(4);
            Index->NoRecompute = ColBool(10);
            Index->IgnoreDupKey = ColBool(5);
            Index->Statistic = false;
            // Three cases: Azure levels get the fixed group name, a null name falls back to the
            // schema's default filegroup, and a real name is stored together with that default.
            // When filegroups are ignored outside Azure, no group is set at all.
            if (IsAzureLevel(V)) {
                Index->SetIndexGroup(QStringLiteral("primary"));
            } else if (Query->Field(11).IsNull() || IgnoreFileGroups) {
                if (!IgnoreFileGroups) Index->SetIndexGroup(SQLSchema->FDefaultFileGroup);
            } else {
                Index->SetIndexGroup(ColText(11));
                Index->DefaultFileGroup = SQLSchema->FDefaultFileGroup;
            }
            Index->AllowRowLocks = ColBool(8);
            Index->AllowPageLocks = ColBool(9);
            Index->Disabled = ColBool(6);
            auto* Col = new TConstraintCol;
            Col->ColName =
                TextOr(7, Col->ColName, esBad, QStringLiteral("ColName is Null in %1").arg(Index->IndexName()));
            // There is just the one column, so its position is a constant and not read from the
            // query.
            Col->ColPos = 0;
            Col->SortDir = sdAsc;
            Index->Columns()->Add(Col);
            auto* Spatial = dynamic_cast<TSQL2008Index*>(Index.get());
            if (V >= svAZ && Spatial) {
                if (!Query->Field(12).IsNull()) {
                    const int Kind = ColInt(12);
                    // The four kinds fold into two types: 1 and 3 give geometry, 2 and 4 give
                    // geography. Another non-null value leaves the type as the constructor set it.
                    if (Kind == 0)
                        Spatial->SpatialIndexType = siNone;
                    else if (Kind == 1 || Kind == 3)
                        Spatial->SpatialIndexType = siGeometry;
                    else if (Kind == 2 || Kind == 4)
                        Spatial->SpatialIndexType = siGeography;
                }
                DoubleIfThere(13, Spatial->BoxXMin);
                DoubleIfThere(14, Spatial->BoxYMin);
                DoubleIfThere(15, Spatial->BoxXMax);
                DoubleIfThere(16, Spatial->BoxYMax);
                // A null density leaves the level untouched, while an unknown number is written as
                // glNotSet. For example, 64 becomes glMedium.
                if (!Query->Field(17).IsNull()) Spatial->WriteLvl1Grid(GridDensityToLevel(ColInt(17)));
                if (!Query->Field(18).IsNull()) Spatial->WriteLvl2Grid(GridDensityToLevel(ColInt(18)));
                if (!Query->Field(19).IsNull()) Spatial->WriteLvl3Grid(GridDensityToLevel(ColInt(19)));
                if (!Query->Field(20).IsNull()) Spatial->WriteLvl4Grid(GridDensityToLevel(ColInt(20)));
                if (!Query->Field(21).IsNull()) Spatial->CellsPerObject = ColInt(21);
            }
            Table->Indexes()->Add(Index.release());
        };

        TOwnerWalk Tables{QStringLiteral("Loading Spatial Indexes"), false, SameObject, nullptr, nullptr};
        // The cast holds because this walk only goes over Tables(). ReadSpatial uses a single row
        // and does not move the query, so Next is called here.
        Result = WalkOwners(*SQLSchema->Tables(), Tables, [&](TBaseObject& Owner) {
            ReadSpatial(static_cast<TBaseTable*>(&Owner));
            Query->Next();
        });
    } catch (const std::exception& E) {
        AddAlert(ExceptionText(E), esBad, QStringLiteral("Spatial Indexes"));
        Result = false;
    }
    Q()->Close();
    return Result;
}
