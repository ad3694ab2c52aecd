#pragma once

// The filter editor behind the filter panels: it owns the system rows of a filter list (hidden kinds, hidden
// result statuses, hidden owners), the text filter rows with one row panel each, and the remote row that mirrors a
// host's find box.

#include "core/settings/settings_types.h"

#include "core/base/model_types.h"

#include <QMap>
#include <QString>
#include <QWidget>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QStandardItemModel;
class QTimer;
class QTreeView;
class TBaseProject;
class TFilterList;
class TGradButton;
class TGradPanel;

// System row kinds, as the hosts pass them.
constexpr int SystemKindsRow = -1;
constexpr int SystemResultsRow = -2;
constexpr int SystemOwnersRow = -3;

// A text filter row: a copy of the template pBase and of its controls, in the template's order.
struct TFilterRowPanel {
    TGradPanel* Panel = nullptr;
    QLabel* lNotActive = nullptr;
    QLabel* iLock = nullptr;
    QLineEdit* eValue = nullptr;
    TGradButton* bApply = nullptr;
    QComboBox* cbOperator = nullptr;
    TGradButton* bDelete = nullptr;
    QComboBox* cbApplyTo = nullptr;
    QComboBox* cbLookIn = nullptr;
    QComboBox* cbRowAction = nullptr;
    QComboBox* cbResult = nullptr;
    std::vector<QWidget*> Controls() const;
};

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
    // A system row (ID -1, -2, -3) or, without IsSystemFilter, applies text row panel ID to its item.
    bool SetCompareFilter(const QString& FilterText, int ID, bool IsSystemFilter);
    // Builds row panel Id (-1 or past the panels: a new row) or refreshes it from its item.
    void SetTextFilterRow(int Id, const QString& PrepText, int PrepOper, int PrepMode);
    // Deletes row panel Index and its item.
    void DeleteCompareFilter(int Index);
    // Rebuilds the row panels from the items; rows not yet applied stay, after them.
    void RefreshCalcList();
    // Renumbers and restacks the row panels.
    void RefreshPanelDisplay(bool ForceResize, bool ForInsert);
    void ResizeItems();
    void NoFiltersMsg();
    // Marks the rows whose changes are not applied; true when any was marked (the marks go after 5 s).
    bool NotSetFilters();
    void tNotSetTimer();
    void ChangeFilterAction(int Index);
    // A click on the AND/OR hint: the text rows' joins follow it.
    void lMsgClick();
    void ClearAll();

    int GetRemoteID() const;
    QString GetRemoteFilter() const;
    bool SetRemoteTextFilter(const QString& FilterValue, TFilterObject FilterType, TFilterOperator OperType);
    void ClearRemoteFilter();

    QWidget* pFilterResults;
    QLabel* lMsg;
    TGradButton* bTextFilter;
    TGradButton *bExcludeAll, *bIncludeAll, *bOExclude, *bOInclude;
    QScrollArea* SB;
    QLabel* lNoFilter;
    // The row template: its controls are copied into every row panel.
    TGradPanel* pBase;
    std::vector<TFilterRowPanel> CalcItems;
    QTimer* tNotSet;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    QStandardItemModel* FKinds;
    QStandardItemModel* FOwners;
    QObject* FFilterViewport = nullptr;
    QObject* FOwnerViewport = nullptr;
    QObject* FRowsViewport = nullptr;
    // The number of system rows at the head of the list.
    int SystemCount() const;
    void FixSystemRows();
    void BuildFilterResults();
    void BuildTemplate();
    TFilterRowPanel NewRowPanel(int Index);
    void LayOutRow(const TFilterRowPanel& Row, int Width) const;
    void RowChanged(QWidget* Control);
    int RowOf(const QObject* Control) const;
    bool ApplyTextRow(int ID);
    void SyncSelectors(const TFilterRowPanel& Row) const;
    TFilterRowPanel FTemplate;
    QWidget* FRows;
    bool FForceRegEx = false;
};
