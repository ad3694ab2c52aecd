#include "core/crypto/stored_password.h"
#include "core/model/schema.h"
#include "core/project/base_project.h"
#include "core/project/data_compare_project.h"
#include "core/project/on_completion.h"
#include "core/project/project_list.h"
#include "core/settings/base_connection.h"
#include "core/settings/project_groups.h"
#include "core/settings/system_settings.h"
#include "mysql/mysql_library.h"
#include "mysql/mysql_physical_connect.h"
#include "platform/dac/db_connection.h"
#include "platform/dac/db_connection_factory.h"
#include "platform/dac/db_query.h"
#include "platform/dac/oracle_client.h"
#include "platform/os/settings_store.h"
#include "shell/reg_details.h"
#include "startup/startup.h"
#include "tests/mysql/mysql_test_db.h"
#include "tests/platform/dac_test_support.h"
#include "tests/shell/shell_test_support.h"
#include "tests/support/damaged_client.h"
#include "tests/support/full_disk.h"
#include "tests/support/program_process.h"
#include "tests/support/severing_proxy.h"
#include "tests/support/snapshot_round_trip.h"
#include "ui/projects/project_manager.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// On Completion actions.
constexpr int CSave = 1, CExecute = 2, CCloseTab = 13, CExecScript = 15;

// The built program run unattended over a home of its own: settings store, system settings, project list and
// project files written here, the databases on the test server.
class CommandLineRun : public testing::Test {
protected:
    static void SetUpTestSuite() {
        RegisterAllLibraries();
        RegisterMySQLLibrary();
    }
    void SetUp() override {
        ASSERT_TRUE(Home.IsValid());
        Projects = Home / "Projects/";
        Logs = Home / "Logs/";
        ASSERT_TRUE(QDir().mkpath(Projects));
        ASSERT_TRUE(QDir().mkpath(Logs));
        TSettingsStore Store(Home.MachineSettingsFile());
        ASSERT_TRUE(Store.WriteString(kProgramKey, kProjectFolderValue, Projects));
        SaveSettings(Projects);
    }
    void SaveSettings(const QString& ScriptFolder, const QString& ReportFolder = QString()) {
        TSystemSettings S;
        S.WriteProjectFolder(Projects);
        S.WriteLogFolder(Logs);
        S.WriteScriptfolder(ScriptFolder);
        S.WriteReportfolder(ReportFolder.isEmpty() ? Projects : ReportFolder);
        S.WriteTempfolder(Home / ".local/share/SQL QRVSM/Temp/");
        S.WriteStartupMsgState(2);
        S.WriteShowStartupNotice(false);
        S.DoneFirstSchema = true;
        S.WriteHideStructureWarning(true);
        S.WriteHideDataWarning(true);
        ASSERT_TRUE(S.Save());
    }

    // <Name>.wkf over Src and Tgt with the passwords saved; Steps are the On Completion action IDs.
    struct TOptions {
        QString TgtPassword;       // a wrong one, else the server's
        QString Server;            // another server named in the file
        int Port = 0;              // another port named in the file
        int TgtPort = 0;           // the target's own, where it is not Port
        bool SavePasswords = true; // else the file keeps none and the list asks for them
        bool Listed = true;
        bool Checked = false;
        bool Data = false;                     // a data compare project
        QString ExecScript;                    // what an "Execute a Script" step runs on the target, waited for
        TCompPrintAction Print = paCompSchema; // of a report step
        bool RunLog = false;                   // the On Completion list logs the run
    };
    // Both sides reached through the relay.
    static TOptions Through(const TSeveringProxy& Relay) {
        TOptions O;
        O.Server = "127.0.0.1";
        O.Port = Relay.Port();
        return O;
    }
    // Table tr on both sides, three rows in the source's, and a trigger tr_bi on the target's.
    static void TriggeredTable(TMySQLTestDb& Src, TMySQLTestDb& Tgt) {
        for (TMySQLTestDb* Db : {&Src, &Tgt})
            Db->Exec("CREATE TABLE tr (id INT NOT NULL PRIMARY KEY, v VARCHAR(10), note VARCHAR(40)) ENGINE=InnoDB");
        Src.Exec("INSERT INTO tr VALUES (1, 'a', 'n'), (2, 'b', 'n'), (3, 'c', 'n')");
        Tgt.Exec("CREATE TRIGGER tr_bi BEFORE INSERT ON tr FOR EACH ROW SET NEW.note = CONCAT('t', NEW.note)");
    }
    // A data compare project whose target is reached through the relay.
    static TOptions DataThrough(const TSeveringProxy& Relay) {
        TOptions O;
        O.Data = true;
        O.Server = "127.0.0.1";
        O.TgtPort = Relay.Port();
        return O;
    }
    void SaveProject(const QString& Name, const TMySQLTestDb& Src, const TMySQLTestDb& Tgt, const QList<int>& Steps) {
        SaveProject(Name, Src, Tgt, Steps, TOptions());
    }
    void SaveProject(const QString& Name, const TMySQLTestDb& Src, const TMySQLTestDb& Tgt, const QList<int>& Steps,
                     const TOptions& O) {
        std::unique_ptr<TSchemaCompareProject> Made =
            O.Data ? std::make_unique<TDataCompareProject>() : std::make_unique<TSchemaCompareProject>();
        TSchemaCompareProject& P = *Made;
        P.WriteFilePath(Projects);
        P.WriteProjectName(Name);
        P.WriteSourceType("TMySQLConnection");
        P.WriteTargetType("TMySQLConnection");
        P.CreateOptions();
        auto* S = static_cast<TMySQLConnection*>(P.ReadSourceConnection());
        auto* T = static_cast<TMySQLConnection*>(P.ReadTargetConnection());
        Src.Fill(*S);
        Tgt.Fill(*T);
        for (TMySQLConnection* C : {S, T}) {
            C->WriteSavePassword(O.SavePasswords);
            if (!O.Server.isEmpty()) C->WriteServerName(O.Server);
            if (O.Port) C->Port = O.Port;
        }
        if (O.TgtPort) T->Port = O.TgtPort;
        if (!O.TgtPassword.isEmpty()) T->WritePassword(O.TgtPassword);
        TOnCompletion* L = P.OnCompletion();
        L->Active = !Steps.isEmpty();
        L->ActiveLog = O.RunLog;
        int OCID = 0;
        for (int Action : Steps) {
            TCompleteItem* C = L->Add();
            C->ActionID = Action;
            C->OCID = ++OCID;
            if (Action == 1) C->ItemName = "%P-sync";
            if (Action == 3) C->PrintAction = O.Print;
            if (Action == 11 || Action == 12) C->ItemName = "%P-snapshot";
            if (Action == CExecScript) {
                C->ExecScript = O.ExecScript;
                C->ExecScriptState = 1;
                C->ExecScriptWait = 0;
            }
        }
        ASSERT_TRUE(P.SaveProject()) << P.ProcessError.toStdString();
        if (O.Listed) {
            TProjectListItem* I =
                AddToList(Name, SettingsTypes::ctMySQL, Src.Name(), Tgt.Name(), !O.SavePasswords, O.Checked);
            I->HasOnCompletion = L->Active;
            if (O.Data) I->ProjectType = ptDataCompare;
        }
    }
    TProjectListItem* AddToList(const QString& Name, SettingsTypes::TConnectType SourceType, const QString& Source,
                                const QString& Target, bool AskPasswords = false, bool Checked = false) {
        TProjectListItem* I = List.Add();
        I->Selected = Checked;
        I->ProjectName = Name;
        I->ProjectFilename = Projects + Name + ".wkf";
        I->SourceType = SourceType;
        I->TargetType = SettingsTypes::ctMySQL;
        I->Source = Source;
        I->Target = Target;
        I->WriteAskSrcPassword(AskPasswords);
        I->WriteAskTgtPassword(AskPasswords);
        I->IsNew = false;
        I->WriteSaved(true);
        return I;
    }
    void SaveList() {
        TProjectGroups Groups;
        TProjectGroup* G = Groups.Add();
        G->GroupID = 0;
        G->GroupName = "(Default)";
        TServerList Servers;
        TXMLProjectList X;
        X.WriteFilename(Projects + "SZSS_ProjectList.xml");
        ASSERT_TRUE(X.Save(&List, &Groups, &Servers));
    }
    // The list file holds List alone: a save over it would keep a project of the last list that a run wrote to
    // since, as another writer's, and a run by its name would run both.
    void SaveListAnew() {
        QFile::remove(Projects + "SZSS_ProjectList.xml");
        SaveList();
    }
    // The client folder of the Oracle projects.
    QString Client() const { return Home / "client"; }
    // An Oracle project "Ora" on both sides (a data compare one where Data), listed alone, over the client folder,
    // which holds the double's need and libclntsh.so; the double's bytes are returned.
    QByteArray SaveOracleProject(bool Data) {
        QDir(Client()).removeRecursively();
        EXPECT_TRUE(QDir().mkpath(Client()));
        QFile Library(QDir(ZELVO_OCI_DOUBLE_DIR).filePath("libclntsh.so"));
        EXPECT_TRUE(Library.open(QIODevice::ReadOnly));
        const QByteArray Original = Library.readAll();
        WriteClientLibrary(Original);
        EXPECT_TRUE(QFile::copy(QDir(ZELVO_OCI_DOUBLE_DIR).filePath("libzelvonnz.so"), Client() + "/libzelvonnz.so"));
        EXPECT_TRUE(
            TSettingsStore(Home.MachineSettingsFile()).WriteString(kProgramKey, kOracleClientFolderValue, Client()));
        std::unique_ptr<TSchemaCompareProject> Made =
            Data ? std::make_unique<TDataCompareProject>() : std::make_unique<TSchemaCompareProject>();
        TSchemaCompareProject& P = *Made;
        P.WriteFilePath(Projects);
        P.WriteProjectName("Ora");
        P.WriteSourceType("TOracleConnection");
        P.WriteTargetType("TOracleConnection");
        P.CreateOptions();
        for (TBaseConnection* Side : {P.ReadSourceConnection(), P.ReadTargetConnection()}) {
            auto* C = static_cast<TOracleConnection*>(Side);
            C->WriteConnectStyle(SettingsTypes::octManual);
            C->WriteServerName("127.0.0.1");
            C->Port = 1521;
            C->WriteServiceName("ORCL");
            C->WriteUserName("scott");
            C->WritePassword("tiger");
            C->WriteSavePassword(true);
        }
        EXPECT_TRUE(P.SaveProject()) << P.ProcessError.toStdString();
        List.Clear();
        TProjectListItem* I = AddToList("Ora", SettingsTypes::ctOracle, "ORCL", "ORCL");
        I->TargetType = SettingsTypes::ctOracle;
        if (Data) I->ProjectType = ptDataCompare;
        SaveListAnew();
        return Original;
    }
    void WriteClientLibrary(const QByteArray& Bytes) {
        QFile Written(Client() + "/libclntsh.so");
        ASSERT_TRUE(Written.open(QIODevice::WriteOnly | QIODevice::Truncate));
        Written.write(Bytes);
    }
    // Runs the program to its end or the limit; the outcome stays in R for the messages.
    const TProgramRun& Run(const QStringList& Args, int LimitMs = 120000,
                           const QList<std::pair<QString, QString>>& Extra = {},
                           std::function<void(QProcess&)> WhileRunning = {}) {
        TProgramStart Start;
        Start.Program = QStringLiteral(ZELVO_PROGRAM_PATH);
        Start.Arguments = Args;
        Start.Environment = Home.Environment(Extra);
        Start.LimitMs = LimitMs;
        Start.WhileRunning = std::move(WhileRunning);
        R = RunProgramProcess(Start);
        return R;
    }
    QStringList FilesNamed(const QString& Part) const {
        QStringList Found;
        for (QDirIterator It(Home.Path(), QDir::Files, QDirIterator::Subdirectories); It.hasNext();) {
            const QString F = It.next();
            if (QFileInfo(F).fileName().contains(Part, Qt::CaseInsensitive)) Found.append(F);
        }
        return Found;
    }
    QString ErrorLog() const {
        QFile F(Logs + "SQLZelvoErrors.log");
        return F.open(QIODevice::ReadOnly) ? QString::fromUtf8(F.readAll()) : QString();
    }
    static qint64 Columns(const TMariaDbTestServer& Server, const TMySQLTestDb& Db, const QString& Table) {
        return Scalar(Server, QString("SELECT COUNT(*) FROM information_schema.columns WHERE table_schema = '%1' AND "
                                      "table_name = '%2'")
                                  .arg(Db.Name(), Table));
    }
    // Files of the home that hold Text, as UTF-8 or as the UTF-16 of the logs.
    QStringList FilesHolding(const QString& Text) const {
        QStringList Found;
        for (const QString& F : FilesNamed("")) {
            QFile In(F);
            if (!In.open(QIODevice::ReadOnly)) continue;
            const QByteArray Bytes = In.readAll();
            if (Bytes.contains(Text.toUtf8()) ||
                QString::fromUtf16(reinterpret_cast<const char16_t*>(Bytes.constData()), Bytes.size() / 2)
                    .contains(Text))
                Found.append(F);
        }
        return Found;
    }
    void ExpectNoFileHolds(const QString& Secret) { EXPECT_EQ(FilesHolding(Secret), QStringList()); }
    // The listed project "Shop" (save only) over a relay to the server, with a fault planted half way through what a
    // whole load reads, as a clean run through a first relay measured it. Null when the relays or that run failed.
    std::unique_ptr<TSeveringProxy> SaveRelayedShop(const TMariaDbTestServer& Server, const TMySQLTestDb& Src,
                                                    const TMySQLTestDb& Tgt,
                                                    const std::function<void(TSeveringProxy&, qint64)>& Plant) {
        TOptions Relayed;
        Relayed.Server = "127.0.0.1";
        TSeveringProxy Measure(Server.Host, quint16(Server.Port));
        auto Faulty = std::make_unique<TSeveringProxy>(Server.Host, quint16(Server.Port));
        for (TSeveringProxy* P : {&Measure, Faulty.get()}) {
            if (P->Port() == 0) return nullptr;
            Relayed.Port = P->Port();
            List.Clear();
            SaveProject("Shop", Src, Tgt, {CSave}, Relayed);
            SaveListAnew();
            if (P == &Measure && (!Run({"Shop", "/Q"}).EndedWith(1) || Measure.ServerBytes() == 0)) {
                ADD_FAILURE() << "the measuring run: " << Describe(R);
                return nullptr;
            }
        }
        Plant(*Faulty, Measure.ServerBytes() / 2);
        // Only a connection past the run's own is a watchdog's probe.
        Faulty->HoldAfter(Measure.Connections());
        return Faulty;
    }
    // A table t the source has one column more of: the sync adds it.
    static void OneColumnMore(TMySQLTestDb& Src, TMySQLTestDb& Tgt) {
        Src.Exec("CREATE TABLE t (id INT NOT NULL PRIMARY KEY, v INT)");
        Tgt.Exec("CREATE TABLE t (id INT NOT NULL PRIMARY KEY)");
    }
    // A unique key the target's rows break: its CREATE INDEX fails on deployment.
    static void FailingUniqueKey(TMySQLTestDb& Src, TMySQLTestDb& Tgt) {
        Src.Exec("CREATE TABLE u (id INT NOT NULL PRIMARY KEY, v INT, UNIQUE KEY uq_v (v))");
        Tgt.Exec("CREATE TABLE u (id INT NOT NULL PRIMARY KEY, v INT)");
        Tgt.Exec("INSERT INTO u VALUES (1, 5), (2, 5)");
    }
    static qint64 Scalar(const TMariaDbTestServer& Server, const QString& Sql) {
        auto Db = CreateDbConnection(MariaDbParams(Server));
        auto Q = Db->CreateQuery();
        Q->SQL() << Sql;
        Q->Open();
        return Q->Eof() ? -1 : Q->Field(0).AsInteger();
    }
    // Whether an ALTER of Tgt has waited at the server for Sec seconds or more.
    static bool AnAlterWaits(const TMariaDbTestServer& Server, const TMySQLTestDb& Tgt, int Sec) {
        return Scalar(Server, QString("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE DB = '%1' AND INFO "
                                      "LIKE 'ALTER TABLE%' AND TIME >= %2")
                                  .arg(Tgt.Name())
                                  .arg(Sec)) > 0;
    }

