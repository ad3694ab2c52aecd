/*
 * Drives a schema view form, with its tree, details and side page, over schemas built in memory.
 * The fixture keeps a project list item that owns the project; Open hands a schema to the project,
 * ties item and project to a new form and loads it. The tests then put their own functions into
 * hook members such as CtrlDown or AskSaveName, call the form's handlers and read the widgets
 * back. Work that the form leaves to the event loop needs a Pump before it is checked. Completion
 * messages are caught by a recorder that takes the project manager's receiver name.
 */
#include "compare/complex_depend_analysis.h"
#include "core/base/shared_routines.h"
#include "core/model/permission.h"
#include "core/project/base_project.h"
#include "core/project/message_ids.h"
#include "core/project/on_completion.h"
#include "core/project/project_list.h"
#include "core/settings/base_connection.h"
#include "core/settings/filter_list.h"
#include "core/settings/system_settings.h"
#include "mysql/mysql_library.h"
#include "schema/mysql/mysql_code.h"
#include "schema/sqlserver/sqlserver_replication.h"
#include "schema/sqlserver/sqlserver_schema.h"
#include "startup/startup.h"
#include "tests/support/mysql_model_builder.h"
#include "tests/support/qstring_printer.h"
#include "tests/support/sqlserver_model_builder.h"
#include "ui/schemaview/schema_details.h"
#include "ui/schemaview/schema_tree.h"
#include "ui/schemaview/schema_view.h"
#include "ui/schemaview/sinfo_item.h"
#include "widgets/drop_down.h"
#include "widgets/editor/zelvo_edit.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTextStream>
#include <QToolButton>
#include <QTreeView>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Records what the bus delivers to a receiver of its name.
class TBusRecorder : public TMessageReceiver {
public:
    explicit TBusRecorder(const QString& Name) : TMessageReceiver(Name) {}
    // Keeps a pair per message, number first and WParam second; Count looks at the number alone.
    void HandleMessage(TMessageRec& M) override { Got.append({int(M.Msg), int(M.WParam)}); }
    // Adds up comparisons, each true one counting as 1, so a message that came twice counts as 2.
    int Count(int Msg) const {
        int N = 0;
        for (const auto& G : Got)
            N += G[0] == Msg;
        return N;
    }
    QList<QList<int>> Got;
};

// The log file's text, whatever its encoding.
QString LogText(const QString& Name) {
    // A file that cannot be opened gives an empty text, so a test looking for a log line fails on
    // its own check and shows what was read.
    QFile F(Name);
    if (!F.open(QIODevice::ReadOnly)) return {};
    QTextStream In(&F);
    // The stream picks UTF-16 or UTF-32 from a byte order mark at the start; without a mark it
    // keeps its default encoding.
    In.setAutoDetectUnicode(true);
    return In.readAll();
}

// Runs a fixed number of passes rather than waiting for a condition. Several are needed because an
// event handler may post further events, which a later pass delivers.
void Pump(int Times = 20) {
    for (int I = 0; I < Times; ++I)
        QApplication::processEvents();
}

// Walks the model in node order and returns the first object node of that name. The kind is tested
// first, so SchemaObject is asked for object nodes alone, not for group nodes. No match gives -1.
int NodeNamed(TSchemaTreeModel& M, const QString& Name) {
    for (int N = M.First(); N >= 0; N = M.Next(N))
        if (M.Kind(N) == snkObject && M.SchemaObject(N)->ReadName() == Name) return N;
    return -1;
}

