#pragma once

// The data compare tab's companion: the print and export drop panels under the tab's buttons, and the conversion
// errors of a run gathered as alerts. Its buttons tell the tab by message, with the list item's ID.

#include <QWidget>
#include <memory>

class QCheckBox;
class QPushButton;
class TAlertList;
class TBaseList;
class TDataCompareProject;
class TDropPanel;
class TProjectListItem;
class TfDataCompare;

class TfDCItem : public QWidget {
    Q_OBJECT
public:
    explicit TfDCItem(QWidget* Parent = nullptr);
    ~TfDCItem() override;

    TDataCompareProject* FProject = nullptr;
    TProjectListItem* CurPMItem = nullptr;
    TfDataCompare* SchemaCompare = nullptr;
    std::unique_ptr<TAlertList> GroupErrors;

    // Each conversion error line of every result as an alert ("\n" in a line breaks it).
    void LoadAlerts(const TBaseList* DCResults);
    void DoResize(const QRect& NewRect);

    // Message 11058 with WParam: 0 all, 1 In Source, 2 In Target, 3 Different, 4 bulk, 5 all not equal.
    void SendExport(int WParam);
    void bSummaryClick();
    void bDetailsClick();

    TDropPanel *dpPrint, *dpExport;
    QPushButton *bSummary, *bDetails;
    QPushButton *bAllRows, *bInSrcRows, *bDiffRows, *bInTgtRows, *bAllDiff, *bBulk;
    QCheckBox *cbHTML, *cbSidebySide;
    QWidget *pSettings, *pDisplay;

private:
    void ClosePops();
};
