#include "tests/jobs/jobs_test_support.h"

#include "core/model/alert_list.h"
#include "core/model/base_list.h"
#include "core/model/data_compare_result.h"
#include "core/model/row_transport.h"
#include "core/options/data_compare_options.h"
#include "core/options/data_script_options.h"
#include "core/options/options.h"
#include "core/project/data_compare_project.h"
#include "core/project/dc_table.h"
#include "core/project/project_factory.h"
#include "core/project/project_list.h"
#include "core/script/script_exec.h"
#include "core/settings/system_settings.h"
#include "datacompare/data_script.h"
#include "mysql/mysql_library.h"
#include "mysql/mysql_load.h"
#include "mysql/mysql_physical_connect.h"
#include "schema/mysql/mysql_schema.h"
#include "tests/mysql/mysql_test_db.h"
#include "tests/support/full_disk.h"
#include "tests/support/mariadb_client.h"
#include "tests/support/severing_proxy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace {

// The whole road on MariaDB: compare, write the data script, run it on the target, compare again.
class DCMySQLRoundTrip : public testing::Test {
protected:
    static void SetUpTestSuite() { RegisterAllLibraries(); }
    void SetUp() override {
        RegisterMySQLLibrary();
        Settings.WriteTempfolder(Dir.path());
        Settings.WriteScriptfolder(Dir.path());
        std::unique_ptr<TBaseProject> P;
        ASSERT_EQ(CreateProjectOfType(ptDataCompare, P), psNone);
        Project.reset(dynamic_cast<TDataCompareProject*>(P.release()));
        ASSERT_TRUE(Project);
        Project->WriteFilePath(Dir.path());
        Project->WriteProjectName(QStringLiteral("Rows"));
        Project->WriteSourceType(QStringLiteral("TMySQLConnection"));
        Project->WriteTargetType(QStringLiteral("TMySQLConnection"));
        Project->CreateOptions();
        Project->ReadOptions()->ReadDataCompareOptions()->SetIgnoreCase(false);
        Item.ID = 7;
        Caller.Publish(QStringLiteral("LoadDataProcess"),
                       TDataLoadComplete([this](int, TPersistent* Results, TPersistent* Map, TPersistent* Schema,
                                                TConnectSide, TRunStatus Status, const QString& Msg, TErrorState) {
                           RunStatus = Status;
                           RunMsg = Msg;
                           // The project takes what the run hands, as the result tab does.
                           Project->SetDataCompareResults(
                               std::unique_ptr<TBaseList>(dynamic_cast<TBaseList*>(Results)));
                           if (auto* M = dynamic_cast<TDC_Tables*>(Map)) Project->SetMap(M);
                           if (auto* S = dynamic_cast<TSchema*>(Schema)) Project->SetTargetDataSchema(S);
                       }));
    }
    void Sides(const TMariaDbTestServer& AServer) {
        Server = AServer;
        Src = std::make_unique<TMySQLTestDb>(Server);
        Tgt = std::make_unique<TMySQLTestDb>(Server);
        ASSERT_EQ(Src->RunFixture(QStringLiteral("dc_src.sql")), QString());
        ASSERT_EQ(Tgt->RunFixture(QStringLiteral("dc_tgt.sql")), QString());
        Src->Fill(*dynamic_cast<TMySQLConnection*>(Project->ReadSourceConnection()));
        Tgt->Fill(*dynamic_cast<TMySQLConnection*>(Project->ReadTargetConnection()));
    }
    // Both sides hold only the tables Creates makes, none of the fixture's.
    void OnlyTables(const QStringList& Creates) {
        for (TMySQLTestDb* Db : {Src.get(), Tgt.get()}) {
            Db->Exec(QStringLiteral("DROP TABLE people, keys_ci, latin, comp"));
            for (const QString& Create : Creates)
                Db->Exec(Create);
        }
    }
    // A compare again finds the one table's Identical rows and nothing else.
    void ExpectCleanRecompare(qint64 Identical) {
        Compare();
        const auto* After = Project->DataCompareResults()->Item<TDC_Result>(0);
        EXPECT_TRUE(After->Completed);
        EXPECT_EQ(After->Identical, Identical);
        EXPECT_EQ(After->InSource + After->InTarget + After->Different, 0);
    }
    void Compare() {
        ASSERT_TRUE(CU.Command(taDataRunProject, &Item, Project.get(), &Caller, nullptr,
                               {MakeEventRec(etiLoadProjectData, QStringLiteral("LoadDataProcess"))}));
        ASSERT_TRUE(PumpUntil([&] { return AllEnded(CU); }, 60000));
        ASSERT_EQ(RunStatus, rsOK) << RunMsg.toStdString();
    }
    // The script as the program asks for it: through the worker, which copies the project and runs the script
    // writer on its thread; the answer names the file.
    QString Script() {
        const auto [Status, Msg] = ScriptAnswer();
        EXPECT_EQ(Status, rsOK) << Msg.toStdString();
        return Status == rsOK ? Msg : QString();
    }
    // The request's answer: its status and its text (the file, or why there is none).
    std::pair<TRunStatus, QString> ScriptAnswer() {
        Caller.Calls.clear();
        if (!ScriptAnswerPublished) Caller.PublishLoadComplete(QStringLiteral("GenDataScriptProcess"));
        ScriptAnswerPublished = true;
        EXPECT_TRUE(CU.Command(taGenDataScript, &Item, Project.get(), &Caller, nullptr,
                               {MakeEventRec(etiGenDataScript, QStringLiteral("GenDataScriptProcess"))}));
        EXPECT_TRUE(PumpUntil([&] { return AllEnded(CU); }, 60000));
        for (const auto& C : Caller.Calls)
            if (C.Method == QLatin1String("GenDataScriptProcess")) return {C.Status, C.Msg};
        ADD_FAILURE() << "no answer from the data script request";
        return {rsError, QString()};
    }
    static QString Text(const QString& File) {
        QFile F(File);
        if (!F.open(QIODevice::ReadOnly)) return QString();
        // A MySQL script is UTF-8 without a mark.
        const QByteArray B = F.readAll();
        if (B.startsWith("\xFF\xFE") || B.startsWith("\xEF\xBB\xBF")) return QStringLiteral("<byte-order mark>");
        return QString::fromUtf8(B);
    }
    // The error rows of running File on the target with the program's runner. Past ErrorLimit errors (0: none)
    // the rows answer as the script tab's do at its error limit, which suspends the run; at the StopAt-th error
    // (0: never) the user stops the run.
    QStringList RunOnTarget(const QString& File, int ErrorLimit = 0, int StopAt = 0) {
        TMySQLConnection Connection;
        Tgt->Fill(Connection);
        TMySQLPhysicalConnect Physical;
        Physical.SetConnection(&Connection);
        QStringList Errors;
        LastRunRows.clear();
        Physical.OnDataLoad = [&](void*, PRowData Row, int, TDataStatus& Status) {
            if (!Row->ColData.empty()) LastRunRows << Row->ColData[0].Text;
            if (Row->ColData.size() == 2 && Row->ColData[1].Text == u"1") {
                Errors << Row->ColData[0].Text;
                if (ErrorLimit > 0 && Errors.size() > ErrorLimit) Status = dsSuspendTable;
                if (StopAt > 0 && Errors.size() == StopAt) Physical.WriteStopDataLoad(true);
            }
        };
        Physical.ProcessScriptFile(File);
        LastRunMsg = Physical.ErrorMsg();
        if (!Physical.ErrorMsg().isEmpty() && Errors.isEmpty()) Errors << Physical.ErrorMsg();
        return Errors;
    }
    // Runs File on the target through a relay; Hook sees each statement before it is sent and may cut the link,
    // BeforeAsk runs before the runner asks the server which triggers are there. With a BlockFolder the file's text
    // runs as a script not read from a file, which keeps what it could not restore there.
    QStringList RunThroughRelay(const QString& File, TSeveringProxy& Relay,
                                const std::function<void(const QString&)>& Hook,
                                const std::function<void()>& BeforeAsk = {}, const QString& BlockFolder = {}) {
        struct TRunner : TMySQLPhysicalConnect {
            bool ExecuteQuery(const QString& Query, int Row) override {
                Before(Query);
                return TMySQLPhysicalConnect::ExecuteQuery(Query, Row);
            }
            std::optional<QStringList> PresentTriggers(const QStringList& Names) override {
                if (Ask) Ask();
                return TMySQLPhysicalConnect::PresentTriggers(Names);
            }
            std::function<void(const QString&)> Before;
            std::function<void()> Ask;
        } Physical;
        Physical.Before = Hook;
        Physical.Ask = BeforeAsk;
        TMySQLConnection Connection;
        Tgt->Fill(Connection);
        Connection.WriteServerName(QStringLiteral("127.0.0.1"));
        Connection.Port = Relay.Port();
        Connection.KeptFolder = BlockFolder;
        Physical.SetConnection(&Connection);
        QStringList Errors;
        Physical.OnDataLoad = [&](void*, PRowData Row, int, TDataStatus&) {
            if (Row->ColData.size() == 2 && Row->ColData[1].Text == u"1") Errors << Row->ColData[0].Text;
        };
        if (BlockFolder.isEmpty())
            Physical.ProcessScriptFile(File);
        else
            Physical.ProcessScriptBlock(Text(File));
        LastRunMsg = Physical.ErrorMsg();
        return Errors;
    }
    // What SHOW CREATE TRIGGER tells of a trigger, its creation time left out.
    QString TriggerAsCreated(TMySQLTestDb& Db, const QString& Name) const {
        const QStringList Fields =
            Client(QStringLiteral("SHOW CREATE TRIGGER `%1`.`%2`").arg(Db.Name(), Name)).split(QLatin1Char('\t'));
        return Fields.mid(0, 5).join(QLatin1Char('|'));
    }
    QStringList TriggersAsCreated(TMySQLTestDb& Db, const QStringList& Names) const {
        QStringList Now;
        for (const QString& N : Names)
            Now << TriggerAsCreated(Db, N);
        return Now;
    }
    // The first line of a query's answer through the mariadb client.
    QString Client(const QString& Sql) const {
        const TProgramRun Run =
            RunMariaDbClient(Server, QStringLiteral("mariadb"),
                             {QStringLiteral("-N"), QStringLiteral("-B"), QStringLiteral("-e"), Sql}, QString(), 30000);
        return Run.EndedWith(0) ? Run.Out.trimmed() : QString();
    }
    // CHECKSUM TABLE of Table on Db through the mariadb client: independent of row order, and NULL differs from ''.
    QString Checksum(TMySQLTestDb& Db, const QString& Table) const {
        const QStringList Fields =
            Client(QStringLiteral("CHECKSUM TABLE `%1`.`%2`").arg(Db.Name(), Table)).split(QLatin1Char('\t'));
        return Fields.size() == 2 ? Fields[1] : QString();
    }
    QString IndexNames(TMySQLTestDb& Db, const QString& Table) const {
        return Client(QStringLiteral("SELECT GROUP_CONCAT(DISTINCT INDEX_NAME ORDER BY INDEX_NAME) FROM "
                                     "information_schema.STATISTICS WHERE TABLE_SCHEMA = '%1' AND TABLE_NAME = '%2'")
                          .arg(Db.Name(), Table));
    }
    void ExpectAllIdentical() {
        TBaseList* Results = Project->DataCompareResults();
        ASSERT_TRUE(Results && Results->Count() > 0);
        for (int I = 0; I < Results->Count(); ++I) {
            auto* R = Results->Item<TDC_Result>(I);
            EXPECT_TRUE(R->Completed) << R->TgtName.toStdString();
            EXPECT_EQ(R->InSource + R->InTarget + R->Different, 0) << R->TgtName.toStdString();
            // Every row was read and matched, and both sides hold as many.
            const QString Count = QStringLiteral("SELECT COUNT(*) FROM `%1`.`%2`");
            EXPECT_EQ(QString::number(R->Identical), Client(Count.arg(Src->Name(), R->SrcName)))
                << R->TgtName.toStdString();
            EXPECT_EQ(Client(Count.arg(Tgt->Name(), R->TgtName)), Client(Count.arg(Src->Name(), R->SrcName)))
                << R->TgtName.toStdString();
            const QString Sum = Checksum(*Src, R->SrcName);
            EXPECT_FALSE(Sum.isEmpty()) << R->TgtName.toStdString();
            EXPECT_EQ(Sum, Checksum(*Tgt, R->TgtName)) << R->TgtName.toStdString();
        }
    }

