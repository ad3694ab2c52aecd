/*
 * Turns the differences between a source and a target Oracle schema into steps queued on the
 * object that Steps() returns. ScriptDrop, ScriptCreate and ScriptAlter choose the steps by the
 * kind of a make item; a changed table goes through ScriptModifiedTable and the TableMod_ methods,
 * which let the base class try first. The source is the wanted state: osAdded marks an item found
 * only in the target, which is dropped, and osDeleted one found only in the source, which is
 * created. Re-creating a type can add its dependents to the shared FMakeList. The column methods
 * near the end decide whether a table must be rebuilt and how its rows are carried over.
 */
#include "oracle/oracle_make_script.h"

#include "core/model/alert_list.h"
#include "core/model/base_schema.h"
#include "core/model/compare_results.h"
#include "core/model/constraint.h"
#include "core/model/general_definition.h"
#include "core/model/permission.h"
#include "core/options/compare_options.h"
#include "core/options/options.h"
#include "core/options/script_options.h"
#include "core/options/table_options.h"
#include "oracle/oracle_script_manager.h"
#include "oracle/oracle_table_writing.h"
#include "schema/oracle/oracle_code.h"
#include "schema/oracle/oracle_column.h"
#include "schema/oracle/oracle_keys.h"
#include "schema/oracle/oracle_schema.h"
#include "schema/oracle/oracle_security.h"
#include "schema/oracle/oracle_table.h"

namespace {

// Types in one group can be copied into one another when a table is rebuilt. The raw type stands
// in two groups, so it pairs with the LOB types as well as with rowid. The order matters:
// ColumnTypesCompatible picks the character group by its index, 5.
const QStringList KFamilies = {
    QStringLiteral(",date,datetime,"),
    QStringLiteral(",timestamp,timestamp with time zone,timestamp with local time zone,"),
    QStringLiteral(",binary_float,binary_double,"),
    QStringLiteral(",number,"),
    QStringLiteral(",bfile,blob,clob,long,long raw,nclob,raw,"),
    QStringLiteral(",char,nchar,nvarchar2,varchar,varchar2,"),
    QStringLiteral(",rowid,urowid,universal rowid,raw,"),
};

// The commas around the name make this a test for a whole entry: "char" is not found in
// ",nchar,varchar2,". The list has to begin and end with a comma, and the test minds case, so
// callers pass lower-case names.
bool In(const QString& List, const QString& Type) {
    return List.contains(u',' + Type + u',');
}

// The type name up to its size, lower case.
QString BaseOf(const QString& DataType) {
    // Text after the size goes too: "NUMBER(10,2)" gives "number", and "TIMESTAMP(6) WITH TIME
    // ZONE" gives "timestamp".
    const qsizetype P = DataType.indexOf(u'(');
    return (P < 0 ? DataType : DataType.left(P)).trimmed().toLower();
}

// A column loaded from the catalog has its type in DataType alone; one built in code or converted has BaseType.
QString BaseTypeOf(const TColumn* C) {
    return BaseOf(C->BaseType.isEmpty() ? C->DataType() : C->BaseType);
}

// A null object, such as the missing side of a compare result, comes back as null, and so does one
// that is not a TBaseObject.
TBaseObject* AsBase(TBasicObject* Obj) {
    return dynamic_cast<TBaseObject*>(Obj);
}

} // namespace

std::unique_ptr<TScriptManager> TOracle_MakeScriptEngine::NewScripter() {
    return std::make_unique<TOracleScriptManager>(SourceSchema, TargetSchema);
}

void TOracle_MakeScriptEngine::GenerateSingleScript() {
    // The base call has to come first, because it builds the FScript that the settings are then
    // put in front of.
    TServerScriptEngine::GenerateSingleScript();
    // SQL*Plus reads this script too: without its settings an "&" in a text would prompt for a value
    if (TScriptManager* S = Scripter()) FScript = SplitLines(S->Describe_Start()) + FScript;
}

bool TOracle_MakeScriptEngine::IsViewIndex(const TBasicObject* Item) const {
    auto* I = dynamic_cast<const TIndex*>(Item);
    // An index whose InTableView is null or an ordinary table gives false, since dynamic_cast of a
    // null pointer is null.
    return I && dynamic_cast<const TOracleView*>(I->InTableView);
}

bool TOracle_MakeScriptEngine::IsViewTrigger(const TBasicObject* Item) const {
    return dynamic_cast<const TOracleTrigger*>(Item) != nullptr;
}

// ---- the make list

bool TOracle_MakeScriptEngine::RolesUnread(const TBaseSchema* Side, const TBaseObject* Role) {
    // Every database has roles of its own: a side without any was read without them (no right to see them, or a
    // file from before roles were kept), and its missing roles are no difference to script.
    if (!Side || !dynamic_cast<const TOracleSchema*>(Side) || Side->Roles()->Count() > 0) return false;
    // Only an Oracle schema with an empty Roles list gets here. A null side or a schema of another
    // kind has returned false above, and its role is scripted as usual. The alert is repeated for
    // each role asked about.
    AddAlert(esWarning, QStringLiteral("Role not scripted"),
             QStringLiteral("Role %1 is not scripted: the %2 was read without its roles.")
                 .arg(Role->DisplayName(), Side == SourceBase() ? QStringLiteral("source") : QStringLiteral("target")));
    return true;
}

// In NewScript the fifth argument is the action for the drop run and the sixth the one for the
// create run. A drop that has to come late, such as that of a user, a role or a schema, is
// therefore passed in the sixth place with tdNone in the fifth.
void TOracle_MakeScriptEngine::ScriptDrop(TMakeItem& Item, TBaseObject* Target) {
    TDepender* Q = Steps();
    switch (TObjectType(Item.ObjectKind)) {
    case otTable:
        CheckForSchemaBoundPermDrops();
        // a table a cut rebuild left with the only rows of its table: its writer puts them back instead
        if (auto* L = dynamic_cast<TOracleTable*>(Target); L && L->InterruptedRebuild()) {
            Q->NewDropScript(Target, nullptr, tdDropTable);
            break;
        }
        // Oracle refuses to drop a table while foreign keys of other tables reference it, so those
        // keys are queued first. Mode 0 takes all the keys that relate to the table, and the last
        // argument, NoCreate, keeps them from being created again.
        if (auto* Base = TargetBase()) ScriptReferencingFKs(Base->Tables(), Target, QString(), 0, true);
        Q->NewDropScript(Target, nullptr, tdDropAllFKs);
        Q->NewDropScript(Target, nullptr, tdDropTable);
        break;
    case otView:
        if (auto* V = dynamic_cast<TOracleView*>(Target); V && V->SchemaBound)
            Q->NewDropScript(Target, nullptr, tdDropSchemaBoundView);
        CheckForSchemaBoundPermDrops();
        Q->NewDropScript(Target, nullptr, tdDropView);
        break;
    case otUDT:
        // Oracle will not drop a type that a table column still uses, so the columns are dealt
        // with before the type.
        DropUDTColumns(Target);
        Q->NewDropScript(Target, nullptr, tdDropUDT);
        break;
    case otUser:
        // a create-run kind: users go late, after what they own
        Q->NewScript(nullptr, nullptr, Target, nullptr, tdNone, tdDropUser, true);
        break;
    case otRole:
        // The source is the side to ask here: a role missing from it is a real drop only if the
        // source was read with its roles.
        if (RolesUnread(SourceBase(), Target)) break;
        Q->NewScript(nullptr, nullptr, Target, nullptr, tdNone, tdDropRole, true);
        break;
    case otCatalog:
        Q->NewDropScript(Target, nullptr, tdDropCatalog);
        break;
    case otDDLTrigger:
        Q->NewDropScript(Target, nullptr, tdDropDDLTrigger);
        break;
    case otAssembly:
        Q->NewDropScript(Target, nullptr, tdDropAssembly);
        break;
    case otXMLSchemaCollection:
        if (dynamic_cast<TOraXMLSchemaCollection*>(Target))
            Q->NewScript(Target, nullptr, Target, nullptr, tdNone, tdDropSchemaCollectionLater, true);
        break;
    case otQueue:
    case otService:
        Q->NewScript(nullptr, nullptr, Target, nullptr, Item.ObjectKind == otQueue ? tdDropQueue : tdDropService,
                     tdNone, false);
        break;
    case otSchema:
        Q->NewScript(nullptr, nullptr, Target, nullptr, tdNone, tdDropSchema, true);
        break;
    case otPartitionFunction:
    case otPartitionScheme:
        Q->NewScript(nullptr, nullptr, Target, nullptr, tdNone, tdDropPartitionLater, true);
        break;
    case otSequence:
        Q->NewDropScript(Target, nullptr, tdDropSequence);
        break;
    case otPackage:
        Q->NewDropScript(Target, nullptr, tdDropPackage);
        break;
    case otPackageBody:
        Q->NewDropScript(Target, nullptr, tdDropPackBody);
        break;
    default:
        Q->NewDropScript(Target, nullptr, tdDropObject);
        break;
    }
}

