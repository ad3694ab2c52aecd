/*
 * Builds MySQL script text by making a writer for a schema object, letting it write, and
 * collecting its sections in the manager. Text requests return a string for one object, while the
 * alter and raw item methods leave their result in the manager's sections; the two raw item
 * methods empty those first. CreateScriptWriter takes a kind number that FixedWriterClass maps to
 * a writer class, and the unchecked casts after it rely on that map. Where a change needs both a
 * drop and a creation, the drop is written first.
 */
#include "mysql/mysql_script_manager.h"

#include "core/base/text_rules.h"
#include "core/model/base_schema.h"
#include "core/model/constraint.h"
#include "core/model/definition.h"
#include "core/model/general_definition.h"
#include "core/options/compare_options.h"
#include "core/options/options.h"
#include "core/options/script_options.h"
#include "core/options/table_options.h"
#include "core/options/view_options.h"
#include "core/sql/def_convert.h"
#include "mysql/mysql_decoder.h"
#include "mysql/mysql_script_writers.h"
#include "schema/mysql/mysql_code.h"
#include "schema/mysql/mysql_schema.h"
#include "schema/mysql/mysql_table.h"

#include <QDateTime>
#include <QHash>
#include <algorithm>

namespace {

// Finds the owning table by trying the casts in turn. The result can be null for a valid item: an
// index or constraint whose owner is not a TBaseTable gives null, as do a null item and an item of
// some other class.
TBaseTable* TableOf(TBasicObject* Item) {
    if (auto* C = dynamic_cast<TColumn*>(Item)) return C->InTable;
    if (auto* I = dynamic_cast<TIndex*>(Item)) return dynamic_cast<TBaseTable*>(I->InTableView);
    if (auto* K = dynamic_cast<TConstraint*>(Item)) return dynamic_cast<TBaseTable*>(K->InTable);
    if (auto* F = dynamic_cast<TForeignKey*>(Item)) return F->FKTable;
    if (auto* X = dynamic_cast<TMySQLFullTextIndex*>(Item)) return X->InTable;
    return nullptr;
}

} // namespace

TMySQLScriptManager::TMySQLScriptManager(TSchema* SourceSchema, TSchema* TargetSchema, bool DetectSource)
    : TKindScriptManager(SourceSchema, TargetSchema, DetectSource) {
    // The cast gives null for a null source as well as for another kind of schema, so both raise
    // here and the methods may rely on a MySQL source. The target is not tested and may be null,
    // as in MakeMySQLDefinitionManager.
    if (!dynamic_cast<TMySQLSchema*>(SourceSchema))
        throw EScriptError(
            QStringLiteral("Internal error - cannot create a schema script from a schema object that is not MySQL"));
}

// ---- writers

TClassRef TMySQLScriptManager::WriterBaseClass() const {
    return TMySQLScript::StaticClass();
}

TClassRef TMySQLScriptManager::FixedWriterClass(int Kind) const {
    // These are the kind numbers passed to CreateScriptWriter: 0 table, 1 column, 3 procedure, 5
    // view, 6 function, 7 trigger, and 9 the plain writer for text that needs no special class.
    // The static_casts to TMySQLTableScript and TMySQLColumnScript hold only while 0 and 1 stay
    // mapped this way.
    static const QHash<int, TClassRef> Classes{
        {0, TMySQLTableScript::StaticClass()}, {1, TMySQLColumnScript::StaticClass()},
        {3, TMySQLSPScript::StaticClass()},    {5, TMySQLViewScript::StaticClass()},
        {6, TMySQLFuncScript::StaticClass()},  {7, TMySQLTriggerScript::StaticClass()},
        {9, TMySQLScript::StaticClass()}};
    return Classes.value(Kind);
}

void TMySQLScriptManager::DescribeRefreshModule(TBaseScript* Writer) {
    static_cast<TMySQLScript*>(Writer)->DescribeRefreshModule();
}

// ---- text requests

QString TMySQLScriptManager::DescribeDataTypeText(TBasicObject* Column) {
    auto W = CreateScriptWriter(Column, 1);
    return static_cast<TMySQLColumnScript*>(W.get())->DescribeDataType();
}