    // Tables tr on both sides, the source's with two rows, the target's with a trigger of root and one of a login
    // of its own, which holds no global privilege; both sides connect as that login, whose name is returned.
    QString TriggersOfTheLoginAndOfRoot() {
        for (TMySQLTestDb* Db : {Src.get(), Tgt.get()}) {
            Db->Exec(QStringLiteral("DROP TABLE people, keys_ci, latin, comp"));
            Db->Exec(QStringLiteral("CREATE TABLE tr (id INT NOT NULL PRIMARY KEY, v VARCHAR(10)) ENGINE=InnoDB"));
        }
        Src->Exec(QStringLiteral("INSERT INTO tr VALUES (1, 'a'), (2, 'b')"));
        // A name of its own per run: users are the server's, not a database's.
        const QString Login = Tgt->Name().right(30);
        User = std::make_unique<TUser>(*Tgt, Login);
        Tgt->Exec(QStringLiteral("CREATE USER '%1'@'%' IDENTIFIED BY 'pw'").arg(Login));
        Tgt->Exec(QStringLiteral("GRANT SELECT ON `%1`.* TO '%2'@'%'").arg(Src->Name(), Login));
        Tgt->Exec(QStringLiteral("GRANT ALL ON `%1`.* TO '%2'@'%'").arg(Tgt->Name(), Login));
        Tgt->Exec(QStringLiteral("CREATE DEFINER=`root`@`localhost` TRIGGER tr_other BEFORE INSERT ON tr FOR EACH ROW "
                                 "SET NEW.v = UPPER(NEW.v)"));
        Tgt->Exec(QStringLiteral("CREATE DEFINER=`%1`@`%` TRIGGER tr_own BEFORE UPDATE ON tr FOR EACH ROW SET NEW.v = "
                                 "LOWER(NEW.v)")
                      .arg(Login));
        for (TBaseConnection* C : {Project->ReadSourceConnection(), Project->ReadTargetConnection()}) {
            C->WriteUserName(Login);
            C->WritePassword(QStringLiteral("pw"));
        }
        return Login;
    }

    // A login dropped with the test.
    struct TUser {
        TMySQLTestDb& Db;
        QString Name;
        ~TUser() {
            try {
                Db.Exec(QStringLiteral("DROP USER IF EXISTS '%1'@'%'").arg(Name));
            } catch (const std::exception& E) {
                ADD_FAILURE() << E.what();
            }
        }
    };

    QTemporaryDir Dir;
    TSystemSettings Settings;
    std::unique_ptr<TDataCompareProject> Project;
    std::unique_ptr<TMySQLTestDb> Src, Tgt;
    TProjectListItem Item;
    TRecordingCaller Caller;
    TMariaDbTestServer Server;
    bool ScriptAnswerPublished = false;
    QString LastRunMsg;
    // Every message row of the last RunOnTarget.
    QStringList LastRunRows;
    TRunStatus RunStatus = rsError;
    QString RunMsg;
    TControlUnit CU{nullptr, &Settings};
    // Last, so the login is dropped while the target database is still there.
    std::unique_ptr<TUser> User;
};

TEST_F(DCMySQLRoundTrip, TheScriptMakesTheTargetEqualAndASecondScriptIsOnlyItsFrame) {
    ZELVO_REQUIRE_MARIADB(Server);
    Sides(Server);
    // A parent key that changes case under a cascading child, and a target trigger that would alter inserts.
    for (TMySQLTestDb* Db : {Src.get(), Tgt.get()}) {
        Db->Exec(QStringLiteral("CREATE TABLE parent (k VARCHAR(10) COLLATE utf8mb4_general_ci NOT NULL PRIMARY KEY, "
                                "v INT) ENGINE=InnoDB"));
        Db->Exec(QStringLiteral("CREATE TABLE child (id INT NOT NULL PRIMARY KEY, pk VARCHAR(10) COLLATE "
                                "utf8mb4_general_ci, FOREIGN KEY (pk) REFERENCES parent (k) ON DELETE CASCADE) "
                                "ENGINE=InnoDB"));
    }
    Src->Exec(QStringLiteral("INSERT INTO parent VALUES ('a', 1), ('b', 2)"));
    Src->Exec(QStringLiteral("INSERT INTO child VALUES (1, 'a'), (2, 'b'), (3, 'a')"));
    Tgt->Exec(QStringLiteral("INSERT INTO parent VALUES ('A', 1), ('b', 2)"));
    Tgt->Exec(QStringLiteral("INSERT INTO child VALUES (1, 'A'), (2, 'b')"));
    // Keyed by a unique index, not a primary key: the script drops and re-creates the other index only.
    for (TMySQLTestDb* Db : {Src.get(), Tgt.get()})
        Db->Exec(QStringLiteral("CREATE TABLE ukt (k INT NOT NULL, v INT, UNIQUE KEY uk (k), KEY ix_v (v)) "
                                "ENGINE=InnoDB"));
    Src->Exec(QStringLiteral("INSERT INTO ukt VALUES (1, 1), (2, 2), (3, 3)"));
    Tgt->Exec(QStringLiteral("INSERT INTO ukt VALUES (1, 9), (4, 4)"));
    Tgt->Exec(QStringLiteral("CREATE TRIGGER people_bi BEFORE INSERT ON people FOR EACH ROW SET NEW.note = 'trig'"));
    // A TIMESTAMP is compared and written like any date: row 18, whose ts alone differs, is scripted.
    const QString KeylessBefore = Checksum(*Tgt, QStringLiteral("nokey"));
    Compare();
    const QString File = Script();
    ASSERT_FALSE(File.isEmpty());
    const QString Body = Text(File);
    EXPECT_TRUE(Body.startsWith(QLatin1String("-- "))) << Body.left(200).toStdString();
    EXPECT_EQ(RunOnTarget(File), QStringList()) << Body.toStdString();
    Compare();
    ExpectAllIdentical();
    EXPECT_EQ(Checksum(*Tgt, QStringLiteral("nokey")), KeylessBefore);
    EXPECT_TRUE(Body.contains(QLatin1String("DROP INDEX `ix_v` ON `ukt`;"))) << Body.left(3000).toStdString();
    EXPECT_FALSE(Body.contains(QLatin1String("DROP INDEX `uk`"))) << Body.left(3000).toStdString();
    EXPECT_EQ(IndexNames(*Tgt, QStringLiteral("ukt")), QStringLiteral("ix_v,uk"));
    // The trigger is back.
    Tgt->Exec(QStringLiteral("INSERT INTO people (id) VALUES (1000)"));
    Tgt->Exec(QStringLiteral("DELETE FROM people WHERE id = 1000 AND note = 'trig'"));
    EXPECT_TRUE(Body.contains(QLatin1String("people_bi"))) << Body.left(2000).toStdString();
    // Nothing left to do: the new script is only its frame.
    const QString Again = Text(Script());
    EXPECT_FALSE(Again.contains(QLatin1String("INSERT INTO")));
    EXPECT_FALSE(Again.contains(QLatin1String("UPDATE ")));
    EXPECT_FALSE(Again.contains(QLatin1String("DELETE from")));
    EXPECT_TRUE(Again.contains(QLatin1String("time_zone = '+00:00';")));
    // Run by a client, the script gives the session back its zone and mode.
    const QStringList Session =
        Client(QStringLiteral("USE `%1`;\nSET time_zone = '+05:00', sql_mode = 'ANSI';\nSELECT @@time_zone, "
                              "@@sql_mode;\nsource %2\nSELECT @@time_zone, @@sql_mode;")
                   .arg(Tgt->Name(), Script()))
            .split(QLatin1Char('\n'));
    ASSERT_GE(Session.size(), 2);
    EXPECT_TRUE(Session.first().startsWith(QLatin1String("+05:00\t"))) << Session.first().toStdString();
    EXPECT_EQ(Session.last(), Session.first());
}

