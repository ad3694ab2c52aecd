/*
 * Pairs the child items of two compared objects and hangs a group of results, one result per pair
 * or unpaired item, on the owning result. Ordinary lists are walked side by side like a merge of
 * two sorted sequences, while indexes, constraints and foreign keys are first matched by name,
 * then optionally by their columns. Both routes pass their pairs to CompareObjects and read the
 * resulting Status to decide what counts as a change. Changed is raised here but not cleared, so
 * the caller must initialise it and can collect several lists into one flag. The walks stop with
 * false when the program is closing or a comparison returns false.
 */
#include "compare/compare_engine.h"

#include "core/base/shared_routines.h"
#include "core/model/base_table.h"
#include "core/model/constraint.h"
#include "core/model/general_definition.h"
#include "core/model/permission.h"
#include "core/options/options.h"
#include "core/project/message_bus.h"

#include <QCollator>
#include <QVarLengthArray>

#include <algorithm>
#include <numeric>
#include <optional>

namespace {

// Succeeds only if the whole string is a decimal number that fits in 64 bits: 12 passes, while
// 12a, an empty string or a number too large gives false.
bool WholeNumber(const QString& S, qint64& Value) {
    bool Ok = false;
    Value = S.toLongLong(&Ok);
    return Ok;
}

// The pairing key, before any case folding.
QString ItemKey(const TBasicObject* Item, bool IgnoreOwnersOption, TTypeCast<TTrigger>& AsTrigger) {
    // The cast is tried only when owners are ignored; a trigger then pairs by SortName, and
    // everything else falls back to its sort value.
    const TTrigger* Trigger = IgnoreOwnersOption ? AsTrigger(Item) : nullptr;
    return Trigger ? Trigger->SortName() : Item->Get_SortValue();
}

} // namespace

// List must not be null here, unlike in RemoveOwnerHooks. The lambda holds this engine's pointer,
// so the hooks have to come off before the engine goes away.
void TCompareEngine::InstallOwnerHooks(TBaseList* List, bool IsTarget) {
    for (TPersistent* Item : *List)
        if (auto* O = As<TBaseObject>(Item)) {
            if (IsTarget) O->IsTgt = true;
            O->OnWantOwner = [this](TBaseObject* Sender, QString& AOwner, bool IsTgt) {
                DoWantOwner(Sender, AOwner, IsTgt);
            };
        }
}

void TCompareEngine::RemoveOwnerHooks(TBaseList* List) {
    if (!List) return;
    for (TPersistent* Item : *List)
        if (auto* O = As<TBaseObject>(Item)) O->OnWantOwner = nullptr;
}

