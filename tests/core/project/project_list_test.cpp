#include "core/project/project_factory.h"
#include "core/project/project_list.h"
#include "core/settings/settings_registration.h"
#include "core/settings/system_settings.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ProjectListTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        RegisterSettingsClasses();
        RegisterProjectClasses();
        RegisterProjectListClasses();
    }
    void Touch(const QString& Name, const QByteArray& Text = "x") {
        QFile f(Dir.filePath(Name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Text);
    }
    QTemporaryDir Dir;
};

} // namespace

TEST_F(ProjectListTest, IdentitiesAndUntitledNames) {
    TProjectList list;
    EXPECT_EQ(list.ProjectSettings()->SortValue, 4);
    EXPECT_EQ(list.ProjectSettings()->DisplayFilter, QString(6, QLatin1Char(' ')));
    for (int i = 0; i < 3; ++i)
        list.Add();
    EXPECT_EQ(list.GetItem(0)->ID, 0);
    EXPECT_EQ(list.GetItem(2)->ID, 2);
    EXPECT_EQ(list.GetItem(0)->ProjectName, QStringLiteral("Untitled 1"));
    EXPECT_EQ(list.GetItem(2)->ProjectName, QStringLiteral("Untitled 3"));
    // An ID once given is not given again: another writer of the list file may still hold it.
    list.Delete(2);
    list.Delete(1);
    EXPECT_EQ(list.Add()->ID, 3);
    EXPECT_EQ(list.HighestID(), 3);
    // A temporary entry takes an ID of its own range, which no listed entry's counts with.
    TProjectListItem* temp = list.AddTemporary();
    EXPECT_TRUE(temp->IsTemporary);
    EXPECT_GT(temp->ID, 1000000);
    EXPECT_NE(list.AddTemporary()->ID, temp->ID);
    EXPECT_EQ(list.Add()->ID, 4);

    TProjectList named;
    named.Add()->ProjectName = QStringLiteral("Untitled 1");
    named.Add()->ProjectName = QStringLiteral("untitled 4");
    EXPECT_EQ(named.Add()->ProjectName, QStringLiteral("Untitled 5"));
    EXPECT_FALSE(named.GetItem(0)->AllowProjectName(QStringLiteral("UNTITLED 4")));
    EXPECT_TRUE(named.GetItem(1)->AllowProjectName(QStringLiteral("untitled 4")));
}

TEST_F(ProjectListTest, CopyNames) {
    TProjectListItem item;
    const QString org = Dir.filePath("Sales.wkf");
    EXPECT_EQ(item.CreateDupName(QStringLiteral("Sales"), org), QStringLiteral("Sales_Copy"));
    Touch("Sales_Copy.wkf");
    EXPECT_EQ(item.CreateDupName(QStringLiteral("Sales"), org), QStringLiteral("Sales_Copy2"));
    EXPECT_EQ(item.CreateDupName(QStringLiteral("Sales_Copy2"), org), QStringLiteral("Sales_Copy2"));
    Touch("Sales_Copy2.wkf");
    EXPECT_EQ(item.CreateDupName(QStringLiteral("Sales_Copy2"), org), QStringLiteral("Sales_Copy3"));
    for (int i = 3; i <= 98; ++i)
        Touch(QStringLiteral("Sales_Copy%1.wkf").arg(i));
    EXPECT_EQ(item.CreateDupName(QStringLiteral("Sales"), org), QString());
}

