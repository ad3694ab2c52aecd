/*
 * Writes the differences of a data compare as a script for Oracle's command-line client. The
 * overrides give the base engine its pieces: session settings, remarks, the start of each
 * statement and the literal of each value. A row's insert or update prefix has to be built before
 * its literals, because the prefix fills FLobVariables through BuildLobBlock and ValueLiteral then
 * answers with a variable's name for a column in that map. The block's opening goes out with the
 * prefix, while its end waits in AddOnText. A number, date or binary value that cannot be written
 * throws EDataScriptError.
 */
#include "datacompare/oracle_data_script.h"

#include "core/base/sql_literals.h"
#include "core/base/text_rules.h"
#include "core/model/base_list.h"
#include "core/model/base_schema.h"
#include "core/model/data_compare_result.h"
#include "core/options/data_script_options.h"
#include "core/project/data_compare_project.h"
#include "core/project/dc_table.h"
#include "datacompare/cell_value_text.h"
#include "oracle/oracle_script_manager.h"
#include "schema/oracle/oracle_schema.h"

#include <QRegularExpression>

namespace {

// Counted in characters of the cell's text, and used both as the threshold for a variable and as
// the length of a piece. Binary given as "0x" and digits takes two characters for the mark and two
// for each byte, so 749 bytes (1,500 characters) stay a literal and 750 bytes go into a variable.
constexpr qsizetype LobLimit = 1500;

bool InList(const char* List, const QString& Name) {
    return InCommaList(QString::fromLatin1(List), Name);
}

// Decides whether a value may stand in the script without quotes. "12", "12.", ".5" and "1e-3"
// pass; an empty text, a lone "." and "1,5" do not, so a decimal comma has to be replaced before
// the call.
bool IsPlainNumber(const QString& V) {
    static const QRegularExpression Number(QStringLiteral("^[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    return Number.match(V).hasMatch();
}

// Two digits make a byte, so an odd count is refused: HexValue treats "0x123" as ordinary text and
// converts its characters instead.
bool IsHexDigits(QStringView V) {
    if (V.isEmpty() || V.size() % 2 != 0) return false;
    for (QChar Ch : V) {
        const char16_t C = Ch.unicode();
        if (!((C >= u'0' && C <= u'9') || (C >= u'a' && C <= u'f') || (C >= u'A' && C <= u'F'))) return false;
    }
    return true;
}

// The candidates for a variable in BuildLobBlock. Each binary type of IsBinaryType must be in this
// list too, or its long values would not reach the block.
bool IsLobType(const QString& T) {
    return InList(",bfile,blob,clob,long,long raw,nclob,raw,", T);
}
bool IsBinaryType(const QString& T) {
    return InList(",bfile,blob,long raw,raw,", T);
}

QString BaseType(const TDCColumn* C) {
    // A column without a known base type is handled as varchar2, so its value becomes a quoted
    // text literal.
    const QString T = C->TgtBaseType.trimmed().toLower();
    return T.isEmpty() ? QStringLiteral("varchar2") : T;
}

// "0x" and hexadecimal digits, as the reader gives binary; any other text as the hexadecimal of its characters.
QString HexValue(const QString& Value, const TDCColumn* C) {
    if (Value.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) && IsHexDigits(QStringView(Value).mid(2)))
        return Value;
    // IsHexDigits refuses an empty run of digits, so a bare "0x" gets past the test above. It
    // means an empty value and must not be turned into the hexadecimal of the characters "0" and
    // "x".
    if (Value.compare(QLatin1String("0x"), Qt::CaseInsensitive) == 0) return QString();
    return QStringLiteral("0x") + (C->IsTgtUnicode ? StrToHexText(Value, false) : AnsiToHexText(Value.toLatin1()));
}

struct TDateParts {
    QString Date, Time, Fraction, Zone;
};

// The reader's ISO texts: "yyyy-mm-dd", "yyyy-mm-dd hh:nn:ss[.f]" with an optional zone, or "hh:nn:ss".
bool ReadDate(const QString& Value, TDateParts& P) {
    static const QRegularExpression Re(QStringLiteral(
        "^(\\d{4}-\\d{2}-\\d{2})?(?:[ T]?(\\d{2}:\\d{2}:\\d{2})(\\.\\d{1,9})?)?(?: ?([+-]\\d{2}:\\d{2}|Z|UTC))?$"));
    const QRegularExpressionMatch M = Re.match(Value.trimmed());
    // Every group of the pattern is optional, so an empty text or a zone alone would match; at
    // least a date or a time is required here.
    if (!M.hasMatch() || (M.captured(1).isEmpty() && M.captured(2).isEmpty())) return false;
    P = {M.captured(1), M.captured(2), M.captured(3), M.captured(4)};
    // The TZH:TZM mask reads a numeric offset, so both names of UTC are turned into one.
    if (P.Zone == u"Z" || P.Zone == u"UTC") P.Zone = QStringLiteral("+00:00");
    return true;
}

} // namespace

QString OracleLiteral(const QString& Text, bool AllowUnicode) {
    const QString S = MakeUnistrLiteral(QuotedSQLStr(Text, false), QStringLiteral("||"), AllowUnicode, true);
    if (S.startsWith(QLatin1String("unistr("), Qt::CaseInsensitive)) return S;
    return u'\'' + S + u'\'';
}

TOracle_Data_MakeScriptEngine::TOracle_Data_MakeScriptEngine() {
    FLineTerm = QStringLiteral(";");
    FIsNull_Stmt = QStringLiteral("IS NULL");
}

void TOracle_Data_MakeScriptEngine::SetProject(TBaseProject* Value, bool Switched) {
    if (!Value) return;
    TData_MakeScriptEngine::SetProject(Value, Switched);
    if (!DData) return;
    // The mode follows the kind of the source connection, with Oracle as the answer for any kind
    // not tested below. It is set on each call, also when the script manager already exists.
    DData->ServerMode = DCServerModeOracle;
    if (Value->ReadSourceType() == QLatin1String("TMySQLConnection"))
        DData->ServerMode = DCServerModeMySQL;
    else if (Value->ReadSourceType() == QLatin1String("TSQLConnection"))
        DData->ServerMode = DCServerModePlain;
    // The manager writes the steps around the data (keys, triggers) from the target's Oracle schema.
    if (Scripter() || !dynamic_cast<TOracleSchema*>(TargetSchema)) return;
    // Created once and kept: a later SetProject returns before this line while a manager exists.
    // Both schema arguments are the target's, since the steps around the data concern the target
    // alone.
    auto M = std::make_unique<TOracleScriptManager>(TargetSchema, TargetSchema);
    FDependentList =
        std::make_unique<TBaseList>(QStringLiteral("List of Dropped Dependents"), TDependItem::StaticClass());
    // The manager receives a bare pointer; the engine keeps ownership of the list in
    // FDependentList.
    M->WriteDependentList(FDependentList.get());
    if (TDataCompareProject* P = DataProject(); P && P->ReadOptions()) M->WriteOptions(P->ReadOptions());
    M->BasicMode = false;
    M->WithBrackets = true;
    M->ScriptHintMode = hmAsPrint;
    M->GenScriptMode = gsmScripter;
    WriteScripter(std::move(M));
}

// Finds the target table or view by exact, case-sensitive name and owner. Tables are searched
// before views, so a table wins if both lists hold a match. The result is null without a row,
// without a schema or without a match.
TBaseObject* TOracle_Data_MakeScriptEngine::LocateTgtObject(TDCTable* DR) {
    auto* Schema = dynamic_cast<TBaseSchema*>(TargetSchema);
    if (!DR || !Schema) return nullptr;
    // The owner counts: two owners may each have a table of that name.
    for (TBaseList* L : {Schema->Tables(), Schema->Views()})
        if (L)
            for (TPersistent* O : *L)
                if (auto* B = dynamic_cast<TBaseObject*>(O);
                    B && B->ReadName() == DR->TgtTable && B->ReadOwner() == DR->TgtOwner)
                    return B;
    return nullptr;
}

// Oracle folds an unquoted name to upper case, so ORDERS can stay bare, while Orders must become
// "Orders" to be found. A quote inside is doubled: a"b becomes "a""b".
QString TOracle_Data_MakeScriptEngine::Bracketed(const QString& Name) const {
    static const QRegularExpression Plain(QStringLiteral("^[A-Z][A-Z0-9_$#]*$"));
    if (Plain.match(Name).hasMatch()) return Name;
    QString N = Name;
    return u'"' + N.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

QString TOracle_Data_MakeScriptEngine::Name(const QString& Owner, const QString& Table) const {
    return Owner.isEmpty() ? Bracketed(Table) : Bracketed(Owner) + u'.' + Bracketed(Table);
}

QString TOracle_Data_MakeScriptEngine::Rem(const QString& Text) const {
    // A REM line ends at a line break.
    QString T = Text;
    T.replace(u'\r', u' ').replace(u'\n', u' ');
    return QStringLiteral("REM ") + T;
}

// Turns one cell's text into an SQL expression by the target's base type. The branches run from
// special to general: a block variable first, then binary, numbers, XML, dates, intervals and
// text, with a guess from the value itself for the rest. Fail throws, so nothing after a call to
// it runs.
QString TOracle_Data_MakeScriptEngine::ValueLiteral(const QString& Value, const TDCColumn* Column, bool InQuotes, int) {
    const QString T = BaseType(Column);
    const QString Q = InQuotes ? QStringLiteral("'") : QString();
    const auto Fail = [&](const char* Why) {
        throw EDataScriptError(
            QStringLiteral("The value of %1 is %2").arg(Column->TgtCol, QLatin1String(Why)).toStdString());
    };
    if (IsLobType(T) && FLobVariables.contains(Column->TgtCol)) return FLobVariables.value(Column->TgtCol);
    if (IsBinaryType(T)) {
        // Oracle reads the empty literal as NULL, which is what an empty binary value becomes.
        if (Value.isEmpty()) return QStringLiteral("''");
        const QString Hex = HexValue(Value, Column);
        if (Hex.isEmpty()) return QStringLiteral("''");
        // Longer values reach here only without a variable (a LONG RAW): they cannot be written as a literal.
        if (Hex.size() - 2 > 2 * 2000) Fail("too long for a binary literal");
        return QStringLiteral("hextoraw('%1')").arg(Hex.mid(2));
    }
    if (InList(",number,binary_float,binary_double,float,integer,", T)) {
        // Accepts a decimal comma by replacing the first one: "1,5" is written as 1.5. "1,234,5"
        // becomes "1.234,5", which is no plain number, and fails.
        QString V = Value;
        if (const qsizetype Comma = V.indexOf(u','); Comma >= 0) V[Comma] = u'.';
        if (IsPlainNumber(V)) return V;
        // The binary floating-point types can hold these values, but there is no digit form for
        // them, so they go out as quoted text for the server to convert. In a number column the
        // same text fails below.
        if (InList(",binary_float,binary_double,", T) && InList(",nan,inf,-inf,infinity,-infinity,", V.toLower()))
            return Q + OracleLiteral(Value, false) + Q;
        Fail("not a number");
    }
    if (T == u"xmltype") return QStringLiteral("XMLTYPE(") + Q + OracleLiteral(Value, true) + Q + u')';
    if (InList(",date,datetime,", T) || T.startsWith(QLatin1String("timestamp"))) {
        TDateParts P;
        if (!ReadDate(Value, P)) Fail("not a date and time the script can write");
        const bool Stamp = T.startsWith(QLatin1String("timestamp"));
        const bool Zone = Column->ReadTgtType().toUpper().contains(QLatin1String("WITH TIME ZONE"));
        // Text and Mask grow side by side and must stay in step, since the server reads one by the
        // other.
        QString Text = P.Date, Mask = P.Date.isEmpty() ? QString() : QStringLiteral("YYYY-MM-DD");
        // A DATE at midnight is written without its time, because to_date fills in midnight:
        // "2024-05-01 00:00:00" gives to_date('2024-05-01','YYYY-MM-DD'). A timestamp keeps its
        // time, and so does a value without a date, which would otherwise be empty.
        if (!P.Time.isEmpty() && (P.Time != u"00:00:00" || !P.Fraction.isEmpty() || P.Date.isEmpty() || Stamp)) {
            Text += (Text.isEmpty() ? QString() : QStringLiteral(" ")) + P.Time;
            Mask += (Mask.isEmpty() ? QString() : QStringLiteral(" ")) + QStringLiteral("HH24:MI:SS");
        }
        // Returns before the fraction is added: a DATE holds whole seconds and to_date has no mask
        // for fractions.
        if (!Stamp) return QStringLiteral("%1to_date('%2','%3')%1").arg(Q, Text, Mask);
        if (!P.Fraction.isEmpty()) {
            Text += P.Fraction;
            Mask += QStringLiteral(".FF");
        }
        // A value without an offset is taken as UTC. "2024-05-01 10:20:30.25 +02:00" is written
        // with the mask YYYY-MM-DD HH24:MI:SS.FF TZH:TZM.
        if (Zone) {
            Text += u' ' + (P.Zone.isEmpty() ? QStringLiteral("+00:00") : P.Zone);
            return QStringLiteral("%1to_timestamp_tz('%2','%3 TZH:TZM')%1").arg(Q, Text, Mask);
        }
        return QStringLiteral("%1to_timestamp('%2','%3')%1").arg(Q, Text, Mask);
    }
    if (T.contains(QLatin1String("interval"), Qt::CaseInsensitive)) return Q + QuotedSQLStr(Value, true) + Q;
    if (InList(",clob,nclob,long,char,nchar,nvarchar2,varchar,varchar2,", T)) {
        // A large value without its variable would be an empty literal: the caller fails the row.
        if (IsLobType(T) && Value.size() > LobLimit) return QString();
        return Q + OracleLiteral(Value, true) + Q;
    }
    // For a type not named above the value decides: a plain number stays bare and anything else is
    // quoted.
    return IsPlainNumber(Value) ? Value : Q + OracleLiteral(Value, true) + Q;
}

// Gives each long large-object value of the current row a variable, filled piece by piece, and
// returns the opening of the block. The row's statement must follow directly, and AddOnText closes
// the block after it. The map is emptied first, so ValueLiteral cannot meet a variable of the row
// before.
QString TOracle_Data_MakeScriptEngine::BuildLobBlock(TDCTable* Table) {
    FLobVariables.clear();
    const TDCTextRow& Row = DData->DRecord;
    QStringList Declarations, Assignments;
    int Cell = 0;
    for (int I = 0; I < Table->MappedCols()->Count() && Cell < Row.Count(); ++I) {
        TDCColumn* C = Table->MappedCols()->GetItem(I);
        if (!C->Active()) continue;
        // Cells are counted along with the active columns. A column with both SrcOC and TgtOC set
        // takes two cells, of which the second is used here: if just the second of three columns
        // has both, the columns use cells 0, 2 and 3.
        if (C->SrcOC && C->TgtOC) ++Cell;
        if (Cell >= Row.Count()) break;
        const int At = Cell++;
        // Skipped after its cell was counted; leaving earlier would shift every later column to a
        // wrong cell.
        if (C->TgtNotScriptable) continue;
        const QString T = BaseType(C);
        const int Kind = Row.States[At];
        // A copy, because the loop below consumes the text piece by piece.
        QString Text = Row.Texts[At];
        if (Kind == 3 || Kind == 5 || !IsLobType(T) || Text.size() <= LobLimit) continue;
        const QString Type = IsBinaryType(T) ? QStringLiteral("BLOB")
                             : T == u"nclob" ? QStringLiteral("NCLOB")
                             : T == u"clob"  ? QStringLiteral("CLOB")
                                             : QString();
        // A LONG has no variable type; without one its value cannot be written.
        if (Type.isEmpty()) continue;
        // Numbered: names cut to 30 characters could collide.
        const QString Var = QStringLiteral("zelvoLob%1").arg(FLobVariables.size() + 1);
        FLobVariables.insert(C->TgtCol, Var);
        Declarations << QStringLiteral("  %1 %2;").arg(Var, Type);
        const bool Binary = IsBinaryType(T);
        // The "0x" mark must go before cutting, since hextoraw takes digits alone. LobLimit is
        // even, so a piece of exactly that length holds whole bytes, 750 of them.
        if (Binary) Text = HexValue(Text, C).mid(2);
        bool First = true;
        // The first piece is assigned and the others appended, because dbms_lob.append needs a
        // variable that already holds a large object. With full pieces, 3,200 characters give one
        // assignment and two appends, of 1,500, 1,500 and 200 characters. The loop ends because
        // CutChunk takes each piece off Text.
        while (!Text.isEmpty()) {
            QString Piece;
            CutChunk(Text, int(LobLimit), Piece);
            const QString Expr = Binary ? QStringLiteral("hextoraw('%1')").arg(Piece) : OracleLiteral(Piece, false);
            Assignments << (First ? QStringLiteral("  %1 := %2;").arg(Var, Expr)
                                  : QStringLiteral("  dbms_lob.append(%1, %2);").arg(Var, Expr));
            First = false;
        }
    }
    // A row without long values needs no block: its statement stands alone and AddOnText is left
    // as it was.
    if (Declarations.isEmpty()) return QString();
    // No blank line before END: the command-line client can take one as the end of the block.
    AddOnText = QStringLiteral("END;\r\n/");
    return QStringLiteral("DECLARE\r\n") + Declarations.join(QStringLiteral("\r\n")) + QStringLiteral("\r\nBEGIN\r\n") +
           Assignments.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// The session settings come before the user's own script text, so that text runs under them and
// may change them for the data that follows.
void TOracle_Data_MakeScriptEngine::WriteScriptHeader() {
    TData_MakeScriptEngine::WriteScriptHeader();
    WriteSessionSettings();
    if (TBaseDataScriptOptions* O = ScriptOptions(); O && !O->PreScript().trimmed().isEmpty())
        FScript << O->PreScript();
}

// SET DEFINE OFF stops the client from taking an ampersand in the data as a substitution variable.
// The numeric characters make the point the decimal mark wherever the server converts text to a
// number.
void TOracle_Data_MakeScriptEngine::WriteSessionSettings() {
    // The masks below are ISO; the session formats are set too, so nothing depends on the client's settings.
    FScript << QStringLiteral("SET DEFINE OFF;")
            << QStringLiteral("ALTER SESSION SET NLS_DATE_FORMAT = 'YYYY-MM-DD HH24:MI:SS';")
            << QStringLiteral("ALTER SESSION SET NLS_TIMESTAMP_FORMAT = 'YYYY-MM-DD HH24:MI:SS.FF';")
            << QStringLiteral("ALTER SESSION SET NLS_TIMESTAMP_TZ_FORMAT = 'YYYY-MM-DD HH24:MI:SS.FF TZH:TZM';")
            << QStringLiteral("ALTER SESSION SET NLS_NUMERIC_CHARACTERS = '.,';");
}

void TOracle_Data_MakeScriptEngine::WriteEndBlock(const QString& TableName) {
    const QString Server = TargetSchema ? TargetSchema->ServerName : QString();
    const QString Db = TargetSchema ? TargetSchema->DatabaseName : QString();
    FScript << Rem(QStringLiteral("Data Update of %1 on %2.%3 has completed").arg(TableName, Server, Db));
}

// The remark depends on the comment option, and missing options count as switched on; the note for
// the project is added either way. A project must be set, as it is used without a test.
// BeforeUpdates and BeforeInserts work alike with their own totals.
void TOracle_Data_MakeScriptEngine::BeforeDeletes(TDC_Result* R) {
    if (TBaseDataScriptOptions* O = ScriptOptions(); !O || O->AddComments())
        FScript << Rem(QStringLiteral("Deleting %1 rows from %2").arg(R->InTgtTotal).arg(R->TgtName));
    DataProject()->Notes << QStringLiteral("%1 - %2 rows to remove.").arg(R->TgtName).arg(R->InTgtTotal);
}

void TOracle_Data_MakeScriptEngine::BeforeUpdates(TDC_Result* R) {
    if (TBaseDataScriptOptions* O = ScriptOptions(); !O || O->AddComments())
        FScript << Rem(QStringLiteral("Updating %1 rows into %2").arg(R->DiffSelTotal).arg(R->TgtName));
    DataProject()->Notes << QStringLiteral("%1 - %2 rows to update.").arg(R->TgtName).arg(R->DiffSelTotal);
}

void TOracle_Data_MakeScriptEngine::BeforeInserts(TDC_Result* R) {
    if (TBaseDataScriptOptions* O = ScriptOptions(); !O || O->AddComments())
        FScript << Rem(QStringLiteral("Inserting %1 rows into %2").arg(R->InSrcTotal).arg(R->TgtName));
    DataProject()->Notes << QStringLiteral("%1 - %2 rows to insert.").arg(R->TgtName).arg(R->InSrcTotal);
}

// The block is built first, so that the variables exist when the values are written. The text ends
// after the opening parenthesis, and the values must follow in the order of the names listed here,
// leaving out the same inactive and unscriptable columns.
QString TOracle_Data_MakeScriptEngine::InsertPrefix(TDC_Result*, TDCTable* Table) {
    const QString Block = BuildLobBlock(Table);
    QStringList Names;
    for (int I = 0; I < Table->MappedCols()->Count(); ++I) {
        const TDCColumn* C = Table->MappedCols()->GetItem(I);
        if (C->Active() && !C->TgtNotScriptable) Names << Bracketed(C->TgtCol);
    }
    return Block + QStringLiteral("INSERT INTO %1 (%2) VALUES(")
                       .arg(Name(Table->TgtOwner, Table->TgtTable), Names.join(QLatin1Char(',')));
}

QString TOracle_Data_MakeScriptEngine::UpdatePrefix(TDC_Result*, TDCTable* Table) {
    const QString Block = BuildLobBlock(Table);
    return Block + QStringLiteral("UPDATE ") + Name(Table->TgtOwner, Table->TgtTable);
}

// A delete has no block around it. Without the clearing, a key value could be written as the name
// of a variable that belonged to an earlier insert or update.
QString TOracle_Data_MakeScriptEngine::DeletePrefix(TDC_Result*, TDCTable* Table) {
    FLobVariables.clear();
    return QStringLiteral("DELETE from ") + Name(Table->TgtOwner, Table->TgtTable);
}