// Unsigned 64-bit values past the signed range, as keys and as values: each is scripted as the number it is, so the
// rows they key are found and the values are not out of range.
TEST_F(DCMySQLRoundTrip, UnsignedBigintsPastTheSignedRangeAreScriptedAsTheyAre) {
    ZELVO_REQUIRE_MARIADB(Server);
    Sides(Server);
    OnlyTables({QStringLiteral("CREATE TABLE ubig (id BIGINT UNSIGNED NOT NULL PRIMARY KEY, v BIGINT UNSIGNED, "
                               "s VARCHAR(10))")});
    Src->Exec(QStringLiteral("INSERT INTO ubig VALUES (18446744073709551615, 18446744073709551615, 'new'), "
                             "(9223372036854775808, 9223372036854775808, 'in'), (1, 1, 'same')"));
    Tgt->Exec(QStringLiteral("INSERT INTO ubig VALUES (18446744073709551615, 0, 'old'), "
                             "(18446744073709551614, 5, 'gone'), (1, 1, 'same')"));
    Compare();
    const QString File = Script();
    ASSERT_FALSE(File.isEmpty());
    const QString Body = Text(File);
    EXPECT_EQ(RunOnTarget(File), QStringList()) << Body.toStdString();
    EXPECT_TRUE(Body.contains(QLatin1String("18446744073709551614"))) << Body.toStdString();
    EXPECT_FALSE(Body.contains(QLatin1String("=-"))) << Body.toStdString();
    ExpectCleanRecompare(3);
}

TEST_F(DCMySQLRoundTrip, AFailingInsertReportsItsLineAndCommitsNoneOfItsBlock) {
    ZELVO_REQUIRE_MARIADB(Server);
    Sides(Server);
    for (TMySQLTestDb* Db : {Src.get(), Tgt.get()}) {
        Db->Exec(QStringLiteral("DROP TABLE people, keys_ci, latin, comp"));
        Db->Exec(QStringLiteral("CREATE TABLE u (id INT NOT NULL PRIMARY KEY, v VARCHAR(10)) ENGINE=InnoDB"));
    }
    // Only the target has the unique index that the third insert breaks.
    Tgt->Exec(QStringLiteral("ALTER TABLE u ADD UNIQUE KEY uv (v)"));
    Src->Exec(QStringLiteral("INSERT INTO u VALUES (1, 'x'), (2, 'y'), (3, 'x'), (4, 'z')"));
    Tgt->Exec(QStringLiteral("INSERT INTO u VALUES (1, 'x')"));
    const QString Before = Checksum(*Tgt, QStringLiteral("u"));
    Compare();
    const QString File = Script();
    ASSERT_FALSE(File.isEmpty());
    const QStringList Lines = Text(File).split(QStringLiteral("\n"));
    const qsizetype Bad = Lines.indexOf(QStringLiteral("INSERT INTO `u` (`id`,`v`) VALUES(3,'x');"));
    ASSERT_GE(Bad, 0) << Text(File).toStdString();
    // The runner goes on after the error, as the program's does: the block is rolled back and skipped to its end.
    const QStringList Errors = RunOnTarget(File);
    ASSERT_EQ(Errors.size(), 1) << Errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(Errors[0].contains(QStringLiteral("(Line:%1)").arg(Bad + 1))) << Errors[0].toStdString();
    EXPECT_TRUE(Errors[0].contains(QLatin1String("VALUES(3,'x')"))) << Errors[0].toStdString();
    EXPECT_EQ(Checksum(*Tgt, QStringLiteral("u")), Before);
}

// A table without transactions keeps the rows its failing block wrote before the error: the run says so and
// counts them.
TEST_F(DCMySQLRoundTrip, AFailingBlockOnMyISAMSaysWhatStayed) {
    ZELVO_REQUIRE_MARIADB(Server);
    Sides(Server);
    for (TMySQLTestDb* Db : {Src.get(), Tgt.get()}) {
        Db->Exec(QStringLiteral("DROP TABLE people, keys_ci, latin, comp"));
        Db->Exec(QStringLiteral("CREATE TABLE u (id INT NOT NULL PRIMARY KEY, v VARCHAR(10)) ENGINE=MyISAM"));
    }
    Tgt->Exec(QStringLiteral("ALTER TABLE u ADD UNIQUE KEY uv (v)"));
    Src->Exec(QStringLiteral("INSERT INTO u VALUES (1, 'x'), (2, 'y'), (3, 'z'), (4, 'x'), (5, 'w')"));
    Tgt->Exec(QStringLiteral("INSERT INTO u VALUES (1, 'x')"));
    Compare();
    const QString File = Script();
    ASSERT_FALSE(File.isEmpty());
    const QStringList Errors = RunOnTarget(File);
    ASSERT_EQ(Errors.size(), 1) << Errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(Errors[0].contains(QLatin1String("VALUES(4,'x')"))) << Errors[0].toStdString();
    EXPECT_TRUE(LastRunRows.contains(QStringLiteral("The block stopped at its first error, but its table keeps no "
                                                    "transaction: the 2 row(s) written before the error stay; its "
                                                    "statements up to its end were not run")))
        << LastRunRows.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Client(QStringLiteral("SELECT GROUP_CONCAT(id ORDER BY id) FROM `%1`.u").arg(Tgt->Name())),
              QStringLiteral("1,2,3"));
}

// A login without SUPER cannot create a trigger of another definer again: the script is refused before it takes
// anything off, naming the trigger, its definer and the privilege, and every trigger stays as it was. The login's
// own triggers are no hindrance.
TEST_F(DCMySQLRoundTrip, ALoginThatCannotRecreateATriggerGetsNoScript) {
    ZELVO_REQUIRE_MARIADB(Server);
    Sides(Server);
    const QString Login = TriggersOfTheLoginAndOfRoot();
    const QStringList Before = {TriggerAsCreated(*Tgt, QStringLiteral("tr_other")),
                                TriggerAsCreated(*Tgt, QStringLiteral("tr_own"))};
    Compare();
    const auto [Status, Msg] = ScriptAnswer();
    EXPECT_NE(Status, rsOK);
    EXPECT_TRUE(Msg.contains(QLatin1String("tr_other on tr (definer root@localhost)"))) << Msg.toStdString();
    EXPECT_TRUE(Msg.contains(QLatin1String("needs the SUPER or SET USER privilege"))) << Msg.toStdString();
    EXPECT_TRUE(Msg.contains(QStringLiteral("the login %1@%").arg(Login))) << Msg.toStdString();
    EXPECT_FALSE(Msg.contains(QLatin1String("tr_own"))) << Msg.toStdString();
    EXPECT_EQ(QDir(Dir.path()).entryList({QStringLiteral("*.sql")}, QDir::Files), QStringList());
    const QStringList After = {TriggerAsCreated(*Tgt, QStringLiteral("tr_other")),
                               TriggerAsCreated(*Tgt, QStringLiteral("tr_own"))};
    EXPECT_EQ(After, Before);
    EXPECT_EQ(Client(QStringLiteral("SELECT COUNT(*) FROM `%1`.tr").arg(Tgt->Name())), u"0");
}

// Rights that cannot be read count as none, but the login is still known by its account: only the other definer's
// trigger is refused, with a warning from the load. The login is dropped under its open session once the load is
// under way; MariaDB then refuses its SHOW GRANTS while CURRENT_USER() still answers.
TEST_F(DCMySQLRoundTrip, RightsThatCannotBeReadStillLeaveTheLoginItsOwnTriggers) {
    ZELVO_REQUIRE_MARIADB(Server);
    Sides(Server);
    const QString Login = TriggersOfTheLoginAndOfRoot();
    Compare();
    auto* Connection = dynamic_cast<TMySQLConnection*>(Project->ReadTargetConnection());
    ASSERT_TRUE(Connection);
    TMySQLPhysicalConnect Physical;
    Physical.SetConnection(Connection);
    TMySQLLoad Load(&Physical);
    bool Dropped = false;
    Load.OnProcess = [&](const QString&, int, int, TRunStatus) {
        if (!std::exchange(Dropped, true)) Tgt->Exec(QStringLiteral("DROP USER '%1'@'%'").arg(Login));
    };
    ASSERT_TRUE(Load.LoadDataSchema());
    ASSERT_TRUE(Dropped);
    QStringList Warnings;
    for (int I = 0; I < Load.SchemaAlerts()->Count(); ++I)
        if (const TAlertListItem* A = Load.SchemaAlerts()->AlertItem(I); A->AlertType == esWarning) Warnings << A->Msg;
    EXPECT_EQ(Warnings.filter(QLatin1String("The privileges of the login could not be read")).size(), 1)
        << Warnings.join(u'\n').toStdString();
    auto* Read = dynamic_cast<TMySQLSchema*>(Load.Schema());
    ASSERT_TRUE(Read);
    EXPECT_EQ(Read->LoginUser, Login + QStringLiteral("@%"));
    EXPECT_FALSE(Read->CanSetDefiner);
    Project->SetTargetDataSchema(Load.TakeSchema().release());
    const auto [Status, Msg] = ScriptAnswer();
    EXPECT_NE(Status, rsOK);
    EXPECT_TRUE(Msg.contains(QLatin1String("tr_other on tr (definer root@localhost)"))) << Msg.toStdString();
    EXPECT_TRUE(Msg.contains(QStringLiteral("the login %1@%").arg(Login))) << Msg.toStdString();
    EXPECT_FALSE(Msg.contains(QLatin1String("tr_own"))) << Msg.toStdString();
}

