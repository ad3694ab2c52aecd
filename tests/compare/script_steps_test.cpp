/*
 * Checks how TDepender queues script steps, looks them up and puts them in order, and pins the
 * ordinals, texts and phases of the step kinds. In the queue tests a TDepender writes TDependItem
 * steps into a list that the test also changes directly or through a second TDepender, so look-ups
 * can be held against the list's true content. The ordering tests fill a list by hand, add
 * dependencies between object names and read the names back after sorting. A TDepender has to be
 * given its list before use, and separate tests show what it does without one.
 */
#include "script_fixture.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Members are destroyed in reverse order, so Depender goes before the Queue it points to, and
// Queue goes before the Pool that handed out the objects its steps name.
struct TQueueRig {
    TModelPool Pool;
    TBaseList Queue{QStringLiteral("Queue"), TDependItem::StaticClass()};
    TDepender Depender;
    TQueueRig() { Depender.WriteDependentList(&Queue); }
};

// Four calls leave three steps. The second drop equals the first and adds nothing; the third has
// UseTarget set and counts as new. ID is the position at the time of appending, so the skipped
// call uses up no number and the IDs run 0, 1, 2.
TEST(ScriptStepsQueue, SkipsAStepEqualInAllSevenFieldsAndNumbersByAppendIndex) {
    TQueueRig R;
    auto* T = R.Pool.Named<TBaseTable>("T");
    auto* Col = R.Pool.Named<TColumn>("C");
    R.Depender.NewDropScript(T, T, tdDropTable);
    R.Depender.NewDropScript(T, T, tdDropTable);
    R.Depender.NewScript(nullptr, nullptr, T, T, tdDropTable, tdNone, true);
    R.Depender.NewCreateScript(Col, T, tdCreateColumn);
    ASSERT_EQ(R.Queue.Count(), 3);
    EXPECT_FALSE(R.Queue.Item<TDependItem>(0)->UseTarget);
    EXPECT_TRUE(R.Queue.Item<TDependItem>(1)->UseTarget);
    for (int I = 0; I < 3; ++I)
        EXPECT_EQ(R.Queue.Item<TDependItem>(I)->ID, I);
    // The parent narrows the search: Col stands at position 2 under T, and asking for it under
    // another table gives -1 although the object itself is queued.
    EXPECT_EQ(R.Depender.ObjInActionList(Col, T, false), 2);
    EXPECT_EQ(R.Depender.ObjInActionList(Col, R.Pool.Named<TBaseTable>("U"), false), -1);
    // The action is looked up by the step's parent table, not by the object it creates, so T
    // answers for the step that creates Col.
    EXPECT_TRUE(R.Depender.ObjExistsForAction(T, tdCreateColumn));
    EXPECT_FALSE(R.Depender.ObjExistsForAction(T, tdCreateTableItem));
}

// The queue's look-ups are indexed; the answers stay those of the queue as it is when another writer sharing it
// added, deleted, reordered or changed steps.
TEST(ScriptStepsQueue, LookUpsFollowTheQueueWhenItChangesBehindTheIndex) {
    TQueueRig R;
    TDepender Other;
    Other.WriteDependentList(&R.Queue);
    auto* T = R.Pool.Named<TBaseTable>("T");
    auto* U = R.Pool.Named<TBaseTable>("U");
    auto* V = R.Pool.Named<TBaseView>("V");
    R.Depender.NewCreateScript(T, T, tdCreateObject);
    Other.NewCreateScript(U, U, tdCreateObject);
    // a step another writer queued is no new step here
    R.Depender.NewCreateScript(U, U, tdCreateObject);
    EXPECT_EQ(R.Queue.Count(), 2);
    EXPECT_EQ(R.Depender.ObjInActionList(U, nullptr, false), 1);
    // reordered: the positions are the queue's
    R.Queue.Move(1, 0);
    // The move turns T, U into U, T and leaves the count at 2, so comparing counts alone would not
    // show that remembered positions are stale.
    EXPECT_EQ(R.Depender.ObjInActionList(U, nullptr, false), 0);
    EXPECT_EQ(R.Depender.ObjInActionList(T, nullptr, false), 1);
    // an action changed in place answers by its new value
    R.Queue.Item<TDependItem>(1)->CreateAction = tdNone;
    EXPECT_FALSE(R.Depender.ObjExistsForAction(T, tdCreateObject));
    // The step edited in place no longer equals a create of T, so this call appends: the queue is
    // now U, T with tdNone, T with tdCreateObject.
    R.Depender.NewCreateScript(T, T, tdCreateObject);
    EXPECT_EQ(R.Queue.Count(), 3);
    // deleted by another writer: gone from the answers, and queued again when asked
    Other.ResetDependent(1);
    // Only U is left at position 0, so the calls below append V at 1 and T at 2. If T were still
    // remembered it would be skipped as a duplicate and the count would stop at 2.
    EXPECT_EQ(R.Depender.ObjInActionList(T, nullptr, false), -1);
    R.Depender.NewCreateScript(V, V, tdCreateView);
    R.Depender.NewCreateScript(T, T, tdCreateObject);
    EXPECT_EQ(R.Queue.Count(), 3);
    EXPECT_EQ(R.Depender.ObjInActionList(T, nullptr, false), 2);
    EXPECT_TRUE(R.Depender.ObjExistsForAction(V, tdCreateView));
}

