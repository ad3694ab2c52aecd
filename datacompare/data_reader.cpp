#include "datacompare/data_reader.h"

#include "connect/base_physical_connect.h"
#include "connect/load_support.h"
#include "core/base/errors.h"
#include "core/model/alert_list.h"
#include "core/model/data_compare_result.h"
#include "core/options/data_compare_options.h"
#include "core/options/options.h"
#include "core/project/dc_table.h"
#include "core/settings/base_connection.h"
#include "platform/dac/db_query.h"

#include <QDate>

#include <cmath>
#include <cstring>

const QString TBaseDataReader::DNum = QStringLiteral("__DNum__");

bool HasPlainValueCell(const TDCColumn& Column) {
    return Column.SrcOC && Column.TgtOC;
}

TBaseDataReader::TBaseDataReader() = default;

TBaseDataReader::~TBaseDataReader() {
    if (RecData) RecData->clear();
}

QString TBaseDataReader::QuotedName(const QString&, const QString&) const {
    return QString();
}

QString TBaseDataReader::BuildSelect(bool) {
    return QString();
}

void TBaseDataReader::BuildCells() {
    ClearData();
    ErrorState = esNone;
    if (!Query() || !Query()->Active()) return;
    std::vector<TZelvoData> Heads;
    for (const TDbFieldDef& D : Query()->FieldDefs())
        Heads.push_back(CellHead(D));
    AllocateCells(Heads);
}

TZelvoData TBaseDataReader::CellHead(const TDbFieldDef& Def) {
    TZelvoData H;
    H.ValType = quint8(int(Def.Kind));
    H.Sz = 8;
    return H;
}

QString TBaseDataReader::ColumnExpr(TDCColumn&) {
    return QString();
}

QString TBaseDataReader::KeyItem(const TDCColumn&, int) const {
    return QString();
}

void TBaseDataReader::SelectList(QStringList& Items, std::vector<std::pair<int, QString>>& Keys) {
    int QueryColumn = 0;
    TDC_Columns* Cols = FTableItem->MappedCols();
    for (int I = 0; I < Cols->Count(); ++I) {
        TDCColumn& C = *Cols->GetItem(I);
        const QString Expr = ColumnExpr(C);
        if (Expr.isEmpty()) continue;
        if (C.IndexPos >= 0) Keys.emplace_back(C.IndexPos, KeyItem(C, QueryColumn));
        // A column with a plain value cell brings its value twice.
        QueryColumn += HasPlainValueCell(C) ? 2 : 1;
        Items << Expr;
    }
}

bool TBaseDataReader::RowEstimate(TDCTable*) {
    TotalRowsAvail = false;
    return false;
}

bool TBaseDataReader::CheckColumns(TDCTable*) {
    return false;
}

bool TBaseDataReader::ValidateConnection() {
    if (!PhysConnect) return false;
    try {
        if (PhysConnect->OpenConnection(Connection)) return PhysConnect->IsSupported();
        ErrorResponse(PhysConnect->ErrorMsg(), esFatal);
    } catch (const std::exception& E) {
        ConnectFailed(E);
    }
    return false;
}

void TBaseDataReader::ConnectFailed(const std::exception& E) {
    ErrorResponse(QStringLiteral("Cannot connect to %1|Attempt to connect returned the following\\n%2")
                      .arg(Connection ? Connection->DisplayName() : QString(), ExceptionText(E)),
                  esFatal);
}

bool TBaseDataReader::Prepare(TDCTable* Table) {
    if (!Table) return false;
    FTableItem = Table;
    FCurQuery.clear();
    TotalRowsAvail = false;
    CurTotalRows = 0;
    CurrentTableRow = 0;
    if (!Query()) return false;
    FProbeDefs.clear();
    FCurQuery = BuildSelect(true);
    if (!Open()) {
        ErrorResponse(ProbeOpenFailText(), esBad);
        return false;
    }
    FProbeDefs = Query()->FieldDefs();
    if (!CheckColumns(Table)) {
        Close();
        ErrorResponse(ProbeColumnsFailText(), esBad);
        return false;
    }
    RowEstimate(Table);
    FCurQuery = BuildSelect(false);
    if (!Open()) {
        ErrorResponse(QStringLiteral("Source query failed for %1 %2").arg(SideTable(), LastErrorMgr), esBad);
        return false;
    }
    BuildCells();
    return ErrorState != esFatal;
}

QString TBaseDataReader::ProbeOpenFailText() const {
    return QStringLiteral("Source query failed for %1").arg(SideTable());
}

QString TBaseDataReader::ProbeColumnsFailText() const {
    return QStringLiteral("Source query failed for %1 %2").arg(SideTable(), PhysConnect->ErrorMsg());
}

