/*
 * Exercises the name map that turns source names into target names and the filter list that
 * decides whether an object, its data or a compare result passes. Tests build items through AddMap
 * and AddFilter, then change fields of those same items and ask again, so an expectation depends
 * on the state left by the lines above it. One filter item answers EvalItem for a string, while a
 * list answers Eval for a set of values by joining its items in list order through their
 * RowAction. Files come in with the export test, which registers the settings classes first.
 */
#include "settings_test_support.h"

#include "core/base/errors.h"
#include "core/settings/filter_list.h"
#include "core/settings/map_list.h"

#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

// Hands back the item the list created, so a caller can set further fields in the same statement.
// The tests never delete it and use it only while the list lives.
TMapItem* AddMap(TMapList& List, const QString& Source, const QString& Target) {
    TMapItem* M = List.Add();
    M->WriteSourceName(Source);
    M->WriteTargetName(Target);
    return M;
}

// The second argument switches case off: with true, dbo fits the first two items and the earlier
// one wins; with false, DBO passes over dbo and gives other. A name without a map comes back
// unchanged.
TEST(MapList, MappingBothWays) {
    TMapList List;
    AddMap(List, QStringLiteral("dbo"), QStringLiteral("sales"));
    AddMap(List, QStringLiteral("DBO"), QStringLiteral("other"));
    AddMap(List, QStringLiteral("hr"), QStringLiteral("sales"));
    EXPECT_EQ(List.MappedTargetValue(QStringLiteral("dbo"), true), QStringLiteral("dbo")); // inactive
    List.WriteActive(true);
    EXPECT_EQ(List.MappedTargetValue(QStringLiteral("dbo"), true), QStringLiteral("sales")); // the first
    EXPECT_EQ(List.MappedTargetValue(QStringLiteral("DBO"), false), QStringLiteral("other"));
    EXPECT_EQ(List.MappedTargetValue(QStringLiteral("x"), true), QStringLiteral("x"));
    // The way back picks differently: SALES fits the targets of items 0 and 2, and the later one,
    // hr, is the answer.
    EXPECT_EQ(List.MappedValue(QStringLiteral("SALES"), true), QStringLiteral("hr")); // the last
    List.ApplyAsFilter = true;
    // Switching the map off is destructive: it empties the list and clears ApplyAsFilter, so
    // switching it on again brings nothing back.
    List.WriteActive(false);
    EXPECT_EQ(List.Count(), 0);
    EXPECT_FALSE(List.ApplyAsFilter);
}

// A swap exchanges the two sides with their IDs, base types and failure flags, while ObjectType
// and Orignal belong to the whole item and stay put.
TEST(MapList, SwapMapTwiceRestores) {
    TMapList List;
    TMapItem* M = AddMap(List, QStringLiteral("src"), QString());
    M->SourceID = 4;
    M->SourceBaseType = 2;
    M->TargetFailed = true;
    M->ObjectType = mtTable;
    M->Orignal = QStringLiteral("src,tgt");
    List.SwapMap();
    EXPECT_EQ(M->ReadTargetName(), QStringLiteral("src"));
    EXPECT_TRUE(M->SourceIsNew);
    EXPECT_FALSE(M->TargetIsNew);
    EXPECT_EQ(M->TargetID, 4);
    // TargetID was never set, so -1 is what an unset side holds, and the swap carries it over to
    // the source.
    EXPECT_EQ(M->SourceID, -1);
    EXPECT_TRUE(M->SourceFailed);
    EXPECT_EQ(M->TargetBaseType, 2);
    List.SwapMap();
    EXPECT_EQ(M->ReadSourceName(), QStringLiteral("src"));
    EXPECT_TRUE(M->ReadTargetName().isEmpty());
    EXPECT_EQ(M->SourceID, 4);
    EXPECT_EQ(M->SourceBaseType, 2);
    EXPECT_TRUE(M->TargetFailed);
    EXPECT_FALSE(M->SourceFailed);
    EXPECT_EQ(M->ObjectType, mtTable);
    EXPECT_EQ(M->Orignal, QStringLiteral("src,tgt"));
}

