/*
 * Builds the page that pairs source tables with target tables and marks which pairs belong to the
 * project. The ListMode flag picks one of two forms: the full map with five columns and mapping
 * buttons, or a three-column list in which pairs can only be included or left out. Load creates
 * the mapper and fills the tree from MappedTables and the two lists from the project's unmapped
 * tables. Tree row N is entry N of MappedTables, so sorts and removals act on that list and the
 * tree is rebuilt from it. Done applies the project's inclusion flags and calls FOnResult.
 */
#include "ui/dcsetup/data_object_map.h"

#include "core/base/errors.h"
#include "core/project/data_compare_project.h"
#include "core/project/dc_table.h"
#include "datacompare/data_mapper.h"
#include "ui/dcsetup/dc_setup_pictures.h"
#include "ui/dcsetup/dc_setup_rules.h"
#include "widgets/control_helpers.h"
#include "widgets/notes.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace DCSetupRules;
using TP = TDataCompareProject;

namespace {

// A blank owner is left out together with the dot: "dbo" and "Orders" give "dbo.Orders", while " "
// and "Orders" give "Orders". AutoFind takes these texts apart again, so the format must stay in
// step with NameAfterOwner.
QString EntryText(const QString& Owner, const QString& Name) {
    return Owner.trimmed().isEmpty() ? Name : Owner + u'.' + Name;
}

// Accepts a null item, so that MapClicked can pass in currentItem() without a check of its own.
TDCTable* EntryOf(QListWidgetItem* It) {
    return It ? static_cast<TDCTable*>(It->data(Qt::UserRole).value<void*>()) : nullptr;
}

// The name part of a list text: after its first ".", trimmed.
QString NameAfterOwner(const QString& Text) {
    // Only the first dot splits: "dbo.Orders" gives "Orders" and "dbo.My.Table" gives "My.Table".
    // Without a dot the result is empty, which AutoFind takes as a text that has no owner.
    const qsizetype Dot = Text.indexOf(u'.');
    return Dot < 0 ? QString() : Text.mid(Dot + 1).trimmed();
}

// Reports the left part of the check picture for its release position.
class TCheckPicture : public QPushButton {
public:
    using QPushButton::QPushButton;
    std::function<void(int X)> OnUp;

protected:
    // The base class handles the release first, so the button is up again when OnUp runs. The x
    // position is relative to the button's left edge.
    void mouseReleaseEvent(QMouseEvent* Event) override {
        QPushButton::mouseReleaseEvent(Event);
        if (OnUp) OnUp(int(Event->position().x()));
    }
};

} // namespace

