/*
 * Checks the parts that accompany a table: its full-text index, trigger, extended properties and
 * permissions, and a primary key written inline under a temporary name. Helpers attach these to
 * the rig's table, a writer describes them, and the text is mostly compared with golden files
 * through Sections, which shows the part of the script each piece lands in. That placement matters
 * because SQL Server refuses full-text DDL inside a user transaction. Tests that need a script
 * manager build the writer by hand, as the rig's own writers have none.
 */
#include "sql_table_fixture.h"

#include "core/model/permission.h"
#include "core/options/compare_options.h"
#include "schema/sqlserver/sqlserver_code.h"
#include "schema/sqlserver/sqlserver_index.h"
#include "schema/sqlserver/sqlserver_table.h"
#include "sqlserver/sync/sql_script_manager.h"

using namespace SqlTableFixture;

namespace {

// dbo.T with a key and a document column indexed for full text on catalog Cat; the column's index link is left
// unset as the 2000 loader leaves it.
template <class F> F* AddFullText(TTableRig& Rig) {
    Rig.AddColumn(QStringLiteral("ID"), QStringLiteral("int"), 4, false);
    Rig.AddColumn(QStringLiteral("Doc"), QStringLiteral("nvarchar"), 400);
    // The caller picks the index class through F, which has to suit the rig's level: the plain
    // class for 2000, the 2008 or 2012 class for later ones.
    auto* Index = new F;
    Rig.Table->FullTextIndexes()->Add(Index);
    Index->Catalog = QStringLiteral("Cat");
    // Only the name is stored; this helper adds no index called PK_T to the table.
    Index->UniqueIndex = QStringLiteral("PK_T");
    Index->Active = true;
    auto* C = NewItem<TSQLFullTextColumn>(Index->FullTextColumns());
    C->ColName = QStringLiteral("Doc");
    return Index;
}

// Expects at least one column in the list, which AddFullText provides.
TSQLFullTextColumn* FirstColumn(TFullTextIndex* F) {
    return dynamic_cast<TSQLFullTextColumn*>(F->FullTextColumns()->Items(0));
}

TExtendedProperty* AddProp(TBaseTable* T, const QString& Name, const QString& Value, bool ForeignKey) {
    auto* P = NewItem<TExtendedProperty>(T->Properties());
    P->PropName = Name;
    P->PropValue = Value;
    P->PropValueDT = QStringLiteral("nvarchar");
    P->ParentOwner = QStringLiteral("dbo");
    P->ParentType = QStringLiteral("TABLE");
    P->Parent = T->ReadName();
    // A foreign key's property is kept in the same list as the table's own. The flag and the
    // CONSTRAINT owner tell it apart, and the recreation test below relies on that.
    if (ForeignKey) {
        P->ForeignKey = true;
        P->OwnerType = QStringLiteral("CONSTRAINT");
        P->OwnerName = QStringLiteral("FK_T_Parent");
    }
    return P;
}

// A trigger, a table and a foreign-key property, and column grants of one grantee that join into one list.
void AddAttachments(TTableRig& Rig) {
    Rig.AddColumn(QStringLiteral("ID"), QStringLiteral("int"), 4, false);
    Rig.AddColumn(QStringLiteral("Name"), QStringLiteral("varchar"), 50);
    // The quote in the value makes the golden text show how a property value is escaped.
    AddProp(Rig.Table, QStringLiteral("MS_Description"), QStringLiteral("Orders of O'Brien"), false);
    AddProp(Rig.Table, QStringLiteral("Origin"), QStringLiteral("parent key"), true);
    // Both passes set the same values except Column, so the result is one SELECT grant to Sales
    // spread over ID and Name.
    for (const QString& Column : {QStringLiteral("ID"), QStringLiteral("Name")}) {
        auto* P = NewItem<TSQLPermission>(Rig.Table->Permissions());
        P->User = QStringLiteral("Sales");
        P->ActionName = QStringLiteral("SELECT");
        P->ProtectType = 205;
        P->Column = Column;
        P->IncludeOwner = true;
    }
    auto* Trigger = NewItem<TSQLTrigger>(Rig.Table->Triggers());
    Trigger->WriteOwner(QStringLiteral("dbo"));
    Trigger->WriteName(QStringLiteral("TR_T"));
    Trigger->Definition = QStringLiteral("CREATE TRIGGER dbo.TR_T ON dbo.T AFTER INSERT AS SELECT 1");
    Trigger->IsInsert = true;
    // The trigger is tied to its table by name and owner, here dbo and T, in addition to its place
    // in the table's list.
    Trigger->OwnerName = QStringLiteral("T");
    Trigger->OwnerOwner = QStringLiteral("dbo");
    Trigger->Quoted = true;
}

} // namespace

