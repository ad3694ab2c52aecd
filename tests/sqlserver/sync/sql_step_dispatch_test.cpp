/*
 * Sends single steps and object pairs through the script manager and checks where the result goes.
 * Some calls write text at once into the main, pre-transaction or post-transaction script; others
 * put steps in the rig's queue, which Steps lists as "drop:" or "create:" followed by the kind and
 * the object's name. The tests build small source and target models, make one call and compare
 * text, queue or alerts. Much of what they pin is order, because SQL Server refuses many of these
 * statements when a dependent object is still in place.
 */
#include "tests/sqlserver/sync/step_rig.h"

#include "core/options/script_options.h"
#include "schema/sqlserver/sqlserver_code.h"
#include "schema/sqlserver/sqlserver_column.h"
#include "schema/sqlserver/sqlserver_objects.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "schema/sqlserver/sqlserver_security.h"
#include "startup/startup.h"

using namespace SqlModel;

namespace {

class SqlStepDispatch : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterAllLibraries(); }
    TStepRig Rig;
};

TEST_F(SqlStepDispatch, DDLTriggerStopWithoutObjectsGoesToTheVeryTop) {
    Rig.Manager->PreTransScript() << "-- already there";
    TDependItem Step;
    Step.DropAction = tdStopDDLTrigger;
    // The second argument chooses the side of the step: true runs its DropAction, false its
    // CreateAction, as the file table test does. The step has no object, which this kind has to
    // accept.
    Rig.Manager->Describe(&Step, true);
    // The disabling goes in front of lines already present, so no other pre-transaction statement
    // can fire a DDL trigger first.
    EXPECT_EQ(Rig.Manager->PreTransScript(),
              (QStringList{"PRINT N'Disable DDL Triggers'", "GO", "DISABLE TRIGGER ALL ON DATABASE", "GO",
                           "-- already there"}));
    Rig.Manager->Describe(nullptr, tdStartDDLTrigger);
    EXPECT_EQ(Rig.Manager->PostTransScript(),
              (QStringList{"PRINT N'Enable DDL Triggers'", "GO", "ENABLE TRIGGER ALL ON DATABASE", "GO"}));
}

TEST_F(SqlStepDispatch, ForeignKeysOfATableAreQueuedAViewHasNone) {
    TSQLTable* Orders = AddTable(*Rig.Target, "dbo", "Orders");
    auto* Key = NewItem<TForeignKey>(Orders->ForeignKeys());
    Key->KeyName = "FK_Orders_Customers";
    auto* View = TStepRig::Add<TSQLView>(Rig.Target->Views(), "dbo", "v");
    // True does not mean that something was queued: a view has no foreign keys, and the call still
    // succeeds with the queue empty.
    EXPECT_TRUE(Rig.Manager->DropTableFKs(View));
    EXPECT_TRUE(Rig.Queue.Count() == 0);
    EXPECT_TRUE(Rig.Manager->DropTableFKs(Orders));
    EXPECT_EQ(Rig.Steps(), QStringList{"drop:tdDropRefFK FK_Orders_Customers"});
}

TEST_F(SqlStepDispatch, DroppingAllIndexesTakesTheSecondaryXmlIndexFirst) {
    TSQLTable* T = AddTable(*Rig.Target, "dbo", "Docs");
    auto AddXml = [&](const char* Name, const char* Primary) {
        auto* I = NewItem<TSQL2005Index>(T->Indexes());
        // A fatal assertion inside a lambda returns from the lambda only, so the test itself would
        // go on.
        ASSERT_NE(I, nullptr);
        I->WriteIndexName(Name);
        I->IndexType = itXML;
        // An empty name makes a primary XML index, a filled one a secondary index built on the
        // index named.
        I->XMLPrimaryIndex = Primary;
        I->InTableView = T;
    };
    // The primary is added first on purpose, so that dropping in list order would fail the test.
    // SQL Server removes the secondary XML indexes together with their primary, and a later drop
    // of the secondary would then find nothing.
    AddXml("PXML_Docs", "");
    AddXml("SXML_Docs", "PXML_Docs");
    AddIndex(T, "IX_Docs", itIndex, {"id"});
    const QString Text = Rig.Manager->Describe(T, tdDropAllIndexes);
    const auto Secondary = Text.indexOf("SXML_Docs");
    const auto Primary = Text.indexOf("PXML_Docs");
    const auto Plain = Text.indexOf("IX_Docs");
    // indexOf gives -1 for a missing name. Checking the smallest position is enough, because the
    // two comparisons below force the others to be larger.
    ASSERT_GE(Secondary, 0) << Text.toStdString();
    EXPECT_LT(Secondary, Primary);
    EXPECT_LT(Primary, Plain);
}

