/*
 * Checks the map of tables and columns: saving and loading it, working out key columns, copying,
 * exclusions, list operations and sorting. AddTable and AddColumn build most of the data with the
 * source and target sides alike, and the tests read results back through the same collections. The
 * lists create their own tables and columns in Add, and the tests keep just the plain pointers it
 * returns. For sorting, two lists are filled the same way, one is sorted by SortList and the other
 * by a reference sort, and the order of their tags is compared.
 */
#include "core/base/shared_routines.h"
#include "core/model/base_list.h"
#include "core/model/constraint.h"
#include "core/persist/pfxml.h"
#include "core/project/dc_table.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A file root holding a table map, as a data compare project does.
class TMapHolder : public TPersistent {
    Q_GADGET
    ZELVO_CLASS(TMapHolder)
    Q_PROPERTY(TDC_Tables* MappedTables READ MappedTables)

public:
    // The property has no setter, so a load has to fill the list through this pointer; hence the
    // const is cast away. The holder still owns the list as its member.
    TDC_Tables* MappedTables() const { return const_cast<TDC_Tables*>(&FTables); }

private:
    TDC_Tables FTables;
};

TDCTable* AddTable(TDC_Tables& Tables, const QString& Owner, const QString& Name) {
    TDCTable* t = Tables.Add();
    t->SrcOwner = t->TgtOwner = Owner;
    t->SrcTable = t->TgtTable = Name;
    return t;
}

// IndexPos is the column's place in the key, counted from zero, and the default -1 leaves the
// column out of the key. The types go through the Write methods because the text read back can
// differ from the text given: the round trip writes "[int]" and reads "int".
TDCColumn* AddColumn(TDCTable* Table, const QString& Name, const QString& Type, int IndexPos = -1) {
    TDCColumn* c = Table->MappedCols()->Add();
    c->SrcCol = c->TgtCol = Name;
    c->WriteSrcType(Type);
    c->WriteTgtType(Type);
    c->IndexPos = IndexPos;
    return c;
}

} // namespace

