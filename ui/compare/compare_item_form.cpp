/*
 * Builds the display, print and filter panels of the schema compare tab and turns their clicks
 * into calls on that tab, its layout or the filter list. The panels are children of the tab, while
 * this widget hides itself and serves as their controller. Filter data lives in CompareFilter:
 * InitFilterMgr hands it to the embedded editor and SetFilterHeader copies it into the controls,
 * so the filter has to be set before InitFilterMgr is called. Edits go back either directly or
 * through the editor, and FilterChanged combines the change flags of both. Whatever alters the
 * four result buttons also has to call MirrorCountButtons, which keeps the tab's own buttons in
 * step.
 */
#include "ui/compare/compare_item_form.h"

#include "core/base/errors.h"
#include "core/project/message_bus.h"
#include "core/project/message_ids.h"
#include "core/project/project_list.h"
#include "core/settings/filter_list.h"
#include "core/settings/system_layout_cfg.h"
#include "ui/compare/compare_result_model.h"
#include "ui/compare/schema_compare_form.h"
#include "widgets/control_helpers.h"
#include "widgets/drop_down.h"
#include "widgets/drop_panels_cntr.h"
#include "widgets/grad_button.h"
#include "widgets/notes.h"
#include "widgets/report_port.h"

#include "ui/compare/result_view.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Also used for Clear All, Import and Export, which act as plain push buttons. For the result and
// case buttons the click handlers set the pressed state themselves through SetDown.
TGradButton* Toggle(QWidget* Parent, const QString& Name, const QString& Caption, const QString& Hint) {
    auto* B = new TGradButton(Parent);
    B->setObjectName(Name);
    B->setText(Caption);
    B->setToolTip(Hint);
    B->setFixedHeight(24);
    return B;
}

// The order of Items matters: handlers pass the chosen index on as a style, a sort entry or an
// enum value, so an entry inserted in the middle would shift the meaning of those after it.
QComboBox* Selector(QWidget* Parent, const QString& Name, const QStringList& Items) {
    auto* C = new QComboBox(Parent);
    C->setObjectName(Name);
    C->addItems(Items);
    return C;
}

} // namespace

TfCompareItem::TfCompareItem(TfSchemaCompare* Tab) : QWidget(Tab), SchemaCompare(Tab) {
    setObjectName(QStringLiteral("fCompareItem"));
    hide();
    // Has to exist before BuildSettings, which moves this editor's panels into its own layout.
    fFilterTree = new TfDPCntr(this);
    BuildDisplay();
    BuildPrint();
    BuildSettings();
    // Export and import reach their dialogs only through these three members, so replacing one
    // changes the prompt without touching the filter code. An empty name counts as cancelled.
    AskSaveName = [this](const QString& Proposed) {
        return AskSaveFileName(this, Proposed, QStringLiteral("XML|*.xml"), QStringLiteral(".xml"),
                               QStringLiteral("Export"));
    };
    ShowError = [this](const QString& Text) { QMessageBox::warning(this, QStringLiteral("Import"), Text); };
    AskOpenName = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Import"), QString(), QStringLiteral("XML (*.xml)"));
    };
}

