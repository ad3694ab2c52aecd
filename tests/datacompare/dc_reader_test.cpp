/*
 * Tests the data readers for SQL Server, MySQL and Oracle at three levels. The first tests compare
 * the SELECT texts a reader builds from a table map, with no connection at all. Others run a
 * reader against recorded answers and look at the cells it fills. The last kind runs a whole
 * compare on scripted servers and checks states, alerts and notes. A reader sends a probe
 * statement, a row count query and then the ordered read, so a script needs an answer for each of
 * them, in the very text the reader builds.
 */
#include "datacompare/mysql_data_reader.h"
#include "datacompare/oracle_data_reader.h"
#include "datacompare/sqlsvr_data_reader.h"

#include "core/model/alert_list.h"
#include "core/model/base_list.h"
#include "core/model/data_compare_result.h"
#include "core/options/data_compare_options.h"
#include "core/options/options.h"
#include "core/project/dc_table.h"
#include "core/settings/system_settings.h"
#include "datacompare/cell_value_text.h"
#include "datacompare/dc_engine.h"
#include "tests/datacompare/dc_scripted_readers.h"
#include "tests/oracle/oracle_scene.h"
#include "tests/sqlserver/connect/sql_connect_support.h"
#include "tests/support/oci_double_scope.h"
#include "tests/support/qstring_printer.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One mapped column, with the same name and types on both sides. Key is its place in the compare
// key, -1 for none. Plain marks a column that is read twice, converted and as it is.
struct TColSpec {
    const char* Name;
    int Key = -1;
    const char* BaseType = "";
    const char* Type = "";
    bool Plain = false;
};

// Adds the columns to the map in the given order, which is also the order of the select list. A
// test that needs different types on the two sides changes the target's afterwards.
void AddColumns(TDCTable& T, std::initializer_list<TColSpec> Cols) {
    for (const TColSpec& C : Cols) {
        TDCColumn* M = T.MappedCols()->Add();
        M->SrcCol = M->TgtCol = QString::fromUtf8(C.Name);
        M->SrcBaseType = M->TgtBaseType = QString::fromUtf8(C.BaseType);
        M->WriteSrcType(QString::fromUtf8(C.Type));
        M->WriteTgtType(QString::fromUtf8(C.Type));
        M->Selected = true;
        M->IndexPos = C.Key;
        // The flag is set for both sides; in the select it adds the plain column after the
        // converted one, as calc shows below.
        M->SrcOC = M->TgtOC = C.Plain;
    }
}

// A reader whose probe columns are given, so that the key items know which keys are text.
template <class R> class TProbeReader : public R {
public:
    // Gives the reader its table directly, since BuildSelect takes it from FTableItem, and so
    // needs no connection. The this-> is required because the base class depends on the template
    // parameter.
    QString Select(TDCTable& T, bool TopOne) {
        this->FTableItem = &T;
        return this->BuildSelect(TopOne);
    }
};

class DCReaderSelect : public testing::Test {
protected:
    // The bracket in the table name shows how each server quotes it, and the blanks around the
    // filter show that it is trimmed before it goes into the WHERE.
    void SetUp() override {
        Options.WriteOptionsType(otSSDataComp);
        Options.ReadDataCompareOptions()->SetIgnoreKeyCase(false);
        T.SrcOwner = QStringLiteral("dbo");
        T.SrcTable = QStringLiteral("or]ders");
        T.SrcFilter = QStringLiteral(" qty > 0 ");
    }
    TOptions Options;
    TDCTable T;
};

TEST_F(DCReaderSelect, SqlServerTextsCastNumbersAndBracketNames) {
    // The columns cover a number and a type that need a cast, a name with a closing bracket, a key
    // of two columns and a column read twice.
    AddColumns(T, {{"id", 0, "int", "int"},
                   {"amount", -1, "decimal", "decimal(30,10)"},
                   {"place", -1, "", "geography"},
                   {"na]me", 1, "nvarchar", "nvarchar(20)"},
                   {"calc", -1, "int", "int", true}});
    TProbeReader<TSQLSvrDataReader> R;
    R.LoadOptions = &Options;
    // Only the closing bracket is doubled inside a bracketed name: or]ders becomes [or]]ders]. The
    // alias with __DNum__ marks a column that is read as text. The probe takes one row and needs
    // no ORDER BY.
    EXPECT_EQ(R.Select(T, true),
              QStringLiteral("SELECT TOP 1 [id],CAST([amount] AS varchar(40)) as [__DNum__amount],CAST([place] AS "
                             "varchar(120)) as [__DNum__place],[na]]me],[calc] as [_ZelvoC_calc], [calc] FROM "
                             "[dbo].[or]]ders] WHERE qty > 0"));
    // Without the probe's columns the key items stay plain; the converted columns keep their casts.
    EXPECT_EQ(T.MappedCols()->GetItem(1)->SrcCvt, QStringLiteral("CAST([amount] AS varchar(40)) as [__DNum__amount]"));
    // The real read is ordered by the key columns in key order, with their plain names.
    EXPECT_TRUE(R.Select(T, false).endsWith(QStringLiteral(" WHERE qty > 0 ORDER BY [id],[na]]me]")));
    // Read committed by default; without locks only when the user asks for it.
    auto* Sql = dynamic_cast<TSQLDataCompareOptions*>(Options.ReadDataCompareOptions());
    // The lock setting belongs to the SQL Server options class, which is what the options type
    // chosen in SetUp has to yield.
    ASSERT_TRUE(Sql);
    Sql->SetReadWithNoLock(true);
    EXPECT_TRUE(R.Select(T, true).endsWith(QStringLiteral("[dbo].[or]]ders] WITH (NOLOCK) WHERE qty > 0")));
}

