#include "core/persist/base_xml.h"
#include "core/persist/pfxml.h"
#include "persist_fixtures.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <atomic>
#include <cerrno>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Set, every change of a file's mode is refused, as on a FAT stick or some network mounts.
std::atomic<bool> RefuseModes{false};

template <class F> F Real(const char* Name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, Name));
}

} // namespace

// This binary's own mode calls, taken before the C library's by every library in the process.
extern "C" int fchmod(int Fd, mode_t Mode) {
    if (RefuseModes) {
        errno = EPERM;
        return -1;
    }
    static const auto Next = Real<int (*)(int, mode_t)>("fchmod");
    return Next(Fd, Mode);
}

extern "C" int chmod(const char* Path, mode_t Mode) {
    if (RefuseModes) {
        errno = EPERM;
        return -1;
    }
    static const auto Next = Real<int (*)(const char*, mode_t)>("chmod");
    return Next(Path, Mode);
}

namespace {

class OwnerOnly : public testing::Test {
protected:
    void SetUp() override {
        RegisterPersistFixtures();
        ASSERT_TRUE(Dir.isValid());
        OwnerOnlyRefused() = [this](const QString& Text) { Told << Text; };
    }
    void TearDown() override {
        RefuseModes = false;
        OwnerOnlyRefused() = nullptr;
    }
    QString Path(const QString& Name) const { return Dir.filePath(Name); }
    QTemporaryDir Dir;
    QStringList Told;
};

} // namespace

// A folder that keeps no file modes still gets every file whole: the contents never depend on the mode. The user
// is told once for each such folder, naming it.
TEST_F(OwnerOnly, AFolderThatRefusesModesStillGetsItsFilesAndIsNamedOnce) {
    RefuseModes = true;
    auto Sample = MakeSampleHolder();
    for (const char* Name : {"first.xml", "second.xml"}) {
        SCOPED_TRACE(Name);
        ASSERT_TRUE(TPFXML().SaveObjectToFile(QStringLiteral("Project"), Path(Name), Sample.get()));
        TPxHolder Read;
        TPFXML Reader;
        ASSERT_TRUE(Reader.LoadObjectFromFile(QStringLiteral("Project"), Path(Name), &Read))
            << Reader.ErrorMsg().toStdString();
        EXPECT_EQ(Read.HolderName, Sample->HolderName);
    }
    TBaseXML Doc;
    Doc.IX().append_child("Settings").text().set("kept");
    EXPECT_NO_THROW(Doc.SaveToFile(Path("settings.xml")));
    EXPECT_TRUE(ReadAll(Path("settings.xml")).contains("<Settings>kept</Settings>"));
    ASSERT_EQ(Told.size(), 1) << Told.join('|').toStdString();
    EXPECT_TRUE(Told[0].contains(QDir::toNativeSeparators(Dir.path())) && Told[0].contains("owner-only"))
        << Told[0].toStdString();

    ASSERT_TRUE(QDir(Dir.path()).mkdir("stick"));
    QSaveFile Other(Path("stick/list.xml"));
    ASSERT_TRUE(OpenOwnerOnly(Other));
    EXPECT_EQ(Other.write("whole"), 5);
    EXPECT_TRUE(Other.commit()) << Other.errorString().toStdString();
    EXPECT_EQ(ReadAll(Path("stick/list.xml")), QByteArray("whole"));
    ASSERT_EQ(Told.size(), 2);
    EXPECT_TRUE(Told[1].contains(QDir::toNativeSeparators(Dir.filePath("stick"))));
}