void TfCompareItem::BuildDisplay() {
    // Parented to the tab and not to this form: the form is hidden, and Qt does not show the
    // children of a hidden widget.
    pDisplay = new QWidget(SchemaCompare);
    pDisplay->setObjectName(QStringLiteral("pDisplay"));
    pDisplay->setFixedSize(300, 249);
    pDisplay->setAutoFillBackground(true);
    pDisplay->hide();
    auto* L = new QGridLayout(pDisplay);
    cbGroup = Selector(pDisplay, QStringLiteral("cbGroup"),
                       {QStringLiteral("None"), QStringLiteral("By Object"), QStringLiteral("By Difference")});
    // SetDisplayGroup maps a saved sort number to these entries by position, offset by one, so
    // their order is part of the saved layout.
    cbSort = Selector(pDisplay, QStringLiteral("cbSort"),
                      {QStringLiteral("Default"), QStringLiteral("Type"), QStringLiteral("Source Owner"),
                       QStringLiteral("Source Name"), QStringLiteral("Difference State"), QStringLiteral("Selected"),
                       QStringLiteral("Target Owner"), QStringLiteral("Target Name"), QStringLiteral("Source Modified"),
                       QStringLiteral("Target Modified")});
    cbDesc = new QCheckBox(QStringLiteral("Desc"), pDisplay);
    cbAutoSave = new QCheckBox(QStringLiteral("Auto Save Layout Changes"), pDisplay);
    cbSaveSort = new QCheckBox(QStringLiteral("Save Sort Order"), pDisplay);
    cbShowModDate = new QCheckBox(QStringLiteral("Display Modified Date"), pDisplay);
    bSaveLayout = new QPushButton(QStringLiteral("Save Display Layout"), pDisplay);
    bMakeDefault = new QPushButton(QStringLiteral("Save as Default"), pDisplay);
    bRevert = new QPushButton(QStringLiteral("Revert to Default"), pDisplay);
    bNewStyle = new QPushButton(QStringLiteral("Use New Style"), pDisplay);
    bV5Style = new QPushButton(QStringLiteral("Use V5 Style"), pDisplay);
    L->addWidget(new QLabel(QStringLiteral("Group:"), pDisplay), 0, 0);
    L->addWidget(cbGroup, 0, 1);
    L->addWidget(new QLabel(QStringLiteral("Sort:"), pDisplay), 1, 0);
    L->addWidget(cbSort, 1, 1);
    L->addWidget(cbDesc, 1, 2);
    L->addWidget(cbAutoSave, 2, 0, 1, 3);
    L->addWidget(cbSaveSort, 3, 0, 1, 3);
    L->addWidget(cbShowModDate, 4, 0, 1, 3);
    L->addWidget(bSaveLayout, 5, 0, 1, 2);
    L->addWidget(bMakeDefault, 5, 2);
    L->addWidget(bRevert, 6, 0);
    L->addWidget(bNewStyle, 6, 1);
    L->addWidget(bV5Style, 6, 2);

    connect(cbGroup, &QComboBox::activated, this, [this](int Entry) {
        if (PauseGroupChange) return;
        SchemaCompare->ChangeGroupStyle(Entry);
        SchemaCompare->MakeFirstFocusNode(false);
    });
    // One handler serves both the entry and the direction, because GoSort needs the two together;
    // a change of either sends both current values.
    const auto Sort = [this] {
        if (!PauseGroupChange) SchemaCompare->GoSort(cbSort->currentIndex(), cbDesc->isChecked(), false);
    };
    connect(cbSort, &QComboBox::activated, this, Sort);
    connect(cbDesc, &QCheckBox::clicked, this, Sort);
    connect(cbShowModDate, &QCheckBox::clicked, this, [this](bool On) {
        if (PauseGroupChange || !SchemaCompare->CompareLayout) return;
        // Stored before Fill, so that the refill already runs with the new value.
        SchemaCompare->CompareLayout->ShowModDate = On;
        SchemaCompare->Fill();
    });
    connect(cbAutoSave, &QCheckBox::clicked, this, [this](bool On) {
        if (!PauseGroupChange && SchemaCompare->CompareLayout) SchemaCompare->CompareLayout->AutoSave = On;
    });
    connect(cbSaveSort, &QCheckBox::clicked, this, [this](bool On) {
        if (!PauseGroupChange && SchemaCompare->CompareLayout) SchemaCompare->CompareLayout->SaveSort = On;
    });
    // These buttons share ChangeGroupStyle with the group selector. The selector only yields 0 to
    // 2, so 20, 21 and 22 cannot be mistaken for a picked group.
    connect(bRevert, &QPushButton::clicked, this, [this] { SchemaCompare->ChangeGroupStyle(20); });
    connect(bNewStyle, &QPushButton::clicked, this, [this] { SchemaCompare->ChangeGroupStyle(21); });
    connect(bV5Style, &QPushButton::clicked, this, [this] { SchemaCompare->ChangeGroupStyle(22); });
    connect(bSaveLayout, &QPushButton::clicked, this, [this] { SchemaCompare->SaveLayout(false); });
    connect(bMakeDefault, &QPushButton::clicked, this, [this] {
        // The default is replaced only if the project item belongs to a TProjectList and the tab
        // has a layout; the cast gives null for another kind of collection. The tab's own layout
        // is saved in either case.
        auto* List = CurPMItem ? dynamic_cast<TProjectList*>(CurPMItem->Collection()) : nullptr;
        if (List && SchemaCompare->CompareLayout) List->SysLayout()->MakeLayoutDefault(SchemaCompare->CompareLayout);
        SchemaCompare->SaveLayout(false);
    });
}

