/*
 * Checks how full-text catalogs, diagrams, synonyms, assemblies and XML schema collections get
 * from result rows into schema objects, and what null columns and failed statements leave behind.
 * Apart from the level and indent tests, a test runs one Fetch method per TCatalogScene and then
 * reads the schema lists and alerts. The level test runs a whole LoadSchema and looks only at
 * which statements were asked and at the diagram mark. XML schema collections also write into
 * columns, so the tables and types that hold those columns must be in the schema before the fetch.
 */
#include "sqlserver/load/sql2005_load.h"

#include "core/base/sql_literals.h"
#include "core/options/compare_options.h"
#include "schema/sqlserver/sqlserver_code.h"
#include "schema/sqlserver/sqlserver_column.h"
#include "schema/sqlserver/sqlserver_objects.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "schema/sqlserver/sqlserver_security.h"
#include "schema/sqlserver/sqlserver_table.h"
#include "tests/sqlserver/load/sql2005/sql2005_catalogs_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace {

// ---- full-text catalogs

TEST(Sql2005CatalogsFullText, FileGroupsOwnersAndNulls) {
    TCatalogScene Scene(sv16, "catalogs.fixture");
    ASSERT_TRUE(Scene.Load->FetchCatalogs());
    TBaseList* List = Scene.Schema()->ReadCatalogs();
    ASSERT_EQ(List->Count(), 3);
    auto* Docs = List->Item<TSQLCatalog>(0);
    EXPECT_EQ(Docs->ID, 5);
    EXPECT_EQ(Docs->ReadName(), "Docs");
    EXPECT_EQ(Docs->Principal, "dbo");
    EXPECT_TRUE(Docs->Default);
    EXPECT_FALSE(Docs->AccentSensitive);
    EXPECT_TRUE(Docs->GetFileGroup().isEmpty()); // the default filegroup reads empty
    auto* Mail = List->Item<TSQLCatalog>(1);
    EXPECT_EQ(Mail->Path, "/ft/mail");
    EXPECT_TRUE(Mail->AccentSensitive);
    EXPECT_EQ(Mail->GetFileGroup(), "FTGroup");
    // A catalog without a principal files no alert: the list checked below holds only the three
    // about catalog 7.
    EXPECT_TRUE(Mail->Principal.isEmpty());
    // A lost data space means the default filegroup.
    EXPECT_TRUE(List->Item<TSQLCatalog>(2)->GetFileGroup().isEmpty());
    // The first alert gives the ID because the name itself is null. The next two print that empty
    // name, which is why they end in a blank.
    EXPECT_EQ(Scene.Alerts(), QStringList({"Within:Value Assign - Catalog Name is Null for Catalog ID 7",
                                           "Within:Value Assign - Catalog Default is Null for Catalog Name ",
                                           "Within:Value Assign - Catalog Accent is Null for Catalog Name "}));
}

TEST(Sql2005CatalogsFullText, AFailureIsAlertedAndEndsTheLoad) {
    TCatalogScene Scene(sv16);
    // Returning false stops the load here, where the diagram fetch below returns true after a
    // failure.
    EXPECT_FALSE(Scene.Load->FetchCatalogs());
    ASSERT_EQ(Scene.Alerts().size(), 1);
    EXPECT_TRUE(Scene.Alerts().at(0).startsWith("Within:Catalogs - "));
}

// ---- diagrams

