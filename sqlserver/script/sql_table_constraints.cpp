/*
 * Builds the T-SQL that adds, disables and drops a table's unique, check and foreign key
 * constraints. A unique or check constraint takes one of two paths: inline, as another line of the
 * table definition in Script(), or standalone, as an ALTER TABLE batch collected in Constraints.
 * Foreign keys and drops are written straight out through AddStr instead. The embedding and
 * collecting methods walk the table's lists and hand each constraint to DescribeConstraint, whose
 * ClearList argument decides whether Constraints starts afresh or keeps growing. Inline text
 * relies on the previous definition line already being in Script(), because the separating comma
 * is added to that line.
 */
#include "sqlserver/script/sql_table_script.h"

#include "core/base/errors.h"
#include "core/base/sql_literals.h"
#include "core/model/base_table.h"
#include "core/model/constraint.h"
#include "core/options/compare_options.h"
#include "core/options/options.h"
#include "core/options/table_options.h"
#include "schema/sqlserver/sqlserver_index.h"
#include "schema/sqlserver/sqlserver_table.h"

namespace {

// Without table options the answer is false, so fill factor text is written by default. The other
// two helpers below treat missing options the same way.
bool IgnoresFillFactors(const TBaseScript* W) {
    const TBaseTableOptions* T = WriterTableOptions(W);
    return T && T->IgnoreFillFactors();
}

bool IgnoresFileGroups(const TBaseScript* W) {
    const TBaseTableOptions* T = WriterTableOptions(W);
    return T && T->IgnoreFileGroups();
}

bool IgnoresForeignKeys(const TBaseScript* W) {
    // The foreign key switch belongs to the SQL Server options class, so the general options are
    // cast first. Options of another class, or none, give null and the keys are kept.
    const auto* T = dynamic_cast<const TCustomSQLSvrTableOptions*>(WriterTableOptions(W));
    return T && T->IgnoreForeignKeys();
}

// WITH NOCHECK for an untrusted key or constraint, or while a no-check step forces it.
bool WantsNoCheck(bool NotTrusted, bool Disabled, int ForceTrusted, const TBaseScript* W) {
    // IgnoreWithNOCHECK suppresses the clause only for an enabled constraint. With NotTrusted set
    // and the option on, Disabled = false gives a plain ADD, while Disabled = true still gives
    // WITH NOCHECK. ForceTrusted == -2 wins over every other input, even for a trusted constraint.
    const TBaseTableOptions* T = WriterTableOptions(W);
    return (NotTrusted && (Disabled || !(T && T->IgnoreWithNOCHECK()))) || ForceTrusted == -2;
}

// " ON UPDATE CASCADE" and the like; nothing for no action.
QString ActionText(const QString& Event, TReferentialAction Action) {
    // The leading space lets the result be appended directly to a finished key clause or to
    // another action. Update cascade plus delete set null gives " ON UPDATE CASCADE ON DELETE SET
    // NULL".
    switch (Action) {
    case raCascade:
        return QStringLiteral(" ON %1 CASCADE").arg(Event);
    case raSetNull:
        return QStringLiteral(" ON %1 SET NULL").arg(Event);
    case raSetDefault:
        return QStringLiteral(" ON %1 SET DEFAULT").arg(Event);
    default:
        return QString();
    }
}

void AppendToLastLine(QStringList& Lines, const QString& Text) {
    // Trailing blanks go first so that the comma sits right behind the previous definition: "Id
    // int  " becomes "Id int,". With no lines there is nothing to separate, and the call does
    // nothing.
    if (!Lines.isEmpty()) Lines.last() = TrimRightText(Lines.last()) + Text;
}

} // namespace

// --- 7.0 and 2000 ---