// Enough objects that the index grows many times: every object keeps its own steps, and after a change behind its back
// the rebuilt index answers the same.
TEST(ScriptStepsQueue, LookUpsHoldAcrossTheIndexGrowingAndRebuilding) {
    TQueueRig R;
    std::vector<TBaseTable*> Tables;
    for (int I = 0; I < 64000; ++I)
        Tables.push_back(R.Pool.Named<TBaseTable>(QStringLiteral("T%1").arg(I)));
    auto* Never = R.Pool.Named<TBaseTable>("Never");
    for (TBaseTable* T : Tables) {
        R.Depender.NewCreateScript(T, T, tdCreateObject);
        R.Depender.NewDropScript(T, T, tdDropTable);
        R.Depender.NewCreateScript(T, T, tdCreateObject);
    }
    ASSERT_EQ(R.Queue.Count(), 128000);
    // A failed ASSERT leaves this lambda only, so one broken table ends the pass but not the test.
    // Creates are found on the source side and drops on the target side, hence the two positions
    // per table.
    const auto Check = [&](int Shift) {
        for (int I = 0; I < int(Tables.size()); ++I) {
            ASSERT_EQ(R.Depender.ObjInActionList(Tables[size_t(I)], nullptr, false), 2 * I + Shift) << I;
            ASSERT_EQ(R.Depender.ObjInActionList(Tables[size_t(I)], nullptr, true), 2 * I + 1 + Shift) << I;
            ASSERT_TRUE(R.Depender.ObjExistsForAction(Tables[size_t(I)], tdCreateObject)) << I;
        }
        EXPECT_EQ(R.Depender.ObjInActionList(Never, nullptr, false), -1);
        EXPECT_FALSE(R.Depender.ObjExistsForAction(Never, tdCreateObject));
    };
    Check(0);
    // A blank step at the front moves the others by one: table 10 must now answer 21 and 22. It
    // goes in through the list and not through the writer, so no position remembered earlier is
    // right.
    R.Queue.Insert(0, new TDependItem);
    Check(1);
}

