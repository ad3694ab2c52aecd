/*
 * Shows the two sides of a compared database object, either as texts in a compare panel or as two
 * grids with a marker column between them. Initialise takes the options and script managers, Load
 * takes the texts and the result, and TabBarTabSelected then fills the page of the chosen tab. The
 * grid models hold no rows: they ask GridRowCount, RowItem, RowStatus and CellText, which read
 * FCR, FCompareState and FCurrentDisplayMode, so these must be set before a model is reset. The
 * result is read again at each repaint and has to stay valid until the next Load. MenuToLayout
 * writes menu changes back to the layout.
 */
#include "ui/compare/compare_display.h"

#include "compare/script_manager.h"
#include "compare/script_steps.h"
#include "core/base/errors.h"
#include "core/model/base_table.h"
#include "core/model/column.h"
#include "core/model/compare_results.h"
#include "core/model/constraint.h"
#include "core/model/general_definition.h"
#include "core/model/permission.h"
#include "core/options/compare_options.h"
#include "core/options/options.h"
#include "core/options/table_options.h"
#include "core/project/closing_flags.h"
#include "core/project/message_bus.h"
#include "core/settings/system_layout_cfg.h"
#include "core/settings/system_settings.h"
#include "widgets/editor/zelvo_cmp_panel.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QColor CenterBack(0xF4, 0xFA, 0xFF);
const QColor RowChanged(0xEE, 0xFB, 0xD2);
const QColor RowMissing(0xF5, 0xF5, 0xF5);
const QColor ExceptionColor(0xFF, 0x13, 0x00);
const QColor FindMissColor(0xFF, 0xC1, 0xC1);

struct TTabDef {
    const char* Caption;
    TGridDisplayMode Mode;
};

// The index in this table is a tab's identifier. It is kept as the tab's data, FTotals is read at
// identifier minus 1, and the stored tab order has one digit per identifier, so moving an entry
// shifts the counts and the meaning of saved orders. The number 8 is repeated in the constructor,
// ApplyTabsOrder and SaveTabsOrder.
const TTabDef TabDefs[8] = {{"SQL", gdmNA},
                            {"Columns", gdmColumn},
                            {"Indexes", gdmIndex},
                            {"Foreign Keys", gdmForeignKey},
                            {"Constraints", gdmConstraint},
                            {"Triggers", gdmTriggers},
                            {"Properties", gdmProperty},
                            {"Permissions", gdmPermission}};

bool IsFileTable(const TBasicObject* O) {
    return O && O->ClassName() == u"TSQLFileTable";
}

// Gives null both for a null object and for one that is not a table, so callers can pass a missing
// side without testing it first.
TBaseTable* AsTable(TBasicObject* O) {
    return dynamic_cast<TBaseTable*>(O);
}

QString LowerIf(const QString& S, bool Lower) {
    return Lower ? S.toLower() : S;
}

// Reads a property by name through the class's property information. A missing object or a class
// without that property gives an empty text, which lets IndexTypeText ask for a property that not
// every index class has to have.
QString PublishedText(const TBasicObject* O, const char* Name) {
    if (!O) return QString();
    const TPropInfo* P = O->ClassType()->FindProp(QString::fromLatin1(Name));
    return P ? P->GetText(O) : QString();
}

// The check images and row markers of the grids.
QPixmap GridImage(int Kind) {
    // Kinds 1 to 3 are the values RowStatus returns, and TCenterColumn passes them on unchanged;
    // 35 and 36 are used for the check columns. Another number leaves the picture transparent.
    QPixmap Pix(16, 16);
    Pix.fill(Qt::transparent);
    QPainter P(&Pix);
    P.setRenderHint(QPainter::Antialiasing);
    switch (Kind) {
    case 36: // true: a tick
        P.setPen(QPen(QColor(0x2E, 0x8B, 0x28), 2.4));
        P.drawLine(3, 8, 7, 12);
        P.drawLine(7, 12, 13, 4);
        break;
    case 35: // false: a small dash
        P.setPen(QPen(QColor(0x90, 0x90, 0x90), 2));
        P.drawLine(5, 8, 11, 8);
        break;
    case 1: // only in the target
        P.setBrush(QColor(0x75, 0x75, 0xFF));
        P.setPen(Qt::NoPen);
        P.drawPolygon(QPolygon({QPoint(12, 3), QPoint(4, 8), QPoint(12, 13)}));
        break;
    case 2: // only in the source
        P.setBrush(QColor(0x50, 0xC5, 0x2E));
        P.setPen(Qt::NoPen);
        P.drawPolygon(QPolygon({QPoint(4, 3), QPoint(12, 8), QPoint(4, 13)}));
        break;
    case 3: // modified
        P.setPen(QPen(QColor(0xFF, 0x80, 0x00), 2));
        P.drawLine(3, 6, 13, 6);
        P.drawLine(3, 11, 13, 11);
        P.drawLine(11, 3, 5, 14);
        break;
    default:
        break;
    }
    return Pix;
}

// Column 2 is "Null" among the columns and "Unique" among the indexes. ModeColumns, CellText and
// this test have to agree on that position, because CellText returns "1" or "0" there and the
// model turns it into a picture.
bool IsCheckColumn(TGridDisplayMode Mode, int Col) {
    return (Mode == gdmColumn || Mode == gdmIndex) && Col == 2;
}

} // namespace

QString IndexTypeText(const TIndex* Index) {
    if (!Index) return QString();
    switch (Index->IndexType) {
    case itPrimary:
        return QStringLiteral("Primary Key");
    case itIndex: {
        // The prefix goes before both a statistic and an index: a non clustered index with a
        // filter definition reads "Filtered Non Clustered Index".
        QString S = PublishedText(Index, "FilterDefinition").isEmpty() ? QString() : QStringLiteral("Filtered ");
        if (Index->Statistic)
            S += QStringLiteral("Statistic");
        else
            S += Index->IsClustered ? QStringLiteral("Clustered Index") : QStringLiteral("Non Clustered Index");
        return S;
    }
    case itPXML:
    case itXML: {
        // An empty secondary type marks the primary XML index; with the type PATH, for example,
        // the text is "Secondary XML Index on PATH".
        const QString Secondary = PublishedText(Index, "XMLSecondaryType");
        return Secondary.isEmpty() ? QStringLiteral("Primary XML Index")
                                   : QStringLiteral("Secondary XML Index on ") + Secondary;
    }
    case itSpatial:
        return QStringLiteral("Spatial");
    case itColumnStore:
        return QStringLiteral("Column Store");
    case itClusterColumnStore:
        return QStringLiteral("Clustered Column Store");
    case itHashIndex:
        return QStringLiteral("Hash Index");
    default:
        return QString();
    }
}

// One grid's rows over the display's lookup.
class TCompareGridModel : public QAbstractTableModel {
public:
    // Side 0 is the source and 1 the target, the same numbers that SideObject, RowItem and
    // CellText take. The display is the model's parent as well as its data source.
    TCompareGridModel(TfCompareDisplay* Display, int Side)
        : QAbstractTableModel(Display), FDisplay(Display), FSide(Side) {}

    // The view drops what it knew and asks for rows and columns again. The row count comes from
    // the display's current mode and not from FMode, so SetGridMode sets that mode before it calls
    // this.
    void Reset(TGridDisplayMode Mode) {
        beginResetModel();
        FMode = Mode;
        FColumns = TfCompareDisplay::ModeColumns(Mode);
        endResetModel();
    }
    TGridDisplayMode Mode() const { return FMode; }

    // The table is flat: a valid parent is a cell, and cells have no children.
    int rowCount(const QModelIndex& Parent) const override { return Parent.isValid() ? 0 : FDisplay->GridRowCount(); }
    int columnCount(const QModelIndex& Parent) const override { return Parent.isValid() ? 0 : int(FColumns.size()); }

    QVariant headerData(int Section, Qt::Orientation O, int Role) const override {
        if (O == Qt::Horizontal && Role == Qt::DisplayRole && Section < FColumns.size()) return FColumns.at(Section);
        return QVariant();
    }

