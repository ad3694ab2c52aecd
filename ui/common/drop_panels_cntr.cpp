#include "ui/common/drop_panels_cntr.h"

#include "core/settings/filter_list.h"

#include <QLabel>

namespace {

TFilterObject KindOfRow(int ID) {
    switch (ID) {
    case SystemKindsRow:
        return fioObjectType;
    case SystemResultsRow:
        return fioResult;
    default:
        return fioSchemaName;
    }
}

const char* const AndToOr = "You may wish to change the AND to OR below";
const char* const OrToAnd = "You may wish to change the OR to AND below";

} // namespace

TfDPCntr::TfDPCntr(QWidget* Owner) : QWidget(Owner) {
    setObjectName(QStringLiteral("fDPCntr"));
    hide();
    lMsg = new QLabel(this);
    lMsg->setObjectName(QStringLiteral("lMsg"));
    lMsg->setToolTip(QStringLiteral("Changing the Filter Action inverses the way the filter is applied\r\nhowever your "
                                    "Text Filters are not changed automatically so the \r\nfilter may display in an "
                                    "unexpected way. \r\nClick here to automatically change your Text filters"));
    lMsg->hide();
}

void TfDPCntr::SetForceRegEx(bool Value) {
    FForceRegEx = Value;
    if (CompareFilter) CompareFilter->ForceRegEx = Value;
}

int TfDPCntr::SystemCount() const {
    int N = 0;
    while (CompareFilter && N < CompareFilter->Count() && CompareFilter->GetItem(N)->SystemFilter)
        ++N;
    return N;
}

// Every system row hides what it names whatever the text rows say: In List joined by Or under Exclude, Not In List
// joined by And otherwise; the results row's operator follows the Include entry alone.
void TfDPCntr::FixSystemRows() {
    const int N = SystemCount();
    const bool Exclude = CompareFilter->FilterAction == faExclude;
    for (int I = 0; I < N; ++I) {
        TFilterItem* F = CompareFilter->GetItem(I);
        if (F->FilterObject == fioResult)
            F->FilterOperator = FilterActionIndex == 1 ? foNotInList : foInList;
        else
            F->FilterOperator = FilterActionIndex != 0 ? foNotInList : foInList;
        F->RowAction = I == 0 ? fraNone : (Exclude || CompareFilter->FilterAction == faSelection ? fraOr : fraAnd);
    }
}

bool TfDPCntr::SetSystemFilter(const QString& FilterText, int ID) {
    if (!CompareFilter) return false;
    FilterChanged = true;
    if (CompareFilter->Count() == 0 && FilterText.trimmed().isEmpty()) return false;
    if (ID >= 0 || ID < SystemOwnersRow) return false;
    const TFilterObject Kind = KindOfRow(ID);
    const int N = SystemCount();
    int Found = -1;
    for (int I = 0; I < N; ++I)
        if (CompareFilter->GetItem(I)->FilterObject == Kind) Found = I;
    if (Found < 0 && FilterText.isEmpty()) return false;
    if (Found >= 0 && FilterText.isEmpty()) {
        DeleteCompareFilter(Found);
    } else {
        TFilterItem* F = nullptr;
        if (Found < 0) {
            F = static_cast<TFilterItem*>(CompareFilter->Insert(N));
            F->FilterObject = Kind;
            F->SystemFilter = true;
            F->IgnoreCase = !CompareFilter->GlobalCaseSensitive;
            F->IgnoreSpaces = false;
        } else {
            F = CompareFilter->GetItem(Found);
        }
        F->Value = FilterText;
        if (Kind == fioResult) {
            for (int Flag = 1; Flag <= 4; ++Flag)
                F->SetResultFilter(Flag, false);
            for (const QString& Part : FilterText.split(u',')) {
                const QString P = Part.trimmed().toLower();
                if (P == QLatin1String("same")) F->SetResultFilter(1, true);
                if (P == QLatin1String("not in source")) F->SetResultFilter(2, true);
                if (P == QLatin1String("not in target")) F->SetResultFilter(3, true);
                if (P == QLatin1String("different")) F->SetResultFilter(4, true);
            }
        }
        FixSystemRows();
    }
    // The first text row after the head keeps a join.
    const int First = SystemCount();
    if (First > 0 && First < CompareFilter->Count()) {
        TFilterItem* T = CompareFilter->GetItem(First);
        if (T->RowAction == fraNone) T->RowAction = CompareFilter->FilterAction == faExclude ? fraOr : fraAnd;
    }
    return true;
}

