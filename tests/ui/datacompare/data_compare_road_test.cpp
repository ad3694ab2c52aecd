/*
 * Compares pairs of MariaDB databases through the tab manager and checks what the result tab
 * shows, exports and scripts. A test creates rows in two databases, has the project saved as a
 * file in a temporary folder, opens it through the tab harness and pumps events until the tab's
 * model lists tables. Item ties the steps together: the tab lookups, the passwords, the run state
 * and the completion step all go through it, so it must be set before those helpers are used.
 * Expected numbers come from a few hand-made rows or from SQL counted separately over the same
 * databases. Work ends in the event loop, so tests wait on a condition before they read a result.
 */
#include "core/model/base_list.h"
#include "core/model/data_compare_result.h"
#include "core/options/options.h"
#include "core/project/data_compare_project.h"
#include "core/project/message_ids.h"
#include "core/project/on_completion.h"
#include "core/project/process_events.h"
#include "core/project/project_factory.h"
#include "core/settings/base_connection.h"
#include "datacompare/dc_data.h"
#include "mysql/mysql_library.h"
#include "platform/dac/db_connection.h"
#include "platform/dac/db_connection_factory.h"
#include "platform/dac/db_query.h"
#include "shell/on_completion.h"
#include "startup/startup.h"
#include "tests/mysql/mysql_test_db.h"
#include "tests/platform/dac_test_support.h"
#include "tests/shell/shell_test_support.h"
#include "tests/shell/tab_test_support.h"
#include "ui/datacompare/bulk_data_export.h"
#include "ui/datacompare/data_cmp_form.h"
#include "ui/datacompare/data_compare_form.h"
#include "ui/datacompare/ui_datacompare_registration.h"
#include "ui/script/script_tab.h"
#include "ui/script/ui_script_registration.h"
#include "widgets/dimmer.h"
#include "widgets/notes.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// -1 stands for not counted, which keeps it apart from a real count of 0.
struct TCounts {
    qint64 InSource = -1, InTarget = -1, Matched = -1;
};

// The classes of a table by SQL over both databases, joined on the primary key.
class TSqlCounts {
public:
    // One connection serves both databases, since the statements qualify each table with its
    // database name.
    TSqlCounts(const TMariaDbTestServer& Server, QString ASrc, QString ATgt)
        : Db(CreateDbConnection(MariaDbParams(Server))), Src(std::move(ASrc)), Tgt(std::move(ATgt)) {}
    // Returns the first field of the first row, or -1 when the query gives no row. A COUNT(*)
    // always gives one, so a count of nothing comes back as 0.
    qint64 Scalar(const QString& Sql) {
        auto Q = Db->CreateQuery();
        Q->SQL() << Sql;
        Q->Open();
        return Q->Eof() ? -1 : Q->Field(0).AsInt64();
    }
    // Reads the key columns from the source database alone, in key order. The list is empty for a
    // table that has no primary key there.
    QStringList Key(const QString& Table) {
        auto Q = Db->CreateQuery();
        Q->SQL() << QStringLiteral("SELECT column_name FROM information_schema.key_column_usage WHERE table_schema = "
                                   "'%1' AND table_name = '%2' AND constraint_name = 'PRIMARY' ORDER BY "
                                   "ordinal_position")
                        .arg(Src, Table);
        QStringList Cols;
        for (Q->Open(); !Q->Eof(); Q->Next())
            Cols << Q->Field(0).AsString();
        return Cols;
    }
    // Counts by key only and never looks at the other columns, so it can tell matched rows from
    // one-sided ones but not identical from different.
    TCounts Of(const QString& Table) {
        const QStringList K = Key(Table);
        TCounts C;
        // Without a key there is nothing to join on; the three counts stay at -1 and the caller
        // skips the table.
        if (K.isEmpty()) return C;
        QStringList On;
        // BINARY compares the bytes of the key. Under a case-insensitive collation 'a' and 'A'
        // would otherwise join as one row.
        for (const QString& Col : K)
            On << QStringLiteral("BINARY a.`%1` = BINARY b.`%1`").arg(Col);
        const QString Join = On.join(QStringLiteral(" AND "));
        // The first key column is enough: a primary key column cannot be NULL, so a NULL in b
        // means the left join found no partner.
        const QString Missing = QStringLiteral("b.`%1` IS NULL").arg(K.first());
        // Counts the rows of A that have no partner in B. The join condition reads the same in
        // both directions, so swapping the databases is all it takes to get the other side. With
        // keys 1, 2 in A and 2, 3, 4 in B it gives 1, and swapped 2.
        const auto Side = [&](const QString& A, const QString& B) {
            return Scalar(QStringLiteral("SELECT COUNT(*) FROM `%1`.`%3` a LEFT JOIN `%2`.`%3` b ON %4 WHERE %5")
                              .arg(A, B, Table, Join, Missing));
        };
        C.InSource = Side(Src, Tgt);
        C.InTarget = Side(Tgt, Src);
        // The inner join counts a key once whether its rows are identical or changed, so it is
        // compared with the sum of those two classes.
        C.Matched = Scalar(
            QStringLiteral("SELECT COUNT(*) FROM `%1`.`%3` a JOIN `%2`.`%3` b ON %4").arg(Src, Tgt, Table, Join));
        return C;
    }
    std::unique_ptr<TDbConnection> Db;
    QString Src, Tgt;
};