// Queuing, look-ups and changes behind the index's back at random: every answer is the one a scan of the queue
// gives.
void CheckAgainstAScanOfTheQueue(const std::vector<TBaseTable*>& Tables) {
    TQueueRig R;
    TDepender Other;
    Other.WriteDependentList(&R.Queue);
    const TDescription Actions[] = {tdNone, tdDropTable, tdCreateObject, tdCreateColumn};
    QRandomGenerator Random(11);
    // bounded(8) gives 0 about once in eight draws, which stands for a null pointer, so steps
    // lacking an object or a parent are covered too.
    const auto AnyTable = [&]() -> TBaseTable* {
        return Random.bounded(8) ? Tables[size_t(Random.bounded(int(Tables.size())))] : nullptr;
    };
    const auto StepAt = [&](int I) { return R.Queue.Item<TDependItem>(I); };
    for (int Op = 0; Op < 12000; ++Op) {
        const int Kind = Random.bounded(100);
        if (Kind < 75) {
            // The values are drawn in separate statements because C++ does not fix the order in
            // which function arguments are evaluated.
            TBaseTable* Src = AnyTable();
            TBaseTable* SrcParent = AnyTable();
            TBaseTable* Tgt = AnyTable();
            TBaseTable* TgtParent = AnyTable();
            const TDescription Drop = Actions[Random.bounded(4)];
            const TDescription Create = Actions[Random.bounded(4)];
            const bool UseTarget = Random.bounded(2);
            bool Queued = false;
            // Equality covers the seven values passed to NewScript. ID is left out, as it depends
            // on the position and would make a repeated step look new.
            for (int I = 0; I < R.Queue.Count() && !Queued; ++I) {
                const TDependItem* D = StepAt(I);
                Queued = D->SrcDepend == Src && D->SrcTable == SrcParent && D->TgtDepend == Tgt &&
                         D->TgtTable == TgtParent && D->DropAction == Drop && D->CreateAction == Create &&
                         D->UseTarget == UseTarget;
            }
            // About one call in ten goes through Other, so R.Depender meets steps it did not
            // write. With either writer the count grows by one for a new step and stays put for a
            // repeated one.
            const int Before = R.Queue.Count();
            (Random.bounded(10) ? R.Depender : Other)
                .NewScript(Src, SrcParent, Tgt, TgtParent, Drop, Create, UseTarget);
            ASSERT_EQ(R.Queue.Count(), Before + (Queued ? 0 : 1)) << Op;
        } else if (Kind < 97) {
            TBaseTable* Obj = Tables[size_t(Random.bounded(int(Tables.size())))];
            TBaseTable* Parent = Random.bounded(2) ? Obj : nullptr;
            const TDescription Action = Actions[Random.bounded(4)];
            int InSrc = -1, InTgt = -1;
            bool Exists = false;
            // Walking from the end leaves the lowest position as the last one stored: matches at 9
            // and 4 give 4. A null Parent accepts a step under any parent, and -1 remains when
            // nothing matches.
            for (int I = R.Queue.Count() - 1; I >= 0; --I) {
                const TDependItem* D = StepAt(I);
                if (D->SrcDepend == Obj && (!Parent || D->SrcTable == Parent)) InSrc = I;
                if (D->TgtDepend == Obj && (!Parent || D->TgtTable == Parent)) InTgt = I;
                Exists = Exists || (D->SrcTable == Obj && D->CreateAction == Action);
            }
            ASSERT_EQ(R.Depender.ObjInActionList(Obj, Parent, false), InSrc) << Op;
            ASSERT_EQ(R.Depender.ObjInActionList(Obj, Parent, true), InTgt) << Op;
            ASSERT_EQ(R.Depender.ObjExistsForAction(Obj, Action), Exists) << Op;
        } else if (Kind < 98) {
            // Cuts up to 19 steps off the end: with 100 steps, a draw of 7 keeps 93.
            Other.ResetDependent(R.Queue.Count() - Random.bounded(20));
        } else if (Kind < 99) {
            // Unlike the cut above, this can take steps from the middle, which shifts the
            // positions of those behind them.
            Other.ChangeScript(Tables[size_t(Random.bounded(int(Tables.size())))]);
        } else if (R.Queue.Count() > 1) {
            R.Queue.Move(Random.bounded(R.Queue.Count()), Random.bounded(R.Queue.Count()));
        }
    }
    // Guards the test itself: had the deletions kept the queue short, the comparisons would say
    // little about a grown index.
    EXPECT_GT(R.Queue.Count(), 3000);
}

// Over enough objects that the index grows many times.
TEST(ScriptStepsQueue, LookUpsMatchAScanOfTheQueueOverRandomQueuingAndDeleting) {
    // The tables come from this Pool, not from the one inside the rig, and it outlives the rig,
    // which is local to the called function.
    TModelPool Pool;
    std::vector<TBaseTable*> Made;
    for (int I = 0; I < 5000; ++I)
        Made.push_back(Pool.Named<TBaseTable>(QStringLiteral("T%1").arg(I)));
    CheckAgainstAScanOfTheQueue(Made);
}