QString TSQLSvrTableScript::DescribeConstraint(TPersistent* CItem, const QString& SourceName,
                                               const QString& SourceOwner, bool ForceInline, bool ClearList) {
    // Returns the text built for one constraint and also stores it, inline in Script() or
    // standalone in Constraints. An item that isn't a TConstraint, or index constraints being
    // switched off, returns empty text, but Constraints has already been cleared by then if
    // ClearList was set.
    QString Result;
    try {
        // The caller can force the inline form for a single constraint even when the writer's
        // general setting is standalone.
        const bool Inline = ForceInline || GenerateInlineConstraints;
        if (ClearList) Constraints.clear();
        auto* C = dynamic_cast<TConstraint*>(CItem);
        if (!C || !Want_IndexConstraints(true)) return Result;
        const QString Table = QualifyName(SourceOwner, SourceName);
        // NOT FOR REPLICATION needs the flag on the constraint, a target other than 2006 and 2013,
        // and options that don't ignore replication settings. Missing options count as not
        // ignoring them.
        const bool Replicated = C->NotReplicated && GenScriptAs != 2006 && GenScriptAs != 2013 &&
                                !(WriterTableOptions(this) && WriterTableOptions(this)->IgnoreReplicationSettings());
        // The NOCHECK guard tests the check constraint by its own name and schema.
        auto NoCheckGuard = [&]() { return DescribeIfExists(C->ConstraintName, false, 22, SourceOwner); };
        const QString NoCheckText =
            QStringLiteral("ALTER TABLE %1 NOCHECK CONSTRAINT %2").arg(Table, QuoteName(C->ConstraintName));
        // ForceTrusted == -1 holds back the disabling statement even for a disabled constraint. It
        // has no effect on WITH NOCHECK, which WantsNoCheck decides separately.
        const bool WriteNoCheck = C->Disabled && C->ForceTrusted != -1;

        if (C->ConstraintType == ctUnique) {
            if (Inline) {
                Result = ISpaces();
            } else {
                // Added only when it is missing, as the newer writers do.
                const QString Guard = DescribeIfExists(C->ConstraintName, true, 2, MapValue(SourceOwner, false));
                if (!Guard.isEmpty()) Result = Guard + QStringLiteral("\r\n");
                Result += QStringLiteral("ALTER TABLE %1 ADD ").arg(Table);
            }
            // With no CONSTRAINT clause the server generates a name of its own, so both name
            // settings must agree before the stored name is written.
            if (!FNoNameConstraint && Want_IndConsNames())
                Result += QStringLiteral("CONSTRAINT %1 ").arg(QuoteName(C->ConstraintName));
            Result += C->IsClustered ? QStringLiteral("UNIQUE CLUSTERED ") : QStringLiteral("UNIQUE NONCLUSTERED ");
            Result += u'(' + C->DisplayColumns(nullptr, true, false) + QStringLiteral(") ");
            if (!IgnoresFillFactors(this) && GenScriptAs != 2006) {
                QString Options;
                // A stored fill factor of 0 means the server default, so no option is written for
                // it.
                if (C->FillFactor != 0)
                    AddIndexOption(QStringLiteral("FILLFACTOR = %1").arg(C->FillFactor), Options, GenScriptAs);
                if (C->PadIndex) AddIndexOption(QStringLiteral("PAD_INDEX "), Options, GenScriptAs);
                // AddIndexOption extends Options piece by piece, and the list is closed once here.
                // Target 2000 takes the bare option form, so it gets a space where the others get
                // a closing parenthesis.
                if (!Options.isEmpty())
                    Result += Options + (GenScriptAs == 2000 ? QStringLiteral(" ") : QStringLiteral(") "));
            }
            const QString Group = C->GetConstraintGroup();
            if (GenScriptAs != 2006 && !IgnoresFileGroups(this) && !Group.isEmpty()) {
                // A partitioned constraint names its partitioning column behind the group, as in
                // "ON G (Col) ". An ordinary one gives just "ON G ".
                if (!C->PartitionCol.isEmpty())
                    Result += QStringLiteral("ON %1 (%2) ").arg(QuoteName(Group), QuoteName(C->PartitionCol));
                else
                    Result += QStringLiteral("ON %1 ").arg(QuoteName(Group));
            }
            if (Inline) {
                // The comma has to go in before AddStr. Afterwards the last line would be the
                // constraint itself, and the comma would land behind it.
                AppendToLastLine(Script(), QStringLiteral(","));
                AddStr(Result, teNo);
            } else {
                // Result can hold a guard and the statement separated by a line break, so it is
                // split to keep one line per list entry. The GO then closes the batch.
                Constraints.append(SplitLines(Result));
                AddGo(&Constraints);
            }
            return Result;
        }

        // Everything that isn't a unique constraint is handled as a check from here on; the 2005
        // writer tests for the check type explicitly.
        if (Inline) {
            AppendToLastLine(Script(), QStringLiteral(","));
            Result = QStringLiteral("%1CHECK %2").arg(ISpaces(), C->CheckClause);
            AddStr(Result, teNo);
            // An ALTER TABLE can't stand inside a column list, so disabling an inline constraint
            // is left to PostScript(), with its own guard and GO.
            if (WriteNoCheck) {
                const QString Guard = NoCheckGuard();
                if (!Guard.isEmpty()) PostScript().append(SplitLines(Guard));
                PostScript().append(NoCheckText);
                AddGo(&PostScript());
            }
            return Result;
        }
        const QString Guard = DescribeIfExists(Table, false, 0, QString());
        if (!Guard.isEmpty()) Result = Guard + QStringLiteral("\r\n");
        Result += QStringLiteral("ALTER TABLE %1 ").arg(Table);
        // WITH NOCHECK makes the server skip the rows already in the table. A plain ADD validates
        // them and fails if one breaks the rule. An untrusted constraint comes out as "ALTER TABLE
        // T WITH NOCHECK ADD CONSTRAINT K CHECK (a>0)".
        Result += WantsNoCheck(C->NotTrusted, C->Disabled, C->ForceTrusted, this) ? QStringLiteral("WITH NOCHECK ADD ")
                                                                                  : QStringLiteral("ADD ");
        if (Want_IndConsNames()) Result += QStringLiteral("CONSTRAINT %1 ").arg(QuoteName(C->ConstraintName));
        Result +=
            (Replicated ? QStringLiteral("CHECK NOT FOR REPLICATION ") : QStringLiteral("CHECK ")) + C->CheckClause;
        Constraints.append(SplitLines(Result));
        AddGo(&Constraints);
        // WITH NOCHECK alone leaves the new constraint enabled for later changes, so a disabled
        // one needs this second statement. It follows the GO of the ADD because the constraint
        // must exist first.
        if (WriteNoCheck) {
            const QString NoGuard = NoCheckGuard();
            if (!NoGuard.isEmpty()) Constraints.append(SplitLines(NoGuard));
            Constraints.append(NoCheckText);
            AddGo(&Constraints);
            Result = NoGuard.isEmpty() ? NoCheckText : NoGuard;
        }
    } catch (const std::exception& E) {
        // What was built so far is the answer.
        LogSkipped("describing a constraint", E);
    }
    return Result;
}

