/*
 * Checks how a project's schema map and load filter are edited, from the list functions up to a
 * saved project. The first tests call the reconcile, match and filter text functions on plain
 * lists. The fixture tests drive the page's handlers directly and feed server lists in by hand, so
 * they need no server or worker thread. Page edits land in the project object that the page was
 * loaded with, and the tests read the results back from there. The last test goes through the
 * editor, where a save turns the map into the schema filters of both connections.
 */
#include "core/project/base_project.h"
#include "core/project/project_factory.h"
#include "core/project/project_list.h"
#include "core/settings/map_list.h"
#include "core/settings/system_settings.h"
#include "startup/startup.h"
#include "tests/ui/project_edit/test_data_source.h"
#include "ui/project_edit/edit_project.h"
#include "ui/project_edit/map_and_filter.h"
#include "ui/project_edit/project_edit_rules.h"

#include <QCheckBox>
#include <QListWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TSchemaRows Rows(const QStringList& Names) {
    TSchemaRows R;
    // Rows start out not hidden, so a Hidden flag seen later was set by the call under test. A
    // row's position here is the number that SourceID and TargetID are checked against.
    for (const QString& N : Names)
        R.append({N, false});
    return R;
}

TMapItem* AddMap(TMapList& Map, const QString& S, const QString& T) {
    TMapItem* M = Map.Add();
    // Only the names are set; the links to server rows are left for ReconcileMap to find.
    M->WriteSourceName(S);
    M->WriteTargetName(T);
    return M;
}

TEST(MapAndFilter, ReconcileWithTheServerLists) {
    TMapList Map;
    Map.WriteActive(true);
    AddMap(Map, "Sales", "sales");   // both still there
    AddMap(Map, "Gone", "hr");       // source dropped on the server
    AddMap(Map, "sales", "archive"); // a second item on the same source
    AddMap(Map, "Old1", "Old2");     // gone on both sides: dropped
    TSchemaRows Src = Rows({"SALES", "hr"});
    TSchemaRows Tgt = Rows({"sales", "HR", "archive"});
    // Names match without regard to case, and a server row serves one item only. Item 0 takes
    // SALES, so item 2, also on sales, loses its source but keeps archive as its target.
    ReconcileMap(Map, Src, Tgt);
    ASSERT_EQ(Map.Count(), 3);
    EXPECT_EQ(Map.GetItem(0)->SourceID, 0);
    EXPECT_EQ(Map.GetItem(0)->TargetID, 0);
    EXPECT_TRUE(Map.GetItem(1)->SourceIsNew);
    EXPECT_EQ(Map.GetItem(1)->TargetID, 1);
    EXPECT_TRUE(Map.GetItem(2)->SourceIsNew);
    EXPECT_EQ(Map.GetItem(2)->ReadTargetName(), u"archive");
    EXPECT_TRUE(Src[0].Hidden);
    // hr stays free on the source side, because the item "Gone" uses hr only as its target.
    EXPECT_FALSE(Src[1].Hidden);
    EXPECT_TRUE(Tgt[0].Hidden && Tgt[1].Hidden && Tgt[2].Hidden);
}

TEST(MapAndFilter, MatchAllPairsEqualNamesOnce) {
    TMapList Map;
    TSchemaRows Src = Rows({"A", "B"});
    TSchemaRows Tgt = Rows({"a", "c"});
    // The result is the number of pairs made: A meets a, while B and c find no partner and stay
    // visible.
    EXPECT_EQ(MatchAllSchemas(Map, Src, Tgt), 1);
    ASSERT_EQ(Map.Count(), 1);
    EXPECT_EQ(Map.GetItem(0)->ReadSourceName(), u"A");
    EXPECT_EQ(Map.GetItem(0)->ReadTargetName(), u"a");
    EXPECT_FALSE(Src[1].Hidden);
    EXPECT_FALSE(Tgt[1].Hidden);
}

