/*
 * Pairs the objects of a source list with those of a target list by name and owner, sorts the
 * pairs, and prepares the owner and tablespace mapping that the pairing and comparing rely on.
 * MatchObjects and MatchSchemas give a target to at most one source, then append what is left over
 * with a null on the missing side and sort by name and owner. The mapping list FMapList is shared
 * state: ValidateMapList removes entries from it, so it has to run before matching for the removal
 * to count. Empty owners are filled in on the model objects themselves and stay so after matching.
 */
#include "compare/compare_engine.h"

#include "core/base/shared_routines.h"
#include "core/model/base_schema.h"
#include "core/model/base_table.h"
#include "core/model/catalog.h"
#include "core/model/constraint.h"
#include "core/model/general_definition.h"
#include "core/options/options.h"
#include "core/settings/map_list.h"
#include "schema/mysql/mysql_schema.h"
#include "schema/oracle/oracle_column.h"
#include "schema/oracle/oracle_keys.h"
#include "schema/oracle/oracle_schema.h"
#include "schema/oracle/oracle_storage.h"
#include "schema/oracle/oracle_table.h"
#include "schema/sqlserver/sqlserver_schema.h"

#include <QCollator>
#include <QHash>
#include <QVarLengthArray>

#include <algorithm>
#include <numeric>

namespace {

// Built once and shared by SortByNameOwner and SortOrderItemNameOwner, so that sort keys and
// direct comparisons follow the same locale and case rules.
const QCollator& NoCaseCollator() {
    static const QCollator C = [] {
        QCollator R;
        R.setCaseSensitivity(Qt::CaseInsensitive);
        return R;
    }();
    return C;
}

// Folded first: not every locale's collator honours the case setting (the C locale does not). An ASCII text folds
// by A to Z alone, and one without capitals is its own folding.
QString SortKeyText(const QString& Text) {
    // One character outside ASCII sends the whole text through full case folding, since lowering A
    // to Z would leave a letter such as Ä as it is.
    for (QChar C : Text)
        if (C.unicode() >= 0x80) return Text.toCaseFolded();
    return LowerCaseIf(Text, true);
}

// The source side wins when both are present. Null comes back for a null item and also when the
// chosen side is no TBaseObject, so callers have to test the result.
const TBaseObject* SideOf(const TOrderItem* O) {
    if (!O) return nullptr;
    return As<TBaseObject>(O->Source ? O->Source : O->Target);
}

// The name leads, so objects of one name stand together whatever their owner: "Orders dbo" is
// followed by "Orders sales". Case is kept here; callers fold the text with SortKeyText.
QString NameOwnerKey(const TBaseObject* O) {
    return O->SortName() + u' ' + O->SortOWner();
}

// Sorts the pairs by "name owner" of their present side; the keys are made once per item.
void SortByNameOwner(TOrderList& Pairs) {
    // Keys[I] belongs to Pairs[I]. Making a key is the costly part of a collated comparison, so
    // the sort below reads finished keys.
    std::vector<QCollatorSortKey> Keys;
    Keys.reserve(Pairs.size());
    TTypeCast<TBaseObject> AsObject;
    for (const TOrderItem& P : Pairs) {
        const TBaseObject* O = AsObject(P.Source ? P.Source : P.Target);
        // An item without a base object still gets a key, that of the empty text; skipping it
        // would shift the later keys against their pairs.
        Keys.push_back(NoCaseCollator().sortKey(O ? SortKeyText(NameOwnerKey(O)) : QString()));
    }
    // Positions are sorted instead of the pairs, because the keys are looked up by the original
    // position. Keys b, a, c turn the order 0, 1, 2 into 1, 0, 2.
    std::vector<size_t> Order(Pairs.size());
    std::iota(Order.begin(), Order.end(), size_t(0));
    // Stable, so pairs with equal keys keep the order in which the matching added them: matched
    // pairs, then source-only ones, then target-only ones.
    std::stable_sort(Order.begin(), Order.end(), [&](size_t A, size_t B) { return Keys[A].compare(Keys[B]) < 0; });
    TOrderList Sorted;
    Sorted.reserve(Pairs.size());
    for (size_t I : Order)
        Sorted.push_back(Pairs[I]);
    Pairs.swap(Sorted);
}

// Keeps the list order and leaves out items that are no TBaseObject. The pointers are borrowed, so
// the list has to outlive the result, and it must not be null.
std::vector<TBaseObject*> NamedItems(const TBaseList* List) {
    std::vector<TBaseObject*> R;
    R.reserve(size_t(List->Count()));
    TTypeCast<TBaseObject> AsObject;
    for (TPersistent* Item : *List)
        if (auto* O = AsObject(Item)) R.push_back(O);
    return R;
}

// Writes to the model object, not to a copy. An owner that is already set is left alone, so a
// second call changes nothing once the owner is filled.
void SubstituteEmptyOwner(TBaseObject* O, bool Active, const QString& Owner) {
    if (Active && O->SortOWner().isEmpty()) O->WriteOwner(Owner);
}

} // namespace