TEST(MapList, SchemaListsDefaultsAndCleanUp) {
    TMapList List;
    // With no maps at all, any name counts as default.
    EXPECT_TRUE(List.IsDefault(QStringLiteral("x"), false));
    AddMap(List, QStringLiteral("scott"), QStringLiteral("hr"));
    AddMap(List, QStringLiteral("solo"), QString());
    AddMap(List, QStringLiteral("tab"), QStringLiteral("tab2"))->ObjectType = mtTable;
    AddMap(List, QStringLiteral("bad"), QStringLiteral("x"))->SourceFailed = true;
    // Names come out in upper case and joined by commas. The table map is left out, and bad is
    // missing here because its source failed, yet its target X still shows in the target list
    // below. The blank target of solo adds no entry there.
    EXPECT_EQ(List.SchemaMapList(msSource), QStringLiteral("SCOTT,SOLO"));
    EXPECT_EQ(List.SchemaMapList(msTarget), QStringLiteral("HR,X"));
    EXPECT_TRUE(List.IsDefault(QStringLiteral("Scott"), false));
    EXPECT_FALSE(List.IsDefault(QStringLiteral("hr"), false));
    List.GetItem(0)->Orignal = QStringLiteral("scott,hr");
    EXPECT_TRUE(List.IsDefault(QStringLiteral("hr"), true));
    EXPECT_FALSE(List.IsDefault(QStringLiteral("HR"), true)); // the original is compared exactly
    // Without AllowSingle a map needs both sides to be listed, so SOLO drops out.
    List.AllowSingle = false;
    EXPECT_EQ(List.SchemaMapList(msSource), QStringLiteral("SCOTT"));
    // More than blank targets go: solo alone lacks a target, yet four items shrink to two.
    List.RemoveUnmapped();
    EXPECT_EQ(List.Count(), 2);
    // Validate has to drop the item whose source is just a space, bringing three items back to
    // two.
    AddMap(List, QStringLiteral(" "), QStringLiteral("y"));
    List.Validate();
    EXPECT_EQ(List.Count(), 2);
    AddMap(List, QStringLiteral("B"), QStringLiteral("b"));
    List.SortList(mssName, true);
    EXPECT_EQ(List.GetItem(0)->ReadSourceName(), QStringLiteral("B"));

    TMapList Copy;
    // Set before Assign because the copy must take over the active state as well as the items.
    List.WriteActive(true);
    Copy.Assign(&List);
    EXPECT_TRUE(Copy.ReadActive());
    EXPECT_EQ(Copy.Count(), 3);
    EXPECT_EQ(Copy.GetItem(1)->ReadTargetName(), List.GetItem(1)->ReadTargetName());
}

// Row says how this item joins the result of the items before it; fraNone starts afresh instead of
// combining. Case handling is left as List.Add sets it, and the tests count on case being ignored.
TFilterItem* AddFilter(TFilterList& List, TFilterOperator Op, TFilterObject Obj, const QString& Value,
                       TFilterRowAction Row = fraNone) {
    TFilterItem* F = List.Add();
    F->FilterOperator = Op;
    F->FilterObject = Obj;
    F->Value = Value;
    F->RowAction = Row;
    return F;
}

