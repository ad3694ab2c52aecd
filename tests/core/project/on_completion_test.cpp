/*
 * Checks how completion actions get their file names, the order they run in, and how they are
 * copied and digested. TFakeParent supplies names and connections and the callbacks from SetUp
 * supply folders, so macros expand to fixed text apart from dates and random numbers. The cursor
 * then walks the same kind of list that the naming tests use. The folder callbacks and the digest
 * affixes live outside the fixture: TearDown resets the folders, and the digest test resets its
 * affixes itself.
 */
#include "core/project/on_completion.h"
#include "core/project/project_types.h"

#include <QDate>
#include <QDateTime>
#include <QSet>
#include <gtest/gtest.h>

namespace {

class TFakeParent : public TCompletionParent {
public:
    QString Filename, ProjectName, FilePath;
    bool HasSource = false, HasTarget = false, HasConnection = false;
    QString SrcServer, SrcDB, TgtServer, TgtDB, CntServer, CntDB;

    QString CompletionFilename() const override { return Filename; }
    // Working out a file name can write the cleaned name back through this setter, so Filename may
    // change during a call that looks like a plain read.
    void SetCompletionFilename(const QString& Value) override { Filename = Value; }
    QString CompletionProjectName() const override { return ProjectName; }
    QString CompletionFilePath() const override { return FilePath; }
    // A false return leaves both output strings untouched, and the caller then has to fall back to
    // the connection or to placeholder text.
    bool SchemaServerDB(bool Target, QString& Server, QString& Database) const override {
        if (Target ? !HasTarget : !HasSource) return false;
        Server = Target ? TgtServer : SrcServer;
        Database = Target ? TgtDB : SrcDB;
        return true;
    }
    bool SourceConnectionServerDB(QString& Server, QString& Database) const override {
        if (!HasConnection) return false;
        Server = CntServer;
        Database = CntDB;
        return true;
    }
};

class OnCompletionTest : public ::testing::Test {
protected:
    void SetUp() override {
        EditCompletionFolders().ProjectFolder = [] { return QStringLiteral("/data"); };
        // This folder ends in a slash and the others do not. Expansion has to join both kinds with
        // exactly one: "%r/a" gives "/reports/a", and "%t%p" gets the slash it lacks.
        EditCompletionFolders().ReportFolder = [] { return QStringLiteral("/reports/"); };
        EditCompletionFolders().ScriptFolder = [] { return QStringLiteral("/scripts"); };
        EditCompletionFolders().DocumentsFolder = [] { return QStringLiteral("/home/me/Documents"); };
        Parent.Filename = QStringLiteral("Sales Compare");
        Parent.ProjectName = QStringLiteral("Sales Compare");
    }
    void TearDown() override { EditCompletionFolders() = TCompletionFolders(); }

    TFakeParent Parent;
    // Declared after Parent, which it points to, so it is destroyed first and its pointer stays
    // valid throughout.
    TOnCompletion List{&Parent};
};

} // namespace

TEST_F(OnCompletionTest, TemplatesExpandTheirMacros) {
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    // A day change between the two reads would only show as a retry-worthy mismatch at midnight.
    EXPECT_EQ(List.CalcFileName(QStringLiteral("%f/%p_%y%m%d.sql"), nullptr, false, false),
              QStringLiteral("/data/Sales Compare_") + today + QStringLiteral(".sql"));
    // Macros ignore case here, and the backslash between them comes out as a forward slash.
    EXPECT_EQ(List.CalcFileName(QStringLiteral("%F\\%P.txt"), nullptr, false, false),
              QStringLiteral("/data/Sales Compare.txt"));
    EXPECT_EQ(List.CalcFileName(QStringLiteral("%r/a"), nullptr, false, false), QStringLiteral("/reports/a"));
    EXPECT_EQ(List.CalcFileName(QStringLiteral("%t%p"), nullptr, false, false),
              QStringLiteral("/scripts/Sales Compare"));
    EXPECT_EQ(List.CalcFileName(QStringLiteral("%o/x"), nullptr, false, false), QStringLiteral("/home/me/Documents/x"));
    EXPECT_EQ(List.CalcFileName(QStringLiteral("%M"), nullptr, false, false),
              QDate::currentDate().toString(QStringLiteral("MM")));
    EXPECT_EQ(List.CalcFileName(QString(), nullptr, false, false), QString());

    TCompleteItem* item = List.Add();
    // With an item, %1 is that item's own number and stays the same between calls; without one, as
    // below, it is a number from 0 to 9998.
    EXPECT_EQ(List.CalcFileName(QStringLiteral("r%1"), item, false, false),
              QStringLiteral("r") + QString::number(item->RandomNum()));
    const QString logNumber = List.CalcFileName(QStringLiteral("%1"), nullptr, false, false);
    bool ok = false;
    const int n = logNumber.toInt(&ok);
    EXPECT_TRUE(ok && n >= 0 && n <= 9998);
}