bool TSQLSvrTableScript::DescribeEmbeddedConstraints() {
    return true;
}

// --- 2005 and later ---

QString TSQLSvr2005TableScript::DescribeConstraint(TPersistent* CItem, const QString& SourceName,
                                                   const QString& SourceOwner, bool ForceInline, bool ClearList) {
    // Works like the older writer, with more index options, temporary names and a reset of
    // CurrentSetMode to ttStd, which the early exit performs as well. A constraint that is neither
    // unique nor check returns empty text and adds nothing.
    QString Result;
    try {
        const bool Inline = ForceInline || GenerateInlineConstraints;
        if (ClearList) Constraints.clear();
        auto* C = dynamic_cast<TConstraint*>(CItem);
        if (!C || !Want_IndexConstraints(true)) {
            CurrentSetMode = ttStd;
            return Result;
        }
        const QString Table = QualifyName(SourceOwner, SourceName);
        const QString Owner = MapValue(SourceOwner, false);
        const TBaseTableOptions* T = WriterTableOptions(this);
        const bool Replicated =
            C->NotReplicated && GenScriptAs != 2006 && GenScriptAs != 2013 && !(T && T->IgnoreReplicationSettings());
        const bool WriteNoCheck = C->Disabled && C->ForceTrusted != -1;
        const QString NoCheckText =
            QStringLiteral("ALTER TABLE %1 NOCHECK CONSTRAINT %2").arg(Table, QuoteName(C->ConstraintName));

        if (C->ConstraintType == ctUnique) {
            QString Name = C->ConstraintName;
            // A temporary name is requested under the same conditions that let the CONSTRAINT
            // clause be written, so none is requested for an unnamed constraint. C->ConstraintName
            // itself stays unchanged.
            if (!FNoNameConstraint && Want_IndConsNames() && FUseTempName)
                Name = NewTempConstraint(QualifyName(SourceOwner, SourceName), Name, 0);
            if (Inline) {
                Result = ISpaces();
            } else {
                const QString Guard = DescribeIfExists(C->ConstraintName, true, 2, Owner);
                if (!Guard.isEmpty()) Result = Guard + QStringLiteral("\r\n");
                Result += QStringLiteral("ALTER TABLE %1 ADD ").arg(Table);
            }
            if (!FNoNameConstraint && Want_IndConsNames())
                Result += QStringLiteral("CONSTRAINT %1 ").arg(QuoteName(Name));
            Result += C->IsClustered ? QStringLiteral("UNIQUE CLUSTERED ") : QStringLiteral("UNIQUE NONCLUSTERED ");
            Result += u'(' + C->DisplayColumns(nullptr, true, false) + QStringLiteral(") ");
            // Options from several independent conditions collect in List, and the closing
            // parenthesis is added once after the last of them. If no condition holds, List stays
            // empty and no option clause appears.
            QString List;
            if (!IgnoresFillFactors(this) && GenScriptAs != 2006) {
                if (C->FillFactor != 0)
                    AddIndexOption(QStringLiteral("FILLFACTOR = %1").arg(C->FillFactor), List, GenScriptAs);
                if (C->PadIndex) AddIndexOption(QStringLiteral("PAD_INDEX = ON"), List, GenScriptAs);
            }
            // Statistics recomputation has its own ignore option and depends on neither the fill
            // factor setting nor the target.
            if (C->NoRecompute && !(T && T->IgnoreSTATISTICS__NORECOMPUTE()))
                AddIndexOption(QStringLiteral("STATISTICS_NORECOMPUTE = ON"), List, GenScriptAs);
            const auto* CO =
                dynamic_cast<const TSQLSvrCompareOptions*>(Options() ? Options()->ReadCompareOptions() : nullptr);
            // Row and page locks are allowed by default in SQL Server, so only the OFF settings
            // need writing. Missing compare options count as not ignoring the locks.
            if (!(CO && CO->IgnorePageLock_andRowLock()) && GenScriptAs != 2006) {
                if (!C->AllowRowLocks) AddIndexOption(QStringLiteral("ALLOW_ROW_LOCKS = OFF"), List, GenScriptAs);
                if (!C->AllowPageLocks) AddIndexOption(QStringLiteral("ALLOW_PAGE_LOCKS = OFF"), List, GenScriptAs);
            }
            if (!List.isEmpty()) Result += List + QStringLiteral(") ");
            const QString Group = C->GetConstraintGroup();
            // The group is left out when the writer generally produces inline constraints. A
            // constraint that is inline only through ForceInline still gets it.
            if (GenScriptAs != 2006 && !GenerateInlineConstraints && !IgnoresFileGroups(this) && !Group.isEmpty()) {
                if (!C->PartitionCol.isEmpty())
                    Result += QStringLiteral("ON %1 (%2) ").arg(QuoteName(Group), QuoteName(C->PartitionCol));
                else
                    Result += QStringLiteral("ON %1 ").arg(QuoteName(Group));
            }
            if (Inline) {
                AppendToLastLine(Script(), QStringLiteral(","));
                AddStr(TrimRightText(Result), teNo);
            } else {
                Constraints.append(SplitLines(Result));
                AddGo(&Constraints);
            }
        } else if (C->ConstraintType == ctCheck) {
            if (Inline) {
                AppendToLastLine(Script(), QStringLiteral(","));
                Result = QStringLiteral("%1CHECK %2").arg(ISpaces(), C->CheckClause);
                AddStr(Result, teNo);
                if (WriteNoCheck) {
                    // The statement disables a constraint that exists: it runs only when it does.
                    if (!DescribeIfExists(Table, false, 0, QString()).isEmpty())
                        PostScript().append(SplitLines(DescribeIfExists(C->ConstraintName, false, 2, Owner)));
                    // The disabling statement can't be part of the table definition, so it goes to
                    // PostScript() as a batch of its own.
                    PostScript().append(NoCheckText);
                    AddGo(&PostScript());
                }
            } else {
                const QString Guard = DescribeIfExists(C->ConstraintName, true, 22, Owner);
                if (!Guard.isEmpty()) Result = Guard + QStringLiteral("\r\n");
                Result += QStringLiteral("ALTER TABLE %1 ").arg(Table);
                Result += WantsNoCheck(C->NotTrusted, C->Disabled, C->ForceTrusted, this)
                              ? QStringLiteral("WITH NOCHECK ADD ")
                              : QStringLiteral("ADD ");
                if (Want_IndConsNames()) Result += QStringLiteral("CONSTRAINT %1 ").arg(QuoteName(C->ConstraintName));
                Result += (Replicated ? QStringLiteral("CHECK NOT FOR REPLICATION ") : QStringLiteral("CHECK ")) +
                          C->CheckClause;
                Constraints.append(SplitLines(Result));
                AddGo(&Constraints);
                if (WriteNoCheck) {
                    // The flag is true in the guard ahead of the ADD, which needs the name to be
                    // free, and false here, because the constraint must exist to be disabled.
                    const QString NoGuard = DescribeIfExists(C->ConstraintName, false, 22, Owner);
                    if (!NoGuard.isEmpty()) Constraints.append(SplitLines(NoGuard));
                    Constraints.append(NoCheckText);
                    AddGo(&Constraints);
                }
            }
        }
    } catch (const EZelvoError& E) {
        // What was built so far is the answer.
        LogSkipped("describing a constraint", E);
    }
    CurrentSetMode = ttStd;
    return Result;
}

