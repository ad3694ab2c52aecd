// Full-text catalogs, diagrams, synonyms, assemblies and XML schema collections.

#include "sqlserver/load/sql2005_load.h"

#include "core/base/errors.h"
#include "core/base/sql_literals.h"
#include "core/options/options.h"
#include "platform/dac/db_query.h"
#include "schema/sqlserver/sqlserver_code.h"
#include "schema/sqlserver/sqlserver_column.h"
#include "schema/sqlserver/sqlserver_objects.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "schema/sqlserver/sqlserver_security.h"
#include "schema/sqlserver/sqlserver_table.h"
#include "sqlserver/connect/sql_physical_connect.h"

#include <memory>

namespace {

// Binary values are kept as hexadecimal text, 127 bytes a line.
QString HexLines(const QByteArray& Bytes) {
    return BytesToHexText(Bytes, Bytes.size(), true);
}

// Every other version gets an extra Where on assembly_id in FetchAssemblies, which also decides
// how the name filter is joined on there.
bool LoadsSystemAssemblies(TSQLServerVersion V) {
    return V == sv9;
}

// XML columns of tables and table types name their collection; one that was not loaded leaves them empty.
void FillColumnCollections(TSQLSvrSchema& S) {
    // Matching goes by ID alone, so both the columns and the collections have to be in the schema
    // before this runs. Each column scans the collection list from the start and takes the first
    // match.
    const TBaseList* Collections = S.ReadXMLSchemaCollections();
    // The pointer may be null because the loop over the tables passes the result of a dynamic_cast
    // straight in.
    const auto Fill = [&](const TBaseTable* Table) {
        if (!Table) return;
        for (int I = 0; I < Table->Columns()->Count(); ++I) {
            auto* Column = dynamic_cast<TSQLColumn*>(Table->Columns()->Items(I));
            // An ID of zero or less means the column has no collection. A name that is already
            // filled in is kept, so running this twice changes nothing.
            if (!Column || Column->CollectionID <= 0 || !Column->CollectionName.isEmpty()) continue;
            for (int J = 0; J < Collections->Count(); ++J) {
                const auto* Collection = dynamic_cast<const TXMLSchemaCollection*>(Collections->Items(J));
                if (!Collection || Collection->ID != Column->CollectionID) continue;
                Column->CollectionName = Collection->ReadName();
                Column->CollectionOwner = Collection->ReadOwner();
                break;
            }
        }
    };
    for (int I = 0; I < S.Tables()->Count(); ++I)
        Fill(dynamic_cast<const TBaseTable*>(S.Tables()->Items(I)));
    // The UDT list can hold other kinds of type; the cast picks out those that carry a table of
    // columns.
    for (int I = 0; I < S.UDTs()->Count(); ++I)
        if (const auto* Type = dynamic_cast<const TSQL2008UDT*>(S.UDTs()->Items(I))) Fill(Type->ReadTable());
}

} // namespace

// Puts one tag on each line, indented by four blanks a level. For example "<a><b><c/></b></a>"
// becomes a at column 0, b at 4, c at 8, then the closing b at 4 and the closing a at 0. Each
// round cuts the text up to the next ">" off the front of S, so the loop ends when S is used up,
// and empty input gives empty output.
QString TSQL2005Load::IndentXMLSchema(const QString& Content) {
    QString S = Content.trimmed();
    QString Out;
    int Level = 0;
    // Starting as true keeps the first tag from raising Level. The root's children still get four
    // blanks, because the indent is counted from Level + 1.
    bool Closing = true;
    while (!S.isEmpty()) {
        if (!Out.isEmpty()) Out += QStringLiteral("\r\n");
        // The level drops before the line is written, so that a closing tag lines up with its
        // opening tag.
        if (S.startsWith(QLatin1String("</"))) {
            --Level;
            Closing = true;
        }
        // The root's closing tag brings Level to -1 and gets no indent. A second root that follows
        // starts from -1, and its opening tag raises Level to 0, which is where the first root's
        // children began.
        if (Level >= 0) Out += QString(4 * (Level + 1), QLatin1Char(' '));
        const qsizetype End = S.indexOf(QLatin1Char('>'));
        // Text without a closing ">" cannot be split further: it ends the schema as it stands.
        if (End < 0) {
            Out += S;
            break;
        }
        Out += S.left(End + 1);
        S.remove(0, End + 1);
        // The last character of Out is the ">" just added, so the one before it tells whether the
        // tag closed itself, as in "<c/>". Only a tag that opens an element raises the level.
        // After a closing tag this branch merely clears the flag, so that the next sibling can
        // open a level again.
        if (!Closing && !Out.isEmpty() && Out.size() >= 2 && Out.at(Out.size() - 2) != QLatin1Char('/'))
            ++Level;
        else
            Closing = false;
        // Blanks and line breaks between tags are dropped here, which also lets the loop end when
        // nothing else is left.
        S = S.trimmed();
    }
    // The first line was written with four blanks in front of it; trimming removes them, so the
    // root starts at column 0.
    return Out.trimmed();
}

