/*
 * Checks how the Oracle script manager picks writers and turns dependency steps, column changes
 * and loaded definitions into script text. The dispatch tests build a TManagerRig, hand Step a
 * source or target object with an action, and compare the text that comes back. Step clears
 * earlier output first, so texts do not run together, while the schemas and the alert list carry
 * over between calls. Building a rig also registers the Oracle classes, which has to happen before
 * a writer is looked up by name. Other tests run a whole sync, call the grouping and column
 * comparison directly, or load a scene and read its definitions.
 */
#include "oracle/oracle_make_script.h"
#include "oracle/oracle_script_manager.h"
#include "oracle/oracle_script_writers.h"

#include "compare/script_environment.h"
#include "core/model/alert_list.h"
#include "core/model/compare_results.h"
#include "core/options/script_options.h"
#include "tests/oracle/oracle_scene.h"
#include "tests/oracle/oracle_script_rig.h"
#include "tests/oracle/oracle_sync_rig.h"
#include "tests/oracle/oracle_table_model.h"
#include "tests/support/golden.h"
#include "tests/support/qstring_printer.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Serves both as the name looked up in the class registry and as the class name expected from a
// table writer.
const QString KNoTableWriter = QStringLiteral("TOracleTableScript");

// The answer depends on registration having run, so call this after a rig exists: the TRig
// constructor calls RegisterOracleLibrary.
bool TableWriterRegistered() {
    return FindClass(KNoTableWriter) != nullptr;
}

// A manager over two fresh 11.2 schemas as the engine sets one up.
struct TManagerRig {
    // Declared before Manager because members are destroyed in reverse order: the schemas, which
    // the manager receives as raw pointers, are freed after it.
    OraRig::TRig<> Rig;
    std::unique_ptr<TOracleScriptManager> Manager;
    TAlertList Alerts;
    TBaseList Steps{QStringLiteral("Steps"), TDependItem::StaticClass()};

    TManagerRig() {
        Manager = std::make_unique<TOracleScriptManager>(Rig.Source.get(), Rig.Target.get());
        Manager->WriteOptions(Rig.Options.get());
        Manager->ScriptHintMode = hmAsPrint;
        Manager->GenScriptMode = gsmScripter;
        // Alerts raised while scripting land in the rig's own list, where a test can count them
        // after a step.
        Manager->UseAlertList(&Alerts);
        Manager->WriteDependentList(&Steps);
    }
    // The text one step writes.
    QString Step(TBasicObject* Src, TBasicObject* Tgt, TDescription Drop, TDescription Create, bool IsDrop,
                 bool UseTarget = false, TBaseObject* SrcParent = nullptr, TBaseObject* TgtParent = nullptr) {
        // The item lives on the stack for one call, so nothing may rely on it after Step returns.
        // Src and Tgt may be null, and the parent tables matter for items that belong to a table,
        // such as a column.
        TDependItem D;
        D.SrcDepend = Src;
        D.TgtDepend = Tgt;
        D.SrcTable = SrcParent;
        D.TgtTable = TgtParent;
        D.DropAction = Drop;
        D.CreateAction = Create;
        D.UseTarget = UseTarget;
        // Without this the returned text would also hold what earlier steps wrote. It also means
        // that AllScriptsAsText in a failure message shows the latest step alone.
        Manager->ClearAllScripts();
        // IsDrop selects which of the two actions is carried out, not the kind of statement:
        // tdDropUser in the Create slot with IsDrop false still writes DROP USER.
        Manager->Describe(&D, IsDrop);
        return Manager->AllScriptsAsText();
    }
};

// Turns a raised EZelvoError into its message so that it can be compared as a string. An empty
// result stands for no error; exceptions of other types pass through and fail the test.
QString ErrorOf(const std::function<void()>& F) {
    try {
        F();
    } catch (const EZelvoError& E) {
        return E.Message();
    }
    return QString();
}

} // namespace

