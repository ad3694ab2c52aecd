/*
 * Turns the stored rows of a finished data compare into one SQL script file that changes the
 * target table by table. GenerateScript drives it: it opens the file, chooses and orders the
 * results, queues the steps that take keys, triggers and indexes off, walks the rows of each
 * table, then queues the steps that put those back. Text gathers in FScript, and
 * WriteAndClearScript moves it to the file in pieces, so a large result does not have to fit in
 * memory as one script. The row writers share DData->DRecord, the row last read by WalkRows, and
 * may be called only while one is loaded. Any exception ends in the one catch of GenerateScript,
 * which drops the whole file.
 */
#include "datacompare/data_script_engine.h"

#include "compare/script_environment.h"
#include "compare/script_manager.h"
#include "core/base/sql_literals.h"
#include "core/base/text_rules.h"
#include "core/model/base_list.h"
#include "core/model/base_schema.h"
#include "core/model/base_table.h"
#include "core/model/constraint.h"
#include "core/model/data_compare_result.h"
#include "core/model/general_definition.h"
#include "core/options/data_compare_options.h"
#include "core/options/data_script_options.h"
#include "core/options/options.h"
#include "core/project/data_compare_project.h"
#include "core/project/dc_table.h"
#include "core/project/project_types.h"
#include "core/script/script_exec.h"
#include "core/settings/system_settings.h"
#include "platform/os/whole_file.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Compared with a count of characters as TextLength gives it, not with bytes in the file.
constexpr qint64 BlockLimit = 65536;
constexpr qint64 ProgressGapMs = 350;

// State 5 passes both this test and IsNullKind: such a cell enters the SET list of an UPDATE and
// is written there as NULL.
bool IsChanged(int Kind) {
    return Kind == 1 || Kind == 5 || (Kind >= 20 && Kind <= 30);
}
bool IsNullKind(int Kind) {
    return Kind == 3 || Kind == 5;
}

// The length the lines will have once joined with CR LF, the separator WriteAndClearScript uses.
// Three lines of 10 characters give 3 * 12 - 2 = 34.
qint64 TextLength(const QStringList& Lines) {
    qint64 N = 0;
    for (const QString& L : Lines)
        N += L.size() + 2;
    // With no lines N is 0, and taking off the last separator would give -2.
    return Lines.isEmpty() ? 0 : N - 2;
}

} // namespace

TData_MakeScriptEngine::TData_MakeScriptEngine() = default;

// A stream still open here belongs to a script that was not committed, so its contents are
// discarded.
TData_MakeScriptEngine::~TData_MakeScriptEngine() {
    CloseStream();
}

// Null when no project is set or it is of another kind. Most helpers test for that;
// PrepareActiveResults does not, and relies on the test GenerateScript made before calling it.
TDataCompareProject* TData_MakeScriptEngine::DataProject() const {
    return dynamic_cast<TDataCompareProject*>(FProject);
}

TBaseDataScriptOptions* TData_MakeScriptEngine::ScriptOptions() const {
    TDataCompareProject* P = DataProject();
    return P && P->ReadOptions() ? P->ReadOptions()->ReadDataScriptOptions() : nullptr;
}

void TData_MakeScriptEngine::SetProject(TBaseProject* Value, bool Switched) {
    TMakeScriptEngine::SetProject(Value, Switched);
    TDataCompareProject* P = DataProject();
    if (!P) return;
    // Both pointers get the same schema, the one of the side being changed, which is the source
    // side when Switched is set. TargetTable and the comment macros read it through TargetSchema.
    SourceSchema = TargetSchema = Switched ? P->SourceDataSchema() : P->TargetDataSchema();
    // The reader is made once and kept for later projects; WalkRows opens and closes a result file
    // on it for each row class.
    if (!DData) DData = std::make_unique<TDC_Data>();
    DData->BoolAsStr = false;
}

TDCTable* TData_MakeScriptEngine::MappedTable(const TDC_Result* R) const {
    TDataCompareProject* P = DataProject();
    if (!P || !R || !P->MappedTables()) return nullptr;
    // The index comes from the stored result, so it is checked against the present table mapping
    // before use.
    if (R->MappedTableIndex < 0 || R->MappedTableIndex >= P->MappedTables()->Count()) return nullptr;
    return P->MappedTables()->GetItem(R->MappedTableIndex);
}

TBaseTable* TData_MakeScriptEngine::TargetTable(const TDC_Result* R) const {
    TDCTable* T = MappedTable(R);
    auto* Schema = dynamic_cast<TBaseSchema*>(TargetSchema);
    if (!T || !Schema || !Schema->Tables()) return nullptr;
    // Name and owner must match exactly, case included; a table that is not found gives null, and
    // the callers handle that.
    for (TPersistent* O : *Schema->Tables())
        if (auto* Table = dynamic_cast<TBaseTable*>(O);
            Table && Table->ReadName() == T->TgtTable && Table->ReadOwner() == T->TgtOwner)
            return Table;
    return nullptr;
}

QString TData_MakeScriptEngine::Bracketed(const QString& Name) const {
    // A closing quote inside the name is doubled, so the name cannot end the quoting.
    QString N = Name;
    // With square brackets as the quotes, a]b becomes [a]]b]. A dialect without a closing quote
    // has nothing to double.
    if (!FRightBracket.isEmpty()) N.replace(FRightBracket, FRightBracket + FRightBracket);
    return FLeftBracket + N + FRightBracket;
}

