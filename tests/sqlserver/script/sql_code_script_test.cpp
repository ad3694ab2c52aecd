/*
 * Runs the SQL writers for views, procedures, functions, triggers, rules and defaults over model
 * objects built in memory. The parameterized tests repeat per row of ModeLevels(): each passes its
 * objects through RunWriter, which appends to one text, and closes with a golden comparison under
 * a file name that carries the row name. The text grows in call order, so adding, removing or
 * moving a RunWriter call changes the golden file of each row. The plain tests further down pin
 * single decisions, such as a refused object, a raised alert or a queued step, with direct checks
 * instead of golden text.
 */
#include "sqlserver/script/sql_code_script.h"

#include "compare/script_steps.h"
#include "core/model/alert_list.h"
#include "core/model/permission.h"
#include "schema/sqlserver/sqlserver_base.h"
#include "schema/sqlserver/sqlserver_code.h"
#include "schema/sqlserver/sqlserver_column.h"
#include "sqlserver/sync/sql_script_manager.h"
#include "sqlserver/sync/sql_writer_registry.h"
#include "tests/sqlserver/script/object_script_rig.h"
#include "tests/support/golden.h"
#include "tests/support/qstring_printer.h"

#include <gtest/gtest.h>

using namespace ObjectRig;
using namespace SqlModel;

namespace {

const QString CRLF = QStringLiteral("\r\n");

// The caller owns the object. Owner dbo and Quoted on are only starting values: V2 turns Quoted
// off again and the database trigger D1 clears its owner. CLR objects pass an empty Definition,
// because their body is named by assembly, class and method instead of SQL text.
template <class T> std::unique_ptr<T> Named(const QString& Name, const QString& Definition) {
    auto Obj = std::make_unique<T>();
    Obj->WriteOwner(QStringLiteral("dbo"));
    Obj->WriteName(Name);
    Obj->Definition = Definition;
    Obj->Quoted = true;
    return Obj;
}

// Serves both parameter lists and the result columns of table functions. Size 0 means that
// SetRawSize is not called, while -1 counts as a real size and is passed on. The new item is
// returned so that a caller can set one more flag, as for IsReadOnly on @t or Nullable on Name.
TSQLParamColumn* AddParam(TBaseList* List, const QString& Name, const QString& Type, int Size, bool Return = false) {
    auto* P = NewItem<TSQLParamColumn>(List);
    P->ColName = Name;
    P->WriteDataType(Type);
    P->BaseType = Type;
    if (Size != 0) P->SetRawSize(Size);
    P->ReturnParam = Return;
    return P;
}

// Views, procedures and defaults all get this same SELECT entry, so that differences in the
// permission text come from the writer and not from the input.
void AddGrant(TBaseList* List, const QString& User) {
    auto* P = NewItem<TSQLPermission>(List);
    P->User = User;
    P->ActionName = QStringLiteral("SELECT");
    P->ProtectType = 205;
    P->IncludeOwner = true;
}

// The property finds its object by name, not by pointer: Parent, ParentType and the fixed owner
// dbo must match the object described. Parent also goes into the value, so V1 gives "About V1".
void AddDescription(TBaseList* List, const QString& Parent, const QString& Type) {
    auto* P = NewItem<TExtendedProperty>(List);
    P->PropName = QStringLiteral("MS_Description");
    P->PropValue = QStringLiteral("About ") + Parent;
    P->ParentOwner = QStringLiteral("dbo");
    P->ParentType = Type;
    P->Parent = Parent;
}

// The queued steps, one line each.
QString Steps(const TBaseList& Queue) {
    QString Text;
    for (TPersistent* Item : Queue) {
        // The queue is declared with TDependItem as its item class, which is why the cast result
        // is used directly.
        const auto* Step = dynamic_cast<const TDependItem*>(Item);
        const auto* Src = dynamic_cast<const TBaseObject*>(Step->SrcDepend);
        // The action is printed as its integer value, so renumbering that enumeration changes the
        // golden files even when the writers behave as before. A source that is absent or is no
        // TBaseObject prints as (none).
        Text += QStringLiteral("-- step %1 %2\r\n")
                    .arg(int(Step->CreateAction))
                    .arg(Src ? Src->DisplayName() : QStringLiteral("(none)"));
    }
    return Text;
}

// Runs one writer of class W for Object, with a step queue, and adds its sections and steps to Text.
template <class W, class F>
void RunWriter(QString& Text, const QString& Heading, const TModeLevel& Row, TBasicObject* Object, F Call,
               TOptions* Options = nullptr) {
    // Each call gets a new rig, writer and queue. Flags set inside one Call, such as
    // SpecialFeature or AsAlter, therefore cannot reach the next section.
    TRig<W> Rig(Row.Mode, Row.Version);
    auto Writer = Rig.For(Object);
    if (Options) Writer->WriteOptions(Options);
    TBaseList Queue(QStringLiteral("Steps"), TDependItem::StaticClass());
    // The queue has to be attached before Call runs, since Steps reads the steps from it
    // afterwards.
    Writer->WriteDependentList(&Queue);
    // A false result does not stop the test here. It goes to Sections with the writer, and the
    // golden comparison at the end decides.
    const bool Ok = Call(*Writer);
    Text += Sections(Heading, *Writer, Ok) + Steps(Queue);
}

// Works on the level derived from the row's version, not on the version itself, and selects which
// view writer class a row uses.
bool Is2000(const TModeLevel& Row) {
    return LevelOf(Row.Version) == 2000;
}

} // namespace

