/*
 * Runs the Oracle schema load against scripted catalog answers and checks how constraints, foreign
 * keys, indexes and view flags end up attached to tables and views. Most tests hand
 * TOracleFamilyLoad a server level, a schema filter and a list of answers, where a statement
 * prefix is paired with a row of column defaults and the rows that override it. The load has
 * already run once that object exists, so a test reads Result first, then the schema, the load's
 * own lists, its alerts and the SQL it asked. The last test drives a TOracleScene by hand to
 * script a failing query.
 */
#include "tests/oracle/oracle_scene.h"

#include "core/model/base_list.h"
#include "schema/oracle/oracle_code.h"
#include "schema/oracle/oracle_keys.h"
#include "schema/oracle/oracle_table.h"
#include "tests/support/golden.h"
#include "tests/support/qstring_printer.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using TValues = QMap<QString, QString>;

// Wraps a value in the double quotes that the catalog rows use for text; NULL and numbers are
// passed bare instead. Nothing inside is escaped here, so a quote within the value must arrive
// with its own backslash, as in the search condition of SYS_C1 below.
QString Q(const char* Text) {
    return u'"' + QString::fromUtf8(Text) + u'"';
}

// The constraint query's columns, defaulting to an enabled primary key PK_T of SCOTT.T on column C.
const TCatalogRow& ConstraintRows() {
    // The row is static because the tests put its address into their answers, and that address
    // must outlive the call. A test row names just the columns it changes: {{}} stands for one row
    // of plain defaults, and a row that sets only column_name still describes PK_T.
    static const TCatalogRow K{{{"owner WideString", "\"SCOTT\""},
                                {"table_name WideString", "\"T\""},
                                {"constraint_name WideString", "\"PK_T\""},
                                {"constraint_type WideString", "\"P\""},
                                {"search_condition WideMemo", "NULL"},
                                {"status WideString", "\"ENABLED\""},
                                {"generated WideString", "\"USER NAME\""},
                                {"deferrable WideString", "\"NOT DEFERRABLE\""},
                                {"deferred WideString", "\"IMMEDIATE\""},
                                {"validated WideString", "\"VALIDATED\""},
                                {"rely WideString", "NULL"},
                                {"column_name WideMemo", "\"C\""},
                                {"position FmtBcd", "1"},
                                {"index_owner WideString", "\"SCOTT\""},
                                {"index_name WideString", "\"PK_T\""},
                                {"view_related WideString", "NULL"},
                                {"invalid WideString", "NULL"}}};
    return K;
}

// The foreign key query's columns, defaulting to FK_T of SCOTT.T on column C referencing SCOTT.PK_P.
const TCatalogRow& ForeignKeyRows() {
    // Rows that share a constraint_name make up one key, one row per column. A two-column key
    // therefore repeats its name and any changed rule in the second row, and sets column_name and
    // position 2 there.
    static const TCatalogRow K{{{"owner WideString", "\"SCOTT\""},
                                {"table_name WideString", "\"T\""},
                                {"constraint_name WideString", "\"FK_T\""},
                                {"r_owner WideString", "\"SCOTT\""},
                                {"r_constraint_name WideString", "\"PK_P\""},
                                {"deferrable WideString", "\"NOT DEFERRABLE\""},
                                {"deferred WideString", "\"IMMEDIATE\""},
                                {"generated WideString", "\"USER NAME\""},
                                {"rely WideString", "NULL"},
                                {"validated WideString", "\"VALIDATED\""},
                                {"column_name WideMemo", "\"C\""},
                                {"position FmtBcd", "1"},
                                {"delete_rule WideString", "\"NO ACTION\""},
                                {"status WideString", "\"ENABLED\""}}};
    return K;
}

// One row pairs a column of the inner table with one of the outer table, by default P.NAME with
// T.C. The index it names must also be among the loaded indexes, or there is nothing to hang the
// pair on.
const TCatalogRow& BitmapRows() {
    static const TCatalogRow K{{{"index_owner WideString", "\"SCOTT\""},
                                {"index_name WideString", "\"BJ_IX\""},
                                {"inner_table_owner WideString", "\"SCOTT\""},
                                {"inner_table_name WideString", "\"P\""},
                                {"inner_table_column WideString", "\"NAME\""},
                                {"outer_table_owner WideString", "\"SCOTT\""},
                                {"outer_table_name WideString", "\"T\""},
                                {"outer_table_column WideString", "\"C\""}}};
    return K;
}