// Compares the same folded text as SortByNameOwner but builds it anew at each call. An item
// without a base object counts as equal to whatever it is compared with.
int TOrderItem::SortOrderItemNameOwner(const TOrderItem* Item1, const TOrderItem* Item2) {
    const TBaseObject* O1 = SideOf(Item1);
    const TBaseObject* O2 = SideOf(Item2);
    if (!O1 || !O2) return 0;
    return NoCaseCollator().compare(SortKeyText(NameOwnerKey(O1)), SortKeyText(NameOwnerKey(O2)));
}

namespace {

struct TKindCasts {
    TTypeCast<TIndex> AsIndex;
    TTypeCast<TConstraint> AsConstraint;
    TTypeCast<TForeignKey> AsForeignKey;
};

// One set per thread, so that sorts running at the same time do not use the same cast objects.
TKindCasts& KindCasts() {
    thread_local TKindCasts Casts; // sorts meet one class many times
    return Casts;
}

// "kind name": the kind's number, a blank and the name, written into Buffer.
void KindName(int Kind, QStringView Name, QVarLengthArray<QChar, 64>& Buffer) {
    // The digits as "%d" writes them, without the formatter.
    char Digits[16];
    // Digits come out lowest first and are written backwards below: 120 is collected as 0, 2, 1.
    int N = 0;
    // Subtracting from 0u yields the magnitude even for the smallest int, where negating Kind
    // would overflow. The test N == 0 lets the loop run once for zero, which gives "0" and not an
    // empty text.
    for (unsigned U = Kind < 0 ? 0u - unsigned(Kind) : unsigned(Kind); N == 0 || U != 0; U /= 10)
        Digits[N++] = char('0' + U % 10);
    Buffer.clear();
    if (Kind < 0) Buffer.append(u'-');
    while (N > 0)
        Buffer.append(QChar(Digits[--N]));
    Buffer.append(u' ');
    Buffer.append(Name.data(), Name.size());
}

// Compares by character value without regard to case, not by the locale rules used for the name
// and owner sort.
int CompareNoCase(QStringView A, QStringView B) {
    return A.compare(B, Qt::CaseInsensitive);
}

// The view borrows the buffer and is good only while Text lives unchanged.
QStringView ViewOf(const QVarLengthArray<QChar, 64>& Text) {
    return QStringView(Text.constData(), Text.size());
}

} // namespace

// Prepares what CompareTypeNameKeys needs from one item, so a sort can make the key once per item.
// The three class tests do not exclude one another, and an item that fits none of them yields a
// key without flags.
TOrderItem::TTypeNameKey TOrderItem::TypeNameKey(const TOrderItem& Item) {
    const TBasicObject* O = Item.Source ? Item.Source : Item.Target;
    TKindCasts& Casts = KindCasts();
    TTypeNameKey K;
    if (const TIndex* I = Casts.AsIndex(O)) {
        K.Index = true;
        KindName(int(I->IndexType), I->IndexName(), K.IndexText);
    }
    if (const TConstraint* C = Casts.AsConstraint(O)) {
        K.Constraint = true;
        KindName(int(C->ConstraintType), C->ConstraintName, K.ConstraintText);
    }
    if (const TForeignKey* F = Casts.AsForeignKey(O)) {
        K.ForeignKey = true;
        K.KeyName = F->KeyName;
    }
    return K;
}

