// Full-text indexes of tables and indexed views, with their columns read on a second query.

#include "sqlserver/load/sql2005_levels.h"
#include "sqlserver/load/sql2005_load.h"

#include "connect/load_support.h"
#include "platform/dac/db_query.h"
#include "schema/sqlserver/sqlserver_code.h"
#include "schema/sqlserver/sqlserver_index.h"
#include "schema/sqlserver/sqlserver_schema.h"

#include <memory>
#include <stdexcept>

namespace {

// Stoplists and full-text filegroups: sv10, sv11 and later, not Azure v12.
bool HasFullTextStoplists(TSQLServerVersion V) {
    // The range starts at sv11 and sv10 is named separately, so enumerators lying between the two
    // are excluded. A plain V >= sv10 would let them in.
    return V == sv10 || V >= sv11;
}
// Search property lists and statistical semantics.
bool HasFullTextSemantics(TSQLServerVersion V) {
    // Each version accepted here also passes HasFullTextStoplists. The field positions and the
    // nested join in the queries below rely on that.
    return V >= sv11;
}

// The class must keep pace with the two version tests above, because FetchFullTextIndexesByID
// downcasts on their results: stoplist versions need at least the 2008 class and semantics
// versions the 2012 class. svAZ12 gets the 2008 class although its stoplist fields are not
// queried.
std::unique_ptr<TSQLFullTextIndex> NewFullTextIndex(TSQLServerVersion V) {
    if (V >= sv11) return std::make_unique<TSQL2012FullTextIndex>();
    if (V == sv10 || V == svAZ12) return std::make_unique<TSQL2008FullTextIndex>();
    return std::make_unique<TSQLFullTextIndex>();
}

// sys.all_objects also lists system objects while sys.objects does not. As this is an inner join,
// the choice decides whether full-text indexes on system objects are returned. The alias obj is
// needed by the objecttype expression.
QString ObjectsView(bool System) {
    return System ? QStringLiteral("Inner Join sys.all_objects obj WITH (NOLOCK)")
                  : QStringLiteral("Inner Join sys.objects obj WITH (NOLOCK)");
}

} // namespace

bool TSQL2005Load::FetchFullTextIndexes() {
    return FetchFullTextIndexesByID();
}

// Reads the columns of one index on the second query, leaving the main query on its current row.
// Index->Catalog must already be set, because each column copies it.
void TSQL2005Load::FetchFullTextColumns(TDbQuery& Columns, TSQLFullTextIndex* Index, int ObjectID) {
    Trace(3133);
    const TSQLServerVersion V = ServerVersion();
    // The same query object serves one index after another, so the previous result is closed and
    // the old text cleared before new lines are added.
    Columns.Close();
    QStringList& L = Columns.SQL();
    L.clear();
    L << QStringLiteral("Select fti.object_id, col.name,") << QStringLiteral("tcol.name as typecol, icols.language_id");
    // The optional fields go last, which keeps 0 to 3 the same for each version. objecttype takes
    // 4 and statistical_semantics 5.
    if (HasFullTextStoplists(V)) L << QStringLiteral(", Case When obj.type = N'U' Then 0 Else 1 End as objecttype");
    if (HasFullTextSemantics(V)) L << QStringLiteral(", icols.statistical_semantics");
    // The type column is joined with a left join, so an indexed column without one is still
    // returned, with a NULL typecol.
    L << QStringLiteral("From sys.fulltext_indexes fti WITH (NOLOCK)")
      << QStringLiteral("Inner Join sys.fulltext_index_columns icols WITH (NOLOCK)")
      << QStringLiteral("On fti.object_id = icols.object_id")
      << QStringLiteral("Inner Join sys.columns col WITH (NOLOCK)")
      << QStringLiteral("On icols.object_id = col.object_id And icols.column_id = col.column_id")
      << QStringLiteral("Left Join sys.columns tcol WITH (NOLOCK)")
      << QStringLiteral("On icols.object_id = tcol.object_id And icols.type_column_id = tcol.column_id");
    // obj is joined just for objecttype, so versions that do not select that field do without the
    // join.
    if (HasFullTextStoplists(V))
        L << ObjectsView(LoadSystemDatabases()) << QStringLiteral("On fti.object_id = obj.object_id")
          << QStringLiteral("WHERE fti.object_id = ") + QString::number(ObjectID)
          << QStringLiteral("Order By objecttype");
    else
        L << QStringLiteral("WHERE fti.object_id = ") + QString::number(ObjectID);
    Columns.Open();
    for (; !Columns.Eof(); Columns.Next()) {
        auto* Col = new TSQLFullTextColumn;
        Col->FullTextIndex = Index;
        Col->ColName =
            NullCheck(Columns.Field(1).AsVariant(), Col->ColName, esBad, QStringLiteral("ColName is Null in "))
                .toString();
        Col->Catalog = Index->Catalog;
        if (!Columns.Field(2).IsNull()) Col->TypeCol = Columns.Field(2).AsString();
        Col->Language = Columns.Field(3).AsInteger();
        // Position 5 holds because a version with semantics also selects objecttype at 4.
        if (HasFullTextSemantics(V)) Col->Semantics = Columns.Field(5).AsInteger() != 0;
        Index->FullTextColumns()->Add(Col);
    }
    Columns.Close();
}