TEST_F(ProjectListTest, ScriptDisplayAndSwitches) {
    TProjectListItem item;
    EXPECT_EQ(item.ReadScriptFontSize(), 9);
    item.WriteScriptFontSize(12);
    EXPECT_EQ(item.ScriptDisplayCfg, QStringLiteral("12"));
    item.SetScriptFlag(TProjectListItem::Script_WW, true);
    EXPECT_EQ(item.ScriptDisplayCfg, QStringLiteral("12     Y"));
    EXPECT_TRUE(item.GetScriptFlag(TProjectListItem::Script_WW));
    EXPECT_FALSE(item.GetScriptFlag(TProjectListItem::Script_CaseSens));
    item.WriteScriptFontSize(7);
    EXPECT_EQ(item.ReadScriptFontSize(), 7);

    TProjectListSettings s;
    EXPECT_FALSE(s.ReadGroupsOn());
    s.WriteGroupsOn(true);
    EXPECT_EQ(s.DisplayFilter, QStringLiteral("    X"));
    EXPECT_TRUE(s.ReadGroupsOn());

    item.SourceType = SettingsTypes::ctSnapshot;
    EXPECT_FALSE(item.ReadAskSrcPassword());
    EXPECT_TRUE(item.HasSourcePassword());
    EXPECT_TRUE(item.ReadAskTgtPassword());
    EXPECT_FALSE(item.HasTargetPassword());
    item.TargetPassword = QStringLiteral("pw");
    EXPECT_TRUE(item.HasTargetPassword());
    EXPECT_EQ(TProjectListItem::ExtractServer(QStringLiteral("srv:db")), QStringLiteral("srv"));
    EXPECT_EQ(TProjectListItem::ExtractDB(QStringLiteral("srv:db")), QStringLiteral("db"));
    item.LastSaved();
    item.WriteLastSaved(1.5);
    EXPECT_TRUE(item.Saved());
    EXPECT_FALSE(item.IsNew);
}

TEST_F(ProjectListTest, SortingKeepsDisplayOrderForTies) {
    TProjectList list;
    for (const char* n : {"b", "a", "b", "c"})
        list.Add()->ProjectName = QString::fromLatin1(n);
    list.GetItem(3)->Favourite = 1;
    for (bool asc : {true, false}) {
        list.Sort(ssProjectName, asc);
        QStringList order;
        for (int i = 0; i < list.Count(); ++i)
            order << QStringLiteral("%1%2").arg(list.GetItem(i)->ProjectName).arg(list.GetItem(i)->ID);
        EXPECT_EQ(order, asc ? (QStringList{"c3", "a1", "b0", "b2"}) : (QStringList{"c3", "b0", "b2", "a1"}));
    }
    list.MakeFavourite(1);
    list.ClearFavourite(0);
    EXPECT_EQ(list.FindByID(3)->Favourite, 0);
}

// Two windows' lists hold the same entries in other orders (one took the other's from the file): one sort setting
// orders them alike, ties included.
TEST_F(ProjectListTest, OneSortOrdersTwoWindowsListsAlike) {
    const auto Fill = [](TProjectList& List, const QList<int>& IDs) {
        for (const int ID : IDs) {
            TProjectListItem* E = List.Add();
            E->ID = ID;
            E->ProjectName = ID % 2 ? QStringLiteral("Shop") : QStringLiteral("Orders");
            E->LastRun = 46000 + ID % 3;
        }
    };
    TProjectList A, B;
    Fill(A, {0, 1, 2, 3, 4, 5});
    Fill(B, {5, 3, 1, 4, 2, 0});
    for (const TSortStyle Style : {ssProjectName, ssRunDate, ssGroupName, ssGroupRunDate})
        for (const bool Ascending : {true, false}) {
            A.Sort(Style, Ascending);
            B.Sort(Style, Ascending);
            for (int I = 0; I < A.Count(); ++I)
                EXPECT_EQ(A.GetItem(I)->ID, B.GetItem(I)->ID) << int(Style) << Ascending << " at " << I;
        }
}