void TfCompareItem::BuildPrint() {
    dpPrint = new QWidget(SchemaCompare);
    dpPrint->setObjectName(QStringLiteral("dpPrint"));
    dpPrint->setAutoFillBackground(true);
    dpPrint->hide();
    auto* V = new QVBoxLayout(dpPrint);
    // The click handler captures Kind by value because it outlives this helper. V is needed only
    // while the panel is being built.
    const auto Report = [this, V](const QString& Name, const QString& Caption, TPrintReport Kind) {
        auto* B = new QPushButton(Caption, dpPrint);
        B->setObjectName(Name);
        V->addWidget(B);
        connect(B, &QPushButton::clicked, this, [this, Kind] { PrintReport(Kind); });
        return B;
    };
    bExecSummary = Report(QStringLiteral("bExecSummary"), QStringLiteral("Exec Summary"), prExecSummary);
    bCompareSummary = Report(QStringLiteral("bCompareSummary"), QStringLiteral("Compare Summary"), prCompareSummary);
    bCompDetails = Report(QStringLiteral("bCompDetails"), QStringLiteral("Compare Details"), prCompareDetails);
    bCurrentObj = Report(QStringLiteral("bCurrentObj"), QStringLiteral("Current Object"), prCurrentObject);
    bSourceSchema = Report(QStringLiteral("bSourceSchema"), QStringLiteral("Source Schema"), prSourceSchema);
    bTargetSchema = Report(QStringLiteral("bTargetSchema"), QStringLiteral("Target Schema"), prTargetSchema);
    cbChecked = new QCheckBox(QStringLiteral("Only Checked"), dpPrint);
    cbChecked->setObjectName(QStringLiteral("cbChecked"));
    cbIgnoreFilter = new QCheckBox(QStringLiteral("Ignore Filters"), dpPrint);
    cbIgnoreFilter->setObjectName(QStringLiteral("cbIgnoreFilter"));
    V->addWidget(cbChecked);
    V->addWidget(cbIgnoreFilter);
    auto* Footer = new QLabel(QStringLiteral("Print Selection"), dpPrint);
    Footer->setAlignment(Qt::AlignCenter);
    V->addWidget(Footer);
    // This panel has no fixed size, so it is fitted to its contents once they have all been added.
    dpPrint->adjustSize();
}

