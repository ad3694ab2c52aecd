/*
 * Runs whole data compare jobs between two MariaDB databases and checks what the caller is handed
 * when they end. A test loads both databases from SQL fixtures through Sides, starts the project
 * on the control unit with Run, and then reads the members that the published LoadDataProcess
 * handler filled during the run. A test that wants to step in sets OnMessage before Run, because
 * the messages arrive while the job is at work.
 */
#include "tests/jobs/jobs_test_support.h"

#include "core/model/base_list.h"
#include "core/model/data_compare_result.h"
#include "core/project/data_compare_project.h"
#include "core/project/dc_table.h"
#include "core/project/project_factory.h"
#include "core/project/project_list.h"
#include "core/settings/system_settings.h"
#include "mysql/mysql_library.h"
#include "tests/mysql/mysql_test_db.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Whole data compare runs through the control unit: both sides loaded from MariaDB, mapped and compared by the
// real mapper and engine.
class DCDataRun : public testing::Test {
protected:
    static void SetUpTestSuite() { RegisterAllLibraries(); }
    void SetUp() override {
        RegisterMySQLLibrary();
        Settings.WriteTempfolder(Dir.path());
        // The factory returns the base type, so the cast is tested before any project member is
        // written: a null Project here means that the created project is of another class.
        std::unique_ptr<TBaseProject> P;
        ASSERT_EQ(CreateProjectOfType(ptDataCompare, P), psNone);
        Project.reset(dynamic_cast<TDataCompareProject*>(P.release()));
        ASSERT_TRUE(Project);
        Project->WriteFilePath(Dir.path());
        Project->WriteProjectName(QStringLiteral("Rows"));
        Project->WriteSourceType(QStringLiteral("TMySQLConnection"));
        Project->WriteTargetType(QStringLiteral("TMySQLConnection"));
        Project->CreateOptions();
        Item.ID = 7;
        Caller.Publish(QStringLiteral("LoadDataProcess"),
                       TDataLoadComplete([this](int, TPersistent* Results, TPersistent* Map, TPersistent* Schema,
                                                TConnectSide, TRunStatus Status, const QString& Msg, TErrorState) {
                           // Status and Msg are the parts of this record that come from the call;
                           // the other fields are fixed fillers. A test that checks those would
                           // learn nothing about the run.
                           Caller.Calls << TCallRec{
                               QStringLiteral("LoadDataProcess"), -1, csiSource, Status, csUnknown, Msg, esNone, true};
                           ResultList = dynamic_cast<TBaseList*>(Results);
                           MapHanded = dynamic_cast<TDC_Tables*>(Map);
                           SchemaHanded = Schema;
                           // The objects go into Caller.Owned, while ResultList, MapHanded and
                           // SchemaHanded are plain pointers beside it and free nothing. A failed
                           // run may hand over nulls, which are left out.
                           for (TPersistent* O : {Results, Map, Schema})
                               if (O) Caller.Owned << O;
                       }));
        Caller.Publish(QStringLiteral("DCMsgEvent"),
                       TLoadDataMsgEvent([this](QString& Msg, int, int, TDataStatus& St, int, int) {
                           // The text and the status are references, so OnMessage can answer the
                           // job by changing them. Without a handler both go back unchanged;
                           // calling an empty std::function would throw.
                           if (OnMessage) OnMessage(Msg, St);
                       }));
    }
    void Sides(const TMariaDbTestServer& Server, const QString& SrcFixture, const QString& TgtFixture) {
        Src = std::make_unique<TMySQLTestDb>(Server);
        Tgt = std::make_unique<TMySQLTestDb>(Server);
        ASSERT_EQ(Src->RunFixture(SrcFixture), QString());
        ASSERT_EQ(Tgt->RunFixture(TgtFixture), QString());
        // The cast is dereferenced at once, which relies on SetUp having given both sides the type
        // TMySQLConnection.
        Src->Fill(*dynamic_cast<TMySQLConnection*>(Project->ReadSourceConnection()));
        Tgt->Fill(*dynamic_cast<TMySQLConnection*>(Project->ReadTargetConnection()));
    }
    // Command has to accept the job before there is anything to wait for. The wait ends when
    // AllEnded holds, or fails after 60 seconds. The two names must match those published in
    // SetUp, as they are what ties the events to the handlers.
    void Run() {
        ASSERT_TRUE(CU.Command(taDataRunProject, &Item, Project.get(), &Caller, nullptr,
                               {MakeEventRec(etiLoadProjectData, QStringLiteral("LoadDataProcess")),
                                MakeEventRec(etiLoadDataMsg, QStringLiteral("DCMsgEvent"))}));
        ASSERT_TRUE(PumpUntil([&] { return AllEnded(CU); }, 60000));
    }
    // Finds a result by its source table name. Null means that no list was handed over or that the
    // table is not in it, which the tests use to show that a pair was not compared.
    const TDC_Result* ResultOf(const QString& Table) const {
        if (!ResultList) return nullptr;
        for (int I = 0; I < ResultList->Count(); ++I)
            if (auto* R = ResultList->Item<TDC_Result>(I); R && R->SrcName == Table) return R;
        return nullptr;
    }