// The callback asks for a stop through St. FStopped then stays set until the next GenerateScript,
// so each later call returns false as well, with or without a callback.
bool TData_MakeScriptEngine::Progress(const QString& Msg, int Item, int Total) {
    if (FProgress) {
        TDataStatus St = dsRow;
        FProgress(Msg, Item, Total, St);
        if (St == dsPleaseStop) FStopped = true;
    }
    return !FStopped;
}

// A file name set beforehand is used as it is; otherwise a free one is taken in the script folder.
// On false, FErrorMsg may still be empty, and GenerateScript then words the reason itself.
bool TData_MakeScriptEngine::CreateScriptStream() {
    TDataCompareProject* P = DataProject();
    if (FScriptFileName.isEmpty()) {
        auto* Settings = const_cast<TSystemSettings*>(FSysSettings);
        if (!Settings || !Settings->ValidateScriptFolder() || !P || !P->TargetDataSchema()) return false;
        const QString Folder = QDir(Settings->ReadScriptfolder()).absolutePath() + QLatin1Char('/');
        const QString Base = CleanFileName(P->TargetDataSchema()->DatabaseName, false, false);
        const QString Ext = QStringLiteral(".sql");
        // The name is taken by creating it: another run choosing at the same instant goes on to the next one.
        QString Error;
        FScriptFileName = CreateFreeFile(
            [&](int N) {
                // For a base name of Sales, N = 1 gives Sales.sql and N = 2 gives Sales_2.sql.
                return N == 1 ? Folder + Base + Ext : QStringLiteral("%1%2_%3%4").arg(Folder, Base).arg(N).arg(Ext);
            },
            Error);
        if (FScriptFileName.isEmpty()) {
            FErrorMsg = QStringLiteral("Cannot generate the script file in %1: %2").arg(Folder, Error);
            return false;
        }
    }
    if (FScriptStream.isOpen()) return true;
    FScriptStream.setFileName(FScriptFileName);
    FCurStreamSize = 0;
    // QSaveFile writes to a temporary file, and the real name receives the contents only at
    // commit. Until then the name holds at most the empty file made to reserve it.
    return FScriptStream.open(QIODevice::WriteOnly);
}

// Every flush goes through here. Text that arrives while the stream is not open is dropped, since
// FScript is cleared before that test.
void TData_MakeScriptEngine::WriteAndClearScript() {
    const QString Text = FScript.join(QStringLiteral("\r\n"));
    FScript.clear();
    if (Text.isEmpty() || !FScriptStream.isOpen()) return;
    const TScriptFileFormat Format = FileFormat();
    // The size doubles as the mark for the first piece: only that piece is encoded as the start of
    // a file, and each later one is preceded by a line end. Pieces A and B thus give A, a line
    // end, B, with no line end after the last.
    const bool First = FCurStreamSize == 0;
    QByteArray Bytes = First ? QByteArray() : ScriptFileLineEnd(Format);
    Bytes += ScriptFileBytes(Text, Format, First);
    if (QString Error; !WriteAllTo(FScriptStream, Bytes.constData(), Bytes.size(), Error))
        throw EDataScriptError(
            QStringLiteral("The script file %1 could not be written: %2").arg(FScriptFileName, Error).toStdString());
    FCurStreamSize += Bytes.size();
}

void TData_MakeScriptEngine::CommitStream() {
    QString Error;
    FCurStreamSize = 0;
    if (!CommitWholeFile(FScriptStream, Error))
        throw EDataScriptError(
            QStringLiteral("The script file %1 could not be written: %2").arg(FScriptFileName, Error).toStdString());
}

// Does nothing to the file when the stream is not open, so both the destructor and the error path
// can call it.
void TData_MakeScriptEngine::CloseStream() {
    if (FScriptStream.isOpen()) {
        // QSaveFile does not allow a plain close: cancelling and then committing is how it lets go
        // of the temporary file.
        FScriptStream.cancelWriting();
        FScriptStream.commit(); // cancelled: drops the new file
    }
    FCurStreamSize = 0;
}

// Fills ActiveResultList with the results that have rows to script and CheckFKList with the
// foreign keys of their target tables. The lists hold plain pointers, so the project's results and
// schema must outlive the run.
void TData_MakeScriptEngine::PrepareActiveResults() {
    ActiveResultList.clear();
    CheckFKList.clear();
    // No start position is -1, so the ordering call below is not taken for a repeat.
    LastFKID = -1;
    TDataCompareProject* P = DataProject();
    for (TPersistent* O : *P->DataCompareResults()) {
        auto* R = dynamic_cast<TDC_Result*>(O);
        if (!R || (R->InSrcTotal <= 0 && R->DiffSelTotal <= 0 && R->InTgtTotal <= 0)) continue;
        // A table whose compare did not finish has rows that were never read: scripting them would delete or
        // overwrite what was not compared.
        if (!R->Completed) {
            P->Notes << QStringLiteral("%1 - not scripted: its compare did not complete.").arg(R->DisplayTarget());
            continue;
        }
        ActiveResultList.push_back(R);
        if (TBaseTable* T = TargetTable(R); T && T->ForeignKeys())
            for (TPersistent* K : *T->ForeignKeys())
                if (auto* FK = dynamic_cast<TForeignKey*>(K))
                    CheckFKList.emplace_back(QStringLiteral("%1.%2").arg(T->ReadOwner(), T->ReadName()), FK);
    }
    if (!ActiveResultList.empty()) OrderByForeignKeys(0);
}

