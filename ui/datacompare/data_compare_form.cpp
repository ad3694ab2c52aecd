/*
 * Shows a data comparison as a list of table pairs above a row grid and lets the user choose what
 * is scripted. Pending switches the form to waiting, and Load fills it from the project item. A
 * change of the focused list row starts FocusTimer, whose tick makes DisplayCompare load that
 * table into the grid CD. Checks change both the grid's rows and the list model. FPending,
 * WaitingforShow, ChangingFocus and FChangingColSize keep these paths from running into one
 * another. List and grid must let go of the results before the project is replaced.
 */
#include "ui/datacompare/data_compare_form.h"

#include "core/base/errors.h"
#include "core/model/alert_list.h"
#include "core/model/base_list.h"
#include "core/model/data_compare_result.h"
#include "core/model/schema.h"
#include "core/project/data_compare_project.h"
#include "core/project/message_ids.h"
#include "core/project/on_completion.h"
#include "core/project/process_events.h"
#include "core/settings/base_connection.h"
#include "core/settings/filter_list.h"
#include "core/settings/system_layout_cfg.h"
#include "core/settings/system_settings.h"
#include "ui/compare/alerts_form.h"
#include "ui/datacompare/bulk_data_export.h"
#include "ui/datacompare/data_cmp_form.h"
#include "ui/datacompare/dc_item.h"
#include "ui/datacompare/dc_result_layout.h"
#include "widgets/dimmer.h"
#include "widgets/drop_down.h"
#include "widgets/grad_button.h"
#include "widgets/grad_panel.h"
#include "widgets/msg_dialog.h"
#include "widgets/new_splitter.h"
#include "widgets/notes.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

using namespace ProjectListTypes;

namespace {

// Height of the info strip with one line, and with the second line that carries the filter text
// and the On Completion label.
constexpr int InfoHeight = 30, InfoFilterHeight = 41;

TGradButton* Button(QWidget* Parent, const QString& Name, const QString& Caption, const QString& Hint) {
    auto* B = new TGradButton(Parent);
    B->setObjectName(Name);
    B->setText(Caption);
    B->setToolTip(Hint);
    B->setFixedHeight(24);
    // The caption's width plus 20 pixels of margin; without a caption the button may shrink to a
    // 24 pixel square.
    B->setMinimumWidth(Caption.isEmpty() ? 24 : B->fontMetrics().horizontalAdvance(Caption) + 20);
    return B;
}

// The checked state is the filter setting that FilterClick reads. The starting text has the
// leading blank that SetStatus also writes.
TGradButton* CountButton(QWidget* Parent, const QString& Name, const QString& Hint, const QColor& Colour) {
    TGradButton* B = Button(Parent, Name, QStringLiteral(" 0"), Hint);
    B->setCheckable(true);
    B->setMinimumWidth(54);
    B->setStyleSheet(QStringLiteral("color: %1;").arg(Colour.name()));
    return B;
}

// The three option pictures: foreign keys, triggers, indexes and constraints.
const char* const OptionLetters[3] = {"FK", "TR", "IX"};

} // namespace

// ---- painting ----

void TDCResultDelegate::PaintMark(QPainter* Painter, const QRect& Box, int Mark) {
    // Mark 0 leaves the empty box, 1 draws a tick and 2 the filled square. The painter's state is
    // restored at the end, so callers may go on drawing.
    Painter->save();
    Painter->setRenderHint(QPainter::Antialiasing, false);
    Painter->setPen(QColor(0x5A, 0x7E, 0xA8));
    Painter->setBrush(Qt::white);
    // A one pixel outline is drawn one pixel beyond the rectangle's width and height, so the
    // rectangle is reduced to keep it inside Box.
    Painter->drawRect(Box.adjusted(0, 0, -1, -1));
    if (Mark == 1) {
        QPen Pen(QColor(0x1C, 0x6B, 0x2E), 2);
        Painter->setPen(Pen);
        Painter->setRenderHint(QPainter::Antialiasing, true);
        // For a 14 by 14 box at the origin the tick runs from (3, 6) through (6, 10) to (11, 3).
        const QPointF A(Box.left() + 3, Box.center().y()), B(Box.left() + 6, Box.bottom() - 3),
            C(Box.right() - 2, Box.top() + 3);
        Painter->drawPolyline(QVector<QPointF>{A, B, C});
    } else if (Mark == 2) {
        // Some rows of the class: a filled square inside the box.
        Painter->fillRect(Box.adjusted(3, 3, -4, -4), QColor(0x1F, 0x5F, 0xB0));
    }
    Painter->restore();
}

QSize TDCResultDelegate::sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const {
    const QSize Base = QStyledItemDelegate::sizeHint(Option, Index);
    // The row must hold the pictures and the text with some air. With uniform row heights the tree
    // does not measure rows separately, so the pictures are allowed for here even where a cell has
    // none.
    return {Base.width(), std::max({Base.height(), IconSize + 6, Option.fontMetrics.height() + 8})};
}

void TDCResultDelegate::paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const {
    QStyleOptionViewItem Opt(Option);
    initStyleOption(&Opt, Index);
    const int Column = Index.column();
    const int Mark = Index.data(TDCResultModel::MarkRole).toInt();
    const QString Text = Opt.text;
    // The style paints background, selection and focus without the caption, which is drawn by hand
    // further down because it has to start to the right of a mark.
    Opt.text.clear();
    QStyle* Style = Opt.widget ? Opt.widget->style() : QApplication::style();
    Style->drawControl(QStyle::CE_ItemViewItem, &Opt, Painter, Opt.widget);
    QRect R = Opt.rect.adjusted(4, 0, -4, 0);
    const int Top = Opt.rect.top() + (Opt.rect.height() - IconSize) / 2;
    if (Column == TDCResultModel::colType) {
        const bool View = Index.data(Qt::ToolTipRole).toString() == QLatin1String("View Object");
        // A table paired with a view shows the view picture; the hint tells the pair.
        auto* M = qobject_cast<const TDCResultModel*>(Index.model());
        const TDC_Result* Res = M ? M->Result(Index.row()) : nullptr;
        const bool ViewPicture = Res && Res->ObjectType == 1;
        Q_UNUSED(View);
        // The type cell is a picture without text: a frame with a heading line, plus a column line
        // when it is not a view. It returns before the caption is drawn.
        const QRect Box(Opt.rect.center().x() - IconSize / 2, Top, IconSize, IconSize);
        Painter->save();
        Painter->setPen(QColor(0x40, 0x60, 0x90));
        Painter->setBrush(ViewPicture ? QColor(0xE8, 0xD8, 0xF8) : QColor(0xDD, 0xEB, 0xF7));
        Painter->drawRect(Box.adjusted(1, 2, -2, -2));
        Painter->drawLine(Box.left() + 1, Box.top() + 6, Box.right() - 1, Box.top() + 6);
        if (!ViewPicture) Painter->drawLine(Box.center().x(), Box.top() + 6, Box.center().x(), Box.bottom() - 2);
        Painter->restore();
        return;
    }
    if (Column == TDCResultModel::colOptions) {
        auto* M = qobject_cast<const TDCResultModel*>(Index.model());
        const TDC_Result* Res = M ? M->Result(Index.row()) : nullptr;
        if (!Res) return;
        // Same order as OptionLetters, as both are indexed by I.
        const TDC_ScriptOption Bits[3] = {dcsoNoFK, dcsoNoTrigger, dcsoNoIndexCon};
        Painter->save();
        QFont F = Painter->font();
        F.setPixelSize(8);
        F.setBold(true);
        Painter->setFont(F);
        for (int I = 0; I < 3; ++I) {
            // The pictures follow each other in steps of IconSize + 5; an IconSize of 16 would put
            // them 0, 21 and 42 pixels after MarkLeft. Clicks and hints find a picture by
            // position, so OptionIconAt has to agree with this spacing.
            const QRect Box(Opt.rect.left() + TDCResultModel::MarkLeft + I * (IconSize + 5), Top, IconSize, IconSize);
            // A coloured picture means the option's flag is set; grey means it is not.
            const bool On = Res->Options.testFlag(Bits[I]);
            Painter->setPen(On ? QColor(0xB0, 0x40, 0x20) : QColor(0xA0, 0xA0, 0xA0));
            Painter->setBrush(On ? QColor(0xFF, 0xE0, 0xC8) : QColor(0xF2, 0xF2, 0xF2));
            Painter->drawRoundedRect(Box.adjusted(0, 0, -1, -1), 3, 3);
            Painter->drawText(Box, Qt::AlignCenter, QString::fromLatin1(OptionLetters[I]));
        }
        Painter->restore();
        return;
    }
    // A negative mark means the cell has no box, and the text then keeps its 4 pixel inset.
    if (Mark >= 0) {
        PaintMark(Painter, QRect(Opt.rect.left() + TDCResultModel::MarkLeft, Top + 1, 14, 14), Mark);
        R.setLeft(Opt.rect.left() + TDCResultModel::MarkLeft + TDCResultModel::MarkTextGap);
    }
    const auto Align = Qt::Alignment(Index.data(Qt::TextAlignmentRole).toInt());
    Painter->save();
    // The caption is not drawn by the style, so the colour for selected rows has to be picked
    // here.
    Painter->setPen(Opt.state & QStyle::State_Selected ? Opt.palette.highlightedText().color()
                                                       : Opt.palette.text().color());
    Painter->drawText(R, int(Align | Qt::AlignVCenter), Opt.fontMetrics.elidedText(Text, Qt::ElideRight, R.width()));
    Painter->restore();
}