    TProgramHome Home;
    QString Projects, Logs;
    TProgramRun R;
    TProjectList List;
};

TEST_F(CommandLineRun, ACleanQuietRunSyncsTheTargetAndEndsWithZero) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb Src(server), Tgt(server);
    Src.Exec("CREATE TABLE t (id INT NOT NULL PRIMARY KEY, v INT)");
    Tgt.Exec("CREATE TABLE t (id INT NOT NULL PRIMARY KEY)");
    Tgt.Exec("INSERT INTO t VALUES (1), (2)");
    SaveProject("Shop", Src, Tgt, {CSave, CExecute});
    SaveList();

    EXPECT_TRUE(Run({"Shop", "/Q"}).EndedWith(0)) << Describe(R);
    EXPECT_FALSE(FilesNamed("Shop-sync").isEmpty());
    EXPECT_EQ(Columns(server, Tgt, "t"), 2);
    EXPECT_EQ(Scalar(server, QString("SELECT COUNT(*) FROM `%1`.t").arg(Tgt.Name())), 2);
    // The project file keeps its password enciphered; no file holds it in clear.
    ExpectNoFileHolds(server.Password);
}

// An Oracle project whose client folder holds a libclntsh.so naming a need outside its file, one cut short as an
// interrupted unzip leaves it, or one damaged inside where only the system's loader looks (its dynamic section
// zeroed, its relocations of a wrong size, its first initializer no code, the name of a symbol it needs overwritten):
// the run ends by the error that names the damaged library, said once, never by a signal.
TEST_F(CommandLineRun, AnOracleProjectOverADamagedClientLibraryEndsWithMinusOneAndSaysSo) {
    const QByteArray Original = SaveOracleProject(false);
    const QList<std::pair<QByteArray, QString>> Damages{
        {WithNeedOutside(Original), "the name of a library it needs lies outside the file"},
        {Original.left(4096), "a loadable segment"},
        {WithDynamicPageZeroed(Original), "its dynamic section lacks its string table (DT_STRTAB)"},
        {WithDynamicEntry(Original, DT_RELAENT, [](Elf64_Dyn& D) { D.d_un.d_val = 25; }),
         "the system's loader stopped at an inconsistency in it"},
        {WithInitializerInItsHeader(Original), "loading it ended the process that tried it by signal 11"},
        {WithSymbolNameOverwritten(Original, KClientLoadSymbol), "the name of a symbol it needs is unreadable"}};
    for (const auto& [Bytes, Said] : Damages) {
        WriteClientLibrary(Bytes);
        EXPECT_TRUE(Run({"Ora", "/Q"}, 60000).EndedWith(255)) << Describe(R);
        EXPECT_TRUE(R.Err.contains(Client() + "/libclntsh.so is damaged: " + Said)) << Describe(R);
        EXPECT_EQ(R.Err.count("unzip the Oracle client into its folder again"), 1) << Describe(R);
        // no bytes of the damage are echoed
        EXPECT_FALSE(R.Err.contains(QChar(0xFFFD))) << Describe(R);
        // both sides load the one client
        EXPECT_TRUE(R.Err.contains("In Source and Target: The Oracle client library " + Client())) << Describe(R);
    }
}

// A client damaged where only a connect reaches (its server attach faults), under a schema and a data compare
// project: the trial takes that road, so the run ends with -1 and names the file, for both sides, never by a signal.
TEST_F(CommandLineRun, AnOracleProjectOverAClientThatFaultsInItsConnectEndsWithMinusOneAndNamesIt) {
    for (const bool Data : {false, true}) {
        SaveOracleProject(Data);
        QFile Crashing(QStringLiteral(ZELVO_OCI_NEEDS_DIR "/oci_double_crash_2/libclntsh.so"));
        ASSERT_TRUE(Crashing.open(QIODevice::ReadOnly));
        WriteClientLibrary(Crashing.readAll());
        EXPECT_TRUE(Run({"Ora", "/Q"}, 60000).EndedWith(255)) << Data << Describe(R);
        EXPECT_TRUE(R.Err.contains(Client() + "/libclntsh.so is damaged: its first calls (creating environments, "
                                              "attaching to a server, reading the error) ended the process that tried "
                                              "it by signal 11"))
            << Data << Describe(R);
        EXPECT_EQ(R.Err.count("unzip the Oracle client into its folder again"), 1) << Data << Describe(R);
        EXPECT_TRUE(R.Err.contains("In Source and Target: The Oracle client library " + Client()))
            << Data << Describe(R);
    }
}

// A client whose data library never ends loading: the trial's time runs out once for the whole run, not at each of
// its connects, and that is said as such, without calling the client damaged.
TEST_F(CommandLineRun, AnOracleTrialThatDoesNotEndCostsItsTimeOnceAndIsNotCalledDamage) {
    SaveOracleProject(false);
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(ZELVO_OCI_NEEDS_DIR "/oci_need_hangs/libzelvonnz.so"), Client() + "/libociei.so"));
    QElapsedTimer Took;
    Took.start();
    EXPECT_TRUE(Run({"Ora", "/Q"}, 60000).EndedWith(255)) << Describe(R);
    EXPECT_LT(Took.elapsed(), 20000) << "the trial ran out of time more than once";
    EXPECT_TRUE(R.Err.contains("trying it in a process of its own did not end within 10 seconds (loading " + Client() +
                               "/libociei.so)"))
        << Describe(R);
    EXPECT_FALSE(R.Err.contains("is damaged")) << Describe(R);
    EXPECT_FALSE(R.Err.contains("unzip the Oracle client into its folder again")) << Describe(R);
    EXPECT_TRUE(R.Err.contains("In Source and Target: The Oracle client library " + Client())) << Describe(R);
}

TEST_F(CommandLineRun, AQuietHistoryRunWithoutOnCompletionDeploysTheCheckedObjects) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb Src(server), Tgt(server);
    Src.Exec("CREATE TABLE t (id INT NOT NULL PRIMARY KEY, v INT)");
    Tgt.Exec("CREATE TABLE t (id INT NOT NULL PRIMARY KEY)");
    Tgt.Exec("INSERT INTO t VALUES (1), (2)");
    SaveProject("Plain", Src, Tgt, {});
    SaveList();

    EXPECT_TRUE(Run({"Plain", "/R", "/Q"}, 60000).EndedWith(0)) << Describe(R);
    EXPECT_EQ(Columns(server, Tgt, "t"), 2);
    EXPECT_EQ(FilesHolding("Compare after deployment: 0 Different").size(), 1) << "the log tells the re-compare";
    EXPECT_EQ(Scalar(server, QString("SELECT COUNT(*) FROM `%1`.t").arg(Tgt.Name())), 2);
}

// The project folder on a disk that is full by the end of the run: the run's own work is done, yet the list and
// the history it writes at its end find no room. Both stay as they were, standard error names each, and the run
// does not end with 0.
TEST_F(CommandLineRun, AQuietRunWhoseListCannotBeWrittenKeepsItAndDoesNotEndWithZero) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb Src(server), Tgt(server);
    TFullDisk Disk;
    ASSERT_TRUE(Disk.IsValid());
    Projects = Disk.Path() + "/";
    TSettingsStore Store(Home.MachineSettingsFile());
    ASSERT_TRUE(Store.WriteString(kProgramKey, kProjectFolderValue, Projects));
    SaveSettings(Projects);
    SaveProject("Plain", Src, Tgt, {});
    SaveList();
    ASSERT_TRUE(Run({"Plain", "/R", "/Q"}, 60000).EndedWith(0)) << Describe(R);
    const QString ListFile = Projects + "SZSS_ProjectList.xml", HistoryFile = Projects + "ZelvoProjectHistory.xml";
    QFile ListIn(ListFile), HistoryIn(HistoryFile);
    ASSERT_TRUE(ListIn.open(QIODevice::ReadOnly) && HistoryIn.open(QIODevice::ReadOnly)) << HistoryFile.toStdString();
    const QByteArray List = ListIn.readAll(), History = HistoryIn.readAll();
    ListIn.close();
    HistoryIn.close();

    Disk.Fill();
    Run({"Plain", "/R", "/Q"}, 60000);
    Disk.Free();
    EXPECT_TRUE(R.EndedWith(255)) << Describe(R);
    // The list's lock file may be what finds no room first; either way its line names the list and the reason.
    const QStringList ListLines = R.Err.split(u'\n').filter(ListFile);
    ASSERT_EQ(ListLines.size(), 1) << Describe(R);
    EXPECT_TRUE(ListLines[0].startsWith("The project list was not saved: Cannot write \"" + ListFile + "\"") ||
                ListLines[0].startsWith("The project list " + ListFile + " cannot be locked for writing"))
        << Describe(R);
    EXPECT_TRUE(ListLines[0].contains(Disk.NoRoomText())) << Describe(R);
    // The history is written under the list's lock: the lock file may be what finds no room for it too.
    const QStringList HistoryLines = R.Err.split(u'\n').filter(HistoryFile);
    ASSERT_EQ(HistoryLines.size(), 1) << Describe(R);
    EXPECT_TRUE(HistoryLines[0].startsWith("The run history was not saved: Cannot write \"" + HistoryFile + "\"") ||
                HistoryLines[0].startsWith("The run history " + HistoryFile + " cannot be locked for writing"))
        << Describe(R);
    EXPECT_TRUE(HistoryLines[0].contains(Disk.NoRoomText())) << Describe(R);
    ASSERT_TRUE(ListIn.open(QIODevice::ReadOnly) && HistoryIn.open(QIODevice::ReadOnly));
    EXPECT_EQ(ListIn.readAll(), List);
    EXPECT_EQ(HistoryIn.readAll(), History);
}

TEST_F(CommandLineRun, AHistoryRunCountsAColumnOrderTheOptionsIgnoreAsEqual) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb Src(server), Tgt(server);
    // The new column is deployed; a column that only moved is never moved, and with "Preserve Column Order: No" the
    // table is equal: the compare after the deployment finds nothing different.
    Src.Exec("CREATE TABLE t (id INT NOT NULL PRIMARY KEY, v INT)");
    Tgt.Exec("CREATE TABLE t (id INT NOT NULL PRIMARY KEY)");
    Src.Exec("CREATE TABLE m (id INT NOT NULL PRIMARY KEY, a INT, b INT)");
    Tgt.Exec("CREATE TABLE m (id INT NOT NULL PRIMARY KEY, b INT, a INT)");
    SaveProject("Moved", Src, Tgt, {});
    SaveList();

    EXPECT_TRUE(Run({"Moved", "/R", "/Q"}, 60000).EndedWith(0)) << Describe(R);
    EXPECT_EQ(Columns(server, Tgt, "t"), 2) << "the deployment ran";
    EXPECT_EQ(FilesHolding("Compare after deployment: 0 Different").size(), 1);
    // The next run on the unchanged pair agrees.
    EXPECT_TRUE(Run({"Moved", "/R", "/Q"}, 60000).EndedWith(0)) << Describe(R);
}

// A history run from the project's file: the compare after its deployment reads the target as the deployment left
// it, where a column order the options ignore is no difference.
TEST_F(CommandLineRun, AHistoryRunFromItsFileCountsWhatTheDeploymentLeft) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb Src(server), Tgt(server);
    Src.Exec("CREATE TABLE inventory (id INT NOT NULL PRIMARY KEY, film INT, store INT, at DATETIME)");
    Tgt.Exec("CREATE TABLE inventory (id INT NOT NULL PRIMARY KEY, store INT, film INT, at DATETIME)");
    Src.Exec("CREATE TABLE film (id INT NOT NULL PRIMARY KEY, title VARCHAR(20), rating CHAR(5))");
    Tgt.Exec("CREATE TABLE film (id INT NOT NULL PRIMARY KEY, title VARCHAR(10))");
    Tgt.Exec("INSERT INTO film VALUES (1, 'a'), (2, 'b')");
    Src.Exec("CREATE TABLE store (id INT NOT NULL PRIMARY KEY, city VARCHAR(20), KEY k_city (city))");
    Src.Exec("CREATE VIEW film_list AS SELECT id, title FROM film");
    TOptions Unlisted;
    Unlisted.Listed = false;
    SaveProject("Sakila", Src, Tgt, {}, Unlisted);
    SaveList();

    EXPECT_TRUE(Run({Projects + "Sakila.wkf", "/R", "/Q"}, 60000).EndedWith(0)) << Describe(R);
    EXPECT_EQ(Columns(server, Tgt, "film"), 3) << "the deployment ran";
    EXPECT_EQ(Columns(server, Tgt, "store"), 2);
    EXPECT_EQ(FilesHolding("Compare after deployment: 0 Different").size(), 1) << Describe(R);
    EXPECT_EQ(Scalar(server, QString("SELECT COUNT(*) FROM `%1`.film").arg(Tgt.Name())), 2);
    EXPECT_TRUE(Run({Projects + "Sakila.wkf", "/R", "/Q"}, 60000).EndedWith(0)) << Describe(R);

    // Many tables that differ by one column each: every one is deployed and none is left.
    TMySQLTestDb ManySrc(server), ManyTgt(server);
    for (int I = 0; I < 100; ++I) {
        ManySrc.Exec(QString("CREATE TABLE t%1 (id INT NOT NULL PRIMARY KEY, v INT, w INT)").arg(I));
        ManyTgt.Exec(QString("CREATE TABLE t%1 (id INT NOT NULL PRIMARY KEY, v INT)").arg(I));
    }
    ManyTgt.Exec("INSERT INTO t99 VALUES (1, 1)");
    SaveProject("Many", ManySrc, ManyTgt, {}, Unlisted);
    EXPECT_TRUE(Run({Projects + "Many.wkf", "/R", "/Q"}, 120000).EndedWith(0)) << Describe(R);
    EXPECT_EQ(Columns(server, ManyTgt, "t0"), 3);
    EXPECT_EQ(Columns(server, ManyTgt, "t99"), 3);
    EXPECT_EQ(Scalar(server, QString("SELECT COUNT(*) FROM `%1`.t99").arg(ManyTgt.Name())), 1);
    // Each run's log line says 0, as its exit code does.
    EXPECT_EQ(FilesHolding("Compare after deployment: 0 Different").size(), 1) << Describe(R);
    for (int Digit = 1; Digit <= 9; ++Digit)
        EXPECT_EQ(FilesHolding(QString("Compare after deployment: %1").arg(Digit)), QStringList());
}

