/*
 * Loads an Oracle schema through different connections and checks that the resulting models agree.
 * A recorder writes down the answers of an inner connection, a strict scripted connection plays
 * fixtures back, and the client library double serves the same fixtures through the real provider.
 * The models are turned into XML and compared byte for byte, so a difference in one saved value
 * fails the test. Fault cases check what a failed load reports, and snapshot cases store a model
 * and read it back. The live test runs only when the environment names a server and a client
 * library is installed.
 */
#include "tests/oracle/oracle_scene.h"

#include "core/persist/pfxml.h"
#include "platform/dac/db_connection_factory.h"
#include "platform/dac/oracle_connection.h"
#include "platform/dac/recording_connection.h"
#include "tests/support/oci_double_scope.h"
#include "tests/support/qstring_printer.h"
#include "tests/support/snapshot_round_trip.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A failed save marks the test as failed but does not stop it, because EXPECT only records the
// failure; whatever bytes were written are still returned.
QByteArray SchemaXml(const TSchema* Schema) {
    QBuffer Out;
    Out.open(QIODevice::WriteOnly);
    TPFXML Xml;
    EXPECT_TRUE(Xml.SaveObjectToStream(QStringLiteral("Schema"), Schema, &Out));
    return Out.data();
}

// Loads through a recorder over Inner, writing every answer to Path; the model as XML.
QByteArray RecordLoad(TOracleConnection& Settings, const TDbConnectionFactory& Inner, const QString& Path,
                      QString& Error) {
    // The lambda holds Inner and Path by reference. Both outlive Conn, which is local, and the
    // recorder is gone when this function returns, before a caller opens the recording.
    TOraclePhysicalConnect Conn(
        [&](const TDbConnectParams& P) { return std::make_unique<TRecordingDbConnection>(Inner(P), Path); });
    Conn.SetConnection(&Settings);
    TOracleLoad Load(&Conn);
    // Error is written only on failure, so callers must pass an empty string and check it after
    // each load. A failed load may still return XML if the loader holds a schema.
    if (!Load.LoadSchema()) Error = Load.ErrorMsg();
    return Load.Schema() ? SchemaXml(Load.Schema()) : QByteArray();
}

// Loads over Conn; the model as XML.
QByteArray Load(TOraclePhysicalConnect& Conn, TOracleConnection& Settings, QString& Error) {
    Conn.SetConnection(&Settings);
    TOracleLoad Load(&Conn);
    if (!Load.LoadSchema()) Error = Load.ErrorMsg();
    return Load.Schema() ? SchemaXml(Load.Schema()) : QByteArray();
}

// Scripted is filled by the factory and used right after Conn is constructed, so this depends on
// the constructor calling the factory at once. The fixtures must be in place before Load sends its
// first statement.
QByteArray ReplayLoad(TOracleConnection& Settings, const QStringList& Paths, QString& Error) {
    TScriptedDbConnection* Scripted = nullptr;
    TOraclePhysicalConnect Conn([&](const TDbConnectParams& P) {
        auto Db = std::make_unique<TScriptedDbConnection>(TDbScriptMode::Strict, P);
        Scripted = Db.get();
        return Db;
    });
    for (const QString& Path : Paths)
        Scripted->LoadFixture(Path);
    return Load(Conn, Settings, Error);
}

// The same load through the Oracle provider over the client library double answering from the fixtures.
QByteArray ClientLoad(TOracleConnection& Settings, const QStringList& Paths, QString& Error) {
    // Declared before Conn so that it is destroyed after it: the double stays set up until the
    // connection has closed.
    TOciDoubleScope Scope(OciDoubleFolder(), Paths);
    TOraclePhysicalConnect Conn;
    return Load(Conn, Settings, Error);
}

TEST(OracleReplay, RecordedLoadReplaysStrictlyToTheSameModel) {
    TOracleScene Scene;
    QTemporaryDir Dir;
    const QString Path = Dir.filePath(QStringLiteral("load.fixture"));
    QString Error;
    const QByteArray Recorded = RecordLoad(
        Scene.Settings,
        [](const TDbConnectParams& P) {
            auto Db = std::make_unique<TScriptedDbConnection>(TDbScriptMode::Strict, P);
            Db->LoadFixture(OracleDataPath(QStringLiteral("12/version.fixture")));
            Db->LoadFixture(OracleDataPath(QStringLiteral("12/full.fixture")));
            return Db;
        },
        Path, Error);
    ASSERT_TRUE(Error.isEmpty()) << Error.toStdString();
    // Two empty results would compare equal below, so an empty model has to fail here.
    ASSERT_FALSE(Recorded.isEmpty());
    // Only the recording is given to the strict replay, without the version and full fixtures it
    // was made from. Whatever the load asks must therefore have been captured in that one file.
    const QByteArray Replayed = ReplayLoad(Scene.Settings, {Path}, Error);
    ASSERT_TRUE(Error.isEmpty()) << Error.toStdString();
    EXPECT_EQ(Replayed, Recorded);
}

