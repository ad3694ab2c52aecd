// Keys, indexes and statistics of tables and views, inline, as separate statements, or as drops.

#include "sqlserver/script/sql_script.h"

#include "compare/script_manager.h"
#include "core/model/base_table.h"
#include "core/model/general_definition.h"
#include "core/options/options.h"
#include "schema/sqlserver/sqlserver_code.h"
#include "schema/sqlserver/sqlserver_index.h"
#include "schema/sqlserver/sqlserver_table.h"

namespace {

const QString CRLF = QStringLiteral("\r\n");

// Text made only of blanks comes back empty. AddIndexTexts and DescribeInlineIndexes rely on this
// to skip an index that produced no statement.
QString TrimRight(const QString& S) {
    qsizetype N = S.size();
    while (N > 0 && S.at(N - 1).isSpace())
        --N;
    return S.left(N);
}

const TBaseTableOptions* TableOptionsOf(const TOptions* Options) {
    return Options ? Options->ReadTableOptions() : nullptr;
}

// Without options, or without a table part in them, nothing counts as ignored and Test is not
// called.
template <class F> bool TableIgnores(const TOptions* Options, F Test) {
    const TBaseTableOptions* T = TableOptionsOf(Options);
    return T && Test(*T);
}

bool IgnoresStatistics(const TOptions* O) {
    return TableIgnores(O, [](const TBaseTableOptions& T) { return T.IgnoreStatistics(); });
}

bool IgnoresNoRecompute(const TOptions* O) {
    return TableIgnores(O, [](const TBaseTableOptions& T) { return T.IgnoreSTATISTICS__NORECOMPUTE(); });
}

// A null table or one of an older class gives false, so callers can pass the result of a failed
// cast.
bool IsMemTable(const TBaseObject* Table) {
    const auto* T = dynamic_cast<const TSQL2008Table*>(Table);
    return T && T->IsMemoryOpt;
}

} // namespace

// Gives null for an object that is neither a column object nor a view, so the caller has to test
// the result.
TBaseList* TSQLSvrScript::IndexesOf(TBasicObject* Object) {
    if (auto* T = dynamic_cast<TBaseColumnObject*>(Object)) return T->Indexes();
    if (auto* V = dynamic_cast<TBaseView*>(Object)) return V->Indexes();
    return nullptr;
}

// The first option opens the list and later ones follow after a comma. For 2005, FILLFACTOR = 80
// and then ALLOW_ROW_LOCKS = OFF give "WITH (FILLFACTOR = 80, ALLOW_ROW_LOCKS = OFF". The bracket
// stays open here and IndexOptions closes it; the 2000 form has no bracket at all.
void TSQLSvrScript::AddIndexOption(const QString& Option, QString& List, int GenScriptAs) {
    if (List.isEmpty())
        List = (GenScriptAs == 2000 ? QStringLiteral("WITH ") : QStringLiteral("WITH (")) + Option;
    else
        List += QStringLiteral(", ") + Option;
}

QString TSQLSvrScript::IndexColumns(const TIndex* IItem) const {
    QString Text;
    if (!IItem->Columns()) return Text;
    for (TPersistent* Item : *IItem->Columns()) {
        const auto* Col = As<TConstraintCol>(Item);
        // Skipped before the comma is added, so an unnamed entry leaves no gap in the list.
        if (!Col || Col->ColName.isEmpty()) continue;
        if (!Text.isEmpty()) Text += QStringLiteral(", ");
        // An expression is written as it stands.
        Text += Col->ColName.contains(u'(') ? Col->ColName : QuoteName(Col->ColName);
        // Ascending is the server's default order, so only a descending column gets a keyword.
        if (Col->SortDir == sdDesc) Text += QStringLiteral(" DESC");
    }
    return Text;
}

