// Display texts of result rows: what query results, data views and exports show, the same in every locale.

#include "sqlserver/connect/sql_physical_connect.h"

#include "core/base/errors.h"
#include "core/base/sql_literals.h"
#include "platform/dac/db_query.h"

#include <QRegularExpression>

#include <cmath>

namespace {

// Shown for database nulls and for empty variants; in the finished text it cannot be told from a
// column that really contains these characters.
const QString KNull = QStringLiteral("(null)");

// Significant digits a double or a single carries.
constexpr int KDoubleDigits = 15;
constexpr int KSingleDigits = 7;

// A missing precision, or one above what the type can carry, falls back to Most: with a limit of
// 15, both 0 and 53 give 15, while 7 stays 7.
int ClampPrecision(int Precision, int Most) {
    return Precision <= 0 || Precision > Most ? Most : Precision;
}

// The value in scientific notation with at most Precision significant digits, trailing zeros dropped, and an
// exponent of at least ExpDigits digits: 1.5E+20.
QString Scientific(double Value, int Precision, int ExpDigits) {
    // The format counts decimals, and one digit stands before the point, hence Precision - 1.
    QString Text = QString::number(Value, 'e', Precision - 1);
    const qsizetype E = Text.indexOf(u'e');
    QString Mantissa = Text.left(E);
    // With a precision of 1 there is no point, and a zero would then belong to the number itself.
    if (Mantissa.contains(u'.')) {
        while (Mantissa.endsWith(u'0'))
            Mantissa.chop(1);
        if (Mantissa.endsWith(u'.')) Mantissa.chop(1);
    }
    // Going through an integer drops the sign and the padding of Qt's exponent: "e-07" becomes 7
    // and, with ExpDigits 0, ends as "E-7".
    const int Exponent = Text.mid(E + 1).toInt();
    QString Digits = QString::number(std::abs(Exponent));
    while (Digits.size() < ExpDigits)
        Digits.prepend(u'0');
    return Mantissa + (Exponent < 0 ? QStringLiteral("E-") : QStringLiteral("E+")) + Digits;
}

// Digits before the decimal point of a value rounded to Precision significant digits.
int IntegerDigits(double Value, int Precision) {
    // The logarithm of zero is minus infinity and cannot be turned into an int.
    if (Value == 0) return 1;
    // Rounding comes first because it can add a digit: 9.9999999 at 7 digits is 10, so the result
    // is 2, not 1. Values below 1 give 0 or less.
    const double Rounded = QString::number(Value, 'e', Precision - 1).toDouble();
    return int(std::floor(std::log10(std::fabs(Rounded)))) + 1;
}

// General notation: the shortest text with at most Precision significant digits; scientific for values below
// 0.00001 or with more integer digits than Precision.
QString GeneralText(double Value, int Precision, int ExpDigits) {
    // Infinity and NaN have no digit count, so they leave before the logarithm.
    if (!std::isfinite(Value)) return QString::number(Value);
    // At 7 digits 1234567890 has too many integer digits and becomes 1.234568E+9; 0.00001 itself
    // still stays in plain notation.
    if (Value != 0 && (std::fabs(Value) < 0.00001 || IntegerDigits(Value, Precision) > Precision))
        return Scientific(Value, Precision, ExpDigits);
    QString Text = QString::number(Value, 'g', Precision);
    // Qt's 'g' format already turns to an exponent below 0.0001, earlier than the limit used here.
    // 0.00005 comes as "5e-05" and is written again with 20 decimals, whose zeros the next step
    // removes.
    if (Text.contains(u'e')) Text = QString::number(QString::number(Value, 'e', Precision - 1).toDouble(), 'f', 20);
    // Zeros are stripped only behind a decimal point, otherwise 100 would become 1.
    if (Text.contains(u'.')) {
        while (Text.endsWith(u'0'))
            Text.chop(1);
        if (Text.endsWith(u'.')) Text.chop(1);
    }
    return Text == QLatin1String("-0") ? QStringLiteral("0") : Text;
}

// Fixed notation: rounded to Precision significant digits, then Digits decimals; scientific when the integer
// part has more digits than Precision.
QString FixedText(double Value, int Precision, int Digits) {
    if (!std::isfinite(Value)) return QString::number(Value);
    if (IntegerDigits(Value, Precision) > Precision) return Scientific(Value, Precision, 0);
    // Rounding to the significant digits first hides binary noise. A single 0.1 is held as
    // 0.10000000149; at 7 digits and 10 decimals it shows as 0.1000000000 instead of 0.1000000015.
    const double Rounded = QString::number(Value, 'e', Precision - 1).toDouble();
    return QString::number(Rounded, 'f', std::clamp(Digits, 0, 18));
}

const QRegularExpression& DecimalPattern() {
    // Compiled once and shared by all calls. It accepts "12", "5." and "-.5", but no exponent and
    // no group separators.
    static const QRegularExpression Pattern(QStringLiteral("^([-+]?)(\\d*)(?:\\.(\\d*))?$"));
    return Pattern;
}

// The exact decimal text with Scale decimals, rounded half away from zero; empty for a text that is no plain
// decimal number.
QString DecimalText(const QString& Text, int Scale) {
    const QRegularExpressionMatch M = DecimalPattern().match(Text.trimmed());
    // The pattern also matches an empty text or a lone sign, so at least one digit is demanded
    // here.
    if (!M.hasMatch() || (M.captured(2).isEmpty() && M.captured(3).isEmpty())) return QString();
    QString Integer = M.captured(2);
    QString Fraction = M.captured(3);
    Scale = std::max(Scale, 0);
    if (Fraction.size() > Scale) {
        // The first dropped digit decides alone. As the sign is kept apart, rounding up the digits
        // means rounding away from zero for negative numbers too.
        const bool Up = Fraction[Scale] >= u'5';
        // Joining both parts without the point lets a carry run from the decimals into the
        // integer. For 9.995 with scale 2, the digits 999 turn into 000, a 1 is put in front, and
        // 1000 splits into 10 and 00: the result is 10.00.
        QString Digits = Integer + Fraction.left(Scale);
        if (Up) {
            qsizetype I = Digits.size() - 1;
            for (; I >= 0 && Digits[I] == u'9'; --I)
                Digits[I] = u'0';
            // A negative index means that all digits were nines or that there were none, as for
            // ".5" with scale 0, which gives 1.
            if (I >= 0)
                Digits[I] = QChar(Digits[I].unicode() + 1);
            else
                Digits.prepend(u'1');
        }
        Integer = Digits.left(Digits.size() - Scale);
        Fraction = Digits.right(Scale);
    } else {
        // Missing decimals are filled up, so 12.5 with scale 4 becomes 12.5000.
        Fraction += QString(Scale - Fraction.size(), u'0');
    }
    while (Integer.size() > 1 && Integer.startsWith(u'0'))
        Integer.remove(0, 1);
    // A text such as ".25" has no integer part.
    if (Integer.isEmpty()) Integer = QStringLiteral("0");
    // A value rounded to nothing loses its sign: -0.004 with scale 2 shows as 0.00, not -0.00.
    const bool Zero = !Integer.contains(QRegularExpression(QStringLiteral("[1-9]"))) &&
                      !Fraction.contains(QRegularExpression(QStringLiteral("[1-9]")));
    const QString Sign = M.captured(1) == QLatin1String("-") && !Zero ? QStringLiteral("-") : QString();
    return Sign + Integer + (Scale > 0 ? u'.' + Fraction : QString());
}

// A money value's shortest decimal text: 12.5000 is 12.5.
QString CurrencyText(const TDbField& F) {
    // Money has four decimals, so a non-empty text always contains a point and stripping zeros
    // cannot shorten the integer part: 100.0000 ends as 100.
    QString Text = DecimalText(F.AsString(), 4);
    // Taken when the layer's text is no plain decimal number, for example with an exponent.
    if (Text.isEmpty()) return GeneralText(F.AsFloat(), 19, 0);
    while (Text.endsWith(u'0'))
        Text.chop(1);
    if (Text.endsWith(u'.')) Text.chop(1);
    return Text == QLatin1String("-0") ? QStringLiteral("0") : Text;
}

QString TwoDigits(int N) {
    return QString::number(N).rightJustified(2, u'0');
}

QString DateText(const TDbTimestamp& T) {
    return QString::number(T.Year).rightJustified(4, u'0') + u'-' + TwoDigits(T.Month) + u'-' + TwoDigits(T.Day);
}

QString TimeText(const TDbTimestamp& T) {
    return TwoDigits(T.Hour) + u':' + TwoDigits(T.Minute) + u':' + TwoDigits(T.Second);
}

QString DateTimeText(const TDbTimestamp& T) {
    // The milliseconds follow a colon and are cut, not rounded, so 999999999 nanoseconds give 999
    // and never carry into the seconds.
    return DateText(T) + u' ' + TimeText(T) + u':' + QString::number(T.Nanosecond / 1000000).rightJustified(3, u'0');
}

// The length a number's notation is given: its precision, or its size when the layer reports none.
int NumberLength(const TDbFieldDef& Def) {
    return Def.Precision != 0 ? Def.Precision : Def.Size;
}

} // namespace

