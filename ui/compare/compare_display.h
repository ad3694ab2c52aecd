#pragma once

#include "core/base/model_types.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QStackedWidget;
class QTabBar;
class QTableView;
class QTimer;
class QToolButton;
class TBaseList;
class TBasicObject;
class TCompareGridModel;
class TCompareLayout;
class TCompareResult;
class TCompareResultGroup;
class TIndex;
class TOptions;
class TSchema;
class TScriptManager;
class TZelvoCmpPanel;

enum TLocalCompareState { lcsBoth, lcsSource, lcsTarget };
enum TTabsMode { tmoSQLSvr, tmoOracle, tmoMySQL };

// What the display asks of the schema compare tab that hosts it.
class ICompareDisplayHost {
public:
    virtual ~ICompareDisplayHost() = default;
    // The display options; null when the tab has none.
    virtual TCompareLayout* CompareLayout() = 0;
    // Whether the compare direction of the current project item is switched.
    virtual bool SwitchActive() const = 0;
    // Reason 1: the auto-save check after the tabs were reordered.
    virtual void SaveLayout(int Reason) = 0;
};

// The index type as the grids show it.
QString IndexTypeText(const TIndex* Index);

// The two sides of one compared object: the definitions side by side and, for tables, their columns, indexes,
// keys, constraints, triggers, extended properties and permissions in two aligned grids.
class TfCompareDisplay : public QWidget {
    Q_OBJECT
public:
    // Tab identifiers, in creation order.
    enum TTabId { tiSQL, tiColumns, tiIndexes, tiForeignKeys, tiConstraints, tiTriggers, tiProperties, tiPermissions };

    explicit TfCompareDisplay(QWidget* Parent = nullptr);
    ~TfCompareDisplay() override;

    // One-time set-up; the schemas, options and managers are borrowed.
    void Initialise(TSchema* SourceSchema, TSchema* TargetSchema, TOptions* AOptions, TScriptManager* SrcScriptMgr,
                    TScriptManager* TgtScriptMgr);
    void Load(const QString& DefinitionA, const QString& DefinitionB, TCompareResult* aCR);
    // HOper in the order of THighlightOperator.
    void AddSearchTerm(const QString& Value, int HOper, bool IgnoreCase);
    void DoAResize();
    // The tab bar index of the tab with identifier AID, or -1.
    int GetTabItem(int AID) const;

    ICompareDisplayHost* SchemaCompare = nullptr;
    TTabsMode TabsMode = tmoSQLSvr;
    bool UseNameOrder = false;
    bool IgnoreCase = false;
    bool ShowMouseOverExtText = true;

    // The parts tests and the host reach.
    TZelvoCmpPanel* defCompare;
    QTabBar* TabBar;
    QStackedWidget* PageList;
    QWidget* pSQL;
    QWidget* pColumns;
    QWidget* pTitle;
    QLabel* lSourceTitle;
    QLabel* lTargetTitle;
    QWidget* pExtendInfo;
    QLineEdit* eExtSource;
    QLineEdit* eExtTarget;
    QWidget* pFind;
    QLineEdit* eFind;
    QCheckBox* cbCasesensitive;
    QCheckBox* cbWhole;
    QCheckBox* cbUseRegEx;
    QTableView* gridColumnsSrc;
    QTableView* gridColumnsTgt;
    QWidget* pCenterCol;
    QMenu* popOptions;
    QAction* mFind;
    QAction* mShowLineNumbers;
    QAction* mShowDiffsOnly;
    QAction* mShowGraphicOverview;
    QAction* mShowExtendedText;
    QAction* mShowTitle;
    QAction* mAllowMouseExtended;
    QAction* mIncreaseFontSize;
    QAction* mDecreaseFontSize;
    QAction* mResetFontSize;
    QAction* ShowWhitespace1;
    QAction* mKeepHigh;
    // Turns the search box white again; replaceable by tests.
    QTimer* SrchTimer;

    TLocalCompareState CompareState() const { return FCompareState; }
    TGridDisplayMode CurrentDisplayMode() const { return FCurrentDisplayMode; }
    int LastTabSelected() const { return FLastTabSelected; }
    const std::array<int, 7>& Totals() const { return FTotals; }
    // Searches both editors for eFind's text; false when neither found it.
    bool FindInBoth(bool Forward);

    // Grid rows of the current mode (for the models and checks).
    int GridRowCount() const;
    // The object of a row on a side (0 source, 1 target), or null.
    TBasicObject* RowItem(int Row, int Side) const;
    // 0 same, 1 only right, 2 only left, 3 modified.
    int RowStatus(int Row) const;
    QString CellText(int Row, int Col, int Side) const;
    bool CellDiffers(int Row, int Col) const;
    static QStringList ModeColumns(TGridDisplayMode Mode);

protected:
    void resizeEvent(QResizeEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void TabBarTabSelected(int Index);
    void SetGridMode(TGridDisplayMode Mode);
    void ApplyTabsOrder();
    void SaveTabsOrder();
    void UpdateTitles();
    void CalcTotals();
    TCompareResultGroup* ModeGroup(TGridDisplayMode Mode) const;
    TBaseList* SideList(TGridDisplayMode Mode, int Side) const;
    TBasicObject* SideObject(int Side) const;
    void SyncCarets(bool FromLeft);
    void ShowExtText(int Line);
    void MenuToLayout();
    QStringList Lines(const QString& Text) const;
    // The program or this thread is closing: the display does nothing more.
    bool Closing() const;

    TCompareResult* FCR = nullptr;
    TLocalCompareState FCompareState = lcsBoth;
    QString FMasterDefSrc, FMasterDefTgt;
    std::array<int, 7> FTotals{};
    QList<TCompareResult*> FConstraintResults;
    TGridDisplayMode FCurrentDisplayMode = gdmNA;
    int FLastTabSelected = 0;
    TOptions* FOptions = nullptr;
    TScriptManager* FSourceScriptManager = nullptr;
    TScriptManager* FTargetScriptManager = nullptr;
    TCompareGridModel* FModelSrc;
    TCompareGridModel* FModelTgt;
    QToolButton* bOptions;
    bool FInitFind = true;
    int FLastRow = -1;
    bool FLoading = false;
    bool FUseRegEx = false;
};
