/*
 * Builds the T-SQL text that changes a SQL Server target's rows: session settings, transaction
 * blocks, row statements and value literals. SetProject prepares the target schema and the step
 * writer that later calls use. For a value, ClassifyColumn picks a class and ValueLiteral writes
 * the literal; a long value of a max type leaves its tail in FLargeData, which WriteLargePieces
 * turns into append statements. Rows are framed by WriteBeginBlock, BeforeRow, AfterRowStatement,
 * WriteBlockEnd and WriteEndBlock, which share the batch flag, the row counter and the pending
 * identity lines. When transactions are chosen, a guard between batches stops the block after a
 * failure.
 */
#include "datacompare/sqlsvr_data_script.h"

#include "core/base/sql_literals.h"
#include "core/base/text_rules.h"
#include "core/model/base_list.h"
#include "core/model/base_schema.h"
#include "core/model/base_table.h"
#include "core/model/data_compare_result.h"
#include "core/model/general_definition.h"
#include "core/options/data_compare_options.h"
#include "core/options/data_script_options.h"
#include "core/options/options.h"
#include "core/project/data_compare_project.h"
#include "core/project/dc_table.h"
#include "core/script/script_exec.h"
#include "datacompare/cell_value_text.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "sqlserver/sync/sql_script_manager.h"

#include <QRegularExpression>

