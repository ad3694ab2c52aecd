#include "tests/jobs/jobs_test_support.h"

#include "core/base/errors.h"
#include "core/model/base_list.h"
#include "core/model/data_compare_result.h"
#include "core/project/data_compare_project.h"
#include "core/project/dc_table.h"
#include "core/project/project_list.h"

#include <gtest/gtest.h>

namespace {

// What the fake data work does and what reached it.
struct TDataScenario {
    bool MapOK = true;
    int Tables = 2;
    bool Selected = true;
    // The compare reports this progress once; the caller's answer decides the rest.
    bool ReportProgress = false;
    QStringList Updates;
    TCvtTo SourceCvt = cvtNone, TargetCvt = cvtNone;
    QString ScriptError;
    bool ScriptThrows = false;
    // The script options of the results the script's project copy holds.
    QList<int> ScriptOptions;
};

class TFakeEngine : public TDataCompareWork {
public:
    explicit TFakeEngine(TDataScenario& S) : FS(S) {}
    QString ActiveTables() override { return Tables ? QStringLiteral("0:T1,0:T2") : QString(); }
    void UpdateTables(const QString& Answer) override { FS.Updates << Answer; }
    TDataStatus Compare() override {
        FS.SourceCvt = SourceCvt;
        FS.TargetCvt = TargetCvt;
        if (FS.ReportProgress && OnProcess) {
            TDataStatus st = dsRow;
            OnProcess(QStringLiteral("Comparing T1"), 1, 2, st);
        }
        return dsDone;
    }
    std::unique_ptr<TBaseList> TakeResults() override {
        auto list = std::make_unique<TBaseList>(QStringLiteral("results"), TDC_Result::StaticClass());
        list->Add(new TDC_Result);
        return list;
    }

private:
    TDataScenario& FS;
};

class TFakeMapper : public TDataMapperWork {
public:
    TFakeMapper(TDataCompareProject& P, TDataScenario& S) : FP(P), FS(S) {}
    void SetSrcMapNotAvail() override {}
    bool Map(bool) override {
        if (!FS.MapOK) return false;
        auto* tables = new TDC_Tables;
        for (int i = 0; i < FS.Tables; ++i) {
            TDCTable* t = tables->Add();
            t->SrcTable = t->TgtTable = QStringLiteral("T%1").arg(i + 1);
            t->WriteSelected(FS.Selected);
        }
        FP.SetMap(tables);
        return true;
    }

private:
    TDataCompareProject& FP;
    TDataScenario& FS;
};

class TFakeScript : public TDataScriptWork {
public:
    explicit TFakeScript(TDataScenario& S) : FS(S) {}
    bool Load() override {
        if (FS.ScriptThrows) throw EZelvoError(QStringLiteral("Disk full"));
        ErrorMsg = FS.ScriptError;
        ScriptFilename = QStringLiteral("/tmp/data.sql");
        return true;
    }

private:
    TDataScenario& FS;
};

class LoadThreadData : public testing::Test {
protected:
    static void SetUpTestSuite() { RegisterAllLibraries(); }

    void SetUp() override {
        TDataWorkFactory f;
        f.CreateEngine = [this](TDataCompareProject&, TBasePhysicalConnect&, TBaseConnection&, TBasePhysicalConnect&,
                                TBaseConnection&, TOptions*, const TSystemSettings&) {
            return std::unique_ptr<TDataCompareWork>(std::make_unique<TFakeEngine>(S));
        };
        f.CreateMapper = [this](TDataCompareProject& P) {
            return std::unique_ptr<TDataMapperWork>(std::make_unique<TFakeMapper>(P, S));
        };
        f.CreateScript = [this](TDataCompareProject& P, const TSystemSettings&) {
            if (P.DataCompareResults())
                for (TPersistent* R : *P.DataCompareResults())
                    if (auto* D = dynamic_cast<TDC_Result*>(R)) S.ScriptOptions << int(D->Options);
            return std::unique_ptr<TDataScriptWork>(std::make_unique<TFakeScript>(S));
        };
        SetDataWorkFactory(std::move(f));
        Project.WriteSourceType(QStringLiteral("TSQLConnection"));
        Project.WriteTargetType(QStringLiteral("TSQLConnection"));
        Project.ReadSourceConnection()->WriteServerName(QStringLiteral("s"));
        Project.ReadTargetConnection()->WriteServerName(QStringLiteral("t"));
        Item.ID = 4;
        Caller.Publish(QStringLiteral("LoadDataProcess"),
                       TDataLoadComplete([this](int, TPersistent* Results, TPersistent* Map, TPersistent* Schema,
                                                TConnectSide, TRunStatus Status, const QString& Msg, TErrorState ES) {
                           Caller.Calls << TCallRec{
                               QStringLiteral("LoadDataProcess"), -1, csiSource, Status, csUnknown, Msg, ES, true};
                           Handed = {Results, Map, Schema};
                           for (TPersistent* p : Handed)
                               if (p) Caller.Owned << p;
                       }));
    }
    void TearDown() override { SetDataWorkFactory({}); }