    QVariant data(const QModelIndex& Index, int Role) const override {
        // Views call this while they paint, and an exception must not travel through Qt's event
        // handling, so a failing cell is logged and left blank.
        try {
            const int Row = Index.row(), Col = Index.column();
            switch (Role) {
            case Qt::DisplayRole:
                // No text here, or the "1" or "0" would be shown beside the picture.
                if (IsCheckColumn(FMode, Col)) return QVariant();
                return FDisplay->CellText(Row, Col, FSide);
            case Qt::DecorationRole:
                // A side without the item shows an empty cell, not the dash that stands for false.
                if (!IsCheckColumn(FMode, Col) || !FDisplay->RowItem(Row, FSide)) return QVariant();
                return GridImage(FDisplay->CellText(Row, Col, FSide) == u"1" ? 36 : 35);
            case Qt::BackgroundRole: {
                const int S = FDisplay->RowStatus(Row);
                // A row that is on one side only is coloured differently in the two grids. Status
                // 2, only in the source, gives RowChanged in the source grid and RowMissing in the
                // target grid; status 1 gives the reverse. A modified row, status 3, has
                // RowChanged in both.
                if (S == 3 || S == (FSide == 0 ? 2 : 1)) return RowChanged;
                if (S != 0) return RowMissing;
                return QVariant();
            }
            case Qt::ForegroundRole:
                if (FDisplay->CellDiffers(Row, Col)) return ExceptionColor;
                return QVariant();
            case Qt::TextAlignmentRole:
                if (IsCheckColumn(FMode, Col)) return int(Qt::AlignCenter);
                return int(Qt::AlignLeft | Qt::AlignVCenter);
            default:
                return QVariant();
            }
        } catch (const std::exception& E) {
            LogSkipped("a cell of the compare grid", E);
            return QVariant();
        }
    }

private:
    TfCompareDisplay* FDisplay;
    int FSide;
    TGridDisplayMode FMode = gdmNA;
    QStringList FColumns;
};

namespace {

// The column between the grids: the status marker of every visible row.
class TCenterColumn : public QWidget {
public:
    TCenterColumn(TfCompareDisplay* Display, QWidget* Parent) : QWidget(Parent), FDisplay(Display) {
        setFixedWidth(20);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter P(this);
        P.fillRect(rect(), CenterBack);
        // Row positions are taken from the source grid alone. They fit the target grid too because
        // the scroll bars are linked and both grids start with the same row height.
        QTableView* Grid = FDisplay->gridColumnsSrc;
        const int HeaderH = Grid->horizontalHeader()->height();
        const bool HScroll = FDisplay->gridColumnsSrc->horizontalScrollBar()->maximum() > 0 ||
                             FDisplay->gridColumnsTgt->horizontalScrollBar()->maximum() > 0;
        // The header strip is kept free, and with a horizontal scroll bar in either grid the
        // lowest 12 pixels are too, so a half-scrolled row does not draw its marker there.
        P.setClipRect(QRect(0, HeaderH, width(), height() - HeaderH + (HScroll ? -12 : 4)));
        const int Rows = FDisplay->GridRowCount();
        // rowAt gives -1 when there is no row at the top, and then the loop does not start.
        for (int R = Grid->rowAt(0); R >= 0 && R < Rows; ++R) {
            const int Top = Grid->rowViewportPosition(R);
            if (Top > Grid->viewport()->height()) break;
            const int S = FDisplay->RowStatus(R);
            if (S < 1 || S > 3) continue;
            // Row positions count from the viewport, which begins below the header, so its height
            // is added. In a row of 22 pixels the 16 pixel marker sits (22 - 16) / 2 = 3 pixels
            // below the row's top.
            P.drawPixmap(0, Top + (Grid->rowHeight(R) - 16) / 2 + HeaderH, GridImage(S));
        }
    }

private:
    TfCompareDisplay* FDisplay;
};

// The Null and Unique cells: the image centred, 3 pixels below the top, over an inset mark when the sides differ.
class TCheckCellDelegate : public QStyledItemDelegate {
public:
    TCheckCellDelegate(TfCompareDisplay* Display, QObject* Parent) : QStyledItemDelegate(Parent), FDisplay(Display) {}

    void paint(QPainter* P, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
        if (!IsCheckColumn(FDisplay->CurrentDisplayMode(), Index.column())) {
            QStyledItemDelegate::paint(P, Option, Index);
            return;
        }
        // The base painting is skipped for these cells, so the row's background has to be filled
        // here; otherwise a check cell would stand out from its row.
        const QVariant Back = Index.data(Qt::BackgroundRole);
        if (Back.canConvert<QColor>()) P->fillRect(Option.rect, Back.value<QColor>());
        // The mark leaves 12 pixels at the left and right, 6 above and 5 below: in a cell of 50 by
        // 22 it is 26 by 11. The picture is drawn afterwards, on top of it.
        if (FDisplay->CellDiffers(Index.row(), Index.column()))
            P->fillRect(Option.rect.adjusted(12, 6, -12, -5), QColor(0xC4, 0x45, 0x09));
        const QPixmap Pix = Index.data(Qt::DecorationRole).value<QPixmap>();
        if (!Pix.isNull())
            P->drawPixmap(Option.rect.left() + (Option.rect.width() - Pix.width()) / 2, Option.rect.top() + 3, Pix);
    }

private:
    TfCompareDisplay* FDisplay;
};

QToolButton* CloseButton(QWidget* Parent, const QString& Hint) {
    auto* B = new QToolButton(Parent);
    B->setText(QStringLiteral("\u00D7"));
    B->setAutoRaise(true);
    B->setToolTip(Hint);
    return B;
}

} // namespace

