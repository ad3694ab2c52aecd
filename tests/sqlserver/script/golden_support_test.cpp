/*
 * Tests CompareWithGolden itself, where an empty result means a match and other text is the
 * failure message. The helper is steered by environment variables, which belong to the whole
 * process, so the fixture saves them, points the helper at a temporary folder and puts them back
 * afterwards.
 */
#include "tests/support/golden.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

namespace {

// Points the golden helper at a scratch data folder and sets or clears the two variables it reads.
class GoldenSupport : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        // Saving must come before the changes below. An unset variable leaves its slot empty,
        // which lets TearDown tell unset from set to an empty value.
        for (int I = 0; I < 3; ++I)
            if (qEnvironmentVariableIsSet(Names[I])) Saved[I] = qgetenv(Names[I]);
        qputenv("ZELVO_TEST_DATA", Dir.path().toUtf8());
        qunsetenv("ZELVO_UPDATE_GOLDEN");
        qunsetenv("CI");
        QDir(Dir.path()).mkpath(QStringLiteral("sqlserver"));
    }
    void TearDown() override {
        for (int I = 0; I < 3; ++I)
            if (Saved[I])
                qputenv(Names[I], *Saved[I]);
            else
                qunsetenv(Names[I]);
    }
    // A missing file reads as empty, which is how UpdateRefusedUnderCI sees that nothing was
    // written.
    QByteArray Golden() const {
        QFile F(Dir.path() + QStringLiteral("/sqlserver/a.sql"));
        return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
    }
    QTemporaryDir Dir;
    static constexpr const char* Names[] = {"ZELVO_TEST_DATA", "ZELVO_UPDATE_GOLDEN", "CI"};
    std::optional<QByteArray> Saved[3];
};

} // namespace

TEST_F(GoldenSupport, UpdateRewritesAndStillFails) {
    qputenv("ZELVO_UPDATE_GOLDEN", "1");
    // The rewrite returns a message even though the file now matches, so a run in update mode
    // cannot pass; the same call without the variable then gives an empty result.
    EXPECT_TRUE(CompareWithGolden(QStringLiteral("sqlserver"), QStringLiteral("a.sql"), QStringLiteral("GO\r\n"))
                    .startsWith(QStringLiteral("golden rewritten, review the diff")));
    EXPECT_EQ(Golden(), QByteArray("GO\r\n"));
    qunsetenv("ZELVO_UPDATE_GOLDEN");
    EXPECT_EQ(CompareWithGolden(QStringLiteral("sqlserver"), QStringLiteral("a.sql"), QStringLiteral("GO\r\n")),
              QString());
}

TEST_F(GoldenSupport, UpdateRefusedUnderCI) {
    qputenv("ZELVO_UPDATE_GOLDEN", "1");
    qputenv("CI", "true");
    EXPECT_TRUE(CompareWithGolden(QStringLiteral("sqlserver"), QStringLiteral("a.sql"), QStringLiteral("GO\r\n"))
                    .startsWith(QStringLiteral("golden update refused under CI")));
    EXPECT_TRUE(Golden().isEmpty());
}

TEST_F(GoldenSupport, LineEndsMustMatchExactly) {
    qputenv("ZELVO_UPDATE_GOLDEN", "1");
    // This call just creates the golden file, so its message is ignored.
    CompareWithGolden(QStringLiteral("sqlserver"), QStringLiteral("a.sql"), QStringLiteral("SELECT 1\r\nGO\r\n"));
    qunsetenv("ZELVO_UPDATE_GOLDEN");
    EXPECT_EQ(CompareWithGolden(QStringLiteral("sqlserver"), QStringLiteral("a.sql"), QStringLiteral("SELECT 1\nGO\n")),
              QStringLiteral("a.sql line 1: expected [SELECT 1\\r] got [SELECT 1]"));
    EXPECT_TRUE(CompareWithGolden(QStringLiteral("sqlserver"), QStringLiteral("none.sql"), QString())
                    .startsWith(QStringLiteral("no golden file")));
}