TEST_F(SqlStepDispatch, DefaultBoundToTwoTypesQueuesBothRebindsBeforeItsDrop) {
    auto* Default = TStepRig::Add<TSQLDefault>(Rig.Target->ReadDefaults(), "dbo", "DF_Zero");
    for (const char* Name : {"Money", "Amount"}) {
        auto* Type = TStepRig::Add<TSQL2008UDT>(Rig.Target->UDTs(), "dbo", Name);
        // Written in another case than DF_Zero and dbo, so both types are found just if name and
        // owner are compared ignoring case.
        Type->WriteDefaultName("df_zero");
        Type->WriteDefaultOwner("DBO");
    }
    // Has no default bound and must not appear among the rebinds.
    TStepRig::Add<TSQL2008UDT>(Rig.Target->UDTs(), "dbo", "Plain");
    Rig.Manager->DescribeDropDefaultScript(Default);
    EXPECT_EQ(Rig.Steps(), (QStringList{"create:tdReBind dbo.Money", "create:tdReBind dbo.Amount"}));
    const QString Text = Rig.All();
    EXPECT_EQ(Text.count("sp_unbindefault"), 2) << Text.toStdString();
    // SQL Server refuses to drop a default that is still bound, so even the last unbind has to
    // come before the drop. The rebinds wait in the queue until the default exists again.
    EXPECT_LT(Text.lastIndexOf("sp_unbindefault"), Text.indexOf("DROP DEFAULT [dbo].[DF_Zero]"));
    EXPECT_FALSE(Rig.Manager->OverrideClear);
}

TEST_F(SqlStepDispatch, PermissionBannerOncePerManager) {
    for (const char* Name : {"Orders", "Lines"}) {
        TSQLTable* T = AddTable(*Rig.Source, "dbo", Name);
        auto* P = NewItem<TSQLPermission>(T->Permissions());
        ASSERT_NE(P, nullptr);
        P->User = "Sales";
        P->ActionName = "SELECT";
        P->ProtectType = 205;
        P->IncludeOwner = true;
    }
    QString Text;
    // Two separate calls on one manager: the banner appears with the permissions of one table and
    // not again for the other, so the manager carries this state from call to call in
    // ShownAllPerms.
    for (int I = 0; I < Rig.Source->Tables()->Count(); ++I)
        Text += Rig.Manager->Describe(static_cast<TBasicObject*>(Rig.Source->Tables()->Items(I)), tdCreatePerms);
    EXPECT_EQ(Text.count("PRINT N'Creating Permissions... '"), 1) << Text.toStdString();
    EXPECT_EQ(Text.count("GRANT SELECT"), 2) << Text.toStdString();
    EXPECT_TRUE(Rig.Manager->ShownAllPerms);
}

TEST_F(SqlStepDispatch, EveryDroppedAssemblyFileIsKept) {
    auto AddLib = [](TSQLSvrBaseSchema& S, const QStringList& Extra) {
        auto* A = NewItem<TAssembly>(dynamic_cast<TSQLSvrSchema*>(&S)->ReadAssemblies());
        A->WriteName("Lib");
        // The files point back to their assembly through ParentID, so the two numbers have to
        // agree.
        A->ID = 7;
        int Id = 1;
        for (const QString& Name : QStringList{"lib.dll"} + Extra) {
            auto* F = NewItem<TAssemblyFile>(A->ReadFiles());
            F->WriteName(Name);
            F->ID = Id++;
            F->ParentID = 7;
            // The main file has the same content in source and target, so it counts as unchanged;
            // the extra files get distinct content from their names.
            F->Content = Name == "lib.dll" ? "4D5A90" : Name.toUtf8().toHex();
        }
        return A;
    };
    TAssembly* S = AddLib(*Rig.Source, {});
    TAssembly* T = AddLib(*Rig.Target, {"lib.pdb", "lib.xml"});
    // Just the first file of each side is passed, yet both extra target files have to be dropped:
    // the call looks at all files of the two assemblies, not at the given pair alone.
    Rig.Manager->DescribeRawObjectItemScript(
        S->ReadFiles()->Items(0) ? static_cast<TBasicObject*>(S->ReadFiles()->Items(0)) : nullptr,
        static_cast<TBasicObject*>(T->ReadFiles()->Items(0)), S, T, sAlter, tdAlterObjectItem);
    const QString Text = Rig.All();
    EXPECT_TRUE(Text.contains("DROP FILE 'lib.pdb'")) << Text.toStdString();
    EXPECT_TRUE(Text.contains("DROP FILE 'lib.xml'")) << Text.toStdString();
    // New content would be written as a hex literal after FROM, so its absence shows the main file
    // is left alone.
    EXPECT_FALSE(Text.contains("FROM 0x")) << "the main file is the same";

    // The assembly itself changed: a drop and a create of the whole.
    Rig.Manager->DescribeRawObjectItemScript(S, T, S, T, sAlter, tdAlterObjectItem);
    EXPECT_EQ(Rig.Steps(), (QStringList{"drop:tdDropObject Lib", "create:tdCreateObject Lib"}));
}

