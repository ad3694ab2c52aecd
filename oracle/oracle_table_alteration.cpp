/*
 * Builds the Oracle statements that bring an existing table to a wanted state: re-creation through
 * a copy, column and key changes, physical attributes, and the return of rows an interrupted
 * rebuild left behind. The methods run nothing themselves; they append text with AddStr and
 * warnings with AddAlert, in the order the script will execute. A re-creation depends on shared
 * state: DescribeAsReCreate sets FTempTableName, FCopyFrom and FDataCopied, DescribeDataCopy fills
 * the copy and sets FDataCopied, and DescribeSwapTables picks its way of swapping by that flag.
 * While FTempTableName is set, QualifiedName gives the copy's name for the table, and once it is
 * cleared the real one, so the order of these calls matters.
 */
#include "compare/script_manager.h"
#include "core/base/errors.h"
#include "core/base/shared_routines.h"
#include "core/base/sql_literals.h"
#include "core/base/text_rules.h"
#include "core/model/base_schema.h"
#include "core/model/general_definition.h"
#include "core/options/options.h"
#include "core/options/table_options.h"
#include "oracle/oracle_table_script.h"
#include "schema/oracle/oracle_column.h"
#include "schema/oracle/oracle_keys.h"
#include "schema/oracle/oracle_table.h"

#include <QRegularExpression>