// A synced pair whose only difference is a column order the options ignore: the log's counts and the exit code
// say equal, as the result tree does.
TEST_F(CommandLineRun, ASyncedPairWithAColumnOrderDifferenceEndsWithZero) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb Src(server), Tgt(server);
    Src.Exec("CREATE TABLE inventory (id INT NOT NULL PRIMARY KEY, film INT, store INT)");
    Tgt.Exec("CREATE TABLE inventory (id INT NOT NULL PRIMARY KEY, store INT, film INT)");
    for (TMySQLTestDb* D : {&Src, &Tgt})
        D->Exec("CREATE TABLE film (id INT NOT NULL PRIMARY KEY, title VARCHAR(20))");
    SaveProject("Synced", Src, Tgt, {CSave});
    SaveList();

    EXPECT_TRUE(Run({"Synced", "/Q"}, 60000).EndedWith(0)) << Describe(R);
    EXPECT_FALSE(R.Err.contains("Project")) << Describe(R);
    EXPECT_EQ(FilesHolding("Located 2 Objects, 0 Different and 2 Equal").size(), 1);
    EXPECT_EQ(FilesHolding("Different Total: 0").size(), 1);
}

// A quiet run while the window is open: the window read the list before the run and shows the run's Last Run once
// the run wrote it, without a save or a start of its own; its save of a rename, and its exit, keep the run's write.
TEST_F(CommandLineRun, AQuietRunWhileTheWindowIsOpenKeepsItsLastRunThroughTheWindowsExit) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb Src(server), Tgt(server);
    OneColumnMore(Src, Tgt);
    SaveProject("Shop", Src, Tgt, {CSave});
    AddToList("Orders", SettingsTypes::ctMySQL, Src.Name(), Tgt.Name());
    SaveList();
    const QString ListFile = Projects + "SZSS_ProjectList.xml";
    const auto LastRunOnDisk = [&](const QString& Name) {
        TXMLProjectList Reader;
        Reader.WriteFilename(ListFile);
        TProjectList Read;
        const TProjectListItem* I = Reader.LoadList(&Read) ? Read.FindByName(Name) : nullptr;
        return I ? I->LastRun : -1.0;
    };
    TSystemSettings WindowSettings;
    WindowSettings.WriteProjectFolder(Projects);
    auto Window = std::make_unique<TfProjectManager>(nullptr, &WindowSettings);
    Window->LoadList(ListFile);
    TProjectListItem* Shown = Window->ProjectList()->FindByName("Shop");
    ASSERT_TRUE(Shown);
    ASSERT_EQ(Shown->LastRun, 0);

    ASSERT_TRUE(Run({"Shop", "/Q"}).Finished) << Describe(R);
    const double RunsLastRun = LastRunOnDisk("Shop");
    ASSERT_GT(RunsLastRun, 40000.0) << Describe(R);
    EXPECT_TRUE(PumpUntil([&] { return Shown->LastRun == RunsLastRun; }, 10000)) << Shown->LastRun;

    TProjectListItem* Renamed = Window->ProjectList()->FindByName("Orders");
    ASSERT_TRUE(Renamed);
    Renamed->ProjectName = "Orders nightly";
    Renamed->ProjectFilename = Projects + "Orders nightly.wkf";
    Window->SaveProjectStuff(false, true);
    EXPECT_EQ(LastRunOnDisk("Shop"), RunsLastRun);
    EXPECT_GE(LastRunOnDisk("Orders nightly"), 0.0);
    EXPECT_EQ(LastRunOnDisk("Orders"), -1.0);
    Window.reset();
    EXPECT_EQ(LastRunOnDisk("Shop"), RunsLastRun);
    EXPECT_GE(LastRunOnDisk("Orders nightly"), 0.0);
}

// Another writer holds the list file while the quiet run ends, longer than the run's hard end waits: the close waits
// for the lock and writes the list, the run ending only after that with its own code (1: the script was saved).
TEST_F(CommandLineRun, AQuietCloseHeldUpWhileItWritesIsNotCut) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb Src(server), Tgt(server);
    OneColumnMore(Src, Tgt);
    SaveProject("Shop", Src, Tgt, {CSave});
    SaveList();
    TSettingsStore Store(Home.MachineSettingsFile());
    // The hard end's grace is 5 s at the least.
    ASSERT_TRUE(Store.WriteString(kProgramKey, kQuietRunTimeoutValue, "5"));
    const QString ListFile = Projects + "SZSS_ProjectList.xml";
    const auto LastRunOnDisk = [&] {
        TXMLProjectList Reader;
        Reader.WriteFilename(ListFile);
        TProjectList Read;
        const TProjectListItem* I = Reader.LoadList(&Read) ? Read.FindByName("Shop") : nullptr;
        return I ? I->LastRun : -1.0;
    };
    // The run writes the list at its close alone: the lock is held from its start, let go 8 s later.
    QLockFile Held(ListFile + ".lock");
    ASSERT_TRUE(Held.tryLock(0));
    QElapsedTimer Since;
    Since.start();
    // Set while the run still runs: a close cut by the hard end is over before.
    QDateTime Released;
    ASSERT_TRUE(Run({"Shop", "/Q"}, 120000, {},
                    [&](QProcess&) {
                        if (Held.isLocked() && Since.elapsed() > 8000) {
                            Held.unlock();
                            Released = QDateTime::currentDateTime();
                        }
                    })
                    .EndedWith(1))
        << Describe(R);
    ASSERT_TRUE(Released.isValid()) << Describe(R);
    // The close's own save landed once the lock was free, with the run's Last Run.
    EXPECT_GT(LastRunOnDisk(), 40000.0);
    EXPECT_GE(QFileInfo(ListFile).lastModified(), Released.addMSecs(-1000));
    EXPECT_FALSE(QFile::exists(ListFile + ".lock"));
}

// Another writer holds the list file for the whole run: the close waits for it as long as the close may take, then
// says that what the run would have written to the list and the history is lost (a quiet run has no next save) and
// ends with -1; the files keep what they held.
TEST_F(CommandLineRun, AQuietCloseThatNeverGetsTheLockSaysWhatIsLostAndEndsWithMinusOne) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb Src(server), Tgt(server);
    SaveProject("Shop", Src, Tgt, {CSave});
    SaveList();
    TSettingsStore Store(Home.MachineSettingsFile());
    ASSERT_TRUE(Store.WriteString(kProgramKey, kQuietRunTimeoutValue, "5"));
    const QString ListFile = Projects + "SZSS_ProjectList.xml", HistoryFile = Projects + "ZelvoProjectHistory.xml";
    QFile ListIn(ListFile);
    ASSERT_TRUE(ListIn.open(QIODevice::ReadOnly));
    const QByteArray Before = ListIn.readAll();
    ListIn.close();
    QLockFile Held(ListFile + ".lock");
    ASSERT_TRUE(Held.tryLock(0));
    EXPECT_TRUE(Run({"Shop", "/Q"}, 120000).EndedWith(255)) << Describe(R);
    const QStringList ListLines = R.Err.split(u'\n').filter("The project list " + ListFile);
    ASSERT_FALSE(ListLines.isEmpty()) << Describe(R);
    EXPECT_TRUE(ListLines.last().contains("is being written by another program")) << Describe(R);
    EXPECT_TRUE(ListLines.last().contains("nothing was written, and the changes are lost")) << Describe(R);
    EXPECT_TRUE(R.Err.contains("The run history " + HistoryFile + " is being written by another program"))
        << Describe(R);
    ASSERT_TRUE(ListIn.open(QIODevice::ReadOnly));
    EXPECT_EQ(ListIn.readAll(), Before);
    EXPECT_FALSE(QFile::exists(HistoryFile));
}

// A quiet run in a fresh home (no machine settings, no settings file) keeps its error log in the project folder it
// makes, as the README says: nothing lands loose in the documents folder.
TEST_F(CommandLineRun, AQuietRunInAFreshHomeLogsInTheProjectFolder) {
    ASSERT_TRUE(QFile::remove(Home.MachineSettingsFile()));
    ASSERT_TRUE(QDir(Projects).removeRecursively());
    EXPECT_TRUE(Run({"Nowhere", "/Q"}).EndedWith(255)) << Describe(R);
    EXPECT_TRUE(R.Err.contains("Project Nowhere not found")) << Describe(R);
    const QString Documents = Home / "Documents/";
    QFile Log(Documents + "SQL QRVSM/SQLZelvoErrors.log");
    ASSERT_TRUE(Log.open(QIODevice::ReadOnly)) << FilesNamed("SQLZelvoErrors").join('\n').toStdString();
    EXPECT_TRUE(Log.readAll().contains("Project Nowhere not found"));
    EXPECT_EQ(QDir(Documents).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"SQL QRVSM"});
}

// A home whose project folder cannot be made (a file stands where a folder of its path goes, which no permission
// gets past): the quiet run ends at once with -1 and says which folder, rather than wait for a run never started.
TEST_F(CommandLineRun, AQuietRunWhoseProjectFolderCannotBeMadeEndsAtOnceWithMinusOne) {
    QFile Blocker(Home / "Blocker");
    ASSERT_TRUE(Blocker.open(QIODevice::WriteOnly));
    Blocker.close();
    const QString Unmade = Home / "Blocker/Projects/";
    TSettingsStore Store(Home.MachineSettingsFile());
    ASSERT_TRUE(Store.WriteString(kProgramKey, kProjectFolderValue, Unmade));
    EXPECT_TRUE(Run({"Shop", "/Q"}, 30000).EndedWith(255)) << Describe(R);
    EXPECT_TRUE(R.Err.contains("The project files folder " + Unmade + " cannot be created.")) << Describe(R);
}

// A project file given beside a project that runs: one that is there but cannot be read is a failed load, wherever
// its damage lies; one that is not there matched nothing, which fails the run only when nothing ran.
TEST_F(CommandLineRun, AnUnreadableProjectFileBesideAGoodProjectEndsWithMinusOne) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb Src(server), Tgt(server);
    for (TMySQLTestDb* D : {&Src, &Tgt})
        D->Exec("CREATE TABLE t (id INT NOT NULL PRIMARY KEY)");
    SaveProject("Good", Src, Tgt, {CSave, CExecute});
    SaveList();
    const struct {
        const char* Name;
        QByteArray Bytes;
        const char* Said;
    } Cases[] = {
        {"Empty.wkf", QByteArray(), "The length of the file is less than expected"},
        {"Junk.wkf", QByteArray(3000, '\x9c'), "Cannot find the Project Name line"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        const QString File = Home / C.Name;
        QFile Out(File);
        ASSERT_TRUE(Out.open(QIODevice::WriteOnly));
        Out.write(C.Bytes);
        Out.close();
        EXPECT_TRUE(Run({"Good", File, "/Q"}).EndedWith(255)) << Describe(R);
        EXPECT_TRUE(R.Err.contains(File + ": ")) << Describe(R);
        EXPECT_TRUE(R.Err.contains(C.Said)) << Describe(R);
    }
    EXPECT_TRUE(Run({"Good", Home / "Gone.wkf", "/Q"}).EndedWith(0)) << Describe(R);
    EXPECT_TRUE(Run({Home / "Gone.wkf", "/Q"}).EndedWith(255)) << Describe(R);
}

TEST_F(CommandLineRun, AWrongPasswordOnTheSecondProjectNamesThatProjectAndEndsWithMinusOne) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb Src(server), Tgt(server), Tgt2(server);
    Src.Exec("CREATE TABLE t (id INT NOT NULL PRIMARY KEY, v INT)");
    for (TMySQLTestDb* D : {&Tgt, &Tgt2})
        D->Exec("CREATE TABLE t (id INT NOT NULL PRIMARY KEY)");
    SaveProject("First", Src, Tgt, {CSave, CExecute});
    TOptions Wrong;
    Wrong.TgtPassword = "not-the-password";
    SaveProject("Second", Src, Tgt2, {CSave, CExecute}, Wrong);
    SaveList();

    EXPECT_TRUE(Run({"Nowhere", "/Q"}).EndedWith(255)) << Describe(R);
    EXPECT_TRUE(R.Err.contains("Project Nowhere not found")) << Describe(R);

    EXPECT_TRUE(Run({"First", "Second", "/Q"}).EndedWith(255)) << Describe(R);
    EXPECT_TRUE(R.Err.contains("Project Second failed: In Target: ")) << Describe(R);
    EXPECT_TRUE(R.Err.contains("Access denied for user")) << Describe(R);
    EXPECT_FALSE(R.Err.contains("Project First failed")) << Describe(R);
    EXPECT_FALSE(R.Err.contains("not-the-password"));
    EXPECT_EQ(Columns(server, Tgt, "t"), 2) << "the first project ran through";
    EXPECT_EQ(Columns(server, Tgt2, "t"), 1);
    EXPECT_TRUE(ErrorLog().contains("Project Second failed")) << ErrorLog().toStdString();
}