TEST_F(ProjectListTest, ListFileRoundTrip) {
    TProjectList list;
    TProjectListItem* kept = list.Add();
    kept->ProjectName = QStringLiteral("Kept");
    kept->ProjectFilename = Dir.filePath("Kept.wkf");
    kept->ProjectGroupID = 2;
    kept->LastRun = 45000.5;
    kept->FilterList()->Add();
    kept->DataFilterList()->Persist = true;
    kept->DataFilterList()->Add();
    TProjectListItem* temp = list.Add();
    temp->IsTemporary = true;
    list.ProjectSettings()->TextFilter = QStringLiteral("abc");
    TProjectGroups groups;
    TProjectGroup* g = groups.Add();
    g->GroupName = QStringLiteral("Nightly");
    g->GroupID = 2;
    TServerList servers;
    servers.Add();

    TXMLProjectList xml;
    xml.WriteFilename(Dir.filePath("SZSS_ProjectList.xml"));
    ASSERT_TRUE(xml.Save(&list, &groups, &servers));
    // The temporary item is not written, and stays for the run that holds it.
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetItem(1), temp);
    EXPECT_EQ(xml.Backup()->Count(), 1);
    EXPECT_EQ(kept->FilterList()->Count(), 1); // not written, still held
    {
        QFile f(Dir.filePath("SZSS_ProjectList.xml"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        for (const char* part : {"<ProjectManager", "<ProjectList", "Class=\"ProjectListItem\"", "<ProjectSettings",
                                 "Class=\"ProjectGroup\"", "Class=\"ServerListItem\""})
            EXPECT_TRUE(text.contains(part)) << part;
        EXPECT_LT(text.indexOf("<ProjectList"), text.indexOf("<ProjectSettings"));
        EXPECT_LT(text.indexOf("<ProjectSettings"), text.indexOf("<ProjectGroups"));
        EXPECT_LT(text.indexOf("<ProjectGroups"), text.indexOf("<ServerList"));
    }

    TXMLProjectList reader;
    reader.WriteFilename(Dir.filePath("SZSS_ProjectList.xml"));
    TProjectList loaded;
    TProjectGroups loadedGroups;
    TServerList loadedServers;
    ASSERT_TRUE(reader.LoadGroups(&loadedGroups));
    ASSERT_TRUE(reader.LoadServers(&loadedServers));
    ASSERT_TRUE(reader.LoadList(&loaded));
    ASSERT_EQ(loaded.Count(), 1);
    EXPECT_EQ(loaded.GetItem(0)->ProjectName, QStringLiteral("Kept"));
    EXPECT_EQ(loaded.GetItem(0)->ProjectGroupID, 2);
    EXPECT_DOUBLE_EQ(loaded.GetItem(0)->LastRun, 45000.5);
    EXPECT_EQ(loaded.GetItem(0)->FilterList()->Count(), 0);
    EXPECT_EQ(loaded.GetItem(0)->DataFilterList()->Count(), 1);
    EXPECT_EQ(loaded.ProjectSettings()->TextFilter, QStringLiteral("abc"));
    ASSERT_EQ(loadedGroups.Count(), 1);
    EXPECT_EQ(loadedGroups.GetItem(0)->GroupName, QStringLiteral("Nightly"));
    EXPECT_EQ(loadedServers.Count(), 1);

    TXMLProjectList nowhere;
    nowhere.WriteFilename(Dir.filePath("no/such/SZSS_ProjectList.xml"));
    EXPECT_FALSE(nowhere.Save(&list, nullptr, nullptr));
}

// A reload (the settings changed: the list is emptied and read again) reads the file as it is, after a save of this
// reader's and from the file the list names now.
TEST_F(ProjectListTest, AReloadReadsTheFileTheListNamesAsItIs) {
    const auto Write = [&](const QString& File, const QStringList& Names) {
        TProjectList List;
        for (const QString& Name : Names)
            List.Add()->ProjectName = Name;
        TXMLProjectList Xml;
        Xml.WriteFilename(File);
        return Xml.Save(&List, nullptr, nullptr);
    };
    const QString First = Dir.filePath("SZSS_ProjectList.xml"), Other = Dir.filePath("Other.xml");
    ASSERT_TRUE(Write(First, {"Shop", "Orders"}));
    ASSERT_TRUE(Write(Other, {"Stock"}));
    TXMLProjectList Xml;
    Xml.WriteFilename(First);
    TProjectList List;
    ASSERT_TRUE(Xml.LoadList(&List));
    ASSERT_TRUE(Xml.Save(&List, nullptr, nullptr));
    List.Clear();
    ASSERT_TRUE(Xml.LoadList(&List));
    EXPECT_EQ(List.GetProjectCommaList(QString()), QStringLiteral("Shop,Orders"));
    List.Clear();
    Xml.WriteFilename(Other);
    ASSERT_TRUE(Xml.LoadList(&List));
    EXPECT_EQ(List.GetProjectCommaList(QString()), QStringLiteral("Stock"));
}

TEST_F(ProjectListTest, ImportProjectFiles) {
    TProjectList list;
    TProjectListItem* item = nullptr;
    QString err;
    EXPECT_FALSE(list.ImportV6Project(Dir.filePath("none.wkf"), item, err, true));
    EXPECT_EQ(err, QStringLiteral("Cannot locate the import file"));
    Touch("short.wkf", "<Project/>");
    EXPECT_FALSE(list.ImportV6Project(Dir.filePath("short.wkf"), item, err, true));
    EXPECT_TRUE(err.startsWith(QStringLiteral("The project file does not appear to be valid")));
    const QByteArray pad(120, ' ');
    Touch("old.wkf", "<Settings><Version>5</Version></Settings>" + pad);
    EXPECT_FALSE(list.ImportV6Project(Dir.filePath("old.wkf"), item, err, true));
    EXPECT_TRUE(err.contains(QStringLiteral("re-import.\\nIf")));
    Touch("none2.wkf", "<Settings><Other>5</Other></Settings>" + pad);
    EXPECT_FALSE(list.ImportV6Project(Dir.filePath("none2.wkf"), item, err, true));
    EXPECT_EQ(err, QStringLiteral("Cannot find the Project Name line - is this a valid SQL Zelvo project?"));
    Touch("badtype.wkf", "<Project><ProjectName>P</ProjectName><ProjectType>x</ProjectType></Project>" + pad);
    EXPECT_FALSE(list.ImportV6Project(Dir.filePath("badtype.wkf"), item, err, true));
    EXPECT_EQ(err, QStringLiteral("Cannot calculate the project type - is this a valid SQL Zelvo project?"));

    Touch("Sales.wkf", "<Project>\r\n<ProjectName>Sales</ProjectName>\r\n<ProjectType>1</ProjectType></Project>" + pad);
    ASSERT_TRUE(list.ImportV6Project(Dir.filePath("Sales.wkf"), item, err, false));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->ProjectName, QStringLiteral("Sales"));
    EXPECT_EQ(item->ProjectType, ptDataCompare);
    EXPECT_TRUE(item->IsTemporary);
    EXPECT_EQ(list.ProjectSettings()->LastActive, item->ID);
    TProjectListItem* again = nullptr;
    ASSERT_TRUE(list.ImportV6Project(Dir.filePath("Sales.wkf"), again, err, true));
    EXPECT_EQ(again, item);
    EXPECT_EQ(list.Count(), 1);
    // The same name from another file gets a copy name.
    Touch("Other.wkf", "<Project><ProjectName>Sales</ProjectName><ProjectType>0</ProjectType></Project>" + pad);
    ASSERT_TRUE(list.ImportV6Project(Dir.filePath("Other.wkf"), item, err, true));
    EXPECT_EQ(item->ProjectName, QStringLiteral("Sales_Copy"));
}