// A schema view tab over an in-code MySQL schema, its project and list item; the project manager is a recorder.
class SchemaViewTab : public testing::Test {
protected:
    // Runs once before the first test of the suite, so the registrations are shared by its tests
    // and not undone between them.
    static void SetUpTestSuite() {
        RegisterAllLibraries();
        RegisterMySQLLibrary();
    }
    // Builds the list item and its project. The ID 5 is what tests later put into messages, and ID
    // + 1 serves as a stranger's. The source type is written and the options are created before
    // the connection is read, and the cast to TMySQLConnection relies on that type name.
    void SetUp() override {
        Item = List.Add();
        Item->ID = 5;
        Item->ProjectName = "Shop";
        Item->ProjectType = ptSchemaView;
        Item->SourceType = SettingsTypes::ctMySQL;
        Item->Source = "db1:sales";
        auto P = std::make_unique<TSchemaViewProject>();
        P->WriteProjectName("Shop");
        P->WriteSourceType("TMySQLConnection");
        P->CreateOptions();
        P->ReadSourceConnection()->WriteServerName("db1.example:3306");
        static_cast<TMySQLConnection*>(P->ReadSourceConnection())->WriteDatabase("sales");
        // The raw pointer is taken before the move, because the item owns the project from the
        // next line on. It stays good while the item keeps this RunProject.
        Project = P.get();
        Item->RunProject = std::move(P);
    }
    // The form goes first, while the item, the project and the recorder it may still use are
    // alive. The pump then delivers what closing has posted. A test may have dropped the form
    // already, hence the null check.
    void TearDown() override {
        if (Form) Form->close();
        Form.reset();
        Pump();
    }
    // Three tables and one view make the 4 objects that the filter texts count. The tables are
    // added as customers, orders, lines, yet the tests find them in name order: customers at index
    // 0, lines at 1 and orders at 2.
    std::unique_ptr<TMySQLSchema> MySQLSchema() {
        auto S = MySqlModel::NewSchema("sales");
        S->ServerName = "db1.example:3306";
        for (const char* Name : {"customers", "orders", "lines"}) {
            TMySQLTable* T = MySqlModel::AddTable(*S, Name);
            MySqlModel::AddColumn(T, "id", "int", false);
        }
        auto* V = SqlModel::NewItem<TMySQLView>(S->Views());
        V->WriteOwner("sales");
        V->WriteName("v_orders");
        V->Definition = "CREATE VIEW v_orders AS SELECT id FROM orders";
        return S;
    }
    // Without a schema of the test's own the MySQL one is used. Either way the pointer is released
    // to the project. The schema has to be in place before SetProject and Load, which work from
    // it. The returned pointer does not own the form and dangles once Form is reset or Open is
    // called again.
    TfSchemaView* Open(std::unique_ptr<TSchema> Schema = nullptr) {
        Project->SetSourceSchema(Schema ? Schema.release() : MySQLSchema().release());
        Form = std::make_unique<TfSchemaView>(&Settings);
        Form->resize(1100, 700);
        Form->SetCurPMItem(Item);
        Form->SetProject(Project);
        Form->Pending(false);
        Form->show();
        Form->Load();
        Pump();
        return Form.get();
    }
    // Goes through the tree as a user's choice would, so the details and the tabs follow. A name
    // that is not in the tree passes -1 on to FindSchemaNode.
    void Select(const QString& Name) {
        TSchemaTreeModel& M = *Form->ASchemaTree->Model;
        Form->ASchemaTree->FindSchemaNode(NodeNamed(M, Name));
        Pump(5);
    }
    // Counts tabs by their tag rather than by title, since several tabs may carry the same tag.
    int TabsTagged(int Tag) const {
        int N = 0;
        for (int I = 0; I < Form->TabBar->count(); ++I)
            N += Form->TabTag(I) == Tag;
        return N;
    }

    // Members are destroyed in reverse order, so the form goes before the list that owns the item
    // and the project, and before the settings it was given by address.
    TSystemSettings Settings;
    TProjectList List;
    TProjectListItem* Item = nullptr;
    TSchemaViewProject* Project = nullptr;
    std::unique_ptr<TfSchemaView> Form;
    // Bears the name under which completion messages are sent to the project manager, so the tests
    // can count them with no manager present.
    TBusRecorder PM{"fProjectManager"};
};

} // namespace

// The same tab is captioned by database or by project, as the tab display setting says. The
// setting is changed after opening, so CalcCaption is called to work the caption out anew. The
// replication menu and the articles button stay disabled for this MySQL source.
TEST_F(SchemaViewTab, CaptionHintAndSourceLabel) {
    Settings.WriteTabDisplay(SettingsTypes::tnsDB);
    TfSchemaView* F = Open();
    const TBaseConnection* C = Project->ReadSourceConnection();
    EXPECT_EQ(F->Caption(), "SV: sales");
    EXPECT_EQ(F->Hint(), "Schema View: " + TitleCase(C->DisplayName()));
    EXPECT_EQ(F->lSource->text(), TitleCase("db1.example:3306") + ":sales");
    EXPECT_EQ(F->iSource->toolTip(), "MySQL Source");
    Settings.WriteTabDisplay(SettingsTypes::tnsProject);
    F->CalcCaption();
    EXPECT_EQ(F->Caption(), "SV: Shop");
    EXPECT_FALSE(F->mReplication->isEnabled());
    EXPECT_FALSE(F->SInfoItem->bArticles->isEnabled());
}

