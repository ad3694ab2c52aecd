/*
 * Shows a script in an editor above a grid of result rows, runs it on the connection it is meant
 * to update, and finds, replaces, copies, prints and saves what is shown. Load or LoadFromFile
 * comes first; RunQuery then lends the script to the connection just long enough to hand it to the
 * worker. Rows come back through ActiveDataRows, whose insert signal drives filtering and
 * scrolling, and its OnFinished callback leads to RunDone, which resets the running state, tells
 * the other forms and writes the logs. Editor methods ask DataSQL->VirtualMode() first, since a
 * script file is shown in a read-only view with its own caret, selection and bookmarks. CurPMItem
 * can be null, so methods that need the item or its project check it before use.
 */
#include "ui/script/std_data_display.h"

#include "core/base/log_file.h"
#include "core/model/schema.h"
#include "core/options/data_script_options.h"
#include "core/options/options.h"
#include "core/options/script_options.h"
#include "core/project/base_project.h"
#include "core/project/data_compare_project.h"
#include "core/project/message_ids.h"
#include "core/project/on_completion.h"
#include "core/project/process_events.h"
#include "core/project/project_list.h"
#include "core/script/script_file.h"
#include "core/settings/base_connection.h"
#include "core/settings/system_settings.h"
#include "jobs/control_unit.h"
#include "platform/os/idle_inhibitor.h"
#include "platform/os/whole_file.h"
#include "shell/reg_details.h"
#include "ui/script/result_rows.h"
#include "widgets/editor/rtf_export.h"
#include "widgets/editor/zelvo_edit.h"
#include "widgets/file_save_note.h"
#include "widgets/grad_button.h"
#include "widgets/img_mgr.h"
#include "widgets/notes.h"
#include "widgets/sound.h"

#include <Qsci/qsciprinter.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QProgressBar>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <new>

namespace {

// The save dialog's choice of UTF-8 for a script that is UTF-16 by default.
const QString CUtf8Filter = QStringLiteral("SQL Script, UTF-8 (*.sql)");

// One failing statement for a reader of standard error, from its result row ("<server text> (Line:n)\r\nIn:
// <statement>"): the project, "(Line:n)", the statement's first line and the server's text.
QString ScriptErrorLine(const QString& Project, const QString& Row) {
    // The marker is five characters long, hence In + 5 below. "Bad name (Line:7)\r\nIn: SELECT x"
    // gives the server part "Bad name (Line:7)", where trimming drops the \r left before the
    // marker, and ends as: script error (Line:7) in "SELECT x": Bad name.
    const qsizetype In = Row.indexOf(QLatin1String("\nIn: "));
    QString Server = (In < 0 ? Row : Row.left(In)).trimmed();
    QString Statement;
    // Leaves at the first line that still has text after trimming, so blank lines at the head of a
    // statement are skipped. If they are all blank, Statement ends empty and the "in" part is left
    // out of the message.
    if (In >= 0)
        for (const QString& L : Row.mid(In + 5).split(u'\n'))
            if (!(Statement = L.trimmed()).isEmpty()) break;
    // The leading \s* takes the blank in front of the tag too, so cutting the match out of Server
    // leaves no gap behind. Being static, the expression is compiled once for all rows.
    static const QRegularExpression LineTag(QStringLiteral("\\s*\\(Line:\\d+\\)"));
    const QRegularExpressionMatch M = LineTag.match(Server);
    const QString Line = M.hasMatch() ? M.captured(0).trimmed() : QString();
    if (M.hasMatch()) Server.remove(M.capturedStart(0), M.capturedLength(0));
    // A run-ending row (a lost connection) names no line or statement of its own: its text says where it stopped.
    QString Where;
    // Where brings its own leading blank, so with neither line nor statement the message reads
    // "script error: text" without a stray space.
    if (!Line.isEmpty()) Where += u' ' + Line;
    if (!Statement.isEmpty()) Where += QStringLiteral(" in \"%1\"").arg(Statement);
    // One arg call with three values fills the markers in a single pass, so a "%1" inside a
    // project name or a statement is not taken for a marker. simplified() folds the line breaks of
    // the server's text into blanks, which keeps the message on one line.
    return QStringLiteral("Project %1: script error%2: %3").arg(Project, Where, Server.simplified());
}

// The parent owns the button, so callers keep the plain pointer and never delete it.
TGradButton* Button(QWidget* Parent, const QString& Name, const QString& Caption, const QString& Hint = QString()) {
    auto* B = new TGradButton(Parent);
    B->setObjectName(Name);
    B->setText(Caption);
    B->setToolTip(Hint);
    return B;
}

// Parent has to be an object that lives as long as the display: a menu given the action by
// addAction or addActions shows it but does not own it.
QAction* Switch(QObject* Parent, const QString& Caption) {
    auto* A = new QAction(Caption, Parent);
    A->setCheckable(true);
    return A;
}

// The characters a file name cannot hold here or on the other systems a project travels to.
QString CleanFileName(QString Name) {
    // Name comes in by value, so the caller's string is unchanged: "a:b/c" gives "abc". A name
    // made up of nothing but these characters comes back empty, and callers add their own prefix
    // or ending to it.
    for (const QChar C : QStringLiteral("\\<>:\"|/*?'"))
        Name.remove(C);
    return Name;
}

// The search option button's pictures: no option on, some option on.
const TImageList* SearchPictures() {
    // Drawn on the first call and shared by all displays afterwards. The loop order fixes the
    // indexes, 0 for off and 1 for on, and UpdateSearchPicture picks by them. Since it makes
    // pixmaps, the first call needs a running GUI application.
    static const TImageList List = [] {
        TImageList L(QStringLiteral("plSearchOptions"), QSize(16, 16));
        for (const bool On : {false, true}) {
            QPixmap P(16, 16);
            // A new pixmap has undefined contents, so it has to be cleared before the antialiased
            // shapes are drawn over it.
            P.fill(Qt::transparent);
            QPainter G(&P);
            G.setRenderHint(QPainter::Antialiasing);
            const QColor Colour = On ? QColor(0, 128, 255) : QColor(128, 128, 128);
            G.setPen(QPen(Colour, 2));
            G.setBrush(On ? QColor(0xCF, 0xE3, 0xFF) : QColor(Qt::white));
            G.drawEllipse(QRectF(2, 2, 8, 8));
            G.drawLine(QPointF(9.5, 9.5), QPointF(14, 14));
            // The painter has to let go of the pixmap before the pixmap is copied into the list.
            G.end();
            L.Add(P);
        }
        return L;
    }();
    return &List;
}

// The charset named here has to match the toUtf8 in SaveGridToFile, and the Error class is the one
// GridLines gives to failed rows; change either side together with the other.
const char* const HtmlHead =
    "<html><head><meta charset=\"utf-8\"><style>body {font-family: Arial, Helvetica, sans-serif;text-decoration: "
    "none;background-color: #FFFFFF;padding: 0px;} .Error {color: #FF0000}</style></head><body>";

} // namespace

