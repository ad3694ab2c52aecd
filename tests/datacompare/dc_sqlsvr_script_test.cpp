/*
 * Tests how compared rows become a SQL Server data script and how that script runs, with scripted
 * connections in place of a server. The first tests ask the script engine for single literals. The
 * later ones share a fixture with a fixed order of calls: Compare() reads two scripted sides and
 * leaves the table map and results in the project, Script() writes the script from them and stores
 * its name in File, and ProcessScriptFile() then plays that file to a new scripted side. What that
 * side was asked, the message rows of the run and the files left on disk are then checked against
 * the script text.
 */
#include "datacompare/sqlsvr_data_script.h"

#include "compare/script_environment.h"
#include "core/model/alert_list.h"
#include "core/model/base_list.h"
#include "core/model/base_schema.h"
#include "core/model/data_compare_result.h"
#include "core/model/general_definition.h"
#include "core/model/row_transport.h"
#include "core/options/data_compare_options.h"
#include "core/options/data_script_options.h"
#include "core/options/options.h"
#include "core/project/data_compare_project.h"
#include "core/project/dc_table.h"
#include "core/project/project_factory.h"
#include "core/settings/system_settings.h"
#include "datacompare/data_script.h"
#include "datacompare/dc_engine.h"
#include "datacompare/dc_result_files.h"
#include "datacompare/sqlsvr_data_reader.h"
#include "schema/sqlserver/sqlserver_code.h"
#include "startup/startup.h"
#include "tests/datacompare/dc_script_golden.h"
#include "tests/datacompare/dc_scripted_readers.h"
#include "tests/datacompare/dc_test_project.h"
#include "tests/sqlserver/connect/sql_connect_support.h"
#include "tests/support/qstring_printer.h"
#include "tests/support/sqlserver_model_builder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Opens two protected members of the engine to the tests: the pieces that ValueLiteral cut off a
// long value, and the flag that the statement must go out as an EXEC text. Both are results
// besides the returned literal, so a test takes a fresh probe when it must know which value set
// them.
class TLiteralProbe : public TSQLSvr_Data_MakeScriptEngine {
public:
    QStringList& Pieces() { return FLargeData; }
    bool& AsExec() { return FDoAsExec; }
};

// Fills the target side alone, since a literal is written for the column it goes into. Both type
// fields matter: the base type is the bare name, such as varchar, and the full type adds the
// length or (max).
std::unique_ptr<TDCColumn> Column(const QString& Base, const QString& Type) {
    auto C = std::make_unique<TDCColumn>();
    C->TgtCol = QStringLiteral("c");
    C->TgtBaseType = Base;
    C->WriteTgtType(Type);
    return C;
}

TEST(DCSqlServerScript, LiteralsByTypeClass) {
    struct TCase {
        const char* Base;
        const char* Type;
        QString Value;
        // Matters for sql_variant, whose column type does not tell the type of the value; the rows
        // of other types pass 0.
        int Kind;
        QString Literal;
    };
    // The casts of the sql_variant rows take their sizes from the value: 12.5 has one digit after
    // the point, so the scale is 1, and a'b gives NVarChar(3) because its length is counted before
    // the quote is doubled. An empty varbinary still needs a literal and becomes 0x.
    const TCase Cases[] = {
        {"int", "int", QStringLiteral("-5"), 0, QStringLiteral("-5")},
        // What does not read as a number is a quoted literal, never raw SQL.
        {"int", "int", QStringLiteral("1;DROP TABLE t"), 0, QStringLiteral("N'1;DROP TABLE t'")},
        {"money", "money", QStringLiteral("12,50"), 0, QStringLiteral("12.50")},
        {"bit", "bit", QStringLiteral("True"), 0, QStringLiteral("1")},
        {"bit", "bit", QStringLiteral("false"), 0, QStringLiteral("0")},
        // Every character type is written as Unicode text.
        {"varchar", "varchar(10)", QStringLiteral("it's"), 0, QStringLiteral("N'it''s'")},
        {"char", "char(3)", QStringLiteral("\u0161\u00e9"), 0, QStringLiteral("N'\u0161\u00e9'")},
        {"text", "text", QStringLiteral("\u4e2d"), 0, QStringLiteral("N'\u4e2d'")},
        {"ntext", "ntext", QStringLiteral("\u4e2d"), 0, QStringLiteral("N'\u4e2d'")},
        {"uniqueidentifier", "uniqueidentifier", QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF"), 0,
         QStringLiteral("'6F9619FF-8B86-D011-B42D-00C04FC964FF'")},
        {"nvarchar", "nvarchar(10)", QStringLiteral("it's"), 0, QStringLiteral("N'it''s'")},
        {"datetime", "datetime", QStringLiteral("2024-02-29 10:00:00.000"), 0,
         QStringLiteral("'2024-02-29 10:00:00.000'")},
        {"varbinary", "varbinary(16)", QStringLiteral("0x00FF"), 0, QStringLiteral("0x00FF")},
        {"varbinary", "varbinary(16)", QString(), 0, QStringLiteral("0x")},
        {"sql_variant", "sql_variant", QStringLiteral("12.5"), 14, QStringLiteral("CAST(12.5 as numeric(15, 1))")},
        {"sql_variant", "sql_variant", QStringLiteral("7"), 23, QStringLiteral("CAST(7 as int)")},
        {"sql_variant", "sql_variant", QStringLiteral("a'b"), 18, QStringLiteral("CAST(N'a''b' as NVarChar(3))")},
        // A key predicate hands -1: the value as Unicode text.
        {"sql_variant", "sql_variant", QStringLiteral("x"), -1, QStringLiteral("CAST(N'x' as NVarChar(1))")},
    };
    // Short values must leave nothing behind: a piece or a set EXEC flag here would mean that a
    // plain value changes the shape of its statement.
    for (const TCase& C : Cases) {
        TLiteralProbe E;
        const auto Col = Column(QString::fromLatin1(C.Base), QString::fromLatin1(C.Type));
        EXPECT_EQ(E.ValueLiteral(C.Value, Col.get(), false, C.Kind), C.Literal) << C.Type;
        EXPECT_TRUE(E.Pieces().isEmpty()) << C.Type;
        EXPECT_FALSE(E.AsExec()) << C.Type;
    }
    // G is no hex digit. A binary literal stands in the script without quotes, so unlike a bad
    // number it cannot fall back to quoted text, and the engine throws instead.
    TLiteralProbe E;
    const auto Bin = Column(QStringLiteral("varbinary"), QStringLiteral("varbinary (max)"));
    EXPECT_THROW(E.ValueLiteral(QStringLiteral("0x0G"), Bin.get(), false, 0), EDataScriptError);
}