// Closes the print drop-down first, whatever follows, then runs the chosen report through the tab.
// Returns false without a project item, without a focused result row for the current object
// report, or when the report itself fails.
bool TfCompareItem::PrintReport(TPrintReport Report) {
    TfSchemaCompare* Tab = SchemaCompare;
    if (TDropDownPanel* Pop = Tab->bPrint->PanelForm())
        Pop->ClosePop(true, true);
    else
        Tab->bPrint->HidePanel();
    if (!CurPMItem) return false;
    TReportRow Focused;
    // The focused row is looked up before any option or item setting is changed, so a missing row
    // leaves them untouched. Focused is a local whose address is passed on below, valid for the
    // length of that call.
    if (Report == prCurrentObject) {
        const TResult* R = Tab->Model->RecordAt(Tab->vtResults->currentIndex());
        if (!R) return false; // no focused row, or a group row
        Focused = ReportRowOf(*R);
    }
    CurPMItem->ScriptDisplay = sdAlways;
    if (IReportBuilder* B = Tab->ReportBuilder()) {
        // Read at each print, so the ticks count as they stand at the click. The second option is
        // the inverse of its box: with "Only Checked" ticked, IgnoreChecked becomes false.
        B->PrintOptions.IgnoreFilters = cbIgnoreFilter->isChecked();
        B->PrintOptions.IgnoreChecked = !cbChecked->isChecked();
    }
    // Qt keeps override cursors on a stack, so setting and restoring must depend on the same flag;
    // an unmatched call would leave the wait cursor on or remove someone else's.
    const bool Busy = Report == prCompareSummary || Report == prCompareDetails;
    if (Busy) QApplication::setOverrideCursor(Qt::WaitCursor);
    bool Ok = false;
    switch (Report) {
    case prExecSummary:
        Ok = Tab->PrintSchemaExecSummary();
        break;
    case prCompareSummary:
        Ok = Tab->PrintSchemaCompareSummary(nullptr);
        break;
    case prCompareDetails:
        Ok = Tab->PrintSchemaCompare(nullptr);
        break;
    case prCurrentObject:
        // Uses the same method as the details report, which passes null where this one passes a
        // single row.
        Ok = Tab->PrintSchemaCompare(&Focused);
        break;
    case prSourceSchema:
        Ok = Tab->PrintSchemaTree(false);
        break;
    case prTargetSchema:
        Ok = Tab->PrintSchemaTree(true);
        break;
    }
    if (Busy) QApplication::restoreOverrideCursor();
    // Other forms hear only of success, with 7 for the current object, 1 for the other reports,
    // and the item's ID. An error note appears only for the details report; for the rest a failure
    // shows solely in the return value.
    if (Ok)
        BroadcastToForms(MakeMessageRec(ZM_ReportBuilt, Report == prCurrentObject ? 7 : 1, CurPMItem->ID), false);
    else if (Report == prCompareDetails && Tab->Print)
        ShowNoteMsg(Tab, Tab->Print->ErrorMsg, QPixmap(), 10000, true, nkError);
    return Ok;
}