// The option list and the file group of one key or index.
QString TSQLSvrScript::IndexOptions(TIndex* IItem, bool Inline) const {
    const auto* Index2005 = dynamic_cast<const TSQL2005Index*>(IItem);
    QString List;
    // One table option covers both padding and fill factor, because the server applies padding by
    // means of the fill factor.
    if (!TableIgnores(FOptions, [](const TBaseTableOptions& T) { return T.IgnoreFillFactors(); })) {
        if (GenScriptAs != 2006 && IItem->PadIndex && IItem->IndexType != itPrimary)
            AddIndexOption(QStringLiteral("PAD_INDEX"), List, GenScriptAs);
        // Zero is the server's default fill factor and stands for no setting, so no clause is
        // written for it.
        if (IItem->FillFactor != 0 && GenScriptAs != 2006)
            AddIndexOption(QStringLiteral("FILLFACTOR = %1").arg(IItem->FillFactor), List, GenScriptAs);
    }
    if (IItem->NoRecompute && !IgnoresNoRecompute(FOptions))
        AddIndexOption(QStringLiteral("STATISTICS_NORECOMPUTE "), List, GenScriptAs);
    if (IItem->IgnoreDupKey) AddIndexOption(QStringLiteral("IGNORE_DUP_KEY "), List, GenScriptAs);
    const TBaseCompareOptions* C = FOptions ? FOptions->ReadCompareOptions() : nullptr;
    // Both lock options are on by default in the server, so they are written only when switched
    // off. The 2000 syntax does not know them.
    if (Index2005 && !(C && C->IgnorePageLock_andRowLock()) && GenScriptAs != 2000) {
        if (!Index2005->AllowRowLocks) AddIndexOption(QStringLiteral("ALLOW_ROW_LOCKS = OFF"), List, GenScriptAs);
        if (!Index2005->AllowPageLocks) AddIndexOption(QStringLiteral("ALLOW_PAGE_LOCKS = OFF"), List, GenScriptAs);
    }
    QString Text;
    // Closes the bracket that AddIndexOption opened, which exists only outside the 2000 form. An
    // empty list must stay empty, or a lone bracket would follow the columns.
    if (!List.isEmpty()) Text = List + (GenScriptAs == 2000 ? QString() : QStringLiteral(") "));
    const QString Group = IItem->GetIndexGroup();
    // The file group comes after the option list and is left out for inline keys. An index on
    // group FG1 partitioned by OrderYear ends in ON FG1 (OrderYear), both names quoted; without a
    // partition column it ends in ON FG1.
    if (GenScriptAs != 2006 && Index2005 && !Inline && !Group.isEmpty() &&
        !TableIgnores(FOptions, [](const TBaseTableOptions& T) { return T.IgnoreFileGroups(); })) {
        // The 2000 option list has no closing text: keep its last option apart from ON.
        if (!Text.isEmpty() && !Text.endsWith(u' ')) Text += u' ';
        if (!Index2005->PartitionCol.isEmpty() && GenScriptAs != 2000)
            Text += QStringLiteral("ON %1 (%2) ").arg(QuoteName(Group), QuoteName(Index2005->PartitionCol));
        else
            Text += QStringLiteral("ON %1 ").arg(QuoteName(Group));
    }
    return Text;
}

