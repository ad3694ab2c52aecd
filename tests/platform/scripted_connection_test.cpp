/*
 * Checks database access without a server: statements are answered from fixture records, given as
 * text, as a file or built in code, and results are read back through queries and fields. Further
 * tests cover the fixture parser's error messages, the formatter's round trip, and a recording
 * connection that wraps another one and writes a fixture. The capture test joins these by
 * recording a MariaDB session to a file, loading that file into a scripted connection and asking
 * the same statements again. Each test builds its own objects, so none depends on another having
 * run.
 */
#include "platform/dac/db_connection_factory.h"
#include "platform/dac/db_error.h"
#include "platform/dac/db_fixture.h"
#include "platform/dac/recording_connection.h"
#include "platform/dac/scripted_connection.h"
#include "tests/platform/dac_test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// The directory comes from the environment on each call. With the variable unset its value is
// empty, so the path starts at /platform/ in the file system root.
QString TestData(const char* name) {
    return qEnvironmentVariable("ZELVO_TEST_DATA") + QStringLiteral("/platform/") + QLatin1String(name);
}

TEST(ScriptedConnection, AnswersFromAFixtureFileOnCollapsedText) {
    TScriptedDbConnection c;
    c.LoadFixture(TestData("catalog.fixture"));
    auto q = c.CreateQuery();
    // The three pieces, with their doubled and trailing blanks, are looked up as one line with
    // single blanks. The first entry expected from Asked() below shows the exact form.
    q->SQL() << "SELECT name, object_id, create_date, sid"
             << "  FROM   sys.objects"
             << "WHERE type = 'U'  ";
    q->Open();
    ASSERT_EQ(q->FieldCount(), 4);
    EXPECT_EQ(q->FieldDef(0).Kind, TDbFieldKind::WideString);
    EXPECT_EQ(q->FieldDef(0).Size, 128);
    EXPECT_EQ(q->FieldDef(0).NativeType, QStringLiteral("nvarchar"));
    EXPECT_EQ(q->FieldByName("NAME").AsString(), QStringLiteral("orders"));
    EXPECT_EQ(q->FieldByName("object_id").AsInteger(), 117);
    EXPECT_EQ(q->FieldByName("create_date").AsTimestamp(), (TDbTimestamp{2019, 3, 4, 5, 6, 7, 89000000, 0}));
    EXPECT_EQ(q->FieldByName("sid").AsBytes(), QByteArray("\x0a\xff", 2));
    q->Next();
    EXPECT_EQ(q->Field(0).AsString(), QStringLiteral("order lines"));
    // NULL has to show in both ways of reading: IsNull() on the field, and an invalid QVariant
    // rather than one holding an empty value.
    EXPECT_TRUE(q->Field(2).IsNull());
    EXPECT_FALSE(q->Field(3).AsVariant().isValid());
    q->Next();
    EXPECT_TRUE(q->Eof());

    q->SetText("SELECT name FROM sys.objects WHERE object_id = ?");
    q->Params() = {117};
    q->Open();
    EXPECT_EQ(q->Field(0).AsString(), QStringLiteral("orders"));

    q->SetText("SELECT * FROM sys.missing");
    // Drops the 117 of the previous statement, because this one has no placeholder to take it.
    q->Params().clear();
    try {
        q->Open();
        // Reached only if Open() did not throw. FAIL() ends the test here, while the catch form,
        // unlike EXPECT_THROW, lets the error's parts be checked one by one.
        FAIL();
    } catch (const EDbError& e) {
        EXPECT_EQ(e.Kind(), TDbErrorKind::Other);
        EXPECT_EQ(e.SqlState(), QStringLiteral("42S02"));
        EXPECT_EQ(e.NativeCode(), 208);
        EXPECT_EQ(e.ServerMessage(), QStringLiteral("Invalid object name 'sys.missing'."));
    }
    // The log holds the collapsed texts in the order asked, without parameter values, and includes
    // the statement that ended in an error.
    EXPECT_EQ(c.Asked(),
              (QStringList{"SELECT name, object_id, create_date, sid FROM sys.objects WHERE type = 'U'",
                           "SELECT name FROM sys.objects WHERE object_id = ?", "SELECT * FROM sys.missing"}));
}

