/*
 * Drives the SQL Server script engine from a list of compare results to queued steps, alerts and
 * script text. Most tests use a fixture whose manager writes short markers in place of SQL, so
 * that the order of sections and the placing of transaction lines can be read directly. They add
 * start records, call Prepare() and then generate either a sectioned or a single script. Two
 * further fixtures use real SQL text: one starts from an empty list, the other from an actual
 * comparison of two models.
 */
#include "sqlserver/sync/sync_engine.h"

#include "compare/compare_engine.h"
#include "tests/support/sqlserver_model_builder.h"

#include "compare/script_environment.h"
#include "core/model/alert_list.h"
#include "core/model/general_definition.h"
#include "core/options/options.h"
#include "core/options/script_options.h"
#include "core/project/base_project.h"
#include "schema/sqlserver/sqlserver_code.h"
#include "schema/sqlserver/sqlserver_column.h"
#include "schema/sqlserver/sqlserver_objects.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "schema/sqlserver/sqlserver_security.h"
#include "schema/sqlserver/sqlserver_table.h"
#include "startup/startup.h"
#include "tests/compare/script_fixture.h"
#include "tests/sqlserver/sync/compared_script.h"
#include "tests/sqlserver/sync/sync_script_support.h"
#include "tests/support/golden.h"

#include <QMetaEnum>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <stdexcept>
#include <vector>

namespace {

// Expected steps in the tests are the enumerator names themselves, so renaming a TDescription
// value changes what these tests must expect.
QString ActionName(TDescription D) {
    return QString::fromLatin1(QMetaEnum::fromType<TDescription>().valueToKey(D));
}

// Markers for the framing texts, so the engine's assembly reads straight off its sections.
class TFrameManager : public TFakeManager {
public:
    using TFakeManager::TFakeManager;
    // Makes the next Describe() call fail, to show what the engine restores when a writer throws.
    bool ThrowOnDescribe = false;
    // The script option as the writers saw it.
    bool SawNotExistCheck = false;
    // Display name, owner included, of the one object that writes to three sections, for example
    // "dbo.p1".
    QString Split;

    // Writes a marker for the special cases and leaves the rest, drops included, to the base
    // class. The option is recorded before the throw, so a failing run still reveals which value
    // was in force.
    void Describe(TDependItem* D, bool IsDrop) override {
        SawNotExistCheck = Options()->ReadScriptOptions()->AddNotExistCheck();
        if (ThrowOnDescribe) throw std::runtime_error("writer failure");
        if (!IsDrop && D->CreateAction == tdCreateSpecialSchema) {
            // The step's source is the object that needs the schema, not a schema object, so the
            // name is taken from its owner: object sales.a gives "SCHEMA sales".
            Script() << QStringLiteral("SCHEMA ") + static_cast<TBaseObject*>(D->SrcDepend)->ReadOwner();
            return;
        }
        // An entry with text on both sides of the transaction, and a binding after its create.
        if (!IsDrop && D->CreateAction == tdCreateObject && D->SrcDepend && D->SrcDepend->DisplayName() == Split) {
            // One entry fills three sections here, which lets a test check that the engine keeps
            // them together when it merges entries into a single script.
            PreTransScript() << QStringLiteral("OUTSIDE ") + Split;
            Script() << QStringLiteral("CREATE ") + Split;
            PostScript() << QStringLiteral("BIND ") + Split;
            return;
        }
        // Users go outside the transaction, as the principal writers put them.
        if (!IsDrop && D->CreateAction == tdCreateObject && dynamic_cast<TBaseUser*>(D->SrcDepend)) {
            PreTransScript() << QStringLiteral("USER ") + D->SrcDepend->DisplayName();
            return;
        }
        TFakeManager::Describe(D, IsDrop);
    }
    // The steps as "drop:kind" and "create:kind", taken before each assembly.
    QStringList Queued;
    void GoMakeScripts() override {
        // Steps are appended and not reset, so they add up over several assemblies within one run.
        // Rerun() empties the list between runs.
        for (TPersistent* P : *DependentList()) {
            const auto* D = static_cast<const TDependItem*>(P);
            if (D->DropAction != tdNone) Queued << u"drop:"_qs + ActionName(D->DropAction);
            if (D->CreateAction != tdNone) Queued << u"create:"_qs + ActionName(D->CreateAction);
        }
        TFakeManager::GoMakeScripts();
    }
    // The framing texts ignore their arguments and return fixed words, so an expected script is a
    // plain list of markers. The three below return nothing and so add no marker of their own.
    QString Describe_Start() override { return QStringLiteral("START"); }
    QString Describe_End() override { return QStringLiteral("END"); }
    QString Describe_Start_Trans(bool) override { return QStringLiteral("BEGIN TRAN"); }
    QString Describe_End_Trans(bool, bool) override { return QStringLiteral("COMMIT"); }
    QString Describe_Top_Running_Trans(bool) override { return QString(); }
    QString Describe_Bot_Running_Trans(bool) override { return QString(); }
    QString Describe_Pause_Running_Trans(bool) override { return QString(); }
};

// Creates exactly a T, whatever the list normally holds. Tests use this to put a plain
// TSQLDefinition in the procedure list and let it stand for many kinds of object.
template <class T> T* AddObject(TBaseList* List, const QString& Name, const QString& Owner) {
    auto* O = new T;
    O->WriteName(Name);
    O->WriteOwner(Owner);
    List->Add(O);
    return O;
}

class SqlSyncEngine : public ::testing::Test {
protected:
    // Google Test runs this once for each suite, and the parameterised suites inherit it, so the
    // registration has to tolerate being repeated in one process.
    static void SetUpTestSuite() { RegisterAllLibraries(); }