// Widgets for both modes are created, because other methods use them without asking for the mode;
// in list mode the mapping controls are then hidden and left unconnected.
TfDataObjectMap::TfDataObjectMap(QWidget* Parent, bool ListMode) : QWidget(Parent), FListMode(ListMode) {
    setObjectName(ListMode ? QStringLiteral("fDataTblList") : QStringLiteral("fDataObjectMap"));
    setWindowTitle(ListMode ? QStringLiteral("Table List") : QString());
    setAutoFillBackground(true);
    auto* Main = new QVBoxLayout(this);
    auto* Head = new QHBoxLayout;
    lTitle = new QLabel(
        ListMode ? QStringLiteral("Select Tables") : QStringLiteral("Mapped and Unmapped Tables and Views"), this);
    QFont F = lTitle->font();
    F.setBold(true);
    F.setPointSize(F.pointSize() + 2);
    lTitle->setFont(F);
    Head->addWidget(lTitle, 1);
    bDone = new QPushButton(QStringLiteral("Done"), this);
    Head->addWidget(bDone);
    Main->addLayout(Head);
    auto* Bar = new QHBoxLayout;
    auto* Check = new TCheckPicture(QIcon(DCPicture(picCheckAll)), QString(), this);
    Check->setIconSize(QSize(32, 16));
    Check->setFlat(true);
    // One button does two jobs: CheckPictureUp decides from the release position whether to
    // include or exclude, which a plain clicked signal could not tell it.
    Check->OnUp = [this](int X) { CheckPictureUp(X); };
    iCheckNoCheck = Check;
    Bar->addWidget(iCheckNoCheck);
    lChecked = new QLabel(QStringLiteral("Checked Tables are added to project"), this);
    Bar->addWidget(lChecked);
    lHint = new QLabel(ListMode ? QStringLiteral("Mapping has been disabled, only auto mapped shown")
                                : QStringLiteral("Double Click Mapped object to Unmap"),
                       this);
    if (ListMode)
        lHint->setToolTip(QStringLiteral(
            "Table mapping has been hidden by a project setting.\r\nSee Settings to change the option."));
    Bar->addWidget(lHint);
    Bar->addStretch();
    cbNewObj = new QComboBox(this);
    // Stays hidden until Load finds that there are new pairs next to existing ones.
    cbNewObj->hide();
    Bar->addWidget(cbNewObj);
    eFilter = new QLineEdit(this);
    eFilter->setPlaceholderText(QStringLiteral("Filter"));
    eFilter->setMaximumWidth(220);
    aSearch = eFilter->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
    mCaseSensitive = new QAction(QStringLiteral("Case sensitive"), this);
    mCaseSensitive->setCheckable(true);
    eFilter->setContextMenuPolicy(Qt::ActionsContextMenu);
    eFilter->addAction(mCaseSensitive);
    Bar->addWidget(eFilter);
    Main->addLayout(Bar);
    lLoading = new QLabel(QStringLiteral("Loading Schema details..."), this);
    lLoading->setAlignment(Qt::AlignCenter);
    gWait = new QProgressBar(this);
    gWait->setRange(0, 0);
    lLoading->hide();
    gWait->hide();
    Main->addWidget(lLoading);
    Main->addWidget(gWait);

    vtMap = new QTreeWidget(this);
    vtMap->setRootIsDecorated(false);
    vtMap->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // These column numbers are relied on by FillRow, HeaderClicked and SizeCols. Columns 0 to 2
    // mean the same in both modes; 3 and 4 exist only in the full map.
    if (ListMode)
        vtMap->setHeaderLabels({QStringLiteral("Include"), QStringLiteral("Owner"), QStringLiteral("Source")});
    else
        vtMap->setHeaderLabels({QStringLiteral("Include"), QStringLiteral("Owner"), QStringLiteral("Source"),
                                QStringLiteral("Target"), QStringLiteral("Owner")});
    vtMap->header()->setSectionsClickable(true);
    vtMap->setColumnWidth(0, 60);
    vtMap->header()->setStretchLastSection(false);
    vtMap->viewport()->installEventFilter(this);
    Main->addWidget(vtMap, 2);

    pLists = new QWidget(this);
    auto* L = new QGridLayout(pLists);
    L->setContentsMargins(0, 0, 0, 0);
    lSrcList = new QLabel(ListMode ? QStringLiteral("In Source Only") : QStringLiteral("Unmapped Source"), pLists);
    lTgtList = new QLabel(ListMode ? QStringLiteral("In Target Only") : QStringLiteral("Unmapped Target"), pLists);
    L->addWidget(lSrcList, 0, 0);
    auto* TH = new QHBoxLayout;
    TH->addWidget(lTgtList);
    TH->addStretch();
    cbAutoFind = new QCheckBox(QStringLiteral("Auto Find Target"), pLists);
    cbAutoFind->setToolTip(
        QStringLiteral("Automatically select target object when selecting a source of the same name"));
    TH->addWidget(cbAutoFind);
    L->addLayout(TH, 0, 1);
    lbSource = new QListWidget(pLists);
    lbTarget = new QListWidget(pLists);
    L->addWidget(lbSource, 1, 0);
    L->addWidget(lbTarget, 1, 1);
    auto* SB = new QHBoxLayout;
    auto* TB = new QHBoxLayout;
    bClearAuto = new QPushButton(QStringLiteral("Clear Auto"), pLists);
    bGuess = new QPushButton(QStringLiteral("Guess"), pLists);
    bAutoMap = new QPushButton(QStringLiteral("Auto Map"), pLists);
    bMap = new QPushButton(QStringLiteral("Map"), pLists);
    bRemoveMap = new QPushButton(QStringLiteral("Remove Map"), pLists);
    bClearAll = new QPushButton(QStringLiteral("Clear All"), pLists);
    SB->addStretch();
    for (QPushButton* B : {bClearAuto, bGuess, bAutoMap, bMap})
        SB->addWidget(B);
    TB->addWidget(bRemoveMap);
    TB->addWidget(bClearAll);
    TB->addStretch();
    L->addLayout(SB, 2, 0);
    L->addLayout(TB, 2, 1);
    Main->addWidget(pLists, 1);
    if (ListMode) {
        cbAutoFind->hide();
        for (QPushButton* B : {bClearAuto, bGuess, bAutoMap, bMap, bRemoveMap, bClearAll})
            B->hide();
        // The lists are for reading only in this mode, where no mapping action could use a
        // selection.
        for (QListWidget* W : {lbSource, lbTarget})
            W->setSelectionMode(QAbstractItemView::NoSelection);
    }

    connect(bDone, &QPushButton::clicked, this, [this] { Done(); });
    // Enter applies the filter, again if it is already on, while the icon switches it on and off;
    // the argument tells ApplyFilter which of the two happened.
    connect(eFilter, &QLineEdit::returnPressed, this, [this] { ApplyFilter(true); });
    connect(aSearch, &QAction::triggered, this, [this] { ApplyFilter(false); });
    connect(vtMap->header(), &QHeaderView::sectionClicked, this, [this](int C) { HeaderClicked(C); });
    // The mouse press has already updated the selection when itemClicked arrives, so the toggle
    // applies to the rows selected at that point.
    connect(vtMap, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem*, int C) {
        if (C == 0) ChangeSelect(0);
    });
    // QComboBox emits activated only for a choice made by the user, so filling the box from code
    // does not start NewObjChosen.
    connect(cbNewObj, &QComboBox::activated, this, [this](int I) { NewObjChosen(I); });
    if (!ListMode) {
        connect(bMap, &QPushButton::clicked, this, [this] { MapClicked(); });
        connect(bRemoveMap, &QPushButton::clicked, this, [this] { RemoveMapClicked(); });
        connect(bClearAll, &QPushButton::clicked, this, [this] { ClearAllClicked(); });
        connect(bAutoMap, &QPushButton::clicked, this, [this] { AutoMapClicked(); });
        connect(bGuess, &QPushButton::clicked, this, [this] { GuessClicked(); });
        connect(bClearAuto, &QPushButton::clicked, this, [this] { ClearAutoClicked(); });
        connect(lbSource, &QListWidget::itemClicked, this, [this] { ListClicked(true); });
        connect(lbTarget, &QListWidget::itemClicked, this, [this] { ListClicked(false); });
        connect(lbSource, &QListWidget::itemDoubleClicked, this, [this] { MapClicked(); });
        connect(lbTarget, &QListWidget::itemDoubleClicked, this, [this] { MapClicked(); });
        connect(vtMap, &QTreeWidget::itemDoubleClicked, this, [this] { RemoveMapClicked(); });
        connect(vtMap, &QTreeWidget::currentItemChanged, this,
                [this](QTreeWidgetItem* It) { bRemoveMap->setEnabled(It != nullptr); });
    }
}

