// Step dispatch of the SQL Server script manager: which operation and writer serve each step kind, and the step
// operations that set up one writer, call it and merge its sections.

#include "sqlserver/sync/sql_script_manager.h"

#include "core/base/errors.h"
#include "core/base/usage_trace.h"
#include "core/model/alert_list.h"
#include "core/model/base_schema.h"
#include "core/model/base_table.h"
#include "core/model/column.h"
#include "core/model/constraint.h"
#include "core/model/general_definition.h"
#include "core/model/permission.h"
#include "core/options/compare_options.h"
#include "core/options/options.h"
#include "schema/sqlserver/sqlserver_base.h"
#include "schema/sqlserver/sqlserver_code.h"
#include "schema/sqlserver/sqlserver_index.h"
#include "schema/sqlserver/sqlserver_table.h"
#include "sqlserver/script/script_object_lists.h"
#include "sqlserver/script/sql_code_script.h"
#include "sqlserver/script/sql_script.h"
#include "sqlserver/script/sql_table_script.h"
#include "sqlserver/script/sql_type_script.h"
#include "sqlserver/script/sql_writer_support.h"

#include <QMetaEnum>

namespace {

// Gives the enumerator's name for use in messages, read from Qt's meta-object data. valueToKey
// answers null for a value that has no key, and fromLatin1 makes an empty string of that, so such
// a message shows no name instead of failing.
QString StepName(TDescription D) {
    return QString::fromLatin1(QMetaEnum::fromType<TDescription>().valueToKey(D));
}

// The line break goes between entries and not after the last one. An empty list gives an empty
// string, which the callers hand back as the answer for a step without text.
QString Joined(const QStringList& L) {
    return L.join(QStringLiteral("\r\n"));
}

// Answers the object's own index list, not a copy. Null means the object is neither kind that
// carries indexes, which differs from an empty list: the callers leave early on null.
TBaseList* TableOrViewIndexes(TBasicObject* Obj) {
    if (auto* T = dynamic_cast<TBaseColumnObject*>(Obj)) return T->Indexes();
    if (auto* V = dynamic_cast<TSQLView*>(Obj)) return V->Indexes();
    return nullptr;
}

TBaseList* TableOrViewTriggers(TBasicObject* Obj) {
    if (auto* T = dynamic_cast<TBaseTable*>(Obj)) return T->Triggers();
    if (auto* V = dynamic_cast<TSQLView*>(Obj)) return V->Triggers();
    return nullptr;
}

// Both tests must hold: the index is of the class that carries XMLPrimaryIndex, and its type is
// one of the two XML types. The const parameter lets the drop loops ask without changing the
// index.
bool IsXmlIndex(const TIndex* I) {
    return dynamic_cast<const TSQL2005Index*>(I) && (I->IndexType == itPXML || I->IndexType == itXML);
}

// The step kinds whose text is one operation on the object.
struct TObjectStep {
    TDescription Kind;
    // A pointer to member, called on the manager that runs the step. The operation receives the
    // step's object untyped, so each operation casts it to the class it needs and mostly answers
    // an empty string when the cast fails.
    QString (TSQLScriptManager::*Text)(TBasicObject*);
};

// Searched from the top by the object overload of Describe before its switch, so a kind listed
// here never reaches a case there. Several kinds may share an operation: tdAlterAuth and
// tdCreateAuth both run DescribeAlterAuthStep, and tdUnbindRule and tdDropRule both run
// DescribeDropRuleScript. To add a kind that needs just its object, add a row; a kind that needs a
// flag or a second object belongs in a switch.
const TObjectStep ObjectSteps[] = {
    {tdEarlyDropRole, &TSQLScriptManager::DescribeEarlyDropRole},
    {tdAlterAuth, &TSQLScriptManager::DescribeAlterAuthStep},
    {tdCreateAuth, &TSQLScriptManager::DescribeAlterAuthStep},
    {tdAlterCommon, &TSQLScriptManager::DescribeCommonAlterStep},
    {tdDropAllProps, &TSQLScriptManager::DescribeDropAllProps},
    {tdDropAllTriggers, &TSQLScriptManager::DescribeTableTriggers},
    {tdDropAllIndexes, &TSQLScriptManager::DescribeTableIndexes},
    {tdDropView, &TSQLScriptManager::DescribeDropObject},
    {tdDropTmpView, &TSQLScriptManager::DescribeDropObject},
    {tdDropCEK, &TSQLScriptManager::DescribeDropCEK},
    {tdCreateTriggers, &TSQLScriptManager::DescribeTriggerText},
    {tdCreateChecks, &TSQLScriptManager::DescribeCheckConstraintsText},
    {tdCreateExtProps, &TSQLScriptManager::Describe_CreateAllExtProps},
    {tdCreatePerms, &TSQLScriptManager::DescribeObjectPermissions},
    {tdCreateAllIndexes, &TSQLScriptManager::DescribeTableAsCreate},
    {tdRefreshObjMod, &TSQLScriptManager::DescribeRefreshModuleStep},
    {tdDisableTrigger, &TSQLScriptManager::DescribeDisableTrigger},
    {tdEnableTrigger, &TSQLScriptManager::DescribeEnableTrigger},
    {tdDropRefFK, &TSQLScriptManager::DescribeFKDrop},
    {tdCreateRefFK, &TSQLScriptManager::DescribeFKCreate},
    {tdNoCheckCreateRefFK, &TSQLScriptManager::DescribeNoCheckFK},
    {tdUnbindDefault, &TSQLScriptManager::DescribeUnbindDefault},
    {tdUnbindRule, &TSQLScriptManager::DescribeDropRuleScript},
    {tdDropRule, &TSQLScriptManager::DescribeDropRuleScript},
    {tdDropRefreshView, &TSQLScriptManager::DescribeRefreshView},
    {tdCreateDefault, &TSQLScriptManager::DescribeColumnDefault},
    {tdBindDefault, &TSQLScriptManager::DescribeColumnDefault},
    {tdReBind, &TSQLScriptManager::DescribeRebindUDT},
};

} // namespace

