/*
 * Builds the drop panels for one table pair of a data compare (sort key, row filters, owner
 * filter, save toggles, record selection) and carries their input to the project. TakePair picks
 * the pair by number, and Load and LoadFilter fill the key and filter panels from it. Key changes
 * go through the mapper at once and the grid is then redrawn, while filter text stays in the
 * editors until dpFilterDone stores it. Both routes set DoneChange, which Load clears. PreLoad
 * puts a waiting panel over the key grid, and Load takes it away.
 */
#include "ui/dcsetup/data_sel_item.h"

#include "core/base/errors.h"
#include "core/project/data_compare_project.h"
#include "core/project/dc_table.h"
#include "core/settings/filter_list.h"
#include "datacompare/data_mapper.h"
#include "ui/dcsetup/dc_setup_pictures.h"
#include "ui/dcsetup/dc_setup_rules.h"
#include "widgets/control_helpers.h"
#include "widgets/drop_down.h"
#include "widgets/drop_panels_cntr.h"
#include "widgets/editor/zelvo_edit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace DCSetupRules;

namespace {

QLabel* Wrapped(const QString& Text, QWidget* Parent) {
    auto* L = new QLabel(Text, Parent);
    L->setWordWrap(true);
    return L;
}

// Changes a copy of the label's font and sets it back, one point larger and bold: a 10 point font
// gives an 11 point heading.
QLabel* Heading(const QString& Text, QWidget* Parent) {
    auto* L = new QLabel(Text, Parent);
    QFont F = L->font();
    F.setBold(true);
    F.setPointSize(F.pointSize() + 1);
    L->setFont(F);
    return L;
}

// The lexer is a child of the editor and is deleted with it, as setLexer does not take ownership.
TZelvoEdit* SqlEditor(QWidget* Parent) {
    auto* E = new TZelvoEdit(Parent);
    E->setLexer(new TZelvoSqlLexer(E));
    E->setMinimumHeight(70);
    return E;
}

// Trims first, then drops one pair of enclosing double quotes: ' "PK_A" ' becomes PK_A. A lone
// quote character has size 1 and stays as it is, and quotes inside the name are kept.
QString Unquoted(QString S) {
    S = S.trimmed();
    if (S.size() >= 2 && S.startsWith(u'"') && S.endsWith(u'"')) S = S.mid(1, S.size() - 2);
    return S;
}

} // namespace