// Moves a referenced table ahead of the tables that reference it. With Orders, Customers in the
// list and a key from Orders to Customers, position 1 finds its referencing table at 0, swaps the
// two, and looks at position 1 again, where Orders now stands and nothing references it.
void TData_MakeScriptEngine::OrderByForeignKeys(int Start) {
    // A second call for the same position ends the recursion. Two tables that reference each other
    // would otherwise be swapped back and forth without end.
    if (Start == LastFKID) return;
    LastFKID = Start;
    // Names are compared without regard to case unless the project's compare options are there to
    // decide it.
    bool Fold = true;
    if (TDataCompareProject* P = DataProject(); P && P->ReadOptions() && P->ReadOptions()->ReadCompareOptions())
        Fold = IgnoreObjectNameCase();
    auto Same = [Fold](const QString& A, const QString& B) { return Fold ? SameText(A, B) : A == B; };
    for (int Pos = Start; Pos < int(ActiveResultList.size()); ++Pos) {
        TBaseTable* T = TargetTable(ActiveResultList[size_t(Pos)]);
        if (!T) return;
        int Referencing = -1;
        for (const auto& [Key, FK] : CheckFKList) {
            if (!ForeignKeyRefersTo(FK, T, true) || !FK->FKTable) continue;
            for (int Q = 0; Q < int(ActiveResultList.size()); ++Q)
                if (Same(ActiveResultList[size_t(Q)]->TgtName, FK->FKTable->ReadName()) &&
                    Same(ActiveResultList[size_t(Q)]->TgtOwner, FK->FKTable->ReadOwner())) {
                    // The first referencing table found in the list decides; a key whose holder is
                    // not being scripted does not affect the order.
                    Referencing = Q;
                    break;
                }
            if (Referencing >= 0) break;
        }
        // A table that references itself gives Referencing == Pos and stays where it is.
        if (Referencing >= 0 && Referencing < Pos) {
            std::swap(ActiveResultList[size_t(Pos)], ActiveResultList[size_t(Referencing)]);
            // The table just moved to Pos may itself be referenced by an earlier one, so the check
            // starts again from here.
            OrderByForeignKeys(Pos);
        }
    }
}

// Macro names match in any case. Without a target schema the server and database macros become
// empty text.
QString TData_MakeScriptEngine::ExpandCommentMacros(const QString& Text) {
    QString S = Text;
    const QString Server = TargetSchema ? TargetSchema->ServerName : QString();
    const QString Db = TargetSchema ? TargetSchema->DatabaseName : QString();
    S.replace(QStringLiteral("%ApplyServer%"), Server, Qt::CaseInsensitive);
    S.replace(QStringLiteral("%ApplyDatabase%"), Db, Qt::CaseInsensitive);
    S.replace(QStringLiteral("%TimeStamp%"), ScriptTimeStamp(), Qt::CaseInsensitive);
    // A "-- " comment ends at a line break: a value holding one would put the rest outside the comment.
    S.replace(QLatin1Char('\r'), QLatin1Char(' '));
    S.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return S;
}

// Without script options there is no comment text and so no header.
void TData_MakeScriptEngine::WriteScriptHeader() {
    TBaseDataScriptOptions* O = ScriptOptions();
    if (O && !O->AddHeaderComments()) return;
    const QString Comments = O ? O->Comments() : QString();
    if (Comments.isEmpty()) return;
    QString C = Comments;
    C.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // One closing line break is taken off, so that a text ending in one does not produce an empty
    // comment line at the end.
    if (C.endsWith(QLatin1Char('\n'))) C.chop(1);
    for (const QString& L : C.split(QLatin1Char('\n')))
        FScript << QStringLiteral("-- ") + ExpandCommentMacros(L);
}

void TData_MakeScriptEngine::WriteScriptFooter() {
    if (TBaseDataScriptOptions* O = ScriptOptions(); O && !O->PostScript().trimmed().isEmpty())
        FScript << O->PostScript();
}

namespace {

// Calls F (column, cell index) for every column that has a cell, the plain-value cell of a converted column
// being the one passed; Changed gets the compared cell's change mark.
template <class F> void WalkCells(TDCTable* Table, const TDCTextRow& Row, F&& Each) {
    int Cell = 0;
    for (int I = 0; I < Table->MappedCols()->Count() && Cell < Row.Count(); ++I) {
        TDCColumn* C = Table->MappedCols()->GetItem(I);
        if (!C->Active()) continue;
        int Marked = Cell;
        if (C->SrcOC && C->TgtOC) ++Cell;
        // A row that ends after the first cell of a pair has no plain value to pass, so the walk
        // stops instead of reading past the end.
        if (Cell >= Row.Count()) break;
        Each(C, I, Cell, Row.States[Marked]);
        ++Cell;
    }
}

} // namespace

