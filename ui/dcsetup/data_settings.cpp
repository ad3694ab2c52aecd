#include "ui/dcsetup/data_settings.h"

#include "core/project/data_compare_project.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace DCSetupRules;

namespace {

QLabel* Bold(const QString& Text, QWidget* Parent) {
    auto* L = new QLabel(Text, Parent);
    QFont F = L->font();
    F.setBold(true);
    L->setFont(F);
    return L;
}

QCheckBox* Box(const QString& Text, QWidget* Parent, QVBoxLayout* Layout) {
    auto* B = new QCheckBox(Text, Parent);
    Layout->addWidget(B);
    return B;
}

} // namespace

TfDataSettings::TfDataSettings(QWidget* Parent) : QWidget(Parent) {
    setObjectName(QStringLiteral("fDataSettings"));
    setAutoFillBackground(true);
    resize(760, 630);
    auto* Main = new QVBoxLayout(this);
    auto* Head = new QHBoxLayout;
    auto* Title = Bold(QStringLiteral("Configure the Data Compare Project Settings"), this);
    QFont TF = Title->font();
    TF.setPointSize(TF.pointSize() + 2);
    Title->setFont(TF);
    Head->addWidget(Title, 1);
    bClose = new QPushButton(QStringLiteral("Done"), this);
    Head->addWidget(bClose);
    Main->addLayout(Head);
    auto* Body = new QHBoxLayout;
    auto* Menu = new QVBoxLayout;
    const char* MenuTexts[] = {"Project Settings", "Other Settings", "Storage Settings", "Reset Project"};
    for (int I = 0; I < 4; ++I) {
        MenuItems[I] = new QPushButton(QString::fromLatin1(MenuTexts[I]), this);
        MenuItems[I]->setFlat(true);
        MenuItems[I]->setAutoFillBackground(true);
        MenuItems[I]->setMinimumWidth(150);
        Menu->addWidget(MenuItems[I]);
        connect(MenuItems[I], &QPushButton::clicked, this, [this, I] { ChangeItem(I + 1); });
    }
    sAlert = new QFrame(MenuItems[1]);
    sAlert->setGeometry(2, 2, 8, 8);
    sAlert->setStyleSheet(QStringLiteral("background: #E05020; border-radius: 4px;"));
    sAlert->hide();
    Menu->addStretch();
    Body->addLayout(Menu);
    Pages = new QStackedWidget(this);
    Body->addWidget(Pages, 1);
    Main->addLayout(Body, 1);

    // Project settings.
    auto* P1 = new QWidget(Pages);
    auto* L1 = new QVBoxLayout(P1);
    L1->addWidget(Bold(QStringLiteral("Project Update Settings"), P1));
    rbAuto = new QRadioButton(QStringLiteral("Automatic Update"), P1);
    rbAuto->setToolTip(QStringLiteral(
        "The default if table selection is not selected.\r\nTables are constantly remapped to keep up to date\r\nwith "
        "schema changes. Matched tables are automatically \r\nincluded if they have a primary key."));
    L1->addWidget(rbAuto);
    L1->addWidget(new QLabel(QStringLiteral("Continuously refresh project - Overrides any changes"), P1));
    rbManual = new QRadioButton(QStringLiteral("Manual Update"), P1);
    rbManual->setToolTip(QStringLiteral(
        "SQL Zelvo does not change the list of tables \r\nor other details if the schema changes at runtime. \r\nYou "
        "must manually configure the project to take \r\ninto account any changes to the underlying schema."));
    L1->addWidget(rbManual);
    L1->addWidget(new QLabel(QStringLiteral("Design time changes only"), P1));
    rbSemi = new QRadioButton(QStringLiteral("Semi-Automatic Update"), P1);
    rbSemi->setToolTip(QStringLiteral("Various options to apply automatic changes to \r\nthe project either at design "
                                      "and runtime or just design time."));
    L1->addWidget(rbSemi);
    L1->addWidget(new QLabel(QStringLiteral("Project refresh based on options below"), P1));
    cbReload = Box(QStringLiteral("Automatic reload schema upon edit"), P1, L1);
    cbAddTables = Box(QStringLiteral("Auto include all Tables in project"), P1, L1);
    cbAddCols = Box(QStringLiteral("Auto add all Columns to project"), P1, L1);
    cbCheck = Box(QStringLiteral("Select All newly included tables ready for compare"), P1, L1);
    cbAddNST = Box(QStringLiteral("Auto include only newly discovered Tables && Columns"), P1, L1);
    cbDesignTime = Box(QStringLiteral("Update at Design Time only"), P1, L1);
    cbIncludeViews = Box(QStringLiteral("Include Views in table list"), P1, L1);
    L1->addWidget(new QLabel(QStringLiteral("Views are not auto added to the project"), P1));
    auto* Help = new QLabel(
        QStringLiteral("All new projects are by default Automatic projects. Automatic projects map the tables again at "
                       "every run and include every matched table that has a key. Manual projects keep the tables, "
                       "keys and columns exactly as set here. Semi-Automatic projects apply the chosen options at run "
                       "time, or at design time only."),
        P1);
    Help->setWordWrap(true);
    L1->addWidget(Help);
    bV5 = new QPushButton(QStringLiteral("Set to V5 Style"), P1);
    L1->addWidget(bV5, 0, Qt::AlignLeft);
    L1->addStretch();
    Pages->addWidget(P1);

    // Other settings.
    auto* P2 = new QWidget(Pages);
    auto* L2 = new QVBoxLayout(P2);
    cbHideMapping = Box(QStringLiteral("Hide Table mapping"), P2, L2);
    cbStopComp = Box(QStringLiteral("Stop Compare on Missing Table"), P2, L2);
    cbIgnoreMisCol = Box(QStringLiteral("Ignore Table Compare on Missing Column"), P2, L2);
    cbRemInSrc = Box(QStringLiteral("Auto remove check for In Source Rows (Insert rows on Target)"), P2, L2);
    cbRemDiff = Box(QStringLiteral("Auto remove check for Different Rows (Update rows on Target)"), P2, L2);
    cbRemInTgt = Box(QStringLiteral("Auto remove check for In Target Rows (Delete rows on Target)"), P2, L2);
    L2->addStretch();
    Pages->addWidget(P2);

    // Storage settings.
    auto* P3 = new QWidget(Pages);
    auto* L3 = new QVBoxLayout(P3);
    cbSaveIdentical = Box(QStringLiteral("Save Identical results row data for display"), P3, L3);
    cbSaveInSrc = Box(QStringLiteral("Save In Source Row data (needed for scripting)"), P3, L3);
    cbSaveDiff = Box(QStringLiteral("Save Different Row data (needed for scripting)"), P3, L3);
    cbSaveInTgt = Box(QStringLiteral("Save In Target Row data (needed for scripting)"), P3, L3);
    lNoSave = Bold(QStringLiteral("Warning: No Data will be Saved !"), P3);
    lNoSave->setStyleSheet(QStringLiteral("color: #C00000;"));
    lNoSaveInfo = new QLabel(QStringLiteral("For script generation data must be saved locally and the above settings "
                                            "will not save any data."),
                             P3);
    lNoSaveInfo->setWordWrap(true);
    L3->addWidget(lNoSave);
    L3->addWidget(lNoSaveInfo);
    L3->addStretch();
    Pages->addWidget(P3);
    for (QCheckBox* B : {cbSaveIdentical, cbSaveInSrc, cbSaveDiff, cbSaveInTgt})
        connect(B, &QCheckBox::toggled, this, [this] { StorageChanged(); });

    // Reset.
    auto* P4 = new QWidget(Pages);
    auto* L4 = new QVBoxLayout(P4);
    L4->addWidget(Bold(QStringLiteral("Reset All Project Settings"), P4));
    L4->addWidget(
        new QLabel(QStringLiteral("Delete All mapped Tables and Columns clearing filters and sort values."), P4));
    bReset = new QPushButton(QStringLiteral("Reset All Settings"), P4);
    bReset->setToolTip(QStringLiteral("Reset all settings"));
    bReset->setCheckable(true);
    L4->addWidget(bReset, 0, Qt::AlignLeft);
    L4->addStretch();
    Pages->addWidget(P4);

    connect(bClose, &QPushButton::clicked, this, [this] { bCloseClick(); });
    connect(bReset, &QPushButton::clicked, this, [this] { FForceReload = bReset->isChecked(); });
    connect(bV5, &QPushButton::clicked, this, [this] { bV5Click(); });
    connect(rbAuto, &QRadioButton::clicked, this, [this] { ChangeMode(1); });
    connect(rbManual, &QRadioButton::clicked, this, [this] { ChangeMode(2); });
    connect(rbSemi, &QRadioButton::clicked, this, [this] { ChangeMode(3); });
    ChangeItem(1);
}

