/*
 * Covers the system settings object, its XML file, the project history file and the ini-backed
 * settings store. The fixture points Settings at a fresh temporary folder, and what it saves or
 * loads goes there. Round trips read into a second object, so a value can arrive only through the
 * file. Load tells two failures apart: a missing file answers false without a message, a damaged
 * one answers false with the reason. Several tests build on earlier steps, rewriting the same file
 * or reusing the same object, so their order matters.
 */
#include "settings_test_support.h"

#include "core/crypto/stored_password.h"
#include "core/settings/file_schema.h"
#include "core/settings/project_groups.h"
#include "core/settings/system_settings.h"
#include "platform/os/settings_store.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class SystemSettings : public ::testing::Test {
protected:
    void SetUp() override {
        StartSettings();
        // The closing delimiter lets the tests append a file or folder name directly.
        Folder = IncludeTrailingPathDelimiter(Dir.path());
        Settings.WriteProjectFolder(Folder);
    }
    // A failed assertion leaves this helper, not the test that called it, so the test would run on
    // without the folder.
    void MakeFolder(const QString& Name) { ASSERT_TRUE(QDir().mkpath(Folder + Name)); }

    QTemporaryDir Dir;
    QString Folder;
    TSystemSettings Settings;
};

TEST_F(SystemSettings, DefaultsOfANewObject) {
    // A separate object, because SetUp has already changed the project folder of the fixture's
    // one.
    TSystemSettings S;
    EXPECT_EQ(S.ReadProjectListFilename(), QStringLiteral("SZSS_ProjectList.xml"));
    EXPECT_EQ(S.ReadSysCfgFilename(), QStringLiteral("SystemCfg.xml"));
    EXPECT_EQ(S.SystemSettingsFilename(), QStringLiteral("SystemSettings.xml"));
    EXPECT_EQ(S.HistoryFileName, QStringLiteral("ZelvoProjectHistory.xml"));
    EXPECT_TRUE(S.ReadProjectFolder().endsWith(QLatin1Char('/')));
    // With no log folder set, the project folder is returned.
    EXPECT_EQ(S.ReadLogFolder(), S.ReadProjectFolder());
    // Compare data never lands in the documents folder: it goes where the configurator puts it.
    EXPECT_EQ(S.ReadTempfolder(), LocalAppDataFolder() + QStringLiteral("SQL QRVSM/Temp/"));
    EXPECT_EQ(S.ReadResetVersion(), 1982);
    EXPECT_EQ(S.ReadStartupMsgState(), -1);
    EXPECT_EQ(S.ReadConnectionTimeOut(), 30);
    EXPECT_GT(S.ReadNextCheck(), 40000);
    EXPECT_TRUE(S.ReadXActState() && S.ReadNoExec() && S.ReadAutoCheckDM());
    EXPECT_EQ(S.MBounds.Left, -1);
    EXPECT_TRUE(S.OracleSettings()->SystemSchemaFilter.startsWith(QStringLiteral("ANONYMOUS, CTXSYS,")));
    // The filter text has a blank after each of these commas; the split list gives the name
    // without it.
    EXPECT_EQ(S.OracleSettings()->SystemSchemas().at(1), QStringLiteral("CTXSYS"));
    EXPECT_EQ(S.SQLServerSettings()->DriverType, adtUnknown);
}