// The first class that both keys share decides, and items of different classes count as equal. The
// kind is compared as text, so "10 A" comes before "2 A".
int TOrderItem::CompareTypeNameKeys(const TTypeNameKey& K1, const TTypeNameKey& K2) {
    if (K1.Index && K2.Index) return CompareNoCase(ViewOf(K1.IndexText), ViewOf(K2.IndexText));
    if (K1.Constraint && K2.Constraint) return CompareNoCase(ViewOf(K1.ConstraintText), ViewOf(K2.ConstraintText));
    if (K1.ForeignKey && K2.ForeignKey) return CompareNoCase(K1.KeyName, K2.KeyName);
    return 0;
}

// Builds both keys at each call; a null item counts as equal to the other.
int TOrderItem::SortOrderItemTypeName(const TOrderItem* P1, const TOrderItem* P2) {
    if (!P1 || !P2) return 0;
    return CompareTypeNameKeys(TypeNameKey(*P1), TypeNameKey(*P2));
}

// The first entry for the source name wins. An empty result means no list, no entry or an entry
// with an empty target, and OwnersMatch treats these alike as unmapped. The result is already
// folded when FoldCase is set.
QString TCompareEngine::MappedOwnerOf(const QString& SourceOwner, const TMapList* AMapList, bool FoldCase) const {
    if (!AMapList) return QString();
    const QString Want = LowerCaseIf(SourceOwner, FoldCase);
    for (int I = 0; I < AMapList->Count(); ++I) {
        const TMapItem* M = AMapList->GetItem(I);
        if (LowerCaseIf(M->ReadSourceName(), FoldCase) == Want) return LowerCaseIf(M->ReadTargetName(), FoldCase);
    }
    return QString();
}

// With an entry from sales to crm, source sales fits target crm but no longer target sales. A
// source without an entry, such as hr, has to meet its own name. The owners are taken by value
// because quotes may be cut from them here.
bool TCompareEngine::OwnersMatch(QString SourceOwner, QString TargetOwner, const TMapList* AMapList,
                                 bool FoldCase) const {
    if (IgnoreOwners) return true;
    if (StripMapQuotes) {
        SourceOwner.remove(u'"');
        TargetOwner.remove(u'"');
    }
    if (!AMapList || AMapList->Count() == 0)
        return LowerCaseIf(SourceOwner, FoldCase) == LowerCaseIf(TargetOwner, FoldCase);
    const QString M = MappedOwnerOf(SourceOwner, AMapList, FoldCase);
    if (M.isEmpty()) return LowerCaseIf(SourceOwner, FoldCase) == LowerCaseIf(TargetOwner, FoldCase);
    return LowerCaseIf(TargetOwner, FoldCase) == M;
}

