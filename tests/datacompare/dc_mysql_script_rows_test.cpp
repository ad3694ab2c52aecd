#include "compare/script_environment.h"
#include "core/model/base_list.h"
#include "core/model/base_schema.h"
#include "core/model/data_compare_result.h"
#include "core/options/options.h"
#include "core/project/data_compare_project.h"
#include "core/project/dc_table.h"
#include "core/project/project_factory.h"
#include "core/script/script_exec.h"
#include "core/settings/system_settings.h"
#include "datacompare/data_script.h"
#include "datacompare/dc_result_files.h"
#include "datacompare/mysql_data_script.h"
#include "startup/startup.h"
#include "tests/datacompare/dc_script_golden.h"
#include "tests/datacompare/dc_test_project.h"
#include "tests/support/qstring_printer.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(DCMySQLScript, TextLiteralsHoldUnderNoBackslashEscapes) {
    struct TCase {
        QString Value;
        QString Literal;
    };
    const TCase Cases[] = {
        {QString(), QStringLiteral("''")},
        {QStringLiteral("it's"), QStringLiteral("'it''s'")},
        // A backslash is a plain character; only where the runner's reader would take it for an escape (before a
        // quote, at the end) does it go in as a character of its own.
        {QStringLiteral("C:\\dir\\x"), QStringLiteral("'C:\\dir\\x'")},
        {QStringLiteral("a\\"), QStringLiteral("CONCAT('a', CHAR(92 USING utf8mb4))")},
        {QStringLiteral("a\\\\'b"), QStringLiteral("CONCAT('a', CHAR(92,92 USING utf8mb4), '''b')")},
        {QStringLiteral("l1\r\nl2\t"), QStringLiteral("CONCAT('l1', CHAR(13,10 USING utf8mb4), 'l2\t')")},
        {QString(QChar(0)) + QStringLiteral("z"), QStringLiteral("CONCAT(CHAR(0 USING utf8mb4), 'z')")},
        {QStringLiteral("\\\n"), QStringLiteral("CHAR(92,10 USING utf8mb4)")},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(MySQLDataLiteral(C.Value), C.Literal) << C.Value.toStdString();
}

struct TCell {
    int Code;
    QByteArray Bytes;
    bool Changed = false;
};

TCell Int(qint32 V) {
    return {9, QByteArray(reinterpret_cast<const char*>(&V), 4)};
}
TCell Text(const QString& S, bool Changed = false) {
    return {1, S.toUtf8(), Changed};
}

// Stored rows of one table written as the compare writes them, and the data script the program makes of them.
class DCMySQLScriptRows : public testing::Test {
protected:
    static void SetUpTestSuite() { RegisterAllLibraries(); }
    void SetUp() override {
        P = NewScriptProject(QStringLiteral("TMySQLConnection"), Settings, Dir.path());
        ASSERT_TRUE(P);
    }
    // Columns: Name, base type, key position (-1 outside the key), a compare-only conversion on both sides.
    void Map(const std::vector<std::tuple<const char*, const char*, int, bool>>& Columns) {
        auto* Tables = new TDC_Tables;
        TDCTable* T = Tables->Add();
        T->SrcTable = T->TgtTable = QStringLiteral("t");
        T->WriteSelected(true);
        for (const auto& [Name, Type, Key, Converted] : Columns) {
            TDCColumn* C = T->MappedCols()->Add();
            C->SrcCol = C->TgtCol = QString::fromLatin1(Name);
            C->SrcBaseType = C->TgtBaseType = QString::fromLatin1(Type);
            C->WriteSrcType(QString::fromLatin1(Type));
            C->WriteTgtType(QString::fromLatin1(Type));
            C->Selected = true;
            C->IndexPos = Key;
            C->SrcOC = C->TgtOC = Converted;
        }
        T->CalcIndexCols(true);
        P->SetMap(Tables);
    }
    // Rows as (status, side, cells): 1 only in source, 2 only in target, 3 and 4 the halves of a changed row.
    void Store(const std::vector<std::tuple<qint8, qint8, std::vector<TCell>>>& Rows) {
        auto Results = std::make_unique<TBaseList>(QStringLiteral("Results"), TDC_Result::StaticClass());
        auto* R = new TDC_Result;
        Results->Add(R);
        R->SrcName = R->TgtName = QStringLiteral("t");
        R->Completed = true;
        R->MappedTableIndex = 0;
        for (const auto& [Status, Side, Cells] : Rows) {
            R->InSource += Status == 1;
            R->InTarget += Status == 2;
            R->Different += Status == 3;
        }
        R->InSrcTotal = R->InSource;
        R->InTgtTotal = R->InTarget;
        R->DiffSelTotal = R->Different;
        TDCResultFiles Files{0};
        Files.TempFolder = Dir.path();
        Files.CurrentResult = R;
        Files.SelectAll = true;
        R->Filename = Files.MakeStreamFileName(QStringLiteral("t"));
        ASSERT_FALSE(R->Filename.isEmpty());
        qint64 Offset = 0, RowNo = 0;
        for (const auto& [Status, Side, Cells] : Rows) {
            std::vector<TZelvoData> Data(Cells.size());
            std::vector<QByteArray> Keep;
            Keep.reserve(Cells.size());
            TZelvoDataList List;
            for (size_t I = 0; I < Cells.size(); ++I) {
                Keep.push_back(Cells[I].Bytes);
                Data[I].ValType = quint8(Cells[I].Code);
                Data[I].Status = quint8(Cells[I].Changed ? ZelvoCellChanged : 0);
                Data[I].ActualSz = qint32(Keep.back().size());
                Data[I].Value = Keep.back().data();
                List.push_back(&Data[I]);
            }
            ASSERT_TRUE(Files.WriteRow(List, Status, Side, Offset, RowNo));
        }
        ASSERT_TRUE(Files.FinishHeader(1 + 10)); // MySQL on both sides, as the project
        Files.CloseStreams();
        P->SetDataCompareResults(std::move(Results));
    }
    QStringList ScriptLines() {
        TScriptEnvironmentScope Clock(
            {[] { return QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)); }, [] { return QLocale::c(); }, {}});
        TDataScript Work(*P, Settings);
        EXPECT_TRUE(Work.Load()) << Work.ErrorMsg.toStdString();
        // MySQL scripts are saved with LF line ends.
        return ScriptText(ReadScriptBytes(Work.ScriptFilename)).split(u'\n');
    }

    QTemporaryDir Dir;
    TSystemSettings Settings;
    std::unique_ptr<TDataCompareProject> P;
};

