/*
 * Tests TOptions, the set whose kind decides which option objects exist, and the files in which
 * its defaults are kept. Writing the kind creates the objects, so nearly every test picks a kind
 * first and then reads or changes what it finds behind the getters. A table lists the expected
 * classes for each kind that has objects. The file tests share a fixture that empties the
 * process-wide cache of global sets, so that values are known to come from the cache or from disk.
 * The last test sends a whole set through the project file engine.
 */
#include "options_test_support.h"

#include "core/base/errors.h"
#include "core/persist/pfxml.h"

#include <QDir>
#include <QFile>
#include <QMetaEnum>
#include <QTemporaryDir>
#include <atomic>
#include <thread>
#include <vector>

namespace {

// A null object gives an empty name, so in a joined list it shows up as two commas with nothing
// between them.
QString NameOf(const TPersistent* Object) {
    return Object ? Object->ClassName() : QString();
}

// One kind and what it must contain. Objects and DataObjects each hold six class names in a fixed
// order, with an empty place for an object that must not exist. An empty DataObjects marks a kind
// that does not compare data.
struct TCompositionRow {
    TOptionsType Kind;
    const char* Objects;     // load, table, compare, display, script, internal script
    const char* DataObjects; // data map, data compare, data script, data export, internal table, internal compare
    // The list begins and ends with a comma so that whole names are matched; otherwise
    // ScriptOptions would also be found inside DataScriptOptions.
    const char* Allowed;
};

void PrintTo(const TCompositionRow& R, std::ostream* Os) {
    *Os << int(R.Kind) << " " << R.Objects;
}

class TOptionSets : public ::testing::TestWithParam<TCompositionRow> {
protected:
    void SetUp() override { StartOptions(); }
};

TEST_P(TOptionSets, CompositionOfKind) {
    const TCompositionRow& Row = GetParam();
    TOptions Set;
    Set.WriteOptionsType(Row.Kind);
    // The row itself tells whether this is a data kind, and the three internal switches must be on
    // in exactly those kinds.
    const bool Data = *Row.DataObjects != '\0';
    EXPECT_EQ(Set.UseInternalScriptOptions(), Data);
    EXPECT_EQ(Set.UseInternalTableOptions(), Data);
    EXPECT_EQ(Set.UseInternalCompareOptions(), Data);
    // The getters answer the internal sets in the data kinds.
    EXPECT_EQ(Set.ReadTableOptions(), Data ? Set.InternalTableOptions() : Set.ReadTableOptions());
    EXPECT_EQ(Set.ReadScriptOptions(), Data ? Set.InternalScriptOptions() : Set.ReadScriptOptions());
    EXPECT_EQ(Set.ReadCompareOptions(), Data ? Set.InternalCompareOptions() : Set.ReadCompareOptions());
    ASSERT_NE(Set.ReadTableOptions(), nullptr);
    ASSERT_NE(Set.ReadCompareOptions(), nullptr);

    // Only the view kinds are view sets; the load options always follow, table and compare options only in the
    // SQL Server and the cross-server kinds.
    const bool View = Row.Kind <= otMySQLView;
    // View relies on the order of the enumeration, in which the view kinds come before the others
    // in the table. A kind inserted below otMySQLView would be taken for a view here.
    EXPECT_EQ(Set.IsViewOptions(), View);
    EXPECT_EQ(Set.LoadOptions()->IsViewOptions(), View);
    const bool Follows = Row.Kind == otSSView;
    EXPECT_EQ(Set.ReadTableOptions()->IsViewOptions(), Follows);
    EXPECT_EQ(Set.ReadCompareOptions()->IsViewOptions(), Follows);

    // With the switches on, the getters of a data kind answer the internal sets. Turning them off
    // exposes the ordinary ones, which a data kind does not have: its row reads load options, four
    // empty places and the internal script options.
    Set.SetUseInternalScriptOptions(false);
    Set.SetUseInternalTableOptions(false);
    Set.SetUseInternalCompareOptions(false);
    const QStringList Objects{NameOf(Set.LoadOptions()),        NameOf(Set.ReadTableOptions()),
                              NameOf(Set.ReadCompareOptions()), NameOf(Set.DisplayOptions()),
                              NameOf(Set.ReadScriptOptions()),  NameOf(Set.InternalScriptOptions())};
    EXPECT_EQ(S(Objects.join(',')), Row.Objects);
    const QStringList DataObjects{NameOf(Set.DataMapOptions()),        NameOf(Set.ReadDataCompareOptions()),
                                  NameOf(Set.ReadDataScriptOptions()), NameOf(Set.DataExportOptions()),
                                  NameOf(Set.InternalTableOptions()),  NameOf(Set.InternalCompareOptions())};
    // Six missing objects join to five commas, which is what the kinds without data objects must
    // give.
    EXPECT_EQ(S(DataObjects.join(',')), Data ? Row.DataObjects : ",,,,,");
    // The permission is asked by property name and is independent of whether the object exists, so
    // it has a column of its own in the table.
    for (const char* Name : {"LoadOptions", "TableOptions", "CompareOptions", "DisplayOptions", "ScriptOptions",
                             "DataMapOptions", "DataCompareOptions", "DataScriptOptions", "DataExportOptions"})
        EXPECT_EQ(Set.ThisOptionAllowed(QString::fromLatin1(Name)),
                  QString::fromLatin1(Row.Allowed).contains(',' + QString::fromLatin1(Name) + ','))
            << Name;
}

// Shared by three kinds: the SQL Server data compare and those of SQL Server with Oracle and with
// MySQL, which get the same classes.
#define SS_DATA                                                                                                        \
    "TSQLSvrDataMapOptions,TSQLDataCompareOptions,TSQLSvrDataScriptOptions,TBaseDataExportOptions,"                    \
    "TSQLSvrTableOptions,TSQLSvrCompareOptions"
// Shared by the Oracle data compare and the one of Oracle with MySQL.
#define ORA_DATA                                                                                                       \
    "TOraDataMapOptions,TOraDataCompareOptions,TOraDataScriptOptions,TBaseDataExportOptions,"                          \
    "TOraTableOptions,TOraCompareOptions"
// CompareOptions is left out although the view kinds do have a compare object.
#define VIEW_LIST ",LoadOptions,TableOptions,DisplayOptions,"
#define COMPARE_LIST ",LoadOptions,TableOptions,CompareOptions,ScriptOptions,"
// LoadOptions is not in this list, although the data kinds hold load options too.
#define DATA_LIST ",DataMapOptions,DataCompareOptions,DataScriptOptions,DataExportOptions,"

// The class names do not always follow from the kind. The Oracle data kind loads with
// TMySQLOraLoadOptions, while the plain Oracle compare uses TOraLoadOptions. otMySQLSSComp shares
// its table and script classes with otSSMySQLComp but has a compare class of its own. A MySQL data
// set holds TBaseCompareOptions internally. Copy such entries with care when adding a row.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TOptionSets,
    ::testing::Values(
        TCompositionRow{otSSView,
                        "TSQLSvrLoadOptions,TSQLSvrTableViewOptions,TSQLSvrCompareOptions,TSQLSvrViewOptions,,"
                        "TSQLSvrScriptOptions",
                        "", VIEW_LIST},
        TCompositionRow{otOraView,
                        "TOraLoadOptions,TOraTableViewOptions,TOraCompareOptions,TOraViewOptions,,TOraScriptOptions",
                        "", VIEW_LIST},
        TCompositionRow{otMySQLView,
                        "TMySQLLoadOptions,TMySQLTableOptions,TMySQLCompareOptions,TMySQLViewOptions,,"
                        "TMySQLScriptOptions",
                        "", VIEW_LIST},
        TCompositionRow{otSSComp,
                        "TSQLSvrLoadOptions,TSQLSvrTableOptions,TSQLSvrCompareOptions,,TSQLSvrScriptOptions,"
                        "TSQLSvrScriptOptions",
                        "", COMPARE_LIST},
        TCompositionRow{otOraComp,
                        "TOraLoadOptions,TOraTableOptions,TOraCompareOptions,,TOraScriptOptions,TOraScriptOptions", "",
                        COMPARE_LIST},
        TCompositionRow{otMySQLComp,
                        "TMySQLLoadOptions,TMySQLTableOptions,TMySQLCompareOptions,,TMySQLScriptOptions,"
                        "TMySQLScriptOptions",
                        "", COMPARE_LIST},
        TCompositionRow{otSSDataComp, "TSQLSvrLoadOptions,,,,,TSQLSvrScriptOptions", SS_DATA, DATA_LIST},
        TCompositionRow{otOraDataComp, "TMySQLOraLoadOptions,,,,,TOraScriptOptions", ORA_DATA, DATA_LIST},
        TCompositionRow{otMySQLDataComp, "TMySQLLoadOptions,,,,,TMySQLScriptOptions",
                        "TMySQLDataMapOptions,TMySQLDataCompareOptions,TMySQLDataScriptOptions,"
                        "TBaseDataExportOptions,TMySQLTableOptions,TBaseCompareOptions",
                        DATA_LIST},
        TCompositionRow{otSSOraComp,
                        "TSQLSvrLoadOptions,TSSOraTableOptions,TSSOraCompareOptions,,TSSOraScriptOptions,"
                        "TSSOraScriptOptions",
                        "", COMPARE_LIST},
        TCompositionRow{otSSMySQLComp,
                        "TSQLSvrLoadOptions,TSSMySQLTableOptions,TSSMySQLCompareOptions,,TSSMySQLScriptOptions,"
                        "TSSMySQLScriptOptions",
                        "", COMPARE_LIST},
        TCompositionRow{otOraMySQLComp,
                        "TMySQLOraLoadOptions,TOraMySQLTableOptions,TOraMySQLCompareOptions,,TMyOraScriptOptions,"
                        "TMyOraScriptOptions",
                        "", COMPARE_LIST},
        TCompositionRow{otSSOraDataComp, "TSQLSvrLoadOptions,,,,,TSQLSvrScriptOptions", SS_DATA, DATA_LIST},
        TCompositionRow{otSSMySQLDataComp, "TSQLSvrLoadOptions,,,,,TSQLSvrScriptOptions", SS_DATA, DATA_LIST},
        TCompositionRow{otOraMySQLDataComp, "TMySQLOraLoadOptions,,,,,TOraScriptOptions", ORA_DATA, DATA_LIST},
        TCompositionRow{otOraSSComp,
                        "TSQLSvrLoadOptions,TOraSSTableOptions,TOraSSCompareOptions,,TOraSSScriptOptions,"
                        "TOraSSScriptOptions",
                        "", COMPARE_LIST},
        TCompositionRow{otMySQLSSComp,
                        "TSQLSvrLoadOptions,TSSMySQLTableOptions,TMySQLSSCompareOptions,,TSSMySQLScriptOptions,"
                        "TSSMySQLScriptOptions",
                        "", COMPARE_LIST},
        TCompositionRow{otMySQLOraComp,
                        "TMySQLOraLoadOptions,TMySQLOraTableOptions,TMySQLOraCompareOptions,,TMyOraScriptOptions,"
                        "TMyOraScriptOptions",
                        "", COMPARE_LIST}),
    [](const auto& Info) {
        // The key of the enumeration value names the test, so a failure shows the kind by name and
        // not by position.
        return std::string(QMetaEnum::fromType<OptionTypes::TOptionsType>().valueToKey(Info.param.Kind));
    });