QString TMySQLScriptManager::DescribeCommentText(TBasicObject* Column) {
    const auto* C = dynamic_cast<const TMySQLColumn*>(Column);
    return C ? C->Comment : QString();
}

QString TMySQLScriptManager::DescribeSelectText(TBasicObject* Table) {
    auto W = CreateScriptWriter(Table, 0);
    static_cast<TMySQLTableScript*>(W.get())->DescribeColumns(true);
    return W->ScriptAsText();
}

QString TMySQLScriptManager::DescribeSelectColumnText(TBasicObject* Column, bool Raw) {
    auto W = CreateScriptWriter(Column, 1);
    return static_cast<TMySQLColumnScript*>(W.get())->DescribeColName(!Raw);
}

QString TMySQLScriptManager::DescribeCompareInfoText(TBasicObject* Column) {
    // The first argument leaves the nullability part out and the second keeps character columns
    // without a character set or collation from getting an empty clause. Each remaining part
    // starts with a space, hence the trim.
    auto W = CreateScriptWriter(Column, 1);
    return static_cast<TMySQLColumnScript*>(W.get())->DescribeAdditional(true, false).trimmed();
}

QString TMySQLScriptManager::DescribeIndexCompareInfoText(TBasicObject* Index) {
    auto* I = dynamic_cast<TIndex*>(Index);
    if (!I) throw EScriptError(QStringLiteral("cannot use DescribeIndexInfo on a non Index"));
    auto W = CreateScriptWriter(I->InTableView, 9);
    return W->DescribeIndex(I, I->InTableView ? I->InTableView->ReadName() : QString(), false, true, 0, false);
}

QString TMySQLScriptManager::DescribeTriggerText(TBasicObject* TableOrView) {
    auto* Table = dynamic_cast<TMySQLTable*>(TableOrView);
    if (!Table) return QString();
    QString R;
    for (TMySQLTrigger* T : ItemsOf<TMySQLTrigger>(Table->Triggers())) {
        auto W = CreateScriptWriter(T, 7);
        PrepareScriptWriter(W.get());
        W->Describe();
        AssignAllScripts(W.get(), true);
        R += W->ScriptAsText();
    }
    return R;
}

QString TMySQLScriptManager::DescribeTableTriggers(TBasicObject* TableOrView) {
    auto* Table = dynamic_cast<TMySQLTable*>(TableOrView);
    if (!Table) return QString();
    QString R;
    for (TMySQLTrigger* T : ItemsOf<TMySQLTrigger>(Table->Triggers())) {
        auto W = CreateScriptWriter(T, 7);
        PrepareScriptWriter(W.get());
        W->DescribeDrop(T);
        AssignAllScripts(W.get(), true);
        R += W->ScriptAsText();
    }
    return R;
}

QString TMySQLScriptManager::DescribeTableIndexes(TBasicObject* TableOrView) {
    TBaseList* List = nullptr;
    if (auto* T = dynamic_cast<TMySQLTable*>(TableOrView)) List = T->Indexes();
    if (auto* V = dynamic_cast<TMySQLView*>(TableOrView)) List = V->Indexes();
    QString R;
    for (TIndex* I : ItemsOf<TIndex>(List))
        if (I->IndexType != itPrimary) {
            // The sections are emptied before each index, so that one drop does not pile up on the
            // last in the manager; R alone gathers the text of them all.
            ClearAllScripts();
            R += DescribeDropIndexText(I);
        }
    return R;
}

QString TMySQLScriptManager::DescribeTableAsCreate(TBasicObject* TableOrView) {
    auto* Table = dynamic_cast<TMySQLTable*>(TableOrView);
    if (!Table) return QString();
    auto W = CreateScriptWriter(Table, 0);
    ByHintMode(W.get());
    W->AddExistsDrops = false;
    W->AddNotExistCheck = true;
    // This call collects the index statements in FIndexes. The script is emptied after it, so that
    // the SELECT line below comes first, and without an index line the result is empty, with no
    // heading either.
    W->DescribeIndexesWithoutPK();
    W->Script().clear();
    if (W->FIndexes.isEmpty()) return QString();
    // FIndexes counts lines, not indexes. When hints put a heading line in front, one index gives
    // 2 entries and the word index, two indexes give 3 and the word indexes. Quotes in the table
    // name are doubled because it stands inside a string literal.
    W->AddStr(
        QStringLiteral("\r\nSELECT 'Recreating index%1 for %2';")
            .arg(W->FIndexes.size() >= 3 ? u"es" : u"", Table->DisplayName().replace(u'\'', QStringLiteral("''"))),
        teNo);
    W->AddStrs(W->FIndexes, teNo);
    AssignAllScripts(W.get(), false);
    return W->ScriptAsText();
}

