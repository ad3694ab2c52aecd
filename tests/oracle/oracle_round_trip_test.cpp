/*
 * Compares two Oracle models and checks the script that would turn the target into the source.
 * Models come from replayed catalog rows, from a recorded pair of databases, or from a base schema
 * built in code and changed by a table of difference kinds. The tests share one path: pin the
 * environment, register the Oracle library, build both sides, hand them to a TSync, compare, and
 * only then script. Results are held against golden files, exact text or lists of statements.
 * Models that match must give no steps and a script that is only its frame.
 */
#include "compare/complex_depend_analysis.h"
#include "compare/script_environment.h"
#include "core/base/shared_routines.h"
#include "oracle/oracle_library.h"
#include "oracle/oracle_script.h"
#include "oracle/oracle_script_manager.h"
#include "tests/oracle/oracle_scene.h"
#include "tests/oracle/oracle_script_rig.h"
#include "tests/oracle/oracle_sync_rig.h"
#include "tests/oracle/oracle_table_model.h"
#include "tests/support/golden.h"
#include "tests/support/oracle_model_builder.h"
#include "tests/support/qstring_printer.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <vector>

namespace {

// One side as the loader gives it from the level's replayed database.
std::unique_ptr<TSchema> Replayed(const QString& Level) {
    // The scene ends with this function, so the schema is taken out of the loader to outlive it. A
    // failed load gives null, which the tests assert on before they use the model.
    TOracleScene Scene(Level);
    Scene.UseFull();
    if (!Scene.Load->LoadSchema()) return nullptr;
    return Scene.Load->TakeSchema();
}

// One side of the recorded pair under oracle/sync: the loader's model of the rows an 11_2 server gave a user
// with the DBA role.
std::unique_ptr<TSchema> Recorded(const char* Side, QStringList* Alerts = nullptr) {
    TOracleScene Scene(QStringLiteral("11_2"));
    // The same three parts are read for both sides, so "a" gives oracle/sync/a/version.fixture,
    // then privileged and full.
    const QString Folder =
        qEnvironmentVariable("ZELVO_TEST_DATA") + QStringLiteral("/oracle/sync/") + QLatin1String(Side) + u'/';
    for (const char* Part : {"version", "privileged", "full"})
        Scene.Scripted->LoadFixture(Folder + QLatin1String(Part) + QStringLiteral(".fixture"));
    if (!Scene.Load->LoadSchema()) return nullptr;
    // Alerts are copied while the scene is alive and only after a successful load; on failure the
    // caller's list stays as it was.
    if (Alerts) *Alerts = Scene.Alerts();
    std::unique_ptr<TSchema> Loaded = Scene.Load->TakeSchema();
    // as a load of the program ends: the dependencies found in the texts
    TComplexDependAnalysis Analysis;
    // Only one model is analysed here, so it is read and written in the same dialect and the other
    // two arguments stay null. Without this step the model would lack the dependencies found in
    // source texts, and the test below expects F_TAX to be added because of one.
    Analysis.CvtFrom = Analysis.CvtTo = ctOracle;
    if (!Analysis.Load(Loaded.get(), nullptr, nullptr)) return nullptr;
    return Loaded;
}

} // namespace

// Two databases as the loader reads them from recorded rows, the target an older state of the source: the
// compare finds each change (a column's size, a procedure, a sequence, a type body, a synonym, a new role and a
// role's grants) and the script is the golden; the function that uses the re-created type comes back with it.
TEST(OracleRoundTrip, RecordedSidesAreComparedAndScriptedAsTheirGolden) {
    // The pinned environment lasts as long as this object, so it has to be made before the first
    // script and live until the last one. The later comparison of two runs relies on it as much as
    // the golden does.
    TScriptEnvironmentScope Clock(OraRig::Pinned());
    RegisterOracleLibrary();
    QStringList LoadAlerts;
    auto A = Recorded("a", &LoadAlerts);
    auto B = Recorded("b");
    ASSERT_TRUE(A && B);
    EXPECT_TRUE(LoadAlerts.isEmpty()) << LoadAlerts.join(u'\n').toStdString();
    // release() leaves A and B null, so from here the two models are reached through Sync. The
    // null check has to come before this line.
    OraSync::TSync Sync(A.release(), B.release());
    ASSERT_TRUE(Sync.Compare()) << Sync.Error.toStdString();
    ASSERT_TRUE(Sync.HasDifference());
    const OraSync::TRun Run = Sync.Script();
    ASSERT_TRUE(Run.Error.isEmpty()) << Run.Error.toStdString();
    EXPECT_GOLDEN(QStringLiteral("oracle/sync"), QStringLiteral("recorded.sql"), Run.Script);
    EXPECT_TRUE(Run.Alerts.contains(
        QStringLiteral("%1|Dependent Object|Dependent SCOTT.F_TAX was automatically added").arg(int(esSuggestion))))
        << Run.Alerts.join(u'\n').toStdString();
    // Scripting again from the same comparison must give the same text, so a run may not leave
    // changes behind in the models or in Sync.
    EXPECT_EQ(Sync.Script().Script, Run.Script);
    // object by object: the same statements
    const OraSync::TRun Single = Sync.Script(true);
    ASSERT_TRUE(Single.Error.isEmpty()) << Single.Error.toStdString();
    // Reduces a script to comparable entries by dropping blank lines, REM headings and "--"
    // comments. The split is at CRLF only, so a statement whose inner breaks are bare line feeds
    // stays one entry.
    auto Statements = [](const QString& Script) {
        QStringList Out;
        for (const QString& Line : Script.split(QStringLiteral("\r\n")))
            if (!Line.isEmpty() && !Line.startsWith(QStringLiteral("REM ")) && !Line.startsWith(QStringLiteral("--")))
                Out << Line;
        // The two ways of scripting may order their statements differently; sorting removes the
        // order but keeps repeats, so a statement written twice on one side only still fails the
        // comparison.
        Out.sort();
        return Out;
    };
    EXPECT_EQ(Statements(Single.Script), Statements(Run.Script)) << Single.Script.toStdString();
}

// One side over catalog rows: its tables, their columns, and the answers to the counts a load of leftovers asks.
std::unique_ptr<TSchema> LeftoverSide(const QStringList& Tables, const QList<std::pair<QString, QString>>& Columns,
                                      const QList<std::pair<QString, const char*>>& Counts, QStringList* Alerts) {
    // Builds a side from a few rows instead of a whole fixture. Tables and columns are linked by
    // name alone, so a column's table name must be spelled, quotes included, exactly as in Tables.
    TOracleScene Scene;
    QList<QMap<QString, QString>> TableRows;
    for (const QString& T : Tables)
        TableRows.append({{QStringLiteral("table_name"), T}});
    Scene.Tables(TableRows);
    QList<QMap<QString, QString>> ColumnRows;
    for (const auto& [Table, Column] : Columns)
        ColumnRows.append({{QStringLiteral("table_name"), Table}, {QStringLiteral("qualified_col_name"), Column}});
    Scene.Columns(ColumnRows);
    // Each count is answered with one row of a single numeric column n, its value given as text.
    // The SQL is the key to the answer, so it must follow the wording of the statement the load
    // sends.
    for (const auto& [Sql, Rows] : Counts)
        Scene.Answer({Sql}, {QStringLiteral("n FmtBcd")}, {QString::fromUtf8(Rows)});
    Scene.UseFull();
    std::unique_ptr<TSchema> Loaded;
    if (Scene.Load->LoadSchema()) Loaded = Scene.Load->TakeSchema();
    // Unlike Recorded, this hands over the alerts even if the load failed, so a test can show them
    // beside a null model.
    if (Alerts) *Alerts = Scene.Alerts();
    return Loaded;
}