TSettingsState TfDataSettings::State() const {
    TSettingsState S;
    S.Mode = rbAuto->isChecked() ? 1 : rbManual->isChecked() ? 2 : rbSemi->isChecked() ? 3 : 0;
    S.Reload = cbReload->isChecked();
    S.AddTables = cbAddTables->isChecked();
    S.AddCols = cbAddCols->isChecked();
    S.Check = cbCheck->isChecked();
    S.AddNST = cbAddNST->isChecked();
    S.DesignTime = cbDesignTime->isChecked();
    S.IncludeViews = cbIncludeViews->isChecked();
    S.HideMapping = cbHideMapping->isChecked();
    S.StopComp = cbStopComp->isChecked();
    S.IgnoreMisCol = cbIgnoreMisCol->isChecked();
    S.RemInSrc = cbRemInSrc->isChecked();
    S.RemDiff = cbRemDiff->isChecked();
    S.RemInTgt = cbRemInTgt->isChecked();
    S.SaveIdentical = cbSaveIdentical->isChecked();
    S.SaveInSrc = cbSaveInSrc->isChecked();
    S.SaveDiff = cbSaveDiff->isChecked();
    S.SaveInTgt = cbSaveInTgt->isChecked();
    return S;
}

void TfDataSettings::SetState(const TSettingsState& S) {
    // Radio buttons of one group cannot all be off unless exclusivity is lifted for a moment.
    for (QRadioButton* R : {rbAuto, rbManual, rbSemi})
        R->setAutoExclusive(false);
    rbAuto->setChecked(S.Mode == 1);
    rbManual->setChecked(S.Mode == 2);
    rbSemi->setChecked(S.Mode == 3);
    for (QRadioButton* R : {rbAuto, rbManual, rbSemi})
        R->setAutoExclusive(true);
    cbReload->setChecked(S.Reload);
    cbAddTables->setChecked(S.AddTables);
    cbAddCols->setChecked(S.AddCols);
    cbCheck->setChecked(S.Check);
    cbAddNST->setChecked(S.AddNST);
    cbDesignTime->setChecked(S.DesignTime);
    cbIncludeViews->setChecked(S.IncludeViews);
    cbHideMapping->setChecked(S.HideMapping);
    cbStopComp->setChecked(S.StopComp);
    cbIgnoreMisCol->setChecked(S.IgnoreMisCol);
    cbRemInSrc->setChecked(S.RemInSrc);
    cbRemDiff->setChecked(S.RemDiff);
    cbRemInTgt->setChecked(S.RemInTgt);
    cbSaveIdentical->setChecked(S.SaveIdentical);
    cbSaveInSrc->setChecked(S.SaveInSrc);
    cbSaveDiff->setChecked(S.SaveDiff);
    cbSaveInTgt->setChecked(S.SaveInTgt);
    if (S.Mode >= 1) ChangeMode(S.Mode);
    StorageChanged();
}