// Builds both pages, the menu and the wiring with no object to show; the texts and rows come with
// Load. Several handlers are lambdas that read members when they run, which is why the grids'
// context menu can name popOptions before it is created further down.
TfCompareDisplay::TfCompareDisplay(QWidget* Parent) : QWidget(Parent) {
    setObjectName(QStringLiteral("fCompareDisplay"));
    QFont F(QStringLiteral("Calibri"));
    F.setPointSize(9);
    setFont(F);
    setAutoFillBackground(true);
    QPalette Pal = palette();
    Pal.setColor(QPalette::Window, Qt::white);
    setPalette(Pal);

    auto* Main = new QVBoxLayout(this);
    Main->setContentsMargins(0, 0, 0, 0);
    Main->setSpacing(0);
    auto* Bar = new QHBoxLayout;
    Bar->setContentsMargins(0, 0, 0, 0);
    TabBar = new QTabBar(this);
    TabBar->setObjectName(QStringLiteral("TabBar"));
    TabBar->setMovable(true);
    TabBar->setTabsClosable(false);
    TabBar->setExpanding(false);
    TabBar->setDrawBase(false);
    for (int I = 0; I < 8; ++I) {
        const int Index = TabBar->addTab(QString::fromLatin1(TabDefs[I].Caption));
        // Tabs can be dragged, so a position says nothing about the content. The identifier kept
        // here does, and GetTabItem finds the position back from it.
        TabBar->setTabData(Index, I);
    }
    bOptions = new QToolButton(this);
    bOptions->setObjectName(QStringLiteral("bOptions"));
    bOptions->setText(QStringLiteral("\u2630"));
    bOptions->setToolTip(tr("Display options"));
    bOptions->setAutoRaise(true);
    Bar->addWidget(TabBar, 1);
    Bar->addWidget(bOptions);
    Main->addLayout(Bar);

    PageList = new QStackedWidget(this);
    PageList->setObjectName(QStringLiteral("PageList"));
    Main->addWidget(PageList, 1);

    // The SQL page: title bar, extended-text bar, the compare panel, the find bar.
    pSQL = new QWidget(PageList);
    pSQL->setObjectName(QStringLiteral("pSQL"));
    auto* SqlLayout = new QVBoxLayout(pSQL);
    SqlLayout->setContentsMargins(0, 0, 0, 0);
    SqlLayout->setSpacing(0);
    pTitle = new QWidget(pSQL);
    pTitle->setObjectName(QStringLiteral("pTitle"));
    pTitle->setFixedHeight(20);
    // The two titles are in no layout: DoAResize places them, and has to be called when the width
    // of the bar changes.
    lSourceTitle = new QLabel(pTitle);
    lTargetTitle = new QLabel(pTitle);
    lSourceTitle->setObjectName(QStringLiteral("lSourceTitle"));
    lTargetTitle->setObjectName(QStringLiteral("lTargetTitle"));
    lSourceTitle->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QLabel* L : {lSourceTitle, lTargetTitle})
        L->setStyleSheet(QStringLiteral("color: #575757"));
    auto* bHideTitle = CloseButton(pTitle, QString());
    bHideTitle->setObjectName(QStringLiteral("bHideTitle"));
    bHideTitle->setGeometry(0, 2, 16, 16);
    SqlLayout->addWidget(pTitle);

    pExtendInfo = new QWidget(pSQL);
    pExtendInfo->setObjectName(QStringLiteral("pExtendInfo"));
    pExtendInfo->setStyleSheet(QStringLiteral("#pExtendInfo { background: #FFFFF4 }"));
    auto* ExtLayout = new QHBoxLayout(pExtendInfo);
    ExtLayout->setContentsMargins(2, 1, 2, 1);
    eExtSource = new QLineEdit(pExtendInfo);
    eExtTarget = new QLineEdit(pExtendInfo);
    eExtSource->setObjectName(QStringLiteral("eExtSource"));
    eExtTarget->setObjectName(QStringLiteral("eExtTarget"));
    QFont Courier(QStringLiteral("Courier New"));
    Courier.setStyleHint(QFont::TypeWriter);
    for (QLineEdit* E : {eExtSource, eExtTarget}) {
        E->setReadOnly(true);
        E->setFont(Courier);
    }
    eExtSource->setStyleSheet(QStringLiteral("background: #F3FEE7"));
    eExtTarget->setStyleSheet(QStringLiteral("background: #EDF8FE"));
    auto* bCloseExtend = CloseButton(pExtendInfo, tr("Close extended display"));
    bCloseExtend->setObjectName(QStringLiteral("bCloseExtend"));
    ExtLayout->addWidget(eExtSource);
    ExtLayout->addWidget(eExtTarget);
    ExtLayout->addWidget(bCloseExtend);
    SqlLayout->addWidget(pExtendInfo);
    pExtendInfo->hide();

    defCompare = new TZelvoCmpPanel(pSQL);
    defCompare->setObjectName(QStringLiteral("defCompare"));
    defCompare->SetReadOnly(true);
    defCompare->SetGraphWidth(15);
    defCompare->SetCenterColor(CenterBack);
    defCompare->DiffModLineCol = QColor(0xE7, 0xFA, 0xDA);
    defCompare->DiffAddLineCol = QColor(0xF5, 0xF5, 0xF5);
    defCompare->DiffDelLineCol = QColor(0xF5, 0xF5, 0xF5);
    defCompare->DiffHighLineCol = QColor(0xC9, 0xF7, 0xA8);
    // 0x00BBGGRR values.
    defCompare->GraphOptions.LeftEmpty = 0x2EC550;
    defCompare->GraphOptions.RightEmpty = 0xFF7575;
    defCompare->GraphOptions.Different = 0x0080FF;
    defCompare->GraphOptions.Scroller = 0xB8E2E1;
    defCompare->SearchHighlightBack = QColor(0xA6, 0xD1, 0xFD);
    defCompare->SearchHighlightFore = Qt::black;
    defCompare->SetTabWidth(8);
    for (TZelvoEdit* E : {defCompare->EditorLeft, defCompare->EditorRight})
        E->SetExceptionColor(ExceptionColor);
    SqlLayout->addWidget(defCompare, 1);

    pFind = new QWidget(pSQL);
    pFind->setObjectName(QStringLiteral("pFind"));
    pFind->setStyleSheet(QStringLiteral("#pFind { background: #D7F2FD }"));
    pFind->setAttribute(Qt::WA_StyledBackground);
    auto* FindLayout = new QHBoxLayout(pFind);
    FindLayout->setContentsMargins(4, 2, 4, 2);
    eFind = new QLineEdit(pFind);
    eFind->setObjectName(QStringLiteral("eFind"));
    eFind->setPlaceholderText(tr("Search"));
    // Enter in the search box is handled in eventFilter, which starts the forward search.
    eFind->installEventFilter(this);
    auto* bDown = new QPushButton(tr("Find next"), pFind);
    auto* bUp = new QPushButton(tr("Find Previous"), pFind);
    bDown->setObjectName(QStringLiteral("bDown"));
    bUp->setObjectName(QStringLiteral("bUp"));
    cbCasesensitive = new QCheckBox(tr("Case sensitive"), pFind);
    cbWhole = new QCheckBox(tr("Whole words"), pFind);
    cbUseRegEx = new QCheckBox(tr("Use RegEx"), pFind);
    cbUseRegEx->setToolTip(tr("Search using regular expressions"));
    auto* bCloseFind = CloseButton(pFind, QString());
    bCloseFind->setObjectName(QStringLiteral("bCloseFind"));
    for (QWidget* W : std::initializer_list<QWidget*>{eFind, bDown, bUp, cbCasesensitive, cbWhole, cbUseRegEx})
        FindLayout->addWidget(W);
    FindLayout->addStretch(1);
    FindLayout->addWidget(bCloseFind);
    SqlLayout->addWidget(pFind);
    pFind->hide();
    PageList->addWidget(pSQL);

    // The grid page.
    pColumns = new QWidget(PageList);
    pColumns->setObjectName(QStringLiteral("pColumns"));
    auto* GridLayout = new QHBoxLayout(pColumns);
    GridLayout->setContentsMargins(0, 0, 0, 0);
    GridLayout->setSpacing(0);
    gridColumnsSrc = new QTableView(pColumns);
    gridColumnsTgt = new QTableView(pColumns);
    gridColumnsSrc->setObjectName(QStringLiteral("gridColumnsSrc"));
    gridColumnsTgt->setObjectName(QStringLiteral("gridColumnsTgt"));
    FModelSrc = new TCompareGridModel(this, 0);
    FModelTgt = new TCompareGridModel(this, 1);
    gridColumnsSrc->setModel(FModelSrc);
    gridColumnsTgt->setModel(FModelTgt);
    pCenterCol = new TCenterColumn(this, pColumns);
    pCenterCol->setObjectName(QStringLiteral("pCenterCol"));
    for (QTableView* G : {gridColumnsSrc, gridColumnsTgt}) {
        G->setFont(F);
        G->verticalHeader()->hide();
        G->verticalHeader()->setDefaultSectionSize(22);
        G->setSelectionBehavior(QAbstractItemView::SelectRows);
        G->setShowGrid(false);
        G->setStyleSheet(QStringLiteral("QTableView { gridline-color: #E0E0E0 } QHeaderView::section { background: "
                                        "#E6F7FF; color: #5B5B5B; font-family: Arial; border: none; border-right: "
                                        "1px solid #B4E4FE; border-bottom: 1px solid #B4E4FE; height: 20px }"));
        G->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
        G->setItemDelegate(new TCheckCellDelegate(this, G));
        G->viewport()->installEventFilter(this);
        G->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(G, &QWidget::customContextMenuRequested, this,
                [this, G](const QPoint& Pos) { popOptions->popup(G->viewport()->mapToGlobal(Pos)); });
    }
    GridLayout->addWidget(gridColumnsSrc, 1);
    GridLayout->addWidget(pCenterCol);
    GridLayout->addWidget(gridColumnsTgt, 1);
    PageList->addWidget(pColumns);
    // Each grid follows the other's scrolling.
    auto Follow = [this](QScrollBar* From, QScrollBar* To) {
        // The grids are linked in both directions without an endless loop, because a scroll bar
        // emits valueChanged only when its value really changes. The marker column has no scroll
        // bar of its own and is repainted instead.
        connect(From, &QScrollBar::valueChanged, To, &QScrollBar::setValue);
        connect(From, &QScrollBar::valueChanged, pCenterCol, qOverload<>(&QWidget::update));
    };
    Follow(gridColumnsSrc->verticalScrollBar(), gridColumnsTgt->verticalScrollBar());
    Follow(gridColumnsTgt->verticalScrollBar(), gridColumnsSrc->verticalScrollBar());
    Follow(gridColumnsSrc->horizontalScrollBar(), gridColumnsTgt->horizontalScrollBar());
    Follow(gridColumnsTgt->horizontalScrollBar(), gridColumnsSrc->horizontalScrollBar());

    // The options menu.
    popOptions = new QMenu(this);
    popOptions->setObjectName(QStringLiteral("popOptions"));
    auto Check = [this](const QString& Text) {
        QAction* A = popOptions->addAction(Text);
        A->setCheckable(true);
        return A;
    };
    mFind = popOptions->addAction(tr("&Find"));
    mFind->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    // TabBarTabSelected finds this separator as the second action of the menu, so an action added
    // before it would be hidden in its place on the grid tabs.
    QAction* Sep1 = popOptions->addSeparator();
    mShowLineNumbers = Check(tr("Show &Line Numbers"));
    mShowDiffsOnly = Check(tr("Show Differences &Only"));
    mShowGraphicOverview = Check(tr("Show &Graphic Overview"));
    mShowExtendedText = Check(tr("Show &Extended Text"));
    mShowTitle = Check(tr("Show Title"));
    mAllowMouseExtended = Check(tr("Allow &Mouse Extended"));
    popOptions->addSeparator();
    mIncreaseFontSize = popOptions->addAction(tr("&Increase Font Size"));
    mDecreaseFontSize = popOptions->addAction(tr("&Decrease Font Size"));
    mResetFontSize = popOptions->addAction(tr("&Reset Font Size"));
    popOptions->addSeparator();
    ShowWhitespace1 = Check(tr("Show &Special Characters"));
    mKeepHigh = Check(tr("Keep Filter Highlighting"));
    Sep1->setObjectName(QStringLiteral("Sep1"));

    // Takes the "not found" colour off the search box 5 seconds after the last failed search;
    // FindInBoth starts it.
    SrchTimer = new QTimer(this);
    SrchTimer->setInterval(5000);
    SrchTimer->setSingleShot(true);
    connect(SrchTimer, &QTimer::timeout, this, [this] { eFind->setStyleSheet(QString()); });

    // Wiring.
    connect(TabBar, &QTabBar::currentChanged, this, &TfCompareDisplay::TabBarTabSelected);
    // Moves made by the user are stored at once. Load puts the tabs in order with the bar's
    // signals blocked, so applying a stored order does not save it again.
    connect(TabBar, &QTabBar::tabMoved, this, [this] {
        SaveTabsOrder();
        if (SchemaCompare) SchemaCompare->SaveLayout(1);
    });
    connect(bOptions, &QToolButton::clicked, this,
            [this] { popOptions->popup(bOptions->mapToGlobal(QPoint(-5, bOptions->height()))); });
    connect(bHideTitle, &QToolButton::clicked, this, [this] {
        // setChecked does not emit triggered, so the menu action's own handler does not run: the
        // bar is hidden and the layout written here. The check mark must change first, because
        // MenuToLayout reads it.
        mShowTitle->setChecked(false);
        pTitle->hide();
        MenuToLayout();
    });
    connect(bCloseExtend, &QToolButton::clicked, this, [this] {
        pExtendInfo->hide();
        mShowExtendedText->setChecked(false);
        MenuToLayout();
    });
    connect(bCloseFind, &QToolButton::clicked, pFind, &QWidget::hide);
    connect(bDown, &QPushButton::clicked, this, [this] { FindInBoth(true); });
    connect(bUp, &QPushButton::clicked, this, [this] { FindInBoth(false); });
    connect(cbUseRegEx, &QCheckBox::toggled, this, [this](bool On) { FUseRegEx = On; });
    connect(mFind, &QAction::triggered, this, [this] {
        pFind->show();
        eFind->setFocus();
    });
    // The menu handlers are tied to triggered and not to toggled. Load sets the check marks from
    // the layout one after another, and with toggled each of them would write a half-updated menu
    // back into that same layout.
    connect(mShowLineNumbers, &QAction::triggered, this, [this](bool On) {
        defCompare->SetShowLineNums(On);
        MenuToLayout();
    });
    connect(mShowDiffsOnly, &QAction::triggered, this, [this] {
        defCompare->mSetDiff(mShowDiffsOnly);
        MenuToLayout();
    });
    connect(mShowGraphicOverview, &QAction::triggered, this, [this](bool On) {
        defCompare->ShowGraph(On);
        MenuToLayout();
    });
    connect(mShowExtendedText, &QAction::triggered, this, [this](bool On) {
        pExtendInfo->setVisible(On);
        MenuToLayout();
    });
    connect(mShowTitle, &QAction::triggered, this, [this](bool On) {
        pTitle->setVisible(On);
        MenuToLayout();
    });
    connect(mAllowMouseExtended, &QAction::triggered, this, [this](bool On) {
        ShowMouseOverExtText = On;
        MenuToLayout();
    });
    // A step of 0 returns to 9 points. Otherwise the size moves by one point and stays between 2
    // and 20: 19 still grows to 20 and 3 still shrinks to 2, and there it stops.
    auto GridFont = [this](int Delta) {
        for (QTableView* G : {gridColumnsSrc, gridColumnsTgt}) {
            QFont GF = G->font();
            const int Size = GF.pointSize();
            if (Delta == 0)
                GF.setPointSize(9);
            else if ((Delta > 0 && Size < 20) || (Delta < 0 && Size >= 3))
                GF.setPointSize(Size + Delta);
            G->setFont(GF);
        }
    };
    connect(mIncreaseFontSize, &QAction::triggered, this, [this, GridFont] {
        defCompare->Zoom(1);
        GridFont(1);
        MenuToLayout();
    });
    connect(mDecreaseFontSize, &QAction::triggered, this, [this, GridFont] {
        defCompare->Zoom(-1);
        GridFont(-1);
        MenuToLayout();
    });
    connect(mResetFontSize, &QAction::triggered, this, [this, GridFont] {
        defCompare->ZoomRevert();
        GridFont(0);
        MenuToLayout();
    });
    connect(ShowWhitespace1, &QAction::triggered, this, [this](bool On) {
        // Both editors get the same setting, so that spaces, tabs and line ends can be compared by
        // eye. Load sets the same two properties from the layout.
        for (TZelvoEdit* E : {defCompare->EditorLeft, defCompare->EditorRight}) {
            E->setWhitespaceVisibility(On ? QsciScintilla::WsVisible : QsciScintilla::WsInvisible);
            E->setEolVisibility(On);
        }
        MenuToLayout();
    });
    connect(mKeepHigh, &QAction::triggered, this, [this](bool On) {
        defCompare->ChangeClear(On);
        MenuToLayout();
    });
    // Carets and the extended text follow each other.
    for (TZelvoEdit* E : {defCompare->EditorLeft, defCompare->EditorRight}) {
        connect(E, &QsciScintilla::cursorPositionChanged, this, [this, E](int Line, int) {
            // FLastRow is shared by the two editors. A caret that moves within its line causes no
            // work, and Load sets it to -1 so that the first line of a new text counts as a
            // change.
            if (Line == FLastRow) return;
            FLastRow = Line;
            SyncCarets(E == defCompare->EditorLeft);
            ShowExtText(Line);
        });
        E->installEventFilter(this);
        E->viewport()->installEventFilter(this);
        // Without tracking, a widget gets mouse moves only while a button is held, and the
        // extended text could not follow the pointer.
        E->viewport()->setMouseTracking(true);
    }
    defCompare->OnHighlightRegEx = [](const QString& Pattern, const QString& Line) {
        TRegArray Out;
        const QRegularExpression Re(Pattern);
        // A pattern that does not compile highlights nothing.
        if (!Re.isValid()) return Out;
        auto It = Re.globalMatch(Line);
        while (It.hasNext()) {
            const auto M = It.next();
            // Matches of no length are left out, since they have nothing to colour: "a*" on "baa"
            // gives the one entry with start 1 and length 2.
            if (M.capturedLength() > 0) Out.append({int(M.capturedStart()), int(M.capturedLength())});
        }
        return Out;
    };
}

