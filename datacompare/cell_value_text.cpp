/*
 * Turns the raw bytes of one result cell into text, picking the reader by the cell's value type
 * code and the server mode. CellValueText screens out null cells and impossible sizes, then hands
 * over to OracleText or PlainText, because the same code can stand for different bytes on an
 * Oracle server. Readers that fail fill Error and return an empty string, and some cells give an
 * empty string without an error, so callers must look at Error to tell the two apart.
 * CellSizeFault repeats the size rules without reading the value, so its code lists have to change
 * together with those of the readers.
 */
#include "datacompare/cell_value_text.h"

#include <QDate>
#include <QStringDecoder>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// Being 64-bit, it keeps products with day numbers in 64 bits too; the last day in milliseconds is
// about 3.2e14.
constexpr qint64 MsPerDay = 86400000;
// Day numbers of 0001-01-01 and 9999-12-31 when 0001-01-01 is 1.
constexpr qint64 FirstDay = 1;
// The last valid day itself, so millisecond checks use (LastDay + 1) * MsPerDay as their exclusive
// end.
constexpr qint64 LastDay = 3652059;
// 1899-12-30 as such a day number.
constexpr qint64 DelphiEpochDay = 693594;

// Copies the bytes instead of casting the pointer, so the value need not be aligned. It reads
// sizeof(T) bytes whatever ActualSz says: check the size first.
template <typename T> T ReadValue(const TZelvoData& Cell) {
    T v;
    std::memcpy(&v, Cell.Value, sizeof(T));
    return v;
}

QString SizeError(const TZelvoData& Cell, const char* Expected) {
    return QStringLiteral("A cell of value type %1 holds %2 bytes where %3 are expected")
        .arg(Cell.ValType)
        .arg(Cell.ActualSz)
        .arg(QLatin1String(Expected));
}

// Writes Error only on a mismatch.
bool HasSize(const TZelvoData& Cell, qint32 Size, QString& Error) {
    if (Cell.ActualSz == Size) return true;
    // The temporary byte array lives until the whole statement ends, so the pointer stays valid
    // while SizeError builds its message.
    Error = SizeError(Cell, QByteArray::number(Size).constData());
    return false;
}

QString Utf8Text(const TZelvoData& Cell, QString& Error) {
    // Every byte is kept, zero bytes too: they are data, and a BOM at the start is part of the value.
    QStringDecoder Decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    // Assigning to a QString is what runs the decoding; with auto here, hasError below would be
    // asked before any byte was read. Being stateless, the decoder also counts a sequence cut off
    // at the end as an error.
    QString Text = Decoder.decode(QByteArrayView(Cell.Value, Cell.ActualSz));
    if (Decoder.hasError()) {
        Error = QStringLiteral("A cell of value type %1 is not valid UTF-8 text").arg(Cell.ValType);
        return QString();
    }
    return Text;
}

// Takes the code units as they stand, in the machine's byte order and without checking surrogate
// pairs. Six bytes give three units.
QString Utf16Text(const TZelvoData& Cell, QString& Error) {
    if (Cell.ActualSz % 2 != 0) {
        Error = SizeError(Cell, "an even number of");
        return QString();
    }
    QString Text(Cell.ActualSz / 2, Qt::Uninitialized);
    // An empty cell may come with a null pointer, so nothing is copied for it.
    if (Cell.ActualSz > 0) std::memcpy(Text.data(), Cell.Value, size_t(Cell.ActualSz));
    return Text;
}

// The prefix is added after upper-casing, so its x stays small: bytes 0A FF give 0x0AFF, and an
// empty cell gives 0x alone.
QString HexText(const TZelvoData& Cell) {
    return QStringLiteral("0x") + QString::fromLatin1(QByteArray(Cell.Value, Cell.ActualSz).toHex().toUpper());
}