// The returned literal holds the head of the value and Pieces() the rest in order, so the two
// together must give back the whole value. Whether a value may be cut depends on the column type
// and not on its length alone.
TEST(DCSqlServerScript, LongMaxValuesGoInPiecesAndOthersInOneLiteral) {
    TLiteralProbe V;
    const auto Max = Column(QStringLiteral("varchar"), QStringLiteral("varchar (max)"));
    const QString Long = QString(5000, QLatin1Char('a'));
    // 5000 characters are cut at 2048 and 4096: the head has 2048, the first piece 2048 and the
    // last one 904. The head carries the N prefix, the pieces are plain quoted text.
    EXPECT_EQ(V.ValueLiteral(Long, Max.get(), false, 0), QStringLiteral("N'") + Long.left(2048) + u'\'');
    EXPECT_EQ(V.Pieces(), QStringList({QStringLiteral("'") + Long.mid(2048, 2048) + u'\'',
                                       QStringLiteral("'") + Long.mid(4096) + u'\''}));
    EXPECT_EQ(Long.mid(4096).size(), 904);

    // A cut that would fall just after a line break or a backslash moves on past them.
    TLiteralProbe N;
    const auto NMax = Column(QStringLiteral("nvarchar"), QStringLiteral("nvarchar(max)"));
    // The backslash is at index 2046, the carriage return at 2047 and the line feed at 2048, so a
    // plain cut after 2048 characters would split the line break. The piece must therefore start
    // with a c, behind all three. A backslash right before a line break inside a literal is a line
    // continuation to SQL Server, which would drop both.
    const QString Broken = QString(2046, QLatin1Char('b')) + QStringLiteral("\\\r\n") + QString(10, QLatin1Char('c'));
    const QString Head = N.ValueLiteral(Broken, NMax.get(), false, 0);
    ASSERT_EQ(N.Pieces().size(), 1);
    EXPECT_TRUE(N.Pieces()[0].startsWith(QStringLiteral("'c"))) << N.Pieces()[0].toStdString();
    EXPECT_TRUE(Head.startsWith(QStringLiteral("N'bbb")));

    // text, ntext and a varbinary(n) are never cut: .WRITE works only on the max types.
    for (const auto& [Base, Type, Value] :
         {std::tuple{"ntext", "ntext", QString(9000, QLatin1Char('t'))},
          std::tuple{"varbinary", "varbinary(8000)", QStringLiteral("0x") + QString(8000, QLatin1Char('A'))}}) {
        TLiteralProbe P;
        const auto C = Column(QString::fromLatin1(Base), QString::fromLatin1(Type));
        // Quotes and a prefix can only add to the length, so a result at least as long as the
        // value shows that nothing was cut off. Both values are far longer than the 2048
        // characters at which a max type is cut.
        EXPECT_GE(P.ValueLiteral(Value, C.get(), false, 0).size(), Value.size()) << Type;
        EXPECT_TRUE(P.Pieces().isEmpty()) << Type;
    }

    // A lone line feed is written as CHAR(10) and makes the statement an EXEC text.
    TLiteralProbe L;
    EXPECT_EQ(L.ValueLiteral(QStringLiteral("a\nb"), NMax.get(), false, 0), QStringLiteral("N'a'+CHAR(10)+N'b'"));
    EXPECT_TRUE(L.AsExec());
}

// A SQL Server side over a scripted connection in the given mode.
struct TScriptedSide {
    // The connection factory keeps the address of this object and reads Fixtures through it, so a
    // side must stay where it was built and must outlive its connection. Conn is declared last and
    // is therefore destroyed first, while the other members still exist.
    explicit TScriptedSide(TDbScriptMode Mode) {
        Settings.WriteServerName("S");
        Settings.WriteDatabase("D");
        Settings.WriteUseWinAuth(false);
        Settings.WriteUserName("sa");
        Settings.WritePassword("Very-Secret-Word");
        // Runs when a connection is made, not here. Each new scripted connection is loaded with
        // the records collected so far, which is why Add() keeps them in Fixtures as well as
        // passing them on.
        Conn = std::make_unique<TSQLPhysicalConnect>([this, Mode](const TDbConnectParams& P) {
            auto Db = std::make_unique<TScriptedDbConnection>(Mode, P);
            for (const QString& F : Fixtures)
                Db->AddFixture(F);
            // The connection is owned by whoever receives the returned pointer; Scripted merely
            // looks at it. It is null until the first connection is made, so tests check it before
            // they ask what was sent.
            Scripted = Db.get();
            return Db;
        });
        Conn->SetConnection(&Settings);
    }
    // A record the side's connection answers with, also after it is opened again.
    void Add(const QString& Record) {
        Fixtures << Record;
        if (Scripted) Scripted->AddFixture(Record);
    }
    QStringList Fixtures;
    TSQLConnection Settings;
    TScriptedDbConnection* Scripted = nullptr;
    std::unique_ptr<TSQLPhysicalConnect> Conn;
};

