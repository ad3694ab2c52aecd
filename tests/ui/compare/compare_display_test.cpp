/*
 * Drives the compare display with hand-built tables and compare results, so no server, schema or
 * engine is involved. Most cases are rows of a table: one function fills a pair of tables and
 * calls Load, a second reads the tabs, grid, titles and editors. The tests after it cover index
 * texts, tab moves, column widths, mouse and caret, the closing flag and search marks. In the row
 * status checks 0 stands for equal, 1 for target only, 2 for source only and 3 for modified. Side
 * 0 is the source and side 1 the target.
 */
#include "ui/compare/compare_display.h"

#include "core/model/base_table.h"
#include "core/model/column.h"
#include "core/model/compare_results.h"
#include "core/model/constraint.h"
#include "core/model/permission.h"
#include "core/project/closing_flags.h"
#include "core/settings/system_layout_cfg.h"
#include "widgets/editor/zelvo_cmp_panel.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

namespace {

// Stands in for the form that owns the layout. A case can change the layout or the switched flag
// before it loads, and read afterwards how often a save was asked for.
class TFakeHost : public ICompareDisplayHost {
public:
    TCompareLayout Layout;
    bool Switched = false;
    int Saves = 0;
    TCompareLayout* CompareLayout() override { return &Layout; }
    bool SwitchActive() const override { return Switched; }
    // The comparison adds 1 for reason 1 and 0 otherwise, so saves for another reason stay
    // uncounted.
    void SaveLayout(int Reason) override { Saves += Reason == 1; }
};

TColumn* AddColumn(TBaseTable* T, const char* Name, bool Nullable) {
    auto* C = new TColumn;
    C->ColName = QString::fromLatin1(Name);
    C->Nullable = Nullable;
    T->Columns()->Add(C);
    return C;
}

TIndex* AddIndex(TBaseTable* T, const char* Name) {
    auto* I = new TIndex;
    I->WriteIndexName(QString::fromLatin1(Name));
    I->IndexType = itIndex;
    T->Indexes()->Add(I);
    return I;
}

// Two tables with their compare result, groups added by the cases.
struct TPair {
    // The members below are initialised before this body runs, so both tables exist here.
    TPair() {
        Src->WriteName(QStringLiteral("Orders"));
        Tgt->WriteName(QStringLiteral("Orders"));
    }
    // With ColNames set the group lists the columns by name; without it, by position. Both kinds
    // may carry the same ObjectType.
    TCompareResultGroup* Group(const char* Name, bool ColNames = false) {
        auto* G = new TCompareResultGroup;
        G->ObjectType = QString::fromLatin1(Name);
        G->ColNamesList = ColNames;
        CR.Properties()->Add(G);
        return G;
    }
    // The status is given by the caller because no compare runs. The result just points at the two
    // objects, which must stay alive as long as it is used.
    static void AddResult(TCompareResultGroup* G, TBasicObject* S, TBasicObject* T, TObjectStatus Status) {
        auto* R = new TCompareResult;
        R->Source = S;
        R->Target = T;
        R->Status = Status;
        G->Results()->Add(R);
    }
    std::unique_ptr<TBaseTable> Src = std::make_unique<TBaseTable>();
    std::unique_ptr<TBaseTable> Tgt = std::make_unique<TBaseTable>();
    // Declared last, so it is destroyed before the tables its results point into.
    TCompareResult CR;
};

// Arrange must call Load itself, since some cases set flags on the display before it and others
// act after it.
struct TDisplayCase {
    const char* Name;
    std::function<void(TPair&, TFakeHost&, TfCompareDisplay&)> Arrange;
    std::function<void(TPair&, TfCompareDisplay&)> Check;
};

// GoogleTest finds this by argument type and prints the name in messages instead of the raw bytes
// of the struct.
void PrintTo(const TDisplayCase& C, std::ostream* Os) {
    *Os << C.Name;
}

// Walks the bar by position, so comparing the list checks the order of the tabs too.
QStringList VisibleTabs(const TfCompareDisplay& D) {
    QStringList Out;
    for (int I = 0; I < D.TabBar->count(); ++I)
        if (D.TabBar->isTabVisible(I)) Out << D.TabBar->tabText(I);
    return Out;
}

// Identifiers are fixed while positions change when tabs are reordered, hence the lookup.
void SelectTab(TfCompareDisplay& D, int Id) {
    D.TabBar->setCurrentIndex(D.GetTabItem(Id));
}

class CompareDisplayCases : public ::testing::TestWithParam<TDisplayCase> {};

// The display is declared last and goes first, while the pair and the host it points to still
// exist. The five pointers given to Initialise are null, so what it shows comes from Load and the
// host.
TEST_P(CompareDisplayCases, Shows) {
    const TDisplayCase& C = GetParam();
    TPair Pair;
    TFakeHost Host;
    TfCompareDisplay Display;
    Display.resize(900, 400);
    Display.SchemaCompare = &Host;
    Display.Initialise(nullptr, nullptr, nullptr, nullptr, nullptr);
    C.Arrange(Pair, Host, Display);
    C.Check(Pair, Display);
}

const TDisplayCase DisplayCases[] = {
    {"MissingSource",
     [](TPair& P, TFakeHost&, TfCompareDisplay& D) {
         AddColumn(P.Tgt.get(), "id", false);
         AddColumn(P.Tgt.get(), "name", true);
         // No result groups are added: with one side null the rows come from the target table
         // itself.
         P.CR.Source = nullptr;
         P.CR.Target = P.Tgt.get();
         D.Load(QString(), QStringLiteral("CREATE TABLE Orders (id int)"), &P.CR);
         SelectTab(D, TfCompareDisplay::tiColumns);
     },
     [](TPair&, TfCompareDisplay& D) {
         EXPECT_EQ(D.lSourceTitle->text(), "Source: Object not in database");
         EXPECT_EQ(D.lTargetTitle->text(), "Target: Orders");
         EXPECT_EQ(D.CompareState(), lcsTarget);
         ASSERT_EQ(D.GridRowCount(), 2);
         for (int R = 0; R < 2; ++R) {
             EXPECT_EQ(D.RowItem(R, 0), nullptr);
             EXPECT_EQ(D.RowStatus(R), 1);
         }
         EXPECT_EQ(D.CellText(1, 0, 1), "name");
         // Column 2 holds the nullability, and the column called name was added as nullable, hence
         // 1.
         EXPECT_EQ(D.CellText(1, 2, 1), "1");
     }},
    {"ViewShowsSqlOnly",
     [](TPair& P, TFakeHost&, TfCompareDisplay& D) {
         // Static because the result keeps plain pointers to them and Check runs after this
         // function has returned.
         static TBaseObject SrcView, TgtView;
         SrcView.ObjectType = TgtView.ObjectType = otView;
         P.CR.Source = &SrcView;
         P.CR.Target = &TgtView;
         D.Load(QStringLiteral("CREATE VIEW v AS SELECT 1"), QStringLiteral("CREATE VIEW v AS SELECT 2"), &P.CR);
     },
     [](TPair&, TfCompareDisplay& D) {
         EXPECT_EQ(VisibleTabs(D), QStringList({"SQL"}));
         EXPECT_EQ(D.PageList->currentWidget(), D.pSQL);
         EXPECT_EQ(D.defCompare->DiffCount(), 1);
     }},
    {"MySQLHidesThreeTabsKeepingTheOrder",
     [](TPair& P, TFakeHost& H, TfCompareDisplay& D) {
         // Triggers first, then SQL, Columns, ... (positions per identifier).
         H.Layout.TabsOrder = QStringLiteral("12345067");
         D.TabsMode = tmoMySQL;
         P.CR.Source = P.Src.get();
         P.CR.Target = P.Tgt.get();
         D.Load(QString(), QString(), &P.CR);
     },
     [](TPair&, TfCompareDisplay& D) {
         // Eight tabs less the three hidden ones. In the order string the sixth digit is 0, which
         // puts Triggers in front, and the first digit is 1, which puts SQL second.
         EXPECT_EQ(VisibleTabs(D), QStringList({"Triggers", "SQL", "Columns", "Indexes", "Constraints"}));
         EXPECT_EQ(D.TabBar->tabText(D.TabBar->currentIndex()), "SQL");
     }},
    {"IndexesCountTheirDifferences",
     [](TPair& P, TFakeHost&, TfCompareDisplay& D) {
         TCompareResultGroup* G = P.Group("Indexes");
         for (const char* N : {"IX_a", "IX_b", "IX_c"})
             P.AddResult(G, AddIndex(P.Src.get(), N), AddIndex(P.Tgt.get(), N), osModified);
         P.AddResult(G, AddIndex(P.Src.get(), "IX_d"), AddIndex(P.Tgt.get(), "IX_d"), osSame);
         P.CR.Source = P.Src.get();
         P.CR.Target = P.Tgt.get();
         D.Load(QString(), QString(), &P.CR);
     },
     [](TPair&, TfCompareDisplay& D) {
         // Three of the four results are modified, so the tab says 3, not the number of rows.
         // Columns has no results and gets no number.
         EXPECT_TRUE(VisibleTabs(D).contains("Indexes (3)"));
         EXPECT_TRUE(VisibleTabs(D).contains("Columns"));
         SelectTab(D, TfCompareDisplay::tiIndexes);
         EXPECT_EQ(D.CurrentDisplayMode(), gdmIndex);
         EXPECT_EQ(D.GridRowCount(), 4);
         EXPECT_EQ(D.RowStatus(0), 3);
         EXPECT_EQ(D.RowStatus(3), 0);
         EXPECT_EQ(D.CellText(0, 3, 0), "Non Clustered Index");
     }},
    {"UseNameOrderReadsTheNameGroup",
     [](TPair& P, TFakeHost&, TfCompareDisplay& D) {
         // The same four columns go into two groups, b before a by position and a before b by
         // name, so the row order tells which group was read.
         TCompareResultGroup* ByPos = P.Group("Columns");
         TCompareResultGroup* ByName = P.Group("Columns", true);
         TColumn* SB = AddColumn(P.Src.get(), "b", false);
         TColumn* SA = AddColumn(P.Src.get(), "a", false);
         TColumn* TB = AddColumn(P.Tgt.get(), "b", true);
         TColumn* TA = AddColumn(P.Tgt.get(), "a", false);
         P.AddResult(ByPos, SB, TB, osModified);
         P.AddResult(ByPos, SA, TA, osSame);
         P.AddResult(ByName, SA, TA, osSame);
         P.AddResult(ByName, SB, TB, osModified);
         D.UseNameOrder = true;
         P.CR.Source = P.Src.get();
         P.CR.Target = P.Tgt.get();
         D.Load(QString(), QString(), &P.CR);
         SelectTab(D, TfCompareDisplay::tiColumns);
     },
     [](TPair&, TfCompareDisplay& D) {
         ASSERT_EQ(D.GridRowCount(), 2);
         EXPECT_EQ(D.CellText(0, 0, 0), "a");
         EXPECT_EQ(D.RowStatus(0), 0);
         EXPECT_EQ(D.CellText(1, 0, 1), "b");
         EXPECT_EQ(D.RowStatus(1), 3);
         // b is not nullable in the source and nullable in the target, so its column 2 differs and
         // its name does not.
         EXPECT_TRUE(D.CellDiffers(1, 2));
         EXPECT_FALSE(D.CellDiffers(1, 0));
         // Only the positional group counts.
         EXPECT_EQ(D.Totals()[0], 1);
     }},
    {"OneSidedPermissions",
     [](TPair& P, TFakeHost&, TfCompareDisplay& D) {
         for (const char* U : {"alice", "bob"}) {
             auto* Perm = new TPermission;
             Perm->User = QString::fromLatin1(U);
             P.Src->Permissions()->Add(Perm);
         }
         // Target is left null, which makes both rows source only and leaves no item on side 1.
         P.CR.Source = P.Src.get();
         D.Load(QStringLiteral("CREATE TABLE Orders (id int)"), QString(), &P.CR);
         SelectTab(D, TfCompareDisplay::tiPermissions);
     },
     [](TPair&, TfCompareDisplay& D) {
         ASSERT_EQ(D.GridRowCount(), 2);
         EXPECT_EQ(D.CellText(1, 2, 0), "bob");
         EXPECT_EQ(D.RowStatus(0), 2);
         EXPECT_EQ(D.RowItem(0, 1), nullptr);
     }},
    {"SwitchedTitles",
     [](TPair& P, TFakeHost& H, TfCompareDisplay& D) {
         H.Switched = true;
         P.CR.Source = P.Src.get();
         P.CR.Target = P.Tgt.get();
         D.Load(QString(), QString(), &P.CR);
     },
     [](TPair&, TfCompareDisplay& D) {
         EXPECT_EQ(D.lSourceTitle->text(), "Target: Orders");
         EXPECT_EQ(D.lTargetTitle->text(), "Source: Orders");
     }},
    {"SearchNotFoundTurnsTheBoxRedForAWhile",
     [](TPair& P, TFakeHost&, TfCompareDisplay& D) {
         P.CR.Source = P.Src.get();
         P.CR.Target = P.Tgt.get();
         D.Load(QStringLiteral("select 1"), QStringLiteral("select 2"), &P.CR);
         D.eFind->setText(QStringLiteral("nowhere"));
     },
     [](TPair&, TfCompareDisplay& D) {
         EXPECT_FALSE(D.FindInBoth(true));
         EXPECT_TRUE(D.eFind->styleSheet().contains("#FFC1C1"));
         EXPECT_TRUE(D.SrchTimer->isActive());
         EXPECT_EQ(D.SrchTimer->interval(), 5000);
         // Raises the timer's signal by hand, so the test need not wait five seconds to see the
         // red go.
         QMetaObject::invokeMethod(D.SrchTimer, "timeout");
         EXPECT_TRUE(D.eFind->styleSheet().isEmpty());
         D.eFind->setText(QStringLiteral("select"));
         EXPECT_TRUE(D.FindInBoth(true));
     }},
};

// The case name becomes part of the test name, so it must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(CompareDisplay, CompareDisplayCases, ::testing::ValuesIn(DisplayCases),
                         [](const ::testing::TestParamInfo<TDisplayCase>& Info) {
                             return std::string(Info.param.Name);
                         });

