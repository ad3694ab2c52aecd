/*
 * Checks what the table script writers produce at different server levels: creates, name heads,
 * column changes, drops, unbinding and XML collections. A test fills a table in a rig, sets its
 * options, takes a writer and calls one of its Describe methods, whose text gathers in the writer
 * until it is read. Where one golden file covers several cases, a case log joins them in loop
 * order, so reordering a loop changes the expected file. Return values and alerts are checked
 * beside the text, since a call may return false and still write.
 */
#include "sql_table_fixture.h"

using namespace SqlTableFixture;

namespace {

// dbo.T with an identity key and a nullable name, as the four-line CREATE TABLE shows it.
void AddBasicColumns(TTableRig& Rig, const QString& Collation) {
    auto* Id = Rig.AddColumn(QStringLiteral("ID"), QStringLiteral("int"), 4, false);
    Id->Identity = true;
    Id->IdentitySettings = QStringLiteral("(1, 1)");
    // AddColumn is left at its default for nullability here, while the key column above passes
    // false.
    auto* Name = Rig.AddColumn(QStringLiteral("Name"), QStringLiteral("varchar"), 50);
    Name->Collation = Collation;
}

struct TCreateRow {
    int Level;
    bool Collation;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TCreateRow. A failing {2000, true} row is then shown as "2000 collated".
void PrintTo(const TCreateRow& R, std::ostream* Os) {
    *Os << R.Level << (R.Collation ? " collated" : "");
}

class SqlTableCreate : public testing::TestWithParam<TCreateRow> {};

TEST_P(SqlTableCreate, FourLineCreateMatchesGolden) {
    const TCreateRow& Row = GetParam();
    TTableRig Rig(Row.Level);
    AddBasicColumns(Rig, Row.Collation ? QStringLiteral("Latin1_General_CI_AS") : QString());
    auto W = Rig.LevelWriter(gsmDisplay);
    W->ShowHints = false;
    ASSERT_TRUE(W->Describe());
    // The row picks the file: {2008, true} reads table/create_2008_collated.sql and {2008, false}
    // reads table/create_2008.sql.
    EXPECT_GOLDEN("sqlserver",
                  QStringLiteral("table/create_%1%2.sql").arg(Row.Level).arg(Row.Collation ? "_collated" : ""),
                  W->ScriptAsText());
}

INSTANTIATE_TEST_SUITE_P(Levels, SqlTableCreate,
                         testing::Values(TCreateRow{2000, false}, TCreateRow{2000, true}, TCreateRow{2008, false},
                                         TCreateRow{2008, true}),
                         [](const testing::TestParamInfo<TCreateRow>& I) {
                             // GoogleTest accepts only letters, digits and underscores here and
                             // needs distinct names, so {2000, true} becomes L2000Collated. A new
                             // field in the row has to show in the name if two rows differ only by
                             // it.
                             return "L" + std::to_string(I.param.Level) + (I.param.Collation ? "Collated" : "Plain");
                         });

} // namespace

TEST(SqlTableHeads, DescribeNameStylesWithAndWithoutGuard) {
    TTableRig Rig(2008);
    auto W = Rig.LevelWriter();
    TCaseLog Log;
    // One writer answers all twelve calls, styles 0 to 5, each guarded and then unguarded.
    for (int Style = 0; Style <= 5; ++Style)
        for (const bool Guard : {true, false})
            Log.Add(QStringLiteral("style %1%2").arg(Style).arg(Guard ? " guarded" : ""),
                    W->DescribeName(Style, Guard));
    EXPECT_GOLDEN("sqlserver", "table/describe_name.sql", Log.Text);
}

TEST(SqlTableColumnChanges, AlterModesAtTwoLevels) {
    TCaseLog Log;
    for (const int Level : {2000, 2006}) {
        TTableRig Rig(Level);
        TColumn* Code = Rig.AddColumn(QStringLiteral("Code"), QStringLiteral("varchar"), 10);
        TColumn* Quoted = Rig.AddColumn(QStringLiteral("O'Col"), QStringLiteral("int"), 4);
        for (const int Mode : {0, 1, 2, 10, 20, 100, 200, 300, 400, 500}) {
            // A writer per mode keeps the text of one mode out of the next log entry.
            auto W = Rig.Writer<TSQLSvrTableScript>();
            W->AsAlter = true;
            // Mode 300 gets the column with a quote in its name, the other modes get Code. The new
            // name holds a quote too, so wherever a mode puts either one into a string literal the
            // doubling shows.
            const bool Wrote = W->DescribeColumnAlter(Mode == 300 ? Quoted : Code, Mode, QStringLiteral("New'Name"));
            Log.Add(QStringLiteral("%1 mode %2 -> %3").arg(Level).arg(Mode).arg(Wrote), W->ScriptAsText());
        }
        // The 2005 writer leaves the masking modes to mode 0.
        auto W2005 = Rig.Writer<TSQLSvr2012TableScript>();
        Log.Add(QStringLiteral("%1 2005 writer mode 500 -> %2")
                    .arg(Level)
                    .arg(W2005->DescribeColumnAlter(Quoted, 500, QString())),
                W2005->ScriptAsText());
    }
    TTableRig Masked(2016);
    // The mask function is a member of the newer column class, so the cast has to succeed before
    // it can be set.
    auto* Pin = dynamic_cast<TSQL2008Column*>(Masked.AddColumn(QStringLiteral("Pin"), QStringLiteral("varchar"), 4));
    ASSERT_NE(Pin, nullptr);
    // The quote inside the mask text has to survive being placed in a quoted literal.
    Pin->MaskFunction = QStringLiteral("partial(0,\"X'X\",0)");
    auto W = Masked.Writer<TSQLSvrTableScript>();
    const bool Wrote = W->DescribeColumnAlter(Pin, 500, QString());
    Log.Add(QStringLiteral("2016 mode 500 with a function -> %1").arg(Wrote), W->ScriptAsText());
    EXPECT_GOLDEN("sqlserver", "table/column_alter_modes.sql", Log.Text);
}

TEST(SqlTableColumnChanges, AddAlertsOnlyForNotNullWithoutDefaultAndStillWrites) {
    TTableRig Rig(2008);
    // All four columns are NOT NULL without a default, yet only Qty may raise an alert: the server
    // itself supplies the values of timestamp, computed and identity columns. Rows already in the
    // table would leave Qty without a value.
    auto* Plain = Rig.AddColumn(QStringLiteral("Qty"), QStringLiteral("int"), 4, false);
    auto* Stamp = Rig.AddColumn(QStringLiteral("Ver"), QStringLiteral("TIMESTAMP"), 8, false);
    auto* Calc = Rig.AddColumn(QStringLiteral("Calc"), QStringLiteral("int"), 4, false);
    Calc->Computed = true;
    Calc->ComputedValue = QStringLiteral("([Qty]*(2))");
    auto* Id = Rig.AddColumn(QStringLiteral("ID"), QStringLiteral("int"), 4, false);
    Id->Identity = true;
    Id->IdentitySettings = QStringLiteral("(1, 1)");
    TBaseList Added(QStringLiteral("Added"));
    // The columns belong to the rig's table; a list that owned them as well would delete them a
    // second time.
    Added.OwnsObjects = false;
    for (TColumn* C : {Plain, Stamp, Calc, Id})
        Added.Add(C);
    auto W = Rig.LevelWriter();
    ASSERT_TRUE(W->DescribeColumnAdd(&Added));
    // Counted before the single-column writer runs, so that the number covers the list call alone.
    ASSERT_EQ(Rig.Alerts.Count(), 1);
    EXPECT_EQ(Rig.Alerts.AlertItem(0)->AlertType, esBad);
    EXPECT_EQ(Rig.Alerts.AlertItem(0)->Header, QStringLiteral("Not Null Col"));
    EXPECT_EQ(Rig.Alerts.AlertItem(0)->ObjectName, QStringLiteral("Qty"));
    auto Single = Rig.LevelWriter();
    ASSERT_TRUE(Single->DescribeColumnIndAdd(Plain));
    TCaseLog Log;
    Log.Add(QStringLiteral("add list"), W->ScriptAsText());
    Log.Add(QStringLiteral("add one"), Single->ScriptAsText());
    EXPECT_GOLDEN("sqlserver", "table/column_add.sql", Log.Text);

    TBaseList NotColumns(QStringLiteral("NotColumns"));
    NotColumns.OwnsObjects = false;
    // A table in place of a column has to be refused with an exception and not skipped.
    NotColumns.Add(Rig.Table);
    EXPECT_THROW(W->DescribeColumnAdd(&NotColumns), EScriptError);
}

TEST(SqlTableDrops, MemoryTableDropStopsTransactionsAndAlwaysNamesTheOwner) {
    TTableRig Rig(2014);
    auto* T8 = dynamic_cast<TSQL2008Table*>(Rig.Table);
    ASSERT_NE(T8, nullptr);
    T8->IsMemoryOpt = true;
    TScriptManager Manager;
    // Built by hand because the test needs a manager of its own, on which the writer sets
    // StopTransaction. Mode, level and options therefore have to be set here too.
    auto W = std::make_unique<TSQLSvr2012TableScript>(Rig.Source.get(), &Manager, nullptr, Rig.Table, Rig.Target.get());
    W->GenScriptMode = gsmScripter;
    W->GenScriptAs = Rig.Level;
    // Ignoring owners is switched on before the options reach the writer, so the golden text shows
    // whether the drop names the owner regardless.
    dynamic_cast<TSQLSvrCompareOptions*>(Rig.Options->ReadCompareOptions())->SetIgnoreOwners(true);
    W->WriteOptions(Rig.Options.get());
    // False does not mean nothing was written: the text is compared below. SQL Server does not
    // allow DDL on memory-optimised tables inside a user transaction, hence the stop flag.
    EXPECT_FALSE(W->DescribeDrop(nullptr));
    EXPECT_TRUE(Manager.StopTransaction);
    EXPECT_EQ(W->IsMemType(), 1);
    EXPECT_GOLDEN("sqlserver", "table/drop_memory_table.sql", W->ScriptAsText());
}

TEST(SqlTableBindings, UnbindDefaultAndRuleQuoteNamesAndSkipAzure) {
    TCaseLog Log;
    for (const int Level : {2000, 2008, 2013}) {
        // The quote in the table name and the closing bracket in the column name need different
        // escapes: a bracketed It]em becomes [It]]em], while a quote is doubled inside a string
        // literal.
        TTableRig Rig(Level, QStringLiteral("Ord'ers"));
        auto* C = Rig.AddColumn(QStringLiteral("It]em"), QStringLiteral("int"), 4);
        C->DefaultValue = QStringLiteral("[dbo].[Zero]");
        C->WriteDefaultName(QStringLiteral("Zero"));
        C->RuleName = QStringLiteral("Positive");
        auto W = Rig.Writer<TSQLSvrTableScript>();
        // Both calls report true at all three levels, so a level that gets no unbinding text shows
        // only in the golden file.
        EXPECT_TRUE(W->DescribeDropDefault(C, false));
        EXPECT_TRUE(W->DescribeDropRule(C));
        Log.Add(QStringLiteral("level %1").arg(Level), W->ScriptAsText());
    }
    EXPECT_GOLDEN("sqlserver", "table/unbind.sql", Log.Text);
}

TEST(SqlTableBindings, TypeDefaultFoundOnlyWhenNamesIgnoreCase) {
    for (const bool IgnoreCase : {true, false}) {
        TTableRig Rig(2008);
        auto* Type = NewItem<TBaseObject>(Rig.Source->UDTs());
        ASSERT_NE(Type, nullptr);
        Type->WriteOwner(QStringLiteral("dbo"));
        Type->WriteName(QStringLiteral("Phone"));
        // The column says phone and the type is called Phone, so the lookup succeeds only when
        // case is ignored.
        auto* C = Rig.AddColumn(QStringLiteral("Tel"), QStringLiteral("phone"), 20);
        C->UDTType = 1;
        C->UDTOwner = QStringLiteral("dbo");
        Rig.Options->ReadCompareOptions()->SetIgnoreObjectNameCase(IgnoreCase);
        auto W = Rig.LevelWriter();
        EXPECT_EQ(W->DefaultNeedsToBeUnbound(), IgnoreCase);
        // Read after the question above: the pre-script has text exactly when the default was
        // found.
        EXPECT_EQ(W->PreScript().isEmpty(), !IgnoreCase);
    }
}

TEST(SqlTableXmlCollections, OnlyTheNewerColumnClassesAreRebound) {
    TCaseLog Log;
    for (const int Level : {2000, 2008}) {
        TTableRig Rig(Level);
        TColumn* C = Rig.AddColumn(QStringLiteral("Doc"), QStringLiteral("xml"));
        // The collection is set only where the level's column is of this class; for another class
        // the writer gets a column with no collection data.
        if (auto* X = dynamic_cast<TSQLColumn*>(C)) {
            X->CollectionID = 7;
            X->CollectionOwner = QStringLiteral("dbo");
            X->CollectionName = QStringLiteral("OrderSchema");
            X->IsXMLDocument = true;
        }
        auto W = Rig.LevelWriter();
        // Both calls go to one writer, so the log entry holds the unbinding text followed by the
        // rebinding text, with both results in its title.
        const bool Unbound = W->DescribeAlterXMLCollection(C, nullptr, false);
        const bool Rebound = W->DescribeAlterXMLCollection(C, nullptr, true);
        Log.Add(QStringLiteral("level %1 -> %2 %3").arg(Level).arg(Unbound).arg(Rebound), W->ScriptAsText());
    }
    EXPECT_GOLDEN("sqlserver", "table/xml_collection.sql", Log.Text);
}
