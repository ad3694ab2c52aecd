// The Oracle writer's reports of in-code Oracle models. This unit includes no project header (their names clash
// with the Oracle model's); the run comes from tests/reports/schema_report_run.h.
#include "core/model/base_object.h"
#include "core/model/compare_results.h"
#include "oracle/oracle_script_registration.h"
#include "reports/oracle_print.h"
#include "tests/reports/schema_report_run.h"
#include "tests/support/golden.h"
#include "tests/support/oracle_model_builder.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

QString ReadText(const QString& FileName) {
    QFile F(FileName);
    return F.open(QIODevice::ReadOnly) ? QString::fromUtf8(F.readAll()) : QString();
}

// HR.EMP on both sides; the target's NAME is longer and it lacks the default of STATUS.
TOracleTable* Employees(TOracleSchema& Schema, int NameSize, bool Default) {
    TOracleTable* T = OraModel::AddTable(Schema, "HR", "EMP");
    TOracleColumn* Id = OraModel::AddColumn(T, "ID", "NUMBER", false);
    Id->Precision = 10;
    Id->Scale = 0;
    Id->SetRawSize(10);
    OraModel::AddColumn(T, "NAME", "VARCHAR2")->SetRawSize(NameSize);
    TOracleColumn* Status = OraModel::AddColumn(T, "STATUS", "CHAR");
    Status->SetRawSize(1);
    if (Default) Status->DefaultValue = QStringLiteral("'A'");
    OraModel::AddKey(T, "EMP_PK", ctPrimary, {"ID"});
    return T;
}

class OracleReports : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Run.IsValid());
        RegisterOracleScriptClasses();
    }
    TSchemaReportRun Run;
};

// The definitions of both sides, aligned line by line and highlighted for Oracle, in the compare report.
TEST_F(OracleReports, CompareReportShowsBothDefinitions) {
    auto Src = OraModel::NewSchema(svo11_2i, "ORCL");
    auto Tgt = OraModel::NewSchema(svo11_2i, "ORCL_TEST");
    TOracleTable* A = Employees(*Src, 40, true);
    TOracleTable* B = Employees(*Tgt, 80, false);
    Run.SetRun(Src.release(), Tgt.release(), QStringLiteral("Tables"), osModified, A, B);
    TOraclePrint Print;
    Print.PrintOptions.IgnoreFilters = true;
    Print.Load(Run.Item());
    ASSERT_TRUE(Print.PrintSchemaCompare({}, nullptr)) << Print.ErrorMsg.toStdString();
    EXPECT_EQ(Run.PrintName(), "Compare Nightly");
    const QString Html = ReadText(Run.FileToPrint());
    EXPECT_TRUE(Html.contains("<span class=\"sql1-reservedword\">CREATE</span> "
                              "<span class=\"sql1-reservedword\">TABLE</span>"))
        << Html.toStdString();
    EXPECT_TRUE(Html.contains("<span class=\"sql1-string\">&#39;A&#39;</span>"));
    EXPECT_GOLDEN("reports", "oracle_compare.html", Html);
}

// One object's page: its definition in a block of its own, shown.
TEST_F(OracleReports, TreeReportOfOneTable) {
    auto Src = OraModel::NewSchema(svo11_2i, "ORCL");
    TOracleTable* A = Employees(*Src, 40, true);
    TSchema* Schema = Src.release();
    Run.SetRun(Schema, OraModel::NewSchema(svo11_2i, "ORCL_TEST").release(), QStringLiteral("Tables"), osModified, A,
               nullptr);
    TOraclePrint Print;
    Print.Load(Run.Item());
    ASSERT_TRUE(Print.PrintSchemaTree(false, A)) << Print.ErrorMsg.toStdString();
    const QString Html = ReadText(Run.FileToPrint());
    EXPECT_TRUE(Html.contains("style=\"display: block\"><pre><code>")) << Html.toStdString();
    EXPECT_GOLDEN("reports", "oracle_tree_table.html", Html);
}

} // namespace