bool TMySQLScriptManager::TestColumnType(TColumn* Source, TColumn* Target) {
    if (!Source || !Target) return false;
    // True means that the column has to be written again in full. One difference is enough:
    // varchar(50) against varchar(60) returns here, before the MySQL fields are looked at.
    if (TScriptManager::TestColumnType(Source, Target) || Source->Nullable != Target->Nullable ||
        Source->DataType() != Target->DataType() || Source->Computed != Target->Computed ||
        Source->ComputedValue != Target->ComputedValue)
        return true;
    // a comment or an attribute (ON UPDATE, INVISIBLE) changes only with the whole definition
    auto* S = dynamic_cast<TMySQLColumn*>(Source);
    auto* T = dynamic_cast<TMySQLColumn*>(Target);
    return S && T && (S->Comment != T->Comment || S->Identity != T->Identity || S->ExtraClauses() != T->ExtraClauses());
}

unsigned TMySQLScriptManager::TestColumnBindings(TColumn* Source, TColumn* Target) {
    // Differences are added as bits to those the base class sets: 0x40 for a default that both
    // sides have but word differently, 0x2 for one only the source has, 0x10 for one only the
    // target has, 0x1 for another name and 0x80000 for another collation. A default of 1 in the
    // source and none in the target gives 0x2. DescribeColumnAlterRest acts on 0x1 and 0x80000.
    unsigned Bits = TScriptManager::TestColumnBindings(Source, Target);
    auto* S = dynamic_cast<TMySQLColumn*>(Source);
    auto* T = dynamic_cast<TMySQLColumn*>(Target);
    if (!S || !T) return Bits;
    if (S->HasDefault != T->HasDefault || S->DefaultValue != T->DefaultValue) {
        if (S->HasDefault && T->HasDefault)
            Bits |= 0x40;
        else if (S->HasDefault)
            Bits |= 0x2;
        else
            Bits |= 0x10;
    }
    if (!S->ColName.isEmpty() && !T->ColName.isEmpty() && S->ColName != T->ColName) Bits |= 0x1;
    const TBaseTableOptions* O = FOptions ? FOptions->ReadTableOptions() : nullptr;
    // Without options the collation counts. A source column that names no collation asks for no
    // change, whatever the target has.
    if (!(O && O->IgnoreCollation()) && S->Collation != T->Collation && !S->Collation.isEmpty()) Bits |= 0x80000;
    return Bits;
}

// ---- kind dispatch

std::optional<QString> TMySQLScriptManager::DescribeKindText(TBasicObject*, TDescription Description) {
    // The range tests depend on the order of the TDescription values, so a value added or moved in
    // that enum can slip into or out of them. An empty string answers with no text, while nullopt
    // says that this class has no answer for the kind.
    if (Description <= tdDataType || (Description >= tdComment && Description <= tdTrigger)) return QString();
    switch (Description) {
    case tdDisableTrigger:
    case tdEnableTrigger:
    case tdAlterCommon:
    case tdCreateChecks:
    case tdCreateExtProps:
    case tdCreatePerms:
    case tdAlterExtProp:
        return QString();
    default:
        return std::nullopt;
    }
}