// Raises an alert instead of throwing, so one step without text does not stop the rest of the
// script. A null object is shown as the database in the message, while the alert's own object name
// stays empty.
void TSQLScriptManager::ReportUnwritten(TDescription Action, const TBasicObject* Object) {
    AddAlert(esBad, QStringLiteral("Script step not written"),
             QStringLiteral("The step %1 for %2 has no script text; script it by hand.")
                 .arg(StepName(Action), Object ? Object->DisplayName() : QStringLiteral("the database")),
             -1, Object ? Object->DisplayName() : QString(), false);
}

// ---- step kind on an object

QString TSQLScriptManager::Describe(TBasicObject* SchemaObject, TDescription Description) {
    AddTrace(3820);
    // The base class is asked first and its text wins when there is any. An empty answer cannot be
    // told from "not handled", so a kind the base handles without returning text still goes on to
    // the table and the switch below.
    QString Result = TScriptManager::Describe(SchemaObject, Description);
    if (!Result.isEmpty()) return Result;
    for (const TObjectStep& Step : ObjectSteps)
        if (Step.Kind == Description) return (this->*Step.Text)(SchemaObject);
    // These kinds put their text in the manager's lists or queue further steps, and Result stays
    // empty. A caller must therefore not read an empty answer as "nothing was written".
    switch (Description) {
    case tdStopDDLTrigger:
    // Both kinds share one operation, and the comparison turns the kind into its Enable flag:
    // tdStartDDLTrigger gives true, tdStopDDLTrigger gives false.
    case tdStartDDLTrigger:
        DescribeDDLTriggerState(SchemaObject, Description == tdStartDDLTrigger);
        break;
    case tdDropDDLTrigger:
    case tdDropSecPolicy:
    case tdDropSequence:
    case tdDropDependObject:
    case tdDropTable:
    case tdDropSBFunc:
    case tdDropObject:
    case tdDropService:
    case tdDropContract:
    case tdDropQueue:
    case tdDropMessageType:
    case tdDropCatalog:
    case tdDropCMK:
    case tdDropSchemaCollection:
    case tdDropPartitionFLater:
    case tdDropPartitionLater:
    case tdDropRole:
    case tdDropSchemaCollectionLater:
    case tdDropSchema:
    case tdDropUser:
        DescribeScriptAsDrop(SchemaObject);
        break;
    case tdDropAllFKs:
        // Writes no text here: each foreign key of the table becomes a queued tdDropRefFK step of
        // its own.
        DropTableFKs(SchemaObject);
        break;
    case tdAlterExtProp:
        // This overload has a single object, so the property is passed both as the object to bind
        // the writer to and as the property to write. Anything that is not an extended property
        // casts to null, and DescribePropsScript then returns at once.
        DescribePropsScript(SchemaObject, dynamic_cast<TExtendedProperty*>(SchemaObject), sAlter);
        break;
    default:
        // The order of the enumerators matters here: a kind up to and including tdTrigger without
        // an operation is passed over silently, and a later one throws. A new enumerator placed
        // before tdTrigger would thus lose its error when nobody handles it.
        if (Description <= tdTrigger) break;
        throw EScriptError(QStringLiteral("No Description found ") + StepName(Description));
    }
    return Result;
}

// ---- queued step

namespace {

// The mode a create-side step writes its item in.
TScriptMode CreateSideMode(TDescription A) {
    // The kinds listed change an item that already exists; the rest fall to sCreate. That includes
    // tdDropConstraintLater, which the create side also sends through here, so the receiver has to
    // look at the action passed along with the mode and not at the mode alone.
    switch (A) {
    case tdAlterTableItem:
    case tdAlterTableItemEx:
    case tdAlterFullTextIndex:
    case tdAlterAssembly:
    case tdAlterObjectItem:
    case tdAlterExtProp:
    case tdAlterPerm:
        return sAlter;
    default:
        return sCreate;
    }
}

} // namespace

// Redo tells the item writer that the same step also acts on its other side, so the drop is one
// half of a change and not a removal for good. ItRedo is held by a scope object around the call,
// which keeps the value tied to this one item.
void TSQLScriptManager::DescribeTableItemDropStep(TDependItem* D, bool Redo) {
    SqlWriterSupport::TValueScope<bool> RedoScope(ItRedo, Redo);
    DescribeRawTableItemScript(D->SrcDepend, D->TgtDepend, D->SrcTable, D->TgtTable, sDrop, D->DropAction);
}

// Passes the step's source and target pairs exactly as stored. The create side's table items
// differ: they go out with the item and table that CreateSourceItem and CreateSourceTable choose.
void TSQLScriptManager::DescribeObjectItemStep(TDependItem* D, TScriptMode Mode, TDescription Action) {
    DescribeRawObjectItemScript(D->SrcDepend, D->TgtDepend, D->SrcTable, D->TgtTable, Mode, Action);
}

