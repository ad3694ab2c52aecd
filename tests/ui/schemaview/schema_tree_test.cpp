#include "core/settings/filter_list.h"
#include "mysql/mysql_script_manager.h"
#include "schema/mysql/mysql_code.h"
#include "schema/oracle/oracle_code.h"
#include "tests/support/mysql_model_builder.h"
#include "tests/support/oracle_model_builder.h"
#include "tests/support/qstring_printer.h"
#include "ui/schemaview/schema_tree_model.h"

#include <QAbstractItemModelTester>
#include <QColor>
#include <gtest/gtest.h>

namespace {

QStringList Children(TSchemaTreeModel& M, int Node) {
    QStringList R;
    for (int I = 0; I < M.ChildCount(Node); ++I)
        R << M.NodeText(M.Child(Node, I));
    return R;
}

QStringList RootTexts(TSchemaTreeModel& M) {
    QStringList R;
    for (int I = 0; I < M.RootCount(); ++I)
        R << M.NodeText(M.Root(I));
    return R;
}

int NodeNamed(TSchemaTreeModel& M, const QString& Text, int From = -1) {
    for (int N = From < 0 ? M.First() : M.Next(From); N >= 0; N = M.Next(N))
        if (M.NodeText(N) == Text) return N;
    return -1;
}

// An in-code MySQL schema: two tables with columns, a view over one of them, a procedure and no functions.
class SchemaTree : public testing::Test {
protected:
    void SetUp() override {
        Schema = MySqlModel::NewSchema("sales");
        Orders = MySqlModel::AddTable(*Schema, "orders");
        MySqlModel::AddColumn(Orders, "id", "int(11)", false);
        MySqlModel::AddColumn(Orders, "note", "varchar(20)");
        Lines = MySqlModel::AddTable(*Schema, "lines");
        MySqlModel::AddColumn(Lines, "id", "int(11)", false);
        auto* V = SqlModel::NewItem<TMySQLView>(Schema->Views());
        V->WriteOwner("sales");
        V->WriteName("v_orders");
        V->Definition = "CREATE VIEW v_orders AS SELECT id FROM orders WHERE note LIKE 'Rare%'";
        auto* P = SqlModel::NewItem<TMySQLStoredProcedure>(Schema->Procedures());
        P->WriteOwner("sales");
        P->WriteName("p_total");
        P->Definition = "CREATE PROCEDURE p_total() SELECT 1";
        SM = std::make_unique<TMySQLScriptManager>(Schema.get(), Schema.get());
        M.Load(Schema.get(), SM.get());
    }
    // A fresh filter with one text row.
    TFilterList& Filter(TFilterAction Action, TFilterObject On, const QString& Value, TFilterOperator Op = foContains) {
        F.Clear();
        F.FilterAction = Action;
        if (!Value.isEmpty()) {
            TFilterItem* I = F.Add();
            I->FilterObject = On;
            I->FilterOperator = Op;
            I->Value = Value;
        }
        return F;
    }

    std::unique_ptr<TMySQLSchema> Schema;
    TMySQLTable *Orders = nullptr, *Lines = nullptr;
    std::unique_ptr<TMySQLScriptManager> SM;
    TSchemaTreeModel M;
    TFilterList F;
};

} // namespace