namespace {

// Null options, or table options that are not Oracle's, count as not ignoring: the foreign key
// methods then write their statements.
bool IgnoresForeignKeys(const TOptions* Options) {
    const auto* T = Options ? dynamic_cast<const TOraTableOptions*>(Options->ReadTableOptions()) : nullptr;
    return T && T->IgnoreForeignKeys();
}

// A column name as the engine gives it: an identifier, bare or in double quotes; anything else is an expression.
bool LooksLikeName(const QString& Text) {
    // AMOUNT$ and "My Col" match, while CAST(QTY AS NUMBER) fails at its parenthesis. NULL has the
    // form of a bare name but is a value, so it is excluded separately in any letter case.
    static const QRegularExpression Name(QStringLiteral(R"(^(?:[A-Za-z][A-Za-z0-9_$#]*|"[^"]+")$)"));
    return Name.match(Text).hasMatch() && Text.compare(QStringLiteral("NULL"), Qt::CaseInsensitive) != 0;
}

// Compares with exact case, once without the surrounding quotes and once as given, so "Qty" in
// quotes finds the column Qty but not QTY. A null table has no columns.
bool HasColumn(const TBaseTable* Table, const QString& Name) {
    if (!Table) return false;
    QString Bare = Name;
    // The length test keeps a lone quote character whole, since it would pass as both the opening
    // and the closing quote.
    if (Bare.size() > 1 && Bare.startsWith(u'"') && Bare.endsWith(u'"')) Bare = Bare.mid(1, Bare.size() - 2);
    for (TPersistent* Item : *Table->Columns())
        if (auto* C = dynamic_cast<TBaseColumn*>(Item); C && (C->ColName == Bare || C->ColName == Name)) return true;
    return false;
}

// The start of a PL/SQL block that stops with Message unless tables A and B hold as many rows (counted into CountA
// and CountB); the block goes on after its END IF.
QString SameRowCountBlock(const QString& I, const QString& CRLF, const QString& A, const QString& CountA,
                          const QString& B, const QString& CountB, const QString& Message) {
    // The caller must add its own statements and the closing END, because the returned text stops
    // inside an open block.
    QString Block = QStringLiteral("DECLARE") + CRLF;
    Block += I + CountA + QStringLiteral(" NUMBER;") + CRLF;
    Block += I + CountB + QStringLiteral(" NUMBER;") + CRLF;
    Block += QStringLiteral("BEGIN") + CRLF;
    // The counts are static SQL, so both tables must exist when the server compiles the block;
    // otherwise nothing in it runs.
    Block += I + QStringLiteral("SELECT COUNT(*) INTO %1 FROM %2;").arg(CountA, A) + CRLF;
    Block += I + QStringLiteral("SELECT COUNT(*) INTO %1 FROM %2;").arg(CountB, B) + CRLF;
    Block += I + QStringLiteral("IF %1 <> %2 THEN").arg(CountA, CountB) + CRLF;
    // Message goes into a quoted literal unchanged, so the caller has to escape it first. The
    // number lies in the range Oracle leaves to applications, -20999 to -20000, and the raise
    // leaves the block before anything appended after END IF.
    Block += I + I + QStringLiteral("RAISE_APPLICATION_ERROR(-20001, '%1');").arg(Message) + CRLF;
    Block += I + QStringLiteral("END IF;") + CRLF;
    return Block;
}

} // namespace

// True just for the pairs LONG to CLOB or NCLOB and LONG RAW to BLOB, in that direction. Types are
// compared without their length part, trimmed and in lower case: VARCHAR2(30) becomes varchar2. A
// missing column gives False.
bool OracleLongToLob(const TColumn* From, const TColumn* To) {
    if (!From || !To) return false;
    auto Base = [](const TColumn* C) {
        const QString T = C->DataType();
        const qsizetype P = T.indexOf(u'(');
        return (P < 0 ? T : T.left(P)).trimmed().toLower();
    };
    const QString F = Base(From), T = Base(To);
    return (F == u"long" && (T == u"clob" || T == u"nclob")) || (F == u"long raw" && T == u"blob");
}

// ---- re-creation

bool TOracleTableScript::IsInlineConstraints(TBaseTable* TargetTable) const {
    // The old table still holds its key's name while the copy is created: for an Oracle target the keys follow
    // the rename.
    return !dynamic_cast<TOracleTable*>(TargetTable);
}

// Writes the whole re-creation in order: create the copy under a temporary name, fill it, swap the
// names, then add what has to wait for the final name. False means the script object is no Oracle
// table; a refused re-creation still returns True and reports itself through the fatal alert.
bool TOracleTableScript::DescribeAsReCreate(TBaseTable* TargetTable) {
    ClearAllScript();
    TOracleTable* T = Table();
    if (!T) return false;
    const auto* OraTarget = dynamic_cast<const TOracleTable*>(TargetTable);
    // Rows are carried over only from an existing target table, and only when neither side is
    // external.
    const bool Copy = T->ExternalName.isEmpty() && TargetTable && !(OraTarget && !OraTarget->ExternalName.isEmpty());
    if (Copy && (!FInsertColumns || FInsertColumns->Count() == 0)) {
        // Without columns to carry over, a re-creation would drop every row: the table stays as it is.
        AddStr(QStringLiteral("-- Internal Error: Cannot script data copy"), teNo, ttStd);
        AddAlert(
            esFatal, QStringLiteral("Recreate Table"),
            QStringLiteral("No columns to copy into the new %1: the table is not re-created").arg(QualifiedName(T)), -1,
            QualifiedName(T), false);
        return true;
    }
    // Has to be set before the first DescribeName, so that the CREATE and the INSERT name the copy
    // instead of the table that still exists.
    FTempTableName = GenRecreateTableName(T->ReadName());
    FDoingReCreate = true;
    // DescribeDataCopy looks names up in this table to tell a column from an expression.
    FCopyFrom = TargetTable;
    // Reset for each run: a True left from an earlier table would make the swap compare row counts
    // although no rows were copied.
    FDataCopied = false;
    DoShowPrint(QStringLiteral("Generate %1 to Recreate %2").arg(FTempTableName, T->ReadName()), true);
    AddStr(DescribeName(0), teNo);
    DescribeCols(T);
    // An index-organised table is made with its key (ORA-25175 otherwise).
    const bool Inline = IsInlineConstraints(TargetTable) || T->IOTType != itOff;
    // When the keys are not written here, they are left to DescribeTableExtras after the swap,
    // which receives the same flag.
    if (Inline) DescribeNeededInlineConstraints();
    DescribeTail(T);
    if (Copy) DescribeDataCopy(T);
    DescribeSwapTables(T);
    // These lines wait until the swap has given the copy its final name. The list is emptied
    // afterwards because DescribeOtherTableProperties reads it too and would write them again.
    for (const QString& Line : FPostScript)
        AddStr(Line, teNo);
    FPostScript.clear();
    DescribeTableExtras(T, Inline, false);
    return true;
}

// Writes one INSERT ... SELECT from the old table into the copy. Names and Values grow in step,
// since SQL pairs them by position. With ID kept, QTY converted and NOTE new, the lists are ID,
// QTY, NOTE and ID, CAST(QTY AS NUMBER), NULL. FTempTableName must hold the copy's name on entry.
bool TOracleTableScript::DescribeDataCopy(TBaseTable* Table) {
    if (!FInsertColumns || FInsertColumns->Count() == 0) {
        AddStr(QStringLiteral("-- Internal Error: Cannot script data copy"), teNo, ttStd);
        return false;
    }
    QStringList Names;
    QStringList Values;
    for (TPersistent* Item : *FInsertColumns) {
        auto* C = dynamic_cast<TInsertColumn*>(Item);
        if (!C) continue;
        Names << QName(C->SourceName, true);
        // A column without a counterpart in the old table is filled with NULL.
        if (!C->IsTargetDefined)
            Values << QStringLiteral("NULL");
        else if (HasColumn(FCopyFrom, C->TargetName) || (!FCopyFrom && LooksLikeName(C->TargetName)))
            Values << QName(C->TargetName, false);
        else
            // A copy expression of the engine (a CAST, a default literal) is SQL already.
            Values << C->TargetName;
    }
    // The same table is named twice: first as the copy, then, with FTempTableName cleared for a
    // moment, as the original. The saved name is put back because DescribeSwapTables still needs
    // it to address the copy.
    const QString Copy = QualifiedName(Table);
    const QString Saved = FTempTableName;
    FTempTableName.clear();
    const QString Source = QualifiedName(Table);
    FTempTableName = Saved;
    AddStr(FOraCRLF + QStringLiteral("INSERT INTO %1").arg(Copy) + FOraCRLF + ISpaces() + u'(' +
               Names.join(QStringLiteral(", ")) + u')' + FOraCRLF + ISpaces() + QStringLiteral("SELECT ") +
               Values.join(QStringLiteral(", ")) + FOraCRLF + ISpaces() + QStringLiteral("FROM %1").arg(Source),
           teSemiCRLF, ttStd);
    // Tells the swap that there are rows to count before the old table may go.
    FDataCopied = true;
    return true;
}

// Puts the copy in the place of the original. Copy must be read before FTempTableName is cleared
// and Old after it, otherwise both would name the same table.
bool TOracleTableScript::DescribeSwapTables(TBaseTable* Table) {
    const QString Copy = QualifiedName(Table);
    FTempTableName.clear();
    const QString Old = QualifiedName(Table);
    if (FDataCopied) {
        // A script run goes on past a failed statement: the swap runs only when the copy holds all the rows, else
        // the block stops before it and both tables stay.
        const QString I = ISpaces();
        // Table names can contain an apostrophe, which would end the PL/SQL literal early, so the
        // finished message is escaped as a whole.
        const QString Message = EscapeQuotes(
            QStringLiteral("Rows of %1 were not all copied into %2: the table is kept").arg(Old, Copy), false);
        // If the INSERT failed on a table of 1200 rows, the block finds 1200 <> 0, raises, and
        // never reaches the renames.
        QString Block = FOraCRLF + SameRowCountBlock(I, FOraCRLF, Old, QStringLiteral("OldRows"), Copy,
                                                     QStringLiteral("NewRows"), Message);
        // The old table is set aside before the copy takes its name and goes only after: at no moment are the
        // rows in the copy alone.
        const auto* Named = dynamic_cast<const TBaseObject*>(Table);
        // Oracle's RENAME TO takes a name without an owner, so the bare name is used as the rename
        // target and the qualified one elsewhere.
        const QString Own = Named ? Named->ReadName() : QString();
        const QString Aside = RebuildAsideName(Own);
        // Borrows the temporary name once more, now to get the qualified name of the table set
        // aside for the final DROP.
        FTempTableName = Aside;
        const QString AsideTable = QualifiedName(Table);
        FTempTableName.clear();
        // PL/SQL does not accept DDL directly, so each statement runs through EXECUTE IMMEDIATE,
        // with its own quotes escaped inside the literal. A failing statement raises and stops the
        // block, so the DROP comes only after both renames have succeeded.
        for (const QString& Statement : {QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(Old, Aside),
                                         QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(Copy, QName(Own, true)),
                                         QStringLiteral("DROP TABLE %1").arg(AsideTable)})
            Block += I + QStringLiteral("EXECUTE IMMEDIATE '%1';").arg(EscapeQuotes(Statement, false)) + FOraCRLF;
        Block += QStringLiteral("END;");
        AddStr(Block, teNo, ttStd);
        // The block holds semicolons of its own, so a slash on its own line marks its end for the
        // script runner.
        AddStr(QStringLiteral("/"), teNo, ttStd);
        return true;
    }
    // an external table keeps its rows outside the database: nothing to set aside
    AddStr(FOraCRLF + QStringLiteral("DROP TABLE %1").arg(Old), teSemi, ttStd);
    const auto* Base = dynamic_cast<const TBaseObject*>(Table);
    AddStr(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(Copy, QName(Base ? Base->ReadName() : QString(), true)),
           teSemiCRLF, ttStd);
    FTempTableName.clear();
    return true;
}

// ---- columns

bool TOracleTableScript::DescribeColumnAdd(TBaseList* ColItems) {
    // An empty list writes nothing and gives False, while a list that starts with something other
    // than a column is a caller error and throws.
    if (!ColItems || ColItems->Count() == 0) return false;
    if (!dynamic_cast<TColumn*>(ColItems->Items(0)))
        throw EScriptError(QStringLiteral("Scripting Add Column, the first item is not a column"));
    // All columns go into one ALTER TABLE ... ADD ( ... ), with the LOB storage clauses of the
    // individual columns gathered and placed behind the closing parenthesis.
    QString Text = DescribeName(1) + FOraCRLF + ISpaces() + QStringLiteral("ADD (");
    QStringList Lobs;
    const int Last = ColItems->Count() - 1;
    for (int I = 0; I <= Last; ++I) {
        auto* C = dynamic_cast<TColumn*>(ColItems->Items(I));
        if (!C) continue;
        // Oracle refuses a NOT NULL column without a default on a table that already has rows; on
        // an empty table the statement works, hence a warning only.
        if (C->DefaultValue.isEmpty() && !C->Nullable)
            AddAlert(esWarning, QStringLiteral("Not Null Col"),
                     QStringLiteral("Without a default the addition of %1 into %2 may fail")
                         .arg(C->ColName,
                              QualifiedName(C->InTable ? static_cast<TBasicObject*>(C->InTable) : FScriptObject)),
                     -1, C->ColName, false);
        auto W = PreparedColumnScript(C);
        W->Describe();
        // A LOB column's storage clause belongs to this statement, after the column list.
        Lobs += W->PostScript();
        W->PostScript().clear();
        AddAllStrs(W.get(), false, false);
        Text += FOraCRLF + ISpaces() + W->ScriptAsSingleLine() + (I != Last ? QStringLiteral(",") : QString());
    }
    Text += FOraCRLF + ISpaces() + u')';
    if (!Lobs.isEmpty()) Text += FOraCRLF + Lobs.join(FOraCRLF);
    AddStr(Text, teSemi, ttStd);
    return true;
}

// Mode picks the change: 0 the column definition, 1 NOT NULL, 2 the default, 3 dropping the
// default, 4 LONG to LOB, 300 a rename from OldName, 301 NULL. Another value writes nothing and
// still returns True; False is returned only for a missing column.
bool TOracleTableScript::DescribeColumnAlter(TColumn* ColItem, int Mode, const QString& OldName) {
    if (!ColItem) return false;
    auto W = PreparedColumnScript(ColItem);
    // Starting value for when no matching target column is found: a nullable column then leaves
    // its nullability out of the MODIFY, a NOT NULL one states it.
    bool IgnoreNull = ColItem->Nullable;
    bool MadeNotNull = false;
    const auto* Target = dynamic_cast<const TBaseSchema*>(FTargetSchema);
    // The target may keep the table under another owner, so the lookup uses the mapped owner.
    if (ColItem->InTable && Target)
        if (auto* TgtTable = dynamic_cast<TBaseTable*>(
                Target->FindTable(ColItem->InTable, true, MapValue(ColItem->InTable->ReadOwner(), true))))
            for (TPersistent* Item : *TgtTable->Columns())
                if (auto* TC = dynamic_cast<TColumn*>(Item); TC && SameText(TC->ColName, ColItem->ColName)) {
                    // Oracle refuses a MODIFY to the nullability the column already has.
                    IgnoreNull = TC->Nullable == ColItem->Nullable;
                    // With a nullable target column and a NOT NULL source column, IgnoreNull is
                    // False and this is True: mode 0 writes NOT NULL and adds the alert. If both
                    // are NOT NULL, the clause is left out and no alert appears.
                    MadeNotNull = TC->Nullable && !ColItem->Nullable;
                    break;
                }
    // The server checks the rows itself (ORA-02296): the statement fails and every row stays.
    auto NotNullAlert = [&] {
        AddAlert(esBad, QStringLiteral("Not Null"),
                 QStringLiteral("Column %1 in %2 is now Not Null. Any NULL values in the target make the change "
                                "fail; no row is lost.")
                     .arg(ColItem->ColName, ColItem->InTable ? ColItem->InTable->DisplayName() : QString()),
                 -1, QString(), false);
    };
    const QString Head = DescribeName(1) + FOraCRLF + ISpaces();
    switch (Mode) {
    case 0:
        W->AsAlter = false;
        AddStr(Head + QStringLiteral("MODIFY (%1)").arg(W->DescribeAsAlter(true, IgnoreNull).trimmed()), teSemi);
        if (MadeNotNull) NotNullAlert();
        break;
    case 1:
        AddStr(Head + QStringLiteral("MODIFY (%1 NOT NULL)").arg(QuoteOracleName(ColItem->ColName)), teSemi);
        NotNullAlert();
        break;
    case 4: {
        // A LONG made a LOB: the type alone, which Oracle converts in place with the rows
        AddStr(Head + QStringLiteral("MODIFY (%1 %2)")
                          .arg(W->DescribeColName(false).trimmed(), W->DescribeDataType(false).trimmed()),
               teSemi);
        // The conversion leaves every index of the table unusable: those that exist then are rebuilt, whichever
        // of them the script drops or makes before or after.
        const TBaseObject* Table = ColItem->InTable;
        // The type change is already written by now; only the index block needs the owner and name
        // of the table.
        if (!Table) break;
        const QString I = ISpaces();
        const QString Literal = QStringLiteral("'%1'");
        QString Block = QStringLiteral("BEGIN") + FOraCRLF;
        // The indexes are looked up when the script runs, not now, so the loop sees the state the
        // conversion has left. The dictionary holds plain names, so owner and table are passed as
        // escaped literals and not as quoted identifiers.
        Block += I + QStringLiteral("FOR Ix IN (SELECT owner, index_name FROM all_indexes") + FOraCRLF;
        Block += I + I +
                 QStringLiteral("WHERE table_owner = %1 AND table_name = %2 AND status = 'UNUSABLE') LOOP")
                     .arg(Literal.arg(EscapeQuotes(MapValue(Table->ReadOwner(), true), false)),
                          Literal.arg(EscapeQuotes(Table->ReadName(), false))) +
                 FOraCRLF;
        // For index IX_A of owner APP the loop runs ALTER INDEX "APP"."IX_A" REBUILD. The double
        // quotes keep names with lower case or special characters intact.
        Block += I + I +
                 QStringLiteral("EXECUTE IMMEDIATE 'ALTER INDEX \"' || Ix.owner || '\".\"' || Ix.index_name || "
                                "'\" REBUILD';") +
                 FOraCRLF;
        Block += I + QStringLiteral("END LOOP;") + FOraCRLF;
        Block += QStringLiteral("END;");
        AddStr(Block, teNo, ttStd);
        AddStr(QStringLiteral("/"), teNo, ttStd);
        break;
    }
    // For the default, here and in mode 3, the column writer makes the text itself, so Head is not
    // used.
    case 2:
        W->AsAlter = true;
        W->DescribeDefault();
        AddAllStrs(W.get(), true, true);
        break;
    case 3:
        W->DescribeDropDefault();
        AddAllStrs(W.get(), true, true);
        break;
    case 300:
        AddStr(Head +
                   QStringLiteral("RENAME COLUMN %1 TO %2").arg(QName(OldName, false), QName(ColItem->ColName, false)),
               teSemi);
        break;
    case 301:
        AddStr(Head + QStringLiteral("MODIFY (%1 NULL)").arg(QName(ColItem->ColName, true)), teSemi);
        break;
    default:
        break;
    }
    return true;
}

// A missing column counts as nothing to do and gives True. A column not attached to a table is
// dropped from the script object, and the data loss alert follows every drop that is written.
bool TOracleTableScript::DescribeColumnDrop(TColumn* ColItem) {
    if (!ColItem) return true;
    TBasicObject* Owner = ColItem->InTable ? static_cast<TBasicObject*>(ColItem->InTable) : FScriptObject;
    AddStr(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(QualifiedName(Owner), QName(ColItem->ColName, true)),
           teSemi);
    AddAlert(esBad, QStringLiteral("Drop Column"),
             QStringLiteral("The Column %1 on Table %2 will be dropped and data loss may occur")
                 .arg(ColItem->ColName, QualifiedName(Owner)),
             -1, QString(), false);
    return true;
}

// Ignored defaults and a missing column both return True without writing, so the caller cannot
// tell from the result whether a statement was added.
bool TOracleTableScript::DescribeDefault(TColumn* ColItem) {
    if (!ColItem || (FOptions && FOptions->ReadTableOptions() && FOptions->ReadTableOptions()->IgnoreDefaults()))
        return true;
    auto W = PreparedColumnScript(ColItem);
    // Oracle defaults have no names of their own: the column names the progress line then.
    const QString Name = ColItem->ReadDefaultName().isEmpty() ? ColItem->ColName : ColItem->ReadDefaultName();
    DoShowPrint(QStringLiteral("Default %1").arg(Name), false);
    W->DescribeDefault();
    AddAllStrs(W.get(), true, true);
    return true;
}

bool TOracleTableScript::DescribeAlterDataType(TColumn* CItem, bool AsCreate) {
    try {
        // A column with a negative UDTType is left as it is and counts as success.
        if (!CItem || CItem->UDTType < 0) return true;
        auto W = PreparedColumnScript(CItem);
        DoShowPrint(QStringLiteral("Convert UDT Data Type %1").arg(QualifiedName(CItem->UDT)), true);
        TBasicObject* Owner = CItem->InTable ? static_cast<TBasicObject*>(CItem->InTable) : FScriptObject;
        // Oracle changes a column's type with MODIFY; it has no ALTER COLUMN.
        AddStr(
            QStringLiteral("ALTER TABLE %1 MODIFY (%2%3)")
                .arg(QualifiedName(Owner), W->DescribeColName(false).trimmed() + u' ', W->DescribeDataType(!AsCreate)),
            teSemi);
        // Only in the create case are the lines the column writer gathered added behind the
        // MODIFY.
        if (AsCreate) AddAllStrs(W.get(), false, true);
        return true;
    } catch (const EZelvoError& E) {
        // The error is logged and turned into False so that the caller can go on; exceptions of
        // other kinds pass through.
        LogSkipped("scripting a column type change", E);
        return false;
    }
}

// ---- keys

bool TOracleTableScript::DescribeDropFK(TForeignKey* FItem) {
    // False here means that no statement was written, whether keys are ignored, the key is missing
    // or an error was logged. When the key has no table of its own, the script object is altered.
    if (IgnoresForeignKeys(FOptions)) return false;
    try {
        if (!FItem) return false;
        DoShowPrint(QStringLiteral("Dropping Foreign Key %1").arg(FItem->KeyName), true);
        AddStr(QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2")
                   .arg(QualifiedName(FItem->FKTable ? static_cast<TBasicObject*>(FItem->FKTable) : FScriptObject),
                        QName(FItem->KeyName, true)),
               teSemi);
        return true;
    } catch (const EZelvoError& E) {
        LogSkipped("scripting a foreign key drop", E);
        return false;
    }
}

bool TOracleTableScript::DescribeDisableFK(TForeignKey* FItem) {
    // Follows the same rules as the drop, but the constraint stays defined and merely stops being
    // enforced.
    if (IgnoresForeignKeys(FOptions)) return false;
    try {
        if (!FItem) return false;
        DoShowPrint(QStringLiteral("Disable Foreign Key %1").arg(FItem->KeyName), true);
        AddStr(QStringLiteral("ALTER TABLE %1 DISABLE CONSTRAINT %2")
                   .arg(QualifiedName(FItem->FKTable ? static_cast<TBasicObject*>(FItem->FKTable) : FScriptObject),
                        QName(FItem->KeyName, true)),
               teSemi);
        return true;
    } catch (const EZelvoError& E) {
        LogSkipped("scripting a foreign key disable", E);
        return false;
    }
}

// Shared by the enable and disable methods. A table without a primary key, or an object that is no
// Oracle table, writes nothing and gives True; a missing script object gives False.
bool TOracleTableScript::DescribePKState(bool Enable) {
    try {
        TOracleTable* T = Table();
        if (!FScriptObject) return false;
        if (!T) return true;
        if (const TOracleConstraint* PK = T->GetPKCons())
            AddStr(QStringLiteral("ALTER TABLE %1 MODIFY CONSTRAINT %2 %3")
                       .arg(QualifiedName(T), QuoteOracleName(PK->ConstraintName),
                            Enable ? QStringLiteral("ENABLE") : QStringLiteral("DISABLE")),
                   teSemi);
        return true;
    } catch (const EZelvoError& E) {
        LogSkipped("scripting the primary key state", E);
        return false;
    }
}

bool TOracleTableScript::DescribeEnableConstraint() {
    return DescribePKState(true);
}

bool TOracleTableScript::DescribeDisableConstraint() {
    return DescribePKState(false);
}

// ---- physical properties

void TOracleTableScript::DescribeIndexRebuilds(TOracleTable* T) {
    // Called after a MOVE, which gives the rows new addresses and so leaves indexes unusable.
    // Indexes are taken from the constraints and from the table's own list, and one without a name
    // is passed over because ALTER INDEX could not address it.
    auto rebuild = [this](const TOracleIndex* I) {
        if (!I || I->IndexType == itPrimary || I->IndexName().isEmpty()) return;
        AddStr(QStringLiteral("ALTER INDEX %1%2 REBUILD").arg(MapOwner(I->IndexOwner), QName(I->IndexName(), true)),
               teSemi);
    };
    for (TPersistent* Item : *T->Constraints())
        if (auto* C = dynamic_cast<TOracleConstraint*>(Item)) rebuild(C->Indexed());
    for (TPersistent* Item : *T->Indexes())
        rebuild(dynamic_cast<TOracleIndex*>(Item));
}

// Gathers the changed attributes into one statement and decides between a plain ALTER TABLE and a
// MOVE. Attributes that can change in place are collected first; whatever is added after them
// forces the move.
bool TOracleTableScript::DescribeOtherTableProperties(TOracleTable* TgtTable) {
    TOracleTable* T = Table();
    if (!T || !TgtTable) return true;
    // A difference in compression counts only when the options ask for compression to be scripted.
    const bool CompressionChanged =
        (T->Compression != TgtTable->Compression || T->CompressFor != TgtTable->CompressFor) && CompressionWanted();
    QString Text;
    // Text is captured by reference, so this must be called only once the attributes are complete.
    auto write = [&](const QString& Head) {
        DoShowPrint(QStringLiteral("Altering %1 attributes").arg(QualifiedName(T)), true);
        AddStr(Head + FOraCRLF + Text, teSemi);
    };
    if (T->IOTType != itOff) {
        // An index-organised table is its key's index: only logging and compression change in place.
        const TOracleConstraint* PK = T->GetPKCons();
        const TOracleConstraint* TgtPK = TgtTable->GetPKCons();
        const TOracleIndex* I = PK ? PK->Indexed() : nullptr;
        const TOracleIndex* TI = TgtPK ? TgtPK->Indexed() : nullptr;
        // Logging of an index-organised table is read from its key's index, so both sides must
        // have one before they can be compared.
        if (I && TI && I->Logging != TI->Logging && WantAttribute(0))
            Text += I->Logging ? QStringLiteral(" LOGGING") : QStringLiteral(" NOLOGGING");
        if (CompressionChanged) Text += CompressionText(T);
        if (!Text.isEmpty()) write(DescribeName(1));
        return true;
    }
    if (T->Logging != TgtTable->Logging && WantAttribute(0))
        Text += T->Logging ? QStringLiteral(" LOGGING") : QStringLiteral(" NOLOGGING");
    if (CompressionChanged) Text += CompressionText(T);
    if (WantAttribute(2)) {
        if (T->IniTrans != TgtTable->IniTrans) Text += QStringLiteral(" INITRANS %1").arg(T->IniTrans);
        if (T->PCTFree != TgtTable->PCTFree) Text += QStringLiteral(" PCTFREE %1").arg(T->PCTFree);
    }
    // Marks where the in-place attributes end. With PCTFREE changed to 20, Text is " PCTFREE 20"
    // and the mark is 11; if nothing follows, the size stays 11 and no MOVE is written, while a
    // TABLESPACE clause makes it longer and turns the statement into a MOVE.
    const qsizetype InPlace = Text.size();
    QString Storage;
    DescribeStorage(T, TgtTable, Storage);
    if (!Storage.isEmpty()) Text += (Text.isEmpty() ? QString() : FOraCRLF) + Storage;
    // A move into the same tablespace changes nothing and leaves every index unusable.
    // A tablespace the target lacks maps to the owner's default there, which may be where the table already is.
    if (WantAttribute(1) && !T->GetFileGroup().isEmpty() &&
        T->GetFileGroup().compare(TgtTable->GetFileGroup(), Qt::CaseInsensitive) != 0) {
        // The result is stored in the table object itself. If the wanted DATA2 maps to USERS and
        // the target table is already in USERS, the second comparison leaves the clause out.
        T->MappedTablespace = DefaultScriptTablespace(T->ReadOwner(), T->GetFileGroup());
        if (T->MappedTablespace.compare(TgtTable->GetFileGroup(), Qt::CaseInsensitive) != 0)
            Text += (Text.isEmpty() ? QStringLiteral(" ") : FOraCRLF + QStringLiteral("  ")) +
                    QStringLiteral("TABLESPACE %1").arg(T->MappedTablespace);
    }
    if (!FNested.isEmpty()) Text += FOraCRLF + FNested;
    // The list is emptied only when its lines were used; without the storage option they stay in
    // it.
    if (WantAttribute(2) && !FPostScript.isEmpty()) {
        Text += FOraCRLF + FPostScript.join(FOraCRLF).trimmed();
        FPostScript.clear();
    }
    if (Text.isEmpty()) return true;
    const bool Move = Text.size() > InPlace;
    // In a move the in-place attributes travel in the same statement, behind the word MOVE.
    write(Move ? DescribeName(1) + QStringLiteral(" MOVE") : DescribeName(1));
    if (Move) DescribeIndexRebuilds(T);
    return true;
}

// ---- rows a cut rebuild left

TOracleTable* OracleTableNamed(TSchema* Schema, const QString& Owner, const QString& Name) {
    // Owner and name must match in exact case. The result belongs to the schema, and is null for
    // an empty name, another kind of schema or no match.
    auto* Base = dynamic_cast<TBaseSchema*>(Schema);
    if (!Base || Name.isEmpty()) return nullptr;
    for (TPersistent* Item : *Base->Tables())
        if (auto* T = dynamic_cast<TOracleTable*>(Item); T && T->ReadOwner() == Owner && T->ReadName() == Name)
            return T;
    return nullptr;
}

// Searches the target for tables marked as a rebuild of this one, under the same owner, whose rows
// are to go back. The result stays owned by the schema and is null when there is none.
TOracleTable* OracleInterruptedLeftoverOf(TSchema* Target, const TBaseObject* Table) {
    auto* Base = dynamic_cast<TBaseSchema*>(Target);
    if (!Base || !Table) return nullptr;
    TOracleTable* Found = nullptr;
    for (TPersistent* Item : *Base->Tables()) {
        auto* T = dynamic_cast<TOracleTable*>(Item);
        if (!T || !T->RowsGoBack() || T->ReadOwner() != Table->ReadOwner() || T->FRebuildOf != Table->ReadName())
            continue;
        // Of several leftovers the one with the most rows wins, and on a tie the first found:
        // counts of 500, 800 and 800 give the second table.
        if (!Found || T->FRowCount > Found->FRowCount) Found = T;
    }
    return Found;
}

// Writes an INSERT that returns the missing rows of Leftover to Into, then a block that drops
// Leftover once none of its rows is missing.
void TOracleTableScript::DescribeRowsBack(TOracleTable* Leftover, TBaseTable* Into) {
    const QString From = QualifiedName(Leftover);
    const QString To = QualifiedName(Into);
    QStringList Names;
    for (TPersistent* Item : *Into->Columns()) {
        auto* C = dynamic_cast<TOracleColumn*>(Item);
        // Oracle computes virtual columns and rejects values for them, so they are left out on
        // both sides, as are hidden ones. Only columns present in both tables under the same exact
        // name are carried.
        if (!C || C->VirtualColumn || C->HiddenColumn) continue;
        for (TPersistent* Other : *Leftover->Columns())
            if (auto* O = dynamic_cast<TOracleColumn*>(Other);
                O && !O->VirtualColumn && !O->HiddenColumn && O->ColName == C->ColName)
                Names << QName(C->ColName, true);
    }
    const QString I = ISpaces();
    // The option affects only this remark; the statements below are written either way.
    if (ShowHints)
        AddStr(FOraCRLF + QStringLiteral("-- %1 holds the rows of %2 left by an interrupted synchronisation")
                              .arg(Leftover->ReadName(), Into->DisplayName()),
               teNo, ttStd);
    const QString Columns = Names.join(QStringLiteral(", "));
    // only the rows the table lacks, by its key: rows written into it since the compare stay as they are
    const QString Missing = RowMissingFrom(*Into, *Leftover, To);
    // The same Missing condition serves the INSERT and the check after it, so both queries must
    // give the leftover table the alias zelvo_l.
    AddStr(FOraCRLF + QStringLiteral("INSERT INTO %1").arg(To) + FOraCRLF + I + u'(' + Columns + u')' + FOraCRLF + I +
               QStringLiteral("SELECT ") + Columns + FOraCRLF + I + QStringLiteral("FROM %1 zelvo_l").arg(From) +
               FOraCRLF + I + QStringLiteral("WHERE ") + Missing,
           teSemiCRLF, ttStd);
    const QString Message =
        EscapeQuotes(QStringLiteral("The rows of %1 were not all put back into %2: %1 is kept").arg(From, To), false);
    // Counts leftover rows that still have no match instead of comparing totals, since the table
    // may have gained rows of its own. If an INSERT of 300 missing rows failed, Lacking is 300,
    // the block raises, and the DROP is not reached.
    QString Block = QStringLiteral("DECLARE") + FOraCRLF + I + QStringLiteral("Lacking NUMBER;") + FOraCRLF +
                    QStringLiteral("BEGIN") + FOraCRLF + I +
                    QStringLiteral("SELECT COUNT(*) INTO Lacking FROM %1 zelvo_l WHERE %2;").arg(From, Missing) +
                    FOraCRLF + I + QStringLiteral("IF Lacking > 0 THEN") + FOraCRLF + I + I +
                    QStringLiteral("RAISE_APPLICATION_ERROR(-20001, '%1');").arg(Message) + FOraCRLF + I +
                    QStringLiteral("END IF;") + FOraCRLF;
    // the drop commits the rows put back
    Block +=
        I +
        QStringLiteral("EXECUTE IMMEDIATE '%1';").arg(EscapeQuotes(QStringLiteral("DROP TABLE %1").arg(From), false)) +
        FOraCRLF;
    Block += QStringLiteral("END;");
    AddStr(Block, teNo, ttStd);
    AddStr(QStringLiteral("/"), teNo, ttStd);
}