// A file that cannot be opened reads as empty, the same as a file without content.
QByteArray ReadAll(const QString& File) {
    QFile F(File);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

// The data road: a data compare project of two MariaDB databases run through the tab manager with the real tab,
// control unit and engine, its data script run on the target, and the compare run again.
class DataCompareMariaDB : public testing::Test {
protected:
    static void SetUpTestSuite() {
        RegisterAllLibraries();
        RegisterMySQLLibrary();
    }
    // Each test gets its own temporary folder for projects, stored results, scripts and reports,
    // so no test finds files of another.
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        H.Settings.WriteProjectFolder(Dir.path() + "/");
        H.Settings.WriteTempfolder(Dir.path() + "/");
        H.Settings.WriteScriptfolder(Dir.path() + "/");
        H.Settings.WriteReportfolder(Dir.path() + "/");
        H.Settings.WriteTabDisplay(SettingsTypes::tnsProject);
        H.Settings.WriteHideDataWarning(true);
        H.Settings.DoneFirstSchema = true;
        RegisterUIDataCompareLibrary();
        RegisterUIScriptLibrary();
        H.Bar.show();
        H.Host.resize(1221, 760);
        // The host has to be shown, because a child widget only counts as visible when its
        // ancestors are.
        H.Host.show();
    }
    // Goes from the last tab down, since closing one shifts the index of those after it, and
    // leaves the tab at index 0. A tab is only closed when it agrees to the request.
    void TearDown() override {
        for (int I = H.Bar.count() - 1; I > 0; --I)
            if (H.Mgr->RequestCloseTab(I)) H.Mgr->InternalCloseTab(I);
        // Lets events still queued by the closing be handled while the harness exists.
        PumpFor(20);
    }
    // Writes the project to Road.wkf in the temporary folder. The object made here is gone on
    // return, so only the file carries the settings on to the tab.
    void SaveProject(const TMySQLTestDb& Src, const TMySQLTestDb& Tgt) {
        std::unique_ptr<TBaseProject> P;
        ASSERT_EQ(CreateProjectOfType(ptDataCompare, P), psNone);
        auto* D = dynamic_cast<TDataCompareProject*>(P.get());
        ASSERT_TRUE(D);
        D->WriteFilePath(Dir.path());
        D->WriteProjectName("Road");
        D->WriteSourceType("TMySQLConnection");
        D->WriteTargetType("TMySQLConnection");
        D->CreateOptions();
        D->StoreIdenticalData = true;
        // The casts rely on the two connection types written above: each side must already be a
        // MySQL connection when it is filled.
        Src.Fill(*dynamic_cast<TMySQLConnection*>(D->ReadSourceConnection()));
        Tgt.Fill(*dynamic_cast<TMySQLConnection*>(D->ReadTargetConnection()));
        ASSERT_TRUE(D->SaveProject()) << D->ProcessError.toStdString();
    }
    // The run's next On Completion step: a bulk export of the class set Style into the folder oc, logged.
    TCompleteItem* BulkExportStep(TOnCompletion& OC, int Style) {
        // Needs Item, so it is called after the compare has been started. The log goes to the
        // temporary folder, where the tests read it back.
        OC.ActualLogFilename = Dir.filePath("oc_log.txt");
        TCompleteItem* C = OC.Add();
        C->BulkExportStyle = Style;
        C->BulkExportMode = 0;
        C->ItemName = Dir.filePath("oc");
        Item->WriteNextOnCom(C);
        // Handed back so that a test can change the step between two exports.
        return C;
    }
    // Looks the tab up on each call and gives null when there is none or it holds another form.
    // Tests call it again after a re-run instead of keeping the earlier pointer.
    TfDataCompare* Tab() {
        const int ID = H.Mgr->FindTab(Item, ttDataCompare);
        TTabItem* T = ID >= 0 ? H.Mgr->GetTab(ID) : nullptr;
        return T ? qobject_cast<TfDataCompare*>(T->Form) : nullptr;
    }
    // Null as long as no data script tab is open for Item, which one test uses to show that no
    // script was requested.
    TfSvrSync* ScriptTab() {
        const int ID = H.Mgr->FindTab(Item, ttDataScript);
        TTabItem* T = ID >= 0 ? H.Mgr->GetTab(ID) : nullptr;
        return T ? qobject_cast<TfSvrSync*>(T->Form) : nullptr;
    }
    // True once the run is no longer pending and at least one table is listed. A failed run, or
    // one that lists no table, never gets there, and a wait on it ends by its timeout.
    bool Loaded() {
        TfDataCompare* F = Tab();
        return F && !F->FPending && F->Model->Total() > 0;
    }
    // Compares the source name exactly and returns the first match, or null.
    TDC_Result* ResultOf(TfDataCompare* F, const QString& Name) {
        for (int R = 0; R < F->Model->Total(); ++R)
            if (F->Model->Result(R)->SrcName == Name) return F->Model->Result(R);
        return nullptr;
    }
    // The same search as ResultOf, but for the row, which the calls that focus, show or toggle a
    // table take. -1 means not listed.
    int RowOf(TfDataCompare* F, const QString& Name) {
        for (int R = 0; R < F->Model->Total(); ++R)
            if (F->Model->Result(R)->SrcName == Name) return R;
        return -1;
    }

    // Starts the project of the two databases through the tab manager, the target logging in with TgtPassword.
    void StartCompare(const TMySQLTestDb& Src, const TMySQLTestDb& Tgt, const QString& SrcPassword,
                      const QString& TgtPassword) {
        // The file has to be written first, as the item below only points to it.
        SaveProject(Src, Tgt);
        Item = H.AddItem("Road", ptDataCompare);
        Item->ProjectFilename = Dir.filePath("Road.wkf");
        Item->SourceType = Item->TargetType = SettingsTypes::ctMySQL;
        Item->IsNew = false;
        Item->WriteSaved(true);
        // The passwords travel on the item, one for each side, so a test can let the login fail on
        // the target alone.
        Item->SourcePassword = SrcPassword;
        Item->TargetPassword = TgtPassword;
        H.Mgr->Command(ttDataCompare, Item);
    }
    // Runs the project of the two databases through the tab manager and waits for the tab's result.
    TfDataCompare* RunCompare(const TMariaDbTestServer& Server, const TMySQLTestDb& Src, const TMySQLTestDb& Tgt) {
        // Both databases are on the one server, so both sides log in with the same password.
        StartCompare(Src, Tgt, Server.Password, Server.Password);
        // Gives null after 90 seconds without a result; callers then print the item's alert text,
        // which holds the reason.
        if (!PumpUntil([&] { return Loaded(); }, 90000)) return nullptr;
        return Tab();
    }
    // Sorted by name, so a test can compare it with a fixed list. A folder that does not exist
    // gives an empty list.
    QStringList FilesIn(const QString& Folder) { return QDir(Folder).entryList(QDir::Files, QDir::Name); }
    // Counts line ends, so a last line without one is left out.
    int Lines(const QString& File) { return int(ReadAll(File).count('\n')); }

    // Declared before the harness and therefore destroyed after it: the folder is still there
    // while the tabs and their open files go.
    QTemporaryDir Dir;
    TTabHarness H;
    // Null until a test starts its project.
    TProjectListItem* Item = nullptr;
};

