/*
 * Checks how raw cell bytes turn into text, by calling the cell text functions directly without a
 * database. A table of cases is run through CellValueText, each under three locales, and a null
 * expected text stands for a read that must fail with an error. The floating point tests go the
 * other way as well: the text is parsed back and must give the same bits. The last test sets out
 * which characters HasControlChars reports in its loose and strict forms. The byte builders at the
 * top feed these tests, and the cells they fill borrow their memory from the caller's array.
 */
#include "datacompare/cell_value_text.h"

#include "compare/script_environment.h"
#include "tests/support/qstring_printer.h"

#include <QLocale>
#include <charconv>
#include <clocale>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Copies the object's bytes as they lie in memory, so numbers are in the byte order of the machine
// running the test. The array makes its own copy, which is why taking the address of the parameter
// is enough.
template <typename T> QByteArray Bytes(T Value) {
    return QByteArray(reinterpret_cast<const char*>(&Value), sizeof(T));
}

// The length comes from size(), not from a terminator, so embedded NUL characters survive: "a",
// NUL, "b" gives 6 bytes.
QByteArray Utf16(const QString& Text) {
    return QByteArray(reinterpret_cast<const char*>(Text.utf16()), Text.size() * 2);
}

// The cell only borrows Value.data(), so the array must outlive the cell and must not be resized
// while it is in use. That is why Value is taken by non-const reference and a temporary is
// refused. Both size fields get the same length, so no case here describes a truncated value.
TZelvoData Cell(quint8 Code, QByteArray& Value, quint8 N0 = 0, quint8 N1 = 0, quint8 Status = 0) {
    TZelvoData C;
    C.ValType = Code;
    C.Status = Status;
    C.ActualSz = qint32(Value.size());
    C.NumForm[0] = N0;
    C.NumForm[1] = N1;
    C.Value = Value.data();
    C.Sz = C.ActualSz;
    return C;
}

// One cell with its reading options and the text it must give. Mode goes to CellValueText
// unchanged; cases named for MySQL pass 1 and those named for Oracle pass 2. Status is the last
// member so that the many rows that leave it at 0 can omit it.
struct TTextCase {
    const char* Name;
    int Mode;
    quint8 Code;
    QByteArray Value;
    quint8 N0 = 0;
    quint8 N1 = 0;
    bool BinaryAsHex = true;
    bool BoolAsText = true;
    // Expected text; null when the read must fail.
    QString Text;
    quint8 Status = 0;
};

// GoogleTest finds this by argument lookup and prints the name in failure messages instead of a
// dump of the struct's bytes.
void PrintTo(const TTextCase& C, std::ostream* Os) {
    *Os << C.Name;
}

// A default-constructed QString is null, while one made from "" is empty but not null. The test
// tells the two apart: Fails demands an error, and "" demands a successful read with no text.
const QString Fails;

