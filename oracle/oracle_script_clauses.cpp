/*
 * Builds the constraint, index and storage clauses of Oracle statements, either in full or as the
 * difference between a source item and its target. Text is composed from the inside out: a
 * constraint may embed a whole index statement, an index collects its options, and the options
 * take in the partition and storage clauses. The lower methods hand their text back in Result,
 * while the table-wide and drop methods write to the script or its lists. The shared flag
 * GenerateInlineConstraints decides whether keys go into the table body or become statements of
 * their own, and the inline runs empty FPostScript first. Many clauses also depend on the options
 * through WantAttribute and CompressionWanted, so one model can give different text.
 */
#include "core/base/sql_literals.h"
#include "core/model/base_list.h"
#include "core/options/compare_options.h"
#include "core/options/options.h"
#include "core/options/table_options.h"
#include "oracle/oracle_script.h"
#include "schema/oracle/oracle_keys.h"
#include "schema/oracle/oracle_storage.h"
#include "schema/oracle/oracle_table.h"

namespace {

// A null object gives an empty owner, so the index methods can build their text without a Parent;
// NameOf does the same for the name.
QString OwnerOf(const TBaseObject* Obj) {
    return Obj ? Obj->ReadOwner() : QString();
}

QString NameOf(const TBaseObject* Obj) {
    return Obj ? Obj->ReadName() : QString();
}

// An index the constraint names by a user-given name of its own.
bool HasOwnIndexName(const TOracleConstraint& C) {
    // An index marked SysName, or one named like the constraint, does not count: a bare USING
    // INDEX is enough there, because Oracle then creates the index itself under the constraint's
    // name.
    const TOracleIndex* I = C.Indexed();
    return I && !I->SysName && I->IndexName() != C.ConstraintName;
}

// Null when no options are set, and the callers read that differently: CompressionWanted takes it
// as no, while DescribeIndexOptions still writes COMPUTE STATISTICS.
const TBaseTableOptions* TableOptions(const TOptions* Options) {
    return Options ? Options->ReadTableOptions() : nullptr;
}

} // namespace

// False also when the table options are missing or are not Oracle's. Neither COMPRESS nor
// NOCOMPRESS is then written, which leaves the choice to the database.
bool TOracleScript::CompressionWanted() const {
    const auto* T = dynamic_cast<const TOraTableOptions*>(TableOptions(FOptions));
    return T && !T->IgnoreDataCompression();
}

// ---- constraints

