#include "connect/base_physical_connect.h"

#include "core/base/errors.h"
#include "core/base/sql_literals.h"
#include "core/script/script_exec.h"
#include "core/settings/base_connection.h"
#include "core/sql/sql_tokenizer.h"
#include "platform/dac/db_error.h"
#include "platform/dac/db_query.h"

#include <QThread>

namespace {

const QString KCancelled = QStringLiteral("Cancelled by user");
// Longest text shown of a value that is neither a number, a date nor binary.
constexpr qsizetype KMaxCellText = 102400;

bool IsFloatKind(TDbFieldKind K) {
    switch (K) {
    case TDbFieldKind::Single:
    case TDbFieldKind::Float:
    case TDbFieldKind::Extended:
    case TDbFieldKind::Currency:
    case TDbFieldKind::Bcd:
    case TDbFieldKind::FmtBcd:
        return true;
    default:
        return false;
    }
}

// A statement that writes one row by its key: an UPDATE or a DELETE with a WHERE, after any leading comments.
bool IsRowStatement(QStringView Text) {
    for (;;) {
        Text = Text.trimmed();
        if (Text.startsWith(u"--")) {
            const qsizetype End = Text.indexOf(u'\n');
            Text = End < 0 ? QStringView() : Text.mid(End + 1);
        } else if (Text.startsWith(u"/*")) {
            const qsizetype End = Text.indexOf(u"*/");
            Text = End < 0 ? QStringView() : Text.mid(End + 2);
        } else {
            break;
        }
    }
    const auto Starts = [&](QStringView Word) {
        return Text.size() > Word.size() && Text.startsWith(Word, Qt::CaseInsensitive) && Text[Word.size()].isSpace();
    };
    return (Starts(u"UPDATE") || Starts(u"DELETE")) && Text.contains(u"WHERE", Qt::CaseInsensitive);
}

struct TUnchangedStatement {
    int Line;
    QString Text;
};

// The statements a batch ending on script line BatchEnd named by their numbers: each is the lines from its start up
// to its check line.
QList<TUnchangedStatement> UnchangedStatements(const QString& Batch, int BatchEnd, const QList<qint64>& Numbers) {
    QStringList Lines = Batch.split(u'\n');
    if (!Lines.isEmpty() && Lines.last().trimmed().isEmpty()) Lines.removeLast();
    // The batch's last line sits just above the line it ends on.
    const int First = BatchEnd - int(Lines.size());
    QList<TUnchangedStatement> Out;
    for (const qint64 N : Numbers) {
        const QString Check = KUnchangedRowCheck + QString::number(N) + u')';
        qsizetype At = 0;
        while (At < Lines.size() && Lines[At].trimmed() != Check)
            ++At;
        if (At == Lines.size() || At == 0) continue;
        const auto Begins = [](QStringView L) {
            L = L.trimmed();
            return L.startsWith(u"UPDATE ", Qt::CaseInsensitive) || L.startsWith(u"DELETE ", Qt::CaseInsensitive) ||
                   L.startsWith(u"EXEC(", Qt::CaseInsensitive);
        };
        // A statement whose literal holds line breaks starts above its last line.
        qsizetype Start = At - 1;
        while (Start > 0 && !Begins(Lines[Start]) && !Lines[Start - 1].trimmed().startsWith(KUnchangedRowCheck))
            --Start;
        Out.append({First + int(Start), Lines.mid(Start, At - Start).join(u'\n')});
    }
    return Out;
}

// Kinds whose text is shown whole: dates and times, binary values.
bool IsWholeTextKind(TDbFieldKind K) {
    switch (K) {
    case TDbFieldKind::Date:
    case TDbFieldKind::Time:
    case TDbFieldKind::DateTime:
    case TDbFieldKind::SqlTimeStamp:
    case TDbFieldKind::SqlTimeStampOffset:
        return true;
    default:
        return IsDbBinaryKind(K);
    }
}

QString CellText(const TDbField& F) {
    try {
        if (F.IsNull()) return QStringLiteral("(null)");
        const TDbFieldKind K = F.Kind();
        if (IsFloatKind(K)) {
            try {
                return F.AsString();
            } catch (const EDbError& E) {
                // A float the text conversion refuses is shown as a variant below.
                LogSkipped("a float's text", E);
            }
            try {
                return F.AsVariant().toString();
            } catch (const std::exception& E) {
                LogSkipped("a float cell's text", E);
                return QStringLiteral("#Err");
            }
        }
        QString Text = F.AsString();
        if (!IsWholeTextKind(K) && Text.size() > KMaxCellText) Text.truncate(KMaxCellText);
        return Text;
    } catch (const EDbError& E) {
        LogSkipped("a cell's text", E);
        return QStringLiteral("<Data Read Error>");
    }
}

// Marks a statement running for the scope and closes the query, if any, on every way out.
class TActiveScope {
public:
    TActiveScope(std::atomic<bool>& Active, TDbQuery* Query) : FActive(Active), FQuery(Query) { FActive = true; }
    ~TActiveScope() {
        try {
            if (FQuery) FQuery->Close();
        } catch (...) {
            // A destructor never raises: the statement's outcome is known already.
            LogSkipped("closing a statement at the end of its scope", std::current_exception());
        }
        FActive = false;
    }
    TActiveScope(const TActiveScope&) = delete;
    TActiveScope& operator=(const TActiveScope&) = delete;

private:
    std::atomic<bool>& FActive;
    TDbQuery* FQuery;
};

} // namespace