bool TSQL2005Load::FetchCatalogs() {
    auto* S = dynamic_cast<TSQLSvrBaseSchema*>(Schema());
    // A schema of another class has no place for catalogs. That counts as nothing to do, not as a
    // failed load.
    if (!S) return true;
    TSQLFamilyQuery F;
    F.Code = 3150;
    F.FamilyName = QStringLiteral("Catalog");
    F.AlertName = QStringLiteral("Catalogs");
    F.ProgressText = QStringLiteral("Loading Catalogs");
    F.Lines = {QStringLiteral("Select fc.fulltext_catalog_id, fc.name, fc.path,"),
               QStringLiteral("fc.is_default, fc.is_accent_sensitivity_on, ds.name as dataspace,"),
               QStringLiteral("dp.name as owner"),
               QStringLiteral("From sys.fulltext_catalogs fc WITH (NOLOCK)"),
               QStringLiteral("Left Join sys.database_principals dp WITH (NOLOCK)"),
               QStringLiteral("On fc.principal_id = dp.principal_id"),
               QStringLiteral("Left Join sys.data_spaces ds WITH (NOLOCK)"),
               QStringLiteral("On fc.data_space_id = ds.data_space_id")};
    F.FilterName = QStringLiteral("fc.name");
    F.FilterOwner = QStringLiteral("dp.name");
    F.OrderBy = QStringLiteral("Order By fc.name");
    // The numbers passed to the Col and Or calls are positions in the select list above, so a
    // column added or moved there shifts them. The owner is selected last and is therefore read as
    // 6.
    return RunFamily(F, [&] {
        auto Catalog = std::make_unique<TSQLCatalog>();
        // The ID is read first because the alert for a missing name quotes it; the later alerts
        // quote the name.
        Catalog->ID = ColInt(0);
        Catalog->WriteName(
            TextOr(1, QString(), esBad, QStringLiteral("Catalog Name is Null for Catalog ID %1").arg(Catalog->ID)));
        const QString Name = Catalog->ReadName();
        Catalog->Principal = ColText(6);
        Catalog->Path = ColText(2);
        Catalog->Default =
            BoolOr(3, false, esBad, QStringLiteral("Catalog Default is Null for Catalog Name %1").arg(Name));
        Catalog->AccentSensitive =
            BoolOr(4, false, esBad, QStringLiteral("Catalog Accent is Null for Catalog Name %1").arg(Name));
        // The left join gives a null data space when no row matches. The catalog then takes the
        // schema's default file group at level esIgnore, so FDefaultFileGroup has to be filled
        // before this step.
        Catalog->SetFileGroup(TextOr(5, S->FDefaultFileGroup, esIgnore, QString()));
        Catalog->DefaultFileGroup = S->FDefaultFileGroup;
        // Until this point the unique_ptr owns the catalog, so an exception while reading a column
        // frees it. From here on the list holds it.
        S->ReadCatalogs()->Add(Catalog.release());
    });
}