TfCompareDisplay::~TfCompareDisplay() {
    // The children outlive this part of the object while QWidget tears them down: nothing of theirs may call back.
    for (QObject* C : findChildren<QObject*>())
        C->disconnect(this);
    // eventFilter reads the editors, the grids and the search box, so it must not be called for
    // children that are destroyed after this point.
    for (TZelvoEdit* E : {defCompare->EditorLeft, defCompare->EditorRight}) {
        E->removeEventFilter(this);
        E->viewport()->removeEventFilter(this);
    }
    eFind->removeEventFilter(this);
    for (QTableView* G : {gridColumnsSrc, gridColumnsTgt}) {
        G->viewport()->removeEventFilter(this);
        // A grid with no model cannot ask TCompareGridModel for rows while it is torn down; such a
        // request would end in this display's own methods.
        G->setModel(nullptr);
    }
}

// The position of a heading is the Col that CellText answers for, so the two must be changed
// together. Modes without a grid give an empty list, the model then has no columns, and DoAResize
// passes over the grid.
QStringList TfCompareDisplay::ModeColumns(TGridDisplayMode Mode) {
    switch (Mode) {
    case gdmColumn:
        return {"Name", "Data Type", "Null", "Default", "Other Details"};
    case gdmIndex:
        return {"Index Name", "Columns", "Unique", "Type", "Other Details"};
    case gdmForeignKey:
        return {"Key Name", "Columns", "Reference Table", "Ref Columns", "Other Details"};
    case gdmConstraint:
        return {"Name", "Constraint Type", "Column/Check", "Other Details"};
    case gdmProperty:
        return {"Item", "Type", "Property Name", "Value"};
    case gdmPermission:
        return {"Action", "Protect Type", "User", "Column"};
    default:
        return {};
    }
}

