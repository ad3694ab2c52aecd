/*
 * Runs the compare engine over real tables in two databases on one MariaDB test server and checks
 * the counts, the stored cells, the alerts and the state of each table. The fixture holds the
 * databases, connections, options and table map that a run needs. A test makes the databases
 * first, because AddTable takes their names as owners, then maps its tables and calls Run, which
 * hands everything to the engine and starts it. Expected counts are written by hand and also
 * worked out by the server in SQL, so two independent answers must agree. The last test drives a
 * single reader without an engine.
 */
#include "datacompare/dc_engine.h"

#include "core/model/alert_list.h"
#include "core/model/base_list.h"
#include "core/model/data_compare_result.h"
#include "core/options/data_compare_options.h"
#include "core/options/options.h"
#include "core/project/dc_table.h"
#include "core/settings/base_connection.h"
#include "core/settings/settings_registration.h"
#include "core/settings/system_settings.h"
#include "datacompare/cell_value_text.h"
#include "datacompare/mysql_data_reader.h"
#include "mysql/mysql_library.h"
#include "mysql/mysql_physical_connect.h"
#include "platform/dac/db_query.h"
#include "tests/mysql/mysql_test_db.h"
#include "tests/support/qstring_printer.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using DataCompare::TIndexData;

struct TCol {
    const char* Name;
    // Position in the compare key, counted from 0; -1 leaves the column outside it. With a = 1 and
    // b = 0 the key order is b, then a, whatever the order of the columns.
    int Key = -1;
};

// Row counts of one table by class. The defaulted comparison takes all four together, so one
// EXPECT_EQ covers a table.
struct TCounts {
    qint64 Identical = 0, InSource = 0, InTarget = 0, Different = 0;
    bool operator==(const TCounts&) const = default;
};

// GoogleTest finds this operator when a comparison fails and prints the counts with their names
// instead of raw bytes.
std::ostream& operator<<(std::ostream& Os, const TCounts& C) {
    return Os << "identical " << C.Identical << ", in source " << C.InSource << ", in target " << C.InTarget
              << ", different " << C.Different;
}