TEST_F(SystemSettings, WarningFlags) {
    Settings.SetWarningFlag(8, true);
    // Flag n is character n of the string, counted from 1. Setting flag 8 in a new object pads the
    // first seven places with blanks.
    EXPECT_EQ(Settings.ReadWarnings(), QStringLiteral("       Y"));
    EXPECT_TRUE(Settings.ResetReports());
    EXPECT_FALSE(Settings.GetWarningFlag(9));
    EXPECT_FALSE(Settings.GetWarningFlag(0));
    // An index outside the string is ignored, as the text two lines down shows: just places 1 and
    // 8 hold a Y, the first from HideStructureCompleted.
    Settings.SetWarningFlag(-1, true);
    Settings.WriteHideStructureCompleted(true);
    EXPECT_EQ(Settings.ReadWarnings(), QStringLiteral("Y      Y"));
    Settings.WriteShowStartupNotice(false);
    Settings.WriteStartupMsgState(2);
    // Blanks the flags but keeps the length of eight, and also puts the startup notice and its
    // state back to their defaults.
    Settings.ResetWarnings();
    EXPECT_EQ(Settings.ReadWarnings(), QStringLiteral("        "));
    EXPECT_TRUE(Settings.ReadShowStartupNotice());
    EXPECT_EQ(Settings.ReadStartupMsgState(), -1);
}

TEST_F(SystemSettings, SnapshotListTakesWholeNames) {
    Settings.WriteSnapshotList(QStringLiteral("/a/one.snp,/a/two.snp"));
    // A list given with commas is kept with bars between the names.
    EXPECT_EQ(Settings.ReadSnapshotList(), QStringLiteral("/a/one.snp|/a/two.snp"));
    Settings.AddSnapshotFile(QStringLiteral("/a/two.snp"));
    EXPECT_EQ(Settings.ReadSnapshotList(), QStringLiteral("/a/one.snp|/a/two.snp"));
    // The tail of a listed name is another file.
    Settings.AddSnapshotFile(QStringLiteral("two.snp"));
    EXPECT_EQ(Settings.ReadSnapshotList(), QStringLiteral("/a/one.snp|/a/two.snp|two.snp"));
    TSystemSettings Empty;
    Empty.AddSnapshotFile(QStringLiteral("x.snp"));
    // The first name goes in without a leading bar.
    EXPECT_EQ(Empty.ReadSnapshotList(), QStringLiteral("x.snp"));
}

// The last listed snapshot whose folder is there; a bare name or a gone folder is passed over.
TEST_F(SystemSettings, SnapshotFolderIsThatOfTheLastSnapshotStillThere) {
    // With nothing listed, the project folder is the answer.
    EXPECT_EQ(SnapshotFolder(Settings), Folder);
    MakeFolder(QStringLiteral("snaps"));
    // Searched from the end: c.xml has no folder and gone does not exist, so snaps is left. The
    // file a.xml is never created, which shows that the folder alone counts.
    Settings.WriteSnapshotList(Folder + QStringLiteral("snaps/a.xml|") + Folder + QStringLiteral("gone/b.xml|c.xml"));
    EXPECT_EQ(SnapshotFolder(Settings), Folder + QStringLiteral("snaps/"));
}

TEST_F(SystemSettings, CheckOutputFolder) {
    MakeFolder(QStringLiteral("Reports"));
    MakeFolder(QStringLiteral("Own/Reports"));
    MakeFolder(QStringLiteral("Own/sub"));
    const QString Own = Folder + QStringLiteral("Own");
    Settings.WriteReportfolder(Folder + QStringLiteral("Reports"));
    // This folder is not created on disk, and the rows for styles 2 and 3 both end in the project
    // folder.
    Settings.WriteTempfolder(Folder + QStringLiteral("NoTemp/"));
    struct TCase {
        // Cur is the project's own folder, where empty means the main one, and File is the output
        // name. Both kinds of slash are understood, a drive letter makes a name absolute, and
        // results end in a slash even though Own has none.
        QString Cur, File;
        int Style;
        QString Want;
    } Cases[] = {
        // absolute names: their folder, else the project's folder
        {Own, Own + QStringLiteral("/sub/x.sql"), 0, Own + QStringLiteral("/sub/")},
        {Own, QStringLiteral("C:\\Gone\\x.sql"), 0, Own + QStringLiteral("/")},
        {QString(), QStringLiteral("/gone/x.sql"), 0, Folder},
        // relative names below the project's folder
        {Own, QStringLiteral("sub\\x.sql"), 0, Own + QStringLiteral("/sub/")},
        // bare names in the main project folder take the style's folder, or the project folder
        {Folder, QStringLiteral("x.html"), 1, Folder + QStringLiteral("Reports/")},
        {Folder, QStringLiteral("x.dat"), 3, Folder},
        {Folder, QStringLiteral("x.xml"), 2, Folder},
        // a project in a folder of its own uses its sub-folders when they exist
        {Own, QStringLiteral("x.html"), 1, Own + QStringLiteral("/Reports/")},
        {Own, QStringLiteral("x.sql"), 0, Own + QStringLiteral("/")},
        {Own, QStringLiteral("missing\\x.sql"), 1, Own + QStringLiteral("/Reports/")},
    };
    // In the last row the folder missing does not exist, so the name is treated like a bare one:
    // style 1 looks for Reports below Own, finds it and uses it.
    for (const TCase& C : Cases)
        EXPECT_EQ(Settings.CheckOutputFolder(C.Cur, C.File, C.Style), C.Want) << C.File.toStdString();
}