TfDataSelItem::TfDataSelItem(QWidget* Parent) : QWidget(Parent) {
    hide();
    // Key panel.
    dpIndexMap = new TDropPanel(this);
    dpIndexMap->setObjectName(QStringLiteral("dpIndexMap"));
    dpIndexMap->setFrameShape(QFrame::Box);
    dpIndexMap->resize(720, 380);
    auto* K = new QVBoxLayout(dpIndexMap);
    lSortTitle = Heading(QStringLiteral("Define Sort for Data Compare"), dpIndexMap);
    K->addWidget(lSortTitle);
    K->addWidget(
        Wrapped(QStringLiteral("Data compare requires a unique value or set of values per row to identify added "
                               "or deleted rows. The table/view will also be sorted into this order. Normally "
                               "the primary key of a table is the ideal sort item."),
                dpIndexMap));
    auto* Row = new QHBoxLayout;
    Row->addWidget(new QLabel(QStringLiteral("Existing Primary key or Index:"), dpIndexMap));
    cbSort = new QComboBox(dpIndexMap);
    cbSort->setMinimumWidth(220);
    Row->addWidget(cbSort);
    Row->addStretch();
    Row->addWidget(new QLabel(QStringLiteral("Click Pos column to customize"), dpIndexMap));
    K->addLayout(Row);
    vtMapCols = new QTreeWidget(dpIndexMap);
    vtMapCols->setRootIsDecorated(false);
    vtMapCols->setHeaderLabels({QStringLiteral("Source Type"), QStringLiteral("Source Column"), QStringLiteral("Pos"),
                                QStringLiteral("Target Column"), QStringLiteral("Target Type")});
    vtMapCols->header()->setSectionsClickable(true);
    vtMapCols->header()->setStretchLastSection(false);
    // The viewport is kept in its own member because eventFilter compares against it. Resize
    // events are watched there, as the viewport's width is what SizeCols shares out.
    FMapColsViewport = vtMapCols->viewport();
    FMapColsViewport->installEventFilter(this);
    K->addWidget(vtMapCols, 1);
    // Belongs to no layout of dpIndexMap, so it can lie over the other controls; PreLoad has to
    // set its geometry by hand.
    pLoading = new QWidget(dpIndexMap);
    auto* PL = new QVBoxLayout(pLoading);
    PL->addWidget(new QLabel(QStringLiteral("Loading Schema details..."), pLoading), 0, Qt::AlignCenter);
    gWait = new QProgressBar(pLoading);
    // An equal minimum and maximum of 0 makes the bar a busy indicator without a percentage.
    gWait->setRange(0, 0);
    gWait->setMaximumWidth(200);
    PL->addWidget(gWait, 0, Qt::AlignCenter);
    pLoading->hide();
    // Column 2 is "Pos", the one that adds a column to the key or removes it. The item's top-level
    // index is passed on as the row, which must match the column's index in MappedCols.
    connect(vtMapCols, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* It, int Column) {
        if (Column == 2) PosClicked(vtMapCols->indexOfTopLevelItem(It));
    });
    connect(vtMapCols->header(), &QHeaderView::sectionClicked, this, [this](int C) { HeaderClicked(C); });
    // The activated signal comes from the user's choice and not from setCurrentIndex, so Load and
    // PosClicked can move the box without running cbSortChange.
    connect(cbSort, &QComboBox::activated, this, [this](int I) { cbSortChange(I); });

    // Row filter panel.
    dpFilter = new TDropPanel(this);
    dpFilter->setObjectName(QStringLiteral("dpFilter"));
    dpFilter->setFrameShape(QFrame::Box);
    dpFilter->resize(560, 360);
    auto* F = new QVBoxLayout(dpFilter);
    lFilterTitle = Heading(QStringLiteral("Define Row Filters for object"), dpFilter);
    F->addWidget(lFilterTitle);
    // Created empty; SetFilterTxt supplies the text and so must not be called before this label
    // and lFilterTitle exist.
    lFilterHelp = Wrapped(QString(), dpFilter);
    F->addWidget(lFilterHelp);
    F->addWidget(new QLabel(QStringLiteral("Source"), dpFilter));
    eSrcWhere = SqlEditor(dpFilter);
    F->addWidget(eSrcWhere, 1);
    auto* TRow = new QHBoxLayout;
    TRow->addWidget(new QLabel(QStringLiteral("Target"), dpFilter));
    TRow->addStretch();
    bCopy = new QPushButton(QStringLiteral("Copy"), dpFilter);
    bCopy->setToolTip(QStringLiteral("Copy source text to target"));
    TRow->addWidget(bCopy);
    F->addLayout(TRow);
    eTgtWhere = SqlEditor(dpFilter);
    F->addWidget(eTgtWhere, 1);
    connect(bCopy, &QPushButton::clicked, this, [this] { CopyFilter(); });
    for (TZelvoEdit* E : {eSrcWhere, eTgtWhere}) {
        // The signal arrives once the character is in the text, so ShowCompletion already finds
        // the dot to the left of the cursor.
        connect(E, &QsciScintillaBase::SCN_CHARADDED, this, [this, E](int Ch) {
            if (Ch == '.') ShowCompletion(E);
        });
        // The editor reports the chosen text, not its position. The position is looked up in
        // FOffered, because FInserted holds the text to insert at the same index; an unknown text
        // gives -1, which CodeCompletion ignores.
        connect(E, &QsciScintilla::userListActivated, this,
                [this, E](int, const QString& Text) { CodeCompletion(E, int(FOffered.indexOf(Text))); });
        auto* Key = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Space), E);
        // Both editors use Ctrl+Space. Limiting each shortcut to the editor with the focus keeps
        // the two from being ambiguous.
        Key->setContext(Qt::WidgetShortcut);
        connect(Key, &QShortcut::activated, this, [this, E] { ShowCompletion(E); });
    }
    SetFilterTxt(0);

    // Owner filter of the pair list.
    dpOwnerFilter = new TDropPanel(this);
    dpOwnerFilter->setObjectName(QStringLiteral("dpOwnerFilter"));
    dpOwnerFilter->setFrameShape(QFrame::Box);
    dpOwnerFilter->resize(420, 320);
    auto* O = new QVBoxLayout(dpOwnerFilter);
    pOFilter = new QWidget(dpOwnerFilter);
    // The empty layout is installed on pOFilter here so that InitFilterMgr can later add the
    // filter tree through pOFilter->layout().
    new QVBoxLayout(pOFilter);
    O->addWidget(pOFilter, 1);
    cbHideSelected = new QCheckBox(QStringLiteral("Hide selected tables/views"), dpOwnerFilter);
    cbHideSelected->setToolTip(
        QStringLiteral("Hide the selected (active) tables/views\r\ndisplaying only the unselected items."));
    O->addWidget(cbHideSelected);

    // Save toggles.
    dpDataSave = new TDropPanel(this);
    dpDataSave->setObjectName(QStringLiteral("dpDataSave"));
    auto* D = new QVBoxLayout(dpDataSave);
    D->addWidget(
        Wrapped(QStringLiteral("Data Save Selection \r\nButton down stops saving locally, data not saved cannot "
                               "be scripted. Identical data could be quite large and isn't needed for scripts"),
                dpDataSave));
    auto* DB = new QHBoxLayout;
    // Each entry pairs the address of a member pointer with a caption, so the loop stores the new
    // button in the member itself.
    for (auto [B, T] : {std::pair{&bIdentical, "Identical"}, std::pair{&bInSource, "In Source"},
                        std::pair{&bDifferent, "Different"}, std::pair{&bInTarget, "In Target"}}) {
        *B = new QPushButton(QString::fromLatin1(T), dpDataSave);
        (*B)->setCheckable(true);
        DB->addWidget(*B);
        // The clicked signal is not sent by setChecked. Code that sets these buttons must call
        // DataSaveClicked itself to bring lNoScript up to date.
        connect(*B, &QPushButton::clicked, this, [this] { DataSaveClicked(); });
    }
    D->addLayout(DB);
    lNoScript = new QLabel(QStringLiteral("You cannot script with this selection"), dpDataSave);
    lNoScript->hide();
    D->addWidget(lNoScript);

    // Record selection boxes.
    dpObjSelection = new TDropPanel(this);
    dpObjSelection->setObjectName(QStringLiteral("dpObjSelection"));
    auto* S = new QVBoxLayout(dpObjSelection);
    cbRemInSrc = new QCheckBox(QStringLiteral("Remove Check from In Source records (Inserts)"), dpObjSelection);
    cbRemDiff = new QCheckBox(QStringLiteral("Remove Check from Different records (Updates)"), dpObjSelection);
    cbRemInTgt = new QCheckBox(QStringLiteral("Remove Check from In Target records (Deletes)"), dpObjSelection);
    cbCheckAll = new QCheckBox(QStringLiteral("Check All scriptable records (default)"), dpObjSelection);
    for (QCheckBox* B : {cbRemInSrc, cbRemDiff, cbRemInTgt, cbCheckAll}) {
        S->addWidget(B);
        // Unlike clicked, toggled is also sent when code calls setChecked, so ObjSelectionClicked
        // is entered again while it clears other boxes.
        connect(B, &QCheckBox::toggled, this, [this, B] { ObjSelectionClicked(B); });
    }
    S->addWidget(
        Wrapped(QStringLiteral("Record Selection\r\nBy default records that contain differences are checked "
                               "ready for scripting. Use the above options to choose which record groups should "
                               "not be initially checked."),
                dpObjSelection));
    for (TDropPanel* P : {dpIndexMap, dpFilter, dpOwnerFilter, dpDataSave, dpObjSelection})
        P->hide();
}