TEST(ScriptedConnection, StrictFailsOnUnknownStatementsLenientAnswersEmpty) {
    TScriptedDbConnection strict;
    // Section words start at the margin and their content is indented. The params line ties the
    // record to the value 5, so the same text asked with 6 finds no answer.
    strict.AddFixture("query\n  SELECT 1 WHERE x = ?\nparams 5\ncolumns\n  a Int32\nrows\n  1\nend\n");
    auto q = strict.CreateQuery();
    q->SetText("SELECT 1 WHERE x = ?");
    q->Params() = {6}; // other parameters: no answer
    try {
        q->Open();
        FAIL();
    } catch (const EDbError& e) {
        // The message must carry both the statement and its parameter, since here the text alone
        // matches a record and would not explain the failure.
        EXPECT_TRUE(e.Message().contains(QStringLiteral("SELECT 1 WHERE x = ?")));
        EXPECT_TRUE(e.Message().contains(QStringLiteral("6")));
    }
    EXPECT_THROW(strict.Execute("DELETE FROM t"), EDbError);

    // In lenient mode an unknown query opens as an active result with no columns and no rows, and
    // an unknown command reports 0 rows affected. Both are still logged.
    TScriptedDbConnection lenient(TDbScriptMode::Lenient);
    auto l = lenient.CreateQuery();
    l->SetText("SELECT anything");
    l->Open();
    EXPECT_TRUE(l->Active());
    EXPECT_TRUE(l->Eof());
    EXPECT_EQ(l->FieldCount(), 0);
    EXPECT_EQ(lenient.Execute("DELETE FROM t"), 0);
    EXPECT_EQ(lenient.Asked(), (QStringList{"SELECT anything", "DELETE FROM t"}));
}

TEST(ScriptedConnection, RepeatedStatementsAnswerInOrderThenRepeatTheLast) {
    TScriptedDbConnection c;
    // Two records share one statement text. The first open takes the record with 1, the second
    // open takes the one with 2 and 3, and later opens stay on that last record.
    c.AddFixture("query\n  SELECT v\ncolumns\n  v Int32\nrows\n  1\nend\n"
                 "query\n  SELECT v\ncolumns\n  v Int32\nrows\n  2\n  3\nerror Lost \"connection reset\"\nend\n"
                 "query\n  UPDATE t SET v = 1\naffected 4\nend\n");
    auto q = c.CreateQuery();
    q->SetText("SELECT v");
    q->Open();
    EXPECT_EQ(q->Field(0).AsInteger(), 1);
    // The second round shows that the last record is replayed whole: it starts again at 2, and its
    // error comes again after 3.
    for (int round = 0; round < 2; ++round) {
        q->Open();
        EXPECT_EQ(q->Field(0).AsInteger(), 2);
        q->Next();
        EXPECT_EQ(q->Field(0).AsInteger(), 3);
        try {
            q->Next(); // the error comes after the rows
            FAIL();
        } catch (const EDbError& e) {
            EXPECT_EQ(e.Kind(), TDbErrorKind::Lost);
        }
        // An error while stepping closes the query, so the next round's Open() starts from an
        // inactive one.
        EXPECT_FALSE(q->Active());
    }
    // The doubled blank is deliberate: commands are matched on collapsed text just as queries are.
    EXPECT_EQ(c.Execute("UPDATE t  SET v = 1"), 4);
}

TEST(ScriptedConnection, TrimsTrailingBlanksWhenAsked) {
    TScriptedDbConnection c;
    c.AddFixture("query\n  SELECT f, v, m\ncolumns\n  f String size=5 fixed\n  v WideString size=9\n  m WideMemo\n"
                 "rows\n  \"ab   \" \"cd  \" \"ef  \"\nend\n");
    auto q = c.CreateQuery();
    q->SetText("SELECT f, v, m");
    // The two switches work independently: trimming fixed text turns "ab   " into "ab" and leaves
    // "cd  " alone, and trimming variable text does the reverse. Column f counts as fixed through
    // the word in its fixture line.
    struct {
        bool Fixed, Var;
        const char *F, *V;
    } cases[] = {{false, false, "ab   ", "cd  "},
                 {true, false, "ab", "cd  "},
                 {false, true, "ab   ", "cd"},
                 {true, true, "ab", "cd"}};
    for (const auto& t : cases) {
        // Both switches are set before the reopen, which gets the same single record in each of
        // the four cases.
        q->SetTrimFixedChar(t.Fixed);
        q->SetTrimVarChar(t.Var);
        q->Open();
        EXPECT_EQ(q->Field(0).AsString(), QLatin1String(t.F));
        EXPECT_EQ(q->Field(1).AsString(), QLatin1String(t.V));
        EXPECT_EQ(q->Field(2).AsString(), QStringLiteral("ef  ")); // large text keeps its blanks
    }
}