void TfCompareDisplay::Initialise(TSchema*, TSchema*, TOptions* AOptions, TScriptManager* SrcScriptMgr,
                                  TScriptManager* TgtScriptMgr) {
    if (Closing()) return;
    FOptions = AOptions;
    // Without compare options the text compare ignores case, spaces and tabs, and the columns are
    // not taken in name order. Name order also needs the table options, and a missing set of those
    // counts as "no".
    if (TBaseCompareOptions* CO = AOptions ? AOptions->ReadCompareOptions() : nullptr) {
        defCompare->IgnoreCase = CO->IgnoreScriptCase();
        defCompare->IgnoreSpaces = CO->IgnoreSpaces();
        defCompare->IgnoreTabs = CO->IgnoreTabs();
        IgnoreCase = CO->IgnoreObjectNameCase();
        const TBaseTableOptions* TO = AOptions->ReadTableOptions();
        UseNameOrder = TO && TO->SortColumnsBy() == scColumnName;
    } else {
        defCompare->IgnoreCase = defCompare->IgnoreSpaces = defCompare->IgnoreTabs = true;
        UseNameOrder = false;
    }
    if (const TSystemSettings* S = ScriptSettings()) {
        // A tab width of zero or less is not taken over, so the 8 set by the constructor stays.
        if (S->ReadTabStops() > 0) defCompare->SetTabWidth(S->ReadTabStops());
        for (TZelvoEdit* E : {defCompare->EditorLeft, defCompare->EditorRight})
            E->setIndentationsUseTabs(S->ReadSQLDisplayTabs());
    }
    for (TZelvoEdit* E : {defCompare->EditorLeft, defCompare->EditorRight}) {
        E->setCaretLineVisible(true);
        E->setCaretLineBackgroundColor(QColor(0xF9, 0xF5, 0xF0));
        E->setPaper(Qt::white);
    }
    FSourceScriptManager = SrcScriptMgr;
    FTargetScriptManager = TgtScriptMgr;
    // These entries belong to the result shown before; SetGridMode collects them anew when the
    // constraints tab is opened.
    FConstraintResults.clear();
    // Makes the next Load open the tab with identifier 0, the first of TabDefs, instead of the one
    // used last.
    FLastTabSelected = 0;
}

bool TfCompareDisplay::Closing() const {
    return ProgramClosing() || ThreadClosing();
}

QStringList TfCompareDisplay::Lines(const QString& Text) const {
    if (Text.isEmpty()) return {};
    // CR LF stands first among the choices so that it counts as one break and not as two.
    static const QRegularExpression Breaks(QStringLiteral("\r\n|\n|\r"));
    QStringList L = Text.split(Breaks);
    // A break at the end of the text does not start another line: "a\r\nb\r\n" gives two lines.
    // Just one empty entry is dropped, so "a\n\n" keeps its empty second line.
    if (L.size() > 1 && L.last().isEmpty()) L.removeLast();
    return L;
}

// Null means either that no result is loaded or that the object is missing on that side; callers
// treat both alike.
TBasicObject* TfCompareDisplay::SideObject(int Side) const {
    return FCR ? (Side == 0 ? FCR->Source : FCR->Target) : nullptr;
}

// Counts the differing entries for the tab captions. Each kind has the slot of its tab identifier
// minus 1, and an entry that is changed, missing in the target or missing in the source counts
// once: 2 changed and 1 missing give 3. Two groups feed the constraints slot, which is why that
// one adds up, and why the array has to be zeroed first.
void TfCompareDisplay::CalcTotals() {
    FTotals.fill(0);
    if (!FCR) return;
    for (TPersistent* P : *FCR->Properties()) {
        auto* G = dynamic_cast<TCompareResultGroup*>(P);
        if (!G) continue;
        G->CalcTotals();
        const int Differing = G->TotalDifferent + G->TotalNotInTarget + G->TotalNotInSource;
        const QString& T = G->ObjectType;
        if (T == u"Columns") {
            // The columns can come a second time as a list in name order; that one is skipped here
            // so that its count does not replace the count of the ordinary list.
            if (!G->ColNamesList) FTotals[0] = Differing;
        } else if (T == u"Indexes")
            FTotals[1] = Differing;
        else if (T == u"Foreign Keys")
            FTotals[2] = Differing;
        else if (T == u"Constraints" || T == u"CheckConstraints")
            FTotals[3] += Differing;
        else if (T == u"Triggers")
            FTotals[4] = Differing;
        else if (T == u"Properties")
            FTotals[5] = Differing;
        else if (T == u"Permissions")
            FTotals[6] = Differing;
    }
}

// Takes over the texts and the result, then sets up tabs, menu and titles, and fills the page
// last, when everything the page depends on is in place. A standard exception on the way is logged
// and ends the filling, and what was set before it stays.
void TfCompareDisplay::Load(const QString& DefinitionA, const QString& DefinitionB, TCompareResult* aCR) {
    // No queued messages run here: a host closed meanwhile would free this display under the call.
    if (Closing()) return;
    FLoading = true;
    try {
        FLastRow = -1;
        FMasterDefSrc = DefinitionA;
        FMasterDefTgt = DefinitionB;
        FTotals.fill(0);
        FCR = aCR;
        defCompare->ClearSearchTerm();
        TBasicObject* Src = SideObject(0);
        TBasicObject* Tgt = SideObject(1);
        if (AsTable(Src) || AsTable(Tgt))
            CalcTotals();
        else if (FOptions && FOptions->ReadCompareOptions())
            defCompare->IgnoreSpaces = FOptions->ReadCompareOptions()->IgnoreSpaces();
        TCompareLayout* Layout = SchemaCompare ? SchemaCompare->CompareLayout() : nullptr;
        const bool Special = Layout && Layout->ShowSpecialChars;
        ShowWhitespace1->setChecked(Special);
        for (TZelvoEdit* E : {defCompare->EditorLeft, defCompare->EditorRight}) {
            E->setWhitespaceVisibility(Special ? QsciScintilla::WsVisible : QsciScintilla::WsInvisible);
            E->setEolVisibility(Special);
        }
        // The state tells the grid methods where rows come from: compare results for a pair,
        // otherwise the list of the one side present. With neither object it is lcsTarget, and
        // SideList then finds no table and the grids stay empty.
        FCompareState = Src && Tgt ? lcsBoth : Src ? lcsSource : lcsTarget;

        // The grid tabs need a table on each side that exists. A table against a missing target
        // qualifies; a source that is no TBaseTable leaves just the SQL tab. Without any result
        // the tabs are shown too, with empty grids.
        const bool Grids = !FCR || ((!Src || AsTable(Src)) && (!Tgt || AsTable(Tgt)) && !IsFileTable(Src));
        // Captions, order and current tab change several times below. With the signals on, each
        // change of tab would fill a page too early, and each move would store the order.
        const bool BlockTabs = TabBar->blockSignals(true);
        if (Grids) {
            for (int Pos = 0; Pos < TabBar->count(); ++Pos) {
                const int Id = TabBar->tabData(Pos).toInt();
                // The SQL tab has no count, so the slots begin with the identifier after it:
                // identifier 2, the indexes, reads FTotals[1] and with 4 differences shows
                // "Indexes (4)".
                const int Total = Id == tiSQL ? 0 : FTotals[size_t(Id - 1)];
                const QString Caption = QString::fromLatin1(TabDefs[Id].Caption);
                TabBar->setTabText(Pos, Total < 1 ? Caption : QStringLiteral("%1 (%2)").arg(Caption).arg(Total));
                const bool Hidden =
                    TabsMode == tmoMySQL && (Id == tiForeignKeys || Id == tiProperties || Id == tiPermissions);
                TabBar->setTabVisible(Pos, !Hidden);
            }
            ApplyTabsOrder();
            // The tab used last stays open from object to object, as long as it is visible for
            // this one; otherwise the SQL tab takes over.
            int Select = GetTabItem(FLastTabSelected);
            if (Select < 0 || !TabBar->isTabVisible(Select)) Select = GetTabItem(tiSQL);
            TabBar->setCurrentIndex(Select);
        } else {
            for (int Pos = 0; Pos < TabBar->count(); ++Pos) {
                const int Id = TabBar->tabData(Pos).toInt();
                TabBar->setTabText(Pos, QString::fromLatin1(TabDefs[Id].Caption));
                TabBar->setTabVisible(Pos, Id == tiSQL);
            }
            TabBar->setCurrentIndex(GetTabItem(tiSQL));
        }
        TabBar->blockSignals(BlockTabs);

        if (Layout) {
            mShowDiffsOnly->setChecked(Layout->ShowDiffsOnly);
            // Set before TabBarTabSelected is called at the end, because that call runs the
            // comparison this flag belongs to.
            defCompare->ShowOnlyDiffs = Layout->ShowDiffsOnly;
            if (Layout->ShowDiffsOnly)
                defCompare->ShowHint(QStringLiteral("  Displaying differences only"));
            else
                defCompare->HideHint();
            mShowLineNumbers->setChecked(Layout->ShowLineNums);
            defCompare->SetShowLineNums(Layout->ShowLineNums);
            mShowGraphicOverview->setChecked(Layout->ShowGraphic);
            defCompare->AutoGraph = Layout->ShowGraphic;
            defCompare->ShowGraph(Layout->ShowGraphic);
            mShowExtendedText->setChecked(Layout->ShowExtDetail);
            pExtendInfo->setVisible(Layout->ShowExtDetail);
            mShowTitle->setChecked(!Layout->HideTitle);
            mAllowMouseExtended->setChecked(Layout->ShowWithMouseOver);
            ShowMouseOverExtText = Layout->ShowWithMouseOver;
            mKeepHigh->setChecked(Layout->KeepHighlight);
            defCompare->ChangeClear(Layout->KeepHighlight);
        } else {
            mShowTitle->setChecked(true);
        }
        pFind->hide();
        // The next search starts at the top of the new text and not at the caret.
        FInitFind = true;
        pTitle->setVisible(mShowTitle->isChecked());
        UpdateTitles();
        // Called by hand, since the bar's signals were blocked, and since the current tab may be
        // the same as before and yet need the new content.
        TabBarTabSelected(TabBar->currentIndex());
    } catch (const std::exception& E) {
        // The display shows what it could fill.
        LogSkipped("filling the compare display", E);
    }
    FLoading = false;
}

