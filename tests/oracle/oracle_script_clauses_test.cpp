/*
 * Checks the SQL that the Oracle script writers produce for constraints, indexes, storage and
 * partitions. A test builds a small HR.EMP model in a TTable, sets the options, takes a writer
 * from the rig and compares its text. Some calls return their text through the last argument while
 * others put it into the writer's own sections, and several tests check which of the two is used.
 * Case tables cover the create statements, single tests cover alterations, drops and the effect of
 * options, and the longer outputs are compared with golden files. Options are set before the
 * writer is asked for text, since they decide which clauses appear.
 */
#include "core/options/compare_options.h"
#include "core/options/table_options.h"
#include "oracle/oracle_script_writers.h"
#include "tests/oracle/oracle_script_rig.h"
#include "tests/support/golden.h"
#include "tests/support/qstring_printer.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace OraRig;

// The cast is unchecked and holds only where the rig's compare options are Oracle's. The rig made
// with otSSOraComp further down has others, so it must not be passed here.
TOraCompareOptions* Compare(TRig<>& Rig) {
    return static_cast<TOraCompareOptions*>(Rig.Options->ReadCompareOptions());
}

// Every physical attribute group written.
void AllAttributes(TRig<>& Rig) {
    // TTable starts with attributes ignored; this takes that back and then opens each group by its
    // own switch. A test that wants a group left out sets that switch again afterwards.
    TOraCompareOptions* C = Compare(Rig);
    C->SetIgnoreAttributes(false);
    C->SetIgnoreLogging(false);
    C->SetIgnoreTablespaces(false);
    C->SetIgnorePhysicalAttributes(false);
    C->SetIgnoreStorage(false);
}

// A rig with one table, HR.EMP, in its source model. T points into that model, so it is valid only
// as long as the TTable.
struct TTable {
    TRig<> Rig;
    TOracleTable* T;
    explicit TTable(TGenScriptMode Mode = gsmDisplay) : Rig(Mode) {
        // Keeps clauses such as PCTFREE, STORAGE and TABLESPACE out of the expected texts unless a
        // test asks for them.
        Compare(Rig)->SetIgnoreAttributes(true);
        T = OraModel::AddTable(*Rig.Source, QStringLiteral("HR"), QStringLiteral("EMP"));
    }
};

// ---- key clauses

struct TKeyCase {
    // Becomes part of the test's name, so it has to be unique in its table and made of letters,
    // digits and underscores only, as GoogleTest requires.
    const char* Name;
    // Called inside the test with a fresh table, so a case may change the table too, as the
    // index-organised one does.
    std::function<TOracleConstraint*(TOracleTable*)> Make;
    const char* Expected;
};

// GoogleTest finds this by argument lookup, so it has to stand in the namespace of TKeyCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const TKeyCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class OracleClausesKeys : public testing::TestWithParam<TKeyCase> {};

TEST_P(OracleClausesKeys, KeyClauseByItsIndex) {
    TTable S;
    TOracleConstraint* C = GetParam().Make(S.T);
    QString Text;
    // The false asks for the constraint as a statement of its own, beginning with ALTER TABLE;
    // true gives the form used inside CREATE TABLE. The assertion stops the test if the writer
    // reports that it wrote nothing.
    ASSERT_TRUE(S.Rig.For(S.T)->DescribeConstraint(C, S.T, false, Text));
    EXPECT_EQ(Text, QString::fromUtf8(GetParam().Expected));
}

const QString KHr = QStringLiteral("HR");
const QStringList KCode{QStringLiteral("CODE")};
// The expected texts quote ID but leave CODE bare, so the two lists between them cover both ways
// of writing a column name.
const QStringList KId{QStringLiteral("ID")};