// A long value is written once, from a variable: when its INSERT fails (the script run a second time) no piece
// lands on the row that is already there.
TEST_F(DCMySQLRoundTrip, ASecondRunOfTheScriptChangesNoLongValue) {
    ZELVO_REQUIRE_MARIADB(Server);
    Sides(Server);
    for (TMySQLTestDb* Db : {Src.get(), Tgt.get()}) {
        Db->Exec(QStringLiteral("DROP TABLE people, keys_ci, latin, comp"));
        Db->Exec(QStringLiteral("CREATE TABLE lv (id INT NOT NULL PRIMARY KEY, t LONGTEXT, b LONGBLOB) ENGINE=InnoDB"));
    }
    Src->Exec(QStringLiteral("INSERT INTO lv VALUES (1, REPEAT(CONCAT('x''', CHAR(92), 'y'), 3000), "
                             "REPEAT(X'00FF5C27', 2000))"));
    Compare();
    const QString File = Script();
    ASSERT_FALSE(File.isEmpty());
    EXPECT_EQ(RunOnTarget(File), QStringList());
    const QString Once = Checksum(*Tgt, QStringLiteral("lv"));
    EXPECT_EQ(Once, Checksum(*Src, QStringLiteral("lv")));
    const QStringList Again = RunOnTarget(File);
    ASSERT_EQ(Again.size(), 1) << Again.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(Again[0].contains(QLatin1String("Duplicate"))) << Again[0].toStdString();
    EXPECT_EQ(Checksum(*Tgt, QStringLiteral("lv")), Once);
}

// Triggers taken off for the data come back as the server kept them: definer, mode and text, also when the run
// stops at its error limit.
TEST_F(DCMySQLRoundTrip, TriggersComeBackAsTheyWereAlsoAfterTheErrorLimit) {
    ZELVO_REQUIRE_MARIADB(Server);
    Sides(Server);
    auto* O = dynamic_cast<TMySQLDataScriptOptions*>(Project->ReadOptions()->ReadDataScriptOptions());
    ASSERT_TRUE(O);
    // Every failing insert is an error of its own.
    O->SetAddTransactions_toScript(false);
    for (TMySQLTestDb* Db : {Src.get(), Tgt.get()}) {
        Db->Exec(QStringLiteral("DROP TABLE people, keys_ci, latin, comp"));
        Db->Exec(QStringLiteral("CREATE TABLE tr (id INT NOT NULL PRIMARY KEY, v VARCHAR(10), note VARCHAR(40)) "
                                "ENGINE=InnoDB"));
    }
    Tgt->Exec(QStringLiteral("ALTER TABLE tr ADD UNIQUE KEY uv (v)"));
    Src->Exec(QStringLiteral("INSERT INTO tr VALUES (1, 'a', 'n'), (2, 'a', 'n'), (3, 'a', 'n'), (4, 'a', 'n'), "
                             "(5, 'a', 'n'), (6, 'b', 'n')"));
    // Under ANSI || joins texts; under the default mode it is OR.
    Tgt->Exec(QStringLiteral("SET SESSION sql_mode = 'ANSI'"));
    Tgt->Exec(QStringLiteral("CREATE DEFINER=`root`@`localhost` TRIGGER tr_bi BEFORE INSERT ON tr FOR EACH ROW "
                             "SET NEW.note = 'x' || 'y'"));
    Tgt->Exec(QStringLiteral("SET SESSION sql_mode = DEFAULT"));
    Tgt->Exec(QStringLiteral("CREATE USER IF NOT EXISTS 'zelvo_definer'@'%'"));
    Tgt->Exec(QStringLiteral("GRANT ALL PRIVILEGES ON *.* TO 'zelvo_definer'@'%'"));
    Tgt->Exec(
        QStringLiteral("CREATE DEFINER=`zelvo_definer`@`%` TRIGGER tr_bi2 BEFORE INSERT ON tr FOR EACH ROW FOLLOWS "
                       "tr_bi BEGIN\n  IF NEW.v = 'z' THEN SET NEW.v = 'zz'; END IF;\n  SET NEW.note = "
                       "CONCAT(NEW.note, '!');\nEND"));
    const QStringList Names = {QStringLiteral("tr_bi"), QStringLiteral("tr_bi2")};
    QStringList Before;
    for (const QString& N : Names)
        Before << TriggerAsCreated(*Tgt, N);
    ASSERT_TRUE(Before[0].contains(QLatin1String("ANSI"))) << Before[0].toStdString();
    Compare();
    const QString File = Script();
    ASSERT_FALSE(File.isEmpty());
    // Ids 2 to 5 break the target's unique index: the run stops at its limit of 2 errors, after the third.
    const QStringList Errors = RunOnTarget(File, 2);
    EXPECT_EQ(Errors.size(), 3) << Errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Client(QStringLiteral("SELECT COUNT(*) FROM `%1`.tr WHERE id > 4").arg(Tgt->Name())), u"0");
    QStringList After;
    for (const QString& N : Names)
        After << TriggerAsCreated(*Tgt, N);
    EXPECT_EQ(After, Before);
    // Run again and stopped by the user at its first error (id 1 is there now): the tail still runs.
    const QStringList Stopped = RunOnTarget(File, 0, 1);
    EXPECT_EQ(Stopped.size(), 1) << Stopped.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(LastRunMsg, QStringLiteral("Cancelled by user"));
    QStringList AfterStop;
    for (const QString& N : Names)
        AfterStop << TriggerAsCreated(*Tgt, N);
    EXPECT_EQ(AfterStop, Before);
    Tgt->Exec(QStringLiteral("INSERT INTO tr (id, v) VALUES (100, 'z')"));
    EXPECT_EQ(Client(QStringLiteral("SELECT CONCAT(v, note) FROM `%1`.tr WHERE id = 100").arg(Tgt->Name())), u"zzxy!");
}