QString TMySQLScriptManager::Describe(TBasicObject* SchemaObject) {
    if (!dynamic_cast<TBaseObject*>(SchemaObject)) return QString();
    // The flag is set for tables and other objects alike and is not set back in this method.
    BasicMode = true;
    auto* Obj = static_cast<TBaseObject*>(SchemaObject);
    if (Obj->ObjectType == otTable || Obj->ObjectType == otFileTable) return DescribeTableText(Obj);
    // a kind without a writer (users) keeps the text it has
    if (TClassRef Writer = FindClass(Obj->ScriptClass()); !Writer || !Writer->InheritsFrom(TMySQLScript::StaticClass()))
        if (auto* Def = dynamic_cast<TBaseDefinition*>(Obj)) return Def->Definition;
    auto W = CreateClassScriptWriter(Obj);
    if (!W) throw EScriptError(QStringLiteral("cannot use DescribeStd on a non tbaseobject"));
    QString Text = ObjectText(W.get());
    // the text of one object, not a script: no closing line break
    if (Text.endsWith(QStringLiteral("\r\n"))) Text.chop(2);
    return Text;
}

// ---- steps

bool TMySQLScriptManager::DescribeKindDropStep(TDependItem* D) {
    // An AlterColumn action must not turn up in the drop pass and raises. Otherwise true means
    // that the step was written here and false that it was not; tdCreateRole is the one action
    // handled, by scripting the target's object.
    if (D->DropAction == tdAlterColumn) throw EScriptError(QStringLiteral("AlterColumn @ describe for drop action"));
    if (D->DropAction != tdCreateRole) return false;
    DescribeScriptAsCreate(D->TgtDepend, true);
    return true;
}

// properties and permissions have no MySQL script
const TServerScriptManager::TStepForms& TMySQLScriptManager::KindDropForms() const {
    static const TStepForms Forms{
        {tdDropProperty, TStepForm::Skip}, {tdReallyDropProperty, TStepForm::Skip}, {tdDropPerm, TStepForm::Skip}};
    return Forms;
}

const TServerScriptManager::TStepForms& TMySQLScriptManager::KindCreateForms() const {
    static const TStepForms Forms{{tdAlterAutoInc, TStepForm::AlterTableItem},
                                  {tdAlterCharset, TStepForm::AlterTableItem},
                                  {tdAlterCollat, TStepForm::AlterTableItem},
                                  {tdAlterAllThree, TStepForm::AlterTableItem},
                                  {tdAlterFullTextIndex, TStepForm::AlterTableItem},
                                  {tdAlterExtProp, TStepForm::Skip},
                                  {tdCreateExtProp, TStepForm::Skip},
                                  {tdAlterPerm, TStepForm::Skip},
                                  {tdCreatePerm, TStepForm::Skip}};
    return Forms;
}

// a generated column computes its own values
bool TMySQLScriptManager::CopiesColumn(const TColumn* Column) const {
    // MySQL refuses an INSERT that gives a generated column a value of its own, so such a column
    // must stay out of a data copy.
    return !Column->Computed;
}

void TMySQLScriptManager::DescribeTableRecreate(TBaseScript* W, TBaseList* Insert, TBaseObject* Target) {
    auto* T = static_cast<TMySQLTableScript*>(W);
    // The column list has to be in place before DescribeAsReCreate runs, because the data copy
    // reads it there and writes just an error comment when it is null or empty. The writer keeps
    // the bare pointer, so the list must outlive the call.
    T->FInsertColumns = Insert;
    T->DescribeAsReCreate(Target);
}

void TMySQLScriptManager::AlterDefinition(TBasicObject* Source, TBasicObject* Target) {
    auto* S = dynamic_cast<TBaseObject*>(Source);
    if (!S) return;
    auto W = CreateClassScriptWriter(S);
    ByHintMode(W.get());
    W->AddExistsDrops = true;
    W->AddNotExistCheck = true;
    if (S->ObjectType == otView) {
        auto* Def = dynamic_cast<TGeneralDefinition*>(S);
        if (!Def) throw EScriptError(QStringLiteral("Describe Std Alter must use a definition type object"));
        // With the flag off, the view writer leaves out its hint line, which keeps that line out
        // of the text the converter turns from CREATE into ALTER. The old value is put back
        // afterwards.
        const bool Was = W->FIncludeAddionalObjects;
        W->FIncludeAddionalObjects = false;
        W->Describe();
        W->FIncludeAddionalObjects = Was;
        TMySQL_DefConvert Convert;
        W->Script() = SplitLines(Convert.ChangeToAlter(JoinLines(W->Script()), false));
        AssignAllScripts(W.get(), false);
        return;
    }
    // ALTER of a routine or trigger cannot change its body on this server: drop and create it
    if (Target) {
        // The drop comes from a writer made for the target, so it names the object that exists
        // there. Its sections are assigned before those of the source; the other order would drop
        // what was just created. Without a target only the creation is written.
        auto Drop = CreateClassScriptWriter(Target);
        ByHintMode(Drop.get());
        Drop->DescribeDrop(Target);
        AssignAllScripts(Drop.get(), true);
    }
    W->Describe();
    AssignAllScripts(W.get(), false);
}

