/*
 * Runs unique, check and foreign key constraints through the table writers and compares the text
 * by level. Unique and check texts gather in the writer's Constraints list, while foreign keys go
 * to the script in display mode and to the rig's step queue in scripter mode. The last test
 * assembles a table with inline keys by calling the writer's stages itself.
 */
#include "sql_table_fixture.h"

using namespace SqlTableFixture;

namespace {

// Without an explicit List, a check goes to the table's CheckConstraints and other types to
// Constraints. Only a unique constraint gets a column, Code; a check needs its CheckClause set by
// the caller.
TConstraint* AddConstraint(TTableRig& Rig, const QString& Name, TConstraintType Type, TBaseList* List = nullptr) {
    auto* C = NewItem<TConstraint>(List ? List
                                        : (Type == ctCheck ? Rig.Table->CheckConstraints() : Rig.Table->Constraints()));
    EXPECT_NE(C, nullptr);
    C->ConstraintName = Name;
    C->ConstraintType = Type;
    C->InTable = Rig.Table;
    if (Type == ctUnique) NewItem<TConstraintCol>(C->Columns())->ColName = QStringLiteral("Code");
    return C;
}

// Links ParentID of the rig's table to ID of Referenced. The name is fixed, so a test that adds a
// second key renames it.
TForeignKey* AddKey(TTableRig& Rig, TSQLTable* Referenced) {
    auto* K = NewItem<TForeignKey>(Rig.Table->ForeignKeys());
    EXPECT_NE(K, nullptr);
    K->KeyName = QStringLiteral("FK_T_Parent");
    K->FKTable = Rig.Table;
    K->RefTable = Referenced;
    NewItem<TConstraintCol>(K->Columns())->ColName = QStringLiteral("ParentID");
    NewItem<TConstraintCol>(K->References())->ColName = QStringLiteral("ID");
    K->UpdateAction = raNone;
    K->DeleteAction = raCascade;
    return K;
}

} // namespace

TEST(SqlConstraintTexts, UniqueChecksAndKeysByWriterMatchGolden) {
    TCaseLog Log;
    // The two levels also select two writer classes: 2000 gets TSQLSvrTableScript and 2008 gets
    // TSQLSvr2012TableScript.
    for (const int Level : {2000, 2008}) {
        TTableRig Rig(Level);
        Rig.TableOptions()->SetIgnoreFileGroups(false);
        TConstraint* Unique = AddConstraint(Rig, QStringLiteral("UQ_T_Code"), ctUnique);
        Unique->FillFactor = 90;
        Unique->SetConstraintGroup(QStringLiteral("DATA"));
        TConstraint* Check = AddConstraint(Rig, QStringLiteral("CK_T_Qty"), ctCheck);
        Check->CheckClause = QStringLiteral("([Qty]>(0))");
        Check->Disabled = true;
        Check->NotTrusted = true;
        for (const int Force : {0, -1}) {
            Check->ForceTrusted = Force;
            // A new writer for each value starts with an empty Constraints list; a shared one
            // would repeat the force 0 texts in the force -1 case.
            auto W = Rig.LevelWriter();
            W->DescribeConstraint(Unique, QStringLiteral("T"), QStringLiteral("dbo"), false, true);
            W->DescribeConstraint(Check, QStringLiteral("T"), QStringLiteral("dbo"), false, false);
            Log.Add(QStringLiteral("%1 force %2").arg(Level).arg(Force), JoinLines(W->Constraints));
        }
        // Check is the same object as in the loop, so its flags are reset to try -2 on an enabled,
        // trusted constraint.
        Check->NotTrusted = false;
        Check->Disabled = false;
        Check->ForceTrusted = -2;
        auto Forced = Rig.LevelWriter();
        Forced->DescribeConstraint(Check, QStringLiteral("T"), QStringLiteral("dbo"), false, true);
        Log.Add(QStringLiteral("%1 force -2").arg(Level), JoinLines(Forced->Constraints));

        auto* Parent = AddTable(*Rig.Source, QStringLiteral("dbo"), QStringLiteral("Parent"));
        TForeignKey* Key = AddKey(Rig, Parent);
        // Display mode is needed to get text here, because in scripter mode DescribeFKs queues
        // steps and leaves the script empty.
        auto Keys = Rig.LevelWriter(gsmDisplay);
        Keys->DescribeFKs();
        Log.Add(QStringLiteral("%1 foreign key").arg(Level), Keys->ScriptAsText());
        Key->Disabled = true;
        auto Disabled = Rig.LevelWriter();
        Disabled->DescribeFK(Key, false);
        Disabled->DescribeDropFK(Key);
        Log.Add(QStringLiteral("%1 disabled key and drop").arg(Level), Disabled->ScriptAsText());
    }
    EXPECT_GOLDEN("sqlserver", "constraint/texts.sql", Log.Text);
}