// A link lost in the body ends it there; the triggers the script took off come back on a new connection, or, with
// the link still down, their statements are kept in a file the failure names, which brings them back when run.
TEST_F(DCMySQLRoundTrip, TriggersComeBackAfterALostConnectionOrAreKeptInAFile) {
    ZELVO_REQUIRE_MARIADB(Server);
    Sides(Server);
    auto* O = dynamic_cast<TMySQLDataScriptOptions*>(Project->ReadOptions()->ReadDataScriptOptions());
    ASSERT_TRUE(O);
    O->SetAddTransactions_toScript(false);
    for (TMySQLTestDb* Db : {Src.get(), Tgt.get()}) {
        Db->Exec(QStringLiteral("DROP TABLE people, keys_ci, latin, comp"));
        Db->Exec(QStringLiteral("CREATE TABLE tr (id INT NOT NULL PRIMARY KEY, v VARCHAR(10), note VARCHAR(40)) "
                                "ENGINE=InnoDB"));
    }
    Src->Exec(QStringLiteral("INSERT INTO tr VALUES (1, 'a', 'n'), (2, 'b', 'n'), (3, 'c', 'n'), (4, 'd', 'n')"));
    Tgt->Exec(QStringLiteral("SET SESSION sql_mode = 'ANSI'"));
    Tgt->Exec(QStringLiteral("CREATE DEFINER=`root`@`localhost` TRIGGER tr_bi BEFORE INSERT ON tr FOR EACH ROW "
                             "SET NEW.note = 'x' || 'y'"));
    Tgt->Exec(QStringLiteral("SET SESSION sql_mode = DEFAULT"));
    Tgt->Exec(QStringLiteral("CREATE DEFINER=`root`@`localhost` TRIGGER tr_bi2 BEFORE INSERT ON tr FOR EACH ROW "
                             "FOLLOWS tr_bi BEGIN\n  IF NEW.v = 'z' THEN SET NEW.v = 'zz'; END IF;\n  SET NEW.note = "
                             "CONCAT(NEW.note, '!');\nEND"));
    const QStringList Names = {QStringLiteral("tr_bi"), QStringLiteral("tr_bi2")};
    const auto Triggers = [&] { return TriggersAsCreated(*Tgt, Names); };
    const QStringList Before = Triggers();
    Compare();
    const QString File = Script();
    ASSERT_FALSE(File.isEmpty());
    const QString Rows = QStringLiteral("SELECT COUNT(*) FROM `%1`.tr").arg(Tgt->Name());
    const QString Kept =
        QFileInfo(File).absolutePath() + u'/' + QFileInfo(File).completeBaseName() + QStringLiteral("_not_run.sql");

    for (const bool LinkBack : {true, false}) {
        SCOPED_TRACE(LinkBack ? "link back at once" : "link stays down");
        Tgt->Exec(QStringLiteral("DELETE FROM tr"));
        ASSERT_EQ(Triggers(), Before);
        TSeveringProxy Relay(Server.Host, quint16(Server.Port));
        ASSERT_NE(Relay.Port(), 0);
        int Inserts = 0;
        bool Cut = false;
        QString KeptAtDrop;
        const QStringList Errors = RunThroughRelay(File, Relay, [&](const QString& Query) {
            if (Cut && LinkBack) Relay.Mend();
            // what restores the triggers is on the disk before the first goes
            if (Query.trimmed().startsWith(QLatin1String("DROP TRIGGER")) && KeptAtDrop.isNull())
                KeptAtDrop = QFileInfo::exists(Kept) ? Text(Kept) : QStringLiteral("");
            if (Query.trimmed().startsWith(QLatin1String("INSERT INTO `tr`")) && ++Inserts == 2) {
                Relay.Sever();
                Cut = true;
            }
        });
        ASSERT_TRUE(Cut);
        EXPECT_TRUE(KeptAtDrop.contains(QLatin1String("TRIGGER tr_bi ")) &&
                    KeptAtDrop.contains(QLatin1String("TRIGGER tr_bi2 ")))
            << KeptAtDrop.toStdString();
        EXPECT_TRUE(LastRunMsg.contains(QLatin1String("The connection to the server was lost at line")))
            << LastRunMsg.toStdString();
        // no insert after the cut ran on another session
        EXPECT_EQ(Client(Rows), u"1");
        if (LinkBack) {
            EXPECT_EQ(Triggers(), Before) << Errors.join(u'\n').toStdString();
            // The lost connection is one error, whatever statement met it.
            ASSERT_EQ(Errors.size(), 1) << Errors.join(u'\n').toStdString();
            EXPECT_TRUE(Errors[0].startsWith(QLatin1String("The connection to the server was lost at line")))
                << Errors[0].toStdString();
            EXPECT_FALSE(QFileInfo::exists(Kept));
            continue;
        }
        // The server cannot be asked over the link that stays down.
        EXPECT_TRUE(LastRunMsg.contains(QStringLiteral("The triggers tr_bi, tr_bi2 may not have been created again: "
                                                       "the statements that restore them are kept in %1")
                                            .arg(Kept)))
            << LastRunMsg.toStdString();
        EXPECT_EQ(Client(QStringLiteral("SELECT COUNT(*) FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = "
                                        "'%1'")
                             .arg(Tgt->Name())),
                  u"0");
        ASSERT_TRUE(QFileInfo::exists(Kept));
        // The kept file brings them back as they were.
        EXPECT_EQ(RunOnTarget(Kept), QStringList()) << Text(Kept).toStdString();
        EXPECT_EQ(Triggers(), Before) << Text(Kept).toStdString();
        ASSERT_TRUE(QFile::remove(Kept));
    }

    // A create that fails on a sound link, its table away for that statement: the server, asked, tells that only
    // that trigger lacks, and the file keeps what restores it alone.
    Tgt->Exec(QStringLiteral("DELETE FROM tr"));
    TSeveringProxy Relay(Server.Host, quint16(Server.Port));
    ASSERT_NE(Relay.Port(), 0);
    bool Away = false;
    const QStringList Errors = RunThroughRelay(File, Relay, [&](const QString& Query) {
        if (Away) {
            Tgt->Exec(QStringLiteral("RENAME TABLE tr_away TO tr"));
            Away = false;
        }
        if (Query.contains(QLatin1String("TRIGGER tr_bi BEFORE"))) {
            Tgt->Exec(QStringLiteral("RENAME TABLE tr TO tr_away"));
            Away = true;
        }
    });
    EXPECT_EQ(Errors.size(), 2) << Errors.join(u'\n').toStdString();
    EXPECT_TRUE(LastRunMsg.contains(
        QStringLiteral("The triggers tr_bi were not created again: the statements that restore them are kept in %1")
            .arg(Kept)))
        << LastRunMsg.toStdString();
    EXPECT_EQ(TriggerAsCreated(*Tgt, Names[1]), Before[1]);
    const QString Left = Text(Kept);
    EXPECT_TRUE(Left.contains(QLatin1String("TRIGGER tr_bi BEFORE")) &&
                !Left.contains(QLatin1String("TRIGGER tr_bi2")) && !Left.contains(QLatin1String("INSERT INTO")))
        << Left.toStdString();
    EXPECT_EQ(RunOnTarget(Kept), QStringList()) << Left.toStdString();
    EXPECT_EQ(Triggers(), Before);
}

// Columns the server sets itself whenever their row changes (TIMESTAMP and DATETIME ON UPDATE, of every precision):
// an update of the row's other columns leaves them as the source holds them, and one only the target has keeps its
// own value, in one sync.
TEST_F(DCMySQLRoundTrip, SelfUpdatingColumnsKeepTheSourcesValuesInOneSync) {
    ZELVO_REQUIRE_MARIADB(Server);
    Sides(Server);
    OnlyTables({QStringLiteral(
        "CREATE TABLE au (id INT NOT NULL PRIMARY KEY, v VARCHAR(10), ts TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP "
        "ON UPDATE CURRENT_TIMESTAMP, dt DATETIME DEFAULT current_timestamp() ON UPDATE current_timestamp(), dt6 "
        "DATETIME(6) NULL ON UPDATE current_timestamp(6), tsn TIMESTAMP NULL DEFAULT NULL ON UPDATE "
        "CURRENT_TIMESTAMP) ENGINE=InnoDB")});
    Tgt->Exec(QStringLiteral("ALTER TABLE au ADD COLUMN own TIMESTAMP(3) NOT NULL DEFAULT '2001-02-03 04:05:06.789' "
                             "ON UPDATE CURRENT_TIMESTAMP(3)"));
    Src->Exec(QStringLiteral(
        "INSERT INTO au VALUES (1, 'a', '2014-09-25 22:31:53', '2015-01-01 10:00:00', '2016-06-06 06:06:06.123456', "
        "NULL), (2, 'b', '2014-09-25 22:31:54', '2015-01-02 10:00:00', NULL, '2017-07-07 07:07:07'), (3, 'c', "
        "'2014-09-25 22:31:55', '2015-01-03 10:00:00', '2016-06-08 06:06:06.5', NULL), (4, 'd', '2014-09-25 "
        "22:31:56', '2015-01-04 10:00:00', NULL, NULL)"));
    // v differs in rows 1 and 2, ts alone in row 3; row 4 is equal.
    Tgt->Exec(QStringLiteral("INSERT INTO au (id, v, ts, dt, dt6, tsn) SELECT id, IF(id <= 2, 'x', v), IF(id = 3, "
                             "'2000-01-01 00:00:00', ts), dt, dt6, tsn FROM `%1`.au")
                  .arg(Src->Name()));
    const QString Rows = QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS('|', id, v, ts, dt, IFNULL(dt6, '-'), "
                                        "IFNULL(tsn, '-')) ORDER BY id SEPARATOR ';') FROM `%1`.au");
    const QString Own = QStringLiteral("SELECT GROUP_CONCAT(DISTINCT own) FROM `%1`.au").arg(Tgt->Name());
    ASSERT_EQ(Client(Own), u"2001-02-03 04:05:06.789");
    Compare();
    const QString File = Script();
    ASSERT_FALSE(File.isEmpty());
    const QString Body = Text(File);
    EXPECT_TRUE(Body.contains(QLatin1String("`own`=`own`"))) << Body.toStdString();
    EXPECT_EQ(RunOnTarget(File), QStringList()) << Body.toStdString();
    EXPECT_EQ(Client(Rows.arg(Tgt->Name())), Client(Rows.arg(Src->Name()))) << Body.toStdString();
    EXPECT_EQ(Client(Own), u"2001-02-03 04:05:06.789") << Body.toStdString();
    ExpectCleanRecompare(4);
}