// An entry read without an ID (a damaged file) gets a free one; every other keeps its own, which the history,
// the layouts and other writers refer to.
TEST_F(ProjectListTest, OnlyAnEntryWithoutAnIDIsGivenOne) {
    TProjectList list;
    for (const int ID : {5, -1, 2})
        list.Add()->ID = ID;
    TProjectGroups groups;
    list.SetActiveGroups(&groups);
    EXPECT_EQ(list.GetItem(0)->ID, 5);
    // Past every ID the list gave or holds.
    EXPECT_GT(list.GetItem(1)->ID, 5);
    EXPECT_EQ(list.GetItem(1)->ID, list.HighestID());
    EXPECT_EQ(list.GetItem(2)->ID, 2);
    EXPECT_EQ(list.FIXNewID(), 0);
}

TEST_F(ProjectListTest, GroupsInUse) {
    TProjectList list;
    list.Add()->ProjectGroupID = 0;
    list.Add()->ProjectGroupID = 7;
    TProjectGroups groups;
    groups.Add()->GroupID = 0;
    list.SetActiveGroups(&groups);
    ASSERT_EQ(groups.Count(), 2);
    EXPECT_EQ(groups.GetItem(1)->GroupName, QStringLiteral("Unknown Group"));
    EXPECT_EQ(groups.GetItem(1)->GroupID, 7);
    EXPECT_TRUE(groups.GetItem(0)->Active);
    EXPECT_TRUE(groups.GetItem(1)->Active);
    list.SetIndex(true, &groups);
    EXPECT_EQ(list.FindByGroupIndex(7, 0), list.GetItem(1));
    EXPECT_EQ(list.CountInGroup(7), 1);
    EXPECT_EQ(list.GetProjectCommaList(QStringLiteral("Untitled 1")), QStringLiteral("Untitled 2"));
}

