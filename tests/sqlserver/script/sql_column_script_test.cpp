/*
 * Pins the text of table columns in golden files, in three settings: whole definition lines,
 * default objects bound to columns, and defaults written as statements of their own. Columns are
 * added to the table of a rig, writers are taken from that rig, and their text is collected in a
 * case log that is compared once at the end. The log follows the order of columns and levels, so a
 * new column or level shifts the entries after it.
 */
#include "sql_table_fixture.h"

using namespace SqlTableFixture;

namespace {

// One column definition line as the table writer gets it.
QString Definition(TTableRig& Rig, TColumn* C, bool Class2005) {
    // The base pointer can hold either class, so the calls below are the same for both. Each call
    // makes a new writer, and no text is left over from the column before.
    std::unique_ptr<TSQLSvrColumnScript> W;
    if (Class2005)
        W = Rig.Writer<TSQLSvr2005ColumnScript>(gsmDisplay, C);
    else
        W = Rig.Writer<TSQLSvrColumnScript>(gsmDisplay, C);
    W->Describe();
    return W->ScriptAsSingleLine();
}

} // namespace

// The type and attribute texts of both classes over one set of columns of a 2008 table.
TEST(SqlColumnDefinition, TypesAndAttributesByClassMatchGolden) {
    // One rig holds all columns, each with its own mix of attributes. The table itself is not
    // scripted; the loop at the end writes the columns one by one.
    TTableRig Rig(2008);
    Rig.AddColumn(QStringLiteral("Notes"), QStringLiteral("varchar"), -1);
    Rig.AddColumn(QStringLiteral("Memo"), QStringLiteral("nvarchar"), -1);
    // SQL Server stores datetime2 in 8 bytes at scale 7 and in 7 bytes at scale 3. Size and scale
    // are set as a matching pair, and the text must show the scale, not the bytes.
    auto* Dt7 = Rig.AddColumn(QStringLiteral("Stamp7"), QStringLiteral("datetime2"), 8);
    Dt7->Scale = 7;
    auto* Dt3 = Rig.AddColumn(QStringLiteral("Stamp3"), QStringLiteral("datetime2"), 7);
    Dt3->Scale = 3;
    auto* Set = dynamic_cast<TSQL2008Column*>(Rig.AddColumn(QStringLiteral("Props"), QStringLiteral("xml")));
    // Shows that the rig makes columns of the 2008 class, which the casts further down depend on.
    ASSERT_NE(Set, nullptr);
    Set->IsColumnSet = true;
    auto* Total = dynamic_cast<TSQLColumn*>(Rig.AddColumn(QStringLiteral("Total"), QStringLiteral("int"), 4, false));
    // The column keeps its int type beside the expression, so the text shows which of the two a
    // computed column is written with.
    Total->Computed = true;
    Total->ComputedValue = QStringLiteral("([Qty]*[Price])");
    Total->Persisted = true;
    auto* Plain = Rig.AddColumn(QStringLiteral("Qty"), QStringLiteral("int"), 4, false);
    Plain->DefaultValue = QStringLiteral("((0))");
    auto* Named = Rig.AddColumn(QStringLiteral("Price"), QStringLiteral("money"), 8, false);
    Named->DefaultValue = QStringLiteral("((1))");
    // Price has a named default while Qty above has an unnamed one, so both forms stand in the
    // log.
    Named->WriteDefaultName(QStringLiteral("DF_T_Price"));
    auto* Sparse = dynamic_cast<TSQL2008Column*>(Rig.AddColumn(QStringLiteral("Code"), QStringLiteral("varchar"), 10));
    Sparse->IsSparse = true;
    Sparse->Collation = QStringLiteral("Latin1_General_CI_AS");
    Sparse->IsMasked = true;
    Sparse->MaskFunction = QStringLiteral("default()");
    auto* Start = dynamic_cast<TSQL2008Column*>(
        Rig.AddColumn(QStringLiteral("ValidFrom"), QStringLiteral("datetime2"), 8, false));
    Start->Scale = 7;
    Start->GenAlwaysType = 1;
    Start->IsHidden = true;
    auto* Secret = dynamic_cast<TSQL2008Column*>(Rig.AddColumn(QStringLiteral("Ssn"), QStringLiteral("char"), 11));
    Secret->ColEncKey = QStringLiteral("CEK1");
    Secret->EncType = 1;
    Secret->EncName = QStringLiteral("AEAD_AES_256_CBC_HMAC_SHA_256");
    auto* Id = Rig.AddColumn(QStringLiteral("RowId"), QStringLiteral("uniqueidentifier"), 16, false);
    Id->GUIDCol = true;
    // NotForReplication is set here on a GUID column and again on the identity column Seq, which
    // shows the attribute in both places.
    Id->NotForReplication = true;
    auto* Blob = dynamic_cast<TSQL2008Column*>(Rig.AddColumn(QStringLiteral("Blob"), QStringLiteral("varbinary"), -1));
    Blob->IsFilestream = true;
    auto* Seq = Rig.AddColumn(QStringLiteral("Seq"), QStringLiteral("int"), 4, false);
    Seq->Identity = true;
    Seq->IdentitySettings = QStringLiteral("(1, 1)");
    Seq->NotForReplication = true;
    // The mask function stands in a literal: a quote in its padding is doubled.
    auto* Pin = dynamic_cast<TSQL2008Column*>(Rig.AddColumn(QStringLiteral("Pin"), QStringLiteral("varchar"), 4));
    Pin->IsMasked = true;
    // The text X'X must come out as X''X inside the literal; the double quotes are not affected.
    Pin->MaskFunction = QStringLiteral("partial(0,\"X'X\",0)");

    TCaseLog Log;
    for (int i = 0; i < Rig.Table->Columns()->Count(); ++i) {
        auto* C = dynamic_cast<TColumn*>(Rig.Table->Columns()->Items(i));
        // Each column is logged twice in a row, first from the older class and then from the 2005
        // one, so the two texts can be read side by side.
        Log.Add(C->ColName + QStringLiteral(" 2000 class"), Definition(Rig, C, false));
        Log.Add(C->ColName + QStringLiteral(" 2005 class"), Definition(Rig, C, true));
    }
    EXPECT_GOLDEN("sqlserver", "column/definitions.sql", Log.Text);
}