// Builds the WHERE text that picks out the current row, such as [Id]=5 AND [Region] IS NULL. The
// index columns must have been worked out by CalcIndexCols first, as WalkRows does. It throws
// rather than return a predicate that is empty or lacks a key column.
QString TData_MakeScriptEngine::BuildKeyPredicate(TDC_Result*, TDCTable* Table, bool InQuotes) {
    const TDCTextRow& Row = DData->DRecord;
    QStringList Terms;
    for (int I = 0; I < Table->IndexCols()->Count(); ++I) {
        const TDCColumn* K = Table->IndexCols()->GetItem(I);
        // The key's cell by the row's own layout, where a column with a compare-only conversion has two cells:
        // the plain one is the value the target holds.
        int Pos = -1;
        // The key is matched by source and target name together, and the first matching cell is
        // kept.
        WalkCells(Table, Row, [&](TDCColumn* C, int, int Cell, int) {
            if (Pos < 0 && C->SrcCol == K->SrcCol && C->TgtCol == K->TgtCol) Pos = Cell;
        });
        // Without every key term the WHERE would match more rows than the one meant.
        if (Pos < 0)
            throw EDataScriptError(QStringLiteral("The key column %1 of %2 has no value in the stored row")
                                       .arg(K->TgtCol, Table->TgtTable)
                                       .toStdString());
        const int Kind = Row.States[Pos];
        // In SQL a comparison with = NULL is not true for any row, so a null key part needs its
        // own form. Key literals are asked for with cell kind -1, while the INSERT and SET lists
        // pass the cell's state.
        const QString Pred = IsNullKind(Kind) ? QStringLiteral(" ") + FIsNull_Stmt
                                              : QStringLiteral("=") + ValueLiteral(Row.Texts[Pos], K, InQuotes, -1);
        Terms << Bracketed(K->TgtCol) + Pred;
    }
    if (Terms.isEmpty())
        throw EDataScriptError(
            QStringLiteral("The table %1 has no key to script by").arg(Table->TgtTable).toStdString());
    return Terms.join(QStringLiteral(" AND "));
}

namespace {

// Views can carry triggers too; any other object, or null, gives no list.
TBaseList* TriggersOf(TBaseObject* Object) {
    if (auto* T = dynamic_cast<TBaseTable*>(Object)) return T->Triggers();
    if (auto* V = dynamic_cast<TBaseView*>(Object)) return V->Triggers();
    return nullptr;
}

} // namespace

// DisableTable and EnableTable both call this, and it must give the same list each time: an index
// found only by the first call would be dropped and not re-created. It is empty unless the result
// has the dcsoNoIndexCon option.
std::vector<TIndex*> TData_MakeScriptEngine::PlainIndexes(TDC_Result* R) {
    std::vector<TIndex*> List;
    TDCTable* Mapped = MappedTable(R);
    auto* Table = Mapped ? dynamic_cast<TBaseTable*>(LocateTgtObject(Mapped)) : nullptr;
    if (!(R->Options & dcsoNoIndexCon) || !Table || !Table->Indexes()) return List;
    QStringList Key;
    for (int I = 0; I < Mapped->MappedCols()->Count(); ++I)
        if (const TDCColumn* C = Mapped->MappedCols()->GetItem(I); C->Active() && C->IndexPos >= 0)
            Key << C->TgtCol.toLower();
    // Both column lists are sorted and in lower case, so an index on (B, A) equals a compare key
    // of (a, b) whatever the column order.
    Key.sort();
    for (TPersistent* O : *Table->Indexes()) {
        auto* I = dynamic_cast<TIndex*>(O);
        // Only plain indexes: a key or unique index is a constraint the rows must keep, a clustered one holds
        // the rows themselves.
        if (!I || I->IndexType != itIndex || I->IsUnique || I->IsClustered || !I->Columns()) continue;
        QStringList Cols;
        for (TPersistent* C : *I->Columns())
            if (auto* Col = dynamic_cast<TConstraintCol*>(C)) Cols << Col->ColName.toLower();
        Cols.sort();
        // The index that holds the compare key stays: every statement finds its row by it.
        if (Cols.isEmpty() || Cols == Key) continue;
        List.push_back(I);
    }
    return List;
}

// Only queues steps in the script manager; WriteQueuedSteps writes them once all tables have been
// through here. What is taken off here must be matched in EnableTable under the same option.
void TData_MakeScriptEngine::DisableTable(TDC_Result* R) {
    TScriptManager* M = Scripter();
    auto* Target = M ? LocateTgtObject(MappedTable(R)) : nullptr;
    if (!Target) return;
    auto* Table = dynamic_cast<TBaseTable*>(Target);
    if (Table && (R->Options & dcsoNoFK) && Table->ForeignKeys()) {
        for (TPersistent* O : *Table->ForeignKeys())
            if (auto* K = dynamic_cast<TForeignKey*>(O)) M->NewDropScript(K, Table, tdDropRefFK);
        // Keys of other tables that point at this one would also hold back its deletes and key
        // changes. The table's own keys, self-references among them, were queued just above, hence
        // the test for Other != Table.
        if (auto* Schema = dynamic_cast<TBaseSchema*>(TargetSchema); Schema && Schema->Tables())
            for (TPersistent* T : *Schema->Tables())
                if (auto* Other = dynamic_cast<TBaseTable*>(T); Other && Other != Table && Other->ForeignKeys())
                    for (TPersistent* O : *Other->ForeignKeys())
                        if (auto* K = dynamic_cast<TForeignKey*>(O); K && ForeignKeyRefersTo(K, Table, true)) {
                            // Remembered because these keys belong to other tables, which may not
                            // be scripted themselves and so would get no EnableTable call.
                            FKList.push_back(K);
                            M->NewDropScript(K, Other, tdDropRefFK);
                        }
    }
    // Only triggers enabled now are switched off, and EnableTable makes the same test, so one that
    // was already disabled stays disabled.
    if (TBaseList* Triggers = TriggersOf(Target); Triggers && (R->Options & dcsoNoTrigger))
        for (TPersistent* O : *Triggers)
            if (auto* T = dynamic_cast<TTrigger*>(O); T && T->Enabled) M->NewDropScript(T, Target, tdDisableTrigger);
    for (TIndex* I : PlainIndexes(R))
        M->NewDropScript(I, Target, tdDropIndex);
}

