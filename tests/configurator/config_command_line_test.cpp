/*
 * Starts the built configurator as a child process with command-line switches and judges it from
 * outside: by exit code, printed lines, and the files and settings it leaves. Each test first
 * makes a TTempHome, and both the child and the test's own TSettingsStore are expected to work
 * below it, so the home must exist before a default file name is asked for. RunConfig turns a run
 * into a TRun, which is compared with the text from InstallLines. The first test also starts the
 * installed program and uses TOpenWatch to see it open the settings file.
 */
#include "configurator_test_support.h"
#include "platform/os/settings_store.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

// ExitCode and Lines mean something when Finished is true; otherwise they keep -1 and the empty
// list, so the tests look at Finished first.
struct TRun {
    int ExitCode = -1;
    bool Finished = false;
    QStringList Lines;
};

// The built configurator with the test's home; a run that does not end by itself is the wizard showing.
TRun RunConfig(const TTempHome& Home, const QStringList& Args, int TimeoutMs = 60000) {
    const TProgramRun Run = RunProgramProcess(
        ProgramStart(QStringLiteral(ZELVO_CONFIG_EXE), Args, Home.Environment(), Home.Path(), TimeoutMs));
    TRun R;
    R.Finished = Run.Started && Run.Finished;
    if (!R.Finished) return R;
    R.ExitCode = Run.ExitCode;
    // Dropping empty parts removes the piece after the final newline: "a\nb\n" gives two lines,
    // not three. Blank lines in the output vanish too, so comparisons do not see them.
    R.Lines = Run.Out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return R;
}

std::string Joined(const QStringList& Lines) {
    return Lines.join(QLatin1Char('\n')).toStdString();
}

// The list is compared as a whole, so the order counts as well as the text. App ends in a slash,
// which puts the dots right behind it: "Checking App folder <home>/.local/share/SQL Zelvo V6/...".
QStringList InstallLines(const TTempHome& Home) {
    const QString App = Home / QStringLiteral(".local/share/SQL Zelvo V6/");
    return {QStringLiteral("Starting SQL QRV install..."),
            QStringLiteral("Checking App folder %1...").arg(App),
            QStringLiteral("Extracting App to %1").arg(App),
            QStringLiteral("Checking other folders..."),
            QStringLiteral("Saving settings..."),
            QStringLiteral("Process done!"),
            QStringLiteral("SQL QRV installed")};
}

// Whether some process opens FileName within TimeoutMs.
class TOpenWatch {
public:
    // The file must exist already, and the watch must be set before the program starts, because
    // inotify reports nothing that happened earlier.
    explicit TOpenWatch(const QString& FileName) {
        Fd = inotify_init1(IN_NONBLOCK);
        if (Fd >= 0) Wd = inotify_add_watch(Fd, QFile::encodeName(FileName).constData(), IN_OPEN);
    }
    // Closing the inotify descriptor also drops its watch, so Wd needs no removal of its own.
    ~TOpenWatch() {
        if (Fd >= 0) close(Fd);
    }
    bool Valid() const { return Fd >= 0 && Wd >= 0; }
    // A timeout gives 0 from poll and an error gives -1; both count as not opened. Reading takes
    // the waiting events out of the queue, and IN_NONBLOCK keeps that read from hanging.
    bool Opened(int TimeoutMs) {
        pollfd P{Fd, POLLIN, 0};
        if (poll(&P, 1, TimeoutMs) <= 0) return false;
        char Buffer[4096];
        return read(Fd, Buffer, sizeof Buffer) > 0;
    }

private:
    int Fd = -1;
    int Wd = -1;
};

} // namespace

TEST(ConfigCommandLine, SilentInstallWritesItsLinesAndTheProgramReadsItsSettings) {
    TTempHome Home;
    const TRun R = RunConfig(Home, {QStringLiteral("/S")});
    ASSERT_TRUE(R.Finished) << "no wizard";
    EXPECT_EQ(R.ExitCode, 0) << Joined(R.Lines);
    EXPECT_EQ(R.Lines, InstallLines(Home)) << Joined(R.Lines);

    const QString Program = Home / QStringLiteral(".local/share/SQL Zelvo V6/SQLQRV_SM");
    ASSERT_TRUE(QFileInfo(Program).isExecutable());
    EXPECT_TRUE(QFileInfo::exists(Home / QStringLiteral(".local/share/applications/SQL QRV SSMY.desktop")));
    const QString Settings = Home / QStringLiteral("Documents/SQL QRVSM/SystemSettings.xml");
    ASSERT_TRUE(QFileInfo::exists(Settings));
    EXPECT_TRUE(QFileInfo(Home / QStringLiteral(".local/share/SQL QRVSM/Temp")).isDir());
    EXPECT_TRUE(QFileInfo(Home / QStringLiteral("Documents/SQL QRVSM/Reports")).isDir());
    EXPECT_TRUE(QFileInfo(Home / QStringLiteral("Documents/SQL QRVSM/Script")).isDir());
    TSettingsStore Store;
    EXPECT_EQ(Store.ReadString(kProgramKey, kProjectFolderValue), Home / QStringLiteral("Documents/SQL QRVSM/"));
    // Only their owner reads the machine settings.
    EXPECT_EQ(QFile::permissions(Store.FileName()),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);

    // The installed program finds its settings where the configurator put them, and keeps running.
    TOpenWatch Watch(Settings);
    ASSERT_TRUE(Watch.Valid());
    TRunningProgram Main(ProgramStart(Program, {}, Home.Environment(), Home.Path()));
    ASSERT_TRUE(Main.Running());
    EXPECT_TRUE(Watch.Opened(20000)) << "SystemSettings.xml was not read";
    // Reading the settings is not enough: the program must also stay up for two more seconds, so a
    // crash just after loading fails here.
    EXPECT_FALSE(Main.EndsWithin(2000)) << Main.Err().toStdString();
    EXPECT_TRUE(Main.Running());
}