// The view query's columns, defaulting to the view SCOTT.EMP_V.
const TCatalogRow& ViewRows() {
    // Owner and name together give SCOTT.EMP_V, the key under which tests fetch the view. A
    // constraint row reaches the view by carrying EMP_V in its table_name column.
    static const TCatalogRow K{{{"view_name WideString", "\"EMP_V\""},
                                {"owner WideString", "\"SCOTT\""},
                                {"last_ddl_time DateTime", "NULL"},
                                {"text WideMemo", "\"select c from t\""},
                                {"oid_text WideString", "NULL"},
                                {"view_type_owner WideString", "NULL"},
                                {"view_type WideString", "NULL"},
                                {"superview_name WideString", "NULL"},
                                {"read_only WideString", "\"N\""},
                                {"editioning_view WideString", "\"N\""},
                                {"status WideString", "\"VALID\""},
                                {"comments WideString", "NULL"}}};
    return K;
}

// A prefix must pick out a single kind of query. KConstraintStart and KForeignKeyStart differ only
// in the case of SELECT, so matching has to stay case-sensitive; otherwise a foreign key query
// could be answered with constraint rows.
const QString KTableStart = QStringLiteral("Select tbls.table_name");
const QString KViewStart = QStringLiteral("Select vws.view_name");
const QString KConstraintStart = QStringLiteral("SELECT cons.owner");
const QString KIndexStart = QStringLiteral("Select inds.owner");
const QString KForeignKeyStart = QStringLiteral("Select cons.owner");
const QString KBitmapStart = QStringLiteral("Select inds.index_owner");

// Key has the form OWNER.NAME, as in SCOTT.T. The cast yields null for a missing entry as well as
// for an entry of another type, so one null check covers both.
TOracleTable* TableOf(const TOracleSchema* S, const char* Key) {
    return dynamic_cast<TOracleTable*>(S->Tables()->GetDict(QString::fromUtf8(Key)));
}

// Walks the table's own list instead of the load's dictionary, so a hit proves that the key is
// filed with this very table. Names compare exactly, case included, and null means that no such
// key is there.
TOracleConstraint* KeyOf(const TOracleTable* T, const char* Name) {
    for (TPersistent* P : *T->Constraints())
        if (auto* C = dynamic_cast<TOracleConstraint*>(P); C && C->ConstraintName == QLatin1String(Name)) return C;
    return nullptr;
}

// Given a table's Indexes(), this finds just the indexes that no key holds; one that enforces a
// key is reached through the constraint's Indexed(). Name must have the form IndexName() returns,
// including any quotes around it.
TOracleIndex* IndexOf(const TBaseList* List, const char* Name) {
    for (TPersistent* P : *List)
        if (auto* I = dynamic_cast<TOracleIndex*>(P); I && I->IndexName() == QLatin1String(Name)) return I;
    return nullptr;
}

// Keeps the order of the list, so comparing the result checks column positions as well as names.
// The cast is used without a check, which makes it a precondition that each entry is a
// TConstraintCol.
QStringList ColumnNames(const TBaseList* List) {
    QStringList Names;
    for (TPersistent* P : *List)
        Names << dynamic_cast<TConstraintCol*>(P)->ColName;
    return Names;
}

