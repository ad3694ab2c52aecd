/*
 * Checks what the load makes of tablespaces and their files, queues, clusters and log groups. The
 * first test reads them all from one full scene. The others take the tablespace query alone
 * through its special cases: an older server, a tablespace without files, a session without
 * dictionary rights, and a failing query. KTablespaceStart finds that query by its opening words,
 * and Files renders a tablespace's file list for comparison.
 */
#include "tests/oracle/oracle_scene.h"

#include "core/model/base_list.h"
#include "schema/oracle/oracle_code.h"
#include "schema/oracle/oracle_security.h"
#include "schema/oracle/oracle_table.h"
#include "tests/support/qstring_printer.h"

#include <gtest/gtest.h>

namespace {

// Queries are recognised by how they begin, so this must match the opening of the tablespace
// statement exactly. If it drifted, the check that the query is never sent would pass for the
// wrong reason.
const QString KTablespaceStart = QStringLiteral("Select spaces.tablespace_name");

// The default row is a permanent, online tablespace TS whose columns for data files and temporary
// files are all NULL, so an unchanged row is already the case without files.
const TCatalogRow& TablespaceRows() {
    static const TCatalogRow K{{{"tablespace_name WideString", "\"TS\""},
                                {"contents WideString", "\"PERMANENT\""},
                                {"bigfile WideString", "\"NO\""},
                                {"file_name WideString", "NULL"},
                                {"bytes FmtBcd", "NULL"},
                                {"block_size FmtBcd", "8192"},
                                {"autoextensible WideString", "NULL"},
                                {"logging WideString", "\"LOGGING\""},
                                {"force_logging WideString", "\"NO\""},
                                {"status WideString", "\"ONLINE\""},
                                {"extent_management WideString", "\"LOCAL\""},
                                {"allocation_type WideString", "\"SYSTEM\""},
                                {"segment_space_management WideString", "\"AUTO\""},
                                {"retention WideString", "NULL"},
                                {"tfile_name WideString", "NULL"},
                                {"tfilesbytes FmtBcd", "NULL"},
                                {"tautoextensible WideString", "NULL"},
                                {"group_name WideString", "NULL"},
                                {"extent FmtBcd", "64"}}};
    return K;
}

// Gives name, size and an optional auto mark per file, in list order. A file without a name still
// prints its size, so the text then starts with a blank.
QStringList Files(const TOracleCatalog* C) {
    QStringList Out;
    for (TPersistent* P : *C->Files()) {
        const auto* F = dynamic_cast<TOracleDatafile*>(P);
        Out << F->Filename + u' ' + QString::number(F->Bytes) +
                   (F->AutoExtensible ? QStringLiteral(" auto") : QString());
    }
    return Out;
}

// Sizes are compared as whole megabytes. For temporary files the divisor is 1024000, so a file of
// 104857600 bytes shows as 102 and not as 100.
TEST(OracleLoadStorage, FullLoadReadsTablespacesClustersQueuesAndLogGroups) {
    TOracleScene S;
    S.UseFull();
    ASSERT_TRUE(S.Load->LoadSchema()) << S.Load->ErrorMsg().toStdString();
    const TOracleSchema* M = S.Schema();
    ASSERT_EQ(M->Catalogs()->Count(), 2);
    // Tablespaces have no owner, so the key is the bare name, unlike SCOTT.EMP for a table.
    const auto* Data = dynamic_cast<TOracleCatalog*>(M->Catalogs()->GetDict(QStringLiteral("DATA_TS")));
    ASSERT_NE(Data, nullptr);
    EXPECT_EQ(Data->CatalogType, ctPermanent);
    // Both files belong to the one DATA_TS entry; the count of two tablespaces above rules out an
    // entry per file.
    EXPECT_EQ(Files(Data),
              (QStringList{QStringLiteral("/u01/data_ts01.dbf 100 auto"), QStringLiteral("/u01/data_ts02.dbf 50")}));
    EXPECT_TRUE(Data->Retention);
    EXPECT_EQ(Data->TablespaceGroup, QStringLiteral("TS_GROUP"));
    // Despite its name, Path holds a number as text here and no file path.
    EXPECT_EQ(Data->Path, QStringLiteral("64"));
    EXPECT_TRUE(Data->AutoSegmentManagement);
    const auto* Temp = dynamic_cast<TOracleCatalog*>(M->Catalogs()->GetDict(QStringLiteral("TEMP2")));
    ASSERT_NE(Temp, nullptr);
    EXPECT_EQ(Temp->CatalogType, ctTemporary);
    // a temporary file's megabytes are the server's bytes / 1024000
    EXPECT_EQ(Files(Temp), QStringList{QStringLiteral("/u01/temp2.dbf 102 auto")});
    EXPECT_TRUE(Temp->UniformAllocationType);
    // both queue passes meet the queue: filed once
    ASSERT_EQ(M->Queues()->Count(), 1);
    EXPECT_EQ(M->Queues()->Item<TOracleQueue>(0)->QueueTable, QStringLiteral("Q_TAB"));
    // the cluster left the table list after the columns
    ASSERT_EQ(M->Clusters()->Count(), 1);
    const auto* Cluster = M->Clusters()->Item<TOracleCluster>(0);
    EXPECT_EQ(Cluster->DisplayName(), QStringLiteral("SCOTT.EMP_CLU"));
    EXPECT_EQ(Cluster->KeySize, 0);
    EXPECT_EQ(Cluster->PCTUsed, 40);
    EXPECT_EQ(Cluster->BufferPool, QStringLiteral("DEFAULT"));
    ASSERT_EQ(Cluster->ClusterColumns()->Count(), 1);
    // A key column names the clustered table it belongs to, so its table is DEPT_C and not the
    // cluster itself.
    const auto* Key = Cluster->ClusterColumns()->Item<TOracleClusterColumn>(0);
    EXPECT_EQ(Key->Column, QStringLiteral("DEPTNO"));
    EXPECT_EQ(Key->TableOwner, QStringLiteral("SCOTT"));
    EXPECT_EQ(Key->TableName, QStringLiteral("DEPT_C"));
    // The cluster has to be gone both from the list, which leaves three tables, and from the
    // lookup by key on the next line.
    EXPECT_EQ(M->Tables()->Count(), 3);
    EXPECT_EQ(M->Tables()->GetDict(QStringLiteral("SCOTT.EMP_CLU")), nullptr);
    // two log groups, one without columns
    const auto* Emp = dynamic_cast<TOracleTable*>(M->Tables()->GetDict(QStringLiteral("SCOTT.EMP")));
    ASSERT_NE(Emp, nullptr);
    ASSERT_EQ(Emp->LogGroups()->Count(), 2);
    const auto* Pk = Emp->LogGroups()->Item<TOracleLogGroup>(0);
    EXPECT_EQ(Pk->LogGroup, QStringLiteral("GRP_PK"));
    EXPECT_EQ(Pk->LogGroupType, lgPrimaryKey);
    EXPECT_TRUE(Pk->Always);
    EXPECT_TRUE(Pk->Generated);
    // A group without columns must still be kept, with an empty column list.
    EXPECT_EQ(Pk->LogColumns()->Count(), 0);
    const auto* User = Emp->LogGroups()->Item<TOracleLogGroup>(1);
    EXPECT_EQ(User->LogGroupType, lgUser);
    ASSERT_EQ(User->LogColumns()->Count(), 2);
    EXPECT_TRUE(User->LogColumns()->Item<TOracleLogColumn>(0)->Logging);
    // The second column belongs to the group although it is not logged, so it has to stay in the
    // list at position 2.
    EXPECT_FALSE(User->LogColumns()->Item<TOracleLogColumn>(1)->Logging);
    EXPECT_EQ(User->LogColumns()->Item<TOracleLogColumn>(1)->Position, 2);
}

// Columns that a 9i server does not have must read as false or empty in every tablespace.
TEST(OracleLoadStorage, OlderServersHaveNoBigFilesRetentionOrGroups) {
    TOracleScene S(QStringLiteral("9i"));
    S.UseFull();
    ASSERT_TRUE(S.Load->LoadSchema()) << S.Load->ErrorMsg().toStdString();
    for (TPersistent* P : *S.Schema()->Catalogs()) {
        const auto* C = dynamic_cast<TOracleCatalog*>(P);
        EXPECT_FALSE(C->BigFile);
        EXPECT_FALSE(C->Retention);
        EXPECT_EQ(C->TablespaceGroup, QString());
    }
    // The loop above would pass on an empty list, so the count is checked as well.
    EXPECT_EQ(S.Schema()->Catalogs()->Count(), 2);
    // The statement still returns a column of that name, with null in place of the value, so the
    // reader can ask for bigfile at this level too.
    EXPECT_TRUE(S.Statement(KTablespaceStart).first().contains(QLatin1String("null bigfile,")));
}

TEST(OracleLoadStorage, TablespaceWithoutFilesGetsOneEmptyFileAndTwoAlerts) {
    // The inner empty braces are one row without overrides, so all the file columns stay NULL.
    const TOracleFamilyLoad L(QStringLiteral("12"), QString(), {{KTablespaceStart, &TablespaceRows(), {{}}}});
    // Absent file data does not fail the load; it is reported through the alerts checked below.
    ASSERT_TRUE(L.Result);
    const auto* TS = dynamic_cast<TOracleCatalog*>(L.Schema()->Catalogs()->GetDict(QStringLiteral("TS")));
    ASSERT_NE(TS, nullptr);
    // The file gets an empty name, and its NULL size becomes 1 and not 0.
    EXPECT_EQ(Files(TS), QStringList{QStringLiteral(" 1")});
    EXPECT_EQ(L.Scene->Alerts(), (QStringList{QStringLiteral("Within:Value Assign - Tablespace filename is null"),
                                              QStringLiteral("Within:Value Assign - Tablespace filesize is null")}));
}

TEST(OracleLoadStorage, WithoutDictionaryRightsNoTablespacesAreRead) {
    TOracleScene S;
    // The role query is answered with its column but without rows, so the session holds neither of
    // the two roles.
    S.Answer({QStringLiteral("Select role From session_roles Where role in ('DBA', 'SELECT_CATALOG_ROLE')")},
             {QStringLiteral("role WideString")}, {});
    S.UseFull();
    ASSERT_TRUE(S.Load->LoadSchema()) << S.Load->ErrorMsg().toStdString();
    // Skipping the tablespaces for lack of rights is silent: no alert is raised.
    EXPECT_TRUE(S.Alerts().isEmpty()) << S.Alerts().join(u'\n').toStdString();
    EXPECT_EQ(S.Schema()->Catalogs()->Count(), 0);
    // An empty result could also come from an empty answer, so this checks that the query was not
    // sent at all.
    for (const QString& Asked : S.Scripted->Asked())
        EXPECT_FALSE(Asked.startsWith(KTablespaceStart));
}

// Tablespaces are an optional part of the load, so the failure costs one alert and LoadSchema
// still returns true.
TEST(OracleLoadStorage, FailingTablespaceQueryWarnsAndTheLoadGoesOn) {
    TOracleScene S;
    S.Fail(S.Statement(KTablespaceStart), QStringLiteral("ORA-00942: table or view does not exist"));
    S.UseFull();
    ASSERT_TRUE(S.Load->LoadSchema()) << S.Load->ErrorMsg().toStdString();
    ASSERT_EQ(S.Load->SchemaAlerts()->Count(), 1);
    // Reads the item itself and not the text from Alerts(), because the severity is under test
    // too.
    const TAlertListItem* A = S.Load->SchemaAlerts()->AlertItem(0);
    EXPECT_EQ(A->Msg,
              QStringLiteral("Within:Could not load Tablespace details - ORA-00942: table or view does not exist"));
    EXPECT_EQ(A->AlertType, esWarning);
    // The same three tables as in the full load, so the failure did not cut the table step short.
    EXPECT_EQ(S.Schema()->Tables()->Count(), 3);
}

} // namespace
