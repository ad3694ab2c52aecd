/*
 * Checks the behaviour of TScriptManager itself, mostly without a queue: its text requests, the
 * level it scripts for, copying of script sections and map lists, and the comparison of two column
 * types. The column tests are driven by a table of rows that state both the returned result and
 * the warning. FillDefinitions needs a dialect that returns text, so that test uses TFakeManager
 * instead of the base.
 */
#include "compare/script_manager.h"

#include "script_fixture.h"

#include "core/model/definition.h"
#include "core/options/compare_options.h"
#include "core/options/options.h"
#include "core/settings/map_list.h"

#include <gtest/gtest.h>

namespace {

TEST(ScriptManagerBase, TextRequestsOfTheBaseAreEmpty) {
    TModelPool Pool;
    TScriptManager Manager;
    auto* T = Pool.Named<TBaseTable>("T");
    auto* C = Pool.Named<TColumn>("C");
    C->WriteDataType(QStringLiteral("varchar(5)"));
    EXPECT_EQ(Manager.Describe(T, tdDropTable), "");
    EXPECT_EQ(Manager.Describe(T, tdTable), "");
    // A null object gives an empty text, while an object that is not a column gives the words
    // Unknown Data Type.
    EXPECT_EQ(Manager.Describe(nullptr, tdDataType), "");
    EXPECT_EQ(Manager.Describe(C, tdDataType), "varchar(5)");
    EXPECT_EQ(Manager.Describe(T, tdDataType), "Unknown Data Type");
}

TEST(ScriptManagerBase, TheLevelComesFromTheTargetUnlessTheSourceIsAskedFor) {
    // Lets a test set the level directly instead of through a real schema.
    struct TLevelSchema : TSchema {
        int Level = 0;
        int SchemaLevel() const override { return Level; }
    } Source, Target;
    Source.Level = 2008;
    Target.Level = 2016;
    EXPECT_EQ(TScriptManager(&Source, &Target).GenScriptAs, 2016);
    EXPECT_EQ(TScriptManager(&Source, &Target, true).GenScriptAs, 2008);
    // With no target the source level is used even without the flag, and with neither schema the
    // level is 0.
    EXPECT_EQ(TScriptManager(&Source, nullptr).GenScriptAs, 2008);
    EXPECT_EQ(TScriptManager().GenScriptAs, 0);
}

TEST(ScriptManagerBase, AssignAllScriptsCopiesSectionByKindAndAppendsUnderOverrideClear) {
    TScriptManager Manager;
    TBaseScript Writer;
    Writer.PreTransScript() = QStringList{"tp"};
    Writer.Script() = QStringList{"m"};
    Writer.PostScript() = QStringList{"p"};
    Manager.AssignAllScripts(&Writer, true);
    // While this is set the clearing inside AssignAllScripts has no effect, so the second copy is
    // appended: "m" becomes "m", "m".
    Manager.OverrideClear = true;
    Manager.AssignAllScripts(&Writer, true);
    EXPECT_EQ(Manager.PreTransScript(), (QStringList{"tp", "tp"}));
    EXPECT_EQ(Manager.Script(), (QStringList{"m", "m"}));
    EXPECT_EQ(Manager.PostScript(), (QStringList{"p", "p"}));
    // Every line ends in a carriage return and line feed, the last one too, and the sections
    // follow one another in script order.
    EXPECT_EQ(Manager.AllScriptsAsText(), "tp\r\ntp\r\nm\r\nm\r\np\r\np\r\n");
    Manager.ClearAllScripts();
    // An explicit clear is ignored under the flag as well, so both lines are still there.
    EXPECT_EQ(Manager.Script().size(), 2);
    Manager.OverrideClear = false;
    Manager.AssignAllScripts(&Writer, true);
    EXPECT_EQ(Manager.Script(), QStringList{"m"});
}

TEST(ScriptManagerBase, TheMapListIsTheManagersOwnCopy) {
    TMapList Map;
    Map.WriteActive(true);
    Map.Add()->WriteSourceName(QStringLiteral("a"));
    TScriptManager Manager;
    Manager.AssignMapList(&Map);
    // Emptying the original after the assignment shows that the entries were copied and not
    // shared.
    Map.Clear();
    EXPECT_EQ(Manager.MapList()->Count(), 1);
    EXPECT_TRUE(Manager.MapList()->ReadActive());
}

TEST(ScriptManagerBase, ColumnUpdateRecordsBothColumnsWithTheirTables) {
    TModelPool Pool;
    TScriptManager Manager;
    auto* T = Pool.Named<TBaseTable>("T");
    auto* C = Pool.Named<TColumn>("C");
    C->InTable = T;
    // A missing target column is allowed and leaves TgtTable null; the source table is taken from
    // the column's InTable.
    Manager.ColumnUpdate(C, nullptr, 2);
    ASSERT_EQ(Manager.AlterList().Count(), 1);
    const auto* Item = Manager.AlterList().Item<TChangeItem>(0);
    EXPECT_EQ(Item->SrcItem, C);
    EXPECT_EQ(Item->SrcTable, T);
    EXPECT_EQ(Item->TgtTable, nullptr);
    EXPECT_EQ(Item->Action, 2);
}

// Result says whether a change is reported; an empty Header means that no alert may be raised. The
// two are independent.
struct TColumnRow {
    const char* Name;
    const char* SourceType;
    int SourceSize;
    const char* TargetType;
    int TargetSize;
    bool Result;
    const char* Header;
    const char* Warning;
};
void PrintTo(const TColumnRow& Row, std::ostream* Os) {
    *Os << Row.Name;
}

class ScriptManagerBaseColumnType : public testing::TestWithParam<TColumnRow> {};

TEST_P(ScriptManagerBaseColumnType, TellsAChangeAndWarnsOfLoss) {
    const TColumnRow& Row = GetParam();
    TModelPool Pool;
    TAlertList Alerts;
    TScriptManager Manager;
    Manager.UseAlertList(&Alerts);
    auto* Table = Pool.Named<TBaseTable>("T");
    Table->WriteOwner(QStringLiteral("dbo"));
    auto* Source = Pool.Named<TColumn>("C");
    auto* Target = Pool.Named<TColumn>("C");
    // The warning names the target column with its owner and table, dbo.T.C, so the target column
    // needs a table.
    Target->InTable = Table;
    Source->BaseType = QString::fromLatin1(Row.SourceType);
    Target->BaseType = QString::fromLatin1(Row.TargetType);
    Source->SetRawSize(Row.SourceSize);
    Target->SetRawSize(Row.TargetSize);
    // The type text carries no length, so in these rows a change of size shows in the raw size
    // alone.
    Source->WriteDataType(Source->BaseType);
    Target->WriteDataType(Target->BaseType);
    EXPECT_EQ(Manager.TestColumnType(Source, Target), Row.Result);
    // Looks at the first character, which is the terminator for an empty header. Grow ends here
    // with a result of true and no alert.
    if (!*Row.Header) {
        EXPECT_EQ(Alerts.Count(), 0);
        return;
    }
    ASSERT_EQ(Alerts.Count(), 1);
    const TAlertListItem* A = Alerts.AlertItem(0);
    EXPECT_EQ(A->AlertType, esWarning);
    EXPECT_EQ(A->Header, QString::fromLatin1(Row.Header));
    EXPECT_EQ(A->Msg, QString::fromLatin1(Row.Warning));
    EXPECT_EQ(A->ObjectName, "C");
    EXPECT_EQ(A->ObjectType, -1);
}

// The source is the wanted state: Shrink goes from 10 to 5 and warns, Grow from 5 to 10 does not.
// A size of -1 means MAX and ranks above every number, so -1 to 10 truncates and 10 to -1 keeps
// the data. Row names read from source to target, while the message names the source type as the
// new one: CharToInt warns of a change to varchar.
INSTANTIATE_TEST_SUITE_P(
    Changes, ScriptManagerBaseColumnType,
    testing::Values(
        TColumnRow{"Shrink", "varchar", 5, "varchar", 10, true, "Data size change",
                   "The target column dbo.T.C data size change to 5 may cause truncation of data in your table"},
        TColumnRow{"Grow", "varchar", 10, "varchar", 5, true, "", ""},
        TColumnRow{"FromMaxTruncates", "varchar", 10, "varchar", -1, true, "Data size change",
                   "The target column dbo.T.C data size change to 10 may cause truncation of data in your table"},
        TColumnRow{"ToMaxKeepsData", "varchar", -1, "varchar", 10, true, "", ""},
        TColumnRow{"CharToInt", "varchar", 10, "int", 4, true, "Data type change",
                   "The target column dbo.T.C data type change to varchar may cause loss of data in your table"},
        TColumnRow{"IntToChar", "int", 4, "varchar", 4, true, "Data type change",
                   "The target column dbo.T.C data type change to int may not script especially if data exists in "
                   "the table"},
        TColumnRow{"DateToInt", "datetime", 8, "int", 8, true, "Data type change",
                   "The target column dbo.T.C data type change to datetime may cause loss of data in your table"},
        TColumnRow{"Same", "int", 4, "int", 4, false, "", ""}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// Both columns have the base type int, so int against integer is no difference until a user type
// is set. Setting it on the source alone is enough to make the texts count.
TEST(ScriptManagerBase, DataTypeTextsCountOnlyForUserTypes) {
    TModelPool Pool;
    TScriptManager Manager;
    auto* Source = Pool.Named<TColumn>("C");
    auto* Target = Pool.Named<TColumn>("C");
    Source->BaseType = Target->BaseType = QStringLiteral("int");
    Source->WriteDataType(QStringLiteral("int"));
    Target->WriteDataType(QStringLiteral("integer"));
    EXPECT_FALSE(Manager.TestColumnType(Source, Target));
    Source->UDTType = 7;
    EXPECT_TRUE(Manager.TestColumnType(Source, Target));
}

// A definition holding a list of definitions, to show the walk reaches nested lists.
class TNestedDefinition : public TBaseDefinition {
    // The property makes the list visible through Qt's meta-object, so code that knows just the
    // base class can find it. Because the class is declared in a source file, the moc output has
    // to be included at the end.
    Q_GADGET
    ZELVO_CLASS(TNestedDefinition)
    Q_PROPERTY(TBaseList* Children READ Children)

public:
    TBaseList* Children() const { return FChildren.get(); }

private:
    std::unique_ptr<TBaseList> FChildren = std::make_unique<TBaseList>(QStringLiteral("Children"));
};

TEST(ScriptManagerBase, FillDefinitionsReachesItemsOfNestedLists) {
    TBaseSchema Schema;
    auto* View = new TNestedDefinition;
    View->WriteName(QStringLiteral("V"));
    View->Definition = QStringLiteral("old");
    auto* Inner = new TNestedDefinition;
    Inner->WriteName(QStringLiteral("I"));
    View->Children()->Add(Inner);
    Schema.Views()->Add(View);
    TFakeManager Manager;
    // A null schema is accepted and does nothing.
    Manager.FillDefinitions(nullptr, false);
    // With true the text goes to MappedDef and Definition keeps "old"; with false, further down,
    // Definition itself is overwritten.
    Manager.FillDefinitions(&Schema, true);
    EXPECT_EQ(View->Definition, "old");
    EXPECT_EQ(View->MappedDef(), "CREATE V");
    EXPECT_EQ(Inner->MappedDef(), "CREATE I");
    Manager.FillDefinitions(&Schema, false);
    EXPECT_EQ(View->Definition, "CREATE V");
    EXPECT_EQ(Inner->Definition, "CREATE I");
}

} // namespace

#include "script_manager_test.moc"
