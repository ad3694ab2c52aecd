/*
 * Tests the project save queue together with the saver that empties it, on real files in a
 * temporary folder. The fixture creates the queue and points the global save hooks at its own
 * maps, so a project's file name and text are whatever the test puts there. A test queues
 * projects, runs a pass and then checks the files, the errors and what is left in the queue. The
 * end of a pass is noticed only while events are processed, so waiting tests pump the event loop.
 */
#include "core/meta/collection.h"
#include "core/project/project_saver.h"
#include "core/project/save_queue.h"
#include "tests/support/full_disk.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Stands in for projects: any published object, with its file name and text kept here.
struct TFakeProjects {
    // The maps are keyed by address and never dereference it, so an entry may outlive its project.
    QHash<const TPersistent*, QString> Files;
    QHash<const TPersistent*, QByteArray> Text;
    // Counts serialisation attempts, including those that throw.
    QHash<const TPersistent*, int> Serialized;
    // Holds successful writes only, in the order the hook reported them.
    QList<const TPersistent*> Written;
};

// Each test gets a fresh queue, fresh hooks and its own folder.
class SaveQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        CreateSaveQueue();
        TProjectSaveHooks& h = ProjectSaveHooks();
        h.FullFileName = [this](const TPersistent* p) { return F.Files.value(p); };
        h.Serialize = [this](TPersistent* p, QByteArray& bytes) {
            ++F.Serialized[p];
            // Taking a project out of Text is how a test makes it fail to serialise; without this
            // check value() would hand back empty bytes as if they were its content.
            if (!F.Text.contains(p)) throw std::runtime_error("cannot serialise");
            bytes = F.Text.value(p);
            return true;
        };
        h.Written = [this](TPersistent* p, bool ok, const QString&) {
            if (ok) F.Written.append(p);
        };
    }
    void TearDown() override {
        FreeSaveQueue();
        // The hooks capture this fixture, so they must not stay set once it is gone.
        ProjectSaveHooks() = TProjectSaveHooks();
    }
    // The caller owns the result: it either holds it in a unique_ptr or hands it over with
    // SetFreeAfterSave, not both.
    TPersistent* NewProject(const QString& File, const QByteArray& Text) {
        auto* p = new TCollectionItem();
        F.Files[p] = File;
        F.Text[p] = Text;
        return p;
    }
    // Runs one pass and waits for its completion on the main thread; its errors, or a word that it never finished.
    QStringList RunPass() {
        TProjectSaver saver;
        bool finished = false;
        saver.OnFinished = [&]() { finished = true; };
        saver.SaveAll();
        QElapsedTimer t;
        t.start();
        // Gives up after 10 seconds, so a pass that never reports fails the test instead of
        // hanging it.
        while (!finished && t.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_TRUE(finished);
        return finished ? saver.Errors() : QStringList{QStringLiteral("the pass never finished")};
    }
    static QByteArray ReadAll(const QString& Name) {
        QFile f(Name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    TFakeProjects F;
    QTemporaryDir Dir;
};

} // namespace

TEST_F(SaveQueueTest, QueueOperations) {
    std::unique_ptr<TPersistent> a(NewProject(Dir.filePath("a.wkf"), "A"));
    std::unique_ptr<TPersistent> b(NewProject(Dir.filePath("b.wkf"), "B"));
    QueueProjectSave(a.get(), 1, false);
    QueueProjectSave(a.get(), 3, true);
    QueueProjectSave(nullptr, 1, false);
    QueueProjectSave(b.get(), 2, false);
    QueueProjectSave(b.get(), 7, false);
    // Five calls leave two entries, as a repeated project adds none and null is ignored. The count
    // is not the number of entries: b has one and still counts 0.
    EXPECT_EQ(QueuedSaveCount(a.get()), 1);
    EXPECT_EQ(QueuedSaveCount(b.get()), 0);
    EXPECT_EQ(SaveQueue()->Items().size(), 2u);

    EXPECT_EQ(FindQueuedProject(Dir.filePath("a.wkf")), a.get());
    // File names are compared with case.
    EXPECT_EQ(FindQueuedProject(Dir.filePath("A.wkf")), nullptr);
    // Hiding takes the project out of the lookup by name, so a second hide finds nothing to hide.
    // Its entry stays, as SetFreeAfterSave still reaches it by pointer below.
    EXPECT_TRUE(HideQueuedProject(Dir.filePath("a.wkf")));
    EXPECT_EQ(FindQueuedProject(Dir.filePath("a.wkf")), nullptr);
    EXPECT_FALSE(HideQueuedProject(Dir.filePath("a.wkf")));
    EXPECT_TRUE(SetFreeAfterSave(a.get()));
    EXPECT_FALSE(SetFreeAfterSave(b.get()));
    // The unique_ptr owns a, so the mark is taken back before the queue is freed; a was queued
    // first and is therefore the front entry.
    SaveQueue()->Items().front()->FreeProject = false;

    // Lookups that fail inside answer nil or false.
    ProjectSaveHooks().FullFileName = [](const TPersistent*) -> QString { throw std::runtime_error("broken"); };
    QueueProjectSave(b.get(), 1, false);
    EXPECT_EQ(FindQueuedProject(Dir.filePath("b.wkf")), nullptr);
    EXPECT_FALSE(HideQueuedProject(Dir.filePath("b.wkf")));

    // TearDown frees the queue once more, so freeing has to work without one too.
    FreeSaveQueue();
    EXPECT_EQ(QueuedSaveCount(a.get()), 0);
    EXPECT_FALSE(SetFreeAfterSave(a.get()));
    EXPECT_EQ(FindQueuedProject(Dir.filePath("a.wkf")), nullptr);
    QueueProjectSave(a.get(), 1, false); // no queue: nothing
}

TEST_F(SaveQueueTest, PassWritesEachProjectOnceAndEmptiesTheQueue) {
    std::unique_ptr<TPersistent> a(NewProject(Dir.filePath("a.wkf"), "<Project>A</Project>"));
    std::unique_ptr<TPersistent> b(NewProject(Dir.filePath("b.wkf"), "<Project>B</Project>"));
    QueueProjectSave(a.get(), 1, false);
    QueueProjectSave(b.get(), 3, false);
    QueueProjectSave(nullptr, 2, false);
    // A second entry of the same project, as another caller would add it.
    SaveQueue()->Items().push_back(std::make_unique<TGlobalSaveItem>(TGlobalSaveItem{a.get(), 1}));
    // With 022 a plain new file would be readable by group and others, so the check below proves
    // the writer itself narrows the rights. The mask belongs to the whole process and is put back
    // right after the pass.
    const mode_t Kept = umask(022);
    RunPass();
    umask(Kept);
    EXPECT_EQ(ReadAll(Dir.filePath("a.wkf")), QByteArray("<Project>A</Project>"));
    EXPECT_EQ(ReadAll(Dir.filePath("b.wkf")), QByteArray("<Project>B</Project>"));
    // Owner-only, as every project file.
    EXPECT_FALSE(
        QFile::permissions(Dir.filePath("a.wkf")).testAnyFlags(QFileDevice::ReadGroup | QFileDevice::ReadOther));
    // Two entries of a lead to one serialisation, and the two projects to two written notices.
    EXPECT_EQ(F.Serialized.value(a.get()), 1);
    EXPECT_EQ(F.Written.size(), 2);
    EXPECT_TRUE(SaveQueue()->Items().empty());
    EXPECT_EQ(FindQueuedProject(Dir.filePath("a.wkf")), nullptr);
    EXPECT_EQ(FindQueuedProject(Dir.filePath("b.wkf")), nullptr);
}

TEST_F(SaveQueueTest, AFailedWriteIsReportedAndKeptQueuedUntilALaterPassWritesIt) {
    // A missing folder makes the write fail; a project that cannot serialise is not written at all.
    TPersistent* lost = NewProject(Dir.filePath("no/such/folder/x.wkf"), "X");
    TPersistent* broken = NewProject(Dir.filePath("y.wkf"), "Y");
    // From here Serialize throws for this project.
    F.Text.remove(broken);
    QueueProjectSave(lost, 1, false);
    QueueProjectSave(broken, 1, false);
    // The queue now owns both objects, which is why no unique_ptr holds them.
    ASSERT_TRUE(SetFreeAfterSave(lost));
    ASSERT_TRUE(SetFreeAfterSave(broken));
    {
        const QStringList Errors = RunPass();
        // One failure does not end the pass: both projects report, here in the order they were
        // queued.
        ASSERT_EQ(Errors.size(), 2);
        EXPECT_TRUE(Errors.front().contains(Dir.filePath("no/such/folder/x.wkf")));
        EXPECT_TRUE(Errors.back().contains("cannot serialise"));
    }
    EXPECT_TRUE(F.Written.isEmpty());
    EXPECT_FALSE(QFile::exists(Dir.filePath("y.wkf")));
    // The unwritten edits are still there: a reopen finds them, and the next pass writes and frees them.
    ASSERT_EQ(SaveQueue()->Items().size(), 2u);
    // Comparing with the old pointers also shows that the free mark did not act on a failed write.
    EXPECT_EQ(FindQueuedProject(Dir.filePath("no/such/folder/x.wkf")), lost);
    EXPECT_EQ(FindQueuedProject(Dir.filePath("y.wkf")), broken);
    // Both causes are removed, the folder for one and the text for the other, and nothing is
    // queued again: the kept entries alone must bring the files.
    ASSERT_TRUE(QDir(Dir.path()).mkpath("no/such/folder"));
    F.Text[broken] = "Y";
    RunPass();
    EXPECT_TRUE(SaveQueue()->Items().empty());
    EXPECT_EQ(ReadAll(Dir.filePath("no/such/folder/x.wkf")), QByteArray("X"));
    EXPECT_EQ(ReadAll(Dir.filePath("y.wkf")), QByteArray("Y"));
}

// A project written on a disk with no room keeps its old file whole; the failure says why, and the edits stay
// queued for a pass that finds room.
TEST_F(SaveQueueTest, AWriteThatFindsNoRoomKeepsTheOldFile) {
    TFullDisk Disk;
    ASSERT_TRUE(Disk.IsValid());
    // The old file has to be there before the disk is filled.
    const QString File = Disk.Plant("shop.wkf", "the project as it was");
    TPersistent* shop = NewProject(File, QByteArray(500, 'p'));
    QueueProjectSave(shop, 1, false);
    ASSERT_TRUE(SetFreeAfterSave(shop));
    Disk.Fill();
    {
        const QStringList Errors = RunPass();
        ASSERT_EQ(Errors.size(), 1);
        EXPECT_TRUE(Errors.front().contains(File)) << Errors.front().toStdString();
        EXPECT_TRUE(Errors.front().contains(Disk.NoRoomText())) << Errors.front().toStdString();
    }
    // Room is made before the second pass, which must succeed from the kept entry.
    Disk.Free();
    EXPECT_EQ(ReadAll(File), QByteArray("the project as it was"));
    EXPECT_EQ(FindQueuedProject(File), shop);
    RunPass();
    EXPECT_EQ(ReadAll(File), QByteArray(500, 'p'));
}

// RunPass would wait for the end, so this test drives its own saver and acts between the start and
// the finish.
TEST_F(SaveQueueTest, ChangesQueuedDuringAWriteAreKept) {
    std::unique_ptr<TPersistent> a(NewProject(Dir.filePath("a.wkf"), "first"));
    QueueProjectSave(a.get(), 1, false);
    TProjectSaver saver;
    bool finished = false;
    saver.OnFinished = [&]() { finished = true; };
    saver.SaveAll();
    // While the pass is out, the project is still found and a new change queues again.
    EXPECT_EQ(FindQueuedProject(Dir.filePath("a.wkf")), a.get());
    // The file must still get "first", so the text has to be taken before SaveAll returns; a later
    // serialisation would write "second".
    F.Text[a.get()] = "second";
    QueueProjectSave(a.get(), 1, false);
    // One for the change being written and one for the new change. The finished pass takes off
    // only its own, which leaves 1 for the next pass.
    EXPECT_EQ(QueuedSaveCount(a.get()), 2);
    QElapsedTimer t;
    t.start();
    while (!finished && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_TRUE(finished);
    EXPECT_EQ(ReadAll(Dir.filePath("a.wkf")), QByteArray("first"));
    EXPECT_EQ(QueuedSaveCount(a.get()), 1);
    RunPass();
    EXPECT_EQ(ReadAll(Dir.filePath("a.wkf")), QByteArray("second"));
}

TEST_F(SaveQueueTest, DestroyingTheSaverWaitsForItsThread) {
    // One mebibyte makes it likely that the write is still running when the saver goes out of
    // scope.
    TPersistent* p = NewProject(Dir.filePath("w.wkf"), QByteArray(1 << 20, 'x'));
    QueueProjectSave(p, 1, false);
    SetFreeAfterSave(p);
    {
        TProjectSaver saver;
        saver.SaveAll();
    }
    // No events were processed since the start, so the full size here can only come from the
    // destructor waiting for the write.
    EXPECT_EQ(ReadAll(Dir.filePath("w.wkf")).size(), 1 << 20);
    EXPECT_TRUE(SaveQueue()->Items().empty());
    QCoreApplication::processEvents(); // the finished notice of the gone saver does nothing
}