class DCMySQLCompare : public testing::Test {
protected:
    // Runs once, before the first test of the suite, so that the registrations are in place when
    // the tests build their connections.
    static void SetUpTestSuite() {
        RegisterSettingsClasses();
        RegisterMySQLLibrary();
    }
    // The options type is written before the compare options are read and changed. The four
    // switches go off so that the engine compares as strictly as ServerCounts does: with case
    // ignored, abc and ABC would be one key here and two on the server.
    void SetUp() override {
        Settings.WriteTempfolder(Dir.path());
        Options.WriteOptionsType(otMySQLDataComp);
        Options.ReadDataCompareOptions()->SetIgnoreCase(false);
        Options.ReadDataCompareOptions()->SetIgnoreKeyCase(false);
        Options.ReadDataCompareOptions()->SetMatchNull_toString(false);
        Options.ReadDataCompareOptions()->SetRightTrimColumns(false);
    }
    // Fills both databases from their own scripts and then the connection settings that Run passes
    // on. RunFixture answers with an empty text on success. ASSERT_EQ returns from the function it
    // stands in, so this one has to return void.
    void MakeDatabases(const TMariaDbTestServer& Server) {
        Src = std::make_unique<TMySQLTestDb>(Server);
        Tgt = std::make_unique<TMySQLTestDb>(Server);
        ASSERT_EQ(Src->RunFixture(QStringLiteral("dc_src.sql")), QString());
        ASSERT_EQ(Tgt->RunFixture(QStringLiteral("dc_tgt.sql")), QString());
        Src->Fill(SrcSettings);
        Tgt->Fill(TgtSettings);
    }
    // Maps a table of the same name on both sides. Src and Tgt must exist by now, since their
    // names become the owners. The returned table lets a test refine the map, for example with a
    // row filter.
    TDCTable* AddTable(const QString& Name, std::initializer_list<TCol> Cols) {
        TDCTable* T = Tables.Add();
        T->SrcTable = T->TgtTable = Name;
        T->SrcOwner = Src->Name();
        T->TgtOwner = Tgt->Name();
        T->WriteSelected(true);
        for (const TCol& C : Cols) {
            TDCColumn* M = T->MappedCols()->Add();
            // One name for both sides: ServerCounts puts SrcCol on the target's columns too and
            // relies on this.
            M->SrcCol = M->TgtCol = QString::fromUtf8(C.Name);
            M->Selected = true;
            M->IndexPos = C.Key;
        }
        return T;
    }
    // Fresh makes a new engine; else the test's own, with its clock and handler, runs.
    TDataStatus Run(bool Fresh = true) {
        // Without an engine yet, Run(false) makes one as well.
        if (Fresh || !E) E = std::make_unique<TBaseDCEngine>();
        // The readers are new for each run and go over to the engine, while the connections and
        // settings stay with the fixture and are only pointed to. They must therefore outlive the
        // run.
        auto S = std::make_unique<TMySQLDataReader>();
        auto T = std::make_unique<TMySQLDataReader>();
        S->PhysConnect = &SrcPhys;
        S->Connection = &SrcSettings;
        T->PhysConnect = &TgtPhys;
        T->Connection = &TgtSettings;
        E->SetSrcReader(std::move(S));
        E->SetTgtReader(std::move(T));
        E->SetLoadOptions(&Options);
        E->SetSysSettings(&Settings);
        E->Tables = &Tables;
        return E->Compare();
    }
    // Finds the first result by its source table name; null when the run left none of that name.
    TDC_Result* ResultOf(const QString& Table) {
        for (int I = 0; I < E->DataResults()->Count(); ++I)
            if (auto* R = E->DataResults()->Item<TDC_Result>(I); R->SrcName == Table) return R;
        return nullptr;
    }
    // The alerts of the last run, one a line, mostly used to explain a failed check.
    QString AlertText() {
        QString S;
        for (int I = 0; I < E->Alerts().Count(); ++I)
            S += E->Alerts().AlertItem(I)->Msg + u'\n';
        return S;
    }
    // Reads one number over a connection of its own, so it can be called while the readers are in
    // the middle of their rows, as the kill test does. It logs in with the source settings but
    // reaches the target as well, because the statements name the database. The statement has to
    // return a row, as an aggregate without grouping does.
    qint64 Count(const QString& Sql) {
        TMySQLPhysicalConnect P;
        P.SetConnection(&SrcSettings);
        // EXPECT and not ASSERT, since ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(P.OpenConnection(&SrcSettings)) << P.ErrorMsg().toStdString();
        auto Q = P.CreateQuery();
        Q->SetText(Sql);
        Q->Open();
        const qint64 N = Q->Field(0).AsInt64();
        Q->Close();
        P.CloseConnection();
        return N;
    }
    // The classes as the server counts them: keys matched and columns compared byte for byte, NULL-safe.
    TCounts ServerCounts(const TDCTable& T) {
        const QString S = QStringLiteral("`%1`.`%2` s").arg(Src->Name(), T.SrcTable);
        const QString G = QStringLiteral("`%1`.`%2` g").arg(Tgt->Name(), T.TgtTable);
        QStringList Key, All;
        for (int I = 0; I < T.MappedCols()->Count(); ++I) {
            const TDCColumn* C = T.MappedCols()->GetItem(I);
            // BINARY compares bytes, so case, collation and trailing blanks count. <=> is true for
            // two NULLs and false for NULL against a value, where = would give NULL and drop the
            // row from the NOT and the join.
            const QString Eq = QStringLiteral("BINARY s.`%1` <=> BINARY g.`%1`").arg(C->SrcCol);
            All << Eq;
            if (C->IndexPos >= 0) Key << Eq;
        }
        // At least one mapped column must be in the key; with none, the conditions below would be
        // empty and the SQL malformed.
        const QString On = Key.join(QStringLiteral(" AND "));
        TCounts R;
        // One arg call with all texts replaces the markers in a single pass, so a percent sign
        // inside an inserted text is not taken for another marker.
        R.InSource =
            Count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE NOT EXISTS (SELECT 1 FROM %2 WHERE %3)").arg(S, G, On));
        // The same arguments in the same order; only %1 and %2 change places in the statement.
        R.InTarget =
            Count(QStringLiteral("SELECT COUNT(*) FROM %2 WHERE NOT EXISTS (SELECT 1 FROM %1 WHERE %3)").arg(S, G, On));
        // Pairs with equal keys where some column differs. The key terms are in the list too, but
        // hold for every joined pair and change nothing.
        R.Different = Count(QStringLiteral("SELECT COUNT(*) FROM %1 JOIN %2 ON %3 WHERE NOT (%4)")
                                .arg(S, G, On, All.join(QStringLiteral(" AND "))));
        // What is left of the joined pairs. For people, 17 pairs less 10 different ones gives 7.
        // This needs unique keys, as a repeated key would multiply the pairs.
        R.Identical = Count(QStringLiteral("SELECT COUNT(*) FROM %1 JOIN %2 ON %3").arg(S, G, On)) - R.Different;
        return R;
    }
    // The order of the braces must follow the fields of TCounts.
    static TCounts CountsOf(const TDC_Result& R) { return {R.Identical, R.InSource, R.InTarget, R.Different}; }
    // The stored cells of the first record of Status whose first cell reads Key, as texts.
    QStringList StoredRow(const TDC_Result& Res, int Status, const QString& Key) {
        // Goes through the result file on disk rather than through objects of the engine, so the
        // writing of the rows is tested too.
        TDCResultReader R;
        QString Error;
        EXPECT_TRUE(R.Open(Res.Filename, Error)) << Error.toStdString();
        for (quint32 N = 0; N < R.RecordCount(); ++N) {
            TIndexData Rec;
            TDCRowCells Row;
            // A record that cannot be read ends the search with an empty list. Callers take cells
            // with value(), which returns an empty text for a missing index instead of failing on
            // it.
            if (!R.ReadRecord(N, Rec, Error) || !R.ReadRow(Rec, Row, Error)) break;
            if (Rec.Status != Status) continue;
            QStringList Texts;
            for (const TZelvoData& C : Row.Cells) {
                QString E;
                // NULL gets a word of its own, as it would otherwise look like an empty text.
                Texts << (ZelvoCellIsNull(C) ? QStringLiteral("NULL") : CellValueText(C, true, false, 0, E));
                EXPECT_TRUE(E.isEmpty()) << E.toStdString();
            }
            if (!Texts.isEmpty() && Texts[0] == Key) return Texts;
        }
        return {};
    }