// The parameter is one pair of script mode and server version. Its Name becomes part of the golden
// file name, so renaming a row also means renaming its files.
class SqlCodeScripts : public ::testing::TestWithParam<TModeLevel> {};

// Covers a view with a permission, a description and a trigger of its own, a view with special
// settings, an alter and a refresh. V1 is used for several sections and is not changed between
// them.
TEST_P(SqlCodeScripts, ViewsMatchGolden) {
    const TModeLevel& Row = GetParam();
    auto View = Named<TSQL2005View>(QStringLiteral("V1"),
                                    QStringLiteral("\r\nCREATE VIEW dbo.V1 AS SELECT 'a' AS x FROM dbo.T\r\n"));
    AddGrant(View->Permissions(), QStringLiteral("Sales"));
    AddDescription(View->Properties(), QStringLiteral("V1"), QStringLiteral("VIEW"));
    // The trigger hangs in the view's own list and also names the view through OwnerName and
    // OwnerOwner. Both links have to point to dbo.V1, or the object would contradict itself.
    auto* Trigger = NewItem<TSQLTrigger>(View->ReadTriggerList());
    Trigger->WriteOwner(QStringLiteral("dbo"));
    Trigger->WriteName(QStringLiteral("TR_V1"));
    Trigger->Definition = QStringLiteral("CREATE TRIGGER dbo.TR_V1 ON dbo.V1 INSTEAD OF INSERT AS SELECT 1");
    Trigger->IsInsteadOf = true;
    Trigger->IsInsert = true;
    Trigger->OwnerName = QStringLiteral("V1");
    Trigger->OwnerOwner = QStringLiteral("dbo");
    Trigger->Quoted = true;
    auto Bracketed =
        Named<TSQL2005View>(QStringLiteral("V2"), QStringLiteral("CREATE VIEW dbo.V2 AS SELECT TOP (5) y FROM dbo.T"));
    // Overrides the value set by Named, so that this view is the one stored with quoted
    // identifiers off.
    Bracketed->Quoted = false;

    QString Text;
    auto Describe = [](auto& W) { return W.Describe(); };
    // Rows at level 2000 take the base view writer and the others the 2005 one. The headings are
    // the same in both branches, so golden files of different levels can be compared section by
    // section.
    if (Is2000(Row)) {
        RunWriter<TSQLSvrViewScript>(Text, QStringLiteral("view"), Row, View.get(), Describe);
        RunWriter<TSQLSvrViewScript>(Text, QStringLiteral("quoted identifier off, top brackets stripped"), Row,
                                     Bracketed.get(), [](auto& W) {
                                         // The flag must be set before Describe. V2 was given "TOP
                                         // (5)" as the bracketed text that the heading refers to.
                                         W.SpecialFeature = 1;
                                         return W.Describe();
                                     });
    } else {
        RunWriter<TSQLSvr2005ViewScript>(Text, QStringLiteral("view"), Row, View.get(), Describe);
        RunWriter<TSQLSvr2005ViewScript>(Text, QStringLiteral("quoted identifier off, top brackets stripped"), Row,
                                         Bracketed.get(), [](auto& W) {
                                             W.SpecialFeature = 1;
                                             return W.Describe();
                                         });
    }
    // This section and the refresh below stand outside the branch, so the base writer class also
    // runs for rows newer than 2000.
    RunWriter<TSQLSvrViewScript>(Text, QStringLiteral("alter removing schema binding without a true alter"), Row,
                                 View.get(), [](auto& W) {
                                     W.AsAlter = true;
                                     // Both flags are needed for this case: AsAlter asks for a
                                     // change instead of a creation, and Remove_SchemaBound says
                                     // which change.
                                     W.Remove_SchemaBound = true;
                                     return W.Describe();
                                 });
    // The quote in O'V shows how the refresh text escapes a name. The definition can stay empty
    // because this object goes through DescribeRefreshView and not through Describe.
    auto Quote = Named<TSQL2005View>(QStringLiteral("O'V"), QString());
    RunWriter<TSQLSvrViewScript>(Text, QStringLiteral("refresh"), Row, Quote.get(),
                                 [](auto& W) { return W.DescribeRefreshView(true); });
    // One comparison covers all sections of the row, so a difference in one section fails the test
    // as a whole.
    EXPECT_GOLDEN(QStringLiteral("sqlserver"),
                  QStringLiteral("code_views_%1.sql").arg(QString::fromStdString(Row.Name)), Text);
}

