/*
 * Shows one report file in a browser view and lets the user zoom, reload, print and delete it.
 * Load only remembers the project item; the browser is created and the report loaded when the tab
 * is activated, through HandleMessage, PMSelected, SetupChrome and ShowReport. The view pointer
 * stays null until creation succeeds, so methods that use it test it first. Load events from the
 * view drive the progress bar and the Back button. Closing empties the view before the file may be
 * deleted.
 */
#include "ui/compare/print_form.h"

#include "core/base/errors.h"
#include "core/base/usage_trace.h"
#include "core/project/message_ids.h"
#include "core/project/process_events.h"
#include "core/project/project_list.h"
#include "widgets/grad_button.h"
#include "widgets/grad_panel.h"
#include "widgets/html_view.h"
#include "widgets/notes.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QSlider>
#include <QStackedLayout>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// Holds the opening part of a message page only; whoever uses it adds the text and the closing
// body and html tags.
const char* const KPageStyle = "<html><head><style>body { background-color: #F4F8FB; font-family:Tahoma; "
                               "vertical-align: middle; text-align: center;}</style></head><body>";

TGradButton* Button(QWidget* Parent, const QString& Name, const QString& Caption, const QString& Hint) {
    auto* B = new TGradButton(Parent);
    B->setObjectName(Name);
    B->setText(Caption);
    B->setToolTip(Hint);
    return B;
}

QString HtmlEscaped(const QString& Text) {
    return Text.toHtmlEscaped();
}
} // namespace

bool DeletePrintFile(const QString& File) {
    const QFileInfo Info(File);
    // A link goes, never what it points to; a directory is not a report file.
    if (Info.isSymLink()) return QFile::remove(File);
    // These tests follow a link to its target, which is why links are handled first: one whose
    // target is gone would count as not existing and stay behind.
    if (!Info.exists() || Info.isDir()) return false;
    return QFile::remove(File);
}

