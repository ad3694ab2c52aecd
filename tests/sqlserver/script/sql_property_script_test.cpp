/*
 * Checks how extended properties of a table and a column are added, updated and dropped.
 * TPropFixture builds one orders table with four properties, and the golden test runs each
 * operation with a fresh writer on that shared fixture, collecting the sections in one text. The
 * list tests check empty and null input and exact output. None of the cases changes the fixture's
 * properties, so the sections stay independent of one another.
 */
#include "sqlserver/script/sql_property_script.h"

#include "core/model/permission.h"
#include "schema/sqlserver/sqlserver_column.h"
#include "tests/sqlserver/script/object_script_rig.h"
#include "tests/support/golden.h"
#include "tests/support/qstring_printer.h"

#include <gtest/gtest.h>

using namespace ObjectRig;
using namespace SqlModel;

namespace {

using TPropRig = TRig<TSQLSvrPropertyScript>;

// The parent is fixed to the table dbo.Orders. Only with a Column are OwnerType and OwnerName
// filled in, which makes it a column property. The value is passed as text whatever its Type, so
// the int 3 arrives as "3".
TExtendedProperty* AddProp(TBaseList* List, const QString& Name, const QString& Value, const QString& Column = {},
                           const QString& Type = QStringLiteral("nvarchar")) {
    auto* P = NewItem<TExtendedProperty>(List);
    P->PropName = Name;
    P->PropValue = Value;
    P->PropValueDT = Type;
    P->ParentOwner = QStringLiteral("dbo");
    P->ParentType = QStringLiteral("TABLE");
    P->Parent = QStringLiteral("Orders");
    if (!Column.isEmpty()) {
        P->OwnerType = QStringLiteral("COLUMN");
        P->OwnerName = Column;
    }
    return P;
}

// The orders table: a column property, a table property with a quote, a numeric one and a foreign key's.
struct TPropFixture {
    // The raw pointers below lead to objects built in this rig's source, so they are good only as
    // long as the fixture lives.
    TPropRig Rig;
    TSQLTable* Table;
    TSQLBaseColumn* Id;
    TExtendedProperty* ColumnProp;
    TExtendedProperty* TableProp;

    explicit TPropFixture(const TModeLevel& Row) : Rig(Row.Mode, Row.Version) {
        Table = AddTable(*Rig.Source, QStringLiteral("dbo"), QStringLiteral("Orders"));
        Id = NewItem<TSQLBaseColumn>(Table->Columns());
        Id->ColName = QStringLiteral("Id");
        Id->InTable = Table;
        // The column's property is kept in the table's list and tied to the column by the name Id.
        // A writer for the column has to find it there.
        ColumnProp = AddProp(Table->Properties(), QStringLiteral("MS_Description"), QStringLiteral("Order key"),
                             QStringLiteral("Id"));
        // Same property name as on the column, so the two can be told apart only by their level.
        TableProp = AddProp(Table->Properties(), QStringLiteral("MS_Description"), QStringLiteral("Bob's orders"));
        AddProp(Table->Properties(), QStringLiteral("Version"), QStringLiteral("3"), {}, QStringLiteral("int"));
        AddProp(Table->Properties(), QStringLiteral("FKNote"), QStringLiteral("x"))->ForeignKey = true;
    }
};

} // namespace

class SqlPropertyScripts : public ::testing::TestWithParam<TModeLevel> {};

TEST_P(SqlPropertyScripts, MatchGolden) {
    TPropFixture F(GetParam());
    QString Text;
    {
        auto W = F.Rig.For(F.Id);
        const bool Ok = W->Describe();
        Text += Sections(QStringLiteral("column property"), *W, Ok);
    }
    {
        auto W = F.Rig.For(F.Table);
        W->IgnoreFKs = true;
        const bool Ok = W->Describe();
        Text += Sections(QStringLiteral("table properties without the foreign key's"), *W, Ok);
    }
    {
        auto W = F.Rig.For(F.Table);
        // Turns the same property from an add into an update.
        W->AsAlter = true;
        const bool Ok = W->DescribeProp(F.TableProp);
        Text += Sections(QStringLiteral("update"), *W, Ok);
    }
    {
        // The table-level drop after the column-level one keeps no level-2 arguments.
        auto W = F.Rig.For(F.Table);
        bool Ok = W->DescribeDrop(F.ColumnProp, false);
        // The call stands before Ok so that the second drop runs even when the first one failed;
        // the other way round, && would skip it.
        Ok = W->DescribeDrop(F.TableProp, false) && Ok;
        Text += Sections(QStringLiteral("column then table drop"), *W, Ok);
    }
    {
        TBaseList Two(QStringLiteral("P"), TExtendedProperty::StaticClass());
        // Both properties already belong to the table's list, so this list must not delete them
        // when it goes out of scope.
        Two.OwnsObjects = false;
        Two.Add(F.ColumnProp);
        Two.Add(F.TableProp);
        auto W = F.Rig.For(F.Table);
        const bool Ok = W->DescribeAnyDrop(&Two);
        Text += Sections(QStringLiteral("drop of two"), *W, Ok);
        // A second writer for the adds, so their section does not begin with the drops.
        auto A = F.Rig.For(F.Table);
        const bool AddOk = A->DescribeAny(&Two);
        Text += Sections(QStringLiteral("add of two"), *A, AddOk);
    }
    EXPECT_GOLDEN(QStringLiteral("sqlserver"),
                  QStringLiteral("properties_%1.sql").arg(QString::fromStdString(GetParam().Name)), Text);
}

INSTANTIATE_TEST_SUITE_P(Modes, SqlPropertyScripts, ::testing::ValuesIn(ModeLevels()), RowName);

TEST(SqlPropertyScriptsLists, EmptyListIsFalseAndWritesNothing) {
    TPropFixture F({gsmScripter, sv16, "x"});
    TBaseList Empty(QStringLiteral("P"), TExtendedProperty::StaticClass());
    auto W = F.Rig.For(F.Table);
    // Empty and null lists are both answered with false, and neither may leave text behind.
    EXPECT_FALSE(W->DescribeAnyDrop(&Empty));
    EXPECT_FALSE(W->DescribeAny(&Empty));
    EXPECT_FALSE(W->DescribeAnyDrop(nullptr));
    EXPECT_TRUE(W->Script().isEmpty());
}

TEST(SqlPropertyScriptsLists, ValueTextOnlyWithoutExecute) {
    TPropFixture F({gsmDisplay, sv16, "x"});
    auto W = F.Rig.For(F.Id);
    // Without the call around it, the script is the bare value: no quoting, no procedure name and
    // no GO.
    W->WithExecute = false;
    ASSERT_TRUE(W->Describe());
    EXPECT_EQ(W->Script(), QStringList{QStringLiteral("Order key")});
}

TEST(SqlPropertyScriptsLists, WriterBaseAppendsThePropertyText) {
    TPropFixture F({gsmDisplay, sv16, "x"});
    // A second rig supplies the base writer, while the table and its property still come from the
    // fixture.
    TRig<TSQLSvrScript> Base(gsmDisplay, sv16);
    auto W = Base.For(F.Table);
    W->ShowPrint = false;
    ASSERT_TRUE(W->DescribeExtendedProperty(F.TableProp));
    // The quote in Bob's orders is doubled, and the arguments end at the table because the
    // property names no column.
    EXPECT_EQ(W->Script(),
              (QStringList{QStringLiteral("exec sp_addextendedproperty N'MS_Description', N'Bob''s orders', N'Schema', "
                                          "N'dbo', 'TABLE', N'Orders'"),
                           QStringLiteral("GO")}));
}
