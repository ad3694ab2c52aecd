#include "core/model/schema.h"
#include "core/project/base_project.h"
#include "core/project/data_compare_project.h"
#include "core/project/on_completion.h"
#include "core/project/project_list.h"
#include "core/settings/base_connection.h"
#include "core/settings/project_groups.h"
#include "core/settings/system_settings.h"
#include "mysql/mysql_library.h"
#include "platform/dac/db_connection.h"
#include "platform/dac/db_connection_factory.h"
#include "platform/dac/db_query.h"
#include "platform/os/settings_store.h"
#include "startup/startup.h"
#include "tests/mysql/mysql_test_db.h"
#include "tests/platform/dac_test_support.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// The built program run unattended over a home of its own: settings store, system settings, project list and
// project files written here, the databases on the test server.
class CommandLineRun : public testing::Test {
protected:
    static void SetUpTestSuite() {
        RegisterAllLibraries();
        RegisterMySQLLibrary();
    }
    void SetUp() override {
        ASSERT_TRUE(Home.isValid());
        Projects = Home.path() + "/Projects/";
        ASSERT_TRUE(QDir().mkpath(Projects));
        TSettingsStore Store(Home.path() + "/.config/SQL Zelvo V6/settings.ini");
        ASSERT_TRUE(Store.WriteString(kProgramKey, kProjectFolderValue, Projects));
        TSystemSettings S;
        S.WriteProjectFolder(Projects);
        S.WriteScriptfolder(Projects);
        S.WriteReportfolder(Projects);
        S.WriteTempfolder(Home.path() + "/.local/share/SQL QRVSM/Temp/");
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
        bool SavePasswords = true; // else the file keeps none
        bool Listed = true;
        bool Checked = false;
        bool Data = false; // a data compare project
    };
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
        Src.Fill(*static_cast<TMySQLConnection*>(P.ReadSourceConnection()));
        Tgt.Fill(*static_cast<TMySQLConnection*>(P.ReadTargetConnection()));
        P.ReadSourceConnection()->WriteSavePassword(O.SavePasswords);
        P.ReadTargetConnection()->WriteSavePassword(O.SavePasswords);
        if (!O.TgtPassword.isEmpty()) P.ReadTargetConnection()->WritePassword(O.TgtPassword);
        if (!O.Server.isEmpty()) {
            P.ReadSourceConnection()->WriteServerName(O.Server);
            P.ReadTargetConnection()->WriteServerName(O.Server);
        }
        TOnCompletion* L = P.OnCompletion();
        L->Active = !Steps.isEmpty();
        int OCID = 0;
        for (int Action : Steps) {
            TCompleteItem* C = L->Add();
            C->ActionID = Action;
            C->OCID = ++OCID;
            if (Action == 1) C->ItemName = "%P-sync";
        }
        ASSERT_TRUE(P.SaveProject()) << P.ProcessError.toStdString();
        if (!O.Listed) return;
        TProjectListItem* I = List.Add();
        I->Selected = O.Checked;
        I->ProjectName = Name;
        I->ProjectFilename = Projects + Name + ".wkf";
        I->SourceType = I->TargetType = SettingsTypes::ctMySQL;
        if (O.Data) I->ProjectType = ptDataCompare;
        I->Source = Src.Name();
        I->Target = Tgt.Name();
        I->WriteAskSrcPassword(false);
        I->WriteAskTgtPassword(false);
        I->HasOnCompletion = L->Active;
        I->IsNew = false;
        I->WriteSaved(true);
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
    // Runs the program to its end; the exit code, or -1000 when it did not end in time.
    int Run(const QStringList& Args, int LimitMs = 120000, const QList<std::pair<QString, QString>>& Extra = {}) {
        QProcess P;
        QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
        for (const auto& [K, V] : Extra)
            Env.insert(K, V);
        for (const QString& K : Env.keys())
            if (K.startsWith("XDG_")) Env.remove(K);
        Env.insert("HOME", Home.path());
        Env.insert("QT_QPA_PLATFORM", "offscreen");
        P.setProcessEnvironment(Env);
        P.start(QStringLiteral(ZELVO_PROGRAM_PATH), Args);
        if (!P.waitForStarted(10000)) return -1001;
        // The process's own view of its arguments, read while it runs.
        CmdLine.clear();
        QElapsedTimer Clock;
        Clock.start();
        while (!P.waitForFinished(15)) {
            QFile Cmd(QString("/proc/%1/cmdline").arg(P.processId()));
            if (Cmd.open(QIODevice::ReadOnly)) CmdLine += Cmd.readAll();
            if (Clock.elapsed() > LimitMs) {
                P.kill();
                P.waitForFinished(5000);
                return -1000;
            }
        }
        Err = QString::fromLocal8Bit(P.readAllStandardError());
        return P.exitStatus() == QProcess::NormalExit ? P.exitCode() : -1002;
    }
    QStringList FilesNamed(const QString& Part) const {
        QStringList Found;
        for (QDirIterator It(Home.path(), QDir::Files, QDirIterator::Subdirectories); It.hasNext();) {
            const QString F = It.next();
            if (QFileInfo(F).fileName().contains(Part, Qt::CaseInsensitive)) Found.append(F);
        }
        return Found;
    }
    static qint64 Columns(const TMariaDbTestServer& Server, const TMySQLTestDb& Db, const QString& Table) {
        return Scalar(Server, QString("SELECT COUNT(*) FROM information_schema.columns WHERE table_schema = '%1' AND "
                                      "table_name = '%2'")
                                  .arg(Db.Name(), Table));
    }
    void ExpectNoFileHolds(const QString& Secret) {
        for (const QString& F : FilesNamed("")) {
            QFile In(F);
            ASSERT_TRUE(In.open(QIODevice::ReadOnly));
            const QByteArray Text = In.readAll();
            EXPECT_FALSE(Text.contains(Secret.toUtf8())) << F.toStdString();
            EXPECT_FALSE(QString::fromUtf16(reinterpret_cast<const char16_t*>(Text.constData()), Text.size() / 2)
                             .contains(Secret))
                << F.toStdString();
        }
    }
    static qint64 Scalar(const TMariaDbTestServer& Server, const QString& Sql) {
        auto Db = CreateDbConnection(MariaDbParams(Server));
        auto Q = Db->CreateQuery();
        Q->SQL() << Sql;
        Q->Open();
        return Q->Eof() ? -1 : Q->Field(0).AsInteger();
    }