// One queued step has two halves, DropAction and CreateAction, and each call writes just the half
// that IsDrop selects. The drop half mostly works on the target's objects and the create half on
// the source's. Both switches end in a default that hands the kind to the object overload, where
// an unknown kind may throw.
void TSQLScriptManager::Describe(TDependItem* D, bool IsDrop) {
    AddTrace(3821);
    if (!D) return;
    if (IsDrop) {
        const TDescription A = D->DropAction;
        switch (A) {
        case tdNone:
        // A column alter writes nothing in the drop half; the create half handles it through
        // ColumnUpdate with both the source and the target column.
        case tdAlterColumn:
            break;
        case tdCreateRole:
            // A create inside the drop half: the role written is the target's, since this half
            // works with TgtDepend.
            DescribeScriptAsCreate(D->TgtDepend, !AsFinalScript);
            break;
        case tdDropProperty:
        case tdReallyDropProperty:
            DescribePropsScript(D->TgtTable, dynamic_cast<TExtendedProperty*>(D->TgtDepend), sDrop);
            break;
        case tdDropPerm:
            DescribePermScript(D->TgtTable, dynamic_cast<TPermission*>(D->TgtDepend), sDrop);
            break;
        case tdDropSecXMLIndex:
        case tdDropXMLIndex:
        case tdDropViewSecIndex:
        case tdDropFullTextIndex:
        case tdDropFullTextIndexCol:
        case tdDropViewIndex:
        case tdDropConstraint:
        case tdDropComputedColumn:
        case tdDropSpatialIndex:
        case tdDropIndex:
        case tdDropPK:
        case tdDropTrigger:
        case tdDropTableItem:
            // A step with tdDropIndex as DropAction and tdCreateTableItem as CreateAction passes
            // true, because the item comes back; with tdNone as CreateAction it passes false.
            DescribeTableItemDropStep(D, D->CreateAction != tdNone);
            break;
        case tdDropFullTextVIndex:
        case tdDropViewTrigger:
        case tdDropObjectItem:
            DescribeObjectItemStep(D, sDrop, A);
            break;
        case tdDropDependObject:
        case tdDropSPLItem:
        case tdDropAssembly:
        case tdDropUDT:
            DescribeScriptAsDrop(D->TgtDepend);
            break;
        case tdDropDefault:
            DescribeDropDefaultScript(D->TgtDepend);
            break;
        case tdStopIndexVer:
            DescribeSysVersioning(D->TgtDepend, D->TgtTable, false);
            break;
        case tdAlterObject:
            DescribeAlterObject(D->SrcDepend, D->TgtDepend);
            break;
        case tdAlterDBChangeTrack:
            DescribeChangeTrackStep(D->TgtDepend);
            break;
        case tdSearchListOff:
            DescribeFullTextStop(D->TgtTable);
            break;
        case tdDropSchemaBoundView:
            // The drop half writes the target's view with its binding removed, and
            // tdCreateSchemaBoundView in the create half writes the source's view with the binding
            // kept. The two kinds belong together as a pair.
            DescribeSchemaBoundAlter(dynamic_cast<TBaseObject*>(D->TgtDepend), true);
            break;
        case tdDropTblChange:
            DescribeTableChangeScript(D->TgtTable);
            break;
        case tdUnBindUDT:
            DescribeUnbindUDT(D->TgtDepend);
            break;
        case tdAlterDownUDT:
            DescribeUDTColumnChange(D, false);
            break;
        case tdFixColsForDropSchemaCol:
            // The collection travels in the step's table slot here and the column in its item
            // slot. The create half's tdRetColsForDropCollect reads the source pair in the same
            // way, with the last argument true.
            DescribeXMLCollectionColumns(D->TgtDepend, D->TgtTable, false);
            break;
        case tdRecreateTableNoEnc:
            DescribeRecreateTable(D->SrcDepend, D->TgtDepend, true);
            break;
        case tdAlterRoleMember:
            DescribeAlterRoleMembers(D->SrcDepend, D->TgtDepend);
            break;
        default:
            // A step may have no target object, and the source's then stands in, so the operation
            // still learns what it is about. When both are missing the operation receives null.
            Describe(D->TgtDepend ? D->TgtDepend : D->SrcDepend, A);
            break;
        }
        return;
    }
    const TDescription A = D->CreateAction;
    // Chosen once by the step itself and used by most cases below. Cases that name SrcDepend or
    // SrcTable directly take the source object as stored.
    TBasicObject* Own = D->CreateSourceItem();
    TBaseObject* OwnTable = D->CreateSourceTable();
    switch (A) {
    case tdNone:
        break;
    case tdCreateRole:
    case tdCreateSchema:
    case tdCreatePartition:
    case tdCreateAssembly:
    case tdCreateCMK:
    case tdCreateCEK:
    case tdCreateSequence:
    case tdCreateSchemaCollection:
    case tdCreateUDTObject:
    case tdCreateObject:
    case tdCreateQueue:
    case tdCreateService:
    case tdCreateMessageType:
    case tdCreateView:
    case tdCreateSPLItem:
    case tdCreateSecPolicy:
    case tdCreateCatalog:
        DescribeScriptAsCreate(Own, !AsFinalScript);
        break;
    case tdDropTableItem:
        // The mirror of the drop half's call: here the item counts as redone when the step also
        // carries a drop action.
        DescribeTableItemDropStep(D, D->DropAction != tdNone);
        break;
    case tdSetFileStream:
        DescribeSetFileStream(D->SrcTable, D->SrcDepend, D->TgtDepend);
        break;
    case tdCreateEarlyArchiveObject:
    case tdRecreateTable:
    case tdCreateArchiveObject:
    case tdRecreateTableNoEnc:
        // Four kinds lead to the same re-creation, and just tdRecreateTableNoEnc sets the flag
        // that takes column encryption off.
        DescribeRecreateTable(D->SrcDepend, D->TgtDepend, A == tdRecreateTableNoEnc);
        break;
    case tdRetColsForDropCollect:
        DescribeXMLCollectionColumns(D->SrcDepend, D->SrcTable, true);
        break;
    case tdAlterRoleMember:
        DescribeAlterRoleMembers(D->SrcDepend, D->TgtDepend);
        break;
    case tdAlterUpUDT:
        DescribeUDTColumnChange(D, true);
        break;
    case tdCreateSchemaBoundView:
        DescribeSchemaBoundAlter(dynamic_cast<TBaseObject*>(Own), false);
        break;
    case tdAlterDBChangeTrack:
        // The table writer queues the database switch on its create side.
        DescribeChangeTrackStep(Own);
        break;
    case tdCreateSpecialSchema:
        DescribeSpecialSchema(Own);
        break;
    case tdCreateColumn:
        // The last argument follows the columns given: 1 has a source column only, 2 has both, 3
        // has a target column only. An object that is no column casts to null, so ColumnUpdate has
        // to cope with a missing side.
        ColumnUpdate(dynamic_cast<TColumn*>(Own), nullptr, 1);
        break;
    case tdAlterColumn:
        ColumnUpdate(dynamic_cast<TColumn*>(Own), dynamic_cast<TColumn*>(D->TgtDepend), 2);
        break;
    case tdDropColumn:
        ColumnUpdate(nullptr, dynamic_cast<TColumn*>(D->TgtDepend), 3);
        break;
    case tdUpdateTableCreates:
    case tdUpdateTableDrops:
        // Writes the table from the shared FAlterList, so the column steps that belong to the
        // table have to run before it. DescribeUDTColumnChange queues its steps in that order:
        // tdAlterColumn first, then tdUpdateTableCreates.
        DescribeTableItems(&FAlterList, dynamic_cast<TBaseTable*>(OwnTable), dynamic_cast<TBaseTable*>(D->TgtTable));
        break;
    case tdAlterTableItem:
    case tdAlterTableItemEx:
    case tdAlterFullTextIndex:
    case tdCreateTablePK:
    case tdCreateTableItem:
    case tdCreateTrigger:
    case tdBindRule:
    case tdCreateXMLIndex:
    case tdCreatePXMLIndex:
    case tdCreateSecXMLIndex:
    case tdCreateSecSecXMLIndex:
    case tdCreateFullTextIndex:
    case tdCreateFullTextIndexCol:
    case tdDropConstraintLater:
        DescribeRawTableItemScript(Own, D->TgtDepend, OwnTable, D->TgtTable, CreateSideMode(A), A);
        break;
    case tdAlterAssembly:
    case tdAlterObjectItem:
    case tdCreateObjectItem:
    case tdCreateViewTrigger:
    case tdCreateRule:
    case tdCreateViewIndex:
    case tdCreateSecViewIndex:
        DescribeObjectItemStep(D, CreateSideMode(A), A);
        break;
    case tdAlterDefObject:
    case tdAlterDefView:
    case tdAlterObject:
    case tdAlterCatalog:
        DescribeAlterObject(Own, D->TgtDepend);
        break;
    case tdAlterUDTObject:
        DescribeUDTAsAlter(dynamic_cast<TUDT*>(Own), dynamic_cast<TUDT*>(D->TgtDepend));
        break;
    case tdStartIndexVer:
        // Switching on needs the source's index as well as its table. The drop half's
        // tdStopIndexVer passes the target pair with false, and there the table alone is enough.
        DescribeSysVersioning(D->SrcDepend, D->SrcTable, true);
        break;
    case tdAlterExtProp:
    case tdCreateExtProp:
        DescribePropsScript(OwnTable, dynamic_cast<TExtendedProperty*>(Own), CreateSideMode(A));
        break;
    case tdAlterPerm:
    case tdCreatePerm:
        DescribePermScript(OwnTable, dynamic_cast<TPermission*>(Own), CreateSideMode(A));
        break;
    default:
        Describe(Own, A);
        break;
    }
}