TEST_F(CommandLineRun, NoPasswordAnywhereNamesTheSideAndAStoredOneGivenOnTheCommandLineIsDeciphered) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb Src(server), Tgt(server);
    Src.Exec("CREATE TABLE t (id INT NOT NULL PRIMARY KEY, v INT)");
    Tgt.Exec("CREATE TABLE t (id INT NOT NULL PRIMARY KEY)");
    TOptions Unsaved;
    Unsaved.SavePasswords = false;
    SaveProject("Shop", Src, Tgt, {CSave, CExecute}, Unsaved);
    SaveList();

    EXPECT_TRUE(Run({"Shop", "/Q"}).EndedWith(255)) << Describe(R);
    EXPECT_TRUE(R.Err.contains("Project Shop failed: Source Password missing.")) << Describe(R);
    // The card records the run that started.
    QFile ListFile(Projects + "SZSS_ProjectList.xml");
    ASSERT_TRUE(ListFile.open(QIODevice::ReadOnly));
    const QRegularExpressionMatch LastRun =
        QRegularExpression("<LastRun>([^<]*)</LastRun>").match(QString::fromUtf8(ListFile.readAll()));
    ASSERT_TRUE(LastRun.hasMatch());
    EXPECT_GT(LastRun.captured(1).toDouble(), 0) << LastRun.captured(0).toStdString();
    // The same project run from a copy of its file is named by the file given.
    ASSERT_TRUE(QDir().mkpath(Home / "Copy"));
    ASSERT_TRUE(QFile::copy(Projects + "Shop.wkf", Home / "Copy/Shop.wkf"));
    EXPECT_TRUE(Run({Home / "Copy/Shop.wkf", "/Q"}).EndedWith(255)) << Describe(R);
    EXPECT_TRUE(R.Err.contains("Project " + Home / "Copy/Shop.wkf failed: Source Password missing.")) << Describe(R);
    EXPECT_FALSE(R.Err.contains("_Copy")) << Describe(R);

    // A listed project asking for its passwords takes the command line's, stored ones deciphered as for files.
    bool Ok = false;
    const QString Stored = EncodePassword(server.Password, 0, &Ok);
    ASSERT_TRUE(Ok);
    EXPECT_TRUE(Run({"Shop", "/Q", "/SP:" + Stored, "/TP:" + Stored}).EndedWith(0)) << Describe(R);
    EXPECT_EQ(Columns(server, Tgt, "t"), 2);
}

TEST_F(CommandLineRun, AConnectionKilledMidLoadEndsWithMinusOne) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb Src(server), Tgt(server);
    for (int I = 0; I < 30; ++I)
        Src.Exec(QString("CREATE TABLE t%1 (id INT NOT NULL PRIMARY KEY, v VARCHAR(20), w INT, KEY k_v (v))").arg(I));
    Tgt.Exec("CREATE TABLE t0 (id INT NOT NULL PRIMARY KEY)");
    const auto Cut = SaveRelayedShop(server, Src, Tgt, [](TSeveringProxy& P, qint64 Half) { P.SeverAfter(Half); });
    ASSERT_TRUE(Cut);
    EXPECT_TRUE(Run({"Shop", "/Q"}).EndedWith(255)) << Describe(R);
    EXPECT_TRUE(Cut->Severed());
    EXPECT_TRUE(R.Err.contains("Project Shop failed: ")) << Describe(R);
    EXPECT_EQ(R.Err.count("Project Shop failed"), 1) << Describe(R);
}

// A rebuild of r (a new collation) cut before each of its statements in turn: the run stops there, no row of r or of
// the child table that refers to it is lost, and the next quiet run brings the pair in line.
TEST_F(CommandLineRun, ARebuildCutAtAnyStatementKeepsEveryRowAndTheNextRunConverges) {
    ZELVO_REQUIRE_MARIADB(server);
    const char* const Cuts[] = {"CREATE TABLE `Tmp_zelvo_xxx_r`",
                                "INSERT INTO `Tmp_zelvo_xxx_r`",
                                "SET @zelvo_copied",
                                "SET @zelvo_sql",
                                "EXECUTE zelvo_stmt",
                                "DEALLOCATE PREPARE zelvo_stmt",
                                "DROP TABLE IF EXISTS `Old_zelvo_xxx_r`"};
    for (const char* Cut : Cuts) {
        SCOPED_TRACE(Cut);
        TMySQLTestDb Src(server), Tgt(server);
        for (auto [Db, Collation] : {std::pair{&Src, "utf8mb4_bin"}, std::pair{&Tgt, "utf8mb4_general_ci"}}) {
            Db->Exec(QString("CREATE TABLE r (id INT NOT NULL PRIMARY KEY, v VARCHAR(10), KEY kv (v)) ENGINE=InnoDB "
                             "COLLATE %1")
                         .arg(Collation));
            Db->Exec("CREATE TABLE c (id INT NOT NULL PRIMARY KEY, r_id INT, CONSTRAINT fk_c_r FOREIGN KEY (r_id) "
                     "REFERENCES r (id)) ENGINE=InnoDB");
        }
        Tgt.Exec("INSERT INTO r VALUES (1, 'one'), (2, 'two'), (3, 'three')");
        Tgt.Exec("INSERT INTO c VALUES (10, 1), (20, 3)");
        const auto Count = [&](const QString& Where) {
            return Scalar(server, QString("SELECT COUNT(*) FROM %1").arg(Where.arg(Tgt.Name())));
        };
        TSeveringProxy Relay(server.Host, quint16(server.Port));
        ASSERT_NE(Relay.Port(), 0);
        const TOptions Relayed = Through(Relay);
        List.Clear();
        SaveProject("Rebuild", Src, Tgt, {CSave, CExecute}, Relayed);
        SaveListAnew();
        Relay.SeverOnClientText(Cut);
        EXPECT_FALSE(Run({"Rebuild", "/Q"}).EndedWith(0)) << Describe(R);
        ASSERT_TRUE(Relay.Severed()) << Describe(R);
        EXPECT_TRUE(R.Err.contains("The connection to the server was lost at line")) << Describe(R);
        EXPECT_FALSE(R.Err.contains("in \"\":")) << "a run-ending row names no statement of its own" << Describe(R);
        // r keeps every row at every point of the swap
        EXPECT_EQ(Count("`%1`.r"), 3) << Describe(R);

        List.Clear();
        SaveProject("Rebuild", Src, Tgt, {CSave, CExecute});
        SaveListAnew();
        EXPECT_TRUE(Run({"Rebuild", "/Q"}).EndedWith(0)) << Describe(R);
        EXPECT_EQ(Count("`%1`.r"), 3);
        EXPECT_EQ(Count("`%1`.c"), 2);
        EXPECT_EQ(
            Count("information_schema.TABLES WHERE TABLE_SCHEMA = '%1' AND TABLE_NAME LIKE '%\\_zelvo\\_xxx\\_%'"), 0);
        EXPECT_EQ(
            Count("information_schema.TABLES WHERE TABLE_SCHEMA = '%1' AND TABLE_NAME = 'r' AND TABLE_COLLATION = "
                  "'utf8mb4_bin'"),
            1);
        EXPECT_EQ(Count("information_schema.REFERENTIAL_CONSTRAINTS WHERE CONSTRAINT_SCHEMA = '%1' AND CONSTRAINT_NAME "
                        "= 'fk_c_r'"),
                  1);
    }
}

// Leftovers planted as cuts and older versions leave them, then the project run twice: rows whose only copy is a
// leftover come back, by key and with their values as they were, and a leftover is dropped only once its table
// holds each of its rows; one kept says so on standard error at every run. Tables of that name form that do not
// hold their table's key and NOT NULL columns are the user's.
TEST_F(CommandLineRun, LeftoversOfCutRebuildsGiveBackEveryRowAndAreKeptWhileTheirTableLacksOne) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb Src(server), Tgt(server), Kept(server);
    for (TMySQLTestDb* Db : {&Src, &Tgt}) {
        Db->Exec("CREATE TABLE city (id INT NOT NULL PRIMARY KEY, txt VARCHAR(20) NOT NULL)");
        Db->Exec("CREATE TABLE language (language_id INT NOT NULL PRIMARY KEY, name CHAR(20) NOT NULL)");
        Db->Exec("CREATE TABLE audit (id INT NOT NULL AUTO_INCREMENT PRIMARY KEY, what VARCHAR(20))");
        Db->Exec("CREATE TABLE tr (id INT NOT NULL PRIMARY KEY, v VARCHAR(20))");
        Db->Exec("CREATE TRIGGER tr_bi BEFORE INSERT ON tr FOR EACH ROW SET NEW.v = CONCAT('t', NEW.v)");
        Db->Exec("CREATE TRIGGER tr_ai AFTER INSERT ON tr FOR EACH ROW INSERT INTO audit (what) VALUES ('tr')");
    }
    Src.Exec("CREATE TABLE address (id INT NOT NULL PRIMARY KEY, txt VARCHAR(20) NOT NULL)");
    Src.Exec("CREATE TABLE tm (id INT NOT NULL PRIMARY KEY, v VARCHAR(20))");
    Src.Exec("CREATE TRIGGER tm_bi BEFORE INSERT ON tm FOR EACH ROW SET NEW.v = CONCAT('t', NEW.v)");
    Src.Exec("CREATE TRIGGER tm_ai AFTER INSERT ON tm FOR EACH ROW INSERT INTO audit (what) VALUES ('tm')");
    // address is missing: a copy cut at 100 rows, and the old table with all 603
    Kept.Exec("CREATE TABLE address (id INT NOT NULL PRIMARY KEY, txt VARCHAR(20) NOT NULL)");
    Kept.Exec("INSERT INTO address SELECT seq, CONCAT('street ', seq * 7) FROM seq_1_to_603");
    Tgt.Exec("CREATE TABLE `Old_zelvo_xxx_address` (id INT NOT NULL PRIMARY KEY, txt VARCHAR(20) NOT NULL)");
    Tgt.Exec(QString("INSERT INTO `Old_zelvo_xxx_address` SELECT * FROM `%1`.address").arg(Kept.Name()));
    Tgt.Exec("CREATE TABLE `Tmp_zelvo_xxx_address` (id INT NOT NULL PRIMARY KEY, txt VARCHAR(20) NOT NULL)");
    Tgt.Exec(
        QString("INSERT INTO `Tmp_zelvo_xxx_address` SELECT * FROM `%1`.address WHERE id <= 100").arg(Kept.Name()));
    // city is full, and a copy holds 50 rows it lacks
    Tgt.Exec("INSERT INTO city SELECT seq, CONCAT('city ', seq) FROM seq_1_to_20");
    Tgt.Exec("CREATE TABLE `Tmp_zelvo_xxx_city` (id INT NOT NULL PRIMARY KEY, txt VARCHAR(20) NOT NULL)");
    Tgt.Exec("INSERT INTO `Tmp_zelvo_xxx_city` SELECT seq, CONCAT('lost ', seq) FROM seq_101_to_150");
    // the user's own tables of that name form, one beside an empty language, one whose table is nowhere
    Tgt.Exec("CREATE TABLE `Tmp_zelvo_xxx_language` (id INT, txt VARCHAR(10))");
    Tgt.Exec("INSERT INTO `Tmp_zelvo_xxx_language` VALUES (1, 'mine'), (2, 'too')");
    Tgt.Exec("CREATE TABLE `Tmp_zelvo_xxx_notes` (id INT NOT NULL PRIMARY KEY, txt VARCHAR(10))");
    Tgt.Exec("INSERT INTO `Tmp_zelvo_xxx_notes` VALUES (1, 'a')");
    // tr is empty with its triggers, tm missing: rows put back must fire none
    for (const char* Leftover : {"Tmp_zelvo_xxx_tr", "Tmp_zelvo_xxx_tm"}) {
        Tgt.Exec(QString("CREATE TABLE `%1` (id INT NOT NULL PRIMARY KEY, v VARCHAR(20))").arg(Leftover));
        Tgt.Exec(QString("INSERT INTO `%1` VALUES (1, 'one'), (2, 'two'), (3, 'three')").arg(Leftover));
    }
    const auto Count = [&](const QString& Where) {
        return Scalar(server, QString("SELECT COUNT(*) FROM %1").arg(Where.arg(Tgt.Name())));
    };
    const auto Table = [&](const QString& Name) {
        return Count(
            QString("information_schema.TABLES WHERE TABLE_SCHEMA = '%1' AND TABLE_NAME = '%2'").arg("%1", Name));
    };
    SaveProject("Leftovers", Src, Tgt, {CSave, CExecute});
    SaveList();
    for (int Pass = 1; Pass <= 2; ++Pass) {
        SCOPED_TRACE(Pass);
        // the script runs clean: what is kept waits for the user, and is said
        if (Pass == 2) {
            // a history run without On Completion, which deploys and compares again
            TOptions Unlisted;
            Unlisted.Listed = false;
            SaveProject("Leftovers", Src, Tgt, {}, Unlisted);
        }
        // the compare after the deployment finds the tables kept for the user, which the target holds alone
        EXPECT_TRUE(Run(Pass == 1 ? QStringList{"Leftovers", "/Q"} : QStringList{"Leftovers", "/R", "/Q"})
                        .EndedWith(Pass == 1 ? 0 : 1))
            << Describe(R);
        // every row of address by key, with the old table's values; both leftovers gone
        EXPECT_EQ(Count("`%1`.address"), 603) << Describe(R);
        EXPECT_EQ(Scalar(server, QString("SELECT COUNT(*) FROM `%1`.address k LEFT JOIN `%2`.address a ON a.id = k.id "
                                         "AND a.txt = k.txt WHERE a.id IS NULL")
                                     .arg(Kept.Name(), Tgt.Name())),
                  0);
        EXPECT_EQ(Table("Tmp_zelvo_xxx_address") + Table("Old_zelvo_xxx_address"), 0) << Describe(R);
        // city's copy stays, and each run says how many rows city lacks
        EXPECT_EQ(Count("`%1`.city"), 20);
        EXPECT_EQ(Count("`%1`.`Tmp_zelvo_xxx_city` WHERE txt = CONCAT('lost ', id)"), 50);
        EXPECT_EQ(R.Err.count("Tmp_zelvo_xxx_city holds 50 rows of city left by an interrupted synchronisation, 50 "
                              "of them not in city: it is kept"),
                  1)
            << Describe(R);
        // the user's tables are not leftovers: language keeps its own (no) rows, and no alert speaks of them
        EXPECT_EQ(Count("`%1`.language"), 0);
        EXPECT_FALSE(R.Err.contains("Tmp_zelvo_xxx_language")) << Describe(R);
        EXPECT_FALSE(R.Err.contains("Tmp_zelvo_xxx_notes")) << Describe(R);
        // tr has triggers: its rows stay in the copy, which is said; tm's come back before its triggers exist
        EXPECT_EQ(Count("`%1`.tr"), 0);
        EXPECT_EQ(Count("`%1`.`Tmp_zelvo_xxx_tr`"), 3);
        EXPECT_TRUE(R.Err.contains("Tmp_zelvo_xxx_tr holds 3 rows of tr left by an interrupted synchronisation: it is "
                                   "kept, as tr has triggers"))
            << Describe(R);
        EXPECT_EQ(Count("`%1`.tm WHERE CONCAT(id, v) IN ('1one', '2two', '3three')"), 3);
        EXPECT_EQ(Table("Tmp_zelvo_xxx_tm"), 0);
        EXPECT_EQ(Count("`%1`.audit"), 0);
        EXPECT_EQ(Count("information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = '%1' AND EVENT_OBJECT_TABLE = 'tm'"), 2);
    }
}

