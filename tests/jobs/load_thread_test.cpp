#include "tests/jobs/jobs_test_support.h"

#include "core/project/base_project.h"
#include "core/project/project_list.h"
#include "tests/support/snapshot_round_trip.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

class LoadThreadTest : public testing::Test {
protected:
    static void SetUpTestSuite() { RegisterAllLibraries(); }

    // One single-connection request on the unit; waits until its worker has ended.
    bool Request(TCUAction Action, TBaseConnection& Connection, const QVector<TEventRec>& Events) {
        const bool started = CU.Command(Action, nullptr, &Connection, &Caller, nullptr, Events);
        EXPECT_TRUE(PumpUntil([&] { return AllEnded(CU); }));
        return started;
    }

    TRecordingCaller Caller;
    TControlUnit CU{nullptr};
};

TEST_F(LoadThreadTest, SchemaRunDeliversProgressAndOneSchemaPerSideOnTheMainThread) {
    TFakeKind kind(ltSQLServer);
    Caller.PublishLoadComplete(QStringLiteral("LoadSchemaProcess"));
    Caller.PublishLoadMessage(QStringLiteral("LoadMessage"));
    TSchemaCompareProject project;
    project.WriteSourceType(QStringLiteral("TSQLConnection"));
    project.WriteTargetType(QStringLiteral("TSQLConnection"));
    project.ReadSourceConnection()->WriteServerName(QStringLiteral("s"));
    project.ReadSourceConnection()->WriteDatabase(QStringLiteral("src"));
    project.ReadTargetConnection()->WriteServerName(QStringLiteral("t"));
    project.ReadTargetConnection()->WriteDatabase(QStringLiteral("tgt"));
    TProjectListItem item;
    item.ID = 7;

    ASSERT_TRUE(CU.Command(taSchemaRunProject, &item, &project, &Caller, nullptr, SchemaRunEvents()));
    EXPECT_EQ(CU.Count(), 2);
    ASSERT_TRUE(PumpUntil([&] { return AllEnded(CU); }));

    const QList<TCallRec> results = Caller.Of(QStringLiteral("LoadSchemaProcess"));
    ASSERT_EQ(results.size(), 2);
    QStringList databases;
    for (int i = 0; i < results.size(); ++i) {
        EXPECT_EQ(results[i].Status, rsOK);
        EXPECT_EQ(results[i].ProjectItemID, 7);
        EXPECT_TRUE(results[i].OnMainThread);
        auto* schema = dynamic_cast<TSchema*>(Caller.Items[i]);
        ASSERT_NE(schema, nullptr);
        databases << QString::number(results[i].Side) + schema->DatabaseName;
    }
    databases.sort();
    EXPECT_EQ(databases, (QStringList{QStringLiteral("0src"), QStringLiteral("1tgt")}));
    const QList<TCallRec> progress = Caller.Of(QStringLiteral("LoadMessage"));
    EXPECT_GE(progress.size(), 8); // connecting, connected, start, loader, done per side
    for (const TCallRec& p : progress)
        EXPECT_TRUE(p.OnMainThread);
    EXPECT_TRUE(std::any_of(progress.begin(), progress.end(),
                            [](const TCallRec& p) { return p.Msg == u"Starting Schema Load..."; }));
}

struct TLoadOutcome {
    const char* Name;
    bool OpenOK, LoadOK, GivesSchema;
    QString LoadError;
    QStringList Alerts;
    TRunStatus Status;
    TErrorState ErrorState;
    QString Msg;
    const char* ItemClass; // null: nothing handed over
};

void PrintTo(const TLoadOutcome& C, std::ostream* os) {
    *os << C.Name;
}

class LoadThreadOutcome : public LoadThreadTest, public testing::WithParamInterface<TLoadOutcome> {};

TEST_P(LoadThreadOutcome, ResultFollowsTheLoader) {
    const TLoadOutcome& c = GetParam();
    TFakeKind kind(ltSQLServer);
    kind.Server.OpenOK = c.OpenOK;
    kind.Server.LoadOK = c.LoadOK;
    kind.Server.LoadGivesSchema = c.GivesSchema;
    kind.Server.LoadError = c.LoadError;
    kind.Server.LoadAlerts = c.Alerts;
    Caller.PublishLoadComplete(QStringLiteral("LoadSchemaProcess"));
    auto conn = SqlSide(QStringLiteral("db"));

    Request(taLoadSchema, *conn, {MakeEventRec(etiLoadSchema, QStringLiteral("LoadSchemaProcess"))});

    ASSERT_EQ(Caller.Calls.size(), 1);
    const TCallRec& r = Caller.Calls[0];
    EXPECT_EQ(r.Status, c.Status);
    EXPECT_EQ(r.ErrorState, c.ErrorState);
    EXPECT_EQ(r.Msg, c.Msg);
    if (!c.ItemClass) {
        EXPECT_EQ(Caller.Items[0], nullptr);
        return;
    }
    ASSERT_TRUE(Caller.Items[0]) << "nothing handed over";
    EXPECT_EQ(Caller.Items[0]->ClassName(), QLatin1String(c.ItemClass));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoadThreadOutcome,
    testing::Values(
        TLoadOutcome{"Schema", true, true, true, {}, {}, rsOK, esNone, {}, "TBaseSchema"},
        TLoadOutcome{
            "AlertsOnly", true, true, false, {}, {QStringLiteral("odd")}, rsOK, esPassingAlerts, {}, "TAlertList"},
        TLoadOutcome{"LoadError",
                     true,
                     false,
                     false,
                     QStringLiteral("Bad catalog"),
                     {},
                     rsError,
                     esFatal,
                     QStringLiteral("Bad catalog"),
                     nullptr},
        TLoadOutcome{"LastAlertAsMessage",
                     true,
                     false,
                     false,
                     {},
                     {QStringLiteral("a1"), QStringLiteral("a2")},
                     rsError,
                     esFatal,
                     QStringLiteral("Within:t1 - a2"),
                     nullptr},
        TLoadOutcome{
            "OpenFails", false, true, true, {}, {}, rsError, esFatal, QStringLiteral("Login failed"), nullptr}),
    [](const testing::TestParamInfo<TLoadOutcome>& I) { return std::string(I.param.Name); });