TEST(OracleScriptManager, RefusesASchemaThatIsNotOracle) {
    auto Other = SqlModel::NewSchema(sv10);
    // The constructor itself raises, so the manager has to be built inside the lambda for ErrorOf
    // to catch it.
    EXPECT_EQ(ErrorOf([&] { TOracleScriptManager M(Other.get()); }),
              QStringLiteral("Internal error - cannot create a schema script from a schema object that is not Oracle"));
}

TEST(OracleScriptManager, WriterKindsMakeTheirClassOrSayWhyNot) {
    TManagerRig R;
    auto* Table = OraModel::AddTable(*R.Rig.Source, QStringLiteral("HR"), QStringLiteral("T"));
    auto* View = OraModel::AddObject<TOracleView>(R.Rig.Source->Views(), QStringLiteral("HR"), QStringLiteral("V"));
    auto* User = OraModel::AddUser(*R.Rig.Source, QStringLiteral("U"));
    const QString Unknown = QStringLiteral("Unknown Ora Class Type: ");
    const QString Server =
        QStringLiteral("Cannot create a Oracle Script Object because dont understand the server type");
    // Class is compared as a whole string in both outcomes, so a raising case must list the
    // complete message.
    struct TCase {
        int Kind;
        TBasicObject* Object;
        QString Class; // the writer made, or the start of the error
        bool Raises;
    };
    // Read after the rig is built, because the table rows below expect either a writer or an error
    // depending on this registration.
    const bool HasTable = TableWriterRegistered();
    // Kind 8 chooses by the object's class: a view gives TOracleViewScript, a user
    // TOracleUserScript, and null an error naming NA NA. Kinds 3, 5, 6 and 7 fix the writer
    // themselves, which is why a view passed with kind 3 still yields TOracleSPScript. Kind 9
    // works with no object at all.
    const std::vector<TCase> Cases = {
        {0, Table, HasTable ? KNoTableWriter : Unknown + QStringLiteral("TOracleTable TOracleTableScript"), !HasTable},
        {2, View, Server, true},
        {3, View, QStringLiteral("TOracleSPScript"), false},
        {4, View, Server, true},
        {5, View, QStringLiteral("TOracleViewScript"), false},
        {6, View, QStringLiteral("TOracleFuncScript"), false},
        {7, View, QStringLiteral("TOracleTriggerScript"), false},
        {8, View, QStringLiteral("TOracleViewScript"), false},
        {8, User, QStringLiteral("TOracleUserScript"), false},
        {8, Table, HasTable ? KNoTableWriter : Unknown + QStringLiteral("TOracleTable TOracleTableScript"), !HasTable},
        {8, nullptr, Unknown + QStringLiteral("NA NA"), true},
        {9, nullptr, QStringLiteral("TOracleScript"), false},
        {10, nullptr, Server, true},
        {-1, nullptr, Server, true},
    };
    for (const TCase& C : Cases) {
        QString Made;
        // If creation raises, Made stays empty, so a case that should succeed then fails by
        // comparing an empty string with its class name.
        const QString Error = ErrorOf([&] { Made = R.Manager->CreateScriptWriter(C.Object, C.Kind)->ClassName(); });
        EXPECT_EQ(C.Raises ? Error : Made, C.Class) << "kind " << C.Kind;
    }
}

