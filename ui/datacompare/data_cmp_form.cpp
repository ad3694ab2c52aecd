#include "ui/datacompare/data_cmp_form.h"

#include "core/model/data_compare_result.h"
#include "core/project/data_compare_project.h"
#include "core/project/dc_table.h"
#include "core/settings/system_layout_cfg.h"
#include "ui/datacompare/zoom_data.h"
#include "widgets/editor/zelvo_cmp_panel.h"
#include "widgets/msg_dialog.h"
#include "widgets/new_button.h"
#include "widgets/new_edit.h"
#include "widgets/notes.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QPixmapCache>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

namespace {

const QColor FindColour(0xADF30A), DiffColour(0x0DF2C5);

} // namespace

void TDCGridDelegate::Hatch(QPainter* Painter, const QRect& Rect) {
    Painter->save();
    for (int Y = Rect.top(); Y < Rect.bottom(); Y += 4) {
        Painter->setPen(QColor(0xDBDBDB));
        Painter->drawLine(Rect.left(), Y, Rect.right(), Y);
        Painter->setPen(QColor(0xA3A3A3));
        Painter->drawLine(Rect.left(), Y + 1, Rect.right(), Y + 1);
    }
    Painter->restore();
}

void TDCGridDelegate::initStyleOption(QStyleOptionViewItem* Option, const QModelIndex& Index) const {
    QStyledItemDelegate::initStyleOption(Option, Index);
    // paint fills the background itself, so the highlight and the hatching are not painted over.
    Option->backgroundBrush = Qt::NoBrush;
    Option->state &= ~QStyle::State_Selected;
    const auto* Form = qobject_cast<const TfDataCmp*>(parent());
    if (Form && Form->HighlightRow() == Index.row()) Option->palette.setColor(QPalette::Text, Qt::white);
}

void TDCGridDelegate::paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const {
    const auto* Form = qobject_cast<const TfDataCmp*>(parent());
    const bool Highlighted = Form && Form->HighlightRow() == Index.row();
    Painter->fillRect(Option.rect,
                      Highlighted ? Form->HighlightColour() : Index.data(Qt::BackgroundRole).value<QColor>());
    if (Index.data(TDCRowModel::HatchRole).toBool()) {
        Hatch(Painter, Option.rect);
        return;
    }
    if ((Option.state & QStyle::State_Selected) && !Highlighted) {
        QColor Sel = Option.palette.highlight().color();
        Sel.setAlpha(60);
        Painter->fillRect(Option.rect, Sel);
    }
    QStyledItemDelegate::paint(Painter, Option, Index);
    const auto* Model = qobject_cast<const TDCRowModel*>(Index.model());
    if (Model && Index.column() == (Model->ViewMode() == vmSideBySide ? 1 : 2))
        PaintStatus(Painter, Option.rect, Index);
}

void TDCGridDelegate::PaintStatus(QPainter* Painter, const QRect& Rect, const QModelIndex& Index) {
    // The status pictures: identical, only in source (added), only in target (deleted), changed.
    const int Status = Index.data(TDCRowModel::StatusRole).toInt();
    static const QRgb Colours[] = {0x9E9E9E, 0x2E9E3E, 0x1E6FD0, 0xE08A00, 0xE08A00};
    static const char* Marks[] = {"=", "+", "-", "*", "*"};
    if (Status < 0 || Status > 4) return;
    const int D = std::min(Rect.height() - 4, 14);
    if (D <= 0) return;
    // Drawn once per size and font: an antialiased dot with a bold mark cost as much as a cell's text.
    const qreal Ratio = Painter->device() ? Painter->device()->devicePixelRatioF() : 1.0;
    const QString Key = QStringLiteral("dcstatus:%1:%2:%3:%4").arg(Status).arg(D).arg(Ratio).arg(Painter->font().key());
    QPixmap Picture;
    if (!QPixmapCache::find(Key, &Picture)) {
        Picture = QPixmap(QSize(D, D) * Ratio);
        Picture.setDevicePixelRatio(Ratio);
        Picture.fill(Qt::transparent);
        QPainter P(&Picture);
        P.setRenderHint(QPainter::Antialiasing);
        const QRect Dot(0, 0, D, D);
        P.setPen(Qt::NoPen);
        P.setBrush(QColor(Colours[Status]));
        P.drawEllipse(Dot);
        P.setPen(Qt::white);
        QFont F = Painter->font();
        F.setBold(true);
        P.setFont(F);
        P.drawText(Dot, Qt::AlignCenter, QString::fromLatin1(Marks[Status]));
        P.end();
        QPixmapCache::insert(Key, Picture);
    }
    Painter->drawPixmap(Rect.center().x() - D / 2, Rect.center().y() - D / 2, Picture);
}

