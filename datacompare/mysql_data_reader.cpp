#include "datacompare/mysql_data_reader.h"

#include "connect/load_support.h"
#include "core/base/errors.h"
#include "core/model/data_compare_result.h"
#include "core/project/dc_table.h"
#include "core/settings/base_connection.h"
#include "mysql/mysql_physical_connect.h"
#include "platform/dac/db_connection.h"
#include "platform/dac/db_query.h"

#include <QRegularExpression>

#include <cstring>
#include <string_view>

namespace {

// 1899-12-30 where 0001-01-01 is day 1: what a zero date becomes against SQL Server or Oracle.
constexpr qint32 ZeroDateDay = 693594;

bool IsZeroDate(const TDbField& F) {
    return F.Bytes().starts_with("0000-00-00");
}

} // namespace

QString TMySQLDataReader::QuotedName(const QString& Owner, const QString& Name) const {
    return Qualified(Owner, Name, &MySQLBackQuoted);
}

bool TMySQLDataReader::KnownStrTypes(int Code) const {
    return (Code >= 1 && Code <= 4) || (Code >= 30 && Code <= 33) || Code == 38;
}

TMySQLDataReader::TPlan TMySQLDataReader::PlanFor(const TDbFieldDef& Def) const {
    TPlan P;
    const bool Converts = ConvertTo == cvtSQLSvr || ConvertTo == cvtOracle;
    switch (Def.Kind) {
    case TDbFieldKind::Int8:
    case TDbFieldKind::Int16:
    case TDbFieldKind::Int32:
    case TDbFieldKind::Int64:
    case TDbFieldKind::UInt8:
    case TDbFieldKind::UInt16:
    case TDbFieldKind::UInt32:
    case TDbFieldKind::UInt64:
        P.Code = int(Def.Kind);
        break;
    case TDbFieldKind::Single:
    case TDbFieldKind::Float:
        if (Def.NativeType.startsWith(QLatin1String("decimal"), Qt::CaseInsensitive)) {
            // Exact text: as a double the last digits of a DECIMAL(30,10) would be lost.
            P.Code = 2;
            P.NumForm[0] = 1;
        } else {
            P.Code = int(Def.Kind);
            P.NumForm[0] = P.NumForm[1] = 255;
        }
        break;
    case TDbFieldKind::Date:
        P.Code = Converts ? 21 : 1;
        break;
    case TDbFieldKind::DateTime:
        // Milliseconds would merge values 1 µs apart; the text keeps them and a zero date stays one.
        P.Code = Converts && Def.Scale <= 3 ? 23 : 1;
        break;
    case TDbFieldKind::Time:
        // TIME runs from -838 to 838 hours: only its text holds it.
        P.Code = 1;
        break;
    case TDbFieldKind::String:
    case TDbFieldKind::WideString:
        P.Code = 1;
        break;
    case TDbFieldKind::ExtString:
    case TDbFieldKind::Memo:
    case TDbFieldKind::WideMemo:
        P.Code = 31;
        break;
    case TDbFieldKind::Bytes:
    case TDbFieldKind::VarBytes:
    case TDbFieldKind::Blob:
        P.Code = int(Def.Kind);
        break;
    default:
        P.Code = 0;
        break;
    }
    P.TextOrder = (P.Code == 1 || P.Code == 31) && P.NumForm[0] == 0;
    return P;
}

QString TMySQLDataReader::KeyItem(const TDCColumn& Column, int QueryColumn) const {
    const QString Name = MySQLBackQuoted(SideColumn(Column));
    if (QueryColumn < 0 || QueryColumn >= FProbeDefs.size() || !PlanFor(FProbeDefs[QueryColumn]).TextOrder) return Name;
    // The server's collations order as the engine does not (general_ci: "B" before "_x", pad spaces; utf8mb4_bin
    // and latin1_bin differ again), so character keys are ordered by code point without pad.
    const QString Item = QStringLiteral("CONVERT(%1 USING utf8mb4) COLLATE utf8mb4_nopad_bin").arg(Name);
    return KeyCaseSensitive() ? Item : FoldAZ(Item);
}