bool TBaseDataReader::Open() {
    if (!Query()) return false;
    try {
        RunCurQuery();
        return true;
    } catch (const std::exception& E) {
        LastErrorMgr = ReadFailureText(ExceptionText(E));
        ErrorResponse(QStringLiteral("Cannot open query to %1|%2")
                          .arg(Connection ? Connection->DisplayName() : QString(), LastErrorMgr),
                      esBad);
        return false;
    }
}

void TBaseDataReader::RunCurQuery() {
    Query()->SetText(FCurQuery);
    Query()->SetTrimFixedChar(TrimFixedChar());
    Query()->SetTrimVarChar(TrimVarChar());
    Query()->Open();
}

bool TBaseDataReader::TrimFixedChar() const {
    return HasMySQL || RightTrimColumns();
}

bool TBaseDataReader::TrimVarChar() const {
    return RightTrimColumns();
}

bool TBaseDataReader::EstimateRows(const QString& Sql, const QVariantList& Params) {
    Close();
    TotalRowsAvail = false;
    CurTotalRows = 0;
    try {
        std::unique_ptr<TDbQuery> E = PhysConnect->CreateQuery();
        E->SetText(Sql);
        E->Params() = Params;
        E->Open();
        if (!E->Eof() && !E->Field(0).IsNull()) CurTotalRows = E->Field(0).AsInt64();
        E->Close();
        TotalRowsAvail = true;
    } catch (const std::exception& Error) {
        // Without an estimate the progress shows rows read, not a share.
        LogSkipped("data reader: row estimate", Error);
        TotalRowsAvail = false;
    }
    return TotalRowsAvail;
}

bool TBaseDataReader::ProbeHasFields() {
    if (Query()->FieldCount() != 0) return true;
    if (CurrentResult)
        CurrentResult->ConvertError << (IsTgt ? QStringLiteral("The Target Table field count is zero")
                                              : QStringLiteral("The Source Table field count is zero"));
    return false;
}

void TBaseDataReader::DropMissingColumns(TDCTable& Table, const std::function<QString(const TDCColumn&)>& WantName,
                                         const std::function<bool(const TDbFieldDef&, const QString&)>& Brings) {
    TDC_Columns* Cols = Table.MappedCols();
    for (int I = 0; I < Cols->Count(); ++I) {
        TDCColumn& C = *Cols->GetItem(I);
        // A column found missing before is not asked for, nor noted again.
        if (!C.Active()) continue;
        const QString Want = WantName(C);
        bool Found = false;
        for (const TDbFieldDef& D : Query()->FieldDefs())
            if (Brings(D, Want)) {
                Found = true;
                break;
            }
        if (Found || HasPlainValueCell(C)) continue;
        if (!SideCvt(C).contains(Want))
            CurrentResult->ConvertError << (IsTgt ? QStringLiteral("Target Column %1 not found")
                                                  : QStringLiteral("Source Column %1 not found"))
                                               .arg(Want);
        C.Lost = true;
    }
}

QString TBaseDataReader::WithoutDNum(QString Name) {
    if (const qsizetype At = Name.indexOf(DNum); At >= 0) Name.remove(At, DNum.size());
    return Name;
}

void TBaseDataReader::FinishTextHead(TZelvoData& Head, const TDbFieldDef& Def) {
    if (Def.Name.contains(DNum)) {
        // The exact text of a number or fine date: compared as text, numbers by value.
        Head.ValType = 2;
        Head.NumForm[0] = 1;
        Head.NumForm[1] = 0;
    }
    Head.Sz = qBound(8, Def.Size * 2, 8000);
}

QString TBaseDataReader::Qualified(const QString& Owner, const QString& Name, QString (*Quote)(const QString&)) {
    if (Owner.isEmpty()) return Quote(Name);
    return Quote(Owner) + QLatin1Char('.') + Quote(Name);
}

QString TBaseDataReader::OrderByClause(std::vector<std::pair<int, QString>> Keys) {
    if (Keys.empty()) return QString();
    std::stable_sort(Keys.begin(), Keys.end(), [](const auto& A, const auto& B) { return A.first < B.first; });
    QStringList Order;
    for (const auto& K : Keys)
        Order << K.second;
    return QStringLiteral(" ORDER BY ") + Order.join(QLatin1Char(','));
}

bool TBaseDataReader::Close() {
    try {
        if (FQuery) FQuery->Close();
    } catch (...) {
        // Teardown: the reader is done with its rows whatever the close says.
        LogSkipped("data reader: closing the rows", std::current_exception());
    }
    return false;
}

bool TBaseDataReader::Eof() const {
    return !FQuery || !FQuery->Active() || FQuery->Eof();
}