// The eight constraint rows make three keys (PK_T, UK_A, UK_B), one named check, one not-null
// check and one view flag. The five index rows make four indexes, of which PK_T and UK_IX go to
// keys while T_FN and T_LOC stay with the table. The counts asserted below follow from that split,
// so a row added here may change them.
TEST(OracleLoadKeys, KeysChecksAndViewFlagsAreFiled) {
    const TOracleFamilyLoad L(
        QStringLiteral("12"), QString(),
        {{KTableStart, &TableRows(), {{}}},
         {KConstraintStart,
          &ConstraintRows(),
          {{{"constraint_name", Q("CK_C")},
            {"constraint_type", Q("C")},
            {"search_condition", Q("C > 0 AND D > 0")},
            {"status", Q("DISABLED")},
            {"validated", Q("NOT VALIDATED")},
            {"column_name", Q("C")}},
           {{"constraint_name", Q("CK_C")},
            {"constraint_type", Q("C")},
            {"search_condition", Q("C > 0 AND D > 0")},
            {"column_name", Q("D")}},
           {{"constraint_name", Q("PK_T")}, {"column_name", Q("C")}, {"position", "1"}, {"rely", Q("RELY")}},
           {{"constraint_name", Q("PK_T")}, {"column_name", Q("D")}, {"position", "2"}, {"rely", Q("RELY")}},
           {{"constraint_name", Q("SYS_C1")},
            {"constraint_type", Q("C")},
            {"search_condition", Q("\\\"C\\\" IS NOT NULL")},
            {"generated", Q("GENERATED NAME")}},
           {{"constraint_name", Q("UK_A")}, {"constraint_type", Q("U")}, {"index_name", Q("UK_IX")}},
           {{"constraint_name", Q("UK_B")},
            {"constraint_type", Q("U")},
            {"index_name", Q("UK_IX")},
            {"status", Q("DISABLED")}},
           {{"table_name", Q("EMP_V")},
            {"constraint_name", Q("SYS_C9")},
            {"constraint_type", Q("V")},
            {"generated", Q("GENERATED NAME")}}}},
         {KIndexStart,
          &IndexRows(),
          {{{"index_name", Q("PK_T")}, {"uniqueness", Q("UNIQUE")}},
           {{"index_name", Q("PK_T")}, {"uniqueness", Q("UNIQUE")}, {"column_name", Q("D")}, {"column_position", "2"}},
           {{"index_name", Q("T_FN")},
            {"index_type", Q("FUNCTION-BASED NORMAL")},
            {"column_name", Q("SYS_NC00005$")},
            {"column_expression", Q("UPPER(\\\"C\\\")")},
            {"descend", Q("DESC")}},
           {{"index_name", Q("T_LOC")},
            {"partitioned", Q("YES")},
            {"partitioning_type", Q("RANGE")},
            {"partition_count", "4"},
            {"subpartitioning_type", Q("NONE")},
            {"locality", Q("LOCAL")}},
           {{"index_name", Q("UK_IX")}, {"uniqueness", Q("UNIQUE")}}}}});
    ASSERT_TRUE(L.Result) << L.Scene->Load->ErrorMsg().toStdString();
    // Nothing in this mix may raise an alert, not even two keys that name the same index.
    EXPECT_TRUE(L.Scene->Alerts().isEmpty()) << L.Scene->Alerts().join(u'\n').toStdString();
    const TOracleTable* T = TableOf(L.Schema(), "SCOTT.T");
    ASSERT_NE(T, nullptr);
    ASSERT_EQ(T->Constraints()->Count(), 3);
    const TOracleConstraint* PK = KeyOf(T, "PK_T");
    ASSERT_NE(PK, nullptr);
    EXPECT_EQ(PK->ConstraintType, ctPrimary);
    EXPECT_TRUE(PK->Rely);
    EXPECT_TRUE(PK->Validated);
    EXPECT_EQ(PK->InTable, T);
    EXPECT_EQ(ColumnNames(PK->Columns()), (QStringList{QStringLiteral("C"), QStringLiteral("D")}));
    ASSERT_NE(PK->Indexed(), nullptr);
    EXPECT_EQ(ColumnNames(PK->Indexed()->Columns()), (QStringList{QStringLiteral("C"), QStringLiteral("D")}));
    // At level 12 the index is built as TOracle11Index, whereas the index type test, which runs at
    // 10g, expects plain TOracleIndex.
    EXPECT_EQ(PK->Indexed()->ClassName(), QLatin1String("TOracle11Index"));
    // one index enforcing two keys: the first holds it, the second a copy
    const TOracleConstraint* UKA = KeyOf(T, "UK_A");
    const TOracleConstraint* UKB = KeyOf(T, "UK_B");
    ASSERT_NE(UKA->Indexed(), nullptr);
    ASSERT_NE(UKB->Indexed(), nullptr);
    EXPECT_NE(UKA->Indexed(), UKB->Indexed());
    EXPECT_EQ(UKB->Indexed()->IndexName(), QStringLiteral("UK_IX"));
    EXPECT_TRUE(UKB->Indexed()->IsUnique);
    EXPECT_TRUE(UKB->Disabled);
    // The load-wide dictionary is keyed OWNER.NAME and can give one object for SCOTT.UK_IX. It
    // must be the one held by the first key, UK_A, and not the copy under UK_B.
    EXPECT_EQ(L.Scene->Load->Indexes->GetDict(QStringLiteral("SCOTT.UK_IX")), UKA->Indexed());
    // the not-null check belongs to its column; the named one spans its rows once
    ASSERT_EQ(T->CheckConstraints()->Count(), 1);
    const auto* Check = T->CheckConstraints()->Item<TOracleConstraint>(0);
    EXPECT_EQ(Check->ConstraintName, QStringLiteral("CK_C"));
    EXPECT_EQ(Check->ConstraintType, ctCheck);
    EXPECT_EQ(Check->CheckClause, QStringLiteral("C > 0 AND D > 0"));
    // with its state, which a script writes again
    EXPECT_TRUE(Check->Disabled);
    // The second row of CK_C leaves status and validated at their defaults, ENABLED and VALIDATED.
    // Expecting a disabled, unvalidated check therefore proves that the first row of a constraint
    // settles its state and that a later row does not overwrite it.
    EXPECT_FALSE(Check->Validated);
    EXPECT_FALSE(Check->Rely);
    // the indexes no key holds stay with the table
    ASSERT_EQ(T->Indexes()->Count(), 2);
    const TOracleIndex* Fn = IndexOf(T->Indexes(), "T_FN");
    ASSERT_NE(Fn, nullptr);
    EXPECT_EQ(Fn->IndexType, itFunction);
    EXPECT_EQ(Fn->InTableView, T);
    EXPECT_EQ(Fn->NextExtent, QString());
    EXPECT_EQ(Fn->GetIndexGroup(), QStringLiteral("USERS"));
    const auto* Col = Fn->Columns()->Item<TOracleConstraintCol>(0);
    // The dictionary's column name for an expression is a generated one, here SYS_NC00005$, which
    // would be useless in a script. The expression has to win over it, with its escaped quotes
    // read back as plain ones.
    EXPECT_EQ(Col->ColName, QStringLiteral("UPPER(\"C\")"));
    EXPECT_EQ(Col->SortDir, sdDesc);
    const TOracleIndex* Local = IndexOf(T->Indexes(), "T_LOC");
    ASSERT_NE(Local, nullptr);
    EXPECT_TRUE(Local->PartitionLocal);
    EXPECT_EQ(Local->PartitionType, ptRange);
    EXPECT_EQ(Local->PartitionSubType, ptNone);
    EXPECT_EQ(Local->PartitionCount, 4);
    // Neither index row sets a group: T_FN comes out with USERS from the defaults, while the
    // locally partitioned T_LOC must come out without one.
    EXPECT_EQ(Local->GetIndexGroup(), QString());
    const auto* View = dynamic_cast<TOracleView*>(L.Schema()->Views()->GetDict(QStringLiteral("SCOTT.EMP_V")));
    ASSERT_NE(View, nullptr);
    EXPECT_TRUE(View->WithCheck);
    // The name comes from a type V constraint row on the view. SYS_C9 is marked as generated and
    // is kept at this level, unlike the name VC in the 10g and 11_1 test below.
    EXPECT_EQ(View->WithCheckName, QStringLiteral("SYS_C9"));
    EXPECT_FALSE(View->IsReadOnly);
}

