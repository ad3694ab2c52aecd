// The step operations of the SQL Server script manager that one table, trigger, view, type, role or full-text writer
// serves: foreign keys, defaults and rules, trigger states, view refreshes, type bindings, role members, table
// re-creation, schema-bound alters and the full-text and change-tracking switches.

#include "core/base/errors.h"
#include "sqlserver/sync/sql_script_manager.h"

#include "core/base/usage_trace.h"
#include "core/model/base_schema.h"
#include "core/model/base_table.h"
#include "core/model/column.h"
#include "core/model/constraint.h"
#include "core/model/general_definition.h"
#include "core/options/compare_options.h"
#include "core/options/options.h"
#include "schema/sqlserver/sqlserver_base.h"
#include "schema/sqlserver/sqlserver_code.h"
#include "schema/sqlserver/sqlserver_column.h"
#include "schema/sqlserver/sqlserver_objects.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "schema/sqlserver/sqlserver_security.h"
#include "schema/sqlserver/sqlserver_table.h"
#include "sqlserver/script/script_object_lists.h"
#include "sqlserver/script/sql_assembly_script.h"
#include "sqlserver/script/sql_code_script.h"
#include "sqlserver/script/sql_fulltext_script.h"
#include "sqlserver/script/sql_principal_script.h"
#include "sqlserver/script/sql_table_script.h"
#include "sqlserver/script/sql_type_script.h"
#include "sqlserver/script/sql_writer_support.h"

namespace {

QString Joined(const QStringList& L) {
    return L.join(QStringLiteral("\r\n"));
}

// Takes in the lines before and after the main section too, which MergedText leaves out. The
// sections for text outside the transaction are not part of the answer.
QString Sections(TBaseScript& W) {
    return Joined(W.PreScript()) + Joined(W.Script()) + Joined(W.PostScript());
}

// The pointer is borrowed from W and valid only while W lives. Null means another class of writer;
// callers that merely skip their call then merge a writer that was given nothing to write.
TSQLSvrTableScript* AsTable(const std::unique_ptr<TSQLSvrScript>& W) {
    return dynamic_cast<TSQLSvrTableScript*>(W.get());
}

TSQLSvrUDTScript* AsType(const std::unique_ptr<TSQLSvrScript>& W) {
    return dynamic_cast<TSQLSvrUDTScript*>(W.get());
}

} // namespace

// ---- triggers

QString TSQLScriptManager::DescribeDisableTrigger(TBasicObject* Trigger) {
    AddTrace(3870);
    // Tested before a writer is made, so an object that is no trigger leaves the lists as they
    // were.
    if (!dynamic_cast<TSQLTrigger*>(Trigger)) return QString();
    auto W = CreateScriptObject(Trigger, 7);
    auto* T = dynamic_cast<TSQLSvrTriggerScript*>(W.get());
    if (!T) return QString();
    T->DescribeDisable(true);
    return MergedText(W.get(), true);
}

QString TSQLScriptManager::DescribeEnableTrigger(TBasicObject* Trigger) {
    AddTrace(3871);
    auto* Trig = dynamic_cast<TSQLTrigger*>(Trigger);
    if (!Trig) return QString();
    auto W = CreateScriptObject(Trigger, 7);
    auto* T = dynamic_cast<TSQLSvrTriggerScript*>(W.get());
    if (!T) return QString();
    // The trigger takes its own state again.
    if (Trig->Enabled)
        T->DescribeEnable();
    else
        T->DescribeDisable(true);
    return MergedText(W.get(), true);
}

QString TSQLScriptManager::DescribeDropTriggerScript(TBasicObject* Trigger) {
    auto W = MappedWriter(Trigger, 7);
    // ttStd has to be set before DescribeDrop, since the writer picks the section while it writes,
    // and MergedText answers the main section.
    W->CurrentSetMode = ttStd;
    W->DescribeDrop(Trigger);
    return MergedText(W.get(), true);
}

// ---- foreign keys and constraints