TStringList SplitFilterText(const QString& Text) {
    auto IsSeparator = [](QChar C) { return C.unicode() <= u' ' || C == u','; };
    TStringList Out;
    const qsizetype N = Text.size();
    qsizetype I = 0;
    while (I < N) {
        while (I < N && IsSeparator(Text[I]))
            ++I;
        if (I >= N) break;
        QString Entry;
        if (Text[I] == u'"') {
            for (++I; I < N; ++I) {
                if (Text[I] != u'"') {
                    Entry += Text[I];
                } else if (I + 1 < N && Text[I + 1] == u'"') {
                    Entry += u'"';
                    ++I;
                } else {
                    ++I;
                    break;
                }
            }
        } else {
            const qsizetype Start = I;
            while (I < N && !IsSeparator(Text[I]))
                ++I;
            Entry = Text.mid(Start, I - Start);
        }
        if (!Entry.isEmpty()) Out.Add(Entry);
    }
    return Out;
}

TBasePhysicalConnect::TBasePhysicalConnect() {
    Trace(1818);
}

TBasePhysicalConnect::~TBasePhysicalConnect() {
    Trace(1819);
}

QString TBasePhysicalConnect::GetSQLConnectText() {
    Trace(1816);
    return QStringLiteral("base connect");
}

std::unique_ptr<TDbQuery> TBasePhysicalConnect::CreateQuery() {
    return nullptr;
}

std::unique_ptr<TDbCommand> TBasePhysicalConnect::CreateSQL() {
    return nullptr;
}

void TBasePhysicalConnect::SetConnection(TBaseConnection* Connect) {
    Trace(1830);
    FConnectInfo = Connect;
    FSchemaToInclude = Connect ? Connect->SchemaToInclude() : QString();
}

bool TBasePhysicalConnect::OpenConnection(TBaseConnection*) {
    Trace(1823);
    FErrorMsg.clear();
    DataLoadFailed = false;
    FStopDataLoad = false;
    FStopCheckTraced = false;
    return false;
}

bool TBasePhysicalConnect::CloseConnection() {
    Trace(1815);
    return false;
}

void TBasePhysicalConnect::ErrConnect(const EDbError& E, bool&) {
    Trace(1820);
    FErrorMsg = E.Message();
}

QString TBasePhysicalConnect::ServerVerAsTxt(int) {
    return QStringLiteral("Unknown Server");
}

bool TBasePhysicalConnect::StopDataLoad() const {
    // Asked for every row of a stream: the trace marks the first check of each load only.
    if (!FStopCheckTraced.load(std::memory_order_relaxed)) {
        FStopCheckTraced.store(true, std::memory_order_relaxed);
        Trace(1834);
    }
    return FStopDataLoad.load() || (InThread && InThread->isInterruptionRequested());
}

bool TBasePhysicalConnect::StopLoad() const {
    Trace(1835);
    return FStopLoad.load() || (InThread && InThread->isInterruptionRequested());
}

