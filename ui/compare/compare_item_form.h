#pragma once

// The schema compare tab's companion: the display panel (grouping, sort, layout commands), the print panel (the
// compare reports) and the filter panel (result buttons, display and selection actions, persistence, case, import
// and export) around the filter editor.

#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QPushButton;
class TCompareLayout;
class TFilterList;
class TGradButton;
class TProjectListItem;
class TfDPCntr;
class TfSchemaCompare;

class TfCompareItem : public QWidget {
    Q_OBJECT
public:
    explicit TfCompareItem(TfSchemaCompare* Tab);

    TfSchemaCompare* SchemaCompare;
    TFilterList* CompareFilter = nullptr;
    TProjectListItem* CurPMItem = nullptr;
    TfDPCntr* fFilterTree;
    bool PauseGroupChange = false;

    void InitFilterMgr();
    void SetFilterHeader();
    void SetDisplayGroup(int CurrentStyle, const TCompareLayout* CL);
    // Toggles one of bSame, bNotInSource, bNotInTarget, bDifferent and rewrites the results row.
    void SetResultFilter(TGradButton* Button);
    bool FilterChanged() const;
    void ClearFilterChanged();
    // The filter panel's height for a results panel of PResultsHeight.
    void ResizeSettings(int PResultsHeight);
    void bClearAllClick();
    // The file name of the save and open dialogs; replaceable for tests. An empty answer cancels.
    std::function<QString(const QString& Proposed)> AskSaveName;
    std::function<QString()> AskOpenName;
    std::function<void(const QString& Text)> ShowError;
    bool bSaveFilterClick();
    bool bLoadFilterClick();
    // The find box's text as the editor's remote row; an empty list switches the display action to Include.
    bool SetRemoteTextFilter(const QString& FilterValue, int FilterType, bool CaseSensitive, int OperType);
    void RemoteClearAll();
    void SetRegExState(bool Active);
    // The filter panel drops: the changed flags start afresh and rows not applied are marked.
    void pSettingsDrop();
    // It closes: the marks and the AND/OR hint go.
    void pSettingsClose();

    QWidget* pDisplay;
    QComboBox *cbGroup, *cbSort;
    QCheckBox *cbDesc, *cbAutoSave, *cbSaveSort, *cbShowModDate;
    QPushButton *bSaveLayout, *bMakeDefault, *bRevert, *bNewStyle, *bV5Style;

    // Report kinds of the print panel's buttons, in their order.
    enum TPrintReport {
        prExecSummary,
        prCompareSummary,
        prCompareDetails,
        prCurrentObject,
        prSourceSchema,
        prTargetSchema
    };
    // One report button: closes the panel, sets the options and asks the tab; True when a report was built.
    bool PrintReport(TPrintReport Report);

    QWidget* dpPrint;
    QPushButton *bExecSummary, *bCompareSummary, *bCompDetails, *bCurrentObj, *bSourceSchema, *bTargetSchema;
    QCheckBox *cbChecked, *cbIgnoreFilter;

    QWidget* pSettings;
    QWidget* pOwner;
    QWidget* pFilter;
    QWidget* pFilterResults;
    QComboBox *cbFilterAction, *cbPreFilter, *cbPostFilter;
    QCheckBox* cbPersist;
    TGradButton *bCase, *bClearAll, *bLoadFilter, *bSaveFilter;
    TGradButton *bSame, *bNotInSource, *bDifferent, *bNotInTarget;
    QString LastFilterFile;

private:
    void BuildDisplay();
    void BuildPrint();
    void BuildSettings();
    void MirrorCountButtons();
    bool FFilterChanged = false;
};
