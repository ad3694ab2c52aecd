#include "core/project/closing_flags.h"
#include "core/project/list_lock.h"
#include "core/project/message_bus.h"
#include "core/project/project_factory.h"
#include "core/project/project_list.h"
#include "core/settings/settings_registration.h"
#include "tests/core/project/list_file_start.h"
#include "tests/core/project/list_writers.h"
#include "tests/support/qstring_printer.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSet>
#include <QSysInfo>
#include <QTemporaryDir>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

namespace {

class ListFileLock : public testing::Test {
protected:
    static void SetUpTestSuite() { RegisterListFileClasses(); }
    void SetUp() override { WriteStartList(File, false); }
    // The names of the file's entries, and whether two of them share an ID.
    QStringList Listed(bool* SharedID = nullptr) const {
        TXMLProjectList Xml;
        Xml.WriteFilename(File);
        TProjectList List;
        EXPECT_TRUE(Xml.LoadList(&List));
        QStringList Names;
        QSet<int> IDs;
        for (int I = 0; I < List.Count(); ++I) {
            Names << List.GetItem(I)->ProjectName;
            if (SharedID && IDs.contains(List.GetItem(I)->ID)) *SharedID = true;
            IDs.insert(List.GetItem(I)->ID);
        }
        Names.sort();
        return Names;
    }
    QTemporaryDir Dir;
    const QString File = Dir.filePath(QStringLiteral("SZSS_ProjectList.xml"));
};

TProjectListItem* AddProject(TProjectList& List, const QString& Name) {
    TProjectListItem* Item = List.Add();
    Item->ProjectName = Name;
    Item->ProjectFilename = Name + QStringLiteral(".wkf");
    Item->WriteSaved(true);
    return Item;
}

// Six writers, each adding thirty projects one save at a time, all started at one moment: every project of every
// one is in the file, each under an ID of its own.
TEST_F(ListFileLock, WritersSavingAtOnceKeepEveryProjectOfEach) {
    constexpr int Writers = 6, Each = 30;
    std::vector<std::unique_ptr<QProcess>> Running;
    for (int W = 0; W < Writers; ++W) {
        Running.push_back(
            StartListWriter({QStringLiteral("add"), File, QStringLiteral("W%1").arg(W), QString::number(Each)}));
        ASSERT_TRUE(Running.back());
    }
    EXPECT_EQ(ReleaseTogether(Running), QString());
    QStringList Expected{QStringLiteral("Shop")};
    for (int W = 0; W < Writers; ++W)
        for (int I = 0; I < Each; ++I)
            Expected << QStringLiteral("W%1-%2").arg(W).arg(I);
    Expected.sort();
    bool SharedID = false;
    const QStringList InFile = Listed(&SharedID);
    QStringList Missing;
    for (const QString& Name : Expected)
        if (!InFile.contains(Name)) Missing << Name;
    EXPECT_EQ(Missing.size(), 0) << Missing.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(InFile.size(), Expected.size());
    EXPECT_FALSE(SharedID);
}

// While a live writer holds the lock past the wait, a save writes nothing, says why, and keeps the list, which the
// save after the lock went writes whole; a writer that holds it a while is waited for.
TEST_F(ListFileLock, ASaveWaitsForALiveWritersLockAndKeepsItsChangesWhenItCannot) {
    TXMLProjectList Xml;
    Xml.WriteFilename(File);
    TProjectList List;
    ASSERT_TRUE(Xml.LoadList(&List));
    AddProject(List, QStringLiteral("Sales"));
    {
        QLockFile Held(File + QStringLiteral(".lock"));
        ASSERT_TRUE(Held.tryLock(0));
        Xml.LockWait = std::chrono::milliseconds(300);
        EXPECT_FALSE(Xml.Save(&List, nullptr, nullptr));
        EXPECT_TRUE(Xml.SaveError().contains(QStringLiteral("is being written by another program")))
            << Xml.SaveError().toStdString();
        EXPECT_EQ(Listed(), QStringList{QStringLiteral("Shop")});
    }
    AddProject(List, QStringLiteral("Stock"));
    const auto Holder = StartListWriter({QStringLiteral("hold"), File, QStringLiteral("500")});
    ASSERT_TRUE(Holder);
    Xml.LockWait = std::chrono::seconds(60);
    ASSERT_TRUE(Xml.Save(&List, nullptr, nullptr)) << Xml.SaveError().toStdString();
    EXPECT_TRUE(Xml.SaveError().isEmpty());
    EXPECT_EQ(Listed(), (QStringList{QStringLiteral("Sales"), QStringLiteral("Shop"), QStringLiteral("Stock")}));
}

// A lock left by a writer that was killed is taken over, not waited on: the wait here is far shorter than the age
// at which a lock counts as stale.
TEST_F(ListFileLock, ALockLeftByAKilledWriterIsTakenOver) {
    const auto Holder = StartListWriter({QStringLiteral("hold"), File, QStringLiteral("0")});
    ASSERT_TRUE(Holder);
    ::kill(pid_t(Holder->processId()), SIGKILL);
    ASSERT_TRUE(Holder->waitForFinished(10000));
    ASSERT_TRUE(QFile::exists(File + QStringLiteral(".lock")));
    TXMLProjectList Xml;
    Xml.WriteFilename(File);
    Xml.LockWait = std::chrono::seconds(20);
    TProjectList List;
    ASSERT_TRUE(Xml.LoadList(&List));
    AddProject(List, QStringLiteral("Sales"));
    ASSERT_TRUE(Xml.Save(&List, nullptr, nullptr)) << Xml.SaveError().toStdString();
    EXPECT_EQ(Listed(), (QStringList{QStringLiteral("Sales"), QStringLiteral("Shop")}));
    EXPECT_FALSE(QFile::exists(File + QStringLiteral(".lock")));
}

} // namespace

