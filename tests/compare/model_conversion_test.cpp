/*
 * Runs the compare engine's schema conversion on small projects and checks when the source model
 * is replaced by one of the target's class, and which alerts, owner flags and options result. A
 * fake definition manager stands in for three database kinds and writes what it is asked to do
 * into the file-wide Record. SetUp clears that shared state and swaps the fakes in; TearDown puts
 * the saved factories back. A test makes its project first, then sets options, then calls Convert,
 * and compares the project's source schema with the fixture's Source pointer, which keeps pointing
 * at the loaded model.
 */
#include "compare/model_conversion.h"

#include "compare/script_manager.h"
#include "compare_test_support.h"
#include "core/options/compare_options.h"
#include "core/options/script_options.h"
#include "core/project/message_bus.h"
#include "schema/mysql/mysql_schema.h"
#include "schema/sqlserver/sqlserver_objects.h"
#include "schema/sqlserver/sqlserver_schema.h"

namespace {

// What the definition pass saw, for the fake manager to report.
struct TFillRecord {
    int Fills = 0;
    TPersistent* Filled = nullptr;
    TGenScriptMode Mode = gsmDisplay;
    THintMode Hint = hmAsPrint;
    // Both flags start as true, the opposite of what the refill test expects, so that test cannot
    // pass unless a fill really ran with the two options off.
    bool AddCommentsDuringFill = true;
    bool AddGODuringFill = true;
    QString LoadedClass;
};

TFillRecord Record;
// Set by a test that wants the program to close while the manager is made.
bool CloseWhenMade = false;

// Leaves the schema it is given untouched. The fill is judged by the mode, hint and option values
// in force at the moment of the call.
class TFakeDefinitionManager : public TScriptManager {
public:
    using TScriptManager::TScriptManager;
    void FillDefinitions(TPersistent* Source, bool) override {
        ++Record.Fills;
        Record.Filled = Source;
        Record.Mode = GenScriptMode;
        Record.Hint = ScriptHintMode;
        // Without options the two flags in Record keep their starting value of true.
        if (const TScriptOptions* SO = Options() ? Options()->ReadScriptOptions() : nullptr) {
            Record.AddCommentsDuringFill = SO->AddComments();
            Record.AddGODuringFill = SO->AddGO();
        }
    }
};

// Like a kind's library: the pass writes no comments and no batch ends.
std::unique_ptr<TScriptManager> MakeFake(TSchema* Schema, TOptions* Options, const QString& LoadedClass) {
    Record.LoadedClass = LoadedClass;
    auto M = std::make_unique<TFakeDefinitionManager>(Schema);
    M->WriteOptions(Options);
    // The flags are cleared on the options object the caller passed in. They would stay cleared
    // for that object's later users unless the caller passes a copy or puts them back, which is
    // what the refill test checks on the project's options.
    if (TScriptOptions* SO = Options ? Options->ReadScriptOptions() : nullptr) {
        SO->SetAddComments(false);
        SO->SetAddGO(false);
    }
    // The closing flag goes up after the manager is built and before the caller receives it, so
    // the engine first meets it between making the manager and calling FillDefinitions.
    if (CloseWhenMade) SetProgramClosing(true);
    return M;
}

class ModelConversion : public CompareFixture {
protected:
    void SetUp() override {
        Record = {};
        CloseWhenMade = false;
        // TearDown walks the same three kinds in the same order, because Saved is indexed by
        // position. A kind added here must be added there too.
        for (TLoadType K : {ltSQLServer, ltMySQL, ltOracle}) {
            const TDefinitionManagerFactory* F = DefinitionManagerFor(K);
            // The factory is copied before the next line replaces the registration. A kind that
            // had none is saved as an empty factory, which keeps the positions in step.
            Saved.push_back(F ? *F : TDefinitionManagerFactory());
            RegisterDefinitionManager(K, MakeFake);
        }
    }
    void TearDown() override {
        // Done here as well as in the tests, so a test that stops early at an ASSERT does not
        // leave the program marked as closing for the next one.
        SetProgramClosing(false);
        int I = 0;
        for (TLoadType K : {ltSQLServer, ltMySQL, ltOracle})
            RegisterDefinitionManager(K, Saved[size_t(I++)]);
    }
    std::vector<TDefinitionManagerFactory> Saved;
    void Convert() {
        // Each call gets a new engine over the same project, so a second Convert in one test
        // starts with fresh engine state but sees what the first did to the project.
        Engine = std::make_unique<TCompareEngine>(Project.get());
        Engine->ConvertSchema();
    }
    QStringList AlertTexts(const TSchema* S) const {
        QStringList Texts;
        for (int I = 0; I < S->SchemaAlerts()->Count(); ++I)
            Texts << S->SchemaAlerts()->AlertItem(I)->Msg;
        return Texts;
    }
    // Compares pointers, not content: a conversion puts a different schema object in the project,
    // while Source stays with the loaded one.
    bool Converted() const { return Project->SourceSchema() != Source; }
};

// One source and target pair. TargetClass also serves as the class name expected of the converted
// model.
struct TLevelCase {
    const char* Name;
    const char* SourceClass;
    const char* TargetClass;
    bool Higher;
    bool Converts;
};

void PrintTo(const TLevelCase& C, std::ostream* Os) {
    *Os << C.Name;
}

// The base is already a gtest fixture, so just the parameter interface is mixed in; TestWithParam
// would bring in a second Test base.
class ModelConversionLevels : public ModelConversion, public ::testing::WithParamInterface<TLevelCase> {};

TEST_P(ModelConversionLevels, ConvertsWhenTheLevelsCallForIt) {
    const TLevelCase& C = GetParam();
    MakeProject(C.SourceClass, C.TargetClass);
    CompareOptions()->SetCompareHigherFeatures(C.Higher);
    Convert();
    EXPECT_EQ(Converted(), C.Converts);
    // The checks below describe a converted model, so a pair that must stay as loaded ends here.
    if (!C.Converts) return;
    EXPECT_EQ(Project->SourceSchema()->ClassName(), QString::fromLatin1(C.TargetClass));
    // The converted model remembers where it came from. In HigherSource it is a TSQL2008Schema
    // whose original level and class are still those of the loaded TSQL2016Schema.
    EXPECT_EQ(Project->SourceSchema()->OriginalSchemaLevel, Source->SchemaLevel());
    EXPECT_EQ(Project->SourceSchema()->OriginalSchemaClass, Source->ClassType());
    EXPECT_EQ(Engine->SourceSchema(), Project->SourceSchema());
}

// With Higher off, a 2016 source converts down to 2008, but a 2008 source stays as it is against
// 2016. Higher on makes that second pair convert too, yet does nothing for equal levels. Both
// Azure pairs convert with it off.
const TLevelCase LevelCases[] = {
    {"HigherSource", "TSQL2016Schema", "TSQL2008Schema", false, true},
    {"LowerSource", "TSQL2008Schema", "TSQL2016Schema", false, false},
    {"LowerSourceWithHigherFeatures", "TSQL2008Schema", "TSQL2016Schema", true, true},
    {"SameLevelWithHigherFeatures", "TSQL2016Schema", "TSQL2016Schema", true, false},
    {"Source2000", "TSQL2000Schema", "TSQL2005Schema", false, true},
    {"AzureSource", "TSQLAzureSchema", "TSQL2016Schema", false, true},
    {"AzureV12Target", "TSQL2016Schema", "TSQLAzure12Schema", false, true},
    {"SameLevel", "TSQL2016Schema", "TSQL2016Schema", false, false},
};

// The case name becomes part of the gtest name, so it has to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Pairs, ModelConversionLevels, ::testing::ValuesIn(LevelCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(ModelConversion, RefillsDefinitionsForCompareAndKeepsTheProjectsScriptOptions) {
    MakeProject("TSQL2016Schema", "TSQL2008Schema");
    TScriptOptions* SO = Options()->ReadScriptOptions();
    ASSERT_NE(SO, nullptr);
    // Both are switched on first, so the clearing done in MakeFake would show up in the checks
    // after Convert.
    SO->SetAddComments(true);
    SO->SetAddGO(true);
    Convert();
    ASSERT_TRUE(Converted());
    EXPECT_EQ(Record.Fills, 1);
    EXPECT_EQ(Record.Filled, Project->SourceSchema());
    EXPECT_EQ(Record.Mode, gsmCompare);
    EXPECT_EQ(Record.Hint, hmNone);
    EXPECT_FALSE(Record.AddCommentsDuringFill);
    EXPECT_FALSE(Record.AddGODuringFill);
    EXPECT_EQ(Record.LoadedClass, "TSQL2016Schema");
    // Later scripts of the project keep their comments and batch ends.
    EXPECT_TRUE(Options()->ReadScriptOptions()->AddComments());
    EXPECT_TRUE(Options()->ReadScriptOptions()->AddGO());
    // The loaded model stays the project's backup.
    EXPECT_EQ(Project->BackupSourceSchema(), Source);
    const QStringList Alerts = AlertTexts(Project->SourceSchema());
    ASSERT_FALSE(Alerts.isEmpty());
    EXPECT_TRUE(Alerts.back().startsWith("The source schema has been converted to match the target schema "
                                         "complexity level."));
    // AlertTexts keeps the list's order, so the last text and this index refer to the same alert.
    EXPECT_EQ(Project->SourceSchema()->SchemaAlerts()->AlertItem(Alerts.size() - 1)->Header,
              "Source Schema Conversion");
}

