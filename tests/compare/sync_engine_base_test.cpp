/*
 * Checks what the base script engine makes of a compare result: which objects it lists for
 * scripting and in what order, which alerts it raises, and how it finds an object's counterpart in
 * the other schema. A test adds objects to the source and target schemas, describes their
 * differences with Start and calls Prepare, which hands the start records to the engine and has it
 * build its make list. The engine is then asked about single objects and answers from that list,
 * the schemas, the scripter's queue and the project's options. Options switched after Prepare
 * still count, and several tests flip one between two calls.
 */
#include "compare/script_manager.h"
#include "compare/sync_engine_base.h"
#include "core/model/alert_list.h"
#include "core/model/base_schema.h"
#include "core/model/base_table.h"
#include "core/model/column.h"
#include "core/model/constraint.h"
#include "core/model/general_definition.h"
#include "core/model/permission.h"
#include "core/options/compare_options.h"
#include "core/options/options.h"
#include "core/project/base_project.h"
#include "core/settings/map_list.h"
#include "startup/startup.h"
#include "tests/support/qstring_printer.h"

#include <gtest/gtest.h>

#include <QSet>
#include <memory>
#include <ostream>
#include <vector>

namespace {

// A schema whose level a test sets.
class TLevelSchema : public TBaseSchema {
public:
    // At level 2006 the engine raises its clustered index alert, so the default of 2008 keeps that
    // alert out of tests about something else.
    int Level = 2008;
    int SchemaLevel() const override { return Level; }
};

// The smallest concrete engine: a plain manager as its scripter, over the engine's queue and alerts.
class TFakeEngine : public TMakeScriptEngine {
public:
    // The base call comes first, as the scripter is built from the SourceSchema and TargetSchema
    // it sets. A null project, or a scripter still in place, ends the work there, so the queue and
    // alerts are not wired up twice.
    void SetProject(TBaseProject* Value, bool Switched) override {
        TMakeScriptEngine::SetProject(Value, Switched);
        if (!Value || Scripter()) return;
        WriteScripter(std::make_unique<TScriptManager>(SourceSchema, TargetSchema));
        // The scripter writes into the engine's own queue, which lets a test queue a step through
        // Scripter() and see the engine react. CreateAlerts has to run before Alerts() is passed
        // on.
        Scripter()->WriteDependentList(FDependentList.get());
        CreateAlerts();
        Scripter()->UseAlertList(Alerts());
    }
};

// The ID comes from the list's length before the object goes in: 1000, 1001 and so on. It is
// unique within one list only; the first table and the first view of a schema both get 1000.
template <class T> T* AddObject(TBaseList* List, const QString& Name, const QString& Owner, TObjectType Kind) {
    auto* O = new T;
    O->WriteName(Name);
    O->WriteOwner(Owner);
    O->ObjectType = Kind;
    O->ID = 1000 + List->Count();
    List->Add(O);
    return O;
}

TIndex* AddIndex(TBaseTable* Table, const QString& Name, TIndexType Type, bool Clustered) {
    auto* I = new TIndex;
    I->WriteIndexName(Name);
    I->IndexType = Type;
    I->IsClustered = Clustered;
    // The link runs both ways: the table lists the index, and the index names its table. AddColumn
    // does the same through InTable.
    I->InTableView = Table;
    Table->Indexes()->Add(I);
    return I;
}

TColumn* AddColumn(TBaseTable* Table, const QString& Name) {
    auto* C = new TColumn;
    C->ColName = Name;
    C->InTable = Table;
    Table->Columns()->Add(C);
    return C;
}

class SyncEngineBase : public ::testing::Test {
protected:
    // Runs once for a test suite, ahead of its first test, and not again for each test.
    static void SetUpTestSuite() { RegisterAllLibraries(); }

    // The engine comes last because SetProject needs the schemas already in the project. Source
    // and Target are plain shortcuts to schemas handed to the project, and the fixture does not
    // delete them itself.
    void SetUp() override {
        Project = std::make_unique<TSchemaCompareProject>();
        Project->ReadOptions()->WriteOptionsType(otSSComp);
        Source = new TLevelSchema;
        Target = new TLevelSchema;
        Project->SetSourceSchema(Source);
        Project->SetTargetSchema(Target);
        Engine = std::make_unique<TFakeEngine>();
        Engine->SetProject(Project.get(), false);
    }