TEST_F(OnCompletionTest, SourceAndTargetTexts) {
    // Neither schema nor connection: %b stays unless BlankSchemaInfo.
    EXPECT_EQ(List.CalcFileName(QStringLiteral("%a-%b"), nullptr, false, false), QStringLiteral("NoServer_NoDB-%b"));
    // The third argument blanks just the unknown target; the source still gets its placeholder
    // text.
    EXPECT_EQ(List.CalcFileName(QStringLiteral("%a-%b"), nullptr, true, false), QStringLiteral("NoServer_NoDB-"));

    Parent.HasConnection = true;
    Parent.CntServer = QStringLiteral("SRV\\INST");
    Parent.CntDB = QStringLiteral("Shop");
    // With a connection and no schemas, the connection stands for both sides. The backslash of the
    // instance name is dropped, since it would split the path: "SRV\INST" becomes "SRVINST".
    EXPECT_EQ(List.CalcFileName(QStringLiteral("%a-%b"), nullptr, false, false),
              QStringLiteral("SRVINST_Shop-SRVINST_Shop"));
    Parent.CntServer.clear();
    Parent.CntDB.clear();
    // A connection that exists but has empty names gives the same placeholders as no connection at
    // all.
    EXPECT_EQ(List.CalcFileName(QStringLiteral("%A"), nullptr, false, false), QStringLiteral("NoServer_NoDB"));

    // The connection is still there, but the schemas take precedence over it. Dots and colons are
    // dropped from the names, so "s1.local" and "A:B" give "s1local_AB".
    Parent.HasSource = Parent.HasTarget = true;
    Parent.SrcServer = QStringLiteral("s1.local");
    Parent.SrcDB = QStringLiteral("A:B");
    Parent.TgtServer = QStringLiteral("t1");
    Parent.TgtDB = QStringLiteral("Db");
    EXPECT_EQ(List.CalcFileName(QStringLiteral("%a-%b"), nullptr, false, false), QStringLiteral("s1local_AB-t1_Db"));
}

TEST_F(OnCompletionTest, TheProjectFileNameLosesFolderAndBadCharacters) {
    Parent.Filename = QStringLiteral("/old/Pro<j>?");
    EXPECT_EQ(List.CalcFileName(QStringLiteral("%p"), nullptr, false, false), QStringLiteral("Proj"));
    // The folder goes first and then the characters <, > and ?, which leaves "Proj", and this
    // cleaned name is stored back in the parent.
    EXPECT_EQ(Parent.Filename, QStringLiteral("Proj"));
    Parent.Filename = QStringLiteral("Pro|j.v2");
    // With the last argument true the name is cut at the dot, while the bar stays: "Pro|j.v2"
    // gives "Pro|j".
    EXPECT_EQ(List.CalcFileName(QStringLiteral("%p"), nullptr, false, true), QStringLiteral("Pro|j"));
    Parent.Filename.clear();
    EXPECT_EQ(List.CalcFileName(QStringLiteral("%p"), nullptr, false, false), QStringLiteral("Unknown"));
}