    // Holds the result files of the runs and is removed with the fixture. Members are destroyed in
    // reverse order, so the folder outlasts the engine declared last.
    QTemporaryDir Dir;
    TSystemSettings Settings;
    TOptions Options;
    TDC_Tables Tables;
    std::unique_ptr<TMySQLTestDb> Src, Tgt;
    TMySQLConnection SrcSettings, TgtSettings;
    TMySQLPhysicalConnect SrcPhys, TgtPhys;
    // Declared last and so destroyed first, while the tables, options, settings and connections it
    // was given still exist.
    std::unique_ptr<TBaseDCEngine> E;
};

TEST_F(DCMySQLCompare, CountsMatchTheServerAndCellsReadAsTheClientShows) {
    ZELVO_REQUIRE_MARIADB(Server);
    MakeDatabases(Server);
    AddTable(QStringLiteral("people"),
             {{"id", 0}, {"name"}, {"note"}, {"bin"}, {"amount"}, {"born"}, {"ts"}, {"dur"}, {"d"}, {"big"}, {"body"}});
    AddTable(QStringLiteral("keys_ci"), {{"k", 0}, {"v"}});
    AddTable(QStringLiteral("latin"), {{"k", 0}, {"v"}});
    // The key in another order than its columns.
    AddTable(QStringLiteral("comp"), {{"a", 1}, {"b", 0}, {"qty"}});
    ASSERT_EQ(Run(), dsDone) << AlertText().toStdString();
    // Identical, only in source, only in target, different. The fixed numbers catch a change in
    // the test data that would shift the engine's and the server's counts alike.
    const std::pair<const char*, TCounts> Expected[] = {
        {"people", {7, 1, 1, 10}},
        // abc / ABC and z / "z " differ; B, a, _x, "a b", c, U+1F600, U+FF01 are the same; a! changed
        {"keys_ci", {7, 2, 2, 1}},
        {"latin", {1, 1, 1, 1}},
        {"comp", {2, 1, 1, 1}},
    };
    for (const auto& [Name, Want] : Expected) {
        const QString Table = QString::fromLatin1(Name);
        const TDC_Result* R = ResultOf(Table);
        ASSERT_TRUE(R) << Name;
        EXPECT_TRUE(R->Completed) << Name << AlertText().toStdString();
        EXPECT_EQ(CountsOf(*R), Want) << Name;
        // The server's counts need the mapped columns, which are in the table map and not in the
        // result.
        for (int I = 0; I < Tables.Count(); ++I) {
            if (Tables.GetItem(I)->SrcTable == Table) {
                EXPECT_EQ(CountsOf(*R), ServerCounts(*Tables.GetItem(I))) << Name;
            }
        }
    }
    // In the checks below, status 3 is the source half of a changed row, 4 its target half and 0
    // an equal row. The index into the row is the column's place in the AddTable list: 4 is
    // amount, 5 born, 10 body.
    const TDC_Result& P = *ResultOf(QStringLiteral("people"));
    // The two halves differ in the last of 30 digits. A double keeps about 17, so the values would
    // look equal if the decimal were read through one.
    EXPECT_EQ(StoredRow(P, 3, QStringLiteral("10")).value(4), QStringLiteral("12345678901234567890.1234567890"));
    EXPECT_EQ(StoredRow(P, 4, QStringLiteral("10")).value(4), QStringLiteral("12345678901234567890.1234567891"));
    EXPECT_EQ(StoredRow(P, 3, QStringLiteral("11")).value(5), QStringLiteral("2024-02-29 10:00:00.000001"));
    EXPECT_EQ(StoredRow(P, 4, QStringLiteral("18")).value(6), QStringLiteral("2024-01-01 00:00:01"));
    // The value begins with a zero byte, so it survives only if its length is carried along and
    // not found by a terminator.
    EXPECT_EQ(StoredRow(P, 3, QStringLiteral("9")).value(3), QStringLiteral("0x000A0D275CFF"));
    EXPECT_EQ(StoredRow(P, 3, QStringLiteral("2")).value(1), QStringLiteral("smile \U0001F600"));
    EXPECT_EQ(StoredRow(P, 4, QStringLiteral("17")).value(10), QStringLiteral("a\r\nb"));
    // A TIME in MySQL is a duration and may pass 24 hours; a time of day could not hold this one.
    EXPECT_EQ(StoredRow(P, 0, QStringLiteral("12")).value(7), QStringLiteral("100:00:00"));
    // MySQL's zero date is no calendar date, so it has to come through as text, as does the zero
    // date and time below.
    EXPECT_EQ(StoredRow(P, 0, QStringLiteral("13")).value(8), QStringLiteral("0000-00-00"));
    EXPECT_EQ(StoredRow(P, 0, QStringLiteral("13")).value(5), QStringLiteral("0000-00-00 00:00:00.000000"));
    // Two characters for 0x and two digits for each of 102400 bytes: 204802 in all.
    EXPECT_EQ(StoredRow(P, 0, QStringLiteral("14")).value(9).size(), 2 + 2 * 102400);
    // The text ends in a zero character, which is appended by itself and must still be there after
    // the round trip.
    EXPECT_EQ(StoredRow(P, 0, QStringLiteral("16")).value(10),
              QStringLiteral("\U0001F600\uFF01'\\\nx\r\ny") + QChar(0));
    // NULL in the source against an empty text in the target: two different values while the null
    // option is off.
    EXPECT_EQ(StoredRow(P, 3, QStringLiteral("5")).value(2), QStringLiteral("NULL"));
    EXPECT_EQ(StoredRow(P, 4, QStringLiteral("5")).value(2), QString());
}

