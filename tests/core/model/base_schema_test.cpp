/*
 * Checks a schema object as the holder of its object lists: which lists it has, how it searches
 * them, links references between them, clears, walks and sorts them. Most tests fill a fresh
 * schema with a few objects, call one operation and look at the same objects again through the
 * pointers they kept. The lists own what is added, so those pointers are valid just as long as the
 * schema and the items live. Several expectations mark where sequences are treated differently
 * from the other kinds.
 */
#include "core/model/base_schema.h"
#include "core/model/base_table.h"
#include "core/model/catalog.h"
#include "core/model/column.h"
#include "core/model/constraint.h"
#include "core/model/general_definition.h"
#include "core/model/permission.h"

#include <gtest/gtest.h>

namespace {

// Creates an object, fills in its identity and passes it to the list; the returned pointer is for
// looking at it, not for deleting.
template <class T> T* AddObject(TBaseList* List, const char* Owner, const char* Name, int ID = 0) {
    auto* O = new T;
    O->WriteOwner(Owner);
    O->WriteName(Name);
    O->ID = ID;
    List->Add(O);
    return O;
}

TEST(BaseSchema, ListsInCreationOrderWithTheirDictionaries) {
    TBaseSchema S;
    // One row for each list with its title, the class it stores and whether it keeps a dictionary.
    // Three of the eleven do: tables, views and sequences.
    const struct {
        TBaseList* List;
        const char* Name;
        TClassRef Store;
        bool Dictionary;
    } Rows[] = {
        {S.Catalogs(), "Catalogs", TCatalog::StaticClass(), false},
        {S.Tables(), "Tables", TBaseTable::StaticClass(), true},
        {S.Views(), "Views", TBaseView::StaticClass(), true},
        {S.Procedures(), "Procedures", TStoredProcedure::StaticClass(), false},
        {S.Functions(), "Functions", TUserFunction::StaticClass(), false},
        {S.UDTs(), "User Defined Types", TUDT::StaticClass(), false},
        {S.Users(), "Users", TBaseUser::StaticClass(), false},
        {S.Roles(), "Roles", TRole::StaticClass(), false},
        {S.Synonyms(), "Synonyms", TSynonym::StaticClass(), false},
        {S.Sequences(), "Sequences", TBaseSequence::StaticClass(), true},
        {S.DDLTriggers(), "DDL Triggers", TTrigger::StaticClass(), false},
    };
    for (const auto& R : Rows) {
        EXPECT_EQ(R.List->ListName, R.Name);
        EXPECT_EQ(R.List->StoreClass(), R.Store) << R.Name;
        EXPECT_EQ(R.List->UseHashList(), R.Dictionary) << R.Name;
        EXPECT_TRUE(R.List->IsVisible) << R.Name;
    }
    // Without the dialect mapper registered a schema has no data map list.
    EXPECT_EQ(S.TSchema::FuncMapList, nullptr);
}

TEST(BaseSchema, FindTableByNameAndOwner) {
    TBaseSchema S;
    TBaseTable* Upper = AddObject<TBaseTable>(S.Tables(), "DBO", "ORDERS");
    TBaseTable* Sales = AddObject<TBaseTable>(S.Tables(), "sales", "Orders");
    TBaseTable Source;
    Source.WriteOwner("dbo");
    Source.WriteName("Orders");
    // With exact case dbo.Orders matches neither table: one differs in case, the other in owner.
    // Ignoring case on the next line finds DBO.ORDERS.
    EXPECT_EQ(S.FindTable(&Source, false, ""), nullptr);
    EXPECT_EQ(S.FindTable(&Source, true, ""), Upper);
    // A given owner takes the place of the source's own, so sales.Orders is found with exact case.
    EXPECT_EQ(S.FindTable(&Source, false, "sales"), Sales);
    EXPECT_EQ(S.FindTable(nullptr, true, ""), nullptr);
    EXPECT_EQ(S.FindSchemaObject(&Source, otSequence, true, ""), nullptr);
}

TEST(BaseSchema, FindAnyObjectSearchesTheKindsInTurnByTheirOwnOwner) {
    TBaseSchema S;
    TBaseView* View = AddObject<TBaseView>(S.Views(), "dbo", "V1");
    AddObject<TBaseSequence>(S.Sequences(), "dbo", "SEQ1");
    TRole* Role = AddObject<TRole>(S.Roles(), "", "Readers");
    TBaseView Probe;
    Probe.WriteOwner("dbo");
    Probe.WriteName("V1");
    // The owner passed in does not steer this search: the view is found under its own owner dbo,
    // unlike in FindTable.
    EXPECT_EQ(S.FindAnyObject(&Probe, false, "other"), View);
    TBaseSequence Seq;
    Seq.WriteOwner("dbo");
    Seq.WriteName("SEQ1");
    // The sequence exists with the same owner and name, yet this search does not cover sequences.
    EXPECT_EQ(S.FindAnyObject(&Seq, false, ""), nullptr);
    TRole R;
    R.WriteName("readers");
    EXPECT_EQ(S.FindAnyObject(&R, true, ""), Role);
}

// Foreign keys are resolved by the referenced name or by table id, and columns by the id of their
// type. A link that cannot be resolved has to end up null.
TEST(BaseSchema, SetFKLinksKeysByNameOrIdAndClearsStaleLinks) {
    TBaseSchema S;
    TBaseTable* Dept = AddObject<TBaseTable>(S.Tables(), "HR", "DEPT", 7);
    TBaseTable* Emp = AddObject<TBaseTable>(S.Tables(), "HR", "EMP", 8);
    AddObject<TBaseTable>(S.Tables(), "HR", "DEPT", 9); // a later namesake is never chosen

    auto* ById = new TForeignKey;
    ById->RefTableID = 8;
    // The names and the id disagree on purpose: DEPT has id 7 while 8 is EMP. The names win, so
    // the key must point to the first DEPT.
    auto* ByName = new TForeignKey;
    ByName->RefConstraintName = "PK_DEPT";
    ByName->RefTableName = "DEPT";
    ByName->RefTableOwner = "HR";
    ByName->RefTableID = 8;
    auto* Missing = new TForeignKey;
    Missing->RefTableID = 42;
    // Set to a wrong table beforehand to show that a failed lookup clears an old link instead of
    // leaving it.
    Missing->RefTable = Emp;
    auto* WrongCase = new TForeignKey;
    WrongCase->RefConstraintName = "PK_DEPT";
    // Names are compared exactly here, so dept does not find DEPT.
    WrongCase->RefTableName = "dept";
    WrongCase->RefTableOwner = "HR";
    for (TForeignKey* K : {ById, ByName, Missing, WrongCase})
        Emp->ForeignKeys()->Add(K);

    auto* Type = new TUDT;
    Type->ID = 300;
    S.UDTs()->Add(Type);
    auto* Typed = new TColumn;
    Typed->UDTType = 300;
    auto* Untyped = new TColumn;
    Emp->Columns()->Add(Typed);
    Emp->Columns()->Add(Untyped);

    // Called by its published name and not directly, which also checks that the method can be
    // reached that way.
    ASSERT_TRUE(CallPublished(&S, "SetFK", {nullptr}));
    EXPECT_EQ(ById->RefTable, Emp);
    EXPECT_EQ(ByName->RefTable, Dept);
    EXPECT_EQ(Missing->RefTable, nullptr);
    EXPECT_EQ(WrongCase->RefTable, nullptr);
    EXPECT_EQ(Typed->UDT, Type);
    EXPECT_EQ(Untyped->UDT, nullptr);

    auto* Other = new TColumn;
    Other->UDTType = 300;
    Emp->Columns()->Add(Other);
    // With false the call reports success but assigns nothing, so the new column stays without its
    // type although 300 exists.
    EXPECT_TRUE(S.AssignUDTToObjects(false));
    EXPECT_EQ(Other->UDT, nullptr);
}

TEST(BaseSchema, ClearListsLeavesSequences) {
    TBaseSchema S;
    // One object of its own class goes into each list. Create returns an owning pointer, and
    // release passes that ownership on to the list.
    for (TBaseList* L : {S.Catalogs(), S.Tables(), S.Views(), S.Procedures(), S.Functions(), S.UDTs(), S.Users(),
                         S.Roles(), S.Synonyms(), S.DDLTriggers(), S.Sequences()})
        L->Add(L->StoreClass()->Create().release());
    EXPECT_TRUE(S.ClearLists());
    for (TBaseList* L : {S.Catalogs(), S.Tables(), S.Views(), S.Procedures(), S.Functions(), S.UDTs(), S.Users(),
                         S.Roles(), S.Synonyms(), S.DDLTriggers()})
        EXPECT_EQ(L->Count(), 0) << L->ListName.toStdString();
    // Sequences survive the clearing, so code that wants an empty schema cannot rely on ClearLists
    // for them.
    EXPECT_EQ(S.Sequences()->Count(), 1);
}

TEST(BaseSchema, BaseListLoopWalksThePublishedVisibleListsAndStops) {
    TBaseSchema S;
    QStringList Seen;
    // Returning false stops the walk, and the walk then returns false as well.
    auto Visit = [&Seen](TBaseList* L, void*, void*) {
        Seen << L->ListName;
        return L->ListName != "Views";
    };
    EXPECT_FALSE(S.BaseListLoop(Visit, nullptr, nullptr));
    // Catalogs come first in creation order but are not visited.
    EXPECT_EQ(Seen, (QStringList{"Tables", "Views"}));

    Seen.clear();
    // Hiding the view list skips it, so the stopping condition is never met and the walk runs to
    // its end with true.
    S.Views()->IsVisible = false;
    EXPECT_TRUE(S.BaseListLoop(Visit, nullptr, nullptr));
    EXPECT_EQ(Seen, (QStringList{"Tables", "Procedures", "Functions"}));
}

// Child items are added in the wrong order so that each sort has something to do, and also to show
// which lists are left alone.
TEST(BaseSchema, SortsChildListsOfTablesAndViews) {
    TBaseSchema S;
    TBaseTable* T = AddObject<TBaseTable>(S.Tables(), "dbo", "T");
    // Added as 3, 1, 2 and expected by position as 1, 2, 3.
    for (int Pos : {3, 1, 2}) {
        auto* C = new TColumn;
        C->ColPos = Pos;
        T->Columns()->Add(C);
    }
    for (const char* Name : {"b", "a"}) {
        auto* I = new TIndex;
        I->WriteIndexName(Name);
        I->IndexType = itIndex;
        T->Indexes()->Add(I);
    }
    for (const char* User : {"zed", "amy"}) {
        auto* P = new TPermission;
        P->User = User;
        T->Permissions()->Add(P);
    }
    TBaseView* V = AddObject<TBaseView>(S.Views(), "dbo", "V");
    // By name b would stay in front of pk, so the primary index can come first just because of its
    // type.
    for (auto [Name, Type] : {std::pair{"b", itIndex}, {"pk", itPrimary}}) {
        auto* I = new TIndex;
        I->WriteIndexName(Name);
        I->IndexType = Type;
        V->Indexes()->Add(I);
    }
    AddObject<TStoredProcedure>(S.Procedures(), "x", "b");
    AddObject<TStoredProcedure>(S.Procedures(), "dbo", "a");

    // These calls sort the lists and, for tables and views, their child lists; the checks follow
    // after all three have run.
    S.SortTables();
    S.SortViews();
    S.SortProcedures();
    EXPECT_EQ(T->Columns()->Item<TColumn>(0)->ColPos, 1);
    EXPECT_EQ(T->Columns()->Item<TColumn>(2)->ColPos, 3);
    EXPECT_EQ(T->Indexes()->Item<TIndex>(0)->IndexName(), "b"); // indexes keep their load order
    EXPECT_EQ(T->Permissions()->Item<TPermission>(0)->User, "amy");
    EXPECT_EQ(V->Indexes()->Item<TIndex>(0)->IndexName(), "pk");
    EXPECT_EQ(S.Procedures()->Item<TStoredProcedure>(0)->ReadName(), "a");

    auto* Prop1 = new TExtendedProperty;
    Prop1->PropName = "z";
    auto* Prop2 = new TExtendedProperty;
    Prop2->PropName = "a";
    V->Properties()->Add(Prop1);
    V->Properties()->Add(Prop2);
    S.SortPermsAndProps(S.Views());
    // A null list is accepted and does nothing.
    S.SortPermsAndProps(nullptr);
    EXPECT_EQ(V->Properties()->Item<TExtendedProperty>(0)->PropName, "a");
}

TEST(BaseSchema, SmallLookupsAndTexts) {
    TBaseSchema S;
    // The schema is empty, so these answers depend on the number alone: 0 and 2 belong, 3 and -1
    // do not.
    EXPECT_TRUE(S.ObjectIDPartofSchema(0));
    EXPECT_TRUE(S.ObjectIDPartofSchema(2));
    EXPECT_FALSE(S.ObjectIDPartofSchema(3));
    EXPECT_FALSE(S.ObjectIDPartofSchema(-1));
    EXPECT_EQ(S.ListImageIndex("Tables"), 0);
    EXPECT_EQ(S.ListImageIndex("DDL Triggers"), 14);
    // The title must match in exact case; an unknown one gives -1.
    EXPECT_EQ(S.ListImageIndex("tables"), -1);
    EXPECT_TRUE(S.GetSchemaList().isEmpty());
    TBaseTable T;
    TBaseView V;
    EXPECT_EQ(S.TriggersForObject(&T), T.Triggers());
    // A view has no trigger list to offer here, so callers must be ready for null.
    EXPECT_EQ(S.TriggersForObject(&V), nullptr);
    EXPECT_EQ(S.GetSearchList(otUDT), S.UDTs());
    // Null although the schema does have a sequence list, so callers cannot count on a list for
    // each object kind.
    EXPECT_EQ(S.GetSearchList(otSequence), nullptr);

    EXPECT_EQ(TBaseSchema::CvtActions(207), "CreateView");
    // A code without a text gives an empty string and not an error. The constraint type and the
    // restrict action below behave the same way.
    EXPECT_EQ(TBaseSchema::CvtActions(1), "");
    EXPECT_EQ(TBaseSchema::CvtProtect(204), "Grant_W_Grant");
    EXPECT_EQ(TBaseSchema::CvtConstraintType(ctConverted), "");
    // Two index types share one text, so the type cannot be recovered from it.
    EXPECT_EQ(TBaseSchema::CvtIndexType(itPXML), "XML");
    EXPECT_EQ(TBaseSchema::CvtIndexType(itXML), "XML");
    EXPECT_EQ(TBaseSchema::CvtIndexType(itHashIndex), "HashIndex");
    EXPECT_EQ(TBaseSchema::CvtProcedureType(ptNumbered), "SQL");
    EXPECT_EQ(TBaseSchema::CvtReferentialAction(raSetDefault), "SetDefault");
    EXPECT_EQ(TBaseSchema::CvtReferentialAction(raRestrict), "");
    EXPECT_EQ(TBaseSchema::CvtSortDirection(sdNA), "NA");
    EXPECT_EQ(TBaseSchema::CvtTriggerOwner(toDB), "DB");
    EXPECT_EQ(TBaseSchema::CvtTriggerType(ttCLR), "CLR");
    EXPECT_EQ(TBaseSchema::CvtUDTType(utTableType), "TableType");
    EXPECT_EQ(TBaseSchema::CvtUserType(utKey), "Key");
    EXPECT_EQ(TBaseSchema::CvtFunctionType(ftAggregate), "Aggregate");
}

} // namespace