// Lays out the filter header, the result buttons and the editor's three panels, then connects
// them. Handlers test CompareFilter at the time of the click, so the panel can be built before a
// filter is assigned.
void TfCompareItem::BuildSettings() {
    pSettings = new QWidget(SchemaCompare);
    pSettings->setObjectName(QStringLiteral("pSettings"));
    pSettings->setAutoFillBackground(true);
    pSettings->resize(760, 400);
    pSettings->hide();
    auto* V = new QVBoxLayout(pSettings);
    auto* Head = new QGridLayout;
    // Entries stand in the order of the filter action enum, since SetFilterHeader uses its integer
    // value as the index; faInclude, for instance, is entry 1.
    cbFilterAction = Selector(pSettings, QStringLiteral("cbFilterAction"),
                              {QStringLiteral("Exclude - A Match Hides Row"),
                               QStringLiteral("Include - A Match Shows Row"), QStringLiteral("For Selection")});
    // The index is cast straight to TSelectAction, for the action before filtering as well as the
    // one after it.
    const QStringList Actions{QStringLiteral("Do Nothing"), QStringLiteral("Check All Objects"),
                              QStringLiteral("De-Check All Objects")};
    cbPreFilter = Selector(pSettings, QStringLiteral("cbPreFilter"), Actions);
    cbPostFilter = Selector(pSettings, QStringLiteral("cbPostFilter"), Actions);
    cbPersist = new QCheckBox(QStringLiteral("Persist Filters"), pSettings);
    bCase = Toggle(pSettings, QStringLiteral("bCase"), QStringLiteral("Aa"),
                   QStringLiteral("When pressed all filters are case sensitive"));
    bClearAll = Toggle(pSettings, QStringLiteral("bClearAll"), QStringLiteral("&Clear All"), QString());
    bLoadFilter = Toggle(pSettings, QStringLiteral("bLoadFilter"), QStringLiteral("Import"), QString());
    bSaveFilter = Toggle(pSettings, QStringLiteral("bSaveFilter"), QStringLiteral("Export"), QString());
    const auto Result = [this](const QString& Name, const QString& Caption) {
        return Toggle(pSettings, Name, Caption,
                      QStringLiteral("When pressed objects that are %1 are filtered out").arg(Caption));
    };
    bSame = Result(QStringLiteral("bSame"), QStringLiteral("Same"));
    bNotInSource = Result(QStringLiteral("bNotInSource"), QStringLiteral("Not in Source"));
    bDifferent = Result(QStringLiteral("bDifferent"), QStringLiteral("Different"));
    bNotInTarget = Result(QStringLiteral("bNotInTarget"), QStringLiteral("Not in Target"));
    auto* ActionLabel = new QLabel(QStringLiteral("&Display Action:"), pSettings);
    // The buddy makes the "&D" in the label work: Alt+D moves the focus to the selector.
    ActionLabel->setBuddy(cbFilterAction);
    Head->addWidget(ActionLabel, 0, 0);
    Head->addWidget(cbFilterAction, 0, 1);
    Head->addWidget(new QLabel(QStringLiteral("Pre-Filter Select Action:"), pSettings), 1, 0);
    Head->addWidget(cbPreFilter, 1, 1);
    Head->addWidget(new QLabel(QStringLiteral("Select-Filter Action:"), pSettings), 2, 0);
    Head->addWidget(cbPostFilter, 2, 1);
    Head->addWidget(cbPersist, 0, 2);
    Head->addWidget(bCase, 1, 2);
    auto* Buttons = new QHBoxLayout;
    for (TGradButton* B : {bSame, bNotInSource, bDifferent, bNotInTarget, bClearAll, bLoadFilter, bSaveFilter})
        Buttons->addWidget(B);
    V->addLayout(Head);
    V->addLayout(Buttons);
    // Kinds over owners at the left, the text filter rows beside them.
    auto* Lists = new QHBoxLayout;
    auto* Left = new QVBoxLayout;
    pFilter = new QWidget(pSettings);
    pFilter->setObjectName(QStringLiteral("pFilter"));
    pOwner = new QWidget(pSettings);
    pOwner->setObjectName(QStringLiteral("pOwner"));
    pFilterResults = new QWidget(pSettings);
    pFilterResults->setObjectName(QStringLiteral("pFilterResults"));
    pFilter->setFixedWidth(260);
    pOwner->setFixedWidth(260);
    Left->addWidget(pFilter, 1);
    Left->addWidget(pOwner);
    Lists->addLayout(Left);
    Lists->addWidget(pFilterResults, 1);
    // The editor's panels fill this form's.
    for (auto [Panel, Own] : {std::pair{pFilter, fFilterTree->pObjectTree}, std::pair{pOwner, fFilterTree->pOwner},
                              std::pair{pFilterResults, fFilterTree->pFilterResults}}) {
        auto* PL = new QVBoxLayout(Panel);
        PL->setContentsMargins(0, 0, 0, 0);
        // Reparenting also moves ownership: Qt now deletes the editor's panel together with the
        // panel that holds it here, while fFilterTree goes on using it through its pointer.
        Own->setParent(Panel);
        PL->addWidget(Own);
    }
    V->addLayout(Lists, 1);

    for (TGradButton* B : {bSame, bNotInSource, bDifferent, bNotInTarget})
        connect(B, &QAbstractButton::clicked, this, [this, B] { SetResultFilter(B); });
    connect(cbFilterAction, &QComboBox::activated, this, [this](int Entry) { fFilterTree->ChangeFilterAction(Entry); });
    const auto Select = [this](QComboBox* C, bool Pre) {
        connect(C, &QComboBox::activated, this, [this, Pre](int Entry) {
            // The range check keeps the cast below to the three listed actions.
            if (!CompareFilter || Entry < 0 || Entry > 2) return;
            TSelectAction& A = Pre ? CompareFilter->PreSelectAction : CompareFilter->PostSelectAction;
            // The activated signal also fires when the current entry is picked again; returning
            // here keeps that from counting as a filter change.
            if (int(A) == Entry) return;
            A = TSelectAction(Entry);
            FFilterChanged = true;
        });
    };
    Select(cbPreFilter, true);
    Select(cbPostFilter, false);
    // Stored at once without raising FFilterChanged, so a new Persist setting alone does not count
    // as a changed filter.
    connect(cbPersist, &QCheckBox::clicked, this, [this](bool On) {
        if (CompareFilter) CompareFilter->Persist = On;
    });
    connect(bCase, &QAbstractButton::clicked, this, [this] {
        // Pressed means case sensitive. The filter takes that value as it is, while each item
        // holds the opposite: button down gives GlobalCaseSensitive true and IgnoreCase false on
        // every item.
        bCase->SetDown(!bCase->Down());
        FFilterChanged = true;
        if (!CompareFilter) return;
        CompareFilter->GlobalCaseSensitive = bCase->Down();
        for (int I = 0; I < CompareFilter->Count(); ++I)
            CompareFilter->GetItem(I)->IgnoreCase = !bCase->Down();
    });
    connect(bClearAll, &QAbstractButton::clicked, this, &TfCompareItem::bClearAllClick);
    connect(bSaveFilter, &QAbstractButton::clicked, this, &TfCompareItem::bSaveFilterClick);
    connect(bLoadFilter, &QAbstractButton::clicked, this, &TfCompareItem::bLoadFilterClick);
}