TEST_F(LoadThreadTest, UnpublishedNamesAreSkippedAndOnlyTheFirstEventOfAKindGetsTheList) {
    TFakeKind kind(ltSQLServer);
    Caller.PublishDBEvent(QStringLiteral("First"));
    Caller.PublishDBEvent(QStringLiteral("Second"));
    auto conn = SqlSide(QStringLiteral("db"));

    ASSERT_TRUE(
        Request(taLoadDatabases, *conn,
                {MakeEventRec(etiDBList, QStringLiteral("NotThere")), MakeEventRec(etiDBList, QStringLiteral("First")),
                 MakeEventRec(etiDBList, QStringLiteral("Second"))}));

    ASSERT_EQ(Caller.Calls.size(), 2);
    EXPECT_EQ(Caller.Calls[0].Method, u"First");
    EXPECT_EQ(Caller.Calls[0].Msg, u"alpha,beta");
    EXPECT_EQ(Caller.Calls[0].ConnectStatus, csOK);
    EXPECT_EQ(Caller.Calls[1].Msg, QString());
    // The database set aside for the server-only test is back.
    EXPECT_EQ(conn->ReadDatabase(), u"db");
}

TEST_F(LoadThreadTest, ASchemaGoesToTheFirstTakerOnlyAndTheWorkerFreesOneNobodyTook) {
    TFakeKind kind(ltSQLServer);
    auto conn = SqlSide(QStringLiteral("db"));
    const int before = GLiveSchemas;
    Request(taLoadSchema, *conn, {MakeEventRec(etiLoadSchema, QStringLiteral("NotThere"))});
    EXPECT_EQ(GLiveSchemas, before);

    Caller.PublishLoadComplete(QStringLiteral("A"));
    Caller.PublishLoadComplete(QStringLiteral("B"));
    Request(taLoadSchema, *conn,
            {MakeEventRec(etiLoadSchema, QStringLiteral("A")), MakeEventRec(etiLoadSchema, QStringLiteral("B"))});
    ASSERT_EQ(Caller.Items.size(), 2);
    EXPECT_NE(Caller.Items[0], nullptr);
    EXPECT_EQ(Caller.Items[1], nullptr);
    EXPECT_EQ(Caller.Calls[1].Status, rsOK);
    EXPECT_EQ(GLiveSchemas, before + 1); // the receiver's
}

TEST_F(LoadThreadTest, SnapshotSideDeliversItsFilesSchemaAndFailsQuietlyWithoutAFileName) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("snap.szs"));
    QString error;
    ASSERT_TRUE(WriteEmptySnapshotFile(file, QStringLiteral("fromfile"), error)) << error.toStdString();
    Caller.PublishLoadComplete(QStringLiteral("LoadSchemaProcess"));
    const QVector<TEventRec> events{MakeEventRec(etiLoadSchema, QStringLiteral("LoadSchemaProcess"))};

    TSnapshotConnection snap;
    snap.WriteFilename(file);
    Request(taLoadSchema, snap, events);
    TSnapshotConnection noFile;
    Request(taLoadSchema, noFile, events);

    ASSERT_EQ(Caller.Calls.size(), 2);
    EXPECT_EQ(Caller.Calls[0].Status, rsOK);
    EXPECT_EQ(Caller.Calls[0].ErrorState, esNone);
    auto* schema = dynamic_cast<TSchema*>(Caller.Items[0]);
    ASSERT_NE(schema, nullptr);
    EXPECT_EQ(schema->DatabaseName, u"fromfile");
    EXPECT_EQ(Caller.Calls[1].Status, rsError);
    EXPECT_EQ(Caller.Calls[1].ErrorState, esFatal);
    EXPECT_EQ(Caller.Calls[1].Msg, QString());
    EXPECT_EQ(Caller.Items[1], nullptr);
}

