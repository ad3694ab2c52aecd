/*
 * Builds the project editor's page for schema mapping and load filters, two child pages stacked in
 * a splitter. The mapping page asks both connections for their schema names, by a job for a server
 * or from the file for a snapshot, and lets the user pair them in the project's map list. The
 * filter page edits two lists of exclusion patterns and writes them back to the project after each
 * change. The outer page creates both on its first load and passes connections, reset and reload
 * flags down. Edits go straight into the project that the list item owns, so Load has to run
 * before the pages can work.
 */
#include "ui/project_edit/map_and_filter.h"

#include "core/base/errors.h"
#include "core/base/usage_trace.h"
#include "core/model/schema.h"
#include "core/project/base_project.h"
#include "core/project/project_list.h"
#include "core/settings/file_schema.h"
#include "core/settings/map_list.h"
#include "jobs/control_unit.h"
#include "jobs/load_thread.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The text of the error that both child pages throw from Load when the list item or its edited
// project is absent.
const char kNoEditProject[] = "Edit Project nil at mapping load";

// A connection counts as server side unless it is a snapshot. Null would count as server side too,
// because the cast of null gives null, so callers test the pointer first.
bool IsServerSide(const TBaseConnection* C) {
    return dynamic_cast<const TSnapshotConnection*>(C) == nullptr;
}

} // namespace

// ---- TfMapping

TfMapping::TfMapping(QWidget* Parent) : TEditPage(Parent), TJobCaller(QStringLiteral("fMapping")) {
    setObjectName(QStringLiteral("fMapping"));
    auto* Main = new QVBoxLayout(this);
    Main->addWidget(new QLabel(QStringLiteral("Map Source and Target schema and optionally filter schema"), this));
    auto* Boxes = new QHBoxLayout();
    cbActive = new QCheckBox(QStringLiteral("Schema Filters and Mapping"), this);
    cbActive->setToolTip(QStringLiteral("Mapping is enabled for this project"));
    cbFilter = new QCheckBox(QStringLiteral("Apply Filter Schema"), this);
    cbFilter->setToolTip(QStringLiteral("Restricts the schema load to include only the schema listed."));
    cbAutoAdd = new QCheckBox(QStringLiteral("Auto Add Target"), this);
    cbAutoAdd->setToolTip(QStringLiteral("Automatically add Target when source match found"));
    cbAutoAdd->setChecked(true);
    Boxes->addWidget(cbActive);
    Boxes->addWidget(cbFilter);
    Boxes->addWidget(cbAutoAdd);
    Boxes->addStretch();
    Main->addLayout(Boxes);
    auto* Lists = new QHBoxLayout();
    VTSource = new QListWidget(this);
    VTSource->setObjectName(QStringLiteral("VTSource"));
    VTSource->setToolTip(
        QStringLiteral("Click to add new Schema map item\r\nHold shift down to set focus with adding"));
    VTTarget = new QListWidget(this);
    VTTarget->setObjectName(QStringLiteral("VTTarget"));
    VTTarget->setToolTip(
        QStringLiteral("Click to add target to current map item\r\nHold shift down to set focus with adding"));
    VTMap = new QTableWidget(0, 4, this);
    VTMap->setObjectName(QStringLiteral("VTMap"));
    VTMap->setHorizontalHeaderLabels(
        {QStringLiteral("Source"), QStringLiteral("Type"), QStringLiteral("Target"), QString()});
    VTMap->verticalHeader()->hide();
    // "Source" and "Target" share what the two narrow columns leave.
    VTMap->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    VTMap->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
    VTMap->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    VTMap->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Fixed);
    VTMap->setColumnWidth(1, 60);
    VTMap->setColumnWidth(3, 25);
    VTMap->setSelectionBehavior(QAbstractItemView::SelectRows);
    VTMap->setSelectionMode(QAbstractItemView::SingleSelection);
    VTMap->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* SrcBox = new QVBoxLayout();
    SrcBox->addWidget(new QLabel(QStringLiteral("Source"), this));
    SrcBox->addWidget(VTSource);
    auto* TgtBox = new QVBoxLayout();
    TgtBox->addWidget(new QLabel(QStringLiteral("Target"), this));
    TgtBox->addWidget(VTTarget);
    Lists->addLayout(SrcBox, 1);
    Lists->addLayout(TgtBox, 1);
    Lists->addWidget(VTMap, 2);
    Main->addLayout(Lists, 1);
    auto* Buttons = new QHBoxLayout();
    bAllMatch = new QPushButton(QStringLiteral("Match All"), this);
    bAllMatch->setToolTip(QStringLiteral("Find all matching Source and Target items"));
    bRemove = new QPushButton(QStringLiteral("Remove All"), this);
    bRemove->setToolTip(QStringLiteral("Remove All maps except the default map"));
    bAddNew = new QPushButton(QStringLiteral("Add <New> Row"), this);
    bAddNew->setToolTip(QStringLiteral("Add a <New> schema row. Use this to map Target to no source schema"));
    bSetNew = new QPushButton(QStringLiteral("Clear Target"), this);
    bSetNew->setToolTip(
        QStringLiteral("Set the Target as <New>. \r\n<New> forces the source to map to a newly created "
                       "schema.\r\n<New> is not part of the filter\r\nAlso Double Click the item in Map list"));
    // The order here is the order on screen. cbActive is not part of the group that EnableTagged
    // switches, so it stays usable when everything else is grey.
    for (QPushButton* B : {bAllMatch, bRemove, bAddNew, bSetNew})
        Buttons->addWidget(B);
    Buttons->addStretch();
    Main->addLayout(Buttons);
    EnableTagged(false);

    // Registers the callback under the same name that AskSide puts into its job's event; the two
    // strings have to stay equal or the answer finds no receiver.
    Publish(QStringLiteral("GetSchemaConnectComplete"),
            TLoadComplete([this](int ItemID, TPersistent* NewItem, TConnectSide Side, TRunStatus Status,
                                 const QString& Msg, TErrorState ES) {
                // The callback owns the result it is handed, so the smart pointer frees it on
                // leaving, also when it turns out not to be a text result.
                std::unique_ptr<TPersistent> Owned(NewItem);
                const auto* Names = dynamic_cast<const TTextResult*>(NewItem);
                // The names travel on as one comma separated string, the form FillSide splits
                // again. A result of another type gives an empty string.
                GetSchemaConnectComplete(ItemID, Names ? Names->Lines.join(u',') : QString(), int(ES), Msg,
                                         Status == rsOK ? csOK : csError, Side);
            }));
    connect(VTSource, &QListWidget::itemClicked, this, [this](QListWidgetItem* It) {
        // With Shift or Ctrl held the click only moves the list's own focus and the map stays as
        // it was.
        if (QGuiApplication::keyboardModifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) return;
        // The item carries its row index as user data. The grey message item of an empty list
        // carries -1, which the click handlers refuse.
        SourceRowClicked(It->data(Qt::UserRole).toInt());
    });
    connect(VTTarget, &QListWidget::itemClicked, this, [this](QListWidgetItem* It) {
        if (QGuiApplication::keyboardModifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) return;
        TargetRowClicked(It->data(Qt::UserRole).toInt());
    });
    connect(VTMap, &QTableWidget::cellClicked, this, [this](int Row, int Column) {
        // The focus moves before a possible delete, so DeleteMapItem sees the clicked row as the
        // focused one and can correct it when it was the last.
        FocusedMapRow = Row;
        if (Column == 3) DeleteMapItem(Row);
    });
    connect(VTMap, &QTableWidget::cellDoubleClicked, this, [this](int Row, int Column) {
        if (Column == 0 || Column == 2) MapDoubleClicked(Row, Column == 2);
    });
    // The clicked signal comes from the user only and not from setChecked, so Load and NowShow can
    // set the boxes without running these handlers and marking the map as changed.
    connect(cbActive, &QCheckBox::clicked, this, &TfMapping::ActiveClicked);
    connect(cbFilter, &QCheckBox::clicked, this, &TfMapping::FilterClicked);
    connect(bAllMatch, &QPushButton::clicked, this, &TfMapping::MatchAll);
    connect(bRemove, &QPushButton::clicked, this, &TfMapping::RemoveAll);
    connect(bAddNew, &QPushButton::clicked, this, &TfMapping::AddNewRow);
    connect(bSetNew, &QPushButton::clicked, this, &TfMapping::ClearTarget);
    for (QListWidget* L : {VTSource, VTTarget})
        connect(L, &QListWidget::itemDoubleClicked, this, [this, L] {
            if (L->count() == 0) {
                FLoaded = false;
                GetData();
            }
        });
}

