/*
 * Reorders the steps of one script phase by object name, so that a create comes after what it
 * references and a drop before it. Scan follows direct dependencies and lifts each partner above
 * its step, recursing between CheckForDepend and AboveToList. Scan2 works from the reference list,
 * so GenerateReferenceList has to run before it. Both gather the new order in BuildList, mirrored
 * by the set FInBuild, and then refill the caller's list. BuildIsDrop gives the direction and must
 * be set first.
 */
#include "compare/depend_sorter.h"

#include "core/model/base_object.h"
#include "core/model/permission.h"

namespace {

// Index keys all go through this one folding; a key built any other way would miss its entry.
QString Fold(const QString& Name) {
    return Name.toLower();
}

} // namespace

bool TDependReference::References(const QString& Name) const {
    return !Name.isEmpty() && FFolded.contains(Fold(Name));
}

void TDependReference::Add(const QString& Name) {
    // The first spelling wins: after Orders, a later ORDERS changes nothing.
    if (FFolded.contains(Fold(Name))) return;
    FFolded.insert(Fold(Name));
    FNames << Name;
    Referencing += Name + u',';
}

void TDependReference::AddAll(const TDependReference& Other) {
    for (const QString& Name : Other.FNames)
        Add(Name);
}

TDependSorter::TDependSorter() : BuildList(QStringLiteral("test"), TDependItem::StaticClass()) {
    BuildList.OwnsObjects = false;
    FCaseSensitive = false;
}

TDependSorter::~TDependSorter() = default;

// Names are cached per direction, because DisplayName takes BuildIsDrop. The returned reference
// survives later additions, since an unordered_map does not move its elements when it grows. A
// null step gets empty names.
const TDependSorter::TStepNames& TDependSorter::NamesOf(const TDependItem* DI) const {
    auto& Cache = FStepNames[size_t(BuildIsDrop)];
    auto It = Cache.find(DI);
    if (It != Cache.end()) return It->second;
    TStepNames Names;
    if (DI) {
        Names.Name = DI->DisplayName(BuildIsDrop);
        // Scan2 knows a create without a source object by its target table.
        Names.Scan2Name =
            !BuildIsDrop && !DI->SrcDepend && !DI->SrcTable && DI->TgtTable ? DI->TgtTable->DisplayName() : Names.Name;
        Names.Folded = Fold(Names.Name);
        Names.Scan2Folded = Fold(Names.Scan2Name);
    }
    return Cache.emplace(DI, std::move(Names)).first->second;
}

TDependReference* TDependSorter::FindReference(const QString& Name) const {
    return FReferenceIndex.value(Fold(Name), nullptr);
}

// The name must not have an entry yet, or the new one takes its place in the index. The raw
// pointer stays valid while FReferences grows, because entries live on the heap.
TDependReference* TDependSorter::AddReference(const QString& Name, const QString& Referenced) {
    auto Entry = std::make_unique<TDependReference>();
    Entry->ReferenceName = Name;
    Entry->Add(Referenced);
    TDependReference* Result = Entry.get();
    FReferences.push_back(std::move(Entry));
    FReferenceIndex.insert(Fold(Name), Result);
    return Result;
}

bool TDependSorter::HasFoldedReferences(const QString& Folded) const {
    const TDependReference* R = FReferenceIndex.value(Folded, nullptr);
    return R && !R->Referencing.isEmpty();
}

// Expands each referenced name first, then merges its names into the referencing entry. With A on
// B and B on C, GenerateRefList creates B with "C," and A ends as "B,C,"; the later pair B on C
// adds nothing. Entries from an earlier call stay and are extended.
void TDependSorter::GenerateReferenceList(TBaseList* DependList) {
    if (!DependList) return;
    FRefIndex.clear();
    for (TPersistent* P : *DependList)
        if (const auto* D = dynamic_cast<const TDependency*>(P)) FRefIndex[Fold(D->ReferencingName)].push_back(D);
    for (TPersistent* P : *DependList) {
        const auto* D = dynamic_cast<const TDependency*>(P);
        if (!D) continue;
        TDependReference* Entry = FindReference(D->ReferencingName);
        if (!Entry)
            Entry = AddReference(D->ReferencingName, D->ReferencedName);
        else if (!Entry->References(D->ReferencedName))
            Entry->Add(D->ReferencedName);
        else
            continue;
        GenerateRefList(D->ReferencedName, DependList, 0);
        if (const TDependReference* Referenced = FindReference(D->ReferencedName); Referenced && Referenced != Entry)
            Entry->AddAll(*Referenced);
    }
}