// Defined here, where the mapper and filter list headers are included, so that the smart pointers
// can delete complete types.
TfDataSelItem::~TfDataSelItem() = default;

// Shows the waiting state until Load is called. The waiting panel takes the key panel's current
// size and is raised above its controls; Filled stays false meanwhile.
void TfDataSelItem::PreLoad() {
    vtMapCols->hide();
    lSortTitle->setText(QStringLiteral("Define Sort for Data Compare"));
    pLoading->setGeometry(dpIndexMap->rect());
    pLoading->show();
    pLoading->raise();
    Filled = false;
}

// Makes a pair current for the other methods, and returns false without a project or for a number
// outside 0 to Count() - 1. In those cases FndTable and MappedCols keep their former values. The
// mapper is made on the first valid number and then reused.
bool TfDataSelItem::TakePair(int TableNumber) {
    if (!Project || TableNumber < 0 || TableNumber >= Project->MappedTables()->Count()) return false;
    if (!Mapper) Mapper = std::make_unique<TDC_DataMapper>(Project);
    FndTable = Project->MappedTables()->GetItem(TableNumber);
    if (!FndTable) return false;
    MappedCols = FndTable->MappedCols();
    return true;
}

// Ends the waiting state and resets the flags before the pair is looked up, so this happens even
// when TakePair refuses the number.
void TfDataSelItem::Load(int TableNumber) {
    pLoading->hide();
    vtMapCols->show();
    Filled = true;
    FTestingCheck = DoneChange = false;
    if (!TakePair(TableNumber)) return;
    lSortTitle->setText(SortTitle(*FndTable));
    // Runs before the box and the grid are filled, since both read the pair's index fields:
    // IndexName and HasCustomIndex here, IndexPos in FillGrid.
    FndTable->CalcIndexCols(false);
    QStringList Items;
    // The index names come from the mapper as one comma-separated string, and blank entries are
    // dropped. Without a source schema the box offers just "Custom Sort".
    if (Project->SourceDataSchema())
        for (const QString& N : Mapper->GetIndexList(FndTable).split(u',', Qt::SkipEmptyParts))
            if (!Unquoted(N).isEmpty()) Items << Unquoted(N);
    // Must stay the last entry: cbSortChange and PosClicked recognise the custom sort by its
    // position, count() - 1, and not by its text.
    Items << QStringLiteral("Custom Sort");
    const QSignalBlocker Block(cbSort);
    cbSort->clear();
    cbSort->addItems(Items);
    // With the entries PK_A, IX_B and "Custom Sort", a custom index selects 2 and IndexName IX_B
    // selects 1. A name that is not in the list gives -1, which leaves the box without a
    // selection.
    cbSort->setCurrentIndex(FndTable->HasCustomIndex ? Items.size() - 1 : int(Items.indexOf(FndTable->IndexName)));
    SizeCols();
    FillGrid();
}

