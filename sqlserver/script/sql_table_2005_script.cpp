/*
 * Writes the CREATE TABLE script and what follows it, and also column changes, file tables and
 * dependency lists. Describe goes from head, columns and period to the inline keys, then to the
 * closing bracket with its storage options, then to indexes, constraints and other properties.
 * Parts inside the bracket put a comma on the last line already written, so their order is fixed.
 * GenScriptAs selects the syntax and the table options leave parts out. Changes to
 * memory-optimised tables are marked on the script manager and on a counter.
 */
#include "sqlserver/script/sql_table_script.h"

#include "compare/script_manager.h"
#include "core/base/sql_literals.h"
#include "core/model/base_table.h"
#include "core/model/column.h"
#include "core/options/options.h"
#include "core/options/table_options.h"
#include "schema/sqlserver/sqlserver_base.h"
#include "schema/sqlserver/sqlserver_column.h"
#include "schema/sqlserver/sqlserver_index.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "schema/sqlserver/sqlserver_table.h"

namespace {

bool IgnoresFileGroups(const TBaseScript* W) {
    const TBaseTableOptions* T = WriterTableOptions(W);
    return T && T->IgnoreFileGroups();
}

bool IgnoresCompression(const TBaseScript* W) {
    const auto* T = dynamic_cast<const TCustomSQLSvrTableOptions*>(WriterTableOptions(W));
    return T && T->IgnoreDataCompression();
}

// The commas around the value make only whole names match: text is not found inside ntext. The
// comparison is case-sensitive, and the list must begin and end with a comma.
bool InList(const char* List, const QString& Value) {
    return QString::fromLatin1(List).contains(u',' + Value + u',');
}

} // namespace

bool TSQLSvr2005TableScript::WantsInline(const TBaseTable* ATable) const {
    if (GenScriptAs == 2006 || GenScriptAs == 2013) return true;
    const auto* T8 = dynamic_cast<const TSQL2008Table*>(ATable);
    // The server checks these tables for their key while creating them: memory-optimised and
    // system-versioned tables need a primary key, and FILESTREAM needs a unique row identifier. A
    // later ALTER TABLE would come too late.
    return T8 && (T8->IsMemoryOpt || T8->TemporalType == 2 || T8->HasFileStream());
}

// The server restricts changes to memory-optimised tables inside a user transaction, so the script
// must not open one around them. The second value is a counter that rises with each call, not a
// flag.
void TSQLSvr2005TableScript::MarkMemoryTable() {
    if (ScriptMgr()) ScriptMgr()->StopTransaction = true;
    WriteIsMemType(IsMemType() + 1);
}

std::unique_ptr<TSQLSvrColumnScript> TSQLSvr2005TableScript::NewColumnScript(TColumn* Column) {
    return std::make_unique<TSQLSvr2005ColumnScript>(ReadSchema(), ScriptMgr(), MapList(), Column, ReadTargetSchema());
}

void TSQLSvr2005TableScript::SetItems(const TBaseScript* Origin) {
    TSQLSvrTableScript::SetItems(Origin);
    // The base copies the shared settings; this one exists only from this class on, so an origin
    // of another class leaves it unchanged.
    if (const auto* W = dynamic_cast<const TSQLSvr2005TableScript*>(Origin))
        HasInlineConstraints = W->HasInlineConstraints;
}

// --- create ---