TEST(SqlConstraintScripter, ForeignKeysAreQueuedOnePerKeyAndNotWritten) {
    TTableRig Rig(2008);
    auto* Parent = AddTable(*Rig.Source, QStringLiteral("dbo"), QStringLiteral("Parent"));
    AddKey(Rig, Parent);
    AddKey(Rig, Parent)->KeyName = QStringLiteral("FK_T_Other");
    auto W = Rig.LevelWriter(gsmScripter);
    // False here goes with an empty script: the work has moved to the queue, one tdCreateRefFK
    // step for each of the two keys.
    EXPECT_FALSE(W->DescribeFKs());
    EXPECT_TRUE(W->Script().isEmpty());
    ASSERT_EQ(Rig.Steps.Count(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Rig.Steps.Item<TDependItem>(i)->CreateAction, tdCreateRefFK);
        EXPECT_EQ(Rig.Steps.Item<TDependItem>(i)->SrcTable, Rig.Table);
    }
}

TEST(SqlConstraintEmbedded, TableTypeKeysStandInlineAndUnnamedAt2016) {
    TTableRig Rig(2016);
    Rig.AddColumn(QStringLiteral("ID"), QStringLiteral("int"), 4, false);
    Rig.AddColumn(QStringLiteral("Code"), QStringLiteral("varchar"), 10, false);
    TConstraint* Unique = AddConstraint(Rig, QStringLiteral("UQ__T__A1B2"), ctUnique);
    Unique->SystemGeneratedName = true;
    auto* Hash = AddIndex(Rig.Table, QStringLiteral("PK__T__C3D4"), itHashIndex, {QStringLiteral("ID")});
    auto* H14 = dynamic_cast<TSQL2014Index*>(Hash);
    // Stops the test when the index is of another class, since the key flag and bucket count below
    // exist only on TSQL2014Index.
    ASSERT_NE(H14, nullptr);
    H14->IsPrimaryKey = true;
    H14->Bucket_count = 64;
    auto W = Rig.LevelWriter(gsmDisplay);
    W->GenerateInlineConstraints = true;
    // T-SQL accepts no constraint names inside a table type, so both this flag and the inline one
    // are set before any text is written.
    W->FNoNameConstraint = true;
    // Text is appended in call order, so the name, the columns and then the constraints must
    // follow in this sequence to form one statement.
    W->AddStr(W->DescribeName(0, false), teNo);
    W->DescribeCols(Rig.Table, false);
    // LevelWriter returns the base class, and the embedded constraints are reached through the
    // 2005 writer. W still owns the object.
    auto* W2005 = dynamic_cast<TSQLSvr2005TableScript*>(W.get());
    ASSERT_TRUE(W2005->DescribeEmbeddedConstraints());
    EXPECT_TRUE(W2005->HasInlineConstraints);
    EXPECT_GOLDEN("sqlserver", "constraint/table_type_2016.sql", W->ScriptAsText());
}