bool TOracleScript::DescribeConstraint(TOracleConstraint* CItem, TBaseObject* Parent, bool ForceInline,
                                       QString& Result) {
    // ForceInline gives the bare clause for the body of a CREATE TABLE, without the ALTER TABLE
    // head and without the state words at the end. Result is assigned only at the very end, so a
    // false return leaves it empty.
    Result.clear();
    if (!CItem || !Parent) return false;
    QString Text = ForceInline
                       ? QString()
                       : QStringLiteral("ALTER TABLE %1 ADD").arg(DisplayOwnerName(OwnerOf(Parent), NameOf(Parent)));
    // Deferred counts only on a deferrable constraint: Deferrable false with Deferred true adds
    // nothing, both true add " DEFERRABLE INITIALLY DEFERRED".
    QString Deferral;
    if (CItem->Deferrable)
        Deferral = CItem->Deferred ? QStringLiteral(" DEFERRABLE INITIALLY DEFERRED") : QStringLiteral(" DEFERRABLE");
    const QString Name = QName(CItem->ConstraintName, true);
    const QString Columns = DisplayColumns(CItem->Columns(), true);
    switch (CItem->ConstraintType) {
    case ctUnique:
        Text += QStringLiteral(" CONSTRAINT %1 UNIQUE (%2)").arg(Name, Columns) + Deferral;
        // An index with a name of its own is given as a complete CREATE INDEX statement inside the
        // parentheses. PKMode 0 is passed so that DescribeIndex filters out neither plain nor
        // primary-key indexes.
        if (HasOwnIndexName(*CItem)) {
            QString Index;
            DescribeIndex(CItem->Indexed(), Parent, false, false, 0, false, Index);
            Text += FOraCRLF + ISpaces() + QStringLiteral(" USING INDEX (") + Index + u')';
        } else {
            Text += QStringLiteral(" USING INDEX");
        }
        break;
    // Name and clause are filled in by one arg call, which replaces both places in a single pass.
    // A condition such as CODE LIKE 'A%1' therefore keeps its %1; two chained calls would take it
    // for a placeholder.
    case ctCheck:
        // the state too: a check made enabled and validated where the source's is not fails on or rejects rows
        Text += QStringLiteral(" CONSTRAINT %1 CHECK (%2)").arg(Name, CItem->CheckClause);
        break;
    case ctPrimary: {
        Text += QStringLiteral(" CONSTRAINT %1 PRIMARY KEY (%2)").arg(Name, Columns) + Deferral;
        // A parent that is not a TOracleTable is treated like an ordinary heap table and gets the
        // USING INDEX part.
        const auto* Table = dynamic_cast<const TOracleTable*>(Parent);
        // An index-organised table is its key's index.
        if (!Table || Table->IOTType == itOff) {
            if (HasOwnIndexName(*CItem)) {
                QString Index;
                DescribeIndex(CItem->Indexed(), Parent, false, false, 0, false, Index);
                Text += FOraCRLF + ISpaces() + QStringLiteral("USING INDEX (") + Index + u')';
            } else {
                Text += QStringLiteral(" USING INDEX");
            }
        }
        break;
    }
    default:
        // Other constraint kinds have no text here. Result stays empty, and the loops over a
        // table's constraints skip them on that sign, not on the return value.
        return false;
    }
    if (!ForceInline) {
        const TOracleIndex* Index = CItem->Indexed();
        // The logging clause belongs to a bare USING INDEX: an index given in full carries its own, and a key
        // without USING INDEX (an index-organised table's) takes none.
        if (FOptions && FOptions->ReadCompareOptions() && Index && WantAttribute(0) &&
            Text.endsWith(QStringLiteral(" USING INDEX")))
            Text += Index->Logging ? QStringLiteral(" LOGGING") : QStringLiteral(" NOLOGGING");
        if (CItem->Rely && GenScriptMode != gsmScripter) Text += QStringLiteral(" RELY");
        // Oracle assumes ENABLE VALIDATE for a new constraint, so just the departures are written:
        // Disabled true and Validated false end the statement with " DISABLE NOVALIDATE".
        if (CItem->Disabled) Text += QStringLiteral(" DISABLE");
        if (!CItem->Validated) Text += QStringLiteral(" NOVALIDATE");
    }
    Result = Text;
    return true;
}

bool TOracleScript::DescribeConstraints() {
    // Runs before the other checks, so an inline call empties FPostScript even without a script
    // object. DescribeIndexes fills that list in inline mode, so it has to come after this method;
    // in the other order its CREATE INDEX statements would be lost.
    if (GenerateInlineConstraints) FPostScript.clear();
    if (!FScriptObject) return false;
    auto* Table = dynamic_cast<TOracleTable*>(FScriptObject);
    // An object that is not a table has no constraints to write, which counts as success.
    if (!Table) return true;
    bool First = true;
    for (TPersistent* Item : *Table->Constraints()) {
        QString Text;
        DescribeConstraint(dynamic_cast<TOracleConstraint*>(Item), Table, GenerateInlineConstraints, Text);
        if (Text.isEmpty()) continue;
        if (!GenerateInlineConstraints) {
            // The heading waits for the first constraint that yields text, so a table whose
            // constraints are all skipped gets no empty section.
            if (First) AddStr(QStringLiteral("-- Constraints"), teNo);
            DoShowPrint(QStringLiteral("-- Constraints"), true);
        }
        First = false;
        AddRow(Text, false, true, true);
    }
    return true;
}

bool TOracleScript::DescribeNeededInlineConstraints() {
    if (GenerateInlineConstraints) FPostScript.clear();
    if (!FScriptObject) return false;
    auto* Table = dynamic_cast<TOracleTable*>(FScriptObject);
    if (!Table) return true;
    bool First = true;
    for (TPersistent* Item : *Table->Constraints()) {
        auto* C = dynamic_cast<TOracleConstraint*>(Item);
        // Writes the primary key alone, always in its inline form, whatever
        // GenerateInlineConstraints says; the other constraints are left to DescribeConstraints.
        if (!C || C->ConstraintType != ctPrimary) continue;
        QString Text;
        DescribeConstraint(C, Table, true, Text);
        if (Text.isEmpty()) continue;
        // The key continues the list in the table body, so the entry before it needs a comma. A
        // script with a single entry has no earlier list item, and a comma there would break the
        // statement.
        if (First && FScript.size() > 1) FScript.last() += u',';
        First = false;
        AddRow(Text, false, true, false);
    }
    return true;
}