    QTemporaryDir Home;
    QString Projects, Err;
    QByteArray CmdLine;
    TProjectList List;
};

constexpr int CSave = 1, CExecute = 2;

TEST_F(CommandLineRun, ACleanQuietRunSyncsTheTargetAndEndsWithZero) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb Src(server), Tgt(server);
    Src.Exec("CREATE TABLE t (id INT NOT NULL PRIMARY KEY, v INT)");
    Tgt.Exec("CREATE TABLE t (id INT NOT NULL PRIMARY KEY)");
    Tgt.Exec("INSERT INTO t VALUES (1), (2)");
    SaveProject("Shop", Src, Tgt, {CSave, CExecute});
    SaveList();

    EXPECT_EQ(Run({"Shop", "/Q"}), 0) << Err.toStdString();
    EXPECT_FALSE(FilesNamed("Shop-sync").isEmpty());
    EXPECT_EQ(Scalar(server, QString("SELECT COUNT(*) FROM information_schema.columns WHERE table_schema = '%1' "
                                     "AND table_name = 't'")
                                 .arg(Tgt.Name())),
              2);
    EXPECT_EQ(Scalar(server, QString("SELECT COUNT(*) FROM `%1`.t").arg(Tgt.Name())), 2);
    // The project file keeps its password enciphered; no file holds it in clear.
    ExpectNoFileHolds(server.Password);
}

