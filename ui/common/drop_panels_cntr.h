#pragma once

// The filter editor behind the filter panels: it owns the system rows of a filter list (hidden kinds, hidden
// result statuses, hidden owners) and the remote row that mirrors a host's find box.

#include "core/settings/settings_types.h"

#include <QString>
#include <QWidget>

class QLabel;
class TFilterList;

// System row kinds, as the hosts pass them.
constexpr int SystemKindsRow = -1;
constexpr int SystemResultsRow = -2;
constexpr int SystemOwnersRow = -3;

class TfDPCntr : public QWidget {
    Q_OBJECT
public:
    explicit TfDPCntr(QWidget* Owner = nullptr);

    TFilterList* CompareFilter = nullptr;
    // The host's display action entry: 0 Exclude, 1 Include, 2 Selection.
    int FilterActionIndex = 0;
    bool FilterChanged = false;
    bool ForceRegEx() const { return FForceRegEx; }
    void SetForceRegEx(bool Value);

    // Writes, updates or (for an empty text) deletes system row ID (-1 kinds, -2 results, -3 owners).
    bool SetSystemFilter(const QString& FilterText, int ID);
    void DeleteCompareFilter(int Index);
    void ChangeFilterAction(int Index);
    // A click on the AND/OR hint: the text rows' joins follow it.
    void lMsgClick();
    void ClearAll();

    int GetRemoteID() const;
    QString GetRemoteFilter() const;
    bool SetRemoteTextFilter(const QString& FilterValue, TFilterObject FilterType, TFilterOperator OperType);
    void ClearRemoteFilter();

    QLabel* lMsg;

private:
    // The number of system rows at the head of the list.
    int SystemCount() const;
    void FixSystemRows();
    bool FForceRegEx = false;
};