// Neither a queue nor an alert list is handed over here. Look-ups must then answer -1 or false,
// and the other calls must return without throwing.
TEST(ScriptStepsQueue, WithoutAQueueNothingIsQueuedOrRaised) {
    TModelPool Pool;
    TDepender Depender;
    auto* T = Pool.Named<TBaseTable>("T");
    EXPECT_NO_THROW(Depender.NewDropScript(T, T, tdDropTable));
    EXPECT_EQ(Depender.ObjInActionList(T, nullptr, true), -1);
    EXPECT_FALSE(Depender.ObjExistsForAction(T, tdDropTable));
    EXPECT_NO_THROW(Depender.ResetDependent(0));
    EXPECT_NO_THROW(Depender.AddAlert(esWarning, "h", "d", -1, QString(), false));
}

TEST(ScriptStepsQueue, ChangeScriptKeepsTheTableRecreationAndResetDependentTruncates) {
    TQueueRig R;
    auto* T = R.Pool.Named<TBaseTable>("T");
    auto* U = R.Pool.Named<TBaseTable>("U");
    R.Depender.NewCreateScript(R.Pool.Named<TColumn>("C"), T, tdCreateColumn);
    R.Depender.NewScript(T, T, T, T, tdDropTable, tdRecreateTable, false);
    R.Depender.NewDropScript(R.Pool.Named<TIndex>("IX"), T, tdDropIndex);
    R.Depender.NewCreateScript(U, U, tdCreateObject);
    // The steps for column C and index IX under T go, while T's own step with tdRecreateTable
    // stays and moves from position 1 to 0. U's step has another parent and is left alone.
    R.Depender.ChangeScript(T);
    ASSERT_EQ(R.Queue.Count(), 2);
    EXPECT_EQ(R.Queue.Item<TDependItem>(0)->CreateAction, tdRecreateTable);
    EXPECT_EQ(R.Queue.Item<TDependItem>(1)->SrcTable, U);

    // The argument is the number of steps to keep: 5 exceeds the two present and changes nothing,
    // 1 keeps the first, 0 empties the queue.
    R.Depender.ResetDependent(5);
    EXPECT_EQ(R.Queue.Count(), 2);
    R.Depender.ResetDependent(1);
    EXPECT_EQ(R.Queue.Count(), 1);
    R.Depender.ResetDependent(0);
    EXPECT_EQ(R.Queue.Count(), 0);
}

TEST(ScriptStepsDescription, OrdinalsBoundTheStepKinds) {
    // The last ordinal, 169, is one below the count, so a loop up to DescriptionCount reaches it.
    // A kind inserted in the middle shifts those after it and fails here.
    EXPECT_EQ(DescriptionCount, 170);
    EXPECT_EQ(int(TDepender::FirstScriptDesc()), 12);
    EXPECT_EQ(int(TDepender::LastScriptDesc()), 165);
    EXPECT_EQ(int(tdRefreshObjMod), 169);
}

