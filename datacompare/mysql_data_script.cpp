#include "datacompare/mysql_data_script.h"

#include "core/base/sql_literals.h"
#include "core/model/base_list.h"
#include "core/model/base_schema.h"
#include "core/model/base_table.h"
#include "core/model/constraint.h"
#include "core/model/data_compare_result.h"
#include "core/model/general_definition.h"
#include "core/options/data_script_options.h"
#include "core/project/data_compare_project.h"
#include "core/project/dc_table.h"
#include "datacompare/cell_value_text.h"
#include "mysql/mysql_script.h"
#include "schema/mysql/mysql_code.h"
#include "schema/mysql/mysql_schema.h"
#include "schema/mysql/mysql_table.h"

#include <QRegularExpression>

#include <algorithm>
#include <cctype>

namespace {

constexpr qsizetype PieceSize = 2048;

QString BaseTypeName(const QString& Type) {
    QString T = Type.trimmed().toLower();
    const qsizetype Cut = T.indexOf(QLatin1Char('('));
    if (Cut >= 0) T = T.left(Cut);
    const qsizetype Blank = T.indexOf(QLatin1Char(' '));
    if (Blank >= 0 && !T.startsWith(QLatin1String("double precision"))) T = T.left(Blank);
    return T.trimmed();
}

bool InList(const char* List, const QString& Name) {
    return QString::fromLatin1(List).contains(QLatin1Char(',') + Name + QLatin1Char(','));
}

// Only what reads as a number in the C locale goes unquoted.
bool IsPlainNumber(const QString& V) {
    static const QRegularExpression Number(QStringLiteral("^[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    return Number.match(V).hasMatch();
}

// "0x" and an even number of hexadecimal digits; checked by hand, a pattern fails on long values.
bool IsHexLiteral(const QString& V) {
    if (V.size() < 2 || V.size() % 2 != 0 || V[0] != QLatin1Char('0') ||
        (V[1] != QLatin1Char('x') && V[1] != QLatin1Char('X')))
        return false;
    for (qsizetype I = 2; I < V.size(); ++I)
        if (!isxdigit(V[I].unicode() < 128 ? char(V[I].unicode()) : 'g')) return false;
    return true;
}

// Pieces of at most Size characters that never split a surrogate pair.
QStringList TextPieces(const QString& V, qsizetype Size) {
    QStringList Pieces;
    qsizetype At = 0;
    while (At < V.size()) {
        qsizetype N = qMin(Size, V.size() - At);
        if (At + N < V.size() && V.at(At + N - 1).isHighSurrogate()) --N;
        Pieces << V.mid(At, N);
        At += N;
    }
    return Pieces;
}

// user@host: the user as it stands, the host without regard to case.
bool SameAccount(const QString& A, const QString& B) {
    const qsizetype AtA = A.lastIndexOf(u'@'), AtB = B.lastIndexOf(u'@');
    return AtA >= 0 && AtB >= 0 && A.left(AtA) == B.left(AtB) &&
           A.mid(AtA + 1).compare(B.mid(AtB + 1), Qt::CaseInsensitive) == 0;
}

} // namespace

// The text literal under the script's own NO_BACKSLASH_ESCAPES: quotes doubled, backslashes plain. NUL, CR and LF
// go in as characters of their own, so the script's lines stay whole; a backslash run before a quote or at the
// end too, since the runner's MySQL reader takes a backslash before a quote as an escape.
QString MySQLDataLiteral(const QString& V) {
    QStringList Parts;
    QString Text;
    QList<int> Codes;
    const auto FlushText = [&] {
        if (!Text.isEmpty()) Parts << u'\'' + Text + u'\'';
        Text.clear();
    };
    const auto FlushCodes = [&] {
        if (Codes.isEmpty()) return;
        QStringList N;
        for (int C : std::as_const(Codes))
            N << QString::number(C);
        Parts << QStringLiteral("CHAR(%1 USING utf8mb4)").arg(N.join(u','));
        Codes.clear();
    };
    for (qsizetype I = 0; I < V.size(); ++I) {
        const char16_t C = V[I].unicode();
        if (C == 0 || C == u'\r' || C == u'\n') {
            FlushText();
            Codes << int(C);
            continue;
        }
        if (C == u'\\') {
            qsizetype End = I;
            while (End < V.size() && V[End] == u'\\')
                ++End;
            if (End == V.size() || V[End] == u'\'' || V[End] == u'\0' || V[End] == u'\r' || V[End] == u'\n') {
                FlushText();
                for (; I < End; ++I)
                    Codes << 92;
                --I;
                continue;
            }
            FlushCodes();
            Text += V.mid(I, End - I);
            I = End - 1;
            continue;
        }
        FlushCodes();
        Text += C == u'\'' ? QStringLiteral("''") : QString(QChar(C));
    }
    FlushText();
    FlushCodes();
    if (Parts.isEmpty()) return QStringLiteral("''");
    if (Parts.size() == 1) return Parts.first();
    return QStringLiteral("CONCAT(%1)").arg(Parts.join(QStringLiteral(", ")));
}

TMySQL_Data_MakeScriptEngine::TMySQL_Data_MakeScriptEngine() {
    FLeftBracket = FRightBracket = QStringLiteral("`");
    FLineTerm = QStringLiteral(";");
    FIsNull_Stmt = QStringLiteral("IS NULL");
}

void TMySQL_Data_MakeScriptEngine::SetProject(TBaseProject* Value, bool Switched) {
    if (!Value) return;
    TData_MakeScriptEngine::SetProject(Value, Switched);
    int Mode = DCServerModeMySQL;
    if (Value->ReadSourceType() == QLatin1String("TSQLConnection"))
        Mode = DCServerModePlain;
    else if (Value->ReadSourceType() == QLatin1String("TOracleConnection"))
        Mode = DCServerModeOracle;
    if (DData) DData->ServerMode = Mode;
}

TBaseObject* TMySQL_Data_MakeScriptEngine::LocateTgtObject(TDCTable* DR) {
    auto* Schema = dynamic_cast<TBaseSchema*>(TargetSchema);
    if (!DR || !Schema) return nullptr;
    for (TBaseList* L : {Schema->Tables(), Schema->Views()})
        if (L)
            for (TPersistent* O : *L)
                if (auto* B = dynamic_cast<TBaseObject*>(O); B && B->ReadName() == DR->TgtTable) return B;
    return nullptr;
}

int TMySQL_Data_MakeScriptEngine::ClassifyColumn(const TDCColumn* Column) {
    // The type's own name decides, so a length or an attribute (varbinary(16), int unsigned) keeps its class.
    QString T = BaseTypeName(Column->TgtBaseType);
    if (T.isEmpty()) T = BaseTypeName(Column->ReadTgtType());
    if (T.isEmpty()) T = QStringLiteral("varchar");
    if (InList(",binary,blob,varbinary,tinyblob,mediumblob,longblob,", T)) return 6;
    if (InList(",tinytext,text,mediumtext,longtext,", T)) return 4;
    if (InList(",char,varchar,enum,set,", T)) return 1;
    if (InList(",decimal,dec,float,numeric,num,fixed,double,double precision,real,", T)) return 8;
    if (InList(",datetime,date,time,timestamp,year,", T)) return 9;
    if (InList(",bit,tinyint,", T)) return 10;
    return 0;
}

QString TMySQL_Data_MakeScriptEngine::ValueLiteral(const QString& Value, const TDCColumn* Column, bool InQuotes,
                                                   int CellKind) {
    Q_UNUSED(InQuotes);
    const auto Fail = [&]() {
        throw EDataScriptError(QStringLiteral("The value of %1 is not a binary value the script can write")
                                   .arg(Column->TgtCol)
                                   .toStdString());
    };
    // A key term is written whole: it is no statement of its own to build pieces before.
    const bool Pieces = CellKind != -1;
    switch (ClassifyColumn(Column)) {
    case 6: {
        // Binary is always hexadecimal: as text it would pass through the connection's character set.
        if (Value.isEmpty() || Value.compare(QLatin1String("0x"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("''");
        if (!IsHexLiteral(Value)) Fail();
        if (Value.size() <= PieceSize || !Pieces) return Value;
        FLargeData << Value.left(PieceSize);
        const QString Rest = Value.mid(PieceSize);
        for (qsizetype At = 0; At < Rest.size(); At += PieceSize)
            FLargeData << QStringLiteral("0x") + Rest.mid(At, PieceSize);
        return LargeValueVariable();
    }
    case 1:
    case 4: {
        if (Value.size() <= PieceSize || !Pieces) return MySQLDataLiteral(Value);
        for (const QString& Piece : TextPieces(Value, PieceSize))
            FLargeData << MySQLDataLiteral(Piece);
        return LargeValueVariable();
    }
    case 8: {
        QString V = Value;
        const qsizetype Comma = V.indexOf(QLatin1Char(','));
        if (Comma >= 0) V[Comma] = QLatin1Char('.');
        return IsPlainNumber(V) ? V : MySQLDataLiteral(Value);
    }
    case 9:
        return MySQLDataLiteral(Value);
    case 10:
        if (Value.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return QStringLiteral("0");
        if (Value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return QStringLiteral("1");
        if (IsPlainNumber(Value) || (IsHexLiteral(Value) && Value.size() > 2)) return Value;
        return MySQLDataLiteral(Value);
    default:
        return IsPlainNumber(Value) ? Value : MySQLDataLiteral(Value);
    }
}

QString TMySQL_Data_MakeScriptEngine::LargeValueVariable() {
    FLargeVariable = QStringLiteral("@zelvo_value%1").arg(++FLargeCount);
    return FLargeVariable;
}

// A long value is built in a variable before its statement and written once: its pieces can only land in the row
// the statement writes, never onto a row a failed INSERT left in place.
void TMySQL_Data_MakeScriptEngine::WriteLargePieces(TDC_Result*, TDCTable*, const TDCColumn*) {
    for (qsizetype I = 0; I < FLargeData.size(); ++I)
        FScript << (I == 0 ? QStringLiteral("SET %1 = %2;").arg(FLargeVariable, FLargeData[I])
                           : QStringLiteral("SET %1 = CONCAT(%1, %2);").arg(FLargeVariable, FLargeData[I]));
    if (!AddOnText.isEmpty()) AddOnText += QStringLiteral("\r\n");
    AddOnText += QStringLiteral("SET %1 = NULL;").arg(FLargeVariable);
    FLargeData.clear();
}

QStringList TMySQL_Data_MakeScriptEngine::SelfUpdatingColumns(TDC_Result* R) {
    QStringList Names;
    auto* Table = dynamic_cast<TBaseTable*>(LocateTgtObject(MappedTable(R)));
    if (!Table || !Table->Columns()) return Names;
    for (TPersistent* O : *Table->Columns())
        if (auto* C = dynamic_cast<TMySQLColumn*>(O); C && !C->Computed)
            for (const QString& Clause : C->ExtraClauses())
                if (Clause.startsWith(QLatin1String("on update"), Qt::CaseInsensitive)) {
                    Names << C->ColName;
                    break;
                }
    return Names;
}

bool TMySQL_Data_MakeScriptEngine::Transactions() const {
    auto* O = dynamic_cast<TMySQLDataScriptOptions*>(ScriptOptions());
    return O && O->AddTransactions_toScript();
}

bool TMySQL_Data_MakeScriptEngine::ForeignKeysOff() const {
    TBaseDataScriptOptions* O = ScriptOptions();
    return !O || O->DisableForeignKeys();
}

QString TMySQL_Data_MakeScriptEngine::Progress(const QString& Text) const {
    return QStringLiteral("SELECT %1;").arg(MySQLDataLiteral(Text));
}

void TMySQL_Data_MakeScriptEngine::WriteScriptHeader() {
    TData_MakeScriptEngine::WriteScriptHeader();
    // The script's own mode, whatever the server's: strict, so that no value is cut or changed in silence; a key 0
    // stays 0; literals without backslash escapes. The session's mode comes back at the end.
    FScript << QStringLiteral("SET @OLD_ZELVO_DATA_SQLMODE=@@SQL_MODE, SQL_MODE='%1';").arg(DataSqlMode());
    // The compare read date and time values in UTC; the script must write them back the same way. The session's
    // zone comes back at the end.
    FScript << QStringLiteral("SET @OLD_ZELVO_DATA_TIME_ZONE=@@SESSION.time_zone, time_zone = '+00:00';");
    // Checks off rather than keys dropped: no ON DELETE CASCADE fires for a parent key the script replaces.
    if (ForeignKeysOff()) FScript << QStringLiteral("SET FOREIGN_KEY_CHECKS = 0;");
    if (TBaseDataScriptOptions* O = ScriptOptions(); O && !O->PreScript().trimmed().isEmpty())
        FScript << O->PreScript();
}

void TMySQL_Data_MakeScriptEngine::WriteAfterData() {
    if (ForeignKeysOff()) FScript << QStringLiteral("SET FOREIGN_KEY_CHECKS = 1;");
    // A tail run on a new session, after the first was lost, has no saved values: it keeps its own.
    FScript << QStringLiteral("SET SQL_MODE=IFNULL(@OLD_ZELVO_DATA_SQLMODE, @@SQL_MODE), "
                              "time_zone=IFNULL(@OLD_ZELVO_DATA_TIME_ZONE, @@SESSION.time_zone);");
}

QString TMySQL_Data_MakeScriptEngine::DataSqlMode() {
    return QStringLiteral("STRICT_ALL_TABLES,NO_AUTO_VALUE_ON_ZERO,NO_BACKSLASH_ESCAPES,NO_ENGINE_SUBSTITUTION");
}

void TMySQL_Data_MakeScriptEngine::WriteBeginBlock() {
    if (Transactions()) FScript << QStringLiteral("START TRANSACTION;");
}

void TMySQL_Data_MakeScriptEngine::WriteEndBlock(const QString& TableName) {
    const QString Server = TargetSchema ? TargetSchema->ServerName : QString();
    const QString Db = TargetSchema ? TargetSchema->DatabaseName : QString();
    FScript << Progress(QStringLiteral("Data Update of %1 on %2.%3 has completed").arg(TableName, Server, Db));
    if (Transactions()) FScript << QStringLiteral("COMMIT;");
}

void TMySQL_Data_MakeScriptEngine::BeforeDeletes(TDC_Result* R) {
    if (TBaseDataScriptOptions* O = ScriptOptions(); !O || O->AddComments())
        FScript << Progress(QStringLiteral("Deleting %1 rows from %2").arg(R->InTgtTotal).arg(R->TgtName));
    DataProject()->Notes << QStringLiteral("%1 - %2 rows to remove.").arg(R->TgtName).arg(R->InTgtTotal);
}

void TMySQL_Data_MakeScriptEngine::BeforeUpdates(TDC_Result* R) {
    if (TBaseDataScriptOptions* O = ScriptOptions(); !O || O->AddComments())
        FScript << Progress(QStringLiteral("Updating %1 rows into %2").arg(R->DiffSelTotal).arg(R->TgtName));
    DataProject()->Notes << QStringLiteral("%1 - %2 rows to update.").arg(R->TgtName).arg(R->DiffSelTotal);
}

void TMySQL_Data_MakeScriptEngine::BeforeInserts(TDC_Result* R) {
    if (TBaseDataScriptOptions* O = ScriptOptions(); !O || O->AddComments())
        FScript << Progress(QStringLiteral("Inserting %1 rows into %2").arg(R->InSrcTotal).arg(R->TgtName));
    DataProject()->Notes << QStringLiteral("%1 - %2 rows to insert.").arg(R->TgtName).arg(R->InSrcTotal);
}

QString TMySQL_Data_MakeScriptEngine::InsertPrefix(TDC_Result*, TDCTable* Table) {
    FLargeCount = 0;
    QStringList Names;
    for (int I = 0; I < Table->MappedCols()->Count(); ++I) {
        const TDCColumn* C = Table->MappedCols()->GetItem(I);
        if (C->Active() && !C->TgtNotScriptable) Names << Bracketed(C->TgtCol);
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES(").arg(Bracketed(Table->TgtTable), Names.join(QLatin1Char(',')));
}

QString TMySQL_Data_MakeScriptEngine::UpdatePrefix(TDC_Result*, TDCTable* Table) {
    FLargeCount = 0;
    return QStringLiteral("UPDATE %1").arg(Bracketed(Table->TgtTable));
}

QString TMySQL_Data_MakeScriptEngine::DeletePrefix(TDC_Result*, TDCTable* Table) {
    return QStringLiteral("DELETE from %1").arg(Bracketed(Table->TgtTable));
}

void TMySQL_Data_MakeScriptEngine::MakeTriggerScripter() {
    if (FTriggerScripter) return;
    FTriggerScripter = std::make_unique<TMySQLScriptManager>(TargetSchema, TargetSchema);
    // The whole CREATE TRIGGER with its delimiters, not the body the compare shows.
    FTriggerScripter->GenScriptMode = gsmDisplay;
    FTriggerScripter->ScriptHintMode = hmNone;
}

std::vector<TMySQLTrigger*> TMySQL_Data_MakeScriptEngine::EnabledTriggers(TDC_Result* R) {
    std::vector<TMySQLTrigger*> List;
    if (!(R->Options & dcsoNoTrigger)) return List;
    auto* Table = dynamic_cast<TBaseTable*>(LocateTgtObject(MappedTable(R)));
    if (!Table || !Table->Triggers()) return List;
    for (TPersistent* O : *Table->Triggers())
        if (auto* T = dynamic_cast<TMySQLTrigger*>(O); T && T->Enabled) List.push_back(T);
    // Created again in the order they fire in.
    std::stable_sort(List.begin(), List.end(),
                     [](const TMySQLTrigger* A, const TMySQLTrigger* B) { return A->ActionOrder < B->ActionOrder; });
    return List;
}

std::vector<std::pair<TIndex*, QString>> TMySQL_Data_MakeScriptEngine::DroppedIndexes(TDC_Result* R) {
    std::vector<std::pair<TIndex*, QString>> List;
    TDCTable* Mapped = MappedTable(R);
    if (!(R->Options & dcsoNoIndexCon) || !Mapped) return List;
    auto* Table = dynamic_cast<TBaseTable*>(LocateTgtObject(Mapped));
    if (!Table || !Table->Indexes()) return List;
    QStringList Key;
    for (int I = 0; I < Mapped->MappedCols()->Count(); ++I)
        if (const TDCColumn* C = Mapped->MappedCols()->GetItem(I); C->Active() && C->IndexPos >= 0)
            Key << C->TgtCol.toLower();
    Key.sort();
    QStringList FKColumns;
    if (!ForeignKeysOff() && Table->ForeignKeys())
        for (TPersistent* O : *Table->ForeignKeys())
            if (auto* K = dynamic_cast<TForeignKey*>(O); K && K->Columns())
                for (TPersistent* C : *K->Columns())
                    if (auto* Col = dynamic_cast<TConstraintCol*>(C)) FKColumns << Col->ColName.toLower();
    MakeTriggerScripter();
    std::unique_ptr<TMySQLScript> Writer;
    for (TPersistent* O : *Table->Indexes()) {
        auto* I = dynamic_cast<TIndex*>(O);
        if (!I || I->IndexType == itPrimary || !I->Columns()) continue;
        QStringList Cols;
        for (TPersistent* C : *I->Columns())
            if (auto* Col = dynamic_cast<TConstraintCol*>(C)) Cols << Col->ColName.toLower();
        if (Cols.isEmpty()) continue;
        const QString Leading = Cols.first();
        Cols.sort();
        if (Cols == Key) continue;
        // A unique index is a constraint: dropped, it would let the rows break it, and its re-creation would fail
        // after they are committed, losing the index.
        if (I->IsUnique || (!ForeignKeysOff() && FKColumns.contains(Leading))) continue;
        if (!Writer) Writer = FTriggerScripter->CreateScriptWriter(Table, 0);
        const QString Create = Writer ? Writer->DescribeIndex(I, Table->ReadName(), false, false, 2, false) : QString();
        if (Create.trimmed().isEmpty()) continue;
        List.emplace_back(I, Create + u';');
    }
    return List;
}

// CREATE DEFINER names another account only with a privilege the login may lack (and, for a definer that holds
// SYSTEM_USER on MySQL 8.0.16 and later, SYSTEM_USER too): a trigger of another definer is not taken off unless the
// login can put it back as it was.
void TMySQL_Data_MakeScriptEngine::CheckBeforeChanges() {
    auto* Schema = dynamic_cast<TMySQLSchema*>(TargetSchema);
    if (!Schema || (Schema->CanSetDefiner && Schema->SystemUserDefiners.isEmpty())) return;
    QStringList Kept;
    for (TDC_Result* R : ActiveResultList)
        for (TMySQLTrigger* T : EnabledTriggers(R))
            if (!SameAccount(T->Definer, Schema->LoginUser) &&
                (!Schema->CanSetDefiner || Schema->SystemUserDefiners.contains(T->Definer)))
                Kept << QStringLiteral("%1 on %2 (definer %3)").arg(T->ReadName(), T->OwnerName, T->Definer);
    if (Kept.isEmpty()) return;
    const QString Privilege =
        !Schema->CanSetDefiner
            ? (Schema->DefinerPrivilege.isEmpty() ? QStringLiteral("SUPER") : Schema->DefinerPrivilege)
            : QStringLiteral("SYSTEM_USER privilege beside the %1").arg(Schema->DefinerPrivilege);
    throw EDataScriptError(
        QStringLiteral("the login %1 cannot create these triggers again with their definers, so the script does not "
                       "take them off: %2. Re-creating a trigger of another definer needs the %3 privilege; grant it, "
                       "or switch off disabling triggers in the data script options. Nothing was changed.")
            .arg(Schema->LoginUser.isEmpty() ? QStringLiteral("(unknown)") : Schema->LoginUser, Kept.join(u", "),
                 Privilege)
            .toStdString());
}

void TMySQL_Data_MakeScriptEngine::DisableTable(TDC_Result* R) {
    const std::vector<TMySQLTrigger*> List = EnabledTriggers(R);
    if (!List.empty()) {
        MakeTriggerScripter();
        for (TMySQLTrigger* T : List) {
            // Never taken off what cannot come back as it was.
            if (T->CreateStatement.trimmed().isEmpty())
                throw EDataScriptError(QStringLiteral("The trigger %1 cannot be scripted for re-creation: the "
                                                      "server gave no create statement for it")
                                           .arg(T->ReadName())
                                           .toStdString());
            FScript << FTriggerScripter->DescribeDropTriggerText(T);
        }
    }
    TDCTable* Mapped = MappedTable(R);
    for (const auto& [Index, Create] : DroppedIndexes(R))
        FScript
            << QStringLiteral("DROP INDEX %1 ON %2;").arg(Bracketed(Index->IndexName()), Bracketed(Mapped->TgtTable));
}

namespace {

bool IsAscii(const QString& Text) {
    return std::all_of(Text.cbegin(), Text.cend(), [](QChar C) { return C.unicode() < 128; });
}

} // namespace

void TMySQL_Data_MakeScriptEngine::EnableTable(TDC_Result* R) {
    // Each trigger comes back by the statement the server kept, with its own definer, under the mode, client
    // character set and collation it was made under; one already there is replaced by it, so the statements run
    // again as a whole after a cut wherever it fell.
    for (TMySQLTrigger* T : EnabledTriggers(R)) {
        const QString Create = T->CreateStatement.trimmed();
        QString Delimiter = QStringLiteral("$$");
        for (const char* Other : {"//", ";;", "$$$$", "@@@@"})
            if (Create.contains(Delimiter)) Delimiter = QString::fromLatin1(Other);
        QString Settings = QStringLiteral("SET SQL_MODE=%1").arg(MySQLDataLiteral(T->SqlMode));
        // The statement is sent in UTF-8: another client character set is named only where it reads those bytes
        // as the same text.
        if (!T->CharacterSetClient.isEmpty() &&
            (IsAscii(Create) || T->CharacterSetClient.startsWith(QLatin1String("utf8"), Qt::CaseInsensitive)))
            Settings += QStringLiteral(", character_set_client=%1").arg(MySQLDataLiteral(T->CharacterSetClient));
        if (!T->CollationConnection.isEmpty())
            Settings += QStringLiteral(", collation_connection=%1").arg(MySQLDataLiteral(T->CollationConnection));
        FScript << Settings + u';' << QStringLiteral("DROP TRIGGER IF EXISTS %1;").arg(Bracketed(T->ReadName()))
                << QStringLiteral("DELIMITER ") + Delimiter << Create << Delimiter << QStringLiteral("DELIMITER ;")
                << QStringLiteral("SET SQL_MODE='%1', character_set_client=IFNULL(@OLD_ZELVO_CS_CLIENT, "
                                  "@@character_set_client), collation_connection=IFNULL(@OLD_ZELVO_COLLATION, "
                                  "@@collation_connection);")
                       .arg(DataSqlMode());
    }
    for (const auto& [Index, Create] : DroppedIndexes(R))
        FScript << Create;
}

void TMySQL_Data_MakeScriptEngine::WriteTailStart() {
    // A run stopped inside a block goes on here: the block is not kept. What a trigger's re-creation changes of
    // the session comes back from here.
    FScript << QStringLiteral("ROLLBACK;")
            << QStringLiteral("SET @OLD_ZELVO_CS_CLIENT=@@character_set_client, "
                              "@OLD_ZELVO_COLLATION=@@collation_connection;");
}