TfMapping::~TfMapping() {
    SetDestroying();
}

// Looks the list up through the project on each call instead of keeping a pointer, so it follows a
// change of FProject. It gives null before Load, and callers test for that.
TMapList* TfMapping::MapList() const {
    return FProject ? FProject->ReadMapList() : nullptr;
}

bool TfMapping::IsCompare() const {
    return FProject && FProject->IsCompareProject();
}

// Switches all controls that make sense only while mapping is on. cbActive is left out, since it
// is the way to turn mapping on again.
void TfMapping::EnableTagged(bool On) {
    for (QWidget* W : std::initializer_list<QWidget*>{VTSource, VTTarget, VTMap, cbFilter, cbAutoAdd, bAllMatch,
                                                      bRemove, bAddNew, bSetNew})
        W->setEnabled(On);
}

void TfMapping::Load(const TEditPageContext& Context) {
    AddTrace(3501);
    FProjectListItem = Context.Item;
    // Everything below works on the edited project, so a missing one stops the load with an
    // exception before any pointer of this page is replaced except the item's.
    if (!FProjectListItem || !FProjectListItem->EditProject) throw EZelvoError(QLatin1String(kNoEditProject));
    FProject = FProjectListItem->EditProject.get();
    SourceConnect = Context.Source;
    TargetConnect = Context.Target;
    // The boxes are taken from the map list only in a compare project; for other kinds they keep
    // their state here. No schema names are asked for in Load, that waits for NowShow or a click
    // on the box.
    if (IsCompare() && MapList()) {
        cbActive->setChecked(MapList()->ReadActive());
        cbFilter->setChecked(MapList()->ApplyAsFilter);
    }
    EnableTagged(cbActive->isChecked());
    RedrawMap();
}

void TfMapping::UpdateProject() {
    AddTrace(3505);
    // The project is owned by the list item and may be replaced there, so the raw pointer is taken
    // afresh. When the item has no edited project the old pointer stays.
    if (FProjectListItem && FProjectListItem->EditProject) FProject = FProjectListItem->EditProject.get();
}

void TfMapping::Reset(bool Full) {
    AddTrace(3503);
    // A full reset forgets the schema names as well, and clearing FLoaded lets the next GetData
    // ask the connections again. Otherwise only the shown map rows go. The project's map list is
    // untouched in both cases.
    if (Full) {
        FSrcRows.clear();
        FTgtRows.clear();
        FLoaded = false;
        RedrawLists();
    }
    VTMap->setRowCount(0);
}