    void Run() {
        ASSERT_TRUE(CU.Command(taDataRunProject, &Item, &Project, &Caller, nullptr,
                               {MakeEventRec(etiLoadProjectData, QStringLiteral("LoadDataProcess")),
                                MakeEventRec(etiLoadDataMsg, QStringLiteral("DCMsgEvent"))}));
        ASSERT_TRUE(PumpUntil([&] { return AllEnded(CU); }));
    }

    TFakeKind Kind{ltSQLServer};
    TDataScenario S;
    TDataCompareProject Project;
    TProjectListItem Item;
    TRecordingCaller Caller;
    QList<TPersistent*> Handed;
    TControlUnit CU{nullptr};
};

TEST_F(LoadThreadData, CompareRunHandsResultsMapAndTargetSchemaToTheReceiver) {
    Run();
    ASSERT_EQ(Caller.Calls.size(), 1);
    EXPECT_EQ(Caller.Calls[0].Status, rsOK);
    EXPECT_EQ(Caller.Calls[0].ErrorState, esNone);
    ASSERT_EQ(Handed.size(), 3);
    EXPECT_NE(dynamic_cast<TBaseList*>(Handed[0]), nullptr);
    EXPECT_NE(dynamic_cast<TDC_Tables*>(Handed[1]), nullptr);
    EXPECT_NE(dynamic_cast<TSchema*>(Handed[2]), nullptr);
    // Same kinds on both sides: the source reader converts nothing, the target reader to the source's kind.
    EXPECT_EQ(S.SourceCvt, cvtNone);
    EXPECT_EQ(S.TargetCvt, cvtSQLSvr);
}

struct TCvtCase {
    const char* Name;
    TLoadType Source, Target;
    TCvtTo SourceCvt, TargetCvt;
};

void PrintTo(const TCvtCase& C, std::ostream* os) {
    *os << C.Name;
}

class LoadThreadReaderConversion : public testing::TestWithParam<TCvtCase> {};

TEST_P(LoadThreadReaderConversion, FollowsTheServerKinds) {
    TCvtTo s = cvtNone, t = cvtNone;
    ReaderConversions(GetParam().Source, GetParam().Target, s, t);
    EXPECT_EQ(s, GetParam().SourceCvt);
    EXPECT_EQ(t, GetParam().TargetCvt);
}

INSTANTIATE_TEST_SUITE_P(Kinds, LoadThreadReaderConversion,
                         testing::Values(TCvtCase{"MySQLToMySQL", ltMySQL, ltMySQL, cvtNone, cvtMySQL},
                                         TCvtCase{"MySQLToSqlServer", ltMySQL, ltSQLServer, cvtSQLSvr, cvtMySQL},
                                         TCvtCase{"OracleToMySQL", ltOracle, ltMySQL, cvtMySQL, cvtOracle}),
                         [](const testing::TestParamInfo<TCvtCase>& I) { return std::string(I.param.Name); });

struct TMapCase {
    const char* Name;
    bool MapOK;
    int Tables;
    bool Selected, ShownSettings;
    QString Msg;
};

void PrintTo(const TMapCase& C, std::ostream* os) {
    *os << C.Name;
}

class LoadThreadDataMapping : public LoadThreadData, public testing::WithParamInterface<TMapCase> {};

TEST_P(LoadThreadDataMapping, FailsWithItsTextAndNoResults) {
    S.MapOK = GetParam().MapOK;
    S.Tables = GetParam().Tables;
    S.Selected = GetParam().Selected;
    Project.ShownSettings = GetParam().ShownSettings;
    Run();
    ASSERT_EQ(Caller.Calls.size(), 1);
    EXPECT_EQ(Caller.Calls[0].Status, rsError);
    EXPECT_EQ(Caller.Calls[0].ErrorState, esFatal);
    EXPECT_EQ(Caller.Calls[0].Msg, GetParam().Msg);
    EXPECT_EQ(Handed, (QList<TPersistent*>{nullptr, nullptr, nullptr}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoadThreadDataMapping,
    testing::Values(TMapCase{"TableMissing", false, 2, true, false,
                             QStringLiteral("Table missing, project set to stop on missing table.")},
                    TMapCase{
                        "NothingMapped", true, 0, true, false,
                        QStringLiteral("Nothing found to Data Compare. Try editing the project and Select Tables.")},
                    TMapCase{"NothingMappedAfterSettings", true, 0, true, true,
                             QStringLiteral("Has the schema changed? Nothing found to Data Compare.")},
                    TMapCase{"NothingSelected", true, 2, false, false,
                             QStringLiteral("There are tables available but nothing selected. Edit project.")}),
    [](const testing::TestParamInfo<TMapCase>& I) { return std::string(I.param.Name); });

// The caller's pause protocol: dsBreak asks for the list, the restart asks for the choices.
struct TPauseCase {
    const char* Name;
    TDataStatus Answer;
    QStringList Updates;
};

void PrintTo(const TPauseCase& C, std::ostream* os) {
    *os << C.Name;
}

class LoadThreadDataPause : public LoadThreadData, public testing::WithParamInterface<TPauseCase> {};

TEST_P(LoadThreadDataPause, ListsTablesWaitsAndAppliesOnlyAnExecuteAnswer) {
    S.ReportProgress = true;
    QList<TDataStatus> seen;
    QString listed;
    Caller.Publish(QStringLiteral("DCMsgEvent"),
                   TLoadDataMsgEvent([&](QString& Msg, int, int, TDataStatus& Status, int, int) {
                       seen << Status;
                       if (Status == dsRow) {
                           Status = dsBreak;
                       } else if (Status == dsBreakList) {
                           listed = Msg;
                           CU.RestartThread();
                       } else if (Status == dsBreakInfo) {
                           Msg = QStringLiteral("3:T2");
                           Status = GetParam().Answer;
                       }
                   }));
    Run();
    EXPECT_EQ(listed, u"0:T1,0:T2");
    EXPECT_TRUE(seen.contains(dsBreakInfo));
    EXPECT_EQ(S.Updates, GetParam().Updates);
    ASSERT_EQ(Caller.CountOf(QStringLiteral("LoadDataProcess")), 1);
    EXPECT_EQ(Caller.Of(QStringLiteral("LoadDataProcess"))[0].Status, rsOK);
}

// A skip asked for while the sides still load waits for the compare's tables: one pause, with the list.
TEST_F(LoadThreadData, ASkipAskedBeforeTheCompareHasItsTablesPausesAtItsFirstReport) {
    S.ReportProgress = true;
    QStringList Listed;
    QList<TDataStatus> Before;
    Caller.Publish(QStringLiteral("DCMsgEvent"),
                   TLoadDataMsgEvent([&](QString& Msg, int, int, TDataStatus& Status, int, int) {
                       if (Status == dsBreakList) {
                           Listed << Msg;
                           CU.RestartThread();
                       } else if (Status != dsBreakInfo) {
                           if (Listed.isEmpty()) Before << Status;
                           // As the tab manager does while the row's request is open.
                           if (Listed.isEmpty()) Status = dsBreak;
                       }
                   }));
    Run();
    EXPECT_EQ(Listed, QStringList{"0:T1,0:T2"});
    // The map's message came first and did not pause.
    EXPECT_GT(Before.size(), 1);
    ASSERT_EQ(Caller.CountOf(QStringLiteral("LoadDataProcess")), 1);
    EXPECT_EQ(Caller.Of(QStringLiteral("LoadDataProcess"))[0].Status, rsOK);
}

INSTANTIATE_TEST_SUITE_P(Answers, LoadThreadDataPause,
                         testing::Values(TPauseCase{"Execute", dsExecute, {QStringLiteral("3:T2")}},
                                         TPauseCase{"Other", dsPrint, {}}),
                         [](const testing::TestParamInfo<TPauseCase>& I) { return std::string(I.param.Name); });

TEST_F(LoadThreadData, AStopEndsAPausedCompareWithoutResult) {
    S.ReportProgress = true;
    std::atomic<bool> paused{false};
    Caller.Publish(QStringLiteral("DCMsgEvent"),
                   TLoadDataMsgEvent([&](QString&, int, int, TDataStatus& Status, int, int) {
                       if (Status == dsRow) Status = dsBreak;
                       if (Status == dsBreakList) paused = true;
                   }));
    ASSERT_TRUE(CU.Command(taDataRunProject, &Item, &Project, &Caller, nullptr,
                           {MakeEventRec(etiLoadProjectData, QStringLiteral("LoadDataProcess")),
                            MakeEventRec(etiLoadDataMsg, QStringLiteral("DCMsgEvent"))}));
    ASSERT_TRUE(PumpUntil([&] { return paused.load(); }));
    CU.StopThreadforProject(Item.ID, false);
    ASSERT_TRUE(PumpUntil([&] { return AllEnded(CU); }));
    EXPECT_EQ(Caller.CountOf(QStringLiteral("LoadDataProcess")), 0);
}

struct TScriptCase {
    const char* Name;
    QString ScriptError;
    bool Throws;
    TRunStatus Status;
    QString Msg;
};

void PrintTo(const TScriptCase& C, std::ostream* os) {
    *os << C.Name;
}

class LoadThreadDataScript : public LoadThreadData, public testing::WithParamInterface<TScriptCase> {};

TEST_P(LoadThreadDataScript, DeliversNotesAndFileNameOrItsError) {
    S.ScriptError = GetParam().ScriptError;
    S.ScriptThrows = GetParam().Throws;
    Project.Notes = QStringList{QStringLiteral("check T1")};
    Caller.PublishLoadComplete(QStringLiteral("GenDataScriptProcess"));
    ASSERT_TRUE(CU.Command(taGenDataScript, &Item, &Project, &Caller, nullptr,
                           {MakeEventRec(etiGenDataScript, QStringLiteral("GenDataScriptProcess"))}));
    ASSERT_TRUE(PumpUntil([&] { return AllEnded(CU); }));
    ASSERT_EQ(Caller.Calls.size(), 1);
    EXPECT_EQ(Caller.Calls[0].Status, GetParam().Status);
    EXPECT_EQ(Caller.Calls[0].Msg, GetParam().Msg);
    EXPECT_EQ(Project.RunAction, raGenScript);
    auto* notes = dynamic_cast<TTextResult*>(Caller.Items[0]);
    if (GetParam().Status == rsOK) {
        ASSERT_NE(notes, nullptr);
        EXPECT_EQ(notes->Lines, QStringList{QStringLiteral("check T1")});
    } else {
        EXPECT_EQ(Caller.Items[0], nullptr);
    }
}

TEST_F(LoadThreadData, TheScriptsProjectCopyKeepsEachResultsScriptOptions) {
    Caller.PublishLoadComplete(QStringLiteral("GenDataScriptProcess"));
    auto Results = std::make_unique<TBaseList>(QStringLiteral("results"), TDC_Result::StaticClass());
    auto* R = new TDC_Result;
    R->Options = dcsoNoTrigger | dcsoNoFK;
    Results->Add(R);
    Project.SetDataCompareResults(std::move(Results));
    ASSERT_TRUE(CU.Command(taGenDataScript, &Item, &Project, &Caller, nullptr,
                           {MakeEventRec(etiGenDataScript, QStringLiteral("GenDataScriptProcess"))}));
    ASSERT_TRUE(PumpUntil([&] { return AllEnded(CU); }));
    EXPECT_EQ(S.ScriptOptions, QList<int>{int(dcsoNoTrigger | dcsoNoFK)});
}

INSTANTIATE_TEST_SUITE_P(Cases, LoadThreadDataScript,
                         testing::Values(TScriptCase{"Written", {}, false, rsOK, QStringLiteral("/tmp/data.sql")},
                                         TScriptCase{"ScriptReportsError", QStringLiteral("No key on T2"), false,
                                                     rsError, QStringLiteral("No key on T2")},
                                         TScriptCase{"ScriptThrows", {}, true, rsError, QStringLiteral("Disk full")}),
                         [](const testing::TestParamInfo<TScriptCase>& I) { return std::string(I.param.Name); });

} // namespace