bool TSQL2005Load::FetchDiagrams() {
    auto* S = dynamic_cast<TSQLSvrBaseSchema*>(Schema());
    if (!S) return true;
    const auto* Compare =
        LoadOptions ? dynamic_cast<const TSQLSvrCompareOptions*>(LoadOptions->ReadCompareOptions()) : nullptr;
    // Without load options, or with options of another class, Compare is null and the diagrams are
    // loaded.
    if (Compare && Compare->IgnoreDiagramProperties()) return true;
    TSQLFamilyQuery F;
    F.Code = 3151;
    F.AlertName = QStringLiteral("Diagrams");
    F.ProgressText = QStringLiteral("Loading Diagrams");
    F.Lines = {QStringLiteral("Select sd.diagram_id, sd.name, dp.name as owner, sd.version, sd.definition, "
                              "sd.principal_id"),
               QStringLiteral("From dbo.sysdiagrams sd"),
               QStringLiteral("Left Join sys.database_principals dp WITH (NOLOCK)"),
               QStringLiteral("On sd.principal_id = dp.principal_id")};
    F.FilterName = QStringLiteral("sd.name");
    F.FilterOwner = QStringLiteral("dp.name");
    F.OrderBy = QStringLiteral("Order By sd.name");
    F.FailResult = true;
    F.FailAlert = false;
    // Diagrams never fail the load and record no alert: the probe decides whether the table is there at all.
    try {
        // Selecting from dbo.sysdiagrams raises an error in a database that has no such table, so
        // its presence is checked in the catalog view first. The count is closed before RunFamily
        // starts its own query.
        TDbQuery* Count = OpenQ(
            {QStringLiteral("Select Count(*) From sys.all_objects o WITH (NOLOCK) Where o.name = N'sysdiagrams'")});
        S->HasSysDiagrams = !Count->Eof() && ColInt(0) > 0;
        Count->Close();
    } catch (const std::exception& E) {
        LogSkipped("probing for the diagrams table", E);
        CloseQ();
        // After a failed probe HasSysDiagrams keeps its earlier value, since the exception comes
        // before the assignment.
        return true;
    }
    if (!S->HasSysDiagrams) return true;
    return RunFamily(F, [&] {
        auto Diagram = std::make_unique<TDiagram>();
        Diagram->ID = ColInt(0);
        Diagram->WriteName(TextOr(1, QString(), esBad, QStringLiteral("Name is Null in ")));
        Diagram->Principal = ColText(2);
        Diagram->Version = TextOr(3, QString(), esBad, QStringLiteral("Version is Null in "));
        // The diagram's binary definition is stored as hexadecimal text; a null one leaves
        // DSRefData as constructed.
        if (!Q()->Field(4).IsNull()) Diagram->DSRefData = HexLines(Q()->Field(4).AsBytes());
        // This field receives the principal_id as decimal text, not binary data: an id of 1 is
        // stored as "1".
        if (!Q()->Field(5).IsNull()) Diagram->SchemaBytes = QString::number(ColInt(5));
        S->ReadDiagrams()->Add(Diagram.release());
    });
}

bool TSQL2005Load::FetchSynonyms() {
    auto* S = dynamic_cast<TSQLSvrBaseSchema*>(Schema());
    if (!S) return true;
    TSQLFamilyQuery F;
    F.Code = 3159;
    F.FamilyName = QStringLiteral("Synonym");
    F.AlertName = QStringLiteral("Synonyms");
    F.ProgressText = QStringLiteral("Loading Synonyms");
    F.CountSQL = QStringLiteral("Select Count(*) From sys.synonyms WITH (NOLOCK)");
    F.Lines = {QStringLiteral("Select s.object_id, s.name, ss.name as owner,"),
               QStringLiteral("s.modify_date, s.base_object_name"), QStringLiteral("From sys.synonyms s WITH (NOLOCK)"),
               QStringLiteral("Left Join sys.schemas ss WITH (NOLOCK)"),
               QStringLiteral("On s.schema_id = ss.schema_id")};
    F.FilterName = QStringLiteral("s.name");
    F.FilterOwner = QStringLiteral("ss.name");
    F.OrderBy = QStringLiteral("Order By s.name");
    // The name is written before the reference is read, because the alert for a null
    // base_object_name quotes it.
    return RunFamily(F, [&] {
        auto Synonym = std::make_unique<TSQLSynonym>();
        Synonym->ID = ColInt(0);
        Synonym->WriteName(TextOr(1, QString(), esBad, QStringLiteral("Name is Null in ")));
        Synonym->WriteOwner(TextOr(2, QString(), esBad, QStringLiteral("Owner is Null in ")));
        IfNotNullDateTime(3, Synonym->Modified);
        Synonym->Reference = TextOr(
            4, QString(), esBad, QStringLiteral("Reference Object is Null for Synonym %1 ").arg(Synonym->ReadName()));
        S->ReadSynonyms()->Add(Synonym.release());
    });
}