// The result is a 2008 model although the target is 2016, so the converted class need not be the
// target's. The table is added with an empty owner, and the engine is expected to treat that as
// dbo.
TEST_F(ModelConversion, MySqlSourceAgainstSqlServer2016BecomesA2008ModelWithDboOwners) {
    MakeProject("TMySQLSchema", "TSQL2016Schema", otMySQLSSComp, "TMySQLConnection", "TSQLConnection");
    AddColumn(AddTable(Source, "t1", QString()), "a");
    Convert();
    ASSERT_TRUE(Converted());
    EXPECT_EQ(Project->SourceSchema()->ClassName(), "TSQL2008Schema");
    EXPECT_TRUE(Engine->FSrcEmptyOwnerActive);
    EXPECT_EQ(Engine->FSourceEmptyOwner, "dbo");
    EXPECT_FALSE(Engine->IgnoreOwners);
    EXPECT_EQ(Engine->Options()->SourceOriginalType(), "TMySQLSchema");
    EXPECT_EQ(Engine->Options()->TargetOriginalType(), "TSQL2016Schema");
    EXPECT_EQ(As<TBaseSchema>(Project->SourceSchema())->Tables()->Count(), 1);
}

TEST_F(ModelConversion, SqlServerOwnersAgainstMySqlAreIgnoredAndRepeatedNamesCounted) {
    MakeProject("TSQL2016Schema", "TMySQLSchema", otSSMySQLComp, "TSQLConnection", "TMySQLConnection");
    auto* Src = static_cast<TSQLSvrSchema*>(Source);
    for (const char* Owner : {"dbo", "sales"})
        AddItem<TDBSchema>(Src->ReadSchemas(), Owner, Owner)->SchemaName = QString::fromLatin1(Owner);
    // Once owners are dropped and case is ignored, dbo.T and sales.t share one name while U stays
    // unique, which gives the count of 1 in the alert.
    AddTable(Source, "T", "dbo");
    AddTable(Source, "t", "sales");
    AddTable(Source, "U", "sales");
    static_cast<TMySQLSchema*>(Target)->LowercaseNames = 1;
    Convert();
    ASSERT_TRUE(Converted());
    EXPECT_TRUE(Engine->IgnoreOwners);
    EXPECT_TRUE(Engine->FTgtEmptyOwnerActive);
    EXPECT_EQ(Engine->FTargetEmptyOwner, "dbo");
    const QStringList Alerts = AlertTexts(Project->SourceSchema());
    EXPECT_TRUE(Alerts.contains("MySQL does not support schema/owners. 1 Table(s) or View(s) are not unique across "
                                "the entire source database."))
        << Alerts.join('\n').toStdString();
    EXPECT_TRUE(Alerts.contains("MySQL Target Server forces lowercase table names and the Source may not apply the "
                                "same rule."));
}