// The log is UTF-16 in the machine's byte order: 10 bytes are 5 code units, and an odd last byte
// is dropped. Byte order marks are removed wherever they stand.
QString ReadLog(const QString& File) {
    const QByteArray B = ReadAll(File);
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(B.constData()), B.size() / 2).remove(QChar(0xFEFF));
}

// Table t has two rows only in the source, three only in the target and one identical; table w has
// a single changed row. Between them each export class can be checked with a known count.
TEST_F(DataCompareMariaDB, ExportsOfOneTableWriteTheirClassFiles) {
    ZELVO_REQUIRE_MARIADB(Server);
    TMySQLTestDb Src(Server), Tgt(Server);
    Src.Exec("CREATE TABLE t (id INT NOT NULL PRIMARY KEY, v VARCHAR(10))");
    Tgt.Exec("CREATE TABLE t (id INT NOT NULL PRIMARY KEY, v VARCHAR(10))");
    Src.Exec("INSERT INTO t VALUES (1, 'a'), (2, 'b'), (10, 'same')");
    Tgt.Exec("INSERT INTO t VALUES (3, 'c'), (4, 'd'), (5, 'e'), (10, 'same')");
    for (TMySQLTestDb* Db : {&Src, &Tgt})
        Db->Exec("CREATE TABLE w (id INT NOT NULL PRIMARY KEY, v VARCHAR(10))");
    Src.Exec("INSERT INTO w VALUES (20, 'x')");
    Tgt.Exec("INSERT INTO w VALUES (20, 'y')");
    TfDataCompare* F = RunCompare(Server, Src, Tgt);
    ASSERT_TRUE(F) << Item->AlertMsg.toStdString();
    const TDC_Result* R = F->Model->Result(0);
    // These counts also show that row 0 is t, which the exports below rely on.
    ASSERT_EQ(R->InSource, 2);
    ASSERT_EQ(R->InTarget, 3);
    const QString Out = Dir.filePath("out");
    ASSERT_TRUE(QDir().mkpath(Out));
    // A cancelled folder dialog writes nothing.
    F->ChooseFolder = [](const QString&) { return QString(); };
    // Type 5 is the set of rows found on one side or changed, written to the _AllDiff file.
    F->ExportRequest(5);
    EXPECT_TRUE(FilesIn(Out).isEmpty());
    F->ChooseFolder = [&](const QString&) { return Out; };
    F->ExportRequest(5);
    // A MySQL table has no owner: the files are named by the table alone, with no empty part before it.
    ASSERT_TRUE(R->SrcOwner.isEmpty());
    const QString Base = Out + "/t";
    // Rows 1 and 2 of the source and 3, 4 and 5 of the target make five; the identical row 10 is
    // left out.
    EXPECT_EQ(F->LastExportRows, 5);
    EXPECT_EQ(F->LastNote, "Export complete, saved 5 rows to " + Base + "_AllDiff.csv");
    // In Source rows first, then the In Target ones.
    const QString AllDiff = QString::fromUtf8(ReadAll(Base + "_AllDiff.csv"));
    EXPECT_LT(AllDiff.indexOf("b"), AllDiff.indexOf("c")) << AllDiff.toStdString();
    for (int AType : {0, 1, 2, 3})
        F->ExportRequest(AType);
    // t has no changed row, yet its _Diff file is there: a single export writes the file of an
    // empty class, while the bulk export leaves it out.
    EXPECT_EQ(FilesIn(Out), (QStringList{"t_All.csv", "t_AllDiff.csv", "t_Diff.csv", "t_InSrc.csv", "t_InTgt.csv"}));
    // Side by side: a changed row's two halves on one line.
    QDir().mkpath(Dir.filePath("sbs"));
    // Row 1 is w and class 3 its changed rows. The one changed row counts as one although it holds
    // values of both sides.
    EXPECT_TRUE(F->ExportDataSideBySide(1, 3, true, 1, Dir.filePath("sbs")));
    EXPECT_EQ(F->LastExportRows, 1);
    const QString Side = QString::fromUtf8(ReadAll(F->LastExportFile));
    EXPECT_TRUE(Side.contains("x") && Side.contains("y")) << Side.toStdString();
    // HTML: the reader names the file.
    const QString Html = Dir.filePath("html");
    QDir().mkpath(Html);
    // Row 0 is t, class 1 its In Source rows and format 2 HTML, so rows 1 and 2 are saved.
    EXPECT_TRUE(F->ExportData(0, 1, true, 2, Html));
    EXPECT_TRUE(F->LastExportFile.endsWith(".html")) << F->LastExportFile.toStdString();
    EXPECT_EQ(F->LastNote, "Export complete, saved 2 rows to " + F->LastExportFile);
    // A folder that does not exist fails with the reader's error.
    EXPECT_FALSE(F->ExportData(0, 1, true, 1, Dir.filePath("missing/deeper")));
    EXPECT_TRUE(F->LastNote.startsWith("Export failed with ")) << F->LastNote.toStdString();
}