    QTemporaryDir Dir;
    TSystemSettings Settings;
    std::unique_ptr<TDataCompareProject> Project;
    std::unique_ptr<TMySQLTestDb> Src, Tgt;
    TProjectListItem Item;
    TRecordingCaller Caller;
    TBaseList* ResultList = nullptr;
    TDC_Tables* MapHanded = nullptr;
    TPersistent* SchemaHanded = nullptr;
    std::function<void(QString&, TDataStatus&)> OnMessage;
    // Declared last, so it is built after Settings, whose address it takes, and destroyed before
    // the project, item and caller that Run passes to it.
    TControlUnit CU{nullptr, &Settings};
};

TEST_F(DCDataRun, AGoodRunHandsResultsMapAndTargetSchema) {
    ZELVO_REQUIRE_MARIADB(Server);
    Sides(Server, QStringLiteral("dc_src.sql"), QStringLiteral("dc_tgt.sql"));
    Run();
    ASSERT_EQ(Caller.Calls.size(), 1);
    EXPECT_EQ(Caller.Calls[0].Status, rsOK) << Caller.Calls[0].Msg.toStdString();
    ASSERT_TRUE(ResultList && MapHanded && SchemaHanded);
    const TDC_Result* People = ResultOf(QStringLiteral("people"));
    ASSERT_TRUE(People);
    EXPECT_TRUE(People->Completed);
    // A TIMESTAMP is compared like any date: the row whose ts alone differs is changed.
    EXPECT_EQ(People->Identical, 7);
    EXPECT_EQ(People->InSource, 1);
    EXPECT_EQ(People->InTarget, 1);
    EXPECT_EQ(People->Different, 10);
    const TDC_Result* Keys = ResultOf(QStringLiteral("keys_ci"));
    ASSERT_TRUE(Keys);
    EXPECT_EQ(Keys->InSource + Keys->InTarget, 4);
    // A table without a key is paired but not selected, so it is not compared.
    EXPECT_FALSE(ResultOf(QStringLiteral("nokey")));
}

