// Indexes and unique constraints of tables, indexed views and table types, with their key and included columns,
// storage, partitions and the paths of selective XML indexes. One query for the database, merged with the schema's
// id-ordered lists.

#include "sqlserver/load/sql2005/sql2005_indexes.h"
#include "core/base/errors.h"
#include "sqlserver/load/sql2005_levels.h"
#include "sqlserver/load/sql2005_load.h"

#include "connect/load_support.h"
#include "core/model/general_definition.h"
#include "platform/dac/db_query.h"
#include "schema/sqlserver/sqlserver_base.h"
#include "schema/sqlserver/sqlserver_code.h"
#include "schema/sqlserver/sqlserver_index.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "schema/sqlserver/sqlserver_table.h"
#include "sqlserver/connect/sql_physical_connect.h"

#include <memory>
#include <vector>

// What one index walk shares between its readers.
struct TSQLIndexWalk {
    // Taken once from IgnoresFileGroups() before the walk starts. When set, an index gets an empty
    // file group and ReadIndexRow keeps at most one partition entry, the first compressed one.
    bool IgnoreFileGroups = false;
    // Selective XML indexes met on the way, primary (XML_Index_Type 2) and secondary (3); the owners keep them.
    std::vector<TSQLIndex*> PrimaryXML;
    // The pointers stay good after the reader returns because the caller releases the same object
    // into its owner's index list. ReadSelectiveXMLPaths takes an entry out of this list once its
    // primary is found.
    std::vector<TSQLIndex*> SecondaryXML;
};

namespace {

// Result positions of the index query that move with the level.
int FilterPos() {
    // Columns 0 to 23 of the query are the same at each level; the optional ones follow in a fixed
    // order. The filter comes first, so where it is selected it sits right behind ind.index_id at
    // 23.
    return 24;
}
int CompressionPos() {
    return 25;
}
int PartNoPos() {
    return 26;
}
int SystemNamedPos(TSQLServerVersion V) {
    // is_system_named is selected after the optional filter and storage columns, so it slides with
    // them. With neither it is column 24, with the filter alone 25, and with filter, compression
    // and partition number 27. A column added before it in the query has to be counted here too.
    return V == sv9 ? 24 : V == svAZ ? 25 : 27;
}

// Without a schema the group is a null string, so callers can pass what SQLSchemaOf gave them
// unchecked.
QString DefaultFileGroupOf(const TSQLSvrBaseSchema* Schema) {
    return Schema ? Schema->FDefaultFileGroup : QString();
}

bool IsMemoryTable(TSQLServerVersion V, const TBaseObject* Owner) {
    // The level is tested first; after that a view, or a table of a class without IsMemoryOpt,
    // fails the cast and counts as disk based.
    if (!HasMemoryTables(V)) return false;
    const auto* Table = dynamic_cast<const TSQL2014Table*>(Owner);
    return Table && Table->IsMemoryOpt;
}

// The catalog files the indexes of a table type under the id of the table inside the type. The
// walk therefore compares that table's ID, not the type's, and the type list has to ascend by it.
TBaseObject* TableTypeTable(TPersistent* Item) {
    auto* Type = dynamic_cast<TSQL2008UDT*>(Item);
    return Type && Type->UDTType == utTableType ? Type->ReadTable() : nullptr;
}

} // namespace

TBaseObject* SameObject(TPersistent* Item) {
    return dynamic_cast<TBaseObject*>(Item);
}

// Merges the open query with a list in one forward pass, so rows and owners must both ascend by
// object id. With owners 10 and 30 and rows 10, 10, 20, 30, both rows of 10 are read, 20 is
// skipped as it has no owner, and 30 is read. Returns false only when the user cancels; running
// out of rows early is a normal end.
bool TSQL2005Load::WalkOwners(TBaseList& List, const TOwnerWalk& Walk,
                              const std::function<void(TBaseObject&)>& ReadRows) {
    TDbQuery* Query = Q();
    // A NULL id reads as -1, below the real ids, so such a row is skipped rather than matched.
    auto RowID = [&] { return Query->Field(0).IsNull() ? -1 : ColInt(0); };
    // Object ids start over with each kind of owner, so comparing them is only valid inside the
    // current kind. Without a test, the rest of the result counts as one kind.
    auto InKind = [&] { return !Walk.InKind || Walk.InKind(); };
    for (int I = 0; I < List.Count(); ++I) {
        // The cancel check runs on every second item, counting those that turn out to have no
        // owner.
        if (I % 2 == 0 && CancelProcess(Walk.ProgressText, Walk.CountOne ? 1 : I, 1)) return false;
        // Once the rows are used up or belong to a later kind, the remaining owners have nothing
        // to read.
        if (Query->Eof() || (Walk.Ends && Walk.Ends())) break;
        TBaseObject* Owner = Walk.Owner(List.Items(I));
        if (!Owner) continue;
        // Passes the rows of objects that are in the catalog but not in the list, for example
        // filtered ones. Left standing, they would block the owners behind them.
        while (!Query->Eof() && InKind() && RowID() < Owner->ID)
            Query->Next();
        // ReadRows has to move the query past what it read. A reader that leaves the row in place
        // would keep this loop running forever.
        while (!Query->Eof() && InKind() && RowID() == Owner->ID)
            ReadRows(*Owner);
    }
    return true;
}