// Queues the reverse of DisableTable. It relies on the schema objects still describing the target
// as it was before the script, since they decide what is put back.
void TData_MakeScriptEngine::EnableTable(TDC_Result* R) {
    TScriptManager* M = Scripter();
    auto* Target = M ? LocateTgtObject(MappedTable(R)) : nullptr;
    if (!Target) return;
    if (TBaseList* Triggers = TriggersOf(Target); Triggers && (R->Options & dcsoNoTrigger))
        for (TPersistent* O : *Triggers)
            if (auto* T = dynamic_cast<TTrigger*>(O); T && T->Enabled) M->NewCreateScript(T, Target, tdEnableTrigger);
    for (TIndex* I : PlainIndexes(R))
        M->NewCreateScript(I, Target, tdCreateTableItem);
    auto* Table = dynamic_cast<TBaseTable*>(Target);
    if (Table && (R->Options & dcsoNoFK)) {
        if (Table->ForeignKeys())
            for (TPersistent* O : *Table->ForeignKeys())
                if (auto* K = dynamic_cast<TForeignKey*>(O)) M->NewCreateScript(K, Table, tdNoCheckCreateRefFK);
        for (TForeignKey* K : FKList)
            M->NewCreateScript(K, K->FKTable, tdCreateRefFK);
        // The list covers all scripted tables, so the first table with the option re-creates every
        // remembered key, and clearing it keeps the next table from queueing them again.
        FKList.clear();
    }
}

// Called twice in a run, after all DisableTable calls and after all EnableTable calls. It does
// nothing, AfterQueuedSteps included, when there is no manager or the queue is empty.
void TData_MakeScriptEngine::WriteQueuedSteps() {
    TScriptManager* M = Scripter();
    if (!M || !FDependentList || FDependentList->Count() == 0) return;
    M->ClearAllScripts();
    M->GoMakeScripts();
    FScript << M->PreTransScript() << M->PreScript() << M->Script() << M->PostScript() << M->PostTransScript();
    M->ClearAllScripts();
    // Left in the queue, the drop steps would be written a second time together with the
    // re-creation steps.
    FDependentList->Clear();
    AfterQueuedSteps();
}

// Tells WalkRows to replace the row instead of updating it: SQL Server, for one, does not let an
// UPDATE set an identity column. Columns that are not scriptable do not count.
bool TData_MakeScriptEngine::RowChangesIdentity(TDCTable* Table) {
    bool Found = false;
    WalkCells(Table, DData->DRecord, [&](TDCColumn* C, int, int, int Marked) {
        if (IsChanged(Marked) && C->IsTgtIdentity && !C->TgtNotScriptable) Found = true;
    });
    return Found;
}

void TData_MakeScriptEngine::ScriptDeleteRow(TDC_Result* R, TDCTable* Table) {
    BeforeRow();
    FScript
        << QStringLiteral("%1 WHERE %2%3").arg(DeletePrefix(R, Table), BuildKeyPredicate(R, Table, false), FLineTerm);
    AfterRowStatement();
}

// InsertPrefix must supply everything up to and including the opening bracket of the values, for
// the same scriptable columns in the same order, as only the values and the closing bracket are
// added here.
void TData_MakeScriptEngine::ScriptInsertRow(TDC_Result* R, TDCTable* Table) {
    BeforeRow();
    AddOnText.clear();
    ScriptTxt = InsertPrefix(R, Table);
    const TDCTextRow& Row = DData->DRecord;
    QStringList Values;
    WalkCells(Table, Row, [&](TDCColumn* C, int ColIndex, int Cell, int) {
        if (C->TgtNotScriptable) return;
        const int Kind = Row.States[Cell];
        // A null is written through NullLiteral with the index of the mapped column, not of the
        // cell, as the two differ once a column is inactive or has two cells.
        QString V = IsNullKind(Kind) ? NullLiteral(ColIndex, R, Table) : ValueLiteral(Row.Texts[Cell], C, false, Kind);
        if (V.isEmpty())
            throw EDataScriptError(QStringLiteral("The value of %1 in %2 cannot be scripted")
                                       .arg(C->TgtCol, Table->TgtTable)
                                       .toStdString());
        // Writing a literal can leave large data behind in FLargeData. It is turned into add-on
        // text before the next column, so that it stays with the column it came from.
        if (!FLargeData.isEmpty()) WriteLargePieces(R, Table, C);
        Values << V;
    });
    if (Values.isEmpty()) {
        FScript << QStringLiteral("-- There are no columns available to be inserted");
        return;
    }
    const QString List = Values.join(QLatin1Char(','));
    if (FDoAsExec) {
        // The whole statement becomes a string inside EXEC, so its quotes are escaped again, and
        // the bracket that ends the values stands before the closing quote. The flag holds for one
        // statement and is cleared after use.
        FScript << QStringLiteral("EXEC(N'%1%2)')%3")
                       .arg(EscapeQuotes(ScriptTxt, false), EscapeQuotes(List, false), FLineTerm);
        FDoAsExec = false;
    } else {
        FScript << ScriptTxt + List + QStringLiteral(")") + FLineTerm;
    }
    // The add-on text follows the INSERT because it works on a row that must exist by then.
    if (!AddOnText.isEmpty()) FScript << AddOnText;
}