// PKMode selects what is written: 0 takes keys and indexes, 1 only the primary key, 2 only the
// rest. An index outside the chosen mode gives empty text, which callers treat as nothing to do.
QString TSQLSvrScript::IndexText(TIndex* IItem, const QString& Table, bool ForceInline, int PKMode) {
    QString Text;
    if (IItem->IndexType == itPrimary) {
        if (PKMode != 0 && PKMode != 1) return QString();
        // Inside a CREATE TABLE a guard would break the statement.
        if (!ForceInline) Text = DescribeIfExists(Table, true, 1, IItem->IndexName());
        if (!Text.isEmpty()) Text += CRLF;
        // Inline, the key is one more indented line of the column list. On its own it needs the
        // ALTER TABLE head.
        Text += ForceInline ? ISpaces() : QStringLiteral("ALTER TABLE %1 ADD ").arg(Table);
        // The key keeps its name outside a CREATE TABLE too, so the guard finds it on the next run.
        if (Want_IndConsNames()) Text += QStringLiteral("CONSTRAINT %1 ").arg(QuoteName(IItem->IndexName()));
        Text +=
            IItem->IsClustered ? QStringLiteral("PRIMARY KEY CLUSTERED ") : QStringLiteral("PRIMARY KEY NONCLUSTERED ");
        Text += u'(' + IndexColumns(IItem) + QStringLiteral(") ");
        Text += IndexOptions(IItem, ForceInline);
        return Text;
    }
    // Only plain indexes and statistics get past this point, and none of them when just primary
    // keys are wanted.
    if (IItem->IndexType != itIndex || (PKMode != 0 && PKMode != 2) || Want_PK_Only()) return QString();
    const bool Stat = IItem->Statistic;
    if (Stat && IgnoresStatistics(FOptions)) return QString();
    // The guard must look for the right kind of object: form 23 goes with a statistic and form 1
    // with an index. DescribeDropIndex uses the same numbers with the flag reversed.
    Text = DescribeIfExists(Table, true, Stat ? 23 : 1, IItem->IndexName());
    if (!Text.isEmpty()) Text += CRLF;
    Text += QStringLiteral("CREATE ");
    if (Stat) {
        Text += QStringLiteral("STATISTICS ");
    } else {
        // UNIQUE has to come before CLUSTERED or NONCLUSTERED in the statement, and a statistic
        // takes neither word.
        if (IItem->IsUnique) Text += QStringLiteral("UNIQUE ");
        Text += IItem->IsClustered ? QStringLiteral("CLUSTERED ") : QStringLiteral("NONCLUSTERED ");
        Text += QStringLiteral("INDEX ");
    }
    if (!Want_IndConsNames()) {
        Text += QStringLiteral("ON %1 ").arg(Table);
    } else {
        // With FUseTempName set, the index is created under the name that NewTempConstraint
        // returns instead of its own.
        const QString Name = FUseTempName ? NewTempConstraint(Table, IItem->IndexName(), 1) : IItem->IndexName();
        Text += QStringLiteral("%1 ON %2 ").arg(QuoteName(Name), Table);
    }
    const QString Cols = IndexColumns(IItem);
    if (Cols.isEmpty()) return Text;
    Text += u'(' + Cols + QStringLiteral(") ");
    const auto* Index2005 = dynamic_cast<const TSQL2005Index*>(IItem);
    if (!Stat && Index2005) {
        // Included columns stand outside the key list and carry no sort direction, so they are
        // only quoted and joined. The clause has to come before the options.
        if (!Index2005->Included.isEmpty() && GenScriptAs != 2000) {
            QStringList Inc;
            for (const QString& C : Index2005->Included)
                Inc << QuoteName(C);
            Text += QStringLiteral("INCLUDE (") + Inc.join(QStringLiteral(", ")) + QStringLiteral(") ");
        }
        // Index options do not apply to a statistic, which takes the other branch even when its
        // object is a TSQL2005Index.
        Text += IndexOptions(IItem, ForceInline);
    } else if (IItem->NoRecompute && !IgnoresNoRecompute(FOptions)) {
        Text += QStringLiteral("WITH NORECOMPUTE ");
    }
    return Text;
}

// Puts the checks and the disabling step around IndexText. Empty text means that the options or
// the mode leave this index out.
QString TSQLSvrScript::DescribeIndex(TIndex* IItem, const QString& SourceName, const QString& SourceOwner,
                                     bool ForceInline, int PKMode, bool) {
    if (!IItem) return QString();
    // The field can turn a separate statement into an inline one but never the reverse, so a
    // caller that wants separate statements must clear GenerateInlineConstraints first.
    if (!ForceInline) ForceInline = GenerateInlineConstraints;
    if ((IItem->Statistic && IgnoresStatistics(FOptions)) || !Want_IndexConstraints(true)) return QString();
    // Memory-optimised tables write their keys and indexes inside the CREATE TABLE.
    if (PKMode == 3 || PKMode == 4) return QString();
    const QString Table = QualifyName(SourceOwner, SourceName);
    QString Text = IndexText(IItem, Table, ForceInline, PKMode);
    // An inline key cannot be disabled within CREATE TABLE, so the statement waits for the
    // separate pass. In mode 2 a primary key gives no text of its own, yet a disabled one still
    // gets its DISABLE here, after the inline pass has created it.
    if (!ForceInline && IItem->Disabled) {
        // The index must exist before it can be disabled, so a batch separator goes between the
        // two statements when there is a first one.
        if (!Text.isEmpty() && WithGO) Text += CRLF + QStringLiteral("GO") + NoExecStr();
        Text += CRLF + DescribeDisabledIndex(IItem, SourceName, SourceOwner, ForceInline, false);
    }
    return Text;
}

