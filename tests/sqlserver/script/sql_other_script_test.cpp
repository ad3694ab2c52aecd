/*
 * Builds synonyms, sequences, XML schema collections, plan guides, diagrams and database
 * properties in memory, runs their script writers and checks the text. The tests collect their
 * cases under headings in a TCaseLog and compare the whole log with one golden file at the end, so
 * the order of the Add calls is part of what is compared. A writer must be described before its
 * text is read. Calls that must fail are checked by their return value alone and leave no trace in
 * the log.
 */
#include "sql_object_fixture.h"

#include "core/model/permission.h"
#include "core/options/compare_options.h"
#include "schema/sqlserver/sqlserver_code.h"
#include "schema/sqlserver/sqlserver_objects.h"
#include "sqlserver/script/sql_other_script.h"

using namespace SqlObjectFixture;

namespace {

// Sets only the fields the cases share: start, step and minimum 1, and the largest signed 64-bit
// value as maximum. Caching, cache size and cycling keep the type's defaults until a test sets
// them.
std::unique_ptr<TSequence> Sequence(const QString& UserType, const QString& SysType, const QString& Size) {
    auto S = Named<TSequence>(QStringLiteral("Seq"), QStringLiteral("dbo"));
    S->UserType = UserType;
    S->SysType = SysType;
    S->Size = Size;
    S->StartValue = 1;
    S->Increment = 1;
    S->Minimum = 1;
    S->Maximum = 9223372036854775807LL;
    return S;
}

} // namespace

TEST(SqlOtherScripts, SynonymsReducedOnAzureAndWithoutReference) {
    TCaseLog L;
    auto S = Named<TSQLSynonym>(QStringLiteral("Syn"), QStringLiteral("dbo"));
    S->Reference = QStringLiteral("[SRV].[DB].[dbo].[Orders]");
    for (const int Level : {2008, 2006})
        for (const TGenScriptMode Mode : {gsmScripter, gsmDisplay}) {
            // The level is fixed when the rig is built, so each level and mode pair gets its own
            // rig, while the one synonym serves all four.
            TTableRig Rig(Level);
            auto W = Annotated<TSQLSvrSynonymScript>(Rig, S.get(), Mode);
            ASSERT_TRUE(W->Describe());
            L.Add(QStringLiteral("%1 %2").arg(Level).arg(Mode == gsmDisplay ? "display" : "scripter"),
                  W->ScriptAsText());
        }
    TTableRig Rig(2008);
    // Cleared only after the loop, whose four cases need the reference. Describe must still
    // succeed without one.
    S->Reference.clear();
    auto W = Annotated<TSQLSvrSynonymScript>(Rig, S.get());
    ASSERT_TRUE(W->Describe());
    L.Add("without reference", W->ScriptAsText());
    EXPECT_GOLDEN("sqlserver", "other/synonyms.sql", L.Text);
}