struct TClientLoadCase {
    const char* Level;
    bool Privileged;
};
// GoogleTest finds this by argument type and prints a readable case instead of the raw bytes of
// the struct.
void PrintTo(const TClientLoadCase& C, std::ostream* Os) {
    *Os << C.Level << (C.Privileged ? " privileged" : "");
}

class OracleClientLoad : public testing::TestWithParam<TClientLoadCase> {};

// Every statement of the load goes through the client library: handles, defines, 25-row fetches, LOB reads and the
// conversion of each value; the model must be the replay's to the last byte.
TEST_P(OracleClientLoad, EqualsTheReplayLoad) {
    const QString Level = QLatin1String(GetParam().Level);
    QStringList Paths{OracleDataPath(Level + QStringLiteral("/version.fixture"))};
    // A privileged case adds one file in the middle: level 12 reads 12/version, 12/privileged and
    // then 12/full. Both loads below get the same list.
    if (GetParam().Privileged) Paths << OracleDataPath(Level + QStringLiteral("/privileged.fixture"));
    Paths << OracleDataPath(Level + QStringLiteral("/full.fixture"));
    TOracleScene Scene(Level);
    QString Error;
    const QByteArray Replayed = ReplayLoad(Scene.Settings, Paths, Error);
    ASSERT_TRUE(Error.isEmpty()) << Error.toStdString();
    const QByteArray Loaded = ClientLoad(Scene.Settings, Paths, Error);
    ASSERT_TRUE(Error.isEmpty()) << Error.toStdString();
    // Equality alone would also hold for two models that both lack the tables; a known table name
    // shows that the fixtures reached the model.
    ASSERT_TRUE(Replayed.contains("IOT_T"));
    EXPECT_EQ(Loaded, Replayed);
}

INSTANTIATE_TEST_SUITE_P(Levels, OracleClientLoad, testing::ValuesIn([] {
                             std::vector<TClientLoadCase> Cases;
                             for (const TOracleLevel& L : OracleLevels())
                                 for (bool Privileged : {false, true})
                                     Cases.push_back({L.Folder, Privileged});
                             return Cases;
                         }()),
                         [](const testing::TestParamInfo<TClientLoadCase>& I) {
                             // Test names must be unique and hold only letters, digits and
                             // underscores, so level 12 gives "12" and "12_privileged".
                             return std::string(I.param.Level) + (I.param.Privileged ? "_privileged" : "");
                         });

// A load that meets a refused login or a line that drops hands on no schema and says why.
TEST(OracleClientLoadFault, ARefusedLoginOrADroppedLineLeavesNoSchema) {
    const QStringList Paths{OracleDataPath(QStringLiteral("12/version.fixture")),
                            OracleDataPath(QStringLiteral("12/full.fixture"))};
    struct TFault {
        const char* Variable;
        const char* Value;
        const char* Expected;
    };
    for (const TFault& F : {TFault{"ZELVO_OCI_DOUBLE_PASSWORD", "tiger", "ORA-01017"},
                            TFault{"ZELVO_OCI_DOUBLE_DROP_AFTER", "40", "ORA-03113"}}) {
        SCOPED_TRACE(F.Variable);
        // Scene, double and connection are made anew for each fault, and the variable is set
        // before the connection opens, so one fault does not reach into the other.
        TOracleScene Scene;
        TOciDoubleScope Scope(OciDoubleFolder(), Paths);
        Scope.Set(F.Variable, QByteArray(F.Value));
        TOraclePhysicalConnect Conn;
        const bool Opened = Conn.OpenConnection(&Scene.Settings);
        // One side is a std::string so that the texts are compared; two plain character pointers
        // would compare addresses. The refused login must fail here, while the dropped line must
        // open and fail only during the load.
        EXPECT_EQ(Opened, F.Expected != std::string("ORA-01017"));
        if (!Opened) {
            EXPECT_TRUE(Conn.ErrorMsg().contains(QLatin1String(F.Expected))) << Conn.ErrorMsg().toStdString();
        }
        TOracleLoad Load(&Conn);
        EXPECT_FALSE(Load.LoadSchema());
        // a refused login shows at the open; the loader's own words for it are about permissions
        EXPECT_TRUE(Load.ErrorMsg().contains(QLatin1String(Opened ? F.Expected : "Not Enough Permissions")))
            << Load.ErrorMsg().toStdString();
    }
}

