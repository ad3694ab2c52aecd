#include "ui/datacompare/dc_item.h"

#include "core/model/alert_list.h"
#include "core/model/base_list.h"
#include "core/model/data_compare_result.h"
#include "core/project/message_ids.h"
#include "core/project/project_list.h"
#include "ui/datacompare/data_compare_form.h"
#include "widgets/drop_down.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

QPushButton* PanelButton(QWidget* Panel, QVBoxLayout* Box, const QString& Name, const QString& Caption,
                         const QString& Hint) {
    auto* B = new QPushButton(Caption, Panel);
    B->setObjectName(Name);
    B->setToolTip(Hint);
    B->setFlat(true);
    B->setStyleSheet(QStringLiteral("text-align: left; padding: 4px 10px;"));
    Box->addWidget(B);
    return B;
}

QLabel* Heading(QWidget* Panel, QVBoxLayout* Box, const QString& Text) {
    auto* L = new QLabel(Text, Panel);
    L->setStyleSheet(QStringLiteral("font-weight: bold; padding: 4px;"));
    Box->addWidget(L);
    return L;
}

} // namespace

TfDCItem::TfDCItem(QWidget* Parent) : QWidget(Parent) {
    setObjectName(QStringLiteral("fDCItems"));
    hide();
    dpPrint = new TDropPanel(this);
    dpPrint->setObjectName(QStringLiteral("dpPrint"));
    dpPrint->setWindowTitle(QStringLiteral("Print Options"));
    auto* PB = new QVBoxLayout(dpPrint);
    Heading(dpPrint, PB, QStringLiteral("Print Selection"));
    bSummary = PanelButton(dpPrint, PB, QStringLiteral("bSummary"), QStringLiteral("Compare Summary"),
                           QStringLiteral("Display compare results in summary"));
    bDetails = PanelButton(dpPrint, PB, QStringLiteral("bDetails"), QStringLiteral("Compare Details"),
                           QStringLiteral("Display compare results in detail"));
    dpPrint->resize(220, 100);
    dpPrint->hide();

    dpExport = new TDropPanel(this);
    dpExport->setObjectName(QStringLiteral("dpExport"));
    auto* EB = new QVBoxLayout(dpExport);
    Heading(dpExport, EB, QStringLiteral("Export Data to File"));
    bAllRows = PanelButton(dpExport, EB, QStringLiteral("bAllRows"), QStringLiteral("All Rows"),
                           QStringLiteral("Export All rows including same data"));
    bInSrcRows = PanelButton(dpExport, EB, QStringLiteral("bInSrcRows"), QStringLiteral("In Source Rows"),
                             QStringLiteral("Export selected Table/View In Source data"));
    bDiffRows = PanelButton(dpExport, EB, QStringLiteral("bDiffRows"), QStringLiteral("Different Rows"),
                            QStringLiteral("Export selected Table/View Difference data"));
    bInTgtRows = PanelButton(dpExport, EB, QStringLiteral("bInTgtRows"), QStringLiteral("In Target Rows"),
                             QStringLiteral("Export selected Table/View In Target data"));
    bAllDiff = PanelButton(dpExport, EB, QStringLiteral("bAllDiff"), QStringLiteral("All Not Equal Rows"),
                           QStringLiteral("Export selected Table/View rows that have been added, deleted or changed"));
    bBulk = PanelButton(dpExport, EB, QStringLiteral("bBulk"), QStringLiteral("Bulk Export"),
                        QStringLiteral("Perform bulk data export, selecting tables to export\r\nBulk data export can "
                                       "output all table data however the data must have been\r\nloaded, as defined by "
                                       "the project settings."));
    cbHTML = new QCheckBox(QStringLiteral("Save as HTML"), dpExport);
    cbHTML->setToolTip(QStringLiteral("By default export saved data in CSV format. Check to save in HTML form"));
    cbSidebySide = new QCheckBox(QStringLiteral("Side by Side"), dpExport);
    cbSidebySide->setToolTip(
        QStringLiteral("Exports the data using the side by side column layout\r\nPrimarily for difference data."));
    EB->addWidget(cbHTML);
    EB->addWidget(cbSidebySide);
    dpExport->resize(240, 260);
    dpExport->hide();

    pSettings = new QWidget(this);
    pDisplay = new QWidget(this);
    pSettings->hide();
    pDisplay->hide();

    connect(bAllRows, &QPushButton::clicked, this, [this] { SendExport(0); });
    connect(bInSrcRows, &QPushButton::clicked, this, [this] { SendExport(1); });
    connect(bInTgtRows, &QPushButton::clicked, this, [this] { SendExport(2); });
    connect(bDiffRows, &QPushButton::clicked, this, [this] { SendExport(3); });
    connect(bBulk, &QPushButton::clicked, this, [this] {
        QCoreApplication::processEvents();
        SendExport(4);
    });
    connect(bAllDiff, &QPushButton::clicked, this, [this] { SendExport(5); });
    connect(bSummary, &QPushButton::clicked, this, &TfDCItem::bSummaryClick);
    connect(bDetails, &QPushButton::clicked, this, &TfDCItem::bDetailsClick);
}

TfDCItem::~TfDCItem() = default;

void TfDCItem::ClosePops() {
    for (TDropPanel* P : {dpPrint, dpExport})
        if (P->FDropDownPanel) P->FDropDownPanel->ClosePop(false, false);
}

void TfDCItem::SendExport(int WParam) {
    ClosePops();
    if (CurPMItem) BroadcastToForms(MakeMessageRec(DataCompareMsg::Export, WParam, CurPMItem->ID), false);
}

void TfDCItem::bSummaryClick() {
    ClosePops();
    if (!CurPMItem) return;
    CurPMItem->ScriptDisplay = ProjectListTypes::sdAlways;
    if (SchemaCompare && SchemaCompare->PrintDataCompareSummary())
        BroadcastToForms(MakeMessageRec(ZM_ReportBuilt, 9, CurPMItem->ID), false);
}

void TfDCItem::bDetailsClick() {
    ClosePops();
    if (!CurPMItem) return;
    CurPMItem->ScriptDisplay = ProjectListTypes::sdAlways;
    if (SchemaCompare && SchemaCompare->PrintDataCompare())
        BroadcastToForms(MakeMessageRec(ZM_ReportBuilt, 9, CurPMItem->ID), false);
}

void TfDCItem::LoadAlerts(const TBaseList* DCResults) {
    if (!DCResults) return;
    if (!GroupErrors)
        GroupErrors = std::make_unique<TAlertList>();
    else
        GroupErrors->Clear();
    static const QRegularExpression Break(QStringLiteral("\\\\n"), QRegularExpression::CaseInsensitiveOption);
    for (int I = 0; I < DCResults->Count(); ++I)
        if (auto* R = DCResults->Item<TDC_Result>(I))
            for (const QString& Line : R->ConvertError) {
                TAlertListItem* A = GroupErrors->Add();
                A->Header = QStringLiteral("Conversion Error");
                A->Msg = QString(Line).replace(Break, QStringLiteral("\r\n"));
            }
}

void TfDCItem::DoResize(const QRect& NewRect) {
    resize(NewRect.width(), height());
}
