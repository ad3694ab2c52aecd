/*
 * Turns the differences between an Oracle schema and a target, or a single schema object, into
 * script text. Each request creates a short-lived writer for the object, sets its flags, lets it
 * describe itself and then moves its sections (pre, standard, post) into the manager's own lists
 * or returns the text directly. The comparison queues actions; the two form tables and the
 * DescribeKind... methods decide which method answers an action, and some of these queue further
 * actions instead of writing. The table and column writers are not named as classes here: one is
 * found by a registered name, the other through a factory that has to be set before column text is
 * requested. CurrentSetMode selects the section a statement lands in, so its value at the moment
 * of a call matters as much as the call order.
 */
#include "oracle/oracle_script_manager.h"

#include "compare/script_environment.h"
#include "core/base/text_rules.h"
#include "core/model/base_schema.h"
#include "core/model/constraint.h"
#include "core/model/definition.h"
#include "core/model/general_definition.h"
#include "core/model/permission.h"
#include "core/options/options.h"
#include "core/options/script_options.h"
#include "core/options/table_options.h"
#include "core/options/view_options.h"
#include "oracle/oracle_script_writers.h"
#include "oracle/oracle_table_writing.h"
#include "schema/oracle/oracle_code.h"
#include "schema/oracle/oracle_column.h"
#include "schema/oracle/oracle_keys.h"
#include "schema/oracle/oracle_schema.h"
#include "schema/oracle/oracle_security.h"
#include "schema/oracle/oracle_table.h"

#include <QHash>
#include <algorithm>
#include <mutex>

namespace {

// The name the table writer is registered under. NewFixedWriter looks it up for kind 0, and the
// error in TableWriting quotes it, so the two must agree.
const QString KTableWriter = QStringLiteral("TOracleTableScript");

// A function-local static is built on first use, so the lock already exists when a registration
// runs during static initialization of another source file.
std::mutex& ColumnFactoryLock() {
    static std::mutex Lock;
    return Lock;
}

// Built on first use for the same reason as the lock. Until something is registered the stored
// function is empty, which NewFixedWriter tests for.
TOracleColumnWriterFactory& ColumnFactory() {
    static TOracleColumnWriterFactory Factory;
    return Factory;
}

// Finds the owner from the item's own back pointer. A trigger, a schema object or null gives null,
// so callers that prefer the parent named by the step use this as a fallback and still have to
// cope with no owner.
TBaseObject* TableOf(TBasicObject* Item) {
    if (auto* C = dynamic_cast<TColumn*>(Item)) return C->InTable;
    if (auto* I = dynamic_cast<TIndex*>(Item)) return I->InTableView;
    if (auto* K = dynamic_cast<TConstraint*>(Item)) return K->InTable;
    if (auto* F = dynamic_cast<TForeignKey*>(Item)) return F->FKTable;
    return nullptr;
}

// The name an item is matched by between the two sides.
QString ItemName(const TBasicObject* Obj) {
    // A schema object is tested first and goes by its own name; indexes, constraints and columns
    // follow with their specific name fields. The casts accept null, so a null item falls through
    // to the last line and gives an empty name.
    if (auto* B = dynamic_cast<const TBaseObject*>(Obj)) return B->ReadName();
    if (auto* I = dynamic_cast<const TIndex*>(Obj)) return I->IndexName();
    if (auto* C = dynamic_cast<const TConstraint*>(Obj)) return C->ConstraintName;
    if (auto* C = dynamic_cast<const TColumn*>(Obj)) return C->ColName;
    return Obj ? Obj->DisplayName() : QString();
}

// Gives the object's own list, or null when the object is null or is neither a table nor a view.
// Requeue in the table item script checks for that null before using the list.
TBaseList* TriggersOf(TBasicObject* Obj) {
    if (auto* T = dynamic_cast<TBaseTable*>(Obj)) return T->Triggers();
    if (auto* V = dynamic_cast<TBaseView*>(Obj)) return V->Triggers();
    return nullptr;
}

// A table and an object with a definition keep their permissions in unrelated classes, which is
// why two casts are needed. Other objects give null.
TBaseList* PermissionsOf(TBasicObject* Obj) {
    if (auto* T = dynamic_cast<TBaseTable*>(Obj)) return T->Permissions();
    if (auto* D = dynamic_cast<TGeneralDefinition*>(Obj)) return D->Permissions();
    return nullptr;
}

// Null means that the object keeps no comments itself. Describe_CreateAllExtProps takes this as
// the sign to search the comments of the owning table.
TBaseList* PropertiesOf(TBasicObject* Obj) {
    if (auto* T = dynamic_cast<TBaseTable*>(Obj)) return T->Properties();
    if (auto* D = dynamic_cast<TGeneralDefinition*>(Obj)) return D->Properties();
    return nullptr;
}

// A cross cast from the general writer to the table interface. It throws instead of returning
// null, so callers can use the result in the same expression. The result points into W and is
// valid only as long as W lives.
TOracleTableWriting* TableWriting(TOracleScript* W) {
    auto* T = dynamic_cast<TOracleTableWriting*>(W);
    if (!T) throw EScriptError(QStringLiteral("No Oracle table writer is registered (%1)").arg(KTableWriter));
    return T;
}

QString Text(const QStringList& Lines) {
    return JoinLines(Lines);
}

} // namespace

void SetOracleColumnWriterFactory(TOracleColumnWriterFactory Factory) {
    // Held while the stored function is replaced, so two registrations cannot overwrite it at the
    // same time. Setting an empty function is accepted here and shows up as an exception at the
    // next request for a column writer.
    std::lock_guard Guard(ColumnFactoryLock());
    ColumnFactory() = std::move(Factory);
}

const TOracleColumnWriterFactory& OracleColumnWriterFactory() {
    return ColumnFactory();
}

TOracleScriptManager::TOracleScriptManager(TSchema* SourceSchema, TSchema* TargetSchema, bool DetectSource)
    : TKindScriptManager(SourceSchema, TargetSchema, DetectSource),
      FSourceSBList(std::make_unique<TBaseList>(QStringLiteral("SourceSB"))),
      FTargetSBList(std::make_unique<TBaseList>(QStringLiteral("TargetSB"))) {
    // Only the source is checked, and a null source fails as well because the cast gives null. The
    // target may be null, as it is when MakeOracleDefinitionManager builds a manager for a single
    // schema.
    if (!dynamic_cast<TOracleSchema*>(SourceSchema))
        throw EScriptError(
            QStringLiteral("Internal error - cannot create a schema script from a schema object that is not Oracle"));
}

TOracleScriptManager::~TOracleScriptManager() = default;

// ---- writers

TClassRef TOracleScriptManager::WriterBaseClass() const {
    return TOracleScript::StaticClass();
}

// The role class inherits the generic role's writer name, which writes no Oracle; its own writer is named here.
QString TOracleScriptManager::WriterClassOf(const TBaseObject* Obj) const {
    if (dynamic_cast<const TOracleRole*>(Obj)) return TOracleRoleScript::StaticClass()->ClassName();
    return Obj->ScriptClass();
}

TClassRef TOracleScriptManager::FixedWriterClass(int Kind) const {
    // Kinds 0 and 1 are absent because NewFixedWriter answers them before the base class can ask
    // here. An unlisted kind yields a default TClassRef. Kind 7 must stay a TOracleTriggerScript,
    // since DescribeKindText casts to it without a check.
    static const QHash<int, TClassRef> Classes{{3, TOracleSPScript::StaticClass()},
                                               {5, TOracleViewScript::StaticClass()},
                                               {6, TOracleFuncScript::StaticClass()},
                                               {7, TOracleTriggerScript::StaticClass()},
                                               {9, TOracleScript::StaticClass()}};
    return Classes.value(Kind);
}