struct TTextRow {
    // Name ends up in the generated test name, so it must be unique within the suite and hold only
    // letters, digits and underscores.
    const char* Name;
    TDescription Action;
    const char* Text;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// row type.
void PrintTo(const TTextRow& Row, std::ostream* Os) {
    *Os << Row.Name;
}

class ScriptStepsText : public testing::TestWithParam<TTextRow> {};

TEST_P(ScriptStepsText, NamesTheListedKindsAndNumbersTheRest) {
    EXPECT_EQ(DescriptionToText(GetParam().Action), QString::fromLatin1(GetParam().Text));
}

// The text is compared exactly: tdDropPK answers with a lower-case k, and a kind without a listed
// text answers with its ordinal, such as 29 for tdDropSequence.
INSTANTIATE_TEST_SUITE_P(Kinds, ScriptStepsText,
                         testing::Values(TTextRow{"None", tdNone, "tdNone"},
                                         TTextRow{"Trigger", tdTrigger, "tdTrigger"},
                                         TTextRow{"DropPK", tdDropPK, "tdDropPk"},
                                         TTextRow{"DropSequence", tdDropSequence, "29"},
                                         TTextRow{"DisableTrigger", tdDisableTrigger, "11"},
                                         TTextRow{"CreatePerm", tdCreatePerm, "tdCreatePerm"},
                                         TTextRow{"StartDDLTrigger", tdStartDDLTrigger, "tdStartDDLTrigger"},
                                         TTextRow{"RefreshObjMod", tdRefreshObjMod, "169"}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

struct TPhaseRow {
    const char* Name;
    TDescription Action;
    int Phase;
};
void PrintTo(const TPhaseRow& Row, std::ostream* Os) {
    *Os << Row.Name;
}

class ScriptStepsPhase : public testing::TestWithParam<TPhaseRow> {};

TEST_P(ScriptStepsPhase, FindsTheFirstPhaseHoldingTheAction) {
    EXPECT_EQ(TDepender::FindPhase(GetParam().Action), GetParam().Phase);
}

// Phases count from 0, and -1 means the kind belongs to none. tdStopDDLTrigger at 0 and
// tdStartDDLTrigger at 68 enclose the other placed rows.
INSTANTIATE_TEST_SUITE_P(
    Table, ScriptStepsPhase,
    testing::Values(TPhaseRow{"StopDDLTrigger", tdStopDDLTrigger, 0},
                    TPhaseRow{"AlterDBChangeTrack", tdAlterDBChangeTrack, 3}, TPhaseRow{"DropRefFK", tdDropRefFK, 16},
                    TPhaseRow{"DropTblChange", tdDropTblChange, 17}, TPhaseRow{"DropTable", tdDropTable, 31},
                    TPhaseRow{"RecreateTableNoEnc", tdRecreateTableNoEnc, 40},
                    TPhaseRow{"CreateView", tdCreateView, 46}, TPhaseRow{"DropCEK", tdDropCEK, 53},
                    TPhaseRow{"ReBind", tdReBind, 54}, TPhaseRow{"StartDDLTrigger", tdStartDDLTrigger, 68},
                    TPhaseRow{"None", tdNone, -1}, TPhaseRow{"TextRequest", tdSelectColumn, -1},
                    TPhaseRow{"AlterPackage", tdAlterPackage, -1}, TPhaseRow{"AlterPackBody", tdAlterPackBody, -1},
                    TPhaseRow{"RefreshObjMod", tdRefreshObjMod, -1}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// The two loops work together. The set sizes must add up to 170 - 16 = 154, and the second loop
// shows that each of the 154 kinds outside the list has a phase. With 154 kinds in 154 places,
// none can be in two phases.
TEST(ScriptStepsPhase, EveryStepKindButThreeIsInExactlyOnePhase) {
    const QList<int> Empty{18, 26, 29, 30};
    int Placed = 0;
    for (int Phase = 0; Phase < PhaseCount; ++Phase) {
        EXPECT_EQ(TDepender::PhaseSet(Phase).none(), Empty.contains(Phase)) << Phase;
        Placed += int(TDepender::PhaseSet(Phase).count());
    }
    const QList<TDescription> Unphased{
        tdNone,         tdTable,        tdColumn,          tdDataType,         tdUDT,
        tdComment,      tdSelect,       tdCompareInfo,     tdIndexCompareInfo, tdFKCompareInfo,
        tdTrigger,      tdSelectColumn, tdRawSelectColumn, tdAlterPackage,     tdAlterPackBody,
        tdRefreshObjMod};
    EXPECT_EQ(Placed, DescriptionCount - Unphased.size());
    for (int I = 0; I < DescriptionCount; ++I)
        EXPECT_EQ(TDepender::FindPhase(TDescription(I)) < 0, Unphased.contains(TDescription(I))) << I;
}

// Steps of one side through OrderByPhase, named by their objects.
struct TOrderRig {
    TModelPool Pool;
    TBaseList Deps{QStringLiteral("Deps"), TDependency::StaticClass()};
    TBaseList Steps{QStringLiteral("Steps"), TDependItem::StaticClass()};
    TDepender Depender;
    // Only the source side's dependencies are set, which is why the tests pass false to the
    // sorting calls.
    TOrderRig() { Depender.WriteSourceDependents(&Deps); }
    // ID is read before Add and so equals the position in Steps. The object is a view whatever the
    // action, since the tests go by its name.
    TDependItem* Create(const QString& Name, TDescription Action) {
        auto* D = new TDependItem;
        D->SrcDepend = Pool.Named<TBaseView>(Name);
        D->CreateAction = Action;
        D->ID = Steps.Count();
        Steps.Add(D);
        return D;
    }
    QStringList Order() const {
        QStringList R;
        for (TPersistent* P : Steps)
            R << static_cast<TDependItem*>(P)->SourceName();
        return R;
    }
};

// K goes first by its phase, 16 against 31 for tdDropTable. V1 depends on V2, so within phase 31
// the step of V2 comes ahead although it was queued later.
TEST(ScriptStepsOrder, PhasesComeFirstThenDependenciesWithinAPhase) {
    TOrderRig R;
    R.Create("V1", tdDropTable);
    R.Create("V2", tdDropTable);
    R.Create("K", tdDropRefFK);
    AddDependency(R.Deps, "V1", "V2");
    R.Depender.OrderByPhase(&R.Steps, false);
    EXPECT_EQ(R.Order(), (QStringList{"K", "V2", "V1"}));
}

// FindPhase gives -1 for the kinds of P and Q, yet that must not sort them in front of V in phase
// 46.
TEST(ScriptStepsOrder, StepsOfNoPhaseAreKeptLastInQueueOrder) {
    TOrderRig R;
    R.Create("P", tdRefreshObjMod);
    R.Create("V", tdCreateView);
    R.Create("Q", tdAlterPackage);
    R.Depender.OrderByPhase(&R.Steps, false);
    EXPECT_EQ(R.Order(), (QStringList{"V", "P", "Q"}));
}

TEST(ScriptStepsOrder, WithoutTheSidesDependenciesTheListStandsAsItIs) {
    TOrderRig R;
    // Without dependencies the phases are not applied either; otherwise V would move ahead of Q.
    R.Depender.WriteSourceDependents(nullptr);
    R.Create("Q", tdAlterPackage);
    R.Create("V", tdCreateView);
    R.Depender.OrderByPhase(&R.Steps, false);
    EXPECT_EQ(R.Order(), (QStringList{"Q", "V"}));
}

TEST(ScriptStepsOrder, AnOracleTargetStripsDoubleQuotesFromTheDependencyNames) {
    TOrderRig R;
    R.Depender.WriteCvtTo(ctOracle);
    R.Create("V1", tdCreateView);
    R.Create("V2", tdCreateView);
    // The pointer is kept to show that the entry itself is rewritten. The steps carry unquoted
    // names, so the quotes have to go before V1 and V2 can be matched.
    TDependency* D = AddDependency(R.Deps, "\"V1\"", "\"V2\"");
    R.Depender.OrderByPhase(&R.Steps, false);
    EXPECT_EQ(D->ReferencingName, "V1");
    EXPECT_EQ(D->ReferencedName, "V2");
    EXPECT_EQ(R.Order(), (QStringList{"V2", "V1"}));
}

TEST(ScriptStepsOrder, SortUsingDependenciesOrdersByActionThenIdAndTheDependenciesByIds) {
    TOrderRig R;
    R.Create("A", tdCreateView);
    R.Create("B", tdCreateSchema);
    R.Create("C", tdCreateSchema);
    // B and C share an action and are settled by their IDs 1 and 2, while A comes last by its
    // action in spite of ID 0. Both dependencies have the same names, so ReferencingID alone puts
    // 3 before 9.
    AddDependency(R.Deps, "x", "y")->ReferencingID = 9;
    AddDependency(R.Deps, "x", "y")->ReferencingID = 3;
    R.Depender.SortUsingDependencies(&R.Steps, false);
    EXPECT_EQ(R.Order(), (QStringList{"B", "C", "A"}));
    EXPECT_EQ(R.Deps.Item<TDependency>(0)->ReferencingID, 3);
}

} // namespace