TEST(SqlOtherScripts, SequencesCreatedAndAlteredByEveryChangedOption) {
    TTableRig Rig(2012);
    TCaseLog L;
    auto Decimal = Sequence(QStringLiteral("sys"), QStringLiteral("decimal"), QStringLiteral("18"));
    // Cached with no size set, against the bigint sequence, which is cached with size 50.
    Decimal->isCached = true;
    auto Bigint = Sequence(QStringLiteral("sys"), QStringLiteral("bigint"), QStringLiteral("19"));
    Bigint->isCached = true;
    Bigint->CacheSize = 50;
    Bigint->isCycling = true;
    // A type from schema app instead of sys, with no size and with the cache and cycle options
    // left untouched.
    auto Typed = Sequence(QStringLiteral("app"), QStringLiteral("Counter"), QString());
    for (auto* S : {Decimal.get(), Bigint.get(), Typed.get()}) {
        auto W = Annotated<TSQLSvrSequenceScript>(Rig, S);
        ASSERT_TRUE(W->Describe());
        L.Add(S->SysType, W->ScriptAsText());
    }
    // Repeats what Bigint was given field by field, so the first alter finds no difference. A
    // field added to Bigint above must be added here too, or the unchanged case stops being one.
    auto Target = Sequence(QStringLiteral("sys"), QStringLiteral("bigint"), QStringLiteral("19"));
    Target->isCached = true;
    Target->CacheSize = 50;
    Target->isCycling = true;
    auto Same = Annotated<TSQLSvrSequenceScript>(Rig, Bigint.get());
    ASSERT_TRUE(Same->DescribeAlter(Target.get(), 0));
    L.Add("alter unchanged", Same->ScriptAsText());
    // Start goes from 1 to 100, the step from 1 to 5 and the maximum down to 1000, while cycling
    // and caching go off. The minimum stays 1, and CacheSize keeps its 50 although isCached is now
    // false.
    Target->StartValue = 100;
    Target->Increment = 5;
    Target->Maximum = 1000;
    Target->isCycling = false;
    Target->isCached = false;
    // A fresh writer keeps this case's text apart from the unchanged one.
    auto Changed = Annotated<TSQLSvrSequenceScript>(Rig, Bigint.get());
    ASSERT_TRUE(Changed->DescribeAlter(Target.get(), 0));
    L.Add("alter changed", Changed->ScriptAsText());
    // A table is no sequence to compare with, so the writer must answer false.
    EXPECT_FALSE(Annotated<TSQLSvrSequenceScript>(Rig, Bigint.get())->DescribeAlter(Rig.Table, 0));
    EXPECT_GOLDEN("sqlserver", "other/sequences.sql", L.Text);
}