TEST(SqlStepFileStream, DatabaseTakesTheSourcesFileTableSettingsOutsideTheTransaction) {
    RegisterAllLibraries();
    // Needs a rig of its own at sv11, because the settings belong to TSQL2012Schema and the cast
    // below would fail on an older schema.
    TStepRig Rig(sv11);
    auto* Source = dynamic_cast<TSQL2012Schema*>(Rig.Source.get());
    ASSERT_NE(Source, nullptr);
    // State 2 comes out as NON_TRANSACTED_ACCESS = FULL in the text below.
    Source->FileTablesState = 2;
    Source->FileTablesDIR = "docs";
    TSQLTable* T = AddTable(*Rig.Source, "dbo", "Documents");
    TDependItem Step;
    Step.CreateAction = tdSetFileStream;
    Step.SrcTable = T;
    Rig.Manager->Describe(&Step, false);
    // ALTER DATABASE is not allowed inside a user transaction, so the main script has to stay
    // empty and the whole text goes ahead of it.
    EXPECT_TRUE(Rig.Manager->Script().isEmpty());
    EXPECT_EQ(Rig.Manager->PreTransScript().join("\n"),
              "PRINT N'Alter Database Sales to Support File Tables'\nGO\nALTER DATABASE [Sales] \n"
              "  SET FILESTREAM( NON_TRANSACTED_ACCESS = FULL, \n                  DIRECTORY_NAME        = N'docs') \n"
              "  WITH ROLLBACK IMMEDIATE;\nGO");
}

TEST_F(SqlStepDispatch, UnservedStepKindRaisesWithItsName) {
    TSQLTable* T = AddTable(*Rig.Source, "dbo", "t");
    try {
        // The kind itself is valid, and the role test below sees it queued; asked for on a table
        // it has no text, and raising keeps the step from being lost in silence.
        Rig.Manager->Describe(T, tdCreateRole);
        FAIL() << "no exception";
    } catch (const EScriptError& E) {
        EXPECT_EQ(E.Message(), "No Description found tdCreateRole");
    }
}

// A separate suite name over the same fixture. The inherited set-up runs again for each suite, so
// registering the libraries has to tolerate being repeated.
class SqlObjectScripts : public SqlStepDispatch {};

TEST_F(SqlObjectScripts, RoleChangeIsAnEarlyDropAndACreate) {
    auto* S = TStepRig::Add<TSQL2005Role>(Rig.Source->Roles(), "", "auditors");
    auto* T = TStepRig::Add<TSQL2005Role>(Rig.Target->Roles(), "", "auditors");
    // A changed role is not altered in place: the call writes no text and leaves an early drop and
    // a create for the queue to order.
    Rig.Manager->DescribeAlterObject(S, T);
    EXPECT_EQ(Rig.Steps(), (QStringList{"drop:tdEarlyDropRole auditors", "create:tdCreateRole auditors"}));
    EXPECT_TRUE(Rig.All().isEmpty());
}