void TDCResultHeader::paintSection(QPainter* Painter, const QRect& Rect, int LogicalIndex) const {
    // The style paints face, caption and sort arrow; the class columns' captions sit right, clear of the pictures.
    Painter->save();
    QHeaderView::paintSection(Painter, Rect, LogicalIndex);
    Painter->restore();
    // The boxes have fixed offsets of 1 and 19 from the section's left edge. HeaderClick asks
    // HeaderHit which of them was clicked, so a change of the offsets concerns both.
    if (LogicalIndex >= FirstCheck && LogicalIndex <= LastCheck) {
        const int Top = Rect.top() + (Rect.height() - 14) / 2;
        TDCResultDelegate::PaintMark(Painter, QRect(Rect.left() + 1, Top, 14, 14), 1);
        TDCResultDelegate::PaintMark(Painter, QRect(Rect.left() + 19, Top, 14, 14), 0);
    }
}

// ---- the form ----

TfDataCompare::TfDataCompare(TSystemSettings* Settings, QWidget* Parent)
    : QWidget(Parent), TMessageReceiver(QStringLiteral("fDataCompare")), FSettings(Settings) {
    setObjectName(QStringLiteral("fDataCompare"));
    // The model must exist before BuildControls, which hands it to the tree view.
    Model = new TDCResultModel(this);
    FocusTimer = new QTimer(this);
    // Each row change starts the timer again, so stepping quickly through the list loads just the
    // row where the user rests. The timer repeats, but FocusTimerTick stops it first thing.
    FocusTimer->setInterval(15);
    FocusTimer->setSingleShot(false);
    connect(FocusTimer, &QTimer::timeout, this, &TfDataCompare::FocusTimerTick);
    BuildControls();
}

TfDataCompare::~TfDataCompare() {
    SetDestroying();
    // Turns a later FormClose into a no-op. The timer stops too, so no tick can load a table into
    // the grid being deleted.
    FClosed = true;
    FocusTimer->stop();
    // The grid's indexer writes what is queued before the grid goes.
    delete CD;
    CD = nullptr;
}