std::unique_ptr<TBaseScript> TOracleScriptManager::NewFixedWriter(TBasicObject* Object, int Kind) {
    // the table writer is registered by name like the others
    if (Kind == 0) return NewNamedWriter(Object, KTableWriter);
    // Kind 1 is a column and comes from the factory; what remains is built by the base class from
    // the class that FixedWriterClass returns.
    if (Kind != 1) return TKindScriptManager::NewFixedWriter(Object, Kind);
    const TOracleColumnWriterFactory& F = OracleColumnWriterFactory();
    // A missing factory and a factory that returns null end in the same exception below, so a
    // caller never receives a null column writer from this branch.
    std::unique_ptr<TOracleScript> W = F ? F() : nullptr;
    if (!W) throw EScriptError(QStringLiteral("No Oracle column writer is registered"));
    return W;
}

QString TOracleScriptManager::WriterErrorText(int Kind, const TBasicObject* Object, const QString& Name) const {
    // Only kind 8, the lookup by class, can say which object failed. With a null object and an
    // empty name its text becomes "Unknown Ora Class Type: NA NA".
    if (Kind != 8)
        return QStringLiteral("Cannot create a Oracle Script Object because dont understand the server type");
    return QStringLiteral("Unknown Ora Class Type: ") + (Object ? Object->ClassName() : QStringLiteral("NA")) + u' ' +
           (Name.isEmpty() ? QStringLiteral("NA") : Name);
}

void TOracleScriptManager::DescribeRefreshModule(TBaseScript* Writer) {
    // The unchecked cast depends on the writer being a TOracleScript, the base class that
    // WriterBaseClass names. The same holds for the other static casts of a TBaseScript in this
    // class.
    static_cast<TOracleScript*>(Writer)->DescribeRefreshModule();
}

// ---- text requests

QString TOracleScriptManager::DescribeDataTypeText(TBasicObject* Column) {
    auto W = CreateScriptWriter(Column, 1);
    // The factory only promises a TOracleScript. The column methods belong to a separate
    // interface, and a writer without it results in empty text here and in the two column requests
    // below, not in an error.
    auto* C = dynamic_cast<TOracleColumnWriting*>(W.get());
    return C ? C->DescribeDataType(false) : QString();
}

QString TOracleScriptManager::DescribeSelectText(TBasicObject* Table) {
    auto W = CreateScriptWriter(Table, 0);
    // The columns are written into the writer's own script, so the text is read from W afterwards
    // and the manager's lists stay untouched.
    TableWriting(W.get())->DescribeColumns(true);
    return W->ScriptAsText();
}

QString TOracleScriptManager::DescribeSelectColumnText(TBasicObject* Column, bool Raw) {
    auto W = CreateScriptWriter(Column, 1);
    // Must be set before the name is described. Raw asks for the name without mapping.
    W->ScriptWithMapping = !Raw;
    auto* C = dynamic_cast<TOracleColumnWriting*>(W.get());
    return C ? C->DescribeColName(false).trimmed() : QString();
}

QString TOracleScriptManager::DescribeCompareInfoText(TBasicObject* Column) {
    auto W = CreateScriptWriter(Column, 1);
    auto* C = dynamic_cast<TOracleColumnWriting*>(W.get());
    return C ? C->DescribeAdditional(false, false).trimmed() : QString();
}

QString TOracleScriptManager::DescribeIndexCompareInfoText(TBasicObject* Index) {
    auto* I = dynamic_cast<TOracleIndex*>(Index);
    if (!I) throw EScriptError(QStringLiteral("cannot use DescribeIndexInfo on a non Index"));
    auto W = CreateScriptWriter(I->InTableView, 9);
    // The writer does not take over the manager's BasicMode by itself here, so it is copied. The
    // notice lines are switched off because the result is compared as text and not run.
    W->BasicMode = BasicMode;
    W->ShowPrint = false;
    W->ScriptWithMapping = true;
    QString R;
    // The index text arrives in R and not in the writer's script, which is why nothing is
    // collected from W.
    W->DescribeIndex(I, I->InTableView, false, true, 0, false, R);
    return R;
}

QString TOracleScriptManager::DescribeTriggerText(TBasicObject* TableOrView) {
    auto* Owner = dynamic_cast<TBaseObject*>(TableOrView);
    if (!Owner) return QString();
    QString R;
    for (TTrigger* T : ItemsOf<TTrigger>(TriggersOf(Owner))) {
        // In scripter mode each trigger becomes a queued step of its own and the returned text
        // stays empty. In the other modes the trigger texts are joined in list order.
        if (GenScriptMode == gsmScripter) {
            NewCreateScript(T, Owner, tdCreateTrigger);
            continue;
        }
        auto W = CreateScriptWriter(T, 7);
        PrepareScriptWriter(W.get());
        W->Describe();
        R += W->ScriptAsText();
    }
    return R;
}

QString TOracleScriptManager::DescribeTableTriggers(TBasicObject* TableOrView) {
    // Collects drop statements and creates nothing, one text from DescribeDropTriggerText for each
    // trigger.
    QString R;
    for (TTrigger* T : ItemsOf<TTrigger>(TriggersOf(TableOrView)))
        R += DescribeDropTriggerText(T);
    return R;
}

QString TOracleScriptManager::DescribeTableIndexes(TBasicObject* TableOrView) {
    TBaseList* Indexes = nullptr;
    // Stays null for a view, so the constraint loop below depends on ItemsOf accepting a null
    // list.
    TBaseList* Keys = nullptr;
    if (auto* T = dynamic_cast<TOracleTable*>(TableOrView)) {
        Indexes = T->Indexes();
        Keys = T->Constraints();
    } else if (auto* V = dynamic_cast<TOracleView*>(TableOrView)) {
        Indexes = V->Indexes();
    } else {
        return QString();
    }
    auto W = CreateScriptWriter(TableOrView, 9);
    PrepareScriptWriter(W.get());
    // XML indexes are dropped in a pass of their own, and the later pass leaves them out so that
    // none is dropped twice.
    for (TOracleIndex* I : ItemsOf<TOracleIndex>(Indexes))
        if (I->IndexType == itXML) W->DescribeDropIndex(I);
    for (TOracleConstraint* C : ItemsOf<TOracleConstraint>(Keys)) {
        // The disabling statements go to the pre section, and the return line puts that section in
        // front. Constraints are thus disabled before the ordinary index drops run.
        W->CurrentSetMode = ttPre;
        W->AddStr(QStringLiteral("ALTER TABLE %1 DISABLE CONSTRAINT %2")
                      .arg(W->QualifiedName(C->InTable), TOracleScript::QName(C->ConstraintName, false)),
                  teSemi);
        // Back to the standard section, otherwise the index drops that follow would be mixed in
        // with the disabling statements.
        W->CurrentSetMode = ttStd;
    }
    // The index of a primary key is never dropped on its own here; its constraint has only been
    // disabled above.
    for (TOracleIndex* I : ItemsOf<TOracleIndex>(Indexes))
        if (I->IndexType != itPrimary && I->IndexType != itXML) W->DescribeDropIndex(I);
    AssignAllScripts(W.get(), false);
    return Text(W->PreScript()) + W->ScriptAsText();
}

// Answers tdCreateDefault. It brings back what was taken off for a data load: the constraints are
// enabled first, and the indexes outside the primary key are written after them.
QString TOracleScriptManager::DescribeTableAsCreate(TBasicObject* TableOrView) {
    auto* Obj = dynamic_cast<TBaseObject*>(TableOrView);
    if (!Obj) return QString();
    auto W = CreateClassScriptWriter(Obj);
    if (!W) return QString();
    ByHintMode(W.get());
    W->AddExistsDrops = false;
    W->AddNotExistCheck = true;
    // The result is read from FScript at the end, so lines left by an earlier request have to go
    // first.
    ClearAllScripts();
    auto* T = dynamic_cast<TOracleTable*>(Obj);
    // Constraints are enabled only for an Oracle table whose IOTType is itOff. Other tables and
    // views go straight to the indexes.
    if (T && T->IOTType == itOff) {
        TableWriting(W.get())->DescribeEnableConstraint();
        AssignAllScripts(W.get(), false);
        // The constraint text has already been handed to the manager. Emptying the writer keeps it
        // from being there again while the indexes are described.
        W->ClearAllScript();
    }
    // DescribeIndexesWithoutPK reports through this list, so it must start empty for the test
    // below to mean that indexes were written.
    W->FIndexes.clear();
    W->DescribeIndexesWithoutPK();
    if (!W->FIndexes.isEmpty()) {
        // The plural depends on the number of entries in FIndexes: 2 entries give "Recreating
        // index", 3 give "Recreating indexes". The line break at the front separates the heading
        // from the constraint text above it.
        FScript += SplitLines(QStringLiteral("\r\nREM Recreating index%1 for %2")
                                  .arg(W->FIndexes.size() >= 3 ? QStringLiteral("es") : QString(), Obj->DisplayName()));
        FScript += W->FIndexes;
    }
    return Text(FScript);
}