// Merge walk over two lists that must already be in the order the key comparison below uses;
// otherwise equal items miss each other and come out as one-sided. For example, source a, c and
// target a, b, c give a with a, b on the target side alone, then c with c.
bool TCompareEngine::CompareSubList(TBaseList* SourceList, TBaseList* TargetList, bool& Changed,
                                    TCompareResult* Owner) {
    // The group is attached before it is filled, so results gathered before an early return remain
    // reachable from Owner.
    auto* Group = new TCompareResultGroup;
    Group->ObjectType = SourceList ? SourceList->ListName : TargetList ? TargetList->ListName : QString();
    Owner->Properties()->Add(Group);

    // Adds the items from index From onwards as results with one side empty. Each one raises
    // Changed whatever its Status, and items that fail the cast are skipped.
    auto AddOneSided = [&](TBaseList* List, int From, bool AsSource) {
        // Room for what is already there plus the rest: with 3 results, 5 items and From at 4,
        // that is 4.
        Group->Results()->Reserve(Group->GetResultCount() + List->Count() - From);
        for (int I = From; I < List->Count(); ++I) {
            if (ProgramClosing()) return false;
            auto* Obj = FAsBasic(List->Items(I));
            if (!Obj) continue;
            auto R = std::make_unique<TCompareResult>();
            R->ResultParent = Owner;
            (AsSource ? R->Source : R->Target) = Obj;
            if (!CompareObjects(R.get(), QString())) return false;
            // Ownership leaves the unique_ptr only after the comparison succeeded; on the early
            // return above, the result is freed.
            Group->Results()->Add(R.release());
            Changed = true;
        }
        return true;
    };
    // With one list missing, every item of the other is one-sided; with both missing, the group
    // stays empty and the call still succeeds.
    if (!SourceList || !TargetList) {
        if (SourceList) return AddOneSided(SourceList, 0, true);
        if (TargetList) return AddOneSided(TargetList, 0, false);
        return true;
    }

    // The options may be null, in which case each of the three rules below is off.
    const TBaseCompareOptions* C = CompareOptionsOf();
    const bool Fold = C && C->IgnoreObjectNameCase();
    const bool OwnersOption = C && C->IgnoreOwners();
    const bool PermissionRule =
        C && C->AllowPermissionsIfUserPresent() && Group->ObjectType.compare(u"Permissions", Qt::CaseInsensitive) == 0;
    if (FMappingActive) {
        InstallOwnerHooks(SourceList, false);
        InstallOwnerHooks(TargetList, true);
    }
    // Takes the hooks off on every early return from the loop, so no item keeps a callback into
    // this engine.
    struct THooks {
        TBaseList *S, *T;
        bool On;
        ~THooks() {
            if (!On) return;
            RemoveOwnerHooks(S);
            RemoveOwnerHooks(T);
        }
    } Hooks{SourceList, TargetList, FMappingActive};

    // Made at the first pair of differing keys: most lists pair every item with its like.
    std::optional<QCollator> Collator;
    // Every item of the longer list gets a result; unpaired ones add to that.
    Group->Results()->Reserve(std::max(SourceList->Count(), TargetList->Count()));
    int I = 0, J = 0;
    while (I < SourceList->Count()) {
        if (ProgramClosing()) return false;
        auto R = std::make_unique<TCompareResult>();
        R->ResultParent = Owner;
        R->Source = FAsBasic(SourceList->Items(I));
        R->Target = J < TargetList->Count() ? FAsBasic(TargetList->Items(J)) : nullptr;
        if (R->Source && R->Target) {
            QString KS = ItemKey(R->Source, OwnersOption, FAsTrigger);
            QString KT = ItemKey(R->Target, OwnersOption, FAsTrigger);
            // Equal keys stay equal folded: only differing ones are folded and compared again.
            if (Fold && !SameChars(KS, KT)) {
                KS = LowerCase(KS);
                KT = LowerCase(KT);
            }
            // Differing keys mean that the item sorting first has no partner. The other side is
            // blanked for this result only, and its index stays put so that it is tried again next
            // round.
            if (!SameChars(KS, KT)) {
                qint64 NS = 0, NT = 0;
                bool SourceFirst;
                // Two whole numbers compare by value, so 9 comes before 10, where comparison as
                // text could put 10 first. Keys that differ as text but rank equal, such as 01 and
                // 1, count as target first and are not paired.
                if (WholeNumber(KS, NS) && WholeNumber(KT, NT))
                    SourceFirst = NS < NT;
                else
                    SourceFirst = (Collator ? *Collator : Collator.emplace()).compare(KS, KT) < 0;
                (SourceFirst ? R->Target : R->Source) = nullptr;
            }
        }
        // Under this rule a pair is compared only if some target permission has the same user,
        // ignoring case. Otherwise, including when one side is empty, the result is marked the
        // same without calling CompareObjects.
        if (PermissionRule) {
            bool Compare = false;
            if (R->Source && R->Target) {
                const auto* P = As<TPermission>(R->Source);
                Compare = P && std::any_of(TargetList->begin(), TargetList->end(), [P](const TPersistent* Item) {
                              const auto* Q = As<TPermission>(Item);
                              return Q && QString::compare(Q->User, P->User, Qt::CaseInsensitive) == 0;
                          });
            }
            if (Compare) {
                if (!CompareObjects(R.get(), QString())) return false;
            } else {
                R->Status = osSame;
            }
        } else if (!CompareObjects(R.get(), QString())) {
            return false;
        }
        // Status moves the indexes: osAdded uses up only the target, osDeleted only the source,
        // anything else both. CompareObjects must therefore report a blanked side as added or
        // deleted, or the item waiting on that side would be skipped.
        switch (R->Status) {
        case osAdded:
            ++J;
            break;
        case osDeleted:
            ++I;
            break;
        default:
            ++I;
            ++J;
            break;
        }
        // Any status but osSame counts as a change here, including osColOrderDiffers, which
        // CompareKeyList treats more mildly.
        if (R->Status != osSame) {
            R->SubPropertyModified = true;
            Changed = true;
        }
        Group->Results()->Add(R.release());
    }
    // The hooks come off before the leftover targets are added; clearing On keeps the guard from
    // removing them again.
    if (FMappingActive) {
        RemoveOwnerHooks(SourceList);
        RemoveOwnerHooks(TargetList);
        Hooks.On = false;
    }
    // J is the first target not used up, so the rest exist on the target side alone.
    return AddOneSided(TargetList, J, false);
}