void TOracle_MakeScriptEngine::ScriptCreate(TMakeItem& Item, TBaseObject* Source) {
    TDepender* Q = Steps();
    // Most kinds just choose an action, which is queued once at the end. The cases that return
    // early have queued their own steps or want none.
    TDescription Kind = tdCreateObject;
    switch (TObjectType(Item.ObjectKind)) {
    case otTable:
        // Keys already in the target that relate to the new table are queued too. NoCreate is
        // false, so a key whose source table has it as well is dropped and created again.
        if (auto* Base = TargetBase()) ScriptReferencingFKs(Base->Tables(), Source, QString(), 0, false);
        break;
    case otView:
        Kind = tdCreateView;
        break;
    case otRule:
        Kind = tdCreateRule;
        break;
    case otUDT:
        Kind = tdCreateUDTObject;
        break;
    case otRole:
        // The mirror of the test in ScriptDrop: a role is new only if the target was read with its
        // roles.
        if (RolesUnread(TargetBase(), Source)) return;
        // a drop-run kind: roles come early, before the grants that name them
        Q->NewScript(nullptr, nullptr, Source, nullptr, tdCreateRole, tdNone, false);
        // The roles granted to this role go into a separate step of the create run. All new roles
        // are created in the drop run, so whichever role a grant names exists by then.
        if (auto* R = dynamic_cast<TOracleRole*>(Source); R && R->AssignedRoles()->Count() > 0)
            Q->NewCreateScript(Source, nullptr, tdAlterRoleMember);
        return;
    case otCatalog:
        if (!dynamic_cast<TCatalog*>(Source)) return;
        Kind = tdCreateCatalog;
        break;
    case otAssembly:
        Kind = tdCreateAssembly;
        break;
    case otXMLSchemaCollection:
        Kind = tdCreateSchemaCollection;
        break;
    case otQueue:
        Kind = tdCreateQueue;
        break;
    case otService:
        Kind = tdCreateService;
        break;
    case otSchema:
        Kind = tdCreateSchema;
        break;
    case otPartitionFunction:
    case otPartitionScheme:
        Kind = tdCreatePartition;
        break;
    case otUser:
        // the roles it holds are granted after every new role, as those of a new role are
        if (auto* U = dynamic_cast<TOracleUser*>(Source); U && U->AssignedRoles()->Count() > 0) {
            Q->NewCreateScript(Source, nullptr, tdCreateObject);
            Q->NewCreateScript(Source, nullptr, tdAlterRoleMember);
            return;
        }
        break;
    case otSequence:
        Kind = tdCreateSequence;
        break;
    case otPackage:
        Kind = tdCreatePackage;
        break;
    case otPackageBody:
        Kind = tdCreatePackBody;
        break;
    default:
        break;
    }
    Q->NewCreateScript(Source, nullptr, Kind);
}

void TOracle_MakeScriptEngine::ScriptAlter(TMakeItem& Item, TCompareResult* Result) {
    TDepender* Q = Steps();
    // Source holds the wanted state of the object and Target the one to be changed.
    auto* S = AsBase(Result->Source);
    auto* T = AsBase(Result->Target);
    switch (TObjectType(Item.ObjectKind)) {
    case otTable: {
        // The value set here has no effect on the result, because ScriptModifiedTable begins by
        // overwriting it with the result's ForceTableRecreate.
        bool ReCreate = false;
        ScriptModifiedTable(Result, ReCreate, false);
        break;
    }
    case otFunction:
        // a dependent of a re-created type holds no change of its own: it is written again whole
        if (Item.FromDepend && Item.Recreate)
            AlterDefinitionObject(Result, true);
        else
            AlterFunction(Result);
        break;
    case otUDT:
        AlterUDT(Result, Item.Recreate);
        break;
    case otUser:
        // an Oracle user's changes are not scripted: its password cannot be read back
        if (!dynamic_cast<TOracleUser*>(S) || !dynamic_cast<TOracleUser*>(T)) AlterDefinitionObject(Result, false);
        break;
    case otCatalog: {
        auto* C = dynamic_cast<TCatalog*>(S);
        if (!C) break;
        // One difference in owner, file group or any sub-item is enough to drop the catalog and
        // create it again; without one an alter step is queued.
        bool Differs = S->ReadOwner() != T->ReadOwner();
        for (TPersistent* G : *Result->Properties())
            if (auto* Group = dynamic_cast<TCompareResultGroup*>(G))
                for (TPersistent* P : *Group->Results())
                    if (auto* Sub = dynamic_cast<TCompareResult*>(P); Sub && Sub->Status != osSame) Differs = true;
        if (auto* TC = dynamic_cast<TCatalog*>(T); TC && C->GetFileGroup() != TC->GetFileGroup()) Differs = true;
        if (Differs)
            Q->NewScript(S, nullptr, T, nullptr, tdDropObject, tdCreateCatalog, false);
        else
            Q->NewScript(S, nullptr, T, nullptr, tdNone, tdAlterObject, false);
        break;
    }
    case otDDLTrigger:
        AlterOracleTrigger(Result);
        break;
    case otXMLSchemaCollection:
        // The collection is altered in place only if its sub-items changed, its definition did
        // not, and nobody asked for a re-creation. The other combinations drop and create it.
        if (Item.Recreate || !Result->SubPropertyModified || Result->DefinitionModified)
            Q->NewScript(S, nullptr, T, nullptr, tdDropSchemaCollection, tdCreateSchemaCollection, false);
        else
            AlterDefinitionObject(Result, false);
        break;
    case otSchema:
        if (dynamic_cast<TOraDBSchema*>(S) && dynamic_cast<TOraDBSchema*>(T))
            AlterDefinitionObject(Result, Item.Recreate || DropAndRecreateObjects());
        break;
    case otPartitionFunction:
    case otPartitionScheme:
        Q->NewScript(S, SourceBase(), T, TargetBase(), tdDropPartitionLater, tdCreatePartition, false);
        break;
    case otSequence:
        // A sequence is replaced whatever field differs, so the counter of the old one goes with
        // it.
        Q->NewDropScript(T, nullptr, tdDropSequence);
        Q->NewCreateScript(S, nullptr, tdCreateSequence);
        break;
    default:
        AlterDefinitionObject(Result, DropAndRecreateObjects() || Item.Recreate);
        break;
    }
}