// The last argument of AddKey names the index behind the key. If it equals the constraint's name,
// a bare USING INDEX is enough; if it differs, the clause carries a whole CREATE UNIQUE INDEX in
// parentheses, because otherwise the index would lose its name.
const TKeyCase KKeyCases[] = {
    {"unique_on_index_of_its_name",
     [](TOracleTable* T) { return OraModel::AddKey(T, QStringLiteral("EMP_UK"), ctUnique, KCode, "EMP_UK"); },
     "ALTER TABLE \"HR\".\"EMP\" ADD CONSTRAINT \"EMP_UK\" UNIQUE (CODE) USING INDEX"},
    {"unique_on_index_of_other_name",
     [](TOracleTable* T) { return OraModel::AddKey(T, QStringLiteral("EMP_UK"), ctUnique, KCode, "EMP_CODE_IX"); },
     "ALTER TABLE \"HR\".\"EMP\" ADD CONSTRAINT \"EMP_UK\" UNIQUE (CODE)\n    USING INDEX (CREATE UNIQUE INDEX "
     "\"HR\".\"EMP_CODE_IX\" ON \"HR\".\"EMP\" (CODE)\n   COMPUTE STATISTICS NOCOMPRESS)"},
    {"unique_on_system_named_index",
     [](TOracleTable* T) {
         TOracleConstraint* C = OraModel::AddKey(T, QStringLiteral("EMP_UK"), ctUnique, KCode, "SYS_C0042");
         // SYS_C0042 differs from EMP_UK and would bring out the long form, but a name marked as
         // the system's own is not worth keeping, so the short form is expected.
         C->Indexed()->SysName = true;
         return C;
     },
     "ALTER TABLE \"HR\".\"EMP\" ADD CONSTRAINT \"EMP_UK\" UNIQUE (CODE) USING INDEX"},
    {"primary_on_index_of_other_name",
     [](TOracleTable* T) { return OraModel::AddKey(T, QStringLiteral("EMP_PK"), ctPrimary, KId, "EMP_ID_IX"); },
     "ALTER TABLE \"HR\".\"EMP\" ADD CONSTRAINT \"EMP_PK\" PRIMARY KEY (\"ID\")\n   USING INDEX (CREATE UNIQUE INDEX "
     "\"HR\".\"EMP_ID_IX\" ON \"HR\".\"EMP\" (\"ID\")\n   COMPUTE STATISTICS NOCOMPRESS)"},
    {"primary_of_index_organised_table",
     [](TOracleTable* T) {
         // In an index-organised table the primary key's index is the table itself, so no USING
         // INDEX may follow, even though the index has a name of its own.
         T->IOTType = itBase;
         return OraModel::AddKey(T, QStringLiteral("EMP_PK"), ctPrimary, KId, "EMP_ID_IX");
     },
     "ALTER TABLE \"HR\".\"EMP\" ADD CONSTRAINT \"EMP_PK\" PRIMARY KEY (\"ID\")"},
    {"deferrable_initially_deferred",
     [](TOracleTable* T) {
         TOracleConstraint* C = OraModel::AddKey(T, QStringLiteral("EMP_PK"), ctPrimary, KId, "EMP_PK");
         // The deferral words are expected before USING INDEX, not at the end of the statement.
         C->Deferrable = C->Deferred = true;
         return C;
     },
     "ALTER TABLE \"HR\".\"EMP\" ADD CONSTRAINT \"EMP_PK\" PRIMARY KEY (\"ID\") DEFERRABLE INITIALLY DEFERRED USING "
     "INDEX"},
    // no deferral, but its state: a check made enabled where the source's is disabled would refuse rows
    {"check_has_no_deferral_but_its_state",
     [](TOracleTable* T) {
         TOracleConstraint* C = OraModel::AddKey(T, QStringLiteral("EMP_CK"), ctCheck, {});
         C->CheckClause = QStringLiteral("SAL > 0");
         // Deferrable is set on purpose to show that it leaves no trace. The other states appear
         // as RELY DISABLE NOVALIDATE, even though TTable ignores attributes.
         C->Deferrable = C->Disabled = C->Rely = true;
         C->Validated = false;
         return C;
     },
     "ALTER TABLE \"HR\".\"EMP\" ADD CONSTRAINT \"EMP_CK\" CHECK (SAL > 0) RELY DISABLE NOVALIDATE"},
};