bool TSQLSvr2005TableScript::Describe() {
    ClearAllScript();
    auto* T = dynamic_cast<TSQLTable*>(ReadScriptObject());
    if (!T) return false;
    // File tables branch off after the script is cleared, because DescribeFileTable appends to
    // whatever is there.
    if (dynamic_cast<TSQLFileTable*>(T)) return DescribeFileTable();
    if (ShowHints) AddStr(QStringLiteral("-- Table Structure"), teNo);
    DoShowPrint(QStringLiteral("%1 table").arg(PrintObjectName(T)), false);
    AddStr(DescribeName(0, true), teNo);
    DescribeCols(T, false);
    DescribePeriod();
    // Decided once and used again below, so that the inline and the separate pass agree on which
    // keys are already written.
    const bool Inline = WantsInline(T);
    if (Inline) {
        DescribeInlineIndexes();
        DescribeNeededInlineConstraints();
    }
    DescribeStorageOptions(T);
    // Saved after DescribeStorageOptions on purpose: a stop set there for a memory-optimised table
    // outlives the restore at the end, while a change made by later steps is undone.
    const bool StopWas = ScriptMgr() && ScriptMgr()->StopTransaction;
    DescribeTableProperties(false);
    if (Inline) {
        DescribeNonInlineIndexes();
        AppendLines(Indexes, teNone);
    } else {
        // DescribeIndexes hands this flag on, and an earlier inline pass may have left it set.
        GenerateInlineConstraints = false;
        DescribeIndexes();
        // In scripter mode the transaction text goes between the table and its first index, and
        // the flag keeps it from being written again for later tables.
        if (!Indexes.isEmpty() && GenScriptMode == gsmScripter && !FTransTextWritten) {
            if (!BotTransScript.isEmpty()) AddStr(BotTransScript, teNo);
            if (!TopTransScript.isEmpty()) AddStr(TopTransScript, teNo);
            FTransTextWritten = true;
        }
        AppendLines(Indexes, teNone);
        // Constraints collects lines for several steps, so it is emptied before each one to keep
        // earlier lines from being appended twice.
        Constraints.clear();
        DescribeConstraints();
        AppendLines(Constraints, teNone);
    }
    // Scripter mode passes checks, triggers, extended properties and permissions to scripts of
    // their own. Otherwise they are written here, behind the table.
    if (GenScriptMode == gsmScripter) {
        if (!Inline) Constraints.clear();
        if (GenScriptAs != 2006) DescribeOtherTableProperties(false);
        for (TDescription Kind : {tdCreateChecks, tdCreateTriggers, tdCreateExtProps, tdCreatePerms})
            NewCreateScript(T, nullptr, Kind);
    } else {
        Constraints.clear();
        DescribeCheckConstraints();
        AppendLines(Constraints, teNone);
        if (GenScriptAs != 2006) DescribeOtherTableProperties(false);
        DescribeFKs();
        GenEmbeddedTrigger(T);
        if (ShowExtended && Want_ExtProperties()) DescribeExtendedProp();
        if (ShowProperties) DescribePermissions();
    }
    DescribeFTIWithDepend();
    if (ScriptMgr()) ScriptMgr()->StopTransaction = StopWas;
    return true;
}

// --- closing line and table options ---