// Empties the tree while bRemoveMap and the other members used by its signal handlers still exist;
// the child widgets themselves go later, in the QWidget destructor.
TfDataObjectMap::~TfDataObjectMap() {
    vtMap->clear();
}

// Sets the loading text again because a failed Load may have replaced it with its error message.
void TfDataObjectMap::PreLoad() {
    vtMap->hide();
    pLists->hide();
    ShowAni = true;
    lLoading->setText(QStringLiteral("Loading Schema details..."));
    lLoading->show();
    gWait->show();
}

// The number is ignored, as the page shows all pairs at once. Both schemas must be present;
// otherwise the message takes the place of the loading text and the lists stay as PreLoad left
// them, so the load can be tried again.
void TfDataObjectMap::Load(int) {
    if (!Project || !Project->SourceDataSchema() || !Project->TargetDataSchema()) {
        lLoading->setText(QStringLiteral("Schema load failed - Please try again later"));
        return;
    }
    gWait->hide();
    lLoading->hide();
    if (!FListMode) bRemoveMap->setEnabled(false);
    // Mapper and list are fetched only when not yet set, so a repeated Load keeps working with the
    // same ones.
    if (!Mapper) Mapper = std::make_unique<TDC_DataMapper>(Project);
    if (!MappedTables) MappedTables = Project->MappedTables();
    vtMap->show();
    pLists->show();
    Filled = true;
    setUpdatesEnabled(false);
    ShowMapped();
    ShowUnmapped();
    setUpdatesEnabled(true);
    if (!FListMode)
        lChecked->setText(Project->UpdateMode() == 1
                              ? QStringLiteral("Automatic mode active, all available tables will be added.")
                              : QStringLiteral("Checked Tables are added to project"));
    // The choice for new pairs is offered only when both counts are above zero: NewCount 3 with
    // ExistCount 0 hides the box, 3 with 5 shows it.
    const int Num = MappedTables->NewCount();
    if (Num <= 0 || MappedTables->ExistCount() <= 0)
        cbNewObj->hide();
    else
        ConfigSelectOptions(Num);
}

