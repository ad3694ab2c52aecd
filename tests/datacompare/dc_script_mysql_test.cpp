#include "tests/jobs/jobs_test_support.h"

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
#include "core/settings/system_settings.h"
#include "datacompare/data_script.h"
#include "mysql/mysql_library.h"
#include "mysql/mysql_physical_connect.h"
#include "tests/mysql/mysql_test_db.h"
#include "tests/support/mariadb_client.h"

#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
    void Compare() {
        ASSERT_TRUE(CU.Command(taDataRunProject, &Item, Project.get(), &Caller, nullptr,
                               {MakeEventRec(etiLoadProjectData, QStringLiteral("LoadDataProcess"))}));
        ASSERT_TRUE(PumpUntil([&] { return AllEnded(CU); }, 60000));
        ASSERT_EQ(RunStatus, rsOK) << RunMsg.toStdString();
    }
    // The script as the program asks for it: through the worker, which copies the project and runs the script
    // writer on its thread; the answer names the file.
    QString Script() {
        Caller.Calls.clear();
        if (!ScriptAnswerPublished) Caller.PublishLoadComplete(QStringLiteral("GenDataScriptProcess"));
        ScriptAnswerPublished = true;
        EXPECT_TRUE(CU.Command(taGenDataScript, &Item, Project.get(), &Caller, nullptr,
                               {MakeEventRec(etiGenDataScript, QStringLiteral("GenDataScriptProcess"))}));
        EXPECT_TRUE(PumpUntil([&] { return AllEnded(CU); }, 60000));
        for (const auto& C : Caller.Calls)
            if (C.Method == QLatin1String("GenDataScriptProcess")) {
                EXPECT_EQ(C.Status, rsOK) << C.Msg.toStdString();
                return C.Status == rsOK ? C.Msg : QString();
            }
        ADD_FAILURE() << "no answer from the data script request";
        return QString();
    }
    static QString Text(const QString& File) {
        QFile F(File);
        if (!F.open(QIODevice::ReadOnly)) return QString();
        const QByteArray B = F.readAll();
        if (!B.startsWith("\xFF\xFE")) return QStringLiteral("<no byte-order mark>");
        QStringDecoder Dec(QStringDecoder::Utf16LE);
        return Dec.decode(B.mid(2));
    }
    // The error rows of running File on the target; StopOnError ends the run at the first, as a run that stops on
    // errors does.
    QStringList RunOnTarget(const QString& File, bool StopOnError = false) {
        TMySQLConnection Connection;
        Tgt->Fill(Connection);
        TMySQLPhysicalConnect Physical;
        Physical.SetConnection(&Connection);
        QStringList Errors;
        Physical.OnDataLoad = [&](void*, PRowData Row, int, TDataStatus& Status) {
            if (Row->ColData.size() == 2 && Row->ColData[1].Text == u"1") {
                Errors << Row->ColData[0].Text;
                if (StopOnError) Status = dsPleaseStop;
            }
        };
        Physical.ProcessScriptFile(File);
        if (!Physical.ErrorMsg().isEmpty() && Errors.isEmpty()) Errors << Physical.ErrorMsg();
        return Errors;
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
            const QString Sum = Checksum(*Src, R->SrcName);
            EXPECT_FALSE(Sum.isEmpty()) << R->TgtName.toStdString();
            EXPECT_EQ(Sum, Checksum(*Tgt, R->TgtName)) << R->TgtName.toStdString();
        }
    }

    QTemporaryDir Dir;
    TSystemSettings Settings;
    std::unique_ptr<TDataCompareProject> Project;
    std::unique_ptr<TMySQLTestDb> Src, Tgt;
    TProjectListItem Item;
    TRecordingCaller Caller;
    TMariaDbTestServer Server;
    bool ScriptAnswerPublished = false;
    TRunStatus RunStatus = rsError;
    QString RunMsg;
    TControlUnit CU{nullptr, &Settings};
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
    // The mapper leaves TIMESTAMP columns out, so a ts-only difference is never scripted; the sides share ts.
    Tgt->Exec(QStringLiteral("UPDATE people SET ts = '2024-01-01 00:00:00' WHERE id = 18"));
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
    EXPECT_TRUE(Again.contains(QLatin1String("SET time_zone = '+00:00';")));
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
    const QStringList Lines = Text(File).split(QStringLiteral("\r\n"));
    const qsizetype Bad = Lines.indexOf(QStringLiteral("INSERT INTO `u` (`id`,`v`) VALUES(3,'x');"));
    ASSERT_GE(Bad, 0) << Text(File).toStdString();
    // The run ends inside the block's open transaction, so the server rolls the block back.
    const QStringList Errors = RunOnTarget(File, true);
    ASSERT_EQ(Errors.size(), 1) << Errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(Errors[0].contains(QStringLiteral("(Line:%1)").arg(Bad + 1))) << Errors[0].toStdString();
    EXPECT_TRUE(Errors[0].contains(QLatin1String("VALUES(3,'x')"))) << Errors[0].toStdString();
    EXPECT_EQ(Checksum(*Tgt, QStringLiteral("u")), Before);
}

} // namespace
