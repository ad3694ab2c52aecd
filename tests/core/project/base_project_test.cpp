/*
 * Checks that projects survive the trip to a .wkf file and back, and that their names,
 * connections, options, schemas and completion steps follow their rules. The tests share a fixture
 * that registers the classes once and gives each test a fresh temporary directory. Saved files are
 * judged in two ways: RootChildren reads the element order from the text and compares it with
 * PropNames, and OpenProjectFile or LoadProject reads the values back into a new object. The save
 * queue is reached through free functions and not through a project, so a test that creates it
 * also frees it at its end.
 */
#include "core/base/errors.h"
#include "core/model/schema.h"
#include "core/options/options.h"
#include "core/project/base_project.h"
#include "core/project/project_factory.h"
#include "core/project/project_saver.h"
#include "core/project/save_queue.h"
#include "core/settings/settings_registration.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The order is that of Props(), which is also the order the saved elements are expected to have.
QStringList PropNames(TClassRef Class) {
    QStringList names;
    for (const TPropInfo& p : Class->Props())
        names << p.Name();
    return names;
}

// The names of the root's child elements, in file order.
QStringList RootChildren(const QString& File) {
    // A file that does not open reads as empty text and gives an empty list, so the comparison in
    // the test fails.
    QFile f(File);
    f.open(QIODevice::ReadOnly);
    const QString text = QString::fromUtf8(f.readAll());
    QStringList names;
    // Depth is the number of elements open at this point. In <P><A><B/></A></P>, P is met at 0, A
    // at 1 and B at 2, so only A is listed.
    int depth = 0;
    // The groups hold the slash of a closing tag, the name, and the slash of a self-closing tag.
    // The middle part is lazy so that it leaves that last slash to its group; a greedy one would
    // swallow it and <Password/> would count as opened. An XML declaration does not match, since a
    // question mark is no letter.
    static const QRegularExpression tag(QStringLiteral("<(/?)([A-Za-z_]+)[^>]*?(/?)>"));
    for (auto it = tag.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(1) == QLatin1String("/")) {
            --depth;
            continue;
        }
        // The test comes before the depth grows, so the root, met at 0, is not listed among its
        // own children.
        if (depth == 1) names << m.captured(2);
        // A self-closing element has no closing tag to lower the depth again, so it must not raise
        // it.
        if (m.captured(3).isEmpty()) ++depth;
    }
    return names;
}

// SQL Server has no case of its own: it takes the default, as would any kind not named here.
const char* ClassOf(TLoadType Kind) {
    switch (Kind) {
    case ltOracle:
        return "TOracleConnection";
    case ltMySQL:
        return "TMySQLConnection";
    default:
        return "TSQLConnection";
    }
}

class ProjectTest : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite, because connections and projects are looked
    // up by class name and need their classes registered.
    static void SetUpTestSuite() {
        RegisterSettingsClasses();
        RegisterProjectClasses();
    }
    // Makes a compare project that is ready to save. The types are written before the connections
    // are read, since the class of a connection follows its type. The two passwords cover both
    // cases: the source one is not marked for saving and must stay out of the file, the target one
    // is marked and must come back.
    std::unique_ptr<TSchemaCompareProject> NewCompare(const QString& Name) {
        auto p = std::make_unique<TSchemaCompareProject>();
        p->WriteFilePath(Dir.path());
        p->WriteProjectName(Name);
        p->WriteSourceType(QStringLiteral("TSQLConnection"));
        p->WriteTargetType(QStringLiteral("TSQLConnection"));
        p->ReadSourceConnection()->WriteServerName(QStringLiteral("src1"));
        p->ReadSourceConnection()->WritePassword(QStringLiteral("s3cret"));
        p->ReadTargetConnection()->WritePassword(QStringLiteral("kept"));
        p->ReadTargetConnection()->WriteSavePassword(true);
        return p;
    }
    // GoogleTest builds a new fixture object for each test, so files of one test are not seen by
    // the next, and the directory is removed with the object.
    QTemporaryDir Dir;
};

} // namespace

