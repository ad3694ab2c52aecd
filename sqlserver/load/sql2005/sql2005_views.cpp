// Views and, for a data compare, their columns.

#include "sqlserver/load/sql2005/sql2005_columns.h"
#include "sqlserver/load/sql2005_levels.h"
#include "sqlserver/load/sql2005_load.h"

#include "platform/dac/db_query.h"
#include "schema/sqlserver/sqlserver_code.h"
#include "schema/sqlserver/sqlserver_column.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "sqlserver/connect/sql_physical_connect.h"

#include <memory>

namespace {

// sv11, sv14 and the later levels share TSQL2012View through the default, so a new level gets that
// class unless it is given a case here.
std::unique_ptr<TSQLView> NewView(TSQLServerVersion V) {
    switch (V) {
    case sv9:
        return std::make_unique<TSQL2005View>();
    case svAZ:
        return std::make_unique<TSQLAzureView>();
    case sv10:
        return std::make_unique<TSQL2008View>();
    case svAZ12:
        return std::make_unique<TSQLAzure12View>();
    default:
        return std::make_unique<TSQL2012View>();
    }
}

// A closing bracket inside the name is doubled, so a]b becomes [a]]b] and still reads as one
// identifier. The copy is needed because replace changes the string in place.
QString Bracketed(const QString& Name) {
    QString Escaped = Name;
    return u'[' + Escaped.replace(u']', QStringLiteral("]]")) + u']';
}

} // namespace

// Gives the placeholder the view's real column names with NULL for each value. For columns a and b
// the text holds the list ([a],[b]) and the query SELECT NULL as [a],NULL as [b]. ViewName goes in
// as it stands, so the caller must pass it ready for use in SQL.
QString TSQL2005Load::BuildEncryptedViewDefinition(int ViewID, const QString& ViewName) {
    Trace(3135);
    QString Names;
    QString Selects;
    // A separate query, because FetchViews calls this in the middle of a row and reads field 11 of
    // that row afterwards.
    std::unique_ptr<TDbQuery> Columns = NewQuery();
    if (Columns) {
        // In column order, so the placeholder lists the columns as the view has them.
        Columns->SQL()
            << QStringLiteral("Select Name from sys.columns where object_id = %1 Order By column_id").arg(ViewID);
        Columns->Open();
        for (; !Columns->Eof(); Columns->Next()) {
            // Skipped before the comma test, so a NULL name leaves no gap in either list.
            if (Columns->Field(0).IsNull()) continue;
            const QString Name = Bracketed(Columns->Field(0).AsString());
            // Names and Selects grow together, so one test settles the comma for both.
            if (!Names.isEmpty()) {
                Names += u',';
                Selects += u',';
            }
            Names += Name;
            Selects += QStringLiteral("NULL as ") + Name;
        }
        Columns->Close();
    }
    // The marker is filled in before the column names are joined on, so a column name that
    // contains a percent sign and a digit is not taken for a marker.
    return QStringLiteral("CREATE VIEW %1 (").arg(ViewName) + Names + QStringLiteral(")\r\nWITH ENCRYPTION\r\nAS\r\n") +
           QStringLiteral("SELECT ") + Selects +
           QStringLiteral("\r\n-- This view is encrypted and the definition is unknown\r\n");
}

