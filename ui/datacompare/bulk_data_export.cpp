#include "ui/datacompare/bulk_data_export.h"

#include "core/base/errors.h"
#include "core/model/base_list.h"
#include "core/model/data_compare_result.h"
#include "ui/datacompare/data_compare_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const char* const BulkCaptions[TBulkExportModel::ColumnCount] = {
    "Type", "Source Owner", "Source Name", "Identical", "In Source", "Different", "In Target", "Export All"};

// Marks of the switch columns and the export-all column, painted like the result list's.
class TBulkDelegate : public TDCResultDelegate {
public:
    using TDCResultDelegate::TDCResultDelegate;
    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
        if (TBulkExportModel::SwitchOf(Index.column()) < 0) {
            QStyledItemDelegate::paint(Painter, Option, Index);
            return;
        }
        QStyleOptionViewItem Opt(Option);
        initStyleOption(&Opt, Index);
        const QString Text = Opt.text;
        Opt.text.clear();
        Opt.widget->style()->drawControl(QStyle::CE_ItemViewItem, &Opt, Painter, Opt.widget);
        const int Top = Opt.rect.top() + (Opt.rect.height() - 14) / 2;
        PaintMark(Painter, QRect(Opt.rect.left() + 5, Top, 14, 14), Index.data(Qt::UserRole).toBool() ? 1 : 0);
        Painter->drawText(Opt.rect.adjusted(5 + 22, 0, -4, 0), int(Qt::AlignLeft | Qt::AlignVCenter), Text);
    }
};

} // namespace

void TBulkExportModel::SetResults(TBaseList* Results) {
    beginResetModel();
    FResults = Results;
    Rows.clear();
    for (int I = 0; Results && I < Results->Count(); ++I)
        Rows.push_back(TRow{I});
    SortColumn = -1;
    endResetModel();
}

TDC_Result* TBulkExportModel::Result(int Row) const {
    if (!FResults || Row < 0 || Row >= int(Rows.size())) return nullptr;
    const int I = Rows[size_t(Row)].Index;
    return I >= 0 && I < FResults->Count() ? FResults->Item<TDC_Result>(I) : nullptr;
}

void TBulkExportModel::Toggle(int Row, int Column) {
    const int S = SwitchOf(Column);
    if (S < 0 || Row < 0 || Row >= int(Rows.size())) return;
    Rows[size_t(Row)].Switch[S] = !Rows[size_t(Row)].Switch[S];
    emit dataChanged(index(Row, Column), index(Row, Column));
}

void TBulkExportModel::SetAll(int Column, bool Value) {
    const int S = SwitchOf(Column);
    if (S < 0) return;
    for (TRow& R : Rows)
        R.Switch[S] = Value;
    if (!Rows.empty()) emit dataChanged(index(0, Column), index(int(Rows.size()) - 1, Column));
}

void TBulkExportModel::SortBy(int Column) {
    if (Column < colOwner || Column > colInTarget || !FResults) return;
    SortDesc = Column == SortColumn ? !SortDesc : false;
    SortColumn = Column;
    const auto Key = [&](const TRow& R) -> std::pair<qint64, QString> {
        auto* X = FResults->Item<TDC_Result>(R.Index);
        if (!X) return {0, {}};
        switch (Column) {
        case colOwner:
            return {0, X->SrcOwner.toLower()};
        case colName:
            return {0, X->SrcName.toLower()};
        case colIdentical:
            return {X->Identical, {}};
        case colInSource:
            return {X->InSource, {}};
        case colDifferent:
            return {X->Different, {}};
        default:
            return {X->InTarget, {}};
        }
    };
    layoutAboutToBeChanged();
    std::stable_sort(Rows.begin(), Rows.end(), [&](const TRow& A, const TRow& B) {
        const auto P = Key(A), Q = Key(B);
        const bool Less = P.second.isEmpty() && Q.second.isEmpty()
                              ? P.first < Q.first
                              : QString::localeAwareCompare(P.second, Q.second) < 0;
        const bool Greater = P.second.isEmpty() && Q.second.isEmpty()
                                 ? P.first > Q.first
                                 : QString::localeAwareCompare(P.second, Q.second) > 0;
        return SortDesc ? Greater : Less;
    });
    layoutChanged();
}

int TBulkExportModel::rowCount(const QModelIndex& Parent) const {
    return Parent.isValid() ? 0 : int(Rows.size());
}

int TBulkExportModel::columnCount(const QModelIndex& Parent) const {
    return Parent.isValid() ? 0 : ColumnCount;
}