TEST(TOptions, KindsWithoutOptionObjectsThrow) {
    StartOptions();
    for (TOptionsType Kind : {otNone, otOraSSDataComp, otMySQLSSDataComp, otMySQLOraDataComp}) {
        TOptions Set;
        // The set starts with a working kind so that there are objects to lose. This shows that
        // the failed change removes them and does not leave those of the old kind behind.
        Set.WriteOptionsType(otSSComp);
        try {
            Set.WriteOptionsType(Kind);
            // Reached only when no exception came; the failure names the kind by its number.
            ADD_FAILURE() << int(Kind);
        } catch (const EZelvoError& Error) {
            EXPECT_EQ(S(Error.Message()), "options not defined for this type");
        }
        // The new kind stays in place after the exception: nothing is rolled back, and the set is
        // left without load or table options.
        EXPECT_EQ(Set.OptionsType(), Kind);
        EXPECT_EQ(Set.LoadOptions(), nullptr);
        EXPECT_EQ(Set.ReadTableOptions(), nullptr);
        EXPECT_FALSE(Set.ThisOptionAllowed(QStringLiteral("LoadOptions")));
    }
    TOptions Fresh;
    EXPECT_EQ(Fresh.OptionsType(), otNone);
    EXPECT_EQ(Fresh.LoadOptions(), nullptr);
    EXPECT_FALSE(Fresh.UseInternalScriptOptions());
    EXPECT_TRUE(Fresh.ExternalFolder().isEmpty());
    // The level is -1 until one is written.
    EXPECT_EQ(Fresh.SourceOriginalLevel(), -1);
}