TEST(SqlTableFullText, CreateTextCarriesTheIndexByLevelAndMode) {
    TCaseLog Log;
    {
        TTableRig Rig(2000);
        AddFullText<TSQLFullTextIndex>(Rig);
        auto W = Rig.LevelWriter(gsmDisplay);
        W->ShowHints = W->ShowPrint = true;
        ASSERT_TRUE(W->Describe());
        // Sections is used instead of ScriptAsText so that the golden file also records which
        // section holds the full-text calls.
        Log.Add("2000 display: the system procedures after the table", Sections(*W));
    }
    // The same model is described in both modes. Display must give no queued step and a filled
    // post-transaction section; scripter must give a queued step and an empty section.
    for (const TGenScriptMode Mode : {gsmDisplay, gsmScripter}) {
        TTableRig Rig(2008);
        AddFullText<TSQL2008FullTextIndex>(Rig);
        TSQLScriptManager Manager(Rig.Source.get(), Rig.Target.get());
        TSQLSvr2008TableScript W(Rig.Source.get(), &Manager, nullptr, Rig.Table, Rig.Target.get());
        W.WriteOptions(Rig.Options.get());
        W.UseAlertList(&Rig.Alerts);
        // The step list has to be attached before Describe, since the loop below looks there for
        // the queued index.
        W.WriteDependentList(&Rig.Steps);
        W.GenScriptMode = Mode;
        W.GenScriptAs = 2008;
        W.ShowHints = W.ShowPrint = true;
        ASSERT_TRUE(W.Describe());
        bool Queued = false;
        // Searches the whole queue because Describe may queue other steps too, and the position of
        // the full-text step is not part of the check.
        for (int i = 0; i < Rig.Steps.Count(); ++i)
            Queued |= Rig.Steps.Item<TDependItem>(i)->CreateAction == tdCreateFullTextIndex;
        // A script queues the index as a step of its own; a display writes it after the transaction.
        EXPECT_EQ(Queued, Mode == gsmScripter);
        EXPECT_EQ(W.PostTransScript().isEmpty(), Mode == gsmScripter);
        if (Mode == gsmDisplay) Log.Add("2008 display: the index after the transaction", Sections(W));
    }
    EXPECT_GOLDEN("sqlserver", "table/fulltext_create.sql", Log.Text);
}

