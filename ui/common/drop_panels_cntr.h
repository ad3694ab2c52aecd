#pragma once

// The filter editor behind the filter panels: it owns the system rows of a filter list (hidden kinds, hidden
// result statuses, hidden owners) and the remote row that mirrors a host's find box.

#include "core/settings/settings_types.h"

#include "core/base/model_types.h"

#include <QMap>
#include <QString>
#include <QWidget>
#include <vector>

class QLabel;
class QStandardItemModel;
class QTreeView;
class TBaseProject;
class TFilterList;

// System row kinds, as the hosts pass them.
constexpr int SystemKindsRow = -1;
constexpr int SystemResultsRow = -2;
constexpr int SystemOwnersRow = -3;

class TfDPCntr : public QWidget {
    Q_OBJECT
public:
    explicit TfDPCntr(QWidget* Owner = nullptr);

    TBaseProject* Project = nullptr;
    TFilterList* CompareFilter = nullptr;
    // Kind names in plural.
    bool AddAnS = false;

    // One entry per kind the project's schema has; Checked means hidden.
    struct TKindEntry {
        QString Caption;
        TObjectType Kind;
        bool Checked = false;
    };
    std::vector<TKindEntry> ButtonsMain;
    // Owner names in upper case: true shown, false hidden.
    QMap<QString, bool> OwnerList;

    // Throws EZelvoError without a project.
    void InitFilterMgr(bool HasCompareResult);
    // Throws EZelvoError without a filter list.
    void InitOwners();
    void DisplayFilterMgr();
    // 0 toggles the selected kinds, 1 hides all, 2 shows all, 9 jumps to the first selected kind (message 11103).
    void ChangeFilterSelect(int Action);
    void ChangeOwnerSelect(int Action);
    QString KindName(TObjectType Kind, bool Plural) const;
    QWidget* pObjectTree;
    QWidget* pOwner;
    QTreeView* vtFilter;
    QTreeView* vtOwner;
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

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    QStandardItemModel* FKinds;
    QStandardItemModel* FOwners;
    QObject* FFilterViewport = nullptr;
    QObject* FOwnerViewport = nullptr;
    // The number of system rows at the head of the list.
    int SystemCount() const;
    void FixSystemRows();
    bool FForceRegEx = false;
};