// An empty table that needs a rebuild (a new collation and a NOT NULL column without default), beside the old table
// a cut swap set aside with its 5 rows: the first run puts the rows back and starts no rebuild while that table is
// there, the second rebuilds the table with its rows; at no point is the old table dropped before its rows are in.
TEST_F(CommandLineRun, ARebuildWaitsForTheRowsOfItsKeptOldTable) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb Src(server), Tgt(server);
    Src.Exec("CREATE TABLE r (id INT NOT NULL PRIMARY KEY, v VARCHAR(10), x INT NOT NULL) COLLATE utf8mb4_bin");
    Tgt.Exec("CREATE TABLE r (id INT NOT NULL PRIMARY KEY, v VARCHAR(10)) COLLATE utf8mb4_general_ci");
    Tgt.Exec("CREATE TABLE `Old_zelvo_xxx_r` (id INT NOT NULL PRIMARY KEY, v VARCHAR(10)) COLLATE utf8mb4_general_ci");
    Tgt.Exec("INSERT INTO `Old_zelvo_xxx_r` VALUES (1, 'one'), (2, 'two'), (3, 'three'), (4, 'four'), (5, 'five')");
    const auto Count = [&](const QString& Where) {
        return Scalar(server, QString("SELECT COUNT(*) FROM %1").arg(Where.arg(Tgt.Name())));
    };
    SaveProject("Kept", Src, Tgt, {CSave, CExecute});
    SaveList();
    EXPECT_TRUE(Run({"Kept", "/Q"}).EndedWith(0)) << Describe(R);
    EXPECT_TRUE(R.Err.contains("Old_zelvo_xxx_r holds 5 rows of r left by an interrupted synchronisation, which is "
                               "empty: a script puts them back into r"))
        << Describe(R);
    EXPECT_EQ(Count("`%1`.r WHERE CONCAT(id, v) IN ('1one', '2two', '3three', '4four', '5five')"), 5) << Describe(R);
    EXPECT_EQ(Count("information_schema.TABLES WHERE TABLE_SCHEMA = '%1' AND TABLE_NAME LIKE '%\\_zelvo\\_xxx\\_%'"),
              0);
    EXPECT_TRUE(Run({"Kept", "/Q"}).EndedWith(0)) << Describe(R);
    EXPECT_EQ(Count("`%1`.r WHERE CONCAT(id, v) IN ('1one', '2two', '3three', '4four', '5five')"), 5) << Describe(R);
    EXPECT_EQ(Count("information_schema.TABLES WHERE TABLE_SCHEMA = '%1' AND TABLE_NAME = 'r' AND TABLE_COLLATION = "
                    "'utf8mb4_bin'"),
              1);
    EXPECT_EQ(Columns(server, Tgt, "r"), 3);
}

// A data sync whose link to the target goes down for good at its first insert: the triggers it took off cannot come
// back, so their statements are kept in a file that the failure names, and that file brings them back.
TEST_F(CommandLineRun, ADataSyncWhoseLinkStaysDownKeepsItsTriggersInAFileItNames) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb Src(server), Tgt(server);
    TriggeredTable(Src, Tgt);
    Tgt.Exec("CREATE TRIGGER tr_bi2 BEFORE INSERT ON tr FOR EACH ROW FOLLOWS tr_bi BEGIN\n  IF NEW.v = 'z' THEN SET "
             "NEW.v = 'zz'; END IF;\n  SET NEW.note = CONCAT(NEW.note, '!');\nEND");
    const auto Triggers = [&] {
        return Scalar(
            server,
            QString("SELECT COUNT(*) FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = '%1'").arg(Tgt.Name()));
    };
    TSeveringProxy Relay(server.Host, quint16(server.Port));
    ASSERT_NE(Relay.Port(), 0);
    const TOptions Data = DataThrough(Relay);
    SaveProject("Trig", Src, Tgt, {CSave, CExecute}, Data);
    SaveList();
    Relay.SeverOnClientText("INSERT INTO `tr`");

    EXPECT_FALSE(Run({"Trig", "/Q"}).EndedWith(0)) << Describe(R);
    ASSERT_TRUE(Relay.Severed()) << Describe(R);
    EXPECT_EQ(Triggers(), 0);
    const QRegularExpressionMatch Named =
        QRegularExpression("The triggers tr_bi, tr_bi2 may not have been created again: the statements that restore "
                           "them are kept in (\\S+\\.sql)")
            .match(R.Err);
    ASSERT_TRUE(Named.hasMatch()) << Describe(R);
    ASSERT_TRUE(QFileInfo::exists(Named.captured(1))) << Named.captured(1).toStdString();

    TMySQLConnection Direct;
    Tgt.Fill(Direct);
    TMySQLPhysicalConnect Physical;
    Physical.SetConnection(&Direct);
    QString Errors;
    Physical.OnDataLoad = [&](void*, PRowData Row, int, TDataStatus&) {
        if (Row->ColData.size() == 2 && Row->ColData[1].Text == u"1") Errors += Row->ColData[0].Text + u'\n';
    };
    Physical.ProcessScriptFile(Named.captured(1));
    EXPECT_EQ(Errors, QString());
    EXPECT_EQ(Triggers(), 2);
    Tgt.Exec("INSERT INTO tr (id, v, note) VALUES (100, 'z', 'n')");
    EXPECT_EQ(
        Scalar(server,
               QString("SELECT COUNT(*) FROM `%1`.tr WHERE id = 100 AND v = 'zz' AND note = 'tn!'").arg(Tgt.Name())),
        1);
}

// While a kept file's triggers are missing, every run of a project on that database says so, naming them and the
// file; once they are back, the next run removes the file and says nothing of it.
TEST_F(CommandLineRun, ARunWhileKeptTriggersAreMissingSaysSoAndOneAfterTheyAreBackRemovesTheFile) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb Src(server), Tgt(server);
    TriggeredTable(Src, Tgt);
    Tgt.Exec("CREATE TRIGGER tr_bu BEFORE UPDATE ON tr FOR EACH ROW SET NEW.note = CONCAT('u', NEW.note)");
    TSeveringProxy Relay(server.Host, quint16(server.Port));
    ASSERT_NE(Relay.Port(), 0);
    const TOptions Data = DataThrough(Relay);
    SaveProject("Trig", Src, Tgt, {CSave, CExecute}, Data);
    // The same pair, compared only.
    SaveProject("Look", Src, Tgt, {CSave}, Data);
    SaveList();
    Relay.SeverOnClientText("INSERT INTO `tr`");
    EXPECT_FALSE(Run({"Trig", "/Q"}).EndedWith(0)) << Describe(R);
    ASSERT_TRUE(Relay.Severed()) << Describe(R);
    const QRegularExpressionMatch Named = QRegularExpression("are kept in (\\S+_not_run\\.sql)").match(R.Err);
    ASSERT_TRUE(Named.hasMatch()) << Describe(R);
    const QString Kept = Named.captured(1);
    ASSERT_TRUE(QFileInfo::exists(Kept));

    Relay.Mend();
    // One of the two is back by hand.
    Tgt.Exec("CREATE TRIGGER tr_bu BEFORE UPDATE ON tr FOR EACH ROW SET NEW.note = CONCAT('u', NEW.note)");
    Run({"Look", "/Q"});
    EXPECT_TRUE(R.Err.contains(QString("Project Look: warning: The triggers tr_bi that an interrupted data "
                                       "synchronisation took off are still missing: run %1 to restore them")
                                   .arg(Kept)))
        << Describe(R);
    EXPECT_TRUE(QFileInfo::exists(Kept));

    Tgt.Exec("CREATE TRIGGER tr_bi BEFORE INSERT ON tr FOR EACH ROW SET NEW.note = CONCAT('t', NEW.note)");
    Run({"Look", "/Q"});
    EXPECT_FALSE(R.Err.contains("interrupted data synchronisation")) << Describe(R);
    EXPECT_FALSE(QFileInfo::exists(Kept)) << Describe(R);
}

// A stall ends within the time-out and the check's own bound, the probe held unanswered as the stalled link holds
// it; the message names the side whose statement hung.
// A data sync stalled at its first insert, once its triggers are off, and ended by the watchdog: the statements that
// restore them were kept in a file before the first was dropped, and the end names both. A clean run keeps no file.
TEST_F(CommandLineRun, ADataSyncEndedByItsWatchdogNamesItsTriggersAndTheFileThatRestoresThem) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb Src(server), Tgt(server);
    TriggeredTable(Src, Tgt);
    Tgt.Exec("CREATE TRIGGER tr_bi2 BEFORE INSERT ON tr FOR EACH ROW FOLLOWS tr_bi SET NEW.note = CONCAT(NEW.note, "
             "'!')");
    const QString Count =
        QString("SELECT COUNT(*) FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = '%1'").arg(Tgt.Name());
    TSeveringProxy Relay(server.Host, quint16(server.Port));
    ASSERT_NE(Relay.Port(), 0);
    const TOptions Data = DataThrough(Relay);
    SaveProject("Trig", Src, Tgt, {CSave, CExecute}, Data);
    SaveList();
    TSettingsStore Store(Home.MachineSettingsFile());
    ASSERT_TRUE(Store.WriteString(kProgramKey, kQuietRunTimeoutValue, "2"));
    Relay.StallOnClientText("INSERT INTO `tr`");

    EXPECT_TRUE(Run({"Trig", "/Q"}, 90000).EndedWith(255)) << Describe(R);
    ASSERT_TRUE(Relay.Stalled()) << Describe(R);
    EXPECT_TRUE(R.Err.contains("stopped making progress")) << Describe(R);
    EXPECT_EQ(Scalar(server, Count), 0);
    const QRegularExpressionMatch Named =
        QRegularExpression("The triggers tr_bi, tr_bi2 may not have been created again: the statements that restore "
                           "them are kept in (\\S+_not_run\\.sql)")
            .match(R.Err);
    ASSERT_TRUE(Named.hasMatch()) << Describe(R);
    const QString Kept = Named.captured(1);
    ASSERT_TRUE(QFileInfo::exists(Kept)) << Kept.toStdString();
    Relay.Resume();

    TMySQLConnection Direct;
    Tgt.Fill(Direct);
    TMySQLPhysicalConnect Physical;
    Physical.SetConnection(&Direct);
    QString Errors;
    Physical.OnDataLoad = [&](void*, PRowData Row, int, TDataStatus&) {
        if (Row->ColData.size() == 2 && Row->ColData[1].Text == u"1") Errors += Row->ColData[0].Text + u'\n';
    };
    Physical.ProcessScriptFile(Kept);
    EXPECT_EQ(Errors, QString());
    EXPECT_EQ(Scalar(server, Count), 2);
    ASSERT_TRUE(QFile::remove(Kept));

    // The same sync on a sound link brings its rows with the triggers on, and leaves no kept file.
    Tgt.Exec("INSERT INTO tr VALUES (9, 'z', 'n')");
    EXPECT_TRUE(Run({"Trig", "/Q"}, 90000).EndedWith(0)) << Describe(R);
    EXPECT_EQ(Scalar(server, Count), 2);
    EXPECT_EQ(Scalar(server, QString("SELECT COUNT(*) FROM `%1`.tr WHERE note = 'n'").arg(Tgt.Name())), 3);
    EXPECT_EQ(QDir(QFileInfo(Kept).absolutePath()).entryList({"*_not_run*.sql"}), QStringList()) << Describe(R);
}

TEST_F(CommandLineRun, ARunThatStopsMakingProgressIsEndedByItsWatchdog) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb Src(server), Tgt(server);
    for (int I = 0; I < 10; ++I)
        Src.Exec(QString("CREATE TABLE t%1 (id INT NOT NULL PRIMARY KEY, v INT)").arg(I));
    // A server that stops answering half way through the load, the links left open.
    const auto Hung = SaveRelayedShop(server, Src, Tgt, [](TSeveringProxy& P, qint64 Half) { P.StallAfter(Half); });
    ASSERT_TRUE(Hung);
    TSettingsStore Store(Home.MachineSettingsFile());
    ASSERT_TRUE(Store.WriteString(kProgramKey, kQuietRunTimeoutValue, "10"));

    QElapsedTimer SinceStall;
    Run({"Shop", "/Q"}, 90000, {}, [&](QProcess&) {
        if (Hung->Stalled() && !SinceStall.isValid()) SinceStall.start();
    });
    ASSERT_TRUE(SinceStall.isValid()) << Describe(R);
    const qint64 AfterStall = SinceStall.elapsed();
    EXPECT_TRUE(R.EndedWith(255)) << Describe(R);
    EXPECT_GE(Hung->Held(), 1) << Describe(R);
    // 10 s without progress, 10 s for the servers' answer, a tick of each, and the end: not a second time-out.
    EXPECT_LT(AfterStall, 25000) << Describe(R);
    EXPECT_TRUE(R.Err.contains("the run stopped making progress")) << Describe(R);
    // The load's statement no longer runs at the server: the watchdog names it and its side.
    const QRegularExpressionMatch Shown =
        QRegularExpression(R"re(waiting on the statement in flight on the (Source|Target) for \d+ s, "(.*)": )re")
            .match(R.Err);
    ASSERT_TRUE(Shown.hasMatch()) << Describe(R);
    // The statement shows with no literal in it.
    EXPECT_FALSE(QString(Shown.captured(2)).remove("'...'").contains(u'\'')) << Describe(R);
    EXPECT_FALSE(Shown.captured(2).contains(Src.Name())) << Describe(R);
    EXPECT_TRUE(ErrorLog().contains("the run stopped making progress")) << ErrorLog().toStdString();
}

// The watchdog's probe may still wait on a server that does not answer when the run ends: the program ends all the
// same, with the run's own code, and without waiting for the probe's own bound (15 s to connect).
// A data compare whose source read stalls half way through its rows (the link to the source hangs): the watchdog
// ends the run and names the side and the statement it waited on, not only the compare's progress.
TEST_F(CommandLineRun, AStalledSourceReadOfADataCompareIsNamedWithItsSideAndStatement) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb Src(server), Tgt(server);
    for (TMySQLTestDb* Db : {&Src, &Tgt}) {
        Db->Exec("CREATE TABLE big (id INT NOT NULL PRIMARY KEY, pad VARCHAR(200))");
        Db->Exec("INSERT INTO big SELECT seq, REPEAT('x', 200) FROM seq_1_to_200000");
    }
    TSeveringProxy Relay(server.Host, quint16(server.Port));
    ASSERT_NE(Relay.Port(), 0);
    TOptions Data;
    Data.Data = true;
    Data.Server = "127.0.0.1";
    Data.Port = Relay.Port();
    Data.TgtPort = int(server.Port);
    SaveProject("Stalled", Src, Tgt, {CSave}, Data);
    SaveList();
    TSettingsStore Store(Home.MachineSettingsFile());
    ASSERT_TRUE(Store.WriteString(kProgramKey, kQuietRunTimeoutValue, "2"));
    // Far past what the load reads, far short of the rows.
    Relay.StallAfter(8 * 1024 * 1024);

    EXPECT_TRUE(Run({"Stalled", "/Q"}, 90000).EndedWith(255)) << Describe(R);
    ASSERT_TRUE(Relay.Stalled()) << Describe(R);
    EXPECT_TRUE(R.Err.contains("stopped making progress")) << Describe(R);
    EXPECT_TRUE(R.Err.contains(QRegularExpression("waiting on the statement in flight on the Source for \\d+ s, "
                                                  "\"SELECT [^\"]*`big`")))
        << Describe(R);
    Relay.Resume();
}

