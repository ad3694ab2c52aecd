/*
 * Drives the project editor as a user would, against a MariaDB server, and checks the table
 * selection page and the compare run that follows. The fixture fills a source and a target
 * database, types both connections into a new project and enters the Table Selection tab. The long
 * test then picks an index, unmaps a column, sets a filter, saves and runs the project, and
 * compares the run's counts with SQL queries on the same rows. The short test gives the target a
 * wrong password and expects a message and an empty page. MakeDatabases has to run before
 * OpenPage, which reads the names of both databases.
 */
#include "core/model/base_list.h"
#include "core/model/data_compare_result.h"
#include "core/project/data_compare_project.h"
#include "core/project/dc_table.h"
#include "core/project/project_list.h"
#include "core/settings/project_groups.h"
#include "core/settings/system_settings.h"
#include "jobs/control_unit.h"
#include "platform/dac/db_connection.h"
#include "platform/dac/db_connection_factory.h"
#include "platform/dac/db_query.h"
#include "startup/startup.h"
#include "tests/mysql/mysql_test_db.h"
#include "tests/platform/dac_test_support.h"
#include "tests/support/qstring_printer.h"
#include "ui/connect/connect_kinds.h"
#include "ui/connect/data_source.h"
#include "ui/connect/mysql_connect.h"
#include "ui/dcsetup/data_col_selection.h"
#include "ui/dcsetup/data_object_map.h"
#include "ui/dcsetup/data_sel_item.h"
#include "ui/dcsetup/data_selection.h"
#include "ui/dcsetup/data_settings.h"
#include "ui/dcsetup/ui_dcsetup_registration.h"
#include "ui/project_edit/connect_page.h"
#include "ui/project_edit/edit_project.h"
#include "ui/project_edit/ui_project_edit_registration.h"
#include "widgets/drop_down.h"
#include "widgets/editor/zelvo_edit.h"
#include "widgets/server_list_info.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Polls about every 20 ms through qWait, which keeps the event loop going so that queued answers
// and repaints are handled meanwhile. Done is asked once more at the end, so a condition met
// during the last wait still counts. It therefore runs at least twice even on success and must be
// repeatable.
template <typename Fn> bool WaitFor(Fn&& Done, int Ms = 60000) {
    QElapsedTimer T;
    T.start();
    while (!Done() && T.elapsed() < Ms)
        QTest::qWait(20);
    return Done();
}

// Real key events are sent because setText would not raise textEdited. The old content is deleted
// first, so the result is exactly Text, and an empty Text just clears the field.
void Type(QLineEdit* Edit, const QString& Text) {
    Edit->setFocus();
    Edit->selectAll();
    QTest::keyClick(Edit, Qt::Key_Delete);
    QTest::keyClicks(Edit, Text);
}

// One side set up as a user does it: MySQL from the type list, then the server's details typed in.
bool FillMySQLSide(TDataSourcePage* Side, const TMariaDbTestServer& Server, const QString& Database,
                   const QString& Password) {
    auto* Page = dynamic_cast<TfConnectPage*>(Side);
    if (!Page) return false;
    TfDataSource* DS = Page->DataSource;
    // The entry is looked up by its item code, so the order of the type list does not matter;
    // findData gives -1 when the type is not offered.
    const int At = DS->cbType->findData(ItemCodeOfKind(SettingsTypes::ctMySQL));
    if (At < 0) return false;
    DS->cbType->setCurrentIndex(At);
    // Fetched only after the type is set, since the active form goes with the chosen type. A form
    // of another kind casts to null and ends the setup.
    auto* My = qobject_cast<TfMySQLConnect*>(DS->ActiveConnectForm());
    if (!My) return false;
    Type(My->cbServer, Server.Host);
    Type(My->ePort, QString::number(Server.Port));
    Type(My->eUser, Server.User);
    Type(My->ePassword, Password);
    // A click toggles the box, so it is clicked only when it is off.
    if (!My->cbSave->isChecked()) My->cbSave->click();
    Type(My->cbDatabase, Database);
    return true;
}