QString TOracleScriptManager::DescribeCheckConstraintsText(TBasicObject* Table) {
    // Check constraints exist only on tables, and TableWriting would throw for another writer, so
    // other objects return early with no text.
    if (!dynamic_cast<TOracleTable*>(Table)) return QString();
    auto W = CreateScriptWriter(Table, 0);
    ByHintMode(W.get());
    TableWriting(W.get())->DescribeCheckConstraints();
    AssignAllScripts(W.get(), false);
    return W->ScriptAsText();
}

QString TOracleScriptManager::DescribeObjectPermissions(TBasicObject* Object) {
    auto* Obj = dynamic_cast<TBaseObject*>(Object);
    if (!Obj) return QString();
    // A table needs the table writer, while the general writer of kind 9 is enough to write the
    // permissions of any other object.
    auto W = dynamic_cast<TBaseTable*>(Obj) ? CreateScriptWriter(Obj, 0) : CreateScriptWriter(Obj, 9);
    W->ShowPrint = false;
    W->ScriptWithMapping = true;
    W->DescribePermissions(PermissionsOf(Obj));
    AssignAllScripts(W.get(), false);
    return W->ScriptAsText();
}

bool TOracleScriptManager::TestColumnType(TColumn* Source, TColumn* Target) {
    if (!Source || !Target) return false;
    // True means that the types differ. The base comparison can decide this alone; otherwise a
    // different type name is enough.
    if (TScriptManager::TestColumnType(Source, Target) || Source->DataType() != Target->DataType()) return true;
    auto* S = dynamic_cast<TOracleColumn*>(Source);
    auto* T = dynamic_cast<TOracleColumn*>(Target);
    // Reached when the base class and the type names see no difference. Two Oracle columns still
    // differ when their SizeType does; for columns of another class the answer is false.
    return S && T && S->SizeType != T->SizeType;
}

// Returns a bit set of differences, added to those of the base class. For a source that is NOT
// NULL with a default and a target that is nullable without one, 0x2 and 0x1000000 are added,
// together 0x1000002. DescribeColumnAlterRest reads the name, nullability and collation bits, so
// the values must match there.
unsigned TOracleScriptManager::TestColumnBindings(TColumn* Source, TColumn* Target) {
    unsigned Bits = TScriptManager::TestColumnBindings(Source, Target);
    if (!Source || !Target) return Bits;
    const bool SD = !Source->DefaultValue.isEmpty(), TD = !Target->DefaultValue.isEmpty();
    // The three default bits exclude one another: 0x40 for two different defaults, 0x2 for one
    // only in the source, 0x10 for one only in the target.
    if (SD && TD && Source->DefaultValue != Target->DefaultValue) Bits |= 0x40;
    if (SD && !TD) Bits |= 0x2;
    if (!SD && TD) Bits |= 0x10;
    if (Source->Nullable && !Target->Nullable) Bits |= 0x800000;
    if (!Source->Nullable && Target->Nullable) Bits |= 0x1000000;
    // The comparison is case sensitive, so "Id" and "ID" count as a rename. A side without a name
    // is not compared.
    if (!Source->ColName.isEmpty() && !Target->ColName.isEmpty() && Source->ColName != Target->ColName) Bits |= 0x1;
    const TBaseTableOptions* O = FOptions ? FOptions->ReadTableOptions() : nullptr;
    // Without options the collation is compared. An empty source collation states no wish and sets
    // no bit, even when the target has one.
    if (!(O && O->IgnoreCollation()) && Source->Collation != Target->Collation && !Source->Collation.isEmpty())
        Bits |= 0x80000;
    return Bits;
}

// ---- kind dispatch

std::optional<QString> TOracleScriptManager::DescribeKindText(TBasicObject* SchemaObject, TDescription Description) {
    // The result has three meanings: text, an empty string for a request that is dealt with but
    // has no text to return, and nullopt for one not answered here. This test relies on the order
    // of the enumeration, so a new value placed before tdTrigger would be cut off here.
    if (Description <= tdTrigger) return QString();
    switch (Description) {
    case tdDisableTrigger: {
        auto W = CreateScriptWriter(SchemaObject, 7);
        PrepareScriptWriter(W.get());
        // The cast is unchecked and holds because kind 7 is mapped to TOracleTriggerScript in
        // FixedWriterClass.
        static_cast<TOracleTriggerScript*>(W.get())->DescribeDoDisable(true, false);
        AssignAllScripts(W.get(), false);
        return W->ScriptAsText();
    }
    case tdEnableTrigger: {
        auto* T = dynamic_cast<TTrigger*>(SchemaObject);
        auto W = CreateScriptWriter(SchemaObject, 7);
        PrepareScriptWriter(W.get());
        W->CurrentSetMode = ttPre;
        // The argument is the opposite of the trigger's Enabled flag, so the trigger returns to
        // its recorded state. An enabled trigger passes false; a disabled one passes true, the
        // same as tdDisableTrigger does.
        static_cast<TOracleTriggerScript*>(W.get())->DescribeDoDisable(!(T && T->Enabled), false);
        AssignAllScripts(W.get(), false);
        // The statement was written with ttPre set, so it is read from the pre section and not
        // through ScriptAsText.
        return Text(W->PreScript());
    }
    case tdDropDDLTrigger:
    case tdDropDependObject:
    case tdDropService:
    case tdDropQueue:
    case tdDropPackBody:
    case tdDropPackage:
    case tdDropUser:
        // DescribeScriptAsDrop is called for its effect on the manager; the empty string only
        // reports that the request was taken.
        DescribeScriptAsDrop(SchemaObject);
        return QString();
    case tdAlterCommon: {
        auto W = CreateClassScriptWriter(SchemaObject);
        if (!W) return QString();
        W->ScriptWithMapping = true;
        W->AddStr(W->Describe_Common_Alter(), teNo);
        AssignAllScripts(W.get(), false);
        return W->ScriptAsText();
    }
    case tdCreateChecks:
        return DescribeCheckConstraintsText(SchemaObject);
    case tdCreateDefault:
        return DescribeTableAsCreate(SchemaObject);
    case tdCreateExtProps:
        return Describe_CreateAllExtProps(SchemaObject);
    case tdCreatePerms:
        return DescribeObjectPermissions(SchemaObject);
    case tdAlterExtProp:
        // The object has to be the property itself. For anything else the cast gives null, and
        // DescribePropsScript then returns without writing.
        DescribePropsScript(SchemaObject, dynamic_cast<TExtendedProperty*>(SchemaObject), sAlter);
        return QString();
    default:
        return std::nullopt;
    }
}

QString TOracleScriptManager::Describe(TBasicObject* SchemaObject) {
    // Requests the base class can answer end here. An empty result is read as "not answered", and
    // the object is then described by its writer.
    const QString Base = TScriptManager::Describe(SchemaObject);
    if (!Base.isEmpty()) return Base;
    auto* Obj = dynamic_cast<TBaseObject*>(SchemaObject);
    if (!Obj) return QString();
    BasicMode = true;
    // a kind without a registered writer (roles; tables until theirs is registered) keeps the text it has
    if (!FindClass(Obj->ScriptClass())) {
        auto* Def = dynamic_cast<TBaseDefinition*>(Obj);
        return Def ? Def->Definition : QString();
    }
    QString Text =
        Obj->ObjectType == otTable || Obj->ObjectType == otFileTable ? DescribeTableText(Obj) : DescribeStd(Obj);
    // the text of one object, not a script: no closing line break
    if (Text.endsWith(QStringLiteral("\r\n"))) Text.chop(2);
    return Text;
}

