#include "compare/script_environment.h"
#include "compare/script_manager.h"
#include "core/model/compare_results.h"
#include "core/project/base_project.h"
#include "oracle/oracle_script_registration.h"
#include "reports/mysql_print.h"
#include "reports/oracle_print.h"
#include "reports/print_thread.h"
#include "reports/sqlsvr_print.h"
#include "sqlserver/sync/sql_writer_registry.h"
#include "tests/reports/data_report_fixture.h"
#include "tests/support/mysql_model_builder.h"
#include "tests/support/sqlserver_model_builder.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

using namespace DataReportTest;

// The writers with the script manager of their last print in reach.
template <class TWriter> class TOpen : public TWriter {
public:
    TScriptManager* Manager() const { return this->ScriptManager.get(); }
};

QString Plain(QString Html) {
    return Html.remove(QRegularExpression("<span class=\"sql1-[a-z-]+\">|</span>"));
}

class ReportWriters : public TDataRun {
protected:
    // A schema compare run of two schemas with one modified table, Owner.Name on both sides.
    void SchemaRun(std::unique_ptr<TSchema> Src, std::unique_ptr<TSchema> Tgt, TBasicObject* SrcTable,
                   TBasicObject* TgtTable) {
        auto P = std::make_unique<TSchemaCompareProject>();
        P->WriteProjectName(QStringLiteral("Nightly"));
        P->SetSourceSchema(Src.release());
        P->SetTargetSchema(Tgt.release());
        P->SetCompareResults(std::make_unique<TCompareResults>());
        auto* G = new TCompareResultGroup;
        G->ObjectType = QStringLiteral("Tables");
        P->CompareResults()->ResultGroups()->Add(G);
        auto* R = new TCompareResult;
        R->Status = osModified;
        R->Source = SrcTable;
        R->Target = TgtTable;
        G->Results()->Add(R);
        Item->RunProject = std::move(P);
    }
};

TEST_F(ReportWriters, RegisteredByLoadType) {
    EXPECT_NE(dynamic_cast<TSQLSvrPrint*>(CreateReportBuilder(0).get()), nullptr);
    EXPECT_NE(dynamic_cast<TOraclePrint*>(CreateReportBuilder(1).get()), nullptr);
    EXPECT_NE(dynamic_cast<TMySQLPrint*>(CreateReportBuilder(2).get()), nullptr);
}

TEST_F(ReportWriters, SqlServerWriterWritesBothSidesForTheOlderTarget) {
    RegisterSQLServerScriptClasses();
    auto Src = SqlModel::NewSchema(sv19, "SRV19", "Sales");
    auto Tgt = SqlModel::NewSchema(sv9, "SRV9", "Sales");
    TSQLTable* A = SqlModel::AddTable(*Src, "dbo", "orders");
    SqlModel::AddColumn(A, "id", "int", 4, false);
    TSQLTable* B = SqlModel::AddTable(*Tgt, "dbo", "orders");
    SqlModel::AddColumn(B, "id", "bigint", 8, false);
    const int TargetLevel = Tgt->SchemaLevel();
    ASSERT_LT(TargetLevel, Src->SchemaLevel());
    SchemaRun(std::move(Src), std::move(Tgt), A, B);
    TOpen<TSQLSvrPrint> Print;
    Print.PrintOptions.IgnoreFilters = true;
    Print.Load(Item);
    ASSERT_TRUE(Print.PrintSchemaCompare({}, nullptr)) << Print.ErrorMsg.toStdString();
    ASSERT_NE(Print.Manager(), nullptr);
    EXPECT_EQ(Print.Manager()->GenScriptAs, TargetLevel);
    EXPECT_EQ(Print.Manager()->ScriptHintMode, hmAsComment);
    EXPECT_EQ(Print.Manager()->GenScriptMode, gsmDisplay);
    const QString Html = Plain(ReadText(Item->FileToPrint));
    EXPECT_TRUE(Html.contains("CREATE TABLE")) << Html.toStdString();
    EXPECT_TRUE(Html.contains("bigint"));
    EXPECT_EQ(Item->PrintName, "Compare Nightly");
}