namespace {

// A process that was here and is gone.
qint64 GonePid() {
    QProcess P;
    P.start(QStringLiteral("/bin/true"), {});
    if (!P.waitForStarted(10000)) return 0;
    const qint64 Pid = P.processId();
    P.waitForFinished(10000);
    return Pid;
}

QByteArray LockText(qint64 Pid, const QString& Host) {
    return QStringLiteral("%1\nSQLQRV_SM\n%2\n").arg(Pid).arg(Host).toUtf8();
}

// Writes a lock file as a writer left it, made Age seconds ago.
void Plant(const QString& Name, const QByteArray& Text, int Age) {
    QFile F(Name);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(Text);
    ASSERT_TRUE(F.setFileTime(QDateTime::currentDateTime().addSecs(-Age), QFileDevice::FileModificationTime));
}

// What a kill at some moment of a takeover leaves: the lock, and Qt's helper beside it when not null.
struct TLeftOver {
    const char* Name;
    const char* Lock;   // "gone": names a process gone from this host; "": names nobody
    const char* Helper; // the same, or null for none
    int Age;            // seconds since they were made
    int WaitMs;         // the save's wait: 0 for a window's, which tries once
    int HelperLaterMs;  // how long after the lock the helper was made, as a takeover makes it
};

void PrintTo(const TLeftOver& C, std::ostream* Os) {
    *Os << C.Name;
}

QByteArray Text(const char* Kind, qint64 Gone) {
    return QByteArray(Kind) == "gone" ? LockText(Gone, QSysInfo::machineHostName()) : QByteArray();
}

class LeftLock : public ListFileLock, public testing::WithParamInterface<TLeftOver> {};

} // namespace

// Whatever a killed writer left of the lock and its helper, a save takes it over within a wait far shorter than Qt's
// stale times (30 s for the helper, 2 min for the lock), a window's save that tries once included: the list is
// written and nothing of the lock stays.
TEST_P(LeftLock, IsTakenOverAtOnce) {
    const TLeftOver& C = GetParam();
    const qint64 Gone = GonePid();
    ASSERT_GT(Gone, 0);
    const QString Lock = File + QStringLiteral(".lock"), Helper = Lock + QStringLiteral(".rmlock");
    Plant(Lock, Text(C.Lock, Gone), C.Age);
    std::this_thread::sleep_for(std::chrono::milliseconds(C.HelperLaterMs));
    if (C.Helper) Plant(Helper, Text(C.Helper, Gone), C.Age);
    TXMLProjectList Xml;
    Xml.WriteFilename(File);
    Xml.LockWait = std::chrono::milliseconds(C.WaitMs);
    TProjectList List;
    ASSERT_TRUE(Xml.LoadList(&List));
    AddProject(List, QStringLiteral("Sales"));
    ASSERT_TRUE(Xml.Save(&List, nullptr, nullptr)) << Xml.SaveError().toStdString();
    EXPECT_EQ(Listed(), (QStringList{QStringLiteral("Sales"), QStringLiteral("Shop")}));
    EXPECT_FALSE(QFile::exists(Lock));
    EXPECT_FALSE(QFile::exists(Helper));
}