TfStdDataDisplay::TfStdDataDisplay(TSystemSettings* Settings, QWidget* Parent)
    : QWidget(Parent), TMessageReceiver(QStringLiteral("fStdDataDisplay")), FSettings(Settings) {
    setObjectName(QStringLiteral("fStdDataDisplay"));
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);

    // The editor's find bar.
    pActions = new QWidget(this);
    pActions->setObjectName(QStringLiteral("pActions"));
    auto* Top = new QHBoxLayout(pActions);
    Top->setContentsMargins(2, 2, 2, 2);
    eFind = new QLineEdit(pActions);
    eFind->setObjectName(QStringLiteral("eFind"));
    eFind->setClearButtonEnabled(true);
    bNext = Button(pActions, QStringLiteral("bNext"), QStringLiteral("Find Next"), QStringLiteral("Find Next (F3)"));
    bPrev = Button(pActions, QStringLiteral("bPrev"), QStringLiteral("Find Previous"), QStringLiteral("Find Previous"));
    bReplace = Button(pActions, QStringLiteral("bReplace"), QStringLiteral("Replace"),
                      QStringLiteral("Search and Replace text (Ctrl + R)"));
    connect(bReplace, &QAbstractButton::clicked, this, [this] { ReplaceText(); });
    lSearchMsg = new QLabel(QStringLiteral("Not Found"), pActions);
    lSearchMsg->setObjectName(QStringLiteral("lSearchMsg"));
    lSearchMsg->hide();
    mCaseSensitive = Switch(this, QStringLiteral("Case Sensitive"));
    mWholeWords = Switch(this, QStringLiteral("Whole Words"));
    mWrapSearch = Switch(this, QStringLiteral("Wrap Search"));
    mAllowRegEx = Switch(this, QStringLiteral("Allow RegEx"));
    auto* popSearch = new QMenu(this);
    popSearch->addActions({mCaseSensitive, mWholeWords, mWrapSearch, mAllowRegEx});
    bSearchOptions = Button(pActions, QStringLiteral("bSearchOptions"), QStringLiteral("..."));
    // The button's picture tells whether any search option is on.
    for (QAction* A : {mCaseSensitive, mWholeWords, mWrapSearch, mAllowRegEx})
        connect(A, &QAction::toggled, this, [this] { UpdateSearchPicture(); });
    // The toggled signal comes with a change only, and the switches start off, so without this
    // first call the button would have no picture until an option is used.
    UpdateSearchPicture();
    connect(bSearchOptions, &QAbstractButton::clicked, this,
            [this, popSearch] { popSearch->popup(bSearchOptions->mapToGlobal(QPoint(0, bSearchOptions->height()))); });
    Top->addWidget(eFind, 1);
    Top->addWidget(bSearchOptions);
    Top->addWidget(bNext);
    Top->addWidget(bPrev);
    Top->addWidget(bReplace);
    Top->addWidget(lSearchMsg);
    // While the file view counts the pages of a large file.
    lLoading = new QLabel(QStringLiteral("Calculating Pages"), pActions);
    lLoading->setObjectName(QStringLiteral("lLoading"));
    lLoading->hide();
    PBStart = new QProgressBar(pActions);
    PBStart->setObjectName(QStringLiteral("PBStart"));
    // A range from 0 to 0 turns the bar into a busy indicator, as there is no total to measure
    // progress against.
    PBStart->setRange(0, 0);
    PBStart->setMaximumWidth(120);
    PBStart->hide();
    Top->addWidget(lLoading);
    Top->addWidget(PBStart);
    Top->addStretch(2);
    bSQLAction = Button(pActions, QStringLiteral("bSQLAction"), QStringLiteral("Acti&ons"),
                        QStringLiteral("Edit Options (Ctrl+E)"));
    Top->addWidget(bSQLAction);
    // popTextActions does not exist yet at this point. The lambda reads the member when the button
    // is clicked, by which time BuildTextActions has made the menu.
    connect(bSQLAction, &QAbstractButton::clicked, this,
            [this] { popTextActions->popup(bSQLAction->mapToGlobal(QPoint(-15, bSQLAction->height()))); });
    connect(bNext, &QAbstractButton::clicked, this, [this] { FindInEditor(true); });
    connect(bPrev, &QAbstractButton::clicked, this, [this] { FindInEditor(false); });
    connect(eFind, &QLineEdit::returnPressed, this, [this] { FindInEditor(true); });
    connect(eFind, &QLineEdit::textEdited, this, [this] {
        if (lSearchMsg->isVisible()) tMsgTimer->start(0);
    });
    Layout->addWidget(pActions);

    Split = new QSplitter(Qt::Vertical, this);
    Split->setObjectName(QStringLiteral("Split"));
    DataSQL = new TZelvoEdit(Split);
    DataSQL->setObjectName(QStringLiteral("DataSQL"));
    DataSQL->setReadOnly(false);
    // The filter sees key presses before the editor does, which lets eventFilter take Ctrl+F,
    // Ctrl+H, Ctrl+R, Ctrl+E and the copy keys away from the editor's own bindings.
    DataSQL->installEventFilter(this);
    DataSQL->SetBookmarksEnabled(true);
    // Line numbers in the gutter, as wide as the script's last line number needs.
    DataSQL->setMarginType(0, QsciScintilla::NumberMargin);
    DataSQL->setMarginLineNumbers(0, true);
    // Counts the digits of the line total: going from 999 to 1000 lines asks for four digits
    // instead of three.
    connect(DataSQL, &QsciScintilla::linesChanged, this,
            [this] { DataSQL->SetGutterDigits(int(QString::number(DataSQL->lines()).size())); });
    DataSQL->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DataSQL, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& At) { popTextActions->popup(DataSQL->mapToGlobal(At)); });
    BuildTextActions();

    pResult = new QWidget(Split);
    pResult->setObjectName(QStringLiteral("pResult"));
    auto* ResultLayout = new QVBoxLayout(pResult);
    ResultLayout->setContentsMargins(0, 0, 0, 0);
    ResultLayout->setSpacing(0);
    ActiveDataRows = new TResultRows(this);
    vtResults = new QTableView(pResult);
    vtResults->setObjectName(QStringLiteral("vtResults"));
    // The view does not take ownership of its model. The rows belong to the display, so they are
    // still there when its destructor stops a run and clears the callbacks.
    vtResults->setModel(ActiveDataRows);
    vtResults->horizontalHeader()->setStretchLastSection(true);
    vtResults->verticalHeader()->hide();
    // Fixed mode keeps the user from dragging row heights, while resizeSection still works from
    // code; MeasureRows and SetVariableRowHeights rely on that.
    vtResults->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The height is the font height plus 6 but at least 24 pixels, which leaves room for the 16
    // pixel picture: a font 20 high gives 26, one 15 high gives 24. MeasureRows never goes below
    // this default.
    vtResults->verticalHeader()->setDefaultSectionSize(std::max(24, vtResults->fontMetrics().height() + 6));
    vtResults->setIconSize(QSize(16, 16));
    vtResults->setWordWrap(false);
    vtResults->setTextElideMode(Qt::ElideRight);
    vtResults->setSelectionBehavior(QAbstractItemView::SelectRows);
    vtResults->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vtResults->installEventFilter(this);
    // Both filters are needed: key presses reach the table itself, while the size of the visible
    // area changes on its viewport.
    vtResults->viewport()->installEventFilter(this);
    // Rows coming into sight, or wrapping to another width, are measured (variable heights only).
    connect(vtResults->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { MeasureRows(); });
    // Heights measured for the old column width no longer fit the wrapped text, so what was
    // measured is forgotten first. With fixed heights MeasureRows returns at once.
    connect(vtResults->horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
        FMeasured.clear();
        MeasureRows();
    });
    // Where a double click also counts as activation, both connections fire for one click. That
    // does no harm, because the second call sends the caret to the same line again.
    connect(vtResults, &QAbstractItemView::activated, this, [this](const QModelIndex& I) { RowActivated(I.row()); });
    connect(vtResults, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& I) { RowActivated(I.row()); });
    // New rows follow the error filter, and the latest stays in sight while a run goes.
    connect(ActiveDataRows, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int First, int Last) {
        // Rows arriving keep one height; the end of the run measures them.
        bool Long = First == 0;
        // A batch starting at row 0 means a fresh list and switches to fixed heights straight
        // away. For later batches, one row numbered above 1000 is enough, and the test is skipped
        // once heights are fixed already.
        for (int I = First; I <= Last && !Long && FVariableHeights; ++I)
            Long = ActiveDataRows->Rows()[I].RowNum > 1000;
        if (Long) SetVariableRowHeights(false);
        if (FFiltered) ApplyFilterTo(First, Last);
        // One scroll per turn of the event loop, however many rows came in it.
        if ((Last < 10000 || Last % 100 == 0) && !FScrollQueued) {
            // Up to row 10000 any batch may ask for a scroll; beyond that only one whose last
            // index is a multiple of 100, so a batch ending at 10050 leaves the grid where it is
            // and one ending at 10100 scrolls. The flag falls when the timer fires, which allows
            // the next request.
            FScrollQueued = true;
            QTimer::singleShot(0, this, [this] {
                FScrollQueued = false;
                vtResults->scrollToBottom();
            });
        }
        TBaseProject* P = CurPMItem ? CurPMItem->RunProject.get() : nullptr;
        // Progress is told when the row count stands at a multiple of 200 after the insert, and
        // only for automated runs or an active On Completion list. A batch that ends at 350 rows
        // sends nothing.
        if (P && (AutomationMode() || (P->OnCompletion() && P->OnCompletion()->Active)) && (Last + 1) % 200 == 0) {
            TMessageRec M = MakeMessageRec(ZM_CompletionStatus, 0, CurPMItem->ID);
            M.Text = QStringLiteral("On Completion: Sent %1 script rows").arg(Last + 1);
            PostToAllForms(M);
        }
    });
    // The label is a child of the grid and not in a layout, so ApplyFilterTo has to size it each
    // time before showing it.
    pEmpty = new QLabel(QStringLiteral("There are no errors"), vtResults);
    pEmpty->setObjectName(QStringLiteral("pEmpty"));
    pEmpty->setAlignment(Qt::AlignCenter);
    pEmpty->setAutoFillBackground(true);
    pEmpty->hide();
    ResultLayout->addWidget(vtResults, 1);

    // The bottom bar: error count, the grid's find, the error filter.
    pBase = new QWidget(pResult);
    pBase->setObjectName(QStringLiteral("pBase"));
    auto* Bottom = new QHBoxLayout(pBase);
    Bottom->setContentsMargins(2, 2, 2, 2);
    lErrCount = new QLabel(QStringLiteral("Error Count"), pBase);
    lErrCount->setObjectName(QStringLiteral("lErrCount"));
    eDataFind = new QLineEdit(pBase);
    eDataFind->setObjectName(QStringLiteral("eDataFind"));
    bDataNext = Button(pBase, QStringLiteral("bDataNext"), QStringLiteral("Find Next"));
    bDataPrev = Button(pBase, QStringLiteral("bDataPrev"), QStringLiteral("Find Previous"));
    mDataCaseSensitive = Switch(this, QStringLiteral("Case Sensitive"));
    bErrFilter = Button(pBase, QStringLiteral("bErrFilter"), QStringLiteral("Only Errors"));
    PB = new QProgressBar(pBase);
    PB->setObjectName(QStringLiteral("PB"));
    PB->setRange(0, 0);
    PB->setMaximumWidth(120);
    PB->hide();
    auto* bActions = Button(pBase, QStringLiteral("bActions"), QStringLiteral("Actions"));
    auto* popDataActions = new QMenu(this);
    popDataActions->addAction(QStringLiteral("Select All"), vtResults, &QTableView::selectAll);
    popDataActions->addAction(QStringLiteral("Copy Selection"), this, [this] { CopyRows(); });
    // Shared by the two save actions. An empty name means the user gave up and nothing is written.
    // The header is included, and GridLines leaves out the rows the error filter hides, so the
    // file matches what the grid shows.
    const auto SaveRows = [this](TSaveStyle Style) {
        const bool Html = Style == ssHTML;
        const QString Folder = FSettings ? FSettings->CheckOutputFolder(QString(), QString(), 0) : QString();
        const QString Db = Schema ? CleanFileName(Schema->DatabaseName) : QString();
        const QString Proposed = Folder + Db + (Html ? QStringLiteral(".html") : QStringLiteral(".txt"));
        const QString Filter = Html ? QStringLiteral("HTML File (*.html)") : QStringLiteral("Text File (*.txt)");
        QString Chosen;
        const QString Name =
            AskSaveName ? AskSaveName(QStringLiteral("Save Script Messages"), Filter, Proposed, Chosen)
                        : QFileDialog::getSaveFileName(this, QStringLiteral("Save Script Messages"), Proposed, Filter);
        if (!Name.isEmpty()) SaveGridToFile(Name, Style, true, false);
    };
    // SaveRows is captured by value because it is a local of the constructor and is gone long
    // before the menu is used.
    popDataActions->addAction(QStringLiteral("Save As HTML"), this, [SaveRows] { SaveRows(ssHTML); });
    popDataActions->addAction(QStringLiteral("Save as Text"), this, [SaveRows] { SaveRows(ssText); });
    connect(bActions, &QAbstractButton::clicked, this, [popDataActions, bActions] {
        popDataActions->popup(bActions->mapToGlobal(QPoint(-15, bActions->height())));
    });
    vtResults->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(vtResults, &QWidget::customContextMenuRequested, this, [this, popDataActions](const QPoint& At) {
        // For a scroll area the menu position comes in viewport coordinates, so it is mapped
        // through the viewport; the table itself also holds the header above it.
        popDataActions->popup(vtResults->viewport()->mapToGlobal(At));
    });
    // The grid's find options.
    auto* popDataSearch = new QMenu(this);
    popDataSearch->addAction(mDataCaseSensitive);
    auto* bDataSearchOptions = Button(pBase, QStringLiteral("bDataSearchOptions"), QStringLiteral("..."));
    connect(bDataSearchOptions, &QAbstractButton::clicked, this, [popDataSearch, bDataSearchOptions] {
        popDataSearch->popup(bDataSearchOptions->mapToGlobal(QPoint(0, bDataSearchOptions->height())));
    });
    Bottom->addWidget(lErrCount);
    Bottom->addWidget(eDataFind, 1);
    Bottom->addWidget(bDataSearchOptions);
    Bottom->addWidget(bDataNext);
    Bottom->addWidget(bDataPrev);
    Bottom->addWidget(bActions);
    Bottom->addWidget(bErrFilter);
    Bottom->addWidget(PB);
    ResultLayout->addWidget(pBase);
    connect(bDataNext, &QAbstractButton::clicked, this, [this] { FindInGrid(true); });
    connect(bDataPrev, &QAbstractButton::clicked, this, [this] { FindInGrid(false); });
    connect(eDataFind, &QLineEdit::returnPressed, this, [this] { FindInGrid(true); });
    connect(bErrFilter, &QAbstractButton::clicked, this, [this] { FilterErrors(!FFiltered); });

    Split->addWidget(DataSQL);
    Split->addWidget(pResult);
    Layout->addWidget(Split, 1);

    tMsgTimer = new QTimer(this);
    tMsgTimer->setSingleShot(true);
    tMsgTimer->setInterval(5000);
    connect(tMsgTimer, &QTimer::timeout, this, [this] {
        MarkBox(eFind, false);
        lSearchMsg->hide();
    });
    tMsg2 = new QTimer(this);
    tMsg2->setSingleShot(true);
    tMsg2->setInterval(5000);
    connect(tMsg2, &QTimer::timeout, this, [this] { MarkBox(eDataFind, false); });
    // The page count shows its bar only if it is still going after two seconds, so a small file
    // does not make the bar flash up.
    timerLoad = new QTimer(this);
    timerLoad->setSingleShot(true);
    timerLoad->setInterval(2000);
    connect(timerLoad, &QTimer::timeout, this, [this] {
        if (!PagesLoaded) SetLoading(true);
    });
    MarkBox(eFind, false);
    MarkBox(eDataFind, false);
    // Both callbacks hold this display's pointer, so the destructor has to clear them again.
    ActiveDataRows->OnFinished = [this] { RunDone(); };
    // The caret follows the execution through the script.
    ActiveDataRows->OnExecuted = [this](int Line) {
        if (Line > 0 && !DataSQL->VirtualMode()) DataSQL->setCursorPosition(std::min(Line, DataSQL->lines()) - 1, 0);
    };
    ShowOnlySQL();
}