// Loads the current filter and project into the editor and then into the header controls. Call it
// again after CompareFilter is replaced or refilled, as bLoadFilterClick does. Without a project
// the editor's lists are not rebuilt, but the header still is.
void TfCompareItem::InitFilterMgr() {
    fFilterTree->CompareFilter = CompareFilter;
    fFilterTree->Project = SchemaCompare->Project;
    fFilterTree->AddAnS = true;
    if (fFilterTree->Project) {
        fFilterTree->InitFilterMgr(true);
        if (CompareFilter) fFilterTree->InitOwners();
        fFilterTree->DisplayFilterMgr();
    }
    SetFilterHeader();
    // Has to follow SetFilterHeader, which puts the selector on the filter's action; read earlier,
    // the index would be that of the previous filter.
    fFilterTree->FilterActionIndex = cbFilterAction->currentIndex();
    if (CompareFilter) fFilterTree->SetForceRegEx(CompareFilter->ForceRegEx);
    ResizeSettings(SchemaCompare->pResults->height());
    fFilterTree->NoFiltersMsg();
}

// Copies the filter into the header controls. It sets them from code, which does not emit the
// clicked and activated signals their handlers listen to, so nothing is written back and no change
// flag is raised. Without a filter the selectors fall back to Include and Do Nothing.
void TfCompareItem::SetFilterHeader() {
    // Released first because the loop below only ever presses buttons; a result no longer filtered
    // would otherwise stay down.
    for (TGradButton* B : {bSame, bNotInSource, bDifferent, bNotInTarget})
        B->SetDown(false);
    if (!CompareFilter) {
        cbPersist->setChecked(false);
        cbFilterAction->setCurrentIndex(1);
        cbPreFilter->setCurrentIndex(0);
        cbPostFilter->setCurrentIndex(0);
        MirrorCountButtons();
        return;
    }
    cbPersist->setChecked(CompareFilter->Persist);
    bCase->SetDown(CompareFilter->GlobalCaseSensitive);
    cbFilterAction->setCurrentIndex(int(CompareFilter->FilterAction));
    cbPreFilter->setCurrentIndex(int(CompareFilter->PreSelectAction));
    cbPostFilter->setCurrentIndex(int(CompareFilter->PostSelectAction));
    // One row panel per item.
    fFilterTree->RefreshCalcList();
    // A button ends up pressed if at least one item filters its result. The numbers do not follow
    // the order of the buttons: Not in Target is 3 and Different is 4.
    for (int I = 0; I < CompareFilter->Count(); ++I) {
        const TFilterItem* F = CompareFilter->GetItem(I);
        if (!F->HasResultFilters()) continue;
        if (F->GetResultFilter(1)) bSame->SetDown(true);
        if (F->GetResultFilter(2)) bNotInSource->SetDown(true);
        if (F->GetResultFilter(3)) bNotInTarget->SetDown(true);
        if (F->GetResultFilter(4)) bDifferent->SetDown(true);
    }
    MirrorCountButtons();
}