TEST_F(OnCompletionTest, LogFileNameIsFixedOnce) {
    Parent.ProjectName = QStringLiteral("Nightly");
    Parent.FilePath = QStringLiteral("/projects/");
    EXPECT_EQ(List.GetLogFilename(), QStringLiteral("/projects/SQLZelvoLog_Nightly.txt"));
    Parent.ProjectName = QStringLiteral("Other");
    // The first call fixed the name, so renaming the project later does not split one log over two
    // files.
    EXPECT_EQ(List.GetLogFilename(), QStringLiteral("/projects/SQLZelvoLog_Nightly.txt"));

    TOnCompletion withTemplate(&Parent);
    EditCompletionFolders().LogFolder = [](const QString&, const QString&) { return QStringLiteral("/logs"); };
    withTemplate.LogFileName = QStringLiteral("%f/%p.log");
    // In a log template %f is the log folder, not the project folder "/data". %p comes from the
    // parent's file name, so the changed project name "Other" does not show.
    EXPECT_EQ(withTemplate.GetLogFilename(), QStringLiteral("/logs/Sales Compare.log"));

    TOnCompletion orphan;
    EXPECT_EQ(orphan.GetLogFilename(), QStringLiteral("/logs/SQLZelvoLog.txt"));
    TOnCompletion copy(&Parent);
    // The name already worked out is copied, so the copy writes to the same log without calling
    // GetLogFilename itself.
    copy.Assign(&withTemplate);
    EXPECT_EQ(copy.ActualLogFilename, QStringLiteral("/logs/Sales Compare.log"));
}

TEST_F(OnCompletionTest, CursorPutsClosingActionsLast) {
    // The actions 13 and 99 are added ahead of others on purpose: the cursor must hold them back
    // and give 1, 3, 13, 99.
    for (int id : {13, 1, 99, 3})
        List.Add()->ActionID = id;
    TCompletionCursor cursor;
    EXPECT_FALSE(cursor.BeginOnCompletion(&List)); // not active
    EXPECT_EQ(cursor.NextOnCompletion(), nullptr);
    List.Active = true;
    EXPECT_TRUE(cursor.BeginOnCompletion(&List));
    // A second begin is refused while a run is in progress.
    EXPECT_FALSE(cursor.BeginOnCompletion(&List));
    // This reports the first item of the list, 13, although NextOnCompletion hands out 1 first.
    EXPECT_EQ(cursor.NextOnCompleteID(), 13);
    std::vector<int> order;
    std::vector<TCompleteItem*> next;
    while (TCompleteItem* item = cursor.NextOnCompletion()) {
        order.push_back(item->ActionID);
        next.push_back(item->NextOnCom);
    }
    EXPECT_EQ(order, (std::vector<int>{1, 3, 13, 99}));
    // NextOnCom follows the list and not the running order: action 1 sits at index 1, so it points
    // to index 2, which is action 99, and the last item in the list points to nothing.
    EXPECT_EQ(next, (std::vector<TCompleteItem*>{List.GetItem(2), nullptr, List.GetItem(1), List.GetItem(3)}));
    EXPECT_EQ(cursor.NextOnCompleteID(), -1);
    // Clearing the done marks lets the same cursor walk the list again without another begin.
    List.ResetDoneList();
    EXPECT_EQ(cursor.NextOnCompletion()->ActionID, 1);

    List.Sort([](TBaseCollection* L, int A, int B) {
        return static_cast<TCompleteItem*>(L->Items(A))->ActionID - static_cast<TCompleteItem*>(L->Items(B))->ActionID;
    });
    std::vector<int> sorted;
    for (int i = 0; i < List.Count(); ++i)
        sorted.push_back(List.GetItem(i)->ActionID);
    EXPECT_EQ(sorted, (std::vector<int>{1, 3, 13, 99}));
}