void TfCompareDisplay::UpdateTitles() {
    const bool Switched = SchemaCompare && SchemaCompare->SwitchActive();
    // A switched compare swaps the words alone: the left title still names FCR->Source, now with
    // "Target: " before it.
    const QString SrcPrefix = Switched ? QStringLiteral("Target: ") : QStringLiteral("Source: ");
    const QString TgtPrefix = Switched ? QStringLiteral("Source: ") : QStringLiteral("Target: ");
    const QString Missing = QStringLiteral("Object not in database");
    TBasicObject* Src = SideObject(0);
    TBasicObject* Tgt = SideObject(1);
    lSourceTitle->setText(SrcPrefix + (Src ? Src->DisplayName() : Missing));
    lTargetTitle->setText(TgtPrefix + (Tgt ? Tgt->DisplayName() : Missing));
    DoAResize();
}

// The way back from identifier to position. It gives -1 for an unknown identifier, so callers
// either test the result or clamp it.
int TfCompareDisplay::GetTabItem(int AID) const {
    for (int Pos = 0; Pos < TabBar->count(); ++Pos)
        if (TabBar->tabData(Pos).toInt() == AID) return Pos;
    return -1;
}

void TfCompareDisplay::ApplyTabsOrder() {
    TCompareLayout* Layout = SchemaCompare ? SchemaCompare->CompareLayout() : nullptr;
    // A stored order with fewer than 8 characters cannot give each tab a place, so the tabs stay
    // as they are.
    if (!Layout || Layout->TabsOrder.size() < 8) return;
    // Identifiers by their stored position; a stable sort keeps creation order among equal digits.
    std::vector<int> Ids{0, 1, 2, 3, 4, 5, 6, 7};
    // Character N of the stored text is the position of identifier N. With "10234567" identifier 1
    // has position 0 and identifier 0 has position 1, so Columns comes first and SQL second.
    std::stable_sort(Ids.begin(), Ids.end(), [Layout](int A, int B) {
        return Layout->TabsOrder.at(A).digitValue() < Layout->TabsOrder.at(B).digitValue();
    });
    // Places are filled from left to right. A tab still to be placed lies at or to the right of
    // Pos, so a move never disturbs the places already filled.
    for (int Pos = 0; Pos < 8; ++Pos) {
        const int From = GetTabItem(Ids[size_t(Pos)]);
        if (From != Pos) TabBar->moveTab(From, Pos);
    }
}

void TfCompareDisplay::SaveTabsOrder() {
    TCompareLayout* Layout = SchemaCompare ? SchemaCompare->CompareLayout() : nullptr;
    if (!Layout) return;
    QString Order;
    // Writes the form that ApplyTabsOrder reads: one character per identifier, in identifier
    // order, holding its position. The clamp keeps each entry to a single digit, since a longer
    // one would shift those after it.
    for (int Id = 0; Id < 8; ++Id)
        Order += QString::number(std::clamp(GetTabItem(Id), 0, 9));
    Layout->TabsOrder = Order;
}

// Fills the page for the tab at this position and then shows it. SQL and triggers are both texts
// and share the compare panel; the other tabs share the two grids and differ in their mode. Load
// calls it directly, and the tab bar calls it when the user changes the tab.
void TfCompareDisplay::TabBarTabSelected(int Index) {
    if (Index < 0 || Closing()) return;
    try {
        const int Id = TabBar->tabData(Index).toInt();
        if (Id == tiSQL || Id == tiTriggers) {
            eExtSource->clear();
            eExtTarget->clear();
            if (Id == tiSQL) {
                defCompare->LeftText = Lines(FMasterDefSrc);
                defCompare->RightText = Lines(FMasterDefTgt);
            } else {
                auto Trig = [](TScriptManager* M, TBasicObject* O) {
                    // A side with no script manager or no table gives an empty text, so the other
                    // side's triggers appear against nothing.
                    return M && AsTable(O) ? M->Describe(O, tdTrigger) : QString();
                };
                defCompare->LeftText = Lines(Trig(FSourceScriptManager, SideObject(0)));
                defCompare->RightText = Lines(Trig(FTargetScriptManager, SideObject(1)));
            }
            // Set after the texts have been written: if writing a trigger throws, the mode is
            // still that of the page on view.
            FCurrentDisplayMode = Id == tiSQL ? gdmNA : gdmTriggers;
            defCompare->Compare();
            PageList->setCurrentWidget(pSQL);
        } else {
            SetGridMode(TabDefs[Id].Mode);
            PageList->setCurrentWidget(pColumns);
        }
        const bool Sql = Id == tiSQL;
        // These commands act on the compare panel of the SQL tab, so they are hidden on the other
        // tabs, together with the separator behind the first one.
        for (QAction* A : {mFind, mShowLineNumbers, mShowDiffsOnly, mShowGraphicOverview, mShowExtendedText, mShowTitle,
                           mAllowMouseExtended})
            A->setVisible(Sql);
        popOptions->actions().at(1)->setVisible(Sql);
        // Noted once the page is filled, so a tab that failed is not the one Load tries to reopen.
        FLastTabSelected = Id;
    } catch (const EZelvoError& E) {
        // A trigger text that cannot be written leaves the page as it was.
        LogSkipped("writing the trigger text", E);
    }
}

// Finds the result group that holds the rows of a mode. Null means that no result is loaded, that
// the mode has no group, or that the result lacks it; callers take this as a grid without rows.
TCompareResultGroup* TfCompareDisplay::ModeGroup(TGridDisplayMode Mode) const {
    if (!FCR) return nullptr;
    QString Name;
    switch (Mode) {
    case gdmColumn:
        Name = QStringLiteral("Columns");
        break;
    case gdmIndex:
        Name = QStringLiteral("Indexes");
        break;
    case gdmForeignKey:
        Name = QStringLiteral("Foreign Keys");
        break;
    case gdmConstraint:
        Name = QStringLiteral("Constraints");
        break;
    case gdmCheckCons:
        Name = QStringLiteral("CheckConstraints");
        break;
    case gdmProperty:
        Name = QStringLiteral("Properties");
        break;
    case gdmPermission:
        Name = QStringLiteral("Permissions");
        break;
    default:
        return nullptr;
    }
    QList<TCompareResultGroup*> Found;
    for (TPersistent* P : *FCR->Properties())
        if (auto* G = dynamic_cast<TCompareResultGroup*>(P); G && G->ObjectType == Name) Found << G;
    if (Found.isEmpty()) return nullptr;
    // There may be two column groups, one in name order and one not. With UseNameOrder off, the
    // first group not in name order is taken; with it on, the named one is taken if it has rows.
    // If none fits, the first group found is used, so the grid is not left empty for the sake of
    // the order.
    if (Mode == gdmColumn) {
        // The name-ordered list only when asked for and present.
        for (TCompareResultGroup* G : Found)
            if (G->ColNamesList == UseNameOrder && (!UseNameOrder || G->GetResultCount() > 0)) return G;
        return Found.first();
    }
    return Found.first();
}

// Serves the case where the object exists on one side and there are no compared rows to list. The
// constraints come from one combined list here, whereas a compared pair has them in two groups.
TBaseList* TfCompareDisplay::SideList(TGridDisplayMode Mode, int Side) const {
    TBaseTable* T = AsTable(SideObject(Side));
    if (!T) return nullptr;
    switch (Mode) {
    case gdmColumn:
        return T->Columns();
    case gdmIndex:
        return T->Indexes();
    case gdmForeignKey:
        return T->ForeignKeys();
    case gdmConstraint:
        return T->CombinedConstraints();
    case gdmProperty:
        return T->Properties();
    case gdmPermission:
        return T->Permissions();
    default:
        return nullptr;
    }
}