// FClosed is set before the load is stopped, so a RunDone reached from here ends before it touches
// the item or its project. The callbacks are cleared because the row model is a child object and
// is destroyed only after this body has finished.
TfStdDataDisplay::~TfStdDataDisplay() {
    SetDestroying();
    FClosed = true;
    if (ActiveDataRows->Running()) ActiveDataRows->StopLoad();
    ActiveDataRows->OnFinished = nullptr;
    ActiveDataRows->OnExecuted = nullptr;
}

// Has to run before the first Load or LoadFromFile, which set mPaste, and Load also the check
// marks of the other items. The slots read DataSQL and the menu items through this when they are
// triggered, so a slot may use the very action that Add is about to return.
void TfStdDataDisplay::BuildTextActions() {
    popTextActions = new QMenu(this);
    popTextActions->setObjectName(QStringLiteral("popTextActions"));
    const auto Add = [this](const QString& Caption, auto Slot) {
        QAction* A = popTextActions->addAction(Caption);
        connect(A, &QAction::triggered, this, Slot);
        return A;
    };
    Add(QStringLiteral("Undo"), [this] { DataSQL->undo(); });
    Add(QStringLiteral("Redo"), [this] { DataSQL->redo(); });
    popTextActions->addSeparator();
    Add(QStringLiteral("Cut"), [this] { CopySelection(true); });
    Add(QStringLiteral("Copy"), [this] { CopySelection(false); });
    Add(QStringLiteral("Copy as RTF"), [this] {
        if (DataSQL->VirtualMode()) return;
        mPaste->setEnabled(true);
        // The same bytes go out under both rich text names, as programs differ in which one they
        // ask for, and the plain text serves those that know neither. The object is not deleted
        // here, because PutOnClipboard passes it on to an owner.
        auto* Data = new QMimeData;
        const QByteArray Rtf = SelectedRtf().toLatin1();
        Data->setData(QStringLiteral("text/rtf"), Rtf);
        Data->setData(QStringLiteral("application/rtf"), Rtf);
        Data->setText(DataSQL->selectedText());
        PutOnClipboard(Data, QStringLiteral("Cannot open the clipboard at this time.|%1"));
    });
    mPaste = Add(QStringLiteral("Paste"), [this] { DataSQL->paste(); });
    Add(QStringLiteral("Select All"), [this] { DataSQL->selectAll(); });
    popTextActions->addSeparator();
    // A checkable action has already flipped when triggered arrives, so isChecked() is the state
    // the user just chose.
    mWordWrap = Add(QStringLiteral("Word Wrap"), [this] {
        if (!DataSQL->VirtualMode()) {
            DataSQL->SetWordWrap(mWordWrap->isChecked());
            return;
        }
        // The file is read again with the page size of the wrap state: its pages are counted again.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        DataSQL->VirtualView()->SetCaret(QPoint(0, 0));
        // The flag falls and the timer starts before the wrap state changes, so that a count
        // finishing at once can still stop the timer in LoadingPagesDone.
        PagesLoaded = false;
        timerLoad->start();
        DataSQL->SetWordWrap(mWordWrap->isChecked());
        QApplication::restoreOverrideCursor();
    });
    mWordWrap->setCheckable(true);
    mShowSpecial = Add(QStringLiteral("Show Special Chars"), [this] {
        DataSQL->setWhitespaceVisibility(mShowSpecial->isChecked() ? QsciScintilla::WsVisible
                                                                   : QsciScintilla::WsInvisible);
        DataSQL->setEolVisibility(mShowSpecial->isChecked());
    });
    mShowSpecial->setCheckable(true);
    // The menu keeps the size between 3 and 21: at 21, a further increase gives min(21, 22) and
    // stays at 21. FormCloseQuery stores the size with the item and Load brings it back.
    Add(QStringLiteral("Increase Text Size"), [this] { DataSQL->SetFontSize(std::min(21, DataSQL->FontSize() + 1)); });
    Add(QStringLiteral("Decrease Text Size"), [this] { DataSQL->SetFontSize(std::max(3, DataSQL->FontSize() - 1)); });
    Add(QStringLiteral("Reset Text Size"), [this] { DataSQL->SetFontSize(9); });
    popTextActions->addSeparator();
    Add(QStringLiteral("Toggle Comment"), [this] { ToggleComment(); });
    mToggleBookmark = popTextActions->addMenu(QStringLiteral("Toggle Bookmark"));
    mGotoBookmark = popTextActions->addMenu(QStringLiteral("Goto Bookmark"));
    // The digit keys have consecutive key codes, so N = 3 gives Ctrl+Shift+3 to set and Ctrl+3 to
    // go. Both menus are filled from 0 to 9 in order, and the enabling code below takes an item's
    // position for its bookmark number.
    for (int N = 0; N < 10; ++N) {
        // The keys only show here: the editor takes them itself.
        QAction* T = mToggleBookmark->addAction(QStringLiteral("Bookmark %1").arg(N), this, [this, N] {
            if (DataSQL->VirtualMode())
                DataSQL->VirtualView()->ToggleBookmark(N);
            else
                DataSQL->ToggleBookmark(N);
        });
        T->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key(Qt::Key_0 + N)));
        // Confined to the widget that has the focus, the shortcut does not compete with the
        // editor's handling of the same keys.
        T->setShortcutContext(Qt::WidgetShortcut);
        QAction* G = mGotoBookmark->addAction(QStringLiteral("Bookmark %1").arg(N), this, [this, N] {
            if (DataSQL->VirtualMode())
                DataSQL->VirtualView()->GotoBookmark(N);
            else
                DataSQL->GotoBookmark(N);
        });
        G->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_0 + N)));
        G->setShortcutContext(Qt::WidgetShortcut);
    }
    // A bookmark that is not set cannot be gone to.
    connect(mGotoBookmark, &QMenu::aboutToShow, this, [this] {
        // Position N in the menu stands for bookmark N, so any other item or separator added to
        // this menu would shift the test. The file view and the editor keep separate bookmarks, so
        // the one on show is asked; a line below zero means not set.
        const QList<QAction*> Items = mGotoBookmark->actions();
        for (int N = 0; N < Items.size(); ++N)
            Items[N]->setEnabled(
                (DataSQL->VirtualMode() ? DataSQL->VirtualView()->BookmarkLine(N) : DataSQL->BookmarkLine(N)) >= 0);
    });
    // The refusal for a script shown from a file belongs to this menu item alone: SaveScript
    // called directly still copies such a file to another name.
    Add(QStringLiteral("Save to file"), [this] {
        if (FScriptFromFile)
            ShowNoteMsg(this, QStringLiteral("The file already exists and cannot be exported"), QPixmap(), 10000, true,
                        nkError);
        else
            SaveScript(QString());
    });
}

QString TfStdDataDisplay::Text() const {
    return DataSQL->text();
}

// Without a schema the call does nothing and the display keeps its earlier script. CurPMItem has
// to be set beforehand, otherwise the font size, search options and wrap state that FormCloseQuery
// stored with the item are not applied.
void TfStdDataDisplay::Load(TSchema* ASchema, const QString& SQL) {
    if (!ASchema) return;
    Schema = ASchema;
    FScriptFromFile = false;
    ScriptFilename.clear();
    if (DataSQL->VirtualMode()) DataSQL->SetVirtualMode(false);
    DataSQL->setText(SQL);
    mPaste->setEnabled(true);
    DataSQL->setReadOnly(false);
    DataSQL->setAutoIndent(true);
    if (FSettings) {
        DataSQL->setIndentationsUseTabs(FSettings->ReadSQLDisplayTabs());
        // A tab width of zero or less in the settings leaves the editor's own width in force.
        if (FSettings->ReadTabStops() > 0) DataSQL->setTabWidth(FSettings->ReadTabStops());
    }
    if (CurPMItem) {
        DataSQL->SetFontSize(CurPMItem->ReadScriptFontSize());
        DataSQL->setWhitespaceVisibility(CurPMItem->GetScriptFlag(TProjectListItem::Script_ShowSpecial)
                                             ? QsciScintilla::WsVisible
                                             : QsciScintilla::WsInvisible);
        mCaseSensitive->setChecked(CurPMItem->GetScriptFlag(TProjectListItem::Script_CaseSens));
        mWholeWords->setChecked(CurPMItem->GetScriptFlag(TProjectListItem::Script_Whole));
        mWrapSearch->setChecked(CurPMItem->GetScriptFlag(TProjectListItem::Script_WrapS));
        mAllowRegEx->setChecked(CurPMItem->GetScriptFlag(TProjectListItem::Script_RegEx));
        // The editor has to be told separately from the menu item: setChecked emits toggled and
        // not triggered, so the Word Wrap slot does not run here.
        DataSQL->SetWordWrap(CurPMItem->GetScriptFlag(TProjectListItem::Script_WW));
        mWordWrap->setChecked(CurPMItem->GetScriptFlag(TProjectListItem::Script_WW));
        mShowSpecial->setChecked(CurPMItem->GetScriptFlag(TProjectListItem::Script_ShowSpecial));
    }
    ShowOnlySQL();
}

