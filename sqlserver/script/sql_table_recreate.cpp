#include "sqlserver/script/sql_table_script.h"

#include "compare/script_manager.h"
#include "core/base/sql_literals.h"
#include "core/model/base_table.h"
#include "schema/sqlserver/sqlserver_table.h"
#include "sqlserver/script/sql_writer_support.h"

namespace {

const QString NoColumnsText = QStringLiteral("-- No matching columns found to copy from target");

} // namespace

void TSQLSvrTableScript::AddCopyErrorStop() {
    AddStr(QStringLiteral("IF (@@ERROR <> 0) SET NOEXEC ON"), teGO);
}

void TSQLSvrTableScript::DropLeftoverTemporary(const TBaseTable* Table) {
    const QString Name = ScriptObjectName(Table);
    // a leftover of a failed copy is empty (the copy is one statement); one with rows may be their only home
    AddStr(QStringLiteral("IF OBJECT_ID(N'%1', N'U') IS NOT NULL").arg(EscapeQuotes(Name, false)), teNo);
    AddStr(QStringLiteral("   EXEC(N'%1')")
               .arg(EscapeQuotes(QStringLiteral("IF NOT EXISTS (SELECT 1 FROM %1) DROP TABLE %1").arg(Name), false)),
           teGO);
}

void TSQLSvrTableScript::DropTemporalInsertColumns() {
    if (!FInsertColumns) return;
    for (int i = FInsertColumns->Count() - 1; i >= 0; --i) {
        const auto* Item = dynamic_cast<const TInsertColumn*>(FInsertColumns->Items(i));
        if (Item && Item->TemporalType) FInsertColumns->Delete(i);
    }
    if (FInsertColumns->Count() == 0) AddStr(NoColumnsText, teNo);
}

void TSQLSvrTableScript::CopyTableData(TBaseTable* Table, bool AsRecreate, bool WithPeriod) {
    const QString Saved = TempTableName;
    // Rows go from the table under its own name into the temporary one, or back.
    const QString Temporary = ScriptObjectName(Table);
    TempTableName.clear();
    const QString Own = ScriptObjectName(Table);
    TempTableName = Saved;
    const QString Into = AsRecreate ? Temporary : Own;
    const QString From = AsRecreate ? Own : Temporary;
    if (!FInsertColumns || FInsertColumns->Count() == 0) {
        // nothing carries the rows over: the drop of their home that follows may run only while it holds none
        AddStr(NoColumnsText, teNo);
        AddStr(QStringLiteral("IF EXISTS (SELECT 1 FROM %1) SET NOEXEC ON").arg(From), teGO);
        AddAlert(esFatal, QStringLiteral("No data copy"),
                 QStringLiteral("Recreating %1, no column can be copied from the target: the script stops before the "
                                "drop when the table holds rows.")
                     .arg(Table->DisplayName()),
                 -1, Table->DisplayName(), false);
        return;
    }
    const int Position = int(Script().size());
    AddStr(!TransActive() || SourceIsMem ? QStringLiteral("IF (@@ERROR = 0)")
                                         : QStringLiteral("IF (@@TRANCOUNT > 0) AND (@@ERROR = 0)"),
           teNo);
    const bool CopyPeriod = AsRecreate && (SourceIsMem || WithPeriod);
    bool HasIdentity = false;
    QStringList Names;
    QStringList Values;
    for (int i = 0; i < FInsertColumns->Count(); ++i) {
        const auto* Item = dynamic_cast<const TInsertColumn*>(FInsertColumns->Items(i));
        if (!Item) continue;
        HasIdentity = HasIdentity || Item->HasIdentity;
        if (Item->TemporalType && !CopyPeriod) continue;
        Names.append(BracketName(Item->SourceName));
        Values.append(!Item->IsTargetDefined       ? QStringLiteral("NULL")
                      : !Item->CastValue.isEmpty() ? Item->CastValue
                                                   : Item->TargetName);
    }
    AddStr(QStringLiteral("INSERT INTO %1 ").arg(Into), teNo);
    AddStr(QStringLiteral("%1%2(%3)").arg(ISpaces(), ISpaces(), Names.join(QStringLiteral(", "))), teNo);
    AddStr(QStringLiteral("SELECT ") + Values.join(QStringLiteral(", ")), teNo);
    const QString FromHint = TargetIsMem && AsRecreate ? QStringLiteral(" WITH (SNAPSHOT)") : QString();
    AddStr(QStringLiteral("%1FROM %2%3").arg(ISpaces(), From, FromHint), teNo);
    // A copy that failed, or that its guard skipped, stops the script here, before the drop of the rows' only
    // other home.
    AddStr(QStringLiteral("ELSE SET NOEXEC ON"), teNo);
    AddCopyErrorStop();
    if (HasIdentity) {
        Script().insert(Position, QStringLiteral("SET IDENTITY_INSERT %1 ON").arg(Into));
        if (WithGO) Script().insert(Position + 1, QStringLiteral("GO"));
        AddStr(QStringLiteral("SET IDENTITY_INSERT %1 OFF").arg(Into), teGO);
        if (GenScriptAs != 2006 && GenScriptAs != 2013 && !SourceIsMem) {
            // The counter comes from the rows' old home: numbers it handed out and lost with deleted rows are
            // not handed out again.
            AddStr(QStringLiteral("DECLARE @SeedVal bigint"), teNo);
            AddStr(QStringLiteral("SELECT @SeedVal = IDENT_CURRENT(N'%1')").arg(EscapeQuotes(From, false)), teNo);
            AddStr(QStringLiteral("IF @SeedVal IS NOT NULL"), teNo);
            AddStr(QStringLiteral("   DBCC CHECKIDENT(N'%1', RESEED, @SeedVal)").arg(EscapeQuotes(Into, false)), teGO);
        }
    }
    // An error that aborts the copy's batch skips the test after it, and later batches clear @@ERROR: only
    // equal row counts let the drop of the rows' other home run.
    AddStr(QStringLiteral("IF (SELECT COUNT_BIG(*) FROM %1%2) <> (SELECT COUNT_BIG(*) FROM %3) SET NOEXEC ON")
               .arg(From, FromHint, Into),
           teGO);
    TempTableName = Saved;
}