// Each level's replayed database, and the recorded pair's richer side, read back from a snapshot as the very
// model the load gave.
struct TSnapshotSource {
    // Also the test's name, hence the "Level" prefix and no characters beyond letters, digits and
    // underscores.
    std::string Name;
    QString Level;
    QString Folder; // under the test data: the fixtures of a recorded side, else the level's full load
};

void PrintTo(const TSnapshotSource& S, std::ostream* Os) {
    *Os << S.Name;
}

class OracleSnapshot : public testing::TestWithParam<TSnapshotSource> {};

TEST_P(OracleSnapshot, ReadsBackAsTheLoadedModel) {
    TOracleScene Scene(GetParam().Level);
    // Folder ends with a slash because the part name is appended directly: "oracle/sync/a/" and
    // "version" give oracle/sync/a/version.fixture under the test data.
    if (GetParam().Folder.isEmpty())
        Scene.UseFull();
    else
        for (const char* Part : {"version", "privileged", "full"})
            Scene.Scripted->LoadFixture(qEnvironmentVariable("ZELVO_TEST_DATA") + u'/' + GetParam().Folder +
                                        QLatin1String(Part) + QStringLiteral(".fixture"));
    ASSERT_TRUE(Scene.Load->LoadSchema()) << Scene.Load->ErrorMsg().toStdString();
    const std::unique_ptr<TSchema> Loaded = Scene.Load->TakeSchema();
    QString Error;
    const std::unique_ptr<TSchema> Read = ThroughSnapshot(Loaded.get(), Error);
    ASSERT_TRUE(Read) << Error.toStdString();
    // An empty text means that the models are equal; otherwise it is the failure message.
    const QString Difference = ModelDifference(Loaded.get(), Read.get());
    EXPECT_TRUE(Difference.isEmpty()) << Difference.toStdString();
}

std::vector<TSnapshotSource> SnapshotSources() {
    std::vector<TSnapshotSource> Out;
    for (const TOracleLevel& L : OracleLevels())
        Out.push_back({std::string("Level") + L.Folder, QLatin1String(L.Folder), QString()});
    Out.push_back({"RecordedSide", QStringLiteral("11_2"), QStringLiteral("oracle/sync/a/")});
    return Out;
}

INSTANTIATE_TEST_SUITE_P(Sources, OracleSnapshot, testing::ValuesIn(SnapshotSources()),
                         [](const testing::TestParamInfo<TSnapshotSource>& I) { return I.param.Name; });

// A real server, when one is named: its load is recorded and must replay to the same model.
TEST(OracleLoadLive, RecordsARealLoadAndReplaysIt) {
    const QString Server = qEnvironmentVariable("ZELVO_ORACLE_SERVER");
    if (Server.isEmpty()) GTEST_SKIP() << "ZELVO_ORACLE_SERVER is not set";
    if (!OracleClientAvailable()) GTEST_SKIP() << "no Oracle client library (libclntsh.so) is installed";
    TOracleScene Scene;
    Scene.Settings.WriteServerName(Server);
    Scene.Settings.Port = qEnvironmentVariableIntValue("ZELVO_ORACLE_PORT");
    // The integer reader gives 0 both for an unset variable and for one that is not a number, so
    // either falls back to Oracle's usual listener port.
    if (Scene.Settings.Port == 0) Scene.Settings.Port = 1521;
    Scene.Settings.WriteServiceName(qEnvironmentVariable("ZELVO_ORACLE_SERVICE"));
    Scene.Settings.WriteUserName(qEnvironmentVariable("ZELVO_ORACLE_USER"));
    Scene.Settings.WritePassword(qEnvironmentVariable("ZELVO_ORACLE_PASSWORD"));
    QTemporaryDir Dir;
    QString Path = qEnvironmentVariable("ZELVO_ORACLE_RECORD");
    // A recording in Dir is deleted when the test ends; one written to the path named in the
    // environment stays and can serve as a fixture.
    if (Path.isEmpty()) Path = Dir.filePath(QStringLiteral("live.fixture"));
    QString Error;
    const QByteArray Recorded = RecordLoad(Scene.Settings, CreateDbConnection, Path, Error);
    ASSERT_TRUE(Error.isEmpty()) << Error.toStdString();
    const QByteArray Replayed = ReplayLoad(Scene.Settings, {Path}, Error);
    ASSERT_TRUE(Error.isEmpty()) << Error.toStdString();
    EXPECT_EQ(Replayed, Recorded);
}

} // namespace
