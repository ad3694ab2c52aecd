#include "ui/datacompare/data_cmp_form.h"

#include "core/model/data_compare_result.h"
#include "core/project/data_compare_project.h"
#include "core/project/dc_table.h"
#include "core/settings/system_layout_cfg.h"
#include "ui/common/new_button.h"
#include "ui/common/new_edit.h"
#include "ui/datacompare/zoom_data.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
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
    Painter->save();
    Painter->setRenderHint(QPainter::Antialiasing);
    const int D = std::min(Rect.height() - 4, 14);
    const QRect Dot(Rect.center().x() - D / 2, Rect.center().y() - D / 2, D, D);
    Painter->setPen(Qt::NoPen);
    Painter->setBrush(QColor(Colours[Status]));
    Painter->drawEllipse(Dot);
    Painter->setPen(Qt::white);
    QFont F = Painter->font();
    F.setBold(true);
    Painter->setFont(F);
    Painter->drawText(Dot, Qt::AlignCenter, QString::fromLatin1(Marks[Status]));
    Painter->restore();
}

void TDCGridView::paintEvent(QPaintEvent* Event) {
    QTableView::paintEvent(Event);
    if (Clearing || !model() || model()->rowCount() > 0 || EmptyText.isEmpty()) return;
    QPainter P(viewport());
    P.setFont(font());
    P.drawText(viewport()->rect(), Qt::AlignCenter, EmptyText);
}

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
    BarLayout->addWidget(FFind, 1);
    auto Button = [&](const QString& Caption, const QString& Hint) {
        auto* B = new TNewButton(Caption, Bar);
        B->setToolTip(Hint);
        BarLayout->addWidget(B);
        return B;
    };
    FDiffCol = Button(QStringLiteral("Display Only Diff"), QStringLiteral("Display only different columns"));
    FDiffCol->setCheckable(true);
    FChangeView = Button(QStringLiteral("Side by Side Mode"), QStringLiteral("Change to side by side view"));
    FNextDiff = Button(QStringLiteral("Next Diff"), QStringLiteral("Next difference"));
    FPrevDiff = Button(QStringLiteral("Previous Diff"), QStringLiteral("Previous difference"));
    auto* Select = Button(QStringLiteral("Select"), QStringLiteral("Check selected or all rows"));
    auto* Deselect = Button(QStringLiteral("Select"), QStringLiteral("Uncheck selected or all rows"));
    // The record tab gives the class: all rows, different, only in source, only in target.
    auto ClassOfTab = [this] {
        static const int Types[] = {0, 3, 1, 2};
        return Types[qBound(0, CurPageIndex, 3)];
    };
    connect(Select, &QPushButton::clicked, this, [this, ClassOfTab] {
        if (FModel->ChangeSelection(ClassOfTab(), true) && OnRecalcTabs) OnRecalcTabs(this, {}, {}, {}, {});
    });
    connect(Deselect, &QPushButton::clicked, this, [this, ClassOfTab] {
        if (FModel->ChangeSelection(ClassOfTab(), false) && OnRecalcTabs) OnRecalcTabs(this, {}, {}, {}, {});
    });
    FAlert = Button(QStringLiteral("Display Only Diff"), QStringLiteral("Rows not saved"));
    FAlert->hide();
    Layout->addWidget(Bar);
    FGrid = new TDCGridView(this);
    FGrid->setItemDelegate(new TDCGridDelegate(this));
    FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    FGrid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FGrid->setShowGrid(true);
    FGrid->verticalHeader()->hide();
    FGrid->verticalHeader()->setDefaultSectionSize(FGrid->fontMetrics().height() + 6);
    FGrid->setModel(FModel.get());
    Layout->addWidget(FGrid, 1);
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
    connect(FDiffCol, &QPushButton::toggled, this, &TfDataCmp::SetDisplayOnlyDiff);
    connect(FChangeView, &QPushButton::clicked, this, &TfDataCmp::ChangeView);
    connect(FNextDiff, &QPushButton::clicked, this, [this] { GoNextDiff(true); });
    connect(FPrevDiff, &QPushButton::clicked, this, [this] { GoNextDiff(false); });
    SearchTimer.setSingleShot(true);
    SearchTimer.setInterval(6000);
    connect(&SearchTimer, &QTimer::timeout, this, [this] { FFind->setStyleSheet(QString()); });
    connect(FFind, &QLineEdit::returnPressed, this, [this] {
        if (FilterMode)
            RunFilter(FFind->text());
        else
            RunSearch(FFind->text(), CaseSensitive);
    });
    connect(FGrid, &QAbstractItemView::clicked, this, [this](const QModelIndex& At) {
        if ((QGuiApplication::keyboardModifiers() & Qt::ControlModifier) && FModel->ColumnTag(At.column()) == 1)
            GoNextDiffCol(At.column());
    });
    connect(FGrid, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& At) { ZoomData(At.row(), At.column()); });
    FModel->IsScripting = [this] { return IsScripting && IsScripting(); };
}