QString TOracleScriptManager::DescribeStd(TBasicObject* Object) {
    auto W = CreateClassScriptWriter(Object);
    // No writer means the object has no script class, which is a caller's mistake here, so it
    // raises an error where AlterDefinition simply returns.
    if (!W) throw EScriptError(QStringLiteral("cannot use DescribeStd on a non tbaseobject"));
    return ObjectText(W.get());
}

// ---- steps

TDescription TOracleScriptManager::DropItemAction(const TDependItem* D) const {
    // An item that is dropped and also has a create action gets tdCreateTableItem. In the drop
    // branch of DescribeRawTableItemScript this value switches on Requeue, which puts the item
    // back after its drop. An item without a create action keeps its own drop action.
    return D->CreateAction != tdNone ? tdCreateTableItem : D->DropAction;
}

// Handles the drop actions that need arguments of their own and returns true for them. False
// leaves the action to others; actions that fit a common form are listed in KindDropForms.
bool TOracleScriptManager::DescribeKindDropStep(TDependItem* D) {
    TBasicObject* Tgt = D->TgtDepend;
    switch (D->DropAction) {
    case tdCreateRole:
        DescribeScriptAsCreate(Tgt ? Tgt : D->SrcDepend, !AsFinalScript);
        return true;
    case tdDropProperty:
    case tdReallyDropProperty:
        DescribePropsScript(D->TgtTable, dynamic_cast<TExtendedProperty*>(Tgt), sDrop);
        return true;
    case tdDropPerm:
        // With sDrop and a null permission DescribePermScript writes nothing, so a target that is
        // not a permission has no effect.
        DescribePermScript(D->TgtTable, dynamic_cast<TPermission*>(Tgt), sDrop);
        return true;
    case tdAlterDownUDT:
        // Works on the target column, as opposed to tdAlterUpUDT in the create steps, which works
        // on the source column.
        AlterUDTColumn(D, false);
        return true;
    default:
        return false;
    }
}

const TServerScriptManager::TStepForms& TOracleScriptManager::KindDropForms() const {
    using enum TStepForm;
    // Built once and returned by reference. A new drop action that needs no special arguments only
    // needs a row here; one that does belongs in DescribeKindDropStep.
    static const TStepForms Forms{{tdAlterColumn, Skip},
                                  {tdDropSchemaBoundView, Skip},
                                  {tdDropSecXMLIndex, DropTableItem},
                                  {tdDropXMLIndex, DropTableItem},
                                  {tdDropViewSecIndex, DropTableItem},
                                  {tdDropViewIndex, DropTableItem},
                                  {tdDropSequence, Drop},
                                  {tdDropDependObject, Drop},
                                  {tdDropService, Drop},
                                  {tdDropQueue, Drop},
                                  {tdDropAssembly, Drop},
                                  {tdDropFullTextVIndex, DropObjectItem},
                                  {tdAlterObject, AlterDefinition}};
    return Forms;
}

const TServerScriptManager::TStepForms& TOracleScriptManager::KindCreateForms() const {
    using enum TStepForm;
    // tdAlterOraConstraint is listed as a create form although it alters.
    // DescribeRawTableItemScript therefore tests that action before it looks at the mode.
    static const TStepForms Forms{{tdAlterUDTObject, Skip},
                                  {tdCreateSchemaBoundView, Skip},
                                  {tdRetColsForDropCollect, Skip},
                                  {tdCreatePartition, Create},
                                  {tdCreateAssembly, Create},
                                  {tdCreateSequence, Create},
                                  {tdCreateSchemaCollection, Create},
                                  {tdCreatePackage, Create},
                                  {tdCreatePackBody, Create},
                                  {tdCreateQueue, Create},
                                  {tdCreateService, Create},
                                  {tdCreateCatalog, Create},
                                  {tdCreateUDTObject, Create},
                                  {tdAlterAssembly, AlterObjectItem},
                                  {tdAlterTableItemEx, AlterTableItem},
                                  {tdAlterOraConstraint, CreateTableItem},
                                  {tdCreateXMLIndex, CreateTableItem},
                                  {tdCreatePXMLIndex, CreateTableItem},
                                  {tdCreateSecXMLIndex, CreateTableItem},
                                  {tdCreateSecSecXMLIndex, CreateTableItem},
                                  {tdCreateViewTrigger, CreateObjectItem},
                                  {tdCreateRule, CreateObjectItem},
                                  {tdCreateViewIndex, CreateObjectItem},
                                  {tdCreateSecViewIndex, CreateObjectItem},
                                  {tdAlterCatalog, AlterDefinition}};
    return Forms;
}

// The counterpart of DescribeKindDropStep. True means the action was recognised, even if nothing
// had to be written.
bool TOracleScriptManager::DescribeKindCreateStep(TDependItem* D) {
    TBasicObject* Obj = D->CreateSourceItem();
    TBaseObject* Parent = D->CreateSourceTable();
    switch (D->CreateAction) {
    case tdAlterUpUDT:
        AlterUDTColumn(D, true);
        return true;
    case tdAlterRoleMember:
        // after every new role: a role granted may be created after the one it is granted to
        if (dynamic_cast<TOracleRole*>(Obj) || dynamic_cast<TOracleUser*>(Obj)) {
            auto W = CreateScriptWriter(Obj, 8);
            PrepareScriptWriter(W.get());
            // DescribeGrantedRoles reports whether there was anything to grant. Without that test
            // an empty result would still be handed over to the manager.
            if (W && W->DescribeGrantedRoles()) AssignAllScripts(W.get(), false);
        } else if (TBaseObject* Grantee = D->SrcTable ? D->SrcTable : D->TgtTable;
                   Grantee && dynamic_cast<TOracleAssignedRole*>(Obj)) {
            // a changed role: the grants it gained or lost
            auto W = CreateScriptWriter(Grantee, 8);
            PrepareScriptWriter(W.get());
            // Both sides are passed, and either cast may give null when the role is assigned on
            // one side only. The writer needs the pair to tell a grant gained from one lost. The
            // grantee is taken from the source if possible and otherwise from the target.
            if (W && W->DescribeRoleGrantChange(Grantee, dynamic_cast<TOracleAssignedRole*>(D->SrcDepend),
                                                dynamic_cast<TOracleAssignedRole*>(D->TgtDepend)))
                AssignAllScripts(W.get(), false);
        }
        return true;
    case tdAlterExtProp:
    case tdCreateExtProp:
        DescribePropsScript(Parent, dynamic_cast<TExtendedProperty*>(Obj),
                            D->CreateAction == tdAlterExtProp ? sAlter : sCreate);
        return true;
    case tdAlterPerm:
    case tdCreatePerm:
        DescribePermScript(Parent, dynamic_cast<TPermission*>(Obj), D->CreateAction == tdAlterPerm ? sAlter : sCreate);
        return true;
    default:
        return false;
    }
}

void TOracleScriptManager::AlterUDTColumn(TDependItem* D, bool AsCreate) {
    // Going up uses the new column from the source, going down the existing column of the target.
    // A step without a column on the side it needs does nothing.
    auto* C = dynamic_cast<TColumn*>(AsCreate ? D->SrcDepend : D->TgtDepend);
    if (!C) return;
    if (AsCreate) {
        // Nothing is written on the way up. The column change is queued with both sides, and after
        // it a step for the table as a whole, so that the second can build on the first.
        NewScript(C, C->InTable, D->TgtDepend, D->TgtTable, tdNone, tdAlterColumn, false);
        NewCreateScript(C->InTable, nullptr, tdUpdateTableCreates);
        return;
    }
    auto W = CreateScriptWriter(C->InTable, 0);
    ByHintMode(W.get());
    // The way down writes at once through the table writer of the target column's own table.
    TableWriting(W.get())->DescribeAlterDataType(C, false);
    AssignAllScripts(W.get(), false);
}

void TOracleScriptManager::DescribeTableRecreate(TBaseScript* W, TBaseList* Insert, TBaseObject* Target) {
    TOracleTableWriting* T = TableWriting(static_cast<TOracleScript*>(W));
    // The column list is set on the writer before the table is described and taken off again right
    // after, so it applies to this one re-creation and does not linger when the writer is used
    // further.
    T->UseInsertColumns(Insert);
    T->DescribeAsReCreate(dynamic_cast<TBaseTable*>(Target));
    T->UseInsertColumns(nullptr);
}