TEST_F(ProjectTest, ElementOrderPerClass) {
    // These nine come first in the compare, view and snapshot projects, and each class adds its
    // own after them. TRemoteProject does not have them all, so its list is written out in full
    // below.
    const QStringList common{"ProjectName",      "ProjectType",      "SourceType",   "SourceConnection", "Options",
                             "ObjectLoadFilter", "ColumnLoadFilter", "OnCompletion", "SoundOnDone"};
    const QStringList compare = common + QStringList{"MapList",    "AutoRefreshAfterCompare", "GroupID",
                                                     "TargetType", "TargetConnection",        "TargetOptions"};
    // The tail is not shared: here GroupID stands before MapList, in the compare project after it.
    const QStringList view = common + QStringList{"GroupID", "MapList", "SchemaFilterActive"};
    const QStringList snap = common + QStringList{"DefaultSnapshot", "SchemaFilterActive"};
    // Comparing lists checks the order as well as the names, so moving a property fails here even
    // if none is lost.
    EXPECT_EQ(PropNames(TSchemaCompareProject::StaticClass()), compare);
    EXPECT_EQ(PropNames(TSchemaViewProject::StaticClass()), view);
    EXPECT_EQ(PropNames(TSnapProject::StaticClass()), snap);
    EXPECT_EQ(PropNames(TRemoteProject::StaticClass()),
              (QStringList{"ProjectType", "SourceType", "SourceConnection", "Options", "ObjectLoadFilter",
                           "ColumnLoadFilter"}));
}

