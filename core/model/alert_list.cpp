/*
 * Collects the alerts of a run and answers questions about them by walking the list from its first
 * item. AddAlert turns repeats away and swallows an allocation failure, while AddList and
 * InsertList copy through TAlertListItem::Assign and keep repeats. The level stored with each
 * alert is what ErrorStateExists tests against a set.
 */
#include "core/model/alert_list.h"

void TAlertListItem::Assign(const TPersistent* Source) {
    const auto* From = dynamic_cast<const TAlertListItem*>(Source);
    if (!From) return;
    Msg = From->Msg;
    AlertType = From->AlertType;
    ObjectName = From->ObjectName;
    ObjectType = From->ObjectType;
    Header = From->Header;
    IsDrop = From->IsDrop;
}

TAlertList::TAlertList(TPersistent* AOwner) : TCollection(TAlertListItem::StaticClass()), FOwner(AOwner) {}

void TAlertList::AddAlert(TErrorState Level, const QString& Header, const QString& Detail, int ObjectType,
                          const QString& ObjectName, bool Drop) noexcept {
    try {
        // Only the message decides: a second alert with the same Detail is dropped even if its
        // level, header or object differs, so the first one's level stands.
        if (AlertMsgExists(Detail)) return;
        TAlertListItem* Item = Add();
        Item->AlertType = Level;
        Item->Header = Header;
        Item->Msg = Detail;
        Item->ObjectType = ObjectType;
        Item->ObjectName = ObjectName;
        Item->IsDrop = Drop;
    } catch (const std::bad_alloc&) {
        // An alert that cannot be recorded must not end the run that reports it.
    }
}

bool TAlertList::AlertMsgExists(const QString& Value) const {
    for (int I = 0; I < Count(); ++I)
        if (AlertItem(I)->Msg == Value) return true;
    return false;
}

bool TAlertList::ErrorStateExists(TErrorStates ErrorState) const {
    for (int I = 0; I < Count(); ++I)
        if (ErrorState.Contains(AlertItem(I)->AlertType)) return true;
    return false;
}

void TAlertList::AddList(const TAlertList* Value) {
    if (!Value) return;
    // Counted before the loop, so a list added to itself ends: two alerts become four.
    const int N = Value->Count();
    for (int I = 0; I < N; ++I)
        Add()->Assign(Value->AlertItem(I));
}

void TAlertList::InsertList(const TAlertList* Value) {
    if (!Value) return;
    for (int I = Value->Count() - 1; I >= 0; --I)
        Add()->Assign(Value->AlertItem(I));
}