TEST(OracleScriptManager, FrameHasCommentsSettingsAndEndButNoTransaction) {
    // The clock stays pinned until the test ends, because the expected text calls
    // ScriptTimeStamp() after the run and must get the same time as the script did.
    TScriptEnvironmentScope Clock(OraRig::Pinned());
    auto Source = OraModel::NewSchema();
    auto Target = OraModel::NewSchema();
    // Set before release() below, after which Target is null.
    Target->ServerName = QStringLiteral("ORA-PROD");
    OraSync::TSync Sync(Source.release(), Target.release());
    TScriptOptions* O = Sync.Options()->ReadScriptOptions();
    O->SetAddHeaderComments(true);
    // The placeholders are filled in and each CR LF separated line gets its own comment prefix:
    // the first becomes "-- Update on ORA-PROD", the second "-- at" and the time stamp.
    O->SetComments(QStringLiteral("%ACTION% on %applyserver%\r\nat %Timestamp%"));
    // Empty results give the run no differences to script, which leaves just the frame around the
    // steps.
    Sync.SetResults(std::make_unique<TCompareResults>());
    const OraSync::TRun Run = Sync.Script();
    ASSERT_TRUE(Run.Error.isEmpty()) << Run.Error.toStdString();
    EXPECT_EQ(Run.Script, QStringLiteral("-- Update on ORA-PROD\r\n-- at %1\r\nSET ECHO ON;\r\nSET DEFINE OFF;\r\n\r\n"
                                         "REM Script complete\r\n")
                              .arg(ScriptTimeStamp()));
    EXPECT_FALSE(Run.Script.contains(QStringLiteral("COMMIT"), Qt::CaseInsensitive));
    EXPECT_FALSE(Run.Script.contains(QStringLiteral("TRANSACTION"), Qt::CaseInsensitive));
    EXPECT_TRUE(Run.Steps.isEmpty());
}

// ---- step dispatch

TEST(OracleStepDispatch, StepKindsGiveTheirText) {
    TManagerRig R;
    auto* User = OraModel::AddUser(*R.Rig.Target, QStringLiteral("OLDU"));
    auto* Role = OraModel::AddObject<TOracleRole>(R.Rig.Source->Roles(), QString(), QStringLiteral("APP_ROLE"));
    Role->ObjectType = otRole;
    auto* NewUser = OraModel::AddUser(*R.Rig.Source, QStringLiteral("NEWU"));
    auto* Seq =
        OraModel::AddObject<TOracleSequence>(R.Rig.Target->Sequences(), QStringLiteral("HR"), QStringLiteral("S1"));
    // a user is dropped in the create run, a role created in the drop run
    EXPECT_TRUE(R.Step(nullptr, User, tdNone, tdDropUser, false, true).contains(QStringLiteral("DROP USER")))
        << R.Manager->AllScriptsAsText().toStdString();
    // The object's class decides the statement, not the action's name: tdCreateRole on a user
    // writes CREATE USER, while the same action on a role below writes CREATE ROLE.
    EXPECT_TRUE(R.Step(nullptr, NewUser, tdCreateRole, tdNone, true).contains(QStringLiteral("CREATE USER \"NEWU\"")))
        << R.Manager->AllScriptsAsText().toStdString();
    // the role class names the generic writer; the Oracle role writer writes it
    EXPECT_EQ(R.Step(nullptr, Role, tdCreateRole, tdNone, true),
              QStringLiteral("\r\nREM Creating \"APP_ROLE\" Role\r\nCREATE ROLE \"APP_ROLE\";\r\n"));
    EXPECT_EQ(R.Step(nullptr, Role, tdNone, tdDropRole, false, true),
              QStringLiteral("\r\nREM Dropping Role \"APP_ROLE\"\r\nDROP ROLE \"APP_ROLE\";\r\n"));
    EXPECT_TRUE(
        R.Step(nullptr, Seq, tdDropSequence, tdNone, true).contains(QStringLiteral("DROP SEQUENCE \"HR\".\"S1\"")))
        << R.Manager->AllScriptsAsText().toStdString();
    // steps that write nothing
    EXPECT_EQ(R.Step(nullptr, Seq, tdNone, tdCreateSpecialSchema, false), QString());
    // These kinds are accepted silently. A kind the manager does not know raises instead, as the
    // next test shows, and would escape from Step here.
    EXPECT_EQ(R.Step(nullptr, Seq, tdAlterColumn, tdNone, true), QString());
}

TEST(OracleStepDispatch, UnknownKindRaisesWithItsName) {
    TManagerRig R;
    auto* Seq =
        OraModel::AddObject<TOracleSequence>(R.Rig.Source->Sequences(), QStringLiteral("HR"), QStringLiteral("S1"));
    // The action sits in the Create slot and IsDrop is false, so it is the one dispatched.
    // DescriptionToText supplies the expected name, which keeps the test independent of its
    // spelling.
    EXPECT_EQ(ErrorOf([&] { R.Step(Seq, nullptr, tdNone, tdAlterAutoInc, false); }),
              QStringLiteral("No Description found ") + DescriptionToText(tdAlterAutoInc));
}

