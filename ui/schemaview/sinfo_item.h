#pragma once

// The side page of the schema view: a never-shown carrier of the panels the tab borrows (the filter panel with its
// filter editor, the display, print and action panels) and the group list shown in place of the details page.

#include "core/settings/settings_types.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QListView;
class QPushButton;
class QToolButton;
class TBaseProject;
class TFilterList;
class TfDPCntr;
class TfSchemaView;
class TProjectListItem;

// The group list's rows: row 0 the header, then one row per object, "%%" marking the ones the filter hides.
class TGroupListModel : public QAbstractListModel {
public:
    explicit TGroupListModel(QObject* Parent = nullptr) : QAbstractListModel(Parent) {}
    void SetList(const QStringList* List);
    int rowCount(const QModelIndex& Parent = {}) const override;
    QVariant data(const QModelIndex& Index, int Role) const override;
    // The header text: "%s - %d" with the object rows, "Schema: %s" alone.
    QString HeaderText() const;
    static bool Marked(const QString& Line) { return Line.startsWith(QStringLiteral("%%")); }

private:
    const QStringList* FList = nullptr;
};

class TfSInfoItem : public QWidget {
    Q_OBJECT

public:
    explicit TfSInfoItem(QWidget* Parent = nullptr);
    ~TfSInfoItem() override;

    void InitFilterMgr();
    void DisplayFilterMgr();
    QString GetRemoteFilter() const;
    void RemoteClearAll();
    int SetRemoteTextFilter(const QString& FilterValue, TFilterObject FilterType, bool CaseSensitive,
                            TFilterOperator OperType);
    void SetFilterHeader();
    void ResizeSettings(int ClientHeight);
    void ClearAllClick();
    void LoadFilterClick();
    void SaveFilterClick();
    void CaseClick();
    // Shows GroupList's rows.
    void RefreshGroupList();
    void GroupRowClicked(int Row);

    TBaseProject* FProject = nullptr;
    TFilterList* SchemaFilter = nullptr;
    TfDPCntr* fFilterTree = nullptr;
    TfSchemaView* SchemaView = nullptr;
    TProjectListItem* CurPMItem = nullptr;
    const QStringList* GroupList = nullptr;

    // Panels the tab borrows.
    QWidget *pSettings = nullptr, *pDisplay = nullptr, *dpPrint = nullptr, *dpActions = nullptr, *pGroupInfo = nullptr;
    QWidget *pBase = nullptr, *pFilter = nullptr, *pFilterResults = nullptr, *pOwner = nullptr;
    QCheckBox* cbPersist = nullptr;
    QPushButton *bClearAll = nullptr, *bLoadFilter = nullptr, *bSaveFilter = nullptr;
    QComboBox *cbFilterAction = nullptr, *cbGroup = nullptr;
    QToolButton* bCase = nullptr;
    QPushButton *bSchemaTree = nullptr, *bCurrentObject = nullptr;
    QPushButton *bDepend = nullptr, *bStarView = nullptr, *bArticles = nullptr;
    QListView* vGroupInfo = nullptr;
    TGroupListModel* GroupModel = nullptr;

    // The file dialogs' answers (tests put their own in); empty: cancelled.
    std::function<QString(const QString& Proposed)> AskSaveName;
    std::function<QString()> AskOpenName;
    QString LastSaveName;

private:
    QList<QPointer<QWidget>> FBorrowed;
};