QString TSQLScriptManager::DescribeFKDrop(TBasicObject* ForeignKey) {
    AddTrace(3872);
    auto* Key = dynamic_cast<TForeignKey*>(ForeignKey);
    if (!Key || !Key->FKTable) return QString();
    // The writer is made for the table that holds the key, not for the key itself, so a key
    // without FKTable cannot be scripted and ends above.
    auto W = CreateScriptObject(Key->FKTable, 0);
    W->CurrentSetMode = ttStd;
    W->ShowPrint = W->ScriptWithMapping = true;
    if (auto* T = AsTable(W)) T->DescribeDropFK(Key);
    return MergedText(W.get(), true);
}

QString TSQLScriptManager::DescribeFKCreate(TBasicObject* ForeignKey) {
    AddTrace(3873);
    auto* Key = dynamic_cast<TForeignKey*>(ForeignKey);
    if (!Key || !Key->FKTable) return QString();
    const QString Text = WriteForeignKey(Key);
    // The key was created anew, so its extended properties have to follow: those whose OwnerName
    // equals the key's display name are queued as tdCreateExtProp steps.
    QueueItemExtProps(Key, Key->FKTable);
    return Text;
}

QString TSQLScriptManager::DescribeNoCheckFK(TBasicObject* ForeignKey) {
    auto* Key = dynamic_cast<TForeignKey*>(ForeignKey);
    if (!Key || !Key->FKTable) return QString();
    // The table writer reads -2 as WITH NOCHECK.
    SqlWriterSupport::TValueScope<int> NoCheck(Key->ForceTrusted, -2);
    return WriteForeignKey(Key);
}

// Shared by the checked and the unchecked create step; what differs between them is carried by the
// key's ForceTrusted. The text replaces the lists.
QString TSQLScriptManager::WriteForeignKey(TForeignKey* Key) {
    auto W = MappedWriter(Key->FKTable, 0);
    if (auto* T = AsTable(W)) T->DescribeFK(Key, false);
    return MergedText(W.get(), true);
}

QString TSQLScriptManager::DescribeDropConstraintScript(TBasicObject* Constraint) {
    auto* C = dynamic_cast<TConstraint*>(Constraint);
    if (!C || !C->InTable) return QString();
    auto W = MappedWriter(C->InTable, 0);
    if (IsMemoryOptimised(C->InTable)) StopTransaction = true;
    if (auto* T = AsTable(W)) T->DescribeDropConstraint(C);
    AssignAllScripts(W.get(), false);
    // Answers all that the three lists hold, not this constraint alone. DescribeTableIndexes calls
    // this between index drops and needs the merge not to clear.
    return Joined(FPreNoTransScript) + Joined(FPreScript) + Joined(FScript);
}

// ---- defaults, rules and types

QString TSQLScriptManager::DescribeDropRuleScript(TBasicObject* Object) {
    AddTrace(3874);
    // A rule can be bound to a column or to a type. The column goes through its table's writer, so
    // it must have a table.
    if (auto* Col = dynamic_cast<TSQLBaseColumn*>(Object)) {
        if (!Col->InTable) return QString();
        auto W = MappedWriter(Col->InTable, 0);
        W->CurrentSetMode = ttStd;
        W->GenScriptAs = GenScriptAs;
        if (auto* T = AsTable(W)) T->DescribeDropRule(Col);
        return MergedText(W.get(), true);
    }
    if (auto* Type = dynamic_cast<TUDT*>(Object)) {
        auto W = CreateScriptObject(Type, 4);
        W->BasicMode = false;
        W->ShowPrint = W->ScriptWithMapping = true;
        W->CurrentSetMode = ttStd;
        // For a type there is no separate rule operation: default and rule come off together,
        // although the step asks for the rule alone.
        if (auto* U = AsType(W)) U->RemoveDefaultsAndRules(Type, true);
        return MergedText(W.get(), true);
    }
    return QString();
}

QString TSQLScriptManager::DescribeUnbindDefault(TBasicObject* Column) {
    AddTrace(3875);
    auto* Col = dynamic_cast<TColumn*>(Column);
    if (!Col || !Col->InTable) return QString();
    auto W = CreateScriptObject(Col->InTable, 0);
    W->ShowPrint = true;
    // The flag is true here, while DescribeDropDefaultScript passes false for the column's
    // default; that is what sets the unbinding apart from the drop in the table writer.
    if (auto* T = AsTable(W)) T->DescribeDropDefault(Col, true);
    return MergedText(W.get(), true);
}