// Runs once, from the constructor, and reads no project data: the texts and counts set here are
// placeholders until Load. pResults holds the info strip above the splitter of list and details;
// PM below it holds the buttons.
void TfDataCompare::BuildControls() {
    auto* Main = new QVBoxLayout(this);
    Main->setContentsMargins(0, 0, 0, 0);
    Main->setSpacing(0);

    pResults = new QWidget(this);
    pResults->setObjectName(QStringLiteral("pResults"));
    auto* RL = new QVBoxLayout(pResults);
    RL->setContentsMargins(0, 0, 0, 0);
    RL->setSpacing(0);

    gpInfo = new TGradPanel(pResults, QColor(0xF4, 0xF8, 0xFC));
    gpInfo->setObjectName(QStringLiteral("gpInfo"));
    gpInfo->setFixedHeight(InfoHeight);
    bDirection = Button(gpInfo, QStringLiteral("bDirection"), QStringLiteral("\u2192"),
                        QStringLiteral("Change script direction"));
    bDirection->setMinimumWidth(30);
    lSource = new QLabel(gpInfo);
    lTarget = new QLabel(gpInfo);
    iSource = new QLabel(gpInfo);
    iTarget = new QLabel(gpInfo);
    lProject = new QLabel(gpInfo);
    lProject->setStyleSheet(QStringLiteral("font-weight: bold;"));
    lFilter = new QLabel(gpInfo);
    lFilter->setStyleSheet(QStringLiteral("color: #A05000;"));
    iFilter = new QLabel(QStringLiteral("\u25BC"), gpInfo);
    lDoingOC = new QLabel(QStringLiteral("Running On Completion Events"), gpInfo);
    lDoingOC->hide();
    for (QLabel* L : {iSource, iTarget}) {
        L->setFixedSize(22, 22);
        L->setAlignment(Qt::AlignCenter);
        L->setStyleSheet(QStringLiteral("background: #E3EEF9; border: 1px solid #8AA8C8; border-radius: 3px;"));
    }
    // The strip lays out its labels whenever its own width changes, which a hidden tab learns only when shown.
    gpInfo->installEventFilter(this);
    KeepNotesBelow(gpInfo);
    RL->addWidget(gpInfo);

    MainSplit = new TSplitterBox(Qt::Vertical, pResults);
    vtResults = new QTreeView(MainSplit);
    vtResults->setObjectName(QStringLiteral("vtResults"));
    vtResults->setRootIsDecorated(false);
    vtResults->setUniformRowHeights(true);
    vtResults->setAllColumnsShowFocus(true);
    vtResults->setSelectionMode(QAbstractItemView::ExtendedSelection);
    vtResults->setSelectionBehavior(QAbstractItemView::SelectRows);
    vtResults->setMouseTracking(true);
    Header = new TDCResultHeader(vtResults);
    // Sections can be dragged, so a column's visual place may differ from its model number. Widths
    // are addressed by model number, and SaveLayout stores the visual places separately.
    Header->setSectionsMovable(true);
    Header->setSectionsClickable(true);
    Header->setStretchLastSection(false);
    Header->setMinimumSectionSize(20);
    Header->setMinimumHeight(24);
    vtResults->setHeader(Header);
    vtResults->setModel(Model);
    Delegate = new TDCResultDelegate(vtResults);
    vtResults->setItemDelegate(Delegate);
    for (int C = 0; C < TDCResultModel::ColumnCount; ++C)
        Header->resizeSection(C, TDCResultModel::DesignWidths[size_t(C)]);
    // Connected after the design widths are set, so those are not taken for the user's own
    // resizing.
    connect(Header, &QHeaderView::sectionResized, this, [this](int Column, int, int) { ColumnResized(Column); });
    vtResults->installEventFilter(this);
    vtResults->viewport()->installEventFilter(this);
    Header->viewport()->installEventFilter(this);
    // The selection model exists only once the view has its model, and another setModel would
    // replace it and lose this connection. ChangingFocus mutes the handler while a table is being
    // loaded.
    connect(vtResults->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& Now, const QModelIndex& Before) {
                if (Now.row() != Before.row() && !ChangingFocus) FocusTimer->start();
            });

    pDetails = new QWidget(MainSplit);
    pDetails->setObjectName(QStringLiteral("pDetails"));
    auto* DL = new QVBoxLayout(pDetails);
    DL->setContentsMargins(0, 0, 0, 0);
    DL->setSpacing(0);
    tabRecords = new QTabBar(pDetails);
    tabRecords->setObjectName(QStringLiteral("tabRecords"));
    for (const char* T : {"All Records", "Different", "In Source", "In Target"})
        tabRecords->addTab(QString::fromLatin1(T));
    // The page number is kept as tab data because tabs can change places. Readers go through
    // tabData and not through the tab's position; the numbers are those of CurPageIndex.
    for (int I = 0; I < 4; ++I)
        tabRecords->setTabData(I, I);
    tabRecords->setExpanding(false);
    DL->addWidget(tabRecords);
    lDetailsCaption = new QLabel(QStringLiteral("No item selected"), pDetails);
    lDetailsCaption->setAlignment(Qt::AlignCenter);
    DL->addWidget(lDetailsCaption, 1);
    // Does nothing before a grid exists or while results are awaited. The widths are saved first,
    // while the grid still shows the columns they belong to.
    connect(tabRecords, &QTabBar::currentChanged, this, [this](int Index) {
        if (!CD || FPending || Index < 0) return;
        CD->SaveColSizes();
        CD->RefreshView(tabRecords->tabData(Index).toInt());
    });
    // The dragged height and the height it was part of form the share that KeepListShare restores
    // after a resize.
    connect(MainSplit, &QSplitter::splitterMoved, this, [this] {
        FLastKnownFormHeight = pResults->height() - gpInfo->height();
        FLastKnownSpliiterPos = vtResults->height();
    });
    MainSplit->setStretchFactor(0, 1);
    MainSplit->setStretchFactor(1, 2);
    RL->addWidget(MainSplit, 1);
    Main->addWidget(pResults, 1);

    PM = new TGradPanel(this);
    PM->setObjectName(QStringLiteral("PM"));
    PM->setFixedHeight(62);
    auto* PL = new QVBoxLayout(PM);
    PL->setContentsMargins(8, 3, 15, 3);
    PL->setSpacing(3);
    auto* Top = new QHBoxLayout;
    auto* Bottom = new QHBoxLayout;
    PL->addLayout(Top);
    PL->addLayout(Bottom);
    bSync = Button(PM, QStringLiteral("bSync"), QStringLiteral("Script"),
                   QStringLiteral("Generate deployment script for the target database."));
    bRefresh = Button(PM, QStringLiteral("bRefresh"), QStringLiteral("Refresh"),
                      QStringLiteral("Refresh the comparison by reloading the data and comparing"));
    bEditProject = Button(PM, QStringLiteral("bEditProject"), QStringLiteral("Edit Project"),
                          QStringLiteral("Open an Edit Project tab.\r\n\r\nChanges made to the edit project are not "
                                         "automatically reflected here. After saving the changes click Refresh."));
    bPrint = new TPanelDropButton(PM);
    bPrint->setObjectName(QStringLiteral("bPrint"));
    bPrint->setText(QStringLiteral("Print"));
    bPrint->setToolTip(QStringLiteral("Choose from varous report options"));
    bExport = new TPanelDropButton(PM);
    bExport->setObjectName(QStringLiteral("bExport"));
    bExport->setText(QStringLiteral("Export"));
    bExport->setToolTip(QStringLiteral("Export Data\r\nExport selected object data to file.\r\nUse the Bulk Export to "
                                       "save all data\r\nto file. The style of result display \r\ndetermines how the "
                                       "rows are exported."));
    bAlerts = new TPanelDropButton(PM);
    bAlerts->setObjectName(QStringLiteral("bAlerts"));
    bAlerts->setText(QStringLiteral("Alerts"));
    bAlerts->setToolTip(QStringLiteral("Display alerts relating to the load or schema compare"));
    bAlerts->hide();
    for (TGradButton* B :
         {static_cast<TGradButton*>(bPrint), static_cast<TGradButton*>(bExport), static_cast<TGradButton*>(bAlerts)}) {
        B->setFixedHeight(24);
        B->setMinimumWidth(70);
    }
    bSelectAll = Button(PM, QStringLiteral("bSelectAll"), QStringLiteral("Select All"), QString());
    bDeselectAll = Button(PM, QStringLiteral("bDeselectAll"), QStringLiteral("Select None"), QString());
    bFind = new QLineEdit(PM);
    bFind->setObjectName(QStringLiteral("bFind"));
    bFind->setPlaceholderText(QStringLiteral("Find"));
    bFind->setFixedWidth(190);
    bFindClear = bFind->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::LeadingPosition);
    bFindClear->setToolTip(QStringLiteral("Clear"));
    bFindOptions = bFind->addAction(style()->standardIcon(QStyle::SP_LineEditClearButton), QLineEdit::TrailingPosition);
    bFindOptions->setToolTip(QStringLiteral("Find Options"));
    bFindOptions->setVisible(false);
    popFind = new QMenu(this);
    mIgnoreSchemaName = popFind->addAction(QStringLiteral("&Ignore Schema Name"));
    mIgnoreSchemaName->setCheckable(true);
    mCaseSensitive = popFind->addAction(QStringLiteral("Case Sensitive"));
    mCaseSensitive->setCheckable(true);
    connect(bFindClear, &QAction::triggered, this,
            [this] { popFind->popup(bFind->mapToGlobal(QPoint(0, bFind->height()))); });
    connect(bFindOptions, &QAction::triggered, this, [this] { DoFind(false, true); });
    connect(bFind, &QLineEdit::returnPressed, this, [this] { DoFind(true, false); });
    bNext = Button(PM, QStringLiteral("bNext"), QStringLiteral("\u25B2"), QStringLiteral("Find next (F3)"));
    bPrevious = Button(PM, QStringLiteral("bPrevious"), QStringLiteral("\u25BC"), QString());
    connect(bNext, &QAbstractButton::clicked, this, [this] { DoFind(true, false); });
    connect(bPrevious, &QAbstractButton::clicked, this, [this] { DoFind(false, false); });
    iAdded = CountButton(PM, QStringLiteral("iAdded"), QStringLiteral("Filter out Tables that have In Source results"),
                         QColor(0x1C, 0x7A, 0x2E));
    iDiff = CountButton(PM, QStringLiteral("iDiff"), QStringLiteral("Filter out Tables that have just differences"),
                        QColor(0x1F, 0x5F, 0xB0));
    iDelete = CountButton(PM, QStringLiteral("iDelete"),
                          QStringLiteral("Filter out Tables that have In Target results"), QColor(0xB0, 0x30, 0x20));
    iSum = CountButton(PM, QStringLiteral("iSum"), QStringLiteral("Filter out tables that only have identical results"),
                       QColor(0x50, 0x50, 0x50));
    // The numbers are the result filter's: 1 in source, 2 in target, 3 different, 4 identical.
    // LoadResultFilterButtons, FilterClick and ApplyFilter rely on the same ones.
    connect(iAdded, &QAbstractButton::clicked, this, [this] { FilterClick(1); });
    connect(iDelete, &QAbstractButton::clicked, this, [this] { FilterClick(2); });
    connect(iDiff, &QAbstractButton::clicked, this, [this] { FilterClick(3); });
    connect(iSum, &QAbstractButton::clicked, this, [this] { FilterClick(4); });
    lStatus = new QLabel(PM);
    lStatus->hide();
    lFilterHint = new QLabel(QStringLiteral("Filter"), PM);
    lFilterHint->setAlignment(Qt::AlignCenter);
    lFilterHint->setStyleSheet(QStringLiteral("color: #707070;"));

    Top->addWidget(bSync);
    Top->addWidget(bRefresh);
    Top->addWidget(bEditProject);
    Top->addWidget(bPrint);
    Top->addWidget(bExport);
    Top->addStretch(1);
    Top->addWidget(bAlerts);
    Top->addWidget(bFind);
    Top->addWidget(bNext);
    Top->addWidget(bPrevious);
    Bottom->addWidget(bSelectAll);
    Bottom->addWidget(bDeselectAll);
    Bottom->addStretch(1);
    Bottom->addWidget(lStatus);
    Bottom->addWidget(lFilterHint);
    Bottom->addWidget(iAdded);
    Bottom->addWidget(iDiff);
    Bottom->addWidget(iDelete);
    Bottom->addWidget(iSum);
    Main->addWidget(PM);

    const auto AddAction = [this](const QString& Text, const QKeySequence& Key, auto Slot) {
        auto* A = new QAction(Text, this);
        A->setShortcut(Key);
        // The shortcut works while the focus is in this form or one of its children, so several
        // open tabs can use the same keys. Qt also needs the action added to the widget for that.
        A->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(A);
        connect(A, &QAction::triggered, this, Slot);
        return A;
    };
    aScript = AddAction(QStringLiteral("Script"), QKeySequence(Qt::Key_F9), [this] {
        // LockForOmComp disables the button but not this action, so F9 has to check the button's
        // state itself.
        if (!CurPMItem || !bSync->isEnabled()) return;
        CurPMItem->ScriptDisplay = sdAlways;
        DoSync(socNone);
    });
    aRefresh = AddAction(QStringLiteral("Refresh"), QKeySequence(Qt::Key_F5), [this] { RefreshClick(true); });
    aEdit = AddAction(QStringLiteral("Edit Project"), QKeySequence(Qt::CTRL | Qt::Key_E), [this] {
        if (CurPMItem) PostToProjectManager(MakeMessageRec(ZM_EditProject, 0, CurPMItem->ID));
    });
    aPrint = AddAction(QStringLiteral("Print"), QKeySequence(Qt::CTRL | Qt::Key_P), [] {});
    // The buttons only trigger the actions, so a click and its key take the same path.
    connect(bSync, &QAbstractButton::clicked, aScript, &QAction::trigger);
    connect(bRefresh, &QAbstractButton::clicked, aRefresh, &QAction::trigger);
    connect(bEditProject, &QAbstractButton::clicked, aEdit, &QAction::trigger);
    connect(bSelectAll, &QAbstractButton::clicked, this, [this] { SetAllSelection(0, true); });
    connect(bDeselectAll, &QAbstractButton::clicked, this, [this] { SetAllSelection(0, false); });
}

// A project of another kind becomes null, which Load answers by closing the item's tabs.
void TfDataCompare::SetProject(TBaseProject* AProject) {
    Project = dynamic_cast<TDataCompareProject*>(AProject);
}

void TfDataCompare::SetResultControlsVisible(bool Visible) {
    for (QWidget* W : std::initializer_list<QWidget*>{iAdded, iDiff, iDelete, iSum, bNext, bPrevious, pDetails,
                                                      MainSplit, vtResults, gpInfo, bFind, lFilterHint})
        W->setVisible(Visible);
}

// A first run hides the result controls and returns early. A refresh keeps them, but empties the
// list and closes the grid, because the old results are about to go.
void TfDataCompare::Pending(bool AsRefresh) {
    if (DimForm) DimForm->Close();
    DimForm = new TfDimmer(this);
    FChangingColSize = false;
    FPending = true;
    NoSync = false;
    lStatus->hide();
    lFilterHint->show();
    if (!AsRefresh) {
        DimForm->ShowWait(pResults, true, PM, true, QStringLiteral("Waiting for Data Compare Results..."));
        SetResultControlsVisible(false);
        try {
            // A failing caption must not keep the form from waiting, so the plain "DC" stands in.
            RefreshTabCaption();
        } catch (const std::exception& E) {
            LogSkipped("the tab caption", E);
            FCaption = QStringLiteral("DC");
        }
        return;
    }
    FocusTimer->stop();
    // The list drops its results before events are processed, so that a repaint cannot read them.
    Model->SetResults(nullptr);
    QCoreApplication::processEvents();
    // The events just processed may have closed the form.
    if (!Live()) return;
    CloseGrid();
    if (CurPMItem) {
        // Without an old message left over, the wait panel starts with its standard text until the
        // new run reports something.
        CurPMItem->UpdateMsg.clear();
        CurPMItem->DataUpdated = false;
    }
    DimForm->ShowWait(pResults, true, PM, true, QStringLiteral("Waiting for Data Compare Results..."));
}