// Text does double duty: the row uses it as index_type and also as index_name, so the index made
// from a case can be found again by the same text.
struct TIndexTypeCase {
    const char* Text;
    TIndexType Type;
};

TEST(OracleLoadKeys, IndexTypesMapByTheirDictionaryText) {
    // The texts overlap, so they have to be matched whole: NORMAL is contained in NORMAL/REV and
    // in FUNCTION-BASED NORMAL, yet the three map to different types. The last case is a text the
    // loader does not know, which falls back to itIndex.
    const TIndexTypeCase Cases[] = {{"NORMAL", itIndex},
                                    {"NORMAL/REV", itReverse},
                                    {"BITMAP", itBitmap},
                                    {"FUNCTION-BASED NORMAL", itFunction},
                                    {"FUNCTION-BASED NORMAL/REV", itFunctionReverse},
                                    {"FUNCTION-BASED BITMAP", itFunctionBitmap},
                                    {"CLUSTER", itCluster},
                                    {"IOT - TOP", itIOT},
                                    {"DOMAIN", itDomain},
                                    {"XMLINDEX", itXML},
                                    {"SOMETHING NEW", itIndex}};
    QList<TValues> Rows;
    for (const TIndexTypeCase& C : Cases)
        Rows << TValues{{"index_name", Q(C.Text)}, {"index_type", Q(C.Text)}};
    // The lookups below search T->Indexes(), so no constraint may claim one of these indexes; a
    // claimed index would move to its key and be missing from that list.
    const TOracleFamilyLoad L(QStringLiteral("10g"), QString(),
                              {{KTableStart, &TableRows(), {{}}}, {KIndexStart, &IndexRows(), Rows}});
    ASSERT_TRUE(L.Result);
    const TOracleTable* T = TableOf(L.Schema(), "SCOTT.T");
    ASSERT_NE(T, nullptr);
    for (const TIndexTypeCase& C : Cases) {
        // The text goes through QuoteOracleName because IndexName() holds names in that form,
        // which matters for one such as IOT - TOP with its spaces. The pointer from constData()
        // lives only until the end of this statement, as the byte array behind it is a temporary,
        // so it must not be stored.
        const TOracleIndex* I = IndexOf(T->Indexes(), QuoteOracleName(QLatin1String(C.Text)).toLatin1().constData());
        ASSERT_NE(I, nullptr) << C.Text;
        EXPECT_EQ(I->IndexType, C.Type) << C.Text;
        EXPECT_EQ(I->ClassName(), QLatin1String("TOracleIndex"));
    }
}