// The schema and the project stay MySQL in each round; just the item's source type changes, which
// shows that picture and hint come from the item. Snapshot, backup and folder share picture 4 and
// differ by hint alone.
TEST_F(SchemaViewTab, SourcePicturesAndHints) {
    struct Case {
        SettingsTypes::TConnectType Kind;
        int Picture;
        const char* Hint;
    };
    const Case Cases[] = {
        {SettingsTypes::ctSQLServer, 2, "SQL Server Source"}, {SettingsTypes::ctOracle, 5, "Oracle Source"},
        {SettingsTypes::ctMySQL, 7, "MySQL Source"},          {SettingsTypes::ctSnapshot, 4, "Snapshot Source"},
        {SettingsTypes::ctBackup, 4, "Backup Source"},        {SettingsTypes::ctFolder, 4, "Folder Source"}};
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Hint);
        Item->SourceType = C.Kind;
        TfSchemaView* F = Open();
        EXPECT_EQ(F->iSource->property("Picture").toInt(), C.Picture);
        EXPECT_EQ(F->iSource->toolTip(), C.Hint);
        // Each round needs a form of its own, so the old one is closed and destroyed before Open
        // makes the next.
        Form->close();
        Form.reset();
    }
}

TEST_F(SchemaViewTab, OracleSourceNamesAllSchema) {
    // Made by class name: the Oracle headers do not mix with the project's.
    TClassRef Class = FindClass(u"TOracle11Schema");
    ASSERT_TRUE(Class);
    std::unique_ptr<TPersistent> Made = Class->Create();
    // Create returns the base type, so the object is released and cast to TSchema under a new
    // owner. A class of another kind would give null and stop at the assertion below.
    std::unique_ptr<TSchema> S(dynamic_cast<TSchema*>(Made.release()));
    ASSERT_TRUE(S);
    S->ServerName = "orahost";
    S->DatabaseName = "ORCL";
    auto* B = static_cast<TBaseSchema*>(S.get());
    // The list itself names the class it stores, so the test gets a fitting table object without
    // knowing the Oracle type.
    auto* T = dynamic_cast<TBaseObject*>(TBaseList::GetNewObject(B->Tables()->StoreClass()).release());
    ASSERT_TRUE(T);
    T->WriteOwner("HR");
    T->WriteName("EMP");
    B->Tables()->Add(T);
    // The item still says ctMySQL here, so the "(All Schema)" label checked below cannot come from
    // the item's source type.
    Project->WriteSourceType("TOracleConnection");
    TfSchemaView* F = Open(std::move(S));
    EXPECT_EQ(F->lSource->text(), TitleCase("orahost") + ":ORCL (All Schema)");
    EXPECT_FALSE(F->ASchemaTree->Model->IsFirstConstants());
}

// A snapshot source offers neither a new snapshot nor a query. Positions are compared by order,
// not by pixel, so Refresh, Print and Actions may move as long as they keep their sequence.
TEST_F(SchemaViewTab, ASnapshotSourceHidesSnapshotAndNewQuery) {
    Item->SourceType = SettingsTypes::ctSnapshot;
    TfSchemaView* F = Open();
    EXPECT_TRUE(F->bSnapshot->isHidden());
    EXPECT_TRUE(F->bNewQuery->isHidden());
    // Refresh takes the Snapshot button's place and Print the Refresh button's.
    EXPECT_LT(F->bRefresh->x(), F->bPrint->x());
    EXPECT_LT(F->bPrint->x(), F->bActions->x());
}

// Tab 0 holds the details. With Ctrl down a selection in the tree still changes the details but
// leaves the query tab in front; without it tab 0 comes forward and the run button is hidden.
// CtrlDown is replaced, so no real key state is read.
TEST_F(SchemaViewTab, CtrlKeepsTheQueryTabInFront) {
    TfSchemaView* F = Open();
    F->NewQry("select 1");
    const int Query = F->TabBar->currentIndex();
    EXPECT_EQ(F->TabTag(Query), svtQuery);
    EXPECT_EQ(F->TabBar->tabToolTip(Query), "Execute a query against sales");
    EXPECT_FALSE(F->bRunQuery->isHidden());
    F->CtrlDown = [] { return true; };
    Select("orders");
    EXPECT_EQ(F->TabBar->currentIndex(), Query);
    EXPECT_EQ(F->ASchemaDetails->Details->ReadName(), "orders");
    F->CtrlDown = [] { return false; };
    Select("customers");
    EXPECT_EQ(F->TabBar->currentIndex(), 0);
    EXPECT_EQ(F->TabBar->tabToolTip(0), "Details of sales.customers");
    EXPECT_TRUE(F->bRunQuery->isHidden());
}

// Pending(true) begins the refresh: the tabs shrink to one and the tree is gone until the next
// load. The query texts must survive that and come back in the order they were opened, while the
// text tab is dropped.
TEST_F(SchemaViewTab, ARefreshReopensTheQueryTextsButNoTextTabs) {
    TfSchemaView* F = Open();
    F->NewQry("select 1");
    F->NewQry("select 2");
    F->NewTxtPanel("Notes", "plain");
    F->Pending(true);
    EXPECT_EQ(F->TabBar->count(), 1);
    EXPECT_FALSE(F->ASchemaTree);
    // The tree is built anew from a fresh schema, so the steps of Open are repeated on the same
    // form: schema, project, load.
    Project->SetSourceSchema(MySQLSchema().release());
    F->SetProject(Project);
    F->Load();
    Pump();
    QStringList Texts;
    for (int I = 0; I < F->TabBar->count(); ++I)
        if (F->TabTag(I) == svtQuery) Texts << F->TabPage(I)->DataSQL->text();
    EXPECT_EQ(Texts, QStringList({"select 1", "select 2"}));
    EXPECT_EQ(TabsTagged(svtText), 0);
    // The flag has to be down again after the load, or the form would still count as refreshing.
    EXPECT_FALSE(F->DoingRefresh);
}