// Both refusals come before FScriptFromFile and ScriptFilename change, so a missing file leaves
// the earlier script in place to be shown, run or saved. The caller learns of it from the false
// result, the user from the note.
bool TfStdDataDisplay::LoadFromFile(TSchema* ASchema, const QString& Filename) {
    if (!ASchema) return false;
    Schema = ASchema;
    if (Filename.isEmpty()) {
        ShowNoteMsg(this,
                    QStringLiteral("The filename was lost during the process. Perhaps the file could not be created"),
                    QPixmap(), 10000, true, nkError);
        return false;
    }
    if (!QFileInfo(Filename).isFile()) {
        ShowNoteMsg(this, QStringLiteral("Cannot load script file\r\n%1").arg(Filename), QPixmap(), 10000, true,
                    nkError);
        return false;
    }
    FScriptFromFile = true;
    ScriptFilename = Filename;
    DataSQL->SetVirtualMode(true);
    DataSQL->VirtualView()->installEventFilter(this);
    // The same view can be loaded more than once; without the unique flag each load would add a
    // connection, and LoadingPagesDone would run several times for one count. The flag needs a
    // member function as the slot, as it has no effect on a lambda.
    connect(DataSQL->VirtualView()->Lines(), &TVirtualStringList::RowsCalcComplete, this,
            &TfStdDataDisplay::LoadingPagesDone, Qt::UniqueConnection);
    // The signal is connected, the flag lowered and the timer started before the load, so a count
    // that ends inside VirtualLoadFromFile is still noticed and the bar does not come up
    // afterwards.
    PagesLoaded = false;
    timerLoad->start();
    DataSQL->VirtualLoadFromFile(Filename);
    // The file view is read-only; it keeps bookmarks of its own.
    mPaste->setEnabled(false);
    DataSQL->VirtualView()->SetBookmarksEnabled(true);
    ShowOnlySQL();
    return true;
}

void TfStdDataDisplay::UpdateSearchPicture() {
    const bool Any =
        mCaseSensitive->isChecked() || mWholeWords->isChecked() || mWrapSearch->isChecked() || mAllowRegEx->isChecked();
    bSearchOptions->SetImages(SearchPictures(), Any ? 1 : 0);
    bSearchOptions->setProperty("AnyOption", Any);
}

void TfStdDataDisplay::SetLoading(bool IsOn) {
    lLoading->setVisible(IsOn);
    PBStart->setVisible(IsOn);
}

void TfStdDataDisplay::LoadingPagesDone() {
    // Stopped whether or not it has fired: a count done within two seconds must not bring up the
    // bar later.
    timerLoad->stop();
    SetLoading(false);
    PagesLoaded = true;
    if (DataSQL->VirtualMode() && DataSQL->VirtualView()->WordWrap()) DataSQL->VirtualView()->viewport()->update();
}

void TfStdDataDisplay::ShowOnlySQL() {
    pResult->hide();
    DataSQL->show();
}

void TfStdDataDisplay::ShowSQLAndMore() {
    pResult->show();
    // An odd height is shared out without losing a pixel: 601 gives 300 and 301. The lower limit
    // of 2 keeps both shares above zero while the splitter has no height yet, as a size of zero
    // would collapse a part.
    const int H = std::max(2, Split->height());
    Split->setSizes({H / 2, H - H / 2});
}

// RunQuery locks the grid's find and filter controls and RunDone frees them. A filter switched on
// before the run stays on, and the insert handler applies it to new rows as they arrive.
void TfStdDataDisplay::LockResultPanel(bool Lock) {
    for (QWidget* W : {static_cast<QWidget*>(eDataFind), static_cast<QWidget*>(bDataNext),
                       static_cast<QWidget*>(bDataPrev), static_cast<QWidget*>(bErrFilter)})
        W->setEnabled(!Lock);
}

// The temporary connection serves when it is asked for or when the item has no project. Otherwise
// a switched item updates its source, and one that is not switched its target. Reading the target
// needs a TSchemaCompareProject, so any other project gives null, which RunQuery reports to the
// user.
TBaseConnection* TfStdDataDisplay::RunConnection(bool UseTempCon) const {
    if (!CurPMItem) return nullptr;
    TBaseProject* P = CurPMItem->RunProject.get();
    if (UseTempCon || !P) return CurPMItem->TmpConnect;
    // File runs too: both go to the side the script updates, the one Execute and the labels name.
    if (CurPMItem->SwitchActive()) return P->ReadSourceConnection();
    if (auto* Compare = dynamic_cast<TSchemaCompareProject*>(P)) return Compare->ReadTargetConnection();
    return nullptr;
}

// True means that a run was begun, not that it succeeded; the outcome arrives through RunDone.
// False means nothing started: no item, a run still going, an empty script, no connection or no
// password. For a script file the empty test is skipped, because its text is not in the editor.
bool TfStdDataDisplay::RunQuery(bool UseTempCon) {
    if (!CurPMItem || FRunning) return false;
    if (!FScriptFromFile && DataSQL->text().isEmpty()) return false;
    TBaseConnection* Conn = RunConnection(UseTempCon);
    if (!Conn) {
        ShowNoteMsg(this, QStringLiteral("Internal error, connection to server incorrectly defined"), QPixmap(), 10000,
                    true, nkError);
        return false;
    }
    // This has to choose as RunConnection does, so that the password test is about the connection
    // really used. A temporary connection is asked itself; for a project the item tells whether
    // the password of the updated side is known.
    const bool Temp = UseTempCon || !CurPMItem->RunProject;
    const bool Known =
        Temp ? !Conn->NeedsPassword() || !Conn->ReadPassword().isEmpty()
             : (CurPMItem->SwitchActive() ? CurPMItem->HasSourcePassword() : CurPMItem->HasTargetPassword());
    if (!Known) {
        ShowNoteMsg(this, QStringLiteral("There is no password for this connection"), QPixmap(), 10000, true,
                    nkWarning);
        return false;
    }
    lErrCount->setText(QStringLiteral("Zero Errors"));
    ShowSQLAndMore();
    const TBaseScriptOptions* O = RunScriptOptions();
    // Without a project or options the limit is 5.
    ActiveDataRows->StopOnErrors = O ? O->StopOnErrors() : 5;
    // The running state, the lock and the bar are set before the worker is called, because a run
    // that fails to start or ends very quickly may reach RunDone, which undoes all of them, before
    // this method returns.
    FStop = false;
    FRunning = true;
    FTempRun = Temp;
    LockResultPanel(true);
    PB->show();
    ActiveDataRows->StartRun();
    // An automated run tells how far it got.
    ActiveDataRows->OnStatement = nullptr;
    // The callback of an earlier run was cleared just above, so a run outside automation reports
    // nothing. The item's ID is copied instead of its pointer, so the callback does not depend on
    // the item still being there. Reports go out at 20, 40, 60 rows and so on.
    if (AutomationMode())
        ActiveDataRows->OnStatement = [ID = CurPMItem->ID](int RowsProcessed) {
            if (RowsProcessed <= 0 || RowsProcessed % 20 != 0) return;
            TMessageRec M = MakeMessageRec(ZM_CompletionStatus, 0, ID);
            M.Text = QStringLiteral("On Completion: Completed task %1 Total").arg(RowsProcessed);
            PostToAllForms(M);
        };
    // Made on the first run and kept for later ones. Each Acquire is met by the Release in
    // RunDone, so every started run has to end there, a failed start included.
    if (!FInhibitor) FInhibitor = std::make_unique<TIdleInhibitor>();
    FInhibitor->Acquire(QStringLiteral("A script runs"));
    // The worker takes a copy of the connection with the script in it.
    const QString SavedQuery = Conn->ObjectQuery, SavedFile = Conn->QueryFileName;
    const TExecScriptAction SavedAction = Conn->ExecScriptAction;
    const bool SavedWarn = Conn->WarnUnchangedRows;
    // A data script alone asks for warnings about statements that change no row; WriteRunLog
    // counts and lists them.
    Conn->WarnUnchangedRows = CurPMItem->DataScripting;
    // A file goes by its name with the query text emptied, so a large script is not read into
    // memory here, while an edited script goes as text. ExecScriptAction tells the two cases
    // apart.
    if (FScriptFromFile) {
        Conn->ObjectQuery.clear();
        Conn->QueryFileName = ScriptFilename;
        Conn->ExecScriptAction = esaRunQryFile;
    } else {
        Conn->ObjectQuery = DataSQL->text();
        Conn->ExecScriptAction = esaRunQuery;
        // What this run could not restore is kept with the scripts, under a name of its own.
        Conn->KeptFolder = FSettings ? FSettings->ReadScriptfolder() : QString();
    }
    bool Started = false;
    // Without a registered command Started stays false, and the run ends through FailRun like any
    // other refused start.
    if (ControlUnitCommand())
        Started = ControlUnitCommand()(taLoadData, CurPMItem, Conn, ActiveDataRows, nullptr,
                                       {MakeEventRec(etiLoadData, QStringLiteral("LoadData")),
                                        MakeEventRec(etiLoadDataMsg, QStringLiteral("LoadDataMsgEvent"))});
    // Conn is the item's or the project's own connection, so these fields get their old values
    // back whether or not the worker started. Left in place, the script would still be on the
    // connection at its next use.
    Conn->ObjectQuery = SavedQuery;
    Conn->QueryFileName = SavedFile;
    Conn->ExecScriptAction = SavedAction;
    Conn->WarnUnchangedRows = SavedWarn;
    // A run the worker never took still ends: one error row, then the closing row.
    if (!Started) ActiveDataRows->FailRun(QStringLiteral("The script could not be started"));
    return true;
}

