/*
 * Builds and drives the page where one table pair's columns are matched, checked for compare and
 * given conversion expressions. PreLoad shows a waiting view; Load then takes the pair from
 * MappedTables, keeps pointers to its mapped and unmapped column lists and fills the tree and the
 * two list boxes from them. User actions change those column objects directly or through Mapper
 * and then redraw. Tree row N stands for entry N of MappedCols, which is why sorting reorders the
 * list itself and is followed by a rebuild. Done settles the pair's index columns and selection
 * before it calls FOnResult.
 */
#include "ui/dcsetup/data_col_selection.h"

#include "core/base/errors.h"
#include "core/project/data_compare_project.h"
#include "core/project/dc_table.h"
#include "datacompare/data_mapper.h"
#include "ui/dcsetup/data_sel_item.h"
#include "ui/dcsetup/dc_setup_pictures.h"
#include "ui/dcsetup/dc_setup_rules.h"
#include "widgets/control_helpers.h"
#include "widgets/drop_down.h"
#include "widgets/editor/zelvo_edit.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace DCSetupRules;

namespace {

// Returns the selected columns in row order, not in the order they were clicked. MapSelected pairs
// two such lists by position, so the topmost selected source goes with the topmost selected
// target. ShowUnmapped stores each column as a void pointer, so it has to be read back as void*
// before the cast.
QList<TDCColumn*> SelectedEntries(QListWidget* List) {
    QList<TDCColumn*> R;
    for (int I = 0; I < List->count(); ++I)
        if (List->item(I)->isSelected()) R << static_cast<TDCColumn*>(List->item(I)->data(Qt::UserRole).value<void*>());
    return R;
}

// Compares pointer values only and never reads through them, so it can be used on a list that was
// rebuilt after the entries were collected. An entry that is no longer listed selects nothing, and
// an item not found in Entries is deselected.
void Reselect(QListWidget* List, const QList<TDCColumn*>& Entries) {
    for (int I = 0; I < List->count(); ++I)
        List->item(I)->setSelected(
            Entries.contains(static_cast<TDCColumn*>(List->item(I)->data(Qt::UserRole).value<void*>())));
}

} // namespace