// The answer of a data compare run.
class TRunCaller : public TJobCaller {
public:
    TRunCaller() : TJobCaller(QStringLiteral("fRunCaller")) {
        // The name must equal the one handed to MakeEventRec when the run is started, as that is
        // how the answer is matched to this handler.
        Publish(QStringLiteral("LoadDataProcess"),
                TDataLoadComplete([this](int, TPersistent* Results, TPersistent* Map, TPersistent* Schema, TConnectSide,
                                         TRunStatus AStatus, const QString& AMsg, TErrorState) {
                    Status = AStatus;
                    Msg = AMsg;
                    Done = true;
                    // The handler owns the three objects it is given. Results is kept if it is a
                    // TBaseList; otherwise the cast leaves ResultList null and the object is
                    // deleted here. Map and Schema are not needed and are deleted at once.
                    ResultList.reset(dynamic_cast<TBaseList*>(Results));
                    if (!ResultList) delete Results;
                    delete Map;
                    delete Schema;
                }));
    }
    void HandleMessage(TMessageRec&) override {}
    // Looks the table up by its source name. Gives null when no list has arrived or no entry
    // matches; the returned object stays owned by ResultList and must not outlive this caller.
    const TDC_Result* Result(const QString& Table) const {
        for (int I = 0; ResultList && I < ResultList->Count(); ++I)
            if (auto* R = ResultList->Item<TDC_Result>(I); R && R->SrcName == Table) return R;
        return nullptr;
    }
    // The tests poll Done, and Status and Msg have meaning only once it is true.
    bool Done = false;
    TRunStatus Status = rsUnknown;
    QString Msg;
    std::unique_ptr<TBaseList> ResultList;
};

class DataSetupMariaDB : public testing::Test {
protected:
    // Runs once before the first test of the suite, so the registrations are in place when an
    // editor is created.
    static void SetUpTestSuite() {
        RegisterAllLibraries();
        RegisterUIProjectEditLibrary();
        RegisterUIDCSetupLibrary();
    }
    // A new data compare project in the editor on the two databases, its Table Selection tab entered.
    TfDataSelection* OpenPage(const TMariaDbTestServer& Server, const QString& TgtPassword) {
        // Project and temporary files go to the fixture's own directory, which is removed with the
        // fixture.
        Settings.WriteProjectFolder(Dir.path());
        Settings.WriteTempfolder(Dir.path());
        Item = List.Add();
        Item->SetUntitledName();
        Item->IsNew = true;
        Editor = std::make_unique<TfEditProject>();
        Editor->Note = nullptr;
        Editor->Settings = &Settings;
        Editor->GroupList = &Groups;
        Editor->ServerList = &Servers;
        Editor->resize(1300, 820);
        Editor->show();
        if (!Editor->Load(Item, ptDataCompare, true)) return nullptr;
        Editor->eProjectName->setText(QStringLiteral("Rows"));
        // The source gets the server's own password in every test; only the target's password is
        // up to the caller. Any step that fails returns null, which callers must check before
        // using the page.
        if (!FillMySQLSide(Editor->Source, Server, Src->Name(), Server.Password)) return nullptr;
        if (!FillMySQLSide(Editor->Target, Server, Tgt->Name(), TgtPassword)) return nullptr;
        if (!Editor->SelectTabID(etTableSelection)) return nullptr;
        // Ownership stays with the editor, so the page is valid only as long as Editor lives.
        return dynamic_cast<TfDataSelection*>(Editor->Pages[etTableSelection]);
    }
    // Returns nothing because the ASSERT macros can be used only in functions returning void.
    void MakeDatabases(const TMariaDbTestServer& Server) {
        Src = std::make_unique<TMySQLTestDb>(Server);
        Tgt = std::make_unique<TMySQLTestDb>(Server);
        ASSERT_EQ(Src->RunFixture(QStringLiteral("dc_src.sql")), QString());
        ASSERT_EQ(Tgt->RunFixture(QStringLiteral("dc_tgt.sql")), QString());
        // Both sides get the same second key, so that comp offers a choice besides its primary
        // key. It is added after the fixtures, which create the table.
        for (TMySQLTestDb* D : {Src.get(), Tgt.get()})
            D->Exec(QStringLiteral("ALTER TABLE comp ADD UNIQUE KEY uq_ab (a, b)"));
    }
    // Rows are found by source table name, since their order in the grid is not fixed by the
    // tests. Row numbers of the model and of RowTable must agree; -1 means that the table is not
    // listed.
    static int RowOf(TfDataSelection* Page, const QString& Name) {
        for (int R = 0; R < Page->vtMapped->model()->rowCount(); ++R)
            if (Page->RowTable(R)->SrcTable == Name) return R;
        return -1;
    }
    // Column 3 holds the name of the key used and column 4 the column count in the form "n of m".
    static QString Cell(TfDataSelection* Page, int Row, int Column) {
        return Page->vtMapped->model()->index(Row, Column).data().toString();
    }
    // Returns the first field of the first row, or -1 without a row, a value COUNT(*) cannot give.
    // The connection is opened on the first call, kept for later ones and has no default database,
    // so Sql must qualify its tables.
    qint64 Scalar(const TMariaDbTestServer& Server, const QString& Sql) {
        if (!Admin) {
            TDbConnectParams P = MariaDbParams(Server);
            P.Database.clear();
            Admin = CreateDbConnection(P);
        }
        std::unique_ptr<TDbQuery> Q = Admin->CreateQuery();
        Q->SetText(Sql);
        Q->Open();
        return Q->Eof() ? -1 : Q->Field(0).AsInt64();
    }