// Fetches the schema names of one side. A server is asked through a job, and the side stays marked
// as loading until GetSchemaConnectComplete gets the answer; a snapshot is read on the spot. The
// caller makes sure that the connection is not null and that the job command is set.
void TfMapping::AskSide(TBaseConnection* Connection, bool Target) {
    AddTrace(3518);
    // The three references pick the side's own state once, so the code below serves source and
    // target alike.
    bool& Loading = Target ? FTargetLoading : FSourceLoading;
    QString& Error = Target ? TargetError : SourceError;
    TSchemaRows& Rows = Target ? FTgtRows : FSrcRows;
    if (IsServerSide(Connection)) {
        if (Connection->Validate(false)) {
            // The old names go before the job is started, so that the list shows its loading text
            // and rows delivered by a quick answer are not wiped afterwards.
            Rows.clear();
            const bool Asked =
                ControlUnitCommand()(taLoadSchemaNames, FProjectListItem, Connection, this, nullptr,
                                     {MakeEventRec(etiSchemaList, QStringLiteral("GetSchemaConnectComplete"))});
            // A job that was refused will send no answer, so the loading mark has to be taken back
            // here, or the list would say "Loading..." for good.
            if (!Asked) {
                Error = QStringLiteral("Mapping is not available");
                Loading = false;
            }
        } else {
            Error = QStringLiteral("Connection details are incomplete");
            Loading = false;
        }
        return;
    }
    // The cast needs no check: IsServerSide has just ruled out everything that is not a snapshot.
    auto* Snap = static_cast<TSnapshotConnection*>(Connection);
    Loading = false;
    TFileSchema* Header = Snap->FileSchema();
    // The file's header is read only when it is not loaded yet. A header without schema names is
    // reported as an error, not shown as an empty list.
    if (Header && !Header->IsLoaded) Header->Load(Snap->ReadFilename());
    if (Header && Header->ReadSchema() && !Header->ReadSchema()->SchemasList.isEmpty())
        FillSide(Target, Header->ReadSchema()->SchemasList);
    else
        Error = QStringLiteral("Mapping is not available");
}

void TfMapping::GetData() {
    AddTrace(3506);
    // Names already loaded are kept. Reset(true) clears the mark when they have to be fetched
    // again.
    if (FLoaded) return;
    // Both sides are marked before either is asked. If the target were marked only after the
    // source was asked, an early answer for the source could find no side loading and take the
    // load as finished.
    FSourceLoading = FTargetLoading = true;
    SourceError.clear();
    TargetError.clear();
    if (ControlUnitCommand()) {
        if (SourceConnect)
            AskSide(SourceConnect, false);
        else
            FSourceLoading = false;
        // The target's names matter only in a compare project. For other kinds its mark is dropped
        // at once, so the source's answer alone completes the load.
        if (TargetConnect && IsCompare())
            AskSide(TargetConnect, true);
        else
            FTargetLoading = false;
    }
    RedrawLists();
    RedrawMap();
}

void TfMapping::FillSide(bool Target, const QString& Names) {
    TSchemaRows& Rows = Target ? FTgtRows : FSrcRows;
    // Replaces the side's rows, each starting visible. The position in this list is the number
    // that map items keep as SourceID or TargetID, so a refill gives those numbers a new meaning.
    Rows.clear();
    for (const QString& N : StrictCommaList(Names))
        Rows.append({N, false});
}

void TfMapping::GetSchemaConnectComplete(int, const QString& NewItem, int, const QString& Msg, TConnectStatus Status,
                                         TConnectSide Side) {
    AddTrace(3507);
    // Handles one side per call. The answer clears that side's loading mark whether it succeeded
    // or not, and the other side's state is left alone.
    const bool Target = Side == csiTarget;
    (Target ? FTargetLoading : FSourceLoading) = false;
    const bool Failed = Status != csOK;
    if (Failed) {
        (Target ? TargetError : SourceError) = Msg;
    } else {
        FillSide(Target, NewItem);
        (Target ? TargetError : SourceError).clear();
    }
    // The map is reconciled once both sides are in, and once per showing of the page. When the
    // source answers first, FTargetLoading is still true and this is skipped; the target's answer
    // then finds both marks down and goes in. A failed answer does not enter, so it does not set
    // FLoaded.
    if (FLoadCount == 0 && !FSourceLoading && !FTargetLoading && !Failed) {
        FLoaded = true;
        ++FLoadCount;
        if (TMapList* Map = MapList()) ReconcileMap(*Map, FSrcRows, FTgtRows);
    }
    RedrawLists();
    RedrawMap();
}

void TfMapping::NowShow() {
    AddTrace(3502);
    // FConnectChanged is set by the outer page for changed connections and also by edits of the
    // map on this page, so either leads to a fresh load the next time a compare project's page is
    // shown.
    if (IsCompare() && (ForceReload || FConnectChanged)) {
        // The change is taken note of here, so the connections' own marks are cleared before the
        // names are asked for again.
        if (SourceConnect) SourceConnect->WriteHasConnectChanged(false);
        if (TargetConnect) TargetConnect->WriteHasConnectChanged(false);
        ForceReload = false;
        Reset(true);
        // Names are fetched only when the box and the stored map list both say that mapping is on;
        // otherwise the page shows no names until the user turns it on.
        if (cbActive->isChecked() && MapList() && MapList()->ReadActive()) GetData();
    }
    // Opens a new round, in which the completed load may reconcile the map again.
    FLoadCount = 0;
    if (MapList()) cbActive->setChecked(MapList()->ReadActive());
    EnableTagged(cbActive->isChecked());
    RedrawLists();
    RedrawMap();
    FConnectChanged = false;
}