// Builds the text of a row count. With Any the ROWNUM condition stops at the first row, so the
// answer is 0 or 1 and tells only whether the table is empty. The table name goes in as given:
// DEPT becomes SCOTT.DEPT, while a quoted name must bring its own quotes.
QString CountOf(const QString& Table, bool Any = false) {
    return QStringLiteral("SELECT COUNT(*) FROM SCOTT.%1%2")
        .arg(Table, Any ? QStringLiteral(" WHERE ROWNUM = 1") : QString());
}

// Reads the messages stored in the model itself, which is where the tests look for what Compare
// has to say about the target.
QStringList AlertsOf(const TSchema* Schema) {
    QStringList Texts;
    for (int I = 0; I < Schema->SchemaAlerts()->Count(); ++I)
        Texts << Schema->SchemaAlerts()->AlertItem(I)->Msg;
    return Texts;
}

// A target whose rebuilds were cut, as the loader reads it: STAFF between its two renames (missing, its copy and
// its set-aside old table holding the rows), DEPT emptied with its rows in the old table. The compare drops none
// of them: STAFF is created and filled from the fuller of them (the other stays for the next run, which drops it
// once STAFF holds each of its rows), DEPT filled from its old table, each dropped only once none of its rows is
// missing.
TEST(OracleRoundTrip, LeftoversOfACutRebuildGiveTheirRowsBack) {
    TScriptEnvironmentScope Clock(OraRig::Pinned());
    RegisterOracleLibrary();
    // The names come from the script writer's own functions, so the rows below match what it
    // recognises as leftovers even if the naming scheme changes.
    const QString StaffCopy = TOracleScript::RebuildCopyName(QStringLiteral("STAFF"), 42);
    const QString StaffOld = TOracleScript::RebuildAsideName(QStringLiteral("STAFF"));
    const QString DeptOld = TOracleScript::RebuildAsideName(QStringLiteral("DEPT"));
    const QString Staff = QStringLiteral("\"STAFF\""), Dept = QStringLiteral("\"DEPT\"");
    const QString Id = QStringLiteral("\"ID\""), Name = QStringLiteral("\"ENAME\"");
    auto Source = LeftoverSide({Staff, Dept}, {{Staff, Id}, {Staff, Name}, {Dept, Id}}, {}, nullptr);
    QStringList Alerts;
    // STAFF is absent here. Its copy holds 100 rows with both columns and its old table 603 rows
    // with ID alone, so the old table is the fuller one. DEPT answers 0 to the "any row" question
    // while its old table holds 6, which marks it as emptied.
    auto Target = LeftoverSide({Dept, DeptOld, StaffCopy, StaffOld},
                               {{Dept, Id}, {DeptOld, Id}, {StaffCopy, Id}, {StaffCopy, Name}, {StaffOld, Id}},
                               {{CountOf(QStringLiteral("DEPT"), true), "0"},
                                {CountOf(DeptOld), "6"},
                                {CountOf(StaffCopy), "100"},
                                {CountOf(StaffOld), "603"}},
                               &Alerts);
    ASSERT_TRUE(Source && Target);
    // One alert comes from loading the target. The messages about STAFF are looked for after
    // Compare, since only the source shows that a table of that name is wanted.
    EXPECT_EQ(Alerts.size(), 1) << Alerts.join(u'\n').toStdString();
    OraSync::TSync Sync(Source.release(), Target.release());
    ASSERT_TRUE(Sync.Compare()) << Sync.Error.toStdString();
    const QStringList Said = AlertsOf(Sync.Target());
    // Both leftovers must be reported with their own counts, although the script fills STAFF from
    // just one of them in this run.
    for (const auto& [Leftover, Rows] :
         {std::pair{StaffCopy, QStringLiteral("100")}, std::pair{StaffOld, QStringLiteral("603")}})
        EXPECT_TRUE(Said.contains(QStringLiteral("Within:%1 - %1 holds %2 rows of STAFF left by an interrupted "
                                                 "synchronisation, which is missing: a script puts them back under "
                                                 "its name")
                                      .arg(Leftover, Rows)))
            << Said.join(u'\n').toStdString();
    const OraSync::TRun Run = Sync.Script();
    ASSERT_TRUE(Run.Error.isEmpty()) << Run.Error.toStdString();
    EXPECT_GOLDEN(QStringLiteral("oracle/sync"), QStringLiteral("interrupted_rebuild.sql"), Run.Script);
}

// Older leftover names carry only a hash of their table's name, which LOG1 and LOG2 share: LOG1 was cut between its
// renames, LOG2 holds rows. Its rows go into neither and it is not dropped; the compare says why. Where one table
// alone has the hash, the match is certain and its rows go back.
TEST(OracleRoundTrip, AnOlderLeftoverWhoseTableCannotBeToldIsKeptAndSaid) {
    TScriptEnvironmentScope Clock(OraRig::Pinned());
    RegisterOracleLibrary();
    const QString Log1 = QStringLiteral("\"LOG1\""), Log2 = QStringLiteral("\"LOG2\""), Id = QStringLiteral("\"ID\"");
    const QString Older = QStringLiteral("\"zelvo_old_%1\"").arg(NameHash(QStringLiteral("LOG1")));
    // The whole case rests on these two names sharing a hash. If the hash function changed, the
    // test would have to stop here rather than pass for the wrong reason.
    ASSERT_EQ(NameHash(QStringLiteral("LOG1")), NameHash(QStringLiteral("LOG2")));
    // With Twin, the source has both tables and the target has LOG2 and the leftover. Without it,
    // LOG1 is the only table and the target holds nothing but the leftover. The expectations at
    // the end flip with this one flag.
    for (const bool Twin : {true, false}) {
        SCOPED_TRACE(Twin ? "LOG1 and LOG2" : "LOG1 alone");
        const QStringList SourceTables = Twin ? QStringList{Log1, Log2} : QStringList{Log1};
        QList<std::pair<QString, QString>> SourceColumns{{Log1, Id}};
        if (Twin) SourceColumns.append({Log2, Id});
        auto Source = LeftoverSide(SourceTables, SourceColumns, {}, nullptr);
        const QStringList TargetTables = Twin ? QStringList{Log2, Older} : QStringList{Older};
        QList<std::pair<QString, QString>> TargetColumns{{Older, Id}};
        if (Twin) TargetColumns.append({Log2, Id});
        // Counts leftover rows that LOG2 does not hold. In SQL, NULL = NULL is not true, so the
        // second half of the condition makes two empty IDs count as the same row; without it such
        // a row would look missing.
        const QString Keyed = QStringLiteral("SELECT COUNT(*) FROM SCOTT.%1 zelvo_l WHERE %2")
                                  .arg(Older, QStringLiteral("NOT EXISTS (SELECT 1 FROM SCOTT.LOG2 zelvo_t WHERE "
                                                             "(zelvo_t.\"ID\" = zelvo_l.\"ID\" OR (zelvo_t.\"ID\" IS "
                                                             "NULL AND zelvo_l.\"ID\" IS NULL)))"));
        QStringList Alerts;
        // The leftover has 603 rows, LOG2 is not empty, and the keyed count of 0 says that LOG2
        // already holds each of them. Even this must not settle the question while LOG1 could be
        // the owner. The answers about LOG2 are also supplied in the pass without it.
        auto Target = LeftoverSide(
            TargetTables, TargetColumns,
            {{CountOf(Older), "603"}, {CountOf(QStringLiteral("LOG2"), true), "1"}, {Keyed, "0"}}, &Alerts);
        ASSERT_TRUE(Source && Target);
        EXPECT_TRUE(Alerts.isEmpty()) << Alerts.join(u'\n').toStdString();
        OraSync::TSync Sync(Source.release(), Target.release());
        ASSERT_TRUE(Sync.Compare()) << Sync.Error.toStdString();
        const QStringList Said = AlertsOf(Sync.Target());
        const QString Kept = QStringLiteral("Within:%1 - %1 holds 603 rows of a table left by an interrupted "
                                            "synchronisation: it is kept, as its table cannot be told for certain: "
                                            "LOG1, LOG2 share the hash in its name")
                                 .arg(Older);
        // Comparing with Twin checks both directions: the message must be there when two tables
        // share the hash and must be absent when LOG1 stands alone.
        EXPECT_EQ(Said.contains(Kept), Twin) << Said.join(u'\n').toStdString();
        const OraSync::TRun Run = Sync.Script();
        ASSERT_TRUE(Run.Error.isEmpty()) << Run.Error.toStdString();
        // In neither pass may the script hold this unconditional drop, because the rows could be
        // lost with it.
        EXPECT_FALSE(Run.Script.contains(QStringLiteral("DROP TABLE \"SCOTT\".%1;").arg(Older)))
            << Run.Script.toStdString();
        // Reading from the leftover and inserting into LOG1 belong together: both are expected
        // when the match is certain, and neither when it is not.
        EXPECT_EQ(Run.Script.contains(QStringLiteral("FROM \"SCOTT\".%1 zelvo_l").arg(Older)), !Twin)
            << Run.Script.toStdString();
        EXPECT_EQ(Run.Script.contains(QStringLiteral("INSERT INTO \"SCOTT\".\"LOG1\"")), !Twin)
            << Run.Script.toStdString();
    }
}