const TLeftOver CLeftOvers[] = {
    {"GoneHolderAndAnEmptyHelper", "gone", "", 5, 3000, 0},
    {"GoneHolderAndAnEmptyHelperAtAWindowsOneTry", "gone", "", 5, 0, 0},
    {"GoneHolderAndAHelperOfAGoneHolder", "gone", "gone", 5, 3000, 0},
    {"AnEmptyLock", "", nullptr, 5, 0, 0},
    {"AnEmptyLockAndHelperJustLeft", "", "", 0, 3000, 0},
    {"AnEmptyLockAndAHelperMadeJustAfterIt", "", "", 0, 3000, 200},
    {"AGoneHoldersLockAndAHelperJustLeft", "gone", "", 0, 3000, 0},
};
INSTANTIATE_TEST_SUITE_P(ListFileLock, LeftLock, testing::ValuesIn(CLeftOvers),
                         [](const testing::TestParamInfo<TLeftOver>& I) { return std::string(I.param.Name); });

// What may still be a live writer's is never removed: a lock held here, one of another host, one just made that
// names nobody yet, one naming a live process.
TEST_F(ListFileLock, ALockThatMayBeLiveIsNeverRemoved) {
    const QString Name = Dir.filePath(QStringLiteral("x.lock"));
    {
        QLockFile Held(Name);
        ASSERT_TRUE(Held.tryLock(0));
        EXPECT_FALSE(RemoveLockOfGoneHolder(Name));
        EXPECT_TRUE(QFile::exists(Name));
    }
    const qint64 Gone = GonePid();
    struct TCase {
        const char* What;
        QByteArray Text;
        int Age;
    };
    const TCase Cases[] = {
        {"another host's", LockText(Gone, QStringLiteral("elsewhere.example")), 60},
        {"just made", QByteArray(), 0},
        {"a live process's", LockText(QCoreApplication::applicationPid(), QSysInfo::machineHostName()), 60}};
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.What);
        Plant(Name, C.Text, C.Age);
        EXPECT_FALSE(RemoveLockOfGoneHolder(Name));
        EXPECT_TRUE(QFile::exists(Name));
        QFile::remove(Name);
    }
}

// A save during a quiet run's close waits for a live writer's lock until the close's own bound, not only its own
// wait: a lock let go before that bound is taken; one held past it fails the save, which says that what it did not
// write is lost (nothing saves after the close).
TEST_F(ListFileLock, ASaveDuringAQuietCloseWaitsUntilTheClosesBound) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto SaveWhileHeld = [this](int ReleaseAfterMs) {
        SetProgramClosing(true);
        auto Held = std::make_unique<QLockFile>(File + QStringLiteral(".lock"));
        if (!Held->tryLock(0)) std::_Exit(2);
        std::thread Release([&] {
            if (ReleaseAfterMs < 0) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(ReleaseAfterMs));
            Held->unlock();
        });
        EndAfterQuietGrace(std::chrono::milliseconds(1500), 0);
        TXMLProjectList Xml;
        Xml.WriteFilename(File);
        Xml.LockWait = std::chrono::milliseconds(100);
        TProjectList List;
        if (!Xml.LoadList(&List)) std::_Exit(2);
        AddProject(List, QStringLiteral("Sales"));
        QElapsedTimer Clock;
        Clock.start();
        const bool Saved = Xml.Save(&List, nullptr, nullptr);
        Release.join();
        std::fprintf(stderr, "%s\n", qPrintable(Xml.SaveError()));
        if (Clock.elapsed() < 700) std::_Exit(4);
        std::_Exit(Saved ? 7 : 8);
    };
    EXPECT_EXIT(SaveWhileHeld(800), testing::ExitedWithCode(7), "");
    EXPECT_EXIT(SaveWhileHeld(-1), testing::ExitedWithCode(8),
                "is being written by another program .* nothing was written, and the changes are lost");
}