bool TOracleScript::DescribeAlterConstraint(TOracleConstraint* CItem, TOracleConstraint* TgtItem, QString& Result) {
    // Uses two ways out: a change of state goes straight into the script and leaves Result empty,
    // while a change of the index comes back in Result for the caller to write. True with an empty
    // Result therefore does not mean that nothing was written.
    Result.clear();
    if (!FScriptObject || !CItem || !TgtItem) return false;
    // Collects the words that differ, in the order Oracle's syntax wants them. A source that is
    // disabled and not validated against a target that is enabled and validated gives " DISABLE
    // NOVALIDATE"; equal flags add nothing.
    QString State;
    if (CItem->Rely != TgtItem->Rely) State += CItem->Rely ? QStringLiteral(" RELY") : QStringLiteral(" NORELY");
    if (CItem->Disabled != TgtItem->Disabled)
        State += CItem->Disabled ? QStringLiteral(" DISABLE") : QStringLiteral(" ENABLE");
    if (CItem->Validated != TgtItem->Validated)
        State += CItem->Validated ? QStringLiteral(" VALIDATE") : QStringLiteral(" NOVALIDATE");
    if (!State.isEmpty()) {
        AddStr(QStringLiteral("ALTER TABLE %1 MODIFY CONSTRAINT %2%3")
                   .arg(QualifiedName(FScriptObject), QuoteOracleName(CItem->ConstraintName), State),
               teSemi);
        return true;
    }
    // Reached only when all three state flags agree; the difference then can lie in the index
    // behind the constraint.
    if (CItem->Indexed() && TgtItem->Indexed()) DescribeAlterIndex(CItem->Indexed(), TgtItem->Indexed(), Result);
    return true;
}

bool TOracleScript::DescribeDropConstraint(TOracleConstraint* CItem) {
    if (!CItem) return false;
    // Set ahead of both the progress line and the statement, so that the two are written under the
    // same mode.
    CurrentSetMode = ttPre;
    const QString Table = QualifiedName(CItem->InTable);
    switch (CItem->ConstraintType) {
    case ctPrimary:
        // A table has at most one primary key, so the statement needs no constraint name and works
        // whatever the key is called. DROP INDEX makes Oracle remove the key's index too, which it
        // might otherwise keep.
        DoShowPrint(QStringLiteral("Dropping Primary Key %1 from %2").arg(CItem->ConstraintName, Table), true);
        AddStr(QStringLiteral("ALTER TABLE %1 DROP PRIMARY KEY%2")
                   .arg(Table, CItem->Indexed() ? QStringLiteral(" DROP INDEX") : QString()),
               teSemiCRLF);
        break;
    case ctUnique:
        DoShowPrint(QStringLiteral("Dropping Constraint %1 from %2").arg(CItem->ConstraintName, Table), true);
        // The constraint is found by its columns, not by its name, so a name generated by the
        // database does not matter.
        AddStr(QStringLiteral("ALTER TABLE %1 DROP UNIQUE (%2)%3")
                   .arg(Table, DisplayColumns(CItem->Columns(), true),
                        CItem->Indexed() ? QStringLiteral(" DROP INDEX") : QString()),
               teSemiCRLF);
        break;
    default:
        DoShowPrint(QStringLiteral("Dropping Constraint %1 from %2").arg(CItem->ConstraintName, Table), true);
        AddStr(QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2").arg(Table, QName(CItem->ConstraintName, true)),
               teSemiCRLF);
        break;
    }
    return true;
}

// ---- indexes