TfDataColSelection::TfDataColSelection(QWidget* Parent) : QWidget(Parent) {
    setObjectName(QStringLiteral("fDataColSelection"));
    setWindowTitle(QStringLiteral("Col Selection"));
    setAutoFillBackground(true);
    auto* Main = new QVBoxLayout(this);
    auto* Head = new QHBoxLayout;
    lTitle = new QLabel(this);
    QFont F = lTitle->font();
    F.setBold(true);
    F.setPointSize(F.pointSize() + 2);
    lTitle->setFont(F);
    Head->addWidget(lTitle, 1);
    bDone = new QPushButton(QStringLiteral("Done"), this);
    Head->addWidget(bDone);
    Main->addLayout(Head);
    lHelp = new QLabel(
        QStringLiteral(
            "Source and Target Columns are automatically matched (mapped) and checked ready for data compare "
            "and scripting. De-check the select option to stop comparing the column but retain the column for "
            "display and scripting. Unmap the column to exclude entirely from the data compare process. Use "
            "Convert to load the data in the converted format, any SQL function can be used."),
        this);
    lHelp->setWordWrap(true);
    Main->addWidget(lHelp);
    lLoading = new QLabel(QStringLiteral("Loading Schema details..."), this);
    lLoading->setAlignment(Qt::AlignCenter);
    gWait = new QProgressBar(this);
    // Equal limits of 0 put a QProgressBar into its moving busy state, which needs no progress
    // value.
    gWait->setRange(0, 0);
    Main->addWidget(lLoading);
    Main->addWidget(gWait);
    lLoading->hide();
    gWait->hide();

    pCols = new QWidget(this);
    auto* CL = new QVBoxLayout(pCols);
    CL->setContentsMargins(0, 0, 0, 0);
    auto* Tools = new QHBoxLayout;
    iSelectAll = new QPushButton(QIcon(DCPicture(picChecked)), QString(), pCols);
    iSelectAll->setToolTip(QStringLiteral("Check all mapped columns"));
    iSelectNone = new QPushButton(QIcon(DCPicture(picUnchecked)), QString(), pCols);
    iSelectNone->setToolTip(QStringLiteral("Remove check from all mapped columns"));
    bReSort = new QPushButton(QStringLiteral("Re-Sort"), pCols);
    Tools->addWidget(iSelectAll);
    Tools->addWidget(iSelectNone);
    Tools->addStretch();
    Tools->addWidget(bReSort);
    CL->addLayout(Tools);
    vtMapCols = new QTreeWidget(pCols);
    vtMapCols->setRootIsDecorated(false);
    vtMapCols->setUniformRowHeights(false);
    vtMapCols->setSelectionMode(QAbstractItemView::ExtendedSelection);
    vtMapCols->setHeaderLabels({QStringLiteral("Convert"), QStringLiteral("Source"), QStringLiteral("Selected"),
                                QStringLiteral("Target"), QStringLiteral("Convert")});
    // SizeCols sets the width of all five columns; a stretching last section would override the
    // one given to column 4.
    vtMapCols->header()->setStretchLastSection(false);
    // The viewport is watched rather than the tree, because its width also changes when a vertical
    // scroll bar comes or goes while the page keeps its size.
    vtMapCols->viewport()->installEventFilter(this);
    vtMapCols->header()->setSectionsClickable(true);
    CL->addWidget(vtMapCols);
    Main->addWidget(pCols, 2);

    pUnmap = new QWidget(this);
    auto* UL = new QGridLayout(pUnmap);
    UL->setContentsMargins(0, 0, 0, 0);
    UL->addWidget(new QLabel(QStringLiteral("Unmapped Source"), pUnmap), 0, 0);
    UL->addWidget(new QLabel(QStringLiteral("Unmapped Target"), pUnmap), 0, 1);
    lbSource = new QListWidget(pUnmap);
    lbTarget = new QListWidget(pUnmap);
    for (QListWidget* L : {lbSource, lbTarget})
        L->setSelectionMode(QAbstractItemView::MultiSelection);
    UL->addWidget(lbSource, 1, 0);
    UL->addWidget(lbTarget, 1, 1);
    auto* SB = new QHBoxLayout;
    auto* TB = new QHBoxLayout;
    bGuess = new QPushButton(QStringLiteral("&Guess"), pUnmap);
    bAutoMap = new QPushButton(QStringLiteral("Auto Map"), pUnmap);
    bMap = new QPushButton(QStringLiteral("&Map"), pUnmap);
    bRemoveMap = new QPushButton(QStringLiteral("&Remove Map"), pUnmap);
    bClearAll = new QPushButton(QStringLiteral("Clear All Mapped"), pUnmap);
    SB->addStretch();
    SB->addWidget(bGuess);
    SB->addWidget(bAutoMap);
    SB->addWidget(bMap);
    TB->addWidget(bRemoveMap);
    TB->addWidget(bClearAll);
    TB->addStretch();
    UL->addLayout(SB, 2, 0);
    UL->addLayout(TB, 2, 1);
    Main->addWidget(pUnmap, 1);

    // Kept out of the layout and hidden: CellClicked hands this panel to DropPanel, which shows it
    // over the page at the clicked cell.
    dpConvert = new TDropPanel(this);
    dpConvert->setFrameShape(QFrame::Box);
    dpConvert->setAutoFillBackground(true);
    dpConvert->resize(420, 220);
    auto* DL = new QVBoxLayout(dpConvert);
    lConvertTitle = new QLabel(QStringLiteral("Data Conversion"), dpConvert);
    DL->addWidget(lConvertTitle);
    eConvert = new TZelvoEdit(dpConvert);
    eConvert->setLexer(new TZelvoSqlLexer(eConvert));
    DL->addWidget(eConvert, 1);
    auto* DB = new QHBoxLayout;
    cbOnlyCompare = new QCheckBox(QStringLiteral("Only Compare"), dpConvert);
    cbOnlyCompare->setToolTip(
        QStringLiteral("Use the data conversion for compare only and save/display the original value "));
    bCopyTo = new QPushButton(QStringLiteral("Copy"), dpConvert);
    bCopyTo->setToolTip(QStringLiteral("Copy over to the opposite column conversion"));
    bCopyFrom = new QPushButton(QStringLiteral("Copy"), dpConvert);
    bCopyFrom->setToolTip(QStringLiteral("Copy from the opposite column conversion"));
    DB->addWidget(cbOnlyCompare);
    DB->addStretch();
    DB->addWidget(bCopyTo);
    DB->addWidget(bCopyFrom);
    DL->addLayout(DB);
    auto* Eg = new QLabel(
        QStringLiteral("Eg. ROUND([MYCol], 1) where [MyCol] is the selected column and the column is a decimal type"),
        dpConvert);
    Eg->setWordWrap(true);
    DL->addWidget(Eg);
    dpConvert->hide();

    connect(bDone, &QPushButton::clicked, this, [this] { Done(); });
    connect(bMap, &QPushButton::clicked, this, [this] { MapSelected(); });
    connect(bRemoveMap, &QPushButton::clicked, this, [this] { RemoveMap(); });
    connect(bClearAll, &QPushButton::clicked, this, [this] { ClearAllMapped(); });
    connect(bAutoMap, &QPushButton::clicked, this, [this] { AutoMap(); });
    connect(bGuess, &QPushButton::clicked, this, [this] { AutoMap(); });
    connect(bReSort, &QPushButton::clicked, this, [this] { ReSort(); });
    connect(iSelectAll, &QPushButton::clicked, this, [this] { SelectAll(true); });
    connect(iSelectNone, &QPushButton::clicked, this, [this] { SelectAll(false); });
    connect(bCopyTo, &QPushButton::clicked, this, [this] { CopyConvert(true); });
    connect(bCopyFrom, &QPushButton::clicked, this, [this] { CopyConvert(false); });
    connect(lbSource, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* It) { SourceDoubleClicked(lbSource->row(It)); });
    connect(lbTarget, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* It) { TargetDoubleClicked(lbTarget->row(It)); });
    connect(vtMapCols, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* It, int C) { CellClicked(vtMapCols->indexOfTopLevelItem(It), C); });
    // The handler gets a null item when no row is current any more, and Remove Map is then
    // disabled.
    connect(vtMapCols, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* It) { bRemoveMap->setEnabled(It != nullptr); });
    connect(vtMapCols->header(), &QHeaderView::sectionClicked, this, [this](int C) { HeaderClicked(C); });
}

