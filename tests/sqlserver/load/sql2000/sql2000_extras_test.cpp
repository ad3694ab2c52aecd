/*
 * Checks the parts of a SQL Server 2000 load that hang on other objects: full-text columns,
 * diagrams and extended properties. Each test loads the small database and then looks for the item
 * under the object it should be filed with. Two tests use a 7.0 scene, where diagrams and
 * properties must come back as empty lists.
 */
#include "core/model/base_table.h"
#include "core/model/general_definition.h"
#include "core/model/permission.h"
#include "schema/sqlserver/sqlserver_index.h"
#include "schema/sqlserver/sqlserver_objects.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "tests/sqlserver/load/sql2000/sql2000_load_support.h"

#include <gtest/gtest.h>

namespace {

// Full-text columns are read apart from the tables, so they must be added to an index that is
// already there instead of creating a second one. The three tables cover an index with columns,
// one made for its columns, and one without any.
TEST(Sql2000FullText, ColumnsGoIntoTheTablesOneIndex) {
    TSql2000Scene Scene;
    Scene.UseSmallDatabase();
    ASSERT_TRUE(Scene.Load->LoadSchema()) << Scene.Alerts().join(u'\n').toStdString();
    TBaseTable* Customers = TableNamed(Scene.Load->Schema(), "Customers");
    // The index the table family made keeps its catalog and gets the columns.
    ASSERT_EQ(Customers->FullTextIndexes()->Count(), 1);
    auto* Index = Customers->FullTextIndexes()->Item<TSQLFullTextIndex>(0);
    EXPECT_EQ(Index->Catalog, "MainCat");
    ASSERT_EQ(Index->FullTextColumns()->Count(), 2);
    for (TPersistent* Item : *Index->FullTextColumns()) {
        auto* Col = dynamic_cast<TSQLFullTextColumn*>(Item);
        // The language belongs to the column, not to the index: Code has its own while the other
        // column differs.
        EXPECT_EQ(Col->Language, Col->ColName == QLatin1String("Code") ? 1031 : 1033) << Col->ColName.toStdString();
        // The column writers find the index through the column.
        EXPECT_EQ(Col->FullTextIndex, Index);
    }
    // A table without an active index gets one for its columns.
    TBaseTable* Notes = TableNamed(Scene.Load->Schema(), "Notes");
    ASSERT_EQ(Notes->FullTextIndexes()->Count(), 1);
    EXPECT_EQ(
        Notes->FullTextIndexes()->Item<TSQLFullTextIndex>(0)->FullTextColumns()->Item<TSQLFullTextColumn>(0)->TypeCol,
        "Kind");
    // An index for which no columns were found stays in the table with an empty column list.
    EXPECT_EQ(TableNamed(Scene.Load->Schema(), "Orders")
                  ->FullTextIndexes()
                  ->Item<TSQLFullTextIndex>(0)
                  ->FullTextColumns()
                  ->Count(),
              0);
}

TEST(Sql2000Diagrams, ADiagramIsNamedInAnyCaseAndKeepsItsDataAsHex) {
    TSql2000Scene Scene;
    Scene.UseSmallDatabase();
    ASSERT_TRUE(Scene.Load->LoadSchema()) << Scene.Alerts().join(u'\n').toStdString();
    TBaseList* Diagrams = dynamic_cast<TSQLSvrBaseSchema*>(Scene.Load->Schema())->ReadDiagrams();
    // A diagram is spread over several property rows, which must come together in one object.
    ASSERT_EQ(Diagrams->Count(), 1);
    auto* Diagram = Diagrams->Item<TDiagram>(0);
    EXPECT_EQ(Diagram->ID, 1);
    EXPECT_EQ(Diagram->ReadName(), "Main");
    EXPECT_EQ(Diagram->SchemaGUID, "{EA3E6268-D998-11CE-9454-00AA00A3F36E}");
    // The size is kept as stored and not worked out from the data: it says 34 while DSRefData
    // holds three bytes.
    EXPECT_EQ(Diagram->DSRefBytes, "34");
    EXPECT_EQ(Diagram->Version, "7");
    // Two upper-case digits per byte without a prefix, so the bytes 00, FF and 10 give "00FF10".
    // Leading zeros must stay, or the data could not be turned back into bytes.
    EXPECT_EQ(Diagram->DSRefData, "00FF10");
    EXPECT_EQ(Diagram->SchemaBytes, "2");
    EXPECT_EQ(Diagram->SchemaData, "0A1B");
}

TEST(Sql2000Diagrams, ADatabaseWithoutDtpropertiesHasNone) {
    TSql2000Scene Scene(sv7);
    Scene.UseSmallDatabase();
    ASSERT_TRUE(Scene.Load->LoadSchema()) << Scene.Alerts().join(u'\n').toStdString();
    // ReadDiagrams still returns a list when there is nothing to read, so it can be counted
    // without a null check.
    EXPECT_EQ(dynamic_cast<TSQLSvrBaseSchema*>(Scene.Load->Schema())->ReadDiagrams()->Count(), 0);
    EXPECT_FALSE(Scene.Asked("Select objectid, property"));
}

} // namespace

