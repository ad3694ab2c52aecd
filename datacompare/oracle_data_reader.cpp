#include "datacompare/oracle_data_reader.h"

#include "connect/base_physical_connect.h"
#include "connect/load_support.h"
#include "core/model/data_compare_result.h"
#include "core/project/dc_table.h"
#include "core/settings/base_connection.h"
#include "platform/dac/db_connection.h"
#include "platform/dac/db_query.h"

namespace {

QString Unquoted(const QString& Name) {
    return QString(Name).remove(QLatin1Char('"'));
}

// DATE or a TIMESTAMP without time zone, by base type and declared type (both lower case).
bool IsPlainDateKind(const QString& Base, const QString& Type) {
    if (Base == u"date") return true;
    return Base == u"timestamp" && !Type.contains(QLatin1String("zone"));
}

} // namespace

QString TOracleDataReader::Quoted(const QString& Name) {
    return QLatin1Char('"') + QString(Name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

QString TOracleDataReader::QuotedName(const QString& Owner, const QString& Name) const {
    // Bare names would be folded to upper case and could not hold a blank or a quote.
    return Qualified(Owner, Name, &Quoted);
}

bool TOracleDataReader::KnownStrTypes(int Code) const {
    return (Code >= 1 && Code <= 4) || Code == 6 || Code == 23 || (Code >= 31 && Code <= 33) || Code == 38 ||
           (Code >= 118 && Code <= 121);
}

QString TOracleDataReader::ColumnExpr(TDCColumn& Column) {
    if (!Column.Active()) return QString();
    const QString C = SideColumn(Column);
    const QString V = SideCvt(Column);
    QString& Cvt = IsTgt ? Column.TgtCvt : Column.SrcCvt;
    const bool Plain = HasPlainValueCell(Column);
    const QString N = IsTgt ? Unquoted(C) : Unquoted(C).trimmed();
    QString Expr;
    bool Aliased = false;
    if (!V.isEmpty() && V != Quoted(C) && V != C) {
        if (!Plain && !V.toLower().contains(QLatin1String("as"))) {
            Expr = QStringLiteral("%1 AS %2").arg(V, Quoted(N));
            Aliased = true;
        } else {
            Expr = V;
            Aliased = V.toLower().contains(QLatin1String(" as "));
        }
    } else {
        const QString B = SideBaseType(Column).toLower();
        const QString Type = SideType(Column).toLower();
        QString TargetType = Column.ReadTgtType().trimmed().toLower();
        if (TargetType.isEmpty()) TargetType = Column.TgtBaseType.toLower();
        // A source DATE against a target TIMESTAMP, or the other way, reads as the target would store it: the
        // values are equal when writing the source's value would change nothing.
        if (!IsTgt && ConvertTo != cvtMySQL && ConvertTo != cvtSQLSvr && IsPlainDateKind(B, Type) &&
            IsPlainDateKind(Column.TgtBaseType.toLower(), TargetType) &&
            (B == u"date") != (Column.TgtBaseType.compare(QLatin1String("date"), Qt::CaseInsensitive) == 0)) {
            Cvt = QStringLiteral("CAST(%1 AS %2) AS %3")
                      .arg(Quoted(N), TargetType.toUpper(), Quoted((DNum + N).left(30)));
            Expr = Cvt;
            Aliased = true;
        } else if (B == QLatin1String("number") || B == QLatin1String("decimal") ||
                   (B.isEmpty() && (Type == QLatin1String("geography") || Type == QLatin1String("geometry")))) {
            // An alias holds at most 30 characters on older servers.
            Cvt = QStringLiteral("TO_CHAR(%1) AS %2").arg(Quoted(N), Quoted((DNum + N).left(30)));
            Expr = Cvt;
            Aliased = true;
        } else {
            Expr = !IsTgt && !V.isEmpty() ? V : Quoted(N);
        }
    }
    if (!Expr.isEmpty() && Plain) {
        if (!Aliased) Expr += QStringLiteral(" as %1").arg(Quoted((QStringLiteral("_ZelvoC_") + N.trimmed()).left(30)));
        Expr += QStringLiteral(", ") + Quoted(N);
    }
    return Expr;
}

QString TOracleDataReader::KeyItem(const TDCColumn& Column, int) const {
    // Ordered as the select list names the column; the session sorts by binary value.
    const QString Key = Quoted(Unquoted(SideColumn(Column)).trimmed());
    return KeyCaseSensitive()
               ? Key
               : QStringLiteral("TRANSLATE(%1, 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz')").arg(Key);
}

QString TOracleDataReader::BuildSelect(bool TopOne) {
    if (!FTableItem) return QString();
    QStringList Items;
    std::vector<std::pair<int, QString>> Keys;
    SelectList(Items, Keys);
    QString Sql =
        QStringLiteral("SELECT %1 FROM %2 ").arg(Items.join(QLatin1Char(',')), QuotedName(SideOwner(), SideTable()));
    const QString Filter = SideFilter();
    if (TopOne) {
        Sql += QStringLiteral(" WHERE rownum = 1");
        if (!Filter.isEmpty()) Sql += QStringLiteral(" AND %1").arg(Filter);
    } else if (!Filter.isEmpty()) {
        Sql += QStringLiteral("WHERE %1").arg(Filter);
    }
    if (!TopOne) Sql += OrderByClause(std::move(Keys));
    return Sql;
}

bool TOracleDataReader::ValidateConnection() {
    if (!TBaseDataReader::ValidateConnection()) return false;
    try {
        SetQuery(PhysConnect->CreateQuery());
        if (!Query()) throw std::runtime_error("The Oracle side has no data-access connection");
        // The key order must be the engine's: byte-wise, whatever the session's language says.
        Query()->Connection().Execute(QStringLiteral("ALTER SESSION SET NLS_SORT = BINARY"));
        Query()->Connection().Execute(QStringLiteral("ALTER SESSION SET NLS_COMP = BINARY"));
    } catch (const std::exception& E) {
        ConnectFailed(E);
        return false;
    }
    return true;
}

bool TOracleDataReader::Open() {
    // what an earlier statement left is not this one's
    if (Query()) Query()->Connection().TakeWarnings();
    return TBaseDataReader::Open();
}

bool TOracleDataReader::CheckColumns(TDCTable* Table) {
    if (!CurrentResult || !Table) return false;
    if (!ProbeHasFields()) return false;
    // A column of a kind without a text form reads as NULL on both sides and would compare equal unseen.
    for (const QString& Warning : Query()->Connection().TakeWarnings())
        CurrentResult->ConvertError << QStringLiteral("%1 table %2: %3").arg(SideLabel(), SideTable(), Warning);
    DropMissingColumns(
        *Table, [&](const TDCColumn& C) { return Unquoted(SideColumn(C)).trimmed(); },
        [](const TDbFieldDef& D, const QString& Want) {
            const QString N = WithoutDNum(Unquoted(D.Name));
            // An alias cut to 30 characters names the column by its start.
            return N == Want || (D.Name.startsWith(DNum) && D.Name.size() == 30 && Want.startsWith(N));
        });
    return true;
}

bool TOracleDataReader::RowEstimate(TDCTable*) {
    // The table's own statistics: an index's count is no row count, and a table without index has none.
    return EstimateRows(QStringLiteral("SELECT NUM_ROWS FROM sys.all_tables WHERE OWNER = ? AND TABLE_NAME = ?"),
                        {SideOwner(), SideTable()});
}

bool TOracleDataReader::TrimVarChar() const {
    return false;
}

TZelvoData TOracleDataReader::CellHead(const TDbFieldDef& D) {
    TZelvoData H;
    H.ValType = quint8(int(D.Kind));
    const int Code = H.ValType;
    if (Code == 16 || Code == 18) {
        H.NumForm[0] = quint8(qBound(0, D.Precision, 255));
        H.NumForm[1] = quint8(qBound(0, D.Scale, 255));
    } else if (Code == 23) {
        H.NumForm[0] = quint8(D.Size & 0xFF);
    }
    FinishTextHead(H, D);
    return H;
}

bool TOracleDataReader::FillCell(TZelvoData& C, int I, const TDbField& F, bool EmptyIsNull) {
    auto Put = [&](const void* Data, qint64 N) { SetCellBytes(C, I, static_cast<const char*>(Data), N); };
    const int Code = C.ValType;
    if ((Code >= 1 && Code <= 6) || (Code >= 21 && Code <= 23) || Code == 31 || Code == 32 || Code == 38 ||
        Code == 40) {
        // The Oracle side's cells hold UTF-16 for every text, date and time stamp.
        const QString S = F.AsString();
        Put(S.constData(), S.size() * 2);
        if (EmptyIsNull && S.isEmpty() && C.NumForm[0] == 0 && !(Code >= 21 && Code <= 23)) C.Status = ZelvoCellNull;
    } else if (Code >= 7 && Code <= 14) {
        const qint64 V = F.AsInt64();
        const int Bytes =
            Code == 7 || Code == 11 ? 1 : (Code == 8 || Code == 12 ? 2 : (Code == 9 || Code == 13 ? 4 : 8));
        Put(&V, Bytes);
    } else if (Code == 26) {
        const quint8 V = F.AsBoolean() ? 1 : 0;
        Put(&V, 1);
    } else if (Code == 15 || Code == 16 || Code == 18) {
        try {
            const double V = F.AsFloat();
            Put(&V, 8);
        } catch (const std::exception&) {
            C.ActualSz = 0;
        }
    } else if (Code >= 27 && Code <= 30) {
        const QByteArray B = F.AsBytes();
        Put(B.constData(), B.size());
        if (Code == 30 && EmptyIsNull && B.isEmpty()) C.Status = ZelvoCellNull;
    } else {
        FailRow(QStringLiteral("column %1 holds a value of an unhandled kind %2").arg(F.Name()).arg(Code));
        return false;
    }
    return true;
}