// Does nothing without a grid. CD is null afterwards, so the next DisplayCompare builds a new one.
void TfDataCompare::CloseGrid() {
    if (!CD) return;
    CD->hide();
    // The grid's indexer finishes its queue in the grid's destructor.
    delete CD;
    CD = nullptr;
    lDetailsCaption->show();
}

// A missing project item is thrown to the caller. Whatever fails later is caught at the end,
// reported, and answered by closing the item's tabs.
void TfDataCompare::Load() {
    if (!CurPMItem) throw EZelvoError(QStringLiteral("No project item"));
    if (!Live()) return;
    try {
        NoSync = DispOnComp = FChangingColSize = WhenSyncAutoRun = WaitingforShow = false;
        lStatus->hide();
        lFilterHint->show();
        // Without a project, its results or the target schema there is nothing to show.
        if (!Project || !Project->DataCompareResults() || !Project->TargetDataSchema()) {
            PostToProjectManager(MakeMessageRec(ZM_CloseItemTabs, 1, CurPMItem->ID));
            return;
        }
        FTotalFiltered = 0;
        // Cleared before the display is built, because the count buttons stay hidden and the table
        // display refuses to run while it is set.
        FPending = false;
        ScriptingActive = false;
        CompareFilter = CurPMItem->DataFilterList();
        if (DimForm) {
            DimForm->Close();
            DimForm = nullptr;
        }
        auto* List = dynamic_cast<TProjectList*>(CurPMItem->Collection());
        // Built on the first load and reused. The project and item pointers below are renewed on
        // each load, as a refresh clears the project and a new run may bring another.
        if (!fDCItems) {
            fDCItems = new TfDCItem(this);
            fDCItems->SchemaCompare = this;
            bPrint->SetDropDownPanel(fDCItems->dpPrint);
            bExport->SetDropDownPanel(fDCItems->dpExport);
            if (List)
                List->SysLayout()->CompareLayoutsList()->CurrentServerType =
                    int(Project->TargetDataSchema()->SchemaType());
            fDCItems->DoResize(rect());
        }
        fDCItems->FProject = Project;
        fDCItems->CurPMItem = CurPMItem;
        LoadResultFilterButtons();
        SetStatus(true);
        SetResultControlsVisible(true);
        FBulkFolder.clear();
        Model->SetResults(Project->DataCompareResults());
        // A new look of the same result keeps what the user selected.
        if (!FRelayout) Model->InitialSelection(*Project);
        CalcTotals();
        CompareLayout = List ? List->SysLayout()->CompareLayoutsList()->GetProjectLayout(CurPMItem->ID) : nullptr;
        if (!CompareLayout) {
            // Without a project list the form keeps a layout of its own. It survives later loads,
            // and IsNew makes the first one spread the columns evenly.
            if (!FOwnLayout) {
                FOwnLayout = std::make_unique<TCompareLayout>();
                FOwnLayout->IsNew = true;
            }
            CompareLayout = FOwnLayout.get();
        }
        int Sum = 0;
        for (int C = 0; C < TDCResultModel::ColumnCount; ++C)
            Sum += Header->sectionSize(C);
        // An even spread is the starting point when the columns do not fill the list exactly.
        // SetLayout runs later and puts usable stored widths over it.
        if (CompareLayout->IsNew || Sum != ListClientWidth()) SetEvenColumns();
        try {
            RefreshTabCaption();
        } catch (const std::exception& E) {
            LogSkipped("the tab caption", E);
            FCaption = QStringLiteral("DC");
        }
        Total = Model->Total();
        fDCItems->LoadAlerts(Project->DataCompareResults());
        const TAlertList* TgtAlerts = Project->TargetDataSchema()->SchemaAlerts();
        // A missing list counts as zero, so 3 schema alerts without group errors give 3 and show
        // the button.
        const int AlertCount =
            (TgtAlerts ? TgtAlerts->Count() : 0) + (fDCItems->GroupErrors ? fDCItems->GroupErrors->Count() : 0);
        bAlerts->setVisible(AlertCount > 0);
        if (AlertCount > 0) {
            if (!fAlerts) {
                fAlerts = new TfAlerts(this);
                fAlerts->hide();
                bAlerts->SetDropDownPanel(fAlerts->dpAlerts);
            }
            fAlerts->Load(TgtAlerts, fDCItems->GroupErrors.get());
        }
        if (Live()) {
            SetLayout();
            ApplyFilter();
            // Called here as well because ApplyFilter returns before its own call when there is no
            // filter item.
            SetInfoLayout();
        }
        // The buttons are locked while the On Completion steps run and are released when
        // HandleMessage gets ZM_CompletionDone.
        TOnCompletion* OC = Project->OnCompletion();
        if (!FRelayout && !CurPMItem->PreventOnComp && OC && OC->Active && CurPMItem->RunStyle == rsNormal)
            LockForOmComp(false);
        mCaseSensitive->setChecked(fCaseSensitive);
        mIgnoreSchemaName->setChecked(fIgnoreOwner);
        vtResults->viewport()->update();
        Print.reset();
        try {
            // Print stays null if this fails. The display works without it, and HandleMessage
            // tests it before finishing a report.
            Print = CreateReportBuilder(int(Project->TargetDataSchema()->SchemaType()));
        } catch (const std::exception& E) {
            LogSkipped("creating the report builder", E);
            Print.reset();
        }
        // False keeps the focused row if it is still visible, so a reload does not jump back to
        // the top.
        MakeFirstFocusNode(false);
        if (FRelayout) return;
        if (CurPMItem->RunStyle == rsNormal) {
            CountCompare();
            WriteCompareLog();
        }
        // A compare that failed deploys nothing, not even the tables that compared.
        if (CurPMItem->AsHistory && !(OC && OC->Active) && !(OC && OC->LastCompFail > 0)) {
            if (TotalDiffs > 0 && Live() && !FPending) {
                CurPMItem->ScriptDisplay = sdAlways;
                // Set only around DoSync, to mark that the script was started by the history run
                // and not by the user.
                WhenSyncAutoRun = true;
                DoSync(socHistoryRun);
                WhenSyncAutoRun = false;
            } else if (TotalDiffs == 0) {
                // Without differences there is nothing to deploy, so the item stops being a
                // history run.
                CurPMItem->AsHistory = false;
            }
        }
        // The automated refresh after a history run: its log, then the run may end.
        if (CurPMItem->RunStyle == rsRefreshData && AutomationMode() && CurPMItem->AsCmdDone) {
            // Appending is forced for this one log and the project's own setting is put back
            // afterwards.
            const bool Append = OC && OC->AppendLog;
            if (OC) OC->AppendLog = true;
            WriteCompareLog();
            if (OC) OC->AppendLog = Append;
            PostToProjectManager(MakeMessageRec(ZM_CloseItemTabs, 1, CurPMItem->ID));
            PostToProjectManager(MakeMessageRec(ZM_CompletionStepDone, 0, -1));
        }
    } catch (const std::exception&) {
        PostErrorReport(QStringLiteral("Could not generate Data Compare display"), std::current_exception());
        if (CurPMItem) PostToProjectManager(MakeMessageRec(ZM_CloseItemTabs, 1, CurPMItem->ID));
    }
}

void TfDataCompare::RefreshTabCaption() {
    if (!CurPMItem) return;
    const TBaseConnection* S = Project ? Project->ReadSourceConnection() : nullptr;
    const TBaseConnection* T = Project ? Project->ReadTargetConnection() : nullptr;
    // If the settings ask for project names the caption is "DC: Name". Otherwise connections shown
    // as Dev and Live give "DC: Dev - Live", and the project name is the fallback when either
    // connection is missing.
    if (FSettings && FSettings->ReadTabDisplay() == SettingsTypes::tnsProject)
        FCaption = QStringLiteral("%1: %2").arg(QStringLiteral("DC"), CurPMItem->ProjectName);
    else if (S && T)
        FCaption =
            QStringLiteral("%1: %2 - %3").arg(QStringLiteral("DC"), S->ShortDisplayName(), T->ShortDisplayName());
    else
        FCaption = QStringLiteral("DC: %1").arg(CurPMItem->ProjectName);
    // Without both connections the earlier hint stays.
    if (S && T) FHint = QStringLiteral("Data Compare: %1 - %2").arg(S->DisplayName(), T->DisplayName());
    if (OnCaptionChanged) OnCaptionChanged();
}

// The buttons mirror the first filter item; without one they are all unchecked. setChecked does
// not emit clicked, so this does not set off FilterClick.
void TfDataCompare::LoadResultFilterButtons() {
    TFilterItem* F = CompareFilter && CompareFilter->Count() > 0 ? CompareFilter->GetItem(0) : nullptr;
    if (F) CompareFilter->Persist = true;
    iAdded->setChecked(F && F->GetResultFilter(1));
    iDelete->setChecked(F && F->GetResultFilter(2));
    iDiff->setChecked(F && F->GetResultFilter(3));
    iSum->setChecked(F && F->GetResultFilter(4));
    bSync->SetShowFrame(false);
    bSync->setToolTip(QStringLiteral("Generate data deployment script for the target database."));
}

void TfDataCompare::CalcTotals() {
    Totals = TDCResultModel::CalcTotals(Project ? Project->DataCompareResults() : nullptr);
    TotalDiffs = Totals.TotalDiffs;
    SetStatus();
}