// Gives null for a row outside the list or when no list is loaded. It is right only while the tree
// and MappedTables have the same order.
TDCTable* TfDataObjectMap::RowTable(int Row) const {
    return MappedTables && Row >= 0 && Row < MappedTables->Count() ? MappedTables->GetItem(Row) : nullptr;
}

// False for rows hidden by the filter and also for rows that do not exist.
bool TfDataObjectMap::RowVisible(int Row) const {
    const QTreeWidgetItem* It = vtMap->topLevelItem(Row);
    return It && !It->isHidden();
}

// Redraws one row from its pair. An exception ends in a note instead of leaving the method, so one
// bad pair does not stop ShowMapped from listing the others.
void TfDataObjectMap::FillRow(QTreeWidgetItem* It, TDCTable* T) {
    try {
        It->setIcon(0, DCPicture(T->Include ? picIncluded : picNotIncluded));
        It->setText(1, T->SrcOwner);
        if (FListMode) {
            // List mode has no target column, so a target with another name is added to the source
            // text. "Orders" with "ORDERS" shows "Orders"; "Orders" with "Sales" shows "Orders
            // (Mapped to Sales)".
            It->setText(2, T->SrcTable.compare(T->TgtTable, Qt::CaseInsensitive) == 0
                               ? T->SrcTable
                               : QStringLiteral("%1 (Mapped to %2)").arg(T->SrcTable, T->TgtTable));
        } else {
            It->setText(2, T->SrcTable);
            It->setText(3, T->TgtTable);
            It->setText(4, T->TgtOwner);
        }
        // Starts from white each time, so a row drawn again does not keep an old tint. New pairs
        // get a green tint that is paler once they are included.
        QColor Back = Qt::white;
        if (T->NewMap)
            Back = FListMode ? (T->Include ? QColor(249, 255, 249) : QColor(242, 255, 242))
                             : (T->Include ? QColor(235, 255, 213) : QColor(213, 255, 213));
        for (int C = 0; C < vtMap->columnCount(); ++C)
            It->setBackground(C, Back);
    } catch (const std::exception& E) {
        ShowNoteMsg(this, QStringLiteral("Cannot display item ") + QString::fromUtf8(E.what()), QPixmap(), 10000, true,
                    nkError);
    }
}

// Rebuilds the whole tree. The items are collected first and added in one call, which spares the
// view an update per row.
void TfDataObjectMap::ShowMapped() {
    vtMap->clear();
    if (!MappedTables) return;
    QList<QTreeWidgetItem*> Items;
    Items.reserve(MappedTables->Count());
    for (int I = 0; I < MappedTables->Count(); ++I) {
        auto* It = new QTreeWidgetItem;
        FillRow(It, MappedTables->GetItem(I));
        Items << It;
    }
    vtMap->addTopLevelItems(Items);
    // Fresh items are visible, so an active filter has to be applied again. The argument must be
    // true: with false and the filter on, ApplyFilter would switch it off.
    if (FFilterOn) ApplyFilter(true);
}

// A table in state cmsIgnored is listed on both sides, with the same TDCTable behind the two
// items. Each item only refers to its table and does not own it.
void TfDataObjectMap::ShowUnmapped() {
    lbSource->clear();
    lbTarget->clear();
    if (!Project) return;
    TDC_Tables* U = Project->UnMappedTables();
    for (int I = 0; I < U->Count(); ++I) {
        TDCTable* T = U->GetItem(I);
        if (T->MapState == cmsNoTarget || T->MapState == cmsIgnored) {
            auto* It = new QListWidgetItem(EntryText(T->SrcOwner, T->SrcTable), lbSource);
            It->setData(Qt::UserRole, QVariant::fromValue<void*>(T));
        }
        if (T->MapState == cmsNoSource || T->MapState == cmsIgnored) {
            auto* It = new QListWidgetItem(EntryText(T->TgtOwner, T->TgtTable), lbTarget);
            It->setData(Qt::UserRole, QVariant::fromValue<void*>(T));
        }
    }
}