bool TOracleScript::DescribeIndex(TOracleIndex* IItem, TBaseObject* Parent, bool ForceInline, bool DescriptOnly,
                                  int PKMode, bool NoNames, QString& Result) {
    // True with an empty Result means that this index has no statement in the asked mode, so
    // callers test the text. PKMode 0 lets everything through, 1 holds back plain indexes and 2
    // holds back primary keys; the remaining kinds ignore it. DescriptOnly leaves out the CREATE
    // head, so the text starts at the index name.
    Result.clear();
    if (!IItem) return false;
    // The writer's flag overrides a false argument. A caller that needs a standalone statement
    // during an inline run has to switch the flag off around the call, as DescribeIndexes does.
    if (!ForceInline) ForceInline = GenerateInlineConstraints;
    QString Head;
    if (!DescriptOnly) {
        switch (IItem->IndexType) {
        case itPrimary: {
            if (PKMode != 0 && PKMode != 1) return true;
            // Only a model converted from another server kind has a primary-key index: it becomes the table's key.
            const auto* T = TableOptions(FOptions);
            // Without the CONSTRAINT part Oracle generates a name for the key. With it the text
            // becomes, for instance, CONSTRAINT "PK_T" PRIMARY KEY ("ID") after the ALTER TABLE
            // head.
            const bool Unnamed = ForceInline || (T && T->IgnoreIndexAndConstraintNames());
            Result = ForceInline
                         ? ISpaces()
                         : QStringLiteral("ALTER TABLE %1 ADD ").arg(DisplayOwnerName(OwnerOf(Parent), NameOf(Parent)));
            if (!Unnamed) Result += QStringLiteral("CONSTRAINT %1 ").arg(QName(IItem->IndexName(), true));
            Result += QStringLiteral("PRIMARY KEY (%1)").arg(DisplayColumns(IItem->Columns(), true));
            return true;
        }
        case itIndex:
            // The mode filter is for plain indexes alone; the case labels below join after it and
            // share the CREATE INDEX head.
            if (PKMode != 0 && PKMode != 2) return true;
            [[fallthrough]];
        case itPXML:
        case itFunction:
        case itReverse:
        case itFunctionReverse:
        case itCluster:
        case itDomain:
        case itXML:
            Head = QStringLiteral("CREATE ") + (IItem->IsUnique ? QStringLiteral("UNIQUE ") : QString()) +
                   QStringLiteral("INDEX ");
            break;
        case itSpatial:
            Head = ForceInline ? QStringLiteral("%1INDEX %2 ").arg(ISpaces(), QName(IItem->IndexName(), true))
                               : QStringLiteral("CREATE INDEX ");
            break;
        case itBitmap:
        case itFunctionBitmap:
            Head = ForceInline ? QStringLiteral("%1BITMAP INDEX %2 ").arg(ISpaces(), QName(IItem->IndexName(), true))
                               : QStringLiteral("CREATE BITMAP INDEX ");
            break;
        default:
            // An index-organised table's key and the other server kinds' kinds have no Oracle statement.
            return true;
        }
    }
    QString Core;
    DescribeCoreIndex(IItem, Parent, ForceInline, NoNames, true, Core);
    Result = Head + Core;
    return true;
}