TEST(MapAndFilter, LoadFilterTextKeepsNoCommas) {
    // The comma separates entries in the stored text, so it is taken out of an entry along with
    // the outer blanks.
    EXPECT_EQ(CleanLoadFilterEntry(" tmp,_% "), u"tmp_%");
    const QStringList E{"{Table}", "log %", "say \"hi\""};
    const QString T = LoadFilterText(E);
    // Each entry is put in quotes and a quote inside it is doubled, which lets LoadFilterEntries
    // restore the same list.
    EXPECT_EQ(T, u"\"{Table}\",\"log %\",\"say \"\"hi\"\"\"");
    EXPECT_EQ(LoadFilterEntries(T), E);
    EXPECT_TRUE(LoadFilterText({}).isEmpty());
}

class MapAndFilterPage : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterAllLibraries(); }
    void SetUp() override {
        Item = List.Add();
        CreateProjectOfType(ptSchemaCompare, Item->EditProject);
        Project = static_cast<TSchemaCompareProject*>(Item->EditProject.get());
        Project->WriteSourceType("TSQLConnection");
        Project->WriteTargetType("TSQLConnection");
        Page.resize(900, 700);
        // The types are written before this, so the page gets the connections that belong to them.
        Page.Load({Item, Project, Project->ReadSourceConnection(), Project->ReadTargetConnection()});
    }
    TfMapping* Mapping() const { return Page.Mapping; }

    TProjectList List;
    TProjectListItem* Item = nullptr;
    TSchemaCompareProject* Project = nullptr;
    // Declared last and so destroyed first, while the list behind the item and project pointers it
    // was given still exists.
    TfMapAndFilter Page;
};

TEST_F(MapAndFilterPage, ListsFromTheWorkerReconcileTheMap) {
    TMapList* Map = Project->ReadMapList();
    Map->WriteActive(true);
    AddMap(*Map, "dbo", "dbo");
    AddMap(*Map, "gone", "sales");
    Mapping()->cbActive->setChecked(true);
    Mapping()->GetData(); // both sides loading; no worker answers here but the test
    Mapping()->GetSchemaConnectComplete(Item->ID, "dbo,sales", 0, QString(), csOK, csiSource);
    EXPECT_FALSE(Mapping()->Loaded());
    // The map is reconciled once both sides have answered. Item 1 then has no source, as "gone" is
    // not in the list, but keeps its target.
    Mapping()->GetSchemaConnectComplete(Item->ID, "dbo,sales,hr", 0, QString(), csOK, csiTarget);
    EXPECT_TRUE(Mapping()->Loaded());
    ASSERT_EQ(Mapping()->VTMap->rowCount(), 2);
    EXPECT_EQ(Mapping()->VTMap->item(1, 0)->text(), u"<New>");
    EXPECT_EQ(Mapping()->VTMap->item(1, 2)->text(), u"SALES");
    // Clicking the free source schema fills the focused new source.
    Mapping()->FocusedMapRow = 1;
    // The row number counts hidden rows too: dbo at 0 is taken, and sales is still row 1.
    Mapping()->SourceRowClicked(1);
    EXPECT_EQ(Map->GetItem(1)->ReadSourceName(), u"sales");
    // A new item with Auto Add takes the target of the same name.
    Mapping()->FocusedMapRow = -1;
    // Deleting dbo to dbo frees both names. With no map row focused, the next source click adds an
    // item instead of filling one.
    Mapping()->DeleteMapItem(0);
    Mapping()->SourceRowClicked(0);
    ASSERT_EQ(Map->Count(), 2);
    EXPECT_EQ(Map->GetItem(1)->ReadTargetName(), u"dbo");
    EXPECT_EQ(Mapping()->EmptyListText(false), QString());

    // A failed side keeps its message with the retry hint.
    Mapping()->Reset(true);
    Mapping()->GetSchemaConnectComplete(Item->ID, QString(), 0, "Access denied", csError, csiTarget);
    EXPECT_EQ(Mapping()->EmptyListText(true), u"Access denied<br><br>Double Click to retry");
}

