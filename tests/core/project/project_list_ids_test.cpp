#include "core/base/errors.h"
#include "core/project/project_factory.h"
#include "core/project/project_list.h"
#include "core/settings/project_groups.h"
#include "core/settings/settings_registration.h"
#include "tests/core/project/list_file_start.h"
#include "tests/support/qstring_printer.h"

#include <QFile>
#include <QHash>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <latch>
#include <memory>
#include <thread>
#include <vector>

namespace {

// One writer of the list file as a window is one: its lists, and IDs reserved in the file.
struct TReservingWriter {
    explicit TReservingWriter(const QString& File) {
        Xml.WriteFilename(File);
        Xml.LockWait = std::chrono::seconds(60);
        Xml.LoadList(&List);
        Xml.LoadGroups(&Groups);
        Xml.LoadServers(&Servers);
        const auto Reserved = [this](int ID) {
            if (ID < 0) throw EZelvoError(Xml.SaveError());
            return ID;
        };
        List.ReserveID = [this, Reserved] { return Reserved(Xml.ReserveID(List, &Groups, &Servers)); };
        Groups.ReserveID = [this, Reserved] { return Reserved(Xml.ReserveGroupID(&Groups, &Servers)); };
    }
    bool Save() { return Xml.Save(&List, &Groups, &Servers); }
    TXMLProjectList Xml;
    TProjectList List;
    TProjectGroups Groups;
    TServerList Servers;
};

// The file as a writer started now reads it.
struct TListed {
    explicit TListed(const QString& File) {
        TXMLProjectList Xml;
        Xml.WriteFilename(File);
        EXPECT_TRUE(Xml.LoadList(&List));
        Xml.LoadGroups(&Groups);
    }
    // Each project's name with its group's, sorted; "?" for a group the file lacks.
    QStringList ProjectsInGroups() const {
        QStringList Parts;
        for (int I = 0; I < List.Count(); ++I) {
            const int At = Groups.IDPosInList(List.GetItem(I)->ProjectGroupID);
            Parts << List.GetItem(I)->ProjectName + u'@' +
                         (At < 0 ? QStringLiteral("?") : Groups.GetItem(At)->GroupName);
        }
        Parts.sort();
        return Parts;
    }
    bool AnIDShared() const {
        QSet<int> IDs, GroupIDs;
        for (int I = 0; I < List.Count(); ++I)
            IDs.insert(List.GetItem(I)->ID);
        for (int I = 0; I < Groups.Count(); ++I)
            GroupIDs.insert(Groups.GetItem(I)->GroupID);
        return IDs.size() != List.Count() || GroupIDs.size() != Groups.Count();
    }
    TProjectList List;
    TProjectGroups Groups;
};

class ReservedIDs : public testing::Test {
protected:
    static void SetUpTestSuite() { RegisterListFileClasses(); }
    void SetUp() override { WriteStartList(File, true); }
    QTemporaryDir Dir;
    const QString File = Dir.filePath(QStringLiteral("SZSS_ProjectList.xml"));
};

// Writers reserving at one moment (threads released together) each get IDs and GroupIDs of their own, and a new
// entry never saved is not in the file: it leaves an ID nobody uses, nothing more.
TEST_F(ReservedIDs, ReservationsAtOneMomentNeverGiveOneID) {
    constexpr int Writers = 4, Each = 15;
    std::vector<std::unique_ptr<TReservingWriter>> W;
    for (int I = 0; I < Writers; ++I)
        W.push_back(std::make_unique<TReservingWriter>(File));
    std::vector<QList<int>> IDs(Writers), GroupIDs(Writers);
    std::vector<QString> Failed(Writers);
    std::latch Go(Writers);
    std::vector<std::thread> Threads;
    for (int I = 0; I < Writers; ++I)
        Threads.emplace_back([&, I] {
            Go.arrive_and_wait();
            try {
                for (int N = 0; N < Each; ++N) {
                    IDs[size_t(I)] << W[size_t(I)]->List.Add()->ID;
                    if (N % 5 == 0) GroupIDs[size_t(I)] << W[size_t(I)]->Groups.Add()->GroupID;
                }
            } catch (const EZelvoError& E) {
                Failed[size_t(I)] = E.Message();
            }
        });
    for (std::thread& T : Threads)
        T.join();
    QSet<int> All, AllGroups;
    for (int I = 0; I < Writers; ++I) {
        EXPECT_EQ(Failed[size_t(I)], QString());
        for (const int ID : IDs[size_t(I)])
            All.insert(ID);
        for (const int ID : GroupIDs[size_t(I)])
            AllGroups.insert(ID);
    }
    EXPECT_EQ(All.size(), Writers * Each);
    EXPECT_FALSE(All.contains(0));
    EXPECT_EQ(AllGroups.size(), Writers * 3);
    EXPECT_FALSE(AllGroups.contains(0));
    // Nothing was saved: the file holds Shop alone, and a writer started now gives an ID past every reserved one.
    const TListed Now(File);
    EXPECT_EQ(Now.ProjectsInGroups().join(u' ').toStdString(), "Shop@(Default)");
    TReservingWriter Later(File);
    EXPECT_GT(Later.List.Add()->ID, *std::max_element(All.cbegin(), All.cend()));
    for (auto& Writer : W) {
        ASSERT_TRUE(Writer->Save());
        for (int I = 0; I < Writer->List.Count(); ++I)
            EXPECT_EQ(Writer->List.GetItem(I)->ID == 0, Writer->List.GetItem(I)->ProjectName == "Shop");
    }
    EXPECT_EQ(TListed(File).List.Count(), 1);
}

// A group made in each of two writers under reserved GroupIDs: whoever saves first, each keeps its GroupID and its
// projects, in both writers and in the file, through a plain save after the other's.
TEST_F(ReservedIDs, AGroupMadeInEachOfTwoWritersKeepsItsIDAndItsProjects) {
    for (const bool AFirst : {true, false}) {
        SCOPED_TRACE(AFirst ? "A saves first" : "B saves first");
        QFile::remove(File);
        SetUp();
        TReservingWriter A(File), B(File);
        TProjectGroup* GA = A.Groups.Add();
        GA->GroupName = QStringLiteral("G-A");
        TProjectGroup* GB = B.Groups.Add();
        GB->GroupName = QStringLiteral("G-B");
        const int IDA = GA->GroupID, IDB = GB->GroupID;
        ASSERT_NE(IDA, IDB);
        for (TReservingWriter* W : {&A, &B}) {
            TProjectListItem* P = W->List.Add();
            P->ProjectName = W == &A ? QStringLiteral("PA") : QStringLiteral("PB");
            P->ProjectFilename = P->ProjectName + QStringLiteral(".wkf");
            P->ProjectGroupID = W == &A ? IDA : IDB;
            P->WriteSaved(true);
        }
        for (TReservingWriter* W : AFirst ? std::vector{&A, &B, &A, &B} : std::vector{&B, &A, &B, &A})
            ASSERT_TRUE(W->Save());
        const TListed Now(File);
        EXPECT_EQ(Now.ProjectsInGroups().join(u' ').toStdString(), "PA@G-A PB@G-B Shop@(Default)");
        EXPECT_FALSE(Now.AnIDShared());
        for (TReservingWriter* W : {&A, &B}) {
            EXPECT_EQ(W->Groups.GetItem(W->Groups.IDPosInList(IDA))->GroupName, "G-A");
            EXPECT_EQ(W->Groups.GetItem(W->Groups.IDPosInList(IDB))->GroupName, "G-B");
            EXPECT_EQ(W->List.FindByName(QStringLiteral("PA"))->ProjectGroupID, IDA);
            EXPECT_EQ(W->List.FindByName(QStringLiteral("PB"))->ProjectGroupID, IDB);
        }
    }
}

// One writer deletes the newest entry, another then adds one, a third, which still held it, edits another: the
// new entry never takes the deleted one's ID, and the edit brings the deleted entry back nowhere.
TEST_F(ReservedIDs, ADeleteThenAnAddElsewhereNeverReusesTheID) {
    TReservingWriter A(File), B(File), C(File);
    TProjectListItem* Gone = A.List.Add();
    Gone->ProjectName = QStringLiteral("Gone");
    Gone->ProjectFilename = QStringLiteral("Gone.wkf");
    Gone->WriteSaved(true);
    const int GoneID = Gone->ID;
    ASSERT_TRUE(A.Save());
    ASSERT_TRUE(B.Save());
    ASSERT_TRUE(C.Save());
    for (int I = 0; I < A.List.Count(); ++I)
        if (A.List.GetItem(I)->ID == GoneID) A.List.Delete(I);
    ASSERT_TRUE(A.Save());
    TProjectListItem* New = B.List.Add();
    New->ProjectName = QStringLiteral("New");
    New->ProjectFilename = QStringLiteral("New.wkf");
    New->WriteSaved(true);
    EXPECT_GT(New->ID, GoneID);
    ASSERT_TRUE(B.Save());
    C.List.FindByName(QStringLiteral("Shop"))->ProjectName = QStringLiteral("Shop2");
    ASSERT_TRUE(C.Save());
    const TListed Now(File);
    EXPECT_EQ(Now.ProjectsInGroups().join(u' ').toStdString(), "New@(Default) Shop2@(Default)");
    EXPECT_FALSE(Now.AnIDShared());
}

class ReservingProcesses : public ReservedIDs {
protected:
    std::unique_ptr<QProcess> StartWriter(const QString& Prefix, int Count, int PauseAfter = 0) const {
        auto P = std::make_unique<QProcess>();
        QStringList Args{QStringLiteral("add"), File, Prefix, QString::number(Count)};
        if (PauseAfter > 0) Args << QString::number(PauseAfter);
        P->start(QStringLiteral(ZELVO_LIST_WRITER), Args);
        EXPECT_TRUE(P->waitForStarted(10000));
        return P;
    }
    static QByteArray NextLine(QProcess& P) {
        while (!P.canReadLine())
            if (!P.waitForReadyRead(60000)) return {};
        return P.readLine().trimmed();
    }
};

// Writer processes started at one moment, each making a group and saving its projects into it one by one; one is
// killed in the middle of its run, while the others go on. The file holds every project each saved, once, under IDs
// of their own, each in its writer's group.
TEST_F(ReservingProcesses, EverySavedProjectStaysInItsGroupWhenAWriterIsKilled) {
    constexpr int Writers = 3, Each = 12;
    std::vector<std::unique_ptr<QProcess>> Running;
    for (int W = 0; W <= Writers; ++W) {
        // The last one stops after six and is killed.
        Running.push_back(StartWriter(QStringLiteral("W%1").arg(W), W == Writers ? 100 : Each, W == Writers ? 6 : 0));
        ASSERT_EQ(NextLine(*Running.back()), "ready");
    }
    for (auto& P : Running) {
        P->write("go\n");
        ASSERT_TRUE(P->waitForBytesWritten(10000));
    }
    QProcess& Killed = *Running.back();
    QStringList SavedByKilled;
    for (QByteArray Line = NextLine(Killed); Line != "paused"; Line = NextLine(Killed)) {
        ASSERT_TRUE(Line.startsWith("saved ")) << Line.toStdString();
        SavedByKilled << QString::fromUtf8(Line.mid(6)) + QStringLiteral("@G-W%1").arg(Writers);
    }
    EXPECT_EQ(SavedByKilled.size(), 6);
    ::kill(pid_t(Killed.processId()), SIGKILL);
    ASSERT_TRUE(Killed.waitForFinished(10000));
    for (int W = 0; W < Writers; ++W) {
        ASSERT_TRUE(Running[size_t(W)]->waitForFinished(120000));
        EXPECT_EQ(Running[size_t(W)]->exitCode(), 0) << Running[size_t(W)]->readAllStandardError().toStdString();
    }
    QStringList Expected{QStringLiteral("Shop@(Default)")};
    for (int W = 0; W < Writers; ++W)
        for (int I = 0; I < Each; ++I)
            Expected << QStringLiteral("W%1-%2@G-W%1").arg(W).arg(I);
    const TListed Now(File);
    QStringList InFile = Now.ProjectsInGroups();
    QStringList Missing;
    for (const QString& Name : Expected + SavedByKilled)
        if (!InFile.contains(Name)) Missing << Name;
    EXPECT_EQ(Missing.join(u' ').toStdString(), "");
    EXPECT_EQ(InFile.removeDuplicates(), 0);
    EXPECT_FALSE(Now.AnIDShared());
    EXPECT_EQ(Now.Groups.Count(), Writers + 2);
}

} // namespace
