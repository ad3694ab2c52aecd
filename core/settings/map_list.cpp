/*
 * Keeps pairs of source and target names and translates a name from one side to the other. An
 * item's name setters also reset its new flag and, for an empty name, its id, so code that copies
 * an item writes the names first and the flags and ids after. While the list is inactive the two
 * lookups hand back the name they were given; the schema list, the default test and the clean-up
 * methods work on the items whatever the active state.
 */
#include "core/settings/map_list.h"

#include "core/base/text_rules.h"

void TMapItem::WriteSourceName(const QString& Value) {
    FSourceName = Value;
    // A non-empty name clears the flag but leaves SourceID as it was, so a caller that renames an
    // item sets the id itself.
    SourceIsNew = Value.isEmpty();
    if (Value.isEmpty()) SourceID = -1;
}

void TMapItem::WriteTargetName(const QString& Value) {
    FTargetName = Value;
    TargetIsNew = Value.isEmpty();
    if (Value.isEmpty()) TargetID = -1;
}

void TMapItem::Assign(const TPersistent* Source) {
    const auto* S = As<TMapItem>(Source);
    if (!S) return TCollectionItem::Assign(Source);
    WriteSourceName(S->FSourceName);
    // Has to follow the name, whose setter has just derived the flag from emptiness; the copy thus
    // keeps the other item's flag even where flag and name disagree.
    SourceIsNew = S->SourceIsNew;
    WriteTargetName(S->FTargetName);
    TargetIsNew = S->TargetIsNew;
    ObjectType = S->ObjectType;
    SourceBaseType = S->SourceBaseType;
    TargetBaseType = S->TargetBaseType;
    IsDefaultItem = S->IsDefaultItem;
    Orignal = S->Orignal;
    SourceFailed = S->SourceFailed;
    TargetFailed = S->TargetFailed;
    SourceID = S->SourceID;
    TargetID = S->TargetID;
}

void TMapList::WriteActive(bool Value) {
    FActive = Value;
    if (!Value) {
        Clear();
        ApplyAsFilter = false;
    }
}

void TMapList::Assign(const TPersistent* Source) {
    const auto* S = As<TMapList>(Source);
    if (!S) return TBaseCollection::Assign(Source);
    // Set directly rather than through WriteActive. AllowSingle is not copied and keeps this
    // list's value.
    FActive = S->FActive;
    MapStyle = S->MapStyle;
    ApplyAsFilter = S->ApplyAsFilter;
    Clear();
    for (int I = 0; I < S->Count(); ++I)
        Add()->Assign(S->GetItem(I));
}

QString TMapList::MappedTargetValue(const QString& Value, bool IgnoreCase) const {
    if (!FActive) return Value;
    const QString Want = IgnoreCase ? LowerCase(Value) : Value;
    // The first match from the top wins, and a name without a pair comes back unchanged.
    for (int I = 0; I < Count(); ++I) {
        const TMapItem* M = GetItem(I);
        if ((IgnoreCase ? LowerCase(M->ReadSourceName()) : M->ReadSourceName()) == Want) return M->ReadTargetName();
    }
    return Value;
}

QString TMapList::MappedValue(const QString& Value, bool IgnoreCase) const {
    if (!FActive) return Value;
    const QString Want = IgnoreCase ? LowerCase(Value) : Value;
    // Searches from the end, so where several sources share a target the last one wins: with A to
    // X and B to X, X gives B.
    for (int I = Count() - 1; I >= 0; --I) {
        const TMapItem* M = GetItem(I);
        if ((IgnoreCase ? LowerCase(M->ReadTargetName()) : M->ReadTargetName()) == Want) return M->ReadSourceName();
    }
    return Value;
}

QString TMapList::SchemaMapList(TMapSide Side) const {
    QStringList Names;
    for (int I = 0; I < Count(); ++I) {
        const TMapItem* M = GetItem(I);
        if (M->ObjectType != mtSchema) continue;
        if (Side == msSource) {
            // With AllowSingle a schema counts although its partner is new; otherwise both sides
            // must exist.
            if (!M->SourceIsNew && !M->SourceFailed && (AllowSingle || !M->TargetIsNew))
                Names << UpperCase(M->ReadSourceName());
        } else if (!M->TargetIsNew && !M->TargetFailed && (AllowSingle || !M->SourceIsNew)) {
            Names << UpperCase(M->ReadTargetName());
        }
    }
    return Names.join(QLatin1Char(','));
}

bool TMapList::IsDefault(const QString& Value, bool AsTgt) const {
    if (Count() == 0) return true;
    const QString List = SchemaMapList(AsTgt ? msTarget : msSource);
    const QString& Orignal = GetItem(0)->Orignal;
    if (!Orignal.isEmpty()) {
        // A source name is looked for before a comma, a target name after one: in "dbo,sales"
        // these are "dbo," and ",sales". This test minds case, the one on the schema list does
        // not.
        const QString Part = AsTgt ? QLatin1Char(',') + Value : Value + QLatin1Char(',');
        if (!Orignal.contains(Part)) return false;
    }
    return (List + QLatin1Char(',')).contains(Value + QLatin1Char(','), Qt::CaseInsensitive);
}

void TMapList::RemoveUnmapped() {
    if (AllowSingle) return;
    // Runs backwards because Delete moves the later items down one index.
    for (int I = Count() - 1; I >= 0; --I) {
        const TMapItem* M = GetItem(I);
        if (M->SourceIsNew || M->SourceFailed || M->TargetIsNew || M->TargetFailed) Delete(I);
    }
}

void TMapList::SortList(TMapSortStyle Style, bool) {
    if (Style != mssName) return;
    CustomSort(
        [](TBaseCollection* List, int A, int B) {
            return QString::compare(List->Item<TMapItem>(A)->ReadSourceName(),
                                    List->Item<TMapItem>(B)->ReadSourceName(), Qt::CaseSensitive);
        },
        true);
}

void TMapList::SwapMap() {
    TMapItem Old;
    for (int I = 0; I < Count(); ++I) {
        TMapItem* M = GetItem(I);
        Old.Assign(M);
        // Old holds the whole item, so both sides can be overwritten in turn. Each name goes
        // before its flag and id, since writing an empty name would reset them.
        M->WriteSourceName(Old.ReadTargetName());
        M->SourceIsNew = Old.TargetIsNew;
        M->SourceBaseType = Old.TargetBaseType;
        M->SourceID = Old.TargetID;
        M->SourceFailed = Old.TargetFailed;
        M->WriteTargetName(Old.ReadSourceName());
        M->TargetIsNew = Old.SourceIsNew;
        M->TargetBaseType = Old.SourceBaseType;
        M->TargetID = Old.SourceID;
        M->TargetFailed = Old.SourceFailed;
    }
}

void TMapList::Validate() {
    // A name of blanks only counts as empty here, although the name setters do not mark it new.
    for (int I = Count() - 1; I >= 0; --I)
        if (GetItem(I)->ReadSourceName().trimmed().isEmpty() || GetItem(I)->ReadTargetName().trimmed().isEmpty())
            Delete(I);
}