TBaseList* IndexesOf(TBaseObject* Owner) {
    if (auto* Table = dynamic_cast<TBaseColumnObject*>(Owner)) return Table->Indexes();
    if (auto* View = dynamic_cast<TBaseView*>(Owner)) return View->Indexes();
    return nullptr;
}

// A level without a case of its own gets the 2014 class. Readers find out by dynamic_cast which
// fields the created object has, so a new class must stay in the same inheritance line to be
// filled.
std::unique_ptr<TSQLIndex> NewLevelIndex(TSQLServerVersion V) {
    switch (V) {
    case sv9:
        return std::make_unique<TSQL2005Index>();
    case svAZ:
        return std::make_unique<TSQLAZIndex>();
    case sv10:
        return std::make_unique<TSQL2008Index>();
    case sv11:
        return std::make_unique<TSQL2012Index>();
    case sv19:
        return std::make_unique<TSQL2019Index>();
    default:
        return std::make_unique<TSQL2014Index>();
    }
}

std::unique_ptr<TSQL2005Index> NewStatisticsIndex(TSQLServerVersion V) {
    if (V == sv9) return std::make_unique<TSQL2005Index>();
    return std::make_unique<TSQL2008Index>();
}

// Turns the column id in field 19 into a name: id 3 becomes the name of the column whose ColPos is
// 3, and stays the text "3" if no column has it. The table's columns must be loaded before. It
// reads the current row, so callers run it before they step through the column rows.
void TSQL2005Load::ReadPartitionColumn(TBaseObject* Owner, QString& PartitionCol) {
    auto* Table = dynamic_cast<TSQL2005Table*>(Owner);
    if (Q()->Field(19).IsNull() || !Table) return;
    PartitionCol = ColText(19);
    for (TPersistent* Item : *Table->Columns()) {
        auto* Col = dynamic_cast<TBaseColumn*>(Item);
        if (Col && QString::number(Col->ColPos) == PartitionCol) {
            PartitionCol = Col->ColName;
            return;
        }
    }
}

