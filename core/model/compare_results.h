#pragma once

#include "core/meta/published.h"
#include "core/model/base_list.h"
#include "core/model/basic_object.h"

#include <QObject>
#include <QStringList>
#include <memory>

namespace CompareTypes {
Q_NAMESPACE

enum TObjectStatus { osSame, osAdded, osDeleted, osModified, osColOrderDiffers };
Q_ENUM_NS(TObjectStatus)

} // namespace CompareTypes

using CompareTypes::TObjectStatus;
using enum CompareTypes::TObjectStatus;

class TCompareResult;

// The result of one schema compare: one group per compared object list.
class TCompareResults : public TPersistent {
    Q_GADGET
    ZELVO_CLASS(TCompareResults)
    Q_PROPERTY(TBaseList* ResultGroups READ ResultGroups)

public:
    TCompareResults();
    ~TCompareResults() override;

    TBaseList* ResultGroups() const { return FResultGroups.get(); }
    // Compare log lines; absent until the compare logs.
    std::unique_ptr<QStringList> LogFile;

    // A difference that counts: in a supported group, not only a column order difference, and either the compared
    // or the scripted status is not osSame.
    bool HasDifference() const;
    int TotalSelected() const;
    int TotalNotSelected() const;
    bool ClearList();

private:
    int CountDifferences(bool Selected) const;

    std::unique_ptr<TBaseList> FResultGroups;
};

// One compared list (or, inside a result, one compared child list) and its results.
class TCompareResultGroup : public TPersistent {
    Q_GADGET
    ZELVO_CLASS(TCompareResultGroup)
    Q_PROPERTY(QString ObjectType MEMBER ObjectType)
    Q_PROPERTY(int ObjectTypeID MEMBER ObjectTypeID)
    Q_PROPERTY(TBaseList* Results READ Results)
    Q_PROPERTY(bool Modified MEMBER Modified)
    Q_PROPERTY(bool ColNamesList MEMBER ColNamesList)
    Q_PROPERTY(bool NotSupportedGroup MEMBER NotSupportedGroup)
    ZELVO_MEMBERS(TCompareResultGroup, TPersistent, ObjectType, ObjectTypeID, Modified, ColNamesList, NotSupportedGroup)

public:
    TCompareResultGroup();
    ~TCompareResultGroup() override;

    // The name of the compared list, such as "Tables" or "Columns".
    QString ObjectType;
    int ObjectTypeID = 0;
    bool Modified = false;
    bool ColNamesList = false;
    // Objects the target cannot take: never counted as differences.
    bool NotSupportedGroup = false;

    int TotalDifferent = 0;
    int TotalNotInTarget = 0;
    int TotalNotInSource = 0;
    int TotalSame = 0;
    int TotalModified = 0;
    bool Expanded = false;

    TBaseList* Results() const { return const_cast<TBaseList*>(&FResults); }
    TCompareResult* Result(int Index) const;
    void CalcTotals();
    int GetResultCount() const { return FResults.Count(); }
    // Reads the totals: call CalcTotals first.
    bool HasColDifference() const { return TotalNotInTarget > 0 || TotalNotInSource > 0; }

private:
    // Held in place: a compare makes one group per compared list of every object.
    TBaseList FResults;
};

// One matched or unmatched pair of objects, with the groups of its child lists' results.
class TCompareResult : public TPersistent {
    Q_GADGET
    ZELVO_CLASS(TCompareResult)
    Q_PROPERTY(CompareTypes::TObjectStatus Status MEMBER Status)
    Q_PROPERTY(TBasicObject* Source MEMBER Source)
    Q_PROPERTY(TBasicObject* Target MEMBER Target)
    Q_PROPERTY(bool Selected READ GetSelected WRITE WriteSelected)
    Q_PROPERTY(bool ColumnModified MEMBER ColumnModified)
    Q_PROPERTY(bool ConstraintModified MEMBER ConstraintModified)
    Q_PROPERTY(bool IndexModified MEMBER IndexModified)
    Q_PROPERTY(bool CheckConstraintModified MEMBER CheckConstraintModified)
    Q_PROPERTY(bool FKModified MEMBER FKModified)
    Q_PROPERTY(bool SubPropertyModified MEMBER SubPropertyModified)
    Q_PROPERTY(bool DefinitionModified MEMBER DefinitionModified)
    Q_PROPERTY(bool ForceDropCreate MEMBER ForceDropCreate)
    Q_PROPERTY(QString ModFieldsList MEMBER ModFieldsList)
    Q_PROPERTY(TBaseList* Properties READ Properties)
    Q_PROPERTY(bool StopAutoMap MEMBER StopAutoMap)
    ZELVO_MEMBERS(TCompareResult, TPersistent, Status, Source, Target, ColumnModified, ConstraintModified,
                  IndexModified, CheckConstraintModified, FKModified, SubPropertyModified, DefinitionModified,
                  ForceDropCreate, ModFieldsList, StopAutoMap)

public:
    TCompareResult();
    ~TCompareResult() override;

    TObjectStatus Status = osSame;
    // The two sides; not owned (they belong to the compared schemas). Either may be absent.
    TBasicObject* Source = nullptr;
    TBasicObject* Target = nullptr;
    bool ColumnModified = false;
    bool ConstraintModified = false;
    bool IndexModified = false;
    bool CheckConstraintModified = false;
    bool FKModified = false;
    bool SubPropertyModified = false;
    bool DefinitionModified = false;
    bool ForceDropCreate = false;
    // Comma text of the changed property names.
    QString ModFieldsList;
    bool StopAutoMap = false;

    bool ForceTableRecreate = false;
    TCompareResult* ResultParent = nullptr;
    bool ScriptSelected = false;
    bool GenRecreate = false;
    TObjectStatus GenStatus = osSame;
    // Set by ShareProperties: the groups belong to another result.
    bool IsACopy = false;
    bool IsComputedAlter = false;
    bool IsMapped = false;

    bool GetSelected() const { return FSelected; }
    void WriteSelected(bool Value) { FSelected = Value; }
    // The groups of the child lists' results: this result's own, or those of the result it was copied from.
    TBaseList* Properties() const { return FProperties; }
    // Lets this copy read Owner's groups without owning them.
    void ShareProperties(TBaseList* OwnerProperties);

    void Assign(const TPersistent* ASource) override;
    QString StatusName() const;

private:
    bool FSelected = false;
    // Held in place: a compare makes one result per compared pair.
    TBaseList FOwnProperties;
    TBaseList* FProperties = nullptr;
};

// Caption of a status code in the compare view's status filter.
QString ResultStatusText(int Status);

// A result group row of the compare views.
struct TResultGroup {
    int GroupID = 0;
    QString GroupName;
    int GroupType = 0;
    int Total = 0;
    int NotInSource = 0;
    int NotInTarget = 0;
    int Different = 0;
    int Same = 0;
    int Children = 0;
    int GroupObjectType = 0;
    bool NotSupported = false;
};

// A result row of the compare views and the start record of the synchronisation engines.
struct TResult {
    int ID = 0;
    int GroupID = 0;
    int TypeImgID = 0;
    int StateImgID = 0;
    QString SourceName;
    QString SourceOwner;
    QString TargetName;
    QString TargetOwner;
    bool Selected = false;
    TCompareResult* CResult = nullptr;
    TPersistent* PropertyList = nullptr;
    bool Visible = false;
    bool NotSupported = false;
    bool FromDepend = false;
    int Status = 0;
    bool ForceRecreate = false;
    double SrcModified = 0;
    double TgtModified = 0;
    int Special = 0;
};