// Worked values: 86400000 ms is one whole day and gives 0001-01-01, so day 1 is the first valid
// day and one millisecond less must fail. Day 693594 is 1899-12-30, and 3723004 ms is
// 01:02:03.004. For the day-count codes a negative value applies its sign to the whole days only:
// -1.25 is one day before 1899-12-30 plus a quarter day forward, hence 1899-12-29 06:00.
// SingleAsDouble shows that the byte count, not just the code, decides how a float is read.
const TTextCase TextCases[] = {
    {"BoolTrueText", 0, 26, QByteArray("\x01", 1), 0, 0, true, true, "True"},
    {"BoolFalseText", 0, 26, QByteArray("\x00", 1), 0, 0, true, true, "False"},
    {"BoolTrueDigit", 1, 26, QByteArray("\x05", 1), 0, 0, true, false, "1"},
    {"BoolFalseDigit", 2, 26, QByteArray("\x00", 1), 0, 0, true, false, "0"},
    {"BoolTwoBytes", 0, 26, QByteArray("\x01\x00", 2), 0, 0, true, true, Fails},
    {"VarBinaryHex", 0, 28, QByteArray("\x01\xAB\xFF", 3), 0, 0, true, true, "0x01ABFF"},
    {"VarBinaryNoHex", 0, 28, QByteArray("\x01\xAB\xFF", 3), 0, 0, false, true, ""},
    {"FixedBinaryHex", 2, 27, QByteArray("\x00\x0A", 2), 0, 0, true, true, "0x000A"},
    {"EmptyBinaryHex", 0, 29, QByteArray(), 0, 0, true, true, "0x"},
    {"BlobPlainNoHex", 0, 30, QByteArray("abc"), 0, 0, false, true, ""},
    {"BlobMySQLStaysHex", 1, 30, QByteArray("abc"), 0, 0, false, true, "0x616263"},
    {"BlobMySQLBinaryHex", 1, 30, QByteArray("\x00\xFF", 2), 0, 0, true, true, "0x00FF"},
    {"BlobMySQLMarkedText", 1, 30, QByteArray("caf\xC3\xA9"), 1, 0, false, true, QString::fromUtf8("caf\xC3\xA9")},
    {"BlobMySQLMarkedBadText", 1, 30, QByteArray("\xFF\xFE"), 1, 0, true, true, Fails},
    {"DateTimeFirstDay", 0, 23, Bytes(86400000.0), 0, 0, true, true, "0001-01-01 00:00:00.000"},
    {"DateTimeEpoch", 1, 23, Bytes(59926521600000.0), 0, 0, true, true, "1899-12-30 00:00:00.000"},
    {"DateTimeMs", 0, 23, Bytes(59926521600000.0 + 3723004), 0, 0, true, true, "1899-12-30 01:02:03.004"},
    {"DateTimeLastMs", 0, 23, Bytes(3652060.0 * 86400000 - 1), 0, 0, true, true, "9999-12-31 23:59:59.999"},
    {"DateTimeBeforeFirstDay", 0, 23, Bytes(86399999.0), 0, 0, true, true, Fails},
    {"DateTimeNaN", 0, 23, Bytes(std::numeric_limits<double>::quiet_NaN()), 0, 0, true, true, Fails},
    {"DateFirstDay", 0, 21, Bytes(qint32(1)), 0, 0, true, true, "0001-01-01"},
    {"DateEpoch", 0, 21, Bytes(qint32(693594)), 0, 0, true, true, "1899-12-30"},
    {"DateZero", 0, 21, Bytes(qint32(0)), 0, 0, true, true, Fails},
    {"Time", 0, 22, Bytes(qint32(3723004)), 0, 0, true, true, "01:02:03.004"},
    {"TimeFullDay", 0, 22, Bytes(qint32(86400000)), 0, 0, true, true, Fails},
    {"DayCountStamp", 0, 109, Bytes(1.5), 0, 0, true, true, "1899-12-31 12:00:00.000"},
    {"DayCountBeforeEpoch", 0, 110, Bytes(-1.25), 0, 0, true, true, "1899-12-29 06:00:00.000"},
    {"DayCountTooShort", 0, 111, QByteArray("\x01", 1), 0, 0, true, true, ""},
    {"FloatNotGiven", 0, 16, Bytes(0.1), 255, 255, true, true, "0.1"},
    {"FloatNumFormZero255", 0, 16, Bytes(1234.5), 255, 0, true, true, "1234.5"},
    {"FloatSum", 1, 16, Bytes(0.1 + 0.2), 0, 255, true, true, "0.30000000000000004"},
    {"FloatPrecisionScale", 0, 16, Bytes(12.5), 10, 2, true, true, "12.5"},
    {"FloatTiny", 2, 114, Bytes(1e-300), 38, 0, true, true, "1e-300"},
    {"FloatNegativeZero", 0, 16, Bytes(-0.0), 255, 255, true, true, "-0"},
    {"SingleFourBytes", 0, 15, Bytes(0.1f), 0, 255, true, true, "0.1"},
    {"SingleAsDouble", 0, 15, Bytes(double(0.1f)), 0, 255, true, true, "0.10000000149011612"},
    {"FloatThreeBytes", 0, 16, QByteArray("abc"), 0, 0, true, true, Fails},
    {"CurrencyFourDecimals", 0, 18, Bytes(12.34), 19, 4, true, true, "12.3400"},
    {"CurrencyNotExact", 0, 18, Bytes(0.1 + 0.2), 19, 4, true, true, "0.30000000000000004"},
    {"Int8", 0, 7, Bytes(qint8(-1)), 0, 0, true, true, "-1"},
    {"Int16", 0, 8, Bytes(qint16(-300)), 0, 0, true, true, "-300"},
    {"Int32", 0, 9, Bytes(std::numeric_limits<qint32>::min()), 0, 0, true, true, "-2147483648"},
    {"Int64", 1, 10, Bytes(std::numeric_limits<qint64>::min()), 0, 0, true, true, "-9223372036854775808"},
    {"UInt8", 0, 11, Bytes(quint8(255)), 0, 0, true, true, "255"},
    {"UInt16", 0, 12, Bytes(quint16(65535)), 0, 0, true, true, "65535"},
    {"UInt32", 2, 13, Bytes(quint32(4294967295u)), 0, 0, true, true, "4294967295"},
    {"UInt64", 0, 14, Bytes(std::numeric_limits<quint64>::max()), 0, 0, true, true, "18446744073709551615"},
    {"Int32ShortValue", 0, 9, QByteArray("ab"), 0, 0, true, true, Fails},
    {"Utf8WithEmoji", 0, 1, QByteArray("a\xF0\x9F\x98\x80"), 0, 0, true, true, QString::fromUtf8("a\xF0\x9F\x98\x80")},
    {"Utf8KeepsNul", 0, 2, QByteArray("a\0b", 3), 0, 0, true, true, QString::fromUtf16(u"a\0b", 3)},
    {"Utf8KeepsBom", 0, 31, QByteArray("\xEF\xBB\xBFx"), 0, 0, true, true, QString(QChar(0xFEFF)) + QLatin1Char('x')},
    {"Utf8Invalid", 0, 38, QByteArray("\xC3\x28"), 0, 0, true, true, Fails},
    {"Utf16KeepsNul", 0, 3, Utf16(QString::fromUtf16(u"a\0b", 3)), 0, 0, true, true, QString::fromUtf16(u"a\0b", 3)},
    {"Utf16Xml", 1, 40, Utf16(QStringLiteral("<a/>")), 0, 0, true, true, "<a/>"},
    {"Utf16OddSize", 0, 4, QByteArray("abc"), 0, 0, true, true, Fails},
    {"VariantBinary", 0, 33, QByteArray("\x10", 1), 9, 0, false, true, "0x10"},
    {"VariantText", 0, 33, Utf16(QStringLiteral("v")), 8, 0, true, true, "v"},
    {"UnknownCode", 0, 17, QByteArray("abc"), 0, 0, true, true, Fails},
    {"UnknownHighCode", 1, 200, QByteArray(), 0, 0, true, true, Fails},
    {"NullCell", 0, 9, QByteArray(), 0, 0, true, true, "", ZelvoCellNull},
    {"OracleNarrowAsUtf16", 2, 1, Utf16(QStringLiteral("abc")), 0, 0, true, true, "abc"},
    {"OracleDateText", 2, 23, Utf16(QStringLiteral("2020-01-02 03:04:05")), 9, 0, true, true, "2020-01-02 03:04:05"},
    {"OracleInterval", 2, 102, Utf16(QStringLiteral("+01 02:03:04")), 0, 0, true, true, "+01 02:03:04"},
    {"OracleLong", 2, 103, QByteArray("raw"), 0, 0, true, true, "raw"},
    {"OracleBlobNoHex", 2, 30, QByteArray("\x01", 1), 0, 0, false, true, ""},
    {"OracleVariant", 2, 33, Utf16(QStringLiteral("v")), 8, 0, true, true, Fails},
};