// Compared in place, the answer must be what comparing the read text gives, for every value and text.
TEST(ScriptedConnection, TextEqualsAgreesWithTheReadText) {
    // Covers NULL against empty, a difference in case, a longer value with the same start, a
    // two-byte character, bytes that are not valid UTF-8, and an embedded zero. The last needs its
    // length of 3, or the array would stop after "a".
    const std::vector<std::optional<QByteArray>> values = {
        std::nullopt,          QByteArray(""),          QByteArray("NUMBER"),   QByteArray("NUMBEr"),
        QByteArray("NUMBERS"), QByteArray("\xc3\xa4x"), QByteArray("\xff\xfe"), QByteArray("a\0b", 3)};
    // The null and the empty QString compare equal, so both must match an empty value. The
    // replacement characters are what decoding the invalid bytes FF FE as UTF-8 gives, and "FFFE"
    // spells those bytes in hex.
    const QStringList texts = {QString(),
                               QStringLiteral(""),
                               QStringLiteral("NUMBER"),
                               QStringLiteral("NUMBE"),
                               QString::fromUtf8("\xc3\xa4x"),
                               QStringLiteral("\uFFFD\uFFFD"),
                               QStringLiteral("FFFE"),
                               QString::fromUtf8(QByteArray("a\0b", 3))};
    for (const TDbFieldKind kind : {TDbFieldKind::WideString, TDbFieldKind::Bytes}) {
        TDbFixtureRecord r;
        r.Lines = {QStringLiteral("SELECT v")};
        TDbFieldDef def;
        def.Name = QStringLiteral("v");
        def.Kind = kind;
        r.Columns = {def};
        for (const auto& v : values)
            r.Rows.push_back({v});
        TScriptedDbConnection c;
        c.AddRecord(r);
        auto q = c.CreateQuery();
        q->SetText("SELECT v");
        q->Open();
        for (const auto& v : values) {
            const bool null = q->Field(0).IsNull();
            EXPECT_EQ(null, !v);
            // the bytes as recorded, whatever the kind; none for NULL
            EXPECT_EQ(q->Field(0).Bytes(),
                      v ? std::string_view(v->constData(), size_t(v->size())) : std::string_view());
            // NULL must equal no text at all, not even the empty one, hence the separate null test
            // beside the comparison with AsString().
            for (const QString& text : texts)
                EXPECT_EQ(q->Field(0).TextEquals(QStringView(text)), !null && q->Field(0).AsString() == text)
                    << int(kind) << " " << v.value_or("NULL").toHex().constData() << " " << text.toStdString();
            q->Next();
        }
    }
}

// A field read without a current row, past the columns, or kept across a reopen on fewer columns raises.
TEST(ScriptedConnection, FieldReadsOutsideTheRowRaise) {
    TScriptedDbConnection c;
    c.AddFixture(QStringLiteral("query\n  SELECT a, b\ncolumns\n  a WideString\n  b WideString\nrows\n  x y\nend\n"
                                "query\n  SELECT a\ncolumns\n  a WideString\nrows\n  z\nend\n"));
    auto q = c.CreateQuery();
    q->SetText("SELECT a, b");
    q->Open();
    // Kept on purpose across the Close() and reopen below, where the new result has one column and
    // index 1 no longer exists.
    const TDbField second = q->Field(1);
    EXPECT_EQ(second.AsString(), QStringLiteral("y"));
    EXPECT_THROW(q->Field(2), EDbError);
    EXPECT_THROW(q->Field(-1), EDbError);
    q->Close();
    q->SetText("SELECT a");
    q->Open();
    EXPECT_THROW(second.IsNull(), EDbError);
    q->Next();
    EXPECT_TRUE(q->Eof());
    // The only row has been passed, so there is no current row to read from. The check accepts the
    // error from either Field() or Bytes().
    EXPECT_THROW(q->Field(0).Bytes(), EDbError);
}

