/*
 * Fixes how the writers turn each kind of index into text, and how the index and constraint lists
 * of a table are filled. The first test calls DescribeIndex through Form, mostly on one shared
 * writer whose settings are switched between calls, so the order of its steps matters. Rigs of
 * their own are used where alerts or table settings must not mix. The second test reads the
 * writer's lists in place of returned text.
 */
#include "sql_table_fixture.h"

using namespace SqlTableFixture;

namespace {

// Table name and schema are fixed for all cases, which leaves the index, the inline flag and the
// key mode as the things that vary.
QString Form(TSQLSvrScript& W, TIndex* Index, bool Inline, int PKMode, bool NoNames = false) {
    return W.DescribeIndex(Index, QStringLiteral("T"), QStringLiteral("dbo"), Inline, PKMode, NoNames);
}

// A failed cast is recorded and null is returned. ASSERT_NE cannot be used here, because it needs
// a function that returns void.
template <class T> T* As(TIndex* Index) {
    auto* Result = dynamic_cast<T*>(Index);
    EXPECT_NE(Result, nullptr);
    return Result;
}

} // namespace

TEST(SqlIndexFormKinds, KeysFiltersHashSpatialXmlAndColumnstoreMatchGolden) {
    TCaseLog Log;
    TTableRig Rig(2014);
    auto* Key = AddIndex(Rig.Table, QStringLiteral("PK_T"), itPrimary, {QStringLiteral("ID")});
    Key->IsClustered = true;
    Key->FillFactor = 90;
    Key->SetIndexGroup(QStringLiteral("DATA"));
    auto W = Rig.LevelWriter();
    // The same key is written twice with nothing but the mode number changed, so a difference
    // between the two entries comes from the mode.
    Log.Add(QStringLiteral("primary key, mode 2"), Form(*W, Key, false, 2));
    Log.Add(QStringLiteral("primary key, mode 4"), Form(*W, Key, false, 4));

    auto* Filtered =
        AddIndex(Rig.Table, QStringLiteral("IX_Open"), itIndex, {QStringLiteral("Status"), QStringLiteral("-Due")});
    As<TSQL2008Index>(Filtered)->FilterDefinition = QStringLiteral("([Status]=(1))");
    As<TSQL2005Index>(Filtered)->Included = {QStringLiteral("Total")};
    // This is state of the shared writer, not of the call. It is turned off again right after the
    // entry, or the later cases would run with it too.
    W->GenerateInlineConstraints = true;
    Log.Add(QStringLiteral("filtered, inline generation"), Form(*W, Filtered, true, 4));
    W->GenerateInlineConstraints = false;
    Log.Add(QStringLiteral("filtered, mode 3"), Form(*W, Filtered, false, 3));

    auto* Hash = AddIndex(Rig.Table, QStringLiteral("IX_Hash"), itHashIndex, {QStringLiteral("Code")});
    As<TSQL2014Index>(Hash)->Bucket_count = 2048;
    Log.Add(QStringLiteral("hash at 2014"), Form(*W, Hash, true, 0));
    // Lowers the target level for the same hash index, then restores 2014 for the cases that
    // follow.
    W->GenScriptAs = 2012;
    Log.Add(QStringLiteral("hash at 2012"), Form(*W, Hash, false, 0));
    W->GenScriptAs = 2014;

    auto* Spatial = AddIndex(Rig.Table, QStringLiteral("SX_Shape"), itSpatial, {QStringLiteral("Shape")});
    auto* S8 = As<TSQL2008Index>(Spatial);
    S8->SpatialIndexType = siGeometry;
    // One side is a fraction and the other a whole number, so the golden text fixes how both are
    // printed.
    S8->BoxXMax = 100.5;
    S8->BoxYMax = 100;
    Log.Add(QStringLiteral("geometry box"), Form(*W, Spatial, false, 0));
    // Changes the object that was just logged. The plain box has to be written first, since the
    // grid settings stay on it from here on.
    S8->FLvl1Grid = glLow;
    S8->CellsPerObject = 16;
    Log.Add(QStringLiteral("geometry grid"), Form(*W, Spatial, false, 0));

    auto* Selective = AddIndex(Rig.Table, QStringLiteral("SXI_Doc"), itXML, {QStringLiteral("Doc")});
    auto* X14 = As<TSQL2014Index>(Selective);
    X14->XML_Index_Type = 2;
    // The quote in the address shows whether it is doubled where the text becomes a literal.
    X14->XML_URI = QStringLiteral("http://example.com/o'rder");
    X14->XML_NS_Prefix = QStringLiteral("o");
    for (int i = 0; i < 2; ++i) {
        auto* P = NewItem<TSQLXMLPath>(X14->ReadXMLPaths());
        ASSERT_NE(P, nullptr);
        P->PathName = i == 0 ? QStringLiteral("pTotal") : QStringLiteral("pNode");
        P->Path = i == 0 ? QStringLiteral("/o:order/total") : QStringLiteral("/o:order/item");
        P->PathType = i == 0 ? 1 : 0;
        // Both paths get the type decimal(18,2), but only the first is a typed singleton. The
        // second is a node path and carries the type fields as well.
        P->DataType = QStringLiteral("decimal");
        P->Precision = 18;
        P->Scale = 2;
        P->IsNode = i == 1;
        P->XQ_MaxLen = -1;
        P->IsSingleton = i == 0;
    }
    Log.Add(QStringLiteral("selective xml"), Form(*W, Selective, false, 0));

    // A separate rig keeps this alert list apart, so the count of exactly one belongs to the
    // columnstore index alone.
    TTableRig Old(2008);
    auto* Store = AddIndex(Old.Table, QStringLiteral("CS_T"), itColumnStore, {});
    As<TSQL2005Index>(Store)->Included = {QStringLiteral("Qty")};
    auto OldWriter = Old.LevelWriter();
    // The text is made in its own statement because the alert arises while it is written. Inside
    // one sum, C++ does not promise that Form would run before AlertText.
    const QString StoreText = Form(*OldWriter, Store, false, 0);
    Log.Add(QStringLiteral("columnstore at 2008"), StoreText + Old.AlertText());
    EXPECT_EQ(Old.Alerts.Count(), 1);

    TTableRig Mem(2014);
    // The setting is on the table, not on the index. The fill factor below is an option that SQL
    // Server does not offer for memory-optimized tables.
    dynamic_cast<TSQL2008Table*>(Mem.Table)->IsMemoryOpt = true;
    auto* MemIndex = AddIndex(Mem.Table, QStringLiteral("IX_Mem"), itIndex, {QStringLiteral("Code")});
    MemIndex->FillFactor = 70;
    auto MemWriter = Mem.LevelWriter();
    Log.Add(QStringLiteral("memory table index"), Form(*MemWriter, MemIndex, true, 0));

    auto* Off = AddIndex(Rig.Table, QStringLiteral("IX_Off"), itIndex, {QStringLiteral("Code")});
    Off->Disabled = true;
    Log.Add(QStringLiteral("disabled index"), Form(*W, Off, false, 0));
    EXPECT_GOLDEN("sqlserver", "index_form/kinds.sql", Log.Text);
}