void TfMapping::UpdateMapping() {
    AddTrace(3504);
    TMapList* Map = MapList();
    // The table has one row for each map item while mapping is on, so a different count tells that
    // items were added or removed elsewhere. With equal counts nothing is redrawn.
    if (!Map || VTMap->rowCount() == Map->Count()) return;
    // Looks for the schema by name, ignoring case, and not by its row number. A side marked as new
    // is skipped, because it names no existing schema.
    auto Used = [&](bool Target, const QString& Name) {
        for (int i = 0; i < Map->Count(); ++i) {
            const TMapItem* M = Map->GetItem(i);
            if (Target ? (!M->TargetIsNew && M->ReadTargetName().compare(Name, Qt::CaseInsensitive) == 0)
                       : (!M->SourceIsNew && M->ReadSourceName().compare(Name, Qt::CaseInsensitive) == 0))
                return true;
        }
        return false;
    };
    // A hidden row is one taken by a map item. Rows whose item has gone are offered again: with
    // "Sales" hidden and no item naming it, it reappears in the list. Visible rows are not hidden
    // here.
    for (TSchemaRow& R : FSrcRows)
        if (R.Hidden && !Used(false, R.Name)) R.Hidden = false;
    for (TSchemaRow& R : FTgtRows)
        if (R.Hidden && !Used(true, R.Name)) R.Hidden = false;
    RedrawLists();
    RedrawMap();
}

void TfMapping::GiveBack(bool Target, int Row) {
    TSchemaRows& Rows = Target ? FTgtRows : FSrcRows;
    // Makes a schema available again after its map item let go of it. A number outside the list,
    // as when no names are loaded, is ignored.
    if (Row >= 0 && Row < Rows.size()) Rows[Row].Hidden = false;
}

void TfMapping::SourceRowClicked(int Row) {
    AddTrace(3508);
    TMapList* Map = MapList();
    // A hidden row is already used by a map item, so it is refused like a row out of range; each
    // schema can be taken once from the list.
    if (!Map || Row < 0 || Row >= FSrcRows.size() || FSrcRows[Row].Hidden) return;
    TMapItem* Focused = FocusedMapRow >= 0 && FocusedMapRow < Map->Count() ? Map->GetItem(FocusedMapRow) : nullptr;
    FSrcRows[Row].Hidden = true;
    // A focused item whose source is still <New> gets the clicked schema instead of a second item
    // being added, so a row from "Add <New> Row" can be filled in.
    if (Focused && Focused->SourceIsNew) {
        Focused->WriteSourceName(FSrcRows[Row].Name);
        Focused->SourceID = Row;
    } else {
        TMapItem* M = Map->Add();
        M->ObjectType = mtSchema;
        M->WriteSourceName(FSrcRows[Row].Name);
        M->SourceID = Row;
        M->WriteTargetName(QString());
        // The new item becomes the focused one, so the next click in the target list completes
        // this pair. This relies on Add putting it at the end.
        FocusedMapRow = Map->Count() - 1;
        // Looks for a free target of the same name in any case. With "Sales" clicked and "SALES"
        // free at target row 5, auto add writes that name, sets TargetID to 5 and hides row 5. The
        // first match ends the search.
        const QString Upper = FSrcRows[Row].Name.toUpper();
        for (qsizetype t = 0; t < FTgtRows.size(); ++t)
            if (!FTgtRows[t].Hidden && FTgtRows[t].Name.toUpper() == Upper) {
                VTTarget->setCurrentRow(int(t));
                if (cbAutoAdd->isChecked()) {
                    M->WriteTargetName(FTgtRows[t].Name);
                    M->TargetID = int(t);
                    FTgtRows[t].Hidden = true;
                }
                break;
            }
    }
    FConnectChanged = true;
    RedrawLists();
    RedrawMap();
}

void TfMapping::TargetRowClicked(int Row) {
    AddTrace(3509);
    TMapList* Map = MapList();
    if (!Map || Row < 0 || Row >= FTgtRows.size() || FTgtRows[Row].Hidden) return;
    // A target is always given to the focused map item; without one there is nothing to assign it
    // to and the click does nothing.
    if (FocusedMapRow < 0 || FocusedMapRow >= Map->Count()) return;
    TMapItem* M = Map->GetItem(FocusedMapRow);
    // The former target has to be freed before TargetID is overwritten, or its row would stay
    // hidden with no item using it. Going from row 1 to row 3 shows row 1 again and hides row 3.
    if (!M->TargetIsNew) GiveBack(true, M->TargetID);
    M->WriteTargetName(FTgtRows[Row].Name);
    M->TargetID = Row;
    FTgtRows[Row].Hidden = true;
    FConnectChanged = true;
    RedrawLists();
    RedrawMap();
}

void TfMapping::DeleteMapItem(int Index) {
    AddTrace(3510);
    TMapList* Map = MapList();
    if (!Map || Index < 0 || Index >= Map->Count()) return;
    const TMapItem* M = Map->GetItem(Index);
    // Both schemas are given back while the item still exists, as Delete ends the use of M. A side
    // marked as new took no row, so its number is not looked at.
    if (!M->SourceIsNew) GiveBack(false, M->SourceID);
    if (!M->TargetIsNew) GiveBack(true, M->TargetID);
    Map->Delete(Index);
    // Keeps the focus inside the list. Deleting the last of three items moves it from 2 to 1, and
    // deleting the only item leaves -1, which the other methods read as no focus.
    if (FocusedMapRow >= Map->Count()) FocusedMapRow = Map->Count() - 1;
    FConnectChanged = true;
    RedrawLists();
    RedrawMap();
}

