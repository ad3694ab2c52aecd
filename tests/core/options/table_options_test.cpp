/*
 * Checks which load and table options the classes publish, their defaults and help texts, and
 * which properties AllowCompare lets through under given settings. Published names come from bare
 * objects; defaults and help come from objects built by MakeWithDefaults, ten of them lined up by
 * TableColumns in the order that the letter strings follow. The rule test goes further: it
 * switches off what the defaults turned on, applies the settings named in a row through a table of
 * setters, and then asks about one property. Each row gets a new object, so no row depends on the
 * settings of another.
 */
#include "options_test_support.h"

#include <algorithm>
#include <cstring>

namespace {

// Names is the joined list of published names, empty for a class that publishes nothing. The
// unnamed namespace keeps this type apart from the one with the same name in
// script_options_test.cpp when both are linked into one program.
struct TOrderRow {
    TClassRef Class;
    const char* Names;
};

void PrintTo(const TOrderRow& R, std::ostream* Os) {
    *Os << (R.Class ? R.Class->ClassName().toStdString() : std::string("null"));
}

class TLoadTableOrder : public ::testing::TestWithParam<TOrderRow> {};

// An empty expected string matches an object without published options, because joining an empty
// list gives an empty string. TBaseTableOptions is such a case: it has accessors for the options
// but publishes none itself.
TEST_P(TLoadTableOrder, PublishesItsOptionsInElementOrder) {
    std::unique_ptr<TPersistent> Object = GetParam().Class->Create();
    EXPECT_EQ(S(PublishedNames(*Object).join(QLatin1Char(','))), GetParam().Names);
}

const char* const MySQLTableOrder =
    "PreserveColumnOrder,SortColumnsBy,IgnoreCollation,IgnoreDefaults,IgnoreAllIndexesAndConstraints,"
    "IgnoreIndexesAndConstraints,IgnoreIndexAndConstraintNames,IgnoreCheckConstraints,IgnoreForeignKeys,"
    "IgnoreForeignKeyNames,IgnoreAutoInc,IgnoreEngine";
// Holds the same twelve names as OraTableOrder; only IgnoreDataCompression moves, from last place
// here to fourth there. The order test tells the two apart, so merging them would fail it.
const char* const SSOraTableOrder =
    "PreserveColumnOrder,SortColumnsBy,IgnoreCollation,IgnoreDefaults,IgnoreDefaultNames,"
    "IgnoreAllIndexesAndConstraints,IgnoreIndexesAndConstraints,IgnoreIndexAndConstraintNames,IgnoreCheckConstraints,"
    "IgnoreForeignKeys,IgnoreForeignKeyNames,IgnoreDataCompression";
const char* const OraTableOrder =
    "PreserveColumnOrder,SortColumnsBy,IgnoreCollation,IgnoreDataCompression,IgnoreDefaults,IgnoreDefaultNames,"
    "IgnoreAllIndexesAndConstraints,IgnoreIndexesAndConstraints,IgnoreIndexAndConstraintNames,IgnoreCheckConstraints,"
    "IgnoreForeignKeys,IgnoreForeignKeyNames";

// TSQLSvrTableViewOptions drops names such as PreserveColumnOrder and also reorders:
// IgnoreDefaults comes third there but after IgnoreBindings in TSQLSvrTableOptions.
// TOraTableViewOptions, by contrast, has the same list as TOraTableOptions. The class name is the
// test name and has to be unique, which limits each class to one row.
INSTANTIATE_TEST_SUITE_P(
    Classes, TLoadTableOrder,
    ::testing::Values(
        TOrderRow{TBaseLoadOptions::StaticClass(), "ConnectionTimeout,CommandTimeout,SlowConnection"},
        TOrderRow{TSQLSvrLoadOptions::StaticClass(),
                  "ConnectionTimeout,CommandTimeout,SlowConnection,LoadSystemObjects,EncryptedConnection,"
                  "LegacyDependManager"},
        TOrderRow{TMySQLLoadOptions::StaticClass(),
                  "ConnectionTimeout,CommandTimeout,SlowConnection,LegacyDependManager"},
        TOrderRow{TOraLoadOptions::StaticClass(),
                  "ConnectionTimeout,CommandTimeout,SlowConnection,LegacyDependManager"},
        TOrderRow{TMySQLOraLoadOptions::StaticClass(),
                  "ConnectionTimeout,CommandTimeout,SlowConnection,LegacyDependManager"},
        TOrderRow{TBaseTableOptions::StaticClass(), ""}, TOrderRow{TCustomSQLSvrTableOptions::StaticClass(), ""},
        TOrderRow{TSQLSvrTableOptions::StaticClass(),
                  "PreserveColumnOrder,SortColumnsBy,IgnoreCollation,IgnoreAllIndexesAndConstraints,"
                  "IgnoreIndexesAndConstraints,IgnoreIndexAndConstraintNames,IgnoreCheckConstraints,IgnoreForeignKeys,"
                  "IgnoreForeignKeyNames,IgnoreBindings,IgnoreDefaults,IgnoreDefaultNames,IgnoreSystemDefaultNames,"
                  "IgnoreFillFactors,IgnoreWithNOCHECK,IgnoreIdentitySettings,IgnoreDataCompression,"
                  "IgnoreChangeTracking,IgnoreLockEscalation,IgnoreNotForReplication,IgnoreReplicationSettings,"
                  "IgnoreStatistics,IgnoreFileGroups,IgnoreSTATISTICS__NORECOMPUTE,IncludeWithValues,"
                  "Ignore_ColumnEncryption,Allow_Encrypt_Drop,Ignore_Str_Types"},
        TOrderRow{TSQLSvrTableViewOptions::StaticClass(),
                  "SortColumnsBy,IgnoreCollation,IgnoreDefaults,IgnoreAllIndexesAndConstraints,"
                  "IgnoreIndexesAndConstraints,IgnoreCheckConstraints,IgnoreForeignKeys,IgnoreBindings,"
                  "IgnoreDefaultNames,IgnoreFillFactors,IgnoreDataCompression,IgnoreChangeTracking,"
                  "IgnoreLockEscalation,IgnoreNotForReplication,IgnoreReplicationSettings,IgnoreStatistics,"
                  "IgnoreFileGroups,IgnoreSTATISTICS__NORECOMPUTE"},
        TOrderRow{TMySQLTableOptions::StaticClass(), MySQLTableOrder},
        TOrderRow{TOraMySQLTableOptions::StaticClass(), MySQLTableOrder},
        TOrderRow{TSSMySQLTableOptions::StaticClass(),
                  "PreserveColumnOrder,SortColumnsBy,IgnoreCollation,IgnoreDefaults,IgnoreAllIndexesAndConstraints,"
                  "IgnoreIndexesAndConstraints,IgnoreIndexAndConstraintNames,IgnoreCheckConstraints,IgnoreForeignKeys,"
                  "IgnoreForeignKeyNames,IgnoreAutoInc,IgnoreEngine,IgnoreDefaultNames,IgnoreIdentitySettings,"
                  "IncludeWithValues"},
        TOrderRow{TSSOraTableOptions::StaticClass(), SSOraTableOrder},
        TOrderRow{TMySQLOraTableOptions::StaticClass(), SSOraTableOrder},
        TOrderRow{TOraSSTableOptions::StaticClass(),
                  "PreserveColumnOrder,SortColumnsBy,IgnoreDefaults,IgnoreDefaultNames,IgnoreAllIndexesAndConstraints,"
                  "IgnoreIndexesAndConstraints,IgnoreIndexAndConstraintNames,IgnoreCheckConstraints,"
                  "IgnoreForeignKeys,IgnoreForeignKeyNames,IgnoreDataCompression"},
        TOrderRow{TOraTableOptions::StaticClass(), OraTableOrder},
        TOrderRow{TOraTableViewOptions::StaticClass(), OraTableOrder}),
    [](const auto& Info) { return S(Info.param.Class->ClassName()); });

TEST(TLoadOptions, DefaultsAndHelp) {
    auto Base = MakeWithDefaults<TBaseLoadOptions>(TMySQLLoadOptions::StaticClass());
    EXPECT_EQ(Base->ConnectionTimeout(), 0);
    EXPECT_EQ(Base->CommandTimeout(), 0);
    EXPECT_FALSE(Base->SlowConnection());
    EXPECT_FALSE(Base->LegacyDependManager());
    EXPECT_FALSE(Base->UseMySQLOwner());
    // This class publishes the same four names as TMySQLLoadOptions; the unpublished flag is what
    // sets them apart here.
    EXPECT_TRUE(MakeWithDefaults<TBaseLoadOptions>(TMySQLOraLoadOptions::StaticClass())->UseMySQLOwner());
    EXPECT_TRUE(WithoutHelp(*Base).isEmpty()) << S(WithoutHelp(*Base).join(','));

    auto SQLServer = MakeWithDefaults<TSQLSvrLoadOptions>(TSQLSvrLoadOptions::StaticClass());
    EXPECT_FALSE(SQLServer->LoadSystemObjects());
    EXPECT_TRUE(WithoutHelp(*SQLServer).isEmpty());
    EXPECT_EQ(S(SQLServer->GetHelpData(QStringLiteral("CommandTimeout"))),
              "Timeout in Seconds for a query command. 0 = use system defaults.");
    // Index 5 comes after the five entries at 0 to 4, so one entry more or less in front of the
    // heading moves it and fails these checks.
    const THelpData& Heading = SQLServer->HelpList().at(5);
    EXPECT_EQ(Heading.HelpLevel, hlInfo);
    EXPECT_EQ(S(Heading.HelpName), "SQL Server Load Options");
    EXPECT_EQ(S(SQLServer->HelpData()->HelpName), "LoadSystemObjects");
    EXPECT_TRUE(SQLServer->AllowCompare(QStringLiteral("Indexes"), QStringLiteral("Indexes"), QString()));
}

// Columns: SS, SSView, MY, SS-MY, SS-OR, OR-SS, OR, ORView, MY-OR, OR-MY (the view classes in a view set).
std::vector<std::unique_ptr<TBaseTableOptions>> TableColumns() {
    // Each letter in a ROW string belongs to the class at the same position, and the help test
    // uses positions 0, 1, 2 and 6. A new class needs an eleventh letter in each row, because
    // ExpectDefaultsRow checks the length first.
    std::vector<std::unique_ptr<TBaseTableOptions>> Columns;
    // The two view classes are made with the view flag on. MakeWithDefaults sets the flag before
    // LoadDefaults, so it is already in place when the help texts are added.
    for (TClassRef Class :
         {TSQLSvrTableOptions::StaticClass(), TSQLSvrTableViewOptions::StaticClass(), TMySQLTableOptions::StaticClass(),
          TSSMySQLTableOptions::StaticClass(), TSSOraTableOptions::StaticClass(), TOraSSTableOptions::StaticClass(),
          TOraTableOptions::StaticClass(), TOraTableViewOptions::StaticClass(), TMySQLOraTableOptions::StaticClass(),
          TOraMySQLTableOptions::StaticClass()})
        Columns.push_back(MakeWithDefaults<TBaseTableOptions>(Class, Class == TSQLSvrTableViewOptions::StaticClass() ||
                                                                         Class == TOraTableViewOptions::StaticClass()));
    return Columns;
}

// The bool conversion lets SortColumnsBy, which is not a Boolean, share the table: F then means a
// value of zero. For the Boolean options it changes nothing.
#define ROW(Name, Expected)                                                                                            \
    ExpectDefaultsRow(                                                                                                 \
        Columns, #Name, #Name, [](const TBaseTableOptions& O) { return bool(O.Name()); }, Expected)

TEST(TTableOptions, DefaultsPerClass) {
    const auto Columns = TableColumns();
    ROW(PreserveColumnOrder, "FfFFFFFFFF");
    ROW(SortColumnsBy, "FFFFFFFFFF"); // scColumnPos everywhere
    // By column: SS, SSView and MY publish the option switched off, SS-MY and SS-OR publish it
    // switched on, OR-SS holds it on without publishing it, OR and ORView are off again, MY-OR is
    // on and OR-MY off.
    ROW(IgnoreCollation, "FFFTTtFFTF");
    ROW(IgnoreAllIndexesAndConstraints, "FFFFFFFFFF");
    ROW(IgnoreIndexesAndConstraints, "FFFFFFFFFF");
    ROW(IgnoreIndexAndConstraintNames, "FfFTFTFFFF");
    ROW(IgnoreCheckConstraints, "FFFFFFFFFF");
    ROW(IgnoreForeignKeys, "FFFFFFFFFF");
    ROW(IgnoreForeignKeyNames, "FfFFFFFFFF");
    // The three t cells are SS-MY, SS-OR and OR-SS: they ignore bindings from the start yet
    // publish no option for it. The same pattern returns in several rows below.
    ROW(IgnoreBindings, "FFftttffff");
    ROW(IgnoreDefaults, "FFFFFFFFFF");
    ROW(IgnoreDefaultNames, "TFfTTTFFTf");
    ROW(IgnoreSystemDefaultNames, "Ttftttfftf");
    ROW(IgnoreFillFactors, "FFftttffff");
    ROW(IgnoreWithNOCHECK, "Ffftttffff");
    ROW(IgnoreIdentitySettings, "FffTttffff");
    ROW(IgnoreDataCompression, "FFftTTFFFf");
    ROW(IgnoreChangeTracking, "FFftttffff");
    ROW(IgnoreLockEscalation, "FFftttffff");
    ROW(IgnoreNotForReplication, "FFftttffff");
    ROW(IgnoreReplicationSettings, "FFftttffff");
    ROW(IgnoreStatistics, "FFftttffff");
    // Off only in MY and OR-MY. SS and SSView publish it switched on, which matters to the rule
    // test when it asks about file groups.
    ROW(IgnoreFileGroups, "TTfttttttf");
    ROW(IgnoreSTATISTICS__NORECOMPUTE, "FFftttffff");
    ROW(IncludeWithValues, "FffTttffff");
    // This option and the next two are published by SS alone and start off in all ten classes.
    ROW(Ignore_ColumnEncryption, "Ffffffffff");
    ROW(Allow_Encrypt_Drop, "Ffffffffff");
    ROW(Ignore_Str_Types, "Ffffffffff");
    ROW(IgnoreAutoInc, "ffFTfffffT");
    // IgnoreAutoInc starts off in MY, but this one is on in each of the three classes that publish
    // it.
    ROW(IgnoreEngine, "ffTTfffffT");
}

#undef ROW

TEST(TTableOptions, HelpEntries) {
    const auto Columns = TableColumns();
    // Every published option has help, except the two that the Oracle classes leave without.
    for (const auto& Each : Columns) {
        // The cast also matches classes derived from TOraTableOptions. The expected text puts
        // IgnoreDataCompression first since WithoutHelp walks the properties in publishing order,
        // where it precedes IgnoreDefaultNames as in OraTableOrder.
        const bool Oracle = dynamic_cast<TOraTableOptions*>(Each.get()) != nullptr;
        EXPECT_EQ(S(WithoutHelp(*Each).join(',')), Oracle ? "IgnoreDataCompression,IgnoreDefaultNames" : "")
            << S(Each->ClassName());
    }
    const TBaseTableOptions& SQLServer = *Columns[0];
    EXPECT_EQ(SQLServer.HelpList().front().HelpLevel, hlInfo);
    EXPECT_EQ(S(SQLServer.HelpList().front().HelpName), "General Table Options");
    EXPECT_EQ(S(SQLServer.GetHelpData(QStringLiteral("IgnoreCollation"))),
              "Ignore the Collation property when comparing and scripting.");
    // A name without a help entry gives an empty text, not an error. SS has the accessor for
    // IgnoreAutoInc but does not publish the option and has no help for it, while MY, column 2,
    // has both.
    EXPECT_TRUE(SQLServer.GetHelpData(QStringLiteral("IgnoreAutoInc")).isEmpty());
    EXPECT_FALSE(Columns[2]->GetHelpData(QStringLiteral("IgnoreAutoInc")).isEmpty());
    EXPECT_TRUE(Columns[6]->GetHelpData(QStringLiteral("IgnoreBindings")).isEmpty());

    // A view set speaks of displaying, a compare set of comparing.
    const TBaseTableOptions& View = *Columns[1];
    // The SS text for the same option ends in "when comparing and scripting."; with the view flag
    // on, that ending is replaced.
    EXPECT_EQ(S(View.GetHelpData(QStringLiteral("IgnoreCollation"))),
              "Ignore the Collation property when displaying details.");
    EXPECT_EQ(S(View.GetHelpData(QStringLiteral("IgnoreDefaultNames"))),
              "Ignore the default name when displaying details.");

    // A second LoadDefaults appends again; lookups see the first entries.
    auto Twice = MakeWithDefaults<TBaseTableOptions>(TSQLSvrTableOptions::StaticClass());
    // Taken before the second load, since the list then grows: LoadDefaults does not clear it, and
    // n entries become 2n.
    const size_t Once = Twice->HelpList().size();
    Twice->LoadDefaults();
    EXPECT_EQ(Twice->HelpList().size(), 2 * Once);
}

// One rule check: the class, what is switched on, the property asked about, and whether
// AllowCompare should keep it in the comparison. Name becomes part of the test name, so it has to
// be unique and free of blanks and punctuation.
struct TRuleRow {
    const char* Name;
    TClassRef Class;
    const char* Settings; // options switched on, comma-separated; "Azure", "Azure12" and "SQLSVR" set the context
    const char* Property;
    bool Compared;
};

void PrintTo(const TRuleRow& R, std::ostream* Os) {
    *Os << R.Name;
}

// Every Boolean table option by name, published or not.
const std::vector<std::pair<QString, void (*)(TBaseTableOptions&, bool)>>& TableSetters() {
    // Built once, on the first call, and handed out by reference. Lambdas that capture nothing
    // convert to plain function pointers, so one vector can hold setters for all these names.
    // SortColumnsBy has no entry because it is not a Boolean.
    static const std::vector<std::pair<QString, void (*)(TBaseTableOptions&, bool)>> Setters = {
        {"PreserveColumnOrder", [](TBaseTableOptions& O, bool V) { O.SetPreserveColumnOrder(V); }},
        {"IgnoreCollation", [](TBaseTableOptions& O, bool V) { O.SetIgnoreCollation(V); }},
        {"IgnoreAllIndexesAndConstraints",
         [](TBaseTableOptions& O, bool V) { O.SetIgnoreAllIndexesAndConstraints(V); }},
        {"IgnoreIndexesAndConstraints", [](TBaseTableOptions& O, bool V) { O.SetIgnoreIndexesAndConstraints(V); }},
        {"IgnoreIndexAndConstraintNames", [](TBaseTableOptions& O, bool V) { O.SetIgnoreIndexAndConstraintNames(V); }},
        {"IgnoreCheckConstraints", [](TBaseTableOptions& O, bool V) { O.SetIgnoreCheckConstraints(V); }},
        {"IgnoreForeignKeys", [](TBaseTableOptions& O, bool V) { O.SetIgnoreForeignKeys(V); }},
        {"IgnoreForeignKeyNames", [](TBaseTableOptions& O, bool V) { O.SetIgnoreForeignKeyNames(V); }},
        {"IgnoreBindings", [](TBaseTableOptions& O, bool V) { O.SetIgnoreBindings(V); }},
        {"IgnoreDefaults", [](TBaseTableOptions& O, bool V) { O.SetIgnoreDefaults(V); }},
        {"IgnoreDefaultNames", [](TBaseTableOptions& O, bool V) { O.SetIgnoreDefaultNames(V); }},
        {"IgnoreSystemDefaultNames", [](TBaseTableOptions& O, bool V) { O.SetIgnoreSystemDefaultNames(V); }},
        {"IgnoreFillFactors", [](TBaseTableOptions& O, bool V) { O.SetIgnoreFillFactors(V); }},
        {"IgnoreWithNOCHECK", [](TBaseTableOptions& O, bool V) { O.SetIgnoreWithNOCHECK(V); }},
        {"IgnoreIdentitySettings", [](TBaseTableOptions& O, bool V) { O.SetIgnoreIdentitySettings(V); }},
        {"IgnoreDataCompression", [](TBaseTableOptions& O, bool V) { O.SetIgnoreDataCompression(V); }},
        {"IgnoreChangeTracking", [](TBaseTableOptions& O, bool V) { O.SetIgnoreChangeTracking(V); }},
        {"IgnoreLockEscalation", [](TBaseTableOptions& O, bool V) { O.SetIgnoreLockEscalation(V); }},
        {"IgnoreNotForReplication", [](TBaseTableOptions& O, bool V) { O.SetIgnoreNotForReplication(V); }},
        {"IgnoreReplicationSettings", [](TBaseTableOptions& O, bool V) { O.SetIgnoreReplicationSettings(V); }},
        {"IgnoreStatistics", [](TBaseTableOptions& O, bool V) { O.SetIgnoreStatistics(V); }},
        {"IgnoreFileGroups", [](TBaseTableOptions& O, bool V) { O.SetIgnoreFileGroups(V); }},
        {"IgnoreSTATISTICS__NORECOMPUTE", [](TBaseTableOptions& O, bool V) { O.SetIgnoreSTATISTICS__NORECOMPUTE(V); }},
        {"IncludeWithValues", [](TBaseTableOptions& O, bool V) { O.SetIncludeWithValues(V); }},
        {"Ignore_ColumnEncryption", [](TBaseTableOptions& O, bool V) { O.SetIgnore_ColumnEncryption(V); }},
        {"Allow_Encrypt_Drop", [](TBaseTableOptions& O, bool V) { O.SetAllow_Encrypt_Drop(V); }},
        {"Ignore_Str_Types", [](TBaseTableOptions& O, bool V) { O.SetIgnore_Str_Types(V); }},
        {"IgnoreAutoInc", [](TBaseTableOptions& O, bool V) { O.SetIgnoreAutoInc(V); }},
        {"IgnoreEngine", [](TBaseTableOptions& O, bool V) { O.SetIgnoreEngine(V); }},
    };
    return Setters;
}

class TTableRules : public ::testing::TestWithParam<TRuleRow> {};

// A row runs in four steps: load the defaults, switch off the Boolean options, apply the row's
// settings, ask AllowCompare. The view flag stays off even for rows with a view class. For
// "IgnoreBindings,SQLSVR" the loop sets the option and then the source type, and Defaults is
// expected to be left out.
TEST_P(TTableRules, AllowCompare) {
    const TRuleRow& Row = GetParam();
    // Loading the defaults turns some options on, IgnoreFileGroups among them for
    // TSQLSvrTableOptions. Left on, it could explain a dropped FileGroup by itself, and the
    // "AzureDropsFileGroup" row would prove nothing about Azure.
    auto Options = MakeWithDefaults<TBaseTableOptions>(Row.Class);
    // Start from nothing ignored, so that each row shows the switch it names.
    for (const auto& [Name, Setter] : TableSetters())
        Setter(*Options, false);
    // Skipping empty parts matters for rows without settings: "" would otherwise split into one
    // empty name, which is not in the setter table and would fail the row.
    for (const QString& Setting : QString::fromLatin1(Row.Settings).split(',', Qt::SkipEmptyParts)) {
        if (Setting == "Azure")
            Options->SetAzureActive(true);
        else if (Setting == "Azure12")
            Options->SetAzure12Active(true);
        else if (Setting == "SQLSVR")
            Options->SetSourceOriginalType(Setting);
        else {
            // Both calls return the same static vector, so begin and end belong together and Found
            // can be compared with a later end().
            auto Found = std::find_if(TableSetters().begin(), TableSetters().end(),
                                      [&](const auto& Each) { return Each.first == Setting; });
            // A fatal check: a misspelled setting ends the test with its name in the message,
            // before an end iterator could be dereferenced.
            ASSERT_NE(Found, TableSetters().end()) << S(Setting);
            Found->second(*Options, true);
        }
    }
    const QString Property = QString::fromLatin1(Row.Property);
    // The property name goes in as both of the first two arguments and the third stays empty, so
    // the rows do not cover cases where the first two differ.
    EXPECT_EQ(Options->AllowCompare(Property, Property, QString()), Row.Compared);
}

// Pairs of rows mark where a rule stops. IgnoreIndexesAndConstraints drops Constraints but keeps
// Indexes, which IgnoreAllIndexesAndConstraints drops. IgnoreBindings alone drops RuleOwner and
// keeps DefaultValue; with SQLSVR added, Defaults goes too. Azure drops FileGroup, while Azure12
// keeps it but still drops FillFactor and Filestream. With no setting at all, IndexStyle is
// compared for TSQLSvrTableOptions and left out for the four other classes asked about it.
INSTANTIATE_TEST_SUITE_P(
    Rules, TTableRules,
    ::testing::Values(
        TRuleRow{"DefaultsKept", TSQLSvrTableOptions::StaticClass(), "", "Defaults", true},
        TRuleRow{"IgnoreDefaults", TOraTableOptions::StaticClass(), "IgnoreDefaults", "HasDefault", false},
        TRuleRow{"ConstraintsByIndexesAndConstraints", TSQLSvrTableOptions::StaticClass(),
                 "IgnoreIndexesAndConstraints", "Constraints", false},
        TRuleRow{"IndexesNotByIndexesAndConstraints", TSQLSvrTableOptions::StaticClass(), "IgnoreIndexesAndConstraints",
                 "Indexes", true},
        TRuleRow{"IndexesByAll", TMySQLTableOptions::StaticClass(), "IgnoreAllIndexesAndConstraints", "Indexes", false},
        TRuleRow{"KeyName", TMySQLTableOptions::StaticClass(), "IgnoreForeignKeyNames", "KeyName", false},
        TRuleRow{"IndexName", TOraTableOptions::StaticClass(), "IgnoreIndexAndConstraintNames", "IndexName", false},
        TRuleRow{"BindingsNonSQLServerSourceKeepsDefaults", TSQLSvrTableOptions::StaticClass(), "IgnoreBindings",
                 "DefaultValue", true},
        TRuleRow{"BindingsNonSQLServerSourceDropsRules", TSQLSvrTableOptions::StaticClass(), "IgnoreBindings",
                 "RuleOwner", false},
        TRuleRow{"BindingsSQLServerSourceDropsDefaults", TSQLSvrTableOptions::StaticClass(), "IgnoreBindings,SQLSVR",
                 "Defaults", false},
        TRuleRow{"AzureDropsFileGroup", TSQLSvrTableOptions::StaticClass(), "Azure", "FileGroup", false},
        TRuleRow{"AzureDropsFillFactor", TSQLSvrTableOptions::StaticClass(), "Azure", "FillFactor", false},
        TRuleRow{"Azure12DropsFillFactor", TSQLSvrTableOptions::StaticClass(), "Azure12", "FillFactor", false},
        TRuleRow{"Azure12KeepsFileGroup", TSQLSvrTableOptions::StaticClass(), "Azure12", "FileGroup", true},
        TRuleRow{"Azure12DropsFilestream", TSQLSvrTableOptions::StaticClass(), "Azure12", "Filestream", false},
        TRuleRow{"Azure12KeepsNotForReplication", TSQLSvrTableOptions::StaticClass(), "Azure12", "NotReplicated", true},
        TRuleRow{"CrossAzure12DropsNotForReplication", TSSOraTableOptions::StaticClass(), "Azure12",
                 "NotForReplication", false},
        TRuleRow{"NotReplicatedFKByWithNoCheck", TSQLSvrTableViewOptions::StaticClass(), "IgnoreFillFactors",
                 "NotReplicatedFK", true},
        TRuleRow{"FileGroupsDropPartitions", TSQLSvrTableOptions::StaticClass(), "IgnoreFileGroups", "PartitionSchemes",
                 false},
        TRuleRow{"ColumnEncryption", TSQLSvrTableOptions::StaticClass(), "Ignore_ColumnEncryption", "ColKeyDB", false},
        TRuleRow{"IndexStyleSSMySQL", TSSMySQLTableOptions::StaticClass(), "", "IndexStyle", false},
        TRuleRow{"IndexStyleSSOra", TSSOraTableOptions::StaticClass(), "", "IndexStyle", false},
        TRuleRow{"IndexStyleOraSS", TOraSSTableOptions::StaticClass(), "", "IndexStyle", false},
        TRuleRow{"IndexStyleMySQLOra", TMySQLOraTableOptions::StaticClass(), "", "IndexStyle", false},
        TRuleRow{"IndexStyleSQLServer", TSQLSvrTableOptions::StaticClass(), "", "IndexStyle", true},
        TRuleRow{"LobSSOra", TSSOraTableOptions::StaticClass(), "", "Lob", false},
        TRuleRow{"LobOraSS", TOraSSTableOptions::StaticClass(), "", "Lob", true},
        TRuleRow{"MySQLOraTablespace", TMySQLOraTableOptions::StaticClass(), "", "Tablespace", false},
        TRuleRow{"MySQLEngine", TMySQLTableOptions::StaticClass(), "IgnoreEngine", "Engine", false},
        TRuleRow{"MySQLEngineCompared", TMySQLTableOptions::StaticClass(), "", "Engine", true},
        TRuleRow{"OraMySQLAutoInc", TOraMySQLTableOptions::StaticClass(), "IgnoreAutoInc", "AutoInc", false},
        TRuleRow{"SSOraAutoIncNoRule", TSSOraTableOptions::StaticClass(), "IgnoreAutoInc", "AutoInc", true},
        TRuleRow{"MySQLCharSet", TMySQLTableOptions::StaticClass(), "IgnoreCollation", "CharSetName", false},
        TRuleRow{"SQLServerCharSetNoRule", TSQLSvrTableOptions::StaticClass(), "IgnoreCollation", "CharSetName", true},
        TRuleRow{"OraCompressionKey", TOraTableOptions::StaticClass(), "IgnoreDataCompression", "CompressionKey",
                 false},
        TRuleRow{"OraDefaultOwner", TOraTableViewOptions::StaticClass(), "IgnoreDefaultNames", "DefaultOwner", false},
        TRuleRow{"OraNoBindingRules", TOraTableOptions::StaticClass(), "Azure", "Rules", true}),
    [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