    // Each result is held by its own pointer, so the address stored in a start record stays good
    // while the vector grows.
    TCompareResult* Result(TObjectStatus Status, TBasicObject* S, TBasicObject* T) {
        Results.push_back(std::make_unique<TCompareResult>());
        TCompareResult* R = Results.back().get();
        R->Status = Status;
        R->Source = S;
        R->Target = T;
        R->WriteSelected(true);
        return R;
    }
    // A selected start record over a new result.
    TResult& Start(TObjectType Kind, TObjectStatus Status, TBasicObject* S, TBasicObject* T) {
        // The returned reference points into Starts and may dangle after the next Start, when the
        // vector can move its records. Set the record's fields before that; the CResult pointer
        // may be kept longer.
        TResult Rec;
        Rec.TypeImgID = Kind;
        Rec.Status = Status;
        Rec.Selected = true;
        Rec.CResult = Result(Status, S, T);
        Starts.push_back(Rec);
        return Starts.back();
    }
    // The engine gets the address of Starts, not a copy, so the list must be filled before this
    // call and must stay alive while the engine uses it.
    void Prepare() {
        Engine->StartResultList = &Starts;
        Engine->PreparePrimary();
    }
    QStringList MadeNames() const {
        QStringList Names;
        // A drop has no source object, so its target gives the name; in other cases the source
        // does.
        for (const auto& M : Engine->MakeList()) {
            const TBasicObject* O = M->Result->Source ? M->Result->Source : M->Result->Target;
            Names << O->DisplayName();
        }
        return Names;
    }
    int AlertCount(TErrorState Level, const QString& Header) const {
        int N = 0;
        const TAlertList* A = Engine->Alerts();
        // Each match adds 1, as true converts to 1, and a missing alert list counts as 0.
        for (int I = 0; A && I < A->Count(); ++I)
            N += A->AlertItem(I)->AlertType == Level && A->AlertItem(I)->Header == Header;
        return N;
    }
    TBaseCompareOptions* CompareOptions() const { return Project->ReadOptions()->ReadCompareOptions(); }