// The skip is a talk in three messages. The first row message of people is answered with dsBreak;
// the dsBreakList message then brings the list of tables, which is kept, and the thread is
// restarted; the dsBreakInfo message is answered with the edited list and dsExecute.
TEST_F(DCDataRun, ASkipAnsweredInAPauseEndsTheTableUnderCompare) {
    ZELVO_REQUIRE_MARIADB(Server);
    Sides(Server, QStringLiteral("dc_src.sql"), QStringLiteral("dc_tgt.sql"));
    bool Paused = false;
    QString Listed;
    OnMessage = [&](QString& Msg, TDataStatus& St) {
        // Paused lets one message ask for the pause. Without it each later row message of people
        // would ask again.
        if (St == dsRow && !Paused && Msg.startsWith(QLatin1String("Comparing people"))) {
            Paused = true;
            St = dsBreak;
        } else if (St == dsBreakList) {
            Listed = Msg;
            CU.RestartThread();
        } else if (St == dsBreakInfo) {
            QStringList Entries = Listed.split(QLatin1Char(','));
            // The state before the colon is replaced by 3, the skip: in "0:.people" the colon is
            // at 1, so "3" and ":.people" give "3:.people". Entries of other tables go back as
            // they came.
            for (QString& E : Entries)
                if (E.endsWith(QLatin1String(".people"))) E = QStringLiteral("3") + E.mid(E.indexOf(QLatin1Char(':')));
            Msg = Entries.join(QLatin1Char(','));
            St = dsExecute;
        }
    };
    Run();
    ASSERT_TRUE(Paused);
    // MySQL pairs have no owners.
    EXPECT_TRUE(Listed.endsWith(QLatin1String("0:.people"))) << Listed.toStdString();
    ASSERT_EQ(Caller.Calls.size(), 1);
    EXPECT_EQ(Caller.Calls[0].Status, rsOK) << Caller.Calls[0].Msg.toStdString();
    const TDC_Result* People = ResultOf(QStringLiteral("people"));
    ASSERT_TRUE(People);
    // The skipped table still has a result, but an incomplete one with no rows counted. That latin
    // is completed shows that the skip ended one table and not the run.
    EXPECT_FALSE(People->Completed);
    EXPECT_EQ(People->Identical + People->InSource + People->InTarget + People->Different, 0);
    ASSERT_TRUE(ResultOf(QStringLiteral("latin")));
    EXPECT_TRUE(ResultOf(QStringLiteral("latin"))->Completed);
}

TEST_F(DCDataRun, RunsWithNothingToCompareFailWithTheirTexts) {
    ZELVO_REQUIRE_MARIADB(Server);
    // Nothing paired: the two databases share no table.
    Sides(Server, QStringLiteral("dc_map_src.sql"), QStringLiteral("load_fixture.sql"));
    Run();
    ASSERT_EQ(Caller.Calls.size(), 1);
    EXPECT_EQ(Caller.Calls[0].Status, rsError);
    EXPECT_TRUE(Caller.Calls[0].Msg.contains(QLatin1String("Nothing found to Data Compare")))
        << Caller.Calls[0].Msg.toStdString();
}

TEST_F(DCDataRun, ARunWithOnlyAKeylessPairHasNothingSelected) {
    ZELVO_REQUIRE_MARIADB(Server);
    Sides(Server, QStringLiteral("dc_src.sql"), QStringLiteral("dc_tgt.sql"));
    // Dropped on both sides, so that no keyed pair is left. The pair nokey remains, and it is
    // mapped but not selected.
    for (TMySQLTestDb* Db : {Src.get(), Tgt.get()})
        Db->Exec(QStringLiteral("DROP TABLE people, keys_ci, latin, comp"));
    Run();
    ASSERT_EQ(Caller.Calls.size(), 1);
    EXPECT_EQ(Caller.Calls[0].Status, rsError);
    // The run says which table it left out, and why.
    EXPECT_EQ(Caller.Calls[0].Msg, QStringLiteral("There are tables available but nothing selected. Edit project. The "
                                                  "table nokey was not compared: it has no primary key or unique "
                                                  "index on either side."));
}

TEST_F(DCDataRun, ATableGoneUnderStopOnErrorFailsTheRun) {
    ZELVO_REQUIRE_MARIADB(Server);
    Sides(Server, QStringLiteral("dc_src.sql"), QStringLiteral("dc_tgt.sql"));
    // The map is written by hand instead of being left to the mapper, as the mapper pairs tables
    // that it finds. The pair has to be selected, or it would not be compared at all.
    auto* Map = new TDC_Tables;
    TDCTable* T = Map->Add();
    T->SrcTable = T->TgtTable = QStringLiteral("ghost");
    T->SrcOwner = Src->Name();
    T->TgtOwner = Tgt->Name();
    T->WriteSelected(true);
    Project->SetMap(Map);
    Project->WriteUpdateMode(2);
    Project->SetSelectionFlag(TDataCompareProject::StoponErr, true);
    Run();
    ASSERT_EQ(Caller.Calls.size(), 1);
    EXPECT_EQ(Caller.Calls[0].Status, rsError);
    EXPECT_EQ(Caller.Calls[0].Msg, QStringLiteral("Table missing, project set to stop on missing table."));
}

} // namespace