bool TSQLSvr2005TableScript::DescribeEmbeddedConstraints() {
    // The flag is reset before the early exit, so a table with nothing embedded doesn't keep the
    // value of an earlier run. The return value is true on every path; HasInlineConstraints is
    // what tells whether something was embedded.
    HasInlineConstraints = false;
    auto* T = dynamic_cast<TSQLTable*>(ReadScriptObject());
    if (!T || !Want_IndexConstraints(true)) return true;
    Indexes.clear();
    const bool AllIndexes = GenScriptAs == 2013 || GenScriptAs == 2014 || GenScriptAs == 2016;
    if (const TBaseList* TableIndexes = T->Indexes())
        for (int i = 0; i < TableIndexes->Count(); ++i) {
            auto* Index = dynamic_cast<TIndex*>(TableIndexes->Items(i));
            // Plain indexes are embedded only for targets 2013, 2014 and 2016. For the others the
            // loop keeps just the entries of other index types, such as primary keys.
            if (!Index || (!AllIndexes && Index->IndexType == itIndex)) continue;
            const QString Text = DescribeIndex(Index, T->ReadName(), T->ReadOwner(), true, 0, true);
            // Empty text is skipped before the comma is written; otherwise the previous line would
            // end in a comma with nothing after it.
            if (Text.isEmpty()) continue;
            AppendToLastLine(Script(), QStringLiteral(","));
            AddStr(TrimRightText(Text), teNo);
            HasInlineConstraints = true;
        }
    auto Embed = [&](const TBaseList* List, TConstraintType Kind, bool AlwaysInline) {
        if (!List) return;
        for (int i = 0; i < List->Count(); ++i) {
            auto* C = dynamic_cast<TConstraint*>(List->Items(i));
            // Only system-named constraints pass unless inline generation is on. Every constraint
            // that passes is therefore written inline: either its generated name forces it or the
            // general setting does.
            if (!C || C->ConstraintType != Kind || !(C->SystemGeneratedName || GenerateInlineConstraints)) continue;
            DescribeConstraint(C, T->ReadName(), T->ReadOwner(), AlwaysInline || C->SystemGeneratedName, true);
            HasInlineConstraints = true;
        }
    };
    Embed(T->Constraints(), ctUnique, false);
    Embed(T->CheckConstraints(), ctCheck, true);
    return true;
}