void TfDPCntr::DeleteCompareFilter(int Index) {
    if (!CompareFilter || Index < 0 || Index >= CompareFilter->Count()) return;
    FilterChanged = true;
    CompareFilter->Delete(Index);
    if (CompareFilter->Count() > 0) CompareFilter->GetItem(0)->RowAction = fraNone;
}

void TfDPCntr::ChangeFilterAction(int Index) {
    if (!CompareFilter) return;
    FilterActionIndex = Index;
    FilterChanged = true;
    if (Index < 0 || Index > 2 || Index == int(CompareFilter->FilterAction)) return;
    CompareFilter->FilterAction = TFilterAction(Index);
    // All system rows follow the rule, however many there are.
    FixSystemRows();
    lMsg->hide();
    for (int I = qMax(1, SystemCount()); I < CompareFilter->Count(); ++I) {
        const TFilterItem* F = CompareFilter->GetItem(I);
        if (CompareFilter->FilterAction == faExclude && F->RowAction == fraAnd) {
            lMsg->setText(QString::fromLatin1(AndToOr));
            lMsg->show();
        } else if (CompareFilter->FilterAction == faInclude && F->RowAction == fraOr) {
            lMsg->setText(QString::fromLatin1(OrToAnd));
            lMsg->show();
        }
    }
}

void TfDPCntr::lMsgClick() {
    if (!CompareFilter) return;
    lMsg->hide();
    const bool ToOr = lMsg->text() == QLatin1String(AndToOr);
    for (int I = SystemCount(); I < CompareFilter->Count(); ++I) {
        TFilterItem* F = CompareFilter->GetItem(I);
        if (I == 0) continue;
        if (ToOr && F->RowAction == fraAnd) F->RowAction = fraOr;
        if (!ToOr && F->RowAction == fraOr) F->RowAction = fraAnd;
    }
    FilterChanged = true;
}

void TfDPCntr::ClearAll() {
    if (!CompareFilter) return;
    CompareFilter->Clear();
    FilterChanged = true;
}

int TfDPCntr::GetRemoteID() const {
    for (int I = 0; CompareFilter && I < CompareFilter->Count(); ++I)
        if (CompareFilter->GetItem(I)->RemoteFilter) return I;
    return -1;
}

QString TfDPCntr::GetRemoteFilter() const {
    const int I = GetRemoteID();
    return I < 0 ? QString() : CompareFilter->GetItem(I)->Value;
}

bool TfDPCntr::SetRemoteTextFilter(const QString& FilterValue, TFilterObject FilterType, TFilterOperator OperType) {
    if (!CompareFilter) return false;
    if (FForceRegEx) OperType = foRegEx;
    int I = GetRemoteID();
    TFilterItem* F = I < 0 ? CompareFilter->Add() : CompareFilter->GetItem(I);
    if (I < 0) F->RowAction = CompareFilter->Count() == 1 ? fraNone : fraAnd;
    F->FilterObject = FilterType;
    F->FilterOperator = OperType;
    F->Value = FilterValue;
    F->IgnoreCase = !CompareFilter->GlobalCaseSensitive;
    F->IgnoreSpaces = F->SystemFilter = false;
    F->ApplyTo.clear();
    F->RemoteFilter = true;
    FilterChanged = true;
    return true;
}

void TfDPCntr::ClearRemoteFilter() {
    const int I = GetRemoteID();
    if (I >= 0) DeleteCompareFilter(I);
}