// The code decides the sign as well as the width: byte FF is -1 under code 7 and 255 under code
// 11. Callers test IsIntegerCode first, which leaves only code 13 for the default branch.
QString IntegerText(const TZelvoData& Cell, QString& Error) {
    switch (Cell.ValType) {
    case 7:
        return HasSize(Cell, 1, Error) ? QString::number(ReadValue<qint8>(Cell)) : QString();
    case 8:
        return HasSize(Cell, 2, Error) ? QString::number(ReadValue<qint16>(Cell)) : QString();
    case 9:
        return HasSize(Cell, 4, Error) ? QString::number(ReadValue<qint32>(Cell)) : QString();
    case 10:
        return HasSize(Cell, 8, Error) ? QString::number(ReadValue<qint64>(Cell)) : QString();
    case 14:
        return HasSize(Cell, 8, Error) ? QString::number(ReadValue<quint64>(Cell)) : QString();
    case 11:
        return HasSize(Cell, 1, Error) ? QString::number(ReadValue<quint8>(Cell)) : QString();
    case 12:
        return HasSize(Cell, 2, Error) ? QString::number(ReadValue<quint16>(Cell)) : QString();
    default:
        return HasSize(Cell, 4, Error) ? QString::number(ReadValue<quint32>(Cell)) : QString();
    }
}

QString BooleanText(const TZelvoData& Cell, bool BoolAsText, QString& Error) {
    if (!HasSize(Cell, 1, Error)) return QString();
    const bool Value = ReadValue<quint8>(Cell) != 0;
    if (BoolAsText) return Value ? QStringLiteral("True") : QStringLiteral("False");
    return Value ? QStringLiteral("1") : QStringLiteral("0");
}

// Day 1 is 0001-01-01, hence the minus one. Callers keep Day within FirstDay and LastDay, so the
// year always fits four digits.
QString DateText(qint64 Day) {
    const QDate Date = QDate(1, 1, 1).addDays(Day - 1);
    return QStringLiteral("%1-%2-%3")
        .arg(Date.year(), 4, 10, QLatin1Char('0'))
        .arg(Date.month(), 2, 10, QLatin1Char('0'))
        .arg(Date.day(), 2, 10, QLatin1Char('0'));
}

// Expects 0 up to, but not including, MsPerDay, as the hours are not wrapped at 24. 3723004 gives
// 01:02:03.004.
QString TimeText(qint64 Ms) {
    return QStringLiteral("%1:%2:%3.%4")
        .arg(Ms / 3600000, 2, 10, QLatin1Char('0'))
        .arg(Ms / 60000 % 60, 2, 10, QLatin1Char('0'))
        .arg(Ms / 1000 % 60, 2, 10, QLatin1Char('0'))
        .arg(Ms % 1000, 3, 10, QLatin1Char('0'));
}

QString RangeError(const TZelvoData& Cell) {
    return QStringLiteral("A cell of value type %1 holds a date or time out of range").arg(Cell.ValType);
}

// Milliseconds where 0001-01-01 00:00:00.000 is 86,400,000.
QString MillisecondDateTimeText(const TZelvoData& Cell, QString& Error) {
    if (!HasSize(Cell, 8, Error)) return QString();
    const double Value = ReadValue<double>(Cell);
    // The finite test is needed on its own: NaN makes both comparisons false and would otherwise
    // reach the rounding.
    if (!std::isfinite(Value) || Value < double(FirstDay * MsPerDay) || Value >= double((LastDay + 1) * MsPerDay)) {
        Error = RangeError(Cell);
        return QString();
    }
    // A value less than half a millisecond below the end rounds up to the first day of year 10000;
    // the cap holds it at 9999-12-31 23:59:59.999.
    const qint64 Ms = std::min<qint64>(std::llround(Value), (LastDay + 1) * MsPerDay - 1);
    // Since the count starts at one full day, the quotient is already the day number: 86,400,000
    // gives day 1 at midnight.
    return DateText(Ms / MsPerDay) + QLatin1Char(' ') + TimeText(Ms % MsPerDay);
}

