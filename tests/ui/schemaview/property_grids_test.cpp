#include "core/model/general_definition.h"
#include "tests/support/mysql_model_builder.h"
#include "tests/support/oracle_model_builder.h"
#include "tests/support/qstring_printer.h"
#include "tests/support/sqlserver_model_builder.h"
#include "ui/schemaview/property_grids.h"
#include "ui/schemaview/props_list.h"

#include <gtest/gtest.h>

namespace {

QStringList Captions(const QVector<TGridColumn>& Cols) {
    QStringList R;
    for (const TGridColumn& C : Cols)
        R << C.Caption;
    return R;
}

QStringList Names(const TPropsList& L) {
    QStringList R;
    for (int I = 0; I < L.CountNames(); ++I)
        R << L.GetItemName(I);
    return R;
}

} // namespace

TEST(PropertyGrids, PropsListAddsItemsAndSubItemsAndAnswersEmptyOutOfRange) {
    TPropsList L;
    EXPECT_EQ(L.AddItem("A", "1", -1), 0);
    EXPECT_EQ(L.AddItem("B", "2", 3), 1);
    EXPECT_EQ(L.AddSubItem(1, "B1", "x", -1), 0);
    EXPECT_EQ(L.AddSubItem(1, "B2", "y", -1), 1);
    EXPECT_EQ(L.AddSubItem(5, "none", "z", -1), -1);
    EXPECT_EQ(L.CountNames(), 2);
    EXPECT_EQ(L.CountSubs(1), 2);
    EXPECT_EQ(L.CountSubs(7), 0);
    EXPECT_EQ(L.GetSubName(1, 1), "B2");
    EXPECT_EQ(L.GetSubValue(1, 0), "x");
    EXPECT_EQ(L.ValueList[1]->FValueList[1]->FParentID, 1);
    EXPECT_EQ(L.GetItemImage(1), 3);
    EXPECT_EQ(L.GetItemImage(9), 0);
    EXPECT_EQ(L.GetItemName(-1), "");
    L.Clear();
    EXPECT_EQ(L.CountNames(), 0);

    TInfoProp P;
    EXPECT_EQ(P.AddTopic("T", -1), 0);
    EXPECT_EQ(P.AddTopicProp(0, "p", -1), 0);
    EXPECT_EQ(P.AddTopicProp(3, "q", -1), -1);
    EXPECT_EQ(P.GetProperty(0, 0), "p");
    EXPECT_EQ(P.GetProperty(0, 1), "");
    EXPECT_EQ(P.CountProps(0), 1);
}

TEST(PropertyGrids, ColumnsPerMode) {
    auto S = SqlModel::NewSchema(sv10);
    TSQLTable* T = SqlModel::AddTable(*S, "dbo", "t");
    TGridSource Src{T, S.get(), nullptr, nullptr};
    EXPECT_EQ(Captions(GridColumns(gdmColumn, Src)),
              QStringList({"Name", "Data Type", "Nullable", "Default", "Comment"}));
    EXPECT_TRUE(GridColumns(gdmColumn, Src)[2].Check);
    EXPECT_EQ(GridColumns(gdmColumn, Src)[0].Width, 255);
    EXPECT_EQ(Captions(GridColumns(gdmIndex, Src)), QStringList({"Index Name", "Columns", "Unique", "Type"}));
    EXPECT_EQ(Captions(GridColumns(gdmForeignKey, Src)),
              QStringList({"Key Name", "Columns", "Reference Table", "Ref Columns"}));
    EXPECT_EQ(Captions(GridColumns(gdmConstraint, Src)),
              QStringList({"Name", "Constraint Type", "Column/Check", "Comment"}));
    EXPECT_EQ(Captions(GridColumns(gdmTriggers, Src)),
              QStringList({"Trigger Name", "Active", "Trigger Type", "Owner Type", "Owner Name"}));
    EXPECT_EQ(Captions(GridColumns(gdmFullText, Src)),
              QStringList({"Column", "Active", "Language", "Blob Type Column", "Catalog", "Index"}));

    auto M = MySqlModel::NewSchema();
    TGridSource MSrc{MySqlModel::AddTable(*M, "m"), M.get(), nullptr, nullptr};
    EXPECT_EQ(Captions(GridColumns(gdmFullText, MSrc)), QStringList({"Index Name"}));

    auto O = OraModel::NewSchema();
    TGridSource OSrc{OraModel::AddTable(*O, "HR", "T"), O.get(), nullptr, nullptr};
    EXPECT_TRUE(GridColumns(gdmFullText, OSrc).isEmpty());
    EXPECT_EQ(GridRowCount(gdmFullText, OSrc), 0);
}