// ---- step operations

void TSQLScriptManager::DescribeDDLTriggerState(TBasicObject* Trigger, bool Enable) {
    AddTrace(3822);
    // No trigger means all DDL triggers of the database, written as fixed lines without a writer.
    // The enabling lines are appended to the closing list, so they follow what is already there.
    if (!Trigger) {
        if (Enable) {
            FPostNoTransScript << QStringLiteral("PRINT N'Enable DDL Triggers'") << QStringLiteral("GO")
                               << QStringLiteral("ENABLE TRIGGER ALL ON DATABASE") << QStringLiteral("GO");
        } else {
            // Before anything else: the DDL triggers would otherwise see the script's own statements.
            const QStringList Lines{QStringLiteral("PRINT N'Disable DDL Triggers'"), QStringLiteral("GO"),
                                    QStringLiteral("DISABLE TRIGGER ALL ON DATABASE"), QStringLiteral("GO")};
            // Prepends instead of appending: a list holding A, GO becomes PRINT, GO, DISABLE, GO,
            // A, GO. Appended, the switch would come after A, and the triggers would still fire
            // for it.
            FPreNoTransScript = Lines + FPreNoTransScript;
        }
        return;
    }
    // A single trigger needs a trigger writer. If the object gets another class of writer, the
    // step is reported as an alert under the kind that was asked for, and the lists stay as they
    // were.
    auto W = CreateScriptObject(Trigger, 8);
    auto* T = dynamic_cast<TSQLSvrTriggerScript*>(W.get());
    if (!T) {
        ReportUnwritten(Enable ? tdStartDDLTrigger : tdStopDDLTrigger, Trigger);
        return;
    }
    // ScriptHintMode holds one value, so at most one of comments and PRINT lines is switched on;
    // any other mode gives neither.
    W->ShowHints = ScriptHintMode == hmAsComment;
    W->ShowPrint = ScriptHintMode == hmAsPrint;
    W->AddExistsDrops = W->AddNotExistCheck = false;
    W->WithGO = W->ShowExtended = W->ShowProperties = W->ScriptWithMapping = true;
    W->CurrentSetMode = ttTranPost;
    if (Enable)
        T->DescribeEnable();
    else
        T->DescribeDisable(true);
    AssignAllScripts(W.get(), true);
}