TEST_F(DCReaderSelect, MySQLTextsBackQuoteNamesAndLimitTheProbe) {
    // Here the back quote is the character to double, while the bracket in the table name stays as
    // it is.
    AddColumns(T, {{"i`d", 0}, {"v"}});
    TProbeReader<TMySQLDataReader> R;
    R.LoadOptions = &Options;
    // The comparison is exact, so the double blank before WHERE and the blank after LIMIT 1 are
    // part of the expected text.
    EXPECT_EQ(R.Select(T, true), QStringLiteral("SELECT `i``d`,`v` FROM `dbo`.`or]ders`  WHERE qty > 0 LIMIT 1 "));
    EXPECT_EQ(R.Select(T, false),
              QStringLiteral("SELECT `i``d`,`v` FROM `dbo`.`or]ders`  WHERE qty > 0 ORDER BY `i``d`"));
}

// A FLOAT is read with all its digits; a DATE against a date and time of the other side is read as one.
TEST_F(DCReaderSelect, FloatsReadWholeAndDatesAsTheOtherSidesDateTimes) {
    // Both sides start with the same types; the lines below change the target of d alone.
    AddColumns(T, {{"id", 0, "int", "int"}, {"f", -1, "float", "float"}, {"d", -1, "date", "date"}});
    TDCColumn* D = T.MappedCols()->GetItem(2);
    D->TgtBaseType = QStringLiteral("datetime");
    D->WriteTgtType(QStringLiteral("datetime(6)"));
    TProbeReader<TMySQLDataReader> My;
    My.LoadOptions = &Options;
    // MySQL shows a FLOAT rounded to about six digits. Adding 0E0 makes the expression a DOUBLE,
    // which is shown in full. The 6 in DATETIME(6) comes from the target's type.
    EXPECT_EQ(My.Select(T, true), QStringLiteral("SELECT `id`,`f` + 0E0 as `f`,CAST(`d` AS DATETIME(6)) as "
                                                 "`d` FROM `dbo`.`or]ders`  WHERE qty > 0 LIMIT 1 "));
    // The date and time side reads as it is.
    My.IsTgt = true;
    // The target reader takes its table from the target names, which SetUp leaves empty.
    T.TgtOwner = T.SrcOwner;
    T.TgtTable = T.SrcTable;
    EXPECT_TRUE(My.Select(T, true).startsWith(QStringLiteral("SELECT `id`,`f` + 0E0 as `f`,`d` FROM")));
    // SQL Server: a date against a datetime2 as its text in the other side's precision.
    D->SrcBaseType = QStringLiteral("date");
    // The same column now meets a SQL Server type with three decimals, and the inner cast has to
    // take over that precision.
    D->TgtBaseType = QStringLiteral("datetime2");
    D->WriteTgtType(QStringLiteral("datetime2(3)"));
    // f becomes an int so that the expected start of the select contains no conversion but the one
    // for d.
    T.MappedCols()->GetItem(1)->SrcBaseType = QStringLiteral("int");
    TProbeReader<TSQLSvrDataReader> Sql;
    Sql.LoadOptions = &Options;
    EXPECT_TRUE(Sql.Select(T, true).startsWith(
        QStringLiteral("SELECT TOP 1 [id],[f],CAST(CAST([d] AS datetime2(3)) AS varchar(40)) as [__DNum__d] FROM")))
        << Sql.Select(T, true).toStdString();
}