// Compares position by position, so columns A, B differ from B, A. Two null lists are alike; one
// null list differs from any real one.
bool TCompareEngine::ColumnListsDiffer(const TBaseList* A, const TBaseList* B, bool CheckSortDir) const {
    if (!A || !B) return A != B;
    if (A->Count() != B->Count()) return true;
    const bool Fold = ObjectNameCase();
    for (int I = 0; I < A->Count(); ++I) {
        const auto* X = A->Item<TConstraintCol>(I);
        const auto* Y = B->Item<TConstraintCol>(I);
        // Two entries that both yield null count as alike, and the walk goes on.
        if (!X || !Y) {
            if (X != Y) return true;
            continue;
        }
        if (!(Fold ? SameText(X->ColName, Y->ColName) : X->ColName == Y->ColName) || X->ColPos != Y->ColPos ||
            (CheckSortDir && X->SortDir != Y->SortDir))
            return true;
    }
    return false;
}

// Puts each key into exactly one pair: first by name, then by structure if the options allow it,
// and finally alone with a null partner. Both lists must be non-null, and items that are not
// constraint objects are left out.
bool TCompareEngine::MatchIndexesConstraintsAndForeignKeys(TBaseList* SourceList, TBaseList* TargetList,
                                                           TOrderList& Pairs) {
    try {
        Pairs.clear();
        if (SourceList->Count() == 0 && TargetList->Count() == 0) return true;
        // A table's keys are a few: kept on the stack.
        using TKeys = QVarLengthArray<TConstraintObject*, 8>;
        thread_local TTypeCast<TConstraintObject> AsKey; // every table's key lists meet the same classes
        auto Working = [](const TBaseList* L) {
            TKeys W;
            for (TPersistent* Item : *L)
                if (auto* K = AsKey(Item)) W.push_back(K);
            return W;
        };
        // Working copies of the pointers, so taking matched keys out leaves the two original lists
        // untouched.
        TKeys S = Working(SourceList), T = Working(TargetList);
        // The upper bound, reached when nothing matches: 3 sources and 2 targets give at most 5
        // pairs.
        Pairs.reserve(size_t(S.size() + T.size()));
        const QString& LN = SourceList->ListName;
        const bool IsFK = LN == u"Foreign Keys";
        // The order matters because both searches below take the first match. Indexes keep their
        // list order.
        if (LN != u"Indexes") {
            const auto Compare = LN == u"Constraints" || LN == u"CheckConstraints" ? &TConstraint::SortConstraintName
                                                                                   : &TForeignKey::ForeignKeySort;
            auto Less = [Compare](const TConstraintObject* A, const TConstraintObject* B) { return Compare(A, B) < 0; };
            // A sort of one key would still ask for its buffer.
            if (S.size() > 1) std::stable_sort(S.begin(), S.end(), Less);
            if (T.size() > 1) std::stable_sort(T.begin(), T.end(), Less);
        }
        const bool Fold = ObjectNameCase();
        // Names are compared unquoted; folded for case as SameText does, which no lower-case copy needs.
        auto Unquoted = [](const TConstraintObject* K) {
            QString Name = K->CompareName();
            if (Name.contains(u'"')) Name.remove(u'"');
            return Name;
        };
        // The targets' names made once, kept beside them as targets are taken.
        QVarLengthArray<QString, 8> TNames;
        for (const TConstraintObject* K : T)
            TNames.push_back(Unquoted(K));
        // SI advances only when nothing matches; after a match, erase already returns the next
        // source.
        for (auto SI = S.begin(); SI != S.end();) {
            const QString Name = Unquoted(*SI);
            const auto NI = std::find_if(TNames.begin(), TNames.end(), [&](const QString& N) {
                return Fold ? SameText(N, Name) : SameChars(N, Name);
            });
            if (NI == TNames.end()) {
                ++SI;
                continue;
            }
            // T and TNames run in parallel, so a name found at index 2 belongs to T[2]. Both must
            // lose that entry together, and the pair is stored before erase shifts the later
            // targets down.
            const auto TI = T.begin() + (NI - TNames.begin());
            Pairs.emplace_back(*SI, *TI);
            T.erase(TI);
            TNames.erase(NI);
            SI = S.erase(SI);
        }
        const TBaseTableOptions* TO = TableOptionsOf();
        // Foreign keys have an option of their own; the other one covers the remaining lists.
        const bool Structure =
            TO && ((!IsFK && TO->IgnoreIndexAndConstraintNames()) || (IsFK && TO->IgnoreForeignKeyNames()));
        for (TConstraintObject* K : S) {
            auto TI = T.end();
            if (Structure)
                TI = std::find_if(T.begin(), T.end(), [&](const TConstraintObject* C) {
                    // Key columns must agree in name, position and sort direction. For two foreign
                    // keys the referenced columns must agree too, without sort direction; the
                    // referenced table is not looked at here.
                    if (ColumnListsDiffer(K->Columns(), C->Columns(), true)) return false;
                    const auto *FS = As<TForeignKey>(K), *FT = As<TForeignKey>(C);
                    return !FS || !FT || !ColumnListsDiffer(FS->References(), FT->References(), false);
                });
            if (TI == T.end()) {
                Pairs.emplace_back(K, nullptr);
                continue;
            }
            Pairs.emplace_back(K, *TI);
            T.erase(TI);
        }
        for (TConstraintObject* K : T)
            Pairs.emplace_back(nullptr, K);
        // Sorted by keys made once per pair, in the order a sort of the pairs themselves gives (for two pairs,
        // its one compare).
        if (Pairs.size() < 2) return true;
        if (Pairs.size() == 2) {
            // Swaps only if the second pair sorts strictly first, so ties keep their order as in
            // the stable sort below.
            if (TOrderItem::SortOrderItemTypeName(&Pairs[1], &Pairs[0]) < 0) std::swap(Pairs[0], Pairs[1]);
            return true;
        }
        std::vector<TOrderItem::TTypeNameKey> Keys;
        Keys.reserve(Pairs.size());
        for (const TOrderItem& P : Pairs)
            Keys.push_back(TOrderItem::TypeNameKey(P));
        // Indexes are sorted instead of pairs, so Keys stays aligned with Pairs. An Order of 2, 0,
        // 1 puts Pairs[2] first.
        std::vector<size_t> Order(Pairs.size());
        std::iota(Order.begin(), Order.end(), size_t(0));
        std::stable_sort(Order.begin(), Order.end(),
                         [&Keys](size_t A, size_t B) { return TOrderItem::CompareTypeNameKeys(Keys[A], Keys[B]) < 0; });
        TOrderList Sorted;
        Sorted.reserve(Pairs.size());
        for (size_t I : Order)
            Sorted.push_back(Pairs[I]);
        Pairs.swap(Sorted);
        return true;
    } catch (const std::exception&) {
        return Failed(std::current_exception());
    }
}