// Builds one index from the current row and the rows after it that carry the same name and object
// id. Null with Consumed false means the row was refused and the caller has to step over it; null
// with Consumed true means the rows are already passed. Stepping again in that case would lose the
// first row of the next index.
std::unique_ptr<TSQLIndex> TSQL2005Load::ReadIndexRow(TBaseObject* Owner, TSQLIndexWalk& W, bool& Consumed) {
    Trace(3118);
    Consumed = false;
    TDbQuery* Query = Q();
    const TSQLServerVersion V = ServerVersion();
    const bool TypeIsNull = Query->Field(2).IsNull();
    const int Type = ColInt(2);
    // Types 0, 1, 2 and 4 of sys.indexes (heap, clustered, nonclustered, spatial) share one path,
    // where the primary key flag alone decides the kind.
    const bool KeyType = Type == 0 || Type == 1 || Type == 2 || Type == 4;
    // At this level the query does not join sys.xml_indexes and gives empty text for its columns,
    // so an XML index could not be told primary or secondary.
    if (Type == 3 && V == svAZ) return nullptr;
    if (!WantAnyIndexesAndConstraints()) return nullptr;
    // With indexes and constraints ignored, primary keys still get through, as do rows without a
    // type.
    if (IgnoresIndexesAndConstraints() && !(TypeIsNull || (KeyType && ColBool(5)))) return nullptr;

    const int ID = ColInt(0);
    if (!TypeIsNull && (Type < 0 || Type > 7)) {
        // A kind of a newer server would otherwise be scripted as a primary key.
        const QString Name = ColText(1);
        AddAlert(QStringLiteral("Index %1 of %2 has the unknown index type %3 and is left out")
                     .arg(Name, Owner->ReadName())
                     .arg(Type),
                 esWarning, Name);
        // Passes the remaining column rows of this index as well. An unknown index of three
        // columns thus gives one alert; stepping a single row would bring the next one back here
        // and alert three times.
        while (!Query->Eof() && ColText(1) == Name && ColInt(0) == ID)
            Query->Next();
        Consumed = true;
        return nullptr;
    }

    std::unique_ptr<TSQLIndex> Index = NewLevelIndex(V);
    // Both point into the object Index owns and are null where the level's class lacks those
    // fields, hence the tests before each use.
    auto* Index2005 = dynamic_cast<TSQL2005Index*>(Index.get());
    auto* Index2008 = dynamic_cast<TSQL2008Index*>(Index.get());
    TSQLSvrBaseSchema* SQLSchema = SQLSchemaOf(*this);
    Index->ID = ID;
    Index->IndexID = ColInt(23);
    Index->WriteIndexName(
        TextOr(1, Index->IndexName(), esBad, QStringLiteral("IndexName is Null in Index ID %1").arg(ID)));
    Index->InTableView = Owner;
    // An XML index that names no other index it is built on is a primary one; one that does is
    // secondary. This first answer can still be corrected below from XML_Index_Type.
    if (KeyType)
        Index->IndexType = ColBool(5) ? itPrimary : itIndex;
    else if (Type == 3)
        Index->IndexType = Query->Field(21).IsNull() ? itPXML : itXML;
    else if (Type == 5)
        Index->IndexType = itClusterColumnStore;
    else if (Type == 6)
        Index->IndexType = itColumnStore;
    else if (Type == 7)
        Index->IndexType = itHashIndex;
    Index->IsUnique = ColBool(3);
    Index->IsClustered = Type == 1;
    Index->FillFactor = ColInt(6);
    Index->PadIndex = ColBool(7);
    Index->IgnoreDupKey = ColBool(9);
    Index->Statistic = false;

    if (IsAzureLevel(V)) {
        Index->SetIndexGroup(QStringLiteral("primary"));
    } else if (!W.IgnoreFileGroups) {
        // Field 18 is NULL if the index has no data space row, and also for the whole result when
        // the database reported no file groups and the query selects a constant NULL. Both take
        // the schema's default.
        Index->SetIndexGroup(Query->Field(18).IsNull() ? DefaultFileGroupOf(SQLSchema) : ColText(18));
        Index->DefaultFileGroup = DefaultFileGroupOf(SQLSchema);
    } else {
        Index->SetIndexGroup(QString());
    }
    // Has to follow the group assignment above, as it takes back what that set. Lock and recompute
    // settings are not read for memory-optimized tables and stay as the class sets them.
    if (IsMemoryTable(V, Owner)) {
        Index->SetIndexGroup(QString());
        Index->DefaultFileGroup.clear();
    } else {
        if (Index2005) {
            Index2005->AllowRowLocks = ColBool(16);
            Index2005->AllowPageLocks = ColBool(17);
        }
        Index->NoRecompute = ColBool(8);
    }
    Index->Disabled = ColBool(10);
    // At sv9 the query has no filter column and position 24 holds is_system_named, so an unguarded
    // read would store that flag as the filter.
    if (V >= svAZ && Index2008) Index2008->FilterDefinition = ColText(FilterPos());
    Index->IsPrimaryKey = ColBool(5);
    // Fields 28 to 34 are in the result only at levels with memory tables, and 35 only at sv19.
    // The numbers repeat the order in which FetchIndexesAndConstraints appends them.
    if (HasMemoryTables(V)) {
        Index->Bucket_count = ColInt(28);
        Index->XML_Index_Type = ColInt(29);
        // The catalog's own type code overrules the choice made from field 21: code 0 is a primary
        // XML index.
        if (Index->IndexType == itXML && Index->XML_Index_Type == 0) Index->IndexType = itPXML;
        Index->XML_Path_ID = ColInt(30);
        Index->XML_URI = ColText(31);
        Index->XML_NS_Prefix = ColText(32);
        Index->XML_Second_ID = ColInt(33);
        Index->XML_Second_Name = ColText(34);
        // Selective XML indexes are only noted here. Their paths need a query of their own, which
        // cannot be opened while this result is being read.
        if (Index->XML_Index_Type == 2) W.PrimaryXML.push_back(Index.get());
        if (Index->XML_Index_Type == 3) W.SecondaryXML.push_back(Index.get());
        if (V == sv19 && Index2008) Index2008->Optimize_for_sequential_key = ColBool(35);
    }
    // Must run before the loop below, which leaves the query on the first row of the next index.
    if (Index2005) ReadPartitionColumn(Owner, Index2005->PartitionCol);

    auto* OwnerTable = dynamic_cast<TBaseTable*>(Owner);
    if (Index2005 && OwnerTable && (Index->IndexType == itPXML || Index->IndexType == itXML)) {
        // Finds the name of the primary XML index by its index id. Only indexes already added to
        // the table can be found, which works because rows come in index id order and a primary
        // exists before its secondaries. The search runs from the end, where the latest were
        // added.
        if (!Query->Field(21).IsNull() && ColInt(21) > 0) {
            const int Primary = ColInt(21);
            TBaseList* Indexes = OwnerTable->Indexes();
            for (int I = Indexes->Count() - 1; I >= 0; --I) {
                auto* Other = Indexes->Item<TIndex>(I);
                if (Other && Other->IndexID == Primary) {
                    Index2005->XMLPrimaryIndex = Other->IndexName();
                    break;
                }
            }
        }
        if (!Query->Field(22).IsNull()) Index2005->XMLSecondaryType = ColText(22);
    }

    if (Index2005) Index2005->Included.clear();
    QString PreviousCol;
    bool Partitioned = false;
    const QString Name = Index->IndexName();
    // Name and object id together identify an index. The join with sys.partitions repeats each
    // column row per partition: columns A and B on three partitions give six rows, which become
    // two columns and three partitions.
    while (!Query->Eof() && ColText(1) == Name && ColInt(0) == ID) {
        // Partitions are taken from the rows of the first key column only (key_ordinal 1). Taking
        // them from B's rows too would list the three partitions twice.
        const bool PartitionRow = Has2008Storage(V) && Index2008 && (Query->Field(12).IsNull() ? -1 : ColInt(12)) == 1;
        bool ForceColumn = false;
        if (PartitionRow) {
            const bool Compressed = !Query->Field(CompressionPos()).IsNull() && ColInt(CompressionPos()) > 0;
            const bool FirstCompressed = W.IgnoreFileGroups && !IgnoresDataCompression() && !Partitioned && Compressed;
            // Normally each partition is recorded. With file groups ignored, one compressed
            // partition stands for the whole index, and Partitioned stops the ones after it.
            if (FirstCompressed || !W.IgnoreFileGroups) {
                auto* Partition = new TSQLTablePartition;
                Partition->Compression = static_cast<TDataCompression>(ColInt(CompressionPos()));
                Partition->Partition = ColInt(PartNoPos());
                Index2008->ReadPartitions()->Add(Partition);
            }
            if (FirstCompressed) {
                Partitioned = true;
                ForceColumn = true;
            }
        }
        const QString ColName = ColText(11);
        // The repeats of one column are adjacent because the query sorts by key ordinal and column
        // id ahead of anything that varies per partition, so comparing with the previous name is
        // enough.
        if (ForceColumn || ColName != PreviousCol) {
            PreviousCol = ColName;
            // Included columns are kept as bare names, having no sort direction or key position.
            // Their key ordinal is 0, so they arrive before the key columns.
            if (ColBool(15)) {
                if (Index2005 && !Query->Field(11).IsNull()) Index2005->Included << ColName;
            } else {
                auto* Col = new TConstraintCol;
                Col->ColName =
                    TextOr(11, Col->ColName, esBad, QStringLiteral("ColName is Null in Index Constraint %1").arg(Name));
                // This is the position in the key, not in the table: field 12 is key_ordinal,
                // whereas ColPos of a table column is compared with a column id in
                // ReadPartitionColumn.
                Col->ColPos = ColInt(12);
                Col->SortDir = ColBool(14) ? sdDesc : sdAsc;
                Index->Columns()->Add(Col);
            }
        }
        Query->Next();
    }
    Consumed = true;
    return Index;
}