QString TSQLSvrScript::DescribeDisabledIndex(TIndex* IItem, const QString& SourceName, const QString& SourceOwner, bool,
                                             bool) {
    const QString Table = QualifyName(SourceOwner, SourceName);
    QString Text = QStringLiteral("ALTER INDEX ");
    if (Want_IndConsNames())
        Text += QStringLiteral("%1 ON %2 ").arg(QuoteName(IItem->IndexName()), Table);
    else
        Text += QStringLiteral("ON %1 ").arg(Table);
    return Text + QStringLiteral("DISABLE ");
}

// Appends to Indexes without clearing it, so a caller that wants a fresh list has to empty it
// beforehand.
void TSQLSvrScript::AddIndexTexts(TBaseList* List, int PKMode, bool Inline, const QString& Hint) {
    auto* Owner = dynamic_cast<TBaseObject*>(FScriptObject);
    if (!List || !Owner) return;
    // Marks where this call's lines begin. If Indexes already holds 5 lines, the hint is later
    // inserted at position 5, ahead of the new lines, and only if some were added.
    const qsizetype First = Indexes.size();
    const bool PKOnly = Want_PK_Only();
    for (TPersistent* P : *List) {
        auto* Index = dynamic_cast<TIndex*>(P);
        if (!Index || (PKOnly && Index->IndexType != itPrimary)) continue;
        const QString Text =
            TrimRight(DescribeIndex(Index, Owner->ReadName(), Owner->ReadOwner(), Inline, PKMode, false));
        if (Text.isEmpty()) continue;
        // The text may hold a guard, the statement and a disabling step, so it is split to keep
        // one line per list entry.
        Indexes.append(SplitLines(Text));
        AddGo(&Indexes);
    }
    if (Indexes.size() > First && ShowHints) Indexes.insert(First, Hint);
}

// The result tells whether the object is a table or a view, not whether an index was written. The
// lines are left in Indexes for the caller to append.
bool TSQLSvrScript::DescribeIndexes() {
    if (!Want_IndexConstraints(true)) return false;
    if (auto* Table = dynamic_cast<TSQLTable*>(FScriptObject)) {
        AddIndexTexts(Table->Indexes(), 0, GenerateInlineConstraints, QStringLiteral("-- Primary Key and Indexes"));
        return true;
    }
    if (auto* View = dynamic_cast<TSQLView*>(FScriptObject)) {
        // A view has no primary key, so nothing is left to write when only primary keys are
        // wanted.
        if (!Want_PK_Only())
            AddIndexTexts(View->Indexes(), 0, GenerateInlineConstraints, QStringLiteral("-- View Indexes"));
        return true;
    }
    return false;
}

// Leaves GenerateInlineConstraints set on return, which makes DescribeIndex treat later indexes as
// inline until DescribeNonInlineIndexes or the caller resets it.
bool TSQLSvrScript::DescribeInlineIndexes() {
    GenerateInlineConstraints = true;
    auto* Table = dynamic_cast<TSQLTable*>(FScriptObject);
    if (!Table || !Table->Indexes()) return false;
    const int PKMode = IsMemTable(Table) ? 4 : 1;
    const bool PKOnly = Want_PK_Only();
    for (TPersistent* P : *Table->Indexes()) {
        auto* Index = dynamic_cast<TIndex*>(P);
        if (!Index || (PKOnly && Index->IndexType != itPrimary)) continue;
        const QString Text =
            TrimRight(DescribeIndex(Index, Table->ReadName(), Table->ReadOwner(), true, PKMode, false));
        if (Text.isEmpty()) continue;
        // The comma goes on the line before, so the last key ends without one and the closing
        // bracket can follow directly. This needs the column lines to be in FScript already.
        if (!FScript.isEmpty()) FScript.last() += u',';
        FScript.append(Text);
    }
    return true;
}

// Second half of the pair with DescribeInlineIndexes: mode 2 takes the indexes that mode 1 left
// out. Indexes is emptied first so that none is written twice, and the flag is cleared so that
// DescribeIndex builds separate statements.
bool TSQLSvrScript::DescribeNonInlineIndexes() {
    Indexes.clear();
    GenerateInlineConstraints = false;
    auto* Table = dynamic_cast<TSQLTable*>(FScriptObject);
    if (!Table) return false;
    AddIndexTexts(Table->Indexes(), IsMemTable(Table) ? 3 : 2, false, QStringLiteral("-- Primary Key and Indexes"));
    return true;
}