// Keeps the compare selection in line with Include. A pair left out is always deselected; an
// included one is selected only when the project flag or AutoCheckDM asks for it, and otherwise
// keeps the selection it had.
void TfDataObjectMap::ApplySelectionRule(TDCTable* T) {
    if (!T->Include)
        T->WriteSelected(false);
    else if ((Project && Project->GetSelectionFlag(TP::AutoCheckTables)) || AutoCheckDM)
        T->WriteSelected(true);
}

// Changes the selected rows: 1 includes, 2 excludes and any other value flips each row by itself.
// With one included and one excluded row selected, 0 swaps the two, while 1 includes both.
void TfDataObjectMap::ChangeSelect(int NewState) {
    for (int Row = 0; Row < vtMap->topLevelItemCount(); ++Row) {
        QTreeWidgetItem* It = vtMap->topLevelItem(Row);
        TDCTable* T = RowTable(Row);
        if (!It->isSelected() || !T) continue;
        T->Include = NewState == 1 ? true : NewState == 2 ? false : !T->Include;
        ApplySelectionRule(T);
        FillRow(It, T);
    }
}

// The left 18 pixels include, the rest excludes: 17 includes, 18 excludes. Two or more selected
// rows limit the change to the selection. With one or none, it goes to all rows the filter leaves
// visible, so a single selected row does not narrow it.
void TfDataObjectMap::CheckPictureUp(int X) {
    const bool Include = X < 18;
    if (vtMap->selectedItems().size() >= 2) {
        ChangeSelect(Include ? 1 : 2);
        return;
    }
    for (int Row = 0; Row < vtMap->topLevelItemCount(); ++Row) {
        TDCTable* T = RowTable(Row);
        if (!T || !RowVisible(Row)) continue;
        T->Include = Include;
        ApplySelectionRule(T);
        FillRow(vtMap->topLevelItem(Row), T);
    }
}

// Puts entry 0 on show, which NewObjChosen ignores; entries 1 and 2 are the ones that act.
void TfDataObjectMap::ConfigSelectOptions(int Num) {
    const QSignalBlocker Block(cbNewObj);
    cbNewObj->clear();
    cbNewObj->addItems(NewObjectItems(Num));
    cbNewObj->setCurrentIndex(0);
    cbNewObj->show();
}

// Includes and selects all new pairs for entry 1 and does the opposite for entry 2. The selection
// is written directly rather than through ApplySelectionRule, so the result does not depend on the
// project's flags.
void TfDataObjectMap::NewObjChosen(int Index) {
    if (!MappedTables || (Index != 1 && Index != 2)) return;
    QTreeWidgetItem* First = nullptr;
    for (int Row = 0; Row < MappedTables->Count(); ++Row) {
        TDCTable* T = MappedTables->GetItem(Row);
        if (!T->NewMap) continue;
        T->WriteSelected(Index == 1);
        T->Include = Index == 1;
        if (QTreeWidgetItem* It = vtMap->topLevelItem(Row)) {
            FillRow(It, T);
            if (!First) First = It;
        }
    }
    // Brings the first changed row into view, as the new pairs may lie far down the tree.
    if (First) vtMap->scrollToItem(First);
}

// The search runs before the button is updated, so that a target it has just picked already counts
// for enabling Map.
void TfDataObjectMap::ListClicked(bool Source) {
    if (Source && cbAutoFind->isChecked()) AutoFind();
    bMap->setEnabled(lbSource->currentItem() && lbTarget->currentItem());
}

// Makes the target with the source's name current, whatever its owner: "dbo.Orders" finds
// "sales.Orders" but not "sales.orders", because this comparison respects case. A source without a
// dot is compared as a whole text and without regard to case, so "Orders" finds "ORDERS". If
// nothing matches, the current target stays.
void TfDataObjectMap::AutoFind() {
    QListWidgetItem* Src = lbSource->currentItem();
    if (!Src) return;
    const QString Text = Src->text();
    const QString Name = NameAfterOwner(Text);
    if (!Name.isEmpty()) {
        for (int I = 0; I < lbTarget->count(); ++I)
            if (NameAfterOwner(lbTarget->item(I)->text()) == Name) lbTarget->setCurrentRow(I);
    }
    if (!Text.contains(u'.'))
        for (int I = 0; I < lbTarget->count(); ++I)
            if (lbTarget->item(I)->text().compare(Text, Qt::CaseInsensitive) == 0) lbTarget->setCurrentRow(I);
}