QString TOracleScript::DescribeIndexPartitions(const TOracleIndex* IItem) const {
    // The empty return is also a signal: DescribeIndexOptions names a tablespace for the whole
    // index only when no partition clause was written.
    if (OraCompareFlag(&TOraCompareOptions::IgnoreTablespaces) || !IItem->Partitioned) return QString();
    QString Text = FOraCRLF;
    // A local index takes its partitioning from the table, so neither the method nor the columns
    // are repeated. A global index has to state both.
    if (IItem->PartitionLocal) {
        Text += QStringLiteral("LOCAL");
    } else {
        Text += QStringLiteral("GLOBAL");
        switch (IItem->PartitionType) {
        case ptRange:
            Text += QStringLiteral(" PARTITION BY RANGE");
            break;
        case ptHash:
            Text += QStringLiteral(" PARTITION BY HASH");
            break;
        case ptList:
            Text += QStringLiteral(" PARTITION BY LIST");
            break;
        case ptNone:
            return Text;
        default:
            break;
        }
        QStringList Cols;
        for (TPersistent* Item : *IItem->PartitionCols())
            if (auto* C = dynamic_cast<TBaseColumn*>(Item)) Cols << C->ColName;
        if (!Cols.isEmpty()) Text += QStringLiteral(" (") + Cols.join(u',') + u')';
    }
    // Without stored partitions the clause ends after the method and columns; an empty pair of
    // parentheses would not parse.
    if (IItem->Partitions()->Count() == 0) return Text;
    // Worked out once from the index itself and repeated for its partitions, which are not asked
    // for a setting of their own.
    const QString Logging =
        WantAttribute(0) ? (IItem->Logging ? QStringLiteral(" LOGGING") : QStringLiteral(" NOLOGGING")) : QString();
    QStringList Parts;
    for (TPersistent* Item : *IItem->Partitions()) {
        auto* P = dynamic_cast<TOraclePartition*>(Item);
        if (!P) continue;
        QString Part;
        // A bound is written for a global index only, since a local one inherits the table's
        // bounds. A partition P1 with HighValue 100 starts as PARTITION P1 VALUES LESS THAN (100),
        // followed by the logging clause on the next line.
        if (!IItem->PartitionLocal && !P->HighValue.isEmpty())
            Part = QStringLiteral("PARTITION %1 VALUES LESS THAN (%2)%3 %4")
                       .arg(P->Partition, P->HighValue, FOraCRLF, Logging);
        else if (!IItem->PartitionLocal && IItem->PartitionType == ptHash)
            // a hash partition of a global index takes no logging clause
            Part = QStringLiteral("PARTITION %1").arg(P->Partition);
        else
            Part = QStringLiteral("PARTITION %1%2%3").arg(P->Partition, FOraCRLF, Logging);
        if (P->SubPartitions() && P->SubPartitions()->Count() > 0) {
            // A subpartition entry may carry its name in Subpartition or, when that is empty, in
            // Partition.
            QStringList Subs;
            for (TPersistent* SubItem : *P->SubPartitions())
                if (auto* S = dynamic_cast<TOraclePartition*>(SubItem))
                    Subs << QStringLiteral("SUBPARTITION ") +
                                (S->Subpartition.isEmpty() ? S->Partition : S->Subpartition);
            Part +=
                FOraCRLF + QStringLiteral("  (") + Subs.join(QStringLiteral(", ")) + QStringLiteral(" )") + FOraCRLF;
        }
        Parts << Part;
    }
    return Text + FOraCRLF + u'(' + Parts.join(u',' + FOraCRLF) + u')';
}

QString TOracleScript::DescribeIndexOptions(TOracleIndex* IItem, TBaseObject* Parent) const {
    // Each piece brings its own leading space or line break, so any of them can be missing without
    // leaving a gap. DescribeCoreIndex trims the front of the whole.
    QString Text;
    if (IItem->IndexType == itReverse || IItem->IndexType == itFunctionReverse) Text += QStringLiteral(" REVERSE");
    if (IItem->Unusable) Text += QStringLiteral(" UNUSABLE");
    if (IItem->Disabled) Text += QStringLiteral(" DISABLE");
    if (IItem->IndexType == itDomain) {
        Text += QStringLiteral(" INDEXTYPE IS %1%2").arg(MapOwner(IItem->DomainOwner), IItem->DomainName);
        // The parameters stand inside a single-quoted literal, so quotes within them must be
        // escaped or the literal would end early.
        if (!IItem->DomainParams.isEmpty())
            Text += QStringLiteral(" PARAMETERS ('%1')").arg(EscapeQuotes(IItem->DomainParams, false));
    } else if (IItem->IndexType == itSpatial) {
        Text += QStringLiteral(" INDEXTYPE IS MDSYS.SPATIAL_INDEX");
    }
    // A domain index is stored by its index type, so the physical, compression, logging and
    // storage clauses are left out for it.
    if (IItem->IndexType != itDomain) {
        if (WantAttribute(2))
            Text += QStringLiteral(" PCTFREE %1 INITRANS %2").arg(IItem->PCTFree).arg(IItem->IniTrans);
        const TBaseTableOptions* T = TableOptions(FOptions);
        if (!T || !T->IgnoreStatistics()) Text += QStringLiteral(" COMPUTE STATISTICS");
        if (CompressionWanted())
            Text += IItem->Compressed ? QStringLiteral(" COMPRESS %1").arg(IItem->CompressionKey)
                                      : QStringLiteral(" NOCOMPRESS");
        if (WantAttribute(0)) Text += IItem->Logging ? QStringLiteral(" LOGGING") : QStringLiteral(" NOLOGGING");
        // With a null target DescribeStorage gives the full clause. Its return value can be
        // ignored, because Result is empty whenever there is nothing to write.
        QString Storage;
        DescribeStorage(IItem, nullptr, Storage);
        if (!Storage.isEmpty()) Text += FOraCRLF + Storage;
    }
    const QString Partitions = DescribeIndexPartitions(IItem);
    Text += Partitions;
    if (Partitions.isEmpty() && Parent && WantAttribute(1) && !IItem->GetIndexGroup().isEmpty())
        Text += FOraCRLF + ISpaces() +
                QStringLiteral("TABLESPACE %1").arg(DefaultScriptTablespace(OwnerOf(Parent), IItem->GetIndexGroup()));
    return Text;
}