// False means there was no index or index scripting is off. An index that the options leave out
// still gives true, though nothing is written.
bool TSQLSvrScript::DescribeDropIndex(TIndex* CITem) {
    if (!CITem || !Want_IndexConstraints(true)) return false;
    TOwnerOverride Override(*this);
    TBaseObject* Table = CITem->InTableView;
    const QString TableName = ScriptObjectName(Table);
    const QString Print = PrintObjectName(Table);
    // Puts the line break after the guard only when there is one, so an unguarded drop does not
    // begin with a blank line.
    auto Guarded = [this, &TableName, CITem](int Form) {
        QString Guard = DescribeIfExists(TableName, false, Form, CITem->IndexName());
        return Guard.isEmpty() ? Guard : Guard + CRLF;
    };
    if (CITem->IndexType == itPrimary) {
        DoShowPrint(QStringLiteral("Dropping Constraint %1 from %2").arg(CITem->IndexName(), Print), true);
        // The server refuses DROP INDEX on an index that backs a primary key, so the key is
        // dropped as a constraint.
        AddStr(Guarded(1) +
                   QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2").arg(TableName, QuoteName(CITem->IndexName())),
               teGO);
        return true;
    }
    if (Want_PK_Only()) return true;
    if (CITem->Statistic) {
        if (IgnoresStatistics(FOptions)) return true;
        DoShowPrint(QStringLiteral("Dropping Statistic %1 from %2").arg(CITem->IndexName(), Print), true);
        // DROP STATISTICS takes the table and the statistic as one dotted name, unlike DROP INDEX
        // with its ON clause.
        AddStr(Guarded(23) + QStringLiteral("DROP STATISTICS %1.%2").arg(TableName, QuoteName(CITem->IndexName())),
               teGO);
        return true;
    }
    DoShowPrint(QStringLiteral("Dropping Index %1 from %2").arg(CITem->IndexName(), Print), true);
    // Indexes of a memory-optimised table are part of the table definition, so they are dropped
    // with ALTER TABLE.
    if (IsMemTable(Table)) {
        AddStr(Guarded(1) + Guarded(1) +
                   QStringLiteral("ALTER TABLE %1 DROP INDEX %2").arg(TableName, QuoteName(CITem->IndexName())),
               teGO);
        // Memory-optimised tables change outside a user transaction.
        if (FScriptMgr) FScriptMgr->StopTransaction = true;
        WriteIsMemType(IsMemType() + 1);
    } else {
        AddStr(Guarded(1) + QStringLiteral("DROP INDEX %1 ON %2").arg(QuoteName(CITem->IndexName()), TableName), teGO);
    }
    return true;
}

// Passes through DescribeDropIndex, so the key gets the same guard and message, and stays when
// index scripting is off.
bool TSQLSvrScript::DescribeDropPK(TBaseTable* Item) {
    if (Item && Item->Indexes())
        for (TPersistent* P : *Item->Indexes())
            if (auto* Index = dynamic_cast<TIndex*>(P); Index && Index->IndexType == itPrimary)
                DescribeDropIndex(Index);
    return false;
}

// The server does not let the primary key of a system-versioned table be dropped, so versioning
// has to be off around such a change and on again after it. False means no statement was needed:
// not a primary key, or not a table of temporal type 2.
bool TSQLSvrScript::DescribeIndexVersioning(TIndex* CITem, bool SwitchOn) {
    if (!CITem || CITem->IndexType != itPrimary) return false;
    const auto* Table = dynamic_cast<const TSQL2008Table*>(CITem->InTableView);
    if (!Table || Table->TemporalType != 2) return false;
    const QString State = SwitchOn ? QStringLiteral("ON") : QStringLiteral("OFF");
    DoShowPrint(QStringLiteral("Changing Versioning on %1 to %2").arg(PrintObjectName(Table), State), true);
    AddStr(QStringLiteral("ALTER TABLE %1 SET (SYSTEM_VERSIONING = %2)").arg(ScriptObjectName(Table), State), teGO);
    return true;
}