void TSQLSvrTableScript::SwapRecreatedTable(TBaseTable* Table, TBaseTable* TargetTable) {
    const QString Temporary = TempTableName;
    TempTableName.clear();
    auto ErrorTest = [this]() {
        if (!TransActive()) {
            AddStr(QStringLiteral("IF (@@ERROR = 0) "), teNo);
        } else if (TargetIsMem) {
            AddStr(QStringLiteral("-- Memory optimized tables must be outside of transactions"), teNo);
            AddStrs(SplitLines(DescribeTestError(false)), teNo);
            AddStr(QStringLiteral("IF (@@ERROR = 0)"), teNo);
        } else {
            AddStr(QStringLiteral("IF (@@TRANCOUNT > 0) AND (@@ERROR = 0)"), teNo);
        }
    };
    const TBaseTable* Existing = TargetTable ? TargetTable : Table;
    if (const auto* T8 = dynamic_cast<const TSQL2008Table*>(TargetTable); T8 && T8->TemporalType == 2) {
        AddStr(QStringLiteral("-- Must remove the archive table first"), teNo);
        ErrorTest();
        AddStr(QStringLiteral("ALTER TABLE %1 SET (SYSTEM_VERSIONING = OFF)").arg(ScriptObjectName(T8)), teGO);
        if (!T8->HistoryTableName.isEmpty()) {
            AddStr(QStringLiteral("IF (@@ERROR = 0)"), teNo);
            AddStr(QStringLiteral("   DROP TABLE %1.%2 ")
                       .arg(BracketName(T8->HistoryTableOwner), BracketName(T8->HistoryTableName)),
                   teGO);
        }
    }
    // Without the script's transaction the drop and the renames get one of their own: a run cut between them
    // takes the drop back, so the rows are never in the copy alone.
    const bool OwnTransaction = !TransActive() && !TargetIsMem && !SourceIsMem;
    if (OwnTransaction) AddStr(QStringLiteral("BEGIN TRANSACTION"), teGO);
    ErrorTest();
    {
        SqlWriterSupport::TValueScope<bool> Owners(FOverrideNoOwner, true);
        AddStr(QStringLiteral("  DROP TABLE %1").arg(StoredObjectName(Existing)), teGO);
    }
    TempTableName = Temporary;
    AddStr(QStringLiteral("exec sp_rename N'%1', N'%2'")
               .arg(EscapeQuotes(ScriptObjectName(Table), false), EscapeQuotes(Table->ReadName(), false)),
           teGO);
    TempTableName.clear();
    const QString Own = EscapeQuotes(ScriptObjectName(Table), false);
    while (PTTempConstraint Next = GetNextTempConstraint()) {
        AddStr(QStringLiteral("exec sp_rename N'%1.%2', N'%3', N'INDEX'")
                   .arg(Own, EscapeQuotes(BracketName(Next->TempName), false), EscapeQuotes(Next->Original, false)),
               teGO);
        DeleteNextTempConstraint();
    }
    // a rename that failed leaves the table under no name: the drop goes back with it
    if (OwnTransaction)
        AddStr(QStringLiteral(
                   "IF @@TRANCOUNT > 0\r\n   IF OBJECT_ID(N'%1', N'U') IS NULL ROLLBACK TRANSACTION ELSE COMMIT "
                   "TRANSACTION")
                   .arg(Own),
               teGO);
}

