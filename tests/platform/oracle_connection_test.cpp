#include "platform/dac/db_error.h"
#include "platform/dac/oracle_connection.h"
#include "platform/dac/scripted_connection.h"
#include "tests/platform/failing_allocations.h"
#include "tests/support/oci_double_scope.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <dlfcn.h>

#include <functional>
#include <ostream>

namespace {

struct TNumberCase {
    const char* Name;
    std::vector<unsigned char> Bytes; // as the server sends them, without the length byte
    const char* Text;
};
void PrintTo(const TNumberCase& c, std::ostream* os) {
    *os << c.Name;
}

class OracleNumber : public testing::TestWithParam<TNumberCase> {};

// The bytes are the server's own (DUMP of the value), so the reading is checked against Oracle's format.
TEST_P(OracleNumber, ReadsEveryDigit) {
    std::vector<unsigned char> VarNum{static_cast<unsigned char>(GetParam().Bytes.size())};
    VarNum.insert(VarNum.end(), GetParam().Bytes.begin(), GetParam().Bytes.end());
    EXPECT_EQ(OracleNumberText(VarNum.data()), GetParam().Text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OracleNumber,
    testing::Values(TNumberCase{"Zero", {0x80}, "0"}, TNumberCase{"One", {0xC1, 2}, "1"},
                    TNumberCase{"Hundred", {0xC2, 2}, "100"}, TNumberCase{"Half", {0xC0, 51}, "0.5"},
                    TNumberCase{"Small", {0xBF, 4}, "0.0003"}, TNumberCase{"MinusOne", {0x3E, 100, 102}, "-1"},
                    TNumberCase{"MinusFraction", {0x3E, 89, 51, 102}, "-12.5"},
                    TNumberCase{"Mixed", {0xC2, 2, 24, 46, 61}, "123.456"},
                    TNumberCase{"InnerZero", {0xC2, 11, 6}, "1005"},
                    TNumberCase{"MinusSmall", {0x40, 98, 102}, "-0.0003"},
                    TNumberCase{"PastTheDigits", {0xCB, 2}, "100000000000000000000"},
                    TNumberCase{"ThirtyEightDigits",
                                {0xD3, 13, 35, 57, 79, 91, 13, 35, 57, 79, 91, 13, 35, 57, 79, 91, 13, 35, 57, 79},
                                "12345678901234567890123456789012345678"}),
    [](const testing::TestParamInfo<TNumberCase>& I) { return std::string(I.param.Name); });

TEST(OracleConnection, ParameterMarksBecomePositionalOutsideLiteralsAndComments) {
    EXPECT_EQ(OracleBindMarks(QStringLiteral("select '?', \"a?\" from t /* ? */ where a = ? and b = ? -- ?\n")),
              QStringLiteral("select '?', \"a?\" from t /* ? */ where a = :1 and b = :2 -- ?\n"));
}

// A statement whose answer holds every kind the loaders read, over more rows than one fetch brings.
QString TypesFixture() {
    QString Text = QStringLiteral("query\n  select * from kinds\ncolumns\n"
                                  "  name WideString size=30\n  amount FmtBcd precision=38\n"
                                  "  created DateTime\n  body WideMemo\n  raw VarBytes size=16\n"
                                  "  picture Blob\n  stamp SqlTimeStamp\nrows\n");
    for (int I = 0; I < 60; ++I)
        Text +=
            QStringLiteral("  \"n\\u00e4me %1\" %2 \"2020-01-%3 03:04:05\" \"%4\" 0x0AFF%5 0x00FF10 %6\n")
                .arg(I)
                .arg(I % 2 ? QStringLiteral("-12.5") : QString::number(I + 1) + QStringLiteral("234567890123456789"))
                .arg(I % 28 + 1, 2, 10, QLatin1Char('0'))
                .arg(I == 7 ? QString(70000, u'x') : QStringLiteral("line %1\\nnext").arg(I))
                .arg(I, 2, 16, QLatin1Char('0'))
                .arg(I == 3 ? QStringLiteral("NULL") : QStringLiteral("\"2021-02-03 04:05:06.123456\""));
    Text += QStringLiteral("  NULL NULL NULL NULL NULL NULL NULL\nend\n");
    Text += QStringLiteral("query\n  select name from kinds where amount = ?\nparams 7\ncolumns\n"
                           "  name WideString size=30\nrows\n  \"seven\"\nend\n");
    return Text.replace(QStringLiteral("\\u00e4"), QString(QChar(0xE4)));
}

// A fixture file of the text given.
struct TFixtureFile {
    QTemporaryDir Dir;
    QString Path = Dir.filePath(QStringLiteral("answers.fixture"));
    explicit TFixtureFile(const QString& Text) {
        QFile F(Path);
        EXPECT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(Text.toUtf8());
    }
};

struct TTypesFixture : TFixtureFile {
    TTypesFixture() : TFixtureFile(TypesFixture()) {}
};

TDbConnectParams OracleParams() {
    TDbConnectParams P;
    P.Provider = TDbProvider::Oracle;
    P.Server = QStringLiteral("h:1521/ORCL");
    P.User = QStringLiteral("scott");
    P.Password = QStringLiteral("Very-Secret-Word");
    return P;
}

// Every value of every row as text, the NULLs marked.
QStringList Walk(TDbConnection& Db, const QString& Sql, const QVariantList& Params = {}) {
    auto Q = Db.CreateQuery();
    Q->SetText(Sql);
    Q->Params() = Params;
    QStringList Out;
    for (Q->Open(); !Q->Eof(); Q->Next())
        for (int I = 0; I < Q->FieldCount(); ++I)
            Out << (Q->Field(I).IsNull() ? QStringLiteral("(null)") : Q->Field(I).AsString());
    return Out;
}

TEST(OracleConnection, TheClientDeliversWhatTheReplayHolds) {
    TTypesFixture Fixture;
    TOciDoubleScope Scope(OciDoubleFolder(), {Fixture.Path});
    TOracleDbConnection Db(OracleParams());
    TScriptedDbConnection Replay;
    Replay.LoadFixture(Fixture.Path);
    const QString Sql = QStringLiteral("select * from kinds");
    const QStringList Got = Walk(Db, Sql);
    EXPECT_EQ(Got, Walk(Replay, Sql));
    ASSERT_EQ(Got.size(), 61 * 7);
    EXPECT_EQ(Got[0], QStringLiteral("n") + QChar(0xE4) + QStringLiteral("me 0"));
    EXPECT_EQ(Got[1], QStringLiteral("1234567890123456789"));
    EXPECT_EQ(Got[7 + 1], QStringLiteral("-12.5"));
    EXPECT_EQ(Got[7 * 7 + 3].size(), 70000);
    EXPECT_EQ(Got[4], QStringLiteral("0AFF00"));
    EXPECT_EQ(Got[5], QStringLiteral("00FF10"));

    auto Q = Db.CreateQuery();
    Q->SetText(Sql);
    Q->Open();
    const QList<std::pair<TDbFieldKind, QString>> Kinds = {
        {TDbFieldKind::WideString, "VARCHAR2"},   {TDbFieldKind::FmtBcd, "NUMBER"}, {TDbFieldKind::DateTime, "DATE"},
        {TDbFieldKind::WideMemo, "CLOB"},         {TDbFieldKind::VarBytes, "RAW"},  {TDbFieldKind::Blob, "BLOB"},
        {TDbFieldKind::SqlTimeStamp, "TIMESTAMP"}};
    for (int I = 0; I < Kinds.size(); ++I) {
        EXPECT_EQ(Q->FieldDef(I).Kind, Kinds[I].first) << I;
        EXPECT_EQ(Q->FieldDef(I).NativeType, Kinds[I].second) << I;
    }
    EXPECT_EQ(Q->Field(2).AsTimestamp(), (TDbTimestamp{2020, 1, 1, 3, 4, 5, 0, 0}));
    EXPECT_EQ(Q->Field(4).AsBytes(), QByteArray("\x0a\xff\x00", 3));
    Q->Close();

    // parameters reach the server bound by position
    EXPECT_EQ(Walk(Db, QStringLiteral("select name from kinds where amount = ?"), {7}), QStringList{"seven"});
    EXPECT_EQ(Db.ClientVersion(), QStringLiteral("19.0.0.0.0"));
    // the session's SID, SERIAL# and instance, read at connect, name it to the watch over a quiet run
    EXPECT_EQ(Db.ServerSession(), (TDbServerSession{1, 7, 1, QString()}));
}

// The error the user meets, as the connection raises it.
struct TClientFault {
    const char* Name;
    std::function<QString()> Folder;
    const char* Variable;
    const char* Value;
    TDbErrorKind Kind;
    int Code;
    QString Expected;
};
void PrintTo(const TClientFault& c, std::ostream* os) {
    *os << c.Name;
}

class OracleClientFault : public testing::TestWithParam<TClientFault> {};

TEST_P(OracleClientFault, IsAClearErrorAndLeavesNoSession) {
    const TClientFault& F = GetParam();
    TTypesFixture Fixture;
    QTemporaryDir Empty;
    TOciDoubleScope Scope(F.Folder ? F.Folder() : Empty.path(), {Fixture.Path});
    if (F.Variable) Scope.Set(F.Variable, F.Value ? std::optional<QByteArray>(F.Value) : std::nullopt);
    TOracleDbConnection Db(OracleParams());
    QStringList Read;
    try {
        auto Q = Db.CreateQuery();
        Q->SetText(QStringLiteral("select * from kinds"));
        for (Q->Open(); !Q->Eof(); Q->Next())
            Read << Q->Field(0).AsString();
        FAIL() << "no error";
    } catch (const EDbError& E) {
        EXPECT_EQ(E.Kind(), F.Kind) << E.ServerMessage().toStdString();
        EXPECT_EQ(E.NativeCode(), F.Code);
        EXPECT_TRUE(E.ServerMessage().contains(F.Expected)) << E.ServerMessage().toStdString();
        EXPECT_FALSE(E.ServerMessage().contains(QStringLiteral("Very-Secret-Word")));
    }
    if (F.Code == 3113) {
        // the rows of whole fetches came before the line went
        EXPECT_EQ(Read.size(), 25);
        EXPECT_TRUE(Db.Connected());
        EXPECT_THROW(Db.Execute(QStringLiteral("delete from kinds")), EDbError);
    } else {
        EXPECT_FALSE(Db.Connected());
    }
    Db.Close();
    EXPECT_FALSE(Db.Connected());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, OracleClientFault,
    testing::Values(TClientFault{"WrongPassword", OciDoubleFolder, "ZELVO_OCI_DOUBLE_PASSWORD", "tiger",
                                 TDbErrorKind::Connect, 1017,
                                 QStringLiteral("ORA-01017: invalid username/password; logon denied")},
                    TClientFault{"DroppedMidFetch", OciDoubleFolder, "ZELVO_OCI_DOUBLE_DROP_AFTER", "30",
                                 TDbErrorKind::Lost, 3113,
                                 QStringLiteral("ORA-03113: end-of-file on communication channel")},
                    TClientFault{"NoListener", OciDoubleFolder, "ZELVO_OCI_DOUBLE_FIXTURES", nullptr,
                                 TDbErrorKind::Connect, 12541, QStringLiteral("ORA-12541: TNS:no listener")},
                    TClientFault{"MissingLibrary", nullptr, nullptr, nullptr, TDbErrorKind::Connect, 0,
                                 QStringLiteral("No Oracle client library (libclntsh.so) was found")},
                    TClientFault{"LackingAnEntryPoint", OciDoublePartialFolder, nullptr, nullptr, TDbErrorKind::Connect,
                                 0, QStringLiteral("lacks the entry point OCILobRead2")}),
    [](const testing::TestParamInfo<TClientFault>& I) { return std::string(I.param.Name); });

TEST(OracleClient, TheMissingLibraryMessageSaysWhereItLookedAndHowToInstall) {
    QTemporaryDir Empty;
    TOciDoubleScope Scope(Empty.path());
    Scope.Set("ORACLE_HOME", QByteArray("/nowhere/oracle"));
    Scope.Set("LD_LIBRARY_PATH", QByteArray("/nowhere/lib:/also/none"));
    if (!OracleClientHomes().isEmpty()) GTEST_SKIP() << "an Oracle client is installed on this machine";
    EXPECT_FALSE(OracleClientAvailable());
    try {
        OpenOracleClient();
        FAIL();
    } catch (const EDbError& E) {
        const QString M = E.ServerMessage();
        for (const QString& Part :
             {Empty.path() + QStringLiteral(" (the \"Oracle Client Folder\" setting)"),
              QStringLiteral("/nowhere/oracle/lib (ORACLE_HOME/lib)"), QStringLiteral("/also/none (LD_LIBRARY_PATH)"),
              QStringLiteral("/usr/lib/oracle/*/client64/lib"), QStringLiteral("/opt/oracle/instantclient*"),
              QStringLiteral("Oracle Instant Client")})
            EXPECT_TRUE(M.contains(Part)) << Part.toStdString() << "\n" << M.toStdString();
        EXPECT_FALSE(M.contains(QStringLiteral("OCI.DLL")));
    }

    // the double's folder named in the setting is an installed home
    TOciDoubleScope WithClient(OciDoubleFolder());
    EXPECT_EQ(OracleClientHomes(), QStringList{QDir(OciDoubleFolder()).absolutePath()});
    EXPECT_TRUE(OracleClientAvailable());
}

TEST(OracleClient, AFolderInNoSearchPathLoadsWithTheLibrariesItHolds) {
    const QByteArray Library = QFile::encodeName(QDir(OciDoubleFolder()).filePath(QStringLiteral("libclntsh.so")));
    // the double needs libzelvonnz.so from its folder, which no search path names: opened bare it fails, as an
    // unzipped client does (checked only while this process has not opened it yet)
    if (!dlopen(Library.constData(), RTLD_NOW | RTLD_NOLOAD)) {
        EXPECT_EQ(dlopen(Library.constData(), RTLD_NOW | RTLD_LOCAL), nullptr);
        EXPECT_TRUE(QString::fromLocal8Bit(dlerror()).contains(QStringLiteral("libzelvonnz.so")));
    }
    TOciDoubleScope Scope(OciDoubleFolder());
    const TOracleClient Client = OpenOracleClient();
    EXPECT_EQ(Client.Library, QFileInfo(QString::fromLocal8Bit(Library)).absoluteFilePath());
    ASSERT_NE(Client.Api, nullptr);
    EXPECT_NE(Client.Api->OCIBindByPos2, nullptr);
    EXPECT_EQ(OracleClientHomes(), QStringList{QDir(OciDoubleFolder()).absolutePath()});
}

// A full client keeps its library in HOME/lib beside HOME/network; named by the setting it gets its home's
// variables, where the user set none.
TEST(OracleClient, AFullClientGetsItsHomeAndAliasFolder) {
    QTemporaryDir Home;
    ASSERT_TRUE(QDir(Home.path()).mkpath(QStringLiteral("lib")));
    ASSERT_TRUE(QDir(Home.path()).mkpath(QStringLiteral("network/admin")));
    for (const QString& Name : {QStringLiteral("libclntsh.so"), QStringLiteral("libzelvonnz.so")})
        ASSERT_TRUE(QFile::copy(QDir(OciDoubleFolder()).filePath(Name), Home.filePath(QStringLiteral("lib/")) + Name));
    TOciDoubleScope Scope(Home.filePath(QStringLiteral("lib")));
    Scope.Set("TNS_ADMIN", std::nullopt);
    const TOracleClient Client = OpenOracleClient();
    EXPECT_EQ(Client.Home, QDir(Home.path()).absolutePath());
    EXPECT_EQ(qEnvironmentVariable("ORACLE_HOME"), Client.Home);
    EXPECT_EQ(qEnvironmentVariable("TNS_ADMIN"), Client.Home + QStringLiteral("/network/admin"));
}

// Values the real client gives other than a replay would: national text, widths in characters, LONG values past
// any buffer, long binds, kinds without a text form, temporary LOBs.
QString ClientValuesFixture() {
    const QString Greek = QStringLiteral("\u03a9mega \u2713 \u00e4");
    QString Text = QStringLiteral("query\n  select * from national\ncolumns\n"
                                  "  n WideString size=20 type=NVARCHAR2\n  c WideMemo type=NCLOB\n"
                                  "  v WideString size=100 \"type=VARCHAR2 CHAR\"\n  b WideString size=100\n"
                                  "rows\n  \"%1\" \"%1 %1\" \"x\" \"y\"\nend\n")
                       .arg(Greek);
    // more rows than one fetch, so that each locator and each LONG buffer takes a second value
    Text += QStringLiteral("query\n  select owner, view_name, text from sys.all_views\ncolumns\n"
                           "  owner WideString size=128\n  view_name WideString size=128\n  text WideMemo\n"
                           "  body VarBytes \"type=LONG RAW\"\nrows\n");
    for (int I = 0; I < 30; ++I)
        Text += QStringLiteral("  \"SCOTT\" \"V%1\" %2 %3\n")
                    .arg(I)
                    .arg(I == 3 ? QStringLiteral("NULL")
                                : QStringLiteral("\"%1\"").arg(QString(I == 1 ? 100000 : 10 + I, QChar(u'a' + I % 26))))
                    .arg(I == 2 ? QStringLiteral("0x") + QString(140000, u'7') : QStringLiteral("0x0A"));
    Text += QStringLiteral("end\n");
    Text += QStringLiteral("query\n  select dbms_metadata.get_ddl('TABLE', table_name) from user_tables\ncolumns\n"
                           "  ddl WideMemo\nrows\n");
    for (int I = 0; I < 30; ++I)
        Text += QStringLiteral("  \"CREATE TABLE T%1 (A NUMBER)\"\n").arg(I);
    Text += QStringLiteral("end\n");
    Text += QStringLiteral("query\n  select n from t where v = ?\nparams \"%1\"\ncolumns\n  n Int32\nrows\n  1\nend\n")
                .arg(QString(70000, u'q'));
    Text += QStringLiteral("query\n  select * from documents\ncolumns\n  id Int32\n  doc WideMemo type=SYS.XMLTYPE\n"
                           "  scan WideString type=BFILE\n  shape WideString type=MDSYS.SDO_GEOMETRY\n"
                           "  name WideString size=10\nrows\n  1 \"<a/>\" \"f\" \"s\" \"one\"\n"
                           "  2 \"<b/>\" \"g\" \"t\" \"two\"\nend\n");
    return Text.replace(QStringLiteral("\\u03a9"), QString(QChar(0x3A9)))
        .replace(QStringLiteral("\\u2713"), QString(QChar(0x2713)))
        .replace(QStringLiteral("\\u00e4"), QString(QChar(0xE4)));
}

TEST(OracleConnection, ValuesComeWholeAsTheRealClientGivesThem) {
    TFixtureFile Fixture(ClientValuesFixture());
    TOciDoubleScope Scope(OciDoubleFolder(), {Fixture.Path});
    TOracleDbConnection Db(OracleParams());
    const QString Greek =
        QString(QChar(0x3A9)) + QStringLiteral("mega ") + QChar(0x2713) + QStringLiteral(" ") + QChar(0xE4);

    // national text keeps what the database's own set lacks; widths are in characters
    auto Q = Db.CreateQuery();
    Q->SetText(QStringLiteral("select * from national"));
    Q->Open();
    EXPECT_EQ(Q->Field(0).AsString(), Greek);
    EXPECT_EQ(Q->Field(1).AsString(), Greek + u' ' + Greek);
    EXPECT_EQ(Q->FieldDef(0).NativeType, QStringLiteral("NVARCHAR2"));
    EXPECT_EQ(Q->FieldDef(1).NativeType, QStringLiteral("NCLOB"));
    EXPECT_EQ(Q->FieldDef(0).Size, 20);
    EXPECT_EQ(Q->FieldDef(2).Size, 100);
    EXPECT_EQ(Q->FieldDef(3).Size, 100);
    Q->Close();

    // LONG and LONG RAW of any length, over a second fetch
    const QStringList Views = Walk(Db, QStringLiteral("select owner, view_name, text from sys.all_views"));
    ASSERT_EQ(Views.size(), 30 * 4);
    EXPECT_EQ(Views[4 + 2], QString(100000, u'b'));
    EXPECT_EQ(Views[2], QString(10, u'a'));
    EXPECT_EQ(Views[3 * 4 + 2], QStringLiteral("(null)"));
    EXPECT_EQ(Views[29 * 4 + 2], QString(39, QChar(u'a' + 29 % 26)));
    EXPECT_EQ(Views[2 * 4 + 3], QString(140000, u'7'));
    EXPECT_EQ(Views[4 + 3], QStringLiteral("0A"));

    // the DDL function's CLOBs are temporary: each is freed once read
    void* Double = dlopen(QFile::encodeName(QDir(OciDoubleFolder()).filePath(QStringLiteral("libclntsh.so"))),
                          RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(Double, nullptr);
    const auto Leaked = reinterpret_cast<long (*)()>(dlsym(Double, "ZelvoOciDoubleLeakedLobs"));
    ASSERT_NE(Leaked, nullptr);
    const long Before = Leaked();
    const QStringList Ddl =
        Walk(Db, QStringLiteral("select dbms_metadata.get_ddl('TABLE', table_name) from user_tables"));
    ASSERT_EQ(Ddl.size(), 30);
    EXPECT_EQ(Ddl[29], QStringLiteral("CREATE TABLE T29 (A NUMBER)"));
    EXPECT_EQ(Leaked(), Before);

    // a bound value past 65,535 bytes reaches the server whole
    EXPECT_EQ(Walk(Db, QStringLiteral("select n from t where v = ?"), {QString(70000, u'q')}), QStringList{"1"});

    // kinds without a text form stay out, named, and the rest of the rows come
    EXPECT_TRUE(Db.TakeWarnings().isEmpty());
    EXPECT_EQ(Walk(Db, QStringLiteral("select * from documents")),
              (QStringList{"1", "(null)", "(null)", "(null)", "one", "2", "(null)", "(null)", "(null)", "two"}));
    const QStringList Warnings = Db.TakeWarnings();
    ASSERT_EQ(Warnings.size(), 3);
    EXPECT_TRUE(Warnings[0].contains(QStringLiteral("doc of type SYS.XMLTYPE"))) << Warnings[0].toStdString();
    EXPECT_TRUE(Warnings[1].contains(QStringLiteral("scan of type BFILE"))) << Warnings[1].toStdString();
    EXPECT_TRUE(Warnings[2].contains(QStringLiteral("shape of type MDSYS.SDO_GEOMETRY")));
}

// The double's count of temporary LOBs left unfreed.
long LeakedLobs() {
    void* Double = dlopen(QFile::encodeName(QDir(OciDoubleFolder()).filePath(QStringLiteral("libclntsh.so"))),
                          RTLD_NOW | RTLD_NOLOAD);
    const auto Leaked = Double ? reinterpret_cast<long (*)()>(dlsym(Double, "ZelvoOciDoubleLeakedLobs")) : nullptr;
    EXPECT_NE(Leaked, nullptr);
    return Leaked ? Leaked() : -1;
}

// A query left before its last row, closed, dropped or failing on a row, frees the temporary LOBs its fetches
// brought.
TEST(OracleConnection, TemporaryLobsOfRowsNotReadAreFreed) {
    QString Failing = QStringLiteral("query\n  select name, dbms_metadata.get_ddl('VIEW', name) from views\ncolumns\n"
                                     "  name WideString size=2\n  ddl WideMemo\nrows\n");
    for (int I = 0; I < 10; ++I)
        Failing += QStringLiteral("  \"%1\" \"CREATE VIEW V%2\"\n").arg(I == 2 ? "too long" : "V").arg(I);
    TFixtureFile Fixture(ClientValuesFixture() + Failing + QStringLiteral("end\n"));
    TOciDoubleScope Scope(OciDoubleFolder(), {Fixture.Path});
    TOracleDbConnection Db(OracleParams());
    const QString Sql = QStringLiteral("select dbms_metadata.get_ddl('TABLE', table_name) from user_tables");
    Db.Open();
    const long Before = LeakedLobs();
    for (const bool Closed : {true, false}) {
        auto Q = Db.CreateQuery();
        Q->SetText(Sql);
        Q->Open();
        EXPECT_EQ(Q->Field(0).AsString(), QStringLiteral("CREATE TABLE T0 (A NUMBER)"));
        if (Closed) Q->Close();
    }
    // the third row's name is longer than its column
    EXPECT_THROW(Walk(Db, QStringLiteral("select name, dbms_metadata.get_ddl('VIEW', name) from views")), EDbError);
    EXPECT_EQ(LeakedLobs(), Before);
}

// A select list of kinds that have no text form here gives no rows to read: the query fails, naming them.
TEST(OracleConnection, AQueryOfColumnsWithoutATextFormNamesThem) {
    TFixtureFile Fixture(QStringLiteral("query\n  select * from xml_docs\ncolumns\n  doc WideMemo type=SYS.XMLTYPE\n"
                                        "  scan WideString type=BFILE\nrows\n  \"<a/>\" \"f\"\nend\n"));
    TOciDoubleScope Scope(OciDoubleFolder(), {Fixture.Path});
    TOracleDbConnection Db(OracleParams());
    try {
        Walk(Db, QStringLiteral("select * from xml_docs"));
        FAIL() << "no error";
    } catch (const EDbError& E) {
        EXPECT_EQ(E.ServerMessage(), QStringLiteral("No column of the query has a text form here, so its rows cannot "
                                                    "be read: the column doc of type SYS.XMLTYPE, the column scan of "
                                                    "type BFILE"));
    }
    EXPECT_TRUE(Db.TakeWarnings().isEmpty());
}

// A LONG value for which no memory can be had fails its read with the reason, through the client's frames.
TEST(OracleConnection, ALongValueWithoutMemoryFailsItsReadWithTheReason) {
    TFixtureFile Fixture(QStringLiteral("query\n  select text from sys.all_views\ncolumns\n  text WideMemo\nrows\n"
                                        "  \"%1\"\nend\n")
                             .arg(QString(100, u'v')));
    TOciDoubleScope Scope(OciDoubleFolder(), {Fixture.Path});
    TOracleDbConnection Db(OracleParams());
    const QString Sql = QStringLiteral("select text from sys.all_views");
    // the double has the answer ready after a first read
    ASSERT_EQ(Walk(Db, Sql), QStringList{QString(100, u'v')});
    try {
        const TFailingAllocations NoMemory(65536);
        Walk(Db, Sql);
        FAIL() << "no error";
    } catch (const EDbError& E) {
        EXPECT_EQ(E.Kind(), TDbErrorKind::Other);
        EXPECT_TRUE(E.ServerMessage().startsWith(QStringLiteral("The value of column text could not be read: there "
                                                                "was no memory for more than its first 0 bytes")))
            << E.ServerMessage().toStdString();
    }
    // the session goes on
    EXPECT_EQ(Walk(Db, Sql), QStringList{QString(100, u'v')});
}

struct TCodeCase {
    int Code;
    TDbErrorKind Kind;
    const char* Planted = "Other"; // Lost: the double's line is gone with the answer
    const char* Server = nullptr;  // the server's version, when it matters
    bool StatusFails = false;      // the server handle's status cannot be read
};
void PrintTo(const TCodeCase& c, std::ostream* os) {
    *os << c.Code << ' ' << c.Planted << ' ' << (c.Server ? c.Server : "") << (c.StatusFails ? " status fails" : "");
}

class OracleErrorCode : public testing::TestWithParam<TCodeCase> {};

// The codes a real client gives for a session that is gone or a call that timed out, planted on a statement.
TEST_P(OracleErrorCode, IsTheKindOfFailureTheRecoveryReads) {
    const TCodeCase& C = GetParam();
    TFixtureFile Fixture(QStringLiteral("query\n  select %1 from dual\ncolumns\n  a Int32\nerror %2 code=%1 "
                                        "\"the server's text\"\nend\nquery\n  select 1 from dual\ncolumns\n"
                                        "  a Int32\nrows\n  1\nend\n")
                             .arg(C.Code)
                             .arg(QLatin1String(C.Planted)));
    TOciDoubleScope Scope(OciDoubleFolder(), {Fixture.Path});
    if (C.Server) Scope.Set("ZELVO_OCI_DOUBLE_SERVER_VERSION", QByteArray(C.Server));
    TOracleDbConnection Db(OracleParams());
    Db.Open();
    if (C.StatusFails) Scope.Set("ZELVO_OCI_DOUBLE_STATUS_FAILS", QByteArray("1"));
    try {
        Walk(Db, QStringLiteral("select %1 from dual").arg(C.Code));
        FAIL() << "no error";
    } catch (const EDbError& E) {
        EXPECT_EQ(E.NativeCode(), C.Code);
        EXPECT_EQ(E.Kind(), C.Kind);
        EXPECT_TRUE(E.ServerMessage().contains(QStringLiteral("the server's text"))) << E.ServerMessage().toStdString();
    }
    // a cancelled statement leaves its session usable
    if (C.Kind == TDbErrorKind::Cancelled) {
        EXPECT_EQ(Walk(Db, QStringLiteral("select 1 from dual")), QStringList{"1"});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Codes, OracleErrorCode,
    testing::Values(TCodeCase{28, TDbErrorKind::Lost}, TCodeCase{1012, TDbErrorKind::Lost},
                    TCodeCase{1033, TDbErrorKind::Lost}, TCodeCase{1089, TDbErrorKind::Lost},
                    TCodeCase{1092, TDbErrorKind::Lost}, TCodeCase{2396, TDbErrorKind::Lost},
                    TCodeCase{3113, TDbErrorKind::Lost}, TCodeCase{3114, TDbErrorKind::Lost},
                    TCodeCase{3135, TDbErrorKind::Lost}, TCodeCase{12152, TDbErrorKind::Lost},
                    TCodeCase{12537, TDbErrorKind::Lost}, TCodeCase{12547, TDbErrorKind::Lost},
                    TCodeCase{12570, TDbErrorKind::Lost}, TCodeCase{12571, TDbErrorKind::Lost},
                    TCodeCase{3136, TDbErrorKind::Timeout}, TCodeCase{12161, TDbErrorKind::Timeout},
                    TCodeCase{3156, TDbErrorKind::Timeout}, TCodeCase{1013, TDbErrorKind::Cancelled},
                    TCodeCase{1013, TDbErrorKind::Lost, "Lost"}, TCodeCase{942, TDbErrorKind::Other},
                    // a server before 10.2 answers the ping after a cancel with ORA-01010: it is there
                    TCodeCase{1013, TDbErrorKind::Cancelled, "Other", "10.1.0.5"},
                    // a code of no list, the server gone with it: the client's server status says so
                    TCodeCase{12592, TDbErrorKind::Lost, "Lost"},
                    // the status is read after an error of any kind: a call timeout with the server gone
                    TCodeCase{3156, TDbErrorKind::Lost, "Lost"},
                    // a status that cannot be read counts as the server gone
                    TCodeCase{942, TDbErrorKind::Lost, "Other", nullptr, true}),
    [](const testing::TestParamInfo<TCodeCase>& I) {
        return "ORA" + std::to_string(I.param.Code) + (std::string(I.param.Planted) == "Lost" ? "LineGone" : "") +
               (I.param.Server ? "OldServer" : "") + (I.param.StatusFails ? "StatusUnreadable" : "");
    });

} // namespace