// Goes through SQL and CLR procedures first, then CLR scalar and table functions, an aggregate and
// an inline SQL function. The CLR cases differ mainly in which of the assembly fields and lists
// are filled.
TEST_P(SqlCodeScripts, ProceduresAndFunctionsMatchGolden) {
    const TModeLevel& Row = GetParam();
    QString Text;
    auto Describe = [](auto& W) { return W.Describe(); };
    auto Proc = Named<TSQL2005StoredProcedure>(QStringLiteral("P1"),
                                               QStringLiteral("CREATE PROCEDURE dbo.P1 AS SELECT 'it''s'"));
    AddGrant(Proc->Permissions(), QStringLiteral("Sales"));
    // The principal is set besides the permission, so the procedure has an explicit owner as well
    // as a grant to Sales.
    Proc->Principal = QStringLiteral("Sales");
    RunWriter<TSQLSvrSPScript>(Text, QStringLiteral("procedure"), Row, Proc.get(), Describe);

    auto Numbered =
        Named<TSQL2005StoredProcedure>(QStringLiteral("N1"), QStringLiteral("CREATE PROCEDURE dbo.N1 AS SELECT 1"));
    Numbered->ProcedureType = ptNumbered;
    // The base definition stays in Definition and number 2 is added beside it. The section
    // therefore has two bodies to write, N1 and N1;2, from one object.
    Numbered->AddNumberedProcedure(2, QStringLiteral("CREATE PROCEDURE dbo.N1;2 AS SELECT 2"));
    RunWriter<TSQLSvrSPScript>(Text, QStringLiteral("numbered procedure"), Row, Numbered.get(), Describe);

    auto Clr = Named<TSQL2005StoredProcedure>(QStringLiteral("C1"), QString());
    Clr->ProcedureType = ptCLR;
    Clr->Assembly = QStringLiteral("Asm");
    Clr->AssemblyClass = QStringLiteral("Cls");
    Clr->AssemblyMethod = QStringLiteral("Run");
    AddParam(Clr->ReadParams(), QStringLiteral("@a"), QStringLiteral("int"), 0);
    // For nvarchar, SQL Server uses -1 as the length of the max type. The flag makes @b the
    // returned parameter among the three, and @t is the read-only one.
    AddParam(Clr->ReadParams(), QStringLiteral("@b"), QStringLiteral("nvarchar"), -1, true);
    AddParam(Clr->ReadParams(), QStringLiteral("@t"), QStringLiteral("TList"), 0)->IsReadOnly = true;
    RunWriter<TSQLSvrSPScript>(Text, QStringLiteral("CLR procedure without EXECUTE AS"), Row, Clr.get(), Describe);
    // Uses the same procedure as the first section, so its grant and principal are still set when
    // the drop is written.
    RunWriter<TSQLSvrSPScript>(Text, QStringLiteral("procedure drop"), Row, Proc.get(),
                               [&](auto& W) { return W.DescribeDrop(Proc.get()); });

    auto Scalar = Named<TSQL2005UserFunction>(QStringLiteral("F1"), QString());
    Scalar->FunctionType = ftCLRScalar;
    Scalar->Assembly = QStringLiteral("Asm");
    Scalar->AssemblyClass = QStringLiteral("Cls");
    Scalar->AssemblyMethod = QStringLiteral("Add");
    AddParam(Scalar->ReadParams(), QStringLiteral("@x"), QStringLiteral("int"), 0);
    AddParam(Scalar->ReadParams(), QStringLiteral("@y"), QStringLiteral("int"), 0);
    // The return value sits in the parameter list like an argument and is told apart by its flag
    // alone. The list has three entries here, but the function takes two arguments, @x and @y.
    AddParam(Scalar->ReadParams(), QStringLiteral("@r"), QStringLiteral("int"), 0, true);
    RunWriter<TSQLSvrFuncScript>(Text, QStringLiteral("CLR scalar function with two arguments"), Row, Scalar.get(),
                                 Describe);

    // The list is not empty, yet no argument is left once @r is taken as the return value. A
    // writer that goes by the item count would get the argument list wrong. AssemblyClass is left
    // unset here, so the external name has an assembly and a method to work with.
    auto NoArgs = Named<TSQL2005UserFunction>(QStringLiteral("F2"), QString());
    NoArgs->FunctionType = ftCLRScalar;
    NoArgs->ExecuteAs = QStringLiteral("CALLER");
    NoArgs->NullOnNullInput = true;
    NoArgs->Assembly = QStringLiteral("Asm");
    NoArgs->AssemblyMethod = QStringLiteral("Now");
    AddParam(NoArgs->ReadParams(), QStringLiteral("@r"), QStringLiteral("datetime"), 0, true);
    RunWriter<TSQLSvrFuncScript>(Text, QStringLiteral("CLR function whose only parameter is its return value"), Row,
                                 NoArgs.get(), Describe);

    auto Table = Named<TSQL2005UserFunction>(QStringLiteral("F4"), QString());
    Table->FunctionType = ftCLRTable;
    Table->Assembly = QStringLiteral("Asm");
    Table->AssemblyClass = QStringLiteral("Cls");
    Table->AssemblyMethod = QStringLiteral("Rows");
    AddParam(Table->ReadParams(), QStringLiteral("@n"), QStringLiteral("int"), 0);
    // A table function describes its result through the column list, so no parameter carries the
    // return flag. Name is nullable and Id keeps its default, which lets the golden text show
    // both.
    AddParam(Table->ReadColumns(), QStringLiteral("Id"), QStringLiteral("int"), 0);
    AddParam(Table->ReadColumns(), QStringLiteral("Name"), QStringLiteral("nvarchar"), 100)->Nullable = true;
    RunWriter<TSQLSvrFuncScript>(Text, QStringLiteral("CLR table function"), Row, Table.get(), Describe);

    auto Aggregate = Named<TSQL2005UserFunction>(QStringLiteral("A1"), QString());
    Aggregate->FunctionType = ftAggregate;
    Aggregate->Assembly = QStringLiteral("Asm");
    // An aggregate is bound to a class and not to a method, so AssemblyMethod stays unset.
    Aggregate->AssemblyClass = QStringLiteral("Concat");
    AddParam(Aggregate->ReadParams(), QStringLiteral("@v"), QStringLiteral("nvarchar"), 4000);
    // The argument has length 4000 and the return value -1, so a mix-up of the two types would
    // show in the text.
    AddParam(Aggregate->ReadParams(), QStringLiteral("@r"), QStringLiteral("nvarchar"), -1, true);
    RunWriter<TSQLSvrFuncScript>(Text, QStringLiteral("aggregate"), Row, Aggregate.get(), Describe);
    RunWriter<TSQLSvrFuncScript>(Text, QStringLiteral("aggregate drop"), Row, Aggregate.get(),
                                 [&](auto& W) { return W.DescribeDrop(Aggregate.get()); });

    auto Inline = Named<TSQL2005UserFunction>(
        QStringLiteral("F3"), QStringLiteral("CREATE FUNCTION dbo.F3() RETURNS TABLE AS RETURN SELECT 1 AS a"));
    // Set before the writer runs, as the session setting belongs to the stored object and not to
    // the script mode.
    Inline->AnsiNulls = false;
    RunWriter<TSQLSvrFuncScript>(Text, QStringLiteral("inline function with ANSI_NULLS off"), Row, Inline.get(),
                                 Describe);
    EXPECT_GOLDEN(QStringLiteral("sqlserver"),
                  QStringLiteral("code_routines_%1.sql").arg(QString::fromStdString(Row.Name)), Text);
}