// Builds the toolbar and a waiting label, but no browser. Label2 keeps the place that SetupChrome
// later gives to the view.
TfPrint::TfPrint(QWidget* Parent) : QWidget(Parent), TMessageReceiver(QStringLiteral("fPrint")) {
    setObjectName(QStringLiteral("fPrint"));
    auto* Main = new QVBoxLayout(this);
    Main->setContentsMargins(0, 0, 0, 0);
    Main->setSpacing(0);
    PM = new TGradPanel(this);
    PM->setObjectName(QStringLiteral("PM"));
    PM->setFixedHeight(40);
    auto* Bar = new QHBoxLayout(PM);
    Bar->setContentsMargins(5, 4, 5, 4);
    aRefreshPrint = new QAction(QStringLiteral("Refresh"), this);
    aRefreshPrint->setShortcut(QKeySequence(Qt::Key_F5));
    aRefreshPrint->setToolTip(QStringLiteral("Reload the page"));
    aPrintPrint = new QAction(QStringLiteral("Print"), this);
    aPrintPrint->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    aPrintPrint->setToolTip(QStringLiteral("Send the document to the printer"));
    // Adding the actions to the form itself makes F5 and Ctrl+P work; the buttons merely trigger
    // the same actions.
    addAction(aRefreshPrint);
    addAction(aPrintPrint);
    bRefresh = Button(PM, QStringLiteral("bRefresh"), aRefreshPrint->text(), aRefreshPrint->toolTip());
    bPrint = Button(PM, QStringLiteral("bPrint"), aPrintPrint->text(), aPrintPrint->toolTip());
    bAutoDelete = Button(PM, QStringLiteral("bAutoDelete"), QStringLiteral("Auto Delete"),
                         QStringLiteral("Automatically delete the print file on close"));
    bBack = Button(PM, QStringLiteral("bBack"), QStringLiteral("Back"), QStringLiteral("Go Back (Backspace)"));
    Label1 = new QLabel(QStringLiteral("Zoom"), PM);
    TB = new QSlider(Qt::Horizontal, PM);
    TB->setObjectName(QStringLiteral("TB"));
    // Nine steps match the nine entries of the table in TBChange, and the middle step 5 is normal
    // size.
    TB->setRange(1, 9);
    TB->setValue(5);
    TB->setFixedWidth(110);
    lFileName = new QLabel(QStringLiteral("File"), PM);
    lFileName->setObjectName(QStringLiteral("lFileName"));
    lFileName->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lFileName->setCursor(Qt::PointingHandCursor);
    // A QLabel has no click signal, so the form watches the label's mouse events in eventFilter.
    lFileName->installEventFilter(this);
    for (QWidget* W : std::initializer_list<QWidget*>{bRefresh, bPrint, bAutoDelete, Label1, TB, bBack})
        Bar->addWidget(W);
    Bar->addSpacing(50);
    Bar->addWidget(lFileName, 1);
    PB = new QProgressBar(this);
    PB->setObjectName(QStringLiteral("PB"));
    PB->setRange(0, 1000);
    PB->setTextVisible(false);
    PB->setFixedHeight(4);
    PB->hide();
    PB->setEnabled(false);
    bBack->setEnabled(false);
    timerPB = new QTimer(this);
    timerPB->setInterval(10);
    Label2 = new QLabel(QStringLiteral("Loading report..."), this);
    Label2->setAlignment(Qt::AlignCenter);
    Main->addWidget(PM);
    Main->addWidget(PB);
    Main->addWidget(Label2, 1);

    connect(aRefreshPrint, &QAction::triggered, this, &TfPrint::aRefreshPrintExecute);
    connect(aPrintPrint, &QAction::triggered, this, &TfPrint::aPrintPrintExecute);
    connect(bRefresh, &QAbstractButton::clicked, aRefreshPrint, &QAction::trigger);
    connect(bPrint, &QAbstractButton::clicked, aPrintPrint, &QAction::trigger);
    connect(bBack, &QAbstractButton::clicked, this, &TfPrint::bBackClick);
    connect(bAutoDelete, &QAbstractButton::clicked, this, &TfPrint::bAutoDeleteClick);
    connect(TB, &QSlider::valueChanged, this, &TfPrint::TBChange);
    // The bar shows activity, not measured progress. It climbs 1, 11, 21 up to 991 and then starts
    // at 1 again, because 1001 would pass the maximum of 1000.
    connect(timerPB, &QTimer::timeout, this,
            [this] { PB->setValue(PB->value() + 10 >= PB->maximum() ? 1 : PB->value() + 10); });
    // The caller takes ownership of the printer. When the dialog is cancelled, the unique pointer
    // destroys it and null is returned.
    ChoosePrinter = [](QWidget* Owner) -> QPrinter* {
        auto P = std::make_unique<QPrinter>(QPrinter::HighResolution);
        QPrintDialog D(P.get(), Owner);
        return D.exec() == QDialog::Accepted ? P.release() : nullptr;
    };
    ShowFileInFolder = [](const QString& File) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(File).absolutePath()));
    };
}

TfPrint::~TfPrint() {
    SetDestroying();
}

// Sets texts and button state only. The report itself waits for PMSelected, and the item may be
// null.
void TfPrint::Load(TProjectListItem* Item) {
    AddTrace(6240);
    CurPMItem = Item;
    ShowAutoDelete();
    lFileName->setText(QStringLiteral("None"));
    FCaption = QStringLiteral("Print ") + (Item ? Item->PrintName : QString());
    setWindowTitle(FCaption);
}

void TfPrint::HandleMessage(TMessageRec& Message) {
    if (Message.Msg == ZM_TabActivated && Message.LParam == 0) PMSelected();
}

// Runs on every activation. Pending events are handled first so that the tab can appear before the
// slower browser start, and an exception is posted as a silent error instead of reaching the
// message loop.
void TfPrint::PMSelected() {
    if (FAborting || Destroying()) return;
    try {
        QCoreApplication::processEvents();
        SetupChrome();
        ShowReport();
        if (HV && HV->ViewWidget()->focusPolicy() != Qt::NoFocus) HV->ViewWidget()->setFocus();
    } catch (const std::exception&) {
        PostSilentError(QStringLiteral("Print Report"), std::current_exception());
    }
}