void TBaseDataReader::Next() {
    if (Eof()) return;
    try {
        FQuery->Next();
        ++CurrentTableRow;
    } catch (const std::exception& E) {
        // The row cannot be passed: the pass ends here rather than reading the same row again, and the table fails:
        // the rows after it were never read.
        ErrorState = esFatal;
        ErrorResponse(QStringLiteral("Read failure at record %1 for %2 %3\r\n%4")
                          .arg(CurrentTableRow)
                          .arg(SideLabel(), SideTable(), ReadFailureText(ExceptionText(E))),
                      esFatal);
        if (CurrentResult) CurrentResult->ErrProceedState = 0;
        FQuery->Close();
    }
}

qint64 TBaseDataReader::FillRecData() {
    qint64 Size = 0;
    TDbQuery* Q = Query();
    if (!Q || Q->Eof()) return 0;
    if (Q->FieldCount() != CellCount()) {
        ErrorResponse(QStringLiteral("Query no longer returning %1 columns and expected %2 columns")
                          .arg(Q->FieldCount())
                          .arg(CellCount()),
                      esFatal);
        ErrorState = esFatal;
        return Size;
    }
    const bool EmptyIsNull = MatchNullToString();
    for (int I = 0; I < CellCount(); ++I) {
        TZelvoData& C = Cell(I);
        Size += ZelvoCellHeadSize;
        const TDbField F = Q->Field(I);
        try {
            if (F.IsNull()) {
                C.Status = ZelvoCellNull;
                C.ActualSz = 0;
                continue;
            }
            C.Status = 0;
            if (!FillCell(C, I, F, EmptyIsNull)) return Size;
            Size += C.ActualSz;
        } catch (const std::exception& E) {
            // The cell would keep the previous row's bytes: the pass ends instead.
            FailRow(
                QStringLiteral("the value of column %1 cannot be read: %2").arg(Q->FieldDef(I).Name, ExceptionText(E)));
            C.Status = ZelvoCellNull;
            C.ActualSz = 0;
            return Size;
        }
    }
    return Size;
}

bool TBaseDataReader::FillCell(TZelvoData& Cell, int, const TDbField&, bool) {
    FailRow(QStringLiteral("a value of an unhandled kind %1").arg(Cell.ValType));
    return false;
}

bool TBaseDataReader::PutFixedNumber(TZelvoData& Cell, int Index, const TDbField& Field) {
    auto Put = [&](const auto V) { SetCellBytes(Cell, Index, reinterpret_cast<const char*>(&V), sizeof(V)); };
    switch (Cell.ValType) {
    case 7:
        Put(qint8(Field.AsInt64()));
        return true;
    case 8:
        Put(qint16(Field.AsInt64()));
        return true;
    case 9:
        Put(qint32(Field.AsInt64()));
        return true;
    case 10:
        Put(qint64(Field.AsInt64()));
        return true;
    case 11:
        Put(quint8(Field.AsUInt64()));
        return true;
    case 12:
        Put(quint16(Field.AsUInt64()));
        return true;
    case 13:
        Put(quint32(Field.AsUInt64()));
        return true;
    case 14:
        Put(quint64(Field.AsUInt64()));
        return true;
    case 15:
        Put(float(Field.AsFloat()));
        return true;
    case 16:
        Put(double(Field.AsFloat()));
        return true;
    default:
        return false;
    }
}

qint32 TBaseDataReader::DayNumber(const TDbTimestamp& Ts) {
    return qint32(QDate(Ts.Year, Ts.Month, Ts.Day).toJulianDay() - QDate(1, 1, 1).toJulianDay() + 1);
}

qint32 TBaseDataReader::TimeOfDayMs(const TDbTimestamp& Ts) {
    return qint32(Ts.Hour * 3600000 + Ts.Minute * 60000 + Ts.Second * 1000 + std::llround(Ts.Nanosecond / 1e6));
}

double TBaseDataReader::DateTimeMs(const TDbTimestamp& Ts) {
    return double(qint64(DayNumber(Ts)) * MsPerDay + qint64(Ts.Hour) * 3600000 + Ts.Minute * 60000 + Ts.Second * 1000 +
                  std::llround(Ts.Nanosecond / 1e6));
}

void TBaseDataReader::ClearData() {
    if (RecData) RecData->clear();
    FCells.clear();
    FBuffers.clear();
}

void TBaseDataReader::EndReader() {
    Close();
    FQuery.reset();
    if (!PhysConnect) return;
    try {
        PhysConnect->CloseConnection();
    } catch (...) {
        // Teardown: the rows are read; the connection goes with the reader.
        LogSkipped("data reader: closing the connection", std::current_exception());
    }
}

bool TBaseDataReader::KnownStrTypes(int) const {
    return false;
}