    // Members are destroyed in reverse order: the editor goes first, while the settings, groups
    // and servers it points to still exist, and the directory goes last. Unit also holds a pointer
    // to Settings and has to stay below it.
    QTemporaryDir Dir;
    TSystemSettings Settings;
    TProjectGroups Groups;
    TServerList Servers;
    TProjectList List;
    TProjectListItem* Item = nullptr;
    std::unique_ptr<TMySQLTestDb> Src, Tgt;
    std::unique_ptr<TDbConnection> Admin;
    TControlUnit Unit{nullptr, &Settings};
    std::unique_ptr<TfEditProject> Editor;
};

TEST_F(DataSetupMariaDB, LoadsBothSchemasPicksKeysColumnsAndFiltersAndTheRunCountsAsSQLDoes) {
    ZELVO_REQUIRE_MARIADB(Server);
    MakeDatabases(Server);
    TfDataSelection* Page = OpenPage(Server, Server.Password);
    ASSERT_TRUE(Page);
    EXPECT_EQ(Page->RequestCount, 2);
    // A new project shows its settings first; the user accepts them.
    ASSERT_TRUE(Page->fDataSettings && Page->ShownDialog() == Page->fDataSettings);
    // The settings dialog is still open here, so the load has to finish behind it without waiting
    // for the user. Its answer is read only after bClose is clicked.
    ASSERT_TRUE(WaitFor([&] { return Page->Loaded && !Page->Running; })) << Page->lLoad->text().toStdString();
    Page->fDataSettings->bClose->click();
    EXPECT_EQ(Page->fDataSettings->LastResult(), 1);
    auto* P = dynamic_cast<TDataCompareProject*>(Item->EditProject.get());
    ASSERT_TRUE(P && P->ShownSettings);

    // Every pair of the server, keyed tables with their key, each with its column count.
    QStringList Names;
    for (int R = 0; R < Page->vtMapped->model()->rowCount(); ++R)
        Names << Page->RowTable(R)->SrcTable;
    // Sorted so that the check does not depend on the order of the rows.
    Names.sort();
    EXPECT_EQ(Names, QStringList({"comp", "keys_ci", "latin", "nokey", "people"}));
    const QRegularExpression Count(QStringLiteral("^\\d+ of \\d+$"));
    for (const char* Name : {"comp", "keys_ci", "latin", "people"}) {
        const QString N = QString::fromLatin1(Name);
        const int R = RowOf(Page, N);
        EXPECT_FALSE(Cell(Page, R, 3).isEmpty()) << N.toStdString();
        EXPECT_TRUE(Count.match(Cell(Page, R, 4)).hasMatch()) << Cell(Page, R, 4).toStdString();
        EXPECT_TRUE(Page->RowTable(R)->ReadSelected()) << N.toStdString();
    }
    // A table without a key cannot have its rows matched, so it stays unselected and is the 1
    // counted in the label below.
    EXPECT_TRUE(Cell(Page, RowOf(Page, "nokey"), 3).isEmpty());
    EXPECT_FALSE(Page->RowTable(RowOf(Page, "nokey"))->ReadSelected());
    EXPECT_EQ(Page->lKeys->text(), u"No Compare for 1 without index. Click Select Index");

    // "Select Index" on comp: the unique key instead of the primary key.
    Page->SetFocusedRow(RowOf(Page, "comp"));
    Page->bSortSelection->click();
    TfDataSelItem* Sel = Page->fDataSel;
    ASSERT_TRUE(Sel->dpIndexMap->isVisible());
    EXPECT_EQ(Sel->lSortTitle->text(), u"Define Sort for .comp");
    const int Uq = Sel->cbSort->findText(QStringLiteral("uq_ab"));
    ASSERT_GE(Uq, 0);
    Sel->cbSort->setCurrentIndex(Uq);
    // The handler is called directly as well, so the choice is taken up whether or not setting the
    // index from code reaches it.
    Sel->cbSortChange(Uq);
    // Gives the panel time to lay out and paint before it is grabbed. The picture lands in the
    // working directory, and only the writing of it is checked, not its content.
    QTest::qWait(50);
    EXPECT_TRUE(Sel->dpIndexMap->grab().save(QStringLiteral("data_key_panel.png")));
    // Closing the panel this way applies the choice; the index name on the table is read only
    // afterwards.
    Page->FDropPanel->ClosePop(true, false);
    TDCTable* Comp = Page->RowTable(RowOf(Page, "comp"));
    EXPECT_EQ(Comp->IndexName, u"uq_ab");
    EXPECT_EQ(P->UpdateMode(), 2);
    EXPECT_EQ(Cell(Page, RowOf(Page, "comp"), 3), u"uq_ab");

    // "Select Tables": the mapping editor over the editor.
    Page->bObjectMapping->click();
    ASSERT_TRUE(Page->ShownDialog());
    QTest::qWait(50);
    EXPECT_TRUE(Editor->grab().save(QStringLiteral("data_table_mapping.png")));
    Page->fDataObjMap->bDone->click();
    EXPECT_FALSE(Page->ShownDialog());

    // "Configure Columns" on people: the changed column "name" is unmapped.
    const int PeopleRow = RowOf(Page, "people");
    // The column editor opens for the focused row, so the focus has to be set before the click.
    Page->SetFocusedRow(PeopleRow);
    Page->bColSelection->click();
    TfDataColSelection* Cols = Page->fDataColSel;
    ASSERT_EQ(Page->ShownDialog(), Cols);
    TDCTable* People = Page->RowTable(PeopleRow);
    // The position found in the mapping is used below as the position in the tree, which relies on
    // both listing the columns in the same order.
    int NameRow = -1;
    for (int R = 0; R < People->MappedCols()->Count(); ++R)
        if (People->MappedCols()->GetItem(R)->SrcCol == u"name") NameRow = R;
    ASSERT_GE(NameRow, 0);
    Cols->vtMapCols->setCurrentItem(Cols->vtMapCols->topLevelItem(NameRow));
    EXPECT_TRUE(Cols->bRemoveMap->isEnabled());
    Cols->bRemoveMap->click();
    QTest::qWait(50);
    EXPECT_TRUE(Editor->grab().save(QStringLiteral("data_column_editor.png")));
    Cols->bDone->click();
    // The mapping is walked afresh, since the removal has changed its entries and NameRow no
    // longer points to "name".
    for (int R = 0; R < People->MappedCols()->Count(); ++R)
        EXPECT_NE(People->MappedCols()->GetItem(R)->SrcCol, u"name");

    // "Set Filters" on people: a key range on both sides, typed with its WHERE.
    Page->SetFocusedRow(PeopleRow);
    Page->bFilters->click();
    ASSERT_TRUE(Sel->dpFilter->isVisible());
    // The leading WHERE is dropped on storing: "WHERE id <= 10" becomes "id <= 10". Only the
    // source is typed; bCopy carries it to the target.
    Sel->eSrcWhere->setText(QStringLiteral("WHERE id <= 10"));
    Sel->bCopy->click();
    Page->FDropPanel->ClosePop(true, false);
    EXPECT_EQ(People->SrcFilter, u"id <= 10");
    EXPECT_EQ(People->TgtFilter, u"id <= 10");
    QTest::qWait(50);
    EXPECT_TRUE(Editor->grab().save(QStringLiteral("data_setup_page.png")));

    // Saved, then run through the engine: the counts are those of SQL under the same filter.
    ASSERT_TRUE(Editor->Save(false));
    // The file may appear some time after Save has returned, so its existence is waited for.
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(P->FullFileName()); }, 10000));
    QFile Saved(P->FullFileName());
    QByteArray Stored;
    // Existence alone does not prove that the content is complete, so the file is read again until
    // the chosen index turns up. Each try closes the file, as the next one could not open it
    // otherwise.
    ASSERT_TRUE(WaitFor(
        [&] {
            if (!Saved.open(QIODevice::ReadOnly)) return false;
            Stored = Saved.readAll();
            Saved.close();
            return Stored.contains("uq_ab");
        },
        10000));
    // The project is stored as escaped markup, so the < of the filter appears as &lt; in the file.
    EXPECT_TRUE(Stored.contains("id &lt;= 10")) << Stored.left(400).toStdString();
    TRunCaller Caller;
    ASSERT_TRUE(Unit.Command(taDataRunProject, Item, P, &Caller, nullptr,
                             {MakeEventRec(etiLoadProjectData, QStringLiteral("LoadDataProcess"))}));
    ASSERT_TRUE(WaitFor([&] { return Caller.Done; }, 120000));
    ASSERT_EQ(Caller.Status, rsOK) << Caller.Msg.toStdString();
    const TDC_Result* R = Caller.Result(QStringLiteral("people"));
    ASSERT_TRUE(R);
    // Collects one condition for each selected column outside the key. The operator <=> treats two
    // NULLs as equal and never yields NULL itself; with a plain = such a row would be counted
    // neither as identical nor as different. Columns a and b would give "s.`a` <=> t.`a`" and
    // "s.`b` <=> t.`b`". At least one column must remain, or the joined SQL would end in a bare
    // AND.
    QStringList Same;
    for (int C = 0; C < People->MappedCols()->Count(); ++C)
        if (const TDCColumn* Col = People->MappedCols()->GetItem(C); Col->IndexPos < 0 && Col->Selected)
            Same << QStringLiteral("s.`%1` <=> t.`%1`").arg(Col->SrcCol);
    const QString S = QStringLiteral("`%1`.people").arg(Src->Name()),
                  T = QStringLiteral("`%1`.people").arg(Tgt->Name());
    const QString Join = QStringLiteral("FROM %1 s JOIN %2 t ON s.id = t.id WHERE s.id <= 10 ").arg(S, T);
    // The filter is written only for the outer table; the subquery matches on the same id, so the
    // bound of 10 holds there too.
    EXPECT_EQ(R->InSource, Scalar(Server, QStringLiteral("SELECT COUNT(*) FROM %1 s WHERE s.id <= 10 AND NOT EXISTS "
                                                         "(SELECT 1 FROM %2 t WHERE t.id = s.id)")
                                              .arg(S, T)));
    // The arguments are swapped here: %1 is the target and %2 the source.
    EXPECT_EQ(R->InTarget, Scalar(Server, QStringLiteral("SELECT COUNT(*) FROM %1 t WHERE t.id <= 10 AND NOT EXISTS "
                                                         "(SELECT 1 FROM %2 s WHERE s.id = t.id)")
                                              .arg(T, S)));
    EXPECT_EQ(R->Identical, Scalar(Server, QStringLiteral("SELECT COUNT(*) ") + Join + QStringLiteral("AND ") +
                                               Same.join(QStringLiteral(" AND "))));
    // Exactly the joined rows that the previous query leaves out, so the two counts add up to all
    // pairs with the same id in the filtered range.
    EXPECT_EQ(R->Different, Scalar(Server, QStringLiteral("SELECT COUNT(*) ") + Join + QStringLiteral("AND NOT (") +
                                               Same.join(QStringLiteral(" AND ")) + u')'));
    // Row 2 differs only in the unmapped name.
    EXPECT_EQ(R->Identical, 3);
    const TDC_Result* C = Caller.Result(QStringLiteral("comp"));
    ASSERT_TRUE(C);
    // These rows are matched by uq_ab instead of the primary key. Two identical and one different
    // pair plus one unmatched row make four rows on each side.
    EXPECT_EQ(C->InSource, 1);
    EXPECT_EQ(C->InTarget, 1);
    EXPECT_EQ(C->Different, 1);
    EXPECT_EQ(C->Identical, 2);
}

