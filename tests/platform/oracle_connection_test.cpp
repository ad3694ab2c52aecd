#include "platform/dac/db_error.h"
#include "platform/dac/oracle_connection.h"
#include "platform/dac/scripted_connection.h"
#include "tests/support/oci_double_scope.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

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

struct TTypesFixture {
    QTemporaryDir Dir;
    QString Path = Dir.filePath(QStringLiteral("kinds.fixture"));
    TTypesFixture() {
        QFile F(Path);
        EXPECT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(TypesFixture().toUtf8());
    }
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

} // namespace