namespace {

// The search box's buttons: a magnifier with a drop mark (the mode menu) and a cross (clear).
QPixmap BoxPicture(bool Clear) {
    QPixmap P(14, 14);
    P.fill(Qt::transparent);
    QPainter G(&P);
    G.setRenderHint(QPainter::Antialiasing);
    G.setPen(QPen(QColor(0x505050), 1.6));
    if (Clear) {
        G.drawLine(QPointF(3.5, 3.5), QPointF(10.5, 10.5));
        G.drawLine(QPointF(10.5, 3.5), QPointF(3.5, 10.5));
    } else {
        G.drawEllipse(QRectF(1.5, 1.5, 7, 7));
        G.drawLine(QPointF(7.5, 7.5), QPointF(10.5, 10.5));
        G.setPen(Qt::NoPen);
        G.setBrush(QColor(0x505050));
        G.drawPolygon(QPolygonF({QPointF(9, 2), QPointF(13.5, 2), QPointF(11.25, 4.5)}));
    }
    return P;
}

} // namespace

TfDataCmp::TfDataCmp(QWidget* Parent) : QWidget(Parent), FModel(std::make_unique<TDCRowModel>()) {
    setWindowTitle(QStringLiteral("Data Compare Results"));
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    auto* Bar = new QWidget(this);
    auto* BarLayout = new QHBoxLayout(Bar);
    BarLayout->setContentsMargins(4, 2, 4, 2);
    // The host's panel may be narrower than the tool bar; the grid still takes that width.
    Bar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    FFind = new TNewEdit(Bar);
    FFind->setPlaceholderText(QStringLiteral("Search"));
    FFind->setToolTip(QStringLiteral("Search or Filter display by choosing from left button\r\nUse RegEx expressions "
                                     "or just enter plain text.\r\nPress F3 to search again, always searches from "
                                     "current row."));
    FFind->SetButtonPicture(false, BoxPicture(false));
    FFind->SetButtonPicture(true, BoxPicture(true));
    FFind->RightButton()->setVisible(false);
    FFind->RightButton()->setToolTip(QStringLiteral("Clear"));
    BarLayout->addWidget(FFind, 1);
    auto Button = [&](const QString& Caption, const QString& Hint) {
        auto* B = new TNewButton(Caption, Bar);
        B->setToolTip(Hint);
        BarLayout->addWidget(B);
        return B;
    };
    bFindDown = Button(QStringLiteral("Find Next"), QStringLiteral("Find next"));
    bPrev = Button(QStringLiteral("Find Previous"), QStringLiteral("Find Previous"));
    // A menu button: its caption names what it opens.
    bOptions = Button(QStringLiteral("Options"), QStringLiteral("Options"));
    FDiffCol = Button(QStringLiteral("Display Only Diff"), QStringLiteral("Display only different columns"));
    FDiffCol->setCheckable(true);
    FChangeView = Button(QStringLiteral("Side by Side Mode"), QStringLiteral("Change to side by side view"));
    bSelect = Button(QStringLiteral("Select"), QStringLiteral("Check selected or all rows"));
    bDeselect = Button(QStringLiteral("Deselect"), QStringLiteral("Uncheck selected or all rows"));
    FNextDiff = Button(QStringLiteral("Next Diff"), QStringLiteral("Next difference"));
    FPrevDiff = Button(QStringLiteral("Previous Diff"), QStringLiteral("Previous difference"));
    bAlert = Button(QStringLiteral("Rows not saved"), QStringLiteral("Rows not saved"));
    bAlert->setIcon(style()->standardIcon(QStyle::SP_MessageBoxWarning));
    bAlert->hide();
    // The record tab gives the class: all rows, different, only in source, only in target.
    auto ClassOfTab = [this] {
        static const int Types[] = {0, 3, 1, 2};
        return Types[qBound(0, CurPageIndex, 3)];
    };
    connect(bSelect, &QPushButton::clicked, this, [this, ClassOfTab] { ChangeSelection(ClassOfTab(), true); });
    connect(bDeselect, &QPushButton::clicked, this, [this, ClassOfTab] { ChangeSelection(ClassOfTab(), false); });
    connect(bAlert, &QPushButton::clicked, this, &TfDataCmp::AlertClick);
    Layout->addWidget(Bar);
    FGrid = new TDCGridView(this);
    FGrid->setItemDelegate(new TDCGridDelegate(this));
    FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    FGrid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FGrid->setShowGrid(true);
    FGrid->setModel(FModel.get());
    FGrid->installEventFilter(this);
    Layout->addWidget(FGrid, 1);
    BuildMenus();
    FHighlightTimer.setSingleShot(true);
    connect(&FHighlightTimer, &QTimer::timeout, this, [this] {
        FHighlightRow = -1;
        FGrid->viewport()->update();
    });
    connect(FGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& Now) {
        if (FHighlightTimer.isActive() && Now.row() != FHighlightRow) {
            FHighlightTimer.stop();
            FHighlightRow = -1;
            FGrid->viewport()->update();
        }
    });
    connect(FDiffCol, &QPushButton::toggled, this,
            [this](bool Down) { Guard(QStringLiteral("Change View"), [&] { SetDisplayOnlyDiff(Down); }); });
    connect(FChangeView, &QPushButton::clicked, this,
            [this] { Guard(QStringLiteral("Change View"), [this] { ChangeView(); }); });
    connect(FNextDiff, &QPushButton::clicked, this,
            [this] { Guard(QStringLiteral("Next Diff"), [this] { GoNextDiff(true); }); });
    connect(FPrevDiff, &QPushButton::clicked, this,
            [this] { Guard(QStringLiteral("Prev Diff"), [this] { GoNextDiff(false); }); });
    SearchTimer.setSingleShot(true);
    SearchTimer.setInterval(6000);
    connect(&SearchTimer, &QTimer::timeout, this, [this] {
        FFind->SetNormalColor(Qt::white);
        FFind->SetBorderColor(QColor(128, 128, 128));
    });
    connect(FFind, &QLineEdit::returnPressed, this, [this] { FindDownClick(); });
    connect(bFindDown, &QPushButton::clicked, this, [this] { FindDownClick(); });
    connect(bPrev, &QPushButton::clicked, this, [this] { FindDownClick(true); });
    connect(FFind, &TNewCustomEdit::RightButtonClick, this, &TfDataCmp::FindRightButtonClick);
    connect(FFind, &TNewCustomEdit::LeftButtonClick, this,
            [this] { FPop->popup(FFind->mapToGlobal(QPoint(0, FFind->height()))); });
    connect(bOptions, &QPushButton::clicked, this,
            [this] { FPopOptions->popup(bOptions->mapToGlobal(QPoint(-5, bOptions->height()))); });
    // A right click on the column headers offers the same menu: font size, zoom, auto-fit of the columns.
    FGrid->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FGrid->horizontalHeader(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& At) { FPopOptions->popup(FGrid->horizontalHeader()->mapToGlobal(At)); });
    connect(FGrid, &QAbstractItemView::clicked, this, [this](const QModelIndex& At) {
        if ((QGuiApplication::keyboardModifiers() & Qt::ControlModifier) && FModel->ColumnTag(At.column()) == 1)
            Guard(QStringLiteral("Next Diff"), [&] { GoNextDiffCol(At.column()); });
    });
    connect(FGrid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& At) {
        Guard(QStringLiteral("Zoom: V:1 E:"), [&] { ZoomData(At.row(), At.column()); });
    });
    FModel->IsScripting = [this] { return IsScripting && IsScripting(); };
    FModel->SelectionOf = [this](int Row) {
        QList<int> Rows;
        const QModelIndexList Selected = FGrid->selectionModel()->selectedRows();
        bool Member = false;
        for (const QModelIndex& I : Selected) {
            Rows << I.row();
            Member = Member || I.row() == Row;
        }
        if (!Member) return QList<int>();
        std::sort(Rows.begin(), Rows.end());
        return Rows;
    };
    FModel->OnRowChecked = [this](int Row) {
        FGrid->selectionModel()->setCurrentIndex(FModel->index(Row, 0),
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    };
    FModel->OnError = [this](const QString& Text) {
        if (GeneralErrorHandler) GeneralErrorHandler(Text, true);
    };
    connect(FModel.get(), &TDCRowModel::RowsChecked, this, [this] { RecalcTabs(true); });
}