// Both levels receive the same two rows and must give the same view. The type V row sets WithCheck
// and the type O row sets IsReadOnly, which stays false in the first test, where only a V row
// arrives.
TEST(OracleLoadKeys, ReadOnlyViewsComeAsConstraintsBeforeElevenOne) {
    for (const char* Level : {"10g", "11_1"}) {
        const TOracleFamilyLoad L(
            QLatin1String(Level), QString(),
            {{KConstraintStart,
              &ConstraintRows(),
              {{{"table_name", Q("EMP_V")}, {"constraint_name", Q("VC")}, {"constraint_type", Q("V")}},
               {{"table_name", Q("EMP_V")},
                {"constraint_name", Q("SYS_C2")},
                {"constraint_type", Q("O")},
                {"generated", Q("GENERATED NAME")}}}}});
        ASSERT_TRUE(L.Result) << Level;
        const auto* View = dynamic_cast<TOracleView*>(L.Schema()->Views()->GetDict(QStringLiteral("SCOTT.EMP_V")));
        ASSERT_NE(View, nullptr);
        // a view's own constraint name is not kept
        EXPECT_TRUE(View->WithCheck);
        EXPECT_EQ(View->WithCheckName, QString());
        EXPECT_TRUE(View->IsReadOnly);
        // The scripted rows arrive whatever the query says, so the levels can be told apart only
        // by the SQL: the type list ends in 'V', 'O' at 10g, and that ending must be absent at
        // 11_1.
        EXPECT_EQ(L.Asked(KConstraintStart).contains(QLatin1String("'V', 'O')")), QLatin1String(Level) == u"10g");
    }
}

// SCOTT.T's primary key lies in HR, which the schema filter leaves out.
QList<TFamilyAnswer> ForeignIndexAnswers() {
    // Tests alter this list by position (0 tables, 1 constraints, 2 indexes), so the order
    // matters. LOOSE_IX is the counterexample, an index of HR that no key refers to.
    return {{KTableStart, &TableRows(), {{}}},
            {KConstraintStart, &ConstraintRows(), {{{"index_owner", Q("HR")}, {"index_name", Q("PK_T")}}}},
            {KIndexStart,
             &IndexRows(),
             {{{"owner", Q("HR")}, {"index_name", Q("PK_T")}, {"uniqueness", Q("UNIQUE")}},
              {{"owner", Q("HR")}, {"index_name", Q("LOOSE_IX")}}}}};
}