TEST(OracleStepDispatch, ItemOfUnknownClassLeavesAMarkerAndAnAlert) {
    TManagerRig R;
    auto* Table = OraModel::AddTable(*R.Rig.Source, QStringLiteral("HR"), QStringLiteral("T"));
    auto* Col = OraModel::AddColumn(Table, QStringLiteral("C"), QStringLiteral("NUMBER"));
    TOracleLogGroup Odd;
    // The source item is a log group although the step alters a table item and the target is a
    // column. Table is passed as the parent on both sides.
    const QString Text = R.Step(&Odd, Col, tdNone, tdAlterTableItem, false, false, Table, Table);
    // The marker is an SQL comment, so it names the class that could not be scripted without
    // adding a statement to the script.
    EXPECT_EQ(Text, QStringLiteral("-- ERROR Alter TOracleLogGroup\r\n"));
    ASSERT_EQ(R.Alerts.Count(), 1);
    EXPECT_EQ(R.Alerts.AlertItem(0)->AlertType, esBad);
    // the script goes on: the next step writes as usual
    auto* Seq =
        OraModel::AddObject<TOracleSequence>(R.Rig.Target->Sequences(), QStringLiteral("HR"), QStringLiteral("S1"));
    // The same manager is used again on purpose, to show that the failed item leaves it able to
    // write.
    EXPECT_TRUE(R.Step(nullptr, Seq, tdDropSequence, tdNone, true).contains(QStringLiteral("DROP SEQUENCE")));
}

TEST(OracleStepDispatch, TableStepsWriteTheTableScript) {
    TScriptEnvironmentScope Clock(OraRig::Pinned());
    TManagerRig R;
    ASSERT_TRUE(TableWriterRegistered());
    // Builds HR.T the same way on either side except for NAME, which is 80 wide in the source and
    // 40 in the target, so the re-creation has a real difference to carry over.
    auto Table = [](TOracleSchema& Side, bool Wide) {
        auto* T = OraModel::AddTable(Side, QStringLiteral("HR"), QStringLiteral("T"));
        T->ObjectType = otTable;
        OraTableModel::Col(T, "ID", "NUMBER", 10, false);
        OraTableModel::Col(T, "NAME", "VARCHAR2", Wide ? 80 : 40, true);
        OraModel::AddKey(T, QStringLiteral("T_PK"), ctPrimary, {"ID"}, "T_PK");
        return T;
    };
    auto* S = Table(*R.Rig.Source, true);
    auto* T = Table(*R.Rig.Target, false);
    QString Text = QStringLiteral("-- ==== create\r\n") + R.Step(S, nullptr, tdNone, tdCreateObject, false);
    // the engine names each kept column's source in the old table
    for (TPersistent* C : *S->Columns())
        static_cast<TColumn*>(C)->TargetName = static_cast<TColumn*>(C)->ColName;
    Text += QStringLiteral("-- ==== re-create\r\n") + R.Step(S, T, tdNone, tdRecreateTable, false);
    // The dropped table is passed as the target object with UseTarget set, since it exists on the
    // target side.
    Text += QStringLiteral("-- ==== drop\r\n") + R.Step(nullptr, T, tdDropObject, tdNone, true, true);
    // The three texts share one golden file; the "-- ====" lines come from this test and separate
    // them, not from the manager.
    EXPECT_GOLDEN(QStringLiteral("oracle/sync"), QStringLiteral("table_steps.sql"), Text);
}

// A re-creation copies the rows from the table it replaces; with none named it writes nothing rather than a
// table re-created empty.
TEST(OracleStepDispatch, ReCreationWithoutTheTableItReplacesWritesNothing) {
    TManagerRig R;
    ASSERT_TRUE(TableWriterRegistered());
    auto* S = OraModel::AddTable(*R.Rig.Source, QStringLiteral("HR"), QStringLiteral("T"));
    S->ObjectType = otTable;
    OraTableModel::Col(S, "ID", "NUMBER", 10, false);
    // The null second argument is the missing old table. The same null is fine for tdCreateObject,
    // which needs no rows to copy.
    EXPECT_EQ(R.Step(S, nullptr, tdNone, tdRecreateTable, false), QString());
}

