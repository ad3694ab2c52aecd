/*
 * Checks the published options, default values, help texts and type rules of the data map,
 * compare, script and export option classes for SQL Server, Oracle and MySQL. Three table-driven
 * fixtures take a class reference per row, build the object from it at run time and compare the
 * result with literal text in the row. Shared string macros hold what a family of classes has in
 * common, and a row appends what its own class adds. Plain tests after the tables cover help
 * lookup, options that are not published, type lists and delimiter values. Each test builds its
 * own objects, so no order between tests matters.
 */
#include "options_test_support.h"

namespace {

// Names is one comma-joined string without spaces, compared as a whole, so a renamed, added,
// removed or reordered option makes the row fail.
struct TOrderRow {
    TClassRef Class;
    const char* Names;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of TOrderRow. Without it a failing row would be printed as raw bytes. The null check keeps
// printing from dereferencing an empty class reference.
void PrintTo(const TOrderRow& R, std::ostream* Os) {
    *Os << (R.Class ? R.Class->ClassName().toStdString() : std::string("null"));
}

class TDataOrder : public ::testing::TestWithParam<TOrderRow> {};

// Works on an object straight from Create, with no defaults loaded, because only the names and
// their order count here. The values are checked by TDataDefaults.
TEST_P(TDataOrder, PublishesItsOptionsInElementOrder) {
    std::unique_ptr<TPersistent> Object = GetParam().Class->Create();
    EXPECT_EQ(S(PublishedNames(*Object).join(QLatin1Char(','))), GetParam().Names);
}

// These lists are macros rather than constants so that the compiler can join them with the literal
// that follows in a row. They end without a comma, so each suffix has to bring its own: MAP_START
// followed by ",IgnoreIdentityColumns" gives "...,IgnoreBinary,IgnoreIdentityColumns".
#define MAP_START                                                                                                      \
    "IgnoreObjectNameCase,IgnoreSpace_inName,IgnoreUnderscore_inName,IncludeViews,IgnoreTimestamps,IgnoreBinary"
#define COMPARE_ALL                                                                                                    \
    "IgnoreCase,IgnoreKeyCase,ForceBinaryCollation,RightTrimColumns,ConvertToCRLF,MatchNull_toString,"                 \
    "CompressTempFiles"
#define DATA_SCRIPT_START                                                                                              \
    "AddComments,IndentSpaces,LogScriptErrors,StopOnErrors,PreScript,PostScript,AddHeaderComments,Comments,"           \
    "DisableForeignKeys,DisableIndexes_andConstraints,DisableTriggers,Keep_CR_or_LF,Default_AutoDelete"

// The lambda at the end names each case after its class. GoogleTest requires unique case names
// within a suite, so a class can have only one row here.
INSTANTIATE_TEST_SUITE_P(
    Classes, TDataOrder,
    ::testing::Values(TOrderRow{TBaseDataMapOptions::StaticClass(), MAP_START},
                      TOrderRow{TSQLSvrDataMapOptions::StaticClass(),
                                MAP_START ",IgnoreIdentityColumns,IgnoreGUID_Columns"},
                      TOrderRow{TOraDataMapOptions::StaticClass(), MAP_START},
                      TOrderRow{TMySQLDataMapOptions::StaticClass(), MAP_START},
                      TOrderRow{TBaseDataCompareOptions::StaticClass(), COMPARE_ALL},
                      TOrderRow{TSQLDataCompareOptions::StaticClass(), COMPARE_ALL ",ReadWithNoLock"},
                      TOrderRow{TOraDataCompareOptions::StaticClass(), COMPARE_ALL},
                      TOrderRow{TMySQLDataCompareOptions::StaticClass(), COMPARE_ALL},
                      TOrderRow{TBaseDataScriptOptions::StaticClass(), DATA_SCRIPT_START},
                      TOrderRow{TSQLSvrDataScriptOptions::StaticClass(), DATA_SCRIPT_START
                                ",AddUseDatabase_toScript,AddTransactions_toScript,TransactionIsolation,"
                                "DisableDataDDLTriggers"},
                      TOrderRow{TMySQLDataScriptOptions::StaticClass(), DATA_SCRIPT_START ",AddTransactions_toScript"},
                      TOrderRow{TOraDataScriptOptions::StaticClass(), DATA_SCRIPT_START},
                      TOrderRow{TBaseDataExportOptions::StaticClass(),
                                "RowDelimiter,ColumnDelimiter,TextQualifier,OutputFormat,NullAs,AddTypeToHeader"}),
    [](const auto& Info) { return S(Info.param.Class->ClassName()); });

// Published values after LoadDefaults as "Name=value" in element order.
std::string PublishedValues(const TPersistent& Object) {
    QStringList Values;
    // Walks the properties of the object's run-time class, so options added by a descendant appear
    // although the parameter is a TPersistent. Each CR LF pair becomes "|" to keep the expected
    // text on one line; a lone CR or LF stays as it is.
    for (const TPropInfo& Each : Object.ClassType()->Props())
        Values << Each.Name() + '=' + Each.Get(&Object).toString().replace("\r\n", "|");
    return S(Values.join(','));
}

// Values has the "Name=value" form built by PublishedValues. Both strings are compared whole, so
// order counts in each.
struct TDefaultsRow {
    TClassRef Class;
    const char* Values;
    const char* Headings; // the heading entries in order
};

void PrintTo(const TDefaultsRow& R, std::ostream* Os) {
    *Os << (R.Class ? R.Class->ClassName().toStdString() : std::string("null"));
}

class TDataDefaults : public ::testing::TestWithParam<TDefaultsRow> {};

// Checks values and headings on the same object. HelpList mixes headings with other entries, so
// only those at level hlInfo are collected, in list order.
TEST_P(TDataDefaults, PublishedDefaultsAndHeadings) {
    auto Options = MakeWithDefaults<TBaseOptions>(GetParam().Class);
    EXPECT_EQ(PublishedValues(*Options), GetParam().Values);
    QStringList Headings;
    for (const THelpData& Each : Options->HelpList())
        if (Each.HelpLevel == hlInfo) Headings << Each.HelpName;
    EXPECT_EQ(S(Headings.join(',')), GetParam().Headings);
}

// Repeats the names of MAP_START in the same order, now with values. A new shared option therefore
// has to be added to both macros, and likewise for the compare and script pairs.
#define MAP_DEFAULTS                                                                                                   \
    "IgnoreObjectNameCase=true,IgnoreSpace_inName=false,IgnoreUnderscore_inName=false,IncludeViews=false,"             \
    "IgnoreTimestamps=true,IgnoreBinary=false"
#define COMPARE_DEFAULTS                                                                                               \
    "IgnoreCase=true,IgnoreKeyCase=false,ForceBinaryCollation=false,RightTrimColumns=false,ConvertToCRLF=false,"       \
    "MatchNull_toString=false,CompressTempFiles=false"
// An empty string shows as nothing after the equals sign, as in "PreScript=,". The Comments
// default ends in two CR LF pairs, which appear as "||" before the separating comma. Its %...%
// placeholders are expected unexpanded, since this is the stored default and not a generated
// script.
#define DATA_SCRIPT_DEFAULTS                                                                                           \
    "AddComments=true,IndentSpaces=3,LogScriptErrors=0,StopOnErrors=10,PreScript=,PostScript=,"                        \
    "AddHeaderComments=true,Comments=Data Synchronization script for %ApplyServer%.%ApplyDatabase%|Generated "         \
    "by SQL Zelvo on %TimeStamp%|Please backup %ApplyDatabase% before executing this script||,"                        \
    "DisableForeignKeys=true,DisableIndexes_andConstraints=true,DisableTriggers=true,Keep_CR_or_LF=true,"              \
    "Default_AutoDelete=true"
// Script classes report two shared headings before their own. The Oracle row uses this macro alone
// because that class is expected to add no heading.
#define SCRIPT_HEADINGS "General Script Options,General Data Script Options"

INSTANTIATE_TEST_SUITE_P(
    Classes, TDataDefaults,
    ::testing::Values(
        TDefaultsRow{TSQLSvrDataMapOptions::StaticClass(),
                     MAP_DEFAULTS ",IgnoreIdentityColumns=false,IgnoreGUID_Columns=false",
                     "General Data Map Options,SQL Server Data Map Options"},
        TDefaultsRow{TOraDataMapOptions::StaticClass(), MAP_DEFAULTS,
                     "General Data Map Options,Oracle Data Map Options"},
        TDefaultsRow{TMySQLDataMapOptions::StaticClass(), MAP_DEFAULTS,
                     "General Data Map Options,MySQL Data Map Options"},
        TDefaultsRow{TBaseDataCompareOptions::StaticClass(), COMPARE_DEFAULTS, "General Data Compare Options"},
        // Read committed unless the user asks otherwise.
        TDefaultsRow{TSQLDataCompareOptions::StaticClass(), COMPARE_DEFAULTS ",ReadWithNoLock=false",
                     "General Data Compare Options,SQL Server Data Compare Options"},
        TDefaultsRow{TOraDataCompareOptions::StaticClass(), COMPARE_DEFAULTS,
                     "General Data Compare Options,Oracle Data Compare Options"},
        TDefaultsRow{TMySQLDataCompareOptions::StaticClass(), COMPARE_DEFAULTS,
                     "General Data Compare Options,MySQL Data Compare Options"},
        TDefaultsRow{TSQLSvrDataScriptOptions::StaticClass(),
                     DATA_SCRIPT_DEFAULTS ",AddUseDatabase_toScript=false,AddTransactions_toScript=true,"
                                          "TransactionIsolation=0,DisableDataDDLTriggers=false",
                     SCRIPT_HEADINGS ",SQL Server Data Script Options"},
        TDefaultsRow{TMySQLDataScriptOptions::StaticClass(), DATA_SCRIPT_DEFAULTS ",AddTransactions_toScript=true",
                     SCRIPT_HEADINGS ",MySQL Data Script Options"},
        TDefaultsRow{TOraDataScriptOptions::StaticClass(), DATA_SCRIPT_DEFAULTS, SCRIPT_HEADINGS},
        TDefaultsRow{TBaseDataExportOptions::StaticClass(),
                     "RowDelimiter=0,ColumnDelimiter=0,TextQualifier=0,OutputFormat=0,NullAs=(Null),"
                     "AddTypeToHeader=false",
                     "Data Export Options"}),
    [](const auto& Info) { return S(Info.param.Class->ClassName()); });

// Covers what the tables cannot show: which options lack help, the wording of single help texts,
// and accessors for options outside the published lists.
TEST(TDataOptions, HelpAndPublicOptions) {
    auto Compare = MakeWithDefaults<TBaseDataCompareOptions>(TSQLDataCompareOptions::StaticClass());
    EXPECT_TRUE(WithoutHelp(*Compare).isEmpty());
    // ConvertCLRDataTypes_ToBinary is not among the names in COMPARE_ALL, so the defaults table
    // never sees it. Its default and its help text are therefore checked directly.
    EXPECT_FALSE(Compare->ConvertCLRDataTypes_ToBinary());
    EXPECT_FALSE(Compare->GetHelpData(QStringLiteral("ConvertCLRDataTypes_ToBinary")).isEmpty());

    auto Map = MakeWithDefaults<TBaseDataMapOptions>(TSQLSvrDataMapOptions::StaticClass());
    EXPECT_TRUE(WithoutHelp(*Map).isEmpty());
    EXPECT_EQ(S(Map->GetHelpData(QStringLiteral("IgnoreUnderscore_inName"))),
              "Ignore any underscores \"_\" when automatically mapping data compare object names.");

    auto Script = MakeWithDefaults<TBaseDataScriptOptions>(TSQLSvrDataScriptOptions::StaticClass());
    EXPECT_TRUE(WithoutHelp(*Script).isEmpty());
    // The script texts come first, so the shared options keep them.
    EXPECT_EQ(S(Script->GetHelpData(QStringLiteral("AddHeaderComments"))), "Insert the SQL Zelvo header comment.");
    // AllowAutoMap is another option outside the published list, and it is expected to be on after
    // loading defaults.
    EXPECT_TRUE(Script->AllowAutoMap());
    // Unlike the SQL Server class above, the Oracle class is expected to report exactly one option
    // without help. Giving that option a help text changes this expectation.
    EXPECT_EQ(S(WithoutHelp(*MakeWithDefaults<TBaseDataScriptOptions>(TOraDataScriptOptions::StaticClass())).join(',')),
              "Default_AutoDelete");
    // The accessor belongs to the base class, so it can be called even though the Oracle class
    // does not publish the option. It must read false there, while SQL Server and MySQL publish it
    // as true.
    EXPECT_FALSE(
        MakeWithDefaults<TBaseDataScriptOptions>(TOraDataScriptOptions::StaticClass())->AddTransactions_toScript());

    auto Export = MakeWithDefaults<TBaseDataExportOptions>(TBaseDataExportOptions::StaticClass());
    EXPECT_TRUE(WithoutHelp(*Export).isEmpty());
}

// Rows carry their own Name because one class occurs in several of them, so the class name could
// not serve as a unique case name.
struct TTypeRow {
    const char* Name;
    TClassRef Class;
    const char* Type;
    bool Char;
};

void PrintTo(const TTypeRow& R, std::ostream* Os) {
    *Os << R.Name;
}

class TCharTypes : public ::testing::TestWithParam<TTypeRow> {};

// Calls IsCharType through the base class pointer, so the answer has to come from the class named
// in the row.
TEST_P(TCharTypes, IsCharType) {
    auto Options = MakeWithDefaults<TBaseDataCompareOptions>(GetParam().Class);
    EXPECT_EQ(Options->IsCharType(QString::fromLatin1(GetParam().Type)), GetParam().Char);
}

// The rows fix three rules. Letter case is ignored, since "VarChar" and "varchar2" both match. The
// answer depends on the server: "varchar2" counts for Oracle but not for SQL Server, and the base
// class rejects even "char". Only whole names match, so "har" and the empty string give false.
INSTANTIATE_TEST_SUITE_P(
    Types, TCharTypes,
    ::testing::Values(TTypeRow{"SQLServerNVARCHAR", TSQLDataCompareOptions::StaticClass(), "NVARCHAR", true},
                      TTypeRow{"OracleNVARCHAR", TOraDataCompareOptions::StaticClass(), "NVARCHAR", true},
                      TTypeRow{"MySQLNVARCHAR", TMySQLDataCompareOptions::StaticClass(), "NVARCHAR", false},
                      TTypeRow{"MySQLVarchar", TMySQLDataCompareOptions::StaticClass(), "VarChar", true},
                      TTypeRow{"OracleVarchar2", TOraDataCompareOptions::StaticClass(), "varchar2", true},
                      TTypeRow{"SQLServerVarchar2", TSQLDataCompareOptions::StaticClass(), "varchar2", false},
                      TTypeRow{"BaseChar", TBaseDataCompareOptions::StaticClass(), "char", false},
                      TTypeRow{"PartOfName", TSQLDataCompareOptions::StaticClass(), "har", false},
                      TTypeRow{"Empty", TSQLDataCompareOptions::StaticClass(), "", false}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(TDataMapOptions, TypeLists) {
    // Type lists carry a comma at both ends, as in ",timestamp,". Wrapping the searched name in
    // commas too makes only whole entries match: "raw" is not found in ",long raw,", but "long
    // raw" is. The search is case-sensitive, so names here must be spelled as in the list.
    auto InList = [](const QString& List, const char* Type) {
        return List.contains(',' + QString::fromLatin1(Type) + ',');
    };
    auto SQLServer = MakeWithDefaults<TBaseDataMapOptions>(TSQLSvrDataMapOptions::StaticClass());
    auto Oracle = MakeWithDefaults<TBaseDataMapOptions>(TOraDataMapOptions::StaticClass());
    auto MySQL = MakeWithDefaults<TBaseDataMapOptions>(TMySQLDataMapOptions::StaticClass());
    auto Base = MakeWithDefaults<TBaseDataMapOptions>(TBaseDataMapOptions::StaticClass());
    EXPECT_TRUE(InList(Oracle->BinaryTypes(), "long raw"));
    EXPECT_FALSE(InList(SQLServer->BinaryTypes(), "long raw"));
    EXPECT_TRUE(InList(SQLServer->BinaryTypes(), "image"));
    EXPECT_FALSE(InList(Oracle->BinaryTypes(), "image"));
    EXPECT_FALSE(InList(MySQL->BinaryTypes(), "image"));
    // Only SQL Server's rowversion is left out; a MySQL or Oracle TIMESTAMP is compared like any date.
    EXPECT_EQ(S(SQLServer->TimestampTypes()), ",timestamp,");
    EXPECT_TRUE(Oracle->TimestampTypes().isEmpty());
    EXPECT_EQ(S(SQLServer->GUIDTypes()), ",uniqueidentifier,");
    EXPECT_TRUE(Oracle->GUIDTypes().isEmpty());
    EXPECT_TRUE(MySQL->GUIDTypes().isEmpty());
    EXPECT_TRUE(MySQL->TimestampTypes().isEmpty());
    // The base class knows no server, so its lists are empty and no type name can match them.
    EXPECT_TRUE(Base->BinaryTypes().isEmpty());
    EXPECT_TRUE(Base->TimestampTypes().isEmpty());
}

// Uses a plain local object, so LoadDefaults has to be called before the first reads. The defaults
// are index 0 for all three settings, giving a comma, CR LF and no qualifier.
TEST(TDataExportOptions, DelimiterValues) {
    TBaseDataExportOptions Options;
    Options.LoadDefaults();
    EXPECT_EQ(S(Options.GetColumnDelimiterValue()), ",");
    EXPECT_EQ(S(Options.GetRowDelimiterValue()), "\r\n");
    EXPECT_EQ(S(Options.GetTextQualifierValue()), "");
    // The position in each array is the option value, and the two orders differ: 0 means CR LF for
    // rows but a comma for columns, while 4 means a comma for rows and CR LF for columns. Value 7
    // gives an empty string in both.
    const char* const Rows[] = {"\r\n", "\r", "\n", ";", ",", "\t", "|", ""};
    const char* const Columns[] = {",", ";", "\t", "|", "\r\n", "\r", "\n", ""};
    // The bound must match the length of both arrays. Setting both options to the same index shows
    // that each goes through its own mapping, and the streamed index tells which value failed.
    for (int I = 0; I < 8; ++I) {
        Options.SetRowDelimiter(I);
        Options.SetColumnDelimiter(I);
        EXPECT_EQ(S(Options.GetRowDelimiterValue()), Rows[I]) << I;
        EXPECT_EQ(S(Options.GetColumnDelimiterValue()), Columns[I]) << I;
    }
    Options.SetTextQualifier(1);
    EXPECT_EQ(S(Options.GetTextQualifierValue()), "\"");
    Options.SetTextQualifier(2);
    EXPECT_EQ(S(Options.GetTextQualifierValue()), "'");
    // Only 1 and 2 yield a quote character; 3, like the default 0, yields an empty string.
    Options.SetTextQualifier(3);
    EXPECT_EQ(S(Options.GetTextQualifierValue()), "");
    // A negative index is expected to give an empty delimiter.
    Options.SetRowDelimiter(-1);
    EXPECT_EQ(S(Options.GetRowDelimiterValue()), "");
}

} // namespace