TEST_F(SystemSettings, ValidateFolders) {
    Settings.WriteReportfolder(QString());
    // Validating also writes: an empty report folder is accepted and replaced by the project
    // folder. A folder that is named but absent fails instead, as the script folder shows.
    EXPECT_TRUE(Settings.ValidateReportFolder());
    EXPECT_EQ(Settings.ReadReportfolder(), Folder);
    Settings.WriteScriptfolder(Folder + QStringLiteral("gone"));
    EXPECT_FALSE(Settings.ValidateScriptFolder());
}

TEST_F(SystemSettings, FileShapeAndRoundTripWithPasswordsEnciphered) {
    // The date and the folders get fixed values so that the saved text is the same on each run and
    // can be compared with the golden file.
    Settings.WriteNextCheck(46000.5);
    Settings.WriteHTTP_Proxy(QStringLiteral("proxy.local"));
    Settings.WriteHTTP_Password(QStringLiteral("proxy secret"));
    Settings.WriteEmail_password(QStringLiteral("mail secret"));
    Settings.WriteEmail_Host(QStringLiteral("smtp.local"));
    Settings.WriteReportfolder(QStringLiteral("/reports/"));
    Settings.WriteScriptfolder(QStringLiteral("/scripts/"));
    Settings.WriteTempfolder(QStringLiteral("/temp/"));
    Settings.WriteLogFolder(QStringLiteral("/logs/"));
    Settings.SetWarningFlag(3, true);
    Settings.MBounds = {10, 20, 810, 620};
    Settings.MySQLSettings()->UseExternalDLL = true;
    Settings.OracleSettings()->SystemSchemaFilter = QStringLiteral("SYS,SYSTEM");
    ASSERT_TRUE(Settings.Save());
    const QString Text = ReadText(Folder + QStringLiteral("SystemSettings.xml"));
    // Both passwords contain the word secret, so one search covers them. Text from an unreadable
    // file would be empty and pass here; the next check rules that out.
    EXPECT_FALSE(Text.contains(QStringLiteral("secret")));
    // Works only as long as EncodePassword gives the same result for the same password each time.
    EXPECT_TRUE(Text.contains(QStringLiteral("<HTTP_Password>") + EncodePassword(QStringLiteral("proxy secret"))));
    QString Shape = Text;
    // The temporary folder differs from run to run, so its path is replaced by a fixed mark before
    // the comparison.
    Shape.replace(Folder, QStringLiteral("{folder}/"));
    EXPECT_EQ(CompareWithGolden(QStringLiteral("SystemSettings.xml"), Shape), QString());

    TSystemSettings Read;
    // Has to come before Load, which looks for the file in this folder.
    Read.WriteProjectFolder(Folder);
    ASSERT_TRUE(Read.Load()) << Read.InternalErrors.toStdString();
    EXPECT_EQ(Read.ReadHTTP_Password(), QStringLiteral("proxy secret"));
    EXPECT_EQ(Read.ReadEmail_password(), QStringLiteral("mail secret"));
    EXPECT_EQ(Read.ReadReportfolder(), QStringLiteral("/reports/"));
    EXPECT_EQ(Read.MBounds.Right, 810);
    // Stored bounds mean a window that is not maximised; an empty bounds element, used in the next
    // test, means the opposite.
    EXPECT_FALSE(Read.ReadIsMaximised());
    // Flag 3, set above by number, read back by its name.
    EXPECT_TRUE(Read.HideStructureNotUpdated());
    EXPECT_TRUE(Read.MySQLSettings()->UseExternalDLL);
    EXPECT_EQ(Read.OracleSettings()->SystemSchemaFilter, QStringLiteral("SYS,SYSTEM"));
    EXPECT_DOUBLE_EQ(Read.ReadNextCheck(), 46000.5);

    TSystemSettings Copy;
    // Assign reaches into the nested database settings as well.
    Copy.Assign(&Read);
    EXPECT_EQ(Copy.ReadEmail_Host(), QStringLiteral("smtp.local"));
    EXPECT_TRUE(Copy.MySQLSettings()->UseExternalDLL);
}