// The filter admits SCOTT alone, yet PK_T is incomplete without its index in HR. The load has to
// spot the outside owner while it reads constraints, widen the index query by that one name and
// link what comes back, which works only if constraints are read before indexes.
TEST(OracleLoadKeys, KeyIndexOfASchemaLeftOutIsReadAndLinked) {
    const TOracleFamilyLoad L(QStringLiteral("12"), QStringLiteral("SCOTT"), ForeignIndexAnswers());
    ASSERT_TRUE(L.Result) << L.Scene->Load->ErrorMsg().toStdString();
    const TOracleTable* T = TableOf(L.Schema(), "SCOTT.T");
    ASSERT_NE(T, nullptr);
    const TOracleConstraint* PK = KeyOf(T, "PK_T");
    ASSERT_NE(PK, nullptr);
    EXPECT_EQ(PK->IndexOwner, QStringLiteral("HR"));
    ASSERT_NE(PK->Indexed(), nullptr);
    EXPECT_EQ(PK->Indexed()->IndexOwner, QStringLiteral("HR"));
    // An index read just because a key needs it is filed in IndexDependencies. A count of 1 also
    // shows that LOOSE_IX, returned by the same query, did not slip in.
    ASSERT_EQ(L.Scene->Load->IndexDependencies->Count(), 1);
    EXPECT_EQ(L.Scene->Load->IndexDependencies->Items(0), PK->Indexed());
    // an index of the left-out schema that no key needs is not kept
    EXPECT_EQ(T->Indexes()->Count(), 0);
    // The pair of parentheses around both halves matters: AND binds tighter than OR in SQL, so
    // without it the conditions before this one would no longer apply to the added HR index.
    const QString Asked = L.Asked(KIndexStart);
    EXPECT_TRUE(Asked.contains(QLatin1String(
        "AND ((NVL(inds.owner,'$') IN ('SCOTT')) Or (inds.owner = 'HR' And inds.index_name In ('PK_T'))) Order by")))
        << Asked.toStdString();
}

TEST(OracleLoadKeys, ExtraConditionsMatchWholeOwnersAndDoubleApostrophes) {
    QList<TFamilyAnswer> A = ForeignIndexAnswers();
    // HRX begins with the filter entry HR but is a different owner, so it still needs the extra
    // condition. The apostrophe in O'K must be doubled to O''K, or the SQL string would end after
    // the O.
    A[1].Rows = {{{"index_owner", Q("HRX")}, {"index_name", Q("O'K")}}};
    const TOracleFamilyLoad L(QStringLiteral("12"), QStringLiteral("SCOTT,HR"), A);
    ASSERT_TRUE(L.Result);
    EXPECT_TRUE(L.Asked(KIndexStart).contains(QLatin1String("Or (inds.owner = 'HRX' And inds.index_name In ('O''K'))")))
        << L.Asked(KIndexStart).toStdString();
}

// The scripted table row arrives whatever the filter is, so SCOTT.T exists here although only HR
// is admitted. Its key must be remembered in ConstraintDependencies, but show up neither on the
// table nor in the load's own Constraints.
TEST(OracleLoadKeys, KeyOfATableLeftOutIsADependencyOnly) {
    const TOracleFamilyLoad L(QStringLiteral("12"), QStringLiteral("HR"),
                              {{KTableStart, &TableRows(), {{}}}, {KConstraintStart, &ConstraintRows(), {{}}}});
    ASSERT_TRUE(L.Result);
    const TOracleTable* T = TableOf(L.Schema(), "SCOTT.T");
    ASSERT_NE(T, nullptr);
    EXPECT_EQ(T->Constraints()->Count(), 0);
    EXPECT_EQ(L.Scene->Load->ConstraintDependencies->Count(), 1);
    EXPECT_EQ(L.Scene->Load->Constraints->Count(), 0);
}