TEST_F(SchemaViewTab, FilterStatusAndGroupDisplay) {
    TfSchemaView* F = Open();
    TFilterList* Filter = Item->FilterList();
    // The form works on the item's own list, not on a copy. That is why changes made through
    // Filter take effect at the next ApplyFilters.
    ASSERT_EQ(F->SchemaFilter, Filter);
    Filter->FilterAction = faExclude;
    TFilterItem* Row = Filter->Add();
    Row->FilterObject = fioObject;
    Row->FilterOperator = foContains;
    Row->Value = "customers";
    F->ApplyFilters();
    // Of customers, orders, lines and v_orders just the first contains "customers", so 1 is left
    // out of 4 and the noun is singular. The value "s" below occurs in all four names, which gives
    // the plural.
    EXPECT_EQ(F->pFilter->text(), "Excluding 1 object of 4");
    EXPECT_FALSE(F->pFilter->isHidden());
    Row->Value = "s";
    F->ApplyFilters();
    EXPECT_EQ(F->pFilter->text(), "Excluding 4 objects of 4");

    // The group list marks what the filter hides and draws it grey.
    Row->Value = "customers";
    F->ApplyFilters();
    F->ASchemaTree->FindSchemaNode(F->ASchemaTree->Model->Root(0));
    Pump(5);
    // Entry 0 is the group's title and the names follow in sorted order. A leading %% marks an
    // object the filter hides; the model takes it off for display and reports it through UserRole
    // instead. The count in "Tables - 3" includes the hidden table.
    EXPECT_EQ(F->GroupList, QStringList({"Tables", "%%sales.customers", "sales.lines", "sales.orders"}));
    TGroupListModel* G = F->SInfoItem->GroupModel;
    EXPECT_EQ(G->data(G->index(0), Qt::DisplayRole).toString(), "Tables - 3");
    EXPECT_EQ(G->data(G->index(1), Qt::DisplayRole).toString(), "sales.customers");
    EXPECT_TRUE(G->data(G->index(1), Qt::UserRole).toBool());
    EXPECT_FALSE(G->data(G->index(2), Qt::UserRole).toBool());
    EXPECT_FALSE(F->SInfoItem->pGroupInfo->isHidden());
    // Leaves a picture in the working directory for the eye; the result of saving is not checked,
    // so the test does not depend on it.
    F->grab().save("schema_view_group.png");
    // A click on a shown row selects it in the tree; a marked one does nothing.
    F->SInfoItem->GroupRowClicked(1);
    // Focus is still on the group node, which has no schema object, so null proves that the click
    // on the marked row moved nothing.
    EXPECT_EQ(F->ASchemaTree->GetSchemaObject(F->ASchemaTree->FocusedNode()), nullptr);
    F->SInfoItem->GroupRowClicked(2);
    EXPECT_EQ(F->ASchemaTree->GetSchemaObject(F->ASchemaTree->FocusedNode())->ReadName(), "lines");
    // An empty group is the header alone.
    F->BuildObjectDisplay("Functions", QString());
    EXPECT_EQ(F->GroupList, QStringList({"Functions"}));
    // The model is refreshed before it is read, since BuildObjectDisplay was called directly here.
    // With no objects the title has no count and reads "Schema: Functions".
    F->SInfoItem->RefreshGroupList();
    EXPECT_EQ(G->data(G->index(0), Qt::DisplayRole).toString(), "Schema: Functions");
}