// With Layout set only the visibility is brought up to date and the texts stay, which suits
// resizes. Otherwise the counts, hints and direction arrow are written from Totals first.
void TfDataCompare::SetStatus(bool Layout) {
    if (!Layout) {
        iSum->setText(QStringLiteral(" %1").arg(Totals.NumSame));
        iAdded->setText(QStringLiteral(" %1").arg(Totals.NumInSrc));
        iDiff->setText(QStringLiteral(" %1").arg(Totals.NumDiff));
        iDelete->setText(QStringLiteral(" %1").arg(Totals.NumInTgt));
        iSum->setToolTip(QStringLiteral("Rows: %1").arg(Totals.TotalDiffs));
        iAdded->setToolTip(QStringLiteral("Rows: %1").arg(Totals.TotInSrc));
        iDiff->setToolTip(QStringLiteral("Rows: %1").arg(Totals.TotDiff));
        iDelete->setToolTip(QStringLiteral("Rows: %1").arg(Totals.TotInTgt));
        // A doubled arrow says that there are rows to deploy, a single one that there are none.
        bDirection->setText(Totals.TotalDiffs != 0 ? QStringLiteral("\u21C9") : QStringLiteral("\u2192"));
        bDirection->setToolTip(QString());
    }
    for (TGradButton* B : {iSum, iDelete, iDiff, iAdded})
        B->setVisible(!FPending);
    // The filter hint and the status text take turns, so the hint shows only while no status does.
    lFilterHint->setVisible(!lStatus->isVisible());
    bNext->show();
    bPrevious->show();
}

void TfDataCompare::SetInfoLayout() {
    if (!CurPMItem) return;
    lSource->setText(CurPMItem->Source);
    lTarget->setText(CurPMItem->Target);
    iSource->setText(QStringLiteral("S"));
    iTarget->setText(QStringLiteral("T"));
    const QString Name = Project ? Project->ReadProjectName() : CurPMItem->ProjectName;
    lProject->setText(QStringLiteral("Data Compare: %1").arg(Name));
    bool Tall = false;
    lFilter->hide();
    iFilter->hide();
    // The read-only notice takes precedence over the filter count, and the filter's arrow stays
    // hidden with it.
    if (ScriptingActive) {
        Tall = true;
        lFilter->setText(QStringLiteral("Script active - Read Only Mode"));
        lFilter->show();
    } else if (FTotalFiltered > 0) {
        Tall = true;
        // With 12 tables, 12 filtered gives the "Everything" text, 1 the singular and 3 the
        // plural.
        if (FTotalFiltered >= Total)
            lFilter->setText(QStringLiteral("Everything has been filtered out"));
        else if (FTotalFiltered == 1)
            lFilter->setText(QStringLiteral("%1 object filtered from results").arg(FTotalFiltered));
        else
            lFilter->setText(QStringLiteral("%1 objects filtered from results").arg(FTotalFiltered));
        lFilter->show();
        iFilter->show();
    }
    if (DispOnComp) Tall = true;
    // A changed height resizes the strip, and eventFilter calls this method again. The second pass
    // sets the same height, so it ends there.
    gpInfo->setFixedHeight(Tall ? InfoFilterHeight : InfoHeight);
    // Centred direction, the sides beside it, the project name in what is left on the left.
    const int W = gpInfo->width();
    // The positions below are worked out from the label widths, so the labels must first fit their
    // new texts.
    for (QLabel* L : {lSource, lTarget, lProject, lFilter, lDoingOC})
        L->adjustSize();
    // The sides are centred unless that leaves the project name too little room: then they move right as far as
    // the strip allows.
    int Mid = W / 2;
    const int LeftOfMid = 15 + 5 + lSource->width() + 26 + 5 + 8, RightOfMid = 15 + 6 + lTarget->width() + 3 + 22 + 8;
    const int Short = lProject->width() - (Mid - LeftOfMid);
    // With a strip of 800, a source of 100, a target of 120 and a project name of 300, the sides
    // need 159 and 174. The name lacks 300 - (400 - 159) = 59 pixels, there are 226 to spare on
    // the right, and the middle moves to 459.
    if (Short > 0) Mid += std::max(0, std::min(Short, W - RightOfMid - Mid));
    bDirection->setGeometry(Mid - 15, 3, 30, 24);
    lSource->move(bDirection->x() - 5 - lSource->width(), 3 + (24 - lSource->height()) / 2);
    lTarget->move(bDirection->geometry().right() + 6, lSource->y());
    iSource->move(lSource->x() - 26, 4);
    iTarget->move(lTarget->geometry().right() + 3, 4);
    const int ProjectWidth = iSource->x() - 5 - 8;
    lProject->setGeometry(8, lSource->y(), std::max(0, ProjectWidth), lProject->height());
    // A name with 10 pixels or less would show nothing readable, so it is hidden.
    lProject->setVisible(ProjectWidth > 10);
    lFilter->move(Mid - lFilter->width() / 2, InfoHeight - 2);
    iFilter->move(lFilter->x() - 18, lFilter->y());
    lDoingOC->move(W - lDoingOC->width() - 10, InfoHeight - 2);
}

void TfDataCompare::FilterClick(int Filter) {
    if (FPending || !CompareFilter) return;
    TFilterItem* F = CompareFilter->Count() > 0 ? CompareFilter->GetItem(0) : nullptr;
    // The filter item is created by the first click, so a list nobody filtered stays empty.
    if (!F) {
        F = CompareFilter->Add();
        CompareFilter->Persist = true;
    }
    TGradButton* B = Filter == 1 ? iAdded : Filter == 2 ? iDelete : Filter == 3 ? iDiff : iSum;
    // clicked arrives after the button has toggled, so isChecked is already the new setting.
    F->SetResultFilter(Filter, B->isChecked());
    ApplyFilter();
}

// The model decides which rows are hidden and counts them, and the view is told row by row.
// Without a filter item the rows stay as they are.
void TfDataCompare::ApplyFilter() {
    if (!CompareFilter || CompareFilter->Count() == 0) return;
    const TFilterItem* F = CompareFilter->GetItem(0);
    FTotalFiltered = Model->ApplyFilter(
        {F->GetResultFilter(1), F->GetResultFilter(2), F->GetResultFilter(3), F->GetResultFilter(4)});
    for (int Row = 0; Row < Model->Total(); ++Row)
        vtResults->setRowHidden(Row, QModelIndex(), Model->IsHidden(Row));
    SetInfoLayout();
    if (Total > 0 && FTotalFiltered >= Total) {
        // No visible table is left for the grid to show.
        CloseGrid();
        return;
    }
    const int Row = FocusedRow();
    // Moves the focus off a row that was just hidden. The change of row starts the timer that
    // loads the new table.
    if (Row < 0 || Model->IsHidden(Row)) FocusRow(Model->FirstVisible());
}

int TfDataCompare::FocusedRow() const {
    const QModelIndex I = vtResults->currentIndex();
    return I.isValid() ? I.row() : -1;
}