// Descends only where it creates an entry, so a cycle ends at the first name already known.
// MaxRefLevel bounds long chains: levels 0 to 5 are worked, 6 returns.
void TDependSorter::GenerateRefList(const QString& DName, TBaseList* DependList, int Level) {
    if (Level > MaxRefLevel) return;
    Q_UNUSED(DependList);
    const auto It = FRefIndex.constFind(Fold(DName));
    if (It == FRefIndex.constEnd()) return;
    for (const TDependency* E : *It) {
        if (E->DependType == dtDefault) continue;
        if (TDependReference* Entry = FindReference(DName)) {
            Entry->Add(E->ReferencedName);
        } else {
            AddReference(DName, E->ReferencedName);
            GenerateRefList(E->ReferencedName, DependList, Level + 1);
        }
    }
}

void TDependSorter::IndexDependents() {
    if (FIndexedList == CurDependList && CurDependList && FIndexedCount == CurDependList->Count()) return;
    FByReferencing.clear();
    FByReferenced.clear();
    FIndexedList = CurDependList;
    FIndexedCount = CurDependList ? CurDependList->Count() : -1;
    if (!CurDependList) return;
    for (TPersistent* P : *CurDependList)
        if (const auto* D = dynamic_cast<const TDependency*>(P)) {
            FByReferencing[Fold(D->ReferencingName)].push_back(D);
            FByReferenced[Fold(D->ReferencedName)].push_back(D);
        }
}

// Instance counts from 1 in list order; an empty result tells CheckForDepend that no partner is
// left.
QString TDependSorter::LookForDepend(const QString& AValue, int Instance) {
    if (AValue.isEmpty() || Instance < 1) return QString();
    IndexDependents();
    // A drop follows who references the object, a create what the object references.
    const auto& Index = BuildIsDrop ? FByReferenced : FByReferencing;
    const auto It = Index.constFind(Fold(AValue));
    if (It == Index.constEnd() || size_t(Instance) > It->size()) return QString();
    const TDependency* D = (*It)[size_t(Instance - 1)];
    return BuildIsDrop ? D->ReferencingName : D->ReferencedName;
}

// For a name with several steps, the scanned list gives its first one, while BuildList is walked
// for the one placed highest.
TDependItem* TDependSorter::LookForDI(const QString& AValue, TBaseList* AList) const {
    const QString Folded = Fold(AValue);
    if (AList == FScanList) return FFirstByName.value(Folded, nullptr);
    // BuildList holds steps of the scanned list only: the one step of a name needs no walk.
    if (AList == &BuildList && FScanList && !FDuplicateNames.contains(Folded)) {
        TDependItem* Only = FFirstByName.value(Folded, nullptr);
        return Only && FInBuild.count(Only) ? Only : nullptr;
    }
    for (TPersistent* P : *AList) {
        auto* DI = static_cast<TDependItem*>(P);
        if (DI && NamesOf(DI).Folded == Folded) return DI;
    }
    return nullptr;
}

// FInBuild answers membership without a walk, so a step added to BuildList anywhere else must be
// entered there too.
void TDependSorter::AddToList(TDependItem* DI) {
    if (FInBuild.insert(DI).second) BuildList.Add(DI);
}

void TDependSorter::ClearBuildList() {
    BuildList.Clear();
    FInBuild.clear();
}

// Returns the next instance to ask for, or 1 once the partners run out, which the calling loops
// take as their end. A partner without a step in AList sets Next to null, but the count goes on.
int TDependSorter::CheckForDepend(TDependItem* ADI, int Instance, TBaseList* AList) {
    const QString Partner = LookForDepend(NameOf(ADI), Instance);
    if (Partner.isEmpty()) return 1;
    Next = LookForDI(Partner, AList);
    if (Next) AboveToList(ADI, Next);
    return Instance + 1;
}

// Places NewDI above OldDI. If NewDI has to move up, its own partners in BuildList are then lifted
// above it in turn. With A, B, C where A needs C and C needs B, the order becomes C, A, B and then
// B, C, A.
void TDependSorter::AboveToList(TDependItem* OldDI, TDependItem* NewDI) {
    const int OldPos = BuildList.IndexOf(OldDI);
    const int NewPos = BuildList.IndexOf(NewDI);
    if (OldPos < 0) {
        AddToList(NewDI);
        AddToList(OldDI);
    } else if (NewPos < 0) {
        BuildList.Insert(OldPos, NewDI);
        FInBuild.insert(NewDI);
    } else if (OldPos < NewPos) {
        BuildList.Move(NewPos, OldPos);
        if (DepthMeter > MaxDepth) return;
        ++DepthMeter;
        for (int Instance = 1; (Instance = CheckForDepend(NewDI, Instance, &BuildList)) != 1;) {
        }
        // Past the limit the meter is not lowered, so enclosing calls stop descending too, until
        // Scan resets it.
        if (DepthMeter <= MaxDepth) --DepthMeter;
    }
}