TEST(ConfigCommandLine, InstallThenUninstallInTheirOrder) {
    TTempHome Home;
    const QString Program = Home / QStringLiteral(".local/share/SQL Zelvo V6/SQLQRV_SM");
    const QString Entry = Home / QStringLiteral(".local/share/applications/SQL QRV SSMY.desktop");
    // Both switches go into one run, in mixed case: the install comes first, then the removal,
    // which adds an eighth line to the seven of InstallLines.
    TRun R = RunConfig(Home, {QStringLiteral("/s"), QStringLiteral("/U")});
    ASSERT_TRUE(R.Finished);
    EXPECT_EQ(R.ExitCode, 0) << Joined(R.Lines);
    EXPECT_EQ(R.Lines, InstallLines(Home) << QStringLiteral("SQL QRV has been uninstalled")) << Joined(R.Lines);
    EXPECT_FALSE(QFileInfo::exists(Program));
    EXPECT_FALSE(QFileInfo::exists(Entry));
    // The user's data stays.
    EXPECT_TRUE(QFileInfo::exists(Home / QStringLiteral("Documents/SQL QRVSM/SystemSettings.xml")));

    R = RunConfig(Home, {QStringLiteral("/S")});
    // The program has to be back before the second removal, or the closing checks would pass with
    // nothing removed.
    ASSERT_TRUE(QFileInfo::exists(Program));
    // An argument that is no switch may stand before /u without stopping it.
    R = RunConfig(Home, {QStringLiteral("other"), QStringLiteral("/u")});
    ASSERT_TRUE(R.Finished);
    EXPECT_EQ(R.ExitCode, 0);
    EXPECT_EQ(R.Lines, QStringList{QStringLiteral("SQL QRV has been uninstalled")}) << Joined(R.Lines);
    EXPECT_FALSE(QFileInfo::exists(Program));
    EXPECT_FALSE(QFileInfo::exists(Entry));
}

TEST(ConfigCommandLine, FailuresExitWithTheirCodes) {
    TTempHome Home;
    // A project folder that cannot be made: the install stops there with exit code 1.
    WriteFile(Home / QStringLiteral("plain"), "x");
    // "plain" is a file, so no folder can be made below it. The path goes into the store before
    // the run because the configurator takes its project folder from there.
    TSettingsStore(TSettingsStore::DefaultFileName())
        .WriteString(kProgramKey, kProjectFolderValue, Home / QStringLiteral("plain/sub/"));
    TRun R = RunConfig(Home, {QStringLiteral("/S")});
    ASSERT_TRUE(R.Finished);
    EXPECT_EQ(R.ExitCode, 1);
    EXPECT_TRUE(R.Lines.contains(QStringLiteral("Failed creating %1").arg(Home / QStringLiteral("plain/sub/"))))
        << Joined(R.Lines);
    // value() gives an empty string for a bad index, so a run without output (index -1) fails the
    // comparison instead of crashing the test.
    EXPECT_EQ(R.Lines.value(R.Lines.size() - 1), QStringLiteral("SQL QRV failed to install"));

    // A settings store that cannot be read fails the start-up: exit code 2, and /U deletes nothing.
    TTempHome Broken;
    const QString Decoy = Broken / QStringLiteral("SQLQRV_SM");
    WriteFile(Decoy, "keep");
    // A folder where the settings file belongs makes the store unreadable. This relies on the
    // default name following Broken, the home made last.
    QDir().mkpath(TSettingsStore::DefaultFileName());
    for (const QString& Switch : {QStringLiteral("/S"), QStringLiteral("/U")}) {
        SCOPED_TRACE(Switch.toStdString());
        R = RunConfig(Broken, {Switch});
        ASSERT_TRUE(R.Finished);
        EXPECT_EQ(R.ExitCode, 2);
        EXPECT_EQ(R.Lines.value(R.Lines.size() - 1), QStringLiteral("SQL QRV failed to install")) << Joined(R.Lines);
        EXPECT_TRUE(QFileInfo::exists(Decoy));
    }
}

TEST(ConfigCommandLine, WithoutASwitchTheWizardShows) {
    TTempHome Home;
    // This run is expected to reach its time limit, so the limit is 3 seconds instead of the usual
    // 60.
    const TRun R = RunConfig(Home, {QStringLiteral("/X")}, 3000);
    EXPECT_FALSE(R.Finished);
    EXPECT_FALSE(QFileInfo::exists(Home / QStringLiteral(".local/share/SQL Zelvo V6/SQLQRV_SM")));
}