// Takes the form through the messages of an On Completion run: a snapshot that fails, one that
// succeeds, a print step, then the lock. A step-done message must follow each step, even a failed
// one, because the list waits for it before going on.
TEST_F(SchemaViewTab, OnCompletionSnapshotAndPrintSteps) {
    QTemporaryDir Dir;
    TfSchemaView* F = Open();
    TOnCompletion* OC = Project->OnCompletion();
    ASSERT_TRUE(OC);
    OC->Active = OC->ActiveLog = true;
    OC->ActualLogFilename = Dir.filePath("oc.log");
    TCompleteItem* Step = OC->Add();
    // The folder "missing" is not created in the fresh temporary directory, so the file cannot be
    // written there.
    Step->ItemName = Dir.filePath("missing/snap.xml");
    Item->WriteNextOnCom(Step);
    // The item's ID travels as the last argument and ties the message to this tab. The same record
    // is sent again for the second attempt.
    TMessageRec M = MakeMessageRec(ZM_ViewSnapshot, 0, Item->ID);
    F->HandleMessage(M);
    Pump(5);
    EXPECT_EQ(Step->ActualFileName, Dir.filePath("missing/snap.xml"));
    const QString Text = LogText(OC->ActualLogFilename);
    // Two lines are expected for one failure: the reason from saving, then the step's result
    // naming the source and the file.
    EXPECT_TRUE(Text.contains("Cannot create Snapshot at this location \"" + Step->ActualFileName + "\""))
        << Text.toStdString();
    EXPECT_TRUE(Text.contains("Could not create snapshot for db1:sales to \"" + Step->ActualFileName + "\""))
        << Text.toStdString();
    // The count runs on through the test: 1 after the failure, 2 after the good snapshot, 3 after
    // the print step.
    EXPECT_EQ(PM.Count(ZM_CompletionStepDone), 1);

    // A good folder: saved, logged as made.
    Step->ItemName = Dir.filePath("snap.xml");
    F->HandleMessage(M);
    Pump(5);
    EXPECT_TRUE(QFile::exists(Dir.filePath("snap.xml")));
    EXPECT_TRUE(
        LogText(OC->ActualLogFilename).contains("Snapshot created for db1:sales to \"" + Dir.filePath("snap.xml")));
    EXPECT_EQ(PM.Count(ZM_CompletionStepDone), 2);

    // The print step without a report builder: no print tab, the next step still comes.
    TBusRecorder All("Other");
    TMessageRec P = MakeMessageRec(ZM_SchemaTreeReport, 0, Item->ID);
    F->HandleMessage(P);
    Pump(5);
    EXPECT_EQ(PM.Count(ZM_CompletionStepDone), 3);
    EXPECT_EQ(All.Count(ZM_ReportBuilt), 0);

    // The lock of the On Completion run and its release.
    F->LockForOnComp(false);
    // The argument false above does not mean unlocked: the call disables Refresh and shows the
    // label, and ZM_CompletionDone for this item undoes both.
    EXPECT_FALSE(F->bRefresh->isEnabled());
    EXPECT_FALSE(F->lDoingOC->isHidden());
    TMessageRec Done = MakeMessageRec(ZM_CompletionDone, 0, Item->ID);
    F->HandleMessage(Done);
    EXPECT_TRUE(F->bRefresh->isEnabled());
    EXPECT_TRUE(F->lDoingOC->isHidden());
}

// The log name and DoDefaultLog are set before Open, because the header is written while the tab
// opens.
TEST_F(SchemaViewTab, RunLogHeader) {
    QTemporaryDir Dir;
    TOnCompletion* OC = Project->OnCompletion();
    OC->ActualLogFilename = Dir.filePath("run.log");
    Item->DoDefaultLog = true;
    Open();
    const QStringList Lines = LogText(OC->ActualLogFilename).split('\n');
    // The text is split at LF, so a line may still end in CR, and the pattern allows for it. The
    // index must be above 0, as -1 means not found and 0 would leave no line before it for the
    // blank line check.
    const int At = Lines.indexOf(QRegularExpression("Schema View Project: Shop \\r?"));
    ASSERT_GT(At, 0) << Lines.join("|").toStdString();
    EXPECT_TRUE(Lines[At - 1].trimmed().isEmpty());
    EXPECT_EQ(Lines[At + 1].trimmed(), "Source: db1:sales");
}

// In the folder of the last snapshot another form saved, else in the project folder.
TEST_F(SchemaViewTab, SnapshotNameFromCleanServerAndDatabaseNames) {
    QTemporaryDir Projects, Snaps;
    Settings.WriteProjectFolder(Projects.path());
    TfSchemaView* F = Open();
    QStringList Proposed;
    // Records the proposed name and returns an empty string, as if the user had cancelled, so the
    // test looks at the proposal alone.
    F->AskSaveName = [&](const QString& P) {
        Proposed << P;
        return QString();
    };
    F->SnapshotClick();
    ASSERT_EQ(Proposed.size(), 1);
    // The colon of "db1.example:3306" is dropped because it cannot stand in a file name on
    // Windows; the dot stays.
    EXPECT_EQ(Proposed[0], Projects.path() + "/Snap_db1.example3306_sales.xml");

    // The file need not exist: just its folder matters for the next proposal.
    Settings.AddSnapshotFile(Snaps.filePath("earlier.xml"));
    // The hook belongs to the form, so it has to be set again on the one opened next.
    Form.reset();
    F = Open();
    F->AskSaveName = [&](const QString& P) {
        Proposed << P;
        return QString();
    };
    F->SnapshotClick();
    ASSERT_EQ(Proposed.size(), 2);
    EXPECT_EQ(Proposed[1], Snaps.filePath("Snap_db1.example3306_sales.xml"));
}