// Days since 1899-12-30; the fraction is the time of day also for days before it.
QString DayCountDateTimeText(const TZelvoData& Cell, QString& Error) {
    // Must come before the size check: such a cell is an empty date, not an error.
    if (Cell.ActualSz < 2) return QString();
    if (!HasSize(Cell, 8, Error)) return QString();
    const double Value = ReadValue<double>(Cell);
    // Truncation goes toward zero, which keeps the fraction a time of day for negative values:
    // -1.25 is day -1 plus 0.25, so 1899-12-29 06:00:00.000. Rounding down would give day -2.
    const double Whole = std::trunc(Value);
    // The range is tested on the double, before the cast to an integer, which is undefined for
    // values that do not fit.
    if (!std::isfinite(Value) || Whole + DelphiEpochDay < FirstDay || Whole + DelphiEpochDay > LastDay) {
        Error = RangeError(Cell);
        return QString();
    }
    qint64 Day = qint64(Whole) + DelphiEpochDay;
    qint64 Ms = std::llround(std::fabs(Value - Whole) * double(MsPerDay));
    // Rounding can fill the whole day: 1.9999999999 comes to 86,400,000 ms, which becomes midnight
    // of the next day, 1900-01-01.
    if (Ms >= MsPerDay) {
        Ms = 0;
        ++Day;
    }
    // The carry above may have stepped past the last day, so the end is tested again.
    if (Day > LastDay) {
        Error = RangeError(Cell);
        return QString();
    }
    return DateText(Day) + QLatin1Char(' ') + TimeText(Ms);
}

QString TemporalText(const TZelvoData& Cell, QString& Error) {
    switch (Cell.ValType) {
    case 21: {
        if (!HasSize(Cell, 4, Error)) return QString();
        const qint32 Day = ReadValue<qint32>(Cell);
        if (Day < FirstDay || Day > LastDay) {
            Error = RangeError(Cell);
            return QString();
        }
        return DateText(Day);
    }
    case 22: {
        if (!HasSize(Cell, 4, Error)) return QString();
        const qint32 Ms = ReadValue<qint32>(Cell);
        // 24:00 is refused, since TimeText would print it as hour 24.
        if (Ms < 0 || Ms >= MsPerDay) {
            Error = RangeError(Cell);
            return QString();
        }
        return TimeText(Ms);
    }
    case 23:
        return MillisecondDateTimeText(Cell, Error);
    default:
        return DayCountDateTimeText(Cell, Error);
    }
}

bool IsIntegerCode(int Code) {
    return Code >= 7 && Code <= 14;
}

bool IsFloatCode(int Code) {
    return Code == 15 || Code == 16 || Code == 18 || Code == 114 || Code == 116 || Code == 117;
}

QString UnknownCode(const TZelvoData& Cell, int ServerMode, QString& Error) {
    Error =
        QStringLiteral("A cell of value type %1 cannot be read in server mode %2").arg(Cell.ValType).arg(ServerMode);
    return QString();
}

QString PlainText(const TZelvoData& Cell, bool BinaryAsHex, bool BoolAsText, int ServerMode, QString& Error) {
    // Has to precede the switch, or a MySQL blob marked as text would end up as hex under code 30.
    if (CellTextIsUtf8(Cell, ServerMode)) return Utf8Text(Cell, Error);
    const int Code = Cell.ValType;
    switch (Code) {
    case 3:
    case 4:
    case 6:
    case 32:
    case 40:
    case 100:
    case 101:
    case 104:
    case 105:
    case 112:
    case 113:
    case 118:
    case 119:
    case 120:
    case 121:
    case 122:
        return Utf16Text(Cell, Error);
    case 21:
    case 22:
    case 23:
    case 109:
    case 110:
    case 111:
        return TemporalText(Cell, Error);
    case 26:
        return BooleanText(Cell, BoolAsText, Error);
    // In MySQL mode the hex form comes out whatever BinaryAsHex says; other servers fall through
    // to the rule for binary codes.
    case 30:
        // Our MySQL reader gives TEXT columns a text code, so a blob is text only when the reader marked it so
        // (read as UTF-8 above).
        if (ServerMode == DCServerModeMySQL) return HexText(Cell);
        [[fallthrough]];
    case 27:
    case 28:
    case 29:
        // Without BinaryAsHex a binary cell gives an empty string and no error.
        return BinaryAsHex ? HexText(Cell) : QString();
    case 33:
        // The first NumForm byte tells the two contents of this code apart; CellSizeFault makes
        // the same test.
        return Cell.NumForm[0] == 9 ? HexText(Cell) : Utf16Text(Cell, Error);
    default:
        if (IsIntegerCode(Code)) return IntegerText(Cell, Error);
        if (IsFloatCode(Code)) return CellFloatText(Cell, Error);
        return UnknownCode(Cell, ServerMode, Error);
    }
}

