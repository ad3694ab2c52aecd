/*
 * Loads foreign keys from a scripted sv14 database and checks that a key hangs on the table that
 * owns it, points at the table it references, and is dropped with an alert when that table is not
 * in the load. The tables and their columns are put in place before the fetch, because both ends
 * of a key are compared by pointer with these very objects. Which alert a dropped key raises
 * depends on the schema filter of the connection.
 */
#include "tests/sqlserver/load/sql2005/sql2005_indexes_support.h"

#include <gtest/gtest.h>

namespace {

// Lines owns the keys that are kept, so Key reads from it; Orders is only referenced and must end
// up with no keys of its own.
struct TKeysScene : TIndexesScene {
    TKeysScene() : TIndexesScene(sv14) {
        Orders = AddTableWithColumns(101, QStringLiteral("Orders"), {"Id", "Day"});
        Lines = AddTableWithColumns(102, QStringLiteral("Lines"), {"LineId", "OrderId", "OrderDay", "Parent"});
        Use("indexes/foreign_keys_sv14.fixture");
    }
    TForeignKey* Key(int Index) const { return Lines->ForeignKeys()->Item<TForeignKey>(Index); }
    TSQL2014Table* Orders;
    TSQL2014Table* Lines;
};

TEST(Sql2005IndexesForeignKeys, LinkBothTablesWithTheirColumnsActionsAndFlags) {
    TKeysScene X;
    ASSERT_TRUE(X.Load->FetchForeignKeys());
    ASSERT_EQ(X.Lines->ForeignKeys()->Count(), 2);
    EXPECT_EQ(X.Orders->ForeignKeys()->Count(), 0);

    TForeignKey* Key = X.Key(0);
    EXPECT_EQ(Key->KeyName, "FK_Lines_Orders");
    EXPECT_EQ(Key->FKTable, X.Lines);
    EXPECT_EQ(Key->RefTable, X.Orders);
    EXPECT_EQ(Key->RefTableID, 101);
    EXPECT_EQ(Key->FKIndex, "PK_Orders");
    EXPECT_EQ(ColNames(*Key->Columns()), QStringList({"OrderId", "OrderDay"}));
    EXPECT_EQ(ColNames(*Key->References()), QStringList({"Id", "Day"}));
    EXPECT_EQ(Key->References()->Item<TConstraintCol>(1)->ColPos, 2);
    EXPECT_EQ(Key->UpdateAction, raSetNull);
    EXPECT_EQ(Key->DeleteAction, raCascade);
    EXPECT_TRUE(Key->NotTrusted);
    EXPECT_TRUE(Key->NotReplicatedFK);
    EXPECT_TRUE(Key->Disabled);

    // A key may point back at its own table: both ends are then the same object, with Parent on
    // the owning side and LineId on the referenced one.
    TForeignKey* Self = X.Key(1);
    EXPECT_EQ(Self->KeyName, "FK_Lines_Parent");
    EXPECT_EQ(Self->FKTable, X.Lines);
    EXPECT_EQ(Self->RefTable, X.Lines);
    EXPECT_EQ(ColNames(*Self->Columns()), QStringList({"Parent"}));
    EXPECT_EQ(ColNames(*Self->References()), QStringList({"LineId"}));
    EXPECT_EQ(Self->FKIndex, "");
    EXPECT_FALSE(Self->Disabled);

    // The key to a table outside the load is dropped; the key of a table outside it raises nothing.
    EXPECT_EQ(X.Alerts(),
              QStringList({"Within:Foreign Key - The reference table ID could not be located for the FK_Lines_Gone "
                           "foreign key"}));
}

TEST(Sql2005IndexesForeignKeys, AKeyToATableOutsideTheSchemaFilterIsDroppedWithAWarning) {
    TKeysScene X;
    X.S.Settings.WriteSchemaToInclude(QStringLiteral("'dbo'"));
    // The filter goes into the settings first and is handed to the connection with this call, so
    // both steps must stand before the fetch.
    X.S.Conn->SetConnection(&X.S.Settings);
    ASSERT_TRUE(X.Load->FetchForeignKeys());
    // The same two keys remain as without a filter. Only the alert changes: it is filed under the
    // name of the dropped key instead of the stage, and as a warning.
    EXPECT_EQ(X.Lines->ForeignKeys()->Count(), 2);
    ASSERT_EQ(X.Alerts().size(), 1);
    EXPECT_EQ(X.Alerts().at(0), "Within:FK_Lines_Gone - Foreign Key Reference FK_Lines_Gone has possibly been excluded "
                                "due to Schema filter. This FK is ignored.");
    EXPECT_EQ(X.Load->SchemaAlerts()->AlertItem(0)->AlertType, esWarning);
}

TEST(Sql2005IndexesForeignKeys, AFailureFilesItsAlert) {
    // The plain scene is used because it sets no fixture: the query finds no scripted answer and
    // the fetch fails.
    TIndexesScene X(sv14);
    X.AddTable(101, QStringLiteral("T"));
    EXPECT_FALSE(X.Load->FetchForeignKeys());
    ASSERT_EQ(X.Alerts().size(), 1);
    EXPECT_TRUE(X.Alerts().at(0).startsWith("Within:Foreign Keys - ")) << X.Alerts().at(0).toStdString();
}

} // namespace