// The text is put in the section for ttTranPre, so the answer is read from PreTransScript;
// MergedText would read Script and miss it. Drop steps for all extended properties of the role are
// queued as well.
QString TSQLScriptManager::DescribeEarlyDropRole(TBasicObject* Role) {
    auto W = CreateScriptObject(Role, 8);
    W->ShowPrint = true;
    W->ScriptWithMapping = true;
    W->CurrentSetMode = ttTranPre;
    W->DescribeDrop(Role);
    AssignAllScripts(W.get(), true);
    QueueItemExtPropDrops(nullptr, Role);
    return Joined(W->PreTransScript());
}

// Runs one of the writer's own step methods, given as a pointer to member, on the writer that fits
// the object's class. An object without a writer gives an empty string and changes no list.
// AsAuthChange sets the flags for an ownership change; otherwise the writer keeps its own defaults
// apart from the mapping.
QString TSQLScriptManager::DescribeClassWriterStep(TBasicObject* Object, QString (TSQLSvrScript::*Step)(),
                                                   bool AsAuthChange) {
    auto W = CreateWriterByClass(Object);
    if (!W) return QString();
    W->ScriptWithMapping = true;
    if (AsAuthChange) {
        W->ShowPrint = true;
        W->ShowHints = false;
        W->AsAlter = true;
    }
    // The writers put their text in their sections themselves; the answer only tells it.
    const QString Text = ((*W).*Step)();
    AssignAllScripts(W.get(), true);
    return Text;
}

QString TSQLScriptManager::DescribeAlterAuthStep(TBasicObject* Object) {
    return DescribeClassWriterStep(Object, &TSQLSvrScript::Describe_AlterAuth, true);
}

QString TSQLScriptManager::DescribeCommonAlterStep(TBasicObject* Object) {
    return DescribeClassWriterStep(Object, &TSQLSvrScript::Describe_Common_Alter, false);
}

QString TSQLScriptManager::DescribeChangeTrackStep(TBasicObject* Object) {
    return DescribeClassWriterStep(Object, &TSQLSvrScript::Describe_Alter_DB_Change_Track, false);
}

// The writer is used without a null test, so CreateScriptObject has to answer one for the object
// and kind passed. Settings that differ from step to step, such as CurrentSetMode, are left to the
// caller and must be set before the writer is called.
std::unique_ptr<TSQLSvrScript> TSQLScriptManager::MappedWriter(TBasicObject* Object, int Kind) {
    auto W = CreateScriptObject(Object, Kind);
    W->ShowPrint = W->ScriptWithMapping = true;
    return W;
}

// The merge carries all the writer's sections to the manager, but the answer holds Script alone.
// Pass true when the step's text replaces the lists and false when it has to join text already
// gathered, as in loops over several items.
QString TSQLScriptManager::MergedText(TSQLSvrScript* Writer, bool ClearBeforeAssign) {
    AssignAllScripts(Writer, ClearBeforeAssign);
    return Joined(Writer->Script());
}

QString TSQLScriptManager::DescribeDropAllProps(TBasicObject* Object) {
    TBaseList* Props = PropertiesOf(Object);
    if (!Props) return QString();
    auto W = CreateScriptObject(Object, 8);
    W->DescribeDropExtProperties(Props);
    return MergedText(W.get(), false);
}

QString TSQLScriptManager::DescribeTableTriggers(TBasicObject* TableOrView) {
    return DescribeEachTrigger(TableOrView, true);
}

QString TSQLScriptManager::DescribeTableIndexes(TBasicObject* TableOrView) {
    // Stricter than TableOrViewIndexes, which takes any column object: other objects leave here
    // before ClearAllScripts, so the lists keep what they hold.
    TBaseList* Indexes = (dynamic_cast<TSQLTable*>(TableOrView) || dynamic_cast<TSQLView*>(TableOrView))
                             ? TableOrViewIndexes(TableOrView)
                             : nullptr;
    if (!Indexes) return QString();
    // Every drop stays in the lists: the step's text is all of them, in order.
    ClearAllScripts();
    auto DropOne = [&](TIndex* I) { DescribeDropIndexScript(I); };
    // A secondary XML index depends on the primary one: it goes first.
    for (TPersistent* P : *Indexes)
        if (auto* I = dynamic_cast<TSQL2005Index*>(P); I && IsXmlIndex(I) && !I->XMLPrimaryIndex.isEmpty()) DropOne(I);
    for (TPersistent* P : *Indexes)
        if (auto* I = dynamic_cast<TSQL2005Index*>(P); I && IsXmlIndex(I) && I->XMLPrimaryIndex.isEmpty()) DropOne(I);
    for (TPersistent* P : *Indexes) {
        // A constraint that sits in the index list has to go through ALTER TABLE ... DROP
        // CONSTRAINT, because SQL Server refuses DROP INDEX for an index that enforces a
        // constraint. For the same reason a primary key that is a plain TIndex is passed over
        // below, and XML indexes are skipped because the first two passes wrote them.
        if (dynamic_cast<TConstraint*>(P)) {
            DescribeDropConstraintScript(static_cast<TBasicObject*>(P));
            continue;
        }
        auto* I = dynamic_cast<TIndex*>(P);
        if (I && !I->IsPK() && !IsXmlIndex(I)) DropOne(I);
    }
    // Raised and never lowered here: one memory-optimised table is enough to settle it for the
    // script. SQL Server does not accept such table changes inside a user transaction.
    if (IsMemoryOptimised(TableOrView)) StopTransaction = true;
    // Read from the manager's lists and not from a writer, since each drop had its own writer and
    // merged into these lists without clearing them.
    return Joined(FPreNoTransScript + FPreScript + FScript);
}