TEST_F(CommandLineRun, AQuietHistoryRunWithoutOnCompletionDeploysTheCheckedObjects) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb Src(server), Tgt(server);
    Src.Exec("CREATE TABLE t (id INT NOT NULL PRIMARY KEY, v INT)");
    Tgt.Exec("CREATE TABLE t (id INT NOT NULL PRIMARY KEY)");
    Tgt.Exec("INSERT INTO t VALUES (1), (2)");
    SaveProject("Plain", Src, Tgt, {});
    SaveList();

    const int Code = Run({"Plain", "/R", "/Q"}, 60000);
    EXPECT_EQ(Code, 0) << "the run never ended or failed\n" << Err.toStdString();
    EXPECT_EQ(Columns(server, Tgt, "t"), 2) << Err.toStdString();
    EXPECT_EQ(Scalar(server, QString("SELECT COUNT(*) FROM `%1`.t").arg(Tgt.Name())), 2);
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
    EXPECT_EQ(Run({"Shop", "/Q"}, 60000), 0) << Err.toStdString();
    EXPECT_EQ(Columns(server, Tgt, "t"), 2) << Err.toStdString();
    for (const QString& F : {History, Layouts}) {
        EXPECT_TRUE(Err.contains(F + " could not be read and was set aside as " + F + ".damaged")) << Err.toStdString();
        EXPECT_TRUE(QFile::exists(F + ".damaged")) << F.toStdString();
    }
}

TEST_F(CommandLineRun, AMissingProjectOrAWrongPasswordEndsWithMinusOne) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb Src(server), Tgt(server);
    Src.Exec("CREATE TABLE t (id INT NOT NULL PRIMARY KEY, v INT)");
    Tgt.Exec("CREATE TABLE t (id INT NOT NULL PRIMARY KEY)");
    TOptions Wrong;
    Wrong.TgtPassword = "not-the-password";
    SaveProject("Shop", Src, Tgt, {CSave, CExecute}, Wrong);
    SaveList();

    EXPECT_EQ(Run({"Nowhere", "/Q"}), 255);
    EXPECT_TRUE(Err.contains("Project Nowhere not found")) << Err.toStdString();

    EXPECT_EQ(Run({"Shop", "/Q"}), 255) << Err.toStdString();
    EXPECT_TRUE(Err.contains("Shop")) << Err.toStdString();
    EXPECT_FALSE(Err.contains("not-the-password"));
    EXPECT_EQ(Scalar(server, QString("SELECT COUNT(*) FROM information_schema.columns WHERE table_schema = '%1' "
                                     "AND table_name = 't'")
                                 .arg(Tgt.Name())),
              1);
}

TEST_F(CommandLineRun, AllCheckedWithNoneCheckedEndsWithZeroAtOnce) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb Src(server), Tgt(server);
    SaveProject("Shop", Src, Tgt, {CSave});
    SaveList();
    EXPECT_EQ(Run({"/A", "/Q"}, 30000), 0) << Err.toStdString();
    EXPECT_TRUE(FilesNamed("Shop-sync").isEmpty());
}

TEST_F(CommandLineRun, AScriptFailingOnTheTargetEndsWithTen) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb Src(server), Tgt(server);
    Src.Exec("CREATE TABLE u (id INT NOT NULL PRIMARY KEY, v INT, UNIQUE KEY uq_v (v))");
    Tgt.Exec("CREATE TABLE u (id INT NOT NULL PRIMARY KEY, v INT)");
    Tgt.Exec("INSERT INTO u VALUES (1, 5), (2, 5)");
    SaveProject("Shop", Src, Tgt, {CSave, CExecute});
    SaveList();
    EXPECT_EQ(Run({"Shop", "/Q"}), 10) << Err.toStdString();
}