TEST_F(ProjectListTest, DeletingAnEntryDeletesItsFileOnlyWhenAllowed) {
    TSystemSettings settings;
    settings.WriteAllowDelete(false);
    InstallProjectListSettings(&settings);
    TProjectList list;
    for (const char* n : {"a.wkf", "b.wkf", "c.wkf"}) {
        Touch(QString::fromLatin1(n));
        list.Add()->ProjectFilename = Dir.filePath(QString::fromLatin1(n));
    }
    list.Delete(0);
    EXPECT_TRUE(QFile::exists(Dir.filePath("a.wkf")));
    settings.WriteAllowDelete(true);
    list.GetItem(0)->IsTemporary = true;
    list.Delete(0);
    EXPECT_TRUE(QFile::exists(Dir.filePath("b.wkf")));
    list.Delete(0);
    EXPECT_FALSE(QFile::exists(Dir.filePath("c.wkf")));
    EXPECT_EQ(list.Count(), 0);
    InstallProjectListSettings(nullptr);
}

// The list's dates have fractions. Written under any locale, the list reads back under every other with its dates:
// a run under Arabic settings once wrote the locale's separator, which the next run read as 0 and wrote back.
TEST_F(ProjectListTest, DatesWrittenUnderAnyLocaleReadBackUnderEvery) {
    const QLocale before;
    const QString file = Dir.filePath("SZSS_ProjectList.xml");
    const char* const locales[] = {"ar_EG", "fa_IR", "de_DE", "C"};
    for (const char* writerLocale : locales) {
        SCOPED_TRACE(writerLocale);
        QLocale::setDefault(QLocale(QString::fromLatin1(writerLocale)));
        // Each locale's list is a file of its own: a writer over another's file would merge with it.
        QFile::remove(file);
        TProjectList list;
        TProjectListItem* item = list.Add();
        item->ProjectName = QStringLiteral("Nightly");
        item->LastRun = 46386.7268462384;
        item->WriteLastSaved(46385.5);
        TXMLProjectList xml;
        xml.WriteFilename(file);
        ASSERT_TRUE(xml.Save(&list, nullptr, nullptr));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        EXPECT_TRUE(text.contains("<LastRun>46386.7268462384</LastRun>")) << text.toStdString();
        for (const char* readerLocale : locales) {
            SCOPED_TRACE(readerLocale);
            QLocale::setDefault(QLocale(QString::fromLatin1(readerLocale)));
            TXMLProjectList reader;
            reader.WriteFilename(file);
            TProjectList loaded;
            ASSERT_TRUE(reader.LoadList(&loaded));
            ASSERT_EQ(loaded.Count(), 1);
            EXPECT_EQ(loaded.GetItem(0)->LastRun, 46386.7268462384);
            EXPECT_EQ(loaded.GetItem(0)->LastSaved(), 46385.5);
        }
    }
    // A list written before, under Arabic settings, keeps its date.
    Touch("SZSS_ProjectList.xml", "<ProjectManager><ProjectList><ProjectListItem Class=\"ProjectListItem\"><ID>0</ID>"
                                  "<ProjectName>Nightly</ProjectName><LastSaved>46386\xD9\xAB"
                                  "7268462384</LastSaved></ProjectListItem></ProjectList></ProjectManager>");
    TXMLProjectList reader;
    reader.WriteFilename(file);
    TProjectList loaded;
    ASSERT_TRUE(reader.LoadList(&loaded));
    ASSERT_EQ(loaded.Count(), 1);
    EXPECT_EQ(loaded.GetItem(0)->LastSaved(), 46386.7268462384);
    QLocale::setDefault(before);
}