TEST(SqlOtherScripts, CollectionsPlanGuidesDiagramsAndDatabaseProperties) {
    TTableRig Rig(2012);
    // Authorization has to count here, because the collection below has a principal. The setter is
    // called on the SQL Server options class, so the rig must hold options of that class.
    dynamic_cast<TSQLSvrCompareOptions*>(Rig.Options->ReadCompareOptions())->SetIgnoreAuthorization(false);
    TCaseLog L;
    auto X = Named<TXMLSchemaCollection>(QStringLiteral("Orders"), QStringLiteral("dbo"));
    X->Principal = QStringLiteral("app");
    // The apostrophe in the XML comment puts a quote inside the content, which a T-SQL literal has
    // to double.
    X->Content =
        QStringLiteral("<xsd:schema xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"><!-- it's --></xsd:schema>");
    auto XW = Annotated<TSQLSvrXMLSchemaCollectionScript>(Rig, X.get());
    ASSERT_TRUE(XW->Describe());
    L.Add("xml schema collection", XW->ScriptAsText());
    // A name holding "%s" leaves the rest of its guard in place.
    auto Odd = Named<TXMLSchemaCollection>(QStringLiteral("Rate%sPlan"), QStringLiteral("dbo"));
    // Made without Annotated, so ShowPrint and ShowHints are not turned on; the check below needs
    // the guard to be the very first text.
    auto OddDrop = Rig.Writer<TSQLSvrXMLSchemaCollectionScript>(gsmScripter, Odd.get());
    ASSERT_TRUE(OddDrop->DescribeDrop(Odd.get()));
    EXPECT_TRUE(OddDrop->ScriptAsText().startsWith(
        QLatin1String("IF EXISTS ( SELECT 1 FROM sys.xml_schema_collections WHERE name = N'Rate%sPlan' AND schema_id = "
                      "SCHEMA_ID(N'dbo') )\r\nDROP XML SCHEMA COLLECTION")));

    auto G = Named<TSQLPlanGuide>(QStringLiteral("Guide"));
    // The leading blanks and the trailing line break are deliberate input: the golden text shows
    // what becomes of them.
    G->Definition =
        QStringLiteral("  exec sp_create_plan_guide @name = N'Guide', @stmt = N'SELECT 1', @type = N'SQL'\r\n");
    auto GW = Annotated<TSQLSvrPlanGuideScript>(Rig, G.get());
    ASSERT_TRUE(GW->Describe());
    L.Add("plan guide", GW->ScriptAsText());

    // Two diagrams in one final script: the diagram table once, before the first.
    for (const char* Name : {"Main", "O'Brien"}) {
        auto D = Named<TDiagram>(QLatin1String(Name));
        D->ID = 3;
        D->Principal = QStringLiteral("1");
        D->Version = QStringLiteral("1");
        D->SchemaData = QStringLiteral("D0CF11E0");
        // Each diagram gets a new writer but the same rig, so whatever the first one notes on the
        // rig's target is there for the second.
        auto DW = Annotated<TSQLSvrDiagramScript>(Rig, D.get());
        DW->AsFinalScript = true;
        ASSERT_TRUE(DW->Describe());
        L.Add(QLatin1String(Name), DW->ScriptAsText());
        // Only "Main" is dropped, picked by its first letter. The drop therefore sits between the
        // two creates in the golden file.
        if (*Name == 'M') {
            auto Drop = Annotated<TSQLSvrDiagramScript>(Rig, D.get());
            ASSERT_TRUE(Drop->DescribeDrop(D.get()));
            L.Add("diagram drop", Drop->ScriptAsText());
        }
    }
    EXPECT_TRUE(Rig.Target->HasSysDiagrams);

    auto P = std::make_unique<TSQLDatabaseProperties>();
    P->WriteName(QStringLiteral("Sales"));
    auto PW = Annotated<TSQLSvrDBScript>(Rig, P.get());
    ASSERT_TRUE(PW->Describe());
    // Describe must leave both switches on, as Annotated set them, whatever it does with them on
    // the way.
    EXPECT_TRUE(PW->ShowHints && PW->ShowPrint);
    L.Add("database properties", PW->ScriptAsText());
    EXPECT_GOLDEN("sqlserver", "other/collections_guides_diagrams.sql", L.Text);
}

TEST(SqlOtherScripts, DatabasePropertiesCarryTheirPropertiesWithoutHintsOrPrints) {
    TTableRig Rig(2012);
    TCaseLog L;
    auto P = std::make_unique<TSQLDatabaseProperties>();
    P->WriteName(QStringLiteral("Sales"));
    auto* Prop = NewItem<TExtendedProperty>(P->Properties());
    Prop->PropName = QStringLiteral("Owner's note");
    Prop->PropValue = QStringLiteral("Kept by finance");
    Prop->PropValueDT = QStringLiteral("nvarchar");
    auto W = Annotated<TSQLSvrDBScript>(Rig, P.get());
    ASSERT_TRUE(W->Describe());
    EXPECT_TRUE(W->ShowHints && W->ShowPrint);
    // ShowPrint is on, yet a single PRINT is expected in the whole script: a print for the
    // property as well would make the count 2.
    EXPECT_EQ(W->ScriptAsText().count(QLatin1String("PRINT")), 1);
    EXPECT_EQ(W->ScriptAsText().count(QLatin1String("sp_addextendedproperty")), 1);
    L.Add("create", W->ScriptAsText());
    auto D = Annotated<TSQLSvrDBScript>(Rig, P.get());
    ASSERT_TRUE(D->DescribeDrop(P.get()));
    EXPECT_TRUE(D->ShowHints);
    EXPECT_EQ(D->ScriptAsText().count(QLatin1String("sp_dropextendedproperty")), 1);
    L.Add("drop", D->ScriptAsText());
    // The database writer refuses to drop an object of another kind, here the rig's table.
    EXPECT_FALSE(Annotated<TSQLSvrDBScript>(Rig, P.get())->DescribeDrop(Rig.Table));
    EXPECT_GOLDEN("sqlserver", "other/database_properties.sql", L.Text);
}