QString TSQLScriptManager::DescribeUnbindUDT(TBasicObject* Type) {
    AddTrace(3876);
    auto* U = dynamic_cast<TUDT*>(Type);
    // Works on types alone: the cast fails for any other object, and nothing is written.
    if (!U) return QString();
    auto W = CreateScriptObject(U, 4);
    W->ShowPrint = true;
    if (auto* T = AsType(W)) T->RemoveDefaultsAndRules(U, true);
    return MergedText(W.get(), true);
}

QString TSQLScriptManager::DescribeRebindUDT(TBasicObject* Type) {
    AddTrace(3877);
    auto* U = dynamic_cast<TUDT*>(Type);
    if (!U) return QString();
    auto W = CreateScriptObject(U, 4);
    // The bindings go to the closing section, so the default they refer to can be created before
    // them; the answer is therefore read from PostScript. This is the second half of
    // DescribeDropDefaultScript, which queues the step for each type it unbound.
    W->CurrentSetMode = ttPost;
    if (auto* T = AsType(W)) T->AddDefaultsAndRules(U);
    AssignAllScripts(W.get(), true);
    return Joined(W->PostScript());
}

QString TSQLScriptManager::DescribeColumnDefault(TBasicObject* Column) {
    AddTrace(3878);
    auto* Col = dynamic_cast<TColumn*>(Column);
    if (!Col || !Col->InTable) return QString();
    auto W = CreateScriptObject(Col->InTable, 0);
    W->ShowPrint = true;
    if (auto* T = AsTable(W)) T->DescribeDefault(Col);
    if (IsMemoryOptimised(Col->InTable)) StopTransaction = true;
    AssignAllScripts(W.get(), true);
    // A named default constraint keeps its properties.
    const QString Name = Col->ReadDefaultName();
    if (TBaseList* Props = Name.isEmpty() ? nullptr : PropertiesOf(Col->InTable))
        for (TPersistent* P : *Props)
            if (auto* Prop = dynamic_cast<TExtendedProperty*>(P); Prop && Prop->OwnerName == Name)
                NewCreateScript(Prop, Col->InTable, tdCreateExtProp);
    return Joined(W->Script());
}

void TSQLScriptManager::DescribeUDTAsAlter(TUDT* Source, TUDT* Target) {
    AddTrace(3879);
    if (!Source || !Target) return;
    // Default and rule are compared by name and owner, four values in all and with regard to case.
    // If all are equal the type needs no change, and the lists are left alone.
    if (Source->ReadDefaultName() == Target->ReadDefaultName() &&
        Source->ReadDefaultOwner() == Target->ReadDefaultOwner() && Source->RuleName == Target->RuleName &&
        Source->RuleOwner == Target->RuleOwner)
        return;
    auto W = CreateScriptObject(Source, 4);
    if (auto* T = AsType(W)) T->AddDefaultsAndRules(Source);
    AssignAllScripts(W.get(), true);
}

QString TSQLScriptManager::DescribeUDTColumnChange(TDependItem* Step, bool Up) {
    AddTrace(3880);
    if (!Step) return QString();
    auto* Col = dynamic_cast<TSQLBaseColumn*>(Up ? Step->SrcDepend : Step->TgtDepend);
    if (!Col || !Col->InTable) return QString();
    // Going up to the new type writes no text here. It queues the column change and then the table
    // step that writes it out; reversed, the table would be written before its column change was
    // known. The step's target table goes along for that second step.
    if (Up) {
        NewCreateScript(Col, Col->InTable, tdAlterColumn);
        NewScript(Col->InTable, Col->InTable, nullptr, Step->TgtTable, tdNone, tdUpdateTableCreates, false);
        return QString();
    }
    // A default object bound to the column holds the type: it is unbound first.
    if (Col->DefaultValue.startsWith(u'[')) NewDropScript(Col, Col->InTable, tdUnBindUDT);
    auto W = MappedWriter(Col->InTable, 0);
    if (auto* T = AsTable(W)) T->DescribeAlterDataType(Col, false);
    // Appended, so that several columns of the same type each keep their text.
    AssignAllScripts(W.get(), false);
    return Sections(*W);
}