void TSQLSvr2005TableScript::DescribeStorageOptions(TBaseTable* ATable) {
    // This target takes just the closing bracket, without file groups or table options.
    if (GenScriptAs == 2006) {
        AddStr(QStringLiteral(") "), teGO);
        return;
    }
    const auto* T = dynamic_cast<const TSQLTable*>(ATable);
    const auto* T8 = dynamic_cast<const TSQL2008Table*>(ATable);
    const bool IgnoreGroups = IgnoresFileGroups(this);
    const QString Group = ATable ? ATable->GetFileGroup() : QString();
    QString Text = QStringLiteral(") ");
    // A warning is raised only if the table names a group and the option hides it; a table without
    // one passes silently.
    if (IgnoreGroups || Group.isEmpty()) {
        if (dynamic_cast<const TSQL2005Schema*>(ReadSchema()) && !Group.isEmpty() && IgnoreGroups)
            AddAlert(esWarning, QStringLiteral("File Groups Hidden"),
                     QStringLiteral("File Groups have been ignored and %1 uses a FileGroup").arg(ATable->DisplayName()),
                     -1, ATable->DisplayName(), false);
    } else if (T && !T->PartitionCol.isEmpty()) {
        // A partitioned table names its scheme here, with the partition column in brackets, and
        // gets no TEXTIMAGE_ON.
        Text += QStringLiteral("ON %1 (%2) ").arg(QuoteName(Group), QuoteName(T->PartitionCol));
    } else {
        Text += QStringLiteral("ON %1 ").arg(QuoteName(Group));
        const QString TextGroup = ATable->GetTextFileGroup();
        // The server rejects TEXTIMAGE_ON for a table without large value columns, so the columns
        // are checked first.
        if (!TextGroup.isEmpty() && HasLargeValueColumns(ATable))
            Text += QStringLiteral("TEXTIMAGE_ON %1 ").arg(QuoteName(TextGroup));
    }
    // Hiding a file stream raises a stronger alert than hiding a file group does, esBad instead of
    // esWarning.
    if (T8 && !T8->Filestream.isEmpty() && GenScriptAs >= 2008 && GenScriptAs != 2013) {
        if (!IgnoreGroups)
            Text += QStringLiteral("FILESTREAM_ON %1 ").arg(QuoteName(T8->Filestream));
        else
            AddAlert(esBad, QStringLiteral("File Stream Hidden"),
                     QStringLiteral("File Groups and Streams have been ignored and %1 uses a File Stream")
                         .arg(ATable->DisplayName()),
                     -1, ATable->DisplayName(), false);
    }
    AddStr(Text, teNo);

    // The options are collected first because they share one WITH block, which must not appear
    // when there are none.
    QStringList Options;
    // The server does not allow data compression on a table with sparse columns.
    if (!IgnoresCompression(this) && T && !T->HasSparseCols()) {
        const QString Compression = DescribeDataCompression(ATable);
        if (!Compression.isEmpty()) Options.append(Compression);
    }
    if (T8 && T8->IsMemoryOpt && GenScriptAs > 2011) {
        Options.append(QStringLiteral("MEMORY_OPTIMIZED = ON, DURABILITY = %1").arg(T8->DuraDesc));
        MarkMemoryTable();
    }
    // These options are for targets above 2012, but 2014 is shut out by name because the number
    // alone would let it in.
    if (T8 && GenScriptAs > 2012 && GenScriptAs != 2014) {
        if (T8->TemporalType == 2) {
            // A known history table is named in full, so the server uses that one. Without a name
            // it creates a history table itself.
            if (!T8->HistoryTableName.isEmpty())
                Options.append(
                    QStringLiteral("SYSTEM_VERSIONING = ON (HISTORY_TABLE = %1, DATA_CONSISTENCY_CHECK = ON)")
                        .arg(QualifyName(T8->HistoryTableOwner, T8->HistoryTableName)));
            else
                Options.append(QStringLiteral("SYSTEM_VERSIONING = ON"));
        }
        if (T8->Is_RDA_Enabled) Options.append(QStringLiteral("REMOTE_DATA_ARCHIVE = ON"));
    }
    if (!Options.isEmpty()) {
        AddStr(QStringLiteral("WITH ("), teNo);
        // The comma follows every option but the last. With two options, i = 0 gets one and i = 1
        // does not.
        for (int i = 0; i < Options.size(); ++i)
            AddStr(QStringLiteral("   ") + Options.at(i) + (i + 1 < Options.size() ? QStringLiteral(",") : QString()),
                   teNo);
        AddStr(QStringLiteral(")"), teNo);
    }
    AddGo(nullptr);
}

QString TSQLSvr2005TableScript::CompressionName(int Kind) {
    switch (Kind) {
    case 0:
        return QStringLiteral("NONE");
    case 1:
        return QStringLiteral("ROW");
    case 2:
        return QStringLiteral("PAGE");
    case 3:
        return QStringLiteral("COLUMNSTORE");
    case 4:
        return QStringLiteral("COLUMNSTORE_ARCHIVE");
    default:
        return QString();
    }
}