void TfDataCmp::BuildMenus() {
    FPop = new QMenu(this);
    mSearch = FPop->addAction(QStringLiteral("Search"));
    mFilter = FPop->addAction(QStringLiteral("Filter"));
    FPop->addSeparator();
    mCase = FPop->addAction(QStringLiteral("Case sensitive"));
    for (QAction* A : {mSearch, mFilter, mCase})
        A->setCheckable(true);
    mSearch->setChecked(true);
    connect(mSearch, &QAction::triggered, this, [this] { SetSearchMode(true); });
    connect(mFilter, &QAction::triggered, this, [this] { SetFilterMode(true); });
    connect(mCase, &QAction::triggered, this, &TfDataCmp::ToggleCaseSensitive);
    FPopOptions = new QMenu(this);
    connect(FPopOptions->addAction(QStringLiteral("Increase Font Size")), &QAction::triggered, this,
            [this] { ChangeFontSize(1); });
    connect(FPopOptions->addAction(QStringLiteral("Decrease Font Size")), &QAction::triggered, this,
            [this] { ChangeFontSize(-1); });
    connect(FPopOptions->addAction(QStringLiteral("Revert to default")), &QAction::triggered, this,
            [this] { ChangeFontSize(0); });
    FPopOptions->addSeparator();
    connect(FPopOptions->addAction(QStringLiteral("Zoom Data (Dbl Click)")), &QAction::triggered, this,
            [this] { Guard(QStringLiteral("Zoom: V:1 E:"), [this] { ZoomData(); }); });
    FPopOptions->addSeparator();
    mAutoFit = FPopOptions->addAction(QStringLiteral("Auto Fit Column Headings"));
    mAutoFit->setCheckable(true);
    connect(mAutoFit, &QAction::triggered, this, &TfDataCmp::ToggleAutoFit);
}