TEST_F(OnCompletionTest, ItemsAndTheirCopies) {
    TCompleteItem* a = List.Add();
    EXPECT_EQ(a->ActionID, -1);
    EXPECT_EQ(a->ExecScriptWait, 60);
    EXPECT_TRUE(a->ExecAlways);
    a->ActionID = 99;
    EXPECT_EQ(a->GetActionID(), 20);
    a->ActionID = 14;
    a->BulkExportStyle = 3;
    a->ItemName = QStringLiteral("%t/out");
    a->EmailOnDiff = true;
    a->Done = true;
    // The same item name is read in two ways: as a folder for a bulk export, with a slash at the
    // end, and as a file name that gets the extension.
    EXPECT_EQ(a->BulkDetails(), QStringLiteral("Save All Different rows to /scripts/out/"));
    EXPECT_EQ(a->GetFullSaveName(QStringLiteral("csv")), QStringLiteral("/scripts/out.csv"));
    a->ItemName = QStringLiteral("plain");
    // A bare name without a folder is placed in the script folder.
    EXPECT_EQ(a->GetFullSaveName(QStringLiteral("csv")), QStringLiteral("/scripts/plain.csv"));
    EXPECT_EQ(List.CheckForFolder(QStringLiteral("x"), QString()), QStringLiteral("/scripts/x.txt"));
    // A name that already has a folder and an extension is left alone, so the ".log" offered here
    // is not used.
    EXPECT_EQ(List.CheckForFolder(QStringLiteral("/a/x.sql"), QStringLiteral(".log")), QStringLiteral("/a/x.sql"));

    TCompleteItem* b = List.Add();
    const int ownOCID = b->OCID;
    b->Assign(a);
    EXPECT_EQ(b->ActionID, 14);
    // The random number is copied, so %1 expands alike for both items. OCID identifies the item
    // itself and stays, and EmailOnDiff and Done are not taken over.
    EXPECT_EQ(b->RandomNum(), a->RandomNum());
    EXPECT_EQ(b->OCID, ownOCID);
    EXPECT_FALSE(b->EmailOnDiff);
    EXPECT_FALSE(b->Done);

    // Items made in the same instant still get their own numbers.
    TOnCompletion many;
    QSet<int> ids;
    for (int i = 0; i < 50; ++i)
        ids.insert(many.Add()->RandomNum());
    // Random numbers may coincide now and then, so up to four repeats among 50 are accepted.
    EXPECT_GT(ids.size(), 45);
}

TEST_F(OnCompletionTest, ScriptDigest) {
    TCompleteItem* item = List.Add();
    // A script of nothing but white space counts as no script, both for the digest and for the
    // list.
    item->ExecScript = QStringLiteral("   \r\n");
    EXPECT_TRUE(item->GetHashScript().isEmpty());
    EXPECT_FALSE(List.HasExecScript());
    item->ExecScript = QStringLiteral("UPDATE t SET a = 1");
    const QString digest = item->GetHashScript();
    EXPECT_EQ(digest.size(), 64);
    EXPECT_EQ(digest, digest.toLower());
    EXPECT_TRUE(List.HasExecScript());
    item->ExecScript = QStringLiteral("UPDATE t SET a = 2");
    EXPECT_NE(item->GetHashScript(), digest);
    // The affixes are part of the digest.
    item->ExecScript = QStringLiteral("UPDATE t SET a = 1");
    EditScriptDigestAffixes().Prefix = QStringLiteral("abcd");
    EXPECT_NE(item->GetHashScript(), digest);
    // The affixes are shared by all items, so they are reset here; the digest then returns to its
    // first value, which shows that it depends only on the script and the affixes.
    EditScriptDigestAffixes() = TScriptDigestAffixes();
    EXPECT_EQ(item->GetHashScript(), digest);
}

TEST(ProjectNames, CleanFileName) {
    EXPECT_EQ(CleanFileName(QStringLiteral("a<b>c|d\"e*f?g"), true, false), QStringLiteral("abcdefg"));
    // The two switches cover separate sets of characters. The first removes wildcards, quotes,
    // bars and angle brackets and leaves path characters; the second removes slashes, colons and
    // dots.
    EXPECT_EQ(CleanFileName(QStringLiteral("/x\\y:z.w"), true, false), QStringLiteral("/x\\y:z.w"));
    EXPECT_EQ(CleanFileName(QStringLiteral("/x\\y:z.w"), false, true), QStringLiteral("xyzw"));
    // Long names are cut to 254 characters even when both switches are off.
    EXPECT_EQ(CleanFileName(QString(300, QLatin1Char('n')), false, false).size(), 254);
    EXPECT_EQ(ProjectTypeText(ptHelpBuilder), QStringLiteral("Duza Dovadev"));
    EXPECT_EQ(ProjectTypeText(ptNone), QString());
}