// ---- the side page

TEST_F(SchemaViewTab, InfoPageFilterNameTypedFilterAndSizes) {
    QTemporaryDir Dir;
    Item->ProjectName = "a/b:c";
    TfSchemaView* F = Open();
    TfSInfoItem* S = F->SInfoItem;
    QStringList Proposed;
    const QString Mine = Dir.filePath("mine.xml");
    S->AskSaveName = [&](const QString& P) {
        Proposed << P;
        // The name is appended before the size is tested, so the first call sees size 1 and
        // answers with a DVF name, and later calls answer with the user's own.
        return Proposed.size() == 1 ? Dir.filePath("DVF_first.xml") : Mine;
    };
    S->SaveFilterClick();
    S->SaveFilterClick();
    S->SaveFilterClick();
    ASSERT_EQ(Proposed.size(), 3);
    // The project name "a/b:c" loses the slash and the colon and gets the DVF_ prefix.
    EXPECT_EQ(Proposed[0], "DVF_abc.xml");
    // A name beginning with DVF is proposed afresh; the user's own name is kept.
    EXPECT_EQ(Proposed[1], "DVF_abc.xml");
    EXPECT_EQ(Proposed[2], Mine);
    EXPECT_TRUE(QFile::exists(Mine));

    // A typed filter on an empty list shows what matches.
    ASSERT_EQ(Item->FilterList()->Count(), 0);
    // Set to exclude on purpose: adding a typed filter to the empty list has to turn it to
    // include. "orders" is contained in orders and v_orders, hence 2 of 4.
    Item->FilterList()->FilterAction = faExclude;
    F->eFind->setText("orders");
    F->ShiftDown = [] { return false; };
    F->AddFilterClick(false);
    EXPECT_EQ(Item->FilterList()->FilterAction, faInclude);
    EXPECT_EQ(S->cbFilterAction->currentIndex(), 1);
    EXPECT_EQ(S->GetRemoteFilter(), "orders");
    EXPECT_EQ(F->pFilter->text(), "Including 2 objects of 4");

    // The settings panel takes 450 of 500, but at 1000 it stops at 680 instead of growing in
    // proportion. The owner panel is 30 percent of it each time: 135 of 450 and 204 of 680.
    S->ResizeSettings(500);
    EXPECT_EQ(S->pSettings->height(), 450);
    EXPECT_EQ(S->pOwner->height(), 135);
    S->ResizeSettings(1000);
    EXPECT_EQ(S->pSettings->height(), 680);
    EXPECT_EQ(S->pOwner->height(), 204);
}

// ---- actions