TEST(DCTable, MapRoundTripsThroughAProjectFile) {
    // Runs before the save and the load, so that the map's classes are already registered when the
    // file code has to create tables and columns.
    RegisterDCMapClasses();
    TMapHolder source;
    TDCTable* t = AddTable(*source.MappedTables(), QStringLiteral("dbo"), QStringLiteral("Orders"));
    t->SrcFilter = QStringLiteral("Amount > 10");
    t->IndexName = QStringLiteral("PK_Orders");
    t->MapState = cmsNoTarget;
    t->WriteSelected(true);
    TDCColumn* id = AddColumn(t, QStringLiteral("ID"), QStringLiteral("[int]"), 0);
    id->SrcCvt = QStringLiteral("CAST(ID AS bigint)");
    AddColumn(t, QStringLiteral("Note"), QStringLiteral("nvarchar(max)"));
    // The second table has no columns. It shows that the order of the list survives, since index 1
    // must come back with the owner sales.
    AddTable(*source.MappedTables(), QStringLiteral("sales"), QStringLiteral("Lines"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("map.wkf"));
    TPFXML xml;
    ASSERT_TRUE(xml.SaveObjectToFile(QStringLiteral("Project"), path, &source));
    // Loading goes into a fresh holder, so whatever it contains afterwards came from the file and
    // not from the source.
    TMapHolder loaded;
    ASSERT_TRUE(xml.LoadObjectFromFile(QStringLiteral("Project"), path, &loaded));
    ASSERT_EQ(loaded.MappedTables()->Count(), 2);
    const TDCTable* l = loaded.MappedTables()->GetItem(0);
    EXPECT_EQ(l->SrcFilter, QStringLiteral("Amount > 10"));
    EXPECT_EQ(l->IndexName, QStringLiteral("PK_Orders"));
    EXPECT_EQ(l->MapState, cmsNoTarget);
    EXPECT_TRUE(l->ReadSelected());
    ASSERT_EQ(l->MappedCols()->Count(), 2);
    EXPECT_EQ(l->MappedCols()->GetItem(0)->ReadSrcType(), QStringLiteral("int"));
    EXPECT_EQ(l->MappedCols()->GetItem(0)->SrcCvt, QStringLiteral("CAST(ID AS bigint)"));
    EXPECT_EQ(l->MappedCols()->GetItem(0)->IndexPos, 0);
    // Outside the key is -1, which must not turn into 0 on the way, because 0 is the first key
    // position.
    EXPECT_EQ(l->MappedCols()->GetItem(1)->IndexPos, -1);
    EXPECT_EQ(loaded.MappedTables()->GetItem(1)->SrcOwner, QStringLiteral("sales"));
}

TEST(DCTable, KeyColumnsCountFromZero) {
    TDC_Tables tables;
    TDCTable* t = AddTable(tables, QStringLiteral("dbo"), QStringLiteral("T"));
    AddColumn(t, QStringLiteral("A"), QStringLiteral("int"));
    AddColumn(t, QStringLiteral("Lost"), QStringLiteral("int"))->Lost = true;
    // K1 goes in before K0, so the order of adding and the order of the key differ, and the key
    // list has to follow IndexPos.
    AddColumn(t, QStringLiteral("K1"), QStringLiteral("int"), 1);
    AddColumn(t, QStringLiteral("K0"), QStringLiteral("int"), 0);
    t->CalcIndexCols(true);
    ASSERT_EQ(t->IndexCols()->Count(), 2);
    EXPECT_EQ(t->IndexCols()->GetItem(0)->SrcCol, QStringLiteral("K0"));
    EXPECT_EQ(t->IndexCols()->GetItem(1)->SrcCol, QStringLiteral("K1"));
    EXPECT_EQ(t->MappedCols()->GetItem(3)->OriginalColPos, 2); // the lost column is not counted
    t->GetIndexCols();
    // Positions are given in key order and skip the lost column: A is 0, K1 is 1 and K0 is 2, so
    // K0 followed by K1 gives {2, 1}.
    EXPECT_EQ(t->IndexPositions, (QList<int>{2, 1}));
    EXPECT_EQ(t->SelectedMappedCols(), 2);
    EXPECT_EQ(t->MappedCols()->SelectedCount(), 2);
    EXPECT_EQ(t->MappedCols()->ActiveCount(), 3);
}

TEST(DCTable, ColumnsAllowedInTheKey) {
    TDCColumn c;
    // The length matters as well as the type's name: nvarchar(max) is refused while varchar(20) is
    // allowed. Brackets must not hide a refused type, as "[xml]" shows.
    struct {
        const char* Type;
        bool Allowed;
    } cases[] = {{"int", true},    {"nvarchar(max)", false}, {"[xml]", false},     {"ntext", false},
                 {"image", false}, {"sql_variant", false},   {"varchar(20)", true}};
    for (const auto& k : cases) {
        c.WriteSrcType(QString::fromLatin1(k.Type));
        EXPECT_EQ(c.ReadAllowedInIndex(), k.Allowed) << k.Type;
    }
    // With an allowed type in place, the refusal below can come only from the target not being
    // scriptable.
    c.WriteSrcType(QStringLiteral("int"));
    c.TgtNotScriptable = true;
    EXPECT_FALSE(c.ReadAllowedInIndex());
}

TEST(DCTable, AColumnCopyKeepsEveryFlag) {
    TDCColumn c;
    c.IsSrcAllowNull = c.IsTgtAllowNull = c.IsSrcIgnoreType = c.IsTgtIgnoreType = c.IsTgtClr = true;
    TDCColumn copy;
    // A flag that Assign skipped would keep the new column's own value, so a field added to the
    // column has to be added to Assign too.
    copy.Assign(&c);
    EXPECT_TRUE(copy.IsSrcAllowNull && copy.IsTgtAllowNull);
    EXPECT_TRUE(copy.IsSrcIgnoreType && copy.IsTgtIgnoreType);
    EXPECT_TRUE(copy.IsTgtClr);
}

TEST(DCTable, ATableCopyKeepsTheColumnWidths) {
    TDCTable t;
    // The widths are text with a comma after each number, and the copy must carry that text
    // unchanged, closing comma included.
    t.VisColSizes = QStringLiteral("40,80,");
    t.VisColSizesSBS = QStringLiteral("10,");
    t.LastColCount = 3;
    TDCTable copy;
    copy.Assign(&t);
    EXPECT_EQ(copy.VisColSizes, QStringLiteral("40,80,"));
    EXPECT_EQ(copy.VisColSizesSBS, QStringLiteral("10,"));
    EXPECT_EQ(copy.LastColCount, 3);
}

TEST(DCTable, ActiveColumnsAndExclusions) {
    TDC_Tables tables;
    TDCTable* t = AddTable(tables, QStringLiteral("dbo"), QStringLiteral("T"));
    AddColumn(t, QStringLiteral("A"), QStringLiteral("int"));
    TDCColumn* both = AddColumn(t, QStringLiteral("B"), QStringLiteral("int"));
    // Both sides are marked, and that makes B inactive. IgnoreCompare on C does not: C still
    // counts as active below.
    both->SrcOC = both->TgtOC = true;
    AddColumn(t, QStringLiteral("C"), QStringLiteral("int"))->IgnoreCompare = true;
    EXPECT_TRUE(t->IsActiveColumn(0));
    EXPECT_FALSE(t->IsActiveColumn(1));
    EXPECT_TRUE(t->IsActiveColumn(2));
    // There are three columns, so index 3 is past the end; the answer is false rather than a
    // failure.
    EXPECT_FALSE(t->IsActiveColumn(3));
    // The text has one character for each column, X for active and a space for inactive, so A, B
    // and C give "X X".
    EXPECT_EQ(t->GetActiveColumns(), QStringLiteral("X X"));

    t->AddToUnused(both);
    // Adding the same column again must not store a second entry, or the single removal below
    // would leave it excluded.
    t->AddToUnused(both);
    // An excluded column is remembered by the hash of its name and not by its pointer.
    EXPECT_EQ(t->UnusedCols, QList<qint32>{AnsiNameHash(QStringLiteral("B"))});
    EXPECT_TRUE(t->IsUnSelectedCol(both));
    t->RemoveFromUnused(both);
    EXPECT_FALSE(t->IsUnSelectedCol(both));
}

TEST(DCTable, TableListOperations) {
    TDC_Tables tables;
    TDCTable* orders = AddTable(tables, QStringLiteral("dbo"), QStringLiteral("Orders"));
    TDCTable* fresh = AddTable(tables, QStringLiteral("dbo"), QStringLiteral("New"));
    TDCTable* other = AddTable(tables, QStringLiteral("dbo"), QStringLiteral("Other"));
    fresh->NewMap = true;
    orders->WriteSelected(true);
    // Selecting a table also sets Include, which the caller did not touch.
    EXPECT_TRUE(orders->Include);
    orders->CompareState = TCompareState::csDone;
    EXPECT_EQ(tables.MapTableList(), QStringLiteral("2:dbo.Orders"));
    EXPECT_EQ(tables.NewCount(), 1);
    EXPECT_EQ(tables.ExistCount(), 2);

    // Argument 1 marks the new table and leaves the existing unselected one alone. AdjustIncluded
    // then turns the mark into a selection, so the active tables are Orders and New, 2 in all.
    // With argument 0 the same two calls bring in Other as well, which makes 3.
    tables.MarkNewInclude(1);
    EXPECT_TRUE(fresh->Include);
    EXPECT_FALSE(other->Include);
    tables.AdjustIncluded(1);
    EXPECT_TRUE(fresh->ReadSelected());
    EXPECT_EQ(tables.ActiveCount(), 2);
    tables.MarkNewInclude(0);
    tables.AdjustIncluded(0);
    EXPECT_EQ(tables.ActiveCount(), 3);

    AddColumn(orders, QStringLiteral("ID"), QStringLiteral("int"), 0);
    orders->CalcIndexCols(false);
    TDC_Tables copy;
    // The target starts with a table of its own, so a count of 3 after Assign, and not 4, shows
    // that the old content is replaced.
    AddTable(copy, QStringLiteral("x"), QStringLiteral("gone"));
    copy.Assign(&tables);
    ASSERT_EQ(copy.Count(), 3);
    EXPECT_EQ(copy.GetItem(0)->MappedCols()->Count(), 1);
    EXPECT_EQ(copy.GetItem(0)->IndexCols()->Count(), 1);
    EXPECT_EQ(copy.GetItem(0)->CompareState, TCompareState::csDone);
    // New becomes the one unselected table. Unselected sorts before selected in ascending order,
    // so it moves to the front.
    tables.GetItem(1)->WriteSelected(false);
    tables.SortList(SettingsTypes::mssSelected, true);
    EXPECT_EQ(tables.GetItem(0)->SrcTable, QStringLiteral("New"));
    // Descending by name gives Other, Orders, New, since "Ot" comes after "Or".
    tables.SortList(SettingsTypes::mssName, false);
    EXPECT_EQ(tables.GetItem(0)->SrcTable, QStringLiteral("Other"));
    EXPECT_EQ(tables.GetItem(2)->SrcTable, QStringLiteral("New"));
    // A second copy into the same table replaces its columns.
    copy.GetItem(0)->Assign(orders);
    EXPECT_EQ(copy.GetItem(0)->MappedCols()->Count(), 1);
}

namespace {

// The order the sort gave when it read the items at each comparison and moved them one place at a time: the
// quicksort is not stable, so equal keys must land exactly where they did.
std::vector<QString> ItemReadingOrder(TDC_Tables& Tables, TMapSortStyle Style, bool Ascending) {
    // Descending negates each comparison instead of reversing the finished list. Equal keys
    // therefore compare as 0 in both directions, and where they land is left to the quicksort.
    const int Dir = Ascending ? 1 : -1;
    const auto Compare = [&](int A, int B) {
        const TDCTable* a = Tables.GetItem(A);
        const TDCTable* b = Tables.GetItem(B);
        switch (Style) {
        case SettingsTypes::mssName:
            return Dir * a->SrcTable.compare(b->SrcTable);
        case SettingsTypes::mssOwner:
            return Dir * a->SrcOwner.compare(b->SrcOwner);
        case SettingsTypes::mssPos:
            // The sign comes from two comparisons, so no subtraction can overflow: 5 against 3
            // gives 1 - 0 = 1, 3 against 5 gives 0 - 1 = -1, and equal positions give 0.
            return Dir * ((a->SrcPos > b->SrcPos) - (a->SrcPos < b->SrcPos));
        case SettingsTypes::mssTgtName:
            return Dir * a->TgtTable.compare(b->TgtTable);
        case SettingsTypes::mssTgtOwner:
            return Dir * a->TgtOwner.compare(b->TgtOwner);
        case SettingsTypes::mssSelected:
            return Dir * (int(a->ReadSelected()) - int(b->ReadSelected()));
        case SettingsTypes::mssIndex:
            return Dir * a->IndexName.compare(b->IndexName);
        }
        return 0;
    };
    // The swap takes both pointers before it moves anything, because the first SetIndex shifts the
    // items in between. With A = 1 and B = 3, the list a b c d becomes a c d b and then a d c b;
    // looking up index B after the first move would find b again.
    QuickSortCollection(0, Tables.Count() - 1, Compare, [&](int A, int B) {
        TDCTable* First = Tables.GetItem(A);
        TDCTable* Second = Tables.GetItem(B);
        First->SetIndex(B);
        Second->SetIndex(A);
    });
    // No style sorts by the filter, so it can serve as a tag that tells items with equal keys
    // apart.
    std::vector<QString> Tags;
    for (int I = 0; I < Tables.Count(); ++I)
        Tags.push_back(Tables.GetItem(I)->SrcFilter);
    return Tags;
}

} // namespace

TEST(DCTable, SortListKeepsTheOrderOfTheItemReadingSortForEveryStyle) {
    // Few distinct keys, so most comparisons meet equal ones, or every key distinct (but the yes/no selection); the
    // filter tags each item.
    const auto Fill = [](TDC_Tables& Tables, bool Distinct) {
        // 97 is prime and the multipliers are smaller, so the distinct filling gives each
        // remainder from 0 to 96 exactly once, in mixed order: with 7, item 14 gives 98 % 97 = 1.
        // Otherwise the remainder by Few leaves a handful of keys: with 7 and 5, item 3 gives 21 %
        // 5 = 1.
        const auto Key = [Distinct](int I, int Mul, int Few) { return Distinct ? (I * Mul) % 97 : (I * Mul) % Few; };
        for (int I = 0; I < 97; ++I) {
            TDCTable* t =
                AddTable(Tables, QStringLiteral("o%1").arg(Key(I, 7, 5)), QStringLiteral("t%1").arg(Key(I, 11, 6)));
            t->TgtOwner = QStringLiteral("g%1").arg(Key(I, 3, 4));
            t->TgtTable = QStringLiteral("n%1").arg(Key(I, 13, 7));
            // In the filling with few keys each ninth item gets a null name, so the index sort
            // also meets missing names.
            t->IndexName = !Distinct && I % 9 == 0 ? QString() : QStringLiteral("ix%1").arg(Key(I, 5, 3));
            t->SrcPos = Key(I, 17, 8);
            t->WriteSelected(I % 3 != 0);
            t->SrcFilter = QStringLiteral("#%1").arg(I);
        }
    };
    for (bool Distinct : {false, true})
        for (TMapSortStyle Style :
             {SettingsTypes::mssName, SettingsTypes::mssOwner, SettingsTypes::mssPos, SettingsTypes::mssTgtName,
              SettingsTypes::mssTgtOwner, SettingsTypes::mssSelected, SettingsTypes::mssIndex})
            for (bool Ascending : {true, false}) {
                // Both lists are made anew for each run. Sorting changes them, and the outcome of
                // an unstable sort depends on the order it starts from, so the two must start
                // alike.
                TDC_Tables Sorted, Reference;
                Fill(Sorted, Distinct);
                Fill(Reference, Distinct);
                Sorted.SortList(Style, Ascending);
                std::vector<QString> Tags;
                for (int I = 0; I < Sorted.Count(); ++I)
                    Tags.push_back(Sorted.GetItem(I)->SrcFilter);
                // Comparing tags and not keys is what makes the check strict: two items with equal
                // keys in exchanged places would pass a comparison of keys but fail here.
                EXPECT_EQ(Tags, ItemReadingOrder(Reference, Style, Ascending))
                    << int(Style) << " " << Ascending << " " << Distinct;
            }
}

TEST(DCTable, FindMatchedPK) {
    TBaseList list;
    EXPECT_EQ(TDCTable::FindMatchedPK(nullptr), nullptr);
    // The constraint that is not primary goes in first, so the search has to look at
    // ConstraintType and cannot simply take the first entry.
    auto* unique = new TConstraint();
    auto* pk = new TConstraint();
    pk->ConstraintType = ctPrimary;
    list.Add(unique);
    list.Add(pk);
    EXPECT_EQ(TDCTable::FindMatchedPK(&list), pk);
}

#include "dc_table_test.moc"