// Asking to stop does not end the run here: the rows are told first, then the worker through
// OnStopRun, and FRunning stays true until RunDone. With false, the flag is cleared and nothing
// else happens.
void TfStdDataDisplay::SetStop(bool Value) {
    FStop = Value;
    if (Value) {
        ActiveDataRows->StopLoad();
        if (OnStopRun) OnStopRun();
    }
}

// Null when there is no item, project or options, and callers then use a default of their own. A
// data compare without data script options falls back to the general script options.
const TBaseScriptOptions* TfStdDataDisplay::RunScriptOptions() const {
    TBaseProject* P = CurPMItem ? CurPMItem->RunProject.get() : nullptr;
    TOptions* O = P ? P->ReadOptions() : nullptr;
    if (!O) return nullptr;
    // A data compare run keeps its own script options.
    if (dynamic_cast<TDataCompareProject*>(P) && O->ReadDataScriptOptions()) return O->ReadDataScriptOptions();
    return O->ReadScriptOptions();
}

// The name has no ending yet: RunDone adds .txt or .html by the logging option. The project name
// is cleaned before the folder is put in front, so the separators of the folder survive. Without a
// project the result is empty.
QString TfStdDataDisplay::ErrorLogName() const {
    TBaseProject* P = CurPMItem ? CurPMItem->RunProject.get() : nullptr;
    if (!P) return QString();
    const QString Name = CleanFileName(P->ReadProjectName()) + QStringLiteral("_zelvolog");
    const QString Folder = FSettings ? FSettings->CheckOutputFolder(P->FilePath(), Name, 2) : QString();
    return Folder + Name;
}

// The widgets are reset first, so the display is usable again even when there is no item left.
// After that the order matters: the item's flags fall before the forms are told, the error log is
// written before the run log that names it, and the completion message goes out last.
void TfStdDataDisplay::RunDone() {
    FRunning = false;
    if (FInhibitor) FInhibitor->Release();
    PB->hide();
    LockResultPanel(false);
    SetVariableRowHeights(true);
    // MeasureRows looks at the rows in sight only, so the grid goes to its end before the last
    // rows are measured.
    vtResults->scrollToBottom();
    // The last rows may have grown when measured.
    MeasureRows();
    vtResults->scrollToBottom();
    const int Errors = ActiveDataRows->ErrorCount();
    lErrCount->setText(ActiveDataRows->ErrorLabel());
    if (!CurPMItem || FClosed) return;
    TBaseProject* P = CurPMItem->RunProject.get();
    // Kept before the next line clears the flag, because the counters and the updated state below
    // still depend on which kind of run it was.
    const bool DataRun = CurPMItem->DataScripting;
    CurPMItem->Scripting = CurPMItem->DataScripting = false;
    BroadcastToForms(MakeMessageRec(ZM_ScriptingState, 0, CurPMItem->ID), false);
    BroadcastToForms(MakeMessageRec(ZM_ScriptFinished, Errors, CurPMItem->ID), false);
    // A form that answers the broadcasts may have taken the item away, so it is checked again
    // before further use.
    if (!CurPMItem) return;
    if (FTempRun && CurPMItem->ScriptDisplay == ProjectListTypes::sdOnError) {
        // The new-database panel reports the outcome: the first error's text, or none.
        TMessageRec M = MakeMessageRec(ZM_DatabaseCreated, 0, CurPMItem->ID);
        for (const TResultRow& R : ActiveDataRows->Rows())
            if (R.IsError) {
                M.Text = R.Text;
                break;
            }
        BroadcastToForms(M, false);
    }
    if (DataRun)
        CurPMItem->DataUpdated = true;
    else
        CurPMItem->Updated = true;
    if (P && P->OnCompletion()) {
        // Schema and data runs keep separate error counts, so when both belong to one On
        // Completion list the second does not overwrite the first.
        if (DataRun)
            P->OnCompletion()->LastDErrorCount = Errors;
        else
            P->OnCompletion()->LastErrorCount = Errors;
    }
    // A quiet run has no tab to look at: each failing statement goes to standard error and the error log.
    if (P && QuietMode())
        for (const TResultRow& R : ActiveDataRows->Rows())
            if (R.IsError) WriteRunError(FSettings, ScriptErrorLine(CurPMItem->RunName(), R.Text));
    if (P) SoundDoneTones(P->SoundOnDone, ProjectTypes::sodScriptDone);
    // The error log first: the run log names it only once it is written.
    const QString LogName = ErrorLogName();
    const TBaseScriptOptions* O = RunScriptOptions();
    // 0 writes no error log, 1 a text file and any other positive value HTML. Written stays empty
    // if the file is not wanted, has nothing to hold or could not be saved, and WriteRunLog words
    // its closing lines accordingly.
    const int LogErrors = O ? O->LogScriptErrors() : 0;
    QString Written;
    if (P && LogErrors > 0 && Errors > 0) {
        const QString Name = LogName + (LogErrors == 1 ? QStringLiteral(".txt") : QStringLiteral(".html"));
        // The run's error log holds its failed statements: its owner's alone, as the other logs.
        if (SaveGridToFile(Name, LogErrors == 1 ? ssText : ssHTML, true, true, true)) Written = Name;
    }
    WriteRunLog(!Written.isEmpty(), Written);
    if (OnRunDone) OnRunDone();
    // Posted after the logs and OnRunDone, so that whoever moves on to the next step finds this
    // one complete. The item is checked once more, since OnRunDone may have cleared it.
    if (CurPMItem) PostToProjectManager(MakeMessageRec(ZM_CompletionStepDone, 1, CurPMItem->ID));
}

// Each way out after the first line passes true to WriteLogLine with its last line, even when that
// line is empty; a new branch has to do the same. Nothing is written without an On Completion
// list, when neither its log nor the default one is wanted, or if the log file cannot be created.
void TfStdDataDisplay::WriteRunLog(bool ErrorLogWritten, const QString& ErrorLog) {
    TBaseProject* P = CurPMItem ? CurPMItem->RunProject.get() : nullptr;
    if (!P || !P->OnCompletion() || !(P->OnCompletion()->ActiveLog || CurPMItem->DoDefaultLog)) return;
    if (!CreateLogFile(P->OnCompletion()->GetLogFilename(), true, true)) return;
    const int Errors = ActiveDataRows->ErrorCount();
    WriteLogLine(QStringLiteral("Completed Deployment Script at ") +
                 QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat));
    if (const int Warnings = ActiveDataRows->WarningCount(); Warnings > 0) {
        WriteLogLine(QStringLiteral("%1 row statement%2 changed no row")
                         .arg(Warnings)
                         .arg(Warnings == 1 ? QString() : QStringLiteral("s")));
        // The first few name their lines; the results of the tab hold the rest.
        int Shown = 0;
        // Shown goes up for warning rows only, as the first test guards the second: of 12 warnings
        // the first 10 are listed. The text is copied before its line breaks are replaced, because
        // the row is const, and each warning then takes one log line.
        for (const TResultRow& R : ActiveDataRows->Rows())
            if (R.IsWarning && Shown++ < 10)
                WriteLogLine(QString(R.Text).replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
    }
    if (Errors == 0) {
        WriteLogLine(QStringLiteral("No Errors occurred during deployment"), true);
        return;
    }
    WriteLogLine(QStringLiteral("%1 Error%2 occurred during deployment")
                     .arg(Errors)
                     .arg(Errors == 1 ? QString() : QStringLiteral("s")));
    if (ErrorLogWritten) {
        WriteLogLine(QStringLiteral("See %1 for script errors").arg(ErrorLog), true);
        return;
    }
    if (const TBaseScriptOptions* O = RunScriptOptions(); O && O->LogScriptErrors() > 0) {
        // The error log could not be written: nothing to point at.
        WriteLogLine(QString(), true);
        return;
    }
    WriteLogLine(QStringLiteral("Logging Script Errors switched off (see project options/script)"));
    // Nine errors are listed in the run log itself; from ten on it holds just the count and the
    // note that error logging is off.
    if (Errors >= 10) {
        // No file holds them: the results of the tab are the only record.
        WriteLogLine(QString(), true);
        return;
    }
    WriteLogLine(QStringLiteral("Less than 10 errors and they are included the results below..."));
    const QStringList Lines = GridLines(ssText, false, true);
    for (int I = 0; I < Lines.size(); ++I)
        WriteLogLine(Lines[I], I == Lines.size() - 1);
}

// Rows hidden in the grid are left out, so a save while the error filter is on holds the errors
// alone. An empty grid gives an empty list without the HTML frame, and plain text lines end in a
// blank.
QStringList TfStdDataDisplay::GridLines(TSaveStyle Style, bool IncHeader, bool ErrorsOnly) const {
    QStringList Lines;
    const QVector<TResultRow>& Rows = ActiveDataRows->Rows();
    if (Rows.isEmpty()) return Lines;
    const bool Html = Style == ssHTML;
    const QString Header = ActiveDataRows->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString();
    if (Html) {
        Lines << QString::fromLatin1(HtmlHead) << QStringLiteral("<table>");
        if (IncHeader) Lines << QStringLiteral("<tr><td>%1</td></tr>").arg(Header.toHtmlEscaped());
    } else if (IncHeader) {
        Lines << Header + u' ';
    }
    for (int I = 0; I < Rows.size(); ++I) {
        if (vtResults->isRowHidden(I) || (ErrorsOnly && !Rows[I].IsError)) continue;
        if (!Html) {
            Lines << Rows[I].Text + u' ';
            continue;
        }
        // Escaping has to come before the line breaks are turned into tags, otherwise the tags
        // would be escaped as well. "a<b\r\nc" becomes "a&lt;b<br>c", and a \r standing alone is
        // dropped.
        QString Cell = Rows[I].Text.toHtmlEscaped();
        Cell.replace(QStringLiteral("\r\n"), QStringLiteral("<br>")).replace(u'\n', QStringLiteral("<br>"));
        Cell.remove(u'\r');
        // The class the style names: "error" would stay black where class names count case.
        Lines << QStringLiteral("<tr>%1</tr>")
                     .arg(Rows[I].IsError ? QStringLiteral("<td><div class=\"Error\">%1</div></td>").arg(Cell)
                                          : QStringLiteral("<td>%1</td>").arg(Cell));
    }
    if (Html) Lines << QStringLiteral("</table>") << QStringLiteral("</body></html>");
    return Lines;
}

bool TfStdDataDisplay::SaveGridToFile(const QString& Filename, TSaveStyle Style, bool IncHeader, bool ErrorsOnly,
                                      bool OwnerOnly) {
    // An empty grid creates no file and shows no note; the false result is all the caller gets.
    if (ActiveDataRows->Rows().isEmpty()) return false;
    const QStringList Lines = GridLines(Style, IncHeader, ErrorsOnly);
    return SaveFileWithNote(this, Filename, (Lines.join(u'\n') + u'\n').toUtf8(), true, nullptr, OwnerOnly);
}