// ---- table items

void TMySQLScriptManager::DescribeRawTableItemScript(TBasicObject* SourceItem, TBasicObject* TargetItem,
                                                     TBaseObject* SourceTable, TBaseObject* TargetTable,
                                                     TScriptMode Mode, TDescription Action) {
    ClearAllScripts();
    // A constraint drop that was put off arrives with its own action and is scripted as a drop,
    // whatever mode came with it.
    if (Action == tdDropConstraintLater) Mode = sDrop;
    if (Mode == sDrop) {
        // The target side is preferred, since that is where the drop runs, and the source stands
        // in when it is missing. The method raises only when neither an item nor a table is given.
        TBasicObject* Item = TargetItem ? TargetItem : SourceItem;
        TBaseObject* Table = TargetTable ? TargetTable : SourceTable;
        if (!Item && !Table)
            throw EScriptError(QStringLiteral("Cannot Process DROP request for target object because its null"));
        if (!Table) Table = TableOf(Item);
        auto W = CreateScriptWriter(Table, 0);
        PrepareScriptWriter(W.get());
        auto* TW = static_cast<TMySQLTableScript*>(W.get());
        // The first cast that fits decides the statement. An item that fits none, and a constraint
        // that is not a check, writes no drop.
        if (auto* F = dynamic_cast<TMySQLFullTextIndex*>(Item)) {
            TW->DescribeDropFullTextIndex(F);
        } else if (auto* C = dynamic_cast<TColumn*>(Item)) {
            TW->DescribeColumnDrop(C);
        } else if (auto* K = dynamic_cast<TForeignKey*>(Item)) {
            TW->DescribeDropFK(K);
        } else if (auto* I = dynamic_cast<TIndex*>(Item)) {
            TW->DescribeDropIndex(I);
        } else if (auto* X = dynamic_cast<TConstraint*>(Item)) {
            if (X->ConstraintType == ctCheck) TW->DescribeDropConstraint(X);
        } else if (auto* T = dynamic_cast<TMySQLTrigger*>(Item)) {
            auto TrW = CreateScriptWriter(T, 7);
            PrepareScriptWriter(TrW.get());
            // A trigger has a writer of its own. Its sections are assigned here, and the return
            // passes over the table writer, which has no drop to add.
            TrW->CurrentSetMode = ttPre;
            TrW->DescribeDrop(T);
            AssignAllScripts(TrW.get(), false);
            return;
        }
        AssignAllScripts(W.get(), true);
        return;
    }
    if (!SourceItem) throw EScriptError(QStringLiteral("Schema Object in Table Item Script is Nil"));
    // The owner is the table passed in, else the one the item names, else the item itself when it
    // is a whole object. It can still be null, which is why the names below fall back to empty
    // strings.
    TBaseObject* Table = SourceTable ? SourceTable : TableOf(SourceItem);
    if (!Table) Table = dynamic_cast<TBaseObject*>(SourceItem);
    auto W = CreateScriptWriter(Table, 0);
    ByHintMode(W.get());
    W->AddExistsDrops = false;
    W->AddNotExistCheck = true;
    auto* TW = static_cast<TMySQLTableScript*>(W.get());
    const QString TableName = Table ? Table->ReadName() : QString();
    const QString TableDisplay = Table ? Table->DisplayName() : QString();
    if (SourceItem == SourceTable && dynamic_cast<TMySQLTable*>(SourceItem)) {
        if (Action == tdAlterAutoInc) TW->DescribeOtherTableProperties(1);
    } else if (dynamic_cast<TColumn*>(SourceItem)) {
        // Columns are left to the column methods, such as DescribeColumnsAdd and
        // DescribeColumnAlter. The return comes before AssignAllScripts, so the sections stay as
        // empty as ClearAllScripts left them.
        return;
    } else if (auto* K = dynamic_cast<TForeignKey*>(SourceItem)) {
        // A changed key is dropped by the target's definition and then added from the source's.
        // The drop has to come first, as both may carry the same name.
        if (Mode == sAlter)
            if (auto* TK = dynamic_cast<TForeignKey*>(TargetItem)) TW->DescribeDropFK(TK);
        TW->DescribeFK(K, false);
    } else if (auto* F = dynamic_cast<TMySQLFullTextIndex*>(SourceItem)) {
        if (Mode == sAlter && TargetItem) {
            // The drop is written in ttTranPre mode and the creation in ttTranPost, which keeps
            // them in separate sections. The mode is set back at the end so that later lines go to
            // the standard one.
            TW->CurrentSetMode = ttTranPre;
            TW->DescribeDropFullTextIndex(TargetItem);
        }
        TW->CurrentSetMode = ttTranPost;
        TW->DescribeFullTextIndex(F, false, false, false);
        TW->CurrentSetMode = ttStd;
    } else if (auto* X = dynamic_cast<TConstraint*>(SourceItem)) {
        if (Mode == sAlter)
            if (auto* TX = dynamic_cast<TConstraint*>(TargetItem)) TW->DescribeDropConstraint(TX);
        TW->DoShowPrint(QStringLiteral("Constraint %1 on %2").arg(X->ConstraintName, TableDisplay), false);
        TW->AddStr(TW->DescribeConstraint(X, TableName, false, false), teGO);
    } else if (auto* I = dynamic_cast<TIndex*>(SourceItem)) {
        TW->DoShowPrint(QStringLiteral("Index %1 on %2").arg(I->IndexName(), TableDisplay), false);
        if (Mode == sAlter)
            TW->AddStr(TW->DescribeIndexChange(dynamic_cast<TIndex*>(TargetItem), I, TableName), teSemi);
        else
            TW->AddStr(TW->DescribeIndex(I, TableName, false, false, 0, false), teSemi);
    } else if (auto* T = dynamic_cast<TMySQLTrigger*>(SourceItem)) {
        if (Mode == sAlter && TargetItem) {
            // a trigger is replaced, never created over the old one
            auto Drop = CreateScriptWriter(TargetItem, 7);
            PrepareScriptWriter(Drop.get());
            Drop->DescribeDrop(TargetItem);
            W->AddAllStrs(Drop.get(), true, true);
        }
        TW->DescribeTrigger(T);
    } else {
        // An item of an unexpected class leaves a comment line with its class name in the script
        // and does not raise.
        TW->AddStr((Mode == sCreate ? QStringLiteral("-- ERROR CANNOT CREATE TABLE ITEM ")
                                    : QStringLiteral("-- ERROR Alter ")) +
                       SourceItem->ClassName(),
                   teNo);
    }
    AssignAllScripts(W.get(), true);
}