// The inner join returns one row for each file, so an assembly with three files comes as three
// rows. The row callback folds them into one TAssembly and leaves the query on the first row of
// the next one. An assembly without file rows does not appear at all.
bool TSQL2005Load::FetchAssemblies() {
    auto* S = dynamic_cast<TSQLSvrSchema*>(Schema());
    if (!S) return true;
    const TSQLServerVersion V = ServerVersion();
    TSQLFamilyQuery F;
    F.Code = 3160;
    F.FamilyName = QStringLiteral("Assembly");
    F.AlertName = QStringLiteral("Assemblies");
    F.ProgressText = QStringLiteral("Loading Assemblies");
    F.CountSQL = QStringLiteral("Select Count(*) From sys.assemblies WITH (NOLOCK)");
    F.Lines = {QStringLiteral("Select a.assembly_id, a.name, dp.name as owner,"),
               QStringLiteral("a.modify_date, a.permission_set, a.is_visible, af.file_id,"),
               QStringLiteral("af.name as file_name, af.content,"),
               QStringLiteral("a.clr_name, af.assembly_id as pid"),
               QStringLiteral("From sys.assemblies a WITH (NOLOCK)"),
               QStringLiteral("Left Join sys.database_principals dp WITH (NOLOCK)"),
               QStringLiteral("On a.principal_id = dp.principal_id"),
               QStringLiteral("Inner Join sys.assembly_files af WITH (NOLOCK)"),
               QStringLiteral("On a.assembly_id = af.assembly_id")};
    if (!LoadsSystemAssemblies(V)) {
        // The text now has a Where of its own, so the name filter has to continue it with AND.
        // Without this condition the default prefix stays in place.
        F.Lines << QStringLiteral("Where a.assembly_id > 65535");
        F.FilterPrefix = QStringLiteral(" AND ");
    }
    F.FilterName = QStringLiteral("a.name");
    F.FilterOwner = QStringLiteral("dp.name");
    // Sorting by assembly first keeps the rows of one assembly together, which the file loop
    // depends on; file_id then fixes the order of its files.
    F.OrderBy = QStringLiteral("Order By a.name, af.file_id");
    // The callback advances the query itself. One more step after it would skip the first file of
    // the next assembly.
    F.ReaderMoves = true;
    // The trusted-assembly listing exists from 2017 on.
    std::unique_ptr<TDbQuery> Trusted;
    // Returns true without asking the server for versions other than sv17 and sv19, and for an
    // empty CLR name. True therefore means either listed or not checked.
    const auto HasTrustedListing = [&](const QString& ClrName) {
        if ((V != sv17 && V != sv19) || ClrName.isEmpty()) return true;
        // The main query is still open on the current assembly, so the lookup needs a second one.
        // It is created at the first lookup and reused for later assemblies.
        if (!Trusted) Trusted = NewQuery();
        if (!Trusted) return false;
        Trusted->Close();
        Trusted->SQL().clear();
        // The CLR name goes into a quoted SQL literal, so its quotes have to be escaped first.
        const QString Quoted = EscapeQuotes(ClrName, false);
        Trusted->SQL() << QStringLiteral("SELECT Count(*) as Total From sys.trusted_assemblies WITH (NOLOCK)")
                       << QStringLiteral("WHERE description = '") + Quoted + QLatin1Char('\'');
        Trusted->Open();
        const bool Listed = !Trusted->Eof() && !Trusted->Field(0).IsNull() && Trusted->Field(0).AsInteger() != 0;
        Trusted->Close();
        return Listed;
    };
    return RunFamily(F, [&] {
        auto Assembly = std::make_unique<TAssembly>();
        // Everything that belongs to the assembly itself is read before the file loop, which moves
        // the query off these rows.
        Assembly->ID = ColInt(0);
        Assembly->WriteName(TextOr(1, QString(), esBad, QStringLiteral("Name is Null in ")));
        Assembly->Principal = ColText(2);
        Assembly->FClr_Name = ColText(9);
        Assembly->FHasTrustedListing = HasTrustedListing(Assembly->FClr_Name);
        IfNotNullDateTime(3, Assembly->Modified);
        // Values other than 1, 2 and 3 leave Access as the constructor set it.
        switch (ColInt(4)) {
        case 1:
            Assembly->Access = alSafe;
            break;
        case 2:
            Assembly->Access = alExternal;
            break;
        case 3:
            Assembly->Access = alUnsafe;
            break;
        default:
            break;
        }
        Assembly->Visible = ColBool(5);
        TDbQuery* Query = Q();
        // With assembly ids 70000, 70000, 70001 the loop takes two files and stops on the third
        // row, which starts the next assembly. Eof is tested first because ColInt needs a current
        // row.
        while (!Query->Eof() && ColInt(0) == Assembly->ID) {
            auto File = std::make_unique<TAssemblyFile>();
            File->ID = ColInt(6);
            File->ParentID = ColInt(10);
            File->WriteName(TextOr(7, QString(), esBad, QStringLiteral("Name is Null in ")));
            if (!Query->Field(8).IsNull()) {
                // The content is kept twice, as raw bytes and as hexadecimal text. A null content
                // leaves both as constructed.
                File->FContentData = Query->Field(8).AsBytes();
                File->Content = HexLines(File->FContentData);
            }
            Assembly->ReadFiles()->Add(File.release());
            Query->Next();
        }
        S->ReadAssemblies()->Add(Assembly.release());
    });
}