// With a name no dialog appears: CheckOutputFolder decides the folder and just the file part of
// FName is kept. Without one the user is asked, and an empty answer returns false without setting
// an error text. The ending of the final name then decides between rich text and a plain script.
bool TfStdDataDisplay::SaveScript(const QString& FName) {
    QString Name;
    TBaseProject* P = CurPMItem ? CurPMItem->RunProject.get() : nullptr;
    const QString ProjectFolder = P ? P->FilePath() : QString();
    // The encoding follows the kind of database, with ltSQLServer assumed when there is no schema.
    // The user's choice in the dialog can still change it below.
    TScriptFileFormat Format = ScriptFileFormatFor(Schema ? Schema->SchemaType() : ltSQLServer);
    if (!FName.isEmpty()) {
        const QString Folder = FSettings ? FSettings->CheckOutputFolder(ProjectFolder, FName, 0) : QString();
        Name = Folder + QFileInfo(FName).fileName();
        // Any ending counts: "deploy" becomes "deploy.sql", while "db.v2" already has the ending
        // "v2" and stays as it is.
        if (QFileInfo(Name).suffix().isEmpty()) Name += QStringLiteral(".sql");
    } else {
        QString Db;
        auto* Compare = dynamic_cast<TSchemaCompareProject*>(P);
        if (Compare && Compare->TargetSchema())
            Db = Compare->TargetSchema()->DatabaseName;
        else if (P && P->SourceSchema())
            Db = P->SourceSchema()->DatabaseName;
        const QString Folder = FSettings ? FSettings->CheckOutputFolder(ProjectFolder, QString(), 0) : QString();
        const QString Proposed = Folder + QStringLiteral("SZ_") + CleanFileName(Db) + QStringLiteral(".sql");
        QStringList Filters{QStringLiteral("SQL Script (*.sql)"), QStringLiteral("Rich Text (*.rtf)")};
        // The UTF-8 choice is offered just where the default is UTF-16. Chosen is compared with
        // this same constant afterwards, so the filter text and the comparison cannot drift apart.
        if (Format == sffUtf16) Filters.insert(1, CUtf8Filter);
        const QString Filter = Filters.join(QStringLiteral(";;"));
        QString Chosen;
        Name = AskSaveName
                   ? AskSaveName(QStringLiteral("Save Script"), Filter, Proposed, Chosen)
                   : QFileDialog::getSaveFileName(this, QStringLiteral("Save Script"), Proposed, Filter, &Chosen);
        if (Name.isEmpty()) return false;
        if (Chosen == CUtf8Filter) Format = sffUtf8;
        if (QFileInfo(Name).suffix().isEmpty()) Name += QStringLiteral(".sql");
    }
    // Starts as true because saving a script file onto its own path copies nothing and still
    // counts as saved.
    bool Ok = true;
    QString Error;
    if (Name.endsWith(QStringLiteral(".rtf"), Qt::CaseInsensitive)) {
        // RTF is ASCII: what lies beyond it is escaped by the export.
        Ok = WriteWholeFile(Name, SelectedRtf().toLatin1(), Error);
    } else if (FScriptFromFile) {
        // The user's file is replaced only once the copy is whole on the disk.
        if (QFileInfo(Name).absoluteFilePath() != QFileInfo(ScriptFilename).absoluteFilePath())
            Ok = CopyWholeFile(ScriptFilename, Name, Error);
    } else {
        Ok = WriteWholeFile(Name, ScriptFileBytes(DataSQL->text(), Format), Error);
    }
    if (!Ok) {
        // The reason is kept apart from the note, so a caller without a user at the screen can
        // still report it. The next successful save clears it.
        FSaveError = QStringLiteral("Cannot save the script to %1 (%2)").arg(Name, Error);
        ShowNoteMsg(this, QStringLiteral("Cannot save the file (%1)").arg(Error), QPixmap(), 10000, true, nkError);
        return false;
    }
    FSaveError.clear();
    // Tells the next On Completion item the name really used, which can differ from the one asked
    // for by its folder and its ending.
    if (CurPMItem && CurPMItem->NextOnCom()) CurPMItem->NextOnCom()->ActualFileName = Name;
    FSavedName = Name;
    // The user chose the file; an On Completion step names it in its log instead.
    if (FName.isEmpty()) ShowNoteMsg(this, QStringLiteral("Saved %1").arg(Name), QPixmap(), 4000);
    return true;
}

// Scintilla reports the smaller position as the start whichever way the selection was made, so
// From is never above To. Both are byte positions in the document, not line and column.
QString TfStdDataDisplay::SelectedRtf() const {
    // Only the selected range; without a selection the document holds no text.
    const int From = int(DataSQL->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART));
    const int To = int(DataSQL->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND));
    return ExportRtf(DataSQL, From, To);
}

bool TfStdDataDisplay::PrintScript(bool AutoSend) {
    if (DataSQL->VirtualMode()) {
        ShowNoteMsg(this, QStringLiteral("Cannot print at this time\r\n%1").arg(QStringLiteral("The script is a file")),
                    QPixmap(), 10000, true, nkWarning);
        return false;
    }
    QsciPrinter Own;
    // Own has to live until printing is done, which is why it is a local of the whole method. A
    // printer given through PrintTo is used as it stands, and the dialog is skipped for it as for
    // AutoSend.
    QsciPrinter* Printer = PrintTo ? PrintTo : &Own;
    Printer->setDocName(QStringLiteral("SQL Zelvo Script Print"));
    // -1 for both prints the whole script. When the user picks the selection, the first and last
    // selected line go in here; the columns are ignored, so partly selected lines are printed in
    // full.
    int From = -1, To = -1;
    if (!AutoSend && !PrintTo) {
        QPrintDialog Dialog(Printer, this);
        Dialog.setOption(QAbstractPrintDialog::PrintSelection, DataSQL->hasSelectedText());
        if (Dialog.exec() != QDialog::Accepted) return false;
        if (Dialog.printRange() == QAbstractPrintDialog::Selection) {
            int I1 = 0, I2 = 0;
            DataSQL->getSelection(&From, &I1, &To, &I2);
        }
    }
    if (Printer->printRange(DataSQL, From, To) < 0) {
        ShowNoteMsg(
            this,
            QStringLiteral("Cannot print at this time\r\n%1").arg(QStringLiteral("The printer refused the script")),
            QPixmap(), 10000, true, nkError);
        return false;
    }
    return true;
}

// Takes a range so that rows arriving during a run are filtered without visiting the earlier ones
// again; Last may be -1 for an empty grid, and the loop is then skipped. Whether anything is
// visible is asked of all rows, because an error far above the range also means the "no errors"
// label has to stay away.
void TfStdDataDisplay::ApplyFilterTo(int First, int Last) {
    const QVector<TResultRow>& Rows = ActiveDataRows->Rows();
    for (int I = First; I <= Last && I < Rows.size(); ++I)
        vtResults->setRowHidden(I, FFiltered && !Rows[I].IsError);
    if (!FFiltered) {
        pEmpty->hide();
        return;
    }
    bool Any = false;
    for (int I = 0; I < Rows.size() && !Any; ++I)
        Any = !vtResults->isRowHidden(I);
    pEmpty->setGeometry(vtResults->rect());
    pEmpty->setVisible(!Any);
    MeasureRows();
}

void TfStdDataDisplay::FilterErrors(bool ApplyFilter) {
    FFiltered = ApplyFilter;
    bErrFilter->SetDown(ApplyFilter);
    ApplyFilterTo(0, int(ActiveDataRows->Rows().size()) - 1);
}

// The normal state has a style of its own, so the constructor calls this once for each box. The
// property lets the state be read back without parsing the style.
void TfStdDataDisplay::MarkBox(QLineEdit* Box, bool Bad) {
    Box->setProperty("NotFound", Bad);
    Box->setStyleSheet(Bad ? QStringLiteral("QLineEdit { border: 1px solid red; background: rgb(255, 215, 215); }")
                           : QStringLiteral("QLineEdit { border: 1px solid rgb(0, 128, 255); background: white; }"));
}

// Searches from the row next to the current one to the end of the grid, without wrapping round.
// Rows hidden by the error filter are passed over, so a hit is always a row the user can see.
// Without a hit the current row stays.
bool TfStdDataDisplay::FindInGrid(bool Forward) {
    const QString What = eDataFind->text();
    const QVector<TResultRow>& Rows = ActiveDataRows->Rows();
    if (What.isEmpty() || Rows.isEmpty()) return false;
    const Qt::CaseSensitivity Case = mDataCaseSensitive->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const int Current = vtResults->currentIndex().isValid() ? vtResults->currentIndex().row() : -1;
    const int Step = Forward ? 1 : -1;
    // With row 4 current the search begins at 5 forward or 3 backward. With none current and ten
    // rows it begins at 0 or 9, so the first or last row is tested too.
    int I = Current < 0 ? (Forward ? 0 : int(Rows.size()) - 1) : Current + Step;
    for (; I >= 0 && I < Rows.size(); I += Step) {
        if (vtResults->isRowHidden(I) || !Rows[I].Text.contains(What, Case)) continue;
        const QModelIndex At = ActiveDataRows->index(I, 0);
        vtResults->setCurrentIndex(At);
        vtResults->selectRow(I);
        vtResults->scrollTo(At);
        return true;
    }
    if (!Forward) {
        MarkBox(eDataFind, true);
        tMsg2->start();
    }
    return false;
}