TEST_F(SchemaViewTab, DependencyListsAndTheStarNotice) {
    TfSchemaView* F = Open();
    QStringList Notes;
    F->OnNote = [&](const QString& N) { Notes << N; };
    // With no node focused there is nothing to list, so the user gets a note and no tab is opened.
    F->ASchemaTree->Model->SetFocused(-1);
    F->GenerateDependsList();
    EXPECT_EQ(Notes, QStringList({"Select an object from the Schema tree"}));

    // A group node.
    F->ASchemaTree->FindSchemaNode(F->ASchemaTree->Model->Root(0));
    F->GenerateDependsList();
    ASSERT_EQ(TabsTagged(svtText), 1);
    // Reads the first text tab; an empty string means there is none.
    auto TextOf = [&] {
        for (int I = 0; I < F->TabBar->count(); ++I)
            if (F->TabTag(I) == svtText) return F->TabPage(I)->DataSQL->text();
        return QString();
    };
    EXPECT_EQ(TextOf(), "Please select a specific object for the dependency list generation");

    // Dependencies of our own: the analysis is made, so it is not run again.
    F->CDA = std::make_unique<TComplexDependAnalysis>();
    // Source and target kinds are the same, and the finished analysis is put on the form so that
    // the list below is used as it stands.
    F->CDA->CvtTo = F->CDA->CvtFrom = ctMySQL;
    auto Deps = std::make_unique<TBaseList>();
    // Each entry says that the first object refers to the second. The entry is handed to the list
    // as a raw pointer.
    auto Dep = [&](int Refing, const QString& RefingName, int Refed, const QString& RefedName) {
        auto* D = new TDependency;
        D->ReferencingID = Refing;
        D->ReferencingName = RefingName;
        D->ReferencedID = Refed;
        D->ReferencedName = RefedName;
        Deps->Add(D);
    };
    // Index 2 is orders, because the list is in name order. The IDs are set by hand to tie the two
    // tables to the entries below: 12 is referenced by entry 30, while 5 appears in none.
    TBaseObject* Customers = F->Schema->Tables()->Item<TBaseObject>(0);
    TBaseObject* Orders = F->Schema->Tables()->Item<TBaseObject>(2);
    Customers->ID = 5;
    Orders->ID = 12;
    Dep(30, "sales.v_orders", 12, "sales.orders");
    Dep(31, "sales.v_big", 112, "sales.big");
    Dep(32, "sales.v_x", 120, "sales.x");
    Dep(33, "sales.v_y", 21, "sales.y");
    F->Schema->WriteComplexDependencyList(std::move(Deps));

    Select("customers");
    F->GenerateDependsList();
    EXPECT_EQ(TextOf(), "Objects that Depend on sales.customers (5)\r\nNo Dependents found\r\n\r\n"
                        "Objects on which sales.customers (5) depends\r\nNo dependents\r\n");
    Select("orders");
    F->GenerateDependsList();
    EXPECT_EQ(TextOf(), "Objects that Depend on sales.orders (12)\r\n30) sales.v_orders\r\n\r\n"
                        "Objects on which sales.orders (12) depends\r\nNo dependents\r\n");
    // Text in the find box takes precedence over the selected table and is matched as part of the
    // referenced ID: 12, 112 and 120 contain "12", but 21 does not, so sales.y is missing from the
    // result.
    F->eFind->setText("12");
    F->GenerateDependsList();
    EXPECT_EQ(TextOf(), "12) sales.orders is referring to 30) sales.v_orders\r\n"
                        "112) sales.big is referring to 31) sales.v_big\r\n"
                        "120) sales.x is referring to 32) sales.v_x\r\n");
    // The four runs that gave a text wrote into the same tab; a new tab for each would pile up.
    EXPECT_EQ(TabsTagged(svtText), 1);

    // No view selects "*": the notice takes the same text tab, which keeps its title.
    F->GenerateStarViewList();
    EXPECT_EQ(TabsTagged(svtText), 1);
    EXPECT_EQ(TextOf(), "No Star (*) Views or Functions found");
    for (int I = 0; I < F->TabBar->count(); ++I)
        if (F->TabTag(I) == svtText) {
            EXPECT_EQ(F->TabBar->tabText(I), "Dependency");
        }
}

// Neither an empty focus nor a view gives a migration: each is answered by its own note and no
// query tab. A table opens one query tab, which is then the current one.
TEST_F(SchemaViewTab, MigrationTextNeedsATable) {
    TfSchemaView* F = Open();
    QStringList Notes;
    F->OnNote = [&](const QString& N) { Notes << N; };
    F->ASchemaTree->Model->SetFocused(-1);
    F->MakeLaravelTable();
    Select("v_orders");
    F->MakeLaravelTable();
    EXPECT_EQ(Notes, QStringList({"Select an object from the Schema tree", "Select a table from the Schema tree"}));
    EXPECT_EQ(TabsTagged(svtQuery), 0);
    Select("orders");
    F->MakeLaravelTable();
    ASSERT_EQ(TabsTagged(svtQuery), 1);
    EXPECT_TRUE(F->TabPage(F->TabBar->currentIndex())->DataSQL->text().contains("Schema::create('orders'"));
}

TEST_F(SchemaViewTab, ReplicationScriptsOfAPublisher) {
    auto S = SqlModel::NewSchema(ModelTypes::sv10);
    S->ServerName = "mssql";
    S->DatabaseName = "Sales";
    SqlModel::AddTable(*S, "dbo", "Orders");
    // Replication is offered because the schema is marked as publisher and carries publisher data.
    // Article and subscription belong together through the publication name PubA.
    S->FIsPublisher = true;
    S->FPublisherInfo = std::make_unique<TSQLRepPublish>();
    auto* A = SqlModel::NewItem<TSQLRepArticle>(S->FPublisherInfo->ReadArticles());
    A->PubName = "PubA";
    A->ArtName = A->Source_Table = A->Dest_Table = "Orders";
    A->Source_Table_Schema = A->Dest_Owner = "dbo";
    A->AType = 1;
    auto* Sub = SqlModel::NewItem<TSQLRepSubs>(S->FPublisherInfo->ReadSubscriptions());
    Sub->PubName = "PubA";
    Sub->SubName = "SUBSRV";
    Sub->Dest_DB = "Copy";
    Item->SourceType = SettingsTypes::ctSQLServer;
    Project->WriteSourceType("TSQLConnection");
    TfSchemaView* F = Open(std::move(S));
    EXPECT_TRUE(F->mReplication->isEnabled());
    EXPECT_TRUE(F->SInfoItem->bArticles->isEnabled());
    F->GenerateArticles();
    ASSERT_EQ(TabsTagged(svtQuery), 2);
    // The scripts are appended as the last two tabs, drop before create, which is the order they
    // have to be run in.
    const QString Drop = F->TabPage(F->TabBar->count() - 2)->DataSQL->text();
    const QString Create = F->TabPage(F->TabBar->count() - 1)->DataSQL->text();
    EXPECT_TRUE(Drop.contains("sp_droparticle")) << Drop.toStdString();
    // Exact counts, so a statement written twice for the one article or the one subscription would
    // fail here.
    EXPECT_EQ(Create.count("sp_addarticle"), 1) << Create.toStdString();
    EXPECT_EQ(Create.count("sp_addsubscription"), 1) << Create.toStdString();
}