TEST_F(MapAndFilterPage, OracleSideSetsApplyFilterTheFirstTime) {
    Project->WriteTargetType("TOracleConnection");
    // Loaded again because SetUp loaded the page while the target still had its former type.
    Page.Load({Item, Project, Project->ReadSourceConnection(), Project->ReadTargetConnection()});
    Mapping()->ActiveClicked(true);
    EXPECT_TRUE(Project->ReadMapList()->ReadActive());
    EXPECT_TRUE(Project->ReadMapList()->ApplyAsFilter);
    EXPECT_TRUE(Mapping()->cbFilter->isChecked());
    Mapping()->FilterClicked(false);
    // In Qt setChecked does not emit clicked, so the handler and the box are each set here to keep
    // them in step.
    Mapping()->cbFilter->setChecked(false);
    Mapping()->ActiveClicked(false);
    EXPECT_FALSE(Project->ReadMapList()->ApplyAsFilter);
    // Only the first switch-on sets it: the list was active before.
    Project->ReadMapList()->WriteActive(true);
    Mapping()->ActiveClicked(true);
    EXPECT_FALSE(Project->ReadMapList()->ApplyAsFilter);
}

TEST_F(MapAndFilterPage, LoadFilterPage) {
    TfLoadFilter* F = Page.LoadFilter;
    F->SetActive(true);
    F->AddEntry(false, "tmp,_%");
    F->AddEntry(false, "{View}");
    F->AddEntry(true, "row,guid");
    // Each AddEntry writes the project's text at once; the flag picks the object list (false) or
    // the column list (true).
    EXPECT_EQ(Project->ObjectLoadFilter, u"\"tmp_%\",\"{View}\"");
    EXPECT_EQ(Project->ColumnLoadFilter, u"\"rowguid\"");
    F->lbObjList->setCurrentRow(1);
    F->DeleteRow(false);
    // With the last row deleted, the selection moves to the row before it.
    EXPECT_EQ(F->lbObjList->currentRow(), 0);
    F->AddAllTokens();
    // The second call adds nothing, since tokens already listed are skipped; the 1 below is the
    // remaining tmp_%.
    F->AddAllTokens();
    EXPECT_EQ(F->Entries(false).size(), 1 + TfLoadFilter::ObjectTokens().size());
    F->SetActive(false);
    // Switching the filter off empties the project's texts and the lists on the page, not just the
    // check box.
    EXPECT_TRUE(Project->ObjectLoadFilter.isEmpty());
    EXPECT_TRUE(Project->ColumnLoadFilter.isEmpty());
    EXPECT_TRUE(F->Entries(false).isEmpty() && F->Entries(true).isEmpty());

    // A project with a stored filter opens the page checked.
    Project->ObjectLoadFilter = "\"a%\"";
    // The filter page reads its texts from the project, so it loads here without connections.
    F->Load({Item, Project, nullptr, nullptr});
    EXPECT_TRUE(F->cbActive->isChecked());
    EXPECT_EQ(F->Entries(false), QStringList{"a%"});
}

TEST(MapAndFilterEditor, SaveTurnsTheMapIntoSchemaFilters) {
    RegisterAllLibraries();
    InstallTestDataSource();
    QTemporaryDir Dir;
    TSystemSettings Settings;
    Settings.WriteProjectFolder(Dir.path());
    TProjectList List;
    TProjectListItem* Item = List.Add();
    Item->ProjectName = "Mapped";
    TfEditProject Editor;
    Editor.Note = nullptr;
    Editor.Settings = &Settings;
    ASSERT_TRUE(Editor.Load(Item, ptSchemaCompare, true));
    TMapList* Map = Editor.Project()->ReadMapList();
    Map->WriteActive(true);
    Map->ApplyAsFilter = true;
    AddMap(*Map, "dbo", "sales");
    AddMap(*Map, "hr", "people");
    ASSERT_TRUE(Editor.Save(false));
    auto* C = static_cast<TSchemaCompareProject*>(Editor.Project());
    // Each side gets its own column of the map, in upper case; the quotes around the names are
    // removed for the comparison.
    EXPECT_EQ(C->ReadSourceConnection()->SchemaToInclude().remove(u'\''), u"DBO,HR");
    EXPECT_EQ(C->ReadTargetConnection()->SchemaToInclude().remove(u'\''), u"SALES,PEOPLE");
    EXPECT_TRUE(Editor.TabMarked(etMapAndFilter));
    Map->ApplyAsFilter = false;
    ASSERT_TRUE(Editor.Save(false));
    // The map is still active and keeps its items, but a save without ApplyAsFilter clears the
    // filter that the earlier save wrote.
    EXPECT_TRUE(C->ReadSourceConnection()->SchemaToInclude().isEmpty());
}

} // namespace