TEST(Sql2005CatalogsDiagrams, DefinitionAsHexTextAndNulls) {
    TCatalogScene Scene(sv16, "diagrams.fixture");
    // Has to come before the fetch, which asks nothing while diagram properties are ignored.
    Scene.ReadDiagrams(true);
    ASSERT_TRUE(Scene.Load->FetchDiagrams());
    EXPECT_TRUE(Scene.Schema()->HasSysDiagrams);
    TBaseList* List = Scene.Schema()->ReadDiagrams();
    ASSERT_EQ(List->Count(), 2);
    auto* Orders = List->Item<TDiagram>(0);
    EXPECT_EQ(Orders->Version, "1");
    EXPECT_EQ(Orders->SchemaBytes, "1");
    // 130 bytes with the values 0 to 129. The leading zero byte would cut the data short if it
    // were handled as a C string.
    QByteArray Bytes;
    for (int I = 0; I < 130; ++I)
        Bytes.append(char(I));
    EXPECT_EQ(Orders->DSRefData, BytesToHexText(Bytes, Bytes.size(), true));
    // The expected text above comes from the same helper, so the line break is checked on its own:
    // 130 bytes are long enough for exactly one backslash and CR LF.
    EXPECT_EQ(Orders->DSRefData.count(QStringLiteral("\\\r\n")), 1);
    auto* Stock = List->Item<TDiagram>(1);
    // A diagram without a definition keeps empty texts and adds no alert for it; the one alert
    // below is about the version.
    EXPECT_TRUE(Stock->DSRefData.isEmpty());
    EXPECT_TRUE(Stock->SchemaBytes.isEmpty());
    EXPECT_EQ(Scene.Alerts(), QStringList{"Within:Value Assign - Version is Null in "});
}

TEST(Sql2005CatalogsDiagrams, NoTableNoOptionOrAFailureLoadNothingAndGoOn) {
    {
        TCatalogScene Scene(sv16, "no_sysdiagrams.fixture");
        Scene.ReadDiagrams(true);
        // Preset to true so that the check below proves the fetch clears the mark, and does not
        // just find it false from the start.
        Scene.Schema()->HasSysDiagrams = true;
        ASSERT_TRUE(Scene.Load->FetchDiagrams());
        EXPECT_FALSE(Scene.Schema()->HasSysDiagrams);
        // Only the probe for the table ran; the diagram query is skipped when the table is
        // missing.
        EXPECT_FALSE(Scene.Asked("Select sd.diagram_id"));
    }
    {
        TCatalogScene Scene(sv16, "diagrams.fixture");
        Scene.ReadDiagrams(false);
        ASSERT_TRUE(Scene.Load->FetchDiagrams());
        // With the option off not even the probe is sent.
        EXPECT_FALSE(Scene.Asked("Select Count(*) From sys.all_objects"));
        EXPECT_EQ(Scene.Schema()->ReadDiagrams()->Count(), 0);
    }
    {
        TCatalogScene Scene(sv16); // every statement fails
        Scene.ReadDiagrams(true);
        EXPECT_TRUE(Scene.Load->FetchDiagrams());
        // A failure here leaves no trace: the fetch returns true and files no alert, unlike the
        // catalog fetch above.
        EXPECT_TRUE(Scene.Alerts().isEmpty());
    }
}

// ---- which levels read catalogs and diagrams in a whole load

struct TCatalogLevelCase {
    const char* Name;
    TSQLServerVersion Version;
    // Whether the full-text catalog query must be asked at this level.
    bool Catalogs;
    // Whether the sysdiagrams probe must be asked at this level.
    bool Diagrams;
};

