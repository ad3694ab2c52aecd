#pragma once

// The print tab: one HTML report file in the browser view, with print, reload, zoom, back, the file's place in the
// file manager and the file deleted when the tab closes.

#include "core/project/message_bus.h"

#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QPrinter;
class QProgressBar;
class QSlider;
class QTimer;
class QUrl;
class TGradButton;
class TGradPanel;
class THtmlView;
class TProjectListItem;

class TfPrint : public QWidget, public TMessageReceiver {
    Q_OBJECT
public:
    explicit TfPrint(QWidget* Parent = nullptr);
    ~TfPrint() override;

    void Load(TProjectListItem* Item);
    void HandleMessage(TMessageRec& Message) override;
    // The tab became active: the report is shown again.
    void PMSelected();
    void SetupChrome();
    void ShowReport();
    void DisplayString(const QString& Html);
    void aPrintPrintExecute();
    void aRefreshPrintExecute();
    void bBackClick();
    void bAutoDeleteClick();
    void TBChange(int Position);
    void lFileNameClick();
    bool FormCloseQuery();

    // The printer for one print, or null when the user cancelled; the print dialog by default. Done gets the
    // outcome of the print.
    std::function<QPrinter*(QWidget* Parent)> ChoosePrinter;
    std::function<void(bool Ok)> OnPrinted;
    // Shows the file in the file manager; the folder holding it by default.
    std::function<void(const QString& File)> ShowFileInFolder;
    std::function<void(const QString&, int)> ShowNote;

    TProjectListItem* CurPMItem = nullptr;
    THtmlView* HV = nullptr;
    QLabel* Label2;
    TGradPanel* PM;
    TGradButton *bRefresh, *bPrint, *bAutoDelete, *bBack;
    QLabel *lFileName, *Label1;
    QSlider* TB;
    QProgressBar* PB;
    QTimer* timerPB;
    QAction *aRefreshPrint, *aPrintPrint;
    bool FAborting = false;

protected:
    void resizeEvent(QResizeEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // "Auto Delete" is offered for the program's own report files only.
    void ShowAutoDelete();
    void LoadStarted();
    void LoadEnded(bool Ok);
    void FormResize();
    std::unique_ptr<QPrinter> FPrinter;
    QString FCaption;
};

// Removes the report file: a file, or a symbolic link itself (never what it points to); a directory stays.
bool DeletePrintFile(const QString& File);