// A source date or date and time against a target of another such kind reads as the target would store it; the
// target reads as it is. Time zones are no plain dates.
TEST_F(DCReaderSelect, DateTimesOfAnotherKindReadAsTheTargetStoresThem) {
    // Chooses the reader class for a case.
    enum TServer { Sql, Ora, My };
    // The types of d on both sides and the select item expected from the source reader and from
    // the target reader.
    struct TCase {
        TServer Server;
        const char *SrcBase, *SrcType, *TgtBase, *TgtType;
        const char *Source, *Target;
    };
    // A datetime2 without a precision counts as 7 decimals, the server's default, as the second
    // case shows. Equal types need no cast, and a source with a time zone is left alone.
    const TCase Cases[] = {
        {Sql, "datetime", "datetime", "datetime2", "datetime2(3)",
         "CAST(CAST([d] AS datetime2(3)) AS varchar(40)) as [__DNum__d]", "CAST([d] as varchar(40)) as [__DNum__d]"},
        {Sql, "date", "date", "datetime2", "datetime2", "CAST(CAST([d] AS datetime2(7)) AS varchar(40)) as [__DNum__d]",
         "CAST([d] as varchar(40)) as [__DNum__d]"},
        {Sql, "datetime2", "datetime2", "datetime", "datetime", "CAST([d] AS datetime) as [__DNum__d]", "[d]"},
        {Sql, "datetime2", "datetime2(7)", "smalldatetime", "smalldatetime",
         "CAST([d] AS smalldatetime) as [__DNum__d]", "[d]"},
        {Sql, "smalldatetime", "smalldatetime", "datetime", "datetime", "CAST([d] AS datetime) as [__DNum__d]", "[d]"},
        {Sql, "datetime2", "datetime2", "date", "date", "CAST([d] AS date) as [__DNum__d]", "[d]"},
        {Sql, "datetime", "datetime", "datetime", "datetime", "[d]", "[d]"},
        {Ora, "DATE", "DATE", "TIMESTAMP", "TIMESTAMP(6)", "CAST(\"d\" AS TIMESTAMP(6)) AS \"__DNum__d\"", "\"d\""},
        {Ora, "TIMESTAMP", "TIMESTAMP(3)", "DATE", "DATE", "CAST(\"d\" AS DATE) AS \"__DNum__d\"", "\"d\""},
        {Ora, "TIMESTAMP", "TIMESTAMP(6) WITH TIME ZONE", "DATE", "DATE", "\"d\"", "\"d\""},
        {My, "date", "date", "datetime", "datetime(3)", "CAST(`d` AS DATETIME(3)) as `d`", "`d`"},
        {My, "datetime", "datetime(6)", "date", "date", "CAST(`d` AS DATE) as `d`", "`d`"},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(std::string(C.SrcType) + " -> " + C.TgtType);
        TDCTable Table;
        Table.SrcOwner = Table.TgtOwner = QStringLiteral("o");
        Table.SrcTable = Table.TgtTable = QStringLiteral("t");
        AddColumns(Table, {{"d", -1}});
        TDCColumn* D = Table.MappedCols()->GetItem(0);
        D->SrcBaseType = QString::fromLatin1(C.SrcBase);
        D->WriteSrcType(QString::fromLatin1(C.SrcType));
        D->TgtBaseType = QString::fromLatin1(C.TgtBase);
        D->WriteTgtType(QString::fromLatin1(C.TgtType));
        // Each case is read from both sides with the same map, so only IsTgt decides which item
        // comes out.
        for (const bool Tgt : {false, true}) {
            const QString Item = QString::fromLatin1(Tgt ? C.Target : C.Source);
            // A generic lambda, because the three probe readers are separate template classes and
            // each defines its own Select.
            const auto Select = [&](auto& R) {
                R.LoadOptions = &Options;
                R.IsTgt = Tgt;
                return R.Select(Table, true);
            };
            if (C.Server == Ora) {
                TProbeReader<TOracleDataReader> R;
                // Oracle limits the probe in the WHERE clause, SQL Server in front of the list and
                // MySQL at the end of the statement.
                EXPECT_EQ(Select(R), QStringLiteral("SELECT %1 FROM \"o\".\"t\"  WHERE rownum = 1").arg(Item));
            } else if (C.Server == Sql) {
                TProbeReader<TSQLSvrDataReader> R;
                EXPECT_EQ(Select(R), QStringLiteral("SELECT TOP 1 %1 FROM [o].[t]").arg(Item));
            } else {
                TProbeReader<TMySQLDataReader> R;
                EXPECT_EQ(Select(R), QStringLiteral("SELECT %1 FROM `o`.`t`  LIMIT 1 ").arg(Item));
            }
        }
    }
}

TEST_F(DCReaderSelect, OracleTextsCutNumberAliasesAndQuoteNames) {
    // 25 characters: the alias keeps "__DNum__" and the first 22.
    AddColumns(T, {{"ABCDEFGHIJKLMNOPQRSTUVWXY", 0, "NUMBER", "NUMBER(10)"}, {"sa\"y"}});
    TProbeReader<TOracleDataReader> R;
    R.LoadOptions = &Options;
    // The prefix of 8 characters and 22 from the name give 30, the longest identifier of older
    // Oracle versions. A quoted Oracle name cannot contain a double quote, so the one in sa"y is
    // dropped.
    EXPECT_EQ(R.Select(T, true), QStringLiteral("SELECT TO_CHAR(\"ABCDEFGHIJKLMNOPQRSTUVWXY\") AS "
                                                "\"__DNum__ABCDEFGHIJKLMNOPQRSTUV\",\"say\" FROM \"dbo\".\"or]ders\"  "
                                                "WHERE rownum = 1 AND qty > 0"));
    // The order is by the column itself and not by its TO_CHAR text, which would put 10 before 9.
    EXPECT_TRUE(R.Select(T, false).endsWith(
        QStringLiteral("\"or]ders\" WHERE qty > 0 ORDER BY \"ABCDEFGHIJKLMNOPQRSTUVWXY\"")));
}

TEST_F(DCReaderSelect, FoldedKeysReplaceOnlyAToZ) {
    // The calls are nested: the innermost replaces A and the outermost Z. A LOWER on the server
    // would also change letters beyond these 26.
    const QString F = TBaseDataReader::FoldAZ(QStringLiteral("k"));
    EXPECT_TRUE(F.startsWith(QStringLiteral("REPLACE(REPLACE(")));
    EXPECT_TRUE(F.endsWith(QStringLiteral(",'Y','y'),'Z','z')")));
    // One REPLACE for each letter.
    EXPECT_EQ(F.count(QStringLiteral("REPLACE(")), 26);
}