// The steps queued here use the owned object itself as the carrier of its owner's name; no
// separate schema object is looked up.
void TOracle_MakeScriptEngine::AfterMakeList() {
    // each new owner once, before what it owns
    if (!FNewSchemaList) return;
    try {
        // The owners already handled are kept in one text framed by commas. After the owner HR it
        // reads ",HR,", so a second object of HR is skipped, while an owner named H is still seen
        // as new.
        QString Done = QStringLiteral(",");
        while (FNewSchemaList->Count() > 0) {
            auto* Obj = dynamic_cast<TBaseObject*>(FNewSchemaList->Items(0));
            // Taking the item off the list is what brings the loop to its end, so it has to happen
            // before either of the two continue statements.
            FNewSchemaList->Extract(FNewSchemaList->Items(0));
            if (!Obj) continue;
            const QString Key = u',' + Obj->ReadOwner() + u',';
            if (Done.contains(Key)) continue;
            Done += Obj->ReadOwner() + u',';
            Steps()->NewCreateScript(Obj, nullptr, tdCreateSpecialSchema);
        }
    } catch (const EZelvoError& E) {
        // Steps queued before the failure stay queued; the owners after it get none.
        AddAlert(esBad, QStringLiteral("Schemas"), E.Message());
    }
}

// ---- definition objects

void TOracle_MakeScriptEngine::QueueDefinitionRecreate(TBaseObject* Source, TBaseObject* Target) {
    // CREATE OR REPLACE takes the place of the old object: no drop
    Steps()->NewScript(Source, nullptr, Target, nullptr, tdNone, tdCreateObject, false);
}

bool TOracle_MakeScriptEngine::DefinitionChanged(const TCompareResult* Result) const {
    // A change of AnsiNulls or Quoted counts as a changed definition even when DefinitionModified
    // is not set.
    return Result->DefinitionModified || Result->ModFieldsList.contains(QStringLiteral("AnsiNulls")) ||
           Result->ModFieldsList.contains(QStringLiteral("Quoted"));
}

// True tells the caller that the change was dealt with here, false that it was not recognised.
bool TOracle_MakeScriptEngine::ScriptOtherSubChange(TCompareResult* Result, TBaseObject* S, TBaseObject* T) {
    if (auto* R = dynamic_cast<TRole*>(S); R && dynamic_cast<TRole*>(T) && S->ObjectType == otRole &&
                                           R->DefaultSchema != static_cast<TRole*>(T)->DefaultSchema) {
        Steps()->NewScript(S, nullptr, T, nullptr, tdNone, tdAlterCommon, false);
        return true;
    }
    if (dynamic_cast<TOracleUDT*>(S)) {
        AlterUDT(Result, false);
        return true;
    }
    return false;
}

// Queued tells the caller that a step for this change, or for an earlier one, has been filed. It
// is set apart from the return value: the materialized view case sets Queued and still returns
// false.
bool TOracle_MakeScriptEngine::ScriptDefinitionSubItem(TCompareResult* Sub, TCompareResult* Owner, bool& Queued) {
    TDepender* Q = Steps();
    auto* SrcParent = AsBase(Owner->Source);
    auto* TgtParent = AsBase(Owner->Target);
    // Queues a step for the two owning objects instead of the sub-item. It returns true every
    // time, so that a case can end with it.
    auto Parents = [&](TDescription Create) {
        Q->NewScript(SrcParent, nullptr, TgtParent, nullptr, tdNone, Create, false);
        Queued = true;
        return true;
    };
    // The action follows the source's parent: a package and a package body each have their own,
    // and any other object takes the general one.
    auto ParentKind = [&]() {
        if (dynamic_cast<TOraclePackage*>(SrcParent)) return tdCreatePackage;
        if (dynamic_cast<TOraclePackageBody*>(SrcParent)) return tdCreatePackBody;
        return tdCreateObject;
    };
    // a role granted to a role: GRANT or REVOKE, after every new role
    if (dynamic_cast<TOracleAssignedRole*>(Sub->Source ? Sub->Source : Sub->Target)) {
        // Without a source the grant exists only in the target and has to be revoked. The last
        // argument is then true, as it is for the late drops in ScriptDrop.
        Q->NewScript(Sub->Source, SrcParent, Sub->Target, TgtParent, tdNone, tdAlterRoleMember, !Sub->Source);
        Queued = true;
        return true;
    }
    switch (Sub->Status) {
    case osAdded: { // only in the target
        TBasicObject* T = Sub->Target;
        if (dynamic_cast<TOracleUDT*>(T)) {
            AlterUDT(Owner, false);
            Queued = true;
            return true;
        }
        // A routine found only in the target is not dropped by itself: its parent is created again
        // from the source, which does not contain it.
        if (dynamic_cast<TOraclePackage*>(T) || dynamic_cast<TOraclePackageBody*>(T) ||
            dynamic_cast<TStoredProcedure*>(T))
            return Parents(ParentKind());
        return TServerScriptEngine::ScriptDefinitionSubItem(Sub, Owner, Queued);
    }
    case osDeleted:
        return TServerScriptEngine::ScriptDefinitionSubItem(Sub, Owner, Queued);
    default: {
        TBasicObject* S = Sub->Source;
        // This test stands before those for types and routines, so any changed part of a
        // materialized view becomes one alter step for the whole view.
        if (dynamic_cast<TOracleMaterializedView*>(SrcParent) && dynamic_cast<TOracleMaterializedView*>(TgtParent)) {
            Q->NewScript(SrcParent, nullptr, TgtParent, nullptr, tdNone, tdAlterDefObject, false);
            Queued = true;
            return false;
        }
        if (dynamic_cast<TOracleUDT*>(S)) {
            AlterUDT(Owner, false);
            Queued = true;
            return true;
        }
        if (dynamic_cast<TStoredProcedure*>(S)) {
            if (auto* D = dynamic_cast<TGeneralDefinition*>(SrcParent); D && D->HasExtDef) Parents(tdAlterDefObject);
            return true;
        }
        // Queued is cleared to find out whether the base class files a step for this very change.
        // If it does not, the item is dropped and created again below. The earlier value is put
        // back afterwards, so a step filed for a previous sub-item is not forgotten.
        const bool Before = Queued;
        Queued = false;
        TServerScriptEngine::ScriptDefinitionSubItem(Sub, Owner, Queued);
        if (!Queued) {
            Q->NewScript(S, SrcParent, Sub->Target, TgtParent, tdDropObjectItem, tdCreateObjectItem, false);
            Queued = true;
        }
        Queued = Queued || Before;
        return true;
    }
    }
}

void TOracle_MakeScriptEngine::AlterOracleTrigger(TCompareResult* Result) {
    auto* S = dynamic_cast<TTrigger*>(Result->Source);
    auto* T = dynamic_cast<TTrigger*>(Result->Target);
    TDepender* Q = Steps();
    // With an unchanged definition the trigger may get by with small steps: one for its enabled
    // state and one for each extended property that differs.
    if (!Result->DefinitionModified && S && T) {
        if (S->Enabled != T->Enabled)
            Q->NewScript(S, nullptr, T, nullptr, tdNone, S->Enabled ? tdEnableTrigger : tdDisableTrigger, false);
        for (TPersistent* G : *Result->Properties())
            if (auto* Group = dynamic_cast<TCompareResultGroup*>(G))
                for (TPersistent* P : *Group->Results()) {
                    auto* Sub = dynamic_cast<TCompareResult*>(P);
                    if (!Sub || Sub->Status == osSame) continue;
                    if (Sub->Status == osAdded && dynamic_cast<TExtendedProperty*>(Sub->Target))
                        Q->NewDropScript(Sub->Target, T, tdDropProperty);
                    else if (Sub->Status == osDeleted && dynamic_cast<TExtendedProperty*>(Sub->Source))
                        Q->NewCreateScript(Sub->Source, S, tdCreateExtProp);
                    else if (dynamic_cast<TExtendedProperty*>(Sub->Source))
                        Q->NewCreateScript(Sub->Source, S, tdAlterExtProp);
                }
        // Each name in the list ends with a comma, so this equality holds when Enabled is the sole
        // changed field. Any other list goes on to the drop and create below.
        if (Result->ModFieldsList == QStringLiteral("Enabled,")) return;
    }
    Q->NewScript(S, nullptr, T, nullptr, tdDropTrigger, tdCreateTrigger, false);
}