// A damaged snapshot file: how its bytes are made from a good file's.
struct TDamagedSnapshot {
    const char* Name;
    QByteArray (*Damage)(const QByteArray& Good);
    const char* Reason; // a part of what the reader says is wrong
};

void PrintTo(const TDamagedSnapshot& C, std::ostream* os) {
    *os << C.Name;
}

class LoadThreadDamagedSnapshot : public LoadThreadTest, public testing::WithParamInterface<TDamagedSnapshot> {};

// The run's error names the file and says what is wrong with it, not only that it could not be loaded.
TEST_P(LoadThreadDamagedSnapshot, TheFailureCarriesTheFileAndTheReadersReason) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("snap.szs"));
    QByteArray good;
    {
        QString error;
        ASSERT_TRUE(WriteEmptySnapshotFile(file, QStringLiteral("fromfile"), error)) << error.toStdString();
        QFile in(file);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        good = in.readAll();
    }
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(GetParam().Damage(good));
    }
    Caller.PublishLoadComplete(QStringLiteral("LoadSchemaProcess"));
    TSnapshotConnection snap;
    snap.WriteFilename(file);
    Request(taLoadSchema, snap, {MakeEventRec(etiLoadSchema, QStringLiteral("LoadSchemaProcess"))});

    ASSERT_EQ(Caller.Calls.size(), 1);
    EXPECT_EQ(Caller.Calls[0].Status, rsError);
    EXPECT_EQ(Caller.Items[0], nullptr);
    const QString msg = Caller.Calls[0].Msg;
    EXPECT_TRUE(msg.startsWith(QStringLiteral("Cannot load snapshot: The snapshot file %1 ").arg(file)))
        << msg.toStdString();
    EXPECT_TRUE(msg.contains(QLatin1String(GetParam().Reason))) << msg.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Files, LoadThreadDamagedSnapshot,
    testing::Values(TDamagedSnapshot{"Empty", [](const QByteArray&) { return QByteArray(); }, "It holds no element."},
                    TDamagedSnapshot{"Truncated", [](const QByteArray& G) { return G.left(G.size() / 2); },
                                     "the file was cut short or damaged"},
                    TDamagedSnapshot{"Garbage",
                                     [](const QByteArray&) { return QByteArray("\x00\xff\xfe<\x01\x02", 6); },
                                     "It holds no element."},
                    TDamagedSnapshot{"NotXml", [](const QByteArray&) { return QByteArray("just some words\n"); },
                                     "It holds no element."},
                    // a project file given as the snapshot
                    TDamagedSnapshot{"WrongRoot",
                                     [](const QByteArray&) {
                                         return QByteArray(
                                             "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<Project><ProjectName>Shop"
                                             "</ProjectName></Project>\n");
                                     },
                                     "holds no schema"}),
    [](const testing::TestParamInfo<TDamagedSnapshot>& I) { return std::string(I.param.Name); });

struct TVersionCase {
    const char* Name;
    TSQLServerVersion Version;
    const char* Loader;
};

void PrintTo(const TVersionCase& C, std::ostream* os) {
    *os << C.Name;
}

class LoadThreadSqlServerLoader : public LoadThreadTest, public testing::WithParamInterface<TVersionCase> {};

TEST_P(LoadThreadSqlServerLoader, ChosenByServerVersion) {
    TFakeKind kind(ltSQLServer);
    kind.Server.Version = GetParam().Version;
    auto conn = SqlSide(QStringLiteral("db"));
    Request(taLoadSchema, *conn, {});
    EXPECT_EQ(kind.Server.LoadersMade, QStringList{QLatin1String(GetParam().Loader)});
}

INSTANTIATE_TEST_SUITE_P(Versions, LoadThreadSqlServerLoader,
                         testing::Values(TVersionCase{"Sql2000", sv8, "TSQLLoad"},
                                         TVersionCase{"Sql2005", sv9, "TSQL2005Load"},
                                         TVersionCase{"Azure", svAZ, "TSQL2005Load"},
                                         TVersionCase{"Sql2019", sv19, "TSQL2005Load"}),
                         [](const testing::TestParamInfo<TVersionCase>& I) { return std::string(I.param.Name); });

TEST_F(LoadThreadTest, NoPhysicalConnectionWithoutARegisteredKind) {
    UnregisterLoadKind(ltSQLServer);
    Caller.Publish(QStringLiteral("TestConnectComplete"),
                   TConnectEvent([this](TPersistent*, TConnectStatus S, const QString& Msg) {
                       Caller.Calls << TCallRec{
                           QStringLiteral("TestConnectComplete"), -1, csiSource, rsUnknown, S, Msg, esNone, true};
                   }));
    auto conn = SqlSide(QStringLiteral("db"));
    Request(taTestConnect, *conn, {MakeEventRec(etiConnect, QStringLiteral("TestConnectComplete"))});
    ASSERT_EQ(Caller.Calls.size(), 1);
    EXPECT_EQ(Caller.Calls[0].Msg, u"No Physical Connection Object");
    RegisterAllLibraries();
}

} // namespace