TEST(SqlTableFullText, ColumnChangesDropsAndSearchListStop) {
    TCaseLog Log;
    {
        TTableRig Rig(2000);
        TSQLFullTextIndex* F = AddFullText<TSQLFullTextIndex>(Rig);
        auto W = Rig.LevelWriter();
        W->ShowPrint = true;
        ASSERT_TRUE(W->DescribeAddFullTextCol(FirstColumn(F)));
        Log.Add("2000 add column", Sections(*W));
        W->ClearAllScript();
        // CurrentSetMode chooses the section that the drop is written to, so it is set before the
        // call.
        W->CurrentSetMode = ttTranPre;
        ASSERT_TRUE(W->DescribeDropFullTextCol(FirstColumn(F)));
        Log.Add("2000 drop column in the section given", Sections(*W));
        W->ClearAllScript();
        W->CurrentSetMode = ttTranPre;
        ASSERT_TRUE(W->DescribeDropFullTextIndex());
        Log.Add("2000 drop index", Sections(*W));
        EXPECT_TRUE(W->DescribeFullTextChange(1));
        // The script is not cleared after the index drop, so this shows that neither the drop nor
        // the change wrote to the main section.
        EXPECT_TRUE(W->Script().isEmpty());
    }
    {
        TTableRig Rig(2012);
        auto* F = AddFullText<TSQL2012FullTextIndex>(Rig);
        F->SearchPropertyList = QStringLiteral("SPL");
        // The manager is kept in the test because its StopTransaction flag is read after the last
        // call.
        TSQLScriptManager Manager(Rig.Source.get(), Rig.Target.get());
        TSQLSvr2012TableScript W(Rig.Source.get(), &Manager, nullptr, Rig.Table, Rig.Target.get());
        W.WriteOptions(Rig.Options.get());
        W.GenScriptMode = gsmScripter;
        W.GenScriptAs = 2012;
        W.ShowPrint = true;
        // The add is aimed after the transaction and the drop before it. Sections prints the tran
        // pre part ahead of tran post whatever the call order, so the log does not follow the
        // order of these two calls.
        W.CurrentSetMode = ttTranPost;
        ASSERT_TRUE(W.DescribeAddFullTextCol(FirstColumn(F)));
        W.CurrentSetMode = ttTranPre;
        ASSERT_TRUE(W.DescribeDropFullTextCol(FirstColumn(F)));
        Log.Add("2012 add and drop column", Sections(W));
        W.ClearAllScript();
        ASSERT_TRUE(W.DescribeFullTextChange(1));
        Log.Add("2012 change", Sections(W));
        W.ClearAllScript();
        // Relies on the property list SPL set above; this case takes the search list off the
        // index.
        ASSERT_TRUE(W.DescribeFullTextStop());
        Log.Add("2012 search list off", Sections(W));
        W.ClearAllScript();
        W.CurrentSetMode = ttTranPre;
        ASSERT_TRUE(W.DescribeDropFullTextIndex());
        Log.Add("2012 drop index", Sections(W));
        // Read once after all the 2012 calls, so it shows that the transaction was stopped but not
        // which call did it.
        EXPECT_TRUE(Manager.StopTransaction);
    }
    EXPECT_GOLDEN("sqlserver", "table/fulltext_changes.sql", Log.Text);
}

struct TIgnoredRow {
    int Level;
    bool Ignored;
};
// Gives failure messages such as "2000 ignored" in place of the raw bytes of the row.
void PrintTo(const TIgnoredRow& R, std::ostream* Os) {
    *Os << R.Level << (R.Ignored ? " ignored" : "");
}

class SqlTableFullTextSkipped : public testing::TestWithParam<TIgnoredRow> {};

TEST_P(SqlTableFullTextSkipped, WritesNothing) {
    const TIgnoredRow& Row = GetParam();
    TTableRig Rig(Row.Level);
    // Level 2006 also gets the 2008 index class; only 2000 uses the plain one.
    TSQLFullTextIndex* F = Row.Level == 2000 ? AddFullText<TSQLFullTextIndex>(Rig)
                                             : static_cast<TSQLFullTextIndex*>(AddFullText<TSQL2008FullTextIndex>(Rig));
    Rig.Options->ReadCompareOptions()->SetIgnoreFullTextIndexes(Row.Ignored);
    auto W = Rig.LevelWriter(gsmDisplay);
    // The row 2006 with nothing ignored expects true and still no text, so a true result does not
    // mean that something was written. Both ignored rows expect false.
    EXPECT_EQ(W->DescribeFullTextIndex(), !Row.Ignored);
    // The drop is refused in all three rows, including 2006, where the option is off.
    EXPECT_FALSE(W->DescribeDropFullTextIndex());
    // The later writers leave ignoring column changes to the steps queued.
    if (Row.Level <= 2006) {
        EXPECT_FALSE(W->DescribeAddFullTextCol(FirstColumn(F)));
        EXPECT_FALSE(W->DescribeDropFullTextCol(FirstColumn(F)));
    }
    // Sections skips the marker line of an empty section, so an empty string proves that all five
    // sections are empty.
    EXPECT_EQ(Sections(*W), QString());
}

