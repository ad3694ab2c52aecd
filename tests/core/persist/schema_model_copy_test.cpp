// The generic kinds through the engines that walk their published properties: property copy and project files.

#include "core/model/base_schema.h"
#include "core/model/base_table.h"
#include "core/model/column.h"
#include "core/model/constraint.h"
#include "core/model/generic_registration.h"
#include "core/model/model_registration.h"
#include "core/persist/object_copy.h"
#include "core/persist/pfxml.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

// The generic table keeps its keys public; a server kind's table publishes them, as this one does.
class TKeyedTable : public TBaseTable {
    // Q_GADGET needs code that moc generates, and for a class declared in a .cpp file that code
    // comes in through the .moc include at the end.
    Q_GADGET
    ZELVO_CLASS(TKeyedTable)
    Q_PROPERTY(TBaseList* ForeignKeys READ ForeignKeys)
};

namespace {

// Both tests call this, so one process may run it twice and the registrations have to bear
// repeating.
void Register() {
    RegisterModelBaseClasses();
    RegisterGenericKinds();
    RegisterClass(TKeyedTable::StaticClass());
}

TBaseTable* AddTable(TBaseSchema& S, int ID, const char* Name) {
    auto* T = new TKeyedTable;
    T->ID = ID;
    T->WriteOwner("dbo");
    T->WriteName(Name);
    for (int C = 0; C < 3; ++C) {
        auto* Col = new TColumn;
        Col->ColName = QStringLiteral("c%1").arg(C);
        Col->ColPos = C + 1;
        Col->WriteDataType("varchar");
        Col->BaseType = "varchar";
        // The sizes differ per column, 20, 21 and 22, so a copy that mixes up columns is caught:
        // c2 has to come back with "22".
        Col->SetRawSize(20 + C);
        T->Columns()->Add(Col);
    }
    auto* PK = new TIndex;
    PK->WriteIndexName(QStringLiteral("PK_%1").arg(Name));
    auto* KeyCol = new TConstraintCol;
    KeyCol->ColName = "c0";
    // The descending order is visible later as "[c0] DESC", which a lost SortDir would not give.
    KeyCol->SortDir = sdDesc;
    PK->Columns()->Add(KeyCol);
    T->Indexes()->Add(PK);
    S.Tables()->Add(T);
    return T;
}

std::unique_ptr<TBaseSchema> SampleSchema() {
    auto S = std::make_unique<TBaseSchema>();
    S->DatabaseName = "Sales";
    TBaseTable* Orders = AddTable(*S, 1, "Orders");
    AddTable(*S, 2, "Customers");
    auto* FK = new TForeignKey;
    FK->KeyName = "FK_Orders_Customers";
    // The key names its target only by ID, here the 2 given to Customers. RefTable is not set in
    // the sample, so the pointer that ExpectSameModel checks must be found while copying or after
    // loading.
    FK->RefTableID = 2;
    FK->DeleteAction = raCascade;
    auto* Col = new TConstraintCol;
    Col->ColName = "c1";
    FK->Columns()->Add(Col);
    Orders->ForeignKeys()->Add(FK);
    return S;
}

// The links are compared with the copy's own tables, so a column, index or key still pointing into
// the source model fails. A failed ASSERT leaves only this helper, not the test that called it;
// the counts are asserted first because the items are then fetched by index.
void ExpectSameModel(const TBaseSchema& Copy) {
    EXPECT_EQ(Copy.DatabaseName, "Sales");
    ASSERT_EQ(Copy.Tables()->Count(), 2);
    auto* Orders = Copy.Tables()->Item<TBaseTable>(0);
    auto* Customers = Copy.Tables()->Item<TBaseTable>(1);
    ASSERT_TRUE(Orders && Customers);
    EXPECT_EQ(Orders->DisplayName(), "dbo.Orders");
    ASSERT_EQ(Orders->Columns()->Count(), 3);
    auto* C2 = Orders->Columns()->Item<TColumn>(2);
    EXPECT_EQ(C2->ColName, "c2");
    EXPECT_EQ(C2->Size(), "22");
    EXPECT_EQ(C2->InTable, Orders);
    ASSERT_EQ(Orders->Indexes()->Count(), 1);
    auto* PK = Orders->Indexes()->Item<TIndex>(0);
    EXPECT_EQ(PK->IndexName(), "PK_Orders");
    EXPECT_EQ(PK->InTableView, Orders);
    EXPECT_EQ(PK->DisplayColumns(nullptr, true, false), "[c0] DESC");
    EXPECT_TRUE(Orders->HasPK());
    ASSERT_EQ(Orders->ForeignKeys()->Count(), 1);
    auto* FK = Orders->ForeignKeys()->Item<TForeignKey>(0);
    EXPECT_EQ(FK->KeyName, "FK_Orders_Customers");
    EXPECT_EQ(FK->DeleteAction, raCascade);
    EXPECT_EQ(FK->FKTable, Orders);
    EXPECT_EQ(FK->RefTable, Customers);
}

TEST(SchemaModelCopy, CopyRebuildsTheModelAndItsLinks) {
    Register();
    std::unique_ptr<TBaseSchema> Source = SampleSchema();
    TBaseSchema Copy;
    // The links are expected right after the copy; the file test below has to call SetFK first.
    ASSERT_TRUE(CopyObjectProperties(Source.get(), &Copy));
    ExpectSameModel(Copy);
}

TEST(SchemaModelCopy, ProjectFileReadsTheModelBack) {
    Register();
    std::unique_ptr<TBaseSchema> Source = SampleSchema();
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    const QString File = Dir.filePath("schema.xml");
    TPFXML Writer;
    ASSERT_TRUE(Writer.SaveObjectToFile("Schema", File, Source.get()));
    // Reading goes into an empty schema through a second TPFXML, so nothing can be left over from
    // the writer.
    TBaseSchema Read;
    TPFXML Reader;
    ASSERT_TRUE(Reader.LoadObjectFromFile("Schema", File, &Read));
    // A file reader completes the container's links, as after a load.
    Read.SetFK(nullptr);
    ExpectSameModel(Read);
}

} // namespace

#include "schema_model_copy_test.moc"