TEST(TOptions, SameKindKeepsObjectsAndValues) {
    StartOptions();
    TOptions Set;
    Set.WriteOptionsType(otSSComp);
    TBaseLoadOptions* Load = Set.LoadOptions();
    Load->SetCommandTimeout(77);
    // Writing the kind a set already has must not rebuild anything: the pointer taken before stays
    // valid and the 77 is kept.
    Set.WriteOptionsType(otSSComp);
    EXPECT_EQ(Set.LoadOptions(), Load);
    EXPECT_EQ(Set.LoadOptions()->CommandTimeout(), 77);
    Set.WriteOptionsType(otOraComp);
    // A real change of kind makes new objects, so the 77 is gone and the timeout is back at 0.
    // Pointers taken earlier must not be used after such a change.
    EXPECT_EQ(Set.LoadOptions()->CommandTimeout(), 0);
}

TEST(TOptions, TextsOfKinds) {
    EXPECT_EQ(S(TOptions::OptionTypeAsText(otNone)), "Type of options is not defined");
    EXPECT_EQ(S(TOptions::OptionTypeAsText(otSSMySQLDataComp)), "SQL Server and MySQL Data Compare");
    EXPECT_EQ(S(TOptions::OptionTypeAsText(otOraSSComp)), "Oracle Compare and SQL Server Compare");
    // This kind has option objects but no text, and the next one has neither; both answer an empty
    // text and do not throw.
    EXPECT_EQ(S(TOptions::OptionTypeAsText(otMySQLSSComp)), "");
    EXPECT_EQ(S(TOptions::OptionTypeAsText(otMySQLOraDataComp)), "");
}

TEST(TOptions, LevelsReachEveryObjectButTheExport) {
    StartOptions();
    TOptions Set;
    Set.WriteOptionsType(otSSDataComp);
    // The levels are handed on to objects that exist, so the kind is chosen first. As this is a
    // data kind, the table, compare and script getters below answer the internal sets, which must
    // be reached too.
    Set.WriteSourceOriginalLevel(2000);
    Set.WriteTargetOriginalLevel(2019);
    for (TBaseOptions* Each : std::initializer_list<TBaseOptions*>{
             Set.LoadOptions(), Set.ReadTableOptions(), Set.ReadCompareOptions(), Set.ReadScriptOptions(),
             Set.DataMapOptions(), Set.ReadDataCompareOptions(), Set.ReadDataScriptOptions()}) {
        EXPECT_EQ(Each->SourceOriginalLevel(), 2000) << S(Each->ClassName());
        EXPECT_EQ(Each->TargetOriginalLevel(), 2019) << S(Each->ClassName());
    }
    // The export options are the exception and stay at the unset level.
    EXPECT_EQ(Set.DataExportOptions()->SourceOriginalLevel(), -1);
    EXPECT_EQ(Set.SourceOriginalLevel(), 2000);
}