// Three foreign keys take three paths. FK_HR points at a key in HR, outside the filter, and is
// dropped with a warning. FK_T points at SCOTT.PK_P and loads. FK_V points at PK_V, which belongs
// to a view, so there is no table to reference and it is dropped with an esBad alert.
TEST(OracleLoadKeys, ForeignKeysTakeTheReferencedKeysColumnsOrSayWhyNot) {
    const TOracleFamilyLoad L(
        QStringLiteral("12"), QStringLiteral("SCOTT"),
        {{KTableStart, &TableRows(), {{}, {{"table_name", Q("P")}}}},
         {KViewStart, &ViewRows(), {{}}},
         {KConstraintStart,
          &ConstraintRows(),
          {{{"table_name", Q("P")}, {"constraint_name", Q("PK_P")}, {"column_name", Q("PID")}},
           {{"table_name", Q("P")}, {"constraint_name", Q("PK_P")}, {"column_name", Q("PID2")}, {"position", "2"}},
           {{"table_name", Q("EMP_V")},
            {"constraint_name", Q("PK_V")},
            {"view_related", Q("DEPEND ON VIEW")},
            {"index_name", "NULL"}}}},
         {KForeignKeyStart,
          &ForeignKeyRows(),
          {{{"constraint_name", Q("FK_HR")}, {"r_owner", Q("HR")}, {"r_constraint_name", Q("PK_X")}},
           {{"constraint_name", Q("FK_HR")},
            {"r_owner", Q("HR")},
            {"r_constraint_name", Q("PK_X")},
            {"column_name", Q("D")},
            {"position", "2"}},
           {{"constraint_name", Q("FK_T")}, {"delete_rule", Q("CASCADE")}},
           {{"constraint_name", Q("FK_T")}, {"column_name", Q("D")}, {"position", "2"}, {"delete_rule", Q("CASCADE")}},
           {{"constraint_name", Q("FK_V")}, {"r_constraint_name", Q("PK_V")}}}}});
    // Dropped foreign keys are reported but do not fail the load, so Result stays true even with
    // an esBad alert.
    ASSERT_TRUE(L.Result) << L.Scene->Load->ErrorMsg().toStdString();
    const TOracleTable* T = TableOf(L.Schema(), "SCOTT.T");
    ASSERT_NE(T, nullptr);
    // a key of the left-out schema is passed over, but a later key of the same table still loads
    ASSERT_EQ(T->ForeignKeys()->Count(), 1);
    const auto* FK = T->ForeignKeys()->Item<TOracleForeignKey>(0);
    EXPECT_EQ(FK->KeyName, QStringLiteral("FK_T"));
    EXPECT_EQ(FK->RefTable, TableOf(L.Schema(), "SCOTT.P"));
    EXPECT_EQ(FK->RefTableName, QStringLiteral("P"));
    EXPECT_EQ(FK->RefTableOwner, QStringLiteral("SCOTT"));
    EXPECT_EQ(FK->DeleteAction, raCascade);
    EXPECT_EQ(FK->FKTable, T);
    EXPECT_EQ(ColumnNames(FK->Columns()), (QStringList{QStringLiteral("C"), QStringLiteral("D")}));
    // The foreign key rows carry only the local columns C and D. PID and PID2 come from the rows
    // of PK_P and follow its positions, so the referenced key has to be loaded before foreign keys
    // are resolved.
    EXPECT_EQ(ColumnNames(FK->References()), (QStringList{QStringLiteral("PID"), QStringLiteral("PID2")}));
    EXPECT_EQ(L.Scene->Load->ForeignKeys->Count(), 1);
    // FK_HR spans two rows but may be reported only once. That gives 2 alerts instead of 3, in the
    // order of the rows: FK_HR, then FK_V.
    ASSERT_EQ(L.Scene->Load->SchemaAlerts()->Count(), 2);
    const TAlertListItem* Filtered = L.Scene->Load->SchemaAlerts()->AlertItem(0);
    EXPECT_EQ(Filtered->Msg, QStringLiteral("Within:FK_HR - Foreign Key FK_HR on SCOTT.T has been ignored most likely "
                                            "due to Schema filter."));
    EXPECT_EQ(Filtered->AlertType, esWarning);
    const TAlertListItem* ToView = L.Scene->Load->SchemaAlerts()->AlertItem(1);
    EXPECT_EQ(ToView->Msg, QStringLiteral("Within:Foreign Key - No reference table for foreign key FK_V on SCOTT.T"));
    EXPECT_EQ(ToView->AlertType, esBad);
}