// Tables loaded from the catalog, whose columns carry their type in the loaded text alone: a change of compression
// rebuilds the table with its rows copied, as it does a table built in code.
TEST(OracleRoundTrip, ALoadedTableIsRebuiltWithItsRows) {
    TScriptEnvironmentScope Clock(OraRig::Pinned());
    RegisterOracleLibrary();
    // Loads one table T and varies only its compression, so that the two sides have no other
    // difference. Texts are written with their double quotes, as the rows carry them, while
    // numbers and NULL stand bare.
    const auto Side = [](const char* Compression, const char* For) {
        TOracleScene Scene;
        Scene.Tables({{{QStringLiteral("table_name"), QStringLiteral("\"T\"")},
                       {QStringLiteral("compression"), QString::fromLatin1(Compression)},
                       {QStringLiteral("compress_for"), QString::fromLatin1(For)}}});
        Scene.Columns({{{QStringLiteral("qualified_col_name"), QStringLiteral("\"ID\"")},
                        {QStringLiteral("column_id"), QStringLiteral("1")}},
                       {{QStringLiteral("qualified_col_name"), QStringLiteral("\"NAME\"")},
                        {QStringLiteral("column_id"), QStringLiteral("2")},
                        {QStringLiteral("data_type"), QStringLiteral("\"VARCHAR2\"")},
                        {QStringLiteral("data_length"), QStringLiteral("40")},
                        {QStringLiteral("char_length"), QStringLiteral("40")},
                        {QStringLiteral("char_used"), QStringLiteral("\"B\"")}}});
        Scene.UseFull();
        std::unique_ptr<TSchema> Loaded;
        if (Scene.Load->LoadSchema()) Loaded = Scene.Load->TakeSchema();
        return Loaded;
    };
    // The source is compressed and the target is not, so the script has to bring compression to a
    // table that already exists and may hold rows.
    auto Source = Side("\"ENABLED\"", "\"BASIC\"");
    auto Target = Side("\"DISABLED\"", "NULL");
    ASSERT_TRUE(Source && Target);
    OraSync::TSync Sync(Source.release(), Target.release());
    ASSERT_TRUE(Sync.Compare()) << Sync.Error.toStdString();
    ASSERT_TRUE(Sync.HasDifference());
    const OraSync::TRun Run = Sync.Script();
    ASSERT_TRUE(Run.Error.isEmpty()) << Run.Error.toStdString();
    const QString Alerts = Run.Alerts.join(u'\n');
    // Either alert would mean that the column types were not understood from the loaded text, and
    // the rebuild would then leave data behind.
    EXPECT_FALSE(Alerts.contains(QStringLiteral("incompatible data type"))) << Alerts.toStdString();
    EXPECT_FALSE(Alerts.contains(QStringLiteral("No columns to copy"))) << Alerts.toStdString();
    const QString Copy = TOracleScript::RebuildCopyName(QStringLiteral("T"), 42);
    // Both columns must be named on each side of the copy and in the same order; a missing NAME
    // would lose its values without an error from the database.
    EXPECT_TRUE(Run.Script.contains(QStringLiteral("INSERT INTO \"SCOTT\".%1\n   (\"ID\", \"NAME\")\n   SELECT \"ID\", "
                                                   "\"NAME\"\n   FROM \"SCOTT\".\"T\"")
                                        .arg(Copy)))
        << Run.Script.toStdString();
    EXPECT_TRUE(Run.Script.contains(QStringLiteral("COMPRESS"))) << Run.Script.toStdString();
}

// The recorded source against a second load of itself: nothing differs, the script is its frame.
TEST(OracleRoundTrip, RecordedSideAgainstItselfGivesOnlyTheFrame) {
    TScriptEnvironmentScope Clock(OraRig::Pinned());
    RegisterOracleLibrary();
    auto A = Recorded("a");
    auto A2 = Recorded("a");
    ASSERT_TRUE(A && A2);
    // A comparison of two models without roles would find nothing to compare, so the recorded side
    // must really have some.
    ASSERT_GT(static_cast<TOracleSchema*>(A.get())->Roles()->Count(), 0);
    OraSync::TSync Sync(A.release(), A2.release());
    ASSERT_TRUE(Sync.Compare()) << Sync.Error.toStdString();
    EXPECT_FALSE(Sync.HasDifference());
    const OraSync::TRun Run = Sync.Script();
    EXPECT_TRUE(Run.Steps.isEmpty()) << Run.Steps.join(u' ').toStdString();
    // section(..., 1) gives what follows the first SET DEFINE OFF line. Only the closing remark
    // may be left there, so a statement or even a heading for an object fails the test.
    EXPECT_EQ(Run.Script.section(QStringLiteral("SET DEFINE OFF;\r\n"), 1),
              QStringLiteral("\r\nREM Script complete\r\n"))
        << Run.Script.toStdString();
}

