/*
 * Reads one side of a data compare from SQL Server. BuildSelect assembles the statement from the
 * expressions of ColumnExpr and the order of KeyItem; CellHead then fixes the kind of each cell
 * from its field, and FillCell stores every value in the form that kind calls for.
 * ValidateConnection has to create the query before anything is read. ColumnExpr also notes in
 * FNarrowed which source columns are cast to a smaller date kind, and ReadFailureText uses that
 * list to explain a failed read.
 */
#include "datacompare/sqlsvr_data_reader.h"

#include <QRegularExpression>

#include "core/options/data_compare_options.h"

#include "connect/load_support.h"
#include "core/base/errors.h"
#include "core/base/text_rules.h"
#include "core/model/data_compare_result.h"
#include "core/project/dc_table.h"
#include "core/settings/base_connection.h"
#include "platform/dac/db_query.h"
#include "sqlserver/connect/sql_physical_connect.h"

namespace {

// Date and time kinds of different precision whose values compare in the target's kind.
constexpr QStringView KDateTimeKinds = u",date,datetime,datetime2,smalldatetime,";

// The text kinds that take a collation.
bool IsCharKind(TDbFieldKind K) {
    // A uniqueidentifier or xml column refuses a COLLATE clause, so both are taken out of the text
    // kinds before KeyItem adds one.
    return IsDbTextKind(K) && K != TDbFieldKind::Guid && K != TDbFieldKind::Xml;
}

// These kinds are Unicode on the server already, so KeyItem can collate them without a cast to
// nvarchar.
bool IsWideKind(TDbFieldKind K) {
    return K == TDbFieldKind::WideString || K == TDbFieldKind::ExtWideString || K == TDbFieldKind::FixedWideChar ||
           K == TDbFieldKind::WideMemo;
}

} // namespace

// A closing bracket inside the name is doubled, or it would end the name early: a]b becomes
// [a]]b].
QString TSQLSvrDataReader::Bracketed(const QString& Name) {
    return QLatin1Char('[') + QString(Name).replace(QLatin1Char(']'), QStringLiteral("]]")) + QLatin1Char(']');
}

QString TSQLSvrDataReader::QuotedName(const QString& Owner, const QString& Name) const {
    return Qualified(Owner, Name, &Bracketed);
}

bool TSQLSvrDataReader::KnownStrTypes(int Code) const {
    return (Code >= 1 && Code <= 4) || (Code >= 31 && Code <= 33) || Code == 38;
}