// Tables and views must be loaded first, since each row is attached to an owner found by object
// id. One pass over the main query creates the indexes, and for each of them the columns are
// fetched before moving to the next row.
bool TSQL2005Load::FetchFullTextIndexesByID() {
    Trace(3134);
    if (!PhysicalConnect) return false;
    TSQLSvrBaseSchema* SQLSchema = SQLSchemaOf(*this);
    if (!SQLSchema) return false;
    bool Result = true;
    // Created when the first index needs it, then reused, so a database without full-text indexes
    // opens no second query.
    std::unique_ptr<TDbQuery> Columns;
    try {
        const TSQLServerVersion V = ServerVersion();
        const bool Stoplists = HasFullTextStoplists(V);
        const bool Semantics = HasFullTextSemantics(V);
        QStringList L{QStringLiteral("Select fti.object_id, ftc.name as catalog,"),
                      QStringLiteral("si.name as indexname, fti.is_enabled,"),
                      QStringLiteral("fti.change_tracking_state")};
        // These take fields 5 to 9: stoplist name, object type, filegroup, default flag and
        // stoplist id. The search property list name then falls at 10.
        if (Stoplists)
            L << QStringLiteral(", fts.name as stoplistname, Case When obj.type = N'U' Then 0 Else 1 End as objecttype")
              << QStringLiteral(
                     ", dspace.name as filegroup, dspace.is_default as is_default_fg, fti.stoplist_id as sid");
        if (Semantics) L << QStringLiteral(", rsl.name as search_property_list_name");
        L << QStringLiteral("From sys.fulltext_indexes fti WITH (NOLOCK)")
          << QStringLiteral("Inner Join sys.fulltext_catalogs ftc WITH (NOLOCK)")
          << QStringLiteral("On fti.fulltext_catalog_id = ftc.fulltext_catalog_id")
          << QStringLiteral("Inner Join sys.indexes si WITH (NOLOCK)")
          << QStringLiteral("On fti.object_id = si.object_id And fti.unique_index_id = si.index_id");
        // Stoplist and filegroup use left joins, so an index lacking either is still listed with
        // NULL names.
        if (Stoplists) {
            L << QStringLiteral("Left Join sys.fulltext_stoplists fts WITH (NOLOCK)")
              << QStringLiteral("On fti.stoplist_id = fts.stoplist_id") << ObjectsView(LoadSystemDatabases())
              << QStringLiteral("On fti.object_id = obj.object_id")
              << QStringLiteral("Left Join sys.data_spaces as dspace WITH (NOLOCK)")
              << QStringLiteral("On fti.data_space_id = dspace.data_space_id");
            if (Semantics)
                L << QStringLiteral("Left Join sys.registered_search_property_lists rsl WITH (NOLOCK)")
                  << QStringLiteral("On rsl.property_list_id = fti.property_list_id");
            // User tables have objecttype 0 and other objects 1, so indexes on tables come before
            // those on views.
            L << QStringLiteral("Order By objecttype, fti.object_id");
        } else {
            L << QStringLiteral("Order By fti.object_id");
        }
        TDbQuery* Query = OpenQ(L);
        for (int I = 0; !Query->Eof(); ++I, Query->Next()) {
            // Cancelling is checked on rows 0, 2, 4 and so on. Indexes already read stay in the
            // schema, but the result is false.
            if (I % 2 == 0 && CancelProcess(QStringLiteral("Loading Full-Text Indexes"), I, 1)) {
                Result = false;
                break;
            }
            const int ID = ColInt(0);
            TPersistent* Owner = SQLSchema->Tables()->GetByID(ID);
            if (!Owner) Owner = SQLSchema->Views()->GetByID(ID);
            auto* Table = dynamic_cast<TBaseTable*>(Owner);
            auto* View = dynamic_cast<TSQLView*>(Owner);
            // The owner may not be among the loaded objects; its row is then skipped, and the loop
            // header still advances the query.
            if (!Table && !View) continue;
            // The owner takes the index before it is filled, and Index goes on pointing to it. A
            // table collects indexes in a list, while a view is handed a single one.
            std::unique_ptr<TSQLFullTextIndex> Made = NewFullTextIndex(V);
            TSQLFullTextIndex* Index = Made.get();
            if (Table)
                Table->FullTextIndexes()->Add(Made.release());
            else
                View->WriteFullTextIndex(Made.release());
            // Read before the other fields because the messages below name the catalog and the
            // columns copy it.
            Index->Catalog = TextOr(1, QString(), esBad, QStringLiteral("Catalog Name is Null for Catalog"));
            Index->UniqueIndex =
                TextOr(2, QString(), esBad,
                       QStringLiteral("Catalog Unique Index is Null for Catalog Name %1").arg(Index->Catalog));
            Index->Active = BoolOr(3, false, esBad,
                                   QStringLiteral("Catalog Active is Null for Catalog Name %1").arg(Index->Catalog));
            // M means manual and A automatic tracking; other states count as off. A NULL leaves
            // the constructor's value.
            if (!Query->Field(4).IsNull()) {
                const QString State = ColText(4);
                Index->TrackChanges = State == u"M" ? tcManual : State == u"A" ? tcAuto : tcOff;
            }
            if (Stoplists) {
                auto* Index2008 = static_cast<TSQL2008FullTextIndex*>(Index);
                Index2008->Stoplist = ColText(5);
                Index2008->FDefaultFileGroup = SQLSchema->FDefaultFileGroup;
                Index2008->WriteFileGroup(ColText(7));
                // Decided by the stoplist id and not by the joined name: an id without a matching
                // stoplist row gives an empty name but does not set StopListOff.
                Index2008->StopListOff = Query->Field(9).IsNull();
            }
            if (Semantics) static_cast<TSQL2012FullTextIndex*>(Index)->SearchPropertyList = ColText(10);
            if (!Columns) Columns = NewQuery();
            if (!Columns) throw std::runtime_error("No second query for the full-text columns");
            // Comes last because the column reader needs the finished Catalog value.
            FetchFullTextColumns(*Columns, Index, Table ? Table->ID : View->ID);
        }
    } catch (const std::exception& E) {
        AddAlert(ExceptionText(E), esBad, QStringLiteral("Full Text Indexes"));
        Result = false;
    }
    // Reached after success, cancel and exception alike, so the main query does not stay open.
    Q()->Close();
    return Result;
}