void TOracle_MakeScriptEngine::AlterUDT(TCompareResult* Result, bool ReCreate) {
    auto* S = dynamic_cast<TOracleUDT*>(Result->Source);
    auto* T = dynamic_cast<TUDT*>(Result->Target);
    // The source must be an Oracle type, while the target may be any TUDT. The pointers are used
    // without further tests from here on.
    if (!S || !T) throw EZelvoError(QStringLiteral("Cannot have null UDTs for alter script"));
    const QString Changed = Result->ModFieldsList.toLower();
    // The list of changed fields is looked for inside "typebody,", not the other way round, so
    // this part holds when the type body is the one field that changed. The test for an empty list
    // is needed because an empty text is found in any text.
    const bool Recreate = S->ReadName() != T->ReadName() || ReCreate ||
                          (!Changed.isEmpty() && QStringLiteral("typebody,").contains(Changed)) ||
                          Result->DefinitionModified || S->Size() != T->Size() || S->Nullable != T->Nullable ||
                          S->UDTType != T->UDTType;
    TDepender* Q = Steps();
    if (Recreate) {
        Q->NewDropScript(T, nullptr, tdDropObject);
        Q->NewCreateScript(S, nullptr, tdCreateUDTObject);
        // Dropping a type leaves the objects that use it invalid, so they are put on the make list
        // to be written again. The target's object is passed, because the dependency list is
        // searched by its ID.
        AddDependentsToMakeList(T);
        return;
    }
    // The type itself stays. What is left to script are its extended properties and permissions,
    // each with a step of its own.
    for (TPersistent* G : *Result->Properties())
        if (auto* Group = dynamic_cast<TCompareResultGroup*>(G))
            for (TPersistent* P : *Group->Results()) {
                auto* Sub = dynamic_cast<TCompareResult*>(P);
                if (!Sub || Sub->Status == osSame) continue;
                if (Sub->Status == osAdded) {
                    if (dynamic_cast<TExtendedProperty*>(Sub->Target)) Q->NewDropScript(Sub->Target, T, tdDropProperty);
                    if (dynamic_cast<TPermission*>(Sub->Target)) Q->NewDropScript(Sub->Target, T, tdDropPerm);
                } else if (Sub->Status == osDeleted) {
                    if (dynamic_cast<TExtendedProperty*>(Sub->Source))
                        Q->NewCreateScript(Sub->Source, S, tdCreateExtProp);
                    if (dynamic_cast<TPermission*>(Sub->Source)) Q->NewCreateScript(Sub->Source, S, tdCreatePerm);
                } else if (dynamic_cast<TPermission*>(Sub->Source)) {
                    Q->NewScript(Sub->Source, S, Sub->Target, T, tdNone, tdAlterPerm, false);
                } else {
                    Q->NewCreateScript(Sub->Source, S, tdAlterExtProp);
                }
            }
}

void TOracle_MakeScriptEngine::AddDependentsToMakeList(TBaseObject* Object) {
    if (!Object || !FTargetDepList) return;
    // The need list files the unchanged target objects, but runs only when some difference is left out: with
    // every difference selected the dependents would be missed.
    if (FTargetList.isEmpty()) FileUnchangedTargets();
    for (TPersistent* P : *FTargetDepList) {
        auto* D = dynamic_cast<TDependency*>(P);
        // ReferencedID names the object that is depended on; RefingAsStr gives the key under which
        // the dependent is filed in FTargetList.
        if (!D || D->ReferencedID != Object->ID) continue;
        // constFind leaves the map alone, where the index operator would add an empty entry for a
        // dependent that is not listed.
        auto It = FTargetList.constFind(D->RefingAsStr());
        if (It == FTargetList.constEnd() || !It.value()) continue;
        TCompareResult* R = It.value();
        // A dependent the user selected and that is marked for scripting is passed over. The
        // search below also stops duplicates, since one object can appear in several dependency
        // records.
        if (R->GetSelected() && R->ScriptSelected) continue;
        bool Listed = false;
        for (const auto& M : FMakeList)
            if (M->Result == R) Listed = true;
        if (Listed) continue;
        auto Item = std::make_unique<TMakeItem>();
        auto* Obj = AsBase(R->Source ? R->Source : R->Target);
        // 99 takes the place of the kind, and below of the position, when neither side is a
        // TBaseObject.
        Item->ObjectKind = Obj ? int(Obj->ObjectType) : 99;
        Item->Status = osModified;
        // ScriptAlter looks for these two flags together: a function that carries both is written
        // again whole instead of being compared field by field.
        Item->Recreate = true;
        Item->FromDepend = true;
        Item->Result = R;
        Item->OrderGroup = 1;
        // The sign turns the order of the script positions round: position 12 becomes -12, which
        // sorts before the -5 of position 5.
        Item->OrderPosition = Obj ? -Obj->Get_ObjectScriptPosition() : 99;
        Item->Sequence = int(FMakeList.size());
        // Marks the result as taken. The pointer R stays owned by its list; the make item just
        // refers to it.
        R->ScriptSelected = true;
        FMakeList.push_back(std::move(Item));
    }
}

void TOracle_MakeScriptEngine::DropUDTColumns(TBaseObject* UDT) {
    auto* Base = TargetBase();
    if (!UDT || !Base) return;
    for (TPersistent* P : *Base->Tables()) {
        auto* Table = dynamic_cast<TBaseTable*>(P);
        if (!Table) continue;
        for (TPersistent* C : *Table->Columns()) {
            // A column uses the type when its UDTType is not negative and its data type has the
            // type's name, with case ignored. The owner of the type is not compared.
            auto* Col = dynamic_cast<TColumn*>(C);
            if (!Col || Col->UDTType < 0 || Col->DataType().compare(UDT->ReadName(), Qt::CaseInsensitive) != 0)
                continue;
            // Tables that will themselves be dropped are passed over, as are those without a
            // counterpart in the source: their columns go with them. In a table that stays, the
            // column is changed in the drop run, and the views that depend on the table are
            // dropped too.
            if (SourceTableOf(Table) && NotDroppedInMakeList(Table, otTable, false)) {
                Steps()->NewScript(nullptr, nullptr, Col, Table, tdAlterDownUDT, tdNone, false);
                DropDependViews(Table);
            }
        }
    }
}

void TOracle_MakeScriptEngine::CheckForSchemaBoundPermDrops() {
    TBaseList* List = FDependentList.get();
    if (!List) return;
    for (TPersistent* P : *List) {
        auto* D = dynamic_cast<TDependItem*>(P);
        // Only items that drop a schema-bound view and still plan to create it again matter here.
        // Setting CreateAction to tdNone below also keeps an item from being handled twice when
        // this method is called again.
        if (!D || D->DropAction != tdDropSchemaBoundView || D->CreateAction == tdNone) continue;
        // The source object is preferred. The comparison in the FindMakeItem call below tells that
        // method which side the view was taken from.
        auto* Obj = AsBase(D->SrcDepend) ? D->SrcDepend : D->TgtDepend;
        if (auto* V = dynamic_cast<TBaseView*>(Obj)) {
            V->RebuildAll = false;
            // A view with a make item of its own is created through that item. RebuildAll asks for
            // it to be rebuilt there, and the create planned here is cancelled, so the view is not
            // created twice.
            if (FindMakeItem(V, otView, D->SrcDepend == Obj)) {
                V->RebuildAll = true;
                D->CreateAction = tdNone;
            }
        }
    }
}

