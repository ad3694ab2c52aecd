/*
 * Checks how the Oracle load fills synonyms, sequences, database links, materialized views and
 * their logs. Two tests pick a scripted server on a TOracleScene, call LoadSchema and then read
 * the schema. The others give TOracleFamilyLoad a server level and a few answers, in which a
 * statement prefix goes with a row of defaults and its overrides, and find the load already done.
 * Success is asserted before the schema is looked at, since the lists mean nothing after a load
 * that broke off.
 */
#include "tests/oracle/oracle_scene.h"

#include "core/model/base_list.h"
#include "schema/oracle/oracle_code.h"
#include "schema/oracle/oracle_table.h"
#include "tests/support/qstring_printer.h"

#include <gtest/gtest.h>

namespace {

// Quotes a value as a text cell. Cells without quotes are for NULL and numbers, which the tests
// write as they are.
QString Q(const char* Text) {
    return u'"' + QString::fromUtf8(Text) + u'"';
}

const TCatalogRow& SequenceRows() {
    // The upper bound is NULL by default, so a row that also sets min_value to NULL has no bounds
    // at all.
    static const TCatalogRow K{{{"sequence_name WideString", "\"S\""},
                                {"sequence_owner WideString", "\"SCOTT\""},
                                {"increment_by FmtBcd", "1"},
                                {"min_value WideString", "\"1\""},
                                {"max_value WideString", "NULL"},
                                {"cycle_flag WideString", "\"N\""},
                                {"cache_size FmtBcd", "20"},
                                {"order_flag WideString", "\"N\""},
                                {"last_number FmtBcd", "1"}}};
    return K;
}

const TCatalogRow& MViewRows() {
    // The query text ends in blanks and a line break, which the loaded definition must not keep.
    // The container is T, so a test has to supply that table as well, or the view finds no
    // container and is skipped.
    static const TCatalogRow K{{{"owner WideString", "\"SCOTT\""},
                                {"mview_name WideString", "\"MV\""},
                                {"container_name WideString", "\"T\""},
                                {"query WideMemo", "\"select * from emp  \\n \""},
                                {"updatable WideString", "\"N\""},
                                {"rewrite_enabled WideString", "\"Y\""},
                                {"refresh_mode WideString", "\"DEMAND\""},
                                {"refresh_method WideString", "\"FORCE\""},
                                {"build_mode WideString", "NULL"},
                                {"use_no_index WideString", "\"N\""},
                                {"compile_state WideString", "NULL"},
                                {"master_rollback_seg WideString", "NULL"},
                                {"master_link WideString", "NULL"},
                                {"sp_refresh_method WideString", "\"PRIMARY KEY\""},
                                {"next WideString", "NULL"},
                                {"start_with DateTime", "NULL"}}};
    return K;
}

const TCatalogRow& MViewLogRows() {
    // The defaults describe a server that has the commit SCN and purge columns; a row for an older
    // level must set those four columns to NULL. The log takes its name from master, EMP, while T
    // is the table that stores it.
    static const TCatalogRow K{{{"log_owner WideString", "\"SCOTT\""},
                                {"master WideString", "\"EMP\""},
                                {"log_table WideString", "\"T\""},
                                {"rowids WideString", "\"YES\""},
                                {"primary_key WideString", "\"NO\""},
                                {"object_id WideString", "\"NO\""},
                                {"sequence WideString", "\"NO\""},
                                {"include_new_values WideString", "\"NO\""},
                                {"commit_scn_based WideString", "\"YES\""},
                                {"filter_columns WideString", "\"NO\""},
                                {"purge_asynchronous WideString", "\"YES\""},
                                {"purge_start DateTime", "\"2021-03-04 05:06:07\""},
                                {"purge_interval WideString", "\"SYSDATE + 1\""}}};
    return K;
}

// Owner and name are both compared because different owners, PUBLIC among them, may have synonyms
// of the same name. Null means that no synonym fits both.
TOracleSynonym* SynonymOf(const TOracleSchema* S, const char* Owner, const char* Name) {
    for (TPersistent* P : *S->Synonyms())
        if (auto* Syn = dynamic_cast<TOracleSynonym*>(P);
            Syn && Syn->ReadName() == QLatin1String(Name) && Syn->ReadOwner() == QLatin1String(Owner))
            return Syn;
    return nullptr;
}

TEST(OracleLoadObjects, FullLoadReadsSynonymsSequencesAndTheUsersLinks) {
    TOracleScene S;
    S.UseFull();
    ASSERT_TRUE(S.Load->LoadSchema()) << S.Load->ErrorMsg().toStdString();
    const TOracleSchema* M = S.Schema();
    const TOracleSynonym* Public = SynonymOf(M, "PUBLIC", "EMP_SYN");
    ASSERT_NE(Public, nullptr);
    EXPECT_EQ(Public->Reference, QStringLiteral("SCOTT.EMP"));
    EXPECT_EQ(Public->ID, Public->OraID());
    const TOracleSynonym* Remote = SynonymOf(M, "SCOTT", "REMOTE_EMP");
    ASSERT_NE(Remote, nullptr);
    // A synonym that goes through a link has the link's name appended after @, while the local one
    // above ends at SCOTT.EMP.
    EXPECT_EQ(Remote->Reference, QStringLiteral("SCOTT.EMP@LINK1.EXAMPLE.COM"));
    const auto* Seq = dynamic_cast<TOracleSequence*>(M->Sequences()->GetDict(QStringLiteral("SCOTT.EMP_SEQ")));
    ASSERT_NE(Seq, nullptr);
    // Sequence numbers are kept as text, since Oracle allows far more digits than a 64-bit integer
    // holds.
    EXPECT_EQ(Seq->IncValue, QStringLiteral("1"));
    EXPECT_EQ(Seq->Cache, QStringLiteral("20"));
    EXPECT_EQ(Seq->LastNumber, QStringLiteral("21"));
    EXPECT_FALSE(Seq->Cycle);
    // without the DBA role: the connected user's links, owned by the upper-cased user name
    ASSERT_EQ(M->DBLinks()->Count(), 1);
    const auto* Link = M->DBLinks()->Item<TOracleDBLink>(0);
    EXPECT_EQ(Link->ReadOwner(), QStringLiteral("SCOTT"));
    EXPECT_EQ(Link->ReadName(), QStringLiteral("LINK1.EXAMPLE.COM"));
    EXPECT_EQ(Link->User, QStringLiteral("SCOTT"));
    EXPECT_EQ(Link->Host, QStringLiteral("remote"));
    // the link's encoded password stays on the server
    EXPECT_FALSE(Link->Definition.contains(QLatin1String("05A1B2")));
    EXPECT_TRUE(Link->Definition.contains(QLatin1String("IDENTIFIED BY VALUES ':1'")))
        << Link->Definition.toStdString();
}

// The owner must come from the catalog row here: PUBLIC is not the connected user's name, which
// the full load above gives to its link.
TEST(OracleLoadObjects, DbaReadsEveryOwnersLinks) {
    TOracleScene S;
    S.UsePrivileged();
    ASSERT_TRUE(S.Load->LoadSchema()) << S.Load->ErrorMsg().toStdString();
    ASSERT_EQ(S.Schema()->DBLinks()->Count(), 1);
    EXPECT_EQ(S.Schema()->DBLinks()->Item<TOracleDBLink>(0)->ReadOwner(), QStringLiteral("PUBLIC"));
}

TEST(OracleLoadObjects, IncompleteSynonymsAreSkippedSilently) {
    const TCatalogRow Rows{{{"synonym_name WideString", "\"SYN\""},
                            {"owner WideString", "\"SCOTT\""},
                            {"table_owner WideString", "\"SCOTT\""},
                            {"table_name WideString", "\"EMP\""},
                            {"db_link WideString", "NULL"}}};
    // Row A has no table_owner, so there is nothing it could refer to, and it must vanish without
    // an alert. Row b is complete and shows that the load goes on after a skipped row; its
    // lower-case name comes back in quotes, as Oracle would otherwise fold it to upper case.
    const TOracleFamilyLoad L(QStringLiteral("12"), QString(),
                              {{QStringLiteral("Select s.synonym_name"),
                                &Rows,
                                {{{"synonym_name", Q("A")}, {"table_owner", "NULL"}}, {{"synonym_name", Q("b")}}}}});
    ASSERT_TRUE(L.Result);
    EXPECT_TRUE(L.Scene->Alerts().isEmpty());
    ASSERT_EQ(L.Schema()->Synonyms()->Count(), 1);
    EXPECT_EQ(L.Schema()->Synonyms()->Item<TOracleSynonym>(0)->ReadName(), QStringLiteral("\"b\""));
}

TEST(OracleLoadObjects, NullBoundsTakeTheLevelsLimits) {
    // The numbers are counts of the digit 9. At 10g a missing maximum becomes 27 nines and a
    // missing minimum becomes minus 26 nines; from 11_1 on, each is one digit longer.
    for (const auto& [Level, Upper, Lower] :
         {std::tuple{"10g", 27, 26}, std::tuple{"11_1", 28, 27}, std::tuple{"12", 28, 27}}) {
        const TOracleFamilyLoad L(
            QLatin1String(Level), QString(),
            {{QStringLiteral("Select s.sequence_name"), &SequenceRows(), {{{"min_value", "NULL"}}}}});
        ASSERT_TRUE(L.Result) << Level;
        const auto* Seq = dynamic_cast<TOracleSequence*>(L.Schema()->Sequences()->GetDict(QStringLiteral("SCOTT.S")));
        ASSERT_NE(Seq, nullptr) << Level;
        EXPECT_EQ(Seq->MaxValue, QString(Upper, u'9')) << Level;
        EXPECT_EQ(Seq->MinValue, u'-' + QString(Lower, u'9')) << Level;
        // Each missing bound is reported although a limit is filled in for it, the minimum first,
        // and the load still succeeds.
        EXPECT_EQ(L.Scene->Alerts(), (QStringList{QStringLiteral("Within:Value Assign - Min value is null"),
                                                  QStringLiteral("Within:Value Assign - Max value is null")}));
    }
}

TEST(OracleLoadObjects, MaterializedViewsTakeTheirContainerOrAreSkipped) {
    // A_MV names the container GONE, which no table answer supplies, so it is skipped. B_MV keeps
    // the default container T. Table U belongs to no view and shows that only the container is
    // taken out of the table list.
    const TOracleFamilyLoad L(
        QStringLiteral("12"), QString(),
        {{QStringLiteral("Select tbls.table_name"), &TableRows(), {{}, {{"table_name", Q("U")}}}},
         {QStringLiteral("Select mv.owner"),
          &MViewRows(),
          {{{"mview_name", Q("A_MV")}, {"container_name", Q("GONE")}},
           {{"mview_name", Q("B_MV")}, {"build_mode", Q("PREBUILT")}, {"compile_state", Q("NEEDS_COMPILE")}}}}});
    ASSERT_TRUE(L.Result) << L.Scene->Load->ErrorMsg().toStdString();
    const TOracleSchema* M = L.Schema();
    ASSERT_EQ(M->MaterializedViews()->Count(), 1);
    const auto* MV = M->MaterializedViews()->Item<TOracleMaterializedView>(0);
    EXPECT_EQ(MV->ReadName(), QStringLiteral("B_MV"));
    ASSERT_NE(MV->Container(), nullptr);
    EXPECT_EQ(MV->Container()->ReadName(), QStringLiteral("T"));
    // The trailing blanks and line break of the query are trimmed before the semicolon is added;
    // otherwise it would land on a line of its own.
    EXPECT_EQ(MV->Definition, QStringLiteral("select * from emp;"));
    EXPECT_EQ(MV->RefreshMode, rmDemand);
    EXPECT_EQ(MV->RefreshMethod, rmForce);
    EXPECT_EQ(MV->BuildMode, bmPrebuilt);
    EXPECT_EQ(MV->State, mvNeedsCompile);
    // The index type is read from sp_refresh_method, whose default is PRIMARY KEY, and not from
    // refresh_method, which gives rmForce above.
    EXPECT_EQ(MV->IndexType, miPrimaryKey);
    EXPECT_TRUE(MV->RewriteEnabled);
    // the container is no table of the schema any more, in the list or its index
    EXPECT_EQ(M->Tables()->Count(), 1);
    // List and dictionary are checked separately, because a table removed from one could still be
    // found through the other.
    EXPECT_EQ(M->Tables()->GetDict(QStringLiteral("SCOTT.T")), nullptr);
    EXPECT_NE(M->Tables()->GetDict(QStringLiteral("SCOTT.U")), nullptr);
}

TEST(OracleLoadObjects, LogsBefore11_2HaveNoCommitScnOrPurge) {
    // The two levels lie on either side of the limit, and 11_2 itself already counts as new.
    for (const char* Level : {"10g", "11_2"}) {
        const bool Old = QLatin1String(Level) == u"10g";
        QMap<QString, QString> Row;
        // For 11_2 the row stays empty, so the defaults of MViewLogRows apply in full.
        if (Old)
            Row = {{"commit_scn_based", "NULL"},
                   {"purge_asynchronous", "NULL"},
                   {"purge_start", "NULL"},
                   {"purge_interval", "NULL"}};
        const TOracleFamilyLoad L(QLatin1String(Level), QString(),
                                  {{QStringLiteral("Select tbls.table_name"), &TableRows(), {{}}},
                                   {QStringLiteral("SELECT ml.log_owner"), &MViewLogRows(), {Row}}});
        ASSERT_TRUE(L.Result) << Level;
        ASSERT_EQ(L.Schema()->MaterializedViewLogs()->Count(), 1) << Level;
        const auto* Log = L.Schema()->MaterializedViewLogs()->Item<TOracleMaterializedViewLog>(0);
        EXPECT_EQ(Log->ReadName(), QStringLiteral("EMP"));
        EXPECT_TRUE(Log->RowId);
        ASSERT_NE(Log->LogTable(), nullptr);
        // The NULL cells of the older level have to become false and empty strings, without
        // failing the load.
        EXPECT_EQ(Log->CommitSCN, !Old) << Level;
        EXPECT_EQ(Log->PurgeAsynchronous, !Old) << Level;
        EXPECT_EQ(Log->PurgeStart, Old ? QString() : QStringLiteral("2021-03-04 05:06:07")) << Level;
        EXPECT_EQ(Log->PurgeInterval, Old ? QString() : QStringLiteral("SYSDATE + 1")) << Level;
        // Older servers lack these columns, so the query selects null under the same name and the
        // reader finds the same set of columns at both levels. At 11_2 the real column must be
        // asked for.
        EXPECT_EQ(L.Asked(QStringLiteral("SELECT ml.log_owner")).contains(QLatin1String("null as commit_scn_based")),
                  Old);
    }
}

} // namespace