// Table u has three rows only in the source and two changed ones but none only in the target, so
// no export here may write an _InTgt file.
TEST_F(DataCompareMariaDB, BulkExportWritesAFilePerTickedClass) {
    ZELVO_REQUIRE_MARIADB(Server);
    TMySQLTestDb Src(Server), Tgt(Server);
    Src.Exec("CREATE TABLE u (id INT NOT NULL PRIMARY KEY, v VARCHAR(10))");
    Tgt.Exec("CREATE TABLE u (id INT NOT NULL PRIMARY KEY, v VARCHAR(10))");
    Src.Exec("INSERT INTO u VALUES (1, 'a'), (2, 'b'), (3, 'c'), (7, 'p'), (8, 'q')");
    Tgt.Exec("INSERT INTO u VALUES (7, 'z'), (8, 'zz')");
    TfDataCompare* F = RunCompare(Server, Src, Tgt);
    ASSERT_TRUE(F) << Item->AlertMsg.toStdString();
    const TDC_Result* R = F->Model->Result(0);
    ASSERT_EQ(R->InSource, 3);
    ASSERT_EQ(R->Different, 2);
    const QString Base = "u";
    // Opens the bulk export panel for a folder, lets Setup change it as a user would, and then
    // clicks Export.
    const auto Run = [&](const QString& Folder, const std::function<void(TfBulkDataExport&)>& Setup) {
        QDir().mkpath(Folder);
        // Takes the folder by value because the callback stays in the form after this call has
        // returned.
        F->ChooseFolder = [Folder](const QString&) { return Folder; };
        F->ExportRequest(4);
        // Without a panel nothing is exported, and the file checks after the call fail.
        if (!F->fBulkData) return;
        Setup(*F->fBulkData);
        F->fBulkData->bExportClick();
        // Gives the used panel time to go before the next request opens another.
        PumpFor(10);
    };
    Run(Dir.filePath("all"), [](TfBulkDataExport&) {});
    EXPECT_EQ(FilesIn(Dir.filePath("all")), (QStringList{Base + "_All.csv", Base + "_Diff.csv", Base + "_InSrc.csv"}));
    EXPECT_EQ(F->LastNote, "Bulk Data Export complete");
    Run(Dir.filePath("nosrc"), [](TfBulkDataExport& D) {
        // The uncheck-all picture of the In Source header.
        D.Model->SetAll(TBulkExportModel::colInSource, false);
    });
    // Taking away one class drops only its own file; the _All file is still written.
    EXPECT_EQ(FilesIn(Dir.filePath("nosrc")), (QStringList{Base + "_All.csv", Base + "_Diff.csv"}));
    // A table that cannot be written is named in the closing note.
    Run(Dir.filePath("gone"), [&](TfBulkDataExport&) { QDir(Dir.filePath("gone")).removeRecursively(); });
    // The folder is removed after the panel has opened and before the click, so writing fails. The
    // name starts with a dot because it is built from owner and table, and a MySQL table has no
    // owner.
    EXPECT_TRUE(F->LastNote.startsWith("Bulk Data Export complete, but these tables could not be exported: ") &&
                F->LastNote.contains(".u ("))
        << F->LastNote.toStdString();
    Run(Dir.filePath("html"), [](TfBulkDataExport& D) { D.cbFormat->setCurrentIndex(1); });
    for (const QString& Name : FilesIn(Dir.filePath("html")))
        EXPECT_TRUE(Name.endsWith(".html")) << Name.toStdString();
    // The count matters as well: the loop above would pass over an empty folder without checking a
    // name.
    EXPECT_EQ(FilesIn(Dir.filePath("html")).size(), 3);
}

// Table d has one row of each kind of difference and s only an identical one, so an export of the
// differences has something to write for d alone.
TEST_F(DataCompareMariaDB, OnCompletionBulkExportLogsWhatItSaved) {
    ZELVO_REQUIRE_MARIADB(Server);
    TMySQLTestDb Src(Server), Tgt(Server);
    for (TMySQLTestDb* Db : {&Src, &Tgt}) {
        Db->Exec("CREATE TABLE d (id INT NOT NULL PRIMARY KEY, v VARCHAR(10))");
        Db->Exec("CREATE TABLE s (id INT NOT NULL PRIMARY KEY, v VARCHAR(10))");
        Db->Exec("INSERT INTO s VALUES (1, 'same')");
    }
    Src.Exec("INSERT INTO d VALUES (1, 'a'), (2, 'b')");
    Tgt.Exec("INSERT INTO d VALUES (2, 'bb'), (3, 'c')");
    TfDataCompare* F = RunCompare(Server, Src, Tgt);
    ASSERT_TRUE(F) << Item->AlertMsg.toStdString();
    TOnCompletion* OC = F->Project->OnCompletion();
    ASSERT_TRUE(OC);
    // Style 1 exports the rows that are not equal, which gives the _AllDiff file.
    TCompleteItem* C = BulkExportStep(*OC, 1);
    // Has to exist before the broadcast, as it counts only the messages that reach it.
    TBusRecorder PM("fProjectManager");
    BroadcastToForms(MakeMessageRec(ZM_BulkExport, 0, Item->ID), false);
    PumpFor(20);
    EXPECT_EQ(PM.Count(ZM_CompletionStepDone), 1);
    // The test does not create this folder; the export does.
    const QString Folder = Dir.filePath("oc") + "/";
    const QStringList Files = FilesIn(Folder);
    // One file for two tables: s has no differences and gets none.
    ASSERT_EQ(Files.size(), 1) << Files.join(",").toStdString();
    EXPECT_EQ(Files.first(), "d_AllDiff.csv");
    EXPECT_GT(Lines(Folder + Files.first()), 0);
    QString Log = ReadLog(OC->ActualLogFilename);
    EXPECT_TRUE(Log.contains("Bulk Data Export completed and saved all Not Equal rows for 1 table into " + Folder))
        << Log.toStdString();
    // Nothing of the set: the log says so.
    C->BulkExportStyle = 2;
    Tgt.Exec("DELETE FROM d WHERE id = 3");
    Src.Exec("DELETE FROM d WHERE id = 1");
    // The tab still holds the counts of the finished run, which deleting rows in the databases
    // does not change, so they are set to 0 here.
    for (int I = 0; I < F->Model->Total(); ++I)
        F->Model->Result(I)->InSource = 0;
    BroadcastToForms(MakeMessageRec(ZM_BulkExport, 0, Item->ID), false);
    PumpFor(20);
    Log = ReadLog(OC->ActualLogFilename);
    EXPECT_TRUE(Log.contains("Bulk Data Export completed for save In Src rows however there was nothing to export."))
        << Log.toStdString();
    // An export with nothing to write still reports its step as done, making this the second
    // report.
    EXPECT_EQ(PM.Count(ZM_CompletionStepDone), 2);
}