bool TCompareEngine::MatchObjects(TBaseList* SourceList, TBaseList* TargetList, TOrderList& Pairs) {
    const std::vector<TBaseObject*> Sources = NamedItems(SourceList);
    const std::vector<TBaseObject*> Targets = NamedItems(TargetList);
    const bool Mapped = FMapList->ReadActive() && FMapList->Count() > 0;
    const bool Fold = IgnoreMatchName;

    // Targets by folded name, in list order: the first candidate that is still free and whose owner fits wins,
    // as a scan of the remaining targets per source would find it.
    QHash<QString, std::vector<size_t>> ByName;
    ByName.reserve(qsizetype(Targets.size()));
    // Owners are folded once here instead of at each candidate. With owners ignored these texts
    // and OA are all empty, so the owner test passes; with a mapping they stay unused, as
    // OwnersMatch decides.
    std::vector<QString> TargetOwner(Targets.size());
    TTypeCast<TCatalog> AsCatalog;
    for (size_t I = 0; I < Targets.size(); ++I) {
        TBaseObject* B = Targets[I];
        // Has to come before the next line reads the owner. Without an active mapping a catalog
        // keeps its empty owner.
        if (Mapped || !AsCatalog(B)) SubstituteEmptyOwner(B, FTgtEmptyOwnerActive, FTargetEmptyOwner);
        if (!Mapped) TargetOwner[I] = IgnoreOwners ? QString() : LowerCaseIf(B->SortOWner(), Fold);
        // Targets sharing a folded name share one entry. If "Orders" of dbo is target 0 and
        // "ORDERS" of sales is target 3, "orders" holds 0 and 3, and a source orders of sales
        // passes over 0 and takes 3.
        ByName[LowerCaseIf(B->SortName(), Fold)].push_back(I);
    }
    std::vector<bool> Taken(Targets.size(), false);
    std::vector<bool> Paired(Sources.size(), false);
    Pairs.clear();
    Pairs.reserve(Sources.size() + Targets.size());
    for (size_t S = 0; S < Sources.size(); ++S) {
        TBaseObject* A = Sources[S];
        // Done before the name lookup, so a source that finds no partner is also sorted under its
        // substituted owner.
        if (Mapped || !AsCatalog(A)) SubstituteEmptyOwner(A, FSrcEmptyOwnerActive, FSourceEmptyOwner);
        const auto It = ByName.find(LowerCaseIf(A->SortName(), Fold));
        if (It == ByName.end()) continue;
        const QString OA = Mapped || IgnoreOwners ? QString() : LowerCaseIf(A->SortOWner(), Fold);
        for (size_t T : It.value()) {
            // A second source with the same name and owner moves on to the next free target, or
            // stays unpaired when there is none.
            if (Taken[T]) continue;
            const bool Fits = Mapped ? OwnersMatch(A->SortOWner(), Targets[T]->SortOWner(), FMapList.get(), Fold)
                                     : TargetOwner[T] == OA;
            if (!Fits) continue;
            Taken[T] = Paired[S] = true;
            Pairs.emplace_back(A, Targets[T]);
            break;
        }
    }
    for (size_t S = 0; S < Sources.size(); ++S)
        if (!Paired[S]) Pairs.emplace_back(Sources[S], nullptr);
    for (size_t T = 0; T < Targets.size(); ++T)
        if (!Taken[T]) Pairs.emplace_back(nullptr, Targets[T]);
    SortByNameOwner(Pairs);
    return true;
}

// Unlike MappedOwnerOf, this goes through all entries of the source name, so one source may be
// mapped to several targets. Once it has an entry its own name no longer matches by itself: with
// sales mapped to crm, sales against sales is false.
bool TCompareEngine::SchemaNamesMatch(const QString& SourceName, const QString& TargetName) const {
    const bool Fold = ObjectNameCase();
    const QString S = LowerCaseIf(SourceName, Fold), T = LowerCaseIf(TargetName, Fold);
    bool IsMapped = false;
    for (int I = 0; I < FMapList->Count(); ++I) {
        const TMapItem* M = FMapList->GetItem(I);
        if (LowerCaseIf(M->ReadSourceName(), Fold) != S) continue;
        if (LowerCaseIf(M->ReadTargetName(), Fold) == T) return true;
        IsMapped = true;
    }
    return !IsMapped && S == T;
}