class DCCellText : public ::testing::TestWithParam<TTextCase> {};

// The texts are compared and scripted, so no locale may change them.
TEST_P(DCCellText, TextInEveryLocale) {
    const TTextCase& C = GetParam();
    // German and Finnish write a decimal comma, and Finnish locale data also has its own minus
    // sign, so text such as 1234.5 or -300 would change if any step formatted by locale.
    for (const char* LocaleName : {"C", "de_DE", "fi_FI"}) {
        SCOPED_TRACE(LocaleName);
        const QLocale Locale(QString::fromLatin1(LocaleName));
        TScriptEnvironment Env;
        Env.Locale = [Locale] { return Locale; };
        TScriptEnvironmentScope Scope(Env);
        // A default-constructed QLocale takes the current default, so this has to be made before
        // setDefault replaces it.
        const QLocale Before;
        QLocale::setDefault(Locale);
        // Switches the C library's locale too, which governs functions such as printf and strtod
        // that QLocale does not reach.
        std::setlocale(LC_ALL, (std::string(LocaleName) + ".UTF-8").c_str());
        // The case is const and shared by all three passes, so each pass works on its own array,
        // which stays alive while Data points into it.
        QByteArray Value = C.Value;
        const TZelvoData Data = Cell(C.Code, Value, C.N0, C.N1, C.Status);
        // Starts out filled, so a successful read passes only if it clears the error itself.
        QString Error = QStringLiteral("stale");
        const QString Text = CellValueText(Data, C.BinaryAsHex, C.BoolAsText, C.Mode, Error);
        // Both locales go back before the checks, so failure messages are not formatted under the
        // tested one and the next pass saves the real default in Before.
        QLocale::setDefault(Before);
        std::setlocale(LC_ALL, "C");
        if (C.Text.isNull()) {
            EXPECT_FALSE(Error.isEmpty());
            EXPECT_TRUE(Text.isEmpty()) << Text.toStdString();
        } else {
            EXPECT_TRUE(Error.isEmpty()) << Error.toStdString();
            EXPECT_EQ(Text, C.Text);
        }
    }
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cells, DCCellText, ::testing::ValuesIn(TextCases),
                         [](const ::testing::TestParamInfo<TTextCase>& I) { return std::string(I.param.Name); });