// Writes a value as a quoted fixture field on a single line. The backslash has to be doubled
// first: done later, it would also double the backslashes that the other two replacements put in.
// A value of x, line feed, y becomes "x\ny" with a written-out \n.
QString FixtureText(const QString& V) {
    QString S = V;
    S.replace(u'\\', QStringLiteral("\\\\"))
        .replace(u'"', QStringLiteral("\\\""))
        .replace(u'\n', QStringLiteral("\\n"));
    return u'"' + S + u'"';
}

// One table's pass on a side: the probe, the row count and the ordered read of Rows (id, name, note).
void ScriptTable(TScriptedSqlServer& S, const std::vector<std::tuple<int, QString, QString>>& Rows) {
    // The connection must be open already, because the records go straight to S.Scripted. The
    // query texts have to agree with what the reader sends, so a change to the reader's SQL needs
    // the same change here.
    S.Version(QStringLiteral("15.0.2000.5"));
    const QString Cols = QStringLiteral("columns\n  id Int32 type=int\n  name WideString size=20 type=nvarchar\n"
                                        "  note WideString type=nvarchar\n");
    // The probe answers with columns and no rows: it tells the reader the types before any data is
    // read.
    S.Scripted->AddFixture(QStringLiteral("query\n  SELECT TOP 1 [id],[name],[note] FROM [dbo].[t]\n") + Cols +
                           QStringLiteral("rows\nend\n"));
    S.Scripted->AddFixture(QStringLiteral("query\n  select rows from sysindexes where id=OBJECT_ID(?) and indid < 2\n"
                                          "params \"[dbo].[t]\"\ncolumns\n  rows Int64\nrows\n  %1\nend\n")
                               .arg(Rows.size()));
    // The rows are handed back in the order given, not sorted. A caller has to list them by
    // ascending id to be true to the ORDER BY.
    QString Real = QStringLiteral("query\n  SELECT [id],[name],[note] FROM [dbo].[t] ORDER BY [id]\n") + Cols +
                   QStringLiteral("rows\n");
    // A null note is written as NULL, while an empty one would be a pair of quotes, so the two
    // stay different values. Name and note go into one arg() call, so a percent sign with a digit
    // in the name is not taken for the place of the note.
    for (const auto& [Id, Name, Note] : Rows)
        Real +=
            QStringLiteral("  %1 %2 %3\n").arg(Id).arg(FixtureText(Name), Note.isNull() ? "NULL" : FixtureText(Note));
    S.Scripted->AddFixture(Real + QStringLiteral("end\n"));
}

// Holds what one test carries from step to step. Dir receives the project's files and is removed
// with the fixture, so a script has to be read and run within the test that wrote it.
class DCSqlServerScriptRun : public testing::Test {
protected:
    static void SetUpTestSuite() { RegisterAllLibraries(); }
    void SetUp() override {
        P = NewScriptProject(QStringLiteral("TSQLConnection"), Settings, Dir.path());
        ASSERT_TRUE(P);
    }
    // Compares the two scripted sides and hands the results to the project; NameType is the name column's type.
    void Compare(const std::vector<std::tuple<int, QString, QString>>& SrcRows,
                 const std::vector<std::tuple<int, QString, QString>>& TgtRows, const char* NameType = "nvarchar") {
        // Both sides end with this function. What Script() needs later must come from the project,
        // not from a connection. Calling this again in the same test replaces the map and the
        // results, as the tests that loop do.
        TScriptedSqlServer Src, Tgt;
        ASSERT_TRUE(Src.Conn->OpenConnection(&Src.Settings));
        ASSERT_TRUE(Tgt.Conn->OpenConnection(&Tgt.Settings));
        ScriptTable(Src, SrcRows);
        ScriptTable(Tgt, TgtRows);
        auto* Tables = new TDC_Tables;
        TDCTable* T = Tables->Add();
        T->SrcOwner = T->TgtOwner = QStringLiteral("dbo");
        T->SrcTable = T->TgtTable = QStringLiteral("t");
        T->WriteSelected(true);
        // Key is the position in the compare key: 0 makes id its first and only column, and -1
        // leaves a column out of it. The same value marks id as the identity column on both sides
        // further down.
        for (const auto& [Name, Base, Type, Key] :
             {std::tuple{"id", "int", "int", 0}, std::tuple{"name", NameType, NameType, -1},
              std::tuple{"note", "nvarchar", "nvarchar (max)", -1}}) {
            TDCColumn* C = T->MappedCols()->Add();
            C->SrcCol = C->TgtCol = QString::fromLatin1(Name);
            C->SrcBaseType = C->TgtBaseType = QString::fromLatin1(Base);
            C->WriteSrcType(QString::fromLatin1(Type));
            C->WriteTgtType(QString::fromLatin1(Type));
            C->Selected = true;
            C->IndexPos = Key;
            C->IsSrcIdentity = C->IsTgtIdentity = Key == 0;
        }
        TBaseDCEngine E;
        UseScriptedSqlServerReaders(E, Src, Tgt);
        E.SetLoadOptions(P->ReadOptions());
        E.SetSysSettings(&Settings);
        E.Tables = Tables;
        ASSERT_EQ(E.Compare(), dsDone);
        // Being done is a state of the whole run and does not speak for the single table, so the
        // result of the table is checked too before a script is built on it.
        ASSERT_TRUE(E.DataResults()->Item<TDC_Result>(0)->Completed);
        // The project gets the same table map that the engine compared with, so the results and
        // the columns they refer to belong together. The results are taken out of the engine
        // because it ends with this function.
        P->SetMap(Tables);
        P->SetDataCompareResults(E.TakeResults());
    }
    // Needs the results of Compare(). Options that a test changes between the two calls affect the
    // script and not the compare.
    QByteArray Script() {
        // Fixes the clock and the locale, so that the script has the same bytes on each run and
        // can be held against a stored golden. The scope has to last until Load() has written the
        // file.
        TScriptEnvironmentScope Clock(
            {[] { return QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)); }, [] { return QLocale::c(); }, {}});
        TDataScript Work(*P, Settings);
        EXPECT_TRUE(Work.Load()) << Work.ErrorMsg.toStdString();
        File = Work.ScriptFilename;
        return ReadScriptBytes(File);
    }
    // The batches of a script as the runner sends them: split at GO lines, white space collapsed, lone PRINTs
    // (which the runner shows itself) left out.
    static QStringList Batches(const QString& Text) {
        QStringList Out;
        QStringList Batch;
        const auto Close = [&] {
            QString B = Batch.join(u' ').simplified();
            Batch.clear();
            // Matches a batch that is one PRINT and nothing else. A PRINT followed by other
            // statements is sent to the server with them and so stays in the list.
            static const QRegularExpression LonePrint(QStringLiteral("^PRINT N?'[^']*'$"));
            if (!B.isEmpty() && !LonePrint.match(B).hasMatch()) Out << B;
        };
        for (const QString& L : Text.split(QStringLiteral("\r\n"))) {
            if (L == u"GO")
                Close();
            else
                Batch << L;
        }
        // The last batch may end with the text instead of a GO line; without this call it would be
        // lost.
        Close();
        return Out;
    }

    QTemporaryDir Dir;
    TSystemSettings Settings;
    std::unique_ptr<TDataCompareProject> P;
    QString File;
};

