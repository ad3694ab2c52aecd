#include "compare/script_environment.h"
#include "oracle/oracle_library.h"
#include "tests/oracle/oracle_scene.h"
#include "tests/oracle/oracle_script_rig.h"
#include "tests/oracle/oracle_sync_rig.h"
#include "tests/support/oracle_model_builder.h"
#include "tests/support/qstring_printer.h"

#include <gtest/gtest.h>

namespace {

// One side as the loader gives it from the level's replayed database.
std::unique_ptr<TSchema> Replayed(const QString& Level) {
    TOracleScene Scene(Level);
    Scene.UseFull();
    if (!Scene.Load->LoadSchema()) return nullptr;
    return Scene.Load->TakeSchema();
}

} // namespace

// Every level's replayed database against itself: the compare finds nothing, and the script is its frame alone
// (tables included, now that their writer scripts them).
TEST(OracleRoundTrip, ReplayedSideAgainstItselfGivesOnlyTheFrame) {
    TScriptEnvironmentScope Clock(OraRig::Pinned());
    RegisterOracleLibrary();
    for (const char* Level : {"10g", "11_2", "12"}) {
        auto A = Replayed(QString::fromUtf8(Level));
        auto B = Replayed(QString::fromUtf8(Level));
        ASSERT_TRUE(A && B) << Level;
        ASSERT_GT(static_cast<TOracleSchema*>(A.get())->Tables()->Count(), 0) << Level;
        OraSync::TSync Sync(A.release(), B.release());
        ASSERT_TRUE(Sync.Compare()) << Level << ": " << Sync.Error.toStdString();
        EXPECT_FALSE(Sync.HasDifference()) << Level;
        const OraSync::TRun Run = Sync.Script();
        ASSERT_TRUE(Run.Error.isEmpty()) << Level << ": " << Run.Error.toStdString();
        EXPECT_TRUE(Run.Steps.isEmpty()) << Level << ": " << Run.Steps.join(u' ').toStdString();
        QStringList Statements;
        for (const QString& Line : Run.Script.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            if (!Line.startsWith(QStringLiteral("-- ")) && !Line.startsWith(QStringLiteral("SET ")) &&
                Line != QStringLiteral("--") && Line != QStringLiteral("-- ") &&
                Line != QStringLiteral("REM Script complete"))
                Statements << Line;
        EXPECT_TRUE(Statements.isEmpty()) << Level << ":\n" << Run.Script.toStdString();
        EXPECT_TRUE(Run.Script.endsWith(QStringLiteral("REM Script complete\r\n"))) << Level;
    }
}

// The 12c replay against itself with a column and a table added to the source: the script adds exactly those.
TEST(OracleRoundTrip, AddedColumnAndTableOfAReplayedSideAreScripted) {
    TScriptEnvironmentScope Clock(OraRig::Pinned());
    RegisterOracleLibrary();
    auto A = Replayed(QStringLiteral("12"));
    auto B = Replayed(QStringLiteral("12"));
    ASSERT_TRUE(A && B);
    auto* S = static_cast<TOracleSchema*>(A.get());
    TOracleTable* Emp = nullptr;
    for (TPersistent* P : *S->Tables())
        if (auto* T = dynamic_cast<TOracleTable*>(P); T && T->ReadName() == u"EMP") Emp = T;
    ASSERT_TRUE(Emp);
    OraModel::AddColumn(Emp, QStringLiteral("BONUS"), QStringLiteral("NUMBER"));
    auto* New = OraModel::AddTable(*S, QStringLiteral("SCOTT"), QStringLiteral("NEW_T"));
    New->ObjectType = otTable;
    OraModel::AddColumn(New, QStringLiteral("ID"), QStringLiteral("NUMBER"), false);
    OraSync::TSync Sync(A.release(), B.release());
    ASSERT_TRUE(Sync.Compare()) << Sync.Error.toStdString();
    ASSERT_TRUE(Sync.HasDifference());
    const OraSync::TRun Run = Sync.Script();
    ASSERT_TRUE(Run.Error.isEmpty()) << Run.Error.toStdString();
    EXPECT_EQ(Run.Steps.join(u' '),
              QStringLiteral("tdNone/tdCreateColumn tdNone/tdUpdateTableCreates tdNone/tdCreateObject"));
    const QString Body = Run.Script.section(QStringLiteral("SET DEFINE OFF;\r\n"), 1);
    EXPECT_EQ(Body, QStringLiteral("\r\nREM Altering Table SCOTT.EMP\r\n"
                                   "ALTER TABLE \"SCOTT\".\"EMP\"\n   ADD (\n      BONUS NUMBER NULL\n   );\r\n\r\n"
                                   "REM Creating \"SCOTT\".\"NEW_T\" table\r\n"
                                   "CREATE TABLE \"SCOTT\".\"NEW_T\" (\r\n   \"ID\" NUMBER NOT NULL\r\n"
                                   ") NOCOMPRESS NOLOGGING;\r\n\r\nREM Script complete\r\n"))
        << Run.Script.toStdString();
}