void PrintTo(const TCatalogLevelCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class Sql2005CatalogsLevels : public testing::TestWithParam<TCatalogLevelCase> {};

TEST_P(Sql2005CatalogsLevels, CatalogsSkipTheFirstAzureDiagramsEveryAzure) {
    const TCatalogLevelCase& C = GetParam();
    TSql2005Scene Scene(C.Version);
    Scene.UseSmallDatabase();
    auto* Compare = dynamic_cast<TSQLSvrCompareOptions*>(Scene.Options.ReadCompareOptions());
    ASSERT_NE(Compare, nullptr);
    // Diagrams are switched on for every case, so a missing probe can only come from the level.
    Compare->SetIgnoreDiagramProperties(false);
    ASSERT_TRUE(Scene.Load->LoadSchema()) << Scene.Alerts().join(u'\n').toStdString();
    // Comparing with the flag also fails the test when a level asks something it should leave out.
    EXPECT_EQ(Scene.Asked(QStringLiteral("Select fc.fulltext_catalog_id")), C.Catalogs);
    EXPECT_EQ(Scene.Asked(QStringLiteral("Select Count(*) From sys.all_objects o WITH (NOLOCK) Where o.name = "
                                         "N'sysdiagrams'")),
              C.Diagrams);
    // Without the probe the schema keeps the mark it was made with.
    if (!C.Diagrams) {
        EXPECT_FALSE(dynamic_cast<TSQLSvrBaseSchema*>(Scene.Load->Schema())->HasSysDiagrams);
    }
}

// svAZ reads neither family, svAZ12 reads catalogs but no diagrams, and sv16 reads both.
const TCatalogLevelCase KCatalogLevelCases[] = {
    {"Azure", svAZ, false, false},
    {"Azure12", svAZ12, true, false},
    {"Sql2016", sv16, true, true},
};

INSTANTIATE_TEST_SUITE_P(Levels, Sql2005CatalogsLevels, testing::ValuesIn(KCatalogLevelCases),
                         [](const testing::TestParamInfo<TCatalogLevelCase>& I) { return std::string(I.param.Name); });

// ---- synonyms

TEST(Sql2005CatalogsSynonyms, ReferenceDateAndTheNullAlertsTrailingBlank) {
    TCatalogScene Scene(sv16, "synonyms.fixture");
    ASSERT_TRUE(Scene.Load->FetchSynonyms());
    TBaseList* List = Scene.Schema()->ReadSynonyms();
    ASSERT_EQ(List->Count(), 2);
    auto* Clients = List->Item<TSQLSynonym>(0);
    EXPECT_EQ(Clients->ID, 300);
    EXPECT_EQ(Clients->ReadOwner(), "Sales");
    EXPECT_EQ(Clients->Reference, "[Other].[dbo].[Customers]");
    EXPECT_GT(Clients->Modified, 43861.0);
    // A date of 0 stands without an alert; only the lost reference is reported.
    EXPECT_EQ(List->Item<TSQLSynonym>(1)->Modified, 0.0);
    // The blank after the name belongs to the alert text, so the comparison must keep it.
    EXPECT_EQ(Scene.Alerts(), QStringList{"Within:Value Assign - Reference Object is Null for Synonym Lost "});
}

// ---- assemblies

struct TAssemblyCase {
    const char* Name;
    TSQLServerVersion Version;
    const char* Fixture;
    // Expected length of the whole list, a shipped assembly included where the level loads one.
    int Assemblies;
    // Expected FHasTrustedListing of the first user assembly; UtilListed is the same for the
    // second.
    bool GeoListed;
    bool UtilListed;
};

void PrintTo(const TAssemblyCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class Sql2005CatalogsAssemblies : public testing::TestWithParam<TAssemblyCase> {};

TEST_P(Sql2005CatalogsAssemblies, FilesInOrderAndTheTrustedListing) {
    const TAssemblyCase& C = GetParam();
    TCatalogScene Scene(C.Version, C.Fixture);
    ASSERT_TRUE(Scene.Load->FetchAssemblies());
    TBaseList* List = Scene.Schema()->ReadAssemblies();
    ASSERT_EQ(List->Count(), C.Assemblies);
    // The two assemblies under test come last. With 3 in the list First is 1 and the shipped one
    // at index 0 is passed over; with 2 it is 0.
    const int First = C.Assemblies - 2;
    auto* Geo = List->Item<TAssembly>(First);
    EXPECT_EQ(Geo->ID, 65536);
    EXPECT_EQ(Geo->Access, alUnsafe);
    EXPECT_TRUE(Geo->Visible);
    EXPECT_EQ(Geo->Principal, "dbo");
    EXPECT_EQ(Geo->FClr_Name, "geo, version=1.0.0.0");
    EXPECT_GT(Geo->Modified, 43861.0);
    ASSERT_EQ(Geo->ReadFiles()->Count(), 3);
    for (int I = 0; I < 3; ++I) {
        auto* File = Geo->ReadFiles()->Item<TAssemblyFile>(I);
        // File IDs run from 1 in list order, and each file carries the ID of its assembly as
        // ParentID.
        EXPECT_EQ(File->ID, I + 1);
        EXPECT_EQ(File->ParentID, 65536);
    }
    // The same two bytes are kept in two forms: as hex text, 4D and 5A, and raw, as the characters
    // M and Z.
    EXPECT_EQ(Geo->ReadFiles()->Item<TAssemblyFile>(0)->Content, "4D5A");
    EXPECT_EQ(Geo->ReadFiles()->Item<TAssemblyFile>(0)->FContentData, QByteArray("MZ"));
    // A file without content stays in the list with an empty text and files no alert.
    EXPECT_TRUE(Geo->ReadFiles()->Item<TAssemblyFile>(2)->Content.isEmpty());
    auto* Util = List->Item<TAssembly>(First + 1);
    EXPECT_EQ(Util->Access, alExternal);
    EXPECT_EQ(Util->ReadFiles()->Count(), 1);
    EXPECT_EQ(Geo->FHasTrustedListing, C.GeoListed);
    EXPECT_EQ(Util->FHasTrustedListing, C.UtilListed);
    // Only sv17 and sv19 ask for the count of the listing. At the other levels both assemblies
    // must be marked as listed without a query.
    EXPECT_EQ(Scene.Asked("SELECT Count(*) as Total"), C.Version == sv17 || C.Version == sv19);
    EXPECT_TRUE(Scene.Alerts().isEmpty());
}

// Sql2008 and Sql2016 share a fixture, as do Sql2017 and Sql2019. In the last two Util is the
// assembly the listing does not hold, so its flag is false.
const TAssemblyCase KAssemblyCases[] = {
    {"Sql2005LoadsShippedAssemblies", sv9, "assemblies_sv9.fixture", 3, true, true},
    {"Sql2008LeavesThemOut", sv10, "assemblies_sv10.fixture", 2, true, true},
    {"Sql2016AsksNoListing", sv16, "assemblies_sv10.fixture", 2, true, true},
    {"Sql2017CountsTheListing", sv17, "assemblies_sv17.fixture", 2, true, false},
    {"Sql2019CountsTheListing", sv19, "assemblies_sv17.fixture", 2, true, false},
};

INSTANTIATE_TEST_SUITE_P(Levels, Sql2005CatalogsAssemblies, testing::ValuesIn(KAssemblyCases),
                         [](const testing::TestParamInfo<TAssemblyCase>& I) { return std::string(I.param.Name); });

// Has its own suite name because GoogleTest does not allow TEST and a fixture-based TEST_P in one
// suite.
TEST(Sql2005CatalogsAssembliesFailure, IsAlerted) {
    TCatalogScene Scene(sv16);
    EXPECT_FALSE(Scene.Load->FetchAssemblies());
    ASSERT_EQ(Scene.Alerts().size(), 1);
    EXPECT_TRUE(Scene.Alerts().at(0).startsWith("Within:Assemblies - "));
}

// ---- XML schema collections

struct TIndentCase {
    const char* Name;
    const char* Content;
    const char* Indented;
};

void PrintTo(const TIndentCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class Sql2005CatalogsXMLIndent : public testing::TestWithParam<TIndentCase> {};

TEST_P(Sql2005CatalogsXMLIndent, OneTagALine) {
    // IndentXMLSchema is static and works on text alone, so these cases need no scene.
    EXPECT_EQ(TSQL2005Load::IndentXMLSchema(QLatin1String(GetParam().Content)), QLatin1String(GetParam().Indented));
}

// Each level adds four blanks and lines are joined by CR LF. In NestedElements r stands at 0, s at
// 4 and t at 8; the closing tags step back to 4 and 0. An empty element such as a does not deepen
// the level, and text shares its line with the closing tag after it. Outer blanks are trimmed, so
// a text of blanks gives an empty result, and a remainder without a closing bracket gets a line of
// its own.
const TIndentCase KIndentCases[] = {
    {"EmptyAndTextElements", " <root><a/><b>text</b></root> ",
     "<root>\r\n    <a/>\r\n    <b>\r\n        text</b>\r\n        </root>"},
    {"NestedElements", "<r><s><t/></s></r>", "<r>\r\n    <s>\r\n        <t/>\r\n    </s>\r\n</r>"},
    {"RemainderWithoutClosingBracket", "<r> tail", "<r>\r\n    tail"},
    {"Empty", "  ", ""},
};

INSTANTIATE_TEST_SUITE_P(Texts, Sql2005CatalogsXMLIndent, testing::ValuesIn(KIndentCases),
                         [](const testing::TestParamInfo<TIndentCase>& I) { return std::string(I.param.Name); });

// A table column and a table-type column typed by collection ID; 65539 names no loaded collection.
void AddXMLColumns(TSQLSvrSchema& S) {
    // Each object is held by a unique_ptr until release() passes it to the list that takes it.
    auto Table = std::make_unique<TSQL2008Table>();
    for (int ID : {65537, 65539}) {
        auto Column = std::make_unique<TSQLColumn>();
        Column->CollectionID = ID;
        Table->Columns()->Add(Column.release());
    }
    S.Tables()->Add(Table.release());
    // The columns of a table type hang on the type's own table and not in Tables(), so the fetch
    // has to visit them separately.
    auto Type = std::make_unique<TSQL2008UDT>();
    auto Column = std::make_unique<TSQLColumn>();
    Column->CollectionID = 65537;
    Type->ReadTable()->Columns()->Add(Column.release());
    S.UDTs()->Add(Type.release());
}

TEST(Sql2005CatalogsXMLSchemaCollections, ContentNullsAndColumnCollections) {
    TCatalogScene Scene(sv16, "xml_schema_collections.fixture");
    // Must precede the fetch, which writes collection names into the columns it finds.
    AddXMLColumns(*Scene.Schema());
    ASSERT_TRUE(Scene.Load->FetchXMLSchemaCollections());
    TBaseList* List = Scene.Schema()->ReadXMLSchemaCollections();
    ASSERT_EQ(List->Count(), 2);
    auto* Invoices = List->Item<TXMLSchemaCollection>(0);
    EXPECT_EQ(Invoices->ReadOwner(), "Sales");
    EXPECT_EQ(Invoices->Principal, "dbo");
    // The same text as EmptyAndTextElements expects, so stored content is already indented.
    EXPECT_EQ(Invoices->Content, "<root>\r\n    <a/>\r\n    <b>\r\n        text</b>\r\n        </root>");
    EXPECT_TRUE(Invoices->XMLDef.isEmpty());
    // Both alerts end in a blank with no object name after it, and the list still holds both
    // collections.
    EXPECT_EQ(Scene.Alerts(),
              QStringList({"Within:Value Assign - Owner is Null in ", "Within:Value Assign - xmlDef is Null in "}));
    auto* Table = Scene.Schema()->Tables()->Item<TSQL2008Table>(0);
    EXPECT_EQ(Table->Columns()->Item<TSQLColumn>(0)->CollectionName, "Invoices");
    EXPECT_EQ(Table->Columns()->Item<TSQLColumn>(0)->CollectionOwner, "Sales");
    // The column with 65539 matches no collection and keeps an empty name, and no alert is filed
    // for it.
    EXPECT_TRUE(Table->Columns()->Item<TSQLColumn>(1)->CollectionName.isEmpty());
    auto* Type = Scene.Schema()->UDTs()->Item<TSQL2008UDT>(0);
    EXPECT_EQ(Type->ReadTable()->Columns()->Item<TSQLColumn>(0)->CollectionName, "Invoices");
}

TEST(Sql2005CatalogsXMLSchemaCollections, AFailureLeavesColumnsAlone) {
    TCatalogScene Scene(sv16);
    AddXMLColumns(*Scene.Schema());
    EXPECT_FALSE(Scene.Load->FetchXMLSchemaCollections());
    EXPECT_TRUE(Scene.Alerts().at(0).startsWith("Within:XML Schema Collections - "));
    // The column carries ID 65537, which the previous test resolves to Invoices; after a failed
    // fetch its name stays empty.
    EXPECT_TRUE(
        Scene.Schema()->Tables()->Item<TSQL2008Table>(0)->Columns()->Item<TSQLColumn>(0)->CollectionName.isEmpty());
}

} // namespace