namespace {

enum TKind { kSql, kMySql, kOracle };

struct TIndexTypeRow {
    const char* Name;
    TKind Kind;
    TIndexType Type;
    const char* Expected;
    bool Clustered = false;
    const char* Filter = "";
    const char* XmlSecondary = "";
};

void PrintTo(const TIndexTypeRow& R, std::ostream* Os) {
    *Os << R.Name;
}

class IndexTypes : public testing::TestWithParam<TIndexTypeRow> {};

const TIndexTypeRow KIndexTypeRows[] = {
    {"SqlPrimary", kSql, itPrimary, "Primary Key"},
    {"SqlClustered", kSql, itIndex, "Clustered Index", true},
    {"SqlNonClustered", kSql, itIndex, "Non Clustered Index"},
    {"SqlFiltered", kSql, itIndex, "Filtered Non Clustered Index", false, "([a]>(0))"},
    {"SqlPrimaryXml", kSql, itXML, "Primary XML Index"},
    {"SqlSecondaryXml", kSql, itXML, "Secondary XML Index on PATH", false, "", "PATH"},
    {"SqlSpatial", kSql, itSpatial, "Spatial"},
    {"SqlColumnStore", kSql, itClusterColumnStore, "Clustered Column Store"},
    {"SqlHash", kSql, itHashIndex, "Hash Index"},
    {"SqlBitmapIsEmpty", kSql, itBitmap, ""},
    {"MySqlPrimary", kMySql, itPrimary, "Primary Key"},
    {"MySqlIndex", kMySql, itIndex, "Index"},
    {"MySqlSpatial", kMySql, itSpatial, "Spatial"},
    {"MySqlXmlIsEmpty", kMySql, itXML, ""},
    {"OraclePrimaryIsEmpty", kOracle, itPrimary, ""},
    {"OracleIndex", kOracle, itIndex, "Index"},
    {"OracleFunctionBitmap", kOracle, itFunctionBitmap, "Functionm based Bitmap"},
    {"OracleIot", kOracle, itIOT, "IOT - Top"},
    {"OracleXml", kOracle, itXML, "XML"},
    {"OracleHashIsEmpty", kOracle, itHashIndex, ""},
};

} // namespace

TEST_P(IndexTypes, ByTableKind) {
    const TIndexTypeRow& R = GetParam();
    std::unique_ptr<TBaseSchema> Schema;
    TBaseTable* T = nullptr;
    TIndex* I = nullptr;
    if (R.Kind == kSql) {
        auto S = SqlModel::NewSchema(sv10);
        T = SqlModel::AddTable(*S, "dbo", "t");
        I = SqlModel::AddIndex(T, "ix", R.Type, {"a"});
        Schema = std::move(S);
    } else if (R.Kind == kMySql) {
        auto S = MySqlModel::NewSchema();
        T = MySqlModel::AddTable(*S, "t");
        I = MySqlModel::AddIndex(T, "ix", R.Type, {"a"});
        Schema = std::move(S);
    } else {
        auto S = OraModel::NewSchema();
        T = OraModel::AddTable(*S, "HR", "T");
        I = OraModel::AddIndex(T, "IX", R.Type, {"A"});
        Schema = std::move(S);
    }
    ASSERT_TRUE(I);
    I->IsClustered = R.Clustered;
    if (auto* I8 = dynamic_cast<TSQL2008Index*>(I)) {
        I8->FilterDefinition = R.Filter;
        I8->XMLSecondaryType = R.XmlSecondary;
    }
    EXPECT_EQ(GetIndexGridText({T, Schema.get(), nullptr, nullptr}, 3, 0, 0), QString(R.Expected));
}

