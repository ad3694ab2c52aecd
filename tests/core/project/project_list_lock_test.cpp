#include "core/project/project_factory.h"
#include "core/project/project_list.h"
#include "core/settings/settings_registration.h"
#include "tests/core/project/list_file_start.h"
#include "tests/support/qstring_printer.h"

#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>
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
    std::unique_ptr<QProcess> StartWriter(const QStringList& Args) const {
        auto P = std::make_unique<QProcess>();
        P->start(QStringLiteral(ZELVO_LIST_WRITER), Args);
        EXPECT_TRUE(P->waitForStarted(10000));
        return P;
    }
    static bool SaysReady(QProcess& P) {
        while (!P.canReadLine())
            if (!P.waitForReadyRead(30000)) return false;
        return P.readLine().trimmed() == "ready";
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
            StartWriter({QStringLiteral("add"), File, QStringLiteral("W%1").arg(W), QString::number(Each)}));
        ASSERT_TRUE(SaysReady(*Running.back()));
    }
    for (auto& P : Running) {
        P->write("go\n");
        ASSERT_TRUE(P->waitForBytesWritten(10000));
    }
    for (auto& P : Running) {
        ASSERT_TRUE(P->waitForFinished(120000));
        EXPECT_EQ(P->exitCode(), 0) << P->readAllStandardError().toStdString();
    }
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
    const auto Holder = StartWriter({QStringLiteral("hold"), File, QStringLiteral("500")});
    ASSERT_TRUE(SaysReady(*Holder));
    Xml.LockWait = std::chrono::seconds(60);
    ASSERT_TRUE(Xml.Save(&List, nullptr, nullptr)) << Xml.SaveError().toStdString();
    EXPECT_TRUE(Xml.SaveError().isEmpty());
    EXPECT_EQ(Listed(), (QStringList{QStringLiteral("Sales"), QStringLiteral("Shop"), QStringLiteral("Stock")}));
}

// A lock left by a writer that was killed is taken over, not waited on: the wait here is far shorter than the age
// at which a lock counts as stale.
TEST_F(ListFileLock, ALockLeftByAKilledWriterIsTakenOver) {
    const auto Holder = StartWriter({QStringLiteral("hold"), File, QStringLiteral("0")});
    ASSERT_TRUE(SaysReady(*Holder));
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