// Runs every pair from the matcher through CompareObjects, then checks the tables that foreign
// keys refer to. Both lists must be non-null.
bool TCompareEngine::CompareKeyList(TBaseList* SourceList, TBaseList* TargetList, const QString& ListName,
                                    bool& Changed, TCompareResult* Owner) {
    Q_UNUSED(ListName);
    try {
        auto* Group = new TCompareResultGroup;
        Group->ObjectType = SourceList->ListName;
        Owner->Properties()->Add(Group);
        TOrderList Pairs;
        if (!MatchIndexesConstraintsAndForeignKeys(SourceList, TargetList, Pairs)) return false;
        Group->Results()->Reserve(int(Pairs.size()));
        for (const TOrderItem& Pair : Pairs) {
            if (ProgramClosing()) return false;
            auto R = std::make_unique<TCompareResult>();
            R->ResultParent = Owner;
            R->Source = Pair.Source;
            R->Target = Pair.Target;
            if (!CompareObjects(R.get(), Group->ObjectType)) return false;
            const auto* FS = FAsForeignKey(R->Source);
            const auto* FT = FAsForeignKey(R->Target);
            // Reached only when the comparison found no difference: two foreign keys can still
            // point at different tables, which turns the result into osModified.
            if (R->Status == osSame && SourceList->ListName == u"Foreign Keys" && FS && FT && FS->RefTable &&
                FT->RefTable) {
                // The rules of the Owner and Name properties, worked out once per run like the plans.
                if (!FRefTableFlags) {
                    const QString Owner = QStringLiteral("Owner"), Name = QStringLiteral("Name");
                    // Slots 0 and 1 hold the owner rules for source and target, 2 and 3 the name
                    // rules; the indexes used below rely on this order.
                    FRefTableFlags = {NormFlagsOf(Owner, false), NormFlagsOf(Owner, true), NormFlagsOf(Name, false),
                                      NormFlagsOf(Name, true)};
                }
                const std::array<TNormFlags, 4>& RefFlags = *FRefTableFlags;
                auto Alike = [this](const QString& S, const QString& T, const TNormFlags& SF, const TNormFlags& TF) {
                    // Equal text settles it only if both sides have the same lists of rules, since
                    // different rules could turn the same text into different results.
                    if (S == T && SF.SameListsAs(TF)) return true;
                    return Normalise(S, QString(), nullptr, SF, IgnoreValueCase, IgnoreNameCase, IgnoreSpaces,
                                     IgnoreSqBracket, IgnoreTabs, IgnoreCRLF,
                                     false) == Normalise(T, QString(), nullptr, TF, IgnoreValueCase, IgnoreNameCase,
                                                         IgnoreSpaces, IgnoreSqBracket, IgnoreTabs, IgnoreCRLF, true);
                };
                // The owner is compared first unless owners are ignored, and the name only if the
                // owner did not already differ.
                bool Same = true;
                if (!IgnoreOwners)
                    Same = Alike(FS->RefTable->SortOWner(), FT->RefTable->SortOWner(), RefFlags[0], RefFlags[1]);
                if (Same) Same = Alike(FS->RefTable->SortName(), FT->RefTable->SortName(), RefFlags[2], RefFlags[3]);
                if (!Same) R->Status = osModified;
            }
            if (R->Status != osSame) R->ConstraintModified = true;
            // A mere difference in column order marks the constraint as modified but does not
            // raise Changed.
            if (R->Status != osSame && R->Status != osColOrderDiffers) Changed = true;
            Group->Results()->Add(R.release());
        }
        return true;
    } catch (const std::exception&) {
        return Failed(std::current_exception());
    }
}