// The index list without keys, and the 2008 constraint list with its PRINT and hint above it.
TEST(SqlIndexFormLists, IndexesWithoutKeyAndConstraintHeaders) {
    TTableRig Rig(2008);
    // Present so that there is a key to leave out; IX_Code is the index expected in the list.
    AddIndex(Rig.Table, QStringLiteral("PK_T"), itPrimary, {QStringLiteral("ID")});
    AddIndex(Rig.Table, QStringLiteral("IX_Code"), itIndex, {QStringLiteral("Code")})->IsUnique = true;
    auto* Unique = NewItem<TConstraint>(Rig.Table->Constraints());
    ASSERT_NE(Unique, nullptr);
    Unique->ConstraintName = QStringLiteral("UQ_T_Name");
    NewItem<TConstraintCol>(Unique->Columns())->ColName = QStringLiteral("Name");
    auto W = Rig.LevelWriter();
    W->ShowHints = true;
    W->ShowPrint = true;
    ASSERT_TRUE(W->DescribeIndexesWithoutPK());
    ASSERT_TRUE(W->DescribeConstraints());
    TCaseLog Log;
    // The results are read from the writer's separate lists, which is why both calls can share one
    // writer and still be logged apart.
    Log.Add(QStringLiteral("indexes"), JoinLines(W->Indexes));
    Log.Add(QStringLiteral("constraints"), JoinLines(W->Constraints));
    EXPECT_GOLDEN("sqlserver", "index_form/lists.sql", Log.Text);
}
