/*
 * Checks the comparison option classes for SQL Server, MySQL, Oracle and the crossings between
 * them: the order in which they publish options, their defaults, their help entries, and the rules
 * that leave a property or list out of a comparison. Objects are made from class references, so
 * one test body can serve many classes. The defaults and help tests both take their objects from
 * CompareColumns, and the position of a class in that vector gives the expected strings and
 * indexes their meaning. Rule tests load defaults first, then let the row adjust the options, and
 * only then ask whether the property takes part.
 */
#include "options_test_support.h"

#include <cstring>

namespace {

// Pairs a class with the options it publishes beyond the common ones. An empty string means it
// adds none; Names itself must not be null, since the test reads its first character.
struct TOrderRow {
    TClassRef Class;
    const char* Names; // after the ten options of the base
};

// GoogleTest finds this by argument-dependent lookup and prints the class name for a parameter
// instead of its raw bytes. A null class prints as "null" rather than being dereferenced.
void PrintTo(const TOrderRow& R, std::ostream* Os) {
    *Os << (R.Class ? R.Class->ClassName().toStdString() : std::string("null"));
}

class TCompareOrder : public ::testing::TestWithParam<TOrderRow> {};

// Forms the start of the expected list for every class, so a subclass that published one of its
// own options ahead of these would fail.
const char* const BaseTen =
    "IgnoreComments,IgnoreCRLF,ConvertInvalidLinefeedsToCRLF,IgnoreTabs,IgnoreSpaces,IgnoreScriptCase,"
    "IgnoreObjectNameCase,IgnorePermissions,CompareHigherFeatures,LogResults";

// Joins the published names with commas and compares them as one string, which checks presence and
// order together. The object comes straight from Create(), without loading defaults, because only
// the names matter here.
TEST_P(TCompareOrder, PublishesItsOptionsInElementOrder) {
    std::unique_ptr<TPersistent> Object = GetParam().Class->Create();
    std::string Expected = BaseTen;
    // The comma is added only when something follows it. TMySQLSSCompareOptions expects BaseTen
    // plus ",IgnoreFullTextIndexes", while TOraBaseCompareOptions expects BaseTen alone, with no
    // trailing comma.
    if (*GetParam().Names) Expected += std::string(",") + GetParam().Names;
    EXPECT_EQ(S(PublishedNames(*Object).join(QLatin1Char(','))), Expected);
}

// Used for both TOraCompareOptions and TMySQLOraCompareOptions, so an option added to one of them
// must be added to the other or given a separate list.
const char* const OraOrder =
    "IgnoreDoubleQuotes,IgnoreAttributes,IgnoreLogging,IgnoreTablespaces,IgnorePhysicalAttributes,IgnoreStorage,"
    "IgnoreSequenceValue,IgnoreCommentProperties,IgnoreDependentObjects_inOtherSchema,AllowPermissionsIfUserPresent";
// Shared by the two classes that cross SQL Server and Oracle, whichever side is the source.
// IgnoreSequenceValue and IgnoreDoubleQuotes also appear in OraOrder, but in the opposite order,
// so neither list can be derived from the other.
const char* const SSOraOrder =
    "IgnoreExtendedProperties,IgnoreTriggers,IgnoreSequenceValue,IgnoreDoubleQuotes,IgnoreSquareBrackets";

// Runs the order test once per class, with the class name as the test suffix. GoogleTest requires
// suffixes to be unique, so a class can have only one row here. TOraBaseCompareOptions adds no
// published names, although the Oracle getters used further down are called on that type: having
// an option and publishing it are separate things.
INSTANTIATE_TEST_SUITE_P(
    Classes, TCompareOrder,
    ::testing::Values(TOrderRow{TBaseCompareOptions::StaticClass(), ""},
                      TOrderRow{
                          TSQLSvrCompareOptions::StaticClass(),
                          "IgnoreFullTextIndexes,IgnoreUsers,IgnoreUserProperties,IgnoreUserOnlyPermissions,"
                          "AllowPermissionsIfUserPresent,IgnoreAssembly_Data,IgnoreRoles,IgnoreCertificates,"
                          "IgnoreDatabaseNameInSynonyms,IgnoreSET_Statements,IgnoreExtendedProperties,IgnoreOwners,"
                          "No_Owner_Change,EnsureOwner,IgnoreWithElement,IgnoreWithElementOrder,IgnoreINSTEAD_Triggers,"
                          "IgnoreDML_TriggerOrder,IgnorePageLock_andRowLock,IgnoreAuthorization,IgnoreSquareBrackets,"
                          "IgnoreDiagramProperties,IgnoreDBO,IgnoreDefaultFileGroup,StrictDefinitionCompare,"
                          "Ignore_ColEncryptionKey,Ignore_MasterEncryptKey"},
                      TOrderRow{TMySQLCompareOptions::StaticClass(), "IgnoreFullTextIndexes,FormatDefinitions"},
                      TOrderRow{TSSMySQLCompareOptions::StaticClass(), "IgnoreFullTextIndexes,FormatDefinitions"},
                      TOrderRow{TOraMySQLCompareOptions::StaticClass(), "IgnoreFullTextIndexes,FormatDefinitions"},
                      TOrderRow{TMySQLSSCompareOptions::StaticClass(), "IgnoreFullTextIndexes"},
                      TOrderRow{TOraBaseCompareOptions::StaticClass(), ""},
                      TOrderRow{TOraCompareOptions::StaticClass(), OraOrder},
                      TOrderRow{TMySQLOraCompareOptions::StaticClass(), OraOrder},
                      TOrderRow{TSSOraCompareOptions::StaticClass(), SSOraOrder},
                      TOrderRow{TOraSSCompareOptions::StaticClass(), SSOraOrder}),
    [](const auto& Info) { return S(Info.param.Class->ClassName()); });

// Columns: Base, SS, MY, SS-MY, MY-SS, OR, SS-OR, OR-SS, MY-OR, OR-MY.
std::vector<std::unique_ptr<TBaseCompareOptions>> CompareColumns() {
    // The order of this vector is a contract. Character N of each expected string below belongs to
    // element N, the help test pairs its array with the same indexes, and it also picks out
    // elements 1 and 5 directly. A class inserted in the middle would shift all of these.
    std::vector<std::unique_ptr<TBaseCompareOptions>> Columns;
    // TOraBaseCompareOptions is left out, so its defaults are seen only through the four classes
    // derived from it, at positions 5 to 8.
    for (TClassRef Class :
         {TBaseCompareOptions::StaticClass(), TSQLSvrCompareOptions::StaticClass(), TMySQLCompareOptions::StaticClass(),
          TSSMySQLCompareOptions::StaticClass(), TMySQLSSCompareOptions::StaticClass(),
          TOraCompareOptions::StaticClass(), TSSOraCompareOptions::StaticClass(), TOraSSCompareOptions::StaticClass(),
          TMySQLOraCompareOptions::StaticClass(), TOraMySQLCompareOptions::StaticClass()})
        Columns.push_back(MakeWithDefaults<TBaseCompareOptions>(Class));
    return Columns;
}

// Uses one token both as text and as the getter name, so an option's property and getter must be
// spelled alike. The macro expects a variable called Columns in the calling scope. The lambda
// takes the base class, so every option given to ROW must have a getter there, even when only a
// subclass publishes it.
#define ROW(Name, Expected)                                                                                            \
    ExpectDefaultsRow(                                                                                                 \
        Columns, #Name, #Name, [](const TBaseCompareOptions& O) { return O.Name(); }, Expected)

// Oracle options exist only below TOraBaseCompareOptions ('-' elsewhere).
#define ORA_ROW(Name, Expected)                                                                                        \
    ExpectDefaultsRow(                                                                                                 \
        Columns, #Name, #Name,                                                                                         \
        [](const TBaseCompareOptions& O) { return dynamic_cast<const TOraBaseCompareOptions&>(O).Name(); }, Expected)

// In the expected strings T and F are the default values by column. Capitals stand where the class
// publishes the option in the order rows above, and small letters where it has the option without
// publishing it. For IgnoreFullTextIndexes, "fFFFFffffF" means off in all ten classes but
// published only at positions 1 to 4 and 9, which are the SQL Server class and the four with MySQL
// options.
TEST(TCompareOptions, DefaultsPerClass) {
    const auto Columns = CompareColumns();
    // These six are on in every class, so they are read through the property itself, where 1 is
    // true, instead of by letter strings. FindProp can be dereferenced because BaseTen lists all
    // six for each class. The other four common options have rows of their own below.
    for (const char* Name :
         {"IgnoreComments", "IgnoreCRLF", "IgnoreTabs", "IgnoreSpaces", "IgnoreScriptCase", "IgnoreObjectNameCase"})
        for (const auto& Each : Columns)
            EXPECT_EQ(Each->ClassType()->FindProp(QString::fromLatin1(Name))->GetOrd(Each.get()), 1) << Name;
    ROW(ConvertInvalidLinefeedsToCRLF, "FFFFFFFFFF");
    // On where two different platforms meet, at positions 3, 4, 6, 7 and 8, and off for
    // single-platform classes. Position 9, Oracle to MySQL, is the exception and stays off.
    // IgnoreUsers, IgnoreRoles, IgnoreCertificates and IgnoreDatabaseNameInSynonyms have the same
    // values.
    ROW(IgnorePermissions, "FFFTTFTTTF");
    ROW(CompareHigherFeatures, "FFFFFFFFFF");
    ROW(LogResults, "FFFFFFFFFF");
    ROW(IgnoreFullTextIndexes, "fFFFFffffF");
    ROW(IgnoreUsers, "fFfttftttf");
    ROW(IgnoreUserProperties, "fFfttfttff");
    ROW(IgnoreUserOnlyPermissions, "fFffffffff");
    ROW(AllowPermissionsIfUserPresent, "fFfffTffFf");
    ROW(IgnoreAssembly_Data, "fFffffffff");
    ROW(IgnoreRoles, "fFfttftttf");
    ROW(IgnoreCertificates, "fFfttftttf");
    ROW(IgnoreDatabaseNameInSynonyms, "fFfttftttf");
    ROW(IgnoreSET_Statements, "fFffffffff");
    ROW(IgnoreExtendedProperties, "fFftffFFff");
    ROW(IgnoreOwners, "fFffffffff");
    ROW(No_Owner_Change, "fFffffffff");
    ROW(EnsureOwner, "fFffffffff");
    ROW(IgnoreWithElement, "fFffffffff");
    ROW(IgnoreWithElementOrder, "fFffffffff");
    ROW(IgnoreINSTEAD_Triggers, "fFfttfttff");
    ROW(IgnoreDML_TriggerOrder, "fFffffffff");
    ROW(IgnorePageLock_andRowLock, "fFfttfttff");
    ROW(IgnoreAuthorization, "fFfttfttff");
    ROW(IgnoreSquareBrackets, "fFtttfTTff");
    // On in every class but published only by TSQLSvrCompareOptions, so the others apply a default
    // that does not show among their properties. IgnoreDBO and the two encryption key options
    // follow the same pattern.
    ROW(IgnoreDiagramProperties, "tTtttttttt");
    ROW(IgnoreDBO, "tTtttttttt");
    ROW(IgnoreDefaultFileGroup, "fFfffftttf");
    ROW(StrictDefinitionCompare, "fFffffffff");
    ROW(Ignore_ColEncryptionKey, "tTtttttttt");
    ROW(Ignore_MasterEncryptKey, "tTtttttttt");
    // Three classes publish this, but only Oracle to MySQL has it on. That value needs
    // LoadDefaults, as the next test shows.
    ROW(FormatDefinitions, "ffFFfffffT");
    ROW(IgnoreTriggers, "ffffffFTff");
    // The '-' positions are the columns that do not derive from TOraBaseCompareOptions. The cast
    // to a reference would throw std::bad_cast for those objects. Oracle to MySQL is one of them
    // despite its name, which is why the string ends in '-'.
    ORA_ROW(IgnoreDoubleQuotes, "-----TTTT-");
    ORA_ROW(IgnoreAttributes, "-----FttT-");
    ORA_ROW(IgnoreLogging, "-----FttT-");
    ORA_ROW(IgnoreTablespaces, "-----FttT-");
    // This option and IgnoreStorage start on for the plain Oracle class, whereas IgnoreAttributes
    // starts off. Rule rows that test IgnoreAttributes have to turn the first two off to see its
    // effect alone.
    ORA_ROW(IgnorePhysicalAttributes, "-----TttT-");
    ORA_ROW(IgnoreStorage, "-----TttT-");
    ORA_ROW(IgnoreSequenceValue, "-----FTTT-");
    ORA_ROW(IgnoreCommentProperties, "-----FffF-");
    ORA_ROW(IgnoreDependentObjects_inOtherSchema, "-----FttT-");
    // On in all four Oracle columns but published by none of them: the name is missing from both
    // OraOrder and SSOraOrder, hence the small letters.
    ORA_ROW(IgnoreSystemNames, "-----tttt-");
    for (const auto& Each : Columns)
        EXPECT_EQ(Each->OwnerInScripts(), oiHeader);
}

#undef ROW
#undef ORA_ROW

// Separates the two stages of default loading. SetDefaultValues alone leaves the option off, and
// the following LoadDefaults turns it on, so an object that only went through the first stage
// differs from the last column of the defaults table.
TEST(TCompareOptions, FormatDefinitionsOfOracleToMySQLComesFromLoadDefaults) {
    std::unique_ptr<TPersistent> Made = TOraMySQLCompareOptions::StaticClass()->Create();
    // Options refers to the object that Made owns and is valid only as long as Made is. A wrong
    // class would throw here instead of giving a null pointer.
    auto& Options = dynamic_cast<TOraMySQLCompareOptions&>(*Made);
    Options.SetDefaultValues();
    EXPECT_FALSE(Options.FormatDefinitions());
    Options.LoadDefaults();
    EXPECT_TRUE(Options.FormatDefinitions());
}

TEST(TCompareOptions, HelpEntries) {
    const auto Columns = CompareColumns();
    // Lists, per column, the published options that have no help text. The entries go by index, so
    // this array needs one for each element of Columns. Indexes 6 and 7 are the two SQL Server and
    // Oracle crossings, and index 8 is MySQL to Oracle, which publishes
    // AllowPermissionsIfUserPresent without help although the plain Oracle class at index 5 has
    // text for it.
    const char* const Missing[] = {"",
                                   "",
                                   "",
                                   "",
                                   "",
                                   "",
                                   "IgnoreExtendedProperties,IgnoreTriggers,IgnoreSquareBrackets",
                                   "IgnoreExtendedProperties,IgnoreTriggers,IgnoreSquareBrackets",
                                   "AllowPermissionsIfUserPresent",
                                   ""};
    for (size_t I = 0; I < Columns.size(); ++I)
        EXPECT_EQ(S(WithoutHelp(*Columns[I]).join(',')), Missing[I]) << S(Columns[I]->ClassName());

    // Element 1 is TSQLSvrCompareOptions and element 5, used further down, is TOraCompareOptions.
    // Both are asked about AllowPermissionsIfUserPresent and must answer with different text, so
    // help for an option cannot be looked up by name alone without regard to the class.
    const TBaseCompareOptions& SQLServer = *Columns[1];
    EXPECT_EQ(S(SQLServer.HelpList().front().HelpName), "Compare Options");
    EXPECT_EQ(S(SQLServer.GetHelpData(QStringLiteral("EnsureOwner"))),
              "Ensure the owner \"DBO\" is shown regardless of whether it is defined within the object definition.");
    EXPECT_TRUE(SQLServer.GetHelpData(QStringLiteral("Ignore_ColEncryptionKey"))
                    .contains(QStringLiteral("keys.\r\nIMPORTANT: Scripting Column Encryption Key")));
    EXPECT_TRUE(SQLServer.GetHelpData(QStringLiteral("AllowPermissionsIfUserPresent"))
                    .startsWith(QStringLiteral("When comparing permissions only")));
    const TBaseCompareOptions& Oracle = *Columns[5];
    EXPECT_TRUE(Oracle.GetHelpData(QStringLiteral("AllowPermissionsIfUserPresent"))
                    .startsWith(QStringLiteral("When comparing and deploying permissions apply schema filter")));
    // Links come back as a list with a comma after each name, the last included. The link can be
    // read from both ends: IgnoreStorage points back to IgnoreAttributes, but with a "!" after the
    // name, so a reader has to handle that mark before using the name as a property. An option
    // without links gives an empty string.
    EXPECT_EQ(S(Oracle.GetHelpLinkedData(QStringLiteral("IgnoreAttributes"))),
              "IgnoreLogging,IgnorePhysicalAttributes,IgnoreTablespaces,IgnoreStorage,");
    EXPECT_EQ(S(Oracle.GetHelpLinkedData(QStringLiteral("IgnoreStorage"))), "IgnoreAttributes!,");
    EXPECT_EQ(S(Oracle.GetHelpLinkedData(QStringLiteral("IgnoreComments"))), "");
}

// Describes one question to the rules and its expected answer. Setup is a plain function pointer,
// so a lambda used for it cannot capture anything, and null means the defaults are used unchanged.
// Compared is the combined answer of the list rule and the property rule.
struct TRuleRow {
    const char* Name;
    TClassRef Class;
    void (*Setup)(TBaseCompareOptions&);
    const char* Property;
    const char* List;
    bool Compared;
};

// Shows the row by name in failure output. The same name becomes the test suffix, so it must be
// unique and made of letters and digits.
void PrintTo(const TRuleRow& R, std::ostream* Os) {
    *Os << R.Name;
}

class TCompareRules : public ::testing::TestWithParam<TRuleRow> {};

TEST_P(TCompareRules, AllowCompareAndAllowListCompare) {
    const TRuleRow& Row = GetParam();
    // Defaults are loaded before Setup runs; the other way round, they could overwrite what the
    // row has just set.
    auto Options = MakeWithDefaults<TBaseCompareOptions>(Row.Class);
    if (Row.Setup) Row.Setup(*Options);
    const QString Property = QString::fromLatin1(Row.Property);
    const QString List = QString::fromLatin1(Row.List);
    // Both rules must accept for a comparison to happen, and either one can refuse it. If
    // AllowListCompare says no, AllowCompare is not called, so a row expecting false does not tell
    // which rule refused.
    const bool Compared =
        Options->AllowListCompare(Property, Property, List) && Options->AllowCompare(Property, Property, List);
    EXPECT_EQ(Compared, Row.Compared);
}

// Reaches the Oracle setters that rows need, because Setup receives the base type. It returns the
// same object, not a copy, and throws std::bad_cast if the row's class is not derived from
// TOraBaseCompareOptions.
TOraBaseCompareOptions& Ora(TBaseCompareOptions& Options) {
    return dynamic_cast<TOraBaseCompareOptions&>(Options);
}

// Many rows come in pairs that differ in one condition, to show where a rule ends. With
// IgnoreSET_Statements on, AnsiNulls is skipped in Procedures but compared in Views. At source
// level 2000, Language of Users is skipped, and at 2005 it is compared. Also at 2000, Items of
// "Plan Guides" is skipped while Items of "Plan" is compared, so part of a list name must not
// count as a match. A changed rule should keep both halves of its pair.
INSTANTIATE_TEST_SUITE_P(Rules, TCompareRules,
                         ::testing::Values(
                             TRuleRow{"FileSpacesBase", TBaseCompareOptions::StaticClass(), nullptr, "FileSpaces", "",
                                      false},
                             TRuleRow{"FileSpacesOracle", TOraCompareOptions::StaticClass(), nullptr, "FileSpaces", "",
                                      false},
                             TRuleRow{"FileSpacesMySQLSS", TMySQLSSCompareOptions::StaticClass(), nullptr, "FileSpaces",
                                      "", false},
                             TRuleRow{"PermissionsAzure", TSQLSvrCompareOptions::StaticClass(),
                                      [](TBaseCompareOptions& O) { O.SetAzureActive(true); }, "Permissions", "", false},
                             TRuleRow{"PermissionsCompared", TSQLSvrCompareOptions::StaticClass(), nullptr,
                                      "Permissions", "Tables", true},
                             TRuleRow{"StoplistsAzure12", TMySQLCompareOptions::StaticClass(),
                                      [](TBaseCompareOptions& O) { O.SetAzure12Active(true); }, "Stoplists", "", false},
                             TRuleRow{"OwnersOwnerName", TSQLSvrCompareOptions::StaticClass(),
                                      [](TBaseCompareOptions& O) { O.SetIgnoreOwners(true); }, "OwnerName", "Tables",
                                      false},
                             TRuleRow{"OwnersDefaultOwner", TSQLSvrCompareOptions::StaticClass(),
                                      [](TBaseCompareOptions& O) { O.SetIgnoreOwners(true); }, "DefaultOwner", "Tables",
                                      false},
                             TRuleRow{"OwnersSchemasList", TSQLSvrCompareOptions::StaticClass(),
                                      [](TBaseCompareOptions& O) { O.SetIgnoreOwners(true); }, "Name", "Schemas",
                                      false},
                             TRuleRow{"OwnersOffOwnerName", TSQLSvrCompareOptions::StaticClass(), nullptr, "OwnerName",
                                      "Tables", true},
                             TRuleRow{"SetStatementsInProcedures", TSQLSvrCompareOptions::StaticClass(),
                                      [](TBaseCompareOptions& O) { O.SetIgnoreSET_Statements(true); }, "AnsiNulls",
                                      "Procedures", false},
                             TRuleRow{"SetStatementsInViews", TSQLSvrCompareOptions::StaticClass(),
                                      [](TBaseCompareOptions& O) { O.SetIgnoreSET_Statements(true); }, "AnsiNulls",
                                      "Views", true},
                             TRuleRow{"UserLanguage2000", TSQLSvrCompareOptions::StaticClass(),
                                      [](TBaseCompareOptions& O) { O.WriteSourceOriginalLevel(2000); }, "Language",
                                      "Users", false},
                             TRuleRow{"UserLanguage2005", TSQLSvrCompareOptions::StaticClass(),
                                      [](TBaseCompareOptions& O) { O.WriteSourceOriginalLevel(2005); }, "Language",
                                      "Users", true},
                             TRuleRow{"SchemasList2000", TSQLSvrCompareOptions::StaticClass(),
                                      [](TBaseCompareOptions& O) { O.WriteSourceOriginalLevel(2000); }, "Schemas",
                                      "Schemas", false},
                             TRuleRow{"PlanGuides2000", TSQLSvrCompareOptions::StaticClass(),
                                      [](TBaseCompareOptions& O) { O.WriteSourceOriginalLevel(2000); }, "Items",
                                      "Plan Guides", false},
                             TRuleRow{"PlanGuides2008", TSQLSvrCompareOptions::StaticClass(),
                                      [](TBaseCompareOptions& O) { O.WriteSourceOriginalLevel(2008); }, "Items",
                                      "Plan Guides", true},
                             TRuleRow{"PartOfListName2000", TSQLSvrCompareOptions::StaticClass(),
                                      [](TBaseCompareOptions& O) { O.WriteSourceOriginalLevel(2000); }, "Items", "Plan",
                                      true},
                             TRuleRow{"AssemblyFiles", TSQLSvrCompareOptions::StaticClass(),
                                      [](TBaseCompareOptions& O) { O.SetIgnoreAssembly_Data(true); }, "Files",
                                      "Assemblies", false},
                             TRuleRow{"FilesElsewhere", TSQLSvrCompareOptions::StaticClass(),
                                      [](TBaseCompareOptions& O) { O.SetIgnoreAssembly_Data(true); }, "Files",
                                      "Databases", true},
                             TRuleRow{"AssemblyFilesOff", TSQLSvrCompareOptions::StaticClass(), nullptr, "Files",
                                      "Assemblies", true},
                             TRuleRow{"TriggerOrderIgnoringCase", TSQLSvrCompareOptions::StaticClass(),
                                      [](TBaseCompareOptions& O) { O.SetIgnoreDML_TriggerOrder(true); }, "isfirst",
                                      "Triggers", false},
                             TRuleRow{"ColumnEncKeyItems", TSQLSvrCompareOptions::StaticClass(), nullptr,
                                      "KeyValue", "Column Enc Key", false},
                             TRuleRow{"ColumnEncKeyList", TSQLSvrCompareOptions::StaticClass(), nullptr,
                                      "ColEncKeys", "Column Enc Key", true},
                             TRuleRow{"OracleSchemasList", TOraCompareOptions::StaticClass(), nullptr,
                                      "Name", "Schemas", false},
                             TRuleRow{"OracleValid", TOraCompareOptions::StaticClass(), nullptr, "VALID", "", false},
                             TRuleRow{"OracleAttributesLogging", TOraCompareOptions::StaticClass(),
                                      [](TBaseCompareOptions& O) { Ora(O).SetIgnoreAttributes(true); }, "Logging", "",
                                      false},
                             TRuleRow{"OracleAttributesTablespace", TOraCompareOptions::StaticClass(),
                                      [](TBaseCompareOptions& O) { Ora(O).SetIgnoreAttributes(true); },
                                      "Tablespace", "", false},
                             TRuleRow{"OracleAttributesPCTFree", TOraCompareOptions::StaticClass(),
                                      [](TBaseCompareOptions& O) {
                                          // This option is on by default for TOraCompareOptions.
                                          // Turning it off leaves IgnoreAttributes as the setting
                                          // under test for skipping PCTFree.
                                          Ora(O).SetIgnorePhysicalAttributes(false);
                                          Ora(O).SetIgnoreAttributes(true);
                                      },
                                      "PCTFree", "", false},
                             TRuleRow{"OracleAttributesFreelists", TOraCompareOptions::StaticClass(),
                                      [](TBaseCompareOptions& O) {
                                          // Storage and physical attributes both start on, so both
                                          // are turned off before IgnoreAttributes is turned on.
                                          // The row then shows that IgnoreAttributes is enough to
                                          // skip Freelists without either of them.
                                          Ora(O).SetIgnoreStorage(false);
                                          Ora(O).SetIgnorePhysicalAttributes(false);
                                          Ora(O).SetIgnoreAttributes(true);
                                      },
                                      "Freelists", "", false},
                             TRuleRow{"OracleFreelistsKept", TOraCompareOptions::StaticClass(),
                                      [](TBaseCompareOptions& O) {
                                          // Same two settings as in the previous row, but
                                          // IgnoreAttributes keeps its default of off. Freelists
                                          // is now compared, which confirms that the earlier
                                          // refusal came from IgnoreAttributes.
                                          Ora(O).SetIgnoreStorage(false);
                                          Ora(O).SetIgnorePhysicalAttributes(false);
                                      },
                                      "Freelists", "", true},
                             TRuleRow{"OracleLoggingDefault", TOraCompareOptions::StaticClass(), nullptr, "Logging", "",
                                      true},
                             TRuleRow{"OracleSubPartitions", TOraCompareOptions::StaticClass(),
                                      [](TBaseCompareOptions& O) { Ora(O).SetIgnoreTablespaces(true); },
                                      "SubPARTITIONS", "", false},
                             TRuleRow{"OracleUsersList", TOraCompareOptions::StaticClass(), nullptr, "Users", "Users",
                                      false},
                             TRuleRow{"OracleCommentList", TOraCompareOptions::StaticClass(),
                                      [](TBaseCompareOptions& O) { Ora(O).SetIgnoreCommentProperties(true); }, "Items",
                                      "ExtendedProperty", false},
                             TRuleRow{"MySQLLowercaseNames", TMySQLCompareOptions::StaticClass(), nullptr,
                                      "LowercaseNames", "", false},
                             TRuleRow{"MySQLOwnerKept", TMySQLCompareOptions::StaticClass(), nullptr, "OwnerName", "",
                                      true},
                             TRuleRow{"SSMySQLOwner", TSSMySQLCompareOptions::StaticClass(), nullptr, "SchemaOwner", "",
                                      false},
                             TRuleRow{"MySQLSSPrincipal", TMySQLSSCompareOptions::StaticClass(), nullptr,
                                      "PrincipalName", "", false},
                             TRuleRow{"SSOraSchemas", TSSOraCompareOptions::StaticClass(), nullptr, "Name", "Schemas",
                                      false},
                             TRuleRow{"MySQLOraLowercase", TMySQLOraCompareOptions::StaticClass(), nullptr,
                                      "LowercaseNames", "", false},
                             TRuleRow{"OraSSTriggers", TOraSSCompareOptions::StaticClass(), nullptr, "triggers", "",
                                      false},
                             TRuleRow{"OraSSTriggersKept", TOraSSCompareOptions::StaticClass(),
                                      [](TBaseCompareOptions& O) { O.SetIgnoreTriggers(false); }, "Triggers", "", true},
                             TRuleRow{"OraSSTextFileGroup", TOraSSCompareOptions::StaticClass(), nullptr,
                                      "TEXTFILEGROUP", "", false},
                             TRuleRow{"OraMySQLCrossRules", TOraMySQLCompareOptions::StaticClass(), nullptr,
                                      "OwnerName", "", false},
                             TRuleRow{"OraMySQLBaseRules", TOraMySQLCompareOptions::StaticClass(), nullptr,
                                      "FileSpaces", "", false},
                             TRuleRow{"OraMySQLColumns", TOraMySQLCompareOptions::StaticClass(), nullptr, "Columns",
                                      "Tables", true}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