bool TBasePhysicalConnect::CheckCancelled() {
    if (!StopDataLoad()) return false;
    FErrorMsg = KCancelled;
    return true;
}

void TBasePhysicalConnect::WriteObjFilter(const QString& Value) {
    FObjFilter = Value;
    ObjFilterList = SplitFilterText(Value);
}

void TBasePhysicalConnect::WriteColFilter(const QString& Value) {
    FColFilter = Value;
    ColFilterList = SplitFilterText(Value);
}

QString TBasePhysicalConnect::SchemaIncClause(const QString& SchemaIncName) const {
    if (FSchemaToInclude.isEmpty() || SchemaIncName.isEmpty()) return QString();
    return IsNullCmd() + u'(' + SchemaIncName + u',' + IsNullTxt() + QStringLiteral(") IN (") + FSchemaToInclude + u')';
}

// Filter entries come from shared project files: their quotes are doubled so an entry stays one literal.
QString TBasePhysicalConnect::FilterLiteral(const QString& Entry) const {
    return EscapeQuotes(Entry, false);
}

QString TBasePhysicalConnect::ExecuteFailureText(const std::exception& E) const {
    return ExceptionText(E);
}

QString TBasePhysicalConnect::GetObjFilterQuery(const QString& ColName, const QString& SchemaIncName) {
    QString Result;
    if (!ColName.isEmpty()) {
        const QString Lead = IsNullCmd() + u'(' + ColName + u',' + IsNullTxt() + QStringLiteral(") NOT LIKE '");
        for (const QString& Entry : ObjFilterList.Lines()) {
            if (Entry.startsWith(u'{')) continue;
            if (!Result.isEmpty()) Result += QStringLiteral(" AND ");
            Result += Lead + FilterLiteral(Entry) + QStringLiteral("' ");
        }
        if (!Result.isEmpty()) Result = u'(' + Result + u')';
    }
    if (const QString Schemas = SchemaIncClause(SchemaIncName); !Schemas.isEmpty()) {
        if (!Result.isEmpty()) Result += QStringLiteral(" AND ");
        Result += Schemas;
    }
    return Result;
}

QString TBasePhysicalConnect::ColFilterClauses(const QString& ColName) const {
    QString Result;
    for (const QString& Entry : ColFilterList.Lines()) {
        if (!Result.isEmpty()) Result += QStringLiteral(" AND ");
        Result += u' ' + ColName + QStringLiteral(" NOT LIKE '") + FilterLiteral(Entry) + QStringLiteral("' ");
    }
    return Result;
}

QString TBasePhysicalConnect::GetColFilterQuery(const QString& ColName) {
    Trace(1822);
    return ColFilterClauses(ColName);
}

QString TBasePhysicalConnect::GetColFilterQuery(const QString& ColName, const QString& SchemaIncName) {
    QString Result = ColFilterClauses(ColName);
    if (const QString Schemas = SchemaIncClause(SchemaIncName); !Schemas.isEmpty()) {
        if (!Result.isEmpty()) Result += QStringLiteral(" AND ");
        Result += Schemas;
    }
    return Result;
}

bool TBasePhysicalConnect::IsStopLoad(const QString& LoadName) {
    return ObjFilterList.IndexOf(u'{' + LoadName + u'}') >= 0;
}

QString TBasePhysicalConnect::BytesToHex(QByteArrayView Data, int Size) {
    return BytesToHexText(Data, Size, false);
}

QString TBasePhysicalConnect::VarBytesToHexLiteral(const QVariant& Value) {
    Trace(1817);
    if (!Value.isValid() || Value.isNull()) return QString();
    if (!Value.canConvert<QByteArray>()) {
        FErrorMsg = QStringLiteral("A %1 value cannot be read as bytes").arg(QString::fromLatin1(Value.typeName()));
        DataLoadFailed = true;
        return QString();
    }
    const QByteArray Bytes = Value.toByteArray();
    if (Bytes.isEmpty()) return QString();
    return QStringLiteral("0x") + BytesToHex(Bytes, int(Bytes.size()));
}