// Empties the tree while the page's members still exist. The child widgets are deleted later, by
// the QWidget destructor, when a signal handler such as the one for currentItemChanged could no
// longer use bRemoveMap.
TfDataColSelection::~TfDataColSelection() {
    vtMapCols->clear();
}

// Leaves the title row and the waiting widgets as the visible content until Load reverses it. Load
// brings pCols back at once, but pUnmap only after a valid pair was found.
void TfDataColSelection::PreLoad() {
    pCols->hide();
    pUnmap->hide();
    lHelp->hide();
    ShowAni = true;
    gWait->show();
    lLoading->show();
}

// Needs MappedTables to be set. That check stands before the try, so its error reaches the caller,
// while an exception during the filling is logged and the page stays as far as it got.
void TfDataColSelection::Load(int TableNumber) {
    if (!MappedTables) throw EZelvoError(QStringLiteral("Internal error - no mapping data available"));
    try {
        DoneChange = false;
        gWait->hide();
        lLoading->hide();
        ShowAni = false;
        pCols->show();
        lHelp->show();
        bRemoveMap->setEnabled(false);
        // Forgets the column whose conversion was being edited, so that a later dpConvertClose
        // cannot write the editor's text into a column of the previous pair.
        ActiveEditCol = nullptr;
        // Valid numbers run from 0 to Count() - 1: with 4 pairs, both -1 and 4 end the load here,
        // before a pair is taken.
        if (TableNumber < 0 || TableNumber >= MappedTables->Count()) return;
        // Made on the first load that has a project and reused after that. While it is null, the
        // mapping actions and ReSort return without doing anything.
        if (!Mapper && Project) Mapper = std::make_unique<TDC_DataMapper>(Project);
        FndTable = MappedTables->GetItem(TableNumber);
        MappedCols = FndTable->MappedCols();
        Unmapped = FndTable->UnMappedCols();
        lTitle->setText(ColumnTitle(*FndTable));
        Filled = true;
        pUnmap->show();
        // Holds painting back so that clearing and refilling appear as one change. The catch
        // branch has to switch updates on again as well, or the page would stay unpainted after a
        // failure.
        setUpdatesEnabled(false);
        ShowMapped();
        ShowUnmapped();
        ResizeToFit();
        setUpdatesEnabled(true);
    } catch (const std::exception& E) {
        LogSkipped("loading the column selection", E);
        setUpdatesEnabled(true);
    }
}