// Builds a column's item of the select list, empty for an inactive column. A conversion made here
// is also stored in the column through Cvt. Aliased records whether the expression already names
// its result, which decides if the end of the method adds an alias.
QString TSQLSvrDataReader::ColumnExpr(TDCColumn& Column) {
    if (!Column.Active()) return QString();
    const QString C = SideColumn(Column);
    const QString V = SideCvt(Column);
    const QString B = SideBaseType(Column);
    const QString Name = Bracketed(C);
    QString& Cvt = IsTgt ? Column.TgtCvt : Column.SrcCvt;
    const bool Plain = HasPlainValueCell(Column);
    QString Expr;
    bool Aliased = false;
    // No conversion of its own: the stored text is empty or is just the column's name, bare or in
    // brackets.
    if (V.isEmpty() || V == Name || V == C) {
        const QString As = IsTgt ? QStringLiteral("as") : QStringLiteral("AS");
        static const QRegularExpression Digits(QStringLiteral("\\((\\d)\\)"));
        const QString Other = (IsTgt ? Column.SrcBaseType : Column.TgtBaseType).toLower();
        const QRegularExpressionMatch M = Digits.match(IsTgt ? Column.ReadSrcType() : Column.ReadTgtType());
        // A datetime2 declared without a scale has seven digits. The pattern takes a single digit
        // in parentheses, so datetime2(3) gives 3.
        const QString Scale = M.hasMatch() ? M.captured(1) : QStringLiteral("7");
        const QString Alias = Bracketed(DNum + C.trimmed());
        // A source date or date and time against a target of another such kind reads as the target would store it
        // (a date at midnight, datetime to 1/300 s, smalldatetime to the minute, a date without its time): the
        // values are equal when writing the source's value would change nothing. The target reads as it is.
        const QString Own = B.toLower();
        // Applies to the source side alone, between different kinds, and not when the data is
        // headed for MySQL or Oracle, whose types these casts could not name.
        const bool ToTargetKind = !IsTgt && ConvertTo != cvtMySQL && ConvertTo != cvtOracle && Own != Other &&
                                  InCommaList(KDateTimeKinds, Own) && InCommaList(KDateTimeKinds, Other);
        // datetime2 cells hold their text, all seven digits.
        if (ToTargetKind && Other == u"datetime2") {
            // The inner cast rounds to the target's scale and the outer one makes the text. For a
            // source datetime D and a target datetime2(3) this is CAST(CAST([D] AS datetime2(3))
            // AS varchar(40)), with the DNum alias behind it.
            Cvt = QStringLiteral("CAST(CAST(%1 %2 datetime2(%3)) %2 varchar(40)) as %4").arg(Name, As, Scale, Alias);
            Expr = Cvt;
            Aliased = true;
        } else if (ToTargetKind) {
            Cvt = QStringLiteral("CAST(%1 %2 %3) as %4").arg(Name, As, Other, Alias);
            Expr = Cvt;
            Aliased = true;
        } else if (QStringLiteral(",numeric,decimal,datetime2,datetimeoffset,time,").contains(u',' + B + u',')) {
            // Read as text, these values keep all their digits; a decimal fetched as a
            // floating-point number could lose some, and two different values would then compare
            // equal.
            Cvt = QStringLiteral("CAST(%1 %2 varchar(40)) as %3").arg(Name, As, Bracketed(DNum + C.trimmed()));
            Expr = Cvt;
            Aliased = true;
        } else if (B.isEmpty() &&
                   QStringLiteral(",geography,geometry,hierarchyid,").contains(u',' + SideType(Column) + u',')) {
            Cvt = QStringLiteral("CAST(%1 %2 varchar(120)) as %3").arg(Name, As, Bracketed(DNum + C.trimmed()));
            Expr = Cvt;
            Aliased = true;
        } else {
            Expr = !IsTgt && !V.isEmpty() ? V : Name;
        }
    } else if (!Plain && !V.toLower().contains(QLatin1String("as"))) {
        // A conversion without an alias would come back as a nameless field, and CheckColumns
        // could not match it to the column.
        Expr = QStringLiteral("%1 AS %2").arg(V, Name);
        Aliased = true;
    } else {
        Expr = V;
        Aliased = V.toLower().contains(QLatin1String(" as "));
    }
    // A source value a cast to the target's smaller kind cannot hold fails the read: ReadFailureText finds it. The
    // cast stays the column's conversion text for later passes.
    if (!IsTgt && Expr.startsWith(QStringLiteral("CAST(%1 AS ").arg(Name)))
        for (const char* Kind : {"datetime)", "smalldatetime)"})
            if (Expr.mid(Name.size() + 9).startsWith(QLatin1String(Kind)))
                FNarrowed.emplace_back(C, QString::fromLatin1(Kind).chopped(1));
    // Such a column is selected twice, converted and as it is, so it takes two fields of the
    // result. A conversion UPPER([Name]) becomes UPPER([Name]) as [_ZelvoC_Name], [Name]; the
    // separate alias keeps the two names apart.
    if (!Expr.isEmpty() && Plain) {
        // A cast already has its alias; a second one would not parse.
        if (!Aliased) Expr += QStringLiteral(" as %1").arg(Bracketed(QStringLiteral("_ZelvoC_") + C.trimmed()));
        Expr += QStringLiteral(", ") + Name;
    }
    return Expr;
}

// Gives the ORDER BY item of a key column. The server must sort exactly as the engine compares
// keys, or rows that exist on both sides would be taken for missing ones.
QString TSQLSvrDataReader::KeyItem(const TDCColumn& Column, int QueryColumn) const {
    const QString Name = Bracketed(SideColumn(Column));
    // Without a probed field at this position, or for a kind that takes no collation, the column
    // sorts in the server's own order.
    if (QueryColumn < 0 || QueryColumn >= FProbeDefs.size() || !IsCharKind(FProbeDefs[QueryColumn].Kind)) return Name;
    // _BIN compares the first character as a code unit and the rest as bytes, and 8-bit text follows its code
    // page: the Unicode text under BIN2 gives the engine's code point order.
    QString Item =
        IsWideKind(FProbeDefs[QueryColumn].Kind) ? Name : QStringLiteral("CAST(%1 AS nvarchar(max))").arg(Name);
    Item += QStringLiteral(" COLLATE Latin1_General_BIN2");
    // The fold is laid over the collated item when key case is ignored. For an 8-bit column Code
    // that item is CAST([Code] AS nvarchar(max)) COLLATE Latin1_General_BIN2.
    return KeyCaseSensitive() ? Item : FoldAZ(Item);
}