// Brings an existing object to the source's definition in one of three ways: a special path for
// its type, a complete new description, or the same description in alter form. Without a source
// object or a writer nothing happens.
void TOracleScriptManager::AlterDefinition(TBasicObject* Source, TBasicObject* Target) {
    auto* S = dynamic_cast<TBaseObject*>(Source);
    if (!S) return;
    auto W = CreateClassScriptWriter(S);
    if (!W) return;
    ByHintMode(W.get());
    W->AddExistsDrops = true;
    W->AddNotExistCheck = true;
    switch (S->ObjectType) {
    case otCatalog:
        W->AsAlter = true;
        // Written to the post-transaction section, as DescribeObjectCreate does for a new catalog.
        // The merge then joins the sections before the manager takes them over.
        W->CurrentSetMode = ttTranPost;
        W->Describe();
        W->MergeAllStrs();
        AssignAllScripts(W.get(), false);
        return;
    case otDefault:
        // A default is not altered in place: only the drop of the existing one is queued here,
        // with no create action.
        NewScript(S, nullptr, Target, nullptr, tdDropDefault, tdNone, false);
        return;
    case otMaterializedView:
        if (auto* TV = dynamic_cast<TOracleMaterializedView*>(Target);
            TV && dynamic_cast<TOracleMaterialViewScript*>(W.get())) {
            W->AsAlter = true;
            // The alter form needs the target to compare with. If the target is not a materialized
            // view, the switch is left and the whole view is described below.
            static_cast<TOracleMaterialViewScript*>(W.get())->DescribeAlter(TV);
            W->MergeAllStrs();
            AssignAllScripts(W.get(), true);
            return;
        }
        break;
    default:
        break;
    }
    const auto* F = dynamic_cast<TUserFunction*>(S);
    // Views, procedures, triggers and functions are altered, except functions whose FunctionType
    // is 3, 4 or 5. Type 4, for example, takes the full description below, while type 2 goes on in
    // alter form.
    const bool AsAlter = (S->ObjectType == otView || S->ObjectType == otSP || S->ObjectType == otTrigger ||
                          S->ObjectType == otFunction) &&
                         !(F && F->FunctionType >= 3 && F->FunctionType <= 5);
    if (!AsAlter) {
        W->Describe();
        W->MergeAllStrs();
        AssignAllScripts(W.get(), true);
        return;
    }
    if (!dynamic_cast<TGeneralDefinition*>(S))
        throw EScriptError(QStringLiteral("Describe Std Alter must use a definition type object"));
    W->AsAlter = true;
    // The objects that belong to this one are left out of an alter, since they still exist. The
    // flag is put back to its earlier value after the description.
    const bool Was = W->FIncludeAddionalObjects;
    W->FIncludeAddionalObjects = false;
    W->Describe();
    W->FIncludeAddionalObjects = Was;
    // Unlike the paths above, this one replaces what the manager holds: its lists are emptied and
    // then receive only the writer's standard section.
    ClearAllScripts();
    FScript += W->Script();
}

// ---- table items

void TOracleScriptManager::DescribeRawTableItemScript(TBasicObject* SourceItem, TBasicObject* TargetItem,
                                                      TBaseObject* SourceTable, TBaseObject* TargetTable,
                                                      TScriptMode Mode, TDescription Action) {
    ClearAllScripts();
    // A postponed drop may arrive with only its source side filled in. It is forced into drop
    // mode, and the source item and table stand in for a missing target.
    if (Action == tdDropConstraintLater) {
        Mode = sDrop;
        if (!TargetItem) TargetItem = SourceItem;
        if (!TargetTable) TargetTable = SourceTable;
    }
    if (Mode == sDrop) {
        if (!TargetTable && !TargetItem)
            throw EScriptError(QStringLiteral("Cannot Process DROP request for target object because its null"));
        TBaseObject* Table = TargetTable ? TargetTable : TableOf(TargetItem);
        const bool ReCreate = Action == tdCreateTableItem;
        // Completes a drop that is half of a re-creation. It looks for the same name in the source
        // list and queues a create for the first match. If the target's IX_A is dropped and the
        // source has an IX_A, the source's version is queued; if not, the item stays dropped.
        auto Requeue = [&](const QString& Name, TBaseList* List) {
            if (!ReCreate || !SourceTable) return;
            for (TPersistent* P : *List)
                if (auto* B = dynamic_cast<TBasicObject*>(P); B && ItemName(B) == Name) {
                    NewCreateScript(B, SourceTable, tdCreateTableItem);
                    return;
                }
        };
        if (auto* X = dynamic_cast<TExtendedProperty*>(TargetItem)) {
            // Comments and permissions are not written here but passed on as tdDropProperty and
            // tdDropPerm, which DescribeKindDropStep answers with the methods made for them.
            NewDropScript(X, Table, tdDropProperty);
            return;
        }
        if (auto* P = dynamic_cast<TPermission*>(TargetItem)) {
            NewDropScript(P, Table, tdDropPerm);
            return;
        }
        auto W = CreateScriptWriter(Table, 0);
        PrepareScriptWriter(W.get());
        if (auto* C = dynamic_cast<TColumn*>(TargetItem)) {
            TableWriting(W.get())->DescribeColumnDrop(C);
        } else if (auto* K = dynamic_cast<TForeignKey*>(TargetItem)) {
            // The writer's sections are handed over first because DescribeFKDrop works without
            // this writer, and the common hand-over at the end of the branch is skipped.
            AssignAllScripts(W.get(), false);
            DescribeFKDrop(K);
            return;
        } else if (auto* I = dynamic_cast<TOracleIndex*>(TargetItem)) {
            W->CheckForDependAction(I, dsDropping);
            W->DescribeDropIndex(I);
            if (auto* ST = dynamic_cast<TBaseColumnObject*>(SourceTable)) Requeue(I->IndexName(), ST->Indexes());
        } else if (auto* X = dynamic_cast<TOracleConstraint*>(TargetItem)) {
            // The constraint goes in the pre section, ahead of the standard statements, and the
            // mode is restored for whatever follows.
            W->CurrentSetMode = ttPre;
            W->DescribeDropConstraint(X);
            W->CurrentSetMode = ttStd;
            // Check constraints are kept in a list apart from the other constraints, so the type
            // decides where the source's version is searched.
            if (auto* ST = dynamic_cast<TBaseTable*>(SourceTable))
                Requeue(X->ConstraintName, X->ConstraintType == ctCheck ? ST->CheckConstraints() : ST->Constraints());
        } else if (auto* T = dynamic_cast<TTrigger*>(TargetItem)) {
            AssignAllScripts(W.get(), true);
            // The drop text comes from a writer of its own and arrives as one string. It is split
            // because the manager's lists hold single lines.
            FPreScript += SplitLines(DescribeDropTriggerText(T));
            if (TBaseList* L = TriggersOf(SourceTable)) Requeue(T->ReadName(), L);
            return;
        } else {
            // An unknown item leaves a visible line in the script instead of stopping the whole
            // run.
            W->AddStr(QStringLiteral("** ERROR ** Unknown script object ") +
                          (TargetItem ? TargetItem->ClassName() : QStringLiteral("NA")),
                      teNo, ttPre);
        }
        AssignAllScripts(W.get(), true);
        return;
    }
    if (!SourceItem) throw EScriptError(QStringLiteral("Schema Object in Table Item Script is Nil"));
    TBaseObject* Table = SourceTable ? SourceTable : TableOf(SourceItem);
    // With no table from the step or the item, an item that is itself a schema object takes the
    // table's place, so the writer below still has something to work on.
    if (!Table) Table = dynamic_cast<TBaseObject*>(SourceItem);
    const QString TableDisplay = Table ? Table->DisplayName() : QString();
    if (auto* T = dynamic_cast<TTrigger*>(SourceItem)) {
        auto TW = CreateScriptWriter(T, 7);
        PrepareScriptWriter(TW.get());
        TW->AsAlter = Mode == sAlter;
        TW->Describe();
        AssignAllScripts(TW.get(), true);
        return;
    }
    if (auto* P = dynamic_cast<TExtendedProperty*>(SourceItem)) {
        DescribePropsScript(Table, P, Mode);
        return;
    }
    if (auto* P = dynamic_cast<TPermission*>(SourceItem)) {
        DescribePermScript(Table, P, Mode);
        return;
    }
    // The step concerns the table's own properties when the item and its table are the same object
    // and both sides are Oracle tables. Only then may the later code cast TargetTable without a
    // check.
    const bool TableItself = SourceItem == SourceTable && dynamic_cast<TOracleTable*>(SourceItem) &&
                             dynamic_cast<TOracleTable*>(TargetTable);
    // What remains can be scripted only if it is the table itself, a foreign key, a constraint or
    // an index. A plain column ends here too; column changes run through DescribeColumnsAdd,
    // DescribeColumnDrop and DescribeColumnAlter.
    if (!TableItself && !dynamic_cast<TForeignKey*>(SourceItem) && !dynamic_cast<TOracleConstraint*>(SourceItem) &&
        !dynamic_cast<TOracleIndex*>(SourceItem)) {
        const QString Marker = (Mode == sCreate ? QStringLiteral("-- ERROR CANNOT CREATE TABLE ITEM ")
                                                : QStringLiteral("-- ERROR Alter ")) +
                               SourceItem->ClassName();
        FScript += Marker;
        // the marker alone stands easily overlooked in a long script
        AddAlert(esBad, QStringLiteral("Unknown Object"),
                 QStringLiteral("%1 of %2 cannot be scripted: %3").arg(SourceItem->DisplayName(), TableDisplay, Marker),
                 -1, ItemName(SourceItem), false);
        return;
    }
    auto W = CreateScriptWriter(Table, 0);
    ByHintMode(W.get());
    W->AddExistsDrops = false;
    W->AddNotExistCheck = true;
    if (Mode == sAlter) W->AsAlter = true;
    if (TableItself) {
        if (Action == tdAlterTableItemEx)
            TableWriting(W.get())->DescribeOtherTableProperties(static_cast<TOracleTable*>(TargetTable));
    } else if (auto* K = dynamic_cast<TForeignKey*>(SourceItem)) {
        // A changed foreign key is replaced within one writer: the target's key is dropped, then
        // the source's key is written. In create mode only the second part runs.
        if (Mode == sAlter)
            if (auto* TK = dynamic_cast<TForeignKey*>(TargetItem)) TableWriting(W.get())->DescribeDropFK(TK);
        TableWriting(W.get())->DescribeFK(K, false);
    } else if (auto* X = dynamic_cast<TOracleConstraint*>(SourceItem)) {
        // Tested before the mode because this action arrives in create form. The constraint is
        // changed in place, and an empty R means there is nothing to change.
        if (Action == tdAlterOraConstraint) {
            W->DoShowPrint(
                QStringLiteral("Constraint %1.%2").arg(Table ? Table->ReadOwner() : QString(), X->ConstraintName),
                false);
            QString R;
            W->DescribeAlterConstraint(X, dynamic_cast<TOracleConstraint*>(TargetItem), R);
            if (!R.isEmpty()) W->AddStr(R, teSemi);
        } else if (Mode == sCreate) {
            W->DoShowPrint(QStringLiteral("Constraint %1 on %2").arg(X->ConstraintName, TableDisplay), false);
            QString R;
            W->DescribeConstraint(X, Table, false, R);
            if (!R.isEmpty()) W->AddStr(R, teSemi);
        } else {
            auto* TI = dynamic_cast<TIndex*>(TargetItem);
            // Any other change to a constraint is a replacement: the drop of the target is queued
            // first and the create of the source after it, so that the name is free again. The
            // action is tdDropSpatialIndex if the target item is a spatial index, and
            // tdDropTableItem for everything else.
            NewScript(nullptr, nullptr, TargetItem, TargetTable,
                      TI && TI->IndexType == itSpatial ? tdDropSpatialIndex : tdDropTableItem, tdNone, false);
            NewCreateScript(SourceItem, SourceTable, tdCreateTableItem);
        }
    } else if (auto* I = dynamic_cast<TOracleIndex*>(SourceItem)) {
        if (Mode == sCreate) {
            W->DoShowPrint(QStringLiteral("Index %1 on %2").arg(I->IndexName(), TableDisplay), false);
            QString R;
            W->DescribeIndex(I, Table, false, false, 0, false, R);
            if (!R.isEmpty()) W->AddStr(R, teSemi);
        } else {
            auto* TI = dynamic_cast<TIndex*>(TargetItem);
            // An altered index is replaced in the same way as an altered constraint, with the drop
            // queued ahead of the create.
            NewScript(nullptr, nullptr, TargetItem, TargetTable,
                      TI && TI->IndexType == itSpatial ? tdDropSpatialIndex : tdDropTableItem, tdNone, false);
            NewCreateScript(SourceItem, SourceTable, tdCreateTableItem);
        }
    }
    AssignAllScripts(W.get(), true);
}