// Every level's replayed database against itself: the compare finds nothing, and the script is its frame alone
// (tables included, now that their writer scripts them).
TEST(OracleRoundTrip, ReplayedSideAgainstItselfGivesOnlyTheFrame) {
    TScriptEnvironmentScope Clock(OraRig::Pinned());
    RegisterOracleLibrary();
    for (const char* Level : {"10g", "11_2", "12"}) {
        auto A = Replayed(QString::fromUtf8(Level));
        auto B = Replayed(QString::fromUtf8(Level));
        ASSERT_TRUE(A && B) << Level;
        // Makes sure that the level's tables were loaded; otherwise finding no difference would
        // prove nothing about them.
        ASSERT_GT(static_cast<TOracleSchema*>(A.get())->Tables()->Count(), 0) << Level;
        OraSync::TSync Sync(A.release(), B.release());
        ASSERT_TRUE(Sync.Compare()) << Level << ": " << Sync.Error.toStdString();
        EXPECT_FALSE(Sync.HasDifference()) << Level;
        const OraSync::TRun Run = Sync.Script();
        ASSERT_TRUE(Run.Error.isEmpty()) << Level << ": " << Run.Error.toStdString();
        EXPECT_TRUE(Run.Steps.isEmpty()) << Level << ": " << Run.Steps.join(u' ').toStdString();
        // Collects whatever is not part of the frame. Comments, SET lines and the closing remark
        // are let through, but another REM line such as "REM Altering Table SCOTT.EMP" is kept and
        // fails the check, as it announces a change.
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
    // The cast holds because an Oracle load made the model. The changes go in before A is released
    // to Sync, so Compare sees them as part of the source.
    auto* S = static_cast<TOracleSchema*>(A.get());
    TOracleTable* Emp = nullptr;
    for (TPersistent* P : *S->Tables())
        if (auto* T = dynamic_cast<TOracleTable*>(P); T && T->ReadName() == u"EMP") Emp = T;
    ASSERT_TRUE(Emp);
    // The column is added without a nullability argument and comes out as NULL in the script,
    // while ID of the new table passes false and comes out as NOT NULL.
    OraModel::AddColumn(Emp, QStringLiteral("BONUS"), QStringLiteral("NUMBER"));
    auto* New = OraModel::AddTable(*S, QStringLiteral("SCOTT"), QStringLiteral("NEW_T"));
    New->ObjectType = otTable;
    OraModel::AddColumn(New, QStringLiteral("ID"), QStringLiteral("NUMBER"), false);
    OraSync::TSync Sync(A.release(), B.release());
    ASSERT_TRUE(Sync.Compare()) << Sync.Error.toStdString();
    ASSERT_TRUE(Sync.HasDifference());
    const OraSync::TRun Run = Sync.Script();
    ASSERT_TRUE(Run.Error.isEmpty()) << Run.Error.toStdString();
    // The order is part of the expectation: the existing table gets its column first, and the new
    // table is created last.
    EXPECT_EQ(Run.Steps.join(u' '),
              QStringLiteral("tdNone/tdCreateColumn tdNone/tdUpdateTableCreates tdNone/tdCreateObject"));
    const QString Body = Run.Script.section(QStringLiteral("SET DEFINE OFF;\r\n"), 1);
    // The exact text also fixes the line breaks. Inside ALTER TABLE they are bare line feeds,
    // while CREATE TABLE and the lines between statements use CRLF, so an editor that normalises
    // line ends would break this test.
    EXPECT_EQ(Body, QStringLiteral("\r\nREM Altering Table SCOTT.EMP\r\n"
                                   "ALTER TABLE \"SCOTT\".\"EMP\"\n   ADD (\n      BONUS NUMBER NULL\n   );\r\n\r\n"
                                   "REM Creating \"SCOTT\".\"NEW_T\" table\r\n"
                                   "CREATE TABLE \"SCOTT\".\"NEW_T\" (\r\n   \"ID\" NUMBER NOT NULL\r\n"
                                   ") NOCOMPRESS NOLOGGING;\r\n\r\nREM Script complete\r\n"))
        << Run.Script.toStdString();
}

// ---- two models that differ in every kind a difference can take

namespace {

const QString KHr = QStringLiteral("HR");

// Finds a table by its exact name, case included, and returns null if there is none. Callers below
// use the result without a check, so the name must be one that FillBase or an earlier change has
// put into the schema.
TOracleTable* TableOf(TOracleSchema& S, const char* Name) {
    for (TPersistent* P : *S.Tables())
        if (auto* T = dynamic_cast<TOracleTable*>(P); T && T->ReadName() == QLatin1StringView(Name)) return T;
    return nullptr;
}

TOracleColumn* ColumnOf(TOracleTable* T, const char* Name) {
    for (TPersistent* P : *T->Columns())
        if (auto* C = dynamic_cast<TOracleColumn*>(P); C && C->ColName == QLatin1StringView(Name)) return C;
    return nullptr;
}

// Serves the lists whose items answer to ReadName. The cast passes over items of another class;
// columns, indexes and keys store their names elsewhere and have their own lookups.
template <class T> T* Named(TBaseList* List, const char* Name) {
    for (TPersistent* P : *List)
        if (auto* O = dynamic_cast<T*>(P); O && O->ReadName() == QLatin1StringView(Name)) return O;
    return nullptr;
}

TOracleIndex* IndexOf(TOracleTable* T, const char* Name) {
    for (TPersistent* P : *T->Indexes())
        if (auto* I = dynamic_cast<TOracleIndex*>(P); I && I->IndexName() == QLatin1StringView(Name)) return I;
    return nullptr;
}

// Takes the list instead of the table because keys live in two places: primary and unique keys in
// Constraints(), checks in CheckConstraints(). Looking in the wrong one gives null.
TOracleConstraint* KeyOf(TBaseList* List, const char* Name) {
    for (TPersistent* P : *List)
        if (auto* K = dynamic_cast<TOracleConstraint*>(P); K && K->ConstraintName == QLatin1StringView(Name)) return K;
    return nullptr;
}

TOracleForeignKey* ForeignKeyOf(TOracleTable* T, const char* Name) {
    for (TPersistent* P : *T->ForeignKeys())
        if (auto* K = dynamic_cast<TOracleForeignKey*>(P); K && K->KeyName == QLatin1StringView(Name)) return K;
    return nullptr;
}

// Puts each table in USERS, so that a kind which moves one to another tablespace starts from a
// known place on both sides.
TOracleTable* NewTable(TOracleSchema& S, const char* Name) {
    auto* T = OraModel::AddTable(S, KHr, QString::fromUtf8(Name));
    T->ObjectType = otTable;
    T->SetFileGroup(QStringLiteral("USERS"));
    return T;
}

// What both sides hold before a kind makes them differ.
void FillBase(TOracleSchema& S) {
    using OraTableModel::Col;
    // REPORTING is there to receive the grants on EMP. USERS and DATA exist on both sides, so a
    // move to DATA can be scripted by name, while NOWHERE, used by one of the kinds, is
    // deliberately not among them.
    for (const char* User : {"HR", "REPORTING"})
        OraModel::AddUser(S, QString::fromUtf8(User), QStringLiteral("USERS"))->ObjectType = otUser;
    for (const char* Space : {"USERS", "DATA"})
        OraModel::AddTablespace(S, QString::fromUtf8(Space));
    // DEPT gets two keys so that EMP can reference each through its own foreign key. One kind
    // changes the unique key while the foreign key on it is in place.
    TOracleTable* Dept = NewTable(S, "DEPT");
    Col(Dept, "ID", "NUMBER", 10, false);
    Col(Dept, "CODE", "VARCHAR2", 8, false);
    OraModel::AddKey(Dept, QStringLiteral("DEPT_PK"), ctPrimary, {"ID"}, "DEPT_PK");
    OraModel::AddKey(Dept, QStringLiteral("DEPT_CODE_UK"), ctUnique, {"CODE"}, "DEPT_CODE_UK");

    // EMP carries most of the column, key and index changes. Many kinds find their column here by
    // name, so renaming or removing one means changing the matching entry in Kinds().
    TOracleTable* Emp = NewTable(S, "EMP");
    Col(Emp, "ID", "NUMBER", 10, false);
    Col(Emp, "ENAME", "VARCHAR2", 40, false);
    Col(Emp, "SAL", "NUMBER", 0, true);
    // HIRED and STATUS start with a default and GRADE without one: the kinds then remove the
    // first, change the second and add the third.
    Col(Emp, "HIRED", "DATE", 0, true)->DefaultValue = QStringLiteral("SYSDATE");
    Col(Emp, "STATUS", "VARCHAR2", 10, true)->DefaultValue = QStringLiteral("'NEW'");
    Col(Emp, "GRADE", "VARCHAR2", 10, true);
    Col(Emp, "CODE", "CHAR", 4, true);
    Col(Emp, "NOTE", "VARCHAR2", 2000, true);
    Col(Emp, "DEPT_ID", "NUMBER", 10, true);
    Col(Emp, "DEPT_CODE", "VARCHAR2", 8, true);
    Col(Emp, "OLD_FLAG", "CHAR", 1, true);
    Col(Emp, "BADGE", "VARCHAR2", 12, true);
    Col(Emp, "TAG", "VARCHAR2", 12, true);
    OraModel::AddKey(Emp, QStringLiteral("EMP_PK"), ctPrimary, {"ID"}, "EMP_PK");
    // A check has no column list; its condition goes in as text, and a kind later changes this one
    // from SAL > 0 to SAL >= 0.
    OraModel::AddKey(Emp, QStringLiteral("EMP_SAL_CK"), ctCheck, {})->CheckClause = QStringLiteral("SAL > 0");
    OraModel::AddKey(Emp, QStringLiteral("EMP_BADGE_UK"), ctUnique, {"BADGE"}, "EMP_BADGE_UK");
    OraModel::AddKey(Emp, QStringLiteral("EMP_TAG_UK"), ctUnique, {"TAG"}, "EMP_TAG_UK");
    OraModel::AddKey(Emp, QStringLiteral("EMP_GRADE_CK"), ctCheck, {})->CheckClause =
        QStringLiteral("GRADE IS NOT NULL");
    // The index kinds each take their own index, so dropping, reversing or partitioning one can be
    // combined with the others in a single pair.
    OraModel::AddIndex(Emp, QStringLiteral("EMP_NAME_IX"), itIndex, {"ENAME"});
    OraModel::AddIndex(Emp, QStringLiteral("EMP_HIRED_IX"), itIndex, {"HIRED"});
    OraModel::AddIndex(Emp, QStringLiteral("EMP_CODE_IX"), itIndex, {"CODE"});
    OraModel::AddIndex(Emp, QStringLiteral("EMP_STATUS_IX"), itIndex, {"STATUS"});
    OraModel::AddIndex(Emp, QStringLiteral("EMP_GRADE_IX"), itIndex, {"GRADE"});
    OraModel::AddIndex(Emp, QStringLiteral("EMP_SAL_IX"), itIndex, {"SAL"});
    OraModel::AddIndex(Emp, QStringLiteral("EMP_OLD_IX"), itIndex, {"OLD_FLAG"});
    // named as the loader names them: the referenced table and the key they reference
    for (auto [Name, Col, Ref, Key] : {std::tuple{"EMP_DEPT_FK", "DEPT_ID", "ID", "DEPT_PK"},
                                       std::tuple{"EMP_DCODE_FK", "DEPT_CODE", "CODE", "DEPT_CODE_UK"}}) {
        // The key name must fit the referenced column: DEPT_ID points to ID and so to DEPT_PK,
        // DEPT_CODE to CODE and so to DEPT_CODE_UK.
        TOracleForeignKey* K = OraTableModel::AddFK(Emp, Name, {Col}, Dept, {Ref});
        K->RefTableName = Dept->ReadName();
        K->RefTableOwner = K->RefConstraintOwner = KHr;
        K->RefConstraintName = QString::fromUtf8(Key);
    }
    // Two triggers, because one kind rewrites the text of EMP_BI and another disables EMP_AU. With
    // a single trigger the two changes would merge when all kinds are applied.
    auto* Trigger = OraModel::AddObject<TOracleTrigger>(Emp->Triggers(), KHr, QStringLiteral("EMP_BI"));
    Trigger->ObjectType = otTrigger;
    Trigger->Enabled = true;
    Trigger->Definition = QStringLiteral("TRIGGER emp_bi BEFORE INSERT ON emp FOR EACH ROW\nBEGIN\n  NULL;\nEND;");
    auto* Audit = OraModel::AddObject<TOracleTrigger>(Emp->Triggers(), KHr, QStringLiteral("EMP_AU"));
    Audit->ObjectType = otTrigger;
    Audit->Enabled = true;
    Audit->Definition = QStringLiteral("TRIGGER emp_au AFTER UPDATE ON emp\nBEGIN\n  NULL;\nEND;");
    OraModel::AddComment(Emp->Properties(), QStringLiteral("table"), KHr, QStringLiteral("EMP"), QString(),
                         QStringLiteral("Staff"));
    OraModel::AddPermission(Emp->Permissions(), KHr, QStringLiteral("EMP"), QStringLiteral("SELECT"),
                            QStringLiteral("REPORTING"));

    // Each of these changes as a whole table: compression, a known tablespace, an unknown
    // tablespace, index organisation and external storage. Separate tables keep such a change from
    // hiding another, which could happen if one rebuild covered several.
    for (const char* Name : {"T_COMP", "T_SPACE", "T_MAP", "T_IOT", "T_EXT"})
        Col(NewTable(S, Name), "ID", "NUMBER", 10, false);
    // Oracle requires a primary key for an index-organised table, so T_IOT needs one before a kind
    // can turn it into that form.
    OraModel::AddKey(TableOf(S, "T_IOT"), QStringLiteral("T_IOT_PK"), ctPrimary, {"ID"}, "T_IOT_PK");
    // one LONG a table: Oracle allows no second
    for (auto [Name, Type] : {std::pair{"T_LONG", "LONG"}, std::pair{"T_LRAW", "LONG RAW"}}) {
        TOracleTable* T = NewTable(S, Name);
        Col(T, "ID", "NUMBER", 10, false);
        Col(T, "DOC", Type, 0, true);
    }

    auto* View = OraModel::AddObject<TOracleView>(S.Views(), KHr, QStringLiteral("EMP_V"));
    View->Definition = QStringLiteral("select id, ename from emp");
    auto* Proc = OraModel::AddObject<TOracleStoredProcedure>(S.Procedures(), KHr, QStringLiteral("RAISE_SAL"));
    Proc->Definition = QStringLiteral("PROCEDURE raise_sal (p_id IN NUMBER) IS\nBEGIN\n  NULL;\nEND;");
    auto* Pkg = OraModel::AddObject<TOraclePackage>(S.Packages(), KHr, QStringLiteral("EMP_PKG"));
    Pkg->Definition = QStringLiteral("PACKAGE emp_pkg AS\n  PROCEDURE hire;\nEND emp_pkg;");
    auto* Body = OraModel::AddObject<TOraclePackageBody>(S.PackageBodies(), KHr, QStringLiteral("EMP_PKG"));
    Body->Definition =
        QStringLiteral("PACKAGE BODY emp_pkg AS\n  PROCEDURE hire IS\n  BEGIN\n    NULL;\n  END;\nEND emp_pkg;");
    // Declaration and body are stored apart in one object, so each can be changed alone. The body
    // returns street, which exists in both versions of the declaration, so the body stays valid
    // when only the declaration changes.
    auto* Type = OraModel::AddObject<TOracleUDT>(S.UDTs(), KHr, QStringLiteral("ADDR_T"));
    Type->ObjectType = otUDT;
    Type->Definition = QStringLiteral("TYPE addr_t AS OBJECT (street VARCHAR2(40), MEMBER FUNCTION label RETURN "
                                      "VARCHAR2);");
    Type->TypeBody = QStringLiteral("TYPE BODY addr_t AS\n  MEMBER FUNCTION label RETURN VARCHAR2 IS\n  BEGIN\n"
                                    "    RETURN street;\n  END;\nEND;");
    auto* Seq = OraModel::AddObject<TOracleSequence>(S.Sequences(), KHr, QStringLiteral("EMP_SEQ"));
    Seq->IncValue = QStringLiteral("1");
    Seq->LastNumber = QStringLiteral("100");
    Seq->MinValue = Seq->MaxValue = QStringLiteral("NA");
    Seq->Cache = QStringLiteral("0");
    auto* Syn = OraModel::AddObject<TOracleSynonym>(S.Synonyms(), KHr, QStringLiteral("STAFF"));
    Syn->Reference = QStringLiteral("\"HR\".\"EMP\"");
}

// A load marks stored source and fills the compare definitions.
void FillDefinitions(TOracleSchema& S) {
    // Has to run after the last change to a source text, because the definitions used by the
    // comparison are made from the texts as they are now. A change made later would not be in
    // them.
    for (TBaseList* List : {S.Views(), S.Procedures(), S.Packages(), S.PackageBodies(), S.UDTs()})
        for (TPersistent* P : *List)
            if (auto* D = dynamic_cast<TBaseDefinition*>(P)) D->HasExtDef = true;
    // Triggers hang under their tables and not in a list of the schema, so the loop above does not
    // reach them.
    for (TPersistent* P : *S.Tables())
        for (TPersistent* Trg : *static_cast<TOracleTable*>(P)->Triggers())
            static_cast<TBaseDefinition*>(Trg)->HasExtDef = true;
    // The manager gets a bare pointer to the options. It is a temporary that ends with the next
    // statement, while Options lives to the end of the function.
    auto Options = OraModel::CompareOptions();
    MakeOracleDefinitionManager(&S, Options.get())->FillDefinitions(&S, false);
}

// The column of that name made again with another type, in its place, as a load of the changed table reads it.
void Retype(TOracleTable* T, const char* Name, const char* Type, int Size) {
    // The column must exist, as Old is used without a check. Nullability and position carry over
    // but a default does not; the columns retyped here (CODE, NOTE and DOC) have none.
    TOracleColumn* Old = ColumnOf(T, Name);
    // The place is noted while the old column is still in the list. In the unchanged EMP, CODE is
    // at index 6 of 13 columns; the new one is added at 13, drops to 12 when the old one goes, and
    // is then moved to 6.
    const int At = T->Columns()->IndexOf(Old);
    TOracleColumn* New = OraTableModel::Col(T, Name, Type, Size, Old->Nullable);
    // Copied before Remove, after which Old must not be read. For a moment two columns share the
    // name, so the new one is found by its pointer and not by ColumnOf.
    New->ColPos = Old->ColPos;
    T->Columns()->Remove(Old);
    T->Columns()->Move(T->Columns()->IndexOf(New), At);
}

using TDiffer = std::function<void(TOracleSchema& A, TOracleSchema& B)>;
// Name serves as the trace label and as the golden's file name, so it must be unique and valid in
// a path. Differ gets both models, though only table_only_target touches B.
struct TKind {
    const char* Name;
    TDiffer Differ;
};

TOracleTable* Emp(TOracleSchema& S) {
    return TableOf(S, "EMP");
}

// A is the source, the model the script makes of B.
const std::vector<TKind>& Kinds() {
    // Static, so the pointers to entries that the tests collect stay valid. The order counts when
    // all kinds run on one pair, since later entries see the work of earlier ones: column_size and
    // column_char_byte both change ENAME, and their effects must add up.
    static const std::vector<TKind> K = {
        {"table_only_source",
         [](auto& A, auto&) { OraTableModel::Col(NewTable(A, "NEW_T"), "ID", "NUMBER", 10, false); }},
        {"table_only_target",
         [](auto&, auto& B) { OraTableModel::Col(NewTable(B, "OLD_T"), "ID", "NUMBER", 10, false); }},
        {"table_compression", [](auto& A, auto&) { TableOf(A, "T_COMP")->Compression = true; }},
        {"table_tablespace", [](auto& A, auto&) { TableOf(A, "T_SPACE")->SetFileGroup(QStringLiteral("DATA")); }},
        // a tablespace the target lacks: the owner's default there, where the table is already
        {"table_tablespace_unknown",
         [](auto& A, auto&) { TableOf(A, "T_MAP")->SetFileGroup(QStringLiteral("NOWHERE")); }},
        {"table_iot", [](auto& A, auto&) { TableOf(A, "T_IOT")->IOTType = itBase; }},
        {"table_external",
         [](auto& A, auto&) {
             // Access driver, directory, access parameters and file together describe the external
             // table; the target keeps an ordinary T_EXT with the same column.
             TOracleTable* T = TableOf(A, "T_EXT");
             T->ExternalName = QStringLiteral("ORACLE_LOADER");
             T->ExternalDirectory = QStringLiteral("EXT_DIR");
             T->ExternalAccess = QStringLiteral("RECORDS DELIMITED BY NEWLINE FIELDS TERMINATED BY ','");
             T->ExternalLocations = {QStringLiteral("t_ext.csv")};
         }},
        {"column_added", [](auto& A, auto&) { OraTableModel::Col(Emp(A), "BONUS", "NUMBER", 0, true); }},
        {"column_dropped", [](auto& A, auto&) { Emp(A)->Columns()->Remove(ColumnOf(Emp(A), "OLD_FLAG")); }},
        {"column_type", [](auto& A, auto&) { Retype(Emp(A), "CODE", "VARCHAR2", 4); }},
        {"column_size", [](auto& A, auto&) { ColumnOf(Emp(A), "ENAME")->SetRawSize(80); }},
        {"column_char_byte", [](auto& A, auto&) { ColumnOf(Emp(A), "ENAME")->SizeType = QStringLiteral("CHAR"); }},
        {"column_nullability", [](auto& A, auto&) { ColumnOf(Emp(A), "SAL")->Nullable = false; }},
        {"column_default_added",
         [](auto& A, auto&) { ColumnOf(Emp(A), "GRADE")->DefaultValue = QStringLiteral("'A'"); }},
        {"column_default_changed",
         [](auto& A, auto&) { ColumnOf(Emp(A), "STATUS")->DefaultValue = QStringLiteral("'OPEN'"); }},
        {"column_default_removed", [](auto& A, auto&) { ColumnOf(Emp(A), "HIRED")->DefaultValue.clear(); }},
        {"column_lob", [](auto& A, auto&) { Retype(Emp(A), "NOTE", "CLOB", 0); }},
        // converted in place, rows and all: a copy could not read the LONG
        {"column_long_to_lob",
         [](auto& A, auto&) {
             // Character data goes to CLOB and raw data to BLOB, the two conversions that Oracle
             // offers for these old types. Both tables change in one kind, so its golden covers
             // both.
             Retype(TableOf(A, "T_LONG"), "DOC", "CLOB", 0);
             Retype(TableOf(A, "T_LRAW"), "DOC", "BLOB", 0);
             // Has to follow Retype, which puts a new column in place and copies the old
             // nullability. The column is looked up again because the earlier one has left the
             // list.
             ColumnOf(TableOf(A, "T_LRAW"), "DOC")->Nullable = false;
         }},
        {"key_primary",
         [](auto& A, auto&) { OraModel::AddKeyColumns(KeyOf(Emp(A)->Constraints(), "EMP_PK")->Columns(), {"ENAME"}); }},
        {"key_unique",
         [](auto& A, auto&) {
             // A key over two columns, so the golden also shows how a column list is written.
             OraModel::AddKey(Emp(A), QStringLiteral("EMP_NAME_UK"), ctUnique, {"ENAME", "HIRED"});
         }},
        // a key that a foreign key references: the foreign key goes first and comes back last
        {"key_referenced",
         [](auto& A, auto&) { KeyOf(TableOf(A, "DEPT")->Constraints(), "DEPT_CODE_UK")->Deferrable = true; }},
        {"key_check",
         [](auto& A, auto&) {
             KeyOf(Emp(A)->CheckConstraints(), "EMP_SAL_CK")->CheckClause = QStringLiteral("SAL >= 0");
         }},
        {"key_rely", [](auto& A, auto&) { KeyOf(Emp(A)->Constraints(), "EMP_BADGE_UK")->Rely = true; }},
        {"key_disable", [](auto& A, auto&) { KeyOf(Emp(A)->Constraints(), "EMP_TAG_UK")->Disabled = true; }},
        {"key_novalidate", [](auto& A, auto&) { KeyOf(Emp(A)->Constraints(), "EMP_BADGE_UK")->Validated = false; }},
        // a check made disabled: written so also where the table is made again
        {"key_check_disabled",
         [](auto& A, auto&) { KeyOf(Emp(A)->CheckConstraints(), "EMP_GRADE_CK")->Disabled = true; }},
        {"index_added",
         [](auto& A, auto&) { OraModel::AddIndex(Emp(A), QStringLiteral("EMP_DCODE_IX"), itIndex, {"DEPT_CODE"}); }},
        {"index_dropped", [](auto& A, auto&) { Emp(A)->Indexes()->Remove(IndexOf(Emp(A), "EMP_OLD_IX")); }},
        {"index_unique", [](auto& A, auto&) { IndexOf(Emp(A), "EMP_NAME_IX")->IsUnique = true; }},
        {"index_columns",
         [](auto& A, auto&) { OraModel::AddKeyColumns(IndexOf(Emp(A), "EMP_HIRED_IX")->Columns(), {"ID"}); }},
        {"index_reverse", [](auto& A, auto&) { IndexOf(Emp(A), "EMP_CODE_IX")->IndexType = itReverse; }},
        {"index_bitmap", [](auto& A, auto&) { IndexOf(Emp(A), "EMP_STATUS_IX")->IndexType = itBitmap; }},
        {"index_partitioned",
         [](auto& A, auto&) {
             // The count has to agree with the partitions added below, here 2 for EMP_GRADE_P1 and
             // EMP_GRADE_P2.
             TOracleIndex* I = IndexOf(Emp(A), "EMP_GRADE_IX");
             I->Partitioned = true;
             I->PartitionType = ptHash;
             I->PartitionCount = 2;
             // GRADE is also the index's own column: Oracle wants a global partitioned index to be
             // partitioned by its leading columns.
             OraModel::NewItem<TBaseColumn>(I->PartitionCols())->ColName = QStringLiteral("GRADE");
             for (const char* Name : {"EMP_GRADE_P1", "EMP_GRADE_P2"})
                 OraModel::NewItem<TOraclePartition>(I->Partitions())->Partition = QString::fromUtf8(Name);
         }},
        {"fk_columns",
         [](auto& A, auto&) {
             // Turns the key from DEPT_CODE referencing CODE into DEPT_ID referencing ID. Both
             // lists are emptied first; otherwise the new pair would be added behind the old one
             // and the key would span two columns.
             TOracleForeignKey* K = ForeignKeyOf(Emp(A), "EMP_DCODE_FK");
             K->Columns()->Clear();
             K->References()->Clear();
             // The lists are matched by position, so each needs the same number of columns in the
             // same order.
             for (auto [List, Name] : {std::pair{K->Columns(), "DEPT_ID"}, std::pair{K->References(), "ID"}}) {
                 auto* C = new TConstraintCol;
                 C->ColName = QString::fromUtf8(Name);
                 List->Add(C);
             }
         }},
        {"fk_on_delete", [](auto& A, auto&) { ForeignKeyOf(Emp(A), "EMP_DEPT_FK")->DeleteAction = raCascade; }},
        {"view",
         [](auto& A, auto&) {
             Named<TOracleView>(A.Views(), "EMP_V")->Definition = QStringLiteral("select id, ename, sal from emp");
         }},
        {"procedure",
         [](auto& A, auto&) {
             Named<TOracleStoredProcedure>(A.Procedures(), "RAISE_SAL")->Definition =
                 QStringLiteral("PROCEDURE raise_sal (p_id IN NUMBER) IS\nBEGIN\n  UPDATE emp SET sal = sal * 1.1 "
                                "WHERE id = p_id;\nEND;");
         }},
        {"package",
         [](auto& A, auto&) {
             Named<TOraclePackage>(A.Packages(), "EMP_PKG")->Definition =
                 QStringLiteral("PACKAGE emp_pkg AS\n  PROCEDURE hire;\n  PROCEDURE fire;\nEND emp_pkg;");
         }},
        {"package_body",
         [](auto& A, auto&) {
             Named<TOraclePackageBody>(A.PackageBodies(), "EMP_PKG")->Definition = QStringLiteral(
                 "PACKAGE BODY emp_pkg AS\n  PROCEDURE hire IS\n  BEGIN\n    INSERT INTO emp (id) VALUES (1);\n"
                 "  END;\nEND emp_pkg;");
         }},
        {"trigger_body",
         [](auto& A, auto&) {
             Named<TOracleTrigger>(Emp(A)->Triggers(), "EMP_BI")->Definition = QStringLiteral(
                 "TRIGGER emp_bi BEFORE INSERT ON emp FOR EACH ROW\nBEGIN\n  :new.hired := SYSDATE;\nEND;");
         }},
        {"trigger_enabled",
         [](auto& A, auto&) { Named<TOracleTrigger>(Emp(A)->Triggers(), "EMP_AU")->Enabled = false; }},
        {"type_declaration",
         [](auto& A, auto&) {
             // Only the length of street changes, from 40 to 80. The body's text is the same on
             // both sides, so whatever the script does with it follows from the declaration.
             Named<TOracleUDT>(A.UDTs(), "ADDR_T")->Definition =
                 QStringLiteral("TYPE addr_t AS OBJECT (street VARCHAR2(80), MEMBER FUNCTION label RETURN VARCHAR2);");
         }},
        {"type_body",
         [](auto& A, auto&) {
             Named<TOracleUDT>(A.UDTs(), "ADDR_T")->TypeBody =
                 QStringLiteral("TYPE BODY addr_t AS\n  MEMBER FUNCTION label RETURN VARCHAR2 IS\n  BEGIN\n"
                                "    RETURN UPPER(street);\n  END;\nEND;");
         }},
        {"sequence",
         [](auto& A, auto&) { Named<TOracleSequence>(A.Sequences(), "EMP_SEQ")->IncValue = QStringLiteral("10"); }},
        {"synonym",
         [](auto& A, auto&) {
             Named<TOracleSynonym>(A.Synonyms(), "STAFF")->Reference = QStringLiteral("\"HR\".\"DEPT\"");
         }},
        {"grant",
         [](auto& A, auto&) {
             // REPORTING already has SELECT on EMP in both models, so the difference is a single
             // added privilege and not a new grantee.
             OraModel::AddPermission(Emp(A)->Permissions(), KHr, QStringLiteral("EMP"), QStringLiteral("UPDATE"),
                                     QStringLiteral("REPORTING"));
         }},
        {"comment",
         [](auto& A, auto&) {
             // Relies on the table comment being the first property of EMP, which holds because
             // FillBase adds it and no kind inserts another before it.
             static_cast<TOracleExtendedProperty*>(Emp(A)->Properties()->Items(0))->PropValue =
                 QStringLiteral("Staff, one row a person");
         }},
    };
    return K;
}

// By default a grant is compared only where the target has one to the same grantee; a new grant is a kind here.
void CompareEveryGrant(OraSync::TSync& Sync) {
    // Must be called before Compare, which reads the options.
    static_cast<TOraCompareOptions*>(Sync.Options()->ReadCompareOptions())->SetAllowPermissionsIfUserPresent(false);
}

// The pair with the given kinds applied, compared.
std::unique_ptr<OraSync::TSync> PairOf(const std::vector<const TKind*>& Applied) {
    // Both models start from the same base, so after the loop they differ by the given kinds
    // alone. Compare is left to the caller, which can then report its error in its own test.
    auto A = OraModel::NewSchema();
    auto B = OraModel::NewSchema();
    FillBase(*A);
    FillBase(*B);
    for (const TKind* K : Applied)
        K->Differ(*A, *B);
    // The definitions are filled only after the kinds have changed the texts. If this came before
    // the loop, a changed view or procedure would be compared by its old text.
    FillDefinitions(*A);
    FillDefinitions(*B);
    auto Sync = std::make_unique<OraSync::TSync>(A.release(), B.release());
    CompareEveryGrant(*Sync);
    return Sync;
}

// The script's statements: what follows the frame's settings, without its end.
QString Body(const QString& Script) {
    // Gives an empty text if the settings line is missing, because there is then no second
    // section. The closing remark is cut off as well, so the goldens of the single kinds hold only
    // what differs between them.
    return Script.section(QStringLiteral("SET DEFINE OFF;\r\n"), 1)
        .section(QStringLiteral("REM Script complete"), 0, 0);
}

const QString KFolder = QStringLiteral("oracle/sync/round_trip");

} // namespace

TEST(OracleRoundTrip, EachKindOfDifferenceIsScriptedAsItsGolden) {
    TScriptEnvironmentScope Clock(OraRig::Pinned());
    RegisterOracleLibrary();
    for (const TKind& K : Kinds()) {
        SCOPED_TRACE(K.Name);
        // A fresh pair for each kind, so a golden shows one difference without traces of the
        // previous one.
        auto Sync = PairOf({&K});
        ASSERT_TRUE(Sync->Compare()) << Sync->Error.toStdString();
        EXPECT_TRUE(Sync->HasDifference());
        const OraSync::TRun Run = Sync->Script();
        ASSERT_TRUE(Run.Error.isEmpty()) << Run.Error.toStdString();
        // The golden holds the steps before the statements and the alerts after them. A change in
        // the order of steps or in a warning therefore shows up even if the SQL stays the same.
        // Both are written as SQL comments.
        QString Text;
        for (const QString& Step : Run.Steps)
            Text += QStringLiteral("-- step ") + Step + QStringLiteral("\r\n");
        Text += Body(Run.Script);
        for (const QString& Alert : Run.Alerts)
            Text += QStringLiteral("-- alert ") + Alert + QStringLiteral("\r\n");
        EXPECT_GOLDEN(KFolder, QString::fromUtf8(K.Name) + QStringLiteral(".sql"), Text);
    }
}

TEST(OracleRoundTrip, AllKindsTogetherGiveTheWholeScriptOnceAndObjectByObject) {
    TScriptEnvironmentScope Clock(OraRig::Pinned());
    RegisterOracleLibrary();
    // Pointers into the static list, taken in its order; PairOf applies them in that order too.
    std::vector<const TKind*> All;
    for (const TKind& K : Kinds())
        All.push_back(&K);
    auto Sync = PairOf(All);
    ASSERT_TRUE(Sync->Compare()) << Sync->Error.toStdString();
    ASSERT_TRUE(Sync->HasDifference());
    const OraSync::TRun First = Sync->Script();
    ASSERT_TRUE(First.Error.isEmpty()) << First.Error.toStdString();
    EXPECT_GOLDEN(KFolder, QStringLiteral("whole.sql"), First.Script);
    // As in the recorded pair, a second run must repeat the first, here with every kind in play.
    EXPECT_EQ(Sync->Script().Script, First.Script);
    // object by object: the statements of the whole script, each item's in the order of the items
    const OraSync::TRun Single = Sync->Script(true);
    ASSERT_TRUE(Single.Error.isEmpty()) << Single.Error.toStdString();
    EXPECT_GOLDEN(KFolder, QStringLiteral("whole_single.sql"), Single.Script);
    // (the single script starts with the whole script's header and settings)
    EXPECT_EQ(Single.Script.section(QStringLiteral("SET DEFINE OFF;\r\n"), 0, 0),
              First.Script.section(QStringLiteral("SET DEFINE OFF;\r\n"), 0, 0));
    // SET lines are dropped in addition to remarks and comments, since the settings are not
    // statements about an object and the header has been compared above.
    auto Statements = [](const QString& Script) {
        QStringList Out;
        for (const QString& Line : Script.split(QStringLiteral("\r\n")))
            if (!Line.isEmpty() && !Line.startsWith(QStringLiteral("REM ")) && !Line.startsWith(QStringLiteral("--")) &&
                !Line.startsWith(QStringLiteral("SET ")))
                Out << Line;
        Out.sort();
        return Out;
    };
    // Each item's pass writes the steps it shares with another again (a foreign key both a re-created table and
    // the key it references drop and create): every statement of the whole script is there, in pairs at most.
    QStringList Rest = Statements(Single.Script);
    // Takes one entry out of Rest for each statement of the whole script. removeOne returns false
    // if none is left, so a statement that the single script lacks, or has fewer times, fails
    // here.
    for (const QString& Line : Statements(First.Script))
        EXPECT_TRUE(Rest.removeOne(Line)) << Line.toStdString();
    // What remains are repeats, and each must also occur in the whole script. If the single script
    // holds X, X, Y and the whole one X, Y, one X is left and passes; a Z found only in the single
    // script would fail.
    for (const QString& Line : Rest)
        EXPECT_TRUE(Line.trimmed().isEmpty() || First.Script.contains(Line)) << Line.toStdString();
}

TEST(OracleRoundTrip, AAgainstItselfGivesOnlyTheFrame) {
    TScriptEnvironmentScope Clock(OraRig::Pinned());
    RegisterOracleLibrary();
    std::vector<const TKind*> All;
    for (const TKind& K : Kinds())
        All.push_back(&K);
    auto A = OraModel::NewSchema();
    auto A2 = OraModel::NewSchema();
    FillBase(*A);
    FillBase(*A2);
    // A kind needs two models to work on. These two take the changes meant for the target, such as
    // the extra table OLD_T, and are not compared, so A and A2 receive the source's side alone.
    auto Other1 = OraModel::NewSchema();
    auto Other2 = OraModel::NewSchema();
    FillBase(*Other1);
    FillBase(*Other2);
    // Both copies get the same kinds in the same order, so they end up equal although they share
    // no objects.
    for (const TKind* K : All) {
        K->Differ(*A, *Other1);
        K->Differ(*A2, *Other2);
    }
    // Only the compared models need definitions. Without them the stored sources would not be
    // compared as they are after a load.
    FillDefinitions(*A);
    FillDefinitions(*A2);
    OraSync::TSync Sync(A.release(), A2.release());
    CompareEveryGrant(Sync);
    ASSERT_TRUE(Sync.Compare()) << Sync.Error.toStdString();
    EXPECT_FALSE(Sync.HasDifference());
    const OraSync::TRun Run = Sync.Script();
    // No steps may be planned at all. The golden below covers the whole script, its header
    // included, which the tests on loaded models check only in part.
    EXPECT_TRUE(Run.Steps.isEmpty()) << Run.Steps.join(u' ').toStdString();
    EXPECT_GOLDEN(QStringLiteral("oracle/sync"), QStringLiteral("frame_only.sql"), Run.Script);
}