TEST_F(DCMySQLCompare, AKeylessTableWithARepeatedRowFailsWithItsAlert) {
    ZELVO_REQUIRE_MARIADB(Server);
    MakeDatabases(Server);
    // Both columns form the key, yet the target holds (2, q) twice. The second one does not sort
    // after the first, which breaks the strict order that a merge of two sorted sides depends on.
    AddTable(QStringLiteral("nokey"), {{"a", 0}, {"b", 1}});
    AddTable(QStringLiteral("latin"), {{"k", 0}, {"v"}});
    // The run as a whole still ends as done; the failure belongs to the table and shows in its
    // state, its result and its alert.
    ASSERT_EQ(Run(), dsDone) << AlertText().toStdString();
    EXPECT_EQ(Tables.GetItem(0)->CompareState, TCompareState::csError);
    EXPECT_FALSE(ResultOf(QStringLiteral("nokey"))->Completed);
    EXPECT_TRUE(AlertText().contains(QStringLiteral("The Target rows of nokey do not come in key order: key (2, q) "
                                                    "follows key (2, q)")))
        << AlertText().toStdString();
    // The table after the failed one is compared to the end.
    EXPECT_EQ(Tables.GetItem(1)->CompareState, TCompareState::csDone);
}

// The target reader's connection killed on the server in the middle of its read: the table fails with the server's
// text and is not complete; the table after it is still compared.
TEST_F(DCMySQLCompare, AConnectionKilledMidReadFailsItsTable) {
    ZELVO_REQUIRE_MARIADB(Server);
    Src = std::make_unique<TMySQLTestDb>(Server);
    Tgt = std::make_unique<TMySQLTestDb>(Server);
    // 200000 rows of 200 characters are about 40 MB a side, enough for the read to be still under
    // way when the kill comes. seq_1_to_200000 is a virtual table of MariaDB's Sequence engine.
    for (TMySQLTestDb* Db : {Src.get(), Tgt.get()}) {
        Db->Exec(QStringLiteral("CREATE TABLE big (id INT NOT NULL PRIMARY KEY, pad VARCHAR(200))"));
        Db->Exec(QStringLiteral("INSERT INTO big SELECT seq, REPEAT('x', 200) FROM seq_1_to_200000"));
        Db->Exec(QStringLiteral("CREATE TABLE small (id INT NOT NULL PRIMARY KEY)"));
        Db->Exec(QStringLiteral("INSERT INTO small VALUES (1)"));
    }
    Src->Fill(SrcSettings);
    Tgt->Fill(TgtSettings);
    AddTable(QStringLiteral("big"), {{"id", 0}, {"pad"}});
    AddTable(QStringLiteral("small"), {{"id", 0}});
    // Made here so that the clock and the handler can be set before the start; Run(false) then
    // keeps this engine.
    E = std::make_unique<TBaseDCEngine>();
    qint64 Tick = 0;
    // Every look at the clock is 1000 later than the one before, so intervals the engine measures
    // with it pass without real waiting.
    E->TickClock = [&] { return Tick += 1000; };
    bool Killed = false;
    E->OnProcess = [&](const QString&, int Cur, int, TDataStatus&) {
        // Acts once, as soon as the progress reaches 20000, when the table is well begun but far
        // from its end.
        if (Killed || Cur < 20000) return;
        Killed = true;
        // Finds the target reader by the text of its running statement, which names the target's
        // big. This query contains the same pattern, so CONNECTION_ID() has to exclude its own
        // connection.
        const qint64 Id = Count(QStringLiteral("SELECT MAX(ID) FROM information_schema.PROCESSLIST WHERE INFO LIKE "
                                               "'SELECT%`%1`.`big`%' AND ID <> CONNECTION_ID()")
                                    .arg(Tgt->Name()));
        ASSERT_GT(Id, 0);
        Tgt->Exec(QStringLiteral("KILL %1").arg(Id));
    };
    ASSERT_EQ(Run(false), dsDone) << AlertText().toStdString();
    ASSERT_TRUE(Killed);
    const TDC_Result* Big = ResultOf(QStringLiteral("big"));
    ASSERT_TRUE(Big);
    EXPECT_FALSE(Big->Completed);
    EXPECT_EQ(Tables.GetItem(0)->CompareState, TCompareState::csError);
    // One single alert must be fatal and name the table, the side and the server's text. Searching
    // the joined alert texts could find these words in different alerts.
    bool Named = false;
    for (int I = 0; I < E->Alerts().Count(); ++I) {
        const TAlertListItem* A = E->Alerts().AlertItem(I);
        if (A->AlertType == esFatal && A->Msg.contains(QStringLiteral("big")) &&
            A->Msg.contains(QStringLiteral("Target")) && A->Msg.contains(QStringLiteral("Lost connection")))
            Named = true;
    }
    EXPECT_TRUE(Named) << AlertText().toStdString();
    // small comes after the kill and is read by the same target reader, so the target must be
    // readable again by then.
    const TDC_Result* Small = ResultOf(QStringLiteral("small"));
    ASSERT_TRUE(Small) << AlertText().toStdString();
    EXPECT_TRUE(Small->Completed) << AlertText().toStdString();
    EXPECT_EQ(Small->Identical, 1);
}