TEST_F(SchemaTree, KindShapeListsEveryListSortedWithColumnTexts) {
    QAbstractItemModelTester Tester(&M, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_TRUE(M.IsFirstConstants());
    EXPECT_EQ(RootTexts(M), QStringList({"Tables", "Views", "Procedures", "Functions"}));
    EXPECT_EQ(Children(M, M.Root(0)), QStringList({"sales.lines", "sales.orders"}));
    // An empty list stays a root without children.
    EXPECT_EQ(M.ChildCount(M.Root(3)), 0);
    const int OrdersNode = NodeNamed(M, "sales.orders");
    EXPECT_EQ(M.SchemaObject(OrdersNode), Orders);
    EXPECT_EQ(Children(M, OrdersNode), QStringList({"id int(11) Not Null", "note varchar(20) Null"}));
    const int Col = M.Child(OrdersNode, 0);
    EXPECT_EQ(M.Kind(Col), snkColumn);
    EXPECT_EQ(M.SchemaObject(Col), Orders);
    EXPECT_EQ(M.DragObject(Col), Orders->Columns()->Items(0));
    EXPECT_EQ(M.SchemaObject(M.Root(0)), nullptr);
    EXPECT_EQ(M.ImageIndex(M.Root(1)), Schema->ListImageIndex("Views"));
    EXPECT_EQ(M.ImageIndex(OrdersNode), -1);
    EXPECT_EQ(M.TotalLevel1(), 4);
    // The Qt model walks the same nodes.
    const QModelIndex Tables = M.index(0, 0);
    EXPECT_EQ(M.rowCount(Tables), 2);
    EXPECT_EQ(M.index(1, 0, Tables).data().toString(), "sales.orders");
    EXPECT_EQ(M.rowCount(M.index(1, 0, Tables)), 2);
}

TEST(SchemaTreeOracle, OwnersInOrderMetEveryListUnderEachAndPartsLeftOut) {
    auto S = OraModel::NewSchema();
    OraModel::AddTable(*S, "SALES", "ORDERS");
    OraModel::AddTable(*S, "SALES", "ITEMS");
    OraModel::AddTable(*S, "sales", "ZED");
    auto* Nested = OraModel::AddTable(*S, "SALES", "NESTED_T");
    Nested->Nested = true;
    auto* Overflow = OraModel::AddTable(*S, "SALES", "SYS_IOT_OVER_1");
    Overflow->IOTType = OracleTypes::itOverflow;
    OraModel::AddObject<TOracleView>(S->Views(), "HR", "EMP_V");
    TSchemaTreeModel M;
    QAbstractItemModelTester Tester(&M, QAbstractItemModelTester::FailureReportingMode::Fatal);
    M.Load(S.get(), nullptr);
    EXPECT_FALSE(M.IsFirstConstants());
    // SALES is met first (in the tables), HR later; "sales" is the same owner.
    EXPECT_EQ(RootTexts(M), QStringList({"SALES", "HR"}));
    EXPECT_EQ(M.ImageIndex(M.Root(0)), 45);
    const int Sales = M.Root(0), Hr = M.Root(1);
    QStringList Lists;
    S->BaseListLoop(
        [&](TBaseList* L, void*, void*) {
            Lists << L->ListName;
            return true;
        },
        nullptr, nullptr);
    EXPECT_EQ(Children(M, Sales), Lists);
    EXPECT_EQ(Children(M, Hr), Lists);
    const int SalesTables = M.Child(Sales, Lists.indexOf("Tables"));
    EXPECT_EQ(Children(M, SalesTables), QStringList({"ITEMS", "ORDERS", "ZED"}));
    EXPECT_EQ(M.ChildCount(M.Child(Hr, Lists.indexOf("Tables"))), 0);
    EXPECT_EQ(Children(M, M.Child(Hr, Lists.indexOf("Views"))), QStringList({"EMP_V"}));
    EXPECT_EQ(M.TotalLevel1(), 4);

    // FindItem: owner and name split at the first "."; without one no owner matches.
    EXPECT_EQ(M.FindItem("emp_v"), -1);
    const int Found = M.FindItem("#hr.EMP_V");
    ASSERT_GE(Found, 0);
    EXPECT_EQ(M.Focused(), Found);
    EXPECT_EQ(M.SchemaObject(Found)->ReadName(), "EMP_V");
    EXPECT_EQ(M.FindItem("hr.ORDERS"), -1);
    EXPECT_EQ(M.NodeText(M.FindItem("sales.orders")), "ORDERS");
}

TEST_F(SchemaTree, FilterPassesAsATable) {
    struct Case {
        const char* Name;
        TFilterAction Action;
        TFilterObject On;
        const char* Value;
        QStringList Shown; // object nodes left visible
        int Filtered, After, Const;
    };
    const Case Cases[] = {
        {"no rows", faExclude, fioObject, "", {"lines", "orders", "v_orders", "p_total"}, 0, 8, 4},
        {"include name", faInclude, fioObject, "orders", {"orders", "v_orders"}, 2, 6, 4},
        {"exclude name", faExclude, fioObject, "orders", {"lines", "p_total"}, 2, 6, 4},
        {"include definition", faInclude, fioData, "rare", {"v_orders"}, 3, 5, 4},
        // A type-only row hides whole groups.
        {"include type", faInclude, fioObjectType, "Tables", {"lines", "orders"}, 5, 3, 1},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        M.Load(Schema.get(), SM.get());
        M.ApplyFilter(&Filter(C.Action, C.On, C.Value, C.On == fioObjectType ? foInList : foContains));
        QStringList Shown;
        for (int N = M.First(); N >= 0; N = M.NextNodeAtLevel(N))
            if (M.Kind(N) == snkObject && M.IsVisible(N) && M.IsVisible(M.Parent(N)))
                Shown << M.SchemaObject(N)->ReadName();
        EXPECT_EQ(Shown, C.Shown);
        EXPECT_EQ(M.TotalFiltered(), C.Filtered);
        EXPECT_EQ(M.TotalAfterFilter(), C.After);
        EXPECT_EQ(M.TotalConstAfterFilter(), C.Const);
    }
    // A shown object opens its group; its columns go with it.
    M.Load(Schema.get(), SM.get());
    const int OrdersNode = NodeNamed(M, "sales.orders");
    M.ChildCount(OrdersNode);
    M.ApplyFilter(&Filter(faInclude, fioObject, "orders"));
    EXPECT_TRUE(M.IsExpanded(M.Root(0)));
    EXPECT_TRUE(M.IsVisible(M.Child(OrdersNode, 0)));
    EXPECT_FALSE(M.IsVisible(M.Child(NodeNamed(M, "sales.lines"), 0)));
    // A root whose children all hide is drawn grey; an empty root is not.
    EXPECT_TRUE(M.DrawnGrey(M.Root(2)));
    EXPECT_EQ(M.data(M.IndexOf(M.Root(2)), Qt::ForegroundRole).value<QColor>(), QColor(Qt::gray));
    EXPECT_FALSE(M.DrawnGrey(M.Root(3)));
    EXPECT_FALSE(M.DrawnGrey(M.Root(0)));
}

TEST_F(SchemaTree, SearchByFeatures) {
    struct Case {
        const char* Name;
        const char* Text;
        int Features;
        bool RegEx;
        const char* Found; // the found node's text, empty for none
    };
    const Case Cases[] = {
        {"display name", "p_tot", 0, false, "sales.p_total"},
        {"names only", "v_ord", ssfNoOwner, false, "sales.v_orders"},
        {"deep finds the definition", "rare%", ssfDeep, false, "sales.v_orders"},
        {"case-sensitive misses", "RARE", ssfDeep | ssfCaseSensitive, false, ""},
        {"case-insensitive finds", "RARE", ssfDeep, false, "sales.v_orders"},
        {"regular expression", "\\.p_.*l$", 0, true, "sales.p_total"},
        // A pattern that does not compile is looked for as text.
        {"bad pattern as text", "p_(", 0, true, ""},
        {"empty", "  ", 0, false, ""},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        M.SetFocused(-1);
        const int N = M.SearchItem(C.Text, C.Features, C.RegEx);
        EXPECT_EQ(M.NodeText(N), QString::fromUtf8(C.Found));
    }
    // Backwards from the end finds the last match first.
    M.SetFocused(M.Last());
    EXPECT_EQ(M.NodeText(M.SearchItem("orders", ssfBackwards, false)), "sales.v_orders");
    // From a found table the search goes on into its columns, which read the table's texts.
    M.SetFocused(-1);
    const int T = M.SearchItem("orders", 0, false);
    EXPECT_EQ(M.NodeText(T), "sales.orders");
    const int Next = M.SearchItem("orders", 0, false);
    EXPECT_EQ(M.Kind(Next), snkColumn);
    EXPECT_EQ(M.Parent(Next), T);
}

TEST_F(SchemaTree, MovesBetweenSiblingsAndLevels) {
    const int LinesNode = NodeNamed(M, "sales.lines");
    M.SetFocused(LinesNode);
    EXPECT_EQ(M.NodeText(M.NextObject(true)), "sales.orders");
    // No next sibling: one level up to the next root.
    EXPECT_EQ(M.NodeText(M.NextObject(true)), "Views");
    EXPECT_EQ(M.NodeText(M.PrevObject(true)), "Tables");
    M.SetFocused(LinesNode);
    EXPECT_EQ(M.NodeText(M.NextObject(false)), "id int(11) Not Null");
    EXPECT_EQ(M.NodeText(M.PrevObject(false)), "sales.lines");
    M.SetFocused(-1);
    EXPECT_EQ(M.NextObject(true), -1);
}