TEST(CompareDisplay, IndexTypeTexts) {
    TIndex I;
    // A type without a text, here itBitmap, gives an empty string.
    const std::pair<TIndexType, const char*> Cases[] = {
        {itPrimary, "Primary Key"},      {itIndex, "Non Clustered Index"},
        {itPXML, "Primary XML Index"},   {itSpatial, "Spatial"},
        {itColumnStore, "Column Store"}, {itClusterColumnStore, "Clustered Column Store"},
        {itHashIndex, "Hash Index"},     {itBitmap, ""}};
    for (const auto& [Type, Text] : Cases) {
        I.IndexType = Type;
        EXPECT_EQ(IndexTypeText(&I), QString::fromLatin1(Text)) << Text;
    }
    // The flags refine the type: clustered changes the text of itIndex, and statistic wins even
    // while clustered is still set.
    I.IndexType = itIndex;
    I.IsClustered = true;
    EXPECT_EQ(IndexTypeText(&I), "Clustered Index");
    I.Statistic = true;
    EXPECT_EQ(IndexTypeText(&I), "Statistic");
}

TEST(CompareDisplay, TabMovesAreSavedAndColumnsFitTheGrid) {
    TPair P;
    TFakeHost Host;
    TfCompareDisplay D;
    D.resize(1000, 400);
    D.SchemaCompare = &Host;
    D.Initialise(nullptr, nullptr, nullptr, nullptr, nullptr);
    AddColumn(P.Src.get(), "id", false);
    P.CR.Source = P.Src.get();
    D.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&D));
    D.Load(QString(), QString(), &P.CR);
    SelectTab(D, TfCompareDisplay::tiColumns);
    D.DoAResize();
    QTableView* G = D.gridColumnsSrc;
    // Five columns share the viewport. Nullability is held at 50 and the last column takes what it
    // gives up: at 450 wide W is 90, and the last column gets 2 * 90 - 50 = 130.
    const int W = G->viewport()->width() / 5;
    // With a share below 50 the narrow column would have nothing to give up, and the widths
    // expected below would not apply.
    ASSERT_GE(W, 50);
    EXPECT_EQ(G->columnWidth(0), W);
    EXPECT_EQ(G->columnWidth(2), 50);
    EXPECT_EQ(G->columnWidth(4), 2 * W - 50);
    EXPECT_EQ(G->model()->headerData(1, Qt::Horizontal).toString(), "Data Type");

    // SQL goes from position 0 to 3, so its digit becomes 3 and the three tabs it passes drop by
    // one: 01234567 turns into 30124567.
    D.TabBar->moveTab(D.GetTabItem(TfCompareDisplay::tiSQL), 3);
    EXPECT_EQ(Host.Saves, 1);
    EXPECT_EQ(Host.Layout.TabsOrder, "30124567");
    // The tab stays selected across loads.
    D.Load(QString(), QString(), &P.CR);
    EXPECT_EQ(D.LastTabSelected(), TfCompareDisplay::tiColumns);
}

} // namespace