// A stored result damaged at its second record: an export of the table fails with the table and the reader's
// reason and leaves no file; a bulk export lists it as failed and fails the run (a quiet run exits -1).
TEST_F(DataCompareMariaDB, ExportsOfADamagedResultFailAndKeepNoFile) {
    ZELVO_REQUIRE_MARIADB(Server);
    TMySQLTestDb Src(Server), Tgt(Server);
    for (TMySQLTestDb* Db : {&Src, &Tgt})
        Db->Exec("CREATE TABLE d (id INT NOT NULL PRIMARY KEY, v VARCHAR(10))");
    // Keys 1 and 4 are only in the source, 3 only in the target and 2 is changed, so the stored
    // result has more than one record and the damage can sit behind an intact one.
    Src.Exec("INSERT INTO d VALUES (1, 'a'), (2, 'b'), (4, 'd')");
    Tgt.Exec("INSERT INTO d VALUES (2, 'bb'), (3, 'c')");
    TfDataCompare* F = RunCompare(Server, Src, Tgt);
    ASSERT_TRUE(F) << Item->AlertMsg.toStdString();
    const TDC_Result* R = F->Model->Result(0);
    {
        // The block closes the file again, so the changed byte is on disk before an export reads
        // it.
        QFile Index(DCIndexFileName(R->Filename));
        ASSERT_TRUE(Index.open(QIODevice::ReadWrite));
        // Skips the header and the whole first record and lands 8 bytes into the second. A reader
        // gets one good record before it meets the damage, which is when an export may already
        // have begun its file.
        ASSERT_TRUE(Index.seek(sizeof(DataCompare::TDataHeader) + sizeof(DataCompare::TIndexData) + 8));
        // Overwrites one byte in place, so the length of the file stays as it was.
        ASSERT_EQ(Index.write("\x5A", 1), 1);
    }
    const QString Out = Dir.filePath("out");
    ASSERT_TRUE(QDir().mkpath(Out));
    // Both sets take in more than one class, so the reader has to go past the first record.
    for (const int AType : {0, 5}) {
        EXPECT_FALSE(F->ExportData(0, AType, true, 1, Out)) << AType;
        EXPECT_TRUE(
            F->LastNote.startsWith("Export failed with " + R->DisplayTarget() + ": the stored result is damaged: "))
            << F->LastNote.toStdString();
        EXPECT_TRUE(F->LastNote.contains(DCIndexFileName(R->Filename))) << F->LastNote.toStdString();
    }
    EXPECT_FALSE(F->ExportDataSideBySide(0, 0, true, 1, Out));
    // Covers the three failed exports above: none may leave a partly written file behind.
    EXPECT_EQ(FilesIn(Out), QStringList());
    TOnCompletion* OC = F->Project->OnCompletion();
    ASSERT_TRUE(OC);
    BulkExportStep(*OC, 0);
    TBusRecorder PM("fProjectManager");
    BroadcastToForms(MakeMessageRec(ZM_BulkExport, 0, Item->ID), false);
    PumpFor(20);
    // A failed export reports its step as done too; the failure shows in the log and the exit
    // code.
    EXPECT_EQ(PM.Count(ZM_CompletionStepDone), 1);
    EXPECT_EQ(FilesIn(Dir.filePath("oc")), QStringList());
    const QString Log = ReadLog(OC->ActualLogFilename);
    EXPECT_TRUE(Log.contains("Bulk Data Export failed for " + R->SrcOwner + ".d (" + R->DisplayTarget() +
                             ": the stored result is damaged: "))
        << Log.toStdString();
    EXPECT_TRUE(Log.contains("Bulk Data Export failed for 1 of 1 tables")) << Log.toStdString();
    EXPECT_FALSE(Log.contains("saved all")) << Log.toStdString();
    // The failure is kept on the completion object, from which the exit code is then worked out.
    EXPECT_EQ(OC->LastCompFail, 1);
    EXPECT_EQ(QuietExitCode(*OC), -1);
}