TEST_F(CommandLineRun, ARunThatEndsWhileItsWatchdogWaitsOnTheServerEndsWithItsOwnCode) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb Src(server), Tgt(server);
    OneColumnMore(Src, Tgt);
    TSeveringProxy Relay(server.Host, quint16(server.Port));
    ASSERT_NE(Relay.Port(), 0);
    const TOptions Relayed = Through(Relay);
    SaveProject("Locked", Src, Tgt, {CSave, CExecute}, Relayed);
    SaveList();
    TSettingsStore Store(Home.MachineSettingsFile());
    ASSERT_TRUE(Store.WriteString(kProgramKey, kQuietRunTimeoutValue, "2"));

    // The deployment's ALTER waits on a lock another session holds; once it waits, the relay stalls, so the
    // watchdog's probe, made after the run's own links, is held unanswered. Once one is, the relay and the lock let
    // the run go on, and the run ends while the probe still waits.
    auto Holder = CreateDbConnection(MariaDbParams(server));
    Holder->Execute(QString("LOCK TABLES `%1`.t WRITE").arg(Tgt.Name()));
    std::atomic<bool> Ended{false}, Resumed{false};
    QElapsedTimer SinceResumed;
    std::thread Watch([&] {
        while (!Ended && !AnAlterWaits(server, Tgt, 0))
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        Relay.HoldAfter(Relay.Connections());
        Relay.Stall();
        while (!Ended && Relay.Held() == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        SinceResumed.start();
        Relay.Resume();
        Resumed = true;
    });
    Run({"Locked", "/Q"}, 60000, {}, [&](QProcess&) {
        if (Resumed && Holder) Holder.reset();
    });
    const qint64 AfterResume = Resumed ? SinceResumed.elapsed() : -1;
    Ended = true;
    Watch.join();
    EXPECT_TRUE(R.EndedWith(0)) << Describe(R);
    EXPECT_GE(Relay.Held(), 1) << Describe(R);
    // The probe's own bound is 15 s to connect: the end does not wait for it.
    EXPECT_GE(AfterResume, 0) << Describe(R);
    EXPECT_LT(AfterResume, 10000) << Describe(R);
    EXPECT_FALSE(R.Err.contains("stopped making progress")) << Describe(R);
    EXPECT_EQ(Columns(server, Tgt, "t"), 2);
}

// One side's link fails while the other's hangs in a statement: the run fails, and its close, which waits for the
// hanging worker, ends within a grace with the run's own code.
TEST_F(CommandLineRun, ARunThatFailsOnOneSideWhileTheOtherHangsEndsWithMinusOne) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb Src(server), Tgt(server);
    for (TMySQLTestDb* Db : {&Src, &Tgt})
        for (int I = 0; I < 10; ++I)
            Db->Exec(QString("CREATE TABLE t%1 (id INT NOT NULL PRIMARY KEY, v INT)").arg(I));
    Src.Exec("CREATE TABLE only_here (id INT NOT NULL PRIMARY KEY)");
    // Each side through a relay of its own: measured on a clean run, then each stalls half way through its load.
    TSeveringProxy MeasureSrc(server.Host, quint16(server.Port)), MeasureTgt(server.Host, quint16(server.Port));
    TSeveringProxy FaultySrc(server.Host, quint16(server.Port)), FaultyTgt(server.Host, quint16(server.Port));
    for (TSeveringProxy* P : {&MeasureSrc, &MeasureTgt, &FaultySrc, &FaultyTgt})
        ASSERT_NE(P->Port(), 0);
    const auto SaveShop = [&](TSeveringProxy& S, TSeveringProxy& T) {
        TOptions Relayed;
        Relayed.Server = "127.0.0.1";
        Relayed.Port = S.Port();
        Relayed.TgtPort = T.Port();
        List.Clear();
        SaveProject("Shop", Src, Tgt, {CSave}, Relayed);
        SaveListAnew();
    };
    SaveShop(MeasureSrc, MeasureTgt);
    ASSERT_TRUE(Run({"Shop", "/Q"}).EndedWith(1)) << Describe(R);
    for (auto [Faulty, Measure] : {std::pair{&FaultySrc, &MeasureSrc}, std::pair{&FaultyTgt, &MeasureTgt}}) {
        ASSERT_GT(Measure->ServerBytes(), 0);
        Faulty->StallAfter(Measure->ServerBytes() / 2);
        Faulty->HoldAfter(Measure->Connections());
    }
    SaveShop(FaultySrc, FaultyTgt);
    TSettingsStore Store(Home.MachineSettingsFile());
    ASSERT_TRUE(Store.WriteString(kProgramKey, kQuietRunTimeoutValue, "5"));
    // Once both hang, the target's links are cut: the target fails, the source's worker still waits on its server.
    std::atomic<bool> Ended{false};
    std::thread Cut([&] {
        while (!Ended && !(FaultySrc.Stalled() && FaultyTgt.Stalled()))
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        FaultyTgt.Sever();
    });
    Run({"Shop", "/Q"}, 60000);
    Ended = true;
    Cut.join();
    EXPECT_TRUE(R.EndedWith(255)) << Describe(R);
    EXPECT_TRUE(R.Err.contains("Project Shop failed: In Target: ")) << Describe(R);
    EXPECT_EQ(R.Err.count("Project Shop failed"), 1) << Describe(R);
    // The close's grace is 5 s; the orderly close alone waited more than a minute for the worker.
    EXPECT_LT(R.ElapsedMs, 30000) << Describe(R);
}

TEST_F(CommandLineRun, AMissingOrDamagedSnapshotFileFailsTheQuietRunAndSaysWhy) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb Tgt(server);
    const QString Missing = Home / "Snapshots/gone.snp";
    {
        TSchemaCompareProject P;
        P.WriteFilePath(Projects);
        P.WriteProjectName("Snap");
        P.WriteSourceType("TSnapshotConnection");
        P.WriteTargetType("TMySQLConnection");
        P.CreateOptions();
        auto* S = static_cast<TSnapshotConnection*>(P.ReadSourceConnection());
        S->WriteFilename(Missing);
        S->WriteServerName("127.0.0.1");
        Tgt.Fill(*static_cast<TMySQLConnection*>(P.ReadTargetConnection()));
        P.ReadTargetConnection()->WriteSavePassword(true);
        ASSERT_TRUE(P.SaveProject()) << P.ProcessError.toStdString();
    }
    SaveList();
    // Not listed: the temporary project of a file, which no editor may open.
    EXPECT_TRUE(Run({Projects + "Snap.wkf", "/Q"}, 60000).EndedWith(255)) << Describe(R);
    EXPECT_TRUE(R.Err.contains("the snapshot file " + Missing + " does not exist")) << Describe(R);
    EXPECT_FALSE(R.Err.contains("cannot be edited")) << Describe(R);

    // There but cut short: the reader's reason, with the file.
    {
        ASSERT_TRUE(QDir().mkpath(Home / "Snapshots"));
        QString Error;
        ASSERT_TRUE(WriteEmptySnapshotFile(Missing, "fromfile", Error)) << Error.toStdString();
        QFile F(Missing);
        ASSERT_TRUE(F.open(QIODevice::ReadWrite));
        ASSERT_TRUE(F.resize(F.size() / 2));
    }
    EXPECT_TRUE(Run({Projects + "Snap.wkf", "/Q"}, 60000).EndedWith(255)) << Describe(R);
    EXPECT_TRUE(R.Err.contains("Project " + Projects + "Snap.wkf failed: ")) << Describe(R);
    EXPECT_TRUE(R.Err.contains("The snapshot file " + Missing + " could not be read.")) << Describe(R);
    EXPECT_TRUE(R.Err.contains("the file was cut short or damaged")) << Describe(R);
}

TEST_F(CommandLineRun, AllCheckedWithNoneCheckedEndsWithZeroAtOnce) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb Src(server), Tgt(server);
    SaveProject("Shop", Src, Tgt, {CSave});
    SaveList();
    EXPECT_TRUE(Run({"/A", "/Q"}, 30000).EndedWith(0)) << Describe(R);
    EXPECT_TRUE(FilesNamed("Shop-sync").isEmpty());
}

TEST_F(CommandLineRun, AScriptFailingOnTheTargetEndsWithTenAndSaysWhichStatement) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb Src(server), Tgt(server);
    FailingUniqueKey(Src, Tgt);
    SaveProject("Shop", Src, Tgt, {CSave, CExecute});
    SaveList();
    EXPECT_TRUE(Run({"Shop", "/Q"}).EndedWith(10)) << Describe(R);
    const QStringList Lines = R.Err.split('\n').filter("script error");
    ASSERT_EQ(Lines.size(), 1) << Describe(R);
    EXPECT_TRUE(Lines[0].startsWith("Project Shop: script error (Line:")) << Describe(R);
    EXPECT_TRUE(Lines[0].contains("in \"CREATE UNIQUE INDEX `uq_v` ON `u`")) << Describe(R);
    EXPECT_TRUE(Lines[0].contains("Duplicate entry")) << Describe(R);
    EXPECT_TRUE(ErrorLog().contains(Lines[0])) << ErrorLog().toStdString();
}

// A failing statement that names a password (here a column of that name) is shown with its literals masked on
// standard error, in the error log and in the run log, which are their owner's alone.
TEST_F(CommandLineRun, AFailingStatementNamingAPasswordShowsNoneOfItsValues) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb Src(server), Tgt(server);
    for (TMySQLTestDb* Db : {&Src, &Tgt})
        Db->Exec("CREATE TABLE users (id INT NOT NULL PRIMARY KEY, password VARCHAR(40))");
    Tgt.Exec("ALTER TABLE users ADD CONSTRAINT short_pw CHECK (CHAR_LENGTH(password) < 5)");
    Src.Exec("INSERT INTO users VALUES (1, 'zkwSecretOne')");
    TOptions O;
    O.Data = true;
    O.RunLog = true;
    SaveProject("Users", Src, Tgt, {CExecute}, O);
    SaveList();
    EXPECT_TRUE(Run({"Users", "/Q"}).EndedWith(20)) << Describe(R);
    const QStringList Lines = R.Err.split('\n').filter("script error");
    ASSERT_EQ(Lines.size(), 1) << Describe(R);
    EXPECT_TRUE(Lines[0].contains("INSERT INTO `users`")) << Describe(R);
    EXPECT_FALSE(R.Err.contains("zkwSecret")) << Describe(R);
    EXPECT_TRUE(ErrorLog().contains(Lines[0])) << ErrorLog().toStdString();
    const QStringList RunLogs = FilesNamed("SQLZelvoLog_Users");
    ASSERT_EQ(RunLogs.size(), 1) << FilesNamed("").join(' ').toStdString();
    for (const QString& Log : {Logs + "SQLZelvoErrors.log", RunLogs[0]}) {
        EXPECT_EQ(FilesHolding("zkwSecret").filter(Log), QStringList()) << Log.toStdString();
        EXPECT_EQ(QFile::permissions(Log) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther), 0)
            << Log.toStdString();
    }
}

// A history run deploys and compares again; what its script reported is its code, whatever that compare finds: 10
// for the synchronisation script, 20 for the data script.
TEST_F(CommandLineRun, AHistoryRunWhoseScriptReportedErrorsEndsWithTheScriptsCode) {
    ZELVO_REQUIRE_MARIADB(server);
    struct TCase {
        const char* Name;
        bool Data;
        int Code;
    };
    for (const TCase& Case : {TCase{"Schema", false, 10}, TCase{"Data", true, 20}}) {
        SCOPED_TRACE(Case.Name);
        TMySQLTestDb Src(server), Tgt(server);
        if (Case.Data) {
            // The target refuses one of the rows the script writes.
            Src.Exec("CREATE TABLE c (id INT NOT NULL PRIMARY KEY, v INT)");
            Tgt.Exec("CREATE TABLE c (id INT NOT NULL PRIMARY KEY, v INT CHECK (v < 10))");
            Src.Exec("INSERT INTO c VALUES (1, 1), (2, 50)");
        } else {
            FailingUniqueKey(Src, Tgt);
        }
        TOptions O;
        O.Data = Case.Data;
        List.Clear();
        SaveProject(Case.Name, Src, Tgt, {}, O);
        SaveListAnew();
        EXPECT_TRUE(Run({Case.Name, "/R", "/Q"}, 60000).EndedWith(Case.Code)) << Describe(R);
        EXPECT_TRUE(R.Err.contains("script error")) << Describe(R);
    }
}

// The link is cut while the target's answer to a deployed statement is on its way, and is back at once: the server
// ran the statement, the run never heard. The history run's compare after the deployment finds the pair in sync, yet
// the script reported a failure: the run ends with its code, never 0.
TEST_F(CommandLineRun, AnAnswerLostDuringAHistoryRunsDeploymentEndsWithTheScriptsCode) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb Src(server), Tgt(server);
    OneColumnMore(Src, Tgt);
    TSeveringProxy Relay(server.Host, quint16(server.Port));
    ASSERT_NE(Relay.Port(), 0);
    const TOptions Relayed = Through(Relay);
    SaveProject("Lost", Src, Tgt, {}, Relayed);
    SaveList();

    // The ALTER waits on a lock held here; once it waits the relay stalls, the lock goes, the server runs the ALTER,
    // and its answer, held in the relay, is cut.
    auto Holder = CreateDbConnection(MariaDbParams(server));
    Holder->Execute(QString("LOCK TABLES `%1`.t WRITE").arg(Tgt.Name()));
    std::atomic<bool> Ended{false}, Stalled{false}, Cut{false};
    std::thread Watch([&] {
        while (!Ended && !AnAlterWaits(server, Tgt, 0))
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        Relay.HoldAfter(1 << 20);
        Relay.Stall();
        Stalled = true;
        while (!Ended && Columns(server, Tgt, "t") != 2)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        Relay.CutOpen();
        Cut = true;
    });
    Run({"Lost", "/R", "/Q"}, 60000, {}, [&](QProcess&) {
        if (Stalled && Holder) Holder.reset();
    });
    Ended = true;
    Watch.join();
    EXPECT_TRUE(Cut);
    EXPECT_EQ(Columns(server, Tgt, "t"), 2);
    EXPECT_TRUE(R.EndedWith(10)) << Describe(R);
    EXPECT_TRUE(R.Err.contains("script error")) << Describe(R);
    EXPECT_TRUE(FilesHolding("Compare after deployment: 0 Different").size() == 1) << Describe(R);
}