void TOracleScriptManager::DescribeRawObjectItemScript(TBasicObject* SourceItem, TBasicObject* TargetItem,
                                                       TBaseObject* SourceParent, TBaseObject* TargetParent,
                                                       TScriptMode Mode, TDescription Action) {
    Q_UNUSED(Action);
    // Only this call's lines are left in the manager, so the caller can take them as the text of
    // this one item.
    ClearAllScripts();
    if (Mode == sDrop) {
        if (auto* I = dynamic_cast<TIndex*>(TargetItem)) {
            FPreScript += SplitLines(DescribeDropIndexText(I));
        } else if (auto* X = dynamic_cast<TOracleConstraint*>(TargetItem)) {
            // The parent named by the step comes first; the constraint's own table is used only
            // when there is none.
            auto W = CreateScriptWriter(TargetParent ? TargetParent : TableOf(X), 9);
            PrepareScriptWriter(W.get());
            W->DescribeDropConstraint(X);
            AssignAllScripts(W.get(), true);
        } else if (auto* T = dynamic_cast<TTrigger*>(TargetItem)) {
            FPreScript += SplitLines(DescribeDropTriggerText(T));
        } else if (auto* P = dynamic_cast<TExtendedProperty*>(TargetItem)) {
            DescribePropsScript(TargetParent, P, sDrop);
        } else {
            FPreScript += QStringLiteral("** ERROR ** Unknown script object ") +
                          (TargetItem ? TargetItem->ClassName() : QStringLiteral("NA"));
            AddAlert(esBad, QStringLiteral("Unknown Object"),
                     QStringLiteral("%1 cannot be dropped by the script")
                         .arg(TargetItem ? TargetItem->DisplayName() : QStringLiteral("NA")),
                     -1, ItemName(TargetItem), true);
        }
        return;
    }
    if (!SourceItem) throw EScriptError(QStringLiteral("Schema Object in Object Item Script is Nil"));
    // A schema object of its own, other than a table or a trigger, is not treated as an item of
    // its parent: it is scripted as a whole, in create and alter mode alike.
    if (dynamic_cast<TBaseObject*>(SourceItem) && !dynamic_cast<TOracleTable*>(SourceItem) &&
        !dynamic_cast<TTrigger*>(SourceItem)) {
        DescribeScriptAsCreate(SourceItem, !AsFinalScript);
        return;
    }
    TBaseObject* Owner = SourceParent ? SourceParent : TableOf(SourceItem);
    auto W = dynamic_cast<TOracleView*>(Owner) ? CreateScriptWriter(Owner, 5) : CreateScriptWriter(Owner, 9);
    ByHintMode(W.get());
    const QString OwnerName = Owner ? Owner->DisplayName() : QString();
    if (auto* I = dynamic_cast<TOracleIndex*>(SourceItem)) {
        QString R;
        // The text is produced once into R, and the branches below decide whether and where it is
        // written.
        W->DescribeIndex(I, Owner, false, false, 0, false, R);
        if (Mode == sCreate) {
            W->AddStr(R, teSemi);
        } else if (auto* TI = dynamic_cast<TOracleIndex*>(TargetItem); TI && TI->Disabled == I->Disabled) {
            // The target's index is dropped in the pre section and the new one created in the post
            // section, so the standard statements run between the two and the old name is free by
            // then.
            W->CurrentSetMode = ttPre;
            W->DescribeDropIndex(TI);
            W->CurrentSetMode = ttPost;
            W->AddStr(R, teSemi);
            W->CurrentSetMode = ttStd;
        }
    } else if (auto* T = dynamic_cast<TTrigger*>(SourceItem)) {
        W->DoShowPrint((Mode == sCreate ? QStringLiteral("Trigger %1 on %2") : QStringLiteral("Alter Trigger %1 on %2"))
                           .arg(T->DisplayName(), OwnerName),
                       false);
        auto TW = CreateScriptWriter(T, 7);
        PrepareScriptWriter(TW.get());
        TW->AsAlter = Mode == sAlter;
        TW->Describe();
        // The trigger has its own writer. Its lines are added to W after the notice, so that both
        // reach the manager in one hand-over and in this order.
        W->AddAllStrs(TW.get(), true, true);
    } else {
        W->AddStr((Mode == sCreate ? QStringLiteral("-- Create a new ") : QStringLiteral("-- Alter ")) +
                      SourceItem->ClassName(),
                  teNo);
    }
    AssignAllScripts(W.get(), true);
}