// Takes the whole way: compare, check against SQL, export, deselect some rows, run the script on
// the target and compare again. Only what was deselected may still differ at the end.
TEST_F(DataCompareMariaDB, RunScriptAndCompareAgainClean) {
    ZELVO_REQUIRE_MARIADB(Server);
    TMySQLTestDb Src(Server), Tgt(Server);
    ASSERT_EQ(Src.RunFixture("dc_src.sql"), QString());
    ASSERT_EQ(Tgt.RunFixture("dc_tgt.sql"), QString());
    SaveProject(Src, Tgt);
    Item = H.AddItem("Road", ptDataCompare);
    Item->ProjectFilename = Dir.filePath("Road.wkf");
    Item->SourceType = Item->TargetType = SettingsTypes::ctMySQL;
    Item->IsNew = false;
    Item->WriteSaved(true);
    Item->SourcePassword = Item->TargetPassword = Server.Password;
    // Set before the tab is opened; with it, closing the script tab starts the compare again.
    Item->AutoRefresh = true;

    H.Mgr->Command(ttDataCompare, Item);
    // The tab is there as soon as the command returns, while the run is still going, so its
    // waiting state can be checked before any events are pumped.
    TfDataCompare* F = Tab();
    ASSERT_TRUE(F);
    ASSERT_TRUE(F->FPending);
    ASSERT_TRUE(F->DimForm);
    EXPECT_EQ(F->DimForm->WaitText(), "Waiting for Data Compare Results...");
    QStringList Progress;
    ASSERT_TRUE(PumpUntil(
        [&] {
            // Collects the progress texts while waiting, each one once, since they are replaced as
            // the run goes on.
            if (!Item->UpdateMsg.isEmpty() && !Progress.contains(Item->UpdateMsg)) Progress << Item->UpdateMsg;
            return Loaded();
        },
        90000))
        << Item->AlertMsg.toStdString();
    EXPECT_FALSE(Progress.isEmpty());
    EXPECT_EQ(F->Caption(), "DC: Road");

    // Each table's classes as SQL counts them over both databases.
    TSqlCounts Sql(Server, Src.Name(), Tgt.Name());
    int Checked = 0;
    for (int R = 0; R < F->Model->Total(); ++R) {
        const TDC_Result* Res = F->Model->Result(R);
        const TCounts C = Sql.Of(Res->SrcName);
        // A table without a primary key has no SQL counts to compare with.
        if (C.Matched < 0) continue;
        ++Checked;
        EXPECT_EQ(Res->InSource, C.InSource) << Res->SrcName.toStdString();
        EXPECT_EQ(Res->InTarget, C.InTarget) << Res->SrcName.toStdString();
        // SQL matched the rows by key alone, so identical and changed rows are added up.
        EXPECT_EQ(Res->Identical + Res->Different, C.Matched) << Res->SrcName.toStdString();
    }
    // Makes sure the loop did check some tables and did not skip them all.
    EXPECT_GE(Checked, 3);
    EXPECT_EQ(F->TotalDiffs, F->Totals.TotInSrc + F->Totals.TotDiff + F->Totals.TotInTgt);

    // A bulk CSV export writes what the reader writes for each table and class.
    const QString Bulk = Dir.filePath("bulk"), Direct = Dir.filePath("direct");
    ASSERT_TRUE(QDir().mkpath(Bulk) && QDir().mkpath(Direct));
    F->ChooseFolder = [&](const QString&) { return Bulk; };
    H.Host.setCurrentWidget(F);
    PumpFor(20);
    F->ExportRequest(4);
    ASSERT_TRUE(F->fBulkData);
    PumpFor(100);
    EXPECT_TRUE(F->grab().save("bulk_export.png"));
    F->fBulkData->bExportClick();
    EXPECT_EQ(F->LastNote, "Bulk Data Export complete");
    PumpFor(20);
    EXPECT_FALSE(F->fBulkData);
    int Files = 0;
    for (int R = 0; R < F->Model->Total(); ++R) {
        TDC_Result* Res = F->Model->Result(R);
        // Loads the table into the grid, whose model then provides the columns for the header list
        // below.
        F->DisplayCompare(R);
        ASSERT_TRUE(F->CD && F->CD->Model()->Table);
        std::vector<TDCHeaderEntry> Header;
        TDCRowModel::StandardHeaderList(*F->CD->Model()->Table, Header);
        const std::pair<int, const char*> Classes[] = {
            {1, "_InSrc.csv"}, {3, "_Diff.csv"}, {2, "_InTgt.csv"}, {0, "_All.csv"}};
        for (auto [Class, Suffix] : Classes) {
            // Builds the name the bulk export gives the file, so that the two folders can be
            // compared name by name.
            const QString Name = CleanFileName(Res->SrcName, false, false) + Suffix;
            TDC_Data Reader;
            ASSERT_TRUE(Reader.Open(Res->Filename, true));
            QString Out = Direct + "/" + Name;
            const qint64 N =
                Reader.ExportData(Out, Class, 1, &Header, F->Project->ReadOptions()->DataExportOptions(), false);
            // For a class without rows the bulk export must not have left a file either.
            if (N <= 0) {
                EXPECT_FALSE(QFile::exists(Bulk + "/" + Name)) << Name.toStdString();
                continue;
            }
            ++Files;
            // Compares byte for byte, so header, order and quoting have to agree as well as the
            // values.
            EXPECT_EQ(ReadAll(Bulk + "/" + Name), ReadAll(Out)) << Name.toStdString();
        }
    }
    // Shows that more than four files were really compared and not just found missing.
    EXPECT_GT(Files, 4);

    // Uncheck one changed row in the grid and the In Target class of another table.
    const int PeopleRow = RowOf(F, "people");
    ASSERT_GE(PeopleRow, 0);
    TDC_Result* People = ResultOf(F, "people");
    // With a single changed row, unchecking it would empty the class; at least two are needed for
    // a partial selection.
    ASSERT_GT(People->Different, 1);
    F->FocusRow(PeopleRow);
    F->DisplayCompare(PeopleRow);
    TDCRowModel* M = F->CD->Model();
    int Row10 = -1;
    // Column 3 holds the key in the standard view. A changed row takes two lines there, and the
    // search stops at the first.
    for (int R = 0; R < M->rowCount() && Row10 < 0; ++R)
        if (M->CellText(R, 3) == "10") Row10 = R;
    ASSERT_GE(Row10, 0);
    ASSERT_TRUE(M->CheckRow(Row10, false));
    // Brings the table's totals up to date with the grid; the checks below read those totals.
    F->RecalTabs();
    EXPECT_EQ(People->DiffSelTotal, People->Different - 1);
    // 2 is the mark of a class that is only partly selected: one row is off and the others are
    // still on.
    EXPECT_EQ(TDCResultModel::MarkOf(*People, TDCResultModel::colDifferent), 2);
    int KeepRow = -1;
    // Takes some other table with In Target rows, so the two deselections do not overlap.
    for (int R = 0; R < F->Model->Total() && KeepRow < 0; ++R)
        if (R != PeopleRow && F->Model->Result(R)->InTarget > 0) KeepRow = R;
    ASSERT_GE(KeepRow, 0);
    TDC_Result* Kept = F->Model->Result(KeepRow);
    // Name and count are copied, because the re-run replaces the results and the pointer must not
    // be used after it.
    const QString KeptName = Kept->SrcName;
    const qint64 KeptInTarget = Kept->InTarget;
    F->ToggleCell(KeepRow, TDCResultModel::colInTarget);
    EXPECT_FALSE(Kept->GetInTargetSel());
    EXPECT_EQ(Kept->InTgtTotal, 0);
    H.Host.setCurrentWidget(F);
    // The bulk export's closing note would cover the list.
    for (TClearPanel* P : ShowingNotes())
        P->EndDisplay();
    PumpFor(50);
    EXPECT_TRUE(F->grab().save("data_compare_tab.png"));

    // F9: the data script tab writes the script; it runs on the target; closing it compares again.
    F->aScript->trigger();
    EXPECT_TRUE(F->ScriptingActive) << F->LastNote.toStdString();
    // Waits for the tab, for the end of the generating and for the file name together, since the
    // name is read next.
    ASSERT_TRUE(
        PumpUntil([&] { return ScriptTab() && !Item->GeneratingScript && !Item->ScriptFilename.isEmpty(); }, 60000))
        << Item->AlertMsg.toStdString();
    // Copied now, to check after the tab has closed that the file is gone.
    const QString Script = Item->ScriptFilename;
    TfSvrSync* S = ScriptTab();
    ASSERT_TRUE(PumpUntil([&] { return S->aRunScript->isEnabled(); }, 10000));
    S->Run();
    // Waits until the script has changed the target and is no longer running, so the tab is not
    // closed in the middle of it.
    ASSERT_TRUE(PumpUntil([&] { return Item->DataUpdated && !Item->DataScripting; }, 60000));
    // The script tab was opened last and so has the highest index; the next line checks that.
    const int Index = H.Bar.count() - 1;
    ASSERT_EQ(H.Mgr->ItemAt(Index)->TabType, ttDataScript);
    ASSERT_TRUE(H.Mgr->RequestCloseTab(Index));
    H.Mgr->InternalCloseTab(Index);
    // The script file went with the tab (AutoDeleteDS) and the re-run started.
    EXPECT_FALSE(QFile::exists(Script));
    // Waits for the new run to be pending first. The old result still counts as loaded, so waiting
    // for that alone could end before the re-run has begun.
    ASSERT_TRUE(PumpUntil([&] { return Tab() && Tab()->FPending; }, 10000));
    ASSERT_TRUE(PumpUntil([&] { return Loaded(); }, 90000)) << Item->AlertMsg.toStdString();
    F = Tab();
    for (int R = 0; R < F->Model->Total(); ++R) {
        const TDC_Result* Res = F->Model->Result(R);
        const std::string Name = Res->SrcName.toStdString();
        if (Res->SrcName == "people") {
            // The script updated every changed row but the unchecked one and settled both
            // one-sided classes.
            EXPECT_EQ(Res->Different, 1) << Name;
            EXPECT_EQ(Res->InSource, 0) << Name;
            EXPECT_EQ(Res->InTarget, 0) << Name;
        } else if (Res->SrcName == KeptName) {
            // The deselected class was left out of the script, so its rows are still only in the
            // target, while the other classes of the table were brought level.
            EXPECT_EQ(Res->InTarget, KeptInTarget) << Name;
            EXPECT_EQ(Res->InSource + Res->Different, 0) << Name;
        } else if (Sql.Key(Res->SrcName).size() > 0) {
            // Covers the remaining tables that have a primary key; those without one are not
            // checked here.
            EXPECT_EQ(Res->InSource + Res->Different + Res->InTarget, 0) << Name;
        }
    }
    // The row left unchecked is the one still different.
    const int P = RowOf(F, "people");
    F->FocusRow(P);
    F->DisplayCompare(P);
    // Record tab 1 shows the changed rows alone. One such row takes two lines in the standard
    // view, hence the count of 2.
    F->CD->RefreshView(1);
    ASSERT_EQ(F->CD->Model()->rowCount(), 2);
    EXPECT_EQ(F->CD->Model()->CellText(0, 3), "10");
}

} // namespace