void TMySQLScriptManager::DescribeRawObjectItemScript(TBasicObject* SourceItem, TBasicObject* TargetItem,
                                                      TBaseObject* SourceParent, TBaseObject* TargetParent,
                                                      TScriptMode Mode, TDescription Action) {
    ClearAllScripts();
    if (Mode == sDrop) {
        if (auto* T = dynamic_cast<TMySQLTrigger*>(TargetItem)) {
            FPreScript += SplitLines(DescribeDropTriggerText(T));
        } else if (auto* I = dynamic_cast<TIndex*>(TargetItem)) {
            FPreScript += SplitLines(DescribeDropIndexText(I));
        }
        return;
    }
    if (!SourceItem) throw EScriptError(QStringLiteral("Schema Object in Object Item Script is Nil"));
    // Tables and triggers are kept off this path, because DescribeRawTableItemScript has a branch
    // for each; other whole objects are scripted as a creation.
    if (dynamic_cast<TBaseObject*>(SourceItem) && !dynamic_cast<TMySQLTable*>(SourceItem) &&
        !dynamic_cast<TMySQLTrigger*>(SourceItem)) {
        DescribeScriptAsCreate(SourceItem, true);
        return;
    }
    DescribeRawTableItemScript(SourceItem, TargetItem, SourceParent, TargetParent, Mode, Action);
}