int TBaseDataReader::ErrorResponse(const QString& Msg, TErrorState Severity, qint64) {
    // Named by its table: a table the alert left out is named on a quiet run's standard error.
    if (DataAlerts)
        DataAlerts->AddAlert(Severity, QString(), Msg, otTable, CurrentResult ? CurrentResult->SrcName : QString());
    LastErrorMgr = Msg;
    return 0;
}

TBaseDataCompareOptions* TBaseDataReader::CompareOptions() const {
    return LoadOptions ? LoadOptions->ReadDataCompareOptions() : nullptr;
}

bool TBaseDataReader::MatchNullToString() const {
    const TBaseDataCompareOptions* O = CompareOptions();
    return O && O->MatchNull_toString();
}

bool TBaseDataReader::RightTrimColumns() const {
    const TBaseDataCompareOptions* O = CompareOptions();
    return O && O->RightTrimColumns();
}

bool TBaseDataReader::ForceBinaryCollation() const {
    const TBaseDataCompareOptions* O = CompareOptions();
    return O && O->ForceBinaryCollation();
}

bool TBaseDataReader::IgnoreKeyCase() const {
    const TBaseDataCompareOptions* O = CompareOptions();
    return O && O->IgnoreKeyCase();
}

bool TBaseDataReader::KeyCaseSensitive() const {
    const TBaseDataCompareOptions* O = CompareOptions();
    return O && !O->IgnoreKeyCase();
}

QString TBaseDataReader::FoldAZ(const QString& Expr) {
    QString Item = Expr;
    for (char C = 'A'; C <= 'Z'; ++C)
        Item = QStringLiteral("REPLACE(%1,'%2','%3')").arg(Item).arg(QLatin1Char(C)).arg(QLatin1Char(char(C + 32)));
    return Item;
}

QString TBaseDataReader::SideTable() const {
    if (!FTableItem) return QString();
    return IsTgt ? FTableItem->TgtTable : FTableItem->SrcTable;
}

QString TBaseDataReader::SideOwner() const {
    if (!FTableItem) return QString();
    return IsTgt ? FTableItem->TgtOwner : FTableItem->SrcOwner;
}

QString TBaseDataReader::SideFilter() const {
    if (!FTableItem) return QString();
    return (IsTgt ? FTableItem->TgtFilter : FTableItem->SrcFilter).trimmed();
}

QString TBaseDataReader::SideColumn(const TDCColumn& Column) const {
    return IsTgt ? Column.TgtCol : Column.SrcCol;
}

QString TBaseDataReader::SideCvt(const TDCColumn& Column) const {
    return (IsTgt ? Column.TgtCvt : Column.SrcCvt).trimmed();
}

QString TBaseDataReader::SideBaseType(const TDCColumn& Column) const {
    return IsTgt ? Column.TgtBaseType : Column.SrcBaseType;
}

QString TBaseDataReader::SideType(const TDCColumn& Column) const {
    return IsTgt ? Column.ReadTgtType() : Column.ReadSrcType();
}

void TBaseDataReader::SetQuery(std::unique_ptr<TDbQuery> Q) {
    FQuery = std::move(Q);
}

void TBaseDataReader::AllocateCells(const std::vector<TZelvoData>& Heads) {
    ClearData();
    FCells.reserve(Heads.size());
    FBuffers.resize(Heads.size());
    for (size_t i = 0; i < Heads.size(); ++i) {
        auto C = std::make_unique<TZelvoData>(Heads[i]);
        FBuffers[i].assign(size_t(qMax(0, int(C->Sz))) + 2, 0);
        C->Value = FBuffers[i].data();
        C->Status = 0;
        C->ActualSz = 0;
        if (RecData) RecData->push_back(C.get());
        FCells.push_back(std::move(C));
    }
}

char* TBaseDataReader::ReserveCell(TZelvoData& Cell, int Index, qint64 Size) {
    if (Size > 0x7FFFFFF0) throw EZelvoError(QStringLiteral("A value of %1 bytes is too large to compare").arg(Size));
    std::vector<char>& B = FBuffers[size_t(Index)];
    if (qint64(B.size()) < Size + 2) {
        B.assign(size_t(Size) + 2, 0);
        Cell.Value = B.data();
        Cell.Sz = qint32(Size);
    }
    return B.data();
}

void TBaseDataReader::SetCellBytes(TZelvoData& Cell, int Index, const char* Data, qint64 Size) {
    char* To = ReserveCell(Cell, Index, Size);
    if (Size > 0) std::memcpy(To, Data, size_t(Size));
    Cell.ActualSz = qint32(Size);
}

void TBaseDataReader::FailRow(const QString& What) {
    ErrorState = esFatal;
    ErrorResponse(
        QStringLiteral("%1 table %2, row %3: %4").arg(SideLabel(), SideTable()).arg(CurrentTableRow + 1).arg(What),
        esBad);
}