namespace {

// One instance's view of the list file: the window's, or a quiet run's.
struct TListWriter {
    explicit TListWriter(const QString& File) {
        Xml.WriteFilename(File);
        Xml.LoadList(&List);
    }
    TProjectListItem* Named(const char* Name) const { return List.FindByName(QString::fromLatin1(Name)); }
    bool Save() { return Xml.Save(&List, nullptr, nullptr); }
    TXMLProjectList Xml;
    TProjectList List;
};

} // namespace

// The window and a quiet run both write the list. Each save takes what the other wrote since it read the file,
// wherever it left the item as it was, so neither undoes the other: the run's Last Run survives the window's exit,
// the window's rename, new project and deletion survive the run's end.
TEST_F(ProjectListTest, TwoWritersNeverUndoEachOthersWrites) {
    const QString file = Dir.filePath("SZSS_ProjectList.xml");
    {
        TProjectList list;
        for (const char* name : {"Shop", "Orders", "Old"}) {
            TProjectListItem* item = list.Add();
            item->ProjectName = QString::fromLatin1(name);
            item->ProjectFilename = Dir.filePath(QString::fromLatin1(name) + ".wkf");
            item->LastRun = 46000.25;
        }
        TXMLProjectList xml;
        xml.WriteFilename(file);
        ASSERT_TRUE(xml.Save(&list, nullptr, nullptr));
    }
    TListWriter window(file);
    TListWriter run(file);
    ASSERT_EQ(window.List.Count(), 3);

    // The quiet run ends first: its Last Run is on disk.
    run.Named("Shop")->LastRun = 46386.75;
    ASSERT_TRUE(run.Save());
    // The window renamed Orders, changed Shop's group, added a project and deleted Old meanwhile.
    TProjectListItem* renamed = window.Named("Orders");
    renamed->ProjectName = QStringLiteral("Orders nightly");
    renamed->ProjectFilename = Dir.filePath("Orders nightly.wkf");
    window.Named("Shop")->ProjectGroupID = 3;
    TProjectListItem* added = window.List.Add();
    added->ProjectName = QStringLiteral("Stock");
    added->WriteLastSaved(46386.5);
    window.List.Delete(window.Named("Old")->Index());
    ASSERT_TRUE(window.Save());
    // The window shows what the run wrote.
    EXPECT_EQ(window.Named("Shop")->LastRun, 46386.75);

    // A second run, started before the window wrote, ends now: it keeps the window's changes.
    run.Named("Orders")->LastRun = 46387.5;
    ASSERT_TRUE(run.Save());
    TListWriter after(file);
    ASSERT_EQ(after.List.Count(), 3) << after.List.GetProjectCommaList(QString()).toStdString();
    ASSERT_TRUE(after.Named("Shop") && after.Named("Orders nightly") && after.Named("Stock"));
    EXPECT_FALSE(after.Named("Old"));
    EXPECT_EQ(after.Named("Shop")->LastRun, 46386.75);
    EXPECT_EQ(after.Named("Shop")->ProjectGroupID, 3);
    EXPECT_EQ(after.Named("Orders nightly")->LastRun, 46387.5);
    EXPECT_EQ(after.Named("Orders nightly")->ProjectFilename, Dir.filePath("Orders nightly.wkf"));
    EXPECT_EQ(after.Named("Stock")->LastSaved(), 46386.5);

    // The run writes again, its list unchanged: what the window deleted stays deleted.
    ASSERT_TRUE(run.Save());
    EXPECT_FALSE(TListWriter(file).Named("Old"));

    // A third run ends; the window then writes without its list (a saved project), and its exit with it.
    TListWriter third(file);
    third.Named("Stock")->LastRun = 46388.25;
    ASSERT_TRUE(third.Save());
    ASSERT_TRUE(window.Xml.Save(nullptr, nullptr, nullptr));
    EXPECT_EQ(TListWriter(file).Named("Stock")->LastRun, 46388.25);

    // The window's exit writes its own view again: nothing the runs wrote goes.
    ASSERT_TRUE(window.Save());
    TListWriter last(file);
    ASSERT_EQ(last.List.Count(), 3);
    EXPECT_EQ(last.Named("Orders nightly")->LastRun, 46387.5);
    EXPECT_EQ(last.Named("Shop")->LastRun, 46386.75);
    EXPECT_EQ(last.Named("Stock")->LastRun, 46388.25);
}