bool TSQLSvr2005TableScript::DescribeEmbeddedPK(bool WithTemp) {
    auto* T = dynamic_cast<TSQLTable*>(ReadScriptObject());
    if (!T || !T->Indexes()) return false;
    TIndex* PK = nullptr;
    // The !PK test in the loop condition ends the search at the first primary key found.
    for (int i = 0; i < T->Indexes()->Count() && !PK; ++i)
        if (auto* Index = dynamic_cast<TIndex*>(T->Indexes()->Items(i)); Index && Index->IndexType == itPrimary)
            PK = Index;
    if (!PK) return false;
    // Records the original name and owner next to a generated replacement name. This happens
    // before DescribeIndex is called, and the three fields stay set even if that call returns no
    // text.
    if (WithTemp) {
        OriginalPK = PK->IndexName();
        OriginalPKOwner = T->ReadOwner();
        TempIndexName = GenRecreateTableName(PK->IndexName());
    }
    const QString Text = DescribeIndex(PK, T->ReadName(), T->ReadOwner(), true, 0, false);
    // A false result leaves Script() and HasInlineConstraints untouched, so the caller can tell
    // that no key was embedded.
    if (Text.isEmpty()) return false;
    AppendToLastLine(Script(), QStringLiteral(","));
    AddStr(TrimRightText(Text), teNo);
    HasInlineConstraints = true;
    return true;
}