QString TMySQLDataReader::ColumnExpr(TDCColumn& C) {
    if (!C.Active()) return QString();
    const QString V = SideCvt(C);
    const QString Name = MySQLBackQuoted(SideColumn(C));
    const QString Exact = ExactValue(C, Name);
    QString Expr = V.isEmpty() || V == Name ? Exact : V;
    if (Expr != V && Expr != Name) Expr += QStringLiteral(" as ") + Name;
    if (HasPlainValueCell(C))
        Expr += QStringLiteral(" as %1, %2 as %3")
                    .arg(MySQLBackQuoted(QStringLiteral("_ZelvoC_") + SideColumn(C).trimmed()), Exact, Name);
    return Expr;
}

QString TMySQLDataReader::ExactValue(const TDCColumn& C, const QString& Name) const {
    const QString Own = SideBaseType(C).trimmed().toLower();
    // The server sends a FLOAT as text with 6 digits; as a DOUBLE it comes with all it holds, and the float's value
    // is exact in a double. Adding a double zero makes one on every version: CAST AS DOUBLE is new in MySQL 8.0.17.
    if (Own.startsWith(QLatin1String("float"))) return QStringLiteral("%1 + 0E0").arg(Name);
    // A source DATE against a target date and time reads as that date at midnight, in the target's precision, and
    // a source date and time against a target DATE as its date: each as the target would store it, so that equal
    // means writing the source's value would change nothing. The target reads as it is.
    const QString Other = (IsTgt ? C.SrcBaseType : C.TgtBaseType).trimmed().toLower();
    const auto HasTime = [](const QString& T) {
        return T.startsWith(QLatin1String("datetime")) || T.startsWith(QLatin1String("timestamp"));
    };
    if (IsTgt || ConvertTo == cvtSQLSvr || ConvertTo == cvtOracle) return Name;
    if (Other == u"date" && HasTime(Own)) return QStringLiteral("CAST(%1 AS DATE)").arg(Name);
    if (Own == u"date" && HasTime(Other)) {
        static const QRegularExpression Digits(QStringLiteral("\\((\\d)\\)"));
        const QRegularExpressionMatch M = Digits.match(C.ReadTgtType());
        return QStringLiteral("CAST(%1 AS DATETIME(%2))").arg(Name, M.hasMatch() ? M.captured(1) : QStringLiteral("0"));
    }
    return Name;
}

QString TMySQLDataReader::BuildSelect(bool TopOne) {
    if (!FTableItem) return QString();
    QStringList Items;
    std::vector<std::pair<int, QString>> Keys;
    SelectList(Items, Keys);
    QString Sql =
        QStringLiteral("SELECT %1 FROM %2 ").arg(Items.join(QLatin1Char(',')), QuotedName(SideOwner(), SideTable()));
    if (!SideFilter().isEmpty()) Sql += QStringLiteral(" WHERE %1").arg(SideFilter());
    if (!TopOne) Sql += OrderByClause(std::move(Keys));
    if (TopOne) Sql += QStringLiteral(" LIMIT 1 ");
    return Sql;
}

bool TMySQLDataReader::ValidateConnection() {
    if (!TBaseDataReader::ValidateConnection()) return false;
    auto* My = dynamic_cast<TMySQLPhysicalConnect*>(PhysConnect);
    if (!My || !My->DB()) {
        ErrorResponse(QStringLiteral("The %1 side is not a MySQL connection").arg(SideLabel()), esFatal);
        return false;
    }
    FDB = My->DB();
    try {
        // TIMESTAMP values read in the session's zone; both sides read them in the same one.
        FDB->Execute(QStringLiteral("SET time_zone = '+00:00'"));
        SetQuery(PhysConnect->CreateQuery());
    } catch (const std::exception& E) {
        ConnectFailed(E);
        return false;
    }
    return true;
}

bool TMySQLDataReader::CheckColumns(TDCTable*) {
    return ProbeHasFields();
}

bool TMySQLDataReader::RowEstimate(TDCTable*) {
    return EstimateRows(
        QStringLiteral("select TABLE_ROWS from INFORMATION_SCHEMA.TABLES where TABLE_SCHEMA = ? and "
                       "TABLE_NAME = ?"),
        {(SideOwner().isEmpty() && Connection ? Connection->ReadDatabase() : SideOwner()), SideTable()});
}