void TfPrint::SetupChrome() {
    // The view is created once. A failed attempt leaves the pointer null, so the next activation
    // tries again.
    if (HV) return;
    try {
        HV = new THtmlView(this);
    } catch (const std::exception& E) {
        LogSkipped("creating the report view", E);
        HV = nullptr;
        const QString Text =
            QStringLiteral("Please ensure the Chrome DLLs are in the executable folder. Reports cannot be displayed.");
        Label2->setText(Text);
        if (ShowNote) ShowNote(Text, 10000);
        return;
    }
    delete layout()->replaceWidget(Label2, HV); // the label's layout item, which the layout gives up
    Label2->hide();
    QCoreApplication::processEvents();
    // The callbacks are in place before the first page is requested, so that its start and end are
    // reported too.
    HV->OnLoadStart = [this] { LoadStarted(); };
    HV->OnLoadEnd = [this](bool Ok) { LoadEnded(Ok); };
    // Keys released inside the browser view arrive here: Ctrl+W and Ctrl+F4 ask for the item's tab
    // to be closed, and a plain Backspace goes back while that button is enabled.
    HV->OnKeyUp = [this](int Key, Qt::KeyboardModifiers Mods) {
        if (Mods == Qt::ControlModifier && (Key == Qt::Key_W || Key == Qt::Key_F4))
            PostToProjectManager(MakeMessageRec(ZM_CloseItemTabs, 3, CurPMItem ? CurPMItem->ID : 0));
        else if (Key == Qt::Key_Backspace && Mods == Qt::NoModifier && bBack->isEnabled())
            bBackClick();
    };
    HV->LoadUrl(QUrl(QStringLiteral("about:blank")));
}

void TfPrint::ShowAutoDelete() {
    // A report counts as the user's when a file is set that the program does not own. The button
    // is then disabled and shown released, even if AutoDeletePrint is true.
    const bool UsersFile = CurPMItem && !CurPMItem->FileToPrint.isEmpty() && !CurPMItem->OwnPrintFile;
    bAutoDelete->setEnabled(!UsersFile);
    bAutoDelete->SetDown(!UsersFile && CurPMItem && CurPMItem->AutoDeletePrint);
    bAutoDelete->setToolTip(UsersFile ? QStringLiteral("The report is saved under the name you gave: closing the tab "
                                                       "keeps the file")
                                      : QStringLiteral("Automatically delete the print file on close"));
}

void TfPrint::ShowReport() {
    ShowAutoDelete();
    lFileName->setText(QStringLiteral("None"));
    // Signals are held back so that resetting the slider does not run TBChange; the zoom level is
    // set directly below.
    TB->blockSignals(true);
    TB->setValue(5);
    TB->blockSignals(false);
    if (HV) HV->SetZoomLevel(0);
    if (!HV || !CurPMItem) return;
    const QString File = CurPMItem->FileToPrint;
    // A directory or a missing file fails this test and leads to the "not found" page, as does an
    // empty name.
    if (!File.isEmpty() && QFileInfo(File).isFile()) {
        try {
            // The report reaches its own folder only.
            HV->RestrictTo(QFileInfo(File).absolutePath());
            // Comes after the restriction, which has to be in force when the page starts to load.
            HV->LoadUrl(QUrl::fromLocalFile(QDir::fromNativeSeparators(File)));
            lFileName->setText(File);
        } catch (const std::exception& E) {
            // Both values go into one arg call, which fills the places in a single pass, so a file
            // named "a%2.html" keeps its "%2". They are escaped because a "<" or "&" would
            // otherwise be read as markup.
            DisplayString(QString::fromLatin1(KPageStyle) +
                          QStringLiteral("Print File \"%1\" cannot be loaded<br><br>Error: %2</body></html>")
                              .arg(HtmlEscaped(File), HtmlEscaped(QString::fromLocal8Bit(E.what()))));
        }
    } else {
        DisplayString(QString::fromLatin1(KPageStyle) +
                      QStringLiteral("Print File \"%1\" was not found...</body></html>").arg(HtmlEscaped(File)));
    }
    FormResize();
}

void TfPrint::DisplayString(const QString& Html) {
    if (!HV) return;
    HV->LoadHtml(Html);
}

void TfPrint::LoadStarted() {
    // Back is offered only while the address contains "DCD_". LoadEnded repeats the test, as the
    // address may have changed during the load.
    if (HV) bBack->setEnabled(HV->Url().toString().contains(QLatin1String("DCD_"), Qt::CaseInsensitive));
    PB->setValue(1);
    PB->setEnabled(true);
    PB->show();
    timerPB->start();
}

