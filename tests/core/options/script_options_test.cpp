/*
 * Pins what the display and script option classes publish, their built-in defaults, their help
 * texts and the words behind their numbered choices. Published names are read from freshly created
 * objects, while the tests of defaults, help per class and pick lists build theirs through
 * MakeWithDefaults, which loads the defaults first. ScriptColumns fixes a class order that both
 * the letter strings of the defaults test and the indexes of the help test rely on. The expected
 * name lists are exact, so a renamed or moved option fails here.
 */
#include "options_test_support.h"

#include <cstring>

namespace {

struct TOrderRow {
    TClassRef Class;
    const char* Names;
};

void PrintTo(const TOrderRow& R, std::ostream* Os) {
    *Os << (R.Class ? R.Class->ClassName().toStdString() : std::string("null"));
}

class TDisplayScriptOrder : public ::testing::TestWithParam<TOrderRow> {};

// LoadDefaults is not called, because the names come from the class type and not from the object's
// values. Joining before comparing makes the order count: two swapped options fail even though the
// set is the same.
TEST_P(TDisplayScriptOrder, PublishesItsOptionsInElementOrder) {
    std::unique_ptr<TPersistent> Object = GetParam().Class->Create();
    EXPECT_EQ(S(PublishedNames(*Object).join(QLatin1Char(','))), GetParam().Names);
}

// A macro and not a constant, since rows extend it by joining adjacent string literals at compile
// time. It ends without a comma, so each suffix starts with one. The first six names are the whole
// list of TBaseScriptOptions.
#define SCRIPT_START                                                                                                   \
    "AddComments,IndentSpaces,LogScriptErrors,StopOnErrors,PreScript,PostScript,AddHeaderComments,AllowAutoMap,"       \
    "Comments,DropAndRecreateTables,DropAndRecreateObjects"

// The class name becomes the test name, so a class can have one row only; GoogleTest rejects
// duplicate names. TSSOraScriptOptions differs from TOraScriptOptions just by lacking
// AutoMapTablespaces.
INSTANTIATE_TEST_SUITE_P(
    Classes, TDisplayScriptOrder,
    ::testing::Values(
        TOrderRow{TBaseViewOptions::StaticClass(), "AddComments,IndentSpaces,RecordsToLoad"},
        TOrderRow{TSQLSvrViewOptions::StaticClass(), "AddComments,IndentSpaces,RecordsToLoad,AddGO,ShowBrackets"},
        TOrderRow{TMySQLViewOptions::StaticClass(), "AddComments,IndentSpaces,RecordsToLoad,AddSemi,ShowBrackets"},
        TOrderRow{TOraViewOptions::StaticClass(), "AddComments,IndentSpaces,RecordsToLoad,AddSemi,ShowBrackets"},
        TOrderRow{TBaseScriptOptions::StaticClass(),
                  "AddComments,IndentSpaces,LogScriptErrors,StopOnErrors,PreScript,PostScript"},
        TOrderRow{TScriptOptions::StaticClass(), SCRIPT_START},
        TOrderRow{TSQLSvrScriptOptions::StaticClass(),
                  SCRIPT_START ",AddGo,AddUseInSchema,DisableDDLTriggers,TransactionIsolation,UseTransactions,"
                               "SingleTransaction,AddNotExistCheck,ScriptColumnsIndividually,ForceTrustedAssemblies"},
        TOrderRow{TOraSSScriptOptions::StaticClass(),
                  SCRIPT_START ",AddUseInSchema,DisableDDLTriggers,TransactionIsolation,UseTransactions,"
                               "SingleTransaction,AddNotExistCheck"},
        TOrderRow{TMySQLScriptOptions::StaticClass(), SCRIPT_START ",AddUseInSchema,ForceLowercase,UseDefaultEngine"},
        TOrderRow{TSSMySQLScriptOptions::StaticClass(), SCRIPT_START ",AddUseInSchema,ForceLowercase,UseDefaultEngine"},
        TOrderRow{TOraScriptOptions::StaticClass(),
                  SCRIPT_START ",AutoMapTablespaces,AddSlash,SetDefine,SetEchoOn,SetBlankLines"},
        TOrderRow{TMyOraScriptOptions::StaticClass(),
                  SCRIPT_START ",AutoMapTablespaces,AddSlash,SetDefine,SetEchoOn,SetBlankLines"},
        TOrderRow{TSSOraScriptOptions::StaticClass(), SCRIPT_START ",AddSlash,SetDefine,SetEchoOn,SetBlankLines"}),
    [](const auto& Info) { return S(Info.param.Class->ClassName()); });

TEST(TDisplayOptions, DefaultsAndHelp) {
    for (TClassRef Class :
         {TSQLSvrViewOptions::StaticClass(), TMySQLViewOptions::StaticClass(), TOraViewOptions::StaticClass()}) {
        auto Options = MakeWithDefaults<TBaseViewOptions>(Class);
        EXPECT_TRUE(Options->AddComments());
        EXPECT_EQ(Options->IndentSpaces(), 3);
        EXPECT_EQ(Options->RecordsToLoad(), 1000);
        // Walking the property list reaches options that differ per class, although Options is
        // typed as the shared base. GetOrd gives a Boolean as a number, 1 for true.
        for (const TPropInfo& Each : Options->ClassType()->Props()) {
            if (Each.Kind() == TPropKind::Boolean) {
                EXPECT_EQ(Each.GetOrd(Options.get()), 1) << S(Each.Name());
            }
        }
        EXPECT_EQ(S(Options->HelpList().front().HelpName), "Script Display Options");
        EXPECT_EQ(S(WithoutHelp(*Options).join(',')),
                  Class == TSQLSvrViewOptions::StaticClass() ? "AddGO,ShowBrackets" : "AddSemi,ShowBrackets");
    }
}

// Columns: TScriptOptions, SS, OR-SS, MY, SS-MY, OR, MY-OR, SS-OR.
std::vector<std::unique_ptr<TScriptOptions>> ScriptColumns() {
    std::vector<std::unique_ptr<TScriptOptions>> Columns;
    for (TClassRef Class :
         {TScriptOptions::StaticClass(), TSQLSvrScriptOptions::StaticClass(), TOraSSScriptOptions::StaticClass(),
          TMySQLScriptOptions::StaticClass(), TSSMySQLScriptOptions::StaticClass(), TOraScriptOptions::StaticClass(),
          TMyOraScriptOptions::StaticClass(), TSSOraScriptOptions::StaticClass()})
        Columns.push_back(MakeWithDefaults<TScriptOptions>(Class));
    return Columns;
}

// Name serves as the label, as the published name and as the accessor called on the object. The
// macro expects a local variable called Columns. A failed length check leaves only the helper, so
// the rows after it still run.
#define ROW(Name, Expected)                                                                                            \
    ExpectDefaultsRow(                                                                                                 \
        Columns, #Name, #Name, [](const TScriptOptions& O) { return O.Name(); }, Expected)

TEST(TScriptOptions, DefaultsPerClass) {
    const auto Columns = ScriptColumns();
    ROW(AddComments, "TTTTTTTT");
    ROW(AddHeaderComments, "TTTTTTTT");
    ROW(DropAndRecreateTables, "FFFFFFFF");
    ROW(DropAndRecreateObjects, "FFFFFFFF");
    ROW(AllowAutoMap, "TTTTTTTT");
    // Read by column: TScriptOptions holds false without publishing the option, SS and OR-SS
    // publish it with false, and the remaining five hold an unpublished false.
    ROW(SingleTransaction, "fFFfffff");
    // An unpublished option can still be on: SS-OR holds true here without listing the option,
    // while OR and MY-OR list it with false.
    ROW(AutoMapTablespaces, "fffffFFt");
    ROW(DisableDDLTriggers, "fFFfffff");
    ROW(UseDefaultEngine, "fffFFfff");
    ROW(ForceLowercase, "fffFFfff");
    ROW(UseTransactions, "fTTfffff");
    ROW(AddUseInSchema, "fFFTFfff");
    ROW(ShowBrackets, "tttttttt");
    ROW(AddSemi, "ffftffff");
    ROW(AddExistsDrops, "ffffffff");
    ROW(AddNotExistCheck, "fFFfffff");
    ROW(ScriptColumnsIndividually, "fFffffff");
    ROW(ForceTrustedAssemblies, "fFffffff");
    ROW(ShowExtended, "fttfffff");
    ROW(ShowProperties, "fttfffff");
    ROW(AddSlash, "tttttTTT");
    ROW(SetEchoOn, "tttttTTT");
    ROW(SetBlankLines, "fffffFFF");
    ROW(SetDefine, "fffffFFF");
    ROW(IncludeTriggerinTable, "ffffffff");
    ROW(GenerateInlineConstraints, "ffffffff");
    ROW(ShowHints, "ffffffff");
    // The SQL Server class publishes its separator as "AddGo".
    ExpectDefaultsRow(
        Columns, "AddGO", "AddGo", [](const TScriptOptions& O) { return O.AddGO(); }, "fTtfffff");
    for (const auto& Each : Columns) {
        // The lookup distinguishes case: the SQL Server class has just been found to publish
        // "AddGo", yet "AddGO" finds nothing.
        EXPECT_FALSE(Publishes(*Each, "AddGO"));
        EXPECT_EQ(Each->IndentSpaces(), 3);
        EXPECT_EQ(Each->StopOnErrors(), 0);
        EXPECT_EQ(Each->LogScriptErrors(), 0);
        EXPECT_EQ(Each->TransactionIsolation(), 0);
        EXPECT_EQ(Each->GenScriptAs(), 0);
        EXPECT_TRUE(Each->PreScript().isEmpty());
        EXPECT_TRUE(Each->PostScript().isEmpty());
        EXPECT_EQ(S(Each->Comments()),
                  "Synchronization script for %ApplyServer%.%ApplyDatabase%\r\nGenerated by SQL Zelvo on "
                  "%TimeStamp%\r\nPlease backup %ApplyDatabase% before executing this script\r\n\r\n");
    }
}

#undef ROW

TEST(TScriptOptions, HelpEntries) {
    const auto Columns = ScriptColumns();
    for (const auto& Each : Columns)
        EXPECT_EQ(S(WithoutHelp(*Each).join(',')),
                  Each->ClassType() == TSQLSvrScriptOptions::StaticClass() ? "AddGo" : "")
            << S(Each->ClassName());
    // Indexes follow the ScriptColumns order: 1 is SS and 3 is MY, so reordering that list breaks
    // these checks.
    const TScriptOptions& SQLServer = *Columns[1];
    EXPECT_EQ(S(SQLServer.HelpList().front().HelpName), "General Script Options");
    EXPECT_EQ(SQLServer.HelpData()->HelpLevel, hlInfo);
    EXPECT_EQ(S(SQLServer.HelpData()->HelpName), "SQL Server Script Options");
    const TScriptOptions& MySQL = *Columns[3];
    int UseEntries = 0;
    for (const THelpData& Each : MySQL.HelpList())
        UseEntries += Each.HelpName == QStringLiteral("AddUseInSchema");
    // One name may occur twice in the list. GetHelpData still gives a single text for it, so the
    // count has to be taken from the list itself.
    EXPECT_EQ(UseEntries, 2);
    EXPECT_EQ(S(MySQL.GetHelpData(QStringLiteral("AddUseInSchema"))),
              "Add USE <database> to the start of the synchronization script.");
    EXPECT_TRUE(MySQL.GetHelpData(QStringLiteral("Comments")).contains(QStringLiteral("text:\r\n\r\n%TimeStamp%")));
}

struct TPickRow {
    const char* Name;
    TClassRef Class;
    const char* Property;
    int Value;
    const char* Expected;
};

void PrintTo(const TPickRow& R, std::ostream* Os) {
    *Os << R.Name;
}

class TPickLists : public ::testing::TestWithParam<TPickRow> {};

TEST_P(TPickLists, GetOptionsValueByName) {
    auto Options = MakeWithDefaults<TBaseOptions>(GetParam().Class);
    EXPECT_EQ(S(Options->GetOptionsValueByName(GetParam().Value, QString::fromLatin1(GetParam().Property))),
              GetParam().Expected);
}

// Indexes start at 0 and the pieces are not trimmed: LogScriptErrors 1 gives " As Text" with its
// blank. Index 3 of that list, 5 or -1 for TransactionIsolation, a property without a list, and a
// class that has no list for the property give an empty string, not an error.
INSTANTIATE_TEST_SUITE_P(
    Lists, TPickLists,
    ::testing::Values(
        TPickRow{"LogFirst", TSQLSvrScriptOptions::StaticClass(), "LogScriptErrors", 0, "None"},
        TPickRow{"LogKeepsBlank", TOraScriptOptions::StaticClass(), "LogScriptErrors", 1, " As Text"},
        TPickRow{"LogLast", TSQLSvrDataScriptOptions::StaticClass(), "LogScriptErrors", 2, " As Html"},
        TPickRow{"LogBeyond", TSQLSvrScriptOptions::StaticClass(), "LogScriptErrors", 3, ""},
        TPickRow{"IsolationSnapshot", TSQLSvrScriptOptions::StaticClass(), "TransactionIsolation", 4, "SNAPSHOT"},
        TPickRow{"IsolationSerializable", TOraDataScriptOptions::StaticClass(), "TransactionIsolation", 0,
                 "SERIALIZABLE"},
        TPickRow{"IsolationOutOfRange", TSQLSvrScriptOptions::StaticClass(), "TransactionIsolation", 5, ""},
        TPickRow{"IsolationNegative", TSQLSvrScriptOptions::StaticClass(), "TransactionIsolation", -1, ""},
        TPickRow{"OtherProperty", TSQLSvrScriptOptions::StaticClass(), "IndentSpaces", 0, ""},
        TPickRow{"NoListInCompare", TSQLSvrCompareOptions::StaticClass(), "LogScriptErrors", 0, ""},
        TPickRow{"RowDelimiter", TBaseDataExportOptions::StaticClass(), "RowDelimiter", 6, "Vertical Bar (|)"},
        TPickRow{"ColumnDelimiter", TBaseDataExportOptions::StaticClass(), "ColumnDelimiter", 4, "{CR}/{LF}"},
        TPickRow{"TextQualifier", TBaseDataExportOptions::StaticClass(), "TextQualifier", 1, " Double Quote(\")"},
        TPickRow{"OutputFormat", TBaseDataExportOptions::StaticClass(), "OutputFormat", 2, "UTF-8"},
        TPickRow{"ExportOther", TBaseDataExportOptions::StaticClass(), "NullAs", 0, ""}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// Splitting keeps empty pieces, so they count as positions: in "a,,b" index 1 is empty and index 2
// is "b". An empty result can therefore mean a blank piece, an index past the end or an empty
// list.
TEST(TBaseOptions, GetOptionsValue) {
    EXPECT_EQ(S(TBaseOptions::GetOptionsValue(1, QStringLiteral("None, As Text, As Html"))), " As Text");
    EXPECT_EQ(S(TBaseOptions::GetOptionsValue(3, QStringLiteral("None, As Text, As Html"))), "");
    EXPECT_EQ(S(TBaseOptions::GetOptionsValue(0, QString())), "");
    EXPECT_EQ(S(TBaseOptions::GetOptionsValue(1, QStringLiteral("a,,b"))), "");
    EXPECT_EQ(S(TBaseOptions::GetOptionsValue(2, QStringLiteral("a,,b"))), "b");
}

// With the view flag set, the first "Comparing And Scripting" becomes "displaying details" and the
// first "during COMPARE" becomes "when displaying details". The second use of each phrase stays as
// it is, which the tail of the sentence shows.
TEST(TBaseOptions, ViewHelpRewriteChangesFirstOccurrenceIgnoringCase) {
    TBaseOptions Options;
    Options.SetIsViewOptions(true);
    Options.AddHelpData(hlItem, QStringLiteral("A"),
                        QStringLiteral("Ignore X when Comparing And Scripting, and Y during COMPARE; comparing and "
                                       "scripting again during compare."));
    EXPECT_EQ(S(Options.GetHelpData(QStringLiteral("A"))),
              "Ignore X when displaying details, and Y when displaying details; comparing and scripting again during "
              "compare.");
    Options.SetIsViewOptions(false);
    Options.AddHelpData(hlItem, QStringLiteral("B"), QStringLiteral("during compare"));
    EXPECT_EQ(S(Options.GetHelpData(QStringLiteral("B"))), "during compare");
    EXPECT_EQ(S(Options.GetHelpData(QStringLiteral("a"))), ""); // names match exactly

    TBaseOptions Copy;
    Copy.CopyHelpData(&Options);
    // A fatal check, because the next line reads index 1 and would run past the end of a shorter
    // list.
    ASSERT_EQ(Copy.HelpList().size(), 2u);
    EXPECT_EQ(S(Copy.HelpList()[1].HelpValue), "during compare");
    Copy.ClearHelpData();
    EXPECT_TRUE(Copy.HelpList().empty());
    // With no entries HelpData() returns null, so a caller has to test the pointer before reading
    // a field.
    EXPECT_EQ(Copy.HelpData(), nullptr);
}

} // namespace
