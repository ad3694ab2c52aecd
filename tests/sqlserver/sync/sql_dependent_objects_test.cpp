/*
 * Exercises how the alter engine drops and puts back objects that stand in the way of a change to
 * a table, a type or an XML schema collection. The tests fill the rig's source and target schemas,
 * declare dependency edges or security policies where the case needs them, call one engine method
 * and compare the queued steps as text. Drops are derived from what the target holds, while the
 * source mostly decides what is created again. The engine keeps its steps between calls, so a test
 * that calls it again after steps were queued clears them first.
 */
#include "tests/sqlserver/sync/alter_rig.h"

#include "core/model/constraint.h"
#include "core/model/permission.h"
#include "schema/sqlserver/sqlserver_code.h"
#include "schema/sqlserver/sqlserver_objects.h"
#include "schema/sqlserver/sqlserver_security.h"

namespace {

class SqlObjectChangesDependents : public SqlAlterRig {
protected:
    // Referencing depends on Referenced, as the target's dependency analysis lists it.
    void Depends(TSchema* Schema, int Referencing, int Referenced) {
        // The list is made on the first call for a schema and later calls append to it, so a test
        // can declare several edges one by one.
        if (!Schema->ComplexDependencyList())
            Schema->WriteComplexDependencyList(std::make_unique<TBaseList>(QStringLiteral("deps")));
        auto* D = new TDependency;
        D->ReferencingID = Referencing;
        D->ReferencedID = Referenced;
        Schema->ComplexDependencyList()->Add(D);
    }
    // Schema has to be a TSQLSvrSchema, because the cast result is used directly. The owner is
    // written as DBO while the expected steps say dbo, so a match has to ignore case.
    static TSQLSecurityPolicy* Policy(TSQLSvrBaseSchema* Schema, const QString& Name, const QString& Bound,
                                      bool Enabled = true) {
        auto* P = AddTo<TSQLSecurityPolicy>(dynamic_cast<TSQLSvrSchema*>(Schema)->ReadSecurityPolicy(), Name);
        P->IsEnabled = Enabled;
        auto* Pred = new TSQLSecurityPredicates;
        Pred->BoundName = Bound;
        Pred->BoundOwner = QStringLiteral("DBO");
        P->ReadPredicates()->Add(Pred);
        return P;
    }
    QString Joined() const { return Steps().join(u" | "_qs); }
};

TEST_F(SqlObjectChangesDependents, PoliciesBoundToARecreatedTableAreDroppedAndCreatedAgainFrom2016) {
    auto [S, T] = Tables();
    Engine->CheckForSecurityPolicy(S, T);
    EXPECT_TRUE(Steps().isEmpty()) << "a 2008 target has no policies";

    MakeProject(new TSQL2016Schema, new TSQL2016Schema);
    auto [S16, T16] = Tables<TSQL2016Table>();
    Policy(Target, u"rls"_qs, u"T"_qs);
    Policy(Target, u"off"_qs, u"t"_qs, false);
    Policy(Target, u"other"_qs, u"u"_qs);
    Policy(Source, u"rls"_qs, u"t"_qs);
    Policy(Source, u"src_only"_qs, u"t"_qs, false);
    Engine->CheckForSecurityPolicy(S16, T16);
    // Drops follow the target's policies and creates the source's. The policy off is only dropped,
    // as the source lacks it, and src_only is only created, as the target lacks it. The policy
    // other is bound to u and gives no step.
    EXPECT_EQ(Steps(),
              (QStringList{u"drop:tdDropSecPolicy dbo.rls"_qs, u"drop:tdDropSecPolicy dbo.off"_qs,
                           u"create:tdCreateSecPolicy dbo.rls"_qs, u"create:tdCreateSecPolicy dbo.src_only"_qs}))
        << "a disabled policy still binds its table; unrelated policies stay";

    Engine->Steps()->Clear();
    dynamic_cast<TSQLSvrSchema*>(Target)->ReadSecurityPolicy()->Clear();
    Engine->CheckForSecurityPolicy(S16, T16);
    EXPECT_TRUE(Steps().isEmpty()) << "with no target policy on the table the source ones come by their own entries";
}

TEST_F(SqlObjectChangesDependents, DependentFunctionsOfARecreatedTableAreRescriptedOnce) {
    auto [S, T] = Tables(1, 1);
    auto* TF = AddTo<TSQL2005UserFunction>(Target->Functions(), u"f"_qs, 10);
    auto* TG = AddTo<TSQL2005UserFunction>(Target->Functions(), u"g"_qs, 11);
    AddTo<TSQL2005UserFunction>(Target->Functions(), u"loose"_qs, 12);
    // The flag is set on the source's f alone. The function loose has the same direct edge to the
    // table but no flag, so it must give no step.
    AddTo<TSQL2005UserFunction>(Source->Functions(), u"f"_qs)->SchemaBound = true;
    AddTo<TSQL2005UserFunction>(Source->Functions(), u"g"_qs);
    AddTo<TSQL2005UserFunction>(Source->Functions(), u"loose"_qs);
    Depends(Target, TF->ID, T->ID);
    Depends(Target, 12, T->ID);
    // The edges form a loop: f refers to itself, g to f and f to g. A walk that did not remember
    // what it had queued would repeat steps or never end. g has no edge to the table and no flag,
    // yet it follows through f.
    Depends(Target, TF->ID, TF->ID); // f calls itself
    Depends(Target, TG->ID, TF->ID);
    Depends(Target, TF->ID, TG->ID); // and g calls f back
    Engine->SetDependencyLists();
    Engine->DependObjectCheck(S, T, true);
    EXPECT_EQ(Steps(), (QStringList{u"drop:tdDropObjectItem dbo.f"_qs, u"create:tdCreateObjectItem dbo.f"_qs,
                                    u"drop:tdDropObjectItem dbo.g"_qs, u"create:tdCreateObjectItem dbo.g"_qs}))
        << "only schema-bound functions block the table; what they call follows. " << Joined().toStdString();
}

TEST_F(SqlObjectChangesDependents, MemoryOptimisedAndVersionedTablesTakeTheirRoutinesAndVersioning) {
    auto [S, T] = Tables(1, 1);
    AddTo<TSQL2005StoredProcedure>(Target->Procedures(), u"p"_qs, 20);
    AddTo<TSQL2005StoredProcedure>(Source->Procedures(), u"p"_qs);
    Depends(Target, 20, T->ID);
    Engine->SetDependencyLists();
    Engine->DependObjectCheck(S, T, true);
    EXPECT_TRUE(Steps().isEmpty()) << "a procedure does not block an ordinary table";

    // Only this flag on the target table changes between the two calls, so the drop and create of
    // p come from it and not from the edge, which was there before.
    T->IsMemoryOpt = true;
    Engine->DependObjectCheck(S, T, true);
    EXPECT_EQ(Steps(), (QStringList{u"drop:tdDropObjectItem dbo.p"_qs, u"create:tdCreateObjectItem dbo.p"_qs}));

    Engine->Steps()->Clear();
    // Cleared so that p is not queued again and the versioning step stands alone.
    T->IsMemoryOpt = false;
    T->TemporalType = 2;
    T->HistoryTableName = QStringLiteral("t_history");
    T->HistoryTableOwner = QStringLiteral("dbo");
    Engine->DependObjectCheck(S, T, true);
    EXPECT_EQ(Steps(), QStringList{u"drop:tdStopIndexVer "_qs});
    // The step's text ends after its kind, with no object name, so the table is checked on the
    // item itself.
    EXPECT_EQ(static_cast<const TDependItem*>(Engine->Steps()->Items(0))->TgtTable, T);
}

TEST_F(SqlObjectChangesDependents, RecreatedTypeDropsAndRecreatesTheRoutinesUsingIt) {
    auto* SU = AddTo<TSQL2008UDT>(Source->UDTs(), u"money_t"_qs);
    auto* TU = AddTo<TSQL2008UDT>(Target->UDTs(), u"money_t"_qs, 5);
    SU->BaseType = QStringLiteral("decimal");
    TU->BaseType = QStringLiteral("int");
    // selected in the make list, kept in the target, without a source, and a procedure the source lost
    auto* Changed = AddTo<TSQL2005UserFunction>(Target->Functions(), u"changed"_qs, 30);
    AddTo<TSQL2005UserFunction>(Target->Functions(), u"target_only"_qs, 31);
    AddTo<TSQL2005StoredProcedure>(Target->Procedures(), u"kept"_qs, 32);
    AddTo<TSQL2005StoredProcedure>(Target->Procedures(), u"lost"_qs, 33);
    auto* SrcChanged = AddTo<TSQL2005UserFunction>(Source->Functions(), u"changed"_qs);
    AddTo<TSQL2005StoredProcedure>(Source->Procedures(), u"kept"_qs);
    for (int ID : {30, 31, 32, 33})
        Depends(Target, ID, TU->ID);
    // The edge points at id 99 while the type has id 5, so it must add no step.
    Depends(Target, 34, 99); // another type's user
    TCompareResult* FR = Result(osModified, SrcChanged, Changed);
    FR->WriteSelected(true);
    // This entry is why changed is dropped with tdDropObject, while the three users without an
    // entry get tdDropDependObject.
    auto Item = std::make_unique<TMakeItem>();
    Item->ObjectKind = otFunction;
    Item->Status = osModified;
    Item->Result = FR;
    Engine->MakeList().push_back(std::move(Item));

    Engine->ScriptModifiedUDT(Result(osModified, SU, TU), false);
    // The type's drop leads the list and its create ends it, with the routines between. The source
    // lacks both target_only and lost, but the function target_only is created again, while the
    // procedure lost is only dropped.
    EXPECT_EQ(Steps(),
              (QStringList{u"drop:tdDropUDT dbo.money_t"_qs, u"drop:tdDropObject dbo.changed"_qs,
                           u"create:tdCreateObject dbo.changed"_qs, u"drop:tdDropDependObject dbo.target_only"_qs,
                           u"create:tdCreateObject dbo.target_only"_qs, u"drop:tdDropDependObject dbo.kept"_qs,
                           u"create:tdCreateObject dbo.kept"_qs, u"drop:tdDropDependObject dbo.lost"_qs,
                           u"create:tdCreateUDTObject dbo.money_t"_qs}))
        << Joined().toStdString();
    // Of the four users the call returns lost, the one with no create step above. No edges were
    // declared for the source type, so it gives null.
    EXPECT_EQ(Engine->DropUDTRoutines(TU)->ReadName(), u"lost"_qs);
    EXPECT_EQ(Engine->DropUDTRoutines(SU), nullptr);
}

TEST_F(SqlObjectChangesDependents, RetypedXmlColumnTakesDownOnlyItsXmlIndexes) {
    auto [S, T] = Tables();
    TXMLSchemaCollection X;
    X.WriteName(u"Orders"_qs);
    X.WriteOwner(u"dbo"_qs);
    TSQL2008Column* Doc = AddColumn(T, u"doc"_qs, u"xml"_qs);
    Doc->CollectionName = QStringLiteral("Orders");
    Doc->CollectionOwner = QStringLiteral("dbo");
    AddColumn(T, u"notes"_qs, u"xml"_qs);
    // Adds one key column and returns the index as TSQL2008Index, the type through which the XML
    // fields are set.
    auto On = [](TIndex* I, const char* Column) {
        auto* C = new TConstraintCol;
        C->ColName = QString::fromLatin1(Column);
        I->Columns()->Add(C);
        return static_cast<TSQL2008Index*>(I);
    };
    On(AddIndex(T, u"ix_id"_qs, itIndex), "id");
    On(AddIndex(T, u"px_notes"_qs, itPXML), "notes");
    auto* Sec = On(AddIndex(T, u"sx_path"_qs, itXML), "doc");
    Sec->XMLPrimaryIndex = QStringLiteral("px_doc");
    Sec->XMLSecondaryType = QStringLiteral("PATH");
    On(AddIndex(T, u"px_doc"_qs, itPXML), "doc");
    auto* Gone = On(AddIndex(T, u"sx_value"_qs, itXML), "doc");
    Gone->XMLPrimaryIndex = QStringLiteral("px_doc");
    Gone->XMLSecondaryType = QStringLiteral("VALUE");
    // The source has just this index, and its upper-case name still matches sx_path. So sx_path is
    // created again and sx_value is not. The primary px_doc is missing from the source too, yet it
    // is put back.
    AddIndex(S, u"SX_PATH"_qs, itXML);

    EXPECT_TRUE(Engine->ReleaseSchemaCollection(&X, true));
    // The steps follow the order of the target's indexes: sx_path gives a create, px_doc a drop
    // and a create, sx_value nothing. ix_id and px_notes sit on other columns and are left alone.
    // The column steps come after the index steps.
    EXPECT_EQ(Steps(), (QStringList{u"create:tdCreateSecXMLIndex sx_path"_qs, u"drop:tdDropXMLIndex px_doc"_qs,
                                    u"create:tdCreatePXMLIndex px_doc"_qs, u"drop:tdFixColsForDropSchemaCol doc"_qs,
                                    u"create:tdRetColsForDropCollect doc"_qs}))
        << "the primary's drop takes its secondary indexes; one the source lost is not put back. "
        << Joined().toStdString();
}

} // namespace
