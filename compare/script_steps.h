#pragma once

#include "core/base/model_types.h"
#include "core/model/alert_list.h"
#include "core/model/base_list.h"
#include "core/model/basic_object.h"
#include "schema/mapper/map_parser.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <bitset>
#include <memory>
#include <vector>

class TBaseObject;

namespace ScriptTypes {
Q_NAMESPACE

// Script step kinds and text requests. The ordinal order is a sort key of every script: do not reorder.
enum TDescription {
    tdNone,
    tdTable,
    tdColumn,
    tdDataType,
    tdUDT,
    tdComment,
    tdSelect,
    tdCompareInfo,
    tdIndexCompareInfo,
    tdFKCompareInfo,
    tdTrigger,
    tdDisableTrigger,
    tdStopDDLTrigger,
    tdDropDDLTrigger,
    tdDropSecPolicy,
    tdEarlyDropRole,
    tdCreateRole,
    tdAlterAuth,
    tdAlterCommon,
    tdDropAllProps,
    tdDropProperty,
    tdReallyDropProperty,
    tdDropPerm,
    tdDropAllTriggers,
    tdDropAllIndexes,
    tdDropAllFKs,
    tdDropSecXMLIndex,
    tdDropXMLIndex,
    tdDropViewSecIndex,
    tdDropSequence,
    tdSearchListOff,
    tdDropFullTextVIndex,
    tdDropFullTextIndex,
    tdDropFullTextIndexCol,
    tdDropRefFK,
    tdDropViewIndex,
    tdDropSchemaBoundView,
    tdDropTblChange,
    tdDropDependObject,
    tdDropConstraint,
    tdUnbindDefault,
    tdDropDefault,
    tdUnbindRule,
    tdUnBindUDT,
    tdDropComputedColumn,
    tdAlterDownUDT,
    tdDropViewTrigger,
    tdDropRefreshView,
    tdDropView,
    tdDropRule,
    tdDropSpatialIndex,
    tdStopIndexVer,
    tdDropIndex,
    tdDropPK,
    tdDropTrigger,
    tdDropTableItem,
    tdDropTable,
    tdDropUDT,
    tdDropTmpView,
    tdDropSPLItem,
    tdDropSBFunc,
    tdDropObject,
    tdDropService,
    tdDropContract,
    tdDropQueue,
    tdDropMessageType,
    tdDropColumn,
    tdDropObjectItem,
    tdDropAssembly,
    tdDropCatalog,
    tdDropPackBody,
    tdDropPackage,
    tdDropCEK,
    tdDropCMK,
    tdFixColsForDropSchemaCol,
    tdDropSchemaCollection,
    tdSetFileStream,
    tdCreateSchema,
    tdCreatePartition,
    tdCreateSpecialSchema,
    tdCreateAssembly,
    tdAlterAssembly,
    tdCreateCMK,
    tdCreateCEK,
    tdCreateSequence,
    tdCreateSchemaCollection,
    tdCreateUDTObject,
    tdCreateEarlyArchiveObject,
    tdRecreateTableNoEnc,
    tdRecreateTable,
    tdCreateColumn,
    tdAlterColumn,
    tdRetColsForDropCollect,
    tdUpdateTableCreates,
    tdAlterTableItem,
    tdAlterTableItemEx,
    tdAlterAutoInc,
    tdAlterCharset,
    tdAlterCollat,
    tdAlterAllThree,
    tdCreateTablePK,
    tdCreateTableItem,
    tdAlterObjectItem,
    tdAlterOraConstraint,
    tdCreateObjectItem,
    tdCreatePackage,
    tdCreatePackBody,
    tdAlterDefObject,
    tdCreateObject,
    tdCreateArchiveObject,
    tdCreateQueue,
    tdCreateService,
    tdCreateMessageType,
    tdCreateConstraints,
    tdCreateView,
    tdCreateSPLItem,
    tdAlterRoleMember,
    tdAlterObject,
    tdAlterDefView,
    tdAlterUDTObject,
    tdAlterPackage,
    tdAlterPackBody,
    tdCreateTrigger,
    tdCreateViewTrigger,
    tdCreateRefFK,
    tdNoCheckCreateRefFK,
    tdCreateTriggers,
    tdCreateChecks,
    tdCreateRule,
    tdUpdateTableDrops,
    tdAlterUpUDT,
    tdCreateDefault,
    tdBindDefault,
    tdBindRule,
    tdCreateSchemaBoundView,
    tdCreateExtProps,
    tdCreatePerms,
    tdCreateAllIndexes,
    tdCreateXMLIndex,
    tdCreatePXMLIndex,
    tdCreateSecXMLIndex,
    tdCreateSecSecXMLIndex,
    tdEnableTrigger,
    tdCreateViewIndex,
    tdCreateSecViewIndex,
    tdStartIndexVer,
    tdCreateSecPolicy,
    tdAlterExtProp,
    tdAlterPerm,
    tdReBind,
    tdCreateCatalog,
    tdAlterCatalog,
    tdCreateFullTextIndex,
    tdAlterFullTextIndex,
    tdCreateFullTextIndexCol,
    tdCreateExtProp,
    tdCreatePerm,
    tdCreateAuth,
    tdDropConstraintLater,
    tdDropPartitionFLater,
    tdDropPartitionLater,
    tdDropRole,
    tdDropSchemaCollectionLater,
    tdDropSchema,
    tdDropUser,
    tdStartDDLTrigger,
    tdAlterDBChangeTrack,
    tdSelectColumn,
    tdRawSelectColumn,
    tdRefreshObjMod,
};
Q_ENUM_NS(TDescription)

enum TScriptMode { sCreate, sAlter, sDrop };
Q_ENUM_NS(TScriptMode)
enum THintMode { hmNone, hmAsComment, hmAsPrint };
Q_ENUM_NS(THintMode)
enum TGenScriptMode { gsmCompare, gsmDisplay, gsmScripter };
Q_ENUM_NS(TGenScriptMode)
enum TDescDataAction { ddaSetIdentON, ddaSetIdentOFF };
Q_ENUM_NS(TDescDataAction)
enum TDependStyle { dsDropping, dpAltering, dpCreating };
Q_ENUM_NS(TDependStyle)

} // namespace ScriptTypes

