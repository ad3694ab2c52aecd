/*
 * Checks the dependency list that the Oracle load builds from scripted catalog rows: which pairs
 * it keeps, what each entry points to, and what is sent to the server under an include list. The
 * last test shows that a failing dependency query does not fail the load.
 */
#include "tests/oracle/oracle_scene.h"

#include "core/model/base_list.h"
#include "core/model/permission.h"
#include "schema/oracle/oracle_code.h"
#include "schema/oracle/oracle_table.h"
#include "tests/support/qstring_printer.h"

#include <gtest/gtest.h>

namespace {

// Renders the entries as "referencing -> referenced" in list order, so comparing the result checks
// the order too.
QStringList Pairs(const TOracleSchema* S) {
    QStringList Out;
    for (TPersistent* P : *S->DependencyList()) {
        const auto* D = dynamic_cast<TDependency*>(P);
        Out << D->ReferencingName + QStringLiteral(" -> ") + D->ReferencedName;
    }
    return Out;
}

// The full load's rows: a view on its own and another schema's table, a trigger on its table, a package body on
// its package head, and uses of SYS, a public synonym, an unloaded procedure and from a synonym.
TEST(OracleLoadDependencies, KeepsPairsOfLoadedObjectsOnly) {
    TOracleScene S;
    S.UseFull();
    ASSERT_TRUE(S.Load->LoadSchema()) << S.Load->ErrorMsg().toStdString();
    const TOracleSchema* M = S.Schema();
    // Both parts of each name are quoted here, unlike the plain SCOTT.EMP_V form used as a list
    // key.
    EXPECT_EQ(Pairs(M), (QStringList{QStringLiteral("\"SCOTT\".\"EMP_BIU\" -> \"SCOTT\".\"EMP\""),
                                     QStringLiteral("\"SCOTT\".\"EMP_V\" -> \"HR\".\"EXT_T\""),
                                     QStringLiteral("\"SCOTT\".\"EMP_V\" -> \"SCOTT\".\"EMP\"")}));
    // Entry 1 is the view on HR.EXT_T, the pair that crosses schemas.
    const auto* D = M->DependencyList()->Item<TDependency>(1);
    const auto* View = dynamic_cast<TBaseObject*>(M->Views()->GetDict(QStringLiteral("SCOTT.EMP_V")));
    const auto* Ext = dynamic_cast<TBaseObject*>(M->Tables()->GetDict(QStringLiteral("HR.EXT_T")));
    ASSERT_NE(View, nullptr);
    ASSERT_NE(Ext, nullptr);
    // The entry points at the loaded objects themselves, and its IDs must agree with theirs;
    // DependencyID repeats the referenced side's.
    EXPECT_EQ(D->ReferencingObject, View);
    EXPECT_EQ(D->ReferencedObject, Ext);
    EXPECT_EQ(D->ReferencingID, View->OraID());
    EXPECT_EQ(D->ReferencedID, Ext->OraID());
    EXPECT_EQ(D->DependencyID, Ext->OraID());
    EXPECT_EQ(Ext->ID, Ext->OraID());
    EXPECT_EQ(M->DependencyList()->Item<TDependency>(0)->ReferencingObject,
              M->Triggers()->GetDict(QStringLiteral("SCOTT.EMP_BIU")));
}

TEST(OracleLoadDependencies, IncludeListAsksForBothEnds) {
    TOracleScene S(QStringLiteral("12"), TDbScriptMode::Lenient);
    // The include list has to be in the settings before SetConnection hands them over and the load
    // builds its queries.
    S.Settings.WriteSchemaToInclude(QStringLiteral("SCOTT"));
    S.Conn->SetConnection(&S.Settings);
    S.UseFull();
    ASSERT_TRUE(S.Load->LoadSchema());
    // Relies on the dependency query being the last one the load sends. The OR keeps a pair with
    // only one end in SCOTT, such as an HR view on a SCOTT table, and a null owner compares as
    // '$', which matches nothing here.
    EXPECT_EQ(S.Scripted->Asked().last(),
              QStringLiteral("SELECT dep.owner, dep.name, dep.type, dep.REFERENCED_OWNER, dep.REFERENCED_NAME, "
                             "dep.REFERENCED_TYPE, dep.DEPENDENCY_TYPE FROM sys.all_dependencies dep WHERE "
                             "NVL(dep.owner,'$') IN ('SCOTT') OR NVL(dep.REFERENCED_OWNER,'$') IN ('SCOTT') "
                             "Order by dep.owner, dep.name, dep.type"));
}

TEST(OracleLoadDependencies, FailureLeavesItsAlertAndTheLoadCompletes) {
    TOracleScene S;
    S.Fail(S.Statement(QStringLiteral("SELECT dep.owner")), QStringLiteral("ORA-00942: table or view does not exist"));
    S.UseFull();
    // Unlike a failing type query, this one costs only the dependencies: the load still succeeds,
    // with an alert and an empty list.
    EXPECT_TRUE(S.Load->LoadSchema());
    EXPECT_EQ(S.Alerts(), QStringList{QStringLiteral("Within:Load Deps - ORA-00942: table or view does not exist")});
    EXPECT_EQ(S.Schema()->DependencyList()->Count(), 0);
}

} // namespace
