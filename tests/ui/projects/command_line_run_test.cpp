#include "core/model/schema.h"
#include "core/project/base_project.h"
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
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
        S.WriteStartupMsgState(2);
        S.WriteShowStartupNotice(false);
        S.DoneFirstSchema = true;
        S.WriteHideStructureWarning(true);
        ASSERT_TRUE(S.Save());
    }

    // <Name>.wkf over Src and Tgt with the passwords saved; Steps are the On Completion action IDs.
    void SaveProject(const QString& Name, const TMySQLTestDb& Src, const TMySQLTestDb& Tgt, const QList<int>& Steps,
                     const QString& TgtPassword = {}) {
        TSchemaCompareProject P;
        P.WriteFilePath(Projects);
        P.WriteProjectName(Name);
        P.WriteSourceType("TMySQLConnection");
        P.WriteTargetType("TMySQLConnection");
        P.CreateOptions();
        Src.Fill(*static_cast<TMySQLConnection*>(P.ReadSourceConnection()));
        Tgt.Fill(*static_cast<TMySQLConnection*>(P.ReadTargetConnection()));
        P.ReadSourceConnection()->WriteSavePassword(true);
        P.ReadTargetConnection()->WriteSavePassword(true);
        if (!TgtPassword.isEmpty()) P.ReadTargetConnection()->WritePassword(TgtPassword);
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
        TProjectListItem* I = List.Add();
        I->ProjectName = Name;
        I->ProjectFilename = Projects + Name + ".wkf";
        I->SourceType = I->TargetType = SettingsTypes::ctMySQL;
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
    int Run(const QStringList& Args, int LimitMs = 120000) {
        QProcess P;
        QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
        for (const QString& K : Env.keys())
            if (K.startsWith("XDG_")) Env.remove(K);
        Env.insert("HOME", Home.path());
        Env.insert("QT_QPA_PLATFORM", "offscreen");
        P.setProcessEnvironment(Env);
        P.start(QStringLiteral(ZELVO_PROGRAM_PATH), Args);
        if (!P.waitForStarted(10000)) return -1001;
        if (!P.waitForFinished(LimitMs)) {
            P.kill();
            P.waitForFinished(5000);
            return -1000;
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
    static qint64 Scalar(const TMariaDbTestServer& Server, const QString& Sql) {
        auto Db = CreateDbConnection(MariaDbParams(Server));
        auto Q = Db->CreateQuery();
        Q->SQL() << Sql;
        Q->Open();
        return Q->Eof() ? -1 : Q->Field(0).AsInteger();
    }

    QTemporaryDir Home;
    QString Projects, Err;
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
    // The password of the project file reached no file the run wrote.
    for (const QString& F : FilesNamed("")) {
        if (F.endsWith(".wkf")) continue;
        QFile In(F);
        ASSERT_TRUE(In.open(QIODevice::ReadOnly));
        EXPECT_FALSE(In.readAll().contains(server.Password.toUtf8())) << F.toStdString();
    }
}

TEST_F(CommandLineRun, AMissingProjectOrAWrongPasswordEndsWithMinusOne) {
    ZELVO_REQUIRE_MARIADB(server);
    TMySQLTestDb Src(server), Tgt(server);
    Src.Exec("CREATE TABLE t (id INT NOT NULL PRIMARY KEY, v INT)");
    Tgt.Exec("CREATE TABLE t (id INT NOT NULL PRIMARY KEY)");
    SaveProject("Shop", Src, Tgt, {CSave, CExecute}, "not-the-password");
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

} // namespace