namespace {

// One login on both sides, its password wrong on the target: the tab and the card say it is the target's.
TEST_F(DataCompareMariaDB, AWrongTargetPasswordNamesTheTargetOnTheTab) {
    ZELVO_REQUIRE_MARIADB(Server);
    TMySQLTestDb Src(Server), Tgt(Server);
    for (TMySQLTestDb* Db : {&Src, &Tgt})
        Db->Exec("CREATE TABLE t (id INT NOT NULL PRIMARY KEY, v VARCHAR(10))");
    // Only the target's password is wrong, so the source side can log in and the message has to
    // name the side that failed.
    StartCompare(Src, Tgt, Server.Password, "not-the-password");
    TfDataCompare* F = Tab();
    ASSERT_TRUE(F);
    // The failure page is a child of the tab and is visible only while the tab is the current one.
    H.Host.setCurrentWidget(F);
    // Waits for the run to end and not for a result, which a failed login never brings.
    ASSERT_TRUE(PumpUntil([&] { return !Item->DataRunning; }, 60000));
    EXPECT_TRUE(Item->AlertMsg.startsWith("In Target: Access denied for user")) << Item->AlertMsg.toStdString();
    const auto* Page = F->findChild<QLabel*>("RunFailure");
    ASSERT_TRUE(Page);
    EXPECT_TRUE(Page->isVisible());
    EXPECT_TRUE(Page->text().contains("Road could not run.")) << Page->text().toStdString();
    // The page shows rich text, so the alert is looked for in its escaped form.
    EXPECT_TRUE(Page->text().contains(Item->AlertMsg.toHtmlEscaped())) << Page->text().toStdString();
    EXPECT_EQ(H.Bar.tabToolTip(H.Mgr->IndexOfID(H.Mgr->FindTab(Item, ttDataCompare))), Item->AlertMsg);
    PumpFor(20);
    EXPECT_TRUE(F->grab().save("data_compare_failed_target.png"));
}

TEST_F(DataCompareMariaDB, AFailedSelectionWriteRequestsNoScript) {
    ZELVO_REQUIRE_MARIADB(Server);
    TMySQLTestDb Src(Server), Tgt(Server);
    for (TMySQLTestDb* Db : {&Src, &Tgt})
        Db->Exec("CREATE TABLE t (id INT NOT NULL PRIMARY KEY, v VARCHAR(10))");
    Src.Exec("INSERT INTO t VALUES (1, 'a'), (2, 'b')");
    Tgt.Exec("INSERT INTO t VALUES (1, 'z')");
    TfDataCompare* F = RunCompare(Server, Src, Tgt);
    ASSERT_TRUE(F) << Item->AlertMsg.toStdString();
    // Opens the stored result in the grid, which must have happened before the files are removed
    // below.
    F->DisplayCompare(0);
    ASSERT_TRUE(F->CD);
    // The stored files go while the grid still reads them through its open handles: the indexer cannot write.
    const QString Stream = F->Model->Result(0)->Filename;
    ASSERT_TRUE(QFile::remove(Stream));
    // The second file of the result has the same name up to the last dot.
    QFile::remove(Stream.left(Stream.lastIndexOf('.')) + ".qmr");
    // The check itself succeeds; the failed write only shows when the script is requested.
    ASSERT_TRUE(F->CD->Model()->CheckRow(0, false));
    TBusRecorder PM("fProjectManager");
    F->aScript->trigger();
    PumpFor(20);
    EXPECT_TRUE(F->LastNote.startsWith("The row selection could not be saved, so no script was generated"))
        << F->LastNote.toStdString();
    EXPECT_FALSE(F->ScriptingActive);
    EXPECT_FALSE(ScriptTab());
    // The step is reported as done even though no script came of it, so whatever waits for it can
    // go on.
    EXPECT_EQ(PM.Count(ZM_CompletionStepDone), 1);
}

} // namespace