// Row must already exist in the tree and in MappedCols. The source and target cells get two lines
// with the type text mirrored: a non-null int column Id reads "Id", "Not Null int" on the source
// side and "Id", "int Not Null" on the target side.
void TfDataColSelection::FillRow(int Row) {
    QTreeWidgetItem* It = vtMapCols->topLevelItem(Row);
    const TDCColumn* C = MappedCols->GetItem(Row);
    It->setText(0, ConvertText(C->SrcCvt, C->SrcCol, FSrcLeftBracket, FSrcRightBracket));
    It->setIcon(0, DCPicture(picConvert));
    It->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
    It->setText(1, C->SrcCol + u'\n' + (C->IsSrcAllowNull ? QStringLiteral("Null ") : QStringLiteral("Not Null ")) +
                       C->ReadSrcType());
    It->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    It->setToolTip(1, C->ReadSrcType());
    It->setText(3, C->TgtCol + u'\n' + C->ReadTgtType() +
                       (C->IsTgtAllowNull ? QStringLiteral(" Null") : QStringLiteral(" Not Null")));
    It->setToolTip(3, C->ReadTgtType());
    It->setText(4, ConvertText(C->TgtCvt, C->TgtCol, FTgtLeftBracket, FTgtRightBracket));
    It->setIcon(4, DCPicture(picConvert));
    // The order of the tests is the precedence of the pictures. A column with IndexPos 0 or higher
    // shows the key even when it is also ignored or unchecked, and Selected matters only when
    // neither earlier test applies.
    const TDCPicture Pic = C->IndexPos >= 0   ? picKey
                           : C->IgnoreCompare ? picNoCompare
                           : C->Selected      ? picChecked
                                              : picUnchecked;
    It->setIcon(2, DCPicture(Pic));
}

// Each item is put into the tree before FillRow runs, because FillRow looks it up by row number.
// Clearing also drops the selection, so callers read what they need from it first.
void TfDataColSelection::ShowMapped() {
    vtMapCols->clear();
    if (!MappedCols) return;
    for (int I = 0; I < MappedCols->Count(); ++I) {
        new QTreeWidgetItem(vtMapCols);
        FillRow(I);
    }
}

// A column in state cmsIgnored passes both tests and is listed on both sides, with the same
// pointer behind the two items. The items do not own the columns, so clearing the lists leaves
// those alone.
void TfDataColSelection::ShowUnmapped() {
    lbSource->clear();
    lbTarget->clear();
    if (!Unmapped) return;
    for (int I = 0; I < Unmapped->Count(); ++I) {
        TDCColumn* C = Unmapped->GetItem(I);
        if (C->MapState == cmsNoTarget || C->MapState == cmsIgnored) {
            auto* It = new QListWidgetItem(QStringLiteral("%1 (%2)").arg(C->SrcCol, C->ReadSrcType()), lbSource);
            It->setData(Qt::UserRole, QVariant::fromValue<void*>(C));
            DoneChange = true;
        }
        if (C->MapState == cmsNoSource || C->MapState == cmsIgnored) {
            auto* It = new QListWidgetItem(QStringLiteral("%1 (%2)").arg(C->TgtCol, C->ReadTgtType()), lbTarget);
            It->setData(Qt::UserRole, QVariant::fromValue<void*>(C));
            DoneChange = true;
        }
    }
}