// Pairs the current entries of the two lists, from the Map button or a double click in either
// list. It does nothing unless both sides have a current entry.
void TfDataObjectMap::MapClicked() {
    TDCTable* Src = EntryOf(lbSource->currentItem());
    TDCTable* Tgt = EntryOf(lbTarget->currentItem());
    if (!Src || !Tgt || !Mapper || !MappedTables) return;
    // Tells afterwards whether a pair was really added. If the count goes from 4 to 5, the new
    // pair is taken from index 4, which relies on it being appended; if the count stays, the last
    // pair is left untouched.
    const int Before = MappedTables->Count();
    Mapper->AddNewMapEntry(Src, Tgt, true, true, false);
    // A pair made by hand is wanted whatever its key.
    if (MappedTables->Count() > Before) {
        TDCTable* New = MappedTables->GetItem(MappedTables->Count() - 1);
        New->Include = true;
        New->WriteSelected(true);
    }
    ShowMapped();
    ShowUnmapped();
}

// Going upwards keeps row numbers valid: with rows 2 and 5 selected, removing 5 first leaves 2
// where it was. The tree is rebuilt only after the loop because its selection is still being read.
void TfDataObjectMap::RemoveMapClicked() {
    if (!Mapper) return;
    for (int Row = vtMap->topLevelItemCount() - 1; Row >= 0; --Row)
        if (vtMap->topLevelItem(Row)->isSelected()) Mapper->RemoveMapTable(Row);
    ShowMapped();
    ShowUnmapped();
    // The rebuild replaced all items, so the button is set from the current item that is left, if
    // there is one.
    bRemoveMap->setEnabled(vtMap->currentItem() != nullptr);
}

// Takes pairs off the end until none is left, so the loop depends on RemoveMapTable shortening the
// list with each call. Unlike RemoveMapClicked it does not look at the selection, and pairs hidden
// by the filter go too.
void TfDataObjectMap::ClearAllClicked() {
    if (!Mapper || !MappedTables) return;
    while (MappedTables->Count() > 0)
        Mapper->RemoveMapTable(MappedTables->Count() - 1);
    ShowMapped();
    ShowUnmapped();
    bRemoveMap->setEnabled(false);
}

void TfDataObjectMap::Rebuild() {
    ShowMapped();
    ShowUnmapped();
}

// Returns the number reported by the mapper, or 0 without one. Only a result of 1 or more rebuilds
// the lists, so an attempt that finds nothing keeps the user's selection and scroll position.
int TfDataObjectMap::AutoMapClicked() {
    const int N = Mapper ? Mapper->AutoMapTables(true) : 0;
    if (N >= 1) Rebuild();
    return N;
}

int TfDataObjectMap::GuessClicked() {
    const int N = Mapper ? Mapper->GuessMapTables(true) : 0;
    if (N >= 1) Rebuild();
    return N;
}

// Follows the same pattern as AutoMapClicked, with the count of removed pairs as the result.
int TfDataObjectMap::ClearAutoClicked() {
    const int N = Mapper ? Mapper->RemoveAutoMapTables() : 0;
    if (N >= 1) Rebuild();
    return N;
}

// With text entered, Enter applies the filter even when one is on, while the icon applies it when
// off and removes it when on. Empty text removes it either way. Rows are hidden rather than
// deleted, so row numbers still match MappedTables.
void TfDataObjectMap::ApplyFilter(bool FromEnter) {
    const QString Text = eFilter->text();
    if (!Text.isEmpty() && (!FFilterOn || FromEnter)) {
        FFilterOn = true;
        aSearch->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
        for (int Row = 0; Row < vtMap->topLevelItemCount(); ++Row) {
            const TDCTable* T = RowTable(Row);
            // The text searched follows the mode, as the two forms show different columns. A row
            // without a pair is searched as empty text.
            const QString S = T ? (FListMode ? ListSearchText(*T) : MapSearchText(*T)) : QString();
            vtMap->topLevelItem(Row)->setHidden(!Matches(S, Text, mCaseSensitive->isChecked()));
        }
        return;
    }
    FFilterOn = false;
    for (int Row = 0; Row < vtMap->topLevelItemCount(); ++Row)
        vtMap->topLevelItem(Row)->setHidden(false);
    aSearch->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    aSearch->setToolTip(QString());
}

