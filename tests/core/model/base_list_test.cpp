/*
 * Checks how object lists, collections and alert lists own, find, sort and copy their items. A
 * counter of live TTracked objects makes ownership visible: tests compare it after deleting,
 * extracting and clearing, so each test has to free what it creates or later counts are wrong.
 * Small helpers build named objects and turn a list into its names, which lets an order be checked
 * in one comparison. The dictionary tests treat the list and its keys as two separate things,
 * because an item can be in the list without a key or under several.
 */
#include "core/meta/base_collection.h"
#include "core/model/alert_list.h"
#include "core/model/base_list.h"
#include "core/model/definition.h"
#include "core/model/model_registration.h"

#include <gtest/gtest.h>

namespace {

// Counts its destructions so ownership shows.
class TTracked : public TBaseObject {
    Q_GADGET
    ZELVO_CLASS(TTracked)

public:
    // Shared by all tests in the process; it must be back at 0 when a test ends.
    static inline int Alive = 0;
    TTracked() { ++Alive; }
    ~TTracked() override { --Alive; }
    // Gives the key under which AddItem files the object; the argument plays no part.
    QString GetDictName(const TBasicObject*) const override { return ReadName(); }
};

// Has no RegisterClass call here, in contrast to TTracked, so Copy can be tested with such a
// class.
class TUnregistered : public TBaseObject {
    Q_GADGET
    ZELVO_CLASS(TUnregistered)
};

// Returns a plain pointer that nobody owns yet: the caller must add it to an owning list or delete
// it.
TTracked* Named(const QString& Name, int ID = 0, const QString& Owner = QString()) {
    auto* T = new TTracked;
    T->WriteName(Name);
    T->WriteOwner(Owner);
    T->ID = ID;
    return T;
}

// Shows an empty slot as "-". The cast is unchecked, so the list may hold nothing but TBaseObject
// descendants and nulls.
QStringList NamesOf(const TBaseList& L) {
    QStringList R;
    for (TPersistent* P : L)
        R << (P ? static_cast<TBaseObject*>(P)->ReadName() : QStringLiteral("-"));
    return R;
}

TEST(BaseList, CreateAndOwnership) {
    {
        // The inner block ends the life of the list before the final count, which then proves that
        // the remaining item was freed with it.
        TBaseList L("Tables", TTracked::StaticClass());
        EXPECT_EQ(L.ListName, "Tables");
        EXPECT_EQ(L.StoreClass(), TTracked::StaticClass());
        EXPECT_TRUE(L.IsVisible);
        EXPECT_FALSE(L.UseHashList());
        L.Add(Named("a"));
        L.Add(Named("b"));
        L.Add(Named("c"));
        L.Delete(0);
        EXPECT_EQ(TTracked::Alive, 2);
        TPersistent* B = L.Items(0);
        // Extract hands the object over without destroying it, so the count stays at 2 and the
        // test deletes it itself.
        EXPECT_EQ(L.Extract(B), B);
        EXPECT_EQ(TTracked::Alive, 2);
        delete B;
        L.ChangeStoreClass(TBaseObject::StaticClass());
        EXPECT_EQ(L.StoreClass(), TBaseObject::StaticClass());
        // The new object belongs to the unique_ptr and not to a list; it is gone at the end of the
        // block as well.
        std::unique_ptr<TPersistent> N = TBaseList::GetNewObject(TTracked::StaticClass());
        EXPECT_EQ(N->ClassType(), TTracked::StaticClass());
    }
    EXPECT_EQ(TTracked::Alive, 0);
}

TEST(BaseList, ReserveKeepsTheItemsAndTheirKeys) {
    TBaseList L("Tables", TTracked::StaticClass());
    L.WriteUseHashList(true);
    L.AddItem(Named("a"));
    L.AddItem(Named("b"));
    // With two items in the list, -1, 0 and 1 all ask for less than is in use. None of them may
    // drop an item or its key.
    for (const int Capacity : {-1, 0, 1, 64}) {
        L.Reserve(Capacity);
        EXPECT_EQ(NamesOf(L), QStringList({"a", "b"})) << Capacity;
        EXPECT_EQ(L.GetDict("b"), L.Items(1)) << Capacity;
    }
    L.AddItem(Named("c"));
    EXPECT_EQ(NamesOf(L), QStringList({"a", "b", "c"}));
    EXPECT_EQ(L.GetDict("c"), L.Items(2));
}

TEST(BaseList, DictionaryLookups) {
    TBaseList L;
    TTracked* First = Named("Tab1");
    L.AddDict("Tab1", First);
    EXPECT_EQ(L.GetDict("Tab1"), nullptr); // dictionary off: nothing is found
    // Clearing frees the first object, so the pointer is set anew below before it is used again.
    L.Clear();
    L.WriteUseHashList(true);
    First = Named("Tab1");
    TTracked* Second = Named("Tab1");
    EXPECT_EQ(L.AddDict("Tab1", First), 0);
    EXPECT_EQ(L.AddDict("Tab1", Second), 1); // the duplicate joins the list but not the dictionary
    EXPECT_EQ(L.Count(), 2);
    EXPECT_EQ(L.GetDict("Tab1"), First);
    EXPECT_EQ(L.GetDict("TAB1"), nullptr); // keys are exact

    TTracked* ById = Named("x");
    // The id is filed as its decimal text, so the lookup by "42" finds the same object.
    L.AddByID(42, ById);
    EXPECT_EQ(L.GetByID(42), ById);
    EXPECT_EQ(L.GetDict("42"), ById);

    // The key is taken by First and stays with it. A key that is still free, such as alias below,
    // is added, so one object can have several.
    L.UpdateDict("Tab1", Second);
    EXPECT_EQ(L.GetDict("Tab1"), First);
    L.UpdateDict("alias", Second);
    EXPECT_EQ(L.GetDict("alias"), Second);

    // The object's own key on AddItem.
    TTracked* Own = Named("Mine");
    L.AddItem(Own);
    EXPECT_EQ(L.GetDict("Mine"), Own);
    L.AddItem(Named("")); // empty key: appended without one
    // The five are First, Second, ById, Own and the unnamed one.
    EXPECT_EQ(L.Count(), 5);

    EXPECT_TRUE(L.RenameDict("Mine", "Yours"));
    EXPECT_EQ(L.GetDict("Mine"), nullptr);
    EXPECT_EQ(L.GetDict("Yours"), Own);

    const int Slot = L.AddNilDict();
    EXPECT_EQ(L.Items(Slot), nullptr);

    // Deleting drops every key of the item; extracting keeps them.
    L.Remove(Second);
    // Second also bears the name Tab1, but that key belongs to First and must survive the removal.
    EXPECT_EQ(L.GetDict("alias"), nullptr);
    EXPECT_EQ(L.GetDict("Tab1"), First);
    L.Extract(Own);
    EXPECT_EQ(L.GetDict("Yours"), Own);
    // The key still leads to this object after its deletion, so it must not be looked up again
    // before the dictionary is replaced below.
    delete Own;

    L.WriteUseHashList(false);
    L.WriteUseHashList(true);
    EXPECT_EQ(L.GetDict("Tab1"), nullptr); // a fresh dictionary
    L.Clear();
    EXPECT_EQ(TTracked::Alive, 0);
}

TEST(BaseList, RemoveByDict) {
    TBaseList L;
    L.WriteUseHashList(true);
    L.AddDict("k1", Named("T1"));
    L.Add(Named("T2"));
    L.RemoveByDict("T2", true); // not filed: nothing changes even though T2 is in the list
    EXPECT_EQ(L.Count(), 2);
    // The list owns its items and frees this one even though the argument is false, which leaves
    // T2 as the one alive.
    L.RemoveByDict("k1", false);
    EXPECT_EQ(NamesOf(L), QStringList({"T2"}));
    EXPECT_EQ(TTracked::Alive, 1);

    // A list that does not own its items frees only when asked.
    TBaseList Borrowed;
    Borrowed.OwnsObjects = false;
    Borrowed.WriteUseHashList(true);
    TTracked* A = Named("A");
    TTracked* B = Named("B");
    Borrowed.AddDict("A", A);
    Borrowed.AddDict("B", B);
    Borrowed.RemoveByDict("A", false);
    // The three are T2 in the other list, B and A, which has left the list but was not freed.
    EXPECT_EQ(TTracked::Alive, 3);
    delete A;
    Borrowed.RemoveByDict("B", true);
    EXPECT_EQ(TTracked::Alive, 1);
    EXPECT_EQ(Borrowed.Count(), 0);
}

// The three items are arranged so that name, id and owner each give a different order.
TEST(BaseList, Sorts) {
    TBaseList L;
    L.Add(Named("b", 3, "z"));
    L.Add(Named("A", -1, "y"));
    L.Add(Named("c", 2, "x"));
    L.SortNameList();
    EXPECT_EQ(NamesOf(L), QStringList({"A", "b", "c"}));
    // The ids are -1, 2 and 3, so a negative id comes first.
    L.SortIDList();
    EXPECT_EQ(NamesOf(L), QStringList({"A", "c", "b"}));
    L.SortOwnerNameList();
    EXPECT_EQ(NamesOf(L), QStringList({"c", "A", "b"}));
    L.Add(Named("a", 0, "a"));
    // Names are compared without regard to case, so a and A tie and the owners a and y decide. By
    // character code A would have come first.
    L.SortNameOwnerList();
    EXPECT_EQ(NamesOf(L), QStringList({"a", "A", "b", "c"}));

    // Items that are no named objects compare as equal to anything; the sort still ends and keeps every item.
    L.Add(new TBasicObject);
    L.AddNilDict();
    L.SortNameList();
    EXPECT_EQ(L.Count(), 6);
    TBaseObject Neg;
    Neg.ID = -5;
    TBasicObject Plain;
    EXPECT_EQ(TBaseList::SortID(&Neg, &Plain), -1); // a plain object counts as id 0
    EXPECT_EQ(TBaseList::SortName(&Neg, &Plain), 0);
}

// Every third item is a plain object that equals all names, so the name compare is not transitive:
// b equals plain and plain equals a, yet b and a differ. The sort must end without losing items.
TEST(BaseList, SortsManyItemsWithAnInconsistentComparer) {
    TBaseList L;
    // The factor shares no divisor with 2000, so the remainders do not repeat and the names are
    // distinct but well mixed.
    for (int I = 0; I < 2000; ++I)
        L.Add(I % 3 ? static_cast<TPersistent*>(Named(QString::number((I * 7919) % 2000), I)) : new TBasicObject);
    L.SortNameList();
    L.SortIDList();
    EXPECT_EQ(L.Count(), 2000);
    // The order can be checked for ids because plain objects count as 0 there, which makes that
    // compare consistent.
    for (int I = 1; I < L.Count(); ++I)
        EXPECT_LE(TBaseList::SortID(L.Items(I - 1), L.Items(I)), 0);
}

TEST(BaseList, CopyMakesEachItemOfItsOwnClass) {
    RegisterModelBaseClasses();
    RegisterClass(TTracked::StaticClass());
    TBaseList Src;
    Src.Add(Named("first"));
    auto* Def = new TDefinition;
    Def->WriteName("second");
    // A field of the derived class, set to prove that the copy is a full TDefinition and not just
    // its named base.
    Def->Definition = "create view second as select 1";
    Src.Add(Def);
    auto* Alien = new TUnregistered;
    Alien->WriteName("alien");
    Src.Add(Alien);

    TBaseList Dst;
    Dst.WriteUseHashList(true);
    // Already in the target before the copy: copying appends and does not clear first.
    Dst.Add(Named("kept"));
    EXPECT_TRUE(Dst.Copy(&Src));
    ASSERT_EQ(NamesOf(Dst), QStringList({"kept", "first", "second", "alien"}));
    EXPECT_EQ(Dst.Items(3)->ClassType(), TUnregistered::StaticClass());
    EXPECT_EQ(Dst.Items(1)->ClassType(), TTracked::StaticClass());
    ASSERT_EQ(Dst.Items(2)->ClassType(), TDefinition::StaticClass());
    EXPECT_EQ(Dst.Item<TDefinition>(2)->Definition, Def->Definition);
    EXPECT_EQ(Dst.GetDict("first"), nullptr); // copies are appended without a key

    TBaseList OnlyAliens;
    OnlyAliens.Add(new TUnregistered);
    TBaseList Empty;
    EXPECT_TRUE(Empty.Copy(&OnlyAliens));
    // A null source counts as success and adds nothing, so the count stays at the 1 from the call
    // before.
    EXPECT_TRUE(Empty.Copy(nullptr));
    EXPECT_EQ(Empty.Count(), 1);
    EXPECT_EQ(Empty.NoCompareList(), "");
}

TEST(BaseCollection, ExchangeIndexOfAndCustomSort) {
    TBaseCollection C(TAlertListItem::StaticClass());
    for (const char* M : {"d", "b", "a", "c", "e"})
        static_cast<TAlertListItem*>(C.Add())->Msg = M;
    auto Msgs = [&] {
        QString R;
        for (int I = 0; I < C.Count(); ++I)
            R += C.Item<TAlertListItem>(I)->Msg;
        return R;
    };
    TCollectionItem* A = C.Items(2);
    // Turns dbace into abdce. The items themselves change places, so the pointer taken before now
    // reports index 0.
    C.Exchange(0, 2);
    EXPECT_EQ(Msgs(), "abdce");
    EXPECT_EQ(C.IndexOf(A), 0);
    EXPECT_EQ(A->Index(), 0);
    TAlertListItem Outside;
    EXPECT_EQ(C.IndexOf(&Outside), -1);

    // The comparer gets positions and has to fetch the items itself on each call.
    auto ByMsg = [](TBaseCollection* L, int I1, int I2) {
        return L->Item<TAlertListItem>(I1)->Msg.compare(L->Item<TAlertListItem>(I2)->Msg);
    };
    C.CustomSort(ByMsg, true);
    EXPECT_EQ(Msgs(), "abcde");
    C.CustomSort(ByMsg, false);
    EXPECT_EQ(Msgs(), "edcba");

    // An item taken out moves to another collection unchanged.
    TBaseCollection Other(TAlertListItem::StaticClass());
    // Takes the d out of edcba. The item has no collection until AddItem receives it by move, so
    // at each moment it has one owner.
    std::unique_ptr<TCollectionItem> Taken = C.Extract(1);
    EXPECT_EQ(Taken->Collection(), nullptr);
    Other.AddItem(std::move(Taken));
    EXPECT_EQ(Msgs(), "ecba");
    EXPECT_EQ(Other.Item<TAlertListItem>(0)->Msg, "d");
    EXPECT_EQ(Other.Items(0)->Collection(), &Other);

    TBaseCollection One(TAlertListItem::StaticClass());
    One.Add();
    int Calls = 0;
    // Counts its calls and returns 0; with a single item there is nothing to compare and it must
    // not be called.
    One.CustomSort([&](TBaseCollection*, int, int) { return ++Calls, 0; }, true);
    EXPECT_EQ(Calls, 0);
}

TEST(AlertList, AddAlertKeepsTheFirstOfAMessage) {
    TAlertList L;
    TAlertListItem* Blank = L.Add();
    EXPECT_EQ(Blank->ObjectType, -1);
    EXPECT_EQ(Blank->AlertType, esIgnore);
    // Removes the blank alert again so that the count below covers the added ones alone.
    L.Delete(0);

    L.AddAlert(esWarning, "H1", "same text", otView, "dbo.V1", true);
    // Everything but the message differs from the first alert. The message alone decides, so this
    // one is dropped with its fatal state.
    L.AddAlert(esFatal, "H2", "same text", otTable, "dbo.T1", false);
    ASSERT_EQ(L.Count(), 1);
    const TAlertListItem* I = L.AlertItem(0);
    EXPECT_EQ(I->Header, "H1");
    EXPECT_EQ(I->AlertType, esWarning);
    EXPECT_EQ(I->ObjectType, int(otView));
    EXPECT_EQ(I->ObjectName, "dbo.V1");
    EXPECT_TRUE(I->IsDrop);
    EXPECT_TRUE(L.AlertMsgExists("same text"));
    EXPECT_FALSE(L.AlertMsgExists("Same text"));

    struct Row {
        TErrorStates Set;
        bool Exists;
    };
    // One matching state in the set is enough, and an empty set matches nothing. The fatal row is
    // false because the second alert was never stored.
    const Row Rows[] = {{{}, false}, {{esFatal, esBad}, false}, {{esWarning}, true}, {{esNone, esWarning}, true}};
    for (const Row& R : Rows)
        EXPECT_EQ(L.ErrorStateExists(R.Set), R.Exists) << R.Set.Bits();
}

TEST(AlertList, AddListAndInsertList) {
    TAlertList Src;
    for (const char* M : {"A", "B", "C"})
        Src.AddAlert(esBad, "h", M, -1, QString(), false);
    TAlertList L;
    L.AddAlert(esBad, "h", "X", -1, QString(), false);
    // The source order A, B, C arrives reversed behind the existing X, whereas AddList below keeps
    // the order.
    L.InsertList(&Src);
    QString Order;
    for (int I = 0; I < L.Count(); ++I)
        Order += L.AlertItem(I)->Msg;
    EXPECT_EQ(Order, "XCBA");

    L.AddList(&Src); // no duplicate test
    EXPECT_EQ(L.Count(), 7);
    EXPECT_EQ(L.AlertItem(4)->Msg, "A");
    EXPECT_EQ(L.AlertItem(4)->AlertType, esBad);
    // Adding a list to itself must stop at the 7 alerts present at the start, although the list
    // grows meanwhile.
    L.AddList(&L); // its own alerts once more, not endlessly
    EXPECT_EQ(L.Count(), 14);

    TAlertList Copy;
    Copy.Assign(&Src);
    EXPECT_EQ(Copy.Count(), 3);
    TAlertListItem Item;
    Item.Msg = "kept";
    Item.Assign(&Src); // not an alert: ignored
    EXPECT_EQ(Item.Msg, "kept");
}

} // namespace

#include "base_list_test.moc"