bool TSQLScriptManager::DropTableFKs(TBasicObject* Table) {
    if (auto* T = dynamic_cast<TSQLTable*>(Table))
        for (TPersistent* P : *T->ForeignKeys())
            NewDropScript(static_cast<TBasicObject*>(P), T, tdDropRefFK);
    return true;
}

QString TSQLScriptManager::DescribeTriggerText(TBasicObject* TableOrView) {
    return DescribeEachTrigger(TableOrView, false);
}

// Serves both the drop and the create step for all triggers of a table or view. One writer is made
// for each trigger and merged without clearing, so the texts add up in the lists and in Result
// alike.
QString TSQLScriptManager::DescribeEachTrigger(TBasicObject* TableOrView, bool Drop) {
    const bool IsView = dynamic_cast<TSQL2005View*>(TableOrView);
    TBaseList* Triggers =
        (dynamic_cast<TSQLTable*>(TableOrView) || IsView) ? TableOrViewTriggers(TableOrView) : nullptr;
    if (!Triggers) return QString();
    QString Result;
    // Every trigger's text stays in the lists, not only the last one's.
    ClearAllScripts();
    for (TPersistent* P : *Triggers) {
        auto* Trigger = static_cast<TBasicObject*>(P);
        // In this mode creation is left to queued steps, one for each trigger, and Result stays
        // empty. Drops are not affected and are still written here.
        if (!Drop && GenScriptMode == gsmScripter) {
            NewCreateScript(Trigger, TableOrView, IsView ? tdCreateViewTrigger : tdCreateTrigger);
            continue;
        }
        auto W = CreateScriptObject(Trigger, 7);
        PrepareTextWriter(W.get());
        if (Drop)
            W->DescribeDrop(Trigger);
        else
            W->Describe();
        Result += MergedText(W.get(), false);
    }
    if (IsMemoryOptimised(TableOrView)) StopTransaction = true;
    return Result;
}

QString TSQLScriptManager::DescribeTableAsCreate(TBasicObject* TableOrView) {
    const bool IsTable = dynamic_cast<TSQLTable*>(TableOrView);
    if (!IsTable && !dynamic_cast<TSQLView*>(TableOrView)) return QString();
    auto W = CreateScriptObject(TableOrView, 8);
    W->IncludeTriggerinTable = true;
    W->ShowHints = ScriptHintMode == hmAsComment;
    W->ShowExtended = W->ShowPrint = W->WithGO = W->ScriptWithMapping = true;
    W->AddExistsDrops = false;
    W->AddNotExistCheck = true;
    W->DescribeIndexesWithoutPK();
    // This step fills FScript by hand instead of merging the writer, so FScript is replaced while
    // the other lists keep their content.
    FScript.clear();
    if (!W->Indexes.isEmpty()) {
        FScript
            << QStringLiteral("PRINT N'Recreating index%1 for %2'")
                   .arg(W->Indexes.size() >= 3 ? QStringLiteral("es") : QString(),
                        W->PrintObjectName(static_cast<TBaseObject*>(TableOrView)).replace(u'\'', QStringLiteral("''")))
            << QStringLiteral("GO");
        FScript << W->Indexes;
    }
    // The answer leaves out the PRINT banner, which is found in FScript alone. Constraints are
    // added for tables and not for views.
    QString Result = Joined(W->Indexes);
    if (IsTable) {
        W->DescribeConstraints();
        FScript << W->Constraints;
        Result += Joined(W->Constraints);
    }
    return Result;
}

QString TSQLScriptManager::DescribeCheckConstraintsText(TBasicObject* Table) {
    auto W = CreateScriptObject(Table, 0);
    W->ShowHints = false;
    W->ShowPrint = W->ScriptWithMapping = true;
    W->DescribeCheckConstraints();
    // The check constraints are gathered in Constraints, which MergedText does not read. Without
    // this hand-over to the writer's sections the step would answer nothing.
    W->AddStrs(W->Constraints, teNone);
    if (IsMemoryOptimised(Table)) StopTransaction = true;
    return MergedText(W.get(), false);
}