TEST_F(SqlObjectScripts, SchemaBoundCheckFindsAViewThroughAnotherBoundView) {
    TSQLTable* T = AddTable(*Rig.Target, "dbo", "t");
    T->ID = 10;
    auto* Inner = TStepRig::Add<TSQLView>(Rig.Target->Views(), "dbo", "inner");
    Inner->ID = 20;
    Inner->SchemaBound = true;
    auto* Outer = TStepRig::Add<TSQLView>(Rig.Target->Views(), "dbo", "outer");
    Outer->ID = 30;
    Outer->SchemaBound = true;
    auto* Loose = TStepRig::Add<TSQLView>(Rig.Target->Views(), "dbo", "loose");
    Loose->ID = 40;
    // From is the object that refers, To the one referred to: Dep(20, 10) says that inner uses t.
    // The chain is outer to inner to t, and loose uses t directly.
    auto Dep = [&](int From, int To) {
        auto* D = new TDependency;
        D->ReferencingID = From;
        D->ReferencedID = To;
        Rig.TargetDeps.Add(D);
    };
    Dep(20, 10);
    Dep(30, 20);
    Dep(40, 10);
    // The check reads the list built here from the dependencies, so this call has to come first
    // and after the last Dep.
    Rig.Manager->GenerateSchemaBoundRefList();
    Rig.Manager->SchemaBoundCheck(T);
    // Outer is found although it doesn't touch t itself, since it would block the drop of inner.
    // Loose is left out: without schema binding it doesn't hold the table.
    EXPECT_EQ(Rig.Steps(),
              (QStringList{"drop:tdDropSchemaBoundView dbo.inner", "create:tdCreateSchemaBoundView dbo.inner",
                           "drop:tdDropSchemaBoundView dbo.outer", "create:tdCreateSchemaBoundView dbo.outer"}));
}

TEST_F(SqlObjectScripts, DDLTriggerStepsOnlyWithTheOption) {
    auto* T = TStepRig::Add<TSQL2005Trigger>(Rig.Target->DDLTriggers(), "", "audit");
    T->Enabled = true;
    auto* S = TStepRig::Add<TSQL2005Trigger>(Rig.Source->DDLTriggers(), "", "audit");
    S->Enabled = true;
    // An enabled trigger exists on both sides, so the empty queue comes from the option and not
    // from a lack of triggers.
    Rig.Options->ReadScriptOptions()->SetDisableDDLTriggers(false);
    Rig.Manager->GenerateDDLTrigersDeps();
    EXPECT_TRUE(Rig.Steps().isEmpty());
    Rig.Options->ReadScriptOptions()->SetDisableDDLTriggers(true);
    Rig.Manager->GenerateDDLTrigersDeps();
    // The stop step covers all triggers and has no object, hence the blank after its kind; the
    // start step carries the trigger it was made for.
    EXPECT_EQ(Rig.Steps(), (QStringList{"drop:tdStopDDLTrigger ", "create:tdStartDDLTrigger audit"}));
}

TEST_F(SqlObjectScripts, IndexWithoutTableIsAnInternalProblem) {
    // InTableView is not set, so there is no table to name in a statement. The problem is reported
    // as script text and no exception is raised.
    TIndex Lost;
    Lost.WriteIndexName("IX_Lost");
    const QString Text = Rig.Manager->DescribeItemAsCreate(&Lost);
    EXPECT_EQ(Text,
              "Internal Problem: Dont understand who owns this index or even if the index has an owner... IX_Lost");
    EXPECT_EQ(Rig.Manager->Script(), (QStringList{Text, "GO"}));
}

TEST_F(SqlObjectScripts, ColumnAndForeignKeyAskedForByThemselves) {
    TSQLTable* T = AddTable(*Rig.Source, "dbo", "Orders");
    auto* C = NewItem<TSQL2008Column>(T->Columns());
    ASSERT_NE(C, nullptr);
    C->ColName = "note";
    C->WriteDataType("varchar");
    C->BaseType = "varchar";
    C->SetRawSize(40);
    C->Nullable = true;
    C->InTable = T;
    // A column on its own has no statement around it; the result is the bare definition, as it
    // would stand inside a CREATE TABLE.
    EXPECT_EQ(Rig.Manager->DescribeItemAsCreate(C), "[note] [varchar] (40) NULL");
    EXPECT_EQ(Rig.Manager->Script().mid(Rig.Manager->Script().size() - 2),
              (QStringList{"[note] [varchar] (40) NULL", "GO"}));

    TForeignKey* K = TStepRig::AddCustomerKey(T);
    const QString Key = Rig.Manager->DescribeItemAsCreate(K);
    EXPECT_TRUE(Key.contains("ALTER TABLE [dbo].[Orders] ADD CONSTRAINT [FK_Orders_Customers] FOREIGN KEY "
                             "([customer_id]) REFERENCES [dbo].[Customers] ([id])"))
        << Key.toStdString();
    // The key's text already ends its own batch, so no second GO may follow, unlike with the
    // column. Equality with the whole script also shows that the column's lines were cleared by
    // this call.
    EXPECT_EQ(Rig.Manager->Script().join("\r\n"), Key) << "once, with its own GO";
}