// With WithCols the text reads owner, name, ON table and columns; without it just owner and name,
// followed in both cases by the options. Nothing is put between owner and name, so MapOwner has to
// bring the dot itself.
bool TOracleScript::DescribeCoreIndex(TOracleIndex* IItem, TBaseObject* Parent, bool, bool, bool WithCols,
                                      QString& Result) {
    Result.clear();
    if (!IItem) return false;
    if (WithCols)
        Result = QStringLiteral("%1%2 ON %3 (%4)")
                     .arg(MapOwner(IItem->IndexOwner), QName(IItem->IndexName(), true),
                          DisplayOwnerName(OwnerOf(Parent), NameOf(Parent)), DisplayColumns(IItem->Columns(), true));
    else
        Result = MapOwner(IItem->IndexOwner) + QName(IItem->IndexName(), true);
    const QString Options = DescribeIndexOptions(IItem, Parent).trimmed();
    if (!Options.isEmpty()) Result += FOraCRLF + ISpaces() + Options;
    return true;
}

bool TOracleScript::DescribeIndexes() {
    // FIndexes may already hold entries from earlier calls. The old size shows whether this table
    // added any and marks the place where the heading belongs.
    const qsizetype Before = FIndexes.size();
    if (GenerateInlineConstraints) FPostScript.clear();
    if (!FScriptObject) return false;
    auto* Table = dynamic_cast<TOracleTable*>(FScriptObject);
    if (!Table) return true;
    const bool Inline = GenerateInlineConstraints;
    TBaseList* Indexes = Table->Indexes();
    // The inline run takes two passes. Primary-key and spatial indexes are appended to the table
    // body here, with a comma on the entry before them; the second pass skips those two kinds, so
    // no index is written twice.
    if (Inline)
        for (TPersistent* Item : *Indexes) {
            auto* I = dynamic_cast<TOracleIndex*>(Item);
            if (!I || (I->IndexType != itPrimary && I->IndexType != itSpatial)) continue;
            QString Text;
            DescribeIndex(I, Table, true, false, 1, false, Text);
            if (Text.isEmpty()) continue;
            if (!FScript.isEmpty()) FScript.last() += u',';
            FScript.append(Text);
        }
    const QString Semi = FWithSemi ? QStringLiteral(";") : QString();
    for (TPersistent* Item : *Indexes) {
        auto* I = dynamic_cast<TOracleIndex*>(Item);
        if (!I) continue;
        QString Text;
        if (Inline) {
            if (I->IndexType == itPrimary || I->IndexType == itSpatial) continue;
            // DescribeIndex would turn the text into its inline form while the flag is set, so it
            // is off for this one call. It must be set again before the loop goes on, since other
            // methods of the writer read it.
            GenerateInlineConstraints = false;
            DescribeIndex(I, Table, false, false, 2, false, Text);
            GenerateInlineConstraints = true;
            // These statements need the finished table, so they wait in FPostScript instead of
            // joining the table body.
            if (!Text.isEmpty()) FPostScript.append(Text + Semi);
        } else {
            DescribeIndex(I, Table, false, false, 0, false, Text);
            if (!Text.isEmpty()) FIndexes.append(Text + Semi);
        }
    }
    if (!Inline && ShowHints && FIndexes.size() > Before)
        FIndexes.insert(Before, QStringLiteral("-- Primary Keys and Indexes"));
    // FPostScript was emptied at the start of the inline run, so everything in it comes from this
    // table and the heading can simply go in front.
    if (Inline && ShowHints && !FPostScript.isEmpty())
        FPostScript = QStringList{QString(), QStringLiteral("-- Indexes")} + FPostScript;
    return true;
}