// Builds either the full read in key order or, with TopOne, a one-row read that leaves out the
// sort.
QString TSQLSvrDataReader::BuildSelect(bool TopOne) {
    if (!FTableItem) return QString();
    QStringList Items;
    std::vector<std::pair<int, QString>> Keys;
    // ColumnExpr appends to this list, so a second build would name each narrowed column twice
    // without the clearing.
    FNarrowed.clear();
    SelectList(Items, Keys);
    QString Sql = QStringLiteral("SELECT ") + (TopOne ? QStringLiteral("TOP 1 ") : QString());
    Sql += QStringLiteral("%1 FROM %2").arg(Items.join(QLatin1Char(',')), QuotedName(SideOwner(), SideTable()));
    // Read committed unless the user chose otherwise: a dirty read can miss a row and the script delete it.
    if (const auto* O = dynamic_cast<const TSQLDataCompareOptions*>(CompareOptions()); O && O->ReadWithNoLock())
        Sql += QStringLiteral(" WITH (NOLOCK)");
    // The filter is the whole condition here and needs no parentheses, unlike in
    // FirstKeyOutOfRange, where it is joined to other conditions.
    if (!SideFilter().isEmpty()) Sql += QStringLiteral(" WHERE %1").arg(SideFilter());
    if (!TopOne) Sql += OrderByClause(std::move(Keys));
    return Sql;
}

// A source date before 1753 (the 0001-01-01 of "no date") against a datetime target fails the whole read with the
// server's words alone: the failure names the column and the first such row.
QString TSQLSvrDataReader::ReadFailureText(const QString& ServerText) {
    // Failures of another kind, or a read without narrowing casts, keep the server's words. The
    // test looks for the English phrase, so a message in another language passes through unchanged
    // too.
    if (FNarrowed.empty() || !ServerText.contains(QLatin1String("out-of-range"), Qt::CaseInsensitive))
        return ServerText;
    // Each column is tested with a query of its own, in the order of the select list, and the
    // first one that yields a row is reported.
    for (const auto& [Column, Kind] : FNarrowed) {
        const QString Key = FirstKeyOutOfRange(Column, Kind);
        if (Key.isEmpty()) continue;
        // All arguments go into a single arg call, so a "%1" inside a key value or the server's
        // text is not taken for a placeholder.
        return QStringLiteral("The value of column %1 in the row of %2 (key %3) is out of the range of the "
                              "target's %4: exclude the column from the compare or map it to a column that holds "
                              "the value.\r\n%5")
            .arg(Column, SideTable(), Key, Kind, ServerText);
    }
    // No row could be named, for lack of a key or because the search failed or found nothing, so
    // the message lists every narrowed column as a possible cause.
    QStringList Names;
    for (const auto& N : FNarrowed)
        Names << QStringLiteral("%1 (target %2)").arg(N.first, N.second);
    return QStringLiteral("A value of %1 is out of the range of the target's column: exclude the column from the "
                          "compare or map it to a column that holds the value.\r\n%2")
        .arg(Names.join(QStringLiteral(", ")), ServerText);
}