bool TSQL2005Load::FetchXMLSchemaCollections() {
    auto* S = dynamic_cast<TSQLSvrSchema*>(Schema());
    if (!S) return true;
    TSQLFamilyQuery F;
    F.Code = 3161;
    F.FamilyName = QStringLiteral("XMLSchemaCollection");
    F.AlertName = QStringLiteral("XML Schema Collections");
    F.ProgressText = QStringLiteral("Loading XML Schema Collections");
    // The condition is the same as in the main query, so the count and the list leave out the same
    // schema.
    F.CountSQL =
        QStringLiteral("Select Count(*) From sys.xml_schema_collections x WITH (NOLOCK) Where x.schema_id != 4");
    // XML_SCHEMA_NAMESPACE returns an xml value; the cast turns it into plain text that
    // IndentXMLSchema can split into lines.
    F.Lines = {QStringLiteral("Select x.xml_collection_id, x.name, s.name as owner,"),
               QStringLiteral("dp.name as principal, x.modify_date,"),
               QStringLiteral("Cast(XML_SCHEMA_NAMESPACE(s.name, x.name) as varchar(max)) as content"),
               QStringLiteral("From sys.xml_schema_collections x WITH (NOLOCK)"),
               QStringLiteral("Left Join sys.schemas s WITH (NOLOCK)"),
               QStringLiteral("On x.schema_id = s.schema_id"),
               QStringLiteral("Left Join sys.database_principals dp WITH (NOLOCK)"),
               QStringLiteral("On x.principal_id = dp.principal_id"),
               QStringLiteral("Where x.schema_id != 4")};
    F.FilterName = QStringLiteral("x.name");
    F.FilterOwner = QStringLiteral("s.name");
    F.FilterPrefix = QStringLiteral(" AND ");
    F.OrderBy = QStringLiteral("Order By x.name");
    const bool Result = RunFamily(F, [&] {
        auto Collection = std::make_unique<TXMLSchemaCollection>();
        Collection->ID = ColInt(0);
        Collection->WriteName(TextOr(1, QString(), esBad, QStringLiteral("Name is Null in ")));
        Collection->WriteOwner(TextOr(2, QString(), esBad, QStringLiteral("Owner is Null in ")));
        Collection->Principal = ColText(3);
        IfNotNullDateTime(4, Collection->Modified);
        // A null definition raises an alert and passes on an empty string, for which
        // IndentXMLSchema returns an empty string too.
        Collection->Content = IndentXMLSchema(TextOr(5, QString(), esBad, QStringLiteral("xmlDef is Null in ")));
        S->ReadXMLSchemaCollections()->Add(Collection.release());
    });
    // Only a loop that ran to its end knows every collection.
    if (Result) FillColumnCollections(*S);
    return Result;
}