void TfMapping::MapDoubleClicked(int Index, bool TargetColumn) {
    AddTrace(3511);
    TMapList* Map = MapList();
    if (!Map || Index < 0 || Index >= Map->Count()) return;
    TMapItem* M = Map->GetItem(Index);
    // Resets one side of the item, the target when that column was double clicked and else the
    // source. The schema's row is freed first, while the item still tells whether it held one, and
    // then the name is emptied.
    if (TargetColumn) {
        if (!M->TargetIsNew) GiveBack(true, M->TargetID);
        M->WriteTargetName(QString());
    } else {
        if (!M->SourceIsNew) GiveBack(false, M->SourceID);
        M->WriteSourceName(QString());
    }
    FConnectChanged = true;
    RedrawLists();
    RedrawMap();
}

void TfMapping::ClearTarget() {
    AddTrace(3512);
    // The button does the same as a double click on the focused item's target cell.
    if (FocusedMapRow >= 0) MapDoubleClicked(FocusedMapRow, true);
}

void TfMapping::AddNewRow() {
    AddTrace(3513);
    TMapList* Map = MapList();
    if (!Map) return;
    // The item is added without names and gets the focus, so the next click on a source or target
    // fills it. No schema was taken, so the two lists need no redraw.
    TMapItem* M = Map->Add();
    M->ObjectType = mtSchema;
    FocusedMapRow = Map->Count() - 1;
    FConnectChanged = true;
    RedrawMap();
}

void TfMapping::RemoveAll() {
    AddTrace(3514);
    TMapList* Map = MapList();
    if (!Map) return;
    // Runs backwards because each delete shifts the items after it; going forward would skip the
    // neighbour of every deleted one. Default items stay.
    for (int i = Map->Count() - 1; i >= 0; --i)
        if (!Map->GetItem(i)->IsDefaultItem) DeleteMapItem(i);
}

void TfMapping::MatchAll() {
    AddTrace(3515);
    TMapList* Map = MapList();
    if (!Map) return;
    // The page is marked as changed only when pairs were found, so a search without result causes
    // no reload at the next showing.
    if (MatchAllSchemas(*Map, FSrcRows, FTgtRows) > 0) FConnectChanged = true;
    RedrawLists();
    RedrawMap();
}

void TfMapping::ActiveClicked(bool On) {
    AddTrace(3516);
    FConnectChanged = true;
    EnableTagged(On);
    TMapList* Map = MapList();
    if (On) {
        GetData();
        // The source is taken from the project and the target from the page's pointer; one Oracle
        // side is enough.
        const bool Oracle = (FProject && FProject->ReadSourceConnection() &&
                             FProject->ReadSourceConnection()->LoadType() == ltOracle) ||
                            (TargetConnect && TargetConnect->LoadType() == ltOracle);
        // Turning mapping on for an Oracle project also turns the filter on. The test needs the
        // old active state, so it has to stand before WriteActive below; after it, ReadActive
        // would no longer tell that mapping was off.
        if (Map && !Map->ApplyAsFilter && !Map->ReadActive() && Oracle) {
            Map->ApplyAsFilter = true;
            cbFilter->setChecked(true);
        }
    }
    if (Map) Map->WriteActive(On);
    if (On) {
        cbFilter->setChecked(Map && Map->ApplyAsFilter);
    } else {
        // With mapping off no schema is held back, so all rows are shown again and the filter is
        // dropped. The map items stay in the project, only the table stops showing them.
        for (TSchemaRow& R : FSrcRows)
            R.Hidden = false;
        for (TSchemaRow& R : FTgtRows)
            R.Hidden = false;
        cbFilter->setChecked(false);
        if (Map) Map->ApplyAsFilter = false;
    }
    cbActive->setChecked(On);
    RedrawLists();
    RedrawMap();
}

void TfMapping::FilterClicked(bool On) {
    AddTrace(3517);
    // The filter flag goes into the project at once, and the change mark makes a compare project's
    // names load anew at the next showing.
    if (TMapList* Map = MapList()) Map->ApplyAsFilter = On;
    FConnectChanged = true;
}

QString TfMapping::EmptyListText(bool Target) const {
    const TSchemaRows& Rows = Target ? FTgtRows : FSrcRows;
    // No text is needed when there are rows or when mapping is off. After that an error goes
    // before the loading state, and "No Schema found" is left for a side that was read without
    // result.
    if (!Rows.isEmpty() || !cbActive->isChecked()) return QString();
    const QString& Error = Target ? TargetError : SourceError;
    if (!Error.isEmpty()) return Error + QStringLiteral("<br><br>Double Click to retry");
    if (Target ? FTargetLoading : FSourceLoading) return QStringLiteral("Loading...");
    return QStringLiteral("No Schema found");
}

void TfMapping::RedrawLists() {
    FDrawing = true;
    for (bool Target : {false, true}) {
        QListWidget* L = Target ? VTTarget : VTSource;
        const TSchemaRows& Rows = Target ? FTgtRows : FSrcRows;
        L->clear();
        for (qsizetype i = 0; i < Rows.size(); ++i) {
            // Taken schemas are still added and then hidden, so that the widget's rows and the row
            // numbers in the map items stay the same. Hiding works only once the item belongs to a
            // list, which the constructor's second argument sees to.
            auto* It = new QListWidgetItem(Rows[i].Name, L);
            It->setData(Qt::UserRole, int(i));
            It->setHidden(Rows[i].Hidden);
        }
        if (Rows.isEmpty()) {
            const QString T = EmptyListText(Target);
            if (!T.isEmpty()) {
                auto* It = new QListWidgetItem(QString(T).replace(QLatin1String("<br>"), QLatin1String("\n")), L);
                // The message item must not act as a schema: -1 is refused by both click handlers,
                // and with only the enabled flag it cannot be selected.
                It->setData(Qt::UserRole, -1);
                It->setFlags(Qt::ItemIsEnabled);
                It->setForeground(Qt::gray);
            }
        }
    }
    FDrawing = false;
}