    // Destruction runs from the bottom up, so Engine goes first, while the records, results and
    // project it points to still exist.
    std::unique_ptr<TSchemaCompareProject> Project;
    TLevelSchema* Source = nullptr;
    TLevelSchema* Target = nullptr;
    std::vector<std::unique_ptr<TCompareResult>> Results;
    std::vector<TResult> Starts;
    std::unique_ptr<TFakeEngine> Engine;
};

TEST_F(SyncEngineBase, OrdersDropsByDepthThenCreatesThenLatePrincipalDrops) {
    auto* User = AddObject<TBaseUser>(Target->Users(), "olduser", "", otUser);
    auto* Role = AddObject<TRole>(Target->Roles(), "oldrole", "", otRole);
    auto* Type = AddObject<TUDT>(Target->UDTs(), "oldtype", "dbo", otUDT);
    auto* DropA = AddObject<TBaseTable>(Target->Tables(), "dropA", "dbo", otTable);
    auto* DropView = AddObject<TBaseView>(Target->Views(), "dropView", "dbo", otView);
    auto* DropB = AddObject<TBaseTable>(Target->Tables(), "dropB", "dbo", otTable);
    auto* NewProc = AddObject<TStoredProcedure>(Source->Procedures(), "newProc", "dbo", otSP);
    auto* NewTable = AddObject<TBaseTable>(Source->Tables(), "newTable", "dbo", otTable);
    auto* Skipped = AddObject<TBaseTable>(Source->Tables(), "skipped", "dbo", otTable);
    auto* Unsupported = AddObject<TBaseTable>(Source->Tables(), "unsupported", "dbo", otTable);

    // The statuses are seen from the target: osAdded marks an object that only the target has and
    // that gets dropped, osDeleted one that only the source has and that gets created.
    Start(otUser, osAdded, nullptr, User);
    Start(otRole, osAdded, nullptr, Role);
    Start(otUDT, osAdded, nullptr, Type);
    Start(otTable, osAdded, nullptr, DropA);
    Start(otSP, osDeleted, NewProc, nullptr);
    Start(otView, osAdded, nullptr, DropView);
    Start(otTable, osAdded, nullptr, DropB);
    Start(otTable, osModified, NewTable, NewTable);
    // An unselected record and an unsupported one must leave no make item, so eight of the ten
    // records reach the list.
    Start(otTable, osDeleted, Skipped, nullptr).Selected = false;
    Start(otTable, osDeleted, Unsupported, nullptr).NotSupported = true;
    Prepare();

    // View (30) before the tables (20), the two tables in start order, then creates by position, the user, role
    // and type drops last.
    const QStringList Names = MadeNames();
    // The record of newProc was started before that of newTable, yet the table is made first:
    // creates follow the position of their kind and not the start order.
    EXPECT_EQ(Names.mid(0, 5), (QStringList{"dbo.dropView", "dbo.dropA", "dbo.dropB", "dbo.newTable", "dbo.newProc"}));
    // The last three are compared as a set because the test does not fix their order among
    // themselves.
    EXPECT_EQ(QSet<QString>(Names.begin() + 5, Names.end()), (QSet<QString>{"olduser", "oldrole", "dbo.oldtype"}));
    const TMakeItem& First = *Engine->MakeList().front();
    EXPECT_EQ(First.OrderGroup, 0);
    // The depth is stored negated, so an ascending sort puts the deepest objects first: -30 for
    // the view comes ahead of -20 for the tables.
    EXPECT_EQ(First.OrderPosition, -30);
    for (std::size_t I = 5; I < Engine->MakeList().size(); ++I)
        EXPECT_EQ(Engine->MakeList()[I]->OrderGroup, 2) << Names[I].toStdString();
    EXPECT_FALSE(First.Done);
}

TEST_F(SyncEngineBase, WithoutStartListRaisesOneFatalAlertAndKeepsTheScripts) {
    // PreparePrimary is called directly here, since Prepare would set StartResultList. The texts
    // put in beforehand show that the engine gives up before it clears its scripts.
    Engine->Script() << "kept";
    Engine->PreScript() << "kept";
    Engine->PreparePrimary();
    EXPECT_EQ(Engine->Alerts()->Count(), 1);
    EXPECT_EQ(AlertCount(esFatal, "No script data defined"), 1);
    EXPECT_EQ(Engine->Script(), QStringList{"kept"});
    EXPECT_EQ(Engine->PreScript(), QStringList{"kept"});
    EXPECT_TRUE(Engine->MakeList().empty());
}

TEST_F(SyncEngineBase, AzureTargetWarnsOfCreatedTablesWithoutClusteredKey) {
    Target->Level = 2006;
    auto* Bare = AddObject<TBaseTable>(Source->Tables(), "bare", "dbo", otTable);
    // The index of bare is neither clustered nor primary, so this table gets the alert. A primary
    // key is enough for keyed though it is not clustered, a clustered plain index is enough for
    // clustered, and changed has no index at all but is not being created.
    AddIndex(Bare, "ix", itIndex, false);
    auto* Keyed = AddObject<TBaseTable>(Source->Tables(), "keyed", "dbo", otTable);
    AddIndex(Keyed, "pk", itPrimary, false);
    auto* Clustered = AddObject<TBaseTable>(Source->Tables(), "clustered", "dbo", otTable);
    AddIndex(Clustered, "cx", itIndex, true);
    auto* Changed = AddObject<TBaseTable>(Source->Tables(), "changed", "dbo", otTable);
    Start(otTable, osDeleted, Bare, nullptr);
    Start(otTable, osDeleted, Keyed, nullptr);
    Start(otTable, osDeleted, Clustered, nullptr);
    Start(otTable, osModified, Changed, Changed);
    Prepare();
    ASSERT_EQ(Engine->Alerts()->Count(), 1);
    EXPECT_EQ(AlertCount(esBad, "No Clustered index (Primary Key) on table"), 1);
    EXPECT_TRUE(Engine->Alerts()->AlertItem(0)->Msg.contains("bare"));

    // Any other level: no alert.
    Target->Level = 2008;
    // The second run needs a fresh alert list and an emptied make list, or the alert from the
    // first run would still be counted.
    Engine->CreateAlerts();
    Engine->FreeWorkItems();
    Prepare();
    EXPECT_EQ(Engine->Alerts()->Count(), 0);
}

TEST_F(SyncEngineBase, OwnersMatchAcrossSchemasOnlyWithIgnoreOwners) {
    auto* Src = AddObject<TBaseTable>(Source->Tables(), "orders", "sales", otTable);
    auto* Tgt = AddObject<TBaseTable>(Target->Tables(), "orders", "dbo", otTable);
    Start(otTable, osDeleted, Src, nullptr);
    Prepare();

    // The two tables share a name but not an owner, so by default neither is found from the other,
    // in the make list or in the schemas.
    EXPECT_EQ(Engine->FindMakeItem(Tgt, otTable, false), nullptr);
    EXPECT_FALSE(Engine->ExistsInTarget(Src, otTable, true));
    EXPECT_EQ(Engine->FindSourceObject(Tgt, otTable), nullptr);

    CompareOptions()->SetIgnoreOwners(true);
    // The option is read at the time of the call: the same make list now matches without a second
    // Prepare. The kind still has to agree, so the look-up as a view finds nothing.
    EXPECT_EQ(Engine->FindMakeItem(Tgt, otTable, false), Engine->MakeList().front().get());
    EXPECT_EQ(Engine->FindMakeItem(Tgt, otView, false), nullptr);
    EXPECT_TRUE(Engine->ExistsInTarget(Src, otTable, true));
    EXPECT_EQ(Engine->FindSourceObject(Tgt, otTable), Src);
}

TEST_F(SyncEngineBase, OwnerMapMatchesMappedOwners) {
    // The map pairs source owner sales with target owner dbo. Owners are still compared, so
    // hr.orders finds no make item, which sets a map apart from ignoring owners.
    TMapList* M = Project->ReadMapList();
    M->WriteActive(true);
    TMapItem* Item = M->Add();
    Item->WriteSourceName("sales");
    Item->WriteTargetName("dbo");
    auto* Src = AddObject<TBaseTable>(Source->Tables(), "orders", "sales", otTable);
    auto* Tgt = AddObject<TBaseTable>(Target->Tables(), "orders", "dbo", otTable);
    auto* Other = AddObject<TBaseTable>(Target->Tables(), "orders", "hr", otTable);
    TColumn* SrcCol = AddColumn(Src, "id");
    AddColumn(Tgt, "id");
    Start(otTable, osModified, Src, Tgt);
    Prepare();
    EXPECT_TRUE(Engine->ExistsInTarget(Src, otTable, true));
    EXPECT_EQ(Engine->FindMakeItem(Tgt, otTable, false), Engine->MakeList().front().get());
    EXPECT_EQ(Engine->FindMakeItem(Other, otTable, false), nullptr);
    // The column is reached through its own table: sales.orders maps to dbo.orders, and id is
    // looked up there.
    EXPECT_TRUE(Engine->ExistsInTargetTable(SrcCol, 3));
    EXPECT_EQ(Engine->SourceTableOf(Tgt), Src);
    EXPECT_EQ(Engine->SourceTableOf(Other), Other) << "not dropped, so the target table stands for itself";
}

TEST_F(SyncEngineBase, NotDroppedAndSourceTableOfFollowQueuedDrops) {
    auto* Gone = AddObject<TBaseTable>(Target->Tables(), "gone", "dbo", otTable);
    auto* Kept = AddObject<TBaseTable>(Target->Tables(), "kept", "dbo", otTable);
    auto* Twin = AddObject<TBaseTable>(Source->Tables(), "KEPT", "DBO", otTable);
    Start(otTable, osAdded, nullptr, Gone);
    Prepare();
    CompareOptions()->SetIgnoreObjectNameCase(false);
    EXPECT_FALSE(Engine->NotDroppedInMakeList(Gone, otTable, false));
    // A drop is recognised by object and kind together, so the same table asked for as a view
    // counts as not dropped.
    EXPECT_TRUE(Engine->NotDroppedInMakeList(Gone, otView, false));
    EXPECT_TRUE(Engine->NotDroppedInMakeList(Kept, otTable, false));
    // A table queued for dropping has no source table and gives null, while one merely without a
    // counterpart gives itself. KEPT in DBO becomes the counterpart of dbo.kept once case is
    // ignored.
    EXPECT_EQ(Engine->SourceTableOf(Gone), nullptr);
    EXPECT_EQ(Engine->SourceTableOf(Kept), Kept) << "names differ in case";
    CompareOptions()->SetIgnoreObjectNameCase(true);
    EXPECT_EQ(Engine->SourceTableOf(Kept), Twin);
}

struct TChangeRow {
    const char* Name;
    TObjectType Kind;
    TObjectStatus Status;
    // The four flags go into the result as they stand, so a row can combine them freely, even in
    // ways that only test which flag wins.
    bool SubProperty, Column, Index, Definition;
    bool Expected;
};
void PrintTo(const TChangeRow& R, std::ostream* Os) {
    *Os << R.Name;
}

class SyncEngineBaseChanged : public SyncEngineBase, public ::testing::WithParamInterface<TChangeRow> {};

TEST_P(SyncEngineBaseChanged, AnswersFromTheMakeItem) {
    const TChangeRow& Row = GetParam();
    auto* Obj = AddObject<TBaseTable>(Source->Tables(), "obj", "dbo", otTable);
    // The same object serves as both sides, because the answer depends on the status and flags and
    // not on comparing two tables. The flags are set before Prepare, so the make item starts from
    // a finished result.
    TResult& S = Start(Row.Kind, Row.Status, Obj, Obj);
    S.CResult->SubPropertyModified = Row.SubProperty;
    S.CResult->ColumnModified = Row.Column;
    S.CResult->IndexModified = Row.Index;
    S.CResult->DefinitionModified = Row.Definition;
    Prepare();
    // The object is a table in each row; the kind that counts is the one in the record and in this
    // call.
    EXPECT_EQ(Engine->IsChangedByMakeItem(Obj, Row.Kind, true), Row.Expected);
}

// osSame gives false even with three flags set, and osDeleted gives true with none. For a modified
// table, changed columns, indexes or definition count, but SubPropertyModified alone does not: it
// gives false until the definition flag joins it. A modified view goes by its definition.
const TChangeRow ChangeRows[] = {
    {"SameTable", otTable, osSame, true, false, true, true, false},
    {"CreatedTable", otTable, osDeleted, false, false, false, false, true},
    {"TableColumns", otTable, osModified, true, true, false, false, true},
    {"TableOnlyIndexes", otTable, osModified, true, false, true, false, true},
    {"TableOnlyOtherSubProps", otTable, osModified, true, false, false, false, false},
    {"TableOnlyOtherSubPropsAndDefinition", otTable, osModified, true, false, false, true, true},
    {"ViewDefinitionSame", otView, osModified, false, false, false, false, false},
    {"ViewDefinitionChanged", otView, osModified, false, false, false, true, true},
    {"ViewCreated", otView, osDeleted, false, false, false, false, true},
};
INSTANTIATE_TEST_SUITE_P(Rows, SyncEngineBaseChanged, ::testing::ValuesIn(ChangeRows),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// The index of a table whose make item changed columns: the source and target tests answer oppositely.
struct TSubItemRow {
    const char* Name;
    bool HasGroup;
    bool GroupDiffers;
    bool IndexSame;
    // Adds a drop step for the index on both sides, which outweighs a group that reports no
    // change.
    bool Queued;
    // The answer expected for the source index; the target index must give the opposite.
    bool SourceAnswer;
};
void PrintTo(const TSubItemRow& R, std::ostream* Os) {
    *Os << R.Name;
}

class SyncEngineBaseSubItem : public SyncEngineBase, public ::testing::WithParamInterface<TSubItemRow> {};

TEST_P(SyncEngineBaseSubItem, SourceAndTargetTestsAreComplements) {
    const TSubItemRow& Row = GetParam();
    auto* Src = AddObject<TBaseTable>(Source->Tables(), "t", "dbo", otTable);
    auto* Tgt = AddObject<TBaseTable>(Target->Tables(), "t", "dbo", otTable);
    TIndex* SrcIx = AddIndex(Src, "ix", itIndex, false);
    TIndex* TgtIx = AddIndex(Tgt, "ix", itIndex, false);
    TResult& S = Start(otTable, osModified, Src, Tgt);
    // With changed columns the make item counts as a real change of the table, so the answer hangs
    // on the index group and the queue. Without a make item the target table alone would decide.
    S.CResult->ColumnModified = true;
    if (Row.HasGroup) {
        auto* G = new TCompareResultGroup;
        G->ObjectType = "Indexes";
        auto* IR = new TCompareResult;
        IR->Status = Row.IndexSame ? osSame : osModified;
        IR->Source = SrcIx;
        IR->Target = TgtIx;
        G->Results()->Add(IR);
        // Modified is taken from the row and not worked out from the result inside, so a group can
        // be marked as changed while its index is the same.
        G->Modified = Row.GroupDiffers;
        S.CResult->Properties()->Add(G);
    }
    Prepare();
    if (Row.Queued) {
        // Each of the two tests asks about its own index object, so both objects need a step.
        Engine->Scripter()->NewDropScript(SrcIx, Src, tdDropIndex);
        Engine->Scripter()->NewDropScript(TgtIx, Tgt, tdDropIndex);
    }
    EXPECT_EQ(Engine->CheckSourceSubItem(SrcIx, Src), Row.SourceAnswer);
    EXPECT_EQ(Engine->CheckTargetSubItem(TgtIx, Tgt), !Row.SourceAnswer);
}

// The source answer is false just where the group lists the index as the same and no step is
// queued. Whether the group itself is marked as changed makes no difference: the second and third
// rows agree.
const TSubItemRow SubItemRows[] = {
    {"NoIndexesGroup", false, false, false, false, true},
    {"UnchangedGroup", true, false, true, false, false},
    {"ChangedGroupIndexSame", true, true, true, false, false},
    {"ChangedGroupIndexChanged", true, true, false, false, true},
    {"UnchangedGroupButQueued", true, false, true, true, true},
};
INSTANTIATE_TEST_SUITE_P(Rows, SyncEngineBaseSubItem, ::testing::ValuesIn(SubItemRows),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(SyncEngineBase, SubItemsOfTablesWithoutOrWithWholeChanges) {
    auto* Src = AddObject<TBaseTable>(Source->Tables(), "t", "dbo", otTable);
    auto* Tgt = AddObject<TBaseTable>(Target->Tables(), "t", "dbo", otTable);
    TColumn* SrcA = AddColumn(Src, "A");
    TColumn* SrcB = AddColumn(Src, "B");
    AddColumn(Tgt, "A");
    TIndex* SrcIx = AddIndex(Src, "ix", itIndex, false);
    AddIndex(Tgt, "ix", itIndex, false);
    TIndex* NewIx = AddIndex(Src, "newix", itIndex, false);

    // No make item: the target table decides.
    EXPECT_TRUE(Engine->CheckSourceSubItem(SrcA, Src));
    EXPECT_FALSE(Engine->CheckSourceSubItem(SrcB, Src));
    EXPECT_TRUE(Engine->CheckSourceSubItem(SrcIx, Src));
    EXPECT_FALSE(Engine->CheckSourceSubItem(NewIx, Src));
    // The match goes by name and not by object, so column A of the source table can be asked for
    // against Tgt.
    EXPECT_TRUE(Engine->CheckTargetSubItem(SrcA, Tgt));
    // A null column counts as present.
    EXPECT_TRUE(Engine->ExistsInTargetTable(nullptr, 3));

    // Changed columns: a column named in the changed fields is not kept.
    TResult& S = Start(otTable, osModified, Src, Tgt);
    // The list holds names that each end in a comma. The entry b stands for column B, so case
    // plays no part, and A is not listed and stays.
    S.CResult->ColumnModified = true;
    S.CResult->ModFieldsList = "b,";
    Prepare();
    EXPECT_TRUE(Engine->CheckSourceSubItem(SrcA, Src));
    EXPECT_FALSE(Engine->CheckSourceSubItem(SrcB, Src));
    // For a changed column both tests answer false, unlike the index tests, where one side is the
    // opposite of the other.
    EXPECT_FALSE(Engine->CheckTargetSubItem(SrcB, Tgt));

    // A re-created table keeps nothing.
    S.CResult->ForceTableRecreate = true;
    // The flag is set after Prepare and still takes effect, because the engine reads the same
    // result through its pointer.
    EXPECT_FALSE(Engine->CheckSourceSubItem(SrcA, Src));
    EXPECT_FALSE(Engine->CheckTargetSubItem(SrcA, Tgt));
}

TEST_F(SyncEngineBase, NonCompareProjectHasNoTargetAndCopiesNoDependencies) {
    // Dep stays usable as a plain pointer after the list holding it is moved away, which later
    // allows the check that the engine's list contains the very same item.
    auto* Dep = new TDependency;
    Dep->ReferencedID = 7;
    Dep->ReferencingID = 8;
    Dep->ReferencingName = "v";
    auto List = std::make_unique<TBaseList>();
    List->Add(Dep);
    Target->WriteComplexDependencyList(std::move(List));
    auto SourceList = std::make_unique<TBaseList>();
    auto* SrcDep = new TDependency;
    SourceList->Add(SrcDep);
    Source->WriteComplexDependencyList(std::move(SourceList));

    TStandardProject Plain;
    Plain.SetSourceSchema(new TLevelSchema);
    TFakeEngine Other;
    Other.SetProject(&Plain, false);
    // A standard project is given a source schema only, so the target stays null and
    // SetDependencyLists has to cope with that.
    EXPECT_EQ(Other.TargetSchema, nullptr);
    Other.SetDependencyLists();
    EXPECT_EQ(Other.SourceDepList()->Count(), 0);

    Engine->SetDependencyLists();
    ASSERT_EQ(Engine->TargetDepList()->Count(), 1);
    EXPECT_EQ(Engine->TargetDepList()->Items(0), Dep) << "the copy shares the schema's items";
    EXPECT_EQ(Engine->SourceDepList()->Items(0), SrcDep);

    auto* Referenced = AddObject<TBaseTable>(Target->Tables(), "t", "dbo", otTable);
    // Replaces the ID of 1000 given by AddObject, so that the table is the one Dep refers to
    // through ReferencedID.
    Referenced->ID = 7;
    QStringList Names;
    // With true the name of the dependent is listed, with false its ID as text. After the second
    // call 8 stands alone, so the list is replaced and not added to.
    Engine->ListTargetDependents(Referenced, &Names, true);
    EXPECT_EQ(Names, QStringList{"v"});
    Engine->ListTargetDependents(Referenced, &Names, false);
    EXPECT_EQ(Names, QStringList{"8"});
    EXPECT_EQ(Engine->FindObjectByDependencyID(Dep, false, true), Referenced);
    EXPECT_EQ(Engine->FindObjectByDependencyID(Dep, false, false), nullptr);
}

TEST_F(SyncEngineBase, ResetsSelectionAndCopiesAlerts) {
    TCompareResultGroup Group;
    auto* R = new TCompareResult;
    // The three fields are set to values a reset must change, so a field left out of the reset
    // fails its own check.
    R->ScriptSelected = true;
    R->GenStatus = osModified;
    R->GenRecreate = true;
    Group.Results()->Add(R);
    Engine->ResetSelected(&Group);
    EXPECT_FALSE(R->ScriptSelected);
    EXPECT_EQ(R->GenStatus, osSame);
    EXPECT_FALSE(R->GenRecreate);

    TAlertList Given;
    Given.AddAlert(esWarning, "h", "one");
    Given.AddAlert(esWarning, "h", "two");
    Engine->WriteAlerts(&Given);
    EXPECT_EQ(Engine->Alerts()->Count(), 2);
    // Null leaves the alerts as they are instead of emptying the list.
    Engine->WriteAlerts(nullptr);
    EXPECT_EQ(Engine->Alerts()->Count(), 2);
}

TEST_F(SyncEngineBase, ForeignKeyLookUps) {
    auto* Orders = AddObject<TBaseTable>(Target->Tables(), "Orders", "dbo", otTable);
    auto* Lines = AddObject<TBaseTable>(Target->Tables(), "Lines", "dbo", otTable);
    auto* Key = new TForeignKey;
    // The key belongs to Lines and refers to Orders in upper case, so table and owner names have
    // to match regardless of case.
    Key->KeyName = "FK_Lines_Orders";
    Key->FKTable = Lines;
    Key->RefTableName = "ORDERS";
    Key->RefTableOwner = "DBO";
    Lines->ForeignKeys()->Add(Key);
    // Only the name is filled in, so the look-up cannot lean on the object's identity or its
    // tables.
    TForeignKey ByName;
    ByName.KeyName = "FK_Lines_Orders";

    EXPECT_EQ(Engine->FindForeignKeyByName(&ByName, Lines), Key);
    EXPECT_EQ(Engine->FindForeignKeyByName(&ByName, Orders), nullptr);
    // The last argument picks the end of the key: true asks about the table referred to, false
    // about the table that holds the key.
    EXPECT_TRUE(Engine->ForeignKeyRelates(Key, Orders, true));
    EXPECT_FALSE(Engine->ForeignKeyRelates(Key, Lines, true));
    EXPECT_TRUE(Engine->ForeignKeyRelates(Key, Lines, false));
    Key->RefTableName.clear();
    Key->RefTableID = Orders->ID;
    EXPECT_TRUE(Engine->ForeignKeyRelates(Key, Orders, true));
}

TEST_F(SyncEngineBase, FindsTargetColumnsByTableDisplayName) {
    auto* Src = AddObject<TBaseTable>(Source->Tables(), "t", "dbo", otTable);
    auto* Tgt = AddObject<TBaseTable>(Target->Tables(), "T", "dbo", otTable);
    TColumn* SrcA = AddColumn(Src, "a");
    TColumn* TgtA = AddColumn(Tgt, "A");
    CompareOptions()->SetIgnoreObjectNameCase(false);
    // The tables t and T and the columns a and A differ in case, so both steps of the search
    // depend on the option.
    EXPECT_EQ(Engine->TargetColumnOf(SrcA), nullptr);
    CompareOptions()->SetIgnoreObjectNameCase(true);
    EXPECT_EQ(Engine->TargetColumnOf(SrcA), TgtA);
    EXPECT_EQ(Engine->FindCol(SrcA, Tgt), TgtA);
    EXPECT_EQ(Engine->FindCol(nullptr, Tgt), nullptr);
}

} // namespace

// A source read without some objects must not have the target's copies of them dropped.
TEST_F(SyncEngineBase, ASourceReadWithoutSomeObjectsDropsNoTargetObjectOfTheirKind) {
    // Made lists what is still scripted; the rest of the four records must be reported as
    // withheld.
    struct TCase {
        const char* List;
        bool LiveFamily;
        QStringList Made;
    };
    // a snapshot's item of a top-level list, of an inner list; a live load's failed family of no list of its own
    for (const TCase& C :
         {TCase{"Tables", false, {"dbo.oldView", "dbo.changed", "dbo.newTable"}},
          TCase{"Columns", false, {"dbo.newTable"}}, TCase{"Certificates", true, {"dbo.changed", "dbo.newTable"}}}) {
        SCOPED_TRACE(C.List);
        // Three cases share one fixture, so alerts, make items, start records and the source
        // schema's own alerts are cleared each time. The objects pile up in the schemas, but only
        // those with a start record reach the make list.
        Engine->CreateAlerts();
        Engine->FreeWorkItems();
        Starts.clear();
        Source->SchemaAlerts()->Clear();
        // The two kinds of load name the incomplete list in different places: the live one in the
        // last argument of the alert, the snapshot one in quotes inside the message, after the
        // item's name.
        if (C.LiveFamily)
            Source->SchemaAlerts()->AddAlert(esBad, QStringLiteral("Load family failed"),
                                             QStringLiteral("Within:Certificates - permission denied"), -1,
                                             QString::fromLatin1(C.List));
        else
            Source->SchemaAlerts()->AddAlert(esBad, QStringLiteral("Snapshot object skipped"),
                                             QStringLiteral("Item 2 (\"gone\") of \"%1\" was skipped: unknown class")
                                                 .arg(QString::fromLatin1(C.List)));
        auto* Gone = AddObject<TBaseTable>(Target->Tables(), "gone", "dbo", otTable);
        auto* OldView = AddObject<TBaseView>(Target->Views(), "oldView", "dbo", otView);
        auto* Changed = AddObject<TBaseTable>(Source->Tables(), "changed", "dbo", otTable);
        auto* NewTable = AddObject<TBaseTable>(Source->Tables(), "newTable", "dbo", otTable);
        Start(otTable, osAdded, nullptr, Gone);
        Start(otView, osAdded, nullptr, OldView);
        Start(otTable, osModified, Changed, Changed);
        Start(otTable, osDeleted, NewTable, nullptr);
        Prepare();
        // With Tables incomplete the table drop is held back but the view drop goes through.
        // Columns holds back both drops and the change, while Certificates holds back both drops
        // and lets the change pass. The new table is created in each case.
        EXPECT_EQ(MadeNames(), C.Made);
        EXPECT_EQ(AlertCount(esFatal, "Source incomplete"), 1);
        // One alert for each record held back: 1 for Tables, 3 for Columns, 2 for Certificates.
        // The general alert above comes once, however many records are affected.
        EXPECT_EQ(AlertCount(esFatal, "Not scripted"), 4 - C.Made.size());
    }
}
