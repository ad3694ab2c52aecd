/*
 * Builds a source table and a same-named table in a second model, asks the script writer to
 * re-create one over the other, and checks the text against golden files or line by line. The rig
 * carries the copy list, which has to reach the writer before the re-create call because the
 * INSERT is written from it. The tests vary server level, transactions, versioning, memory
 * optimisation and name length. The line checks look at order, so that a drop of the table holding
 * the rows comes after its guard.
 */
#include "sql_table_fixture.h"

#include "core/options/script_options.h"

using namespace SqlTableFixture;

namespace {

// The copy list the script manager builds: every source column read from its namesake.
struct TCopyList {
    TBaseList Items{QStringLiteral("Insert"), TInsertColumn::StaticClass()};
    TInsertColumn* Add(const QString& Name, bool InTarget = true, bool Identity = false, bool Period = false) {
        auto* I = NewItem<TInsertColumn>(&Items);
        I->SourceName = Name;
        // The target name is stored already bracketed while the source name stays bare: ID is kept
        // as ID and [ID].
        I->TargetName = BracketName(Name);
        I->IsTargetDefined = InTarget;
        I->HasIdentity = Identity;
        I->TemporalType = Period;
        return I;
    }
    static QString BracketName(const QString& Name) { return u'[' + Name + u']'; }
};

// TargetModel has to stay declared before Existing: members are initialised in declaration order,
// and AddTable needs the model to be there. Existing is a plain pointer into that model.
struct TRecreateRig : TTableRig {
    TCopyList Copy;
    std::unique_ptr<TSQLSvrBaseSchema> TargetModel;
    TSQLTable* Existing;

    explicit TRecreateRig(int Level, const QString& Name = QStringLiteral("T"))
        : TTableRig(Level, Name), TargetModel(NewSchema(VersionOf(Level))),
          Existing(AddTable(*TargetModel, QStringLiteral("dbo"), Name)) {
        Options->ReadScriptOptions()->SetUseTransactions(true);
    }

    // Each call takes a new writer, so options and columns have to be set on the rig beforehand.
    // The result of DescribeAsReCreate is not looked at; the tests judge the text.
    QString Recreate() {
        auto W = LevelWriter();
        W->WriteInsertColumns(&Copy.Items);
        W->DescribeAsReCreate(Existing);
        return Sections(*W);
    }
};

} // namespace

TEST(SqlRecreateCopy, IdentityReseedByLevelAndNewColumnsCopiedAsNull) {
    TCaseLog Log;
    for (const int Level : {2000, 2008, 2013}) {
        TRecreateRig Rig(Level);
        auto* Id = Rig.AddColumn(QStringLiteral("ID"), QStringLiteral("int"), 4, false);
        Id->Identity = true;
        Id->IdentitySettings = QStringLiteral("(1, 1)");
        Rig.AddColumn(QStringLiteral("Added"), QStringLiteral("int"), 4);
        Rig.Copy.Add(QStringLiteral("ID"), true, true);
        // False for InTarget: the existing table has no such column to read from, so the copy has
        // to supply a null.
        Rig.Copy.Add(QStringLiteral("Added"), false);
        Log.Add(QStringLiteral("level %1").arg(Level), Rig.Recreate());
    }
    EXPECT_GOLDEN("sqlserver", "recreate/identity.sql", Log.Text);
}

TEST(SqlRecreateCopy, InlineKeyUnderATemporaryNameIsRenamedBack) {
    TRecreateRig Rig(2013);
    Rig.AddColumn(QStringLiteral("ID"), QStringLiteral("int"), 4, false);
    // Constraint names are unique within a schema, so the new table cannot be created with PK_T
    // while the old table still owns that name.
    AddIndex(Rig.Table, QStringLiteral("PK_T"), itPrimary, {QStringLiteral("ID")})->IsClustered = true;
    Rig.Copy.Add(QStringLiteral("ID"));
    EXPECT_GOLDEN("sqlserver", "recreate/inline_key.sql", Rig.Recreate());
}