namespace {

// Automation ends with the test, whatever it asserts.
struct TAutomation {
    TAutomation() { SetAutomationMode(true); }
    ~TAutomation() { SetAutomationMode(false); }
};

// Row 1 is changed and row 2 is only in the source, which makes the two differences expected in
// the log.
TEST_F(DataCompareMariaDB, AnAutomatedRefreshAfterAHistoryRunLogsAndLetsTheRunEnd) {
    ZELVO_REQUIRE_MARIADB(Server);
    TMySQLTestDb Src(Server), Tgt(Server);
    for (TMySQLTestDb* Db : {&Src, &Tgt})
        Db->Exec("CREATE TABLE t (id INT NOT NULL PRIMARY KEY, v VARCHAR(10))");
    Src.Exec("INSERT INTO t VALUES (1, 'a'), (2, 'b')");
    Tgt.Exec("INSERT INTO t VALUES (1, 'z')");
    TfDataCompare* F = RunCompare(Server, Src, Tgt);
    ASSERT_TRUE(F) << Item->AlertMsg.toStdString();
    EXPECT_EQ(Item->RunStyle, rsNormal);
    // The history run's script has run and its result tab went: the refresh is the automated one.
    Item->DoDefaultLog = true;
    Item->AsCmdDone = true;
    // Starts only after the first compare, which therefore runs as an ordinary one.
    TAutomation Automated;
    TBusRecorder PM("fProjectManager");
    F->RefreshClick(false);
    // The style is set by the click itself, before the new run has been pumped.
    EXPECT_EQ(Item->RunStyle, rsRefreshData);
    // The same two waits as after a script: first for the new run to start, then for its result.
    ASSERT_TRUE(PumpUntil([&] { return Tab() && Tab()->FPending; }, 10000));
    ASSERT_TRUE(PumpUntil([&] { return Loaded(); }, 90000)) << Item->AlertMsg.toStdString();
    PumpFor(20);
    F = Tab();
    // The refresh reached the tab as one: its log was appended and the run was let end.
    const QString Log = ReadLog(F->Project->OnCompletion()->GetLogFilename());
    EXPECT_TRUE(Log.contains("1 Table has a combined total of 2 differences")) << Log.toStdString();
    EXPECT_FALSE(F->Project->OnCompletion()->AppendLog);
    EXPECT_EQ(PM.Count(ZM_CloseItemTabs, 1), 1);
    // Exactly one report is required, which also makes sure the loop below has something to check.
    ASSERT_EQ(PM.Count(ZM_CompletionStepDone), 1);
    for (const auto& G : PM.Got) {
        if (G[0] == ZM_CompletionStepDone) {
            EXPECT_EQ(G[2], -1);
        }
    }
    // Once shown, the next run is a normal one again.
    EXPECT_EQ(Item->RunStyle, rsNormal);
}

} // namespace