bool TOracleScript::DescribeAlterIndex(TOracleIndex* IItem, TOracleIndex* TgtItem, QString& Result) {
    // Compares the source index with the target and returns one ALTER INDEX statement. True with
    // an empty Result means that nothing needs to change.
    Result.clear();
    if (!IItem || !TgtItem) return false;
    const bool Reverse = IItem->IndexType == itReverse || IItem->IndexType == itFunctionReverse;
    const QString Head = QStringLiteral("ALTER INDEX %1%2%3")
                             .arg(MapOwner(IItem->IndexOwner), QName(IItem->IndexName(), true), FOraCRLF);
    // UNUSABLE, DISABLE and ENABLE are statements of their own, no rebuild options; an unusable index takes no
    // other change, and a usable one comes back by a rebuild.
    if (IItem->Unusable && !TgtItem->Unusable) {
        Result = Head + QStringLiteral("UNUSABLE");
        return true;
    }
    if (IItem->Disabled != TgtItem->Disabled) {
        Result = Head + (IItem->Disabled ? QStringLiteral("DISABLE") : QStringLiteral("ENABLE"));
        return true;
    }
    const bool BackToUsable = TgtItem->Unusable && !IItem->Unusable;
    // Change holds attributes that can stand in a plain ALTER INDEX, Rebuild those that need a
    // REBUILD. They are kept apart until it is known whether a rebuild is needed.
    QString Change;
    if (IItem->PCTFree != TgtItem->PCTFree && WantAttribute(2))
        Change += QStringLiteral("PCTFREE %1 ").arg(IItem->PCTFree);
    if (IItem->IniTrans != TgtItem->IniTrans && WantAttribute(2))
        Change += QStringLiteral("INITRANS %1 ").arg(IItem->IniTrans);
    if (IItem->Logging != TgtItem->Logging && WantAttribute(0))
        Change += IItem->Logging ? QStringLiteral(" LOGGING") : QStringLiteral(" NOLOGGING");
    QString Storage;
    // Given the target, DescribeStorage returns just the settings that differ.
    DescribeStorage(IItem, TgtItem, Storage);
    if (!Storage.isEmpty()) Change += FOraCRLF + Storage;
    QString Rebuild;
    if (IItem->IndexType != TgtItem->IndexType && Reverse) Rebuild += QStringLiteral(" REVERSE");
    if (CompressionWanted() && IItem->Compressed != TgtItem->Compressed)
        Rebuild += IItem->Compressed ? QStringLiteral(" COMPRESS %1").arg(IItem->CompressionKey)
                                     : QStringLiteral(" NOCOMPRESS");
    // A rebuild into the same tablespace changes nothing: it is written only when the tablespaces differ.
    if (WantAttribute(1) && !IItem->GetIndexGroup().isEmpty() &&
        IItem->GetIndexGroup().compare(TgtItem->GetIndexGroup(), Qt::CaseInsensitive) != 0) {
        const QString Space = DefaultScriptTablespace(IItem->IndexOwner, IItem->GetIndexGroup());
        // The mapped name is also left on the source index, so the call changes its argument and
        // not just Result.
        IItem->MappedTablespace = Space;
        Rebuild += FOraCRLF + QStringLiteral("TABLESPACE %1").arg(QName(Space, true));
    }
    // ALTER INDEX takes PCTFREE only in a rebuild, and a rebuild takes no second clause before it: with either,
    // the attributes follow REBUILD.
    const bool PCTFreeChanged = IItem->PCTFree != TgtItem->PCTFree && WantAttribute(2);
    // INITRANS going from 2 to 4 alone stays "INITRANS 4 " with no rebuild. PCTFREE going from 10
    // to 20 gives "REBUILD PCTFREE 20 ", and an index that only has to become usable again gives a
    // bare "REBUILD ".
    if (!Rebuild.isEmpty() || PCTFreeChanged || BackToUsable) Change = QStringLiteral("REBUILD ") + Change + Rebuild;
    if (Change.isEmpty()) return true;
    Result = Head + Change;
    return true;
}

bool TOracleScript::DescribeDropIndex(TOracleIndex* IItem) {
    if (!IItem) return false;
    CurrentSetMode = ttPre;
    const QString Table = QualifiedName(IItem->InTableView);
    // Oracle refuses DROP INDEX for an index that enforces a primary key, so that kind is removed
    // through its table.
    if (IItem->IndexType != itPrimary) {
        DoShowPrint(QStringLiteral("Dropping Index %1 from %2").arg(IItem->IndexName(), Table), true);
        AddStr(QStringLiteral("DROP INDEX %1%2").arg(MapOwner(IItem->IndexOwner), QName(IItem->IndexName(), true)),
               teSemiCRLF);
    } else {
        DoShowPrint(QStringLiteral("Dropping Primary Key %1 from %2").arg(IItem->IndexName(), Table), true);
        AddStr(QStringLiteral("ALTER TABLE %1 DROP PRIMARY KEY").arg(Table), teSemiCRLF);
    }
    return true;
}