TEST(FilterItem, EveryOperator) {
    TFilterList List;
    // One item serves the whole table, with Ord as its value and the operator exchanged per row.
    // Each of the eight operators has a row that passes and one that fails.
    TFilterItem* F = AddFilter(List, foContains, fioObject, QStringLiteral("Ord"));
    struct TCase {
        TFilterOperator Op;
        const char* Search;
        bool Want;
    } Cases[] = {
        {foContains, "SalesOrders", true},
        {foContains, "Sales", false},
        {foStartsWith, "orders", true},
        {foStartsWith, "xorders", false},
        {foEndsWith, "big_ORD", true},
        {foEndsWith, "ordx", false},
        {foEqual, "ORD", true},
        {foEqual, "ORDS", false},
        {foNotContains, "Sales", true},
        {foNotContains, "Orders", false},
        {foNotStartsWith, "xord", true},
        {foNotStartsWith, "ordx", false},
        {foNotEndsWith, "ordx", true},
        {foNotEndsWith, "xord", false},
        {foNotEqual, "ords", true},
        {foNotEqual, "Ord", false},
    };
    for (const TCase& C : Cases) {
        F->FilterOperator = C.Op;
        // The operator number and search text are printed because a failure inside the loop would
        // not tell which row it came from.
        EXPECT_EQ(F->EvalItem(QString::fromLatin1(C.Search)), C.Want) << int(C.Op) << " " << C.Search;
    }
    F->IgnoreCase = false;
    F->FilterOperator = foEqual;
    EXPECT_FALSE(F->EvalItem(QStringLiteral("ORD")));
    F->Value.clear();
    // An item without a value matches nothing under foEqual, not even an empty search text.
    EXPECT_FALSE(F->EvalItem(QStringLiteral("")));
    F->Value = QStringLiteral("a b");
    F->IgnoreSpaces = true;
    // IgnoreSpaces takes the blanks out of the item's own value, so "a b" is compared as "ab".
    EXPECT_EQ(F->TestValue(), QStringLiteral("ab"));
    EXPECT_TRUE(F->EvalItem(QStringLiteral("ab")));
}

TEST(FilterItem, InListAndResultSwitches) {
    TFilterList List;
    TFilterItem* F = AddFilter(List, foInList, fioSchemaName, QStringLiteral("dbo,sales"));
    EXPECT_TRUE(F->EvalItem(QStringLiteral("Sales")));
    EXPECT_TRUE(F->EvalItem(QStringLiteral("DBO")));
    // Entries are compared whole: sa begins sales but is not in the list. An empty name is not in
    // it either, so the negated operator below accepts it.
    EXPECT_FALSE(F->EvalItem(QStringLiteral("sa")));
    EXPECT_FALSE(F->EvalItem(QString()));
    F->FilterOperator = foNotInList;
    EXPECT_TRUE(F->EvalItem(QString()));
    EXPECT_TRUE(F->EvalItem(QStringLiteral("sa")));
    EXPECT_FALSE(F->EvalItem(QStringLiteral("sales")));

    // Positions count from 1 in a string of four switches. Position 2 gives 0100, position 5 lies
    // past the end and changes nothing, and reading position 0 answers false.
    F->SetResultFilter(2, true);
    F->SetResultFilter(5, true);
    EXPECT_EQ(F->ResultFilterItems, QStringLiteral("0100"));
    EXPECT_TRUE(F->GetResultFilter(2));
    EXPECT_FALSE(F->GetResultFilter(0));
    EXPECT_TRUE(F->HasResultFilters());
}

TEST(FilterItem, RegularExpressionsKeepThePattern) {
    TFilterList List;
    // Ignoring case must not be done by changing the case of the pattern: \D would turn into \d,
    // so tblOrders would fail and tbl2019 would pass.
    TFilterItem* F = AddFilter(List, foRegEx, fioObject, QStringLiteral("^Tbl\\D+$"));
    EXPECT_TRUE(F->EvalItem(QStringLiteral("tblOrders"))); // case ignored, \D kept
    EXPECT_FALSE(F->EvalItem(QStringLiteral("tbl2019")));
    F->Value = QStringLiteral("a b+");
    // The pattern may match anywhere in the text, here from the second character on, and its blank
    // is significant.
    EXPECT_TRUE(F->EvalItem(QStringLiteral("xA BBB")));
    F->IgnoreCase = false;
    EXPECT_FALSE(F->EvalItem(QStringLiteral("xA BBB")));
    // A pattern that does not compile matches nothing and says why.
    F->Value = QStringLiteral("[abc");
    EXPECT_FALSE(F->EvalItem(QStringLiteral("[abc")));
    // The reason is left on the list that owns the item, quoting the pattern, and no exception
    // reaches the caller.
    EXPECT_TRUE(List.RegExError.contains(QStringLiteral("[abc")));
    // Forced on a plain operator, the search value is matched as it stands.
    List.RegExError.clear();
    F->Value = QStringLiteral("^dbo\\.");
    F->IgnoreCase = true;
    F->FilterOperator = foEqual;
    F->ForceRegEx = true;
    // Plain equality would fail here, so a true answer proves that ForceRegEx overrides the
    // operator.
    EXPECT_TRUE(F->EvalItem(QStringLiteral("DBO.Orders")));
    EXPECT_TRUE(List.RegExError.isEmpty());
}