TEST(TOptions, AllowCompareAsksEachObject) {
    StartOptions();
    TOptions Set;
    Set.WriteOptionsType(otSSComp);
    TBaseTableOptions* Table = Set.ReadTableOptions();
    // Switches on each boolean option of the table object through its property table, so the test
    // does not have to name the options that refuse a property.
    for (const TPropInfo& Each : Table->ClassType()->Props())
        if (Each.Kind() == TPropKind::Boolean) Each.SetOrd(Table, 1);
    auto* Compare = dynamic_cast<TSQLSvrCompareOptions*>(Set.ReadCompareOptions());
    // The setter is reached through the SQL Server class, hence the cast above. It is this option
    // that refuses OwnerName below.
    Compare->SetIgnoreOwners(true);
    Set.SetAzureActive(true);
    // Two different names are never refused.
    EXPECT_TRUE(Set.AllowCompare(QStringLiteral("FileGroup"), QStringLiteral("Collation"), QString()));
    EXPECT_FALSE(Set.AllowCompare(QStringLiteral("Collation"), QStringLiteral("Collation"), QString()));
    EXPECT_FALSE(Set.AllowCompare(QStringLiteral("OwnerName"), QStringLiteral("OwnerName"), QString()));
    // A refusal needs an option or a rule that applies; the columns of a table have none, even
    // with all the table switches on.
    EXPECT_TRUE(Set.AllowCompare(QStringLiteral("Columns"), QStringLiteral("Columns"), QStringLiteral("Tables")));
    // The set's Azure flag reaches the table and compare options on every call.
    EXPECT_FALSE(Set.AllowCompare(QStringLiteral("Permissions"), QStringLiteral("Permissions"), QString()));
    Set.SetAzureActive(false);
    // Only the Azure flag has changed since the refusal above, so the flag alone was the cause.
    EXPECT_TRUE(Set.AllowCompare(QStringLiteral("Permissions"), QStringLiteral("Permissions"), QString()));
    // The compare object was not touched directly: its flag is off because the call before handed
    // it the value of the set.
    EXPECT_FALSE(Set.ReadCompareOptions()->AzureActive());
    // The list veto of the compare options comes first.
    Set.WriteSourceOriginalLevel(2000);
    // The third argument names the list that holds the items. Sequences are refused once the
    // source level is 2000.
    EXPECT_FALSE(Set.AllowCompare(QStringLiteral("Items"), QStringLiteral("Items"), QStringLiteral("Sequences")));

    TOptions Data;
    Data.WriteOptionsType(otMySQLDataComp);
    // No option was changed in this set, so the answer comes from the defaults of a MySQL data
    // compare.
    EXPECT_FALSE(Data.AllowCompare(QStringLiteral("FileSpaces"), QStringLiteral("FileSpaces"), QString()));
    EXPECT_TRUE(Data.AllowCompare(QStringLiteral("Columns"), QStringLiteral("Columns"), QString()));
}

TEST(TOptions, ViewSetsSpeakOfDisplaying) {
    StartOptions();
    TOptions View;
    View.WriteOptionsType(otSSView);
    TOptions Compare;
    Compare.WriteOptionsType(otSSComp);
    // The same option of the same family words its help by the purpose of the set: displaying in a
    // view, comparing and scripting otherwise.
    EXPECT_EQ(S(View.ReadTableOptions()->GetHelpData(QStringLiteral("IgnoreStatistics"))),
              "Ignore Statistics when displaying details.");
    EXPECT_EQ(S(Compare.ReadTableOptions()->GetHelpData(QStringLiteral("IgnoreStatistics"))),
              "Ignore Statistics when comparing and scripting.");
    EXPECT_EQ(S(View.ReadCompareOptions()->GetHelpData(QStringLiteral("IgnoreComments"))),
              "Ignore comment text in definitions when displaying details.");
    // The purpose changes a default as well: default names are ignored in a compare but not in a
    // view.
    EXPECT_FALSE(View.ReadTableOptions()->IgnoreDefaultNames());
    EXPECT_TRUE(Compare.ReadTableOptions()->IgnoreDefaultNames());
    // Oracle sets keep the compare wording even in a view.
    TOptions OraView;
    OraView.WriteOptionsType(otOraView);
    EXPECT_EQ(S(OraView.ReadTableOptions()->GetHelpData(QStringLiteral("IgnoreCollation"))),
              "Ignore the Collation property when comparing and scripting.");
}

TEST(TOptions, AssignCopiesKindAndValues) {
    StartOptions();
    TOptions Source;
    Source.WriteOptionsType(otSSOraComp);
    Source.LoadOptions()->SetConnectionTimeout(15);
    dynamic_cast<TSSOraCompareOptions*>(Source.ReadCompareOptions())->SetIgnoreTriggers(true);
    Source.ReadScriptOptions()->SetPreScript(QStringLiteral("SET X\r\nGO"));
    Source.ReadTableOptions()->SetIgnoreCollation(false);
    Source.ReadTableOptions()->SetIgnoreLockEscalation(false); // not published: stays at the target's default
    TOptions Target;
    // The target begins with another kind, so Assign has to change the kind, and with it the
    // objects, before it can copy values into them.
    Target.WriteOptionsType(otMySQLComp);
    Target.Assign(&Source);
    EXPECT_EQ(Target.OptionsType(), otSSOraComp);
    EXPECT_EQ(Target.LoadOptions()->ConnectionTimeout(), 15);
    // Read through the base class, although the value was set through TSSOraCompareOptions: the
    // new object must be of the matching class.
    EXPECT_TRUE(Target.ReadCompareOptions()->IgnoreTriggers());
    EXPECT_EQ(S(Target.ReadScriptOptions()->PreScript()), "SET X\r\nGO");
    EXPECT_FALSE(Target.ReadTableOptions()->IgnoreCollation());
    EXPECT_TRUE(Target.ReadTableOptions()->IgnoreLockEscalation());
    // The internal script options are no published property: they keep their defaults.
    EXPECT_TRUE(Target.InternalScriptOptions()->PreScript().isEmpty());
}