// Without the script's transaction, the drop and the renames run in one of their own, which goes back when the
// table is left under no name.
TEST(SqlRecreateCopy, WithoutTheScriptsTransactionTheSwapHasItsOwn) {
    TRecreateRig Rig(2013);
    // Undoes the rig's default. Table, key and copy list match the previous test, so a difference
    // between the two scripts comes from this option.
    Rig.Options->ReadScriptOptions()->SetUseTransactions(false);
    Rig.AddColumn(QStringLiteral("ID"), QStringLiteral("int"), 4, false);
    AddIndex(Rig.Table, QStringLiteral("PK_T"), itPrimary, {QStringLiteral("ID")})->IsClustered = true;
    Rig.Copy.Add(QStringLiteral("ID"));
    EXPECT_GOLDEN("sqlserver", "recreate/own_transaction.sql", Rig.Recreate());
}

// The period columns fill the staging table's plain NOT NULL columns; on the way back the server writes them.
TEST(SqlRecreateStaging, VersionedTargetGoesThroughStagingWithoutPeriodColumnsBack) {
    TRecreateRig Rig(2016);
    auto* Source = dynamic_cast<TSQL2008Table*>(Rig.Table);
    auto* Target = dynamic_cast<TSQL2008Table*>(Rig.Existing);
    ASSERT_TRUE(Source && Target);
    MakeVersioned(Source);
    MakeVersioned(Target);
    AddPeriodColumns(Rig);
    Rig.Copy.Add(QStringLiteral("ID"));
    // The flags read: in the target, not an identity, a period column. SQL Server refuses explicit
    // values for generated period columns.
    Rig.Copy.Add(QStringLiteral("ValidFrom"), true, false, true);
    Rig.Copy.Add(QStringLiteral("ValidTo"), true, false, true);
    EXPECT_GOLDEN("sqlserver", "recreate/versioned_target.sql", Rig.Recreate());
}

TEST(SqlRecreateStaging, SnapshotOnlyWhenTheExistingTableIsMemoryOptimised) {
    TCaseLog Log;
    // The new table is memory-optimised in both rounds and only the existing one changes, so a
    // difference between the logged scripts comes from the table being read.
    for (const bool TargetMem : {false, true}) {
        TRecreateRig Rig(2014);
        auto* Source = dynamic_cast<TSQL2008Table*>(Rig.Table);
        Source->IsMemoryOpt = true;
        Source->DuraDesc = QStringLiteral("SCHEMA_ONLY");
        dynamic_cast<TSQL2008Table*>(Rig.Existing)->IsMemoryOpt = TargetMem;
        Rig.AddColumn(QStringLiteral("ID"), QStringLiteral("int"), 4, false);
        Rig.Copy.Add(QStringLiteral("ID"));
        Log.Add(QStringLiteral("existing memory-optimised: %1").arg(TargetMem), Rig.Recreate());
    }
    EXPECT_GOLDEN("sqlserver", "recreate/memory_source.sql", Log.Text);
}

TEST(SqlRecreateNames, A130CharacterTableGetsATemporaryNameTheServerTakes) {
    // SQL Server identifiers hold at most 128 characters, so neither these 130 nor a prefix
    // followed by them could name a table.
    const QString Long = QString(130, u'n');
    TRecreateRig Rig(2008, Long);
    Rig.AddColumn(QStringLiteral("ID"), QStringLiteral("int"), 4, false);
    Rig.Copy.Add(QStringLiteral("ID"));
    const QString Text = Rig.Recreate();
    auto W = Rig.LevelWriter();
    // A second writer has to arrive at the name the first one used, so the generated name must be
    // repeatable for the same input.
    const QString Temporary = W->GenRecreateTableName(Long);
    EXPECT_LE(Temporary.size(), 128);
    EXPECT_TRUE(Text.contains(QStringLiteral("CREATE TABLE [dbo].[%1] (").arg(Temporary)));
    // The old name is qualified and bracketed, the new one bare: sp_rename takes its second
    // argument literally, and brackets would become part of the name.
    EXPECT_TRUE(Text.contains(QStringLiteral("exec sp_rename N'[dbo].[%1]', N'%2'").arg(Temporary, Long)));
}

