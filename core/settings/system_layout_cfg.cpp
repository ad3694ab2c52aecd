/*
 * Sets the starting values of view and compare layouts, copies one layout into another, and reads
 * and writes both layout lists as one XML file. Load appends what it reads to the lists and, on
 * failure, cuts them back to their earlier length. Save builds the whole document in memory before
 * it touches the file. The copying is what the list operations use to pass the default layout's
 * look to a project's layout and back.
 */
#include "core/settings/system_layout_cfg.h"

#include "core/base/errors.h"
#include "core/base/shared_routines.h"
#include "core/persist/base_xml.h"

#include <QFile>

TViewLayout::TViewLayout() {
    RevertToFactoryDefault();
    // Set here and not in RevertToFactoryDefault, so that resetting a project's layout leaves it
    // tied to its project.
    LayoutID = -1;
    SQLFontSize = 9;
    AppendClip = false;
    IncHead = false;
}

// Resets the look alone: LayoutID and IsNew stay as they are, so this may be called on a layout
// that is already in a list.
void TViewLayout::RevertToFactoryDefault() {
    DetailTabOrder.clear();
    SearchOptions.clear();
    ReplaceOptions.clear();
    FilterRows = 1000;
    ActiveRowFilter = true;
    TreeLeft = 233;
    ShowLineNums = false;
    SQLFontSize = 9;
    SplitHeight = 273;
    GridSplitHeight = 273;
    AutoSave = true;
}

// LayoutID and IsNew are not copied, so the target keeps its identity in the list. A source of
// another class leaves the target unchanged.
void TViewLayout::Assign(const TPersistent* Source) {
    const auto* S = As<TViewLayout>(Source);
    if (!S) return;
    GridSplitHeight = S->GridSplitHeight;
    FilterRows = S->FilterRows;
    DetailTabOrder = S->DetailTabOrder;
    ActiveRowFilter = S->ActiveRowFilter;
    TreeLeft = S->TreeLeft;
    SearchOptions = S->SearchOptions;
    SplitHeight = S->SplitHeight;
    ShowLineNums = S->ShowLineNums;
    AutoSave = S->AutoSave;
    SQLFontSize = S->SQLFontSize;
    ReplaceOptions = S->ReplaceOptions;
}

TCompareLayout::TCompareLayout() {
    RevertToFactoryDefault();
}

void TCompareLayout::RevertToFactoryDefault() {
    // The factory default is the V6 look plus the two save switches, which the look methods leave
    // alone.
    RevertToV6Look();
    AutoSave = true;
    SaveSort = false;
}

void TCompareLayout::RevertToV6Look() {
    ColumnsOrder = QStringLiteral("0123465");
    ColumnsAlign = QStringLiteral("LRRCCLL");
    TopHeight = -1;
    ExpandAll = true;
    GroupStyle = gsObjects;
    ServerType = 0;
    TabsOrder = QStringLiteral("01234");
    ShowExtDetail = true;
    ShowLineNums = true;
    ShowDiffsOnly = false;
    ShowGraphic = true;
    FontSize = 10;
    ShowWithMouseOver = true;
    SplitHeight = 0;
    ResultsSort = 0;
    HideTitle = false;
}

void TCompareLayout::RevertToV5Look() {
    // RevertToV6Look sets ServerType to 0, so the value is held here and put back at the end;
    // switching the look must not change the server type.
    const int KeepServerType = ServerType;
    RevertToV6Look();
    // These values are set after the V6 ones because they replace them: the last two column digits
    // go back to natural order, the alignment differs and grouping is off.
    ColumnsOrder = QStringLiteral("0123456");
    ColumnsAlign = QStringLiteral("LLLCCLL");
    GroupStyle = gsNone;
    ServerType = KeepServerType;
}

bool TCompareLayout::GetDCOption(int Index) const {
    // Index counts from 1 and the string from 0: with "010", switch 2 reads position 1 and is on.
    // A string that is too short reads as off.
    return Index >= 1 && Index <= 3 && Index <= DCOptions.size() && DCOptions.at(Index - 1) == QLatin1Char('1');
}