// ---- tables

namespace {

const TOraBaseCompareOptions* OraCompare(const TOptions* O) {
    // Null stands both for missing options and for compare options that are not Oracle's, so
    // callers test one pointer for both.
    return O ? dynamic_cast<const TOraBaseCompareOptions*>(O->ReadCompareOptions()) : nullptr;
}

} // namespace

bool TOracle_MakeScriptEngine::ScriptModifiedTable(TCompareResult* ResValue, bool& ReCreate, bool CheckOnly) {
    if (!ResValue || !ResValue->Source || !ResValue->Target) return false;
    ReCreate = ResValue->ForceTableRecreate;
    auto* S = dynamic_cast<TOracleTable*>(ResValue->Source);
    auto* T = dynamic_cast<TOracleTable*>(ResValue->Target);
    const TOptions* O = Options();
    const auto* TO = O ? dynamic_cast<const TOraTableOptions*>(O->ReadTableOptions()) : nullptr;
    const TOraBaseCompareOptions* CO = OraCompare(O);
    if (S && T && ((!ReCreate && TO && !TO->IgnoreDataCompression()) || (CO && CO->IgnoreTablespaces())))
        ReCreate = S->IsPartitioned != T->IsPartitioned || S->PartitionType != T->PartitionType ||
                   S->Compression != T->Compression || S->CompressFor != T->CompressFor;
    // A difference in any of these fields leads to a rebuild: the index-organized kind, the object
    // type behind the table, nesting, or the external source.
    if (!ReCreate && S && T)
        ReCreate = S->IOTType != T->IOTType || S->IOTName != T->IOTName || S->TypeOwner != T->TypeOwner ||
                   S->TypeName != T->TypeName || S->Nested != T->Nested || S->NestedTable != T->NestedTable ||
                   S->NestedReturnType != T->NestedReturnType || S->ExternalName != T->ExternalName ||
                   S->ExternalDirectory != T->ExternalDirectory || S->ExternalAccess != T->ExternalAccess;
    // ReCreate goes in with the findings above and can come back changed, which is why it is
    // tested again on the next line.
    const bool Result = TMakeScriptEngine::ScriptModifiedTable(ResValue, ReCreate, CheckOnly);
    // A rebuilt table is created with its new attributes and needs no alter step, and CheckOnly
    // must not queue anything.
    if (ReCreate || !S || !T || CheckOnly) return Result;
    auto Alter = [&] { Steps()->NewScript(S, S, T, T, tdNone, tdAlterTableItemEx, false); };
    const TScriptOptions* SO = O ? O->ReadScriptOptions() : nullptr;
    // Returning at once keeps the step single, as the attribute tests below would queue the same
    // one a second time. Nothing is compared when tablespaces are mapped automatically or ignored.
    if (SO && !SO->AutoMapTablespaces() && !(CO && CO->IgnoreTablespaces()) && S->GetFileGroup() != T->GetFileGroup()) {
        Alter();
        return Result;
    }
    if (!CO || CO->IgnoreAttributes()) return Result;
    if (!CO->IgnorePhysicalAttributes()) {
        // However many of these attributes differ, one step is queued, since it carries both
        // tables whole.
        if (S->PCTFree != T->PCTFree || S->PCTUsed != T->PCTUsed || S->IniTrans != T->IniTrans ||
            S->MaxTrans != T->MaxTrans || S->InitialExtent != T->InitialExtent || S->MinExtent != T->MinExtent ||
            S->MaxExtent != T->MaxExtent || S->Freelists != T->Freelists || S->FreelistGroups != T->FreelistGroups ||
            S->Degree != T->Degree)
            Alter();
    } else if (!CO->IgnoreLogging() && S->Logging != T->Logging) {
        Alter();
    }
    return Result;
}

bool TOracle_MakeScriptEngine::TableMod_CheckNew(TCompareResult* Item, TCompareResult* ResValue, int& State) {
    // True means that the item has been handled, so whatever the base class takes on gets no
    // second step here.
    if (TMakeScriptEngine::TableMod_CheckNew(Item, ResValue, State)) return true;
    if (!Item || !Item->Source) return false;
    TDepender* Q = Steps();
    TBasicObject* S = Item->Source;
    // A new clustered unique constraint is not added to the existing table. The table is rebuilt
    // from its source, which already contains the constraint, so no step is queued for the
    // constraint itself.
    if (auto* C = dynamic_cast<TConstraint*>(S); C && C->ConstraintType == ctUnique && C->IsClustered) {
        Scripter()->ResetDependent(FResetPos);
        ScriptReCreateTable(ResValue, tdRecreateTable);
        return true;
    }
    if (auto* I = dynamic_cast<TIndex*>(S); I && I->IndexType == itPrimary) {
        Q->NewScript(S, ResValue->Source, nullptr, nullptr, tdNone, tdCreateTablePK, false);
        // Primary key indexes have an action of their own, and the flag records that one was
        // queued.
        DidCreatePK = true;
        return true;
    }
    Q->NewScript(S, ResValue->Source, nullptr, nullptr, tdNone, tdCreateTableItem, false);
    return true;
}

bool TOracle_MakeScriptEngine::TableMod_CheckRemove(TCompareResult* Item, TCompareResult* ResValue, int& State) {
    if (TMakeScriptEngine::TableMod_CheckRemove(Item, ResValue, State)) return true;
    if (!Item || !Item->Target) return false;
    auto* TgtTable = AsBase(ResValue->Target);
    if (auto* I = dynamic_cast<TIndex*>(Item->Target)) {
        // An index and any other item are dropped in the drop run, ahead of what the create run
        // adds to the table.
        Steps()->NewScript(nullptr, nullptr, I, TgtTable, I->IndexType == itXML ? tdDropXMLIndex : tdDropIndex, tdNone,
                           false);
        // Mode 1 narrows the search to foreign keys that reference this index by name. They are
        // not created again, because the key they rely on is gone.
        if (auto* Base = TargetBase()) ScriptReferencingFKs(Base->Tables(), TgtTable, I->IndexName(), 1, true);
        // The fifth argument is Flag1. Being true, it has the XML and spatial indexes that rest on
        // a primary key dropped without being created again.
        ScriptIndexDependents(I, TgtTable, false, false, true, false);
    } else {
        Steps()->NewScript(nullptr, nullptr, Item->Target, TgtTable, tdDropTableItem, tdNone, false);
    }
    return true;
}