QString TSQLScriptManager::DescribeObjectPermissions(TBasicObject* Object) {
    // In this generating mode permissions are left out altogether; DescribePermScript makes the
    // same test for single permissions.
    if (GenScriptAs == 2006) return QString();
    int Kind = -1;
    // The view test has to stay first, so that a view gets its own writer kind even if it also
    // fits one of the wider classes tested after it. An object that fits none keeps -1 and has no
    // permission text.
    if (dynamic_cast<TSQLView*>(Object))
        Kind = 5;
    else if (dynamic_cast<TComplexDefinition*>(Object) || dynamic_cast<TCatalog*>(Object) ||
             dynamic_cast<TRole*>(Object) || dynamic_cast<TSynonym*>(Object) || dynamic_cast<TBaseUser*>(Object))
        Kind = 9;
    else if (dynamic_cast<TBaseTable*>(Object))
        Kind = 0;
    if (Kind < 0) return QString();
    auto W = CreateScriptObject(Object, Kind);
    W->ShowPrint = false;
    W->ScriptWithMapping = true;
    W->DescribePermissions();
    // One banner for the whole script.
    if (!W->Script().isEmpty() && !ShownAllPerms) {
        // GO goes in first and PRINT second, both at position 0, so the text starts with PRINT,
        // GO. The flag is set only when there is text, so an object without permissions does not
        // use up the banner.
        W->Script().insert(0, QStringLiteral("GO"));
        W->Script().insert(0, QStringLiteral("PRINT N'Creating Permissions... '"));
        ShownAllPerms = true;
    }
    return MergedText(W.get(), false);
}

QString TSQLScriptManager::Describe_CreateAllExtProps(TBasicObject* SchemaObject) {
    TBaseList* Props = PropertiesOf(SchemaObject);
    if (!Props) return QString();
    auto W = CreateScriptObject(SchemaObject, dynamic_cast<TBaseTable*>(SchemaObject) ? 0 : 8);
    W->DescribeExtendedProperties(Props);
    // Unlike the permissions banner this one has no flag: it heads the text of each object that
    // has properties to write.
    if (!W->Script().isEmpty()) {
        W->Script().insert(0, QStringLiteral("GO"));
        W->Script().insert(0, QStringLiteral("PRINT N'Creating Extended Properties... '"));
    }
    return MergedText(W.get(), false);
}

// Builds the writer for a single permission or property. It starts plain, so the schemas, options,
// dependency list and generating modes are all handed over here; a new setting these writers
// depend on must be added here too. AsAlter is set for sAlter alone, and a drop is told by the
// method the caller picks.
std::unique_ptr<TSQLSvrScript> TSQLScriptManager::SettingWriter(TBasicObject* SchemaObject, TScriptMode Mode) {
    auto W = PlainWriter();
    W->Bind(FSchema, this, MapList(), SchemaObject, FTargetSchema);
    W->WriteOptions(FOptions);
    W->WriteDependentList(FDependentList);
    W->BasicMode = BasicMode;
    W->GenScriptMode = GenScriptMode;
    W->GenScriptAs = GenScriptAs;
    W->ShowPrint = W->ScriptWithMapping = true;
    W->AsAlter = Mode == sAlter;
    return W;
}

void TSQLScriptManager::DescribePermScript(TBasicObject* SchemaObject, TPermission* Permission, TScriptMode Mode) {
    if (!SchemaObject || GenScriptAs == 2006) return;
    auto W = SettingWriter(SchemaObject, Mode);
    if (Permission) {
        // A missing permission means all of the object's permissions when creating or altering,
        // and nothing at all when dropping.
        if (Mode == sDrop)
            W->DescribeDropPermission(Permission);
        else
            W->DescribePermission(Permission);
    } else if (Mode != sDrop) {
        W->DescribePermissions();
    }
    // The sections are appended directly, without AssignAllScripts, so permissions written one
    // after another add up. Just these three sections are taken over.
    FPreScript << W->PreScript();
    FScript << W->Script();
    FPostScript << W->PostScript();
}

void TSQLScriptManager::DescribePropsScript(TBasicObject* SchemaObject, TExtendedProperty* ExtProperty,
                                            TScriptMode Mode) {
    // Here a missing property ends the step, whereas DescribePermScript takes a missing permission
    // to mean all of them.
    if (!SchemaObject || !ExtProperty) return;
    auto W = SettingWriter(SchemaObject, Mode);
    if (Mode == sDrop) {
        W->CurrentSetMode = ttStd;
        W->DescribeDropExtendedProperty(ExtProperty);
    } else {
        W->DescribeExtendedProperty(ExtProperty);
    }
    AssignAllScripts(W.get(), true);
}

QString TSQLScriptManager::DescribeDropIndexScript(TBasicObject* Index) {
    auto* I = dynamic_cast<TIndex*>(Index);
    // The index is written by the writer of its table or view, so one that belongs to neither has
    // no text.
    if (!I || !I->InTableView) return QString();
    auto W = MappedWriter(I->InTableView, 0);
    W->DescribeDropIndex(I);
    if (IsMemoryOptimised(I->InTableView)) StopTransaction = true;
    AssignAllScripts(W.get(), false);
    // Answers the gathered lists and not this index alone: after a second call the text holds both
    // drops. DescribeTableIndexes relies on that gathering and ignores the single answers.
    return Joined(FPreScript) + Joined(FScript);
}

QString TSQLScriptManager::DescribeDropCEK(TBasicObject* Object) {
    auto W = CreateScriptObject(Object, 8);
    W->IncludeTriggerinTable = W->ShowPrint = W->ScriptWithMapping = true;
    W->DescribeDrop(Object);
    AssignAllScripts(W.get(), true);
    QueueItemExtPropDrops(nullptr, Object);
    return Joined(W->Script());
}