QVariant TBulkExportModel::data(const QModelIndex& Index, int Role) const {
    const TDC_Result* R = Result(Index.row());
    if (!R) return {};
    const int S = SwitchOf(Index.column());
    if (Role == Qt::UserRole && S >= 0) return Rows[size_t(Index.row())].Switch[S];
    if (Role == Qt::ToolTipRole && Index.column() == colType)
        return R->ObjectType == 2 ? QStringLiteral("View Object") : QStringLiteral("Table Object");
    if (Role != Qt::DisplayRole) return {};
    switch (Index.column()) {
    case colType:
        return R->ObjectType == 1 ? QStringLiteral("View") : QStringLiteral("Table");
    case colOwner:
        return R->SrcOwner;
    case colName:
        return R->SrcName;
    case colIdentical:
        return QString::number(R->Identical);
    case colInSource:
        return QString::number(R->InSrcTotal);
    case colDifferent:
        return QString::number(R->DiffSelTotal);
    case colInTarget:
        return QString::number(R->InTgtTotal);
    default:
        return {};
    }
}

QVariant TBulkExportModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
    if (Orientation == Qt::Horizontal && Role == Qt::DisplayRole && Section >= 0 && Section < ColumnCount)
        return QString::fromLatin1(BulkCaptions[Section]);
    if (Orientation == Qt::Horizontal && Role == Qt::TextAlignmentRole && SwitchOf(Section) >= 0)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

TfBulkDataExport::TfBulkDataExport(QWidget* Parent) : QWidget(Parent) {
    setObjectName(QStringLiteral("fBulkData"));
    setAutoFillBackground(true);
    auto* L = new QVBoxLayout(this);
    L->setContentsMargins(8, 8, 8, 8);
    auto* Head = new QLabel(QStringLiteral("Bulk Data Export"), this);
    Head->setStyleSheet(QStringLiteral("font-size: 14px; font-weight: bold; color: #1F4E79; padding: 4px;"));
    L->addWidget(Head);
    Model = new TBulkExportModel(this);
    vtResults = new QTreeView(this);
    vtResults->setRootIsDecorated(false);
    vtResults->setModel(Model);
    auto* Header = new TDCResultHeader(vtResults);
    Header->setSectionsClickable(true);
    Header->LastCheck = TBulkExportModel::colAll;
    vtResults->setHeader(Header);
    vtResults->setItemDelegate(new TBulkDelegate(vtResults));
    vtResults->viewport()->installEventFilter(this);
    vtResults->header()->viewport()->installEventFilter(this);
    L->addWidget(vtResults, 1);
    auto* Help = new QLabel(
        QStringLiteral(
            "Bulk Export saves the data from each Table or View into a group of files. The name of each file "
            "is the object name + difference type name (_insrc, _diff, _intgt, _all). The project export "
            "options define how the data is exported.\r\n\r\nOnly the selected objects and difference "
            "types are exported and the data must be been previously stored. Saving as HTML does not use "
            "the data export options."),
        this);
    Help->setWordWrap(true);
    Help->setStyleSheet(QStringLiteral("color: #404040;"));
    L->addWidget(Help);
    auto* Bar = new QHBoxLayout;
    cbFormat = new QComboBox(this);
    cbFormat->addItems({QStringLiteral("CSV"), QStringLiteral("HTML")});
    cbSideBySide = new QCheckBox(QStringLiteral("Use Side by Side Style"), this);
    cbSideBySide->setToolTip(QStringLiteral("Use the side by side format to export data"));
    bExport = new QPushButton(QStringLiteral("&Export"), this);
    bExport->setToolTip(QStringLiteral("Export all selected items"));
    bClose = new QPushButton(QStringLiteral("&Cancel"), this);
    Bar->addWidget(cbFormat);
    Bar->addWidget(cbSideBySide);
    Bar->addStretch(1);
    Bar->addWidget(bExport);
    Bar->addWidget(bClose);
    L->addLayout(Bar);
    connect(bExport, &QPushButton::clicked, this, [this] {
        try {
            bExportClick();
        } catch (const EZelvoError& E) {
            LastError = E.Message();
        }
    });
    connect(bClose, &QPushButton::clicked, this, &TfBulkDataExport::bCloseClick);
}

void TfBulkDataExport::Load(TBaseList* AResults, const QString& ScriptFolder) {
    resize(800, 570);
    DataCompareResults = AResults;
    Model->SetResults(AResults);
    CurExportNode = -1;
    CurExportCol = -1;
    CurExportActive = false;
    CurExportFolder = ScriptFolder;
}

void TfBulkDataExport::GetCurrentExportItem(int& Index, int& AType, int& Style) {
    if (!CurExportActive) return;
    Index = AType = -1;
    Style = cbFormat->currentIndex() + 1;
    for (;;) {
        ++CurExportCol;
        if (CurExportCol > TBulkExportModel::colAll) CurExportCol = -1;
        if (CurExportCol == -1) {
            ++CurExportNode;
            CurExportCol = TBulkExportModel::colInSource;
        }
        if (CurExportNode >= int(Model->Rows.size())) {
            CurExportActive = false;
            if (FOnResult) FOnResult(this, objectName(), 1);
            return;
        }
        const TDC_Result* R = Model->Result(CurExportNode);
        const auto& Sw = Model->Rows[size_t(CurExportNode)].Switch;
        if (!R) continue;
        int T = -1;
        switch (CurExportCol) {
        case TBulkExportModel::colInSource:
            if (Sw[0] && R->InSource > 0) T = 1;
            break;
        case TBulkExportModel::colDifferent:
            if (Sw[1] && R->Different > 0) T = 3;
            break;
        case TBulkExportModel::colInTarget:
            if (Sw[2] && R->InTarget > 0) T = 2;
            break;
        default:
            if (Sw[3] && R->Identical + R->InSource + R->Different + R->InTarget > 0) T = 0;
            break;
        }
        if (T < 0) continue;
        Index = Model->Rows[size_t(CurExportNode)].Index;
        AType = T;
        return;
    }
}

