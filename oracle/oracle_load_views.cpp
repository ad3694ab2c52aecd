/*
 * Reads the views, and then their columns, from the Oracle catalog into the schema object. Both
 * passes build a query as lines of text, walk its rows through a TOracleRead that addresses fields
 * by position, and give up when RowProgress returns true. LoadViews files each view in the
 * schema's Views list, and LoadViewColumns looks its rows up there by owner and name, so the views
 * have to be loaded first. An exception that ends a pass goes to FamilyFailed, whose answer
 * becomes the result.
 */
#include "oracle/oracle_load.h"

#include "core/base/errors.h"
#include "core/model/base_list.h"
#include "oracle/oracle_physical_connect.h"
#include "platform/dac/db_query.h"
#include "schema/oracle/oracle_code.h"
#include "schema/oracle/oracle_column.h"
#include "schema/oracle/oracle_schema.h"

namespace {

const QString KViews = QStringLiteral("Loading Views");
const QString KViewColumns = QStringLiteral("Loading View Columns");

// LoadViews reads these fields by index, so their order is fixed: view_name is 0, last_ddl_time 2,
// read_only 8, status 10 and comments 11. A field put in the middle shifts all the later ones.
QStringList ViewQuery(TOracleVersion V, const QString& Filter) {
    QStringList L{QStringLiteral("Select vws.view_name, vws.owner, objs.last_ddl_time,"),
                  QStringLiteral("vws.text, vws.oid_text, vws.view_type_owner, vws.view_type,"),
                  QStringLiteral("vws.superview_name,")};
    // The two nulls hold places 8 and 9 on older servers, so status and comments keep their
    // indexes in both forms.
    L << (V < svo11i ? QStringLiteral("null as read_only, null as editioning_view,")
                     : QStringLiteral("vws.read_only, vws.editioning_view, "));
    // The left join keeps a view without a comment; its comments field is then null.
    L << QStringLiteral("objs.status, com.comments") << QStringLiteral("From sys.all_views vws")
      << QStringLiteral("Inner Join sys.all_objects objs") << QStringLiteral("On vws.owner = objs.owner")
      << QStringLiteral("And vws.view_name = objs.object_name") << QStringLiteral("Left Join all_tab_comments com")
      << QStringLiteral("On vws.owner = com.owner") << QStringLiteral("And vws.view_name = com.table_name")
      << QStringLiteral("And com.table_type = 'VIEW'") << QStringLiteral("Where objs.object_type = 'VIEW'");
    // A WHERE clause already stands before this, so the filter must begin with AND; LoadViews
    // hands that prefix to ObjFilter.
    if (!Filter.isEmpty()) L << Filter;
    L << QStringLiteral("Order By vws.view_name, vws.owner");
    return L;
}

QStringList ViewColumnQuery(const QString& Filter) {
    QStringList L{
        QStringLiteral("SELECT vcols.owner, vcols.table_name, vcols.column_name, vcols.column_id, vcols.hidden_column"),
        QStringLiteral("FROM sys.all_tab_cols vcols")};
    // No WHERE has been written yet, so unlike in ViewQuery a filter has to bring its own.
    if (!Filter.isEmpty()) L << Filter;
    L << QStringLiteral("ORDER BY vcols.owner, vcols.table_name, vcols.column_id");
    return L;
}

} // namespace

bool TOracleLoad::LoadViews() {
    // A family that is not to be loaded counts as success, with nothing added.
    if (PhysicalConnect->IsStopLoad(QStringLiteral("View"))) return true;
    try {
        TOracleSchema* S = OracleSchema();
        TDbQuery& Q = OpenCatalog(ViewQuery(
            PhysicalConnect->ServerVersion(),
            ObjFilter(QStringLiteral("vws.view_name"), QStringLiteral("vws.owner"), QStringLiteral(" AND "))));
        const TOracleRead R{*this, Q};
        int Row = 0;
        int Total = 1000;
        for (; !Q.Eof(); Q.Next()) {
            if (RowProgress(KViews, ++Row, Total, true)) return false;
            // advanced-queuing views come with their queues
            if (R.Str(0).left(3).compare(QLatin1String("AQ$"), Qt::CaseInsensitive) == 0) continue;
            const QString Name = R.Name(0, QStringLiteral("View name is null"));
            const QString Owner = R.Name(1, QStringLiteral("View owner is null"));
            // A view that shares its owner and name with a loaded queue is left out, so the queues
            // must be in the schema before this runs.
            if (S->Queues()->GetDict(Owner + u'.' + Name)) continue;
            auto View = std::make_unique<TOracleView>();
            View->UseOraName = true;
            View->WriteName(Name);
            View->WriteOwner(Owner);
            View->ID = View->OraID();
            if (!R.IsNull(2)) {
                // The inner try limits the damage of a bad time to this one field; an exception
                // anywhere else in the loop ends the whole load.
                try {
                    View->Modified = Q.Field(2).AsDateTime();
                } catch (const std::exception& E) {
                    // an unreadable time leaves the default
                    LogSkipped("reading a view's time", E);
                }
            }
            View->Definition = R.Str(3, QStringLiteral("View definition is null"));
            View->OIDText = R.Str(4);
            View->TypeOwner = R.Name(5);
            View->TypeName = R.Name(6);
            View->Superview = R.Str(7);
            View->IsReadOnly = R.Is(8, "Y");
            View->Valid = R.Is(10, "VALID", true);
            View->HasExtDef = true;
            if (!R.IsNull(11))
                AddProperty(View->Properties(), Name, Owner, QStringLiteral("View"), QStringLiteral("View"), QString(),
                            R.Str(11));
            // The key is taken before release() empties the pointer. Written as two arguments of
            // one call, the order of the two would not be fixed.
            const QString Key = View->DisplayName();
            S->Views()->AddDict(Key, View.release());
        }
        return !CancelProcess(KViews, 100, 100);
    } catch (const std::exception& E) {
        return FamilyFailed(E, QStringLiteral("Load Views"));
    }
}

bool TOracleLoad::LoadViewColumns() {
    TOracleSchema* S = OracleSchema();
    if (S->Views()->Count() == 0) return true;
    try {
        TDbQuery& Q =
            OpenCatalog(ViewColumnQuery(ColFilter(QStringLiteral("vcols.column_name"), QStringLiteral("vcols.owner"))));
        const TOracleRead R{*this, Q};
        int Row = 0;
        int Total = 500;
        for (; !Q.Eof(); Q.Next()) {
            if (RowProgress(KViewColumns, ++Row, Total, false)) return false;
            // Field 4 is hidden_column; hidden columns are not added.
            if (!R.Is(4, "NO", true)) continue;
            const QString Owner = R.Name(0, QStringLiteral("View col owner  is null"));
            const QString Name = R.Name(1, QStringLiteral("View view name is null"));
            auto* View = dynamic_cast<TOracleView*>(S->Views()->GetDict(Owner + u'.' + Name));
            // The catalog view lists table columns too, and those find no view here.
            if (!View) continue;
            auto* Column = new TOracleColumn;
            Column->ColName = R.Str(2, QStringLiteral("View col name is null"));
            // Rows arrive sorted by column_id within a view, so the list keeps the order of the
            // view's columns.
            View->Columns()->Add(Column);
        }
        return !CancelProcess(KViewColumns, 100, 100);
    } catch (const std::exception& E) {
        return FamilyFailed(E, QStringLiteral("View Columns"));
    }
}