namespace {

TEST(CompareDisplay, ExtendedTextFollowsTheMouseOrTheCaret) {
    TPair P;
    TFakeHost Host;
    Host.Layout.ShowExtDetail = true;
    Host.Layout.ShowWithMouseOver = true;
    TfCompareDisplay D;
    D.resize(900, 400);
    D.SchemaCompare = &Host;
    D.Initialise(nullptr, nullptr, nullptr, nullptr, nullptr);
    P.CR.Source = P.Src.get();
    P.CR.Target = P.Tgt.get();
    D.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&D));
    D.Load(QStringLiteral("select a\nfrom t1\nwhere x = 1"), QStringLiteral("select a\nfrom t2\nwhere x = 1"), &P.CR);
    TZelvoEdit* Left = D.defCompare->EditorLeft;
    const int H = Left->RowHeight();
    // One and a half rows down, so the hit lands in the middle of the second row whatever the font
    // height.
    QMouseEvent Move(QEvent::MouseMove, QPointF(40, H + H / 2), Left->viewport()->mapToGlobal(QPointF(40, H + H / 2)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // sendEvent delivers at once, so the texts can be checked without running the event loop.
    QApplication::sendEvent(Left->viewport(), &Move);
    EXPECT_EQ(D.eExtSource->text(), "from t1");
    EXPECT_EQ(D.eExtTarget->text(), "from t2");
    // A caret move in one editor moves the other's caret to the same row.
    D.ShowMouseOverExtText = false;
    Left->setCursorPosition(2, 0);
    QApplication::processEvents();
    EXPECT_EQ(D.defCompare->EditorRight->CaretLine(), 2);
    EXPECT_EQ(D.eExtTarget->text(), "where x = 1");
}

} // namespace