TEST_F(CommandLineRun, AProjectFileWithOverridesSyncsTheOtherTargetAndKeepsThePasswordsOut) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb Src(server), Tgt(server), Tgt2(server);
    Src.Exec("CREATE TABLE t (id INT NOT NULL PRIMARY KEY, v INT)");
    for (TMySQLTestDb* D : {&Tgt, &Tgt2})
        D->Exec("CREATE TABLE t (id INT NOT NULL PRIMARY KEY)");
    TOptions Elsewhere;
    Elsewhere.Server = "db.invalid";
    Elsewhere.Port = 1;
    Elsewhere.SavePasswords = false;
    Elsewhere.Listed = false;
    SaveProject("Other", Src, Tgt, {CSave, CExecute}, Elsewhere);
    SaveList();
    // host:port reaches a server on a port of its own.
    const QString At = QString("%1:%2").arg(server.Host).arg(server.Port);
    EXPECT_TRUE(Run({Projects + "Other.wkf", "/Q", "/SS:" + At, "/TS:" + At, "/TD:" + Tgt2.Name()}, 120000,
                    {{"ZELVO_SRC_PASSWORD", server.Password}, {"ZELVO_TGT_PASSWORD", server.Password}})
                    .EndedWith(0))
        << Describe(R);
    EXPECT_EQ(Columns(server, Tgt2, "t"), 2);
    EXPECT_EQ(Columns(server, Tgt, "t"), 1);
    // Read at least once while it ran (a run over in under 15 ms leaves nothing to look at).
    EXPECT_FALSE(R.CmdLine.isEmpty());
    EXPECT_FALSE(R.CmdLine.contains(server.Password.toUtf8()));
    EXPECT_FALSE(R.Err.contains(server.Password));
    ExpectNoFileHolds(server.Password);
    // The temporary project never joins the list.
    QFile L(Projects + "SZSS_ProjectList.xml");
    ASSERT_TRUE(L.open(QIODevice::ReadOnly));
    EXPECT_FALSE(L.readAll().contains("Other"));

    // A file that is not there is named.
    EXPECT_TRUE(Run({Projects + "Gone.wkf", "/Q"}).EndedWith(255)) << Describe(R);
    EXPECT_TRUE(R.Err.contains(Projects + "Gone.wkf")) << Describe(R);
}

TEST_F(CommandLineRun, AProjectFileRunsWithThePasswordsStoredInIt) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb Src(server), Tgt(server);
    Src.Exec("CREATE TABLE t (id INT NOT NULL PRIMARY KEY, v INT)");
    Tgt.Exec("CREATE TABLE t (id INT NOT NULL PRIMARY KEY)");
    TOptions Unlisted;
    Unlisted.Listed = false;
    SaveProject("Kept", Src, Tgt, {CSave, CExecute}, Unlisted);
    SaveList();
    EXPECT_TRUE(Run({Projects + "Kept.wkf", "/Q"}).EndedWith(0)) << Describe(R);
    EXPECT_EQ(Columns(server, Tgt, "t"), 2);
}

TEST_F(CommandLineRun, AllCheckedRunsTheCheckedProjectsOnly) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb Src(server), Tgt(server);
    Src.Exec("CREATE TABLE t (id INT NOT NULL PRIMARY KEY, v INT)");
    Tgt.Exec("CREATE TABLE t (id INT NOT NULL PRIMARY KEY)");
    TOptions Checked;
    Checked.Checked = true;
    SaveProject("First", Src, Tgt, {CSave}, Checked);
    SaveProject("Second", Src, Tgt, {CSave}, Checked);
    SaveProject("Third", Src, Tgt, {CSave});
    SaveList();
    // The differences were scripted, not deployed: 1.
    EXPECT_TRUE(Run({"/A", "/Q"}).EndedWith(1)) << Describe(R);
    EXPECT_FALSE(FilesNamed("First-sync").isEmpty());
    EXPECT_FALSE(FilesNamed("Second-sync").isEmpty());
    EXPECT_TRUE(FilesNamed("Third-sync").isEmpty());
}

// The program starts over a damaged run history and layout file: both are set aside and named, the list loads and
// the run goes on.
TEST_F(CommandLineRun, ADamagedHistoryAndLayoutFileAreSetAsideAndTheRunGoesOn) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb Src(server), Tgt(server);
    Src.Exec("CREATE TABLE t (id INT NOT NULL PRIMARY KEY, v INT)");
    Tgt.Exec("CREATE TABLE t (id INT NOT NULL PRIMARY KEY)");
    SaveProject("Shop", Src, Tgt, {CSave, CExecute});
    SaveList();
    const QString History = Projects + "ZelvoProjectHistory.xml";
    const QString Layouts = Projects + "SystemCfg.xml";
    for (const QString& F : {History, Layouts}) {
        QFile Out(F);
        ASSERT_TRUE(Out.open(QIODevice::WriteOnly));
        Out.write("<History><HistoryItems><HistoryItem><PID>1</P");
    }
    EXPECT_TRUE(Run({"Shop", "/Q"}, 60000).EndedWith(0)) << Describe(R);
    EXPECT_EQ(Columns(server, Tgt, "t"), 2) << Describe(R);
    for (const QString& F : {History, Layouts}) {
        EXPECT_TRUE(R.Err.contains(F + " could not be read and was set aside as " + F + ".damaged")) << Describe(R);
        EXPECT_TRUE(QFile::exists(F + ".damaged")) << F.toStdString();
    }
}

// A Close Tab step ends its step; the run's outcome outlives the tab.
TEST_F(CommandLineRun, ACloseTabStepEndsTheRunWithItsOutcome) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb Src(server), Tgt(server);
    FailingUniqueKey(Src, Tgt);
    SaveProject("Saved", Src, Tgt, {CSave, CCloseTab});
    SaveProject("Executed", Src, Tgt, {CExecute, CCloseTab});
    SaveList();

    EXPECT_TRUE(Run({"Saved", "/Q"}, 60000).EndedWith(1)) << Describe(R);
    EXPECT_FALSE(FilesNamed("Saved-sync").isEmpty());
    EXPECT_EQ(FilesHolding("Located 1 Objects, 1 Different and 0 Equal").size(), 1);
    EXPECT_TRUE(Run({"Executed", "/Q"}, 60000).EndedWith(10)) << Describe(R);
    EXPECT_TRUE(R.Err.contains("Project Executed: script error")) << Describe(R);
}

// A project run from its file ends as the same project run by its name from the list, Close Tab step or not.
TEST_F(CommandLineRun, ACloseTabStepEndsARunFromItsFileAsOneByName) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb Src(server), Tgt(server);
    FailingUniqueKey(Src, Tgt);
    const struct {
        const char* Name;
        QList<int> Steps;
        int Code;
    } Cases[] = {{"Saved", {CSave, CCloseTab}, 1}, {"Executed", {CExecute, CCloseTab}, 10}, {"Closed", {CCloseTab}, 1}};
    for (const auto& C : Cases)
        SaveProject(C.Name, Src, Tgt, C.Steps);
    SaveList();
    // A run that never ends meets its watchdog well inside the wait.
    TSettingsStore Store(Home.MachineSettingsFile());
    ASSERT_TRUE(Store.WriteString(kProgramKey, kQuietRunTimeoutValue, "20"));
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        EXPECT_TRUE(Run({C.Name, "/Q"}, 60000).EndedWith(C.Code)) << Describe(R);
        // Outside the project folder: not the listed project's file.
        const QString File = Home / QString("Copy/%1.wkf").arg(C.Name);
        ASSERT_TRUE(QDir().mkpath(Home / "Copy"));
        QFile::remove(File);
        ASSERT_TRUE(QFile::copy(Projects + C.Name + ".wkf", File));
        EXPECT_TRUE(Run({File, "/Q"}, 60000).EndedWith(C.Code)) << Describe(R);
        EXPECT_FALSE(R.Err.contains("stopped making progress")) << Describe(R);
    }
}

// A step that fails fails the run at once and says why.
TEST_F(CommandLineRun, AStepThatFailsEndsTheRunWithMinusOneAndItsReason) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb Src(server), Tgt(server);
    OneColumnMore(Src, Tgt);
    SaveProject("Shop", Src, Tgt, {CSave, CExecute});
    SaveList();
    // A folder stands where the script file goes.
    ASSERT_TRUE(QDir().mkpath(Projects + "Shop-sync.sql"));

    EXPECT_TRUE(Run({"Shop", "/Q"}, 60000).EndedWith(255)) << Describe(R);
    EXPECT_TRUE(R.Err.contains("Project Shop failed: Save Synchronize Script: Cannot save the script to"))
        << Describe(R);
    EXPECT_EQ(Columns(server, Tgt, "t"), 1) << "nothing after the failed step runs";
}

// A report or snapshot step that finds no room for its file fails the quiet run (-1) with the system's reason, the
// disk full to its last byte or with room for a part of the file.
TEST_F(CommandLineRun, AReportOrSnapshotStepThatCannotWriteItsFileFailsTheRunAndSaysWhy) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb Src(server), Tgt(server);
    OneColumnMore(Src, Tgt);
    TFullDisk Disk;
    ASSERT_TRUE(Disk.IsValid());
    SaveSettings(Disk.Path() + "/", Disk.Path() + "/");
    struct TStep {
        const char* Project;
        int Action;
        TCompPrintAction Print;
        const char* Named;
    };
    for (const TStep& S : {TStep{"Detail", 3, paCoSchemaDetail, "Generate Compare Report: "},
                           TStep{"Summary", 3, paCompSchema, "Generate Compare Report: "},
                           TStep{"Snapshot", 11, paCompSchema, "Save Source as Snapshot: Snapshot file"}}) {
        TOptions O;
        O.Print = S.Print;
        List.Clear();
        SaveProject(S.Project, Src, Tgt, {S.Action}, O);
        SaveListAnew();
        for (const qint64 Room : {qint64(0), qint64(4096)}) {
            // The snapshot of one table fits in the room a report finds too small.
            if (Room > 0 && S.Action == 11) continue;
            for (const QStringList& Args : {QStringList{S.Project, "/Q"}, QStringList{S.Project, "/R", "/Q"}}) {
                SCOPED_TRACE(Args.join(' ').toStdString() + " with room for " + std::to_string(Room));
                Disk.Fill(Room);
                Run(Args, 60000);
                Disk.Free();
                EXPECT_TRUE(R.EndedWith(255)) << Describe(R);
                EXPECT_TRUE(R.Err.contains(QStringLiteral("Project %1 failed: %2").arg(S.Project, S.Named)))
                    << Describe(R);
                EXPECT_TRUE(R.Err.contains(Disk.NoRoomText())) << Describe(R);
                EXPECT_FALSE(R.Err.contains("Unknown error")) << Describe(R);
            }
        }
    }
}

// A statement that runs longer than the watchdog's time-out is no hang: the run waits for it and ends with its
// true code.
TEST_F(CommandLineRun, AStatementLongerThanTheWatchdogsTimeoutCompletes) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb Src(server), Tgt(server);
    OneColumnMore(Src, Tgt);
    SaveProject("Locked", Src, Tgt, {CSave, CExecute});
    SaveList();
    TSettingsStore Store(Home.MachineSettingsFile());
    ASSERT_TRUE(Store.WriteString(kProgramKey, kQuietRunTimeoutValue, "2"));

    // Another session holds the table while the deployment's ALTER waits for it.
    auto Holder = CreateDbConnection(MariaDbParams(server));
    Holder->Execute(QString("LOCK TABLES `%1`.t WRITE").arg(Tgt.Name()));
    std::atomic<bool> Waited{false}, Ended{false};
    std::thread Release([&] {
        QElapsedTimer Clock;
        Clock.start();
        // Held until the deployment has waited well past the time-out.
        while (!Ended && Clock.elapsed() < 60000) {
            if (AnAlterWaits(server, Tgt, 6)) {
                Waited = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    Run({"Locked", "/Q"}, 90000, {}, [&](QProcess&) {
        if (Waited && Holder) Holder.reset();
    });
    Ended = true;
    Release.join();
    EXPECT_TRUE(Waited) << "the deployment never waited on the lock: " << Describe(R);
    EXPECT_TRUE(R.EndedWith(0)) << Describe(R);
    EXPECT_FALSE(R.Err.contains("stopped making progress")) << Describe(R);
    EXPECT_EQ(Columns(server, Tgt, "t"), 2);
}

// Data compare runs: differences that were not deployed end with 1, a clean deployment with 0; the result files
// go with the run, and those an earlier run left behind go at the next start.
TEST_F(CommandLineRun, AQuietDataCompareEndsByWhatItDeployedAndLeavesNoResultFiles) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb Src(server), Tgt(server);
    for (TMySQLTestDb* Db : {&Src, &Tgt})
        Db->Exec("CREATE TABLE t (id INT NOT NULL PRIMARY KEY, v VARCHAR(10))");
    Src.Exec("INSERT INTO t VALUES (1, 'a'), (2, 'b'), (3, 'c')");
    Tgt.Exec("INSERT INTO t VALUES (1, 'a'), (2, 'x'), (4, 'd')");
    TOptions Data;
    Data.Data = true;
    SaveProject("Saved", Src, Tgt, {CSave}, Data);
    Data.RunLog = true;
    SaveProject("Deployed", Src, Tgt, {CSave, CExecute}, Data);
    SaveList();
    // A leftover of a run that ended without cleaning up, in the default temp folder.
    const QString Temp = Home / ".local/share/SQL QRVSM/Temp/";
    ASSERT_TRUE(QDir().mkpath(Temp));
    const QString Leftover = Temp + "DC_Zelvo_Tmp12_t.Tmp";
    for (const QString& F : {Leftover, Temp + "DC_Zelvo_Tmp12_t.qmr", Temp + "keep.txt"}) {
        QFile Out(F);
        ASSERT_TRUE(Out.open(QIODevice::WriteOnly));
    }

    EXPECT_TRUE(Run({"Saved", "/Q"}).EndedWith(1)) << Describe(R);
    EXPECT_FALSE(FilesNamed("Saved-sync").isEmpty());
    EXPECT_EQ(Scalar(server, QString("SELECT COUNT(*) FROM `%1`.t WHERE id = 3").arg(Tgt.Name())), 0);
    EXPECT_EQ(FilesNamed("DC_Zelvo_Tmp"), QStringList());
    EXPECT_TRUE(QFileInfo::exists(Temp + "keep.txt"));

    EXPECT_TRUE(Run({"Deployed", "/Q"}).EndedWith(0)) << Describe(R);
    EXPECT_EQ(Scalar(server, QString("SELECT COUNT(*) FROM `%1`.t").arg(Tgt.Name())), 3);
    EXPECT_EQ(Scalar(server, QString("SELECT COUNT(*) FROM `%1`.t WHERE id = 2 AND v = 'b'").arg(Tgt.Name())), 1);
    EXPECT_EQ(FilesNamed("DC_Zelvo_Tmp"), QStringList());
    // Nor the temp folder's lock, nor a log line that names a script the run did not keep.
    EXPECT_EQ(FilesNamed("Zelvo_Temp.lock"), QStringList());
    const QStringList RunLogs = FilesNamed("SQLZelvoLog_Deployed");
    ASSERT_EQ(RunLogs.size(), 1);
    QFile LogIn(RunLogs[0]);
    ASSERT_TRUE(LogIn.open(QIODevice::ReadOnly));
    const QByteArray Bytes = LogIn.readAll();
    const QString Log = QString::fromUtf16(reinterpret_cast<const char16_t*>(Bytes.constData()), Bytes.size() / 2);
    EXPECT_TRUE(Log.contains("Generating Deployment Script file for execution")) << Log.toStdString();
    for (const QString& Line : Log.split("\r\n").filter("Script filename: "))
        EXPECT_TRUE(QFileInfo::exists(Line.mid(Line.indexOf(": ") + 2).trimmed())) << Line.toStdString();
}

// A history run of a data project over rows whose self-updating columns (TIMESTAMP and DATETIME ON UPDATE) are
// equal while another column differs, as an address book's second line NULL against '' in 599 rows: one sync leaves
// every value as the source holds it, so the compare after it is clean and the run ends with 0.
TEST_F(CommandLineRun, AHistoryDataRunKeepsSelfUpdatingColumnsAndEndsWithZero) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb Src(server), Tgt(server);
    for (TMySQLTestDb* Db : {&Src, &Tgt})
        Db->Exec("CREATE TABLE address (address_id INT NOT NULL PRIMARY KEY, address VARCHAR(50), address2 "
                 "VARCHAR(50) NULL, last_update TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE "
                 "CURRENT_TIMESTAMP, checked DATETIME DEFAULT current_timestamp() ON UPDATE current_timestamp()) "
                 "ENGINE=InnoDB");
    Src.Exec("INSERT INTO address SELECT seq, CONCAT(seq, ' Main Street'), IF(seq <= 4, '', NULL), "
             "TIMESTAMPADD(SECOND, seq, '2014-09-25 22:30:00'), TIMESTAMPADD(MINUTE, seq, '2015-01-01') FROM "
             "seq_1_to_603");
    Tgt.Exec(QString("INSERT INTO address SELECT address_id, address, '', last_update, checked FROM `%1`.address")
                 .arg(Src.Name()));
    TOptions Data;
    Data.Data = true;
    SaveProject("Stamps", Src, Tgt, {}, Data);
    SaveList();
    EXPECT_TRUE(Run({"Stamps", "/R", "/Q"}).EndedWith(0)) << Describe(R);
    const QString Same("SELECT COUNT(*) FROM `%1`.address s JOIN `%2`.address t ON t.address_id = s.address_id AND "
                       "t.address <=> s.address AND t.address2 <=> s.address2 AND t.last_update = s.last_update AND "
                       "t.checked = s.checked");
    EXPECT_EQ(Scalar(server, Same.arg(Src.Name(), Tgt.Name())), 603) << Describe(R);
}

// One login on both sides: only the side named tells the user which password to fix.
TEST_F(CommandLineRun, AQuietDataCompareWithAWrongTargetPasswordNamesTheTarget) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb Src(server), Tgt(server);
    for (TMySQLTestDb* Db : {&Src, &Tgt})
        Db->Exec("CREATE TABLE t (id INT NOT NULL PRIMARY KEY, v VARCHAR(10))");
    TOptions Wrong;
    Wrong.Data = true;
    Wrong.TgtPassword = "not-the-password";
    SaveProject("Data", Src, Tgt, {CSave}, Wrong);
    SaveList();
    EXPECT_TRUE(Run({"Data", "/Q"}, 60000).EndedWith(255)) << Describe(R);
    EXPECT_TRUE(R.Err.contains("Project Data failed: In Target: Access denied for user")) << Describe(R);
    EXPECT_FALSE(R.Err.contains("not-the-password")) << Describe(R);
}

