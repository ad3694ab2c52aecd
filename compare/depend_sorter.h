#pragma once

#include "compare/script_steps.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <memory>
#include <unordered_map>
#include <unordered_set>

class TDependency;

// One entry of the reference list: what an object references, transitively.
class TDependReference : public TPersistent {
    Q_GADGET
    ZELVO_CLASS(TDependReference)
    Q_PROPERTY(QString ReferenceName MEMBER ReferenceName)
    Q_PROPERTY(QString Referencing MEMBER Referencing)

public:
    TDependReference() = default;

    QString ReferenceName;
    // The referenced names, each followed by ",".
    QString Referencing;

    // Whether Name is one of the listed names, ignoring case.
    bool References(const QString& Name) const;
    // The same for a name already lower-cased.
    bool ReferencesFolded(const QString& Folded) const { return FFolded.contains(Folded); }
    // Lists Name unless it is listed; each name stands once, so the text stays as long as the set of names.
    void Add(const QString& Name);
    void AddAll(const TDependReference& Other);

private:
    QStringList FNames;
    QSet<QString> FFolded;
};

// Orders the steps of one phase so that objects are created after what they reference and dropped before it.
// Steps are known by name; dependencies by their referencing and referenced names.
class TDependSorter : public TDepender {
    Q_GADGET
    ZELVO_CLASS(TDependSorter)

public:
    TDependSorter();
    ~TDependSorter() override;

    static constexpr int MaxDepth = 50;
    // Levels the reference list follows below a referenced object.
    static constexpr int MaxRefLevel = 5;

    bool IsDrop() const { return FIsDrop; }
    void WriteIsDrop(bool Value) {
        FIsDrop = Value;
        BuildIsDrop = Value;
    }
    TBaseList* GlobalDependents() const { return FGlobalDependents; }
    void WriteGlobalDependents(TBaseList* Value) { FGlobalDependents = Value; }
    bool CaseSensitive() const { return FCaseSensitive; }
    void WriteCaseSensitive(bool Value) { FCaseSensitive = Value; }

    void GenerateReferenceList(TBaseList* DependList);
    // The reference entry of an object name, null when none.
    TDependReference* FindReference(const QString& Name) const;
    // Pulls each referenced step above its referencing one; always true.
    bool Scan(TBaseList* AList, TBaseList* DependentsList);
    // Groups steps by the reference list; true when a step moved because of a transitive reference.
    bool Scan2(TBaseList& AList);

    // The order being built; it does not own the steps.
    TBaseList BuildList;
    TBaseList* CurDependList = nullptr;
    TDependItem* Next = nullptr;

private:
    struct TStepNames {
        QString Name;
        QString Folded;
        QString Scan2Name;
        QString Scan2Folded;
    };
    const TStepNames& NamesOf(const TDependItem* DI) const;
    const QString& NameOf(const TDependItem* DI) const { return NamesOf(DI).Name; }
    void AddToList(TDependItem* DI);
    void ClearBuildList();
    void AboveToList(TDependItem* OldDI, TDependItem* NewDI);
    int CheckForDepend(TDependItem* ADI, int Instance, TBaseList* AList);
    QString LookForDepend(const QString& AValue, int Instance);
    TDependItem* LookForDI(const QString& AValue, TBaseList* AList) const;
    bool AddDependItems(const TDependReference* StartRefer, TBaseList& AList);
    bool AddDependItemsReverse(const TDependReference* StartRefer);
    void GenerateRefList(const QString& DName, TBaseList* DependList, int Level);
    TDependReference* AddReference(const QString& Name, const QString& Referenced);
    bool HasFoldedReferences(const QString& Folded) const;
    void IndexDependents();

    bool FIsDrop = false;
    TBaseList* FGlobalDependents = nullptr;
    bool FCaseSensitive = false;
    // The reference list, keyed by the folded object name.
    std::vector<std::unique_ptr<TDependReference>> FReferences;
    QHash<QString, TDependReference*> FReferenceIndex;
    // Dependencies of CurDependList by folded referencing and referenced name, in list order.
    // Dependencies of the list the reference list is built from, by folded referencing name.
    QHash<QString, std::vector<const TDependency*>> FRefIndex;
    QHash<QString, std::vector<const TDependency*>> FByReferencing;
    QHash<QString, std::vector<const TDependency*>> FByReferenced;
    const TBaseList* FIndexedList = nullptr;
    int FIndexedCount = -1;
    // Names of the steps met so far; a step's objects do not change while it is ordered.
    mutable std::unordered_map<const TDependItem*, TStepNames> FStepNames[2];
    // The list Scan orders, with the first of its steps by folded name, and the steps BuildList holds.
    const TBaseList* FScanList = nullptr;
    QHash<QString, TDependItem*> FFirstByName;
    QSet<QString> FDuplicateNames;
    std::unordered_set<const TDependItem*> FInBuild;
};