void TfDataSelItem::FillGrid() {
    vtMapCols->clear();
    if (!MappedCols) return;
    for (int I = 0; I < MappedCols->Count(); ++I) {
        const TDCColumn* C = MappedCols->GetItem(I);
        auto* It = new QTreeWidgetItem(vtMapCols);
        It->setText(0, C->ReadSrcType());
        It->setText(1, C->SrcCol);
        // A negative IndexPos means the column is not in the sort key and shows as "-"; 0 is a
        // valid position and shows as a number.
        It->setText(2, C->IndexPos < 0 ? QStringLiteral("-") : QString::number(C->IndexPos));
        It->setText(3, C->TgtCol);
        It->setText(4, C->ReadTgtType());
        if (C->IndexPos >= 0)
            It->setIcon(2, DCPicture(picKey));
        else if (C->AllowedInIndex())
            It->setIcon(2, DCPicture(picCanKey));
    }
}

// Runs from Load and on each resize of the grid's viewport, as the five widths are worked out from
// the viewport's current width.
void TfDataSelItem::SizeCols() {
    const TPageWidths W = KeyColumnWidths(vtMapCols->viewport()->width());
    for (int C = 0; C < 5; ++C)
        vtMapCols->setColumnWidth(C, W.C[C]);
}

// Toggles a column's place in the sort key. A column that may not be in an index is left alone
// before DoneChange is set, so such a click does not count as a change.
void TfDataSelItem::PosClicked(int Row) {
    if (!FndTable || !MappedCols || Row < 0 || Row >= MappedCols->Count()) return;
    const TDCColumn* C = MappedCols->GetItem(Row);
    if (!C->AllowedInIndex()) return;
    DoneChange = true;
    if (C->IndexPos < 0) {
        // The first column added to a pair without a custom index starts a custom sort:
        // ClearIndexForCustom runs before AddIndexForCustom, and the box moves to its last entry.
        // Once HasCustomIndex is set, further clicks just add.
        if (!FndTable->HasCustomIndex) {
            Mapper->ClearIndexForCustom(FndTable);
            const QSignalBlocker Block(cbSort);
            cbSort->setCurrentIndex(cbSort->count() - 1);
        }
        Mapper->AddIndexForCustom(Row, FndTable);
    } else {
        Mapper->RemoveIndexForCustom(Row, FndTable);
    }
    FillGrid();
}