// Works for tables and indexes that carry partitions, and returns empty text when there is nothing
// to write. Partition 1 with row and partition 2 with page compression give "DATA_COMPRESSION =
// ROW ON PARTITIONS (1), DATA_COMPRESSION = PAGE ON PARTITIONS (2)".
QString TSQLSvr2005TableScript::DescribeDataCompression(TBasicObject* Object) const {
    if (GenScriptAs <= 2007 || IgnoresCompression(this)) return QString();
    const TBaseList* Partitions = nullptr;
    if (const auto* T8 = dynamic_cast<const TSQL2008Table*>(Object))
        Partitions = T8->ReadPartitions();
    else if (const auto* I8 = dynamic_cast<const TSQL2008Index*>(Object))
        Partitions = I8->ReadPartitions();
    if (!Partitions || Partitions->Count() == 0) return QString();
    const bool IgnoreGroups = IgnoresFileGroups(this);
    int Count = Partitions->Count();
    // With file groups ignored the target has no partitions to refer to, so at most the first
    // entry is used, and only if its number is 0.
    if (IgnoreGroups) {
        const auto* First = dynamic_cast<const TSQLTablePartition*>(Partitions->Items(0));
        Count = First && First->Partition == 0 ? 1 : 0;
    }
    QString Result;
    for (int i = 0; i < Count; ++i) {
        const auto* P = dynamic_cast<const TSQLTablePartition*>(Partitions->Items(i));
        // Only row and page compression lead to a clause; other kinds are passed over.
        if (!P || (P->Compression != dcRow && P->Compression != dcPage)) continue;
        if (!Result.isEmpty()) Result += QStringLiteral(", ");
        // The cast ties the numeric values of the enum to the cases in CompressionName, so the two
        // must change together.
        Result += QStringLiteral("DATA_COMPRESSION = ") + CompressionName(int(P->Compression));
        // A single partition needs no number, because the setting then covers the whole table.
        if (!IgnoreGroups && Partitions->Count() > 1 && P->Partition >= 0)
            Result += QStringLiteral(" ON PARTITIONS (%1)").arg(P->Partition);
    }
    return Result;
}

bool TSQLSvr2005TableScript::HasLargeValueColumns(const TBaseTable* ATable) {
    if (!ATable || !ATable->Columns()) return false;
    for (int i = 0; i < ATable->Columns()->Count(); ++i) {
        const auto* C = dynamic_cast<const TColumn*>(ATable->Columns()->Items(i));
        if (!C) continue;
        // Tests the full type text first, which catches a type written with (max) whatever its
        // base type says.
        if (InList(",ntext,text,nvarchar (max),varchar (max),varbinary (max),,xml,", C->DataType())) return true;
        // The variable-length types count only with a raw size of -1, which marks (max): varchar
        // with -1 counts, varchar with 50 does not. The others in the list count at any size.
        if (InList(",binary,image,varbinary,ntext,nvarchar,text,varchar,xml,", C->BaseType) &&
            (!InList(",varbinary,nvarchar,varchar,", C->BaseType) || C->RawSize() == -1))
            return true;
    }
    return false;
}

bool TSQLSvr2005TableScript::DescribePeriod() {
    const auto* T8 = dynamic_cast<const TSQL2008Table*>(ReadScriptObject());
    if (!T8 || !(GenScriptAs == 2013 || GenScriptAs > 2014)) return true;
    // The clause needs the period name and both columns; if one is missing, none of it is written.
    if (T8->PeriodName.isEmpty() || T8->PerColumnStart.isEmpty() || T8->PerColumnEnd.isEmpty()) return true;
    // The period is one more entry of the column list, so the line before it needs a comma. It
    // must therefore run before DescribeStorageOptions closes the bracket.
    if (!Script().isEmpty()) Script().last() += u',';
    AddStr(QStringLiteral("%1PERIOD FOR %2 (%3, %4)")
               .arg(ISpaces(), T8->PeriodName, QuoteName(T8->PerColumnStart), QuoteName(T8->PerColumnEnd)),
           teNo);
    return true;
}

// --- change tracking and lock escalation ---