    void SetUp() override { MakeProject(new TSQL2008Schema, new TSQL2008Schema); }

    // Builds project, engine and manager as one set. SetUp() calls it with two 2008 schemas, and a
    // test that needs other levels calls it again, which discards the earlier set along with any
    // options already changed.
    void MakeProject(TSQLSvrBaseSchema* S, TSQLSvrBaseSchema* T) {
        // The old engine goes first because it was given a pointer to the project that is replaced
        // on the next line.
        Engine.reset();
        Project = std::make_unique<TSchemaCompareProject>();
        // SqlScriptOptions() relies on this choice: its cast has to find the SQL Server kind of
        // script options, or it returns null.
        Project->ReadOptions()->WriteOptionsType(otSSComp);
        Source = S;
        Target = T;
        Project->SetSourceSchema(Source);
        Project->SetTargetSchema(Target);
        Engine = std::make_unique<TSQLSvr_MakeScriptEngine>();
        auto M = std::make_unique<TFrameManager>(Source, Target);
        // The raw pointer is taken before ownership moves to the engine, since M is empty
        // afterwards. Manager is therefore valid only as long as this engine is.
        Manager = M.get();
        Engine->WriteScripter(std::move(M));
        Engine->SetProject(Project.get(), false);
    }

    // The status is seen from the source. osDeleted means the object exists only there and must be
    // created in the target, so T is null; osAdded means it exists only in the target and must be
    // dropped, so S is null.
    TCompareResult* Add(TObjectType Kind, TObjectStatus Status, TBasicObject* S, TBasicObject* T) {
        // Results are held through unique_ptr so that the pointer stored in the record stays valid
        // when the vector grows.
        Results.push_back(std::make_unique<TCompareResult>());
        TCompareResult* R = Results.back().get();
        R->Status = Status;
        R->Source = S;
        R->Target = T;
        TResult Rec;
        Rec.TypeImgID = Kind;
        Rec.Status = Status;
        Rec.Selected = true;
        Rec.CResult = R;
        // The list keeps a copy of the record, so later changes go through Starts.back(), while
        // the returned compare result is shared and can be changed directly.
        Starts.push_back(Rec);
        return R;
    }
    void Prepare() {
        // The engine gets a pointer to the list, not a copy, so the records have to be added
        // before this call and must outlive the run.
        Engine->StartResultList = &Starts;
        Engine->PreparePrimary();
    }
    QStringList Queue() const { return Manager->Queued; }
    // Clears the start records, the engine's work items, the manager's queue and the recorded
    // steps, so that a second run does not mix with the first. Project, engine and options stay as
    // they are, and so do earlier compare results.
    void Rerun() {
        Starts.clear();
        Engine->FreeWorkItems();
        Manager->DependentList()->Clear();
        Manager->Queued.clear();
    }
    // The single script of the prepared start list, without its empty lines.
    QStringList SingleScriptLines() {
        // Runs the preparation itself, so a test adds its records and then calls this without
        // calling Prepare().
        Prepare();
        Engine->GenerateSingleScript();
        QStringList Lines;
        for (const QString& L : Engine->Script())
            if (!L.isEmpty()) Lines << L;
        return Lines;
    }
    QStringList AlertHeaders() const {
        QStringList H;
        const TAlertList* A = Engine->Alerts();
        // The loop condition covers an engine without an alert list, which gives an empty result.
        for (int I = 0; A && I < A->Count(); ++I)
            H << A->AlertItem(I)->Header;
        return H;
    }
    TScriptOptions* ScriptOptions() const { return Project->ReadOptions()->ReadScriptOptions(); }
    // Gives null when the project's script options are not of the SQL Server kind.
    TSQLSvrScriptOptions* SqlScriptOptions() const { return dynamic_cast<TSQLSvrScriptOptions*>(ScriptOptions()); }