// Describes the query in F and leaves running it to RunFamily, which calls the lambda to turn the
// current row into a view. Views are stored under their object id, the same id by which
// FetchViewColumns orders its rows.
bool TSQL2005Load::FetchViews() {
    Trace(3136);
    if (!PhysicalConnect) return false;
    if (PhysicalConnect->IsStopLoad(QStringLiteral("View"))) return true;
    TSQLSvrBaseSchema* S = SQLSchemaOf(*this);
    if (!S) return false;
    const TSQLServerVersion V = ServerVersion();
    const bool SystemObjects = LoadSystemDatabases();

    TSQLFamilyQuery F;
    F.AlertName = QStringLiteral("Views");
    F.ProgressText = QStringLiteral("Loading Views");
    // The lambda reads by position, for example 7 schema_bound, 8 has_opaque_metadata, 9
    // with_check_option and 10 definition, so a new column in the middle shifts the rest. Each
    // ISNULL takes the value from sys.sql_modules and falls back on sys.system_sql_modules.
    F.Lines << QStringLiteral("Select v.object_id, v.name, s.name as owner,")
            << QStringLiteral("dp.name as principal, v.modify_date,")
            << QStringLiteral("ISNULL(sm.uses_quoted_identifier, ssm.uses_quoted_identifier) as quoted,")
            << QStringLiteral("ISNULL(sm.uses_ansi_nulls, ssm.uses_ansi_nulls) as ansi_nulls,")
            << QStringLiteral("ISNULL(sm.is_schema_bound, ssm.is_schema_bound) as schema_bound,")
            << QStringLiteral("v.has_opaque_metadata, v.with_check_option,")
            << QStringLiteral("ISNULL(sm.definition, ssm.definition) as definition,");
    // Has to stay last in the select list: the text before it ends in a comma, From follows it,
    // and the lambda reads it as field 11.
    AddShippedColumn(F.Lines, QStringLiteral("v"));
    F.Lines << QStringLiteral("From sys.views v WITH (NOLOCK)")
            << QStringLiteral("Left Join sys.schemas s WITH (NOLOCK)") << QStringLiteral("On v.schema_id = s.schema_id")
            << QStringLiteral("Left Join sys.database_principals dp WITH (NOLOCK)")
            << QStringLiteral("On v.principal_id = dp.principal_id")
            << QStringLiteral("Left Join sys.sql_modules sm WITH (NOLOCK)")
            << QStringLiteral("On v.object_id = sm.object_id")
            << QStringLiteral("Left Join sys.system_sql_modules ssm WITH (NOLOCK)")
            << QStringLiteral("On v.object_id = ssm.object_id");
    // Tool-support objects stay: only shipped views are left out.
    if (!SystemObjects) {
        F.Lines << QStringLiteral("Where CAST(Case When v.is_ms_shipped = 1 Then 1")
                << QStringLiteral("Else 0 end AS bit) = 0");
        // The query now has a Where, so a name filter must be joined on with AND. With system
        // objects there is no Where and the prefix keeps its default.
        F.FilterPrefix = QStringLiteral(" AND ");
    }
    F.FilterName = QStringLiteral("v.name");
    F.FilterOwner = QStringLiteral("s.name");
    F.OrderBy = QStringLiteral("Order By v.object_id");

    bool Result = RunFamily(F, [&] {
        auto View = NewView(V);
        View->HasExtDef = true;
        View->ParentSchema = S;
        // On false the row is dropped: View is freed on return and nothing reaches the list. The
        // head comes first because the placeholder further down needs the view's ID and display
        // name.
        if (!ReadModuleHead(*View, QStringLiteral("Name is Null in View ID %1"))) return;
        IfNotNullBool(7, View->SchemaBound);
        View->ViewMetadata = ColBool(8);
        View->WithCheck = ColBool(9);
        if (!ReadModuleDefinition(*View, 10))
            View->Definition = BuildEncryptedViewDefinition(View->ID, View->DisplayName());
        View->SystemObject = ColBool(11);
        // Copied beforehand because C++ does not fix the order in which call arguments are
        // evaluated: View.release() could run first, and View->ID would then go through a null
        // pointer.
        const int ID = View->ID;
        S->Views()->AddByID(ID, View.release());
    });
    // Asked once more after the rows, so a cancel that arrives at the very end still turns the
    // result into false.
    if (CancelProcess(QStringLiteral("Views Loaded"), 1, 1)) Result = false;
    return Result;
}