// Returns the assignments of the current row, or an empty string when no compared column changed.
// Changed columns come first, then the self-updating ones that must be held to a value.
QString TData_MakeScriptEngine::BuildSetList(TDC_Result* R, TDCTable* Table) {
    // SelfUpdatingColumns is asked once per table and not once per row. GenerateScript clears the
    // pointer, so a later run does not take over an old answer.
    if (FSelfUpdatingOf != R) {
        FSelfUpdating = SelfUpdatingColumns(R);
        FSelfUpdatingOf = R;
    }
    const TDCTextRow& Row = DData->DRecord;
    QStringList Items, Kept;
    // Starts with all self-updating columns and loses those that have a cell in the row. With Name
    // changed and Stamp self-updating but not compared, the result is Name='x',Stamp=Stamp.
    QStringList Uncompared = FSelfUpdating;
    WalkCells(Table, Row, [&](TDCColumn* C, int, int Cell, int Marked) {
        if (C->TgtNotScriptable) return;
        const bool Self = Uncompared.removeIf([&](const QString& N) { return SameText(N, C->TgtCol); }) > 0;
        const bool Changed = IsChanged(Marked);
        // An unchanged self-updating column is still written, with the stored value; left out, the
        // server would give it a new one.
        if (!Changed && !Self) return;
        const int Kind = Row.States[Cell];
        // The change mark may belong to the converted cell while the value comes from the plain
        // one, so a mark of 5 has to be tested besides the plain cell's own state.
        QString V =
            IsNullKind(Kind) || Marked == 5 ? QStringLiteral("NULL") : ValueLiteral(Row.Texts[Cell], C, false, Kind);
        if (V.isEmpty())
            throw EDataScriptError(QStringLiteral("The value of %1 in %2 cannot be scripted")
                                       .arg(C->TgtCol, Table->TgtTable)
                                       .toStdString());
        if (!FLargeData.isEmpty()) WriteLargePieces(R, Table, C);
        (Changed ? Items : Kept) << Bracketed(C->TgtCol) + QLatin1Char('=') + V;
    });
    // Self-updating columns alone are no reason for an UPDATE.
    if (Items.isEmpty()) return QString();
    // Set to itself, a column keeps its value: the server takes that as no change.
    for (const QString& Name : std::as_const(Uncompared))
        Kept << Bracketed(Name) + QLatin1Char('=') + Bracketed(Name);
    return (Items + Kept).join(QLatin1Char(','));
}

void TData_MakeScriptEngine::ScriptUpdateRow(TDC_Result* R, TDCTable* Table) {
    BeforeRow();
    AddOnText.clear();
    const QString Prefix = UpdatePrefix(R, Table);
    const QString List = BuildSetList(R, Table);
    if (List.isEmpty()) {
        FScript << QStringLiteral("-- There are no columns available to be updated");
        return;
    }
    // The three strings go in through a single arg call, which replaces all markers in one pass.
    // Chained calls would take a data value holding text such as %3 for a marker.
    const QString Text = QStringLiteral("%1 SET %2 WHERE %3").arg(Prefix, List, BuildKeyPredicate(R, Table, false));
    if (FDoAsExec) {
        FScript << QStringLiteral("EXEC(N'%1')%2").arg(EscapeQuotes(Text, false), FLineTerm);
        FDoAsExec = false;
    } else {
        FScript << Text + FLineTerm;
    }
    AfterRowStatement();
    if (!AddOnText.isEmpty()) FScript << AddOnText;
}

// Called after each row and once more with Final at the end of a row class; it returns true when a
// block was ended. RowDone counts the rows of the open block and is set back to 0 here when that
// block ends.
bool TData_MakeScriptEngine::AfterRowScript(quint32& RowDone, TDC_Result* DR, bool Final) {
    bool Result = false;
    if (!Final && RowDone > 0) {
        FInProcScriptSz += TextLength(FScript);
        // Up to the limit the text is only flushed and the block goes on. With 65000 characters
        // counted, a row of 1000 brings the sum to 66000, above 65536, and the block ends after
        // that row.
        if (FInProcScriptSz <= BlockLimit) {
            WriteAndClearScript();
            return false;
        }
        WriteBlockEnd(RowDone);
        Result = true;
    } else if (Final) {
        if (RowDone > 0) {
            // The last block is reported with 0 instead of its row count, which lets a dialect
            // tell it from a block that more rows follow.
            WriteBlockEnd(0);
            Result = true;
        }
        // Set by GenerateScript for updates and inserts but not for deletes. Clearing it here
        // tells GenerateScript that the insert phase needs a new block.
        if (CloseOptionScript) {
            WriteIdentityOff(DR);
            FScript << FPostScript << FTranPostScript;
            FPostScript.clear();
            FTranPostScript.clear();
            CloseOptionScript = false;
        }
        WriteEndBlock(DR->TgtName);
    }
    FInProcScriptSz = TextLength(FScript);
    RowDone = 0;
    WriteAndClearScript();
    return Result;
}