// Workers evaluate one filter list at once; the thread sanitizer build watches this.
TEST(FilterItem, EvaluatedFromSeveralThreads) {
    TFilterList List;
    const TFilterItem* F = AddFilter(List, foRegEx, fioObject, QStringLiteral("^tbl\\d+$"));
    std::atomic<int> Matched = 0;
    std::vector<std::thread> Workers;
    // Thread T tests the numbers I * 4 + T, so thread 3 takes 3, 7 and so on up to 799. Together
    // the four cover 0 to 799 once each and all of them match. T is captured by value because the
    // loop goes on changing it.
    for (int T = 0; T < 4; ++T)
        Workers.emplace_back([&, T] {
            for (int I = 0; I < 200; ++I)
                if (F->EvalItem(QStringLiteral("TBL%1").arg(I * 4 + T))) ++Matched;
        });
    // The workers hold references to locals, so they must end before the count is read and before
    // the list goes out of scope.
    for (std::thread& W : Workers)
        W.join();
    EXPECT_EQ(Matched, 800);
}

TEST(FilterList, AndOrRows) {
    TFilterList List;
    TFilterCompareValues V;
    // An empty list lets everything pass.
    EXPECT_TRUE(List.Eval(V));
    TFilterItem* A = AddFilter(List, foEqual, fioObject, QStringLiteral("a"));
    TFilterItem* B = AddFilter(List, foEqual, fioObjectName, QStringLiteral("b"), fraOr);
    V.Name = QStringLiteral("a");
    V.ObjectName = QStringLiteral("x");
    EXPECT_TRUE(List.Eval(V)); // A true, B not needed
    V.Name = QStringLiteral("z");
    EXPECT_FALSE(List.Eval(V));
    V.ObjectName = QStringLiteral("b");
    EXPECT_TRUE(List.Eval(V)); // B's answer
    B->RowAction = fraAnd;
    EXPECT_FALSE(List.Eval(V)); // A false ends it
    V.Name = QStringLiteral("a");
    EXPECT_TRUE(List.Eval(V));
    V.ObjectName = QStringLiteral("c");
    EXPECT_FALSE(List.Eval(V));

    // An item for another object type fails that object.
    A->ApplyTo = QStringLiteral("Table");
    V.ObjectType = QStringLiteral("View");
    V.ObjectName = QStringLiteral("b");
    // A fails the view although its name matches, because it applies to tables. With fraNone B
    // does not combine with that failure, so the list passes.
    B->RowAction = fraNone;
    EXPECT_TRUE(List.Eval(V)); // B replaces A's result
    V.ObjectTypeOnly = true;
    EXPECT_FALSE(List.Eval(V)); // no object-type item counts
    AddFilter(List, foInList, fioObjectType, QStringLiteral("view,table"));
    EXPECT_TRUE(List.Eval(V));
    EXPECT_TRUE(List.HasObjectTypeFilter());
    EXPECT_FALSE(List.HasDataFilter());
}

