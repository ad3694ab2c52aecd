/*
 * Builds compare results and dependency rows by hand, then checks which further objects the engine
 * pulls into its need list and which drop and create steps it queues. Rows refer to objects by ID,
 * one list for the source side and one for the target side, so the IDs given to the objects decide
 * what depends on what. The first tests go through Run, which reads the results collected in
 * Compared. The later ones call the permission, function and view routines directly and read the
 * engine's steps or alerts.
 */
#include "core/model/general_definition.h"
#include "core/model/permission.h"
#include "sync_test_support.h"

namespace {

// A database schema as the SQL Server kind scripts it.
class TTestDBSchema : public TBaseObject {
public:
    QString ScriptClass() const override { return QStringLiteral("TSQLSvrDBSchemaScript"); }
};

class NeedList : public SyncFixture {
protected:
    void SetUp() override {
        SyncFixture::SetUp();
        Group = new TCompareResultGroup;
        Group->ObjectType = QStringLiteral("Objects");
        // The group just refers to its results, so deleting it must not delete them.
        Group->Results()->OwnsObjects = false;
        Compared.ResultGroups()->Add(Group);
    }
    // A top-level result of the compare.
    TCompareResult* Top(TObjectStatus Status, TBaseObject* S, TBaseObject* T = nullptr, bool Selected = false) {
        // A result with a source and no target is osDeleted, and its object is one to create in
        // the target. A result with a target alone is osAdded, and its object is one to drop. The
        // tests below rely on this reading.
        TCompareResult* R = Result(Status, S, T, Selected);
        Group->Results()->Add(R);
        return R;
    }
    template <class T = TBaseTable> T* Obj(const char* Name, int ID, TObjectType Kind = otTable) {
        // Objects owns what is made here. The raw pointer stays valid when the vector grows, since
        // growing moves the unique_ptrs and not the objects. Nothing is added to a schema, unlike
        // with AddObject.
        auto O = std::make_unique<T>();
        O->WriteName(QString::fromLatin1(Name));
        O->WriteOwner(QStringLiteral("dbo"));
        O->ObjectType = Kind;
        O->ID = ID;
        T* Raw = O.get();
        Objects.push_back(std::move(O));
        return Raw;
    }
    // Referencing depends on Referenced, on one side.
    void Depends(bool SourceSide, int Referencing, int Referenced, const QString& RefingName = QString()) {
        auto D = std::make_unique<TDependency>();
        D->ReferencingID = Referencing;
        D->ReferencedID = Referenced;
        D->ReferencingName = RefingName;
        (SourceSide ? Engine->SourceDepList() : Engine->TargetDepList())->Add(D.get());
        // Deps keeps the row alive while the engine's list holds the raw pointer.
        Deps.push_back(std::move(D));
    }
    QStringList NeedNames() const {
        QStringList Names;
        for (const auto& Item : Engine->NeedList()) {
            // An object found in the target alone has no source, so its name comes from the
            // target.
            const TBasicObject* O = Item->Result->Source ? Item->Result->Source : Item->Result->Target;
            Names << O->DisplayName();
        }
        return Names;
    }
    void Run() { Engine->CreateNeedList(&Compared); }