// The tests run from the special to the general: changed constraints, foreign keys, changed
// indexes, other constraint and index differences, nested items, and last properties and
// permissions. The first that fits queues the steps and returns; false means that no test fitted.
bool TOracle_MakeScriptEngine::TableMod_CheckModified(TCompareResult* Item, TCompareResult* ResValue, int& State) {
    if (TMakeScriptEngine::TableMod_CheckModified(Item, ResValue, State)) return true;
    if (!Item || !Item->Source || !Item->Target) return false;
    TDepender* Q = Steps();
    auto* SrcTable = AsBase(ResValue->Source);
    auto* TgtTable = AsBase(ResValue->Target);
    TBasicObject* S = Item->Source;
    TBasicObject* T = Item->Target;
    auto* SC = dynamic_cast<TConstraint*>(S);
    if (SC && (Item->ConstraintModified || Item->CheckConstraintModified)) {
        if (SC->ConstraintType == ctUnique && SC->IsClustered) {
            Scripter()->ResetDependent(FResetPos);
            ScriptReCreateTable(ResValue, tdRecreateTable);
            return true;
        }
        auto* OS = dynamic_cast<TOracleConstraint*>(S);
        auto* OT = dynamic_cast<TOracleConstraint*>(T);
        // Foreign keys that reference the old constraint would block its drop. NoCreate is false
        // here, so those the source also has are created again.
        if (Item->ConstraintModified && OT)
            if (auto* Base = TargetBase()) ScriptReferencingFKs(Base->Tables(), TgtTable, OT->ConstraintName, 1, false);
        // Oracle does not let the primary key of an index-organized table be dropped, so the
        // constraint gets no step of its own.
        if (auto* TT = dynamic_cast<TOracleTable*>(TgtTable); TT && TT->IOTType != itOff) return true;
        // These three states can be altered in place if nothing else changed. The changed fields
        // are looked for as one piece of the allowed list: "Rely," or "Validated,Disabled," is
        // found there, while "Rely,Columns," is not and falls through to the drop and create.
        if (Item->ConstraintModified && OS && OT &&
            (OS->Rely != OT->Rely || OS->Validated != OT->Validated || OS->Disabled != OT->Disabled) &&
            !Item->ModFieldsList.isEmpty() &&
            QStringLiteral("Rely,Validated,Disabled,").contains(Item->ModFieldsList)) {
            Q->NewScript(S, SrcTable, T, TgtTable, tdNone, tdAlterOraConstraint, false);
            return true;
        }
        Q->NewScript(S, SrcTable, T, TgtTable, tdDropConstraint, tdCreateTableItem, false);
        return true;
    }
    if (dynamic_cast<TForeignKey*>(S)) {
        // A foreign key has no alter step: any change drops it in the drop run and creates it in
        // the create run.
        Q->NewScript(S, SrcTable, T, TgtTable, tdDropRefFK, tdCreateTableItem, false);
        return true;
    }
    if (auto* SI = dynamic_cast<TIndex*>(S); SI && Item->IndexModified) {
        auto* TI = dynamic_cast<TIndex*>(T);
        if (auto* Base = TargetBase(); Base && TI)
            ScriptReferencingFKs(Base->Tables(), TgtTable, TI->IndexName(), 1, false);
        // All four flags are false, so XML and spatial indexes that rest on a primary key are
        // dropped and then created again, in contrast to TableMod_CheckRemove.
        ScriptIndexDependents(TI, TgtTable, false, false, false, false);
        // The replacement is two separate steps: the drop names just the target's index and the
        // create just the source's. The create can thus have the action for primary keys without
        // affecting the drop.
        Q->NewScript(nullptr, nullptr, T, TgtTable, tdDropIndex, tdNone, false);
        Q->NewScript(S, SrcTable, nullptr, nullptr, tdNone,
                     SI->IndexType == itPrimary ? tdCreateTablePK : tdCreateTableItem, false);
        return true;
    }
    if (SC || dynamic_cast<TIndex*>(S)) {
        if (auto* OT = dynamic_cast<TOracleConstraint*>(T))
            if (auto* Base = TargetBase()) ScriptReferencingFKs(Base->Tables(), TgtTable, OT->ConstraintName, 1, false);
        // A constraint that gets this far has neither of its modified flags set and is altered in
        // place. An index is still dropped and created.
        if (!dynamic_cast<TIndex*>(S)) {
            Q->NewScript(S, SrcTable, T, TgtTable, tdNone, tdAlterTableItem, false);
            return true;
        }
        auto* TI = dynamic_cast<TIndex*>(T);
        ScriptIndexDependents(TI, TgtTable, false, false, false, false);
        Q->NewScript(nullptr, nullptr, T, TgtTable, tdDropIndex, tdNone, false);
        Q->NewScript(S, SrcTable, nullptr, nullptr, tdNone,
                     static_cast<TIndex*>(S)->IndexType == itPrimary ? tdCreateTablePK : tdCreateTableItem, false);
        return true;
    }
    if (Item->SubPropertyModified && Item->Properties() && Item->Properties()->Count() > 0)
        return ProcessTableSubItems(Item->Properties(), SrcTable, TgtTable, 0);
    if (dynamic_cast<TExtendedProperty*>(S) || dynamic_cast<TPermission*>(S)) {
        Q->NewScript(S, SrcTable, T, TgtTable, tdNone, tdAlterTableItem, false);
        return true;
    }
    return false;
}

bool TOracle_MakeScriptEngine::ProcessTableSubItems(TBaseList* Groups, TBaseObject* SourceTable,
                                                    TBaseObject* TargetTable, int) {
    if (!Groups) return false;
    TDepender* Q = Steps();
    // Becomes true at the first sub-item that differs, so a set of groups where all are the same
    // tells the caller that nothing was done.
    bool Handled = false;
    for (TPersistent* GP : *Groups) {
        auto* G = dynamic_cast<TCompareResultGroup*>(GP);
        if (!G) continue;
        for (TPersistent* P : *G->Results()) {
            auto* Sub = dynamic_cast<TCompareResult*>(P);
            if (!Sub || Sub->Status == osSame) continue;
            Handled = true;
            if (Sub->Status == osAdded) {
                TBasicObject* T = Sub->Target;
                // The order of the tests decides the action: an index first, then a constraint,
                // and anything else as a general table item.
                const TDescription Kind = dynamic_cast<TIndex*>(T)        ? tdDropIndex
                                          : dynamic_cast<TConstraint*>(T) ? tdDropConstraint
                                                                          : tdDropTableItem;
                // The drop is given as the create-run action with the last argument true, so it is
                // carried out among the creates and not ahead of them.
                Q->NewScript(nullptr, nullptr, T, TargetTable, tdNone, Kind, true);
            } else if (Sub->Status == osDeleted) {
                TBasicObject* S = Sub->Source;
                const TDescription Kind = dynamic_cast<TExtendedProperty*>(S) ? tdCreateExtProp
                                          : dynamic_cast<TPermission*>(S)     ? tdCreatePerm
                                                                              : tdCreateTableItem;
                Q->NewScript(S, SourceTable, nullptr, nullptr, tdNone, Kind, false);
            } else if (dynamic_cast<TForeignKey*>(Sub->Source)) {
                Q->NewScript(Sub->Source, SourceTable, Sub->Target, TargetTable, tdDropRefFK, tdCreateTableItem, false);
            } else {
                Q->NewScript(Sub->Source, SourceTable, Sub->Target, TargetTable, tdNone, tdAlterTableItem, false);
            }
        }
    }
    return Handled;
}

// ---- what depends on a changed table item