// The bitmap join index BJ_IX of SCOTT.T, enforcing no key; with a filter, HR's PK_T is asked for too.
TEST(OracleLoadKeys, BitmapJoinColumnsAreReadByOneWellFormedQuery) {
    for (const char* Include : {"", "SCOTT"}) {
        // The answers are built anew in each pass because rows are added to them below. Position 2
        // is the index answer, and BJ_IX must be in it for the bitmap rows to find their index.
        QList<TFamilyAnswer> A = ForeignIndexAnswers();
        A[2].Rows << TValues{{"index_name", Q("BJ_IX")}, {"index_type", Q("BITMAP")}};
        // The first row names AAA, an index that was never loaded, and has to be passed over
        // without disturbing the rest. The empty row keeps the defaults, P.NAME with T.C, and the
        // third pairs P.CODE with T.D, so BJ_IX gets two pairs in that order.
        A.append(
            {KBitmapStart,
             &BitmapRows(),
             {{{"index_name", Q("AAA")}}, {}, {{"inner_table_column", Q("CODE")}, {"outer_table_column", Q("D")}}}});
        const TOracleFamilyLoad L(QStringLiteral("12"), QLatin1String(Include), A);
        ASSERT_TRUE(L.Result) << L.Scene->Load->ErrorMsg().toStdString();
        // The full statement is compared with a stored text, one for each pass, so a change to the
        // query's wording or layout shows up in both.
        EXPECT_GOLDEN(QStringLiteral("oracle"),
                      QStringLiteral("load/keys/bitmap_join_%1.txt")
                          .arg(*Include ? QLatin1String("filtered") : QLatin1String("unfiltered")),
                      L.Asked(KBitmapStart) + u'\n');
        const TOracleIndex* BJ = IndexOf(TableOf(L.Schema(), "SCOTT.T")->Indexes(), "BJ_IX");
        ASSERT_NE(BJ, nullptr);
        ASSERT_EQ(BJ->BitmapColumns()->Count(), 2);
        const auto* Second = BJ->BitmapColumns()->Item<TOracleConstraintCol>(1);
        EXPECT_EQ(Second->InTableName, QStringLiteral("P"));
        EXPECT_EQ(Second->InColName, QStringLiteral("CODE"));
        EXPECT_EQ(Second->OutColName, QStringLiteral("D"));
    }
}

// The server's own unique key on a nested-table column goes with the index that enforces it.
TEST(OracleLoadKeys, KeyOfANestedTableColumnIsDropped) {
    // Both constraint rows leave column_name at C, so the key rows do not tell the two keys apart
    // by column; the index row puts UK_OWN on D. UK_OWN is the control: it must survive together
    // with its index while SYS_C7 disappears.
    const TOracleFamilyLoad L(
        QStringLiteral("12"), QString(),
        {{KTableStart, &TableRows(), {{}}},
         {QStringLiteral("Select cols.owner, cols.table_name"),
          &ColumnRows(),
          {{{"nest_table_name", Q("T_NEST")}, {"data_type", Q("NUM_LIST")}}}},
         {KConstraintStart,
          &ConstraintRows(),
          {{{"constraint_name", Q("SYS_C7")}, {"constraint_type", Q("U")}, {"index_name", Q("SYS_C7")}},
           {{"constraint_name", Q("UK_OWN")}, {"constraint_type", Q("U")}, {"index_name", Q("UK_OWN")}}}},
         {KIndexStart,
          &IndexRows(),
          {{{"index_name", Q("SYS_C7")}, {"uniqueness", Q("UNIQUE")}},
           {{"index_name", Q("UK_OWN")}, {"uniqueness", Q("UNIQUE")}, {"column_name", Q("D")}}}}});
    ASSERT_TRUE(L.Result) << L.Scene->Load->ErrorMsg().toStdString();
    ASSERT_EQ(L.Schema()->NestedTables()->Count(), 1);
    const TOracleTable* T = TableOf(L.Schema(), "SCOTT.T");
    ASSERT_NE(T, nullptr);
    ASSERT_EQ(T->Constraints()->Count(), 1);
    EXPECT_NE(KeyOf(T, "UK_OWN")->Indexed(), nullptr);
    // The two dictionaries build their keys in opposite order, NAME.OWNER for constraints and
    // OWNER.NAME for indexes. A lookup in the wrong order would find nothing either, and these
    // checks would then pass without proving the removal.
    EXPECT_EQ(L.Scene->Load->Constraints->GetDict(QStringLiteral("SYS_C7.SCOTT")), nullptr);
    EXPECT_EQ(L.Scene->Load->Indexes->GetDict(QStringLiteral("SCOTT.SYS_C7")), nullptr);
    EXPECT_EQ(T->Indexes()->Count(), 0);
}

TEST(OracleLoadKeys, FailingIndexQueryEndsTheLoadWithItsAlert) {
    TOracleScene S;
    // The error is tied to the index statement before LoadSchema runs, so the queries ahead of it
    // still get their normal answers.
    S.Fail(S.Statement(KIndexStart), QStringLiteral("ORA-00942: table or view does not exist"));
    S.UseFull();
    EXPECT_FALSE(S.Load->LoadSchema());
    EXPECT_EQ(S.Alerts(), QStringList{QStringLiteral("Within:Load Indexes - ORA-00942: table or view does not exist")});
    // A failed query must stop the load at once, so the index query has to be the last one asked.
    EXPECT_TRUE(S.Scripted->Asked().last().startsWith(KIndexStart));
}

} // namespace