INSTANTIATE_TEST_SUITE_P(PropertyGrids, IndexTypes, testing::ValuesIn(KIndexTypeRows),
                         [](const testing::TestParamInfo<TIndexTypeRow>& I) { return std::string(I.param.Name); });

TEST(PropertyGrids, CheckConstraintAndForeignKeyTexts) {
    auto S = SqlModel::NewSchema(sv10);
    TSQLTable* T = SqlModel::AddTable(*S, "dbo", "t");
    TSQLTable* R = SqlModel::AddTable(*S, "dbo", "r");
    auto* C = SqlModel::NewItem<TConstraint>(T->Constraints());
    C->ConstraintName = "ck_a";
    C->ConstraintType = ctCheck;
    C->CheckClause = "([a]>(0))";
    auto* K = SqlModel::NewItem<TForeignKey>(T->ForeignKeys());
    K->KeyName = "fk_r";
    K->RefTable = R;
    SqlModel::NewItem<TConstraintCol>(K->Columns())->ColName = "r_id";
    SqlModel::NewItem<TConstraintCol>(K->References())->ColName = "id";
    const TGridSource Src{T, S.get(), nullptr, nullptr};
    EXPECT_EQ(GridRowCount(gdmConstraint, Src), 1);
    EXPECT_EQ(GetConstraintGridText(Src, 0, 0, 0), "ck_a");
    EXPECT_EQ(GetConstraintGridText(Src, 1, 0, 0), "1");
    EXPECT_EQ(GetConstraintGridText(Src, 3, 0, 0), "([a]>(0))");
    EXPECT_EQ(GetFKGridText(Src, 2, 0, 0), "r");
    EXPECT_EQ(GetFKGridText(Src, 1, 0, 0), "r_id");
    EXPECT_EQ(GetFKGridText(Src, 3, 0, 0), "id");
    // Rows beyond the list are empty cells.
    EXPECT_EQ(GetFKGridText(Src, 0, 1, 0), "");

    TPropsList L;
    FillRowProps(gdmConstraint, Src, 0, L);
    EXPECT_EQ(L.CountNames(), 12);
    EXPECT_EQ(L.GetItemName(9), "System Generated Name");
    FillRowProps(gdmForeignKey, Src, 0, L);
    EXPECT_EQ(Names(L), QStringList({"Not Trusted", "Not Replicated", "Disabled", "Force Trusted"}));
}

TEST(PropertyGrids, FullTextBySqlServerLevelAndMySql) {
    auto S = SqlModel::NewSchema(sv10);
    TSQLTable* T = SqlModel::AddTable(*S, "dbo", "t");
    TGridSource Src{T, S.get(), nullptr, nullptr};
    // No full-text index: the columns, no rows, and the cells say so.
    EXPECT_EQ(GridRowCount(gdmFullText, Src), 0);
    EXPECT_EQ(GetFullTextGridText(Src, 0, 0, 0), "No Full Text Available");

    auto* F = SqlModel::NewItem<TSQLFullTextIndex>(T->FullTextIndexes());
    ASSERT_TRUE(F);
    F->Catalog = "cat";
    F->UniqueIndex = "pk_t";
    F->Active = true;
    auto* FC = SqlModel::NewItem<TSQLFullTextColumn>(F->FullTextColumns());
    ASSERT_TRUE(FC);
    FC->ColName = "body";
    FC->Language = 1031;
    FC->TypeCol = "ext";
    EXPECT_EQ(GridRowCount(gdmFullText, Src), 1);
    QStringList Row;
    for (int C = 0; C < 6; ++C)
        Row << GetFullTextGridText(Src, C, 0, 0);
    EXPECT_EQ(Row, QStringList({"body", "Yes", "1031", "ext", "cat", "pk_t"}));
    TPropsList L;
    EXPECT_TRUE(FillRowProps(gdmFullText, Src, 0, L).HidePanel);

    auto M = MySqlModel::NewSchema();
    TMySQLTable* MT = MySqlModel::AddTable(*M, "m");
    auto* MF = SqlModel::NewItem<TMySQLFullTextIndex>(MT->FullTextIndexes());
    ASSERT_TRUE(MF);
    MF->IndexName = "ft_body";
    const TGridSource MSrc{MT, M.get(), nullptr, nullptr};
    EXPECT_EQ(GridRowCount(gdmFullText, MSrc), 1);
    EXPECT_EQ(GetFullTextGridText(MSrc, 0, 0, 0), "ft_body");
}