TEST(DCSqlServerReader, RecordedRowsBecomeCellsAndAMissingColumnIsLeftOut) {
    TScriptedSqlServer S;
    ASSERT_TRUE(S.Conn->OpenConnection(&S.Settings));
    // The recorded answers lie in the test data folder named by the environment variable.
    S.Scripted->LoadFixture(qEnvironmentVariable("ZELVO_TEST_DATA") +
                            QStringLiteral("/sqlserver/dc_reader_rows.fixture"));
    TOptions Options;
    Options.WriteOptionsType(otSSDataComp);
    TDCTable T;
    T.SrcOwner = T.TgtOwner = QStringLiteral("dbo");
    T.SrcTable = T.TgtTable = QStringLiteral("t");
    // The recorded result has no column gone, although it is mapped.
    AddColumns(T, {{"id", 0, "int", "int"}, {"amount", -1, "decimal", "decimal(9,4)"}, {"name"}, {"gone"}});
    TSQLSvrDataReader R;
    TAlertList Alerts;
    TDC_Result Result;
    TZelvoDataList Cells;
    R.PhysConnect = S.Conn.get();
    R.Connection = &S.Settings;
    // Decides the side named in the messages, hence Target in the note below.
    R.IsTgt = true;
    R.LoadOptions = &Options;
    R.DataAlerts = &Alerts;
    R.CurrentResult = &Result;
    R.RecData = &Cells;
    ASSERT_TRUE(R.ValidateConnection());
    ASSERT_TRUE(R.Prepare(&T)) << (Alerts.Count() ? Alerts.AlertItem(0)->Msg.toStdString() : std::string());
    // A column missing on the server does not stop Prepare. It is noted in the result and marked
    // as lost in the map.
    EXPECT_EQ(Result.ConvertError, QStringList{QStringLiteral("Target Column gone not found")});
    EXPECT_TRUE(T.MappedCols()->GetItem(3)->Lost);
    EXPECT_TRUE(R.TotalRowsAvail);
    EXPECT_EQ(R.CurTotalRows, 2);
    // Four columns are mapped and one is lost, so three cells are left, and from here on the index
    // of a cell counts only the columns found.
    ASSERT_EQ(Cells.size(), 3u);
    EXPECT_EQ(Cells[1]->ValType, 2);
    EXPECT_EQ(Cells[1]->NumForm[0], 1);
    // Eight bytes for each of the three cells, then the data: 4 for the int, 7 for the text
    // 12.5000 with one byte a character, and 4 for Ab as UTF-16.
    EXPECT_EQ(R.FillRecData(), 3 * 8 + 4 + 7 + 4);
    QString E;
    EXPECT_EQ(CellValueText(*Cells[0], true, false, 0, E), QStringLiteral("1"));
    EXPECT_EQ(CellValueText(*Cells[1], true, false, 0, E), QStringLiteral("12.5000"));
    EXPECT_EQ(Cells[2]->ValType, 3);
    EXPECT_EQ(CellValueText(*Cells[2], true, false, 0, E), QStringLiteral("Ab"));
    // Next only moves on; the cells change with the FillRecData after it.
    R.Next();
    R.FillRecData();
    EXPECT_TRUE(ZelvoCellIsNull(*Cells[1]));
    // An empty text has size 0 and yet is not NULL, so the size alone cannot tell the two apart.
    EXPECT_FALSE(ZelvoCellIsNull(*Cells[2]));
    EXPECT_EQ(int(Cells[2]->ActualSz), 0);
    R.Next();
    EXPECT_TRUE(R.Eof());
    // A second pass reports the column no more.
    Result.ConvertError.clear();
    // The open read is closed before the table is prepared again. The lost mark stays in T, so the
    // second pass already knows about the column.
    R.Close();
    ASSERT_TRUE(R.Prepare(&T));
    EXPECT_TRUE(Result.ConvertError.isEmpty());
}

} // namespace