// Returns the key of the first row whose value does not fit Kind, such as "Id = 7, Line = 2". An
// empty result means that no row was found, that the table has no compare key or that the query
// failed.
QString TSQLSvrDataReader::FirstKeyOutOfRange(const QString& Column, const QString& Kind) {
    std::vector<std::pair<int, QString>> Keys;
    for (int I = 0; I < FTableItem->MappedCols()->Count(); ++I)
        if (const TDCColumn* C = FTableItem->MappedCols()->GetItem(I); C->Active() && C->IndexPos >= 0)
            Keys.emplace_back(C->IndexPos, SideColumn(*C));
    if (Keys.empty()) return QString();
    // Puts the key columns in key order; columns with an equal position keep the order of the
    // mapping.
    std::stable_sort(Keys.begin(), Keys.end(), [](const auto& A, const auto& B) { return A.first < B.first; });
    QStringList Names;
    for (const auto& K : Keys)
        Names << Bracketed(K.second);
    // TRY_CAST gives NULL where a plain cast would fail, so a value that is not NULL but casts to
    // NULL is one that does not fit, as 0001-01-01 against datetime.
    QString Sql = QStringLiteral("SELECT TOP 1 %1 FROM %2 WHERE %3 IS NOT NULL AND TRY_CAST(%3 AS %4) IS NULL")
                      .arg(Names.join(u','), QuotedName(SideOwner(), SideTable()), Bracketed(Column), Kind);
    // The parentheses keep a filter with OR in it together: without them "A = 1 OR B = 2" would
    // let in rows whose value fits.
    if (!SideFilter().isEmpty()) Sql += QStringLiteral(" AND (%1)").arg(SideFilter());
    Sql += QStringLiteral(" ORDER BY ") + Names.join(u',');
    try {
        // A query of its own, because the reader's is the one that has just failed.
        std::unique_ptr<TDbQuery> Q = PhysConnect->CreateQuery();
        Q->SetText(Sql);
        Q->Open();
        QStringList Parts;
        // Fields and Keys share their positions, as the select list was built from Keys. When
        // there is no row, Parts stays empty and so does the result.
        if (!Q->Eof())
            for (size_t I = 0; I < Keys.size(); ++I)
                Parts << QStringLiteral("%1 = %2").arg(
                    Keys[I].second, Q->Field(int(I)).IsNull() ? QStringLiteral("NULL") : Q->Field(int(I)).AsString());
        Q->Close();
        return Parts.join(QStringLiteral(", "));
    } catch (const std::exception& E) {
        // TRY_CAST is new in SQL Server 2012: before it the failure names the columns alone.
        LogSkipped("data reader: finding the row out of range", E);
        return QString();
    }
}

// The base check comes first, since the query is created from the physical connection. A failure
// is reported through ConnectFailed and does not leave as an exception.
bool TSQLSvrDataReader::ValidateConnection() {
    if (!TBaseDataReader::ValidateConnection()) return false;
    try {
        SetQuery(PhysConnect->CreateQuery());
    } catch (const std::exception& E) {
        ConnectFailed(E);
        return false;
    }
    return true;
}

bool TSQLSvrDataReader::CheckColumns(TDCTable* Table) {
    if (!CurrentResult || !Table) return false;
    // Records the message for an Azure target without ending the check: the columns are still
    // examined below.
    if (IsTgt && !Table->TgtHasPK) {
        if (auto* Sql = dynamic_cast<TSQLPhysicalConnect*>(PhysConnect); Sql && Sql->ReadIsAzure())
            CurrentResult->ConvertError << QStringLiteral("The %1.%2 does not have Clustered Index. Azure Tables must "
                                                          "have a clustered index (Primary Key) created prior to "
                                                          "inserting data.")
                                               .arg(Table->TgtOwner, Table->TgtTable);
    }
    if (!ProbeHasFields()) return false;
    // Casts come back under an alias with the DNum prefix, so the prefix is taken off before a
    // field is compared with the column's name.
    DropMissingColumns(
        *Table, [&](const TDCColumn& C) { return SideColumn(C).trimmed(); },
        [](const TDbFieldDef& D, const QString& Want) { return WithoutDNum(D.Name) == Want; });
    return true;
}

bool TSQLSvrDataReader::RowEstimate(TDCTable*) {
    // The entry with indid 0 (a heap) or 1 (a clustered index) carries the table's row count, so
    // the limit below 2 leaves out the other indexes and nothing has to be counted. The name is
    // passed in brackets because OBJECT_ID would read a dot inside it as a separator.
    return EstimateRows(QStringLiteral("select rows from sysindexes where id=OBJECT_ID(?) and indid < 2"),
                        {QuotedName(SideOwner(), SideTable())});
}