void TfDataCmp::ReportError(const QString& Place, const QString& Message) {
    if (!GeneralErrorHandler) return;
    // The zoom's place carries its step: "Zoom: V:1 E:" + message.
    GeneralErrorHandler(QStringLiteral("Data Display Error in ") + Place +
                            (Place.endsWith(QLatin1Char(':')) ? QString() : QStringLiteral(": ")) + Message,
                        true);
}

TfDataCmp::~TfDataCmp() {
    CloseZoom(true);
    FGrid->setModel(nullptr);
    if (FIndexer) FIndexer->Finish();
}

bool TfDataCmp::FilesExist(const QString& FileName) {
    const QFileInfo Info(FileName);
    return Info.exists() &&
           QFileInfo::exists(Info.path() + QLatin1Char('/') + Info.completeBaseName() + QStringLiteral(".qmr"));
}

TDCTable* TfDataCmp::CurrentTable() const {
    TDC_Tables* Tables = MappedTables ? MappedTables : Project ? Project->MappedTables() : nullptr;
    if (!Tables || !CurrentResult) return nullptr;
    const int I = CurrentResult->MappedTableIndex;
    return I >= 0 && I < Tables->Count() ? Tables->GetItem(I) : nullptr;
}

void TfDataCmp::Load() {
    FLoadError.clear();
    bAlert->setVisible(!StoreIdenticalData);
    if (!CurrentResult) {
        FLoadError = QStringLiteral("Cannot find the data file.");
        return;
    }
    if (!FIndexer) {
        FIndexer = std::make_unique<TIndexer>();
        FIndexer->start();
    }
    FModel->Table = CurrentTable();
    FModel->Result = CurrentResult;
    FModel->Indexer = FIndexer.get();
    int Mode = 0;
    if (Project)
        Mode = TDCRowModel::ServerModeFor(
            Project->ReadSourceConnection() ? Project->ReadSourceConnection()->ClassName() : QString(),
            Project->ReadTargetConnection() ? Project->ReadTargetConnection()->ClassName() : QString());
    FGrid->Clearing = true;
    if (!FModel->Open(CurrentResult->Filename, Mode)) {
        FLoadError = FModel->LoadError();
        FGrid->Clearing = false;
        return;
    }
    RecalcTabs(false);
    ApplyLayoutOptions();
    RefreshView(CurPageIndex);
}