    // The engine is declared after the project, the results and the start list, so it is destroyed
    // before the data it points to.
    std::unique_ptr<TSchemaCompareProject> Project;
    TSQLSvrBaseSchema* Source = nullptr;
    TSQLSvrBaseSchema* Target = nullptr;
    std::vector<std::unique_ptr<TCompareResult>> Results;
    std::vector<TResult> Starts;
    std::unique_ptr<TSQLSvr_MakeScriptEngine> Engine;
    TFrameManager* Manager = nullptr;
};

TEST_F(SqlSyncEngine, EmptyMakeListGivesTheFrameAndTheOptionScripts) {
    ScriptOptions()->SetPreScript("-- before");
    // Two spaces count as blank, so no line for the post-script appears between the frame texts.
    ScriptOptions()->SetPostScript("  ");
    Prepare();
    Engine->GenerateScript();
    EXPECT_EQ(Engine->PreTransScript(), (QStringList{"START", "-- before"}));
    EXPECT_TRUE(Engine->Script().isEmpty());
    EXPECT_EQ(Engine->PostTransScript(), QStringList{"END"}) << "a blank post-script is left out";
    // The joined text ends each line with \r\n, the last one included.
    EXPECT_EQ(Engine->ScriptText(), u"START\r\n-- before\r\nEND\r\n"_qs);

    // The same preparation is used a second time. In single form the closing text moves to the
    // main section and no longer stands in the post-transaction one.
    Engine->GenerateSingleScript();
    EXPECT_EQ(Engine->Script(), QStringList{"END"});
}

TEST_F(SqlSyncEngine, UnchangedAndColumnOrderEntriesQueueNothing) {
    auto* T = AddObject<TSQL2008Table>(Source->Tables(), "t", "dbo");
    Add(otTable, osSame, T, T);
    Add(otTable, osColOrderDiffers, T, T);
    Prepare();
    // Both entries must reach the make list, otherwise the empty queue below could simply mean
    // that the preparation had dropped them.
    ASSERT_EQ(Engine->MakeList().size(), 2u);
    Engine->GenerateScript();
    EXPECT_TRUE(Queue().isEmpty());
}

TEST_F(SqlSyncEngine, HistoryTableIsNotCreatedAlone) {
    auto* History = AddObject<TSQL2008Table>(Source->Tables(), "t_history", "dbo");
    History->TemporalType = 1;
    auto* Plain = AddObject<TSQL2008Table>(Source->Tables(), "t", "dbo");
    Add(otTable, osDeleted, History, nullptr);
    Prepare();
    Engine->GenerateScript();
    EXPECT_TRUE(Queue().isEmpty());
    // The second half is the control: a table with the same kind and status but no TemporalType
    // does queue a create, so the empty queue above is due to that field.
    Rerun();
    Add(otTable, osDeleted, Plain, nullptr);
    Prepare();
    Engine->GenerateScript();
    EXPECT_EQ(Queue(), QStringList{"create:tdCreateObject"});
}

struct TAuthRow {
    const char* Name;
    TObjectType Kind;
    bool Expected;
};
// Google Test prints this name in its messages; without it a parameter would appear as raw bytes.
void PrintTo(const TAuthRow& R, std::ostream* Os) {
    *Os << R.Name;
}

class SqlSyncEngineAuth : public SqlSyncEngine, public ::testing::WithParamInterface<TAuthRow> {};

TEST_P(SqlSyncEngineAuth, OwnedObjectsGetAlterAuthorization) {
    // Every row uses the same class of object with a principal set, and only the kind in the
    // record differs. The outcome therefore depends on that kind and not on the object's class.
    auto* Obj = AddObject<TSQLDefinition>(Source->Procedures(), "obj", "dbo");
    Obj->Principal = "someone";
    Add(GetParam().Kind, osDeleted, Obj, nullptr);
    Prepare();
    Engine->GenerateScript();
    EXPECT_EQ(Queue().contains("create:tdCreateAuth"), GetParam().Expected) << Queue().join(',').toStdString();
}

const TAuthRow AuthRows[] = {
    {"Procedure", otSP, true},
    {"View", otView, true},
    {"User", otUser, false},
    {"Role", otRole, false},
    {"Schema", otSchema, false},
    {"Assembly", otAssembly, false},
    {"SecurityPolicy", otSecurityPolicy, false},
};
// The row name becomes part of the test name, so it has to be unique in the table and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Kinds, SqlSyncEngineAuth, ::testing::ValuesIn(AuthRows),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// One make entry per row: the steps it queues.
struct TDispatchRow {
    const char* Name;
    TObjectType Kind;
    TObjectStatus Status;
    // The queued steps joined by commas, where order counts.
    const char* Steps;
};
void PrintTo(const TDispatchRow& R, std::ostream* Os) {
    *Os << R.Name;
}

class SqlSyncEngineDispatch : public SqlSyncEngine, public ::testing::WithParamInterface<TDispatchRow> {};

TEST_P(SqlSyncEngineDispatch, QueuesTheStepsOfTheKind) {
    const TDispatchRow& Row = GetParam();
    auto* S = AddObject<TSQLDefinition>(Source->Procedures(), "s", "dbo");
    auto* T = AddObject<TSQLDefinition>(Target->Procedures(), "s", "dbo");
    // A side that does not exist for the status is passed as null: osAdded leaves out the source,
    // osDeleted leaves out the target, and osModified passes both.
    TCompareResult* R =
        Add(Row.Kind, Row.Status, Row.Status == osAdded ? nullptr : S, Row.Status == osDeleted ? nullptr : T);
    R->DefinitionModified = true;
    Prepare();
    Engine->GenerateScript();
    // The whole queue is compared as one string, so an extra step fails the row just as a missing
    // one does.
    EXPECT_EQ(Queue().join(','), QString::fromLatin1(Row.Steps));
}

// The prefix names the field of the queue item that holds the action, not its effect. Dropping a
// user sits in the create field as "create:tdDropUser", and creating a role sits in the drop field
// as "drop:tdCreateRole". Keep these apparent mismatches when editing rows, since they are the
// expected behaviour.
const TDispatchRow DispatchRows[] = {
    {"DropProcedure", otSP, osAdded, "drop:tdDropObject"},
    {"DropUser", otUser, osAdded, "create:tdDropUser"},
    {"DropRole", otRole, osAdded, "create:tdDropRole"},
    {"DropSchema", otSchema, osAdded, "create:tdDropSchema"},
    {"DropSequence", otSequence, osAdded, "drop:tdDropSequence"},
    {"DropPartitionFunction", otPartitionFunction, osAdded, "create:tdDropPartitionFLater"},
    {"DropQueue", otQueue, osAdded, "drop:tdDropQueue"},
    {"DropAssembly", otAssembly, osAdded, "drop:tdDropAssembly"},
    {"DropDDLTrigger", otDDLTrigger, osAdded, "drop:tdDropDDLTrigger"},
    {"CreateProcedure", otSP, osDeleted, "create:tdCreateObject"},
    {"CreateRole", otRole, osDeleted, "drop:tdCreateRole"},
    {"CreateRule", otRule, osDeleted, "create:tdCreateRule"},
    {"CreatePartitionScheme", otPartitionScheme, osDeleted, "create:tdCreatePartition"},
    {"CreateMasterKey", otMasterKey, osDeleted, "create:tdCreateCMK"},
    {"AlterProcedure", otSP, osModified, "create:tdAlterDefObject"},
    {"AlterQueue", otQueue, osModified, "drop:tdDropQueue,create:tdCreateQueue"},
    {"AlterPartitionFunction", otPartitionFunction, osModified, "drop:tdDropPartitionLater,create:tdCreatePartition"},
    {"AlterSearchPropertyList", otSearchPropertyList, osModified, "drop:tdDropSPLItem,create:tdCreateSPLItem"},
};
INSTANTIATE_TEST_SUITE_P(Kinds, SqlSyncEngineDispatch, ::testing::ValuesIn(DispatchRows),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(SqlSyncEngine, DroppedTableUnbindsItsColumnsAndDropsTriggersKeysAndTable) {
    auto* T = AddObject<TSQL2008Table>(Target->Tables(), "t", "dbo");
    auto* Ruled = new TSQLColumn;
    Ruled->ColName = "a";
    // A rule name alone is enough to make the engine queue an unbinding step for the column.
    Ruled->RuleName = "r";
    T->Columns()->Add(Ruled);
    auto* Bound = new TSQLColumn;
    Bound->ColName = "b";
    // The default value is the bracketed name of a default object, and this column is the one
    // behind the tdDropDefault step.
    Bound->DefaultValue = "[dbo].[d]";
    T->Columns()->Add(Bound);
    Add(otTable, osAdded, nullptr, T);
    Prepare();
    Engine->GenerateScript();
    // Bindings are released first, then triggers and foreign keys go, and the table is dropped
    // last, when nothing listed before it still hangs on it.
    EXPECT_EQ(Queue(), (QStringList{"drop:tdDropRule", "drop:tdDropDefault", "drop:tdDropAllTriggers",
                                    "drop:tdDropAllFKs", "drop:tdDropTable"}));
}

TEST_F(SqlSyncEngine, SchemaBoundViewDropAndRebuiltViewChange) {
    auto* Bound = AddObject<TSQL2008View>(Target->Views(), "bound", "dbo");
    Bound->SchemaBound = true;
    Add(otView, osAdded, nullptr, Bound);
    auto* SrcView = AddObject<TSQL2008View>(Source->Views(), "v", "dbo");
    // Only the source view is schema bound here. The change is queued as a drop and a create
    // instead of an alter step.
    SrcView->SchemaBound = true;
    auto* TgtView = AddObject<TSQL2008View>(Target->Views(), "v", "dbo");
    Add(otView, osModified, SrcView, TgtView)->DefinitionModified = true;
    Prepare();
    Engine->GenerateScript();
    // The first three steps belong to the dropped view "bound" and the last two to the changed
    // view "v".
    EXPECT_EQ(Queue(), (QStringList{"drop:tdDropSchemaBoundView", "drop:tdDropAllTriggers", "drop:tdDropView",
                                    "drop:tdDropView", "create:tdCreateView"}));
}

TEST_F(SqlSyncEngine, AzureTargetRefusesDiagramsEncryptedViewsAndClrTypes) {
    MakeProject(new TSQL2008Schema, new TSQLAzureSchema);
    auto* Diagram = AddObject<TSQLDefinition>(Source->Procedures(), "d", "dbo");
    auto* Clr = AddObject<TSQL2008UDT>(Source->UDTs(), "clr", "dbo");
    Clr->UDTType = utCLRType;
    auto* View = AddObject<TSQL2008View>(Source->Views(), "v", "dbo");
    View->Encrypted = true;
    Add(otDiagram, osDeleted, Diagram, nullptr);
    Add(otUDT, osDeleted, Clr, nullptr);
    Add(otView, osDeleted, View, nullptr);
    Prepare();
    Engine->GenerateScript();
    // Three entries lead to one step: the diagram and the CLR type are refused and leave only an
    // alert, while the encrypted view gets an alert and is created all the same.
    EXPECT_EQ(Queue(), QStringList{"create:tdCreateView"}) << "the view is still created";
    const TAlertList* A = Engine->Alerts();
    // A mismatch stops the test here, because the lines below index into the alert list.
    ASSERT_EQ(AlertHeaders(), (QStringList{"No SysDiagrams", "CLR Type Object", "Encrypted Object"}));
    EXPECT_EQ(A->AlertItem(0)->AlertType, esBad);
    EXPECT_EQ(A->AlertItem(1)->AlertType, esWarning);
    EXPECT_EQ(A->AlertItem(2)->AlertType, esWarning);
}

TEST_F(SqlSyncEngine, AlertsOfThePreparationReachTheScriptRun) {
    MakeProject(new TSQL2008Schema, new TSQLAzureSchema);
    // The table has no index, which an Azure target answers with an alert. It has to survive from
    // the preparation into the generated result.
    auto* Bare = AddObject<TSQL2008Table>(Source->Tables(), "bare", "dbo");
    Add(otTable, osDeleted, Bare, nullptr);
    Prepare();
    Engine->GenerateScript();
    EXPECT_EQ(AlertHeaders(), QStringList{"No Clustered index (Primary Key) on table"});

    Rerun();
    // The list pointer is cleared by hand and PreparePrimary() is called directly, because
    // Prepare() would point the engine at Starts again.
    Engine->StartResultList = nullptr;
    Engine->PreparePrimary();
    Engine->GenerateSingleScript();
    ASSERT_EQ(AlertHeaders(), QStringList{"No script data defined"}) << "the earlier preparation's alert is gone";
    EXPECT_EQ(Engine->Alerts()->AlertItem(0)->AlertType, esFatal);
}

TEST_F(SqlSyncEngine, DiagramWithoutSupportObjectsWarnsAndCreates) {
    auto* Diagram = AddObject<TSQLDefinition>(Source->Procedures(), "d", "dbo");
    Add(otDiagram, osDeleted, Diagram, nullptr);
    Prepare();
    Engine->GenerateScript();
    EXPECT_EQ(Queue(), QStringList{"create:tdCreateObject"});
    EXPECT_EQ(AlertHeaders(), QStringList{"No SysDiagrams"});
    // The alert has the same header as for an Azure target, but there it is esBad and queues
    // nothing, whereas here it is a warning and the create stays queued.
    EXPECT_EQ(Engine->Alerts()->AlertItem(0)->AlertType, esWarning);
}

TEST_F(SqlSyncEngine, SingleTransactionWarnsFirstAndClosesOnlyAroundTransactionalLines) {
    SqlScriptOptions()->SetSingleTransaction(true);
    auto* Proc = AddObject<TSQLDefinition>(Source->Procedures(), "p", "dbo");
    Add(otSP, osDeleted, Proc, nullptr);
    // Set on the stored record, since Add() has already copied it into the list. It marks the
    // procedure as pulled in by a dependency, which causes the second alert.
    Starts.back().FromDepend = true;
    Prepare();
    Engine->GenerateScript();
    EXPECT_EQ(AlertHeaders(), (QStringList{"Single Transaction Active", "Dependent Object"}));
    EXPECT_EQ(Engine->Alerts()->AlertItem(1)->Msg, "Dependent dbo.p was automatically added");
    EXPECT_EQ(Engine->Alerts()->AlertItem(1)->AlertType, esSuggestion);
    EXPECT_EQ(Engine->PostScript().last(), "COMMIT");

    // With the start list now empty, nothing is written inside the transaction, so the closing
    // line must be absent even though the option is still on.
    Rerun();
    Prepare();
    Engine->GenerateScript();
    EXPECT_FALSE(Engine->PostScript().contains("COMMIT")) << "nothing inside the transaction";
}

TEST_F(SqlSyncEngine, SingleScriptForcesNotExistCheckAndRestoresItAfterAFailure) {
    // Starting from false makes the two effects distinguishable: true seen by the writer means the
    // engine forced it, and false afterwards means it was put back.
    ScriptOptions()->SetAddNotExistCheck(false);
    auto* Proc = AddObject<TSQLDefinition>(Source->Procedures(), "p", "dbo");
    Add(otSP, osDeleted, Proc, nullptr);
    Prepare();
    Manager->ThrowOnDescribe = true;
    // The exception has to pass through to the caller; the engine may restore the option but must
    // not swallow the failure.
    EXPECT_ANY_THROW(Engine->GenerateSingleScript());
    EXPECT_TRUE(Manager->SawNotExistCheck);
    EXPECT_FALSE(ScriptOptions()->AddNotExistCheck());

    // The same check with true as the starting value, which shows that the earlier value is
    // restored and the option is not simply switched off.
    ScriptOptions()->SetAddNotExistCheck(true);
    Manager->ThrowOnDescribe = false;
    Rerun();
    Add(otSP, osDeleted, Proc, nullptr);
    Prepare();
    Engine->GenerateSingleScript();
    EXPECT_TRUE(ScriptOptions()->AddNotExistCheck());
}

TEST_F(SqlSyncEngine, SingleScriptStartsTheTransactionOnceBeforeTheFirstTransactionalEntry) {
    SqlScriptOptions()->SetUseTransactions(true);
    // Without an owner the display name is just "u", which is why the expected marker has no dot.
    auto* User = AddObject<TSQL2005User>(Source->Users(), "u", "");
    auto* P1 = AddObject<TSQLStoredProcedure>(Source->Procedures(), "p1", "dbo");
    auto* P2 = AddObject<TSQLStoredProcedure>(Source->Procedures(), "p2", "dbo");
    Add(otUser, osDeleted, User, nullptr);
    Add(otSP, osDeleted, P1, nullptr);
    Add(otSP, osDeleted, P2, nullptr);
    EXPECT_EQ(SingleScriptLines(),
              (QStringList{"START", "USER u", "BEGIN TRAN", "CREATE dbo.p1", "CREATE dbo.p2", "END"}));
}

TEST_F(SqlSyncEngine, SingleScriptKeepsThePostTextOfAnEntryThatAlsoWritesOutsideTheTransaction) {
    SqlScriptOptions()->SetUseTransactions(true);
    Manager->Split = "dbo.p1";
    auto* P1 = AddObject<TSQLStoredProcedure>(Source->Procedures(), "p1", "dbo");
    auto* P2 = AddObject<TSQLStoredProcedure>(Source->Procedures(), "p2", "dbo");
    Add(otSP, osDeleted, P1, nullptr);
    Add(otSP, osDeleted, P2, nullptr);
    // An entry with text on both sides opens the transaction before its outside text. Its binding
    // follows its own create directly and is not held back until after dbo.p2.
    EXPECT_EQ(SingleScriptLines(), (QStringList{"START", "BEGIN TRAN", "OUTSIDE dbo.p1", "CREATE dbo.p1", "BIND dbo.p1",
                                                "CREATE dbo.p2", "END"}));
}

struct TSchemaRow {
    const char* Name;
    bool IgnoreCase;
    // Number of schema-creating steps expected for two owners that differ only in case.
    int Schemas;
};
void PrintTo(const TSchemaRow& R, std::ostream* Os) {
    *Os << R.Name;
}

class SqlSyncEngineSpecialSchema : public SqlSyncEngine, public ::testing::WithParamInterface<TSchemaRow> {};

TEST_P(SqlSyncEngineSpecialSchema, OwnersOfA2000SourceGetTheirSchemas) {
    MakeProject(new TSQL2000Schema, new TSQL2008Schema);
    // Comes after MakeProject(), which replaces the project and would lose an option set earlier.
    Project->ReadOptions()->ReadCompareOptions()->SetIgnoreObjectNameCase(GetParam().IgnoreCase);
    // The owners Sales and SALES count as one schema when case is ignored and as two when it is
    // not, giving one or two steps.
    auto* A = AddObject<TSQLDefinition>(Source->Procedures(), "a", "Sales");
    auto* B = AddObject<TSQLDefinition>(Source->Procedures(), "b", "SALES");
    Add(otSP, osDeleted, A, nullptr);
    Add(otSP, osDeleted, B, nullptr);
    Prepare();
    Engine->GenerateScript();
    EXPECT_EQ(Queue().count("create:tdCreateSpecialSchema"), GetParam().Schemas);
}

const TSchemaRow SchemaRows[] = {{"IgnoringCase", true, 1}, {"CaseSensitive", false, 2}};
INSTANTIATE_TEST_SUITE_P(Case, SqlSyncEngineSpecialSchema, ::testing::ValuesIn(SchemaRows),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(SqlSyncEngine, SingleScriptWritesANewSchemaBeforeTheObjectsInIt) {
    MakeProject(new TSQL2000Schema, new TSQL2008Schema);
    auto* A = AddObject<TSQLDefinition>(Source->Procedures(), "a", "sales");
    Add(otSP, osDeleted, A, nullptr);
    Prepare();
    Engine->GenerateSingleScript();
    const QStringList& S = Engine->Script();
    const auto Schema = S.indexOf("SCHEMA sales");
    // A missing line gives index -1, which would count as smaller than the index of the create and
    // let the next check pass, so presence is asserted first.
    ASSERT_GE(Schema, 0) << S.join('|').toStdString();
    EXPECT_LT(Schema, S.indexOf("CREATE sales.a"));
}

// The engine over the SQL Server manager it makes itself.
class SqlSyncEngineScripts : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterAllLibraries(); }
    void SetUp() override {
        // No manager is handed to the engine in this fixture, so the golden files hold real SQL
        // Server text and not markers.
        Project = std::make_unique<TSchemaCompareProject>();
        Project->ReadOptions()->WriteOptionsType(otSSComp);
        Source = new TSQL2008Schema;
        Target = new TSQL2008Schema;
        // Server and database are named explicitly so that the target has a fixed identity for the
        // golden texts.
        Target->ServerName = "PROD1";
        Target->DatabaseName = "Sales";
        Project->SetSourceSchema(Source);
        Project->SetTargetSchema(Target);
    }
    QString Run(bool Single) {
        // The pinned environment has to cover both preparation and generation. It is declared
        // before the engine and so also outlasts it.
        TScriptEnvironmentScope Env(PinnedScriptEnvironment());
        // Each run gets a fresh engine on the same project, so a difference between two runs could
        // come only from state left outside the engine.
        TSQLSvr_MakeScriptEngine Engine;
        Engine.SetProject(Project.get(), false);
        Engine.StartResultList = &Starts;
        Engine.PreparePrimary();
        if (Single)
            Engine.GenerateSingleScript();
        else
            Engine.GenerateScript();
        return Engine.ScriptText();
    }

    std::unique_ptr<TSchemaCompareProject> Project;
    TSQL2008Schema* Source = nullptr;
    TSQL2008Schema* Target = nullptr;
    std::vector<TResult> Starts;
};

TEST_F(SqlSyncEngineScripts, EmptyScriptIsTheFrameAndTheSameOnASecondRun) {
    Project->ReadOptions()->ReadScriptOptions()->SetPostScript("PRINT 'after'");
    const QString Text = Run(false);
    EXPECT_GOLDEN("sqlserver", "sync_empty.sql", Text);
    // The list of start records stays empty, and a repeated run must give identical text, which
    // shows that generating does not alter the project's options or schemas in a visible way.
    EXPECT_EQ(Run(false), Text);
    EXPECT_GOLDEN("sqlserver", "sync_empty_single.sql", Run(true));
}

// The real pipeline: compare two in-code models, start from every difference, and script it.
class SqlSyncEngineCompared : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterAllLibraries(); }
    void SetUp() override {
        Project = std::make_unique<TSchemaCompareProject>();
        Project->WriteSourceType("TSQLConnection");
        Project->WriteTargetType("TSQLConnection");
        Project->ReadOptions()->WriteOptionsType(otSSComp);
        // release() gives up the unique_ptr's ownership, and the plain pointer is then handed to
        // the project. The fixture keeps it only to fill the model.
        Source = SqlModel::NewSchema(sv10, "SRC", "Dev").release();
        Target = SqlModel::NewSchema(sv10, "PROD1", "Sales").release();
        Project->SetSourceSchema(Source);
        Project->SetTargetSchema(Target);
    }
    // Compares and scripts the models as they stand at the moment of the call, so objects have to
    // be added first. The alerts of the run are left in Alerts.
    QString Script(bool Single = false) { return CompareAndScript(*Project, Single, Alerts); }

    std::unique_ptr<TSchemaCompareProject> Project;
    TSQLSvrBaseSchema* Source = nullptr;
    TSQLSvrBaseSchema* Target = nullptr;
    QStringList Alerts;
};

TEST_F(SqlSyncEngineCompared, AgainstAnEmptySourceEveryObjectIsDropped) {
    // The source stays empty, so everything added to the target is a difference that can be
    // resolved only by dropping it.
    SqlModel::AddTable(*Target, "dbo", "Orders");
    SqlModel::AddTable(*Target, "sales", "Lines");
    auto* P = SqlModel::NewItem<TSQLStoredProcedure>(Target->Procedures());
    ASSERT_NE(P, nullptr);
    P->WriteOwner("dbo");
    P->WriteName("GetOrders");
    const QString Text = Script();
    EXPECT_GOLDEN("sqlserver", "sync_drop_all.sql", Text);
    EXPECT_EQ(Script(), Text) << "a second run gives the same text";
    EXPECT_GOLDEN("sqlserver", "sync_drop_all_single.sql", Script(true));
    // Three runs have taken place by now, yet just two alerts are expected, so each run has to
    // replace the list and not extend it. Both tables warn about data loss, while the procedure
    // gives no alert.
    EXPECT_EQ(Alerts, (QStringList{"DROP Table dbo.Orders may cause loss of data",
                                   "DROP Table sales.Lines may cause loss of data"}));
}

} // namespace