// Copies one way, from this panel to the tab's count buttons. The naming is seen from the source:
// an object missing in the target counts as added, one missing in the source as deleted.
void TfCompareItem::MirrorCountButtons() {
    SchemaCompare->iSum->SetDown(bSame->Down());
    SchemaCompare->iAdded->SetDown(bNotInTarget->Down());
    SchemaCompare->iDiff->SetDown(bDifferent->Down());
    SchemaCompare->iDelete->SetDown(bNotInSource->Down());
}

// Flips one button, then rebuilds the whole result filter from all four states instead of editing
// the old text. With Same already down, a click on Different sends "Same,Different"; with none
// down the text is empty. A null button is ignored.
void TfCompareItem::SetResultFilter(TGradButton* Button) {
    if (!Button) return;
    Button->SetDown(!Button->Down());
    MirrorCountButtons();
    QStringList Pressed;
    if (bSame->Down()) Pressed << QStringLiteral("Same");
    if (bNotInSource->Down()) Pressed << QStringLiteral("Not in Source");
    if (bNotInTarget->Down()) Pressed << QStringLiteral("Not in Target");
    if (bDifferent->Down()) Pressed << QStringLiteral("Different");
    fFilterTree->SetSystemFilter(Pressed.join(u','), SystemResultsRow);
}

// Shows a layout in the display panel. A style outside the selector's entries, or a null layout,
// leaves the controls as they are.
void TfCompareItem::SetDisplayGroup(int CurrentStyle, const TCompareLayout* CL) {
    if (CurrentStyle < 0 || CurrentStyle >= cbGroup->count() || !CL) return;
    // The handlers of the group, sort and layout controls do nothing while this is set, so filling
    // them can neither sort the results nor write to the layout. Every path from here has to reach
    // the reset at the end.
    PauseGroupChange = true;
    cbGroup->setCurrentIndex(CurrentStyle);
    cbAutoSave->setChecked(CL->AutoSave);
    cbSaveSort->setChecked(CL->SaveSort);
    cbShowModDate->setChecked(CL->ShowModDate);
    cbSort->setCurrentIndex(0);
    cbDesc->setChecked(false);
    if (CL->SaveSort) {
        // ResultsSort holds the entry plus one, negative for descending. -4 ticks Desc and selects
        // entry 3, Source Name; 0 gives entry -1, which fails the range check and leaves Default
        // selected.
        cbDesc->setChecked(CL->ResultsSort < 0);
        const int Entry = qAbs(CL->ResultsSort) - 1;
        if (Entry >= 0 && Entry < cbSort->count()) cbSort->setCurrentIndex(Entry);
    }
    PauseGroupChange = false;
}

// Changes arise in two places, the header controls here and the embedded editor, so both flags are
// asked.
bool TfCompareItem::FilterChanged() const {
    return FFilterChanged || fFilterTree->FilterChanged;
}

// Both flags have to be lowered together, or FilterChanged would go on reporting true.
void TfCompareItem::ClearFilterChanged() {
    FFilterChanged = false;
    fFilterTree->FilterChanged = false;
}

void TfCompareItem::ResizeSettings(int PResultsHeight) {
    // Takes 95% of the results height, cut to whole pixels and capped at 680. A height of 610
    // gives 579 and an owner panel of 174; a height of 800 would give 760, so the cap applies and
    // the owner panel gets 204.
    const int H = qMin(680, int(0.95 * PResultsHeight));
    pSettings->setFixedHeight(H);
    pOwner->setFixedHeight(qRound(0.3 * H));
}