void TfCompareDisplay::SetGridMode(TGridDisplayMode Mode) {
    // The mode comes first because each method the models call reads it; the constraint rows come
    // next, and the models are reset after both, since a reset makes the views ask for the row
    // count again.
    FCurrentDisplayMode = Mode;
    FConstraintResults.clear();
    // A pair's constraints lie in two groups but share one grid, so their results are put in a
    // row: 2 constraints and 3 check constraints become rows 0 to 1 and 2 to 4. ModeGroup may find
    // neither, and the list then stays empty.
    if (Mode == gdmConstraint && FCompareState == lcsBoth)
        for (TGridDisplayMode M : {gdmConstraint, gdmCheckCons})
            if (TCompareResultGroup* G = ModeGroup(M))
                for (int I = 0; I < G->GetResultCount(); ++I)
                    FConstraintResults << G->Result(I);
    FModelSrc->Reset(Mode);
    FModelTgt->Reset(Mode);
    DoAResize();
    pCenterCol->update();
}

int TfCompareDisplay::GridRowCount() const {
    try {
        const TGridDisplayMode Mode = FCurrentDisplayMode;
        // RowItem makes the same choice between results and list. If the two tests differed, the
        // grid would have rows without items or items without rows.
        if (FCompareState == lcsBoth && FCR && FCR->Properties()->Count() > 0) {
            if (Mode == gdmConstraint) return int(FConstraintResults.size());
            TCompareResultGroup* G = ModeGroup(Mode);
            return G ? G->GetResultCount() : 0;
        }
        TBaseList* L = SideList(Mode, FCompareState == lcsSource ? 0 : 1);
        return L ? L->Count() : 0;
    } catch (const std::exception& E) {
        // The models and the marker column call this while they paint, so a failure counts as an
        // empty grid.
        LogSkipped("counting the grid rows", E);
        return 0;
    }
}

namespace {

// For a compared pair, RowItem hands out an object only if it passes here, and CellText relies on
// that for its static casts. A null object fails the test, so a missing side needs no test of its
// own.
bool HasModeClass(TGridDisplayMode Mode, const TBasicObject* O) {
    switch (Mode) {
    case gdmColumn:
        return dynamic_cast<const TColumn*>(O);
    case gdmIndex:
        return dynamic_cast<const TIndex*>(O);
    case gdmForeignKey:
        return dynamic_cast<const TForeignKey*>(O);
    case gdmConstraint:
        return dynamic_cast<const TConstraint*>(O);
    case gdmProperty:
        return dynamic_cast<const TExtendedProperty*>(O);
    case gdmPermission:
        return dynamic_cast<const TPermission*>(O);
    default:
        return false;
    }
}

} // namespace

// Gives the object behind a grid row on one side. Null has a meaning for the callers: RowStatus
// derives "only in the source" or "only in the target" from it, and the cells of that side stay
// empty. A row out of range gives null as well.
TBasicObject* TfCompareDisplay::RowItem(int Row, int Side) const {
    try {
        const TGridDisplayMode Mode = FCurrentDisplayMode;
        if (FCompareState == lcsBoth && FCR && FCR->Properties()->Count() > 0) {
            TCompareResult* R = nullptr;
            if (Mode == gdmConstraint) {
                if (Row >= 0 && Row < FConstraintResults.size()) R = FConstraintResults.at(Row);
            } else if (TCompareResultGroup* G = ModeGroup(Mode); G && Row >= 0 && Row < G->GetResultCount())
                R = G->Result(Row);
            if (!R) return nullptr;
            // A result for an entry found on one side only has null on the other, and that null is
            // passed on.
            TBasicObject* O = Side == 0 ? R->Source : R->Target;
            return HasModeClass(Mode, O) ? O : nullptr;
        }
        const int Present = FCompareState == lcsSource ? 0 : 1;
        // With an object on one side only, the other grid keeps the same number of rows, but each
        // of them is empty.
        if (Side != Present) return nullptr;
        TBaseList* L = SideList(Mode, Side);
        if (!L || Row < 0 || Row >= L->Count()) return nullptr;
        return dynamic_cast<TBasicObject*>(L->Items(Row));
    } catch (const std::exception& E) {
        LogSkipped("finding a grid row's item", E);
        return nullptr;
    }
}

int TfCompareDisplay::RowStatus(int Row) const {
    TBasicObject* L = RowItem(Row, 0);
    TBasicObject* R = RowItem(Row, 1);
    // The items decide first; the stored status matters just for a row with both. The row needs no
    // further range test in the group, because RowItem has already found an item for it there.
    if (L && R) {
        TCompareResult* Res = nullptr;
        if (FCurrentDisplayMode == gdmConstraint)
            Res = Row < FConstraintResults.size() ? FConstraintResults.at(Row) : nullptr;
        else if (TCompareResultGroup* G = ModeGroup(FCurrentDisplayMode))
            Res = G->Result(Row);
        // Returns 3 for modified and 0 for the rest. Below, 2 means only in the source and 1 only
        // in the target; 0 with no item at all draws no marker.
        return Res && Res->Status == osModified ? 3 : 0;
    }
    if (L) return 2;
    if (R) return 1;
    return 0;
}

// The single source of the grids' texts: the models show them and CellDiffers compares them, so a
// change of wording here can also change which cells are marked as different.
QString TfCompareDisplay::CellText(int Row, int Col, int Side) const {
    try {
        TBasicObject* O = RowItem(Row, Side);
        if (!O) return QString();
        // Each side is described by its own script manager. Without one, the described cells are
        // empty and the others still show their text.
        TScriptManager* M = Side == 0 ? FSourceScriptManager : FTargetScriptManager;
        auto Describe = [M, O](TDescription D) { return M ? M->Describe(O, D) : QString(); };
        switch (FCurrentDisplayMode) {
        case gdmColumn: {
            auto* C = static_cast<TColumn*>(O);
            switch (Col) {
            case 0:
                return C->ColName;
            case 1:
                return Describe(tdDataType);
            case 2:
                // The model tests for exactly "1" to choose the tick, and CellDiffers compares
                // these texts, so both sides must use the same two values.
                return C->Nullable ? QStringLiteral("1") : QStringLiteral("0");
            case 3:
                return C->DefaultValue;
            case 4:
                return Describe(tdCompareInfo);
            default:
                return QString();
            }
        }
        case gdmIndex: {
            auto* I = static_cast<TIndex*>(O);
            switch (Col) {
            case 0:
                return I->IndexName();
            case 1:
                return I->DisplayColumns(nullptr, false, false);
            case 2:
                return I->IsUnique ? QStringLiteral("1") : QStringLiteral("0");
            case 3:
                return IndexTypeText(I);
            case 4:
                return Describe(tdIndexCompareInfo);
            default:
                return QString();
            }
        }
        case gdmForeignKey: {
            auto* K = static_cast<TForeignKey*>(O);
            switch (Col) {
            case 0:
                return K->KeyName;
            case 1:
                return K->DisplayColumns(nullptr, false, false);
            case 2:
                // The linked table gives the name if there is one; otherwise the name stored in
                // the key itself is shown.
                return K->RefTable ? K->RefTable->DisplayName() : K->RefTableName;
            case 3:
                return K->DisplayColumns(K->References(), false, false);
            case 4:
                return Describe(tdFKCompareInfo);
            default:
                return QString();
            }
        }
        case gdmConstraint: {
            auto* C = static_cast<TConstraint*>(O);
            switch (Col) {
            case 0:
                return C->ConstraintName;
            case 1:
                // Whatever is neither a check nor a primary key is shown as "Unique".
                return C->ConstraintType == ctCheck     ? QStringLiteral("Check")
                       : C->ConstraintType == ctPrimary ? QStringLiteral("Primary Key")
                                                        : QStringLiteral("Unique");
            case 2:
                // A check constraint has a clause to show, while the other types show their
                // columns in the same cell.
                return C->ConstraintType == ctCheck ? C->CheckClause : C->DisplayColumns(nullptr, false, false);
            case 3: {
                // The flags that are set are joined by commas, for instance "Not
                // Trusted,Disabled"; with none set the cell is empty.
                QStringList Flags;
                if (C->NotTrusted) Flags << QStringLiteral("Not Trusted");
                if (C->NotReplicated) Flags << QStringLiteral("Not Replicated");
                if (C->Disabled) Flags << QStringLiteral("Disabled");
                return Flags.join(u',');
            }
            default:
                return QString();
            }
        }
        case gdmProperty: {
            auto* P = static_cast<TExtendedProperty*>(O);
            switch (Col) {
            case 0:
                return P->PropName;
            case 1:
                return P->TypeDesc;
            case 2:
                return P->OwnerName;
            case 3:
                return P->PropValue.toString();
            default:
                return QString();
            }
        }
        case gdmPermission: {
            auto* P = static_cast<TPermission*>(O);
            switch (Col) {
            case 0:
                // The stored action name is preferred, and the text derived from the action fills
                // in when it is empty.
                return P->ActionName.isEmpty() ? P->ActionAsString() : P->ActionName;
            case 1:
                return P->ProtectTypeAsString();
            case 2:
                return P->User;
            case 3:
                return P->Column;
            default:
                return QString();
            }
        }
        default:
            return QString();
        }
    } catch (const std::exception& E) {
        LogSkipped("a grid cell's text", E);
        return QString();
    }
}