// No new model is made here, so the alert has to land on the loaded Source itself, and it must be
// the single one there.
TEST_F(ModelConversion, LowercaseAlertIsWrittenWithoutAConversionToo) {
    MakeProject("TMySQLSchema", "TMySQLSchema", otMySQLComp, "TMySQLConnection", "TMySQLConnection");
    static_cast<TMySQLSchema*>(Target)->LowercaseNames = 1;
    Convert();
    EXPECT_FALSE(Converted());
    EXPECT_EQ(AlertTexts(Source),
              QStringList{"Target Server forces lowercase table names and the Source does not apply the same rule."});
}

TEST_F(ModelConversion, AKindWithoutAManagerFailsTheCompareNamingIt) {
    // Replaces the fake from SetUp with an empty factory; TearDown restores the saved one.
    RegisterDefinitionManager(ltSQLServer, nullptr);
    MakeProject("TSQL2016Schema", "TSQL2008Schema");
    EXPECT_FALSE(Compare(false));
    EXPECT_TRUE(Engine->ErrorMsg().contains("SQL Server")) << Engine->ErrorMsg().toStdString();
    EXPECT_EQ(Project->SourceSchema(), Source);
}

// Covers two moments of closing: before the conversion begins, and after the manager is made but
// before the fill. In both the project must end up with the loaded model.
TEST_F(ModelConversion, ClosingLeavesNoHalfBuiltModel) {
    MakeProject("TSQL2016Schema", "TSQL2008Schema");
    SetProgramClosing(true);
    Convert();
    EXPECT_EQ(Project->SourceSchema(), Source);
    SetProgramClosing(false);

    // Closing while the definitions are about to be refilled brings the loaded model back.
    CloseWhenMade = true;
    Options()->ReadScriptOptions()->SetAddComments(true);
    Convert();
    EXPECT_EQ(Project->SourceSchema(), Source);
    EXPECT_EQ(Engine->SourceSchema(), Source);
    // The flag raised in MakeFake has to be noticed before FillDefinitions is called, and the
    // project's comment option must survive this early exit as well.
    EXPECT_EQ(Record.Fills, 0);
    EXPECT_TRUE(Options()->ReadScriptOptions()->AddComments());
}

} // namespace