// Builds table, database and CLR triggers, then a rule and a default. The drop sections pass
// nullptr, which leaves the writer with the object it was created for.
TEST_P(SqlCodeScripts, TriggersRulesAndDefaultsMatchGolden) {
    const TModeLevel& Row = GetParam();
    QString Text;
    auto Describe = [](auto& W) { return W.Describe(); };
    // The blanks and the line break ahead of CREATE belong to the input: they show what the writer
    // does with leading space in a stored trigger.
    auto First = Named<TSQL2005Trigger>(
        QStringLiteral("T1"), QStringLiteral("  \r\nCREATE TRIGGER dbo.T1 ON dbo.T AFTER INSERT AS SELECT 1"));
    First->OwnerName = QStringLiteral("T");
    First->OwnerOwner = QStringLiteral("dbo");
    First->IsInsert = true;
    // The order flag means something only together with an event, and IsInsert supplies it: the
    // trigger is first for INSERT.
    First->FIsFirst = true;
    First->Enabled = false;
    RunWriter<TSQLSvrTriggerScript>(Text, QStringLiteral("disabled trigger first for INSERT"), Row, First.get(),
                                    Describe);
    RunWriter<TSQLSvrTriggerScript>(Text, QStringLiteral("trigger drop"), Row, First.get(),
                                    [](auto& W) { return W.DescribeDrop(nullptr); });
    // The object still has Enabled set to false from above, so this section shows what
    // DescribeEnable writes for a disabled trigger.
    RunWriter<TSQLSvrTriggerScript>(Text, QStringLiteral("trigger enable"), Row, First.get(),
                                    [](auto& W) { return W.DescribeEnable(); });

    auto Instead = Named<TSQL2005Trigger>(
        QStringLiteral("T2"), QStringLiteral("CREATE TRIGGER dbo.T2 ON dbo.T INSTEAD OF UPDATE AS SELECT 1"));
    Instead->OwnerName = QStringLiteral("T");
    Instead->OwnerOwner = QStringLiteral("dbo");
    Instead->IsUpdate = true;
    Instead->IsInsteadOf = true;
    // The flag is set although the trigger is INSTEAD OF. SQL Server orders AFTER triggers only,
    // so the flag must not lead to an order statement.
    Instead->FIsFirst = true;
    RunWriter<TSQLSvrTriggerScript>(Text, QStringLiteral("INSTEAD OF trigger has no order"), Row, Instead.get(),
                                    Describe);

    auto Database = Named<TSQL2005Trigger>(
        QStringLiteral("D1"), QStringLiteral("CREATE TRIGGER D1 ON DATABASE FOR CREATE_TABLE AS SELECT 1"));
    // A database trigger belongs to no schema. The dbo owner from Named has to go, or the name
    // would be written with a schema in front.
    Database->WriteOwner(QString());
    Database->TriggerOwner = toDB;
    Database->Enabled = false;
    RunWriter<TSQLSvrTriggerScript>(Text, QStringLiteral("disabled database trigger"), Row, Database.get(), Describe);
    RunWriter<TSQLSvrTriggerScript>(Text, QStringLiteral("database trigger drop"), Row, Database.get(),
                                    [](auto& W) { return W.DescribeDrop(nullptr); });

    auto Clr = Named<TSQL2005Trigger>(QStringLiteral("T3"), QString());
    Clr->TriggerType = ttCLR;
    Clr->OwnerName = QStringLiteral("T");
    Clr->OwnerOwner = QStringLiteral("dbo");
    // Two events are set so that the event list needs a separator. The quote in the ExecuteAs name
    // below tests escaping in the same statement.
    Clr->IsInsert = true;
    Clr->IsUpdate = true;
    Clr->ExecuteAs = QStringLiteral("O'Neil");
    Clr->Assembly = QStringLiteral("Asm");
    Clr->AssemblyClass = QStringLiteral("Trg");
    Clr->AssemblyMethod = QStringLiteral("Fire");
    RunWriter<TSQLSvrTriggerScript>(Text, QStringLiteral("CLR trigger"), Row, Clr.get(), Describe);

    auto Rule = Named<TSQLRule>(QStringLiteral("R1"), QStringLiteral("\r\nCREATE RULE dbo.R1 AS @v > 0\r\n"));
    RunWriter<TSQLSvrRuleScript>(Text, QStringLiteral("rule, not trimmed"), Row, Rule.get(), Describe);
    // Has blank lines around its text as the rule above does. The pair fixes the difference that
    // the headings name: the rule keeps its outer line breaks and the default loses them.
    auto Default =
        Named<TSQLDefault>(QStringLiteral("DF1"), QStringLiteral("\r\n\r\nCREATE DEFAULT dbo.DF1 AS 'x'\r\n\r\n"));
    AddGrant(Default->Permissions(), QStringLiteral("Sales"));
    RunWriter<TSQLSvrDefaultScript>(Text, QStringLiteral("default, trimmed"), Row, Default.get(), Describe);
    EXPECT_GOLDEN(QStringLiteral("sqlserver"),
                  QStringLiteral("code_triggers_%1.sql").arg(QString::fromStdString(Row.Name)), Text);
}