// FetchViews has to run first, because the walk attaches columns to views already in the schema's
// list. Both test the same stop name, so they are passed over together.
bool TSQL2005Load::FetchViewColumns() {
    Trace(3138);
    if (!PhysicalConnect) return false;
    if (PhysicalConnect->IsStopLoad(QStringLiteral("View"))) return true;
    TSQLSvrBaseSchema* S = SQLSchemaOf(*this);
    if (!S) return false;
    const TSQLServerVersion V = ServerVersion();
    bool Result = true;
    int Stage = 0;
    try {
        QStringList SQL;
        // A default constraint gives its definition as DefaultText and a NULL owner. A default
        // object bound to the column gives its owner and a NULL text, so the two kinds can be told
        // apart.
        SQL << SQLColumnSelectHead(QStringLiteral("vws"))
            << QStringLiteral("colDefault.name as DefaultName, Case When (OBJECTPROPERTY(colDefault.object_id, "
                              "N'IsDefaultCnst') != 0) Then Null Else ds.name End AS DefaultOwner,")
            << QStringLiteral("Case When (OBJECTPROPERTY(colDefault.object_id, N'IsDefaultCnst') != 0) Then "
                              "defaultText.definition Else Null End AS DefaultText,")
            << QStringLiteral("colRule.name as RuleName, rs.name as RuleOwner,")
            << QStringLiteral("ccol.definition, col.xml_collection_id,")
            << QStringLiteral("xml.name as CollectionName, xs.name as CollectionOwner,")
            << QStringLiteral("col.is_xml_document, ccol.is_persisted,") << QStringLiteral("'' as datatypeowner");
        // svAZ12 lies between sv10 and sv11 in the declared order, so this test leaves it out
        // where V >= sv10 would take it in. The other branch selects NULL under the same names,
        // which keeps the number of columns equal for ReadColumnRow.
        if (V == sv10 || V >= sv11)
            SQL << QStringLiteral(", col.is_sparse, col.is_column_set, col.is_filestream");
        else
            SQL << QStringLiteral(", null as is_sparse, null as is_column_set, null as is_filestream");
        // The join to sys.columns is the inner one. The rest are outer joins, so a column without
        // a default, rule, computed text or XML collection still gives its row.
        SQL << QStringLiteral("From sys.objects vws WITH (NOLOCK)")
            << QStringLiteral("Inner Join sys.columns col WITH (NOLOCK)")
            << QStringLiteral("  On vws.object_id = col.object_id")
            << QStringLiteral("Left Join sys.schemas s WITH (NOLOCK)")
            << QStringLiteral("  On vws.schema_id = s.schema_id")
            << QStringLiteral("Left Join sys.computed_columns ccol WITH (NOLOCK)")
            << QStringLiteral("On vws.object_id = ccol.object_id And col.column_id = ccol.column_id")
            << QStringLiteral("Left Join sys.identity_columns icol WITH (NOLOCK)")
            << QStringLiteral("On vws.object_id = icol.object_id And col.column_id = icol.column_id")
            << QStringLiteral("Left Join sys.objects colDefault WITH (NOLOCK)")
            << QStringLiteral("On col.default_object_id = colDefault.object_id")
            << QStringLiteral("Left Join sys.sql_modules defaultText WITH (NOLOCK)")
            << QStringLiteral("On colDefault.object_id = defaultText.object_id")
            << QStringLiteral("Left Join sys.schemas ds WITH (NOLOCK)")
            << QStringLiteral("On colDefault.schema_id = ds.schema_id")
            << QStringLiteral("Left Join sys.objects colRule WITH (NOLOCK)")
            << QStringLiteral("On col.rule_object_id = colRule.object_id")
            << QStringLiteral("Left Join sys.schemas rs WITH (NOLOCK)")
            << QStringLiteral("On colRule.schema_id = rs.schema_id")
            << QStringLiteral("Left Join sys.xml_schema_collections xml WITH (NOLOCK)")
            << QStringLiteral("On col.xml_collection_id = xml.xml_collection_id")
            << QStringLiteral("Left Join sys.schemas xs WITH (NOLOCK)")
            << QStringLiteral("On xml.schema_id = xs.schema_id")
            << QStringLiteral("Where vws.type = 'V' and vws.is_ms_shipped = 0");
        // No object filter: rows of views that are not loaded fall out in the walk.
        const QString ColFilter = PhysicalConnect->GetColFilterQuery(QStringLiteral("Col.Name"));
        // The query always has a Where at this point, so the filter can follow with AND.
        if (!ColFilter.isEmpty()) SQL << QStringLiteral(" AND ") + ColFilter;
        // The object id comes first for the walk by id; column_id then sets the order in which a
        // view's columns are added.
        SQL << QStringLiteral("Order By vws.object_id, col.column_id");
        OpenQ(SQL);
        WalkByID(*S->Views(), QStringLiteral("Loading View Columns"), Result, [&](TBaseObject& Object) {
            // The cast is not checked at run time and relies on Views() holding TSQLView objects,
            // as FetchViews puts there.
            auto& View = static_cast<TSQLView&>(Object);
            View.Columns()->Add(ReadColumnRow(Stage, true).release());
        });
    } catch (const std::exception& E) {
        AddAlert(ExceptionText(E), esBad, QStringLiteral("View Columns"));
        Result = false;
    }
    CloseQ();
    return Result;
}