TEST(FilterList, DataAndResultItems) {
    TFilterList List;
    TFilterItem* D = AddFilter(List, foEqual, fioData, QStringLiteral("orders"));
    TFilterCompareValues V;
    V.ObjectName = QStringLiteral("x");
    V.SchemaName = QStringLiteral("ORDERS");
    // A data item looks at the schema name as well as the object name, and later at Data, where
    // the contains operator finds orders inside a longer text.
    EXPECT_TRUE(List.Eval(V)); // matched on the schema name
    V.SchemaName = QStringLiteral("y");
    EXPECT_FALSE(List.Eval(V));
    D->FilterOperator = foContains;
    V.Data = QStringLiteral("all orders here");
    EXPECT_TRUE(List.Eval(V));
    EXPECT_TRUE(List.HasDataFilter());

    TFilterList Results;
    TFilterItem* R = AddFilter(Results, foInList, fioResult, QString());
    R->SystemFilter = true;
    R->SetResultFilter(1, true);
    for (int Code = 1; Code <= 5; ++Code) {
        V.Result = Code;
        // Code 5 passes although just position 1 was switched on; codes 2 to 4 are held back.
        EXPECT_EQ(Results.Eval(V), Code == 1 || Code == 5) << Code;
    }
    R->FilterOperator = foNotInList;
    V.Result = 2;
    EXPECT_TRUE(Results.Eval(V));
    R->SystemFilter = false;
    R->Value = QStringLiteral("0"); // stands for code 3
    V.Result = 3;
    EXPECT_TRUE(Results.Eval(V));
    V.Result = 0;
    EXPECT_FALSE(Results.Eval(V));
}

TEST(FilterList, ExportAndImport) {
    StartSettings();
    QTemporaryDir Dir;
    TFilterList List;
    List.FilterAction = faExclude;
    List.Persist = true;
    AddFilter(List, foRegEx, fioObject, QStringLiteral("^x\\d"));
    AddFilter(List, foInList, fioSchemaName, QStringLiteral("dbo,hr"), fraAnd)->ApplyTo = QStringLiteral("Table");
    const QString FileName = Dir.filePath(QStringLiteral("DCF_Sales.xml"));
    ASSERT_TRUE(List.ExportList(FileName));
    EXPECT_EQ(CompareWithGolden(QStringLiteral("DCF_Sales.xml"), ReadText(FileName)), QString());

    TFilterList Into;
    AddFilter(Into, foEqual, fioObject, QStringLiteral("kept"));
    // Import appends the file's items after those already there, but FilterAction and Persist are
    // taken from the file.
    ASSERT_TRUE(Into.ImportList(FileName));
    ASSERT_EQ(Into.Count(), 3);
    EXPECT_EQ(Into.GetItem(0)->Value, QStringLiteral("kept"));
    EXPECT_EQ(Into.GetItem(1)->Value, QStringLiteral("^x\\d"));
    EXPECT_EQ(Into.GetItem(2)->RowAction, fraAnd);
    EXPECT_EQ(Into.GetItem(2)->ApplyTo, QStringLiteral("Table"));
    EXPECT_EQ(Into.FilterAction, faExclude);
    EXPECT_TRUE(Into.Persist);

    EXPECT_THROW(List.ExportList(QString()), EZelvoError);
    EXPECT_THROW(Into.ImportList(Dir.filePath(QStringLiteral("DVF_none.xml"))), EZelvoError);
    // A filter file nested a million levels deep is refused, never a crash.
    const QString Deep = Dir.filePath(QStringLiteral("DCF_deep.xml"));
    QFile DeepFile(Deep);
    ASSERT_TRUE(DeepFile.open(QIODevice::WriteOnly));
    // The tags are balanced, so depth alone can be the reason for refusing the file.
    DeepFile.write("<Filters>" + QByteArray("<a>").repeated(1000000) + QByteArray("</a>").repeated(1000000) +
                   "</Filters>");
    DeepFile.close();
    EXPECT_THROW(Into.ImportList(Deep), EZelvoError);
    // The failed imports added nothing: one kept item and two imported ones remain.
    EXPECT_EQ(Into.Count(), 3);
    TFilterList Copy;
    Copy.Assign(&Into);
    EXPECT_EQ(Copy.Count(), 3);
    EXPECT_TRUE(Copy.Persist);
    Copy.Reset();
    EXPECT_EQ(Copy.FilterAction, faInclude);
}

} // namespace
