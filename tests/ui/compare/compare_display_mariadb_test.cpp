/*
 * Runs the whole path from a live MariaDB server to the compare display. Two test databases get
 * tables and views that differ in known places, their schemas are loaded and compared in a
 * project, and the results are found by name. Two script managers then supply the texts, and the
 * display loads first the view, then the table. The project, managers and host are declared ahead
 * of the display, so they outlive it.
 */
#include "ui/compare/compare_display.h"

#include "compare/compare_engine.h"
#include "core/model/compare_results.h"
#include "core/options/options.h"
#include "core/project/base_project.h"
#include "core/settings/map_list.h"
#include "core/settings/system_layout_cfg.h"
#include "mysql/mysql_library.h"
#include "mysql/mysql_script_manager.h"
#include "schema/mysql/mysql_registration.h"
#include "schema/mysql/mysql_schema.h"
#include "tests/mysql/mysql_test_db.h"
#include "widgets/editor/zelvo_cmp_panel.h"

#include <QStackedWidget>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The least a display needs from its host: one layout to read and change, sides not switched, and
// saves ignored.
class THost : public ICompareDisplayHost {
public:
    TCompareLayout Layout;
    TCompareLayout* CompareLayout() override { return &Layout; }
    bool SwitchActive() const override { return false; }
    void SaveLayout(int) override {}
};

// Goes through the groups in order and returns the first result whose object bears the name,
// ignoring case. The source names the result, and the target stands in when there is no source.
// Null means no match.
TCompareResult* FindResult(TCompareResults* Results, const QString& Name) {
    for (TPersistent* G : *Results->ResultGroups())
        for (TPersistent* P : *static_cast<TCompareResultGroup*>(G)->Results()) {
            auto* R = static_cast<TCompareResult*>(P);
            const auto* O = dynamic_cast<const TBaseObject*>(R->Source ? R->Source : R->Target);
            if (O && O->ReadName().compare(Name, Qt::CaseInsensitive) == 0) return R;
        }
    return nullptr;
}