// The last entry is the custom sort; any other is passed to the mapper by its text, which Load
// stored without quotes. A choice counts as a change even if the same entry is picked again.
void TfDataSelItem::cbSortChange(int Index) {
    if (!FndTable || !Mapper || Index < 0) return;
    if (Index == cbSort->count() - 1)
        Mapper->ClearIndexForCustom(FndTable);
    else
        Mapper->SetIndexTo(cbSort->itemText(Index), FndTable);
    DoneChange = true;
    FillGrid();
}

// Sorts MappedCols itself, not just the display, and then redraws so that rows and list indexes
// agree again. The two type columns, 0 and 4, do not sort.
void TfDataSelItem::HeaderClicked(int Column) {
    if (!MappedCols || (Column < 1 || Column > 3)) return;
    // Alt+click goes back to mcssPos order. FSortColumn becomes -1, so the next plain click on any
    // sortable column starts ascending.
    if (IsKeyDown(Qt::Key_Alt)) {
        FAscending = true;
        FSortColumn = -1;
        MappedCols->SortList(mcssPos, true);
        vtMapCols->header()->setSortIndicatorShown(false);
    } else {
        // Clicking column 1 twice sorts ascending, then descending; a click on column 2 after that
        // starts ascending again.
        FAscending = FSortColumn == Column ? !FAscending : true;
        FSortColumn = Column;
        MappedCols->SortList(Column == 1 ? mcssName : Column == 2 ? mcssIndPos : mcssTgtName, FAscending);
        vtMapCols->header()->setSortIndicatorShown(true);
        vtMapCols->header()->setSortIndicator(Column, FAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
    }
    FillGrid();
}

// Prepares the filter panel for a pair: title, column names for completion and stored filters.
// SetFilterTxt writes the same title label, so calling it after this replaces the pair's title.
void TfDataSelItem::LoadFilter(int TableNumber) {
    if (!TakePair(TableNumber)) return;
    lFilterTitle->setText(FilterTitle(*FndTable));
    QStringList Src, Tgt;
    for (int I = 0; I < MappedCols->Count(); ++I) {
        const TDCColumn* C = MappedCols->GetItem(I);
        // A column found on one side only has an empty name on the other and is left out of that
        // side's list. Columns ID and NAME give "ID","NAME" with the quotes included.
        if (!C->SrcCol.isEmpty()) Src << u'"' + C->SrcCol + u'"';
        if (!C->TgtCol.isEmpty()) Tgt << u'"' + C->TgtCol + u'"';
    }
    ACSrcList = Src.join(u',');
    ACTgtList = Tgt.join(u',');
    eSrcWhere->setText(FndTable->SrcFilter);
    eTgtWhere->setText(FndTable->TgtFilter);
}

// Stores both filters in the pair after StripWhere. Until this runs, edits and CopyFilter exist in
// the editors alone, and loading another pair overwrites them. DoneChange is set even when the
// text is the same.
void TfDataSelItem::dpFilterDone() {
    if (!FndTable) return;
    FndTable->SrcFilter = StripWhere(eSrcWhere->text());
    FndTable->TgtFilter = StripWhere(eTgtWhere->text());
    dpFilter->hide();
    DoneChange = true;
}

void TfDataSelItem::CopyFilter() {
    eTgtWhere->setText(eSrcWhere->text());
}

// Mode 0 words the panel for row filters and mode 1 for a column conversion; any other value
// leaves the texts as they are.
void TfDataSelItem::SetFilterTxt(int Mode) {
    if (Mode == 0) {
        lFilterTitle->setText(QStringLiteral("Define Row Filters for object"));
        lFilterHelp->setText(QStringLiteral(
            "Apply data load filter. This adds a WHERE clause to the SELECT statement used by SQL Zelvo. Use any valid "
            "SQL statement in the filter and no need to add the WHERE to the start. Click Copy to copy the source "
            "filter to target filter."));
    } else if (Mode == 1) {
        lFilterTitle->setText(QStringLiteral("Define Source/Target conversion for column"));
        lFilterHelp->setText(
            QStringLiteral("Apply data conversion to the column prior to compare. All the features for "
                           "defining a column in a SELECT clause are available."));
    }
}

void TfDataSelItem::Complete(bool Source, const QString& Before, const QString& Current, QStringList& Offered,
                             QStringList& Inserted) const {
    const QString List = Source ? ACSrcList : ACTgtList;
    // The namespace must be named: inside the class a plain Complete would find this method and
    // hide the function from DCSetupRules.
    const TCompletion C = DCSetupRules::Complete(List.split(u',', Qt::SkipEmptyParts), Before, Current);
    Offered = C.Offered;
    Inserted = C.Inserted;
}

// Collects the name being typed from the text left of the cursor and offers matching columns. For
// "a.NA" the walk back stops at the dot and Current is "NA"; right after "a." it is empty. The
// source editor completes from ACSrcList, the other one from ACTgtList.
void TfDataSelItem::ShowCompletion(TZelvoEdit* Editor) {
    int Line = 0, Index = 0;
    Editor->getCursorPosition(&Line, &Index);
    const QString Before = Editor->text(Line).left(Index);
    int Start = int(Before.size());
    while (Start > 0 && (Before.at(Start - 1).isLetterOrNumber() || Before.at(Start - 1) == u'_'))
        --Start;
    const QString Current = Before.endsWith(u'.') ? QString() : Before.mid(Start);
    Complete(Editor == eSrcWhere, Before, Current, FOffered, FInserted);
    // Kept for CodeCompletion, which has to know how many typed characters the chosen text
    // replaces.
    FCurrentLength = int(Current.size());
    if (!FOffered.isEmpty()) Editor->showUserList(1, FOffered);
}

void TfDataSelItem::CodeCompletion(TZelvoEdit* Editor, int Index) {
    if (Index < 0 || Index >= FInserted.size()) return;
    int Line = 0, Col = 0;
    Editor->getCursorPosition(&Line, &Col);
    // Selects the part already typed so that the insertion replaces it: with the cursor at 4 and a
    // length of 2, columns 2 to 4 are replaced. Column 0 is the lower limit.
    Editor->setSelection(Line, std::max(0, Col - FCurrentLength), Line, Col);
    Editor->replaceSelectedText(FInserted.at(Index));
}

// Creates the filter list and the owner tree on the first call and reuses them later. The list
// must come first, and must outlast the tree's use of it, because the tree gets a plain pointer to
// it.
void TfDataSelItem::InitFilterMgr() {
    if (!DCompareFilter) DCompareFilter = std::make_unique<TFilterList>();
    if (!fFilterTree) {
        fFilterTree = new TfDPCntr(pOFilter);
        pOFilter->layout()->addWidget(fFilterTree);
        fFilterTree->Project = Project;
        fFilterTree->CompareFilter = DCompareFilter.get();
    }
    // Repeated on every call so that an existing tree follows a change of Project before it is
    // refreshed.
    fFilterTree->Project = Project;
    RefreshFilterMgr();
}

// Does nothing until InitFilterMgr has made the tree. A standard exception from either step is
// logged and goes no further, so the caller is not told that the owners are missing.
void TfDataSelItem::RefreshFilterMgr() {
    if (!fFilterTree) return;
    try {
        fFilterTree->InitOwners();
        fFilterTree->DisplayFilterMgr();
    } catch (const std::exception& E) {
        // Without a loaded schema there are no owners to offer yet.
        LogSkipped("offering the owners", E);
    }
}

void TfDataSelItem::DataSaveClicked() {
    lNoScript->setVisible(
        CannotScript(bIdentical->isChecked(), bInSource->isChecked(), bDifferent->isChecked(), bInTarget->isChecked()));
}

// Keeps "Check All" and the three "Remove Check" boxes exclusive: ticking cbCheckAll clears the
// three, and ticking one of them clears cbCheckAll. Unticking changes nothing else, so all four
// may be off.
void TfDataSelItem::ObjSelectionClicked(QCheckBox* Box) {
    if (FTestingCheck || !Box->isChecked()) return;
    // Set while other boxes are changed, because each setChecked can send toggled and enter this
    // method again.
    FTestingCheck = true;
    if (Box == cbCheckAll) {
        for (QCheckBox* B : {cbRemInSrc, cbRemDiff, cbRemInTgt})
            B->setChecked(false);
    } else {
        cbCheckAll->setChecked(false);
    }
    FTestingCheck = false;
}

bool TfDataSelItem::eventFilter(QObject* Watched, QEvent* Event) {
    // The grid lives in a drop panel that may go after this form: its viewport is compared, never reached through it.
    if (Event->type() == QEvent::Resize && FMapColsViewport && Watched == FMapColsViewport.data()) SizeCols();
    // The event is passed on after the columns are sized, so the grid still handles its own
    // resize.
    return QWidget::eventFilter(Watched, Event);
}