using ScriptTypes::TDependStyle;
using ScriptTypes::TDescDataAction;
using ScriptTypes::TDescription;
using ScriptTypes::TGenScriptMode;
using ScriptTypes::THintMode;
using ScriptTypes::TScriptMode;
using enum ScriptTypes::TDependStyle;
using enum ScriptTypes::TDescDataAction;
using enum ScriptTypes::TDescription;
using enum ScriptTypes::TGenScriptMode;
using enum ScriptTypes::THintMode;
using enum ScriptTypes::TScriptMode;

inline constexpr int DescriptionCount = int(tdRefreshObjMod) + 1;
inline constexpr int PhaseCount = 69;
using TDescriptionSet = std::bitset<DescriptionCount>;

// The member's name for the kinds the managers' error texts name, its ordinal in decimal for the others.
QString DescriptionToText(TDescription Action);

// One queued script step: what to drop, what to create, and the objects that own them.
class TDependItem : public TPersistent {
    Q_GADGET
    ZELVO_CLASS(TDependItem)
    Q_PROPERTY(int ID MEMBER ID)
    Q_PROPERTY(ScriptTypes::TDescription DropAction MEMBER DropAction)
    Q_PROPERTY(ScriptTypes::TDescription CreateAction MEMBER CreateAction)
    Q_PROPERTY(bool UseTarget MEMBER UseTarget)
    Q_PROPERTY(bool CreateDependencyDone MEMBER CreateDependencyDone)

public:
    TDependItem() = default;

    // Position in the queue when it was added: the last key of every step ordering.
    int ID = 0;
    TBasicObject* SrcDepend = nullptr;
    TBasicObject* TgtDepend = nullptr;
    TBaseObject* SrcTable = nullptr;
    TBaseObject* TgtTable = nullptr;
    TDescription DropAction = tdNone;
    TDescription CreateAction = tdNone;
    // The create side is described from the target objects.
    bool UseTarget = false;
    bool CreateDependencyDone = false;

    bool IsDropStep() const { return DropAction != tdNone; }
    bool IsCreateStep() const { return CreateAction != tdNone; }
    TBasicObject* CreateSourceItem() const { return UseTarget ? TgtDepend : SrcDepend; }
    TBaseObject* CreateSourceTable() const { return UseTarget ? TgtTable : SrcTable; }
    QString SourceName() const;
    QString TargetName() const;
    QString DisplayName(bool IsDrop) const { return IsDrop ? TargetName() : SourceName(); }
};

// The common base of the writers, the managers and the dependency sorter: the step queue, the phase table, the
// adopted alert list and the two dependency lists, and the ordering of steps by phase and dependencies.
class TDepender : public TPersistent {
    Q_GADGET
    ZELVO_CLASS(TDepender)

public:
    TDepender();
    ~TDepender() override;