// Rows out of range are ignored, so callers can pass on the -1 of a search that found nothing.
void TfDataCompare::FocusRow(int Row) {
    if (Row < 0 || Row >= Model->Total()) return;
    const QModelIndex I = Model->index(Row, 0);
    vtResults->selectionModel()->setCurrentIndex(I, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    vtResults->scrollTo(I, QAbstractItemView::PositionAtCenter);
}

void TfDataCompare::MakeFirstFocusNode(bool Force) {
    int Row = FocusedRow();
    // Force starts at the first visible row even when the focused one could stay.
    if (Force || Row < 0 || Model->IsHidden(Row)) {
        Row = Model->FirstVisible();
        if (Row >= 0) FocusRow(Row);
    }
    // No row is visible: the details go too, as there is no table for them.
    if (Row < 0) {
        pDetails->hide();
        CloseGrid();
    } else {
        pDetails->show();
    }
    // The focus is taken only when the list can be seen.
    if (vtResults->isVisible()) vtResults->setFocus();
}

void TfDataCompare::FocusTimerTick() {
    FocusTimer->stop();
    if (!Live() || FPending || ChangingFocus) return;
    // The flag keeps row changes during the load from starting the timer again.
    ChangingFocus = true;
    DisplayCompare(FocusedRow());
    ChangingFocus = false;
}

void TfDataCompare::DisplayCompare(int Row) {
    // WaitingforShow turns away a nested call while a table is still being loaded.
    if (!Live() || FPending || WaitingforShow || !Project) return;
    TDC_Result* R = Model->Result(Row);
    // A row without a result leaves the grid as it is.
    if (!R) return;
    WaitingforShow = true;
    if (!CD) {
        CD = new TfDataCmp(pDetails);
        CD->Project = Project;
        CD->CompareLayout = CompareLayout;
        CD->IsScripting = [this] { return ScriptingActive; };
        // The value zoom dims the whole results panel, not just the grid's own parent.
        CD->ZoomHost = pResults;
        CD->OnRecalcTabs = [this](void*, const QString&, const QString&, const QString&, const QString&) {
            RecalTabs();
        };
        pDetails->layout()->addWidget(CD);
    } else {
        // The grid is reused and still shows the previous table here, so its widths have to be
        // saved before CurrentResult changes.
        CD->SaveColSizes();
    }
    lDetailsCaption->hide();
    CD->StoreDiffData = Project->StoreDiffData;
    CD->StoreInSourceData = Project->StoreInSourceData;
    CD->StoreInTargetData = Project->StoreInTargetData;
    CD->StoreIdenticalData = Project->StoreIdenticalData;
    CD->CurrentResult = R;
    // The page number comes from the tab's data; position 0 stands in when no tab is current.
    CD->CurPageIndex = tabRecords->tabData(std::max(0, tabRecords->currentIndex())).toInt();
    CD->Load();
    CD->show();
    WaitingforShow = false;
}

// A check in the grid changes the counters of the focused table, so repainting its row is enough.
// Without a focused row the whole list is refreshed.
void TfDataCompare::RecalTabs() {
    const int Row = FocusedRow();
    if (Row >= 0)
        Model->RowChanged(Row);
    else
        Model->AllChanged();
}

void TfDataCompare::FindText(const QString& Text, int Features) {
    const int Row = Model->FindText(FocusedRow(), Text, Features);
    // Without a hit the focus stays where it was.
    if (Row < 0) return;
    FocusRow(Row);
    vtResults->viewport()->update();
}

void TfDataCompare::DoFind(bool Backward, bool Clear) {
    if (Model->Total() == 0 || bFind->text().isEmpty()) return;
    if (Clear) {
        bFindOptions->setVisible(false);
        bFind->clear();
        return;
    }
    bFindOptions->setVisible(true);
    // The two menu switches and the direction travel together as one set of flags.
    int F = 0;
    if (mCaseSensitive->isChecked()) F |= ffCaseSensitive;
    if (mIgnoreSchemaName->isChecked()) F |= ffIgnoreName;
    if (Backward) F |= ffPRevious;
    FindText(bFind->text(), F);
    vtResults->setFocus();
}

// The viewport's width leaves out the vertical scroll bar, so it is the room the columns really
// have.
int TfDataCompare::ListClientWidth() const {
    return vtResults->viewport()->width();
}

// FChangingColSize marks the resizes as the form's own, so ColumnResized does not answer each one
// by moving the other columns.
void TfDataCompare::SetEvenColumns() {
    if (!Live() || FChangingColSize) return;
    FChangingColSize = true;
    // The list's width after a resize that the layout has not applied yet.
    for (QWidget* W : {static_cast<QWidget*>(this), pResults})
        if (W->layout()) W->layout()->activate();
    const auto W = TDCResultModel::EvenColumns(ListClientWidth());
    for (int C = 0; C < TDCResultModel::ColumnCount; ++C)
        Header->resizeSection(C, W[size_t(C)]);
    FChangingColSize = false;
}

void TfDataCompare::SetLayout() {
    if (!CompareLayout) return;
    const TDCListLayout L = TDCResultModel::ParseLayout(CompareLayout->ColumnsOrder, CompareLayout->ColumnsAlign,
                                                        CompareLayout->ColumnsWidths);
    // Text that could not be applied leaves the columns alone. With positions 1, 0 and 2 for
    // columns 0, 1 and 2, column 1 is moved to the front and column 0 then already stands in
    // second place.
    if (L.Applied) {
        // Visual positions in order of their target index, so each move lands where the text says.
        for (int Pos = 0; Pos < TDCResultModel::ColumnCount; ++Pos)
            for (int C = 0; C < TDCResultModel::ColumnCount; ++C)
                if (L.Positions[size_t(C)] == Pos && Header->visualIndex(C) != Pos)
                    Header->moveSection(Header->visualIndex(C), Pos);
        // The former value is restored rather than cleared, so an outer caller that set the guard
        // keeps it.
        const bool Was = FChangingColSize;
        FChangingColSize = true;
        for (int C = 0; C < TDCResultModel::ColumnCount; ++C) {
            // A width of 10 or less counts as not stored, and an empty alignment leaves the
            // model's own.
            if (L.Widths[size_t(C)] > 10) Header->resizeSection(C, L.Widths[size_t(C)]);
            if (L.Aligns[size_t(C)] != Qt::Alignment()) Model->SetColumnAlign(C, L.Aligns[size_t(C)]);
        }
        FChangingColSize = Was;
    }
    pResults->setMinimumHeight(0);
    const int MainHeight = window() ? window()->height() : height();
    // The splitter may not have its final size yet, hence a minimum of 200.
    const int Both = std::max(200, MainSplit->height());
    // No stored height: a third for the list, the rest for the rows.
    const int List = CompareLayout->SplitHeight > 30 && CompareLayout->SplitHeight < int(MainHeight * 0.75)
                         ? CompareLayout->SplitHeight
                         : Both / 3;
    MainSplit->setSizes({List, std::max(50, Both - List)});
    // The share a later resize keeps.
    FLastKnownFormHeight = Both;
    FLastKnownSpliiterPos = List;
    // The character at index N is the place of page N. "1023" puts page 1 first and page 0 second.
    // Blanks are skipped, as are places beyond the last tab.
    const QString Tabs = CompareLayout->TabsOrder;
    for (int Id = 0; Id < 4 && Id < Tabs.size(); ++Id) {
        if (!Tabs.at(Id).isDigit()) continue;
        const int Want = Tabs.at(Id).digitValue();
        for (int I = 0; I < tabRecords->count(); ++I)
            if (tabRecords->tabData(I).toInt() == Id && I != Want && Want < tabRecords->count())
                tabRecords->moveTab(I, Want);
    }
}

// Places and widths are indexed by model column, the form in which SetLayout applies them again.
void TfDataCompare::SaveLayout() {
    if (!CompareLayout) return;
    std::array<int, TDCResultModel::ColumnCount> Pos{}, W{};
    for (int C = 0; C < TDCResultModel::ColumnCount; ++C) {
        Pos[size_t(C)] = Header->visualIndex(C);
        W[size_t(C)] = Header->sectionSize(C);
    }
    CompareLayout->ColumnsOrder = TDCResultModel::OrderText(Pos);
    CompareLayout->ColumnsAlign = TDCResultModel::AlignText(Model->Aligns());
    CompareLayout->ColumnsWidths = TDCResultModel::WidthsText(W);
    CompareLayout->TopHeight = pResults->height();
    CompareLayout->SplitHeight = vtResults->height();
    // The tab order is stored only while a grid exists; otherwise the earlier text stays.
    if (CD) {
        QString Tabs(4, QLatin1Char(' '));
        for (int I = 0; I < tabRecords->count() && I < 10; ++I) {
            const int Id = tabRecords->tabData(I).toInt();
            // The index is the page and the digit its place, so tabs showing pages 1, 0, 2, 3 are
            // written as "1023".
            if (Id >= 0 && Id < 4) Tabs[Id] = QChar(u'0' + I);
        }
        CompareLayout->TabsOrder = Tabs;
    }
}

// Icon matters only in the options column. In a class column the present state is inverted, and
// other columns do nothing.
void TfDataCompare::ToggleCell(int Row, int Column, int Icon) {
    if (ScriptingActive) {
        Note(QStringLiteral("While generating the script the results are read-only"));
        return;
    }
    TDC_Result* R = Model->Result(Row);
    if (!R) return;
    if (Column == TDCResultModel::colOptions) {
        Model->ToggleOption(Row, Icon);
        return;
    }
    const int Class = TDCResultModel::ClassOfColumn(Column);
    if (Class == 0) return;
    // Class 1 is rows only in the source, 3 changed rows, and the remaining 2 rows only in the
    // target. The same order applies to the count below.
    const bool Was = Class == 1 ? R->GetInSourceSel() : Class == 3 ? R->GetDiffSel() : R->GetInTargetSel();
    const qint64 Count = Class == 1 ? R->InSource : Class == 3 ? R->Different : R->InTarget;
    // A class without rows has nothing to check.
    if (Count == 0) return;
    // The grid writes the class on file when it shows this table; other tables are scripted by their flags.
    if (CD && CD->CurrentResult == R && CD->Model()->ChangeSelection(Class, !Was)) {
        Model->RowChanged(Row);
        return;
    }
    Model->ToggleClass(Row, Column);
}

void TfDataCompare::SetAllSelection(int AType, bool Value) {
    if (ScriptingActive) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The grid's model knows the classes 0 to 3, so it gets 3 for a 4, while the list model
    // receives the 4 itself.
    if (CD) CD->Model()->ChangeSelection(AType == 4 ? 3 : AType, Value);
    Model->SetAllSelection(AType, Value);
    QApplication::restoreOverrideCursor();
    vtResults->viewport()->update();
}

// Actions 3 and 4 take the visible rows, other values the selected ones that are visible. The
// three class cells are toggled and not set, so rows with mixed checks come out swapped.
void TfDataCompare::CheckSelectedRows(int Action) {
    QList<int> Rows;
    if (Action == 3 || Action == 4) {
        for (int R = 0; R < Model->Total(); ++R)
            if (!Model->IsHidden(R)) Rows << R;
    } else {
        for (const QModelIndex& I : vtResults->selectionModel()->selectedRows())
            if (!Model->IsHidden(I.row())) Rows << I.row();
    }
    for (int R : Rows)
        for (int C : {TDCResultModel::colInSource, TDCResultModel::colDifferent, TDCResultModel::colInTarget})
            ToggleCell(R, C);
    vtResults->viewport()->update();
}

// X is measured from the left edge of the clicked section.
void TfDataCompare::HeaderClick(int Column, int X) {
    if (ScriptingActive) return;
    const int Class = TDCResultModel::ClassOfColumn(Column);
    if (Class != 0) {
        const int Hit = TDCResultModel::HeaderHit(X);
        if (Hit != 0) {
            // Box 1 checks the class in the whole list; the other box clears it.
            SetAllSelection(Class, Hit == 1);
            return;
        }
        // A click beside the boxes widens a narrow class column.
        if (Header->sectionSize(Column) < 100) Header->resizeSection(Column, 112);
    }
    if (Column < TDCResultModel::colSrcOwner || Column > TDCResultModel::colTgtOwner) return;
    // Row numbers change with the sort, so the focused table is remembered by its result index and
    // found again afterwards.
    const int Keep = Model->ResultIndex(FocusedRow());
    Model->SortBy(Column);
    Header->SortColumn = Model->SortColumn();
    Header->SortDesc = Model->SortDescending();
    Header->setSortIndicatorShown(true);
    Header->setSortIndicator(Header->SortColumn, Header->SortDesc ? Qt::DescendingOrder : Qt::AscendingOrder);
    Header->viewport()->update();
    // The view keeps the hidden state by row number, and after the sort other tables stand in
    // those rows.
    for (int Row = 0; Row < Model->Total(); ++Row)
        vtResults->setRowHidden(Row, QModelIndex(), Model->IsHidden(Row));
    if (Keep >= 0) FocusRow(Model->RowOfIndex(Keep));
}

// Gives 0 when the point is on no option cell. The position is passed on relative to the cell,
// because scrolling and moved columns shift it.
int TfDataCompare::OptionIconAt(const QPoint& At) const {
    const QModelIndex I = vtResults->indexAt(At);
    if (!I.isValid()) return 0;
    const QRect Cell = vtResults->visualRect(Model->index(I.row(), TDCResultModel::colOptions));
    if (!Cell.contains(At)) return 0;
    return TDCResultModel::OptionIconAt(At.x() - Cell.left(), TDCResultDelegate::IconSize);
}

// DoRelease false locks the buttons and true frees them. The script button stays off after a
// release if NoSync is set.
void TfDataCompare::LockForOmComp(bool DoRelease) {
    for (QWidget* W :
         std::initializer_list<QWidget*>{bRefresh, bPrint, bEditProject, bExport, bSelectAll, bDeselectAll})
        W->setEnabled(DoRelease);
    bSync->setEnabled(DoRelease && !NoSync);
    if (!DoRelease) {
        QCoreApplication::processEvents();
        lDoingOC->show();
        lDoingOC->update();
    } else {
        lDoingOC->hide();
    }
    // SetInfoLayout reads this flag for the strip's height, which is why HandleMessage calls it
    // after the release.
    DispOnComp = !DoRelease;
}

void TfDataCompare::RefreshClick(bool FromAction) {
    if (!Live() || FPending || !CurPMItem) return;
    if (CurPMItem->DataScripting) {
        ShowMsgDlg(QStringLiteral("RunScript1"), this, PM, QStringLiteral("Script Running"),
                   QStringLiteral("A script is currently executing and refreshing the project at this time may not "
                                  "read all of the updated details. Either wait for the script to complete or "
                                  "terminate the active script"),
                   bttOK);
        return;
    }
    // A refresh is already under way; a second would start another run for the same item.
    if (CurPMItem->RunStyle == rsRefreshData) return;
    CurPMItem->ScriptDisplay = sdAlways;
    // Load reads this style: it then skips the compare count and the log, which belong to a normal
    // run.
    CurPMItem->RunStyle = rsRefreshData;
    // The run replaces the run project, and its results with it, before the tab is told to wait: nothing may
    // point at them meanwhile.
    FocusTimer->stop();
    CloseGrid();
    Model->SetResults(nullptr);
    Total = 0;
    Project = nullptr;
    if (fDCItems) fDCItems->FProject = nullptr;
    // A host that handles the refresh itself replaces the messages below.
    if (OnRefresh) {
        OnRefresh(FromAction);
        return;
    }
    if (FromAction) BroadcastToForms(MakeMessageRec(ZM_CloseItemTabs, 2, CurPMItem->ID), false);
    PostToProjectManager(MakeMessageRec(ZM_RunAgain, 0, CurPMItem->ID));
}

// True lets the tab close. ChangingFocus stays set in that case, so no further table is loaded; it
// is cleared only when the user decides to stay.
bool TfDataCompare::FormCloseQuery() {
    FocusTimer->stop();
    ChangingFocus = true;
    SaveLayout();
    if (!CurPMItem || !CurPMItem->DataScripting) {
        if (CurPMItem) CurPMItem->RunStyle = rsNormal;
        return true;
    }
    const int Answer =
        ShowMsgDlg(QStringLiteral("CloseScript2"), this, PM, QStringLiteral("Script Running"),
                   QStringLiteral("A script is currently executing and closing this tab will also terminate the script "
                                  "possibly leaving your database in an unexpected state. Are you sure you want to "
                                  "close now?"),
                   bttYesNo);
    if (CurPMItem) CurPMItem->RunStyle = rsNormal;
    // 6 is the answer that confirms closing: the script is told to stop before the tab goes.
    if (Answer == 6) {
        BroadcastToForms(MakeMessageRec(ZM_StopScript, 0, CurPMItem ? CurPMItem->ID : 0), false);
        return true;
    }
    ChangingFocus = false;
    return false;
}

void TfDataCompare::FormClose() {
    // A second call returns here, as when the destructor or an earlier close has already set the
    // flag.
    if (FClosed) return;
    FocusTimer->stop();
    ChangingFocus = true;
    try {
        // The grid goes before the results and the project are let go, because it points at both.
        CloseGrid();
        // The run project may already be gone: the list must not paint its results while events are processed.
        Model->SetResults(nullptr);
        Project = nullptr;
        QCoreApplication::processEvents();
        delete fBulkData;
        fBulkData = nullptr;
        delete fDCItems;
        fDCItems = nullptr;
        delete fAlerts;
        fAlerts = nullptr;
        Print.reset();
    } catch (...) {
        // Teardown: the form closes whatever freeing its data reports.
        LogSkipped("freeing the closing form's data", std::current_exception());
    }
    // Set even when freeing failed, so the teardown is not tried a second time.
    FClosed = true;
}

// Closing is not refused here; the question about a running script belongs to FormCloseQuery.
void TfDataCompare::closeEvent(QCloseEvent* Event) {
    FormClose();
    Event->accept();
}

void TfDataCompare::showEvent(QShowEvent* Event) {
    QWidget::showEvent(Event);
    if (FPending) return;
    // The heights as shown become the share that later resizes keep.
    FLastKnownFormHeight = pResults->height() - gpInfo->height();
    FLastKnownSpliiterPos = vtResults->height();
}

void TfDataCompare::resizeEvent(QResizeEvent* Event) {
    QWidget::resizeEvent(Event);
    // While results are awaited the strip and the split are hidden or covered, so they are left
    // alone.
    if (FPending) return;
    SetInfoLayout();
    KeepListShare();
    if (fDCItems) fDCItems->DoResize(vtResults->geometry());
    if (fBulkData && fBulkData->isVisible()) PlaceBulkDialog();
}

void TfDataCompare::KeepListShare() {
    // The pending layouts are applied first, as the heights read below would otherwise be those
    // from before the resize.
    if (layout()) layout()->activate();
    if (pResults->layout()) pResults->layout()->activate();
    const int Available = pResults->height() - gpInfo->height();
    if (Available <= 0) return;
    const int List = TDCResultLayout::ListHeight(FLastKnownSpliiterPos, FLastKnownFormHeight, Available);
    // The handle's own height is taken off, so that the two parts and the handle add up to what is
    // available.
    MainSplit->setSizes({List, std::max(0, Available - List - MainSplit->handleWidth())});
}

TDCResultLayout::TWidths TfDataCompare::ColumnWidths() const {
    TDCResultLayout::TWidths W{};
    for (int C = 0; C < TDCResultModel::ColumnCount; ++C)
        W[size_t(C)] = Header->sectionSize(C);
    return W;
}

void TfDataCompare::ApplyColumnWidths(const TDCResultLayout::TWidths& W) {
    const bool Was = FChangingColSize;
    FChangingColSize = true;
    // Sections that already have their width are skipped, which saves needless resize signals.
    for (int C = 0; C < TDCResultModel::ColumnCount; ++C)
        if (Header->sectionSize(C) != W[size_t(C)]) Header->resizeSection(C, W[size_t(C)]);
    FChangingColSize = Was;
}

void TfDataCompare::ListWidthChanged(int OldWidth) {
    if (FPending || !Live()) return;
    const int Sum = TDCResultLayout::Total(ColumnWidths()), Width = ListClientWidth();
    // Columns that fitted and no longer do are spread again; columns the user made wider than the list stay.
    if (Sum > Width && OldWidth >= Sum)
        SetEvenColumns();
    else if (Sum < Width)
        SpringColumns();
}

void TfDataCompare::SpringColumns() {
    if (!Live() || FChangingColSize) return;
    ApplyColumnWidths(TDCResultLayout::Spring(ColumnWidths(), ListClientWidth()));
}

void TfDataCompare::ColumnResized(int Column) {
    // Only the user's own dragging gets past this check. Without it the widths applied below would
    // come back here as new resizes.
    if (!Live() || FPending || FChangingColSize) return;
    ApplyColumnWidths(TDCResultLayout::AfterUserResize(ColumnWidths(), Column, ListClientWidth()));
}

void TfDataCompare::ChangeLayout(int /*Mode*/) {
    if (!Live() || FPending || !CurPMItem || !Project) return;
    FocusTimer->stop();
    if (CD) CD->hide();
    // Load fills the model again, so the list is emptied first.
    Model->SetResults(nullptr);
    // A new look of the same result: the run's log, On Completion lock and history script are not repeated.
    FRelayout = true;
    try {
        Load();
    } catch (...) {
        // The flag must not survive a failure, or the next real run would be taken for a mere
        // change of look.
        FRelayout = false;
        throw;
    }
    FRelayout = false;
    if (pDetails->layout()) pDetails->layout()->activate();
    MakeFirstFocusNode(true);
}

void TfDataCompare::ChangeGroupStyle(int NewStyle) {
    // Nothing is rebuilt when SetGroupStyle reports that the style was not changed.
    if (!CompareLayout || !TDCResultLayout::SetGroupStyle(*CompareLayout, NewStyle)) return;
    ChangeLayout(0);
    ApplyFilter();
}

void TfDataCompare::ExpandContract(int Style) {
    for (int Row = 0; Row < Model->rowCount(); ++Row) {
        const QModelIndex I = Model->index(Row, 0);
        // The new state may depend on the old one, so each row's present state is passed along.
        vtResults->setExpanded(I, TDCResultLayout::ExpandedAfter(Style, vtResults->isExpanded(I)));
    }
}

void TfDataCompare::SaveLayoutToDisk(bool /*MakeDefault*/) {
    SaveLayout();
}

void TfDataCompare::PlaceBulkDialog() {
    if (!fBulkData) return;
    if (layout()) layout()->activate();
    const QRect R = pResults->geometry();
    // A results panel of 1200 by 600 gives a dialog of 800 by 540, placed 200 from its left and 30
    // from its top edge.
    const int W = std::min(800, int(R.width() * 0.8)), H = std::min(570, int(R.height() * 0.9));
    fBulkData->setGeometry(R.left() + (R.width() - W) / 2, R.top() + (R.height() - H) / 2, W, H);
}

bool TfDataCompare::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == gpInfo && Event->type() == QEvent::Resize) {
        if (!FPending && Live()) SetInfoLayout();
        // The event is only observed, so the strip still handles its own resize.
        return false;
    }
    if (Watched == vtResults && Event->type() == QEvent::KeyPress) {
        auto* K = static_cast<QKeyEvent*>(Event);
        if (K->key() == Qt::Key_Space) {
            // The key is used up even while a script is generated, so the tree does not act on it
            // either.
            if (!ScriptingActive) CheckSelectedRows(0);
            return true;
        }
        if (K->key() == Qt::Key_F3) {
            DoFind(true, false);
            return true;
        }
    }
    if (Watched == vtResults->viewport()) {
        if (Event->type() == QEvent::Resize) {
            // The list's own client width, which a tab shown for the first time knows only now.
            auto* R = static_cast<QResizeEvent*>(Event);
            if (!FPending) {
                // A change of height alone leaves the columns as they are.
                if (R->size().width() != R->oldSize().width()) ListWidthChanged(R->oldSize().width());
                if (fDCItems) fDCItems->DoResize(vtResults->geometry());
                SetStatus(true);
            }
        } else if (Event->type() == QEvent::MouseButtonRelease) {
            auto* M = static_cast<QMouseEvent*>(Event);
            const QPoint At = M->position().toPoint();
            const QModelIndex I = vtResults->indexAt(At);
            // Clicks with Ctrl or Shift only select rows and do not toggle checks.
            if (I.isValid() && M->button() == Qt::LeftButton && M->modifiers() == Qt::NoModifier) {
                const int Col = I.column();
                if (TDCResultModel::ClassOfColumn(Col) != 0) {
                    if (ScriptingActive) {
                        // Called once for the clicked row, so the read-only note appears once and
                        // not for each selected row.
                        ToggleCell(I.row(), Col);
                        return false;
                    }
                    QList<int> Rows;
                    for (const QModelIndex& S : vtResults->selectionModel()->selectedRows())
                        Rows << S.row();
                    // A click on a row outside the selection applies to that row alone; inside it,
                    // the whole selection is toggled.
                    if (!Rows.contains(I.row())) Rows = {I.row()};
                    for (int R : Rows)
                        ToggleCell(R, Col);
                } else if (Col == TDCResultModel::colOptions) {
                    // Options are changed for the clicked row only, whatever is selected.
                    ToggleCell(I.row(), Col, OptionIconAt(At));
                }
            }
        } else if (Event->type() == QEvent::ToolTip) {
            auto* H = static_cast<QHelpEvent*>(Event);
            const QModelIndex I = vtResults->indexAt(H->pos());
            if (I.isValid() && I.column() == TDCResultModel::colOptions) {
                if (const TDC_Result* R = Model->Result(I.row())) {
                    // Each picture in the cell has its own hint, so the hint is chosen by
                    // position. Returning true keeps the view from showing the cell's general tool
                    // tip instead.
                    const QString Hint = TDCResultModel::CellHint(*R, I.column(), OptionIconAt(H->pos()));
                    if (Hint.isEmpty())
                        QToolTip::hideText();
                    else
                        QToolTip::showText(H->globalPos(), Hint, vtResults);
                }
                return true;
            }
        }
    }
    if (Watched == Header->viewport() && Event->type() == QEvent::MouseButtonRelease) {
        auto* M = static_cast<QMouseEvent*>(Event);
        const int X = M->position().toPoint().x();
        const int Col = Header->logicalIndexAt(X);
        // The position is turned into one relative to the section, which is what HeaderClick
        // expects.
        if (Col >= 0 && M->button() == Qt::LeftButton) HeaderClick(Col, X - Header->sectionViewportPosition(Col));
    }
    return QWidget::eventFilter(Watched, Event);
}

