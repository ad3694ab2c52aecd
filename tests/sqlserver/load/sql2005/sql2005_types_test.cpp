/*
 * Loads the user-defined types and checks how they are tied to the objects around them. The scene
 * first plants what earlier families would have left: a column that knows its type only by ID, a
 * table type without its details, and a default and a rule. FetchUDTs then completes the table
 * type, adds alias and CLR types, looks up defaults and rules by ID and gives the column its type
 * name.
 */
#include "tests/sqlserver/load/sql2005/sql2005_code_support.h"

#include <gtest/gtest.h>

namespace {

// Table 101 with a column of the alias type 257, the table type 259, and the default 801 and rule 802.
struct TTypeScene : TCodeScene {
    // All of this must be in the schema before FetchUDTs runs, because the types and the column
    // are matched by ID: 257 for the alias, 259 for the table type, 801 and 802 for the default
    // and the rule.
    explicit TTypeScene(TSQLServerVersion V) : TCodeScene(V) {
        TSQLTable* Orders = AddTable(101, QStringLiteral("Orders"));
        Phone = new TSQL2008Column;
        Phone->ColName = QStringLiteral("Phone");
        Phone->UDTType = 257;
        Orders->Columns()->Add(Phone);
        AddTableType(259, 1001);
        auto* Default = new TSQLDefault;
        Default->ID = 801;
        Default->WriteName(QStringLiteral("DefZero"));
        Default->WriteOwner(QStringLiteral("dbo"));
        Schema()->ReadDefaults()->Add(Default);
        auto* Rule = new TSQLRule;
        Rule->ID = 802;
        Rule->WriteName(QStringLiteral("RulePos"));
        // An owner other than dbo shows that the rule's own owner is copied and not a fixed one.
        Rule->WriteOwner(QStringLiteral("rules"));
        Schema()->ReadRules()->Add(Rule);
    }
    // Typed as the 2005 class because alias types are of that class even on later levels; only the
    // table type is a TSQL2008UDT.
    TSQL2005UDT* Type(int Index) const { return Schema()->UDTs()->Item<TSQL2005UDT>(Index); }