QString TSQLScriptManager::DescribeXMLCollectionColumns(TBasicObject* Column, TBasicObject* Collection, bool Restore) {
    AddTrace(3881);
    auto* Col = dynamic_cast<TSQLBaseColumn*>(Column);
    if (!Col || !Col->InTable) return QString();
    auto W = MappedWriter(Col->InTable, 0);
    // SQL Server does not drop an XML schema collection while a column is typed by it. Restore
    // false is the call made before the drop and true the one that gives the column its collection
    // back. An object that is no collection is passed on as null.
    if (auto* T = AsTable(W))
        T->DescribeAlterXMLCollection(Col, dynamic_cast<TXMLSchemaCollection*>(Collection), Restore);
    AssignAllScripts(W.get(), false);
    return Sections(*W);
}

// ---- views and roles

QString TSQLScriptManager::DescribeRefreshView(TBasicObject* View) {
    AddTrace(3882);
    if (!dynamic_cast<TSQLView*>(View)) return QString();
    auto W = CreateScriptObject(View, 5);
    if (auto* V = dynamic_cast<TSQLSvrViewScript*>(W.get())) V->DescribeRefreshView(true);
    return MergedText(W.get(), true);
}

QString TSQLScriptManager::DescribeAlterRoleMembers(TBasicObject* Source, TBasicObject* Target) {
    AddTrace(3883);
    // Both sides must be roles, as the text comes from comparing their members; a role found on
    // one side only gives nothing here.
    if (!dynamic_cast<TRole*>(Source) || !dynamic_cast<TRole*>(Target)) return QString();
    auto W = CreateWriterByClass(Source);
    auto* R = dynamic_cast<TSQLSvrRoleScript*>(W.get());
    if (!R) return QString();
    // The alert list is handed over by hand for this writer made by class, so what it reports
    // reaches the manager's alerts.
    W->UseAlertList(FAlerts);
    W->ScriptWithMapping = W->ShowPrint = true;
    W->ShowHints = false;
    W->AsAlter = true;
    R->Describe_AlterRoleUsers(Target);
    return MergedText(W.get(), false);
}

bool TSQLScriptManager::DescribeSchemaBoundAlter(TBaseObject* SchemaObject, bool RemoveBind) {
    AddTrace(3884);
    auto* View = dynamic_cast<TSQLView*>(SchemaObject);
    // True is also the answer for an object that is no view, so the result does not tell whether
    // text was written.
    if (!View) return true;
    auto W = CreateScriptObject(View, 8);
    W->IncludeTriggerinTable = true;
    W->ShowHints = ScriptHintMode == hmAsComment;
    W->ShowPrint = ScriptHintMode == hmAsPrint;
    W->WithGO = W->ShowExtended = W->ShowProperties = W->ScriptWithMapping = true;
    ClearAllScripts();
    W->AsAlter = true;
    if (auto* V = dynamic_cast<TSQLSvrViewScript*>(W.get())) V->Remove_SchemaBound = RemoveBind;
    // The unbound form is temporary, so the view's additional objects are left out of it; they
    // belong to the call that writes the view with its binding.
    if (RemoveBind) W->IncludeAddionalObjects = false;
    W->Describe();
    // Just the main section is taken, and it is appended by hand, which is why the lists were
    // cleared above.
    FScript << W->Script();
    // ALTER VIEW must stand alone in its batch, so a separator has to follow. contains() compares
    // whole entries: an entry that is exactly GO counts, and one that merely has GO in it does
    // not.
    if (!FScript.contains(QStringLiteral("GO"))) FScript << QStringLiteral("GO");
    if (TBaseList* Props = PropertiesOf(View))
        for (TPersistent* P : *Props) {
            auto* Prop = static_cast<TBasicObject*>(P);
            // The properties follow the view: dropped with the unbound form and created again with
            // the bound one, each as a queued step.
            if (RemoveBind)
                NewDropScript(Prop, View, tdDropProperty);
            else
                NewCreateScript(Prop, View, tdCreateExtProp);
        }
    return true;
}

// ---- full text, file stream and change tracking