// Pairs the selected sources and targets by position, as many as the shorter selection allows.
// With 3 sources and 2 targets selected, N is 2: two pairs are made and the third source stays
// unmapped. The selections are copied first because the rebuild below empties both lists.
void TfDataColSelection::MapSelected() {
    if (!FndTable || !Mapper) return;
    const QList<TDCColumn*> Src = SelectedEntries(lbSource), Tgt = SelectedEntries(lbTarget);
    const qsizetype N = std::min(Src.size(), Tgt.size());
    for (qsizetype I = 0; I < N; ++I)
        Mapper->DoMapCol(FndTable, Src[I], Tgt[I], true);
    DoneChange = true;
    ShowMapped();
    ShowUnmapped();
    // Src.mid(N) is what found no partner, so the user can go on from there. When nothing was
    // paired N is 0, and the whole former selection comes back.
    Reselect(lbSource, Src.mid(N));
    Reselect(lbTarget, Tgt.mid(N));
}

// Maps with a double click. The row is selected explicitly, because in MultiSelection mode a click
// toggles it and may have just deselected it. If no target is selected, the first one with the
// same name, ignoring case, is chosen: source "custid" finds target "CustID". Without a match
// MapSelected makes no pair and keeps the source selected.
void TfDataColSelection::SourceDoubleClicked(int Row) {
    if (Row < 0 || Row >= lbSource->count()) return;
    lbSource->item(Row)->setSelected(true);
    if (SelectedEntries(lbTarget).isEmpty()) {
        const auto* S = static_cast<TDCColumn*>(lbSource->item(Row)->data(Qt::UserRole).value<void*>());
        for (int I = 0; I < lbTarget->count(); ++I)
            if (static_cast<TDCColumn*>(lbTarget->item(I)->data(Qt::UserRole).value<void*>())
                    ->TgtCol.compare(S->SrcCol, Qt::CaseInsensitive) == 0) {
                lbTarget->item(I)->setSelected(true);
                break;
            }
    }
    MapSelected();
}

// The mirror of SourceDoubleClicked: a source is looked up by the target's name, and only when no
// source is selected yet.
void TfDataColSelection::TargetDoubleClicked(int Row) {
    if (Row < 0 || Row >= lbTarget->count()) return;
    lbTarget->item(Row)->setSelected(true);
    if (SelectedEntries(lbSource).isEmpty()) {
        const auto* T = static_cast<TDCColumn*>(lbTarget->item(Row)->data(Qt::UserRole).value<void*>());
        for (int I = 0; I < lbSource->count(); ++I)
            if (static_cast<TDCColumn*>(lbSource->item(I)->data(Qt::UserRole).value<void*>())
                    ->SrcCol.compare(T->TgtCol, Qt::CaseInsensitive) == 0) {
                lbSource->item(I)->setSelected(true);
                break;
            }
    }
    MapSelected();
}

// The tree row doubles as the index into the pair's mapped columns. The tree itself is not changed
// inside the loop, so the selection can still be read after entries have gone; the rebuild comes
// last.
void TfDataColSelection::RemoveMap() {
    if (!FndTable || !Mapper) return;
    // From the bottom, so the rows still to go keep their positions.
    for (int Row = vtMapCols->topLevelItemCount() - 1; Row >= 0; --Row)
        if (vtMapCols->topLevelItem(Row)->isSelected()) Mapper->DoUnMapCol(FndTable, Row, nullptr, nullptr);
    DoneChange = true;
    ShowMapped();
    ShowUnmapped();
}

// The tree serves only as a counter here. With 3 rows, entry 0 is unmapped three times, relying on
// the next entry moving to the front after each call.
void TfDataColSelection::ClearAllMapped() {
    if (!FndTable || !Mapper) return;
    for (int I = vtMapCols->topLevelItemCount(); I > 0; --I)
        Mapper->DoUnMapCol(FndTable, 0, nullptr, nullptr);
    ShowUnmapped();
    vtMapCols->clear();
    DoneChange = true;
}