    TSQLColumn* Phone;
};

TEST(Sql2005CodeTypes, AliasTableAndClrTypesAndTheColumnsThatUseThem) {
    TTypeScene X(sv14);
    X.UseCode("types_sv14.fixture");
    ASSERT_TRUE(X.Load->FetchUDTs()) << X.Alerts().join(u'\n').toStdString();
    EXPECT_TRUE(X.Alerts().isEmpty()) << X.Alerts().join(u'\n').toStdString();
    // The table type completed in place, then the alias types, then the CLR type.
    ASSERT_EQ(X.Schema()->UDTs()->Count(), 4);

    TSQL2005UDT* Table = X.Type(0);
    // Still the object the scene added at index 0: its ID is unchanged, and the name and principal
    // have been filled in.
    EXPECT_EQ(Table->ID, 259);
    EXPECT_EQ(Table->ReadName(), "TT_Orders");
    EXPECT_EQ(Table->Principal, "Bob");
    EXPECT_TRUE(Table->HasExtDef);

    TSQL2005UDT* Phone = X.Type(1);
    EXPECT_EQ(Phone->ClassName(), "TSQL2005UDT");
    EXPECT_EQ(Phone->UDTType, utUserDefined);
    EXPECT_EQ(Phone->BaseType, "varchar");
    EXPECT_EQ(Phone->RawSize(), 20);
    EXPECT_TRUE(Phone->Nullable);
    // The names come from looking up ID 801 among the loaded defaults, and the rule's in the same
    // way from 802.
    EXPECT_EQ(Phone->ReadDefaultName(), "DefZero");
    EXPECT_EQ(Phone->ReadDefaultOwner(), "dbo");
    EXPECT_EQ(Phone->DefaultID, 801);
    EXPECT_EQ(Phone->RuleName, "RulePos");
    EXPECT_EQ(Phone->RuleOwner, "rules");
    EXPECT_EQ(Phone->RuleID, 802);

    TSQL2005UDT* Flag = X.Type(2);
    EXPECT_EQ(Flag->ReadOwner(), "sales");
    // A type with nothing bound keeps empty names, and no alert is raised for it.
    EXPECT_EQ(Flag->ReadDefaultName(), "");
    EXPECT_EQ(Flag->RuleName, "");

    TSQL2005UDT* Point = X.Type(3);
    EXPECT_EQ(Point->UDTType, utCLRType);
    EXPECT_EQ(Point->BaseType, "");
    // A CLR type has no base type and no declared length, so its size is -1.
    EXPECT_EQ(Point->RawSize(), -1);
    EXPECT_FALSE(Point->Nullable);
    EXPECT_FALSE(Point->HasExtDef);
    EXPECT_EQ(Point->Assembly, "Geo");
    EXPECT_EQ(Point->AssemblyClass, "Geo.Point");

    EXPECT_EQ(X.Phone->DataType(), "Phone");
    EXPECT_EQ(X.Phone->UDTOwner, "dbo");
    // The column ends up pointing at the very type object in the list, not at a copy.
    EXPECT_EQ(X.Phone->UDT, Phone);
    // One running count covers all kinds of type: four types give calls at 2 and 4.
    EXPECT_EQ(X.Progress, QStringList({"Loading User Defined Data Types 2", "Loading User Defined Data Types 4"}));
}

TEST(Sql2005CodeTypes, SwitchedOffTheColumnsAreStillResolvedAndTheTypesGo) {
    TTypeScene X(sv14);
    X.S.Conn->WriteObjFilter(QStringLiteral("\"{User Defined Type}\""));
    X.UseCode("types_sv14.fixture");
    ASSERT_TRUE(X.Load->FetchUDTs()) << X.Alerts().join(u'\n').toStdString();
    // The types are still read, since the column needs its type name, and then the whole list is
    // emptied, including the table type planted by the scene. The column's pointer is null
    // afterwards, so it cannot refer to a removed type.
    EXPECT_EQ(X.Schema()->UDTs()->Count(), 0);
    EXPECT_EQ(X.Phone->DataType(), "Phone");
    EXPECT_EQ(X.Phone->UDT, nullptr);
}

TEST(Sql2005CodeTypes, On2005EveryRowIsAnAliasAndARefusedClrViewIsNoFailure) {
    TTypeScene X(sv9);
    X.UseCode("types_sv9.fixture");
    ASSERT_TRUE(X.Load->FetchUDTs());
    EXPECT_TRUE(X.Alerts().isEmpty()) << X.Alerts().join(u'\n').toStdString();
    // The planted table type is still at index 0, so the one alias read here is at index 1.
    ASSERT_EQ(X.Schema()->UDTs()->Count(), 2);
    EXPECT_EQ(X.Type(1)->ReadName(), "Phone");
    EXPECT_EQ(X.Phone->DataType(), "Phone");
}

TEST(Sql2005CodeTypes, AzureTypesAndAFailedTypeQuery) {
    {
        TTypeScene X(svAZ12);
        // Azure 12 is answered by the sv14 fixture, so both levels must send the same statements;
        // only the class of the alias types differs.
        X.UseCode("types_sv14.fixture");
        ASSERT_TRUE(X.Load->FetchUDTs()) << X.Alerts().join(u'\n').toStdString();
        EXPECT_EQ(X.Type(1)->ClassName(), "TSQLAzureUDT");
    }
    // Without a fixture the type query itself fails, which ends the family with one alert, unlike
    // the refused CLR view on 2005.
    TTypeScene X(sv14);
    EXPECT_FALSE(X.Load->FetchUDTs());
    EXPECT_EQ(X.AlertsOf(esBad, QStringLiteral("UDTs")).size(), 1) << X.Alerts().join(u'\n').toStdString();
}

} // namespace