TEST_F(DataSetupMariaDB, AWrongTargetPasswordNamesTheTargetAndLoadsNothing) {
    ZELVO_REQUIRE_MARIADB(Server);
    MakeDatabases(Server);
    TfDataSelection* Page = OpenPage(Server, Server.Password + QStringLiteral("-wrong"));
    ASSERT_TRUE(Page);
    // Waits for both answers rather than for Loaded, which stays false after a failure and would
    // use up the whole time limit.
    ASSERT_TRUE(WaitFor([&] { return Page->FReceivedSrc && Page->FReceivedTgt && !Page->Running; }));
    EXPECT_TRUE(Page->LastNoteText.startsWith(QStringLiteral("Failure in Target Database\r\n")))
        << Page->LastNoteText.toStdString();
    // The text after the heading comes from the failed connection and may vary, so it is only
    // required to be there.
    EXPECT_GT(Page->LastNoteText.size(), QStringLiteral("Failure in Target Database\r\n").size());
    EXPECT_EQ(Page->lLoad->text(), u"The schema could not be loaded at this time");
    EXPECT_FALSE(Page->Loaded);
    // The source was given the right password, yet no table is listed: the page needs both schemas
    // before it shows a row.
    EXPECT_EQ(Page->vtMapped->model()->rowCount(), 0);
}

} // namespace