// Bound default objects: the hint stands once per table; Azure v12 has no sp_bindefault and says so.
TEST(SqlColumnLegacyDefaults, HintOncePerTableAndAzureV12Skips) {
    TCaseLog Log;
    for (const int Level : {2008, 2013}) {
        // A new rig per level keeps the alerts apart, as they are logged per level below.
        TTableRig Rig(Level);
        // Two columns are the least that can show a repeated hint. Both name the same object, and
        // the value is a two-part name instead of an expression in parentheses.
        for (const char* Name : {"A", "B"}) {
            auto* C = Rig.AddColumn(QLatin1String(Name), QStringLiteral("int"), 4);
            C->DefaultValue = QStringLiteral("[dbo].[Zero]");
        }
        auto W = Rig.Writer<TSQLSvr2012TableScript>(gsmDisplay);
        W->ShowHints = true;
        W->Describe();
        Log.Add(QStringLiteral("level %1").arg(Level), Sections(*W));
        Log.Add(QStringLiteral("alerts %1").arg(Level), Rig.AlertText());
    }
    EXPECT_GOLDEN("sqlserver", "column/legacy_defaults.sql", Log.Text);
}

TEST(SqlColumnDefaults, SeparateStatementNamedAndUnnamedAndRuleAtAzure) {
    TTableRig Rig(2008);
    auto* Unnamed = Rig.AddColumn(QStringLiteral("Qty"), QStringLiteral("int"), 4);
    Unnamed->DefaultValue = QStringLiteral("((0))");
    auto* Named = Rig.AddColumn(QStringLiteral("Price"), QStringLiteral("money"), 8);
    Named->DefaultValue = QStringLiteral("((1))");
    Named->WriteDefaultName(QStringLiteral("DF_T_Price"));
    // Only Price has a rule, so text about a rule can be traced to this column.
    Named->RuleName = QStringLiteral("R_Positive");
    Named->RuleOwner = QStringLiteral("dbo");
    TCaseLog Log;
    for (const int Level : {2008, 2013}) {
        // The table is shared by both rounds and only the level changes. It must be set before the
        // writer is requested from the rig.
        Rig.Level = Level;
        auto W = Rig.Writer<TSQLSvr2012TableScript>();
        // Both defaults go into one writer, so a single log entry shows the unnamed one followed
        // by the named one.
        W->DescribeDefault(Unnamed);
        W->DescribeDefault(Named);
        Log.Add(QStringLiteral("level %1").arg(Level), Sections(*W));
    }
    EXPECT_GOLDEN("sqlserver", "column/defaults.sql", Log.Text);
}
