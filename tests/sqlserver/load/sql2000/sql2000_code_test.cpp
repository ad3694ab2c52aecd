/*
 * Loads the small SQL Server 2000 database and checks how views, procedures, functions and
 * triggers get their source texts and their place in the schema. Objects and texts come from
 * separate queries and are matched while loading, so the data has gaps, stray rows and texts in
 * several pieces. The later tests look at what is asked of the server when a family is empty,
 * switched off or stopped halfway.
 */
#include "core/model/base_table.h"
#include "core/model/general_definition.h"
#include "schema/sqlserver/sqlserver_code.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "tests/sqlserver/load/sql2000/sql2000_load_support.h"

#include <gtest/gtest.h>

namespace {

// The small 2000 database with its views, procedures, functions and triggers, loaded once per test.
class Sql2000Code : public testing::Test {
protected:
    // A failed ASSERT in SetUp keeps GoogleTest from running the test body, so the tests can use S
    // without checking it.
    void SetUp() override {
        Scene.UseSmallDatabase();
        ASSERT_TRUE(Scene.Load->LoadSchema()) << Scene.Alerts().join(u'\n').toStdString();
        S = dynamic_cast<TBaseSchema*>(Scene.Load->Schema());
    }

    TSql2000Scene Scene;
    // Borrowed from the loader in Scene, so it must not be deleted here or used after Scene is
    // gone.
    TBaseSchema* S = nullptr;
};

// Four views cover the matching of texts to views: a normal one, one with an empty text, one after
// that gap, and one without any text row.
TEST_F(Sql2000Code, ViewTextsFollowTheirViewsPastGapsAndStrayRows) {
    ASSERT_EQ(S->Views()->Count(), 4);
    auto* Cust = Named<TSQLView>(S->Views(), "VCust");
    // The text of view 590, made after the view query ran, does not hold up the views after it.
    EXPECT_EQ(Cust->Definition, "CREATE VIEW VCust AS SELECT CustID FROM Customers");
    EXPECT_TRUE(Cust->HasExtDef);
    EXPECT_TRUE(Cust->SchemaBound);
    EXPECT_TRUE(Cust->Quoted);
    EXPECT_EQ(Cust->ParentSchema, S);
    EXPECT_TRUE(Cust->MappedDef().isEmpty());
    auto* Empty = Named<TSQLView>(S->Views(), "VEmpty");
    // HasExtDef says that a text row was found, not that it held anything: VEmpty has an empty
    // definition and the flag set, while VLast has no row and no flag.
    EXPECT_TRUE(Empty->Definition.isEmpty());
    EXPECT_TRUE(Empty->HasExtDef);
    EXPECT_FALSE(Empty->AnsiNulls);
    EXPECT_EQ(Named<TSQLView>(S->Views(), "VThird")->Definition, "CREATE VIEW VThird AS SELECT 3 AS X");
    // After the last text row the walk ends.
    EXPECT_FALSE(Named<TSQLView>(S->Views(), "VLast")->HasExtDef);
}

// SQL Server 2000 splits long texts over several rows, so the pieces must be joined in order:
// pLong ends up as one statement.
TEST_F(Sql2000Code, ProceduresJoinTheirPiecesAndHideEncryptedTexts) {
    ASSERT_EQ(S->Procedures()->Count(), 2);
    auto* Encrypted = Named<TSQLStoredProcedure>(S->Procedures(), "pEnc");
    // A fixed notice takes the place of the text that cannot be read. HasExtDef is still set, and
    // Encrypted tells the two cases apart.
    EXPECT_EQ(Encrypted->Definition,
              "/****** Encrypted object is not transferable, and script can not be generated. ******/");
    EXPECT_TRUE(Encrypted->Encrypted);
    EXPECT_TRUE(Encrypted->HasExtDef);
    auto* Long = Named<TSQLStoredProcedure>(S->Procedures(), "pLong");
    EXPECT_EQ(Long->Definition, "CREATE PROCEDURE pLong AS SELECT 1 SELECT 2");
    EXPECT_EQ(Long->ReadOwner(), "sales");
    EXPECT_FALSE(Long->Encrypted);
}

TEST_F(Sql2000Code, FunctionKindsFollowTheirXType) {
    // One function of each kind, so a mix-up between table, inline and scalar would show in one of
    // the checks below.
    ASSERT_EQ(S->Functions()->Count(), 3);
    EXPECT_EQ(Named<TSQLUserFunction>(S->Functions(), "fTable")->FunctionType, ftTable);
    EXPECT_EQ(Named<TSQLUserFunction>(S->Functions(), "fInline")->FunctionType, ftInline);
    EXPECT_TRUE(Named<TSQLUserFunction>(S->Functions(), "fInline")->SchemaBound);
    EXPECT_EQ(Named<TSQLUserFunction>(S->Functions(), "fScalar")->FunctionType, ftScalar);
    EXPECT_TRUE(Named<TSQLUserFunction>(S->Functions(), "fScalar")->HasExtDef);
}

// Triggers are kept in the list of their table and also carry its name in OwnerName, so both must
// agree.
TEST_F(Sql2000Code, TriggersAreFiledWithTheirTableAndItsOwner) {
    auto* Customers = Named<TBaseTable>(S->Tables(), "Customers");
    ASSERT_EQ(Customers->Triggers()->Count(), 2);
    auto* A = Named<TSQLTrigger>(Customers->Triggers(), "trA");
    // Named gives null for a name that is not in the list, so the test stops here before A is
    // used.
    ASSERT_NE(A, nullptr);
    EXPECT_EQ(A->ReadOwner(), "dbo");
    EXPECT_EQ(A->Definition, "CREATE TRIGGER trA ON Customers FOR INSERT AS SELECT 1");
    EXPECT_TRUE(A->HasExtDef);
    EXPECT_EQ(A->TriggerOwner, toTable);
    EXPECT_EQ(A->OwnerName, "Customers");
    EXPECT_NE(Named<TSQLTrigger>(Customers->Triggers(), "trB"), nullptr);
    // The trigger of the table that was not loaded is not kept anywhere.
    for (TPersistent* Item : *S->Tables())
        EXPECT_EQ(Named<TSQLTrigger>(dynamic_cast<TBaseTable*>(Item)->Triggers(), "trGone"), nullptr);
}

TEST(Sql2000CodeFamilies, NoObjectsAskNoObjectQuery) {
    TSql2000Scene Scene(sv7);
    Scene.UseSmallDatabase();
    ASSERT_TRUE(Scene.Load->LoadSchema()) << Scene.Alerts().join(u'\n').toStdString();
    // The count query shows that the view family did run. The missing object query below is then
    // due to the count of zero, not to a skipped family.
    EXPECT_TRUE(Scene.Asked("Select Count(*) From dbo.sysobjects WITH (NOLOCK) Where sysobjects.xtype = 'V'"));
    EXPECT_FALSE(Scene.Asked("Select sysobjects.id, sysobjects.name as objectname, User_Name(sysobjects.uid) as "
                             "owner, OBJECTPROPERTY(sysobjects.id, 'ExecIsQuotedIdentOn')"));
}

TEST(Sql2000CodeFamilies, SwitchedOffFamiliesAskNothing) {
    TSql2000Scene Scene;
    Scene.UseSmallDatabase();
    // The filter is set before LoadSchema, which decides by it which families to read. The entry
    // in quotes must be recognised like the plain ones.
    Scene.S.Conn->WriteObjFilter("{View}, \"{Stored Procedure}\", {Function}, {Trigger}");
    ASSERT_TRUE(Scene.Load->LoadSchema()) << Scene.Alerts().join(u'\n').toStdString();
    // A switched-off family must not even be counted, and its list is still there but empty.
    EXPECT_FALSE(Scene.Asked("Select Count(*) From dbo.sysobjects"));
    EXPECT_EQ(dynamic_cast<TBaseSchema*>(Scene.Load->Schema())->Views()->Count(), 0);
}

// Asks for a stop at the first progress report of one text.
class TStopAtViews : public TSQLLoad {
public:
    using TSQLLoad::TSQLLoad;
    // The watched text returns true without reaching the base class; other reports keep its normal
    // answer.
    bool CancelProcess(const QString& Msg, int Count, int Total) override {
        return Msg == QLatin1String("Loading View Definitions") || TSQLLoad::CancelProcess(Msg, Count, Total);
    }
};

TEST(Sql2000CodeFamilies, AStopWhileReadingTextsEndsTheFamily) {
    TSql2000Scene Scene;
    Scene.UseSmallDatabase();
    auto Load = std::make_unique<TStopAtViews>(Scene.S.Conn.get());
    // FetchViews is called directly instead of through LoadSchema, so the test must open the
    // connection and supply a schema first.
    ASSERT_TRUE(Load->OpenConnection(&Scene.S.Settings));
    // The loader takes over ownership of the schema, which is why it is fetched back through
    // Schema() below.
    Load->WriteSchema(std::make_unique<TSQL2000Schema>());
    // False reports the stop to the caller. The view rows were read before the first text, so all
    // four are already in the list.
    EXPECT_FALSE(Load->FetchViews());
    // The views read so far stay; none has its text.
    auto* S = dynamic_cast<TBaseSchema*>(Load->Schema());
    ASSERT_EQ(S->Views()->Count(), 4);
    EXPECT_FALSE(S->Views()->Item<TSQLView>(0)->HasExtDef);
}

} // namespace