// The hooks hold references to the locals, so setting Answer later changes what the next question
// gets.
TEST_F(SchemaViewTab, RefreshAsksWhileDataLoads) {
    TfSchemaView* F = Open();
    int Refreshes = 0;
    F->OnRefresh = [&](bool FromUser) {
        EXPECT_TRUE(FromUser);
        ++Refreshes;
    };
    QStringList Asked;
    bool Answer = false;
    F->AskRefresh = [&](const QString& Msg) {
        Asked << Msg;
        return Answer;
    };
    // Without loads the refresh goes straight to the project manager.
    F->RefreshSchema(true);
    EXPECT_EQ(Refreshes, 1);
    EXPECT_TRUE(Asked.isEmpty());
    EXPECT_EQ(Item->RunStyle, ProjectListTypes::rsRefreshSchema);

    // Takes back the marks the first refresh left on the item and the tree, so that the next call
    // counts as a new request.
    Item->RunStyle = ProjectListTypes::rsNormal;
    F->ASchemaTree->DoingRefresh = false;
    // An entry with no load behind it counts as active and does not finish by itself, so the test
    // decides when loading ends.
    F->ASchemaDetails->DataList.push_back(std::make_unique<TDataRows>(Item, nullptr));
    ASSERT_TRUE(F->ASchemaDetails->AnyActiveDataRows());
    F->RefreshSchema(true);
    ASSERT_EQ(Asked.size(), 1);
    EXPECT_TRUE(Asked[0].startsWith("The Data tab is currently loading one or more data sets"));
    EXPECT_EQ(Refreshes, 1);
    EXPECT_EQ(Item->RunStyle, ProjectListTypes::rsNormal);
    // Yes: the loads are asked to stop; one that has not stopped yet ends the refresh with a second message.
    Answer = true;
    F->RefreshSchema(true);
    EXPECT_TRUE(F->ASchemaDetails->DataList.back()->StopLoad);
    // One question came from the first attempt and two messages from this one: the question again,
    // then the notice that the load has not stopped yet. The refresh itself has still run just
    // once.
    ASSERT_EQ(Asked.size(), 3);
    EXPECT_TRUE(Asked[2].startsWith("The load process have been asked to stop"));
    EXPECT_EQ(Refreshes, 1);
    // Once it has stopped the refresh goes on.
    F->ASchemaDetails->DataList.clear();
    F->RefreshSchema(true);
    EXPECT_EQ(Refreshes, 2);
}

TEST_F(SchemaViewTab, FilterMessageAppliesOrFinds) {
    TfSchemaView* F = Open();
    // The second argument chooses the work: 1 finds the object named in Text, 0 applies the item's
    // filter list.
    TMessageRec Find = MakeMessageRec(ZM_ApplyFilterMsg, 1, Item->ID);
    // Written in another case than the schema's "sales.orders", so the search must ignore case.
    Find.Text = "SALES.Orders";
    F->HandleMessage(Find);
    ASSERT_TRUE(F->ASchemaTree->GetSchemaObject(F->ASchemaTree->FocusedNode()));
    EXPECT_EQ(F->ASchemaTree->GetSchemaObject(F->ASchemaTree->FocusedNode())->ReadName(), "orders");
    EXPECT_EQ(F->ASchemaDetails->Details->ReadName(), "orders");
    // Another item's message is not this tab's.
    TMessageRec Other = MakeMessageRec(ZM_ApplyFilterMsg, 1, Item->ID + 1);
    Other.Text = "sales.lines";
    F->HandleMessage(Other);
    EXPECT_EQ(F->ASchemaTree->GetSchemaObject(F->ASchemaTree->FocusedNode())->ReadName(), "orders");

    TFilterItem* Row = Item->FilterList()->Add();
    Row->FilterObject = fioObject;
    Row->FilterOperator = foContains;
    Row->Value = "lines";
    Item->FilterList()->FilterAction = faExclude;
    TMessageRec Apply = MakeMessageRec(ZM_ApplyFilterMsg, 0, Item->ID);
    F->HandleMessage(Apply);
    EXPECT_EQ(F->pFilter->text(), "Excluding 1 object of 4");
}