class SqlTableItemScripts : public SqlStepDispatch {};

TEST_F(SqlTableItemScripts, ViewIndexEnabledOnlyInTheSourceIsRebuilt) {
    auto* SV = TStepRig::Add<TSQL2008View>(Rig.Source->Views(), "dbo", "v");
    auto* TV = TStepRig::Add<TSQL2008View>(Rig.Target->Views(), "dbo", "v");
    auto ViewIndex = [](TSQLView* V) {
        auto* I = new TSQL2008Index;
        I->WriteIndexName("CX_v");
        I->IndexType = itIndex;
        I->InTableView = V;
        V->Indexes()->Add(I);
        return I;
    };
    TSQLIndex* S = ViewIndex(SV);
    TSQLIndex* T = ViewIndex(TV);
    S->IsClustered = T->IsClustered = true;
    // Disabled in the target and enabled in the source. SQL Server has no ENABLE for an index; a
    // rebuild is what brings it back.
    T->Disabled = true;
    Rig.Manager->DescribeRawObjectItemScript(S, T, SV, TV, sAlter, tdCreateViewIndex);
    EXPECT_TRUE(Rig.All().contains("ALTER INDEX [CX_v] ON [dbo].[v] REBUILD")) << Rig.All().toStdString();
    EXPECT_FALSE(Rig.All().contains("DISABLE"));

    // Disabled in the source only: the index is disabled, not dropped.
    Rig.Manager->ClearAllScripts();
    S->Disabled = true;
    T->Disabled = false;
    Rig.Manager->DescribeRawObjectItemScript(S, T, SV, TV, sAlter, tdCreateViewIndex);
    EXPECT_TRUE(Rig.All().contains("DISABLE")) << Rig.All().toStdString();
    EXPECT_FALSE(Rig.All().contains("DROP INDEX"));
}

TEST_F(SqlTableItemScripts, StopwordsGoBeforeTheTransactionUnderOneBanner) {
    TSQLStoplist List;
    List.WriteName("Docs");
    TSQLStopword Added, Dropped;
    for (TSQLStopword* W : {&Added, &Dropped}) {
        W->OwnerName = "Docs";
        W->LanguageID = 1033;
    }
    Added.Word = "alpha";
    Dropped.Word = "beta";
    // Both words are passed with sCreate below, so this flag on the word, not the action, chooses
    // between ADD and DROP.
    Dropped.Dropped = true;
    Rig.Manager->AsFinalScript = true;
    QStringList Pre;
    for (TSQLStopword* W : {&Added, &Dropped}) {
        Rig.Manager->DescribeRawObjectItemScript(W, nullptr, &List, nullptr, sCreate, tdCreateObjectItem);
        EXPECT_TRUE(Rig.Manager->Script().isEmpty()) << "a stoplist change cannot run inside a transaction";
        // Collected inside the loop because each call starts with fresh scripts: after the second,
        // the first word's lines are gone. The joined text shows the banner once, so the manager
        // remembers it across calls.
        Pre += Rig.Manager->PreTransScript();
    }
    EXPECT_EQ(Pre.join("\n"), "PRINT N'Updating Stop List Docs'\nGO\n"
                              "ALTER FULLTEXT STOPLIST [Docs] ADD N'alpha' LANGUAGE 1033;\nGO\n"
                              "ALTER FULLTEXT STOPLIST [Docs] DROP N'beta' LANGUAGE 1033;\nGO");
    EXPECT_EQ(Rig.Alerts.Count(), 0);
}

TEST_F(SqlTableItemScripts, AlteredIndexIsQueuedAsDropAndCreate) {
    TSQLTable* S = AddTable(*Rig.Source, "dbo", "t");
    TSQLTable* T = AddTable(*Rig.Target, "dbo", "t");
    TSQLIndex* SI = AddIndex(S, "IX_t", itIndex, {"a"});
    TSQLIndex* TI = AddIndex(T, "IX_t", itIndex, {"b"});
    // Same name but another column, a against b. An index can't change its columns through ALTER,
    // so the drop and the create are queued.
    Rig.Manager->DescribeRawTableItemScript(SI, TI, S, T, sAlter, tdAlterTableItem);
    EXPECT_EQ(Rig.Steps(), (QStringList{"drop:tdDropTableItem IX_t", "create:tdCreateTableItem IX_t"}));
}

