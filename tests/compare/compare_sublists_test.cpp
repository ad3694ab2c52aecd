/*
 * Checks the compare of the lists below a table or routine: indexes, foreign keys, parameters and
 * permissions. One fixture runs whole compares and looks up the row of its table to reach the key
 * groups; the other hands two lists straight to CompareSubList and reads the group this adds to
 * the Owner result. Both turn rows into "source|target status" text. The status is the number of
 * the enumeration value: 0 equal, 1 target only, 2 source only, 3 modified.
 */
#include "compare_test_support.h"

#include "core/model/permission.h"

namespace {

class CompareEngineKeys : public CompareFixture {
protected:
    void SetUp() override {
        MakeProject("TSQL2016Schema", "TSQL2016Schema");
        S = AddTable(Source, "T");
        T = AddTable(Target, "T");
        for (TBaseTable* Table : {S, T}) {
            AddColumn(Table, "a");
            AddColumn(Table, "b");
        }
    }

    static TIndex* AddIndex(TBaseTable* Table, const char* Name, std::initializer_list<const char*> Cols,
                            TSortDirection Dir = sdAsc) {
        auto* I = AddItem<TIndex>(Table->Indexes());
        I->WriteIndexName(Name);
        I->IndexType = itIndex;
        for (const char* C : Cols)
            AddKeyColumn(I, C, Dir);
        return I;
    }

    // The key column is always b, and RefCol names the referenced one. Ref may be null when only
    // the referenced column matters to the test.
    static TForeignKey* AddFK(TBaseTable* Table, const char* Name, TBaseTable* Ref, const char* RefCol = "a") {
        auto* K = AddItem<TForeignKey>(Table->ForeignKeys());
        K->KeyName = Name;
        K->RefTable = Ref;
        AddKeyColumn(K, "b");
        auto* R = AddItem<TConstraintCol>(K->References());
        R->ColName = RefCol;
        return K;
    }

    const TCompareResult* TableResult() const {
        for (TPersistent* Item : *Group("Tables")->Results()) {
            const auto* R = As<TCompareResult>(Item);
            // Found by its source pointer, not by position, since a test may add further tables.
            // The lookup is repeated on each call, so no row of an earlier run is reused.
            if (R->Source == S) return R;
        }
        return nullptr;
    }

    // The key rows of the table as "source|target status".
    QStringList Rows(const char* ListName) const {
        QStringList R;
        for (TPersistent* Item : *SubGroup(TableResult(), ListName)->Results()) {
            const auto* Row = As<TCompareResult>(Item);
            R << NameOf(Row->Source) + u'|' + NameOf(Row->Target) + u' ' + QString::number(int(Row->Status));
        }
        return R;
    }

    TBaseTable* S = nullptr;
    TBaseTable* T = nullptr;
};

TEST_F(CompareEngineKeys, KeysPairByNameWithoutQuotes) {
    CompareOptions()->SetIgnoreObjectNameCase(true);
    AddIndex(S, "IX_a", {"a"});
    AddIndex(T, "\"ix_A\"", {"a"});
    ASSERT_TRUE(Compare());
    // Quotes and case are ignored for pairing only; the target keeps its name as written, quotes
    // included.
    EXPECT_EQ(Rows("Indexes"), QStringList({"IX_a|\"ix_A\" 0"}));
    EXPECT_FALSE(TableResult()->IndexModified);
}

TEST_F(CompareEngineKeys, RenamedKeysPairByStructureOnlyWhenNamesAreIgnored) {
    AddIndex(S, "IX_old", {"a", "b"});
    AddIndex(T, "IX_new", {"a", "b"});
    ASSERT_TRUE(Compare());
    // While names count, a rename is one index missing on each side, and that alone marks the
    // table as modified. With names ignored, the equal columns a and b make the pair and the table
    // counts as the same.
    EXPECT_EQ(Rows("Indexes"), QStringList({"|IX_new 1", "IX_old| 2"}));
    EXPECT_TRUE(TableResult()->IndexModified);
    EXPECT_EQ(TableResult()->Status, osModified);

    TableOptions()->SetIgnoreIndexAndConstraintNames(true);
    ASSERT_TRUE(Compare());
    EXPECT_EQ(Rows("Indexes"), QStringList({"IX_old|IX_new 0"}));
    EXPECT_EQ(TableResult()->Status, osSame);
}

TEST_F(CompareEngineKeys, SortDirectionCountsInTheStructurePass) {
    TableOptions()->SetIgnoreIndexAndConstraintNames(true);
    AddIndex(S, "IX_old", {"a"}, sdAsc);
    AddIndex(T, "IX_new", {"a"}, sdDesc);
    ASSERT_TRUE(Compare());
    EXPECT_EQ(Rows("Indexes"), QStringList({"|IX_new 1", "IX_old| 2"}));
}

TEST_F(CompareEngineKeys, ForeignKeysCompareTheirReferencedTable) {
    TBaseTable* SR = AddTable(Source, "R", "x");
    TBaseTable* TR = AddTable(Target, "R", "y");
    AddFK(S, "FK_r", SR);
    AddFK(T, "FK_r", TR);
    ASSERT_TRUE(Compare());
    // The keys pair by their own name, but x.R and y.R differ by owner, hence status 3. Ignoring
    // owners gives 0, until the new name R2 makes the referenced tables differ again.
    EXPECT_EQ(Rows("Foreign Keys"), QStringList({"FK_r|FK_r 3"}));
    EXPECT_TRUE(TableResult()->FKModified);

    CompareOptions()->SetIgnoreOwners(true);
    ASSERT_TRUE(Compare());
    EXPECT_EQ(Rows("Foreign Keys"), QStringList({"FK_r|FK_r 0"}));

    TR->WriteName("R2");
    ASSERT_TRUE(Compare());
    EXPECT_EQ(Rows("Foreign Keys"), QStringList({"FK_r|FK_r 3"}));
}

TEST_F(CompareEngineKeys, ForeignKeysWithOtherReferencesDoNotPairByStructure) {
    TableOptions()->SetIgnoreForeignKeyNames(true);
    AddFK(S, "FK_1", nullptr, "a");
    AddFK(T, "FK_2", nullptr, "b");
    ASSERT_TRUE(Compare());
    EXPECT_EQ(Rows("Foreign Keys"), QStringList({"FK_1| 2", "|FK_2 1"}));

    // The referenced column was the only thing that kept the two keys apart.
    As<TConstraintCol>(As<TForeignKey>(T->ForeignKeys()->Items(0))->References()->Items(0))->ColName = "a";
    ASSERT_TRUE(Compare());
    EXPECT_EQ(Rows("Foreign Keys"), QStringList({"FK_1|FK_2 0"}));
}

class CompareEngineSubLists : public CompareFixture {
protected:
    void SetUp() override { MakeProject("TSQL2016Schema", "TSQL2016Schema"); }