// What a cut closing section keeps runs with the server's own client as it stands, as often as it is run: it names
// its database and makes each trigger with its definer under the mode, client character set and collation it was
// made under, replacing one already there. The failure names the triggers the server lacks, or, when it cannot be
// asked, those that may lack; the file is its owner's alone. A cut before any trigger was taken off leaves them all
// as they were, with no file.
// A trigger made under NO_BACKSLASH_ESCAPES whose text ends in a backslash, and one after it: a sync puts both back
// as they were, and so does its kept file, run in the client as it stands after a cut at the first one's create.
TEST_F(DCMySQLRoundTrip, ATriggerWhoseTextEndsInABackslashComesBackAsItWas) {
    ZELVO_REQUIRE_MARIADB(Server);
    Sides(Server);
    OnlyTables({QStringLiteral("CREATE TABLE bs (id INT NOT NULL PRIMARY KEY, note VARCHAR(20)) ENGINE=InnoDB")});
    Src->Exec(QStringLiteral("INSERT INTO bs VALUES (1, 'a'), (2, 'b')"));
    Tgt->Exec(QStringLiteral("SET SESSION sql_mode = 'NO_BACKSLASH_ESCAPES'"));
    Tgt->Exec(QStringLiteral("CREATE TRIGGER bs_bi BEFORE INSERT ON bs FOR EACH ROW SET NEW.note = CONCAT(NEW.note, "
                             "'\\')"));
    Tgt->Exec(QStringLiteral("SET SESSION sql_mode = DEFAULT"));
    Tgt->Exec(QStringLiteral("CREATE TRIGGER bs_bu BEFORE UPDATE ON bs FOR EACH ROW SET NEW.note = CONCAT('u', "
                             "NEW.note)"));
    const QStringList Names = {QStringLiteral("bs_bi"), QStringLiteral("bs_bu")};
    const QStringList Before = TriggersAsCreated(*Tgt, Names);
    // the client shows the backslash escaped
    ASSERT_TRUE(Before[0].contains(QLatin1String("'\\\\')"))) << Before[0].toStdString();
    Compare();
    const QString File = Script();
    ASSERT_FALSE(File.isEmpty());
    {
        SCOPED_TRACE("a whole run");
        EXPECT_EQ(RunOnTarget(File), QStringList());
        EXPECT_EQ(TriggersAsCreated(*Tgt, Names), Before);
        EXPECT_EQ(Client(QStringLiteral("SELECT GROUP_CONCAT(note ORDER BY id) FROM `%1`.bs").arg(Tgt->Name())),
                  u"a,b");
    }
    {
        SCOPED_TRACE("cut at the first trigger's create; the kept file run in the client");
        Tgt->Exec(QStringLiteral("DELETE FROM bs"));
        TSeveringProxy Relay(Server.Host, quint16(Server.Port));
        ASSERT_NE(Relay.Port(), 0);
        Relay.SeverOnClientText("TRIGGER bs_bi BEFORE");
        RunThroughRelay(File, Relay, [](const QString&) {});
        ASSERT_TRUE(Relay.Severed());
        EXPECT_TRUE(LastRunMsg.contains(QLatin1String("The triggers bs_bi, bs_bu may not have been created again")))
            << LastRunMsg.toStdString();
        const QString Kept =
            QFileInfo(File).absolutePath() + u'/' + QFileInfo(File).completeBaseName() + QStringLiteral("_not_run.sql");
        const TProgramRun Run = RunMariaDbClient(Server, QStringLiteral("mariadb"), {}, Kept, 30000);
        EXPECT_TRUE(Run.EndedWith(0)) << (Run.Err + Run.Out).toStdString() << Text(Kept).toStdString();
        EXPECT_EQ(TriggersAsCreated(*Tgt, Names), Before) << Text(Kept).toStdString();
        QFile::remove(Kept);
    }
}

TEST_F(DCMySQLRoundTrip, TheKeptTriggersFileRunsInTheClientAndMakesEachTriggerAsItWas) {
    ZELVO_REQUIRE_MARIADB(Server);
    Sides(Server);
    OnlyTables({QStringLiteral(
        "CREATE TABLE pc (id INT NOT NULL PRIMARY KEY, a VARCHAR(10), b VARCHAR(10), ab VARCHAR(30)) ENGINE=InnoDB")});
    Src->Exec(QStringLiteral("INSERT INTO pc VALUES (1, 'p', 'q', 'n'), (2, 'r', 's', 'n')"));
    // Under PIPES_AS_CONCAT || joins texts; under another mode 'x' || '-' is a number.
    Tgt->Exec(QStringLiteral("SET SESSION sql_mode = 'PIPES_AS_CONCAT', character_set_client = latin1, "
                             "collation_connection = latin1_swedish_ci"));
    Tgt->Exec(QStringLiteral("CREATE DEFINER=`root`@`localhost` TRIGGER pc_bi BEFORE INSERT ON pc FOR EACH ROW SET "
                             "NEW.ab = NEW.a || '-' || NEW.b"));
    Tgt->Exec(QStringLiteral("SET SESSION sql_mode = DEFAULT, character_set_client = utf8mb4, collation_connection = "
                             "utf8mb4_general_ci"));
    Tgt->Exec(QStringLiteral("CREATE TRIGGER pc_bu BEFORE UPDATE ON pc FOR EACH ROW SET NEW.ab = CONCAT(NEW.a, '+')"));
    const QStringList Names = {QStringLiteral("pc_bi"), QStringLiteral("pc_bu")};
    const auto Triggers = [&] { return TriggersAsCreated(*Tgt, Names); };
    const QStringList Before = Triggers();
    ASSERT_TRUE(Before[0].contains(QLatin1String("PIPES_AS_CONCAT")) && Before[0].contains(QLatin1String("latin1")))
        << Before[0].toStdString();
    Compare();
    const QString File = Script();
    ASSERT_FALSE(File.isEmpty());
    const QString Kept =
        QFileInfo(File).absolutePath() + u'/' + QFileInfo(File).completeBaseName() + QStringLiteral("_not_run.sql");
    const auto ClientRuns = [&](const QString& What) {
        const TProgramRun Run = RunMariaDbClient(Server, QStringLiteral("mariadb"), {}, What, 30000);
        return Run.EndedWith(0) ? QString() : Run.Err + Run.Out + QStringLiteral(" (not ended with 0)");
    };
    const auto OwnerOnly = [](const QString& Name) {
        return (QFile::permissions(Name) &
                (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                 QFileDevice::WriteOther | QFileDevice::ExeOther)) == 0;
    };
    const QString Created =
        QStringLiteral("SELECT COUNT(*) FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = '%1'").arg(Tgt->Name());

    {
        SCOPED_TRACE("cut at the first trigger's create, after its mode was set; the link stays down");
        TSeveringProxy Relay(Server.Host, quint16(Server.Port));
        ASSERT_NE(Relay.Port(), 0);
        Relay.SeverOnClientText("TRIGGER pc_bi BEFORE");
        RunThroughRelay(File, Relay, [](const QString&) {});
        ASSERT_TRUE(Relay.Severed());
        EXPECT_TRUE(LastRunMsg.contains(QStringLiteral("The triggers pc_bi, pc_bu may not have been created again: "
                                                       "the statements that restore them are kept in %1")
                                            .arg(Kept)))
            << LastRunMsg.toStdString();
        EXPECT_EQ(Client(Created), u"0");
        ASSERT_TRUE(QFileInfo::exists(Kept));
        EXPECT_TRUE(OwnerOnly(Kept));
        const QString Body = Text(Kept);
        EXPECT_TRUE(Body.contains(QStringLiteral("USE `%1`;").arg(Tgt->Name()))) << Body.toStdString();
        // Run twice as it stands: the second run replaces what the first made.
        for (int Run = 1; Run <= 2; ++Run) {
            EXPECT_EQ(ClientRuns(Kept), QString()) << Run << Body.toStdString();
            EXPECT_EQ(Triggers(), Before) << Run << Body.toStdString();
        }
        Tgt->Exec(QStringLiteral("SET SESSION sql_mode = 'STRICT_TRANS_TABLES'"));
        Tgt->Exec(QStringLiteral("INSERT INTO pc (id, a, b) VALUES (3, 'x', 'y')"));
        EXPECT_EQ(Client(QStringLiteral("SELECT ab FROM `%1`.pc WHERE id = 3").arg(Tgt->Name())), u"x-y");
        Tgt->Exec(QStringLiteral("SET SESSION sql_mode = DEFAULT"));
        ASSERT_TRUE(QFile::remove(Kept));
    }
    {
        SCOPED_TRACE("the first trigger's create ran but its answer was lost; the server is asked after");
        Tgt->Exec(QStringLiteral("DELETE FROM pc"));
        TSeveringProxy Relay(Server.Host, quint16(Server.Port));
        ASSERT_NE(Relay.Port(), 0);
        RunThroughRelay(
            File, Relay,
            [&](const QString& Query) {
                if (Query.contains(QLatin1String("TRIGGER pc_bi BEFORE"))) Relay.SeverOnAnswer();
            },
            [&] { Relay.Mend(); });
        ASSERT_TRUE(Relay.Severed() || Relay.Connections() > 1);
        EXPECT_TRUE(LastRunMsg.contains(
            QStringLiteral("The triggers pc_bu were not created again: the statements that restore them are kept in %1")
                .arg(Kept)))
            << LastRunMsg.toStdString();
        EXPECT_EQ(TriggerAsCreated(*Tgt, Names[0]), Before[0]);
        EXPECT_EQ(Client(Created), u"1");
        EXPECT_EQ(ClientRuns(Kept), QString()) << Text(Kept).toStdString();
        EXPECT_EQ(Triggers(), Before) << Text(Kept).toStdString();
        ASSERT_TRUE(QFile::remove(Kept));
    }
    {
        SCOPED_TRACE("cut before any trigger was taken off; the link is back at once");
        Tgt->Exec(QStringLiteral("DELETE FROM pc"));
        TSeveringProxy Relay(Server.Host, quint16(Server.Port));
        ASSERT_NE(Relay.Port(), 0);
        bool Cut = false;
        const QStringList Errors = RunThroughRelay(File, Relay, [&](const QString& Query) {
            if (!Cut && Query.trimmed().startsWith(QLatin1String("SET FOREIGN_KEY_CHECKS = 0"))) {
                Relay.CutOpen();
                Cut = true;
            }
        });
        ASSERT_TRUE(Cut);
        EXPECT_TRUE(LastRunMsg.contains(QLatin1String("The connection to the server was lost at line")))
            << LastRunMsg.toStdString();
        EXPECT_FALSE(LastRunMsg.contains(QLatin1String("trigger"), Qt::CaseInsensitive)) << LastRunMsg.toStdString();
        // the loss, counted once
        EXPECT_EQ(Errors.size(), 1) << Errors.join(u'\n').toStdString();
        EXPECT_EQ(Triggers(), Before);
        EXPECT_FALSE(QFileInfo::exists(Kept));
        EXPECT_EQ(Client(QStringLiteral("SELECT COUNT(*) FROM `%1`.pc").arg(Tgt->Name())), u"0");
    }
    {
        SCOPED_TRACE("a script not read from a file, run twice, the link staying down each time");
        const QString Folder = Dir.filePath(QStringLiteral("blocks"));
        ASSERT_TRUE(QDir().mkpath(Folder));
        QStringList Files;
        for (int Run = 1; Run <= 2; ++Run) {
            TSeveringProxy Relay(Server.Host, quint16(Server.Port));
            ASSERT_NE(Relay.Port(), 0);
            Relay.SeverOnClientText("INSERT INTO `pc`");
            RunThroughRelay(
                File, Relay, [](const QString&) {}, {}, Folder);
            const QRegularExpressionMatch M =
                QRegularExpression(QStringLiteral("kept in (\\S+\\.sql)")).match(LastRunMsg);
            ASSERT_TRUE(M.hasMatch()) << LastRunMsg.toStdString();
            Files << M.captured(1);
            EXPECT_TRUE(Files.last().startsWith(Folder + u'/')) << Files.last().toStdString();
            EXPECT_TRUE(OwnerOnly(Files.last()));
            EXPECT_EQ(ClientRuns(Files.last()), QString()) << Text(Files.last()).toStdString();
            EXPECT_EQ(Triggers(), Before);
        }
        ASSERT_EQ(Files.size(), 2);
        EXPECT_NE(Files[0], Files[1]);
        EXPECT_TRUE(QFileInfo::exists(Files[0]) && QFileInfo::exists(Files[1]));
        EXPECT_FALSE(QFileInfo::exists(QDir(QDir::tempPath()).filePath(QStringLiteral("script_not_run.sql"))));
    }
}