void TfMapping::RedrawMap() {
    TMapList* Map = MapList();
    // With mapping off the table is empty although the list may hold items. Otherwise table row
    // and map index are equal, which the cell handlers rely on.
    const int N = Map && cbActive->isChecked() ? Map->Count() : 0;
    VTMap->setRowCount(N);
    for (int i = 0; i < N; ++i) {
        const TMapItem* M = Map->GetItem(i);
        // Upper case is for display only; the item keeps the name as it was written.
        const QString S = M->SourceIsNew ? QStringLiteral("<New>") : M->ReadSourceName().toUpper();
        const QString T = M->TargetIsNew ? QStringLiteral("<New>") : M->ReadTargetName().toUpper();
        // The table takes ownership of each new cell and deletes the one it replaces, so redrawing
        // over existing rows leaks nothing.
        VTMap->setItem(i, 0, new QTableWidgetItem(S));
        VTMap->setItem(i, 1, new QTableWidgetItem(QStringLiteral("Schema")));
        VTMap->setItem(i, 2, new QTableWidgetItem(T));
        VTMap->setItem(i, 3, new QTableWidgetItem(QStringLiteral("x")));
    }
    if (FocusedMapRow >= 0 && FocusedMapRow < N) VTMap->selectRow(FocusedMapRow);
}

// ---- TfLoadFilter

const QStringList& TfLoadFilter::ObjectTokens() {
    // Built once on first use and shared by all callers. The same list fills the combo box and
    // serves "Add All", so both offer the same entries in the same order.
    static const QStringList Tokens = {"{Table}",
                                       "{View}",
                                       "{Stored Procedure}",
                                       "{Trigger}",
                                       "{Function}",
                                       "{User Defined Type}",
                                       "{Default}",
                                       "{Rule}",
                                       "{Catalog}",
                                       "{Users}",
                                       "{Roles}",
                                       "{Schema}",
                                       "{Synonym}",
                                       "{Assembly}",
                                       "{XMLSchemaCollection}",
                                       "{MessageType}",
                                       "{Contract}",
                                       "{Queue}",
                                       "{Service}",
                                       "{Route}",
                                       "{RemoteServiceBinding}",
                                       "{PartitionFunction}",
                                       "{PartitionScheme}",
                                       "{Certificate}",
                                       "{AsymmetricKey}",
                                       "{SymmetricKey}",
                                       "{EventNotification}",
                                       "{Sequence}",
                                       "{Package}",
                                       "{Stoplist}",
                                       "{PlanGuide}",
                                       "{BrokerPriority}",
                                       "{SearchPropertyList}",
                                       "{FileTable}",
                                       "{MaterializedView}",
                                       "{MaterializedViewLog}"};
    return Tokens;
}