TEST_F(DCMySQLCompare, AgainstSqlServerZeroDatesAndLoneLineFeedsAreConverted) {
    ZELVO_REQUIRE_MARIADB(Server);
    MakeDatabases(Server);
    TDCTable* T = AddTable(QStringLiteral("people"), {{"id", 0}, {"d"}, {"body"}});
    // Leaves two rows, which arrive in key order: 13 with the zero date, then 17 with the line
    // feed in its body.
    T->SrcFilter = QStringLiteral("id IN (13, 17)");
    TMySQLDataReader R;
    TAlertList Alerts;
    TDC_Result Result;
    TZelvoDataList Cells;
    // The reader works on what it is pointed to: it writes its cells to Cells, its messages to
    // Alerts and its notes to Result. An engine normally sets these.
    R.PhysConnect = &SrcPhys;
    R.Connection = &SrcSettings;
    R.LoadOptions = &Options;
    R.DataAlerts = &Alerts;
    R.CurrentResult = &Result;
    R.RecData = &Cells;
    // Makes the reader deliver values in a form SQL Server can take, which the checks below look
    // at.
    R.ConvertTo = cvtSQLSvr;
    ASSERT_TRUE(R.ValidateConnection());
    ASSERT_TRUE(R.Prepare(T)) << (Alerts.Count() ? Alerts.AlertItem(0)->Msg.toStdString() : std::string());
    ASSERT_EQ(Cells.size(), 3u);
    EXPECT_EQ(Cells[1]->ValType, 21);
    // Prepare leaves the reader on the first row, so the cells are filled without a Next before.
    R.FillRecData();
    QString E;
    // SQL Server has no date 0000-00-00, its date type starting at year 1, so the zero date
    // arrives as 1899-12-30, day zero of the TDateTime count.
    EXPECT_EQ(CellValueText(*Cells[1], true, false, 0, E), QStringLiteral("1899-12-30"));
    R.Next();
    R.FillRecData();
    // Four bytes: a, carriage return, line feed, b. The length comes from ActualSz, as the value
    // need not end in a zero.
    EXPECT_EQ(int(Cells[2]->ActualSz), 4);
    EXPECT_EQ(QByteArray(Cells[2]->Value, Cells[2]->ActualSz), QByteArray("a\r\nb"));
    R.Close();
    R.EndReader();
}

} // namespace