std::unique_ptr<TSQLSvrScript> TSQLScriptManager::FullTextWriter(TBasicObject* TableOrView) {
    // May answer null, and callers have to test for it. Those that cast the pointer need a single
    // test, because dynamic_cast of a null pointer is null as well.
    if (!dynamic_cast<TBaseObject*>(TableOrView)) return nullptr;
    // The writer of the source's level: 2005 and later, Azure included, speak the FULLTEXT statements.
    auto W = NewWriter(FSchemaSQL->FSchemaVersion >= sv9 ? "TSQLSvr2005FullTextScript" : "TSQLSvrFullTextScript",
                       TableOrView, MapList());
    if (!W) return nullptr;
    CopyBasics(*W);
    W->UseAlertList(FAlerts);
    W->ShowPrint = W->ScriptWithMapping = true;
    return W;
}

QString TSQLScriptManager::DescribeFullTextStop(TBasicObject* Table) {
    AddTrace(3885);
    auto W = FullTextWriter(Table);
    // Stopping a search list exists for the 2005 writer alone; for the older one the step has no
    // text.
    auto* F = dynamic_cast<TSQLSvr2005FullTextScript*>(W.get());
    if (!F) return QString();
    W->CurrentSetMode = ttTranPre;
    F->DescribeStopSearchList();
    AssignAllScripts(W.get(), true);
    return Joined(W->PreTransScript());
}

QString TSQLScriptManager::DescribeDropFullTextScript(TBasicObject* TableOrView) {
    auto W = FullTextWriter(TableOrView);
    if (!W) return QString();
    // SQL Server does not allow full-text index statements inside a user transaction, so a drop
    // goes to the section ahead of it and the creates below use ttTranPost. The answer comes from
    // that same section.
    W->CurrentSetMode = ttTranPre;
    W->DescribeDrop(TableOrView);
    AssignAllScripts(W.get(), true);
    return Joined(W->PreTransScript());
}

void TSQLScriptManager::DescribeFullTextIndexItem(TBaseObject* TableOrView, TBasicObject* TargetItem, bool Alter,
                                                  bool KeepDrop) {
    auto W = FullTextWriter(TableOrView);
    auto* F = dynamic_cast<TSQLSvrFullTextScript*>(W.get());
    if (!F) return;
    W->CurrentSetMode = ttTranPost;
    // If the target item is an index, its name is given to the writer as the unique index to use;
    // otherwise the writer's own choice stands.
    if (auto* Key = dynamic_cast<TIndex*>(TargetItem)) W->AltUniqueIndex = Key->IndexName();
    if (!Alter)
        F->Describe();
    else if (auto* F5 = dynamic_cast<TSQLSvr2005FullTextScript*>(F))
        F5->DescribeAlter(1);
    else
        F->DescribeAlter(1);
    // KeepDrop true appends, so drop text gathered earlier stays in front of the new text; false
    // replaces the lists.
    AssignAllScripts(W.get(), !KeepDrop);
}

void TSQLScriptManager::DescribeFullTextColumns(TBasicObject* Source, TBasicObject* Target, TBaseObject* Table) {
    auto W = FullTextWriter(Table);
    auto* F = dynamic_cast<TSQLSvrFullTextScript*>(W.get());
    if (!F) return;
    // With both columns given this is a change: the old one is dropped in the section before the
    // transaction and the new one added after it. One writer holds both, so the single merge at
    // the end cannot lose either half.
    if (Target) {
        W->CurrentSetMode = ttTranPre;
        F->DescribeFTColDrop(Target, Table);
    }
    if (Source) {
        W->CurrentSetMode = ttTranPost;
        F->DescribeFTColAdd(Source, Table);
    }
    AssignAllScripts(W.get(), true);
}

QString TSQLScriptManager::DescribeSetFileStream(TBaseObject* SrcTable, TBasicObject*, TBasicObject*) {
    AddTrace(3886);
    if (!SrcTable) return QString();
    auto W = CreateScriptObject(SrcTable, 0);
    // Just the 2005 table writer knows file table streams; other writers give an empty answer. The
    // text is placed ahead of the transaction and read back from there.
    auto* T = dynamic_cast<TSQLSvr2005TableScript*>(W.get());
    if (!T) return QString();
    W->ShowPrint = W->ScriptWithMapping = true;
    W->CurrentSetMode = ttTranPre;
    T->DescribeFileTableStream(FSchema, FTargetSchema);
    AssignAllScripts(W.get(), true);
    return Joined(W->PreTransScript());
}