TEST_F(CommandLineRun, AProjectFileWithOverridesSyncsTheOtherTargetAndKeepsThePasswordsOut) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb Src(server), Tgt(server), Tgt2(server);
    Src.Exec("CREATE TABLE t (id INT NOT NULL PRIMARY KEY, v INT)");
    for (TMySQLTestDb* D : {&Tgt, &Tgt2})
        D->Exec("CREATE TABLE t (id INT NOT NULL PRIMARY KEY)");
    TOptions Elsewhere;
    Elsewhere.Server = "db.invalid";
    Elsewhere.SavePasswords = false;
    Elsewhere.Listed = false;
    SaveProject("Other", Src, Tgt, {CSave, CExecute}, Elsewhere);
    SaveList();
    EXPECT_EQ(Run({Projects + "Other.wkf", "/Q", "/SS:" + server.Host, "/TS:" + server.Host, "/TD:" + Tgt2.Name()},
                  120000, {{"ZELVO_SRC_PASSWORD", server.Password}, {"ZELVO_TGT_PASSWORD", server.Password}}),
              0)
        << Err.toStdString();
    EXPECT_EQ(Columns(server, Tgt2, "t"), 2);
    EXPECT_EQ(Columns(server, Tgt, "t"), 1);
    // Read at least once while it ran (a run over in under 15 ms leaves nothing to look at).
    EXPECT_FALSE(CmdLine.isEmpty());
    EXPECT_FALSE(CmdLine.contains(server.Password.toUtf8()));
    EXPECT_FALSE(Err.contains(server.Password));
    ExpectNoFileHolds(server.Password);
    // The temporary project never joins the list.
    QFile L(Projects + "SZSS_ProjectList.xml");
    ASSERT_TRUE(L.open(QIODevice::ReadOnly));
    EXPECT_FALSE(L.readAll().contains("Other"));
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
    EXPECT_EQ(Run({"/A", "/Q"}), 1) << Err.toStdString();
    EXPECT_FALSE(FilesNamed("First-sync").isEmpty());
    EXPECT_FALSE(FilesNamed("Second-sync").isEmpty());
    EXPECT_TRUE(FilesNamed("Third-sync").isEmpty());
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
    SaveProject("Deployed", Src, Tgt, {CSave, CExecute}, Data);
    SaveList();
    // A leftover of a run that ended without cleaning up, in the default temp folder.
    const QString Temp = Home.path() + "/.local/share/SQL QRVSM/Temp/";
    ASSERT_TRUE(QDir().mkpath(Temp));
    const QString Leftover = Temp + "DC_Zelvo_Tmp12_t.Tmp";
    for (const QString& F : {Leftover, Temp + "DC_Zelvo_Tmp12_t.qmr", Temp + "keep.txt"}) {
        QFile Out(F);
        ASSERT_TRUE(Out.open(QIODevice::WriteOnly));
    }

    EXPECT_EQ(Run({"Saved", "/Q"}), 1) << Err.toStdString();
    EXPECT_FALSE(FilesNamed("Saved-sync").isEmpty());
    EXPECT_EQ(Scalar(server, QString("SELECT COUNT(*) FROM `%1`.t WHERE id = 3").arg(Tgt.Name())), 0);
    EXPECT_EQ(FilesNamed("DC_Zelvo_Tmp"), QStringList());
    EXPECT_TRUE(QFileInfo::exists(Temp + "keep.txt"));

    EXPECT_EQ(Run({"Deployed", "/Q"}), 0) << Err.toStdString();
    EXPECT_EQ(Scalar(server, QString("SELECT COUNT(*) FROM `%1`.t").arg(Tgt.Name())), 3);
    EXPECT_EQ(Scalar(server, QString("SELECT COUNT(*) FROM `%1`.t WHERE id = 2 AND v = 'b'").arg(Tgt.Name())), 1);
    EXPECT_EQ(FilesNamed("DC_Zelvo_Tmp"), QStringList());
}

// The target's read killed on the server half-way: the quiet run fails with the table and the server's text, and
// nothing is scripted from what was read.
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
    const int Code = Run({"Killed", "/Q"});
    Done = true;
    Killer.join();
    ASSERT_TRUE(Killed) << "the read ended before it could be killed";
    EXPECT_EQ(Code, 255) << Err.toStdString();
    EXPECT_TRUE(Err.contains("big")) << Err.toStdString();
    EXPECT_EQ(Scalar(server, QString("SELECT COUNT(*) FROM `%1`.big").arg(Tgt.Name())), 396000);
    EXPECT_EQ(FilesNamed("Killed-sync"), QStringList());
    EXPECT_EQ(FilesNamed("DC_Zelvo_Tmp"), QStringList());
}

} // namespace