void TCompareLayout::SetDCOption(int Index, bool Value) {
    if (Index < 1 || Index > 3) return;
    // A loaded string may be shorter than the switch asked for, so it is padded with "0" first:
    // setting switch 3 on an empty string gives "001".
    while (DCOptions.size() < Index)
        DCOptions += QLatin1Char('0');
    DCOptions[Index - 1] = Value ? QLatin1Char('1') : QLatin1Char('0');
}

void TCompareLayout::Assign(const TPersistent* Source) {
    const auto* S = As<TCompareLayout>(Source);
    if (!S) return;
    ColumnsAlign = S->ColumnsAlign;
    ColumnsOrder = S->ColumnsOrder;
    GroupStyle = S->GroupStyle;
    ExpandAll = S->ExpandAll;
    ServerType = S->ServerType;
    TabsOrder = S->TabsOrder;
    FontSize = S->FontSize;
    ShowWithMouseOver = S->ShowWithMouseOver;
    ShowGraphic = S->ShowGraphic;
    ShowLineNums = S->ShowLineNums;
    ShowDiffsOnly = S->ShowDiffsOnly;
    ShowExtDetail = S->ShowExtDetail;
    AutoSave = S->AutoSave;
    SplitHeight = S->SplitHeight;
    HideTitle = S->HideTitle;
    // The default keeps the sort's direction inverted; each copy flips it back.
    ResultsSort = -S->ResultsSort;
}

TSystemLayoutCfg::TSystemLayoutCfg()
    : FCompareLayouts(std::make_unique<TCompareLayouts>()), FViewLayouts(std::make_unique<TViewLayouts>()) {}

TSystemLayoutCfg::~TSystemLayoutCfg() = default;

bool TSystemLayoutCfg::Load(const QString& Filename, QString* Error) {
    if (Error) Error->clear();
    if (Filename.isEmpty() || !QFile::exists(Filename)) return true;
    // The read appends to the lists: on failure they go back to these counts.
    const int CompareCount = FCompareLayouts->Count();
    // Both counts are taken before the file is opened, because a failure can come after one list
    // has been read and the other has not.
    const int ViewCount = FViewLayouts->Count();
    const QString OldVersion = Version;
    QString Why;
    try {
        TBaseXML Xml;
        if (Xml.LoadFile(Filename)) {
            const pugi::xml_node Root = Xml.Start(QStringLiteral("SystemCfg"));
            if (Root && Xml.ObjectLoad(Root, this)) {
                FCompareLayouts->Loaded();
                FViewLayouts->Loaded();
                return true;
            }
        }
        Why = QStringLiteral("\"%1\" holds no layouts.").arg(Filename);
    } catch (const std::exception& E) {
        Why = ErrorText(E);
    }
    // Deleting from the end keeps the earlier items and their indexes: with 2 layouts before and 5
    // after a failed read, items 4, 3 and 2 go.
    while (FCompareLayouts->Count() > CompareCount)
        FCompareLayouts->Delete(FCompareLayouts->Count() - 1);
    while (FViewLayouts->Count() > ViewCount)
        FViewLayouts->Delete(FViewLayouts->Count() - 1);
    Version = OldVersion;
    if (Error) *Error = Why;
    return false;
}

bool TSystemLayoutCfg::Save(const QString& Filename) const {
    try {
        TBaseXML Xml;
        Xml.NewDocument();
        // Load looks for a root element of this name, so the two must change together.
        pugi::xml_node Root = Xml.IX().append_child("SystemCfg");
        if (!Xml.ObjectSave(QString(), this, Root, false)) return false;
        Xml.SaveToFile(Filename);
        return true;
    } catch (const std::exception& E) {
        LogSkipped("saving the layouts", E);
        return false;
    }
}

void TSystemLayoutCfg::MakeLayoutDefault(const TPersistent* Layout) {
    if (const auto* V = As<TViewLayout>(Layout)) {
        // The layout is looked up by its LayoutID, so the list's own entry with that ID is what
        // gets copied. An ID that is not in the list gives -1, which MakeAsDefault ignores.
        FViewLayouts->MakeAsDefault(FViewLayouts->FindLayoutIndex(V));
    } else if (const auto* C = As<TCompareLayout>(Layout)) {
        FCompareLayouts->MakeAsDefault(FCompareLayouts->FindLayoutIndex(C));
    }
}