// Reads the rows of one class from the stored result and writes a statement for each. On false the
// open block is left unfinished, so the caller must discard the script, as GenerateScript does by
// throwing.
bool TData_MakeScriptEngine::WalkRows(TDC_Result* R, int RowClass, int Position, int Total) {
    Q_UNUSED(Position);
    Q_UNUSED(Total);
    FLargeData.clear();
    // Closes the result file on every way out, exceptions from the row writers included.
    struct TCloser {
        TDC_Data* D;
        ~TCloser() { D->Close(); }
    } Closer{DData.get()};
    if (!DData->Open(R->Filename, true))
        throw EDataScriptError((DData->ReadError().isEmpty()
                                    ? QStringLiteral("File not found %1").arg(R->Filename)
                                    : QStringLiteral("The stored compare result of %1 cannot be read: %2")
                                          .arg(R->DisplayTarget(), DData->ReadError()))
                                   .toStdString());
    // A row that cannot be read ends the script: one written from part of a result would change the target wrongly.
    const auto NextRow = [&](qint64 Row) {
        const bool Read = DData->GetRowByNumber(Row);
        // The error is tested before the result, because a damaged file and the end of the rows
        // must not look alike to the loop.
        if (!DData->ReadError().isEmpty())
            throw EDataScriptError(QStringLiteral("The stored compare result of %1 is damaged: %2")
                                       .arg(R->DisplayTarget(), DData->ReadError())
                                       .toStdString());
        return Read && !DData->Eof;
    };
    TDCTable* Table = MappedTable(R);
    if (!Table) throw EDataScriptError(QStringLiteral("No mapped table for %1").arg(R->DisplayTarget()).toStdString());
    // BuildKeyPredicate reads these index columns, so they must be ready before the first row is
    // scripted.
    Table->CalcIndexCols(true);
    // The filter fields below belong to the shared reader and still hold the values of the
    // previous class, so all of them are set before the first row is read.
    DData->ResetIndex();
    DData->RestrictValue = RowClass;
    DData->IgnoreTargetDiff = RowClass == 3;
    DData->DefaultSelect = RowClass == 1 ? R->GetInSourceSel() : RowClass == 2 ? R->GetInTargetSel() : R->GetDiffSel();
    const int SelState = RowClass == 1 ? R->InSrcSelState : RowClass == 2 ? R->InTgtSelState : R->DiffSelState;
    DData->IncludeNotSelected = SelState != 2;
    DData->RestrictToType = true;
    QElapsedTimer Timer;
    Timer.start();
    FInProcScriptSz = TextLength(FScript);
    quint32 RowDone = 0;
    qint64 Count = 0;
    qint64 Row = 0;
    if (!NextRow(Row)) {
        // The caller has already begun a block, so it must be ended even when no row matches.
        AfterRowScript(RowDone, R, true);
        return true;
    }
    for (;;) {
        // The caller is told of progress at most once in 350 ms, as a report for each row would
        // slow a large table. Between reports FStopped is still tested for every row.
        if (Timer.elapsed() >= ProgressGapMs) {
            Timer.restart();
            const QString What = RowClass == 1   ? QStringLiteral("Scripting insert item %1 for %2")
                                 : RowClass == 2 ? QStringLiteral("Scripting delete item %1 for %2 ")
                                                 : QStringLiteral("Scripting update item %1 for %2");
            if (!Progress(What.arg(Count).arg(R->DisplayTarget()), 1, 1)) return false;
        } else if (FStopped) {
            return false;
        }
        if (RowClass == 2) {
            ScriptDeleteRow(R, Table);
        } else if (RowClass == 1) {
            ScriptInsertRow(R, Table);
        } else if (RowChangesIdentity(Table)) {
            // The old row goes first: inserting before the delete could collide with its key.
            ScriptDeleteRow(R, Table);
            ScriptInsertRow(R, Table);
        } else {
            ScriptUpdateRow(R, Table);
        }
        ++Count;
        ++RowDone;
        AfterRowScript(RowDone, R, false);
        // Each stored row holds the number of the next row of its class, so rows of other classes
        // are not read. The value 0 ends the chain, and for updates so does a link to the row
        // itself.
        const quint32 Next = RowClass == 1   ? DData->IDx.Next_Miss
                             : RowClass == 2 ? DData->IDx.Next_Add
                                             : DData->IDx.Next_Diff;
        if (Next == 0 || (RowClass == 3 && qint64(Next) == Row)) break;
        Row = Next;
        if (!NextRow(Row)) break;
    }
    AfterRowScript(RowDone, R, true);
    return true;
}