QString TOracleScriptManager::DescribeIndexScriptText(TBasicObject* Index) {
    auto* I = dynamic_cast<TOracleIndex*>(Index);
    if (!I) return QString();
    auto W = CreateScriptWriter(I->InTableView, 9);
    W->ScriptWithMapping = true;
    QString R;
    W->DescribeIndex(I, I->InTableView, false, false, 0, false, R);
    if (!R.isEmpty()) W->AddStr(R, teSemi);
    AssignAllScripts(W.get(), true);
    // DescribeIndex only fills R, so the statement is added to the writer first and then read from
    // the manager's lists, with the pre section in front.
    return Text(FPreScript) + Text(FScript);
}

QString TOracleScriptManager::DescribeDropTriggerText(TBasicObject* Trigger) {
    auto W = CreateMappedWriter(Trigger, 7);
    W->CurrentSetMode = ttPre;
    W->DescribeDrop(Trigger);
    // The drop was written in the pre section. The sections are joined before the text is read, so
    // callers get one string, which they split again for their own lists.
    W->MergeAllStrs();
    return W->ScriptAsText();
}

QString TOracleScriptManager::DescribeCreateTableItem(TBasicObject* Object) {
    // Triggers have requests of their own and give no text here. An item that is neither a
    // trigger, a column nor an Oracle index is an error.
    if (dynamic_cast<TTrigger*>(Object)) return QString();
    auto* C = dynamic_cast<TColumn*>(Object);
    auto* I = dynamic_cast<TOracleIndex*>(Object);
    if (!C && !I)
        throw EScriptError(
            QStringLiteral("Create Table Item - inbound objects is not a constraint or index as expected"));
    TBaseObject* Table = TableOf(Object);
    QString R;
    if (C) {
        auto W = CreateScriptWriter(Table, 0);
        W->ShowPrint = true;
        W->DoShowPrint(QStringLiteral("Column %1 on %2").arg(C->ColName, Table ? Table->DisplayName() : QString()),
                       false);
        auto Col = CreateScriptWriter(C, 1);
        if (auto* CW = dynamic_cast<TOracleColumnWriting*>(Col.get()))
            R = CW->DescribeColName(false) + CW->DescribeDataType(false) + CW->DescribeAdditional(false, false);
        AssignAllScripts(W.get(), true);
    } else if (!Table) {
        // An index without an owner cannot be scripted, so the message itself becomes the result
        // and is also added to the script below.
        R = QStringLiteral("Internal Problem: Dont understand who owns this index or even if the index has an "
                           "owner... ") +
            I->IndexName();
    } else {
        auto W = CreateScriptWriter(Table, 9);
        W->ShowPrint = true;
        W->AsAlter = true;
        W->DoShowPrint(QStringLiteral("Creating Index %1 on %2").arg(I->IndexName(), Table->DisplayName()), false);
        W->DescribeIndex(I, Table, false, false, 0, false, R);
        AssignAllScripts(W.get(), true);
    }
    // The text goes both to the caller and into FScript, after the notice that the writer has
    // already handed over.
    if (!R.isEmpty()) FScript += SplitLines(R);
    return R;
}

void TOracleScriptManager::DescribeForeignKey(TBaseScript* W, TForeignKey* Key) {
    // This and the hooks for columns and foreign keys below need a table writer; TableWriting
    // throws for any other.
    TableWriting(static_cast<TOracleScript*>(W))->DescribeFK(Key, false);
}

void TOracleScriptManager::DescribeForeignKeyDrop(TBaseScript* W, TForeignKey* Key) {
    TableWriting(static_cast<TOracleScript*>(W))->DescribeDropFK(Key);
}

void TOracleScriptManager::DescribeIndexDrop(TBaseScript* W, TIndex* Index) {
    // Dropping an index is a method of the general writer, so no table writer is needed. An index
    // that is not an Oracle one is skipped.
    if (auto* I = dynamic_cast<TOracleIndex*>(Index)) static_cast<TOracleScript*>(W)->DescribeDropIndex(I);
}

void TOracleScriptManager::DescribeColumnsAdd(TBaseScript* W, const QList<TBasicObject*>& Columns) {
    TBaseList Cols(QStringLiteral("Columns"));
    // The columns belong to their schema. Without this the temporary list would delete them when
    // it goes out of scope.
    Cols.OwnsObjects = false;
    for (TBasicObject* C : Columns)
        Cols.Add(C);
    TableWriting(static_cast<TOracleScript*>(W))->DescribeColumnAdd(&Cols);
}

void TOracleScriptManager::DescribeColumnDrop(TBaseScript* W, TBasicObject* Column) {
    TableWriting(static_cast<TOracleScript*>(W))->DescribeColumnDrop(dynamic_cast<TColumn*>(Column));
}

void TOracleScriptManager::DescribeColumnAlter(TBaseScript* W, TColumn* Column, int Mode, const QString& OldName) {
    // Mode reaches the writer unchanged. This class passes 4 for the LONG conversion, 300 with the
    // old name for a rename, 1 and 301 for nullability and 0 for collation.
    TableWriting(static_cast<TOracleScript*>(W))->DescribeColumnAlter(Column, Mode, OldName);
}

QString TOracleScriptManager::AlterTableHeading(TBaseTable* Table) const {
    return Table ? QStringLiteral("\r\nREM Altering Table %1").arg(Table->DisplayName())
                 : QStringLiteral("\r\nREM Altering Table Structure");
}

bool TOracleScriptManager::DescribeColumnTypeAlter(TBaseScript* W, TColumn* Source, TColumn* Target) {
    // The target's column comes first because the conversion runs from the type it has now to the
    // source's type. Every other type change is left to the base class.
    if (!OracleLongToLob(Target, Source)) return TKindScriptManager::DescribeColumnTypeAlter(W, Source, Target);
    // the conversion takes no other attribute: the nullability follows on its own
    DescribeColumnAlter(W, Source, 4, QString());
    return false;
}

void TOracleScriptManager::DescribeColumnAlterRest(TBaseScript* S, TBaseScript* T, TColumn* Source, TColumn* Target,
                                                   unsigned Bits, bool Whole) {
    // A rename goes to T, separate from the other changes, and is left out when there is no T. The
    // old name is passed because the column still carries it in the target.
    if ((Bits & 0x1) && T) DescribeColumnAlter(T, Source, 300, Target->ColName);
    // Whole means the column has already been written with all its attributes, so only the rename
    // above was still open.
    if (Whole) return;
    // The source is NOT NULL and the target nullable: mode 1. The opposite case is mode 301. With
    // Bits 0x1000001 and Whole false, the rename comes first and then mode 1.
    if (Bits & 0x1000000)
        DescribeColumnAlter(S, Source, 1, QString());
    else if (Bits & 0x800000)
        DescribeColumnAlter(S, Source, 301, QString());
    if (Bits & 0x80000) DescribeColumnAlter(S, Source, 0, QString());
}