TEST_F(SystemSettings, LoadEdgeCases) {
    // No file: false, the defaults stay.
    EXPECT_FALSE(Settings.Load());
    EXPECT_TRUE(Settings.InternalErrors.isEmpty());

    QFile F(Folder + QStringLiteral("SystemSettings.xml"));
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write("<SystemSettings><ProjectFolder>/elsewhere/</ProjectFolder><StBounds></StBounds>"
            "<ShowStartupNotice>0</ShowStartupNotice><StartupMsgState>-1</StartupMsgState>"
            "<TabStops>4</TabStops></SystemSettings>");
    F.close();
    ASSERT_TRUE(Settings.Load());
    EXPECT_EQ(Settings.ReadProjectFolder(), Folder); // the folder in the file is not used
    EXPECT_TRUE(Settings.ReadIsMaximised());
    // The file holds -1 for the state and 0 for the notice, yet the state loads as 1 and the
    // notice still reads as shown.
    EXPECT_EQ(Settings.ReadStartupMsgState(), 1);
    EXPECT_TRUE(Settings.ReadShowStartupNotice());
    EXPECT_EQ(Settings.ReadTabStops(), 4);

    // Opening for writing alone empties the file first, so nothing of the previous text is left
    // behind.
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write("<SystemSettings><StBounds>1,x,3</StBounds></SystemSettings>");
    F.close();
    ASSERT_TRUE(Settings.Load());
    // Bad numbers do not fail the load: 1 is taken, x becomes 0 and the missing fourth value
    // becomes 0.
    EXPECT_EQ(Settings.MBounds.Left, 1);
    EXPECT_EQ(Settings.MBounds.Top, 0);
    EXPECT_EQ(Settings.MBounds.Bottom, 0);

    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write("<SystemSettings><TabStops>4</Tab");
    F.close();
    EXPECT_FALSE(Settings.Load());
    EXPECT_TRUE(Settings.InternalErrors.startsWith(QStringLiteral("Cannot load ") + Folder));
    EXPECT_TRUE(Settings.InternalErrors.contains(QStringLiteral("corrupt.")));

    Settings.WriteProjectFolder(Folder + QStringLiteral("gone/"));
    // The folder is not created on the way, so saving fails.
    EXPECT_FALSE(Settings.Save());
}