// The link lost at the ROLLBACK of a block that failed ends the run there, as a loss anywhere does: no later block
// runs on another session, and only the closing section runs, on a new connection, bringing the triggers back.
TEST_F(DCMySQLRoundTrip, ALinkLostAtTheRollbackOfAFailedBlockEndsTheRun) {
    ZELVO_REQUIRE_MARIADB(Server);
    Sides(Server);
    OnlyTables({QStringLiteral("CREATE TABLE ua (id INT NOT NULL PRIMARY KEY, v VARCHAR(10)) ENGINE=InnoDB"),
                QStringLiteral("CREATE TABLE wb (id INT NOT NULL PRIMARY KEY, v VARCHAR(10)) ENGINE=InnoDB")});
    // Only the target's unique index breaks the block of ua at its second insert.
    Tgt->Exec(QStringLiteral("ALTER TABLE ua ADD UNIQUE KEY uv (v)"));
    Src->Exec(QStringLiteral("INSERT INTO ua VALUES (1, 'x'), (2, 'x')"));
    Src->Exec(QStringLiteral("INSERT INTO wb VALUES (1, 'a'), (2, 'b')"));
    Tgt->Exec(QStringLiteral("CREATE TRIGGER wb_bi BEFORE INSERT ON wb FOR EACH ROW SET NEW.v = UPPER(NEW.v)"));
    const QString Before = TriggerAsCreated(*Tgt, QStringLiteral("wb_bi"));
    Compare();
    const QString File = Script();
    ASSERT_FALSE(File.isEmpty());
    const QString Body = Text(File);
    ASSERT_TRUE(Body.contains(QLatin1String("START TRANSACTION;"))) << Body.toStdString();
    TSeveringProxy Relay(Server.Host, quint16(Server.Port));
    ASSERT_NE(Relay.Port(), 0);
    bool Cut = false;
    const QStringList Errors = RunThroughRelay(File, Relay, [&](const QString& Query) {
        if (Relay.Severed()) {
            Cut = true;
            Relay.Mend();
        }
        if (Query.trimmed().startsWith(QLatin1String("INSERT INTO `ua` (`id`,`v`) VALUES(2,")))
            Relay.SeverOnClientText("ROLLBACK");
    });
    ASSERT_TRUE(Cut) << Errors.join(u'\n').toStdString();
    EXPECT_TRUE(LastRunMsg.contains(QLatin1String("The connection to the server was lost at line")))
        << LastRunMsg.toStdString();
    EXPECT_TRUE(Errors.join(u'\n').contains(QLatin1String("The block could not be rolled back")))
        << Errors.join(u'\n').toStdString();
    // Nothing of either block stayed, and the closing section put the trigger back.
    EXPECT_EQ(Client(QStringLiteral("SELECT COUNT(*) FROM `%1`.ua").arg(Tgt->Name())), u"0");
    EXPECT_EQ(Client(QStringLiteral("SELECT COUNT(*) FROM `%1`.wb").arg(Tgt->Name())), u"0");
    EXPECT_EQ(TriggerAsCreated(*Tgt, QStringLiteral("wb_bi")), Before);
    const QString Kept =
        QFileInfo(File).absolutePath() + u'/' + QFileInfo(File).completeBaseName() + QStringLiteral("_not_run.sql");
    EXPECT_FALSE(QFileInfo::exists(Kept));
}

// A script the disk had no room for is not there at all and the failure says why; a script cut off before its
// closing section is refused by the runner before any of it runs, so the triggers it would take off stay.
TEST_F(DCMySQLRoundTrip, AScriptNotWrittenWholeIsNeitherKeptNorRun) {
    ZELVO_REQUIRE_MARIADB(Server);
    Sides(Server);
    for (TMySQLTestDb* Db : {Src.get(), Tgt.get()}) {
        Db->Exec(QStringLiteral("DROP TABLE people, keys_ci, latin, comp"));
        Db->Exec(QStringLiteral("CREATE TABLE tr (id INT NOT NULL PRIMARY KEY, v VARCHAR(10)) ENGINE=InnoDB"));
    }
    Src->Exec(QStringLiteral("INSERT INTO tr VALUES (1, 'a'), (2, 'b')"));
    Tgt->Exec(QStringLiteral("CREATE DEFINER=`root`@`localhost` TRIGGER tr_bi BEFORE INSERT ON tr FOR EACH ROW "
                             "SET NEW.v = UPPER(NEW.v)"));
    const QString Trigger = TriggerAsCreated(*Tgt, QStringLiteral("tr_bi"));
    ASSERT_FALSE(Trigger.isEmpty());
    Compare();

    TFullDisk Disk;
    ASSERT_TRUE(Disk.IsValid());
    Settings.WriteScriptfolder(Disk.Path());
    Disk.Fill();
    const auto [Status, Msg] = ScriptAnswer();
    Disk.Free();
    EXPECT_NE(Status, rsOK);
    EXPECT_TRUE(Msg.contains(QLatin1String("could not be written")) && Msg.contains(Disk.NoRoomText()))
        << Msg.toStdString();
    EXPECT_EQ(QDir(Disk.Path()).entryList(QDir::Files), QStringList());

    const QString File = Script();
    ASSERT_TRUE(File.startsWith(Disk.Path())) << File.toStdString();
    const QString Whole = Text(File);
    const qsizetype Tail = Whole.indexOf(KScriptTailStart);
    ASSERT_GT(Tail, 0) << Whole.toStdString();
    for (const qsizetype Cut : {Tail, Tail / 2}) {
        const QString CutFile = Dir.filePath(QStringLiteral("cut.sql"));
        QFile F(CutFile);
        ASSERT_TRUE(F.open(QIODevice::WriteOnly | QIODevice::Truncate));
        F.write(Whole.left(Cut).toUtf8());
        F.close();
        const QStringList Errors = RunOnTarget(CutFile);
        ASSERT_EQ(Errors.size(), 1) << Errors.join(u'\n').toStdString();
        EXPECT_EQ(Errors[0], QStringLiteral("The script %1 was cut short: it announces a closing section that is not "
                                            "there. Nothing of it was run")
                                 .arg(CutFile));
        EXPECT_EQ(LastRunRows, QStringList()) << Cut;
        EXPECT_EQ(TriggerAsCreated(*Tgt, QStringLiteral("tr_bi")), Trigger);
        EXPECT_EQ(Client(QStringLiteral("SELECT COUNT(*) FROM `%1`.tr").arg(Tgt->Name())), u"0");
    }
    // The whole script runs as ever.
    EXPECT_EQ(RunOnTarget(File), QStringList());
    EXPECT_EQ(Client(QStringLiteral("SELECT COUNT(*) FROM `%1`.tr").arg(Tgt->Name())), u"2");
    EXPECT_EQ(TriggerAsCreated(*Tgt, QStringLiteral("tr_bi")), Trigger);
}

// A DATE mapped to a DATETIME is the same value at midnight; a day or a time that differs is scripted, and the
// compare after the run finds nothing.
TEST_F(DCMySQLRoundTrip, ADateAgainstADateTimeComparesByValue) {
    ZELVO_REQUIRE_MARIADB(Server);
    Sides(Server);
    for (TMySQLTestDb* Db : {Src.get(), Tgt.get()})
        Db->Exec(QStringLiteral("DROP TABLE people, keys_ci, latin, comp"));
    Src->Exec(QStringLiteral("CREATE TABLE dd (id INT NOT NULL PRIMARY KEY, d DATE) ENGINE=InnoDB"));
    Tgt->Exec(QStringLiteral("CREATE TABLE dd (id INT NOT NULL PRIMARY KEY, d DATETIME(3)) ENGINE=InnoDB"));
    Src->Exec(QStringLiteral("INSERT INTO dd VALUES (1, '2020-01-01'), (2, '2020-01-02'), (3, '2020-01-03'), (4, "
                             "NULL)"));
    Tgt->Exec(QStringLiteral("INSERT INTO dd VALUES (1, '2020-01-01 00:00:00'), (2, '2020-01-02 00:00:00.001'), "
                             "(3, '2020-01-04'), (4, NULL)"));
    Compare();
    TBaseList* Results = Project->DataCompareResults();
    ASSERT_TRUE(Results && Results->Count() == 1);
    const auto* R = Results->Item<TDC_Result>(0);
    EXPECT_EQ(R->Identical, 2);
    EXPECT_EQ(R->Different, 2);
    const QString File = Script();
    ASSERT_FALSE(File.isEmpty());
    EXPECT_EQ(RunOnTarget(File), QStringList());
    EXPECT_EQ(Client(QStringLiteral("SELECT GROUP_CONCAT(d ORDER BY id) FROM `%1`.dd").arg(Tgt->Name())),
              QStringLiteral("2020-01-01 00:00:00.000,2020-01-02 00:00:00.000,2020-01-03 00:00:00.000"));
    ExpectCleanRecompare(4);
}