// Reads one unique constraint and leaves the query behind its last row, so the caller must not
// step again. It refuses no row, hence no Consumed flag as in ReadIndexRow.
std::unique_ptr<TSQL2005Constraint> TSQL2005Load::ReadKeyConstraintRow(TBaseTable* Table, TSQLIndexWalk& W) {
    Trace(3119);
    TDbQuery* Query = Q();
    const TSQLServerVersion V = ServerVersion();
    TSQLSvrBaseSchema* SQLSchema = SQLSchemaOf(*this);
    auto Constraint = std::make_unique<TSQL2005Constraint>();
    Constraint->InTable = Table;
    Constraint->ID = ColInt(0);
    Constraint->ConstraintName = TextOr(1, Constraint->ConstraintName, esBad,
                                        QStringLiteral("ConstraintName is Null in %1").arg(Table->ReadName()));
    // ReadObject sends only rows with is_unique_constraint here. Primary keys go through
    // ReadIndexRow and become indexes of type itPrimary.
    Constraint->ConstraintType = ctUnique;
    Constraint->IsClustered = ColInt(2) == 1;
    Constraint->FillFactor = ColInt(6);
    Constraint->PadIndex = ColBool(7);
    Constraint->Disabled = ColBool(10);

    Constraint->SetConstraintGroup(QString());
    if (IsAzureLevel(V)) {
        Constraint->SetConstraintGroup(QStringLiteral("primary"));
    } else if (!Query->Field(18).IsNull()) {
        Constraint->SetConstraintGroup(ColText(18));
        Constraint->DefaultFileGroup = DefaultFileGroupOf(SQLSchema);
    } else if (!W.IgnoreFileGroups) {
        Constraint->SetConstraintGroup(DefaultFileGroupOf(SQLSchema));
    }
    // Comes after the group was chosen because it clears that choice. The lock flags are set to
    // false outright, where ReadIndexRow leaves them as they were built.
    if (IsMemoryTable(V, Table)) {
        Constraint->SetConstraintGroup(QString());
        Constraint->DefaultFileGroup.clear();
        Constraint->AllowRowLocks = false;
        Constraint->AllowPageLocks = false;
    } else {
        Constraint->NoRecompute = ColBool(8);
        Constraint->AllowRowLocks = ColBool(16);
        Constraint->AllowPageLocks = ColBool(17);
    }
    Constraint->IgnoreDupKey = ColBool(9);
    // Tells a name the server made up from one the user gave. The position depends on the level,
    // see SystemNamedPos.
    Constraint->SystemGeneratedName = ColBool(SystemNamedPos(V));
    ReadPartitionColumn(Table, Constraint->PartitionCol);

    QString PreviousCol;
    const QString Name = Constraint->ConstraintName;
    const int ID = Constraint->ID;
    // Partitions are not kept for constraints. Their repeated rows are still walked, and the name
    // comparison drops them.
    while (!Query->Eof() && ColText(1) == Name && ColInt(0) == ID) {
        const QString ColName = ColText(11);
        if (ColName != PreviousCol) {
            PreviousCol = ColName;
            auto* Col = new TConstraintCol;
            Col->ColName = TextOr(11, Col->ColName, esBad, QStringLiteral("ColName is Null in "));
            Col->ColPos = ColInt(12);
            Col->SortDir = ColBool(14) ? sdDesc : sdAsc;
            Constraint->Columns()->Add(Col);
        }
        Query->Next();
    }
    return Constraint;
}