// Its definitions need Oracle schemas; any other kind is refused with the manager's own error.
TEST_F(ReportWriters, OracleWriterRefusesOtherKinds) {
    RegisterOracleScriptClasses();
    TOraclePrint Print;
    Print.PrintOptions.IgnoreFilters = true;
    // MySQL schemas: a clear error, nothing written.
    auto S = MySqlModel::NewSchema(QStringLiteral("shop"));
    auto T = MySqlModel::NewSchema(QStringLiteral("shop"));
    TMySQLTable* X = MySqlModel::AddTable(*S, "t");
    TMySQLTable* Y = MySqlModel::AddTable(*T, "t");
    SchemaRun(std::move(S), std::move(T), X, Y);
    Item->FileToPrint.clear();
    Print.Load(Item);
    EXPECT_FALSE(Print.PrintSchemaCompare({}, nullptr));
    EXPECT_FALSE(Print.ErrorMsg.isEmpty());
    EXPECT_TRUE(Item->FileToPrint.isEmpty());
    EXPECT_TRUE(ReportFiles("SC*_*.html").isEmpty());
}

TEST_F(ReportWriters, OnlyTheSqlServerDataReportTellsTheForms) {
    AddTable("dbo", "t1", "dbo", "t1", EveryClass());
    for (int Kind : {0, 1, 2}) {
        TMessageLog Log;
        std::unique_ptr<IReportBuilder> Print = CreateReportBuilder(Kind);
        Print->Load(Item);
        ASSERT_TRUE(Print->PrintDataCompare()) << Kind << Print->ErrorMsg.toStdString();
        QCoreApplication::processEvents();
        const QList<QPair<int, int>> Expected =
            Kind == 0 ? QList<QPair<int, int>>{{11113, 9}} : QList<QPair<int, int>>{};
        EXPECT_EQ(Log.Got, Expected) << Kind;
        // The summary tells nobody.
        Log.Got.clear();
        Print->Load(Item);
        ASSERT_TRUE(Print->PrintDataCompareSummary());
        QCoreApplication::processEvents();
        EXPECT_TRUE(Log.Got.isEmpty()) << Kind;
    }
}

TEST_F(ReportWriters, FailedDataSaveAlertsTheItem) {
    TScriptEnvironmentScope Pin({{}, {}, [](int) { return 5; }});
    AddTable("dbo", "t1", "dbo", "t1", EveryClass());
    // A name longer than the file system takes: the write fails.
    Item->ProjectName = QString(300, 'n');
    Item->ItemStatus = psNone;
    for (int Kind : {0, 2}) {
        TMessageLog Log;
        Item->AlertMsg.clear();
        std::unique_ptr<IReportBuilder> Print = CreateReportBuilder(Kind);
        Print->Load(Item);
        EXPECT_FALSE(Print->PrintDataCompareSummary());
        QCoreApplication::processEvents();
        EXPECT_EQ(Log.Got, (QList<QPair<int, int>>{{11033, 9}})) << Kind;
        EXPECT_TRUE(Print->ErrorMsg.startsWith("Cannot save report to ")) << Print->ErrorMsg.toStdString();
        EXPECT_EQ(Item->AlertMsg, Print->ErrorMsg);
        EXPECT_EQ(Item->ItemStatus, psNone);
        EXPECT_TRUE(Item->FileToPrint.isEmpty());
    }
}

TEST_F(ReportWriters, PrintThreadWritesTheReportAndAlwaysEnds) {
    AddTable("dbo", "t1", "dbo", "t1", EveryClass());
    TMySQLPrint Print;
    {
        TMessageLog Log;
        TPrintThread Thread(true);
        Thread.Print = &Print;
        Print.Load(Item);
        Thread.Execute();
        EXPECT_EQ(Item->PrintName, "Data Compare Nightly");
        EXPECT_TRUE(QFileInfo::exists(Item->FileToPrint));
        EXPECT_EQ(Print.DataItemNames().size(), 1);
        EXPECT_NE(Print.RowGrid(), nullptr);
        QCoreApplication::processEvents();
        EXPECT_TRUE(Log.Got.isEmpty());
        Thread.DoTerminate();
        EXPECT_EQ(Print.RowGrid(), nullptr);
        QCoreApplication::processEvents();
        EXPECT_EQ(Log.Got, (QList<QPair<int, int>>{{11113, 9}}));
        Thread.DoTerminate();
        QCoreApplication::processEvents();
        EXPECT_EQ(Log.Got.size(), 1);
    }
    // Never run, or run into a set-up error: the end still tells the forms; the item is left alone.
    for (bool Run : {false, true}) {
        TMessageLog Log;
        Item->FileToPrint.clear();
        Item->RunProject = std::make_unique<TSchemaCompareProject>();
        {
            TPrintThread Thread;
            Thread.Print = &Print;
            Print.Load(Item);
            if (Run) Thread.Execute();
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(Log.Got, (QList<QPair<int, int>>{{11113, 9}})) << Run;
        EXPECT_TRUE(Item->FileToPrint.isEmpty());
        EXPECT_EQ(Print.HasError(), Run);
    }
}

} // namespace