// Makes one instance of each TEST_P per row, and RowName supplies the suffix of the test name.
INSTANTIATE_TEST_SUITE_P(Modes, SqlCodeScripts, ::testing::ValuesIn(ModeLevels()), RowName);

// With the existence check off, the definition is expected as a single unchanged item with GO
// after it. The quotes around 'a' stay single, which would not hold if the statement were wrapped
// in a string literal.
TEST(SqlCodeScriptsChecks, WithoutNotExistCheckTheDefinitionStandsAsStored) {
    TRig<TSQLSvrSPScript> Rig(gsmScripter);
    Rig.Options->ReadScriptOptions()->SetAddNotExistCheck(false);
    auto Proc =
        Named<TSQL2005StoredProcedure>(QStringLiteral("P1"), QStringLiteral("CREATE PROCEDURE dbo.P1 AS SELECT 'a'"));
    auto W = Rig.For(Proc.get());
    // Hints and PRINT lines would add items to the list, and the comparison below is exact.
    W->ShowHints = W->ShowPrint = false;
    ASSERT_TRUE(W->Describe());
    EXPECT_EQ(W->Script(),
              (QStringList{QStringLiteral("CREATE PROCEDURE dbo.P1 AS SELECT 'a'"), QStringLiteral("GO")}));
}