QString OracleText(const TZelvoData& Cell, bool BinaryAsHex, bool BoolAsText, QString& Error) {
    const int Code = Cell.ValType;
    // The Oracle reader writes every text, date, time stamp, interval and row id as UTF-16 (102 and 107 too).
    if ((Code >= 1 && Code <= 6) || (Code >= 21 && Code <= 23) || Code == 31 || Code == 32 || Code == 38 ||
        Code == 40 || (Code >= 100 && Code <= 102) || (Code >= 104 && Code <= 107) || (Code >= 109 && Code <= 113) ||
        (Code >= 118 && Code <= 122))
        return Utf16Text(Cell, Error);
    if (CellTextIsUtf8(Cell, DCServerModeOracle)) return Utf8Text(Cell, Error);
    if (IsIntegerCode(Code)) return IntegerText(Cell, Error);
    if (IsFloatCode(Code)) return CellFloatText(Cell, Error);
    if (Code == 26) return BooleanText(Cell, BoolAsText, Error);
    if (Code >= 27 && Code <= 30) return BinaryAsHex ? HexText(Cell) : QString();
    return UnknownCode(Cell, DCServerModeOracle, Error);
}

// Without a precision, to_chars gives the fewest digits that read back to the same value of type
// T. Floats must therefore not be widened first: 0.1f prints as 0.1, but as a double it would show
// 0.10000000149011612.
template <typename T> QString ShortestText(T Value) {
    char Buffer[64];
    const auto Result = std::to_chars(Buffer, Buffer + sizeof(Buffer), Value);
    return QString::fromLatin1(Buffer, Result.ptr - Buffer);
}

// Shows four decimals only when they lose nothing: 12.5 becomes 12.5000, while 12.34567 would read
// back as 12.3457 and so keeps its shortest form. The buffer holds the largest double in fixed
// notation, 309 digits before the point.
QString CurrencyText(double Value) {
    char Buffer[400];
    const auto Result = std::to_chars(Buffer, Buffer + sizeof(Buffer), Value, std::chars_format::fixed, 4);
    if (Result.ec == std::errc()) {
        double Back = 0;
        const auto Parsed = std::from_chars(Buffer, Result.ptr, Back);
        if (Parsed.ec == std::errc() && std::memcmp(&Back, &Value, sizeof(double)) == 0)
            return QString::fromLatin1(Buffer, Result.ptr - Buffer);
    }
    return ShortestText(Value);
}

} // namespace

QString CellValueText(const TZelvoData& Cell, bool BinaryAsHex, bool BoolAsText, int ServerMode, QString& Error) {
    Error.clear();
    if (ZelvoCellIsNull(Cell)) return QString();
    // The readers use size and pointer without testing them again. Zero bytes with a null pointer
    // are let through as an empty value.
    if (Cell.ActualSz < 0 || (Cell.ActualSz > 0 && !Cell.Value)) {
        Error = SizeError(Cell, "0 or more");
        return QString();
    }
    if (ServerMode == DCServerModeOracle) return OracleText(Cell, BinaryAsHex, BoolAsText, Error);
    return PlainText(Cell, BinaryAsHex, BoolAsText, ServerMode, Error);
}