bool TfStdDataDisplay::FindInEditor(bool Forward) {
    const QString What = eFind->text();
    if (What.isEmpty()) return false;
    const bool Re = mAllowRegEx->isChecked(), Cs = mCaseSensitive->isChecked(), Wo = mWholeWords->isChecked();
    bool Found = false;
    // Every override has to be taken back once, so no return may be added between here and
    // restoreOverrideCursor, or the wait cursor would stay.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (DataSQL->VirtualMode()) {
        unsigned Options = (Forward ? 0u : unsigned(vsoBackwards)) | (Cs ? unsigned(vsoMatchCase) : 0u) |
                           (Wo ? unsigned(vsoWholeWord) : 0u) | (Re ? unsigned(vsoRegEx) : 0u);
        Found = DataSQL->VirtualSearchReplace(What, QString(), Options) > 0;
        if (!Found && mWrapSearch->isChecked()) {
            TVirtualFileView* V = DataSQL->VirtualView();
            const int Last = std::max(0, V->Lines()->Count() - 1);
            V->SetCaret(Forward ? QPoint(0, 0) : QPoint(Last, 0));
            Found = DataSQL->VirtualSearchReplace(What, QString(), Options) > 0;
        }
    } else {
        int Line = 0, Index = 0;
        DataSQL->getCursorPosition(&Line, &Index);
        int L1 = -1, I1 = -1, L2 = -1, I2 = -1;
        // Without a selection the values come back as -1, and the caret position read above is
        // used instead.
        DataSQL->getSelection(&L1, &I1, &L2, &I2);
        // Backwards from the match's start, so the same match is not found again.
        if (!Forward && L1 >= 0) {
            Line = L1;
            Index = I1;
        }
        // A line and index of -1 mean the current caret, which stands behind the last match when
        // going forward. The wrap argument stays false: wrapping is the second search below, made
        // only when the option is on.
        Found = DataSQL->findFirst(What, Re, Cs, Wo, false, Forward, Forward ? -1 : Line, Forward ? -1 : Index);
        if (!Found && mWrapSearch->isChecked()) {
            const int Last = std::max(0, DataSQL->lines() - 1);
            Found = Forward ? DataSQL->findFirst(What, Re, Cs, Wo, false, true, 0, 0)
                            : DataSQL->findFirst(What, Re, Cs, Wo, false, false, Last, DataSQL->lineLength(Last));
        }
        // A miss leaves the caret where the search began.
        if (!Found) DataSQL->setCursorPosition(Line, Index);
    }
    QApplication::restoreOverrideCursor();
    if (!Found) {
        MarkBox(eFind, true);
        lSearchMsg->show();
        tMsgTimer->start();
    }
    DataSQL->setFocus();
    return Found;
}

// Each line is toggled by itself, so a selection that mixes commented and plain lines swaps them
// instead of making them alike. The file view and a read-only editor are left alone.
void TfStdDataDisplay::ToggleComment() {
    if (DataSQL->VirtualMode() || DataSQL->isReadOnly()) return;
    const auto Pos = [this](int Line, int Column) {
        const long Start = DataSQL->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, Line);
        const long End = DataSQL->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, Line);
        // A line shorter than the column gets its mark at its end and not in the next line: with
        // the line at 100 to 103 and column 8 the position is 103, not 108.
        return std::min(Start + Column, End);
    };
    const auto Toggle = [this, &Pos](int Line, int Column) {
        const long At = Pos(Line, Column);
        // Past the end of the document Scintilla answers 0, so reading one character further is
        // harmless there.
        const bool Commented = DataSQL->SendScintilla(QsciScintillaBase::SCI_GETCHARAT, At) == '-' &&
                               DataSQL->SendScintilla(QsciScintillaBase::SCI_GETCHARAT, At + 1) == '-';
        if (Commented)
            DataSQL->SendScintilla(QsciScintillaBase::SCI_DELETERANGE, At, 2L);
        else
            DataSQL->SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, At, "--");
    };
    // Groups the changes of all lines so that one undo takes them back together.
    DataSQL->beginUndoAction();
    if (!DataSQL->hasSelectedText()) {
        int Line = 0, Index = 0;
        DataSQL->getCursorPosition(&Line, &Index);
        Toggle(Line, 0);
        // The caret moves to the next line, so repeating the command walks down the script; on the
        // last line it stays there.
        DataSQL->setCursorPosition(std::min(Line + 1, DataSQL->lines() - 1), 0);
    } else {
        int L1 = 0, I1 = 0, L2 = 0, I2 = 0;
        DataSQL->getSelection(&L1, &I1, &L2, &I2);
        // From the start of the word the selection starts in; a selection over several lines leaves its last.
        const long Start = DataSQL->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, L1);
        const long WordStart = DataSQL->SendScintilla(QsciScintillaBase::SCI_WORDSTARTPOSITION, Start + I1, true);
        const int Column = int(std::max(0L, WordStart - Start));
        const int Last = L2 > L1 ? L2 - 1 : L2;
        for (int L = L1; L <= Last; ++L)
            Toggle(L, Column);
    }
    DataSQL->endUndoAction();
}

// Returns the number of replacements, 0 also when the user gives up or nothing could be done.
// FReplacing blocks a second call while the dialog is open, because events are still handled
// meanwhile.
int TfStdDataDisplay::ReplaceText() {
    if (FReplacing || FClosed || DataSQL->VirtualMode() || DataSQL->isReadOnly()) return 0;
    QString Find;
    if (DataSQL->hasSelectedText()) {
        // The dialog takes one line, so of a longer selection the first line is offered. Without a
        // selection it is the word at the caret.
        Find = DataSQL->selectedText().section(u'\n', 0, 0).remove(u'\r');
    } else {
        int Line = 0, Index = 0;
        DataSQL->getCursorPosition(&Line, &Index);
        Find = DataSQL->wordAtLineIndex(Line, Index);
    }
    QString With;
    // The prompt is switched on again each time, whatever was chosen last. RepOptions takes the
    // dialog's options only after a replace was confirmed with something to find, so giving up
    // changes nothing.
    TDFindOptions Options = RepOptions | FindOption(frPrompt);
    FReplacing = true;
    // The display can be closed and destroyed while a dialog is open. Self turns null then, and it
    // has to be tested after each dialog before any member is touched.
    const QPointer<TfStdDataDisplay> Self(this);
    const int Answer = AskReplaceText ? AskReplaceText(Find, With, Options)
                                      : ShowReplaceDlg(QStringLiteral("Rep") + objectName(), this, pActions,
                                                       QStringLiteral("Replace"), Find, With, Options, true);
    if (!Self) return 0;
    FReplacing = false;
    if (Answer != mrReplace && Answer != mrReplaceAll) {
        DataSQL->setFocus();
        return 0;
    }
    if (Find.isEmpty()) {
        ShowMsgOK(QStringLiteral("NoSearch") + objectName(), this, pActions, QStringLiteral("Nothing to find"),
                  QStringLiteral("Please enter a find value"));
        return 0;
    }
    RepOptions = Options;
    const bool Re = Options & FindOption(frRegEx), Cs = Options & FindOption(frMatchCase),
               Wo = Options & FindOption(frWholeWord), Back = Options & FindOption(frUp);
    // One by one asks at each match unless the prompt is off; Replace All asks nothing.
    bool Prompt = Answer == mrReplace && (Options & FindOption(frPrompt));
    const int Last = std::max(0, DataSQL->lines() - 1);
    int Count = 0, Matches = 0;
    // One undo takes back all replacements of this call.
    DataSQL->beginUndoAction();
    bool Found =
        DataSQL->findFirst(Find, Re, Cs, Wo, false, !Back, Back ? Last : 0, Back ? DataSQL->lineLength(Last) : 0);
    // The search began at the top or the bottom of the script by direction, not at the caret, and
    // it does not wrap, so the loop ends at the other side.
    while (Found) {
        ++Matches;
        int Choice = mrReplace;
        // Yes replaces one match, and Replace All here switches off the questions for the rest.
        // Cancel ends the loop but keeps what was already replaced, and any other answer skips the
        // match.
        if (Prompt)
            Choice =
                AskReplaceMatch
                    ? AskReplaceMatch(DataSQL->selectedText(), With)
                    : ShowMsgDlg(QStringLiteral("RepPrompt") + objectName(), this, pActions, QStringLiteral("Confirm"),
                                 QStringLiteral("Found %1<br>Replace with %2 ?")
                                     .arg(DataSQL->selectedText().toHtmlEscaped(), With.toHtmlEscaped()),
                                 bttMsgReplace);
        if (!Self) return Count;
        if (Choice == mrCancel) break;
        if (Choice == mrReplace || Choice == mrReplaceAll) {
            DataSQL->replace(With);
            ++Count;
        }
        if (Choice == mrReplaceAll) Prompt = false;
        Found = DataSQL->findNext();
    }
    DataSQL->endUndoAction();
    // Asks for matches and not for replacements, so refusing every match does not claim that the
    // text was not found.
    if (Matches == 0)
        ShowNoteMsg(this, QStringLiteral("Cannot find any reference to \"%1\"").arg(Find), QPixmap(), 10000, true,
                    nkInfo);
    return Count;
}

void TfStdDataDisplay::TakeFindWord() {
    QString Word;
    if (DataSQL->VirtualMode())
        Word = DataSQL->VirtualView()->SelectedText();
    else if (DataSQL->hasSelectedText())
        Word = DataSQL->selectedText();
    else {
        int Line = 0, Index = 0;
        DataSQL->getCursorPosition(&Line, &Index);
        Word = DataSQL->wordAtLineIndex(Line, Index);
    }
    // The find box takes a single line, so the rest of a longer selection is dropped. If no word
    // is left, the earlier search text stays in the box, selected so that typing replaces it.
    Word = Word.section(u'\n', 0, 0).remove(u'\r');
    if (!Word.isEmpty()) eFind->setText(Word);
    eFind->setFocus();
    eFind->selectAll();
}

// Data passes out of the caller's hands here, so it must be made with new and not touched
// afterwards. FailText needs a %1 for the reason. The return value lets Cut keep the text when the
// clipboard did not take it.
bool TfStdDataDisplay::PutOnClipboard(QMimeData* Data, const QString& FailText) {
    QString Error;
    bool Ok = false;
    if (WriteClipboard) {
        Ok = WriteClipboard(Data, Error);
    } else {
        QClipboard* Board = QGuiApplication::clipboard();
        Board->setMimeData(Data);
        // The platform takes the data without a word: it holds our data, or it did not take it.
        Ok = Board->mimeData() == Data;
        if (!Ok) Error = QStringLiteral("Another program holds the clipboard");
    }
    if (!Ok) ShowNoteMsg(this, FailText.arg(Error), QPixmap(), 10000, true, nkError);
    return Ok;
}

QString TfStdDataDisplay::TextToCopy() {
    if (!DataSQL->VirtualMode()) return DataSQL->selectedText();
    TVirtualFileView* V = DataSQL->VirtualView();
    if (!V->HasSelection()) return QString();
    // The anchor can lie below the caret when the selection was made upwards, so the two lines are
    // put in order before the size is judged.
    const int From = std::min(V->Caret().y(), V->Anchor().y()), To = std::max(V->Caret().y(), V->Anchor().y());
    // The note is a warning only; the text is still fetched, and CopyText deals with memory
    // running out.
    if (IsLargeCopy(From, To))
        ShowNoteMsg(this, QStringLiteral("Very large amount of text to copy. Try export"), QPixmap(), 10000, true,
                    nkWarning);
    return V->SelectedText();
}