QString TSQLScriptManager::DescribeTableChangeScript(TBaseObject* TargetTable) {
    AddTrace(3887);
    auto* T8 = dynamic_cast<TSQL2008Table*>(TargetTable);
    if (!T8) return QString();
    auto W = CreateScriptObject(TargetTable, 0);
    auto* T = dynamic_cast<TSQLSvr2005TableScript*>(W.get());
    if (!T) return QString();
    W->IncludeTriggerinTable = true;
    W->ShowHints = ScriptHintMode == hmAsComment;
    W->ShowPrint = ScriptHintMode == hmAsPrint;
    W->WithGO = W->ShowExtended = W->ShowProperties = W->ScriptWithMapping = true;
    ClearAllScripts();
    // With neither flag set there is nothing to turn off. The lists have already been cleared at
    // this point, so they stay empty.
    if (!T8->ChangesTrack && !T8->ChangesTrackColumn) return QString();
    {
        // Taken as off, the writer writes the switch that turns change tracking off.
        SqlWriterSupport::TValueScope<bool> Track(T8->ChangesTrack, false);
        SqlWriterSupport::TValueScope<bool> Columns(T8->ChangesTrackColumn, false);
        T->DescribeOtherTableProperties(true);
        // The merge stays within the block, while the two flags still read as off.
        AssignAllScripts(W.get(), true);
    }
    return Joined(W->Script());
}

// ---- table re-creation

QString TSQLScriptManager::DescribeRecreateTable(TBasicObject* Source, TBasicObject* Target, bool RemoveEncryption) {
    AddTrace(3888);
    auto* Table = dynamic_cast<TBaseTable*>(Source);
    if (!Table) return QString();
    auto W = CreateScriptObject(Table, 0);
    auto* T = AsTable(W);
    if (!T) return QString();
    // A local list that maps each source column to its target name, for the copy of the rows into
    // the new table. It is lent to the writer for the length of the call.
    TBaseList Tmp(QStringLiteral("Tmp"), TInsertColumn::StaticClass());
    for (TPersistent* P : *Table->Columns()) {
        auto* C = dynamic_cast<TColumn*>(P);
        // A column not marked Keep, or in this state, gets no entry, so its data is not copied.
        if (!C || !C->Keep || C->NonScriptState == 99) continue;
        auto* I = new TInsertColumn;
        I->SourceName = C->ColName;
        I->TargetName = C->TargetName;
        I->IsTargetDefined = true;
        I->HasIdentity = C->Identity;
        const auto* C8 = dynamic_cast<const TSQL2008Column*>(C);
        // Just the 2008 column class carries GenAlwaysType; for older columns the pointer is null
        // and the flag false.
        I->TemporalType = C8 && C8->GenAlwaysType > 0;
        Tmp.Add(I);
    }
    W->AddNotExistCheck = false;
    W->IncludeTriggerinTable = false;
    W->ShowPrint = W->ScriptWithMapping = true;
    T->WriteInsertColumns(&Tmp);
    T->RemoveColEncrypt = RemoveEncryption;
    auto* TargetTable = dynamic_cast<TBaseTable*>(Target);
    // Without a target table the source serves as both sides, so the table is re-created from its
    // own definition.
    T->DescribeAsReCreate(TargetTable ? TargetTable : Table);
    // Tmp is declared after the writer and is destroyed first, so the writer has to let go of the
    // list before the function ends.
    T->WriteInsertColumns(nullptr);
    AssignAllScripts(W.get(), true);
    // Dropping the old table also removes its triggers, extended properties and permissions, and
    // triggers were kept out of the writer above. Each kind comes back through a queued step that
    // ObjectSteps serves.
    for (TDescription Kind : {tdCreateTriggers, tdCreateExtProps, tdCreatePerms})
        NewCreateScript(Table, Table, Kind);
    return Joined(W->Script());
}