// Formats Value, parses the text and compares the result bit for bit. An ASSERT failing here
// leaves only this helper, so the calling loop still goes on to its next value.
template <typename T> void ExpectReadsBack(T Value, quint8 Code) {
    QByteArray Raw = Bytes(Value);
    QString Error;
    const QString Text = CellFloatText(Cell(Code, Raw, 255, 255), Error);
    ASSERT_TRUE(Error.isEmpty()) << Error.toStdString();
    const QByteArray Latin = Text.toLatin1();
    T Back{};
    // from_chars ignores the locale and parses as T. Parsing as the same type matters: "0.1" read
    // as a double is not the number that the float 0.1f holds.
    const auto R = std::from_chars(Latin.constData(), Latin.constData() + Latin.size(), Back);
    ASSERT_EQ(R.ec, std::errc()) << Latin.constData();
    // Parsing must use up the whole text; trailing characters would otherwise pass unnoticed.
    EXPECT_EQ(R.ptr, Latin.constData() + Latin.size()) << Latin.constData();
    // Compares bytes because == treats -0.0 and 0.0 as equal, and the sign has to survive.
    EXPECT_EQ(std::memcmp(&Back, &Value, sizeof(T)), 0) << Latin.constData();
}

TEST(DCCellTextFloat, ShortestTextReadsBackToTheSameBits) {
    for (const double D : {0.1 + 0.2, 1e-300, -0.0, std::numeric_limits<double>::max(),
                           std::numeric_limits<double>::denorm_min(), 123456789.125, -2.5e17})
        for (const quint8 Code : {quint8(16), quint8(18), quint8(117)})
            ExpectReadsBack(D, Code);
    // Four-byte values go in under code 15, the code whose text depends on whether the cell holds
    // four or eight bytes.
    for (const float F : {0.1f, std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min(), -3.25f})
        ExpectReadsBack(F, 15);
}

TEST(DCCellTextControl, ControlCharacters) {
    struct TCase {
        QString Text;
        bool Loose;
        bool Strict;
    };
    // The rows mark the edges of the ranges: 0x18 is reported and 0x19 is not, 0xFE is reported in
    // the loose form and 0xFF is not. The strict form lets tab, carriage return and the high
    // characters 0x80 and 0xFE through, but still reports 0x01, 0x0B and 0x18.
    const TCase Cases[] = {
        {"plain text", false, false},
        {QStringLiteral("a\tb"), true, false},
        {QStringLiteral("a\rb"), true, false},
        {QStringLiteral("a\x01"), true, true},
        {QStringLiteral("\x0B"), true, true},
        {QStringLiteral("\x18"), true, true},
        {QStringLiteral("\x19"), false, false},
        {QString(QChar(0x80)), true, false},
        {QString(QChar(0xFE)), true, false},
        {QString(QChar(0xFF)), false, false},
        {QString(), false, false},
    };
    for (const TCase& C : Cases) {
        EXPECT_EQ(HasControlChars(C.Text, false), C.Loose) << C.Text.toStdString();
        EXPECT_EQ(HasControlChars(C.Text, true), C.Strict) << C.Text.toStdString();
    }
}

} // namespace