TEST_F(SqlTableItemScripts, ItemWithoutAWriterIsReportedNotLost) {
    TSQLTable* T = AddTable(*Rig.Target, "dbo", "t");
    // A model class for which the manager finds no writer; it stands for an item kind that nobody
    // scripts.
    TConstraintCol Odd;
    Odd.ColName = "body";
    Rig.Manager->DescribeRawTableItemScript(nullptr, &Odd, nullptr, T, sDrop, tdDropTableItem);
    // Fatal, because reading the alert below needs it to exist. The point is that the item ends in
    // an alert marked bad instead of silently missing from the script.
    ASSERT_EQ(Rig.Alerts.Count(), 1);
    EXPECT_EQ(Rig.Alerts.AlertItem(0)->AlertType, esBad);
    EXPECT_EQ(Rig.Alerts.AlertItem(0)->Msg,
              Odd.DisplayName() + " of class TConstraintCol on table dbo.t could not be scripted.");

    // Created on a table, or on another object: reported the same way.
    TSQLTable* S = AddTable(*Rig.Source, "dbo", "t");
    auto* V = TStepRig::Add<TSQLView>(Rig.Source->Views(), "dbo", "v");
    TConstraintCol New, OnView;
    New.ColName = "note";
    OnView.ColName = "title";
    Rig.Manager->DescribeRawTableItemScript(&New, nullptr, S, T, sCreate, tdCreateTableItem);
    Rig.Manager->DescribeRawObjectItemScript(&OnView, nullptr, V, nullptr, sCreate, tdCreateObjectItem);
    // The alerts add up: one from the drop above and one from each create. The two routes differ
    // in wording, "on table dbo.t" for a table and "on dbo.v" for another object.
    ASSERT_EQ(Rig.Alerts.Count(), 3);
    EXPECT_EQ(Rig.Alerts.AlertItem(1)->Header, "Table item not scripted");
    EXPECT_EQ(Rig.Alerts.AlertItem(2)->Header, "Object item not scripted");
    EXPECT_EQ(Rig.Alerts.AlertItem(2)->Msg,
              OnView.DisplayName() + " of class TConstraintCol on dbo.v could not be scripted.");
    EXPECT_EQ(Rig.Alerts.AlertItem(2)->AlertType, esBad);
}

TEST_F(SqlTableItemScripts, ColumnBindingsOfTheManagerAddTheSqlServerBits) {
    TSQLTable* S = AddTable(*Rig.Source, "dbo", "t");
    TSQLTable* T = AddTable(*Rig.Target, "dbo", "t");
    auto* SC = NewItem<TSQL2008Column>(S->Columns());
    auto* TC = NewItem<TSQL2008Column>(T->Columns());
    ASSERT_TRUE(SC && TC);
    SC->ColName = TC->ColName = "c";
    TC->NotForReplication = true;
    // NotForReplication is the one property that differs, so the result is its single bit, 4096,
    // with no other bit set.
    EXPECT_EQ(Rig.Manager->TestColumnBindings(SC, TC), 4096u);
    SC->Nullable = true;
    EXPECT_TRUE(Rig.Manager->TestColumnType(SC, TC));
}

TEST_F(SqlTableItemScripts, ChangedColumnQueuesItsBindingSteps) {
    TSQLTable* S = AddTable(*Rig.Source, "dbo", "t");
    TSQLTable* T = AddTable(*Rig.Target, "dbo", "t");
    auto* SC = NewItem<TSQL2008Column>(S->Columns());
    auto* TC = NewItem<TSQL2008Column>(T->Columns());
    ASSERT_TRUE(SC && TC);
    SC->ColName = TC->ColName = "c";
    SC->InTable = S;
    TC->InTable = T;
    // The default goes from (0) to (1), and the rule exists in the source only. Two bindings
    // differ, but just the default's drop and bind are queued, with no step for the rule.
    SC->DefaultValue = "(1)";
    TC->DefaultValue = "(0)";
    SC->RuleName = "r";
    Rig.Manager->DescribeTableColumnAlter(SC, TC, S, T);
    EXPECT_EQ(Rig.Steps(), (QStringList{"drop:tdDropDefault c", "create:tdBindDefault c"}))
        << "a changed default wins over the rule binding";
    EXPECT_EQ(Rig.Alerts.Count(), 0) << "no type change: no full alter";
}

} // namespace