// The lambda names each test after its case, for example
// Rows/OracleClausesKeys.KeyClauseByItsIndex/deferrable_initially_deferred, which allows one case
// to be run by a filter.
INSTANTIATE_TEST_SUITE_P(Rows, OracleClausesKeys, testing::ValuesIn(KKeyCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(OracleClauses, StateOnlyOutsideTheTableAndRelyNotInScripts) {
    // Both modes get the same model, and the only difference expected is the word RELY, which is
    // left out in the scripter mode.
    for (TGenScriptMode Mode : {gsmDisplay, gsmScripter}) {
        TTable S(Mode);
        Compare(S.Rig)->SetIgnoreAttributes(false);
        TOracleConstraint* C = OraModel::AddKey(S.T, QStringLiteral("EMP_UK"), ctUnique, KCode, "EMP_UK");
        C->Rely = C->Disabled = true;
        C->Validated = false;
        C->Indexed()->Logging = true;
        auto W = S.Rig.For(S.T);
        QString Alone, Inline;
        W->DescribeConstraint(C, S.T, false, Alone);
        W->DescribeConstraint(C, S.T, true, Inline);
        EXPECT_EQ(Alone,
                  QStringLiteral("ALTER TABLE \"HR\".\"EMP\" ADD CONSTRAINT \"EMP_UK\" UNIQUE (CODE) USING INDEX "
                                 "LOGGING%1 DISABLE NOVALIDATE")
                      .arg(Mode == gsmScripter ? QString() : QStringLiteral(" RELY")));
        // Inside CREATE TABLE the same constraint shows neither its state nor the index's logging.
        EXPECT_EQ(Inline, QStringLiteral(" CONSTRAINT \"EMP_UK\" UNIQUE (CODE) USING INDEX"));
        // An index in full after USING INDEX keeps its logging inside.
        TOracleConstraint* Own = OraModel::AddKey(S.T, QStringLiteral("EMP_UK2"), ctUnique, KCode, "EMP_UK2_IX");
        // This constraint is validated and enabled, so no state words follow and the text has to
        // end with the parenthesis that closes the index statement. Its index has no logging set,
        // hence NOLOGGING.
        Own->Validated = true;
        W->DescribeConstraint(Own, S.T, false, Alone);
        EXPECT_TRUE(Alone.endsWith(QStringLiteral(" NOLOGGING)"))) << Alone.toStdString();
    }
}

TEST(OracleClauses, AStateChangeModifiesTheConstraintAnIndexChangeAltersTheIndex) {
    TTable S;
    AllAttributes(S.Rig);
    TOracleConstraint* Src = OraModel::AddKey(S.T, QStringLiteral("EMP_PK"), ctPrimary, KId, "EMP_PK");
    TOracleConstraint* Tgt = OraModel::AddKey(S.T, QStringLiteral("EMP_PK"), ctPrimary, KId, "EMP_PK");
    // Only the constraint's state differs from the target here. The change is expected in the
    // writer's own sections, and Result has to stay empty.
    Src->Rely = true;
    Src->Validated = false;
    auto W = S.Rig.For(S.T);
    QString Result;
    W->DescribeAlterConstraint(Src, Tgt, Result);
    EXPECT_TRUE(Result.isEmpty());
    EXPECT_EQ(Sections(*W), QStringLiteral("ALTER TABLE \"HR\".\"EMP\" MODIFY CONSTRAINT EMP_PK RELY NOVALIDATE;\r\n"));

    // The state now equals the target's again, which leaves the index's PCTFREE as the only
    // difference. The places are swapped: the sections stay empty and Result carries an ALTER
    // INDEX.
    Src->Rely = false;
    Src->Validated = true;
    Src->Indexed()->PCTFree = 20;
    // A new writer is needed because the first still holds its MODIFY CONSTRAINT statement, which
    // would spoil the check for empty sections.
    auto Index = S.Rig.For(S.T);
    Index->DescribeAlterConstraint(Src, Tgt, Result);
    EXPECT_TRUE(Sections(*Index).isEmpty());
    EXPECT_EQ(Result, QStringLiteral("ALTER INDEX \"HR\".\"EMP_PK\"\nREBUILD PCTFREE 20 "));
    // With PCTFREE equal again only INITRANS differs, and that is altered without a REBUILD. The
    // exact comparison also shows that the call replaces the former content of Result and does not
    // append to it.
    Src->Indexed()->PCTFree = Tgt->Indexed()->PCTFree;
    Src->Indexed()->IniTrans = 8;
    Index->DescribeAlterConstraint(Src, Tgt, Result);
    EXPECT_EQ(Result, QStringLiteral("ALTER INDEX \"HR\".\"EMP_PK\"\nINITRANS 8 "));
}

TEST(OracleClauses, DropsGoToThePreSection) {
    TTable S;
    TOracleConstraint* Pk = OraModel::AddKey(S.T, QStringLiteral("EMP_PK"), ctPrimary, KId, "EMP_PK");
    // A leading minus marks a descending column: "-BRANCH" comes out as "BRANCH" DESC, while CODE
    // has no direction.
    TOracleConstraint* Uk = OraModel::AddKey(S.T, QStringLiteral("EMP_UK"), ctUnique, {"CODE", "-BRANCH"});
    TOracleConstraint* Ck = OraModel::AddKey(S.T, QStringLiteral("EMP_CK"), ctCheck, {});
    TOracleIndex* Ix = OraModel::AddIndex(S.T, QStringLiteral("EMP_IX"), itIndex, {QStringLiteral("NAME")});
    auto W = S.Rig.For(S.T);
    // Turns on the REM lines that announce each drop in the expected text.
    W->ShowPrint = true;
    // Each kind is dropped in its own way: the primary key without a name but with its index, the
    // unique key by its column list, the check by its name and the index by DROP INDEX.
    W->DescribeDropConstraint(Pk);
    W->DescribeDropConstraint(Uk);
    W->DescribeDropConstraint(Ck);
    W->DescribeDropIndex(Ix);
    // Drops belong before the statements that create things, so the main script has to stay empty
    // and everything has to be in the pre-script, in the order of the calls.
    EXPECT_TRUE(W->Script().isEmpty());
    EXPECT_EQ(W->PreScript().join(QStringLiteral("\r\n")),
              QStringLiteral("\r\nREM Dropping Primary Key EMP_PK from \"HR\".\"EMP\"\r\n"
                             "ALTER TABLE \"HR\".\"EMP\" DROP PRIMARY KEY DROP INDEX;\r\n"
                             "\r\nREM Dropping Constraint EMP_UK from \"HR\".\"EMP\"\r\n"
                             "ALTER TABLE \"HR\".\"EMP\" DROP UNIQUE (CODE, \"BRANCH\" DESC);\r\n"
                             "\r\nREM Dropping Constraint EMP_CK from \"HR\".\"EMP\"\r\n"
                             "ALTER TABLE \"HR\".\"EMP\" DROP CONSTRAINT \"EMP_CK\";\r\n"
                             "\r\nREM Dropping Index EMP_IX from \"HR\".\"EMP\"\r\n"
                             "DROP INDEX \"HR\".\"EMP_IX\";"));
}

// ---- index statements

struct TIndexCase {
    const char* Name;
    // Returns an index already added to the table it was given; the table is fresh for each case,
    // so the cases can share the name EMP_IX.
    std::function<TOracleIndex*(TOracleTable*)> Make;
    const char* Expected;
};

void PrintTo(const TIndexCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class OracleClausesIndexes : public testing::TestWithParam<TIndexCase> {};

TEST_P(OracleClausesIndexes, HeadAndOptionsByIndexType) {
    TTable S;
    TOracleIndex* I = GetParam().Make(S.T);
    QString Text;
    S.Rig.For(S.T)->DescribeIndex(I, S.T, false, false, 0, false, Text);
    // An empty Expected is a case too: the index of an index-organised table has no statement of
    // its own, so the text has to be empty.
    EXPECT_EQ(Text, QString::fromUtf8(GetParam().Expected));
}

TOracleIndex* Ix(TOracleTable* T, TIndexType Type, const QStringList& Cols, bool Unique = false) {
    return OraModel::AddIndex(T, QStringLiteral("EMP_IX"), Type, Cols, Unique);
}

// The column lists use a small notation: "-HIRED" becomes HIRED DESC, and "=UPPER(\"NAME\")" is an
// expression written as it stands, without the equals sign. Anything else is a name, quoted where
// needed: Mixed without quotes would be read by Oracle as MIXED.
const TIndexCase KIndexCases[] = {
    {"plain", [](TOracleTable* T) { return Ix(T, itIndex, {"NAME"}); },
     "CREATE INDEX \"HR\".\"EMP_IX\" ON \"HR\".\"EMP\" (\"NAME\")\n   COMPUTE STATISTICS NOCOMPRESS"},
    {"unique_with_desc_column",
     [](TOracleTable* T) {
         return Ix(T, itIndex, {"NAME", "-HIRED"}, true);
     },
     "CREATE UNIQUE INDEX \"HR\".\"EMP_IX\" ON \"HR\".\"EMP\" (\"NAME\", HIRED DESC)\n   COMPUTE STATISTICS "
     "NOCOMPRESS"},
    {"function_expression",
     [](TOracleTable* T) {
         return Ix(T, itFunction, {"=UPPER(\"NAME\")", "Mixed"});
     },
     "CREATE INDEX \"HR\".\"EMP_IX\" ON \"HR\".\"EMP\" (UPPER(\"NAME\"), \"Mixed\")\n   COMPUTE STATISTICS NOCOMPRESS"},
    {"bitmap", [](TOracleTable* T) { return Ix(T, itBitmap, {"DEPT"}); },
     "CREATE BITMAP INDEX \"HR\".\"EMP_IX\" ON \"HR\".\"EMP\" (DEPT)\n   COMPUTE STATISTICS NOCOMPRESS"},
    {"reverse_unusable_compressed",
     [](TOracleTable* T) {
         TOracleIndex* I = Ix(T, itReverse, {"ID"});
         // Options follow a fixed order, REVERSE, UNUSABLE, COMPUTE STATISTICS and then
         // compression, where CompressionKey supplies the number in COMPRESS 2. An index that is
         // not compressed says NOCOMPRESS.
         I->Unusable = I->Compressed = true;
         I->CompressionKey = 2;
         return I;
     },
     "CREATE INDEX \"HR\".\"EMP_IX\" ON \"HR\".\"EMP\" (\"ID\")\n   REVERSE UNUSABLE COMPUTE STATISTICS COMPRESS 2"},
    {"domain_with_quoted_parameters",
     [](TOracleTable* T) {
         TOracleIndex* I = Ix(T, itDomain, {"NOTES"});
         I->DomainOwner = QStringLiteral("CTXSYS");
         I->DomainName = QStringLiteral("CONTEXT");
         // The parameters go into a quoted SQL literal, so each quote inside is doubled: 'my_list'
         // becomes ''my_list''. A domain index also gets neither statistics nor compression words.
         I->DomainParams = QStringLiteral("stoplist 'my_list'");
         return I;
     },
     "CREATE INDEX \"HR\".\"EMP_IX\" ON \"HR\".\"EMP\" (NOTES)\n   INDEXTYPE IS \"CTXSYS\".CONTEXT PARAMETERS "
     "('stoplist ''my_list''')"},
    {"spatial", [](TOracleTable* T) { return Ix(T, itSpatial, {"SHAPE"}); },
     "CREATE INDEX \"HR\".\"EMP_IX\" ON \"HR\".\"EMP\" (SHAPE)\n   INDEXTYPE IS MDSYS.SPATIAL_INDEX COMPUTE "
     "STATISTICS NOCOMPRESS"},
    {"index_organised_has_no_statement", [](TOracleTable* T) { return Ix(T, itIOT, {"ID"}); }, ""},
    {"converted_primary_key", [](TOracleTable* T) { return Ix(T, itPrimary, {"ID"}); },
     "ALTER TABLE \"HR\".\"EMP\" ADD CONSTRAINT \"EMP_IX\" PRIMARY KEY (\"ID\")"},
};

INSTANTIATE_TEST_SUITE_P(Rows, OracleClausesIndexes, testing::ValuesIn(KIndexCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(OracleClauses, AConvertedPrimaryKeyIsUnnamedUnderIgnoredNames) {
    TTable S;
    // The same index gave ADD CONSTRAINT "EMP_IX" in the case table. With names ignored the
    // constraint goes unnamed and the server picks a name.
    S.Rig.Options->ReadTableOptions()->SetIgnoreIndexAndConstraintNames(true);
    QString Text;
    S.Rig.For(S.T)->DescribeIndex(Ix(S.T, itPrimary, {"ID"}), S.T, false, false, 0, false, Text);
    EXPECT_EQ(Text, QStringLiteral("ALTER TABLE \"HR\".\"EMP\" ADD PRIMARY KEY (\"ID\")"));
}

// An index with every physical attribute set.
TOracleIndex* Physical(TOracleTable* T) {
    // Each call adds another index of the same name, so two calls give a source and a target that
    // are equal until a test changes one of them.
    TOracleIndex* I = Ix(T, itIndex, {"NAME"});
    I->PCTFree = 5;
    I->IniTrans = 4;
    I->Logging = true;
    I->InitialExtent = QStringLiteral("65536");
    // DEFAULT means there is nothing to state: neither this nor the buffer pool shows up in the
    // STORAGE clause expected below.
    I->NextExtent = QStringLiteral("DEFAULT");
    I->MaxExtent = QStringLiteral("2147483645");
    // A zero is written when an index is created but left out when one is altered; the next two
    // tests rely on this value for both.
    I->PCTIncrease = QStringLiteral("0");
    I->Freelists = 2;
    I->FreelistGroups = 1;
    I->BufferPool = QStringLiteral("DEFAULT");
    I->SetIndexGroup(QStringLiteral("IDX_DATA"));
    return I;
}

TEST(OracleClauses, PhysicalAttributesOnlyBetweenOracleModels) {
    TTable S;
    AllAttributes(S.Rig);
    QString Text;
    S.Rig.For(S.T)->DescribeIndex(Physical(S.T), S.T, false, false, 0, false, Text);
    EXPECT_EQ(Text, QStringLiteral("CREATE INDEX \"HR\".\"EMP_IX\" ON \"HR\".\"EMP\" (\"NAME\")\n"
                                   "   PCTFREE 5 INITRANS 4 COMPUTE STATISTICS NOCOMPRESS LOGGING\n"
                                   "  STORAGE (INITIAL 65536 MAXEXTENTS 2147483645 PCTINCREASE 0 FREELISTS 2 "
                                   "FREELIST GROUPS 1)\n"
                                   "   TABLESPACE IDX_DATA"));

    // A SQL Server source converted for an Oracle target compares under options that are not Oracle's.
    TRig<> Converted(gsmScripter, otSSOraComp);
    // The index is the same as above, but only the head of the statement is left; even COMPUTE
    // STATISTICS NOCOMPRESS is gone.
    TOracleTable* T = OraModel::AddTable(*Converted.Source, QStringLiteral("HR"), QStringLiteral("EMP"));
    TOracleIndex* I = Physical(T);
    auto W = Converted.For(T);
    QString Plain, Storage;
    W->DescribeIndex(I, T, false, false, 0, false, Plain);
    // Storage is asked for directly as well, which shows that it is empty by itself and not merely
    // skipped by DescribeIndex.
    W->DescribeStorage(I, nullptr, Storage);
    EXPECT_EQ(Plain, QStringLiteral("CREATE INDEX \"HR\".\"EMP_IX\" ON \"HR\".\"EMP\" (\"NAME\")"));
    EXPECT_TRUE(Storage.isEmpty());
}

TEST(OracleClauses, AlterStorageNamesOnlyChangesAndNeverAZeroIncrease) {
    TTable S;
    AllAttributes(S.Rig);
    TOracleIndex* Src = Physical(S.T);
    TOracleIndex* Tgt = Physical(S.T);
    // The one difference that is to be written: INITIAL goes from 65536 to 131072.
    Src->InitialExtent = QStringLiteral("131072");
    // The source has 0 and the target 50, so they differ, but a zero increase is not written in an
    // alteration.
    Tgt->PCTIncrease = QStringLiteral("50");
    // A source value of DEFAULT is not written either, although the target has 1048576. The values
    // left untouched are equal and stay out as well.
    Src->NextExtent = QStringLiteral("DEFAULT");
    Tgt->NextExtent = QStringLiteral("1048576");
    QString Storage;
    S.Rig.For(S.T)->DescribeStorage(Src, Tgt, Storage);
    EXPECT_EQ(Storage, QStringLiteral("  STORAGE (INITIAL 131072)"));
}

TEST(OracleClauses, AlterIndexRebuildsIntoAnotherTablespace) {
    TTable S(gsmScripter);
    AllAttributes(S.Rig);
    TOracleIndex* Src = Physical(S.T);
    TOracleIndex* Tgt = Physical(S.T);
    // Tablespace and compression both differ, and one REBUILD takes care of the two together. The
    // double blank after REBUILD is part of the expected text.
    Src->SetIndexGroup(QStringLiteral("IDX_NEW"));
    Src->Compressed = true;
    Src->CompressionKey = 1;
    QString Text;
    auto W = S.Rig.For(S.T);
    W->DescribeAlterIndex(Src, Tgt, Text);
    EXPECT_EQ(Text, QStringLiteral("ALTER INDEX \"HR\".\"EMP_IX\"\nREBUILD  COMPRESS 1\nTABLESPACE \"IDX_NEW\""));
    EXPECT_EQ(Src->MappedTablespace, QStringLiteral("IDX_NEW"));
    // Tablespace and compression still differ from the target, but an index that is to be unusable
    // gets this word alone and no rebuild.
    Src->Unusable = true;
    W->DescribeAlterIndex(Src, Tgt, Text);
    EXPECT_EQ(Text, QStringLiteral("ALTER INDEX \"HR\".\"EMP_IX\"\nUNUSABLE"));
    Src->Unusable = false;
    // Likewise a target that is disabled is only enabled here; the other differences are not
    // written in the same statement.
    Tgt->Disabled = true;
    W->DescribeAlterIndex(Src, Tgt, Text);
    EXPECT_EQ(Text, QStringLiteral("ALTER INDEX \"HR\".\"EMP_IX\"\nENABLE"));
    Tgt->Disabled = false;
    // The target now matches the source in everything changed so far, so the text has to come back
    // empty, which also means the former statement was cleared.
    Tgt->SetIndexGroup(QStringLiteral("IDX_NEW"));
    Tgt->Compressed = true;
    Tgt->CompressionKey = 1;
    W->DescribeAlterIndex(Src, Tgt, Text);
    EXPECT_TRUE(Text.isEmpty()) << Text.toStdString();
    // The source is usable and the target is not. A REBUILD without options is enough to make the
    // index usable again.
    Tgt->Unusable = true;
    W->DescribeAlterIndex(Src, Tgt, Text);
    EXPECT_EQ(Text, QStringLiteral("ALTER INDEX \"HR\".\"EMP_IX\"\nREBUILD "));
}

// ---- partitioned indexes

TOraclePartition* AddPartition(TOracleIndex* I, const QString& Name, const QString& High = QString()) {
    // NewItem adds the partition to the index's list, so the order of calls is the order of
    // partitions, and the one with MAXVALUE has to be added last. High stays empty for a local
    // index, whose bounds come from the table's partitions.
    auto* P = OraModel::NewItem<TOraclePartition>(I->Partitions());
    P->Partition = Name;
    P->HighValue = High;
    P->PartitionItemType = piIndex;
    return P;
}

TEST(OracleClauses, PartitionedIndexesMatchTheirGoldens) {
    TTable S;
    AllAttributes(S.Rig);
    // Storage and physical attributes are switched off again, while tablespaces stay compared; the
    // last part of the test shows that the partition clause depends on them.
    Compare(S.Rig)->SetIgnoreStorage(true);
    Compare(S.Rig)->SetIgnorePhysicalAttributes(true);
    TOracleIndex* Local = OraModel::AddIndex(S.T, QStringLiteral("EMP_LOCAL_IX"), itIndex, {"HIRED"});
    Local->Partitioned = Local->PartitionLocal = true;
    Local->PartitionType = ptRange;
    Local->Logging = true;
    AddPartition(Local, QStringLiteral("P2020"));
    TOraclePartition* Last = AddPartition(Local, QStringLiteral("PMAX"));
    auto* Sub = OraModel::NewItem<TOraclePartition>(Last->SubPartitions());
    // A subpartition carries its parent's name in Partition and its own in Subpartition.
    Sub->Partition = QStringLiteral("PMAX");
    Sub->Subpartition = QStringLiteral("PMAX_S1");
    // Unlike the local index, a global one has to state its own partitioning, so it needs the
    // partition column and a high value for each partition: 1000 for P1 and MAXVALUE for PMAX.
    TOracleIndex* Global = OraModel::AddIndex(S.T, QStringLiteral("EMP_GLOBAL_IX"), itIndex, {"ID"});
    Global->Partitioned = true;
    Global->PartitionType = ptRange;
    OraModel::NewItem<TBaseColumn>(Global->PartitionCols())->ColName = QStringLiteral("ID");
    AddPartition(Global, QStringLiteral("P1"), QStringLiteral("1000"));
    AddPartition(Global, QStringLiteral("PMAX"), QStringLiteral("MAXVALUE"));
    S.Rig.Options->ReadScriptOptions()->SetAddSemi(true);
    auto W = S.Rig.For(S.T);
    W->ShowHints = true;
    ASSERT_TRUE(W->DescribeIndexes());
    // DescribeIndexes collects its lines in FIndexes, so they are joined here; the last line break
    // is added because join puts breaks only between lines.
    EXPECT_GOLDEN(QStringLiteral("oracle/script"), QStringLiteral("partitioned_indexes.sql"),
                  W->FIndexes.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));

    // Without tablespaces compared, no partition clause.
    Compare(S.Rig)->SetIgnoreTablespaces(true);
    QString Text;
    S.Rig.For(S.T)->DescribeIndex(Local, S.T, false, false, 0, false, Text);
    EXPECT_EQ(Text, QStringLiteral("CREATE INDEX \"HR\".\"EMP_LOCAL_IX\" ON \"HR\".\"EMP\" (HIRED)\n"
                                   "   COMPUTE STATISTICS NOCOMPRESS LOGGING"));
}

} // namespace

namespace {

// The statement helpers of a table writer, each on a fresh writer under a heading.
TEST(OracleClauses, TableKeysIndexesAndTriggersMatchTheirGolden) {
    TTable S;
    S.Rig.Options->ReadScriptOptions()->SetAddSemi(true);
    OraModel::AddKey(S.T, QStringLiteral("EMP_PK"), ctPrimary, KId, "EMP_PK");
    // The key and its index have different names, so the golden contains the long form of USING
    // INDEX beside the short one of EMP_PK.
    OraModel::AddKey(S.T, QStringLiteral("EMP_UK"), ctUnique, KCode, "EMP_CODE_IX");
    OraModel::AddIndex(S.T, QStringLiteral("EMP_NAME_IX"), itIndex, {"NAME"});
    OraModel::AddIndex(S.T, QStringLiteral("EMP_DEPT_BIX"), itBitmap, {"DEPT"});
    auto* Trigger = OraModel::AddObject<TOracleTrigger>(S.T->Triggers(), KHr, QStringLiteral("EMP_TRG"));
    // A disabled trigger needs more than its definition to be reproduced, which is why this one is
    // not left enabled.
    Trigger->Enabled = false;
    Trigger->Definition = QStringLiteral("TRIGGER emp_trg BEFORE INSERT ON emp\nBEGIN\n  NULL;\nEND;");
    auto* View = OraModel::AddObject<TOracleView>(S.Rig.Source->Views(), KHr, QStringLiteral("EMP_V"));
    auto* Proc = OraModel::AddObject<TOracleStoredProcedure>(S.Rig.Source->Procedures(), KHr, QStringLiteral("P"));

    QString Text;
    // Appends a writer's sections under a heading to Text, so one golden file holds all the parts
    // and the headings show which part changed.
    auto section = [&Text](const char* Heading, const TBaseScript& W) {
        Text += QStringLiteral("-- ==== %1\r\n").arg(QString::fromUtf8(Heading)) + Sections(W);
    };
    auto Separate = S.Rig.For(S.T);
    Separate->ShowHints = true;
    Separate->DescribeConstraints();
    Separate->DescribeIndexes();
    // The index lines are in FIndexes and not yet in the script, so they are copied over for
    // Sections to show them after the constraints.
    for (const QString& Line : Separate->FIndexes)
        Separate->AddStr(Line, teNo);
    section("constraints and indexes", *Separate);

    auto Inline = S.Rig.For(S.T);
    Inline->ShowHints = true;
    Inline->GenerateInlineConstraints = true;
    // The helper writes only the constraint lines, so the surrounding CREATE TABLE and its one
    // column are put in by hand. The order of calls matters: head and column, then the
    // constraints, then the closing parenthesis with its semicolon.
    Inline->AddStr(QStringLiteral("CREATE TABLE \"HR\".\"EMP\" ("), teNo);
    Inline->AddStr(QStringLiteral("   \"ID\" NUMBER NOT NULL"), teNo);
    Inline->DescribeNeededInlineConstraints();
    Inline->AddStr(QStringLiteral(")"), teSemi);
    Inline->DescribeIndexes();
    section("inline", *Inline);

    auto Triggers = S.Rig.For(S.T);
    Triggers->ShowHints = true;
    Triggers->IncludeTriggerinTable = true;
    Triggers->GenEmbeddedTrigger(S.T);
    section("embedded triggers", *Triggers);

    // The casts give the view and the procedure one common type, which the braced list needs. Each
    // gets its own writer, so the second section does not repeat the first.
    for (TBasicObject* Object : {static_cast<TBasicObject*>(View), static_cast<TBasicObject*>(Proc)}) {
        auto Refresh = S.Rig.For(Object);
        Refresh->ShowHints = true;
        Refresh->DescribeRefreshModule();
        section("refresh", *Refresh);
    }
    EXPECT_GOLDEN(QStringLiteral("oracle/script"), QStringLiteral("table_clauses.sql"), Text);
}

} // namespace