void TBasePhysicalConnect::SetHeader(TDbQuery* RS) {
    Trace(1832);
    try {
        TRowHeader Header;
        Header.SQLConnect = GetSQLConnectText();
        const int Count = RS ? RS->FieldCount() : 0;
        Header.ColHeader.reserve(Count);
        for (int I = 0; I < Count; ++I) {
            if (CheckCancelled()) return;
            const TDbFieldDef& Def = RS->FieldDef(I);
            Header.ColHeader.append(TDataHeader{I, Def.Name, int(Def.Kind), Def.Size, Def.Precision, -1});
        }
        TDataStatus Status = dsHeader;
        if (OnDataHeader) OnDataHeader(this, &Header, Status);
    } catch (const std::exception& Skipped) {
        // A header the receiver cannot take ends nothing: the rows still come.
        LogSkipped("passing the data header", Skipped);
    }
}

void TBasePhysicalConnect::SetRow(TDbQuery* RS, int Status) {
    TRowData Row;
    const int Count = RS ? RS->FieldCount() : 0;
    Row.ColData.reserve(Count);
    for (int I = 0; I < Count; ++I)
        Row.ColData.append(TColData{CellText(RS->Field(I))});
    // Once per row, after its cells: a stop asked while the row was read drops it whole.
    if (CheckCancelled()) return;
    Row.Status = Status;
    TDataStatus Answer = dsRow;
    if (OnDataLoad) OnDataLoad(this, &Row, 0, Answer);
}

void TBasePhysicalConnect::SetExecRow(const QString& Msg, int Icon, int RowsProcessed, int& Status) {
    Trace(1831);
    if (!OnDataLoad) return;
    TRowData Row;
    Row.ColData = {TColData{Msg}, TColData{QString::number(Icon)}};
    Row.Status = Status;
    TDataStatus Answer = TDataStatus(Status);
    OnDataLoad(this, &Row, RowsProcessed, Answer);
    Status = Answer;
}

bool TBasePhysicalConnect::OpenQuery(const QString& Query) {
    Trace(1824);
    FStopCheckTraced = false;
    if (CheckCancelled()) return false;
    if (Query.trimmed().isEmpty()) return false;
    if (!QOpenQry) QOpenQry = CreateQuery();
    TActiveScope Active(DataLoadActive, QOpenQry.get());
    // A failure to open or to fetch reaches the receiver as an error row; ErrorMsg stays as it was.
    auto ReportFailure = [&](const QString& Message) {
        bool Continue = true;
        DoScriptError(this, QStringLiteral("Query Failed\r\n") + Message, Query, Continue, 0);
        return false;
    };
    // what earlier statements left is not this one's
    TakeExecuteWarnings();
    try {
        if (!QOpenQry) throw EZelvoError(QStringLiteral("The connection gives no query component"));
        QOpenQry->SetText(Query);
        QOpenQry->Open();
    } catch (const std::exception& E) {
        if (LostBy(E, Query, FRun.Line)) {
            // The loss is the failure's error, counted once: the query's own row only tells what it met.
            int Status = dsPrint;
            SetExecRow(QStringLiteral("Query Failed\r\n") + ExceptionText(E), 0, 0, Status);
            return false;
        }
        return ReportFailure(ExceptionText(E));
    }
    if (CheckCancelled()) return false;
    SetHeader(QOpenQry.get());
    const qint64 Start = Clock();
    // 2 while the first 100 rows come within 2000 ms, 1 for every row after that mark
    int Mode = 2;
    int Count = 0;
    const int MaxRecords = FConnectInfo ? FConnectInfo->MaxRecords : -1;
    try {
        while (!QOpenQry->Eof()) {
            if (Mode == 2 && Count < 100 && Clock() - Start > 2000) Mode = 1;
            SetRow(QOpenQry.get(), Mode);
            if (DataLoadFailed) return false;
            if (CheckCancelled()) return false;
            ++Count;
            // MaxRecords + 1 rows on purpose: receivers tell a cut result by the extra row
            if (MaxRecords >= 0 && Count > MaxRecords) break;
            QOpenQry->Next();
        }
    } catch (const std::exception& E) {
        return ReportFailure(ExceptionText(E));
    }
    // a column the provider could not read (left out as NULL) is named after the rows, as a warning
    for (const QString& Warning : TakeExecuteWarnings()) {
        int Status = dsPrint;
        SetExecRow(Warning, 2, 0, Status);
    }
    return true;
}