// Both views are rebuilt, since a column that finds a partner leaves the unmapped lists and joins
// the tree. Sorting has to come before ShowMapped, because rows are addressed by their index in
// the sorted list.
void TfDataColSelection::AutoMap() {
    if (!FndTable || !Mapper) return;
    Mapper->AutoMapColumns(FndTable);
    Mapper->SortMapCols(FndTable);
    DoneChange = true;
    ShowMapped();
    ShowUnmapped();
}

void TfDataColSelection::ReSort() {
    if (!FndTable || !Mapper) return;
    setUpdatesEnabled(false);
    Mapper->SortMapCols(FndTable);
    ShowMapped();
    setUpdatesEnabled(true);
}

// Columns with IgnoreCompare keep their Selected value, in line with CellClicked, which does not
// let the user change them either.
void TfDataColSelection::SelectAll(bool On) {
    if (!MappedCols) return;
    for (int I = 0; I < MappedCols->Count(); ++I)
        if (TDCColumn* C = MappedCols->GetItem(I); !C->IgnoreCompare) C->Selected = On;
    DoneChange = true;
    ShowMapped();
}

// Column 2 toggles the compare check; columns 0 and 4 open the conversion editor for source and
// target. Rows with IgnoreCompare react to neither. Toggling a key column changes Selected, but
// its picture stays the key because FillRow tests IndexPos first.
void TfDataColSelection::CellClicked(int Row, int Column) {
    if (!MappedCols || Row < 0 || Row >= MappedCols->Count()) return;
    TDCColumn* C = MappedCols->GetItem(Row);
    if (C->IgnoreCompare) return;
    if (Column == 2) {
        C->Selected = !C->Selected;
        DoneChange = true;
        FillRow(Row);
    } else if (Column == 0 || Column == 4) {
        // The side, the column and the editor's content must be set before the panel opens: on
        // closing, dpConvertClose writes whatever the editor then holds to the column and side
        // remembered here.
        EditSrc = Column == 0;
        ActiveEditCol = C;
        eConvert->setText(EditSrc ? C->SrcCvt : C->TgtCvt);
        cbOnlyCompare->setChecked(EditSrc ? C->SrcOC : C->TgtOC);
        lConvertTitle->setText(EditSrc ? QStringLiteral("Source Conversion") : QStringLiteral("Target Conversion"));
        // Created on first use and kept for later clicks. Typed text reaches the column through
        // this close callback, so replacing it would lose edits.
        if (!DropPanel) {
            DropPanel = new TDropDownPanel(this);
            DropPanel->FFocusOnClose = false;
            DropPanel->FOnClose = [this](bool) { dpConvertClose(); };
        }
        // Columns narrower than 300 get a panel 420 wide, wider ones a panel of their own width:
        // 180 gives 420, 350 gives 350. The height is 220 in both cases.
        const QSize Size(vtMapCols->columnWidth(Column) < 300 ? 420 : vtMapCols->columnWidth(Column), 220);
        const QModelIndex Index = vtMapCols->model()->index(Row, Column);
        const QRect R = PopupRectForNode(vtMapCols, Index, Size);
        DropPanel->ShowPop(R.x(), R.y() + vtMapCols->visualRect(Index).height(), dpConvert, true);
    }
}

