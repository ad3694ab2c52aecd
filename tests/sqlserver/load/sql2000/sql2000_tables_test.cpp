/*
 * Checks tables, columns, defaults, rules and check constraints of the 2000 loader. Most tests
 * read the small database after a full load made in SetUp; the last ones change one condition,
 * such as ignored collations, a stop, a null value or a failing query. Several values are the work
 * of more than one family: the column query starts a column, the constraint family adds default
 * and rule names, and the type family names its user type. The stop test runs the families by hand
 * to see the state in between.
 */
#include "core/model/base_table.h"
#include "core/model/column.h"
#include "schema/sqlserver/sqlserver_code.h"
#include "schema/sqlserver/sqlserver_index.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "schema/sqlserver/sqlserver_table.h"
#include "tests/sqlserver/load/sql2000/sql2000_load_support.h"

#include <gtest/gtest.h>

namespace {

// The name must match exactly, including case; null when the table has no such column.
TColumn* ColumnNamed(TBaseTable* T, const QString& Name) {
    for (TPersistent* Item : *T->Columns())
        if (auto* C = dynamic_cast<TColumn*>(Item); C && C->ColName == Name) return C;
    return nullptr;
}

// The small 2000 database, loaded once per test.
class Sql2000Tables : public testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running, so the tests may rely on S.
    void SetUp() override {
        Scene.UseSmallDatabase();
        ASSERT_TRUE(Scene.Load->LoadSchema()) << Scene.Alerts().join(u'\n').toStdString();
        S = dynamic_cast<TSQLSvrBaseSchema*>(Scene.Load->Schema());
    }
    TBaseTable* Table(const char* Name) { return TableNamed(S, QLatin1String(Name)); }
    // A missing table gives null just like a missing column, so the caller has one case to check.
    TColumn* Column(const char* TableName, const char* Name) {
        TBaseTable* T = Table(TableName);
        return T ? ColumnNamed(T, QLatin1String(Name)) : nullptr;
    }

    TSql2000Scene Scene;
    TSQLSvrBaseSchema* S = nullptr;
};

TEST_F(Sql2000Tables, TablesCarryTheirFileGroupsAndFullTextIndex) {
    ASSERT_EQ(S->Tables()->Count(), 3);
    ASSERT_EQ(S->Catalogs()->Count(), 1);
    auto* Customers = dynamic_cast<TSQL2000Table*>(Table("Customers"));
    ASSERT_NE(Customers, nullptr);
    EXPECT_EQ(Customers->ID, 101);
    EXPECT_EQ(Customers->ReadOwner(), "dbo");
    // The table points back to the very schema object that holds it.
    EXPECT_EQ(Customers->ParentSchema, S);
    ASSERT_EQ(Customers->FullTextIndexes()->Count(), 1);
    auto* Index = Customers->FullTextIndexes()->Item<TSQLFullTextIndex>(0);
    ASSERT_NE(Index, nullptr);
    EXPECT_TRUE(Index->Active);
    EXPECT_EQ(Index->Catalog, "MainCat");
    // A catalog id that names no loaded catalog leaves the index without one.
    auto* Orders = Table("Orders");
    // An unknown catalog id does not cost the table its index; only the catalog name stays empty.
    ASSERT_EQ(Orders->FullTextIndexes()->Count(), 1);
    EXPECT_TRUE(Orders->FullTextIndexes()->Item<TSQLFullTextIndex>(0)->Catalog.isEmpty());
}

TEST_F(Sql2000Tables, OnlyTablesWithALargeColumnKeepTheirTextFileGroup) {
    // Notes has the ntext column Body and keeps the group. Customers has no such column, so its
    // text group is empty while its ordinary file group remains.
    EXPECT_EQ(Table("Notes")->GetTextFileGroup(), "TEXTS");
    EXPECT_TRUE(Table("Customers")->GetTextFileGroup().isEmpty());
    EXPECT_EQ(Table("Customers")->GetFileGroup(), "PRIMARY");
}

TEST_F(Sql2000Tables, ColumnsOfUnloadedTablesArePassedOver) {
    // The six are CustID, Name, Code, Doubled, Zero and Later. Rows of tables that are not loaded
    // must not add to any of these counts.
    EXPECT_EQ(Table("Customers")->Columns()->Count(), 6);
    EXPECT_EQ(Table("Notes")->Columns()->Count(), 2);
    EXPECT_EQ(Table("Orders")->Columns()->Count(), 1);
    EXPECT_EQ(Column("Customers", "CustID")->InTable, Table("Customers"));
    EXPECT_EQ(Column("Customers", "Doubled")->ColPos, 4);
}