// Runs the whole generation and reports through FErrorMsg, which is empty on success. A standard
// exception from any step inside the try does not leave this method.
void TData_MakeScriptEngine::GenerateScript() {
    TMakeScriptEngine::GenerateScript();
    FScript.clear();
    FPreScript.clear();
    FPostScript.clear();
    FErrorMsg.clear();
    FStopped = false;
    FSelfUpdatingOf = nullptr;
    TDataCompareProject* P = DataProject();
    if (!P || !P->DataCompareResults() || P->DataCompareResults()->Count() == 0) {
        // No stream has been opened at this point, so this text stays in FScript and no file is
        // made.
        FScript << QStringLiteral("-- Nothing to script, compare results are empty");
        FErrorMsg = QStringLiteral("Nothing to script, compare results are empty");
        return;
    }
    if (!CreateScriptStream()) {
        // Without a name, the script folder was not there to put one in.
        if (FErrorMsg.isEmpty())
            FErrorMsg = FScriptFileName.isEmpty() && FSysSettings
                            ? QStringLiteral("Cannot generate the script file: the script folder %1 does not exist")
                                  .arg(FSysSettings->ReadScriptfolder())
                            : QStringLiteral("Cannot generate the script file %1: %2")
                                  .arg(FScriptFileName, FScriptStream.errorString());
        FScript << QStringLiteral("-- ") + FErrorMsg;
        return;
    }
    try {
        // Written ahead of the header, so it is the first text in the file. Its counterpart
        // KScriptTailStart follows after the rows of the last table.
        FScript << KScriptTailAhead;
        WriteScriptHeader();
        WriteAndClearScript();
        // Must come before PrepareActiveResults, which adds a note for each table it leaves out.
        P->Notes.clear();
        PrepareActiveResults();
        CheckBeforeChanges();
        const int N = int(ActiveResultList.size());
        // The text of this exception is not shown: the catch sees FStopped and words its own
        // message.
        if (!Progress(QStringLiteral("Starting to build the script"), 0, N)) throw EDataScriptError("stopped");
        WriteBeforeData();
        WriteAndClearScript();
        // All tables are prepared before the first row is written, because a key or trigger of one
        // table can act on rows of another.
        for (TDC_Result* R : ActiveResultList) {
            if (FStopped) throw EDataScriptError("stopped");
            DisableTable(R);
        }
        WriteQueuedSteps();
        WriteAndClearScript();
        for (int I = 0; I < N; ++I) {
            TDC_Result* R = ActiveResultList[size_t(I)];
            const QString Name = R->DisplayTarget();
            if (!Progress(QStringLiteral("Scripting deletes for %1 ").arg(Name), I, N))
                throw EDataScriptError("stopped");
            CloseOptionScript = false;
            // Within a table deletes come first, so that unique values they free can be taken by
            // the updates and inserts after them.
            if (R->InTgtTotal > 0) {
                WriteBeginBlock();
                BeforeDeletes(R);
                if (!WalkRows(R, 2, I, N)) throw EDataScriptError("stopped");
            }
            if (R->DiffSelTotal > 0) {
                WriteBeginBlock();
                CloseOptionScript = true;
                WriteIdentityOn(R);
                FScript << FTranPreScript << FPreScript;
                // Cleared once written, so the insert phase below adds only what has been set
                // since.
                FTranPreScript.clear();
                FPreScript.clear();
                if (!Progress(QStringLiteral("Scripting updates for %1 ").arg(Name), I, N))
                    throw EDataScriptError("stopped");
                BeforeUpdates(R);
                if (!WalkRows(R, 3, I, N)) throw EDataScriptError("stopped");
            }
            if (R->InSrcTotal > 0) {
                // When updates ran, their final AfterRowScript call ended the block and cleared
                // the flag, so the inserts begin a block of their own.
                if (!CloseOptionScript) WriteBeginBlock();
                CloseOptionScript = true;
                WriteIdentityOn(R);
                FScript << FTranPreScript << FPreScript;
                FTranPreScript.clear();
                FPreScript.clear();
                if (!Progress(QStringLiteral("Scripting inserts for %1 ").arg(Name), I, N))
                    throw EDataScriptError("stopped");
                WriteIdentityOn(R);
                BeforeInserts(R);
                if (!WalkRows(R, 1, I, N)) throw EDataScriptError("stopped");
            }
        }
        if (!Progress(QStringLiteral("Finishing overall scripting"), N, N)) throw EDataScriptError("stopped");
        WriteAndClearScript();
        // Every re-creation, the session's settings and the footer: what a runner sends also after a stop.
        FScript << KScriptTailStart;
        WriteTailStart();
        // Keys go back only after the rows of all tables are written, when both the referencing
        // and the referenced rows are in place.
        for (TDC_Result* R : ActiveResultList) {
            if (FStopped) throw EDataScriptError("stopped");
            EnableTable(R);
        }
        WriteQueuedSteps();
        WriteAndClearScript();
        WriteAfterData();
        WriteScriptFooter();
        WriteAndClearScript();
        Progress(QStringLiteral("Scripting complete"), N, N);
        WriteAndClearScript();
        MergeAlertsToNotes();
        // The last step that can fail: only now does the file name receive the script, and an
        // error here still leads to the catch below.
        CommitStream();
    } catch (const std::exception& E) {
        // A partial script would leave keys dropped or triggers off on the target if run: it is not kept.
        CloseStream();
        // CreateScriptStream may have reserved the name with an empty file, which dropping the
        // stream does not remove.
        QFile::remove(FScriptFileName);
        FScript.clear();
        FErrorMsg = FStopped
                        ? QStringLiteral("The data script was stopped; no script was kept.")
                        : QStringLiteral("Generating script process failed due to ") + QString::fromStdString(E.what());
        if (P) P->Notes << FErrorMsg;
        // Without a name the next run picks a free one again, and a caller cannot mistake the
        // removed file for a result.
        FScriptFileName.clear();
    }
}