// ---- assembly files

void TSQLScriptManager::DescribeAssemblyFiles(TBasicObject* SourceFile, TBasicObject* TargetFile,
                                              TBaseObject* TargetAssembly, TBaseObject* SourceAssembly) {
    AddTrace(3889);
    Q_UNUSED(TargetFile);
    auto* SA = dynamic_cast<TAssembly*>(SourceAssembly);
    auto* TA = dynamic_cast<TAssembly*>(TargetAssembly);
    if (!SA || !TA) return;
    try {
        // When the item is the assembly itself, it is replaced as a whole by a drop and a create
        // step, and its files are not compared.
        if (dynamic_cast<TAssembly*>(SourceFile)) {
            NewDropScript(TA, nullptr, tdDropObject);
            NewCreateScript(SA, nullptr, tdCreateObject);
            return;
        }
        if (!dynamic_cast<TAssemblyFile*>(SourceFile)) return;
        const TBaseList* SF = SA->ReadFiles();
        const TBaseList* TF = TA->ReadFiles();
        const int SCount = SF ? SF->Count() : 0;
        const int TCount = TF ? TF->Count() : 0;
        // Marks the target files already paired. A source with two equal files thus needs two
        // equal files in the target; without the marks both would pair with the same one.
        std::vector<bool> TargetMatched(size_t(TCount), false);
        auto FileAt = [](const TBaseList* L, int I) { return dynamic_cast<TAssemblyFile*>(L->Items(I)); };
        // Files are paired by content and not by name, first at the same position and then
        // anywhere. Source A, B against target B, A, C gives A with 1 and B with 0, so C alone is
        // left over. A missing target list makes TCount 0, and the index tests then keep TF from
        // being read.
        auto Matching = [&](const TAssemblyFile* F, int Index) {
            if (Index < TCount && !TargetMatched[size_t(Index)] && FileAt(TF, Index) &&
                FileAt(TF, Index)->Content == F->Content)
                return Index;
            for (int J = 0; J < TCount; ++J)
                if (!TargetMatched[size_t(J)] && FileAt(TF, J) && FileAt(TF, J)->Content == F->Content) return J;
            return -1;
        };
        auto Script = [&](TAssemblyFile* F, bool Add) {
            // Each file gets a writer of its own; a file whose writer is not an assembly writer is
            // passed over.
            auto W = CreateWriterByClass(F);
            auto* A = dynamic_cast<TSQLSvrAssemblyScript*>(W.get());
            if (!A) return;
            W->UseAlertList(FAlerts);
            W->AddNotExistCheck = W->AddExistsDrops = W->IncludeTriggerinTable = false;
            W->ShowHints = ScriptHintMode == hmAsComment;
            W->ShowPrint = ScriptHintMode == hmAsPrint;
            W->ShowExtended = W->WithGO = W->ScriptWithMapping = true;
            if (Add)
                A->Describe_AlterFile();
            else
                A->Decribe_DropFile();
            // Every changed file is kept: the writer's sections are appended, not swapped.
            AssignAllScripts(W.get(), false);
        };
        ClearAllScripts();
        TAssemblyFile* Added = nullptr;
        for (int I = 0; I < SCount; ++I) {
            auto* F = FileAt(SF, I);
            if (!F) continue;
            const int Found = Matching(F, I);
            if (Found >= 0)
                TargetMatched[size_t(Found)] = true;
            else if (!Added)
                Added = F;
        }
        // With several files the writer drops them all and adds the whole set again, so one text serves
        // every changed file; otherwise each target file without a match is dropped after it.
        if (Added) Script(Added, true);
        // With three source files of which one is new, one text does it and this loop is skipped.
        // With a single source file that changed, the new one is added and the old target file
        // dropped here. With no new file, or no source files at all, just the unmatched target
        // files are dropped.
        if (!Added || SCount <= 1)
            for (int J = 0; J < TCount; ++J)
                if (!TargetMatched[size_t(J)] && FileAt(TF, J)) Script(FileAt(TF, J), false);
    } catch (const std::exception& E) {
        // A file that cannot be scripted leaves the others in place.
        LogSkipped("scripting an assembly file", E);
    }
}