bool TfStdDataDisplay::CopyRows() {
    QList<int> Chosen;
    // Select All also selects rows the error filter hides, so these are sorted out here.
    for (const QModelIndex& I : vtResults->selectionModel()->selectedRows())
        if (!vtResults->isRowHidden(I.row())) Chosen << I.row();
    if (Chosen.isEmpty()) return false;
    // The selection model gives rows in the order they were selected, not in grid order.
    std::sort(Chosen.begin(), Chosen.end());
    QStringList Lines;
    for (const int Row : Chosen)
        Lines << ActiveDataRows->Rows()[Row].Text + u' ';
    auto* Data = new QMimeData;
    Data->setText(Lines.join(u'\n'));
    return PutOnClipboard(Data, QStringLiteral("Cannot open the clipboard at this time.|%1"));
}

// Building a large selection as one string can run out of memory, so that failure becomes a note
// and a false result. An empty text returns false without a note and leaves the clipboard as it
// was.
bool TfStdDataDisplay::CopyText(const QString& FailText, const QString& What) {
    mPaste->setEnabled(true);
    QString Text;
    try {
        Text = TextToCopy();
    } catch (const std::bad_alloc&) {
        ShowNoteMsg(this, FailText.arg(QStringLiteral("Not enough memory for the ") + What), QPixmap(), 10000, true,
                    nkError);
        return false;
    }
    if (Text.isEmpty()) return false;
    auto* Data = new QMimeData;
    Data->setText(Text);
    return PutOnClipboard(Data, FailText);
}

// In the file view or a read-only editor, Cut copies and removes nothing, and it still returns
// true.
bool TfStdDataDisplay::CopySelection(bool Cut) {
    if (!CopyText(Cut ? QStringLiteral("The Clipboard is currently unavailable.|%1")
                      : QStringLiteral("Cannot open the clipboard at this time.|%1"),
                  QStringLiteral("selection")))
        return false;
    // The text leaves the editor only once the clipboard has it.
    if (Cut && !DataSQL->VirtualMode() && !DataSQL->isReadOnly()) DataSQL->removeSelectedText();
    return true;
}

// Copies the present selection if there is one and the whole script otherwise. In the file view
// the end point is the length of the last line in x and its index in y. The selection made here
// stays afterwards.
bool TfStdDataDisplay::ScriptCopy() {
    if (DataSQL->VirtualMode()) {
        TVirtualFileView* V = DataSQL->VirtualView();
        const int Last = std::max(0, V->Lines()->Count() - 1);
        if (!V->HasSelection()) V->SelectRange(QPoint(0, 0), QPoint(int(V->Lines()->Line(Last).size()), Last));
    } else if (!DataSQL->hasSelectedText()) {
        DataSQL->selectAll();
    }
    return CopyText(QStringLiteral("The Clipboard is currently unavailable.|%1"), QStringLiteral("script"));
}

void TfStdDataDisplay::SetVariableRowHeights(bool Value) {
    if (Value == FVariableHeights) return;
    FVariableHeights = Value;
    ActiveDataRows->SetMultiLine(Value);
    vtResults->setWordWrap(Value);
    if (!Value) {
        const int Default = vtResults->verticalHeader()->defaultSectionSize();
        // Only measured rows can differ from the default, so the others need no visit; this keeps
        // the switch quick for a long list. The set may still hold rows of an earlier, longer run,
        // hence the test against the row count.
        for (const int Row : std::as_const(FMeasured))
            if (Row < ActiveDataRows->rowCount()) vtResults->verticalHeader()->resizeSection(Row, Default);
        FMeasured.clear();
        return;
    }
    MeasureRows();
}

int TfStdDataDisplay::TextHeight(int Row) const {
    // The cell's lines, wrapped to the column as the grid draws them, with the cell's margins.
    const QString Text = ActiveDataRows->data(ActiveDataRows->index(Row, 0), Qt::DisplayRole).toString();
    // Less the row's picture and the gaps around it.
    const int Width = std::max(20, vtResults->columnWidth(0) - 8 - vtResults->iconSize().width() - 6);
    // The height of 1 << 20 is simply more than any row will need, so the text is limited by its
    // width alone. Two lines that take 34 pixels give a row of 42 with the 8 added below.
    const QRect Need = vtResults->fontMetrics().boundingRect(QRect(0, 0, Width, 1 << 20),
                                                             Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, Text);
    return Need.height() + 8;
}

void TfStdDataDisplay::MeasureRows() {
    const int Count = ActiveDataRows->rowCount();
    // Changing a row height can move the scroll bar or resize the view, and both lead back here,
    // so FMeasuring keeps a second pass from starting inside the first.
    if (!FVariableHeights || FMeasuring || Count == 0) return;
    FMeasuring = true;
    // Only the rows in sight: a run of 100,000 rows is measured as the user scrolls through it.
    const int Default = vtResults->verticalHeader()->defaultSectionSize();
    const int Bottom = vtResults->viewport()->height();
    // rowAt gives -1 when no row lies at the top, which becomes row 0. Each row made taller pushes
    // the following ones down, so their positions are read anew in the loop, and it ends at the
    // first row below the visible area.
    for (int Row = std::max(0, vtResults->rowAt(0)); Row < Count; ++Row) {
        if (vtResults->isRowHidden(Row)) continue;
        if (vtResults->rowViewportPosition(Row) > Bottom) break;
        // A row is measured once and then left alone until the column width changes or heights are
        // switched to fixed, both of which empty the set.
        if (FMeasured.contains(Row)) continue;
        FMeasured.insert(Row);
        const int Height = std::max(Default, TextHeight(Row));
        if (Height != vtResults->rowHeight(Row)) vtResults->verticalHeader()->resizeSection(Row, Height);
    }
    FMeasuring = false;
}

void TfStdDataDisplay::GoToLine(int Line) {
    if (Line <= 0 || DataSQL->VirtualMode()) return;
    DataSQL->setCursorPosition(Line - 1, 0);
    DataSQL->SendScintilla(
        QsciScintillaBase::SCI_SETFIRSTVISIBLELINE,
        std::max(0, Line - 1 - int(DataSQL->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN)) / 2));
    DataSQL->setFocus();
}

void TfStdDataDisplay::RowActivated(int Row) {
    // An index that is not valid reports row -1, and the row text must not be read then.
    if (Row < 0 || Row >= ActiveDataRows->Rows().size()) return;
    GoToLine(TResultRows::LineOf(ActiveDataRows->Rows()[Row].Text));
}

bool TfStdDataDisplay::eventFilter(QObject* Watched, QEvent* Event) {
    // The filter sits on the editor before the grid is made, so vtResults has to be tested before
    // its viewport is asked for.
    if (vtResults && Watched == vtResults->viewport() && Event->type() == QEvent::Resize) {
        // The column follows the width only after this event: the rows wrap anew once it has.
        const bool Wider = static_cast<QResizeEvent*>(Event)->oldSize().width() != vtResults->viewport()->width();
        if (FVariableHeights && !FRemeasureQueued) {
            FRemeasureQueued = true;
            QTimer::singleShot(0, this, [this, Wider] {
                FRemeasureQueued = false;
                if (Wider) FMeasured.clear();
                MeasureRows();
            });
        }
        return QWidget::eventFilter(Watched, Event);
    }
    if (Event->type() != QEvent::KeyPress) return QWidget::eventFilter(Watched, Event);
    auto* K = static_cast<QKeyEvent*>(Event);
    // Compares the whole set of modifiers, so Ctrl+Shift+F or Ctrl+Alt+F does not count and goes
    // on to the editor.
    const bool CtrlOnly = K->modifiers() == Qt::ControlModifier;
    if (Watched == DataSQL || (DataSQL->VirtualMode() && Watched == DataSQL->VirtualView())) {
        // The display copies itself, so a clipboard that will not take the text is reported.
        if (K->matches(QKeySequence::Copy) || K->matches(QKeySequence::Cut)) {
            CopySelection(K->matches(QKeySequence::Cut));
            return true;
        }
    }
    if (Watched == DataSQL) {
        if (CtrlOnly && K->key() == Qt::Key_F) {
            TakeFindWord();
            return true;
        }
        // Both keys open the same replace dialog. Returning true here, as in the other branches,
        // ends the event, so the editor does not act on the key as well.
        if (CtrlOnly && (K->key() == Qt::Key_H || K->key() == Qt::Key_R)) {
            ReplaceText();
            return true;
        }
        if (CtrlOnly && K->key() == Qt::Key_E) {
            popTextActions->popup(DataSQL->mapToGlobal(DataSQL->rect().center()));
            return true;
        }
        if (K->key() == Qt::Key_F3 && K->modifiers() == Qt::NoModifier) {
            FindInEditor(true);
            return true;
        }
    } else if (Watched == vtResults) {
        if (K->key() == Qt::Key_F4 && K->modifiers() == Qt::NoModifier) {
            FilterErrors(!FFiltered);
            return true;
        }
        if (K->matches(QKeySequence::Copy)) {
            CopyRows();
            return true;
        }
    }
    return QWidget::eventFilter(Watched, Event);
}

void TfStdDataDisplay::HandleMessage(TMessageRec& Message) {
    // Messages can still arrive while the display or the whole program is closing, when moving the
    // focus to the editor makes no sense any more.
    if (FClosed || Destroying() || ProgramClosing()) return;
    switch (Message.Msg) {
    case ZM_TabActivated:
        if (DataSQL->isVisible()) DataSQL->setFocus();
        break;
    default:
        break;
    }
}

// Stores with the item what Load reads back. Special characters and word wrap are taken from the
// editor's real state, the search options from their menu items. A run still going is asked to
// stop but not waited for: it ends later through RunDone, or in the destructor.
void TfStdDataDisplay::FormCloseQuery() {
    if (CurPMItem) {
        CurPMItem->WriteScriptFontSize(DataSQL->FontSize());
        CurPMItem->SetScriptFlag(TProjectListItem::Script_ShowSpecial,
                                 DataSQL->whitespaceVisibility() != QsciScintilla::WsInvisible);
        CurPMItem->SetScriptFlag(TProjectListItem::Script_CaseSens, mCaseSensitive->isChecked());
        CurPMItem->SetScriptFlag(TProjectListItem::Script_Whole, mWholeWords->isChecked());
        CurPMItem->SetScriptFlag(TProjectListItem::Script_WrapS, mWrapSearch->isChecked());
        CurPMItem->SetScriptFlag(TProjectListItem::Script_RegEx, mAllowRegEx->isChecked());
        CurPMItem->SetScriptFlag(TProjectListItem::Script_WW, DataSQL->wrapMode() != QsciScintilla::WrapNone);
    }
    if (FRunning) SetStop(true);
}
