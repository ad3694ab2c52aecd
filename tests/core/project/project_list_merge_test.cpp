#include "core/project/project_factory.h"
#include "core/project/project_list.h"
#include "core/settings/settings_registration.h"
#include "core/settings/system_settings.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

namespace {

void RegisterListClasses() {
    RegisterSettingsClasses();
    RegisterProjectClasses();
    RegisterProjectListClasses();
}

// "0:Shop 1:Orders@5 ^9": entries by ID and name (the file is the name's), @ their Last Run, ^ the list's highest
// ID; * marks an entry its writer holds open, ~Name a temporary entry.
void Fill(TProjectList& List, const char* Text, QSet<int>* Held = nullptr) {
    for (const QString& Part : QString::fromLatin1(Text).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (Part.startsWith(QLatin1Char('^'))) {
            List.WriteHighestID(Part.mid(1).toInt());
            continue;
        }
        if (Part.startsWith(QLatin1Char('~'))) {
            List.AddTemporary()->ProjectName = Part.mid(1);
            continue;
        }
        QString Entry = Part;
        const bool IsHeld = Entry.endsWith(QLatin1Char('*'));
        if (IsHeld) Entry.chop(1);
        const int Colon = Entry.indexOf(QLatin1Char(':'));
        const int At = Entry.indexOf(QLatin1Char('@'));
        auto* Item = static_cast<TProjectListItem*>(List.TCollection::Add());
        Item->ID = Entry.left(Colon).toInt();
        Item->ProjectName = Entry.mid(Colon + 1, At < 0 ? -1 : At - Colon - 1);
        Item->ProjectFilename = Item->ProjectName + QStringLiteral(".wkf");
        Item->LastRun = At < 0 ? 0 : Entry.mid(At + 1).toDouble();
        Item->WriteSaved(true);
        if (IsHeld && Held) Held->insert(Item->ID);
    }
}

// The default group every list has.
void FillGroupsDefault(TProjectGroups& Groups) {
    TProjectGroup* G = Groups.Add();
    G->GroupID = 0;
    G->GroupName = QStringLiteral("(Default)");
}

// The listed entries by ID, as Fill writes them.
std::string Describe(const TProjectList& List) {
    std::vector<const TProjectListItem*> Items;
    for (int I = 0; I < List.Count(); ++I)
        if (!List.GetItem(I)->IsTemporary) Items.push_back(List.GetItem(I));
    std::sort(Items.begin(), Items.end(), [](auto* A, auto* B) { return A->ID < B->ID; });
    QStringList Parts;
    for (const TProjectListItem* E : Items)
        Parts << QStringLiteral("%1:%2").arg(E->ID).arg(E->ProjectName) +
                     (E->LastRun != 0 ? QStringLiteral("@%1").arg(E->LastRun) : QString());
    return Parts.join(QLatin1Char(' ')).toStdString();
}

struct TMergeCase {
    const char* Name;
    const char* Base;
    const char* Mine;
    const char* Disk;
    const char* Merged;
    // Mine's entries moved to a free ID, "old>new".
    const char* Renumbered;
    int Highest;
};

void PrintTo(const TMergeCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class ProjectListMerge : public testing::TestWithParam<TMergeCase> {
protected:
    static void SetUpTestSuite() { RegisterListClasses(); }
};

// No project either writer added, renamed, ran or kept is lost, and a project removed on one side goes unless the
// other changed it since.
TEST_P(ProjectListMerge, KeepsWhatEitherWriterDid) {
    const TMergeCase& C = GetParam();
    TProjectList Base, Mine, Disk;
    QSet<int> Held;
    Fill(Base, C.Base);
    Fill(Mine, C.Mine, &Held);
    Fill(Disk, C.Disk);
    const TProjectListMerge R =
        MergeProjectLists(Base, Mine, Disk, [&](const TProjectListItem& E) { return Held.contains(E.ID); });
    EXPECT_EQ(Describe(*R.List), C.Merged);
    QStringList Moved;
    for (auto It = R.Renumbered.cbegin(); It != R.Renumbered.cend(); ++It)
        Moved << QStringLiteral("%1>%2").arg(It.key()).arg(It.value());
    EXPECT_EQ(Moved.join(QLatin1Char(' ')).toStdString(), C.Renumbered);
    EXPECT_EQ(R.List->HighestID(), C.Highest);
}

INSTANTIATE_TEST_SUITE_P(
    ThreeLists, ProjectListMerge,
    testing::Values(
        TMergeCase{"NothingChanged", "0:Shop 1:Orders", "0:Shop 1:Orders", "0:Shop 1:Orders", "0:Shop 1:Orders", "", 1},
        TMergeCase{"ARunThereShowsHere", "0:Shop", "0:Shop", "0:Shop@5", "0:Shop@5", "", 0},
        TMergeCase{"ARenameHereAndARunThereBothHold", "0:Shop", "0:Sales", "0:Shop@5", "0:Sales@5", "", 0},
        TMergeCase{"BothRenamedOneProjectMineHolds", "0:Shop", "0:Sales", "0:Stock", "0:Sales", "", 0},
        TMergeCase{"RemovedThereUnchangedHereGoes", "0:Shop 1:Old", "0:Shop 1:Old", "0:Shop", "0:Shop", "", 1},
        TMergeCase{"RemovedThereRenamedHereComesBack", "0:Shop 1:Old", "0:Shop 1:Archive", "0:Shop", "0:Shop 1:Archive",
                   "", 1},
        TMergeCase{"RemovedThereRunHereComesBack", "0:Shop 1:Old", "0:Shop 1:Old@7", "0:Shop", "0:Shop 1:Old@7", "", 1},
        TMergeCase{"RemovedThereHeldOpenHereStays", "0:Shop 1:Old", "0:Shop 1:Old*", "0:Shop", "0:Shop 1:Old", "", 1},
        TMergeCase{"RemovedHereUnchangedThereGoes", "0:Shop 1:Old", "0:Shop", "0:Shop 1:Old", "0:Shop", "", 1},
        TMergeCase{"RemovedHereRunThereComesBack", "0:Shop 1:Old", "0:Shop", "0:Shop 1:Old@5", "0:Shop 1:Old@5", "", 1},
        TMergeCase{"RemovedOnBothGoes", "0:Shop 1:Old", "0:Shop", "0:Shop", "0:Shop", "", 1},
        TMergeCase{"AddedThereJoins", "0:Shop", "0:Shop", "0:Shop 1:Stock", "0:Shop 1:Stock", "", 1},
        TMergeCase{"AddedOnBothUnderOneIDBothStay", "0:Shop", "0:Shop 1:Sales", "0:Shop 1:Stock",
                   "0:Shop 1:Stock 2:Sales", "1>2", 2},
        // The other writer's file says which IDs it gave and removed since: Mine's moves past them all.
        TMergeCase{"AddedOnBothPastTheHighestTheFileHasSeen", "0:Shop", "0:Shop 1:Sales", "0:Shop 1:Stock ^9",
                   "0:Shop 1:Stock 10:Sales", "1>10", 10},
        TMergeCase{"OneFileAddedOnBothIsOneProject", "0:Shop", "0:Shop 1:Stock", "0:Shop 1:Stock", "0:Shop 1:Stock", "",
                   1},
        TMergeCase{"AnIDRemovedOnBothStaysTaken", "0:Shop 5:Old", "0:Shop", "0:Shop", "0:Shop", "", 5},
        TMergeCase{"ATemporaryEntryIsMineAlone", "0:Shop", "0:Shop ~Run", "0:Shop 1:Stock", "0:Shop 1:Stock", "", 1},
        // Nothing waits outside the file: held open here or not, the other writer's entry shows at once.
        TMergeCase{"AHeldEntryAddedOnBothUnderOneIDMovesAtOnce", "0:Shop", "0:Shop 1:Sales*", "0:Shop 1:Stock",
                   "0:Shop 1:Stock 2:Sales", "1>2", 2},
        // A file whose highest ID is at the top of the range: the move takes the smallest ID no side holds.
        TMergeCase{"AddedOnBothAtTheTopOfTheRange", "0:Shop ^2147483647", "0:Shop 1:Sales", "0:Shop 1:Stock 2:Old",
                   "0:Shop 1:Stock 2:Old 3:Sales", "1>3", 2147483647}),
    [](const testing::TestParamInfo<TMergeCase>& I) { return std::string(I.param.Name); });

} // namespace

// Following a merge keeps the entries the window's tabs and runs hold: the same objects, a moved one under its new
// ID with the last active entry and its layouts; one removed elsewhere leaves the list and its file stays.
TEST(ProjectListFollow, TheWindowsEntriesStayTheSameObjects) {
    RegisterListClasses();
    QTemporaryDir Dir;
    TSystemSettings Settings;
    Settings.WriteAllowDelete(true);
    InstallProjectListSettings(&Settings);
    TProjectList Base, Mine, Disk;
    Fill(Base, "0:Shop 1:Old");
    Fill(Mine, "0:Shop 1:Old 2:Sales ~Run");
    Fill(Disk, "0:Shop@5 2:Stock");
    TProjectListItem* Shop = Mine.FindByID(0);
    TProjectListItem* Sales = Mine.FindByID(2);
    TProjectListItem* Run = Mine.FindByName(QStringLiteral("Run"));
    const QString OldFile = Dir.filePath(QStringLiteral("Old.wkf"));
    Base.FindByID(1)->ProjectFilename = Mine.FindByID(1)->ProjectFilename = OldFile;
    ASSERT_TRUE(QFile(OldFile).open(QIODevice::WriteOnly));
    Mine.ProjectSettings()->LastActive = 2;
    Mine.SysLayout()->CompareLayoutsList()->GetProjectLayout(2)->SplitHeight = 123;
    Mine.SysLayout()->ViewLayouts()->GetProjectLayout(2);
    QList<std::pair<int, int>> Told;
    FollowMerge(Mine, MergeProjectLists(Base, Mine, Disk), [&](int Old, int New) { Told.append({Old, New}); });

    EXPECT_EQ(Describe(Mine), "0:Shop@5 2:Stock 3:Sales");
    EXPECT_EQ(Mine.FindByID(0), Shop);
    EXPECT_EQ(Mine.FindByID(3), Sales);
    EXPECT_EQ(Told, (QList<std::pair<int, int>>{{2, 3}}));
    EXPECT_EQ(Mine.ProjectSettings()->LastActive, 3);
    ASSERT_TRUE(Mine.SysLayout()->CompareLayoutsList()->FindLayout(3));
    EXPECT_EQ(Mine.SysLayout()->CompareLayoutsList()->FindLayout(3)->SplitHeight, 123);
    EXPECT_FALSE(Mine.SysLayout()->CompareLayoutsList()->FindLayout(2));
    EXPECT_TRUE(Mine.SysLayout()->ViewLayouts()->FindLayout(3));
    EXPECT_TRUE(QFile::exists(OldFile));
    // The run's temporary entry stays where the run holds it.
    EXPECT_EQ(Mine.FindByName(QStringLiteral("Run")), Run);
    EXPECT_TRUE(Mine.FindByName(QStringLiteral("Stock"))->Saved());
    // A new entry takes an ID no writer has given.
    EXPECT_EQ(Mine.Add()->ID, 4);
    InstallProjectListSettings(nullptr);
}

namespace {

struct TIDCase {
    const char* Name;
    const char* List;
    // The IDs the run history still refers to.
    QList<int> History;
    int First, Second;
};

void PrintTo(const TIDCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class ProjectListIDs : public testing::TestWithParam<TIDCase> {
protected:
    static void SetUpTestSuite() { RegisterListClasses(); }
};

// A list whose highest ID is anywhere (a damaged or hand-edited file): a new entry's ID is never negative, never one
// an entry or a history row holds, never in the range of a project run by its path; a temporary entry's is in that
// range and held by no entry either.
TEST_P(ProjectListIDs, ANewEntryTakesAnIDNothingHolds) {
    const TIDCase& C = GetParam();
    TProjectList List;
    Fill(List, C.List);
    List.IDHeldElsewhere = [&](int ID) { return C.History.contains(ID); };
    EXPECT_EQ(List.Add()->ID, C.First);
    EXPECT_EQ(List.Add()->ID, C.Second);
    const int Temporary = List.AddTemporary()->ID;
    const int Another = List.AddTemporary()->ID;
    EXPECT_GE(Temporary, 1 << 30);
    EXPECT_GE(Another, 1 << 30);
    QSet<int> IDs;
    for (int I = 0; I < List.Count(); ++I)
        IDs.insert(List.GetItem(I)->ID);
    EXPECT_EQ(IDs.size(), List.Count());
}

INSTANTIATE_TEST_SUITE_P(
    AnyHighest, ProjectListIDs,
    testing::Values(TIDCase{"Ordinary", "0:Shop ^4", {}, 5, 6},
                    TIDCase{"AtTheTopOfInt", "0:Shop 1:Orders ^2147483647", {}, 2, 3},
                    TIDCase{"OneBelowTheTopOfInt", "0:Shop ^2147483646", {}, 1, 2},
                    TIDCase{"AtTheTopOfTheListedRange", "0:Shop 2:Orders ^1073741823", {1}, 3, 4},
                    TIDCase{"OneBelowTheTopOfTheListedRange", "0:Shop ^1073741822", {}, 1073741823, 1},
                    TIDCase{"InTheRangeOfARunByPath", "0:Shop ^1073741824", {}, 1, 2},
                    TIDCase{"AnEntryInTheRangeOfARunByPath", "0:Shop 1073741824:Odd 1073741825:Odder", {}, 1, 2},
                    TIDCase{"NegativeInTheFile", "0:Shop ^-7", {}, 1, 2},
                    TIDCase{"AHistoryRowPastTheHighest", "0:Shop", {1, 2}, 3, 4}),
    [](const testing::TestParamInfo<TIDCase>& I) { return std::string(I.param.Name); });

// opRunFile: a quiet run of a project file by its path, which lists it for the run alone.
// opHold, opRelease: the writer opens an editor of the project, or closes it.
enum TOp { opDelete, opAdd, opRunFile, opRename, opRun, opSave, opHold, opRelease };

struct TStep {
    char Writer; // 'A' the window, 'B' the other writer (a second window, a quiet run)
    TOp Op;
    const char* Name = nullptr;
    const char* Arg = nullptr; // the new name, or the Last Run
    // After a save: the file as the next start reads it, and both lists.
    const char* File = nullptr;
    const char* A = nullptr;
    const char* B = nullptr;
};

TStep Do(char Writer, TOp Op, const char* Name, const char* Arg = nullptr) {
    return TStep{Writer, Op, Name, Arg};
}

TStep Saves(char Writer, const char* File, const char* A, const char* B) {
    return TStep{Writer, opSave, nullptr, nullptr, File, A, B};
}

struct TSequence {
    const char* Name;
    std::vector<TStep> Steps;
};

void PrintTo(const TSequence& S, std::ostream* Os) {
    *Os << S.Name;
}

// One writer's view of the list file: its list and its reader-writer.
struct TWriter {
    explicit TWriter(const QString& File) {
        Xml.WriteFilename(File);
        Xml.LoadList(&List);
        Xml.HeldHere = [this](const TProjectListItem& E) { return Held.contains(E.ProjectName); };
    }
    TXMLProjectList Xml;
    TProjectList List;
    QSet<QString> Held;
};

class TwoWriters : public testing::TestWithParam<TSequence> {
protected:
    static void SetUpTestSuite() { RegisterListClasses(); }
    QTemporaryDir Dir;
};

// Both lists start from one file of three projects; each step is one writer's, and after every save the file (as a
// writer started then reads it) and both lists hold what the row says.
TEST_P(TwoWriters, NeverLoseAProjectInAnyOrderOfSaves) {
    const QString File = Dir.filePath(QStringLiteral("SZSS_ProjectList.xml"));
    {
        TProjectList Start;
        Fill(Start, "0:Shop 1:Orders 2:Old");
        TXMLProjectList Xml;
        Xml.WriteFilename(File);
        ASSERT_TRUE(Xml.Save(&Start, nullptr, nullptr));
    }
    TWriter A(File), B(File);
    int N = 0;
    for (const TStep& S : GetParam().Steps) {
        SCOPED_TRACE(testing::Message() << "step " << ++N << " by " << S.Writer);
        TWriter& W = S.Writer == 'A' ? A : B;
        const QString Name = QString::fromLatin1(S.Name);
        TProjectListItem* Item = S.Name ? W.List.FindByName(Name) : nullptr;
        switch (S.Op) {
        case opDelete:
            ASSERT_TRUE(Item);
            W.List.Delete(Item->Index());
            break;
        case opAdd: {
            TProjectListItem* Added = W.List.Add();
            Added->ProjectName = Name;
            Added->ProjectFilename = Name + QStringLiteral(".wkf");
            Added->WriteSaved(true);
            break;
        }
        case opRunFile:
            W.List.AddTemporary()->ProjectName = Name;
            break;
        case opRename:
            ASSERT_TRUE(Item);
            Item->ProjectName = QString::fromLatin1(S.Arg);
            Item->ProjectFilename = Item->ProjectName + QStringLiteral(".wkf");
            break;
        case opRun:
            ASSERT_TRUE(Item);
            Item->LastRun = QString::fromLatin1(S.Arg).toDouble();
            break;
        case opHold:
            W.Held.insert(Name);
            break;
        case opRelease:
            W.Held.remove(Name);
            break;
        case opSave: {
            ASSERT_TRUE(W.Xml.Save(&W.List, nullptr, nullptr));
            EXPECT_EQ(Describe(TWriter(File).List), S.File);
            EXPECT_EQ(Describe(A.List), S.A);
            EXPECT_EQ(Describe(B.List), S.B);
            break;
        }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    OverOneFile, TwoWriters,
    testing::Values(
        TSequence{"DeleteThenAddWithTheIDFree",
                  {Do('A', opDelete, "Old"), Saves('A', "0:Shop 1:Orders", "0:Shop 1:Orders", "0:Shop 1:Orders 2:Old"),
                   Saves('B', "0:Shop 1:Orders", "0:Shop 1:Orders", "0:Shop 1:Orders"), Do('A', opAdd, "New"),
                   Saves('A', "0:Shop 1:Orders 3:New", "0:Shop 1:Orders 3:New", "0:Shop 1:Orders"),
                   Saves('B', "0:Shop 1:Orders 3:New", "0:Shop 1:Orders 3:New", "0:Shop 1:Orders 3:New"),
                   Saves('A', "0:Shop 1:Orders 3:New", "0:Shop 1:Orders 3:New", "0:Shop 1:Orders 3:New")}},
        TSequence{"BothAddBeforeEitherSaves",
                  {Do('A', opAdd, "Stock"), Do('B', opAdd, "Sales"),
                   Saves('A', "0:Shop 1:Orders 2:Old 3:Stock", "0:Shop 1:Orders 2:Old 3:Stock",
                         "0:Shop 1:Orders 2:Old 3:Sales"),
                   Saves('B', "0:Shop 1:Orders 2:Old 3:Stock 4:Sales", "0:Shop 1:Orders 2:Old 3:Stock",
                         "0:Shop 1:Orders 2:Old 3:Stock 4:Sales"),
                   Saves('A', "0:Shop 1:Orders 2:Old 3:Stock 4:Sales", "0:Shop 1:Orders 2:Old 3:Stock 4:Sales",
                         "0:Shop 1:Orders 2:Old 3:Stock 4:Sales")}},
        // Lists without reserved IDs (an older writer): A's new project has its editor open when B's new one takes
        // its ID. Nothing waits outside the file: A's save moves A's to a free ID at once and writes both.
        TSequence{"BothAddWhileOneIsHeldOpen",
                  {Do('A', opAdd, "Stock"), Do('A', opHold, "Stock"), Do('B', opAdd, "Sales"),
                   Saves('B', "0:Shop 1:Orders 2:Old 3:Sales", "0:Shop 1:Orders 2:Old 3:Stock",
                         "0:Shop 1:Orders 2:Old 3:Sales"),
                   Saves('A', "0:Shop 1:Orders 2:Old 3:Sales 4:Stock", "0:Shop 1:Orders 2:Old 3:Sales 4:Stock",
                         "0:Shop 1:Orders 2:Old 3:Sales"),
                   Saves('B', "0:Shop 1:Orders 2:Old 3:Sales 4:Stock", "0:Shop 1:Orders 2:Old 3:Sales 4:Stock",
                         "0:Shop 1:Orders 2:Old 3:Sales 4:Stock")}},
        // Without reserved IDs, B gives its new project the ID of one A added and deleted since: a history or a
        // layout may still name that ID, so B's takes a free one.
        TSequence{
            "AnAddAfterADeleteElsewhereTakesNoGivenID",
            {Do('A', opAdd, "Gone"),
             Saves('A', "0:Shop 1:Orders 2:Old 3:Gone", "0:Shop 1:Orders 2:Old 3:Gone", "0:Shop 1:Orders 2:Old"),
             Do('A', opDelete, "Gone"),
             Saves('A', "0:Shop 1:Orders 2:Old", "0:Shop 1:Orders 2:Old", "0:Shop 1:Orders 2:Old"),
             Do('B', opAdd, "New"),
             Saves('B', "0:Shop 1:Orders 2:Old 4:New", "0:Shop 1:Orders 2:Old", "0:Shop 1:Orders 2:Old 4:New"),
             Saves('A', "0:Shop 1:Orders 2:Old 4:New", "0:Shop 1:Orders 2:Old 4:New", "0:Shop 1:Orders 2:Old 4:New")}},
        TSequence{"RenameAfterADeleteElsewhere",
                  {Do('B', opDelete, "Old"), Saves('B', "0:Shop 1:Orders", "0:Shop 1:Orders 2:Old", "0:Shop 1:Orders"),
                   Do('A', opRename, "Old", "Archive"),
                   Saves('A', "0:Shop 1:Orders 2:Archive", "0:Shop 1:Orders 2:Archive", "0:Shop 1:Orders"),
                   Saves('B', "0:Shop 1:Orders 2:Archive", "0:Shop 1:Orders 2:Archive", "0:Shop 1:Orders 2:Archive")}},
        TSequence{"BothRenameOneProject",
                  {Do('A', opRename, "Orders", "Nightly"), Do('B', opRename, "Orders", "Weekly"),
                   Saves('A', "0:Shop 1:Nightly 2:Old", "0:Shop 1:Nightly 2:Old", "0:Shop 1:Weekly 2:Old"),
                   Saves('B', "0:Shop 1:Weekly 2:Old", "0:Shop 1:Nightly 2:Old", "0:Shop 1:Weekly 2:Old"),
                   Saves('A', "0:Shop 1:Weekly 2:Old", "0:Shop 1:Weekly 2:Old", "0:Shop 1:Weekly 2:Old")}},
        TSequence{
            "AQuietRunOfAFileWhileTheWindowAdds",
            {Do('B', opRunFile, "Nightly"), Do('A', opAdd, "New"),
             Saves('A', "0:Shop 1:Orders 2:Old 3:New", "0:Shop 1:Orders 2:Old 3:New", "0:Shop 1:Orders 2:Old"),
             Saves('B', "0:Shop 1:Orders 2:Old 3:New", "0:Shop 1:Orders 2:Old 3:New", "0:Shop 1:Orders 2:Old 3:New")}},
        // The window (A) deletes a project a quiet run (B) is running; the run's Last Run keeps it, whichever saves
        // first.
        TSequence{"ARunsLastRunWhileTheWindowDeletesTheWindowSavingFirst",
                  {Do('A', opDelete, "Shop"), Do('B', opRun, "Shop", "7"),
                   Saves('A', "1:Orders 2:Old", "1:Orders 2:Old", "0:Shop@7 1:Orders 2:Old"),
                   Saves('B', "0:Shop@7 1:Orders 2:Old", "1:Orders 2:Old", "0:Shop@7 1:Orders 2:Old"),
                   Saves('A', "0:Shop@7 1:Orders 2:Old", "0:Shop@7 1:Orders 2:Old", "0:Shop@7 1:Orders 2:Old")}},
        TSequence{"ARunsLastRunWhileTheWindowDeletesTheRunSavingFirst",
                  {Do('A', opDelete, "Shop"), Do('B', opRun, "Shop", "7"),
                   Saves('B', "0:Shop@7 1:Orders 2:Old", "1:Orders 2:Old", "0:Shop@7 1:Orders 2:Old"),
                   Saves('A', "0:Shop@7 1:Orders 2:Old", "0:Shop@7 1:Orders 2:Old", "0:Shop@7 1:Orders 2:Old"),
                   Saves('B', "0:Shop@7 1:Orders 2:Old", "0:Shop@7 1:Orders 2:Old", "0:Shop@7 1:Orders 2:Old")}}),
    [](const testing::TestParamInfo<TSequence>& I) { return std::string(I.param.Name); });

} // namespace

namespace {

// One writer of the file with its groups and servers, as a window holds them.
struct TWindow {
    explicit TWindow(const QString& File) {
        Xml.WriteFilename(File);
        Xml.LoadList(&List);
        Xml.LoadGroups(&Groups);
        Xml.LoadServers(&Servers);
        List.SetActiveGroups(&Groups);
    }
    bool Save() { return Xml.Save(&List, &Groups, &Servers); }
    TProjectGroup* NewGroup(const QString& Name, const QString& Project) {
        TProjectGroup* G = Groups.Add();
        G->GroupName = Name;
        List.FindByName(Project)->ProjectGroupID = G->GroupID;
        return G;
    }
    void Remember(const QString& Server) {
        TServerListItem* S = Servers.Add();
        S->WriteServerName(Server);
        S->WriteServerClass(scMySQL);
    }
    // Each project with the name of its group, and the remembered servers.
    std::string Describe() const {
        QStringList Parts;
        for (int I = 0; I < List.Count(); ++I) {
            const int At = Groups.IDPosInList(List.GetItem(I)->ProjectGroupID);
            Parts << List.GetItem(I)->ProjectName + u'@' +
                         (At < 0 ? QStringLiteral("?") : Groups.GetItem(At)->GroupName);
        }
        for (int I = 0; I < Servers.Count(); ++I)
            Parts << Servers.GetItem(I)->ReadServerName();
        Parts.sort();
        return Parts.join(u' ').toStdString();
    }
    TXMLProjectList Xml;
    TProjectList List;
    TProjectGroups Groups;
    TServerList Servers;
};

// Two windows each make a group under the one free GroupID, put a project in it and remember a server; a third never
// touches groups. Whoever saves first, every group and server stays, each project in the group of its name, and
// the third window writes no "Unknown Group".
TEST(TwoWritersOfGroups, GroupsServersAndEachProjectsGroupStay) {
    RegisterListClasses();
    for (const bool AFirst : {true, false}) {
        SCOPED_TRACE(AFirst ? "A saves first" : "B saves first");
        QTemporaryDir Dir;
        const QString File = Dir.filePath(QStringLiteral("SZSS_ProjectList.xml"));
        {
            TProjectList Start;
            Fill(Start, "0:Shop 1:Orders 2:Old");
            TProjectGroups Groups;
            FillGroupsDefault(Groups);
            TServerList Servers;
            TXMLProjectList Xml;
            Xml.WriteFilename(File);
            ASSERT_TRUE(Xml.Save(&Start, &Groups, &Servers));
        }
        TWindow A(File), B(File), C(File);
        A.NewGroup(QStringLiteral("Nightly"), QStringLiteral("Shop"));
        A.Remember(QStringLiteral("alpha"));
        B.NewGroup(QStringLiteral("Weekly"), QStringLiteral("Orders"));
        B.Remember(QStringLiteral("beta"));
        ASSERT_TRUE((AFirst ? A : B).Save());
        ASSERT_TRUE((AFirst ? B : A).Save());
        ASSERT_TRUE((AFirst ? A : B).Save());
        // The third window takes the file's changes as its watch over the file does, then closes.
        ASSERT_TRUE(C.Xml.TakeFileChanges(&C.List, &C.Groups, &C.Servers));
        C.List.SetActiveGroups(&C.Groups);
        ASSERT_TRUE(C.Save());
        const std::string Expected = "Old@(Default) Orders@Weekly Shop@Nightly alpha beta";
        EXPECT_EQ(A.Describe(), Expected);
        EXPECT_EQ(B.Describe(), Expected);
        EXPECT_EQ(C.Describe(), Expected);
        EXPECT_EQ(TWindow(File).Describe(), Expected);
        EXPECT_EQ(TWindow(File).Groups.Count(), 3);
    }
}

} // namespace