bool TSQLSvrTableScript::DescribeAsReCreate(TBaseTable* TargetTable) {
    ClearAllScript();
    TBaseTable* T = Table();
    if (!T) return false;
    TempTableName = GenRecreateTableName(T->ReadName());
    DoingReCreate = true;
    DoShowPrint(
        QStringLiteral("Generate %1 to Recreate %2").arg(TempTableName, ScriptObjectName(T, false, false, true)), true);
    DropLeftoverTemporary(T);
    AddStr(DescribeName(5, true), teNo);
    DescribeCols(T, false);
    AddRow(QStringLiteral(")"), ClearEndingCRLF, false, false);
    MovePostToCurrent();
    CopyTableData(T, true);
    SwapRecreatedTable(T, TargetTable);
    DescribeIndexes();
    AppendLines(Indexes, teNone);
    DescribeConstraints();
    AppendLines(Constraints, teNone);
    DescribeCheckConstraints();
    AppendLines(Constraints, teNone);
    DescribeFKs();
    return true;
}

void TSQLSvr2005TableScript::DescribeRecreatedTail() {
    DescribeCheckConstraints();
    AppendLines(Constraints, teNone);
    if (GenScriptAs != 2006) DescribeOtherTableProperties(false);
    DescribeFKs();
    DescribeFTIWithDepend();
    if ((SourceIsMem || TargetIsMem) && ScriptMgr()) ScriptMgr()->StopTransaction = true;
}

bool TSQLSvr2005TableScript::DescribeAsReCreate(TBaseTable* TargetTable) {
    const auto* Source8 = dynamic_cast<const TSQL2008Table*>(ReadScriptObject());
    const auto* Target8 = dynamic_cast<const TSQL2008Table*>(TargetTable);
    SourceIsMem = Source8 && Source8->IsMemoryOpt;
    TargetIsMem = Target8 && Target8->IsMemoryOpt;
    ClearAllScript();
    TBaseTable* T = Table();
    if (!T) return false;
    if (SourceIsMem || TargetIsMem) WriteIsMemType(IsMemType() + 1);
    const bool Embed = WantsInline(T);
    const bool Staging = SourceIsMem || (Target8 && Target8->TemporalType == 2);
    const bool KeepPost = GenScriptAs == 2006 || GenScriptAs == 2013;

    TempTableName = GenRecreateTableName(T->ReadName());
    DoingReCreate = true;
    SqlWriterSupport::TValueScope<bool> Embedded(ForceEmbedded, true);
    if (ShowHints) AddStr(QStringLiteral("-- Table Structure"), teNo);
    DoShowPrint(
        QStringLiteral("Rebuilding %1 using Temp Table %2").arg(ScriptObjectName(T, false, false, true), TempTableName),
        true);

    DropLeftoverTemporary(T);
    if (!Staging) {
        AddStr(DescribeName(5, true), teNo);
        DescribeCols(T, false);
        DescribePeriod();
        if (Embed) {
            FUseTempName = true;
            GenerateInlineConstraints = true;
            DescribeInlineIndexes();
            DescribeNeededInlineConstraints();
        }
        DescribeStorageOptions(T);
        if (!KeepPost) MovePostToCurrent();
        CopyTableData(T, true);
        SwapRecreatedTable(T, TargetTable);
        if (Embed) {
            MovePostToCurrent();
            DescribeNonInlineIndexes();
            AppendLines(Indexes, teNone);
        } else {
            DescribeIndexes();
            AppendLines(Indexes, teNone);
            DescribeConstraints();
            AppendLines(Constraints, teNone);
            Constraints.clear();
        }
        DescribeTableProperties(false);
        DescribeRecreatedTail();
        return true;
    }

    // The staging table holds the rows while the table is dropped and created under its own name.
    AddStr(DescribeName(5, true), teNo);
    DescribeCols(T, true);
    AddStr(QStringLiteral(")"), teNo);
    AddGo(nullptr);
    if (!KeepPost) MovePostToCurrent();
    // The staging table's period columns are NOT NULL without a generator: the copy must fill them.
    CopyTableData(T, true, true);
    const QString StagingName = TempTableName;
    TempTableName.clear();
    if (TargetTable) {
        SqlWriterSupport::TValueScope<bool> NoClear(IgnoreClear, true);
        DescribeDropSpecial(TargetTable, T);
    }
    AddStr(DescribeName(0, true), teNo);
    DescribeCols(T, false);
    DescribePeriod();
    GenerateInlineConstraints = true;
    DescribeInlineIndexes();
    DescribeNeededInlineConstraints();
    DescribeStorageOptions(T);
    TempTableName = StagingName;
    DropTemporalInsertColumns();
    CopyTableData(T, false);
    {
        SqlWriterSupport::TValueScope<bool> Owners(FOverrideNoOwner, true);
        AddStr(QStringLiteral("IF (@@ERROR = 0)"), teNo);
        AddStr(QStringLiteral("   DROP TABLE %1").arg(StoredObjectName(T)), teGO);
    }
    TempTableName.clear();
    DescribeNonInlineIndexes();
    AppendLines(Indexes, teNone);
    DescribeRecreatedTail();
    return false;
}