bool TSQLSvr2005TableScript::DescribeOtherTableProperties(bool ForceChange) {
    auto* T8 = dynamic_cast<TSQL2008Table*>(ReadScriptObject());
    const auto* TO = dynamic_cast<const TCustomSQLSvrTableOptions*>(WriterTableOptions(this));
    if (!T8 || (TO && TO->IgnoreChangeTracking()) || GenScriptAs <= 2007) return true;
    // A forced change is a script of its own. Without force the statement is appended to the
    // table's script, which must be kept.
    if (ForceChange) ClearAllScript();
    const QString Guard = DescribeIfExists(ScriptObjectName(T8), false, 0, QString());
    const QString Head = Guard.isEmpty() ? QString() : Guard + QStringLiteral("\r\n");
    QString Text;
    // Tracking of columns alone also enables tracking for the table, since the column setting is
    // part of the same statement. DISABLE is written only for a forced change, because a new table
    // has nothing to turn off.
    if (T8->ChangesTrack || T8->ChangesTrackColumn)
        Text = Head + QStringLiteral("ALTER TABLE %1 ENABLE CHANGE_TRACKING ").arg(ScriptObjectName(T8)) +
               (T8->ChangesTrackColumn ? QStringLiteral(" WITH (TRACK_COLUMNS_UPDATED = ON)")
                                       : QStringLiteral(" WITH (TRACK_COLUMNS_UPDATED = OFF)"));
    else if (ForceChange)
        Text = Head + QStringLiteral("ALTER TABLE %1 DISABLE CHANGE_TRACKING ").arg(ScriptObjectName(T8));
    if (Text.isEmpty()) return true;
    const auto* Target = dynamic_cast<const TSQL2008Schema*>(ReadTargetSchema());
    // A table cannot track changes unless its database does. The alert and the database script are
    // issued once per writer, and the table's own statement is still added afterwards.
    if (Target && !Target->FChangeTrackDB && !FWarnedChangeTrack) {
        AddAlert(esFatal, QStringLiteral("Not Supported"),
                 QStringLiteral("Ensure Change Tracking is enabled on the target database before deploying."), -1,
                 T8->DisplayName(), false);
        FWarnedChangeTrack = true;
        NewScript(nullptr, nullptr, T8, nullptr, tdNone, tdAlterDBChangeTrack, true);
    }
    AddStr(Text, teGO);
    return true;
}

bool TSQLSvr2005TableScript::DescribeTableProperties(bool ForceChange) {
    auto* T8 = dynamic_cast<TSQL2008Table*>(ReadScriptObject());
    const auto* TO = dynamic_cast<const TCustomSQLSvrTableOptions*>(WriterTableOptions(this));
    if (!T8 || (TO && TO->IgnoreLockEscalation()) || GenScriptAs < 2008) return true;
    // A new table already has lock escalation TABLE by default, so that value is written only for
    // a forced change, to set it back.
    if (!ForceChange && T8->LockEscalation != leDisable && T8->LockEscalation != leAuto) return true;
    const QString Guard = DescribeIfExists(ScriptObjectName(T8), false, 0, QString());
    QString Text = Guard.isEmpty() ? QString() : Guard + QStringLiteral("\r\n");
    Text += QStringLiteral("ALTER TABLE %1 SET (LOCK_ESCALATION = ").arg(ScriptObjectName(T8));
    // Any value other than leTable and leDisable comes out as AUTO.
    Text += T8->LockEscalation == leTable     ? QStringLiteral("TABLE)")
            : T8->LockEscalation == leDisable ? QStringLiteral("DISABLE)")
                                              : QStringLiteral("AUTO)");
    AddStr(Text, teGO);
    return true;
}

// --- file tables ---

bool TSQLSvr2005TableScript::DescribeFileTable() {
    auto* T = dynamic_cast<TSQLFileTable*>(ReadScriptObject());
    if (!T) return false;
    if (ShowHints) AddStr(QStringLiteral("-- File Table Structure"), teNo);
    DoShowPrint(QStringLiteral("%1 table").arg(PrintObjectName(T)), false);
    // The server fixes the columns of a file table, so no column list is written and AS FILETABLE
    // follows the head directly.
    AddStr(DescribeName(4, true) + QStringLiteral(" AS FILETABLE"), teNo);
    DescribeFileTableOptions(T);
    DescribeIndexes();
    AppendLines(Indexes, teNone);
    DescribeConstraints();
    AppendLines(Constraints, teNone);
    DescribeFTIWithDepend();
    DescribeFKs();
    GenEmbeddedTrigger(T);
    if (ShowExtended && Want_ExtProperties()) DescribeExtendedProp();
    if (ShowProperties) DescribePermissions();
    return true;
}