QString TSQLScriptManager::DescribeDropDefaultScript(TBasicObject* Object) {
    auto* Default = dynamic_cast<TSQLDefault*>(Object);
    // Each branch below merges without clearing, so the lists are emptied once here. This happens
    // before the object is examined, so they end up empty even when it turns out to be of no known
    // kind.
    ClearAllScripts();
    if (auto* Col = dynamic_cast<TColumn*>(Object)) {
        if (!Col->InTable) return QString();
        auto W = MappedWriter(Col->InTable, 0);
        W->CurrentSetMode = ttStd;
        if (auto* T = dynamic_cast<TSQLSvrTableScript*>(W.get())) T->DescribeDropDefault(Col, false);
        AssignAllScripts(W.get(), false);
        if (IsMemoryOptimised(Col->InTable)) StopTransaction = true;
        return Joined(W->Script());
    }
    if (auto* Type = dynamic_cast<TUDT*>(Object)) return UnbindTypeDefaults(Type);
    if (!Default) return QString();
    const TBaseCompareOptions* C = FOptions ? FOptions->ReadCompareOptions() : nullptr;
    // Without options names are compared without regard to case, so a type bound to DBO.Zero
    // matches the default dbo.zero. Name and owner must both match.
    const Qt::CaseSensitivity Case = (!C || C->IgnoreObjectNameCase()) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // Every type bound to the default is unbound first and bound again after the default is back.
    if (const auto* Target = dynamic_cast<const TBaseSchema*>(FTargetSchema))
        for (TPersistent* P : *Target->UDTs()) {
            auto* Type = dynamic_cast<TUDT*>(P);
            if (!Type || Type->ReadDefaultName().compare(Default->ReadName(), Case) != 0 ||
                Type->ReadDefaultOwner().compare(Default->ReadOwner(), Case) != 0)
                continue;
            // SQL Server refuses to drop a default that is still bound, so the unbinding has to be
            // in the lists before DescribeDropObject runs. The queued tdReBind step leads to
            // DescribeRebindUDT.
            UnbindTypeDefaults(Type);
            NewCreateScript(Type, nullptr, tdReBind);
        }
    OverrideClear = true;
    try {
        DescribeDropObject(Default);
    } catch (...) {
        // The flag has to come down on both ways out. Left up after a throw, it would change how
        // later steps treat the lists.
        OverrideClear = false;
        throw;
    }
    OverrideClear = false;
    return Joined(FScript);
}

QString TSQLScriptManager::UnbindTypeDefaults(TUDT* Type) {
    auto W = MappedWriter(Type, 4);
    W->CurrentSetMode = ttStd;
    // Takes off the type's rule along with its default. The text is appended, so calls for several
    // types in a row keep all their lines.
    if (auto* U = dynamic_cast<TSQLSvrUDTScript*>(W.get())) U->RemoveDefaultsAndRules(Type, true);
    return MergedText(W.get(), false);
}

QString TSQLScriptManager::DescribeRefreshModuleStep(TBasicObject* Object) {
    auto W = CreateScriptObject(Object, 8);
    const QString Text = W->DescribeRefreshModule();
    AssignAllScripts(W.get(), true);
    return Text;
}

QString TSQLScriptManager::DescribeSpecialSchema(TBasicObject* Object) {
    try {
        auto* Named = dynamic_cast<TBaseObject*>(Object);
        if (!Named) return QString();
        auto W = CreateScriptObject(Object, 8);
        const QString Text = W->Describe_SpecialSchema(Named);
        AssignAllScripts(W.get(), true);
        return Text;
    } catch (...) {
        // The objects of the schema report their own failure when they are created.
        LogSkipped("script: special schema text", std::current_exception());
        return QString();
    }
}

QString TSQLScriptManager::DescribeSysVersioning(TBasicObject* Index, TBaseObject* Table, bool SwitchON) {
    auto* I = dynamic_cast<TIndex*>(Index);
    // Switching on is written for one index and needs it; switching off concerns the whole table,
    // so a missing index is accepted there.
    if (!Table || (SwitchON && !I)) return QString();
    auto W = MappedWriter(Table, 0);
    auto* T = dynamic_cast<TBaseTable*>(Table);
    auto* TW = dynamic_cast<TSQLSvrTableScript*>(W.get());
    if (SwitchON)
        W->DescribeIndexVersioning(I, true);
    else if (TW && T)
        TW->DescribeStopVersioning(T, T, false);
    return MergedText(W.get(), true);
}

void TSQLScriptManager::QueueItemExtProps(TBasicObject* Item, TBasicObject* Object) {
    TBaseList* Props = PropertiesOf(Object);
    if (!Props) return;
    const QString Name = Item ? Item->DisplayName() : QString();
    // An item without a name would equal an empty OwnerName and pick up properties that name no
    // item, so it queues nothing. A null item is different: it stands for the object itself and
    // takes all its properties.
    if (Item && Name.isEmpty()) return;
    for (TPersistent* P : *Props) {
        auto* Prop = dynamic_cast<TExtendedProperty*>(P);
        if (Prop && (!Item || Prop->OwnerName == Name)) NewCreateScript(Prop, Object, tdCreateExtProp);
    }
}

// With no item, as DescribeEarlyDropRole and DescribeDropCEK call it, a drop step is queued for
// each property of the object.
void TSQLScriptManager::QueueItemExtPropDrops(TBasicObject* Item, TBasicObject* Object) {
    TBaseList* Props = PropertiesOf(Object);
    if (!Props) return;
    const QString Name = Item ? Item->DisplayName() : QString();
    for (TPersistent* P : *Props) {
        auto* Prop = dynamic_cast<TExtendedProperty*>(P);
        if (!Prop) continue;
        if (!Item)
            NewDropScript(Prop, Object, tdDropProperty);
        else if (Prop->OwnerName == Name)
            NewCreateScript(Prop, Object, tdDropProperty);
    }
}