void TfDataCmp::RefreshView(int Index) {
    CurPageIndex = Index;
    FDiffCol->blockSignals(true);
    FDiffCol->setChecked(false);
    FDiffCol->blockSignals(false);
    static const TCalcStyle Styles[] = {csAll, csDiff, csMissing, csAdded};
    FGrid->Clearing = true;
    FModel->SetView(ViewMode, Styles[qBound(0, Index, 3)]);
    FChangeView->setToolTip(ViewMode == vmSideBySide ? QStringLiteral("Change to above - below view")
                                                     : QStringLiteral("Change to side by side view"));
    FGrid->EmptyText = FModel->FilterActive() ? QStringLiteral("Your filter criteria has hidden all objects.")
                                              : QStringLiteral("No data found");
    ApplyColumns();
    FDiffCol->setVisible(FModel->HasDifferences());
    FGrid->Clearing = false;
    FGrid->viewport()->update();
}

void TfDataCmp::CloseData() {
    FGrid->Clearing = true;
    FModel->Close();
    FGrid->Clearing = false;
}

void TfDataCmp::ApplyColumns() {
    for (int C = 0; C < FModel->columnCount(); ++C)
        FGrid->setColumnHidden(C, FModel->ColumnHidden(C));
    SetColW();
}

TfZoomData* TfDataCmp::ZoomData(int Row, int Col) {
    if (Row < 0) Row = FGrid->currentIndex().row();
    if (Col < 0) Col = FGrid->currentIndex().column();
    const TZoomPair Pair = ChooseZoomPair(*FModel, Row, Col);
    if (!Pair.Valid) {
        // A cell of the grid whose column lies outside its row's cells: the row reads otherwise than its header.
        if (Row >= 0 && Col >= (ViewMode == vmSideBySide ? 2 : 3) && Col < FModel->columnCount())
            ShowNoteMsg(this,
                        QStringLiteral("There is a problem reading the data to display in Zoom mode. Try refresh the "
                                       "data compare to see if a reload fixes the problem."),
                        QPixmap(), 10000, true, nkError);
        return nullptr;
    }
    if (OnZoom) OnZoom(Pair.Source, Pair.Target);
    DlgSubsResult();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FZoom = new TfZoomData(this);
    FZoom->setObjectName(QStringLiteral("fZoomData_%1").arg(quintptr(this), 0, 16));
    FZoom->hide();
    FZoom->Source = Pair.Source;
    FZoom->Target = Pair.Target;
    FZoom->SrcIsUTF = Pair.SrcIsUTF;
    FZoom->TgtIsUTF = Pair.TgtIsUTF;
    FZoom->CountedEqual = Pair.CountedEqual;
    FZoom->LockResize = true;
    FZoom->OnSubsResult = [this] { DlgSubsResult(); };
    FZoom->SetData();
    const QWidget* Host = ZoomHostWidget();
    FZoom->resize(qRound(Host->width() * 0.85), qRound(Host->height() * 0.85));
    // Shown from the event loop, as the posted message does, once the double click is over.
    QMetaObject::invokeMethod(this, &TfDataCmp::ShowZoomMessage, Qt::QueuedConnection);
    QApplication::restoreOverrideCursor();
    FZoom->LockResize = false;
    return FZoom;
}

void TfDataCmp::ShowZoomMessage() {
    if (!FZoom) return;
    QWidget* Host = ZoomHostWidget();
    Guard(QStringLiteral("Zoom: V:2 E:"), [&] {
        ShowBlockMsg(Host, LckPanel, FZoom);
        if (FZoom->Panel()->focusPolicy() != Qt::NoFocus) FZoom->Panel()->setFocus();
    });
}

void TfDataCmp::DlgSubsResult() {
    CloseZoom(false);
}

QWidget* TfDataCmp::ZoomHostWidget() {
    return ZoomHost ? ZoomHost : parentWidget() ? parentWidget() : this;
}

void TfDataCmp::CloseZoom(bool Now) {
    if (!FZoom) return;
    TfZoomData* Zoom = FZoom;
    FZoom = nullptr;
    CloseBlockMsg(ZoomHostWidget(), LckPanel, Zoom);
    if (Now)
        delete Zoom;
    else
        Zoom->deleteLater();
}