// ---- storage

namespace {

// The storage settings that tables and indexes share, so one routine can serve both. StorageOf
// fills it by position: a new or moved field must be matched in both brace lists there, and two
// swapped strings would still compile.
struct TStorageValues {
    QString Initial, Next, MinExtents, MaxExtents, PCTIncrease, BufferPool;
    int Freelists = 0, FreelistGroups = 0;
};

// Any other kind of object, and a null one, returns false and leaves V as it was.
bool StorageOf(const TBasicObject* Obj, TStorageValues& V) {
    if (const auto* T = dynamic_cast<const TOracleTable*>(Obj)) {
        V = {T->InitialExtent, T->NextExtent, T->MinExtent, T->MaxExtent,
             T->PCTIncrease,   T->BufferPool, T->Freelists, T->FreelistGroups};
        return true;
    }
    if (const auto* I = dynamic_cast<const TOracleIndex*>(Obj)) {
        V = {I->InitialExtent, I->NextExtent, I->MinExtent, I->MaxExtent,
             I->PCTIncrease,   I->BufferPool, I->Freelists, I->FreelistGroups};
        return true;
    }
    return false;
}

} // namespace

bool TOracleScript::DescribeStorage(const TBasicObject* Obj, const TBasicObject* TgtObj, QString& Result) const {
    Result.clear();
    if (!Obj || !WantAttribute(3)) return false;
    TStorageValues S, T;
    if (!StorageOf(Obj, S)) return false;
    // A target that is neither a table nor an index counts as no target, and the full clause is
    // written.
    const bool HasTarget = TgtObj && StorageOf(TgtObj, T);
    QString Parts;
    // Values are compared as text, so two spellings of one size count as different. NeverZero
    // matters only against a target: PCTINCREASE 0 is then dropped even if the target has 50,
    // while without a target it is written.
    auto text = [&](const char* Format, const QString& Value, const QString& Target, bool NeverZero) {
        // DEFAULT is no size: the clause would not parse.
        if (Value.isEmpty() || Value.compare(QStringLiteral("DEFAULT"), Qt::CaseInsensitive) == 0) return;
        if (HasTarget && (Value == Target || (NeverZero && Value == u"0"))) return;
        Parts += QString::fromLatin1(Format).arg(Value);
    };
    // Zero stands for a value that is not set, on either side. A source of 2 is written when there
    // is no target or the target has 1, but not when the target has 0.
    auto number = [&](const char* Format, int Value, int Target) {
        if (Value == 0) return;
        if (HasTarget && (Target == 0 || Value == Target)) return;
        Parts += QString::fromLatin1(Format).arg(Value);
    };
    text("INITIAL %1 ", S.Initial, T.Initial, false);
    text("NEXT %1 ", S.Next, T.Next, false);
    text("MINEXTENTS %1 ", S.MinExtents, T.MinExtents, false);
    text("MAXEXTENTS %1 ", S.MaxExtents, T.MaxExtents, false);
    text("PCTINCREASE %1 ", S.PCTIncrease, T.PCTIncrease, true);
    number("FREELISTS %1 ", S.Freelists, T.Freelists);
    number("FREELIST GROUPS %1 ", S.FreelistGroups, T.FreelistGroups);
    if (!S.BufferPool.isEmpty() && (!HasTarget || S.BufferPool != T.BufferPool)) {
        // Unlike the sizes, BUFFER_POOL accepts the word DEFAULT. It is written only against a
        // target, where it takes back a pool such as KEEP; in a full clause it would just repeat
        // what Oracle assumes.
        if (HasTarget || S.BufferPool.compare(QStringLiteral("DEFAULT"), Qt::CaseInsensitive) != 0)
            Parts += QStringLiteral("BUFFER_POOL %1").arg(S.BufferPool);
    }
    // Without any part Result stays empty, since STORAGE () would not parse. The trim removes the
    // space that the last setting leaves before the closing parenthesis.
    if (!Parts.isEmpty()) Result = QStringLiteral("  STORAGE (") + Parts.trimmed() + u')';
    return true;
}