void TOracle_MakeScriptEngine::ScriptReferencingFKs(TBaseList* Tables, TBaseObject* Table, const QString& Name,
                                                    int Mode, bool NoCreate) {
    // Mode chooses the keys among those that relate to Table: 0 takes them all, 1 those that
    // reference the constraint called Name, and 2 those with a column called Name among their
    // references. NoCreate leaves out the create action.
    if (!Tables || !Table) return;
    TDepender* Q = Steps();
    const bool Fold = IgnoreObjectNameCase();
    const QString Want = Fold ? Name.toLower() : Name;
    // The lists are compared by address, which tells the side without a further parameter.
    const bool FromSource = SourceBase() && Tables == SourceBase()->Tables();
    for (TPersistent* P : *Tables) {
        auto* Owner = dynamic_cast<TBaseTable*>(P);
        if (!Owner) continue;
        for (TPersistent* K : *Owner->ForeignKeys()) {
            auto* Key = dynamic_cast<TForeignKey*>(K);
            if (!Key || !ForeignKeyRelates(Key, Table, true)) continue;
            // an Oracle key names the constraint it references; the loader fills no FKIndex
            const auto* OraKey = dynamic_cast<const TOracleForeignKey*>(Key);
            const QString& Referenced =
                OraKey && !OraKey->RefConstraintName.isEmpty() ? OraKey->RefConstraintName : Key->FKIndex;
            if (Mode == 1 && Referenced.compare(Want, Qt::CaseInsensitive) != 0) continue;
            if (Mode == 2) {
                bool Has = false;
                for (TPersistent* R : *Key->References())
                    if (auto* C = dynamic_cast<TBaseColumn*>(R);
                        C && C->ColName.compare(Want, Qt::CaseInsensitive) == 0)
                        Has = true;
                if (!Has) continue;
            }
            // SrcOwner is the source table that is to hold the key once the script has run. It is
            // null if there is no such table or if the make list drops it, and then there is no
            // key to create.
            TBaseTable* SrcOwner = FromSource ? Owner : dynamic_cast<TBaseTable*>(SourceTableOf(Owner));
            if (SrcOwner && !NotDroppedInMakeList(SrcOwner, otTable, true)) SrcOwner = nullptr;
            TForeignKey* SrcKey = SrcOwner ? FindForeignKeyByName(Key, SrcOwner) : nullptr;
            TDescription Drop = tdDropRefFK;
            if (FromSource) {
                // a key of the source: dropped only where the target has it
                TBaseTable* TgtOwner = nullptr;
                if (TargetBase())
                    for (TPersistent* TP : *TargetBase()->Tables())
                        if (auto* TT = dynamic_cast<TBaseTable*>(TP);
                            TT && TT->DisplayName().compare(Owner->DisplayName(),
                                                            Fold ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0)
                            TgtOwner = TT;
                if (!TgtOwner || !FindForeignKeyByName(Key, TgtOwner)) Drop = tdNone;
            }
            // A key can be created again only from its source version, so a missing SrcKey turns
            // the create off even when NoCreate is false.
            const TDescription Create = NoCreate || !SrcKey ? tdNone : tdCreateRefFK;
            // For a key found on both sides, NoCreate false gives tdDropRefFK with tdCreateRefFK,
            // and NoCreate true gives the drop alone. A key without a source version is dropped in
            // mode 0 and left alone in modes 1 and 2.
            if (SrcKey)
                Q->NewScript(SrcKey, SrcOwner, FromSource ? nullptr : Key, FromSource ? nullptr : Owner, Drop, Create,
                             false);
            else if (Mode == 0 && Drop != tdNone)
                Q->NewScript(nullptr, nullptr, Key, Owner, Drop, tdNone, true);
        }
    }
}

void TOracle_MakeScriptEngine::ScriptColumnConstraints(TColumn* Col, TBaseObject* Table, TBaseObject*, bool DropOnly,
                                                       bool ByColumn) {
    auto* T = dynamic_cast<TBaseTable*>(Table);
    if (!T) return;
    try {
        TDepender* Q = Steps();
        const QString Name = Col ? Col->ColName : QString();
        // Check clauses are searched for the name in double quotes, so the column AMOUNT is not
        // taken for a part of "AMOUNT_DUE".
        const QString Quoted = u'"' + Name + u'"';
        for (TPersistent* P : *T->Constraints()) {
            auto* C = dynamic_cast<TConstraint*>(P);
            if (!C || (ByColumn && !C->DisplayColumns(nullptr, false, true).contains(Name))) continue;
            // Constraints of this list are touched just for DropOnly; the check constraints below
            // are dropped and created again in the other case.
            if (DropOnly) Q->NewDropScript(C, T, tdDropConstraint);
        }
        for (TPersistent* P : *T->CheckConstraints()) {
            auto* C = dynamic_cast<TConstraint*>(P);
            if (!C || (ByColumn && !C->CheckClause.contains(Quoted))) continue;
            // Without DropOnly the same constraint is passed as source and target, so it comes
            // back unchanged after the work on the column.
            if (DropOnly)
                Q->NewDropScript(C, T, tdDropConstraint);
            else
                Q->NewScript(C, T, C, T, tdDropConstraint, tdCreateTableItem, true);
        }
    } catch (const EZelvoError& E) {
        // The alert takes the place of the exception: the caller goes on, and the constraints not
        // yet reached have no step.
        AddAlert(esBad, QStringLiteral("Constraints"), E.Message());
    }
}

void TOracle_MakeScriptEngine::ScriptIndexDependents(TIndex* Index, TBaseObject* Table, bool, bool, bool Flag1,
                                                     bool Flag2) {
    auto* T = dynamic_cast<TOracleTable*>(Table);
    // XML and spatial indexes rest on the primary key, so a change to any other index does not
    // concern them.
    if (!Index || !T || Index->IndexType != itPrimary) return;
    // Each such index is passed as its own source and target, to be created again as it was.
    // Either flag being true turns that create off and leaves the drop.
    for (TPersistent* P : *T->Indexes()) {
        auto* I = dynamic_cast<TIndex*>(P);
        if (!I) continue;
        if (I->IndexType == itXML)
            Steps()->NewScript(I, T, I, T, tdDropXMLIndex, Flag1 || Flag2 ? tdNone : tdCreatePXMLIndex, true);
        else if (I->IndexType == itSpatial)
            Steps()->NewScript(I, T, I, T, tdDropSpatialIndex, Flag1 || Flag2 ? tdNone : tdCreateTableItem, true);
    }
}

// ---- re-creation

bool TOracle_MakeScriptEngine::ColumnTypesCompatible(TColumn* SrcCol, TColumn* TgtCol) {
    // The source column has the new type and the target column the old rows. VARCHAR2(50) and
    // CHAR(10) are both in the character group and pass; NUMBER and DATE share no group and fail.
    // The LOB rule below works one way: an old varchar2 fits a new clob, but an old clob does not
    // fit a new varchar2.
    if (!SrcCol || !TgtCol) return false;
    const QString S = BaseOf(SrcCol->DataType());
    const QString T = BaseTypeOf(TgtCol);
    if (S == T) return true;
    for (const QString& F : KFamilies)
        if (In(F, S) && In(F, T)) return true;
    // A LOB takes the old text or bytes whole: without the copy a column changed into one would lose its rows.
    if ((S == u"clob" || S == u"nclob") && In(KFamilies[5], T)) return true;
    return S == u"blob" && T == u"raw";
}

bool TOracle_MakeScriptEngine::ColumnTransferable(TColumn* Col) {
    auto* C = dynamic_cast<TOracleColumn*>(Col);
    // Columns of other kinds have neither of the limits tested below.
    if (!C) return true;
    if (C->HiddenColumn) {
        // Clearing Keep is a lasting mark on the column, so the answer is left there as well as in
        // the return value.
        C->Keep = false;
        return false;
    }
    // INSERT ... SELECT cannot read LONG or LONG RAW (ORA-00997)
    const QString Base = BaseOf(C->DataType());
    if (Base == u"long" || Base == u"long raw") {
        C->Keep = false;
        AddAlert(esBad, QStringLiteral("Recreate Table"),
                 QStringLiteral("Recreating %1, cannot insert LONG data type column \"%2\" and data may be lost.")
                     .arg(C->InTable ? C->InTable->DisplayName() : QString(), C->ColName));
        return false;
    }
    return true;
}

bool TOracle_MakeScriptEngine::GenerateColumnDefault(TColumn* Col) {
    // Puts into TargetName a value for a column that has none to copy. NUMBER(8,2) gets 0 and DATE
    // gets SYSDATE. A type without an entry, such as TIMESTAMP, returns false and leaves
    // TargetName as it was.
    if (!Col) return false;
    const QString B = BaseTypeOf(Col);
    QString Literal;
    if (In(QStringLiteral(",number,binary_float,binary_double,float,integer,"), B))
        Literal = QStringLiteral("0");
    else if (In(QStringLiteral(",char,nchar,nvarchar2,varchar,varchar2,"), B))
        // an empty literal is NULL here
        Literal = QStringLiteral("' '");
    else if (B == u"date")
        Literal = QStringLiteral("SYSDATE");
    else if (B == u"raw")
        Literal = QStringLiteral("HEXTORAW('00')");
    else if (B == u"blob")
        Literal = QStringLiteral("EMPTY_BLOB()");
    else if (B == u"clob" || B == u"nclob")
        Literal = QStringLiteral("EMPTY_CLOB()");
    if (Literal.isEmpty()) return false;
    Col->TargetName = Literal;
    return true;
}

void TOracle_MakeScriptEngine::ColumnCopyExpression(TColumn* SrcCol, TColumn* TgtCol) {
    if (!SrcCol || !TgtCol) return;
    // The plain copy reads the old column by its target name, which also covers a column whose
    // name differs between the sides. It is set before the early returns, so computed columns and
    // those that are not numbers have it too.
    SrcCol->TargetName = TgtCol->ColName;
    SrcCol->NonScriptState = 0;
    if (SrcCol->Computed || TgtCol->Computed) return;
    if (!In(QStringLiteral(",number,"), BaseTypeOf(SrcCol)) || !In(QStringLiteral(",number,"), BaseTypeOf(TgtCol)))
        return;
    // only a narrower new column can lose the old values
    if (SrcCol->Precision >= TgtCol->Precision && SrcCol->Scale >= TgtCol->Scale) return;
    SrcCol->TargetName = QStringLiteral("CAST(%1 AS %2 (%3,%4))")
                             .arg(TgtCol->ColName, BaseTypeOf(TgtCol).toUpper())
                             .arg(SrcCol->Precision)
                             .arg(SrcCol->Scale);
    AddAlert(esFatal, QStringLiteral("Change of precision "),
             QStringLiteral("Recreating %1, \"%2\" has a change of precision and any data may be truncated, lost or "
                            "the script may fail.")
                 .arg(SrcCol->InTable ? SrcCol->InTable->DisplayName() : QString(), TgtCol->ColName));
}

namespace {

// Warns when a table becomes external or stops being so, which an empty or filled ExternalName
// shows. Two external tables, or two ordinary ones, raise nothing. The callback lets this free
// function reach the engine's AddAlert.
void ExternalAlerts(TBaseObject* SrcTable, TBaseObject* TgtTable, const std::function<void(const QString&)>& Alert) {
    auto* S = dynamic_cast<TOracleTable*>(SrcTable);
    auto* T = dynamic_cast<TOracleTable*>(TgtTable);
    if (!S || !T) return;
    if (!S->ExternalName.isEmpty() && T->ExternalName.isEmpty())
        Alert(QStringLiteral("Changing to External Table %1, any target table %2 data will be lost.")
                  .arg(S->DisplayName(), T->DisplayName()));
    else if (S->ExternalName.isEmpty() && !T->ExternalName.isEmpty())
        Alert(QStringLiteral("Changing %1 from External Table, any target table %2 data will be lost.")
                  .arg(S->DisplayName(), T->DisplayName()));
}

} // namespace

void TOracle_MakeScriptEngine::MapRecreateTable(TBaseObject* SrcTable, TBaseObject* TgtTable) {
    // The base mapping is done before the alert, and the table names in the alert come from the
    // two arguments.
    TMakeScriptEngine::MapRecreateTable(SrcTable, TgtTable);
    ExternalAlerts(SrcTable, TgtTable,
                   [this](const QString& T) { AddAlert(esFatal, QStringLiteral("Possible loss of data"), T); });
}

void TOracle_MakeScriptEngine::ConfigRecreateTable(TBaseObject* SrcTable, TBaseObject* TgtTable) {
    TMakeScriptEngine::ConfigRecreateTable(SrcTable, TgtTable);
    ExternalAlerts(SrcTable, TgtTable,
                   [this](const QString& T) { AddAlert(esFatal, QStringLiteral("Possible loss of data"), T); });
}

QString TOracle_MakeScriptEngine::LargeTypeList() {
    return QStringLiteral(
        ",bfile,blob,clob,long,long raw,nclob,raw,,timestamp,timestamp with time zone,timestamp with local time zone,");
}

bool TOracle_MakeScriptEngine::UnboundedColumn(const TColumn* Col) const {
    if (TMakeScriptEngine::UnboundedColumn(Col)) return true;
    // a LOB's length has no bound a copy could overrun; a LONG's is 2 GB
    return Col && In(QStringLiteral(",bfile,blob,clob,nclob,long,long raw,"), BaseOf(Col->DataType()));
}

bool TOracle_MakeScriptEngine::Table_RecreateTest(TCompareResult* CheckItem, const QString& DataType_test,
                                                  bool IgnoreCase) {
    // True asks for the table to be rebuilt because this column's change is not to be made by
    // altering it.
    if (!CheckItem) return false;
    auto* S = dynamic_cast<TColumn*>(CheckItem->Source);
    auto* T = dynamic_cast<TColumn*>(CheckItem->Target);
    // A LONG made a LOB is altered in place with its rows; a copy could not read the LONG (ORA-00997).
    const bool LongToLob = CheckItem->Status == osModified && OracleLongToLob(T, S);
    QString Types = DataType_test;
    if (LongToLob) {
        // Both LONG names are taken out of the list given to the base class, so it does not ask
        // for a rebuild on their account. Each replacement leaves one comma, which keeps the
        // neighbours whole: ",number,long,long raw,raw," becomes ",number,long,raw," and then
        // ",number,raw,".
        Types.replace(QStringLiteral(",long raw,"), QStringLiteral(","), Qt::CaseInsensitive);
        Types.replace(QStringLiteral(",long,"), QStringLiteral(","), Qt::CaseInsensitive);
    }
    if (TMakeScriptEngine::Table_RecreateTest(CheckItem, Types, IgnoreCase)) return true;
    if (T && T->GUIDCol) return true;
    // This has to stand before the LOB test below, which would see two different types with a LOB
    // as the new one and ask for the very copy that cannot read a LONG.
    if (LongToLob) return false;
    const QString Changed = CheckItem->ModFieldsList.toLower();
    if (CheckItem->Source && CheckItem->Target) {
        // No MODIFY turns another type into a LOB (ORA-22858): the column comes through a copy of the table.
        if (S && T && S->DataType().compare(T->DataType(), Qt::CaseInsensitive) != 0 &&
            QStringLiteral(",bfile,blob,clob,nclob,").contains(u',' + S->DataType().toLower() + u','))
            return true;
        // With a column on both sides, a rebuild is still needed if "lob," or "varray," is the
        // whole list of changes. The test for an empty list matters, since an empty text would be
        // found in either.
        return !Changed.isEmpty() &&
               (QStringLiteral("lob,").contains(Changed) || QStringLiteral("varray,").contains(Changed));
    }
    // Here the column is on one side alone. A column new in the source asks for a rebuild if its
    // type is in the list; one left only in the target does not.
    if (S) return LargeTypeList().contains(u',' + S->DataType() + u',');
    return false;
}