void TfDataSettings::Load() {
    if (!FProject) {
        bCloseClick();
        return;
    }
    ChangeItem(1);
    FForceReload = false;
    bReset->setChecked(false);
    const TSettingsState S = ReadSettings(*FProject);
    OIncViews = S.IncludeViews;
    SetState(S);
}

void TfDataSettings::Save() {
    if (FProject) SaveSettings(State(), *FProject);
}

void TfDataSettings::bCloseClick() {
    FLastResult = FProject ? DoneSettings(State(), FForceReload, OIncViews, *FProject) : 1;
    if (FOnResult) FOnResult(this, QString(), FLastResult);
}

void TfDataSettings::bResetClick() {
    bReset->setChecked(!bReset->isChecked());
    FForceReload = bReset->isChecked();
}

void TfDataSettings::bV5Click() {
    TSettingsState S = State();
    SetV5Style(S);
    SetState(S);
    sAlert->show();
    sAlert->raise();
}

void TfDataSettings::ChangeMode(int NewMode) {
    const bool On = NewMode == 3;
    for (QCheckBox* B : {cbReload, cbAddTables, cbAddNST, cbAddCols, cbCheck, cbDesignTime})
        B->setEnabled(On);
}

void TfDataSettings::ChangeItem(int NewItem) {
    if (NewItem < 1 || NewItem > 4) return;
    for (int I = 0; I < 4; ++I)
        MenuItems[I]->setStyleSheet(I + 1 == NewItem ? QStringLiteral("background: #EAFFFF; text-align: left;")
                                                     : QStringLiteral("background: white; text-align: left;"));
    if (NewItem == 2) {
        sAlert->hide();
        sAlert->lower();
    }
    if (NewItem == 3) StorageChanged();
    Pages->setCurrentIndex(NewItem - 1);
}

void TfDataSettings::StorageChanged() {
    const bool None = NoDataSaved(State());
    lNoSave->setVisible(None);
    lNoSaveInfo->setVisible(None);
}

void TfDataSettings::FormResize() {
    QWidget* P = parentWidget();
    if (Resizing || !P) return;
    Resizing = true;
    const int H = P->height() < 630 ? P->height() - 10 : 630;
    int Top = y() < 5 ? 5 : y();
    if (Top + H > P->height()) Top = std::max(5, P->height() - H);
    setGeometry(std::max(5, (P->width() - width()) / 2), Top, width(), H);
    Resizing = false;
}

void TfDataSettings::showEvent(QShowEvent* Event) {
    QWidget::showEvent(Event);
    FormResize();
}

void TfDataSettings::resizeEvent(QResizeEvent* Event) {
    QWidget::resizeEvent(Event);
    FormResize();
}