namespace {

TEST(CompareDisplay, LoadDoesNothingWhileTheThreadCloses) {
    TPair P;
    // No host is set here: Load also works without one.
    TfCompareDisplay D;
    D.Initialise(nullptr, nullptr, nullptr, nullptr, nullptr);
    P.CR.Source = P.Src.get();
    SetThreadClosing(true);
    D.Load(QStringLiteral("select 1"), QString(), &P.CR);
    // The flag is not part of the display, so it is reset before the first check; left on, the
    // second Load would do nothing either.
    SetThreadClosing(false);
    EXPECT_TRUE(D.lSourceTitle->text().isEmpty());
    D.Load(QStringLiteral("select 1"), QString(), &P.CR);
    EXPECT_EQ(D.lSourceTitle->text(), "Source: Orders");
}

} // namespace

namespace {

TEST(CompareDisplay, SearchTermsByRegularExpressionMarkBothSides) {
    TPair P;
    TfCompareDisplay D;
    D.resize(900, 400);
    D.Initialise(nullptr, nullptr, nullptr, nullptr, nullptr);
    P.CR.Source = P.Src.get();
    P.CR.Target = P.Tgt.get();
    D.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&D));
    D.Load(QStringLiteral("select a1 from t"), QStringLiteral("select b22 from t"), &P.CR);
    // Asks for a letter followed by digits, so the same pattern marks different text on the two
    // sides: a1 left, b22 right.
    D.AddSearchTerm(QStringLiteral("[a-z][0-9]+"), hoRegEx, false);
    EXPECT_EQ(D.defCompare->EditorLeft->IndicatorTexts(TZelvoEdit::IndSearchBack), QStringList({"a1"}));
    EXPECT_EQ(D.defCompare->EditorRight->IndicatorTexts(TZelvoEdit::IndSearchBack), QStringList({"b22"}));
    // The next load clears them.
    D.Load(QStringLiteral("select a1 from t"), QStringLiteral("select b22 from t"), &P.CR);
    EXPECT_TRUE(D.defCompare->EditorLeft->IndicatorTexts(TZelvoEdit::IndSearchBack).isEmpty());
}

} // namespace