// Releases the result buttons directly and not through SetResultFilter, which would flip them and
// send a new filter to the editor just cleared. Also the first step of an import.
void TfCompareItem::bClearAllClick() {
    fFilterTree->ClearAll();
    for (TGradButton* B : {bSame, bNotInSource, bDifferent, bNotInTarget})
        B->SetDown(false);
    MirrorCountButtons();
    FFilterChanged = true;
}

bool TfCompareItem::bSaveFilterClick() {
    if (!CompareFilter) return false;
    QString Proposed = LastFilterFile;
    // The last file name is offered again unless it is empty or starts with "DVF" in any case.
    // Then a name is made from the project: a project called Sales gives DCF_Sales.xml.
    if (Proposed.isEmpty() || Proposed.left(3).compare(QLatin1String("DVF"), Qt::CaseInsensitive) == 0)
        Proposed = QStringLiteral("DCF_%1.xml").arg(CurPMItem ? CurPMItem->ProjectName : QString());
    const QString Name = AskSaveName(Proposed);
    if (Name.isEmpty()) return false;
    LastFilterFile = Name;
    CompareFilter->ExportList(Name, this);
    return true;
}

// Replaces the current filters with those of a chosen file. Returns false when there is no filter
// list, the dialog is cancelled or the file cannot be read.
bool TfCompareItem::bLoadFilterClick() {
    if (!CompareFilter) return false;
    const QString Name = AskOpenName();
    if (Name.isEmpty()) return false;
    // The file is read into a list of its own first: a damaged file leaves the filters as they were.
    TFilterList Read;
    try {
        Read.ImportList(Name, this);
    } catch (const std::exception& E) {
        LogSkipped("reading a filter file", E);
        ShowError(QStringLiteral("The filter file %1 could not be read.").arg(Name));
        return false;
    }
    // The order counts: the old rows and buttons are cleared, the list is refilled in place so
    // that pointers to it stay valid, the editor is rebuilt from it, and only then is the tab
    // told. Clearing also raises the change flag before bFilterClosed runs.
    bClearAllClick();
    CompareFilter->Assign(&Read);
    InitFilterMgr();
    SchemaCompare->bFilterClosed();
    return true;
}

// Sets a text filter from outside the panel. FilterType and OperType are cast without a check, so
// they have to be valid values of TFilterObject and TFilterOperator. Returns false without a
// filter list, otherwise the editor's answer.
bool TfCompareItem::SetRemoteTextFilter(const QString& FilterValue, int FilterType, bool CaseSensitive, int OperType) {
    if (!CompareFilter) return false;
    // The first filter in an empty list switches the action to Include, so that matches are shown
    // and not hidden. Selector, editor and filter each hold the action and are set together. A
    // list that already has items keeps its action.
    if (CompareFilter->Count() == 0) {
        cbFilterAction->setCurrentIndex(1);
        fFilterTree->FilterActionIndex = 1;
        CompareFilter->FilterAction = faInclude;
    }
    CompareFilter->GlobalCaseSensitive = CaseSensitive;
    return fFilterTree->SetRemoteTextFilter(FilterValue, TFilterObject(FilterType), TFilterOperator(OperType));
}

void TfCompareItem::RemoteClearAll() {
    fFilterTree->ClearRemoteFilter();
}

void TfCompareItem::SetRegExState(bool Active) {
    fFilterTree->SetForceRegEx(Active);
}

// Lowers the change flags first, so that FilterChanged afterwards reports only edits made from
// this point on.
void TfCompareItem::pSettingsDrop() {
    ClearFilterChanged();
    fFilterTree->NotSetFilters();
    fFilterTree->NoFiltersMsg();
}

void TfCompareItem::pSettingsClose() {
    fFilterTree->tNotSetTimer();
    // Hidden last, so the message is gone whatever the call before it did to the label.
    fFilterTree->lMsg->hide();
}