TfDataCmp::~TfDataCmp() {
    delete FZoom;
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
    FAlert->setVisible(!StoreIdenticalData);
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
    if (OnRecalcTabs) OnRecalcTabs(this, {}, {}, {}, {});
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

std::vector<int> TfDataCmp::LoadColSize(const QString& Text) {
    std::vector<int> Widths;
    QString Digits;
    for (QChar C : Text) {
        if (C == QLatin1Char(' ')) continue;
        if (C == QLatin1Char(',')) {
            bool Ok = false;
            const int W = Digits.toInt(&Ok);
            if (!Ok) break;
            Widths.push_back(W);
            Digits.clear();
        } else {
            Digits += C;
        }
    }
    return Widths;
}

QString TfDataCmp::GetColSizes() const {
    QString Out;
    for (int C = 0; C < FModel->columnCount(); ++C)
        Out += QStringLiteral("%1,").arg(FGrid->columnWidth(C));
    return Out;
}

void TfDataCmp::SaveColSizes() {
    TDCTable* Table = CurrentTable();
    if (!Table || FModel->columnCount() == 0) return;
    (ViewMode == vmSideBySide ? Table->VisColSizesSBS : Table->VisColSizes) = GetColSizes();
}

void TfDataCmp::SetColW() {
    if (const TDCTable* Table = CurrentTable()) {
        const std::vector<int> Stored =
            LoadColSize(ViewMode == vmSideBySide ? Table->VisColSizesSBS : Table->VisColSizes);
        if (!Stored.empty() && int(Stored.size()) == FModel->columnCount()) {
            FGrid->horizontalHeader()->setStretchLastSection(false);
            for (int C = 0; C < int(Stored.size()); ++C)
                FGrid->setColumnWidth(C, Stored[size_t(C)]);
            return;
        }
    }
    const int First = ViewMode == vmSideBySide ? 2 : 3;
    FGrid->setColumnWidth(0, 35);
    if (ViewMode == vmSideBySide) {
        FGrid->setColumnWidth(1, 60);
    } else {
        FGrid->setColumnWidth(1, 37);
        FGrid->setColumnWidth(2, 60);
    }
    int Visible = 0;
    for (int C = First; C < FModel->columnCount(); ++C)
        if (!FGrid->isColumnHidden(C)) ++Visible;
    int Left = 0;
    for (int C = 0; C < First && C < FModel->columnCount(); ++C)
        Left += FGrid->columnWidth(C);
    int Width = 60;
    if (Visible > 0)
        Width = (FGrid->viewport()->width() - Left - FGrid->verticalScrollBar()->sizeHint().width()) / Visible;
    const bool Narrow = Width < 76;
    if (Narrow) Width = 75;
    FGrid->horizontalHeader()->setStretchLastSection(!Narrow);
    const QFontMetrics Metrics(FGrid->horizontalHeader()->font());
    for (int C = First; C < FModel->columnCount(); ++C) {
        const int Caption = Metrics.horizontalAdvance(FModel->HeaderList()[size_t(C)].Caption) + 24;
        FGrid->setColumnWidth(C, AutoFit ? std::max(Width, Caption) : Width);
    }
}

void TfDataCmp::ChangeFontSize(int Delta) {
    QFont F = FGrid->font();
    F.setPointSize(Delta == 0 ? 8 : std::max(1, F.pointSize() + Delta));
    FGrid->setFont(F);
    StoreLayoutOptions();
}

void TfDataCmp::ApplyLayoutOptions() {
    if (!CompareLayout) return;
    AutoFit = CompareLayout->GetDCOption(1);
    FilterMode = CompareLayout->GetDCOption(2);
    CaseSensitive = CompareLayout->GetDCOption(3);
    FFind->setPlaceholderText(FilterMode ? QStringLiteral("Filter") : QStringLiteral("Search"));
    if (CompareLayout->FontSize > 0) {
        QFont F = FGrid->font();
        F.setPointSize(CompareLayout->FontSize);
        FGrid->setFont(F);
    }
}

void TfDataCmp::StoreLayoutOptions() {
    if (!CompareLayout) return;
    CompareLayout->FontSize = FGrid->font().pointSize();
    CompareLayout->SetDCOption(1, AutoFit);
    CompareLayout->SetDCOption(2, FilterMode);
    CompareLayout->SetDCOption(3, CaseSensitive);
}

void TfDataCmp::ChangeView() {
    SaveColSizes();
    // A filter lasts until the view mode changes.
    if (FModel->FilterActive()) FModel->SetFilter(QString(), false);
    ViewMode = ViewMode == vmStandard ? vmSideBySide : vmStandard;
    RefreshView(CurPageIndex);
}

void TfDataCmp::SetDisplayOnlyDiff(bool Down) {
    const int First = 2;
    for (int C = First; C < FModel->columnCount(); ++C) {
        const THeadInfo& Info = FModel->HeaderList()[size_t(C)].Info;
        if (Info.IsInternalGen) continue;
        const int Tag = FModel->ColumnTag(C);
        if (ViewMode == vmSideBySide) {
            if (Info.TgtCol) continue; // the target twin keeps its state
            FGrid->setColumnHidden(C, Down && Tag != 1 && !Info.IsIndex);
        } else {
            FGrid->setColumnHidden(C, Down && Tag == 0 && !Info.IsIndex);
        }
    }
}

void TfDataCmp::Highlight(int Row, const QColor& Colour, int Ms) {
    FHighlightTimer.stop();
    FHighlightRow = Row;
    FHighlightColour = Colour;
    FGrid->viewport()->update();
    FHighlightTimer.start(Ms);
}

bool TfDataCmp::GoNextDiff(bool Forward) {
    const int Rows = FModel->rowCount();
    if (Rows == 0) return false;
    const int Current = FGrid->currentIndex().isValid() ? FGrid->currentIndex().row() : (Forward ? -1 : Rows);
    for (int R = Current + (Forward ? 1 : -1); R >= 0 && R < Rows; R += Forward ? 1 : -1) {
        if (FModel->data(FModel->index(R, 0), TDCRowModel::StatusRole).toInt() == 0) continue;
        const QModelIndex At = FModel->index(R, 0);
        FGrid->selectionModel()->setCurrentIndex(At, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        FGrid->scrollTo(At);
        Highlight(R, DiffColour, 3000);
        return true;
    }
    return false;
}

bool TfDataCmp::RunSearch(const QString& Text, bool CaseSensitive) {
    const QRegularExpression Re(Text, CaseSensitive ? QRegularExpression::NoPatternOption
                                                    : QRegularExpression::CaseInsensitiveOption);
    const int Rows = FModel->rowCount();
    if (!Text.isEmpty() && Re.isValid()) {
        const int First = FGrid->currentIndex().isValid() ? FGrid->currentIndex().row() + 1 : 0;
        const int DataFrom = ViewMode == vmSideBySide ? 2 : 3;
        for (int R = First; R < Rows; ++R)
            for (int C = DataFrom; C < FModel->columnCount(); ++C) {
                const QString Cell = FModel->CellText(R, C);
                if (Cell.isEmpty() || !Re.match(Cell).hasMatch()) continue;
                const QModelIndex At = FModel->index(R, C);
                FGrid->selectionModel()->setCurrentIndex(At, QItemSelectionModel::ClearAndSelect |
                                                                 QItemSelectionModel::Rows);
                FGrid->scrollTo(At);
                Highlight(R, FindColour, 3000);
                FGrid->setFocus();
                return true;
            }
    }
    FFind->setStyleSheet(QStringLiteral("QLineEdit { background: #FFD7D7; border: 1px solid red; }"));
    SearchTimer.start();
    FGrid->setFocus();
    return false;
}

TfZoomData* TfDataCmp::ZoomData(int Row, int Col) {
    if (Row < 0) Row = FGrid->currentIndex().row();
    if (Col < 0) Col = FGrid->currentIndex().column();
    const TZoomPair Pair = ChooseZoomPair(*FModel, Row, Col);
    if (!Pair.Valid) return nullptr;
    if (OnZoom) OnZoom(Pair.Source, Pair.Target);
    delete FZoom;
    FZoom = new TfZoomData(this);
    FZoom->setWindowFlag(Qt::Window);
    FZoom->Source = Pair.Source;
    FZoom->Target = Pair.Target;
    FZoom->SrcIsUTF = Pair.SrcIsUTF;
    FZoom->TgtIsUTF = Pair.TgtIsUTF;
    FZoom->LockResize = true;
    const QWidget* Host = parentWidget() ? parentWidget() : this;
    FZoom->resize(qRound(Host->width() * 0.85), qRound(Host->height() * 0.85));
    FZoom->OnSubsResult = [this] {
        if (FZoom) FZoom->deleteLater();
        FZoom = nullptr;
    };
    FZoom->SetData();
    FZoom->LockResize = false;
    FZoom->show();
    return FZoom;
}

void TfDataCmp::RunFilter(const QString& Text) {
    FGrid->Clearing = true;
    FModel->SetFilter(Text, CaseSensitive);
    FGrid->EmptyText = FModel->FilterActive() ? QStringLiteral("Your filter criteria has hidden all objects.")
                                              : QStringLiteral("No data found");
    ApplyColumns();
    FGrid->Clearing = false;
    FGrid->viewport()->update();
}

void TfDataCmp::ClearFilter() {
    RunFilter(QString());
}

bool TfDataCmp::GoNextDiffCol(int Col) {
    if (Col < 3 || FModel->ColumnTag(Col) != 1) return false;
    const int Rows = FModel->rowCount();
    const int Entry = FModel->HeaderList()[size_t(Col)].Info.OriginalPos;
    for (int R = FGrid->currentIndex().isValid() ? FGrid->currentIndex().row() + 1 : 0; R < Rows; ++R) {
        const int Status = FModel->data(FModel->index(R, 0), TDCRowModel::StatusRole).toInt();
        if (Status != 3) continue;
        int Stop = R;
        if (ViewMode == vmStandard) {
            TDCTextRow Src, Tgt;
            if (!FModel->LoadRow(R, Src)) continue;
            if (Entry < Src.Count()) {
                if (R + 1 >= Rows || !FModel->LoadRow(R + 1, Tgt) || Entry >= Tgt.Count() ||
                    Src.Texts[Entry] == Tgt.Texts[Entry])
                    continue;
                Stop = R + 1;
            }
        } else if (!TDCRowModel::IsDiffState(FModel->CellState(R, Col))) {
            continue;
        }
        const QModelIndex At = FModel->index(Stop, Col);
        FGrid->selectionModel()->setCurrentIndex(At, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        FGrid->scrollTo(At);
        Highlight(Stop, DiffColour, 3000);
        return true;
    }
    return false;
}