// Without a handler no cell is converted. The row lives on this stack frame, so the handler must
// copy what it wants to keep after it returns.
void TSQLPhysicalConnect::SetRow(TDbQuery* RS, int Status) {
    if (!OnDataLoad) return;
    TRowData Row;
    Row.Status = Status;
    // A missing query or one without columns still delivers a row that carries only the status. A
    // row cut short by a stop request is not delivered.
    if (RS && RS->FieldCount() > 0 && !FillRow(&Row, RS)) return;
    TDataStatus Answer = dsRow;
    OnDataLoad(this, &Row, 0, Answer);
}

bool TSQLPhysicalConnect::FillRow(TRowData* MyData, TDbQuery* RS) {
    const int Count = RS->FieldCount();
    MyData->ColData.resize(Count);
    for (int I = 0; I < Count; ++I) {
        // Asked before each cell, so a stop takes effect inside a wide row as well. The columns
        // filled so far remain in MyData, and the caller has to discard them.
        if (CheckCancelled()) return false;
        MyData->ColData[I].Text = CellText(RS, I);
    }
    return true;
}

QString TSQLPhysicalConnect::CellText(TDbQuery* RS, int ColN) {
    const TDbField F = RS->Field(ColN);
    // Nulls leave first, so the conversions below work only on real values.
    if (F.IsNull()) return KNull;
    const TDbFieldDef& Def = F.Def();
    if (Def.Kind == TDbFieldKind::Unknown || IsDbTextKind(Def.Kind)) return F.AsString();
    switch (Def.Kind) {
    case TDbFieldKind::Int8:
    case TDbFieldKind::Int16:
    case TDbFieldKind::Int32:
    case TDbFieldKind::Int64:
    case TDbFieldKind::UInt8:
    case TDbFieldKind::UInt16:
    case TDbFieldKind::UInt32:
    case TDbFieldKind::UInt64:
        return F.AsString();
    case TDbFieldKind::Single:
        // the layer reports no scale for real columns: fixed notation would round every fraction away
        if (Def.Scale == 0) return GeneralText(F.AsFloat(), ClampPrecision(NumberLength(Def), KSingleDigits), 0);
        return FixedText(F.AsFloat(), ClampPrecision(NumberLength(Def), KSingleDigits), Def.Scale);
    case TDbFieldKind::Float:
    case TDbFieldKind::Extended:
        // Float columns and exact decimals share these kinds; only the native type name tells them
        // apart.
        if (Def.NativeType.compare(QLatin1String("float"), Qt::CaseInsensitive) == 0)
            return GeneralText(F.AsFloat(), ClampPrecision(NumberLength(Def), KDoubleDigits), Def.Scale);
        // decimal and numeric arrive as their exact text: every digit stays, also past a double's precision
        if (const QString Exact = DecimalText(F.AsString(), Def.Scale); !Exact.isEmpty()) return Exact;
        // Only for a text that DecimalText refuses; digits beyond a double's precision are lost on
        // this way.
        return FixedText(F.AsFloat(), ClampPrecision(NumberLength(Def), KDoubleDigits), Def.Scale);
    case TDbFieldKind::Currency:
        return CurrencyText(F);
    case TDbFieldKind::Date:
        return DateText(F.AsTimestamp());
    case TDbFieldKind::Time:
        return TimeText(F.AsTimestamp());
    case TDbFieldKind::DateTime:
        // The zero value gets a fixed text without the milliseconds that the other values carry.
        if (F.AsDateTime() == 0) return QStringLiteral("1900-01-01 00:00:00");
        return DateTimeText(F.AsTimestamp());
    case TDbFieldKind::SqlTimeStamp:
    case TDbFieldKind::SqlTimeStampOffset:
        return DateTimeText(F.AsTimestamp());
    case TDbFieldKind::Boolean:
        return F.AsBoolean() ? QStringLiteral("True") : QStringLiteral("False");
    case TDbFieldKind::Bytes:
    case TDbFieldKind::VarBytes:
    case TDbFieldKind::ExtVarBytes:
        // Binary columns are fetched whole and then cut, whereas blobs are read in pieces.
        return HexLiteral(F, false);
    case TDbFieldKind::Blob:
        return BlobText(F);
    case TDbFieldKind::Variant:
        return VariantText(F);
    default:
        return QStringLiteral("(Unknown data type)");
    }
}