// A data compare that could compare no table has checked nothing: it fails and says why; tables left out while
// others compared are named as warnings.
TEST_F(CommandLineRun, AQuietDataCompareThatComparesNoTableEndsWithMinusOne) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb Src(server), Tgt(server);
    for (TMySQLTestDb* Db : {&Src, &Tgt}) {
        Db->Exec("CREATE TABLE nokey (v INT)");
        Db->Exec("INSERT INTO nokey VALUES (1), (2)");
    }
    TOptions Data;
    Data.Data = true;
    SaveProject("Keyless", Src, Tgt, {CSave}, Data);
    SaveList();
    EXPECT_TRUE(Run({"Keyless", "/Q"}, 60000).EndedWith(255)) << Describe(R);
    EXPECT_TRUE(R.Err.contains("Project Keyless failed: ")) << Describe(R);
    EXPECT_TRUE(
        R.Err.contains("The table nokey was not compared: it has no primary key or unique index on either side"))
        << Describe(R);

    for (TMySQLTestDb* Db : {&Src, &Tgt})
        Db->Exec("CREATE TABLE t (id INT NOT NULL PRIMARY KEY, v INT)");
    Src.Exec("INSERT INTO t VALUES (1, 1)");
    EXPECT_TRUE(Run({"Keyless", "/Q"}, 60000).EndedWith(1)) << Describe(R);
    EXPECT_TRUE(R.Err.contains("Project Keyless: warning: The table nokey was not compared")) << Describe(R);
}

// A data script that cannot be made for its step ends the run at once with the reason, not at the watchdog.
TEST_F(CommandLineRun, ADataScriptThatCannotBeMadeEndsTheRunAtOnce) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb Src(server), Tgt(server);
    for (TMySQLTestDb* Db : {&Src, &Tgt})
        Db->Exec("CREATE TABLE t (id INT NOT NULL PRIMARY KEY, v VARCHAR(10))");
    Src.Exec("INSERT INTO t VALUES (1, 'a')");
    TOptions Data;
    Data.Data = true;
    SaveProject("Data", Src, Tgt, {CSave, CExecute}, Data);
    SaveList();
    // A script folder that cannot be made: a file stands where its parent would be.
    {
        QFile Blocker(Home / "blocker");
        ASSERT_TRUE(Blocker.open(QIODevice::WriteOnly));
    }
    SaveSettings(Home / "blocker/scripts/");
    EXPECT_TRUE(Run({"Data", "/Q"}, 60000).EndedWith(255)) << Describe(R);
    EXPECT_LT(R.ElapsedMs, 30000) << Describe(R);
    EXPECT_TRUE(R.Err.contains("Project Data failed: The data script could not be made: Cannot generate the script "
                               "file: the script folder"))
        << Describe(R);
    EXPECT_FALSE(R.Err.contains("stopped making progress")) << Describe(R);
    EXPECT_EQ(Scalar(server, QString("SELECT COUNT(*) FROM `%1`.t").arg(Tgt.Name())), 0);
}

// A script folder on a full disk: the data script is not written whole, so none is kept and none runs; the run fails
// with the system's reason, and the target keeps its triggers and rows.
TEST_F(CommandLineRun, ADataScriptTheDiskHasNoRoomForIsNeitherKeptNorRun) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb Src(server), Tgt(server);
    for (TMySQLTestDb* Db : {&Src, &Tgt})
        Db->Exec("CREATE TABLE t (id INT NOT NULL PRIMARY KEY, v VARCHAR(10))");
    Src.Exec("INSERT INTO t VALUES (1, 'a')");
    Tgt.Exec("CREATE TRIGGER t_bi BEFORE INSERT ON t FOR EACH ROW SET NEW.v = UPPER(NEW.v)");
    TOptions Data;
    Data.Data = true;
    SaveProject("Data", Src, Tgt, {CExecute}, Data);
    SaveList();
    TFullDisk Disk;
    ASSERT_TRUE(Disk.IsValid());
    SaveSettings(Disk.Path() + "/");
    Disk.Fill();
    Run({"Data", "/Q"}, 60000);
    Disk.Free();
    EXPECT_TRUE(R.EndedWith(255)) << Describe(R);
    EXPECT_TRUE(R.Err.contains("Project Data failed: The data script could not be made: ")) << Describe(R);
    EXPECT_TRUE(R.Err.contains("could not be written") && R.Err.contains(Disk.NoRoomText())) << Describe(R);
    EXPECT_EQ(QDir(Disk.Path()).entryList(QDir::Files), QStringList());
    EXPECT_EQ(Scalar(server, QString("SELECT COUNT(*) FROM `%1`.t").arg(Tgt.Name())), 0);
    EXPECT_EQ(
        Scalar(server,
               QString("SELECT COUNT(*) FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = '%1'").arg(Tgt.Name())),
        1);
}

// The stored result damaged between the compare and the data script: the script's step fails the run at once
// with the reason.
TEST_F(CommandLineRun, ADataScriptFromADamagedStoredResultEndsTheRunAtOnce) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb Src(server), Tgt(server);
    for (TMySQLTestDb* Db : {&Src, &Tgt})
        Db->Exec("CREATE TABLE t (id INT NOT NULL PRIMARY KEY, v VARCHAR(10))");
    Src.Exec("INSERT INTO t SELECT seq, 'a' FROM seq_1_to_200");
    TOptions Data;
    Data.Data = true;
    // A step that holds the run while the result files are damaged.
    Data.ExecScript = "SELECT SLEEP(2)";
    SaveProject("Damaged", Src, Tgt, {CExecScript, CSave, CExecute}, Data);
    SaveList();
    const QString Temp = Home / ".local/share/SQL QRVSM/Temp/";
    std::atomic<bool> Ended{false}, Damaged{false};
    std::thread Damage([&] {
        auto Db = CreateDbConnection(MariaDbParams(server));
        while (!Ended && !Damaged) {
            auto Q = Db->CreateQuery();
            Q->SQL() << QString("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE DB = '%1' AND INFO LIKE "
                                "'SELECT SLEEP%'")
                            .arg(Tgt.Name());
            Q->Open();
            if (Q->Field(0).AsInteger() > 0) {
                for (const QString& F : QDir(Temp).entryList({"DC_Zelvo_Tmp*"}, QDir::Files)) {
                    QFile Out(Temp + F);
                    if (!Out.open(QIODevice::ReadWrite) || Out.size() < 64) continue;
                    Out.seek(Out.size() - 8);
                    Out.write("\x5A\x5A\x5A\x5A", 4);
                }
                Damaged = true;
            }
            Q->Close();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    Run({"Damaged", "/Q"}, 60000);
    Ended = true;
    Damage.join();
    ASSERT_TRUE(Damaged) << Describe(R);
    EXPECT_TRUE(R.EndedWith(255)) << Describe(R);
    EXPECT_LT(R.ElapsedMs, 30000) << Describe(R);
    EXPECT_TRUE(R.Err.contains("Project Damaged failed: The data script could not be made: ")) << Describe(R);
    EXPECT_TRUE(R.Err.contains("The stored compare result of")) << Describe(R);
    EXPECT_EQ(Scalar(server, QString("SELECT COUNT(*) FROM `%1`.t").arg(Tgt.Name())), 0);
}

// The target's read killed on the server half-way: the quiet run fails with the table and the server's text, and
// nothing is scripted from what was read.
// A table whose read fails ends the run at once with -1, whatever On Completion steps follow and whether it runs as
// a history run or not; nothing is scripted from it.
TEST_F(CommandLineRun, AQuietDataCompareWhoseReadIsKilledEndsWithMinusOne) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb Src(server), Tgt(server);
    for (TMySQLTestDb* Db : {&Src, &Tgt}) {
        Db->Exec("CREATE TABLE big (id INT NOT NULL PRIMARY KEY, pad VARCHAR(200))");
        Db->Exec("INSERT INTO big SELECT seq, REPEAT('x', 200) FROM seq_1_to_400000");
    }
    Tgt.Exec("DELETE FROM big WHERE id % 100 = 0");
    TOptions Data;
    Data.Data = true;
    SaveProject("Killed", Src, Tgt, {CSave, CExecute}, Data);
    SaveList();
    TSettingsStore Store(Home.MachineSettingsFile());
    ASSERT_TRUE(Store.WriteString(kProgramKey, kQuietRunTimeoutValue, "60"));

    // Run from a copy of its file, it is named by the file given.
    ASSERT_TRUE(QDir().mkpath(Home / "Copy"));
    ASSERT_TRUE(QFile::copy(Projects + "Killed.wkf", Home / "Copy/Killed.wkf"));
    for (const QStringList& Args : {QStringList{"Killed", "/Q"}, QStringList{"Killed", "/R", "/Q"},
                                    QStringList{Home / "Copy/Killed.wkf", "/Q"}}) {
        SCOPED_TRACE(Args.join(' ').toStdString());
        // The kill comes from here while the program reads; the program's own read is found by its text.
        std::atomic<bool> Done{false}, Killed{false};
        std::thread Killer([&] {
            auto Db = CreateDbConnection(MariaDbParams(server));
            Db->Open();
            QElapsedTimer Clock;
            Clock.start();
            while (!Done && !Killed && Clock.elapsed() < 100000) {
                auto Q = Db->CreateQuery();
                // The reader names the table without its database: the session's database tells the target's read.
                Q->SQL() << QString("SELECT ID FROM information_schema.PROCESSLIST WHERE DB = '%1' AND INFO LIKE "
                                    "'SELECT%`big`%ORDER BY%' AND TIME_MS >= 200 AND ID <> CONNECTION_ID()")
                                .arg(Tgt.Name());
                Q->Open();
                if (!Q->Eof()) {
                    const qint64 Id = Q->Field(0).AsInt64();
                    Q->Close();
                    Db->Execute(QString("KILL %1").arg(Id));
                    Killed = true;
                    break;
                }
                Q->Close();
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
        QElapsedTimer SinceKill;
        const TProgramRun& Ended = Run(Args, 120000, {}, [&](QProcess&) {
            if (Killed && !SinceKill.isValid()) SinceKill.start();
        });
        const qint64 AfterKill = SinceKill.isValid() ? SinceKill.elapsed() : -1;
        Done = true;
        Killer.join();
        ASSERT_TRUE(Killed) << "the read ended before it could be killed";
        EXPECT_TRUE(Ended.EndedWith(255)) << Describe(R);
        EXPECT_TRUE(R.Err.contains("big")) << Describe(R);
        EXPECT_TRUE(R.Err.contains("Project " + Args[0] + " failed: no table could be compared")) << Describe(R);
        if (Args[0] != u"Killed") {
            EXPECT_FALSE(R.Err.contains("Project Killed")) << Describe(R);
        }
        EXPECT_FALSE(R.Err.contains("stopped making progress")) << Describe(R);
        // At once: the watchdog, whose timeout is 60 s here, never has to end it.
        EXPECT_LT(AfterKill, 30000) << Describe(R);
        EXPECT_EQ(Scalar(server, QString("SELECT COUNT(*) FROM `%1`.big").arg(Tgt.Name())), 396000);
        EXPECT_EQ(FilesNamed("Killed-sync"), QStringList());
        EXPECT_EQ(FilesNamed("DC_Zelvo_Tmp"), QStringList());
    }
}

} // namespace