TEST(ScriptedConnection, FailsOpenWhenTold) {
    TScriptedDbConnection c;
    // The error is handed over beforehand and comes out of Open() with its kind kept, leaving the
    // connection not connected.
    c.FailOpenWith(EDbError(TDbErrorKind::Connect, QStringLiteral("server not found")));
    try {
        c.Open();
        FAIL();
    } catch (const EDbError& e) {
        EXPECT_EQ(e.Kind(), TDbErrorKind::Connect);
    }
    EXPECT_FALSE(c.Connected());
}

// One malformed fixture: Name becomes the test's suffix, so it must be unique and alphanumeric,
// Text goes to the parser, and Expect is the beginning of the required message.
struct TDamagedFixture {
    const char* Name;
    const char* Text;
    const char* Expect;
    // GoogleTest finds this by argument-dependent lookup and prints the case name in place of the
    // raw bytes of the struct.
    friend void PrintTo(const TDamagedFixture& f, std::ostream* os) { *os << f.Name; }
};

class DamagedFixture : public testing::TestWithParam<TDamagedFixture> {};

// The name passed to the parser only labels messages here, as the text is given directly.
// Comparing just the start, file and line first, leaves the rest of the wording free to change.
TEST_P(DamagedFixture, IsRefusedNamingTheLine) {
    try {
        ParseDbFixture(QString::fromUtf8(GetParam().Text), QStringLiteral("f.fixture"));
        FAIL() << "accepted";
    } catch (const EDbError& e) {
        EXPECT_TRUE(e.Message().startsWith(QLatin1String(GetParam().Expect))) << e.Message().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, DamagedFixture,
    testing::Values(TDamagedFixture{"NoEnd", "query\n  SELECT 1\ncolumns\n  a Int32\n", "f.fixture:4:"},
                    TDamagedFixture{"UnknownKind", "query\n  SELECT 1\ncolumns\n  a Integer\nend\n",
                                    "f.fixture:4: unknown column kind"},
                    TDamagedFixture{"RowWidth", "query\n  SELECT 1\ncolumns\n  a Int32\nrows\n  1 2\nend\n",
                                    "f.fixture:6: the row has 2"},
                    TDamagedFixture{"OpenQuote", "query\n  SELECT 1\ncolumns\n  a WideString\nrows\n  \"abc\nend\n",
                                    "f.fixture:6: a quoted"},
                    TDamagedFixture{"BadHex", "query\n  SELECT 1\ncolumns\n  a VarBytes\nrows\n  0xZZ\nend\n",
                                    "f.fixture:6:"},
                    TDamagedFixture{"NoText", "query\nend\n", "f.fixture:2: a record without"},
                    TDamagedFixture{"Outside", "rows\n", "f.fixture:1: 'rows' outside"}),
    [](const testing::TestParamInfo<TDamagedFixture>& info) { return std::string(info.param.Name); });

TEST(FixtureFormat, WritesWhatItReads) {
    TDbFixtureRecord r;
    r.Lines = QStringList{"SELECT a, b", "FROM t -- note"};
    r.HasParams = true;
    r.Params = QStringList{"x y", "NULL"};
    r.Columns = {TDbFieldDef{"a b", TDbFieldKind::WideMemo, "text", 0, 0, 0, false},
                 TDbFieldDef{"b", TDbFieldKind::Bytes, "int identity", 10, 0, 0, true}};
    // Tab, quotes, backslash, line break and the word NULL within a value all have to survive the
    // writing and reading. The byte value needs its explicit length because it begins with a zero.
    r.Rows.push_back({QByteArray("tab\there \"quoted\" \\ NULL\nnext"), QByteArray("\x00\x01", 2)});
    // The four letters NULL and a missing value must stay distinct after the round trip.
    r.Rows.push_back({QByteArray("NULL"), std::nullopt});
    // Both arrays are empty and compare equal, but they are present values, so they must not come
    // back as NULL.
    r.Rows.push_back({QByteArray(""), QByteArray()});
    const QString text = FormatDbFixtureRecord(r);
    const auto back = ParseDbFixture(text, QStringLiteral("x"));
    // An assertion that stops the test, because back[0] is read right after it.
    ASSERT_EQ(back.size(), 1);
    EXPECT_EQ(back[0].Lines, r.Lines);
    EXPECT_EQ(back[0].Params, r.Params);
    EXPECT_EQ(back[0].Columns[0].Name, QStringLiteral("a b"));
    EXPECT_EQ(back[0].Columns[1].Size, 10);
    EXPECT_EQ(back[0].Columns[1].NativeType, QStringLiteral("int identity"));
    EXPECT_TRUE(back[0].Columns[1].FixedLength);
    EXPECT_EQ(back[0].Rows, r.Rows) << text.toStdString();
}

TEST(RecordingConnection, SettingsGivenLaterReachTheRealConnection) {
    QTemporaryDir dir;
    auto inner = std::make_unique<TScriptedDbConnection>(TDbScriptMode::Lenient);
    // Taken before the move, since inner is null afterwards. The pointer is usable only while the
    // recorder keeps the connection alive.
    TScriptedDbConnection* real = inner.get();
    TRecordingDbConnection rec(std::move(inner), dir.filePath(QStringLiteral("later.fixture")));
    TDbConnectParams p;
    p.Server = QStringLiteral("db1");
    p.Database = QStringLiteral("Sales");
    // Set on the wrapper after it was built, so the values reach the inner connection only if the
    // recorder passes them on by the time it opens.
    rec.SetParams(p);
    rec.Open();
    EXPECT_TRUE(real->Connected());
    EXPECT_EQ(real->Params().Server, QStringLiteral("db1"));
    EXPECT_EQ(real->Params().Database, QStringLiteral("Sales"));
}

TEST(RecordingConnection, CapturesWhatTheServerAnsweredForReplay) {
    ZELVO_REQUIRE_MARIADB(server);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("captured.fixture"));
    {
        // The inner scope destroys the query and then the recorder before the file is loaded
        // below.
        TRecordingDbConnection rec(CreateDbConnection(MariaDbParams(server)), path);
        rec.Execute("DROP TABLE IF EXISTS dac_rec");
        rec.Execute("CREATE TABLE dac_rec (id INT, name VARCHAR(20), data VARBINARY(4), at DATETIME)");
        EXPECT_EQ(rec.Execute("INSERT INTO dac_rec VALUES (1, 'a \"b\"', X'00FF', '2020-01-02 03:04:05'), "
                              "(2, NULL, NULL, NULL)"),
                  2);
        auto q = rec.CreateQuery();
        q->SQL() << "SELECT id, name, data, at"
                 << "FROM dac_rec WHERE id >= ?"
                 << "ORDER BY id";
        q->Params() = {1};
        q->Open();
        // Steps through both rows so the whole result passes through the recorder before the query
        // gets a new text.
        while (!q->Eof())
            q->Next();
        q->SetText("SELECT nope FROM dac_rec");
        q->Params().clear();
        // The server's refusal is part of the recording too: the replay below expects the same
        // native code from it.
        EXPECT_THROW(q->Open(), EDbError);
    }

    TScriptedDbConnection replay;
    replay.LoadFixture(path);
    auto q = replay.CreateQuery();
    // The line breaks differ from those used while recording, yet the collapsed text is the same
    // and finds the record.
    q->SQL() << "SELECT id, name, data, at FROM dac_rec"
             << "WHERE id >= ? ORDER BY id";
    q->Params() = {1};
    q->Open();
    EXPECT_EQ(q->FieldDef(1).Kind, TDbFieldKind::WideString);
    EXPECT_EQ(q->FieldDef(1).Size, 20);
    EXPECT_EQ(q->Field(0).AsInteger(), 1);
    EXPECT_EQ(q->Field(1).AsString(), QStringLiteral("a \"b\""));
    EXPECT_EQ(q->Field(2).AsBytes(), QByteArray("\x00\xff", 2));
    EXPECT_DOUBLE_EQ(q->Field(3).AsDateTime(), TDbTimestampToDateTimeForTest(2020, 1, 2, 3, 4, 5));
    q->Next();
    EXPECT_TRUE(q->Field(1).IsNull());
    q->Next();
    EXPECT_TRUE(q->Eof());
    q->SetText("SELECT nope FROM dac_rec");
    q->Params().clear();
    try {
        q->Open();
        FAIL();
    } catch (const EDbError& e) {
        EXPECT_EQ(e.NativeCode(), 1054);
    }
    // Recorded before the queries but asked after them here: answers are found by statement text,
    // not by position in the file.
    EXPECT_EQ(replay.Execute("INSERT INTO dac_rec VALUES (1, 'a \"b\"', X'00FF', '2020-01-02 03:04:05'), "
                             "(2, NULL, NULL, NULL)"),
              2);
}

} // namespace