TEST_F(Sql2000Tables, ColumnTypesSizesAndFlags) {
    TColumn* CustID = Column("Customers", "CustID");
    EXPECT_EQ(CustID->DataType(), "int");
    // -1 marks a column of a plain system type; a user type has its id here, such as 260 below.
    EXPECT_EQ(CustID->UDTType, -1);
    EXPECT_EQ(CustID->IdentitySettings, "(1, 1)");
    EXPECT_TRUE(CustID->Identity);
    EXPECT_TRUE(CustID->NotForReplication);
    EXPECT_FALSE(CustID->Nullable);
    // A user type: its id and the system type beneath; the type family then names it.
    TColumn* Code = Column("Customers", "Code");
    EXPECT_EQ(Code->UDTType, 260);
    EXPECT_EQ(Code->DataType(), "CodeType");
    EXPECT_EQ(Code->BaseType, "char");
    // Character columns report 0 for both, while the computed column below keeps its precision of
    // 18 and scale of 2.
    EXPECT_EQ(Code->Precision, 0);
    EXPECT_EQ(Code->Scale, 0);
    EXPECT_TRUE(Code->Nullable);
    TColumn* Doubled = Column("Customers", "Doubled");
    EXPECT_EQ(Doubled->Precision, 18);
    EXPECT_EQ(Doubled->Scale, 2);
    EXPECT_TRUE(Doubled->Computed);
    EXPECT_EQ(Column("Customers", "Name")->Collation, "Latin1_General_CI_AS");
    EXPECT_EQ(Column("Customers", "Name")->RawSize(), 50);
    EXPECT_TRUE(Column("Notes", "NoteID")->GUIDCol);
    EXPECT_EQ(Column("Notes", "Body")->BaseType, "ntext");
}

// The catalog can spread a long text over several rows. They must end as one object with the
// pieces in order, so the count of 1 matters as much as the text.
TEST_F(Sql2000Tables, LongTextsAreJoinedIntoOneObject) {
    TBaseTable* Customers = Table("Customers");
    ASSERT_EQ(Customers->CheckConstraints()->Count(), 1);
    auto* Check = Customers->CheckConstraints()->Item<TSQL2000Constraint>(0);
    EXPECT_EQ(Check->ConstraintName, "CK_Long");
    EXPECT_EQ(Check->CheckClause, "([CustID] > 0 and [CustID] < 100)");
    EXPECT_EQ(Check->ConstraintType, ctCheck);
    EXPECT_TRUE(Check->NotTrusted);
    EXPECT_TRUE(Check->Disabled);
    // This flag is read separately from the other two: it is false here and true for the check on
    // Notes.
    EXPECT_FALSE(Check->NotReplicated);
    EXPECT_EQ(Check->InTable, Customers);
    TColumn* Name = Column("Customers", "Name");
    EXPECT_EQ(Name->DefaultValue, "('xyz')");
    EXPECT_EQ(Name->ForceDefaultName(), "DF_Name");
    EXPECT_EQ(Name->ForceDefaultOwner(), "dbo");
    // The text of a computed column goes to ComputedValue, not to DefaultValue.
    EXPECT_EQ(Column("Customers", "Doubled")->ComputedValue, "([CustID] * 2)");
    auto* NotesCheck = Table("Notes")->CheckConstraints()->Item<TSQL2000Constraint>(0);
    ASSERT_NE(NotesCheck, nullptr);
    EXPECT_TRUE(NotesCheck->NotReplicated);
}

TEST_F(Sql2000Tables, BoundDefaultsAndRulesAreNamedByTheirColumns) {
    ASSERT_EQ(S->ReadDefaults()->Count(), 1);
    ASSERT_EQ(S->ReadRules()->Count(), 1);
    auto* Default = S->ReadDefaults()->Item<TSQLDefault>(0);
    EXPECT_EQ(Default->ReadName(), "DefZero");
    EXPECT_EQ(Default->Definition, "CREATE DEFAULT DefZero AS 0");
    EXPECT_EQ(S->ReadRules()->Item<TSQLRule>(0)->ReadName(), "RulePos");
    // A bound default is stored in the column as a bracketed reference to the object, not as its
    // value 0, which stays in the default's own definition.
    EXPECT_EQ(Column("Customers", "Zero")->DefaultValue, "[dbo].[DefZero]");
    // The column query gave no default name: the default list names it.
    TColumn* Later = Column("Customers", "Later");
    EXPECT_EQ(Later->ForceDefaultName(), "DefZero");
    EXPECT_EQ(Later->DefaultValue, "[dbo].[DefZero]");
    // Rules follow the same path, but name and owner are kept in separate fields.
    EXPECT_EQ(Column("Customers", "Code")->RuleName, "RulePos");
    EXPECT_EQ(Column("Customers", "Code")->RuleOwner, "dbo");
    // The default of an unloaded column is dropped without a word.
    EXPECT_TRUE(Scene.Alerts().isEmpty()) << Scene.Alerts().join(u'\n').toStdString();
}