// Sorts MappedCols itself, not just the display, to keep row and list index equal. With Alt held
// it goes back to the mcssPos order and clears FSortColumn, so the next plain click starts
// ascending.
void TfDataColSelection::HeaderClicked(int Column) {
    if (!MappedCols || (Column != 1 && Column != 3)) return;
    if (IsKeyDown(Qt::Key_Alt)) {
        MappedCols->SortList(mcssPos, true);
        FSortColumn = -1;
        vtMapCols->header()->setSortIndicatorShown(false);
    } else {
        // Clicking header 1 twice sorts ascending, then descending; a click on header 3 after that
        // starts ascending again.
        FAscending = FSortColumn == Column ? !FAscending : true;
        FSortColumn = Column;
        MappedCols->SortList(Column == 1 ? mcssName : mcssTgtName, FAscending);
        vtMapCols->header()->setSortIndicatorShown(true);
        vtMapCols->header()->setSortIndicator(Column, FAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
    }
    ShowMapped();
}

void TfDataColSelection::CopyConvert(bool ToOpposite) {
    if (!ActiveEditCol) return;
    if (ToOpposite) {
        if (EditSrc)
            ActiveEditCol->TgtCvt = eConvert->text();
        else
            eConvert->setText(ActiveEditCol->SrcCvt);
    } else {
        if (EditSrc)
            eConvert->setText(ActiveEditCol->TgtCvt);
        else
            ActiveEditCol->SrcCvt = eConvert->text();
    }
    DoneChange = true;
}

// Runs when the conversion panel closes and stores the editor's text for the side chosen in
// CellClicked. Without an active column it does nothing, so a second call is harmless.
void TfDataColSelection::dpConvertClose() {
    if (!ActiveEditCol) return;
    // A reference, so the assignment below changes the column itself. The comparison has to come
    // before that assignment, or a change could not be detected.
    QString& Stored = EditSrc ? ActiveEditCol->SrcCvt : ActiveEditCol->TgtCvt;
    if (eConvert->text() != Stored) DoneChange = true;
    Stored = eConvert->text();
    // There is one check box for the pair, so its state goes to both sides whichever side was
    // edited.
    ActiveEditCol->SrcOC = ActiveEditCol->TgtOC = cbOnlyCompare->isChecked();
    ActiveEditCol = nullptr;
    if (MappedCols) ShowMapped();
}

// Finishes the page. The pair is updated before the callback is checked, so those changes stay
// even when the missing callback raises the error.
void TfDataColSelection::Done() {
    ShowAni = false;
    if (fDataSel) {
        fDataSel->eSrcWhere->clear();
        fDataSel->eTgtWhere->clear();
    }
    if (FndTable) {
        // The index columns are recalculated first because the count tested next depends on the
        // choices made on this page. With no mapper, or a count of 0, the pair is deselected from
        // the compare.
        FndTable->CalcIndexCols(false);
        if (!Mapper || Mapper->CustomIndexColsSelected(FndTable) == 0) {
            if (Mapper) Mapper->NoIndex(FndTable);
            FndTable->WriteSelected(false);
        }
    }
    if (!FOnResult) throw EZelvoError(QStringLiteral("Internal error - not dlg event"));
    // Called last: nothing on the page is used afterwards, so the receiver is free to hide or
    // replace it.
    FOnResult(this, QString(), 1);
}

// Centres the page in its parent. A parent 1600 wide gives a page of 1360 at x 120; one 1000 wide
// holding a page of 995 gives 990 at x 5, the smallest left margin.
void TfDataColSelection::ResizeToFit() {
    QWidget* P = parentWidget();
    if (!P) return;
    const int W = P->width() > 1200 ? int(P->width() * 0.85) : std::min(width(), P->width() - 10);
    // The help text wraps onto more lines in a narrow page, so it gets more height there.
    lHelp->setFixedHeight(P->width() <= 1200 ? 78 : 60);
    setGeometry(std::max(5, (P->width() - W) / 2), 10, W, P->height() - 20);
    // Called directly because setGeometry brings no resize event when the size stays the same.
    SizeCols();
}

// Uses the viewport's width, which leaves out the frame and a visible scroll bar.
void TfDataColSelection::SizeCols() {
    const TPageWidths W = ColColumnWidths(vtMapCols->viewport()->width());
    for (int C = 0; C < 5; ++C)
        vtMapCols->setColumnWidth(C, W.C[C]);
}

void TfDataColSelection::resizeEvent(QResizeEvent* Event) {
    QWidget::resizeEvent(Event);
    SizeCols();
}

// Only reacts to the resize and passes the event on; swallowing it would keep the tree from laying
// itself out.
bool TfDataColSelection::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == vtMapCols->viewport() && Event->type() == QEvent::Resize) SizeCols();
    return QWidget::eventFilter(Watched, Event);
}