// The other way round: a date and time against a DATE is the date the target would store.
TEST_F(DCMySQLRoundTrip, ADateTimeAgainstADateComparesAsTheDateTheTargetStores) {
    ZELVO_REQUIRE_MARIADB(Server);
    Sides(Server);
    for (TMySQLTestDb* Db : {Src.get(), Tgt.get()})
        Db->Exec(QStringLiteral("DROP TABLE people, keys_ci, latin, comp"));
    Src->Exec(QStringLiteral("CREATE TABLE dd (id INT NOT NULL PRIMARY KEY, d DATETIME(3)) ENGINE=InnoDB"));
    Tgt->Exec(QStringLiteral("CREATE TABLE dd (id INT NOT NULL PRIMARY KEY, d DATE) ENGINE=InnoDB"));
    Src->Exec(QStringLiteral("INSERT INTO dd VALUES (1, '2020-01-01 10:00:00.5'), (2, '2020-01-02'), (3, "
                             "'2020-01-03 05:00:00'), (4, NULL)"));
    Tgt->Exec(QStringLiteral("INSERT INTO dd VALUES (1, '2020-01-01'), (2, '2020-01-02'), (3, '2020-01-04'), (4, "
                             "NULL)"));
    Compare();
    TBaseList* Results = Project->DataCompareResults();
    ASSERT_TRUE(Results && Results->Count() == 1);
    const auto* R = Results->Item<TDC_Result>(0);
    EXPECT_EQ(R->Identical, 3);
    EXPECT_EQ(R->Different, 1);
    const QString File = Script();
    ASSERT_FALSE(File.isEmpty());
    EXPECT_EQ(RunOnTarget(File), QStringList());
    EXPECT_EQ(Client(QStringLiteral("SELECT GROUP_CONCAT(d ORDER BY id) FROM `%1`.dd").arg(Tgt->Name())),
              QStringLiteral("2020-01-01,2020-01-02,2020-01-03"));
    ExpectCleanRecompare(4);
}

struct TServerMode {
    const char* Name;
    const char* SqlMode;
};

void PrintTo(const TServerMode& M, std::ostream* Os) {
    *Os << M.Name;
}

// The mixed-type pair, generated on the server, synchronised by the program's script and runner under the
// server's own settings; the server's mode is put back after.
class DCMySQLServerModes : public DCMySQLRoundTrip, public testing::WithParamInterface<TServerMode> {
protected:
    void TearDown() override {
        if (!GlobalMode.isNull()) Client(QStringLiteral("SET GLOBAL sql_mode = '%1'").arg(GlobalMode));
    }
    QString GlobalMode;
};

TEST_P(DCMySQLServerModes, TheMixedPairComesOutEqual) {
    ZELVO_REQUIRE_MARIADB(Server);
    Sides(Server);
    constexpr int Rows = 2000;
    for (TMySQLTestDb* Db : {Src.get(), Tgt.get()}) {
        Db->Exec(QStringLiteral(
            "CREATE TABLE mixed (id INT NOT NULL PRIMARY KEY, u VARCHAR(60) CHARACTER SET utf8mb4, q VARCHAR(60) "
            "CHARACTER SET utf8mb4, b VARBINARY(16), bl LONGBLOB, j JSON, e ENUM('x','y','z'), dc DECIMAL(30,10), "
            "dbl DOUBLE, f FLOAT, dt DATETIME(6), lt LONGTEXT CHARACTER SET utf8mb4, n INT) ENGINE=InnoDB"));
        Db->Exec(QStringLiteral("CREATE TABLE ai (id INT NOT NULL AUTO_INCREMENT PRIMARY KEY, v VARCHAR(10)) "
                                "ENGINE=InnoDB"));
        Db->Exec(QStringLiteral("CREATE TABLE flt (id INT NOT NULL PRIMARY KEY, f FLOAT, d DOUBLE) ENGINE=InnoDB"));
    }
    Src->Exec(QStringLiteral(
                  "INSERT INTO mixed SELECT seq, CONCAT('\u00fc\u20ac', CHAR(0xF09F9880 USING utf8mb4), seq), "
                  "CONCAT('it''s ', seq, CHAR(92), IF(seq % 7 = 0, CONCAT(CHAR(0), CHAR(13), CHAR(10), CHAR(92)), "
                  "'')), UNHEX(MD5(seq)), IF(seq % 100 = 0, REPEAT(UNHEX(MD5(seq)), 200), UNHEX(SHA1(seq))), "
                  "JSON_OBJECT('k', seq, 's', CONCAT('\"', CHAR(92), seq)), ELT(1 + seq % 3, 'x', 'y', 'z'), "
                  "seq * 1234.5678901234, seq / 7, seq / 7, TIMESTAMPADD(MICROSECOND, seq * 1234567, '2020-01-01'), "
                  "IF(seq % 150 = 0, REPEAT(CONCAT('l\u00ednea', CHAR(10), 'x''', CHAR(92)), 700), "
                  "CONCAT('t', seq)), IF(seq % 5 = 0, NULL, seq) FROM seq_1_to_%1")
                  .arg(Rows));
    Tgt->Exec(QStringLiteral("INSERT INTO mixed SELECT * FROM `%1`.mixed WHERE id % 100 <> 1").arg(Src->Name()));
    Tgt->Exec(QStringLiteral("INSERT INTO mixed (id, u) SELECT seq, 'only here' FROM seq_%1_to_%2")
                  .arg(Rows + 1)
                  .arg(Rows + Rows / 100));
    Tgt->Exec(QStringLiteral("UPDATE mixed SET u = 'changed', q = CONCAT(q, CHAR(92)), f = f + 1, dbl = -dbl, "
                             "lt = 'short', bl = NULL, j = '[]', dt = '2000-01-01' WHERE id % 100 = 2"));
    // A key 0 stays 0.
    Src->Exec(QStringLiteral("INSERT INTO ai VALUES (1, 'zero'), (2, 'two')"));
    Src->Exec(QStringLiteral("UPDATE ai SET id = 0 WHERE id = 1"));
    Tgt->Exec(QStringLiteral("INSERT INTO ai VALUES (2, 'two')"));
    // The extremes of both kinds of float, and values that 6 or 15 digits would change.
    Src->Exec(QStringLiteral("INSERT INTO flt VALUES (1, 1.1754943508222875e-38, 2.2250738585072014e-308), "
                             "(2, 3.4028234663852886e38, 1.7976931348623157e308), (3, 52.85714340209961, "
                             "0.30000000000000004), (4, 1.401298464324817e-45, 4.9406564584124654e-324), (5, -0.1, "
                             "-1e-300), (6, 16777216, 9007199254740993)"));
    // Far from every source value: the compare's last-digit tolerance calls none of them equal.
    Tgt->Exec(QStringLiteral("INSERT INTO flt SELECT id, 7, 7 FROM `%1`.flt").arg(Src->Name()));
    GlobalMode = Client(QStringLiteral("SELECT @@GLOBAL.sql_mode"));
    const QString Mode = QString::fromLatin1(GetParam().SqlMode);
    Client(QStringLiteral("SET GLOBAL sql_mode = '%1'").arg(Mode));
    ASSERT_EQ(Client(QStringLiteral("SELECT @@GLOBAL.sql_mode")).contains(QLatin1String("NO_BACKSLASH_ESCAPES")),
              Mode.contains(QLatin1String("NO_BACKSLASH_ESCAPES")));
    Compare();
    const QString File = Script();
    ASSERT_FALSE(File.isEmpty());
    const QStringList Errors = RunOnTarget(File);
    EXPECT_EQ(Errors, QStringList()) << Errors.join(QLatin1Char('\n')).toStdString();
    Compare();
    ExpectAllIdentical();
    EXPECT_EQ(Client(QStringLiteral("SELECT GROUP_CONCAT(id ORDER BY id) FROM `%1`.ai").arg(Tgt->Name())),
              QStringLiteral("0,2"));
}

const TServerMode KServerModes[] = {
    {"ServerDefault", "STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_AUTO_CREATE_USER,NO_ENGINE_SUBSTITUTION"},
    {"NoBackslashEscapes", "STRICT_TRANS_TABLES,NO_BACKSLASH_ESCAPES"},
    {"NotStrict", ""},
    {"AnsiQuotesNoBackslashEscapes", "ANSI,NO_BACKSLASH_ESCAPES"},
};

INSTANTIATE_TEST_SUITE_P(Modes, DCMySQLServerModes, testing::ValuesIn(KServerModes),
                         [](const testing::TestParamInfo<TServerMode>& I) { return std::string(I.param.Name); });

} // namespace
