#include "core/project/list_lock.h"
#include "core/project/project_factory.h"
#include "core/project/project_history.h"
#include "core/project/project_list.h"
#include "core/settings/project_groups.h"
#include "core/settings/settings_registration.h"
#include "core/settings/system_settings.h"
#include "tests/core/project/list_writers.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class RunHistory : public testing::Test {
protected:
    static void SetUpTestSuite() {
        RegisterSettingsClasses();
        RegisterProjectClasses();
        RegisterProjectListClasses();
    }
    void SetUp() override { Settings.WriteProjectFolder(Dir.path()); }
    // The file's entries as "PID:name:runs", by PID.
    QStringList OnDisk() const {
        THistoryList Read;
        EXPECT_TRUE(Settings.LoadProjectHistory(&Read));
        return Entries(Read);
    }
    static QStringList Entries(const THistoryList& List) {
        QStringList Out;
        for (int I = 0; I < List.Count(); ++I) {
            const THistoryItem* H = List.GetItem(I);
            Out << QStringLiteral("%1:%2:%3")
                       .arg(H->PID, 4, 10, QLatin1Char('0'))
                       .arg(H->HistoryName)
                       .arg(H->Frequency);
        }
        Out.sort();
        return Out;
    }
    static THistoryItem* Ran(THistoryList& List, int PID, double When) {
        THistoryItem* H = List.FindByID(PID);
        if (!H) {
            H = List.Add();
            H->PID = PID;
            H->HistoryName = QStringLiteral("P%1").arg(PID);
        }
        ++H->Frequency;
        H->LastUsed = When;
        return H;
    }
    bool Save(TXMLProjectHistory& Xml, THistoryList& History, QString* Error = nullptr) const {
        return Xml.Save(Settings, &History, ListFile, Error);
    }
    QTemporaryDir Dir;
    const QString ListFile = Dir.filePath(QStringLiteral("SZSS_ProjectList.xml"));
    TSystemSettings Settings;
};

// Each side's runs since the file was read are kept: a project run on both sides counts both runs and shows the
// later use; one removed here goes unless it ran there since, one run only there is taken.
TEST_F(RunHistory, TheMergeKeepsWhatEachSideRanSince) {
    THistoryList Base;
    Ran(Base, 1, 100);
    Ran(Base, 2, 100);
    Ran(Base, 3, 100);
    THistoryList Mine, Disk;
    Mine.Assign(&Base);
    Disk.Assign(&Base);
    Ran(Mine, 1, 110);
    Ran(Disk, 1, 120);
    Ran(Disk, 1, 121);
    Mine.Delete(Mine.Count() - 1); // 3 removed here, unchanged there: it goes
    Disk.Delete(1);                // 2 removed there, unchanged here: it goes
    Ran(Mine, 4, 130);
    Ran(Disk, 5, 140);
    MergeHistoryLists(Base, Mine, Disk);
    EXPECT_EQ(Entries(Mine), (QStringList{"0001:P1:4", "0004:P4:1", "0005:P5:1"}));
    EXPECT_EQ(Mine.FindByID(1)->LastUsed, 121);

    // Removed here but run there since: it stays, with that run.
    THistoryList Mine2, Disk2;
    Disk2.Assign(&Base);
    Ran(Disk2, 2, 150);
    MergeHistoryLists(Base, Mine2, Disk2);
    EXPECT_EQ(Entries(Mine2), (QStringList{"0002:P2:2"}));
}

// Another writer saved between this one's read and its save, and one held the lock as a writer stopped during its
// save does: nothing of either is lost, and the save that could not wait says so.
TEST_F(RunHistory, ASaveBetweenAndAWriterHeldDuringItsSaveLoseNoEntry) {
    TXMLProjectHistory A, B;
    THistoryList HA, HB;
    A.Load(Settings, &HA);
    B.Load(Settings, &HB);
    Ran(HB, 1, 100);
    ASSERT_TRUE(Save(B, HB));
    Ran(HA, 2, 101);
    ASSERT_TRUE(Save(A, HA));
    EXPECT_EQ(OnDisk(), (QStringList{"0001:P1:1", "0002:P2:1"}));

    Ran(HB, 3, 102);
    {
        TListFileLock Held(ListFile);
        ASSERT_TRUE(Held.Take(std::chrono::milliseconds(0)));
        B.LockWait = std::chrono::milliseconds(200);
        QString Error;
        EXPECT_FALSE(Save(B, HB, &Error));
        EXPECT_TRUE(Error.startsWith("The run history " + Settings.ProjectHistoryFile() + " is being written by"))
            << Error.toStdString();
        EXPECT_TRUE(Error.contains("the changes are kept for the next save")) << Error.toStdString();
    }
    Ran(HA, 1, 103);
    ASSERT_TRUE(Save(A, HA));
    ASSERT_TRUE(Save(B, HB));
    EXPECT_EQ(OnDisk(), (QStringList{"0001:P1:2", "0002:P2:1", "0003:P3:1"}));
}

// Quiet runs ending together, each writing its history entries one save at a time, all released at one moment:
// the file holds every entry of every one.
TEST_F(RunHistory, WritersSavingAtOnceKeepEveryEntry) {
    constexpr int Writers = 4, Each = 15;
    std::vector<std::unique_ptr<QProcess>> Running;
    for (int W = 0; W < Writers; ++W) {
        Running.push_back(
            StartListWriter({QStringLiteral("history"), Dir.path(), QString::number(W * 100), QString::number(Each)}));
        ASSERT_TRUE(Running.back());
    }
    EXPECT_EQ(ReleaseTogether(Running), QString());
    QStringList Expected;
    for (int W = 0; W < Writers; ++W)
        for (int I = 0; I < Each; ++I)
            Expected << QStringLiteral("%1:P%2:1").arg(W * 100 + I, 4, 10, QLatin1Char('0')).arg(W * 100 + I);
    Expected.sort();
    EXPECT_EQ(OnDisk(), Expected);
}

} // namespace