// A column with a compare-only conversion has two cells, the compared value and the plain one: the key is read
// from the plain cell of its own column, never from a cell counted by columns.
TEST_F(DCMySQLScriptRows, KeyTermsTakeThePlainCellOfTheirOwnColumn) {
    Map({{"nm", "varchar", -1, true}, {"id", "int", 0, false}, {"code", "varchar", 1, true}});
    Store({{2, 2, {Text("7X"), Text("7x"), Int(7), Text("B"), Text("b")}},
           {3, 1, {Text("NEW", true), Text("new", true), Int(8), Text("C"), Text("c")}},
           {4, 2, {Text("OLD", true), Text("old", true), Int(8), Text("C"), Text("c")}}});
    const QStringList L = ScriptLines();
    EXPECT_TRUE(L.contains(QStringLiteral("DELETE from `t` WHERE `id`=7 AND `code`='b';")))
        << L.join(u'\n').toStdString();
    EXPECT_TRUE(L.contains(QStringLiteral("UPDATE `t` SET `nm`='new' WHERE `id`=8 AND `code`='c';")))
        << L.join(u'\n').toStdString();
}

// The frame: the tail is announced first; the script's own mode comes before any data and the session's after the
// tail mark, which a stopped run goes on at.
TEST_F(DCMySQLScriptRows, TheScriptRunsUnderItsOwnModeAndLongValuesAreBuiltInAVariable) {
    Map({{"id", "int", 0, false}, {"v", "longtext", -1, false}});
    const QString Long = QString(2048, QLatin1Char('a')) + QStringLiteral("b'") + QString(10, QLatin1Char('c'));
    Store({{1, 1, {Int(1), Text(Long)}}});
    const QStringList L = ScriptLines();
    ASSERT_FALSE(L.isEmpty());
    EXPECT_EQ(L.first(), KScriptTailAhead);
    const qsizetype Mode = L.indexOf(QStringLiteral("SET @OLD_ZELVO_DATA_SQLMODE=@@SQL_MODE, SQL_MODE='%1';")
                                         .arg(TMySQL_Data_MakeScriptEngine::DataSqlMode()));
    const qsizetype First = L.indexOf(QStringLiteral("SET @zelvo_value1 = '%1';").arg(QString(2048, u'a')));
    const qsizetype Insert = L.indexOf(QStringLiteral("INSERT INTO `t` (`id`,`v`) VALUES(1,@zelvo_value1);"));
    const qsizetype Tail = L.indexOf(KScriptTailStart);
    const qsizetype Back =
        L.indexOf(QStringLiteral("SET SQL_MODE=IFNULL(@OLD_ZELVO_DATA_SQLMODE, @@SQL_MODE), "
                                 "time_zone=IFNULL(@OLD_ZELVO_DATA_TIME_ZONE, @@SESSION.time_zone);"));
    EXPECT_GT(Mode, 0);
    EXPECT_GT(First, Mode) << L.join(u'\n').toStdString();
    EXPECT_EQ(L.value(First + 1), QStringLiteral("SET @zelvo_value1 = CONCAT(@zelvo_value1, 'b''cccccccccc');"));
    EXPECT_EQ(Insert, First + 2);
    EXPECT_EQ(L.value(Insert + 1), QStringLiteral("SET @zelvo_value1 = NULL;"));
    EXPECT_GT(Tail, Insert);
    EXPECT_EQ(L.value(Tail + 1), QStringLiteral("ROLLBACK;"));
    EXPECT_GT(Back, Tail);
    EXPECT_FALSE(L.join(u'\n').contains(QLatin1String("CONCAT(`v`"))) << L.join(u'\n').toStdString();
}

} // namespace