// The heading of re-created indexes counts the lines of their text: "index" up to two, "indexes" from three.
TEST(OracleStepDispatch, ReCreatedIndexesAreHeadedByTheirLineCount) {
    TManagerRig R;
    ASSERT_TRUE(TableWriterRegistered());
    auto* T = OraModel::AddTable(*R.Rig.Source, QStringLiteral("HR"), QStringLiteral("T"));
    T->ObjectType = otTable;
    OraTableModel::Col(T, "A", "NUMBER", 10, false);
    OraTableModel::Col(T, "B", "NUMBER", 10, false);
    OraTableModel::Col(T, "C", "NUMBER", 10, false);
    OraModel::AddIndex(T, QStringLiteral("T_IX1"), itIndex, {"A"});
    const QString One = R.Step(T, nullptr, tdNone, tdCreateAllIndexes, false);
    EXPECT_TRUE(One.startsWith(QStringLiteral("\r\nREM Recreating index for HR.T\r\nCREATE INDEX")))
        << One.toStdString();
    OraModel::AddIndex(T, QStringLiteral("T_IX2"), itIndex, {"B"});
    // Two statements still say "index". Each contains a bare line feed, but that is not counted as
    // a line end; otherwise two statements would make four lines and the heading would already be
    // plural.
    const QString Two = R.Step(T, nullptr, tdNone, tdCreateAllIndexes, false);
    EXPECT_TRUE(Two.startsWith(QStringLiteral("\r\nREM Recreating index for HR.T\r\n"))) << Two.toStdString();
    EXPECT_EQ(Two.count(QStringLiteral("CREATE INDEX")), 2) << Two.toStdString();
    OraModel::AddIndex(T, QStringLiteral("T_IX3"), itIndex, {"C"});
    // The third statement tips the heading to "indexes". The full comparison also fixes the order,
    // which follows the order of adding, and the CR LF after each statement.
    const QString Three = R.Step(T, nullptr, tdNone, tdCreateAllIndexes, false);
    EXPECT_EQ(
        Three,
        QStringLiteral(
            "\r\nREM Recreating indexes for HR.T\r\n"
            "CREATE INDEX \"HR\".\"T_IX1\" ON \"HR\".\"T\" (A)\n   COMPUTE STATISTICS NOCOMPRESS NOLOGGING;\r\n"
            "CREATE INDEX \"HR\".\"T_IX2\" ON \"HR\".\"T\" (B)\n   COMPUTE STATISTICS NOCOMPRESS NOLOGGING;\r\n"
            "CREATE INDEX \"HR\".\"T_IX3\" ON \"HR\".\"T\" (C)\n   COMPUTE STATISTICS NOCOMPRESS NOLOGGING;\r\n"));
    // the primary key's index is the key's, never re-created here; no index, no heading
    auto* P = OraModel::AddTable(*R.Rig.Source, QStringLiteral("HR"), QStringLiteral("P"));
    P->ObjectType = otTable;
    OraTableModel::Col(P, "ID", "NUMBER", 10, false);
    // Marked itPrimary, unlike the itIndex entries above, which is what keeps it out of the
    // re-created indexes.
    OraModel::AddIndex(P, QStringLiteral("P_PK"), itPrimary, {"ID"}, true);
    EXPECT_FALSE(R.Step(P, nullptr, tdNone, tdCreateAllIndexes, false).contains(QStringLiteral("REM Recreating")));
}

// ---- column changes

namespace {

// Opens the column-change grouping to the test.
class TGroupingManager : public TOracleScriptManager {
public:
    using TOracleScriptManager::TOracleScriptManager;
    using TScriptManager::ScriptColumnChangeGroups;
};

} // namespace