bool TSQLSvr2008TableScript::DescribeConstraints() {
    auto* T = dynamic_cast<TSQL2008Table*>(ReadScriptObject());
    if (!T || !Want_IndexConstraints(true)) return false;
    // Cleared once here, then each DescribeConstraint call passes ClearList = false. With true,
    // every constraint would wipe out the one before it and only the last would remain.
    Constraints.clear();
    const bool FileStream = T->HasFileStream();
    if (const TBaseList* List = T->Constraints())
        for (int i = 0; i < List->Count(); ++i) {
            auto* C = dynamic_cast<TConstraint*>(List->Items(i));
            // For a table with FILESTREAM data the unique constraints are left out of this
            // standalone list; its other constraints still go in.
            if (!C || (FileStream && C->ConstraintType == ctUnique)) continue;
            DescribeConstraint(C, T->ReadName(), T->ReadOwner(), false, false);
        }
    if (!Constraints.isEmpty()) {
        // Prepending runs backwards: the hint goes in first, then GO, then PRINT. The finished
        // list reads PRINT, GO, hint, constraints. An empty list gets no heading.
        if (ShowHints) Constraints.prepend(QStringLiteral("-- Constraints"));
        if (ShowPrint) {
            Constraints.prepend(QStringLiteral("GO"));
            Constraints.prepend(
                QStringLiteral("PRINT N'Creating Constraints for %1'").arg(EscapeQuotes(T->DisplayName(), false)));
        }
    }
    return true;
}