TEST(TOptions, CopyDataScriptToScript) {
    StartOptions();
    TOptions Set;
    Set.WriteOptionsType(otSSDataComp);
    TBaseDataScriptOptions* Data = Set.ReadDataScriptOptions();
    Data->SetTransactionIsolation(4);
    Data->SetPreScript(QStringLiteral("pre"));
    Data->SetPostScript(QStringLiteral("post"));
    Data->SetIndentSpaces(8);
    // Copies the shared settings from the data script options to the script options in use, which
    // in a data kind are the internal ones, as the pointer comparison below confirms.
    Set.CopyDataScriptToScript();
    TScriptOptions* Script = Set.ReadScriptOptions();
    EXPECT_EQ(Script, Set.InternalScriptOptions());
    EXPECT_EQ(Script->TransactionIsolation(), 4);
    // The 10 was not set by this test; it arrives with the copy. The compare set further down,
    // where nothing is copied, still has 0.
    EXPECT_EQ(Script->StopOnErrors(), 10);
    EXPECT_EQ(S(Script->PreScript()), "pre");
    EXPECT_EQ(S(Script->PostScript()), "post");
    EXPECT_EQ(Script->IndentSpaces(), 8);
    // The option object translates the number into its text by the name of the property: 4 becomes
    // SNAPSHOT.
    EXPECT_EQ(S(Script->GetOptionsValueByName(Script->TransactionIsolation(), QStringLiteral("TransactionIsolation"))),
              "SNAPSHOT");

    TOptions Compare;
    Compare.WriteOptionsType(otSSComp);
    Compare.CopyDataScriptToScript(); // no data script options: nothing happens
    EXPECT_EQ(Compare.ReadScriptOptions()->StopOnErrors(), 0);
}

TEST(TOptions, RegisteredClasses) {
    StartOptions();
    const char* const Registered[] = {"TBaseOptions",
                                      "TBaseLoadOptions",
                                      "TSQLSvrLoadOptions",
                                      "TBaseTableOptions",
                                      "TCustomSQLSvrTableOptions",
                                      "TSQLSvrTableOptions",
                                      "TBaseCompareOptions",
                                      "TSQLSvrCompareOptions",
                                      "TOraBaseCompareOptions",
                                      "TOraCompareOptions",
                                      "TSQLSvrTableViewOptions",
                                      "TBaseViewOptions",
                                      "TBaseScriptOptions",
                                      "TSQLSvrScriptOptions",
                                      "TOraViewOptions",
                                      "TBaseDataMapOptions",
                                      "TSQLSvrDataMapOptions",
                                      "TOraDataMapOptions",
                                      "TMySQLDataMapOptions",
                                      "TOraDataCompareOptions",
                                      "TMySQLDataCompareOptions",
                                      "TSQLDataCompareOptions",
                                      "TBaseDataCompareOptions",
                                      "TBaseDataExportOptions",
                                      "TSSMySQLTableOptions",
                                      "TOraTableOptions",
                                      "TOraTableViewOptions",
                                      "TMySQLCompareOptions",
                                      "TSSMySQLCompareOptions",
                                      "TSQLSvrViewOptions",
                                      "TScriptOptions",
                                      "TSSMySQLScriptOptions",
                                      "TOraScriptOptions",
                                      "TBaseDataScriptOptions",
                                      "TSQLSvrDataScriptOptions",
                                      "TMySQLDataScriptOptions",
                                      "TOraDataScriptOptions",
                                      "TOptions",
                                      "TMySQLScriptOptions",
                                      "TMySQLViewOptions",
                                      "TMySQLTableOptions",
                                      "TOraSSCompareOptions",
                                      "TSSOraCompareOptions"};
    // Guards the list itself, so that a name dropped from it by accident does not go unnoticed.
    EXPECT_EQ(std::size(Registered), 43u);
    for (const char* Name : Registered) {
        const TClassRef Class = FindClass(QString::fromLatin1(Name));
        ASSERT_NE(Class, nullptr) << Name;
        // An object made through the registry must report the name it was looked up by, not that
        // of its parent.
        std::unique_ptr<TPersistent> Made = Class->Create();
        EXPECT_EQ(S(Made->ClassName()), Name);
    }
    // These classes appear in the composition table, yet the registry does not know them. They
    // cannot be created by name, so a set that uses them gets them only by having its kind
    // written.
    for (const char* Name :
         {"TMySQLLoadOptions", "TOraLoadOptions", "TMySQLOraLoadOptions", "TSSOraTableOptions", "TOraSSTableOptions",
          "TMySQLOraTableOptions", "TOraMySQLTableOptions", "TMySQLSSCompareOptions", "TMySQLOraCompareOptions",
          "TOraMySQLCompareOptions", "TSSOraScriptOptions", "TMyOraScriptOptions", "TOraSSScriptOptions"})
        EXPECT_EQ(FindClass(QString::fromLatin1(Name)), nullptr) << Name;
}