TEST(Sql2000Columns, IgnoringCollationsReadsNone) {
    TSql2000Scene Scene;
    // Registered ahead of the small database, whose own Customers has six columns. The two columns
    // counted below show that this fixture's rows were used.
    Scene.Use("columns_nocollation.fixture");
    Scene.UseSmallDatabase();
    // Must be set before the load, since it changes what the column family reads.
    Scene.Load->WriteIgnoreCollationOrder(true);
    ASSERT_TRUE(Scene.Load->LoadSchema()) << Scene.Alerts().join(u'\n').toStdString();
    TBaseTable* Customers = TableNamed(Scene.Load->Schema(), "Customers");
    ASSERT_EQ(Customers->Columns()->Count(), 2);
    EXPECT_TRUE(ColumnNamed(Customers, "Name")->Collation.isEmpty());
}

// Asks for a stop at the first progress report of one family.
class TStopAt : public TSQLLoad {
public:
    TStopAt(TBasePhysicalConnect* C, QString Progress) : TSQLLoad(C), FProgress(std::move(Progress)) {}
    bool CancelProcess(const QString& Msg, int Count, int Total) override {
        // The whole progress text must match. Other reports go to the base class, so its own
        // cancelling still works.
        return Msg == FProgress || TSQLLoad::CancelProcess(Msg, Count, Total);
    }

private:
    QString FProgress;
};

TEST(Sql2000Columns, AStopEndsTheColumnAndConstraintFamilies) {
    // The first round stops in the column family; the second lets the columns finish and stops in
    // the constraint family.
    for (const char* Progress : {"Loading Columns", "Loading Check Constraints, Defaults && Rules"}) {
        TSql2000Scene Scene;
        Scene.UseSmallDatabase();
        auto Load = std::make_unique<TStopAt>(Scene.S.Conn.get(), QLatin1String(Progress));
        // The families are called one by one in the driver's order, since LoadSchema would leave
        // no schema to inspect after a stop. Each step relies on the one before it.
        ASSERT_TRUE(Load->OpenConnection(&Scene.S.Settings));
        Load->WriteSchema(std::make_unique<TSQL2000Schema>());
        ASSERT_TRUE(Load->FetchCatalogs() && Load->LoadTables());
        const bool Columns = Load->FetchColumns();
        if (QLatin1String(Progress) == QLatin1String("Loading Columns")) {
            EXPECT_FALSE(Columns);
            // Without complete columns there is nothing for the constraint half of the test to
            // work on.
            continue;
        }
        ASSERT_TRUE(Columns);
        // Before the type family runs, a user type column has no type name of its own.
        EXPECT_TRUE(ColumnNamed(TableNamed(Load->Schema(), "Customers"), "Code")->DataType().isEmpty());
        // A stopped family returns false but leaves the schema in place, so its half-finished
        // state can be read.
        EXPECT_FALSE(Load->FetchConstraints());
        // The stop came before phase 3: the column the default list would name stays unnamed.
        TColumn* Later = ColumnNamed(TableNamed(Load->Schema(), "Customers"), "Later");
        EXPECT_TRUE(Later->ForceDefaultName().isEmpty());
        EXPECT_EQ(dynamic_cast<TSQLSvrBaseSchema*>(Load->Schema())->ReadDefaults()->Count(), 0);
    }
}

TEST(Sql2000Columns, NullCatalogValuesAreAlerted) {
    TSql2000Scene Scene;
    // This answer comes before the small database's own catalog row; the row it gives has id 7 and
    // a null name.
    Scene.S.Answer({"Select ftcatid, name From dbo.sysfulltextcatalogs WITH (NOLOCK) Order By ftcatid"},
                   {"ftcatid Int32", "name WideString"}, {"7 NULL"});
    Scene.UseSmallDatabase();
    ASSERT_TRUE(Scene.Load->LoadSchema());
    // A null name is reported with the catalog's id and does not end the load.
    EXPECT_EQ(Scene.Alerts(), QStringList{"Within:Value Assign - Catalog Name is Null for Catalog ID 7"});
}

TEST(Sql2000Columns, AFailingQueryEndsTheLoadUnderTheFamilyName) {
    TSql2000Scene Scene;
    // Unlike the failing probes for optional facts, a failing family query ends the load.
    Scene.S.Fail({"Select ftcatid, name From dbo.sysfulltextcatalogs WITH (NOLOCK) Order By ftcatid"},
                 QStringLiteral("Invalid object name 'sysfulltextcatalogs'"));
    Scene.UseSmallDatabase();
    EXPECT_FALSE(Scene.Load->LoadSchema());
    ASSERT_EQ(Scene.Alerts().size(), 1);
    // Only the family prefix is required, so the rest of the message may vary.
    EXPECT_TRUE(Scene.Alerts()[0].startsWith("Within:Catalogs - ")) << Scene.Alerts()[0].toStdString();
}

} // namespace