namespace {

// A SQL Server side answering the statements of one table's pass; Rows are the fixture's row lines, After what
// follows them (an error line, or nothing).
void ScriptTable(TScriptedSqlServer& S, const QStringList& Rows, const QString& After = QString()) {
    // The version answer comes first, followed by the three statements of a table's pass.
    S.Version(QStringLiteral("15.0.2000.5"));
    const QString Cols = QStringLiteral("columns\n  id Int32 type=int\n  v Int32 type=int\n");
    // The probe needs the columns and no rows.
    S.Scripted->AddFixture(QStringLiteral("query\n  SELECT TOP 1 [id],[v] FROM [dbo].[t]\n") + Cols +
                           QStringLiteral("rows\nend\n"));
    // The count of 2 is fixed and does not depend on the rows given.
    S.Scripted->AddFixture(QStringLiteral("query\n  select rows from sysindexes where id=OBJECT_ID(?) and indid < 2\n"
                                          "params \"[dbo].[t]\"\ncolumns\n  rows Int64\nrows\n  2\nend\n"));
    QString Real =
        QStringLiteral("query\n  SELECT [id],[v] FROM [dbo].[t] ORDER BY [id]\n") + Cols + QStringLiteral("rows\n");
    // One fixture line for each row, indented under the rows heading.
    for (const QString& R : Rows)
        Real += QStringLiteral("  ") + R + u'\n';
    // After stands between the last row and the end mark, so an error given there strikes once the
    // rows before it have been delivered.
    S.Scripted->AddFixture(Real + After + QStringLiteral("end\n"));
}

// A compare of Tables between two scripted SQL Server sides, or the readers set on E; Run gives the run's alerts,
// one a line.
struct TScriptedCompare {
    // The temporary folder is declared first and the engine last. Destruction runs backwards, so
    // the engine goes while its options, tables and result files still exist.
    QTemporaryDir Dir;
    TSystemSettings Settings;
    TOptions Options;
    TDC_Tables Tables;
    TBaseDCEngine E;
    // Adds a selected table with the same names on both sides; its columns are left to the caller.
    TDCTable* AddTable(const char* Name, const char* Owner = "dbo") {
        TDCTable* T = Tables.Add();
        T->SrcOwner = T->TgtOwner = QString::fromLatin1(Owner);
        T->SrcTable = T->TgtTable = QString::fromLatin1(Name);
        T->WriteSelected(true);
        return T;
    }
    // For two scripted SQL Server sides: sets readers for them on the engine and goes on with the
    // other overload.
    QString Run(TScriptedSqlServer& Src, TScriptedSqlServer& Tgt) {
        UseScriptedSqlServerReaders(E, Src, Tgt);
        return Run(otSSDataComp);
    }
    // Expects the readers to be set on the engine already and gives it the rest before the start.
    // The run must end as done even when a table fails, so a test finds failures in the table's
    // state and in the returned alerts.
    QString Run(TOptionsType Type) {
        Settings.WriteTempfolder(Dir.path());
        Options.WriteOptionsType(Type);
        E.SetLoadOptions(&Options);
        E.SetSysSettings(&Settings);
        E.Tables = &Tables;
        EXPECT_EQ(E.Compare(), dsDone);
        QString Alerts;
        for (int I = 0; I < E.Alerts().Count(); ++I)
            Alerts += E.Alerts().AlertItem(I)->Msg + u'\n';
        return Alerts;
    }
};

// The rows of both sides, what follows the target's rows, and a part of the alert expected. Name
// becomes part of the test's name and may hold only letters, digits and underscores.
struct TFailCase {
    const char* Name;
    QStringList SrcRows, TgtRows;
    QString TgtAfter;
    const char* Alert;
};

class DCSqlServerCompare : public testing::TestWithParam<TFailCase> {};

TEST_P(DCSqlServerCompare, AValueOrRowThatCannotBeReadFailsTheTable) {
    const TFailCase& C = GetParam();
    TScriptedSqlServer Src, Tgt;
    ASSERT_TRUE(Src.Conn->OpenConnection(&Src.Settings));
    ASSERT_TRUE(Tgt.Conn->OpenConnection(&Tgt.Settings));
    // Only the target can get an error after its rows; a bad value is written into the rows
    // themselves.
    ScriptTable(Src, C.SrcRows);
    ScriptTable(Tgt, C.TgtRows, C.TgtAfter);
    TScriptedCompare Run;
    TDCTable* T = Run.AddTable("t");
    AddColumns(*T, {{"id", 0, "int", "int"}, {"v", -1, "int", "int"}});
    const QString Alerts = Run.Run(Src, Tgt);
    TBaseDCEngine& E = Run.E;
    // The table must fail as a whole. A result from the rows read so far must not pass for a
    // complete one.
    EXPECT_EQ(T->CompareState, TCompareState::csError) << Alerts.toStdString();
    EXPECT_FALSE(E.DataResults()->Item<TDC_Result>(0)->Completed);
    EXPECT_TRUE(Alerts.contains(QLatin1String(C.Alert))) << Alerts.toStdString();
}

// A source date before 1753 against a datetime target fails its table naming the column and the first such row's
// key, and says what to do; the other table still compares.
TEST(DCSqlServerOutOfRange, ADateTheTargetCannotHoldNamesItsColumnAndRow) {
    TScriptedSqlServer Src, Tgt;
    ASSERT_TRUE(Src.Conn->OpenConnection(&Src.Settings));
    ASSERT_TRUE(Tgt.Conn->OpenConnection(&Tgt.Settings));
    // Scripts a statement that works: first the probe with columns and no rows, then the ordered
    // read with Rows.
    const auto Plain = [](TScriptedSqlServer& S, const char* Select, const char* Cols, const char* Rows) {
        const QString Columns = QString::fromLatin1(Cols);
        S.Scripted->AddFixture(
            QStringLiteral("query\n  SELECT TOP 1 %1\n%2rows\nend\n").arg(QString::fromLatin1(Select), Columns));
        S.Scripted->AddFixture(QStringLiteral("query\n  SELECT %1 ORDER BY [id]\n%2rows\n%3end\n")
                                   .arg(QString::fromLatin1(Select), Columns, QString::fromLatin1(Rows)));
    };
    // The row count and the whole of table u are the same on both sides, so u must come out equal.
    for (TScriptedSqlServer* S : {&Src, &Tgt}) {
        S->Version(QStringLiteral("15.0.2000.5"));
        for (const char* Table : {"[dbo].[t]", "[dbo].[u]"})
            S->Scripted->AddFixture(
                QStringLiteral("query\n  select rows from sysindexes where id=OBJECT_ID(?) and indid < 2\nparams "
                               "\"%1\"\ncolumns\n  rows Int64\nrows\n  3\nend\n")
                    .arg(QString::fromLatin1(Table)));
        Plain(*S, "[id],[v] FROM [dbo].[u]", "columns\n  id Int32 type=int\n  v Int32 type=int\n", "  1 10\n");
    }
    // The target column is a datetime, so the source reader casts its date to one, and this cast
    // is where the server fails.
    const QString Cast = QStringLiteral("[id],CAST([d] AS datetime) as [__DNum__d] FROM [dbo].[t]");
    // The probe succeeds, so the failure comes only with the real read.
    Src.Scripted->AddFixture(QStringLiteral("query\n  SELECT TOP 1 %1\ncolumns\n  id Int32 type=int\n  __DNum__d "
                                            "DateTime type=datetime\nrows\nend\n")
                                 .arg(Cast));
    // The server's own error for a conversion out of range, given in place of the rows.
    Src.Scripted->AddFixture(QStringLiteral("query\n  SELECT %1 ORDER BY [id]\nerror Other state=22008 code=242 "
                                            "\"The conversion of a date data type to a datetime data type resulted "
                                            "in an out-of-range value.\"\nend\n")
                                 .arg(Cast));
    // The follow-up query that finds the row to blame. TRY_CAST gives NULL where the conversion
    // fails, and IS NOT NULL rules out the dates that are NULL anyway. The first hit in key order
    // is id 3, the number the alert must show.
    Src.Scripted->AddFixture(QStringLiteral("query\n  SELECT TOP 1 [id] FROM [dbo].[t] WHERE [d] IS NOT NULL AND "
                                            "TRY_CAST([d] AS datetime) IS NULL ORDER BY [id]\ncolumns\n  id Int32 "
                                            "type=int\nrows\n  3\nend\n"));
    // The target already has the wanted type, so d is read without a cast.
    Plain(Tgt, "[id],[d] FROM [dbo].[t]", "columns\n  id Int32 type=int\n  d DateTime type=datetime\n", "");
    TScriptedCompare Run;
    AddColumns(*Run.AddTable("t"), {{"id", 0, "int", "int"}, {"d", -1, "date", "date"}});
    TDCColumn* D = Run.Tables.GetItem(0)->MappedCols()->GetItem(1);
    // Only the target's type changes; the source stays a date, and this difference brings in the
    // cast.
    D->TgtBaseType = QStringLiteral("datetime");
    D->WriteTgtType(QStringLiteral("datetime"));
    AddColumns(*Run.AddTable("u"), {{"id", 0, "int", "int"}, {"v", -1, "int", "int"}});
    const QString Alerts = Run.Run(Src, Tgt);
    TBaseDCEngine& E = Run.E;
    EXPECT_EQ(Run.Tables.GetItem(0)->CompareState, TCompareState::csError) << Alerts.toStdString();
    EXPECT_TRUE(Alerts.contains(QLatin1String("The value of column d in the row of t (key id = 3) is out of the "
                                              "range of the target's datetime: exclude the column from the compare "
                                              "or map it to a column that holds the value.")))
        << Alerts.toStdString();
    // The server's text is reported as well, besides the explanation.
    EXPECT_TRUE(Alerts.contains(QLatin1String("resulted in an out-of-range value."))) << Alerts.toStdString();
    ASSERT_EQ(E.DataResults()->Count(), 2);
    EXPECT_FALSE(E.DataResults()->Item<TDC_Result>(0)->Completed);
    const auto* U = E.DataResults()->Item<TDC_Result>(1);
    EXPECT_TRUE(U->Completed) << Alerts.toStdString();
    // The single row 1 10 of u, found on both sides after t has failed.
    EXPECT_EQ(U->Identical, 1);
}

// In the first case the source sends abc for an int column, in its second row. In the second the
// target delivers one row and then loses its connection. The lambda at the end names the tests
// after the cases instead of numbering them.
INSTANTIATE_TEST_SUITE_P(Cases, DCSqlServerCompare,
                         testing::Values(TFailCase{"UndeliverableValue",
                                                   {"1 10", "2 \"abc\""},
                                                   {"1 10", "2 20"},
                                                   QString(),
                                                   "Source table t, row 2: the value of column v cannot be read"},
                                         TFailCase{
                                             "FailedNext",
                                             {"1 10", "2 20"},
                                             {"1 10"},
                                             QStringLiteral("error Lost state=08S01 code=10054 \"Connection reset\"\n"),
                                             "Read failure at record 0 for Target t"}),
                         [](const testing::TestParamInfo<TFailCase>& I) { return std::string(I.param.Name); });

} // namespace