void TfBulkDataExport::GetCurrentExportItemForOnCom(int& Index, int& AType, int Style) {
    Index = AType = -1;
    for (;;) {
        ++CurExportNode;
        if (CurExportNode >= int(Model->Rows.size())) {
            CurExportActive = false;
            return;
        }
        const TDC_Result* R = Model->Result(CurExportNode);
        if (!R) continue;
        const auto& Sw = Model->Rows[size_t(CurExportNode)].Switch;
        int T = -1;
        switch (Style) {
        case 0:
            if (Sw[3] && R->Identical + R->InSource + R->Different + R->InTarget > 0) T = 0;
            break;
        case 5:
            if (Sw[3] && R->InSource + R->Different + R->InTarget > 0) T = 0;
            break;
        case 1:
            if (Sw[0] && R->InSource > 0) T = 1;
            break;
        case 2:
            if (Sw[2] && R->InTarget > 0) T = 2;
            break;
        case 3:
            if (Sw[1] && R->Different > 0) T = 3;
            break;
        default:
            break;
        }
        if (T < 0) continue;
        Index = Model->Rows[size_t(CurExportNode)].Index;
        AType = T;
        return;
    }
}

void TfBulkDataExport::bExportClick() {
    const QString Folder =
        ChooseFolder
            ? ChooseFolder(CurExportFolder)
            : QFileDialog::getExistingDirectory(this, QStringLiteral("SQL Zelvo Data Export"), CurExportFolder);
    if (Folder.isEmpty()) return;
    CurExportFolder = Folder;
    CurExportActive = true;
    CurExportNode = -1;
    CurExportCol = -1;
    if (!FOnResult) throw EZelvoError(QStringLiteral("Internal error - not dlg event"));
    FOnResult(this, objectName(), 0);
}

void TfBulkDataExport::bCloseClick() {
    if (FOnResult) FOnResult(this, objectName(), 1);
}

void TfBulkDataExport::paintEvent(QPaintEvent* Event) {
    QWidget::paintEvent(Event);
    QPainter P(this);
    P.setPen(QColor(0xA0, 0xCB, 0xE9));
    P.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TfBulkDataExport::SizeColumns() {
    QHeaderView* H = vtResults->header();
    const int Fixed = 45 + 85 + 100 * 4;
    const int Rest = std::max(60, vtResults->viewport()->width() - Fixed) / 2;
    const int Widths[TBulkExportModel::ColumnCount] = {45, Rest, Rest, 85, 100, 100, 100, 100};
    for (int C = 0; C < TBulkExportModel::ColumnCount; ++C)
        H->resizeSection(C, Widths[C]);
}

bool TfBulkDataExport::eventFilter(QObject* Watched, QEvent* Event) {
    // The grid's own width, once its layout has placed it: the dialog's resize comes before that.
    if (Event->type() == QEvent::Resize && Watched == vtResults->viewport()) SizeColumns();
    if (Event->type() != QEvent::MouseButtonRelease) return QWidget::eventFilter(Watched, Event);
    auto* M = static_cast<QMouseEvent*>(Event);
    const QPoint At = M->position().toPoint();
    if (Watched == vtResults->viewport()) {
        const QModelIndex I = vtResults->indexAt(At);
        if (I.isValid()) Model->Toggle(I.row(), I.column());
    } else if (Watched == vtResults->header()->viewport()) {
        QHeaderView* H = vtResults->header();
        const int Col = H->logicalIndexAt(At.x());
        const int X = At.x() - H->sectionViewportPosition(Col);
        if (TBulkExportModel::SwitchOf(Col) >= 0) {
            const int Hit = TDCResultModel::HeaderHit(X);
            if (Hit != 0) {
                Model->SetAll(Col, Hit == 1);
                return true;
            }
            if (H->sectionSize(Col) < 100) H->resizeSection(Col, 112);
        }
        if (Col >= TBulkExportModel::colOwner && Col <= TBulkExportModel::colInTarget) {
            Model->SortBy(Col);
            if (auto* DH = dynamic_cast<TDCResultHeader*>(H)) {
                DH->SortColumn = Model->SortColumn;
                DH->SortDesc = Model->SortDesc;
                DH->setSortIndicatorShown(true);
                DH->setSortIndicator(DH->SortColumn, DH->SortDesc ? Qt::DescendingOrder : Qt::AscendingOrder);
            }
            H->viewport()->update();
        }
    }
    return QWidget::eventFilter(Watched, Event);
}