// Sorts MappedTables and rebuilds the tree, so that row and list index stay equal. In list mode
// only the owner and source headers sort.
void TfDataObjectMap::HeaderClicked(int Column) {
    if (!MappedTables) return;
    if (FListMode && Column != 1 && Column != 2) return;
    static constexpr TMapSortStyle Styles[] = {SettingsTypes::mssSelected, SettingsTypes::mssOwner,
                                               SettingsTypes::mssName, SettingsTypes::mssTgtName,
                                               SettingsTypes::mssTgtOwner};
    // Guards the lookup in Styles, which has one entry per column from 0 to 4.
    if (Column < 0 || Column > 4) return;
    if (IsKeyDown(Qt::Key_Alt)) {
        if (!FListMode || FSortColumn >= 0) FAscending = true;
        MappedTables->SortList(SettingsTypes::mssPos, true);
        FSortColumn = -1;
        vtMap->header()->setSortIndicatorShown(false);
    } else {
        // A second click on the same header reverses the order; another header starts ascending.
        // After an Alt click FSortColumn is -1, so the next click starts ascending too.
        FAscending = FSortColumn == Column ? !FAscending : true;
        FSortColumn = Column;
        MappedTables->SortList(Styles[Column], FAscending);
        vtMap->header()->setSortIndicatorShown(true);
        vtMap->header()->setSortIndicator(Column, FAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
    }
    ShowMapped();
}

// Applies the project's inclusion rules and reports to the owner. A failure in the rules is only
// logged, so the page can still be left; the callback runs outside the try, and its exceptions
// reach the caller.
void TfDataObjectMap::Done() {
    if (FListMode || Project) {
        ShowAni = false;
        try {
            if (Project && MappedTables) {
                // Both adjustments need AutoCheckTables. AutoNewTables is tested first, so with
                // both other flags set only AdjustIncluded(0) runs.
                if (Project->GetSelectionFlag(TP::AutoCheckTables) && Project->GetSelectionFlag(TP::AutoNewTables))
                    MappedTables->AdjustIncluded(0);
                else if (Project->GetSelectionFlag(TP::AutoCheckTables) && Project->GetSelectionFlag(TP::AutoNTSTable))
                    MappedTables->AdjustIncluded(1);
            }
        } catch (const std::exception& E) {
            // The pairs keep their inclusion; the page lists them as they are.
            LogSkipped("applying the object map", E);
        }
    }
    if (!FOnResult) throw EZelvoError(QStringLiteral("Internal error - not dlg event"));
    FOnResult(this, QString(), 1);
}

// Shares out the width left beside the Include column, whose current width is read back and kept.
// In the full map, 1000 with an Include of 60 gives Q = 235, owners of 188 and names of 282, which
// adds up to 1000 again.
void TfDataObjectMap::SizeCols() {
    const int Include = vtMap->columnWidth(0);
    const int W = vtMap->viewport()->width();
    if (FListMode) {
        // The same 1000 and 60 give an owner width of 176 here and leave 764 for the source
        // column.
        const int Owner = int(0.4 * ((W - 2 * Include) / 2.0));
        vtMap->setColumnWidth(1, Owner);
        vtMap->setColumnWidth(2, std::max(0, W - Include - Owner));
        return;
    }
    const double Q = (W - Include) / 4.0;
    vtMap->setColumnWidth(1, int(0.8 * Q));
    vtMap->setColumnWidth(2, int(2 * Q - 0.8 * Q));
    vtMap->setColumnWidth(3, int(2 * Q - 0.8 * Q));
    vtMap->setColumnWidth(4, int(0.8 * Q));
}

// Follows the viewport, whose width also changes when a scroll bar appears, for example after a
// filter is removed. The event is passed on so the tree still handles it.
bool TfDataObjectMap::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == vtMap->viewport() && Event->type() == QEvent::Resize) SizeCols();
    return QWidget::eventFilter(Watched, Event);
}
