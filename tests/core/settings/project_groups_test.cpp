/*
 * Pins down the lists of project groups, servers, layouts and history, and the merge of project
 * groups from two writers. The list tests add items, change ranks or order, and check positions
 * and lookups after each step. The layout file test saves a TSystemLayoutCfg in a temporary
 * folder, loads it into a second object and then feeds that object missing and damaged files.
 * Merge cases are short texts: FillGroups turns them into three lists, MergeProjectGroups leaves
 * its outcome in Mine and returns the changed IDs, and DescribeGroups turns Mine back into text
 * for the comparison.
 */
#include "settings_test_support.h"

#include "core/settings/project_groups.h"
#include "core/settings/system_layout_cfg.h"

#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

namespace {

// The name is set after Add, which has by then given the group its ID and display position.
TProjectGroup* AddGroup(TProjectGroups& Groups, const QString& Name) {
    TProjectGroup* G = Groups.Add();
    G->GroupName = Name;
    return G;
}

// Joins each name with its display position, so B3 is the group B that was added fourth. Groups
// with equal names can thus be told apart after a sort.
QStringList Names(const TProjectGroups& Groups) {
    QStringList Out;
    for (int I = 0; I < Groups.Count(); ++I)
        Out << Groups.GetItem(I)->GroupName + QString::number(Groups.GetItem(I)->DisplayPosition);
    return Out;
}

TEST(ProjectGroups, AddNumbersAboveTheHighestID) {
    TProjectGroups Groups;
    EXPECT_EQ(Groups.Add()->GroupID, 1);
    Groups.Clear();
    // The IDs are overwritten by hand to leave a gap. The next one is the highest plus one, 6,
    // where counting the groups would give 3; the display position does follow the count and is 2.
    Groups.Add()->GroupID = 0;
    Groups.Add()->GroupID = 5;
    TProjectGroup* G = Groups.Add();
    EXPECT_EQ(G->GroupID, 6);
    EXPECT_EQ(G->DisplayPosition, 2);
    // The answer is an index in the list, not an ID, and -1 when no group has that ID.
    EXPECT_EQ(Groups.IDPosInList(5), 1);
    EXPECT_EQ(Groups.IDPosInList(9), -1);
}

TEST(ProjectGroups, SortKeepsDisplayOrderOfEqualNames) {
    TProjectGroups Groups;
    AddGroup(Groups, QStringLiteral("b"));
    AddGroup(Groups, QStringLiteral("a"));
    AddGroup(Groups, QStringLiteral("b"));
    AddGroup(Groups, QStringLiteral("B"));
    Groups.Sort(gssGroupName, true);
    // Upper case sorts before lower case while CaseSensitive is on, so B leads. The two groups
    // named b are tied and follow their display positions 0 and 2; the descending sort turns that
    // tie round as well.
    EXPECT_EQ(Names(Groups), (QStringList{"B3", "a1", "b0", "b2"}));
    Groups.Sort(gssGroupName, false);
    EXPECT_EQ(Names(Groups), (QStringList{"b2", "b0", "a1", "B3"}));
    Groups.CaseSensitive = false;
    Groups.Sort(gssGroupName, true);
    // Now three names are equal. The list came in with b2 ahead of b0, so merely keeping the
    // incoming order would fail; the display position has to break the tie.
    EXPECT_EQ(Names(Groups), (QStringList{"a1", "b0", "b2", "B3"}));
    EXPECT_EQ(Groups.IndexOf(QStringLiteral("A")), 0);
}

TEST(ProjectGroups, FavouritesComeFirstAndCloseRanks) {
    TProjectGroups Groups;
    for (const char* N : {"a", "b", "c", "d"})
        AddGroup(Groups, QString::fromLatin1(N));
    // The argument is an index and ranks are handed out in call order: d gets 1, b gets 2 and c
    // gets 3.
    Groups.MakeFavourite(3);
    Groups.MakeFavourite(1);
    Groups.MakeFavourite(2);
    EXPECT_EQ(Groups.GetItem(2)->Favourite, 3);
    // Clearing rank 1 moves the higher ranks down by one, so b becomes 1 and c becomes 2, while d
    // returns to 0, the mark of a group that is no favourite.
    Groups.ClearFavourite(3); // d had rank 1
    EXPECT_EQ(Groups.GetItem(1)->Favourite, 1);
    EXPECT_EQ(Groups.GetItem(2)->Favourite, 2);
    EXPECT_EQ(Groups.GetItem(3)->Favourite, 0);
    Groups.Sort(gssFavName, true);
    // Rank 0 must not sort as the lowest number: ranked groups come first by rank and the others
    // follow.
    EXPECT_EQ(Names(Groups), (QStringList{"b1", "c2", "a0", "d3"}));
    TNamedIDList List;
    Groups.ListSet(&List);
    ASSERT_EQ(List.size(), 4);
    // The pairs follow the sorted order, and the second part is the GroupID: b was added second
    // and so has ID 2.
    EXPECT_EQ(List[0].second, 2);
    EXPECT_TRUE(Groups.MenuNeedsEntries(0, QString()));
    // Four and b agree with the number of groups and the name now in front.
    EXPECT_FALSE(Groups.MenuNeedsEntries(4, QStringLiteral("b")));
}

TEST(ServerList, AddDBFillsThenInsertsCopies) {
    TServerList List;
    List.Import(QStringLiteral("Alpha, beta,ALPHA"), scSQLServer);
    // Names that differ in case alone are one server, so three entries give two items.
    ASSERT_EQ(List.Count(), 2);
    List.GetItem(0)->WriteUserName(QStringLiteral("sa"));
    List.GetItem(0)->WritePort(1433);
    // The imported item has no database yet, so the first call fills it in and returns that same
    // item.
    EXPECT_EQ(List.AddDB(0, QStringLiteral("db1")), List.GetItem(0));
    EXPECT_EQ(List.Count(), 2);
    // The item is taken by now, so a copy with the new database goes in at the same index and
    // pushes the old one to index 1. Indexes held from before the call are off by one afterwards.
    TServerListItem* Second = List.AddDB(0, QStringLiteral("db2"));
    ASSERT_EQ(List.Count(), 3);
    EXPECT_EQ(Second, List.GetItem(0));
    EXPECT_EQ(Second->DatabaseName, QStringLiteral("db2"));
    EXPECT_EQ(Second->ReadUserName(), QStringLiteral("sa"));
    EXPECT_EQ(Second->ReadPort(), 0); // not copied
    EXPECT_EQ(List.GetItem(1)->DatabaseName, QStringLiteral("db1"));
    // An existing database of that server is found again, whatever its case.
    EXPECT_EQ(List.AddDB(0, QStringLiteral("DB1")), List.GetItem(1));
    // An index outside the list gives a null pointer and adds nothing.
    EXPECT_EQ(List.AddDB(7, QStringLiteral("x")), nullptr);
    EXPECT_EQ(List.IndexOf(QStringLiteral("ALPHA"), scSQLServer, false), -1);
    EXPECT_EQ(List.IndexOf(QStringLiteral("ALPHA"), scSQLServer, true), 0);
    // The server type must fit too; the same name under another type is not found.
    EXPECT_EQ(List.IndexOf(QStringLiteral("alpha"), scMySQL, true), -1);
}

TEST(ServerList, FavouriteMarksEveryDatabaseOfTheServer) {
    TServerList List;
    EXPECT_EQ(List.NextFavourite(), 0);
    List.Import(QStringLiteral("alpha,beta"), scMySQL);
    // The first call fills alpha and the second inserts a copy in front of it, so alpha holds
    // indexes 0 and 1 and beta moves to 2.
    List.AddDB(0, QStringLiteral("a"));
    List.AddDB(0, QStringLiteral("b"));
    List.GetItem(2)->Favourite = 4; // beta
    // The new rank is one above the highest in use, 4 + 1 = 5, and goes to both alpha items though
    // one index was given.
    List.Favourite(1);
    EXPECT_EQ(List.GetItem(0)->Favourite, 5);
    EXPECT_EQ(List.GetItem(1)->Favourite, 5);
    List.ClearFavourite(List.GetItem(0));
    // The sum checks both items at once: clearing through one of them clears the other.
    EXPECT_EQ(List.GetItem(0)->Favourite + List.GetItem(1)->Favourite, 0);
    EXPECT_EQ(List.GetItem(2)->Favourite, 4);
    List.Exchange(0, 2);
    EXPECT_EQ(List.GetItem(0)->ReadServerName(), QStringLiteral("beta"));
}

TEST(CompareLayouts, DefaultHoldsTheSortInvertedAndProjectsGetItBack) {
    TCompareLayouts List;
    // Asking for a project without a layout creates one and marks it new; asking again further
    // down returns the existing one with the mark gone.
    TCompareLayout* Project = List.GetProjectLayout(7);
    EXPECT_TRUE(Project->IsNew);
    EXPECT_EQ(Project->ColumnsOrder, QStringLiteral("0123465"));
    EXPECT_EQ(Project->LayoutID, 7);
    Project->ResultsSort = 3;
    Project->FontSize = 14;
    // Takes an index, not a project ID. The default is kept in the same list under LayoutID -1.
    List.MakeAsDefault(0);
    TCompareLayout* Default = List.FindLayout(-1);
    ASSERT_NE(Default, nullptr);
    // The default holds the sort negated. A layout made from it negates the value again, so 3 is
    // stored as -3 and project 8 gets 3; copying without the change of sign would reverse its
    // order.
    EXPECT_EQ(Default->ResultsSort, -3);
    EXPECT_EQ(Default->FontSize, 14);
    TCompareLayout* Other = List.GetProjectLayout(8);
    EXPECT_EQ(Other->ResultsSort, 3);
    EXPECT_EQ(Other->FontSize, 14);
    EXPECT_FALSE(List.GetProjectLayout(7)->IsNew);
    // The default takes a place in the list as well: project 7, the default, then project 8 at
    // index 2.
    EXPECT_EQ(List.FindLayoutIndex(Other), 2);
}

TEST(CompareLayouts, LooksAndSwitches) {
    TCompareLayout L;
    L.AutoSave = false;
    L.ServerType = 2;
    L.HideTitle = true;
    // This look resets columns, grouping and HideTitle but leaves ServerType and AutoSave alone,
    // whereas the V6 look below also puts ServerType back to 0.
    L.RevertToV5Look();
    EXPECT_EQ(L.ColumnsOrder, QStringLiteral("0123456"));
    EXPECT_EQ(L.ColumnsAlign, QStringLiteral("LLLCCLL"));
    EXPECT_EQ(L.GroupStyle, gsNone);
    EXPECT_EQ(L.ServerType, 2);
    EXPECT_FALSE(L.AutoSave);
    EXPECT_FALSE(L.HideTitle);
    L.RevertToV6Look();
    EXPECT_EQ(L.ServerType, 0);
    EXPECT_EQ(L.GroupStyle, gsObjects);
    L.SetDCOption(2, true);
    // Options count from 1 in a string of three. Option 4 is past the end, so writing it changes
    // nothing and reading it answers false.
    L.SetDCOption(4, true);
    EXPECT_EQ(L.DCOptions, QStringLiteral("010"));
    EXPECT_TRUE(L.GetDCOption(2));
    EXPECT_FALSE(L.GetDCOption(0));
    EXPECT_FALSE(L.GetDCOption(4));
}

TEST(ViewLayouts, ProjectLayoutWithoutDefaultHasFactoryValues) {
    TViewLayouts List;
    TViewLayout* L = List.GetProjectLayout(3);
    EXPECT_TRUE(L->IsNew);
    EXPECT_EQ(L->TreeLeft, 233);
    EXPECT_EQ(L->FilterRows, 1000);
    EXPECT_EQ(L->SQLFontSize, 9);
    L->TreeLeft = 10;
    L->SpecialChars = true;
    List.MakeAsDefault(0);
    TViewLayout* Next = List.GetProjectLayout(4);
    EXPECT_EQ(Next->TreeLeft, 10);
    EXPECT_FALSE(Next->SpecialChars); // not part of a layout's copy
    List.MakeAsDefault(9);            // outside: nothing
    // Projects 3 and 4 and the default make three; the call with index 9 added none.
    EXPECT_EQ(List.Count(), 3);
}

// The test gets a temporary folder of its own, which Qt removes afterwards, and the settings
// classes are registered before its body runs.
class LayoutFile : public ::testing::Test {
protected:
    void SetUp() override { StartSettings(); }
    QTemporaryDir Dir;
};

TEST_F(LayoutFile, WritesTheExpectedShapeAndLoadsByAppending) {
    TSystemLayoutCfg Cfg;
    Cfg.CompareLayoutsList()->GetProjectLayout(12)->SetDCOption(1, true);
    Cfg.ViewLayouts()->GetProjectLayout(12)->DetailTabOrder = QStringLiteral("021");
    const QString FileName = Dir.filePath(QStringLiteral("SystemCfg.xml"));
    ASSERT_TRUE(Cfg.Save(FileName));
    EXPECT_EQ(CompareWithGolden(QStringLiteral("SystemCfg.xml"), ReadText(FileName)), QString());

    TSystemLayoutCfg Read;
    ASSERT_TRUE(Read.Load(FileName));
    ASSERT_EQ(Read.CompareLayoutsList()->Count(), 1);
    EXPECT_EQ(Read.CompareLayoutsList()->GetItem(0)->LayoutID, 12);
    EXPECT_EQ(Read.CompareLayoutsList()->GetItem(0)->DCOptions, QStringLiteral("100"));
    EXPECT_EQ(Read.ViewLayouts()->GetItem(0)->DetailTabOrder, QStringLiteral("021"));
    // Loading appends without looking at IDs, so reading the same file twice gives two layouts for
    // project 12. A caller who wants a fresh state needs an empty object.
    Read.Load(FileName);
    EXPECT_EQ(Read.CompareLayoutsList()->Count(), 2);
    EXPECT_EQ(Read.ViewLayouts()->Count(), 2);

    QString Error;
    // A missing file counts as success with no error text, and the lists stay as they were.
    EXPECT_TRUE(Read.Load(Dir.filePath(QStringLiteral("missing.xml")), &Error));
    EXPECT_EQ(Error, QString());
    EXPECT_EQ(Read.ViewLayouts()->Count(), 2);
    // A damaged file answers false with its reason; the lists keep what they held.
    const QString Broken = Dir.filePath(QStringLiteral("broken.xml"));
    // Two kinds of damage: XML that breaks off, and well-formed XML with the wrong root element.
    for (const QByteArray& Bytes : {QByteArray("<SystemCfg><Version>1.0</Vers"), QByteArray("<Other/>")}) {
        QFile F(Broken);
        ASSERT_TRUE(F.open(QIODevice::WriteOnly | QIODevice::Truncate));
        F.write(Bytes);
        // Closed before loading so that the bytes are in the file when Load reads it.
        F.close();
        EXPECT_FALSE(Read.Load(Broken, &Error));
        EXPECT_TRUE(Error.contains(Broken)) << Error.toStdString();
        EXPECT_EQ(Read.ViewLayouts()->Count(), 2);
        EXPECT_EQ(Read.CompareLayoutsList()->Count(), 2);
    }
    // Save does not create missing folders; it answers false.
    EXPECT_FALSE(Cfg.Save(Dir.filePath(QStringLiteral("no/such/folder/SystemCfg.xml"))));
}

TEST(HistoryList, FindsAndSortsByLastUse) {
    THistoryList History;
    for (int I = 0; I < 3; ++I) {
        THistoryItem* H = History.Add();
        H->PID = I;
        H->HistoryName = QStringLiteral("P%1").arg(I);
    }
    History.GetItem(0)->LastUsed = 45000;
    History.GetItem(1)->LastUsed = 0; // counts as now
    History.GetItem(2)->LastUsed = 40000;
    History.Sort(true);
    // Ascending means oldest first: item 2 with 40000, item 0 with 45000, then item 1, whose 0
    // would come first if taken as a plain number.
    EXPECT_EQ(History.GetItem(0)->PID, 2);
    EXPECT_EQ(History.GetItem(2)->PID, 1);
    History.Sort(false);
    EXPECT_EQ(History.GetItem(0)->PID, 1);
    EXPECT_EQ(History.FindByID(2)->HistoryName, QStringLiteral("P2"));
    EXPECT_EQ(History.FindByName(QStringLiteral("p0"))->PID, 0);
    EXPECT_EQ(History.FindByID(9), nullptr);
}

// "0:Default 1:Nightly": groups by GroupID and name; ?5 a placeholder for GroupID 5 ("Unknown Group").
void FillGroups(TProjectGroups& Groups, const char* Text) {
    for (const QString& Part : QString::fromLatin1(Text).split(u' ', Qt::SkipEmptyParts)) {
        // Goes round TProjectGroups::Add, which would number the group itself, since the IDs must
        // be those of the text. The base class returns its own item type, hence the cast.
        auto* G = static_cast<TProjectGroup*>(Groups.TCollection::Add());
        if (Part.startsWith(u'?')) {
            G->GroupID = Part.mid(1).toInt();
            G->GroupName = QStringLiteral("Unknown");
            G->Placeholder = true;
            continue;
        }
        // For 1:Nightly the part before the colon is the ID and the rest is the name. Names cannot
        // hold a blank, because blanks separate the groups.
        G->GroupID = Part.section(u':', 0, 0).toInt();
        G->GroupName = Part.section(u':', 1);
    }
}

std::string DescribeGroups(const TProjectGroups& Groups) {
    // The map sorts by ID, so the order of the merged list does not matter. Two groups with one ID
    // would show as a single entry, the later one.
    QMap<int, QString> ByID;
    for (int I = 0; I < Groups.Count(); ++I)
        ByID.insert(Groups.GetItem(I)->GroupID, Groups.GetItem(I)->GroupName);
    QStringList Parts;
    for (auto It = ByID.cbegin(); It != ByID.cend(); ++It)
        Parts << QStringLiteral("%1:%2").arg(It.key()).arg(It.value());
    return Parts.join(u' ').toStdString();
}

// One row of the merge table. The list texts use the form FillGroups reads, and Name becomes part
// of the test's name, so it has to consist of letters, digits or underscores.
struct TGroupMergeCase {
    const char* Name;
    const char* Base;
    const char* Mine;
    const char* Disk;
    QList<int> Named; // GroupIDs a project still names
    const char* Merged;
    const char* Moved; // "old>new"
};

// GoogleTest finds this through the type's namespace and prints the case name instead of raw
// bytes.
void PrintTo(const TGroupMergeCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class ProjectGroupsMerge : public testing::TestWithParam<TGroupMergeCase> {};

// Two writers' groups keep what either did, as their projects do.
TEST_P(ProjectGroupsMerge, KeepsWhatEitherWriterDid) {
    const TGroupMergeCase& C = GetParam();
    TProjectGroups Base, Mine, Disk;
    FillGroups(Base, C.Base);
    FillGroups(Mine, C.Mine);
    FillGroups(Disk, C.Disk);
    // Base is the state both writers started from. The callback tells the merge whether a project
    // still names an ID, which keeps a group that would otherwise go.
    const QHash<int, int> Moved = MergeProjectGroups(Base, Mine, Disk, [&](int ID) { return C.Named.contains(ID); });
    EXPECT_EQ(DescribeGroups(Mine), C.Merged);
    QStringList Moves;
    // QHash has no fixed order. The joined text is stable because no case moves more than one
    // group; a case with two moves would need sorting first.
    for (auto It = Moved.cbegin(); It != Moved.cend(); ++It)
        Moves << QStringLiteral("%1>%2").arg(It.key()).arg(It.value());
    EXPECT_EQ(Moves.join(u' ').toStdString(), C.Moved);
}

// In the first case the group on disk keeps ID 1 and mine moves to 2, reported as 1>2. When both
// renamed a group, mine holds. A removal takes effect if the other writer left the group unchanged
// and no project names it; a rename on the other side outweighs it.
INSTANTIATE_TEST_SUITE_P(
    ThreeLists, ProjectGroupsMerge,
    testing::Values(
        TGroupMergeCase{"AddedOnBothUnderOneIDBothStay",
                        "0:Default",
                        "0:Default 1:Nightly",
                        "0:Default 1:Weekly",
                        {},
                        "0:Default 1:Weekly 2:Nightly",
                        "1>2"},
        TGroupMergeCase{"OneNameAddedOnBothIsOneGroup",
                        "0:Default",
                        "0:Default 1:Nightly",
                        "0:Default 1:nightly",
                        {},
                        "0:Default 1:Nightly",
                        ""},
        TGroupMergeCase{"ARenameThereShows", "1:Nightly", "1:Nightly", "1:Daily", {}, "1:Daily", ""},
        TGroupMergeCase{"BothRenamedMineHolds", "1:Nightly", "1:Hourly", "1:Daily", {}, "1:Hourly", ""},
        TGroupMergeCase{"RemovedThereUnchangedHereGoes",
                        "1:Nightly 2:Weekly",
                        "1:Nightly 2:Weekly",
                        "1:Nightly",
                        {},
                        "1:Nightly",
                        ""},
        TGroupMergeCase{"RemovedThereAProjectStillNamesItStays",
                        "1:Nightly 2:Weekly",
                        "1:Nightly 2:Weekly",
                        "1:Nightly",
                        {2},
                        "1:Nightly 2:Weekly",
                        ""},
        TGroupMergeCase{"RemovedThereRenamedHereStays",
                        "1:Nightly 2:Weekly",
                        "1:Nightly 2:Fortnightly",
                        "1:Nightly",
                        {},
                        "1:Nightly 2:Fortnightly",
                        ""},
        TGroupMergeCase{"RemovedHereUnchangedThereGoes",
                        "1:Nightly 2:Weekly",
                        "1:Nightly",
                        "1:Nightly 2:Weekly",
                        {},
                        "1:Nightly",
                        ""},
        TGroupMergeCase{"RemovedHereRenamedThereComesBack",
                        "1:Nightly 2:Weekly",
                        "1:Nightly",
                        "1:Nightly 2:Fortnightly",
                        {},
                        "1:Nightly 2:Fortnightly",
                        ""},
        TGroupMergeCase{"APlaceholderTakesTheOtherWritersGroup",
                        "0:Default",
                        "0:Default ?5",
                        "0:Default 5:Nightly",
                        {5},
                        "0:Default 5:Nightly",
                        ""},
        TGroupMergeCase{
            "APlaceholderNoOneElseHasStays", "0:Default", "0:Default ?5", "0:Default", {5}, "0:Default 5:Unknown", ""}),
    [](const testing::TestParamInfo<TGroupMergeCase>& I) { return std::string(I.param.Name); });

} // namespace