bool TDependSorter::Scan(TBaseList* AList, TBaseList* DependentsList) {
    CurDependList = DependentsList;
    // A partner found in an earlier bucket must not be pulled into this one.
    Next = nullptr;
    ClearBuildList();
    FScanList = AList;
    FFirstByName.clear();
    FDuplicateNames.clear();
    for (TPersistent* P : *AList) {
        auto* DI = static_cast<TDependItem*>(P);
        const QString& Folded = NamesOf(DI).Folded;
        if (FFirstByName.contains(Folded))
            FDuplicateNames.insert(Folded);
        else
            FFirstByName.insert(Folded, DI);
    }
    DepthMeter = 0;
    int Instance = 1;
    int I = 0;
    while (I < AList->Count()) {
        auto* DI = static_cast<TDependItem*>(AList->Items(I));
        if (Instance == 1) {
            AddToList(DI);
            if (I > 0 && NameOf(DI) == NameOf(static_cast<TDependItem*>(AList->Items(I - 1)))) {
                // A second step of the same object stays with the first one's placement.
                if (Next) AboveToList(DI, Next);
                ++I;
                continue;
            }
        }
        Instance = CheckForDepend(DI, Instance, AList);
        const bool Advanced = Instance == 1;
        if (Advanced) ++I;
        // This is how a cycle ends: the remaining partners of the step are given up and the scan
        // goes on with the next step.
        if (DepthMeter > MaxDepth) {
            DepthMeter = 0;
            Instance = 1;
            QString Name;
            if (const auto* Src = dynamic_cast<const TBaseObject*>(DI->SrcDepend))
                Name = Src->DisplayName();
            else if (const auto* Tgt = dynamic_cast<const TBaseObject*>(DI->TgtDepend))
                Name = Tgt->DisplayName();
            AddAlert(esWarning, QStringLiteral("Circular Reference"),
                     QStringLiteral("Potential dependency circular reference in %1").arg(Name), -1, QString(), false);
            if (!Advanced) ++I;
        }
    }
    // Ownership is off during Clear, or an owning list would delete the steps that BuildList is
    // about to hand back.
    const bool Owns = AList->OwnsObjects;
    AList->OwnsObjects = false;
    AList->Clear();
    AList->OwnsObjects = Owns;
    for (TPersistent* P : BuildList)
        AList->Add(P);
    FScanList = nullptr;
    return true;
}

bool TDependSorter::AddDependItems(const TDependReference* StartRefer, TBaseList& AList) {
    bool Result = false;
    for (int I = 0; I < AList.Count();) {
        auto* DI = static_cast<TDependItem*>(AList.Items(I));
        const QString& Folded = NamesOf(DI).Scan2Folded;
        if (!StartRefer->ReferencesFolded(Folded)) {
            ++I;
            continue;
        }
        AList.Extract(DI);
        AddToList(DI);
        Result = Result || HasFoldedReferences(Folded);
    }
    return Result;
}

// Steps are collected first, because moving them during the walk over BuildList would disturb it.
// Sent to the end one by one, they keep their order among themselves.
bool TDependSorter::AddDependItemsReverse(const TDependReference* StartRefer) {
    std::vector<TDependItem*> Moving;
    for (TPersistent* P : BuildList) {
        auto* DI = static_cast<TDependItem*>(P);
        if (StartRefer->ReferencesFolded(NamesOf(DI).Scan2Folded)) Moving.push_back(DI);
    }
    bool Result = false;
    for (TDependItem* DI : Moving) {
        BuildList.Move(BuildList.IndexOf(DI), BuildList.Count() - 1);
        Result = Result || HasFoldedReferences(NamesOf(DI).Scan2Folded);
    }
    return Result;
}

// On create, referenced steps still waiting in AList go ahead of S: View, Table becomes Table,
// View when View references Table. On drop, S is appended and referenced steps already placed move
// behind it: Table, View becomes View, Table.
bool TDependSorter::Scan2(TBaseList& AList) {
    ClearBuildList();
    bool Result = false;
    while (AList.Count() > 0) {
        auto* S = static_cast<TDependItem*>(AList.Items(0));
        AList.Extract(S);
        if (!S || (!S->IsDropStep() && !S->IsCreateStep())) continue;
        const TDependReference* R = FReferenceIndex.value(NamesOf(S).Scan2Folded, nullptr);
        if (R && !R->Referencing.isEmpty()) {
            if (BuildIsDrop) {
                AddToList(S);
                Result = AddDependItemsReverse(R) || Result;
            } else {
                Result = AddDependItems(R, AList) || Result;
                AddToList(S);
            }
        } else {
            AddToList(S);
        }
    }
    if (BuildList.Count() > 0) {
        for (TPersistent* P : BuildList)
            AList.Add(P);
        ClearBuildList();
    }
    return Result;
}