// An ignored default is a success with no output. Code that calls Describe can therefore not take
// true as a sign that text was written.
TEST(SqlCodeScriptsChecks, IgnoredDefaultsWriteNothingAndSucceed) {
    TRig<TSQLSvrDefaultScript> Rig(gsmScripter);
    Rig.Options->ReadTableOptions()->SetIgnoreDefaults(true);
    auto Default = Named<TSQLDefault>(QStringLiteral("DF1"), QStringLiteral("CREATE DEFAULT dbo.DF1 AS 1"));
    auto W = Rig.For(Default.get());
    EXPECT_TRUE(W->Describe());
    EXPECT_TRUE(W->Script().isEmpty());
}

// Gives a rule to the view, trigger and procedure writers in turn. Each has to notice the wrong
// class and return false; the empty script is checked on the view writer.
TEST(SqlCodeScriptsChecks, WrongClassIsFalseWithoutText) {
    TRig<TSQLSvrViewScript> Rig;
    auto Rule = Named<TSQLRule>(QStringLiteral("R1"), QStringLiteral("CREATE RULE dbo.R1 AS @v > 0"));
    auto View = Rig.For(Rule.get());
    EXPECT_FALSE(View->Describe());
    TRig<TSQLSvrTriggerScript> TRig2;
    EXPECT_FALSE(TRig2.For(Rule.get())->Describe());
    TRig<TSQLSvrSPScript> SRig;
    EXPECT_FALSE(SRig.For(Rule.get())->Describe());
    EXPECT_TRUE(View->Script().isEmpty());
}

// An encrypted module the loader could not read would be written as an empty statement, and a re-creation would
// then drop the object for good.
TEST(SqlCodeScriptsChecks, UnreadableEncryptedModuleIsAlertedNotScripted) {
    TRig<TSQLSvrSPScript> Rig(gsmScripter);
    // The empty definition together with Encrypted stands for the module whose text could not be
    // read.
    auto Proc = Named<TSQL2005StoredProcedure>(QStringLiteral("Secret"), QString());
    Proc->Encrypted = true;
    TAlertList Alerts;
    auto W = Rig.For(Proc.get());
    W->UseAlertList(&Alerts);
    EXPECT_FALSE(W->Describe());
    EXPECT_TRUE(W->Script().isEmpty());
    // Stops the test when the count is wrong, because the next line reads item 0.
    ASSERT_EQ(Alerts.Count(), 1);
    const TAlertListItem* Alert = Alerts.AlertItem(0);
    EXPECT_EQ(Alert->AlertType, esBad);
    EXPECT_TRUE(Alert->Msg.contains(QStringLiteral("dbo.Secret")));
}

