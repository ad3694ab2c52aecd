/*
 * Runs whole schema compares and checks what the engine leaves behind: result groups with their
 * statuses, log lines, alerts, comparer settings and the state after a failure. Tests fill the
 * fixture's Source and Target, set options, call Compare() and read the results back through the
 * project. Two table classes with special property getters interrupt the walk from inside, since
 * the engine reads declared properties while comparing a pair. After an interrupted compare no
 * partial groups may remain.
 */
#include "compare_test_support.h"

#include "core/base/errors.h"
#include "core/project/message_bus.h"
#include "core/sql/def_convert.h"
#include "schema/sqlserver/sqlserver_objects.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "schema/sqlserver/sqlserver_table.h"

namespace {

class CompareEngineWalk : public CompareFixture {
protected:
    void SetUp() override { MakeProject("TSQL2016Schema", "TSQL2016Schema"); }
};

// Keeps the order of the groups, which the test below relies on for its first four names.
QStringList GroupNames(const TCompareResults* R) {
    QStringList Names;
    for (TPersistent* Item : *R->ResultGroups())
        Names << As<TCompareResultGroup>(Item)->ObjectType;
    return Names;
}

TEST_F(CompareEngineWalk, OneGroupPerListWithEachStatus) {
    AddColumn(AddTable(Source, "Same"), "a");
    AddColumn(AddTable(Target, "Same"), "a");
    AddTable(Source, "OnlySource");
    AddTable(Target, "OnlyTarget");
    // Source "a" is a nullable int and target "a" a bigint, so exactly two properties differ. They
    // come back as "DataType,Nullable," with a comma after the last name too, which code splitting
    // the list must expect.
    TColumn* S = AddColumn(AddTable(Source, "Changed"), "a");
    TColumn* T = AddColumn(AddTable(Target, "Changed"), "a", "bigint");
    S->Nullable = true;
    (void)T;

    ASSERT_TRUE(Compare()) << Engine->ErrorMsg().toStdString();
    const QStringList Names = GroupNames(Project->CompareResults());
    ASSERT_GE(Names.size(), 4);
    EXPECT_EQ(Names.mid(0, 4), QStringList({"Tables", "Views", "Procedures", "Functions"}));

    TCompareResultGroup* Tables = Group("Tables");
    ASSERT_EQ(Tables->GetResultCount(), 4);
    // Sorted by "name owner": Changed, OnlySource, OnlyTarget, Same.
    EXPECT_EQ(NameOf(Tables->Result(0)->Source), "dbo.Changed");
    EXPECT_EQ(Tables->Result(0)->Status, osModified);
    EXPECT_TRUE(Tables->Result(0)->ColumnModified);
    EXPECT_TRUE(Tables->Result(0)->GetSelected());
    EXPECT_EQ(Tables->Result(1)->Status, osDeleted);
    EXPECT_TRUE(Tables->Result(1)->GetSelected());
    EXPECT_EQ(Tables->Result(2)->Status, osAdded);
    EXPECT_EQ(Tables->Result(3)->Status, osSame);
    EXPECT_FALSE(Tables->Result(3)->GetSelected());
    EXPECT_TRUE(Tables->Modified);

    const TCompareResult* Col = SubGroup(Tables->Result(0), "Columns")->Result(0);
    EXPECT_EQ(Col->Status, osModified);
    EXPECT_EQ(Col->ModFieldsList, "DataType,Nullable,");

    // Empty against empty: a group that counts as modified and holds nothing.
    EXPECT_TRUE(Group("Views")->Modified);
    EXPECT_EQ(Group("Views")->GetResultCount(), 0);
}

TEST_F(CompareEngineWalk, LogsTheListLineForTheFirstModifiedObjectOnly) {
    CompareOptions()->SetLogResults(true);
    for (const char* Name : {"T1", "T2", "T3"}) {
        AddColumn(AddTable(Source, Name), "a");
        AddColumn(AddTable(Target, Name), "a", "bigint");
    }
    ASSERT_TRUE(Compare());
    const QString Property = QStringLiteral(": Src:DataType  Tgt:DataType {int - bigint}");
    // Three tables give two property lines each, 6 in all, plus a single list line, which follows
    // the two lines of T1. T2 and T3 add no list line because the group is already known to be
    // modified.
    const QStringList Expected{
        Property,
        Property,
        QStringLiteral("from Source Tables from Target Tables Src Item: dbo.T1 Tgt Item: dbo.T1: { - }"),
        Property,
        Property,
        Property,
        Property};
    // Stops the test here when no log was made, since the next line dereferences the pointer.
    ASSERT_NE(Project->CompareResults()->LogFile, nullptr);
    EXPECT_EQ(*Project->CompareResults()->LogFile, Expected);
}

TEST_F(CompareEngineWalk, AlertsAboutIgnoredCategories) {
    TableOptions()->SetIgnoreDefaults(true);
    TableOptions()->SetIgnoreBindings(true);
    ASSERT_TRUE(Compare());
    const TAlertList* Alerts = Source->SchemaAlerts();
    ASSERT_EQ(Alerts->Count(), 2);
    EXPECT_EQ(Alerts->AlertItem(0)->Msg, "Ignoring Defaults ");
    EXPECT_EQ(Alerts->AlertItem(1)->Msg, "Ignoring Bindings ");
    EXPECT_EQ(Alerts->AlertItem(0)->AlertType, esWarning);

    // Removes the two alerts of the first compare, which would otherwise still be counted. The
    // pointer in Alerts is used again afterwards, so clearing must empty the list and not replace
    // it. Both earlier options remain set, yet a single alert is expected.
    Source->SchemaAlerts()->Clear();
    TableOptions()->SetIgnoreIndexAndConstraintNames(true);
    ASSERT_TRUE(Compare());
    ASSERT_EQ(Alerts->Count(), 1);
    EXPECT_TRUE(Alerts->AlertItem(0)->Msg.startsWith("Ignoring Index and Constraint Names"));
}

TEST_F(CompareEngineWalk, ASideReadWithoutSomeObjectsGetsACriticalAlert) {
    AddTable(Target, "Gone");
    // Stands in for a source that was read with a gap. "Gone" would look like a table only the
    // target has, so the compare must add a fatal alert naming the affected list, and only on the
    // side with the gap.
    Source->SchemaAlerts()->AddAlert(esBad, QStringLiteral("Snapshot object skipped"),
                                     QStringLiteral("Item 1 (\"Gone\") of \"Tables\" was skipped: unknown class"));
    ASSERT_TRUE(Compare());
    const TAlertList* Alerts = Source->SchemaAlerts();
    ASSERT_EQ(Alerts->Count(), 2);
    EXPECT_EQ(Alerts->AlertItem(1)->AlertType, esFatal);
    EXPECT_TRUE(Alerts->AlertItem(1)->Msg.contains(QStringLiteral("(Tables)")))
        << Alerts->AlertItem(1)->Msg.toStdString();
    EXPECT_EQ(Target->SchemaAlerts()->Count(), 0);
}

TEST_F(CompareEngineWalk, DefinitionComparersTakeTheCompareOptions) {
    CompareOptions()->SetIgnoreScriptCase(true);
    CompareOptions()->SetIgnoreSquareBrackets(true);
    // One option is set the other way round, so a comparer that simply switched everything on
    // would fail. All options and the mapping come before the engine, as the comparers are
    // inspected right after construction without a compare.
    CompareOptions()->SetIgnoreSpaces(false);
    Map("a", "b");
    TCompareEngine E(Project.get());
    for (const TDefConvert* D : {E.SrcDefConvert(), E.TgtDefConvert()}) {
        EXPECT_NE(dynamic_cast<const TSS_DefConvert*>(D), nullptr);
        EXPECT_TRUE(D->IgnoreCase);
        EXPECT_TRUE(D->IgnoreSquareBrackets);
        EXPECT_FALSE(D->IgnoreWhiteSpace);
        EXPECT_TRUE(D->HasOwnerMapping);
        EXPECT_EQ(D->Lang, TDefConvert::LangSQLServer);
    }
    EXPECT_TRUE(E.MappingActive());
}

TEST_F(CompareEngineWalk, MissingProjectOrSchemas) {
    // A null project is refused by the constructor, while a project without schemas gives a usable
    // engine whose compare returns false and leaves no groups.
    EXPECT_THROW(TCompareEngine(nullptr), EZelvoError);

    TSchemaCompareProject Empty;
    TCompareEngine E(&Empty);
    EXPECT_FALSE(E.CompareSchemas());
    EXPECT_EQ(Empty.CompareResults()->ResultGroups()->Count(), 0);
}

// A table whose property read stands for the program closing half-way through a compare.
class TClosingTable : public TSQL2016Table {
    // Q_GADGET in a source file needs the generated .moc included at the end of that file, or the
    // meta-object of this class is missing at link time.
    Q_GADGET
    ZELVO_CLASS(TClosingTable)
    Q_PROPERTY(int Trip READ Trip)

public:
    // The value is 0 on both sides and so makes no difference; what matters is that merely reading
    // it raises the closing flag.
    int Trip() const {
        SetProgramClosing(true);
        return 0;
    }
};

TEST_F(CompareEngineWalk, ProgramClosingStopsTheCompareAndEmptiesTheResults) {
    AddTable(Source, "A");
    AddTable(Target, "A");
    for (TBaseSchema* S : {Source, Target}) {
        auto* T = new TClosingTable;
        // "Z" sorts after "A", so an ordinary pair comes first and there is already work to
        // discard when the flag goes up.
        T->WriteName("Z");
        T->WriteOwner("dbo");
        S->Tables()->Add(T);
    }
    const bool Ok = Compare();
    // The flag is global to the program, so it is taken back before the first check; left set, it
    // would stop the compares of later tests.
    SetProgramClosing(false);
    EXPECT_FALSE(Ok);
    EXPECT_EQ(Project->CompareResults()->ResultGroups()->Count(), 0);
}

// A table whose property read fails.
class TFailingTable : public TSQL2016Table {
    Q_GADGET
    ZELVO_CLASS(TFailingTable)
    Q_PROPERTY(int Boom READ Boom)

public:
    int Boom() const { throw EZelvoError(QStringLiteral("the catalog row is damaged")); }
};

TEST_F(CompareEngineWalk, AnErrorInsideEndsTheCompareWithItsMessage) {
    // Both sides get the table, because the getter is read only when a pair has its properties
    // compared.
    for (TBaseSchema* S : {Source, Target}) {
        auto* T = new TFailingTable;
        T->WriteName("F");
        T->WriteOwner("dbo");
        S->Tables()->Add(T);
    }
    EXPECT_FALSE(Compare());
    // The text of the exception must arrive unchanged, as the caller gets false and not the
    // exception itself.
    EXPECT_EQ(Engine->ErrorMsg(), "the catalog row is damaged");
    EXPECT_EQ(Project->CompareResults()->ResultGroups()->Count(), 0);
}

TEST_F(CompareEngineWalk, APairThatNeedsConvertingIsComparedAfterConverting) {
    MakeProject("TSQL2016Schema", "TSQL2005Schema");
    AddTable(Source, "T");
    ASSERT_TRUE(Compare(false)) << Engine->ErrorMsg().toStdString();
    // Asks the project for its source schema, because after the conversion the fixture's Source
    // pointer no longer stands for the schema that was compared.
    EXPECT_EQ(Project->SourceSchema()->ClassName(), "TSQL2005Schema");
    EXPECT_EQ(Group("Tables")->GetResultCount(), 1);
}

TEST_F(CompareEngineWalk, DiagramsOfA2000SourceAreNotSupportedOnA2005Target) {
    MakeProject("TSQL2000Schema", "TSQL2005Schema");
    auto* Src = static_cast<TSQL2000Schema*>(Source);
    AddItem<TDiagram>(Src->ReadDiagrams(), "d1", "dbo");
    AddItem<TDiagram>(Src->ReadDiagrams(), "d2", "dbo");
    AddItem<TDiagram>(static_cast<TSQL2005Schema*>(Target)->ReadDiagrams(), "d1", "dbo");
    ASSERT_TRUE(Compare()) << Engine->ErrorMsg().toStdString();
    const TCompareResultGroup* G = Group("Diagrams");
    ASSERT_NE(G, nullptr);
    EXPECT_TRUE(G->NotSupportedGroup);
    // Although "d1" exists on both sides it isn't paired: the two rows are the source's d1 and d2,
    // each without a target, and the target's own diagram gets no row.
    ASSERT_EQ(G->GetResultCount(), 2);
    for (int I = 0; I < 2; ++I) {
        EXPECT_EQ(G->Result(I)->Status, osDeleted);
        EXPECT_NE(G->Result(I)->Source, nullptr);
        EXPECT_EQ(G->Result(I)->Target, nullptr);
    }
    // The 2005 lists beyond the 2000 class's are shown as the target's alone.
    const TCompareResultGroup* Schemas = Group("Schemas");
    ASSERT_NE(Schemas, nullptr);
    EXPECT_TRUE(Schemas->NotSupportedGroup);
}

} // namespace

#include "compare_engine_test.moc"