    // The queue; assigned by its owner and never owned here. While it is null, queuing does nothing.
    TBaseList* DependentList() const { return FDependentList; }
    void WriteDependentList(TBaseList* Value) { FDependentList = Value; }
    // Adopted by reference, never freed; null keeps the list there is.
    TAlertList* Alerts() const { return FAlerts; }
    void UseAlertList(TAlertList* Value);
    TBaseList* TargetDependents() const { return FTargetDependents; }
    void UseTargetDependents(TBaseList* Value) { FTargetDependents = Value; }
    TBaseList* SourceDependents() const { return FSourceDependents; }
    void WriteSourceDependents(TBaseList* Value) { FSourceDependents = Value; }
    bool HasStopDDLTrigger() const { return FHasStopDDLTrigger; }
    bool RemovedStartDDL() const { return FRemovedStartDDL; }
    TCvtType CvtTo() const { return FCvtTo; }
    void WriteCvtTo(TCvtType Value) { FCvtTo = Value; }
    int IsMemType() const { return FIsMemType; }
    virtual void WriteIsMemType(int Value) { FIsMemType = Value; }
    static constexpr TDescription FirstScriptDesc() { return tdStopDDLTrigger; }
    static constexpr TDescription LastScriptDesc() { return tdStartDDLTrigger; }

    // Assembles the queue into a script; the base has nothing to assemble.
    virtual void GoMakeScripts() {}

    void NewScript(TBasicObject* Source, TBasicObject* SourceParent, TBasicObject* Target, TBasicObject* TargetParent,
                   TDescription DropAction, TDescription CreateAction, bool CreateFromTarget);
    void NewCreateScript(TBasicObject* Source, TBasicObject* SourceParent, TDescription CreateAction) {
        NewScript(Source, SourceParent, nullptr, nullptr, tdNone, CreateAction, false);
    }
    void NewDropScript(TBasicObject* Target, TBasicObject* TargetParent, TDescription DropAction) {
        NewScript(nullptr, nullptr, Target, TargetParent, DropAction, tdNone, false);
    }
    bool ObjExistsForAction(const TBaseObject* AObject, TDescription AAction) const;
    int ObjInActionList(const TBasicObject* AObj, const TBasicObject* AParent, bool InTgt) const;
    // Drops the queued steps of AParent, except its table re-creation.
    void ChangeScript(const TBaseObject* AParent);
    // Deletes steps from the end of the queue until it holds BackToItem steps.
    void ResetDependent(int BackToItem);
    // Never raises: an alert that cannot be recorded must not end the script.
    void AddAlert(TErrorState Level, const QString& Header, const QString& Detail, int ObjectType,
                  const QString& ObjectName, bool Drop) noexcept;
    void ClearAlerts();

    // Steps by drop (or create) action ordinal, ties by ID.
    static void SortSteps(TBaseList* AList, bool ByDrop);
    // By action ordinal, ties by ID; then the side's dependency list by identifiers.
    void SortUsingDependencies(TBaseList* AList, bool IsDrop);
    // Phase by phase, and within a phase by dependencies.
    void OrderByPhase(TBaseList* AList, bool IsDrop);
    // The first phase whose set holds Action, -1 when none.
    static int FindPhase(TDescription Action);
    static const TDescriptionSet& PhaseSet(int Phase);

protected:
    TBaseList* FDependentList = nullptr;
    std::unique_ptr<TBaseList> FDependFKs;
    std::unique_ptr<TBaseList> FDependCats;
    TAlertList* FAlerts = nullptr;
    TBaseList* FTargetDependents = nullptr;
    TBaseList* FSourceDependents = nullptr;
    std::unique_ptr<TBaseList> DropList;
    std::unique_ptr<TBaseList> CreateList;
    std::vector<TDependItem*> DDLList;
    bool FHasStopDDLTrigger = false;
    bool FRemovedStartDDL = false;
    TCvtType FCvtTo = ctSqlSvr;
    int FIsMemType = 0;

private:
    // The queue's steps by the objects they name, so that queuing and the look-ups during it do not scan the
    // whole queue; rebuilt whenever the queue changed behind its back.
    struct TStepIndex;
    TStepIndex& StepIndex() const;
    mutable std::unique_ptr<TStepIndex> FStepIndex;

public:
    // State of the phase ordering, read by the sorter.
    bool GoAgain = false;
    bool BuildIsDrop = false;
    int DepthMeter = 0;
    // The main working section of script assembly.
    QStringList AScript;
};