QString TBasePhysicalConnect::ShownStatement(const QString& Statement) const {
    return MaskSqlSecrets(Statement, FConnectInfo ? FConnectInfo->LoadType() : ltSQLServer, 500);
}

bool TBasePhysicalConnect::ExecuteQuery(const QString& Query, int ScriptRowPos) {
    Trace(1821);
    if (Query.trimmed().isEmpty()) return false;
    // A script's tail runs whole, also after a stop.
    if (!FRun.InTail && CheckCancelled()) return false;
    QString Failure;
    qint64 Changed = -1;
    FLastChanged = -1;
    const bool WarnUnchanged = FConnectInfo && FConnectInfo->WarnUnchangedRows;
    // A batch that reports its own unchanged rows is read for them; it is the same session's batch all the same.
    const bool ReadsUnchanged = WarnUnchanged && Query.contains(KUnchangedRowCheck);
    QList<qint64> Unchanged;
    bool Lost = false;
    // what earlier statements left is not this one's
    TakeExecuteWarnings();
    {
        TActiveScope Active(DataLoadActive, nullptr);
        try {
            if (ReadsUnchanged) {
                std::unique_ptr<TDbQuery> Q = CreateQuery();
                if (!Q) throw EZelvoError(QStringLiteral("The connection gives no query component"));
                Q->SetText(Query);
                Q->Open();
                for (; !Q->Eof(); Q->Next())
                    Unchanged << Q->Field(0).AsInt64();
                Q->Close();
            } else {
                if (!QExec) QExec = CreateSQL();
                if (!QExec) throw EZelvoError(QStringLiteral("The connection gives no command component"));
                QExec->SetText(Query);
                Changed = QExec->Execute();
            }
        } catch (const std::exception& E) {
            Failure = ExecuteFailureText(E);
            if (Failure.isEmpty()) Failure = QStringLiteral("The command failed");
            Lost = LostBy(E, Query, ScriptRowPos);
        }
    }
    if (Failure.isEmpty()) {
        FLastChanged = Changed;
        int Status = dsExecute;
        // A row the compare saw that the statement did not find (a float key, a key that differs by case only on a
        // case-sensitive target) is not synchronised: the run says so, with its line.
        const auto Warn = [&](int Line, QStringView Statement) {
            SetExecRow(QStringLiteral("No row was changed (Line:%1)\r\nIn: %2")
                           .arg(QString::number(Line + 1), ShownStatement(Statement.trimmed().toString())),
                       2, ScriptRowPos, Status);
        };
        if (ReadsUnchanged && !Unchanged.isEmpty()) {
            for (const TUnchangedStatement& U : UnchangedStatements(Query, ScriptRowPos, Unchanged))
                Warn(U.Line, U.Text);
        } else if (Changed == 0 && WarnUnchanged && IsRowStatement(Query)) {
            Warn(ScriptRowPos, Query);
        } else {
            SetExecRow(QStringLiteral("Command executed"), 0, ScriptRowPos, Status);
        }
        // the server's own warnings of a statement that ran (a success with information) follow its row
        for (const QString& Warning : TakeExecuteWarnings())
            SetExecRow(QStringLiteral("%1 (Line:%2)\r\nIn: %3")
                           .arg(Warning, QString::number(ScriptRowPos + 1), ShownStatement(Query.trimmed())),
                       2, ScriptRowPos, Status);
        return true;
    }
    FErrorMsg =
        QStringLiteral("%1 (Line:%2)\r\nIn: %3").arg(Failure, QString::number(ScriptRowPos + 1), ShownStatement(Query));
    // A lost session is the run's error, counted once: the statement's own row then only tells what it met.
    int Status = Lost ? dsPrint : dsError;
    SetExecRow(FErrorMsg, Lost ? 0 : 1, 0, Status);
    return Status != dsPleaseStop && Status != dsPause && Status != dsSuspendTable;
}

bool TBasePhysicalConnect::LostBy(const std::exception& E, const QString& Statement, int Line) {
    const bool Before = FRun.SessionLost;
    NoteSessionLoss(E, Statement, Line);
    return !Before && FRun.SessionLost;
}