TfLoadFilter::TfLoadFilter(QWidget* Parent) : TEditPage(Parent) {
    setObjectName(QStringLiteral("fLoadFilter"));
    auto* Main = new QVBoxLayout(this);
    Main->addWidget(new QLabel(QStringLiteral("Restrict Object and Table Column Loading"), this));
    Main->addWidget(new QLabel(
        QStringLiteral("Both Load Filters use the LIKE operator and wildcards such as % can be used"), this));
    cbActive = new QCheckBox(QStringLiteral("Load Filter Active"), this);
    cbActive->setToolTip(QStringLiteral("Set Load Filter"));
    Main->addWidget(cbActive);
    auto* Panels = new QHBoxLayout();
    auto* Obj = new QGroupBox(QStringLiteral("Exclude objects matching filter"), this);
    pObject = Obj;
    auto* OL = new QVBoxLayout(Obj);
    cbNewObj = new QComboBox(Obj);
    // Has to be set before lineEdit is used further down, since a combo box has no line edit until
    // it is editable.
    cbNewObj->setEditable(true);
    lbObjList = new QListWidget(Obj);
    lbObjList->setObjectName(QStringLiteral("lbObjList"));
    OL->addWidget(cbNewObj);
    OL->addWidget(lbObjList, 1);
    auto* OB = new QHBoxLayout();
    // Creates a button, puts it into the given row and returns it, so that its click can be
    // connected below.
    auto Button = [](QWidget* P, const QString& Text, const QString& Tip, QHBoxLayout* L) {
        auto* B = new QPushButton(Text, P);
        B->setToolTip(Tip);
        L->addWidget(B);
        return B;
    };
    QPushButton* ObjAdd = Button(Obj, "Add", "Add text to Object Filter List\r\nUse % symbol for like", OB);
    QPushButton* ObjDel = Button(Obj, "Delete Row", QString(), OB);
    QPushButton* ObjClear = Button(Obj, "Remove All", QString(), OB);
    QPushButton* ObjRep = Button(Obj, "Replace", QString(), OB);
    QPushButton* ObjAll = Button(Obj, "Add All", "Add all standard items such as {TABLE} to the list.", OB);
    OL->addLayout(OB);
    auto* Col = new QGroupBox(QStringLiteral("Exclude Column names matching filter"), this);
    pColumn = Col;
    auto* CL = new QVBoxLayout(Col);
    eNewCol = new QLineEdit(Col);
    lbColList = new QListWidget(Col);
    lbColList->setObjectName(QStringLiteral("lbColList"));
    CL->addWidget(eNewCol);
    CL->addWidget(lbColList, 1);
    auto* CB = new QHBoxLayout();
    QPushButton* ColAdd = Button(Col, "Add", "Add text to Column Filter List\r\nUse % symbol for like", CB);
    QPushButton* ColDel = Button(Col, "Delete Row", "Remove selected Column filters", CB);
    QPushButton* ColClear = Button(Col, "Remove All", "Remove all Column filters", CB);
    QPushButton* ColRep = Button(Col, "Replace", QString(), CB);
    CL->addLayout(CB);
    Panels->addWidget(Obj, 1);
    Panels->addWidget(Col, 1);
    Main->addLayout(Panels, 1);
    pObject->setEnabled(false);
    pColumn->setEnabled(false);

    connect(cbActive, &QCheckBox::clicked, this, &TfLoadFilter::SetActive);
    // The handlers below copy this small function, because it is a local of the constructor and
    // gone by the time a button is clicked.
    auto ObjText = [this] { return cbNewObj->currentText(); };
    connect(ObjAdd, &QPushButton::clicked, this, [=, this] {
        AddEntry(false, ObjText());
        cbNewObj->setEditText(QString());
    });
    // Enter goes through the button's click, so typing and clicking share one path, the clearing
    // of the edit included.
    connect(cbNewObj->lineEdit(), &QLineEdit::returnPressed, ObjAdd, &QPushButton::click);
    connect(ObjRep, &QPushButton::clicked, this, [=, this] { ReplaceEntry(false, ObjText()); });
    connect(ObjDel, &QPushButton::clicked, this, [this] { DeleteRow(false); });
    connect(ObjClear, &QPushButton::clicked, this, [this] { RemoveAllEntries(false); });
    connect(ObjAll, &QPushButton::clicked, this, &TfLoadFilter::AddAllTokens);
    connect(lbObjList, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* It) { cbNewObj->setEditText(It->text()); });
    connect(ColAdd, &QPushButton::clicked, this, [this] {
        AddEntry(true, eNewCol->text());
        eNewCol->clear();
    });
    connect(eNewCol, &QLineEdit::returnPressed, ColAdd, &QPushButton::click);
    connect(ColRep, &QPushButton::clicked, this, [this] { ReplaceEntry(true, eNewCol->text()); });
    connect(ColDel, &QPushButton::clicked, this, [this] { DeleteRow(true); });
    connect(ColClear, &QPushButton::clicked, this, [this] { RemoveAllEntries(true); });
    connect(lbColList, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* It) { eNewCol->setText(It->text()); });
}

void TfLoadFilter::Load(const TEditPageContext& Context) {
    AddTrace(7501);
    FProjectListItem = Context.Item;
    if (!FProjectListItem || !FProjectListItem->EditProject) throw EZelvoError(QLatin1String(kNoEditProject));
    FProject = FProjectListItem->EditProject.get();
    cbNewObj->clear();
    cbNewObj->addItems(ObjectTokens());
    // Filling an empty combo box makes its first item current, which would leave "{Table}" in the
    // edit, ready to be added by mistake.
    cbNewObj->setEditText(QString());
    lbObjList->clear();
    lbColList->clear();
    // The lists are filled directly and not through AddEntry, so loading writes nothing back to
    // the project.
    lbObjList->addItems(LoadFilterEntries(FProject->ObjectLoadFilter));
    lbColList->addItems(LoadFilterEntries(FProject->ColumnLoadFilter));
    // Whether the filter is active is not stored but follows from the texts: one pattern in either
    // filter ticks the box and enables both panels. A box ticked without adding an entry is
    // therefore off again after the next Load.
    const bool Has = !FProject->ObjectLoadFilter.isEmpty() || !FProject->ColumnLoadFilter.isEmpty();
    cbActive->setChecked(Has);
    pObject->setEnabled(Has);
    pColumn->setEnabled(Has);
}

void TfLoadFilter::UpdateProject() {
    AddTrace(7502);
    if (FProjectListItem && FProjectListItem->EditProject) FProject = FProjectListItem->EditProject.get();
}

void TfLoadFilter::SetActive(bool On) {
    AddTrace(7503);
    cbActive->setChecked(On);
    pObject->setEnabled(On);
    pColumn->setEnabled(On);
    // Turning the filter off deletes the entries of both lists and stores that, so turning it on
    // again starts with empty lists. Turning it on changes nothing in the project yet.
    if (!On) {
        lbObjList->clear();
        lbColList->clear();
        Store();
    }
}

QStringList TfLoadFilter::Entries(bool Column) const {
    QStringList R;
    for (int i = 0; i < List(Column)->count(); ++i)
        R << List(Column)->item(i)->text();
    return R;
}

void TfLoadFilter::Store() {
    AddTrace(7509);
    // Writes both lists whichever of them was changed, so every edit ends in this one call. Before
    // Load there is no project and nothing is written.
    if (!FProject) return;
    FProject->WriteObjectLoadFilter(LoadFilterText(Entries(false)));
    FProject->ColumnLoadFilter = LoadFilterText(Entries(true));
}

void TfLoadFilter::AddEntry(bool Column, const QString& Text) {
    AddTrace(7504);
    const QString E = CleanLoadFilterEntry(Text);
    // Text of which nothing is left after cleaning is not added. Repeated entries are not looked
    // for here.
    if (E.isEmpty()) return;
    List(Column)->addItem(E);
    Store();
}