namespace {

// Counted in UTF-16 units of the value's text. It must stay even: binary values are cut as
// hexadecimal text, and an odd size would split the two digits of a byte.
constexpr qsizetype PieceSize = 2048;

bool InList(const char* List, const QString& Name) {
    return InCommaList(QString::fromLatin1(List), Name);
}

// "varchar(max)" and "varchar (max)" alike, lower case, no brackets.
QString TypeText(const QString& Type) {
    // Lower case comes before the pattern, which looks for "max" in small letters. For example
    // "[VarChar](MAX)" becomes "varchar (max)", the spelling used in the type lists below;
    // "varchar(50)" keeps its form.
    QString T = Type.trimmed().toLower();
    T.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    T.replace(QRegularExpression(QStringLiteral("\\s*\\(\\s*max\\s*\\)")), QStringLiteral(" (max)"));
    return T;
}

// A value that passes is written without quotes, so the pattern admits nothing but a sign, digits,
// one point and an exponent. "5.", ".5" and "-1e10" pass; an empty text, "1,5" and "NaN" do not.
bool IsPlainNumber(const QString& V) {
    static const QRegularExpression Number(QStringLiteral("^[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    return Number.match(V).hasMatch();
}

// Needs the 0x prefix and an even length, so "0x1F" passes and "0x1F2" does not. A bare "0x"
// passes with no digits; a caller that needs at least one byte has to test the size too.
bool IsHexLiteral(const QString& V) {
    if (V.size() < 2 || V.size() % 2 != 0 || V[0] != QLatin1Char('0') ||
        (V[1] != QLatin1Char('x') && V[1] != QLatin1Char('X')))
        return false;
    for (qsizetype I = 2; I < V.size(); ++I) {
        const char16_t C = V[I].unicode();
        if (!((C >= u'0' && C <= u'9') || (C >= u'a' && C <= u'f') || (C >= u'A' && C <= u'F'))) return false;
    }
    return true;
}

// A failed batch under XACT_ABORT has rolled the transaction back, and one that did not compile has left its
// error: either way the rest of the block is compiled but not run, and its end reports the failure.
QString BatchGuard() {
    // The semicolons keep SET from being read as the name of the transaction to roll back.
    return QStringLiteral("IF (@@ERROR <> 0 OR @@TRANCOUNT = 0) BEGIN IF (@@TRANCOUNT > 0) ROLLBACK TRANSACTION; SET "
                          "NOEXEC ON; END");
}

QString Quoted(const QString& V) {
    return SQLSvrQuotedStr(V, true);
}

} // namespace

TSQLSvr_Data_MakeScriptEngine::TSQLSvr_Data_MakeScriptEngine() {
    FLeftBracket = QStringLiteral("[");
    FRightBracket = QStringLiteral("]");
    FIsNull_Stmt = QStringLiteral("IS NULL");
}

// A null project is ignored and the earlier state stays. The base call goes first because the
// lines after it read DData and TargetSchema.
void TSQLSvr_Data_MakeScriptEngine::SetProject(TBaseProject* Value, bool Switched) {
    if (!Value) return;
    TData_MakeScriptEngine::SetProject(Value, Switched);
    if (DData) {
        if (Value->ReadSourceType() == QLatin1String("TMySQLConnection"))
            DData->ServerMode = DCServerModeMySQL;
        else if (Value->ReadSourceType() == QLatin1String("TOracleConnection"))
            DData->ServerMode = DCServerModeOracle;
    }
    FTargetIsAzure = TargetSchema && (TargetSchema->SchemaLevel() == 4 || TargetSchema->SchemaLevel() == 6);
    // The manager writes the steps around the data (keys, triggers); without a SQL Server schema of the target
    // there is nothing to find them in.
    if (Scripter() || !dynamic_cast<TSQLSvrBaseSchema*>(TargetSchema)) return;
    // Built once: a later call returns above while a step writer exists. The same schema is given
    // twice because the steps concern the target alone.
    auto M = std::make_unique<TSQLScriptManager>(TargetSchema, TargetSchema);
    FDependentList =
        std::make_unique<TBaseList>(QStringLiteral("List of Dropped Dependents"), TDependItem::StaticClass());
    // The manager gets a plain pointer while the engine keeps ownership, so FDependentList must
    // live as long as the manager uses it.
    M->WriteDependentList(FDependentList.get());
    if (TDataCompareProject* P = DataProject(); P && P->ReadOptions()) M->WriteOptions(P->ReadOptions());
    M->BasicMode = false;
    M->ScriptHintMode = hmAsPrint;
    M->GenScriptMode = gsmScripter;
    M->GenScriptAs = TargetSchema->SchemaLevel();
    // Hands the manager over, after which M is empty; any further setting has to go above this
    // line.
    WriteScripter(std::move(M));
}

// Tables are searched before views, so a table wins if both match. Name and owner must both match.
// The result is the schema's own object, not a copy, and is null when nothing fits.
TBaseObject* TSQLSvr_Data_MakeScriptEngine::LocateTgtObject(TDCTable* DR) {
    auto* Schema = dynamic_cast<TBaseSchema*>(TargetSchema);
    if (!DR || !Schema) return nullptr;
    for (TBaseList* L : {Schema->Tables(), Schema->Views()})
        if (L)
            for (TPersistent* O : *L)
                if (auto* B = dynamic_cast<TBaseObject*>(O);
                    B && SameText(B->ReadName(), DR->TgtTable) && SameText(B->ReadOwner(), DR->TgtOwner))
                    return B;
    return nullptr;
}

// Null when there are no options or they are of another kind, so callers test the result before
// use.
TSQLSvrDataScriptOptions* TSQLSvr_Data_MakeScriptEngine::SqlOptions() const {
    return dynamic_cast<TSQLSvrDataScriptOptions*>(ScriptOptions());
}

// Without SQL Server options the answer is no, and the script is written without transactions or
// guards.
bool TSQLSvr_Data_MakeScriptEngine::Transactions() const {
    TSQLSvrDataScriptOptions* O = SqlOptions();
    return O && O->AddTransactions_toScript();
}

// Here missing options mean yes, the opposite default to Transactions.
bool TSQLSvr_Data_MakeScriptEngine::KeepBreaks() const {
    TBaseDataScriptOptions* O = ScriptOptions();
    return !O || O->Keep_CR_or_LF();
}

// The number returned selects the branch of ValueLiteral and tells WriteLargePieces whether the
// pieces are binary. The order of the tests matters: the CLR conversion comes first, then the
// large and binary target types, then the base type.
int TSQLSvr_Data_MakeScriptEngine::ClassifyColumn(const TDCColumn* Column) const {
    if (Column->IsTgtClr) {
        TDataCompareProject* P = DataProject();
        if (P && P->ReadOptions() && P->ReadOptions()->ReadDataCompareOptions() &&
            P->ReadOptions()->ReadDataCompareOptions()->ConvertCLRDataTypes_ToBinary())
            return 12;
    }
    // The declared type and the base type are kept apart, since an alias type has both. If the
    // base type is unknown the declared one stands in for it.
    const QString Target = TypeText(Column->ReadTgtType());
    QString T = TypeText(Column->TgtBaseType);
    if (T.isEmpty()) T = Target;
    // A name with a point, such as "dbo.Code", is not a built-in type name, so it skips these
    // tests and its base type decides.
    if (!Target.isEmpty() && !Target.contains(QLatin1Char('.'))) {
        if (InList(",binary,image,varbinary,varbinary (max),", Target)) return 6;
        if (InList(",ntext,text,nvarchar (max),varchar (max),", Target))
            return InList(",nchar,ntext,nvarchar,xml,", T) ? 5 : 4;
    }
    // With neither type known the value is treated as nvarchar, which gives a quoted Unicode
    // literal, class 2.
    if (T.isEmpty()) T = QStringLiteral("nvarchar");
    if (InList(",nchar,ntext,nvarchar,xml,", T)) return T == QLatin1String("xml") ? 7 : T == u"ntext" ? 1 : 2;
    if (InList(",decimal,float,money,numeric,smallmoney,real,", T)) return 8;
    if (InList(",geography,geometry,hierarchyid,char,varchar,uniqueidentifier,text,", T)) return 1;
    if (InList(",datetime,datetime2,datetimeoffset,date,time,smalldatetime,timestamp,", T)) return 9;
    if (T == u"bit") return 10;
    if (InList(",binary,image,varbinary,", T)) return 6;
    if (T == u"sql_variant") return 3;
    return 0;
}

// Line breaks get special treatment if both the caller and the options allow it. Otherwise the
// text is quoted as it stands and FDoAsExec is left alone; this method sets that flag but does not
// clear it.
QString TSQLSvr_Data_MakeScriptEngine::QuoteText(const QString& Text, bool Quoted, bool Unicode, bool BreaksAllowed) {
    if (BreaksAllowed && KeepBreaks()) {
        bool Breaks = false;
        const QString S = MakeSQLLiteral(Text, Quoted, Unicode, QStringLiteral("+"), Breaks);
        // Character functions in a value make the statement an EXEC text (any literal of the row asks for it).
        if (Breaks) FDoAsExec = true;
        return S;
    }
    return SQLSvrQuotedStr(Text, Quoted);
}

QString TSQLSvr_Data_MakeScriptEngine::StringLiteral(const QString& Value, const QString& TypeName, bool Quoted,
                                                     bool Unicode) {
    // Only the max types take .WRITE appends; every other type is written in one literal, however long (a
    // binary(n) or varbinary(n) value cut into .WRITE pieces would fail on the server).
    const bool Max = InList(",nvarchar (max),varchar (max),varbinary (max),", TypeName);
    // Example: 5000 characters for an nvarchar(max) column become pieces of 2048, 2048 and 904.
    // The first is returned for the row's own statement and the other two wait in FLargeData. A
    // value of exactly 2048 stays whole.
    if (!Max || Value.size() <= PieceSize) return QuoteText(Value, Quoted, Unicode, TypeName != u"xml");
    QStringList Pieces;
    qsizetype At = 0;
    while (At < Value.size()) {
        // The loop below can only lengthen a piece. If unit 2048 is a CR followed by LF and a
        // letter, N grows to 2049, then to 2050, and stops at the letter. The surrogate test keeps
        // the two halves of one character together.
        qsizetype N = qMin(PieceSize, Value.size() - At);
        // A piece never ends in a line break or backslash: the literal's line continuation and CR LF pairs stay
        // whole.
        while (At + N < Value.size() && (Value[At + N - 1] == u'\r' || Value[At + N - 1] == u'\n' ||
                                         Value[At + N - 1] == u'\\' || Value[At + N - 1].isHighSurrogate()))
            ++N;
        Pieces << Value.mid(At, N);
        At += N;
    }
    // The queue keeps the order of the text, because the pieces are later appended one after
    // another.
    for (qsizetype I = 1; I < Pieces.size(); ++I)
        FLargeData << QuoteText(Pieces[I], Quoted, Unicode, true);
    return QuoteText(Pieces.first(), Quoted, Unicode, true);
}

// A sql_variant keeps the type of the value put into it, so the literal carries an explicit CAST.
// Kinds 20 to 30 are reduced by 20 and others by 10: 13 and 23 both give 3, an int.
QString TSQLSvr_Data_MakeScriptEngine::VariantLiteral(const QString& Value, int CellKind) {
    const int N = CellKind >= 20 && CellKind <= 30 ? CellKind - 20 : CellKind - 10;
    switch (N) {
    case 2:
    case 16:
    case 17:
        if (IsPlainNumber(Value)) return QStringLiteral("CAST(%1 as smallint)").arg(Value);
        break;
    case 3:
        if (IsPlainNumber(Value)) return QStringLiteral("CAST(%1 as int)").arg(Value);
        break;
    case 4: {
        QString V = Value;
        // A decimal comma becomes a point, the form T-SQL reads. "12,50" turns into 12.50 with the
        // point at index 2, so the scale is 5 - 2 - 1 = 2 and the result is CAST(12.50 as
        // numeric(15, 2)).
        if (const qsizetype Comma = V.indexOf(u','); Comma >= 0) V[Comma] = u'.';
        if (!IsPlainNumber(V)) break;
        const qsizetype Dot = V.indexOf(u'.');
        return QStringLiteral("CAST(%1 as numeric(15, %2))").arg(V).arg(Dot < 0 ? 0 : V.size() - Dot - 1);
    }
    case 5:
        if (IsPlainNumber(Value)) return QStringLiteral("CAST(%1 as float)").arg(Value);
        break;
    case 6:
        if (IsPlainNumber(Value)) return QStringLiteral("CAST(%1 as money)").arg(Value);
        break;
    case 7:
        return QStringLiteral("CAST(%1 as DateTime)").arg(Quoted(Value));
    case 9:
        // The length given is the number of characters in the literal, which exceeds its number of
        // bytes, so it cuts nothing off: 0x1234 is two bytes and gets VarBinary(6). A bare "0x"
        // goes on to the text form.
        if (IsHexLiteral(Value) && Value.size() > 2)
            return QStringLiteral("CAST(%1 as VarBinary(%2))").arg(Value).arg(Value.size());
        break;
    case 11:
        return Value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || Value == u"1"
                   ? QStringLiteral("CAST(1 as bit)")
                   : QStringLiteral("CAST(0 as bit)");
    case 19:
    case 20:
    case 21:
        if (IsPlainNumber(Value)) return QStringLiteral("CAST(%1 as BigInt)").arg(Value);
        break;
    default:
        break;
    }
    // Anything else, and a value that is not the number its type promises, as Unicode text.
    return QStringLiteral("CAST(N%1 as NVarChar(%2))").arg(Quoted(Value)).arg(qMax<qsizetype>(1, Value.size()));
}

// Turns one value into the text that stands for it in a statement. It may also add pieces to
// FLargeData, so WriteLargePieces has to run for this column before another long value is written.
// Throws EDataScriptError for a value that cannot be written as binary.
QString TSQLSvr_Data_MakeScriptEngine::ValueLiteral(const QString& Value, const TDCColumn* Column, bool InQuotes,
                                                    int CellKind) {
    const QString Q = InQuotes ? QStringLiteral("'") : QString();
    const QString Target = TypeText(Column->ReadTgtType());
    const auto Binary = [&](const QString& Hex) {
        // An empty value is written as 0x, the zero-length binary constant, since an empty text
        // would leave a gap in the statement.
        if (Hex.isEmpty() || Hex.compare(QLatin1String("0x"), Qt::CaseInsensitive) == 0) return QStringLiteral("0x");
        // Binary goes in unchanged: anything but hexadecimal text would change the statement.
        if (!IsHexLiteral(Hex))
            throw EDataScriptError(QStringLiteral("The value of %1 is not a binary value the script can write")
                                       .arg(Column->TgtCol)
                                       .toStdString());
        return StringLiteral(Hex, Target, false, false);
    };
    switch (ClassifyColumn(Column)) {
    case 1:
        // Text of every character type is Unicode: an 8-bit literal passes through the database's code page, and
        // a character outside it would become "?".
        if (const QString Base = TypeText(Column->TgtBaseType);
            InList(",geography,geometry,hierarchyid,uniqueidentifier,", Base.isEmpty() ? Target : Base))
            return Q + Quoted(Value) + Q;
        return Q + QStringLiteral("N") + Quoted(Value) + Q;
    case 2:
    case 7:
        return Q + QStringLiteral("N") + Quoted(Value) + Q;
    case 3:
        return VariantLiteral(Value, CellKind);
    case 4:
    case 5:
        return QStringLiteral("N") + Q + StringLiteral(Value, Target, true, true) + Q;
    case 6:
        return Binary(Value);
    case 8: {
        QString V = Value;
        // Only the first comma is replaced. "12,5" becomes 12.5 and goes in unquoted; "1.234,5"
        // becomes "1.234.5", fails the number test, and the unchanged value is written as quoted
        // text.
        if (const qsizetype Comma = V.indexOf(u','); Comma >= 0) V[Comma] = u'.';
        return IsPlainNumber(V) ? V : Q + Quoted(Value) + Q;
    }
    case 9:
        return Q + Quoted(Value) + Q;
    case 10:
        // The words false and true become 0 and 1 in whatever case they are written; a number
        // stays as it is.
        if (Value.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return QStringLiteral("0");
        if (Value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return QStringLiteral("1");
        return IsPlainNumber(Value) ? Value : Q + Quoted(Value) + Q;
    case 12:
        // Two digits a character: a character above 255 would make the digits ambiguous.
        for (QChar C : Value)
            if (C.unicode() > 255)
                throw EDataScriptError(
                    QStringLiteral("The value of %1 cannot be written as binary").arg(Column->TgtCol).toStdString());
        return Binary(QStringLiteral("0x") + StrToHexText(Value, false));
    default:
        // Only a number goes in as it is; any other text is quoted, so it cannot change the statement.
        return IsPlainNumber(Value) ? Value : Q + QStringLiteral("N") + Quoted(Value) + Q;
    }
}

// The row's own statement must already have stored the first piece, as these updates only add to
// it. A NULL offset makes .WRITE append at the end, so the order of the pieces is the order of the
// text. The 5000-character value above gives two updates here.
void TSQLSvr_Data_MakeScriptEngine::WriteLargePieces(TDC_Result*, TDCTable* Table, const TDCColumn* Column) {
    const bool Binary = ClassifyColumn(Column) == 6 || ClassifyColumn(Column) == 12;
    const QString Key = BuildKeyPredicate(nullptr, Table, false);
    for (const QString& Piece : std::as_const(FLargeData)) {
        // The prefix is added here because a queued binary piece is bare digits, only the first
        // one having kept the value's 0x.
        const QString V = (Binary ? QStringLiteral("0x") : QStringLiteral("N")) + Piece;
        if (!AddOnText.isEmpty()) AddOnText += QStringLiteral("\r\n");
        AddOnText += QStringLiteral("UPDATE %1 SET %2.WRITE(%3,NULL,NULL) WHERE %4")
                         .arg(TableName(Table), Bracketed(Column->TgtCol), V, Key);
    }
    // Emptied so that the next long value does not append this column's pieces.
    FLargeData.clear();
}

QString TSQLSvr_Data_MakeScriptEngine::TableName(TDCTable* Table) const {
    if (Table->TgtOwner.isEmpty()) return Bracketed(Table->TgtTable);
    return Bracketed(Table->TgtOwner) + QLatin1Char('.') + Bracketed(Table->TgtTable);
}

// USE comes before the session settings and the user's own script, so that script runs in the
// target database with these settings in force. A blank one is left out.
void TSQLSvr_Data_MakeScriptEngine::WriteScriptHeader() {
    TData_MakeScriptEngine::WriteScriptHeader();
    if (TSQLSvrDataScriptOptions* O = SqlOptions(); O && O->AddUseDatabase_toScript() && TargetSchema)
        FScript << QStringLiteral("USE ") + Bracketed(TargetSchema->DatabaseName) << QStringLiteral("GO");
    WriteSessionSettings();
    if (TBaseDataScriptOptions* O = ScriptOptions(); O && !O->PreScript().trimmed().isEmpty())
        FScript << O->PreScript();
}

// Dates are written as quoted text, which the server may read by DATEFORMAT, so the order of year,
// month and day is fixed here. XACT_ABORT makes a run-time error roll the transaction back, which
// the guard then sees as @@TRANCOUNT = 0.
void TSQLSvr_Data_MakeScriptEngine::WriteSessionSettings() {
    FScript << QStringLiteral("SET ANSI_NULLS, ANSI_PADDING, ANSI_WARNINGS, ARITHABORT, QUOTED_IDENTIFIER, "
                              "CONCAT_NULL_YIELDS_NULL, XACT_ABORT, NOCOUNT ON")
            << QStringLiteral("GO") << QStringLiteral("SET DATEFORMAT YMD") << QStringLiteral("GO")
            << QStringLiteral("SET NUMERIC_ROUNDABORT OFF") << QStringLiteral("GO");
}

// Sets XACT_ABORT again so that the batches after the queued steps start with it on, whatever
// those steps left behind.
void TSQLSvr_Data_MakeScriptEngine::AfterQueuedSteps() {
    FScript << QStringLiteral("SET XACT_ABORT ON") << QStringLiteral("GO");
}

void TSQLSvr_Data_MakeScriptEngine::WriteTailStart() {
    // A run stopped inside a block goes on here: the statements run again, and the block is not kept.
    if (!Transactions()) return;
    // NOEXEC has to be lifted first, in its own batch; while it is on, the ROLLBACK would be
    // compiled but not run.
    FScript << QStringLiteral("SET NOEXEC OFF") << QStringLiteral("GO")
            << QStringLiteral("IF (@@TRANCOUNT > 0) ROLLBACK TRANSACTION") << QStringLiteral("GO");
}

void TSQLSvr_Data_MakeScriptEngine::WriteBeginBlock() {
    FIdentityOff.clear();
    // The test prevents nesting. A second BEGIN TRANSACTION would raise @@TRANCOUNT to 2, and the
    // single COMMIT at the block's end would leave the transaction open.
    if (Transactions()) FScript << QStringLiteral("IF (@@TRANCOUNT = 0) BEGIN TRANSACTION") << QStringLiteral("GO");
}

void TSQLSvr_Data_MakeScriptEngine::WriteBatchGuard() {
    if (Transactions()) FScript << BatchGuard();
}

void TSQLSvr_Data_MakeScriptEngine::WriteEndBlock(const QString&) {
    const QString Server = TargetSchema ? TargetSchema->ServerName : QString();
    const QString Db = TargetSchema ? TargetSchema->DatabaseName : QString();
    const QString Where = EscapeQuotes(Server + QLatin1Char('.') + Db, false);
    if (!Transactions()) {
        // Without a transaction nothing tells whether every batch ran; the end claims no success.
        FScript << FIdentityOff;
        FIdentityOff.clear();
        FScript << QStringLiteral("PRINT 'Data Update of %1 complete'").arg(Where) << QStringLiteral("GO");
        return;
    }
    // The order matters. The guard rolls back a failed block, NOEXEC OFF lets statements run
    // again, the pending identity lines follow, and then @@TRANCOUNT tells the outcome: 0 means
    // the block was rolled back and prints the failure, otherwise it is committed.
    WriteBatchGuard();
    FScript << QStringLiteral("GO") << QStringLiteral("SET NOEXEC OFF") << QStringLiteral("GO");
    FScript << FIdentityOff;
    FIdentityOff.clear();
    FScript << QStringLiteral("IF (@@TRANCOUNT = 0)") << QStringLiteral("BEGIN")
            << QStringLiteral("   PRINT 'Data Update of %1 failed'").arg(Where) << QStringLiteral("END ELSE")
            << QStringLiteral("BEGIN") << QStringLiteral("   COMMIT TRANSACTION")
            << QStringLiteral("    PRINT 'Data Update of %1 was successful'").arg(Where) << QStringLiteral("END")
            << QStringLiteral("GO");
}

void TSQLSvr_Data_MakeScriptEngine::BeforeRow() {
    // Every batch of rows declares it, also one of inserts only: the runner sends a batch that declares a variable
    // whole, so a failed statement cannot leave the batch's later statements to run outside its transaction.
    if (FBatchDeclared) return;
    // A table variable lives until the next GO, and declaring it twice in a batch is an error. The
    // flag keeps it to one per batch, and WriteBlockEnd clears it.
    FScript << QStringLiteral("DECLARE %1 TABLE (n int)").arg(KUnchangedRowsTable);
    FBatchDeclared = true;
}

// Numbers the checked statements within a batch: after the reset in WriteBlockEnd the first gets
// 1, the next 2. The number is what the batch's result shows in its n column.
void TSQLSvr_Data_MakeScriptEngine::AfterRowStatement() {
    FScript << KUnchangedRowCheck + QString::number(++FCheckedRows) + QLatin1Char(')');
}

// Closes a batch of rows. The query on the table variable has to precede GO, where the variable
// ends. With Rows at 0 the batch is closed without a progress message.
void TSQLSvr_Data_MakeScriptEngine::WriteBlockEnd(quint32 Rows) {
    if (FCheckedRows > 0) {
        // Only a batch with such a row answers with a result, so a plain run shows no empty ones.
        FScript << QStringLiteral("IF EXISTS (SELECT * FROM %1) SELECT n AS [No row was changed] FROM %1 ORDER BY n")
                       .arg(KUnchangedRowsTable);
        FCheckedRows = 0;
    }
    FBatchDeclared = false;
    FScript << QStringLiteral("GO");
    if (Rows == 0) return;
    // Placed before the PRINT so that a failed batch is not reported as sent.
    WriteBatchGuard();
    FScript << QStringLiteral("PRINT N'Sent %1 block of rows to %2'")
                   .arg(Rows)
                   .arg(EscapeQuotes(TargetSchema ? TargetSchema->DatabaseName : QString(), false))
            << QStringLiteral("GO");
    WriteBatchGuard();
}

void TSQLSvr_Data_MakeScriptEngine::WriteBeforeData() {
    // GO separates the two statements because DISABLE TRIGGER directly after a statement without a
    // closing semicolon is a syntax error.
    if (TSQLSvrDataScriptOptions* O = SqlOptions(); O && O->DisableDataDDLTriggers())
        FScript << QStringLiteral("PRINT N'Disable DDL Triggers'") << QStringLiteral("GO")
                << QStringLiteral("DISABLE TRIGGER ALL ON DATABASE") << QStringLiteral("GO");
}

void TSQLSvr_Data_MakeScriptEngine::WriteAfterData() {
    TSQLSvrDataScriptOptions* O = SqlOptions();
    auto* Schema = dynamic_cast<TBaseSchema*>(TargetSchema);
    if (!O || !O->DisableDataDDLTriggers() || !Schema || !Schema->DDLTriggers()) return;
    // Only the triggers that were on before the script are switched on again.
    for (TPersistent* P : *Schema->DDLTriggers())
        if (auto* T = dynamic_cast<TTrigger*>(P); T && T->Enabled)
            FScript << QStringLiteral("ENABLE TRIGGER %1 ON DATABASE").arg(Bracketed(T->ReadName()))
                    << QStringLiteral("GO");
}

void TSQLSvr_Data_MakeScriptEngine::WriteIdentityOn(TDC_Result* R) {
    TDCTable* Table = MappedTable(R);
    if (!Table) {
        FScript << QStringLiteral("-- ERROR: Cannot locate mapped table during set identity for index %1")
                       .arg(R->MappedTableIndex);
        return;
    }
    // SQL Server allows IDENTITY_INSERT on for one table per session, so nothing is written while
    // it is already on. A table with deletes alone does not need it.
    if (FIdentityOn || (R->DiffSelTotal <= 0 && R->InSrcTotal <= 0)) return;
    bool Identity = false;
    for (int I = 0; I < Table->MappedCols()->Count(); ++I)
        if (const TDCColumn* C = Table->MappedCols()->GetItem(I); C->Active() && C->IsTgtIdentity) Identity = true;
    if (!Identity) return;
    // Goes to FPreScript rather than FScript, unlike the message for an unmapped table above.
    FPreScript << QStringLiteral("SET IDENTITY_INSERT %1 ON").arg(TableName(Table)) << QStringLiteral("GO");
    if (Transactions()) FPreScript << BatchGuard();
    FIdentityOn = true;
    Table->IdentInsIsON = true;
}

void TSQLSvr_Data_MakeScriptEngine::WriteIdentityOff(TDC_Result* R) {
    if (!FIdentityOn) return;
    TDCTable* Table = MappedTable(R);
    // Written by the block end, after the guard is lifted: a failed block must still switch it off, or the next
    // table's ON fails.
    if (Table) {
        FIdentityOff << QStringLiteral("SET IDENTITY_INSERT %1 OFF").arg(TableName(Table)) << QStringLiteral("GO");
        Table->IdentInsIsON = false;
    }
    // Cleared even when no mapped table is found; otherwise WriteIdentityOn would skip the tables
    // that follow.
    FIdentityOn = false;
}

// Announces a step with its row count, taking the names from the result when no mapped table is
// found. With comments turned off neither the message nor its guard is written.
void TSQLSvr_Data_MakeScriptEngine::Before(const QString& What, qint64 Count, const QString& Note, TDC_Result* R) {
    TDCTable* Table = MappedTable(R);
    const QString Owner = Table ? Table->TgtOwner : R->TgtOwner;
    const QString Name = Table ? Table->TgtTable : R->TgtName;
    if (TBaseDataScriptOptions* O = ScriptOptions(); !O || O->AddComments()) {
        FScript << QStringLiteral("PRINT N'%1 %2 rows %3'")
                       .arg(What)
                       .arg(Count)
                       .arg(EscapeQuotes(Note + Owner + QLatin1Char('.') + Name, false))
                << QStringLiteral("GO");
        WriteBatchGuard();
    }
}

// InTgtTotal counts the rows found only in the target, which are the ones to delete. A project
// must be set, as the notes are kept there; the warning goes both to the notes and into the
// script.
void TSQLSvr_Data_MakeScriptEngine::BeforeDeletes(TDC_Result* R) {
    TDataCompareProject* P = DataProject();
    const auto* O = P && P->ReadOptions()
                        ? dynamic_cast<const TSQLDataCompareOptions*>(P->ReadOptions()->ReadDataCompareOptions())
                        : nullptr;
    if (O && O->ReadWithNoLock()) {
        // A row the read without locks missed shows as only in the target: the deletes are what it puts at risk.
        const QString Warning = QStringLiteral("%1.%2 - the compare read without locks (NOLOCK): rows it missed in "
                                               "the source are among the %3 rows to remove; check them before "
                                               "running the script.")
                                    .arg(R->TgtOwner, R->TgtName)
                                    .arg(R->InTgtTotal);
        P->Notes << Warning;
        FScript << QStringLiteral("PRINT N%1").arg(Quoted(QStringLiteral("Warning: ") + Warning))
                << QStringLiteral("GO");
        WriteBatchGuard();
    }
    Before(QStringLiteral("Deleting"), R->InTgtTotal, QStringLiteral("from "), R);
    DataProject()->Notes
        << QStringLiteral("%1.%2 - %3 rows to remove.").arg(R->TgtOwner, R->TgtName).arg(R->InTgtTotal);
}

void TSQLSvr_Data_MakeScriptEngine::BeforeUpdates(TDC_Result* R) {
    Before(QStringLiteral("Updating"), R->DiffSelTotal, QStringLiteral("into "), R);
    DataProject()->Notes
        << QStringLiteral("%1.%2 - %3 rows to update.").arg(R->TgtOwner, R->TgtName).arg(R->DiffSelTotal);
}

void TSQLSvr_Data_MakeScriptEngine::BeforeInserts(TDC_Result* R) {
    Before(QStringLiteral("Inserting"), R->InSrcTotal, QStringLiteral("into "), R);
    DataProject()->Notes
        << QStringLiteral("%1.%2 - %3 rows to insert.").arg(R->TgtOwner, R->TgtName).arg(R->InSrcTotal);
}

// Ends with an open bracket that the caller fills and closes. The values must follow in the order
// of the mapped columns and skip the same ones, inactive or not scriptable, or they land in the
// wrong columns. Two columns give "INSERT INTO [dbo].[T] ([A],[B]) VALUES(".
QString TSQLSvr_Data_MakeScriptEngine::InsertPrefix(TDC_Result*, TDCTable* Table) {
    QStringList Names;
    for (int I = 0; I < Table->MappedCols()->Count(); ++I) {
        const TDCColumn* C = Table->MappedCols()->GetItem(I);
        if (C->Active() && !C->TgtNotScriptable) Names << Bracketed(C->TgtCol);
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES(").arg(TableName(Table), Names.join(QLatin1Char(',')));
}

// Stops after the table name; the SET list and the key condition have to be added to it.
QString TSQLSvr_Data_MakeScriptEngine::UpdatePrefix(TDC_Result*, TDCTable* Table) {
    return QStringLiteral("UPDATE ") + TableName(Table);
}

// Must be followed by a key condition: run as it stands, the statement would delete every row of
// the table.
QString TSQLSvr_Data_MakeScriptEngine::DeletePrefix(TDC_Result*, TDCTable* Table) {
    return QStringLiteral("DELETE from ") + TableName(Table);
}
