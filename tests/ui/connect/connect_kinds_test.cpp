/*
 * Checks the plain functions behind the connect panels without opening a window. One table ties
 * each connection kind to its item code, text, class name and strip colour, and must give the same
 * answer read in either direction. The rest covers the rule that turns a status message into a
 * line on the panel, the comma-separated text that describes a new database, and the reading of
 * comma text into a list. Status messages are rows of one parameterised test, so another message
 * form needs just another row.
 */
#include "ui/connect/connect_form.h"
#include "ui/connect/connect_kinds.h"
#include "ui/connect/new_database.h"

#include <gtest/gtest.h>

using enum SettingsTypes::TConnectType;

TEST(ConnectKinds, OneTableBothWaysWithBackupAndFolderOffTheirOrdinals) {
    const std::vector<TConnectKindRow> All = ConnectKindRows(false);
    ASSERT_EQ(All.size(), 6u);
    QStringList Texts;
    for (const TConnectKindRow& R : All) {
        Texts << R.Text;
        TConnectType Back;
        ASSERT_TRUE(KindOfItemCode(R.Code, Back));
        EXPECT_EQ(Back, R.Kind);
        EXPECT_EQ(ItemCodeOfKind(R.Kind), R.Code);
    }
    EXPECT_EQ(Texts, (QStringList{"SQL Server", "Oracle", "MySQL", "Snapshot", "Source Control", "Backup"}));
    // Source Control is 4 and Backup 5, which are also their zero-based places in the list of
    // texts above.
    EXPECT_EQ(ItemCodeOfKind(ctBackup), 5);
    EXPECT_EQ(ItemCodeOfKind(ctFolder), 4);
    EXPECT_EQ(ConnectionClassOfKind(ctBackup), QStringLiteral("TBackupConnection"));
    EXPECT_EQ(ConnectionClassOfKind(ctFolder), QStringLiteral("TFoldersConnection"));
    TConnectType Unused;
    EXPECT_FALSE(KindOfItemCode(6, Unused));
    // Data compare projects get no snapshot item.
    for (const TConnectKindRow& R : ConnectKindRows(true))
        EXPECT_NE(R.Kind, ctSnapshot);
    EXPECT_EQ(ConnectKindRows(true).size(), 5u);
    // $00E9FEEB is blue E9, green FE, red EB.
    EXPECT_EQ(StripColourOfKind(ctMySQL), QColor(0xEB, 0xFE, 0xE9));
    EXPECT_EQ(StripColourOfKind(ctFolder), StripColourOfKind(ctBackup));
}

namespace {

// Msg goes in and the other fields are what StatusLineOf must make of it. "Access denied|detail"
// is an error captioned by the part before the bar, with the whole message as detail, while
// "OK|..." is a success whose detail loses the "OK|".
struct TStatusRow {
    const char* Name;
    const char* Msg;
    bool Visible;
    const char* Caption;
    bool Error;
    const char* Detail;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of TStatusRow;
// without it a failing row would be printed as raw bytes.
void PrintTo(const TStatusRow& Row, std::ostream* Os) {
    *Os << Row.Name;
}

class StatusLineRows : public ::testing::TestWithParam<TStatusRow> {};

} // namespace

TEST_P(StatusLineRows, FollowTheRule) {
    const TStatusRow& Row = GetParam();
    const TStatusLine Line = StatusLineOf(QString::fromUtf8(Row.Msg));
    EXPECT_EQ(Line.Visible, Row.Visible);
    EXPECT_EQ(Line.Caption, QString::fromUtf8(Row.Caption));
    EXPECT_EQ(Line.Error, Row.Error);
    EXPECT_EQ(Line.Detail, QString::fromUtf8(Row.Detail));
}

INSTANTIATE_TEST_SUITE_P(
    ConnectKinds, StatusLineRows,
    ::testing::Values(TStatusRow{"Startup", "**STARTUP**", false, "", false, ""},
                      TStatusRow{"ShortAndDetail", "Access denied|detail", true, "Access denied", true,
                                 "Access denied|detail"},
                      TStatusRow{"NoBar", "Server gone", true, "Connection Error (More...)", true, "Server gone"},
                      TStatusRow{"Empty", "", true, "Test connection successful", false, ""},
                      TStatusRow{"OK", "OK|Connection to the Server was successful", true, "Test connection successful",
                                 false, "Connection to the Server was successful"}),
    [](const ::testing::TestParamInfo<TStatusRow>& Info) { return std::string(Info.param.Name); });

TEST(NewDatabaseCreateInfo, CreateInfoFieldsAndTheirDefaults) {
    EXPECT_EQ(SQLServerCreateInfo("Sales", "", "", SystemDefaultText).Text, QStringLiteral("Sales,NONE,NONE,NONE"));
    // Three blanks count as empty and become NONE, but a path that holds something keeps its outer
    // blanks.
    EXPECT_EQ(SQLServerCreateInfo("Sales", "   ", " /data/ ", "Latin1_General_BIN").Text,
              QStringLiteral("Sales,NONE, /data/ ,Latin1_General_BIN"));
    // Just the part before " - " is used, so "utf8mb4 - UTF-8 Unicode" gives utf8mb4.
    EXPECT_EQ(MySQLCreateInfo("zelvo_new", "utf8mb4 - UTF-8 Unicode", "utf8mb4_bin").Text,
              QStringLiteral("zelvo_new,NONE,utf8mb4,utf8mb4_bin"));
    EXPECT_EQ(MySQLCreateInfo("n", "", SystemDefaultText).Text, QStringLiteral("n,NONE,NONE,NONE"));
    const QStringList Collations = SQLServerCollations();
    ASSERT_EQ(Collations.size(), 105);
    EXPECT_EQ(Collations.first(), SystemDefaultText);
    EXPECT_EQ(Collations.last(), QStringLiteral("SQL_EBCDIC297_CP1_CS_AS"));
}

TEST(NewDatabaseCreateInfo, ACommaInANameOrPathIsRefused) {
    const TCreateInfo Name = SQLServerCreateInfo("Sa,les", "", "", SystemDefaultText);
    EXPECT_FALSE(Name.OK());
    // BadField counts from one in the order of the text: 1 is the name, 3 the path. The comma
    // separates the fields, so one inside a value would shift those after it.
    EXPECT_EQ(Name.BadField, 1);
    EXPECT_TRUE(Name.Text.isEmpty());
    EXPECT_EQ(SQLServerCreateInfo("Sales", "", "C:\\a,b", SystemDefaultText).BadField, 3);
    EXPECT_EQ(MySQLCreateInfo("a,b", "", "").BadField, 1);
}

TEST(ConnectKinds, DatabaseListsAreReadAsCommaText) {
    EXPECT_EQ(SplitCommaText(QStringLiteral("\"HR\",\"Sales, Europe\",\"a\"\"b\"")),
              (QStringList{"HR", "Sales, Europe", "a\"b"}));
    // Four pieces give three entries: blanks around a piece are trimmed and the empty one is
    // dropped.
    EXPECT_EQ(SplitCommaText(QStringLiteral("src, tgt,,zelvo_test ")), (QStringList{"src", "tgt", "zelvo_test"}));
    EXPECT_TRUE(SplitCommaText(QString()).isEmpty());
}