    TCompareResults Compared;
    TCompareResultGroup* Group = nullptr;
    std::vector<std::unique_ptr<TPersistent>> Objects;
    std::vector<std::unique_ptr<TDependency>> Deps;
};

TEST_F(NeedList, NeedsOfASelectedCreateAndChangedDependentsOfASelectedChange) {
    TBaseObject* View = Obj<TBaseView>("v", 10, otView);
    TBaseObject* Needed = Obj("needed", 11);
    TBaseObject* Same = Obj("same", 12);
    TCompareResult* RView = Top(osDeleted, View, nullptr, true);
    TCompareResult* RNeeded = Top(osDeleted, Needed, nullptr);
    TCompareResult* RSame = Top(osSame, Same, Obj("same", 12));
    // The selected view 10 needs 11 and 12. Object 12 is the same on both sides, so 11 alone is
    // pulled in.
    Depends(true, 10, 11);
    Depends(true, 10, 12);
    // A changed table whose target has a target-only dependent.
    TCompareResult* RChanged = Top(osModified, Obj("changed", 31), Obj("changed", 30), true);
    RChanged->ColumnModified = true;
    TCompareResult* ROnlyTarget = Top(osAdded, nullptr, Obj("onlytarget", 20));
    Depends(false, 20, 30);

    Run();
    EXPECT_EQ(NeedNames(), QStringList{"dbo.needed"});
    EXPECT_TRUE(RNeeded->ScriptSelected);
    EXPECT_EQ(RNeeded->GenStatus, osDeleted);
    const TMakeItem& Item = *Engine->NeedList().front();
    EXPECT_TRUE(Item.FromDepend);
    EXPECT_EQ(Item.Result, RNeeded);
    EXPECT_EQ(Item.Status, osDeleted);
    EXPECT_FALSE(RSame->ScriptSelected);
    EXPECT_FALSE(ROnlyTarget->ScriptSelected);
    // The view was chosen by the user through Selected. ScriptSelected is not set on it, as it is
    // on the object pulled in for its sake.
    EXPECT_FALSE(RView->ScriptSelected);

    // The list and the flag are left over from the first run. Both are reset so that the second
    // run has to find the needed object again.
    Engine->NeedList().clear();
    RNeeded->ScriptSelected = false;
    // The dependent that exists in the target alone can be handled just by dropping it, so it
    // joins the list once drops are allowed.
    Engine->AllowDrops = true;
    Run();
    EXPECT_EQ(NeedNames(), QStringList({"dbo.needed", "dbo.onlytarget"}));
}

// View 40 needs 41 in the source, and view 42 depends on 40 in the target. With an index change
// alone, 42 is pulled in and 41 is not; a definition change brings in 41 as well.
TEST_F(NeedList, AViewChangedOnlyInASubPropertyPullsDependentsButNoNeeds) {
    TCompareResult* RView = Top(osModified, Obj<TBaseView>("v", 40, otView), Obj<TBaseView>("v", 40, otView), true);
    RView->IndexModified = true;
    TCompareResult* RNeeded = Top(osDeleted, Obj("needed", 41));
    Depends(true, 40, 41);
    TCompareResult* RDependent = Top(osModified, Obj<TBaseView>("w", 42, otView), Obj<TBaseView>("w", 42, otView));
    RDependent->DefinitionModified = true;
    Depends(false, 42, 40);

    Run();
    EXPECT_FALSE(RNeeded->ScriptSelected);
    EXPECT_TRUE(RDependent->ScriptSelected);

    Engine->NeedList().clear();
    RDependent->ScriptSelected = false;
    RView->DefinitionModified = true;
    Run();
    EXPECT_TRUE(RNeeded->ScriptSelected);
}

TEST_F(NeedList, AScriptSelectedTypePullsItsNeedsAndTheClosureIsExpandedInOneWalk) {
    TBaseObject* Type = Obj<TUDT>("t", 50, otUDT);
    TCompareResult* RType = Top(osDeleted, Type, nullptr);
    // The flag is set directly and Selected stays false, so the walk must start from
    // script-selected results too.
    RType->ScriptSelected = true;
    TBaseObject* Rule = Obj("rule", 51);
    TCompareResult* RRule = Top(osDeleted, Rule, nullptr);
    Depends(true, 50, 51);
    // The scripter says the rule's script needs a table, and that table's script another.
    TCompareResult* RFirst = Top(osDeleted, Obj("first", 52));
    TCompareResult* RSecond = Top(osDeleted, Obj("second", 53));
    Engine->Lister()->Dependents.insert(Rule, {"52"});
    // ID 50 leads back to the type that started the walk. The expected list is rule, first,
    // second: the loop ends and the type is not added to it.
    Engine->Lister()->Dependents.insert(RFirst->Source, {"53", "50"});

    Run();
    EXPECT_EQ(NeedNames(), QStringList({"dbo.rule", "dbo.first", "dbo.second"}));
    for (const TCompareResult* R : {RRule, RFirst, RSecond})
        EXPECT_TRUE(R->ScriptSelected);
    for (const auto& Item : Engine->NeedList())
        EXPECT_TRUE(Item->Done);
    (void)RType;
}

TEST_F(NeedList, ADatabaseSchemaOfANeededOwnerIsPulledThroughTheSchemaList) {
    auto* Schema = Obj<TTestDBSchema>("sales", 60, otUser);
    Schema->WriteOwner(QString());
    Schema->Principal = QStringLiteral("salesrole");
    TCompareResult* RSchema = Top(osDeleted, Schema, nullptr);
    TBaseObject* Table = Obj("t", 61);
    Table->WriteOwner(QStringLiteral("sales"));
    Top(osDeleted, Table, nullptr, true);
    // The schema's owning role.
    TCompareResult* RRole = Top(osDeleted, Obj("salesrole", 62, otRole));
    // A database schema appears in dependency rows under its negated ID, so -60 means the schema
    // with ID 60. The role stands on the referencing side although it is the owner, and its name
    // equals the schema's Principal.
    Depends(true, 62, -60, QStringLiteral("salesrole"));

    auto List = std::make_unique<TBaseList>(QStringLiteral("Schema DependList"));
    auto* D = new TDependency;
    // The chain is table 61 to schema 60 through this list, then schema 60 to role 62 through the
    // ordinary source list. The table alone is selected at the start.
    D->ReferencingID = 61;
    D->ReferencedID = -60;
    D->ReferencedName = QStringLiteral("sales");
    List->Add(D);
    // The source schema takes over the list, so it must be filled before this call.
    Source->WriteSchemaDependList(std::move(List));

    Run();
    EXPECT_TRUE(RSchema->ScriptSelected);
    EXPECT_TRUE(RRole->ScriptSelected);
}

// A permission in the target alone is dropped, one that differs is altered, and one in the source
// alone is created. The steps come in the order of the results.
TEST_F(NeedList, PermissionDifferencesQueueTheirSteps) {
    TBaseObject* S = Obj("t", 70);
    TBaseObject* T = Obj("t", 70);
    TCompareResult* R = Result(osModified, S, T);
    auto* Perms = new TCompareResultGroup;
    Perms->ObjectType = QStringLiteral("Permissions");
    Perms->Results()->OwnsObjects = false;
    R->Properties()->Add(Perms);
    auto* PS = new TPermission;
    auto* PT = new TPermission;
    // Objects takes ownership of both permissions, as the results hold plain pointers to them.
    Objects.emplace_back(PS);
    Objects.emplace_back(PT);
    Perms->Results()->Add(Result(osAdded, nullptr, PT));
    Perms->Results()->Add(Result(osModified, PS, PT));
    Perms->Results()->Add(Result(osDeleted, PS, nullptr));
    EXPECT_TRUE(Engine->CheckAndScriptForPermissionChanges(R));
    // Has to be an ASSERT: the lambda below casts whatever item it gets, without checking that it
    // exists.
    ASSERT_EQ(Engine->Steps()->Count(), 3);
    const auto Step = [this](int I) { return static_cast<const TDependItem*>(Engine->Steps()->Items(I)); };
    EXPECT_EQ(Step(0)->DropAction, tdDropPerm);
    EXPECT_EQ(Step(0)->TgtDepend, PT);
    EXPECT_EQ(Step(1)->CreateAction, tdAlterPerm);
    EXPECT_EQ(Step(1)->SrcTable, S);
    EXPECT_EQ(Step(2)->CreateAction, tdCreatePerm);
    // For a create step this field holds the target table, whereas the drop step above holds the
    // permission itself.
    EXPECT_EQ(Step(2)->TgtDepend, T);
}

// Table 81 uses function 80, and view 82 uses the table. Column calc calls the function and exists
// on both sides, so it is dropped and created again. Column d is missing from the source table,
// and its default is dropped with nothing created. Column o, which spells the call [FN], gets no
// step.
TEST_F(NeedList, FunctionCallsInColumnsAndDependentViewsAreQueued) {
    auto* Fn = Obj<TUserFunction>("fn", 80, otFunction);
    auto* SrcTable = AddObject<TBaseTable>(Source->Tables(), "t", "dbo", otTable);
    auto* TgtTable = AddObject<TBaseTable>(Target->Tables(), "t", "dbo", otTable);
    TgtTable->ID = 81;
    AddCol(SrcTable, "calc")->Computed = true;
    TColumn* Calc = AddCol(TgtTable, "calc");
    Calc->Computed = true;
    Calc->ComputedValue = QStringLiteral("[dbo].[fn](x)");
    TColumn* Def = AddCol(TgtTable, "d");
    Def->DefaultValue = QStringLiteral("([dbo].[fn]())");
    TColumn* Other = AddCol(TgtTable, "o");
    Other->Computed = true;
    Other->ComputedValue = QStringLiteral("[dbo].[FN](x)");
    // A view over the table without a make item is left alone.
    AddObject<TBaseView>(Target->Views(), "v", "dbo", otView)->ID = 82;
    Depends(false, 81, 80);
    Depends(false, 82, 81);

    Engine->DropDependentFuncItems(Fn);
    EXPECT_EQ(StepTexts(), QStringList({"tdDropComputedColumn/tdCreateColumn:calc", "tdNone/tdUpdateTableCreates:calc",
                                        "tdDropDefault/tdNone:d"}));
}

// Views 91, 92 and 93 all depend on table 90. The make item decides what happens: v1 is in the
// target alone and is dropped for good, while v2 is in both and is dropped and created again.
TEST_F(NeedList, DependentViewsAreDroppedAndRecreatedByTheirMakeItems) {
    auto* Table = AddObject<TBaseTable>(Target->Tables(), "t", "dbo", otTable);
    Table->ID = 90;
    TBaseView* Views[3];
    for (int I = 0; I < 3; ++I) {
        Views[I] = AddObject<TBaseView>(Target->Views(), QStringLiteral("v%1").arg(I + 1), "dbo", otView);
        Views[I]->ID = 91 + I;
        Depends(false, 91 + I, 90);
    }
    auto* SourceView = Obj<TBaseView>("v2", 92, otView);
    const std::pair<TCompareResult*, TObjectStatus> Items[] = {
        {Result(osAdded, nullptr, Views[0]), osAdded},
        {Result(osModified, SourceView, Views[1]), osModified},
    };
    for (const auto& [R, Status] : Items) {
        auto Item = std::make_unique<TMakeItem>();
        Item->ObjectKind = otView;
        Item->Status = Status;
        Item->Result = R;
        Engine->MakeList().push_back(std::move(Item));
    }
    Engine->DropDependViews(Table);
    // The third view has no make item and is left alone.
    EXPECT_EQ(StepTexts(), QStringList({"tdDropTmpView/tdNone:dbo.v1", "tdDropTmpView/tdCreateView:dbo.v2"}));
}

// A dependent that cannot be found is no dependent: the script may fail at a drop, so the user is told which.
TEST_F(NeedList, AFailureWhileFindingDependentsIsAnAlertNamingTheObject) {
    auto* Table = AddObject<TBaseTable>(Target->Tables(), "t", "dbo", otTable);
    auto* Fn = Obj<TUserFunction>("fn", 80, otFunction);
    // Makes the search for dependents fail. Both calls below must still return normally, leaving
    // one fatal alert apiece and no steps.
    Engine->DependentsThrow = true;
    Engine->DropDependViews(Table);
    Engine->DropDependentFuncItems(Fn);
    QStringList Fatal;
    for (int I = 0; I < Engine->Alerts()->Count(); ++I)
        if (Engine->Alerts()->AlertItem(I)->AlertType == esFatal) Fatal << Engine->Alerts()->AlertItem(I)->Msg;
    // The texts are indexed below, so a wrong count has to stop the test here.
    ASSERT_EQ(Fatal.size(), 2) << Fatal.join(u'\n').toStdString();
    EXPECT_TRUE(Fatal[0].contains(QStringLiteral("dbo.t")) && Fatal[0].contains(QStringLiteral("catalog broken")))
        << Fatal[0].toStdString();
    EXPECT_TRUE(Fatal[1].contains(QStringLiteral("dbo.fn"))) << Fatal[1].toStdString();
    EXPECT_TRUE(StepTexts().isEmpty());
}

} // namespace