// Opens a second query in place of the index query, so it may run only after the three walks are
// done. It first fills the primaries from the catalog and then copies from them to the
// secondaries; the second step depends on the first.
void TSQL2005Load::ReadSelectiveXMLPaths(TSQLIndexWalk& W) {
    TDbQuery* Query = OpenQ(
        {QStringLiteral("Select xmlp.object_id, xmlp.index_id"), QStringLiteral(",xmlp.path_id"),
         QStringLiteral(",xmlp.path"), QStringLiteral(",xmlp.name"), QStringLiteral(",xmlp.path_type"),
         QStringLiteral(",xmlp.xquery_type_description"), QStringLiteral(",xmlp.xquery_max_length"),
         QStringLiteral(",typ.name"), QStringLiteral(",xmlp.max_length"), QStringLiteral(",xmlp.precision"),
         QStringLiteral(",xmlp.scale"), QStringLiteral(",xmlp.collation_name"), QStringLiteral(",xmlp.is_node"),
         QStringLiteral(",xmlp.is_singleton"), QStringLiteral("From sys.selective_xml_index_paths xmlp WITH (NOLOCK)"),
         QStringLiteral("Left Join sys.types typ WITH (NOLOCK)"),
         QStringLiteral("On xmlp.user_type_id = typ.user_type_id"),
         QStringLiteral("Order By xmlp.object_id, xmlp.index_id, xmlp.path_id")});
    // The walk noted the primaries in the order of object id and index id, which is also this
    // query's order, so a single forward pass pairs them.
    for (TSQLIndex* Index : W.PrimaryXML) {
        while (!Query->Eof() && ColInt(0) < Index->ID)
            Query->Next();
        while (!Query->Eof() && ColInt(0) == Index->ID && ColInt(1) == Index->IndexID) {
            auto* Path = new TSQLXMLPath;
            Path->PathID = ColInt(2);
            Path->Path = ColText(3);
            Path->PathName = ColText(4);
            Path->PathType = ColInt(5);
            Path->XQ_TypeDesc = ColText(6);
            Path->XQ_MaxLen = ColInt(7);
            Path->DataType = ColText(8);
            Path->MaxLen = ColInt(9);
            Path->Precision = ColInt(10);
            Path->Scale = ColInt(11);
            Path->Collation = ColText(12);
            Path->IsNode = ColBool(13);
            Path->IsSingleton = ColBool(14);
            Index->FXMLPaths->Add(Path);
            Query->Next();
        }
    }
    // A secondary index takes a copy of the one path of its primary that it covers.
    try {
        for (TSQLIndex* Primary : W.PrimaryXML) {
            if (W.SecondaryXML.empty()) break;
            for (auto It = W.SecondaryXML.begin(); It != W.SecondaryXML.end();) {
                TSQLIndex* Secondary = *It;
                // A secondary belongs to the primary of the same table whose index id it names.
                // Both parts are needed, since index ids repeat from table to table.
                if (Secondary->ID != Primary->ID || Secondary->XML_Second_ID != Primary->IndexID) {
                    ++It;
                    continue;
                }
                for (TPersistent* Item : *Primary->FXMLPaths) {
                    auto* Path = dynamic_cast<TSQLXMLPath*>(Item);
                    // A primary with paths 1, 2 and 3 and a secondary with XML_Path_ID 2 give the
                    // secondary a copy of path 2. It is a copy so that the two indexes do not hold
                    // the same object in their lists.
                    if (!Path || Path->PathID != Secondary->XML_Path_ID) continue;
                    auto* Copy = new TSQLXMLPath;
                    Copy->Assign(Path);
                    Secondary->FXMLPaths->Add(Copy);
                    break;
                }
                // The entry goes even if no path matched, as no other primary can fit it. erase
                // returns the next entry, so It must not be advanced as well.
                It = W.SecondaryXML.erase(It);
            }
        }
    } catch (const EZelvoError& E) {
        // A secondary index its primary's path cannot be copied to loads without one.
        LogSkipped("copying the selective XML paths", E);
    }
}