// Against KTarget these rows give one of each case: id 1 is equal and needs nothing, id 2 differs
// and is updated, id 4 is new and is inserted, and id 3 exists in the target alone and is deleted.
// The quote and the line feed in id 2 force escaping and an EXEC text, and the 5000 characters of
// id 4 force a value in pieces.
const std::vector<std::tuple<int, QString, QString>> KSource = {
    {1, QStringLiteral("a"), QStringLiteral("n1")},
    {2, QStringLiteral("b'c"), QStringLiteral("x\ny")},
    {4, QStringLiteral("new"), QString(5000, QLatin1Char('z'))}};
const std::vector<std::tuple<int, QString, QString>> KTarget = {{1, QStringLiteral("a"), QStringLiteral("n1")},
                                                                {2, QStringLiteral("old"), QStringLiteral("x")},
                                                                {3, QStringLiteral("gone"), QString()}};

TEST_F(DCSqlServerScriptRun, TheScriptIsTheGoldenAndRunsAsItsBatches) {
    Compare(KSource, KTarget);
    const QByteArray Bytes = Script();
    ASSERT_FALSE(Bytes.isEmpty());
    const QString Answer = CompareScriptWithGolden(QStringLiteral("sqlsvr_rows.sql"), Bytes);
    EXPECT_TRUE(Answer.isEmpty()) << Answer.toStdString();
    const QString Text = ScriptText(Bytes);

    // In lenient mode a statement without a fixture is accepted, so a whole script can run without
    // a record for each of its batches.
    TScriptedSide Run(TDbScriptMode::Lenient);
    QStringList Errors;
    // The run reports through rows of two columns, the text and its kind. Kind 1 is an error; the
    // tests further down also use 0 for a plain message and 2 for a warning.
    Run.Conn->OnDataLoad = [&](void*, PRowData Row, int, TDataStatus&) {
        if (Row->ColData.size() == 2 && Row->ColData[1].Text == u"1") Errors << Row->ColData[0].Text;
    };
    Run.Conn->ProcessScriptFile(File);
    EXPECT_EQ(Errors, QStringList());
    ASSERT_TRUE(Run.Scripted);
    EXPECT_EQ(Run.Scripted->Asked(), Batches(Text));
}