QString TSQLPhysicalConnect::VariantText(const TDbField& F) {
    try {
        if (F.IsNull()) return KNull;
        // A variant carries its own base type per value, so the column's definition cannot choose
        // the format.
        const TDbFieldKind Base = F.VariantKind();
        if (Base == TDbFieldKind::Boolean) return F.AsBoolean() ? QStringLiteral("True") : QStringLiteral("False");
        if (IsDbBinaryKind(Base)) {
            // The driver hands a binary value over as its hexadecimal digits.
            const QString Text = F.AsString();
            if (Text.isEmpty()) return KNull;
            static const QRegularExpression HexDigits(QStringLiteral("^[0-9A-Fa-f]*$"));
            // Digits such as "0aff" become 0x0AFF. A text with other characters is not in that
            // form yet and is converted character by character.
            return QStringLiteral("0x") +
                   (HexDigits.match(Text).hasMatch() ? Text.toUpper() : StrToHexText(Text, false));
        }
        const QString Text = F.AsString();
        return Text.isEmpty() ? KNull : Text;
    } catch (const std::exception& E) {
        // A value that cannot be converted leaves one empty cell instead of ending the whole row.
        LogSkipped("a variant value's text", E);
        return QString();
    }
}

QString TSQLPhysicalConnect::HexLiteral(const TDbField& F, bool Pieces) const {
    const bool Limited = MaxBlobSize > 0;
    // MaxBlobSize counts hexadecimal digits, two per byte, so the division rounds up: a limit of 5
    // needs 3 bytes. Widening before the addition avoids an overflow at the largest int. Zero or
    // less means no limit.
    const qint64 MostBytes = Limited ? (qint64(MaxBlobSize) + 1) / 2 : -1;
    QByteArray Bytes;
    bool More = false;
    if (Pieces) {
        // Only what is shown is read.
        F.ReadPieces([&](const char* Data, qint64 Size) {
            // With room for 5 bytes and pieces of 4, the second piece adds only 1 byte, and false
            // ends the reading. A value that fits exactly does not set More.
            if (Limited && Bytes.size() + Size > MostBytes) {
                Bytes.append(Data, MostBytes - Bytes.size());
                More = true;
                return false;
            }
            Bytes.append(Data, Size);
            return true;
        });
    } else {
        Bytes = F.AsBytes();
        if (Limited && Bytes.size() > MostBytes) {
            Bytes.truncate(MostBytes);
            More = true;
        }
    }
    QString Hex = BytesToHex(Bytes, int(Bytes.size()));
    // The length is tested as well because of odd limits: 3 bytes fit a limit of 5 without More
    // being set, yet they make 6 digits, of which 5 are shown, followed by "..".
    if (Limited && (More || Hex.size() > MaxBlobSize))
        return QStringLiteral("0x") + Hex.left(MaxBlobSize) + QStringLiteral("..");
    return QStringLiteral("0x") + Hex;
}

bool TSQLPhysicalConnect::AssignLargeBytes(TRowData* MyData, TDbQuery* RS, int ColN) {
    // ColData must already have an entry for ColN, as FillRow's resize provides; nothing is added
    // here.
    MyData->ColData[ColN].Text = HexLiteral(RS->Field(ColN), false);
    return true;
}

QString TSQLPhysicalConnect::BlobText(const TDbField& F) const {
    // When values are left out, the blob's content is not read at all, which spares the transfer
    // of large objects.
    return ReturnBlobsValues ? HexLiteral(F, true) : QStringLiteral("(blob)");
}

bool TSQLPhysicalConnect::AssignBlob(TRowData* MyData, TDbQuery* RS, int ColN) {
    MyData->ColData[ColN].Text = BlobText(RS->Field(ColN));
    return true;
}
