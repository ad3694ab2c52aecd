/*
 * Copies fixture objects with CopyObjectProperties and ConvertObjectProperties and checks what
 * reaches the target. The graph from MakeSampleHolder serves the same-class case; items filled by
 * hand show how unlike classes are paired and how a target class changes or refuses values. Many
 * expected values are literals set in the shared fixtures, so a change there must be followed
 * here.
 */
#include <gtest/gtest.h>

#include "core/persist/object_copy.h"
#include "persist_fixtures.h"

namespace {

class ObjectCopy : public testing::Test {
protected:
    void SetUp() override { RegisterPersistFixtures(); }
};

TEST_F(ObjectCopy, SameClassCopiesStoredStateAndAppendsItems) {
    const auto source = MakeSampleHolder();
    TPxHolder target;
    // An item present before the copy tells appending from replacing: 1 kept and 2 copied give the
    // count of 3 checked below.
    auto* old = static_cast<TPxCollItem*>(target.FColl->Add());
    old->Caption = QStringLiteral("kept");
    ASSERT_TRUE(CopyObjectProperties(source.get(), &target));

    EXPECT_EQ(target.HolderName, source->HolderName);
    ASSERT_EQ(target.FItems->Count(), 2);
    auto* a = target.FItems->Item<TPxItem>(0);
    EXPECT_EQ(a->Name, QStringLiteral("first"));
    EXPECT_EQ(a->Size, 42);
    EXPECT_TRUE(a->Flag);
    EXPECT_EQ(a->Kind, otView);
    EXPECT_EQ(a->Modified, 45123.25);
    // Too large for 32 bits, so a copy that passed through an int would show.
    EXPECT_EQ(a->Big, Q_INT64_C(9000000000));
    EXPECT_EQ(a->Password, QStringLiteral("s3cret"));
    EXPECT_EQ(a->Lines, source->FItems->Item<TPxItem>(0)->Lines);
    EXPECT_EQ(a->Extra.toString(), QStringLiteral("variant text"));
    EXPECT_EQ(int(a->Opts), 0);     // sets are not copied
    EXPECT_TRUE(a->Note.isEmpty()); // not stored
    // Both pointers start null and are no properties; SetTableView sets them, here to the target
    // holder and the source item.
    EXPECT_EQ(a->View, &target);
    EXPECT_EQ(a->Original, source->FItems->Items(0));
    // Each copy is made as its own item's class.
    auto* b = target.FItems->Item<TPxSubItem>(1);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Extra2, QStringLiteral("sub"));

    ASSERT_EQ(target.FColl->Count(), 3);
    EXPECT_EQ(target.FColl->Item<TPxCollItem>(0)->Caption, QStringLiteral("kept"));
    // Index 2 is the second copied item, whose Order was set to 1 + 1.
    EXPECT_EQ(target.FColl->Item<TPxCollItem>(2)->Order, 2);
    EXPECT_EQ(target.FColl->Title, QStringLiteral("coll title"));
    EXPECT_EQ(target.FBare->Count(), 2);
    ASSERT_NE(target.GetChild(), nullptr);
    EXPECT_EQ(target.GetChild()->Name, QStringLiteral("child"));
    EXPECT_TRUE(target.Ids.isEmpty()); // raw value lists are not copied
}

// Inherited properties come first in a subclass, so those of TPxSubItem line up with TPxItem, and
// Extra2 has no partner.
TEST_F(ObjectCopy, PairsByPosition) {
    TPxSubItem sub;
    sub.Name = QStringLiteral("n");
    sub.Size = 3;
    sub.Extra2 = QStringLiteral("x");
    TPxItem base;
    CopyObjectProperties(&sub, &base);
    EXPECT_EQ(base.Name, QStringLiteral("n"));
    EXPECT_EQ(base.Size, 3);

    // Unrelated classes: Name/Size swap places, only Flag sits at the same position.
    TPxItem item;
    item.Name = QStringLiteral("n");
    item.Size = 5;
    item.Flag = true;
    TPxTargetItem other;
    CopyObjectProperties(&item, &other);
    EXPECT_TRUE(other.Name.isEmpty());
    EXPECT_EQ(other.Size, 0);
    EXPECT_TRUE(other.Flag);
    EXPECT_TRUE(CopyObjectProperties(nullptr, &other));
}

// HolderName is declared before Items in the source and after it in the target, yet it arrives:
// conversion does not pair by position. The refused item is in the middle, so T3 proves that the
// list is still walked to its end.
TEST_F(ObjectCopy, ConvertDropsRefusedObjects) {
    TPxHolder source;
    source.HolderName = QStringLiteral("schema");
    for (const char* name : {"t1", "refuse", "t3"}) {
        auto* item = new TPxItem;
        item->Name = QString::fromLatin1(name);
        item->Size = 2;
        item->Password = QStringLiteral("pw");
        source.FItems->Add(item);
    }
    TPxTargetHolder target;
    EXPECT_TRUE(ConvertObjectProperties(&source, &target, true, nullptr));
    EXPECT_EQ(target.HolderName, QStringLiteral("schema"));
    ASSERT_EQ(target.FItems->Count(), 2);
    auto* t1 = target.FItems->Item<TPxTargetItem>(0);
    EXPECT_EQ(t1->Name, QStringLiteral("T1"));
    EXPECT_EQ(t1->Size, 20);
    EXPECT_TRUE(t1->InCompatMode);
    EXPECT_TRUE(t1->Unknown.contains(QStringLiteral("Password=pw")));
    EXPECT_EQ(target.FItems->Item<TPxTargetItem>(1)->Name, QStringLiteral("T3"));

    // Refused inside a list, an item is dropped and the call still succeeds; refused at the top,
    // the call itself returns false.
    TPxItem refused;
    refused.Name = QStringLiteral("refuse");
    refused.Flag = true;
    TPxTargetItem into;
    EXPECT_FALSE(ConvertObjectProperties(&refused, &into, false, nullptr));
    EXPECT_FALSE(into.Flag); // stopped at the refusing property
}

} // namespace