QString TMySQLScriptManager::DescribeDropFullTextText(TBasicObject* Index) {
    auto* F = dynamic_cast<TMySQLFullTextIndex*>(Index);
    if (!F) return QString();
    auto W = WriterAs<TMySQLScript>(CreateMappedWriter(F->InTable, 0));
    W->DescribeDropFullTextIndex(F);
    AssignAllScripts(W.get(), false);
    // The result is read from the manager's sections, so the assignment above has to come before
    // it.
    return SectionsText();
}

QString TMySQLScriptManager::DescribeDropTriggerText(TBasicObject* Trigger) {
    auto W = CreateMappedWriter(Trigger, 7);
    W->DescribeDrop(Trigger);
    const QString Text = W->ScriptAsText();
    AssignAllScripts(W.get(), false);
    return Text;
}

QString TMySQLScriptManager::DescribeCreateTableItem(TBasicObject* Object) {
    if (dynamic_cast<TMySQLTrigger*>(Object)) return QString();
    TBaseTable* Table = TableOf(Object);
    if (!dynamic_cast<TColumn*>(Object) && !dynamic_cast<TIndex*>(Object) && !dynamic_cast<TConstraint*>(Object) &&
        !dynamic_cast<TForeignKey*>(Object))
        throw EScriptError(
            QStringLiteral("Create Table Item - inbound objects is not a constraint or index as expected"));
    auto W = CreateScriptWriter(Table, 0);
    W->ShowPrint = true;
    W->ScriptWithMapping = true;
    auto* TW = static_cast<TMySQLTableScript*>(W.get());
    QString Text;
    if (auto* C = dynamic_cast<TColumn*>(Object)) {
        TW->DoShowPrint(QStringLiteral("Column %1 on %2").arg(C->ColName, Table ? Table->DisplayName() : QString()),
                        false);
        Text = TW->DescribeColumn(C);
    } else if (auto* I = dynamic_cast<TIndex*>(Object)) {
        if (!Table)
            Text = QStringLiteral("Internal Problem: Dont understand who owns this index or even if the index has an "
                                  "owner... ") +
                   I->IndexName();
        else {
            TW->DoShowPrint(QStringLiteral("Creating Index %1 on %2").arg(I->IndexName(), Table->DisplayName()), true);
            Text = TW->DescribeIndex(I, Table->ReadName(), false, false, 0, false);
        }
    } else if (auto* X = dynamic_cast<TConstraint*>(Object)) {
        Text = TW->DescribeConstraint(X, Table ? Table->ReadName() : QString(), false, false);
    } else if (auto* K = dynamic_cast<TForeignKey*>(Object)) {
        // A foreign key is written straight into the writer and Text stays empty, so the statement
        // ends up in the sections and not in the return value.
        TW->DescribeFK(K, false);
    }
    AssignAllScripts(W.get(), true);
    // Text is added after the writer's sections, so a print line made above stands before the
    // statement it announces.
    if (!Text.isEmpty()) FScript += SplitLines(Text);
    return Text;
}

void TMySQLScriptManager::DescribeForeignKey(TBaseScript* W, TForeignKey* Key) {
    // The cast is not tested: this and the column methods below need a table writer, kind 0.
    // DescribeIndexDrop makes do with any TMySQLScript.
    static_cast<TMySQLTableScript*>(W)->DescribeFK(Key, false);
}

void TMySQLScriptManager::DescribeForeignKeyDrop(TBaseScript* W, TForeignKey* Key) {
    static_cast<TMySQLTableScript*>(W)->DescribeDropFK(Key);
}

void TMySQLScriptManager::DescribeIndexDrop(TBaseScript* W, TIndex* Index) {
    static_cast<TMySQLScript*>(W)->DescribeDropIndex(Index);
}

void TMySQLScriptManager::DescribeColumnsAdd(TBaseScript* W, const QList<TBasicObject*>& Columns) {
    static_cast<TMySQLTableScript*>(W)->DescribeColumnAdd(Columns);
}

