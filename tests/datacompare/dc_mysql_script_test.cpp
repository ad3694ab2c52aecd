/*
 * Checks the SQL text that the MySQL script engine makes of one cell value: a literal chosen by
 * the target column's type, an error for malformed binary, or a variable for a long value. A probe
 * class gives the tests the list of pieces from which such a variable is built. No server or
 * project is needed, as a column with a name and a type is enough.
 */
#include "core/project/dc_table.h"
#include "datacompare/mysql_data_script.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Derived only to reach FLargeData, where ValueLiteral leaves the pieces of a long value. Tests
// take a new probe per value so that earlier pieces do not mix in.
class TLiteralProbe : public TMySQL_Data_MakeScriptEngine {
public:
    QStringList& Pieces() { return FLargeData; }
};

// The literal is written for the target, so only the target's name and type are set.
std::unique_ptr<TDCColumn> Column(const QString& Type) {
    auto C = std::make_unique<TDCColumn>();
    C->TgtCol = QStringLiteral("c");
    C->WriteTgtType(Type);
    return C;
}

TEST(DCMySQLScript, LiteralsByTypeClass) {
    struct TCase {
        const char* Type;
        QString Value;
        QString Literal;
    };
    // In the first case the quote is doubled, the backslash stays, and the neighbouring CR and LF
    // share one CHAR call. Numbers are judged by their form: 12,50 gets a decimal point and -5
    // passes even for an unsigned column.
    const TCase Cases[] = {
        // Doubled quotes and plain backslashes, the script's mode has NO_BACKSLASH_ESCAPES.
        {"varchar(20)", QStringLiteral("a'b\\c\r\nd"),
         QStringLiteral("CONCAT('a''b\\c', CHAR(13,10 USING utf8mb4), 'd')")},
        {"text", QStringLiteral("x\ty"), QStringLiteral("'x\ty'")},
        // Binary with a length is still binary.
        {"varbinary(16)", QStringLiteral("0x000A27"), QStringLiteral("0x000A27")},
        {"varbinary(16)", QString(), QStringLiteral("''")},
        {"decimal(10,2)", QStringLiteral("12,50"), QStringLiteral("12.50")},
        {"int unsigned", QStringLiteral("-5"), QStringLiteral("-5")},
        {"double", QStringLiteral("1e5"), QStringLiteral("1e5")},
        // What does not read as a number is a quoted literal, never raw SQL.
        {"json", QStringLiteral("{\"a\":'1'}"), QStringLiteral("'{\"a\":''1''}'")},
        {"int", QStringLiteral("1;DROP TABLE t"), QStringLiteral("'1;DROP TABLE t'")},
        {"datetime(6)", QStringLiteral("2024-02-29 10:00:00.000001"), QStringLiteral("'2024-02-29 10:00:00.000001'")},
        {"tinyint(1)", QStringLiteral("True"), QStringLiteral("1")},
        {"bit(8)", QStringLiteral("0x0F"), QStringLiteral("0x0F")},
    };
    for (const TCase& C : Cases) {
        TLiteralProbe E;
        const auto Col = Column(QString::fromLatin1(C.Type));
        EXPECT_EQ(E.ValueLiteral(C.Value, Col.get(), false, 0), C.Literal) << C.Type;
        // Short values are complete literals and leave no pieces behind.
        EXPECT_TRUE(E.Pieces().isEmpty()) << C.Type;
    }
}

TEST(DCMySQLScript, ABinaryValueThatIsNotHexFailsTheRow) {
    TLiteralProbe E;
    const auto Col = Column(QStringLiteral("blob"));
    // The first value has a character that is no hex digit, the second three digits, which is half
    // a byte too many.
    EXPECT_THROW(E.ValueLiteral(QStringLiteral("0x0G"), Col.get(), false, 0), EDataScriptError);
    EXPECT_THROW(E.ValueLiteral(QStringLiteral("0x123"), Col.get(), false, 0), EDataScriptError);
}

// A long value is built in a variable from pieces of 2048 characters; the statement writes the variable.
TEST(DCMySQLScript, LongValuesGoInPiecesOf2048Characters) {
    TLiteralProbe E;
    const auto Blob = Column(QStringLiteral("longblob"));
    // 6000 digits stand for 3000 bytes.
    const QString Hex = QStringLiteral("0x") + QString(6000, QLatin1Char('A'));
    EXPECT_EQ(E.ValueLiteral(Hex, Blob.get(), false, 0), QStringLiteral("@zelvo_value1"));
    // The first piece counts its 0x within the 2048 characters and so holds 2046 digits. The next
    // has 2048, and 6000 - 2046 - 2048 leaves 1906. Each piece has its own 0x and an even number
    // of digits, so it is a whole literal by itself.
    EXPECT_EQ(E.Pieces(), QStringList({Hex.left(2048), QStringLiteral("0x") + QString(2048, QLatin1Char('A')),
                                       QStringLiteral("0x") + QString(1906, QLatin1Char('A'))}));
    // A key term stays one literal.
    TLiteralProbe K;
    // The last argument makes the difference: -1 here, 0 above for a value that may go into a
    // variable.
    EXPECT_EQ(K.ValueLiteral(Hex, Blob.get(), false, -1), Hex);
    EXPECT_TRUE(K.Pieces().isEmpty());

    TLiteralProbe T;
    const auto Text = Column(QStringLiteral("longtext"));
    // The emoji takes two UTF-16 units, at 2047 and 2048, right across the limit of the first
    // piece: 2047 + 2 + 2951 = 5000.
    QString Long =
        QString(2047, QLatin1Char('a')) + QString::fromUtf8("\xF0\x9F\x98\x80") + QString(2951, QLatin1Char('b'));
    ASSERT_EQ(Long.size(), 5000);
    EXPECT_EQ(T.ValueLiteral(Long, Text.get(), false, 0), QStringLiteral("@zelvo_value1"));
    ASSERT_EQ(T.Pieces().size(), 3);
    // The pair is not split: the first piece stops before it.
    EXPECT_EQ(T.Pieces()[0], QStringLiteral("'") + QString(2047, QLatin1Char('a')) + QStringLiteral("'"));
    EXPECT_TRUE(T.Pieces()[1].startsWith(QStringLiteral("'") + QString::fromUtf8("\xF0\x9F\x98\x80")));
    // Less two quotes for each piece, the rest holds 2953 characters, so nothing was lost or
    // doubled at the cuts.
    EXPECT_EQ(T.Pieces()[1].size() - 2 + T.Pieces()[2].size() - 2, 5000 - 2047);
}

} // namespace