// Returns the message, or an empty string when the size suits the code. It looks at the size, the
// code and NumForm, never at the value's bytes.
QString CellSizeFault(const TZelvoData& Cell, bool OracleSide) {
    if (ZelvoCellIsNull(Cell)) return QString();
    const int Code = Cell.ValType;
    const qint32 Size = Cell.ActualSz;
    const auto Fault = [&](const char* Expected) { return SizeError(Cell, Expected); };
    const bool Utf16 = Code == 3 || Code == 4 || Code == 6 || Code == 32 || Code == 40 || Code == 100 || Code == 101 ||
                       Code == 104 || Code == 105 || Code == 112 || Code == 113 || (Code >= 118 && Code <= 122) ||
                       (Code == 33 && Cell.NumForm[0] != 9);
    // Codes that are UTF-16 only on the Oracle side. They are settled before the switch because
    // some have a fixed width elsewhere: a code 23 cell of 38 bytes is a 19-character text here,
    // but must be 8 bytes on other servers.
    const bool OracleText =
        OracleSide && ((Code >= 1 && Code <= 6) || (Code >= 21 && Code <= 23) || Code == 31 || Code == 38 ||
                       Code == 102 || Code == 106 || Code == 107 || (Code >= 109 && Code <= 111));
    if (Utf16 || OracleText) return Size % 2 == 0 ? QString() : Fault("an even number of");
    switch (Code) {
    case 7:
    case 11:
    case 26:
        return Size == 1 ? QString() : Fault("1");
    case 8:
    case 12:
        return Size == 2 ? QString() : Fault("2");
    case 9:
    case 13:
    case 21:
    case 22:
        return Size == 4 ? QString() : Fault("4");
    case 10:
    case 14:
    case 23:
        return Size == 8 ? QString() : Fault("8");
    case 109:
    case 110:
    case 111:
        // Fewer than two bytes read as no date.
        return Size == 8 || Size < 2 ? QString() : Fault("8");
    default:
        // The Oracle reader leaves a number it cannot read as a float empty.
        if (IsFloatCode(Code)) return Size == 0 || Size == 4 || Size == 8 ? QString() : Fault("0, 4 or 8");
        // The remaining codes, such as UTF-8 text and binary data, have no fixed width to check.
        return QString();
    }
}

// The one rule for which cells are UTF-8: the cell texts read them by it, the reports escape such bytes as they stand.
bool CellTextIsUtf8(const TZelvoData& Cell, int ServerMode) {
    const int Code = Cell.ValType;
    if (ServerMode == DCServerModeOracle) return Code == 103;
    switch (Code) {
    case 1:
    case 2:
    case 5:
    case 31:
    case 38:
        return true;
    // The mark in NumForm counts only in MySQL mode; elsewhere this code stays binary.
    case 30:
        return ServerMode == DCServerModeMySQL && Cell.NumForm[0] == 1;
    default:
        return false;
    }
}

QString CellFloatText(const TZelvoData& Cell, QString& Error) {
    Error.clear();
    // The size, not the code, chooses between float and double, so the four-decimal form of code
    // 18 applies to 8-byte values only.
    if (Cell.ActualSz == 4) return ShortestText(ReadValue<float>(Cell));
    if (Cell.ActualSz != 8) {
        Error = SizeError(Cell, "4 or 8");
        return QString();
    }
    const double Value = ReadValue<double>(Cell);
    return Cell.ValType == 18 ? CurrencyText(Value) : ShortestText(Value);
}

// Strict is the narrower test: it lets zero characters, tabs, line feeds and carriage returns
// pass, and everything from 25 up. The other mode reports those four too, and also 128 to 254, so
// an accented letter such as é (233) counts there.
bool HasControlChars(const QString& Text, bool Strict) {
    for (const QChar C : Text) {
        const char16_t U = C.unicode();
        if (Strict) {
            if ((U >= 1 && U <= 8) || U == 11 || U == 12 || (U >= 14 && U <= 24)) return true;
        } else if (U < 25 || (U >= 128 && U <= 254)) {
            return true;
        }
    }
    return false;
}