void TMySQLScriptManager::DescribeColumnDrop(TBaseScript* W, TBasicObject* Column) {
    static_cast<TMySQLTableScript*>(W)->DescribeColumnDrop(Column);
}

void TMySQLScriptManager::DescribeColumnAlter(TBaseScript* W, TColumn* Column, int Mode, const QString& OldName) {
    // Mode 0 writes MODIFY, 2 sets the default, 3 drops it and 300 writes CHANGE, the one mode
    // that reads OldName.
    static_cast<TMySQLTableScript*>(W)->DescribeColumnAlter(Column, Mode, OldName);
}

QString TMySQLScriptManager::AlterTableHeading(TBaseTable* Table) const {
    return Table ? QStringLiteral("\r\nSELECT %1;")
                       .arg(MySQLQuotedText(QStringLiteral("Altering Table ") + Table->DisplayName()))
                 : QStringLiteral("\r\nSELECT 'Altering Table Structure';");
}

bool TMySQLScriptManager::DescribeColumnTypeAlter(TBaseScript* W, TColumn* Source, TColumn* Target) {
    // False tells the caller that the definitions agree and nothing was written. After true the
    // column has been restated from the source in full, its default included, so no separate
    // statement is needed for that.
    if (!TestColumnType(Source, Target)) return false;
    // the whole definition is written as MODIFY
    W->AsAlter = true;
    DescribeColumnAlter(W, Source, 0, QString());
    return true;
}

void TMySQLScriptManager::DescribeColumnAlterRest(TBaseScript* S, TBaseScript* T, TColumn* Source, TColumn* Target,
                                                  unsigned Bits, bool Whole) {
    if (Whole) return;
    // CHANGE takes the old name, which is the target's, followed by the whole source definition
    // with its collation. Hence the else: bits 0x80001 give one CHANGE, and MODIFY is written for
    // the collation only without a rename or without a target writer.
    if ((Bits & 0x1) && T)
        DescribeColumnAlter(T, Source, 300, static_cast<TMySQLScript*>(T)->Bracketed(Target->ColName));
    else if (Bits & 0x80000)
        DescribeColumnAlter(S, Source, 0, QString());
}

// ---- whole objects

void TMySQLScriptManager::DescribeTableCreateRest(TBaseScript* W, TBaseObject* Table, bool AddNewScriptItems) {
    // In gsmScripter mode the table writer leaves foreign keys and triggers out of the CREATE
    // TABLE text. They are added here, the keys by this call and the triggers as a separate
    // tdCreateTriggers step.
    Describe_CreateAllFks(Table);
    if (GenScriptMode == gsmScripter && AddNewScriptItems) NewCreateScript(Table, nullptr, tdCreateTriggers);
    AssignAllScripts(W, false);
}

void TMySQLScriptManager::PrepareDropWriter(TBaseScript* W, const TBaseObject*) const {
    W->IncludeTriggerinTable = true;
    W->ShowPrint = ScriptHintMode == hmAsPrint;
}

QString TMySQLScriptManager::Describe_CreateDB(const QString& Details) {
    auto W = CreateScriptWriter(nullptr, 9);
    return W->Describe_CreateDB(Details);
}

QString TMySQLScriptManager::Describe_Start() {
    auto W = CreateScriptWriter(nullptr, 9);
    // The header lines get the current local time in ISO form, and null in place of the script
    // options when the manager has no options. The session settings follow the header.
    QString R = HeaderCommentLines(FOptions ? FOptions->ReadScriptOptions() : nullptr, FTargetSchema,
                                   QDateTime::currentDateTime().toString(Qt::ISODate));
    R += W->DescribeScriptStartSettings();
    return R;
}

bool TMySQLScriptManager::GetDependentItems(TBasicObject* SchemaObject, QStringList& ADependList, bool IgnoreFK) {
    auto W = CreateClassScriptWriter(SchemaObject);
    if (!W) return false;
    W->ScriptWithMapping = true;
    return W->GetDependentItems(ADependList, IgnoreFK);
}

std::unique_ptr<TMySQLScriptManager> MakeMySQLDefinitionManager(TSchema* Schema, TOptions* Options) {
    auto M = std::make_unique<TMySQLScriptManager>(Schema, nullptr);
    M->UseForDefinitions(Options);
    return M;
}