TEST_F(SystemSettings, HistoryFile) {
    THistoryList History;
    THistoryItem* H = History.Add();
    H->PID = 4;
    H->HistoryName = QStringLiteral("Nightly");
    H->LastUsed = 46000.25;
    H->Frequency = 3;
    H->ProjectType = 1;
    H->ProjectDesc = QStringLiteral("a to b");
    ASSERT_TRUE(Settings.SaveProjectHistory(&History));
    const QString FileName = Folder + QStringLiteral("ZelvoProjectHistory.xml");
    EXPECT_EQ(CompareWithGolden(QStringLiteral("ZelvoProjectHistory.xml"), ReadText(FileName)), QString());

    THistoryList Read;
    // Unlike the layout file, which appends, loading a history replaces the list; this extra item
    // must be gone afterwards.
    Read.Add(); // emptied first
    ASSERT_TRUE(Settings.LoadProjectHistory(&Read));
    ASSERT_EQ(Read.Count(), 1);
    EXPECT_EQ(Read.GetItem(0)->HistoryName, QStringLiteral("Nightly"));
    EXPECT_EQ(Read.GetItem(0)->Frequency, 3);
    EXPECT_DOUBLE_EQ(Read.GetItem(0)->LastUsed, 46000.25);
    QString Error;
    // A missing file answers false but leaves the error text empty, and a null list is turned down
    // with false too.
    EXPECT_FALSE(Settings.LoadProjectHistory(&Read, Folder + QStringLiteral("none.xml"), &Error));
    EXPECT_EQ(Error, QString());
    EXPECT_FALSE(Settings.LoadProjectHistory(nullptr));

    // A damaged file answers false with its reason and leaves no half of a history.
    const QByteArray Whole = ReadText(FileName).toUtf8();
    // Half a file, bytes that are no XML, and valid XML with a wrong element. The length 11 is
    // given because the second text begins with a zero byte, at which a plain C string would end.
    const QByteArray Damaged[] = {Whole.left(Whole.size() / 2), QByteArray("\x00\xff\x12 not xml", 11),
                                  QByteArray("<History><Other/></History>")};
    for (const QByteArray& Bytes : Damaged) {
        SCOPED_TRACE(Bytes.toStdString());
        QFile Out(FileName);
        // Overwrites the history under its usual name, since the load below passes an empty name
        // and must find it there.
        ASSERT_TRUE(Out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        Out.write(Bytes);
        Out.close();
        // Puts something into the list, so that a count of 0 proves the failed load emptied it.
        Read.Add();
        EXPECT_FALSE(Settings.LoadProjectHistory(&Read, QString(), &Error));
        EXPECT_TRUE(Error.contains(FileName)) << Error.toStdString();
        EXPECT_EQ(Read.Count(), 0);
    }
}

TEST(SettingsStore, KeepsRegistryValuesInAnIniFile) {
    QTemporaryDir Dir;
    // The folder cfg does not exist yet, so writing the first value has to create it.
    TSettingsStore Store(Dir.filePath(QStringLiteral("cfg/settings.ini")));
    EXPECT_EQ(Store.ReadString(kProgramKey, kProjectFolderValue, QStringLiteral("none")), QStringLiteral("none"));
    // Backslashes, one of them at the very end, must survive being written to the ini file and
    // read again.
    ASSERT_TRUE(Store.WriteString(kProgramKey, kProjectFolderValue, QStringLiteral("C:\\Data\\")));
    ASSERT_TRUE(Store.WriteString(kProgramKey, kAppLocationValue, QStringLiteral("/opt/zelvo/")));
    // A second store on the same file sees the values while the first is still open.
    TSettingsStore Again(Store.FileName());
    EXPECT_EQ(Again.ReadString(kProgramKey, kProjectFolderValue), QStringLiteral("C:\\Data\\"));
    EXPECT_TRUE(Again.ValueExists(kProgramKey, kAppLocationValue));
    EXPECT_TRUE(Again.DeleteValue(kProgramKey, kAppLocationValue));
    EXPECT_FALSE(Again.ValueExists(kProgramKey, kAppLocationValue));
    // Without a path the store picks a file name itself. Nothing is written through it here, so
    // the user's own settings stay as they are.
    EXPECT_FALSE(TSettingsStore().FileName().isEmpty());
}

} // namespace