void TSQLSvr2005TableScript::DescribeFileTableOptions(TBaseTable* ATable) {
    auto* T = dynamic_cast<TSQLFileTable*>(ATable);
    // Targets 2006 and 2013 get none of these clauses, not even the directory.
    if (!T || GenScriptAs == 2006 || GenScriptAs == 2013) return;
    const bool IgnoreGroups = IgnoresFileGroups(this);
    const QString Group = T->GetFileGroup();
    if (!IgnoreGroups && !Group.isEmpty()) {
        QString Text;
        if (!T->PartitionCol.isEmpty()) {
            Text = QStringLiteral("ON %1 (%2) ").arg(QuoteName(Group), QuoteName(T->PartitionCol));
        } else {
            Text = QStringLiteral("ON %1 ").arg(QuoteName(Group));
            if (!T->GetTextFileGroup().isEmpty() && HasLargeValueColumns(T))
                Text += QStringLiteral("TEXTIMAGE_ON %1 ").arg(QuoteName(T->GetTextFileGroup()));
        }
        AddStr(Text, teNo);
    }
    if (!IgnoreGroups && GenScriptAs > 2007 && !T->Filestream.isEmpty())
        AddStr(QStringLiteral("FILESTREAM_ON %1 ").arg(QuoteName(T->Filestream)), teNo);
    // The directory is a literal: its quotes are doubled.
    const QString Options = QStringLiteral("%1FILETABLE_DIRECTORY = N'%2',\r\n%3FILETABLE_COLLATE_FILENAME = %4")
                                .arg(ISpaces(), EscapeQuotes(T->Directory, false), ISpaces(), T->FTCollation);
    // Compression shares the WITH block with the directory options, so its presence decides
    // whether a comma follows them.
    const QString Compression = IgnoresCompression(this) ? QString() : DescribeDataCompression(T);
    if (!Compression.isEmpty())
        AddStr(QStringLiteral("WITH (\r\n%1,\r\n%2)").arg(Options, Compression), teGO);
    else
        AddStr(QStringLiteral("WITH (\r\n%1\r\n)").arg(Options), teGO);
}

bool TSQLSvr2005TableScript::DescribeFileTableStream(TSchema* SrcSchema, TSchema* TgtSchema) {
    ClearAllScript();
    // The settings come from the source schema, which must be at least a TSQL2012Schema, while the
    // database to alter is named by the target.
    const auto* Src = dynamic_cast<const TSQL2012Schema*>(SrcSchema);
    if (!ReadScriptObject() || !Src || !TgtSchema) return false;
    if (ShowHints) AddStr(QStringLiteral("-- Alter Database to Support File Table"), teNo);
    DoShowPrint(QStringLiteral("Alter Database %1 to Support File Tables").arg(TgtSchema->DatabaseName), true);
    AddStr(QStringLiteral("ALTER DATABASE %1 ").arg(BracketName(TgtSchema->DatabaseName)), teNo);
    // State 1 gives READ_ONLY and 2 gives FULL; any other value gives OFF.
    const QString Access = Src->FileTablesState == 1   ? QStringLiteral("READ_ONLY")
                           : Src->FileTablesState == 2 ? QStringLiteral("FULL")
                                                       : QStringLiteral("OFF");
    AddStr(QStringLiteral("  SET FILESTREAM( NON_TRANSACTED_ACCESS = %1, ").arg(Access), teNo);
    AddStr(QStringLiteral("                  DIRECTORY_NAME        = N'%1') ")
               .arg(EscapeQuotes(Src->FileTablesDIR, false)),
           teNo);
    // Changing this setting needs the database free of other work, so open transactions are rolled
    // back instead of being waited for.
    AddStr(QStringLiteral("  WITH ROLLBACK IMMEDIATE;"), teGO);
    return true;
}

// --- full text, memory indexes, column changes ---

bool TSQLSvr2005TableScript::DescribeMemIndex(TIndex* Index, bool AsAlter) {
    if (!Index || GenScriptAs == 2006) return false;
    AddStr(DescribeName(1, true), teNo);
    // Forced inline, so a primary key comes without guard, ALTER TABLE head or file group. Its
    // indent is trimmed because ADD or ALTER goes in front.
    const QString Text = TrimLeftText(DescribeIndex(Index, QString(), QString(), true, 0, false));
    AddStr((AsAlter ? QStringLiteral("   ALTER ") : QStringLiteral("   ADD ")) + Text, teGO);
    if (ScriptMgr()) ScriptMgr()->StopTransaction = true;
    return true;
}