TEST(TOptions, PublishedOptionSetProperties) {
    StartOptions();
    TOptions Set;
    // The order is part of the expectation: the kind comes first, so that code which sets the
    // properties in this order has the objects in place before it fills them.
    EXPECT_EQ(S(PublishedNames(Set).join(',')),
              "OptionsType,LoadOptions,TableOptions,CompareOptions,DisplayOptions,ScriptOptions,DataMapOptions,"
              "DataCompareOptions,DataScriptOptions,DataExportOptions");
    const TPropInfo* Kind = Set.ClassType()->FindProp(QStringLiteral("OptionsType"));
    ASSERT_NE(Kind, nullptr);
    EXPECT_EQ(Kind->Kind(), TPropKind::Enumeration);
    // Setting the kind through the property does the same work as WriteOptionsType: the objects
    // exist afterwards, as the table options below show.
    ASSERT_TRUE(Kind->SetOrd(&Set, otSSMySQLComp));
    EXPECT_EQ(Set.OptionsType(), otSSMySQLComp);
    const TPropInfo* Table = Set.ClassType()->FindProp(QStringLiteral("TableOptions"));
    EXPECT_EQ(Table->Kind(), TPropKind::Object);
    EXPECT_EQ(Table->GetObject(&Set), Set.ReadTableOptions());
    // A compare kind has no display options, and the property answers null for them.
    EXPECT_EQ(Set.ClassType()->FindProp(QStringLiteral("DisplayOptions"))->GetObject(&Set), nullptr);
}

} // namespace

namespace {

// Each test starts from a fresh cache of global option sets and an empty folder.
class TGlobalOptionFiles : public ::testing::Test {
protected:
    // The cache outlives a single test. Without emptying it, sets read by an earlier test would
    // hide the files of this folder. The classes are registered again after each emptying, here
    // and in the tests.
    void SetUp() override {
        StartOptions();
        FreeGlobalOptionsCache();
        RegisterOptionClasses();
        ASSERT_TRUE(Dir.isValid());
    }
    // Keeps what this test cached from its temporary folder away from the tests that follow.
    void TearDown() override {
        FreeGlobalOptionsCache();
        RegisterOptionClasses();
    }

    QString Folder() const { return Dir.path(); }
    QString PathOf(const char* Name) const { return Dir.filePath(QString::fromLatin1(Name)); }
    // A missing file reads as empty text, so a check for some content simply fails.
    QByteArray Read(const char* Name) const {
        QFile File(PathOf(Name));
        return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
    }
    void Write(const char* Name, const QByteArray& Text) const {
        QFile File(PathOf(Name));
        // A failed ASSERT leaves only this helper; the test that called it goes on with the
        // failure recorded.
        ASSERT_TRUE(File.open(QIODevice::WriteOnly));
        File.write(Text);
    }
    // Makes a set the way a user of global files does. The folder is given before the kind, so
    // that choosing the kind already finds the saved defaults: several tests read values from the
    // returned set without an explicit load.
    std::unique_ptr<TOptions> NewSet(TOptionsType Kind) const {
        auto Set = std::make_unique<TOptions>();
        Set->SetExternalFolder(Folder());
        Set->WriteOptionsType(Kind);
        return Set;
    }

