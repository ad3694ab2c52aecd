/*
 * Drives TMasterConfig, the engine behind the installer, inside the test process and without a
 * window. StartedEngine gives an engine after StartUp; DontProceed is then 55 when the start-up
 * went through and lower when it did not. The tests go on through SetFolder, ExtractProgramFile,
 * SaveSettings and FinishUninstall, reading the outcome from the return value, Alert, Warning and
 * the files on disk. A TTempHome must be made before the engine, since start-up looks up the store
 * and the folders there, and WrittenPaths lets a test check that the engine stayed inside it.
 */
#include "configurator/conf_base.h"
#include "configurator/config_form.h"
#include "configurator_test_support.h"
#include "core/settings/system_settings.h"
#include "platform/os/settings_store.h"
#include "shell/reg_details.h"

#include <QFileInfo>
#include <zip.h>

namespace {

// The link name and description are set before StartUp, and Console gets a function that drops its
// text. The result of the start-up is not checked here, because one test wants it to fail; callers
// look at DontProceed themselves.
std::unique_ptr<TMasterConfig> StartedEngine() {
    auto MC = std::make_unique<TMasterConfig>(nullptr);
    MC->LinkName = QString::fromLatin1(kLinkName);
    MC->LinkDesc = QString::fromLatin1(kLinkDesc);
    MC->Console = [](const QString&) {};
    MC->StartUp();
    return MC;
}

// An empty list passes, so the check belongs after the steps that write.
void ExpectAllUnderHome(const TTempHome& Home, const TMasterConfig& MC) {
    for (const QString& P : MC.WrittenPaths)
        EXPECT_TRUE(Home.Holds(P)) << P.toStdString();
}

// A file that cannot be opened gives the same empty array as an empty file. Where two results are
// compared, something else must show that the file is there, such as a size or an isExecutable
// check. Names starting with ":/" read from the resources built into the test.
QByteArray ReadAll(const QString& FileName) {
    QFile F(FileName);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

} // namespace

TEST(ConfigEngine, FirstInstallTakesEveryFolderFromTheDefaults) {
    TTempHome Home;
    auto MC = StartedEngine();
    // This has to be an ASSERT: the lines below dereference SystemSettings, which is of use after
    // a complete start-up.
    ASSERT_EQ(MC->DontProceed, 55) << MC->Alert.toStdString();
    const TSystemSettings& S = *MC->SystemSettings;
    EXPECT_EQ(S.AppFolder, Home / QStringLiteral(".local/share/SQL Zelvo V6/"));
    EXPECT_EQ(S.ReadProjectFolder(), Home / QStringLiteral("Documents/SQL QRVSM/"));
    EXPECT_EQ(S.ReadReportfolder(), Home / QStringLiteral("Documents/SQL QRVSM/Reports/"));
    EXPECT_EQ(S.ReadScriptfolder(), Home / QStringLiteral("Documents/SQL QRVSM/Script/"));
    EXPECT_EQ(S.ReadTempfolder(), Home / QStringLiteral(".local/share/SQL QRVSM/Temp/"));
    EXPECT_TRUE(MC->Alert.isEmpty());
}

TEST(ConfigEngine, ReinstallKeepsSavedFoldersButTakesTheAppFolderFromTheStore) {
    TTempHome Home;
    const QString Project = Home / QStringLiteral("work/");
    {
        auto MC = StartedEngine();
        // The first engine lives in its own block and is gone before the second one starts, so
        // whatever the second knows comes from the saved files.
        ASSERT_TRUE(MC->SetFolder(Project, QStringLiteral("Project Folder")));
        ASSERT_TRUE(MC->SetFolder(Home / QStringLiteral("mine/reports"), QStringLiteral("Report Folder")));
        // The app folder in the settings file is not the one in force.
        MC->SystemSettings->AppFolder = Home / QStringLiteral("elsewhere/");
        ASSERT_TRUE(MC->SaveSettings());
        // The store gets its app folder after the settings file was saved, so the two disagree:
        // the file says elsewhere/, the store says apps/. The second start-up must take apps/,
        // while the project and report folders still come from the file.
        MC->RegDetail->StdRegInfo.AppFolder = Home / QStringLiteral("apps/");
        ASSERT_TRUE(MC->RegDetail->SaveStdRegInfo());
    }
    auto MC = StartedEngine();
    ASSERT_EQ(MC->DontProceed, 55);
    EXPECT_EQ(MC->SystemSettings->ReadProjectFolder(), Project);
    EXPECT_EQ(MC->SystemSettings->ReadReportfolder(), Home / QStringLiteral("mine/reports/"));
    EXPECT_EQ(MC->SystemSettings->AppFolder, Home / QStringLiteral("apps/"));
}

TEST(ConfigEngine, DamagedSettingsFileFallsBackToTheDefaults) {
    TTempHome Home;
    // The XML breaks off inside an element, so it cannot be parsed. Start-up still reaches 55 and
    // uses the default report folder.
    WriteFile(Home / QStringLiteral("Documents/SQL QRVSM/SystemSettings.xml"), "<SystemSettings><Reportfolder>");
    auto MC = StartedEngine();
    ASSERT_EQ(MC->DontProceed, 55);
    EXPECT_EQ(MC->SystemSettings->ReadReportfolder(), Home / QStringLiteral("Documents/SQL QRVSM/Reports/"));
}

TEST(ConfigEngine, UnreadableStoreFailsTheStartUp) {
    TTempHome Home;
    // A folder under the store's file name cannot be read as a file, which makes the start-up fail
    // for any user the tests run as.
    QDir().mkpath(TSettingsStore::DefaultFileName());
    auto MC = StartedEngine();
    EXPECT_LT(MC->DontProceed, 55);
    EXPECT_TRUE(MC->Alert.startsWith(QStringLiteral("Installer Error!\r\n"))) << MC->Alert.toStdString();
    // Nothing is removed without a start-up.
    EXPECT_FALSE(MC->FinishUninstall());
}

// One place where a folder must turn up after SetFolder. FolderName is the kind handed to
// SetFolder, Success is the text expected in Alert, and Stored reads the folder back from the
// engine. Lambdas without captures convert to this plain function pointer.
struct TFolderCase {
    const char* Name;
    const char* FolderName;
    const char* Success;
    QString (*Stored)(const TMasterConfig&);
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TFolderCase; without it a failing case would be printed as raw bytes.
void PrintTo(const TFolderCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class ConfigEngineFolders : public testing::TestWithParam<TFolderCase> {};

TEST_P(ConfigEngineFolders, StoresTheFolderWithItsText) {
    TTempHome Home;
    auto MC = StartedEngine();
    // None of the three levels exists yet, so SetFolder has to make the whole chain.
    const QString Folder = Home / QStringLiteral("a/b/c");
    // Blanks around the path are cut off and a slash is added: "  <home>/a/b/c " is stored as
    // "<home>/a/b/c/". Alert carries the text for success as well as for failure.
    ASSERT_TRUE(
        MC->SetFolder(QStringLiteral("  ") + Folder + QStringLiteral(" "), QLatin1String(GetParam().FolderName)));
    EXPECT_TRUE(QFileInfo(Folder).isDir());
    EXPECT_EQ(MC->Alert, QLatin1String(GetParam().Success));
    EXPECT_EQ(GetParam().Stored(*MC), Folder + QLatin1Char('/'));
    // An existing folder is kept as it is.
    WriteFile(Folder + QStringLiteral("/keep.txt"), "x");
    ASSERT_TRUE(MC->SetFolder(Folder, QLatin1String(GetParam().FolderName)));
    EXPECT_TRUE(QFileInfo::exists(Folder + QStringLiteral("/keep.txt")));
    ExpectAllUnderHome(Home, *MC);
}

// App and Project folders have two cases each because they are kept twice, in StdRegInfo and in
// SystemSettings. The name of a case becomes part of the test name, so it must be unique and made
// of letters and digits. The empty first argument leaves out the prefix, which gives
// ConfigEngineFolders.StoresTheFolderWithItsText/App.
INSTANTIATE_TEST_SUITE_P(
    , ConfigEngineFolders,
    testing::Values(TFolderCase{"App", "App Folder", "App Folder created and Application installed",
                                [](const TMasterConfig& M) { return M.RegDetail->StdRegInfo.AppFolder; }},
                    TFolderCase{"AppSettings", "App Folder", "App Folder created and Application installed",
                                [](const TMasterConfig& M) { return M.SystemSettings->AppFolder; }},
                    TFolderCase{"Project", "Project Folder", "Project folder created",
                                [](const TMasterConfig& M) { return M.RegDetail->StdRegInfo.ProjectFolder; }},
                    TFolderCase{"ProjectSettings", "Project Folder", "Project folder created",
                                [](const TMasterConfig& M) { return M.SystemSettings->ReadProjectFolder(); }},
                    TFolderCase{"Report", "Report Folder", "Report folder created",
                                [](const TMasterConfig& M) { return M.SystemSettings->ReadReportfolder(); }},
                    TFolderCase{"Script", "Script Folder", "Script folder created",
                                [](const TMasterConfig& M) { return M.SystemSettings->ReadScriptfolder(); }},
                    TFolderCase{"Temp", "Temp Folder", "Temp folder created",
                                [](const TMasterConfig& M) { return M.SystemSettings->ReadTempfolder(); }}),
    [](const testing::TestParamInfo<TFolderCase>& I) { return std::string(I.param.Name); });

TEST(ConfigEngine, SetFolderRefusesBlankAndUncreatableFolders) {
    TTempHome Home;
    auto MC = StartedEngine();
    EXPECT_FALSE(MC->SetFolder(QStringLiteral("  "), QStringLiteral("Project Folder")));
    // The message quotes the text as it was given, with its two blanks, not the trimmed form.
    EXPECT_EQ(MC->Alert, QStringLiteral("\"  \" is an invalid folder name"));
    WriteFile(Home / QStringLiteral("plain"), "x");
    // A file stands where the parent folder should be. Here the message shows the folder with the
    // slash already added.
    EXPECT_FALSE(MC->SetFolder(Home / QStringLiteral("plain/sub"), QStringLiteral("Project Folder")));
    EXPECT_EQ(MC->Alert,
              QStringLiteral("Cannot create the Project Folder \"%1\"").arg(Home / QStringLiteral("plain/sub/")));
    // A folder kind not in the table stores nothing.
    const QString Before = MC->SystemSettings->ReadProjectFolder();
    EXPECT_TRUE(MC->SetFolder(Home / QStringLiteral("other"), QStringLiteral("Other Folder")));
    EXPECT_EQ(MC->SystemSettings->ReadProjectFolder(), Before);
}

TEST(ConfigEngine, TempFolderIsTheUsersOnly) {
    TTempHome Home;
    auto MC = StartedEngine();
    ASSERT_TRUE(MC->SetFolder(Home / QStringLiteral("t"), QStringLiteral("Temp Folder")));
    // In Qt's permission bits 0x0077 covers group and others. Mode 0700 leaves nothing under this
    // mask, while 0750 would leave 0x0050 and fail.
    EXPECT_EQ(QFileInfo(Home / QStringLiteral("t")).permissions() & 0x0077, QFileDevice::Permissions());
}

TEST(ConfigEngine, ExtractProgramFileWritesTheProgramAndItsMenuEntry) {
    TTempHome Home;
    auto MC = StartedEngine();
    const QString App = MC->SystemSettings->AppFolder;
    ASSERT_TRUE(MC->SetFolder(App, QStringLiteral("App Folder")));
    ASSERT_TRUE(MC->ExtractProgramFile(App)) << MC->Alert.toStdString();
    const QString Program = App + QStringLiteral("SQLQRV_SM");
    EXPECT_EQ(MC->ExecFilename, Program);
    EXPECT_TRUE(QFileInfo(Program).isExecutable());
    const QByteArray Embedded = ReadAll(QStringLiteral(":/APPRESOURCE"));
    // ReadAll gives nothing for a missing resource, so the size is checked before the comparison;
    // two empty arrays would be equal.
    ASSERT_GT(Embedded.size(), 1000);
    // Comparing inside EXPECT_TRUE keeps a failure short; EXPECT_EQ would print the bytes of both
    // programs.
    EXPECT_TRUE(ReadAll(Program) == Embedded);
    // beside it the small program it tries an Oracle client in
    const QString Trial = App + QStringLiteral("ZelvoOracleTrial");
    EXPECT_TRUE(QFileInfo(Trial).isExecutable());
    EXPECT_TRUE(ReadAll(Trial) == ReadAll(QStringLiteral(":/TRIALRESOURCE")));
    EXPECT_TRUE(MC->Warning.isEmpty());
    EXPECT_TRUE(MC->Alert.isEmpty());
    // Extraction switches this on in memory. It reaches the disk with SaveSettings further down.
    EXPECT_TRUE(MC->SystemSettings->ResetReports());

    const QString Entry = Home / QStringLiteral(".local/share/applications/SQL QRV SSMY.desktop");
    ASSERT_TRUE(QFileInfo::exists(Entry));
    const QString Text = QString::fromUtf8(ReadAll(Entry));
    EXPECT_TRUE(Text.contains(QStringLiteral("Comment=SQL Server + MySQL Compare and View tool\n")));
    // The default app folder has blanks in its name, so the Exec value needs quotes or it would be
    // split into several arguments. Path takes the folder unquoted.
    EXPECT_TRUE(Text.contains(QStringLiteral("Exec=\"") + Program + QStringLiteral("\"\n"))) << Text.toStdString();
    EXPECT_TRUE(Text.contains(QStringLiteral("Path=") + QFileInfo(Program).absolutePath() + QLatin1Char('\n')));
    // desktop-file-validate is an outside tool that must be installed where the tests run; it ends
    // with 0 for an entry that follows the desktop entry format.
    const TProgramRun Validate =
        RunProgramProcess(ProgramStart(QStringLiteral("desktop-file-validate"), {Entry}, {}, {}, 30000));
    EXPECT_TRUE(Validate.EndedWith(0)) << Validate.Out.toStdString() << Describe(Validate);

    // Saved, the switch is on in the file the main program reads.
    ASSERT_TRUE(MC->SetFolder(MC->SystemSettings->ReadProjectFolder(), QStringLiteral("Project Folder")));
    // SystemSettings.xml is written into the project folder, so that folder is made first.
    ASSERT_TRUE(MC->SaveSettings());
    TSystemSettings Reread;
    // Load finds the file through the project folder, which a new TSystemSettings has to be given
    // before the call.
    Reread.WriteProjectFolder(MC->SystemSettings->ReadProjectFolder());
    ASSERT_TRUE(Reread.Load());
    EXPECT_TRUE(Reread.ResetReports());
    EXPECT_EQ(QFileInfo(Reread.ReadProjectFolder() + QStringLiteral("SystemSettings.xml")).permissions() & 0x0077,
              QFileDevice::Permissions());

    // The removal comes last because it deletes the program, its companion and the menu entry that
    // the checks above read.
    ASSERT_TRUE(MC->FinishUninstall());
    EXPECT_EQ(MC->Alert, QStringLiteral("SQL QRV has been uninstalled"));
    EXPECT_FALSE(QFileInfo::exists(Program));
    EXPECT_FALSE(QFileInfo::exists(Trial));
    EXPECT_FALSE(QFileInfo::exists(Entry));
    ExpectAllUnderHome(Home, *MC);
}

TEST(ConfigEngine, UnwritableMenuFolderStillInstalls) {
    TTempHome Home;
    // A plain file takes the name of the menu folder, so the entry cannot be written. The install
    // still counts as done, and the message goes to Warning, not to Alert.
    WriteFile(Home / QStringLiteral(".local/share/applications"), "not a folder");
    auto MC = StartedEngine();
    const QString App = Home / QStringLiteral("app/");
    ASSERT_TRUE(MC->SetFolder(App, QStringLiteral("App Folder")));
    EXPECT_TRUE(MC->ExtractProgramFile(App));
    EXPECT_EQ(MC->Warning, QStringLiteral("Folder and executable installed - No link created"));
    EXPECT_TRUE(QFileInfo(App + QStringLiteral("SQLQRV_SM")).isExecutable());
}

TEST(ConfigEngine, BlockedProgramNameFailsAndKeepsNoExecFilename) {
    TTempHome Home;
    auto MC = StartedEngine();
    const QString App = Home / QStringLiteral("app/");
    // A folder under the program's own name cannot be replaced by a file. It has to be left
    // standing, and ExecFilename stays empty so that nobody starts a program that was not written.
    QDir().mkpath(App + QStringLiteral("SQLQRV_SM"));
    EXPECT_FALSE(MC->ExtractProgramFile(App));
    EXPECT_EQ(MC->Alert, QStringLiteral("Cannot save the application to the target folder %1.").arg(App));
    EXPECT_TRUE(MC->ExecFilename.isEmpty());
    EXPECT_TRUE(QFileInfo(App + QStringLiteral("SQLQRV_SM")).isDir());
}

TEST(ConfigEngine, ReplacesARunningCopyAndCountsOnlyThatFile) {
    TTempHome Home;
    auto MC = StartedEngine();
    const QString App = Home / QStringLiteral("app/");
    // Another copy of the program running, as another install or a build of it runs: not the file installed here.
    TSleepingProgram Elsewhere(Home / QStringLiteral("elsewhere/"));
    ASSERT_TRUE(Elsewhere.Running());
    EXPECT_FALSE(MC->IsZelvoRunning(App));
    TSleepingProgram Running(App);
    ASSERT_TRUE(Running.Running());
    EXPECT_TRUE(MC->IsZelvoRunning(App));
    ASSERT_TRUE(MC->SetFolder(App, QStringLiteral("App Folder")));
    // Without an argument the check uses the app folder from the settings, which is why SetFolder
    // comes before it.
    EXPECT_TRUE(MC->IsZelvoRunning()) << "the settings' application folder";
    // Linux refuses to write into the file of a running program, so this succeeds when the new
    // program takes the name over as a new file.
    ASSERT_TRUE(MC->ExtractProgramFile(App)) << MC->Alert.toStdString();
    EXPECT_TRUE(ReadAll(App + QStringLiteral("SQLQRV_SM")) == ReadAll(QStringLiteral(":/APPRESOURCE")));
    // The old copy runs on from its replaced file.
    EXPECT_TRUE(MC->IsZelvoRunning(App));
    Running.Stop();
    // Elsewhere still runs at this point, so a check by program name alone would answer true.
    EXPECT_FALSE(MC->IsZelvoRunning(App));
}

namespace {

// A zip made here: each entry a name and its bytes; a link entry when Link is set.
void MakeZip(const QString& FileName, const std::vector<std::pair<QByteArray, QByteArray>>& Entries,
             const QByteArray& Link = QByteArray()) {
    int Err = 0;
    // ZIP_TRUNCATE empties an archive that is already there, so a name can be used again in a loop
    // without keeping old entries.
    zip_t* Z = zip_open(QFile::encodeName(FileName).constData(), ZIP_CREATE | ZIP_TRUNCATE, &Err);
    // An ASSERT leaves MakeZip but not the test that called it, and it needs a function returning
    // void.
    ASSERT_NE(Z, nullptr);
    // The entries' bytes outlive zip_close, which reads them.
    for (const auto& [Name, Data] : Entries) {
        // The closing 0 tells libzip not to free the buffer, which still belongs to the caller.
        zip_source_t* S = zip_source_buffer(Z, Data.constData(), zip_uint64_t(Data.size()), 0);
        zip_file_add(Z, Name.constData(), S, ZIP_FL_OVERWRITE);
    }
    if (!Link.isEmpty()) {
        // Static, because libzip reads these bytes in zip_close, after this block has ended. For a
        // link entry the data is the path it points to, without the closing zero byte: 11 of the
        // 12 bytes.
        static const char Target[] = "/etc/passwd";
        zip_source_t* S = zip_source_buffer(Z, Target, sizeof Target - 1, 0);
        const zip_int64_t I = zip_file_add(Z, Link.constData(), S, ZIP_FL_OVERWRITE);
        // For Unix entries the upper 16 bits of the attributes hold the file mode. 0120777 is a
        // symbolic link with full permissions, 0xA1FF, so the value becomes 0xA1FF0000.
        zip_file_set_external_attributes(Z, zip_uint64_t(I), 0, ZIP_OPSYS_UNIX, (0120777u) << 16);
    }
    ASSERT_EQ(zip_close(Z), 0);
}

} // namespace

TEST(ConfigEngine, ExtractZipFileRestoresPaths) {
    TTempHome Home;
    auto MC = StartedEngine();
    const QString Zip = Home / QStringLiteral("files.zip");
    MakeZip(Zip, {{"cef.pak", "one"}, {"locales/en-US.pak", "two"}});
    const QString Target = Home / QStringLiteral("out");
    // ExtractZipFile expects its target to exist and does not make it, as the call with "gone"
    // below shows; folders inside the archive, such as locales, are made.
    QDir().mkpath(Target);
    ASSERT_TRUE(MC->ExtractZipFile(Zip, Target)) << MC->Alert.toStdString();
    EXPECT_EQ(ReadAll(Target + QStringLiteral("/cef.pak")), QByteArray("one"));
    EXPECT_EQ(ReadAll(Target + QStringLiteral("/locales/en-US.pak")), QByteArray("two"));
    EXPECT_TRUE(MC->Alert.isEmpty());

    EXPECT_FALSE(MC->ExtractZipFile(Zip, Home / QStringLiteral("gone")));
    EXPECT_EQ(MC->Alert, QStringLiteral("Folder no longer exists or is not accessible for file extraction"));
}

TEST(ConfigEngine, ExtractZipFileRefusesEntriesLeavingTheFolder) {
    TTempHome Home;
    auto MC = StartedEngine();
    const QString Target = Home / QStringLiteral("deep/out");
    QDir().mkpath(Target);
    // Seen from deep/out, "../x" leads to deep/x, and "sub/../../y" enters sub, steps back out and
    // ends at deep/y. The harmless ok.txt stands first in two cases, so an extractor that checks
    // names while writing would leave it behind.
    const std::pair<const char*, std::vector<std::pair<QByteArray, QByteArray>>> Cases[] = {
        {"parent", {{"ok.txt", "a"}, {"../x", "b"}}},
        {"absolute", {{"ok.txt", "a"}, {"/abs", "b"}}},
        {"nested parent", {{"sub/../../y", "b"}}}};
    for (const auto& [Name, Entries] : Cases) {
        SCOPED_TRACE(Name);
        const QString Zip = Home / QStringLiteral("bad.zip");
        MakeZip(Zip, Entries);
        EXPECT_FALSE(MC->ExtractZipFile(Zip, Target));
        EXPECT_TRUE(MC->Alert.contains(QStringLiteral("refused"))) << MC->Alert.toStdString();
    }
    const QString Zip = Home / QStringLiteral("link.zip");
    MakeZip(Zip, {{"ok.txt", "a"}}, "passwd");
    EXPECT_FALSE(MC->ExtractZipFile(Zip, Target));
    EXPECT_FALSE(QFileInfo(Target + QStringLiteral("/passwd")).isSymLink());
    // Nothing was written, neither inside nor beside the folder.
    EXPECT_TRUE(QDir(Target).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Home / QStringLiteral("deep/x")));
    EXPECT_FALSE(QFileInfo::exists(Home / QStringLiteral("deep/y")));
}
