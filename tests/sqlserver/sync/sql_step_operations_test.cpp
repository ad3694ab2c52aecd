/*
 * Runs the script manager on single change-script steps and compares the text it writes with
 * golden files. A row of the case table builds a small source and target schema in a fresh
 * TStepRig, has the manager describe a step, a key, a column or a table item, and leaves the
 * result in the manager's script lists. The parameterised test at the end then joins that text,
 * the queued steps and the alerts and compares them with the golden file named after the row. Rows
 * that describe several things save Script() between calls and put the saved lines back in front,
 * so the golden text keeps the order of the calls.
 */
#include "tests/sqlserver/sync/step_rig.h"

#include "compare/script_manager.h"
#include "core/options/script_options.h"
#include "schema/sqlserver/sqlserver_code.h"
#include "schema/sqlserver/sqlserver_column.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "schema/sqlserver/sqlserver_security.h"
#include "startup/startup.h"
#include "tests/support/golden.h"

#include <functional>
#include <ostream>

using namespace SqlModel;

namespace {

// Two tables dbo.Orders (source and target) with columns id and note, and a key to dbo.Customers.
struct TOrders {
    TSQLTable* Source;
    TSQLTable* Target;
    TForeignKey* SourceKey;
    TForeignKey* TargetKey;
};

// The type name is stored twice, through WriteDataType and in BaseType, and InTable is set by
// hand. NewItem already places the column in the table's collection, so adding it again would list
// it twice.
TSQL2008Column* AddColumn(TSQLTable* T, const char* Name, const char* Type) {
    auto* C = NewItem<TSQL2008Column>(T->Columns());
    C->ColName = Name;
    C->WriteDataType(Type);
    C->BaseType = Type;
    C->InTable = T;
    return C;
}

// Builds both sides alike, so a row only has to add the difference it is about. Column 0 is id and
// column 1 is the nullable customer_id; rows reach them by these positions. The keys are added
// last, once the columns exist.
TOrders Orders(TStepRig& Rig) {
    TOrders O{AddTable(*Rig.Source, "dbo", "Orders"), AddTable(*Rig.Target, "dbo", "Orders"), nullptr, nullptr};
    for (TSQLTable* T : {O.Source, O.Target}) {
        AddColumn(T, "id", "int");
        AddColumn(T, "customer_id", "int")->Nullable = true;
    }
    O.SourceKey = TStepRig::AddCustomerKey(O.Source);
    O.TargetKey = TStepRig::AddCustomerKey(O.Target);
    return O;
}

TSQL2008Column* Column(TSQLTable* T, int I) {
    return static_cast<TSQL2008Column*>(T->Columns()->Items(I));
}

// Catalog, unique index and column are given as names only; no index or column object is linked to
// them. The rows can therefore use it on an Orders table without adding a note column first.
TSQLFullTextIndex* AddFullText(TSQLTable* T) {
    auto* F = NewItem<TSQLFullTextIndex>(T->FullTextIndexes());
    F->Catalog = "ftSales";
    F->UniqueIndex = "PK_Orders";
    F->Active = true;
    NewItem<TSQLFullTextColumn>(F->FullTextColumns())->ColName = "note";
    return F;
}

// One step or step kind, its text and what it queued, against a golden file.
struct TStepCase {
    const char* Name;
    // Leaves its text in the manager of the rig it is given. An ASSERT that fails in here only
    // returns from the lambda; the test body still goes on to the golden comparison.
    std::function<void(TStepRig&)> Run;
};

// GoogleTest finds this overload by argument lookup and prints the row's name in messages instead
// of the bytes of the struct.
void PrintTo(const TStepCase& C, std::ostream* Os) {
    *Os << C.Name;
}

// IsDrop picks the side of the item to run: rows pass true when they have filled DropAction and
// false for CreateAction. The item lives on the caller's stack, so it only has to last for this
// call.
void Step(TStepRig& Rig, TDependItem& D, bool IsDrop) {
    Rig.Manager->Describe(&D, IsDrop);
}

// Name serves as both the golden file name and the test name suffix. It must be unique and made of
// letters, digits and underscores, and renaming a row means renaming its golden file too.
const TStepCase StepCases[] = {
    {"fk_drop",
     [](TStepRig& Rig) {
         TOrders O = Orders(Rig);
         Rig.Manager->Describe(O.TargetKey, tdDropRefFK);
     }},
    {"fk_create",
     [](TStepRig& Rig) {
         TOrders O = Orders(Rig);
         // The property goes into the table's own list and is tied to the key only by OwnerName,
         // which must match the key's name for it to count as the key's.
         auto* P = new TExtendedProperty;
         P->OwnerName = "FK_Orders_Customers";
         P->PropName = "MS_Description";
         P->PropValue = "who ordered";
         O.Source->Properties()->Add(P);
         Rig.Manager->Describe(O.SourceKey, tdCreateRefFK);
     }},
    {"fk_nocheck",
     [](TStepRig& Rig) {
         TOrders O = Orders(Rig);
         // The key object outlives this call, so a ForceTrusted marker left set would change how
         // the same key is described the next time. Hence the check on the object as well as on
         // the text.
         Rig.Manager->Describe(O.SourceKey, tdNoCheckCreateRefFK);
         EXPECT_EQ(O.SourceKey->ForceTrusted, 0) << "the marker is taken back";
         EXPECT_TRUE(Rig.Steps().isEmpty()) << "no properties queued";
     }},
    {"fk_altered_table_item",
     [](TStepRig& Rig) {
         TOrders O = Orders(Rig);
         // The arguments run source item, target item, source table, target table. Both keys come
         // from the same helper and are not changed here, so the row rests on the alter status and
         // the action, not on a difference between the keys.
         Rig.Manager->DescribeRawTableItemScript(O.SourceKey, O.TargetKey, O.Source, O.Target, sAlter,
                                                 tdAlterTableItem);
     }},
    {"default_bind_and_unbind",
     [](TStepRig& Rig) {
         TOrders O = Orders(Rig);
         TSQL2008Column* S = Column(O.Source, 1);
         // The row covers two forms of default: here an expression with a constraint name, and on
         // the target column below the name of a default object with its owner.
         S->DefaultValue = "((0))";
         S->WriteDefaultName("DF_Orders_customer");
         Rig.Manager->Describe(S, tdBindDefault);
         TSQL2008Column* T = Column(O.Target, 1);
         T->DefaultValue = "[dbo].[Zero]";
         T->WriteDefaultName("Zero");
         T->WriteDefaultOwner("dbo");
         Rig.Manager->Script() << "-- then the unbind";
         // The copy is taken after the marker line, so the golden text reads bind, marker, unbind.
         // This counts on the second Describe starting from an empty script; if it appended
         // instead, the bind text would appear twice.
         const QStringList Kept = Rig.Manager->Script();
         Rig.Manager->Describe(T, tdUnbindDefault);
         Rig.Manager->Script() = Kept + Rig.Manager->Script();
     }},
    {"rule_unbind_column",
     [](TStepRig& Rig) {
         TOrders O = Orders(Rig);
         Column(O.Target, 1)->RuleName = "positive";
         Rig.Manager->Describe(Column(O.Target, 1), tdUnbindRule);
     }},
    {"trigger_states",
     [](TStepRig& Rig) {
         TOrders O = Orders(Rig);
         auto* T = TStepRig::Add<TSQL2005Trigger>(O.Target->Triggers(), "dbo", "trOrders");
         // The trigger names its table by schema and name as plain strings. Being in the table's
         // trigger list does not fill them, so each row with table triggers sets both.
         T->OwnerOwner = "dbo";
         T->OwnerName = "Orders";
         T->Enabled = false;
         Rig.Manager->Describe(T, tdDisableTrigger);
         const QStringList Kept = Rig.Manager->Script();
         // A trigger enabled again takes its own state: this one stays disabled, its twin comes back on.
         auto* On = TStepRig::Add<TSQL2005Trigger>(O.Source->Triggers(), "dbo", "trAudit");
         On->OwnerOwner = "dbo";
         On->OwnerName = "Orders";
         Rig.Manager->Describe(On, tdEnableTrigger);
         Rig.Manager->Script() = Kept + Rig.Manager->Script();
     }},
    {"ddl_trigger_start",
     [](TStepRig& Rig) {
         auto* T = TStepRig::Add<TSQL2005Trigger>(Rig.Source->DDLTriggers(), "", "audit");
         // DDL triggers belong to no schema, hence the empty owner above; TriggerOwner is what
         // marks this one as a trigger of the database rather than of a table.
         T->TriggerOwner = toDB;
         Rig.Manager->Describe(T, tdStartDDLTrigger);
         EXPECT_TRUE(Rig.Manager->Script().isEmpty()) << "after the transaction only";
     }},
    {"view_refresh",
     [](TStepRig& Rig) {
         auto* V = TStepRig::Add<TSQL2008View>(Rig.Target->Views(), "dbo", "vOrders");
         Rig.Manager->Describe(V, tdDropRefreshView);
     }},
    {"type_unbind_and_rebind",
     [](TStepRig& Rig) {
         auto* T = TStepRig::Add<TSQL2008UDT>(Rig.Target->UDTs(), "dbo", "Money");
         T->WriteDefaultName("Zero");
         T->WriteDefaultOwner("dbo");
         T->RuleName = "positive";
         T->RuleOwner = "dbo";
         TDependItem D;
         D.DropAction = tdUnBindUDT;
         D.TgtDepend = T;
         Step(Rig, D, true);
         // Takes the rig's whole text instead of Script() alone, so whatever the rig gathers
         // beyond that list is kept as well. Splitting at the line ends turns it back into lines
         // that can stand before the rebind text.
         const QStringList Kept = Rig.All().split("\r\n");
         Rig.Manager->Describe(T, tdReBind);
         Rig.Manager->Script() = Kept + Rig.Manager->Script();
     }},
    {"default_object_drop_unbinds_types",
     [](TStepRig& Rig) {
         auto* Default = TStepRig::Add<TSQLDefault>(Rig.Target->ReadDefaults(), "dbo", "Zero");
         auto* Type = TStepRig::Add<TSQL2008UDT>(Rig.Target->UDTs(), "dbo", "Money");
         // Nothing but the name Zero and the owner dbo connects the type with the default object.
         // Both strings must match the default created above for the type to count as bound to it.
         Type->WriteDefaultName("Zero");
         Type->WriteDefaultOwner("dbo");
         Rig.Manager->DescribeDropDefaultScript(Default);
     }},
    {"role_members",
     [](TStepRig& Rig) {
         auto* S = TStepRig::Add<TSQL2005Role>(Rig.Source->Roles(), "", "auditors");
         auto* T = TStepRig::Add<TSQL2005Role>(Rig.Target->Roles(), "", "auditors");
         // The two lists share no name, so both directions of the difference come up: ann and bob
         // are members on the source only, carl on the target only.
         S->WriteUsers({"ann", "bob"});
         T->WriteUsers({"carl"});
         TDependItem D;
         D.CreateAction = tdAlterRoleMember;
         D.SrcDepend = S;
         D.TgtDepend = T;
         Step(Rig, D, false);
     }},
    {"schema_bound_view_unbound_and_bound",
     [](TStepRig& Rig) {
         auto* V = TStepRig::Add<TSQL2008View>(Rig.Target->Views(), "dbo", "vTotals");
         V->SchemaBound = true;
         V->Definition = "CREATE VIEW dbo.vTotals WITH SCHEMABINDING AS SELECT id FROM dbo.Orders";
         auto* P = new TExtendedProperty;
         P->PropName = "MS_Description";
         V->Properties()->Add(P);
         TDependItem D;
         D.DropAction = tdDropSchemaBoundView;
         D.CreateAction = tdCreateSchemaBoundView;
         // One view stands on both sides, since the step changes its binding and not its content.
         // The item carries both actions, and the flag passed to Step decides which one runs:
         // first the drop, then the create.
         D.TgtDepend = V;
         D.SrcDepend = V;
         Step(Rig, D, true);
         const QStringList Kept = Rig.Manager->Script();
         Step(Rig, D, false);
         Rig.Manager->Script() = Kept + Rig.Manager->Script();
     }},
    {"stop_versioning",
     [](TStepRig& Rig) {
         TOrders O = Orders(Rig);
         auto* T8 = dynamic_cast<TSQL2008Table*>(O.Target);
         ASSERT_NE(T8, nullptr);
         T8->TemporalType = 2;
         TDependItem D;
         D.DropAction = tdStopIndexVer;
         // Only TgtTable is filled here, while the rows that drop indexes or triggers fill
         // TgtDepend. The field has to fit the action, as the step has no other way to reach its
         // table.
         D.TgtTable = O.Target;
         Step(Rig, D, true);
     }},
    {"change_tracking_off",
     [](TStepRig& Rig) {
         TOrders O = Orders(Rig);
         auto* T8 = dynamic_cast<TSQL2008Table*>(O.Target);
         ASSERT_NE(T8, nullptr);
         T8->ChangesTrack = true;
         TDependItem D;
         D.DropAction = tdDropTblChange;
         D.TgtTable = O.Target;
         Step(Rig, D, true);
         EXPECT_TRUE(T8->ChangesTrack) << "the table keeps its setting";
         // The database switch the writer queued, once.
         ASSERT_EQ(Rig.Queue.Count(), 1);
         const QStringList Kept = Rig.Manager->Script();
         // The queued item is described by hand, as a create step, because the rig only collects
         // it. The count is asserted first so that Items(0) exists.
         Rig.Manager->Describe(static_cast<TDependItem*>(Rig.Queue.Items(0)), false);
         // The database switch writes to the pre-transaction list, as SQL Server does not allow
         // ALTER DATABASE inside a transaction. Its lines are moved behind the table's text and
         // the list is emptied, so that they are not left in two places.
         Rig.Manager->Script() = Kept + Rig.Manager->PreTransScript();
         Rig.Manager->PreTransScript().clear();
     }},
    {"recreate_table",
     [](TStepRig& Rig) {
         TOrders O = Orders(Rig);
         // Only kept columns are copied; the mapping names each one's target.
         Column(O.Source, 0)->TargetName = "[id]";
         Column(O.Source, 1)->TargetName = "[customer_id]";
         // This column has no TargetName and no counterpart on the target. Of the three source
         // columns only id and customer_id may be copied; a copy that ignored Keep would name a
         // column with nothing to read from or write to.
         TSQL2008Column* Gone = AddColumn(O.Source, "gone", "int");
         Gone->Nullable = true;
         Gone->Keep = false;
         TDependItem D;
         D.CreateAction = tdRecreateTable;
         D.SrcDepend = O.Source;
         D.TgtDepend = O.Target;
         Step(Rig, D, false);
     }},
    {"indexes_and_constraints_dropped",
     [](TStepRig& Rig) {
         TOrders O = Orders(Rig);
         AddIndex(O.Target, "IX_Orders_customer", itIndex, {"customer_id"});
         AddIndex(O.Target, "IX_Orders_both", itIndex, {"id", "customer_id"});
         auto* C = NewItem<TSQL2005Constraint>(O.Target->Indexes());
         // NewItem can come back null when the index list does not create constraints itself; the
         // constraint is then made and added by hand. Either way it ends up beside the two
         // indexes, so the drop step meets both kinds in one list.
         if (!C) {
             C = new TSQL2005Constraint;
             O.Target->Indexes()->Add(C);
         }
         C->ConstraintName = "CK_Orders_id";
         C->ConstraintType = ctCheck;
         C->InTable = O.Target;
         TDependItem D;
         D.DropAction = tdDropAllIndexes;
         D.TgtDepend = O.Target;
         Step(Rig, D, true);
     }},
    {"triggers_dropped",
     [](TStepRig& Rig) {
         // Every trigger of the table is dropped, not only the last one.
         TOrders O = Orders(Rig);
         for (const char* Name : {"trOrdersIns", "trOrdersUpd"}) {
             auto* T = TStepRig::Add<TSQL2005Trigger>(O.Target->Triggers(), "dbo", Name);
             T->OwnerOwner = "dbo";
             T->OwnerName = "Orders";
         }
         TDependItem D;
         D.DropAction = tdDropAllTriggers;
         D.TgtDepend = O.Target;
         Step(Rig, D, true);
     }},
    {"texts_the_writers_place_once",
     [](TStepRig& Rig) {
         // Authorization, module refresh and special schema: the writer's own text, not a second copy.
         auto* S = TStepRig::Add<TDBSchema>(dynamic_cast<TSQLSvrSchema*>(Rig.Source.get())->ReadSchemas(), "", "sales");
         S->Principal = "auditor";
         Rig.Manager->Describe(S, tdAlterAuth);
         // Kept grows by the script of each of the first two calls, and the third is put behind it
         // at the end. The golden text thus holds authorization, refresh and schema in that order.
         QStringList Kept = Rig.Manager->Script();
         auto* P = TStepRig::Add<TSQLStoredProcedure>(Rig.Source->Procedures(), "dbo", "GetOrders");
         Rig.Manager->Describe(P, tdRefreshObjMod);
         Kept += Rig.Manager->Script();
         TSQLTable* T = AddTable(*Rig.Source, "crm", "Leads");
         TDependItem D;
         D.CreateAction = tdCreateSpecialSchema;
         // The step is handed a table, not a schema object, so the schema to create can only be
         // learned from the table's owner, crm.
         D.SrcDepend = T;
         Step(Rig, D, false);
         Rig.Manager->Script() = Kept + Rig.Manager->Script();
     }},
    {"check_constraint_altered",
     [](TStepRig& Rig) {
         TOrders O = Orders(Rig);
         // Gives both sides a constraint of the same name, so they pair up and differ only in the
         // clause: greater than zero on the source, greater than or equal to zero on the target.
         // It goes into CheckConstraints(), not into the index list used by the drop row.
         auto Check = [](TSQLTable* T, const char* Clause) {
             auto* C = new TSQL2005Constraint;
             C->ConstraintName = "CK_Orders_id";
             C->ConstraintType = ctCheck;
             C->CheckClause = Clause;
             C->InTable = T;
             T->CheckConstraints()->Add(C);
             return C;
         };
         TSQL2005Constraint* S = Check(O.Source, "([id]>(0))");
         TSQL2005Constraint* T = Check(O.Target, "([id]>=(0))");
         Rig.Manager->DescribeRawTableItemScript(S, T, O.Source, O.Target, sAlter, tdAlterTableItem);
     }},
    {"fulltext_index",
     [](TStepRig& Rig) {
         // Created after the transaction, which full-text statements refuse.
         TOrders O = Orders(Rig);
         TSQLFullTextIndex* F = AddFullText(O.Source);
         // There is no target item because the index is new; the target table is still passed.
         Rig.Manager->DescribeRawTableItemScript(F, nullptr, O.Source, O.Target, sCreate, tdCreateFullTextIndex);
     }},
    {"fulltext_column_changed",
     [](TStepRig& Rig) {
         // Dropped before the transaction and added after it.
         TOrders O = Orders(Rig);
         TSQLFullTextIndex* F = AddFullText(O.Source);
         // Stands for the target's column and belongs to no collection; it only has to live until
         // the call returns. Its name equals the source column's, so the language is the
         // difference that this row sets.
         TSQLFullTextColumn Old;
         Old.ColName = "note";
         Old.Language = 1031;
         Rig.Manager->DescribeRawTableItemScript(static_cast<TBasicObject*>(F->FullTextColumns()->Items(0)), &Old,
                                                 O.Source, O.Target, sAlter, tdCreateFullTextIndexCol);
     }},
    {"table_tracking_and_lock_escalation",
     [](TStepRig& Rig) {
         // Column tracking switched off: change tracking goes off and on again; the escalation follows.
         TOrders O = Orders(Rig);
         auto* S = dynamic_cast<TSQL2008Table*>(O.Source);
         auto* T = dynamic_cast<TSQL2008Table*>(O.Target);
         ASSERT_TRUE(S && T);
         auto* Schema = dynamic_cast<TSQL2008Schema*>(Rig.Target.get());
         ASSERT_NE(Schema, nullptr);
         // SQL Server accepts change tracking on a table only when its database has it on, so the
         // target schema is marked first.
         Schema->FChangeTrackDB = true;
         // Tracking is on for both tables, which leaves the column flag, set on the target alone,
         // as the tracking difference. SQL Server cannot change that flag in place.
         S->ChangesTrack = T->ChangesTrack = true;
         T->ChangesTrackColumn = true;
         S->LockEscalation = leAuto;
         Rig.Manager->DescribeRawTableItemScript(S, T, S, T, sAlter, tdAlterTableItemEx);
     }},
    {"column_changes",
     [](TStepRig& Rig) {
         // Drop c3, alter c1 (a wider type), add c2: drop, alter, add under one header.
         TOrders O = Orders(Rig);
         TSQL2008Column* C1 = AddColumn(O.Source, "c1", "varchar");
         C1->SetRawSize(50);
         TSQL2008Column* T1 = AddColumn(O.Target, "c1", "varchar");
         T1->SetRawSize(20);
         TSQL2008Column* C2 = AddColumn(O.Source, "c2", "int");
         C2->Nullable = true;
         TSQL2008Column* T3 = AddColumn(O.Target, "c3", "int");
         // A null target makes an add, a null source a drop, and two columns an alter; the last
         // argument is 1, 3 and 2 to match. The calls come as add, alter, drop, the reverse of the
         // order wanted in the text, so the order cannot come from the queue.
         Rig.Manager->ColumnUpdate(C2, nullptr, 1);
         Rig.Manager->ColumnUpdate(C1, T1, 2);
         Rig.Manager->ColumnUpdate(nullptr, T3, 3);
         Rig.Manager->DescribeTableItems(&Rig.Manager->AlterList(), O.Source, O.Target);
     }},
    {"columns_added_together",
     [](TStepRig& Rig) {
         // Two adds in one statement, the computed column after the other though queued first.
         TOrders O = Orders(Rig);
         TSQL2008Column* Total = AddColumn(O.Source, "total", "int");
         Total->Computed = true;
         Total->ComputedValue = "([id]*(2))";
         TSQL2008Column* Note = AddColumn(O.Source, "note", "varchar");
         Note->SetRawSize(40);
         Note->Nullable = true;
         // Both calls have a null target and so are adds. They are collected in AlterList, and
         // nothing is written until DescribeTableItems gets that list.
         Rig.Manager->ColumnUpdate(Total, nullptr, 1);
         Rig.Manager->ColumnUpdate(Note, nullptr, 1);
         Rig.Manager->DescribeTableItems(&Rig.Manager->AlterList(), O.Source, O.Target);
     }},
    {"column_not_for_replication_and_rowguid",
     [](TStepRig& Rig) {
         // Only NOT FOR REPLICATION on the target: its own alter, no full one. A type change with a new
         // ROWGUIDCOL: the full alter alone.
         TOrders O = Orders(Rig);
         TSQL2008Column* S = Column(O.Source, 0);
         TSQL2008Column* T = Column(O.Target, 0);
         T->NotForReplication = true;
         Rig.Manager->DescribeTableColumnAlter(S, T, O.Source, O.Target);
         const QStringList Kept = Rig.Manager->Script();
         TSQL2008Column* S2 = Column(O.Source, 1);
         TSQL2008Column* T2 = Column(O.Target, 1);
         S2->WriteDataType("uniqueidentifier");
         S2->BaseType = "uniqueidentifier";
         S2->GUIDCol = true;
         // The column writer is called directly here, not through Describe, so the row clears the
         // lists itself. Kept must be copied before this, or the first alter would be lost.
         Rig.Manager->ClearAllScripts();
         Rig.Manager->DescribeTableColumnAlter(S2, T2, O.Source, O.Target);
         Rig.Manager->Script() = Kept + QStringList{"-- then"} + Rig.Manager->Script();
     }},
};

class SqlStepOperations : public ::testing::TestWithParam<TStepCase> {
protected:
    // Runs once, before the first row of the suite, so the libraries are registered by the time a
    // rig builds its schemas.
    static void SetUpTestSuite() { RegisterAllLibraries(); }
};

// The queued steps and the alerts get a section only when there are some. A step that starts to
// queue or warn therefore changes the golden text, even if its script stays the same.
TEST_P(SqlStepOperations, WritesTheStepsText) {
    TStepRig Rig;
    GetParam().Run(Rig);
    QString Text = Rig.All();
    if (!Rig.Steps().isEmpty()) Text += "\r\n-- queued\r\n" + Rig.Steps().join("\r\n");
    QStringList Alerts;
    for (int I = 0; I < Rig.Alerts.Count(); ++I)
        Alerts << Rig.Alerts.AlertItem(I)->Msg;
    if (!Alerts.isEmpty()) Text += "\r\n-- alerts\r\n" + Alerts.join("\r\n");
    EXPECT_GOLDEN("sqlserver", QStringLiteral("steps/%1.sql").arg(GetParam().Name), Text + "\r\n");
}

// The row name becomes the end of the test name, as in
// Steps/SqlStepOperations.WritesTheStepsText/fk_drop, which lets a filter run a single row.
INSTANTIATE_TEST_SUITE_P(Steps, SqlStepOperations, ::testing::ValuesIn(StepCases),
                         [](const ::testing::TestParamInfo<TStepCase>& I) { return std::string(I.param.Name); });

} // namespace