TEST_F(ProjectTest, CompareProjectRoundTripsWithoutUnsavedPasswords) {
    auto p = NewCompare(QStringLiteral("Sales Compare"));
    p->ObjectLoadFilter = QStringLiteral("dbo.*");
    p->GroupID = 4;
    p->SoundOnDone = sodCompare;
    p->OnCompletion()->Active = true;
    TCompleteItem* item = p->OnCompletion()->Add();
    item->ActionID = 1;
    // The placeholders have to come back as they were typed: saving must not expand them.
    item->ItemName = QStringLiteral("%f/%p.sql");
    // Both sides are TSQLConnection, so the kind expected after loading is otSSComp.
    p->CreateOptions();
    p->ReadMapList()->WriteActive(true);
    TMapItem* mapped = p->ReadMapList()->Add();
    mapped->WriteSourceName(QStringLiteral("dbo"));
    mapped->WriteTargetName(QStringLiteral("sales"));
    // An item counts as new until these are cleared; with one side cleared it is still saved, with
    // neither it is not.
    mapped->SourceIsNew = mapped->TargetIsNew = false;
    p->ReadMapList()->Add();                      // new on both sides: not saved
    p->ReadMapList()->Add()->SourceIsNew = false; // two empty names: dropped when read
    ASSERT_TRUE(p->SaveProject()) << p->ProcessError.toStdString();
    // Three items were added. The save also takes the one that is new on both sides out of the
    // live list, which leaves two; reading drops the one with empty names, so the loaded project
    // has one.
    EXPECT_EQ(p->ReadMapList()->Count(), 2);
    const QString file = Dir.filePath(QStringLiteral("Sales Compare.wkf"));
    ASSERT_EQ(p->FullFileName(), file);
    EXPECT_EQ(RootChildren(file), PropNames(TSchemaCompareProject::StaticClass()));
    // The password that is not kept is written empty, and stays in memory.
    EXPECT_EQ(p->ReadSourceConnection()->ReadPassword(), QStringLiteral("s3cret"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    // An empty element may be written in either form, and both mean that no password was kept.
    EXPECT_TRUE(text.contains("<Password></Password>") || text.contains("<Password/>")) << text.constData();
    // The whole file is searched, so the password may not turn up under another element either.
    EXPECT_FALSE(text.contains("s3cret"));

    std::unique_ptr<TBaseProject> loaded;
    ASSERT_EQ(OpenProjectFile(file, ptSchemaCompare, loaded), psNone);
    auto* l = As<TSchemaCompareProject>(loaded.get());
    ASSERT_TRUE(l);
    EXPECT_TRUE(l->IsLoaded);
    EXPECT_EQ(l->ReadProjectName(), QStringLiteral("Sales Compare"));
    EXPECT_EQ(l->ObjectLoadFilter, QStringLiteral("dbo.*"));
    EXPECT_EQ(l->GroupID, 4);
    EXPECT_EQ(l->SoundOnDone, sodCompare);
    EXPECT_EQ(l->ReadSourceConnection()->ReadServerName(), QStringLiteral("src1"));
    EXPECT_TRUE(l->ReadSourceConnection()->ReadPassword().isEmpty());
    EXPECT_EQ(l->ReadTargetConnection()->ReadPassword(), QStringLiteral("kept"));
    EXPECT_EQ(l->ReadOptions()->OptionsType(), otSSComp);
    ASSERT_EQ(l->ReadMapList()->Count(), 1);
    EXPECT_EQ(l->ReadMapList()->GetItem(0)->ReadTargetName(), QStringLiteral("sales"));
    ASSERT_EQ(l->OnCompletion()->Count(), 1);
    EXPECT_TRUE(l->OnCompletion()->Active);
    EXPECT_EQ(l->OnCompletion()->GetItem(0)->ItemName, QStringLiteral("%f/%p.sql"));
}

TEST_F(ProjectTest, OpenProjectFileStatuses) {
    std::unique_ptr<TBaseProject> p;
    // This type yields no project at all, so the pointer stays null, unlike a missing file, which
    // still hands back a project.
    EXPECT_EQ(OpenProjectFile(Dir.filePath("x.wkf"), ptHelpBuilder, p), psInternalFail);
    EXPECT_FALSE(p);
    EXPECT_EQ(OpenProjectFile(Dir.filePath("My Project.wkf"), ptSchemaView, p), psMissing);
    ASSERT_TRUE(p);
    EXPECT_EQ(OpenProjectFile(Dir.filePath("Plain.wkf"), ptSchemaView, p), psMissing);

    TSchemaViewProject view;
    view.WriteFilePath(Dir.path());
    view.WriteProjectName(QStringLiteral("My_Project"));
    view.WriteSourceType(QStringLiteral("TSQLConnection"));
    view.SchemaFilterActive = true;
    ASSERT_TRUE(view.SaveProject());
    // Only My_Project.wkf exists. The name with a space is found under its underscore form, and
    // FullFileName then gives the file that was really read, so a later save goes there.
    ASSERT_EQ(OpenProjectFile(Dir.filePath("My Project.wkf"), ptSchemaView, p), psNone);
    EXPECT_EQ(p->FullFileName(), Dir.filePath("My_Project.wkf"));
    EXPECT_TRUE(As<TSchemaViewProject>(p.get())->SchemaFilterActive);

    QFile broken(Dir.filePath("Broken.wkf"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a project file at all");
    // QFile buffers its writes, so the file is closed before it is opened again; otherwise the
    // reader might see it empty.
    broken.close();
    EXPECT_EQ(OpenProjectFile(Dir.filePath("Broken.wkf"), ptSchemaView, p), psLoadFailed);
    QFile cut(Dir.filePath("Cut.wkf"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    // The text breaks off inside a closing tag, so the first elements are well formed and the
    // failure shows only further on. The load must still fail as a whole and leave a message in
    // ProcessError.
    cut.write("<Project><ProjectName>x</ProjectName><ProjectType>2</Proj");
    cut.close();
    EXPECT_EQ(OpenProjectFile(Dir.filePath("Cut.wkf"), ptSchemaView, p), psLoadFailed);
    EXPECT_FALSE(p->ProcessError.isEmpty());

    // A project waiting in the save queue is taken instead of the older file.
    CreateSaveQueue();
    // Both values now differ from the file, which has the filter active and no "queued" text, so
    // they tell whether the queue or the file was read.
    view.SchemaFilterActive = false;
    view.ObjectLoadFilter = QStringLiteral("queued");
    QueueProjectSave(&view, 1, false);
    ASSERT_EQ(OpenProjectFile(view.FullFileName(), ptSchemaView, p), psNone);
    EXPECT_EQ(p->ObjectLoadFilter, QStringLiteral("queued"));
    EXPECT_FALSE(As<TSchemaViewProject>(p.get())->SchemaFilterActive);
    FreeSaveQueue();
}

TEST_F(ProjectTest, NamesAndPaths) {
    TSnapProject p;
    // The project is marked as loaded before its name is written, so the new name is judged as a
    // change to an existing project.
    p.IsLoaded = true;
    p.WriteProjectName(QStringLiteral("Re<port>?.v2"));
    EXPECT_TRUE(p.ProjectNameChanged());
    // The characters <, >, ? and the dot are dropped from the file name, the dot too because what
    // follows it could pass for an extension.
    EXPECT_EQ(p.Filename(), QStringLiteral("Reportv2"));
    p.WriteProjectName(QString(300, QLatin1Char('a')));
    // A name of 300 characters is cut to 254.
    EXPECT_EQ(p.Filename().size(), 254);
    p.WriteFullFileName(QStringLiteral("/some/where/Name"));
    EXPECT_EQ(p.FilePath(), QStringLiteral("/some/where/"));
    // Without the .wkf extension the last part is not taken as a file name: the path is kept and
    // the name is left empty. The next call, with the extension, gives "Name".
    EXPECT_TRUE(p.Filename().isEmpty());
    p.WriteFullFileName(QStringLiteral("/some/where/Name.wkf"));
    EXPECT_EQ(p.Filename(), QStringLiteral("Name"));
    EXPECT_EQ(p.FullFileName(), QStringLiteral("/some/where/Name.wkf"));

    TSnapProject unsaved;
    unsaved.WriteFilePath(Dir.path());
    unsaved.WriteSourceType(QStringLiteral("TSQLConnection"));
    // The directory exists here, so the blank name is the only thing in the way. Below, the name
    // is filled in and the directory is one that was never created, which gives the message about
    // the path.
    EXPECT_FALSE(unsaved.SaveProject());
    EXPECT_EQ(unsaved.ProcessError,
              QStringLiteral("The project file name is blank, please ensure the project name is not empty"));
    unsaved.WriteFilePath(Dir.filePath("gone"));
    unsaved.WriteProjectName(QStringLiteral("x"));
    EXPECT_FALSE(unsaved.SaveProject());
    EXPECT_TRUE(unsaved.ProcessError.startsWith(QStringLiteral("The project path ")));
    EXPECT_FALSE(unsaved.LoadProject());
}

TEST_F(ProjectTest, ConnectionTypesAndOptions) {
    auto p = NewCompare(QStringLiteral("Kinds"));
    TBaseConnection* before = p->ReadSourceConnection();
    // An unknown class name throws before anything is changed: the old connection object and the
    // old type are both still there.
    EXPECT_THROW(p->WriteSourceType(QStringLiteral("TNoSuchConnection")), EZelvoError);
    EXPECT_EQ(p->ReadSourceConnection(), before);
    EXPECT_EQ(p->ReadSourceType(), QStringLiteral("TSQLConnection"));
    // Writing the type it already has must not build a new connection, or the server name and
    // password set on it would be lost.
    p->WriteSourceType(QStringLiteral("TSQLConnection"));
    EXPECT_EQ(p->ReadSourceConnection(), before);

    // The kind depends on which side is which: SQL Server to Oracle gives otSSOraComp, the reverse
    // otOraSSComp.
    struct {
        TLoadType Source, Target;
        TOptionsType Kind;
    } cases[] = {{ltSQLServer, ltOracle, otSSOraComp},
                 {ltOracle, ltSQLServer, otOraSSComp},
                 {ltMySQL, ltMySQL, otMySQLComp},
                 {ltMySQL, ltOracle, otMySQLOraComp},
                 {ltOracle, ltMySQL, otOraMySQLComp}};
    // One project goes through all the pairs, so CreateOptions has to replace the options left by
    // the pair before.
    for (const auto& c : cases) {
        p->WriteSourceType(QString::fromLatin1(ClassOf(c.Source)));
        p->WriteTargetType(QString::fromLatin1(ClassOf(c.Target)));
        p->CreateOptions();
        EXPECT_EQ(p->ReadOptions()->OptionsType(), c.Kind);
    }
    TOptions* kept = p->ReadOptions();
    // With the pair unchanged the same object stays, so options the user has set are not reset by
    // a second call.
    p->CreateOptions();
    EXPECT_EQ(p->ReadOptions(), kept);

    TSchemaViewProject view;
    view.WriteSourceType(QStringLiteral("TSQLConnection"));
    view.WriteSourceType(QStringLiteral("TOracleConnection"));
    view.CreateOptions();
    EXPECT_EQ(view.ReadOptions()->OptionsType(), otOraView);
    view.WriteSourceType(QStringLiteral("TBaseConnection"));
    // A load type that has no options for a view makes CreateOptions throw instead of falling back
    // to some other kind.
    view.ReadSourceConnection()->WriteLoadType(TLoadType(7));
    EXPECT_THROW(view.CreateOptions(), EZelvoError);
}

TEST_F(ProjectTest, SchemasBackupsAndSwitch) {
    TSchemaCompareProject p;
    // Switching with no schema on either side has to leave both sides null.
    p.Switch();
    EXPECT_EQ(p.SourceSchema(), nullptr);
    EXPECT_EQ(p.TargetSchema(), nullptr);

    auto* first = new TSchema();
    first->ServerName = QStringLiteral("S");
    auto* second = new TSchema();
    auto* target = new TSchema();
    target->ServerName = QStringLiteral("T");
    p.SetSourceSchema(first);
    // Setting a second source keeps the first as a backup. BackupSrcType gives the class name of
    // that backup, and ResetToBackupSchema puts the very same object back.
    p.SetSourceSchema(second);
    EXPECT_EQ(p.SourceSchema(), second);
    EXPECT_EQ(p.BackupSrcType(), QStringLiteral("TSchema"));
    p.ResetToBackupSchema();
    EXPECT_EQ(p.SourceSchema(), first);
    p.SetTargetSchema(target);
    p.Switch();
    EXPECT_EQ(p.SourceSchema(), target);
    EXPECT_EQ(p.TargetSchema(), first);
    QString server, db;
    ASSERT_TRUE(p.SchemaServerDB(true, server, db));
    // Source S and target T have changed places, so S is now on the target side, and that is the
    // side this call with true reports.
    EXPECT_EQ(server, QStringLiteral("S"));

    // One side only: the two sides change places.
    TSchemaCompareProject q;
    auto* only = new TSchema();
    q.SetSourceSchema(only);
    q.Switch();
    EXPECT_EQ(q.SourceSchema(), nullptr);
    EXPECT_EQ(q.TargetSchema(), only);
}

TEST_F(ProjectTest, CompletionCursorOnTheProject) {
    TSchemaViewProject p;
    for (int id : {13, 1, 99, 3})
        p.OnCompletion()->Add()->ActionID = id;
    // Four steps are in the list, but the cursor does not start while the list is inactive.
    EXPECT_FALSE(p.BeginOnCompletion());
    p.OnCompletion()->Active = true;
    ASSERT_TRUE(p.BeginOnCompletion());
    std::vector<int> order;
    // A null pointer ends the walk. The steps were added as 13, 1, 99, 3 and come out by ActionID,
    // not in the order they were added.
    while (TCompleteItem* i = p.NextOnCompletion())
        order.push_back(i->ActionID);
    EXPECT_EQ(order, (std::vector<int>{1, 3, 13, 99}));
}

TEST_F(ProjectTest, BackgroundSaveLeavesTheLiveProjectAlone) {
    CreateSaveQueue();
    auto p = NewCompare(QStringLiteral("Background"));
    QueueProjectSave(p.get(), 1, false);
    // Queuing the same project again does not add a second entry, so it is written once.
    QueueProjectSave(p.get(), 1, false);
    EXPECT_EQ(QueuedSaveCount(p.get()), 1);
    TProjectSaver saver;
    bool finished = false;
    // The lambda holds a reference to a local variable, so the test has to wait for the save
    // before it goes out of scope.
    saver.OnFinished = [&]() { finished = true; };
    saver.SaveAll();
    // The bytes were made already: the password is back before the thread writes anything.
    EXPECT_EQ(p->ReadSourceConnection()->ReadPassword(), QStringLiteral("s3cret"));
    QElapsedTimer t;
    t.start();
    // Events are processed while waiting, so that a finish reported through the event loop can
    // arrive. The limit of ten seconds keeps a save that never ends from hanging the test.
    while (!finished && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_TRUE(finished);
    std::unique_ptr<TBaseProject> loaded;
    ASSERT_EQ(OpenProjectFile(Dir.filePath("Background.wkf"), ptSchemaCompare, loaded), psNone);
    EXPECT_EQ(loaded->ReadProjectName(), QStringLiteral("Background"));
    EXPECT_TRUE(loaded->ReadSourceConnection()->ReadPassword().isEmpty());
    FreeSaveQueue();
}

TEST_F(ProjectTest, EveryClassWritesItsElementsInOrder) {
    // TDataCompareProject is looked up by name, as its header is not included here; the assert in
    // the loop catches a name that is not registered.
    const std::vector<TClassRef> classes{TSchemaCompareProject::StaticClass(), TSchemaViewProject::StaticClass(),
                                         TSnapProject::StaticClass(), TRemoteProject::StaticClass(),
                                         FindClass(u"TDataCompareProject")};
    int n = 0;
    for (TClassRef c : classes) {
        ASSERT_TRUE(c);
        std::unique_ptr<TPersistent> obj = c->Create();
        auto* p = As<TBaseProject>(obj.get());
        ASSERT_TRUE(p);
        p->WriteFilePath(Dir.path());
        // The counter gives each class its own file, p0.wkf to p4.wkf. The file name is set
        // directly, without ProjectName, which TRemoteProject does not publish.
        p->WriteFilename(QStringLiteral("p%1").arg(n++));
        p->WriteSourceType(QStringLiteral("TMySQLConnection"));
        p->ReadSourceConnection()->WriteServerName(QStringLiteral("db1"));
        ASSERT_TRUE(p->SaveProject()) << c->ClassName().toStdString();
        EXPECT_EQ(RootChildren(p->FullFileName()), PropNames(c)) << c->ClassName().toStdString();
        std::unique_ptr<TPersistent> back = c->Create();
        auto* b = As<TBaseProject>(back.get());
        b->WriteFullFileName(p->FullFileName());
        ASSERT_TRUE(b->LoadProject()) << c->ClassName().toStdString();
        ASSERT_TRUE(b->ReadSourceConnection());
        // The class of the connection has to be restored, not just its values. It can be, because
        // SourceType stands before SourceConnection in the file and is known by the time the
        // connection is read.
        EXPECT_EQ(b->ReadSourceConnection()->ClassName(), QStringLiteral("TMySQLConnection"));
        EXPECT_EQ(b->ReadSourceConnection()->ReadServerName(), QStringLiteral("db1"));
    }
}