void TfPrint::LoadEnded(bool Ok) {
    PB->setEnabled(false);
    PB->hide();
    timerPB->stop();
    if (HV) bBack->setEnabled(HV->Url().toString().contains(QLatin1String("DCD_"), Qt::CaseInsensitive));
    if (!Ok && ShowNote) ShowNote(QStringLiteral("Cannot load page at this time.\r\n"), 10000);
}

// Printing is a chain of callbacks: the page script runs, then the printer is chosen, then the
// view prints. The typeof test lets pages without that function print as well.
void TfPrint::aPrintPrintExecute() {
    if (!HV || !ChoosePrinter) return;
    // Every collapsed section of the report is opened first, so that the paper shows all of it.
    HV->RunJavaScript(QStringLiteral("if (typeof ProcessAll === 'function') ProcessAll(1);"), [this](const QVariant&) {
        // The printer is kept in a member because printing may go on after this callback has
        // returned. It lives until the next print replaces it or the form is destroyed.
        FPrinter.reset(ChoosePrinter(this));
        if (!FPrinter || !HV) return;
        HV->Print(FPrinter.get(), [this](bool Ok) {
            if (OnPrinted) OnPrinted(Ok);
        });
    });
}

void TfPrint::aRefreshPrintExecute() {
    if (HV) HV->Reload();
}

void TfPrint::bBackClick() {
    if (HV) HV->Back();
}

void TfPrint::bAutoDeleteClick() {
    bAutoDelete->SetDown(!bAutoDelete->Down());
    // Stored in the item, since ShowAutoDelete sets the button from there at each activation.
    if (CurPMItem) CurPMItem->AutoDeletePrint = bAutoDelete->Down();
}

// Step 1 gives level -4, step 5 gives 0 and step 9 gives 4; a position outside the table falls
// back to 0.
void TfPrint::TBChange(int Position) {
    static const double Levels[] = {-4, -2, -1, -0.5, 0, 0.5, 1, 2, 4};
    if (HV) HV->SetZoomLevel(Position >= 1 && Position <= 9 ? Levels[Position - 1] : 0);
}

// The path is taken from the label, which reads "None" until a report has been handed to the view.
// That text normally names no file and so leads to the note.
void TfPrint::lFileNameClick() {
    const QString File = lFileName->text();
    if (QFileInfo(File).isFile()) {
        if (ShowFileInFolder) ShowFileInFolder(File);
        return;
    }
    if (ShowNote)
        ShowNote(QStringLiteral("Could not locate the file."), 10000);
    else
        ShowNoteMsg(this, QStringLiteral("Could not locate the file."), QPixmap(), 10000, true, nkError);
}

// Never refuses to close. FAborting is set first, so that an activation arriving while events are
// processed below does not load the report again.
bool TfPrint::FormCloseQuery() {
    FAborting = true;
    if (HV) {
        // The view leaves the report for a blank page, and events are processed, before the file
        // is deleted; otherwise it could still be in use.
        HV->LoadUrl(QUrl(QStringLiteral("about:blank")));
        QCoreApplication::processEvents();
        // Only a file the program made for showing: one the user named is never taken with its view.
        if (CurPMItem && !CurPMItem->FileToPrint.isEmpty() && CurPMItem->OwnPrintFile && bAutoDelete->Down() &&
            !AutomationMode())
            DeletePrintFile(CurPMItem->FileToPrint);
        HV->SetZoomLevel(0);
        QCoreApplication::processEvents();
    }
    return true;
}

void TfPrint::resizeEvent(QResizeEvent* Event) {
    QWidget::resizeEvent(Event);
    FormResize();
}

void TfPrint::FormResize() {
    // The label starts 50 pixels right of Auto Delete and ends 5 pixels before the toolbar's edge.
    lFileName->setToolTip(lFileName->text());
    // With a toolbar 900 wide and the Back button ending at 500, the label may take 345 pixels.
    // The floor of 20 keeps the limit positive in a narrow window.
    lFileName->setMaximumWidth(std::max(20, PM->width() - (bBack->geometry().right() + 50) - 5));
}

// The release over the file label is consumed here; other events take the normal way.
bool TfPrint::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == lFileName && Event->type() == QEvent::MouseButtonRelease) {
        lFileNameClick();
        return true;
    }
    return QWidget::eventFilter(Watched, Event);
}