void TfLoadFilter::ReplaceEntry(bool Column, const QString& Text) {
    AddTrace(7505);
    const QString E = CleanLoadFilterEntry(Text);
    QListWidgetItem* It = List(Column)->currentItem();
    // Needs both usable text and a current row; otherwise the list and the project stay as they
    // are.
    if (E.isEmpty() || !It) return;
    It->setText(E);
    Store();
}

void TfLoadFilter::DeleteRow(bool Column) {
    AddTrace(7506);
    QListWidget* L = List(Column);
    const int Row = L->currentRow();
    if (Row < 0) return;
    // takeItem only removes the item from the list and hands it over, so it has to be deleted
    // here.
    delete L->takeItem(Row);
    // Keeps a row current so that Delete can be pressed again. Deleting row 2 of three leaves two
    // rows, and the smaller of 2 and 1 selects the new last one.
    if (L->count() > 0) L->setCurrentRow(qMin(Row, L->count() - 1));
    Store();
}

void TfLoadFilter::RemoveAllEntries(bool Column) {
    AddTrace(7507);
    List(Column)->clear();
    Store();
}

void TfLoadFilter::AddAllTokens() {
    AddTrace(7508);
    // Entries already in the list are not added twice. The comparison is exact, case included, so
    // a listed "{TABLE}" does not stand for "{Table}".
    const QStringList Have = Entries(false);
    for (const QString& T : ObjectTokens())
        if (!Have.contains(T)) lbObjList->addItem(T);
    Store();
}

// ---- TfMapAndFilter

TfMapAndFilter::TfMapAndFilter(QWidget* Parent) : TEditPage(Parent) {
    setObjectName(QStringLiteral("fMapAndFilter"));
    auto* Main = new QVBoxLayout(this);
    Main->setContentsMargins(0, 0, 0, 0);
    // The splitter stays empty until the first Load creates the child pages, which is why the
    // other methods test Mapping before using it.
    FSplitter = new QSplitter(Qt::Vertical, this);
    FSplitter->setChildrenCollapsible(false);
    Main->addWidget(FSplitter);
}

TfMapAndFilter::~TfMapAndFilter() = default;

void TfMapAndFilter::Load(const TEditPageContext& Context) {
    AddTrace(7401);
    FProjectListItem = Context.Item;
    // Done once; later loads reuse the pages. The splitter takes over widgets created as its
    // children in the order of creation, so the mapping page is on top.
    if (!Mapping) {
        Mapping = new TfMapping(FSplitter);
        LoadFilter = new TfLoadFilter(FSplitter);
        Mapping->setMinimumHeight(101);
        LoadFilter->setMinimumHeight(101);
        // Shares the height 55 to 45, with at least 300 for a page that has no real size yet: that
        // gives 165 and 135. The second part is the remainder, so rounding loses no pixel.
        const int H = qMax(300, height() - 10);
        FSplitter->setSizes({H * 55 / 100, H - H * 55 / 100});
    }
    FSourceConnect = Context.Source;
    FTargetConnect = Context.Target;
    Mapping->Load(Context);
    LoadFilter->Load(Context);
    // Shown only after both pages have the new context, as NowShow works with the project and the
    // connections that Load set.
    Mapping->NowShow();
    LoadFilter->NowShow();
}

void TfMapAndFilter::NowShow() {
    AddTrace(7402);
    if (!Mapping) return;
    // The mapping page's own mark is kept by the "or", since its map edits set it too; passing
    // just the outer flag would wipe it.
    Mapping->SetConnectChanged(FConnectChanged || Mapping->ConnectChanged());
    LoadFilter->SetConnectChanged(FConnectChanged);
    // Only a true value is handed down, so a reload already requested on the mapping page is not
    // cancelled. Both outer flags are then cleared, so one request causes one reload.
    if (ForceReload) Mapping->ForceReload = true;
    ForceReload = false;
    FConnectChanged = false;
    Mapping->NowShow();
    LoadFilter->NowShow();
}

void TfMapAndFilter::Reset() {
    AddTrace(7403);
    if (!Mapping) return;
    // The schema names are dropped only if a connection changed; otherwise just the map table is
    // emptied. The filter page is read again from the project in either case.
    Mapping->Reset(FConnectChanged);
    FConnectChanged = false;
    if (FProjectListItem && FProjectListItem->EditProject)
        LoadFilter->Load({FProjectListItem, FProjectListItem->EditProject.get(), FSourceConnect, FTargetConnect});
}

void TfMapAndFilter::UpdateMapping() {
    AddTrace(7404);
    // Not done while the program closes, nor before the first Load has created the page.
    if (Mapping && !ProgramClosing()) Mapping->UpdateMapping();
}

void TfMapAndFilter::UpdateProject() {
    AddTrace(7405);
    try {
        if (Mapping) Mapping->UpdateProject();
        if (LoadFilter) LoadFilter->UpdateProject();
    } catch (const std::exception& E) {
        // The pages keep the project they had.
        LogSkipped("updating the map and filter pages", E);
    }
}

void TfMapAndFilter::SetSourceConnect(TBaseConnection* Value) {
    // Kept here for the context that Reset builds and passed to the mapping page if it exists.
    // Setting it starts no load; the names are asked for again only once a change or a forced
    // reload is marked and the page is shown.
    FSourceConnect = Value;
    if (Mapping) Mapping->SourceConnect = Value;
}

void TfMapAndFilter::SetTargetConnect(TBaseConnection* Value) {
    // Works as for the source. A null target is allowed, GetData then leaves that side out.
    FTargetConnect = Value;
    if (Mapping) Mapping->TargetConnect = Value;
}