bool TSQLSvr2005TableScript::DescribeColumnAlter(TColumn* ColItem, int Mode, const QString& NewName) {
    static const int Written[] = {0, 1, 2, 10, 20, 100, 200, 300};
    // Modes outside this list are refused before the base method is called, so they write nothing.
    if (std::find(std::begin(Written), std::end(Written), Mode) == std::end(Written)) return false;
    const bool Result = TSQLSvrTableScript::DescribeColumnAlter(ColItem, Mode, NewName);
    // Marked only after the base reports success, so a refused change does not stop the
    // transaction.
    if (const auto* T8 = dynamic_cast<const TSQL2008Table*>(ReadScriptObject()); Result && T8 && T8->IsMemoryOpt)
        MarkMemoryTable();
    return Result;
}

bool TSQLSvr2005TableScript::DescribeColumnDrop(TColumn* ColItem) {
    const bool Result = TSQLSvrTableScript::DescribeColumnDrop(ColItem);
    // Here the mark depends on the column being given, not on the result of the base call.
    if (const auto* T8 = dynamic_cast<const TSQL2008Table*>(ReadScriptObject()); ColItem && T8 && T8->IsMemoryOpt)
        MarkMemoryTable();
    return Result;
}

// --- dependencies ---

bool TSQLSvr2005TableScript::GetDependentItems(QStringList& ADependList, bool IgnoreFK) {
    // Each version calls its parent first and adds its own names after it, so a refusal by the
    // parent ends the whole chain.
    if (!TSQLSvrTableScript::GetDependentItems(ADependList, IgnoreFK)) return false;
    const auto* T = dynamic_cast<const TSQL2005Table*>(ReadScriptObject());
    if (!T || IgnoresFileGroups(this) || GenScriptAs == 2006) return true;
    // A table can have just one full-text index, so looking at the first entry is enough.
    if (T->FullTextIndexes() && T->FullTextIndexes()->Count() > 0)
        if (const auto* F = dynamic_cast<const TFullTextIndex*>(T->FullTextIndexes()->Items(0));
            F && !F->Catalog.isEmpty())
            ADependList.append(F->Catalog);
    for (const QString& Name : {T->PartitionCol, T->GetFileGroup(), T->GetTextFileGroup()})
        if (!Name.isEmpty()) ADependList.append(Name);
    return true;
}

bool TSQLSvr2008TableScript::GetDependentItems(QStringList& ADependList, bool IgnoreFK) {
    if (!TSQLSvr2005TableScript::GetDependentItems(ADependList, IgnoreFK)) return false;
    const auto* T = dynamic_cast<const TSQL2008Table*>(ReadScriptObject());
    if (!T || !T->FullTextIndexes() || T->FullTextIndexes()->Count() == 0) return true;
    // An index of an older class has no stoplist or file group to add, and the result is still
    // true.
    if (const auto* F = dynamic_cast<const TSQL2008FullTextIndex*>(T->FullTextIndexes()->Items(0))) {
        if (!F->Stoplist.isEmpty()) ADependList.append(F->Stoplist);
        if (!F->GetFileGroup().isEmpty()) ADependList.append(F->GetFileGroup());
    }
    return true;
}

bool TSQLSvr2012TableScript::GetDependentItems(QStringList& ADependList, bool IgnoreFK) {
    if (!TSQLSvr2008TableScript::GetDependentItems(ADependList, IgnoreFK)) return false;
    const auto* T = dynamic_cast<const TSQL2008Table*>(ReadScriptObject());
    if (!T || !T->FullTextIndexes() || T->FullTextIndexes()->Count() == 0) return true;
    // The property list exists only from this index class on; an older index or an empty name adds
    // nothing.
    if (const auto* F = dynamic_cast<const TSQL2012FullTextIndex*>(T->FullTextIndexes()->Items(0));
        F && !F->SearchPropertyList.isEmpty())
        ADependList.append(F->SearchPropertyList);
    return true;
}