// --- foreign keys, both writers ---

bool TSQLSvrTableScript::DescribeFK(TForeignKey* FItem, bool DescriptOnly) {
    // Writes one foreign key, or with DescriptOnly just its actions and replication setting.
    // Returns false for a null key or after a logged exception, and true otherwise, even if
    // DescriptOnly found nothing to show.
    CurrentSetMode = ttStd;
    if (!FItem) return false;
    try {
        // The key's own table comes first, and the writer's current table stands in when the key
        // has none.
        const TBaseTable* Referencing = FItem->FKTable ? FItem->FKTable : Table();
        const QString From = Referencing ? ScriptObjectName(Referencing) : QString();
        const QString Owner = MapValue(Referencing ? Referencing->ReadOwner() : QString(), false);
        QString Result;
        if (!DescriptOnly) {
            DoShowPrint(QStringLiteral("%1 Foreign Key").arg(FItem->KeyName), false);
            const QString Guard = DescribeIfExists(FItem->KeyName, true, 2, Owner);
            if (!Guard.isEmpty()) Result = Guard + QStringLiteral("\r\n");
            Result += QStringLiteral("ALTER TABLE %1 ").arg(From);
            Result += WantsNoCheck(FItem->NotTrusted, FItem->Disabled, FItem->ForceTrusted, this)
                          ? QStringLiteral("WITH NOCHECK ADD ")
                          : QStringLiteral("ADD ");
            if (Want_FKNames()) Result += QStringLiteral("CONSTRAINT %1 ").arg(QuoteName(FItem->KeyName));
            QString Referenced;
            // A resolved table object supplies its own script name. Otherwise the name is
            // assembled from the stored owner and table, and an empty owner leaves the table name
            // without a prefix.
            if (FItem->RefTable)
                Referenced = ScriptObjectName(FItem->RefTable, false, false, true);
            else
                Referenced =
                    (FItem->RefTableOwner.isEmpty() ? QString() : MapOwner(FItem->RefTableOwner, false, false, false)) +
                    QuoteName(FItem->RefTableName);
            Result += QStringLiteral("FOREIGN KEY (%1) REFERENCES %2 (%3)")
                          .arg(FItem->DisplayColumns(nullptr, true, true), Referenced,
                               FItem->DisplayColumns(FItem->References(), true, true));
        }
        // The actions are built outside the DescriptOnly branch because both uses need them:
        // behind REFERENCES in the full statement, or alone as a description.
        Result += ActionText(QStringLiteral("UPDATE"), FItem->UpdateAction);
        Result += ActionText(QStringLiteral("DELETE"), FItem->DeleteAction);
        const TBaseTableOptions* T = WriterTableOptions(this);
        if (FItem->NotReplicatedFK && GenScriptAs != 2006 && GenScriptAs != 2013 &&
            !(T && T->IgnoreReplicationSettings()))
            Result += QStringLiteral(" NOT FOR REPLICATION");
        if (DescriptOnly) {
            // The compare information of a key shows its actions.
            if (!Result.isEmpty()) AddStr(TrimLeftText(Result), teNo);
            return true;
        }
        AddStr(Result, teGO);
        // Adding a key leaves it enabled, even with WITH NOCHECK. A disabled key is therefore
        // switched off in a second batch, after the ADD has created it.
        if (FItem->Disabled) {
            const QString Guard = DescribeIfExists(FItem->KeyName, false, 2, Owner);
            if (!Guard.isEmpty()) AddStr(Guard, teNo);
            AddStr(QStringLiteral("ALTER TABLE %1 NOCHECK CONSTRAINT %2").arg(From, QuoteName(FItem->KeyName)), teGO);
        }
        return true;
    } catch (const std::exception& E) {
        LogSkipped("scripting a foreign key", E);
        return false;
    }
}