TZelvoData TSQLSvrDataReader::CellHead(const TDbFieldDef& D) {
    TZelvoData H;
    // The cell's type is the number of the field's kind, except that hierarchyid becomes 27 and
    // FillCell stores it as bytes. The case labels there must stay in step with these numbers.
    H.ValType = quint8(D.NativeType.compare(QLatin1String("hierarchyid"), Qt::CaseInsensitive) == 0 ? 27 : int(D.Kind));
    if (D.Kind == TDbFieldKind::Single || D.Kind == TDbFieldKind::Float) {
        // Bounded before it is narrowed to a byte: a precision of 300 is stored as 255 and does
        // not wrap round to 44.
        H.NumForm[0] = quint8(qBound(0, D.Precision, 255));
        H.NumForm[1] = 255;
    } else if (D.Kind == TDbFieldKind::Currency) {
        H.NumForm[0] = quint8(qBound(0, D.Precision, 255));
        H.NumForm[1] = quint8(qBound(0, D.Scale, 255));
    }
    FinishTextHead(H, D);
    return H;
}

// Stores one value in the form its cell type calls for. PutFixedNumber goes first, and true from
// it means the cell is finished; the other types go through the switch. False tells the caller
// that the row has failed.
bool TSQLSvrDataReader::FillCell(TZelvoData& C, int I, const TDbField& F, bool EmptyIsNull) {
    if (PutFixedNumber(C, I, F)) return true;
    auto Put = [&](const void* Data, qint64 N) { SetCellBytes(C, I, static_cast<const char*>(Data), N); };
    auto Utf8 = [&] {
        const QByteArray B = F.AsString().toUtf8();
        Put(B.constData(), B.size());
        // With EmptyIsNull an empty text counts as NULL, provided the first NumForm byte is 0.
        if (EmptyIsNull && B.isEmpty() && C.NumForm[0] == 0) C.Status = ZelvoCellNull;
    };
    auto Utf16 = [&](bool EmptyNull) {
        const QString S = F.AsString();
        // The length is given in bytes, two for each UTF-16 unit.
        Put(S.constData(), S.size() * 2);
        if (EmptyNull && EmptyIsNull && S.isEmpty()) C.Status = ZelvoCellNull;
    };
    switch (C.ValType) {
    case 1:
    case 2:
    case 5:
    case 38:
        Utf8();
        break;
    case 3:
    case 4:
    case 6:
        Utf16(true);
        break;
    case 31:
        Utf8();
        break;
    case 32:
    case 40:
        Utf16(true);
        break;
    case 26: {
        const quint8 V = F.AsBoolean() ? 1 : 0;
        Put(&V, 1);
        break;
    }
    case 17:
    case 18: {
        const double V = F.AsFloat();
        Put(&V, 8);
        break;
    }
    // Dates and times are stored as plain numbers: a day number and a time of day in milliseconds
    // take four bytes each, and the two together a double of eight. The size given to Put must
    // match the variable's type.
    case 21: {
        const qint32 V = DayNumber(F.AsTimestamp());
        Put(&V, 4);
        break;
    }
    case 22: {
        const qint32 V = TimeOfDayMs(F.AsTimestamp());
        Put(&V, 4);
        break;
    }
    case 23: {
        const double V = DateTimeMs(F.AsTimestamp());
        Put(&V, 8);
        break;
    }
    case 27:
    case 28:
    case 29:
    case 30: {
        const QByteArray B = F.AsBytes();
        Put(B.constData(), B.size());
        // Of the four binary types just this one turns an empty value into NULL; the others keep a
        // length of zero.
        if (C.ValType == 30 && EmptyIsNull && B.isEmpty()) C.Status = ZelvoCellNull;
        break;
    }
    // A variant's kind can differ from row to row, so it is asked of the value and noted in the
    // cell. Binary is marked 9 and the other kinds are capped at 8, so kind 3 stays 3 and kind 16
    // becomes 8, and no text can carry the binary mark.
    case 33: {
        const TDbFieldKind K = F.VariantKind();
        if (IsDbBinaryKind(K)) {
            const QByteArray B = F.AsBytes();
            Put(B.constData(), B.size());
            C.NumForm[0] = 9;
        } else {
            const QString S = F.AsString();
            Put(S.constData(), S.size() * 2);
            C.NumForm[0] = quint8(qMin(int(K), 8));
            C.NumForm[1] = 0;
        }
        break;
    }
    // A kind without a case fails the row by name, since an unfilled cell could otherwise be
    // compared as if it held the value.
    default:
        FailRow(QStringLiteral("column %1 holds a value of an unhandled kind %2").arg(F.Name()).arg(C.ValType));
        return false;
    }
    return true;
}