// Works like MatchObjects but scans the remaining targets for each source. A matched target leaves
// the vector, which keeps it from being paired twice.
bool TCompareEngine::MatchSchemas(TBaseList* SourceList, TBaseList* TargetList, TOrderList& Pairs) {
    std::vector<TBaseObject*> Sources = NamedItems(SourceList);
    std::vector<TBaseObject*> Targets = NamedItems(TargetList);
    const bool Mapped = FMapList->ReadActive() && FMapList->Count() > 0;
    const bool Fold = ObjectNameCase();
    Pairs.clear();
    std::vector<TBaseObject*> Unpaired;
    for (TBaseObject* B : Sources) {
        auto Found = Targets.end();
        if (Mapped) {
            Found = std::find_if(Targets.begin(), Targets.end(),
                                 [&](TBaseObject* C) { return SchemaNamesMatch(B->SortName(), C->SortName()); });
        } else {
            const QString NB = LowerCaseIf(B->SortName(), Fold);
            SubstituteEmptyOwner(B, FSrcEmptyOwnerActive, FSourceEmptyOwner);
            const QString OB = IgnoreOwners ? QString() : LowerCaseIf(B->SortOWner(), Fold);
            for (auto It = Targets.begin(); It != Targets.end(); ++It) {
                TBaseObject* C = *It;
                // The target's owner is settled on the object as the scan passes it, before it is
                // compared. With owners ignored OB is empty, and clearing the target's owner is
                // what lets the two be equal.
                SubstituteEmptyOwner(C, FTgtEmptyOwnerActive, FTargetEmptyOwner);
                if (IgnoreOwners) C->WriteOwner(QString());
                if (LowerCaseIf(C->SortName(), Fold) == NB && LowerCaseIf(C->SortOWner(), Fold) == OB) {
                    Found = It;
                    break;
                }
            }
        }
        if (Found == Targets.end()) {
            Unpaired.push_back(B);
            continue;
        }
        // The pair has to be stored first, because erasing invalidates Found.
        Pairs.emplace_back(B, *Found);
        Targets.erase(Found);
    }
    for (TBaseObject* B : Unpaired)
        Pairs.emplace_back(B, nullptr);
    for (TBaseObject* C : Targets)
        Pairs.emplace_back(nullptr, C);
    SortByNameOwner(Pairs);
    return true;
}

// The first schema class that fits decides where names are looked up. The Oracle list is asked for
// the lower-case name, while the other two compare display names exactly, case included. Without a
// schema on that side the answer is false.
bool TCompareEngine::SchemaOwnerExists(const QString& Name, bool SourceSide) const {
    const TSchema* Schema = SourceSide ? FSourceSchema : FTargetSchema;
    if (!Schema) return false;
    auto AnyDisplayName = [&Name](const TBaseList* List) {
        if (!List) return false;
        return std::any_of(List->begin(), List->end(), [&Name](const TPersistent* Item) {
            const auto* O = As<TBasicObject>(Item);
            return O && O->DisplayName() == Name;
        });
    };
    if (const auto* SS = As<TSQLSvrSchema>(Schema)) return AnyDisplayName(SS->ReadSchemas());
    if (const auto* Ora = As<TOracleSchema>(Schema)) return Ora->GetSchemaList().contains(Name.toLower());
    if (const auto* Base = As<TBaseSchema>(Schema)) return AnyDisplayName(Base->Users());
    return false;
}

void TCompareEngine::ValidateMapList() {
    // Stands before the early return, so tablespaces are mapped even when the owner mapping is
    // inactive, and before the removal below, so it reads the list while it is whole.
    if (As<TOracleSchema>(FTargetSchema))
        if (const TScriptOptions* SO = FOptions ? FOptions->ReadScriptOptions() : nullptr;
            SO && SO->AutoMapTablespaces())
            MapTablespaces();
    if (!FMapList->ReadActive() || (As<TMySQLSchema>(FSourceSchema) && As<TMySQLSchema>(FTargetSchema))) return;
    // Items whose schemas are gone are left out of this run only: the project's own list stays as the user made it.
    const QString Header = QStringLiteral("Source Schema Mapping change");
    // The index moves on only when the entry is kept. After a removal the next entry has slid into
    // place I: with entry 1 of three gone, the former entry 2 is the new 1.
    for (int I = 0; I < FMapList->Count();) {
        const TMapItem* M = FMapList->GetItem(I);
        if (!SchemaOwnerExists(M->ReadSourceName(), true)) {
            // The alert takes its text from M, which belongs to the list, so it has to be written
            // before the entry is deleted. An entry whose names are missing on both sides is
            // reported for the source alone.
            FSourceSchema->SchemaAlerts()->AddAlert(esWarning, Header,
                                                    QStringLiteral("The source schema no longer has \"%1\" and the "
                                                                   "associated mapping has been ignored")
                                                        .arg(M->ReadSourceName()));
            FMapList->Delete(I);
        } else if (!SchemaOwnerExists(M->ReadTargetName(), false)) {
            FTargetSchema->SchemaAlerts()->AddAlert(esWarning, Header,
                                                    QStringLiteral("The target schema no longer has \"%1\" and the "
                                                                   "associated mapping has been ignored")
                                                        .arg(M->ReadTargetName()));
            FMapList->Delete(I);
        } else {
            ++I;
        }
    }
}

