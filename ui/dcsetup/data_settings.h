#pragma once

// "Configure the Data Compare Project Settings": how a data compare project follows the schemas, which row
// classes start un-checked and which are stored by a run. Writes straight into the project on "Done".

#include "ui/dcsetup/dc_setup_rules.h"
#include "widgets/msg_dialog.h"

#include <QWidget>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class TDataCompareProject;

class TfDataSettings : public QWidget {
public:
    explicit TfDataSettings(QWidget* Parent = nullptr);

    void Load();
    void Save();
    // "Done": saves and reports 1 accepted, 2 reset and reload, 3 reload.
    void bCloseClick();
    void bResetClick();
    void bV5Click();
    void ChangeMode(int NewMode);
    void ChangeItem(int NewItem);
    void StorageChanged();
    // The controls' values, and back.
    DCSetupRules::TSettingsState State() const;
    void SetState(const DCSetupRules::TSettingsState& S);
    int LastResult() const { return FLastResult; }

    TDataCompareProject* FProject = nullptr;
    TDlgEvent FOnResult;
    bool FForceReload = false;
    bool OIncViews = false;

    QRadioButton* rbAuto = nullptr;
    QRadioButton* rbManual = nullptr;
    QRadioButton* rbSemi = nullptr;
    QCheckBox* cbReload = nullptr;
    QCheckBox* cbAddTables = nullptr;
    QCheckBox* cbAddCols = nullptr;
    QCheckBox* cbCheck = nullptr;
    QCheckBox* cbAddNST = nullptr;
    QCheckBox* cbDesignTime = nullptr;
    QCheckBox* cbIncludeViews = nullptr;
    QCheckBox* cbHideMapping = nullptr;
    QCheckBox* cbStopComp = nullptr;
    QCheckBox* cbIgnoreMisCol = nullptr;
    QCheckBox* cbRemInSrc = nullptr;
    QCheckBox* cbRemDiff = nullptr;
    QCheckBox* cbRemInTgt = nullptr;
    QCheckBox* cbSaveIdentical = nullptr;
    QCheckBox* cbSaveInSrc = nullptr;
    QCheckBox* cbSaveDiff = nullptr;
    QCheckBox* cbSaveInTgt = nullptr;
    QLabel* lNoSave = nullptr;
    QLabel* lNoSaveInfo = nullptr;
    QPushButton* bClose = nullptr;
    QPushButton* bReset = nullptr;
    QPushButton* bV5 = nullptr;
    QFrame* sAlert = nullptr;
    QPushButton* MenuItems[4] = {};
    QStackedWidget* Pages = nullptr;

protected:
    void showEvent(QShowEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    void FormResize();
    bool Resizing = false;
    int FLastResult = 0;
};