// "Disable DDL triggers" takes every DDL trigger of the database off: the statements that switch on again those that
// were on are kept beside the script before it does, and a run whose closing section is cut names them and that
// file, which holds them with the database they are for.
TEST_F(DCSqlServerScriptRun, DDLTriggersTakenOffAreKeptAheadAndNamedWhenTheirRestoreIsCut) {
    auto* O = dynamic_cast<TSQLSvrDataScriptOptions*>(P->ReadOptions()->ReadDataScriptOptions());
    ASSERT_TRUE(O);
    O->SetDisableDataDDLTriggers(true);
    Compare(KSource, KTarget);
    auto* Schema = dynamic_cast<TBaseSchema*>(P->TargetDataSchema());
    ASSERT_TRUE(Schema && Schema->DDLTriggers());
    // Two triggers are on and one is off. The script may restore the first two alone: naming
    // ddl_off would switch on a trigger that was off before the run.
    for (const auto& [Name, On] :
         {std::pair{"ddl_audit", true}, std::pair{"ddl_block", true}, std::pair{"ddl_off", false}}) {
        auto* T = new TTrigger;
        T->WriteName(QString::fromLatin1(Name));
        T->Enabled = On;
        Schema->DDLTriggers()->Add(T);
    }
    const QString Text = ScriptText(Script());
    ASSERT_TRUE(Text.contains(QLatin1String("DISABLE TRIGGER ALL ON DATABASE"))) << Text.toStdString();
    EXPECT_FALSE(Text.contains(QLatin1String("[ddl_off]"))) << Text.toStdString();
    // completeBaseName() drops just the last suffix, so a script a.b.sql would have its statements
    // kept in a.b_not_run.sql in the same folder.
    const QString Kept =
        QFileInfo(File).absolutePath() + u'/' + QFileInfo(File).completeBaseName() + QStringLiteral("_not_run.sql");

    TScriptedSide Run(TDbScriptMode::Lenient);
    // The link goes at the first trigger's switch back on; asked after, the server has only another one on.
    Run.Add(QStringLiteral("query\n  ENABLE TRIGGER [ddl_audit] ON DATABASE\nerror Lost state=08S01 code=10054 "
                           "\"Communication link failure\"\nend\n"));
    // The server's answer names neither ddl_audit nor ddl_block as switched on, so the message has
    // to list both, although the link broke at the first of them.
    Run.Add(QStringLiteral("query\n  SELECT name FROM sys.triggers WHERE is_disabled = 0\ncolumns\n  name "
                           "WideString\nrows\n  \"tr_other\"\nend\n"));
    // Looks for the file while the run is still going, at a plain message after the DISABLE was
    // sent. A look after the run could not tell a file written ahead from one written when the
    // link failed. Scripted is tested first because a message may come before there is a
    // connection.
    bool KeptAhead = false;
    Run.Conn->OnDataLoad = [&](void*, PRowData Row, int, TDataStatus&) {
        if (Row->ColData.size() == 2 && Row->ColData[1].Text == u"0" && !KeptAhead && QFileInfo::exists(Kept) &&
            Run.Scripted && Run.Scripted->Asked().contains(QStringLiteral("DISABLE TRIGGER ALL ON DATABASE")))
            KeptAhead = true;
    };
    Run.Conn->ProcessScriptFile(File);
    EXPECT_TRUE(KeptAhead);
    EXPECT_TRUE(Run.Conn->ErrorMsg().contains(QStringLiteral("The triggers [ddl_audit], [ddl_block] were not switched "
                                                             "on again: the statements that restore them are kept in "
                                                             "%1")
                                                  .arg(Kept)))
        << Run.Conn->ErrorMsg().toStdString();
    ASSERT_TRUE(QFileInfo::exists(Kept));
    // The bits for group and others must all be off: the kept statements can be read and written
    // by the owner alone.
    EXPECT_EQ(QFile::permissions(Kept) &
                  (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    QFile In(Kept);
    ASSERT_TRUE(In.open(QIODevice::ReadOnly));
    const QString Body = QString::fromUtf8(In.readAll());
    // The kept file has to work by itself, so it selects its database first, the D of the side's
    // settings. Its lines end in a line feed, whereas the script's end in carriage return and line
    // feed.
    EXPECT_TRUE(Body.contains(QLatin1String("USE [D]\nGO\n"))) << Body.toStdString();
    EXPECT_TRUE(Body.contains(QLatin1String("ENABLE TRIGGER [ddl_audit] ON DATABASE\nGO\n")) &&
                Body.contains(QLatin1String("ENABLE TRIGGER [ddl_block] ON DATABASE\nGO\n")) &&
                !Body.contains(QLatin1String("DISABLE")))
        << Body.toStdString();

    // A run whose closing section ran switches them on and keeps no file.
    ASSERT_TRUE(QFile::remove(Kept));
    TScriptedSide Clean(TDbScriptMode::Lenient);
    Clean.Conn->ProcessScriptFile(File);
    EXPECT_EQ(Clean.Conn->ErrorMsg(), QString());
    ASSERT_TRUE(Clean.Scripted);
    EXPECT_TRUE(Clean.Scripted->Asked().contains(QStringLiteral("ENABLE TRIGGER [ddl_block] ON DATABASE")));
    EXPECT_FALSE(QFileInfo::exists(Kept));
}

// An 8-bit column of a UTF-8 collation holds any character: its values are written as Unicode text, never through
// the code page of the connection.
TEST_F(DCSqlServerScriptRun, CharacterTypesAreWrittenAsUnicodeText) {
    for (const char* Type : {"varchar", "char", "text"}) {
        Compare({{1, QStringLiteral("\u03a9 \u4e2d"), QStringLiteral("n")},
                 {5, QStringLiteral("\u0161"), QStringLiteral("m")}},
                {{1, QStringLiteral("a"), QStringLiteral("n")}}, Type);
        const QString Text = ScriptText(Script());
        // The update may stand alone or inside an EXEC text, where its quotes are doubled once
        // more; either form is right as long as the N prefix is there. Row 1 gives this update and
        // row 5, new in the source, the insert checked next.
        EXPECT_TRUE(Text.contains(QStringLiteral("[name]=N''\u03a9 \u4e2d''")) ||
                    Text.contains(QStringLiteral("[name]=N'\u03a9 \u4e2d'")))
            << Type << "\n"
            << Text.toStdString();
        EXPECT_TRUE(Text.contains(QStringLiteral("VALUES(5,N'\u0161',N'm')"))) << Type << "\n" << Text.toStdString();
    }
}

TEST_F(DCSqlServerScriptRun, AFailingBatchGivesTheRunsErrorRowWithItsLine) {
    Compare(KSource, KTarget);
    const QString Text = ScriptText(Script());
    const QStringList Lines = Text.split(QStringLiteral("\r\n"));
    qsizetype Bad = -1;
    for (qsizetype I = 0; I < Lines.size() && Bad < 0; ++I)
        if (Lines[I].startsWith(QLatin1String("DELETE from [dbo].[t]"))) Bad = I;
    ASSERT_GE(Bad, 0) << Text.toStdString();
    // The batch runs up to the next GO: that line is the one the run names.
    qsizetype Go = Bad;
    while (Go < Lines.size() && Lines[Go] != u"GO")
        ++Go;
    // Walks back to the line after the previous GO. The scripted connection matches a whole batch,
    // so the record needs all of its lines, from Start up to but without the GO.
    qsizetype Start = Bad;
    while (Start > 0 && Lines[Start - 1] != u"GO")
        --Start;
    TScriptedSide Run(TDbScriptMode::Lenient);
    // Each line of a query is indented by two blanks in a fixture record, hence the join. Error
    // 547 is the server's code for a constraint conflict.
    Run.Add(QStringLiteral("query\n  %1\nerror Other state=23000 code=547 \"The DELETE statement conflicted "
                           "with the REFERENCE constraint\"\nend\n")
                .arg(Lines.mid(Start, Go - Start).join(QStringLiteral("\n  "))));
    QStringList Errors;
    Run.Conn->OnDataLoad = [&](void*, PRowData Row, int, TDataStatus&) {
        if (Row->ColData.size() == 2 && Row->ColData[1].Text == u"1") Errors << Row->ColData[0].Text;
    };
    Run.Conn->ProcessScriptFile(File);
    ASSERT_EQ(Errors.size(), 1) << Errors.join(u'\n').toStdString();
    EXPECT_TRUE(Errors[0].contains(QStringLiteral("(Line:%1)").arg(Go + 1))) << Errors[0].toStdString();
    EXPECT_TRUE(Errors[0].contains(QLatin1String("REFERENCE constraint"))) << Errors[0].toStdString();
}

// Under NOCOUNT the server counts no rows: each batch reports the numbers of its one-row statements that changed
// nothing, and a data script's run shows each as a warning with the statement's own line.
TEST_F(DCSqlServerScriptRun, ARowStatementThatChangesNoRowWarnsWithItsLine) {
    // A second row that exists in the target alone gives two deletes, so that a reported number
    // can be told from a mere count of one.
    auto Target = KTarget;
    Target.emplace_back(5, QStringLiteral("gone too"), QStringLiteral("n5"));
    Compare(KSource, Target);
    const QString Text = ScriptText(Script());
    const QStringList Lines = Text.split(QStringLiteral("\r\n"));
    // The line that starts with Start and its batch as the runner sends it.
    const auto BatchOf = [&](const QString& Start) {
        qsizetype At = 0;
        while (At < Lines.size() && !Lines[At].startsWith(Start))
            ++At;
        qsizetype From = At, To = At;
        while (From > 0 && Lines[From - 1] != u"GO")
            --From;
        while (To < Lines.size() && Lines[To] != u"GO")
            ++To;
        return std::pair{At, Lines.mid(From, To - From).join(QStringLiteral("\n  "))};
    };
    const auto [Delete, Deletes] = BatchOf(QStringLiteral("DELETE from [dbo].[t] WHERE [id]=5"));
    const auto [Update, Updates] = BatchOf(QStringLiteral("EXEC(N'UPDATE [dbo].[t] SET"));
    ASSERT_LT(Update, Lines.size()) << Text.toStdString();
    ASSERT_TRUE(Deletes.contains(QLatin1String("[id]=3"))) << "both deletes share a batch";

    // The same file and the same answers are used in both rounds, and the same batches must be
    // sent. The setting decides just whether the reported numbers are shown as warnings.
    for (const bool DataScript : {true, false}) {
        SCOPED_TRACE(DataScript ? "a data script" : "another script");
        TScriptedSide Run(TDbScriptMode::Lenient);
        Run.Settings.WarnUnchangedRows = DataScript;
        // The second delete and the update found no row.
        Run.Add(QStringLiteral("query\n  %1\ncolumns\n  n Int32\nrows\n  2\nend\n").arg(Deletes));
        // The number is the place of the statement among the one-row statements of its batch. The
        // update is the first in its batch, so 1; the 2 answered for the deletes means id 5, which
        // follows id 3.
        Run.Add(QStringLiteral("query\n  %1\ncolumns\n  n Int32\nrows\n  1\nend\n").arg(Updates));
        QStringList Warned, Errors;
        Run.Conn->OnDataLoad = [&](void*, PRowData Row, int, TDataStatus&) {
            if (Row->ColData.size() != 2) return;
            if (Row->ColData[1].Text == u"2") Warned << Row->ColData[0].Text;
            if (Row->ColData[1].Text == u"1") Errors << Row->ColData[0].Text;
        };
        Run.Conn->ProcessScriptFile(File);
        EXPECT_EQ(Errors, QStringList());
        ASSERT_TRUE(Run.Scripted);
        EXPECT_EQ(Run.Scripted->Asked(), Batches(Text));
        if (!DataScript) {
            EXPECT_EQ(Warned, QStringList());
            continue;
        }
        const auto Warning = [&](qsizetype At) {
            return QStringLiteral("No row was changed (Line:%1)\r\nIn: %2").arg(At + 1).arg(Lines[At]);
        };
        EXPECT_EQ(Warned, QStringList({Warning(Delete), Warning(Update)}));
    }
}

// A value's line break kept in its literal spreads the statement over lines: the warning names its first line and
// gives it whole.
TEST_F(DCSqlServerScriptRun, ARowStatementOverSeveralLinesWarnsWithItsFirstLine) {
    Compare({{1, QStringLiteral("a"), QStringLiteral("n1")}, {2, QStringLiteral("b"), QStringLiteral("x\r\ny")}},
            {{1, QStringLiteral("a"), QStringLiteral("n1")}, {2, QStringLiteral("b"), QStringLiteral("x")}});
    // With the option off, the line break stays in the literal as it is. Split at line ends, the
    // update then takes two lines: one ends in N'x and the next begins with y'.
    P->ReadOptions()->ReadDataScriptOptions()->SetKeep_CR_or_LF(false);
    const QString Text = ScriptText(Script());
    const QStringList Lines = Text.split(QStringLiteral("\r\n"));
    const qsizetype Update = Lines.indexOf(QStringLiteral("UPDATE [dbo].[t] SET [note]=N'x"));
    ASSERT_GT(Update, 0) << Text.toStdString();
    ASSERT_EQ(Lines[Update + 1], QStringLiteral("y' WHERE [id]=2"));
    qsizetype From = Update, To = Update;
    while (Lines[From - 1] != u"GO")
        --From;
    while (Lines[To] != u"GO")
        ++To;
    TScriptedSide Run(TDbScriptMode::Lenient);
    Run.Settings.WarnUnchangedRows = true;
    Run.Add(QStringLiteral("query\n  %1\ncolumns\n  n Int32\nrows\n  1\nend\n")
                .arg(Lines.mid(From, To - From).join(QStringLiteral("\n  "))));
    QStringList Warned;
    Run.Conn->OnDataLoad = [&](void*, PRowData Row, int, TDataStatus&) {
        if (Row->ColData.size() == 2 && Row->ColData[1].Text == u"2") Warned << Row->ColData[0].Text;
    };
    Run.Conn->ProcessScriptFile(File);
    // The first line of the statement gives the number, and its text follows over both lines. A
    // warning with just the first line would show a literal that is cut in the middle.
    EXPECT_EQ(Warned, QStringList(QStringLiteral("No row was changed (Line:%1)\r\nIn: %2\r\n%3")
                                      .arg(Update + 1)
                                      .arg(Lines[Update], Lines[Update + 1])));
}

// A batch's table variable lives only in that batch, and a batch cut in pieces would run the pieces after a failed
// one outside the block's transaction: the runner sends a batch of many deletes or inserts whole.
TEST_F(DCSqlServerScriptRun, ABatchOfManyRowsGoesToTheServerWhole) {
    auto Source = KSource, Target = KTarget;
    for (int Id = 100; Id < 700; ++Id)
        Target.emplace_back(Id, QStringLiteral("x"), QStringLiteral("y"));
    for (int Id = 1000; Id < 1600; ++Id)
        Source.emplace_back(Id, QStringLiteral("x"), QStringLiteral("y"));
    Compare(Source, Target);
    const QString Text = ScriptText(Script());
    // The loops add 600 rows to each side with ids that do not meet, 100 to 699 and 1000 to 1599.
    // With id 3 there are 601 deletes and with id 4 there are 601 inserts, so both counts must
    // exceed 600.
    ASSERT_GT(Text.count(QLatin1String("IF @@ROWCOUNT = 0 INSERT INTO @UnchangedRows VALUES(")), 600);
    ASSERT_GT(Text.count(QLatin1String("INSERT INTO [dbo].[t] ([id],[name],[note]) VALUES(")), 600);
    TScriptedSide Run(TDbScriptMode::Lenient);
    Run.Settings.WarnUnchangedRows = true;
    Run.Conn->ProcessScriptFile(File);
    ASSERT_TRUE(Run.Scripted);
    // Were a batch sent in parts, the list of what was asked would be longer than the list of
    // batches.
    EXPECT_EQ(Run.Scripted->Asked(), Batches(Text));
}

TEST_F(DCSqlServerScriptRun, ACompareReadWithoutLocksWarnsBeforeTheDeletes) {
    Compare(KSource, KTarget);
    auto* O = dynamic_cast<TSQLDataCompareOptions*>(P->ReadOptions()->ReadDataCompareOptions());
    ASSERT_TRUE(O);
    // Set after the compare, so it is the script step that reads it and writes the warning.
    O->SetReadWithNoLock(true);
    const QStringList L = ScriptText(Script()).split(QStringLiteral("\r\n"));
    qsizetype Warning = -1;
    for (qsizetype I = 0; I < L.size() && Warning < 0; ++I)
        if (L[I].startsWith(QLatin1String("PRINT N'Warning: dbo.t - the compare read without locks"))) Warning = I;
    // Not found is -1, which would pass the order check below, so it is ruled out first. A missing
    // DELETE also gives -1 and makes that check fail.
    EXPECT_GE(Warning, 0) << L.join(u'\n').toStdString();
    EXPECT_LT(Warning, L.indexOf(QStringLiteral("DELETE from [dbo].[t] WHERE [id]=3")));
    EXPECT_TRUE(P->Notes.join(u'\n').contains(QLatin1String("read without locks")));
}

// A stored result that fails its checks gives no script at all: one written from the rows that still read would
// change the target wrongly.
TEST_F(DCSqlServerScriptRun, ADamagedStoredResultGivesAnErrorAndNoScript) {
    struct TCase {
        const char* Name;
        bool IndexFile;
        const char* Phrase;
    };
    for (const TCase& C :
         {TCase{"RowBit", false, "does not match its check"}, TCase{"RecordBit", true, "does not match its check"}}) {
        SCOPED_TRACE(C.Name);
        // Compares anew in each round, so the damage of the first case is not carried into the
        // second.
        Compare(KSource, KTarget);
        const QString Rows = P->DataCompareResults()->Item<TDC_Result>(0)->Filename;
        const QString Damaged = C.IndexFile ? DCIndexFileName(Rows) : Rows;
        QFile F(Damaged);
        ASSERT_TRUE(F.open(QIODevice::ReadWrite));
        QByteArray Bytes = F.readAll();
        // The spare bytes of record 1 (the source half of the differing row; the last record is read at open), or a
        // byte inside the rows.
        const qsizetype At = C.IndexFile
                                 ? qsizetype(sizeof(DataCompare::TDataHeader) + sizeof(DataCompare::TIndexData) + 62)
                                 : Bytes.size() / 2;
        // Flipping one bit changes the byte whatever it held and leaves the file size as it was,
        // so the damage can be found by the check value and not by a length.
        Bytes[At] = char(Bytes[At] ^ 0x10);
        // readAll() left the position at the end of the file; without going back, the write would
        // append a second copy instead of replacing the bytes.
        ASSERT_TRUE(F.seek(0));
        ASSERT_EQ(F.write(Bytes), Bytes.size());
        F.close();
        // Taken after the compare and before the script, so an equal list afterwards shows that no
        // script, not even a part of one, was left in the folder.
        const QStringList Before = QDir(Dir.path()).entryList(QDir::Files);
        TDataScript Work(*P, Settings);
        EXPECT_FALSE(Work.Load());
        EXPECT_TRUE(Work.ScriptFilename.isEmpty());
        EXPECT_TRUE(Work.ErrorMsg.contains(QLatin1String("is damaged"))) << Work.ErrorMsg.toStdString();
        EXPECT_TRUE(Work.ErrorMsg.contains(QLatin1String("dbo.t"))) << Work.ErrorMsg.toStdString();
        EXPECT_TRUE(Work.ErrorMsg.contains(Damaged)) << Work.ErrorMsg.toStdString();
        EXPECT_TRUE(Work.ErrorMsg.contains(QLatin1String(C.Phrase))) << Work.ErrorMsg.toStdString();
        EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), Before);
    }
}