// Rewrites AOwner in place to the owner the comparison sees. Ignoring owners comes before mapping
// and empties both sides. With sales mapped to crm, a source object of sales reads crm.
void TCompareEngine::DoWantOwner(TBaseObject*, QString& AOwner, bool IsTgt) {
    const TBaseCompareOptions* C = CompareOptionsOf();
    if (C && (As<TSQLSvrCompareOptions>(C) || As<TOraCompareOptions>(C)) && C->IgnoreOwners()) {
        AOwner.clear();
        return;
    }
    // A source owner takes its target name, so both sides of a mapped pair read the same owner; target owners
    // already are target names.
    if (FMappingActive && !IsTgt) AOwner = FMapList->MappedTargetValue(AOwner, IgnoreNameCase);
}

// Finds the target user that the owner is mapped to and returns that user's DefaultSchema. Where
// the target schema, the owner or a matching user is lacking, the given tablespace comes back
// unchanged.
QString TCompareEngine::MappedTablespaceOf(const QString& Owner, const QString& Tablespace) const {
    const auto* Target = As<TOracleSchema>(FTargetSchema);
    if (!Target || !Target->Users() || Target->Users()->Count() == 0 || Owner.isEmpty()) return Tablespace;
    const QString U = QuoteOracleName(FMapList->MappedTargetValue(Owner, true));
    if (U.isEmpty()) return Tablespace;
    for (const TPersistent* Item : *Target->Users()) {
        const auto* User = As<TBaseUser>(Item);
        if (User && QString::compare(User->ReadName(), U, Qt::CaseInsensitive) == 0) return User->DefaultSchema;
    }
    return Tablespace;
}

// Fills MappedTablespace on the source objects and leaves their own tablespace untouched.
// Normalise later puts the mapped value in place of the source's file group when the target is
// Oracle.
void TCompareEngine::MapTablespaces() {
    const auto* Source = As<TOracleSchema>(FSourceSchema);
    if (!Source || !Source->Users() || Source->Users()->Count() == 0) return;
    auto MapIndex = [this](TIndex* Index) {
        if (!Index) return;
        const auto* Ora = As<TOracleIndex>(Index);
        // An index that is no TOracleIndex passes an empty owner, for which MappedTablespaceOf
        // hands back the index's own group.
        Index->MappedTablespace = MappedTablespaceOf(Ora ? Ora->IndexOwner : QString(), Index->GetIndexGroup());
    };
    for (TPersistent* Item : *Source->Tables()) {
        auto* Table = As<TBaseTable>(Item);
        if (!Table) continue;
        const QString Owner = Table->SortOWner();
        Table->MappedTablespace = MappedTablespaceOf(Owner, Table->GetFileGroup());
        for (TPersistent* C : *Table->Columns())
            if (auto* Col = As<TOracleColumn>(C); Col && Col->Lob())
                Col->Lob()->MappedTablespace = MappedTablespaceOf(Owner, Col->Lob()->Tablespace);
        for (TPersistent* I : *Table->Indexes())
            MapIndex(As<TIndex>(I));
        // The index behind a key is reached through its constraint, so it is mapped here in
        // addition to the table's index list.
        for (TPersistent* K : *Table->Constraints())
            if (auto* Key = As<TOracleConstraint>(K)) MapIndex(Key->Indexed());
        // Partitions are looked up under their own owner, whereas LOB columns above use the owner
        // of the table.
        if (auto* OraTable = As<TOracleTable>(Table))
            for (TPersistent* P : *OraTable->Partitions())
                if (auto* Part = As<TOraclePartition>(P))
                    Part->MappedTablespace = MappedTablespaceOf(Part->SortOWner(), Part->Tablespace);
    }
}