TEST(OracleScriptManager, ColumnChangesAreGroupedByActionAndTableDropsFirst) {
    OraRig::TRig<> Rig;
    TGroupingManager M(Rig.Source.get(), Rig.Target.get());
    auto* A = OraModel::AddTable(*Rig.Source, QStringLiteral("HR"), QStringLiteral("A"));
    auto* B = OraModel::AddTable(*Rig.Target, QStringLiteral("HR"), QStringLiteral("B"));
    // Action 3 fills the target item and table, and other actions the source ones, matching how
    // the writer callback below picks the column. The item is handed to AlterList and not deleted
    // here.
    auto Change = [&](int Action, TColumn* Col) {
        auto* C = new TChangeItem;
        C->Action = Action;
        (Action == 3 ? C->TgtItem : C->SrcItem) = Col;
        (Action == 3 ? C->TgtTable : C->SrcTable) = Col->InTable;
        M.AlterList().Add(C);
    };
    // The actions are added in the order 1, 3, 1, so the expected output needs both reordering and
    // merging: the 3 moves to the front and the two 1s on table A become one group.
    Change(1, OraModel::AddColumn(A, QStringLiteral("X2"), QStringLiteral("NUMBER")));
    Change(3, OraModel::AddColumn(B, QStringLiteral("OLD"), QStringLiteral("NUMBER")));
    Change(1, OraModel::AddColumn(A, QStringLiteral("X1"), QStringLiteral("NUMBER")));
    // X2 was added first but gets position 2, and X1 gets position 1. The expected "X1,X2"
    // therefore proves sorting by ColPos rather than by insertion.
    static_cast<TColumn*>(A->Columns()->Items(0))->ColPos = 2;
    static_cast<TColumn*>(A->Columns()->Items(1))->ColPos = 1;
    QStringList Written;
    // The first callback writes one group and the second supplies the heading for its table.
    // Group.first() relies on a group never being empty.
    M.ScriptColumnChangeGroups(
        &M.AlterList(),
        [&](TBaseTable* Table, const QList<TChangeItem*>& Group) {
            QStringList Cols;
            for (TChangeItem* C : Group)
                Cols << static_cast<TColumn*>(C->Action == 3 ? C->TgtItem : C->SrcItem)->ColName;
            M.Script()
                << QStringLiteral("%1 %2: %3").arg(Group.first()->Action).arg(Table->ReadName(), Cols.join(u','));
        },
        [](TBaseTable* Table) { return QStringLiteral("\r\nREM Altering Table %1").arg(Table->DisplayName()); });
    // Joining with a bar makes empty lines visible. The leading CR LF of a heading gives one empty
    // entry, as at the start; the three before HR.A are that one plus two that separate the
    // groups.
    EXPECT_EQ(M.Script().join(u'|'), QStringLiteral("|REM Altering Table HR.B|3 B: OLD|||"
                                                    "|REM Altering Table HR.A|1 A: X1,X2"));
    // Grouping consumes the list, so a caller cannot go through the same changes again afterwards.
    EXPECT_EQ(M.AlterList().Count(), 0);
}