bool TMySQLDataReader::Open() {
    try {
        RunCurQuery();
        return true;
    } catch (const std::exception& E) {
        LastErrorMgr = QStringLiteral("Cannot open query to %1|%2")
                           .arg(Connection ? Connection->DisplayName() : QString(), ExceptionText(E));
        Close();
        return false;
    }
}

bool TMySQLDataReader::TrimFixedChar() const {
    return RightTrimColumns();
}

// The open failure is not alerted on its own: the probe's alert carries it.
QString TMySQLDataReader::ProbeOpenFailText() const {
    return QStringLiteral("Source query failed for %1\r\n%2").arg(SideTable(), LastErrorMgr);
}

QString TMySQLDataReader::ProbeColumnsFailText() const {
    return QStringLiteral("Source query failed for %1 %2").arg(SideTable(), QStringLiteral("no columns"));
}

void TMySQLDataReader::BuildCells() {
    FPlans.clear();
    TBaseDataReader::BuildCells();
}

TZelvoData TMySQLDataReader::CellHead(const TDbFieldDef& D) {
    const TPlan P = PlanFor(D);
    if (P.Code == 0) {
        FailRow(QStringLiteral("column %1 is of the type %2, which cannot be compared").arg(D.Name, D.NativeType));
    }
    TZelvoData H;
    H.ValType = quint8(P.Code);
    H.NumForm[0] = P.NumForm[0];
    H.NumForm[1] = P.NumForm[1];
    H.Sz = 64;
    FPlans.push_back(P);
    return H;
}

QByteArray TMySQLDataReader::InsertCR(const char* Data, qint64 Size) {
    QByteArray Out;
    Out.reserve(Size + Size / 16 + 1);
    if (Size == 1 && Data[0] == '\n') return QByteArray(Data, 1);
    for (qint64 I = 0; I < Size; ++I) {
        if (Data[I] == '\n' && (I == 0 || Data[I - 1] != '\r')) Out.append('\r');
        Out.append(Data[I]);
    }
    return Out;
}

bool TMySQLDataReader::FillCell(TZelvoData& C, int I, const TDbField& F, bool EmptyIsNull) {
    if (PutFixedNumber(C, I, F)) return true;
    const bool Converts = ConvertTo == cvtSQLSvr || ConvertTo == cvtOracle;
    const int Code = C.ValType;
    // Copied straight from the row as delivered: this runs for every text value of both sides.
    auto CopyRaw = [&] {
        const std::string_view B = F.Bytes();
        SetCellBytes(C, I, B.data(), qint64(B.size()));
    };
    switch (Code) {
    case 21: {
        const qint32 V = IsZeroDate(F) ? ZeroDateDay : DayNumber(F.AsTimestamp());
        SetCellBytes(C, I, reinterpret_cast<const char*>(&V), 4);
        break;
    }
    case 23: {
        const double V = IsZeroDate(F) ? double(qint64(ZeroDateDay) * MsPerDay) : DateTimeMs(F.AsTimestamp());
        SetCellBytes(C, I, reinterpret_cast<const char*>(&V), 8);
        break;
    }
    case 1:
    case 2:
        CopyRaw();
        if (EmptyIsNull && C.ActualSz == 0 && FPlans[size_t(I)].NumForm[0] == 0) C.Status = ZelvoCellNull;
        break;
    case 31:
    case 30:
        CopyRaw();
        if (EmptyIsNull && C.ActualSz == 0) C.Status = ZelvoCellNull;
        if (Code == 31 && Converts && C.ActualSz > 0 && std::memchr(C.Value, '\n', size_t(C.ActualSz))) {
            const QByteArray Crlf = InsertCR(C.Value, C.ActualSz);
            SetCellBytes(C, I, Crlf.constData(), Crlf.size());
        }
        break;
    case 27:
    case 28:
        CopyRaw();
        break;
    default:
        FailRow(QStringLiteral("column %1 holds a value of an unhandled kind").arg(F.Name()));
        return false;
    }
    return true;
}

void TMySQLDataReader::EndReader() {
    TBaseDataReader::EndReader();
    FDB = nullptr;
}