TEST(PropertyGrids, PropertiesPerClassAndNullableMarkers) {
    auto S = SqlModel::NewSchema(sv10);
    TSQLTable* T = SqlModel::AddTable(*S, "dbo", "t");
    auto* C = SqlModel::AddColumn<TSQL2008Column>(T, "a", "int");
    ASSERT_TRUE(C);
    SqlModel::AddColumn<TSQL2008Column>(T, "b", "int");
    const TGridSource Src{T, S.get(), nullptr, nullptr};
    TPropsList L;
    FillRowProps(gdmColumn, Src, 0, L);
    EXPECT_EQ(Names(L), QStringList({"Base Data Type", "Default Value", "Default Name", "Identity", "Identity Details",
                                     "Collation", "Not for Replication", "Rule Name", "Is XML", "Is Sparse",
                                     "Is File Stream", "Is Column Set"}));
    // All nullable: every "Nullable" cell carries the checked marker (image 6).
    for (int R = 0; R < GridRowCount(gdmColumn, Src); ++R) {
        EXPECT_EQ(GetColGridText(Src, 2, R, 1), "1");
        EXPECT_EQ(GetColGridText(Src, 2, R, 0), "");
    }
    EXPECT_EQ(GetColGridText(Src, 0, 1, 0), "b");

    SqlModel::AddIndex(T, "ix", itIndex, {"a"});
    FillRowProps(gdmIndex, Src, 0, L);
    EXPECT_EQ(L.GetItemName(0), "Disabled");
    EXPECT_TRUE(Names(L).contains("Spatial Index Type"));
    EXPECT_FALSE(Names(L).contains("Bucket Count"));

    auto M = MySqlModel::NewSchema();
    TMySQLTable* MT = MySqlModel::AddTable(*M, "m");
    MySqlModel::AddColumn(MT, "a", "int", false);
    MySqlModel::AddIndex(MT, "PRIMARY", itPrimary, {"a"});
    const TGridSource MSrc{MT, M.get(), nullptr, nullptr};
    FillRowProps(gdmColumn, MSrc, 0, L);
    EXPECT_EQ(Names(L), QStringList({"Base Data Type", "Default Value", "Identity", "Identity Details", "Collation"}));
    EXPECT_EQ(GetColGridText(MSrc, 2, 0, 1), "0");
    FillRowProps(gdmIndex, MSrc, 0, L);
    EXPECT_EQ(L.CountNames(), 4);

    auto O = OraModel::NewSchema();
    TOracleTable* OT = OraModel::AddTable(*O, "HR", "T");
    OraModel::AddColumn(OT, "A", "NUMBER");
    FillRowProps(gdmColumn, TGridSource{OT, O.get(), nullptr, nullptr}, 0, L);
    EXPECT_EQ(L.CountNames(), 0);
}

TEST(PropertyGrids, TriggerRowsAndNoIndexes) {
    auto M = MySqlModel::NewSchema();
    TMySQLTable* T = MySqlModel::AddTable(*M, "m");
    const TGridSource Src{T, M.get(), nullptr, nullptr};
    EXPECT_EQ(GridRowCount(gdmIndex, Src), 0);
    auto* Tr = SqlModel::NewItem<TTrigger>(T->Triggers());
    ASSERT_TRUE(Tr);
    Tr->WriteName("trg");
    Tr->Enabled = false;
    Tr->OwnerOwner = "sales";
    Tr->OwnerName = "m";
    EXPECT_EQ(GridRowCount(gdmTriggers, Src), 1);
    EXPECT_EQ(GetTriggerGridText(Src, 0, 0, 0), "trg");
    EXPECT_EQ(GetTriggerGridText(Src, 1, 0, 0), "No");
    EXPECT_EQ(GetTriggerGridText(Src, 2, 0, 0), "SQL");
    EXPECT_EQ(GetTriggerGridText(Src, 4, 0, 0), "sales.m");
    TPropsList L;
    EXPECT_TRUE(FillRowProps(gdmTriggers, Src, 0, L).ShowsTrigger);
}