// Goes by the shown texts and not by the compare result. A row can therefore be marked as modified
// with no cell coloured, when the difference lies in something no column shows. With IgnoreCase,
// "ID" and "id" are equal. A row that lacks one side never differs, as there is nothing to compare
// it with.
bool TfCompareDisplay::CellDiffers(int Row, int Col) const {
    if (!RowItem(Row, 0) || !RowItem(Row, 1)) return false;
    return LowerIf(CellText(Row, Col, 0), IgnoreCase) != LowerIf(CellText(Row, Col, 1), IgnoreCase);
}

void TfCompareDisplay::AddSearchTerm(const QString& Value, int HOper, bool AIgnoreCase) {
    // The host passes a plain number; the clamp turns one below 0 into the first operator and one
    // above the range into hoNotInList, so the cast gives a value of the enumeration's range.
    defCompare->AddSearchTerm(Value, THighlightOperator(std::clamp(HOper, 0, int(hoNotInList))), AIgnoreCase);
}

// Searches both editors, each from its own caret, and succeeds if either has a match. It does
// nothing on the grid page or with an empty search text.
bool TfCompareDisplay::FindInBoth(bool Forward) {
    if (PageList->currentWidget() != pSQL || eFind->text().isEmpty()) return false;
    bool Any = false;
    for (TZelvoEdit* E : {defCompare->EditorLeft, defCompare->EditorRight}) {
        int Line = 0, Index = 0;
        // The caret is remembered because the first search moves it to the top; an editor without
        // a match gets its old place back.
        E->getCursorPosition(&Line, &Index);
        if (FInitFind) E->setCursorPosition(0, 0);
        const bool Found = E->findFirst(eFind->text(), FUseRegEx, cbCasesensitive->isChecked(), cbWhole->isChecked(),
                                        false, Forward, FInitFind ? 0 : -1, FInitFind ? 0 : -1);
        if (Found)
            Any = true;
        else
            E->setCursorPosition(Line, Index);
    }
    FInitFind = false;
    if (!Any) {
        eFind->setStyleSheet(QStringLiteral("background: #FFC1C1"));
        // Starting a running timer begins its 5 seconds anew, so the colour stays while searches
        // keep failing.
        SrchTimer->start();
    }
    return Any;
}

// Brings the other editor's caret to the same line, at its first character. If it is there
// already, nothing is done.
void TfCompareDisplay::SyncCarets(bool FromLeft) {
    TZelvoEdit* From = FromLeft ? defCompare->EditorLeft : defCompare->EditorRight;
    TZelvoEdit* To = FromLeft ? defCompare->EditorRight : defCompare->EditorLeft;
    const int Line = From->CaretLine();
    if (To->CaretLine() == Line) return;
    // The other editor would otherwise report its new caret, and the handler would treat that as a
    // move by the user. The earlier blocking state is put back, not simply switched off.
    const bool Block = To->blockSignals(true);
    To->setCursorPosition(Line, 0);
    To->blockSignals(Block);
}

void TfCompareDisplay::ShowExtText(int Line) {
    auto Row = [Line](TZelvoEdit* E) {
        // A line outside the text gives an empty field. That happens when the mouse is below the
        // last line, where lineAt returns -1.
        if (Line < 0 || Line >= E->lines()) return QString();
        QString T = E->text(Line);
        // The editor returns a line with its line end, which does not belong in a field of one
        // line.
        while (T.endsWith(u'\n') || T.endsWith(u'\r'))
            T.chop(1);
        return T;
    };
    eExtSource->setText(Row(defCompare->EditorLeft));
    eExtTarget->setText(Row(defCompare->EditorRight));
}

// The counterpart of the layout part in Load: it copies the check marks and the font size into the
// layout, so a handler must bring its check mark up to date before calling it. The title is stored
// the other way round, as hidden. Without a layout nothing is kept.
void TfCompareDisplay::MenuToLayout() {
    TCompareLayout* Layout = SchemaCompare ? SchemaCompare->CompareLayout() : nullptr;
    if (!Layout) return;
    Layout->ShowLineNums = mShowLineNumbers->isChecked();
    Layout->ShowDiffsOnly = mShowDiffsOnly->isChecked();
    Layout->ShowGraphic = mShowGraphicOverview->isChecked();
    Layout->ShowExtDetail = mShowExtendedText->isChecked();
    Layout->HideTitle = !mShowTitle->isChecked();
    Layout->ShowWithMouseOver = mAllowMouseExtended->isChecked();
    Layout->FontSize = defCompare->EditorLeft->FontSize();
    Layout->ShowSpecialChars = ShowWhitespace1->isChecked();
    Layout->KeepHighlight = mKeepHigh->isChecked();
}

void TfCompareDisplay::DoAResize() {
    const int TW = pTitle->width();
    // Leaves a gap around the middle of the bar. At a width of 800 the source title runs from 3 to
    // 353 and the target title from 445 to 775. In a narrow bar the widths stop at 0 instead of
    // going negative.
    lSourceTitle->setGeometry(3, 0, std::max(0, TW / 2 - 50), pTitle->height());
    lTargetTitle->setGeometry(TW / 2 + 45, 0, std::max(0, TW / 2 - 70), pTitle->height());
    for (QTableView* G : {gridColumnsSrc, gridColumnsTgt}) {
        const int Cols = G->model()->columnCount();
        // Before the first grid tab is opened the models have no columns, and the division below
        // would be by zero.
        if (Cols == 0) continue;
        const int W = G->viewport()->width() / Cols;
        // Below 50 pixels per column the widths are left alone, and the grid scrolls instead of
        // squeezing its texts.
        if (W < 50) continue;
        for (int C = 0; C < Cols; ++C) {
            // The "Null" column takes 50 pixels and the last column gets what it saves. With 5
            // columns in 600 pixels W is 120: three columns of 120, one of 50 and a last one of 2
            // * 120 - 50 = 190 make 600 again.
            int Width = W;
            if (IsCheckColumn(FCurrentDisplayMode, C) && FCurrentDisplayMode == gdmColumn)
                Width = 50;
            else if (C == Cols - 1)
                Width = 2 * W - 50;
            G->setColumnWidth(C, Width);
        }
    }
}

void TfCompareDisplay::resizeEvent(QResizeEvent* Event) {
    QWidget::resizeEvent(Event);
    DoAResize();
}

bool TfCompareDisplay::eventFilter(QObject* Watched, QEvent* Event) {
    // The columns fit the grid whenever its visible width changes.
    if (Event->type() == QEvent::Resize &&
        (Watched == gridColumnsSrc->viewport() || Watched == gridColumnsTgt->viewport()))
        DoAResize();
    for (TZelvoEdit* E : {defCompare->EditorLeft, defCompare->EditorRight}) {
        if (Watched != E->viewport()) continue;
        if (Event->type() == QEvent::MouseMove && ShowMouseOverExtText && pExtendInfo->isVisible()) {
            // While the pointer moves, the extended text follows the line under it, and the caret
            // stays where it is.
            ShowExtText(E->lineAt(static_cast<QMouseEvent*>(Event)->position().toPoint()));
        } else if (Event->type() == QEvent::MouseButtonRelease) {
            SyncCarets(E == defCompare->EditorLeft);
            // With the mouse option off, a click chooses the line; with it on, the line under the
            // pointer is already shown.
            if (!ShowMouseOverExtText) ShowExtText(E->CaretLine());
        }
    }
    if (Event->type() == QEvent::KeyPress) {
        auto* K = static_cast<QKeyEvent*>(Event);
        // Both the main Enter key and the one on the number pad start the search. Returning true
        // ends the event here, so the search box does not handle the key as well.
        if (Watched == eFind && (K->key() == Qt::Key_Return || K->key() == Qt::Key_Enter)) {
            FindInBoth(true);
            return true;
        }
        if ((Watched == defCompare->EditorLeft || Watched == defCompare->EditorRight) &&
            (K->modifiers() & Qt::ControlModifier) && K->key() == Qt::Key_S) {
            // Goes through the menu action, so the key and the menu open the find bar in the same
            // way, and the editor does not see the key.
            mFind->trigger();
            return true;
        }
    }
    return QWidget::eventFilter(Watched, Event);
}