// Returns false without a connection or schema, on cancel and on an exception. Indexes added up to
// that point remain in the schema.
bool TSQL2005Load::FetchIndexesAndConstraints() {
    Trace(3120);
    if (!PhysicalConnect) return false;
    TSQLSvrBaseSchema* SQLSchema = SQLSchemaOf(*this);
    if (!SQLSchema) return false;
    bool Result = true;
    TSQLIndexWalk W;
    try {
        W.IgnoreFileGroups = IgnoresFileGroups();
        const TSQLServerVersion V = ServerVersion();
        const bool System = LoadSystemDatabases();
        // Table types join the query only if the level has them and the database was counted to
        // hold some. FTotalUTT and FTotalFileGroups must therefore be set before this runs.
        const bool WithTypes = V >= svAZ && FTotalUTT >= 1;
        const bool Groups = FTotalFileGroups >= 1;
        const bool NotAZ = V != svAZ;
        const bool Storage = Has2008Storage(V);
        const bool Memory = HasMemoryTables(V);
        QString Types = WithTypes ? QStringLiteral("N'U',N'V',N'T',N'TT'") : QStringLiteral("N'U',N'V',N'T'");
        if (System) Types += QStringLiteral(",'S'");

        QStringList L;
        // The readers address columns by number, so this order is fixed. Where a source is absent,
        // constants such as null or '' hold the place and keep ind.index_id at 23. Inserting a
        // column means renumbering the reads in both row readers.
        L << QStringLiteral("Select ind.object_id, ind.name, ind.type, ind.is_unique,")
          << QStringLiteral("ind.is_unique_constraint, ind.is_primary_key, ind.fill_factor, ind.is_padded,")
          << QStringLiteral("stat.no_recompute, ind.ignore_dup_key, ind.is_disabled,")
          << QStringLiteral("col.name as colname, icol.key_ordinal, icol.partition_ordinal,")
          << QStringLiteral("icol.is_descending_key, icol.is_included_column,")
          << QStringLiteral("ind.allow_row_locks, ind.allow_page_locks,")
          << (Groups ? QStringLiteral("dspace.name as filegroup, iicol.column_id as partitioncol,")
                     : QStringLiteral("null as filegroup, null as partitioncol,"))
          << (WithTypes ? QStringLiteral("Case When obj.type in (N'U', N'S') Then 0 When obj.type = N'V' Then 1 Else 2 "
                                         "End as objecttype,")
                        : QStringLiteral("Case When obj.type in (N'U', N'S') Then 0 Else 1 End as objecttype,"))
          << (NotAZ ? QStringLiteral("xml.using_xml_index_id, xml.secondary_type_desc, ind.index_id")
                    : QStringLiteral("'' as using_xml_index_id, '' as secondary_type_desc, ind.index_id"));
        // From here on columns are optional: the filter at 24, compression and partition at 25 and
        // 26, then is_system_named, and the memory level's seven at 28 to 34.
        if (V >= svAZ) L << QStringLiteral(", ind.filter_definition");
        if (Storage)
            L << QStringLiteral(", pa.data_compression") << QStringLiteral(", pa.partition_number AS DC_PartNo");
        L << QStringLiteral(", kc.is_system_named");
        if (Memory)
            L << QStringLiteral(", hind.bucket_count") << QStringLiteral(", xml.xml_index_type")
              << QStringLiteral(", xml.path_id") << QStringLiteral(", xmlns.uri") << QStringLiteral(", xmlns.prefix")
              << QStringLiteral(", xml2.index_id as SecXMLID") << QStringLiteral(", xml2.name as SecXMLName");
        if (V == sv19) L << QStringLiteral(", optimize_for_sequential_key");
        L << QStringLiteral("From sys.indexes ind WITH (NOLOCK)")
          << (System ? QStringLiteral("Inner Join sys.all_objects obj WITH (NOLOCK)")
                     : QStringLiteral("Inner Join sys.objects obj WITH (NOLOCK)"))
          << QStringLiteral("On ind.object_id = obj.object_id")
          << QStringLiteral("Left Join sys.stats stat WITH (NOLOCK)")
          << QStringLiteral("On ind.object_id = stat.object_id And ind.index_id = stat.stats_id")
          << QStringLiteral("Inner Join sys.index_columns icol WITH (NOLOCK)")
          << QStringLiteral("On ind.object_id = icol.object_id And ind.index_id = icol.index_id")
          << (System ? QStringLiteral("Inner Join sys.all_columns col WITH (NOLOCK)")
                     : QStringLiteral("Inner Join sys.columns col WITH (NOLOCK)"))
          << QStringLiteral("On icol.object_id = col.object_id And icol.column_id = col.column_id");
        if (NotAZ)
            L << QStringLiteral("Left Join sys.xml_indexes xml WITH (NOLOCK)")
              << QStringLiteral("On ind.object_id = xml.object_id And ind.index_id = xml.index_id");
        // The second join on sys.index_columns puts the partitioning column on every row of the
        // index. It is needed because that column's own row is dropped in the WHERE part when it
        // is not a key column.
        if (FTotalFileGroups > 0)
            L << QStringLiteral("Left Join sys.data_spaces as dspace WITH (NOLOCK)")
              << QStringLiteral("On ind.data_space_id = dspace.data_space_id")
              << QStringLiteral("Left Join sys.index_columns iicol WITH (NOLOCK)")
              << QStringLiteral("On ind.object_id = iicol.object_id And ind.index_id = iicol.index_id")
              << QStringLiteral("And iicol.partition_ordinal != 0");
        // Multiplies the rows: an index of two columns on four partitions comes back as eight.
        // ReadIndexRow folds them together again.
        if (Storage)
            L << QStringLiteral("Left Join sys.partitions pa WITH (NOLOCK)")
              << QStringLiteral("ON pa.object_id=obj.object_id AND pa.index_id = ind.index_id");
        L << QStringLiteral("Left Join sys.key_constraints kc WITH (NOLOCK)")
          << QStringLiteral("On ind.object_id = kc.parent_object_id and [ind].[index_id] = [kc].[unique_index_id]");
        if (Memory)
            L << QStringLiteral("Left Join sys.hash_indexes hind WITH (NOLOCK)")
              << QStringLiteral("ON ind.object_id=hind.object_id")
              << QStringLiteral("Left Join sys.selective_xml_index_namespaces xmlns WITH (NOLOCK)")
              << QStringLiteral("ON ind.object_id=xmlns.object_id And ind.index_id = xmlns.index_id")
              << QStringLiteral("Left Join sys.xml_indexes xml2 WITH (NOLOCK)")
              << QStringLiteral("ON xml.object_id=xml2.object_id And xml.using_xml_index_id = xml2.index_id");
        L << QStringLiteral("WHERE obj.type in (") + Types + u')';
        // Spatial indexes are left out of this result from this level up.
        if (V >= svAZ) L << QStringLiteral("AND ind.type <> 4");
        // The objects behind table types are exempt from the test for shipped objects. The sort
        // order carries the whole load: object type separates the three walks, object id drives
        // the merge, index id puts primaries before secondaries, and the key ordinal gives the
        // column order.
        L << QStringLiteral("AND ind.is_hypothetical = 0")
          << QStringLiteral("AND Not (icol.key_ordinal = 0 and icol.partition_ordinal = 1)")
          << (WithTypes ? QStringLiteral("And CAST(Case When obj.is_ms_shipped = 1 And obj.type != N'TT' Then 1")
                        : QStringLiteral("And CAST(Case When obj.is_ms_shipped = 1 Then 1"))
          << QStringLiteral("Else 0 end AS bit) = 0")
          << (NotAZ ? QStringLiteral("Order By objecttype, ind.object_id, ind.index_id, icol.key_ordinal, "
                                     "icol.index_column_id, xml.using_xml_index_id")
                    : QStringLiteral("Order By objecttype, ind.object_id, ind.index_id, icol.key_ordinal, "
                                     "icol.index_column_id"));
        TDbQuery* Query = OpenQ(L);

        // One index or key constraint of the owner from the current row on.
        auto ReadObject = [&](TBaseObject& Owner, TBaseTable* Table) {
            // Only tables keep unique constraints in a list of their own. The view walk passes no
            // table, so there every row becomes an index.
            if (Table && ColBool(4)) {
                Table->Constraints()->Add(ReadKeyConstraintRow(Table, W).release());
                return;
            }
            // Each way out of this reader moves the query by at least one row, as WalkOwners
            // needs. The step below is for rows ReadIndexRow refused without reading on.
            bool Consumed = false;
            if (std::unique_ptr<TSQLIndex> Index = ReadIndexRow(&Owner, W, Consumed))
                IndexesOf(&Owner)->Add(Index.release());
            else if (!Consumed)
                Query->Next();
        };
        // Kind is captured by value because the returned test outlives the call that made it; a
        // reference to the parameter would dangle.
        auto KindIs = [&](int Kind) { return [&, Kind] { return ColInt(20) == Kind; }; };
        auto KindAbove = [&](int Kind) { return [&, Kind] { return ColInt(20) > Kind; }; };
        // Drops the rows a finished walk left over, such as those of tables missing from the list.
        // If they stayed current, the next walk would find them outside its kind and pass all its
        // owners without reading.
        auto SkipKindsBelow = [&](int Kind) {
            while (!Query->Eof() && ColInt(20) < Kind)
                Query->Next();
        };
        const QString Progress = QStringLiteral("Loading Indexes && Constraints");
        TOwnerWalk Tables{Progress, false, SameObject, KindIs(0), KindAbove(0)};
        Result = WalkOwners(*SQLSchema->Tables(), Tables,
                            [&](TBaseObject& Owner) { ReadObject(Owner, dynamic_cast<TBaseTable*>(&Owner)); });
        if (Result) {
            SkipKindsBelow(1);
            TOwnerWalk Views{Progress, true, SameObject, KindIs(1), KindAbove(1)};
            Result = WalkOwners(*SQLSchema->Views(), Views, [&](TBaseObject& Owner) { ReadObject(Owner, nullptr); });
        }
        if (Result) {
            SkipKindsBelow(2);
            // Table types are the last kind, so no test for the kind is needed. If the query left
            // them out, the skip above has reached the end and this walk stops at once.
            TOwnerWalk Types{Progress, true, TableTypeTable, nullptr, nullptr};
            Result = WalkOwners(*SQLSchema->UDTs(), Types,
                                [&](TBaseObject& Owner) { ReadObject(Owner, static_cast<TBaseTable*>(&Owner)); });
        }
        // Needs the complete lists of selective indexes, and replaces the index query's result.
        if (Result && !W.PrimaryXML.empty() && Memory) ReadSelectiveXMLPaths(W);
    } catch (const std::exception& E) {
        // Anything thrown by the query or a reader ends the load of this family with an alert
        // instead of reaching the caller.
        AddAlert(ExceptionText(E), esBad, QStringLiteral("Indexes, Constraints"));
        Result = false;
    }
    // Outside the try block, so that the query is closed after a cancel or a caught exception too.
    Q()->Close();
    return Result;
}