    QTemporaryDir Dir;
};

// Workers make option sets too: the first ones to ask read the global file together.
TEST_F(TGlobalOptionFiles, ReadFromSeveralThreadsAtOnce) {
    auto Saved = NewSet(otSSComp);
    Saved->LoadOptions()->SetCommandTimeout(77);
    ASSERT_TRUE(Saved->SaveExternalDefaults());
    // Saving also fills the cache, so it is emptied here to make the workers go to the file.
    FreeGlobalOptionsCache();
    RegisterOptionClasses();
    // This local counter hides the fixture's Read method within the test. It is atomic because the
    // workers increment it at the same time.
    std::atomic<int> Read = 0;
    std::vector<std::thread> Workers;
    for (int T = 0; T < 4; ++T)
        Workers.emplace_back([&] {
            auto Set = NewSet(otSSComp);
            // The workers only count successes; the check itself is left to the main thread after
            // they have ended.
            if (Set->LoadExternalDefaults() && Set->LoadOptions()->CommandTimeout() == 77) ++Read;
        });
    // Each worker holds references to locals of this test, so all of them must be joined before
    // the counter is read and the locals go away.
    for (std::thread& W : Workers)
        W.join();
    EXPECT_EQ(Read, 4);
}

TEST_F(TGlobalOptionFiles, SavedDefaultsAreWrittenAndReadBack) {
    auto Saved = NewSet(otSSComp);
    Saved->LoadOptions()->SetCommandTimeout(120);
    Saved->ReadTableOptions()->SetIgnoreCollation(true);
    Saved->ReadScriptOptions()->SetAddGO(false);
    Saved->ReadScriptOptions()->SetComments(QStringLiteral("line one\r\nline two"));
    ASSERT_TRUE(Saved->SaveExternalDefaults());

    const QByteArray Text = Read("Zelvo_GO_SSComp.xml");
    EXPECT_TRUE(Text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << Text.left(60).constData();
    EXPECT_TRUE(Text.contains("<SQLZelvoOptions>"));
    // The kind is written as the number of its enumeration value, 4 for otSSComp. Renumbering the
    // enumeration would therefore break existing files.
    EXPECT_TRUE(Text.contains("<OptionsType>4</OptionsType>"));
    // The class is written without its leading T: TSQLSvrLoadOptions becomes SQLSvrLoadOptions.
    EXPECT_TRUE(Text.contains("<LoadOptions Class=\"SQLSvrLoadOptions\">"));
    EXPECT_TRUE(Text.contains("<CompareOptions Class=\"SQLSvrCompareOptions\">"));
    // A missing object still gets an element, an empty one. Both spellings of the closing are
    // accepted.
    EXPECT_TRUE(Text.contains("<DisplayOptions />") || Text.contains("<DisplayOptions/>"));
    // The element is spelled AddGo, unlike the accessor AddGO, and the next line excludes the
    // other spelling. False is written as 0.
    EXPECT_TRUE(Text.contains("<AddGo>0</AddGo>"));
    EXPECT_FALSE(Text.contains("<AddGO>"));
    // The elements keep the order of the published properties, with the kind ahead of the objects
    // that depend on it.
    EXPECT_LT(Text.indexOf("<OptionsType>"), Text.indexOf("<LoadOptions"));
    EXPECT_LT(Text.indexOf("<ScriptOptions"), Text.indexOf("<DataMapOptions"));

    // The cache holds the saved values; a fresh cache reads them from the file.
    EXPECT_EQ(NewSet(otSSComp)->LoadOptions()->CommandTimeout(), 120);
    FreeGlobalOptionsCache();
    RegisterOptionClasses();
    auto Loaded = NewSet(otSSComp);
    EXPECT_EQ(Loaded->LoadOptions()->CommandTimeout(), 120);
    EXPECT_TRUE(Loaded->ReadTableOptions()->IgnoreCollation());
    EXPECT_FALSE(Loaded->ReadScriptOptions()->AddGO());
    // The line break inside the text must come back as CR LF, not as a single LF.
    EXPECT_EQ(S(Loaded->ReadScriptOptions()->Comments()), "line one\r\nline two");
    // Taking the defaults from a file does not mark the set as loaded.
    EXPECT_FALSE(Loaded->IsLoaded());
    // Once read, the file is not needed again.
    ASSERT_TRUE(QFile::remove(PathOf("Zelvo_GO_SSComp.xml")));
    EXPECT_EQ(NewSet(otSSComp)->LoadOptions()->CommandTimeout(), 120);
    // Other kinds keep their built-in defaults.
    EXPECT_EQ(NewSet(otOraComp)->LoadOptions()->CommandTimeout(), 0);
}

TEST_F(TGlobalOptionFiles, LoadedSetsKeepDefaultsAndHelpOfUnpublishedOptions) {
    auto Saved = NewSet(otSSMySQLComp);
    // The one value changed here is published and so reaches the file. It separates what was read
    // from what keeps its default in the checks below.
    Saved->ReadTableOptions()->SetIgnoreCollation(false);
    ASSERT_TRUE(Saved->SaveExternalDefaults());
    FreeGlobalOptionsCache();
    RegisterOptionClasses();
    auto Loaded = NewSet(otSSMySQLComp);
    TBaseTableOptions* Table = Loaded->ReadTableOptions();
    EXPECT_FALSE(Table->IgnoreCollation());
    // Not in the file: the SQL Server features MySQL lacks stay ignored, and the editor still has its help.
    EXPECT_TRUE(Table->IgnoreLockEscalation());
    EXPECT_TRUE(Table->IgnoreFileGroups());
    EXPECT_FALSE(Table->AllowCompare(QStringLiteral("LockEscalation"), QStringLiteral("LockEscalation"), QString()));
    EXPECT_TRUE(WithoutHelp(*Table).isEmpty());
}

TEST_F(TGlobalOptionFiles, DataKindsStoreTheirInternalSetsToo) {
    auto Saved = NewSet(otMySQLDataComp);
    Saved->ReadDataCompareOptions()->SetRightTrimColumns(true);
    Saved->DataExportOptions()->SetNullAs(QStringLiteral("NULL"));
    ASSERT_TRUE(Saved->SaveExternalDefaults());
    // A data kind has no ordinary table options; its internal ones are written under the
    // TableOptions element, because the getter answers them.
    EXPECT_TRUE(Read("Zelvo_GO_MYDComp.xml").contains("<TableOptions Class=\"MySQLTableOptions\">"));
    FreeGlobalOptionsCache();
    RegisterOptionClasses();
    auto Loaded = NewSet(otMySQLDataComp);
    EXPECT_TRUE(Loaded->ReadDataCompareOptions()->RightTrimColumns());
    EXPECT_EQ(S(Loaded->DataExportOptions()->NullAs()), "NULL");
}

TEST_F(TGlobalOptionFiles, OracleToSQLServerHasItsOwnFile) {
    auto OraSS = NewSet(otOraSSComp);
    OraSS->LoadOptions()->SetConnectionTimeout(33);
    ASSERT_TRUE(OraSS->SaveExternalDefaults());
    EXPECT_TRUE(QFile::exists(PathOf("Zelvo_GO_OSComp.xml")));
    EXPECT_FALSE(QFile::exists(PathOf("Zelvo_GO_SOComp.xml")));

    auto SSOra = NewSet(otSSOraComp);
    // The 33 saved a moment ago for the opposite direction must not show up here, neither from the
    // cache nor from the file.
    EXPECT_EQ(SSOra->LoadOptions()->ConnectionTimeout(), 0);
    SSOra->LoadOptions()->SetConnectionTimeout(44);
    ASSERT_TRUE(SSOra->SaveExternalDefaults());
    FreeGlobalOptionsCache();
    RegisterOptionClasses();
    // Neither kind overwrites the other's defaults any more.
    EXPECT_EQ(NewSet(otOraSSComp)->LoadOptions()->ConnectionTimeout(), 33);
    EXPECT_EQ(NewSet(otSSOraComp)->LoadOptions()->ConnectionTimeout(), 44);
}

TEST_F(TGlobalOptionFiles, SharedFileOfOlderVersionsStillLoads) {
    auto OraSS = NewSet(otOraSSComp);
    OraSS->LoadOptions()->SetConnectionTimeout(33);
    ASSERT_TRUE(OraSS->SaveExternalDefaults());
    // Renaming puts a set of one direction under the file name of the other, which is how the
    // shared file looked.
    ASSERT_TRUE(QFile::rename(PathOf("Zelvo_GO_OSComp.xml"), PathOf("Zelvo_GO_SOComp.xml")));
    FreeGlobalOptionsCache();
    RegisterOptionClasses();
    // The shared file holds kind 16: kind 16 takes it, kind 10 falls back to the built-in defaults.
    EXPECT_EQ(NewSet(otSSOraComp)->LoadOptions()->ConnectionTimeout(), 0);
    // Asked second on purpose: the refusal by the other kind just before must not stop this one
    // from finding the file.
    EXPECT_EQ(NewSet(otOraSSComp)->LoadOptions()->ConnectionTimeout(), 33);
}

TEST_F(TGlobalOptionFiles, KindsWithoutFileAndSetsWithoutFolder) {
    // Both kinds have option objects but no file name, so saving and loading answer false and do
    // not throw.
    for (TOptionsType Kind : {otMySQLSSComp, otMySQLOraComp}) {
        auto Set = NewSet(Kind);
        EXPECT_FALSE(Set->SaveExternalDefaults());
        EXPECT_FALSE(Set->LoadExternalDefaults());
        EXPECT_TRUE(TOptions::GlobalFileName(Kind).isEmpty());
    }
    // The refused saves must not leave a file behind, not even an empty one.
    EXPECT_TRUE(QDir(Folder()).entryList(QDir::Files).isEmpty());
    TOptions NoFolder;
    NoFolder.WriteOptionsType(otSSComp);
    // The kind has a file name, but without a folder there is nowhere to put it, and both calls
    // answer false.
    EXPECT_FALSE(NoFolder.SaveExternalDefaults());
    EXPECT_FALSE(NoFolder.LoadExternalDefaults());
    // Fifteen kinds plus the Oracle to SQL Server kind have distinct files.
    QStringList Files;
    // Relies on the kinds from otSSView to otOraSSComp being consecutive numbers. If two of them
    // shared a file, only 15 names would remain after the duplicates are removed.
    for (int Kind = otSSView; Kind <= otOraSSComp; ++Kind)
        Files << TOptions::GlobalFileName(TOptionsType(Kind));
    Files.removeDuplicates();
    EXPECT_EQ(Files.size(), 16);
}

TEST_F(TGlobalOptionFiles, DamagedOrForeignFilesGiveBuiltInDefaults) {
    // The file breaks off inside a closing tag, so it is not well-formed XML.
    Write("Zelvo_GO_SSComp.xml", "<SQLZelvoOptions><OptionsType>4</Options");
    // Well-formed, but the root element is not that of an option file.
    Write("Zelvo_GO_ORComp.xml", "<?xml version=\"1.0\"?><Other><OptionsType>5</OptionsType></Other>");
    // The right root with a kind that does not match the file; the next one holds kind 4 in the
    // file of a view.
    Write("Zelvo_GO_MYComp.xml", "<SQLZelvoOptions><OptionsType>21</OptionsType></SQLZelvoOptions>");
    Write("Zelvo_GO_SSView.xml", "<SQLZelvoOptions><OptionsType>4</OptionsType></SQLZelvoOptions>");
    for (TOptionsType Kind : {otSSComp, otOraComp, otMySQLComp, otSSView}) {
        auto Set = NewSet(Kind);
        EXPECT_FALSE(Set->LoadExternalDefaults()) << int(Kind);
        // A file that is turned down must leave the kind as it was, even when the file names
        // another one.
        EXPECT_EQ(Set->OptionsType(), Kind);
        EXPECT_TRUE(Set->ReadCompareOptions()->IgnoreComments()) << int(Kind);
    }
}

} // namespace

namespace {

// Project files carry the option set through the streaming engine: the kind first, then the objects it created.
TEST(TOptions, StreamedWithAProjectFile) {
    StartOptions();
    QTemporaryDir Dir;
    const QString Path = Dir.filePath(QStringLiteral("project.xml"));
    TOptions Source;
    // The compare class of this kind is not in the registry, so loading works only if the kind is
    // read first and creates the object.
    Source.WriteOptionsType(otOraMySQLComp);
    Source.LoadOptions()->SetCommandTimeout(9);
    Source.ReadCompareOptions()->SetIgnorePermissions(true);
    Source.ReadScriptOptions()->SetPostScript(QStringLiteral("COMMIT;\r\n"));
    {
        // The block ends the writer's life before another TPFXML opens the same file.
        TPFXML Xml;
        ASSERT_TRUE(Xml.SaveObjectToFile(QStringLiteral("Project"), Path, &Source));
    }
    // Starts without a kind and so without any option objects; all that is found in it below was
    // created during the load.
    TOptions Loaded;
    {
        TPFXML Xml;
        ASSERT_TRUE(Xml.LoadObjectFromFile(QStringLiteral("Project"), Path, &Loaded));
    }
    EXPECT_EQ(Loaded.OptionsType(), otOraMySQLComp);
    EXPECT_EQ(S(NameOf(Loaded.ReadCompareOptions())), "TOraMySQLCompareOptions");
    EXPECT_EQ(Loaded.LoadOptions()->CommandTimeout(), 9);
    EXPECT_TRUE(Loaded.ReadCompareOptions()->IgnorePermissions());
    // The trailing CR LF must survive the file unchanged.
    EXPECT_EQ(S(Loaded.ReadScriptOptions()->PostScript()), "COMMIT;\r\n");
}

} // namespace