// With nothing to copy, every route's drop of the table that holds the rows runs only while it holds none.
TEST(SqlRecreateCopy, NoColumnsToCopyGuardsEveryDropOfTheRowsHomeOnEveryRoute) {
    struct TRoute {
        const char* Name;
        int Level;
        bool Versioned;
        bool MemorySource;
    };
    for (const TRoute& Route :
         {TRoute{"2000", 2000, false, false}, TRoute{"2008", 2008, false, false},
          TRoute{"versioned staging", 2016, true, false}, TRoute{"memory staging", 2014, false, true}}) {
        SCOPED_TRACE(Route.Name);
        TRecreateRig Rig(Route.Level);
        if (Route.Versioned) {
            MakeVersioned(dynamic_cast<TSQL2008Table*>(Rig.Table));
            MakeVersioned(dynamic_cast<TSQL2008Table*>(Rig.Existing));
            AddPeriodColumns(Rig);
        } else {
            Rig.AddColumn(QStringLiteral("ID"), QStringLiteral("int"), 4, false);
        }
        if (Route.MemorySource) dynamic_cast<TSQL2008Table*>(Rig.Table)->IsMemoryOpt = true;
        TAlertList Alerts;
        auto W = Rig.LevelWriter();
        W->UseAlertList(&Alerts);
        W->WriteInsertColumns(&Rig.Copy.Items);
        W->DescribeAsReCreate(Rig.Existing);
        const QStringList Lines = SplitLines(Sections(*W));
        const QString Text = Lines.join(QStringLiteral("\n"));
        EXPECT_FALSE(Text.contains(QStringLiteral("INSERT INTO"))) << Text.toStdString();
        // NOEXEC stays on across batches until it is switched off, so one guard line counts for
        // the drops after it. A guard followed by DROP TABLE passes; a drop that comes first finds
        // Guarded still false and fails.
        bool Guarded = false;
        int Drops = 0;
        for (const QString& Line : Lines) {
            if (Line.contains(QStringLiteral("SET NOEXEC ON")) &&
                Line.startsWith(QStringLiteral("IF EXISTS (SELECT 1")))
                Guarded = true;
            // the leftover drop carries its own emptiness test
            if (!Line.contains(QStringLiteral("DROP TABLE")) || Line.contains(QStringLiteral("IF NOT EXISTS")))
                continue;
            ++Drops;
            EXPECT_TRUE(Guarded) << Line.toStdString() << "\n" << Text.toStdString();
        }
        // Without this check a script with no drop at all would pass the loop untested.
        EXPECT_GT(Drops, 0) << Text.toStdString();
        ASSERT_GT(Alerts.Count(), 0);
        EXPECT_EQ(Alerts.AlertItem(0)->AlertType, esFatal);
    }
}

// Without transactions nothing else keeps a failed or skipped copy from being followed by the drop.
TEST(SqlRecreateCopy, AFailedOrSkippedCopyStopsTheScriptInItsOwnBatchBeforeTheDrop) {
    TRecreateRig Rig(2005);
    Rig.Options->ReadScriptOptions()->SetUseTransactions(false);
    Rig.AddColumn(QStringLiteral("ID"), QStringLiteral("int"), 4, false);
    Rig.Copy.Add(QStringLiteral("ID"));
    const QStringList Lines = SplitLines(Rig.Recreate());
    // indexOf matches whole lines, so the trailing space here and the two leading spaces of the
    // drop count. A missing line gives -1, which the assertions below catch; Insert must be at
    // least 1 because the line before it is read.
    const qsizetype Insert = Lines.indexOf(QStringLiteral("INSERT INTO [dbo].[_zelvo_xxx_T] "));
    const qsizetype Drop = Lines.indexOf(QStringLiteral("  DROP TABLE [dbo].[T]"));
    ASSERT_GE(Insert, 1);
    ASSERT_GT(Drop, Insert);
    EXPECT_EQ(Lines.at(Insert - 1), QStringLiteral("IF (@@ERROR = 0)"));
    const QStringList Batch = Lines.mid(Insert, Lines.indexOf(QStringLiteral("GO"), Insert) - Insert);
    EXPECT_TRUE(Batch.contains(QStringLiteral("ELSE SET NOEXEC ON")));
    EXPECT_TRUE(Batch.contains(QStringLiteral("IF (@@ERROR <> 0) SET NOEXEC ON")));
    // A batch-aborting error skips that test, so the rows are counted in a batch of their own before the drop.
    const qsizetype Count = Lines.indexOf(QStringLiteral(
        "IF (SELECT COUNT_BIG(*) FROM [dbo].[T]) <> (SELECT COUNT_BIG(*) FROM [dbo].[_zelvo_xxx_T]) SET NOEXEC ON"));
    // Insert plus the batch size is the index of the GO line, so a greater index means a later
    // batch.
    EXPECT_GT(Count, Insert + Batch.size());
    EXPECT_LT(Count, Drop);
}