TEST(CompareDisplayMariaDB, ShowsTheColumnAndDefinitionDifferencesOfLoadedSchemas) {
    ZELVO_REQUIRE_MARIADB(Server);
    RegisterMySQLClasses();
    RegisterMySQLLibrary();
    TMySQLTestDb Src(Server), Tgt(Server);
    // Planted differences: amount changes type but is nullable on both sides, note changes
    // nullability but not type, and ix_note exists in the source alone.
    Src.Exec("CREATE TABLE orders (id int NOT NULL PRIMARY KEY, amount decimal(10,2) NULL, note varchar(50) NOT NULL)");
    Src.Exec("CREATE INDEX ix_note ON orders (note)");
    Src.Exec("CREATE VIEW big_orders AS SELECT id, amount FROM orders WHERE amount > 100");
    Tgt.Exec("CREATE TABLE orders (id int NOT NULL PRIMARY KEY, amount int NULL, note varchar(50) NULL)");
    Tgt.Exec("CREATE VIEW big_orders AS SELECT id, note FROM orders WHERE amount > 5");

    QString Alerts;
    std::unique_ptr<TSchema> S = Src.LoadSchema(Alerts), T = Tgt.LoadSchema(Alerts);
    ASSERT_TRUE(S && T) << Alerts.toStdString();
    TSchemaCompareProject Project;
    Project.ReadOptions()->WriteOptionsType(otMySQLComp);
    // release() empties the unique_ptrs, so the plain pointers are taken first; the map, the
    // script managers and the display use them later.
    TSchema* SourceSchema = S.get();
    TSchema* TargetSchema = T.get();
    Project.SetSourceSchema(S.release());
    Project.SetTargetSchema(T.release());
    TMapItem* Map = Project.ReadMapList()->Add();
    Map->WriteSourceName(SourceSchema->DatabaseName);
    Map->WriteTargetName(TargetSchema->DatabaseName);
    Map->ObjectType = mtSchema;
    {
        // The engine is gone once this block ends; the results are read from the project.
        TCompareEngine Engine(&Project);
        ASSERT_TRUE(Engine.CompareSchemas()) << Engine.ErrorMsg().toStdString();
    }
    TCompareResult* Table = FindResult(Project.CompareResults(), QStringLiteral("orders"));
    TCompareResult* View = FindResult(Project.CompareResults(), QStringLiteral("big_orders"));
    ASSERT_TRUE(Table && View);

    // The managers mirror each other: the first argument is the side being described, the second
    // its counterpart.
    TMySQLScriptManager SrcMgr(SourceSchema, TargetSchema), TgtMgr(TargetSchema, SourceSchema);
    SrcMgr.WriteOptions(Project.ReadOptions());
    TgtMgr.WriteOptions(Project.ReadOptions());
    THost Host;
    Host.Layout.ShowLineNums = true;
    Host.Layout.ShowGraphic = true;
    TfCompareDisplay Display;
    Display.resize(1000, 360);
    Display.SchemaCompare = &Host;
    Display.TabsMode = tmoMySQL;
    Display.Initialise(SourceSchema, TargetSchema, Project.ReadOptions(), &SrcMgr, &TgtMgr);
    Display.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Display));

    // The view: only the SQL tab, the changed words marked on both sides.
    Display.Load(SrcMgr.Describe(View->Source), TgtMgr.Describe(View->Target), View);
    EXPECT_EQ(Display.PageList->currentWidget(), Display.pSQL);
    EXPECT_GT(Display.defCompare->DiffCount(), 0);
    // Joined by a bar so that one contains() covers every marked word.
    const QString LeftMarks = Display.defCompare->EditorLeft->IndicatorTexts(TZelvoEdit::IndWordDiff).join(u'|');
    const QString RightMarks = Display.defCompare->EditorRight->IndicatorTexts(TZelvoEdit::IndWordDiff).join(u'|');
    EXPECT_TRUE(LeftMarks.contains(u"100")) << LeftMarks.toStdString();
    EXPECT_TRUE(RightMarks.contains(u"5")) << RightMarks.toStdString();
    EXPECT_TRUE(RightMarks.contains(u"note")) << RightMarks.toStdString();
    Display.grab().save(QStringLiteral("compare_display_sql.png"));

    // The table: two changed columns, red cells, the Null images.
    Display.Load(SrcMgr.Describe(Table->Source), TgtMgr.Describe(Table->Target), Table);
    const int ColumnsTab = Display.GetTabItem(TfCompareDisplay::tiColumns);
    EXPECT_EQ(Display.TabBar->tabText(ColumnsTab), "Columns (2)");
    EXPECT_TRUE(Display.TabBar->tabText(Display.GetTabItem(TfCompareDisplay::tiIndexes)).startsWith(u"Indexes ("));
    Display.TabBar->setCurrentIndex(ColumnsTab);
    ASSERT_EQ(Display.CurrentDisplayMode(), gdmColumn);
    // Rows are found by source name, not by a fixed position; a -1 left over means the column is
    // missing and ends the test below.
    int Amount = -1, Note = -1;
    for (int R = 0; R < Display.GridRowCount(); ++R) {
        if (Display.CellText(R, 0, 0) == u"amount") Amount = R;
        if (Display.CellText(R, 0, 0) == u"note") Note = R;
    }
    ASSERT_GE(Amount, 0);
    ASSERT_GE(Note, 0);
    EXPECT_EQ(Display.RowStatus(Amount), 3);
    EXPECT_TRUE(Display.CellDiffers(Amount, 1))
        << Display.CellText(Amount, 1, 0).toStdString() << " / " << Display.CellText(Amount, 1, 1).toStdString();
    // Grid column 1 is the data type and column 2 the nullability, so amount differs in 1 but not
    // in 2, and note differs in 2.
    EXPECT_FALSE(Display.CellDiffers(Amount, 2));
    EXPECT_TRUE(Display.CellDiffers(Note, 2));
    QAbstractItemModel* Model = Display.gridColumnsTgt->model();
    EXPECT_EQ(Model->data(Model->index(Amount, 1), Qt::ForegroundRole).value<QColor>(), QColor(0xFF, 0x13, 0x00));
    // Nullability is drawn as a picture: no text, but a pixmap in the decoration role.
    EXPECT_EQ(Model->data(Model->index(Note, 2), Qt::DisplayRole).toString(), QString());
    EXPECT_FALSE(Model->data(Model->index(Note, 2), Qt::DecorationRole).value<QPixmap>().isNull());
    Display.grab().save(QStringLiteral("compare_display_columns.png"));
}

} // namespace