TEST(OracleScriptManager, ColumnBindingBitsSayWhatChanged) {
    OraRig::TRig<> Rig;
    TOracleScriptManager M(Rig.Source.get(), Rig.Target.get());
    M.WriteOptions(Rig.Options.get());
    struct TCase {
        const char* What;
        std::function<void(TColumn&, TColumn&)> Set;
        unsigned Bits;
        bool Type;
    };
    // S is the wanted column and T the existing one, so direction matters: a default on S alone
    // gives 0x2, on T alone 0x10, and different ones on both 0x40. Type changes, such as
    // VARCHAR2(10) to VARCHAR2(20) or BYTE to CHAR, leave the bits at 0 and show up in
    // TestColumnType instead.
    const std::vector<TCase> Cases = {
        {"same", [](TColumn&, TColumn&) {}, 0, false},
        {"default added", [](TColumn& S, TColumn&) { S.DefaultValue = QStringLiteral("1"); }, 0x2, false},
        {"default changed",
         [](TColumn& S, TColumn& T) {
             S.DefaultValue = QStringLiteral("1");
             T.DefaultValue = QStringLiteral("2");
         },
         0x40, false},
        {"default removed", [](TColumn&, TColumn& T) { T.DefaultValue = QStringLiteral("2"); }, 0x10, false},
        {"became NOT NULL", [](TColumn& S, TColumn&) { S.Nullable = false; }, 0x1000000, false},
        {"became nullable", [](TColumn&, TColumn& T) { T.Nullable = false; }, 0x800000, false},
        {"renamed", [](TColumn& S, TColumn&) { S.ColName = QStringLiteral("D"); }, 0x1, false},
        {"type", [](TColumn& S, TColumn&) { S.WriteDataType(QStringLiteral("VARCHAR2(20)")); }, 0, true},
        {"size unit", [](TColumn& S, TColumn&) { S.SizeType = QStringLiteral("CHAR"); }, 0, true},
    };
    for (const TCase& C : Cases) {
        // A fresh, identical pair for each case keeps one case's change from leaking into the
        // next. Both start nullable, so clearing the flag on one side is enough to make a
        // nullability change.
        TOracleColumn S, T;
        for (TOracleColumn* X : {&S, &T}) {
            X->ColName = QStringLiteral("C");
            X->WriteDataType(QStringLiteral("VARCHAR2(10)"));
            X->SizeType = QStringLiteral("BYTE");
            X->Nullable = true;
        }
        C.Set(S, T);
        // The whole mask is compared, so an extra bit fails the case as surely as a missing one.
        EXPECT_EQ(M.TestColumnBindings(&S, &T), C.Bits) << C.What;
        EXPECT_EQ(M.TestColumnType(&S, &T), C.Type) << C.What;
    }
}

// ---- the definitions a load fills

TEST(OracleScriptManager, LoadFillsEachCodeObjectWithItsCompareDefinition) {
    // No TRig is built in this test, so the classes have to be registered explicitly before the
    // load.
    RegisterOracleLibrary();
    TOracleScene S;
    S.UseFull();
    // A failed load stops the test here, since the lookups below would otherwise just report
    // missing objects.
    ASSERT_TRUE(S.Load->LoadSchema()) << S.Load->ErrorMsg().toStdString();
    TOracleSchema* M = S.Schema();
    // Returns the definition of the first entry whose display name matches, skipping entries that
    // are not definitions. The "<missing>" text tells an absent object from one whose definition
    // is empty.
    auto Def = [](TBaseList* L, const QString& Name) {
        for (TPersistent* P : *L)
            if (auto* D = dynamic_cast<TBaseDefinition*>(P); D && D->DisplayName() == Name) return D->Definition;
        return QStringLiteral("<missing>");
    };
    // The owner is put before the name while the source keeps its own letter case: the object is
    // found as SCOTT.PKG, but its text says SCOTT.pkg.
    EXPECT_EQ(Def(M->Packages(), QStringLiteral("SCOTT.PKG")),
              QStringLiteral("PACKAGE SCOTT.pkg AS\n  PROCEDURE p;\nEND pkg;"));
    EXPECT_EQ(Def(M->Procedures(), QStringLiteral("SCOTT.RAISE_SAL")),
              QStringLiteral("PROCEDURE SCOTT.raise_sal IS BEGIN NULL; END;"));
    // A view's definition is the bare query, with no header or owner, unlike the code objects
    // above.
    EXPECT_EQ(Def(M->Views(), QStringLiteral("SCOTT.EMP_V")), QStringLiteral("select empno, ename from emp"));
    // Just the start is compared: the header with the trigger's name, its timing and events, and
    // the owner-qualified table. The trigger body that follows is left unchecked.
    EXPECT_TRUE(Def(M->Triggers(), QStringLiteral("SCOTT.EMP_BIU"))
                    .startsWith(QStringLiteral("TRIGGER SCOTT.EMP_BIU\nBEFORE INSERT OR UPDATE ON SCOTT.EMP\n")));
}