namespace {

// Finds a property by its value, which works here because the test data uses telling values.
// Returns the first match, or null when there is none.
const TExtendedProperty* PropertyOf(TBaseList* List, const QString& Value) {
    for (TPersistent* Item : *List)
        if (auto* P = dynamic_cast<TExtendedProperty*>(Item); P && P->PropValue.toString() == Value) return P;
    return nullptr;
}

// One property per kind of target, to check both the list it lands in and the fields that name its
// target.
TEST(Sql2000Properties, PropertiesAreFiledWithTheObjectsTheyDescribe) {
    TSql2000Scene Scene;
    Scene.UseSmallDatabase();
    ASSERT_TRUE(Scene.Load->LoadSchema()) << Scene.Alerts().join(u'\n').toStdString();
    auto* S = dynamic_cast<TSQLSvrBaseSchema*>(Scene.Load->Schema());
    // Both database properties share one holder; the quote comes back doubled.
    ASSERT_EQ(S->ReadPropertyList()->Count(), 1);
    TBaseList* Database = S->ReadPropertyList()->Item<TSQLDatabaseProperties>(0)->Properties();
    EXPECT_EQ(Database->Count(), 2);
    EXPECT_NE(PropertyOf(Database, "O''Brien"), nullptr);

    // The table's list also holds the properties of its columns and constraints: "The id", "Key",
    // "Self" and "Range" make up the four.
    TBaseList* Table = TableNamed(S, "Customers")->Properties();
    EXPECT_EQ(Table->Count(), 4);
    const TExtendedProperty* Column = PropertyOf(Table, "The id");
    ASSERT_NE(Column, nullptr);
    // OwnerType and OwnerName name the column itself, Parent and ParentType the table around it.
    // Both pairs are needed, because the property is not filed with the column.
    EXPECT_EQ(Column->OwnerType, "Column");
    EXPECT_EQ(Column->OwnerName, "CustID");
    EXPECT_EQ(Column->Parent, "Customers");
    EXPECT_EQ(Column->ParentType, "Table");
    const TExtendedProperty* Key = PropertyOf(Table, "Key");
    // All constraints share the owner type, so TypeDesc has to tell them apart. ForeignKey is set
    // for "Self" but not for "Range", which has the general description "Constraint".
    EXPECT_EQ(Key->OwnerType, "Constraint");
    EXPECT_EQ(Key->TypeDesc, "Primary Key");
    EXPECT_EQ(Key->OwnerName, "PK_Cust");
    EXPECT_EQ(PropertyOf(Table, "Self")->TypeDesc, "Foreign Key");
    EXPECT_TRUE(PropertyOf(Table, "Self")->ForeignKey);
    EXPECT_EQ(PropertyOf(Table, "Range")->TypeDesc, "Constraint");
    EXPECT_FALSE(PropertyOf(Table, "Range")->ForeignKey);

    // A property below a function goes into the function's own list, with the function as its
    // parent.
    const TExtendedProperty* FnCheck =
        PropertyOf(Named<TGeneralDefinition>(S->Functions(), "fTable")->Properties(), "Fn check");
    ASSERT_NE(FnCheck, nullptr);
    EXPECT_EQ(FnCheck->Parent, "fTable");
    EXPECT_EQ(FnCheck->ParentType, "Function");

    auto* Trigger = Named<TGeneralDefinition>(TableNamed(S, "Customers")->Triggers(), "trA");
    const TExtendedProperty* OnInsert = PropertyOf(Trigger->Properties(), "On insert");
    ASSERT_NE(OnInsert, nullptr);
    // The property is filed with the trigger, yet its parent is the table the trigger belongs to.
    EXPECT_EQ(OnInsert->Parent, "Customers");
    EXPECT_EQ(OnInsert->OwnerType, "Trigger");
}

TEST(Sql2000Properties, A70ServerHasNoneAndSaysNothing) {
    TSql2000Scene Scene(sv7);
    Scene.UseSmallDatabase();
    ASSERT_TRUE(Scene.Load->LoadSchema()) << Scene.Alerts().join(u'\n').toStdString();
    // Extended properties came with SQL Server 2000, so their absence on 7.0 is normal and must
    // not raise an alert.
    EXPECT_TRUE(Scene.Alerts().isEmpty());
    // No holder is created either: the list has 0 entries here, against 1 for the 2000 database.
    EXPECT_EQ(dynamic_cast<TSQLSvrBaseSchema*>(Scene.Load->Schema())->ReadPropertyList()->Count(), 0);
}

} // namespace