namespace {

TEST(DCOracleReader, RecordedRowsBecomeUtf16CellsAndNumberKeysOrderByValue) {
    TOracleScene S;
    S.Scripted->LoadFixture(OracleDataPath(QStringLiteral("12/version.fixture")));
    // Scripts a statement that returns no rows.
    auto Command = [&](const QString& Sql) {
        S.Scripted->AddFixture(QStringLiteral("query\n  ") + Sql + QStringLiteral("\naffected 0\nend\n"));
    };
    // Sorting and comparison are set to binary for the session, so that the server's key order
    // does not depend on language settings.
    Command(QStringLiteral("ALTER SESSION SET NLS_SORT = BINARY"));
    Command(QStringLiteral("ALTER SESSION SET NLS_COMP = BINARY"));
    const QStringList Cols = {"__DNum__ID WideString", "NAME WideString", "D DateTime"};
    // The probe. ID is a NUMBER and is read as text through TO_CHAR, under the marked alias.
    S.Answer({"SELECT TO_CHAR(\"ID\") AS \"__DNum__ID\",\"NAME\",\"D\" FROM \"SCOTT\".\"T\"  WHERE rownum = 1"}, Cols,
             {"\"9\" \"x\" \"2024-01-02 03:04:05\""});
    S.Scripted->AddFixture(
        QStringLiteral("query\n  SELECT NUM_ROWS FROM sys.all_tables WHERE OWNER = ? AND TABLE_NAME = ?\n"
                       "params \"SCOTT\" \"T\"\ncolumns\n  NUM_ROWS FmtBcd\nrows\n  2\nend\n"));
    // Sorted by the number, 9 comes before 10, though as texts they would stand the other way
    // round.
    S.Answer({"SELECT TO_CHAR(\"ID\") AS \"__DNum__ID\",\"NAME\",\"D\" FROM \"SCOTT\".\"T\"  ORDER BY \"ID\""}, Cols,
             {"\"9\" \"x\" \"2024-01-02 03:04:05\"", "\"10\" \"Ab\" NULL"});
    TOptions Options;
    Options.WriteOptionsType(otOraDataComp);
    TDCTable T;
    T.SrcOwner = QStringLiteral("SCOTT");
    T.SrcTable = QStringLiteral("T");
    AddColumns(T, {{"ID", 0, "NUMBER", "NUMBER(10)"}, {"NAME"}, {"D"}});
    TOracleDataReader R;
    TAlertList Alerts;
    TDC_Result Result;
    TZelvoDataList Cells;
    R.PhysConnect = S.Conn.get();
    R.Connection = &S.Settings;
    R.LoadOptions = &Options;
    R.DataAlerts = &Alerts;
    R.CurrentResult = &Result;
    R.RecData = &Cells;
    ASSERT_TRUE(R.ValidateConnection()) << (Alerts.Count() ? Alerts.AlertItem(0)->Msg.toStdString() : std::string());
    ASSERT_TRUE(R.Prepare(&T)) << (Alerts.Count() ? Alerts.AlertItem(0)->Msg.toStdString() : std::string());
    // The total comes from NUM_ROWS in the catalog and not from counting the rows read.
    EXPECT_EQ(R.CurTotalRows, 2);
    ASSERT_EQ(Cells.size(), 3u);
    EXPECT_EQ(Cells[0]->ValType, 2);
    EXPECT_EQ(Cells[0]->NumForm[0], 1);
    R.FillRecData();
    QString E;
    EXPECT_EQ(CellValueText(*Cells[0], true, false, DCServerModeOracle, E), QStringLiteral("9"));
    EXPECT_EQ(CellValueText(*Cells[1], true, false, DCServerModeOracle, E), QStringLiteral("x"));
    EXPECT_EQ(CellValueText(*Cells[2], true, false, DCServerModeOracle, E), QStringLiteral("2024-01-02 03:04:05"));
    // The engine orders the number texts of the Oracle side by value: 9 before 10.
    TBaseDCEngine Engine;
    // Copies a cell together with its bytes, because the reader's cells change with the next row.
    // The copy points into Bytes, which the caller must keep, unchanged, for as long as the copy
    // is used.
    auto Keep = [](const TZelvoData& C, QByteArray& Bytes) {
        TZelvoData Copy = C;
        Bytes = QByteArray(C.Value, C.ActualSz);
        Copy.Value = Bytes.data();
        return Copy;
    };
    QByteArray NineBytes, TenBytes;
    const TZelvoData Nine = Keep(*Cells[0], NineBytes);
    R.Next();
    R.FillRecData();
    const TZelvoData Ten = Keep(*Cells[0], TenBytes);
    // D is NULL in the second row; the first row had a date in the same cell.
    EXPECT_TRUE(ZelvoCellIsNull(*Cells[2]));
    // These readers are never connected. They only tell the engine that both sides are Oracle,
    // which it needs to know for comparing number texts.
    Engine.SetSrcReader(std::make_unique<TOracleDataReader>());
    Engine.SetTgtReader(std::make_unique<TOracleDataReader>());
    // Compared as texts, "9" would come after "10"; by value it is less, and the reversed call
    // must give the opposite sign.
    EXPECT_EQ(Engine.CompareCells(Nine, Ten, true), -1);
    EXPECT_EQ(Engine.CompareCells(Ten, Nine, true), 1);
}

// An XMLType column has no text form through the client: both sides read it as NULL, so the rows are equal, and
// the table's notes name the column for each side, and only that table's.
TEST(DCOracleCompare, AColumnReadAsNullIsNamedInTheTablesNotes) {
    QTemporaryDir Dir;
    // The Oracle client double is given its answers as files, so this test puts them together in a
    // file of its own.
    const QString Fixture = Dir.filePath(QStringLiteral("docs.fixture"));
    QFile Version(OracleDataPath(QStringLiteral("12/version.fixture")));
    ASSERT_TRUE(Version.open(QIODevice::ReadOnly));
    // Begins with the recorded version answers; the session settings and the statements of both
    // tables are appended.
    QByteArray Text = Version.readAll();
    for (const char* Setting : {"NLS_SORT", "NLS_COMP"})
        Text += QStringLiteral("query\n  ALTER SESSION SET %1 = BINARY\naffected 0\nend\n")
                    .arg(QLatin1String(Setting))
                    .toUtf8();
    const QString Cols = QStringLiteral("columns\n  ID WideString size=10\n  DOC WideMemo type=SYS.XMLTYPE\nrows\n");
    // Ends in a blank, so that the clause added later follows after two blanks, as in the
    // statement the reader builds.
    const QString Select = QStringLiteral("SELECT \"ID\",\"DOC\" FROM \"SCOTT\".\"DOCS\" ");
    Text +=
        (QStringLiteral("query\n  %1 WHERE rownum = 1\n%2  \"1\" \"<a/>\"\nend\n").arg(Select, Cols) +
         QStringLiteral("query\n  SELECT NUM_ROWS FROM sys.all_tables WHERE OWNER = ? AND TABLE_NAME = ?\n"
                        "params \"SCOTT\" \"DOCS\"\ncolumns\n  NUM_ROWS Int32\nrows\n  2\nend\n") +
         QStringLiteral("query\n  %1 ORDER BY \"ID\"\n%2  \"1\" \"<a/>\"\n  \"2\" \"<b/>\"\nend\n").arg(Select, Cols))
            .toUtf8();
    // a table after it has nothing of the kind: it is not named there
    Text +=
        QStringLiteral("query\n  SELECT \"ID\" FROM \"SCOTT\".\"TAGS\"  WHERE rownum = 1\ncolumns\n  ID WideString "
                       "size=10\nrows\nend\nquery\n  SELECT NUM_ROWS FROM sys.all_tables WHERE OWNER = ? AND "
                       "TABLE_NAME = ?\nparams \"SCOTT\" \"TAGS\"\ncolumns\n  NUM_ROWS Int32\nrows\n  1\nend\nquery\n  "
                       "SELECT \"ID\" FROM \"SCOTT\".\"TAGS\"  ORDER BY \"ID\"\ncolumns\n  ID WideString "
                       "size=10\nrows\n  \"x\"\nend\n")
            .toUtf8();
    QFile F(Fixture);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(Text);
    // Closed before the double is set up, so that the whole text is on disk when it is read.
    F.close();
    // Has to be in place before a connection opens and lasts to the end of the test.
    TOciDoubleScope Scope(OciDoubleFolder(), {Fixture});
    TOracleConnection SrcSettings, TgtSettings;
    TOraclePhysicalConnect Src, Tgt;
    // Both sides get the same settings and read the same answers, so any difference would come
    // from the compare itself.
    for (auto [Settings, Conn] : {std::pair{&SrcSettings, &Src}, std::pair{&TgtSettings, &Tgt}}) {
        Settings->WriteServerName(QStringLiteral("h"));
        Settings->WriteServiceName(QStringLiteral("ORCL"));
        Settings->WriteUserName(QStringLiteral("scott"));
        Settings->WritePassword(QStringLiteral("Very-Secret-Word"));
        Conn->SetConnection(Settings);
    }
    // Makes a reader that points to the connection and settings it is given; these belong to the
    // test and must outlive the run.
    auto Reader = [](TOraclePhysicalConnect& Conn, TOracleConnection& Settings) {
        auto R = std::make_unique<TOracleDataReader>();
        R->PhysConnect = &Conn;
        R->Connection = &Settings;
        return R;
    };
    TScriptedCompare Run;
    AddColumns(*Run.AddTable("DOCS", "SCOTT"), {{"ID", 0, "varchar2", "VARCHAR2(10)"}, {"DOC", -1, "", "SYS.XMLTYPE"}});
    AddColumns(*Run.AddTable("TAGS", "SCOTT"), {{"ID", 0, "varchar2", "VARCHAR2(10)"}});
    TBaseDCEngine& E = Run.E;
    // The readers are set by hand here, so the run below is the overload that takes only the
    // options type.
    E.SetSrcReader(Reader(Src, SrcSettings));
    E.SetTgtReader(Reader(Tgt, TgtSettings));
    const QString Alerts = Run.Run(otOraDataComp);
    ASSERT_EQ(E.DataResults()->Count(), 2) << Alerts.toStdString();
    const auto* R = E.DataResults()->Item<TDC_Result>(0);
    EXPECT_TRUE(R->Completed) << Alerts.toStdString();
    // Both rows count as equal, as their IDs match and DOC is NULL on either side.
    EXPECT_EQ(R->Identical, 2);
    // The part of the note that both sides share; the name of the side goes in front.
    const QString Note = QStringLiteral(" table DOCS: The column DOC of type SYS.XMLTYPE has no text form here and is "
                                        "left out (read as NULL)");
    EXPECT_EQ(R->ConvertError, (QStringList{QStringLiteral("Source") + Note, QStringLiteral("Target") + Note}));
    EXPECT_TRUE(E.DataResults()->Item<TDC_Result>(1)->Completed) << Alerts.toStdString();
    // The second table goes through the same readers, so its empty list shows that notes are not
    // carried over from one table to the next.
    EXPECT_EQ(E.DataResults()->Item<TDC_Result>(1)->ConvertError, QStringList());
}

} // namespace