// ---- whole objects

void TOracleScriptManager::DescribeTableCreateRest(TBaseScript* W, TBaseObject* Table, bool AddNewScriptItems) {
    // In scripter mode the parts around a table become separate steps, queued in this order. In
    // other modes nothing is queued here.
    if (GenScriptMode == gsmScripter && AddNewScriptItems)
        for (TDescription Step : {tdCreateChecks, tdCreateTriggers, tdCreateExtProps, tdCreatePerms})
            NewCreateScript(Table, nullptr, Step);
    Describe_CreateAllFks(Table);
    // The lists are emptied after the call for the foreign keys, so what the manager holds at the
    // end is the table's standard section alone.
    ClearAllScripts();
    FScript += W->Script();
}

void TOracleScriptManager::DescribeObjectCreate(TBaseScript* W, TBaseObject* Obj) {
    // A catalog is written after the transaction; PrepareDropWriter places its drop before the
    // transaction. The mode has to be set before Describe writes its first line.
    if (Obj->ObjectType == otCatalog) W->CurrentSetMode = ttTranPost;
    W->Describe();
    if (GenScriptMode == gsmScripter && Obj->ObjectType == otView) NewCreateScript(Obj, nullptr, tdCreateTriggers);
}

bool TOracleScriptManager::DropsAsView(const TBaseObject* Obj) const {
    // Oracle does not accept DROP VIEW for a materialized view, so it must not take the common
    // view path.
    return !dynamic_cast<const TOracleMaterializedView*>(Obj);
}

void TOracleScriptManager::PrepareDropWriter(TBaseScript* W, const TBaseObject* Obj) const {
    W->ShowPrint = true;
    if (Obj->ObjectType == otCatalog) W->CurrentSetMode = ttTranPre;
}

void TOracleScriptManager::DescribeScriptAsCreate(TBasicObject* SchemaObject, TBaseObject* SchemaParent,
                                                  bool AddNewScriptItems) {
    Q_UNUSED(AddNewScriptItems);
    if (!SchemaObject) return;
    // With a view as parent, the view writer handles an index or a trigger. Another kind of child
    // adds no statement, and the method ends here either way.
    if (auto* V = dynamic_cast<TOracleView*>(SchemaParent)) {
        auto W = CreateScriptWriter(V, 5);
        ByHintMode(W.get());
        if (auto* I = dynamic_cast<TOracleIndex*>(SchemaObject)) {
            W->DoShowPrint(QStringLiteral("Index %1 on %2").arg(I->IndexName(), V->DisplayName()), false);
            QString R;
            W->DescribeIndex(I, V, false, false, 0, false, R);
            if (!R.isEmpty()) W->AddStr(R, teSemi);
        } else if (auto* T = dynamic_cast<TTrigger*>(SchemaObject)) {
            W->DescribeTrigger(T);
        }
        AssignAllScripts(W.get(), true);
        return;
    }
    // Without a view as parent only stored procedures are written here; other objects leave the
    // manager's lists as they are.
    if (dynamic_cast<TStoredProcedure*>(SchemaObject)) {
        auto W = CreateScriptWriter(SchemaObject, 3);
        ByHintMode(W.get());
        W->Describe();
        AssignAllScripts(W.get(), true);
    }
}

QString TOracleScriptManager::Describe_CreateAllExtProps(TBasicObject* SchemaObject) {
    auto W = CreateScriptWriter(SchemaObject, 9);
    W->ScriptWithMapping = true;
    TBaseList* Props = PropertiesOf(SchemaObject);
    if (!Props) {
        // an item of a table: its comments are kept with the table
        TBaseObject* Table = TableOf(SchemaObject);
        // PropertiesOf accepts a null table, so an item without an owner simply finds no comments.
        if (TBaseList* All = PropertiesOf(Table)) {
            for (TExtendedProperty* P : ItemsOf<TExtendedProperty>(All))
                if (P->DisplayName().contains(ItemName(SchemaObject), Qt::CaseInsensitive)) W->DescribeExtendedProp(P);
        }
    } else {
        W->DescribeExtProperties(Props);
    }
    // The heading is added only after something was written, so an object without comments leaves
    // no lone heading behind.
    if (W->Script().isEmpty()) return QString();
    W->Script().prepend(QStringLiteral("REM Comments"));
    AssignAllScripts(W.get(), false);
    return W->ScriptAsText();
}

// Writes one permission or, for a table with no permission named, the whole list in create and
// alter mode. A drop needs a named permission.
void TOracleScriptManager::DescribePermScript(TBasicObject* SchemaObject, TPermission* Permission, TScriptMode Mode) {
    auto W = CreateScriptWriter(SchemaObject, 9);
    W->ScriptWithMapping = true;
    W->AsAlter = Mode == sAlter;
    if (auto* P = dynamic_cast<TOraclePermission*>(Permission)) {
        if (Mode == sDrop)
            W->DescribeDropPermission(P);
        else
            W->DescribePermission(P);
    } else if (!Permission && Mode != sDrop && dynamic_cast<TBaseTable*>(SchemaObject)) {
        W->DescribePermissions(PermissionsOf(SchemaObject));
    }
    // The sections are appended to the manager's lists directly, so lines that are already there
    // stay.
    FPreScript += W->PreScript();
    FScript += W->Script();
    FPostScript += W->PostScript();
}

void TOracleScriptManager::DescribePropsScript(TBasicObject* SchemaObject, TExtendedProperty* ExtProperty,
                                               TScriptMode Mode) {
    // Callers pass the result of a cast straight in, so null is an ordinary case here and means
    // there is nothing to write.
    if (!ExtProperty) return;
    auto W = CreateScriptWriter(SchemaObject, 9);
    W->ScriptWithMapping = true;
    if (Mode == sDrop) {
        // A comment is dropped in the pre section and written in the post section, when the object
        // it describes has already been created by the standard statements.
        W->CurrentSetMode = ttPre;
        W->DescribeDropExtendedProperty(ExtProperty);
    } else {
        W->AsAlter = Mode == sAlter;
        W->CurrentSetMode = ttPost;
        W->DescribeExtendedProp(ExtProperty);
    }
    AssignAllScripts(W.get(), false);
}

QString TOracleScriptManager::Describe_CreateDB(const QString& Details) {
    Q_UNUSED(Details);
    // The general writer of kind 9 is requested without an object, since the text concerns the
    // database and not one of its items.
    auto W = CreateScriptWriter(nullptr, 9);
    return W->Describe_CreateDB();
}

QString TOracleScriptManager::Describe_Start() {
    auto W = CreateScriptWriter(nullptr, 9);
    // The header comes first and the session settings after it. Missing options are passed on as
    // null.
    QString R =
        HeaderCommentLines(FOptions ? FOptions->ReadScriptOptions() : nullptr, FTargetSchema, ScriptTimeStamp());
    const QString Settings = W->DescribeScriptStartSettings();
    if (!Settings.isEmpty()) R += Settings;
    return R;
}

QString TOracleScriptManager::Describe_DataAction(TBaseObject* SchemaObject, TDescDataAction DataAction) {
    auto W = CreateScriptWriter(SchemaObject, 9);
    // Oracle writes no identity switch: the line stays empty
    FScript += W->DescribeSetIdent(SchemaObject, DataAction == ddaSetIdentOFF);
    return QString();
}

bool TOracleScriptManager::GetDependentItems(TBasicObject* SchemaObject, QStringList& ADependList, bool IgnoreFK) {
    auto W = CreateClassScriptWriter(SchemaObject);
    // False means no writer exists for the object, and the caller's list is left as it was. With
    // true the list may still be empty.
    if (!W) return false;
    W->ScriptWithMapping = true;
    W->GetDependentItems(ADependList, IgnoreFK);
    return true;
}

std::unique_ptr<TOracleScriptManager> MakeOracleDefinitionManager(TSchema* Schema, TOptions* Options) {
    // No target is needed to describe single objects. A schema that is null or not Oracle raises
    // the constructor's exception, and the caller owns the returned manager.
    auto M = std::make_unique<TOracleScriptManager>(Schema, nullptr);
    M->UseForDefinitions(Options);
    return M;
}