    static QStringList Rows(const TCompareResult& Owner) {
        QStringList R;
        // Holds the group that CompareSubList added, so that call must have been made with this
        // Owner first.
        const auto* G = As<TCompareResultGroup>(Owner.Properties()->Items(0));
        for (TPersistent* Item : *G->Results()) {
            const auto* Row = As<TCompareResult>(Item);
            auto Side = [](const TBasicObject* O) { return O ? O->Get_SortValue().simplified() : QString(); };
            R << Side(Row->Source) + u'|' + Side(Row->Target) + u' ' + QString::number(int(Row->Status));
        }
        return R;
    }
};

TEST_F(CompareEngineSubLists, NumberKeysMergeInNumberOrder) {
    TBaseList A(QStringLiteral("Params"), TBaseColumn::StaticClass()),
        B(QStringLiteral("Params"), TBaseColumn::StaticClass());
    for (const char* N : {"2", "10"})
        AddItem<TBaseColumn>(&A)->ColName = N;
    AddItem<TBaseColumn>(&B)->ColName = "10";
    TCompareEngine E(Project.get());
    TCompareResult Owner;
    bool Changed = false;
    ASSERT_TRUE(E.CompareSubList(&A, &B, Changed, &Owner));
    EXPECT_TRUE(Changed);
    // As numbers 2 comes before 10, so 2 is passed as source only and 10 then meets 10. Sorted as
    // text, "10" would come first.
    EXPECT_EQ(Rows(Owner), QStringList({"2| 2", "10|10 0"}));
}

TEST_F(CompareEngineSubLists, PermissionsOfAPresentUserOnly) {
    TBaseTable* S = AddTable(Source, "T");
    TBaseTable* T = AddTable(Target, "T");
    for (const char* U : {"alice", "bob"})
        AddItem<TPermission>(S->Permissions())->User = U;
    AddItem<TPermission>(T->Permissions())->User = "bob";

    // Each call sets the option and starts with a new engine, Owner and Changed, so nothing
    // carries over. A failed ASSERT_TRUE leaves just this lambda.
    auto Check = [&](bool Option, const QStringList& Expected) {
        CompareOptions()->SetAllowPermissionsIfUserPresent(Option);
        TCompareEngine E(Project.get());
        TCompareResult Owner;
        bool Changed = false;
        ASSERT_TRUE(E.CompareSubList(S->Permissions(), T->Permissions(), Changed, &Owner));
        EXPECT_EQ(Rows(Owner), Expected) << Option;
        EXPECT_EQ(Changed, !Option);
    };
    // With the option a one-sided permission is passed over as equal and both sides move on, so bob's source
    // permission meets no target of its own.
    Check(true, {"alice 204| 0", "bob 204| 0"});
    // Without the option only the source moves past alice, so bob still meets bob, and alice's
    // one-sided row sets Changed.
    Check(false, {"alice 204| 2", "bob 204|bob 204 0"});
}

} // namespace