void TfDataCompare::Note(const QString& Text, TNoteKind Kind) {
    // Keeps the text of the latest note after it has left the screen.
    LastNote = Text;
    ShowNoteMsg(this, Text, QPixmap(), 10000, true, Kind);
}

// Messages are handled in two stages. The first switch takes those that must work while results
// are awaited or that may come without this item's ID. What is left must be for this item and
// arrive when its results are shown.
void TfDataCompare::HandleMessage(TMessageRec& M) {
    if (!Live() || !CurPMItem) return;
    const bool Own = IsForItem(M, CurPMItem->ID);
    try {
        switch (M.Msg) {
        case ZM_RunState:
            if (!Own) return;
            if (CurPMItem->DataRunning && DimForm) {
                DimForm->UpdateWaitMsg(CurPMItem->UpdateMsg.isEmpty() ? QStringLiteral("Waiting for results..")
                                                                      : CurPMItem->UpdateMsg);
            } else if (CurPMItem->GeneratingScript && !CurPMItem->UpdateMsg.isEmpty()) {
                lStatus->setText(CurPMItem->UpdateMsg);
                lStatus->show();
                lFilterHint->hide();
            } else if (!FPending) {
                // Neither waiting nor generating: the script is over, and the list may be changed
                // again.
                ScriptingActive = false;
                lStatus->hide();
                lFilterHint->show();
            }
            return;
        case ZM_ScriptTabClosed:
            if (Own) ScriptTabClosed();
            return;
        case ZM_EditorSaved:
            if (!FPending) RefreshTabCaption();
            return;
        case ZM_TabClosing:
            if (M.WParam == ttDataScript) {
                lStatus->hide();
                lStatus->clear();
                lFilterHint->show();
            }
            return;
        case ZM_DataReportFinished:
            // Without a report builder there is no report to finish.
            if (Own && Print) ReportThreadDone();
            return;
        case ZM_MainResized:
            // The main window's own broadcast: no item.
            if (fBulkData && fBulkData->isVisible()) PlaceBulkDialog();
            return;
        default:
            break;
        }
        if (!Own || FPending) return;
        switch (M.Msg) {
        case ZM_TabActivated:
            if (Model->Total() > 0) MakeFirstFocusNode(false);
            break;
        case DataCompareMsg::Export:
            ExportRequest(int(M.WParam));
            break;
        case ZM_ScriptFinished:
            DoneScript(int(M.WParam));
            break;
        case ZM_DataReport:
            PrintData();
            break;
        case ZM_CompletionDone:
            // Ends the lock that Load set for the On Completion steps.
            LockForOmComp(true);
            SetInfoLayout();
            break;
        case ZM_BulkExport:
            BulkDataByOnComp();
            break;
        case ZM_CompletionStatus:
            if (Project && Project->OnCompletion() && Project->OnCompletion()->Active && lDoingOC->isVisible())
                lDoingOC->setText(M.Text);
            break;
        case ZM_DropReportData:
            ClearPrintData();
            break;
        case ZM_RunFilter:
            // The filter may have hidden the focused table, so the focus is settled again
            // afterwards.
            ApplyFilter();
            MakeFirstFocusNode(false);
            break;
        default:
            break;
        }
    } catch (const std::exception&) {
        // An error in one message is recorded without a dialog and does not reach the sender.
        PostSilentError(QStringLiteral("Data Compare"), std::current_exception());
    }
}