bool TSQLSvrTableScript::DescribeFKs() {
    TBaseTable* T = Table();
    // The return value is false on every path, so it says nothing about whether keys were written.
    if (!T || IgnoresForeignKeys(this) || !T->ForeignKeys()) return false;
    const TBaseList* Keys = T->ForeignKeys();
    // In scripter mode each key is handed to NewCreateScript as an item of its own, and no text is
    // added here.
    if (GenScriptMode == gsmScripter) {
        for (int i = 0; i < Keys->Count(); ++i)
            if (auto* FK = dynamic_cast<TForeignKey*>(Keys->Items(i))) NewCreateScript(FK, T, tdCreateRefFK);
        return false;
    }
    if (ShowHints && Keys->Count() > 0) AddStr(QStringLiteral("-- Foreign Keys"), teNo);
    for (int i = 0; i < Keys->Count(); ++i)
        if (auto* FK = dynamic_cast<TForeignKey*>(Keys->Items(i))) DescribeFK(FK, false);
    return false;
}

bool TSQLSvrTableScript::DescribeDropFK(TForeignKey* FItem) {
    if (!FItem || IgnoresForeignKeys(this)) return false;
    try {
        const TBaseTable* Referencing = FItem->FKTable ? FItem->FKTable : Table();
        DoShowPrint(QStringLiteral("Dropping Foreign Key %1").arg(FItem->KeyName), true);
        // The guard checks that the key exists, so the drop is skipped on a database that no
        // longer has it.
        const QString Guard = DescribeIfExists(FItem->KeyName, false, 2, QString());
        if (!Guard.isEmpty()) AddStr(Guard, teNo);
        AddStr(QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2")
                   .arg(ScriptObjectName(Referencing), QuoteName(FItem->KeyName)),
               teGO);
        return true;
    } catch (const std::exception& E) {
        LogSkipped("scripting a foreign key drop", E);
        return false;
    }
}

bool TSQLSvrTableScript::DescribeDropFKs() {
    TBaseTable* T = Table();
    // Tables without keys leave before the hint and the print, so no empty section appears in the
    // script.
    if (!T || IgnoresForeignKeys(this) || !T->ForeignKeys() || T->ForeignKeys()->Count() == 0) return false;
    if (ShowHints) AddStr(QStringLiteral("-- Dropping Foreign Keys"), teNo);
    DoShowPrint(QStringLiteral("Dropping Foreign Keys for %1").arg(PrintObjectName(T)), true);
    for (int i = 0; i < T->ForeignKeys()->Count(); ++i)
        if (auto* FK = dynamic_cast<TForeignKey*>(T->ForeignKeys()->Items(i))) DescribeDropFK(FK);
    // The result of each DescribeDropFK call is ignored. A key whose drop fails is logged there,
    // and the loop goes on with the next one.
    return true;
}

bool TSQLSvrTableScript::DescribeDropConstraint(TConstraint* CITem) {
    if (!CITem || !Want_IndexConstraints(true)) return false;
    const auto* Owner = dynamic_cast<const TBaseObject*>(CITem->InTable);
    // The writer's current table is used when the constraint carries no table object of its own.
    if (!Owner) Owner = Table();
    DoShowPrint(QStringLiteral("Dropping Constraint %1").arg(CITem->ConstraintName), true);
    const QString Guard =
        CITem->ConstraintType == ctCheck
            ? DescribeIfExists(CITem->ConstraintName, false, 22, Owner ? Owner->ReadOwner() : QString())
            : DescribeIfExists(ScriptObjectName(Owner), false, 1, CITem->ConstraintName);
    if (!Guard.isEmpty()) AddStr(Guard, teNo);
    AddStr(QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2")
               .arg(ScriptObjectName(Owner), QuoteName(CITem->ConstraintName)),
           teGO);
    return true;
}