// Natively compiled procedures cannot be created or dropped inside the script's transaction.
TEST(SqlCodeScriptsChecks, NativelyCompiledProcedureStopsTheTransaction) {
    RegisterSQLServerScriptClasses();
    auto Source = NewSchema(sv16);
    // The manager is created by hand because the result under test, StopTransaction, is a flag on
    // the manager and not on the writer.
    TSQLScriptManager Manager(Source.get(), nullptr);
    auto Proc = Named<TSQL2014StoredProcedure>(
        QStringLiteral("Fast"), QStringLiteral("CREATE PROCEDURE dbo.Fast WITH NATIVE_COMPILATION AS SELECT 1"));
    Proc->NativeCompile = true;
    for (const bool Drop : {false, true}) {
        // Both rounds share the manager. Without this reset the drop round would pass on the value
        // left by the create round.
        Manager.StopTransaction = false;
        // A new writer per round keeps IsMemType apart: it is expected to be 1 after the drop and
        // 0 after the creation.
        TSQLSvr2005SPScript Writer(Source.get(), &Manager, nullptr, Proc.get(), nullptr);
        Writer.GenScriptMode = gsmScripter;
        Writer.GenScriptAs = 2016;
        EXPECT_TRUE(Drop ? Writer.DescribeDrop(Proc.get()) : Writer.Describe());
        EXPECT_TRUE(Manager.StopTransaction) << Drop;
        EXPECT_EQ(Writer.IsMemType(), Drop ? 1 : 0);
    }
}

// The rule is bound by a column and by a user type of the target schema, and each binding must
// give one step.
TEST(SqlCodeScriptsChecks, DropBindingsQueuesTheBoundColumnsAndTypes) {
    auto Source = NewSchema(sv8);
    auto Target = NewSchema(sv8);
    TSQLTable* Orders = AddTable(*Target, QStringLiteral("dbo"), QStringLiteral("Orders"));
    auto* Bound = NewItem<TSQLBaseColumn>(Orders->Columns());
    Bound->ColName = QStringLiteral("Qty");
    // Owner and name differ in case from the rule dbo.R_Positive, on purpose: DBO.r_positive must
    // still count as the same rule.
    Bound->RuleOwner = QStringLiteral("DBO");
    Bound->RuleName = QStringLiteral("r_positive");
    // This column has no rule and must not be queued, which the count of two below confirms.
    NewItem<TSQLBaseColumn>(Orders->Columns())->ColName = QStringLiteral("Free");
    auto* Type = NewItem<TSQLUDT>(Target->UDTs());
    Type->WriteName(QStringLiteral("Amount"));
    Type->RuleOwner = QStringLiteral("dbo");
    Type->RuleName = QStringLiteral("R_Positive");
    auto Rule = Named<TSQLRule>(QStringLiteral("R_Positive"), QStringLiteral("CREATE RULE dbo.R_Positive AS @v > 0"));
    TRig<TSQLSvrRuleScript> Rig(gsmScripter, sv8);
    // The writer is built directly because it needs the target schema, where the bindings are. The
    // rig above only lends its options.
    TSQLSvrRuleScript Writer(Source.get(), nullptr, nullptr, Rule.get(), Target.get());
    Writer.WriteOptions(Rig.Options.get());
    TBaseList Queue(QStringLiteral("Steps"), TDependItem::StaticClass());
    Writer.WriteDependentList(&Queue);
    ASSERT_TRUE(Writer.DropBindings(Rule.get()));
    // Guards the two reads by index. The order is part of the expectation as well: the column's
    // step comes before the step of the type.
    ASSERT_EQ(Queue.Count(), 2);
    const auto* First = dynamic_cast<const TDependItem*>(Queue.Items(0));
    const auto* Second = dynamic_cast<const TDependItem*>(Queue.Items(1));
    EXPECT_EQ(First->TgtDepend, Bound);
    EXPECT_EQ(First->DropAction, tdDropRule);
    EXPECT_EQ(Second->TgtDepend, Type);
}