TEST_F(DCSqlServerScriptRun, KeysTriggersAndPlainIndexesOfTheTargetAreOffDuringTheData) {
    Compare(KSource, KTarget);
    std::unique_ptr<TSQLSvrBaseSchema> Schema = SqlModel::NewSchema(sv10, QStringLiteral("S"), QStringLiteral("D"));
    TSQLTable* T = SqlModel::AddTable(*Schema, QStringLiteral("dbo"), QStringLiteral("t"));
    TSQLTable* C = SqlModel::AddTable(*Schema, QStringLiteral("dbo"), QStringLiteral("c"));
    SqlModel::AddTable(*Schema, QStringLiteral("dbo"), QStringLiteral("p"));
    // Adds a foreign key of one column that refers to id of the table Ref. Table t gets a key of
    // its own to p, and c gets one that refers to t: both stand in the way of changing rows of t,
    // from opposite sides.
    const auto Key = [](TBaseTable* Of, const char* Name, const char* Col, const char* Ref) {
        auto* K = SqlModel::NewItem<TForeignKey>(Of->ForeignKeys());
        K->KeyName = QString::fromLatin1(Name);
        K->FKTable = Of;
        K->RefTableOwner = QStringLiteral("dbo");
        K->RefTableName = QString::fromLatin1(Ref);
        SqlModel::NewItem<TConstraintCol>(K->Columns())->ColName = QString::fromLatin1(Col);
        SqlModel::NewItem<TConstraintCol>(K->References())->ColName = QStringLiteral("id");
    };
    Key(T, "FK_t_p", "name", "p");
    Key(C, "FK_c_t", "tid", "t");
    for (const auto& [Name, On] : {std::pair{"trAudit", true}, std::pair{"trOff", false}}) {
        auto* Tr = new TSQL2005Trigger;
        T->Triggers()->Add(Tr);
        Tr->WriteOwner(QStringLiteral("dbo"));
        Tr->WriteName(QString::fromLatin1(Name));
        Tr->OwnerOwner = QStringLiteral("dbo");
        Tr->OwnerName = QStringLiteral("t");
        Tr->Enabled = On;
    }
    // A plain index goes off and on; the one that holds the compare key and a unique one stay.
    for (const auto& [Name, Col, Unique] : {std::tuple{"IX_t_name", "name", false}, std::tuple{"IX_t_id", "id", false},
                                            std::tuple{"UQ_t_note", "note", true}})
        SqlModel::AddIndex(T, QString::fromLatin1(Name), itIndex, {QString::fromLatin1(Col)})->IsUnique = Unique;
    P->SetTargetDataSchema(Schema.release());
    // The switches belong to the result of a table, so they can be set only once Compare() has
    // made it, and before Script() reads them.
    P->DataCompareResults()->Item<TDC_Result>(0)->Options = dcsoNoFK | dcsoNoTrigger | dcsoNoIndexCon;
    const QStringList L = ScriptText(Script()).split(QStringLiteral("\r\n"));
    const auto At = [&](const char* Line) { return L.indexOf(QString::fromLatin1(Line)); };
    // The first delete and the last .WRITE serve as the bounds of the data. The .WRITE lines come
    // from the 5000-character note of id 4, whose tail is added after its insert.
    const qsizetype First = At("DELETE from [dbo].[t] WHERE [id]=3");
    qsizetype Last = -1;
    for (qsizetype I = 0; I < L.size(); ++I)
        if (L[I].contains(QLatin1String(".WRITE("))) Last = I;
    ASSERT_GT(First, 0);
    ASSERT_GT(Last, First);
    // Off before the data, on after it: the target's own keys and the key of another table that references it.
    for (const char* Before :
         {"ALTER TABLE [dbo].[t] DROP CONSTRAINT [FK_t_p]", "ALTER TABLE [dbo].[c] DROP CONSTRAINT [FK_c_t]",
          "DISABLE TRIGGER [dbo].[trAudit] ON [dbo].[t]"}) {
        // A missing line has index -1 and would count as being before the data, so its presence is
        // checked as well as its place.
        EXPECT_GT(At(Before), 0) << Before;
        EXPECT_LT(At(Before), First) << Before;
    }
    // The lines are compared whole, down to the blank at the end of the CREATE INDEX. The key of t
    // returns WITH NOCHECK, which leaves existing rows unchecked, while the key of c is added
    // without it and so has the server check them.
    for (const char* After :
         {"ALTER TABLE [dbo].[t] WITH NOCHECK ADD CONSTRAINT [FK_t_p] FOREIGN KEY ([name]) REFERENCES [dbo].[p] ([id])",
          "ALTER TABLE [dbo].[c] ADD CONSTRAINT [FK_c_t] FOREIGN KEY ([tid]) REFERENCES [dbo].[t] ([id])",
          "ENABLE TRIGGER [dbo].[trAudit] ON [dbo].[t]",
          "CREATE NONCLUSTERED INDEX [IX_t_name] ON [dbo].[t] ([name]) "})
        EXPECT_GT(At(After), Last) << After;
    EXPECT_FALSE(L.join(u'\n').contains(QLatin1String("IX_t_id")));
    EXPECT_FALSE(L.join(u'\n').contains(QLatin1String("UQ_t_note")));
    // A trigger that was off stays as it was.
    EXPECT_FALSE(L.join(u'\n').contains(QLatin1String("trOff")));
    // The steps' transaction frame turned XACT_ABORT off; it is on again before the first block.
    EXPECT_GT(L.lastIndexOf(QStringLiteral("SET XACT_ABORT ON"), First),
              L.lastIndexOf(QStringLiteral("SET XACT_ABORT OFF"), First));
}

} // namespace
