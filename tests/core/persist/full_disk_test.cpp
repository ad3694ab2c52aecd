#include "core/base/errors.h"
#include "core/persist/base_xml.h"
#include "core/persist/pfxml.h"
#include "persist_fixtures.h"
#include "platform/os/whole_file.h"
#include "tests/support/full_disk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

// One way the program writes a whole file, asked to write Size bytes or so; false with the reason in Error.
struct TSaverCase {
    const char* Name;
    int Size; // below Qt's write buffer, the bytes reach the disk only at the end; above, at the write
    bool NamesFile;
    std::function<bool(const QString& File, int Size, QString& Error)> Save;
};

void PrintTo(const TSaverCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

bool SaveDocument(const QString& File, int Size, QString& Error) {
    TBaseXML Doc;
    Doc.IX().append_child("ProjectManager").text().set(std::string(size_t(Size), 'x').c_str());
    try {
        Doc.SaveToFile(File);
        return true;
    } catch (const EZelvoError& E) {
        Error = E.Message();
        return false;
    }
}

bool SaveObject(const QString& File, int Size, QString& Error) {
    auto Sample = MakeSampleHolder();
    Sample->HolderName = QString(Size, u'y');
    TPFXML Writer;
    const bool Ok = Writer.SaveObjectToFile(QStringLiteral("Project"), File, Sample.get());
    Error = Writer.ErrorMsg();
    return Ok;
}

bool SaveBytes(const QString& File, int Size, QString& Error) {
    return WriteWholeFile(File, QByteArray(Size, 'z'), Error);
}

const TSaverCase kSavers[] = {
    {"DocumentSmall", 500, true, SaveDocument}, {"DocumentLarge", 100000, true, SaveDocument},
    {"ObjectSmall", 500, true, SaveObject},     {"ObjectLarge", 100000, true, SaveObject},
    {"BytesSmall", 500, false, SaveBytes},      {"BytesLarge", 100000, false, SaveBytes},
};

class FullDisk : public testing::TestWithParam<TSaverCase> {};

} // namespace

// A save on a disk with no room left, or room for a part of the file, fails and says why; the file it would have
// replaced stays byte for byte, and no half-written copy is left beside it. Once there is room, the same save
// replaces it whole.
TEST_P(FullDisk, ASaveThatFindsNoRoomKeepsTheOldFileAndSaysWhy) {
    const TSaverCase& Case = GetParam();
    TFullDisk Disk;
    ASSERT_TRUE(Disk.IsValid());
    const QString File = Disk / "SZSS_ProjectList.xml";
    const QByteArray Old = "<ProjectManager>the list as it was</ProjectManager>\n";
    WriteAll(File, Old);

    for (const qint64 Room : {qint64(0), qint64(8192)}) {
        // A small file fits in the room a large one finds too small.
        if (Room > 0 && Case.Size < 2 * Room) continue;
        SCOPED_TRACE(Room);
        Disk.Fill(Room);
        QString Error;
        const bool Saved = Case.Save(File, Case.Size, Error);
        Disk.Free();
        EXPECT_FALSE(Saved);
        EXPECT_TRUE(Error.contains(File) || !Case.NamesFile) << Error.toStdString();
        EXPECT_TRUE(Error.contains(Disk.NoRoomText())) << Error.toStdString();
        EXPECT_EQ(ReadAll(File), Old);
        EXPECT_EQ(QDir(Disk.Path()).entryList(QDir::Files | QDir::Hidden), QStringList{"SZSS_ProjectList.xml"});
    }

    QString Error;
    ASSERT_TRUE(Case.Save(File, Case.Size, Error)) << Error.toStdString();
    EXPECT_GE(ReadAll(File).size(), Case.Size);
}

INSTANTIATE_TEST_SUITE_P(Savers, FullDisk, testing::ValuesIn(kSavers),
                         [](const testing::TestParamInfo<TSaverCase>& Info) { return Info.param.Name; });

namespace {

unsigned ModeOf(const QString& Name) {
    struct stat St {};
    return ::stat(QFile::encodeName(Name).constData(), &St) == 0 ? St.st_mode & 0777 : 0;
}

// Two runs that choose a free name at the same instant each get one of their own, and a failure names its reason.
TEST(WholeFile, TwoWritersChoosingAFreeNameAtOnceNeverShareOne) {
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    const auto NameFor = [&](int N) {
        return Dir.filePath(N == 1 ? QStringLiteral("db.sql") : QStringLiteral("db_%1.sql").arg(N));
    };
    constexpr int Writers = 8;
    std::vector<QString> Names(Writers);
    {
        std::vector<std::thread> Threads;
        for (int I = 0; I < Writers; ++I)
            Threads.emplace_back([&, I] {
                QString Error;
                Names[size_t(I)] = CreateFreeFile(NameFor, Error, I % 2 == 0);
            });
        for (std::thread& T : Threads)
            T.join();
    }
    QStringList Distinct;
    for (const QString& N : Names) {
        EXPECT_FALSE(N.isEmpty());
        EXPECT_FALSE(Distinct.contains(N)) << N.toStdString();
        Distinct << N;
    }
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files).size(), Writers);
    QString Error;
    EXPECT_EQ(CreateNewFile(NameFor(1), Error), TNewFile::Exists);
    EXPECT_EQ(CreateNewFile(Dir.filePath(QStringLiteral("none/db.sql")), Error), TNewFile::Failed);
    EXPECT_EQ(Error, QStringLiteral("No such file or directory"));
    EXPECT_EQ(CreateFreeFile([&](int) { return Dir.filePath(QStringLiteral("none/db.sql")); }, Error), QString());
}

TEST(WholeFile, OwnerOnlyFilesAreTheirOwnersAloneWhateverTheFileTheyReplace) {
    QTemporaryDir Dir;
    const QString Name = Dir.filePath(QStringLiteral("run.log"));
    QString Error;
    ASSERT_EQ(CreateNewFile(Name, Error, true), TNewFile::Created);
    EXPECT_EQ(ModeOf(Name), 0600u);
    ASSERT_EQ(::chmod(QFile::encodeName(Name).constData(), 0644), 0);
    ASSERT_TRUE(WriteWholeFile(Name, "log", Error, true)) << Error.toStdString();
    EXPECT_EQ(ModeOf(Name), 0600u);
}

} // namespace