INSTANTIATE_TEST_SUITE_P(Cases, SqlTableFullTextSkipped,
                         testing::Values(TIgnoredRow{2000, true}, TIgnoredRow{2006, false}, TIgnoredRow{2008, true}),
                         [](const testing::TestParamInfo<TIgnoredRow>& I) {
                             // The option is part of the name, giving L2000Ignored, L2006 and
                             // L2008Ignored.
                             return "L" + std::to_string(I.param.Level) + (I.param.Ignored ? "Ignored" : "");
                         });

class SqlTableAttachments : public testing::TestWithParam<int> {};

TEST_P(SqlTableAttachments, CreateWritesTriggerPropertiesAndPermissions) {
    TTableRig Rig(GetParam());
    AddAttachments(Rig);
    auto W = Rig.LevelWriter(gsmDisplay);
    W->ShowHints = W->ShowPrint = true;
    // Set before Describe so that the trigger is written along with the table.
    W->IncludeTriggerinTable = true;
    ASSERT_TRUE(W->Describe());
    // The two levels use different writer classes and each has its own golden file, for example
    // table/create_attachments_2000.sql.
    EXPECT_GOLDEN("sqlserver", QStringLiteral("table/create_attachments_%1.sql").arg(GetParam()), Sections(*W));
}

INSTANTIATE_TEST_SUITE_P(Levels, SqlTableAttachments, testing::Values(2000, 2008),
                         [](const testing::TestParamInfo<int>& I) { return "L" + std::to_string(I.param); });

TEST(SqlTableAttachments, RecreationLeavesForeignKeyPropertiesOut) {
    TTableRig Rig(2008);
    AddAttachments(Rig);
    auto W = Rig.LevelWriter(gsmDisplay);
    // With this flag set, the property marked as belonging to a foreign key must be left out while
    // the table's own property is still written, and the call still returns true.
    W->DoingReCreate = true;
    ASSERT_TRUE(W->DescribeExtendedProp());
    const QString Text = W->ScriptAsText();
    EXPECT_TRUE(Text.contains(QStringLiteral("N'MS_Description'")));
    EXPECT_FALSE(Text.contains(QStringLiteral("N'Origin'")));
}

TEST(SqlTableAttachments, PermissionsOfAnObjectWithoutAListAreRefused) {
    TTableRig Rig(2008);
    TSQLFullTextIndex* F = AddFullText<TSQL2008FullTextIndex>(Rig);
    // The writer is given the full-text index as its object in place of the table, so
    // DescribePermissions has no permission list to work from and must throw.
    auto W = Rig.Writer<TSQLSvr2008TableScript>(gsmDisplay, F);
    EXPECT_THROW(W->DescribePermissions(), EZelvoError);
}

TEST(SqlConstraintEmbedded, PrimaryKeyInlineUnderATemporaryName) {
    TTableRig Rig(2008);
    Rig.AddColumn(QStringLiteral("ID"), QStringLiteral("int"), 4, false);
    AddIndex(Rig.Table, QStringLiteral("PK_T"), itPrimary, {QStringLiteral("ID")})->IsClustered = true;
    auto W = Rig.Writer<TSQLSvr2008TableScript>(gsmDisplay);
    // Name, columns and key are written in statement order because each call appends to the same
    // text.
    W->AddStr(W->DescribeName(0, false), teNo);
    W->DescribeCols(Rig.Table, false);
    // Constraint names are unique within a schema in SQL Server, so while the old table still
    // holds PK_T a second table cannot use that name, and true asks for a temporary one.
    ASSERT_TRUE(W->DescribeEmbeddedPK(true));
    EXPECT_TRUE(W->HasInlineConstraints);
    // The text carries the temporary name, so the real name and its owner are kept in the writer.
    EXPECT_EQ(W->OriginalPK, QStringLiteral("PK_T"));
    EXPECT_EQ(W->OriginalPKOwner, QStringLiteral("dbo"));
    // Compares with the writer's own name generator, so this fixes only that the two agree; the
    // exact spelling is held by the golden file.
    EXPECT_EQ(W->TempIndexName, W->GenRecreateTableName(QStringLiteral("PK_T")));
    EXPECT_GOLDEN("sqlserver", "constraint/embedded_pk_temp.sql", W->ScriptAsText());
}
